// The hourglass calculation: letters on every level a period covered, gaps filled with
// the later period's letter, no doubled letters, open/close marks, points of control
// (ties), the value area and days merged into groups.
#include "ioview/chart/HourGlassCalc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hourclass;

// 2026-12-14 is a Monday; sessions open at 01:30 UTC (09:30 market time).
const int64_t kHgMonday = CGmtTime(2026, 12, 14, 0, 0, 0).GetTime();

// Makes a period bar at a number of minutes after the open. The prices come as low, high, open,
// close, and the last two may be left out.
CKLine HgBar(int64_t iDay, int iMinutesAfterOpen, float fLow, float fHigh, float fOpen = 0, float fClose = 0)
{
    CKLine K;
    // The 90 minutes lead from midnight UTC to the 01:30 open, so 30 minutes after the open is
    // stamped 02:00 UTC.
    K.m_TimeCurrent = CGmtTime(iDay + 90 * 60 + iMinutesAfterOpen * 60);
    K.m_fPriceLow = fLow;
    K.m_fPriceHigh = fHigh;
    // Zero means not given: the open then falls back to the low and the close to the high. A real
    // price of zero cannot be passed this way.
    K.m_fPriceOpen = fOpen ? fOpen : fLow;
    K.m_fPriceClose = fClose ? fClose : fHigh;
    K.m_fVolume = 1000;
    return K;
}

// Makes a daily bar stamped at midnight UTC, the same moment that keys a day in the results. The
// prices come as open, high, low, close, unlike in HgBar.
CKLine HgDayBar(int64_t iDay, float fOpen, float fHigh, float fLow, float fClose, float fVolume = 1e6f)
{
    CKLine K;
    K.m_TimeCurrent = CGmtTime(iDay);
    K.m_fPriceOpen = fOpen;
    K.m_fPriceHigh = fHigh;
    K.m_fPriceLow = fLow;
    K.m_fPriceClose = fClose;
    K.m_fVolume = fVolume;
    return K;
}

// Shares the period letters and two helpers: one builds the input for a single Monday, the other
// reads the letters at one price of the result.
class HourGlassCalcTest : public ::testing::Test {
protected:
    void SetUp() override { mprofile::InitPeriodLetters(m_aLetters, true); }

    // The arguments after the bars go open, close, low, high. The grid starts at the day's low,
    // which is also the base for alignment, with steps of 0.10 and 15-minute periods.
    T_HourGlassInput OneDay(std::vector<CKLine> aBars, float fOpen, float fClose, float fLow, float fHigh)
    {
        T_HourGlassInput In;
        for (const CKLine& K : aBars)
            In.m_aPeriodKLines.Add(K);
        In.m_aDayKLines.Add(HgDayBar(kHgMonday, fOpen, fHigh, fLow, fClose));
        // The full daily history is the same single day here, so no earlier day plays a part.
        In.m_aAllDayKLines.Copy(In.m_aDayKLines);
        In.m_fInterval = 0.10f;
        In.m_fBase = fLow;
        In.m_iPeriod = 15;
        BuildPriceLevels(fLow, fHigh, In.m_fInterval, 2, In.m_aPriceLevels);
        return In;
    }

    static CString Letters(const T_HourGlassResult& R, const wchar_t* pszPrice)
    {
        const DayProfile& Day = R.m_mapDays.begin()->second;
        auto it = Day.find(pszPrice);
        return it == Day.end() ? CString(L"<none>") : it->second.m_StrLetters;
    }

    std::vector<CString> m_aLetters;
};

