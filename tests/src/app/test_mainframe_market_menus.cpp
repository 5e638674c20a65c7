// The title bar's market menus built from the quote-menu configuration: the group menu's ids,
// one nested menu per group with entries (ids counted on across groups), the Hong Kong,
// futures and global-index menus, and the ids mapping back to their configuration entries.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "config/ConfigManager.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"
#include "toolbar/DlgPullDown.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

// Runs a real frame with a blank page in its own home directory. A test hands quote-menu XML to
// LoadQuoteMenu, which goes through the configuration singleton and rebuilds the frame's menus,
// then reads the result back with GetMenuItems and the id lookups. Because the configuration
// outlives the fixture, TearDown loads an empty menu.
struct MarketMenuFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    fs::path cwd;

    void SetUp() override
    {
        home = apptest::UseTestHome("marketmenu");
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"menuuser", center, frame, hFrame, page, host));
        cwd = fs::current_path();
    }
    void TearDown() override
    {
        // Must come first: it writes into the home directory that is removed below and rebuilds
        // the menus of a frame that is destroyed next. Without it the singleton would carry this
        // test's groups into the next one.
        LoadQuoteMenu("<Quote/>");  // no groups, as before
        // The window is tested through the saved handle, since an MFC frame deletes itself when
        // its window is destroyed and the pointer could then no longer be asked.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // The configuration's quote menu from a fixture, then the frame's menus rebuilt.
    void LoadQuoteMenu(const std::string& quote)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the configuration reads the file.
        std::ofstream(home / "config" / "QuoteMenu.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" data=\"QuoteMenu\">" << quote
            << "</XMLDATA>\n";
        // LoadQuoteMenu takes no path, so the file is reached through the current directory. The
        // old directory is restored before the result is asserted; a failed load therefore can't
        // leave the process inside a directory that TearDown deletes.
        fs::current_path(home);
        const bool bLoaded = CConfigManager::Instance()->LoadQuoteMenu();
        fs::current_path(cwd);
        ASSERT_TRUE(bLoaded);
        // TearDown also gets here when SetUp failed before a frame existed.
        if (frame)
            frame->BuildMainMenu(1);
    }

    // The command ids of one menu in display order. An absent menu and an empty one both give an
    // empty vector, so the tests that mean "absent" compare GetMenuItems with nullptr instead.
    std::vector<int> Ids(int iKey) const
    {
        std::vector<int> ids;
        if (const auto* pItems = frame->GetMenuItems(iKey))
            for (const auto& item : *pItems)
                ids.push_back(item.m_iCommandId);
        return ids;
    }
};

// One configuration entry, with the same text for both captions. Item("中小板", 1004) gives an
// element with Marketid="1004" and both names "中小板". The name goes in unescaped, so it must hold
// no quote, ampersand or angle bracket.
std::string Item(const char* name, int marketId)
{
    return std::string("<Item marketType=\"1\" Marketid=\"") + std::to_string(marketId) + "\" SimpleName=\"" + name +
           "\" TraditionalName=\"" + name + "\" Pic=\"7\"/>";
}

