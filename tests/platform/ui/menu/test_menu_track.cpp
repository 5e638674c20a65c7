// TrackPopupMenu: the messages the owner gets, the command returned or posted,
// real pop-up windows driven by simulated input (mouse, keys, mnemonics),
// placement, owner-drawn items in a grid, and timers while a menu is open.
#include "winmenu.h"
#include "winerror.h"
#include "winuser.h"
#include "wingdi.h"
#include "platform_test.h"
#include "ui/menu/menu_internal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

struct Logged {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Holds only the messages that Logs lets through, in order of arrival. Tests that track more than
// once clear it in between.
std::vector<Logged> g_log;
// Called whenever the open menu has run out of input, with the pop-up's window. Tests use it to
// feed in the next step.
std::function<void(HWND popup)> g_onIdle;
// Gives a test first say on a message. Returning true makes the value stored through the last
// argument the result; returning false leaves the message to DefWindowProcW.
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> g_handler;

// WM_LBUTTONDOWN is on the list so that a test can prove that a click which closes a menu does not
// reach the owner.
bool Logs(UINT msg)
{
    switch (msg) {
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_UNINITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_COMMAND:
    case WM_MENUCOMMAND:
    case WM_SYSCOMMAND:
    case WM_MENUCHAR:
    case WM_LBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Logging comes before the two callbacks, so a message is recorded even when a test's handler
    // answers it. For WM_ENTERIDLE, lParam carries the window of the open pop-up.
    if (Logs(msg))
        g_log.push_back({msg, wParam, lParam});
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && g_onIdle) {
        auto idle = g_onIdle;  // the handler may replace itself
        idle(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    LRESULT r = 0;
    if (g_handler && g_handler(hwnd, msg, wParam, lParam, &r))
        return r;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LPCWSTR OwnerClass()
{
    // The class stays registered after the first call, so later tests, and the second window in
    // the stale-owner test, reuse it.
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"MenuTrackOwner";
        RegisterClassW(&wc);
        done = true;
    }
    return L"MenuTrackOwner";
}

// Works only while the menu is showing, since GetMenuItemRect needs a laid-out pop-up. The result
// is in screen coordinates.
POINT ItemCenter(HMENU m, int pos)
{
    RECT rc{};
    EXPECT_TRUE(GetMenuItemRect(nullptr, m, UINT(pos), &rc));
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void ClickItem(HWND popup, HMENU m, int pos)
{
    POINT p = ItemCenter(m, pos);
    // The move comes first so that the item is selected before the button goes down; the click
    // test looks for that WM_MENUSELECT.
    pt::MouseMoveScreen(popup, p.x, p.y);
    pt::MouseDownScreen(popup, p.x, p.y);
    pt::MouseUpScreen(popup, p.x, p.y);
}

void HoverItem(HWND popup, HMENU m, int pos)
{
    POINT p = ItemCenter(m, pos);
    pt::MouseMoveScreen(popup, p.x, p.y);
}

std::vector<UINT> Messages()
{
    std::vector<UINT> out;
    for (const Logged& l : g_log)
        out.push_back(l.msg);
    return out;
}

// nth counts from 0 and goes down only on entries with the right message, because the && stops
// earlier for others. With nth 1 the first match lowers it to 0 and the second is returned; null
// means there were too few.
const Logged* Find(UINT msg, size_t nth = 0)
{
    for (const Logged& l : g_log)
        if (l.msg == msg && nth-- == 0)
            return &l;
    return nullptr;
}

class MenuTrack : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = CreateWindowExW(0, OwnerClass(), L"菜单", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        SetActiveWindow(owner);
        SetFocus(owner);
        pt::Pump();
        // Sample: 新建 (1), separator, 保存 (2), 最近 > (31, 32), 禁用 (4, grayed)
        menu = CreatePopupMenu();
        // The positions used throughout are 0 for command 1, 1 for the separator, 2 for command 2,
        // 3 for this sub-menu and 4 for the grayed command 4.
        sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING, 31, L"文件一");
        AppendMenuW(sub, MF_STRING, 32, L"文件二");
        AppendMenuW(menu, MF_STRING, 1, L"新建(&N)\tCtrl+N");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, 2, L"保存(&S)\tCtrl+S");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"最近(&R)");
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 4, L"禁用");
        // Drops whatever arrived while the window was created and activated, so a test sees only
        // the messages of its own menus.
        g_log.clear();
    }
    void TearDown() override
    {
        // The hooks and callbacks refer to locals of the finished test, so they are cleared before
        // the destroy calls send the owner more messages. DestroyMenu also takes the attached
        // sub-menu with it.
        platform::ui::SetMenuTrackHook({});
        platform::ui::SetMenuPopupHook({});
        g_onIdle = nullptr;
        g_handler = nullptr;
        DestroyMenu(menu);
        DestroyWindow(owner);
        pt::Pump();
    }
    HWND owner = nullptr;
    HMENU menu = nullptr;
    HMENU sub = nullptr;
};

