// The title bar's function menus built in code, in the plain form and in the form with micro
// trade: which lists exist, the pictures their entries take, the nested lists an entry opens,
// and that every entry either runs a command of the frame or opens a nested list.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "config/ConfigManager.h"
#include "dialog/alarm/DlgMainTimeSale.h"
#include "line5/Line5Program.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "toolbar/DlgPullDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

class MenuFrame : public CMainFrame {
public:
    using CMainFrame::BuildFunctionMenu;
    using CMainFrame::BuildFunctionMenuHK;
    using CMainFrame::FindFeatureMenuName;
    using CMainFrame::GetMenuTabDropDown;
    using CMainFrame::ShowMenuTabDropDown;
    using CMainFrame::FindSubMenuByOwner;
    using CMainFrame::FindSubMenuButton;
    using CMainFrame::UpdateTitleButtonsSkin;
};

struct FunctionMenuFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    MenuFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;

    void SetUp() override
    {
        home = apptest::UseTestHome("funcmenu");
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"menuuser", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // The function menus of one form alone in the model.
    void Build(bool bMicroTrade)
    {
        frame->m_mapMenus.clear();
        if (bMicroTrade)
            frame->BuildFunctionMenuHK();
        else
            frame->BuildFunctionMenu();
    }

    const CMainFrame::T_MenuItem* Find(int iKey, int iId) const
    {
        if (const auto* pItems = frame->GetMenuItems(iKey))
            for (const auto& item : *pItems)
                if (item.m_iCommandId == iId)
                    return &item;
        return nullptr;
    }

    // Whether the frame runs the command: a handler in its command map or one of the ranges its
    // command dispatch takes itself (the branded indicator entries).
    bool FrameRuns(int iId) const
    {
        if (iId >= int(CMainFrame::PageCmd::FeatureMenuFirst) && iId <= int(CMainFrame::PageCmd::FeatureMenuLast))
            return true;
        AFX_CMDHANDLERINFO info{};
        return frame->OnCmdMsg(UINT(iId), CN_COMMAND, nullptr, &info) != FALSE;
    }
};

struct Form {
    bool microTrade;
    const char* name;
    std::vector<int> keys;         // the top lists of the tabs that have one
    std::vector<int> absentKeys;   // the tabs of the other form only
    std::set<int> noLastPicture;   // lists whose last entry takes no last-item picture
};

// The branded categories (12) all take the arrow.
const Form kForms[] = {
    {false, "plain", {5, 7, 9, 10, 12, 13}, {}, {12}},
    {true, "micro trade", {5, 7, 9, 10}, {12, 13, 51}, {9, 58}},
};

TEST_F(FunctionMenuFixture, EachFormFillsItsListsAndEveryEntryRunsOrOpensANestedList)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        Build(form.microTrade);
        for (int key : form.absentKeys)
            EXPECT_EQ(frame->GetMenuItems(key), nullptr) << key;
        // Walk every list reachable from the tabs' lists.
        std::vector<int> pending = form.keys;
        std::set<int> seen;
        while (!pending.empty()) {
            const int key = pending.back();
            pending.pop_back();
            if (!seen.insert(key).second)
                continue;
            const auto* pItems = frame->GetMenuItems(key);
            ASSERT_NE(pItems, nullptr) << "key " << key;
            ASSERT_GE(pItems->size(), 2u) << key;
            // The first entry takes the first-item picture, the last the last-item one.
            if (key != CMainFrame::kMenuIndicators) {
                EXPECT_EQ(pItems->front().m_pImage, frame->GetCaptionImage(2)) << key;
            }
            EXPECT_EQ(pItems->back().m_pImage == frame->GetCaptionImage(3), form.noLastPicture.count(key) == 0) << key;
            for (const auto& item : *pItems) {
                SCOPED_TRACE(item.m_iCommandId);
                EXPECT_NE(item.m_pImage, nullptr);
                EXPECT_FALSE(item.m_StrText.IsEmpty());
                EXPECT_FALSE(item.m_StrText2.IsEmpty());
                const int sub = frame->GetSubMenuKey(item.m_iCommandId);
                EXPECT_EQ(item.m_bHasSubMenu, sub != 0);
                if (sub != 0)
                    pending.push_back(sub);  // and its list must exist (checked when walked)
                else
                    EXPECT_TRUE(FrameRuns(item.m_iCommandId)) << "a dead entry";
            }
        }
    }
}

