// The spread view's computations: minute slots, leg references, the 3:1 spread and titles.
#include "ioview/chart/TrendFiArbitrageCalc.h"

#include "plotcore/NodeSequence.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fiarb;

namespace {

// Month and year are fixed, so a test names a moment by day, hour and minute in market time.
CGmtTime FiAt(int day, int h, int m) { return GmtTimeFromMarketTime(2026, 12, day, h, m); }

// A trading day of December 2026 with sessions given as market-time (h, m) pairs.
CMarketIOCTimeInfo FiDay(int day, std::vector<std::pair<int, int>> hm)
{
    CMarketIOCTimeInfo D;
    // Builds a yyyymmdd number: day 17 gives 20261217.
    D.m_TimeTradingDay = GmtTimeFromDate(20261200 + day);
    // The list is flat, with opens at even places and closes at odd ones. A stock day gives four
    // entries: 09:30, 11:30, 13:00, 15:00.
    for (auto [h, m] : hm)
        D.m_aOCTimes.Add(FiAt(day, h, m));
    // Open and close are the first and last entries, so hm must not be empty.
    D.m_TimeOpen = D.m_aOCTimes[0];
    D.m_TimeClose = D.m_aOCTimes[D.m_aOCTimes.GetSize() - 1];
    // Initialisation comes 90 minutes before the open, 08:00 for a day opening at 09:30.
    D.m_TimeInit = CGmtTime(D.m_TimeOpen.GetTime() - 90 * 60);
    D.m_TimeEnd = D.m_TimeClose;
    return D;
}

CMarketIOCTimeInfo FiStockDay(int day) { return FiDay(day, {{9, 30}, {11, 30}, {13, 0}, {15, 0}}); }

// A flat bar: every price equals close, and the amount follows from it, so 10 at 101 gives 1010.
// Tests that need a different average overwrite it afterwards.
CKLine FiBar(const CGmtTime& t, float close, float vol = 10)
{
    CKLine k;
    k.m_TimeCurrent = t;
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceAvg = k.m_fPriceClose = close;
    k.m_fVolume = vol;
    k.m_fAmount = vol * close;
    return k;
}

CString FiHm(const CGmtTime& t) { return FormatMarketTime(t, _T("%d %H:%M")); }

}  // namespace

TEST(FiArbitrageFill, SlotsRunThroughEachSessionCloseAndStopAfterNow)
{
    // The first session has an opening slot and runs one minute past its close: 09:30 to 11:31 is
    // 122 slots. The second begins at 13:01 and ends at 15:01, 121 slots. With the clock at 10:00
    // the list stops at 10:01, after 32 slots; at 13:30 it has 122 plus the 31 from 13:01 to
    // 13:31.
    struct Case {
        int h, m;
        int iSlots;
        const wchar_t* pszLast;
    } const aCases[] = {
        {16, 0, 122 + 121, L"17 15:01"},
        {10, 0, 32, L"17 10:01"},
        {13, 30, 122 + 31, L"17 13:31"},
    };
    for (const Case& c : aCases) {
        T_FillInput In;
        In.OwnDay = FiStockDay(17);
        In.Now = FiAt(17, c.h, c.m);
        In.fBasePrice = 100;
        // A bar is stamped with the minute it starts in and fills the slot one later: 09:30 goes
        // to slot 1 (09:31) and 09:33 to slot 4 (09:34). Slots 2 and 3 have no bar of their own.
        const CKLine aRaw[] = {FiBar(FiAt(17, 9, 30), 101), FiBar(FiAt(17, 9, 33), 103)};
        KLineArray aOut;
        FlagArray aFlags;
        ASSERT_TRUE(FillTrendMinuteKLines(In, aRaw, 2, aOut, aFlags));
        ASSERT_EQ(aOut.GetSize(), c.iSlots) << c.h << ":" << c.m;
        ASSERT_EQ(aFlags.GetSize(), c.iSlots);
        EXPECT_EQ(FiHm(aOut[0].m_TimeCurrent), CString(L"17 09:30"));
        EXPECT_EQ(FiHm(aOut[c.iSlots - 1].m_TimeCurrent), CString(c.pszLast));
        // Only the 16:00 and 13:30 cases reach the afternoon. There is no 13:00 slot, because just
        // the day's first session gets an opening slot.
        if (c.iSlots > 122) {
            EXPECT_EQ(FiHm(aOut[121].m_TimeCurrent), CString(L"17 11:31"));
            EXPECT_EQ(FiHm(aOut[122].m_TimeCurrent), CString(L"17 13:01"));
        }
        // The opening slot keeps the base price; a bar lands on the minute it closes in;
        // a minute without a bar repeats the previous one with no volume.
        EXPECT_FLOAT_EQ(aOut[0].m_fPriceClose, 100);
        EXPECT_FLOAT_EQ(aOut[1].m_fPriceClose, 101);
        EXPECT_FLOAT_EQ(aOut[1].m_fVolume, 10);
        EXPECT_FLOAT_EQ(aOut[2].m_fPriceClose, 101);
        EXPECT_FLOAT_EQ(aOut[2].m_fVolume, 0);
        EXPECT_FLOAT_EQ(aOut[4].m_fPriceClose, 103);
        EXPECT_FLOAT_EQ(aOut[c.iSlots - 1].m_fPriceClose, 103);
        for (INT_PTR i = 0; i < aFlags.GetSize(); ++i)
            EXPECT_EQ(aFlags[i], 0u) << "a single day carries no flags";
    }
}

