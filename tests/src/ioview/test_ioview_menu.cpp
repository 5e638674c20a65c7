// The views' context menus per state (merchandise, default block, tabs, split lock, group,
// page kind), the insert-content list from the view-type table, and the commands a view
// takes itself: user blocks through the frame's pending change, marks, and the menu update.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/plain_test_view.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/trend/IoViewTrend.h"
#include "platform_test.h"
#include "../picture_checks.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The platform's test hook for pop-up menus: no pop-up shows; the hook picks the command.
namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
// Declared here by hand, so the signature must match the platform's definition exactly or the test
// does not link. A null hook brings back the real pop-up, which the PNG test needs.
void SetMenuTrackHook(MenuTrackHook hook);
} // namespace platform::ui

namespace fs = std::filesystem;

namespace {

// The empty override keeps code under test that asks for a restart from relaunching the test
// process.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Replaces what would open real dialogs: the mark manager becomes a counter and the keyboard
// spirit a bare window. SetBlockMenu writes the frame's own record array, so tests need no block
// menu loaded from elsewhere.
class MenuFrame : public CMainFrame {
public:
    int markManagerRuns = 0;
    // The frame owns these objects until it is destroyed itself, so a test can still ask about a
    // spirit after the view has closed it.
    std::vector<std::unique_ptr<CWnd>> spirits;  // keyboard-spirit stand-ins, 300 x 200
    void RunMarkManager() override { ++markManagerRuns; }
    CWnd* CreateKeyBoardDlg(CWnd*, int, const MSG*) override
    {
        auto pDlg = std::make_unique<CWnd>();
        // Created without WS_VISIBLE, so a visible spirit later proves that the view showed it.
        if (!pDlg->CreateEx(0, AfxRegisterWndClass(0), L"spirit", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0))
            return nullptr;
        spirits.push_back(std::move(pDlg));
        // The pointer is taken from the vector because the move above has left pDlg empty. The
        // caller borrows it and must not delete it.
        return spirits.back().get();
    }
    // Replaces the whole list. A record with command 0 is a header, and the records after it
    // belong to it until the next header.
    void SetBlockMenu(const std::vector<std::pair<const wchar_t*, int>>& aRecords)
    {
        m_aBlockMenuInfos.RemoveAll();
        for (const auto& [pszName, iCommand] : aRecords) {
            T_BlockMenuInfo Info;
            Info.m_StrName = pszName;
            Info.m_iCommand = iCommand;
            m_aBlockMenuInfos.Add(Info);
        }
    }
};

// An ordinary view whose merchandise and block dialogs the test sets.
class MenuView : public CPlainTestView {
public:
    CString addBlock;                  // SelectUserBlock's choice; empty: cancelled
    std::vector<CString> removeBlocks; // SelectUserBlocksToRemove's choice; empty: cancelled
    // Stores the bare pointer without any of the work a real change of merchandise may do; null
    // stands for a view without one.
    void SetMerch(CMerch* p) { m_pMerchXml = p; }
    using CIoViewBase::BuildStdPopupMenu;

protected:
    bool SelectUserBlock(T_Block& Block) override
    {
        // The name is written even when the choice counts as cancelled, so the return value alone
        // tells the caller whether to go on.
        Block.m_StrName = addBlock;
        return !addBlock.IsEmpty();
    }
    bool SelectUserBlocksToRemove(CMerch*, CStringArray& aNames) override
    {
        // Names are appended to the caller's array, not put in place of what it holds.
        for (const CString& s : removeBlocks)
            aNames.Add(s);
        return !removeBlocks.empty();
    }
};

// Records what an update handler does to one command. The start value -1 means the handler did not
// touch that state, which keeps "left alone" apart from "disabled" or "unchecked" (0). The
// overrides skip the base class, so no real menu is needed behind the probe.
struct StateProbe : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { checked = nCheck; }
};

// The items of a menu: texts, "-" for separators, "<text>>" for pop-ups.
std::vector<std::wstring> Items(CMenu* pMenu)
{
    std::vector<std::wstring> items;
    // Null for a plain CMenu as well as for a null pointer; the texts then come from
    // GetMenuString.
    auto* pNew = dynamic_cast<CNewMenu*>(pMenu);
    // The test of pMenu in the loop condition makes a null menu give an empty list instead of a
    // crash.
    for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i) {
        // Owner-drawn items keep their text in the item data, so that is asked first, by position
        // because separators and pop-ups have no usable command id.
        CNewMenuItemData* pData = pNew ? pNew->FindMenuItem(UINT(i), MF_BYPOSITION) : nullptr;
        if (pData && pData->m_bSeparator) {
            items.push_back(L"-");
            continue;
        }
        CString StrText;
        if (pData)
            StrText = pData->GetString();
        else
            pMenu->GetMenuString(UINT(i), StrText, MF_BYPOSITION);
        std::wstring s(StrText.GetString());
        if (pMenu->GetSubMenu(i))
            s += L">";
        items.push_back(s);
    }
    return items;
}

std::vector<UINT> Ids(CMenu* pMenu)
{
    std::vector<UINT> ids;
    // Positions are kept one to one: a separator gives 0 and a pop-up gives UINT(-1), so expected
    // lists must hold a 0 wherever a separator stands.
    for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i)
        ids.push_back(pMenu->GetMenuItemID(i));
    return ids;
}

