// What the quote list asks of the center manager over the embedded market (on a manual
// clock) and how it takes the answers: the sort keys per column type, prices only for the
// rows shown, the sorted page per header click and the replies that match it.
#include "ioview/report/IoViewReport.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/BlockManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kRows = 10;
constexpr int kMarket = 1;  // 上海A股 of the embedded market: 100 merchandise
// Column indexes of the stock column set: 序号 代码 名称 最新 涨幅% ...
constexpr int kColName = 2, kColPrice = 3, kColRange = 4;

class ReportRequests : public ReportViewTest<CIoViewReport> {
protected:
    void SetUp() override
    {
        const int height = CIoViewReport::kHeaderHeight + kRows * CIoViewReport::kRowHeight + CIoViewReport::kScrollBarSize;
        ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("report"), 800, height));
        market = center->GetMerchManager()->FindMarket(kMarket);
        ASSERT_NE(market, nullptr);
        ASSERT_GT(market->m_MerchsPtr.GetSize(), 3 * kRows);
    }

    void OpenMarket()
    {
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTMarket;
        desc.m_iId = kMarket;
        desc.m_pMarket = market;
        desc.m_StrBlockName = L"上海A股";
        report.OpenBlock(desc, 0);
    }

    // Lets the worker answer and the UI thread take the answers, until done() holds.
    bool Settle(const std::function<bool()>& done = [] { return false; })
    {
        for (int i = 0; i < 50; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return true;
        }
        return done();
    }

    float PriceOfRow(int row) const
    {
        CMerch* merch = report.GetRowMerch(row);
        return merch && merch->m_pRealtimePrice ? merch->m_pRealtimePrice->m_fPriceNew : -1.f;
    }

    std::vector<CMerch*> Rows() const
    {
        std::vector<CMerch*> out;
        for (int row = 1; row < report.GetGrid()->GetRowCount(); ++row)
            out.push_back(report.GetRowMerch(row));
        return out;
    }

    CMarket* market = nullptr;
};

} // namespace

TEST(ReportSortKeys, ColumnTypesMapToTheServicesSortFields)
{
    const struct {
        int type, field;
        bool ok;
    } cases[] = {
        {3, 11, true}, {4, 24, true}, {6, 3, true},   {14, 1, true},  {15, 0, true},  {18, 31, true},
        {26, 30, true}, {27, 29, true}, {69, 27, true}, {75, 28, true}, {76, 32, true}, {88, 44, true},
        {89, 21, true}, {194, 22, true}, {0, 73, false}, {1, 73, false}, {2, 73, false}, {73, 73, false},
        {125, 73, false},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(CIoViewReport::GetServerSortKey(c.type, ok), c.field) << c.type;
        EXPECT_EQ(ok, c.ok) << c.type;
    }
    bool ok = false;
    EXPECT_EQ(CIoViewReport::GetColumnTypeBySortKey(24, ok), 4);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CIoViewReport::GetColumnTypeBySortKey(73, ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CIoViewReport::GetPluginSortKey(73, ok), 132);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CIoViewReport::GetPluginSortKey(74, ok), 133);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CIoViewReport::GetPluginSortKey(6, ok), 135);
    EXPECT_FALSE(ok);
}

TEST_F(ReportRequests, OnlyTheRowsShownAreAskedFor)
{
    OpenMarket();
    report.RequestRealtimeData();
    const std::vector<CMerch*> shown = Rows();
    ASSERT_EQ(shown.size(), size_t(kRows));
    ASSERT_TRUE(Settle([&] {
        for (CMerch* m : shown)
            if (!m->m_pRealtimePrice || m->m_pRealtimePrice->m_fPriceNew <= 0)
                return false;
        return true;
    }));
    for (INT_PTR i = 3 * kRows; i < market->m_MerchsPtr.GetSize(); ++i) {
        const CRealtimePrice* price = market->m_MerchsPtr[i]->m_pRealtimePrice;
        EXPECT_TRUE(!price || price->m_fPriceNew == 0) << "not shown, not asked: " << i;
    }
    EXPECT_NE(report.GetGrid()->GetItemText(1, kColPrice), CString(L"-")) << "the price reached the cell";
}

