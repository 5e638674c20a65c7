// The options T-quote view in its window: the header grids, the column sets of both modes,
// the totals strip, the maximum marks, the scroll to the money, persistence, and pictures of
// HSI's chain in both skins and both modes over the embedded market.
#include "ioview/options/IoViewOptionsReport.h"

#include "ioview/options/options_view_support.h"
#include "ioview/report/report_test_support.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/ButtonSTMain.h"
#include "ctrlpack/SkinManager.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace pt = platform::test;
using namespace optionstest;

namespace {

TEST(OptionsTotals, CallAndPutVolumesWithTheirRatios)
{
    struct Case {
        float calls, puts;
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {12000, 8000, L"认购总数: 12,000    认购/认沽比率 1.500", L"认沽总数: 8,000    认沽/认购比率 0.667"},
        {12000, 0, L"认购总数: 12,000    认购/认沽比率 -", L"认沽总数: 0    认沽/认购比率 -"},
        {0, 0, L"认购总数: 0    认购/认沽比率 -", L"认沽总数: 0    认沽/认购比率 -"},
        // Counts are whole contracts.
        {3.9f, 2.2f, L"认购总数: 3    认购/认沽比率 1.500", L"认沽总数: 2    认沽/认购比率 0.667"},
    };
    for (const Case& c : cases) {
        CString left, right;
        CIoViewOptionsReport::FormatVolumeTotals(c.calls, c.puts, left, right);
        EXPECT_EQ(left, CString(c.left));
        EXPECT_EQ(right, CString(c.right));
    }
}

// A view in a window over the fixture's world: 60 HSI strikes of 100 points from 22000.
class OptionsViewTest : public ::testing::Test, public OptionsWorld {
protected:
    void SetUp() override
    {
        hsi = Add(indexMarket, L"HSI", L"恒生指数", L"HSI");
        for (int i = 0; i < 60; ++i) {
            // Strikes run from 22000 to 27900, and line i of the chain has strike 22000 + 100 * i.
            // The tests below count on this to turn a strike into a line index.
            const float k = 22000.0f + 100.0f * float(i);
            const CString s = CString(std::to_wstring(int(k)).c_str());
            Option(L"HSI" + s + L"L6", L"HSI", true, 20261230, k, L"HSI");
            if (i != 7)  // one strike without a put
                Option(L"HSI" + s + L"X6", L"HSI", false, 20261230, k, L"HSI");
        }
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 560, nullptr,
                                    nullptr));
        // The view gets its centre before its window is created and the chain is built, because
        // both the contracts and the price requests go through it.
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 560), &parent, 1));
        pt::Pump();
        // The result 1 means a chain with lines was built; a code that finds nothing gives 0.
        ASSERT_EQ(view.BuildOptionChain(L"HSIZ6", view.GetOptionChain()), 1);
        // Building the chain does not by itself fit the grid to it. This call brings it to 62
        // rows, two headers and 60 lines.
        view.ResetGridRows();
        pt::Pump();
    }
    // The view's window goes before its parent's, and the centre is detached only after the
    // remaining messages have been handled.
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
    }

    // Asks the view for a cell by the same handler that serves its virtual grid, so the text can
    // be checked without painting anything.
    CString Header(int row, int col)
    {
        GV_ITEM item;
        item.row = row;
        item.col = col;
        view.OnGridGetDispInfo(item);
        return item.strText;
    }

    CMerch* hsi = nullptr;
    CWnd parent;
    CIoViewOptionsReport view;
};

