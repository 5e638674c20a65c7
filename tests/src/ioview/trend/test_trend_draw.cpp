// The intraday chart's drawing helpers: the time-label packer, the corner date, where the
// information mines land, and the call-auction button test.
#include "ioview/trend/IoViewTrend.h"
#include "trend_test_support.h"
#include "ioview/trend/tick_test_support.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/MemDCEx.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

using Label = CIoViewTrend::T_TimeLabel;

struct LayoutCase {
    const char* name;
    std::vector<Label> labels;
    std::vector<bool> drawn;
};

TEST(TrendDraw, TimeLabelsNeverOverlapAndEarlierOnesWin)
{
    const CRect band(0, 0, 400, 12);
    const std::vector<LayoutCase> cases = {
        {"apart", {{50, 30, DT_CENTER}, {150, 30, DT_CENTER}, {250, 30, DT_CENTER}}, {true, true, true}},
        // The second label overlaps the first: the first keeps its place.
        {"overlap", {{100, 30, DT_CENTER}, {120, 30, DT_CENTER}, {200, 30, DT_CENTER}}, {true, false, true}},
        // A later label that sits left of an earlier one still finds the left rest.
        {"left rest", {{300, 30, DT_CENTER}, {100, 30, DT_CENTER}}, {true, true}},
        // Left of the first label only 10 pixels stay free: too narrow, dropped.
        {"narrow rest", {{31, 30, DT_CENTER}, {5, 1, 0}}, {true, false}},
        // Outside the band nothing is drawn.
        {"outside", {{398, 30, 0}}, {false}},
        // Right alignment puts the text left of its x.
        {"right aligned", {{400 - 5, 30, DT_RIGHT}}, {true}},
    };
    for (const LayoutCase& c : cases) {
        std::vector<CRect> rects;
        std::vector<bool> drawn;
        CIoViewTrend::LayoutTimeLabels(band, c.labels, rects, drawn);
        EXPECT_EQ(drawn, c.drawn) << c.name;
        ASSERT_EQ(rects.size(), c.labels.size()) << c.name;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (drawn[i] && drawn[j]) {
                    EXPECT_FALSE(rects[i].right >= rects[j].left && rects[j].right >= rects[i].left) << c.name;
                }
            }
        }
    }
}

TEST(TrendDraw, LabelRectangleFollowsAlignmentWithMargin)
{
    std::vector<CRect> rects;
    std::vector<bool> drawn;
    CIoViewTrend::LayoutTimeLabels(CRect(0, 2, 500, 14), {{100, 30, DT_CENTER}, {200, 30, DT_RIGHT}, {300, 30, 0}},
                                   rects, drawn);
    EXPECT_EQ(rects[0], CRect(80, 2, 120, 14));
    EXPECT_EQ(rects[1], CRect(165, 2, 205, 14));
    EXPECT_EQ(rects[2], CRect(295, 2, 335, 14));
}

TEST(TrendDraw, CornerDateHasATwoDigitYear)
{
    EXPECT_EQ(CIoViewTrend::FormatCornerDate(ticktest::At(19991231, 930)), CString(L"99/12/31"));
    EXPECT_EQ(CIoViewTrend::FormatCornerDate(ticktest::At(20240603, 930)), CString(L"24/06/03"));
    EXPECT_EQ(CIoViewTrend::FormatCornerDate(ticktest::At(20050107, 930)), CString(L"05/01/07"));
}

TEST(TrendDraw, LandMineKeyIsMarketTime)
{
    EXPECT_EQ(CIoViewTrend::LandMineTimeText(ticktest::At(20240603, 931, 5)), CString(L"2024-06-03 09:31:05"));
}

TEST(TrendDraw, MinesLandOnTheirMinuteNodeAndOnlyForTheShownDay)
{
    using ticktest::At;
    const int d = 20240603;
    const std::vector<int64_t> nodes = {At(d, 930).GetTime(), At(d, 931).GetTime(), At(d, 932).GetTime()};
    const CString dayStart = L"2024-06-03 00:00:00";
    const CString last = CIoViewTrend::LandMineTimeText(At(d, 932, 59));
    const std::vector<CString> keys = {
        L"2024-06-03 15:00:00",  // after the last node: not drawn
        L"2024-06-03 09:31:30",  // inside the 09:31 minute: at 09:31
        L"2024-06-03 09:31:00",  // at 09:31 (two there)
        L"2024-06-03 09:30:40",  // inside the first minute: at the first node
        L"2024-06-03 08:00:00",  // before the first node: at the first
        L"2024-05-31 14:00:00",  // an earlier day: not drawn
    };
    const auto hits = CIoViewTrend::MatchLandMines(keys, nodes, dayStart, last, CString());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits.at(1), std::vector<CString>({keys[1], keys[2]}));
    EXPECT_EQ(hits.at(0), std::vector<CString>({keys[3], keys[4]}));
    // Bars after the shown day: its mines from that day on are passed over.
    const auto skipped = CIoViewTrend::MatchLandMines({L"2024-06-04 10:00:00", keys[2]}, nodes, dayStart,
                                                       L"2024-06-05 00:00:00", L"2024-06-04 00:00:00");
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped.at(1), std::vector<CString>({keys[2]}));
}