TEST_F(HourGlassCalcTest, APeriodMarksEveryLevelItCoversAndAGapTakesTheLaterLetter)
{
    // A: 10.00-10.20 (three levels); B gaps up to 10.50-10.60: 10.30 and 10.40 get "B".
    T_HourGlassInput In = OneDay({HgBar(kHgMonday, 15, 10.00f, 10.20f), HgBar(kHgMonday, 30, 10.50f, 10.60f)}, 10.0f,
                                 10.6f, 10.0f, 10.6f);
    T_HourGlassResult R;
    // The bar 15 minutes after the open still gets A and the one at 30 gets B, so a bar's time
    // works as the end of its period.
    ASSERT_TRUE(CalcProfiles(In, m_aLetters, R, nullptr));
    ASSERT_EQ(1u, R.m_mapDays.size());
    EXPECT_EQ(kHgMonday, R.m_mapDays.begin()->first);
    // Each letter is stored with a space after it, so one letter reads as "A ".
    struct {
        const wchar_t* m_pszPrice;
        const wchar_t* m_pszLetters;
    } aExpect[] = {{L"10.00", L"A "}, {L"10.10", L"A "}, {L"10.20", L"A "}, {L"10.30", L"B "},
                   {L"10.40", L"B "}, {L"10.50", L"B "}, {L"10.60", L"B "}};
    for (const auto& e : aExpect)
        EXPECT_EQ(CString(e.m_pszLetters), Letters(R, e.m_pszPrice)) << CW2A(e.m_pszPrice, CP_UTF8);
    // Levels no day reached are dropped: the grid ends at the highest reached level.
    ASSERT_FALSE(R.m_aPriceLevels.empty());
    EXPECT_FLOAT_EQ(10.00f, R.m_aPriceLevels.front());
    EXPECT_FLOAT_EQ(10.60f, R.m_aPriceLevels.back());
}

TEST_F(HourGlassCalcTest, AGapDownIsFilledToo)
{
    // The first period covers 10.50 to 10.60 and the next one 10.00 to 10.10. The levels 10.20 to
    // 10.40 between them take B, and 10.50 keeps A alone because the filling stops short of levels
    // already traded.
    T_HourGlassInput In = OneDay({HgBar(kHgMonday, 0, 10.50f, 10.60f), HgBar(kHgMonday, 30, 10.00f, 10.10f)}, 10.6f,
                                 10.0f, 10.0f, 10.6f);
    T_HourGlassResult R;
    ASSERT_TRUE(CalcProfiles(In, m_aLetters, R, nullptr));
    EXPECT_EQ(CString(L"B "), Letters(R, L"10.20"));
    EXPECT_EQ(CString(L"B "), Letters(R, L"10.40"));
    EXPECT_EQ(CString(L"A "), Letters(R, L"10.50"));
}

TEST_F(HourGlassCalcTest, ALetterIsNeverDoubledInACell)
{
    // The open and the end of the first period both give "A"; a third bar in "B" overlaps.
    T_HourGlassInput In = OneDay({HgBar(kHgMonday, 0, 10.00f, 10.10f), HgBar(kHgMonday, 15, 10.00f, 10.20f),
                                  HgBar(kHgMonday, 30, 10.10f, 10.20f)},
                                 10.0f, 10.2f, 10.0f, 10.2f);
    T_HourGlassResult R;
    ASSERT_TRUE(CalcProfiles(In, m_aLetters, R, nullptr));
    // 10.00 is covered by the bars at 0 and 15, both A, so one A remains. 10.10 is covered by all
    // three bars and reads "A B ".
    EXPECT_EQ(CString(L"A "), Letters(R, L"10.00"));
    EXPECT_EQ(CString(L"A B "), Letters(R, L"10.10"));
    EXPECT_EQ(CString(L"A B "), Letters(R, L"10.20"));

    // Only the letter added last is compared. The A after a is dropped, but the final a is kept
    // because B stands between them, which leaves three letters.
    T_DayPriceCell Cell;
    Cell.AddLetter(L"a");
    Cell.AddLetter(L"A");  // the same letter ignoring case
    Cell.AddLetter(L"B");
    Cell.AddLetter(L"a");
    EXPECT_EQ(3, Cell.GetLetterCount());
    EXPECT_EQ(CString(L"a B a "), Cell.m_StrLetters);
}

