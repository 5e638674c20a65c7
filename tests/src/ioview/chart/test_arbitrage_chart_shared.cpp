/*
 * Checks the helpers an arbitrage chart relies on: collecting the merchandise of a spread's legs,
 * naming the model, restarting a leg's record from the main one, moving the cross by key, limiting
 * pans and filling the floating value grid. The helpers are free functions that work on what they
 * are handed, so the tests build bare records, bar arrays and grids without a chart window. Most
 * tests run a table of cases, with a trace message naming the row that fails. Only the leg tests
 * need real merchandise and share a fixture for it.
 */
#include "ioview/chart/ArbitrageChartShared.h"

#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Four contracts of market 3000, built anew for each test. Their order in m matters: m[0] to m[2]
// (RB01, RB05, RB09) serve as legs A, B and C, while m[3] (HC01) stands for merchandise outside
// the legs.
class ArbitrageChartShared : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(5, L"期货");
        CMarketInfo info;
        info.m_iMarketId = 3000;
        CMarket* market = merchs.AddMarket(*breed, info);
        for (const wchar_t* code : {L"RB01", L"RB05", L"RB09", L"HC01"}) {
            CMerchInfo mi;
            mi.m_iMarketId = 3000;
            mi.m_StrMerchCode = code;
            m.push_back(merchs.AddMerch(*market, mi));
        }
    }
    CMerchManager merchs;
    std::vector<CMerch*> m;
};

