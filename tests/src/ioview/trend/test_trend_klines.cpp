// How minute bars become the intraday chart's bars: 241 grid minutes a stock day, minutes
// without a trade held flat, the opening price before the first trade, the grid cut at the
// server time plus a minute, day flags over several days, the time-period session; the time
// range of the bars and the trading-session tables.
#include "quotemodel/MerchKLineNode.h"
#include "trend_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using trendtest::At;
using trendtest::CTestTrendView;
using trendtest::MakeMerch;
using trendtest::StockDay;

namespace {

constexpr int kFri = 20240531, kMon = 20240603;

// Minute bars stamped with their first minute, closing at a price that grows with the time.
std::vector<CKLine> Bars(int yyyymmdd, int iFromHhmm, int iToHhmm, float fVolume = 100)
{
    std::vector<CKLine> a;
    for (int64_t t = At(yyyymmdd, iFromHhmm).GetTime(); t <= At(yyyymmdd, iToHhmm).GetTime(); t += 60) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(t);
        k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = 10.f;
        k.m_fPriceClose = 10.f + float(t % 86400) / 1e5f;
        k.m_fPriceAvg = 10.f;
        k.m_fVolume = fVolume;
        k.m_fAmount = fVolume * 10;
        k.m_fHold = 500;
        a.push_back(k);
    }
    return a;
}

std::vector<CKLine> operator+(std::vector<CKLine> a, const std::vector<CKLine>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TrendKLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        merch = MakeMerch(ERTStockCn);
        merch->m_pRealtimePrice->m_fPriceOpen = 9.5f;
        merch->m_pRealtimePrice->m_fPricePrevClose = 9.f;
        view.SetDays({StockDay(kMon)});
        data = view.AddRecord(merch, StockDay(kMon));
    }
    BOOL Fill(const std::vector<CKLine>& a, const CGmtTime& Now)
    {
        return view.FillTrendKLines(data, Now, a.data(), int(a.size()));
    }
    int Size() const { return int(data->m_aKLinesFull.GetSize()); }
    const CKLine& Bar(int i) const { return data->m_aKLinesFull[i]; }
    int64_t TimeOf(int i) const { return Bar(i).m_TimeCurrent.GetTime(); }

    CTestTrendView view;
    CMerch* merch = nullptr;
    T_MerchNodeUserData* data = nullptr;
};

TEST_F(TrendKLinesTest, AClosedStockDayHas241BarsOneAMinuteWithTheOpeningPriceFirst)
{
    const auto a = Bars(kMon, 930, 1129) + Bars(kMon, 1300, 1459);
    ASSERT_TRUE(Fill(a, At(kMon, 1600)));
    ASSERT_EQ(Size(), 241);
    ASSERT_EQ(data->m_aTrendKLineFlags.GetSize(), 241);
    EXPECT_EQ(TimeOf(0), At(kMon, 930).GetTime());
    EXPECT_FLOAT_EQ(Bar(0).m_fPriceClose, 9.5f);
    EXPECT_FLOAT_EQ(Bar(0).m_fVolume, 0);
    EXPECT_FLOAT_EQ(Bar(0).m_fHold, 500);  // no previous hold: the first bar's
    // Each bar sits on the minute it closes: the lunch junction is 11:30, then 13:01.
    EXPECT_EQ(TimeOf(1), At(kMon, 931).GetTime());
    EXPECT_FLOAT_EQ(Bar(1).m_fPriceClose, a[0].m_fPriceClose);
    EXPECT_EQ(TimeOf(120), At(kMon, 1130).GetTime());
    EXPECT_EQ(TimeOf(121), At(kMon, 1301).GetTime());
    EXPECT_FLOAT_EQ(Bar(121).m_fPriceClose, a[120].m_fPriceClose);
    EXPECT_EQ(TimeOf(240), At(kMon, 1500).GetTime());
    for (int i = 1; i < 241; ++i)
        EXPECT_EQ(TimeOf(i) - TimeOf(i - 1), i == 121 ? 91 * 60 : 60) << i;
    for (INT_PTR i = 0; i < 241; ++i)
        EXPECT_EQ(data->m_aTrendKLineFlags[i], 0u);
}

