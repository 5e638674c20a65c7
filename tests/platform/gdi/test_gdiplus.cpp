// The GDI+ layer: geometry conversions, pixel placement, images, text, and
// drawing through a GDI device context.
#include "gdiplus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

// Reads one pixel as a packed 0xAARRGGBB value. A failed GetPixel is recorded as a non-fatal
// failure, so the calling test goes on with whatever the Color object holds and may report a
// second mismatch.
ARGB Px(Bitmap& b, INT x, INT y)
{
    Color c;
    EXPECT_EQ(Ok, b.GetPixel(x, y, &c));
    return c.GetValue();
}

// Number of pixels of `bmp` inside [x0,x1)x[y0,y1) equal to `v`.
int Count(Bitmap& bmp, ARGB v, INT x0 = 0, INT y0 = 0, INT x1 = -1, INT y1 = -1)
{
    // A negative limit stands for the bitmap's full width or height, so Count(bmp, v) scans the
    // whole image. A limit of 0 is kept as given and yields an empty range with count 0.
    if (x1 < 0)
        x1 = INT(bmp.GetWidth());
    if (y1 < 0)
        y1 = INT(bmp.GetHeight());
    // Goes through Px for each position, so a rectangle reaching outside the bitmap produces test
    // failures rather than being clipped silently.
    int n = 0;
    for (INT y = y0; y < y1; ++y)
        for (INT x = x0; x < x1; ++x)
            n += Px(bmp, x, y) == v;
    return n;
}

// Brackets each test with library startup and shutdown. GDI+ objects must be destroyed before the
// shutdown call; locals of a test body meet this because gtest runs TearDown after the body has
// returned.
class GdiplusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GdiplusStartupInput input;
        // A fatal failure here makes gtest skip the test body, but TearDown still runs and then
        // passes on the token's initial 0.
        ASSERT_EQ(Ok, GdiplusStartup(&token, &input, nullptr));
        EXPECT_NE(0u, token);
    }
    void TearDown() override { GdiplusShutdown(token); }
    // Starts at 0 so that the check in SetUp shows the startup call really wrote a token.
    ULONG_PTR token = 0;
};

// ---- curves and paths ------------------------------------------------------------------------

TEST_F(GdiplusTest, CardinalSplineBecomesBeziersWithTensionOverThreeTangents)
{
    // Three points give two Bezier segments, so the path holds 1 + 2 * 3 = 7 points: the start,
    // then two controls and an end point per segment. The middle tangent is (20,0) - (0,0) =
    // (20,0), and one sixth of it puts the controls 20/6 to the left and right of (10,10).
    PointF pts[3] = {PointF(0, 0), PointF(10, 10), PointF(20, 0)};
    GraphicsPath path;
    ASSERT_EQ(Ok, path.AddCurve(pts, 3)); // tension 0.5 -> factor 1/6
    ASSERT_EQ(7, path.GetPointCount());
    PointF got[7];
    BYTE types[7];
    ASSERT_EQ(Ok, path.GetPathPoints(got, 7));
    ASSERT_EQ(Ok, path.GetPathTypes(types, 7));
    // End tangents use the end point itself as the missing neighbour.
    const PointF want[7] = {PointF(0, 0),           PointF(10.f / 6, 10.f / 6), PointF(10 - 20.f / 6, 10),
                            PointF(10, 10),         PointF(10 + 20.f / 6, 10),  PointF(20 - 10.f / 6, 10.f / 6),
                            PointF(20, 0)};
    for (int i = 0; i < 7; ++i) {
        // The expected values are built in float from divisions by 6, so a small tolerance is used
        // in place of exact equality.
        EXPECT_NEAR(want[i].X, got[i].X, 1e-4) << i;
        EXPECT_NEAR(want[i].Y, got[i].Y, 1e-4) << i;
    }
    EXPECT_EQ(PathPointTypeStart, types[0]);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(PathPointTypeBezier, types[i]) << i;

    // Tension 1 doubles the control offsets; tension 0 gives straight segments.
    GraphicsPath taut;
    // The factor is now 1/3: the first control moves to 10/3, and the second to 10 - 20/3, about
    // 3.33.
    ASSERT_EQ(Ok, taut.AddCurve(pts, 3, 1.0f));
    ASSERT_EQ(Ok, taut.GetPathPoints(got, 7));
    EXPECT_NEAR(10.f / 3, got[1].X, 1e-4);
    EXPECT_NEAR(10 - 20.f / 3, got[2].X, 1e-4);
    GraphicsPath straight;
    ASSERT_EQ(Ok, straight.AddCurve(pts, 3, 0.0f));
    ASSERT_EQ(Ok, straight.GetPathPoints(got, 7));
    // With factor 0 both controls collapse onto the segment's end points, x = 0 and x = 10.
    EXPECT_NEAR(0, got[1].X, 1e-6);
    EXPECT_NEAR(10, got[2].X, 1e-6);
}

// Compares a partial curve with the same stretch of the full one, then checks how a closed curve
// is stored.
TEST_F(GdiplusTest, CurveSegmentsAndClosedCurves)
{
    PointF pts[4] = {PointF(0, 0), PointF(10, 10), PointF(20, 0), PointF(30, 10)};
    GraphicsPath whole, part;
    ASSERT_EQ(Ok, whole.AddCurve(pts, 4));
    // The arguments after the point count are the index of the first point and the number of
    // segments, so this adds just the piece from pts[1] to pts[2].
    ASSERT_EQ(Ok, part.AddCurve(pts, 4, 1, 1, 0.5f));
    // Four points make three segments, 1 + 3 * 3 = 10 path points, while one segment alone makes 1
    // + 3 = 4.
    ASSERT_EQ(10, whole.GetPointCount());
    ASSERT_EQ(4, part.GetPointCount());
    PointF w[10], p[4];
    whole.GetPathPoints(w, 10);
    part.GetPathPoints(p, 4);
    // The middle segment keeps the tangents computed from all the points.
    for (int i = 0; i < 4; ++i) {
        // Segment 1 starts at index 3 of the full path, because the start point and the first
        // segment take indices 0 to 3 and the end point is shared.
        EXPECT_FLOAT_EQ(w[3 + i].X, p[i].X);
        EXPECT_FLOAT_EQ(w[3 + i].Y, p[i].Y);
    }
    // Two segments from index 2 would need pts[4], one past the last of the four points, so the
    // call is rejected.
    EXPECT_EQ(InvalidParameter, part.AddCurve(pts, 4, 2, 2, 0.5f));

    GraphicsPath closed;
    // Closing adds a segment from the last point back to the first: three points give three
    // segments and 1 + 3 * 3 = 10 path points.
    ASSERT_EQ(Ok, closed.AddClosedCurve(pts, 3));
    ASSERT_EQ(10, closed.GetPointCount());
    BYTE t[10];
    closed.GetPathTypes(t, 10);
    // The close flag is combined with the point type on the last point; it takes no extra point of
    // its own.
    EXPECT_EQ(PathPointTypeBezier | PathPointTypeCloseSubpath, t[9]);
}

TEST_F(GdiplusTest, PathFiguresConnectLikeGdiplus)
{
    GraphicsPath path;
    path.AddLine(0, 0, 10, 0);
    path.AddLine(10, 0, 10, 10); // shares the last point: no extra point
    path.AddLine(20, 20, 30, 30); // joined by a line
    // The points are (0,0), (10,0), (10,10), (20,20) and (30,30). The gap from (10,10) to (20,20)
    // needs no point of its own, since a line-type point already implies a line from the one
    // before it.
    EXPECT_EQ(5, path.GetPointCount());
    // Ends the figure, so the rectangle that follows opens a new one with a start point instead of
    // being joined to (30,30).
    path.CloseFigure();
    path.AddRectangle(Rect(0, 0, 5, 5));
    ASSERT_EQ(9, path.GetPointCount());
    BYTE t[9];
    path.GetPathTypes(t, 9);
    // Index 4 is the last point of the first figure and index 8 the last of the rectangle; both
    // carry the close flag. Index 5 begins the second figure.
    EXPECT_EQ(PathPointTypeLine | PathPointTypeCloseSubpath, t[4]);
    EXPECT_EQ(PathPointTypeStart, t[5]);
    EXPECT_EQ(PathPointTypeLine | PathPointTypeCloseSubpath, t[8]);

    GraphicsPath arc;
    // A quarter turn fits in one Bezier, hence 4 points. The box 100 x 50 has its centre at
    // (50,25), which gives the end points checked below.
    ASSERT_EQ(Ok, arc.AddArc(0.f, 0.f, 100.f, 50.f, 0.f, 90.f));
    ASSERT_EQ(4, arc.GetPointCount());
    PointF a[4];
    arc.GetPathPoints(a, 4);
    EXPECT_NEAR(100, a[0].X, 1e-3); // angle 0: right end of the ellipse
    EXPECT_NEAR(25, a[0].Y, 1e-3);
    EXPECT_NEAR(50, a[3].X, 1e-3); // 90 degrees clockwise: bottom
    EXPECT_NEAR(50, a[3].Y, 1e-3);

    GraphicsPath ellipse;
    ellipse.AddEllipse(10, 20, 40, 30);
    // Four quarter arcs that share their joints: 1 + 4 * 3 = 13 points.
    EXPECT_EQ(13, ellipse.GetPointCount());
    RectF b;
    ASSERT_EQ(Ok, ellipse.GetBounds(&b));
    EXPECT_NEAR(10, b.X, 1e-3);
    EXPECT_NEAR(20, b.Y, 1e-3);
    EXPECT_NEAR(40, b.Width, 1e-3);
    EXPECT_NEAR(30, b.Height, 1e-3);
    EXPECT_TRUE(ellipse.IsVisible(30, 35));
    // (11,21) is inside the bounding box but outside the curve: with centre (30,35) and radii 20
    // and 15, (19/20)^2 + (14/15)^2 is about 1.77, more than 1. The hit test therefore has to
    // follow the outline, not the bounds.
    EXPECT_FALSE(ellipse.IsVisible(11, 21));
}

