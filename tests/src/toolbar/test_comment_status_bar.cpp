// The scrolling-news bar: its page address, the browser window's place under the strip,
// skin changes and the toast for news items that are gone.
#include "toolbar/FrameBars.h"

#include "afx.h"
#include "platform_test.h"

#include "app/AppServices.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a real status bar inside a bare frame window and checks it from outside. SetUp fills the
// shared configuration with the news address and its trusted host before the bar is created, and
// diverts toasts into a list the tests can read. The configuration and the toast sink are
// process-wide, so TearDown puts the sink back and empties the host list. The bar is a member of
// the fixture, so the object outlives its window, which goes with the frame.
struct NewsBar : ::testing::Test {
    CFrameWnd* frame = nullptr;
    CCommentStatusBar bar;
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldSink;
    void SetUp() override
    {
        CConfigManager::Instance()->SetTrustedPageHosts({L"news.testco.example"});
        CUrlConfig::Instance()->SetUrl(L"webnewsscroll", L"https://news.testco.example/scroll.html");
        oldSink = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.insert(toasts.end(), texts.begin(), texts.end());
        });
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 200)));
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    }
    void TearDown() override
    {
        if (frame)
            frame->DestroyWindow();  // deletes itself
        // The installed sink captures this fixture, so it must be gone before the fixture is
        // destroyed.
        app_services::SetToastSink(oldSink);
        CConfigManager::Instance()->SetTrustedPageHosts({});
    }
    CRect BrowserRectInBar()
    {
        // GetWindowRect answers in screen coordinates; the conversion makes the result independent
        // of where the bar stands, such as the y of 100 used below.
        CRect rc;
        bar.GetBrowser().GetWindowRect(&rc);
        bar.ScreenToClient(&rc);
        return rc;
    }
};

TEST_F(NewsBar, BrowserStartsTwoPixelsBelowTheTopAndReachesTheBottom)
{
    for (CSize size : {CSize(400, 30), CSize(640, 44), CSize(200, 31)}) {
        bar.MoveWindow(0, 100, size.cx, size.cy);
        ASSERT_TRUE(::IsWindow(bar.GetBrowser().GetSafeHwnd()));
        EXPECT_EQ(bar.GetBrowser().GetDlgCtrlID(), 123456);
        // A bar of 400 x 30 gives (0, 2, 400, 30): a browser 28 pixels high.
        EXPECT_EQ(BrowserRectInBar(), CRect(0, 2, size.cx, size.cy));
    }
    // The page it was started with is the bar's start address.
    EXPECT_EQ(bar.GetBrowser().GetUrl(), bar.GetStartUrl());
    // The whole text is compared, so even a trusted host gets no query values here.
    EXPECT_EQ(bar.GetStartUrl(), CString(L"https://news.testco.example/scroll.html"));  // no document, no user
}

TEST_F(NewsBar, StartAddressCarriesTheUserOnlyForTrustedHosts)
{
    UrlParser p(CCommentStatusBar::BuildStartUrl(1024, L"abc").GetString());
    EXPECT_EQ(p.GetHost(), CString(L"news.testco.example"));
    EXPECT_EQ(p.GetQueryValue(L"uid"), CString(L"1024"));
    EXPECT_EQ(p.GetQueryValue(L"access_token"), CString(L"abc"));

    // Only the host differs from the call above; it is not in the trusted list, so the same user
    // and token must be left out.
    CUrlConfig::Instance()->SetUrl(L"webnewsscroll", L"https://elsewhere.example.com/scroll.html");
    UrlParser q(CCommentStatusBar::BuildStartUrl(1024, L"abc").GetString());
    EXPECT_EQ(q.GetHost(), CString(L"elsewhere.example.com"));
    EXPECT_FALSE(q.HasQueryValue(L"uid"));
    EXPECT_FALSE(q.HasQueryValue(L"access_token"));
    // TearDown resets the hosts but not this address.
    CUrlConfig::Instance()->SetUrl(L"webnewsscroll", L"https://news.testco.example/scroll.html");
}

TEST_F(NewsBar, GoneNewsItemIsToldByAToastOthersAreNot)
{
    T_NewsInfo news;
    news.m_StrContent = L"正文";
    bar.OnNewsContent(news);
    EXPECT_TRUE(toasts.empty());
    // Nothing but the content changes, so its emptiness alone must raise the toast.
    news.m_StrContent.Empty();
    bar.OnNewsContent(news);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], std::wstring(L"抱歉，您访问的页面已经失效。"));
    // Both calls count, the one with the empty content too.
    EXPECT_EQ(bar.GetNewsContentCount(), 2);
    // Command 3002 is taken without effect.
    bar.SendMessage(WM_COMMAND, 3002, 0);
}

TEST_F(NewsBar, SkinChangeRepaintsInTheOtherSkin)
{
    const int old = CSkinManager::GetSkinType();
    bar.MoveWindow(0, 0, 480, 30);
    frame->ShowWindow(SW_SHOW);
    EXPECT_TRUE(CUiNotifyCenter::GetInistance()->IsRegistered(&bar));
    // Indexed by skin type, hence the skins 0 and 1.
    COLORREF colours[2] = {};
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        bar.SkinNotifyUpdate(E_SkinFaceUpdate());
        platform::test::Pump();
        colours[skin] = bar.GetBrowser().GetBackColor();
        EXPECT_EQ(colours[skin], CSkinManager::Ins()->GetOneColor(0));
        const std::string path = platform::test::OutputPath(skin == 0 ? "news_bar_black.png" : "news_bar_white.png");
        EXPECT_TRUE(platform::test::RenderToPng(bar.GetSafeHwnd(), path));
    }
    // Without this, a skin change that did nothing would pass the checks in the loop.
    EXPECT_NE(colours[0], colours[1]);
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
    // The object is still alive here, so leaving the notify centre must come from the window's
    // destruction, not from the destructor.
    bar.DestroyWindow();
    EXPECT_FALSE(CUiNotifyCenter::GetInistance()->IsRegistered(&bar));
}

} // namespace