// An entry is enabled exactly when what it opens exists: the entries whose dialog or bar is
// still to come and the web entries without an address are disabled (and their drop-down
// button too), every other entry of both forms is enabled; 主力监控 opens its dialog.
TEST_F(FunctionMenuFixture, EntriesAreEnabledExactlyWhenWhatTheyOpenExists)
{
    struct Row {
        int id;
        const char* waitsFor;  // the frame's hook that still does nothing
    };
    const std::vector<Row> waiting = {};  // none today: every entry opens its window
    // The web entries, whose address the test home does not configure (and the offline
    // session has no user), and 帮助说明 without a help entry: they would open nothing, so
    // they are disabled.
    const std::set<int> web = {2436, 2437, 2413, 2414, 2415, 2063, 2065, 2066, 2067,
                               2400, 2403, 2404, 2070, 2402, 2409, 2330, 2062};
    // The outside programs (update, calculator, remote help) are not installed in the test's
    // program folder: their entries are disabled too.
    const std::set<int> programs = {2502, 2534, 2069};
    auto waits = [&](int id) {
        if (web.count(id) || programs.count(id))
            return true;
        for (const Row& row : waiting)
            if (row.id == id)
                return true;
        return false;
    };
    std::set<int> seenWaiting;
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        Build(form.microTrade);
        for (const auto& [key, items] : frame->m_mapMenus)
            for (const auto& item : items) {
                EXPECT_EQ(frame->IsMenuEntryAvailable(item.m_iCommandId), !waits(item.m_iCommandId))
                    << item.m_iCommandId;
                if (waits(item.m_iCommandId))
                    seenWaiting.insert(item.m_iCommandId);
            }
    }
    for (const Row& row : waiting)
        EXPECT_EQ(seenWaiting.count(row.id), 1u) << row.id << " is no entry of either form (" << row.waitsFor << ")";
    for (int id : web)
        EXPECT_EQ(seenWaiting.count(id), 1u) << id << " is no entry of either form";
    for (int id : programs)
        EXPECT_EQ(seenWaiting.count(id), 1u) << id << " is no entry of either form";

    // 工具 drops down with 主力监控 and 画线工具 enabled.
    Build(false);
    frame->ShowMenuTabDropDown(2002);
    pt::Pump();
    int checked = 0;
    for (const CNCButton& btn : frame->m_aMenuButtons) {
        if (btn.GetControlId() == 2326 || btn.GetControlId() == 2338) {
            EXPECT_TRUE(btn.IsEnable()) << btn.GetControlId();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
    frame->ShowMenuTabDropDown(2002);
    pt::Pump();

    ASSERT_EQ(CDlgMainTimeSale::GetOpen(), nullptr);
    frame->SendMessage(WM_COMMAND, 2326, 0);
    pt::Pump();
    CDlgMainTimeSale* dlg = CDlgMainTimeSale::GetOpen();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    dlg->DestroyWindow();
    pt::Pump();
}

// The tools lists of both forms carry 期权预警 and 商品监察; each entry shows its window and a
// second click hides it again.
TEST_F(FunctionMenuFixture, OptionAlarmAndMonitorEntriesToggleTheirWindows)
{
    const struct {
        int id;
        const wchar_t* text;
        CWnd* CMainFrame::*member;
    } entries[] = {
        {2551, L"期权预警", &CMainFrame::m_pDlgOptAlarm},
        {2552, L"商品监察", &CMainFrame::m_pDlgOptMonitor},
    };
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        Build(form.microTrade);
        for (const auto& e : entries) {
            SCOPED_TRACE(e.id);
            const CMainFrame::T_MenuItem* pItem = Find(CMainFrame::kMenuFunctions, e.id);
            ASSERT_NE(pItem, nullptr);
            EXPECT_EQ(pItem->m_StrText, CString(e.text));
            frame->SendMessage(WM_COMMAND, e.id, 0);
            pt::Pump();
            CWnd* pDlg = frame->*e.member;
            ASSERT_NE(pDlg, nullptr);
            EXPECT_TRUE(pDlg->IsWindowVisible());
            frame->SendMessage(WM_COMMAND, e.id, 0);
            pt::Pump();
            ASSERT_EQ(frame->*e.member, pDlg);
            EXPECT_FALSE(pDlg->IsWindowVisible());
        }
    }
}