TEST_F(TrendKLinesTest, MinutesWithoutATradeStayFlatWithNoVolume)
{
    // No trade in the first five minutes nor from 10:00 to 10:04.
    const auto a = Bars(kMon, 935, 959) + Bars(kMon, 1005, 1029);
    ASSERT_TRUE(Fill(a, At(kMon, 1600)));
    ASSERT_EQ(Size(), 241);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(Bar(i).m_fPriceClose, 9.5f) << i;
        EXPECT_FLOAT_EQ(Bar(i).m_fVolume, 0) << i;
    }
    EXPECT_FLOAT_EQ(Bar(6).m_fPriceClose, a[0].m_fPriceClose);
    const CKLine& last = Bar(30);  // 10:00, closing the 09:59 bar
    for (int i = 31; i <= 35; ++i) {
        EXPECT_FLOAT_EQ(Bar(i).m_fPriceClose, last.m_fPriceClose) << i;
        EXPECT_FLOAT_EQ(Bar(i).m_fPriceAvg, last.m_fPriceAvg) << i;
        EXPECT_FLOAT_EQ(Bar(i).m_fVolume, 0) << i;
        EXPECT_FLOAT_EQ(Bar(i).m_fAmount, 0) << i;
        EXPECT_EQ(TimeOf(i), At(kMon, 930).GetTime() + 60 * i);
    }
    EXPECT_FLOAT_EQ(Bar(36).m_fVolume, 100);
    // After the last trade the day runs on flat to its close.
    EXPECT_FLOAT_EQ(Bar(240).m_fPriceClose, a.back().m_fPriceClose);
    EXPECT_FLOAT_EQ(Bar(240).m_fVolume, 0);
}

TEST_F(TrendKLinesTest, TheBasePriceIsTheOpenElseThePreviousCloseOrSettlement)
{
    struct Case {
        E_ReportType eType;
        float fOpen, fPrevClose, fPreSettle, fBase;
    } aCases[] = {
        {ERTStockCn, 9.5f, 9.f, 8.f, 9.5f},
        {ERTStockCn, 0.f, 9.f, 8.f, 9.f},
        {ERTFuturesCn, 0.f, 9.f, 8.f, 8.f},
        {ERTFuturesCn, 3000.f, 9.f, 8.f, 3000.f},
    };
    for (const Case& c : aCases) {
        CTestTrendView v;
        CMerch* p = MakeMerch(c.eType);
        p->m_pRealtimePrice->m_fPriceOpen = c.fOpen;
        p->m_pRealtimePrice->m_fPricePrevClose = c.fPrevClose;
        p->m_pRealtimePrice->m_fPricePrevAvg = c.fPreSettle;
        v.SetDays({StockDay(kMon)});
        T_MerchNodeUserData* d = v.AddRecord(p, StockDay(kMon));
        d->m_TrendTradingDayInfo.m_fHoldPrev = 42;
        const auto a = Bars(kMon, 1000, 1010);
        ASSERT_TRUE(v.FillTrendKLines(d, At(kMon, 1600), a.data(), int(a.size())));
        EXPECT_FLOAT_EQ(d->m_aKLinesFull[0].m_fPriceClose, c.fBase) << int(c.eType) << " " << c.fOpen;
        EXPECT_FLOAT_EQ(d->m_aKLinesFull[30].m_fPriceLow, c.fBase);
        EXPECT_FLOAT_EQ(d->m_aKLinesFull[0].m_fHold, 42);
    }
}

