// Picture runs: the actions read from VEXA_SHOW_ACTIONS (their order and the lines that are
// refused), the picture of the screen (pop-ups, dialogs and topmost windows over the main
// window, hidden windows left out, shaped windows in their place) and the actions the
// program answers (its errors passed on, its click delivered as real input).
#include "afx.h"
#include "platform_test.h"
#include "showactions.h"

#include "core/screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;
using platform::core::ShowAction;

namespace {

struct ParseCase {
    const char* text;
    // Kinds and arguments in order ("K:arg"), or the words the error must hold.
    std::vector<std::string> actions;
    const char* error = nullptr;
};

std::string Describe(const ShowAction& a)
{
    static const char* const kKinds[] = {"keys", "page", "menu", "command", "login"};
    return std::string(kKinds[a.kind]) + ":" + a.arg.toStdString();
}

TEST(ShowActions, ReadInTheOrderGivenAndRefusedWhenTheyCannotBeDone)
{
    const std::string f5 = QString(platform::core::ShowFunctionKey(5)).toStdString();
    const ParseCase cases[] = {
        {"", {}},
        {"keys 60\npage KXianFenXi\nmenu 行情\ncommand 32905\n",
         {"keys:60", "page:KXianFenXi", "menu:行情", "command:32905"}},
        {"menu 设置\nkeys 600000\r<F5><F5>", {"menu:设置", "keys:600000\r" + f5 + f5}},
        {"page  K 线分析 ", {"page:K 线分析"}},  // a display name with a space inside
        {"\nlogin\nkeys guest\n", {"login:", "keys:guest"}},
        {"command 0", {}, "action 1"},
        {"command 70000", {}, "not a command id"},
        {"command 12ab", {}, "not a command id"},
        {"page", {}, "without a name"},
        {"keys 60\nmenu   ", {}, "action 2: menu without a name"},
        {"keys 60\nlogin", {}, "login must come first"},
        {"login\npage KXianFenXi", {}, "only keys can follow login"},
        {"login now", {}, "no argument"},
        {"click 10 10", {}, "unknown action \"click\""},
    };
    for (const ParseCase& c : cases) {
        std::vector<ShowAction> actions;
        QString error;
        const bool ok = platform::core::ParseShowActions(QString::fromUtf8(c.text), &actions, &error);
        if (c.error) {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.text << " -> " << error.toStdString();
            continue;
        }
        ASSERT_TRUE(ok) << c.text << " -> " << error.toStdString();
        std::vector<std::string> got;
        for (const ShowAction& a : actions)
            got.push_back(Describe(a));
        EXPECT_EQ(got, c.actions) << c.text;
    }
}

// Windows that paint themselves in one colour (GWLP_USERDATA), with a white pixel at (1, 1).
std::vector<std::pair<HWND, UINT>> g_mouse;

LRESULT CALLBACK ColourProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        HBRUSH b = CreateSolidBrush(COLORREF(GetWindowLongPtrW(h, GWLP_USERDATA)));
        FillRect(dc, &rc, b);
        DeleteObject(b);
        SetPixel(dc, 1, 1, RGB(255, 255, 255));
        EndPaint(h, &ps);
        return 0;
    }
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP)
        g_mouse.emplace_back(h, m), g_mouse.emplace_back(h, UINT(l));
    return DefWindowProcW(h, m, w, l);
}

const wchar_t* ColourClass()
{
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ColourProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"ScreenPictureWnd";
        EXPECT_NE(RegisterClassW(&wc), 0);
        done = true;
    }
    return L"ScreenPictureWnd";
}

struct ScreenPicture : ::testing::Test {
    std::vector<HWND> windows;

    HWND Make(COLORREF colour, int x, int y, int cx, int cy, HWND owner = nullptr, DWORD exStyle = 0,
              bool visible = true)
    {
        HWND h = CreateWindowExW(exStyle, ColourClass(), L"", WS_POPUP, x, y, cx, cy, owner, nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        SetWindowLongPtrW(h, GWLP_USERDATA, LONG_PTR(colour));
        if (visible)
            ShowWindow(h, SW_SHOWNOACTIVATE);
        windows.push_back(h);
        return h;
    }
    void TearDown() override
    {
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            DestroyWindow(*it);
        pt::Pump();
        platform::show::SetActionHandler(nullptr);
    }
};

constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200), kGreen = RGB(0, 200, 0),
                   kYellow = RGB(200, 200, 0), kBlack = RGB(0, 0, 0);