// ---- the test hook ------------------------------------------------------------------------------------
TEST_F(MenuTrack, HookSendsTheMenuMessagesAndReturnsThePick)
{
    platform::ui::SetMenuTrackHook([&](HMENU h, HWND o) {
        EXPECT_EQ(h, menu);
        EXPECT_EQ(o, owner);
        return UINT(32);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 32);
    // Command 32 lies in the sub-menu, so WM_INITMENUPOPUP comes twice, first for the root and
    // then for the sub-menu. WM_MENUSELECT also comes twice: once for the pick and once to say
    // that the menu closed.
    std::vector<UINT> expected = {WM_ENTERMENULOOP, WM_INITMENU,        WM_INITMENUPOPUP, WM_INITMENUPOPUP,
                                  WM_MENUSELECT,    WM_UNINITMENUPOPUP, WM_MENUSELECT,    WM_EXITMENULOOP};
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(g_log[0].wParam, WPARAM(TRUE));
    EXPECT_EQ(g_log[1].wParam, reinterpret_cast<WPARAM>(menu));
    EXPECT_EQ(g_log[2].wParam, reinterpret_cast<WPARAM>(menu));
    EXPECT_EQ(g_log[2].lParam, MAKELPARAM(0, FALSE));
    EXPECT_EQ(g_log[3].wParam, reinterpret_cast<WPARAM>(sub));
    EXPECT_EQ(g_log[3].lParam, MAKELPARAM(3, FALSE));  // the index of the item that opens it
    EXPECT_EQ(LOWORD(g_log[4].wParam), 32);
    EXPECT_TRUE(HIWORD(g_log[4].wParam) & MF_HILITE);
    EXPECT_EQ(g_log[4].lParam, reinterpret_cast<LPARAM>(sub));
    EXPECT_EQ(HIWORD(g_log[6].wParam), 0xFFFF);  // the menu closed
    EXPECT_EQ(g_log[6].lParam, 0);
    // A posted command would only turn up while pumping, so the absence of WM_COMMAND proves
    // something only after this call.
    pt::Pump();
    EXPECT_EQ(Find(WM_COMMAND), nullptr);  // returned, not sent

    // Without TPM_RETURNCMD the command comes as a posted WM_COMMAND.
    g_log.clear();
    // The hook set above is still in place and picks 32 again. The command is missing right after
    // the call and appears once the queue is pumped.
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 10, 10, 0, owner, nullptr));
    EXPECT_EQ(Find(WM_COMMAND), nullptr);
    pt::Pump();
    ASSERT_NE(Find(WM_COMMAND), nullptr);
    EXPECT_EQ(Find(WM_COMMAND)->wParam, MAKEWPARAM(32, 0));
    EXPECT_EQ(Find(WM_COMMAND)->lParam, 0);

    // TPM_NONOTIFY: nothing at all reaches the owner.
    g_log.clear();
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, 0, owner, nullptr), 32);
    pt::Pump();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(MenuTrack, DisabledOrMissingPicksDismissTheMenu)
{
    // The hook captures this by reference, so each assignment below changes the next pick without
    // setting a new hook.
    UINT pick = 4;  // grayed
    platform::ui::SetMenuTrackHook([&](HMENU, HWND) { return pick; });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    pick = 999;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    pick = 0;
    g_log.clear();
    // Without TPM_RETURNCMD the result reports that tracking worked, so it is TRUE even though
    // nothing was picked and no command follows.
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 10, 10, 0, owner, nullptr));
    pt::Pump();
    EXPECT_EQ(Find(WM_COMMAND), nullptr);
    EXPECT_NE(Find(WM_EXITMENULOOP), nullptr);
}