TEST(FiArbitrageFill, EmptyInputAndInvalidDay)
{
    T_FillInput In;
    In.OwnDay = FiStockDay(17);
    In.Now = FiAt(17, 16, 0);
    KLineArray aOut;
    FlagArray aFlags;
    // A leftover bar is put in first, so a size of 0 shows that the call emptied the list.
    aOut.Add(FiBar(FiAt(17, 9, 31), 1));
    // Having no raw bars counts as success with an empty result, even though the day itself is
    // valid.
    EXPECT_TRUE(FillTrendMinuteKLines(In, nullptr, 0, aOut, aFlags));
    EXPECT_EQ(aOut.GetSize(), 0);
    const CKLine k = FiBar(FiAt(17, 9, 31), 1);
    // A default day has no sessions. This time one bar is passed, so the refusal comes from the
    // day and not from missing data.
    In.OwnDay = CMarketIOCTimeInfo();
    EXPECT_FALSE(FillTrendMinuteKLines(In, &k, 1, aOut, aFlags));
    EXPECT_EQ(aOut.GetSize(), 0);
}

TEST(FiArbitrageFill, EarlierDaysEndFlaggedAndNextDayOpensAtThePreviousClose)
{
    DayArray aDays;  // newest first
    aDays.Add(FiStockDay(17));
    aDays.Add(FiStockDay(16));
    aDays.Add(FiStockDay(15));
    T_FillInput In;
    // With pDays set the fill covers the whole list instead of OwnDay alone. The days are listed
    // newest first, while the raw bars and the output run oldest first.
    In.pDays = &aDays;
    In.OwnDay = aDays[0];
    In.Now = FiAt(17, 16, 0);
    In.fBasePrice = 50;
    // No bars on the oldest day; the middle day trades from 10:00.
    const CKLine aRaw[] = {FiBar(FiAt(16, 9, 59), 60), FiBar(FiAt(17, 9, 40), 70)};
    KLineArray aOut;
    FlagArray aFlags;
    ASSERT_TRUE(FillTrendMinuteKLines(In, aRaw, 2, aOut, aFlags));
    // 122 morning slots plus 121 afternoon slots. The 15th takes 0 to 242, the 16th 243 to 485 and
    // the 17th 486 to 728.
    const int kDay = 243;
    ASSERT_EQ(aOut.GetSize(), 3 * kDay);
    // Before the first real bar of the range: flag 1.
    for (int i = 0; i < kDay + 30; ++i)
        ASSERT_EQ(aFlags[i] & ~kFlagDayEnd, kFlagNoBarYet) << i;
    // Slot 273 is 30 minutes after the 16th's 09:30. The bar stamped 09:59 lands here and ends the
    // run of kFlagNoBarYet.
    EXPECT_EQ(FiHm(aOut[kDay + 30].m_TimeCurrent), CString(L"16 10:00"));
    EXPECT_EQ(aFlags[kDay + 30], 0u);
    // The oldest day saw no real bar yet: its end is no boundary.
    EXPECT_EQ(aFlags[kDay - 1], kFlagNoBarYet);
    // The middle day's last slot ends a day; the next day's first slot opens at its close.
    EXPECT_EQ(aFlags[2 * kDay - 1], kFlagDayEnd);
    EXPECT_EQ(FiHm(aOut[2 * kDay - 1].m_TimeCurrent), CString(L"16 15:01"));
    const CKLine& Open = aOut[2 * kDay];
    EXPECT_EQ(FiHm(Open.m_TimeCurrent), CString(L"17 09:30"));
    // The 16th closed at 60, and that replaces the base price of 50 for the new day's opening
    // slot. Close and average carry it, while open and volume stay 0 because nothing has traded.
    EXPECT_FLOAT_EQ(Open.m_fPriceClose, 60);
    EXPECT_FLOAT_EQ(Open.m_fPriceAvg, 60);
    EXPECT_FLOAT_EQ(Open.m_fPriceOpen, 0);
    EXPECT_FLOAT_EQ(Open.m_fVolume, 0);
    EXPECT_EQ(aFlags[2 * kDay], 0u);
    EXPECT_EQ(aFlags[3 * kDay - 1], 0u) << "the newest day is never flagged as ended";
    // The single bar of the 17th, stamped 09:40, is repeated through to the last slot.
    EXPECT_FLOAT_EQ(aOut[3 * kDay - 1].m_fPriceClose, 70);
}