TEST_F(FunctionMenuFixture, NestedListKeysAndTheDistinctTraditionalCaptions)
{
    Build(false);
    // The line-drawing tools, chips and capital flow open no nested list.
    for (int id : {2338, 2336, 2337})
        EXPECT_EQ(frame->GetSubMenuKey(id), 0) << id;
    struct Caption {
        int key, id;
        const wchar_t* traditional;
    };
    const Caption captions[] = {{9, 2534, L"珠算盤"}, {9, 2538, L"荧幕列印"}, {7, 2413, L"今日頭條"}};
    for (const Caption& c : captions) {
        const auto* pItem = Find(c.key, c.id);
        ASSERT_NE(pItem, nullptr) << c.id;
        EXPECT_EQ(pItem->m_StrText2, CString(c.traditional));
    }
    // The branded entries name their indicators; the market page and strategies name none.
    CString StrName;
    EXPECT_TRUE(frame->FindFeatureMenuName(2760, StrName));
    EXPECT_EQ(StrName, CString(L"KDJ"));
    EXPECT_FALSE(frame->FindFeatureMenuName(2807, StrName));
    Build(true);
    EXPECT_FALSE(frame->FindFeatureMenuName(2760, StrName));
}

TEST_F(FunctionMenuFixture, MarketGroupsWithoutEntriesTakeNoKeyAndAreNotCounted)
{
    std::ofstream(home / "config" / "QuoteMenu.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" data=\"QuoteMenu\"><Quote>"
           "<Menu SimpleName=\"a\" TraditionalName=\"a\" Marketid=\"1\"><Item marketType=\"1\" Marketid=\"1\" "
           "SimpleName=\"x\" TraditionalName=\"x\"/></Menu>"
           "<Menu SimpleName=\"b\" TraditionalName=\"b\" Marketid=\"-1\"/>"
           "<Menu SimpleName=\"c\" TraditionalName=\"c\" Marketid=\"2\"><Item marketType=\"1\" Marketid=\"2\" "
           "SimpleName=\"y\" TraditionalName=\"y\"/></Menu>"
           "</Quote></XMLDATA>\n";
    const fs::path cwd = fs::current_path();
    fs::current_path(home);
    ASSERT_TRUE(CConfigManager::Instance()->LoadQuoteMenu());
    fs::current_path(cwd);
    struct Case {
        int id, key;
    };
    for (const Case& c : {Case{2100, 30}, Case{2101, 0}, Case{2102, 31}, Case{2103, 0}})
        EXPECT_EQ(frame->GetSubMenuKey(c.id), c.key) << c.id;
    std::ofstream(home / "config" / "QuoteMenu.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" data=\"QuoteMenu\"><Quote/></XMLDATA>\n";
    fs::current_path(home);
    CConfigManager::Instance()->LoadQuoteMenu();
    fs::current_path(cwd);
    EXPECT_EQ(frame->GetSubMenuKey(2100), 0);
}

TEST_F(FunctionMenuFixture, EveryTitleTabHasItsListAndASkinChangeLeavesNoOldPicture)
{
    // The tabs of the title bar: each drops down a list of the plain form.
    frame->BuildMainMenu(1);
    for (int id : {2002, 2013, 2005, 2009, 2006, 2007}) {
        CMainFrame::T_MenuDropDownInfo info;
        ASSERT_TRUE(MenuFrame::GetMenuTabDropDown(UINT(id), info)) << id;
        EXPECT_NE(frame->GetMenuItems(info.m_iKind), nullptr) << id;
    }
    CMainFrame::T_MenuDropDownInfo info;
    ASSERT_TRUE(MenuFrame::GetMenuTabDropDown(2002, info));
    EXPECT_EQ(info.m_StrCaption, CString(L"工具"));
    for (int id : {2003, 2008})
        EXPECT_FALSE(MenuFrame::GetMenuTabDropDown(UINT(id), info)) << id;

    // After a skin change every entry points at a picture of the new skin.
    const int iOldSkin = CSkinManager::GetSkinType();
    CSkinManager::Ins()->ChangeSkinType(1 - iOldSkin, CString(), true);
    frame->DrawCaption();
    pt::Pump();
    std::set<Gdiplus::Image*> now;
    for (int kind = 0; kind <= 8; ++kind)
        now.insert(frame->GetCaptionImage(kind));
    for (const auto& [key, items] : frame->GetMenuMap())
        for (const auto& item : items)
            EXPECT_TRUE(!item.m_pImage || now.count(item.m_pImage)) << key << " " << item.m_iCommandId;
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
}

// A skin switch keeps the nested lists made before: the same windows, every button on a
// picture of the new skin (a market group's entries by their configured kind, the fixed lists
// by their table, the others by their entries), and 屏幕设置's last entry takes the middle
// picture as the restyling table gives it.
TEST_F(FunctionMenuFixture, SkinSwitchRestylesTheNestedListsMadeBefore)
{
    auto quoteMenu = [this](const char* groups) {
        std::ofstream(home / "config" / "QuoteMenu.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" data=\"QuoteMenu\"><Quote>"
            << groups << "</Quote></XMLDATA>\n";
        const fs::path cwd = fs::current_path();
        fs::current_path(home);
        CConfigManager::Instance()->LoadQuoteMenu();
        fs::current_path(cwd);
    };
    quoteMenu("<Menu SimpleName=\"沪深\" TraditionalName=\"滬深\" Marketid=\"1\" Pic=\"7\">"
              "<Item marketType=\"1\" Marketid=\"1\" SimpleName=\"上海A股\" TraditionalName=\"上海A股\" Pic=\"5\"/>"
              "<Item marketType=\"1\" Marketid=\"1001\" SimpleName=\"深圳A股\" TraditionalName=\"深圳A股\" Pic=\"3\"/>"
              "</Menu>");
    frame->BuildMainMenu(1);
    for (UINT tab : {2006u, 2001u, 2009u}) {
        frame->SendMessage(WM_COMMAND, tab);
        pt::Pump();
        frame->SendMessage(WM_COMMAND, tab);
        pt::Pump();
    }
    const std::vector<CDlgPullDown*> before = frame->m_aSubMenuDropDowns;
    ASSERT_GE(before.size(), 8u);
    bool bMarketGroup = false;
    for (CDlgPullDown* p : before)
        for (const CNCButton& b : p->GetButtons())
            bMarketGroup = bMarketGroup || (b.GetControlId() >= 2200 && b.GetControlId() <= 2298);
    ASSERT_TRUE(bMarketGroup) << "a market group's list was made";

    const int iOldSkin = CSkinManager::GetSkinType();
    CSkinManager::Ins()->ChangeSkinType(1 - iOldSkin, CString(), true);
    frame->UpdateTitleButtonsSkin();
    pt::Pump();
    EXPECT_EQ(frame->m_aSubMenuDropDowns, before) << "the lists made before stay";
    std::set<Gdiplus::Image*> now;
    for (int kind = 0; kind <= 8; ++kind)
        now.insert(frame->GetCaptionImage(kind));
    int buttons = 0;
    for (CDlgPullDown* p : frame->m_aSubMenuDropDowns)
        for (const CNCButton& b : p->GetButtons()) {
            ++buttons;
            EXPECT_TRUE(!b.GetImage() || now.count(b.GetImage())) << b.GetControlId();
        }
    EXPECT_GT(buttons, 20);
    CDlgPullDown* screens = frame->FindSubMenuByOwner(L"屏幕设置", true);
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(frame->FindSubMenuButton(screens->GetButtons(), 2518).GetImage(), frame->GetCaptionImage(7));
    EXPECT_EQ(frame->FindSubMenuButton(screens->GetButtons(), 2514).GetImage(), frame->GetCaptionImage(0));
    CDlgPullDown* group = frame->FindSubMenuByOwner(L"沪深", true);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(frame->FindSubMenuButton(group->GetButtons(), 2200).GetImage(), frame->GetCaptionImage(5));
    EXPECT_EQ(frame->FindSubMenuButton(group->GetButtons(), 2201).GetImage(), frame->GetCaptionImage(3));

    // Shown again, the drop-down hangs the same lists on its entries.
    frame->SendMessage(WM_COMMAND, 2006);
    pt::Pump();
    EXPECT_EQ(frame->m_aSubMenuDropDowns.size(), before.size());
    frame->SendMessage(WM_COMMAND, 2006);
    pt::Pump();
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
    frame->UpdateTitleButtonsSkin();
    quoteMenu("");
}

// Pictures of 设置 with its nested list 标题时钟 (显示 checked) in both skins; the skin is
// switched through 设置 itself, so the nested list made in the first skin is the one pictured
// in the second.
TEST_F(FunctionMenuFixture, SettingsListAndItsCheckedNestedListInBothSkins)
{
    frame->BuildMainMenu(1);
    frame->m_bShowCaptionClock = 1;
    for (int skin : {ESTBlack, ESTWhite}) {
        SCOPED_TRACE(skin);
        frame->SendMessage(WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack
                                                        : CMainFrame::SettingsCmd::SkinWhite);
        pt::Pump();
        ASSERT_EQ(CSkinManager::GetSkinType(), skin);
        frame->SendMessage(WM_COMMAND, 2006);
        pt::Pump();
        CDlgPullDown* pList = frame->GetMenuDropDown();
        ASSERT_NE(pList, nullptr);
        ASSERT_TRUE(pList->IsWindowVisible());
        CDlgPullDown* pClock = nullptr;
        for (const CNCButton& b : pList->GetButtons())
            if (b.GetControlId() == 2543)
                pClock = DYNAMIC_DOWNCAST(CDlgPullDown, b.GetChildMenu());
        ASSERT_NE(pClock, nullptr);
        pClock->ShowWindow(SW_SHOWNOACTIVATE);
        pClock->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pt::Pump();
        bool bChecked = false;
        for (const CNCButton& b : pClock->GetButtons())
            if (b.GetControlId() == 2544)
                bChecked = b.GetCheck() != 0;
        EXPECT_TRUE(bChecked);
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        EXPECT_TRUE(pt::RenderToPng(pList->GetSafeHwnd(), pt::OutputPath("settings_list" + suffix)));
        EXPECT_TRUE(pt::RenderToPng(pClock->GetSafeHwnd(), pt::OutputPath("settings_clock_sublist" + suffix)));
        pClock->ShowWindow(SW_HIDE);
        frame->SendMessage(WM_COMMAND, 2006);
        pt::Pump();
    }
}

TEST_F(FunctionMenuFixture, SettingsDropDownNestsItsListsWithTheirChecks)
{
    frame->BuildMainMenu(1);
    frame->m_bShowCaptionClock = 1;
    frame->SendMessage(WM_COMMAND, 2006);
    pt::Pump();
    CDlgPullDown* pList = frame->GetMenuDropDown();
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(pList->IsWindowVisible());
    EXPECT_EQ(pList->GetOwnerName(true), CString(L"设置"));
    auto nested = [&](int id) -> CDlgPullDown* {
        for (const CNCButton& b : pList->GetButtons())
            if (int(b.GetControlId()) == id)
                return DYNAMIC_DOWNCAST(CDlgPullDown, b.GetChildMenu());
        return nullptr;
    };
    auto checked = [](CDlgPullDown* p, int id) {
        for (const CNCButton& b : p->GetButtons())
            if (int(b.GetControlId()) == id)
                return b.GetCheck() != 0;
        return false;
    };
    CDlgPullDown* pClock = nested(2543);
    ASSERT_NE(pClock, nullptr);
    EXPECT_TRUE(checked(pClock, 2544));
    EXPECT_FALSE(checked(pClock, 2545));
    CDlgPullDown* pSkins = nested(2525);
    ASSERT_NE(pSkins, nullptr);
    const int skin = CSkinManager::GetSkinType();
    EXPECT_EQ(checked(pSkins, 2526), skin == 0);
    EXPECT_EQ(checked(pSkins, 2527), skin == 1);
    ASSERT_NE(nested(2528), nullptr);
    EXPECT_EQ(nested(2528)->GetButtons().size(), 3u);  // larger, smaller, bold
    frame->SendMessage(WM_COMMAND, 2006);
    pt::Pump();
    EXPECT_FALSE(pList->IsWindowVisible());

    // "隐藏" chosen: opened again, the same nested list checks the other entry.
    pClock->SendMessage(WM_COMMAND, 2545);
    pt::Pump();
    EXPECT_EQ(frame->m_bShowCaptionClock, 0);
    frame->SendMessage(WM_COMMAND, 2006);
    pt::Pump();
    ASSERT_TRUE(pList->IsWindowVisible());
    EXPECT_EQ(nested(2543), pClock);
    EXPECT_FALSE(checked(pClock, 2544));
    EXPECT_TRUE(checked(pClock, 2545));

    // The other skin chosen in "皮肤" switches to it; shown again, that skin is the checked one.
    const int other = 1 - skin;
    pSkins->SendMessage(WM_COMMAND, other == 0 ? 2526 : 2527);
    pt::Pump();
    EXPECT_EQ(CSkinManager::GetSkinType(), other);
    EXPECT_FALSE(pList->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, 2006);
    pt::Pump();
    ASSERT_TRUE(pList->IsWindowVisible());
    CDlgPullDown* pSkinsNow = nested(2525);  // the pictures changed: the lists were built anew
    ASSERT_NE(pSkinsNow, nullptr);
    EXPECT_EQ(checked(pSkinsNow, 2526), other == 0);
    EXPECT_EQ(checked(pSkinsNow, 2527), other == 1);
    frame->SendMessage(WM_COMMAND, 2006);
    pt::Pump();
    CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
}

} // namespace

// The line-5 program lists fewer rankings and news, names the connection entry after the main
// quote station, offers the message board under help and leaves MACD out of the momentum list;
// the extended quote entry joins only with an extended server (the embedded market has none).
TEST_F(FunctionMenuFixture, TheSecondProgramsListsDifferWhereItsMenusDo)
{
    auto ids = [&](int iKey) {
        std::vector<int> a;
        if (const auto* pItems = frame->GetMenuItems(iKey))
            for (const auto& item : *pItems)
                a.push_back(item.m_iCommandId);
        return a;
    };
    struct Case {
        bool line5;
        bool microTrade;
        const wchar_t* connection;
        const wchar_t* connection2;
    };
    for (const Case& c : {Case{false, false, L"断开连线", L"斷開連綫"}, Case{true, false, L"断开行情主站", L"斷開行情主站"},
                          Case{false, true, L"断开连线", L"斷開連綫"}, Case{true, true, L"断开行情主站", L"斷開行情主站"}}) {
        SCOPED_TRACE(std::string(c.line5 ? "line 5" : "line 4") + (c.microTrade ? ", micro trade" : ""));
        SetLine5Program(c.line5);
        Build(c.microTrade);
        const auto* pConnection = Find(CMainFrame::kMenuSettings, 2506);
        ASSERT_NE(pConnection, nullptr);
        EXPECT_EQ(pConnection->m_StrText, CString(c.connection));
        EXPECT_EQ(pConnection->m_StrText2, CString(c.connection2));
        EXPECT_EQ(Find(CMainFrame::kMenuSettings, 2546), nullptr);
        const std::vector<int> help = ids(CMainFrame::kMenuHelp);
        const bool board = c.line5 && !c.microTrade;
        EXPECT_EQ(std::count(help.begin(), help.end(), 2071), board ? 1 : 0);
        if (board) {
            const auto at = std::find(help.begin(), help.end(), 2069);
            ASSERT_NE(at, help.end());
            ASSERT_NE(at + 1, help.end());
            EXPECT_EQ(*(at + 1), 2071);
            EXPECT_EQ(Find(CMainFrame::kMenuHelp, 2071)->m_pImage, frame->GetCaptionImage(7));
        }
        if (c.microTrade)
            continue;
        if (c.line5) {
            EXPECT_EQ(ids(CMainFrame::kMenuRankings), std::vector<int>({2437}));
            EXPECT_EQ(Find(CMainFrame::kMenuRankings, 2437)->m_pImage, frame->GetCaptionImage(3));
            EXPECT_EQ(ids(CMainFrame::kMenuNews), std::vector<int>({2413, 2403, 2404}));
            EXPECT_EQ(Find(67, 2782), nullptr);
        } else {
            EXPECT_EQ(ids(CMainFrame::kMenuRankings), std::vector<int>({2436, 2437}));
            EXPECT_EQ(ids(CMainFrame::kMenuNews).size(), 6u);
            EXPECT_NE(Find(67, 2782), nullptr);
        }
    }
    SetLine5Program(false);
}
