// Menu bars of top-level windows: the space the default non-client handling
// reserves, the painted bar, pop-ups opened from the bar with the mouse and the
// keyboard, and the commands that come back.
//
// Until the core's DefWindowProc handles windows with a menu itself, FrameProc
// does what it will do (platform::ui::MenuBarHeight / PaintMenuBar /
// MenuBarSysCommand); the last test checks the core's own default handling.
#include "winmenu.h"
#include "winuser.h"
#include "wingdi.h"
#include "platform_test.h"
#include "ui/menu/menu_internal.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

namespace pt = platform::test;

namespace {

// One message as FrameProc received it. Menu handles stay as raw WPARAM values, so the tests cast
// the expected handle before comparing.
struct Logged {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by FrameProc for whichever window uses it. Tests clear it between phases, because
// FindLogged returns the oldest match and would otherwise pick up a message from the phase before.
std::vector<Logged> g_barLog;
// Runs on each WM_ENTERIDLE that reaches FrameProc. The menu loop is modal and does not return to
// the test until the menu closes, so a test acts on an open menu from here. When empty, the
// message is just swallowed.
std::function<void(HWND popup)> g_barIdle;

// Turns the bar's screen rectangle into window coordinates, the origin GetWindowDC draws from. For
// a window at (80, 60), a bar whose top is at screen y 90 gets top 30. Returns false when there is
// no bar rectangle.
bool BarRectInWindow(HWND hwnd, RECT* bar)
{
    RECT wr;
    if (!platform::ui::menu::BarRectOnScreen(hwnd, bar) || !GetWindowRect(hwnd, &wr))
        return false;
    OffsetRect(bar, -wr.left, -wr.top);
    return true;
}

// Declared early because FrameProc needs it, while its definition relies on PlainFrameClass
// further down.
bool CoreShowsMenuBars();

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_MENUSELECT:
        // Logging comes before any handling and does not consume the message. A command that
        // starts a menu loop is therefore logged ahead of everything that loop sends.
        g_barLog.push_back({msg, wParam, lParam});
        break;
    default:
        break;
    }
    // Once the core shows bars itself, this switches on 0, which matches no case, so the messages
    // fall through to DefWindowProcW. Running both would reserve the bar's row twice.
    switch (CoreShowsMenuBars() ? 0 : msg) {
    case WM_NCCALCSIZE: {
        // The default handling first shrinks the rectangle to the client area without a menu. The
        // bar's row is then cut from the top of that result, using its width to work out the
        // height.
        LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
        // With wParam TRUE, lParam points to an NCCALCSIZE_PARAMS whose first rectangle is the one
        // to adjust; with FALSE it points to a single RECT.
        RECT* rc = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        rc->top += platform::ui::MenuBarHeight(hwnd, rc->right - rc->left);
        return r;
    }
    case WM_NCPAINT: {
        // The frame is painted first, so that the bar goes on top of it.
        DefWindowProcW(hwnd, msg, wParam, lParam);
        RECT bar;
        if (BarRectInWindow(hwnd, &bar)) {
            HDC dc = GetWindowDC(hwnd);
            platform::ui::PaintMenuBar(hwnd, dc, bar);
            ReleaseDC(hwnd, dc);
        }
        return 0;
    }
    case WM_NCHITTEST: {
        RECT bar;
        // The signed macros matter: screen coordinates can be negative on a monitor left of or
        // above the primary one.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (platform::ui::menu::BarRectOnScreen(hwnd, &bar) && PtInRect(&bar, p))
            return HTMENU;
        break;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU) {
            // The hit-test code travels in the low four bits of the command, and lParam still
            // carries the screen point of the press.
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // A nonzero result means the command was a menu one and is finished. Others, such as
        // SC_MAXIMIZE, go on to DefWindowProcW.
        if (platform::ui::MenuBarSysCommand(hwnd, wParam, lParam))
            return 0;
        break;
    default:
        break;
    }
    if (msg == WM_ENTERIDLE) {
        if (g_barIdle) {
            // Called through a copy, because callbacks set g_barIdle to nullptr while they run.
            // Without the copy that would destroy the executing lambda along with its captures.
            auto idle = g_barIdle;
            idle(reinterpret_cast<HWND>(lParam));
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Registers the class on the first call only, since registering the same name again would fail.
LPCWSTR FrameClass()
{
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"MenuBarFrame";
        RegisterClassW(&wc);
        done = true;
    }
    return L"MenuBarFrame";
}

// Right and bottom are exclusive and the division truncates, so for a non-empty rectangle at
// positive coordinates the point lies inside: 10 to 21 gives 15.
POINT Center(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Returns the oldest match, or nullptr if there is none. The pointer goes into g_barLog's storage,
// so it must not be used after the log grows or is cleared.
const Logged* FindLogged(UINT msg)
{
    for (const Logged& l : g_barLog)
        if (l.msg == msg)
            return &l;
    return nullptr;
}

// The frame with a pop-up over it, as the screen shows them.
void SaveComposite(HWND frame, HWND popup, const std::string& path)
{
    RECT fr, pr;
    GetWindowRect(frame, &fr);
    GetWindowRect(popup, &pr);
    pt::Capture a = pt::CaptureWindow(frame), b = pt::CaptureWindow(popup);
    // The canvas runs from the frame's top left corner to the farther right and bottom edges. With
    // the frame spanning 80 to 600 and a pop-up ending at 650, the width is 650 - 80 = 570.
    int right = std::max<int>(fr.right, pr.right), bottom = std::max<int>(fr.bottom, pr.bottom);
    QImage img(right - fr.left, bottom - fr.top, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    auto blit = [&](const pt::Capture& c, int ox, int oy) {
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                COLORREF p = c.at(x, y);
                // COLORREF keeps red in the low byte and QRgb keeps blue there, so the channels
                // have to be repacked.
                img.setPixel(ox + x, oy + y, qRgb(GetRValue(p), GetGValue(p), GetBValue(p)));
            }
    };
    blit(a, 0, 0);
    // Drawn second so that the pop-up covers the frame, offset by its position relative to the
    // frame.
    blit(b, pr.left - fr.left, pr.top - fr.top);
    EXPECT_TRUE(img.save(QString::fromStdString(path)));
}

// Gives each test a visible, focused frame with a four-item bar: pop-ups at positions 0, 1 and 3,
// and a plain command at position 2. The tests address items by these positions.
class MenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = CreateWindowExW(0, FrameClass(), L"行情终端", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 520, 360,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        SetActiveWindow(frame);
        SetFocus(frame);
        bar = CreateMenu();
        file = CreatePopupMenu();
        view = CreatePopupMenu();
        HMENU help = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 1001, L"新建(&N)\tCtrl+N");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_STRING, 1002, L"退出(&X)");
        AppendMenuW(view, MF_STRING | MF_CHECKED, 1101, L"工具栏(&T)");
        AppendMenuW(view, MF_STRING, 1102, L"状态栏(&S)");
        AppendMenuW(help, MF_STRING, 1201, L"关于(&A)");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"文件(&F)");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"查看(&V)");
        AppendMenuW(bar, MF_STRING, 1300, L"刷新(&R)");
        AppendMenuW(bar, MF_POPUP | MF_HELP, reinterpret_cast<UINT_PTR>(help), L"帮助(&H)");
        // Measured before SetMenu, as the baseline for the height the bar takes and later gives
        // back.
        GetClientRect(frame, &before);
        ASSERT_TRUE(SetMenu(frame, bar));
        pt::Pump();
        // Drops whatever creating the window and attaching the menu logged, so that tests see only
        // their own messages.
        g_barLog.clear();
    }
    void TearDown() override
    {
        // Callbacks capture the test's locals by reference, and those are gone by now. Both hooks
        // must be empty before DestroyWindow and Pump deliver more messages.
        g_barIdle = nullptr;
        platform::ui::SetMenuPopupHook({});
        // Also destroys the menu still attached to the frame, together with its submenus.
        DestroyWindow(frame);
        pt::Pump();
    }
    // Screen coordinates of a bar item. A failed lookup is recorded but not fatal, and yields an
    // empty rectangle at the origin.
    RECT ItemRect(int pos)
    {
        RECT rc{};
        EXPECT_TRUE(GetMenuItemRect(frame, bar, UINT(pos), &rc));
        return rc;
    }
    HWND frame = nullptr;
    HMENU bar = nullptr, file = nullptr, view = nullptr;
    RECT before{};
};

