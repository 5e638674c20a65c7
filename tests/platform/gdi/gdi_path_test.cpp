// WidenPath: the path becomes the outline of what the selected pen paints along it.
#include "gdi_pixels.h"

namespace {

using gditest::Box;
using gditest::kBlack;
using gditest::kWhite;

class WidenDC : public gditest::PixelDC {
protected:
    HPEN FlatPen(int width)
    {
        LOGBRUSH lb{BS_SOLID, kBlack, 0};
        return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, DWORD(width), &lb, 0, nullptr);
    }
};

TEST_F(WidenDC, LineBecomesTheBandThePenCovers)
{
    HPEN pen = FlatPen(6);
    HGDIOBJ old = SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    BeginPath(dc);
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 50, 20);
    EndPath(dc);
    ASSERT_TRUE(WidenPath(dc));
    HRGN rgn = PathToRegion(dc);
    ASSERT_NE(rgn, nullptr);
    RECT box{};
    GetRgnBox(rgn, &box);
    EXPECT_EQ((Box{box.left, box.top, box.right, box.bottom}), (Box{10, 17, 50, 23}));
    DeleteObject(rgn);
    SelectObject(dc, old);
    DeleteObject(pen);
}

TEST_F(WidenDC, ClosedFigureKeepsItsInsideEmpty)
{
    HPEN pen = FlatPen(4);
    HGDIOBJ old = SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    BeginPath(dc);
    Rectangle(dc, 10, 10, 50, 50);
    EndPath(dc);
    ASSERT_TRUE(WidenPath(dc));
    FillPath(dc);
    // A band four pixels wide along each side, nothing in the middle.
    for (int x : {9, 11, 50})
        EXPECT_EQ(Px(x, 30), kBlack) << x;
    for (int x : {13, 30, 46})
        EXPECT_EQ(Px(x, 30), kWhite) << x;
    EXPECT_EQ(Px(30, 9), kBlack);
    SelectObject(dc, old);
    DeleteObject(pen);
}

TEST_F(WidenDC, NeedsAClosedPathAndAPenWiderThanAPixel)
{
    BeginPath(dc);
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 50, 20);
    EXPECT_FALSE(WidenPath(dc)); // still open
    EndPath(dc);
    EXPECT_FALSE(WidenPath(dc)); // the stock pen is one pixel wide
    // The path is still there for other uses.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(StrokePath(dc));
    EXPECT_EQ(Px(30, 20), kBlack);
    EXPECT_EQ(Px(30, 21), kWhite);
}

} // namespace
