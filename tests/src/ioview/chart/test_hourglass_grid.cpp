// The profile views' price grid and period letters: alignment to the nearest level
// (halves up on both sides of the base), price-text order, letters per period, and the
// default interval from a day's range.
#include "ioview/chart/MarketProfileGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The name also becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores. The start is the session's open, and a negative number of seconds is a time
// before it.
struct T_HgLetterCase {
    const char* m_pszName;
    int m_iSecondsAfterStart;
    const wchar_t* m_pszLetter;
};

class HourGlassLetters : public ::testing::TestWithParam<T_HgLetterCase> {};

TEST_P(HourGlassLetters, Period15)
{
    std::vector<CString> aLetters;
    mprofile::InitPeriodLetters(aLetters, true);
    // Asking with true gives 101 entries and with false 100. The first two periods both read A,
    // which takes up the extra entry.
    ASSERT_EQ(101u, aLetters.size());
    const CGmtTime Start(2026, 12, 14, 1, 30, 0);
    const CGmtTime Time(Start.GetTime() + GetParam().m_iSecondsAfterStart);
    // Whole periods since the start choose the letter. 0 and 1 give A, 2 gives B, 26 gives Z and
    // 27 gives a. After 101 periods the list starts again with a number added: 101 gives A1, and
    // 103, two further on, gives B1. A time before the start counts as the first period.
    EXPECT_EQ(CString(GetParam().m_pszLetter), mprofile::GetPeriodLetterHourGlass(aLetters, Time, Start, 15));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HourGlassLetters,
    ::testing::Values(T_HgLetterCase{"BeforeTheStart", -60, L"A"},
                      T_HgLetterCase{"AtTheOpen", 0, L"A"},
                      T_HgLetterCase{"FifteenMinutesLater", 15 * 60, L"A"},
                      T_HgLetterCase{"ThirtyMinutesLater", 30 * 60, L"B"},
                      T_HgLetterCase{"SixHoursThirty", (6 * 60 + 30) * 60, L"Z"},
                      T_HgLetterCase{"SixHoursFortyFive", (6 * 60 + 45) * 60, L"a"},
                      T_HgLetterCase{"LastOfTheList", 100 * 15 * 60, L"\x03A8"},
                      T_HgLetterCase{"TwentyFiveHoursFifteen", (25 * 60 + 15) * 60, L"A1"},
                      T_HgLetterCase{"SecondRoundB", 103 * 15 * 60, L"B1"}),
    [](const ::testing::TestParamInfo<T_HgLetterCase>& i) { return std::string(i.param.m_pszName); });

// The tick letters have no doubled A, so B already starts 15 minutes after the open.
TEST(HourGlassLettersTick, HundredLettersAndNothingPastThem)
{
    std::vector<CString> aLetters;
    mprofile::InitPeriodLetters(aLetters, false);
    ASSERT_EQ(100u, aLetters.size());
    EXPECT_EQ(CString(L"A"), aLetters[0]);
    // 26 capitals and 26 small letters fill 0 to 51. The Greek small letters start at 52 and the
    // Greek capitals at 76.
    EXPECT_EQ(CString(L"z"), aLetters[51]);
    EXPECT_EQ(CString(L"\x03B1"), aLetters[52]);
    EXPECT_EQ(CString(L"\x0391"), aLetters[76]);
    const CGmtTime Open(2026, 12, 14, 1, 30, 0);
    EXPECT_EQ(CString(L"A"), mprofile::GetPeriodLetterTick(aLetters, CGmtTime(Open.GetTime() - 30), Open, true, 15));
    EXPECT_EQ(CString(L"B"), mprofile::GetPeriodLetterTick(aLetters, CGmtTime(Open.GetTime() + 15 * 60), Open, true, 15));
    // 100 periods would need index 100, one past the last. The result is an empty string, not a
    // second round as in the hourglass letters.
    EXPECT_EQ(CString(), mprofile::GetPeriodLetterTick(aLetters, CGmtTime(Open.GetTime() + 100 * 15 * 60), Open, true, 15));
    // With the fourth argument false there is no letter, even at the open itself.
    EXPECT_EQ(CString(), mprofile::GetPeriodLetterTick(aLetters, Open, Open, false, 15));
}

// The level is the expected result for the price, given the base and the step. -1 stands for no
// level, which a zero base or a zero step gives.
struct T_HgAlignCase {
    const char* m_pszName;
    float m_fPrice, m_fBase, m_fInterval, m_fLevel;
};

class HourGlassAlign : public ::testing::TestWithParam<T_HgAlignCase> {};

