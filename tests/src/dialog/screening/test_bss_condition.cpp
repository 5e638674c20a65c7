// The custom stock screener's logic over copies of a merchandise's data.
#include "dialog/screening/BssCondition.h"

#include "centerhub/PluginDataStore.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

T_BSSCell BcCell(int id, int cmp, float value, int andOr = 0, int idToCmp = -1)
{
    T_BSSCell c;
    c.CustomID = id;
    c.CustomCmp = cmp;
    c.CustomfValue = value;
    c.CustomAndOr = andOr;
    c.CustomIDToCmp = idToCmp;
    return c;
}

CBssCellArray BcCells(std::initializer_list<T_BSSCell> cells)
{
    CBssCellArray a;
    for (const T_BSSCell& c : cells)
        a.Add(c);
    return a;
}

T_BssMerchData BcQuote(float fNew, float fPrevClose, float fHigh = 0, float fLow = 0)
{
    T_BssMerchData d;
    d.bRealtime = true;
    d.Realtime.m_fPriceNew = fNew;
    d.Realtime.m_fPricePrevClose = fPrevClose;
    d.Realtime.m_fPriceHigh = fHigh;
    d.Realtime.m_fPriceLow = fLow;
    return d;
}

CKLine BcBar(float fClose, float fHigh = 0, float fLow = 0)
{
    CKLine k;
    k.m_fPriceClose = fClose;
    k.m_fPriceHigh = fHigh;
    k.m_fPriceLow = fLow;
    return k;
}

}  // namespace

TEST(BssCondition, CrossingNeedsThePreviousValuesOnBothSides)
{
    // MA5 is bit 0, MA10 bit 1: (previous, current).
    struct Case {
        const char* what;
        int cmp;
        std::pair<float, float> ma5, ma10;
        bool bMa10;  // whether MA10 has a value at all
        bool expected;
    } cases[] = {
        {"up: below, then above", EBOCrossUp, {9, 11}, {10, 10}, true, true},
        {"up: equal before counts as at or below", EBOCrossUp, {10, 11}, {10, 10}, true, true},
        {"up: already above", EBOCrossUp, {10.5f, 11}, {10, 10}, true, false},
        {"up: equal now is not above", EBOCrossUp, {9, 10}, {10, 10}, true, false},
        {"down: above, then below", EBOCrossDown, {11, 9}, {10, 10}, true, true},
        {"down: still above", EBOCrossDown, {11, 10.5f}, {10, 10}, true, false},
        {"up: compared field missing", EBOCrossUp, {9, 11}, {10, 10}, false, false},
    };
    for (const Case& c : cases) {
        T_BssMerchData d = BcQuote(10, 10);
        d.bIndicators = true;
        d.Indicators[0] = c.ma5;
        if (c.bMa10)
            d.Indicators[1] = c.ma10;
        EXPECT_EQ(BssTestCell(BcCell(2, c.cmp, 0, 0, 3), &d), c.expected) << c.what;
    }

    // Against a value: the value stands on both sides.
    T_BssMerchData d = BcQuote(10, 10);
    d.bIndicators = true;
    d.Indicators[17] = {45, 55};  // RSI6
    EXPECT_TRUE(BssTestCell(BcCell(19, EBOCrossUp, 50), &d));
    EXPECT_FALSE(BssTestCell(BcCell(19, EBOCrossDown, 50), &d));
    EXPECT_FALSE(BssTestCell(BcCell(19, EBOCrossUp, 40), &d));

    // Quote fields without a history never cross, whatever their values.
    T_BssMerchData q = BcQuote(12, 10, 11, 9);
    EXPECT_TRUE(BssTestCell(BcCell(100, EBOGreater, 0, 0, 102), &q));
    EXPECT_FALSE(BssTestCell(BcCell(100, EBOCrossUp, 0, 0, 102), &q));
    EXPECT_FALSE(BssTestCell(BcCell(100, EBOCrossUp, 11), &q));

    // 幅度% has its previous value in the day bars: yesterday's change over the day before.
    T_BssMerchData r = BcQuote(10.5f, 10);  // +5 % now
    r.bDaySeries = true;
    r.DayBars = {BcBar(10), BcBar(10.1f), BcBar(10.5f)};  // yesterday +1 %
    EXPECT_TRUE(BssTestCell(BcCell(107, EBOCrossUp, 3), &r));
    EXPECT_FALSE(BssTestCell(BcCell(107, EBOCrossUp, 0.5f), &r));
    r.DayBars.erase(r.DayBars.begin());  // two bars are not enough
    EXPECT_FALSE(BssTestCell(BcCell(107, EBOCrossUp, 3), &r));

    // The month high: the last month bar, the one before for the previous value.
    T_BssMerchData m = BcQuote(10, 10);
    m.bMonthSeries = true;
    m.MonthBars = {BcBar(9, 9.5f, 8), BcBar(11, 12, 9)};
    EXPECT_TRUE(BssTestCell(BcCell(28, EBOCrossUp, 10), &m));
    EXPECT_FLOAT_EQ(BssFieldValue(29, &m, false), 9);
    EXPECT_FLOAT_EQ(BssFieldValue(29, &m, true), 8);
    m.MonthBars.erase(m.MonthBars.begin());
    EXPECT_FALSE(BssTestCell(BcCell(28, EBOCrossUp, 10), &m));
    EXPECT_TRUE(BssTestCell(BcCell(28, EBOGreater, 10), &m));
}