bool Has(const std::vector<UINT>& ids, UINT nID)
{
    return std::find(ids.begin(), ids.end(), nID) != ids.end();
}

// A small view-type table: the quote list, the trend chart and a kind the menu leaves out.
T_IoViewObject g_aTable[] = {
    T_IoViewObject(33358, 0, TRUE, L"报价表", L"報價表", L"报价表", L"", L"", L"IoViewReport", 2,
                   RUNTIME_CLASS(CIoViewReport)),
    T_IoViewObject(33351, 0, FALSE, L"分时走势", L"分時走勢", L"分时走势", L"", L"", L"IoViewTrend", 1,
                   RUNTIME_CLASS(CIoViewTrend)),
    T_IoViewObject(33399, 0, FALSE, L"套利", L"套利", L"套利", L"", L"", L"IoViewTrendArbitrage", 1,
                   RUNTIME_CLASS(CIoViewTrend)),
};

// The embedded market logged in offline, a frame with one blank page whose pane holds the view.
class ViewMenuTest : public ::testing::Test {
protected:
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    MenuFrame* frame = nullptr;
    // Kept beside the pointer so that TearDown can ask Windows whether the frame still lives
    // without touching an object that may have gone with its window.
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    MenuView* view = nullptr;
    fs::path home;
    int savedCount = 0;
    // The view-type table is global to the process, so the former table and count are put back
    // after each test.
    T_IoViewObject* savedTable = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("viewmenu");
        // Moved before the session opens, so that user files go to the test's own folder; the
        // resource root is passed back unchanged.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        // A failure here leaves SetUp and skips the test body, but TearDown still runs, which is
        // why it checks the frame first.
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"menuuser", center, frame, hFrame, page, host));
        view = AddView();
        savedTable = CFaceScheme::GetIoViewObjects();
        savedCount = CFaceScheme::GetIoViewObjectCount();
        // With three known rows the expected insert lists do not depend on the program's full
        // table. The third row has the same runtime class as the trend chart, so leaving it out of
        // the menu cannot rest on the class.
        CFaceScheme::SetIoViewObjects(int(std::size(g_aTable)), g_aTable);
        // The mark manager is a singleton; marks left by an earlier test would change the checks
        // in the mark menu.
        CMarkManager::Instance().ResetForTest();
        platform::test::Pump();
    }

    void TearDown() override
    {
        // The hook set by a test captures that test's locals by reference and must not outlive
        // them.
        platform::ui::SetMenuTrackHook(nullptr);
        CCfmManager::Instance().SetUserFolder(L"");
        CFaceScheme::SetIoViewObjects(savedCount, savedTable);
        // Keys 13 and 17 are the ones the insert tests add to the shared scheme map; erasing a
        // missing key does nothing.
        CIoViewReport::GetHeaderSchemeMap().erase(13);
        CIoViewReport::GetHeaderSchemeMap().erase(17);
        CMarkManager::Instance().ResetForTest();
        if (frame && ::IsWindow(hFrame)) {
            // Lets go of the current spirit while the frame is still whole, since the spirit
            // objects are members of MenuFrame.
            frame->SetKeyBoardDlg(nullptr);
            frame->DestroyWindow();
        }
        // The session ends after the frame is gone, and the folder goes last because the session
        // may still use it until then.
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    MenuView* AddView()
    {
        auto* pView = new MenuView;
        CIoViewManager& manager = host->GetIoViewManager();
        // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(manager.AddIoView(pView));
        // Tab 0 is selected after each add, also when the page already had a tab, so a test does
        // not depend on which tab the add left current.
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        return pView;
    }

    CMerch* Stock() { return center->GetMerchManager()->FindMerch(L"600000", 1); }

    CUserBlockManager& Blocks() { return *CUserBlockManager::Instance(); }

    void AddBlock(const wchar_t* pszName)
    {
        // Writes straight to the store, past the frame's pending change, so the block exists at
        // once and needs no Pump.
        T_Block Block;
        Block.m_StrName = pszName;
        Blocks().AddUserBlock(Block);
    }

    // SendMessage returns after the handler has run. What the handler leaves to the frame's
    // pending change still needs a Pump before the store shows it.
    void Command(CIoViewBase* pView, UINT nID) { pView->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
};

// ---- menus per state -------------------------------------------------------------------------------

TEST_F(ViewMenuTest, StandardMenuPerState)
{
    // The items common to the unlocked states, in menu order; each case puts its head before them
    // and the loop drops or adds single items.
    const std::vector<std::wstring> tail = {L"插入内容>", L"关闭内容", L"全屏/恢复 F7", L"分割窗口>", L"关闭窗口",
                                            L"风格设置", L"版面布局"};
    // The label of the first merchandise item contains this name, so it is read from the store and
    // not written into the expected text.
    const CString StrDefault = Blocks().GetUserOptionsBlockName();
    ASSERT_FALSE(StrDefault.IsEmpty());
    const std::wstring addDefault = L"加入[" + std::wstring(StrDefault.GetString()) + L"]\tAl+Z";
    // The order of the rows matters: a second view is added for the third row and stays, so the
    // rows that need a single tab must come first.
    const struct {
        bool bMerch;
        bool bSecondTab;
        bool bLocked;
        std::vector<std::wstring> head;  // before the insert pop-up
        bool bSwitchTab;
    } cases[] = {
        {false, false, false, {}, false},
        {true, false, false, {addDefault, L"加入自选板块\tCtrlL+Z", L"从板块删除\tAl+D", L"标记当前商品>"}, false},
        {true, true, false, {addDefault, L"加入自选板块\tCtrlL+Z", L"从板块删除\tAl+D", L"标记当前商品>"}, true},
        {false, true, true, {}, true},
    };
    for (const auto& c : cases) {
        view->SetMerch(c.bMerch ? Stock() : nullptr);
        // The third row raises the count from 1 to 2; the fourth then finds 2 and adds nothing.
        if (c.bSecondTab && host->GetIoViewManager().GetIoViewCount() < 2)
            AddView();
        page->SetLockedSplit(c.bLocked);
        CNewMenu menu;
        menu.CreatePopupMenu();
        view->AppendStdMenu(&menu);
        std::vector<std::wstring> expected = c.head;
        for (const std::wstring& s : tail) {
            // The lock takes away five of the seven tail items and leaves full screen and style
            // settings.
            if (c.bLocked && (s == L"插入内容>" || s == L"关闭内容" || s == L"分割窗口>" || s == L"关闭窗口" ||
                              s == L"版面布局"))
                continue;
            expected.push_back(s);
            // In an unlocked page the tab switch stands right after the close-content item.
            if (s == L"关闭内容" && c.bSwitchTab)
                expected.push_back(L"内容切换 TAB");
        }
        // With the close-content item gone, the switch moves to the end of the head. For the
        // fourth row the head is empty, so the expected menu is the switch, full screen, style
        // settings.
        if (c.bLocked && c.bSwitchTab)
            expected.insert(expected.begin() + ptrdiff_t(c.head.size()), L"内容切换 TAB");
        EXPECT_EQ(Items(&menu), expected) << c.bMerch << c.bSecondTab << c.bLocked;
        menu.DestroyMenu();
    }
    // Unlocked again, since the mark pop-up below is checked in the ordinary state.
    page->SetLockedSplit(false);

    // The mark pop-up: remove, text, six marks, manager.
    view->SetMerch(Stock());
    CNewMenu menu;
    menu.CreatePopupMenu();
    view->AppendStdMenu(&menu);
    CNewMenu* pMark = menu.GetSubMenu(L"标记当前商品");
    ASSERT_NE(pMark, nullptr);
    // The zeros are separators. A mark's command is 46013 plus its type, so 46016 sets type 3.
    EXPECT_EQ(Ids(pMark), (std::vector<UINT>{46012, 0, 46013, 46014, 46015, 46016, 46017, 46018, 46019, 0, 46020}));
    menu.DestroyMenu();
}

TEST_F(ViewMenuTest, WithoutADefaultBlockNameTheAddToDefaultItemIsMissing)
{
    view->SetMerch(Stock());
    Blocks().DelUserBlock(Blocks().GetUserOptionsBlockName());
    // The store may refuse to give up its default block; the state under test cannot be reached
    // then, so the test is skipped and not failed.
    if (!Blocks().GetUserOptionsBlockName().IsEmpty())
        GTEST_SKIP() << "the store keeps its default block";
    CNewMenu menu;
    menu.CreatePopupMenu();
    view->AppendStdMenu(&menu);
    const std::vector<UINT> ids = Ids(&menu);
    // 35146 adds to the default block and needs its name; 35149 and 35148 ask for the blocks in a
    // dialog and so stay.
    EXPECT_FALSE(Has(ids, 35146));
    EXPECT_TRUE(Has(ids, 35149));
    EXPECT_TRUE(Has(ids, 35148));
    menu.DestroyMenu();
}

TEST_F(ViewMenuTest, InsertMenuListsTheQuoteListSchemesAndTheInsertableKinds)
{
    auto& schemes = CIoViewReport::GetHeaderSchemeMap();
    schemes[13].m_StrName = L"十三";
    // An empty name makes the menu build the text from the scheme's key, which gives the entry
    // ending in 17 checked below.
    schemes[17].m_StrName = L"";
    CNewMenu menu;
    menu.CreatePopupMenu();
    // The last argument chooses what the quote list entry opens: 0 lists the column schemes, 1 the
    // frame's block menu records.
    CIoViewBase::AppendIoViewsMenu(&menu, 0);
    EXPECT_EQ(Items(&menu), (std::vector<std::wstring>{L"报价表>", L"分时走势"}));
    CNewMenu* pReport = menu.GetSubMenu(0);
    ASSERT_NE(pReport, nullptr);
    const std::vector<UINT> ids = Ids(pReport);
    // A scheme's command is 46080 plus its key: 17 gives 46097, and 13 would give 46093 but is
    // expected to be left out although it has a name.
    EXPECT_FALSE(Has(ids, 46080 + 13));
    EXPECT_TRUE(Has(ids, 46097));
    EXPECT_FALSE(Has(ids, UINT(46080 - 1)));  // the default scheme, id -1
    EXPECT_EQ(Items(pReport).back(), L"报价表类型17");
    menu.DestroyMenu();

    // The cast chooses the CNewMenu overload, as there is also one for a plain CMenu. The call
    // passes if it returns without touching the null menu.
    CIoViewBase::AppendIoViewsMenu(static_cast<CNewMenu*>(nullptr), 0);  // nothing for no menu
}

TEST_F(ViewMenuTest, InsertMenuWithTheBlockMenuGroupsRecordsUnderTheirHeaders)
{
    // Three headers with command 0 split the four records into groups of two, one and one.
    frame->SetBlockMenu({{L"沪深", 0}, {L"上证A股", 46900}, {L"深证A股", 46901}, {L"香港证券", 0},
                         {L"港股主板", 46902}, {L"期货", 0}, {L"中金所", 46903}});
    CNewMenu menu;
    menu.CreatePopupMenu();
    CIoViewBase::AppendIoViewsMenu(&menu, 1);
    CNewMenu* pReport = menu.GetSubMenu(0);
    ASSERT_NE(pReport, nullptr);
    // The separator before the last group takes position 2, so that group's pop-up is found at
    // position 3 below.
    EXPECT_EQ(Items(pReport), (std::vector<std::wstring>{L"沪深>", L"香港证券>", L"-", L"期货>"}));
    EXPECT_EQ(Ids(pReport->GetSubMenu(0)), (std::vector<UINT>{46900, 46901}));
    EXPECT_EQ(Ids(pReport->GetSubMenu(1)), (std::vector<UINT>{46902}));
    EXPECT_EQ(Ids(pReport->GetSubMenu(3)), (std::vector<UINT>{46903}));
    menu.DestroyMenu();
}

// With nothing to choose under it (no column scheme but the default one, no block menu) the
// quote list entry inserts a plain quote list instead of opening an empty list.
TEST_F(ViewMenuTest, InsertMenuOffersAPlainQuoteListWhenItsListWouldBeEmpty)
{
    auto& schemes = CIoViewReport::GetHeaderSchemeMap();
    // A full copy, because the map is shared by the whole process and is emptied next.
    const auto kept = schemes;
    schemes.clear();
    // Indexing creates the default scheme, which the list leaves out, so nothing remains to
    // choose.
    schemes[-1];
    frame->SetBlockMenu({{L"沪深", 0}});  // a header without records
    // Both ways of filling the list must find nothing: 0 sees just the default scheme, 1 sees a
    // header without records.
    for (DWORD dwBlockMenu : {DWORD(0), DWORD(1)}) {
        CNewMenu menu;
        menu.CreatePopupMenu();
        CIoViewBase::AppendIoViewsMenu(&menu, dwBlockMenu);
        EXPECT_EQ(Items(&menu), (std::vector<std::wstring>{L"报价表", L"分时走势"})) << dwBlockMenu;
        // 33358 is the quote list's own id in the table, so the entry is a command here and not a
        // pop-up.
        EXPECT_TRUE(Has(Ids(&menu), 33358)) << dwBlockMenu;
        menu.DestroyMenu();
    }
    // The loop holds EXPECT checks alone, so a failed one cannot skip this restore.
    schemes = kept;
}

TEST_F(ViewMenuTest, APlainMenuGetsTheSameInsertList)
{
    // Gives the quote list entry one scheme to show; without it the entry could turn into a plain
    // command, as in the test above.
    CIoViewReport::GetHeaderSchemeMap()[17].m_StrName = L"";
    CMenu menu;
    menu.CreatePopupMenu();
    // The result counts the entries at the top level: the quote list with its pop-up as one, and
    // the trend chart.
    EXPECT_EQ(CIoViewBase::AppendIoViewsMenu(&menu, DWORD(0)), 2);
    EXPECT_EQ(Items(&menu), (std::vector<std::wstring>{L"报价表>", L"分时走势"}));
    menu.DestroyMenu();
}

TEST_F(ViewMenuTest, GroupMenuChecksTheManagersGroup)
{
    // Group n has the command 63023 + n, so group 3 must put the check on 63026.
    host->GetIoViewManager().SetGroupId(3);
    CNewMenu menu;
    menu.CreatePopupMenu();
    view->AppendIoViewGroupMenu(&menu);
    CNewMenu* pGroup = menu.GetSubMenu(L"视图分组");
    ASSERT_NE(pGroup, nullptr);
    // The ids from 63023 to 63054 are 32 commands; the menu has one item more than that.
    ASSERT_EQ(pGroup->GetMenuItemCount(), 33u);
    EXPECT_EQ(pGroup->GetMenuItemID(0), 63023u);
    EXPECT_EQ(pGroup->GetMenuItemID(32), 63054u);
    // Goes through the whole range, so a second check mark left on another group fails too.
    for (UINT nID = 63023; nID <= 63054; ++nID)
        EXPECT_EQ((pGroup->GetMenuState(nID, MF_BYCOMMAND) & MF_CHECKED) != 0, nID == 63026) << nID;
    menu.DestroyMenu();

    MenuView lone;  // no manager: no pop-up
    CNewMenu other;
    other.CreatePopupMenu();
    lone.AppendIoViewGroupMenu(&other);
    EXPECT_EQ(other.GetMenuItemCount(), 0u);
    other.DestroyMenu();
}

TEST_F(ViewMenuTest, ListHeadAndTailLoseCopyAndPasteOutsideAUserPage)
{
    CNewMenu menu;
    menu.CreatePopupMenu();
    EXPECT_EQ(view->AppendCommonHeadMenu(&menu, true), 2);  // a blank page is no user page
    // Copy and paste would show up here as extra texts, because the whole list is compared.
    EXPECT_EQ(Items(&menu), (std::vector<std::wstring>{L"返回", L"-", L"插入内容>", L"关闭内容", L"分割窗口>",
                                                        L"关闭窗口", L"-", L"版面布局", L"-", L"字体放大 CTRL+↑",
                                                        L"字体缩小 CTRL+↓", L"全屏/恢复 F7"}));
    view->AppendCommonTailMenu(&menu);
    const std::vector<UINT> ids = Ids(&menu);
    // The tail is appended to the same menu, so its two commands are looked for at the end and the
    // head's items do not matter.
    EXPECT_EQ(ids[ids.size() - 2], 32881u);
    EXPECT_EQ(ids.back(), 32780u);
    menu.DestroyMenu();

    // In a split-locked page the layout items go and no two separators meet.
    page->SetLockedSplit(true);
    CNewMenu locked;
    locked.CreatePopupMenu();
    view->AppendCommonHeadMenu(&locked, false);
    // Unlocked, the head has three separators; with the layout items between them gone, a single
    // one may remain.
    EXPECT_EQ(Items(&locked), (std::vector<std::wstring>{L"返回", L"-", L"字体放大 CTRL+↑", L"字体缩小 CTRL+↓"}));
    locked.DestroyMenu();
    page->SetLockedSplit(false);
}

TEST_F(ViewMenuTest, OnAUserOnlyPageCopyAndPasteStay)
{
    CCfmManager& pages = CCfmManager::Instance();
    // The user folder is set before saving, so that the page is stored as the user's own; TearDown
    // clears it again.
    pages.SetUserFolder(L"menuuser");
    ASSERT_TRUE(pages.SaveActiveFrameAsCfm(L"我的页面"));
    ASSERT_TRUE(pages.IsActiveCfmUserOnly());
    // The page's name in the other Chinese script is the same page.
    page->SetCfmName(L"我的頁面");
    EXPECT_TRUE(pages.IsActiveCfmUserOnly());
    // The saved name is put back so that the menus below are built for the page as it was stored.
    page->SetCfmName(L"我的页面");

    CNewMenu head;
    head.CreatePopupMenu();
    EXPECT_EQ(view->AppendCommonHeadMenu(&head, false), 1);
    // 63077 and 63078 are the copy and paste commands, absent on the blank page of the test above.
    EXPECT_TRUE(Has(Ids(&head), 63077));
    EXPECT_TRUE(Has(Ids(&head), 63078));
    head.DestroyMenu();

    CNewMenu menu;
    CNewMenu* pPopup = view->BuildStdPopupMenu(menu);
    // The returned menu is not destroyed on its own; the test cleans up through the menu it passed
    // in.
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(Has(Ids(pPopup), 63077));
    EXPECT_TRUE(Has(Ids(pPopup), 63078));
    menu.DestroyMenu();
}

TEST_F(ViewMenuTest, ReportPartOutsideAPageKeepsOnlyTheFontItems)
{
    MenuView lone;  // in no page
    CNewMenu menu;
    menu.CreatePopupMenu();
    // An item of the caller's own shows that a separator is put between it and the appended ones.
    // The empty menu further down must not start with one.
    menu.AppendODMenu(L"自有", MF_OWNERDRAW, 100);
    lone.AppendStdReportPartMenu(&menu);
    EXPECT_EQ(Items(&menu), (std::vector<std::wstring>{L"自有", L"-", L"字体放大 CTRL+↑", L"字体缩小 CTRL+↓"}));
    menu.DestroyMenu();

    CNewMenu inPage;
    inPage.CreatePopupMenu();
    view->AppendStdReportPartMenu(&inPage);
    EXPECT_EQ(Items(&inPage), (std::vector<std::wstring>{L"插入内容>", L"关闭内容", L"分割窗口>", L"关闭窗口", L"-",
                                                          L"版面布局", L"-", L"字体放大 CTRL+↑", L"字体缩小 CTRL+↓"}));
    inPage.DestroyMenu();
}

TEST_F(ViewMenuTest, StandardPopupIsTrackedForTheFrameWithoutTheSwitchForOneTab)
{
    std::vector<std::wstring> items;
    HWND owner = nullptr;
    // The items are read inside the hook, while the menu is still being tracked; afterwards its
    // handle need not exist any more.
    platform::ui::SetMenuTrackHook([&](HMENU hMenu, HWND hOwner) {
        owner = hOwner;
        // FromHandle gives the CNewMenu itself only if that object is attached to the handle.
        // Otherwise the cast fails and the marker text makes the comparison fail.
        CNewMenu* pMenu = dynamic_cast<CNewMenu*>(CMenu::FromHandle(hMenu));
        items = pMenu ? Items(pMenu) : std::vector<std::wstring>{L"not owner-drawn"};
        // 0 means that no command was picked, so showing the menu has no further effect.
        return UINT(0);
    });
    view->DoShowStdPopupMenu();
    platform::test::Pump();
    // The frame must own the pop-up, as its commands and menu updates then go to the frame first
    // and not straight to the view.
    EXPECT_EQ(owner, hFrame);
    EXPECT_EQ(items, (std::vector<std::wstring>{L"插入内容>", L"关闭内容", L"全屏/恢复 F7", L"分割窗口>", L"关闭窗口",
                                                 L"-", L"风格设置", L"版面布局", L"-", L"字体放大 CTRL+↑",
                                                 L"字体缩小 CTRL+↓"}));

    AddView();
    CNewMenu menu;
    CNewMenu* pPopup = view->BuildStdPopupMenu(menu);
    ASSERT_NE(pPopup, nullptr);
    // 34003 is the tab switch, missing from the list above and present once the page has a second
    // tab.
    EXPECT_TRUE(Has(Ids(pPopup), 34003));
    CNewMenu* pInsert = pPopup->GetSubMenu(L"插入内容");
    ASSERT_NE(pInsert, nullptr);
    // No block menu here: the quote list entry inserts a plain list.
    EXPECT_EQ(Items(pInsert), (std::vector<std::wstring>{L"报价表", L"分时走势"}));
    menu.DestroyMenu();
}

// The standard menu as the user sees it, for a look (no hook: the real pop-up is tracked).
TEST_F(ViewMenuTest, StandardPopupRendersToPng)
{
    // Tracking a real pop-up blocks inside the menu's own message loop. That loop still dispatches
    // timers, so a timer on this helper window is how the test acts while the menu is open.
    struct TickWnd : CWnd {
        std::function<void()> onTick;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_TIMER && wParam == 77 && onTick) {
                onTick();
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } tick;
    ASSERT_TRUE(tick.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    view->SetMerch(Stock());
    const int savedSkin = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, L"", false);
        CNewMenu::ResetMenuColors();
        bool rendered = false;
        int ticks = 0;
        tick.onTick = [&] {
            // #32768 is the class name Windows gives to pop-up menu windows.
            HWND popup = ::FindWindowW(L"#32768", nullptr);
            // If the menu is there at the first tick, ticks becomes 1 and the picture waits for
            // the second, 40 ms later, which gives it time to paint.
            if (popup && ++ticks >= 2) {
                rendered = platform::test::RenderToPng(
                               popup, platform::test::OutputPath(skin == 0 ? "ioview_std_menu_black.png" : "ioview_std_menu_white.png")) &&
                           picture::DrawnAcross(popup);
                // The timer stops before EndMenu, which ends the tracking and lets
                // DoShowStdPopupMenu return.
                tick.KillTimer(77);
                ::EndMenu();
            } else if (ticks > 50) {
                // Gives up after about two seconds (more than 50 ticks of 40 ms), so a missing
                // pop-up fails the test through rendered instead of hanging it.
                tick.KillTimer(77);
                ::EndMenu();
            } else if (!popup) {
                ++ticks;
            }
        };
        tick.SetTimer(77, 40, nullptr);
        ::SetCursorPos(200, 150);
        view->DoShowStdPopupMenu();
        // Also stops the timer when tracking ended by itself; the callback refers to locals of
        // this loop pass.
        tick.KillTimer(77);
        platform::test::Pump();
        EXPECT_TRUE(rendered);
    }
    // The skin is global to the process, so the former one is put back and the menu colours are
    // reset once more.
    CSkinManager::Ins()->ChangeSkinType(savedSkin, L"", false);
    CNewMenu::ResetMenuColors();
    tick.DestroyWindow();
}