TEST_P(HourGlassAlign, NearestLevel)
{
    const T_HgAlignCase& c = GetParam();
    // The distance from the base is counted in steps and halves go up. 10.13 with steps of 0.05 is
    // 2.6 steps, so 3 steps give 10.15. Below the base, 9.95 is -0.5 steps and goes up to 10.00,
    // while 9.94 is -0.6 and goes down to 9.90. Such prices have no exact float form, so the
    // halves need care: a bare division can fall on either side.
    EXPECT_FLOAT_EQ(c.m_fLevel, mprofile::AlignPrice(c.m_fPrice, c.m_fBase, c.m_fInterval));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HourGlassAlign,
    ::testing::Values(T_HgAlignCase{"OnALevel", 10.20f, 10.00f, 0.10f, 10.20f},
                      T_HgAlignCase{"BelowHalfDown", 10.04f, 10.00f, 0.10f, 10.00f},
                      T_HgAlignCase{"ExactHalfGoesUp", 10.05f, 10.00f, 0.10f, 10.10f},
                      T_HgAlignCase{"ExactHalfGoesUpFarAway", 12.35f, 10.00f, 0.10f, 12.40f},
                      T_HgAlignCase{"AboveHalfUp", 10.07f, 10.00f, 0.10f, 10.10f},
                      T_HgAlignCase{"BelowTheBaseExactHalfGoesUp", 9.95f, 10.00f, 0.10f, 10.00f},
                      T_HgAlignCase{"BelowTheBaseAboveHalfDown", 9.94f, 10.00f, 0.10f, 9.90f},
                      T_HgAlignCase{"FiveCentSteps", 10.13f, 10.00f, 0.05f, 10.15f},
                      T_HgAlignCase{"IndexSteps", 2985.0f, 2950.0f, 10.0f, 2990.0f},
                      T_HgAlignCase{"NoBase", 10.0f, 0.0f, 0.10f, -1.0f},
                      T_HgAlignCase{"NoInterval", 10.0f, 10.0f, 0.0f, -1.0f}),
    [](const ::testing::TestParamInfo<T_HgAlignCase>& i) { return std::string(i.param.m_pszName); });

TEST(HourGlassPriceText, MapOrderIsNumeric)
{
    // As plain text "10" would sort before "9.5". The comparison by number is what lets a walk
    // over the map go up in price.
    std::map<CString, int, hourclass::PriceLess> m;
    m[L"10"] = 2;
    m[L"9.5"] = 1;
    m[L"10.25"] = 3;
    std::vector<int> aOrder;
    for (const auto& kv : m)
        aOrder.push_back(kv.second);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), aOrder);
    EXPECT_EQ(CString(L"10.10"), mprofile::PriceToString(10.1f, 2));
    // Negative decimals mean four decimals, not none.
    EXPECT_EQ(CString(L"10.1000"), mprofile::PriceToString(10.1f, -1));
    // Rounding to the given decimals lets prices that differ only by float error end up as the
    // same level.
    EXPECT_FLOAT_EQ(10.1f, mprofile::NormalisePrice(10.0999999f, 2));
}

// A day's range with its price decimals, and the step expected for it. The expected step is -1
// where no step can be worked out.
struct T_HgIntervalCase {
    const char* m_pszName;
    float m_fHigh, m_fLow;
    int m_iDecimals;
    bool m_bIndex;
    float m_fInterval;
};

class HourGlassDefaultInterval : public ::testing::TestWithParam<T_HgIntervalCase> {};

TEST_P(HourGlassDefaultInterval, FromTheDayRange)
{
    const T_HgIntervalCase& c = GetParam();
    const float f = mprofile::CalcDefaultPriceInterval(c.m_fHigh, c.m_fLow, c.m_iDecimals, c.m_bIndex);
    // A missing step is checked only as not positive, so callers should test for that and not for
    // an exact -1.
    if (c.m_fInterval > 0)
        EXPECT_NEAR(c.m_fInterval, f, 1e-6);
    else
        EXPECT_LE(f, 0.0f);
}

// The chosen steps cut these ranges into at most 20 parts: 1.40 by 0.10 is 14, 0.60 by 0.05 is 12,
// 2.00 by 0.10 is 20 and 0.08 by 0.005 is 16. The last of these is finer than the two price
// decimals. An index gets 10 whatever its range. A zero or reversed range or a zero low gives no
// step.
INSTANTIATE_TEST_SUITE_P(
    Cases, HourGlassDefaultInterval,
    ::testing::Values(T_HgIntervalCase{"Range140RoundsUp", 11.40f, 10.00f, 2, false, 0.10f},
                      T_HgIntervalCase{"Range060ToFive", 10.60f, 10.00f, 2, false, 0.05f},
                      T_HgIntervalCase{"Range200Kept", 12.00f, 10.00f, 2, false, 0.10f},
                      T_HgIntervalCase{"TinyRangeMoreDecimals", 10.08f, 10.00f, 2, false, 0.005f},
                      T_HgIntervalCase{"IndexAlwaysTen", 3010.0f, 2950.0f, 2, true, 10.0f},
                      T_HgIntervalCase{"ZeroRangeNone", 10.0f, 10.0f, 2, false, -1.0f},
                      T_HgIntervalCase{"HighBelowLowNone", 9.0f, 10.0f, 2, false, -1.0f},
                      T_HgIntervalCase{"NoPriceNone", 10.0f, 0.0f, 2, false, -1.0f}),
    [](const ::testing::TestParamInfo<T_HgIntervalCase>& i) { return std::string(i.param.m_pszName); });

}  // namespace
