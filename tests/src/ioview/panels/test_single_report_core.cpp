// The extended Hong Kong panel's page: the merged ranges of the two pages and the way back,
// the labels of each page, order counts padded to their side's width, the title's marks and
// the change cells when nothing traded.
#include "single_report_support.h"

#include "ctrlpack/GridCellComplex.h"
#include "ctrlpack/GridCellIndex.h"
#include "ctrlpack/GridCellIndexScale.h"
#include "ctrlpack/GridCellSelBuy.h"

#include <cstring>

using namespace hkpanel;

namespace {

// Drives one panel through changes of merchandise and data notices, and compares the grid's texts,
// merged ranges, cell classes and window rectangles with fixed tables. Tests write into the
// records that M and Price return, then call Show or an OnVData method so that the panel takes the
// new values over, and then read the cells. The order matters: a record changed without such a
// call is not expected on the page. The rectangles declared here have inclusive corners and feed a
// check that walks the whole grid, so a range left over from the other page is found as well as
// one that is absent.
struct Range {
    int r1, c1, r2, c2;
};

// The entries must not overlap, because a cell is matched against one range only. The first one,
// {0, 0, 1, 0}, is column 0 over rows 0 and 1.
const Range kStock[] = {
    {0, 0, 1, 0},   {0, 1, 1, 3},   {0, 4, 1, 7},   {0, 10, 0, 11},  {1, 10, 1, 11},  {2, 5, 2, 12},  {3, 5, 3, 12},
    {4, 3, 6, 3},   {4, 4, 6, 4},   {4, 5, 5, 8},   {4, 9, 5, 12},   {8, 0, 8, 1},    {9, 0, 9, 1},   {12, 1, 12, 2},
    {16, 5, 16, 8}, {16, 9, 16, 12}, {17, 0, 17, 11}, {18, 0, 18, 1}, {18, 2, 18, 3}, {18, 4, 18, 5}, {18, 6, 18, 7},
    {18, 8, 18, 10}, {18, 11, 18, 12}, {19, 0, 19, 1}, {19, 2, 19, 3}, {19, 4, 19, 5}, {19, 6, 19, 7},
    {19, 8, 19, 10}, {19, 11, 19, 12}, {20, 1, 20, 12}, {21, 1, 21, 12}, {22, 1, 22, 12},
};

// Row 9 merges columns 1 to 2 here but 0 to 1 on the stock page, and row 17 has four ranges where
// the stock page has one. These overlaps are what a change of page has to undo before it merges
// anew.
const Range kWarrant[] = {
    {0, 0, 1, 0},    {0, 1, 1, 3},     {0, 4, 1, 7},    {0, 10, 0, 11},  {1, 10, 1, 11},  {2, 5, 2, 8},
    {2, 9, 2, 12},   {3, 5, 3, 8},     {3, 9, 3, 12},   {4, 3, 5, 3},    {4, 4, 5, 4},    {4, 5, 5, 8},
    {4, 9, 5, 12},   {9, 1, 9, 2},     {14, 0, 14, 2},  {15, 0, 15, 2},  {16, 0, 16, 1},  {16, 2, 16, 3},
    {16, 4, 16, 6},  {16, 7, 16, 8},   {16, 9, 16, 10}, {16, 11, 16, 12}, {17, 0, 17, 2}, {17, 3, 17, 4},
    {17, 5, 17, 9},  {17, 10, 17, 12}, {18, 0, 18, 2},  {18, 3, 18, 4},  {18, 5, 18, 9},  {18, 10, 18, 12},
    {19, 1, 19, 12}, {20, 1, 20, 12},  {21, 1, 21, 12}, {22, 1, 22, 12},
};

// Every cell of the grid lies in exactly the range the page lists for it, or in none.
template <size_t N>
void ExpectMerges(CGridCtrl& grid, const Range (&ranges)[N], const char* page)
{
    // The walk goes over cells instead of over the list, so a merged cell that no entry covers
    // fails too.
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            const Range* want = nullptr;
            // The loop does not stop at a match, so with overlapping entries the last one would
            // win; disjoint entries give one match at most.
            for (const Range& x : ranges)
                if (r >= x.r1 && r <= x.r2 && c >= x.c1 && c <= x.c2)
                    want = &x;
            // Any cell of a merged range has to report the full rectangle, not just its top left
            // cell: (1, 0) on either page gives rows 0 to 1 of column 0.
            const CCellRange got = grid.GetMergeCellRange(CCellID(r, c));
            if (!want) {
                EXPECT_FALSE(got.IsValid()) << page << " (" << r << "," << c << ") merged";
                continue;
            }
            // A failed ASSERT leaves this helper only; the calling test carries on with its next
            // step.
            ASSERT_TRUE(got.IsValid()) << page << " (" << r << "," << c << ") not merged";
            EXPECT_EQ(got.GetMinRow(), want->r1) << page << " (" << r << "," << c << ")";
            EXPECT_EQ(got.GetMinCol(), want->c1) << page << " (" << r << "," << c << ")";
            EXPECT_EQ(got.GetMaxRow(), want->r2) << page << " (" << r << "," << c << ")";
            EXPECT_EQ(got.GetMaxCol(), want->c2) << page << " (" << r << "," << c << ")";
        }
}

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class SingleReportCore : public PanelTest {};

} // namespace

