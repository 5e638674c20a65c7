// The big-order views over the embedded market: the ranking tables (their requests, short
// rankings, value texts, the scrolled tab area at 800 and 1200 pixels), the statistics grid
// (sort toggle, merging a sort answer with the block, column values on a fixture, periods
// and pushes) and the main-force deals (duplicates, the 201st deal, the 150-row trim), and
// that each view takes only the plug-in replies of its own requests.
#include "ioview/panels/IoViewMainTimeSale.h"
#include "ioview/panels/IoViewTimeSaleRank.h"
#include "ioview/panels/IoViewTimeSaleStatistic.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commdlg.h"
#include "export/export_test_support.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

// The platform's test hook for pop-up menus: no pop-up shows; the hook picks the command.
namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
void SetMenuTrackHook(MenuTrackHook hook);
}  // namespace platform::ui

inline void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << U8(s) << '"';
}

namespace {

constexpr int kMarket = 1;  // 上海A股 of the embedded market

// A view of type TView in a pop-up parent over its own center manager.
template <class TView>
class BigOrderTest : public ::testing::Test {
protected:
    // The market the program opens on in pictures: its seed on a trading afternoon.
    static T_CenterConfig ProgramMarket(const char* pszFolder)
    {
        T_CenterConfig c = ReportCenterConfig(pszFolder, 20240607);
        c.m_iStartTime = 1797489600;  // 2026-12-17 14:40 in Shanghai
        return c;
    }

    void Start(const char* pszFolder, int iWidth, int iHeight) { Start(ReportCenterConfig(pszFolder, 5), iWidth, iHeight); }

    void Start(const T_CenterConfig& config, int iWidth, int iHeight)
    {
        center = CreateCenterManager(config);
        ASSERT_NE(center, nullptr);
        market = center->GetMerchManager()->FindMarket(kMarket);
        ASSERT_NE(market, nullptr);
        ASSERT_GE(market->m_MerchsPtr.GetSize(), 30);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, iWidth, iHeight, nullptr,
                                    nullptr));
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, iWidth, iHeight), &parent, 1));
        pt::Pump();
    }

    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    bool Settle(const std::function<bool()>& done = [] { return false; })
    {
        for (int i = 0; i < 60; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return true;
        }
        return done();
    }

    CMerch* Stock(int i) const { return market->m_MerchsPtr[i]; }

    CAbsCenterManager* center = nullptr;
    CMarket* market = nullptr;
    CWnd parent;
    TView view;
};

// Whether a grid cell shows its text whole: every line of it, in the font the grid draws the
// cell with, within the column less the cell's margins (and the room of a sort mark).
testing::AssertionResult ShowsWhole(CGridCtrl& grid, int row, int col, const CString& text, int margin, int mark = 0)
{
    CGridCellBase* def = grid.GetDefaultCell(row < grid.GetFixedRowCount(), col < grid.GetFixedColumnCount());
    CFont font;
    if (!def || !def->GetFont() || !font.CreateFontIndirect(def->GetFont()))
        return testing::AssertionFailure() << "no font for cell " << row << "," << col;
    CClientDC dc(&grid);
    CFont* old = dc.SelectObject(&font);
    int widest = 0;
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find(L'\n', start);
        if (end < 0)
            end = text.GetLength();
        widest = std::max(widest, int(dc.GetTextExtent(text.Mid(start, end - start)).cx));
        start = end + 1;
    }
    dc.SelectObject(old);
    const int room = grid.GetColumnWidth(col) - 2 * margin - mark;
    if (widest <= room)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "cell " << row << "," << col << " \"" << U8(text) << "\" is " << widest
                                       << " px wide, its column leaves " << room;
}

using RankView = BigOrderTest<CIoViewTimeSaleRank>;

// The watch-list item of a view's context menu, for a merchandise in the watch list, in
// another user block only, or in none: "删除自选股" carries the removal (35147), never the
// addition, and is offered only where there is something to remove.
template <class TView>
class WatchListMenu : public BigOrderTest<TView> {
protected:
    struct Item {
        CString text;
        UINT id = 0;
    };
    std::vector<Item> OpenMenu(CMerch* pMerch)
    {
        std::vector<Item> items;
        platform::ui::SetMenuTrackHook([&](HMENU hMenu, HWND) {
            CMenu* pMenu = CMenu::FromHandle(hMenu);
            for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i)
                items.push_back({CMPIChildFrame::GetMenuItemText(pMenu, i), pMenu->GetMenuItemID(i)});
            return UINT(0);
        });
        this->view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->m_MerchInfo.m_StrMerchCode, pMerch);
        this->view.SendMessage(TView::kMsgContextMenu, 0, MAKELPARAM(10, 10));
        platform::ui::SetMenuTrackHook(nullptr);
        return items;
    }
    void Check()
    {
        CUserBlockManager& store = *CUserBlockManager::Instance();
        const CString StrWatch = CUserBlockManager::GetDefaultUserOptionsBlockName();
        store.DelAllUserBlock();
        for (const CString& name : {StrWatch, CString(L"甲")}) {
            T_Block b;
            b.m_StrName = name;
            ASSERT_TRUE(store.ResetUserBolckHeader(b, FALSE, FALSE));
        }
        ASSERT_TRUE(store.AddMerchToUserBlock(this->Stock(0), StrWatch, 1, false, false));
        ASSERT_TRUE(store.AddMerchToUserBlock(this->Stock(1), L"甲", 1, false, false));
        const struct {
            int stock;
            const char* where;
            bool removal;
        } cases[] = {{0, "in the watch list", true}, {1, "in another block only", false}, {2, "in no block", false}};
        for (const auto& c : cases) {
            const std::vector<Item> items = OpenMenu(this->Stock(c.stock));
            ASSERT_FALSE(items.empty()) << c.where;
            bool add = false, remove = false;
            for (const Item& it : items) {
                if (it.text == L"删除自选股")
                    EXPECT_EQ(it.id, 35147u) << c.where;
                add = add || it.id == 35146;
                remove = remove || it.id == 35147;
            }
            EXPECT_EQ(remove, c.removal) << c.where;
            EXPECT_EQ(add, !c.removal) << c.where;
        }
        store.DelAllUserBlock();
    }
};

