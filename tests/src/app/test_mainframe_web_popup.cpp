// A page's new window becomes a tab of the news-detail window captioned with the window's
// name (资讯详情 without one), for web addresses only.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "ctrlpack/GuiTabWnd.h"
#include "dialog/news/DlgJPNews.h"
#include "platform_test.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

class PopupFrame : public CMainFrame {
public:
    using CMainFrame::GetNewsDetailDlg;
};

class WebPopupTest : public apptest::FrameSessionTest<PopupFrame> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenFrameSession("webpopup", L"popupuser")); }

    // The tab of an address in the news-detail window: its tip title; empty when none.
    std::string TabOf(const wchar_t* url)
    {
        CDlgJPNews* pDlg = frame->GetNewsDetailDlg();
        if (!pDlg)
            return {};
        CGuiTabWnd& Tabs = pDlg->GetTabWnd();
        for (int i = 0; i < Tabs.GetCount(); ++i)
            if (Tabs.GetTabsValue(i) == url)
                return U8(Tabs.GetTabsDescription(i));
        return {};
    }
};

} // namespace

TEST_F(WebPopupTest, NewWindowOfAPageOpensANewsDetailTab)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* url;
        const char* title;  // null: no tab opens
    } cases[] = {
        {L"要闻", L"https://svc.example.com/news/1.html", "要闻"},
        {L"", L"http://svc.example.com/news/2.html", "资讯详情"},
        {L"x", L"javascript:alert(1)", nullptr},
        {L"x", L"file:///etc/passwd", nullptr},
        {L"x", L"httpx://svc.example.com/3.html", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.url));
        ASSERT_TRUE(::PostMessageW(frame->GetSafeHwnd(), UM_BrowserPopup, WPARAM(new CString(c.name)),
                                   LPARAM(new CString(c.url))));
        platform::test::Pump();
        EXPECT_EQ(TabOf(c.url), c.title ? c.title : "");
    }
}

// A page's title names the news-detail tabs of its address: its first seven characters and
// "...", in both scripts; tabs of other addresses keep theirs.
TEST_F(WebPopupTest, PageTitleNamesTheTabsOfItsAddress)
{
    const wchar_t* kNews = L"https://svc.example.com/news/7.html";
    const wchar_t* kOther = L"https://svc.example.com/news/8.html";
    for (const wchar_t* url : {kNews, kOther}) {
        ASSERT_TRUE(::PostMessageW(frame->GetSafeHwnd(), UM_BrowserPopup, WPARAM(new CString(L"要闻")),
                                   LPARAM(new CString(url))));
        platform::test::Pump();
    }
    CGuiTabWnd& Tabs = frame->GetNewsDetailDlg()->GetTabWnd();
    auto TitlesOf = [&](const wchar_t* url) {
        for (int i = 0; i < Tabs.GetCount(); ++i)
            if (Tabs.GetTabsValue(i) == url)
                return U8(Tabs.GetTabsTitle(i)) + "|" + U8(Tabs.GetTabsTitleTrad(i));
        return std::string("(no tab)");
    };
    struct Case {
        const wchar_t* title;
        const char* shown;
    } cases[] = {
        {L"沪指午后震荡走高收", "沪指午后震荡走..."},  // nine characters
        {L"收盘", "收盘..."},
        {L"", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(CString(c.title)));
        ASSERT_TRUE(::PostMessageW(frame->GetSafeHwnd(), UM_BrowserTitle, WPARAM(new CString(c.title)),
                                   LPARAM(new CString(kNews))));
        platform::test::Pump();
        EXPECT_EQ(TitlesOf(kNews), std::string(c.shown) + "|" + c.shown);
        EXPECT_EQ(TitlesOf(kOther), "要闻|要聞");
    }
    // A title without its address is freed and changes nothing.
    ASSERT_TRUE(::PostMessageW(frame->GetSafeHwnd(), UM_BrowserTitle, WPARAM(new CString(L"孤立")), 0));
    platform::test::Pump();
    EXPECT_EQ(TitlesOf(kNews), "...|...");
}
