// Economic-calendar marks: a small GBK calendar text parsed, filtered, grouped and placed.
#include "ioview/trend/IoViewTrend.h"
#include "ioview/trend/tick_test_support.h"

#include <gtest/gtest.h>

namespace {

// GBK: "高" B8DF, "低" B5CD, "中" D6D0, "利多" C0FBB6E0, "利空" C0FBBFD5, "美元" C3C0D4AA,
// "金银" BDF0D2F8, "美国" C3C0B9FA.
const char kCalendar[] =
    "{\"code\":0,\"data\":["
    "{\"NewID\":1,\"NewTime\":\"2024-06-03 20:30:00\",\"Importance\":\"\xB8\xDF\",\"Country\":\"\xC3\xC0\xB9\xFA\","
    "\"Content\":\"payrolls\",\"LastValue\":\"1\",\"PredictValue\":\"2\",\"PublishValue\":\"3\","
    "\"Influence\":\"\xC0\xFB\xB6\xE0\xC3\xC0\xD4\xAA,\xC0\xFB\xBF\xD5\xBD\xF0\xD2\xF8\"},"
    "{\"NewID\":2,\"NewTime\":\"2024-06-03 20:38:00\",\"Importance\":\"\xB8\xDF\",\"Influence\":\"\xC0\xFB\xB6\xE0\xC3\xC0\xD4\xAA\"},"
    "{\"NewID\":3,\"NewTime\":\"2024-06-03 20:55:00\",\"Importance\":\"\xB8\xDF\",\"Influence\":\"x\"},"
    "{\"NewID\":4,\"NewTime\":\"2024-06-03 21:03:00\",\"Importance\":\"\xB8\xDF\"},"
    "{\"NewID\":5,\"NewTime\":\"2024-06-03 09:00:00\",\"Importance\":\"\xB8\xDF\"},"
    "{\"NewID\":6,\"NewTime\":\"2024-06-03 21:40:00\",\"Importance\":\"\xB5\xCD\"},"
    "{\"NewID\":7,\"NewTime\":\"2024-06-03 21:45:00\",\"Importance\":\"\xD6\xD0\"},"
    "17,"
    "{\"NewID\":8,\"Importance\":\"\xB8\xDF\"}"
    "]}";

// Answers the tip-window question from a plain flag, so calendar parsing can run without creating
// a tip dialog: with the flag set, events are grouped and placed; with it cleared, both the groups
// and the marks stay empty.
class CEconomicTrend : public CIoViewTrend {
public:
    bool tip = true;
    bool HasEconomicTipWindow() override { return tip; }
};

// The text is split at the comma and each part is sorted by its leading characters, with the whole
// part kept, prefix included. The two-tag flag follows the number of parts, not which outputs were
// filled: "neutral," plus a bearish part sets it although bullish and other stay empty, because
// text without a known prefix is reported as other when it stands alone.
TEST(TrendEconomic, InfluenceSplitsIntoBullishBearishOrOther)
{
    struct Case {
        std::string text;
        std::string bearish, bullish, other;
        bool two;
    };
    // Both prefixes begin with the bytes C0 FB and differ from the third byte on, so their first
    // character cannot tell bullish from bearish.
    const std::string bull = "\xC0\xFB\xB6\xE0\xC3\xC0\xD4\xAA", bear = "\xC0\xFB\xBF\xD5\xBD\xF0\xD2\xF8";
    const std::vector<Case> cases = {
        {"", "", "", "", false},
        {bull, "", bull, "", false},
        {bear, bear, "", "", false},
        {"neutral", "", "", "neutral", false},
        {bull + "," + bear, bear, bull, "", true},
        {"neutral," + bear, bear, "", "", true},
    };
    for (const Case& c : cases) {
        std::string bearish, bullish, other;
        bool two = false;
        CIoViewTrend::ParseEconomicInfluence(c.text, bearish, bullish, other, two);
        EXPECT_EQ(bearish, c.bearish) << c.text;
        EXPECT_EQ(bullish, c.bullish) << c.text;
        EXPECT_EQ(other, c.other) << c.text;
        EXPECT_EQ(two, c.two) << c.text;
    }
}

// A label without a colon is dropped, so three calls leave two entries. One with a colon is kept
// even if its hour is not a number: 1x:05 is stored as hour 0, minute 5.
TEST(TrendEconomic, AxisLabelsKeepHourAndMinute)
{
    CIoViewTrend v;
    v.AddTimeAxisPos(100, L"09:30");
    v.AddTimeAxisPos(200, L"no colon");
    v.AddTimeAxisPos(300, L"1x:05");
    ASSERT_EQ(v.m_vecTimeAxisPos.size(), 2u);
    EXPECT_EQ(v.m_vecTimeAxisPos[0].m_iX, 100);
    EXPECT_EQ(v.m_vecTimeAxisPos[0].m_iY, 30);
    EXPECT_EQ(v.m_vecTimeAxisPos[0].m_iHour, 9);
    EXPECT_EQ(v.m_vecTimeAxisPos[0].m_iMinute, 30);
    EXPECT_EQ(v.m_vecTimeAxisPos[1].m_iHour, 0);
    EXPECT_EQ(v.m_vecTimeAxisPos[1].m_iMinute, 5);
}

// The raw text is stored whatever becomes of it. The three texts fail in different ways: a
// non-zero code, no JSON at all, and valid JSON whose root is an array instead of an object.
TEST(TrendEconomic, BadTextOrFailingCodeOnlyKeepsTheText)
{
    for (const char* text : {"{\"code\":1,\"data\":[{\"NewTime\":\"x 20:30:00\",\"Importance\":\"\xB8\xDF\"}]}",
                             "not json", "[1,2]"}) {
        CEconomicTrend v;
        v.AddTimeAxisPos(100, L"20:00");
        v.OnVDataEconoData(text);
        EXPECT_EQ(v.m_strEconomicData, text);
        EXPECT_TRUE(v.m_dlgEconomicTip.m_mapEventGroups.empty());
    }
}

TEST(TrendEconomic, WithoutTipWindowNoGroups)
{
    CEconomicTrend v;
    v.tip = false;
    v.AddTimeAxisPos(100, L"20:00");
    v.ParseEconomicData(kCalendar);
    EXPECT_TRUE(v.m_dlgEconomicTip.m_mapEventGroups.empty());
    EXPECT_TRUE(v.m_vecEconomicMarks.empty());
}

class EconomicTrendView : public ticktest::TickViewTest {};

// Nine array entries come down to four: 5 lies before the 20:00 label, 6 and 7 are of low and
// medium importance, 17 is not an object and 8 has no time. Events 1 and 2 are eight minutes apart
// and share a group; 3 comes 17 minutes after 2 and opens the next. A group is keyed by its last
// event's time, without the date.
TEST_F(EconomicTrendView, ImportantEventsGroupedAndPlacedBetweenLabels)
{
    CEconomicTrend trend;
    ASSERT_TRUE(trend.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 2));
    trend.AddTimeAxisPos(100, L"20:00");
    trend.AddTimeAxisPos(340, L"22:00");
    trend.OnVDataEconoData(kCalendar);