TEST_F(ReportRequests, AHeaderClickAsksForTheSortedPageAndTakesIt)
{
    OpenMarket();
    CCellID header(0, kColPrice);
    report.OnHeaderClick(header);
    EXPECT_TRUE(report.IsServerSortMode());
    const CMmiReqReport& req = report.GetReportRequest();
    EXPECT_EQ(req.m_iMarketId, kMarket);
    EXPECT_EQ(int(req.m_eMerchReportField), 3);
    EXPECT_TRUE(req.m_bDescSort);
    EXPECT_EQ(req.m_iStart, 0);
    EXPECT_EQ(req.m_iCount, kRows);
    const std::vector<CMerch*> before = Rows();
    ASSERT_TRUE(Settle([&] { return Rows() != before; }));
    ASSERT_EQ(Rows().size(), size_t(kRows));
    for (int row = 2; row <= kRows; ++row)
        EXPECT_GE(PriceOfRow(row - 1), PriceOfRow(row)) << row;
    EXPECT_EQ(report.GetGrid()->GetSortColumn(), kColPrice);

    // The same column again: ascending.
    report.OnHeaderClick(header);
    EXPECT_FALSE(report.GetReportRequest().m_bDescSort);
    const std::vector<CMerch*> desc = Rows();
    ASSERT_TRUE(Settle([&] { return Rows() != desc; }));
    for (int row = 2; row <= kRows; ++row)
        EXPECT_LE(PriceOfRow(row - 1), PriceOfRow(row)) << row;

    // Another server column starts descending; the next page is asked from 10 on.
    CCellID range(0, kColRange);
    report.OnHeaderClick(range);
    EXPECT_TRUE(report.GetReportRequest().m_bDescSort);
    EXPECT_EQ(int(report.GetReportRequest().m_eMerchReportField), 0);
    report.TurnPage(-1);
    EXPECT_EQ(report.GetGrid()->GetSortColumn(), kColRange) << "the sort mark stays on a turned page";
    pt::AdvanceClock(60);
    pt::MakeTimersDue(report.m_hWnd);
    pt::Pump();
    EXPECT_EQ(report.GetReportRequest().m_iStart, kRows);
    EXPECT_EQ(report.GetReportRequest().m_iCount, kRows);
}

// A system block sorted by a server column is ranked by the service as a whole, through its
// block report from the first page, not by sorting the rows on the page.
TEST_F(ReportRequests, ASystemBlockIsRankedByTheServiceThroughItsBlockReport)
{
    CBlockArray blocks;
    CSysBlockManager::Instance()->GetBlocks(blocks);
    const T_Block* pBig = nullptr;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (blocks[i].m_iServerId >= 0 && blocks[i].m_aMerchs.GetSize() > 2 * kRows && !pBig)
            pBig = &blocks[i];
    ASSERT_NE(pBig, nullptr) << "a system block larger than two pages";
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTSysBlock;
    desc.m_StrBlockName = pBig->m_StrName;
    report.OpenBlock(desc, 0);
    ASSERT_TRUE(Settle([&] { return report.GetRowMerch(1) != nullptr; }));

    CCellID header(0, kColPrice);
    report.OnHeaderClick(header);
    EXPECT_TRUE(report.IsServerSortMode());
    const CMmiReqBlockReport& req = report.GetBlockReportRequest();
    EXPECT_EQ(req.m_iBlockId, pBig->m_iServerId);
    EXPECT_EQ(int(req.m_eMerchReportField), 3);
    EXPECT_TRUE(req.m_bDescSort);
    EXPECT_EQ(req.m_iStart, 0);
    // The first page holds the block's highest prices, whichever page was shown.
    auto topPrice = [&] {
        float fTop = -1.f;
        for (INT_PTR i = 0; i < pBig->m_aMerchs.GetSize(); ++i)
            if (const CMerch* m = pBig->m_aMerchs[i]; m && m->m_pRealtimePrice)
                fTop = std::max(fTop, m->m_pRealtimePrice->m_fPriceNew);
        return fTop;
    };
    ASSERT_TRUE(Settle([&] { return PriceOfRow(1) == topPrice(); })) << PriceOfRow(1) << " " << topPrice();
    for (int row = 2; row <= kRows; ++row)
        EXPECT_GE(PriceOfRow(row - 1), PriceOfRow(row)) << row;
    // Again: ascending.
    report.OnHeaderClick(header);
    EXPECT_FALSE(report.GetBlockReportRequest().m_bDescSort);
    ASSERT_TRUE(Settle([&] { return PriceOfRow(1) < PriceOfRow(kRows) && PriceOfRow(1) >= 0; }));
}

