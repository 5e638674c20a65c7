// The caption tab bar: one tab per page frame (two pages with one caption keep a tab each),
// control ids that are never reused, the tabs that do not fit behind the More button, the
// close area at a tab's right end, Back and Home, and a bar without its images.
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"
#include "../picture_checks.h"
#include "toolbar/NewCaptionTBWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pt = platform::test;

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Records what the bar asks of the frame.
class CaptionFrame : public CMainFrame {
public:
    std::vector<std::wstring> checked;  // captions handed to the main tool bar
    int unchecked = 0;
    int home = 0;
    void CheckToolBarPageButton(const CString& s) override { checked.emplace_back(s.GetString()); }
    void UncheckToolBarButtons() override { ++unchecked; }

protected:
    void ShowHomePage() override { ++home; }
};

class CaptionTabBarTest : public ::testing::Test {
protected:
    NoRestartApp app;
    CaptionFrame* frame = nullptr;
    CAbsCenterManager* center = nullptr;
    fs::path home;
    CString resources;

    void SetUp() override { Open(CPathFactory::GetResourcePath()); }

    void Open(const CString& StrResources)
    {
        home = apptest::MakeTestHome("captiontabs");
        resources = CPathFactory::GetResourcePath();
        CPathFactory::SetRootsForTest(CString(home.c_str()), StrResources);
        CString error;
        center = apptest::OpenOfflineSession(app, L"tabuser", error);
        ASSERT_NE(center, nullptr);
        frame = new CaptionFrame;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        pt::Pump();
        ASSERT_NE(Bar(), nullptr);
    }

    void TearDown() override
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        CPathFactory::SetRootsForTest(CString(home.c_str()), resources);
        apptest::RemoveTestHome(home);
    }

    CNewCaptionTBWnd* Bar() const { return frame->m_pCaptionTB; }

    // A new page frame announced as the page manager does.
    HWND OpenPage(const CString& StrCaption, const CString& StrName)
    {
        frame->NewBlankChildFrame();
        pt::Pump();
        CMDIChildWnd* pPage = frame->MDIGetActive();
        if (!pPage)
            return nullptr;
        Bar()->OnCfmPageShown(pPage->GetSafeHwnd(), StrCaption, StrName, true);
        return pPage->GetSafeHwnd();
    }

    int TabOf(HWND hFrame) const
    {
        const auto& tabs = Bar()->GetTabs();
        for (size_t i = 0; i < tabs.size(); ++i)
            if (HWND(tabs[i].GetUserData()) == hFrame)
                return int(i);
        return -1;
    }

    void SetBarWidth(int iWidth)
    {
        CRect rc;
        Bar()->GetWindowRect(&rc);
        Bar()->SetWindowPos(nullptr, 0, 0, iWidth, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
        pt::Pump();
    }
};

TEST_F(CaptionTabBarTest, TwoPagesWithOneCaptionKeepATabEachAndCloseTheirOwn)
{
    const HWND h1 = OpenPage(L"自选股", L"ZiXuanGu");
    const HWND h2 = OpenPage(L"自选股", L"ZiXuanGu");
    ASSERT_TRUE(h1 && h2 && h1 != h2);
    ASSERT_EQ(Bar()->GetTabs().size(), 2u);
    EXPECT_GE(TabOf(h1), 0);
    EXPECT_GE(TabOf(h2), 0);
    EXPECT_TRUE(Bar()->HasCallback(long(LONG_PTR(h2))));
    // The second page's tab is the current one.
    EXPECT_TRUE(Bar()->GetTabs()[size_t(TabOf(h2))].GetCheck());
    EXPECT_FALSE(Bar()->GetTabs()[size_t(TabOf(h1))].GetCheck());
    // A traditional caption is the same caption.
    EXPECT_TRUE(Bar()->HasTabCaption(L"自選股"));

    // Opened again, a frame keeps its one tab.
    Bar()->OnCfmPageShown(h1, L"自选股", L"ZiXuanGu", true);
    EXPECT_EQ(Bar()->GetTabs().size(), 2u);
    EXPECT_TRUE(Bar()->GetTabs()[size_t(TabOf(h1))].GetCheck());

    // Closing the second page removes its own tab, not the first one of that caption.
    ::SendMessageW(h2, WM_CLOSE, 0, 0);
    pt::Pump();
    ASSERT_FALSE(::IsWindow(h2));
    ASSERT_EQ(Bar()->GetTabs().size(), 1u);
    EXPECT_EQ(TabOf(h1), 0);
    EXPECT_EQ(frame->unchecked, 0);

    // The last page tab gone, the main tool bar unchecks its buttons.
    ::SendMessageW(h1, WM_CLOSE, 0, 0);
    pt::Pump();
    EXPECT_TRUE(Bar()->GetTabs().empty());
    EXPECT_EQ(Bar()->GetCallbackCount(), 2u);
    EXPECT_EQ(frame->unchecked, 1);
}