using StatisticWatchListMenu = WatchListMenu<CIoViewTimeSaleStatistic>;
using RankWatchListMenu = WatchListMenu<CIoViewTimeSaleRank>;

TEST_F(StatisticWatchListMenu, RemovalOnlyForTheWatchListsMerchandise)
{
    Start("watch-menu-stat", 1200, 600);
    Check();
}

TEST_F(RankWatchListMenu, RemovalOnlyForTheWatchListsMerchandise)
{
    Start("watch-menu-rank", 1200, 600);
    Check();
}

TEST_F(RankView, EveryTableFillsFromItsOwnRankingAndStatistics)
{
    Start("rank-live", 1200, 700);
    ASSERT_TRUE(Settle([&] {
        for (int i = 0; i < view.GetTabCount(); ++i)
            if (view.GetTab(i)->m_aMerchs.GetSize() != CIoViewTimeSaleRank::kTopCount)
                return false;
        return true;
    }));
    // Each table shows its own ranking: the first of the turnover table leads it.
    for (int i = 0; i < view.GetTabCount(); ++i)
        EXPECT_EQ(view.GetTab(i)->m_ReqSort.m_iSortField, view.GetTab(i)->GetSortKind());
    ASSERT_TRUE(Settle([&] { return view.GetCellItem(0, 1, 2).strText != L" -"; }));
}

// A reply that the view takes as an answer to one of its own requests.
template <class TResp>
const TResp* Own(CPluginReplyIds& ids, TResp& resp, int id)
{
    ids.Add(id);
    resp.m_iCommunicationId = id;
    return &resp;
}

CMmiRespPeriodMerchSort SortAnswer(const CMmiReqPeriodMerchSort& req, const std::vector<CMerchKey>& keys)
{
    CMmiRespPeriodMerchSort resp;
    resp.m_StrBlockId = req.m_StrBlockId;
    resp.m_bDescSort = req.m_bDescSort;
    resp.m_iStart = req.m_iStart;
    resp.m_iCount = req.m_iCount;
    resp.m_bytePeriod = req.m_bytePeriod;
    resp.m_iSortField = req.m_iSortField;
    for (const CMerchKey& k : keys)
        resp.m_aMerchs.Add(k);
    return resp;
}

TEST_F(RankView, ShortAndForeignRankingAnswers)
{
    Start("rank-short", 1200, 700);
    Settle();
    struct Case {
        const char* name;
        int known;       // keys of known merchandise
        int unknown;     // keys no merchandise has
        int periodShift; // the answer's period differs from the view's by this
        bool own;        // the answer carries the id of the view's request
        int rows;        // rows the first table shows afterwards (-1: unchanged)
    };
    const Case cases[] = {
        {"a block of nine answers nine keys", 9, 0, 0, true, 9},
        {"two unknown keys of ten are skipped", 8, 2, 0, true, 8},
        {"an answer of another period changes nothing", 10, 0, 2, true, -1},
        {"another view's answer changes nothing", 10, 0, 0, false, -1},
    };
    int id = 91000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIoViewTimeSaleRank::T_Tab* tab = view.GetTab(0);
        CArray<CMerch*, CMerch*> none;
        tab->SetMerchs(none);
        std::vector<CMerchKey> keys;
        for (int i = 0; i < c.known; ++i)
            keys.push_back(Stock(i)->GetKey());
        for (int i = 0; i < c.unknown; ++i)
            keys.insert(keys.begin() + 1, CMerchKey(kMarket, L"NOSUCH" + CString(std::to_wstring(i).c_str())));
        CMmiRespPeriodMerchSort resp = SortAnswer(tab->m_ReqSort, keys);
        resp.m_bytePeriod = BYTE(resp.m_bytePeriod + c.periodShift);
        resp.m_iCommunicationId = ++id;
        if (c.own)
            view.ReplyIds().Add(id);
        view.OnVDataPluginResp(&resp);
        EXPECT_EQ(int(tab->m_aMerchs.GetSize()), c.rows < 0 ? 0 : c.rows);
        EXPECT_EQ(tab->m_Grid.GetRowCount(), 1 + (c.rows < 0 ? 0 : c.rows));
        if (c.rows > 0) {
            EXPECT_EQ(tab->m_aMerchs[0], Stock(0));
            EXPECT_EQ(view.GetCellItem(0, 1, 0).strText, Stock(0)->GetCode());
        }
    }
}