TEST_F(GdiplusTest, AddStringOutlinesTextInsideItsBox)
{
    FontFamily fam(L"Arial");
    GraphicsPath path;
    // The length -1 means the string is null-terminated. The size 40 is the em height in the
    // path's own units, and the point is the top-left corner of the text, not its baseline.
    ASSERT_EQ(Ok, path.AddString(L"Hi", -1, &fam, FontStyleBold, 40, PointF(10, 20), nullptr));
    EXPECT_GT(path.GetPointCount(), 8);
    RectF b;
    path.GetBounds(&b);
    // The outline starts strictly right of and below the origin because the glyphs have side
    // bearings and the line has space above the capitals. The lower limit is 20 + 40 * 1.2 = 68.
    EXPECT_GT(b.X, 10);
    EXPECT_GT(b.Y, 20);
    EXPECT_LT(b.GetBottom(), 20 + 40 * 1.2f);
    EXPECT_GT(b.Height, 20);
    Bitmap bmp(100, 80, PixelFormat32bppARGB);
    Graphics g(&bmp);
    SolidBrush black(Color::Black);
    ASSERT_EQ(Ok, g.FillPath(&black, &path));
    // The bitmap starts as all zero, so pixels that differ from 0 are those the fill touched. The
    // bounds are loose because exact glyph shapes depend on the installed font.
    EXPECT_GT(100 * 80 - Count(bmp, 0), 100);
}

// Fixes the order in which transforms combine; the default call and the append call give different
// results for the same two steps.
TEST_F(GdiplusTest, MatrixOrderAndInversion)
{
    Matrix m;
    m.Translate(10, 0);
    m.Scale(2, 2); // prepended: scale first, then translate
    PointF p(1, 1);
    m.TransformPoints(&p);
    // (1,1) is scaled to (2,2) and then moved to (12,2). Had the translation come first, x would
    // be (1 + 10) * 2 = 22, the result of the append case below.
    EXPECT_FLOAT_EQ(12, p.X);
    EXPECT_FLOAT_EQ(2, p.Y);

    Matrix a;
    a.Translate(10, 0);
    a.Scale(2, 2, MatrixOrderAppend); // translate first, then scale
    PointF q(1, 1);
    a.TransformPoints(&q);
    EXPECT_FLOAT_EQ(22, q.X);

    Matrix r;
    r.Rotate(90); // clockwise on screen: +x goes to +y
    PointF v(1, 0);
    r.TransformPoints(&v);
    EXPECT_NEAR(0, v.X, 1e-6);
    EXPECT_NEAR(1, v.Y, 1e-6);

    // p still holds the transformed point (12,2), so applying the inverse must bring back the
    // original (1,1).
    ASSERT_EQ(Ok, m.Invert());
    m.TransformPoints(&p);
    EXPECT_NEAR(1, p.X, 1e-5);
    EXPECT_NEAR(1, p.Y, 1e-5);
    // All four linear elements are 0, so the determinant is 0 and no inverse exists; the offsets
    // (1,1) don't change that.
    Matrix singular(0, 0, 0, 0, 1, 1);
    EXPECT_EQ(InvalidParameter, singular.Invert());
}

TEST_F(GdiplusTest, RegionCombination)
{
    // Follows one region through several operations: the union covers x 0-10 and 20-30, the
    // exclusion leaves 5-10 and 20-30, and the intersection leaves 5-8.
    Region r(Rect(0, 0, 10, 10));
    r.Union(Rect(20, 0, 10, 10));
    EXPECT_TRUE(r.IsVisible(5, 5));
    EXPECT_TRUE(r.IsVisible(25, 5));
    EXPECT_FALSE(r.IsVisible(15, 5));
    r.Exclude(Rect(0, 0, 5, 10));
    EXPECT_FALSE(r.IsVisible(2, 5));
    EXPECT_TRUE(r.IsVisible(7, 5));
    r.Intersect(Rect(0, 0, 8, 8));
    Rect b;
    // The null argument stands for the Graphics, which isn't needed here since the result is asked
    // for as integer bounds without a device transform.
    r.GetBounds(&b, nullptr);
    EXPECT_EQ(5, b.X);
    EXPECT_EQ(8, b.GetRight());

    // A default-constructed region covers the whole plane, which is why the empty region further
    // down needs an explicit MakeEmpty.
    Region inf;
    EXPECT_TRUE(inf.IsInfinite(nullptr));
    inf.Intersect(Rect(1, 1, 2, 2));
    EXPECT_FALSE(inf.IsInfinite(nullptr));
    Region empty;
    empty.MakeEmpty();
    EXPECT_TRUE(empty.IsEmpty(nullptr));
    Region x(Rect(0, 0, 4, 4));
    // Xor keeps what is in exactly one operand, so a region combined with an equal rectangle
    // cancels out completely.
    x.Xor(Rect(0, 0, 4, 4));
    EXPECT_TRUE(x.IsEmpty(nullptr));

    // To and from GDI regions.
    Region two(Rect(2, 3, 10, 5));
    two.Union(Rect(20, 3, 2, 2));
    // The caller owns the returned handle and frees it with DeleteObject below.
    HRGN h = two.GetHRGN(nullptr);
    ASSERT_NE(nullptr, h);
    RECT box;
    // Two separate rectangles can't be expressed as a simple region. The box joins (2,3)-(12,8)
    // with (20,3)-(22,5) into (2,3)-(22,8).
    EXPECT_EQ(COMPLEXREGION, GetRgnBox(h, &box));
    EXPECT_EQ(2, box.left);
    EXPECT_EQ(3, box.top);
    EXPECT_EQ(22, box.right);
    EXPECT_EQ(8, box.bottom);
    // Right and bottom edges are exclusive: the first rectangle spans x 2 to 11 and y 3 to 7, so
    // 11 is inside and 12 is outside.
    EXPECT_TRUE(PtInRegion(h, 11, 7));
    EXPECT_FALSE(PtInRegion(h, 12, 7));
    Region back(h);
    // Equality after the round trip shows that the gap between the rectangles survived, which
    // comparing bounding boxes would not show.
    EXPECT_TRUE(back.Equals(&two, nullptr));
    DeleteObject(h);
    EXPECT_EQ(nullptr, Region().GetHRGN(nullptr)); // infinite
}

// ---- pixel placement ----------------------------------------------------------------------------

struct FillCase {
    // One pair of drawing modes under which a fill at integer coordinates must colour the same
    // whole pixels.
    SmoothingMode smoothing;
    PixelOffsetMode offset;
};

// Joins the startup fixture with a test parameter, so the library is started and shut down again
// for each mode pair.
class FillPixels : public GdiplusTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillPixels, FillRectangleColoursExactlyItsPixels)
{
    Bitmap bmp(20, 20, PixelFormat32bppARGB);
    Graphics g(&bmp);
    ASSERT_EQ(Ok, g.GetLastStatus());
    g.SetSmoothingMode(GetParam().smoothing);
    g.SetPixelOffsetMode(GetParam().offset);
    SolidBrush red(Color(255, 255, 0, 0));
    ASSERT_EQ(Ok, g.FillRectangle(&red, 2, 3, 10, 10));
    // The two counts work together: 100 red pixels in total and 100 inside the expected box mean
    // none lies outside it. The third count shows the other 300 pixels are untouched, with no
    // partly covered ones.
    EXPECT_EQ(100, Count(bmp, 0xFFFF0000));
    EXPECT_EQ(100, Count(bmp, 0xFFFF0000, 2, 3, 12, 13));
    EXPECT_EQ(400 - 100, Count(bmp, 0x00000000));
}

