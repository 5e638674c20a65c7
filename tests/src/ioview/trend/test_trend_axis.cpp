// The intraday time axis: one node per grid minute (the bars' grid), its labels for one day,
// the time-period session and several days; the label step of long days.
#include "trend_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using trendtest::At;
using trendtest::CTestTrendView;
using trendtest::MakeDay;
using trendtest::MakeMerch;
using trendtest::StockDay;

namespace {

constexpr int kMon = 20240603;

// One axis mark reduced to comparable values, so that a whole axis can be checked with a single
// list comparison. The defaulted operator compares every field, the text included.
struct T_Label {
    std::string hhmm;  // the node's market time
    int iLevel;
    CAxisDivide::E_LineStyle eLine;
    UINT uiAlign;
    CString StrText;
    bool operator==(const T_Label&) const = default;
};

// gtest uses this to print labels that differ. The text is left out, so two labels that differ
// only there print alike. The stream is set back to decimal because std::hex would otherwise stay
// in force.
std::ostream& operator<<(std::ostream& os, const T_Label& l)
{
    return os << l.hhmm << " L" << l.iLevel << " K" << int(l.eLine) << " A" << std::hex << l.uiAlign << std::dec;
}

class TrendAxisTest : public ::testing::Test {
protected:
    // The first day given is also the one handed to the main record, which is added only if the
    // view has none yet. A failed assertion in here leaves this helper, not the calling test.
    void Calc(std::initializer_list<CMarketIOCTimeInfo> aDays)
    {
        view.SetDays(aDays);
        if (view.m_MerchParamArray.GetSize() == 0)
            view.AddRecord(MakeMerch(ERTStockCn), *aDays.begin());
        ASSERT_TRUE(view.CalcTrendXAxisIn(CRect(0, 0, 1200, 300), nodes, divides));
    }
    // A mark carries only a pixel, so its time is found through the node whose centre lies exactly
    // there; the first such node wins.
    std::string TimeOfPixel(int iPos) const
    {
        for (INT_PTR i = 0; i < nodes.GetSize(); ++i)
            if (nodes[i].m_iCenterPixel == iPos) {
                const CString Str = FormatMarketTime(CGmtTime(nodes[i].m_iTimeId), L"%m%d %H:%M");
                return std::string(CW2A(Str));
            }
        return "?";
    }
    std::vector<T_Label> Labels() const
    {
        std::vector<T_Label> a;
        for (INT_PTR i = 0; i < divides.GetSize(); ++i) {
            const CAxisDivide& d = divides[i];
            // TimeOfPixel gives month and day, a blank and the time, so cutting five characters
            // from "0603 10:30" leaves "10:30".
            a.push_back({TimeOfPixel(d.m_iPosPixel).substr(5), d.m_iLevel, d.m_eLineStyle, d.m_DivideText1.m_uiTextAlign,
                         d.m_DivideText1.m_StrText});
        }
        return a;
    }
    CString NodeTime(INT_PTR i) const { return FormatMarketTime(CGmtTime(nodes[i].m_iTimeId), L"%H:%M"); }