TEST_F(MarketMenuFixture, GroupsAndTheirEntriesGetIdsThatMapBack)
{
    // Only the middle one of the three groups has entries, which separates a group's position from
    // the number of its nested menu.
    LoadQuoteMenu("<Quote>"
                  "<Menu SimpleName=\"自选\" TraditionalName=\"自選\" Marketid=\"-1\" Pic=\"2\" cfmName=\"ZiXuanGu\"/>"
                  "<Menu SimpleName=\"沪深市场\" TraditionalName=\"滬深市場\" Marketid=\"1\" Pic=\"7\">" +
                  Item("上海A股", 1) + Item("深圳A股", 1001) + Item("中小板", 1004) + Item("创业板", 1008) +
                  "</Menu>"
                  "<Menu SimpleName=\"板块\" TraditionalName=\"板塊\" Marketid=\"-1\" Pic=\"7\"/>"
                  "</Quote>");
    // Group ids are 2100 plus the position in the configuration, whether or not the group has
    // entries: the third group is 2102.
    EXPECT_EQ(Ids(CMainFrame::kMenuMarket), (std::vector<int>{2100, 2101, 2102}));
    // Nested menus are keyed from 30 by counting just the groups with entries. "沪深市场" is the
    // second group but the first with entries, so it gets key 30, and key 31 doesn't exist.
    EXPECT_EQ(Ids(30), (std::vector<int>{2200, 2201, 2202, 2203}));
    EXPECT_EQ(frame->GetMenuItems(31), nullptr);
    const auto& groups = *frame->GetMenuItems(CMainFrame::kMenuMarket);
    EXPECT_FALSE(groups[0].m_bHasSubMenu);
    EXPECT_TRUE(groups[1].m_bHasSubMenu);
    EXPECT_FALSE(groups[2].m_bHasSubMenu);
    EXPECT_EQ(groups[1].m_StrText, CString(L"沪深市场"));
    EXPECT_EQ(groups[1].m_StrText2, CString(L"滬深市場"));
    EXPECT_EQ((*frame->GetMenuItems(30))[2].m_StrText, CString(L"中小板"));

    // The commands find their configuration entries again.
    CMainFrame::T_QuoteMenuItem found;
    // Ids resolve back by lookup: 2202 is the third entry of the nested menu, market 1004. The ids
    // one past the end, 2204 after four entries and 2103 after three groups, must fail rather than
    // return a neighbour.
    ASSERT_TRUE(frame->FindMarketMenuItemById(2100, found));
    EXPECT_EQ(found.m_StrCfmName, CString(L"ZiXuanGu"));
    ASSERT_TRUE(frame->GetMarketMenuItemCN(2202, found));
    EXPECT_EQ(found.m_iMarketId, 1004);
    EXPECT_FALSE(frame->GetMarketMenuItemCN(2204, found));
    EXPECT_FALSE(frame->FindMarketMenuItemById(2103, found));
    // No Hong Kong, futures or global-index group: those menus stay absent.
    for (int key : {2, 3, 4})
        EXPECT_EQ(frame->GetMenuItems(key), nullptr) << key;
}

TEST_F(MarketMenuFixture, NestedMenusCountOnAcrossGroupsAndMarketMenusTakeTheirGroups)
{
    // Four groups with 2, 3, 1 and 2 entries: the eight nested ids run from 2200 to 2207 without
    // restarting at a group.
    LoadQuoteMenu("<Quote>"
                  "<Menu SimpleName=\"沪深市场\" TraditionalName=\"滬深市場\" Marketid=\"1\">" +
                  Item("上海A股", 1) + Item("深圳A股", 1001) +
                  "</Menu>"
                  "<Menu SimpleName=\"港股市场\" TraditionalName=\"港股市場\" Marketid=\"2002\">" +
                  Item("港股主板", 2002) + Item("港股认股证", 2003) + Item("港股牛熊证", 2004) +
                  "</Menu>"
                  "<Menu SimpleName=\"国内期货\" TraditionalName=\"國內期貨\" Marketid=\"4000\">" +
                  Item("中金所", 4000) +
                  "</Menu>"
                  "<Menu SimpleName=\"全球指数\" TraditionalName=\"全球指數\" Marketid=\"5000\">" +
                  Item("美国指数", 5001) + Item("欧洲指数", 5002) +
                  "</Menu>"
                  "</Quote>");
    EXPECT_EQ(Ids(CMainFrame::kMenuMarket), (std::vector<int>{2100, 2101, 2102, 2103}));
    EXPECT_EQ(Ids(30), (std::vector<int>{2200, 2201}));
    EXPECT_EQ(Ids(31), (std::vector<int>{2202, 2203, 2204}));
    EXPECT_EQ(Ids(32), (std::vector<int>{2205}));
    EXPECT_EQ(Ids(33), (std::vector<int>{2206, 2207}));
    // The same entries appear a second time under a menu of their own, with ids from a separate
    // range. "港股认股证" is 2203 in nested menu 31 and 2851 here, so one configuration entry answers
    // to two commands.
    EXPECT_EQ(Ids(CMainFrame::kMenuHongKong), (std::vector<int>{2850, 2851, 2852}));
    EXPECT_EQ(Ids(CMainFrame::kMenuFutures), (std::vector<int>{2900}));
    EXPECT_EQ(Ids(CMainFrame::kMenuGlobalIndex), (std::vector<int>{2950, 2951}));
    CMainFrame::T_QuoteMenuItem found;
    ASSERT_TRUE(frame->GetMarketMenuItem(2851, found));
    EXPECT_EQ(found.m_iMarketId, 2003);
    ASSERT_TRUE(frame->GetMarketMenuItem(2951, found));
    EXPECT_EQ(found.m_StrSimpleName, CString(L"欧洲指数"));

    // Rebuilding starts afresh; an empty configuration leaves no menu.
    frame->BuildMainMenu(1);
    // Had the rebuild appended to the old menus or gone on counting, key 31 would show other ids
    // or more than three of them.
    EXPECT_EQ(Ids(31), (std::vector<int>{2202, 2203, 2204}));
    LoadQuoteMenu("<Quote/>");
    for (int key : {1, 2, 3, 4, 30, 31})
        EXPECT_EQ(frame->GetMenuItems(key), nullptr) << key;
    // The lookup has to forget the old entries along with the menus; 2851 was found a few lines
    // above.
    EXPECT_FALSE(frame->GetMarketMenuItem(2851, found));
}

