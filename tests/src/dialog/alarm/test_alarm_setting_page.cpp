// The alarm setting page: pending merchandise and blocks, value edits, deletion with the
// selection kept, the formula, period and block menus, the state toggle, the alarm type
// bits, keys swallowed; pictures of its pages in both skins.
#include "dialog/alarm/DlgAlarmSettingNew.h"

#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/ArbitrageManage.h"

#include "centerhub/BlockManager.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Blocks are appended straight to the manager's list, so their order is the order of the Add
// calls. The block menu test counts on it: 自选股 is added first and gets command 55701, 银行 second
// and gets 55702.
class CPageBlocks : public CBlockManager {
public:
    void Add(const wchar_t* pszName, std::initializer_list<CMerch*> aMerchs)
    {
        T_Block b;
        b.m_StrName = pszName;
        for (CMerch* p : aMerchs)
            b.m_aMerchs.Add(p);
        m_aBlocks.Add(b);
    }
};

// The page with its user-facing steps scripted.
class CScriptedPage : public CDlgAlarmSettingNew {
public:
    using CDlgAlarmSettingNew::CDlgAlarmSettingNew;
    // One reply to one opening of the field editor. A merchandise prompt is answered through
    // pMerch with fValue 0, a value prompt through fValue with pMerch null.
    struct Answer {
        int iResult;
        float fValue;
        CMerch* pMerch;
    };
    // Used from the front, one per opening, so a test pushes its answer before the click that
    // opens the editor.
    std::deque<Answer> aAnswers;
    // An opening adds a label even when it ends in Cancel, so an unchanged aLabels size proves
    // that a click opened nothing. aMenus holds just the latest menu, the other two pile up over
    // the test.
    std::vector<std::wstring> aLabels, aToasts, aMenus;
    std::vector<std::pair<CMerch*, int>> aShown;
    // 0 means that the menu is looked at and closed without a choice. The value stays in force for
    // later menus until a test sets another.
    UINT nMenuChoice = 0;
    bool bYes = true;
    int nAsked = 0;

    // The label is noted as mode:label before the queue is looked at, so an opening that no test
    // expected still leaves a trace. With no answer queued it returns Cancel instead of waiting
    // for a user.
    int RunFieldEditor(int iMode, const CString& StrLabel, float& fValue, CMerch*& pMerch) override
    {
        aLabels.push_back(std::to_wstring(iMode) + L":" + StrLabel.GetString());
        if (aAnswers.empty())
            return IDCANCEL;
        const Answer a = aAnswers.front();
        aAnswers.pop_front();
        // Both outputs are written even when the scripted result is IDCANCEL. That lets a test
        // hand over a value with a Cancel and check that the page drops it.
        fValue = a.fValue;
        pMerch = a.pMerch;
        return a.iResult;
    }
    int RunFormulaEditor(T_AlarmFormularCdts::FormulaSet&) override { return IDCANCEL; }
    bool AskYesNo(const CString&) override
    {
        ++nAsked;
        return bYes;
    }
    void ShowToast(const CString& StrText) override { aToasts.push_back(StrText.GetString()); }
    void ShowRefusal(const CString& StrText) override { aRefusals.push_back(StrText.GetString()); }
    // Kept apart from the toasts because the page reports in two ways: a refused cell value
    // arrives here, the block limit in aToasts.
    std::vector<std::wstring> aRefusals;
    void ShowMerch(CMerch* pMerch, int iViewType) override { aShown.emplace_back(pMerch, iViewType); }
    // The choice arrives as a real menu's does: a WM_COMMAND posted to the page.
    void TrackMenu(CNewMenu& Menu) override
    {
        aMenus.clear();
        CollectMenu(Menu, L"");
        // A posted command waits in the message queue, so the choice takes effect at the next pump
        // and not inside this call. With nMenuChoice 0 nothing is posted.
        if (nMenuChoice)
            PostMessage(WM_COMMAND, MAKEWPARAM(WORD(nMenuChoice), 0), 0);
    }
    // Once an entry without the owner-draw flag is met this stays false, so one check at the end
    // of a test covers the menus opened before it.
    bool bOwnerDrawn = true;
    // The pump after the handler lets the command posted by TrackMenu run, so the lists already
    // show the choice when this returns.
    void ClickFormula(int iRow, int iColumn)
    {
        OnClickFormulaList(iRow, iColumn);
        pt::Pump();
    }
    // Flattens the menu depth first. An entry of a submenu carries the submenu's text and a slash
    // in front, a checked one has [x] before its number, as in "name [x] #56001".
    void CollectMenu(CNewMenu& m, const std::wstring& prefix)
    {
        HMENU h = m.GetSafeHmenu();
        for (int i = 0; i < ::GetMenuItemCount(h); ++i) {
            CString Str;
            m.GetMenuText(UINT(i), Str, MF_BYPOSITION);
            const UINT state = ::GetMenuState(h, UINT(i), MF_BYPOSITION);
            if (CNewMenu* pSub = m.GetSubMenu(i)) {
                CollectMenu(*pSub, prefix + Str.GetString() + L"/");
                // A submenu must not reach the flag tests below: for such an item GetMenuState
                // puts the number of its entries into the high byte, where the MF_OWNERDRAW bit
                // lies.
                continue;
            }
            bOwnerDrawn = bOwnerDrawn && (state & MF_OWNERDRAW);
            aMenus.push_back(prefix + Str.GetString() + ((state & MF_CHECKED) ? L" [x]" : L"") + L" #" +
                             std::to_wstring(::GetMenuItemID(h, i)));
        }
    }
};