// ---- menu update and commands ------------------------------------------------------------------------

TEST_F(ViewMenuTest, MenuUpdateEnablesTheMerchandiseItemsAndChecksTheMark)
{
    // -1 means that the handler must leave the state alone, as for 46012 and 34003. With a type 2
    // mark, 46015 (46013 + 2) is the one mark item checked, and without a merchandise it is both
    // disabled and unchecked.
    const struct {
        bool bMerch;
        UINT nID;
        int enabled;
        int checked;
    } cases[] = {
        {false, 62000, 0, -1}, {true, 62000, 1, -1}, {true, 63000, 1, -1}, {false, 35146, 0, -1},
        {true, 35149, 1, -1},  {true, 46013, 1, 0},  {true, 46015, 1, 1},  {false, 46015, 0, 0},
        {true, 46016, 1, 0},   {true, 46012, -1, -1}, {true, 34003, -1, -1},
    };
    CMarkManager::Instance().SetMark(Stock(), EMT_2);
    for (const auto& c : cases) {
        view->SetMerch(c.bMerch ? Stock() : nullptr);
        StateProbe probe;
        probe.m_nID = c.nID;
        view->OnUpdateIoViewMenu(&probe);
        EXPECT_EQ(probe.enabled, c.enabled) << c.nID << " merch " << c.bMerch;
        EXPECT_EQ(probe.checked, c.checked) << c.nID << " merch " << c.bMerch;
    }
}