// The antialiased entries use a half-pixel offset, which puts integer coordinates on pixel
// borders. With the default offset the edges would cut through pixels and the exact counts would
// not hold, as the next test shows.
INSTANTIATE_TEST_SUITE_P(Modes, FillPixels,
                         ::testing::Values(FillCase{SmoothingModeNone, PixelOffsetModeDefault},
                                           FillCase{SmoothingModeDefault, PixelOffsetModeNone},
                                           FillCase{SmoothingModeNone, PixelOffsetModeHalf},
                                           FillCase{SmoothingModeAntiAlias, PixelOffsetModeHalf},
                                           FillCase{SmoothingModeAntiAlias, PixelOffsetModeHighQuality}));

TEST_F(GdiplusTest, AntialiasedFillAtPixelCentresBlursEdges)
{
    // With the default pixel offset, integer coordinates are pixel centres:
    // an antialiased rectangle half-covers its edge pixels, as GDI+ does.
    Bitmap bmp(20, 20, PixelFormat32bppARGB);
    Graphics g(&bmp);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush black(Color::Black);
    g.FillRectangle(&black, 2, 2, 10, 10);
    // (5,5) lies well inside the rectangle, so it is fully covered even though the edges are not.
    EXPECT_EQ(0xFF000000, Px(bmp, 5, 5));
    Color edge;
    bmp.GetPixel(2, 5, &edge);
    // Pixel column 2 has its centre on the left edge, so half of it is covered: 255 / 2 is about
    // 128. Row 5 is away from the corners, where two edges would cut the coverage further.
    EXPECT_NEAR(128, edge.GetA(), 2);
}

// The name labels failure messages and becomes the suffix of the generated test name, so it must
// be unique within the suite and consist of characters that gtest accepts there.
struct LineCase {
    SmoothingMode smoothing;
    const char* name;
};

class LinePixels : public GdiplusTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LinePixels, OnePixelLineAtIntegerYColoursThatRow)
{
    Bitmap bmp(20, 12, PixelFormat32bppARGB);
    Graphics g(&bmp);
    g.Clear(Color::White);
    g.SetSmoothingMode(GetParam().smoothing);
    Pen pen(Color::Black, 1.0f);
    // A pen of width 1 centred on y = 5 spans 4.5 to 5.5. Since integer coordinates are pixel
    // centres here, that is exactly row 5, and even the antialiased case gives full black.
    ASSERT_EQ(Ok, g.DrawLine(&pen, 0, 5, 10, 5));
    // Antialiased ends half-cover their pixel (its centre is the end point).
    for (INT x = GetParam().smoothing == SmoothingModeAntiAlias ? 1 : 0; x < 10; ++x)
        EXPECT_EQ(0xFF000000, Px(bmp, x, 5)) << GetParam().name << " x=" << x;
    // Nothing above or below the row.
    EXPECT_EQ(20 * 5, Count(bmp, 0xFFFFFFFF, 0, 0, 20, 5)) << GetParam().name;
    // Rows 6 to 11 are six rows of 20 pixels. Together with the check of rows 0 to 4 this leaves
    // row 5 as the one place where ink may appear.
    EXPECT_EQ(20 * 6, Count(bmp, 0xFFFFFFFF, 0, 6, 20, 12)) << GetParam().name;
}