TEST_F(SingleReportCore, StockWarrantStockRestoresTheStockSet)
{
    // Pointers are compared, so M has to hand out the same object for the same market and code
    // each time.
    ASSERT_EQ(panel.GetMerchXml(), M(2002, L"00001"));  // the default merchandise after the start
    ExpectMerges(panel.GetGrid(), kStock, "start");
    Show(M(2003, L"13502"));
    EXPECT_FALSE(panel.IsStockPage());
    ExpectMerges(panel.GetGrid(), kWarrant, "warrant");
    Show(M(2004, L"50123"));  // warrant to contract: the same page
    ExpectMerges(panel.GetGrid(), kWarrant, "contract");
    // The way back has to split the warrant ranges first: a leftover at row 9, columns 1 to 2,
    // would collide with the stock range at columns 0 to 1.
    Show(M(2002, L"00700"));
    EXPECT_TRUE(panel.IsStockPage());
    ExpectMerges(panel.GetGrid(), kStock, "stock again");
    // The two ranges the warrant page overlaps, and the detail cell alone beside the summary.
    const CCellRange nine = panel.GetGrid().GetMergeCellRange(CCellID(9, 1));
    EXPECT_EQ(nine.GetMinCol(), 0);
    EXPECT_EQ(nine.GetMaxCol(), 1);
    // Cell (17, 5) starts the range of columns 5 to 9 on the warrant page, so a stale merge would
    // answer 5 and 9 here instead of 0 and 11.
    const CCellRange summary = panel.GetGrid().GetMergeCellRange(CCellID(17, 5));
    EXPECT_EQ(summary.GetMinCol(), 0);
    EXPECT_EQ(summary.GetMaxCol(), 11);
    EXPECT_FALSE(panel.GetGrid().GetMergeCellRange(CCellID(17, 12)).IsValid());
}

