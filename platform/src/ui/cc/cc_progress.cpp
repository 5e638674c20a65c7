// The progress bar (msctls_progress32), drawn with GDI: classic blocks, or a
// smooth bar (PBS_SMOOTH), horizontal or vertical, and a moving block for PBS_MARQUEE.
#include "ui/cc/cc_internal.h"

namespace platform::ui::cc {

namespace {

// Restarting the marquee with the same id replaces the running timer, so repeated PBM_SETMARQUEE
// messages do not stack timers.
constexpr UINT_PTR kMarqueeTimer = 1;

class Progress : public Control {
public:
    Progress(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int lower_ = 0, upper_ = 100, pos_ = 0, step_ = 10;
    // CLR_DEFAULT is resolved in paint(), so a system colour is read anew for each drawing.
    COLORREF bar_ = CLR_DEFAULT, bk_ = CLR_DEFAULT;
    int state_ = PBST_NORMAL;
    bool marquee_ = false;
    int marqueePos_ = 0;

    // Clamps between the smaller and the larger limit, because PBM_SETRANGE32 can store a lower
    // limit above the upper one and std::clamp needs ordered bounds. Returns the previous
    // position, which is the reply to PBM_SETPOS and PBM_DELTAPOS.
    int setPos(int p)
    {
        int old = pos_;
        pos_ = std::clamp(p, std::min(lower_, upper_), std::max(lower_, upper_));
        if (pos_ != old)
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    void paint();
};

void Progress::paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    HBRUSH bk = CreateSolidBrush(bk_ == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bk_);
    FillRect(hdc, &rc, bk);
    DeleteObject(bk);
    COLORREF barColor = bar_ == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : bar_;
    // An error or paused state overrides a colour set with PBM_SETBARCOLOR.
    if (state_ == PBST_ERROR)
        barColor = RGB(210, 0, 0);
    else if (state_ == PBST_PAUSED)
        barColor = RGB(220, 180, 0);
    HBRUSH bar = CreateSolidBrush(barColor);
    bool vertical = Style() & PBS_VERTICAL;
    RECT in{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    int length = vertical ? in.bottom - in.top : in.right - in.left;
    int thick = vertical ? in.right - in.left : in.bottom - in.top;
    // A bar 18 pixels thick gets blocks of 12 with gaps of 2. The minimum of 2 keeps block + gap
    // above zero for the modulo and the loop step below.
    int block = std::max(2, thick * 2 / 3), gap = 2;
    bool smooth = Style() & PBS_SMOOTH;
    int from = 0, to = 0;
    if (marquee_ && (Style() & PBS_MARQUEE)) {
        // With blocks of 12 the span is 70; on a length of 200 the start runs from -70 to 199, so
        // the group slides in at one end and out at the other.
        int span = 5 * (block + gap);
        from = marqueePos_ % std::max(1, length + span) - span;
        to = from + span;
    } else {
        int range = upper_ - lower_;
        // The product is taken in 64 bits, as it can exceed an int. Length 200 at position 25 of
        // 0..100 gives 50; an empty range draws no bar.
        to = range ? int(static_cast<long long>(length) * (pos_ - lower_) / range) : 0;
    }
    from = std::max(0, from);
    to = std::min(length, to);
    // Takes distances from the start of the bar; a vertical bar starts at the bottom.
    auto fill = [&](int a, int b) {
        RECT r = vertical ? RECT{in.left, in.bottom - b, in.right, in.bottom - a} : RECT{in.left + a, in.top, in.left + b, in.bottom};
        FillRect(hdc, &r, bar);
    };
    if (smooth) {
        if (to > from)
            fill(from, to);
    } else {
        // Whole blocks from the start; the last one shows as soon as it is reached.
        int first = from - from % (block + gap);
        // With to = 50 and blocks of 12, blocks start at 0, 14, 28 and 42, and the last is drawn
        // whole, up to 54. The grid stays put while a marquee passes, so the marquee's first block
        // may be cut.
        for (int a = first; a < to; a += block + gap)
            fill(std::max(a, from), std::min(a + block, length));
    }
    DeleteObject(bar);
    EndPaint(hwnd, &ps);
}

LRESULT Progress::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (msg != PBM_SETBKCOLOR && CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_ERASEBKGND:
        // paint() fills the whole client area, so a separate erase would just flicker.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_TIMER:
        if (wParam == kMarqueeTimer) {
            marqueePos_ += 4;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_GETDLGCODE:
        return 0;
    case PBM_SETRANGE: {
        // The reply has 16 bits per limit; wider limits from PBM_SETRANGE32 are cut.
        LRESULT old = MAKELONG(WORD(lower_), WORD(upper_));
        lower_ = LOWORD(lParam);
        upper_ = HIWORD(lParam);
        // setPos() repaints when the position moves, but the filled share also depends on the
        // limits, hence the extra InvalidateRect.
        setPos(pos_);
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(WORD(lower_), WORD(upper_));
        lower_ = int(wParam);
        upper_ = int(lParam);
        setPos(pos_);
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case PBM_GETRANGE: {
        if (auto* r = reinterpret_cast<PBRANGE*>(lParam)) {
            r->iLow = lower_;
            r->iHigh = upper_;
        }
        return wParam ? lower_ : upper_;
    }
    case PBM_SETPOS:
        return setPos(int(wParam));
    case PBM_GETPOS:
        return pos_;
    case PBM_DELTAPOS:
        // Stops at the limits, whereas PBM_STEPIT wraps around.
        return setPos(pos_ + int(wParam));
    case PBM_SETSTEP: {
        int old = step_;
        step_ = int(wParam);
        return old;
    }
    case PBM_GETSTEP:
        return step_;
    case PBM_STEPIT: {
        // On 0..100 with step 10, 95 gives 105 and wraps to 5, while 90 gives 100 and stays. With
        // step -10, 5 gives -5 and wraps to 95.
        int next = pos_ + step_;
        // Past the end it starts over from the beginning.
        if (next > upper_ && upper_ > lower_)
            next = lower_ + (next - upper_) % (upper_ - lower_);
        else if (next < lower_ && upper_ > lower_)
            next = upper_ - (lower_ - next) % (upper_ - lower_);
        int old = pos_;
        pos_ = next;
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case PBM_SETBARCOLOR: {
        COLORREF old = bar_;
        bar_ = COLORREF(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return LRESULT(old);
    }
    case PBM_GETBARCOLOR:
        return LRESULT(bar_);
    case PBM_SETBKCOLOR: {
        COLORREF old = bk_;
        bk_ = COLORREF(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return LRESULT(old);
    }
    case PBM_GETBKCOLOR:
        return LRESULT(bk_);
    case PBM_SETMARQUEE:
        // paint() also requires the PBS_MARQUEE style. An lParam of 0 means 30 ms between steps of
        // 4 pixels.
        marquee_ = wParam != 0;
        if (marquee_)
            SetTimer(hwnd, kMarqueeTimer, lParam ? UINT(lParam) : 30, nullptr);
        else
            KillTimer(hwnd, kMarqueeTimer);
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case PBM_SETSTATE: {
        int old = state_;
        state_ = int(wParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case PBM_GETSTATE:
        return state_;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<Progress>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