TEST(FiArbitrageFill, TwentyDaysOfFourSessionsFitWithoutWritingPastTheList)
{
    DayArray aDays;
    std::vector<CKLine> aRaw;
    // Counting down gives the newest-first order the day list needs, while the bars below are
    // added oldest first. The eight times form four sessions, the last one from 21:00 to 23:00.
    for (int d = 20; d >= 1; --d)
        aDays.Add(FiDay(d, {{9, 0}, {10, 15}, {10, 30}, {11, 30}, {13, 30}, {15, 0}, {21, 0}, {23, 0}}));
    // The price equals the day number, so a slot's close tells which day it came from; the final
    // slot must show 20.
    for (int d = 1; d <= 20; ++d)
        for (int m = 0; m < 75; m += 7)
            aRaw.push_back(FiBar(FiAt(d, 9, m), float(d)));
    T_FillInput In;
    In.pDays = &aDays;
    In.OwnDay = aDays[0];
    // Midnight after the newest day, so the clock cuts nothing off the 20th.
    In.Now = FiAt(21, 0, 0);
    KLineArray aOut;
    FlagArray aFlags;
    ASSERT_TRUE(FillTrendMinuteKLines(In, aRaw.data(), int(aRaw.size()), aOut, aFlags));
    // Per day: 75 + 1 + 1, then 60, 90, 120 each plus one.
    const int kPerDay = 77 + 61 + 91 + 121;
    // Keeps the case meaningful: 350 slots a day make 7000, which must exceed the plain minute
    // count even with one spare slot per day. A list sized that way would be too short for this
    // input.
    EXPECT_GT(kPerDay * 20, aDays[0].GetMaxTrendUnitCount() * 20 + 20);
    ASSERT_EQ(aOut.GetSize(), kPerDay * 20);
    ASSERT_EQ(aFlags.GetSize(), kPerDay * 20);
    EXPECT_EQ(FiHm(aOut[kPerDay * 20 - 1].m_TimeCurrent), CString(L"20 23:01"));
    EXPECT_FLOAT_EQ(aOut[kPerDay * 20 - 1].m_fPriceClose, 20);
}