// The last argument turns each parameter into a readable test name instead of a running index.
INSTANTIATE_TEST_SUITE_P(Modes, LinePixels,
                         ::testing::Values(LineCase{SmoothingModeNone, "aliased"},
                                           LineCase{SmoothingModeAntiAlias, "antialiased"}),
                         [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST_F(GdiplusTest, RectangleOutlineCoversBothEdges)
{
    Bitmap bmp(20, 20, PixelFormat32bppARGB);
    Graphics g(&bmp);
    Pen pen(Color::Blue, 1.0f);
    g.DrawRectangle(&pen, 2, 2, 10, 10);
    // GDI+ outlines include the right and bottom edges: 11 x 11 pixels.
    EXPECT_EQ(0xFF0000FF, Px(bmp, 2, 2));
    // (12,12) is 2 + 10 on both axes: the outline runs through the far corner, while FillRectangle
    // with the same numbers would stop at 11.
    EXPECT_EQ(0xFF0000FF, Px(bmp, 12, 12));
    EXPECT_EQ(0xFF0000FF, Px(bmp, 12, 7));
    EXPECT_EQ(0u, Px(bmp, 7, 7));
    // The border of an 11 x 11 square has 4 * 11 - 4 = 40 pixels, so the corners are counted once
    // and the interior stays empty.
    EXPECT_EQ(40, Count(bmp, 0xFF0000FF));
}

TEST_F(GdiplusTest, AntialiasedEllipseHasPartialEdgesAliasedDoesNot)
{
    // Draws the same ellipse in both modes on a fresh bitmap, so that partial alpha left by one
    // pass can't leak into the other's counts.
    for (SmoothingMode mode : {SmoothingModeAntiAlias, SmoothingModeNone}) {
        Bitmap bmp(40, 40, PixelFormat32bppARGB);
        Graphics g(&bmp);
        g.SetSmoothingMode(mode);
        SolidBrush brush(Color::Green);
        ASSERT_EQ(Ok, g.FillEllipse(&brush, 5, 5, 30, 25));
        int partial = 0, full = 0;
        for (INT y = 0; y < 40; ++y)
            for (INT x = 0; x < 40; ++x) {
                Color c;
                bmp.GetPixel(x, y, &c);
                // Classifies pixels by alpha alone: strictly between 0 and 255 is partial
                // coverage, which works because the bitmap starts transparent and the brush is
                // opaque.
                partial += c.GetA() > 0 && c.GetA() < 255;
                full += c.GetA() == 255;
            }
        // The exact area is pi * 15 * 12.5, about 589 pixels, so 400 leaves a wide margin for edge
        // pixels in either mode.
        EXPECT_GT(full, 400);
        if (mode == SmoothingModeAntiAlias)
            EXPECT_GT(partial, 20);
        else
            EXPECT_EQ(0, partial);
    }
}

TEST_F(GdiplusTest, SemiTransparentBrushBlendsOverWhite)
{
    Bitmap bmp(10, 10, PixelFormat32bppARGB);
    Graphics g(&bmp);
    g.Clear(Color::White);
    // Alpha 128 over white leaves 255 * (255 - 128) / 255 = 127 of the background's green and
    // blue, while red is 255 in both and stays there. The opaque background keeps the result
    // opaque.
    SolidBrush brush(Color(128, 255, 0, 0));
    g.FillRectangle(&brush, 0, 0, 10, 10);
    Color c;
    bmp.GetPixel(5, 5, &c);
    EXPECT_EQ(255, c.GetA());
    EXPECT_EQ(255, c.GetR());
    EXPECT_NEAR(127, c.GetG(), 1);
    EXPECT_NEAR(127, c.GetB(), 1);

    // SourceCopy replaces instead of blending.
    g.SetCompositingMode(CompositingModeSourceCopy);
    // The brush's own alpha of 128 now ends up in the bitmap. The colour must still read back as
    // pure red, so it is not returned scaled by the alpha.
    g.FillRectangle(&brush, 0, 0, 5, 5);
    bmp.GetPixel(2, 2, &c);
    EXPECT_NEAR(128, c.GetA(), 1);
    EXPECT_EQ(255, c.GetR());
    EXPECT_EQ(0, c.GetG());
}

TEST_F(GdiplusTest, TransformClipAndSavedState)
{
    Bitmap bmp(30, 30, PixelFormat32bppARGB);
    Graphics g(&bmp);
    SolidBrush red(Color::Red);
    // Saved before the translation and the clip are set, so that one Restore undoes both.
    GraphicsState s = g.Save();
    g.TranslateTransform(10, 10);
    g.SetClip(Rect(0, 0, 5, 5)); // in world units: device (10,10)-(15,15)
    // In device space this rectangle runs from (0,0) to (100,100), far past the clip on every
    // side; the 25 pixels are therefore the clip's 5 x 5 area.
    g.FillRectangle(&red, -10, -10, 100, 100);
    EXPECT_EQ(25, Count(bmp, 0xFFFF0000));
    EXPECT_EQ(25, Count(bmp, 0xFFFF0000, 10, 10, 15, 15));
    RectF cb;
    g.GetClipBounds(&cb);
    // The bounds come back in world units, so X is 0 and not the device value 10.
    EXPECT_FLOAT_EQ(0, cb.X);
    EXPECT_FLOAT_EQ(5, cb.Width);
    g.Restore(s);
    Matrix m;
    g.GetTransform(&m);
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_FALSE(g.IsClipEmpty());
    SolidBrush blue(Color::Blue);
    // The target lies outside the old clip at device (10,10)-(15,15), so blue at (0,0) proves that
    // the clip was restored along with the matrix.
    g.FillRectangle(&blue, 0, 0, 2, 2);
    EXPECT_EQ(0xFF0000FF, Px(bmp, 0, 0));

    g.SetClip(Rect(20, 20, 5, 5));
    // Takes rows 20 and 21 out of the clip and leaves rows 22 to 24. The pixel checks and
    // IsVisible must agree on that: row 21 is out, row 23 is in.
    g.ExcludeClip(Rect(20, 20, 5, 2));
    g.FillRectangle(&blue, 0, 0, 30, 30);
    EXPECT_EQ(0u, Px(bmp, 22, 21));
    EXPECT_EQ(0xFF0000FF, Px(bmp, 22, 23));
    EXPECT_TRUE(g.IsVisible(22, 23));
    EXPECT_FALSE(g.IsVisible(22, 21));
}

// ---- brushes ------------------------------------------------------------------------------------

TEST_F(GdiplusTest, ArrowCapsExtendPastTheLine)
{
    Bitmap bmp(60, 30, PixelFormat32bppARGB);
    Graphics g(&bmp);
    Pen plain(Color::Black, 2);
    // A line without a cap, used as the reference. It is 2 px thick around y = 5, so y = 8 stays
    // empty at the same x where the arrow is tested.
    g.DrawLine(&plain, 10, 5, 40, 5);
    Pen arrow(Color::Black, 2);
    AdjustableArrowCap cap(4, 4); // in pen widths: 8 px long, 8 px wide
    arrow.SetCustomEndCap(&cap);
    g.DrawLine(&arrow, 10, 20, 40, 20);
    // The plain line is 2 px thick; the arrow head spreads around its tip.
    EXPECT_EQ(0u, Px(bmp, 34, 8));
    // With the tip at x = 40 the head begins at x = 32. At x = 34 its half width is 6/8 of 4 = 3
    // px, enough to colour y = 18 and y = 22, which a bare 2 px line around y = 20 would not
    // reach.
    EXPECT_EQ(0xFF000000, Px(bmp, 34, 18));
    EXPECT_EQ(0xFF000000, Px(bmp, 34, 22));
    // Four pixels beyond the end point the bitmap is still empty, which limits how far the head
    // may reach forward.
    EXPECT_EQ(0u, Px(bmp, 44, 20));
    EXPECT_EQ(LineCapCustom, arrow.GetEndCap());
}

TEST_F(GdiplusTest, LinearGradientRunsFromFirstToSecondColour)
{
    Bitmap bmp(100, 10, PixelFormat32bppARGB);
    Graphics g(&bmp);
    // The gradient rectangle matches the filled area, so x maps directly to the blend position: x
    // = 50 is about halfway, with red and blue both near 128.
    LinearGradientBrush lg(Rect(0, 0, 100, 10), Color::Red, Color::Blue, LinearGradientModeHorizontal);
    g.FillRectangle(&lg, 0, 0, 100, 10);
    Color l, m, r;
    bmp.GetPixel(0, 5, &l);
    bmp.GetPixel(50, 5, &m);
    bmp.GetPixel(99, 5, &r);
    EXPECT_GT(l.GetR(), 240);
    EXPECT_LT(l.GetB(), 15);
    EXPECT_GT(r.GetB(), 240);
    EXPECT_NEAR(128, m.GetR(), 10);
    EXPECT_NEAR(128, m.GetB(), 10);

    // Vertical mode, with a blend that holds the first colour for the top half.
    Bitmap v(10, 100, PixelFormat32bppARGB);
    Graphics gv(&v);
    LinearGradientBrush lv(Rect(0, 0, 10, 100), Color::Black, Color::White, LinearGradientModeVertical);
    // Each factor is the share of the second colour at the position of the same index. From 0 to
    // 0.5 the share stays 0, then it rises linearly to 1.
    REAL factors[3] = {0, 0, 1}, positions[3] = {0, 0.5f, 1};
    ASSERT_EQ(Ok, lv.SetBlend(factors, positions, 3));
    gv.FillRectangle(&lv, 0, 0, 10, 100);
    Color top, quarter, bottom;
    v.GetPixel(5, 1, &top);
    // Row 40 is at position 0.4, still inside the flat part, so it must be as black as the top. A
    // plain gradient would give about 102 here.
    v.GetPixel(5, 40, &quarter);
    v.GetPixel(5, 98, &bottom);
    EXPECT_LT(top.GetR(), 8);
    EXPECT_LT(quarter.GetR(), 8);
    // At row 98 the share is (0.98 - 0.5) / 0.5 = 0.96, or about 245 of 255.
    EXPECT_GT(bottom.GetR(), 240);
}

TEST_F(GdiplusTest, HatchAndTextureBrushesRepeatPatterns)
{
    Bitmap bmp(16, 16, PixelFormat32bppARGB);
    Graphics g(&bmp);
    // The first colour draws the hatch lines and the second fills the space between them.
    HatchBrush hatch(HatchStyleHorizontal, Color::Black, Color::White);
    g.FillRectangle(&hatch, 0, 0, 16, 16);
    EXPECT_EQ(0xFF000000, Px(bmp, 3, 0));
    EXPECT_EQ(0xFFFFFFFF, Px(bmp, 3, 1));
    // The pattern repeats every 8 pixels, so row 8 is a line again like row 0.
    EXPECT_EQ(0xFF000000, Px(bmp, 3, 8));

    // Four different colours let each check identify which tile pixel was used, including swapped
    // axes.
    Bitmap tile(2, 2, PixelFormat32bppARGB);
    tile.SetPixel(0, 0, Color::Red);
    tile.SetPixel(1, 0, Color::Lime);
    tile.SetPixel(0, 1, Color::Blue);
    tile.SetPixel(1, 1, Color::Yellow);
    TextureBrush tex(&tile);
    ASSERT_EQ(Ok, tex.GetLastStatus());
    Bitmap out(8, 8, PixelFormat32bppARGB);
    Graphics go(&out);
    go.FillRectangle(&tex, 0, 0, 8, 8);
    // The source pixel is the coordinate modulo 2: (4,4) maps to (0,0) red, (5,6) to (1,0) lime
    // and (7,7) to (1,1) yellow.
    EXPECT_EQ(0xFFFF0000, Px(out, 4, 4));
    EXPECT_EQ(0xFF00FF00, Px(out, 5, 6));
    EXPECT_EQ(0xFFFFFF00, Px(out, 7, 7));
}

// ---- images --------------------------------------------------------------------------------------

TEST_F(GdiplusTest, DrawImageScalesIntoRectangle)
{
    Bitmap src(2, 2, PixelFormat32bppARGB);
    src.SetPixel(0, 0, Color::Red);
    src.SetPixel(1, 0, Color::Lime);
    src.SetPixel(0, 1, Color::Blue);
    src.SetPixel(1, 1, Color::White);
    Bitmap dst(40, 40, PixelFormat32bppARGB);
    Graphics g(&dst);
    // Nearest neighbour keeps the source colours unmixed, which the exact comparisons below depend
    // on.
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    ASSERT_EQ(Ok, g.DrawImage(&src, Rect(10, 10, 20, 20)));
    // Each source pixel becomes a 10 x 10 block, so red spans (10,10) to (19,19) and the next
    // block starts at 20. The probes sit on block corners to catch a shift by one pixel.
    EXPECT_EQ(0xFFFF0000, Px(dst, 10, 10));
    EXPECT_EQ(0xFFFF0000, Px(dst, 19, 19));
    EXPECT_EQ(0xFF00FF00, Px(dst, 20, 10));
    EXPECT_EQ(0xFF0000FF, Px(dst, 10, 29));
    EXPECT_EQ(0xFFFFFFFF, Px(dst, 29, 29));
    EXPECT_EQ(0u, Px(dst, 9, 9));
    EXPECT_EQ(0u, Px(dst, 30, 30));
    // No source pixel is transparent, so counting non-zero pixels gives the painted area, 20 x 20
    // = 400.
    EXPECT_EQ(400, 1600 - Count(dst, 0));

    // A source rectangle picks one quadrant.
    Bitmap part(10, 10, PixelFormat32bppARGB);
    Graphics gp(&part);
    gp.SetInterpolationMode(InterpolationModeNearestNeighbor);
    // The source rectangle starts at (1,1) with size 1 x 1, the white pixel. An all-white result
    // shows that its neighbours don't bleed in at the edges.
    ASSERT_EQ(Ok, gp.DrawImage(&src, Rect(0, 0, 10, 10), 1, 1, 1, 1, UnitPixel));
    EXPECT_EQ(100, Count(part, 0xFFFFFFFF));

    // Cached bitmaps draw at a point, unscaled.
    Graphics gc(&dst);
    CachedBitmap cached(&src, &gc);
    ASSERT_EQ(Ok, cached.GetLastStatus());
    ASSERT_EQ(Ok, gc.DrawCachedBitmap(&cached, 0, 0));
    EXPECT_EQ(0xFFFF0000, Px(dst, 0, 0));
    EXPECT_EQ(0xFFFFFFFF, Px(dst, 1, 1));
    // A cached bitmap can be placed but not scaled, so a scaling transform makes the draw call
    // fail with WrongState.
    gc.ScaleTransform(2, 2);
    EXPECT_EQ(WrongState, gc.DrawCachedBitmap(&cached, 0, 0));

    // Unscaled at a point; the image keeps its pixels.
    Bitmap at(4, 4, PixelFormat32bppARGB);
    Graphics ga(&at);
    ga.DrawImage(&src, 1, 1);
    EXPECT_EQ(0xFFFF0000, Px(at, 1, 1));
    EXPECT_EQ(0xFFFFFFFF, Px(at, 2, 2));
    EXPECT_EQ(0u, Px(at, 3, 3));
}

TEST_F(GdiplusTest, ImageAttributesColorKeyAndAlphaMatrix)
{
    Bitmap src(4, 1, PixelFormat32bppARGB);
    src.SetPixel(0, 0, Color(255, 255, 0, 255));
    src.SetPixel(1, 0, Color(255, 250, 5, 250));
    src.SetPixel(2, 0, Color::Black);
    src.SetPixel(3, 0, Color::Black);
    Bitmap dst(4, 1, PixelFormat32bppARGB);
    Graphics g(&dst);
    g.Clear(Color::White);
    ImageAttributes key;
    // The two colours are the low and high limits for each channel. (255,0,255) and (250,5,250)
    // fall within 240-255, 0-10 and 240-255 and become transparent; black fails on red and is
    // drawn.
    key.SetColorKey(Color(240, 0, 240), Color(255, 10, 255));
    g.DrawImage(&src, Rect(0, 0, 4, 1), 0, 0, 4, 1, UnitPixel, &key);
    EXPECT_EQ(0xFFFFFFFF, Px(dst, 0, 0));
    EXPECT_EQ(0xFFFFFFFF, Px(dst, 1, 0));
    EXPECT_EQ(0xFF000000, Px(dst, 2, 0));

    // Rows are input channels and columns are outputs, in the order red, green, blue, alpha,
    // constant. The 0.5 at [3][3] halves alpha, so opaque black over white gives about 127.
    ColorMatrix half = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0.5f, 0}, {0, 0, 0, 0, 1}}};
    ImageAttributes fade;
    fade.SetColorMatrix(&half);
    // Clearing again removes the black that the previous draw left at x = 2 and 3; otherwise the
    // fade would blend over black and prove nothing.
    g.Clear(Color::White);
    g.DrawImage(&src, Rect(0, 0, 4, 1), 0, 0, 4, 1, UnitPixel, &fade);
    Color c;
    dst.GetPixel(3, 0, &c);
    EXPECT_NEAR(127, c.GetR(), 2);

    // A matrix that swaps red and blue goes through the general path.
    ColorMatrix swap = {{{0, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}}};
    Bitmap red(1, 1, PixelFormat32bppARGB);
    red.SetPixel(0, 0, Color::Red);
    ImageAttributes sw;
    // The first row sends red into the blue column and the third sends blue into red, so pure red
    // turns into pure blue with its alpha unchanged.
    sw.SetColorMatrix(&swap);
    g.DrawImage(&red, Rect(0, 0, 1, 1), 0, 0, 1, 1, UnitPixel, &sw);
    EXPECT_EQ(0xFF0000FF, Px(dst, 0, 0));
}

