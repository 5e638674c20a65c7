// Input as the window system routes it, through the test helpers: the pointer
// leaving a window, clicks at a point going to the window under it, Alt+letter.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

struct Msg {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Msg> g_msgs;

// A key that moves the focus when its window handles it (as a key that opens a search box).
struct FocusOnKey {
    HWND from = nullptr;
    WPARAM vk = 0;
    HWND to = nullptr;
} g_focusOnKey;

// A system key its window takes for itself, going down and up, with its character: no default
// handling sees it (as a view's Alt+Z).
WPARAM g_eatenSysKey = 0;

LRESULT CALLBACK LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_msgs.push_back({h, m, w, l});
    if (g_eatenSysKey && (((m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) && w == g_eatenSysKey) || m == WM_SYSCHAR))
        return 0;
    if (m == WM_KEYDOWN && h == g_focusOnKey.from && w == g_focusOnKey.vk)
        SetFocus(g_focusOnKey.to);
    return DefWindowProcW(h, m, w, l);
}

const wchar_t* InputClass()
{
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"CoreInputTestWnd";
        EXPECT_NE(RegisterClassW(&wc), 0);
        done = true;
    }
    return L"CoreInputTestWnd";
}

int Count(HWND h, UINT msg)
{
    int n = 0;
    for (const Msg& m : g_msgs)
        n += m.hwnd == h && m.msg == msg;
    return n;
}

const Msg* Last(HWND h, UINT msg)
{
    for (auto it = g_msgs.rbegin(); it != g_msgs.rend(); ++it)
        if (it->hwnd == h && it->msg == msg)
            return &*it;
    return nullptr;
}

void TrackLeave(HWND h)
{
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
}

// A top-level window at (100, 100) with two children side by side; the first
// holds a grandchild.
class RoutedInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_msgs.clear();
        top = CreateWindowExW(0, InputClass(), L"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, nullptr,
                              nullptr, nullptr);
        left = Child(top, 1, 10, 10, 180, 150);
        right = Child(top, 2, 210, 10, 180, 150);
        inner = Child(left, 3, 20, 20, 60, 40);
        pt::MoveMouseTo(nullptr, 1500, 900);  // the pointer starts off our windows
        pt::Pump();
        g_msgs.clear();
    }
    void TearDown() override
    {
        if (IsWindow(top))
            DestroyWindow(top);
        pt::MoveMouseTo(nullptr, 1500, 900);
        pt::Pump();
    }
    static HWND Child(HWND parent, int id, int x, int y, int w, int h)
    {
        return CreateWindowExW(0, InputClass(), L"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    HWND top = nullptr, left = nullptr, right = nullptr, inner = nullptr;
};

} // namespace