TEST_F(ViewMenuTest, AddToTheNthUserBlockAndNothingPastTheList)
{
    AddBlock(L"甲");
    AddBlock(L"乙");
    // The default block counts as well, so the two added blocks have the indexes 1 and 2.
    ASSERT_EQ(Blocks().GetBlockCount(), 3);
    view->SetMerch(Stock());
    // The command is 62000 plus the block's index; index 5 lies past the three blocks, and none of
    // them may take the merchandise.
    Command(view, 62005);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Blocks().GetBlock(i)->FindMerch(Stock()) >= 0) << i;
    Command(view, 62002);
    // Index 2 is the block added last. It is checked without a Pump, so this command must change
    // the store before it returns.
    EXPECT_TRUE(Blocks().BeMerchInBlock(Stock(), L"乙"));
}

TEST_F(ViewMenuTest, UserBlockCommandsGoThroughTheFramesPendingChange)
{
    const CString StrDefault = Blocks().GetUserOptionsBlockName();
    AddBlock(L"甲");
    AddBlock(L"乙");
    CMerch* pStock = Stock();

    view->SetMerch(nullptr);  // without a merchandise nothing happens
    Command(view, 35146);
    platform::test::Pump();
    EXPECT_FALSE(Blocks().BeMerchInBlock(pStock, StrDefault));

    view->SetMerch(pStock);
    Command(view, 35146);
    // Between the command and the answer the frame holds the name of the block being changed; the
    // store has to wait for the answer.
    EXPECT_EQ(frame->GetPendingUserBlockName(), StrDefault);
    platform::test::Pump();  // the service's answer applies it
    EXPECT_TRUE(Blocks().BeMerchInBlock(pStock, StrDefault));
    Command(view, 35147);
    platform::test::Pump();
    EXPECT_FALSE(Blocks().BeMerchInBlock(pStock, StrDefault));

    // addBlock is still empty, so SelectUserBlock reports a cancelled dialog.
    Command(view, 35149);  // the block dialog cancelled
    platform::test::Pump();
    EXPECT_FALSE(Blocks().BeMerchInBlock(pStock, L"甲"));
    view->addBlock = L"甲";
    Command(view, 35149);
    platform::test::Pump();
    EXPECT_TRUE(Blocks().BeMerchInBlock(pStock, L"甲"));

    // Removing from two blocks at once takes it out of both.
    Command(view, 35146);
    platform::test::Pump();
    // The default block got the merchandise again just above, so both names stand for blocks that
    // hold it and one command must clear them both.
    view->removeBlocks = {L"甲", StrDefault};
    Command(view, 35148);
    platform::test::Pump();
    EXPECT_FALSE(Blocks().BeMerchInBlock(pStock, L"甲"));
    EXPECT_FALSE(Blocks().BeMerchInBlock(pStock, StrDefault));
}

