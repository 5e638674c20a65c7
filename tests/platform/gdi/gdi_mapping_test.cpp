// Mapping modes: the window-to-viewport transform in coordinate conversion, drawing,
// text, bitmaps and clipping.
#include "gdi_pixels.h"

#include <cmath>

namespace {

using gditest::Box;
using gditest::kBlack;
using gditest::kRed;
using gditest::kWhite;

// A memory DC (96 dpi) for the coordinate functions.
class MapDC : public ::testing::Test {
protected:
    // The DC is made anew for each test, so it starts in MM_TEXT with 1 x 1 extents, zero origins
    // and GM_COMPATIBLE. Expectations about a "previous" mode or extent rely on that start.
    void SetUp() override { dc = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(dc); }
    HDC dc{};
};

struct MapCase {
    const char* name;
    int mode;
    SIZE winExt, vpExt; // ignored by the fixed modes, which must keep their own
    POINT winOrg, vpOrg;
    POINT logical, device;
    // False where rounding loses the logical value: 2 * 1/3 rounds to device 1, and going back
    // gives 1 * 3 = 3, not 2.
    bool roundTrip;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const MapCase& c)
{
    return os << c.name;
}

// MapDC already derives from ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class LogicalToDevice : public MapDC, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LogicalToDevice, MapsThroughOriginsAndExtents)
{
    const MapCase& c = GetParam();
    // The order matters. The mode comes first because it decides whether the extents below are
    // accepted, and the window extent precedes the viewport extent because MM_ISOTROPIC fits the
    // viewport to the window already set.
    SetMapMode(dc, c.mode);
    SetWindowExtEx(dc, c.winExt.cx, c.winExt.cy, nullptr);
    SetViewportExtEx(dc, c.vpExt.cx, c.vpExt.cy, nullptr);
    SetWindowOrgEx(dc, c.winOrg.x, c.winOrg.y, nullptr);
    SetViewportOrgEx(dc, c.vpOrg.x, c.vpOrg.y, nullptr);
    POINT p = c.logical;
    // Each axis is computed as (logical - winOrg) * vpExt / winExt + vpOrg. For
    // anisotropic_scales_each_axis, x is (10 - 5) * 20 / 10 + 4 = 14 and y is (10 - 5) * 30 / 10 +
    // 6 = 21.
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, c.device.x);
    EXPECT_EQ(p.y, c.device.y);
    if (c.roundTrip) {
        ASSERT_TRUE(DPtoLP(dc, &p, 1));
        EXPECT_EQ(p.x, c.logical.x);
        EXPECT_EQ(p.y, c.logical.y);
    }
}

// The fixed metric and English modes put 96 pixels on an inch with y upwards, so a negative
// logical y gives a positive device offset. In lometric, 254 units make an inch: x is 127 * 96 /
// 254 + 10 = 58 and y is 254 * 96 / 254 + 10 = 106. The lambda at the end turns the names into
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, LogicalToDevice,
    ::testing::Values(
        MapCase{"text_origins", MM_TEXT, {7, 7}, {3, 3}, {5, 5}, {10, 20}, {3, 4}, {8, 19}, true},
        MapCase{"anisotropic_scales_each_axis", MM_ANISOTROPIC, {10, 10}, {20, 30}, {5, 5}, {4, 6}, {10, 10}, {14, 21},
                true},
        MapCase{"anisotropic_y_up", MM_ANISOTROPIC, {100, 100}, {50, -50}, {0, 0}, {0, 60}, {20, 40}, {10, 40}, true},
        MapCase{"anisotropic_rounds_to_nearest", MM_ANISOTROPIC, {3, 3}, {1, 1}, {0, 0}, {0, 0}, {2, -2}, {1, -1},
                false},
        MapCase{"isotropic_shrinks_x", MM_ISOTROPIC, {100, 100}, {400, -200}, {0, 0}, {0, 0}, {50, 50}, {100, -100},
                true},
        MapCase{"lometric", MM_LOMETRIC, {1, 1}, {1, 1}, {0, 0}, {10, 10}, {127, -254}, {58, 106}, true},
        MapCase{"himetric", MM_HIMETRIC, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {2540, -5080}, {96, 192}, true},
        MapCase{"loenglish", MM_LOENGLISH, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {100, -50}, {96, 48}, true},
        MapCase{"hienglish", MM_HIENGLISH, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {1000, 1000}, {96, -96}, true},
        MapCase{"twips_with_window_origin", MM_TWIPS, {1, 1}, {1, 1}, {1440, 0}, {0, 0}, {2880, -720}, {96, 48},
                true}),
    [](const ::testing::TestParamInfo<MapCase>& i) { return std::string(i.param.name); });