// The texts of one column from top to bottom. The row that holds "+" is included, so expected
// lists have to name it too.
std::vector<std::wstring> Column(CListCtrl& List, int iCol)
{
    std::vector<std::wstring> a;
    for (int i = 0; i < List.GetItemCount(); ++i)
        a.push_back(List.GetItemText(i, iCol).GetString());
    return a;
}

// Gives the index of the first selected row, or -1 when no row is selected. A null position must
// not be passed on to GetNextSelectedItem.
int Selected(CListCtrl& List)
{
    POSITION pos = List.GetFirstSelectedItemPosition();
    return pos ? List.GetNextSelectedItem(pos) : -1;
}

// Builds three stocks, two blocks, an alarm centre and a visible page inside a real frame window,
// since the tests look at list texts, focus and visibility.
class AlarmSettingPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(0, L"沪深");
        CMarketInfo info;
        info.m_iMarketId = 0;
        CMarket* market = merchs.AddMarket(*breed, info);
        const wchar_t* aNames[][2] = {{L"600000", L"浦发银行"}, {L"600036", L"招商银行"}, {L"601318", L"中国平安"}};
        for (auto& n : aNames) {
            CMerchInfo mi;
            mi.m_iMarketId = 0;
            mi.m_StrMerchCode = n[0];
            mi.m_StrMerchCnName = n[1];
            stocks.push_back(merchs.AddMerch(*market, mi));
        }
        // Just the first stock gets a price. Its 10.25 is what the previous close column shows in
        // the first test.
        stocks[0]->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.25f;
        blocks.Add(L"自选股", {stocks[0], stocks[1]});
        blocks.Add(L"银行", {stocks[0], stocks[1]});
        centre.SetBlockManager(&blocks);
        // An MFC frame deletes itself when its window is destroyed. It therefore lives on the
        // heap, and TearDown calls DestroyWindow without a delete.
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, L"预警", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 520)));
        host->ShowWindow(SW_SHOW);
        // The centre is set before the window is created, as the page takes its first contents
        // from it.
        page.SetAlarmCenter(&centre);
        ASSERT_TRUE(page.Create(host));
        page.MoveWindow(0, 0, 880, 460);
        page.ShowWindow(SW_SHOW);
        pt::Pump();
    }
    void TearDown() override
    {
        // The page goes before the host it is a child of. The IsWindow test below covers a SetUp
        // that stopped before the frame had a window.
        page.DestroyWindow();
        if (host && ::IsWindow(host->m_hWnd))
            host->DestroyWindow();
        pt::Pump();
    }

    // Members are destroyed from the last to the first. The page goes before the centre, and the
    // centre before the blocks and merchandise that both point to, so keep this order when adding
    // one.
    CMerchManager merchs;
    std::vector<CMerch*> stocks;
    CPageBlocks blocks;
    CAlarmCenterNew centre;
    CFrameWnd* host = nullptr;
    CScriptedPage page;
};