TEST_F(RankView, ValueTextsOfTheTables)
{
    Start("rank-values", 1200, 700);
    Settle();
    T_TickEx t;
    t.m_iMarketId = kMarket;
    t.m_StrMerchCode = Stock(3)->GetCode();
    t.SetValue(28, 0.45f);      // bought share
    t.SetValue(11, 1234567.f);  // super-large bought amount
    t.SetIntValue(27, 37);      // deals
    t.SetValue(22, 1520.6f);    // volume per deal
    t.SetValue(24, 0.0123f);    // super-large turnover
    CTickExArray a;
    a.Add(t);
    view.OnStatisticResp(a, view.GetStatMode(), false);
    struct Case {
        int tab;
        const wchar_t* text;
    };
    const Case cases[] = {
        {7, L"45.00"}, {2, L"123.46"}, {4, L"37"}, {6, L"1521"}, {0, L"1.23"}, {3, L" -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        CArray<CMerch*, CMerch*> list;
        list.Add(Stock(3));
        view.GetTab(c.tab)->SetMerchs(list);
        EXPECT_EQ(view.GetCellItem(c.tab, 1, 2).strText, CString(c.text));
    }
    // A merchandise without statistics.
    CArray<CMerch*, CMerch*> other;
    other.Add(Stock(4));
    view.GetTab(7)->SetMerchs(other);
    EXPECT_EQ(view.GetCellItem(7, 1, 2).strText, CString(L" -"));
}

TEST_F(RankView, PushesKeepTheirPeriodAnswersOfAnotherAreDropped)
{
    Start("rank-periods", 1200, 700);
    Settle();
    CArray<CMerch*, CMerch*> list;
    list.Add(Stock(2));
    view.GetTab(7)->SetMerchs(list);
    T_TickEx t;
    t.m_iMarketId = kMarket;
    t.m_StrMerchCode = Stock(2)->GetCode();
    t.SetValue(28, 0.25f);
    CMmiRespPeriodTickEx push;
    push.m_bytePeriod = 3;
    push.m_aTickEx.Add(t);
    view.OnVDataPluginResp(Own(view.ReplyIds(), push, 92001));
    ASSERT_EQ(view.GetStatMode(), 1);
    EXPECT_NE(view.GetCellItem(7, 1, 2).strText, CString(L"25.00"));  // not period 1's
    ASSERT_NE(view.GetStatistics().Find(Stock(2), 3), nullptr);
    EXPECT_FLOAT_EQ(view.GetStatistics().Find(Stock(2), 3)->Value(28), 0.25f);
    // An answer naming period 5 while 1 is shown is not kept.
    CMmiRespMerchPeriodTickEx answer;
    answer.m_bytePeriod = 5;
    answer.m_aTickEx.Add(t);
    view.OnVDataPluginResp(Own(view.ReplyIds(), answer, 92002));
    EXPECT_EQ(view.GetStatistics().Find(Stock(2), 5), nullptr);
    view.SetStatMode(3);
    EXPECT_EQ(view.GetCellItem(7, 1, 2).strText, CString(L"25.00"));
}

TEST_F(RankView, PeriodButtonChecksItselfAndAsksEveryTableUnforced)
{
    Start("rank-buttons", 1200, 700);
    Settle();
    CNCButton* five = view.GetBand().Button(view.GetBand().IdOfPeriod(5));
    ASSERT_NE(five, nullptr);
    const CPoint pt = five->GetRect().CenterPoint();
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    pt::Pump();
    EXPECT_EQ(view.GetStatMode(), 5);
    EXPECT_EQ(view.GetBand().CheckedPeriod(), 5);
    for (int p : {1, 3, 10})
        EXPECT_FALSE(view.GetBand().Button(view.GetBand().IdOfPeriod(p))->GetCheck()) << p;
    for (int i = 0; i < view.GetTabCount(); ++i)
        EXPECT_EQ(view.GetTab(i)->m_ReqSort.m_bytePeriod, 5) << i;
}

TEST_F(RankView, TabAreaScrollsAt800AndFitsAt1200)
{
    Start("rank-width", 1200, 700);
    Settle();
    struct Case {
        int width;
        bool shown;
        int rangeMax;
    };
    const Case cases[] = {{800, true, 200}, {1200, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"H", WS_POPUP | WS_VISIBLE, 0, 0, c.width, 710, nullptr, nullptr));
        CIoViewTimeSaleRank rank;
        rank.SetCenterManager(center);
        ASSERT_TRUE(rank.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, c.width, 700), &host, 1));
        CXScrollBar bar;
        ASSERT_TRUE(bar.Create(WS_CHILD | SBS_HORZ, &host, CRect(0, 700, c.width, 710), 77));
        bar.SetScrollRange(0, 10);
        bar.SetScrollPos(5);
        rank.SetHScrollBar(&bar);
        rank.RecalcLayout();
        EXPECT_EQ(bar.IsWindowVisible() != FALSE, c.shown);
        int lo = -1, hi = -1;
        bar.GetScrollRange(&lo, &hi);
        if (c.shown) {
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, c.rangeMax);
            bar.SetScrollPos(c.rangeMax);
            rank.RecalcLayout();
            EXPECT_EQ(rank.GetTab(3)->m_rcTab.right, c.width);
            EXPECT_EQ(rank.GetTab(0)->m_rcTab.left, -c.rangeMax);
        } else {
            EXPECT_EQ(bar.GetScrollPos(), 0);
            EXPECT_EQ(rank.GetTab(0)->m_rcTab.left, 0);
            EXPECT_EQ(rank.GetTab(3)->m_rcTab.right, c.width);
        }
        EXPECT_EQ(rank.GetTab(0)->m_rcTab.top, CIoViewTimeSaleRank::kBandHeight);
        EXPECT_EQ(rank.GetTab(4)->m_rcTab.bottom, 700);
        EXPECT_EQ(rank.GetTab(1)->m_rcTab.Width(), std::max(c.width, 1000) / 4);
        // The value column takes the rest of a quarter, never less than the code column.
        CGridCtrlNormalSys& grid = rank.GetTab(1)->m_Grid;
        EXPECT_EQ(grid.GetColumnWidth(1), 130);
        EXPECT_EQ(grid.GetColumnWidth(2), std::max(rank.GetTab(1)->m_rcTab.Width() - 1 - grid.GetColumnWidth(0) - 130,
                                                   grid.GetColumnWidth(0)));
        rank.SetHScrollBar(nullptr);
        bar.DestroyWindow();
        rank.DestroyWindow();
        rank.SetCenterManager(nullptr);
        host.DestroyWindow();
        pt::Pump();
    }
}

