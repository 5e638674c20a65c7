// The arbitrage intraday chart's shared trading day, its minutes, its time axis and its
// value range, on hand-made days and bars.
#include "ioview/chart/ArbitrageTrendCalc.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Kept as a decimal yyyymmdd because the helpers split it by division and get the evening before
// by subtracting 1. That subtraction is plain integer arithmetic, so the day must not be the first
// of a month.
constexpr int kArbDate = 20261217;

// Times are written as decimal hhmm, so 930 is 09:30 and 1500 is 15:00. Seconds are a separate
// argument, needed where "now" falls inside a minute.
CGmtTime ArbAt(int hhmm, int ss = 0, int yyyymmdd = kArbDate)
{
    // Integer division takes the packed numbers apart: 20261217 gives 2026, 12 and 17, and 930
    // gives 9 and 30.
    return GmtTimeFromMarketTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, hhmm / 100, hhmm % 100, ss);
}

// A day of sessions given as market times; a start above 2400 lies on the evening before.
CMarketIOCTimeInfo ArbDay(std::vector<std::pair<int, int>> aSessions)
{
    // A night session is written with 2400 added to both ends: 2100 + 2400 = 4500 comes back as
    // 21:00 on the 16th, so the list stays in rising time order ahead of the 09:00 session.
    auto At = [](int hhmm) { return hhmm >= 2400 ? ArbAt(hhmm - 2400, 0, kArbDate - 1) : ArbAt(hhmm); };
    CMarketIOCTimeInfo d;
    d.m_TimeTradingDay = GmtTimeFromDate(kArbDate);
    for (const auto& s : aSessions) {
        // The sessions lie flat in one array, opens at even indices and closes at odd ones.
        // ArbSessions reads them back in the same pairs.
        d.m_aOCTimes.Add(At(s.first));
        d.m_aOCTimes.Add(At(s.second));
    }
    // Open and close are copies of the outermost session times, so at least one session has to be
    // passed, and code that trims the sessions has to refresh both.
    d.m_TimeOpen = d.m_aOCTimes[0];
    d.m_TimeClose = d.m_aOCTimes[d.m_aOCTimes.GetSize() - 1];
    // The day begins 90 minutes before the open and ends 15 minutes after the close: 09:30 to
    // 15:00 gives 08:00 and 15:15.
    d.m_TimeInit = d.m_TimeOpen - CGmtTimeSpan(90 * 60);
    d.m_TimeEnd = d.m_TimeClose + CGmtTimeSpan(15 * 60);
    return d;
}

// Gives hour and minute in market time, dropping date and seconds, so a session of the evening
// before reads just "21:00-23:00" in the expected texts.
std::string ArbClock(const CGmtTime& t)
{
    tm Tm{};
    GetMarketTm(t, &Tm);
    char sz[16];
    snprintf(sz, sizeof(sz), "%02d:%02d", Tm.tm_hour, Tm.tm_min);
    return sz;
}

// Turns the open and close pairs into one line such as "09:30-11:30 13:00-15:00", so that a whole
// day compares as a single string. A day without sessions gives an empty string, which the invalid
// cases expect.
std::string ArbSessions(const CMarketIOCTimeInfo& d)
{
    std::string s;
    // The index is signed like GetSize, and testing i + 1 keeps the read of the close inside the
    // array.
    for (INT_PTR i = 0; i + 1 < d.m_aOCTimes.GetSize(); i += 2)
        s += (s.empty() ? "" : " ") + ArbClock(d.m_aOCTimes[i]) + "-" + ArbClock(d.m_aOCTimes[i + 1]);
    return s;
}

// A flat bar: its prices all equal the close and its amount is volume times price. A test that
// needs differing prices sets them afterwards.
CKLine ArbBar(int hhmm, float fClose, float fVolume = 100)
{
    CKLine k;
    k.m_TimeCurrent = ArbAt(hhmm);
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = k.m_fPriceHigh = k.m_fPriceLow = fClose;
    k.m_fVolume = fVolume;
    k.m_fAmount = fVolume * fClose;
    return k;
}

}  // namespace