// Follows one stock from the "+" row to a pending row and on to an alarm. The columns are 0 code,
// 1 name, 2 previous close, 3 to 6 the alarm values and 7 the deletion.
TEST_F(AlarmSettingPage, PendingMerchandiseBecomesAnAlarmWithItsFirstValue)
{
    CListCtrl& list = page.PriceList();
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"+"}));
    page.aAnswers.push_back({IDOK, 0, stocks[0]});
    // With no alarms the "+" row is row 0. Clicking its code cell opens the editor in mode 1,
    // which asks for merchandise.
    page.OnClickPriceList(0, 0);
    EXPECT_EQ(page.aLabels.back(), L"1:品种代码");
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"600000", L"+"}));
    EXPECT_EQ(list.GetItemText(0, 1), CString(L"浦发银行"));
    EXPECT_EQ(list.GetItemText(0, 2), CString(L"10.25"));
    for (int c = 3; c <= 6; ++c)
        EXPECT_EQ(list.GetItemText(0, c), CString()) << c;
    // A newly pending stock is shown with view 33351, the one used again below when an existing
    // alarm is edited. The first value of a pending one gives 33352 instead.
    EXPECT_EQ(page.aShown.back(), std::make_pair(stocks[0], 33351));

    // Added again: its row is selected, nothing added.
    page.aAnswers.push_back({IDOK, 0, stocks[0]});
    page.OnClickPriceList(1, 0);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Selected(list), 0);

    // The lower break price of the pending one: an alarm with only that slot, K-line shown.
    page.aAnswers.push_back({IDOK, 9.8f, nullptr});
    // Column 4 writes slot 1. The first stored value turns the pending stock into an alarm, the
    // other slots stay 0, which means unset, and the stock leaves the pending list.
    page.OnClickPriceList(0, 4);
    EXPECT_EQ(page.aLabels.back(), L"0:下破价");
    CAlarmConditions Cdts;
    ASSERT_TRUE(centre.GetMerchFixAlarms(stocks[0], Cdts));
    EXPECT_FLOAT_EQ(Cdts.m_aValues[1], 9.8f);
    EXPECT_FLOAT_EQ(Cdts.m_aValues[0], 0);
    EXPECT_TRUE(page.GetPendingMerchs().empty());
    EXPECT_EQ(page.aShown.back(), std::make_pair(stocks[0], 33352));
    // The cell shows two decimals, so 9.8 reads 9.80.
    EXPECT_EQ(list.GetItemText(0, 4), CString(L"9.80"));

    // An existing alarm edited shows the trend; Cancel changes nothing.
    page.aAnswers.push_back({IDOK, 3.5f, nullptr});
    // Column 5 goes to slot 3, not slot 2. The 9.8 in slot 1 has to survive, as an edit changes
    // one value and keeps the rest.
    page.OnClickPriceList(0, 5);
    ASSERT_TRUE(centre.GetMerchFixAlarms(stocks[0], Cdts));
    EXPECT_FLOAT_EQ(Cdts.m_aValues[3], 3.5f);
    EXPECT_FLOAT_EQ(Cdts.m_aValues[1], 9.8f);
    EXPECT_EQ(page.aShown.back(), std::make_pair(stocks[0], 33351));
    const size_t nShown = page.aShown.size();
    // The 50 comes along with the Cancel. It must not reach slot 0, and the view must not change
    // either.
    page.aAnswers.push_back({IDCANCEL, 50, nullptr});
    page.OnClickPriceList(0, 3);
    ASSERT_TRUE(centre.GetMerchFixAlarms(stocks[0], Cdts));
    EXPECT_FLOAT_EQ(Cdts.m_aValues[0], 0);
    EXPECT_EQ(page.aShown.size(), nShown);
    // Name and previous close cells open nothing.
    const size_t nAsked = page.aLabels.size();
    page.OnClickPriceList(0, 1);
    page.OnClickPriceList(0, 2);
    // No answer is queued here, but an opened editor would still have added its label.
    EXPECT_EQ(page.aLabels.size(), nAsked);
}