TEST_F(MenuBar, TheBarTakesItsRowAndIsPainted)
{
    RECT after;
    GetClientRect(frame, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    RECT barRc;
    ASSERT_TRUE(platform::ui::menu::BarRectOnScreen(frame, &barRc));
    POINT client{0, 0};
    ClientToScreen(frame, &client);
    // The bar sits directly on top of the client area, with no gap or overlap.
    EXPECT_EQ(barRc.bottom, client.y);
    EXPECT_EQ(barRc.bottom - barRc.top, GetSystemMetrics(SM_CYMENU));

    // Items left to right; the help item sits at the right end.
    RECT f = ItemRect(0), v = ItemRect(1), h = ItemRect(3);
    EXPECT_EQ(f.left, barRc.left);
    EXPECT_EQ(v.left, f.right);
    EXPECT_EQ(h.right, barRc.right);
    EXPECT_EQ(MenuItemFromPoint(frame, bar, Center(v)), 1);

    EXPECT_TRUE(pt::RenderToPng(frame, pt::OutputPath("menu_bar.png")));
    RECT wr;
    GetWindowRect(frame, &wr);
    pt::Capture cap = pt::CaptureWindow(frame);
    // Samples one pixel below the bar's top edge and just past the second item, where plain
    // background is expected rather than text.
    EXPECT_EQ(cap.at(v.right - wr.left + 4, barRc.top - wr.top + 1), GetSysColor(COLOR_MENUBAR));
    // Text inside the first item.
    int dark = 0;
    for (int y = f.top; y < f.bottom; ++y)
        for (int x = f.left; x < f.right; ++x) {
            COLORREF p = cap.at(x - wr.left, y - wr.top);
            // The comparison binds before the conditional, so this adds 1 for each pixel whose
            // channels sum to less than 240. Black (0) counts; a grey of 80, 80, 80 (240) does
            // not.
            dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 240 ? 1 : 0;
        }
    EXPECT_GT(dark, 20);

    // Removing the menu gives the row back.
    SetMenu(frame, nullptr);
    RECT again;
    GetClientRect(frame, &again);
    EXPECT_EQ(again.bottom, before.bottom);
    EXPECT_TRUE(IsMenu(bar));  // SetMenu does not destroy the old menu
    // Once detached, the menu is no longer destroyed with the window, so the test has to do it.
    // The submenus go with it.
    DestroyMenu(bar);
}

TEST_F(MenuBar, AClickOnTheBarOpensItsPopupAndAnItemCommands)
{
    RECT v = ItemRect(1);
    POINT c = Center(v);
    HWND shown = nullptr;
    int step = 0;
    g_barIdle = [&](HWND popup) {
        // Counts idle calls: the first checks the fresh pop-up and releases the button, the second
        // picks an item, and later ones do nothing.
        int now = step++;
        if (now == 0) {
            shown = popup;
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(SendMessageW(popup, MN_GETHMENU, 0, 0), reinterpret_cast<LRESULT>(view));
            RECT pr;
            GetWindowRect(popup, &pr);
            EXPECT_EQ(pr.left, v.left);  // right below the bar item
            EXPECT_EQ(pr.top, v.bottom);
            EXPECT_TRUE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE);
            // This release must leave the pop-up open, as the next step clicks inside it.
            pt::MouseUpScreen(frame, c.x, c.y);  // the press that opened it ends on the bar
        } else if (now == 1) {
            SaveComposite(frame, popup, pt::OutputPath("menu_bar_open.png"));
            RECT item{};
            ASSERT_TRUE(GetMenuItemRect(nullptr, view, 1, &item));
            POINT ic = Center(item);
            pt::MouseMoveScreen(popup, ic.x, ic.y);
            pt::MouseDownScreen(popup, ic.x, ic.y);
            pt::MouseUpScreen(popup, ic.x, ic.y);
        }
    };
    pt::MouseMoveScreen(frame, c.x, c.y);
    pt::MouseDownScreen(frame, c.x, c.y);
    pt::Pump();
    EXPECT_GE(step, 2);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_FALSE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE);

    const Logged* init = FindLogged(WM_INITMENU);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->wParam, reinterpret_cast<WPARAM>(bar));
    const Logged* popupInit = FindLogged(WM_INITMENUPOPUP);
    ASSERT_NE(popupInit, nullptr);
    EXPECT_EQ(popupInit->wParam, reinterpret_cast<WPARAM>(view));
    // The low word is the item's position in the bar; the high word says that this is not the
    // system menu.
    EXPECT_EQ(popupInit->lParam, MAKELPARAM(1, FALSE));
    // FALSE marks a loop started from a window's menu rather than by TrackPopupMenu.
    EXPECT_EQ(FindLogged(WM_ENTERMENULOOP)->wParam, WPARAM(FALSE));
    const Logged* cmd = FindLogged(WM_COMMAND);
    ASSERT_NE(cmd, nullptr);
    // A high word of 0 marks the command as coming from a menu, not an accelerator or a control.
    EXPECT_EQ(cmd->wParam, MAKEWPARAM(1102, 0));
}