TEST_F(SingleReportCore, LabelsAndSpecialCellsOfEachPage)
{
    struct Label {
        int r, c;
        const wchar_t* text;
    };
    // These labels stand at the same place on both pages, so the table is checked once for each
    // page.
    const Label common[] = {
        {0, 10, L"买卖单位"}, {1, 10, L"货币"},    {0, 8, L"I EP"},    {1, 8, L"I EV"},   {2, 0, L"今日最高/最低"},
        {3, 0, L"今日开市"},  {4, 0, L"上日收市"}, {5, 0, L"成交价"},  {6, 0, L"成交股数"}, {7, 0, L"成交金额"},
        {2, 3, L"涨跌"},      {3, 3, L"涨跌幅"},   {4, 5, L"买入经纪编号"}, {4, 9, L"卖出经纪编号"},
    };
    // Blanks and full-width marks belong to the expected texts, since whole strings are compared.
    const Label stock[] = {
        {8, 0, L"市 值（百万元）:"}, {9, 0, L"市盈率（倍）: "}, {10, 0, L"周息（厘）: "}, {11, 0, L"均价"},
        {12, 0, L"差价"},           {18, 0, L"52周高价:"},      {18, 4, L"十天均线:"},    {18, 8, L"十天强弱指数:"},
        {19, 0, L"52周低价:"},       {19, 4, L"五十天均线:"},     {19, 8, L"十天摆动指数:"}, {20, 0, L"认股证页:"},
        {21, 0, L"前页"},            {22, 0, L"后页"},
    };
    // The order of the entries counts: the one at index 4 carries a value that appears only with a
    // finance record, and the checks below leave it out by its index. An entry put in before it
    // shifts those offsets.
    const Label warrant[] = {
        {8, 0, L"均价"},          {9, 0, L"差价"},          {2, 5, L"  换股比率："},   {2, 9, L"溢            价："},
        {3, 5, L"  换  股  价：500.000"}, {3, 9, L"杠杆（倍）："}, {16, 0, L"到     期     日:"}, {16, 4, L"已发行金额:"},
        {16, 9, L"市值:"},        {17, 0, L"52周 高/低 价:"}, {17, 5, L"十天 / 五十天 平均线:"},
        {18, 0, L"正     股      价:"}, {18, 5, L"十天强弱指数（正股 / 认股证）:"}, {19, 0, L"认股证页:"},
        {20, 0, L"前页"},         {21, 0, L"后页"},
    };
    // Takes a pair of pointers instead of a whole array so that a part of a table can be checked.
    // EXPECT lets one run report every wrong label.
    auto check = [&](const Label* begin, const Label* end, const char* page) {
        for (const Label* p = begin; p != end; ++p)
            EXPECT_EQ(U8(Shown(p->r, p->c)), U8(p->text)) << page << " (" << p->r << "," << p->c << ")";
    };
    CGridCtrl& grid = panel.GetGrid();
    Show(M(2002, L"00700"));
    check(std::begin(common), std::end(common), "stock");
    check(std::begin(stock), std::end(stock), "stock");
    EXPECT_TRUE(dynamic_cast<CGridCellIndex*>(grid.GetCell(2, 5)));
    EXPECT_TRUE(dynamic_cast<CGridCellIndexScale*>(grid.GetCell(3, 5)));
    auto* buy = dynamic_cast<CGridCellSelBuy*>(grid.GetCell(4, 3));
    auto* sell = dynamic_cast<CGridCellSelBuy*>(grid.GetCell(4, 4));
    // Both casts must have succeeded before the names are read, as a failed cast gives a null
    // pointer.
    ASSERT_TRUE(buy && sell);
    EXPECT_EQ(buy->GetName(), CString(L"买入"));
    EXPECT_EQ(sell->GetName(), CString(L"卖出  "));
    for (int r = 20; r <= 22; ++r)
        EXPECT_TRUE(dynamic_cast<CGridCellComplex*>(grid.GetCell(r, 1))) << r;

    // The strike price is set before the panel shows the warrant, yet the cell is first expected
    // without it: the value waits for the finance record although it does not come from the file.
    M(2003, L"13502")->m_MerchInfo.m_fStrikePrice = 500.f;
    M(2003, L"13502")->GetOrCreateFinanceData();  // no file yet: the terms show their labels alone
    Show(M(2003, L"13502"));
    check(std::begin(common), std::end(common), "warrant");
    // Entries 0 to 3 here and 5 to the end below; entry 4, the strike price, is compared by hand
    // in between without its number.
    check(std::begin(warrant) + 0, std::begin(warrant) + 4, "warrant");
    EXPECT_EQ(U8(Shown(3, 5)), U8(L"  换  股  价：")) << "no finance record yet";
    check(std::begin(warrant) + 5, std::end(warrant), "warrant");
    // The exact class is compared because a dynamic_cast to CGridCellSys would also accept a class
    // derived from it, and so could miss a special cell left from the stock page.
    EXPECT_EQ(grid.GetCell(2, 5)->GetRuntimeClass(), RUNTIME_CLASS(CGridCellSys));
    EXPECT_EQ(grid.GetCell(3, 5)->GetRuntimeClass(), RUNTIME_CLASS(CGridCellSys));
    EXPECT_TRUE(dynamic_cast<CGridCellSelBuy*>(grid.GetCell(4, 3)));

    // A finance file arrives: label and value in one cell.
    const char* file = "w79=100\nw81=12.5\nw80=8.25\nw82=1234567\n";
    // Parsing fills the merchandise's record only; the notice after it is what brings the panel to
    // write the cells. The length leaves out the terminating zero.
    ASSERT_TRUE(M(2003, L"13502")->m_pFinanceData->ProcessData(file, int(std::strlen(file))));
    panel.OnVDataPublicFileUpdate(M(2003, L"13502"), EPFTF10);
    EXPECT_EQ(U8(Shown(2, 5)), U8(L"  换股比率：100.000"));
    EXPECT_EQ(U8(Shown(2, 9)), U8(L"溢            价：12.500"));
    // The 500 was set on the merchandise above, not in the file, and shows up now that the record
    // has data.
    EXPECT_EQ(U8(Shown(3, 5)), U8(L"  换  股  价：500.000"));
    EXPECT_EQ(U8(Shown(3, 9)), U8(L"杠杆（倍）：8.250"));
    EXPECT_EQ(U8(Text(16, 7)), "1,234,567") << "the issued amount is a whole number";

    Show(M(2002, L"00005"));
    // An object cannot change its class, so the page change has to put another cell object here. A
    // cell pointer fetched before such a change must not be used after it.
    EXPECT_TRUE(dynamic_cast<CGridCellIndex*>(grid.GetCell(2, 5))) << "the index cells come back";
    check(std::begin(stock), std::end(stock), "stock again");
}