// Starts with four rows: two alarms, one pending stock and "+". After a deletion the same row
// number is selected again, whatever has moved up into it.
TEST_F(AlarmSettingPage, DeletionKeepsTheRowIndex)
{
    CAlarmConditions c;
    c.m_aValues[0] = 11;
    centre.AddMerchAlarms(stocks[0], c);
    centre.AddMerchAlarms(stocks[1], c);
    page.AddPendingMerch(stocks[2]);
    page.FillPriceList();
    CListCtrl& list = page.PriceList();
    // Alarms in the centre's order, then the pending one.
    CAlarmCenterNew::MerchAlarmMap map;
    // The order of the two alarms is read from the map instead of being assumed, so the test does
    // not depend on how the map sorts its keys.
    centre.GetAlarmMap(map);
    std::vector<std::wstring> aCodes;
    for (const auto& e : map)
        aCodes.push_back(e.first->GetCode().GetString());
    const std::wstring kept = aCodes[0];
    aCodes.push_back(L"601318");
    aCodes.push_back(L"+");
    EXPECT_EQ(Column(list, 0), aCodes);
    page.bYes = false;
    // The user says no first, and all four rows must stay.
    page.OnClickPriceList(1, 7);
    EXPECT_EQ(list.GetItemCount(), 4);
    page.bYes = true;
    // Row 1 of the four goes, the pending 601318 moves up from row 2 to row 1, and that row is the
    // selected one.
    page.OnClickPriceList(1, 7);
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{kept, L"601318", L"+"}));
    EXPECT_EQ(Selected(list), 1);
    page.OnClickPriceList(1, 7);  // a pending one leaves the pending list
    EXPECT_TRUE(page.GetPendingMerchs().empty());
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{kept, L"+"}));
    // Row 1 is now "+", still the same index as the row just deleted.
    EXPECT_EQ(Selected(list), 1);
    const int nAsked = page.nAsked;
    page.OnClickPriceList(1, 7);  // the "+" row is not deleted
    // The question itself must not appear for "+", so the count of questions is compared and not
    // just the rows.
    EXPECT_EQ(page.nAsked, nAsked);
}