    const auto& groups = trend.m_dlgEconomicTip.m_mapEventGroups;
    ASSERT_EQ(groups.size(), 2u);
    const T_EconomicEventGroup& a = groups.at(L"20:38:00");
    ASSERT_EQ(a.m_vecEvents.size(), 2u);
    // Events are counted by their tags: 1 has a bullish and a bearish part, 2 has a single part.
    EXPECT_EQ(a.m_nDoubleCount, 1);
    EXPECT_EQ(a.m_nSingleCount, 1);
    EXPECT_EQ(a.m_vecEvents[0].m_iNewID, 1);
    EXPECT_EQ(a.m_vecEvents[0].m_strTime, "20:30:00");
    EXPECT_EQ(a.m_vecEvents[0].m_strCountry, "\xC3\xC0\xB9\xFA");
    EXPECT_EQ(a.m_vecEvents[0].m_strPublishValue, "3");
    EXPECT_EQ(a.m_vecEvents[0].m_strBullish, "\xC0\xFB\xB6\xE0\xC3\xC0\xD4\xAA");
    EXPECT_EQ(a.m_vecEvents[0].m_strBearish, "\xC0\xFB\xBF\xD5\xBD\xF0\xD2\xF8");
    // 20:55 and 21:03 lie 8 minutes apart over the hour: one group, at 21:03.
    const T_EconomicEventGroup& b = groups.at(L"21:03:00");
    ASSERT_EQ(b.m_vecEvents.size(), 2u);
    EXPECT_EQ(b.m_vecEvents[0].m_iNewID, 3);
    EXPECT_EQ(b.m_vecEvents[0].m_strInfluence, "x");