TEST_F(GdiplusTest, LockBitsRoundTrip)
{
    Bitmap bmp(5, 3, PixelFormat32bppARGB);
    Rect all(0, 0, 5, 3);
    BitmapData data;
    ASSERT_EQ(Ok, bmp.LockBits(&all, ImageLockModeWrite, PixelFormat32bppARGB, &data));
    EXPECT_EQ(5u, data.Width);
    EXPECT_EQ(3u, data.Height);
    // Five pixels of 4 bytes make 20 bytes, already a multiple of 4, so no padding is added.
    EXPECT_EQ(20, data.Stride);
    // The same data object is passed to the call that must fail, and the loop below goes on using
    // its Scan0 and Stride. The failed lock therefore has to leave the structure as it was.
    EXPECT_EQ(Ok == bmp.LockBits(&all, ImageLockModeRead, PixelFormat32bppARGB, &data), false); // already locked
    for (UINT y = 0; y < 3; ++y) {
        // The stride counts bytes, so the row offset is added to a BYTE pointer before the cast to
        // 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) + y * data.Stride);
        for (UINT x = 0; x < 5; ++x)
            row[x] = Color::MakeARGB(BYTE(40 + x * 50), BYTE(x * 10), BYTE(y * 20), BYTE(x + y));
    }
    // The written values belong to the bitmap once the lock has been released, so the pixels are
    // read back after this call.
    ASSERT_EQ(Ok, bmp.UnlockBits(&data));
    // Non-premultiplied storage keeps translucent colours exactly.
    EXPECT_EQ(Color::MakeARGB(40, 0, 0, 0), Px(bmp, 0, 0));
    // For x = 4, y = 2 the loop wrote alpha 40 + 4 * 50 = 240, red 40, green 40 and blue 6.
    EXPECT_EQ(Color::MakeARGB(240, 40, 40, 6), Px(bmp, 4, 2));

    Rect sub(1, 1, 3, 2);
    ASSERT_EQ(Ok, bmp.LockBits(&sub, ImageLockModeRead, PixelFormat32bppARGB, &data));
    auto* first = static_cast<uint32_t*>(data.Scan0);
    // With a partial lock Scan0 points at the rectangle's own corner, so index 0 is bitmap pixel
    // (1,1): alpha 90, red 10, green 20, blue 2.
    EXPECT_EQ(Color::MakeARGB(90, 10, 20, 2), first[0]);
    ASSERT_EQ(Ok, bmp.UnlockBits(&data));

    // 24 bpp views are blue, green, red bytes, rows padded to 4 bytes.
    ASSERT_EQ(Ok, bmp.LockBits(&all, ImageLockModeRead | ImageLockModeWrite, PixelFormat24bppRGB, &data));
    // Five pixels of 3 bytes are 15 bytes, rounded up to 16.
    EXPECT_EQ(16, data.Stride);
    BYTE* b = static_cast<BYTE*>(data.Scan0);
    // The view holds the stored colour of (1,1) as it is: blue 2, green 20, red 10. Its alpha of
    // 90 is dropped and not blended in.
    EXPECT_EQ(2, b[data.Stride + 3 * 1 + 0]); // pixel (1,1): blue
    EXPECT_EQ(20, b[data.Stride + 3 * 1 + 1]);
    EXPECT_EQ(10, b[data.Stride + 3 * 1 + 2]);
    b[0] = 7;
    b[1] = 8;
    b[2] = 9;
    ASSERT_EQ(Ok, bmp.UnlockBits(&data));
    // The bytes 7, 8, 9 were written as blue, green, red. The view carries no alpha, so the pixel
    // that was translucent comes back opaque.
    EXPECT_EQ(Color::MakeARGB(255, 9, 8, 7), Px(bmp, 0, 0));
    // The lock has already been released, so there is nothing left to unlock.
    EXPECT_EQ(WrongState, bmp.UnlockBits(&data));
}

