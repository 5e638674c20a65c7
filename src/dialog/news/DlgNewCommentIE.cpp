#include "dialog/news/DlgNewCommentIE.h"

#include "app/MainFrm.h"
#include "dialog/news/WebPageCalls.h"
#include "quotemodel/Language.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgNewCommentIE, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNewCommentIE, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgNewCommentIE::CDlgNewCommentIE(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgNewCommentIE::~CDlgNewCommentIE()
{
    m_bInDestructor = true;
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgNewCommentIE::CreateDlg(CWnd* pParent)
{
    return Create(IDD, pParent);
}

CString CDlgNewCommentIE::CurrentTitle() const
{
    return CLanguage::GetInistance().IsChinese() ? m_StrTitle : m_StrTitleTrad;
}

BOOL CDlgNewCommentIE::ShowUrl(CDlgNewCommentIE* pDlg, const CString& StrTitle, const CString& StrTitleTrad,
                               const CString& StrUrl, const CRect& rect, BOOL bClose, BOOL)
{
    if (!pDlg)
        return FALSE;
    if (bClose) {
        if (::IsWindow(pDlg->GetSafeHwnd()))
            pDlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE);  // the dialog may be gone afterwards
        return TRUE;
    }
    int x = rect.left, y = rect.top, cx = rect.right, cy = rect.bottom;
    if (cx <= 0 || cy <= 0)
        x = 0, y = 0, cx = kDefaultWidth, cy = kDefaultHeight;
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && !::IsWindow(pMain->GetSafeHwnd()))
        pMain = nullptr;
    if (!::IsWindow(pDlg->GetSafeHwnd()) && !pDlg->CreateDlg(pMain))
        return FALSE;

    pDlg->m_StrUrl = StrUrl;
    pDlg->m_StrTitle = StrTitle;
    pDlg->m_StrTitleTrad = StrTitleTrad;
    pDlg->SetWindowTextEx(pDlg->CurrentTitle());

    if (pDlg->HasBrowser())
        pDlg->m_wndCef.Navigate(StrUrl);
    else if (pDlg->m_wndCef.Create(kWndCefId, pDlg, CRect(0, 0, cx - 2 * pDlg->GetFrameWidth(), cy), StrUrl))
        pDlg->FitBrowser();  // a dialog that keeps its size gets no WM_SIZE

    if (pDlg->IsIconic()) {
        pDlg->ShowWindow(SW_RESTORE);
        return TRUE;
    }
    if (x > 0 || y > 0) {
        pDlg->m_sizeWanted = CSize(cx, cy);
        pDlg->MoveWindow(x, y, cx, cy);
    } else {
        if (!pMain)
            return TRUE;  // nothing to show it over
        CRect rcMain;
        pMain->GetWindowRect(&rcMain);
        // A dialog larger than the main window stays where it is, at its size.
        if (cx < rcMain.Width() && cy < rcMain.Height()) {
            pDlg->m_sizeWanted = CSize(cx, cy);
            pDlg->MoveWindow(rcMain.left + (rcMain.Width() - cx) / 2, rcMain.top + (rcMain.Height() - cy) / 2, cx, cy);
        }
    }
    pDlg->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDlgNewCommentIE::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the browser fills the client area itself
    m_sizeWanted = CSize(kInitWidth, kInitHeight);
    MoveWindow(0, 0, kInitWidth, kInitHeight);
    CenterWindow();
    CUiNotifyCenter::GetInistance()->Register(this);
    return TRUE;
}

void CDlgNewCommentIE::OnOK()
{
    DestroyWindow();
}

void CDlgNewCommentIE::OnCancel()
{
    DestroyWindow();
}

void CDlgNewCommentIE::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

void CDlgNewCommentIE::PostNcDestroy()
{
    // A login page's own dialog leaves the frame's pointer alone.
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ForgetNewCommentDlg(this);
    CDialogEx::PostNcDestroy();
    if (!m_bInDestructor)
        delete this;
}

void CDlgNewCommentIE::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // The browser fills the client area: the skinned caption lies outside it.
    if (HasBrowser() && nType != SIZE_MINIMIZED)
        m_wndCef.MoveWindow(0, 0, cx, cy);
}

void CDlgNewCommentIE::OnClose()
{
    DestroyWindow();
}

void CDlgNewCommentIE::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialogEx::OnGetMinMaxInfo(lpMMI);
    if (!lpMMI)
        return;
    lpMMI->ptMaxTrackSize.x = std::max<LONG>(lpMMI->ptMaxTrackSize.x, m_sizeWanted.cx);
    lpMMI->ptMaxTrackSize.y = std::max<LONG>(lpMMI->ptMaxTrackSize.y, m_sizeWanted.cy);
}

void CDlgNewCommentIE::FitBrowser()
{
    CRect rc;
    GetClientRect(&rc);
    m_wndCef.MoveWindow(&rc);
}

void CDlgNewCommentIE::OnPaint()
{
    ValidateRect(nullptr);
}

BOOL CDlgNewCommentIE::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgNewCommentIE::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (!m_bMovable) {
        switch (nID) {
        case 0xF002:  // sizing by the right edge
        case 0xF003:  // the top edge
        case 0xF006:  // the bottom edge
        case 0xF008:  // the bottom-right corner
        case 0xF010:  // the keyboard move
            return;
        default:
            break;
        }
    }
    CDialogEx::OnSysCommand(nID, lParam);
}

void CDlgNewCommentIE::Refresh()
{
    if (m_hWnd)
        SetWindowTextEx(CurrentTitle());
    if (HasBrowser())
        SendUpdateUserConfig(m_wndCef.GetBrowserId());
}

bool CDlgNewCommentIE::UiNotifyUpdate()
{
    Refresh();
    return true;
}

void CDlgNewCommentIE::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate != ESFUSkin)
        return;
    ResetSkin(0);
    Refresh();
}