TEST_F(MenuBar, CommandItemsOnTheBarAndClicksElsewhere)
{
    // A plain command item on the bar: pressed and released on it.
    POINT c = Center(ItemRect(2));
    g_barIdle = [&](HWND) {
        // Disarms itself so that the release is sent once, however many idle messages follow.
        g_barIdle = nullptr;
        pt::MouseUpScreen(frame, c.x, c.y);
    };
    pt::MouseMoveScreen(frame, c.x, c.y);
    pt::MouseDownScreen(frame, c.x, c.y);
    pt::Pump();
    ASSERT_NE(FindLogged(WM_COMMAND), nullptr);
    EXPECT_EQ(FindLogged(WM_COMMAND)->wParam, MAKEWPARAM(1300, 0));

    // Open 文件, then click the window's client area: closed, no command.
    g_barLog.clear();
    POINT f = Center(ItemRect(0));
    g_barIdle = [&](HWND) {
        g_barIdle = nullptr;
        pt::MouseUpScreen(frame, f.x, f.y);
        pt::Click(frame, 300, 200);
    };
    pt::MouseMoveScreen(frame, f.x, f.y);
    pt::MouseDownScreen(frame, f.x, f.y);
    pt::Pump();
    // Shows that the loop really ended. Without this, a missing WM_COMMAND could just mean the
    // menu was still open.
    EXPECT_NE(FindLogged(WM_EXITMENULOOP), nullptr);
    EXPECT_EQ(FindLogged(WM_COMMAND), nullptr);
}