TEST_F(GdiplusTest, BitmapFormatsAndErrors)
{
    Bitmap rgb(3, 3, PixelFormat24bppRGB);
    EXPECT_EQ(PixelFormat24bppRGB, rgb.GetPixelFormat());
    EXPECT_EQ(0xFF000000, Px(rgb, 1, 1)); // new bitmaps are zeroed: opaque black without alpha
    {
        Graphics g(&rgb);
        SolidBrush b(Color::Red);
        EXPECT_EQ(Ok, g.FillRectangle(&b, 0, 0, 2, 2));
    }
    EXPECT_EQ(0xFFFF0000, Px(rgb, 1, 1));

    // An indexed bitmap can't serve as a drawing target; the constructor can't return an error, so
    // it shows up in the status of the Graphics.
    Bitmap indexed(4, 4, PixelFormat8bppIndexed);
    Graphics gi(&indexed);
    EXPECT_NE(Ok, gi.GetLastStatus());

    Bitmap missing(L"/nonexistent/none.png");
    EXPECT_NE(Ok, missing.GetLastStatus());
    // A failed load still leaves a usable object: the status reports the error and the size reads
    // as 0.
    EXPECT_EQ(0u, missing.GetWidth());

    // The cast selects the Image overload, since a bare nullptr would also match the constructors
    // that take handles.
    Graphics none(static_cast<Image*>(nullptr));
    EXPECT_EQ(InvalidParameter, none.GetLastStatus());
    Pen pen(Color::Black);
    EXPECT_NE(Ok, none.DrawLine(&pen, 0, 0, 1, 1));

    Bitmap clone(4, 4, PixelFormat32bppARGB);
    clone.SetPixel(3, 3, Color::Red);
    // Returns a new bitmap that the caller deletes. Source pixel (3,3) lies at (3 - 2, 3 - 2) =
    // (1,1) in the copy.
    Bitmap* part = clone.Clone(2, 2, 2, 2, PixelFormat32bppARGB);
    ASSERT_NE(nullptr, part);
    EXPECT_EQ(2u, part->GetWidth());
    EXPECT_EQ(0xFFFF0000, Px(*part, 1, 1));
    delete part;
    // The rectangle would reach to 7 in a 4 x 4 bitmap; it is refused with a null pointer instead
    // of being cut to fit.
    EXPECT_EQ(nullptr, clone.Clone(3, 3, 4, 4, PixelFormat32bppARGB));

    // A Graphics outliving its image fails instead of touching freed pixels.
    auto* doomed = new Bitmap(8, 8);
    Graphics orphan(doomed);
    SolidBrush b(Color::Red);
    EXPECT_EQ(Ok, orphan.FillRectangle(&b, 0, 0, 4, 4));
    delete doomed;
    EXPECT_NE(Ok, orphan.FillRectangle(&b, 0, 0, 4, 4));
}

TEST_F(GdiplusTest, ImageFilesLoadAndSave)
{
    Bitmap bmp(6, 4, PixelFormat32bppARGB);
    // A translucent pixel with small channel values: it would come back changed if saving or
    // loading lost the alpha or scaled the colours by it.
    bmp.SetPixel(0, 0, Color(128, 10, 20, 30));
    bmp.SetPixel(5, 3, Color::Blue);
    UINT n = 0, size = 0;
    ASSERT_EQ(Ok, GetImageEncodersSize(&n, &size));
    // The size covers the codec structures and the strings they point to, so the buffer is
    // allocated in bytes and not as n structures.
    std::vector<BYTE> buf(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buf.data());
    ASSERT_EQ(Ok, GetImageEncoders(n, size, codecs));
    // Points into buf, which must therefore stay alive and unchanged until Save has run.
    const CLSID* png = nullptr;
    for (UINT i = 0; i < n; ++i)
        if (std::wcscmp(codecs[i].MimeType, L"image/png") == 0)
            png = &codecs[i].Clsid;
    ASSERT_NE(nullptr, png);
    std::string path = ::testing::TempDir() + "gdiplus_roundtrip.png";
    std::wstring wpath(path.begin(), path.end());
    ASSERT_EQ(Ok, bmp.Save(wpath.c_str(), png));

    Image* img = Image::FromFile(wpath.c_str());
    ASSERT_NE(nullptr, img);
    ASSERT_EQ(Ok, img->GetLastStatus());
    EXPECT_EQ(6u, img->GetWidth());
    EXPECT_EQ(4u, img->GetHeight());
    EXPECT_EQ(PixelFormat32bppARGB, img->GetPixelFormat());
    GUID raw;
    img->GetRawFormat(&raw);
    EXPECT_EQ(0, std::memcmp(&raw, &ImageFormatPNG, sizeof raw));
    // Clone returns an Image pointer; the cast down is valid because a PNG file loads as a bitmap.
    // The copy has its own lifetime and is deleted separately.
    Bitmap* copy = static_cast<Bitmap*>(img->Clone());
    EXPECT_EQ(Color::MakeARGB(128, 10, 20, 30), Px(*copy, 0, 0));
    EXPECT_EQ(0xFF0000FF, Px(*copy, 5, 3));
    ASSERT_EQ(Ok, copy->RotateFlip(Rotate90FlipNone));
    // A quarter turn swaps the sides from 6 x 4 to 4 x 6. A pixel (x,y) moves to (3 - y, x), which
    // takes (5,3) to (0,5).
    EXPECT_EQ(4u, copy->GetWidth());
    EXPECT_EQ(0xFF0000FF, Px(*copy, 0, 5)); // bottom-right corner turns to bottom-left
    // Both images go before the file is removed, because GDI+ can keep a source file open for as
    // long as its image exists.
    delete copy;
    delete img;
    std::remove(path.c_str());
}

TEST_F(GdiplusTest, AnimatedGifFramesAndDelays)
{
    // 2x2, two frames (red for 10/100 s, then blue for 20/100 s), looping.
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00,
        0xff, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00,
        0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02,
        0x00, 0x00, 0x02, 0x03, 0x84, 0xa1, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x14, 0x00, 0x00, 0x00, 0x2c, 0x00,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x8c, 0xa3, 0x00, 0x00, 0x3b};
    std::string path = ::testing::TempDir() + "gdiplus_anim.gif";
    // Binary mode matters: the data contains the byte 0x0a, which text mode on Windows would
    // expand to two bytes.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(gif, 1, sizeof gif, f);
    // Closing flushes the data to disk, so it must happen before the bitmap opens the same path.
    std::fclose(f);
    std::wstring wpath(path.begin(), path.end());
    Bitmap img(wpath.c_str());
    ASSERT_EQ(Ok, img.GetLastStatus());
    GUID dim;
    ASSERT_EQ(1u, img.GetFrameDimensionsCount());
    img.GetFrameDimensionsList(&dim, 1);
    EXPECT_EQ(0, std::memcmp(&dim, &FrameDimensionTime, sizeof dim));
    ASSERT_EQ(2u, img.GetFrameCount(&FrameDimensionTime));
    UINT size = img.GetPropertyItemSize(PropertyTagFrameDelay);
    // The item is a header followed by its data: one 4-byte delay for each of the two frames, 8
    // bytes in total.
    ASSERT_EQ(sizeof(PropertyItem) + 8, size);
    std::vector<BYTE> buf(size);
    // The value pointer of the filled item refers to memory inside buf, so the delays are read
    // while buf is alive.
    auto* item = reinterpret_cast<PropertyItem*>(buf.data());
    ASSERT_EQ(Ok, img.GetPropertyItem(PropertyTagFrameDelay, size, item));
    EXPECT_EQ(10u, static_cast<uint32_t*>(item->value)[0]);
    EXPECT_EQ(20u, static_cast<uint32_t*>(item->value)[1]);
    // Frame 0 is active after loading. Pixel reads go to the active frame, which is why the same
    // position turns blue after the selection below.
    EXPECT_EQ(0xFFFF0000, Px(img, 1, 1));
    ASSERT_EQ(Ok, img.SelectActiveFrame(&FrameDimensionTime, 1));
    EXPECT_EQ(0xFF0000FF, Px(img, 1, 1));
    // Frame indices start at 0, so 2 equals the frame count and is one past the last frame.
    EXPECT_EQ(InvalidParameter, img.SelectActiveFrame(&FrameDimensionTime, 2));
    std::remove(path.c_str());
}

// ---- text ----------------------------------------------------------------------------------------------

TEST_F(GdiplusTest, DrawStringRendersChineseText)
{
    Bitmap bmp(120, 40, PixelFormat32bppARGB);
    Graphics g(&bmp);
    g.Clear(Color::White);
    // UnitPixel makes 12 the size in pixels whatever the resolution, which keeps the line limit of
    // 20 rows below valid.
    Font font(L"宋体", 12, FontStyleRegular, UnitPixel);
    ASSERT_TRUE(font.IsAvailable());
    SolidBrush black(Color::Black);
    ASSERT_EQ(Ok, g.DrawString(L"中文行情", -1, &font, RectF(0, 0, 120, 40), nullptr, &black));
    // Counts everything that isn't pure white, so the grey edge pixels of smoothed glyphs are
    // included.
    int ink = 120 * 40 - Count(bmp, 0xFFFFFFFF);
    EXPECT_GT(ink, 30);
    // The text stays inside its layout rectangle: nothing below one line.
    EXPECT_EQ(120 * 20, Count(bmp, 0xFFFFFFFF, 0, 20, 120, 40));
}