TEST_F(TrendKLinesTest, TheGridStopsAtTheServerTimePlusOneMinute)
{
    const auto a = Bars(kMon, 930, 959);
    ASSERT_TRUE(Fill(a, At(kMon, 1000, 30)));
    ASSERT_EQ(Size(), 32);  // 09:30 ... 10:01
    EXPECT_EQ(TimeOf(31), At(kMon, 1001).GetTime());
    // Before the open nothing but the opening minute... and not even that.
    ASSERT_TRUE(Fill(a, At(kMon, 928)));
    EXPECT_EQ(Size(), 0);
}

TEST_F(TrendKLinesTest, OffGridBarsAreSkippedAndAMinuteAfterTheLastSkippedOneHasNoBar)
{
    // A stray bar in the lunch break, then nothing more: 13:01 gets no bar.
    const auto a = Bars(kMon, 930, 1129) + Bars(kMon, 1200, 1200);
    ASSERT_TRUE(Fill(a, At(kMon, 1600)));
    ASSERT_EQ(Size(), 240);
    EXPECT_EQ(TimeOf(120), At(kMon, 1130).GetTime());
    EXPECT_EQ(TimeOf(121), At(kMon, 1302).GetTime());
    EXPECT_FLOAT_EQ(Bar(121).m_fPriceClose, Bar(120).m_fPriceClose);
}

TEST_F(TrendKLinesTest, NothingToLayLeavesNoBarsAndAnInvalidDayFails)
{
    ASSERT_TRUE(Fill({}, At(kMon, 1600)));
    EXPECT_EQ(Size(), 0);
    data->m_TrendTradingDayInfo.m_bInit = false;
    EXPECT_FALSE(Fill(Bars(kMon, 930, 940), At(kMon, 1600)));
    EXPECT_EQ(Size(), 0);
    EXPECT_FALSE(view.FillTrendKLines(nullptr, At(kMon, 1600), nullptr, 0));
}

TEST_F(TrendKLinesTest, SeveralDaysFlagFillersBeforeTheFirstTradeAndEachOlderDaysLastBar)
{
    view.SetDays({StockDay(kMon), StockDay(kFri)});
    // Friday trades from 09:40; Monday from 09:35.
    const auto a = Bars(kFri, 940, 1129) + Bars(kFri, 1300, 1459) + Bars(kMon, 935, 1129);
    ASSERT_TRUE(Fill(a, At(kMon, 1200)));
    // Friday's 241 minutes, then Monday's morning to 11:30.
    ASSERT_EQ(Size(), 241 + 121);
    const CArray<uint32_t, uint32_t>& f = data->m_aTrendKLineFlags;
    for (int i = 0; i <= 10; ++i)  // 09:30 ... 09:40 of Friday
        EXPECT_EQ(f[i], uint32_t(CIoViewTrend::kTrendBarFiller)) << i;
    EXPECT_EQ(f[11], 0u);
    EXPECT_EQ(TimeOf(0), At(kFri, 930).GetTime());
    EXPECT_EQ(f[240], uint32_t(CIoViewTrend::kTrendBarDayEnd));
    EXPECT_EQ(TimeOf(240), At(kFri, 1500).GetTime());
    // Monday opens at Friday's close, not at zero, with nothing else carried over.
    EXPECT_EQ(TimeOf(241), At(kMon, 930).GetTime());
    EXPECT_FLOAT_EQ(Bar(241).m_fPriceClose, Bar(240).m_fPriceClose);
    EXPECT_FLOAT_EQ(Bar(241).m_fPriceAvg, Bar(240).m_fPriceClose);
    EXPECT_FLOAT_EQ(Bar(241).m_fPriceHigh, 0);
    EXPECT_FLOAT_EQ(Bar(241).m_fVolume, 0);
    for (int i = 242; i <= 246; ++i) {  // 09:31 ... 09:35
        EXPECT_FLOAT_EQ(Bar(i).m_fPriceClose, Bar(240).m_fPriceClose) << i;
        EXPECT_EQ(f[i], 0u) << i;
    }
    EXPECT_FLOAT_EQ(Bar(247).m_fVolume, 100);
    EXPECT_EQ(f[Size() - 1], 0u);  // the newest day's last bar is no day end
}