TEST_F(ArbitrageChartShared, ModelMerchandiseOnlyWhenEveryLegIsSet)
{
    struct Case {
        E_ArbitrageModel kind;
        int legs;  // A, B, C set in that order
        int result;
        int count;
    };
    // A two-leg model ignores leg C, so three legs set still give two merchandise. A butterfly
    // with only A and B set returns 0 and an empty list, not a partial one.
    const Case cases[] = {
        {EABTwoLegs, 1, 0, 0},   {EABTwoLegs, 2, 1, 2},   {EABTwoLegs, 3, 1, 2},
        {EABButterfly, 2, 0, 0}, {EABButterfly, 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " legs " << c.legs);
        CArbitrage arb;
        arb.m_eArbitrage = c.kind;
        // Addresses of the three leg pointers, so that the loop can set the first c.legs of them
        // in the order A, B, C.
        CMerch** legs[3] = {&arb.m_MerchA.m_pMerch, &arb.m_MerchB.m_pMerch, &arb.m_MerchC.m_pMerch};
        for (int i = 0; i < c.legs; ++i)
            *legs[i] = m[size_t(i)];
        CArray<CMerch*, CMerch*> out;
        out.Add(m[3]);  // stale content goes in every case
        EXPECT_EQ(GetArbitrageMerchs(arb, out), c.result);
        ASSERT_EQ(int(out.GetSize()), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(out[i], m[size_t(i)]);
    }
}

// The expected order is leg A, leg B, then the other merchandise of B's formula. The test fills
// m_aOtherMerch by hand next to the formula text. Leg C stays unset and the call still succeeds,
// so the model a new CArbitrage starts with does not require it.
TEST_F(ArbitrageChartShared, FormulaMerchandiseFollowsTheLegs)
{
    CArbitrage arb;
    arb.m_MerchA.m_pMerch = m[0];
    arb.m_MerchB.m_pMerch = m[1];
    arb.m_MerchB.m_pFormula = new CArbitrageFormula;
    arb.m_MerchB.m_pFormula->SetFormula(L"M3000_RB05 - M3000_HC01");
    arb.m_MerchB.m_aOtherMerch.Add(m[3]);
    CArray<CMerch*, CMerch*> out;
    ASSERT_EQ(GetArbitrageMerchs(arb, out), 1);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_EQ(out[0], m[0]);
    EXPECT_EQ(out[1], m[1]);
    EXPECT_EQ(out[2], m[3]);
}

TEST(ArbitrageChartSharedNames, ModelNames)
{
    EXPECT_EQ(GetArbitrageModelName(0), CString(L"两腿套利"));
    EXPECT_EQ(GetArbitrageModelName(1), CString(L"蝶式套利"));
    // A number with no model behind it gets the "unknown" caption, not an empty string.
    EXPECT_EQ(GetArbitrageModelName(7), CString(L"未知套利模型"));
}

TEST(ArbitrageChartSharedNodes, LegRecordStartsAgainFromTheMainCycle)
{
    T_MerchNodeUserData main(nullptr, true), leg(nullptr, false);
    main.m_eTimeIntervalFull = ENTIMinute60;
    main.m_eKLineTypeBaseUse = EKTBHour;
    // 7 and 12 differ from each other, so a reset that swapped the two multiples would be caught.
    // The leg's 5 and 9 further down are non-zero for a like reason: the return to 0 has to be
    // visible.
    main.m_iTimeUserMultipleMinutes = 7;
    main.m_iTimeUserMultipleDays = 12;
    CNodeSequence nodes;
    nodes.Add(CNodeData());
    // The leg shows a local sequence, which lets the test see through nodes that the reset empties
    // the shown nodes too.
    leg.m_pKLinesShow = &nodes;
    leg.m_aKLinesFull.Add(CKLine());
    leg.m_aKLinesCompare.Add(CKLine());
    leg.m_iShowPosInFullList = 5;
    leg.m_iShowCountInFullList = 9;

    // Either record missing, or the same record on both sides, is refused with 0. Resetting the
    // main record against itself would wipe the very bars the chart is built on.
    EXPECT_EQ(ResetArbitrageSubNodeData(nullptr, &leg), 0);
    EXPECT_EQ(ResetArbitrageSubNodeData(&main, nullptr), 0);
    EXPECT_EQ(ResetArbitrageSubNodeData(&main, &main), 0);
    EXPECT_EQ(leg.m_aKLinesFull.GetSize(), 1) << "a refused reset leaves the record";

    // Bars, compared bars and shown nodes are emptied and the shown range returns to 0, while
    // interval, base K-line type and both multiples are taken over from the main record.
    ASSERT_EQ(ResetArbitrageSubNodeData(&main, &leg), 1);
    EXPECT_EQ(nodes.GetSize(), 0);
    EXPECT_EQ(leg.m_aKLinesFull.GetSize(), 0);
    EXPECT_EQ(leg.m_aKLinesCompare.GetSize(), 0);
    EXPECT_EQ(leg.m_eTimeIntervalFull, ENTIMinute60);
    EXPECT_EQ(leg.m_eKLineTypeBaseUse, EKTBHour);
    EXPECT_EQ(leg.m_iTimeUserMultipleMinutes, 7);
    EXPECT_EQ(leg.m_iTimeUserMultipleDays, 12);
    EXPECT_EQ(leg.m_iShowPosInFullList, 0);
    EXPECT_EQ(leg.m_iShowCountInFullList, 0);

    EXPECT_EQ(GetArbitrageMainCycle(nullptr), kArbNoCycle);
    EXPECT_EQ(GetArbitrageMainCycle(&main), int(ENTIMinute60));
}

TEST(ArbitrageChartSharedKeys, CrossMovesAndPans)
{
    struct Case {
        bool left;
        int cross;  // -1: not shown
        int count;
        int step;
        int newCross;
        int pan;
    };
    // A move that passes either end stops at the end node and pans by the full step, not by the
    // remainder. From 5, ten to the left would be -5, so the cross goes to 0 and the pan is 10;
    // from 45 of 50, ten to the right would be 55, giving 49 and again 10. Reaching the end
    // exactly, as from 48 to 49, pans nothing.
    const Case cases[] = {
        {true, -1, 50, 1, 49, 0},   // first Left: on the newest node
        {true, 20, 50, 1, 19, 0},   {true, 20, 50, 10, 10, 0},
        {true, 0, 50, 1, 0, 1},     // at the first node the chart pans one bar
        {true, 5, 50, 10, 0, 10},   // Ctrl+Left past the start pans ten
        {true, 60, 50, 1, 49, 0},   // a cross beyond the nodes comes back to the last one
        {false, -1, 50, 1, 0, 0},   // first Right: on the first node
        {false, 48, 50, 1, 49, 0},  {false, 49, 50, 1, 49, 1},
        {false, 45, 50, 10, 49, 10},
        {true, 3, 0, 1, 0, 0},      // no nodes: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.left ? "left " : "right ") << c.cross << " of " << c.count
                                          << " by " << c.step);
        const T_ArbCrossMove mv = c.left ? ArbitrageCrossLeft(c.cross, c.count, c.step)
                                         : ArbitrageCrossRight(c.cross, c.count, c.step);
        EXPECT_EQ(mv.iCross, c.newCross);
        EXPECT_EQ(mv.iPan, c.pan);
    }
    EXPECT_EQ(ArbitrageKeyStep(true), 10);
    EXPECT_EQ(ArbitrageKeyStep(false), 1);
}

TEST(ArbitrageChartSharedKeys, PanLimitsByBarTime)
{
    CArray<CKLine, const CKLine&> bars;
    for (int i = 0; i < 5; ++i) {
        CKLine k;
        // Daily bars from 2026-01-01 UTC. The times stay below 2^31, so the 32-bit long of Windows
        // holds them further down.
        k.m_TimeCurrent = CGmtTime(int64_t(1767225600) + int64_t(i) * 86400);
        bars.Add(k);
    }
    const long t0 = 1767225600;
    struct Case {
        int bar;  // -1: a time no bar has
        bool left, right;
    };
    // The limits are not symmetric. Bar 1 still refuses a pan to the left although bar 0 lies
    // before it, and bar 2 is the first to allow it; on the right the last bar refuses.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, true, true}, {4, true, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        // One hour after the first bar matches no bar time. The time has to be found exactly, so
        // both directions are refused instead of falling back to the nearest bar.
        const long t = c.bar < 0 ? t0 + 3600 : t0 + long(c.bar) * 86400;
        EXPECT_EQ(ArbitrageCanPanLeft(bars, t), c.left);
        EXPECT_EQ(ArbitrageCanPanRight(bars, t), c.right);
    }
}