TEST(ArbTrendDay, CommonTradingDayOfTwoMarkets)
{
    // The expected text is the overlap of both days. In the futures case the night session meets
    // nothing, 09:00-10:15 is cut to 09:30-10:15 by the other market's open, and 13:00-15:00 is
    // cut to 13:30-15:00 by ours.
    struct Case {
        const char* pszName;
        std::vector<std::pair<int, int>> a, b;
        bool bValid;
        const char* pszSessions;
    } aCases[] = {
        {"same market hours", {{930, 1130}, {1300, 1500}}, {{930, 1130}, {1300, 1500}}, true, "09:30-11:30 13:00-15:00"},
        {"later close", {{930, 1130}, {1300, 1500}}, {{930, 1130}, {1300, 1515}}, true, "09:30-11:30 13:00-15:00"},
        {"earlier open", {{900, 1130}, {1300, 1500}}, {{930, 1130}, {1300, 1515}}, true, "09:30-11:30 13:00-15:00"},
        {"futures break and night session",
         {{2100 + 2400, 2300 + 2400}, {900, 1015}, {1030, 1130}, {1330, 1500}},
         {{930, 1130}, {1300, 1500}},
         true,
         "09:30-10:15 10:30-11:30 13:30-15:00"},
        // One long interval of the other market meets both of ours.
        {"one interval over two", {{930, 1000}, {1030, 1100}}, {{900, 1130}}, true, "09:30-10:00 10:30-11:00"},
        {"no common minute", {{930, 1130}}, {{1300, 1500}}, false, ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Built afresh for each case because the call writes the common day back into its first
        // argument; the second one is const.
        CMarketIOCTimeInfo Main = ArbDay(c.a);
        const CMarketIOCTimeInfo Other = ArbDay(c.b);
        EXPECT_EQ(arbtrend::IntersectTradingDay(Main, Other), c.bValid);
        EXPECT_EQ(ArbSessions(Main), c.pszSessions);
        if (c.bValid) {
            // The open and close set by ArbDay belong to the uncut day. With an open moved from
            // 09:00 to 09:30 they would be stale unless the call sets them again.
            EXPECT_EQ(Main.m_TimeOpen, Main.m_aOCTimes[0]);
            EXPECT_EQ(Main.m_TimeClose, Main.m_aOCTimes[Main.m_aOCTimes.GetSize() - 1]);
        } else {
            // Without a common minute the day has no length: open, close and end are one moment,
            // and the session list is empty.
            EXPECT_EQ(Main.m_TimeClose, Main.m_TimeOpen);
            EXPECT_EQ(Main.m_TimeEnd, Main.m_TimeClose);
        }
    }
}

TEST(ArbTrendMinutes, LegMinutesFillGapsAndStopAtNow)
{
    const CMarketIOCTimeInfo Day = ArbDay({{930, 1130}, {1300, 1500}});
    // A pre-market bar, a skipped minute (09:32) and nothing after 09:33.
    const std::vector<CKLine> aRaw = {ArbBar(925, 9), ArbBar(930, 10), ArbBar(931, 11), ArbBar(933, 12)};
    CArray<CKLine, const CKLine&> aOut;
    // Now is 09:34:30, so 09:34 has begun and is laid although no bar has come for it.
    ASSERT_TRUE(arbtrend::FillLegMinutes(Day, true, ArbAt(934, 30), aRaw.data(), int(aRaw.size()), 10, aOut));
    // The 09:25 bar lies before the open and is dropped. 09:32 and 09:34 have no bar of their own,
    // so they repeat the last close, 11 and 12, with no volume.
    struct Want {
        const char* pszTime;
        float fClose, fVolume;
    } aWant[] = {{"09:30", 10, 100}, {"09:31", 11, 100}, {"09:32", 11, 0}, {"09:33", 12, 100}, {"09:34", 12, 0}};
    ASSERT_EQ(aOut.GetSize(), INT_PTR(std::size(aWant)));
    for (size_t i = 0; i < std::size(aWant); ++i) {
        SCOPED_TRACE(aWant[i].pszTime);
        EXPECT_EQ(ArbClock(aOut[INT_PTR(i)].m_TimeCurrent), aWant[i].pszTime);
        EXPECT_FLOAT_EQ(aOut[INT_PTR(i)].m_fPriceClose, aWant[i].fClose);
        EXPECT_FLOAT_EQ(aOut[INT_PTR(i)].m_fVolume, aWant[i].fVolume);
        // A filled minute repeats a price but traded nothing, so its amount must be 0 too and not
        // a copy of the previous bar's.
        if (aWant[i].fVolume == 0) {
            EXPECT_FLOAT_EQ(aOut[INT_PTR(i)].m_fAmount, 0);
        }
    }
}

TEST(ArbTrendMinutes, AfterTheCloseEveryMinuteOfBothEndsIsLaid)
{
    // Both ends of every interval are minutes of their own, more than the day's unit count;
    // the list grows to hold them all.
    const CMarketIOCTimeInfo Day = ArbDay({{2100 + 2400, 2300 + 2400}, {900, 1015}, {1030, 1130}, {1330, 1500}});
    CArray<CKLine, const CKLine&> aOut;
    CArray<uint32_t, uint32_t> aFlags;
    // The single bar is at 09:00, after the whole night session, so the list has to cover minutes
    // before the first bar as well as those after it.
    CKLine First = ArbBar(900, 5);
    ASSERT_TRUE(arbtrend::FillSpreadMinutes(Day, true, ArbAt(1600), &First, 1, 4, aOut, aFlags));
    const std::vector<CGmtTime> aMinutes = arbtrend::TrendMinutes(Day);
    // Counting both ends, 21:00-23:00 has 121 minutes, 09:00-10:15 has 76, 10:30-11:30 has 61 and
    // 13:30-15:00 has 91, which makes 349.
    EXPECT_EQ(aMinutes.size(), size_t(121 + 76 + 61 + 91));
    // This is why the unit count can't serve as the size of a minute buffer: the list of minutes
    // is longer.
    EXPECT_GT(int(aMinutes.size()), Day.GetMaxTrendUnitCount());
    ASSERT_EQ(aOut.GetSize(), INT_PTR(aMinutes.size()));
    // Flags run parallel to the bars, one for each minute, so both lists are read with the same
    // index.
    ASSERT_EQ(aFlags.GetSize(), aOut.GetSize());
    for (size_t i = 0; i < aMinutes.size(); ++i)
        ASSERT_EQ(aOut[INT_PTR(i)].m_TimeCurrent, aMinutes[i]) << i;
}

TEST(ArbTrendMinutes, SpreadBeforeItsFirstMinuteIsTheReferenceAndFlagged)
{
    const CMarketIOCTimeInfo Day = ArbDay({{930, 1130}, {1300, 1500}});
    const std::vector<CKLine> aRaw = {ArbBar(932, 7)};
    CArray<CKLine, const CKLine&> aOut;
    CArray<uint32_t, uint32_t> aFlags;
    // With now at 09:33 the minutes 09:30 to 09:33 are laid. The bar comes at 09:32, so the first
    // two have no spread yet and show the reference, 5.
    ASSERT_TRUE(arbtrend::FillSpreadMinutes(Day, true, ArbAt(933), aRaw.data(), 1, 5, aOut, aFlags));
    ASSERT_EQ(aOut.GetSize(), 4);
    const float aClose[] = {5, 5, 7, 7};
    // The flag tells a borrowed reference from a real spread of the same value. 09:33 is filled as
    // well, but from the bar before it, so it carries no flag.
    const uint32_t aFlag[] = {arbtrend::kFlagBeforeFirst, arbtrend::kFlagBeforeFirst, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(aOut[i].m_fPriceClose, aClose[i]) << i;
        EXPECT_EQ(aFlags[i], aFlag[i]) << i;
    }
    EXPECT_EQ(ArbClock(aOut[0].m_TimeCurrent), "09:30");
    EXPECT_FLOAT_EQ(aOut[3].m_fVolume, 0);
}

TEST(ArbTrendMinutes, RefusedInputs)
{
    const CMarketIOCTimeInfo Day = ArbDay({{930, 1130}, {1300, 1500}});
    const CKLine Bar = ArbBar(930, 10);
    CArray<CKLine, const CKLine&> aOut;
    CArray<uint32_t, uint32_t> aFlags;
    // A bar left in the output beforehand makes the size check below prove that a refused call
    // empties the list.
    aOut.Add(Bar);
    // A leg: no bars, an invalid day or no reference price lays nothing.
    EXPECT_FALSE(arbtrend::FillLegMinutes(Day, true, ArbAt(1000), &Bar, 0, 10, aOut));
    EXPECT_EQ(aOut.GetSize(), 0);
    EXPECT_FALSE(arbtrend::FillLegMinutes(Day, false, ArbAt(1000), &Bar, 1, 10, aOut));
    // A reference price of 0 refuses a leg even though there is a bar. The same 0 is accepted for
    // the spread further down, since the difference of two prices may well be zero.
    EXPECT_FALSE(arbtrend::FillLegMinutes(Day, true, ArbAt(1000), &Bar, 1, 0, aOut));
    EXPECT_EQ(aOut.GetSize(), 0);
    // The spread: no bars is an empty spread, a reference of 0 is a spread like any other.
    aOut.Add(Bar);
    // No bars still counts as success here, unlike for a leg, and the bar added just before must
    // be gone.
    EXPECT_TRUE(arbtrend::FillSpreadMinutes(Day, true, ArbAt(1000), &Bar, 0, 0, aOut, aFlags));
    EXPECT_EQ(aOut.GetSize(), 0);
    EXPECT_FALSE(arbtrend::FillSpreadMinutes(Day, false, ArbAt(1000), &Bar, 1, 0, aOut, aFlags));
    EXPECT_TRUE(arbtrend::FillSpreadMinutes(Day, true, ArbAt(1000), &Bar, 1, 0, aOut, aFlags));
    // 09:30 to 10:00 with both ends is 31 minutes, not 30.
    EXPECT_EQ(aOut.GetSize(), 31);
    // Before the open nothing is laid yet.
    EXPECT_TRUE(arbtrend::FillSpreadMinutes(Day, true, ArbAt(915), &Bar, 1, 0, aOut, aFlags));
    // The 31 bars of the previous call must not survive: success with an empty list is the state
    // before the open.
    EXPECT_EQ(aOut.GetSize(), 0);
}

TEST(ArbTrendAxis, StockDayNodesAndMarks)
{
    const CMarketIOCTimeInfo Day = ArbDay({{930, 1130}, {1300, 1500}});
    // The width of 723 pixels is no multiple of 242 nodes, so the nodes can't all be equally wide
    // and the rounding is put to the test.
    const CRect rc(10, 0, 733, 300);
    CArray<CAxisNode, CAxisNode&> aNodes;
    CArray<CAxisDivide, CAxisDivide&> aDivides;
    ASSERT_EQ(arbtrend::CalcTrendTimeAxis(Day, rc, RGB(1, 2, 3), aNodes, aDivides), 121 + 121);
    ASSERT_EQ(aNodes.GetSize(), 242);
    // The first node is centred on the left edge and the last on the right edge, so a line drawn
    // through the centres spans the full width.
    EXPECT_EQ(aNodes[0].m_iStartPixel, rc.left);
    EXPECT_EQ(aNodes[0].m_iCenterPixel, rc.left);
    EXPECT_EQ(aNodes[241].m_iEndPixel, rc.right);
    EXPECT_EQ(aNodes[241].m_iCenterPixel, rc.right);
    for (int i = 1; i < 242; ++i) {
        SCOPED_TRACE(i);
        // Nodes join without gap or overlap. The minimum covers a node that gets no pixel beyond
        // its predecessor's end: its start is then held at its own end instead of passing it.
        EXPECT_EQ(aNodes[i].m_iStartPixel, std::min(aNodes[i - 1].m_iEndPixel + 1, aNodes[i].m_iEndPixel));
        EXPECT_GE(aNodes[i].m_iCenterPixel, aNodes[i - 1].m_iCenterPixel);
        EXPECT_LE(aNodes[i].m_iEndPixel, rc.right);
    }
    // The morning fills nodes 0 to 120, so 13:00 follows 11:30 directly and the lunch break takes
    // no room on the axis.
    EXPECT_EQ(ArbClock(CGmtTime(aNodes[121].m_iTimeId)), "13:00");

    const UINT L = DT_SINGLELINE | DT_VCENTER | DT_LEFT, C = DT_SINGLELINE | DT_VCENTER | DT_CENTER,
               R = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
    // A lower number is a more important mark: 1 for the day's open and close, 3 for the start of
    // a later session, 7 for a full hour, 15 for a half hour. 11:30 ends a session yet ranks as a
    // half hour and gets the dotted line. The outermost texts are aligned inwards, the others
    // centred.
    struct Want {
        const char* pszText;
        int iPriority;
        CAxisDivide::E_LineStyle eStyle;
        UINT uiFormat;
        int iNode;
    } aWant[] = {
        {"09:30", 1, CAxisDivide::ELSOne, L, 0},     {"10:00", 7, CAxisDivide::ELSOne, C, 30},
        {"10:30", 15, CAxisDivide::ELSDot, C, 60},   {"11:00", 7, CAxisDivide::ELSOne, C, 90},
        {"11:30", 15, CAxisDivide::ELSDot, C, 120},  {"13:00", 3, CAxisDivide::ELSOne, C, 121},
        {"13:30", 15, CAxisDivide::ELSDot, C, 151},  {"14:00", 7, CAxisDivide::ELSOne, C, 181},
        {"14:30", 15, CAxisDivide::ELSDot, C, 211},  {"15:00", 1, CAxisDivide::ELSOne, R, 241},
    };
    ASSERT_EQ(aDivides.GetSize(), INT_PTR(std::size(aWant)));
    for (size_t i = 0; i < std::size(aWant); ++i) {
        const CAxisDivide& d = aDivides[INT_PTR(i)];
        SCOPED_TRACE(aWant[i].pszText);
        EXPECT_EQ(CStringA(d.m_DivideText1.m_StrText), aWant[i].pszText);
        EXPECT_EQ(d.m_DivideText2.m_StrText, d.m_DivideText1.m_StrText);
        EXPECT_EQ(d.m_iPriority, aWant[i].iPriority);
        EXPECT_EQ(d.m_eLineStyle, aWant[i].eStyle);
        EXPECT_EQ(d.m_DivideText1.m_uiTextAlign, aWant[i].uiFormat);
        EXPECT_EQ(d.m_DivideText1.m_lTextColor, RGB(1, 2, 3));
        // A mark stands at the centre of its minute's node, the pixel where that minute is
        // plotted, rather than at the node's start.
        EXPECT_EQ(d.m_iPosPixel, aNodes[aWant[i].iNode].m_iCenterPixel);
    }
}

TEST(ArbTrendAxis, AnOpenOffTheHalfHourHasNoMarkAndNoDayNoNodes)
{
    const CMarketIOCTimeInfo Day = ArbDay({{915, 1130}, {1300, 1515}});
    CArray<CAxisNode, CAxisNode&> aNodes;
    CArray<CAxisDivide, CAxisDivide&> aDivides;
    ASSERT_GT(arbtrend::CalcTrendTimeAxis(Day, CRect(0, 0, 500, 100), 0, aNodes, aDivides), 0);
    ASSERT_FALSE(aDivides.IsEmpty());
    // The 09:15 open is skipped, so the first mark is an ordinary half hour with priority 15 and
    // not the 1 of an open.
    EXPECT_EQ(aDivides[0].m_DivideText1.m_StrText, L"09:30");
    EXPECT_EQ(aDivides[0].m_iPriority, 15);
    // The close is treated differently from the open: 15:15 is off the half hour too, but gets its
    // mark with priority 1.
    EXPECT_EQ(aDivides[aDivides.GetSize() - 1].m_DivideText1.m_StrText, L"15:15");
    EXPECT_EQ(aDivides[aDivides.GetSize() - 1].m_iPriority, 1);

    CMarketIOCTimeInfo Empty = Day;
    // Works on a copy, while the node and divide arrays still hold the previous axis, so the
    // checks below also show that an empty day clears them.
    arbtrend::CollapseTradingDay(Empty);
    EXPECT_EQ(arbtrend::CalcTrendTimeAxis(Empty, CRect(0, 0, 500, 100), 0, aNodes, aDivides), 0);
    EXPECT_TRUE(aNodes.IsEmpty());
    EXPECT_TRUE(aDivides.IsEmpty());
}

TEST(ArbTrendRange, SymmetricAboutTheReference)
{
    // The range reaches equally far to both sides of 5, by the larger distance of the data: 3 to
    // 5.5 lies 2 below and 0.5 above, giving 3 to 7. The band replaces narrower data if it isn't
    // too wide for it: 0.05 against 0.02 is 2.5 times and is taken, against 0.01 it is 5 times and
    // is left out.
    struct Case {
        const char* pszName;
        bool bData;
        float fMin, fMax;
        bool bBand;
        float fBandLow, fBandHigh;
        bool bOk;
        float fWantMin, fWantMax;
    } aCases[] = {
        // Centre 5 throughout.
        {"hardly moving spread takes the band", true, 4.98f, 5.02f, true, 4.95f, 5.05f, true, 4.95f, 5.05f},
        {"band of 3.5 times the data or more is left out", true, 4.99f, 5.01f, true, 4.95f, 5.05f, true, 4.99f, 5.01f},
        {"data wider than the band", true, 3, 5.5f, true, 4.95f, 5.05f, true, 3, 7},
        {"no data: the band", false, 0, 0, true, 4.95f, 5.05f, true, 4.95f, 5.05f},
        {"no band: the data, symmetric", true, 5.2f, 6, false, 0, 0, true, 4, 6},
        {"nothing", false, 0, 0, false, 0, 0, false, 0, 0},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        float fMin = -1, fMax = -1;
        ASSERT_EQ(arbtrend::CalcSymmetricRange(c.bData, c.fMin, c.fMax, c.bBand, c.fBandLow, c.fBandHigh, 5, fMin, fMax),
                  c.bOk);
        if (c.bOk) {
            // The limits are checked just for a successful call; with neither data nor band there
            // is no range to compare.
            EXPECT_NEAR(fMin, c.fWantMin, 1e-5);
            EXPECT_NEAR(fMax, c.fWantMax, 1e-5);
        }
    }
}

TEST(ArbTrendRange, RowsAndLeastBand)
{
    // The row count is height / row + 1, rounded down to an even number so that a row line falls
    // on the centre: 219 / 20 + 1 = 11 gives 10, 220 / 20 + 1 = 12 stays. The half band is half
    // the rows times the smallest price step, so 12 rows at two decimals give 6 * 0.01 = 0.06. The
    // size of the reference counts without its sign, and 1000 is already large.
    struct Case {
        int iHeight, iRow, iDecimals;
        float fRefer;
        int iRows;
        float fBand;
    } aCases[] = {
        {200, 20, 2, 5, 10, 0.05f},    // 11 rows rounded down to 10; half of them in hundredths
        {219, 20, 1, 5, 10, 0.5f},
        {220, 20, 2, 5, 12, 0.06f},
        {200, 20, 0, 5, 10, 5},        // no decimals: whole units
        {200, 20, 2, 1500, 10, 5},     // a large reference: whole units
        {200, 20, 2, -1000, 10, 5},
        {10, 20, 2, 5, 0, 0},          // lower than a row
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.iHeight);
        EXPECT_EQ(arbtrend::MainAxisRowCount(c.iHeight, c.iRow), c.iRows);
        EXPECT_NEAR(arbtrend::MinimumHalfBand(c.iHeight, c.iRow, c.iDecimals, c.fRefer), c.fBand, 1e-6);
    }
}