TEST_F(SingleReportCore, OrderCountsPaddedToTheirWidth)
{
    // The padding is 2 * (width - digits) + 1 blanks as long as the digits fit: 5 at width 3 gets
    // 2 * 2 + 1 = 5 blanks, 99 at width 2 gets one. A count with more digits than the width gets
    // none, so 1000 at width 3 stays bare. Zero and -1 give blanks alone, five at width 2 and
    // seven at width 3, but an empty string at width 4.
    struct Case {
        int count, width;
        const wchar_t* text;
    };
    const Case cases[] = {
        {-1, 2, L"     "},  {-1, 3, L"       "}, {-1, 4, L""},       {0, 2, L"     "},   {0, 3, L"       "},
        {0, 4, L""},        {5, 2, L"   5"},     {5, 3, L"     5"},  {5, 4, L"       5"}, {99, 2, L" 99"},
        {99, 3, L"   99"},  {99, 4, L"     99"}, {100, 2, L"100"},   {100, 3, L" 100"},  {100, 4, L"   100"},
        {1000, 2, L"1000"}, {1000, 3, L"1000"},  {1000, 4, L" 1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(CIoViewSingleReportEx::PadOrderCount(c.count, c.width)), U8(c.text)) << c.count << " width " << c.width;
}

TEST_F(SingleReportCore, BookShowsOrderCountsBySide)
{
    CMerch* stock = M(2002, L"00700");
    CRealtimePrice& p = Price(stock);
    p.m_fPriceNew = 372.2f;
    p.m_fPricePrevClose = 377.4f;
    // Level i lands in row 7 + i on the stock page, so rows 7 to 16 hold the ten levels. The bid
    // counts run from 7 to 16 and need two digits.
    for (int i = 0; i < 10; ++i) {
        p.m_astBuyPrices[i] = {372.f - 0.2f * float(i), float(1000 * (i + 1)), 7 + i};
        p.m_astSellPrices[i] = {372.2f + 0.2f * float(i), 500, 3};
    }
    // The width is common to a whole side, so this count in the last level also changes the first
    // one: the 3 in row 7 gets five blanks instead of three.
    p.m_astSellPrices[9].m_iOrderCount = 150;  // one count of three digits widens its side
    // Level 2 is row 9. With no orders the stock page drops the parentheses altogether.
    p.m_astBuyPrices[2].m_iOrderCount = 0;
    Show(stock);
    EXPECT_EQ(U8(Text(7, 3)), U8(L"1000(   7) "));
    EXPECT_EQ(U8(Text(9, 3)), U8(L"3000  ")) << "no orders: the volume and two blanks";
    // From ten thousand on the volume is written in units of 万: 10000 becomes 1.00万, while 1000
    // stays as it is.
    EXPECT_EQ(U8(Text(16, 3)), U8(L"1.00万( 16) "));
    EXPECT_EQ(U8(Text(7, 4)), U8(L"500(     3)  ")) << "the ask side is three wide";
    EXPECT_EQ(U8(Text(16, 4)), U8(L"500( 150)  "));

    // The warrant page writes the parentheses for every level, rows 6 to 15.
    CMerch* warrant = M(2003, L"14218");
    CRealtimePrice& w = Price(warrant);
    w.m_fPriceNew = 0.28f;
    w.m_fPricePrevClose = 0.27f;
    // A count of zero keeps its parentheses on this page, filled with the five blanks of width 2.
    // Level 0 stands in row 6, one row higher than on the stock page.
    w.m_astBuyPrices[0] = {0.28f, 200000, 0};
    w.m_astBuyPrices[1] = {0.27f, 300000, 12};
    w.m_astSellPrices[0] = {0.29f, 100000, 4};
    w.m_astSellPrices[1] = {0.30f, 800, 2};
    Show(warrant);
    EXPECT_EQ(U8(Text(7, 4)), U8(L"800.000(   2)  ")) << "volumes at the warrant's decimals";
    EXPECT_EQ(U8(Text(6, 3)), U8(L"20.00万(     )"));
    EXPECT_EQ(U8(Text(7, 3)), U8(L"30.00万( 12)"));
    EXPECT_EQ(U8(Text(6, 4)), U8(L"10.00万(   4)  "));
    auto* bid = dynamic_cast<CGridCellSelBuy*>(panel.GetGrid().GetCell(4, 3));
    ASSERT_TRUE(bid);
    // The heading cell above the bids carries the best bid, 0.28, at three decimals.
    EXPECT_EQ(bid->GetPrice(), CString(L"0.280"));
    // No price of the merchandise shown before stays.
    Show(M(2002, L"09988"));
    // This merchandise was given no bid here, so a price left in the heading could only be the
    // 0.280 of the warrant.
    EXPECT_TRUE(dynamic_cast<CGridCellSelBuy*>(panel.GetGrid().GetCell(4, 3))->GetPrice().IsEmpty());
}

TEST_F(SingleReportCore, TitleCodeCarriesTheMarks)
{
    struct Case {
        const wchar_t* code;
        DWORD flags;
        const wchar_t* title;
    };
    // Leading zeros are dropped, and with both flags the V comes first, joined by an ampersand in
    // one pair of parentheses.
    const Case cases[] = {
        {L"00001", 0, L"1"},
        {L"00700", CMerchInfo::EMFVcm, L"700(V)"},
        {L"00005", CMerchInfo::EMFCas, L"5(C)"},
        {L"09988", CMerchInfo::EMFVcm | CMerchInfo::EMFCas, L"9988(V&C)"},
    };
    for (const Case& c : cases) {
        CMerch* m = M(2002, c.code);
        // The assignment replaces all flags, so EMFHkPanel has to be written again with the marks;
        // the last merchandise is still to be shown by the panel below.
        m->m_MerchInfo.m_dwFlag = CMerchInfo::EMFHkPanel | c.flags;
        EXPECT_EQ(U8(CIoViewSingleReportEx::TitleCode(m)), U8(c.title));
    }
    // Relies on the loop above, which ended with both marks set on this code.
    Show(M(2002, L"09988"));
    EXPECT_EQ(U8(Shown(1, 0)), U8(L"9988(V&C)"));
    EXPECT_EQ(U8(Shown(1, 2)), U8(L"阿里巴巴-W"));
    // Unlike the title, this cell keeps the code with its leading zeros.
    EXPECT_EQ(U8(Shown(0, 5)), U8(L"09988"));
    EXPECT_EQ(U8(Text(0, 12)), U8(L"100"));
}

TEST_F(SingleReportCore, NothingTradedShowsADashAndNoPercent)
{
    CMerch* m = M(2002, L"00700");
    CRealtimePrice& p = Price(m);
    p.m_fPricePrevClose = 377.4f;
    // A price of zero means no deal yet. Taken as a number it would give a change of -377.400 and
    // a fall of 100 percent.
    p.m_fPriceNew = 0;
    Show(m);
    EXPECT_EQ(U8(Text(2, 4)), U8(L"-  "));
    EXPECT_EQ(U8(Text(3, 4)), U8(L"  "));
    p.m_fPriceNew = 380.4f;
    // The record alone does not touch the cells; this notice does. The change is 380.4 - 377.4 =
    // 3.000, and 3 / 377.4 gives 0.795 percent.
    panel.OnVDataRealtimePriceUpdate(m);
    EXPECT_EQ(U8(Text(2, 4)), U8(L"++3.000  ")) << "the rise mark first, then the signed change";
    EXPECT_EQ(U8(Text(3, 4)), U8(L"+0.795%  "));
    EXPECT_EQ(U8(Text(5, 2)), U8(L"380.400"));
    // The cells colour by the mark: a rise in the rise colour.
    auto* change = dynamic_cast<CGridCellSymbol*>(panel.GetGrid().GetCell(2, 4));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->GetSymbolMark(), 1);
}

TEST_F(SingleReportCore, IndicativeEquilibriumFiguresEmptyAtMinusOneAndZero)
{
    struct Case {
        float price, volume;
        const char *iep, *iev;
    };
    // Price and volume are judged separately, so each may be empty while the other is shown. A
    // volume of 25000 turns into 2.50万, 1200 is below ten thousand and stays a plain number.
    const Case cases[] = {
        {-1.f, -1.f, "", ""},
        {0.f, 0.f, "", ""},
        {371.8f, 0.f, "371.800", ""},
        {-1.f, 25000.f, "", "2.50万"},
        {371.8f, 1200.f, "371.800", "1200.000"},  // the volume with the price's decimals
    };
    CMerch* m = M(2002, L"00700");
    // Shown once for all cases, so the cells also have to be cleared between them: the fourth case
    // must remove the 371.800 the third one wrote.
    Show(m);
    for (const Case& c : cases) {
        Price(m).m_fIndicativePrice = c.price;
        Price(m).m_fIndicativeVolume = c.volume;
        panel.OnVDataRealtimePriceUpdate(m);
        EXPECT_EQ(U8(Shown(0, 9)), c.iep) << c.price;
        EXPECT_EQ(U8(Shown(1, 9)), c.iev) << c.volume;
    }
}

TEST_F(SingleReportCore, ScrollBarsOnlyWhereThePageDoesNotFit)
{
    Show(M(2002, L"00700"));
    CGridCtrlSys& grid = panel.GetGrid();
    const int w = int(grid.GetVirtualWidth()), h = int(grid.GetVirtualHeight());
    // The cases halve these sizes, which proves nothing unless the grid has a real extent.
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    const int bar = CIoViewSingleReportEx::kScrollBarSize;
    struct Case {
        const char* name;
        int cx, cy;
        bool vert, horz;
    };
    // A bar takes its own thickness from the other direction. The spare 40 has to cover that, or
    // the window that is only too low would also become too narrow and need both bars.
    const Case cases[] = {
        {"room enough", w + 40, h + 40, false, false},
        {"too low", w + 40, h / 2, true, false},
        {"too narrow", w / 2, h + 40, false, true},
        {"both", w / 2, h / 2, true, true},
    };
    for (const Case& c : cases) {
        panel.MoveWindow(0, 0, c.cx, c.cy, TRUE);
        pt::Pump();
        CXScrollBar& vert = panel.GetScrollBar(true);
        CXScrollBar& horz = panel.GetScrollBar(false);
        // IsWindowVisible returns a BOOL, and the comparison with FALSE makes a bool of it that
        // can be matched with the table.
        EXPECT_EQ(vert.IsWindowVisible() != FALSE, c.vert) << c.name;
        EXPECT_EQ(horz.IsWindowVisible() != FALSE, c.horz) << c.name;
        CRect rcGrid, rcVert, rcHorz;
        grid.GetWindowRect(&rcGrid);
        // GetWindowRect answers in screen coordinates. The sizes would survive that, but the top
        // of the horizontal bar is compared with a position inside the panel.
        panel.ScreenToClient(&rcGrid);
        vert.GetWindowRect(&rcVert);
        panel.ScreenToClient(&rcVert);
        horz.GetWindowRect(&rcHorz);
        panel.ScreenToClient(&rcHorz);
        // The vertical bar costs width and the horizontal one height; in the last case the grid
        // loses the bar size both ways.
        EXPECT_EQ(rcGrid.Width(), c.cx - (c.vert ? bar : 0)) << c.name;
        EXPECT_EQ(rcGrid.Height(), c.cy - (c.horz ? bar : 0)) << c.name;
        if (c.vert) {
            EXPECT_EQ(rcVert.Width(), bar) << c.name;
            EXPECT_EQ(rcVert.Height(), c.cy - (c.horz ? bar : 0)) << c.name << ": full height without the other bar";
        }
        if (c.horz) {
            EXPECT_EQ(rcHorz.Height(), bar) << c.name;
            EXPECT_EQ(rcHorz.top, c.cy - bar) << c.name;
        }
    }
}

TEST_F(SingleReportCore, MerchandiseTheFlagDoesNotAdmitIsIgnored)
{
    Show(M(2002, L"00700"));
    // Taken after the first Show, so the comparison at the end covers both the refused merchandise
    // and the repeated one.
    const size_t before = panel.sentRequests.size();
    Show(M(2002, L"00002"));  // no flag 256
    EXPECT_EQ(panel.GetMerchXml(), M(2002, L"00700"));
    // The same merchandise again changes nothing: no reset of its cells.
    Price(M(2002, L"00700")).m_fPriceNew = 1;
    // The price was set to 1 just before, so a redraw of this cell would overwrite the marker text
    // and be noticed.
    panel.GetGrid().SetItemText(5, 2, L"kept");
    Show(M(2002, L"00700"));
    EXPECT_EQ(U8(Text(5, 2)), "kept");
    EXPECT_EQ(panel.sentRequests.size(), before);
}

// The currency is part of the finance file, which usually comes after the panel shows the stock.
TEST_F(SingleReportCore, CurrencyFollowsTheFinanceFile)
{
    CMerch* s = M(2002, L"00005");
    Show(s);
    EXPECT_TRUE(Shown(1, 12).IsEmpty()) << "no file yet";
    const char* file = "Currency=HKD\n";
    // The record may be created only here, after the panel has shown the stock, so the panel has
    // to look it up again when the notice comes.
    ASSERT_TRUE(s->GetOrCreateFinanceData()->ProcessData(file, int(std::strlen(file))));
    panel.OnVDataPublicFileUpdate(s, EPFTF10);
    EXPECT_EQ(U8(Shown(1, 12)), "HKD");
}
