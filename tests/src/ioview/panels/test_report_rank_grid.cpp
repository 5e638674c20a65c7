// The ranking view's grid and menu: the cell texts and colour modes of the nine rankings, the
// host operations that composite windows use, the menu lists and commands, and pictures in
// both skins.
#include "report_rank_support.h"

#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"

#include <memory>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

using RankGrid = RankViewTest;

// The price of a merchandise for one test, put back afterwards.
class ScopedRankPrice {
public:
    // Keeps a copy of the current price, then empties the price object in place. Whether there was
    // a price has to be noted first, because GetOrCreateRealtimePrice makes one when it is absent.
    explicit ScopedRankPrice(CMerch* pMerch) : m_pMerch(pMerch)
    {
        m_bHad = pMerch->m_pRealtimePrice != nullptr;
        if (m_bHad)
            m_Saved = *pMerch->m_pRealtimePrice;
        *pMerch->GetOrCreateRealtimePrice() = CRealtimePrice();
    }
    // Writes the saved values back into the object; if there was no price before, it is left with
    // an empty one.
    ~ScopedRankPrice() { *m_pMerch->GetOrCreateRealtimePrice() = m_bHad ? m_Saved : CRealtimePrice(); }
    // Needs no null check because the constructor has already made sure the price exists.
    CRealtimePrice& operator*() { return *m_pMerch->m_pRealtimePrice; }

private:
    // Not owned; the merchandise must outlive this object, since the destructor writes to it.
    CMerch* m_pMerch;
    bool m_bHad = false;
    CRealtimePrice m_Saved;
};

TEST_F(RankGrid, CellTextsOfTheRankings)
{
    Start("rank-cells", 320, 300, false);
    CMerch* m = Member(0);
    ScopedRankPrice price(m);
    // With these figures the rise is (11 - 10) / 10 = 10% and the amplitude (11.5 - 9.5) / 10 =
    // 20%. Bids count 300 + 200 and asks 1500, so the bid ratio is (500 - 1500) / 2000 = -50%.
    auto Quote = [&](CRealtimePrice& p) {
        p.m_fPriceNew = 11;
        p.m_fPricePrevClose = 10;
        p.m_fPriceHigh = 11.5f;
        p.m_fPriceLow = 9.5f;
        p.m_fRiseRate = -0.75f;
        p.m_fVolumeRate = 2.5f;
        p.m_fAmountTotal = 123456789.f;
        p.m_astBuyPrices[0].m_fVolume = 300;
        // Counting the fraction would give a bid ratio of -49.95 instead of -50.00, so the
        // expected text catches it.
        p.m_astBuyPrices[4].m_fVolume = 200.7f;  // volumes count whole
        p.m_astSellPrices[1].m_fVolume = 1500;
        p.m_astBuyPrices[5].m_fVolume = 9000;  // past the five best levels
    };
    struct Case {
        const char* name;
        int ranking;
        bool quoted;         // the quote above, else an empty price
        bool zeroLow;
        const wchar_t* price;
        const wchar_t* value;
        int symbol;
    };
    // A leading '+', '-' or blank is a mark in front of the text proper, so -0.75 reads "--0.75"
    // and a missing value reads " -". The volume ratio is marked by comparison with 1, which gives
    // 2.50 a '+' and 0 a '-'. The amount carries no mark.
    const Case cases[] = {
        {"rise", 0, true, false, L"+11.00", L"+10.00", 4},
        {"fall (same value)", 1, true, false, L"+11.00", L"+10.00", 4},
        {"amplitude", 2, true, false, L"+11.00", L"+20.00", 4},
        {"amplitude with no low", 2, true, true, L"+11.00", L" -", 4},
        {"rise speed", 3, true, false, L"+11.00", L"--0.75", 4},
        {"volume ratio against 1", 5, true, false, L"+11.00", L"+2.50", 0},
        {"bid ratio: 500 bid, 1500 ask", 6, true, false, L"+11.00", L"--50.00", 0},
        {"amount", 8, true, false, L"+11.00", L"1.23亿", 0},
        {"no price: rise", 0, false, false, L" -", L" -", 4},
        {"no price: amplitude", 2, false, false, L" -", L" -", 4},
        {"no price: rise speed shows its 0", 3, false, false, L" -", L" 0.00", 4},
        {"no price: volume ratio 0 against 1", 5, false, false, L" -", L"--", 0},
        {"no price: no volume on either side", 7, false, false, L" -", L" -", 0},
        {"no price: amount", 8, false, false, L" -", L"-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *price = CRealtimePrice();
        if (c.quoted)
            Quote(*price);
        // Has to come after Quote, which sets the low to 9.5.
        if (c.zeroLow)
            (*price).m_fPriceLow = 0;
        // The ranking is chosen before the answer is given, because an answer is only taken when
        // it matches the current request.
        ASSERT_TRUE(view.SetHeaderIndex(c.ranking));
        Answer({m}, view.GetRankRequest().m_iCount);
        ASSERT_EQ(view.GetMerchs().GetSize(), 1);
        const GV_ITEM name = view.GetCellItem(0, 0);
        EXPECT_EQ(U8(name.strText), U8(m->m_MerchInfo.m_StrMerchCnName));
        // The name cell carries the merchandise pointer, which ties a grid row to its merchandise.
        EXPECT_EQ(name.lParam, reinterpret_cast<LPARAM>(m));
        EXPECT_EQ(name.nFormat, 0x824u);
        EXPECT_EQ(U8(view.GetCellItem(0, 1).strText), U8(c.price));
        const GV_ITEM value = view.GetCellItem(0, 2);
        EXPECT_EQ(U8(value.strText), U8(c.value));
        EXPECT_EQ(value.nFormat, 0x826u);
        // The symbol setting is held by the grid's default virtual cell and is not part of the
        // GV_ITEM, so it is read from there.
        auto* cell = dynamic_cast<CGridCellSymbol*>(view.GetGrid().GetDefaultVirtualCell());
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetShowSymbol(), c.symbol);
    }
    // Rows past the list fill nothing.
    EXPECT_TRUE(view.GetCellItem(1, 0).strText.IsEmpty());
    // The list has one row, so row 1 is the first one past its end.
    EXPECT_EQ(view.GetCellItem(1, 0).lParam, 0);
}