TEST_F(RoutedInput, PointerLeavingATrackedWindowPostsOneMouseLeave)
{
    struct Case {
        const char* name;
        HWND* tracked;
        POINT over;      // in the top-level's client area
        POINT then;      // where the pointer goes next (screen when offScreen)
        bool offOurWindows;
        bool leaves;
    } cases[] = {
        {"child to its sibling", &left, {100, 100}, {300, 100}, false, true},
        {"child to its parent", &left, {100, 100}, {195, 100}, false, true},
        {"within the child", &left, {100, 100}, {150, 140}, false, false},
        {"grandchild to its parent", &inner, {40, 40}, {150, 140}, false, true},
        {"top-level off every window", &top, {200, 180}, {1500, 900}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pt::MoveMouseTo(top, c.over.x, c.over.y);
        pt::Pump();
        TrackLeave(*c.tracked);
        pt::Pump();
        g_msgs.clear();
        if (c.offOurWindows)
            pt::MoveMouseTo(nullptr, c.then.x, c.then.y);
        else
            pt::MoveMouseTo(top, c.then.x, c.then.y);
        pt::Pump();
        EXPECT_EQ(Count(*c.tracked, WM_MOUSELEAVE), c.leaves ? 1 : 0);
        // Off our windows at the latest the pointer has left, and it is reported once.
        pt::MoveMouseTo(nullptr, 1500, 900);
        pt::Pump();
        EXPECT_EQ(Count(*c.tracked, WM_MOUSELEAVE), 1);
        g_msgs.clear();
    }
}

TEST_F(RoutedInput, ClickAtAPointGoesToTheDeepestEnabledVisibleChild)
{
    struct Case {
        const char* name;
        HWND* hidden;
        HWND* disabled;
        POINT at;        // in the top-level's client area
        HWND* gets;
        POINT local;     // the press in the receiver's client coordinates
    } cases[] = {
        {"grandchild", nullptr, nullptr, {40, 40}, &inner, {10, 10}},
        {"child beside the grandchild", nullptr, nullptr, {150, 140}, &left, {140, 130}},
        {"second child", nullptr, nullptr, {300, 100}, &right, {90, 90}},
        {"between the children", nullptr, nullptr, {200, 100}, &top, {200, 100}},
        {"hidden grandchild", &inner, nullptr, {40, 40}, &left, {30, 30}},
        {"disabled grandchild", nullptr, &inner, {40, 40}, &left, {30, 30}},
        {"disabled child around the grandchild", nullptr, &left, {40, 40}, &top, {40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hidden)
            ShowWindow(*c.hidden, SW_HIDE);
        if (c.disabled)
            EnableWindow(*c.disabled, FALSE);
        pt::Pump();
        g_msgs.clear();
        pt::ClickAt(top, c.at.x, c.at.y);
        pt::Pump();
        const Msg* down = Last(*c.gets, WM_LBUTTONDOWN);
        ASSERT_TRUE(down);
        EXPECT_EQ(GET_X_LPARAM(down->lp), c.local.x);
        EXPECT_EQ(GET_Y_LPARAM(down->lp), c.local.y);
        EXPECT_TRUE(Last(*c.gets, WM_LBUTTONUP));
        for (HWND other : {top, left, right, inner}) {
            if (other != *c.gets) {
                EXPECT_EQ(Count(other, WM_LBUTTONDOWN), 0);
            }
        }
        if (c.hidden)
            ShowWindow(*c.hidden, SW_SHOW);
        if (c.disabled)
            EnableWindow(*c.disabled, TRUE);
    }
    // A screen point works the same.
    g_msgs.clear();
    pt::ClickAt(nullptr, 100 + 300, 100 + 100, 1);
    pt::Pump();
    EXPECT_TRUE(Last(right, WM_RBUTTONDOWN));
}

TEST_F(RoutedInput, PressDeliveredToADisabledChildGoesToItsParent)
{
    // Qt hands the press to the child's own widget; the layer passes it on as Windows does.
    EnableWindow(inner, FALSE);
    pt::Click(inner, 5, 6);
    pt::Pump();
    EXPECT_EQ(Count(inner, WM_LBUTTONDOWN), 0);
    const Msg* down = Last(left, WM_LBUTTONDOWN);
    ASSERT_TRUE(down);
    EXPECT_EQ(GET_X_LPARAM(down->lp), 25);
    EXPECT_EQ(GET_Y_LPARAM(down->lp), 26);
}

TEST_F(RoutedInput, AltWithALetterIsASystemKeyAndASystemChar)
{
    SetActiveWindow(top);
    SetFocus(left);
    pt::Pump();
    struct Case {
        int vk;
        unsigned mods;
        wchar_t ch;
    } cases[] = {
        {'F', pt::kAlt, L'f'},
        {'F', pt::kAlt | MK_SHIFT, L'F'},
        {'7', pt::kAlt, L'7'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.ch)));
        g_msgs.clear();
        pt::KeyPress(c.vk, c.mods);
        pt::Pump();
        const Msg* key = Last(left, WM_SYSKEYDOWN);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->wp, WPARAM(c.vk));
        const Msg* ch = Last(left, WM_SYSCHAR);
        ASSERT_TRUE(ch);
        EXPECT_EQ(ch->wp, WPARAM(c.ch));
        EXPECT_TRUE(ch->lp & (LPARAM(1) << 29));  // the Alt bit
        EXPECT_GT(ch, key);
        EXPECT_EQ(Count(left, WM_CHAR), 0);
        // DefWindowProc makes it the keyboard's menu command for the top-level window.
        const Msg* sys = Last(top, WM_SYSCOMMAND);
        ASSERT_TRUE(sys);
        EXPECT_EQ(sys->wp & 0xFFF0, WPARAM(SC_KEYMENU));
        EXPECT_EQ(sys->lp, LPARAM(c.ch));
    }
}

// Alt with a key that a window takes opens no menu when Alt comes up: only Alt pressed and
// released alone gives the keyboard to the menu bar.
TEST_F(RoutedInput, AltWithAKeyAWindowTakesOpensNoMenu)
{
    SetActiveWindow(top);
    SetFocus(left);
    pt::Pump();
    g_eatenSysKey = 'Z';
    g_msgs.clear();
    pt::KeyPress('Z', pt::kAlt);
    pt::Pump();
    g_eatenSysKey = 0;
    ASSERT_TRUE(Last(left, WM_SYSKEYDOWN));
    ASSERT_TRUE(Last(left, WM_SYSKEYUP));
    EXPECT_EQ(Count(top, WM_SYSCOMMAND), 0) << "the menu bar stays closed";
    // Alt alone still opens it.
    g_msgs.clear();
    pt::KeyPress(VK_MENU);
    pt::Pump();
    const Msg* sys = Last(top, WM_SYSCOMMAND);
    ASSERT_TRUE(sys);
    EXPECT_EQ(sys->wp & 0xFFF0, WPARAM(SC_KEYMENU));
    EXPECT_EQ(sys->lp, 0);
    SendMessageW(top, WM_CANCELMODE, 0, 0);
    pt::Pump();
}