// A put column has the number of its call column plus 1000, with the strike column, 45, in the
// middle. The order is not a plain mirror image: 28, 30, 29, 31 stands on the put side as 1028,
// 1030, 1029, 1031.
TEST_F(OptionsViewTest, ColumnSetsOfBothModes)
{
    struct Case {
        int mode;
        std::vector<int> types;
    } cases[] = {
        {CIoViewOptionsReport::kModeStandard,
         {192, 179, 14, 6, 28, 30, 29, 31, 45, 1028, 1030, 1029, 1031, 1006, 1014, 1179, 1192}},
        {CIoViewOptionsReport::kModeAnalysis,
         {192, 179, 14, 6, 182, 183, 184, 185, 186, 189, 188, 55, 187, 190, 191, 30, 31, 45, 1190, 1191, 1030, 1031,
          1187, 1055, 1188, 1189, 1186, 1185, 1184, 1183, 1182, 1006, 1014, 1179, 1192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        view.SelectMode(c.mode);
        EXPECT_EQ(view.GetShowMode(), c.mode);
        std::vector<int> types;
        for (INT_PTR i = 0; i < view.GetHeadInfo().GetSize(); ++i)
            types.push_back(view.GetHeadInfo()[i].m_eReportHeader);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(view.GetGrid().GetColumnCount(), int(c.types.size()));
        EXPECT_EQ(view.GetGrid().GetRowCount(), 2 + 60);
        // The group captions stand over the first call column and the first put column.
        const int iPutFirst = int(c.types.size()) / 2 + 1;
        // The number of columns is odd, so half of it, rounded down, is the strike and the next
        // one the first put: 17 columns give strike 8 and put 9, 35 give 17 and 18.
        EXPECT_EQ(Header(0, 0), CString(L"认购期权"));
        EXPECT_EQ(Header(0, iPutFirst), CString(L"认沽期权"));
        EXPECT_EQ(Header(0, 1), CString());
        EXPECT_EQ(Header(1, iPutFirst - 1), CReportScheme::GetReportHeaderCnName(45));
    }
}

TEST_F(OptionsViewTest, LargestOpenInterestAndVolumeMarkTheirCells)
{
    view.SelectMode(CIoViewOptionsReport::kModeStandard);
    const auto& lines = view.GetOptionChain().m_aLines;
    Price(lines[3].pMerchCall).m_fGrossOI = 500;
    Price(lines[9].pMerchCall).m_fGrossOI = 500;  // equal: the first line keeps the mark
    Price(lines[5].pMerchCall).m_fVolumeTotal = 70;
    Price(lines[20].pMerchPut).m_fGrossOI = 800;
    Price(lines[20].pMerchPut).m_fVolumeTotal = 40;
    view.OnVDataRealtimePriceUpdate(lines[5].pMerchCall);
    // Points into the view, so the checks after the second update read the new state without
    // fetching it again. The order is call open interest, put open interest, call volume, put
    // volume.
    const auto* marks = view.GetMaxMarks();
    // Finds a column by its type, or gives -1, since the position of a type depends on the mode.
    auto colOf = [&](int type) {
        for (INT_PTR i = 0; i < view.GetHeadInfo().GetSize(); ++i)
            if (view.GetHeadInfo()[i].m_eReportHeader == type)
                return int(i);
        return -1;
    };
    // Mark rows are grid rows, hence the two header rows added to the line index.
    EXPECT_EQ(marks[0].row, 2 + 3);
    EXPECT_EQ(marks[0].col, colOf(192));
    EXPECT_EQ(marks[1].row, 2 + 20);
    EXPECT_EQ(marks[1].col, colOf(1192));
    EXPECT_EQ(marks[2].row, 2 + 5);
    EXPECT_EQ(marks[2].col, colOf(179));
    EXPECT_EQ(marks[3].row, 2 + 20);

    // All put open interest gone: the put mark keeps its cell.
    Price(lines[20].pMerchPut).m_fGrossOI = 0;
    view.OnVDataRealtimePriceUpdate(lines[20].pMerchPut);
    EXPECT_EQ(marks[1].row, 2 + 20);

    // A marked cell draws red and bold.
    GV_ITEM item;
    item.row = 2 + 3;
    item.col = colOf(192);
    view.OnGridGetDispInfo(item);
    // The view adds colour and weight when it answers the cell request; the grid stores neither.
    EXPECT_EQ(item.crFgClr, RGB(255, 0, 0));
    EXPECT_EQ(item.lfFont.lfWeight, 800);
}

TEST_F(OptionsViewTest, ScrollToTheMoneySelectsItsCall)
{
    // Index 30 is strike 25000.
    Price(hsi).m_fPriceNew = 25010.0f;
    // How many lines fit depends on the window, so the expected position is worked out from the
    // visible count. With 20 lines in view it is 30 - 15 / 2 = 23.
    CArray<T_OptionLine, const T_OptionLine&> shown;
    view.GetVisibleOptionLines(shown);
    const int n = int(shown.GetSize());
    ASSERT_GT(n, 5);
    // Keeps the case meaningful: at 39 lines the expected top is still 30 - 17 = 13, so the grid
    // really has to scroll and is not stopped at the first line.
    ASSERT_LT(n, 40);
    view.ScrollToAtTheMoney();
    // Line 30 stands (n - 5) / 2 lines below the top line.
    ASSERT_GE(view.GetGrid().GetScrollLimit32(SB_VERT), 30 - (n - 5) / 2);
    EXPECT_EQ(view.GetGrid().GetScrollPos32(SB_VERT), 30 - (n - 5) / 2);
    const CCellRange sel = view.GetGrid().GetSelectedCellRange();
    EXPECT_EQ(sel.GetMinRow(), 32);
    EXPECT_EQ(sel.GetMaxRow(), 32);
    // Selecting the line also makes its call the view's current merchandise.
    EXPECT_EQ(view.GetMerchXml(), view.GetOptionChain().m_aLines[30].pMerchCall);

    // Near the first strike the top stays at the first line.
    Price(hsi).m_fPriceNew = 22100.0f;
    view.ScrollToAtTheMoney();
    EXPECT_EQ(view.GetGrid().GetScrollPos32(SB_VERT), 0);
    EXPECT_EQ(view.GetGrid().GetSelectedCellRange().GetMinRow(), 3);

    // A chain without lines goes back to the top.
    Price(hsi).m_fPriceNew = 25010.0f;
    view.GetOptionChain().m_aLines.RemoveAll();
    view.ScrollToAtTheMoney();
    EXPECT_EQ(view.GetGrid().GetScrollPos32(SB_VERT), 0);
}

TEST_F(OptionsViewTest, UnderlyingPricesFillTheSummaryRows)
{
    CMerch* future = Add(futuresMarket, L"HSIZ6", L"恒指十二月", L"HSI", L"", 20261230, 0, L"HSI");
    // The chain from SetUp was built before the future existed, so it has to be built again to
    // pick it up.
    ASSERT_EQ(view.BuildOptionChain(L"HSIZ6", view.GetOptionChain()), 1);
    ASSERT_EQ(view.GetOptionChain().m_pMerchFuture, future);
    view.ResetGridRows();
    CGridCtrlNormalSys& grid = view.GetGridUnderlying();
    // Row 1 belongs to the spot and row 2 to the future; row 0 is the heading.
    EXPECT_EQ(CString(grid.GetItemText(1, 0)), CString(L"现货"));
    EXPECT_EQ(CString(grid.GetItemText(2, 0)), CString(L"期货"));
    auto& s = Price(hsi);
    s.m_fPriceNew = 25010.0f, s.m_fPricePrevClose = 24900.0f;
    view.OnVDataRealtimePriceUpdate(hsi);
    EXPECT_EQ(CString(grid.GetItemText(1, 6)), CString(L"25010.00"));
    // 25010 - 24900 = 110. A positive change carries a plus sign and a leading blank, and the
    // blank is part of the expected text.
    EXPECT_EQ(CString(grid.GetItemText(1, 9)), CString(L" +110.00"));
    // The total volume in the view's number units: short with a unit, or the whole figure.
    s.m_fVolumeTotal = 123456000.0f;
    view.OnVDataRealtimePriceUpdate(hsi);
    // The expected text comes from the same formatter, so the check is on which form the view
    // picks and not on how the figure is written.
    EXPECT_EQ(CString(grid.GetItemText(1, 7)), Float2DelvoString2(true, 123456000.0, 0, true, false));
    view.SetShortShow(FALSE);
    view.OnVDataRealtimePriceUpdate(hsi);
    EXPECT_EQ(CString(grid.GetItemText(1, 7)), Float2DelvoString2(false, 123456000.0, 0, true, false));
    // Were the two forms equal for this figure, the checks above could not tell whether the
    // setting has an effect.
    EXPECT_NE(Float2DelvoString2(false, 123456000.0, 0, true, false), Float2DelvoString2(true, 123456000.0, 0, true, false));
    view.SetShortShow(TRUE);
    // The future measures its change from the previous settlement; its premium is over the spot.
    auto& f = Price(future);
    // The previous close is set far from the settlement on purpose: 25040 - 25000 gives the
    // expected 40, whereas the close would give 1040.
    f.m_fPriceNew = 25040.0f, f.m_fPricePrevAvg = 25000.0f, f.m_fPricePrevClose = 24000.0f;
    view.OnVDataRealtimePriceUpdate(future);
    EXPECT_EQ(CString(grid.GetItemText(2, 6)), CString(L"25040.00"));
    EXPECT_EQ(CString(grid.GetItemText(2, 9)), CString(L" +40.00"));
    // The premium is 25040 - 25010 = 30, so it needs the spot price set earlier in this test. The
    // spot's own row leaves that column empty.
    EXPECT_EQ(CString(grid.GetItemText(2, 10)), CString(L" +30.00"));
    EXPECT_EQ(CString(grid.GetItemText(1, 10)), CString());
}

TEST_F(OptionsViewTest, NextMerchandiseWalksOneSideOfTheChain)
{
    const auto& lines = view.GetOptionChain().m_aLines;
    struct Case {
        CMerch* from;
        // 0 walks forward and 1 walks back.
        DWORD prev;
        CMerch* to;
    } cases[] = {
        {lines[59].pMerchCall, 0, lines[0].pMerchCall},  // the last call wraps to the first
        {lines[0].pMerchPut, 1, lines[59].pMerchPut},    // back from the first put to the last
        {lines[10].pMerchCall, 1, lines[9].pMerchCall},
        {lines[8].pMerchPut, 1, nullptr},                // line 7 has no put: the base decides
    };
    for (const Case& c : cases) {
        // The walk stays on the side of the contract it starts from and goes round at both ends of
        // the chain.
        CMerch* next = view.GetNextMerch(c.from, c.prev);
        if (c.to)
            EXPECT_EQ(next, c.to);
        else
            EXPECT_NE(next, lines[7].pMerchCall);
    }
}

TEST_F(OptionsViewTest, ACellsContractIsItsSidesOfTheLine)
{
    view.SelectMode(CIoViewOptionsReport::kModeStandard);
    const auto& lines = view.GetOptionChain().m_aLines;
    // The middle column: 17 standard columns give index 8, with calls to its left and puts from 9
    // on.
    const int strike = int(view.GetHeadInfo().GetSize()) / 2;
    struct Case {
        int row, col;
        CMerch* contract;
    } cases[] = {
        {2 + 4, 0, lines[4].pMerchCall},
        {2 + 4, strike, lines[4].pMerchCall},  // the strike counts as the call side
        {2 + 4, strike + 1, lines[4].pMerchPut},
        {2 + 7, strike + 1, nullptr},          // the line without a put
        {1, 0, nullptr},                       // a header row
        {2 + 60, 0, nullptr},                  // past the last line
    };
    // Rows outside the lines, whether header or past the end, answer null and not a neighbouring
    // contract.
    for (const Case& c : cases)
        EXPECT_EQ(view.GetCellContract(c.row, c.col), c.contract) << c.row << " " << c.col;
    // Picking a cell makes its contract the view's merchandise; the chain stays as it is when
    // the page's merchandise changes.
    view.OnGridItemChanged(2 + 4, strike + 1);
    EXPECT_EQ(view.GetMerchXml(), lines[4].pMerchPut);
    view.OnVDataMerchChanged(hsi->GetMarketId(), hsi->GetCode(), hsi);
    EXPECT_EQ(view.GetMerchXml(), hsi);
    // A change of merchandise from outside replaces the current one only; lines and rows must not
    // be rebuilt or lost.
    EXPECT_EQ(view.GetOptionChain().m_aLines.GetSize(), 60);
    EXPECT_EQ(view.GetGrid().GetRowCount(), 62);
}

TEST_F(OptionsViewTest, PersistsTheCodeOfTheLastBuildThatParsed)
{
    // Returns the document and not its root element, because the document owns the element: it has
    // to stay alive while FromXml reads from it.
    auto element = [](const char* xml) {
        auto doc = std::make_unique<TiXmlDocument>();
        doc->Parse(xml);
        return doc;
    };
    // Another view type is refused and leaves the input as it was.
    view.GetOptionChain().m_StrInput = L"HHIZ6";
    auto other = element("<IoView IoViewType=\"IoViewReport\" lastInput=\"MHIZ6\"/>");
    EXPECT_FALSE(view.FromXml(other->RootElement()));
    EXPECT_EQ(CString(view.GetOptionChain().m_StrInput), CString(L"HHIZ6"));
    auto none = element("<IoView IoViewType=\"IoViewOptionsReport\"/>");
    // With the right type but no stored code, the input falls back to HSI and does not keep the
    // earlier HHIZ6.
    EXPECT_TRUE(view.FromXml(none->RootElement()));
    EXPECT_EQ(CString(view.GetOptionChain().m_StrInput), CString(L"HSI"));
    auto typed = element("<IoView IoViewType=\"IoViewOptionsReport\" lastInput=\"HHIZ6\"/>");
    EXPECT_TRUE(view.FromXml(typed->RootElement()));
    EXPECT_EQ(CString(view.GetOptionChain().m_StrInput), CString(L"HHIZ6"));

    auto lastInput = [&]() -> std::string {
        TiXmlDocument doc;
        doc.Parse(CStringA(view.ToXml()).GetString());
        const char* p = doc.RootElement() ? doc.RootElement()->Attribute("lastInput") : nullptr;
        return p ? p : "<none>";
    };
    view.GetOptionChain().Clear();
    EXPECT_EQ(lastInput(), "<none>");
    // A code that parses but finds nothing is still the one written back.
    EXPECT_EQ(view.BuildOptionChain(L"XYZZ6", view.GetOptionChain()), 0);
    EXPECT_EQ(lastInput(), "XYZZ6");
    EXPECT_EQ(view.BuildOptionChain(L"HSIQ6", view.GetOptionChain()), 0);
    EXPECT_EQ(lastInput(), "HSIQ6");
    // The build returns 0 here just as for the two codes before, so only the attribute shows the
    // difference: a code that does not parse clears what would be stored.
    EXPECT_EQ(view.BuildOptionChain(L"HSIA6", view.GetOptionChain()), 0);
    EXPECT_EQ(lastInput(), "<none>");
}

TEST_F(OptionsViewTest, EnterIsTheViewsOnlyOnASelectedLine)
{
    view.GetGrid().SetSelectedRange(5, 0, 5, 3, TRUE);
    struct Case {
        UINT key, repeat, flags;
        BOOL taken;
    } cases[] = {{VK_RETURN, 1, 28, TRUE}, {VK_RETURN, 1, 284, TRUE}, {VK_RETURN, 2, 28, FALSE},
                 {VK_RETURN, 1, 29, FALSE}, {VK_SPACE, 1, 28, FALSE}};
    // Taken only for Enter with a repeat count of 1 and 28 in the low byte of the flags. 284 is
    // 256 + 28 and passes, 29 does not, and a repeat count of 2 is left alone.
    for (const Case& c : cases)
        EXPECT_EQ(view.TestKeyDown(c.key, c.repeat, c.flags), c.taken) << c.repeat << " " << c.flags;
    // Row 1 is a header row: with no option line selected even a plain Enter is refused.
    view.GetGrid().SetSelectedRange(1, 0, 1, 3, TRUE);
    EXPECT_FALSE(view.TestKeyDown(VK_RETURN, 1, 28));
}

TEST_F(OptionsViewTest, LayoutKeepsTheBottomStripOnlyWhenThereIsRoom)
{
    const CRect under = view.GetRectUnderlying();
    ASSERT_FALSE(under.IsRectEmpty());
    EXPECT_FALSE(view.GetRectBottom().IsRectEmpty());
    EXPECT_EQ(view.GetRectBottom().Height(), 26);
    CRect rcExport;
    view.GetButton(CIoViewOptionsReport::kBtnExportId)->GetWindowRect(&rcExport);
    // Too low for the grid and the strip: no strip, the buttons stay where they were.
    const int h = under.bottom + 25 + 76;
    view.MoveWindow(0, 0, 1100, h);
    pt::Pump();
    EXPECT_TRUE(view.GetRectBottom().IsRectEmpty());
    CRect rcAfter;
    view.GetButton(CIoViewOptionsReport::kBtnExportId)->GetWindowRect(&rcAfter);
    // Both rectangles are in screen coordinates; they can be compared because the parent window
    // never moves.
    EXPECT_EQ(rcAfter, rcExport);
    view.MoveWindow(0, 0, 1100, h + 1);
    pt::Pump();
    EXPECT_FALSE(view.GetRectBottom().IsRectEmpty());
    // Growing the grid asks for the contracts that became visible; shrinking asks nothing.
    const size_t before = center.priceRequests.size();
    view.MoveWindow(0, 0, 1100, 560);
    pt::Pump();
    EXPECT_GT(center.priceRequests.size(), before);
    const size_t grown = center.priceRequests.size();
    view.MoveWindow(0, 0, 1100, 400);
    pt::Pump();
    // Every line still visible was already asked for when the grid was larger, so the number of
    // requests must not change.
    EXPECT_EQ(center.priceRequests.size(), grown);
}

// A wider window shares its spare room out to the columns (no empty strip right of the last
// one, the call and put sides still mirrored); a narrower one keeps each column's own width.
TEST_F(OptionsViewTest, ColumnsShareOutAWiderWindow)
{
    CGridCtrl& grid = view.GetGrid();
    // Adds up every column, so it can be compared with the client width to find a gap on the right
    // or columns that run past it.
    auto Sum = [&] {
        long w = 0;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            w += grid.GetColumnWidth(c);
        return w;
    };
    auto Widths = [&] {
        std::vector<int> w;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            w.push_back(grid.GetColumnWidth(c));
        return w;
    };
    view.MoveWindow(0, 0, 400, 560);
    pt::Pump();
    // The columns' own widths, taken while the window is too narrow for them. The last check
    // compares against these after all the widening.
    const std::vector<int> own = Widths();
    CRect rc;
    grid.GetClientRect(&rc);
    ASSERT_GT(Sum(), rc.Width());  // too narrow: the grid scrolls, nothing is taken away
    const struct {
        int mode;
        int width;
        // Switched off for the analysis mode, where the columns facing each other may be of
        // different types and so of different widths.
        bool mirrored;  // the standard columns are the same on both sides
    } cases[] = {{CIoViewOptionsReport::kModeStandard, 1700, true},
                 {CIoViewOptionsReport::kModeStandard, 1701, true},
                 {CIoViewOptionsReport::kModeAnalysis, 3300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " width " << c.width);
        view.SelectMode(c.mode);
        view.MoveWindow(0, 0, c.width, 560);
        pt::Pump();
        grid.GetClientRect(&rc);
        const int n = grid.GetColumnCount();
        ASSERT_GT(n, 2);
        // An exact match: the rounding of the shares may neither leave a pixel over nor take one
        // too many.
        EXPECT_EQ(Sum(), rc.Width());
        // Equal pairs always add up to an even number, so of the widths 1700 and 1701 the one with
        // an odd client width must put its spare pixel in the middle column.
        for (int i = 0; c.mirrored && i < n / 2; ++i)
            EXPECT_EQ(grid.GetColumnWidth(i), grid.GetColumnWidth(n - 1 - i)) << "column " << i;
    }
    // The own widths were measured with the standard columns, so that mode has to be back before
    // they are compared.
    view.SelectMode(CIoViewOptionsReport::kModeStandard);
    view.MoveWindow(0, 0, 400, 560);
    pt::Pump();
    EXPECT_EQ(Widths(), own);  // and they narrow back when the window does
}

TEST_F(OptionsViewTest, ScrollNotificationsAskOnceAfterTheLastOne)
{
    // With the clock frozen, delays run out only through AdvanceClock, which makes the number of
    // requests exact.
    pt::FreezeClock(true);
    const size_t before = center.priceRequests.size();
    for (int i = 0; i < 10; ++i) {
        // The first parameter names the sender. Neither the grid's handle nor 0 is the vertical
        // bar, so these messages must not start the delay.
        view.SendMessage(CIoViewOptionsReport::kMsgScrollBar, WPARAM(view.GetGrid().GetSafeHwnd()), 0);  // not the bar
        view.SendMessage(CIoViewOptionsReport::kMsgScrollBar, 0, 0);
    }
    pt::AdvanceClock(60);
    pt::Pump();
    EXPECT_EQ(center.priceRequests.size(), before);
    CWnd* pBar = view.GetDlgItem(CIoViewOptionsReport::kScrollVId);
    ASSERT_TRUE(pBar);
    // Notifications come 20 ms apart and each starts the delay anew, so 200 ms pass in all without
    // a single request.
    for (int i = 0; i < 10; ++i) {
        view.SendMessage(CIoViewOptionsReport::kMsgScrollBar, WPARAM(pBar->GetSafeHwnd()), 0);
        pt::AdvanceClock(20);
        pt::Pump();
    }
    EXPECT_EQ(center.priceRequests.size(), before);
    pt::AdvanceClock(60);
    pt::Pump();
    // 80 ms after the last notification the delay is over, and ten scroll steps have cost one
    // request.
    EXPECT_EQ(center.priceRequests.size(), before + 1);
    pt::FreezeClock(false);
}

// ---- pictures over the embedded market --------------------------------------------------------

TEST(OptionsViewPictures, HsiChainInBothSkinsAndModes)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        // Set before the centre and the view are made, so that both start out in this skin.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        T_CenterConfig config = ReportCenterConfig("options-view");
        config.m_iStartTime = 1797489600;  // 2026-12-17 14:40 in Beijing
        CAbsCenterManager* center = CreateCenterManager(config);
        ASSERT_NE(center, nullptr);
        {
            // This block ends before the centre is released, so the view and its parent are gone
            // by then.
            CWnd parent;
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 640, nullptr,
                                        nullptr));
            CIoViewOptionsReport view;
            view.SetCenterManager(center);
            ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1280, 640), &parent, 1));
            pt::Pump();
            view.GetEditCode().SetTipText(L"HSIZ6");
            ASSERT_EQ(view.BuildOptionChain(L"HSIZ6", view.GetOptionChain()), 1);
            const T_OptionChain& chain = view.GetOptionChain();
            ASSERT_GT(chain.m_aLines.GetSize(), 20);
            ASSERT_TRUE(chain.m_pMerchSpot);
            view.ResetGridRows();
            view.RequestChainRealtimePrices(true);
            view.RequestVisibleRealtimePrices();
            view.RequestSpotKLine();
            // Prices arrive through messages, so each round pumps and then sleeps 10 ms, at most
            // 300 times or about three seconds. The spot and the first call stand for the rest.
            for (int i = 0; i < 300 && !(chain.m_pMerchSpot->m_pRealtimePrice && chain.m_aLines[0].pMerchCall->m_pRealtimePrice);
                 ++i) {
                pt::Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_TRUE(chain.m_pMerchSpot->m_pRealtimePrice);
            for (int mode : {CIoViewOptionsReport::kModeStandard, CIoViewOptionsReport::kModeAnalysis}) {
                view.SelectMode(mode);
                pt::Pump();
                float fStrike = 0;
                int iAtm = -1;
                ASSERT_TRUE(view.FindAtTheMoneyLine(fStrike, iAtm));
                // Changing the mode also selects the line nearest the money; the header rows
                // account for the 2.
                EXPECT_EQ(view.GetGrid().GetSelectedCellRange().GetMinRow(), 2 + iAtm);
                // Every figure fits its column: the grid cuts a right-aligned text on its left,
                // which would take a theta of -11.377 for 11.377.
                {
                    CClientDC dc(&view.GetGrid());
                    // Text must be measured in the font the grid draws with, or the widths would
                    // not compare. The old font is put back before the device context goes.
                    CFont* pOld = dc.SelectObject(view.GetIoViewFontObject(ESFBig));
                    const auto& aHead = view.GetHeadInfo();
                    int iChecked = 0;
                    for (int c = 0; c < int(aHead.GetSize()); ++c)
                        for (int iLine = 0; iLine < int(chain.m_aLines.GetSize()); ++iLine)
                            if (const GV_ITEM* pCell = view.FindCell(iLine, aHead[c].m_eReportHeader)) {
                                CString StrShown = pCell->strText;
                                // Blanks before a figure, as in " +110.00", may be cut without
                                // harm, so only the visible text has to fit.
                                StrShown.Trim();
                                if (StrShown.IsEmpty())
                                    continue;
                                ++iChecked;
                                EXPECT_LE(int(dc.GetTextExtent(StrShown).cx), view.GetGrid().GetColumnWidth(c))
                                    << "mode " << mode << " column " << c << " line " << iLine;
                            }
                    // Without this the width check would pass just as well if the cells were empty
                    // or never found.
                    EXPECT_GT(iChecked, 100);
                    dc.SelectObject(pOld);
                }
                const std::string name = std::string("options_tquote_") + (mode ? "analysis_" : "standard_") +
                                         (skin == ESTWhite ? "white.png" : "black.png");
                ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(name)));
                // A virtual grid: the lines' texts are the view's cells, from row 2.
                EXPECT_TRUE(picture::GridTextsDrawn(view.GetGrid(), [&](int r, int c) {
                    // Texts are expected from row 2 on; for header rows the empty string says
                    // there is nothing to look for.
                    const auto& aHead = view.GetHeadInfo();
                    const GV_ITEM* pCell = r >= 2 && c < int(aHead.GetSize()) ? view.FindCell(r - 2, aHead[c].m_eReportHeader) : nullptr;
                    return pCell ? CString(pCell->strText) : CString();
                })) << name;
                // The at-the-money line stands out from the lines beside it.
                CGridCtrl& grid = view.GetGrid();
                const pt::Capture cap = pt::CaptureWindow(grid.GetSafeHwnd());
                const int iRow = 2 + iAtm;
                CRect rcAtm, rcAbove;
                // Colours are compared only when both rows have a rectangle. The sample lies two
                // pixels inside the corner, to take the cell's field and not its border.
                if (grid.GetCellRect(iRow, 0, &rcAtm) && grid.GetCellRect(iRow - 1, 0, &rcAbove)) {
                    const COLORREF a = cap.at(rcAtm.left + 2, rcAtm.top + 2), b = cap.at(rcAbove.left + 2, rcAbove.top + 2);
                    EXPECT_GT(picture::ColourDistance(a, b), 8) << name << ": the selected line's field";
                }
            }
            view.DestroyWindow();
            parent.DestroyWindow();
            pt::Pump();
            view.SetCenterManager(nullptr);
        }
        center->Release();
    }
    // The skin manager is shared by the whole process, so the black skin is put back for the tests
    // that follow.
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
}

}  // namespace
