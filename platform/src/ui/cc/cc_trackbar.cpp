// The trackbar (msctls_trackbar32), drawn with GDI in the classic look: a sunken
// channel, tick marks and a raised thumb. Dragging, paging and keys move the
// position and report it to the parent as WM_HSCROLL (WM_VSCROLL with TBS_VERT)
// with the TB_* codes, as Windows does.
#include "ui/cc/cc_internal.h"

#include <vector>

namespace platform::ui::cc {

namespace {

// Implements a trackbar as a window procedure over one object per control, holding the range,
// position, ticks and selection. Mouse, timer, key and TBM_* messages all arrive in Proc, which
// changes that state, invalidates the window and, for user input, tells the parent through a
// synchronous scroll message. Geometry is not cached: channel, thumb and tick coordinates are
// worked out again from the client size, style and position whenever painting or hit testing needs
// them. coordOf and posAt convert between positions and pixels, so drawing and dragging share one
// scale.
constexpr UINT_PTR kPageTimer = 1;

// At most one mouse gesture runs at a time: either dragging_ is set or paging_ is nonzero. Both
// begin with the capture taken in WM_LBUTTONDOWN and are ended by WM_LBUTTONUP or
// WM_CAPTURECHANGED.
class Trackbar : public Control {
public:
    Trackbar(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Every change to the position or the range passes pos_ through clampPos or posAt, so painting
    // and notifications can use it without checking it again.
    int min_ = 0, max_ = 100, pos_ = 0;
    int line_ = 1, page_ = 20;
    int freq_ = 1;
    std::vector<DWORD> tics_;  // custom tick positions, sorted
    int selStart_ = 0, selEnd_ = 0;
    int thumbLength_ = 0;      // 0: from the window size
    HWND buddyLeft_ = nullptr, buddyRight_ = nullptr;
    HWND tooltips_ = nullptr;
    bool dragging_ = false;
    // Distance along the channel from the thumb's centre to the point where it was grabbed.
    // Subtracting it while dragging keeps the thumb from jumping to centre itself under the mouse.
    int dragOffset_ = 0;
    // Zero can stand for "not paging" because TB_PAGEUP and TB_PAGEDOWN are both nonzero.
    int paging_ = 0;           // TB_PAGEUP / TB_PAGEDOWN while the button is held
    // Last mouse position in client coordinates while paging. WM_TIMER carries no coordinates, so
    // the repeat reads them from here.
    POINT pagePt_{};

    bool vert() const { return Style() & TBS_VERT; }
    int thumbThickness() const { return 11; }  // along the channel
    int thumbLen() const;
    RECT channel() const;
    RECT thumb() const;
    int coordOf(int pos) const;
    int posAt(int coord) const;
    int clampPos(int p) const { return std::clamp(p, min_, max_); }
    void notify(int code);
    void move(int code, int newPos);
    void placeBuddies();
    void paint();
    void paintThumb(HDC hdc, RECT t);
};

// Length of the thumb across the channel. The length set by the program counts only with
// TBS_FIXEDLENGTH; otherwise it follows the window, held between 8 and 21. A bar 30 pixels high
// gives 21, one of 20 gives 12, and one of 10 gives 8 rather than 2.
int Trackbar::thumbLen() const
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    int across = vert() ? rc.right : rc.bottom;
    if ((Style() & TBS_FIXEDLENGTH) && thumbLength_ > 0)
        return thumbLength_;
    return std::max(8, std::min(21, across - 8));
}

RECT Trackbar::channel() const
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    // With a thickness of 11 the margin is 5 + 6 = 11. Half the thumb overhangs the channel at
    // either end of the range, and this leaves 6 more pixels before the window edge.
    int margin = thumbThickness() / 2 + 6;
    int len = thumbLen();
    DWORD s = Style();
    int across = vert() ? rc.right : rc.bottom;
    // The thumb is placed first and the channel is then centred on it. Ticks on one side push the
    // thumb to the opposite side, 4 pixels from the edge, while ticks on both sides or none centre
    // it. A 200 by 30 bar with default ticks has its thumb at 4, its centre at 14 and the channel
    // at {11, 12, 189, 16}.
    int thumbStart = (s & TBS_BOTH) ? (across - len) / 2 : (s & TBS_TOP) ? across - len - 4 : 4;
    if (s & TBS_NOTICKS)
        thumbStart = (across - len) / 2;
    int center = thumbStart + len / 2;
    if (vert())
        return RECT{center - 2, rc.top + margin, center + 2, rc.bottom - margin};
    return RECT{rc.left + margin, center - 2, rc.right - margin, center + 2};
}

int Trackbar::coordOf(int pos) const
{
    RECT ch = channel();
    int a = vert() ? ch.top : ch.left, b = vert() ? ch.bottom : ch.right;
    // An empty range has no scale, and returning the channel start avoids dividing by zero.
    if (max_ <= min_)
        return a;
    // The product is formed in 64 bits so that a large range cannot overflow it before the
    // division. The -1 puts max_ on the last pixel inside the channel. For a channel from 11 to
    // 189 and a range of 0 to 100, position 50 gives 11 + 177 * 50 / 100 = 99.
    return a + int(static_cast<long long>(b - a - 1) * (clampPos(pos) - min_) / (max_ - min_));
}

// Inverse of coordOf, rounding to the nearest position where coordOf truncates. With the channel
// at 11 to 189 and a range of 0 to 100, pixel 99 gives 88 / 177 * 100 = 49.7, hence 50 again.
// Coordinates beyond the channel, common while the mouse is captured, end up at min_ or max_.
int Trackbar::posAt(int coord) const
{
    RECT ch = channel();
    int a = vert() ? ch.top : ch.left, b = vert() ? ch.bottom : ch.right;
    if (b - a <= 1 || max_ <= min_)
        return min_;
    double f = double(coord - a) / double(b - a - 1);
    return clampPos(min_ + int(std::lround(f * (max_ - min_))));
}

RECT Trackbar::thumb() const
{
    RECT ch = channel();
    int c = coordOf(pos_);
    int half = thumbThickness() / 2;
    int len = thumbLen();
    if (vert()) {
        int mid = (ch.left + ch.right) / 2;
        // The far edge is the near edge plus the full size, not the centre plus half. An odd size
        // such as 11 would otherwise lose a pixel: a centre of 99 spans 94 to 105.
        return RECT{mid - len / 2, c - half, mid - len / 2 + len, c - half + thumbThickness()};
    }
    int mid = (ch.top + ch.bottom) / 2;
    return RECT{c - half, mid - len / 2, c - half + thumbThickness(), mid - len / 2 + len};
}

// The parent's handler runs before this returns, so callers must store the new state first; a
// parent that asks for TBM_GETPOS then sees the current position.
void Trackbar::notify(int code)
{
    HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
    if (!to)
        return;
    // Only these two codes carry a position, and just its low 16 bits. For other codes, or for
    // larger values, the parent has to ask with TBM_GETPOS.
    WORD pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? WORD(pos_) : 0;
    SendMessageW(to, vert() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hwnd));
}