struct IsoCase {
    SIZE win, asked, expected;
};
class IsotropicExtents : public MapDC, public ::testing::WithParamInterface<IsoCase> {};

TEST_P(IsotropicExtents, ShrinkOneViewportExtentKeepingSigns)
{
    const IsoCase& c = GetParam();
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, c.win.cx, c.win.cy, nullptr);
    SetViewportExtEx(dc, c.asked.cx, c.asked.cy, nullptr);
    SIZE got{};
    GetViewportExtEx(dc, &got);
    EXPECT_EQ(got.cx, c.expected.cx);
    EXPECT_EQ(got.cy, c.expected.cy);
    // Setting the window extent last fixes the viewport extent too.
    SetWindowExtEx(dc, 1, 1, nullptr);
    // With a 1 x 1 window the square 1000 x 1000 viewport is kept whole. Without that neutral
    // window it would be shrunk to the case's own proportions, and the result below would vary
    // from case to case.
    SetViewportExtEx(dc, 1000, 1000, nullptr);
    SetWindowExtEx(dc, 10, 20, nullptr);
    // The scales are now 1000 / 10 = 100 across and 1000 / 20 = 50 down. The smaller one wins, so
    // the x extent shrinks to 10 * 50 = 500 and y stays.
    GetViewportExtEx(dc, &got);
    EXPECT_EQ(got.cx, 500);
    EXPECT_EQ(got.cy, 1000);
}

// The axis with the larger scale shrinks, and only the viewport's own signs survive. For window 10
// x 20 and viewport -50 x -50 the scales are 5 and 2.5, so x becomes -(10 * 2.5) = -25. The
// negative window extent in the third case does not make the result negative.
INSTANTIATE_TEST_SUITE_P(Cases, IsotropicExtents,
                         ::testing::Values(IsoCase{{100, 100}, {400, -200}, {200, -200}},
                                           IsoCase{{100, 50}, {100, 100}, {100, 50}},
                                           IsoCase{{-100, 100}, {300, 100}, {100, 100}},
                                           IsoCase{{10, 20}, {-50, -50}, {-25, -50}},
                                           IsoCase{{100, 100}, {100, 100}, {100, 100}}));

// One DC is carried through a chain of modes, so each expected "old" value is the state left by
// the step before it; inserting or reordering calls shifts the later expectations.
TEST_F(MapDC, ExtentsChangeOnlyInUserModesAndReportPreviousValues)
{
    SIZE old{}, ext{};
    // MM_TEXT ignores extents but the call succeeds and reports the current ones.
    EXPECT_TRUE(SetWindowExtEx(dc, 5, 6, &old));
    EXPECT_EQ(old.cx, 1);
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1);

    EXPECT_EQ(SetMapMode(dc, MM_LOMETRIC), MM_TEXT);
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 254);
    EXPECT_EQ(ext.cy, 254);
    // A fixed mode accepts the call and reports its current extents but keeps them, as the
    // read-back of -96 shows.
    EXPECT_TRUE(SetViewportExtEx(dc, 1, 1, &old));
    EXPECT_EQ(old.cx, 96);
    EXPECT_EQ(old.cy, -96);
    GetViewportExtEx(dc, &ext);
    EXPECT_EQ(ext.cy, -96);

    // The user modes start from the extents the previous mode had.
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_LOMETRIC);
    GetViewportExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 96);
    EXPECT_EQ(ext.cy, -96);
    EXPECT_TRUE(SetWindowExtEx(dc, 10, 20, &old));
    EXPECT_EQ(old.cx, 254);
    // The arguments are numerator and denominator for x, then for y: 10 * 2 / 1 = 20 and 20 * 1 /
    // 2 = 10.
    EXPECT_TRUE(ScaleWindowExtEx(dc, 2, 1, 1, 2, &old));
    EXPECT_EQ(old.cx, 10);
    EXPECT_EQ(old.cy, 20);
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 20);
    EXPECT_EQ(ext.cy, 10);
    // The viewport still has the 96 x -96 inherited from MM_LOMETRIC: 96 * 1 / 2 = 48 and -96 * 3
    // / 1 = -288, with the sign kept.
    EXPECT_TRUE(ScaleViewportExtEx(dc, 1, 2, 3, 1, &old));
    GetViewportExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 48);
    EXPECT_EQ(ext.cy, -288);
    // A zero denominator is refused, and so is a zero extent in the next call.
    EXPECT_FALSE(ScaleViewportExtEx(dc, 1, 0, 1, 1, nullptr));
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr));

    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ANISOTROPIC);
    GetViewportExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1);
    EXPECT_EQ(ext.cy, 1);
}