// At the page's size on a 1920 x 1080 screen (the ranking pane about 1368 pixels wide) and
// wider, every table shows its header and its values whole, over the market's own figures.
class RankFit : public RankView {
protected:
    void Check(const char* folder, int width)
    {
        Start(ProgramMarket(folder), width, 440);
        ASSERT_TRUE(Settle([&] {
            for (int i = 0; i < view.GetTabCount(); ++i) {
                const auto& merchs = view.GetTab(i)->m_aMerchs;
                if (merchs.GetSize() != CIoViewTimeSaleRank::kTopCount)
                    return false;
                for (INT_PTR r = 0; r < merchs.GetSize(); ++r)
                    if (!view.GetStatistics().Find(merchs[r], 1))
                        return false;
            }
            return true;
        }));
        for (int i = 0; i < view.GetTabCount(); ++i) {
            SCOPED_TRACE(i);
            CIoViewTimeSaleRank::T_Tab* tab = view.GetTab(i);
            for (int r = 0; r <= int(tab->m_aMerchs.GetSize()); ++r)
                for (int c = 0; c < 3; ++c) {
                    const GV_ITEM item = view.GetCellItem(i, r, c);
                    EXPECT_TRUE(ShowsWhole(tab->m_Grid, r, c, item.strText, int(item.nMargin)));
                }
            EXPECT_LE(tab->m_Grid.GetColumnWidth(0) + tab->m_Grid.GetColumnWidth(1) + tab->m_Grid.GetColumnWidth(2),
                      tab->m_rcTab.Width());
        }
    }
};

TEST_F(RankFit, AtThePagesWidth) { Check("rank-fit-page", 1368); }
TEST_F(RankFit, Wider) { Check("rank-fit-wide", 1600); }

// The page asks every view to refresh several times while it opens; a table's ranking still
// on its way is not asked again, another period's is, and once answered the next refresh asks.
TEST_F(RankView, ARankingOnItsWayIsNotAskedAgain)
{
    Start("rank-pending", 1200, 700);
    Settle();
    CIoViewTimeSaleRank::T_Tab* tab = view.GetTab(2);
    view.OnVDataForceUpdate();
    const int first = tab->m_PendingSort.Id();
    ASSERT_NE(first, -1);
    view.OnVDataForceUpdate();
    view.RequestAllTabs(TRUE, 1);
    EXPECT_EQ(tab->m_PendingSort.Id(), first);
    // The answer ends the wait.
    ASSERT_TRUE(Settle([&] { return tab->m_PendingSort.Id() == -1; }));
    view.OnVDataForceUpdate();
    const int second = tab->m_PendingSort.Id();
    EXPECT_NE(second, -1);
    EXPECT_NE(second, first);
    // Another period is another request.
    view.SetStatMode(3);
    EXPECT_NE(tab->m_PendingSort.Id(), second);
    EXPECT_EQ(tab->m_ReqSort.m_bytePeriod, 3);
}

// ---- statistics ------------------------------------------------------------------------------

class StatisticView : public BigOrderTest<CIoViewTimeSaleStatistic> {
protected:
    void StartWithBlock(const char* folder)
    {
        Start(folder, 1200, 600);
        Settle();
        // The first sector with at least five members.
        CBlockCollection* sectors = CBlockConfig::Instance()->GetBlockCollectionById(3);
        ASSERT_NE(sectors, nullptr);
        CArray<int, int> ids;
        sectors->GetValidBlockIdArray(ids);
        for (INT_PTR i = 0; i < ids.GetSize() && block < 0; ++i)
            if (CBlockConfig::Instance()->FindBlock(ids[i])->m_blockInfo.m_aSubMerchs.GetSize() >= 5)
                block = ids[i];
        ASSERT_GE(block, 0);
        view.SelectBlock(block);
        members.clear();
        const auto& sub = CBlockConfig::Instance()->FindBlock(block)->m_blockInfo.m_aSubMerchs;
        for (INT_PTR i = 0; i < sub.GetSize(); ++i)
            members.push_back(sub[i]);
    }
    std::vector<CMerch*> Rows() const
    {
        std::vector<CMerch*> out;
        const auto& order = view.GetBlockInfo().m_aRowOrder;
        for (INT_PTR i = 0; i < order.GetSize(); ++i)
            out.push_back(order[i]);
        return out;
    }
    int block = -1;
    std::vector<CMerch*> members;
};

TEST_F(StatisticView, HeaderClicksToggleTheServerSort)
{
    StartWithBlock("stat-toggle");
    // Choosing the block started a descending sort on the super-large net amount (position 3).
    EXPECT_EQ(view.GetBlockInfo().m_iSortColumn, 3);
    EXPECT_EQ(view.GetSortRequest().m_iSortField, 119);
    struct Click {
        int column;
        bool desc;
        int field;
    };
    const Click clicks[] = {{3, false, 119}, {3, true, 119}, {4, true, 134}, {4, false, 134}, {18, true, 125}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        view.OnGridHeaderClick(c.column);
        EXPECT_EQ(view.GetBlockInfo().m_iSortColumn, c.column);
        EXPECT_EQ(view.GetBlockInfo().m_iSortState, c.desc ? 2 : 1);
        EXPECT_EQ(view.GetSortRequest().m_bDescSort != FALSE, c.desc);
        EXPECT_EQ(view.GetSortRequest().m_iSortField, c.field);
        EXPECT_EQ(view.GetSortRequest().m_StrBlockId, CString(std::to_wstring(block).c_str()));
    }
    // The code header: block order again, no server sort, sorted here by code.
    view.OnGridHeaderClick(0);
    EXPECT_EQ(view.GetBlockInfo().m_iSortState, 0);
    EXPECT_EQ(view.GetSortRequest().m_iSortField, 135);
    std::vector<CMerch*> byCode = members;
    std::sort(byCode.begin(), byCode.end(), [](CMerch* a, CMerch* b) { return a->GetCode() < b->GetCode(); });
    EXPECT_EQ(Rows(), byCode);
}