TEST_F(RankGrid, RankingsAndTitle)
{
    Start("rank-title", 320, 300, false);
    const auto& headers = CIoViewReportRank::GetHeaders();
    ASSERT_EQ(headers.GetSize(), 9);
    const wchar_t* captions[] = {L"今日涨幅排名", L"今日跌幅排名", L"今日振幅排名", L"5分钟涨速排名", L"5分钟跌速排名",
                                 L"今日量比排名", L"今日委比前排名", L"今日委比后排名", L"今日总金额排名"};
    // Both arrays are indexed by ranking. Rankings 0 and 1, 3 and 4, and 6 and 7 share a field and
    // differ only in direction, so a field alone does not identify a ranking.
    const int fields[] = {0, 0, 15, 2, 2, 16, 17, 17, 14};
    const int desc[] = {1, 0, 1, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(headers[i].m_StrName, CString(captions[i]));
        EXPECT_EQ(headers[i].m_eField, fields[i]);
        EXPECT_EQ(headers[i].m_bDesc, desc[i]);
    }
    ASSERT_TRUE(view.SetHeaderIndex(4));
    // Valid indexes run from 0 to 8. A refused index leaves ranking 4 in force, which the caption
    // below confirms.
    EXPECT_FALSE(view.SetHeaderIndex(9));
    EXPECT_FALSE(view.SetHeaderIndex(-1));
    EXPECT_EQ(view.GetHeader().m_StrName, CString(L"5分钟跌速排名"));
    // The title is the block name, two spaces and the caption; with the block name switched off
    // only the caption is left.
    EXPECT_EQ(U8(view.GetTitleText()), U8(block->m_blockInfo.m_StrBlockName) + "  5分钟跌速排名");
    view.SetShowBlockName(FALSE);
    EXPECT_EQ(U8(view.GetTitleText()), "5分钟跌速排名");
    // An unknown block changes nothing.
    const int home = view.GetBlockId();
    view.SetBlock(987654);
    EXPECT_EQ(view.GetBlockId(), home);
}

