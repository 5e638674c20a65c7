// Ellipse-based shapes cover exactly their bounding box, right and bottom edges
// excluded, like Rectangle; arcs, pies and chords stay on their side of the radials.
#include "gdi_pixels.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using gditest::Box;
using gditest::kBlack;
using gditest::kRed;
using gditest::kWhite;

// One shape under test. The lambdas capture nothing, so they convert to this plain function
// pointer, and they fix the extra arguments of RoundRect, Arc, Pie and Chord so that one call fits
// all. The name also steers the test: "pie" skips the symmetry check.
struct ConicCase {
    const char* name;
    BOOL (*draw)(HDC, int, int, int, int);
};
// Lets gtest print the shape's name in the parameter of a failing test instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const ConicCase& c)
{
    return os << c.name;
}

// Radials that meet make the arc a full turn.
const ConicCase kConics[] = {
    {"ellipse", [](HDC h, int l, int t, int r, int b) { return Ellipse(h, l, t, r, b); }},
    {"round_rect", [](HDC h, int l, int t, int r, int b) { return RoundRect(h, l, t, r, b, 7, 5); }},
    {"arc", [](HDC h, int l, int t, int r, int b) { return Arc(h, l, t, r, b, r, t, r, t); }},
    {"pie", [](HDC h, int l, int t, int r, int b) { return Pie(h, l, t, r, b, r, t, r, t); }},
    {"chord", [](HDC h, int l, int t, int r, int b) { return Chord(h, l, t, r, b, r, t, r, t); }},
};

class ConicBounds : public gditest::PixelDC,
                    public ::testing::WithParamInterface<std::tuple<ConicCase, Box>> {};

// The outline comes from the DC's default black pen and the inside from the red brush, so both
// count as ink on the white bitmap.
TEST_P(ConicBounds, CoverTheBoxExactly)
{
    const ConicCase& shape = std::get<0>(GetParam());
    Box b = std::get<1>(GetParam());
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(dc, red);
    shape.draw(dc, b.left, b.top, b.right, b.bottom);
    EXPECT_EQ(Ink(), b);
    // The outline is mirror-symmetric, so neither side is a pixel short.
    std::vector<COLORREF> px = Pixels();
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            bool pen = px[size_t(y) * kW + size_t(x)] == kBlack;
            // The opposite pixel through the box's centre: in the box 10 to 30, x = 10 pairs with
            // 10 + 30 - 1 - 10 = 29. The -1 is there because the right and bottom edges are
            // exclusive.
            int mx = b.left + b.right - 1 - x, my = b.top + b.bottom - 1 - y;
            if (std::string(shape.name) != "pie") { // the pie's radial line is not symmetric
                EXPECT_EQ(pen, px[size_t(my) * kW + size_t(mx)] == kBlack) << x << "," << y;
            }
        }
    // The brush must leave the DC before it is deleted, as GDI does not delete a selected one.
    SelectObject(dc, old);
    DeleteObject(red);
}

// Five shapes times six boxes, with even and odd sizes down to 2x2 and 1x6, where rounding errors
// show first.
INSTANTIATE_TEST_SUITE_P(Sizes, ConicBounds,
                         ::testing::Combine(::testing::ValuesIn(kConics),
                                            ::testing::Values(Box{10, 10, 30, 30}, Box{10, 10, 31, 31},
                                                              Box{5, 20, 45, 31}, Box{20, 4, 29, 60},
                                                              Box{3, 3, 5, 5}, Box{30, 30, 31, 36})),
                         [](const ::testing::TestParamInfo<std::tuple<ConicCase, Box>>& i) {
                             // Only the size goes into the name, for example "pie_40x11". Two
                             // boxes of equal size would give duplicate test names, which gtest
                             // rejects.
                             Box b = std::get<1>(i.param);
                             return std::string(std::get<0>(i.param).name) + "_" +
                                    std::to_string(b.right - b.left) + "x" + std::to_string(b.bottom - b.top);
                         });

