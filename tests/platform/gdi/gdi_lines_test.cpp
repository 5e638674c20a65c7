// One-pixel lines: the start point drawn and the end left out in every direction,
// joints painted once, and LineDDA producing the same points.
#include "gdi_pixels.h"

#include <set>
#include <utility>
#include <vector>

namespace {

using gditest::kBlack;
using gditest::kWhite;
using Points = std::vector<std::pair<int, int>>;

void CollectPoint(int x, int y, LPARAM data)
{
    reinterpret_cast<Points*>(data)->push_back({x, y});
}

Points Dda(int x0, int y0, int x1, int y1)
{
    Points pts;
    EXPECT_TRUE(LineDDA(x0, y0, x1, y1, CollectPoint, reinterpret_cast<LPARAM>(&pts)));
    return pts;
}

struct DdaCase {
    POINT from, to;
    Points expected;
};
class LineDdaPoints : public ::testing::TestWithParam<DdaCase> {};

TEST_P(LineDdaPoints, StepAlongTheLongerAxisAndLeaveOutTheEnd)
{
    const DdaCase& c = GetParam();
    EXPECT_EQ(Dda(c.from.x, c.from.y, c.to.x, c.to.y), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineDdaPoints,
    ::testing::Values(DdaCase{{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                      DdaCase{{4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
                      DdaCase{{0, 0}, {1, 5}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
                      DdaCase{{3, 3}, {0, 0}, {{3, 3}, {2, 2}, {1, 1}}},
                      DdaCase{{2, 0}, {-1, 0}, {{2, 0}, {1, 0}, {0, 0}}},
                      DdaCase{{0, 0}, {3, -7}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}, {3, -6}}},
                      DdaCase{{5, 5}, {5, 5}, {}}));

using LineDC = gditest::PixelDC;

// Lines from the middle of the bitmap into each octant and along each axis.
class LineOctants : public gditest::PixelDC, public ::testing::WithParamInterface<POINT> {};

TEST_P(LineOctants, DrawTheStartAndLeaveOutTheEnd)
{
    POINT end = GetParam();
    MoveToEx(dc, 32, 32, nullptr);
    LineTo(dc, end.x, end.y);
    EXPECT_EQ(Px(32, 32), kBlack);
    EXPECT_EQ(Px(end.x, end.y), kWhite);
    // Exactly the points LineDDA names.
    Points dda = Dda(32, 32, end.x, end.y);
    std::set<std::pair<int, int>> expected(dda.begin(), dda.end());
    std::vector<COLORREF> px = Pixels();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(px[size_t(y) * kW + size_t(x)] == kBlack, expected.count({x, y}) == 1) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Directions, LineOctants,
                         ::testing::Values(POINT{50, 39}, POINT{39, 50}, POINT{25, 50}, POINT{14, 39},
                                           POINT{14, 25}, POINT{25, 14}, POINT{39, 14}, POINT{50, 25},
                                           POINT{50, 32}, POINT{14, 32}, POINT{32, 50}, POINT{32, 14},
                                           POINT{44, 44}, POINT{20, 20}, POINT{20, 44}, POINT{44, 20}));

TEST_F(LineDC, XorPolylinePaintsEveryJointOnce)
{
    Clear(kBlack);
    HPEN white = CreatePen(PS_SOLID, 0, kWhite);
    HGDIOBJ old = SelectObject(dc, white);
    SetROP2(dc, R2_XORPEN);
    // Joints turning every way, closed on its start so the last segment meets the first.
    POINT pts[] = {{10, 10}, {40, 10}, {40, 30}, {25, 45}, {5, 40}, {15, 25}, {10, 10}};
    Polyline(dc, pts, 7);
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i + 1 < 7; ++i)
        for (auto p : Dda(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y))
            expected.insert(p);
    std::vector<COLORREF> px = Pixels();
    int painted = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // A pixel XORed twice would be black again; every segment pixel is white once.
            bool on = px[size_t(y) * kW + size_t(x)] == kWhite;
            EXPECT_EQ(on, expected.count({x, y}) == 1) << x << "," << y;
            painted += on;
        }
    EXPECT_EQ(painted, int(expected.size()));
    // Drawing it again restores every pixel.
    Polyline(dc, pts, 7);
    EXPECT_EQ(Count(kBlack), kW * kH);
    SelectObject(dc, old);
    DeleteObject(white);
}

TEST_F(LineDC, LineToChainPaintsJointsOnceUnderXor)
{
    SetROP2(dc, R2_XORPEN);
    HPEN white = CreatePen(PS_SOLID, 0, kWhite);
    HGDIOBJ old = SelectObject(dc, white);
    // White XOR white is black: each pixel of the chain turns black exactly once.
    MoveToEx(dc, 30, 30, nullptr);
    LineTo(dc, 10, 30);
    LineTo(dc, 10, 10);
    LineTo(dc, 30, 12);
    LineTo(dc, 30, 30);
    EXPECT_EQ(Count(kBlack), 20 + 20 + 20 + 18);
    EXPECT_EQ(Px(10, 30), kBlack);
    EXPECT_EQ(Px(10, 10), kBlack);
    EXPECT_EQ(Px(30, 12), kBlack);
    SelectObject(dc, old);
    DeleteObject(white);
}

} // namespace
