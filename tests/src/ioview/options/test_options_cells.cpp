// The options view's columns and cell texts: the column set of each mode from the scheme's
// list, and what a cell of a line shows for its contract's quote.
#include "ioview/options/IoViewOptionsReport.h"

#include "ioview/options/OptionPriceModel.h"
#include "ioview/options/options_view_support.h"

#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace optionstest;

namespace {

// Tests the option grid in two stages: which columns ArrangeOptionColumns puts out for a scheme's
// list, then the text, format and colour GetOptionCellItem writes for a line. Columns are plain
// integers throughout: a call column has the type itself, its put twin the type plus 1000, and 45
// is the strike between them. The column test needs no market, while the cell tests share a
// fixture with one spot and a call and a put at strike 3, and write quotes just before reading a
// cell. Scheme and Types translate between integer lists and head arrays, so cases stay readable.
CArray<T_HeadInfo, const T_HeadInfo&> Scheme(const std::vector<int>& types)
{
    CArray<T_HeadInfo, const T_HeadInfo&> a;
    for (int t : types) {
        T_HeadInfo h;
        h.m_eReportHeader = t;
        h.m_StrHeadNameCn = CReportScheme::GetReportHeaderCnName(t);
        a.Add(h);
    }
    return a;
}

// Keeps the types in order and drops the names, so the column test compares which columns appear
// and where, not their captions.
std::vector<int> Types(const CArray<T_HeadInfo, const T_HeadInfo&>& a)
{
    std::vector<int> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i].m_eReportHeader);
    return v;
}