    CTestTrendView view;
    CArray<CAxisNode, CAxisNode&> nodes;
    CArray<CAxisDivide, CAxisDivide&> divides;
};

constexpr auto One = CAxisDivide::ELSOne, Dbl = CAxisDivide::ELSDouble, Dot = CAxisDivide::ELSDot;

TEST_F(TrendAxisTest, OneStockDayHas241NodesWithHourAndHalfHourLabels)
{
    Calc({StockDay(kMon)});
    // The morning gives 121 nodes (09:30 to 11:30 with both ends) and the afternoon 120 (13:01 to
    // 15:00), because 13:00 shares the node of 11:30.
    ASSERT_EQ(nodes.GetSize(), 241);
    EXPECT_EQ(NodeTime(0), L"09:30");
    EXPECT_EQ(NodeTime(119), L"11:29");
    EXPECT_EQ(NodeTime(120), L"11:30");  // the lunch junction, where 13:00 would be
    EXPECT_EQ(NodeTime(121), L"13:01");
    EXPECT_EQ(NodeTime(240), L"15:00");
    EXPECT_EQ(nodes[0].m_iStartPixel, 0);
    EXPECT_EQ(nodes[0].m_iCenterPixel, 0);
    EXPECT_EQ(nodes[240].m_iEndPixel, 1200);
    EXPECT_EQ(nodes[240].m_iCenterPixel, 1200);
    // The nodes tile the area: each starts one pixel after the previous one ends, and since both
    // ends are inclusive each is at least one pixel wide.
    for (INT_PTR i = 1; i < nodes.GetSize(); ++i) {
        EXPECT_EQ(nodes[i].m_iStartPixel, nodes[i - 1].m_iEndPixel + 1) << i;
        EXPECT_LE(nodes[i].m_iStartPixel, nodes[i].m_iEndPixel) << i;
    }
    // The two ends of the day have level 1. Between them full hours are solid at level 7 and half
    // hours dotted at level 15. There is no 13:00 label because that minute has no node of its
    // own.
    const std::vector<T_Label> want = {
        {"09:30", 1, One, 0x24, L"09:30"}, {"10:00", 7, One, 0x25, L"10:00"}, {"10:30", 15, Dot, 0x25, L"10:30"},
        {"11:00", 7, One, 0x25, L"11:00"}, {"11:30", 15, Dot, 0x25, L"11:30"}, {"13:30", 15, Dot, 0x25, L"13:30"},
        {"14:00", 7, One, 0x25, L"14:00"}, {"14:30", 15, Dot, 0x25, L"14:30"}, {"15:00", 1, One, 0x26, L"15:00"},
    };
    EXPECT_EQ(Labels(), want);
}

TEST_F(TrendAxisTest, ASessionOpeningOffTheHalfHourGetsNoStartLabelAndTouchingSessionsAMark)
{
    Calc({MakeDay(kMon, {{915, 1000}, {1000, 1130}})});
    // From 09:15 to 11:30 are 135 minutes, which gives 136 nodes; the 10:00 where the sessions
    // touch is counted once. That node takes level 3 and a double line in place of the usual hour
    // mark.
    ASSERT_EQ(nodes.GetSize(), 136);
    const std::vector<T_Label> want = {
        {"09:30", 15, Dot, 0x25, L"09:30"}, {"10:00", 3, Dbl, 0x25, L"10:00"}, {"10:30", 15, Dot, 0x25, L"10:30"},
        {"11:00", 7, One, 0x25, L"11:00"}, {"11:30", 1, One, 0x26, L"11:30"},
    };
    EXPECT_EQ(Labels(), want);
}

TEST_F(TrendAxisTest, TheTimePeriodSessionRunsFromItsOpenToItsClose)
{
    // The session has to be in place before Calc, which builds the axis from it. Here 13:00 gets
    // its own node, since no morning comes before it: 120 minutes and both ends make 121.
    view.m_bTimePeriod = true;
    view.bHasSession = true;
    view.SessionOpen = At(kMon, 1300);
    view.SessionClose = At(kMon, 1500);
    Calc({StockDay(kMon)});
    ASSERT_EQ(nodes.GetSize(), 121);
    EXPECT_EQ(NodeTime(0), L"13:00");
    EXPECT_EQ(NodeTime(120), L"15:00");
    const std::vector<T_Label> want = {
        {"13:00", 1, One, 0x24, L"13:00"}, {"13:30", 15, Dot, 0x25, L"13:30"},
        {"14:00", 7, One, 0x25, L"14:00"}, {"14:30", 15, Dot, 0x25, L"14:30"}, {"15:00", 1, One, 0x26, L"15:00"},
    };
    EXPECT_EQ(Labels(), want);
    // Without a session the calculation fails and also empties the nodes, so the earlier axis does
    // not linger in the arrays.
    view.bHasSession = false;
    EXPECT_FALSE(view.CalcTrendXAxisIn(CRect(0, 0, 1200, 300), nodes, divides));
    EXPECT_EQ(nodes.GetSize(), 0);
}

TEST_F(TrendAxisTest, ThreeDaysGetDayLabelsAndHourMarksButNoFinalTimeOnAnHourMark)
{
    // The days go in newest first and come out oldest first from left to right, as the expected
    // labels show.
    Calc({StockDay(20240603), StockDay(20240531), StockDay(20240530)});
    ASSERT_EQ(nodes.GetSize(), 3 * 241);
    // 723 nodes share 1200 pixels, less than two each, so rounding must never put two centres on
    // one pixel.
    for (INT_PTR i = 1; i < nodes.GetSize(); ++i)  // spread over the area, never past it
        EXPECT_GT(nodes[i].m_iCenterPixel, nodes[i - 1].m_iCenterPixel) << i;
    EXPECT_EQ(nodes[nodes.GetSize() - 1].m_iCenterPixel, 1200);
    std::vector<T_Label> want;
    // The number is the level of the day's opening mark: 1 at the left edge of the axis and 3
    // where a later day begins.
    const std::pair<const wchar_t*, int> aDays[] = {{L"05/30  [前2 天]", 1}, {L"05/31  [前1 天]", 3}, {L"06/03", 3}};
    for (const auto& d : aDays) {
        want.push_back({"09:30", d.second, One, 0x24, d.first});
        for (const char* t : {"10:30", "14:00", "15:00"})
            want.push_back({t, 15, Dot, 0x25, CString()});
    }
    EXPECT_EQ(Labels(), want);
}

TEST_F(TrendAxisTest, EightDaysDropHourMarksAndSessionTimesButKeepJunctionsAndTheFinalTime)
{
    std::vector<CMarketIOCTimeInfo> aDays;
    for (int d : {20240603, 20240531, 20240530, 20240529, 20240528, 20240527, 20240524, 20240523})
        aDays.push_back(MakeDay(d, {{900, 1015}, {1015, 1130}, {1330, 1500}}));
    // The array is filled by hand because SetDays is used here with a braced list, which cannot be
    // made from a vector. The order is still newest first, so aDays[0] is the main record's day.
    view.m_aTrendMultiDayIOCTimes.RemoveAll();
    for (const CMarketIOCTimeInfo& d : aDays)
        view.m_aTrendMultiDayIOCTimes.Add(d);
    view.AddRecord(MakeMerch(ERTFuturesCn), aDays[0]);
    ASSERT_TRUE(view.CalcTrendXAxisIn(CRect(0, 0, 4000, 300), nodes, divides));
    EXPECT_EQ(nodes[nodes.GetSize() - 1].m_iCenterPixel, 4000);
    const std::vector<T_Label> a = Labels();
    // Each of the eight days has two marks, its opening and the 10:15 junction, and the last close
    // adds one: 17. Even indexes up to 14 are therefore day openings, and the break from 11:30 to
    // 13:30 gets no mark.
    ASSERT_EQ(a.size(), 8u * 2 + 1);
    EXPECT_EQ(a[0], (T_Label{"09:00", 1, One, 0x24, L"05/23  [前7 天]"}));
    EXPECT_EQ(a[1], (T_Label{"10:15", 15, Dot, 0x25, CString()}));
    EXPECT_EQ(a[2].iLevel, 3);
    EXPECT_EQ(a[14], (T_Label{"09:00", 3, One, 0x24, L"06/03"}));
    EXPECT_EQ(a[15], (T_Label{"10:15", 15, Dot, 0x25, CString()}));
    EXPECT_EQ(a[16], (T_Label{"15:00", 1, One, 0x26, L"15:00"}));
}

TEST(TrendAxisStep, LongDaysWidenTheLabelStep)
{
    // The first number is the nodes in a day and the second the step in seconds. The step grows
    // from 30 minutes to an hour between 478 and 479 nodes; two hours are reached by 1441.
    const std::pair<int, int64_t> aCases[] = {{241, 1800}, {478, 1800}, {479, 3600}, {600, 3600}, {1441, 7200}, {1500, 7200}};
    for (const auto& c : aCases)
        EXPECT_EQ(CIoViewTrend::TrendLabelStep(c.first), c.second) << c.first;
}

TEST(TrendAxisStep, NoMainRecordNoAxis)
{
    CTestTrendView view;
    CArray<CAxisNode, CAxisNode&> nodes;
    CArray<CAxisDivide, CAxisDivide&> divides;
    EXPECT_FALSE(view.CalcTrendXAxisIn(CRect(0, 0, 100, 100), nodes, divides));
}

}  // namespace
