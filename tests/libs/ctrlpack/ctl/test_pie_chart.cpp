// The pie chart: the share of the circle each piece gets, what it refuses, and its drawing.
#include "ctl_test_support.h"

#include "ctrlpack/PieChartCtrl.h"

#include <cmath>
#include <limits>

using namespace ctltest;

TEST(PieChart, PiecesShareTheCircleByTheirValues)
{
    const struct {
        const char* name;
        std::vector<double> values;
        std::vector<double> sweeps;
    } cases[] = {
        {"one piece", {0.4}, {360}},
        {"halves", {1, 1}, {180, 180}},
        {"a quarter", {0.25, 0.75}, {90, 270}},
        {"a piece of 0 gets no slice", {0.5, 0, 0.5}, {180, 0, 180}},
        {"a negative piece gets no slice", {1, -2, 3}, {90, 0, 270}},
        {"only nothing", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPieChartCtrl pie;
        for (double v : c.values)
            ASSERT_TRUE(pie.AddPiece(RGB(200, 0, 0), RGB(255, 255, 255), v, L"x"));
        ASSERT_EQ(pie.GetPieceCount(), int(c.values.size()));
        for (int i = 0; i < pie.GetPieceCount(); ++i)
            EXPECT_NEAR(pie.GetPieceSweep(i), c.sweeps[size_t(i)], 1e-9) << i;
    }
    CPieChartCtrl pie;
    EXPECT_FALSE(pie.AddPiece(0, 0, std::numeric_limits<double>::quiet_NaN(), L"nan"));
    EXPECT_FALSE(pie.AddPiece(0, 0, std::numeric_limits<double>::infinity(), L"inf"));
    EXPECT_EQ(pie.GetPieceCount(), 0);
    pie.SetTitle(L"标题");
    pie.AddPiece(0, 0, 1, L"a");
    pie.Reset();
    EXPECT_EQ(pie.GetPieceCount(), 0);
    EXPECT_EQ(pie.GetTitle(), CString(L"标题"));  // the title stays
}

TEST(PieChart, DrawsEachPieceInItsColour)
{
    CHost host(420, 240);
    CPieChartCtrl pie;
    ASSERT_TRUE(pie.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 240), &host, 3333));
    pie.SetTitle(L"持仓分布");
    // Right half red, left half blue (from the top, clockwise).
    pie.AddPiece(RGB(230, 20, 20), RGB(255, 255, 255), 0.5, L"甲 50.00%");
    pie.AddPiece(RGB(0, 0, 255), RGB(255, 255, 255), 0.5, L"乙 50.00%");
    pt::Pump();
    pt::RenderToPng(host.m_hWnd, pt::OutputPath("ctl_pie_chart.png"));
    CRect rc;
    pie.GetClientRect(&rc);
    const pt::Capture cap = pt::CaptureWindow(pie.m_hWnd);
    ASSERT_GT(cap.width, 0);
    // Find the circle by its red half on the row through the middle of the chart area.
    int red = 0, blue = 0, xRed = -1, xBlue = -1;
    const int y = rc.Height() / 2 + 10;
    for (int x = 0; x < rc.Width() / 2; ++x) {
        const COLORREF c = cap.at(x, y);
        if (Near(c, RGB(230, 20, 20), 30))
            ++red, xRed = x;
        if (Near(c, RGB(0, 0, 255), 30)) {
            ++blue;
            if (xBlue < 0)
                xBlue = x;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    EXPECT_LT(xBlue, xRed);  // blue on the left, red on the right
}

TEST(PieChart, PiecesWithoutLabelsGetNoLegendAndACentredCircle)
{
    CHost host(300, 120);
    CPieChartCtrl pie;
    ASSERT_TRUE(pie.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), &host, 3334));
    pie.AddPiece(RGB(230, 20, 20), RGB(255, 255, 255), 1, CString());
    pt::Pump();
    const pt::Capture cap = pt::CaptureWindow(pie.m_hWnd);
    ASSERT_EQ(cap.width, 300);
    int left = -1, right = -1, boxes = 0;
    for (int x = 0; x < cap.width; ++x)
        if (Near(cap.at(x, 60), RGB(230, 20, 20), 30)) {
            if (left < 0)
                left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    EXPECT_NEAR((left + right) / 2.0, 150, 3);  // centred in the control
    // Nothing red right of the circle: no legend box beside it.
    for (int y = 0; y < cap.height; ++y)
        for (int x = right + 2; x < cap.width; ++x)
            boxes += Near(cap.at(x, y), RGB(230, 20, 20), 30) ? 1 : 0;
    EXPECT_EQ(boxes, 0);
}
