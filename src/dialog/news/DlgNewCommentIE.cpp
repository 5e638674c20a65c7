#include "dialog/news/DlgNewCommentIE.h"

#include <algorithm>

#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgNewCommentIE, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNewCommentIE, CDialogEx)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CDlgNewCommentIE::CDlgNewCommentIE(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgNewCommentIE::~CDlgNewCommentIE()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgNewCommentIE::CreateDlg(CWnd* pParent)
{
    return Create(IDD, pParent);
}

BOOL CDlgNewCommentIE::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the browser window fills the client area itself
    CRect rc;
    GetClientRect(&rc);
    m_wndCef.Create(kWndCefId, this, rc, CString());
    return TRUE;
}

void CDlgNewCommentIE::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialogEx::OnGetMinMaxInfo(lpMMI);
    if (!lpMMI)
        return;
    lpMMI->ptMaxTrackSize.x = std::max<LONG>(lpMMI->ptMaxTrackSize.x, m_sizeWanted.cx);
    lpMMI->ptMaxTrackSize.y = std::max<LONG>(lpMMI->ptMaxTrackSize.y, m_sizeWanted.cy);
}

void CDlgNewCommentIE::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_wndCef.m_hWnd)
        m_wndCef.MoveWindow(0, 0, cx, cy);
}

void CDlgNewCommentIE::OnCancel()
{
    DestroyWindow();
}

void CDlgNewCommentIE::OnOK()
{
    DestroyWindow();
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
    CWnd* pMain = AfxGetMainWnd();
    if (!::IsWindow(pDlg->GetSafeHwnd()) && !pDlg->CreateDlg(pMain))
        return FALSE;

    pDlg->SetWindowTextEx(CLanguage::GetInistance().IsChinese() ? StrTitle : StrTitleTrad);
    if (pDlg->m_wndCef.m_hWnd)
        pDlg->m_wndCef.SetUrl(StrUrl);

    const int cx = rect.IsRectEmpty() ? int(kDefaultWidth) : rect.Width();
    const int cy = rect.IsRectEmpty() ? int(kDefaultHeight) : rect.Height();
    CRect rcOver;
    if (pMain && ::IsWindow(pMain->GetSafeHwnd()))
        pMain->GetWindowRect(&rcOver);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcOver, 0);
    const int x = rcOver.left + (rcOver.Width() - cx) / 2;
    const int y = rcOver.top + (rcOver.Height() - cy) / 2;
    pDlg->m_sizeWanted = CSize(cx, cy);
    pDlg->SetWindowPos(&CWnd::wndTop, x, y, cx, cy, SWP_SHOWWINDOW);
    return TRUE;
}
