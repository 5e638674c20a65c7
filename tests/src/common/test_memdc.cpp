// Off-screen painting wrappers: what reaches the target, where, and what is left alone.
#include "common/MemDC.h"

#include "afx.h"

#include <gtest/gtest.h>

namespace {

// A 200 x 120 bitmap DC standing for a window's paint DC.
struct Target {
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    Target()
    {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bmp.CreateCompatibleBitmap(&screen, 200, 120);
        old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, 200, 120, RGB(1, 2, 3));
    }
    ~Target() { dc.SelectObject(old); }
    COLORREF at(int x, int y) { return dc.GetPixel(x, y); }
};

} // namespace

TEST(MemDC, FillsCopiesOnlyItsRectangleAndKeepsCoordinates)
{
    Target t;
    t.dc.SetBkColor(RGB(200, 220, 240));
    {
        CRect r(10, 20, 110, 70);
        CMemDC mem(&t.dc, &r);
        EXPECT_EQ(mem.GetPixel(50, 50), RGB(200, 220, 240));  // starts in the background colour
        mem.FillSolidRect(15, 25, 4, 4, RGB(255, 0, 0));
        mem.FillSolidRect(0, 0, 8, 8, RGB(0, 255, 0));      // outside the rectangle
        mem.FillSolidRect(105, 65, 20, 20, RGB(0, 0, 255));  // straddles its corner
        EXPECT_EQ(t.at(15, 25), RGB(1, 2, 3));  // nothing reaches the target before the end
    }
    EXPECT_EQ(t.at(15, 25), RGB(255, 0, 0));
    EXPECT_EQ(t.at(60, 40), RGB(200, 220, 240));
    EXPECT_EQ(t.at(2, 2), RGB(1, 2, 3));
    EXPECT_EQ(t.at(109, 69), RGB(0, 0, 255));
    EXPECT_EQ(t.at(112, 72), RGB(1, 2, 3));
    EXPECT_EQ(t.at(9, 30), RGB(1, 2, 3));
    EXPECT_EQ(t.at(30, 70), RGB(1, 2, 3));
}

TEST(MemDC, ClipBoxBufferUsesTargetCoordinates)
{
    Target t;
    CRgn clip;
    clip.CreateRectRgn(30, 40, 80, 60);
    t.dc.SelectClipRgn(&clip);
    {
        CMemDC111 mem(&t.dc);
        CRect box;
        mem.GetClipBox(&box);
        EXPECT_EQ(box, CRect(30, 40, 80, 60));
        mem.FillSolidRect(30, 40, 50, 20, RGB(9, 9, 9));
        mem.FillSolidRect(35, 45, 3, 3, RGB(250, 0, 0));
    }
    t.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(t.at(35, 45), RGB(250, 0, 0));
    EXPECT_EQ(t.at(79, 59), RGB(9, 9, 9));
    EXPECT_EQ(t.at(81, 61), RGB(1, 2, 3));
    EXPECT_EQ(t.at(29, 45), RGB(1, 2, 3));
}

TEST(MemDC, PrinterTargetIsDrawnDirectlyAndKept)
{
    Target t;
    t.dc.m_bPrinting = TRUE;
    {
        CMemDC111 mem(&t.dc);
        EXPECT_EQ(mem.m_hDC, t.dc.m_hDC);
        EXPECT_TRUE(mem.IsPrinting());
        mem.FillSolidRect(5, 5, 2, 2, RGB(0, 128, 0));
        EXPECT_EQ(t.at(5, 5), RGB(0, 128, 0));  // straight through, no copy at the end
    }
    // The printer DC still works after the wrapper is gone.
    EXPECT_EQ(t.at(5, 5), RGB(0, 128, 0));
    t.dc.SetPixel(8, 8, RGB(7, 7, 7));
    EXPECT_EQ(t.at(8, 8), RGB(7, 7, 7));
    t.dc.m_bPrinting = FALSE;
}