TEST_F(CaptionTabBarTest, ControlIdsAreNeverReused)
{
    const int first = CNewCaptionTBWnd::PeekNextTabId();
    EXPECT_GE(first, 5003);
    const HWND h1 = OpenPage(L"页面一", L"P1");
    const HWND h2 = OpenPage(L"页面二", L"P2");
    ASSERT_EQ(Bar()->GetTabs().size(), 2u);
    EXPECT_EQ(int(Bar()->GetTabs()[0].GetControlId()), first);
    EXPECT_EQ(int(Bar()->GetTabs()[1].GetControlId()), first + 1);
    ::SendMessageW(h2, WM_CLOSE, 0, 0);
    pt::Pump();
    const HWND h3 = OpenPage(L"页面三", L"P3");
    ASSERT_EQ(Bar()->GetTabs().size(), 2u);
    EXPECT_EQ(int(Bar()->GetTabs()[size_t(TabOf(h3))].GetControlId()), first + 2);
    (void)h1;
}

TEST_F(CaptionTabBarTest, TabsThatDoNotFitGoBehindMoreAndAPickedOneTradesPlaces)
{
    const int left = Bar()->GetTabsLeft();
    ASSERT_GT(left, 0);
    const int more = Bar()->GetMoreButton().GetImage() ? int(Bar()->GetMoreButton().GetImage()->GetWidth()) : 0;
    ASSERT_GT(more, 0);
    // Room for three tabs besides Back, Home and More.
    SetBarWidth(left + 3 * CNewCaptionTBWnd::kTabWidth + more + 5);
    std::vector<HWND> pages;
    for (int i = 0; i < 5; ++i)
        pages.push_back(OpenPage(CString(L"页") + CString(wchar_t(L'A' + i)), L"P"));
    ASSERT_EQ(Bar()->GetTabs().size(), 5u);
    Bar()->UpdateWindow();
    pt::Pump();
    // The current (last opened) page traded places with the third tab.
    EXPECT_EQ(Bar()->GetOverflowIndex(), 3);
    EXPECT_EQ(TabOf(pages[4]), 2);
    EXPECT_TRUE(Bar()->GetTabs()[2].GetCheck());
    EXPECT_TRUE(Bar()->GetMoreButton().IsVisiable());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Bar()->GetTabs()[i].GetRect().left, left + CNewCaptionTBWnd::kTabWidth * int(i));
    EXPECT_TRUE(pt::RenderToPng(Bar()->GetSafeHwnd(), pt::OutputPath("caption_tabs_overflow.png")));
    {
        // Each shown tab's name drawn in its place.
        const pt::Capture cap = pt::CaptureWindow(Bar()->GetSafeHwnd());
        int iShown = 0;
        for (size_t i = 0; i < Bar()->GetTabs().size(); ++i) {
            const CRect rc = picture::ClientToCapture(Bar()->GetSafeHwnd(), Bar()->GetTabs()[i].GetRect());
            if (!Bar()->GetTabs()[i].IsVisiable() || rc.right > cap.width)
                continue;  // behind 更多, or beyond the bar's window
            ++iShown;
            EXPECT_TRUE(picture::HasInk(cap, rc, cap.at(rc.left + 2, rc.top + 2))) << "tab " << i;
        }
        EXPECT_EQ(iShown, 3);
    }

    // More drops the hidden tabs down; a click on More toggles the list.
    const CRect rcMore = Bar()->GetMoreButton().GetRect();
    pt::ClickAt(Bar()->GetSafeHwnd(), rcMore.CenterPoint().x, rcMore.CenterPoint().y);
    pt::Pump();
    ASSERT_TRUE(Bar()->IsHiddenListVisible());

    // Picking a hidden tab from the list activates its page in the last visible place.
    const CNCButton hidden = Bar()->GetTabs()[3];
    const HWND hHidden = HWND(hidden.GetUserData());
    Bar()->SendMessage(WM_COMMAND, hidden.GetControlId(), 0);
    pt::Pump();
    EXPECT_FALSE(Bar()->IsHiddenListVisible());
    EXPECT_EQ(TabOf(hHidden), 2);
    EXPECT_EQ(frame->MDIGetActive()->GetSafeHwnd(), hHidden);
    EXPECT_TRUE(Bar()->GetTabs()[2].GetCheck());
    // Clicks ignore the tabs behind More.
    const size_t before = Bar()->GetTabs().size();
    const CRect rcHiddenClose = Bar()->GetTabs()[3].GetRect();
    pt::ClickAt(Bar()->GetSafeHwnd(), rcHiddenClose.right - 5, rcHiddenClose.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(Bar()->GetTabs().size(), before);
}

