// Shell_NotifyIcon: adding, changing and removing tray icons, the callback
// messages each kind of click posts in each version, balloons, and a desktop
// without a tray (the offscreen screen has none).
#include "afx.h"
#include "platform_test.h"
#include "core/tray.h"
#include "gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace pt = platform::test;
using platform::core::TrayIconState;

namespace {

// Drives Shell_NotifyIconW with an invisible owner window and simulated clicks, and checks what
// the owner is told. OwnerProc stores the parameters of each callback message in g_posted, and
// Events reduces them to the event codes. Icons are known by owner window and id, so the requests
// that Data builds reach the same icon as long as both match. Callback messages are posted, so a
// test must pump before it looks at g_posted. A tray exists here only after
// SetTrayAvailableForTesting(1).
const UINT kTrayMsg = WM_APP + 7;

struct Posted {
    WPARAM wp;
    LPARAM lp;
};
std::vector<Posted> g_posted;

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == kTrayMsg) {
        g_posted.push_back({w, l});
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

// Fills in every field the tests use, but uFlags decides which of them count: with flags 0 the tip
// and the icon given here are ignored, and the request only names an icon by window and id.
NOTIFYICONDATAW Data(HWND hwnd, UINT id, UINT flags)
{
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof(d);
    d.hWnd = hwnd;
    d.uID = id;
    d.uFlags = flags;
    d.uCallbackMessage = kTrayMsg;
    // Made on the first call and shared by all later requests, so the tests do not create an icon
    // handle per request.
    static HICON icon = [] {
        QImage img(16, 16, QImage::Format_ARGB32);
        img.fill(QColor(200, 30, 30));
        return platform::gdi::IconFromImage(img);
    }();
    d.hIcon = icon;
    wcscpy(d.szTip, L"行情提示");
    return d;
}

class Tray : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = L"TrayOwnerWnd";
            RegisterClassW(&wc);
            registered = true;
        }
        owner = CreateWindowExW(0, L"TrayOwnerWnd", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        g_posted.clear();
    }
    void TearDown() override
    {
        // The window is half of the icon's key, so the icon is deleted while the handle is still
        // valid. The result is not checked, since a test may have removed the icon already or
        // never added it.
        NOTIFYICONDATAW d = Data(owner, 1, 0);
        Shell_NotifyIconW(NIM_DELETE, &d);
        DestroyWindow(owner);
        // The override outlives a test, and the test without a tray relies on none being set.
        platform::core::SetTrayAvailableForTesting(-1);
        pt::Pump();
    }
    HWND owner = nullptr;
};

// Takes the whole lParam as the event, which holds below version 4. There the high word stays 0;
// in version 4 it carries the id, so that check reads g_posted directly.
std::vector<UINT> Events()
{
    std::vector<UINT> e;
    for (const Posted& p : g_posted)
        e.push_back(UINT(p.lp));
    return e;
}

} // namespace

