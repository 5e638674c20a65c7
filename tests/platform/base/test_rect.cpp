// RECT functions, MulDiv and ATL's CPoint/CSize/CRect against Windows' documented
// behaviour, plus a check that user32's constants carry Windows' values.
#include "atltypes.h"
#include "winconst.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <ostream>
#include <string>

namespace {

// The arguments are edges in RECT's member order, so the last two are the right and bottom
// coordinates and not a width and height: R(5, 5, 15, 15) measures 10 by 10.
RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// Two rectangles give equal text exactly when all four edges agree. That lets EXPECT_RECT compare
// strings and show every edge of both sides on a mismatch.
std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Stays a macro so that a failure is reported at the line of the calling test, not inside a
// helper.
#define EXPECT_RECT(expected, actual) EXPECT_EQ(Str(expected), Str(actual))

// A destination pre-filled with junk, so "left untouched" and "zeroed" differ.
const RECT kJunk = R(-77, -77, 77, 77);

// One row for a function with two source rectangles. The destination is compared with expected
// even when result is FALSE, so a failing call must also leave the right contents behind.
struct BinaryCase {
    const char* name;
    RECT a;
    RECT b;
    BOOL result;
    RECT expected;
};

// gtest finds this by argument-dependent lookup and uses it to print a failing parameter, which
// would otherwise appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const BinaryCase& c) { return os << c.name; }

// gtest allows only letters, digits and underscores here and wants unique names within a suite.
// "one-pixel overlap" becomes "one_pixel_overlap", so two rows that differ only in punctuation
// would clash.
std::string CaseName(const ::testing::TestParamInfo<BinaryCase>& info)
{
    std::string s = info.param.name;
    // isalnum is defined only for EOF and values that fit an unsigned char; a plain char may be
    // negative, hence the cast.
    for (char& ch : s)
        if (!isalnum((unsigned char)ch))
            ch = '_';
    return s;
}

// ---- IntersectRect ------------------------------------------------------------------------------

const BinaryCase kIntersect[] = {
    {"overlap", R(0, 0, 10, 10), R(5, 5, 15, 15), TRUE, R(5, 5, 10, 10)},
    {"contained", R(0, 0, 10, 10), R(2, 3, 4, 5), TRUE, R(2, 3, 4, 5)},
    {"identical", R(1, 2, 3, 4), R(1, 2, 3, 4), TRUE, R(1, 2, 3, 4)},
    {"negative coords", R(-10, -10, 0, 0), R(-5, -20, 5, -5), TRUE, R(-5, -10, 0, -5)},
    // Shared edge: right/bottom are exclusive, so nothing is common.
    {"touching right edge", R(0, 0, 10, 10), R(10, 0, 20, 10), FALSE, R(0, 0, 0, 0)},
    {"touching bottom edge", R(0, 0, 10, 10), R(0, 10, 10, 20), FALSE, R(0, 0, 0, 0)},
    {"disjoint", R(0, 0, 10, 10), R(20, 20, 30, 30), FALSE, R(0, 0, 0, 0)},
    {"one-pixel overlap", R(0, 0, 10, 10), R(9, 9, 20, 20), TRUE, R(9, 9, 10, 10)},
    {"first empty inside second", R(5, 5, 5, 8), R(0, 0, 10, 10), FALSE, R(0, 0, 0, 0)},
    {"second inverted", R(0, 0, 10, 10), R(8, 8, 2, 2), FALSE, R(0, 0, 0, 0)},
};

class IntersectRectTest : public ::testing::TestWithParam<BinaryCase> {};

// The common part has the larger left and top and the smaller right and bottom: "overlap" gives
// max(0, 5) = 5 and min(10, 15) = 10. For "second inverted" the same steps give (8,8,2,2), which
// has no area, so the result is FALSE with a zeroed destination.
TEST_P(IntersectRectTest, MatchesWindows)
{
    const BinaryCase& c = GetParam();
    RECT dst = kJunk;
    EXPECT_EQ(c.result, IntersectRect(&dst, &c.a, &c.b));
    EXPECT_RECT(c.expected, dst);
    // Symmetric in its sources.
    dst = kJunk;
    EXPECT_EQ(c.result, IntersectRect(&dst, &c.b, &c.a));
    EXPECT_RECT(c.expected, dst);
}

INSTANTIATE_TEST_SUITE_P(Rect, IntersectRectTest, ::testing::ValuesIn(kIntersect), CaseName);

// ---- UnionRect ------------------------------------------------------------------------------------

const BinaryCase kUnion[] = {
    {"overlap", R(0, 0, 10, 10), R(5, 5, 15, 15), TRUE, R(0, 0, 15, 15)},
    {"disjoint spans the gap", R(0, 0, 1, 1), R(10, 20, 11, 21), TRUE, R(0, 0, 11, 21)},
    // An empty rectangle contributes nothing, however far away it lies.
    {"empty first ignored", R(-100, -100, -100, 50), R(1, 2, 3, 4), TRUE, R(1, 2, 3, 4)},
    {"empty second ignored", R(1, 2, 3, 4), R(500, 500, 400, 600), TRUE, R(1, 2, 3, 4)},
    {"both empty", R(5, 5, 5, 5), R(1, 9, 9, 1), FALSE, R(0, 0, 0, 0)},
};

class UnionRectTest : public ::testing::TestWithParam<BinaryCase> {};

// The union has the smaller left and top and the larger right and bottom. Empty sources have to be
// dropped before that step, or (-100,-100,-100,50) would drag the left edge out to -100.
TEST_P(UnionRectTest, MatchesWindows)
{
    const BinaryCase& c = GetParam();
    RECT dst = kJunk;
    EXPECT_EQ(c.result, UnionRect(&dst, &c.a, &c.b));
    EXPECT_RECT(c.expected, dst);
    dst = kJunk;
    EXPECT_EQ(c.result, UnionRect(&dst, &c.b, &c.a));
    EXPECT_RECT(c.expected, dst);
}

INSTANTIATE_TEST_SUITE_P(Rect, UnionRectTest, ::testing::ValuesIn(kUnion), CaseName);

// ---- SubtractRect ---------------------------------------------------------------------------------

const BinaryCase kSubtract[] = {
    {"cut left strip", R(0, 0, 10, 10), R(-5, -5, 3, 15), TRUE, R(3, 0, 10, 10)},
    {"cut right strip", R(0, 0, 10, 10), R(7, 0, 20, 10), TRUE, R(0, 0, 7, 10)},
    {"cut top strip", R(0, 0, 10, 10), R(0, -3, 10, 4), TRUE, R(0, 4, 10, 10)},
    {"cut bottom strip", R(0, 0, 10, 10), R(-1, 6, 11, 10), TRUE, R(0, 0, 10, 6)},
    // The rest would not be a rectangle: nothing is taken away.
    {"middle vertical band", R(0, 0, 10, 10), R(4, 0, 6, 10), TRUE, R(0, 0, 10, 10)},
    {"corner only", R(0, 0, 10, 10), R(5, 5, 15, 15), TRUE, R(0, 0, 10, 10)},
    {"partial height at left", R(0, 0, 10, 10), R(0, 0, 3, 9), TRUE, R(0, 0, 10, 10)},
    {"no overlap", R(0, 0, 10, 10), R(10, 0, 20, 10), TRUE, R(0, 0, 10, 10)},
    {"fully covered", R(2, 2, 8, 8), R(0, 0, 10, 10), FALSE, R(0, 0, 0, 0)},
    {"exactly equal", R(2, 2, 8, 8), R(2, 2, 8, 8), FALSE, R(0, 0, 0, 0)},
    {"empty source", R(3, 3, 3, 9), R(100, 100, 200, 200), FALSE, R(0, 0, 0, 0)},
    {"empty subtrahend", R(0, 0, 10, 10), R(0, 0, 0, 10), TRUE, R(0, 0, 10, 10)},
};

class SubtractRectTest : public ::testing::TestWithParam<BinaryCase> {};

// There is no swapped call here because subtraction depends on the order. A cut happens only if
// the second rectangle spans the first one's full height or width and reaches one of its edges: in
// "partial height at left" it stops at 9 of 10, so the first stays whole. The BOOL says whether
// any area remains, not whether something was cut, which is why "no overlap" expects TRUE.
TEST_P(SubtractRectTest, MatchesWindows)
{
    const BinaryCase& c = GetParam();
    RECT dst = kJunk;
    EXPECT_EQ(c.result, SubtractRect(&dst, &c.a, &c.b));
    EXPECT_RECT(c.expected, dst);
}

INSTANTIATE_TEST_SUITE_P(Rect, SubtractRectTest, ::testing::ValuesIn(kSubtract), CaseName);

TEST(RectFunctions, DestinationMayAliasASource)
{
    RECT a = R(0, 0, 10, 10);
    const RECT b = R(5, 5, 15, 15);
    EXPECT_TRUE(IntersectRect(&a, &a, &b));
    EXPECT_RECT(R(5, 5, 10, 10), a);

    a = R(0, 0, 10, 10);
    EXPECT_TRUE(UnionRect(&a, &b, &a));
    EXPECT_RECT(R(0, 0, 15, 15), a);

    a = R(0, 0, 10, 10);
    RECT cut = R(0, 0, 4, 10);
    // The destination is also the rectangle to subtract. Copying a into it first would then
    // subtract a from itself and leave nothing, so both sources must be read before the first
    // write.
    EXPECT_TRUE(SubtractRect(&cut, &a, &cut));
    EXPECT_RECT(R(4, 0, 10, 10), cut);
}

// ---- PtInRect, IsRectEmpty, EqualRect -------------------------------------------------------------

struct PointCase {
    int x, y;
    BOOL inside;
};

// A point is inside when left <= x < right and top <= y < bottom. For (10,20,30,40) that accepts x
// from 10 to 29 and y from 20 to 39, so (29,39) is the last point inside.
TEST(RectFunctions, PtInRectIncludesLeftTopExcludesRightBottom)
{
    const RECT rc = R(10, 20, 30, 40);
    const PointCase cases[] = {
        {10, 20, TRUE},  {29, 39, TRUE},  {20, 30, TRUE},  {30, 30, FALSE}, {20, 40, FALSE},
        {9, 30, FALSE},  {20, 19, FALSE}, {30, 40, FALSE}, {29, 20, TRUE},  {10, 39, TRUE},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(c.inside, PtInRect(&rc, POINT{c.x, c.y})) << c.x << "," << c.y;
        EXPECT_EQ(c.inside, CRect(rc).PtInRect(CPoint(c.x, c.y))) << c.x << "," << c.y;
    }
    // An empty or inverted rectangle holds no point, not even its corner.
    const RECT empty = R(5, 5, 5, 10);
    EXPECT_FALSE(PtInRect(&empty, POINT{5, 5}));
    // No x can be at least 10 and also below 0, so (5,5) is outside although it lies between the
    // two corners.
    const RECT inverted = R(10, 10, 0, 0);
    EXPECT_FALSE(PtInRect(&inverted, POINT{5, 5}));
}

TEST(RectFunctions, IsRectEmptyWhenWidthOrHeightNotPositive)
{
    const struct {
        RECT rc;
        BOOL empty;
    } cases[] = {
        {R(0, 0, 0, 0), TRUE},   {R(0, 0, 1, 0), TRUE},  {R(0, 0, 0, 1), TRUE},
        {R(5, 0, 4, 10), TRUE},  {R(0, 5, 10, 4), TRUE}, {R(0, 0, 1, 1), FALSE},
        {R(-5, -5, -4, -4), FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.empty, IsRectEmpty(&c.rc)) << Str(c.rc);
    // Null counts as empty and gives TRUE, whereas EqualRect, OffsetRect and CopyRect are expected
    // to return FALSE for a null rectangle.
    EXPECT_TRUE(IsRectEmpty(nullptr));
}

TEST(RectFunctions, EqualRectComparesCoordinatesNotArea)
{
    const RECT a = R(0, 0, 0, 0), b = R(5, 5, 5, 5), c = R(0, 0, 0, 0);
    EXPECT_FALSE(EqualRect(&a, &b));  // both empty, still different
    EXPECT_TRUE(EqualRect(&a, &c));
    EXPECT_FALSE(EqualRect(&a, nullptr));
}

TEST(RectFunctions, OffsetInflateAndSet)
{
    RECT rc;
    EXPECT_TRUE(SetRect(&rc, 1, 2, 3, 4));
    EXPECT_RECT(R(1, 2, 3, 4), rc);
    EXPECT_TRUE(OffsetRect(&rc, -10, 5));
    EXPECT_RECT(R(-9, 7, -7, 9), rc);
    // Positive amounts push both edges of an axis outward and negative ones pull them in: left
    // goes from -9 to -11 and right from -7 to -5, while top and bottom meet at 8. The rectangle
    // is now empty, yet the call still returns TRUE.
    EXPECT_TRUE(InflateRect(&rc, 2, -1));
    EXPECT_RECT(R(-11, 8, -5, 8), rc);
    RECT copy = kJunk;
    EXPECT_TRUE(CopyRect(&copy, &rc));
    EXPECT_RECT(rc, copy);
    EXPECT_TRUE(SetRectEmpty(&copy));
    EXPECT_RECT(R(0, 0, 0, 0), copy);
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(CopyRect(&copy, nullptr));
}

// ---- MulDiv ----------------------------------------------------------------------------------------

struct MulDivCase {
    int a, b, c;
    int expected;
};

// The product needs 64 bits even when the answer fits in 32: 65536 * 65536 is 4294967296, which
// divided by 4 gives 1073741824. Divided by 2 it gives 2147483648, one more than INT_MAX, so the
// call fails. Since -1 is also a genuine result, as for {-1, 1, 2}, the return value alone cannot
// tell failure from success.
TEST(MulDiv, RoundsHalfAwayFromZeroAndFailsWithMinusOne)
{
    const MulDivCase cases[] = {
        {10, 3, 5, 6},
        {5, 3, 2, 8},        // 7.5 -> 8
        {-5, 3, 2, -8},      // -7.5 -> -8
        {5, -3, 2, -8},
        {5, 3, -2, -8},      // sign from the divisor too
        {-5, -3, -2, -8},
        {-5, -3, 2, 8},
        {7, 1, 2, 4},        // 3.5 -> 4
        {-7, 1, 2, -4},
        {1, 1, 2, 1},        // 0.5 -> 1
        {-1, 1, 2, -1},      // -0.5 -> -1
        {1, 1, 3, 0},        // 0.33 -> 0
        {2, 1, 3, 1},        // 0.67 -> 1
        {-2, 1, 3, -1},
        {0, 123, 7, 0},
        {1, 1, 0, -1},       // divide by zero
        {0, 0, 0, -1},
        {INT_MAX, 2, 1, -1}, // overflow
        {65536, 65536, 2, -1},
        {65536, 65536, 4, 1073741824},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // 64-bit intermediate
        {INT_MIN, 1, -1, -1},  // 2147483648 does not fit
        {96, 72, 96, 72},
        {-12, 96, 72, -16},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(c.expected, MulDiv(c.a, c.b, c.c)) << "MulDiv(" << c.a << "," << c.b << "," << c.c << ")";
}

// ---- CPoint / CSize ---------------------------------------------------------------------------------

TEST(CPointCSize, ConstructFromPackedParamsSignExtends)
{
    // A mouse message at (-5, -7) in a multi-monitor setup.
    const CPoint pt(MAKELPARAM(-5, -7));
    // MAKELPARAM keeps 16 bits of each coordinate, so -5 travels as 0xFFFB. The constructor must
    // read the halves as signed 16-bit values, or the point would come out at (65531, 65529).
    EXPECT_EQ(-5, pt.x);
    EXPECT_EQ(-7, pt.y);
    const CPoint pt2((DWORD)MAKELONG(300, 40000));
    EXPECT_EQ(300, pt2.x);
    EXPECT_EQ(40000 - 65536, pt2.y);
    const CSize sz((DWORD)MAKELONG(0xFFFF, 20));
    EXPECT_EQ(-1, sz.cx);
    EXPECT_EQ(20, sz.cy);
    EXPECT_EQ(0, CPoint().x);
    EXPECT_EQ(0, CSize().cy);
}

TEST(CPointCSize, Arithmetic)
{
    CPoint a(10, 20);
    const CPoint b(3, 4);
    const CSize s(1, 2);
    const CSize d = a - b;  // point minus point is a size
    EXPECT_EQ(CSize(7, 16), d);
    EXPECT_EQ(CPoint(11, 22), a + s);
    EXPECT_EQ(CPoint(9, 18), a - s);
    EXPECT_EQ(CPoint(13, 24), a + b);
    EXPECT_EQ(CPoint(-10, -20), -a);
    EXPECT_EQ(CSize(-1, -2), -s);
    EXPECT_EQ(CPoint(4, 6), s + b);
    a += s;
    a -= b;
    EXPECT_EQ(CPoint(8, 18), a);
    a.Offset(-8, 2);
    EXPECT_EQ(CPoint(0, 20), a);
    const POINT raw{0, 20};
    EXPECT_TRUE(raw == a);
    EXPECT_FALSE(a != raw);
    const RECT rc = R(0, 0, 10, 10);
    EXPECT_EQ(CRect(1, 2, 11, 12), CPoint(1, 2) + &rc);
    // A size minus a rectangle means the rectangle shifted back by that size, not a negated
    // rectangle: (0,0,10,10) moves to (-1,-2,9,8).
    EXPECT_EQ(CRect(-1, -2, 9, 8), CSize(1, 2) - &rc);
}

// ---- CRect -----------------------------------------------------------------------------------------

TEST(CRect, ConstructionAndAccessors)
{
    // A CSize is added to the corner, giving right 10 + 30 = 40 and bottom 20 + 40 = 60. A CPoint
    // as second argument is taken as the bottom-right corner itself.
    const CRect a(CPoint(10, 20), CSize(30, 40));
    EXPECT_EQ(CRect(10, 20, 40, 60), a);
    EXPECT_EQ(30, a.Width());
    EXPECT_EQ(40, a.Height());
    EXPECT_EQ(CSize(30, 40), a.Size());
    EXPECT_EQ(CPoint(10, 20), a.TopLeft());
    EXPECT_EQ(CPoint(40, 60), a.BottomRight());
    EXPECT_EQ(CPoint(25, 40), a.CenterPoint());
    EXPECT_EQ(a, CRect(CPoint(10, 20), CPoint(40, 60)));
    const RECT raw = R(1, 2, 3, 4);
    EXPECT_EQ(CRect(1, 2, 3, 4), CRect(&raw));
    // Null means that all four coordinates are 0, empty means that there is no area; a null
    // rectangle is therefore empty too, but not the reverse.
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(CRect().IsRectEmpty());
    // Empty but not null.
    EXPECT_TRUE(CRect(5, 5, 5, 5).IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 5, 5).IsRectNull());
    // Integer halves truncate toward zero, as Windows' (l+r)/2.
    EXPECT_EQ(CPoint(-1, 0), CRect(-3, -1, 0, 2).CenterPoint());
}

TEST(CRect, CornersAreReferencesIntoTheRect)
{
    CRect rc(0, 0, 10, 10);
    rc.TopLeft() = CPoint(2, 3);
    rc.BottomRight().x = 50;
    EXPECT_EQ(CRect(2, 3, 50, 10), rc);
    // Windows code passes &rc.TopLeft() as a two-point array.
    POINT* pts = &rc.TopLeft();
    // Index 1 steps from left/top to right/bottom. This works only while the four edges lie next
    // to each other in that order and a POINT is exactly half a RECT.
    pts[1].y = 99;
    EXPECT_EQ(99, rc.bottom);
}

// Each axis is put in order on its own: (10,0,0,5) swaps only left and right, (0,20,10,5) only top
// and bottom. Intersection, union and PtInRect take an inverted rectangle as empty, so it has to
// be normalised before it is used with them.
TEST(CRect, NormalizeRect)
{
    const struct {
        CRect in;
        CRect out;
    } cases[] = {
        {CRect(10, 20, 0, 5), CRect(0, 5, 10, 20)},
        {CRect(10, 0, 0, 5), CRect(0, 0, 10, 5)},
        {CRect(0, 20, 10, 5), CRect(0, 5, 10, 20)},
        {CRect(1, 2, 3, 4), CRect(1, 2, 3, 4)},
        {CRect(-1, -2, -3, -4), CRect(-3, -4, -1, -2)},
    };
    for (const auto& c : cases) {
        CRect r = c.in;
        r.NormalizeRect();
        EXPECT_EQ(c.out, r) << Str(c.in);
    }
}

TEST(CRect, InflateDeflateOverloads)
{
    CRect rc(10, 10, 20, 20);
    rc.InflateRect(1, 2);
    EXPECT_EQ(CRect(9, 8, 21, 22), rc);
    rc.DeflateRect(CSize(1, 2));
    EXPECT_EQ(CRect(10, 10, 20, 20), rc);
    rc.InflateRect(1, 2, 3, 4);  // left, top, right, bottom amounts
    EXPECT_EQ(CRect(9, 8, 23, 24), rc);
    rc.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(CRect(10, 10, 20, 20), rc);
    const RECT by = R(1, 2, 3, 4);  // a RECT of four amounts, not a rectangle
    rc.InflateRect(&by);
    EXPECT_EQ(CRect(9, 8, 23, 24), rc);
    rc.DeflateRect(&by);
    EXPECT_EQ(CRect(10, 10, 20, 20), rc);
    // With a RECT pointer, + and - inflate and deflate by four amounts, whereas with a point or
    // size they move the rectangle. Here rc - &by gives (10+1, 10+2, 20-3, 20-4).
    EXPECT_EQ(CRect(9, 8, 23, 24), rc + &by);
    EXPECT_EQ(CRect(11, 12, 17, 16), rc - &by);
    rc += &by;
    rc -= &by;
    EXPECT_EQ(CRect(10, 10, 20, 20), rc);
}

TEST(CRect, MoveKeepsSizeAndOffsetMoves)
{
    CRect rc(10, 20, 40, 60);
    // Moving sets left and top and carries the other two edges along: the rectangle is 30 by 40,
    // so at (-5, 7) it ends at (25, 47).
    rc.MoveToXY(-5, 7);
    EXPECT_EQ(CRect(-5, 7, 25, 47), rc);
    rc.MoveToX(0);
    rc.MoveToY(0);
    EXPECT_EQ(CRect(0, 0, 30, 40), rc);
    rc.MoveToXY(CPoint(1, 1));
    EXPECT_EQ(CRect(1, 1, 31, 41), rc);
    rc.OffsetRect(CSize(-1, -1));
    EXPECT_EQ(CRect(0, 0, 30, 40), rc);
    EXPECT_EQ(CRect(5, 6, 35, 46), rc + CPoint(5, 6));
    EXPECT_EQ(CRect(-5, -6, 25, 34), rc - CSize(5, 6));
    rc += CPoint(1, 2);
    rc -= CSize(1, 2);
    EXPECT_EQ(CRect(0, 0, 30, 40), rc);
}

TEST(CRect, SetOperatorsFollowTheRectFunctions)
{
    const CRect a(0, 0, 10, 10), b(5, 5, 15, 15), far(100, 100, 110, 110);
    EXPECT_EQ(CRect(5, 5, 10, 10), a & b);
    EXPECT_EQ(CRect(0, 0, 15, 15), a | b);
    EXPECT_TRUE((a & far).IsRectNull());
    EXPECT_EQ(a, a | CRect(200, 200, 200, 300));  // empty operand ignored
    CRect c = a;
    c &= b;
    EXPECT_EQ(CRect(5, 5, 10, 10), c);
    c |= far;
    EXPECT_EQ(CRect(5, 5, 110, 110), c);
    CRect d;
    // The old contents of d are not an operand: each of these methods overwrites d with the result
    // for its two arguments and returns the BOOL.
    EXPECT_FALSE(d.IntersectRect(a, far));
    EXPECT_TRUE(d.UnionRect(a, far));
    EXPECT_EQ(CRect(0, 0, 110, 110), d);
    EXPECT_TRUE(d.SubtractRect(a, CRect(0, 0, 10, 4)));
    EXPECT_EQ(CRect(0, 4, 10, 10), d);
}

TEST(CRect, ConvertsToRectPointersForWin32Calls)
{
    CRect rc;
    ::SetRect(rc, 1, 2, 3, 4);  // operator LPRECT
    EXPECT_EQ(CRect(1, 2, 3, 4), rc);
    const CRect& crc = rc;
    EXPECT_TRUE(::EqualRect(crc, &rc));  // operator LPCRECT
    RECT raw = R(0, 0, 0, 0);
    raw = rc;
    EXPECT_EQ(3, raw.right);
    rc = R(7, 8, 9, 10);  // assign from a RECT
    EXPECT_EQ(CRect(7, 8, 9, 10), rc);
    EXPECT_TRUE(rc != raw);
}

// SwapLeftRight does not look at the order, so it turns an upright rectangle into an inverted one.
// In the scaling by 3/4 the edges 2, -2, 6 and 10 give 1.5, -1.5, 4.5 and 7.5, which round to 2,
// -2, 5 and 8. A zero divisor shows up as -1 in every edge.
TEST(CRect, SwapLeftRightAndMulDiv)
{
    CRect rc(1, 2, 3, 4);
    rc.SwapLeftRight();
    EXPECT_EQ(CRect(3, 2, 1, 4), rc);
    // Scaling rounds each edge, half away from zero.
    EXPECT_EQ(CRect(2, -2, 5, 8), CRect(2, -2, 6, 10).MulDiv(3, 4));
    EXPECT_EQ(CRect(-1, -1, -1, -1), CRect(1, 2, 3, 4).MulDiv(1, 0));
}

// ---- constants ---------------------------------------------------------------------------------------

TEST(WinConst, KeyValuesMatchWindows)
{
    const struct {
        const char* name;
        // The wide unsigned type lets constants of different widths share one table.
        // WS_POPUPWINDOW has bit 31 set, so a negative 32-bit definition would not match after
        // widening.
        unsigned long long value;
        unsigned long long windows;
    } cases[] = {
        {"WM_USER", WM_USER, 0x0400},
        {"WM_APP", WM_APP, 0x8000},
        {"WM_MOUSEWHEEL", WM_MOUSEWHEEL, 0x020A},
        {"WM_NCHITTEST", WM_NCHITTEST, 0x0084},
        {"WM_IDLEUPDATECMDUI", WM_IDLEUPDATECMDUI, 0x0363},
        {"WM_KICKIDLE", WM_KICKIDLE, 0x036A},
        {"VK_F1", VK_F1, 0x70},
        {"VK_F24", VK_F24, 0x87},
        {"HTCAPTION", HTCAPTION, 2},
        {"MB_ICONEXCLAMATION", MB_ICONEXCLAMATION, 0x30},
        {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW, 0x00CF0000},
        {"WS_POPUPWINDOW", WS_POPUPWINDOW, 0x80880000},
        {"SC_CLOSE", SC_CLOSE, 0xF060},
        {"COLOR_3DFACE", COLOR_3DFACE, 15},
        {"SM_CXSCREEN", SM_CXSCREEN, 0},
        {"SPI_GETWORKAREA", SPI_GETWORKAREA, 0x0030},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.windows, c.value) << c.name;

    // Types as Windows code relies on them.
    static_assert(NM_CLICK == (UINT)-2 && NM_CUSTOMDRAW == (UINT)-12, "NM_ codes are unsigned 0U - n");
    static_assert(HTTRANSPARENT == -1 && HTERROR == -2 && CB_ERR == -1 && LB_ERR == -1, "negative results");
    static_assert(GWL_STYLE == -16 && GWLP_USERDATA == -21, "window-long indexes");
    static_assert(CW_USEDEFAULT == INT_MIN, "CW_USEDEFAULT");
    static_assert(WM_KEYLAST == WM_UNICHAR && WM_MOUSELAST == WM_MOUSEHWHEEL, "message ranges");
    // One BYTE, one byte of padding and two 16-bit WORDs make 6 bytes; wider WORDs would break
    // this size.
    static_assert(sizeof(ACCEL) == 6, "ACCEL packs to Windows' 6 bytes");

    // These identifiers are small integers carried in a pointer and must not be dereferenced.
    // IS_INTRESOURCE recognises them because nothing above the low 16 bits is set.
    EXPECT_EQ(32512u, (ULONG_PTR)IDC_ARROW);
    EXPECT_TRUE(IS_INTRESOURCE(IDC_HAND));
    EXPECT_EQ(32649u, (ULONG_PTR)IDC_HAND);
    // The negative handles must be sign-extended to the full pointer width; comparing as LONG_PTR
    // catches a value that was extended to 32 bits only.
    EXPECT_EQ((LONG_PTR)-1, (LONG_PTR)HWND_TOPMOST);
    EXPECT_EQ((LONG_PTR)-2, (LONG_PTR)HWND_NOTOPMOST);
    EXPECT_EQ((LONG_PTR)-3, (LONG_PTR)HWND_MESSAGE);
    EXPECT_EQ(0xFFFF, (LONG_PTR)HWND_BROADCAST);
    EXPECT_EQ(nullptr, HWND_TOP);
}

}  // namespace