TEST_F(MenuBar, TheKeyboardWalksTheBar)
{
    // Alt+V (SC_KEYMENU with the letter) opens 查看 with its first item selected.
    int step = 0;
    g_barIdle = [&](HWND popup) {
        // Idle messages can recur while the menu is open, so the keys are sent on the first one
        // only.
        if (step++ != 0)
            return;
        EXPECT_EQ(SendMessageW(popup, MN_GETHMENU, 0, 0), reinterpret_cast<LRESULT>(view));
        EXPECT_TRUE(GetMenuState(view, 0, MF_BYPOSITION) & MF_HILITE);
        // The first item is already selected, so one Down reaches the second, and Enter sends
        // 1102.
        pt::KeyPress(VK_DOWN);
        pt::KeyPress(VK_RETURN);
    };
    SendMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, L'v');
    pt::Pump();
    ASSERT_NE(FindLogged(WM_COMMAND), nullptr);
    EXPECT_EQ(FindLogged(WM_COMMAND)->wParam, MAKEWPARAM(1102, 0));

    // Alt alone selects the first bar item; Right, Down opens the next one's pop-up.
    g_barLog.clear();
    step = 0;
    g_barIdle = [&](HWND) {
        if (step++ != 0)
            return;
        EXPECT_TRUE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE);
        pt::KeyPress(VK_RIGHT);
        pt::KeyPress(VK_DOWN);    // opens 查看 at 工具栏
        pt::KeyPress(VK_LEFT);    // back to 文件, open, at 新建
        pt::KeyPress(VK_RETURN);
    };
    // A character of 0 stands for Alt pressed without a letter: the bar gets the selection but no
    // pop-up opens.
    SendMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 0);
    pt::Pump();
    ASSERT_NE(FindLogged(WM_COMMAND), nullptr);
    EXPECT_EQ(FindLogged(WM_COMMAND)->wParam, MAKEWPARAM(1001, 0));

    // Escape twice: the pop-up, then the bar.
    g_barLog.clear();
    step = 0;
    g_barIdle = [&](HWND) {
        if (step++ != 0)
            return;
        pt::KeyPress(VK_ESCAPE);
        pt::KeyPress(VK_ESCAPE);
    };
    SendMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, L'f');
    pt::Pump();
    EXPECT_NE(FindLogged(WM_EXITMENULOOP), nullptr);
    EXPECT_EQ(FindLogged(WM_COMMAND), nullptr);
}

TEST_F(MenuBar, TheSystemMenuSendsSysCommands)
{
    g_barIdle = [&](HWND popup) {
        g_barIdle = nullptr;
        HMENU sys = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        // The pop-up must show the window's own system menu, not a separate one.
        EXPECT_EQ(sys, GetSystemMenu(frame, FALSE));
        EXPECT_TRUE(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);  // not maximised
        EXPECT_FALSE(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
        pt::KeyPress('X');  // 最大化(&X)
    };
    SendMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, L' ');
    const Logged* init = FindLogged(WM_INITMENUPOPUP);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(HIWORD(init->lParam), TRUE);  // the system menu flag
    // The log already holds the SC_KEYMENU command sent above, which FindLogged would return
    // first. Clearing it before Pump leaves the command chosen from the menu as the one found.
    g_barLog.clear();
    pt::Pump();
    const Logged* sc = FindLogged(WM_SYSCOMMAND);
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->wParam, WPARAM(SC_MAXIMIZE));
    EXPECT_TRUE(IsZoomed(frame));
}