TEST(TrendDraw, MineDotGrowsForSeveralAndStaysInsideTheArea)
{
    const CRect mark(96, 10, 104, 18);  // centre (100, 14)
    EXPECT_EQ(CIoViewTrend::LandMineDot(mark, 1, 0, 500), CRect(99, 13, 101, 15));
    EXPECT_EQ(CIoViewTrend::LandMineDot(mark, 2, 0, 500), CRect(98, 12, 101, 15));
    EXPECT_EQ(CIoViewTrend::LandMineDot(mark, 1, 100, 500).left, 100);
    EXPECT_EQ(CIoViewTrend::LandMineDot(mark, 2, 0, 99).right, 99);
}

class CButtonRowTrend : public CIoViewTrend {};

TEST(TrendDraw, AuctionChartSelectedByItsButton)
{
    struct Case {
        std::vector<int> ids;
        int cur;
        bool selected;
    };
    const std::vector<Case> cases = {
        {{}, -1, true},
        {{}, 0, false},
        {{3002, 3000, 3006, 3003}, 2, true},
        {{3002, 3000, 3006, 3003}, 1, false},
        {{3002, 3000, 3006, 3003}, -1, false},
    };
    for (const Case& c : cases) {
        CButtonRowTrend v;
        std::vector<int> aKinds;
        for (int id : c.ids)
            aKinds.push_back(id - 3000);
        trendtest::SetTrendButtons(v, aKinds, c.cur);
        EXPECT_EQ(v.IsAuctionChartSelected(), c.selected) << c.cur;
    }
}

}  // namespace

namespace {

class CLineTrend : public CIoViewTrend {
public:
    using CIoViewTrend::DrawDivideH;
    using CIoViewTrend::DrawDivideV;
};

// The rows (horizontal) or columns (vertical) of a 40 x 40 picture that hold grid pixels,
// and how many pixels each holds.
std::map<int, int> LinesDrawn(const std::function<void(CLineTrend&, CMemDCEx&)>& draw, bool bRows)
{
    CLineTrend v;
    CMemDCEx dc;
    EXPECT_TRUE(dc.Create(40, 40));
    const COLORREF back = RGB(1, 2, 3);
    dc.FillSolidRect(CRect(0, 0, 40, 40), back);
    draw(v, dc);
    std::map<int, int> lines;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (dc.GetPixel(x, y) != back)
                ++lines[bRows ? y : x];
    return lines;
}

CAxisDivide Div(int pos, CAxisDivide::E_LineStyle style)
{
    CAxisDivide d;
    d.m_iPosPixel = pos;
    d.m_eLineStyle = style;
    return d;
}

TEST(TrendDraw, GridLineKindsByTheTable)
{
    using D = CAxisDivide;
    struct Case {
        const char* name;
        std::function<void(CLineTrend&, CMemDCEx&)> draw;
        bool rows;
        std::map<int, int> lines;  // line -> pixels on it (x 10..30 or y 10..30: 21 solid, 11 dotted)
    };
    const std::vector<Case> cases = {
        {"one, price", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideH(&dc, Div(20, D::ELSOne), 10, 30, false, false); }, true, {{20, 21}}},
        {"double, price", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideH(&dc, Div(20, D::ELSDouble), 10, 30, false, false); }, true, {{20, 21}, {21, 21}}},
        {"double, auction volume", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideH(&dc, Div(20, D::ELSDouble), 10, 30, false, true); }, true, {}},
        {"triple, sub", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideH(&dc, Div(20, D::ELSTriple), 10, 30, true, false); }, true, {{19, 21}, {20, 21}, {21, 21}}},
        {"dot, sub", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideH(&dc, Div(20, D::ELSDot), 10, 30, true, false); }, true, {{20, 11}}},
        {"one, two days", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideV(&dc, Div(20, D::ELSOne), 10, 30, true); }, false, {{20, 21}}},
        {"one, one day", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideV(&dc, Div(20, D::ELSOne), 10, 30, false); }, false, {{20, 11}}},
        {"double, vertical", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideV(&dc, Div(20, D::ELSDouble), 10, 30, false); }, false, {{19, 21}, {20, 21}}},
        {"triple, vertical", [](CLineTrend& v, CMemDCEx& dc) { v.DrawDivideV(&dc, Div(20, D::ELSTriple), 10, 30, true); }, false, {{19, 11}, {20, 11}, {21, 11}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesDrawn(c.draw, c.rows), c.lines) << c.name;
}

}  // namespace