    ASSERT_EQ(trend.m_vecEconomicMarks.size(), 2u);
    // 20:38: 100 + 38 * 240 / 120 - 4; 21:03: 100 + 63 * 240 / 120 - 4.
    EXPECT_EQ(trend.m_vecEconomicMarks[0].m_rect, CRect(172, 30, 181, 39));
    EXPECT_EQ(trend.m_vecEconomicMarks[0].m_strTime, CString(L"20:38:00"));
    EXPECT_EQ(trend.m_vecEconomicMarks[1].m_rect, CRect(222, 30, 231, 39));
    trend.DestroyWindow();
}

TEST_F(EconomicTrendView, HalfPastBetweenTwoHourLabelsAndOutsideTheLabels)
{
    CEconomicTrend trend;
    ASSERT_TRUE(trend.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 2));
    trend.AddTimeAxisPos(100, L"08:00");
    trend.AddTimeAxisPos(340, L"10:00");
    // Groups go straight into the map, so placing is tested without the parser's own filtering.
    auto& groups = trend.m_dlgEconomicTip.m_mapEventGroups;
    groups[L"09:30:00"] = {};
    groups[L"10:30:00"] = {};  // not before the last label's hour: no mark
    groups[L"07:30:00"] = {};  // before the first label's hour: no mark
    trend.PlaceEconomicMarks();
    ASSERT_EQ(trend.m_vecEconomicMarks.size(), 1u);
    // 09:30 is 90 minutes past the first label, and 240 pixels span 120 minutes: 100 + 90 * 240 /
    // 120 - 4 = 276. The minus 4 centres the 9 pixel wide mark on its time.
    EXPECT_EQ(trend.m_vecEconomicMarks[0].m_rect, CRect(276, 30, 285, 39));
    trend.DestroyWindow();
}

TEST_F(EconomicTrendView, EventsHalfAnHourApartMakeTwoMarks)
{
    CEconomicTrend trend;
    ASSERT_TRUE(trend.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 2));
    trend.AddTimeAxisPos(100, L"20:00");
    trend.AddTimeAxisPos(340, L"22:00");
    // The date is a bare letter and the events still count, as the time is what follows the space.
    // Half an hour keeps them apart, unlike the eight minutes from 20:55 to 21:03.
    trend.ParseEconomicData("{\"code\":0,\"data\":[{\"NewTime\":\"d 20:30:00\",\"Importance\":\"\xB8\xDF\"},"
                            "{\"NewTime\":\"d 21:00:00\",\"Importance\":\"\xB8\xDF\"}]}");
    EXPECT_EQ(trend.m_dlgEconomicTip.m_mapEventGroups.size(), 2u);
    EXPECT_EQ(trend.m_vecEconomicMarks.size(), 2u);
    trend.DestroyWindow();
}

}  // namespace