// No fixture is needed: both functions are called on the class and take the whole state as
// arguments.
TEST(MarketMenus, ConnectionCaptionAndColourEntryFollowTheState)
{
    struct Caption {
        bool connected, simplified;
        const wchar_t* text;
    };
    // The caption offers the opposite of the current state: while connected it reads as
    // disconnecting, otherwise as connecting again.
    const Caption captions[] = {
        {true, true, L"断开连线"}, {true, false, L"斷開連綫"}, {false, true, L"重新连线"}, {false, false, L"重新連綫"},
    };
    for (const Caption& c : captions)
        EXPECT_EQ(CMainFrame::GetConnectionItemCaption(c.connected, c.simplified), CString(c.text));
    struct Colour {
        int skin;
        bool redRising;
        int checked;
    };
    // Skin 1 uses the pair 2052 and 2053, and skin 0 the pair 2054 and 2055; the first of a pair
    // stands for red rising. The last row shows that skin 2 shares the pair of skin 0.
    const Colour colours[] = {{1, true, 2052}, {1, false, 2053}, {0, true, 2054}, {0, false, 2055}, {2, true, 2054}};
    for (const Colour& c : colours)
        EXPECT_EQ(CMainFrame::GetCheckedColorItem(c.skin, c.redRising), c.checked) << c.skin << c.redRising;
}

TEST_F(MarketMenuFixture, SettingsEntriesCheckOneOfEachPair)
{
    for (int clock : {0, 1}) {
        frame->m_bShowCaptionClock = clock;
        EXPECT_EQ(frame->IsMenuItemChecked(2544), clock == 1);
        EXPECT_EQ(frame->IsMenuItemChecked(2545), clock == 0);
    }
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        EXPECT_EQ(frame->IsMenuItemChecked(2526), skin == 0);
        EXPECT_EQ(frame->IsMenuItemChecked(2527), skin == 1);
        // Which of the four is checked also depends on a colour setting this test doesn't set, so
        // the count is asserted instead of an id.
        int checked = 0;
        for (int id = 2052; id <= 2055; ++id)
            checked += frame->IsMenuItemChecked(id) ? 1 : 0;
        EXPECT_EQ(checked, 1) << skin;  // exactly one colour entry
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    // The settings behind these pairs aren't set here either. Comparing the two states proves that
    // exactly one is checked, whatever the setting is.
    EXPECT_NE(frame->IsMenuItemChecked(2523), frame->IsMenuItemChecked(2524));
    EXPECT_NE(frame->IsMenuItemChecked(2504), frame->IsMenuItemChecked(2505));
    EXPECT_FALSE(frame->IsMenuItemChecked(2506));
}

} // namespace

// ---- the drop-downs of the menu tabs ---------------------------------------------------------------

