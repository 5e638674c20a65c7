// How deals become the tick chart's nodes: deals in time order, one empty node per minute of
// a trading period without deals, time marks (half hours for one day, hours for two or three,
// none beyond), the end-of-day flag, the trailing empty minutes dropped from the nodes but
// kept in the node-time list; and the day average that restarts with every whole day.
#include "tick_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using ticktest::At;
using ticktest::MakeDay;

namespace {

constexpr int kFri = 20240531, kMon = 20240603, kTue = 20240604, kWed = 20240605;

using Days = CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&>;

CMarketIOCTimeInfo StockDay(int yyyymmdd)
{
    return MakeDay(yyyymmdd, {{930, 1130}, {1300, 1500}});
}

CKLine Deal(const CGmtTime& t, float fPrice = 10.f)
{
    CKLine k;
    k.m_TimeCurrent = t;
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = fPrice;
    k.m_fVolume = 100;
    return k;
}

struct T_Out {
    std::vector<int64_t> aTimes;
    std::vector<uint32_t> aFlags;
    std::vector<long> aNodeTimes;
};

T_Out Fill(const Days& aDays, const std::vector<CGmtTime>& aDeals)
{
    CArray<CKLine, const CKLine&> aIn, aOut;
    for (const CGmtTime& t : aDeals)
        aIn.Add(Deal(t));
    CArray<uint32_t, uint32_t> aFlags;
    CArray<long, long> aNodeTimes;
    const int64_t S = aDays[aDays.GetSize() - 1].m_TimeInit.GetTime(), E = aDays[0].m_TimeEnd.GetTime();
    CIoViewTick::FillMinuteSlots(aIn, aDays, S, E, aOut, aFlags, aNodeTimes);
    T_Out o;
    EXPECT_EQ(aOut.GetSize(), aFlags.GetSize());
    for (INT_PTR i = 0; i < aOut.GetSize(); ++i) {
        o.aTimes.push_back(aOut[i].m_TimeCurrent.GetTime());
        o.aFlags.push_back(aFlags[i]);
    }
    for (INT_PTR i = 0; i < aNodeTimes.GetSize(); ++i)
        o.aNodeTimes.push_back(aNodeTimes[i]);
    return o;
}

TEST(TickSlots, OneDayGetsHalfHourMarksAndDropsTheMinutesAfterTheLastDeal)
{
    Days aDays;
    aDays.Add(StockDay(kMon));
    const T_Out o = Fill(aDays, {At(kMon, 930, 10), At(kMon, 931, 20), At(kMon, 1005)});
    const std::vector<int64_t> aTimes = {At(kMon, 930, 10).GetTime(), At(kMon, 931, 20).GetTime(),
                                         At(kMon, 1000).GetTime(), At(kMon, 1005).GetTime()};
    EXPECT_EQ(o.aTimes, aTimes) << "the 10:00 mark stands between the deals";
    EXPECT_EQ(o.aFlags, (std::vector<uint32_t>{0, 0, 3, 0}));
    // 10:06 .. 11:30 after the last deal, and the afternoon minute by minute: gone from the
    // nodes, kept in the node-time list.
    EXPECT_EQ(o.aNodeTimes.size(), 4u + 85u + 121u);
    EXPECT_EQ(o.aNodeTimes.back(), At(kMon, 1500).GetTime());
}

TEST(TickSlots, APeriodWithoutDealsBeforeLaterDealsShowsEveryMinute)
{
    Days aDays;
    aDays.Add(StockDay(kMon));
    const T_Out o = Fill(aDays, {At(kMon, 1305), At(kMon, 1400, 30)});
    ASSERT_EQ(o.aTimes.size(), 121u + 4u);
    EXPECT_EQ(o.aTimes.front(), At(kMon, 930).GetTime());
    EXPECT_EQ(std::count(o.aFlags.begin(), o.aFlags.begin() + 121, 1u), 121) << "empty minutes 09:30 .. 11:30";
    const std::vector<int64_t> aTail(o.aTimes.begin() + 121, o.aTimes.end());
    EXPECT_EQ(aTail, (std::vector<int64_t>{At(kMon, 1300).GetTime(), At(kMon, 1305).GetTime(), At(kMon, 1330).GetTime(),
                                           At(kMon, 1400, 30).GetTime()}))
        << "the period open and the half hour marked, 14:00 taken by its deal";
    EXPECT_EQ(std::vector<uint32_t>(o.aFlags.begin() + 121, o.aFlags.end()), (std::vector<uint32_t>{3, 0, 3, 0}));
}

TEST(TickSlots, TwoDaysGetHourMarksNoDayOpenMarkAndTheEndOfDayFlag)
{
    Days aDays;
    aDays.Add(StockDay(kMon));
    aDays.Add(StockDay(kFri));
    const T_Out o = Fill(aDays, {At(kFri, 1000, 5), At(kFri, 1459), At(kMon, 935)});
    EXPECT_EQ(o.aTimes, (std::vector<int64_t>{At(kFri, 1000, 5).GetTime(), At(kFri, 1030).GetTime(),
                                              At(kFri, 1300).GetTime(), At(kFri, 1400).GetTime(),
                                              At(kFri, 1459).GetTime(), At(kMon, 935).GetTime()}))
        << "later deals remain: no empty minutes after Friday's last deal";
    EXPECT_EQ(o.aFlags, (std::vector<uint32_t>{0, 3, 3, 3, 0x10, 0}))
        << "no 09:30 mark on either day; Friday's last node is flagged";
}

TEST(TickSlots, FourDaysOrMoreGetNoTimeMarks)
{
    Days aDays;
    for (int d : {kWed, kTue, kMon, kFri})
        aDays.Add(StockDay(d));
    const T_Out o = Fill(aDays, {At(kFri, 1000), At(kMon, 1000), At(kTue, 1000), At(kWed, 1000)});
    EXPECT_EQ(std::count(o.aFlags.begin(), o.aFlags.end(), 3u), 0);
    EXPECT_EQ(std::count_if(o.aFlags.begin(), o.aFlags.end(), [](uint32_t f) { return (f & 0x10) != 0; }), 3)
        << "the last node of each day followed by another";
    EXPECT_EQ(o.aTimes.back(), At(kWed, 1000).GetTime());
}

TEST(TickSlots, WithoutDealsOnlyTheNodeTimeListHoldsTheMarks)
{
    Days aDays;
    aDays.Add(StockDay(kMon));
    const T_Out o = Fill(aDays, {});
    EXPECT_TRUE(o.aTimes.empty());
    EXPECT_FALSE(o.aNodeTimes.empty());
    EXPECT_EQ(o.aNodeTimes.front(), At(kMon, 930).GetTime());
}

TEST(TickSlots, TheDayAverageRestartsWithEveryWholeDayOfTheTimeValue)
{
    // A night session: 21:00 and 00:30 Beijing lie on one whole UTC day, 09:00 on the next.
    struct T_Case {
        CGmtTime t;
        float fPrice;
        float fAvg;
    };
    const T_Case aCases[] = {
        {At(kMon, 2100), 10, 10},
        {At(kTue, 30), 20, 15},
        {At(kTue, 900), 40, 40},  // a new whole day, the same trading day
        {At(kTue, 1000), 50, 45},
    };
    CArray<CKLine, const CKLine&> a;
    for (const T_Case& c : aCases)
        a.Add(Deal(c.t, c.fPrice));
    CIoViewTick::CalcDayAveragePrice(a);
    for (size_t i = 0; i < std::size(aCases); ++i)
        EXPECT_FLOAT_EQ(a[INT_PTR(i)].m_fPriceAvg, aCases[i].fAvg) << i;
}

}  // namespace