TEST_F(TrendKLinesTest, TheTimePeriodDisplayLaysItsSessionOnlyWithoutFlags)
{
    view.SetDays({StockDay(kMon), StockDay(kFri)});
    view.m_bTimePeriod = true;
    view.bHasSession = true;
    view.SessionOpen = At(kMon, 1300);
    view.SessionClose = At(kMon, 1500);
    const auto a = Bars(kMon, 930, 1129) + Bars(kMon, 1300, 1359);
    ASSERT_TRUE(Fill(a, At(kMon, 1400)));
    ASSERT_EQ(Size(), 62);  // 13:00 ... 14:01
    EXPECT_EQ(TimeOf(0), At(kMon, 1300).GetTime());
    EXPECT_FLOAT_EQ(Bar(0).m_fPriceClose, 9.5f);
    EXPECT_FLOAT_EQ(Bar(1).m_fPriceClose, a[120].m_fPriceClose);
    for (int i = 0; i < Size(); ++i)
        EXPECT_EQ(data->m_aTrendKLineFlags[i], 0u);
    // No session: no bars.
    view.bHasSession = false;
    ASSERT_TRUE(Fill(a, At(kMon, 1400)));
    EXPECT_EQ(Size(), 0);
}

TEST_F(TrendKLinesTest, NoDayHeldBuildsNoBars)
{
    view.SetDays({});
    ASSERT_TRUE(Fill(Bars(kMon, 930, 940), At(kMon, 1600)));
    EXPECT_EQ(Size(), 0);
}

TEST_F(TrendKLinesTest, TheMainRecordIsRebuiltFromTheMinuteSeriesAndClearedWithoutIt)
{
    CNodeSequence nodes;
    data->m_pKLinesShow = &nodes;
    // Without a minute series: nothing to show, still a redraw.
    EXPECT_TRUE(view.UpdateMainMerchKLine(data));
    EXPECT_EQ(Size(), 0);
    // Friday's bars lie outside Monday's range and are not copied.
    const auto a = Bars(kFri, 1400, 1459) + Bars(kMon, 930, 1129) + Bars(kMon, 1300, 1459);
    merch->GetOrCreateMerchKLineNode(EKTBMinute)->MergeKLines(a.data(), int(a.size()));
    ASSERT_TRUE(view.UpdateMainMerchKLine(data));
    EXPECT_EQ(data->m_aSourceKLines.GetSize(), 240);
    EXPECT_EQ(Size(), 241);  // no server time: the whole day
    EXPECT_EQ(nodes.GetSize(), 241);
    EXPECT_FLOAT_EQ(nodes.GetNodes()[240].m_fClose, a.back().m_fPriceClose);
    EXPECT_FALSE(view.UpdateMainMerchKLine(nullptr));
    // An overlay is rebuilt the same way; the main record is no overlay.
    EXPECT_FALSE(view.UpdateSubMerchKLine(data));
    CMerch* pOther = MakeMerch(ERTStockCn, L"叠加样本");
    pOther->GetOrCreateMerchKLineNode(EKTBMinute)->MergeKLines(a.data(), int(a.size()));
    T_MerchNodeUserData* pSub = view.AddRecord(pOther, StockDay(kMon));
    CNodeSequence subNodes;
    pSub->m_pKLinesShow = &subNodes;
    ASSERT_TRUE(view.UpdateSubMerchKLine(pSub));
    EXPECT_EQ(subNodes.GetSize(), 241);
    ASSERT_TRUE(view.UpdateSubMerchKLine(pSub));  // unchanged bars: rebuilt all the same
    EXPECT_EQ(pSub->m_aKLinesFull.GetSize(), 241);
}