TEST(ArbitrageChartSharedFloat, GridRowsAndValues)
{
    CGridCtrlSys grid;
    const wchar_t* const keys[5] = {L"IoViewKLineArbitrage_250_0", L"IoViewKLineArbitrage_253_0",
                                    L"IoViewKLineArbitrage_258_0", L"IoViewKLineArbitrage_263_0",
                                    L"IoViewKLineArbitrage_268_0"};
    InitArbitrageFloatGrid(&grid, keys);
    ASSERT_EQ(grid.GetRowCount(), 5);
    ASSERT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetDefCellHeight(), 19);
    const wchar_t* captions[5] = {L"时间", L" 数值", L" 开盘价", L" 收盘价", L" 均价"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grid.GetItemText(i, 0), CString(captions[i]));
        // Only the value rows carry a symbol cell; the time in row 0 is plain text.
        EXPECT_EQ(dynamic_cast<CGridCellSymbol*>(grid.GetCell(i, 1)) != nullptr, i > 0) << "row " << i;
    }

    CKLine k;
    k.m_fPriceOpen = 12.5f;
    k.m_fPriceClose = -3.25f;
    k.m_fPriceAvg = 4;
    // With three decimals, 12.5 must read 12.500, and the date and weekday are joined as they
    // come, the space being part of the weekday. The value rows are searched with Find because
    // their raw text can hold a mark beside the number; the search for 3.250 therefore says
    // nothing about the sign, which the next test covers.
    SetArbitrageFloatRows(&grid, k, 1.0f, 7.125f, L"2026/12/17", L" 四", 3, 10);
    EXPECT_EQ(grid.GetItemText(0, 1), CString(L"2026/12/17 四"));
    EXPECT_NE(grid.GetItemText(1, 1).Find(L"7.125"), -1) << CStringA(grid.GetItemText(1, 1)).GetString();
    EXPECT_NE(grid.GetItemText(2, 1).Find(L"12.500"), -1);
    EXPECT_NE(grid.GetItemText(3, 1).Find(L"3.250"), -1);
    EXPECT_NE(grid.GetItemText(4, 1).Find(L"4.000"), -1);

    // Rewrites row 1 alone, here with two decimals, so the open in row 2 keeps the three decimals
    // it was given before.
    SetArbitrageFloatValue(&grid, 0.5f, 2);
    EXPECT_NE(grid.GetItemText(1, 1).Find(L"0.50"), -1);
    EXPECT_NE(grid.GetItemText(2, 1).Find(L"12.500"), -1) << "the sub chart's value leaves the bar's rows";
}

// What the value cells show (the mark stripped) and which side they colour, for a spread
// below, at and above zero: the cursor value and the sub chart's value are never coloured
// and keep their sign; the bar's prices keep theirs and colour against the reference.
TEST(ArbitrageChartSharedFloat, SpreadSignsShowInEveryValueRow)
{
    CGridCtrlSys grid;
    const wchar_t* const keys[5] = {L"a", L"b", L"c", L"d", L"e"};
    InitArbitrageFloatGrid(&grid, keys);
    // A cell of another type yields "?" here and 99 in the mark helper. No case expects either, so
    // a wrong cell type fails the comparison without dereferencing null.
    auto shown = [&](int row) {
        auto* cell = dynamic_cast<CGridCellSymbol*>(grid.GetCell(row, 1));
        return cell ? CString(cell->GetShowText()) : CString(L"?");
    };
    auto mark = [&](int row) {
        auto* cell = dynamic_cast<CGridCellSymbol*>(grid.GetCell(row, 1));
        return cell ? cell->GetSymbolMark() : 99;
    };
    struct Case {
        float value;
        const wchar_t* text;  // two decimals
        int markAgainstZero;
    };
    // The values are exact in binary, so two decimals involve no rounding. With a reference of 0
    // the expected mark is simply the sign of the value: -0.25 gives -1, 0 gives 0 and 3.75 gives
    // 1.
    const Case cases[] = {{-12.5f, L"-12.50", -1}, {-0.25f, L"-0.25", -1}, {0.0f, L"0.00", 0}, {3.75f, L"3.75", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        CKLine k;
        k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = c.value;
        SetArbitrageFloatRows(&grid, k, 0.0f, c.value, L"12/17", L" 10:01", 2, 10);
        EXPECT_EQ(shown(1), CString(c.text));
        // Row 1 keeps mark 0 even for -12.5; rows 2 to 4 show the same number but are marked
        // against the reference.
        EXPECT_EQ(mark(1), 0);
        for (int row = 2; row <= 4; ++row) {
            EXPECT_EQ(shown(row), CString(c.text)) << "row " << row;
            EXPECT_EQ(mark(row), c.markAgainstZero) << "row " << row;
        }
        SetArbitrageFloatValue(&grid, c.value, 2);
        EXPECT_EQ(shown(1), CString(c.text)) << "sub chart value";
        EXPECT_EQ(mark(1), 0);
    }
}

}  // namespace