TEST_F(ReportRequests, RepliesThatDoNotAnswerTheRequestLeaveTheRows)
{
    OpenMarket();
    CCellID header(0, kColPrice);
    report.OnHeaderClick(header);
    ASSERT_TRUE(Settle([&] { return report.GetGrid()->GetSortColumn() == kColPrice; }));
    const std::vector<CMerch*> rows = Rows();
    CMerchPtrArray other;
    for (INT_PTR i = 50; i < 60; ++i)
        other.Add(market->m_MerchsPtr[i]);
    const CMmiReqReport& req = report.GetReportRequest();
    const struct {
        int market, field, desc, start, count;
    } stale[] = {
        {2, 3, 1, 0, kRows},      // another market
        {kMarket, 0, 1, 0, kRows},  // another sort
        {kMarket, 3, 0, 0, kRows},  // another direction
        {kMarket, 3, 1, 10, kRows}, // an older page
        {kMarket, 3, 1, 0, 20},
    };
    ASSERT_EQ(int(req.m_eMerchReportField), 3);
    for (const auto& s : stale) {
        report.OnVDataReportUpdate(s.market, E_MerchReportField(s.field), DWORD(s.desc), s.start, s.count, other);
        EXPECT_EQ(Rows(), rows) << s.market << " " << s.field << " " << s.desc << " " << s.start << " " << s.count;
    }
    // The matching one is taken.
    report.OnVDataReportUpdate(kMarket, E_MerchReportField(3), 1, 0, kRows, other);
    EXPECT_EQ(Rows(), std::vector<CMerch*>(other.GetData(), other.GetData() + other.GetSize()));
    // A shorter reply fills the page with what it holds.
    CMerchPtrArray few;
    few.Add(market->m_MerchsPtr[70]);
    few.Add(market->m_MerchsPtr[71]);
    report.OnVDataReportUpdate(kMarket, E_MerchReportField(3), 1, 0, kRows, few);
    EXPECT_EQ(report.GetRowMerch(1), market->m_MerchsPtr[70]);
    EXPECT_EQ(report.GetRowMerch(2), market->m_MerchsPtr[71]);
}