using ShapeDC = gditest::PixelDC;

// With no outline the fill stops one pixel before the exclusive edges: 29 and 23 here, not 30 and
// 24.
TEST_F(ShapeDC, EllipseWithoutPenFillsOnePixelLess)
{
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 10, 10, 30, 24);
    EXPECT_EQ(Ink(), (Box{10, 10, 29, 23}));
}

TEST_F(ShapeDC, XorEllipsePaintsOutlineAndInsideOnce)
{
    // White XORed onto black gives white, and a second time gives black again, so a pixel painted
    // by both pen and brush shows up as a hole.
    Clear(kBlack);
    HPEN pen = CreatePen(PS_SOLID, 0, kWhite);
    HBRUSH brush = CreateSolidBrush(kWhite);
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
    SetROP2(dc, R2_XORPEN);
    Ellipse(dc, 8, 8, 40, 30);
    // Every row of the shape is one unbroken run: no pixel was XORed back.
    std::vector<COLORREF> px = Pixels();
    for (int y = 8; y < 30; ++y) {
        int runs = 0;
        bool prev = false;
        for (int x = 0; x < kW; ++x) {
            bool on = px[size_t(y) * kW + size_t(x)] == kWhite;
            // Counts changes from black to white. A hole inside a row makes 2 and an empty row 0,
            // so both fail.
            runs += on && !prev;
            prev = on;
        }
        EXPECT_EQ(runs, 1) << "row " << y;
    }
    EXPECT_EQ(Ink(kBlack), (Box{8, 8, 40, 30}));
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(ShapeDC, PieAndChordKeepToTheirSweep)
{
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    // Counterclockwise from the right (angle 0) to the top (90): the upper right quarter.
    Pie(dc, 10, 10, 50, 50, 50, 30, 30, 10);
    Box pie = Ink();
    EXPECT_EQ(pie.top, 10);
    EXPECT_EQ(pie.right, 50);
    // One pixel of play around the centre (30, 30), where the black radial lines run.
    EXPECT_GE(pie.left, 29);
    EXPECT_LE(pie.bottom, 31);
    // The point lies 12 right of and 12 above the centre, well inside the radius of 20. The next
    // two are its mirror images in quarters outside the sweep.
    EXPECT_EQ(Px(42, 18), kRed);
    EXPECT_EQ(Px(18, 18), kWhite);
    EXPECT_EQ(Px(42, 42), kWhite);

    // The upper half, then (clockwise) the lower half.
    Clear();
    Chord(dc, 10, 10, 50, 50, 50, 30, 10, 30);
    Box upper = Ink();
    EXPECT_EQ(upper.left, 10);
    EXPECT_EQ(upper.top, 10);
    EXPECT_EQ(upper.right, 50);
    EXPECT_LE(upper.bottom, 31);
    EXPECT_EQ(Px(30, 20), kRed);
    Clear();
    // The end points stay the same; only the direction now selects the other half.
    SetArcDirection(dc, AD_CLOCKWISE);
    Chord(dc, 10, 10, 50, 50, 50, 30, 10, 30);
    Box lower = Ink();
    EXPECT_EQ(lower.left, 10);
    EXPECT_GE(lower.top, 29);
    EXPECT_EQ(lower.right, 50);
    EXPECT_EQ(lower.bottom, 50);
    EXPECT_EQ(Px(30, 40), kRed);

    // An arc is the outline alone.
    Clear();
    // Clear restores the DC state it saved, so the clockwise direction would otherwise still apply
    // here.
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    Arc(dc, 10, 10, 50, 50, 50, 30, 10, 30);
    // The red brush is still selected, so a filled arc would be noticed.
    EXPECT_EQ(Count(kRed), 0);
    EXPECT_EQ(Ink().top, 10);
    EXPECT_EQ(Px(30, 40), kWhite);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

} // namespace