TEST_F(HourGlassCalcTest, OpenAndCloseMarksAndTiedPointsOfControl)
{
    // 10.10 and 10.20 both hold three letters: both are points of control.
    T_HourGlassInput In = OneDay({HgBar(kHgMonday, 0, 10.00f, 10.20f), HgBar(kHgMonday, 30, 10.10f, 10.30f),
                                  HgBar(kHgMonday, 60, 10.10f, 10.20f)},
                                 10.12f, 10.29f, 10.0f, 10.3f);
    T_HourGlassResult R;
    ASSERT_TRUE(CalcProfiles(In, m_aLetters, R, nullptr));
    // The bars at 0, 30 and 60 minutes get A, B and D. 10.10 and 10.20 hold all three, while 10.00
    // has only A and 10.30 only B.
    const DayProfile& Day = R.m_mapDays.begin()->second;
    EXPECT_EQ(0, Day.at(L"10.10").m_iMark);  // the open 10.12 aligns to 10.10
    EXPECT_EQ(1, Day.at(L"10.30").m_iMark);  // the close 10.29 aligns to 10.30
    // The mark is -1 for a row with neither price, 0 for the open, 1 for the close and 2 for both.
    EXPECT_EQ(-1, Day.at(L"10.20").m_iMark);
    EXPECT_EQ(1, Day.at(L"10.10").m_bPoc);
    EXPECT_EQ(1, Day.at(L"10.20").m_bPoc);
    EXPECT_EQ(0, Day.at(L"10.00").m_bPoc);

    // An open equal to the close marks one row with both.
    T_HourGlassInput Same = OneDay({HgBar(kHgMonday, 0, 10.00f, 10.20f)}, 10.1f, 10.1f, 10.0f, 10.2f);
    // R still holds the result from above, where 10.10 was marked 0. The 2 expected below
    // therefore also shows that a new calculation replaces the old one.
    ASSERT_TRUE(CalcProfiles(Same, m_aLetters, R, nullptr));
    EXPECT_EQ(2, R.m_mapDays.begin()->second.at(L"10.10").m_iMark);
}

TEST_F(HourGlassCalcTest, NoIntervalWaitsAndNoBarsFail)
{
    T_HourGlassInput In = OneDay({HgBar(kHgMonday, 0, 10.00f, 10.20f)}, 10.0f, 10.2f, 10.0f, 10.2f);
    // An interval that is not positive counts as not known yet. The call succeeds, sets the
    // waiting flag and returns no days.
    In.m_fInterval = -1.0f;
    T_HourGlassResult R;
    EXPECT_TRUE(CalcProfiles(In, m_aLetters, R, nullptr));
    EXPECT_TRUE(R.m_bWaitingForInterval);
    EXPECT_TRUE(R.m_mapDays.empty());
    // The interval is still -1 here, so the failure shows that missing bars are checked before the
    // missing interval.
    In.m_aPeriodKLines.RemoveAll();
    EXPECT_FALSE(CalcProfiles(In, m_aLetters, R, nullptr));
}

// Five cells with letter counts 1, 2, 5, 2, 1 (ascending prices).
DayProfile HgWeights(const std::vector<int>& aCounts)
{
    DayProfile Day;
    for (size_t i = 0; i < aCounts.size(); ++i) {
        T_DayPriceCell Cell;
        Cell.m_fPrice = 10.0f + 0.1f * i;
        // The letters go straight into the array, bypassing AddLetter and its text. The value area
        // therefore has to be worked out from the array's count.
        for (int k = 0; k < aCounts[i]; ++k)
            Cell.m_aLetters.Add(CString(wchar_t(L'A' + k)));
        Day[mprofile::PriceToString(Cell.m_fPrice, 2)] = Cell;
    }
    return Day;
}

// Returns the flags in the map's order, which is ascending by price, so they line up with the
// counts given to HgWeights.
std::vector<int> HgFlags(const DayProfile& Day)
{
    std::vector<int> a;
    for (const auto& kv : Day)
        a.push_back(kv.second.m_bValueArea);
    return a;
}