TEST_F(GdiplusTest, MeasureStringMatchesLayout)
{
    Bitmap bmp(10, 10);
    Graphics g(&bmp);
    Font font(L"Arial", 12, FontStyleRegular, UnitPixel);
    RectF one, two, typo;
    ASSERT_EQ(Ok, g.MeasureString(L"Price", -1, &font, PointF(0, 0), &one));
    ASSERT_EQ(Ok, g.MeasureString(L"Price Price", -1, &font, PointF(0, 0), &two));
    EXPECT_GT(one.Width, 10);
    // The longer text has the word twice plus a space, but the side padding is added once, so its
    // width is less than double. The factor 1.5 allows for that.
    EXPECT_GT(two.Width, one.Width * 1.5f);
    EXPECT_NEAR(font.GetHeight(&g), one.Height, 0.01);
    // The generic typographic format drops the side padding (1/6 em each side).
    ASSERT_EQ(Ok, g.MeasureString(L"Price", -1, &font, PointF(0, 0), StringFormat::GenericTypographic(), &typo));
    // At 12 px one sixth of an em is 2 px, so both sides together account for 4 px.
    EXPECT_NEAR(one.Width - typo.Width, 4.0f, 0.05f);

    // Wrapping inside a narrow rectangle gives several lines.
    RectF wrapped;
    INT fitted = 0, lines = 0;
    ASSERT_EQ(Ok, g.MeasureString(L"one two three four", -1, &font, RectF(0, 0, 40, 200), nullptr, &wrapped,
                                  &fitted, &lines));
    EXPECT_GE(lines, 3);
    // The string has 3 + 1 + 3 + 1 + 5 + 1 + 4 = 18 characters, counting the spaces where lines
    // break. The 200 px height leaves room for all lines, so nothing is cut off.
    EXPECT_EQ(18, fitted);
    EXPECT_LE(wrapped.Width, 40.0f);

    // Centred alignment centres the box in the layout rectangle.
    StringFormat centre;
    centre.SetAlignment(StringAlignmentCenter);
    centre.SetLineAlignment(StringAlignmentCenter);
    RectF box;
    g.MeasureString(L"Price", -1, &font, RectF(0, 0, 100, 50), &centre, &box);
    // Tests the middle of the box and not its edges, so the check doesn't depend on the width of
    // the text in a given font.
    EXPECT_NEAR(50, box.X + box.Width / 2, 0.5);
    EXPECT_NEAR(25, box.Y + box.Height / 2, 0.5);
}

TEST_F(GdiplusTest, NoWrapTrimmingWithEllipsisFitsTheWidth)
{
    Bitmap bmp(10, 10);
    Graphics g(&bmp);
    Font font(L"Arial", 12, FontStyleRegular, UnitPixel);
    StringFormat fmt(StringFormatFlagsNoWrap);
    fmt.SetTrimming(StringTrimmingEllipsisCharacter);
    RectF box;
    INT fitted = 0;
    const WCHAR* text = L"a rather long security name";
    // The null at the end skips the line count. Without wrapping the text can't move to a second
    // line, so a width of 60 forces it to be trimmed.
    ASSERT_EQ(Ok, g.MeasureString(text, -1, &font, RectF(0, 0, 60, 20), &fmt, &box, &fitted, nullptr));
    EXPECT_LE(box.Width, 60.0f);
    EXPECT_GT(fitted, 0);
    // Some characters must fit and some must be dropped; if the whole string fitted, the trimming
    // would not have been exercised.
    EXPECT_LT(fitted, INT(std::wcslen(text)));
}

TEST_F(GdiplusTest, FontsFromFamiliesAndLogFonts)
{
    FontFamily fam(L"Arial");
    ASSERT_EQ(Ok, fam.GetLastStatus());
    // LF_FACESIZE includes the terminating null, and GetFamilyName expects a buffer of at least
    // this length.
    WCHAR name[LF_FACESIZE];
    fam.GetFamilyName(name);
    EXPECT_STREQ(L"Arial", name);
    EXPECT_GT(fam.GetEmHeight(FontStyleRegular), 0);
    // Line spacing covers the ascent plus the descent, so it has to be the larger of the two.
    EXPECT_GT(fam.GetLineSpacing(FontStyleRegular), fam.GetCellAscent(FontStyleRegular));
    Font pt(&fam, 9, FontStyleBold, UnitPoint);
    LOGFONTW lf;
    ASSERT_EQ(Ok, pt.GetLogFontW(nullptr, &lf));
    // 9 * 96 / 72 = 12. The negative sign tells GDI that the value is the character height and not
    // the cell height.
    EXPECT_EQ(-12, lf.lfHeight); // 9 pt at 96 dpi
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_STREQ(L"Arial", lf.lfFaceName);

    // The cast gives the null argument the type HDC and so selects the constructor that takes a
    // device context. It closes the round trip: bold and 12 px must come back from the LOGFONTW
    // filled above.
    Font fromLog(static_cast<HDC>(nullptr), &lf);
    ASSERT_TRUE(fromLog.IsAvailable());
    EXPECT_EQ(FontStyleBold, fromLog.GetStyle() & FontStyleBold);
    EXPECT_NEAR(12, fromLog.GetSize(), 0.01);

    // The first TRUE is the italic flag and the weight is normal, so the style checked below must
    // be italic and nothing else.
    HFONT hf = CreateFontW(-16, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    HDC screen = CreateCompatibleDC(nullptr);
    Font fromGdi(screen, hf);
    ASSERT_TRUE(fromGdi.IsAvailable());
    // The height of -16 is a character height, so it maps to an em size of 16 without any
    // conversion.
    EXPECT_NEAR(16, fromGdi.GetSize(), 0.01);
    EXPECT_EQ(FontStyleItalic, fromGdi.GetStyle());
    FontFamily gdiFam;
    ASSERT_EQ(Ok, fromGdi.GetFamily(&gdiFam));
    gdiFam.GetFamilyName(name);
    EXPECT_STREQ(L"宋体", name);
    DeleteDC(screen);
    DeleteObject(hf);

    // Faces go through the layer's face-name map; only an empty name is missing.
    FontFamily yahei(L"微软雅黑");
    EXPECT_EQ(Ok, yahei.GetLastStatus());
    FontFamily empty(L"");
    EXPECT_EQ(FontFamilyNotFound, empty.GetLastStatus());
    Font fallback(L"", 10);
    EXPECT_TRUE(fallback.IsAvailable()); // falls back to the generic sans serif
    // A size of 0 is rejected even though the family name is valid.
    EXPECT_EQ(InvalidParameter, Font(L"Arial", 0).GetLastStatus());
}

// ---- drawing on a DC -----------------------------------------------------------------------------------

class GdiplusOnDC : public GdiplusTest {
protected:
    // Adds a white 32-bit DIB section selected into a memory DC. GDI and GDI+ draw through the DC,
    // and the tests read the result straight from the bitmap's memory.
    void SetUp() override
    {
        GdiplusTest::SetUp();
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = kW;
        bi.bmiHeader.biHeight = -kH; // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        // The pixel memory belongs to the DIB section and is valid until the section is deleted,
        // so bits is never freed separately.
        dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(nullptr, dib);
        // The bitmap that was selected before is kept because TearDown must put it back: GDI
        // doesn't delete a bitmap that is still selected into a DC.
        old = SelectObject(dc, dib);
        RECT all{0, 0, kW, kH};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    void TearDown() override
    {
        // The order matters: deselect the DIB, delete it, then delete the DC, and shut GDI+ down
        // last.
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
        GdiplusTest::TearDown();
    }
    // Device pixel as 0x00RRGGBB.
    uint32_t At(int x, int y)
    {
        // GDI may batch drawing calls, so they are flushed before the memory is read directly.
        GdiFlush();
        // Rows are top-down and 32-bit pixels need no padding, so the index is y * kW + x. The
        // mask drops the top byte, which has no defined meaning in a BI_RGB bitmap.
        return static_cast<uint32_t*>(bits)[y * kW + x] & 0xFFFFFF;
    }
    static constexpr int kW = 40, kH = 30;
    HDC dc{};
    HBITMAP dib{};
    void* bits{};
    HGDIOBJ old{};
};

TEST_F(GdiplusOnDC, DrawsWhereGdiDrawsWithViewportOrigin)
{
    // Moves logical (0,0) to device (5,3). GDI+ must honour an origin that was set with plain GDI;
    // At always takes device coordinates.
    SetViewportOrgEx(dc, 5, 3, nullptr);
    {
        Graphics g(dc);
        ASSERT_EQ(Ok, g.GetLastStatus());
        SolidBrush red(Color::Red);
        ASSERT_EQ(Ok, g.FillRectangle(&red, 0, 0, 10, 10));
    }
    EXPECT_EQ(0xFF0000u, At(5, 3));
    // The 10 x 10 square covers device x 5 to 14 and y 3 to 12, so this is its last pixel and
    // (15,13) is just outside.
    EXPECT_EQ(0xFF0000u, At(14, 12));
    EXPECT_EQ(0xFFFFFFu, At(4, 3));
    EXPECT_EQ(0xFFFFFFu, At(15, 13));

    // GDI and GDI+ calls on the same DC land in call order.
    Graphics g(dc);
    RECT rc{0, 0, 4, 4};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Drawn by GDI while the Graphics is alive: device x 5 to 8 and y 3 to 6.
    FillRect(dc, &rc, blue);
    DeleteObject(blue);
    SolidBrush green(Color(255, 0, 255, 0));
    g.FillRectangle(&green, 2, 2, 4, 4);
    EXPECT_EQ(0x0000FFu, At(5, 3));
    // The green square starts at device (7,5) and overlaps the blue one there. Green on top shows
    // that the later GDI+ call was not overtaken by the earlier GDI call.
    EXPECT_EQ(0x00FF00u, At(7, 5));
    Pen black(Color::Black);
    g.DrawLine(&black, 0, 20, 10, 20);
    // Logical y = 20 is device row 23, and the row above must stay white.
    EXPECT_EQ(0x000000u, At(5, 23));
    EXPECT_EQ(0xFFFFFFu, At(5, 22));
}

TEST_F(GdiplusTest, BottomUpDibSectionKeepsOrientation)
{
    const int w = 16, h = 12;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h; // bottom-up: the first row in memory is the bottom one
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, dib);
    HGDIOBJ old = SelectObject(dc, dib);
    {
        Graphics g(dc);
        g.Clear(Color::White);
        SolidBrush red(Color::Red);
        // Covers the first four columns of the top two rows, an uneven shape that would show up at
        // the other end if the rows were flipped.
        g.FillRectangle(&red, 0, 0, 4, 2); // top-left corner on screen
    }
    GdiFlush();
    // Converts a screen row to its place in memory: with h = 12, row 0 is the last row, at index
    // 11.
    auto memRow = [&](int y) { return static_cast<uint32_t*>(bits) + (h - 1 - y) * w; };
    EXPECT_EQ(0xFF0000u, memRow(0)[0] & 0xFFFFFF);
    EXPECT_EQ(0xFF0000u, memRow(1)[3] & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, memRow(2)[0] & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, memRow(h - 1)[0] & 0xFFFFFF);
    // GDI counts rows from the top as well, so both ways of reading must agree. The comparison
    // uses RGB because a COLORREF has red in the low byte, unlike the pixels in memory.
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 3, 1));
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
}