TEST_F(MapDC, WorldTransformAppliesInAdvancedModeBeforeTheMapping)
{
    // The members are eM11, eM12, eM21, eM22, eDx, eDy: the first matrix doubles both axes, the
    // second moves x by 10.
    XFORM scale2{2, 0, 0, 2, 0, 0}, shift{1, 0, 0, 1, 10, 0};
    EXPECT_FALSE(SetWorldTransform(dc, &scale2)); // compatible mode refuses it
    ASSERT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    ASSERT_TRUE(SetWorldTransform(dc, &shift));
    // The viewport origin belongs to the later mapping step, so both show in one point: x = 1 + 10
    // from the world transform, y = 1 + 5 from the origin.
    SetViewportOrgEx(dc, 0, 5, nullptr);
    POINT p{1, 1};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 6);
    // Left-multiplied transforms apply first, right-multiplied ones last.
    ModifyWorldTransform(dc, &scale2, MWT_LEFTMULTIPLY);
    p = POINT{1, 1};
    LPtoDP(dc, &p, 1);
    // Scaling runs first and the shift after it: 1 * 2 + 10 = 12.
    EXPECT_EQ(p.x, 12);
    // MWT_IDENTITY ignores the matrix argument, so passing shift here only resets the transform.
    ModifyWorldTransform(dc, &shift, MWT_IDENTITY);
    SetWorldTransform(dc, &shift);
    ModifyWorldTransform(dc, &scale2, MWT_RIGHTMULTIPLY);
    p = POINT{1, 1};
    LPtoDP(dc, &p, 1);
    // Now the shift runs first and its result is doubled: (1 + 10) * 2 = 22. DPtoLP below inverts
    // the whole chain, 22 / 2 - 10 = 1.
    EXPECT_EQ(p.x, 22);
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p.x, 1);
    // Back to compatible mode only with the identity.
    EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), 0);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), GM_ADVANCED);
}

// ---- drawing under a mapping --------------------------------------------------------------------
// Logical (x, y) lands on device (2(x - 5) + 4, 2(y - 5) + 6).
class ScaledDC : public gditest::PixelDC {
protected:
    // The base set-up has to run first, since Scale works on dc.
    void SetUp() override
    {
        PixelDC::SetUp();
        Scale();
    }
    // Kept apart from SetUp so that a test which has switched to another mapping can return to
    // this one. The factor is 20 / 10 = 2 on both axes.
    void Scale()
    {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 10, 10, nullptr);
        SetViewportExtEx(dc, 20, 20, nullptr);
        SetWindowOrgEx(dc, 5, 5, nullptr);
        SetViewportOrgEx(dc, 4, 6, nullptr);
    }
};