TEST(ArbTrendRange, RowValuesAndPercentTexts)
{
    // Four rows need five values, both edges included. The step is (0.7 + 0.3) / 4 = 0.25, which
    // puts the second value at -0.3 + 0.25 = -0.05.
    const std::vector<float> a = arbtrend::MainAxisRowValues(-0.3f, 0.7f, 4);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_FLOAT_EQ(a[0], -0.3f);
    EXPECT_FLOAT_EQ(a[1], -0.05f);
    EXPECT_FLOAT_EQ(a[2], 0.2f);  // exactly the middle
    EXPECT_FLOAT_EQ(a[4], 0.7f);  // exactly the maximum
    // Zero rows, as MainAxisRowCount gives for a very low chart, yields no values instead of a
    // division by zero.
    EXPECT_TRUE(arbtrend::MainAxisRowValues(0, 1, 0).empty());

    EXPECT_EQ(arbtrend::PercentAxisText(0.98f, 1), L"2.00");  // below the base: no sign
    EXPECT_EQ(arbtrend::PercentAxisText(1.015f, 1), L"1.50");
    EXPECT_EQ(arbtrend::PercentAxisText(1, 1), L"0.00");
    // The distance is taken relative to the size of the base: 0.5 away from -5 is 10 percent,
    // without a sign.
    EXPECT_EQ(arbtrend::PercentAxisText(-5.5f, -5), L"10.00");  // a negative spread's base
    // A spread's base may be 0, where no percentage exists, so the text stays empty.
    EXPECT_EQ(arbtrend::PercentAxisText(3, 0), L"");
}

