// The main tool bar's stock diagnosis (8072).
#include "toolbar/NewTBWnd.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "config/ConfigRecords.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "dialog/screening/DlgDiagnoseMerch.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

// Nothing happens unless the dialog ends with IDOK; a null stock or a missing main frame also ends
// the command before any page changes.
void CNewTBWnd::RunDiagnoseMerch()
{
    CDlgDiagnoseMerch Dlg;
    if (Dlg.DoModal() != IDOK)
        return;
    CMerch* pMerch = Dlg.GetMerch();
    CString StrTitle = L"诊股";
    // Title and 1024 x 700 size are defaults that hold when there is no application object or no
    // size record of that name; a record replaces all three together.
    int iWidth = 1024, iHeight = 700;
    CWndSize Size;
    if (AfxGetApp() && CConfigManager::Instance()->FindWndSize(L"诊股", Size)) {
        StrTitle = Size.m_StrTitle;
        iWidth = Size.m_iWidth;
        iHeight = Size.m_iHeight;
    }
    CMainFrame* pMain = GetMainFrame();
    if (!pMain || !pMerch)
        return;
    // The K-line page is shown before the address is looked at, so it stays up even when only the
    // toast follows.
    pMain->ShowMerchInPage(pMerch->GetMarketId(), pMerch->GetCode(), 33352);
    UrlParser Parser(L"alias://zhengu");
    Parser.SetQueryValue(L"code", pMerch->GetCode(), true);
    const CString StrUrl = Parser.GetUrl();
    // An address not configured would give an empty window: the user is told instead.
    if (StrUrl.IsEmpty())
        ShowToastMessage(L"没有配置地址!", 0, 2000);
    else if (CDlgNewCommentIE* pDlg = pMain->GetNewCommentDlg())
        CDlgNewCommentIE::ShowUrl(pDlg, CLanguage::ConvertTS(StrTitle, TRUE), CLanguage::ConvertTS(StrTitle, FALSE), StrUrl,
                                  CRect(0, 0, iWidth, iHeight), FALSE, FALSE);
}