// Nine rankings side by side in a plain parent, as the composite windows place them.
TEST_F(RankGrid, HostOperationsOfNineViews)
{
    // Start supplies the block and its members; the nine views below are given no center manager,
    // so their answers are delivered by hand.
    Start("rank-hosts", 320, 300, false);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"H", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr));
    std::vector<std::unique_ptr<CIoViewReportRank>> views;
    for (int i = 0; i < 9; ++i) {
        views.push_back(std::make_unique<CIoViewReportRank>());
        CIoViewReportRank& v = *views.back();
        // Places the views three to a row in cells of 300 by 200: view 5 falls in column 2, row 1,
        // with its corner at (600, 200).
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(i % 3 * 300, i / 3 * 200, i % 3 * 300 + 300, i / 3 * 200 + 200), &host, 100 + i));
        ASSERT_TRUE(v.SetHeaderIndex(i));
    }
    pt::Pump();
    for (int i = 0; i < 9; ++i) {
        CIoViewReportRank& v = *views[size_t(i)];
        const CMmiReqBlockReport& r = v.GetRankRequest();
        CMerchPtrArray a;
        // View i gets the members from i onwards, so the nine lists differ and a row shows which
        // view it came from: row 2 of view 4 is member 6.
        for (int k = 0; k < 20; ++k)
            a.Add(Member(k + i));
        // The answer repeats the view's own request, because one with another block, field or
        // direction would be dropped.
        v.OnVDataReportInBlockUpdate(r.m_iBlockId, r.m_eMerchReportField, r.m_bDescSort, 0, r.m_iCount, a);
        EXPECT_EQ(v.GetHeader().m_StrName, CIoViewReportRank::GetHeaders()[i].m_StrName);
    }
    pt::Pump();
    CIoViewReportRank& mid = *views[4];
    int rows = 0, cols = 0;
    ASSERT_TRUE(mid.GetVisibleCellSpan(rows, cols));
    EXPECT_EQ(cols, 3);
    EXPECT_GT(rows, 3);
    EXPECT_LE(rows, int(mid.GetMerchs().GetSize()));
    EXPECT_TRUE(mid.SelectRow(2, 1, TRUE));
    int row = -1, col = -1;
    ASSERT_TRUE(mid.GetFocusCell(row, col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(mid.GetSelectedMerch(), Member(4 + 2));
    EXPECT_EQ(mid.GetMerchXml(), Member(4 + 2));
    // A cell outside the visible range: nothing moves.
    EXPECT_FALSE(mid.SelectRow(rows + 5, 0, TRUE));
    // The columns are 0 to 2, so 3 is the first one outside.
    EXPECT_FALSE(mid.SelectRow(0, 3, TRUE));
    ASSERT_TRUE(mid.GetFocusCell(row, col));
    EXPECT_EQ(row, 2);
    // No view manager, no page: no context menu, no opening on selection.
    CNewMenu menu;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> markets;
    CArray<int, int> rankings;
    EXPECT_FALSE(mid.BuildRankMenu(menu, markets, rankings));
    EXPECT_FALSE(mid.CanOpenOnSelect());
    // The windows are destroyed while their C++ objects still exist, children before the host.
    for (auto& v : views)
        v->DestroyWindow();
    host.DestroyWindow();
    pt::Pump();
}

// Records the commands posted to the main window.
class RankCommandSink : public CWnd {
public:
    std::vector<UINT> commands;
    // Keeps the command id from the low word and reports the command as handled, so nothing else
    // acts on it.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(LOWORD(wParam)));
        return TRUE;
    }
};

