// The selected-news window's strip: every tab when they fit; with more tabs than room, one
// less than the room from the current tab (or as late as lets the last ones fill it) with
// the scroll buttons, which step the current tab; a closed tab takes its page with it and
// the last one hides the window; two tabs of one address share a page.
#include "afx.h"
#include "cefclient/WndJPNews.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/news/DlgJPNews.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NewsWindow : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(CDlgJPNews::IDD, nullptr));
        dlg.ShowOrHide(TRUE);
    }
    void TearDown() override
    {
        if (::IsWindow(dlg.GetSafeHwnd()))
            dlg.DestroyWindow();
    }
    // A client width with room for iRoom tabs.
    void SetRoom(int iRoom)
    {
        CRect rcWindow, rcClient;
        dlg.GetWindowRect(&rcWindow);
        dlg.GetClientRect(&rcClient);
        const int cx = dlg.GetLogoWidth() + 154 + iRoom * CDlgJPNews::kTabWidth + 20;
        dlg.MoveWindow(0, 0, cx + rcWindow.Width() - rcClient.Width(), 420);
        ASSERT_EQ(dlg.GetVisibleTabCount(), iRoom);
    }
    void Open(int iTabs, int iCurrent)
    {
        CGuiTabWnd& tabs = dlg.GetTabWnd();
        tabs.DeleteAll();
        for (int i = 0; i < iTabs; ++i) {
            const CString url = CString(L"https://news.example.com/") + CString(std::to_wstring(i).c_str());
            tabs.Addtab(L"新闻", L"新聞", L"新闻", L"新闻", url);
        }
        tabs.SetCurtab(iCurrent);
        dlg.LayoutTabs();
    }
    // The tabs the strip shows, as first and end (excluded).
    std::pair<int, int> Shown()
    {
        CGuiTabWnd& tabs = dlg.GetTabWnd();
        int first = -1, end = -1;
        for (int i = 0; i < tabs.GetCount(); ++i) {
            CRect rc;
            if (!tabs.GetTabRect(i, rc) || rc.IsRectEmpty())
                continue;
            CRect rcStrip;
            tabs.GetClientRect(&rcStrip);
            if (rc.left >= rcStrip.right)
                continue;
            if (first < 0)
                first = i;
            end = i + 1;
        }
        return {first, end};
    }

    CWinApp app{L"vexatest"};
    CDlgJPNews dlg;
};

} // namespace

TEST_F(NewsWindow, StripShowsOneTabLessThanTheRoomWhenTheyDoNotFit)
{
    ASSERT_NO_FATAL_FAILURE(SetRoom(4));
    struct Case {
        int tabs, current;
        bool overflow;
        int first, end;
        bool left, right;
    };
    const Case cases[] = {
        {3, 0, false, 0, 3, false, false},
        {4, 2, false, 0, 4, false, false},  // exactly the room: no scrolling
        {6, 0, true, 0, 3, false, true},
        {6, 2, true, 2, 5, true, true},
        {6, 4, true, 3, 6, true, true},     // as late as lets the last tabs fill it
        {6, 5, true, 3, 6, true, false},
    };
    const int iLogo = dlg.GetLogoWidth();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tabs << " tabs, current " << c.current);
        Open(c.tabs, c.current);
        EXPECT_EQ(dlg.IsOverflow(), c.overflow);
        EXPECT_EQ(Shown(), std::make_pair(c.first, c.end));
        EXPECT_EQ(dlg.IsScrollEnabled(CDlgJPNews::kScrollLeftId), c.left);
        EXPECT_EQ(dlg.IsScrollEnabled(CDlgJPNews::kScrollRightId), c.right);
        // The strip starts after the logo and, with overflow, after the scroll buttons.
        CRect rcStrip;
        dlg.GetTabWnd().GetWindowRect(&rcStrip);
        dlg.ScreenToClient(&rcStrip);
        EXPECT_EQ(rcStrip.left, iLogo + (c.overflow ? 72 : 24));
        EXPECT_EQ(rcStrip.Width(), (c.overflow ? 3 : c.tabs) * int(CDlgJPNews::kTabWidth));
        EXPECT_EQ(rcStrip.top, 0);
        // The current tab's page is made and shown.
        CWndJPNews* page = dlg.GetPage(dlg.GetTabWnd().GetTabsValue(c.current));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsWindowVisible());
    }
}

TEST_F(NewsWindow, ScrollButtonsStepTheCurrentTab)
{
    ASSERT_NO_FATAL_FAILURE(SetRoom(4));
    Open(6, 2);
    struct Step {
        UINT button;
        int current, first, end;
    };
    const Step steps[] = {
        {CDlgJPNews::kScrollRightId, 3, 1, 4},
        {CDlgJPNews::kScrollRightId, 4, 2, 5},
        {CDlgJPNews::kScrollLeftId, 3, 2, 5},  // the last tabs were shown already
        {CDlgJPNews::kScrollLeftId, 2, 2, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.button << " to " << s.current);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(s.button, BN_CLICKED), 0);
        EXPECT_EQ(dlg.GetTabWnd().GetCurtab(), s.current);
        EXPECT_EQ(Shown(), std::make_pair(s.first, s.end));
        CWndJPNews* page = dlg.GetPage(dlg.GetTabWnd().GetTabsValue(s.current));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsWindowVisible());
    }
    // A click on an enabled button does the same as its command; the first tab's left one nothing.
    Open(6, 0);
    const CRect rcRight = dlg.GetScrollRect(CDlgJPNews::kScrollRightId);
    platform::test::Click(dlg.GetSafeHwnd(), rcRight.CenterPoint().x, rcRight.CenterPoint().y);
    platform::test::Pump();
    EXPECT_EQ(dlg.GetTabWnd().GetCurtab(), 1);
    Open(6, 0);
    const CRect rcLeft = dlg.GetScrollRect(CDlgJPNews::kScrollLeftId);
    platform::test::Click(dlg.GetSafeHwnd(), rcLeft.CenterPoint().x, rcLeft.CenterPoint().y);
    platform::test::Pump();
    EXPECT_EQ(dlg.GetTabWnd().GetCurtab(), 0);
}