TEST_F(MenuTrack, StaleMenusAndOwnersAreRefused)
{
    HMENU dead = CreatePopupMenu();
    AppendMenuW(dead, MF_STRING, 1, L"x");
    DestroyMenu(dead);
    // Cleared first so that an error left over from an earlier call cannot satisfy the check
    // below.
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(dead, TPM_RETURNCMD, 10, 10, 0, owner, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    HWND gone = CreateWindowExW(0, OwnerClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, gone, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    // Both calls are refused before the menu loop begins: not even WM_ENTERMENULOOP was sent, to
    // the live owner or to the destroyed one.
    EXPECT_TRUE(g_log.empty());
}

// ---- real pop-ups -----------------------------------------------------------------------------------
TEST_F(MenuTrack, AClickOnARealPopupReturnsTheCommand)
{
    HWND seen = nullptr;
    platform::ui::SetMenuPopupHook([&](HWND popup, HMENU h) {
        seen = popup;
        EXPECT_EQ(h, menu);
        wchar_t cls[32] = {};
        GetClassNameW(popup, cls, 32);
        EXPECT_EQ(std::wstring(cls), L"#32768");
        EXPECT_EQ(SendMessageW(popup, MN_GETHMENU, 0, 0), reinterpret_cast<LRESULT>(menu));
        EXPECT_EQ(platform::ui::MenuPopupWindow(menu), popup);
        RECT wr;
        GetWindowRect(popup, &wr);
        EXPECT_EQ(wr.left, 150);
        EXPECT_EQ(wr.top, 160);
        // Goes the other way round from ItemCenter, from a point back to a position. Position 2
        // happens to hold command 2, so both this check and the return value read 2.
        EXPECT_EQ(MenuItemFromPoint(nullptr, menu, ItemCenter(menu, 2)), 2);
        ClickItem(popup, menu, 2);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, 150, 160, 0, owner, nullptr), 2);
    ASSERT_NE(seen, nullptr);
    // The pop-up's window lives only as long as the tracking call, and the lookup from menu to
    // window is emptied with it.
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(platform::ui::MenuPopupWindow(menu), nullptr);
    // The click selected the item first.
    const Logged* select = Find(WM_MENUSELECT);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(LOWORD(select->wParam), 2);
    EXPECT_TRUE(HIWORD(select->wParam) & MF_MOUSESELECT);
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYCOMMAND) & MF_HILITE, 0u);  // no highlight left behind
}

TEST_F(MenuTrack, ClicksOnSeparatorsAndDisabledItemsDoNothing)
{
    int step = 0;
    g_onIdle = [&](HWND popup) {
        // A click that does nothing leaves the menu open, so the owner goes idle again and the
        // next step runs. The final count of 3 shows that the first two clicks did not end the
        // menu.
        switch (step++) {
        case 0: ClickItem(popup, menu, 1); break;  // the separator
        case 1: ClickItem(popup, menu, 4); break;  // grayed
        case 2: ClickItem(popup, menu, 0); break;
        default: break;
        }
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 1);
    EXPECT_EQ(step, 3);
}