// Takes one block through its life in the formula list: chosen from the menu, pending, given a
// formula, then a period, then switched on. The steps build on each other and cannot be reordered.
TEST_F(AlarmSettingPage, FormulaMenusBlocksPeriodsAndState)
{
    page.ShowPage(1);
    CListCtrl& list = page.FormulaList();
    // The block menu of the "+" row.
    page.nMenuChoice = CDlgAlarmSettingNew::kCmdBlockFirst + 1;
    page.ClickFormula(0, 0);
    EXPECT_EQ(page.aMenus, (std::vector<std::wstring>{L"自选股 #55701", L"银行 #55702"}));
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"银行", L"+"}));
    // The "+" row has moved to row 1, and the scripted choice is still 银行.
    page.ClickFormula(1, 0);  // the same block again: nothing
    EXPECT_EQ(page.GetPendingBlocks().size(), 1u);

    // The formula menu of the pending block: condition formulas by group, none checked.
    page.nMenuChoice = 0;
    page.ClickFormula(0, 1);
    ASSERT_FALSE(page.aMenus.empty());
    for (const std::wstring& s : page.aMenus)
        EXPECT_EQ(s.find(L"[x]"), std::wstring::npos) << s;
    // The map leads from a menu command to its formula and belongs to the menu opened last, so a
    // formula menu has to be opened before it is read.
    auto first = page.GetFormulaMenuMap().begin();
    ASSERT_NE(first, page.GetFormulaMenuMap().end());
    const CString StrName = first->second->name;
    const UINT nFirstCmd = first->first;  // the map is built anew with each menu
    // Called directly instead of through a posted command. The pending block becomes an alarm with
    // the defaults of a new record: period 2, shown as 5分鐘, and switched off.
    page.OnFormulaMenuCommand(nFirstCmd);
    EXPECT_TRUE(page.GetPendingBlocks().empty());
    EXPECT_EQ(list.GetItemText(0, 1), StrName);
    EXPECT_EQ(list.GetItemText(0, 3), CString(L"5分鐘"));
    EXPECT_EQ(list.GetItemText(0, 4), CString(L"停用"));
    // Its menu now checks exactly that formula.
    page.ClickFormula(0, 1);
    // The menu was collected afresh by the click above, so the marks counted here belong to the
    // stored alarm.
    int nChecked = 0;
    for (const std::wstring& s : page.aMenus)
        if (s.find(L"[x]") != std::wstring::npos) {
            ++nChecked;
            EXPECT_EQ(s.find(StrName.GetString()) != std::wstring::npos, true) << s;
        }
    EXPECT_EQ(nChecked, 1);
    // Choosing the checked one would leave the alarm empty: refused.
    page.OnFormulaMenuCommand(nFirstCmd);
    EXPECT_EQ(list.GetItemText(0, 1), StrName);

    // The period menu, in its order; choosing sets the period.
    page.nMenuChoice = CDlgAlarmSettingNew::kCmdPeriodFirst + 5;
    page.ClickFormula(0, 3);
    EXPECT_EQ(page.aMenus, (std::vector<std::wstring>{L"1分鐘 #56001", L"5分鐘 #56003", L"15分鐘 #56004",
                                                      L"30分鐘 #56005", L"1小時 #56006", L"日線 #56002"}));
    EXPECT_EQ(list.GetItemText(0, 3), CString(L"1小時"));
    page.ClickFormula(0, 4);
    EXPECT_EQ(list.GetItemText(0, 4), CString(L"启用"));
    CFormularAlarms::FormularAlarmMap map;
    // The centre is asked as well, because a list text could change without the alarm being
    // stored. Period 5 is the hour chosen above.
    centre.GetFormularMap(map);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second.m_iEnable, 1);
    EXPECT_EQ(map.begin()->second.m_iPeriod, 5);
    EXPECT_TRUE(page.bOwnerDrawn) << "every entry of the menus skinned";
}

// Fifty blocks may be pending. The fixture has just two, so a second manager supplies 51 with the
// names 0 to 50, and their order gives the index used below.
TEST_F(AlarmSettingPage, BlockLimitRefusedWithAMessage)
{
    CPageBlocks many;
    for (int i = 0; i < 51; ++i)
        many.Add(std::to_wstring(i).c_str(), {});
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(page.AddPendingBlock(many.GetBlock(i)), 1) << i;
    EXPECT_EQ(page.AddPendingBlock(many.GetBlock(3)), 0);  // already pending: refused silently
    EXPECT_TRUE(page.aToasts.empty());
    // Index 50 is the fifty-first block. Unlike the repeated one above, it is refused with a
    // toast.
    EXPECT_EQ(page.AddPendingBlock(many.GetBlock(50)), 0);
    EXPECT_EQ(page.aToasts, (std::vector<std::wstring>{L"已超过公示预警最大允许商品个数, 操作失败!"}));
}

