// The news-detail window's tabs on a real display (Xvfb, the tests' local HTTP server):
// each tab's page is a news browser window made on the tab's first selection, which loads
// its address as given although its handler reports to no window, tells its page a new
// skin's style, and deletes itself when the window closes it.
#include "cefclient/ClientHandler.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndJPNews.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/news/DlgJPNews.h"

#include "afx.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using cefdisplay::PumpUntil;
using cefdisplay::U8;

constexpr COLORREF kFirstColour = RGB(0x12, 0x9a, 0x34);
constexpr COLORREF kSecondColour = RGB(0x20, 0x40, 0xc0);
constexpr COLORREF kBlackStyle = RGB(0x10, 0x14, 0x18);
constexpr COLORREF kWhiteStyle = RGB(0xf4, 0xf4, 0xf4);

// A news page of one colour that takes the style the program tells it (updateUserConfig)
// as its background, and reports the address it was opened with in its title.
std::string NewsPage(const char* colour)
{
    return std::string(R"(<!doctype html><html><head><meta charset="utf-8"><title>news</title></head>
<body style="margin:0;background:)") + colour + R"("><p style="margin:8px;font:16px sans-serif;color:#808080">一条新闻的正文</p><script>
  window.executeJS = function (text) {
    var call = JSON.parse(text);
    if (call.payload.name !== "updateUserConfig") return;
    var skin = (call.payload.params || {}).skin;
    document.body.style.background = skin === "black" ? "#101418" : skin === "white" ? "#f4f4f4" : "#ff0000";
  };
</script></body></html>)";
}

struct NewsTabsOnDisplay : ::testing::Test {
    void SetUp() override
    {
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        ASSERT_TRUE(dlg.Create(CDlgJPNews::IDD, nullptr));
        dlg.MoveWindow(0, 0, 700, 420);
    }
    void TearDown() override
    {
        if (::IsWindow(dlg.GetSafeHwnd()))
            dlg.DestroyWindow();
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    // Adds a tab for the address, makes it current and lays the tabs out, as the frame does.
    void OpenTab(const std::string& url)
    {
        CGuiTabWnd& tabs = dlg.GetTabWnd();
        const CString value(url.c_str());
        tabs.Addtab(L"新闻", L"新闻", L"新闻", L"新闻", value);
        tabs.SetCurtab(tabs.GetCount() - 1);
        dlg.LayoutTabs();
        dlg.ShowOrHide(TRUE);
    }
    COLORREF Centre(CWnd* page)
    {
        CRect rc;
        page->GetClientRect(&rc);
        return platform::test::RenderedPixel(page->GetSafeHwnd(), rc.Width() / 2, rc.Height() / 2);
    }

    testhttp::LocalHttpServer server{[](const testhttp::Request& r) {
        testhttp::Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = NewsPage(r.path.rfind("/news/2", 0) == 0 ? "#2040c0" : "#129a34");
        return reply;
    }};
    CDlgJPNews dlg;
};

TEST_F(NewsTabsOnDisplay, EachTabShowsItsOwnPageAndTheSkinReachesIt)
{
    struct Tab {
        std::string url;
        COLORREF colour;
    };
    // The query is the page's own: the address is opened exactly as the tab holds it.
    const Tab tabs[] = {{server.Url("/news/1.html?from=list"), kFirstColour}, {server.Url("/news/2.html"), kSecondColour}};
    const int openBefore = ClientHandler::GetOpenBrowserCount();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(tabs[i].url);
        OpenTab(tabs[i].url);
        CWndJPNews* page = dlg.GetPage(CString(tabs[i].url.c_str()));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetDlgCtrlID(), int(CDlgJPNews::kFirstPageId) + i);
        ASSERT_TRUE(PumpUntil([&] { return page->IsBrowserShown(); }));
        ASSERT_TRUE(PumpUntil([&] { return Centre(page) == tabs[i].colour; })) << std::hex << Centre(page);
        EXPECT_EQ(U8(page->GetPageUrl()), tabs[i].url);
        // Only the current tab's page shows.
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(dlg.GetPage(CString(tabs[j].url.c_str()))->IsWindowVisible() != FALSE, j == i);
    }
    EXPECT_EQ(ClientHandler::GetOpenBrowserCount(), openBefore + 2);

    // Back to the first tab: its page is the one made before.
    CWndJPNews* first = dlg.GetPage(CString(tabs[0].url.c_str()));
    dlg.GetTabWnd().SetCurtab(0);
    dlg.LayoutTabs();
    EXPECT_EQ(dlg.GetPage(CString(tabs[0].url.c_str())), first);
    EXPECT_TRUE(first->IsWindowVisible());

    // A skin change tells every page the new style, the hidden one too.
    struct SkinCase {
        int skin;
        COLORREF style;
        const char* name;
    };
    const SkinCase skins[] = {{1, kWhiteStyle, "white"}, {0, kBlackStyle, "black"}};
    for (const SkinCase& s : skins) {
        SCOPED_TRACE(s.name);
        CSkinManager::Ins()->ChangeSkinType(s.skin, CString(), false);
        dlg.SkinNotifyUpdate(ESFUSkin);
        ASSERT_TRUE(PumpUntil([&] { return Centre(first) == s.style; }, 30)) << std::hex << Centre(first);
        const char* out = std::getenv("VEXA_TEST_OUTPUT");
        platform::test::RenderToPng(dlg.GetSafeHwnd(),
                                    std::string(out ? out : "/tmp") + "/cefclient/news_tab_" + s.name + ".png");
        dlg.GetTabWnd().SetCurtab(1);
        dlg.LayoutTabs();
        CWndJPNews* second = dlg.GetPage(CString(tabs[1].url.c_str()));
        ASSERT_TRUE(PumpUntil([&] { return Centre(second) == s.style; }, 30)) << std::hex << Centre(second);
        dlg.GetTabWnd().SetCurtab(0);
        dlg.LayoutTabs();
    }

    // Closing the window closes its pages: their windows, browsers and bridge entries go.
    const HWND hFirst = first->GetSafeHwnd();
    const int id = first->GetBrowserId();
    ASSERT_GT(id, 0);
    dlg.SendMessage(WM_CLOSE);
    platform::test::Pump();
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(dlg.GetPage(CString(tabs[0].url.c_str())), nullptr);
    EXPECT_EQ(CJsBridgeRegistry::Instance()->FindPage(id), nullptr);
    EXPECT_EQ(ClientHandler::GetOpenBrowserCount(), openBefore);
    EXPECT_FALSE(dlg.IsWindowVisible());
}

} // namespace