TEST_F(MenuTrack, PopupsArePlacedByTheAlignmentFlags)
{
    struct Case {
        UINT flags;
        int x, y;
        // expected window rectangle edges relative to (x, y): which edge meets the point
        int dx, dy;  // 0: left/top at the point, 1: right/bottom, 2: centred
    };
    // The last case asks for a point 4 pixels from the screen's lower right corner. The menu
    // cannot fit there, so it is expected on the other side of the point, as if right and bottom
    // aligned.
    const Case cases[] = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, 300, 300, 0, 0},      {TPM_RIGHTALIGN | TPM_TOPALIGN, 300, 300, 1, 0},
        {TPM_CENTERALIGN | TPM_VCENTERALIGN, 300, 300, 2, 2}, {TPM_LEFTALIGN | TPM_BOTTOMALIGN, 300, 300, 0, 1},
        {TPM_LEFTALIGN | TPM_TOPALIGN, GetSystemMetrics(SM_CXSCREEN) - 4, GetSystemMetrics(SM_CYSCREEN) - 4, 1, 1},
    };
    for (const Case& c : cases) {
        RECT wr{};
        g_onIdle = [&](HWND popup) {
            GetWindowRect(popup, &wr);
            pt::KeyPress(VK_ESCAPE);
        };
        EXPECT_EQ(TrackPopupMenu(menu, c.flags | TPM_RETURNCMD, c.x, c.y, 0, owner, nullptr), 0);
        int w = wr.right - wr.left, h = wr.bottom - wr.top;
        EXPECT_GT(w, 40);
        EXPECT_GT(h, 40);
        // For x 300 and a width of 120, the left edge is expected at 300, 180 or 240 for dx 0, 1
        // and 2. Heights work the same way.
        int ex = c.dx == 0 ? c.x : c.dx == 1 ? c.x - w : c.x - w / 2;
        int ey = c.dy == 0 ? c.y : c.dy == 1 ? c.y - h : c.y - h / 2;
        EXPECT_EQ(wr.left, ex) << "flags " << c.flags;
        EXPECT_EQ(wr.top, ey) << "flags " << c.flags;
    }

    // An exclusion rectangle with TPM_VERTICAL: the menu goes below it.
    TPMPARAMS tpm{sizeof(TPMPARAMS), RECT{250, 290, 600, 330}};
    RECT wr{};
    g_onIdle = [&](HWND popup) {
        GetWindowRect(popup, &wr);
        pt::KeyPress(VK_ESCAPE);
    };
    // The point 300, 300 lies inside the excluded rectangle. TPM_VERTICAL keeps the horizontal
    // position and moves the menu to the rectangle's bottom edge, hence left 300 and top 330.
    TrackPopupMenuEx(menu, TPM_VERTICAL | TPM_RETURNCMD, 300, 300, owner, &tpm);
    EXPECT_EQ(wr.top, 330);
    EXPECT_EQ(wr.left, 300);
}

TEST_F(MenuTrack, KeyboardNavigationSkipsSeparatorsAndOpensSubMenus)
{
    g_onIdle = [&](HWND popup) {
        if (SendMessageW(popup, MN_GETHMENU, 0, 0) != reinterpret_cast<LRESULT>(menu))
            return;
        // Cleared before the keys are sent, so that a later idle does not press them a second
        // time. OwnerProc runs a copy, which makes it possible to replace the callback from
        // inside.
        g_onIdle = nullptr;
        pt::KeyPress(VK_DOWN);   // 新建
        pt::KeyPress(VK_DOWN);   // 保存 (past the separator)
        pt::KeyPress(VK_RETURN);
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 2);
    std::vector<UINT> selected;
    // The closing WM_MENUSELECT has 0xFFFF in its high word and names no item, so it is left out
    // of the list.
    for (const Logged& l : g_log)
        if (l.msg == WM_MENUSELECT && HIWORD(l.wParam) != 0xFFFF) {
            selected.push_back(LOWORD(l.wParam));
            EXPECT_FALSE(HIWORD(l.wParam) & MF_MOUSESELECT);
        }
    EXPECT_EQ(selected, (std::vector<UINT>{1, 2}));

    // Up wraps to the last item; Right opens the sub-menu with its first item selected.
    g_log.clear();
    g_onIdle = [&](HWND popup) {
        if (SendMessageW(popup, MN_GETHMENU, 0, 0) != reinterpret_cast<LRESULT>(menu))
            return;
        g_onIdle = nullptr;
        // The keyboard selects grayed items too, unlike separators, so the first Up stops on
        // command 4 and a second is needed to reach the sub-menu at position 3.
        pt::KeyPress(VK_UP);     // 禁用
        pt::KeyPress(VK_UP);     // 最近
        pt::KeyPress(VK_RIGHT);  // opens it: 文件一
        pt::KeyPress(VK_DOWN);   // 文件二
        pt::KeyPress(VK_RETURN);
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 32);
    const Logged* init = Find(WM_INITMENUPOPUP, 1);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->wParam, reinterpret_cast<WPARAM>(sub));
}