TEST(HourGlassValueArea, TableOfPercentages)
{
    // Counts, percentage and expected flags, lowest price first. At 40 % the target is 4.4 of 11,
    // which the centre's 5 meets alone; at 99 % it is 10.89, so all 11 are needed. 0 and 100 lie
    // outside the accepted range and mark nothing. The tie needs 6 of 10 and gets 4 + 4. The top
    // case needs 6.4 of 8 and gets 6 + 1.
    struct {
        const char* m_pszName;
        std::vector<int> m_aCounts;
        int m_iPercent;
        std::vector<int> m_aFlags;
    } aCases[] = {
        // 70 % of 11 is 7.7: 5, then 2 above (7), then 2 below (9): 9 of 11.
        {"Seventy", {1, 2, 5, 2, 1}, 70, {0, 1, 1, 1, 0}},
        {"Fifty", {1, 2, 5, 2, 1}, 40, {0, 0, 1, 0, 0}},
        {"NinetyNineTakesAll", {1, 2, 5, 2, 1}, 99, {1, 1, 1, 1, 1}},
        {"ZeroNone", {1, 2, 5, 2, 1}, 0, {0, 0, 0, 0, 0}},
        {"HundredNone", {1, 2, 5, 2, 1}, 100, {0, 0, 0, 0, 0}},
        // Tied largest counts: the lower one is the centre and the area grows upward first.
        {"TieStartsLowGrowsUp", {1, 4, 4, 1}, 60, {0, 1, 1, 0}},
        {"PocAtTheTopGrowsDown", {1, 1, 6}, 80, {0, 1, 1}},
    };
    for (const auto& c : aCases) {
        DayProfileMap Days;
        Days[1] = HgWeights(c.m_aCounts);
        // The group list stays empty, so the flags can only come from the day's own cells.
        std::vector<T_DayGroup> aNoGroups;
        CalcValueArea(Days, aNoGroups, 1, c.m_iPercent, 2, true);
        EXPECT_EQ(c.m_aFlags, HgFlags(Days[1])) << c.m_pszName;
    }
}

TEST(HourGlassDayGroups, FiveDaysThreeByThreeMakeTwoColumns)
{
    DayProfileMap Days;
    CKLineArray aDayKLines;
    for (int d = 0; d < 5; ++d) {
        const int64_t iDay = kHgMonday + d * 86400;
        DayProfile Day;
        T_DayPriceCell Cell;
        Cell.m_fPrice = 10.0f;
        Cell.m_clrDay = GetDayColor(d);
        Cell.AddLetter(CString(wchar_t(L'A' + d)));
        // The third day gets a second letter, so the days of the first group hold 1, 1 and 2
        // letters.
        if (d == 2)
            Cell.AddLetter(L"Z");
        Day[L"10.00"] = Cell;
        if (d == 4) {  // the last day has a level the others lack, with no letters
            T_DayPriceCell Empty;
            Empty.m_fPrice = 10.1f;
            Day[L"10.10"] = Empty;
        }
        // The key is the day's midnight in seconds cut to 32 bits, which a date in 2026 still
        // fits. The daily bar below has the same time, and grouping depends on the two matching.
        Days[static_cast<int32_t>(iDay)] = Day;
        aDayKLines.Add(HgDayBar(iDay, 10, 10.5f + d, 9.5f - d * 0.1f, 10, 100.0f * (d + 1)));
    }
    std::vector<T_DayGroup> aGroups;
    BuildDayGroups(Days, aDayKLines, 3, aGroups);
    // Five days in columns of three give one full group of three and a last one of two.
    ASSERT_EQ(2u, aGroups.size());
    const T_DayGroup& G1 = aGroups[0];
    EXPECT_EQ(static_cast<int32_t>(kHgMonday), G1.m_iFirstDay);
    EXPECT_EQ(static_cast<int32_t>(kHgMonday + 2 * 86400), G1.m_iLastDay);
    // The volumes 100, 200 and 300 add up to 600. The highest high is the third day's 10.5 + 2 =
    // 12.5 and the lowest low is its 9.5 - 0.2 = 9.3.
    EXPECT_FLOAT_EQ(600.0f, G1.m_fVolume);
    EXPECT_FLOAT_EQ(12.5f, G1.m_fHigh);
    EXPECT_FLOAT_EQ(9.3f, G1.m_fLow);
    const T_GroupPriceCell& C1 = G1.m_mapPrices.at(L"10.00");
    EXPECT_EQ(4, C1.m_iLetterCount);
    EXPECT_EQ(4, G1.m_iMaxLetterCount);
    // Each day that has the level gives one text and one colour, in day order, so index 2 is the
    // third day.
    ASSERT_EQ(3, C1.m_aDayTexts.GetSize());
    EXPECT_EQ(CString(L"C Z "), C1.m_aDayTexts[2]);
    EXPECT_EQ(GetDayColor(1), C1.m_aDayColors[1]);

    const T_DayGroup& G2 = aGroups[1];
    EXPECT_EQ(static_cast<int32_t>(kHgMonday + 3 * 86400), G2.m_iFirstDay);
    EXPECT_EQ(static_cast<int32_t>(kHgMonday + 4 * 86400), G2.m_iLastDay);
    EXPECT_FLOAT_EQ(900.0f, G2.m_fVolume);
    // Only the fifth day has this level, so there is one text and not two. Its cell has no letters
    // and shows as "@".
    ASSERT_EQ(1, G2.m_mapPrices.at(L"10.10").m_aDayTexts.GetSize());
    EXPECT_EQ(CString(L"@"), G2.m_mapPrices.at(L"10.10").m_aDayTexts[0]);

    // A single last day stands alone; days that do not match their K-lines give no groups.
    BuildDayGroups(Days, aDayKLines, 2, aGroups);
    ASSERT_EQ(3u, aGroups.size());
    EXPECT_EQ(aGroups[2].m_iFirstDay, aGroups[2].m_iLastDay);
    // Five profiles now face four daily bars. The groups from the call above are still in the
    // list, so an empty list shows that it is cleared as well as left unfilled.
    aDayKLines.RemoveAt(0);
    BuildDayGroups(Days, aDayKLines, 3, aGroups);
    EXPECT_TRUE(aGroups.empty());
}