// Checks how the prompt options become one number. Sounds 0, 1 and 2 give 1, 2 and 4, sound 3 adds
// nothing, the popup adds 8 and the status bar option 16; so sound 2 with both gives 4 + 8 + 16 =
// 28.
TEST_F(AlarmSettingPage, AlarmTypeBitsAndPeriodTexts)
{
    struct Case {
        int iSound;
        bool bPopup, bStatus;
        unsigned uType;
    } aCases[] = {{0, false, false, 1}, {1, true, false, 10}, {2, true, true, 28}, {3, false, true, 16}};
    for (const Case& c : aCases)
        EXPECT_EQ(CDlgAlarmSettingNew::AlarmTypeValue(c.iSound, c.bPopup, c.bStatus), c.uType);
    page.ShowPage(3);
    // Setting a button's state from code sends no click notice, so the message sent after the
    // three calls is what makes the page read its buttons and store the type.
    HWND h = page.GetSafeHwnd();
    ::CheckRadioButton(h, 1263, 1265, 1264);
    ::CheckDlgButton(h, 1133, BST_UNCHECKED);
    ::CheckDlgButton(h, 1134, BST_CHECKED);
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(1134, BN_CLICKED), 0);
    // Radio button 1264 is sound 1, worth 2, and box 1134 is worth 16, which makes 18. Box 1133,
    // worth 8, is off.
    EXPECT_EQ(centre.GetAlarmtType(), 18u);
    EXPECT_FALSE(::IsWindowVisible(page.PriceList().GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, 1263)));
    // Periods run from 0 to 5 and columns from 0 to 7. The first number past either end gives an
    // empty text.
    EXPECT_EQ(CDlgAlarmSettingNew::GetPeriodText(6), CString());
    EXPECT_EQ(CDlgAlarmSettingNew::GetColumnTitle(8), CString());
    // Escape and Enter do nothing in the page.
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
        MSG msg = {};
        // The keys are addressed to the list, a child of the page. A true result means the page
        // has used up the key, so the usual dialog reaction to Escape and Enter never starts.
        msg.hwnd = page.PriceList().GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        EXPECT_TRUE(page.PreTranslateMessage(&msg));
    }
}

TEST_F(AlarmSettingPage, PicturesInBothSkins)
{
    CAlarmConditions c;
    c.m_aValues[0] = 11.2f;
    c.m_aValues[3] = 5;
    centre.AddMerchAlarms(stocks[0], c);
    T_AlarmFormularCdts Cdts;
    Cdts.m_iEnable = 1;
    CFormularContent* pMacd = CFormulaLib::instance()->GetFomular(L"MACD");
    ASSERT_NE(pMacd, nullptr);
    Cdts.ToggleFormula(pMacd);
    centre.AddFormularAlarms(L"自选股", Cdts);
    // Sound 1, popup and status bar option. The three ids found checked below stand for exactly
    // these bits, and 1263, the first sound, must be off.
    centre.SetAlarmType(2 | 8 | 16);
    for (int skin : {0, 1}) {
        // The skin is changed before the page is created, and a new page is made for each skin.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        // A page opened on the saved type shows it.
        CScriptedPage shown;
        shown.SetAlarmCenter(&centre);
        ASSERT_TRUE(shown.Create(host));
        shown.MoveWindow(0, 0, 880, 460);
        shown.ShowWindow(SW_SHOW);
        shown.AddPendingMerch(stocks[1]);
        shown.RefreshAllLists();
        HWND h = shown.GetSafeHwnd();
        EXPECT_EQ(::IsDlgButtonChecked(h, 1264), BST_CHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(h, 1263), BST_UNCHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(h, 1133), BST_CHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(h, 1134), BST_CHECKED);
        // Indexed by page number. Page 2 is not drawn, and its empty name keeps
        // "alarm_setting_prompt" at index 3.
        const char* names[] = {"alarm_setting_price", "alarm_setting_formula", "", "alarm_setting_prompt"};
        for (int p : {0, 1, 3}) {
            shown.ShowPage(p);
            if (p == 3)
                shown.ReloadTexts();
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(h, pt::OutputPath(std::string(names[p]) + suffix)));
        }
        shown.DestroyWindow();
    }
    // The skin manager is shared by the whole process, so the first skin is put back for the tests
    // that follow.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

}  // namespace