TEST_F(StatisticView, SortAnswerMergesWithTheBlock)
{
    StartWithBlock("stat-merge");
    ASSERT_GE(members.size(), 5u);
    CMerch* outsider = nullptr;
    for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize() && !outsider; ++i)
        if (std::find(members.begin(), members.end(), market->m_MerchsPtr[i]) == members.end())
            outsider = market->m_MerchsPtr[i];
    ASSERT_NE(outsider, nullptr);
    struct Case {
        const char* name;
        int periodShift;
        bool own;
        bool taken;
    };
    const Case cases[] = {
        {"another period", 2, true, false},
        {"another view's answer", 0, false, false},
        {"the answer", 0, true, true},
    };
    int id = 93000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMmiRespPeriodMerchSort resp = SortAnswer(view.GetSortRequest(),
                                                  {members[3]->GetKey(), outsider->GetKey(), members[1]->GetKey()});
        resp.m_bytePeriod = BYTE(resp.m_bytePeriod + c.periodShift);
        resp.m_iCommunicationId = ++id;
        if (c.own)
            view.ReplyIds().Add(id);
        const std::vector<CMerch*> before = Rows();
        view.OnVDataPluginResp(&resp);
        if (!c.taken) {
            EXPECT_EQ(Rows(), before);
            continue;
        }
        std::vector<CMerch*> expect{members[3], members[1]};
        for (CMerch* m : members)
            if (m != members[3] && m != members[1])
                expect.push_back(m);
        EXPECT_EQ(Rows(), expect);
        EXPECT_EQ(view.GetRowMerch(1), members[3]);
    }
}

TEST_F(StatisticView, ColumnValuesOfAFixture)
{
    StartWithBlock("stat-cells");
    CMerch* m = members[0];
    T_TickEx t;
    t.m_iMarketId = m->GetMarketId();
    t.m_StrMerchCode = m->GetCode();
    t.SetValue(1, 30000.f);   // super-large bought volume
    t.SetValue(2, 10000.f);   // super-large sold volume
    t.SetValue(11, 5e6f);     // super-large bought amount
    t.SetValue(12, 7e6f);     // super-large sold amount
    t.SetValue(9, 123400.f);  // medium and small bought volume
    t.SetValue(19, 25e6f);    // bought amount
    t.SetValue(20, 1e6f);     // sold amount
    t.SetValue(22, 812.f);    // volume per deal
    t.SetValue(24, 0.0123f);  // super-large turnover
    CTickExArray a;
    a.Add(t);
    view.OnStatisticResp(a, 1, false);
    const int row = [&] {
        for (int r = 1; r <= int(members.size()); ++r)
            if (view.GetRowMerch(r) == m)
                return r;
        return -1;
    }();
    ASSERT_GT(row, 0);
    struct Case {
        int column;
        const wchar_t* text;
        int color;  // E_SysColor of the text
    };
    const Case cases[] = {
        {3, L"-200.00", 8},  // net super-large amount, negative: fall colour
        {4, L"2.00", 6},     // net super-large volume, positive: rise colour
        {5, L"3.00", 16},    // super-large bought volume
        {7, L" -", 1},       // large net amount: zero
        {12, L"12.34", 16},  // medium and small bought volume
        {14, L"2500.00", 6}, // bought amount
        {15, L"100.00", 8},  // sold amount
        {17, L"812.00", 1},  // volume per deal
        {18, L"1.23", 1},    // super-large turnover in %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const GV_ITEM item = view.GetCellItem(row, c.column);
        EXPECT_EQ(item.strText, CString(c.text));
        EXPECT_EQ(item.crFgClr, view.GetIoViewColor(E_SysColor(c.color)));
    }
    EXPECT_EQ(view.GetCellItem(row, 0).strText, m->GetCode());
}

// "导出" writes the rows the grid shows, the code column kept as text, under "大单统计".
TEST_F(StatisticView, ExportWritesTheShownRows)
{
    StartWithBlock("stat-export");
    CNCButton* pExport = view.GetBand().Button(CIoViewTimeSaleStatistic::kExportId);
    ASSERT_NE(pExport, nullptr);
    EXPECT_TRUE(pExport->IsEnable());
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("stat-export-" + std::to_string(::getpid()) + ".csv");
    std::filesystem::remove(file);
    std::wstring proposed;
    std::string code;  // the first row as the export reads it: pushes may reorder the rows later
    auto oldHook = platform::ui::SetCommonDialogHook([&](int kind, void* data) {
        auto* a = static_cast<platform::ui::FileDialogAnswer*>(data);
        proposed = a->request->lpstrFile;
        code = U8(view.GetRowMerch(1)->GetCode());
        a->paths = {std::wstring(CString(CA2W(file.string().c_str(), CP_UTF8)).GetString())};
        return kind == platform::ui::kSaveFileDialog;
    });
    std::vector<std::wstring> boxes;
    auto oldSink = app_services::SetTipsBoxSink([&](HWND, std::wstring t, std::wstring, int, bool, std::wstring) {
        boxes.push_back(t);
        return IDOK;
    });
    const CPoint at = pExport->GetRect().CenterPoint();
    pt::Click(view.m_hWnd, at.x, at.y);
    pt::Pump();
    platform::ui::SetCommonDialogHook(std::move(oldHook));
    app_services::SetTipsBoxSink(std::move(oldSink));
    EXPECT_EQ(proposed.rfind(L"大单统计", 0), 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"导出数据成功.");
    const std::string bytes = exporttest::CsvAsUtf8(exporttest::ReadBytes(file));
    std::filesystem::remove(file);
    // UTF-16LE with its byte-order mark (read back here as UTF-8); lines end in CR LF; a header's own line breaks stay inside its quotes.
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    ASSERT_EQ(lines.size(), 1 + members.size()) << "the block fits the page";
    EXPECT_NE(lines[0].find("\"最新\n(元)\""), std::string::npos);
    EXPECT_EQ(lines[0].rfind("\xEF\xBB\xBF\"\t代码\t\"\t\"名称\"\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("\"\t" + code + "\t\"\t", 0), 0u) << lines[1];
}

