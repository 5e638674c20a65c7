#include "dialog/news/DlgNewCommentIE.h"

#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgNewCommentIE, CWebDialog)

CDlgNewCommentIE::CDlgNewCommentIE(CWnd* pParent) : CWebDialog(IDD, pParent, kWndCefId) {}

CDlgNewCommentIE::~CDlgNewCommentIE()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgNewCommentIE::CreateDlg(CWnd* pParent)
{
    return Create(IDD, pParent);
}

BOOL CDlgNewCommentIE::ShowUrl(CDlgNewCommentIE* pDlg, const CString& StrTitle, const CString& StrTitleTrad,
                               const CString& StrUrl, const CRect& rect, BOOL bClose, BOOL)
{
    if (!pDlg)
        return FALSE;
    if (bClose) {
        if (::IsWindow(pDlg->GetSafeHwnd()))
            pDlg->DestroyWindow();
        return TRUE;
    }
    if (!::IsWindow(pDlg->GetSafeHwnd()) && !pDlg->CreateDlg(AfxGetMainWnd()))
        return FALSE;
    const CPoint ptPlace(rect.left, rect.top);
    const bool bPlaced = ptPlace != CPoint(0, 0) && ptPlace != CPoint(-1, -1);
    pDlg->ShowOverMainWindow(CLanguage::GetInistance().IsChinese() ? StrTitle : StrTitleTrad, StrUrl,
                             CRect(0, 0, rect.right, rect.bottom), bPlaced ? &ptPlace : nullptr);
    return TRUE;
}