// The core's own default non-client handling of windows with menus.
LPCWSTR PlainFrameClass()
{
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        // FrameProc cannot serve here. It calls CoreShowsMenuBars, and the probe window's messages
        // would re-enter that function while its static is still being initialised.
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"MenuBarPlainFrame";
        RegisterClassW(&wc);
        done = true;
    }
    return L"MenuBarPlainFrame";
}

bool CoreShowsMenuBars()
{
    // The probe runs once, on first use, and the answer is kept for the process. It gives a hidden
    // window a one-item menu and checks whether the client area gets shorter.
    static const bool shows = [] {
        HWND w = CreateWindowExW(0, PlainFrameClass(), L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        RECT before, after;
        GetClientRect(w, &before);
        HMENU bar = CreateMenu();
        AppendMenuW(bar, MF_STRING, 1, L"x");
        SetMenu(w, bar);
        GetClientRect(w, &after);
        // Takes the attached probe menu with it.
        DestroyWindow(w);
        return after.bottom < before.bottom;
    }();
    return shows;
}

TEST(MenuBarCore, DefWindowProcShowsAndTracksTheBar)
{
    if (!CoreShowsMenuBars())
        GTEST_SKIP() << "the core's default non-client handling does not show menu bars yet";
    // FrameProc leaves everything but logging to DefWindowProc now.
    HWND w = CreateWindowExW(0, FrameClass(), L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
    SetActiveWindow(w);
    SetFocus(w);
    RECT before;
    GetClientRect(w, &before);
    HMENU bar = CreateMenu();
    HMENU pop = CreatePopupMenu();
    AppendMenuW(pop, MF_STRING, 77, L"项目(&I)");
    AppendMenuW(pop, MF_STRING, 78, L"其他(&O)");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(pop), L"菜单(&M)");
    SetMenu(w, bar);
    RECT after;
    GetClientRect(w, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    RECT adjusted{0, 0, 100, 100}, plain{0, 0, 100, 100};
    AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, TRUE);
    AdjustWindowRect(&plain, WS_OVERLAPPEDWINDOW, FALSE);
    // Room for a menu moves the top edge further up, so the adjusted top is the smaller number and
    // the difference is one bar row.
    EXPECT_EQ(plain.top - adjusted.top, GetSystemMetrics(SM_CYMENU));
    RECT item{};
    ASSERT_TRUE(GetMenuItemRect(w, bar, 0, &item));
    POINT c = Center(item);
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), HTMENU);

    // A click on the bar item opens its pop-up; a click on an item commands.
    g_barLog.clear();
    // The hook receives the pop-up window and its menu, and here plays the part g_barIdle has in
    // the fixture tests. Clicking position 1 should produce command 78.
    platform::ui::SetMenuPopupHook([&](HWND popup, HMENU h) {
        EXPECT_EQ(h, pop);
        RECT rc{};
        GetMenuItemRect(nullptr, pop, 1, &rc);
        POINT p = Center(rc);
        pt::MouseDownScreen(popup, p.x, p.y);
        pt::MouseUpScreen(popup, p.x, p.y);
    });
    pt::MouseMoveScreen(w, c.x, c.y);
    pt::MouseDownScreen(w, c.x, c.y);
    pt::MouseUpScreen(w, c.x, c.y);
    pt::Pump();
    ASSERT_NE(FindLogged(WM_COMMAND), nullptr);
    EXPECT_EQ(FindLogged(WM_COMMAND)->wParam, MAKEWPARAM(78, 0));

    // Alt alone takes the keyboard to the bar; Down opens the pop-up, Enter picks.
    g_barLog.clear();
    // Replaces the clicking hook, so this time the pop-up is answered with Enter on its first
    // item, command 77.
    platform::ui::SetMenuPopupHook([&](HWND, HMENU) { pt::KeyPress(VK_RETURN); });
    pt::KeyPress(VK_MENU);
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    ASSERT_NE(FindLogged(WM_COMMAND), nullptr);
    EXPECT_EQ(FindLogged(WM_COMMAND)->wParam, MAKEWPARAM(77, 0));
    // There is no fixture to do this here, so the hook is cleared by hand before the window goes
    // away.
    platform::ui::SetMenuPopupHook({});
    DestroyWindow(w);
    pt::Pump();
    EXPECT_FALSE(IsMenu(bar));  // destroyed with the window
}

} // namespace