TEST_F(HourGlassCalcTest, DaysAreKeptApartWithTheirColours)
{
    const int64_t iTuesday = kHgMonday + 86400;
    T_HourGlassInput In;
    // The last bar on Monday gets B. Tuesday's bar, 15 minutes after its own open, must get A,
    // which works only if the periods are counted from each day's open.
    In.m_aPeriodKLines.Add(HgBar(kHgMonday, 15, 10.0f, 10.1f));
    In.m_aPeriodKLines.Add(HgBar(kHgMonday, 30, 10.1f, 10.2f));
    In.m_aPeriodKLines.Add(HgBar(iTuesday, 15, 10.2f, 10.3f));
    In.m_aDayKLines.Add(HgDayBar(kHgMonday, 10.0f, 10.2f, 10.0f, 10.2f));
    In.m_aDayKLines.Add(HgDayBar(iTuesday, 10.2f, 10.3f, 10.2f, 10.3f));
    In.m_aAllDayKLines.Copy(In.m_aDayKLines);
    In.m_fInterval = 0.1f;
    In.m_fBase = 10.0f;
    // Two days per column puts both days in one group, while the day profiles themselves stay
    // apart.
    In.m_iDaysPerColumn = 2;
    BuildPriceLevels(10.0f, 10.3f, 0.1f, 2, In.m_aPriceLevels);
    T_HourGlassResult R;
    ASSERT_TRUE(CalcProfiles(In, m_aLetters, R, nullptr));
    ASSERT_EQ(2u, R.m_mapDays.size());
    const DayProfile& Tue = R.m_mapDays.at(static_cast<int32_t>(iTuesday));
    EXPECT_EQ(CString(L"A "), Tue.at(L"10.20").m_StrLetters);  // a new day starts at "A" again
    // The colour goes by the day's position in the list, so Monday takes colour 0 and Tuesday
    // colour 1.
    EXPECT_EQ(GetDayColor(1), Tue.at(L"10.20").m_clrDay);
    EXPECT_EQ(GetDayColor(0), R.m_mapDays.at(static_cast<int32_t>(kHgMonday)).at(L"10.00").m_clrDay);
    ASSERT_EQ(1u, R.m_aGroups.size());
    // 10.20 is the one level both days reached: B from Monday and A from Tuesday make two letters.
    EXPECT_EQ(2, R.m_aGroups[0].m_mapPrices.at(L"10.20").m_iLetterCount);
}