TEST_F(NewsWindow, ClosingATabTakesItsPageAndTheLastOneHidesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(SetRoom(4));
    Open(2, 1);
    const CString second = dlg.GetTabWnd().GetTabsValue(1);
    CWndJPNews* page = dlg.GetPage(second);
    ASSERT_NE(page, nullptr);
    const HWND hPage = page->GetSafeHwnd();
    NMHDR hdr{dlg.GetTabWnd().GetSafeHwnd(), UINT_PTR(CDlgJPNews::kTabStripId), UINT(CDlgJPNews::kTabCloseCode)};
    EXPECT_EQ(dlg.SendMessage(WM_NOTIFY, CDlgJPNews::kTabStripId, LPARAM(&hdr)), 1);
    EXPECT_FALSE(::IsWindow(hPage));
    EXPECT_EQ(dlg.GetPage(second), nullptr);
    ASSERT_EQ(dlg.GetTabWnd().GetCount(), 1);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_NE(dlg.GetPage(dlg.GetTabWnd().GetTabsValue(0)), nullptr);
    EXPECT_EQ(dlg.SendMessage(WM_NOTIFY, CDlgJPNews::kTabStripId, LPARAM(&hdr)), 1);
    EXPECT_EQ(dlg.GetTabWnd().GetCount(), 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(NewsWindow, TheCrossOnTheCurrentTabClosesItUntilTheWindowHides)
{
    ASSERT_NO_FATAL_FAILURE(SetRoom(4));
    Open(3, 1);
    CGuiTabWnd& tabs = dlg.GetTabWnd();
    // Only the current tab carries the cross.
    CRect rcMark;
    EXPECT_FALSE(tabs.GetCloseMarkRect(0, rcMark));
    ASSERT_TRUE(tabs.GetCloseMarkRect(1, rcMark));
    // A press on the current tab beside its cross only keeps it current.
    CRect rcTab;
    ASSERT_TRUE(tabs.GetTabRect(1, rcTab));
    platform::test::Click(tabs.GetSafeHwnd(), rcTab.left + 12, rcTab.CenterPoint().y);
    platform::test::Pump();
    ASSERT_EQ(tabs.GetCount(), 3);
    const CString url[3] = {tabs.GetTabsValue(0), tabs.GetTabsValue(1), tabs.GetTabsValue(2)};
    const HWND hPage = dlg.GetPage(url[1])->GetSafeHwnd();

    // Each click on the cross closes the current tab with its page; the last one hides.
    const CString remaining[] = {url[0], url[2]};
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        const int cur = tabs.GetCurtab();
        ASSERT_TRUE(tabs.GetCloseMarkRect(cur, rcMark));
        platform::test::Click(tabs.GetSafeHwnd(), rcMark.CenterPoint().x, rcMark.CenterPoint().y);
        platform::test::Pump();
        ASSERT_EQ(tabs.GetCount(), left);
        EXPECT_EQ(dlg.IsWindowVisible() != FALSE, left > 0);
        if (left == 2) {
            EXPECT_FALSE(::IsWindow(hPage));
            EXPECT_EQ(dlg.GetPage(url[1]), nullptr);
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(tabs.GetTabsValue(i), remaining[i]);
        }
        if (left > 0) {
            EXPECT_NE(dlg.GetPage(tabs.GetTabsValue(tabs.GetCurtab())), nullptr);
        }
    }

    // The next page shows the window again with one tab.
    Open(1, 0);
    dlg.ShowOrHide(TRUE);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(tabs.GetCount(), 1);
    EXPECT_TRUE(tabs.GetCloseMarkRect(0, rcMark));
}

TEST_F(NewsWindow, TwoTabsOfOneAddressShareTheirPage)
{
    CGuiTabWnd& tabs = dlg.GetTabWnd();
    tabs.Addtab(L"甲", L"甲", L"甲", L"甲", L"https://news.example.com/same");
    tabs.Addtab(L"乙", L"乙", L"乙", L"乙", L"https://news.example.com/same");
    tabs.SetCurtab(0);
    dlg.LayoutTabs();
    CWndJPNews* page = dlg.GetPage(L"https://news.example.com/same");
    ASSERT_NE(page, nullptr);
    tabs.SetCurtab(1);
    EXPECT_EQ(dlg.GetPage(L"https://news.example.com/same"), page);
    EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(NewsWindow, OverflowPictureInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    ASSERT_NO_FATAL_FAILURE(SetRoom(4));
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        dlg.SkinNotifyUpdate(ESFUSkin);
        Open(6, 2);
        platform::test::Pump();
        ASSERT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), std::string("dialog/news_window_overflow_") +
                                                          (skin ? "white" : "black") + ".png"));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