TEST_F(StatisticView, PeriodsKeepTheirOwnValuesAndPushesTheirPeriod)
{
    StartWithBlock("stat-periods");
    CMerch* m = members[0];
    const int row = [&] {
        for (int r = 1; r <= int(members.size()); ++r)
            if (view.GetRowMerch(r) == m)
                return r;
        return -1;
    }();
    ASSERT_GT(row, 0);
    auto Record = [&](float turnover) {
        T_TickEx t;
        t.m_iMarketId = m->GetMarketId();
        t.m_StrMerchCode = m->GetCode();
        t.SetValue(24, turnover);
        CTickExArray a;
        a.Add(t);
        return a;
    };
    CMmiRespMerchPeriodTickEx one;
    one.m_bytePeriod = 1;
    one.m_aTickEx.Copy(Record(0.01f));
    view.OnVDataPluginResp(Own(view.ReplyIds(), one, 94001));
    CMmiRespPeriodTickEx push3;  // a push of the 3-day figures while one day is shown
    push3.m_bytePeriod = 3;
    push3.m_aTickEx.Copy(Record(0.03f));
    view.OnVDataPluginResp(Own(view.ReplyIds(), push3, 94002));
    EXPECT_EQ(view.GetCellItem(row, 18).strText, CString(L"1.00"));
    view.SetStatMode(3);
    EXPECT_EQ(view.GetCellItem(row, 18).strText, CString(L"3.00"));
    view.SetStatMode(1);
    EXPECT_EQ(view.GetCellItem(row, 18).strText, CString(L"1.00"));
    // Another view's answer is not taken.
    CMmiRespMerchPeriodTickEx foreign;
    foreign.m_bytePeriod = 1;
    foreign.m_aTickEx.Copy(Record(0.09f));
    foreign.m_iCommunicationId = 94999;
    view.OnVDataPluginResp(&foreign);
    EXPECT_EQ(view.GetCellItem(row, 18).strText, CString(L"1.00"));
}

// Every text the grid shows fits its column whole: the page's first block (the banks, the
// market's largest figures) at the page's size on a 1920 x 1080 screen, and a fixture of the
// widest figures a column can hold.
TEST_F(StatisticView, EveryShownTextFitsItsColumn)
{
    Start(ProgramMarket("stat-fit"), 1910, 400);
    ASSERT_TRUE(Settle([&] { return view.GetBlockInfo().m_aRowOrder.GetSize() > 0; }));
    const auto& rows = view.GetBlockInfo().m_aRowOrder;
    ASSERT_TRUE(Settle([&] {
        for (int r = 1; r <= std::min<int>(10, int(rows.GetSize())); ++r)
            if (!view.GetStatistics().Find(view.GetRowMerch(r), 1))
                return false;
        return true;
    }));
    CGridCtrlNormalSys& grid = view.GetGrid();
    const int margin = int(grid.GetDefaultCell(FALSE, FALSE)->GetMargin());
    auto expectFits = [&] {
        for (int r = 0; r <= int(rows.GetSize()); ++r)
            for (int c = 0; c < CIoViewTimeSaleStatistic::kColumnCount; ++c) {
                const bool sorted = r == 0 && c == grid.GetSortColumn();
                EXPECT_TRUE(ShowsWhole(grid, r, c, view.GetCellItem(r, c).strText, margin, sorted ? 11 : 0));
            }
    };
    expectFits();
    struct Case {
        const char* name;
        float amount;  // bought and sold amounts of every class, yuan
        float volume;  // bought and sold volumes of every class, shares
    };
    const Case cases[] = {
        {"ten billion yuan a class", 1e10f, 2e9f},
        {"all sold, nets negative", -1.f, 9e8f},
        {"a thousand yuan", 1000.f, 100.f},
    };
    CMerch* m = view.GetRowMerch(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_TickEx t;
        t.m_iMarketId = m->GetMarketId();
        t.m_StrMerchCode = m->GetCode();
        for (int k = 1; k <= 10; ++k)
            t.SetValue(k, k % 2 || c.amount > 0 ? c.volume : 0.f);
        for (int k = 11; k <= 18; ++k)
            t.SetValue(k, c.amount > 0 ? c.amount : (k % 2 ? 0.f : 9e9f));
        t.SetValue(19, c.amount > 0 ? 4 * c.amount : 0.f);
        t.SetValue(20, c.amount > 0 ? 4 * c.amount : 3.6e10f);
        t.SetValue(21, 9.87654e7f);
        t.SetValue(22, 1.23456e6f);
        t.SetValue(24, 0.987f);
        t.SetValue(25, 0.123f);
        CTickExArray a;
        a.Add(t);
        view.OnStatisticResp(a, 1, false);
        expectFits();
    }
}

