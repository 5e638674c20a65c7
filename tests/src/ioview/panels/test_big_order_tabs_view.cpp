// The big-order tabs: the saved tab opens the right child, out-of-range values fall back to
// the first tab, a switch deactivates one child and sets the other's statistic mode, the
// strip is never wider than the view, the element round trip, and pictures of both tabs in
// both skins.
#include "ioview/panels/IoViewDaDanPaiHang.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/report_test_support.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace pt = platform::test;

namespace {

// Tests call Start themselves, since each picks its own data folder and some their own size. The
// view and its parent are members, so TearDown can take down the windows first and the objects go
// after the manager has been released.
class BigOrderTabs : public ::testing::Test {
protected:
    void Start(const char* pszFolder, int iWidth = 900, int iHeight = 420)
    {
        center = CreateCenterManager(ReportCenterConfig(pszFolder, 5));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, iWidth, iHeight, nullptr,
                                    nullptr));
        // The manager is handed over before the window is created, so it is there for whatever
        // creation sets off.
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, iWidth, iHeight), &parent, 1));
        pt::Pump();
    }

    // Closes the child window before its parent and handles what is still queued. The two child
    // views are then cut off from the manager one by one, like the container, before the release,
    // because all three objects live on after it.
    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        pt::Pump();
        view.GetStatistic().SetCenterManager(nullptr);
        view.GetRank().SetCenterManager(nullptr);
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    // False means either text that does not parse or an element the view refuses. The document
    // ends with this call, so nothing may hold on to the element afterwards.
    bool FromXml(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        return doc.RootElement() && view.FromXml(doc.RootElement());
    }

    void Settle()
    {
        // One answer can lead to the next request, so worker and UI thread take turns for a fixed
        // number of rounds.
        for (int i = 0; i < 30; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewDaDanPaiHang view;
};

}  // namespace

TEST_F(BigOrderTabs, TheSavedTabOrTheFirst)
{
    Start("tabs-select");
    // The first five rows start on the tab that is not expected, so an element that changed
    // nothing would fail them. The two rows with "2" start once on each tab and must stay where
    // they are.
    struct Case {
        const char* select;  // null: no attribute
        int before;          // the tab shown before the element is read
        int tab;             // afterwards
    } const cases[] = {
        {"1", 0, 1}, {"-3", 1, 0}, {"9", 1, 0}, {nullptr, 1, 0}, {"0", 1, 0},
        {"2", 0, 0},  // the count itself: taken by the first check, then ignored
        {"2", 1, 1},
    };
    for (const Case& c : cases) {
        view.SetCurTab(c.before);
        ASSERT_EQ(view.GetCurTab(), c.before);
        // MakretId is the spelling the element really uses; ElementRoundTrip reads it back under
        // the same name.
        std::string xml = "<IoView IoViewType=\"IoViewDaDanPaiHang\" MerchCode=\"600000\" MakretId=\"1\"";
        if (c.select)
            xml += std::string(" select=\"") + c.select + "\"";
        xml += "/>";
        ASSERT_TRUE(FromXml(xml));
        const std::string name = c.select ? c.select : "none";
        EXPECT_EQ(view.GetCurTab(), c.tab) << name;
        // IsWindowVisible also needs each parent to be visible, which is why Start creates both
        // windows with WS_VISIBLE.
        EXPECT_EQ(view.GetRank().IsWindowVisible() != FALSE, c.tab == 1) << name;
        EXPECT_EQ(view.GetStatistic().IsWindowVisible() != FALSE, c.tab == 0) << name;
        // The two children are of different classes, so one side is cast to give the conditional
        // expression a common pointer type.
        EXPECT_EQ(view.GetActiveIoView(), c.tab == 1 ? static_cast<CIoViewBase*>(&view.GetRank()) : &view.GetStatistic());
        // Only the hidden tab's scroll bar is checked; whether the shown tab has its bar on screen
        // is left open.
        if (c.tab == 1) {
            EXPECT_FALSE(view.GetStatScroll().IsWindowVisible()) << name;
        } else {
            EXPECT_FALSE(view.GetRankScroll().IsWindowVisible()) << name;
        }
    }
    EXPECT_NE(view.GetOwnMerch(), nullptr);
    // Another element is refused.
    EXPECT_FALSE(FromXml("<IoView IoViewType=\"IoViewDetail\" select=\"1\"/>"));
    // Here the type is right and the element's name is wrong; in the check before it is the other
    // way round.
    EXPECT_FALSE(FromXml("<Other IoViewType=\"IoViewDaDanPaiHang\"/>"));
}

TEST_F(BigOrderTabs, ASwitchDeactivatesOneChildAndSetsTheOthersMode)
{
    Start("tabs-switch");
    Settle();
    // Both modes differ from 1, the mode a switch sets, so it can be seen which child was touched:
    // after the switch to tab 1 the rank has gone from 3 to 1 and the statistic still has 5.
    view.GetStatistic().SetStatMode(5);
    view.GetRank().SetStatMode(3);
    view.GetStatistic().SetActiveFlag(TRUE);
    view.SetCurTab(1);
    EXPECT_EQ(view.GetRank().GetStatMode(), 1);
    EXPECT_EQ(view.GetStatistic().GetStatMode(), 5);
    EXPECT_FALSE(view.GetStatistic().IsActive());

    // The same in the other direction: the flag is set first, so that finding it cleared proves
    // the switch did it, and the statistic goes from 5 to 1.
    view.GetRank().SetActiveFlag(TRUE);
    view.SetCurTab(0);
    EXPECT_EQ(view.GetStatistic().GetStatMode(), 1);
    EXPECT_FALSE(view.GetRank().IsActive());
    EXPECT_TRUE(view.GetStatistic().IsWindowVisible());
    EXPECT_FALSE(view.GetRank().IsWindowVisible());

    // A command through the container has the shown child apply its own mode again.
    view.GetStatistic().SetStatMode(10);
    // SendMessage returns after the command has been handled, so no pumping is needed. Mode 10 has
    // to survive; had the command acted like a switch, the mode would be 1.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(12345, 0), 0);
    EXPECT_EQ(view.GetStatistic().GetStatMode(), 10);
    // Out-of-range tabs change nothing.
    view.SetCurTab(-1);
    view.SetCurTab(2);
    EXPECT_EQ(view.GetCurTab(), 0);
}