// A ranking re-sorted by a refresh: the selection stays with the merchandise the user chose,
// wherever it moved on the page; while it is off the page nothing is selected, and it is
// selected again when it comes back; a new order (the next page) starts on its first row.
TEST_F(ReportRequests, TheSelectionFollowsItsMerchandiseThroughARefreshedRanking)
{
    OpenMarket();
    CCellID header(0, kColRange);
    report.OnHeaderClick(header);
    ASSERT_TRUE(Settle([&] { return report.GetGrid()->GetSortColumn() == kColRange; }));
    const CMmiReqReport& req = report.GetReportRequest();
    auto refresh = [&](std::vector<INT_PTR> order) {
        CMerchPtrArray reply;
        for (INT_PTR i : order)
            reply.Add(market->m_MerchsPtr[i]);
        report.OnVDataReportUpdate(kMarket, req.m_eMerchReportField, DWORD(req.m_bDescSort), req.m_iStart, req.m_iCount,
                                   reply);
    };
    auto selectedRow = [&] {
        const CCellRange range = report.GetGrid()->GetSelectedCellRange();
        return range.IsValid() ? range.GetMinRow() : -1;
    };
    refresh({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    report.GetGrid()->SetSelectedSingleRow(3);
    CMerch* chosen = market->m_MerchsPtr[2];
    ASSERT_EQ(report.GetSelectedMerch(), chosen);

    refresh({5, 0, 1, 9, 3, 4, 2, 6, 7, 8});  // it went down to row 7
    EXPECT_EQ(selectedRow(), 7);
    EXPECT_EQ(report.GetRowMerch(7), chosen);
    refresh({2, 5, 0, 1, 9, 3, 4, 6, 7, 8});  // and up to the top
    EXPECT_EQ(selectedRow(), 1);
    refresh({5, 0, 1, 9, 3, 4, 6, 7, 8, 10});  // off the page
    EXPECT_EQ(selectedRow(), -1) << "no other merchandise takes its place";
    EXPECT_FALSE(report.GetGrid()->GetFocusCell().IsValid());
    refresh({5, 0, 1, 9, 3, 4, 6, 7, 2, 8});  // back on the page: selected again
    EXPECT_EQ(selectedRow(), 9);
    EXPECT_EQ(report.GetSelectedMerch(), chosen);

    // The user's next choice is followed in turn.
    report.GetGrid()->SetSelectedSingleRow(2);
    ASSERT_EQ(report.GetSelectedMerch(), market->m_MerchsPtr[0]);
    refresh({1, 5, 0, 9, 3, 4, 6, 7, 2, 8});
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(report.GetSelectedMerch(), market->m_MerchsPtr[0]);

    // The next page is a new order: its first row is selected.
    report.TurnPage(-1);
    refresh({20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    EXPECT_EQ(selectedRow(), 1);
}

TEST_F(ReportRequests, HeaderClicksWithoutAServerKeyCycleThroughTheLocalSort)
{
    OpenMarket();
    CCellID name(0, kColName);
    const std::vector<CMerch*> unsorted = Rows();
    const struct {
        int sortColumn;
        bool ascending;
    } cycle[] = {{kColName, false}, {kColName, true}, {-1, false}, {kColName, false}};
    for (const auto& c : cycle) {
        report.OnHeaderClick(name);
        EXPECT_FALSE(report.IsServerSortMode());
        EXPECT_EQ(report.GetSortColumn(), c.sortColumn);
        if (c.sortColumn < 0) {
            EXPECT_EQ(Rows(), unsorted);
            continue;
        }
        EXPECT_EQ(report.GetGrid()->GetSortAscending() != FALSE, c.ascending);
        // The whole market was sorted: the first row is its first or last name.
        CString first = report.GetGrid()->GetItemText(1, kColName), second = report.GetGrid()->GetItemText(2, kColName);
        EXPECT_EQ(c.ascending ? first.Compare(second) <= 0 : first.Compare(second) >= 0, true) << std::string(CT2A(first, CP_UTF8));
    }
    // Column 0 never sorts.
    CCellID rowNo(0, 0);
    report.OnHeaderClick(rowNo);
    EXPECT_EQ(report.GetSortColumn(), kColName);
}

TEST_F(ReportRequests, UserBlockHeaderClicksAlternateAndNeverUnsort)
{
    T_BlockDesc block;
    block.m_eType = T_BlockDesc::EBTUserBlock;
    block.m_StrBlockName = L"自选股";
    for (INT_PTR i = 0; i < 5; ++i)
        block.m_aMerchs.Add(market->m_MerchsPtr[i * 7]);
    ScopedUserBlock stored(block.m_StrBlockName);
    stored.Set(block.m_aMerchs);
    report.OpenBlock(block, 0);
    CCellID code(0, 1);
    bool lastAscending = true;
    for (int i = 0; i < 4; ++i) {
        report.OnHeaderClick(code);
        EXPECT_EQ(report.GetSortColumn(), 1);
        const bool ascending = report.GetGrid()->GetSortAscending() != FALSE;
        EXPECT_NE(ascending, lastAscending) << i;
        lastAscending = ascending;
        const CString a = report.GetGrid()->GetItemText(1, 1), b = report.GetGrid()->GetItemText(5, 1);
        EXPECT_TRUE(ascending ? a < b : a > b) << i;
    }
}

TEST_F(ReportRequests, LiveUpdatesRefillOnlyRowsOnThePage)
{
    OpenMarket();
    const int before = report.GetRowFillCount();
    report.OnVDataRealtimePriceUpdate(market->m_MerchsPtr[50]);
    report.OnVDataPublicFileUpdate(market->m_MerchsPtr[1], E_PublicFileType(0));
    report.OnVDataRealtimePriceUpdate(nullptr);
    EXPECT_EQ(report.GetRowFillCount(), before);
    report.OnVDataRealtimePricePush(market->m_MerchsPtr[1], nullptr);
    report.OnVDataPublicFileUpdate(market->m_MerchsPtr[2], E_PublicFileType(1));
    EXPECT_EQ(report.GetRowFillCount(), before + 2);

    // A minute of market time: pushes reach only what the list attends.
    report.RequestRealtimeData();
    Settle();
    const int settled = report.GetRowFillCount();
    center->AdvanceMarketTime(60);
    Settle();
    EXPECT_GT(report.GetRowFillCount(), settled);
    EXPECT_LE(report.GetRowFillCount() - settled, 10 * kRows) << "no fills beyond the rows shown";
}

TEST_F(ReportRequests, AConfiguredBlockOpensSortedByTheAskedField)
{
    // The shortcut "60": the A-share market class ranked by change %.
    const int blockId = CBlockConfig::Instance()->GetDefaultMarketClassBlockId();
    CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(blockId);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(report.ShowConfigBlock(blockId, 0));
    EXPECT_FALSE(report.ShowConfigBlock(-5, 0));
    const CMmiReqBlockReport& req = report.GetBlockReportRequest();
    EXPECT_EQ(req.m_iBlockId, blockId);
    EXPECT_EQ(int(req.m_eMerchReportField), 0);
    EXPECT_TRUE(req.m_bDescSort);
    EXPECT_EQ(req.m_iStart, 0);
    EXPECT_EQ(req.m_iCount, kRows);
    EXPECT_EQ(report.GetSortColumn(), kColRange);
    const std::vector<CMerch*> before = Rows();
    ASSERT_TRUE(Settle([&] { return report.GetGrid()->GetSortColumn() == kColRange && Rows() != before; }));
    ASSERT_FALSE(Rows().empty());
    float last = 1e30f;
    for (CMerch* m : Rows()) {
        ASSERT_TRUE(block->IsMerchInBlock(m));
        const CRealtimePrice* p = m->m_pRealtimePrice;
        ASSERT_TRUE(p && p->m_fPricePrevClose > 0);
        const float change = (p->m_fPriceNew - p->m_fPricePrevClose) / p->m_fPricePrevClose;
        EXPECT_LE(change, last + 1e-6f);
        last = change;
    }
    report.Invalidate();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("report_list_ranked.png")));
    EXPECT_TRUE(picture::GridTextsDrawn(*report.GetGrid()));
}

TEST_F(ReportRequests, AMarketOpensByIdAndUnknownOnesAreRefused)
{
    EXPECT_TRUE(report.ShowMarket(kMarket, -1));
    EXPECT_EQ(report.GetRowMerch(1), market->m_MerchsPtr[0]);
    EXPECT_FALSE(report.IsServerSortMode());
    EXPECT_FALSE(report.ShowMarket(123456, -1));
    EXPECT_EQ(report.GetTabCount(), 1);
}

// A plug-in column sorts through the plug-in sort request: the reply's order over every
// merchandise gives the tab's page from its own members, and the index values the cells show
// come back through the plug-in index request.
TEST_F(ReportRequests, APluginColumnSortsThroughThePluginSortAndFillsItsCells)
{
    CReportScheme* scheme = CReportScheme::Instance();
    CArray<T_HeadInfo, const T_HeadInfo&> saved;
    int fixed = 0;
    scheme->GetReportHeadInfoList(int(market->GetReportType()), saved, fixed);
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    heads.Copy(saved);
    T_HeadInfo signal;
    signal.m_StrHeadNameCn = L"交易信号1";
    signal.m_eReportHeader = 73;
    signal.m_iHeadWidth = 70;
    heads.InsertAt(3, signal);
    scheme->SetReportHeadInfoList(int(market->GetReportType()), heads, fixed);

    OpenMarket();
    const int col = 3;
    ASSERT_EQ(report.GetGrid()->GetItemData(0, col), -1) << "the quote service's report cannot sort it";
    const std::vector<CMerch*> before = Rows();
    report.OnHeaderClick(CCellID(0, col));
    EXPECT_TRUE(report.IsServerSortMode());
    EXPECT_EQ(report.GetMerchSortRequest().m_iSortKey, int(EPSKSignal1));
    EXPECT_TRUE(report.GetMerchSortRequest().m_bDescSort);
    ASSERT_TRUE(Settle([&] { return Rows() != before; })) << "the sorted page replaced the rows";
    // Every row is a member of the market, each once, and its signal is in descending order.
    std::vector<CMerch*> rows = Rows();
    ASSERT_EQ(int(rows.size()), kRows);
    report.RequestRealtimeData();
    ASSERT_TRUE(Settle([&] { return rows[0]->m_pPluginExtent != nullptr; })) << "index values came back";
    ASSERT_TRUE(Settle([&] { return rows.back()->m_pPluginExtent != nullptr; }));
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr);
        EXPECT_NE(rows[i], rows[i - 1]);
        EXPECT_EQ(rows[i]->GetMarketId(), kMarket);
        EXPECT_GE(rows[i - 1]->m_pPluginExtent->GetFloat(0), rows[i]->m_pPluginExtent->GetFloat(0)) << i;
    }
    EXPECT_NE(report.GetGrid()->GetItemText(1, col), L"") << "the signal cell shows its value";
    scheme->SetReportHeadInfoList(int(market->GetReportType()), saved, fixed);
}