// A page makes its views before it lays them out: the first block's sort, asked while the view
// had no size yet, ranks the page's rows once the view has its size, and the rows on show then
// run in the sort's order.
TEST_F(StatisticView, TheFirstSortRanksThePageOnceTheViewHasItsSize)
{
    Start("stat-sized", 0, 0);
    ASSERT_TRUE(Settle([&] { return view.GetBlockInfo().m_aRowOrder.GetSize() >= 8; }));
    EXPECT_EQ(view.GetBlockInfo().m_iSortColumn, 3);
    parent.MoveWindow(0, 0, 1200, 600);
    view.MoveWindow(0, 0, 1200, 600);
    ASSERT_GT(view.GetPageRows(), 8);
    EXPECT_EQ(view.GetSortRequest().m_iCount, view.GetPageRows());
    const int shown = std::min<int>(8, int(view.GetBlockInfo().m_aRowOrder.GetSize()));
    auto net = [&](int r) {
        const T_TickEx* t = view.GetStatistics().Find(view.GetRowMerch(r), 1);
        return t ? double(t->Value(11)) - double(t->Value(12)) : 0.0;
    };
    ASSERT_TRUE(Settle([&] {
        for (int r = 1; r <= shown; ++r)
            if (!view.GetStatistics().Find(view.GetRowMerch(r), 1))
                return false;
        for (int r = 2; r <= shown; ++r)
            if (net(r - 1) < net(r))
                return false;
        return true;
    }));
}

TEST_F(StatisticView, LiveBlockGetsItsStatistics)
{
    StartWithBlock("stat-live");
    ASSERT_TRUE(Settle([&] { return view.GetStatistics().Size() > 0; }));
    EXPECT_NE(view.GetCellItem(1, 17).strText, CString(L" -"));
}

// ---- main-force deals --------------------------------------------------------------------------

class FloatCounting : public CIoViewMainTimeSale {
public:
    int floated = 0;

protected:
    void ShowFloating() override { ++floated; }
};

using MainForceView = BigOrderTest<FloatCounting>;

constexpr int kLater = 1800000000;  // after every deal of the embedded market's day

T_MainMonitorNode Deal(int time, float price, float volume, char kind)
{
    T_MainMonitorNode n;
    n.m_iTime = kLater + time;
    n.m_fPrice = price;
    n.m_fVolume = volume;
    n.m_cKind = kind;
    return n;
}

CMmiRespMainMonitor Deals(CMerch* m, int first, int count, bool push)
{
    CMmiRespMainMonitor resp;
    if (push)
        resp.SetKind(EPCTRespMainMonitorPush);
    T_MainMonitorItem item;
    item.m_iMarketId = m->GetMarketId();
    item.m_StrMerchCode = m->GetCode();
    for (int i = 0; i < count; ++i)
        item.m_aNodes.push_back(Deal(first + i, 10.f + i * 0.01f, 200000.f, i % 2 ? 'B' : 'A'));
    resp.m_aItems.push_back(item);
    return resp;
}