TEST_F(MarketMenuFixture, MenuTabDropsDownItsMenuAndAChosenEntryRuns)
{
    LoadQuoteMenu("<Quote>"
                  "<Menu SimpleName=\"自选\" TraditionalName=\"自選\" Marketid=\"-1\" Pic=\"2\"/>"
                  "<Menu SimpleName=\"沪深市场\" TraditionalName=\"滬深市場\" Marketid=\"1\" Pic=\"7\">" +
                  Item("上海A股", 1) + Item("深圳A股", 1001) + Item("中小板", 1004) + Item("创业板", 1008) +
                  "</Menu>"
                  "<Menu SimpleName=\"港股市场\" TraditionalName=\"港股市場\" Marketid=\"2002\">" +
                  Item("港股主板", 2002) + Item("港股认股证", 2003) +
                  "</Menu>"
                  "</Quote>");
    // Hides the fixture's Ids on purpose: this one reads the ids from the buttons really shown,
    // not from the frame's menu data.
    auto Ids = [](const std::vector<CNCButton>& aButtons) {
        std::vector<int> ids;
        for (const CNCButton& b : aButtons)
            ids.push_back(int(b.GetControlId()));
        return ids;
    };
    // "行情" (2001) drops down the market groups below its tab.
    frame->SendMessage(WM_COMMAND, 2001);
    pt::Pump();
    // One drop-down window serves the tabs in turn. pList is kept and read again below after the
    // "港股" and "期货" tabs have refilled it.
    CDlgPullDown* pList = frame->GetMenuDropDown();
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(pList->IsWindowVisible());
    EXPECT_EQ(Ids(pList->GetButtons()), (std::vector<int>{2100, 2101, 2102}));
    EXPECT_EQ(pList->GetOwnerName(true), CString(L"行情"));
    // The groups with entries have their nested lists beside them.
    CDlgPullDown* pSub = DYNAMIC_DOWNCAST(CDlgPullDown, pList->GetButtons()[1].GetChildMenu());
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(pList->GetButtons()[0].GetChildMenu(), nullptr);
    EXPECT_EQ(Ids(pSub->GetButtons()), (std::vector<int>{2200, 2201, 2202, 2203}));
    EXPECT_EQ(pSub->GetOwnerName(true), CString(L"沪深市场"));

    // Choosing "中小板" runs its entry: the quote list opens; both lists close.
    CMDIChildWnd* pBefore = frame->MDIGetActive();
    pSub->SendMessage(WM_COMMAND, 2202);
    pt::Pump();
    EXPECT_FALSE(pSub->IsWindowVisible());
    EXPECT_FALSE(pList->IsWindowVisible());
    ASSERT_NE(frame->GetActiveIoView(), nullptr);
    EXPECT_TRUE(frame->GetActiveIoView()->IsKindOf(RUNTIME_CLASS(CIoViewReport)));
    EXPECT_NE(frame->MDIGetActive(), pBefore);

    // Opened again, the nested list is the one built the first time; a second click closes.
    frame->SendMessage(WM_COMMAND, 2001);
    pt::Pump();
    ASSERT_TRUE(pList->IsWindowVisible());
    EXPECT_EQ(pList->GetButtons()[1].GetChildMenu(), pSub);
    EXPECT_NE(pList->GetButtons()[2].GetChildMenu(), nullptr);
    EXPECT_EQ(frame->GetSubMenuDropDowns().size(), 2u);  // one per group with entries, built once
    frame->SendMessage(WM_COMMAND, 2001);
    pt::Pump();
    EXPECT_FALSE(pList->IsWindowVisible());

    // "港股" (2010) lists its group's entries; "期货" without its group shows nothing.
    frame->SendMessage(WM_COMMAND, 2010);
    pt::Pump();
    // The tab's list uses the ids of the Hong Kong menu, 2850 on, not those the same two entries
    // have in the nested list, 2204 and 2205.
    EXPECT_EQ(Ids(pList->GetButtons()), (std::vector<int>{2850, 2851}));
    // Closes the list first, so that what is seen after 2011 comes from that tab alone. The
    // buttons must be empty then, not left over from "港股".
    frame->SendMessage(WM_COMMAND, 2010);
    frame->SendMessage(WM_COMMAND, 2011);
    pt::Pump();
    EXPECT_TRUE(pList->GetButtons().empty());
    EXPECT_FALSE(pList->IsWindowVisible());

    // A skin change replaces the menu pictures: the nested lists made before stay and take the
    // new ones.
    const int iOldSkin = CSkinManager::GetSkinType();
    // A copy, not a reference: comparing it after each skin change shows that the very same
    // windows are still in use.
    const std::vector<CDlgPullDown*> aMade = frame->GetSubMenuDropDowns();
    for (int skin : {1 - iOldSkin, iOldSkin}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        frame->DrawCaption();  // the title bar takes the new skin's pictures
        pt::Pump();
        EXPECT_EQ(frame->GetSubMenuDropDowns(), aMade);
        // The pictures the title bar holds now. A button may have no picture, but one whose
        // pointer is outside this set would still refer to a picture of the previous skin.
        std::set<Gdiplus::Image*> now;
        for (int kind = 0; kind <= 8; ++kind)
            now.insert(frame->GetCaptionImage(kind));
        for (CDlgPullDown* pMade : aMade)
            for (const CNCButton& b : pMade->GetButtons())
                EXPECT_TRUE(!b.GetImage() || now.count(b.GetImage())) << b.GetControlId();
        frame->SendMessage(WM_COMMAND, 2001);
        pt::Pump();
        ASSERT_TRUE(pList->IsWindowVisible());
        ASSERT_EQ(pList->GetButtons().size(), 3u);
        CWnd* pNested = pList->GetButtons()[1].GetChildMenu();
        ASSERT_NE(pNested, nullptr);
        pNested->ShowWindow(SW_SHOWNOACTIVATE);
        pt::Pump();
        const std::string StrSkin = skin ? "white" : "black";
        EXPECT_TRUE(pt::RenderToPng(pList->GetSafeHwnd(), pt::OutputPath("menu_dropdown_" + StrSkin + ".png")));
        EXPECT_TRUE(pt::RenderToPng(pNested->GetSafeHwnd(), pt::OutputPath("menu_dropdown_nested_" + StrSkin + ".png")));
        // The tab command toggles, so the list must be closed here for the next round's 2001 to
        // open it.
        frame->SendMessage(WM_COMMAND, 2001);
        pt::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
}

// Esc with a caption menu and its nested list open: the keys are the drop-down's (it holds the
// focus), which closes the whole chain and keeps the key from the page beneath.
TEST_F(MarketMenuFixture, EscapeOnADroppedMenuClosesItsChainAndGoesNoFurther)
{
    LoadQuoteMenu("<Quote>"
                  "<Menu SimpleName=\"自选\" TraditionalName=\"自選\" Marketid=\"-1\" Pic=\"2\"/>"
                  "<Menu SimpleName=\"沪深市场\" TraditionalName=\"滬深市場\" Marketid=\"1\" Pic=\"7\">" +
                  Item("上海A股", 1) + Item("深圳A股", 1001) + "</Menu></Quote>");
    frame->SendMessage(WM_COMMAND, 2001);
    pt::Pump();
    CDlgPullDown* pList = frame->GetMenuDropDown();
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(pList->IsWindowVisible());
    const CRect rcGroup = pList->GetButtons()[1].GetRect();
    // Hovering over the group's button is what opens its nested list. The button's rectangle is in
    // the list's client coordinates, as WM_MOUSEMOVE expects.
    pList->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rcGroup.CenterPoint().x, rcGroup.CenterPoint().y));
    pt::Pump();
    CWnd* pNested = pList->GetButtons()[1].GetChildMenu();
    ASSERT_NE(pNested, nullptr);
    ASSERT_TRUE(pNested->IsWindowVisible());
    // The nested list is visible but has not taken the focus, so the key built below is addressed
    // to the first list.
    ASSERT_EQ(::GetFocus(), pList->GetSafeHwnd());

    CMDIChildWnd* pPage = frame->MDIGetActive();
    MSG msg{};
    msg.hwnd = ::GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    // Takes the route of the message loop, which translates a message before dispatching it. True
    // means the key is consumed and would not be dispatched to any window.
    EXPECT_TRUE(AfxGetThread()->PreTranslateMessage(&msg));
    pt::Pump();
    EXPECT_FALSE(pNested->IsWindowVisible());
    EXPECT_FALSE(pList->IsWindowVisible());
    EXPECT_EQ(frame->MDIGetActive(), pPage);
    EXPECT_TRUE(::IsWindow(pPage->GetSafeHwnd()));
}