TEST_F(MenuTrack, MnemonicsChooseAndUnknownLettersAskTheOwner)
{
    g_onIdle = [&](HWND) {
        g_onIdle = nullptr;
        // The unknown letter leaves the menu open, so S is still read by the same menu and picks
        // command 2.
        pt::KeyPress('Q');  // no such mnemonic: WM_MENUCHAR
        pt::KeyPress('S');
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 2);
    const Logged* mc = Find(WM_MENUCHAR);
    ASSERT_NE(mc, nullptr);
    // The owner gets the typed character, not the key code, so pressing Q without Shift arrives as
    // a lower-case q.
    EXPECT_EQ(LOWORD(mc->wParam), L'q');
    EXPECT_TRUE(HIWORD(mc->wParam) & MF_POPUP);
    EXPECT_EQ(mc->lParam, reinterpret_cast<LPARAM>(menu));

    // The owner answers WM_MENUCHAR with MNC_EXECUTE for an item.
    g_handler = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_MENUCHAR)
            return false;
        *r = MAKELRESULT(0, MNC_EXECUTE);
        // The low word of the answer is an item position, not a command. Position 0 is the item
        // with command 1, which is the value tracking returns below.
        return true;
    };
    g_onIdle = [&](HWND) {
        g_onIdle = nullptr;
        pt::KeyPress('Z');
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 1);
}

TEST_F(MenuTrack, HoverOpensASubMenuWhoseItemIsClicked)
{
    std::vector<HMENU> shown;
    // Called once for each pop-up as it appears. Hovering over position 3 of the root is enough to
    // open the sub-menu, whose own call then clicks position 1, command 32.
    platform::ui::SetMenuPopupHook([&](HWND popup, HMENU h) {
        shown.push_back(h);
        if (h == menu)
            HoverItem(popup, menu, 3);
        else if (h == sub)
            ClickItem(popup, sub, 1);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 32);
    EXPECT_EQ(shown, (std::vector<HMENU>{menu, sub}));
    const Logged* init = Find(WM_INITMENUPOPUP, 1);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->wParam, reinterpret_cast<WPARAM>(sub));
    EXPECT_EQ(init->lParam, MAKELPARAM(3, FALSE));
    EXPECT_NE(Find(WM_UNINITMENUPOPUP), nullptr);
}

TEST_F(MenuTrack, ClickOutsideAndEscapeDismiss)
{
    g_onIdle = [&](HWND) {
        g_onIdle = nullptr;
        pt::Click(owner, 400, 300);  // the owner's client area, away from the menu
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 0);
    pt::Pump();
    // Checked after pumping, because a click passed on to the owner could still have been waiting
    // in the queue.
    EXPECT_EQ(Find(WM_LBUTTONDOWN), nullptr);  // the click closed the menu and went no further
    EXPECT_NE(Find(WM_EXITMENULOOP), nullptr);

    // Escape in a sub-menu closes only that sub-menu; the second closes the menu.
    g_log.clear();
    int step = 0;
    bool rootStayed = false;
    g_onIdle = [&](HWND) {
        // The first idle opens the sub-menu and closes it again with one Escape. If that Escape
        // had closed the root as well, there would be no second idle and rootStayed would remain
        // false.
        int now = step++;
        if (now == 0) {
            pt::KeyPress(VK_UP);
            pt::KeyPress(VK_UP);
            pt::KeyPress(VK_RIGHT);
            pt::KeyPress(VK_ESCAPE);
        } else if (now == 1) {
            rootStayed = platform::ui::MenuPopupWindow(menu) && !platform::ui::MenuPopupWindow(sub);
            pt::KeyPress(VK_ESCAPE);
        }
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 0);
    EXPECT_TRUE(rootStayed);
    // Proves that the sub-menu really opened. Otherwise the check that the root is open and the
    // sub-menu is not could hold without the sub-menu ever having been shown.
    const Logged* opened = Find(WM_INITMENUPOPUP, 1);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->wParam, reinterpret_cast<WPARAM>(sub));
}