// 删除自选股 on a merchandise the watch list does not hold (another block holds it) leaves both
// blocks as they were: the watch list gains nothing and keeps its order.
TEST_F(ViewMenuTest, RemovingAMerchandiseTheWatchListLacksChangesNothing)
{
    const CString StrDefault = Blocks().GetUserOptionsBlockName();
    AddBlock(L"甲");
    CMerch* pStock = Stock();
    view->SetMerch(pStock);
    view->addBlock = L"甲";
    Command(view, 35149);
    platform::test::Pump();
    ASSERT_TRUE(Blocks().BeMerchInBlock(pStock, L"甲"));
    ASSERT_FALSE(Blocks().BeMerchInBlock(pStock, StrDefault));
    std::vector<std::wstring> toasts;
    // Collects the texts instead of showing them and keeps the former sink for putting back.
    auto oldSink = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
        toasts.insert(toasts.end(), texts.begin(), texts.end());
    });
    Command(view, 35147);
    // Nothing is asked of the service, and the user hears why.
    EXPECT_TRUE(frame->GetPendingUserBlockName().IsEmpty());
    platform::test::Pump();
    // Put back before the ASSERT below, which could leave the test early with a sink that refers
    // to a dead local.
    app_services::SetToastSink(oldSink);
    EXPECT_FALSE(Blocks().BeMerchInBlock(pStock, StrDefault));
    EXPECT_TRUE(Blocks().BeMerchInBlock(pStock, L"甲"));
    EXPECT_TRUE(frame->GetPendingUserBlockName().IsEmpty());
    ASSERT_EQ(toasts.size(), 1u);
    // The text must name the merchandise by its code and also give the reason.
    EXPECT_NE(toasts[0].find(pStock->GetCode().GetString()), std::wstring::npos);
    EXPECT_NE(toasts[0].find(L"不在自选股中"), std::wstring::npos);
}

