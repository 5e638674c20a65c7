// CXTipWnd: a self-drawn, non-activating tip pop-up.
#include "ctrlpack/XTipWnd.h"

#include "ctl/ctl_internal.h"

#include <algorithm>
#include <vector>

using namespace ctrlpack::ctl;

namespace {

constexpr int kTipPadX = 8;
constexpr int kTipPadY = 5;
constexpr int kTipLineGap = 3;

// Splits at line feeds and drops carriage returns, so "a\r\nb" gives two lines. An empty line in
// the middle is kept ("a\n\nb" gives three), but a line feed at the very end adds no further line.
// CalcSize and Paint both split through this function, which keeps the measured lines and the
// drawn lines the same.
std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    CString cur;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r')
            continue;
        if (c == L'\n') {
            lines.push_back(cur);
            cur.Empty();
            continue;
        }
        cur += c;
    }
    if (!cur.IsEmpty())
        lines.push_back(cur);
    return lines;
}

} // namespace

IMPLEMENT_DYNAMIC(CXTipWnd, CWnd)

CXTipWnd::CXTipWnd()
    : m_hOwnerWnd(nullptr), m_nTitleStyle(0), m_clrBk(CLR_DEFAULT), m_clrText(CLR_DEFAULT), m_clrBorder(CLR_DEFAULT),
      m_strFace(_T("微软雅黑")), m_nFontHeight(-12), m_hFont(nullptr), m_hBold(nullptr), m_szOffset(14, 18)
{
}

CXTipWnd::~CXTipWnd()
{
    // The window goes first, while this object can still handle its messages and before the fonts
    // that Paint selects are deleted.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_hFont)
        ::DeleteObject(m_hFont);
    if (m_hBold)
        ::DeleteObject(m_hBold);
}

// Creates the window hidden and 1 by 1 pixel; Show gives it its place and size later. WS_CHILD and
// WS_VISIBLE are stripped from the caller's style because the tip is an owned pop-up that must not
// appear before it has text.
BOOL CXTipWnd::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    m_hOwnerWnd = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    // Fonts chosen through SetTipFont before Create are kept; the stored face and height are used
    // only when there are none yet.
    if (!m_hFont)
        SetTipFont(m_strFace, m_nFontHeight);
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    DWORD style = WS_POPUP | (dwStyle & ~DWORD(WS_CHILD | WS_VISIBLE));
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, cls, _T(""), style, 0, 0, 1, 1,
                    m_hOwnerWnd, nullptr);
}

void CXTipWnd::SetTipFont(LPCTSTR lpszFace, int nHeight)
{
    m_strFace = lpszFace && *lpszFace ? lpszFace : _T("微软雅黑");
    // Zero falls back to -12. GDI reads a negative height as character height and a positive one
    // as cell height.
    m_nFontHeight = nHeight ? nHeight : -12;
    if (m_hFont)
        ::DeleteObject(m_hFont);
    if (m_hBold)
        ::DeleteObject(m_hBold);
    m_hFont = ::CreateFontW(m_nFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_strFace);
    m_hBold = ::CreateFontW(m_nFontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_strFace);
}