TEST_F(MenuTrack, InitMenuPopupChangesShowBeforeThePopupOpens)
{
    g_handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
        // Limited to the root menu, so opening the sub-menu would not append the item again.
        // Returning false afterwards lets the default handling go on.
        if (msg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == menu) {
            EnableMenuItem(menu, 4, MF_ENABLED);
            AppendMenuW(menu, MF_STRING, 9, L"动态");
        }
        return false;
    };
    int step = 0;
    g_onIdle = [&](HWND popup) {
        if (step++ == 0)
            ClickItem(popup, menu, 5);  // the item added a moment ago
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 9);
    // MF_ENABLED is 0, so comparing the whole state shows that the item is neither grayed nor left
    // highlighted.
    EXPECT_EQ(GetMenuState(menu, 4, MF_BYCOMMAND), UINT(MF_ENABLED));
}

TEST_F(MenuTrack, TimersKeepFiringWhileAMenuIsOpen)
{
    int ticks = 0;
    bool started = false;
    g_handler = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
        if (msg != WM_TIMER || wParam != 7)
            return false;
        // Each of the first two ticks moves the test clock on by 150, past the 100 ms period, so
        // the next tick falls due while the menu is open. The third ends the menu.
        if (++ticks == 3)
            EndMenu();
        else
            pt::AdvanceClock(150);
        return true;
    };
    g_onIdle = [&](HWND) {
        // The owner goes idle again between ticks, and without this guard each idle would restart
        // the timer and advance the clock.
        if (started)
            return;
        started = true;
        SetTimer(owner, 7, 100, nullptr);
        pt::AdvanceClock(150);
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 0);
    KillTimer(owner, 7);
    EXPECT_EQ(ticks, 3);
}

TEST_F(MenuTrack, ASecondMenuNeedsRecurse)
{
    HMENU other = CreatePopupMenu();
    AppendMenuW(other, MF_STRING, 50, L"内层");
    // Starts at a value that is neither TRUE nor FALSE, so a callback that never ran cannot look
    // like a refused menu.
    BOOL nested = -1;
    DWORD error = 0;
    UINT recursed = 0;
    g_onIdle = [&](HWND) {
        g_onIdle = nullptr;
        SetLastError(0);
        nested = TrackPopupMenu(other, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
        error = GetLastError();
        // Set only around the inner call, so that the recursive menu gets its pick at once while
        // the outer menu stays on its real pop-up.
        platform::ui::SetMenuTrackHook([](HMENU, HWND) { return UINT(50); });
        recursed = UINT(TrackPopupMenu(other, TPM_RETURNCMD | TPM_RECURSE, 10, 10, 0, owner, nullptr));
        platform::ui::SetMenuTrackHook({});
        // Ends the outer menu, which is still open after both inner calls; its tracking then
        // returns 0.
        EndMenu();
    };
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 160, 0, owner, nullptr), 0);
    EXPECT_EQ(nested, FALSE);
    EXPECT_EQ(error, DWORD(1446));  // ERROR_POPUP_ALREADY_ACTIVE
    EXPECT_EQ(recursed, 50u);
    DestroyMenu(other);
}