TEST(OptionsColumns, EachModeFiltersAndMirrorsTheSchemesList)
{
    constexpr int S = CIoViewOptionsReport::kModeStandard, A = CIoViewOptionsReport::kModeAnalysis;
    struct Case {
        const char* name;
        std::vector<int> scheme;
        int mode;
        // The whole expected row, calls to the left of 45 and puts to the right. In "analysis
        // group" the last four, 190 30 191 31, repeat in the same order as 1190 1030 1191 1031,
        // while 182 and 2 before them come back reversed as 1182 1002.
        std::vector<int> grid;
    } cases[] = {
        // Calls A B C, no quote group: everything mirrored around the strike.
        {"plain", {2, 1, 6}, S, {2, 1, 6, 45, 1006, 1001, 1002}},
        // The four quote columns before the strike keep their order on the put side.
        {"quote group", {2, 28, 30, 29, 31}, S, {2, 28, 30, 29, 31, 45, 1028, 1030, 1029, 1031, 1002}},
        {"group in any order", {2, 6, 30, 28, 31, 29}, S, {2, 6, 30, 28, 31, 29, 45, 1030, 1028, 1031, 1029, 1006, 1002}},
        // Analysis mode drops the plain bid and ask: four entries with the strike, fully mirrored.
        {"analysis drops bid/ask", {2, 28, 30, 29, 31}, A, {2, 30, 31, 45, 1031, 1030, 1002}},
        {"analysis group", {2, 182, 190, 30, 191, 31}, A, {2, 182, 190, 30, 191, 31, 45, 1190, 1030, 1191, 1031, 1182, 1002}},
        // Standard mode drops every analysis-only column.
        {"standard drops analysis", {2, 182, 183, 184, 185, 186, 187, 55, 188, 189, 190, 191, 6}, S, {2, 6, 45, 1006, 1002}},
        // The scheme's own strike column, wherever it stands, goes to the middle (the frontmost one).
        {"strike from the scheme", {45, 2, 6, 45}, S, {2, 6, 45, 1006, 1002}},
        {"only a strike", {}, S, {45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArray<T_HeadInfo, const T_HeadInfo&> out;
        CIoViewOptionsReport::ArrangeOptionColumns(Scheme(c.scheme), c.mode, out);
        EXPECT_EQ(Types(out), c.grid);
    }
}

// Googletest builds a new object for each test, so quotes, chain lines and the clock never carry
// over from one test to the next.
class OptionsCellsTest : public ::testing::Test, public OptionsWorld {
protected:
    void SetUp() override
    {
        // Being in the index market makes the view value it with Black-Scholes, which the implied
        // volatility test relies on. It has three decimals and the contracts four, so a text like
        // 0.200 or 0.1246 shows whose precision a column follows.
        spot = Add(indexMarket, L"00857", L"中国石油股份", L"PEC", L"", 0, 0, L"", 3);
        call = Option(L"PEC3.00C6Z", L"PEC", true, 20261230, 3.0f, L"00857", 4);
        put = Option(L"PEC3.00P6Z", L"PEC", false, 20261230, 3.0f, L"00857", 4);
        view.SetCenterManager(&center);
        T_OptionChain& chain = view.GetOptionChain();
        chain.m_pMerchSpot = spot;
        // Scales the contract value column: a last of 0.1246 times 10000 gives the expected
        // 1246.0000.
        chain.m_iMultiplier = 10000;
        line.fStrike = 3.0f;
        line.pMerchCall = call;
        line.pMerchPut = put;
        // The chain stores a copy, so a test that alters its own copy of line must add it again
        // for the chain to see it.
        chain.m_aLines.Add(line);
        // With no future in the chain this last prices the underlying: at strike 3 the call's
        // intrinsic value is 0.2 and the put's is 0.
        Price(spot).m_fPriceNew = 3.2f;
    }
    // The view is a member and the center sits in a base class, so the view is destroyed first;
    // detaching here means its destructor already runs without a center.
    void TearDown() override { view.SetCenterManager(nullptr); }

    // Starts from a new item, so nothing from an earlier cell shows through. The line is passed in
    // directly and need not be in the chain.
    GV_ITEM Cell(const T_OptionLine& l, int type)
    {
        GV_ITEM item;
        view.GetOptionCellItem(l, type, item);
        return item;
    }

    CMerch* spot = nullptr;
    CMerch* call = nullptr;
    CMerch* put = nullptr;
    T_OptionLine line;
    CIoViewOptionsReport view;
};

TEST_F(OptionsCellsTest, QuoteCellsShowTheirFigures)
{
    // Bid and ask columns have fixed colours of their own, expected even when the cell is empty;
    // the other columns take the view's text colour.
    const COLORREF text = view.GetIoViewColor(ESCText), bid = RGB(242, 48, 48), ask = RGB(76, 155, 248);
    struct Case {
        const char* name;
        int type;
        std::function<void(CRealtimePrice&)> quote;
        const wchar_t* text;
        UINT format;
        COLORREF colour;
    } cases[] = {
        {"change up", 14, [](CRealtimePrice& p) { p.m_fPriceNew = 0.1246f, p.m_fPricePrevClose = 0.1123f; }, L" +0.0123", 0x826, text},
        {"change down", 14, [](CRealtimePrice& p) { p.m_fPriceNew = 0.1000f, p.m_fPricePrevClose = 0.1123f; }, L" -0.0123", 0x826, text},
        {"change without a close", 14, [](CRealtimePrice& p) { p.m_fPriceNew = 0.1246f; }, L"", 0x826, text},
        {"code", 1, [](CRealtimePrice&) {}, L" PEC3.00C6Z", 0x824, text},
        {"bid", 28, [](CRealtimePrice& p) { p.m_astBuyPrices[0].m_fPrice = 0.0345f; }, L" 0.0345", 0x826, bid},
        {"no bid", 28, [](CRealtimePrice&) {}, L"", 0x826, bid},
        {"ask volume", 31, [](CRealtimePrice& p) { p.m_astSellPrices[0].m_fVolume = 12345; }, L" 12,345", 0x826, ask},
        {"time unset", 33, [](CRealtimePrice&) {}, L" -", 0x826, text},
        {"open interest and change", 192, [](CRealtimePrice& p) { p.m_fGrossOI = 1200, p.m_fHoldPrev = 1000; }, L" 1200(200)", 0x826, text},
        {"contract value", 193, [](CRealtimePrice& p) { p.m_fPriceNew = 0.1246f; }, L" 1246.0000", 0x826, text},
        {"last and deal", 180, [](CRealtimePrice& p) { p.m_fPriceNew = 0.1246f, p.m_fVolumeCur = 5; }, L" 0.1246 (5)", 0x826, text},
        {"close and open", 178, [](CRealtimePrice& p) { p.m_fPricePrevClose = 0.12f, p.m_fPriceOpen = 0.13f; }, L" 0.1200/0.1300", 0x826, text},
        {"high and low", 181, [](CRealtimePrice& p) { p.m_fPriceHigh = 0.14f, p.m_fPriceLow = 0.11f; }, L" 0.1400 /0.1100", 0x826, text},
        {"total volume", 179, [](CRealtimePrice& p) { p.m_fVolumeTotal = 12000; }, L" 12,000", 0x826, text},
        {"intrinsic", 55, [](CRealtimePrice&) {}, L" 0.200", 0x826, text},
        {"time value", 187, [](CRealtimePrice& p) { p.m_fPriceNew = 0.25f; }, L" 0.050", 0x826, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new record, or the previous close of "change down" would still be
        // there for "change without a close". Clearing the pointer makes Price create one instead
        // of returning freed memory.
        delete call->m_pRealtimePrice;
        call->m_pRealtimePrice = nullptr;
        // Price runs before the lambda, so a case with an empty lambda still has a record, with
        // nothing filled in.
        c.quote(Price(call));
        const GV_ITEM item = Cell(line, c.type);
        EXPECT_EQ(CString(item.strText), CString(c.text));
        EXPECT_EQ(item.nFormat, c.format);
        EXPECT_EQ(item.crFgClr, c.colour);
    }
}

TEST_F(OptionsCellsTest, AColumnOfNoKnownKindIsEmptyAndKeepsItsAlignment)
{
    // The contract is quoted, so an empty text comes from the column type and not from a lack of
    // data.
    Price(call).m_fPriceNew = 0.25f;
    // 1045 is among them because the strike column has no put twin.
    for (int type : {12, 77, 1045, 1077}) {
        GV_ITEM item;
        // Values unlike a new item's tell apart what is left and what is written: the format must
        // survive, while the old text is cleared and the colour reset.
        item.nFormat = 0x825;
        item.crFgClr = RGB(1, 2, 3);
        item.strText = L"old";
        view.GetOptionCellItem(line, type, item);
        EXPECT_EQ(CString(item.strText), CString()) << type;
        EXPECT_EQ(item.nFormat, 0x825u) << type;
        EXPECT_EQ(item.crFgClr, view.GetIoViewColor(ESCText)) << type;
    }
}

TEST_F(OptionsCellsTest, StrikeCellMarksTheMoneyLine)
{
    T_OptionChain& chain = view.GetOptionChain();
    T_OptionLine other = line;
    other.fStrike = 3.5f;
    other.pMerchCall = other.pMerchPut = nullptr;
    chain.m_aLines.Add(other);
    // The underlying at 3.2 lies 0.2 from strike 3.0 and 0.3 from 3.5, so the first line is the
    // one nearest the money and gets the marked colour.
    const GV_ITEM atm = Cell(chain.m_aLines[0], 45), away = Cell(chain.m_aLines[1], 45);
    EXPECT_EQ(CString(atm.strText), CString(L" 3.0000"));
    EXPECT_EQ(atm.nFormat, 0x825u);
    EXPECT_EQ(atm.crFgClr, CSkinManager::Ins()->GetOneColor(ESOCStrikeAtmText));
    // A line without a call writes its strike with no decimals.
    EXPECT_EQ(CString(away.strText), CString(L" 4"));
    EXPECT_EQ(away.crFgClr, CSkinManager::Ins()->GetOneColor(ESOCStrikeText));
}

TEST_F(OptionsCellsTest, BidWithItsImpliedVolatility)
{
    // The bid column measures against the underlying's bid, not its last: the spot's last is still
    // 3.2, yet the model below takes 3.0.
    Price(spot).m_astBuyPrices[0].m_fPrice = 3.0f;
    // A bid that Black-Scholes gives at 23.456 % on the same inputs as the view's.
    const COptionPriceModel model(false, 3.0, 3.0, center.GetRiskFreeRate(), 0.0, 0.23456, 20261230, 50, true,
                                  center.now.GetTime());
    const float fBid = model.GetPrice();
    // A bid near zero would make the comparison meaningless, so the test stops here instead of
    // failing on the text.
    ASSERT_GT(fBid, 0.01f);
    Price(call).m_astBuyPrices[0].m_fPrice = fBid;
    CString price;
    price.Format(L"%0.4f", double(fBid));
    // 23.456 % is shown rounded to two decimals, so the volatility recovered from the float price
    // has to agree only that far.
    EXPECT_EQ(CString(Cell(line, 190).strText), L" " + price + L"(23.46)");

    // A bid the model cannot reach (below the intrinsic value 0.2): the price alone.
    Price(spot).m_astBuyPrices[0].m_fPrice = 3.2f;
    Price(call).m_astBuyPrices[0].m_fPrice = 0.0345f;
    EXPECT_EQ(CString(Cell(line, 190).strText), CString(L" 0.0345"));
    EXPECT_EQ(Cell(line, 190).crFgClr, RGB(242, 48, 48));
}

TEST_F(OptionsCellsTest, LineWithoutAPutShowsOnlyWhatNeedsNoContract)
{
    T_OptionLine callOnly = line;
    callOnly.pMerchPut = nullptr;
    auto& q = Price(call);
    // Filling the call's quote means that a put cell reading the wrong contract would show a
    // figure instead of staying empty.
    q.m_fPriceNew = 0.25f, q.m_fPricePrevClose = 0.2f, q.m_fGrossOI = 10, q.m_fVolumeTotal = 3;
    const std::vector<int> types{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 28, 29, 30, 31, 33, 55, 70, 71, 119,
                                 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193};
    // The loop covers put twins of quote, analysis and combined columns. Three still write a
    // figure: with the spot at 3.2 a put at strike 3 has intrinsic value 0, time value stays 0
    // without a contract, and volatility belongs to the spot.
    for (int t : types) {
        SCOPED_TRACE(t);
        const CString text = Cell(callOnly, t + 1000).strText;
        if (t == 55)
            EXPECT_EQ(text, CString(L" 0.000"));  // the put's intrinsic value needs no put
        else if (t == 187)
            EXPECT_EQ(text, CString(L" 0.000"));
        else if (t == 188)
            EXPECT_EQ(text, CString(L" 0.00"));   // the spot's volatility (no bars yet)
        else
            EXPECT_EQ(text, CString());
    }
    // The call side of the same line is there.
    EXPECT_EQ(CString(Cell(callOnly, 6).strText), CString(L" 0.2500"));
}

TEST_F(OptionsCellsTest, LineWithoutACallWritesPricesWithoutDecimals)
{
    T_OptionLine putOnly = line;
    putOnly.pMerchCall = nullptr;
    Price(put).m_fPriceNew = 1.2346f;
    // Decimals come from the line's call, so 1.2346 is written as 1 although the put itself was
    // created with four.
    EXPECT_EQ(CString(Cell(putOnly, 1006).strText), CString(L" 1"));
    EXPECT_EQ(CString(Cell(putOnly, 6).strText), CString());
}

}  // namespace