TEST(BssCondition, ConditionsFoldStrictlyLeftToRight)
{
    // Each condition is "最新 > v": true when v is below the price 10.
    auto knob = [](bool b, int andOr) { return BcCell(100, EBOGreater, b ? 5.f : 50.f, andOr); };
    const int AND = 0, OR = 1;
    struct Case {
        bool a, b, c;
        int joinB, joinC;
        bool expected;
    } cases[] = {
        // A OR B AND C is (A or B) and C, not A or (B and C).
        {true, false, false, OR, AND, false},
        {true, false, true, OR, AND, true},
        {false, true, true, OR, AND, true},
        // A AND B OR C is (A and B) or C.
        {false, true, true, AND, OR, true},
        {true, false, false, AND, OR, false},
        // The first condition's join is not used.
        {true, true, true, AND, AND, true},
    };
    const T_BssMerchData d = BcQuote(10, 10);
    for (const Case& c : cases) {
        T_BSSCell first = knob(c.a, OR);  // OR on the first condition changes nothing
        const CBssCellArray cells = BcCells({first, knob(c.b, c.joinB), knob(c.c, c.joinC)});
        EXPECT_EQ(BssTestTask(cells, &d), c.expected) << c.a << c.b << c.c << " joins " << c.joinB << c.joinC;
    }
    EXPECT_FALSE(BssTestTask(CBssCellArray(), &d));
}

