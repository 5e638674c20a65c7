#include "dialog/news/DlgTodayComment.h"

IMPLEMENT_DYNAMIC(CDlgTodayComment, CWebDialog)

namespace {
CDlgTodayComment* s_pTodayComment = nullptr;
} // namespace

CDlgTodayComment* CDlgTodayComment::GetInstance()
{
    return s_pTodayComment;
}

CDlgTodayComment::CDlgTodayComment() : CWebDialog(IDD, nullptr, kWndCefId) {}

CDlgTodayComment::~CDlgTodayComment()
{
    if (s_pTodayComment == this)
        s_pTodayComment = nullptr;
}

void CDlgTodayComment::PostNcDestroy()
{
    CWebDialog::PostNcDestroy();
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
    pDlg->ShowOverMainWindow(StrTitle, StrUrl, rect);
    return TRUE;
}