TEST_F(RankGrid, MenuListsAndCommands)
{
    Start("rank-menu", 320, 300, false);
    // The ranking in use is left out of the menu, so with 3 chosen the list is 0, 1, 2, 4, 5, 6,
    // 7, 8.
    ASSERT_TRUE(view.SetHeaderIndex(3));
    CArray<int, int> rankings;
    view.GetMenuRankings(rankings);
    ASSERT_EQ(rankings.GetSize(), 8);
    for (INT_PTR i = 0; i < rankings.GetSize(); ++i)
        EXPECT_NE(rankings[i], 3);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> markets, all;
    view.GetMenuMarkets(markets);
    CBlockConfig::Instance()->GetMarketClassBlocks(all);
    ASSERT_GE(markets.GetSize(), 1);
    // One block fewer than the full list: the block being shown is not offered.
    EXPECT_EQ(markets.GetSize(), all.GetSize() - 1);
    for (INT_PTR i = 0; i < markets.GetSize(); ++i)
        EXPECT_NE(markets[i]->m_blockInfo.m_iBlockId, view.GetBlockId());

    CWinApp app{L"ranktest"};
    RankCommandSink sink;
    ASSERT_TRUE(sink.CreateEx(0, AfxRegisterWndClass(0), L"M", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Makes the sink the application's main window, so that commands posted there end up in its
    // list.
    app.m_pMainWnd = &sink;
    struct Case {
        const char* name;
        int cmd;
        const wchar_t* caption;  // the ranking after it
        int block;               // -1: unchanged
        std::vector<UINT> posted;
    };
    const int home = view.GetBlockId();
    // The rows build on each other, while the menu lists stay as they were first filled. Command
    // kCmdRankingFirst + 4 picks entry 4 of the list, which is ranking 5 because 3 is missing, and
    // that caption then holds for the later rows.
    const Case cases[] = {
        {"nothing chosen", 0, L"5分钟涨速排名", -1, {}},
        {"a ranking", CIoViewReportRank::kCmdRankingFirst + 4, L"今日量比排名", -1, {}},
        {"a market", CIoViewReportRank::kCmdMarketFirst, L"今日量比排名", markets[0]->m_blockInfo.m_iBlockId, {}},
        {"a market past the list", CIoViewReportRank::kCmdMarketFirst + 500, L"今日量比排名", -1, {}},
        {"font larger goes to the main window", 34006, L"今日量比排名", -1, {34006}},
        {"open: no frame, nothing", 1, L"今日量比排名", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for each row, so "unchanged" refers to the block the previous row left and
        // not to the starting one.
        const int before = view.GetBlockId();
        sink.commands.clear();
        view.OnRankMenuCommand(c.cmd, markets, rankings);
        // The command is posted, not sent, so it reaches the sink only when messages are pumped.
        pt::Pump();
        EXPECT_EQ(view.GetHeader().m_StrName, CString(c.caption));
        EXPECT_EQ(view.GetBlockId(), c.block < 0 ? before : c.block);
        EXPECT_EQ(sink.commands, c.posted);
    }
    EXPECT_NE(view.GetBlockId(), home);
    // Cleared before the sink is destroyed, so the application does not keep a pointer to a window
    // that is gone.
    app.m_pMainWnd = nullptr;
    sink.DestroyWindow();
}

TEST_F(RankGrid, Pictures)
{
    T_CenterConfig config = ReportCenterConfig("rank-pictures", 20240607);
    config.m_iStartTime = 1797489600;  // 2026-12-17 14:40 in Shanghai
    Start("rank-pictures", 300, 330, false, &config);
    // The fixture's own view takes no part in the pictures; each skin gets a new view in its own
    // frame.
    view.ShowWindow(SW_HIDE);
    const int skinBefore = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin ? "white" : "black");
        // The skin is changed before the view is created, so the view starts in it and needs no
        // notice of a change.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 300, 330, nullptr, nullptr));
        CIoViewReportRank shown;
        shown.SetCenterManager(center);
        ASSERT_TRUE(shown.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 330), &frame, 9));
        // Waits until the rows fill the view and each has a price. Rows and prices arrive by
        // separate requests, so a picture taken earlier could show cells without figures.
        ASSERT_TRUE(Settle([&] {
            if (shown.GetMerchs().GetSize() < shown.GetVisibleRows())
                return false;
            for (INT_PTR i = 0; i < shown.GetMerchs().GetSize(); ++i)
                if (!shown.GetMerchs()[i]->m_pRealtimePrice)
                    return false;
            return true;
        }));
        shown.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(skin ? "report_rank_white.png" : "report_rank_black.png")));
        // The title band in its colour, the background in the skin's, rows of the block only.
        const pt::Capture shot = pt::CaptureWindow(shown.m_hWnd);
        // Point (2, 2) lies in the title band at the top, and (1, 320) is close to the left edge,
        // 10 pixels above the bottom, where the background shows.
        EXPECT_EQ(shot.at(2, 2), shown.GetIoViewColor(E_SysColor(14)));
        EXPECT_EQ(shot.at(1, 320), shown.GetIoViewColor(ESCBackground));
        for (INT_PTR i = 0; i < shown.GetMerchs().GetSize(); ++i)
            EXPECT_TRUE(block->IsMerchInBlock(shown.GetMerchs()[i]));
        shown.DestroyWindow();
        frame.DestroyWindow();
        pt::Pump();
        // Done by hand in each round, before the view goes out of scope.
        shown.SetCenterManager(nullptr);
    }
    CSkinManager::Ins()->ChangeSkinType(skinBefore, CString(), false);
}

}  // namespace