// ---- drawing --------------------------------------------------------------------------------------------
TEST_F(MenuTrack, StandardItemsAreDrawnLikeADesktopMenu)
{
    HMENU m = CreatePopupMenu();
    HMENU more = CreatePopupMenu();
    AppendMenuW(more, MF_STRING, 91, L"分时图");
    AppendMenuW(m, MF_STRING, 81, L"打开(&O)\tCtrl+O");
    AppendMenuW(m, MF_STRING | MF_CHECKED, 82, L"显示网格(&G)");
    AppendMenuW(m, MF_STRING, 83, L"日线");
    // The range from 83 to 83 holds a single item, which is enough to give it the radio bullet
    // instead of a check mark.
    CheckMenuRadioItem(m, 83, 83, 83, MF_BYCOMMAND);
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(more), L"更多图表(&M)");
    AppendMenuW(m, MF_STRING | MF_GRAYED, 84, L"打印(&P)\tCtrl+P");
    AppendMenuW(m, MF_STRING, 85, L"退出(&X)\tAlt+F4");
    SetMenuDefaultItem(m, 81, FALSE);
    int step = 0;
    RECT hot{};
    g_onIdle = [&](HWND popup) {
        if (SendMessageW(popup, MN_GETHMENU, 0, 0) != reinterpret_cast<LRESULT>(m))
            return;
        // The hover and the picture need separate idles, because the highlight is drawn only after
        // the simulated move has been handled. Hence a step count of 2 at the end.
        if (step++ == 0) {
            HoverItem(popup, m, 6);
            return;
        }
        g_onIdle = nullptr;
        GetMenuItemRect(nullptr, m, 6, &hot);
        EXPECT_TRUE(pt::RenderToPng(popup, pt::OutputPath("menu_popup_standard.png")));
        pt::Capture cap = pt::CaptureWindow(popup);
        RECT wr;
        GetWindowRect(popup, &wr);
        int border = platform::ui::menu::PopupBorder();
        // The hovered item is highlighted, the others show the menu colour.
        EXPECT_EQ(cap.at(hot.left - wr.left + 3, hot.top - wr.top + 2), GetSysColor(COLOR_HIGHLIGHT));
        RECT first{};
        GetMenuItemRect(nullptr, m, 0, &first);
        EXPECT_EQ(cap.at(first.right - wr.left - 3, first.top - wr.top + 2), GetSysColor(COLOR_MENU));
        EXPECT_EQ(first.left - wr.left, border);
        pt::KeyPress(VK_ESCAPE);
    };
    TrackPopupMenu(m, TPM_RETURNCMD, 200, 200, 0, owner, nullptr);
    EXPECT_EQ(step, 2);
    DestroyMenu(m);
}