TEST(FiArbitrageRefer, DailyBarBeforeTheMinutesDay)
{
    DayArray aDays;
    aDays.Add(FiStockDay(17));
    aDays.Add(FiStockDay(16));
    CKLine aDaily[3];
    // The closes and settlement prices of the 15th, 16th and 17th, in that order.
    const float aClose[] = {10, 20, 30}, aSettle[] = {11, 21, 31};
    for (int i = 0; i < 3; ++i) {
        aDaily[i] = FiBar(GmtTimeFromDate(20261215 + i), aClose[i]);
        // The settlement price travels in the bar's average field, which is what bSettle selects
        // instead of the close.
        aDaily[i].m_fPriceAvg = aSettle[i];
    }
    // The bar of the minute's own day is found first, and the one before it gives the reference. A
    // minute on the 17th reads the 16th, 20 or 21; a minute on the 16th reads the 15th, 10 or 11.
    // With only two bars the 17th is not found, and the result is 0 rather than the newest close
    // at hand.
    struct Case {
        CGmtTime Minute;
        bool bSettle;
        int iCount;
        float fWant;
    } const aCases[] = {
        {FiAt(17, 10, 0), false, 3, 20},
        {FiAt(17, 10, 0), true, 3, 21},
        {FiAt(16, 14, 0), false, 3, 10},  // an earlier day uses its own reference
        {FiAt(16, 14, 0), true, 3, 11},
        {FiAt(16, 14, 0), false, 2, 10},
        {FiAt(17, 10, 0), false, 2, 0},   // the day's bar not there yet: none found
        {FiAt(15, 10, 0), false, 3, 0},   // not a shown day
        {FiAt(16, 14, 0), false, 0, 0},
    };
    for (const Case& c : aCases)
        EXPECT_FLOAT_EQ(GetLegReferPrice(aDays, aDaily, c.iCount, c.Minute, c.bSettle), c.fWant)
            << (LPCSTR)CStringA(FiHm(c.Minute)) << " settle " << c.bSettle << " bars " << c.iCount;
    // The day's bar is the first: there is no bar before it.
    EXPECT_FLOAT_EQ(GetLegReferPrice(aDays, aDaily + 1, 1, FiAt(16, 14, 0), false), 0);
}