TEST(HourGlassPrep, CollectedDaysAndPriceLevels)
{
    CKLineArray aAll;
    const int64_t iFriday = kHgMonday - 3 * 86400;
    aAll.Add(HgDayBar(iFriday - 86400, 9, 9.8f, 9.0f, 9.5f));  // Thursday
    aAll.Add(HgDayBar(iFriday, 9, 10.4f, 9.2f, 10.f));
    aAll.Add(HgDayBar(iFriday + 86400, 9, 11.f, 9.f, 10.f));  // a Saturday bar is skipped
    aAll.Add(HgDayBar(kHgMonday, 10, 10.5f, 9.5f, 10.2f));
    CKLineArray aDays;
    float fHigh = 0, fLow = 0;
    // Two days back from Monday are Friday and Monday. The high is the larger of 10.4 and 10.5 and
    // the low the smaller of 9.2 and 9.5. Saturday's 11 and 9 would widen the range if its bar
    // were counted.
    CollectDayKLines(aAll, CGmtTime(kHgMonday), 2, aDays, fHigh, fLow);
    ASSERT_EQ(2, aDays.GetSize());
    EXPECT_EQ(CGmtTime(iFriday), aDays[0].m_TimeCurrent);
    EXPECT_FLOAT_EQ(10.5f, fHigh);
    EXPECT_FLOAT_EQ(9.2f, fLow);
    // Before Monday's bar counts as shown, Friday is the last day.
    CollectDayKLines(aAll, CGmtTime(iFriday), 2, aDays, fHigh, fLow);
    // The array is filled anew on each call, so it holds two days and not four.
    ASSERT_EQ(2, aDays.GetSize());
    EXPECT_EQ(CGmtTime(iFriday - 86400), aDays[0].m_TimeCurrent);

    std::vector<float> aLevels;
    // The levels run past the high: 9.5 is the first above 9.45 and 9.6 is one step more. The
    // vectors are compared exactly, so rounding errors from repeatedly adding 0.1 must not build
    // up in the levels.
    BuildPriceLevels(9.2f, 9.45f, 0.1f, 2, aLevels);
    EXPECT_EQ((std::vector<float>{9.2f, 9.3f, 9.4f, 9.5f, 9.6f}), aLevels);
    BuildPriceLevels(9.2f, 9.45f, 0.0f, 2, aLevels);  // no interval: left as it was
    EXPECT_EQ(5u, aLevels.size());
}

TEST(HourGlassTradingDay, NightSessionsBelongToTheNextDay)
{
    T_HgSessionTimes Night;
    // Minutes count from midnight UTC of the trading date, eight hours behind market time. -660 is
    // 13:00 UTC the day before, and 420 is 07:00 UTC, or 15:00 market time.
    Night.m_iFirstOpenMinute = -660;  // 21:00 market time the evening before
    Night.m_iCloseMinute = 420;
    const CGmtTime FridayEvening(kHgMonday - 3 * 86400 + 13 * 3600 + 600);  // Friday 21:10
    const CGmtTime MondayMorning(kHgMonday + 2 * 3600);
    // The evening belongs to the next trading day, and from a Friday that is Monday: the weekend
    // in between is skipped.
    EXPECT_TRUE(IsSameTradingDay(Night, FridayEvening, MondayMorning));
    EXPECT_EQ(CGmtTime(kHgMonday), GetTradingDate(Night, FridayEvening));
    // With the default times there is no evening session, so Friday 21:10 stays with Friday.
    T_HgSessionTimes Day;
    EXPECT_FALSE(IsSameTradingDay(Day, FridayEvening, MondayMorning));
    EXPECT_TRUE(IsSameTradingDay(Day, CGmtTime(kHgMonday + 3600), MondayMorning));
}

}  // namespace
