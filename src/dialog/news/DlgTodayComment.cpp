/*
 * Keeps one dialog object for the whole process and gives it a window on demand.
 * ShowTodayCommentDialog drives the work: it creates the window if there is none, stores the title
 * key and address, sizes and centres the window, then replaces the browser and shows the result.
 * OnOK, OnCancel and OnClose destroy the window but leave the object, so title, address and wanted
 * size outlive it. OnInitDialog and OnDestroy pair the registration for UI notifications, which
 * refresh the title and, for a new skin, reload the stored address.
 */
#include "dialog/news/DlgTodayComment.h"

#include "quotemodel/Language.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgTodayComment, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgTodayComment, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
CDlgTodayComment* s_pTodayCommentMade = nullptr;  // the single object once it was made
} // namespace

CDlgTodayComment& CDlgTodayComment::Single()
{
    static CDlgTodayComment s_Dialog;
    s_pTodayCommentMade = &s_Dialog;
    return s_Dialog;
}

CDlgTodayComment* CDlgTodayComment::GetInstance()
{
    // Asks the pointer, not Single(), so a mere query never constructs the dialog.
    return s_pTodayCommentMade && ::IsWindow(s_pTodayCommentMade->GetSafeHwnd()) ? s_pTodayCommentMade : nullptr;
}

CDlgTodayComment::CDlgTodayComment() : CDialogEx(IDD, nullptr) {}

CDlgTodayComment::~CDlgTodayComment()
{
    // Destroyed while this class is still whole, so that OnDestroy runs and unregisters the
    // object; from the base destructor that handler would no longer be reached.
    if (m_hWnd)
        DestroyWindow();
    s_pTodayCommentMade = nullptr;
}

BOOL CDlgTodayComment::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the browser fills the client area itself
    // Set before MoveWindow, which consults OnGetMinMaxInfo for the largest size allowed.
    m_sizeWanted = CSize(kInitWidth, kInitHeight);
    MoveWindow(0, 0, kInitWidth, kInitHeight);
    CenterWindow();
    CUiNotifyCenter::GetInistance()->Register(this);
    return TRUE;
}

void CDlgTodayComment::OnOK()
{
    DestroyWindow();
}

void CDlgTodayComment::OnCancel()
{
    DestroyWindow();
}

void CDlgTodayComment::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

void CDlgTodayComment::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // The browser fills the client area: the skinned caption lies outside it.
    if (HasBrowser() && nType != SIZE_MINIMIZED)
        m_wndCef.MoveWindow(0, 0, cx, cy);
}

void CDlgTodayComment::OnClose()
{
    DestroyWindow();
}

void CDlgTodayComment::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialogEx::OnGetMinMaxInfo(lpMMI);
    if (!lpMMI)
        return;
    // The limit is raised, not lowered: at 1300, a wanted width of 1600 makes it 1600, while a
    // wanted 800 leaves it at 1300.
    lpMMI->ptMaxTrackSize.x = std::max<LONG>(lpMMI->ptMaxTrackSize.x, m_sizeWanted.cx);
    lpMMI->ptMaxTrackSize.y = std::max<LONG>(lpMMI->ptMaxTrackSize.y, m_sizeWanted.cy);
}

void CDlgTodayComment::OnPaint()
{
    // Marks the window as painted without drawing; left invalid, it would get WM_PAINT over and
    // over.
    ValidateRect(nullptr);
}

BOOL CDlgTodayComment::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgTodayComment::RefreshTitle()
{
    // A title that is no translation key shows as given (in the interface's characters).
    m_StrTitle = CLanguage::GetInistance().TranslateText(m_StrTitleKey, m_StrTitleKey);
    if (m_hWnd)
        SetWindowTextEx(m_StrTitle);
}

bool CDlgTodayComment::UiNotifyUpdate()
{
    RefreshTitle();
    return true;
}

void CDlgTodayComment::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate != ESFUSkin)
        return;
    ResetSkin(0);
    RefreshTitle();
    if (HasBrowser())
        m_wndCef.Navigate(m_StrUrl);  // the address takes the new theme
}

BOOL ShowTodayCommentDialog(const CString& StrTitle, const CString& StrUrl, const CRect& rect, BOOL bClose,
                            COLORREF clrBack)
{
    CDlgTodayComment& Dlg = CDlgTodayComment::Single();
    if (bClose) {
        if (::IsWindow(Dlg.GetSafeHwnd()))
            Dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        return TRUE;
    }
    // One side of zero is enough for an empty rect: 900 x 0 gives 800 x 600. Left and top lose
    // their effect in CenterWindow.
    const CRect rcPlace = rect.IsRectEmpty() ? CRect(0, 0, CDlgTodayComment::kDefaultWidth,
                                                     CDlgTodayComment::kDefaultHeight)
                                             : rect;
    if (!::IsWindow(Dlg.GetSafeHwnd())) {
        CWnd* pMain = AfxGetMainWnd();
        // The object outlives main windows: it never falls back on the one it had before.
        Dlg.m_pParentWnd = pMain && ::IsWindow(pMain->GetSafeHwnd()) ? pMain : nullptr;
        if (!Dlg.Create(CDlgTodayComment::IDD, Dlg.m_pParentWnd))
            return FALSE;
    }
    Dlg.m_StrTitleKey = StrTitle;
    Dlg.m_StrUrl = StrUrl;
    Dlg.RefreshTitle();
    Dlg.m_sizeWanted = rcPlace.Size();
    Dlg.MoveWindow(&rcPlace);
    Dlg.CenterWindow();

    // A new browser for every page, in the page's background colour.
    if (Dlg.HasBrowser())
        Dlg.m_wndCef.DestroyWindow();
    Dlg.SetBackgroundColor(clrBack);
    Dlg.m_wndCef.SetBackColor(clrBack);
    const int iBorder = Dlg.GetFrameWidth();
    // The first size comes from the wanted rect: 1000 x 700 with a border of 4 gives 992 x 669.
    // When Create fails, the dialog is still shown and the result is TRUE.
    if (Dlg.m_wndCef.Create(CDlgTodayComment::kWndCefId, &Dlg,
                            CRect(0, 0, rcPlace.Width() - 2 * iBorder,
                                  rcPlace.Height() - CDlgTodayComment::kBrowserReserve),
                            StrUrl)) {
        CRect rcClient;  // the window was sized before the browser came
        Dlg.GetClientRect(&rcClient);
        Dlg.m_wndCef.MoveWindow(&rcClient);
    }
    Dlg.ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}