TEST(FiArbitrageSpread, ThreeToOneChangesOpeningMinuteAndMissingReference)
{
    const CGmtTime Open = FiAt(17, 9, 30);
    // Leg 1 refers to 100, leg 2 to 50; minute 3 of leg 2 has no reference.
    const CKLine aLeg1[] = {FiBar(Open, 100), FiBar(FiAt(17, 9, 31), 110), FiBar(FiAt(17, 9, 32), 104),
                            FiBar(FiAt(17, 9, 33), 90), FiBar(FiAt(17, 9, 34), 100)};
    const CKLine aLeg2[] = {FiBar(Open, 60), FiBar(FiAt(17, 9, 31), 55), FiBar(FiAt(17, 9, 32), 53),
                            FiBar(FiAt(17, 9, 33), 1000), FiBar(FiAt(17, 9, 34), 49)};
    const uint32_t aF1[] = {0, 0, 0x10, 0, 0}, aF2[] = {0, 0, 0, 0, 0};
    const CGmtTime NoRefer = FiAt(17, 9, 33);
    // Legs are numbered from 0 here, so iLeg 1 is the second leg. Returning 0 means there is no
    // reference for that minute.
    ReferFn Refer = [&](int iLeg, const CGmtTime& t) -> float {
        if (iLeg == 1 && t == NoRefer)
            return 0;
        return iLeg == 0 ? 100.0f : 50.0f;
    };
    T_SpreadResult R;
    // Leg 2 has five bars, but only four are announced.
    CalcSpread({aLeg1, aF1, 5}, {aLeg2, aF2, 4}, Refer, Open, R);
    ASSERT_EQ(R.aBars.GetSize(), 4) << "stops at the shorter leg";
    ASSERT_EQ(R.aFlags.GetSize(), 4);
    // The spread is three times leg 2's change in points minus leg 1's. At 09:31 leg 2 is 5 above
    // 50 and leg 1 is 10 above 100, giving 15 - 10 = 5. At 09:32 it is 3 * 3 - 4 = 5. Without a
    // reference the bar gets the invalid value, so leg 2's price of 1000 has no effect.
    const float aWant[] = {30 - 0, 15 - 10, 9 - 4, KInvalidNodeValue};
    // Flags of leg 1 are carried over, as 0x10 shows. The opening minute and the minute without a
    // reference are marked kFlagNoBarYet although both legs came in with 0.
    const uint32_t aWantFlag[] = {kFlagNoBarYet, 0, 0x10, kFlagNoBarYet};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(R.aBars[i].m_fPriceClose, aWant[i]) << i;
        EXPECT_FLOAT_EQ(R.aBars[i].m_fPriceHigh, aWant[i]) << i;
        EXPECT_FLOAT_EQ(R.aBars[i].m_fVolume, 0) << i;
        EXPECT_EQ(R.aBars[i].m_TimeCurrent, aLeg1[i].m_TimeCurrent) << i;
        EXPECT_EQ(R.aFlags[i], aWantFlag[i]) << i;
    }
    // The opening minute (30) and the minute without reference stay out.
    EXPECT_TRUE(R.bAnyAfterOpen);
    EXPECT_FLOAT_EQ(R.fMax, 5);
    EXPECT_FLOAT_EQ(R.fMin, 5);
    EXPECT_FLOAT_EQ(R.fLatest, 5);

    // With the fifth bar leg 2 is 1 below its reference and leg 1 unchanged: 3 * -1 - 0 = -3. That
    // becomes both latest and lowest, and the highest stays 5. R is passed in again without being
    // reset.
    CalcSpread({aLeg1, aF1, 5}, {aLeg2, aF2, 5}, Refer, Open, R);
    EXPECT_FLOAT_EQ(R.aBars[4].m_fPriceClose, -3);
    EXPECT_FLOAT_EQ(R.fLatest, -3);
    EXPECT_FLOAT_EQ(R.fMin, -3);
    EXPECT_FLOAT_EQ(R.fMax, 5);
}

TEST(FiArbitrageSpread, PreMarketGivesZerosAndEarlierDaysStayOutOfTheStatistics)
{
    const CGmtTime Open = FiAt(17, 9, 30);
    const CKLine aLeg1[] = {FiBar(FiAt(16, 14, 0), 120), FiBar(Open, 100)};
    const CKLine aLeg2[] = {FiBar(FiAt(16, 14, 0), 40), FiBar(Open, 60)};
    ReferFn Refer = [](int iLeg, const CGmtTime&) { return iLeg == 0 ? 100.0f : 50.0f; };
    T_SpreadResult R;
    // Null flag lists are accepted.
    CalcSpread({aLeg1, nullptr, 2}, {aLeg2, nullptr, 2}, Refer, Open, R);
    ASSERT_EQ(R.aBars.GetSize(), 2);
    // An earlier day still gets its spread: leg 2 is 10 below 50 and leg 1 is 20 above 100, so -30
    // - 20 = -50. It precedes Open and stays out of the statistics. The other bar is the opening
    // minute itself, so nothing is left to count and all three values are 0.
    EXPECT_FLOAT_EQ(R.aBars[0].m_fPriceClose, -30 - 20);
    EXPECT_FALSE(R.bAnyAfterOpen);
    EXPECT_FLOAT_EQ(R.fMax, 0);
    EXPECT_FLOAT_EQ(R.fMin, 0);
    EXPECT_FLOAT_EQ(R.fLatest, 0);
    // The first argument picks the label, 1 latest, 2 highest, 3 lowest; the second is the number
    // of decimals.
    EXPECT_EQ(SpreadTitle(1, 1, R.fLatest), CString(L"最新价：0.0"));
    EXPECT_EQ(SpreadTitle(2, 1, R.fMax), CString(L"最高价：0.0"));
    EXPECT_EQ(SpreadTitle(3, 1, R.fMin), CString(L"最低价：0.0"));
}