TEST_F(BigOrderTabs, TheStripIsNeverWiderThanTheView)
{
    Start("tabs-narrow", 900, 300);
    CRect rc;
    view.GetTabWnd().GetWindowRect(&rc);
    const int wish = view.GetTabWnd().GetWindowWishSize().cx;
    // A precondition of the test: were the wished width 60 or less, narrowing the view to 60 would
    // not have to cut the strip.
    ASSERT_GT(wish, 60);
    EXPECT_EQ(rc.Width(), wish);
    view.MoveWindow(0, 0, 60, 300);
    pt::Pump();
    view.GetTabWnd().GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 60);
    // The children sit 24 pixels down, the scroll bars take the last 12.
    CRect rcChild;
    view.GetStatistic().GetWindowRect(&rcChild);
    // GetWindowRect gives screen coordinates, while 24 and 288 count from the top of the view's
    // client area.
    view.ScreenToClient(&rcChild);
    EXPECT_EQ(rcChild.top, 24);
    EXPECT_EQ(rcChild.bottom, 300 - 12);
}

TEST_F(BigOrderTabs, ElementRoundTrip)
{
    Start("tabs-xml");
    ASSERT_TRUE(FromXml("<IoView IoViewType=\"IoViewDaDanPaiHang\" MerchCode=\"600000\" MakretId=\"1\" select=\"1\"/>"));
    const CString out = view.ToXml();
    TiXmlDocument doc;
    // The converted text is a temporary that lasts to the end of this statement, which is long
    // enough for Parse to read it.
    doc.Parse(std::string(CW2A(out, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    TiXmlElement* e = doc.RootElement();
    // EXPECT_STREQ accepts a null pointer, so a missing attribute is reported as a mismatch.
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewDaDanPaiHang");
    EXPECT_STREQ(e->Attribute("select"), "1");
    EXPECT_STREQ(e->Attribute("MakretId"), "1");
    EXPECT_STREQ(e->Attribute("MerchCode"), "600000");
    const CString def = view.GetDefaultXML();
    TiXmlDocument d2;
    d2.Parse(std::string(CW2A(def, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(d2.RootElement(), nullptr);
    EXPECT_EQ(d2.RootElement()->Attribute("select"), nullptr);
    // Starting from tab 1 makes the fallback visible: the default element has no select, so
    // reading it must bring back tab 0.
    view.SetCurTab(1);
    ASSERT_TRUE(view.FromXml(d2.RootElement()));
    EXPECT_EQ(view.GetCurTab(), 0);
}

TEST(BigOrderTabsPicture, BothTabsInBothSkins)
{
    // The skin belongs to the whole process, so the one in force is kept here and put back at the
    // end for the tests that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        // Changed before the windows are made, so they are built in the skin they are drawn in.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CAbsCenterManager* center = CreateCenterManager(ReportCenterConfig(skin ? "tabs-png-white" : "tabs-png-black", 5));
        ASSERT_NE(center, nullptr);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 420, nullptr, nullptr));
        CIoViewDaDanPaiHang view;
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 420), &parent, 1));
        for (int tab = 0; tab <= 1; ++tab) {
            view.SetCurTab(tab);
            // Unlike the fixture's Settle, each round also moves the test clock on, by 200 and so
            // by 8000 in all, which lets work that waits for that clock run before the picture is
            // taken.
            for (int i = 0; i < 40; ++i) {
                center->WaitWorkerIdle(60000);
                pt::AdvanceClock(200);
                pt::Pump();
            }
            // Paints the parent and its children at once, so the picture does not show what was
            // there before the switch.
            parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pt::Pump();
            // Tab 1 in skin 0 gives big_order_tabs_rank_black.png; the two loops together write
            // four different files.
            const std::string name = std::string("big_order_tabs_") + (tab ? "rank_" : "statistic_") + (skin ? "white" : "black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(name)));
            // The shown tab's rows drawn in their cells: the statistics grid, or the eight lists.
            if (tab == 0)
                EXPECT_TRUE(picture::GridTextsDrawn(view.GetStatistic().GetGrid())) << name;
            else
                for (int i = 0; i < view.GetRank().GetTabCount(); ++i)
                    EXPECT_TRUE(picture::GridTextsDrawn(view.GetRank().GetTab(i)->m_Grid)) << name << " list " << i;
        }
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        // The view is a local that is destroyed at the end of the loop body, after the release
        // below, so neither it nor its children may still hold the manager by then.
        view.GetStatistic().SetCenterManager(nullptr);
        view.GetRank().SetCenterManager(nullptr);
        view.SetCenterManager(nullptr);
        center->Release();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