struct ShapeCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture; they work only on the
    // HDC passed in.
    void (*draw)(HDC);
    // Expected bounds in device pixels, with right and bottom exclusive: a single pixel at (8, 10)
    // is {8, 10, 9, 11}.
    Box device;
};
std::ostream& operator<<(std::ostream& os, const ShapeCase& c)
{
    return os << c.name;
}
class ScaledShapes : public ScaledDC, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScaledShapes, LandWhereTheMappingPutsThem)
{
    // Shapes such as Rectangle and Polygon fill with the selected brush, while the fill_rect and
    // region cases pass their own. A stock brush needs no deletion.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    GetParam().draw(dc);
    EXPECT_EQ(Ink(), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Drawing, ScaledShapes,
    ::testing::Values(
        ShapeCase{"fill_rect",
                  [](HDC h) {
                      RECT r{5, 5, 10, 10};
                      FillRect(h, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                  },
                  Box{4, 6, 14, 16}},
        ShapeCase{"rectangle", [](HDC h) { Rectangle(h, 5, 5, 10, 10); }, Box{4, 6, 14, 16}},
        ShapeCase{"ellipse", [](HDC h) { Ellipse(h, 5, 5, 10, 10); }, Box{4, 6, 14, 16}},
        ShapeCase{"round_rect", [](HDC h) { RoundRect(h, 5, 5, 10, 10, 2, 2); }, Box{4, 6, 14, 16}},
        ShapeCase{"polygon",
                  [](HDC h) {
                      // The vertices land on (4, 6), (14, 6) and (14, 16). The outline paints the
                      // vertex pixels themselves, so the bounds reach 15 and 17, one further than
                      // for Rectangle with the same corners.
                      POINT pts[] = {{5, 5}, {10, 5}, {10, 10}};
                      Polygon(h, pts, 3);
                  },
                  Box{4, 6, 15, 17}},
        ShapeCase{"line",
                  [](HDC h) {
                      // The end point maps to x = 14 and is left out, so the right bound is 14.
                      // The pen stays one pixel thick in spite of the scale, giving rows 6 to 7.
                      MoveToEx(h, 5, 5, nullptr);
                      LineTo(h, 10, 5);
                  },
                  Box{4, 6, 14, 7}},
        ShapeCase{"wide_pen_scales",
                  [](HDC h) {
                      LOGBRUSH lb{BS_SOLID, 0, 0};
                      // A geometric pen has its width in logical units, so 2 becomes 4 pixels,
                      // centred on device y = 2 * (8 - 5) + 6 = 12 and covering 10 to 14. Flat
                      // caps keep the ends at x = 4 and 14; square or round ones would extend past
                      // them.
                      HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 2, &lb, 0, nullptr);
                      HGDIOBJ old = SelectObject(h, pen);
                      MoveToEx(h, 5, 8, nullptr);
                      LineTo(h, 10, 8);
                      SelectObject(h, old);
                      DeleteObject(pen);
                  },
                  Box{4, 10, 14, 14}},
        ShapeCase{"pattern_blt", [](HDC h) { PatBlt(h, 6, 6, 2, 3, BLACKNESS); }, Box{6, 8, 10, 14}},
        ShapeCase{"set_pixel", [](HDC h) { SetPixelV(h, 7, 7, kBlack); }, Box{8, 10, 9, 11}},
        ShapeCase{"region",
                  [](HDC h) {
                      // FillRgn takes the region in logical units, so (5, 5)-(7, 6) fills (4,
                      // 6)-(8, 8). Clip regions differ in this.
                      HRGN r = CreateRectRgn(5, 5, 7, 6);
                      FillRgn(h, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                      DeleteObject(r);
                  },
                  Box{4, 6, 8, 8}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST_F(ScaledDC, BitBltStretchesToTheDeviceSizeOfItsDestination)
{
    // The new DC has its own default MM_TEXT mapping, so source coordinates are plain pixels and
    // only the destination is scaled.
    HDC src = CreateCompatibleDC(dc);
    HBITMAP sb = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ so = SelectObject(src, sb);
    // Each source pixel gets its own colour, so a sample from the result tells which source pixel
    // it came from.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixelV(src, x, y, RGB(x * 60, y * 60, 7));
    // The 4 x 4 logical size becomes 8 x 8 device pixels, and source pixel (x, y) fills the 2 x 2
    // block at (4 + 2x, 6 + 2y). Device (11, 13) therefore shows source (3, 3).
    BitBlt(dc, 5, 5, 4, 4, src, 0, 0, SRCCOPY);
    EXPECT_EQ(Ink(), (Box{4, 6, 12, 14}));
    EXPECT_EQ(Px(4, 6), RGB(0, 0, 7));
    EXPECT_EQ(Px(5, 7), RGB(0, 0, 7));
    EXPECT_EQ(Px(6, 6), RGB(60, 0, 7));
    EXPECT_EQ(Px(11, 13), RGB(180, 180, 7));
    // The bitmap must be out of the DC before it is deleted.
    SelectObject(src, so);
    DeleteObject(sb);
    DeleteDC(src);
}

TEST_F(ScaledDC, TextUsesTheFontAtItsDeviceSizeAndReportsLogicalSizes)
{
    // The same text in MM_TEXT with a font twice the size is the reference.
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // A negative height asks for character height rather than cell height. Here it is 24 pixels,
    // which the -12 font below reaches through the scale of 2.
    HFONT big = CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, big);
    SetBkColor(dc, kRed);
    // Device (4, 6) is where logical (5, 5) lands under Scale, so the two drawings can be compared
    // pixel for pixel.
    TextOutW(dc, 4, 6, L"Mg", 2);
    SIZE refExtent{};
    GetTextExtentPoint32W(dc, L"Mg", 2, &refExtent);
    TEXTMETRICW refTm{};
    GetTextMetricsW(dc, &refTm);
    std::vector<COLORREF> reference = Pixels();
    // Guards the comparison below: if no text background were painted, two blank bitmaps would
    // match and prove nothing.
    ASSERT_GT(Count(kRed), 0);

    Clear();
    Scale();
    HFONT small = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    SelectObject(dc, small);
    TextOutW(dc, 5, 5, L"Mg", 2);
    EXPECT_TRUE(Pixels() == reference);
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"Mg", 2, &extent);
    // Logical sizes are the device sizes divided by the scale of 2 and rounded, halves going up:
    // 33 pixels would be reported as 17.
    EXPECT_EQ(extent.cx, int(std::lround(refExtent.cx / 2.0)));
    EXPECT_EQ(extent.cy, int(std::lround(refExtent.cy / 2.0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    EXPECT_EQ(tm.tmHeight, int(std::lround(refTm.tmHeight / 2.0)));
    // DrawText measures in logical units too.
    RECT rc{5, 5, 5, 5};
    // DT_CALCRECT draws nothing and only resizes rc, so the empty starting rectangle is enough.
    DrawTextW(dc, L"Mg", 2, &rc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(rc.right - rc.left, extent.cx);
    SelectObject(dc, oldFont);
    DeleteObject(big);
    DeleteObject(small);
}

TEST_F(ScaledDC, ClipRectanglesAreLogicalAndClipRegionsAreDevice)
{
    // Reaches far beyond the clip on every side, so the painted bounds are those of the clip
    // itself.
    RECT all{-100, -100, 100, 100};
    IntersectClipRect(dc, 5, 5, 8, 8);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 8);
    EXPECT_TRUE(PtVisible(dc, 7, 7));
    // The right edge is exclusive, as in the rectangle that set it.
    EXPECT_FALSE(PtVisible(dc, 8, 7));
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Ink(), (Box{4, 6, 10, 12}));

    Clear();
    // This cuts into the clip already in force: removing logical x 5 to 6 over its full height
    // leaves 6 to 8, which is device 6 to 10.
    ExcludeClipRect(dc, 5, 5, 6, 8);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Ink(), (Box{6, 6, 10, 12}));

    Clear();
    HRGN rgn = CreateRectRgn(0, 0, 3, 3);
    // Replaces the earlier clip rather than intersecting it, and is not mapped: taken as logical,
    // 0 to 3 would land on device x -6 to 0. GDI keeps a copy of the region, so the caller still
    // owns rgn and deletes it.
    SelectClipRgn(dc, rgn);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Ink(), (Box{0, 0, 3, 3}));
    DeleteObject(rgn);
}

TEST_F(ScaledDC, MetricModeDrawsWithYUpwards)
{
    SetMapMode(dc, MM_LOMETRIC);
    // SetMapMode replaces the extents but leaves the origins from Scale, so both are set again
    // here.
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 10, 10, nullptr);
    // 25.4 mm wide, 12.7 mm down: 96 x 48 pixels, cut at the bitmap's edge.
    RECT r{0, 0, 127, -127};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // 127 units * 96 / 254 = 48 pixels, from 10 to 58 on each axis. The negative bottom runs down
    // the bitmap because y points up.
    EXPECT_EQ(Ink(), (Box{10, 10, 58, 58}));
    Clear();
    // Ellipse takes the selected brush, unlike FillRect above, which was handed one.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 0, 0, 127, -127);
    EXPECT_EQ(Ink(), (Box{10, 10, 58, 58}));
    Clear();
    // Text hangs down from its reference point as on the screen.
    SetBkColor(dc, kRed);
    // With the default top-left alignment, logical (0, 0) puts the corner of the text cell at
    // device (10, 10). The red background makes that cell visible, so the bounds do not depend on
    // the glyph's shape.
    TextOutW(dc, 0, 0, L"A", 1);
    Box text = Ink();
    EXPECT_EQ(text.left, 10);
    EXPECT_EQ(text.top, 10);
    EXPECT_GT(text.bottom, 10);
}

} // namespace