TEST(FiArbitrageSpread, PercentSpreadFromRealtimePrices)
{
    // Changes are in percent of each leg's reference. In the first row both legs are up 10 %,
    // giving 30 - 10 = 20. In the second the bid of 102 gives leg 1 a change of 2 %, and 51
    // against 50 is 2 % as well, giving 6 - 2 = 4.
    struct Case {
        float fNew1, fBid1, fRef1, fNew2, fBid2, fRef2;
        BOOL bOk;
        float fWant;
    } const aCases[] = {
        {110, 0, 100, 55, 0, 50, TRUE, 3 * 10.0f - 10.0f},
        {0, 102, 100, 51, 0, 50, TRUE, 3 * 2.0f - 2.0f},   // bid 1 stands in
        {0, 0, 100, 51, 0, 50, FALSE, 7},                  // no price at all: kept
        {110, 0, 0, 55, 0, 50, FALSE, 7},                  // no reference: kept
    };
    for (const Case& c : aCases) {
        // 7 is a marker: a call that returns FALSE must leave the previous value in place.
        float f = 7;
        EXPECT_EQ(CalcPercentSpread(c.fNew1, c.fBid1, c.fRef1, c.fNew2, c.fBid2, c.fRef2, f), c.bOk);
        EXPECT_NEAR(f, c.fWant, 1e-4);
    }
}