TEST_F(MenuTrack, OwnerDrawnItemsAreMeasuredAndDrawnInAGrid)
{
    HMENU grid = CreatePopupMenu();
    // The break at i == 3 starts a second column, so 700 to 702 form the first and 703 to 705 the
    // second.
    for (int i = 0; i < 6; ++i)
        AppendMenuW(grid, MF_OWNERDRAW | (i == 3 ? MF_MENUBARBREAK : 0), 700 + i,
                    reinterpret_cast<LPCWSTR>(uintptr_t(0x1000 + i)));
    struct Measured {
        UINT type, id;
        ULONG_PTR data;
    };
    struct Drawn {
        UINT id, action, state;
        RECT rc;
        HMENU menu;
    };
    std::vector<Measured> measured;
    std::vector<Drawn> drawn;
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    g_handler = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
        if (msg == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // Recorded so that the idle callback can check that the items were measured in menu
            // order, once each, with their data unchanged.
            measured.push_back({mis->CtlType, mis->itemID, mis->itemData});
            mis->itemWidth = 100;
            mis->itemHeight = 26;
            *r = TRUE;
            return true;
        }
        if (msg == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            drawn.push_back({dis->itemID, dis->itemAction, dis->itemState, dis->rcItem,
                             reinterpret_cast<HMENU>(dis->hwndItem)});
            bool sel = dis->itemState & ODS_SELECTED;
            HBRUSH b = CreateSolidBrush(sel ? RGB(200, 60, 60) : RGB(40, 90, 160));
            FillRect(dis->hDC, &dis->rcItem, b);
            DeleteObject(b);
            // A 16 by 16 square placed 5 pixels down, which centres it in the 26 pixel height with
            // 5 pixels left below.
            RECT icon{dis->rcItem.left + 4, dis->rcItem.top + 5, dis->rcItem.left + 20, dis->rcItem.top + 21};
            HBRUSH ib = CreateSolidBrush(RGB(250, 200, 40));
            FillRect(dis->hDC, &icon, ib);
            DeleteObject(ib);
            HGDIOBJ old = SelectObject(dis->hDC, font);
            SetBkMode(dis->hDC, TRANSPARENT);
            SetTextColor(dis->hDC, RGB(255, 255, 255));
            // Turns the item data back into a number counted from 1: 0x1003 becomes 4.
            std::wstring text = L"指标 " + std::to_wstring(dis->itemData - 0x1000 + 1);
            RECT tr = dis->rcItem;
            tr.left += 26;
            DrawTextW(dis->hDC, text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            // The font has to leave the DC before the message returns, since the DC belongs to the
            // sender and the font is deleted at the end of the test.
            SelectObject(dis->hDC, old);
            *r = TRUE;
            return true;
        }
        return false;
    };
    int step = 0;
    g_onIdle = [&](HWND popup) {
        int now = step++;
        if (now == 0) {
            // Measured once each before showing, then drawn whole.
            ASSERT_EQ(measured.size(), 6u);
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(measured[size_t(i)].type, UINT(ODT_MENU));
                EXPECT_EQ(measured[size_t(i)].id, UINT(700 + i));
                EXPECT_EQ(measured[size_t(i)].data, ULONG_PTR(0x1000 + i));
            }
            ASSERT_GE(drawn.size(), 6u);
            for (const Drawn& d : drawn) {
                EXPECT_EQ(d.action, UINT(ODA_DRAWENTIRE));
                EXPECT_EQ(d.menu, grid);
            }
            // Two columns of three; each item is as wide as measured plus a check mark.
            int itemW = 100 + GetSystemMetrics(SM_CXMENUCHECK) - 1;
            RECT r0{}, r3{}, r5{};
            GetMenuItemRect(nullptr, grid, 0, &r0);
            GetMenuItemRect(nullptr, grid, 3, &r3);
            GetMenuItemRect(nullptr, grid, 5, &r5);
            // If the check mark is 15 wide, an item measured at 100 comes out as 100 + 15 - 1 =
            // 114. The height stays exactly as measured.
            EXPECT_EQ(r0.right - r0.left, itemW);
            EXPECT_EQ(r0.bottom - r0.top, 26);
            EXPECT_EQ(r3.top, r0.top);
            EXPECT_GE(r3.left, r0.right);
            // Item 5 is the third row of the second column, so it starts two rows of 26 below the
            // top.
            EXPECT_EQ(r5.top, r0.top + 52);
            // Emptied before the hover so that the entries seen at the next idle come from the
            // selection alone.
            drawn.clear();
            HoverItem(popup, grid, 4);
            return;
        }
        if (now == 1) {
            // Selection redraws just the item, with ODA_SELECT.
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn.back().id, 704u);
            EXPECT_EQ(drawn.back().action, UINT(ODA_SELECT));
            EXPECT_TRUE(drawn.back().state & ODS_SELECTED);
            EXPECT_TRUE(pt::RenderToPng(popup, pt::OutputPath("menu_popup_ownerdraw.png")));
            pt::Capture cap = pt::CaptureWindow(popup);
            RECT wr, r4{}, r1{};
            GetWindowRect(popup, &wr);
            GetMenuItemRect(nullptr, grid, 4, &r4);
            GetMenuItemRect(nullptr, grid, 1, &r1);
            // Item 4 is hot and item 1 is not, so the two samples show that the selection colour
            // reached the hovered item and left the other one alone.
            EXPECT_EQ(cap.at(r4.right - wr.left - 3, r4.bottom - wr.top - 3), RGB(200, 60, 60));
            EXPECT_EQ(cap.at(r1.right - wr.left - 3, r1.bottom - wr.top - 3), RGB(40, 90, 160));
            ClickItem(popup, grid, 4);
        }
    };
    EXPECT_EQ(TrackPopupMenu(grid, TPM_RETURNCMD, 200, 200, 0, owner, nullptr), 704);
    // At least 2, not exactly 2, because the owner may go idle once more around the final click;
    // such a step does nothing.
    EXPECT_GE(step, 2);

    // A second showing does not measure again.
    measured.clear();
    // Closes the menu at the first idle, by which time the earlier showing was already measured.
    // An empty list therefore means that the sizes were kept with the menu.
    g_onIdle = [&](HWND) { EndMenu(); };
    TrackPopupMenu(grid, TPM_RETURNCMD, 200, 200, 0, owner, nullptr);
    EXPECT_TRUE(measured.empty());
    DestroyMenu(grid);
    // Deleted last, because the handler drew with this font during the second showing as well.
    DeleteObject(font);
}

} // namespace