// The remove dialog hands back the blocks' stored names; a name stored in traditional script
// must reach the store as it is, not turned into simplified script on the way.
TEST_F(ViewMenuTest, RemoveFromBlocksUsesTheStoredNames)
{
    // The same name in traditional and simplified script, stored as two separate blocks. If the
    // first were converted on its way to the store, the merchandise would leave the second block
    // instead, and both checks at the end would fail.
    const wchar_t* const names[] = {L"銀行觀察", L"银行观察"};
    for (const wchar_t* name : names)
        AddBlock(name);
    CMerch* pStock = Stock();
    view->SetMerch(pStock);
    for (const wchar_t* name : names) {
        view->addBlock = name;
        Command(view, 35149);
        platform::test::Pump();
        ASSERT_TRUE(Blocks().BeMerchInBlock(pStock, name)) << CW2A(name, CP_UTF8);
    }
    view->removeBlocks = {names[0]};
    Command(view, 35148);
    platform::test::Pump();
    EXPECT_FALSE(Blocks().BeMerchInBlock(pStock, names[0]));
    EXPECT_TRUE(Blocks().BeMerchInBlock(pStock, names[1]));
}

TEST_F(ViewMenuTest, MarkCommandsSetAndRemoveTheMerchandisesMark)
{
    CMerch* pStock = Stock();
    view->SetMerch(pStock);
    T_MarkData Mark;
    Command(view, 46016);
    ASSERT_TRUE(CMarkManager::Instance().QueryMark(pStock, Mark));
    // 46016 - 46013 = 3.
    EXPECT_EQ(Mark.m_eType, 3);
    Command(view, 46012);
    EXPECT_FALSE(CMarkManager::Instance().QueryMark(pStock, Mark));
    Command(view, 46020);
    EXPECT_EQ(frame->markManagerRuns, 1);

    // Without a merchandise even the mark manager command is ignored, so the counter stays at 1.
    view->SetMerch(nullptr);
    Command(view, 46014);
    Command(view, 46020);
    EXPECT_EQ(frame->markManagerRuns, 1);
}