TEST(FiArbitrageTitles, LegTitleKeepsTheNameAsText)
{
    // Each title shows price, percent change and change in points. 3990 against 3900 is 90.0, or
    // 2.31 %. With no last price the bid supplies the changes, 48 of 2400 or 2.00 %, while the
    // price column still prints 0.00. A reference of 0 gives zeros instead of a division.
    struct Case {
        const wchar_t* pszName;
        int iDec;
        float fNew, fBid, fRef;
        const wchar_t* pszWant;
    } const aCases[] = {
        {L"沪深300指数", 1, 3990.0f, 0, 3900.0f, L"\t沪深300指数  3990.0  2.31%  90.0\t"},
        {L"IH%s%n%d", 2, 0, 2448.0f, 2400.0f, L"\tIH%s%n%d  0.00  2.00%  48.00\t"},  // bid 1, a name with format signs
        {L"X", 2, 0, 0, 0, L"\tX  0.00  0.00%  0.00\t"},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(LegTitle(c.pszName, c.iDec, c.fNew, c.fBid, c.fRef), CString(c.pszWant));
    // The float nearest to 12.345 lies slightly above it, so two decimals round up to 12.35.
    EXPECT_EQ(SpreadTitle(2, 2, 12.345f), CString(L"最高价：12.35"));
}

TEST(FiArbitrageFill, BasePriceFallsBackToTheReference)
{
    // A first price other than 0 wins. Only when it is 0 does the flag decide, taking the second
    // value for false and the third for true.
    EXPECT_FLOAT_EQ(FillBasePrice(10, 9, 8, false), 10);
    EXPECT_FLOAT_EQ(FillBasePrice(0, 9, 8, false), 9);
    EXPECT_FLOAT_EQ(FillBasePrice(0, 9, 8, true), 8);
}

TEST(FiArbitrageDays, EarlierDaysComeFromTheDailyBarsBeforeTheCurrentDay)
{
    // Daily bars of the 14th to the 17th; the current day is the 17th.
    CKLine aDaily[4];
    for (int i = 0; i < 4; ++i)
        aDaily[i] = FiBar(GmtTimeFromDate(20261214 + i), 1);
    // Turns a daily bar's date into its sessions. The 15th fails on purpose, leaving a gap in the
    // middle of the range.
    const DayLookupFn Lookup = [](const CGmtTime& t, CMarketIOCTimeInfo& Day) -> BOOL {
        const int iDate = GetGmtDate(t);
        if (iDate == 20261215)
            return FALSE;  // a date that does not resolve is skipped
        Day = FiStockDay(iDate - 20261200);
        return TRUE;
    };
    // iDays counts the current day and also the dates that fail to resolve: three days reach back
    // to the 15th, which is dropped without the 14th taking its place. Four days reach the 14th.
    // Asking for 20 simply ends with the oldest bar. With three bars the 17th has none yet, and
    // the 16th is still the first earlier day.
    struct Case {
        int iDays;
        int iDailyCount;  // the current day's own bar there or not yet
        std::vector<int> aWant;
    } const aCases[] = {
        {2, 4, {17, 16}},
        {3, 4, {17, 16}},      // the 15th does not resolve
        {4, 4, {17, 16, 14}},
        {20, 4, {17, 16, 14}},
        {2, 3, {17, 16}},
    };
    for (const Case& c : aCases) {
        DayArray aDays;
        aDays.Add(FiStockDay(17));
        // Begins at the current day's initialisation and must move back to that of the oldest day
        // added.
        CGmtTime Start = aDays[0].m_TimeInit;
        EXPECT_TRUE(AppendEarlierDays(aDaily, c.iDailyCount, aDays[0].m_TimeClose, c.iDays, Lookup, aDays, Start));
        std::vector<int> aGot;
        for (INT_PTR i = 0; i < aDays.GetSize(); ++i)
            aGot.push_back(GetGmtDate(aDays[i].m_TimeTradingDay) - 20261200);
        EXPECT_EQ(aGot, c.aWant) << c.iDays << " days, " << c.iDailyCount << " bars";
        EXPECT_EQ(Start, aDays[aDays.GetSize() - 1].m_TimeInit);
        // Completing the list again adds nothing.
        const INT_PTR n = aDays.GetSize();
        // The list now holds several days, and running the same request over it must not add any
        // of them twice.
        AppendEarlierDays(aDaily, c.iDailyCount, aDays[0].m_TimeClose, c.iDays, Lookup, aDays, Start);
        EXPECT_EQ(aDays.GetSize(), n);
    }
    DayArray aOne;
    aOne.Add(FiStockDay(17));
    CGmtTime Start;
    // A request for one day needs no earlier ones, and without daily bars there is nothing to add;
    // both return FALSE.
    EXPECT_FALSE(AppendEarlierDays(aDaily, 4, aOne[0].m_TimeClose, 1, Lookup, aOne, Start));
    EXPECT_FALSE(AppendEarlierDays(aDaily, 0, aOne[0].m_TimeClose, 5, Lookup, aOne, Start));
}

TEST(FiArbitrageDays, TradingPeriodIncludesBothEnds)
{
    CArray<T_OpenCloseTime, const T_OpenCloseTime&> aSessions;
    // 90 and 210 are minutes from GMT midnight, 01:30 and 03:30, eight hours behind the market's
    // clock.
    aSessions.Add(T_OpenCloseTime(90, 210));  // 09:30 to 11:30 market time
    // The closing minute 11:30 still belongs to the session and 11:31 does not. 13:00 is outside
    // because only the morning session was added.
    struct Case {
        int h, m;
        bool bIn;
    } const aCases[] = {{9, 29, false}, {9, 30, true}, {11, 30, true}, {11, 31, false}, {13, 0, false}};
    for (const Case& c : aCases)
        EXPECT_EQ(IsInTradingPeriod(FiAt(17, c.h, c.m), aSessions), c.bIn) << c.h << ":" << c.m;
}