TEST_F(Tray, WithoutATrayEveryCallFailsQuietly)
{
    NOTIFYICONDATAW d = Data(owner, 1, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    // The casts give the braced list one element type, which the range-based for needs.
    for (DWORD message : {DWORD(NIM_ADD), DWORD(NIM_MODIFY), DWORD(NIM_SETVERSION), DWORD(NIM_SETFOCUS),
                          DWORD(NIM_DELETE)})
        EXPECT_FALSE(Shell_NotifyIconW(message, &d)) << message;
    EXPECT_FALSE(platform::core::GetTrayIconState(owner, 1, nullptr));
}

TEST_F(Tray, ClicksBecomeCallbackMessagesByVersion)
{
    platform::core::SetTrayAvailableForTesting(1);
    NOTIFYICONDATAW d = Data(owner, 1, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &d)) << "the same window and id twice";
    TrayIconState st;
    ASSERT_TRUE(platform::core::GetTrayIconState(owner, 1, &st));
    EXPECT_EQ(st.tip, QString::fromWCharArray(L"行情提示"));
    EXPECT_TRUE(st.visible);
    EXPECT_TRUE(st.hasIcon);

    using R = QSystemTrayIcon::ActivationReason;
    // One row per click: the version to set first, the reason Qt would report, and the messages
    // expected in that order.
    struct Case {
        const char* what;
        UINT version;
        R reason;
        std::vector<UINT> events;
    } cases[] = {
        {"click", 0, QSystemTrayIcon::Trigger, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"double click", 0, QSystemTrayIcon::DoubleClick, {WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"right click", 0, QSystemTrayIcon::Context, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
        {"middle click", 0, QSystemTrayIcon::MiddleClick, {WM_MBUTTONDOWN, WM_MBUTTONUP}},
        {"click, version 3", NOTIFYICON_VERSION, QSystemTrayIcon::Trigger, {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}},
        {"right click, version 3", NOTIFYICON_VERSION, QSystemTrayIcon::Context,
         {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}},
    };
    for (const Case& c : cases) {
        // The rows share one icon and the version stays with it, so each row sets its own,
        // including the plain 0.
        d.uVersion = c.version;
        ASSERT_TRUE(Shell_NotifyIconW(NIM_SETVERSION, &d)) << c.what;
        g_posted.clear();
        ASSERT_TRUE(platform::core::ActivateTrayIconForTesting(owner, 1, c.reason)) << c.what;
        EXPECT_TRUE(g_posted.empty()) << c.what << ": posted, not sent";
        pt::Pump();
        EXPECT_EQ(Events(), c.events) << c.what;
        for (const Posted& p : g_posted)
            EXPECT_EQ(p.wp, 1u) << c.what << ": wParam is the icon's id";
    }
    // Version 4: the event and the id share lParam, wParam is the point.
    d.uVersion = NOTIFYICON_VERSION_4;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_SETVERSION, &d));
    g_posted.clear();
    platform::core::ActivateTrayIconForTesting(owner, 1, QSystemTrayIcon::Context);
    pt::Pump();
    // The two button messages come first, so WM_CONTEXTMENU is at index 2.
    ASSERT_EQ(g_posted.size(), 3u);
    EXPECT_EQ(LOWORD(g_posted[2].lp), WM_CONTEXTMENU);
    EXPECT_EQ(HIWORD(g_posted[2].lp), 1);
    POINT cursor;
    GetCursorPos(&cursor);
    // The coordinates are signed 16-bit halves. A cursor at x = -5, on a screen left of the
    // primary one, is stored as 65531, and the cast to short makes it -5 again.
    EXPECT_EQ(short(LOWORD(g_posted[2].wp)), cursor.x);
    EXPECT_EQ(short(HIWORD(g_posted[2].wp)), cursor.y);
    d.uVersion = 5;
    EXPECT_FALSE(Shell_NotifyIconW(NIM_SETVERSION, &d)) << "no such version";
}