namespace {

// Where an alarm exists it starts with upper 11 and lower 9. A new value is checked against the
// other break price: 11 as the lower one is already refused because equal prices are not allowed,
// 10.5 is stored.
TEST_F(AlarmSettingPage, CellEditsKeepTheBreakPriceRule)
{
    // The cases keep plain pointers into these two strings, so both must live as long as the
    // table.
    const std::wstring kNegative = L"价格和幅度不能为负数", kOrder = L"上破价必须大于下破价";
    struct Case {
        const char* what;
        bool bPending;  // the row is a pending merchandise (no alarm yet)
        int iColumn;
        float fValue;
        const wchar_t* pszRefusal;  // null: stored
    } aCases[] = {
        {"lower at the upper", false, 4, 11, kOrder.c_str()},
        {"lower above the upper", false, 4, 12, kOrder.c_str()},
        {"upper below the lower", false, 3, 8, kOrder.c_str()},
        {"negative upper", false, 3, -1, kNegative.c_str()},
        {"negative fall", false, 6, -2, kNegative.c_str()},
        {"lower below the upper", false, 4, 10.5f, nullptr},
        {"upper unset leaves any lower", false, 3, 0, nullptr},
        {"pending, negative rise", true, 5, -3, kNegative.c_str()},
        {"pending, lower alone", true, 4, 9, nullptr},
    };
    for (const Case& c : aCases) {
        // The case before may have left an alarm or a pending stock, so both are removed and the
        // stock starts in a known state.
        centre.DelAllMerchAlarms();
        page.RemovePendingMerch(stocks[0]);
        CAlarmConditions Start;
        Start.m_aValues[0] = 11;
        Start.m_aValues[1] = 9;
        if (c.bPending)
            page.AddPendingMerch(stocks[0]);
        else
            centre.AddMerchAlarms(stocks[0], Start);
        // The centre was changed without the page taking part. The list is filled again so that
        // row 0 is the stock of this case.
        page.FillPriceList();
        page.aRefusals.clear();
        page.aAnswers.push_back({IDOK, c.fValue, nullptr});
        page.OnClickPriceList(0, c.iColumn);
        CAlarmConditions Now;
        const bool bAlarm = centre.GetMerchFixAlarms(stocks[0], Now) != 0;
        if (c.pszRefusal) {
            ASSERT_EQ(page.aRefusals.size(), 1u) << c.what;
            EXPECT_EQ(page.aRefusals[0], c.pszRefusal) << c.what;
            // A refused first value must not create an alarm, and the pending row stays for
            // another try.
            if (c.bPending) {
                EXPECT_FALSE(bAlarm) << c.what;
                EXPECT_EQ(page.GetPendingMerchs().size(), 1u) << c.what << ": still pending";
            } else {
                ASSERT_TRUE(bAlarm) << c.what;
                EXPECT_TRUE(Now == Start) << c.what << ": the alarm is unchanged";
            }
        } else {
            EXPECT_TRUE(page.aRefusals.empty()) << c.what;
            ASSERT_TRUE(bAlarm) << c.what;
            // Columns 3, 4, 5 and 6 stand for slots 0, 1, 3 and 4. Slot 2 has no column here,
            // which is why the later columns subtract 2 and the first two are named one by one.
            EXPECT_FLOAT_EQ(Now.m_aValues[c.iColumn == 3 ? 0 : c.iColumn == 4 ? 1 : c.iColumn - 2], c.fValue) << c.what;
        }
    }
}

// An arbitrage alarm shares the price list with merchandise but has no merchandise behind its row,
// so an edit taken for a merchandise edit would land in the wrong place.
TEST_F(AlarmSettingPage, ArbitrageRowsAreReadOnlyAndDeletedByTheirColumn)
{
    CArbitrageManage* store = CArbitrageManage::Instance();
    // The store is one object for the whole process. It is emptied here and again at the end so
    // that tests do not see each other's pairs.
    store->Clear();
    CArbitrage Arb;
    Arb.m_MerchA.m_pMerch = stocks[0];
    Arb.m_MerchB.m_pMerch = stocks[1];
    Arb.m_iSaveDec = 2;
    ASSERT_TRUE(store->AddArbitrage(Arb));
    // The alarm is kept under the address of the store's own object. The local Arb is equal to it
    // but would not serve as the key.
    CArbitrage* pArb = const_cast<CArbitrage*>(store->FindStored(Arb));
    ASSERT_NE(pArb, nullptr);
    CAlarmConditions Spread;
    Spread.m_aValues[0] = 1.5f;
    // A spread may be negative, unlike the merchandise prices in the test above, which are refused
    // below zero.
    Spread.m_aValues[1] = -0.5f;
    centre.AddArbitrageAlarms(pArb, Spread);
    CAlarmConditions Merch;
    Merch.m_aValues[0] = 11;
    // The second stock is also one side of the pair. Its own alarm has to outlast the deletion of
    // the arbitrage alarm.
    centre.AddMerchAlarms(stocks[1], Merch);
    page.FillPriceList();
    CListCtrl& list = page.PriceList();
    // The arbitrage row comes after "+" and has an empty code, so "+" is not the last row here.
    ASSERT_EQ(Column(list, 0), (std::vector<std::wstring>{L"600036", L"+", L""}));
    const int iArbRow = 2;

    // Every value cell of the arbitrage row opens nothing and changes nothing.
    for (int c = 0; c <= 6; ++c) {
        // The queued answer would succeed if an editor opened, and would bring in the third stock.
        // It is cleared afterwards since the click should leave it unused.
        page.aAnswers.push_back({IDOK, 99, stocks[2]});
        page.OnClickPriceList(iArbRow, c);
        page.aAnswers.clear();
    }
    EXPECT_TRUE(page.aLabels.empty());
    CAlarmConditions Got;
    ASSERT_TRUE(centre.GetArbitrageFixAlarms(pArb, Got));
    EXPECT_TRUE(Got == Spread);
    EXPECT_EQ(centre.GetMerchFixAlarms(stocks[2], Got), 0) << "not taken for merchandise";

    // 删除 asks, then removes the arbitrage alarm only.
    page.bYes = false;
    page.OnClickPriceList(iArbRow, 7);
    EXPECT_TRUE(centre.GetArbitrageFixAlarms(pArb, Got));
    page.bYes = true;
    page.OnClickPriceList(iArbRow, 7);
    // One question for the no and one for the yes.
    EXPECT_EQ(page.nAsked, 2);
    EXPECT_EQ(centre.GetArbitrageFixAlarms(pArb, Got), 0);
    EXPECT_EQ(centre.GetMerchFixAlarms(stocks[1], Got), 1);
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"600036", L"+"}));
    store->Clear();
}

}  // namespace