TEST(BssCondition, InvalidValuesMakeEveryComparisonFalse)
{
    T_BssMerchData noEps = BcQuote(12, 10);
    noEps.bFinance = true;
    noEps.Finance.SetWord(EBFWEps, 0);
    noEps.Finance.SetWord(EBFWNavPerShare, 4);

    T_BssMerchData noPrice;  // no realtime price: nothing has a value
    noPrice.bFinance = true;
    noPrice.Finance.SetWord(EBFWNavPerShare, 4);

    T_BssMerchData noFinance = BcQuote(12, 10);

    struct Case {
        const char* what;
        const T_BssMerchData* data;
        T_BSSCell cell;
    } cases[] = {
        {"市盈率 with no earnings, >", &noEps, BcCell(201, EBOGreater, 10)},
        {"市盈率 with no earnings, <", &noEps, BcCell(201, EBOLess, 10)},
        {"no realtime price, 市净率", &noPrice, BcCell(200, EBOGreater, 0)},
        {"no realtime price, 最新", &noPrice, BcCell(100, EBOGreaterEqual, -1000)},
        {"no finance record, 每股净资产", &noFinance, BcCell(220, EBOLessEqual, 1e9f)},
        {"no merchandise", nullptr, BcCell(100, EBOGreater, -1)},
        {"field not in the table", &noEps, BcCell(202, EBOLess, 1e9f)},
        {"compared field not in the table", &noEps, BcCell(100, EBOLess, 0, 0, 999)},
        {"operator out of range", &noEps, BcCell(100, EBONone, 0)},
        {"委比 has no previous value", &noEps, BcCell(110, EBOCrossUp, 0)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(BssTestCell(c.cell, c.data)) << c.what;
    // A value of the table is never the invalid value; the invalid value is no value.
    EXPECT_FLOAT_EQ(BssFieldValue(200, &noEps, false), 3.f);
    EXPECT_EQ(BssFieldValue(200, &noEps, true), kBssInvalidValue);
    EXPECT_EQ(BssFieldValue(100, &noEps, true), kBssInvalidValue);
}

TEST(BssCondition, ComputedFieldsUseTheirReferencePrices)
{
    // No deal yet: the finance ratios take the previous close; 幅度% still takes PriceNew.
    T_BssMerchData d = BcQuote(0, 8, 0, 0);
    d.bFinance = true;
    d.Finance.SetWord(EBFWEps, 0.5f);
    d.Finance.SetWord(EBFWNavPerShare, 4);
    d.Finance.SetWord(EBFWCircShares, 1000);
    d.Finance.SetSheet(EFSDps, 0.4f);
    d.Finance.SetSheet(EFSTotalAssets, 500);
    d.Finance.SetSheet(EFSShareholdersEquity, 200);  // liabilities 300
    d.Finance.SetSheet(EFSProfitAttributable, 50);
    d.Finance.SetWord(EBFWTotalShares, 250);
    d.Realtime.m_astBuyPrices[0].m_fVolume = 300;
    d.Realtime.m_astBuyPrices[11].m_fVolume = 100;
    d.Realtime.m_astSellPrices[5].m_fVolume = 200;
    struct Case {
        int id;
        float expected;
    } cases[] = {
        {200, 2.f},     // 8 / 4
        {201, 16.f},    // 8 / 0.5
        {206, 8000.f},  // 1000 * 8
        {212, 5.f},     // 0.4 / 8 * 100
        {213, 60.f},    // 300 / 500 * 100
        {214, 25.f},    // net profit 50 per cent of the net assets 200
        {107, -100.f},  // (0 - 8) * 100 / 8
        {114, -8.f},
        {110, 100.f / 3.f},  // (400 - 200) * 100 / 600, all 12 levels
        {111, 200.f},
        {203, 50.f},
        {208, 300.f},   // total assets less the equity
        {218, 0.2f},    // 50 over 250 shares
        {219, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BssFieldValue(c.id, &d, false), c.expected) << c.id;

    // A sheet without the figures they derive from gives no liabilities, no debt ratio and
    // no diluted earnings, rather than zeros.
    T_BssMerchData bare = BcQuote(8, 8);
    bare.bFinance = true;
    bare.Finance.SetWord(EBFWTotalShares, 250);
    for (int id : {208, 213, 214, 218})
        EXPECT_EQ(BssFieldValue(id, &bare, false), kBssInvalidValue) << id;
}

TEST(BssCondition, DataNeedsOfATask)
{
    struct Case {
        const char* what;
        CBssCellArray cells;
        T_BssDataNeeds expected;
    } cases[] = {
        {"quote fields only", BcCells({BcCell(100, EBOGreater, 1), BcCell(105, EBOLess, 1, 1, 106)}), {}},
        {"a quote crossing asks day bars", BcCells({BcCell(107, EBOCrossUp, 1)}), {false, false, true, false, 0}},
        {"MA5 上穿 MA10", BcCells({BcCell(2, EBOCrossUp, 0, 0, 3)}), {true, false, true, false, 0x3}},
        {"finance", BcCells({BcCell(201, EBOLess, 20)}), {false, true, false, false, 0}},
        {"month low", BcCells({BcCell(100, EBOGreater, 0, 0, 29)}), {true, false, false, true, 0x8000000}},
        // All four kinds are known after the second condition; RSI6 after them still counts.
        {"an indicator after all kinds are known",
         BcCells({BcCell(28, EBOCrossUp, 0), BcCell(203, EBOGreater, 0), BcCell(19, EBOGreater, 50)}),
         {true, true, true, true, 0x40000000 | 0x20000}},
        {"a field not in the table adds nothing", BcCells({BcCell(999, EBOCrossUp, 0, 0, 4)}), {true, false, false, false, 0x4}},
    };
    for (const Case& c : cases) {
        const T_BssDataNeeds n = BssGetDataNeeds(c.cells);
        EXPECT_EQ(n.bIndicators, c.expected.bIndicators) << c.what;
        EXPECT_EQ(n.bFinance, c.expected.bFinance) << c.what;
        EXPECT_EQ(n.bDayBars, c.expected.bDayBars) << c.what;
        EXPECT_EQ(n.bMonthBars, c.expected.bMonthBars) << c.what;
        EXPECT_EQ(n.uIndicatorMask, c.expected.uIndicatorMask) << c.what;
    }
}

TEST(BssCondition, CopiesKeepWhatTheMerchandiseHeldThen)
{
    CMerchManager manager;
    CBreed* pBreed = manager.AddBreed(0, L"上海");
    CMarketInfo mi;
    mi.m_iMarketId = 1;
    mi.m_iBreedId = 0;
    CMarket* pMarket = manager.AddMarket(*pBreed, mi);
    CMerchInfo info;
    info.m_iMarketId = 1;
    info.m_StrMerchCode = L"600000";
    CMerch* pMerch = manager.AddMerch(*pMarket, info);

    T_BssMerchData d;
    BssCopyBars(*pMerch, EKTBDay, d);
    EXPECT_FALSE(d.bDaySeries);
    BssCopyRealtime(*pMerch, d);
    EXPECT_FALSE(d.bRealtime);

    CKLineArray bars;
    for (int i = 0; i < 5; ++i) {
        CKLine k = BcBar(float(10 + i));
        k.m_TimeCurrent = GmtTimeFromDate(20261201 + i);
        bars.Add(k);
    }
    pMerch->GetOrCreateMerchKLineNode(EKTBDay)->MergeKLines(bars);
    pMerch->GetOrCreateRealtimePrice()->m_fPriceNew = 14;
    BssCopyBars(*pMerch, EKTBDay, d);
    BssCopyRealtime(*pMerch, d);
    ASSERT_TRUE(d.bDaySeries);
    ASSERT_EQ(d.DayBars.size(), size_t(kBssKeptBars));
    EXPECT_FLOAT_EQ(d.DayBars.back().m_fPriceClose, 14);
    EXPECT_FLOAT_EQ(d.DayBars.front().m_fPriceClose, 12);

    // Later changes of the merchandise leave the copy alone.
    pMerch->m_pRealtimePrice->m_fPriceNew = 99;
    EXPECT_FLOAT_EQ(BssFieldValue(100, &d, false), 14);

    CPluginDataStore store;
    CMmiRespMerchBss resp;
    T_MerchBss item;
    item.m_iMarketId = 1;
    item.m_StrMerchCode = L"600000";
    T_MerchBssValue v;
    v.m_iBit = 1;
    v.m_fPrev = 3;
    v.m_fCur = 4;
    item.m_aValues.push_back(v);
    resp.m_aItems.push_back(item);
    store.ApplyMerchBss(resp);
    BssCopyIndicators(*pMerch, &store, d);
    EXPECT_FLOAT_EQ(BssFieldValue(3, &d, true), 3);  // MA10
    EXPECT_FLOAT_EQ(BssFieldValue(3, &d, false), 4);
    EXPECT_EQ(BssFieldValue(2, &d, false), kBssInvalidValue);  // MA5 not in the reply
}
