#include "dialog/login/DlgSloganExit.h"

#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FontFactory.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"

namespace {

const COLORREF kSloganBand = RGB(44, 52, 62);

Gdiplus::Color SloganColor(BYTE r, BYTE g, BYTE b)
{
    return Gdiplus::Color(255, r, g, b);
}

bool SloganImageOk(Gdiplus::Image* p)
{
    return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0 && p->GetHeight() > 0;
}

Gdiplus::Image* SloganLoad(const wchar_t* pszName)
{
    return ImageFromFile(CPathFactory::GetImageFilePath(pszName));
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgSloganExit, CDrawnButtonDialog)

BEGIN_MESSAGE_MAP(CDlgSloganExit, CDrawnButtonDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CDlgSloganExit::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

CDlgSloganExit::CDlgSloganExit(CWnd* pParent) : CDrawnButtonDialog(IDD, pParent)
{
    m_pLogo.reset(SloganLoad(L"loginLogo.png"));
    m_pSlogan.reset(SloganLoad(L"Slogan.png"));
    m_pClose.reset(SloganLoad(L"exit.png"));
}

CDlgSloganExit::~CDlgSloganExit() = default;

const CNCButton* CDlgSloganExit::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

CRect CDlgSloganExit::CloseButtonRect(const CRect& rcClient, int iCloseW, int iCloseH)
{
    CRect rc = rcClient;
    rc.top += 4;
    rc.right -= 4;
    rc.DeflateRect(1, 1);
    const int top = rc.top - 3;
    return CRect(rc.right - iCloseW, top, rc.right, top + iCloseH);
}

CRect CDlgSloganExit::BottomButtonRect(const CRect& rcClient, int iIndex)
{
    CRect rcBand = rcClient;
    rcBand.DeflateRect(1, 1);
    rcBand.top = rcBand.bottom - kButtonBand;
    const int iTotal = 3 * kButtonWidth + 2 * kButtonGap;
    const int x = rcBand.left + (rcBand.Width() - iTotal) / 2 + iIndex * (kButtonWidth + kButtonGap);
    const int y = rcBand.top + (rcBand.Height() - kButtonHeight) / 2;
    return CRect(x, y, x + kButtonWidth, y + kButtonHeight);
}

void CDlgSloganExit::AddButton(int iId, const CString& StrText, const CRect& rc, Gdiplus::Image* pImage, UINT nCount)
{
    CNCButton btn;
    btn.CreateButton(StrText, rc, this, pImage, nCount, UINT(iId), L"");
    btn.SetClientDC(TRUE);
    btn.SetNeedDBuffering(FALSE);
    btn.SetNoWrap(TRUE);
    m_mapButtons[iId] = btn;
}

BOOL CDlgSloganExit::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_StrTitle = AfxGetAppName() ? AfxGetAppName() : L"";

    // The window is the picture plus the two bands and a one-pixel frame.
    if (SloganImageOk(m_pSlogan.get())) {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        SetWindowPos(nullptr, 0, 0, int(m_pSlogan->GetWidth()) + 2, int(m_pSlogan->GetHeight()) + 94,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CenterWindow();
    CRect rcClient;
    GetClientRect(&rcClient);

    if (SloganImageOk(m_pClose.get())) {
        const CRect rc = CloseButtonRect(rcClient, int(m_pClose->GetWidth()), int(m_pClose->GetHeight()) / 3);
        AddButton(IDC_CLOSE, L"", rc, m_pClose.get(), 3);
        CNCButton& btn = m_mapButtons[IDC_CLOSE];
        btn.SetTextBkgColor(SloganColor(0xF5, 0xF5, 0xF5), SloganColor(0xD8, 0xD8, 0xD8), SloganColor(0xD8, 0xD8, 0xD8));
        const Gdiplus::Color clrFrame = SloganColor(0xD7, 0xD7, 0xD7);
        btn.SetTextFrameColor(clrFrame, clrFrame, clrFrame);
    }
    struct {
        int id;
        const wchar_t* text;
    } const kButtons[] = {{IDC_RELOGIN, L"重新登录"}, {IDC_EXIT, L"退出"}, {IDC_STAY, L"取消"}};
    const CString StrFont = gFontFactory.GetExistFontName(L"微软雅黑");
    for (int i = 0; i < 3; ++i) {
        AddButton(kButtons[i].id, LgConvertTS(kButtons[i].text), BottomButtonRect(rcClient, i), nullptr, 1);
        CNCButton& btn = m_mapButtons[kButtons[i].id];
        const Gdiplus::Color clrBlue = SloganColor(0x00, 0x70, 0xFF);
        btn.SetTextBkgColor(SloganColor(0xF5, 0xF5, 0xF5), clrBlue, clrBlue);
        btn.SetTextFrameColor(SloganColor(0xD7, 0xD7, 0xD7), clrBlue, clrBlue);
        btn.SetTextColor(SloganColor(0x78, 0x78, 0x78), SloganColor(0xFF, 0xFF, 0xFF), SloganColor(0xFF, 0xFF, 0xFF));
        btn.SetFont(StrFont, 10.5f, 0);
    }
    return TRUE;
}

BOOL CDlgSloganExit::PreTranslateMessage(MSG* pMsg)
{
    // Only the buttons answer: Enter and Escape do nothing here.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgSloganExit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_RELOGIN:
        m_iRelogin = 1;
        EndDialog(IDOK);
        return TRUE;
    case IDC_EXIT:
        m_iRelogin = 0;
        EndDialog(IDOK);
        return TRUE;
    case IDC_STAY:
    case IDC_CLOSE:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CDlgSloganExit::OnClose()
{
    EndDialog(IDCANCEL);  // closed from outside (the window system): the program stays
}

BOOL CDlgSloganExit::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgSloganExit::OnPaint()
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
    {
        Gdiplus::Graphics g(hMem);
        Gdiplus::SolidBrush white(SloganColor(255, 255, 255));
        g.FillRectangle(&white, 0, 0, W, H);
        // Caption band with the icon and the program's title.
        Gdiplus::SolidBrush band(Gdiplus::Color::FromCOLORREF(kSloganBand));
        g.FillRectangle(&band, 1, 1, W - 2, kCaptionBand);
        int x = 1 + 5;
        if (SloganImageOk(m_pLogo.get())) {
            g.DrawImage(m_pLogo.get(), x, 1 + (kCaptionBand - 18) / 2 + 2, 18, 18);
            x += 18 + 5;
        }
        // The picture under the band.
        if (SloganImageOk(m_pSlogan.get()))
            g.DrawImage(m_pSlogan.get(), 1, 1 + kCaptionBand, int(m_pSlogan->GetWidth()), int(m_pSlogan->GetHeight()));
        // The white button band and the frame.
        g.FillRectangle(&white, 1, H - 1 - kButtonBand, W - 2, kButtonBand);
        Gdiplus::Pen frame(Gdiplus::Color::FromCOLORREF(kSloganBand), 1.0f);
        g.DrawRectangle(&frame, Gdiplus::RectF(0.5f, 0.5f, W - 1.0f, H - 1.0f));
        for (auto& [id, btn] : m_mapButtons)
            if (btn.GetCreate() && CRect().IntersectRect(btn.GetRect(), CRect(dc.m_ps.rcPaint)))
                btn.DrawButton(&g);
        g.Flush();
        // The title in GDI: bold 宋体, 16 pixels high, white.
        CFont font;
        font.CreateFont(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, gFontFactory.GetExistFontName(L"宋体"));
        HGDIOBJ hOldFont = ::SelectObject(hMem, font.GetSafeHandle());
        ::SetBkMode(hMem, TRANSPARENT);
        ::SetTextColor(hMem, RGB(255, 255, 255));
        const CString StrTitle = LgConvertTS(m_StrTitle);
        RECT rcTitle{x, 1, W - 40, 1 + kCaptionBand};
        ::DrawTextW(hMem, StrTitle, StrTitle.GetLength(), &rcTitle, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        ::SelectObject(hMem, hOldFont);
    }
    ::BitBlt(dc.GetSafeHdc(), 0, 0, W, H, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}

int CDlgSloganExit::HitButton(CPoint point) const
{
    return CDrawnButtonHover::Hit(m_mapButtons, point, false);  // a disabled button is hit too
}

void CDlgSloganExit::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId != -1) {
        m_mapButtons[iId].LButtonDown(TRUE);
        return;
    }
    // The caption band moves the window as a caption would.
    if (point.y < kCaptionBand) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgSloganExit::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId != -1) {
        // The button sends its command; the dialog may end in it.
        m_mapButtons[iId].LButtonUp(TRUE);
        return;
    }
    for (auto& [id, btn] : m_mapButtons)
        if (btn.IsPress())
            btn.MouseLeave(TRUE);
    CDialog::OnLButtonUp(nFlags, point);
}
