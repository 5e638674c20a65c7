// The phase ranking computed by its worker over bars the test writes: the figures of a row
// for the day layouts that matter (no bars, a range starting at the first bar, a base volume
// too small, today's quote merged up to the end day, rights-adjusted bars).
#include "phase_sort_support.h"

#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

using namespace phasetest;

namespace {

using PhaseSortWorker = PhaseViewTest;

struct WorkerCase {
    const char* name;
    std::vector<CKLine> bars;
    int quoteDay;     // 0: no quote
    float quotePrice;
    bool rights;      // a dividend of 1 on the 13th, ranked rights-adjusted
    // Expected: previous close, high, low, close, volume, volume change (all within 1e-4).
    float preClose, high, low, close, volume, volumeChange;
};

// Five flat days before the range (volume 100), then the range from the 10th to the 14th.
std::vector<CKLine> WeekBars(float baseVolume)
{
    return {Bar(20240603, 10, 10, 10, 10, baseVolume, 1000), Bar(20240604, 10, 10, 10, 10, baseVolume, 1000),
            Bar(20240605, 10, 10, 10, 10, baseVolume, 1000), Bar(20240606, 10, 10, 10, 10, baseVolume, 1000),
            Bar(20240607, 10, 10, 10, 10, baseVolume, 1000), Bar(20240610, 10, 11, 9, 10.5f, 200, 2100),
            Bar(20240611, 10.5f, 12, 10, 11, 200, 2200), Bar(20240612, 11, 11.5f, 10.5f, 11, 200, 2200),
            Bar(20240613, 11, 11, 10, 10, 200, 2000), Bar(20240614, 10, 10.5f, 9.5f, 10, 200, 2000)};
}

}  // namespace

TEST_F(PhaseSortWorker, TheFiguresOfARow)
{
    const std::vector<CKLine> week = WeekBars(100);
    // Base: the five bars ending at the range's first day: 4 x 100 + 200 = 600; last five 1000.
    const float change = (1000.f - 600.f) / 600.f;
    const WorkerCase cases[] = {
        {"no bars", {}, 0, 0, false, 0, 0, 0, 0, 0, 0},
        {"range from the first bar: its open is the previous close",
         {Bar(20240610, 9, 11, 8, 10, 50, 500), Bar(20240611, 10, 12, 9, 12, 50, 600)}, 0, 0, false, 9, 12, 8, 12, 100,
         0 /* base 100 of the two bars > 1: (100 - 100) / 100 */},
        {"base volume of at most 1 leaves no change",
         {Bar(20240607, 10, 10, 10, 10, 0.5f, 5), Bar(20240610, 10, 11, 9, 11, 0.5f, 5)}, 0, 0, false, 10, 11, 9, 11,
         0.5f, 0},
        {"a plain week", week, 0, 0, false, 10, 12, 9, 10, 1000, change},
        {"the quote of the end day becomes the last bar", week, 20240614, 13, false, 10, 13, 9, 13, 1000, change},
        {"a quote after the end day is not merged", week, 20240617, 13, false, 10, 12, 9, 10, 1000, change},
    };
    LocalMarket market(int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        CMerch* m = market.merchs[i];
        source.table[m->GetCode().GetString()] = cases[i].bars;
        if (cases[i].quoteDay) {
            m->m_pRealtimePrice = new CRealtimePrice;
            m->m_pRealtimePrice->m_TimeCurrent = CMsTime(Day(cases[i].quoteDay) + CGmtTimeSpan(0, 6, 0, 0));
            m->m_pRealtimePrice->m_fPriceNew = cases[i].quotePrice;
            m->m_pRealtimePrice->m_fPriceHigh = cases[i].quotePrice;
            m->m_pRealtimePrice->m_fPriceLow = cases[i].quotePrice;
            m->m_pRealtimePrice->m_fVolumeTotal = 200;
            m->m_pRealtimePrice->m_fAmountTotal = 2600;
        }
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    T_PhaseSortParam p = JuneParam();
    p.m_TimeEnd = Day(20240614) + CGmtTimeSpan(0, 7, 0, 0);
    ASSERT_TRUE(view.StartPhaseSortByUserBlock(p, true, market.Block()));
    ASSERT_TRUE(view.PumpUntilEnded(0));
    const T_PhaseSortCalcParam& shown = view.GetDisplayedCalc();
    ASSERT_EQ(shown.m_aResults.GetSize(), INT_PTR(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const WorkerCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const T_PhaseSortCalcReslt& r = shown.m_aResults[INT_PTR(i)];
        EXPECT_NEAR(r.m_fPreClose, c.preClose, 1e-4);
        EXPECT_NEAR(r.m_fHigh, c.high, 1e-4);
        EXPECT_NEAR(r.m_fLow, c.low, 1e-4);
        EXPECT_NEAR(r.m_fClose, c.close, 1e-4);
        EXPECT_NEAR(r.m_fVolume, c.volume, 1e-3);
        EXPECT_NEAR(r.m_fVolumeChange5, c.volumeChange, 1e-4);
        // No capital and no index amount anywhere: turnover and market ratio stay 0.
        EXPECT_EQ(r.m_fTradeRate, 0.f);
        EXPECT_EQ(r.m_fMarketRate, 0.f);
    }
    EXPECT_EQ(shown.m_iStatus.load(), T_PhaseSortCalcParam::kStatusDone);
}

TEST_F(PhaseSortWorker, RightsAdjustedBarsMoveTheDaysBeforeTheExDate)
{
    LocalMarket market(1);
    CMerch* m = market.merchs[0];
    source.table[m->GetCode().GetString()] = WeekBars(100);
    CWeightData w;
    w.m_TimeCurrent = Day(20240613);
    w.m_fDividend = 1;
    m->m_aWeightDatas.Add(w);
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        int weight;
        float preClose;
    } cases[] = {
        {0, 10},
        // Forward adjusted: the days before the 13th lose the dividend's share of their price.
        {1, CMerchKLineNode::WeightPrice(10, 20240607, m->m_aWeightDatas, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        T_PhaseSortParam p = JuneParam();
        p.m_TimeEnd = Day(20240614);
        p.m_bPreWeight = c.weight;
        const int before = view.ended;
        ASSERT_TRUE(view.StartPhaseSortByUserBlock(p, true, market.Block()));
        ASSERT_TRUE(view.PumpUntilEnded(before));
        const T_PhaseSortCalcReslt& r = view.GetDisplayedCalc().m_aResults[0];
        EXPECT_NEAR(r.m_fPreClose, c.preClose, 1e-4);
        EXPECT_NEAR(r.m_fClose, 10, 1e-4);  // after the ex-date nothing moves
    }
    EXPECT_LT(CMerchKLineNode::WeightPrice(10, 20240607, m->m_aWeightDatas, true), 10.f);
}