TEST_F(MainForceView, DealsGoInTimeOrderDuplicatesAndTooOldOnesDropped)
{
    Start("main-order", 600, 500);
    Settle();
    CMerch* m = Stock(0);
    struct Case {
        const char* name;
        T_MainMonitorNode node;
        int added;
    };
    const Case cases[] = {
        {"first", Deal(1000, 10.f, 300000.f, 'A'), 1},
        {"later", Deal(1200, 10.2f, 300000.f, 'B'), 1},
        {"between", Deal(1100, 10.1f, 300000.f, 'A'), 1},
        {"the same deal again", Deal(1100, 10.1f, 300000.f, 'A'), 0},
        {"same time, another deal", Deal(1100, 10.1f, 400000.f, 'A'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view.AddTrade(m, c.node, true), c.added);
    }
    const auto& trades = view.GetTab(0)->m_aTrades;
    ASSERT_GE(trades.size(), 4u);
    for (size_t i = 1; i < trades.size(); ++i)
        EXPECT_LE(trades[i - 1]->m_iTime, trades[i]->m_iTime);
    const int rows = view.GetGrid().GetRowCount();
    ASSERT_GE(rows, 4);
    for (int r = 1; r < rows; ++r)
        EXPECT_LE(view.GetRowTrade(r - 1)->m_iTime, view.GetRowTrade(r)->m_iTime);
    EXPECT_EQ(view.GetRowTrade(rows - 1)->m_iTime, kLater + 1200);
    EXPECT_EQ(view.GetRowTrade(rows - 2)->m_iTime, kLater + 1100);
    // A push with a deal already listed adds nothing.
    const size_t before = trades.size();
    CMmiRespMainMonitor again = Deals(m, 5000, 1, true);
    view.OnVDataPluginResp(Own(view.ReplyIds(), again, 95001));
    view.OnVDataPluginResp(Own(view.ReplyIds(), again, 95001));
    EXPECT_EQ(trades.size(), std::min<size_t>(before + 1, 200));
    EXPECT_EQ(trades.back()->m_iTime, kLater + 5000);
}

TEST_F(MainForceView, The201stDealDropsTheOldestAndRowsStayAt150)
{
    Start("main-trim", 600, 500);
    Settle();
    CMerch* m = Stock(1);
    CMmiRespMainMonitor full = Deals(m, 10000, 200, false);
    view.OnVDataPluginResp(Own(view.ReplyIds(), full, 96001));
    const auto& trades = view.GetTab(0)->m_aTrades;
    ASSERT_EQ(trades.size(), 200u);
    EXPECT_EQ(view.GetGrid().GetRowCount(), 150);
    EXPECT_EQ(view.GetRowTrade(0)->m_iTime, kLater + 10050);  // the newest 150, oldest on top
    EXPECT_EQ(view.GetRowTrade(149)->m_iTime, kLater + 10199);
    // A deal older than all of a full list is dropped.
    EXPECT_EQ(view.AddTrade(m, Deal(500, 9.f, 100000.f, 'A'), false), 0);
    CMmiRespMainMonitor push = Deals(m, 20000, 1, true);
    view.OnVDataPluginResp(Own(view.ReplyIds(), push, 96002));
    ASSERT_EQ(trades.size(), 200u);
    EXPECT_EQ(trades.front()->m_iTime, kLater + 10001);
    EXPECT_EQ(trades.back()->m_iTime, kLater + 20000);
    EXPECT_EQ(view.GetGrid().GetRowCount(), 150);
    EXPECT_EQ(view.GetRowTrade(149)->m_iTime, kLater + 20000);
    EXPECT_EQ(view.GetRowTrade(0)->m_iTime, kLater + 10051);
    // Texts of the newest row: Shanghai time, name, kind, price/volume in hundreds.
    EXPECT_EQ(view.GetGrid().GetItemText(149, 0), CString(L"21:33"));
    EXPECT_EQ(view.GetGrid().GetItemText(149, 2), CString(L"A"));
    EXPECT_EQ(view.GetGrid().GetItemText(149, 3), CString(L"10.00/2000"));
    EXPECT_EQ(view.GetGrid().GetItemFgColour(149, 3), view.GetIoViewColor(ESCRise));
}

TEST_F(MainForceView, OnlyItsOwnRepliesAndOnlyItsTabsMerchandise)
{
    Start("main-own", 600, 500);
    Settle();
    const auto& trades = view.GetTab(0)->m_aTrades;
    const size_t before = trades.size();
    CMmiRespMainMonitor foreign = Deals(Stock(2), 30000, 3, true);  // later than every deal listed
    foreign.m_iCommunicationId = 97999;
    view.OnVDataPluginResp(&foreign);
    EXPECT_EQ(trades.size(), before);
    EXPECT_TRUE(trades.empty() || trades.back()->m_iTime < kLater);
    // A deal of a merchandise outside 沪深A股 (an index) is not the first tab's.
    CMerch* index = center->GetMerchManager()->FindMerch(L"000001", 0);
    ASSERT_NE(index, nullptr);
    CMmiRespMainMonitor other = Deals(index, 30000, 3, true);
    view.OnVDataPluginResp(Own(view.ReplyIds(), other, 97001));
    EXPECT_EQ(trades.size(), before);
    EXPECT_TRUE(trades.empty() || trades.back()->m_iTime < kLater);
}

// A full answer with a day of deals of several members, their times interleaved, leaves the
// newest 200 in time order and the newest 150 as rows, each deal once.
TEST_F(MainForceView, ADayOfDealsKeepsTheNewest200)
{
    Start("main-day", 600, 500);
    Settle();
    CMmiRespMainMonitor day;
    for (int k = 0; k < 3; ++k) {
        T_MainMonitorItem item;
        item.m_iMarketId = Stock(k)->GetMarketId();
        item.m_StrMerchCode = Stock(k)->GetCode();
        for (int i = 0; i < 3000; ++i)
            item.m_aNodes.push_back(Deal(40000 + 3 * i + k, 10.f + float(k), 200000.f, 'A'));
        item.m_aNodes.push_back(item.m_aNodes.back());  // sent twice
        day.m_aItems.push_back(item);
    }
    view.OnVDataPluginResp(Own(view.ReplyIds(), day, 98001));
    const auto& trades = view.GetTab(0)->m_aTrades;
    ASSERT_EQ(trades.size(), 200u);
    const int newest = kLater + 40000 + 3 * 2999 + 2;
    for (size_t i = 0; i < trades.size(); ++i)
        EXPECT_EQ(trades[i]->m_iTime, newest - int(trades.size() - 1 - i)) << i;
    ASSERT_EQ(view.GetGrid().GetRowCount(), 150);
    EXPECT_EQ(view.GetRowTrade(0)->m_iTime, newest - 149);
    EXPECT_EQ(view.GetRowTrade(149)->m_iTime, newest);
}

// The block's deals still on their way are not asked again when the page refreshes its views;
// once answered the next refresh asks.
TEST_F(MainForceView, TheBlocksDealsOnTheirWayAreNotAskedAgain)
{
    Start("main-pending", 600, 500);
    Settle();
    view.OnVDataForceUpdate();
    const int first = view.PendingBlockRequest().Id();
    ASSERT_NE(first, -1);
    view.OnVDataForceUpdate();
    view.RequestBlock();
    EXPECT_EQ(view.PendingBlockRequest().Id(), first);
    ASSERT_TRUE(Settle([&] { return view.PendingBlockRequest().Id() == -1; }));
    view.RequestBlock();
    EXPECT_NE(view.PendingBlockRequest().Id(), -1);
    EXPECT_NE(view.PendingBlockRequest().Id(), first);
}

TEST_F(MainForceView, DockedHasTheFloatTabFloatingHasNeither)
{
    // The fixture's view sits right in a pop-up window, as in the floating one.
    Start("main-float", 600, 500);
    Settle();
    EXPECT_EQ(view.GetTabCount(), 2);
    EXPECT_TRUE(view.IsPopupHosted());
    // Docked: inside a page's child window.
    CWnd page;
    ASSERT_TRUE(page.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), &parent, 2));
    FloatCounting docked;
    docked.SetCenterManager(center);
    ASSERT_TRUE(docked.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), &page, 1));
    pt::Pump();
    ASSERT_EQ(docked.GetTabCount(), 3);
    EXPECT_EQ(docked.GetTab(2)->m_iValue, CIoViewMainTimeSale::kTabFloat);
    EXPECT_TRUE(docked.HasTitle());
    const CPoint pt = docked.GetTab(2)->m_rect.CenterPoint();
    docked.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(docked.floated, 1);
    EXPECT_EQ(docked.GetSelectedIndex(), 0);  // the float tab is never the current one
    const CPoint pt1 = docked.GetTab(1)->m_rect.CenterPoint();
    docked.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt1.x, pt1.y));
    EXPECT_EQ(docked.GetSelectedIndex(), 1);
    EXPECT_EQ(docked.floated, 1);
    docked.DestroyWindow();
    docked.SetCenterManager(nullptr);
    page.DestroyWindow();
    pt::Pump();
}

}  // namespace