TEST(ArbTrendDay, CommonDayOverTheLegsMarkets)
{
    const CMarketIOCTimeInfo Stock = ArbDay({{930, 1130}, {1300, 1500}});
    const CMarketIOCTimeInfo Future = ArbDay({{930, 1130}, {1300, 1515}});
    const CMarketIOCTimeInfo Night = ArbDay({{2100 + 2400, 2300 + 2400}, {900, 1015}, {1030, 1130}, {1330, 1500}});
    // The number in each pair identifies the market. Two legs with the same number don't narrow
    // the day, so the night session stays; different numbers lead to the overlap of their days.
    struct Case {
        const char* pszName;
        std::vector<std::pair<int, const CMarketIOCTimeInfo*>> aDays;
        bool bValid;
        const char* pszSessions;
    } aCases[] = {
        {"legs of one market take its day unchanged", {{1, &Night}, {1, &Night}}, true,
         "21:00-23:00 09:00-10:15 10:30-11:30 13:30-15:00"},
        {"two markets", {{2, &Future}, {1, &Stock}}, true, "09:30-11:30 13:00-15:00"},
        {"three markets", {{1, &Stock}, {2, &Future}, {3, &Night}}, true, "09:30-10:15 10:30-11:30 13:30-15:00"},
        {"a market without a day", {{1, &Stock}, {2, nullptr}}, false, ""},
        {"no market", {}, false, ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The day starts out with a session of its own, 10:00-10:01, which would show up in the
        // text if a result were not written or a failure left the old sessions behind.
        CMarketIOCTimeInfo Main = ArbDay({{1000, 1001}});
        EXPECT_EQ(arbtrend::CommonTradingDay(c.aDays, Main), c.bValid);
        EXPECT_EQ(ArbSessions(Main), c.pszSessions);
        if (!c.bValid) {
            EXPECT_EQ(Main.m_TimeClose, Main.m_TimeOpen);
        }
    }
}

TEST(ArbTrendMinutes, SpreadHighLowAndListComparison)
{
    CArray<CKLine, const CKLine&> a;
    // The high and low of 100 and -100 are deliberately far off. They must be replaced by the
    // largest and smallest of open, close and average, here 3 and -1 out of -1, 2 and 3.
    CKLine k = ArbBar(930, 2);
    k.m_fPriceOpen = -1;
    k.m_fPriceAvg = 3;
    k.m_fPriceHigh = 100;
    k.m_fPriceLow = -100;
    a.Add(k);
    arbtrend::SetSpreadHighLow(a);
    EXPECT_FLOAT_EQ(a[0].m_fPriceHigh, 3);
    EXPECT_FLOAT_EQ(a[0].m_fPriceLow, -1);

    const std::vector<CKLine> aHeld = {ArbBar(930, 1), ArbBar(931, 2)};
    std::vector<CKLine> aNew = aHeld;
    // 0 means that the lists are equal, so a caller can tell whether anything changed.
    EXPECT_EQ(arbtrend::CompareKLineList(aHeld.data(), 2, aNew.data(), 2), 0);
    aNew[1].m_fVolume += 1;  // the newest bar changed
    EXPECT_NE(arbtrend::CompareKLineList(aHeld.data(), 2, aNew.data(), 2), 0);
    EXPECT_NE(arbtrend::CompareKLineList(aHeld.data(), 2, aHeld.data(), 1), 0);
    // Nothing held against new bars has a result of its own, 3. The other differences are checked
    // merely as not 0.
    EXPECT_EQ(arbtrend::CompareKLineList(nullptr, 0, aNew.data(), 2), 3);
}

TEST(ArbTrendAxis, TimeLabelsNeverOverlap)
{
    const UINT C = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    // 09:30 left at the start, 15:00 right at the end, an hour label and a crowding
    // half-hour label next to it.
    const std::vector<arbtrend::T_TimeLabel> aLabels = {
        {0, 30, DT_SINGLELINE | DT_VCENTER | DT_LEFT, 1},
        {100, 30, C, 7},
        {120, 30, C, 15},  // would overlap the hour label: left out
        {200, 30, C, 15},
        {300, 30, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, 1},
        {400, 30, C, 3},   // outside the axis
    };
    const auto aPlaced = arbtrend::PlaceTimeLabels(aLabels, -5, 305, arbtrend::ELabelOrder::ByPriority);
    ASSERT_EQ(aPlaced.size(), aLabels.size());
    // Each label takes 5 pixels of margin on both sides, so a centred text of 30 at 100 covers 80
    // to 120. The bounds of -5 and 305 leave room for the margins of the outer labels. A label
    // that is not shown gets the reversed pair 1, 0, which keeps the results at the indices of
    // their labels.
    const std::pair<int, int> aWant[] = {{-5, 35}, {80, 120}, {1, 0}, {180, 220}, {265, 305}, {1, 0}};
    for (size_t i = 0; i < aPlaced.size(); ++i)
        EXPECT_EQ(aPlaced[i], aWant[i]) << i;
    for (size_t i = 0; i < aPlaced.size(); ++i)
        for (size_t j = i + 1; j < aPlaced.size(); ++j)
            if (aPlaced[i].first < aPlaced[i].second && aPlaced[j].first < aPlaced[j].second) {
                // Spans may touch, since one label's end may equal the next one's start. Hidden
                // labels are skipped by their reversed pair.
                EXPECT_TRUE(aPlaced[i].second <= aPlaced[j].first || aPlaced[j].second <= aPlaced[i].first) << i << j;
            }
}

TEST(ArbTrendAxis, CrowdedLabelsGoByPriorityOrFromTheLeft)
{
    const UINT C = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    // A minor label at 90 and a major one at 110, given out of position order: they cannot both show.
    const std::vector<arbtrend::T_TimeLabel> aLabels = {{110, 30, C, 7}, {90, 30, C, 15}, {200, 30, C, 15}};
    struct {
        arbtrend::ELabelOrder eOrder;
        // By priority the 7 at index 0 beats the 15. From the left, the label at 90 comes first
        // although it is second in the list, so the order goes by position and not by index.
        int iShown;  // which of the two crowding labels shows
    } const aCases[] = {{arbtrend::ELabelOrder::ByPriority, 0}, {arbtrend::ELabelOrder::LeftToRight, 1}};
    for (const auto& c : aCases) {
        const auto aPlaced = arbtrend::PlaceTimeLabels(aLabels, -5, 305, c.eOrder);
        ASSERT_EQ(aPlaced.size(), 3u);
        const int iHidden = 1 - c.iShown;
        EXPECT_LT(aPlaced[size_t(c.iShown)].first, aPlaced[size_t(c.iShown)].second) << c.iShown;
        EXPECT_GT(aPlaced[size_t(iHidden)].first, aPlaced[size_t(iHidden)].second) << c.iShown;
        // The uninvolved label keeps its place in either order, and results stay in the order of
        // the input.
        EXPECT_EQ(aPlaced[2], std::make_pair(180, 220)) << c.iShown;
    }
}

TEST(ArbTrendRange, SubAxisLevels)
{
    // Three steps of (2 + 1) / 3 = 1 from -1 give the four levels -1, 0, 1 and 2, both ends
    // included.
    const std::vector<float> a = arbtrend::SubAxisLevels(-1, 2, 3);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_FLOAT_EQ(a[0], -1);
    EXPECT_FLOAT_EQ(a[1], 0);
    EXPECT_FLOAT_EQ(a[3], 2);
    // An indicator's fixed levels: only those inside the range.
    EXPECT_EQ(arbtrend::FixedLevelsInRange({20, 50, 80}, 30, 90), (std::vector<float>{50, 80}));
    EXPECT_TRUE(arbtrend::FixedLevelsInRange({20}, 30, 90).empty());
}

TEST(ArbTrendCalc, WholeNumberSubAxisLevels)
{
    // A usable range gives four whole levels, starting at the first multiple of the step strictly
    // above the minimum: 1000 to 4600 starts at 2000, not 1000. A fourth level beyond the maximum
    // is pulled back to it, so 5000 becomes 4600 and 400 becomes 300, which may repeat the third.
    struct Case {
        float fMin, fMax;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {0, 300, {100, 200, 300, 300}},    // the base rounds 0 up to its first step
        {12, 312, {100, 200, 300, 312}},   // the first multiple above 12, the last clipped
        {0, 2.5f, {}},                     // no step: the generic levels
        {-10, 90, {}},                     // below zero
        {1000, 4600, {2000, 3000, 4000, 4600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fMin << ".." << c.fMax);
        EXPECT_EQ(arbtrend::WholeSubAxisLevels(c.fMin, c.fMax), c.levels);
    }
}
