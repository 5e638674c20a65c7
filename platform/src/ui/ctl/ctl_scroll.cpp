// Scroll bars: the "ScrollBar" control (SB_CTL) and the standard bars of
// windows with WS_HSCROLL/WS_VSCROLL (SB_HORZ/SB_VERT), painted in the classic
// look, tracked with the mouse (auto-repeat on timers, thumb dragging), sending
// WM_HSCROLL/WM_VSCROLL to the parent (SB_CTL) or to the window itself.
#include "ui/ctl/ctl_internal.h"
#include "core/core_internal.h"

#include "atltypes.h"
#include "gdi/gdi_internal.h"

#include <QImage>

#include <algorithm>
#include <map>

namespace platform::ui::ctl {

namespace scroll_impl {

constexpr UINT_PTR kRepeatTimer = 0x5CB1;
constexpr UINT kFirstDelay = 350;
constexpr UINT kRepeatDelay = 50;
constexpr int kMinThumb = 8;

struct BarData {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    UINT arrows = ESB_ENABLE_BOTH;  // ESB_DISABLE_LTUP / ESB_DISABLE_RTDN
    bool noScroll = false;          // kept by SIF_DISABLENOSCROLL while nothing can scroll
};

int MaxPos(const BarData& d)
{
    return d.page ? std::max(d.min, d.max - int(d.page) + 1) : d.max;
}

bool CanScroll(const BarData& d)
{
    return MaxPos(d) > d.min;
}

void ClampPos(BarData& d)
{
    d.pos = std::clamp(d.pos, d.min, std::max(d.min, MaxPos(d)));
}

// Applies the members of `si` named by fMask; true when the range or page changed.
bool ApplyInfo(BarData& d, const SCROLLINFO& si)
{
    bool rangeChanged = false;
    if (si.fMask & SIF_RANGE) {
        int mx = std::max(si.nMin, si.nMax);
        rangeChanged |= d.min != si.nMin || d.max != mx;
        d.min = si.nMin;
        d.max = mx;
    }
    if (si.fMask & SIF_PAGE) {
        UINT page = std::min<UINT>(si.nPage, UINT(d.max - d.min) + 1);
        rangeChanged |= d.page != page;
        d.page = page;
    } else if (rangeChanged) {
        d.page = std::min<UINT>(d.page, UINT(d.max - d.min) + 1);
    }
    if (si.fMask & SIF_POS)
        d.pos = si.nPos;
    ClampPos(d);
    return rangeChanged;
}

BOOL FillInfo(const BarData& d, LPSCROLLINFO si)
{
    if (!si || !(si->fMask & SIF_ALL))
        return FALSE;
    if (si->fMask & SIF_RANGE) {
        si->nMin = d.min;
        si->nMax = d.max;
    }
    if (si->fMask & SIF_PAGE)
        si->nPage = d.page;
    if (si->fMask & SIF_POS)
        si->nPos = d.pos;
    if (si->fMask & SIF_TRACKPOS)
        si->nTrackPos = d.tracking ? d.trackPos : d.pos;
    return TRUE;
}

enum Part { kNone, kArrowUp, kPageUp, kThumb, kPageDown, kArrowDown };

struct Geometry {
    RECT bar{};
    bool vertical = true;
    int arrow = 0;
    int trackStart = 0, trackEnd = 0;  // along the axis, in the bar's coordinates
    bool hasThumb = false;
    int thumbStart = 0, thumbLen = 0;
};

Geometry Layout(const RECT& bar, bool vertical, const BarData& d, bool enabled)
{
    Geometry g;
    g.bar = bar;
    g.vertical = vertical;
    int origin = vertical ? bar.top : bar.left;
    int len = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    g.arrow = std::min(thick, len / 2);
    g.trackStart = origin + g.arrow;
    g.trackEnd = origin + len - g.arrow;
    int track = g.trackEnd - g.trackStart;
    if (!enabled || !CanScroll(d) || d.arrows == ESB_DISABLE_BOTH || track < kMinThumb)
        return g;
    int thumb = d.page ? std::max(kMinThumb, MulDiv(track, int(d.page), d.max - d.min + 1)) : std::min(thick, track);
    if (thumb >= track)
        return g;
    int span = MaxPos(d) - d.min;
    int pos = d.tracking ? d.trackPos : d.pos;
    g.hasThumb = true;
    g.thumbLen = thumb;
    g.thumbStart = g.trackStart + (span > 0 ? MulDiv(track - thumb, pos - d.min, span) : 0);
    return g;
}

Part HitPart(const Geometry& g, POINT p)
{
    if (p.x < g.bar.left || p.x >= g.bar.right || p.y < g.bar.top || p.y >= g.bar.bottom)
        return kNone;
    int a = g.vertical ? p.y : p.x;
    if (a < g.trackStart)
        return kArrowUp;
    if (a >= g.trackEnd)
        return kArrowDown;
    if (!g.hasThumb)
        return kNone;
    if (a < g.thumbStart)
        return kPageUp;
    if (a >= g.thumbStart + g.thumbLen)
        return kPageDown;
    return kThumb;
}

RECT Span(const Geometry& g, int from, int to)
{
    return g.vertical ? RECT{g.bar.left, from, g.bar.right, to} : RECT{from, g.bar.top, to, g.bar.bottom};
}

HBRUSH CheckerBrush()
{
    static HBRUSH brush = [] {
        QImage img(8, 8, QImage::Format_RGB32);
        QRgb a = platform::gdi::ToQColor(GetSysColor(COLOR_3DHILIGHT)).rgb();
        QRgb b = platform::gdi::ToQColor(GetSysColor(COLOR_3DFACE)).rgb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixel(x, y, ((x + y) & 1) ? a : b);
        HBITMAP bmp = platform::gdi::BitmapFromImage(img);
        return CreatePatternBrush(bmp);
    }();
    return brush;
}

void DrawBar(HDC dc, const Geometry& g, const BarData& d, bool enabled, Part pressed, HBRUSH track)
{
    bool can = enabled && CanScroll(d);
    bool upOff = !can || (d.arrows & ESB_DISABLE_LTUP);
    bool downOff = !can || (d.arrows & ESB_DISABLE_RTDN);
    RECT up = Span(g, g.vertical ? g.bar.top : g.bar.left, g.trackStart);
    RECT down = Span(g, g.trackEnd, g.vertical ? g.bar.bottom : g.bar.right);
    UINT upKind = g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
    UINT downKind = g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
    if (up.right > up.left && up.bottom > up.top)
        DrawFrameControl(dc, &up, DFC_SCROLL,
                         upKind | (pressed == kArrowUp ? DFCS_PUSHED | DFCS_FLAT : 0) | (upOff ? DFCS_INACTIVE : 0));
    if (down.right > down.left && down.bottom > down.top)
        DrawFrameControl(dc, &down, DFC_SCROLL,
                         downKind | (pressed == kArrowDown ? DFCS_PUSHED | DFCS_FLAT : 0) | (downOff ? DFCS_INACTIVE : 0));
    RECT tr = Span(g, g.trackStart, g.trackEnd);
    if (tr.right > tr.left && tr.bottom > tr.top)
        FillRect(dc, &tr, track ? track : CheckerBrush());
    if (!g.hasThumb)
        return;
    if (pressed == kPageUp) {
        RECT r = Span(g, g.trackStart, g.thumbStart);
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    } else if (pressed == kPageDown) {
        RECT r = Span(g, g.thumbStart + g.thumbLen, g.trackEnd);
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    }
    RECT th = Span(g, g.thumbStart, g.thumbStart + g.thumbLen);
    DrawFrameControl(dc, &th, DFC_BUTTON, DFCS_BUTTONPUSH);
}

// ---- the standard bars of windows ------------------------------------------------------------------
struct WindowBars {
    BarData horz, vert;
    WindowBars()
    {
        horz.max = vert.max = 100;  // Windows' default range for standard bars
    }
};

std::map<HWND, WindowBars>& Bars()
{
    static std::map<HWND, WindowBars> bars;
    return bars;
}

WindowBars* FindBars(HWND h)
{
    auto it = Bars().find(h);
    return it == Bars().end() ? nullptr : &it->second;
}

WindowBars& BarsOf(HWND h)
{
    auto& bars = Bars();
    auto it = bars.find(h);
    if (it != bars.end())
        return it->second;
    // Handles are never reused for another window, so dead entries can wait until now.
    for (auto i = bars.begin(); i != bars.end();)
        i = IsWindow(i->first) ? std::next(i) : bars.erase(i);
    return bars[h];
}

DWORD BarStyle(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : (WS_HSCROLL | WS_VSCROLL);
}

// The bars' rectangles in window coordinates (empty when the window has none).
void WindowBarRects(HWND h, RECT* horz, RECT* vert, RECT* box)
{
    *horz = *vert = *box = RECT{0, 0, 0, 0};
    DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    int cx = o.x - wr.left, cy = o.y - wr.top;
    int sbw = GetSystemMetrics(SM_CXVSCROLL), sbh = GetSystemMetrics(SM_CYHSCROLL);
    if (style & WS_VSCROLL)
        *vert = RECT{cx + cr.right, cy, cx + cr.right + sbw, cy + cr.bottom};
    if (style & WS_HSCROLL)
        *horz = RECT{cx, cy + cr.bottom, cx + cr.right, cy + cr.bottom + sbh};
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
        *box = RECT{cx + cr.right, cy + cr.bottom, cx + cr.right + sbw, cy + cr.bottom + sbh};
}

void ShowBars(HWND h, int bar, bool show)
{
    DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
    DWORD want = show ? (style | BarStyle(bar)) : (style & ~BarStyle(bar));
    if (want == style)
        return;
    SetWindowLongW(h, GWL_STYLE, LONG(want));
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---- tracking with the mouse -----------------------------------------------------------------------
struct ControlState {
    BarData data;
    int keyCode = -1;   // the SB_ code of the key being held
};

struct Tracker {
    HWND owner = nullptr;     // the control, or the window whose standard bar is tracked
    int bar = SB_CTL;
    HWND captureWnd = nullptr;
    Part part = kNone;
    bool inside = false;      // the mouse is over the part that was pressed
    int grab = 0;             // offset of the mouse inside the thumb
    bool active = false;
};

Tracker& Track()
{
    static Tracker t;
    return t;
}

BarData* DataOf(HWND owner, int bar)
{
    if (bar == SB_CTL) {
        auto* s = StateOf<ControlState>(owner);
        return s ? &s->data : nullptr;
    }
    if (!IsWindow(owner))
        return nullptr;
    WindowBars& wb = BarsOf(owner);
    return bar == SB_VERT ? &wb.vert : &wb.horz;
}

// The bar's rectangle on the screen and its direction.
bool ScreenBar(HWND owner, int bar, RECT* rc, bool* vertical)
{
    if (!IsWindow(owner))
        return false;
    if (bar == SB_CTL) {
        GetClientRect(owner, rc);
        POINT o{0, 0};
        ClientToScreen(owner, &o);
        OffsetRect(rc, o.x, o.y);
        *vertical = (GetWindowLongW(owner, GWL_STYLE) & SBS_VERT) != 0;
        return true;
    }
    RECT horz, vert, box;
    WindowBarRects(owner, &horz, &vert, &box);
    RECT wr;
    GetWindowRect(owner, &wr);
    *rc = bar == SB_VERT ? vert : horz;
    *vertical = bar == SB_VERT;
    if (rc->right <= rc->left || rc->bottom <= rc->top)
        return false;
    OffsetRect(rc, wr.left, wr.top);
    return true;
}

bool BarEnabled(HWND owner)
{
    return IsWindowEnabled(owner) != FALSE;
}

HBRUSH ControlTrackBrush(HWND h, HDC dc)
{
    HBRUSH b = AskCtlColor(h, WM_CTLCOLORSCROLLBAR, dc);
    // The defaults mean "the usual pattern".
    if (!b || b == GetSysColorBrush(COLOR_3DFACE) || b == GetSysColorBrush(COLOR_SCROLLBAR))
        return nullptr;
    return b;
}

void PaintControl(HWND h, HDC dc)
{
    auto* s = StateOf<ControlState>(h);
    if (!s)
        return;
    RECT rc;
    GetClientRect(h, &rc);
    DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
    if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        DrawFrameControl(dc, &rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        return;
    }
    Geometry g = Layout(rc, (style & SBS_VERT) != 0, s->data, BarEnabled(h));
    Tracker& t = Track();
    Part pressed = (t.active && t.owner == h && t.inside && t.part != kThumb) ? t.part : kNone;
    DrawBar(dc, g, s->data, BarEnabled(h), pressed, ControlTrackBrush(h, dc));
}

void PaintWindowBar(HWND h, HDC dc, int bar, const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    WindowBars* wb = FindBars(h);
    WindowBars defaults;
    BarData& d = wb ? (bar == SB_VERT ? wb->vert : wb->horz) : (bar == SB_VERT ? defaults.vert : defaults.horz);
    Geometry g = Layout(r, bar == SB_VERT, d, BarEnabled(h) && !d.noScroll);
    Tracker& t = Track();
    Part pressed = (t.active && t.owner == h && t.bar == bar && t.inside && t.part != kThumb) ? t.part : kNone;
    DrawBar(dc, g, d, BarEnabled(h) && !d.noScroll, pressed, nullptr);
}

void RedrawBar(HWND owner, int bar)
{
    if (!IsWindow(owner) || !IsWindowVisible(owner))
        return;
    if (bar == SB_CTL) {
        InvalidateRect(owner, nullptr, FALSE);
        UpdateWindow(owner);
        return;
    }
    if (HDC dc = GetWindowDC(owner)) {
        PaintWindowScrollBars(owner, dc);
        ReleaseDC(owner, dc);
    }
}

void SendScroll(HWND owner, int bar, bool vertical, UINT code, int pos)
{
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    WPARAM wp = MAKEWPARAM(code, WORD(pos));
    if (bar == SB_CTL) {
        if (HWND parent = GetParent(owner))
            SendMessageW(parent, msg, wp, reinterpret_cast<LPARAM>(owner));
    } else {
        SendMessageW(owner, msg, wp, 0);
    }
}

UINT CodeOf(Part p)
{
    switch (p) {
    case kArrowUp: return SB_LINEUP;
    case kArrowDown: return SB_LINEDOWN;
    case kPageUp: return SB_PAGEUP;
    case kPageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

bool CurrentGeometry(const Tracker& t, Geometry* g, BarData** data)
{
    RECT rc;
    bool vertical = true;
    BarData* d = DataOf(t.owner, t.bar);
    if (!d || !ScreenBar(t.owner, t.bar, &rc, &vertical))
        return false;
    bool enabled = BarEnabled(t.owner) && !d->noScroll;
    *g = Layout(rc, vertical, *d, enabled);
    *data = d;
    return true;
}

void StopTracking(bool sendFinal)
{
    Tracker& t = Track();
    if (!t.active)
        return;
    Tracker done = t;
    t.active = false;
    KillTimer(done.captureWnd, kRepeatTimer);
    if (GetCapture() == done.captureWnd)
        ReleaseCapture();
    Geometry g;
    BarData* d = nullptr;
    if (!CurrentGeometry(done, &g, &d)) {
        if (BarData* dd = DataOf(done.owner, done.bar))
            dd->tracking = false;
        return;
    }
    int trackPos = d->trackPos;
    d->tracking = false;
    if (sendFinal && done.part == kThumb)
        SendScroll(done.owner, done.bar, g.vertical, SB_THUMBPOSITION, trackPos);
    if (IsWindow(done.owner))
        SendScroll(done.owner, done.bar, g.vertical, SB_ENDSCROLL, 0);
    RedrawBar(done.owner, done.bar);
}

bool StartTracking(HWND owner, int bar, HWND captureWnd, POINT screen)
{
    Tracker& t = Track();
    if (t.active)
        StopTracking(false);
    Tracker n;
    n.owner = owner;
    n.bar = bar;
    n.captureWnd = captureWnd;
    Geometry g;
    BarData* d = nullptr;
    if (!CurrentGeometry(n, &g, &d))
        return false;
    Part part = HitPart(g, screen);
    bool can = CanScroll(*d) && BarEnabled(owner) && !d->noScroll;
    if (part == kNone || !can)
        return false;
    if ((part == kArrowUp && (d->arrows & ESB_DISABLE_LTUP)) || (part == kArrowDown && (d->arrows & ESB_DISABLE_RTDN)))
        return false;
    n.part = part;
    n.inside = true;
    n.active = true;
    if (part == kThumb) {
        n.grab = (g.vertical ? screen.y : screen.x) - g.thumbStart;
        d->tracking = true;
        d->trackPos = d->pos;
    }
    t = n;
    SetCapture(captureWnd);
    RedrawBar(owner, bar);
    if (part != kThumb) {
        SendScroll(owner, bar, g.vertical, CodeOf(part), 0);
        if (Track().active && Track().owner == owner)
            SetTimer(captureWnd, kRepeatTimer, kFirstDelay, nullptr);
    }
    return true;
}

void TrackMove(POINT screen)
{
    Tracker& t = Track();
    if (!t.active)
        return;
    Geometry g;
    BarData* d = nullptr;
    if (!CurrentGeometry(t, &g, &d))
        return;
    if (t.part == kThumb) {
        int track = g.trackEnd - g.trackStart - g.thumbLen;
        int a = (g.vertical ? screen.y : screen.x) - t.grab;
        int off = std::clamp(a - g.trackStart, 0, std::max(0, track));
        int span = MaxPos(*d) - d->min;
        int pos = d->min + (track > 0 ? (off * span + track / 2) / track : 0);
        pos = std::clamp(pos, d->min, MaxPos(*d));
        if (pos != d->trackPos) {
            d->trackPos = pos;
            RedrawBar(t.owner, t.bar);
            SendScroll(t.owner, t.bar, g.vertical, SB_THUMBTRACK, pos);
        }
        return;
    }
    bool inside = HitPart(g, screen) == t.part;
    if (inside != t.inside) {
        t.inside = inside;
        RedrawBar(t.owner, t.bar);
    }
}

void TrackTimer()
{
    Tracker& t = Track();
    if (!t.active || t.part == kThumb)
        return;
    Geometry g;
    BarData* d = nullptr;
    if (!CurrentGeometry(t, &g, &d))
        return;
    POINT p;
    GetCursorPos(&p);
    // Paging stops once the thumb reaches the mouse.
    bool inside = HitPart(g, p) == t.part;
    if (inside != t.inside) {
        t.inside = inside;
        RedrawBar(t.owner, t.bar);
    }
    if (inside)
        SendScroll(t.owner, t.bar, g.vertical, CodeOf(t.part), 0);
    if (Track().active)
        SetTimer(t.captureWnd, kRepeatTimer, kRepeatDelay, nullptr);
}

POINT ToScreen(HWND h, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(h, &p);
    return p;
}

// A hidden window takes the capture while a window's standard bar is tracked,
// so the window's own procedure is left alone.
LRESULT CALLBACK TrackerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Tracker& t = Track();
    switch (msg) {
    case WM_MOUSEMOVE:
        if (t.active && t.captureWnd == h)
            TrackMove(ToScreen(h, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (t.active && t.captureWnd == h)
            StopTracking(true);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && t.active && t.captureWnd == h)
            TrackTimer();
        return 0;
    case WM_CAPTURECHANGED:
        if (t.active && t.captureWnd == h && reinterpret_cast<HWND>(lParam) != h)
            StopTracking(false);
        return 0;
    default:
        return DefWindowProcW(h, msg, wParam, lParam);
    }
}

HWND TrackerWindow()
{
    static HWND wnd = nullptr;
    if (wnd && IsWindow(wnd))
        return wnd;
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TrackerProc;
        wc.lpszClassName = L"VexaScrollTracker";
        registered = RegisterClassW(&wc) != 0;
    }
    wnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"VexaScrollTracker", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                          nullptr, nullptr, nullptr);
    return wnd;
}

LRESULT ControlKey(HWND h, ControlState* s, WPARAM vk, bool down)
{
    int code = -1;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return DefWindowProcW(h, down ? WM_KEYDOWN : WM_KEYUP, vk, 0);
    }
    bool vertical = (GetWindowLongW(h, GWL_STYLE) & SBS_VERT) != 0;
    if (down) {
        s->keyCode = code;
        SendScroll(h, SB_CTL, vertical, UINT(code), 0);
    } else if (s->keyCode >= 0) {
        s->keyCode = -1;
        SendScroll(h, SB_CTL, vertical, SB_ENDSCROLL, 0);
    }
    return 0;
}

} // namespace scroll_impl

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace scroll_impl;
    auto* s = StateOf<ControlState>(h);
    if (!s && msg != WM_NCCREATE)
        return DefWindowProcW(h, msg, wParam, lParam);
    Tracker& t = Track();
    switch (msg) {
    case WM_NCCREATE:
        SetStateOf(h, new ControlState);
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCDESTROY:
        if (t.active && t.owner == h)
            t.active = false;
        SetStateOf(h, nullptr);
        delete s;
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        PaintControl(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintControl(h, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if ((GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) && GetFocus() != h)
            SetFocus(h);
        if (IsWindow(h))
            StartTracking(h, SB_CTL, h, ToScreen(h, lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (t.active && t.captureWnd == h)
            TrackMove(ToScreen(h, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (t.active && t.captureWnd == h)
            StopTracking(true);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            if (t.active && t.captureWnd == h)
                TrackTimer();
            else
                KillTimer(h, kRepeatTimer);
            return 0;
        }
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CAPTURECHANGED:
        if (t.active && t.captureWnd == h && reinterpret_cast<HWND>(lParam) != h)
            StopTracking(false);
        return 0;
    case WM_KEYDOWN:
        return ControlKey(h, s, wParam, true);
    case WM_KEYUP:
        return ControlKey(h, s, wParam, false);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        int old = s->data.pos;
        s->data.pos = int(wParam);
        ClampPos(s->data);
        if (lParam && s->data.pos != old)
            RedrawBar(h, SB_CTL);
        return old;
    }
    case SBM_GETPOS:
        return s->data.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = s->data.pos;
        SCROLLINFO si{sizeof(si), SIF_RANGE, int(wParam), int(lParam), 0, 0, 0};
        ApplyInfo(s->data, si);
        if (msg == SBM_SETRANGEREDRAW)
            RedrawBar(h, SB_CTL);
        return old;
    }
    case SBM_GETRANGE:
        if (auto* p = reinterpret_cast<LPINT>(wParam))
            *p = s->data.min;
        if (auto* p = reinterpret_cast<LPINT>(lParam))
            *p = s->data.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        s->data.arrows = UINT(wParam) & ESB_DISABLE_BOTH;
        RedrawBar(h, SB_CTL);
        return TRUE;
    case SBM_SETSCROLLINFO: {
        auto* si = reinterpret_cast<LPCSCROLLINFO>(lParam);
        if (!si)
            return s->data.pos;
        ApplyInfo(s->data, *si);
        if (wParam)
            RedrawBar(h, SB_CTL);
        return s->data.pos;
    }
    case SBM_GETSCROLLINFO:
        return FillInfo(s->data, reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
        return DefWindowProcW(h, msg, wParam, lParam);
    }
}

} // namespace platform::ui::ctl

namespace platform::ui {

void PaintWindowScrollBars(HWND hwnd, HDC hdc)
{
    namespace si = ctl::scroll_impl;
    if (!IsWindow(hwnd) || !hdc)
        return;
    RECT horz, vert, box;
    si::WindowBarRects(hwnd, &horz, &vert, &box);
    si::PaintWindowBar(hwnd, hdc, SB_VERT, vert);
    si::PaintWindowBar(hwnd, hdc, SB_HORZ, horz);
    if (box.right > box.left)
        FillRect(hdc, &box, GetSysColorBrush(COLOR_3DFACE));
}

bool TrackWindowScrollBar(HWND hwnd, int hitTest, POINT screenPt)
{
    namespace si = ctl::scroll_impl;
    int bar = hitTest == HTVSCROLL ? SB_VERT : hitTest == HTHSCROLL ? SB_HORZ : -1;
    if (bar < 0 || !IsWindow(hwnd))
        return false;
    HWND tracker = si::TrackerWindow();
    return tracker && si::StartTracking(hwnd, bar, tracker, screenPt);
}

} // namespace platform::ui

// ---- user32's scroll-bar functions ------------------------------------------------------------------------
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    namespace si = platform::ui::ctl::scroll_impl;
    if (!lpsi || !platform::core::CheckWindow(hWnd))
        return 0;
    if (nBar == SB_CTL)
        return int(SendMessageW(hWnd, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(lpsi)));
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return 0;
    si::BarData& d = nBar == SB_VERT ? si::BarsOf(hWnd).vert : si::BarsOf(hWnd).horz;
    bool rangeChanged = si::ApplyInfo(d, *lpsi);
    if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
        // Standard bars come and go with the need to scroll, unless asked to stay (disabled).
        bool can = si::CanScroll(d);
        d.noScroll = !can && (lpsi->fMask & SIF_DISABLENOSCROLL);
        if (can || d.noScroll)
            si::ShowBars(hWnd, nBar, true);
        else if (rangeChanged || (GetWindowLongW(hWnd, GWL_STYLE) & si::BarStyle(nBar)))
            si::ShowBars(hWnd, nBar, false);
    }
    if (redraw)
        si::RedrawBar(hWnd, nBar);
    return d.pos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi)
{
    namespace si = platform::ui::ctl::scroll_impl;
    if (!lpsi || !platform::core::CheckWindow(hWnd))
        return FALSE;
    if (nBar == SB_CTL)
        return BOOL(SendMessageW(hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return FALSE;
    si::WindowBars* wb = si::FindBars(hWnd);
    if (!wb && !(GetWindowLongW(hWnd, GWL_STYLE) & si::BarStyle(nBar)))
        return FALSE;
    si::WindowBars defaults;
    const si::BarData& d = wb ? (nBar == SB_VERT ? wb->vert : wb->horz) : (nBar == SB_VERT ? defaults.vert : defaults.horz);
    return si::FillInfo(d, lpsi);
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    if (nBar == SB_CTL)
        return int(SendMessageW(hWnd, SBM_SETPOS, WPARAM(nPos), bRedraw));
    SCROLLINFO old{sizeof(old), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hWnd, nBar, &old);
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return old.nPos;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    if (nBar == SB_CTL)
        return int(SendMessageW(hWnd, SBM_GETPOS, 0, 0));
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (!platform::core::CheckWindow(hWnd))
        return FALSE;
    if (nBar == SB_CTL) {
        SendMessageW(hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(nMinPos), LPARAM(nMaxPos));
        return TRUE;
    }
    SCROLLINFO si{sizeof(si), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    if (!platform::core::CheckWindow(hWnd))
        return FALSE;
    if (nBar == SB_CTL) {
        SendMessageW(hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
        return TRUE;
    }
    SCROLLINFO si{sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hWnd, nBar, &si))
        si.nMin = si.nMax = 0;
    if (lpMinPos)
        *lpMinPos = si.nMin;
    if (lpMaxPos)
        *lpMaxPos = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    namespace si = platform::ui::ctl::scroll_impl;
    if (!platform::core::CheckWindow(hWnd))
        return FALSE;
    if (wBar == SB_CTL) {
        ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    if (wBar != SB_HORZ && wBar != SB_VERT && wBar != SB_BOTH)
        return FALSE;
    si::ShowBars(hWnd, wBar, bShow != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    namespace si = platform::ui::ctl::scroll_impl;
    if (!platform::core::CheckWindow(hWnd))
        return FALSE;
    if (wSBflags == SB_CTL)
        return BOOL(SendMessageW(hWnd, SBM_ENABLE_ARROWS, wArrows, 0));
    si::WindowBars& wb = si::BarsOf(hWnd);
    if (wSBflags == SB_HORZ || wSBflags == SB_BOTH)
        wb.horz.arrows = wArrows & ESB_DISABLE_BOTH;
    if (wSBflags == SB_VERT || wSBflags == SB_BOTH)
        wb.vert.arrows = wArrows & ESB_DISABLE_BOTH;
    si::RedrawBar(hWnd, SB_VERT);
    return TRUE;
}