TEST_F(CaptionTabBarTest, TheRightEndOfATabClosesItsPageAndTheRestActivatesIt)
{
    const HWND hWeb = OpenPage(L"网页", L"WangYe");
    const HWND hOther = OpenPage(L"另一页", L"LingYiYe");
    ASSERT_EQ(Bar()->GetTabs().size(), 2u);
    Bar()->UpdateWindow();

    // A click on the web tab's body activates its frame.
    CRect rc = Bar()->GetTabs()[size_t(TabOf(hWeb))].GetRect();
    pt::ClickAt(Bar()->GetSafeHwnd(), rc.left + 20, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(frame->MDIGetActive()->GetSafeHwnd(), hWeb);
    EXPECT_TRUE(Bar()->GetTabs()[size_t(TabOf(hWeb))].GetCheck());
    EXPECT_FALSE(frame->checked.empty());
    EXPECT_EQ(frame->checked.back(), L"网页");

    // Its right 20 pixels close it: the web page's frame gets WM_CLOSE.
    rc = Bar()->GetTabs()[size_t(TabOf(hWeb))].GetRect();
    pt::ClickAt(Bar()->GetSafeHwnd(), rc.right - 10, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(hWeb));
    EXPECT_EQ(TabOf(hWeb), -1);
    EXPECT_EQ(TabOf(hOther), 0);
    // The pixel just left of the close area is the tab's body.
    rc = Bar()->GetTabs()[0].GetRect();
    pt::ClickAt(Bar()->GetSafeHwnd(), rc.right - CNewCaptionTBWnd::kCloseAreaWidth - 1, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_TRUE(::IsWindow(hOther));
}

// A paint of the bar validates it: whatever the bar invalidates from its own WM_PAINT brings
// WM_PAINT back at once, for ever (the program hung after a click on a tab's close area).
TEST_F(CaptionTabBarTest, ThePaintOfTheBarLeavesNothingToPaintAndTheQuoteListTabCloses)
{
    ASSERT_NE(frame->ShowReportInActivePage(), nullptr);
    pt::Pump();
    const HWND hList = frame->MDIGetActive()->GetSafeHwnd();
    const int iTab = TabOf(hList);
    ASSERT_GE(iTab, 0);
    auto PaintLeavesNothing = [this] {
        Bar()->InvalidateRect(nullptr, FALSE);
        Bar()->SendMessage(WM_PAINT);
        RECT rc{};
        return !::GetUpdateRect(Bar()->GetSafeHwnd(), &rc, FALSE);
    };
    EXPECT_TRUE(PaintLeavesNothing());

    // The close area of the tab closes the quote-list page as any page.
    const CRect rc = Bar()->GetTabs()[size_t(iTab)].GetRect();
    pt::ClickAt(Bar()->GetSafeHwnd(), rc.right - 10, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(hList));
    EXPECT_EQ(TabOf(hList), -1);
    EXPECT_TRUE(PaintLeavesNothing());
}

// The quote-list page the program makes for itself is shown under its display name, also
// when it opens again from the page file it was saved to.
TEST_F(CaptionTabBarTest, TheQuoteListPageShowsItsDisplayNameWhenItOpensAgain)
{
    auto CaptionOfActive = [this]() -> std::wstring {
        const int i = TabOf(frame->MDIGetActive()->GetSafeHwnd());
        return i < 0 ? std::wstring() : std::wstring(Bar()->GetTabs()[size_t(i)].GetCaption(1).GetString());
    };
    CCfmManager::Instance().SetUserFolder(L"tabuser");  // as the logged-in start-up does
    ASSERT_NE(frame->ShowReportInActivePage(), nullptr);
    pt::Pump();
    EXPECT_EQ(CaptionOfActive(), L"报价列表");
    CString StrPage;
    ASSERT_TRUE(GetNamedPageName(0, StrPage));
    // Closed by its tab (saved), then asked for again as a market list asks for it.
    EXPECT_EQ(CCfmManager::Instance().CloseCfmFrames(StrPage, TRUE, FALSE), 1);
    pt::Pump();
    ASSERT_EQ(CCfmManager::Instance().FindCfmFrame(StrPage), nullptr);
    ASSERT_TRUE(CCfmManager::Instance().QueryCfm(StrPage, nullptr));
    ASSERT_NE(frame->ShowReportInActivePage(), nullptr);
    pt::Pump();
    EXPECT_EQ(CaptionOfActive(), L"报价列表");
}

// The close mark of a tab is drawn where a click closes the page: in its right 20 pixels.
TEST_F(CaptionTabBarTest, TheCloseMarkIsDrawnInTheCloseArea)
{
    const HWND h = OpenPage(L"页面一", L"P1");
    ASSERT_GE(TabOf(h), 0);
    Bar()->RedrawWindow();
    const pt::Capture cap = pt::CaptureWindow(Bar()->GetSafeHwnd());
    const CRect rc = Bar()->GetTabs()[size_t(TabOf(h))].GetRect();
    CPoint ptClient(0, 0);
    Bar()->ClientToScreen(&ptClient);
    CRect rcWindow;
    Bar()->GetWindowRect(&rcWindow);
    const CPoint off = ptClient - rcWindow.TopLeft();
    auto LightPixels = [&](int iLeft, int iRight) {
        int n = 0;
        for (int x = iLeft; x < iRight; ++x)
            for (int y = rc.top; y < rc.bottom; ++y) {
                const COLORREF c = cap.at(x + off.x, y + off.y);
                if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) > 360)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(LightPixels(rc.right - CNewCaptionTBWnd::kCloseAreaWidth, rc.right), 4);
    // Left of the close area lies only the caption, well away from it.
    EXPECT_EQ(LightPixels(rc.right - CNewCaptionTBWnd::kCloseAreaWidth - 6, rc.right - CNewCaptionTBWnd::kCloseAreaWidth), 0);
}

TEST_F(CaptionTabBarTest, BackClosesOnlyWithAPageAndHomeShowsTheHomePage)
{
    // Without a page tab Back does nothing (it falls through).
    Bar()->SendMessage(WM_COMMAND, CNewCaptionTBWnd::kBackId, 0);
    Bar()->SendMessage(WM_COMMAND, CNewCaptionTBWnd::kHomeId, 0);
    EXPECT_EQ(frame->home, 1);
    // Escape and Return do not reach the bar.
    MSG msg{Bar()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(Bar()->PreTranslateMessage(&msg));
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(Bar()->PreTranslateMessage(&msg));
    msg.wParam = 'A';
    EXPECT_FALSE(Bar()->PreTranslateMessage(&msg));
}

TEST_F(CaptionTabBarTest, CaptionTabsInBothSkins)
{
    const int old = CSkinManager::GetSkinType();
    OpenPage(L"行情报价", L"BaoJiaLieBiao");
    OpenPage(L"K线分析", L"KXianFenXi");
    OpenPage(L"网页", L"WangYe");
    SetBarWidth(900);
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        pt::Pump();
        Bar()->RedrawWindow();
        EXPECT_TRUE(pt::RenderToPng(Bar()->GetSafeHwnd(),
                                    pt::OutputPath(std::string("caption_tabs_") + (skin ? "white" : "black") + ".png")));
        {
            const pt::Capture cap = pt::CaptureWindow(Bar()->GetSafeHwnd());
            for (size_t i = 0; i < Bar()->GetTabs().size(); ++i)
                if (const CRect rc = picture::ClientToCapture(Bar()->GetSafeHwnd(), Bar()->GetTabs()[i].GetRect());
                    Bar()->GetTabs()[i].IsVisiable() && rc.right <= cap.width) {
                    EXPECT_TRUE(picture::HasInk(cap, rc, cap.at(rc.left + 2, rc.top + 2))) << "tab " << i;
                }
        }
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}

// Without its images (no More image among them) the bar still lays out every new tab.
class CaptionTabBarNoImagesTest : public CaptionTabBarTest {
protected:
    fs::path empty;
    void SetUp() override
    {
        empty = apptest::MakeTestHome("captiontabs-noimages");
        Open(CString(empty.c_str()));
    }
    void TearDown() override
    {
        CaptionTabBarTest::TearDown();
        std::error_code ignored;
        fs::remove_all(empty, ignored);
    }
};

TEST_F(CaptionTabBarNoImagesTest, NewTabsAreLaidOutWithoutTheMoreImage)
{
    EXPECT_EQ(Bar()->GetMoreButton().GetImage(), nullptr);
    const HWND h1 = OpenPage(L"页面一", L"P1");
    const HWND h2 = OpenPage(L"页面二", L"P2");
    ASSERT_EQ(Bar()->GetTabs().size(), 2u);
    const CRect r1 = Bar()->GetTabs()[size_t(TabOf(h1))].GetRect();
    const CRect r2 = Bar()->GetTabs()[size_t(TabOf(h2))].GetRect();
    EXPECT_EQ(r1.Width(), CNewCaptionTBWnd::kTabWidth);
    EXPECT_EQ(r2.left, r1.right);
    EXPECT_GT(r2.Height(), 0);
    EXPECT_TRUE(Bar()->GetTabs()[size_t(TabOf(h2))].GetCheck());
}

} // namespace

TEST_F(CaptionTabBarTest, CheckingATabByCaptionBringsItsPageForward)
{
    const HWND hWatch = OpenPage(L"自选股", L"ZiXuanGu");
    const HWND hOther = OpenPage(L"行情", L"HangQing");
    ASSERT_TRUE(hWatch && hOther);
    ASSERT_EQ(frame->MDIGetActive()->GetSafeHwnd(), hOther);
    Bar()->CheckTabByCaption(L"自選股");  // either script
    pt::Pump();
    EXPECT_EQ(frame->MDIGetActive()->GetSafeHwnd(), hWatch);
    EXPECT_TRUE(Bar()->GetTabs()[size_t(TabOf(hWatch))].GetCheck());
    EXPECT_FALSE(Bar()->GetTabs()[size_t(TabOf(hOther))].GetCheck());
    // An unknown caption changes nothing.
    Bar()->CheckTabByCaption(L"没有");
    pt::Pump();
    EXPECT_EQ(frame->MDIGetActive()->GetSafeHwnd(), hWatch);
}
