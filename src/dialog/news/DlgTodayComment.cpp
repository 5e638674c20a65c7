#include "dialog/news/DlgTodayComment.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgTodayComment, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgTodayComment, CDialogEx)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

namespace {
CDlgTodayComment* s_pTodayComment = nullptr;
} // namespace

CDlgTodayComment* CDlgTodayComment::GetInstance()
{
    return s_pTodayComment;
}

CDlgTodayComment::CDlgTodayComment() : CDialogEx(IDD, nullptr) {}

CDlgTodayComment::~CDlgTodayComment()
{
    if (s_pTodayComment == this)
        s_pTodayComment = nullptr;
}

BOOL CDlgTodayComment::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    CRect rc;
    GetClientRect(&rc);
    m_wndCef.Create(kWndCefId, this, rc, CString());
    return TRUE;
}

void CDlgTodayComment::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialogEx::OnGetMinMaxInfo(lpMMI);
    if (!lpMMI)
        return;
    lpMMI->ptMaxTrackSize.x = std::max<LONG>(lpMMI->ptMaxTrackSize.x, m_sizeWanted.cx);
    lpMMI->ptMaxTrackSize.y = std::max<LONG>(lpMMI->ptMaxTrackSize.y, m_sizeWanted.cy);
}

void CDlgTodayComment::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_wndCef.m_hWnd)
        m_wndCef.MoveWindow(0, 0, cx, cy);
}

void CDlgTodayComment::OnCancel()
{
    DestroyWindow();
}

void CDlgTodayComment::OnOK()
{
    DestroyWindow();
}

void CDlgTodayComment::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    delete this;
}

BOOL ShowTodayCommentDialog(const CString& StrTitle, const CString& StrUrl, const CRect& rect, BOOL bClose,
                            COLORREF clrBack)
{
    if (bClose) {
        if (s_pTodayComment && ::IsWindow(s_pTodayComment->GetSafeHwnd()))
            s_pTodayComment->DestroyWindow();  // deletes itself
        return TRUE;
    }
    CWnd* pMain = AfxGetMainWnd();
    if (!s_pTodayComment) {
        auto* pDlg = new CDlgTodayComment;
        if (!pDlg->Create(CDlgTodayComment::IDD, pMain)) {
            delete pDlg;
            return FALSE;
        }
        s_pTodayComment = pDlg;
    }
    CDlgTodayComment* pDlg = s_pTodayComment;
    pDlg->SetBackgroundColor(clrBack);
    pDlg->m_wndCef.SetBackColor(clrBack);
    pDlg->SetWindowTextEx(StrTitle);
    pDlg->m_wndCef.SetUrl(StrUrl);

    const int cx = rect.IsRectEmpty() ? int(CDlgTodayComment::kDefaultWidth) : rect.Width();
    const int cy = rect.IsRectEmpty() ? int(CDlgTodayComment::kDefaultHeight) : rect.Height();
    CRect rcOver;
    if (pMain && ::IsWindow(pMain->GetSafeHwnd()))
        pMain->GetWindowRect(&rcOver);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcOver, 0);
    pDlg->m_sizeWanted = CSize(cx, cy);
    pDlg->SetWindowPos(&CWnd::wndTop, rcOver.left + (rcOver.Width() - cx) / 2,
                       rcOver.top + (rcOver.Height() - cy) / 2, cx, cy, SWP_SHOWWINDOW);
    return TRUE;
}