namespace {

// The lists filled again while the page is out of sight (the alarms read again after the login)
// leave the keyboard focus in the window the user has; shown in the window in use they take it.
TEST_F(AlarmSettingPage, ARefillTakesTheFocusOnlyWhileThePageIsInUse)
{
    CFrameWnd* other = new CFrameWnd;
    ASSERT_TRUE(other->Create(nullptr, L"其他", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    other->ShowWindow(SW_SHOW);
    // Focus is taken in one case of the three, when the page is visible and its host is the active
    // window as well.
    struct Case {
        const char* name;
        bool pageShown;
        bool hostActive;
        bool takesFocus;
    } cases[] = {
        {"hidden page", false, true, false},
        {"another window in use", true, false, false},
        {"shown in the window in use", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.ShowWindow(c.pageShown ? SW_SHOW : SW_HIDE);
        (c.hostActive ? host : other)->SetActiveWindow();
        (c.hostActive ? host : other)->SetFocus();
        pt::Pump();
        // Read after the pump, when the activation has settled, so it is the window the user would
        // be typing in.
        const HWND before = ::GetFocus();
        for (int kind : {0, 1}) {
            page.FillLists(kind);
            // Pumped once more before the focus is read, so that a focus change left in the
            // message queue by the refill is seen too.
            pt::Pump();
            const HWND focus = ::GetFocus();
            if (c.takesFocus)
                EXPECT_TRUE(focus && ::IsChild(page.GetSafeHwnd(), focus)) << kind;
            else
                EXPECT_EQ(focus, before) << kind;
        }
    }
    other->DestroyWindow();
    pt::Pump();
}

}  // namespace
