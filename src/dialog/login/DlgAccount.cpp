/*
 * The window is prepared once in OnInitDialog; later ShowPage calls reuse it and replace the
 * browser child. ShowPage does not create the window itself: without one it does nothing. Painting
 * goes through a memory bitmap as large as the client area. When the panel loses activation
 * outside the keep-open rectangle it posts WM_CLOSE to itself, which the dialog turns into
 * OnCancel, so the window is hidden and can be shown again.
 */
#include "dialog/login/DlgAccount.h"

#include "cefclient/WndCef.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "gdiplus.h"

IMPLEMENT_DYNAMIC(CDlgAccount, CDialog)

BEGIN_MESSAGE_MAP(CDlgAccount, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

void CDlgAccount::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

CDlgAccount::CDlgAccount(CWnd* pParent) : CDialog(IDD, pParent), m_pParentWnd(pParent) {}

CDlgAccount::~CDlgAccount()
{
    if (m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()))
        m_pBrowser->DestroyWindow();
}

bool CDlgAccount::HasBackground() const
{
    return m_pBackground && m_pBackground->GetLastStatus() == Gdiplus::Ok && m_pBackground->GetWidth() > 0;
}

BOOL CDlgAccount::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Black pixels of the picture are see-through.
    if (!(GetExStyle() & WS_EX_LAYERED))
        ModifyStyleEx(0, WS_EX_LAYERED);
    SetLayeredWindowAttributes(RGB(0, 0, 0), 255, LWA_COLORKEY | LWA_ALPHA);
    SetWindowText(m_StrTitle);
    m_pBackground.reset(ImageFromFile(CPathFactory::GetImageFilePath(L"userInfoBk.png")));
    if (!HasBackground())
        m_pBackground.reset();
    // The final size must be set before CenterWindow, which centres the window by its current
    // size.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(m_pParentWnd);
    return TRUE;
}

void CDlgAccount::SetPageText(const CString& StrTitle, const CString& StrUrl)
{
    m_StrTitle = StrTitle;
    m_StrUrl = StrUrl;
    if (GetSafeHwnd())
        SetWindowText(m_StrTitle);
}

void CDlgAccount::ShowPage(const CString& StrTitle, const CString& StrUrl, CRect rc, BOOL bClose)
{
    if (bClose) {
        // SendMessage returns after the close is handled, so the panel is already hidden when
        // ShowPage returns.
        if (::IsWindow(GetSafeHwnd()))
            SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    if (!::IsWindow(GetSafeHwnd()))
        return;
    if (rc.IsRectEmpty())
        rc.SetRect(0, 0, 800, 600);
    // CreateBrowser reads the address from m_StrUrl, so the text is stored first.
    SetPageText(StrTitle, StrUrl);
    MoveWindow(&rc);
    CreateBrowser(rc);
    ShowWindow(SW_SHOWNORMAL);
}

void CDlgAccount::CreateBrowser(const CRect& rc)
{
    if (m_pBrowser) {
        if (::IsWindow(m_pBrowser->GetSafeHwnd()))
            m_pBrowser->DestroyWindow();
        m_pBrowser.reset();
    }
    m_pBrowser = std::make_unique<CWndCef>();
    m_pBrowser->SetBackColor(RGB(255, 255, 255));
    // An rc of 800 by 600 gives a child from y 6 to y 606; the strip of 6 pixels above it shows
    // the picture.
    m_pBrowser->Create(IDC_BROWSER, this, CRect(0, kBrowserTop, rc.Width(), kBrowserTop + rc.Height()), m_StrUrl);
}

void CDlgAccount::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()))
        m_pBrowser->MoveWindow(0, kBrowserTop, cx, cy);
}

BOOL CDlgAccount::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area; erasing first would only flicker.
    return TRUE;
}

void CDlgAccount::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    if (W <= 0 || H <= 0)
        return;
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP hBmp = ::CreateCompatibleBitmap(dc.GetSafeHdc(), W, H);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    if (HasBackground()) {
        // The Graphics object must be gone before its DC is copied and deleted, hence the inner
        // block.
        Gdiplus::Graphics g(hMem);
        const int iw = int(m_pBackground->GetWidth()), ih = int(m_pBackground->GetHeight());
        g.DrawImage(m_pBackground.get(), Gdiplus::Rect(0, 0, W, H), 0, 0, iw - 1, ih, Gdiplus::UnitPixel);
    }
    ::BitBlt(dc.GetSafeHdc(), 0, 0, W, H, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}

CPoint CDlgAccount::CursorPos() const
{
    CPoint pt;
    ::GetCursorPos(&pt);
    return pt;
}

void CDlgAccount::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    // The close is posted, not sent, so the activation change finishes before the panel hides.
    if (nState != WA_INACTIVE)
        return;
    // A click on the button that toggles the panel is its own business.
    if (!m_rcKeepOpen.PtInRect(CursorPos()))
        PostMessage(WM_CLOSE);
}