void CXTipWnd::SetColors(COLORREF clrBk, COLORREF clrText, COLORREF clrBorder)
{
    m_clrBk = clrBk;
    m_clrText = clrText;
    m_clrBorder = clrBorder;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

COLORREF CXTipWnd::BkColor() const
{
    return SetOrSkin(m_clrBk, RGB(255, 255, 255), RGB(28, 28, 34));
}

COLORREF CXTipWnd::TextColor() const
{
    return SetOrSkin(m_clrText, RGB(51, 51, 51), RGB(220, 220, 224));
}

COLORREF CXTipWnd::BorderColor() const
{
    return SetOrSkin(m_clrBorder, RGB(190, 190, 196), RGB(96, 96, 108));
}

CSize CXTipWnd::CalcSize(LPCTSTR lpszText, LPCTSTR lpszTitle) const
{
    CString text = lpszText ? lpszText : _T("");
    CString title = lpszTitle ? lpszTitle : _T("");
    HDC dc = ::CreateCompatibleDC(nullptr);
    int width = 0, height = 0;
    auto measure = [&](const CString& line, HFONT font) {
        HGDIOBJ old = ::SelectObject(dc, font);
        SIZE sz{0, 0};
        // A blank line is measured as one space, since no characters would give it no height.
        // Paint does the same.
        CString probe = line.IsEmpty() ? CString(_T(" ")) : line;
        ::GetTextExtentPoint32W(dc, probe, probe.GetLength(), &sz);
        ::SelectObject(dc, old);
        width = std::max<int>(width, sz.cx);
        height += sz.cy + kTipLineGap;
    };
    if (!title.IsEmpty())
        measure(title, m_hBold ? m_hBold : m_hFont);
    for (const CString& line : SplitLines(text))
        measure(line, m_hFont);
    ::DeleteDC(dc);
    if (height > 0)
        height -= kTipLineGap;
    return CSize(width + 2 * kTipPadX, height + 2 * kTipPadY);
}

void CXTipWnd::Show(CPoint ptPos, LPCTSTR lpszText, LPCTSTR lpszTitle, int nTitleStyle, bool bScreen)
{
    if (!GetSafeHwnd())
        return;
    CString text = lpszText ? lpszText : _T("");
    CString title = lpszTitle ? lpszTitle : _T("");
    if (text.IsEmpty() && title.IsEmpty()) {
        Hide();
        return;
    }
    // Must be compared before the members are overwritten. Showing the same content at another
    // point then only moves the window, without a repaint.
    bool changed = text != m_strText || title != m_strTitle || nTitleStyle != m_nTitleStyle;
    m_strText = text;
    m_strTitle = title;
    m_nTitleStyle = nTitleStyle;

    CPoint pt = ptPos;
    // Without a live owner window the point is taken as screen coordinates, even when bScreen is
    // false.
    if (!bScreen && m_hOwnerWnd && ::IsWindow(m_hOwnerWnd))
        ::ClientToScreen(m_hOwnerWnd, &pt);
    CSize sz = CalcSize(text, title);
    // Below right of the point; flipped to the other side where the screen ends.
    RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int x = pt.x + m_szOffset.cx, y = pt.y + m_szOffset.cy;
    // With the work area ending at 1920, a point at 1900 and a tip 100 wide, 1914 + 100 does not
    // fit, so x becomes 1900 - 7 - 100 = 1793. The result is held at the left edge when the tip
    // fits on neither side.
    if (x + sz.cx > work.right)
        x = std::max<int>(work.left, pt.x - m_szOffset.cx / 2 - sz.cx);
    if (y + sz.cy > work.bottom)
        y = std::max<int>(work.top, pt.y - 4 - sz.cy);
    x = std::max<int>(x, work.left);
    y = std::max<int>(y, work.top);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, sz.cx, sz.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (changed)
        Invalidate(FALSE);
}

void CXTipWnd::Hide()
{
    if (GetSafeHwnd() && ::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CXTipWnd::IsShowing() const
{
    return GetSafeHwnd() && ::IsWindowVisible(m_hWnd);
}

void CXTipWnd::Paint(HDC hdc)
{
    CRect rc;
    GetClientRect(&rc);
    HBRUSH bk = ::CreateSolidBrush(BkColor());
    ::FillRect(hdc, &rc, bk);
    ::DeleteObject(bk);
    HBRUSH border = ::CreateSolidBrush(BorderColor());
    ::FrameRect(hdc, &rc, border);
    ::DeleteObject(border);

    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    int y = kTipPadY;
    auto line = [&](const CString& s, HFONT font, COLORREF clr) {
        HGDIOBJ old = ::SelectObject(hdc, font);
        ::SetTextColor(hdc, clr);
        SIZE sz{0, 0};
        CString probe = s.IsEmpty() ? CString(_T(" ")) : s;
        ::GetTextExtentPoint32W(hdc, probe, probe.GetLength(), &sz);
        ::TextOutW(hdc, kTipPadX, y, s, s.GetLength());
        ::SelectObject(hdc, old);
        y += sz.cy + kTipLineGap;
    };
    if (!m_strTitle.IsEmpty()) {
        COLORREF clr = m_nTitleStyle == 1 ? SkinAccent() : TextColor();
        line(m_strTitle, m_hBold ? m_hBold : m_hFont, clr);
    }
    for (const CString& s : SplitLines(m_strText))
        line(s, m_hFont, TextColor());
    ::SetBkMode(hdc, oldMode);
}

LRESULT CXTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Reports the background as erased: Paint fills the whole client area itself, and a separate
    // erase would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Paint(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // Lets mouse input fall through to windows of the same thread below the tip, so the tip does
    // not block what it covers.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