TEST_F(Tray, TipsStatesBalloonsAndRemoval)
{
    platform::core::SetTrayAvailableForTesting(1);
    NOTIFYICONDATAW d = Data(owner, 1, NIF_ICON | NIF_TIP);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
    // Without a callback message, clicks reach no one.
    platform::core::ActivateTrayIconForTesting(owner, 1, QSystemTrayIcon::Trigger);
    pt::Pump();
    EXPECT_TRUE(g_posted.empty());

    TrayIconState st;
    // set fills in the request, check looks at the icon's state afterwards, and events lists what
    // the owner is told.
    struct Case {
        const char* what;
        std::function<void(NOTIFYICONDATAW&)> set;
        std::function<void(const TrayIconState&)> check;
        std::vector<UINT> events;
    } cases[] = {
        {"a new tip", [](NOTIFYICONDATAW& x) { x.uFlags = NIF_TIP; wcscpy(x.szTip, L"上证指数 3000"); },
         [](const TrayIconState& s) { EXPECT_EQ(s.tip, QString::fromWCharArray(L"上证指数 3000")); }, {}},
        {"hidden", [](NOTIFYICONDATAW& x) { x.uFlags = NIF_STATE; x.dwState = NIS_HIDDEN; x.dwStateMask = NIS_HIDDEN; },
         [](const TrayIconState& s) { EXPECT_FALSE(s.visible); }, {}},
        {"shown again, the mask says what changes",
         [](NOTIFYICONDATAW& x) { x.uFlags = NIF_STATE; x.dwState = 0; x.dwStateMask = NIS_HIDDEN; },
         [](const TrayIconState& s) { EXPECT_TRUE(s.visible); }, {}},
        {"a state without the hidden bit in the mask changes nothing",
         [](NOTIFYICONDATAW& x) { x.uFlags = NIF_STATE; x.dwState = NIS_HIDDEN; x.dwStateMask = 0; },
         [](const TrayIconState& s) { EXPECT_TRUE(s.visible); }, {}},
        {"a balloon, with the callback now set",
         [](NOTIFYICONDATAW& x) {
             // The icon was added without NIF_MESSAGE, so until this row nothing could be posted.
             // The callback set here stays in force, and the balloon click after the loop depends
             // on it.
             x.uFlags = NIF_INFO | NIF_MESSAGE;
             wcscpy(x.szInfoTitle, L"预警");
             wcscpy(x.szInfo, L"600000 涨停");
             x.dwInfoFlags = NIIF_WARNING;
             x.uTimeout = 5000;
         },
         [](const TrayIconState& s) {
             EXPECT_EQ(s.balloonTitle, QString::fromWCharArray(L"预警"));
             EXPECT_EQ(s.balloonText, QString::fromWCharArray(L"600000 涨停"));
             EXPECT_EQ(s.balloonIcon, int(QSystemTrayIcon::Warning));
             EXPECT_EQ(s.balloonMs, 5000);
         },
         {NIN_BALLOONSHOW}},
        {"an empty text takes the balloon away", [](NOTIFYICONDATAW& x) { x.uFlags = NIF_INFO; x.szInfo[0] = 0; },
         [](const TrayIconState& s) { EXPECT_TRUE(s.balloonText.isEmpty()); }, {}},
    };
    for (const Case& c : cases) {
        // Each request starts with no flags, so a row changes just what its set names. The icon
        // itself carries over from row to row: "shown again" needs the hidden row before it, so
        // the order of the rows matters.
        NOTIFYICONDATAW x = Data(owner, 1, 0);
        c.set(x);
        g_posted.clear();
        ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &x)) << c.what;
        pt::Pump();
        ASSERT_TRUE(platform::core::GetTrayIconState(owner, 1, &st)) << c.what;
        c.check(st);
        EXPECT_EQ(Events(), c.events) << c.what;
    }
    g_posted.clear();
    ASSERT_TRUE(platform::core::ClickTrayBalloonForTesting(owner, 1));
    pt::Pump();
    EXPECT_EQ(Events(), std::vector<UINT>{NIN_BALLOONUSERCLICK});

    // Another id of the same window is another icon.
    NOTIFYICONDATAW other = Data(owner, 2, 0);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &other));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &other));
    // Has to come before the deletion, as the call succeeds only for an icon that exists.
    EXPECT_TRUE(Shell_NotifyIconW(NIM_SETFOCUS, &d));
    EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &d));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &d));
    EXPECT_FALSE(platform::core::GetTrayIconState(owner, 1, nullptr));
}

TEST_F(Tray, AnIconOfADestroyedWindowGoesWhenReached)
{
    platform::core::SetTrayAvailableForTesting(1);
    HWND gone = CreateWindowExW(0, L"TrayOwnerWnd", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    NOTIFYICONDATAW d = Data(gone, 9, NIF_MESSAGE | NIF_ICON);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
    DestroyWindow(gone);
    // Destroying the window does not take its icon along. The simulated click below finds the
    // owner gone, and that is what drops the icon.
    EXPECT_TRUE(platform::core::GetTrayIconState(gone, 9, nullptr));
    platform::core::ActivateTrayIconForTesting(gone, 9, QSystemTrayIcon::Trigger);
    pt::Pump();
    EXPECT_FALSE(platform::core::GetTrayIconState(gone, 9, nullptr));
    EXPECT_TRUE(g_posted.empty());
    // And a destroyed window cannot add one.
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &d));
}
