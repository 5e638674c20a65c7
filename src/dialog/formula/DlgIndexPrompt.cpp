#include "dialog/formula/DlgIndexPrompt.h"

#include "app/MainFrm.h"

IMPLEMENT_DYNAMIC(CDlgIndexPrompt, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgIndexPrompt, CDialogEx)
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgIndexPrompt::CDlgIndexPrompt(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgIndexPrompt::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TEXT, m_StrPrompt);
}

CRect CDlgIndexPrompt::CalcPromptRect(const CSize& sizeDialog, const CRect& rcFrameClient, int iStatusHeight,
                                      int iScreenWidth, int iScreenHeight)
{
    CRect rc;
    rc.left = rcFrameClient.right - sizeDialog.cx - 2;
    rc.top = rcFrameClient.bottom - sizeDialog.cy - iStatusHeight - 18;
    rc.right = rc.left + sizeDialog.cx;
    rc.bottom = rc.top + sizeDialog.cy + 15;
    if (rc.top < 0)
        rc.top = 0;
    if (rc.left < 0) {
        rc.left = 0;
        rc.right = sizeDialog.cx;
    }
    if (rc.right > iScreenWidth) {
        rc.left = iScreenWidth - sizeDialog.cx;
        rc.right = iScreenWidth - 2;
    }
    if (rc.bottom > iScreenHeight) {
        rc.top = iScreenHeight - sizeDialog.cy;
        rc.bottom = iScreenHeight + 20;
    }
    return rc;
}

BOOL CDlgIndexPrompt::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The text is drawn over the button face, as the background.
    SetBackgroundColor(::GetSysColor(COLOR_BTNFACE), FALSE);
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcFrame(0, 0, ::GetSystemMetrics(SM_CXFULLSCREEN), ::GetSystemMetrics(SM_CYFULLSCREEN));
    int iStatusHeight = 0;
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->GetSafeHwnd()) {
        pMain->GetClientRect(&rcFrame);
        pMain->ClientToScreen(&rcFrame);
        // The frame's own status bar (another bar of the frame bears the same id).
        if (::IsWindow(pMain->m_wndStatusBar.GetSafeHwnd())) {
            CRect rcStatus;
            pMain->m_wndStatusBar.GetWindowRect(&rcStatus);
            iStatusHeight = rcStatus.Height();
            // A bar below it (the comment bar): the corner is where the status bar ends, so
            // the prompt sits above it.
            if (rcStatus.bottom < rcFrame.bottom && rcStatus.bottom > rcFrame.top)
                rcFrame.bottom = rcStatus.bottom;
        }
    }
    const CRect rc = CalcPromptRect(rcClient.Size(), rcFrame, iStatusHeight, ::GetSystemMetrics(SM_CXFULLSCREEN),
                                    ::GetSystemMetrics(SM_CYFULLSCREEN));
    MoveWindow(&rc);
    return TRUE;
}

void CDlgIndexPrompt::SetPromptText(const CString& StrText)
{
    m_StrPrompt = StrText;
    if (GetSafeHwnd())
        SetDlgItemText(IDC_TEXT, m_StrPrompt);
}

BOOL CDlgIndexPrompt::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        PostMessage(WM_CLOSE);
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgIndexPrompt::CloseAndForget()
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_pDlgIndexPrompt == this)
        pMain->m_pDlgIndexPrompt = nullptr;
    DestroyWindow();
}

void CDlgIndexPrompt::OnClose() { CloseAndForget(); }
// Modeless: Enter and Escape close the window rather than end a modal loop.
void CDlgIndexPrompt::OnOK() { CloseAndForget(); }
void CDlgIndexPrompt::OnCancel() { CloseAndForget(); }

void CDlgIndexPrompt::PostNcDestroy()
{
    // Destroyed without closing (with its owner, say): the frame must not keep it either.
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_pDlgIndexPrompt == this)
        pMain->m_pDlgIndexPrompt = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

BOOL CDlgIndexPrompt::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CDlgIndexPrompt::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (CWnd* pText = GetDlgItem(IDC_TEXT))
        pText->MoveWindow(0, 0, cx, cy);
    Invalidate();
}