TEST(TrendTimeRange, TheRangeRunsFromTheOldestOpenToTheNewestEnd)
{
    CTestTrendView view;
    CGmtTime S, E;
    EXPECT_FALSE(view.GetTrendDataTimeRange(S, E));  // no record
    CMarketIOCTimeInfo Mon = StockDay(kMon);
    Mon.m_TimeEnd = At(kMon, 1530);
    view.AddRecord(MakeMerch(ERTStockCn), Mon);
    ASSERT_TRUE(view.GetTrendDataTimeRange(S, E));
    EXPECT_EQ(S.GetTime(), At(kMon, 930).GetTime());
    EXPECT_EQ(E.GetTime(), At(kMon, 1530).GetTime());
    view.SetDays({Mon, StockDay(kFri)});
    ASSERT_TRUE(view.GetTrendDataTimeRange(S, E));
    EXPECT_EQ(S.GetTime(), At(kFri, 930).GetTime());
    EXPECT_EQ(E.GetTime(), At(kMon, 1530).GetTime());
    view.m_MerchParamArray[0]->m_TrendTradingDayInfo.m_bInit = false;
    EXPECT_FALSE(view.GetTrendDataTimeRange(S, E));
}

TEST(TrendTimeRange, TheSessionSpanOfATimeCoversTheBreakAndThePastEnd)
{
    CMarketIOCTimeInfo Day = StockDay(kMon);  // starts 08:00, ends 15:00
    struct Case {
        int hhmm;
        int iSession;
        int iBegin, iEnd;
    } aCases[] = {
        {759, -1, 0, 0},
        {800, 0, 800, 1300},    // the first span starts at the day's initial time
        {1129, 0, 800, 1300},
        {1230, 0, 800, 1300},   // the lunch break belongs to the morning
        {1300, 1, 1300, 1500},
        {1500, 1, 1300, 1500},
        {2200, 1, 1300, 1500},  // and later times to the last session
    };
    for (const Case& c : aCases) {
        CGmtTime B, E;
        EXPECT_EQ(CIoViewTrend::FindSessionSpan(Day, At(kMon, c.hhmm), B, E), c.iSession) << c.hhmm;
        if (c.iSession >= 0) {
            EXPECT_EQ(B.GetTime(), At(kMon, c.iBegin).GetTime()) << c.hhmm;
            EXPECT_EQ(E.GetTime(), At(kMon, c.iEnd).GetTime()) << c.hhmm;
        }
    }
}

TEST(TrendTradeSession, ServerTimesAgainstTheSessionTable)
{
    CArray<T_OpenCloseTime, const T_OpenCloseTime&> Stock, Night;
    Stock.Add(T_OpenCloseTime(90, 210));   // 09:30-11:30 Beijing
    Stock.Add(T_OpenCloseTime(300, 420));  // 13:00-15:00
    Night.Add(T_OpenCloseTime(-660, -510));  // 21:00-23:30 the evening before
    Night.Add(T_OpenCloseTime(60, 135));     // 09:00-10:15
    struct Case {
        const CArray<T_OpenCloseTime, const T_OpenCloseTime&>* pTable;
        int hhmm;  // Beijing time on a Monday
        BOOL bIn;
    } aCases[] = {
        {&Stock, 929, FALSE}, {&Stock, 930, TRUE},  {&Stock, 1130, TRUE}, {&Stock, 1131, FALSE},
        {&Stock, 1230, FALSE}, {&Stock, 1300, TRUE}, {&Stock, 1500, TRUE}, {&Stock, 1501, FALSE},
        {&Night, 2059, FALSE}, {&Night, 2100, TRUE}, {&Night, 2330, TRUE}, {&Night, 2331, FALSE},
        {&Night, 900, TRUE},   {&Night, 1016, FALSE},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(CIoViewTrend::IsInTradeSessionAt(*c.pTable, At(kMon, c.hhmm)), c.bIn) << c.hhmm;
    CTestTrendView view;
    EXPECT_FALSE(view.IsInTradeSession(nullptr));
}

}  // namespace