// ---- keyboard and split lock inside a page -------------------------------------------------------------

TEST_F(ViewMenuTest, EscapeClosesTheActivePageThroughTheFrame)
{
    MSG m;
    // Empties the queue of earlier commands, so that the one found afterwards comes from the key.
    while (::PeekMessageW(&m, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    EXPECT_EQ(view->DealEscKey(1), 1);
    // PeekMessage sees posted messages and takes this one out before it is dispatched, so the page
    // is not really closed during the test.
    ASSERT_TRUE(::PeekMessageW(&m, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(m.wParam), 34501);
}

// 板块设置 of a chart's menu is the frame's user-block manager.
TEST_F(ViewMenuTest, BlockSettingsGoToTheFrame)
{
    MSG m;
    while (::PeekMessageW(&m, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    Command(view, 32901);
    // The view passes the command on under the same id; taking it from the queue keeps the frame
    // from opening its manager.
    ASSERT_TRUE(::PeekMessageW(&m, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(m.wParam), 32901);
}

TEST_F(ViewMenuTest, HotKeyTargetIsTakenAndGivenBack)
{
    // 1 takes the hot keys for the view and 0 gives them back.
    view->RegisterHotKeyTarget(1, EHKTBlock);
    EXPECT_EQ(frame->GetHotKeyTarget(), view);
    EXPECT_EQ(frame->GetHotKeyKind(), int(EHKTBlock));
    MenuView other;
    // A view that is not the target must not take the keys away from the one that is.
    other.RegisterHotKeyTarget(0, EHKTMerch);  // not the target: nothing changes
    EXPECT_EQ(frame->GetHotKeyTarget(), view);
    view->RegisterHotKeyTarget(0, EHKTMerch);
    // Given back, the keys belong to the frame itself and not to nobody.
    EXPECT_EQ(frame->GetHotKeyTarget(), frame);
    EXPECT_EQ(frame->GetHotKeyKind(), int(CMainFrame::kHotKeyTargetFrame));
}

TEST_F(ViewMenuTest, KeyboardSpiritOpensAtTheRectangleKeepingItsSizeForTheView)
{
    // The rectangle is in the view's client coordinates and the spirit's window in screen
    // coordinates, so the view's origin is needed to compare them.
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    EXPECT_EQ(view->DisplayKeyboardDlg(CRect(10, 20, 40, 30)), 1);
    ASSERT_EQ(frame->spirits.size(), 1u);
    CRect rc;
    frame->spirits[0]->GetWindowRect(&rc);
    // Only the rectangle's top left corner counts: from 10, 20 the 300 x 200 spirit reaches 310,
    // 220, not 40, 30.
    EXPECT_EQ(rc, CRect(origin.x + 10, origin.y + 20, origin.x + 310, origin.y + 220));
    EXPECT_TRUE(frame->spirits[0]->IsWindowVisible());
    EXPECT_EQ(frame->GetHotKeyTarget(), view);
    EXPECT_EQ(frame->GetHotKeyKind(), 0);

    // A second call closes the first spirit and opens another.
    EXPECT_EQ(view->DisplayKeyboardDlg(CRect(0, 0, 1, 1)), 1);
    EXPECT_EQ(frame->spirits.size(), 2u);
    // The first object is still in the vector, so asking it is valid; a destroyed window passes as
    // well as a hidden one.
    EXPECT_FALSE(frame->spirits[0]->GetSafeHwnd() && frame->spirits[0]->IsWindowVisible());
    frame->SetKeyBoardDlg(nullptr);
}

TEST_F(ViewMenuTest, SplitLockFollowsThePage)
{
    EXPECT_FALSE(view->IsLockedSplit());
    page->SetLockedSplit(true);
    // The view must report the page's present state, not one remembered from when it was added.
    EXPECT_TRUE(view->IsLockedSplit());
    page->SetLockedSplit(false);
}

} // namespace