TEST_F(ScreenPicture, PopUpsDialogsAndTopmostWindowsShowOverTheMainWindow)
{
    // A topmost window made before the main window still stands above it.
    Make(kYellow, 600, 400, 50, 50, nullptr, WS_EX_TOPMOST);
    HWND main = Make(kRed, 300, 200, 400, 300);
    Make(kBlue, 350, 240, 100, 80, main);                         // a dropped menu, owned by the main window
    Make(kGreen, 500, 300, 60, 60, main, 0, /*visible=*/false);  // a closed one
    pt::Pump();

    const pt::Capture screen = pt::CaptureScreen();
    ASSERT_EQ(screen.width, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    ASSERT_EQ(screen.height, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_EQ(screen.at(320, 220), kRed);
    EXPECT_EQ(screen.at(400, 280), kBlue);
    EXPECT_EQ(screen.at(351, 241), RGB(255, 255, 255));  // the pop-up's own pixel, in its place
    EXPECT_EQ(screen.at(520, 320), kRed);                 // nothing of the hidden window
    EXPECT_EQ(screen.at(620, 420), kYellow);
    EXPECT_EQ(screen.at(290, 220), kBlack);                // the screen outside the windows
}

TEST_F(ScreenPicture, AShapedWindowShowsWhereItsShapeIs)
{
    // The main frame's way: a region one pixel inside the window.
    HWND main = Make(kRed, 300, 200, 200, 100);
    SetWindowRgn(main, CreateRectRgn(1, 1, 199, 99), TRUE);
    pt::Pump();

    const pt::Capture screen = pt::CaptureScreen();
    EXPECT_EQ(screen.at(300, 200), kBlack);  // cut off
    EXPECT_EQ(screen.at(301, 201), RGB(255, 255, 255));
    EXPECT_EQ(screen.at(302, 202), kRed);
    EXPECT_EQ(screen.at(498, 298), kRed);
    EXPECT_EQ(screen.at(499, 299), kBlack);
}

TEST_F(ScreenPicture, TheProgramsActionsReportItsErrorsAndClickWhereItSays)
{
    HWND target = Make(kRed, 300, 200, 200, 100);
    pt::Pump();
    std::wstring error;
    EXPECT_FALSE(platform::show::RunAction(L"page", L"X", &error));
    EXPECT_NE(error.find(L"takes no page"), std::wstring::npos);

    std::vector<std::pair<std::wstring, std::wstring>> asked;
    platform::show::SetActionHandler([&asked](const std::wstring& kind, const std::wstring& arg) {
        asked.emplace_back(kind, arg);
        platform::show::ActionResult r;
        if (arg == L"here") {
            r.ok = true;
            r.click = true;
            r.pt = POINT{330, 240};
        } else {
            r.error = L"no tab \"" + arg + L"\"";
        }
        return r;
    });
    EXPECT_FALSE(platform::show::RunAction(L"menu", L"nowhere", &error));
    EXPECT_EQ(error, L"no tab \"nowhere\"");

    g_mouse.clear();
    EXPECT_TRUE(platform::show::RunAction(L"menu", L"here", &error));
    pt::Pump();
    const std::vector<std::pair<HWND, UINT>> clicks = {
        {target, WM_LBUTTONDOWN}, {target, UINT(MAKELPARAM(30, 40))}, {target, WM_LBUTTONUP}, {target, UINT(MAKELPARAM(30, 40))}};
    EXPECT_EQ(g_mouse, clicks);
    EXPECT_EQ(asked.size(), 2u);

    // Without an application there is no main window to take a command.
    EXPECT_FALSE(platform::show::RunAction(L"command", L"32905", &error));
    EXPECT_NE(error.find(L"no main window"), std::wstring::npos);
    EXPECT_FALSE(platform::show::RunAction(L"command", L"x", &error));
}

} // namespace
