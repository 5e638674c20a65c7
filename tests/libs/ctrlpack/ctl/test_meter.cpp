// The dial gauge: where the needle goes for a value, what it refuses, and what it draws in
// each skin.
#include "ctl_test_support.h"

#include "ctrlpack/Meter.h"

#include <cfloat>
#include <cmath>
#include <limits>

using namespace ctltest;

namespace {

struct T_NeedleCase {
    const char* name;
    double start;
    double value;
    bool accepted;
    double expected;
};

}  // namespace

TEST(MeterNeedle, StaysOnTheScaleAndIgnoresValuesThatAreNoNumbers)
{
    const T_NeedleCase cases[] = {
        {"above the scale", 10, 75, true, 60},
        {"inside", 10, 42.5, true, 42.5},
        {"below the scale", 10, -3, true, 0},
        {"the high end", 10, 60, true, 60},
        {"not a number", 10, std::numeric_limits<double>::quiet_NaN(), false, 10},
        {"infinite", 10, std::numeric_limits<double>::infinity(), false, 10},
        {"the indicator's invalid mark", 10, double(FLT_MAX), false, 10},
    };
    for (const T_NeedleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMeter m;
        ASSERT_TRUE(m.UpdateNeedle(c.start));
        EXPECT_EQ(m.UpdateNeedle(c.value), c.accepted);
        EXPECT_DOUBLE_EQ(m.GetNeedleValue(), c.expected);
    }
}

TEST(MeterNeedle, ScaleRunsClockwiseFromLowerLeftToLowerRight)
{
    CMeter m;
    EXPECT_DOUBLE_EQ(m.GetMinValue(), 0);
    EXPECT_DOUBLE_EQ(m.GetMaxValue(), 60);
    EXPECT_DOUBLE_EQ(m.AngleOfValue(0), 225);
    EXPECT_DOUBLE_EQ(m.AngleOfValue(30), 90);  // straight up at the middle
    EXPECT_DOUBLE_EQ(m.AngleOfValue(60), -45);
    EXPECT_DOUBLE_EQ(m.AngleOfValue(99), -45);
    // An empty or reversed range is refused and the scale kept.
    EXPECT_FALSE(m.SetRange(5, 5));
    EXPECT_FALSE(m.SetRange(10, 0));
    EXPECT_DOUBLE_EQ(m.GetMaxValue(), 60);
    ASSERT_TRUE(m.UpdateNeedle(50));
    ASSERT_TRUE(m.SetRange(0, 40));
    EXPECT_DOUBLE_EQ(m.GetNeedleValue(), 40);  // the needle follows a shrunk scale
}

TEST(MeterNeedle, ValueTextHasTheDecimalsAsked)
{
    CMeter m;
    m.UpdateNeedle(42.4);
    m.SetValueDecimals(0);
    EXPECT_EQ(m.GetValueText(), CString(L"42"));
    m.SetValueDecimals(2);
    EXPECT_EQ(m.GetValueText(), CString(L"42.40"));
    m.SetValueDecimals(-4);
    EXPECT_EQ(m.GetValueDecimals(), 0);
}

class MeterDraw : public SkinTest {};

TEST_F(MeterDraw, NeedlePointsAtItsValueInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        SCOPED_TRACE(skin == ESTBlack ? "black" : "white");
        UseSkin(skin);
        CHost host(300, 300);
        CMeter m;
        ASSERT_TRUE(m.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &host, 2222));
        m.SetValueDecimals(0);
        m.UpdateNeedle(45);
        m.ReconstructControl();
        pt::Pump();
        pt::RenderToPng(host.m_hWnd, pt::OutputPath(skin == ESTBlack ? "ctl_meter_black.png" : "ctl_meter_white.png"));
        const pt::Capture cap = pt::CaptureWindow(m.m_hWnd);
        ASSERT_GT(cap.width, 0);
        EXPECT_TRUE(Near(cap.at(2, 2), m.GetColor(CMeter::EMCBackground)));
        // Half way along the needle at 45 (0 degrees up-right of centre: 0 is straight
        // right) lies the needle's colour; the mirrored place at 15 does not.
        const double cx = 150, cy = 150 + (std::min(150.0, 300 / 1.85) - 6) * 0.08;
        const double r = (std::min(150.0, 300 / 1.85) - 6) * 0.5;
        auto at = [&](double dValue) {
            const double a = m.AngleOfValue(dValue) * 3.14159265358979 / 180.0;
            return cap.at(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy - r * std::sin(a))));
        };
        EXPECT_TRUE(Near(at(45), m.GetColor(CMeter::EMCNeedle), 30));
        EXPECT_FALSE(Near(at(15), m.GetColor(CMeter::EMCNeedle), 30));
        m.DestroyWindow();
    }
}