TEST_F(GdiplusOnDC, RespectsTheDcClip)
{
    // Set before the Graphics is created; the fill of the full 40 x 30 surface then reaches only
    // device x and y from 0 to 9.
    IntersectClipRect(dc, 0, 0, 10, 10);
    Graphics g(dc);
    SolidBrush red(Color::Red);
    g.FillRectangle(&red, 0, 0, 40, 30);
    EXPECT_EQ(0xFF0000u, At(9, 9));
    EXPECT_EQ(0xFFFFFFu, At(10, 9));
    EXPECT_EQ(0xFFFFFFu, At(20, 20));
    // A GDI+ clip narrows it further and goes away with the Graphics.
    g.SetClip(Rect(0, 0, 3, 3));
    SolidBrush blue(Color::Blue);
    g.FillRectangle(&blue, 0, 0, 40, 30);
    EXPECT_EQ(0x0000FFu, At(2, 2));
    // (4,4) is outside the 3 x 3 clip but inside the DC's clip, so it keeps the red of the first
    // fill.
    EXPECT_EQ(0xFF0000u, At(4, 4));
    RECT clip;
    GetClipBox(dc, &clip);
    // Read while g still has its narrower clip: the DC itself continues to report its own limit of
    // 10.
    EXPECT_EQ(10, clip.right);
}

TEST_F(GdiplusOnDC, BitmapsConvertToAndFromGdi)
{
    Bitmap bmp(4, 4, PixelFormat32bppARGB);
    bmp.SetPixel(1, 1, Color(255, 10, 200, 30));
    HBITMAP h = nullptr;
    // A GDI bitmap made this way has no transparency, so the image is blended over the given
    // background. The caller owns the handle and deletes it.
    ASSERT_EQ(Ok, bmp.GetHBITMAP(Color::White, &h));
    ASSERT_NE(nullptr, h);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ prev = SelectObject(mem, h);
    EXPECT_EQ(RGB(10, 200, 30), GetPixel(mem, 1, 1));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(mem, 0, 0)); // transparent over the background
    // The bitmap is deselected before it goes to FromHBITMAP, which requires a bitmap that isn't
    // selected into a DC.
    SelectObject(mem, prev);
    DeleteDC(mem);

    Bitmap* back = Bitmap::FromHBITMAP(h, nullptr);
    ASSERT_EQ(Ok, back->GetLastStatus());
    // The format without alpha is expected, which is why the pixel reads back with alpha 255.
    EXPECT_EQ(PixelFormat32bppRGB, back->GetPixelFormat());
    EXPECT_EQ(Color::MakeARGB(255, 10, 200, 30), Px(*back, 1, 1));
    delete back;
    DeleteObject(h);

    // GetHDC on an image-backed Graphics lets GDI draw into the bitmap.
    Bitmap target(10, 10, PixelFormat32bppRGB);
    Graphics g(&target);
    g.Clear(Color::White);
    HDC hdc = g.GetHDC();
    ASSERT_NE(nullptr, hdc);
    // Between GetHDC and ReleaseHDC the bitmap belongs to GDI, and GDI+ calls on g are refused.
    // The white seen at (5,5) below confirms that the refused Clear changed nothing.
    EXPECT_EQ(ObjectBusy, g.Clear(Color::Black));
    RECT rc{0, 0, 3, 3};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(hdc, &rc, red);
    DeleteObject(red);
    // Must come before the pixels are read: releasing the DC hands what GDI drew back to the
    // bitmap.
    g.ReleaseHDC(hdc);
    EXPECT_EQ(0xFFFF0000, Px(target, 1, 1));
    EXPECT_EQ(0xFFFFFFFF, Px(target, 5, 5));
}

TEST_F(GdiplusTest, WindowGraphicsNeedsTheWindowHook)
{
    // An arbitrary value that is passed to the hooks and ignored by them, so no real window is
    // needed.
    HWND hwnd = reinterpret_cast<HWND>(0x1234);
    // The hooks are global and shared with other tests, so their current values are saved here and
    // put back at the end.
    auto saveGet = g_pfnGdiplusGetWindowDC;
    auto saveRelease = g_pfnGdiplusReleaseWindowDC;
    g_pfnGdiplusGetWindowDC = nullptr;
    {
        // Without a hook there is no way to obtain a DC for the window, and the constructor
        // reports this through its status.
        Graphics g(hwnd);
        EXPECT_NE(Ok, g.GetLastStatus());
    }
    // Static because a lambda can only convert to a plain function pointer if it captures nothing;
    // statics can be used without a capture.
    static HDC s_dc;
    static int s_released;
    // Assigned here and not in the declarations, which would run just once if the test were
    // repeated in the same process.
    s_dc = CreateCompatibleDC(nullptr);
    s_released = 0;
    g_pfnGdiplusGetWindowDC = [](HWND) { return s_dc; };
    g_pfnGdiplusReleaseWindowDC = [](HWND, HDC dc) {
        // Counts a release only when it returns the same DC that the get hook handed out.
        s_released += dc == s_dc;
        return 1;
    };
    {
        Graphics g(hwnd);
        EXPECT_EQ(Ok, g.GetLastStatus());
        EXPECT_EQ(s_dc, g.GetHDC());
    }
    // Checked after the block has ended, since the DC is released when the Graphics is destroyed.
    // Exactly one release is expected, even though GetHDC was called as well.
    EXPECT_EQ(1, s_released);
    DeleteDC(s_dc);
    // The checks above use EXPECT and not ASSERT, so a failed check doesn't leave the test early
    // and the hooks are restored anyway.
    g_pfnGdiplusGetWindowDC = saveGet;
    g_pfnGdiplusReleaseWindowDC = saveRelease;
}

} // namespace
