// The up-down control (msctls_updown32): two arrow buttons drawn with GDI that
// step a position, ask the parent first (UDN_DELTAPOS), write it into the buddy
// window (UDS_SETBUDDYINT) and report it as WM_VSCROLL / WM_HSCROLL.
#include "ui/cc/cc_internal.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace platform::ui::cc {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
// Both properties sit on the buddy window, not on the up-down. BuddyProc is a plain window
// procedure and finds its owner and the procedure to chain to through them.
const wchar_t kOwnerProp[] = L"CcUpDownOwner";
const wchar_t kOrigProcProp[] = L"CcUpDownOrigProc";

LRESULT CALLBACK BuddyProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// Proc turns mouse, timer and key messages into step and endScroll calls. With UDS_SETBUDDYINT the
// buddy's text counts as the current number: step and UDM_GETPOS read it back into pos_ first, so
// pos_ can lag behind what the user typed.
class UpDown : public Control {
public:
    UpDown(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // From the buddy's keys (UDS_ARROWKEYS).
    void step(int dir);
    void endScroll();

private:
    int lower_ = 100;  // UD's default range runs from 100 down to 0
    int upper_ = 0;
    int pos_ = 0;
    int base_ = 10;
    // Pairs of seconds held and increment: steps of 1 at first, 5 from two seconds on, 20 from
    // five.
    std::vector<UDACCEL> accel_{{0, 1}, {2, 5}, {5, 20}};
    HWND buddy_ = nullptr;
    int pressed_ = 0;  // 1 up/right, -1 down/left
    DWORD pressTime_ = 0;
    // False until the first timer tick, which swaps the long initial delay for the short repeat
    // period.
    bool repeating_ = false;

    bool horz() const { return Style() & UDS_HORZ; }
    int lo() const { return std::min(lower_, upper_); }
    int hi() const { return std::max(lower_, upper_); }
    // std::clamp needs its low bound first. The range may run downwards, as the default does, so
    // the bounds go through lo() and hi().
    int clamp(int v) const { return std::clamp(v, lo(), hi()); }
    void setBuddy(HWND b);
    void alignToBuddy();
    void writeBuddy();
    bool readBuddy(int* value) const;
    int increment() const;
    int buttonAt(POINT pt) const;
    void paint();
};

// Takes the last entry whose time has been reached, so accel_ must be in ascending order of nSec.
// With the default table, three seconds of holding match the entries for 0 and 2 and give 5. With
// no arrow held, as for key steps, the first entry counts.
int UpDown::increment() const
{
    // Unsigned subtraction stays right when the tick count wraps round to zero. The division drops
    // the rest, so 1999 ms count as one second.
    DWORD elapsed = (GetTickCount() - pressTime_) / 1000;
    int inc = 1;
    for (const UDACCEL& a : accel_)
        if (elapsed >= a.nSec)
            inc = int(a.nInc);
    return pressed_ ? inc : (accel_.empty() ? 1 : int(accel_[0].nInc));
}

// Returns false and leaves *value alone when there is no live buddy, no text, or text that is not
// wholly a number. Commas and white space are dropped first, so "1,234" reads as 1234, the form
// writeBuddy produces.
bool UpDown::readBuddy(int* value) const
{
    if (!buddy_ || !IsWindow(buddy_))
        return false;
    WCHAR buf[64] = {};
    GetWindowTextW(buddy_, buf, 64);
    std::wstring s;
    for (const WCHAR* p = buf; *p; ++p)
        if (*p != L',' && !std::iswspace(wint_t(*p)))
            s += *p;
    if (s.empty())
        return false;
    wchar_t* end = nullptr;
    long v;
    // Base 16 also accepts a leading 0x, which writeBuddy puts there.
    if (base_ == 16)
        v = std::wcstol(s.c_str(), &end, 16);
    else
        v = std::wcstol(s.c_str(), &end, 10);
    // Anything left after the digits rejects the whole text: "12a" fails in base 10 rather than
    // reading as 12.
    if (!end || *end)
        return false;
    *value = int(v);
    return true;
}

void UpDown::writeBuddy()
{
    if (!buddy_ || !IsWindow(buddy_) || !(Style() & UDS_SETBUDDYINT))
        return;
    wchar_t buf[64];
    if (base_ == 16) {
        std::swprintf(buf, 64, L"0x%X", unsigned(pos_));
    } else {
        std::swprintf(buf, 64, L"%d", pos_);
        if (!(Style() & UDS_NOTHOUSANDS)) {
            std::wstring digits = buf, out;
            // The sign is set aside so that only digits are counted; otherwise -123456 would come
            // out as "-,123,456".
            bool neg = !digits.empty() && digits[0] == L'-';
            if (neg)
                digits.erase(0, 1);
            for (size_t i = 0; i < digits.size(); ++i) {
                // A comma goes in wherever a multiple of three digits remains. For 1234567 that is
                // before index 1 and index 4, giving 1,234,567. The test on i prevents a leading
                // comma when the length itself is a multiple of three.
                if (i && (digits.size() - i) % 3 == 0)
                    out += L',';
                out += digits[i];
            }
            std::swprintf(buf, 64, L"%ls%ls", neg ? L"-" : L"", out.c_str());
        }
    }
    SetWindowTextW(buddy_, buf);
}

// Each call takes a further strip off the buddy's current width, so it belongs to attaching a
// buddy and is called from setBuddy alone.
void UpDown::alignToBuddy()
{
    DWORD style = Style();
    if (!buddy_ || !IsWindow(buddy_) || !(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)))
        return;
    HWND parent = GetParent(hwnd);
    RECT b{};
    GetWindowRect(buddy_, &b);
    POINT tl{b.left, b.top}, br{b.right, b.bottom};
    // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's
    // client coordinates.
    ScreenToClient(parent, &tl);
    ScreenToClient(parent, &br);
    RECT me{};
    GetWindowRect(hwnd, &me);
    int w = me.right - me.left;
    if (w <= 0)
        w = GetSystemMetrics(SM_CXVSCROLL);
    int h = br.y - tl.y;
    // The arrows take the buddy's edge: the buddy narrows by our width less its border.
    if (style & UDS_ALIGNRIGHT) {
        // With a buddy from 10 to 110 and w = 17, the buddy now ends at 95 and the arrows run from
        // 93 to 110. The outer edge stays put and the two windows overlap by 2 pixels.
        int newRight = br.x - (w - 2);
        SetWindowPos(buddy_, nullptr, tl.x, tl.y, newRight - tl.x, h, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, newRight - 2, tl.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // The mirror case: the same buddy starts at 25 and the arrows cover 10 to 27.
        int newLeft = tl.x + (w - 2);
        SetWindowPos(buddy_, nullptr, newLeft, tl.y, br.x - newLeft, h, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, tl.x, tl.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Detaches the present buddy before attaching the new one. A null or dead handle only detaches,
// which is how WM_DESTROY uses it.
void UpDown::setBuddy(HWND b)
{
    // The old procedure goes back only while BuddyProc is still the outermost one. If another
    // subclass was put on top, restoring would cut it out of the chain, so the properties stay and
    // BuddyProc keeps forwarding.
    if (buddy_ && IsWindow(buddy_) &&
        GetWindowLongPtrW(buddy_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(BuddyProc)) {
        auto orig = reinterpret_cast<LONG_PTR>(GetPropW(buddy_, kOrigProcProp));
        SetWindowLongPtrW(buddy_, GWLP_WNDPROC, orig);
        RemovePropW(buddy_, kOrigProcProp);
        RemovePropW(buddy_, kOwnerProp);
    }
    buddy_ = b && IsWindow(b) ? b : nullptr;
    if (!buddy_)
        return;
    if (Style() & UDS_ARROWKEYS) {
        LONG_PTR orig = SetWindowLongPtrW(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
        SetPropW(buddy_, kOrigProcProp, reinterpret_cast<HANDLE>(orig));
        SetPropW(buddy_, kOwnerProp, reinterpret_cast<HANDLE>(hwnd));
    }
    alignToBuddy();
    writeBuddy();
}

// One step, with dir 1 for up or right and -1 for down or left. The order matters: take over the
// buddy's number, ask the parent, apply the range, write back, then report.
void UpDown::step(int dir)
{
    // An empty range has nowhere to go, so the parent is not even asked.
    if (lower_ == upper_)
        return;
    if (Style() & UDS_SETBUDDYINT) {
        int v;
        // A number the user typed becomes the starting point; unreadable text leaves pos_ as it
        // was. The typed number may lie outside the range: 500 in a range of 0 to 100 steps to 501
        // and is then clamped to 100.
        if (readBuddy(&v))
            pos_ = v;
    }
    // Up always moves towards upper_. In the default range of 100 down to 0, the up arrow
    // therefore gives a delta of -1.
    int delta = (upper_ >= lower_ ? dir : -dir) * increment();
    NMUPDOWN nm{};
    nm.iPos = pos_;
    nm.iDelta = delta;
    // The parent may destroy this control while handling the notification, so the handle is kept
    // in a local for the test afterwards. A nonzero answer refuses the step.
    HWND self = hwnd;
    if (Notify(UDN_DELTAPOS, &nm.hdr) || !IsWindow(self))
        return;
    // The delta is read back from nm because the parent may have changed it.
    int next = pos_ + nm.iDelta;
    if (next < lo() || next > hi()) {
        // Wrapping lands on the opposite end and drops the overshoot: 98 plus 5 in a range of 0 to
        // 100 gives 0, not 2.
        if (Style() & UDS_WRAP)
            next = next < lo() ? hi() : lo();
        else
            next = clamp(next);
    }
    if (next != pos_) {
        pos_ = next;
        writeBuddy();
    }
    // The report goes out even if the position did not move, for example at the end of the range.
    // Its high word holds only 16 bits of the position; UDM_GETPOS32 returns it whole.
    HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
    if (to)
        SendMessageW(to, horz() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(pos_)),
                     reinterpret_cast<LPARAM>(hwnd));
}

void UpDown::endScroll()
{
    HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
    if (to)
        SendMessageW(to, horz() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, WORD(pos_)),
                     reinterpret_cast<LPARAM>(hwnd));
}

// Splits the client area at the same midpoint as paint. It does not check that the point is
// inside, so the timer handler tests that first.
int UpDown::buttonAt(POINT pt) const
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    if (horz())
        return pt.x < rc.right / 2 ? -1 : 1;
    return pt.y < rc.bottom / 2 ? 1 : -1;
}

void UpDown::paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    UINT inactive = IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE;
    if (horz()) {
        RECT l{rc.left, rc.top, rc.right / 2, rc.bottom}, r{rc.right / 2, rc.top, rc.right, rc.bottom};
        // The pushed look follows pressed_, so an arrow stays drawn down until release even while
        // the pointer is off it and stepping pauses.
        DrawFrameControl(hdc, &l, DFC_SCROLL, DFCS_SCROLLLEFT | inactive | (pressed_ < 0 ? DFCS_PUSHED : 0));
        DrawFrameControl(hdc, &r, DFC_SCROLL, DFCS_SCROLLRIGHT | inactive | (pressed_ > 0 ? DFCS_PUSHED : 0));
    } else {
        RECT u{rc.left, rc.top, rc.right, rc.bottom / 2}, d{rc.left, rc.bottom / 2, rc.right, rc.bottom};
        DrawFrameControl(hdc, &u, DFC_SCROLL, DFCS_SCROLLUP | inactive | (pressed_ > 0 ? DFCS_PUSHED : 0));
        DrawFrameControl(hdc, &d, DFC_SCROLL, DFCS_SCROLLDOWN | inactive | (pressed_ < 0 ? DFCS_PUSHED : 0));
    }
    EndPaint(hwnd, &ps);
}

LRESULT UpDown::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_CREATE:
        if (Style() & UDS_AUTOBUDDY)
            setBuddy(GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case WM_DESTROY:
        setBuddy(nullptr);
        return 0;
    case WM_ERASEBKGND:
        // paint covers the whole client area with the two arrows, so erasing first would only add
        // flicker.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!IsWindowEnabled(hwnd))
            return 0;
        // pressed_ and pressTime_ must be set before step, because increment reads both.
        pressed_ = buttonAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        pressTime_ = GetTickCount();
        repeating_ = false;
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        step(pressed_);
        if (IsWindow(hwnd))
            SetTimer(hwnd, kRepeatTimer, GetDoubleClickTime(), nullptr);
        return 0;
    }
    case WM_TIMER:
        // A tick already queued when the timer was killed can still arrive; pressed_ is 0 by then
        // and it is ignored.
        if (wParam == kRepeatTimer && pressed_) {
            if (!repeating_) {
                repeating_ = true;
                // Reusing the timer's id replaces its period instead of starting a second timer.
                SetTimer(hwnd, kRepeatTimer, 100, nullptr);
            }
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(hwnd, &pt);
            RECT rc{};
            GetClientRect(hwnd, &rc);
            // Leaving the pressed arrow pauses the stepping and coming back resumes it. The hold
            // time keeps running meanwhile, so the acceleration is not lost.
            if (PtInRect(&rc, pt) && buttonAt(pt) == pressed_)
                step(pressed_);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (pressed_) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back here. The
            // nested pass then finds nothing pressed, and endScroll runs once.
            pressed_ = 0;
            KillTimer(hwnd, kRepeatTimer);
            if (msg == WM_LBUTTONUP && GetCapture() == hwnd)
                ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            endScroll();
        }
        return 0;
    case WM_KEYDOWN:
        if ((Style() & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT)) {
            step(wParam == VK_UP || wParam == VK_RIGHT ? 1 : -1);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if ((Style() & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT)) {
            endScroll();
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);

    case UDM_SETRANGE:
        // The words are signed, so 0xFFFF means -1. The upper bound comes first here, while
        // UDM_SETRANGE32 takes the lower one first.
        upper_ = short(LOWORD(lParam));
        lower_ = short(HIWORD(lParam));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(WORD(upper_), WORD(lower_));
    case UDM_SETRANGE32:
        lower_ = int(wParam);
        upper_ = int(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = lower_;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = upper_;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = pos_;
        pos_ = clamp(msg == UDM_SETPOS ? int(short(LOWORD(lParam))) : int(lParam));
        writeBuddy();
        return msg == UDM_SETPOS ? LRESULT(WORD(old)) : LRESULT(old);
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        bool error = false;
        // Asking for the position also takes over the buddy's number if it is in range. Otherwise
        // the last good position is returned with the error mark: "150" in a range of 0 to 100
        // leaves pos_ unchanged.
        if (buddy_ && (Style() & UDS_SETBUDDYINT)) {
            int v;
            if (readBuddy(&v) && v >= lo() && v <= hi())
                pos_ = v;
            else
                error = true;
        }
        if (msg == UDM_GETPOS32) {
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = error;
            return pos_;
        }
        return MAKELONG(WORD(pos_), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
        HWND old = buddy_;
        setBuddy(reinterpret_cast<HWND>(wParam));
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(buddy_);
    case UDM_SETACCEL: {
        auto* a = reinterpret_cast<const UDACCEL*>(lParam);
        if (!a || !wParam)
            return FALSE;
        accel_.assign(a, a + wParam);
        return TRUE;
    }
    case UDM_GETACCEL: {
        auto* a = reinterpret_cast<UDACCEL*>(lParam);
        // Copies no more than the caller has room for but returns the full count, so a call with
        // no buffer tells the size needed.
        size_t n = std::min<size_t>(wParam, accel_.size());
        if (a)
            std::copy(accel_.begin(), accel_.begin() + long(n), a);
        return LRESULT(accel_.size());
    }
    case UDM_SETBASE: {
        if (wParam != 10 && wParam != 16)
            return 0;
        int old = base_;
        base_ = int(wParam);
        writeBuddy();
        return old;
    }
    case UDM_GETBASE:
        return base_;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK BuddyProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto orig = reinterpret_cast<WNDPROC>(GetPropW(h, kOrigProcProp));
    auto owner = reinterpret_cast<HWND>(GetPropW(h, kOwnerProp));
    // Only the vertical arrows are taken; left and right still reach the buddy, where an edit
    // control needs them for its caret.
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && (wParam == VK_UP || wParam == VK_DOWN)) {
        if (auto* ud = ControlOf<UpDown>(owner)) {
            if (msg == WM_KEYDOWN)
                ud->step(wParam == VK_UP ? 1 : -1);
            else
                ud->endScroll();
            return 0;
        }
    }
    // Without this flag the dialog manager would use the arrow keys to move the focus, and their
    // WM_KEYDOWN would not get here.
    if (msg == WM_GETDLGCODE && orig)
        return CallWindowProcW(orig, h, msg, wParam, lParam) | DLGC_WANTARROWS;
    return orig ? CallWindowProcW(orig, h, msg, wParam, lParam) : DefWindowProcW(h, msg, wParam, lParam);
}

} // namespace

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<UpDown>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc

HWND CreateUpDownControl(DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent, int nID, HINSTANCE hInst,
                         HWND hBuddy, int nUpper, int nLower, int nPos)
{
    HWND h = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, dwStyle, x, y, cx, cy, hParent,
                             reinterpret_cast<HMENU>(INT_PTR(nID)), hInst, nullptr);
    if (!h)
        return nullptr;
    // The order counts: UDM_SETPOS clamps to the range, so the range goes first, and the buddy
    // must be attached by then to be given the starting number. All three values travel as signed
    // 16-bit words and must fit in -32768 to 32767.
    SendMessageW(h, UDM_SETRANGE, 0, MAKELONG(WORD(nUpper), WORD(nLower)));
    if (hBuddy)
        SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hBuddy), 0);
    SendMessageW(h, UDM_SETPOS, 0, MAKELONG(WORD(nPos), 0));
    return h;
}