// A key message carries the key's PC scan code and extended-key bit as Windows gives them
// (bits 16-24 of lParam), from an X server's keycode or, where the window system gives none,
// from the key itself: the keypad's Enter is Enter's scan code with the extended bit, the
// navigation keys outside the keypad are extended, the keypad's own are not.
TEST_F(RoutedInput, KeyMessagesCarryTheScanCodeAndExtendedBitOfWindows)
{
    SetActiveWindow(top);
    SetFocus(left);
    pt::Pump();
    struct Case {
        const char* what;
        int vk;
        unsigned mods;
        unsigned xKeycode;  // 0: no native scan code (offscreen)
        UINT scanBits;      // scan code | 0x100 for the extended bit
    } cases[] = {
        {"Enter", VK_RETURN, 0, 36, 0x1C},
        {"Enter, offscreen", VK_RETURN, 0, 0, 0x1C},
        {"keypad Enter", VK_RETURN, pt::kKeypad, 104, 0x11C},
        {"keypad Enter, offscreen", VK_RETURN, pt::kKeypad, 0, 0x11C},
        {"keypad 7", VK_NUMPAD7, pt::kKeypad, 79, 0x47},
        {"keypad 7, offscreen", VK_NUMPAD7, pt::kKeypad, 0, 0x47},
        {"Left", VK_LEFT, 0, 113, 0x14B},
        {"Left, offscreen", VK_LEFT, 0, 0, 0x14B},
        {"Up", VK_UP, 0, 111, 0x148},
        {"Down", VK_DOWN, 0, 116, 0x150},
        {"Right", VK_RIGHT, 0, 114, 0x14D},
        {"Home", VK_HOME, 0, 110, 0x147},
        {"End", VK_END, 0, 115, 0x14F},
        {"Page Up", VK_PRIOR, 0, 112, 0x149},
        {"Page Down", VK_NEXT, 0, 117, 0x151},
        {"Insert", VK_INSERT, 0, 118, 0x152},
        {"Delete", VK_DELETE, 0, 119, 0x153},
        {"right Ctrl", VK_CONTROL, 0, 105, 0x11D},
        {"left Ctrl", VK_CONTROL, 0, 37, 0x1D},
        {"A", 'A', 0, 38, 0x1E},
        {"A, offscreen", 'A', 0, 0, 0x1E},
        {"0, offscreen", '0', 0, 0, 0x0B},
        {"F5", VK_F5, 0, 71, 0x3F},
        {"F12, offscreen", VK_F12, 0, 0, 0x58},
        {"Escape", VK_ESCAPE, 0, 9, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_msgs.clear();
        pt::KeyPressNative(c.vk, c.mods, c.xKeycode);
        pt::Pump();
        const Msg* down = Last(left, WM_KEYDOWN);
        const Msg* up = Last(left, WM_KEYUP);
        ASSERT_TRUE(down && up);
        EXPECT_EQ(down->wp, WPARAM(c.vk));
        EXPECT_EQ(UINT(down->lp >> 16) & 0x1FF, c.scanBits);
        EXPECT_EQ(UINT(up->lp >> 16) & 0x1FF, c.scanBits);
        EXPECT_EQ(down->lp & 0xFFFF, 1);  // the repeat count
    }
}

// Keys typed before the first one is handled go to the window focused when each is taken:
// the first key moves the focus, the next ones (typed ahead) reach the new window.
TEST_F(RoutedInput, KeysTypedAheadGoToTheWindowFocusedWhenTheyAreTaken)
{
    SetActiveWindow(top);
    SetFocus(left);
    pt::Pump();
    g_msgs.clear();
    g_focusOnKey = {left, WPARAM('6'), right};
    pt::KeyPress('6');
    pt::KeyPress('0');
    pt::KeyPress('0');
    pt::Pump();
    g_focusOnKey = {};
    EXPECT_EQ(Count(left, WM_KEYDOWN), 1);
    EXPECT_EQ(Count(left, WM_CHAR), 1);
    EXPECT_EQ(Count(right, WM_KEYDOWN), 2);
    ASSERT_EQ(Count(right, WM_CHAR), 2);
    EXPECT_EQ(Last(right, WM_CHAR)->wp, WPARAM('0'));
    EXPECT_EQ(Count(left, WM_KEYUP), 0) << "the first key's release comes after the focus moved";
}

TEST_F(RoutedInput, TopmostWindowIsUnderThePointerBeforeNewerOnes)
{
    // A pop-up menu or tip (topmost) above the window it belongs to, and a newer plain
    // window over both.
    HWND tip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, InputClass(), L"", WS_POPUP | WS_VISIBLE, 150, 150,
                               100, 60, top, nullptr, nullptr, nullptr);
    HWND later = CreateWindowExW(0, InputClass(), L"", WS_POPUP | WS_VISIBLE, 120, 120, 300, 150, nullptr, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{160, 160}), tip);
    EXPECT_EQ(WindowFromPoint(POINT{400, 250}), later);
    EXPECT_EQ(WindowFromPoint(POINT{105, 105}), top);
    pt::Pump();
    g_msgs.clear();
    pt::ClickAt(nullptr, 160, 160);
    pt::Pump();
    EXPECT_TRUE(Last(tip, WM_LBUTTONDOWN));
    EXPECT_EQ(Count(later, WM_LBUTTONDOWN), 0);
    DestroyWindow(later);
    DestroyWindow(tip);
}