// The code is sent even when clamping leaves the position unchanged, so paging at the end of the
// range still reaches the parent. Only the repaint is skipped.
void Trackbar::move(int code, int newPos)
{
    newPos = clampPos(newPos);
    if (newPos != pos_) {
        pos_ = newPos;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    notify(code);
}

// Puts the buddies against the two ends of the bar, centred across it, and keeps their size.
// Coordinates are converted to the parent's client area because SetWindowPos expects that for
// child windows. For a bar at x 50 to 250 and y 10 to 40, a left buddy of 30 by 20 goes to x 20, y
// 15.
void Trackbar::placeBuddies()
{
    HWND parent = GetParent(hwnd);
    RECT me{};
    GetWindowRect(hwnd, &me);
    POINT tl{me.left, me.top}, br{me.right, me.bottom};
    ScreenToClient(parent, &tl);
    ScreenToClient(parent, &br);
    for (int k = 0; k < 2; ++k) {
        HWND b = k == 0 ? buddyLeft_ : buddyRight_;
        if (!b || !IsWindow(b))
            continue;
        RECT r{};
        GetWindowRect(b, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        int x, y;
        if (vert()) {
            x = (tl.x + br.x - w) / 2;
            y = k == 0 ? tl.y - h : br.y;
        } else {
            x = k == 0 ? tl.x - w : br.x;
            y = (tl.y + br.y - h) / 2;
        }
        SetWindowPos(b, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Trackbar::paintThumb(HDC hdc, RECT t)
{
    DWORD s = Style();
    // A thumb points towards its ticks, so with ticks on both sides or none it has no direction
    // and is drawn as a plain raised box.
    bool pointed = !(s & (TBS_BOTH | TBS_NOTICKS));
    bool pointUp = s & TBS_TOP;  // also "left" for vertical ones
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HGDIOBJ oldPen = SelectObject(hdc, light);
    HGDIOBJ oldBrush = SelectObject(hdc, face);
    if (!pointed) {
        FillRect(hdc, &t, face);
        RECT e = t;
        DrawEdge(hdc, &e, EDGE_RAISED, BF_RECT | BF_SOFT);
    } else if (!vert()) {
        // Half the thickness makes the slopes 45 degrees: with 11 pixels, l + 5 is the middle
        // column and the slopes drop 5 pixels over 5 columns.
        int tip = (t.right - t.left) / 2;
        int l = t.left, r = t.right - 1, top = t.top, bot = t.bottom - 1;
        POINT poly[5];
        if (!pointUp) {
            poly[0] = {l, top};
            poly[1] = {r, top};
            poly[2] = {r, bot - tip};
            poly[3] = {l + tip, bot};
            poly[4] = {l, bot - tip};
        } else {
            poly[0] = {l, bot};
            poly[1] = {l, top + tip};
            poly[2] = {l + tip, top};
            poly[3] = {r, top + tip};
            poly[4] = {r, bot};
        }
        // The polygon only fills the face. Its outline needs several colours, so it is left out
        // here and drawn line by line afterwards.
        SelectObject(hdc, GetStockObject(NULL_PEN));
        Polygon(hdc, poly, 5);
        // Highlight on the top/left edges, dark shadow on the bottom/right ones.
        if (!pointUp) {
            SelectObject(hdc, light);
            MoveToEx(hdc, l, bot - tip, nullptr);
            LineTo(hdc, l, top);
            LineTo(hdc, r, top);
            SelectObject(hdc, dark);
            MoveToEx(hdc, r, top, nullptr);
            LineTo(hdc, r, bot - tip);
            LineTo(hdc, l + tip, bot);
            SelectObject(hdc, shadow);
            MoveToEx(hdc, r - 1, top + 1, nullptr);
            LineTo(hdc, r - 1, bot - tip);
            LineTo(hdc, l + tip, bot - 1);
            SelectObject(hdc, light);
            MoveToEx(hdc, l + tip, bot, nullptr);
            // LineTo leaves out its end point, so the line aims one pixel past the corner to
            // include the corner itself.
            LineTo(hdc, l - 1, bot - tip - 1);
        } else {
            SelectObject(hdc, light);
            MoveToEx(hdc, l, bot, nullptr);
            LineTo(hdc, l, top + tip);
            LineTo(hdc, l + tip, top);
            SelectObject(hdc, dark);
            // Selecting another pen does not move the current position, so the dark outline
            // carries on from the tip where the highlight stopped.
            LineTo(hdc, r, top + tip);
            LineTo(hdc, r, bot);
            LineTo(hdc, l - 1, bot);
            SelectObject(hdc, shadow);
            MoveToEx(hdc, r - 1, top + tip, nullptr);
            LineTo(hdc, r - 1, bot - 1);
            LineTo(hdc, l, bot - 1);
        }
    } else {
        // Vertical pointed thumb: point to the right (or to the left with TBS_LEFT).
        int tip = (t.bottom - t.top) / 2;
        int l = t.left, r = t.right - 1, top = t.top, bot = t.bottom - 1;
        POINT poly[5];
        if (!pointUp) {
            poly[0] = {l, top};
            poly[1] = {r - tip, top};
            poly[2] = {r, top + tip};
            poly[3] = {r - tip, bot};
            poly[4] = {l, bot};
        } else {
            poly[0] = {r, top};
            poly[1] = {r, bot};
            poly[2] = {l + tip, bot};
            poly[3] = {l, top + tip};
            poly[4] = {l + tip, top};
        }
        SelectObject(hdc, GetStockObject(NULL_PEN));
        Polygon(hdc, poly, 5);
        SelectObject(hdc, light);
        MoveToEx(hdc, poly[4].x, poly[4].y, nullptr);
        LineTo(hdc, poly[0].x, poly[0].y);
        LineTo(hdc, poly[1].x, poly[1].y);
        SelectObject(hdc, dark);
        LineTo(hdc, poly[2].x, poly[2].y);
        LineTo(hdc, poly[3].x, poly[3].y);
        LineTo(hdc, poly[4].x, poly[4].y);
    }
    // The pens must be out of the device context before they can be deleted. The face brush
    // belongs to the system and is not deleted.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(dark);
}

void Trackbar::paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
    HBRUSH bg = nullptr;
    // The parent may supply the background brush through WM_CTLCOLORSTATIC, as it does for static
    // controls. A null answer falls back to the button face colour.
    if (to && !(Style() & TBS_TRANSPARENTBKGND))
        bg = reinterpret_cast<HBRUSH>(SendMessageW(to, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                                   reinterpret_cast<LPARAM>(hwnd)));
    FillRect(hdc, &rc, bg ? bg : GetSysColorBrush(COLOR_BTNFACE));
    DWORD s = Style();
    RECT ch = channel();
    RECT edge = ch;
    FillRect(hdc, &edge, GetSysColorBrush(COLOR_WINDOW));
    if ((s & TBS_ENABLESELRANGE) && selEnd_ > selStart_) {
        RECT sel = ch;
        if (vert()) {
            sel.top = coordOf(selStart_);
            // FillRect excludes the right and bottom edges, so the +1 includes the pixel of
            // selEnd_ itself. coordOf clamps both ends, which keeps a selection set outside the
            // range within the channel.
            sel.bottom = coordOf(selEnd_) + 1;
        } else {
            sel.left = coordOf(selStart_);
            sel.right = coordOf(selEnd_) + 1;
        }
        FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    // The edge goes on after the fills, since the selection covers the channel's full thickness
    // and would paint over it.
    DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
    // Ticks: the ends longer, then every freq-th position (or the program's own).
    if (!(s & TBS_NOTICKS)) {
        // Only the thumb's sides across the channel are used here, to set the distance of the tick
        // rows; they do not depend on the position.
        RECT t = thumb();
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
        HGDIOBJ old = SelectObject(hdc, pen);
        auto tick = [&](int pos, int len) {
            int c = coordOf(pos);
            // "After" is below or to the right, "before" is above or to the left. Without TBS_TOP
            // or TBS_BOTH the ticks go after.
            bool after = !(s & TBS_TOP) || (s & TBS_BOTH);
            bool before = (s & TBS_TOP) || (s & TBS_BOTH);
            if (vert()) {
                if (after) {
                    MoveToEx(hdc, t.right + 2, c, nullptr);
                    LineTo(hdc, t.right + 2 + len, c);
                }
                if (before) {
                    MoveToEx(hdc, t.left - 3, c, nullptr);
                    LineTo(hdc, t.left - 3 - len, c);
                }
            } else {
                if (after) {
                    MoveToEx(hdc, c, t.bottom + 2, nullptr);
                    LineTo(hdc, c, t.bottom + 2 + len);
                }
                if (before) {
                    MoveToEx(hdc, c, t.top - 3, nullptr);
                    LineTo(hdc, c, t.top - 3 - len);
                }
            }
        };
        tick(min_, 4);
        tick(max_, 4);
        if ((s & TBS_AUTOTICKS) && freq_ > 0 && max_ > min_) {
            int range = max_ - min_;
            // Keep ticks apart: no more ticks than pixels / 2.
            int span = vert() ? ch.bottom - ch.top : ch.right - ch.left;
            int f = freq_;
            // Doubling the step keeps the remaining ticks on multiples of freq_. A range of 1000
            // with freq_ 1 on a span of 178 allows 89 ticks, so the step goes 1, 2, 4, 8 and stops
            // at 16, where 1000 / 16 = 62.
            while (range / f > span / 2 && f < range)
                f *= 2;
            // Starts one step in and stops short of max_, because both ends already have their
            // longer ticks.
            for (int p = min_ + f; p < max_; p += f)
                tick(p, 3);
        }
        for (DWORD p : tics_)
            tick(int(p), 3);
        SelectObject(hdc, old);
        DeleteObject(pen);
    }
    if (!(s & TBS_NOTHUMB))
        paintThumb(hdc, thumb());
    // DrawFocusRect inverts what is under it, so it relies on the background having been filled
    // earlier in this same pass.
    if (GetFocus() == hwnd) {
        RECT f = rc;
        DrawFocusRect(hdc, &f);
    }
    EndPaint(hwnd, &ps);
}

LRESULT Trackbar::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    // Messages that CommonMessage handles return here and never reach the switch below.
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_ERASEBKGND:
        // paint fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_SIZE:
    case WM_MOVE:
        placeBuddies();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between controls and they would
        // not reach WM_KEYDOWN.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!IsWindowEnabled(hwnd))
            return 0;
        SetFocus(hwnd);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT t = thumb();
        // Capture keeps mouse moves and the button release coming here even when the mouse leaves
        // the window.
        SetCapture(hwnd);
        if (PtInRect(&t, pt)) {
            dragging_ = true;
            dragOffset_ = (vert() ? pt.y : pt.x) - coordOf(pos_);
            return 0;
        }
        int c = vert() ? pt.y : pt.x;
        // A press anywhere off the thumb pages, not just one on the channel. The direction is
        // chosen once here and stays fixed until the button is released.
        paging_ = c < coordOf(pos_) ? TB_PAGEUP : TB_PAGEDOWN;
        pagePt_ = pt;
        move(paging_, pos_ + (paging_ == TB_PAGEUP ? -page_ : page_));
        if (IsWindow(hwnd))
            SetTimer(hwnd, kPageTimer, GetDoubleClickTime(), nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_) {
            // The signed macros matter because captured coordinates can be negative. If the thumb
            // at 99 was grabbed at 102, the offset is 3, and a mouse at 120 means pixel 117.
            int c = (vert() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam)) - dragOffset_;
            int p = posAt(c);
            // Mouse moves that stay on the same position send nothing, unlike move, which would
            // notify each time.
            if (p != pos_) {
                pos_ = p;
                InvalidateRect(hwnd, nullptr, FALSE);
                notify(TB_THUMBTRACK);
            }
        } else if (paging_) {
            pagePt_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        }
        return 0;
    case WM_TIMER:
        if (wParam == kPageTimer && paging_) {
            // Setting the same timer id replaces the first, longer delay of one double-click time,
            // so later repeats come every 100 ms.
            SetTimer(hwnd, kPageTimer, 100, nullptr);
            int c = vert() ? pagePt_.y : pagePt_.x;
            RECT t = thumb();
            int lo = vert() ? t.top : t.left, hi = vert() ? t.bottom : t.right;
            // Page until the thumb reaches the mouse.
            if ((paging_ == TB_PAGEUP && c < lo) || (paging_ == TB_PAGEDOWN && c >= hi))
                move(paging_, pos_ + (paging_ == TB_PAGEUP ? -page_ : page_));
        }
        return 0;
    case WM_LBUTTONUP:
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and that handler reports the
        // end of the gesture and clears its state. The branches below then find nothing to do, so
        // the parent is told once; they act only if the capture was not held here.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (dragging_) {
            dragging_ = false;
            notify(TB_THUMBPOSITION);
            notify(TB_ENDTRACK);
        } else if (paging_) {
            paging_ = 0;
            KillTimer(hwnd, kPageTimer);
            notify(TB_ENDTRACK);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. This also ends a gesture cut short when
        // another window takes the mouse, so the parent still gets its final position and
        // TB_ENDTRACK.
        if (reinterpret_cast<HWND>(lParam) != hwnd && (dragging_ || paging_)) {
            if (dragging_)
                notify(TB_THUMBPOSITION);
            dragging_ = false;
            paging_ = 0;
            KillTimer(hwnd, kPageTimer);
            notify(TB_ENDTRACK);
        }
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            // Up and left both lower the position, whichever way the bar lies.
            move(TB_LINEUP, pos_ - line_);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            move(TB_LINEDOWN, pos_ + line_);
            return 0;
        case VK_PRIOR:
            move(TB_PAGEUP, pos_ - page_);
            return 0;
        case VK_NEXT:
            move(TB_PAGEDOWN, pos_ + page_);
            return 0;
        case VK_HOME:
            move(TB_TOP, min_);
            return 0;
        case VK_END:
            move(TB_BOTTOM, max_);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    case WM_KEYUP:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            // A held key repeats WM_KEYDOWN and its notifications, but its release closes the
            // sequence with one TB_ENDTRACK.
            notify(TB_ENDTRACK);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }

    case TBM_GETPOS:
        return pos_;
    case TBM_SETPOS:
    case TBM_SETPOSNOTIFY:
        // Out-of-range values are clamped, not refused. Only TBM_SETPOSNOTIFY reports to the
        // parent.
        pos_ = clampPos(int(lParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        if (msg == TBM_SETPOSNOTIFY)
            notify(TB_THUMBPOSITION);
        return 0;
    case TBM_GETRANGEMIN:
        return min_;
    case TBM_GETRANGEMAX:
        return max_;
    case TBM_SETRANGE:
        // Going through short keeps the sign of the packed 16-bit limits: 0xFF9C becomes -100, not
        // 65436. Wider limits need TBM_SETRANGEMIN and TBM_SETRANGEMAX.
        min_ = short(LOWORD(lParam));
        max_ = short(HIWORD(lParam));
        pos_ = clampPos(pos_);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETRANGEMIN:
        min_ = int(lParam);
        pos_ = clampPos(pos_);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETRANGEMAX:
        max_ = int(lParam);
        pos_ = clampPos(pos_);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETTICFREQ:
        // A floor of 1 keeps freq_ usable as a divisor in paint and TBM_GETNUMTICS.
        freq_ = std::max(1, int(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETTIC: {
        int p = int(lParam);
        // The two ends are refused because paint draws them anyway and TBM_GETNUMTICS counts them
        // separately.
        if (p <= min_ || p >= max_)
            return FALSE;
        tics_.insert(std::upper_bound(tics_.begin(), tics_.end(), DWORD(p)), DWORD(p));
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case TBM_GETTIC:
        // The index covers only the ticks added with TBM_SETTIC, not the end ticks or the
        // automatic ones; an index outside them gives -1.
        return int(wParam) >= 0 && int(wParam) < int(tics_.size()) ? LRESULT(tics_[wParam]) : -1;
    case TBM_GETTICPOS:
        return int(wParam) >= 0 && int(wParam) < int(tics_.size()) ? coordOf(int(tics_[wParam])) : -1;
    case TBM_GETNUMTICS: {
        if (Style() & TBS_NOTICKS)
            return 0;
        int n = 2 + int(tics_.size());
        if ((Style() & TBS_AUTOTICKS) && freq_ > 0 && max_ > min_)
            n += (max_ - min_ - 1) / freq_;
        return n;
    }
    case TBM_GETPTICS:
        // The pointer leads straight into tics_, which keeps ownership; adding or clearing ticks
        // can make it invalid.
        return tics_.empty() ? 0 : reinterpret_cast<LRESULT>(tics_.data());
    case TBM_CLEARTICS:
        tics_.clear();
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETSEL:
        selStart_ = short(LOWORD(lParam));
        selEnd_ = short(HIWORD(lParam));
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETSELSTART:
        selStart_ = int(lParam);
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETSELEND:
        selEnd_ = int(lParam);
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_GETSELSTART:
        return selStart_;
    case TBM_GETSELEND:
        return selEnd_;
    case TBM_CLEARSEL:
        selStart_ = selEnd_ = 0;
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETPAGESIZE: {
        int old = page_;
        page_ = int(lParam);
        return old;
    }
    case TBM_GETPAGESIZE:
        return page_;
    case TBM_SETLINESIZE: {
        int old = line_;
        line_ = int(lParam);
        return old;
    }
    case TBM_GETLINESIZE:
        return line_;
    case TBM_GETTHUMBRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = thumb();
        return 0;
    case TBM_GETCHANNELRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            RECT ch = channel();
            // Always reported as for a horizontal bar, as Windows does.
            *r = vert() ? RECT{ch.top, ch.left, ch.bottom, ch.right} : ch;
        }
        return 0;
    case TBM_SETTHUMBLENGTH:
        thumbLength_ = int(wParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_GETTHUMBLENGTH:
        return thumbLen();
    case TBM_SETBUDDY: {
        // A nonzero wParam picks the left or top buddy. The previous handle is returned and that
        // window stays where it is; a null lParam empties the slot, which placeBuddies then skips.
        HWND& slot = wParam ? buddyLeft_ : buddyRight_;
        HWND old = slot;
        slot = reinterpret_cast<HWND>(lParam);
        placeBuddies();
        return reinterpret_cast<LRESULT>(old);
    }
    case TBM_GETBUDDY:
        return reinterpret_cast<LRESULT>(wParam ? buddyLeft_ : buddyRight_);
    case TBM_SETTOOLTIPS:
        tooltips_ = reinterpret_cast<HWND>(wParam);
        return 0;
    case TBM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tooltips_);
    case TBM_SETTIPSIDE:
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<Trackbar>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
