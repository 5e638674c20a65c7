// The browser window on a real display (Xvfb): the engine starts only once the window
// is on the screen, the page then shows, and the top-level window it sits in is the same
// native window throughout (Qt does not re-create it for the engine).
#include "cefclient/WndCef.h"

#include "afx.h"
#include "platform_test.h"

#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "toolbar/FrameBars.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using cefdisplay::PumpUntil;
using cefdisplay::U8;

constexpr COLORREF kPageColour = RGB(0x12, 0x9a, 0x34);
constexpr COLORREF kBackColour = RGB(10, 20, 30);

// A page of one colour in the test's temporary folder; its file address.
CString PageUrl()
{
    static const std::string s_path = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("vexa-cef-display-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const auto file = dir / "page.html";
        std::ofstream(file) << "<!doctype html><body style=\"margin:0;background:#129a34\"></body>";
        return file.string();
    }();
    return CString(L"file://") + CString(CA2W(s_path.c_str(), CP_UTF8));
}

struct BrowserOnDisplay : ::testing::Test {
    void SetUp() override
    {
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
    }
};

TEST_F(BrowserOnDisplay, PageShowsAfterTheWindowAndTheTopLevelWindowStays)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 260), nullptr, 0));
    CWndCef wnd;
    wnd.SetBackColor(kBackColour);
    ASSERT_TRUE(wnd.Create(7, &top, CRect(10, 10, 410, 110), PageUrl()));
    // Not before the window has been on the screen.
    EXPECT_FALSE(wnd.IsBrowserShown());
    platform::test::Pump();
    EXPECT_FALSE(wnd.IsBrowserShown());

    top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return platform::test::NativeWindowId(top.GetSafeHwnd()) != 0; }));
    const unsigned long long idBefore = platform::test::NativeWindowId(top.GetSafeHwnd());

    ASSERT_TRUE(PumpUntil([&] { return wnd.IsBrowserShown(); }));
    // The page, not the window's own background, fills the browser window.
    ASSERT_TRUE(PumpUntil([&] { return platform::test::RenderedPixel(wnd.GetSafeHwnd(), 200, 50) == kPageColour; }))
        << std::hex << platform::test::RenderedPixel(wnd.GetSafeHwnd(), 200, 50);
    EXPECT_EQ(platform::test::NativeWindowId(top.GetSafeHwnd()), idBefore);
    platform::test::RenderToPng(top.GetSafeHwnd(), std::string(std::getenv("VEXA_TEST_OUTPUT") ? std::getenv("VEXA_TEST_OUTPUT") : "/tmp") +
                                                      "/cefclient/browser_on_display.png");
    top.DestroyWindow();
}

TEST_F(BrowserOnDisplay, WindowWithoutAnAddressStartsNoEngineView)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CWndCef wnd;
    wnd.SetBackColor(kBackColour);
    ASSERT_TRUE(wnd.Create(8, &top, CRect(0, 0, 300, 100), L""));
    top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return platform::test::RenderedPixel(wnd.GetSafeHwnd(), 150, 50) == kBackColour; }));
    for (int i = 0; i < 20; ++i)
        platform::test::PumpUntil([](void*) { return false; }, nullptr, 5);
    EXPECT_FALSE(wnd.IsBrowserShown());
    // An address given later opens the view at once: the window is on the screen.
    wnd.Navigate(PageUrl());
    EXPECT_TRUE(wnd.IsBrowserShown());
    ASSERT_TRUE(PumpUntil([&] { return platform::test::RenderedPixel(wnd.GetSafeHwnd(), 150, 50) == kPageColour; }));
    top.DestroyWindow();
}

TEST_F(BrowserOnDisplay, NewsStripShowsItsPageInTheSameFrameWindow)
{
    CUrlConfig::Instance()->SetUrl(L"webnewsscroll", PageUrl().GetString());
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 240)));
    CCommentStatusBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    frame->RecalcLayout();
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return platform::test::NativeWindowId(frame->GetSafeHwnd()) != 0; }));
    const unsigned long long idBefore = platform::test::NativeWindowId(frame->GetSafeHwnd());
    CWndCef& browser = bar.GetBrowser();
    ASSERT_TRUE(::IsWindow(browser.GetSafeHwnd()));
    CRect rc;
    browser.GetClientRect(&rc);
    ASSERT_TRUE(PumpUntil([&] {
        return platform::test::RenderedPixel(browser.GetSafeHwnd(), rc.Width() / 2, rc.Height() / 2) == kPageColour;
    }));
    EXPECT_TRUE(browser.IsBrowserShown());
    EXPECT_EQ(platform::test::NativeWindowId(frame->GetSafeHwnd()), idBefore);
    frame->DestroyWindow();
    CUrlConfig::Instance()->SetUrl(L"webnewsscroll", nullptr);
}

} // namespace
