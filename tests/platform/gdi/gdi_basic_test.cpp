// Pixel-level checks of the GDI layer against documented Windows behaviour.
#include "wingdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A 64x64 32-bit memory DC, white.
class MemDC : public ::testing::Test {
protected:
    // A new memory DC holds a 1x1 monochrome bitmap, so the 64x64 one must be selected before
    // anything is drawn. The replaced bitmap is kept in old for TearDown.
    void SetUp() override
    {
        screen = CreateCompatibleDC(nullptr);
        bmp = CreateBitmap(kW, kH, 1, 32, nullptr);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bmp);
        Fill(kWhite);
    }
    void TearDown() override
    {
        // The order is fixed: the test bitmap has to leave the DC before DeleteObject can free it,
        // since selected objects refuse deletion.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
        DeleteDC(screen);
    }
    void Fill(COLORREF c)
    {
        // FillRect takes the brush as an argument and does not select it, so the brush can be
        // deleted right after the call.
        HBRUSH b = CreateSolidBrush(c);
        RECT rc{0, 0, kW, kH};
        FillRect(dc, &rc, b);
        DeleteObject(b);
    }
    // Counts exact matches over a half-open rectangle, the same convention as FillRect. It reads
    // through GetPixel, so the DC's current clip and origin affect the result: a pixel outside the
    // clip reads as CLR_INVALID and does not match an ordinary colour.
    int CountColor(COLORREF c, RECT rc = RECT{0, 0, 64, 64})
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += GetPixel(dc, x, y) == c;
        return n;
    }
    static constexpr int kW = 64, kH = 64;
    HDC screen{}, dc{};
    HBITMAP bmp{};
    HGDIOBJ old{};
};

TEST_F(MemDC, FillRectExcludesRightAndBottom)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT rc{10, 10, 20, 15};
    FillRect(dc, &rc, red);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 14), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 20, 10), kWhite);
    EXPECT_EQ(GetPixel(dc, 10, 15), kWhite);
    // Width 20 - 10 times height 15 - 10 gives 50 pixels, which also rules out stray paint
    // elsewhere in the bitmap.
    EXPECT_EQ(CountColor(RGB(255, 0, 0)), 50);
    DeleteObject(red);
}

TEST_F(MemDC, SysColorBrushIndexWorksInFillRect)
{
    RECT rc{0, 0, 4, 4};
    // A small integer in place of a brush handle names a system colour. The added 1 keeps colour
    // index 0 from looking like a null handle.
    FillRect(dc, &rc, reinterpret_cast<HBRUSH>(uintptr_t(15 + 1))); // COLOR_BTNFACE + 1
    EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(15));
}

TEST_F(MemDC, RectangleOutlineAndFillStayInsideBounds)
{
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ ob = SelectObject(dc, blue);
    Rectangle(dc, 10, 10, 20, 20);
    EXPECT_EQ(GetPixel(dc, 10, 10), kBlack); // pen corner
    EXPECT_EQ(GetPixel(dc, 19, 19), kBlack); // last pixel inside
    EXPECT_EQ(GetPixel(dc, 20, 20), kWhite);
    EXPECT_EQ(GetPixel(dc, 20, 15), kWhite);
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 255));
    // A 10x10 square has a one-pixel border of 4 * 10 - 4 = 36 pixels, leaving an 8x8 interior of
    // 64 for the brush.
    EXPECT_EQ(CountColor(kBlack), 36);
    EXPECT_EQ(CountColor(RGB(0, 0, 255)), 64);
    SelectObject(dc, ob);
    DeleteObject(blue);
}

TEST_F(MemDC, NullPenRectangleFillsOnePixelLess)
{
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Without a pen the right and bottom edges are lost a second time, so a 10x10 box fills 9 * 9
    // = 81 pixels. Code that fills with NULL_PEN has to ask for one pixel more.
    Rectangle(dc, 0, 0, 10, 10);
    EXPECT_EQ(CountColor(kBlack), 81);
}

TEST_F(MemDC, EllipseStaysInsideBounds)
{
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 10, 10, 30, 30);
    // Columns 30..63 are 34 columns of 64 rows. They must be wholly white, as must the same number
    // of rows below the ellipse.
    EXPECT_EQ(CountColor(kWhite, RECT{30, 0, 64, 64}), 34 * 64);
    EXPECT_EQ(CountColor(kWhite, RECT{0, 30, 64, 64}), 34 * 64);
    EXPECT_EQ(GetPixel(dc, 20, 20), kBlack);
    EXPECT_EQ(GetPixel(dc, 10, 10), kWhite);
}

TEST_F(MemDC, LineToExcludesEndPoint)
{
    MoveToEx(dc, 5, 5, nullptr);
    LineTo(dc, 15, 5);
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlack);
    EXPECT_EQ(GetPixel(dc, 14, 5), kBlack);
    EXPECT_EQ(GetPixel(dc, 15, 5), kWhite);
    POINT cur;
    // The current position moves to the end point although that pixel was not painted. The next
    // LineTo starts there and paints it, so connected lines have no gap at the joint.
    GetCurrentPositionEx(dc, &cur);
    EXPECT_EQ(cur.x, 15);
    LineTo(dc, 15, 10);
    EXPECT_EQ(GetPixel(dc, 15, 5), kBlack);
    EXPECT_EQ(GetPixel(dc, 15, 10), kWhite);
    // The first line paints x 5..14, ten pixels, and the second y 5..9, five more. No pixel is
    // shared, so the sum is 15.
    EXPECT_EQ(CountColor(kBlack), 15);
}

// SetPixel writes the colour as given whatever the ROP2 mode, through the viewport origin, and
// only inside the clip region (two rectangles with a gap between them); it returns the colour
// set, and CLR_INVALID outside the clip's box.
TEST_F(MemDC, SetPixelKeepsToTheClipRegionAndIgnoresRop2)
{
    HRGN a = CreateRectRgn(0, 0, 10, 64);
    HRGN b = CreateRectRgn(20, 0, 30, 64);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    SetROP2(dc, R2_XORPEN);
    // The viewport origin shifts drawing but not the clip, which is held in device units. Logical
    // x 0..39 therefore covers device x 2..41, and columns 0 and 1 stay white although the clip
    // includes them.
    SetViewportOrgEx(dc, 2, 0, nullptr);
    const COLORREF c = RGB(0x12, 0x34, 0x56);
    for (int x = 0; x < 40; ++x)
        SetPixel(dc, x, 7, c);
    EXPECT_EQ(SetPixel(dc, 3, 8, c), c);
    // Logical 40 is device 42, beyond the clip's box, which ends at 30.
    EXPECT_EQ(SetPixel(dc, 40, 8, c), CLR_INVALID);
    // Origin and clip are both reset before reading back, because GetPixel obeys them too and
    // would otherwise read shifted or invalid pixels.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SelectClipRgn(dc, nullptr);
    for (int x = 0; x < 45; ++x) {
        const bool inside = x < 10 || (x >= 20 && x < 30);
        EXPECT_EQ(GetPixel(dc, x, 7), (inside && x >= 2) ? c : kWhite) << x;
    }
    EXPECT_EQ(GetPixel(dc, 5, 8), c);
    // Row 7 holds 8 pixels at device x 2..9 and 10 at 20..29. The single pixel from the return
    // value check sits at (5, 8).
    EXPECT_EQ(CountColor(c), 8 + 10 + 1);
    DeleteObject(a);
    DeleteObject(b);
}

// A clip region reaching past a small bitmap: pixels and fills outside the bitmap land nowhere
// and those inside it land where they belong.
TEST(GdiSmallBitmap, WritesOutsideTheBitmapLandNowhere)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, 8, 8};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(dc, &all, white);
    // The clip is deliberately larger than the 8x8 bitmap, so it does not stop the writes below.
    // The surface bounds have to.
    HRGN big = CreateRectRgn(-50, -50, 100, 100);
    SelectClipRgn(dc, big);
    const COLORREF c = RGB(1, 2, 3);
    for (int i = -20; i < 60; ++i) {
        SetPixel(dc, i, 7, c);
        SetPixel(dc, 7, i, c);
    }
    SetBkColor(dc, c);
    RECT wide{-30, 2, 90, 3};
    // With a character count of 0 only the opaque rectangle is drawn, in the background colour. It
    // is one row high and runs from x = -30 to 90, so it crosses both side edges of the bitmap.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &wide, L"", 0, nullptr);
    SelectClipRgn(dc, nullptr);
    int n = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            n += GetPixel(dc, x, y) == c ? 1 : 0;
    // Row 2 gives 8 pixels, row 7 without the corner gives 7, and column 7 without its pixel in
    // row 2 gives 7, 22 in all. A write that wrapped into a neighbouring row would raise the
    // count.
    EXPECT_EQ(n, 8 + 7 + 7);
    EXPECT_EQ(GetPixel(dc, 3, 2), c);
    EXPECT_EQ(GetPixel(dc, 3, 3), kWhite);
    SelectObject(dc, old);
    DeleteObject(big);
    DeleteObject(white);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST_F(MemDC, XorLineTwiceRestoresPixels)
{
    // A pattern underneath so every channel matters.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            SetPixelV(dc, x, y, RGB(x * 4, y * 4, (x + y) * 2));
    // Pixels are stored row by row, so (x, y) is found at y * kW + x in the checks below.
    std::vector<COLORREF> before;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            before.push_back(GetPixel(dc, x, y));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x12, 0x34, 0x56));
    SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    POINT pts[] = {{3, 3}, {60, 20}, {10, 50}, {40, 7}};
    Polyline(dc, pts, 4);
    MoveToEx(dc, 0, 32, nullptr);
    LineTo(dc, 64, 32);
    EXPECT_EQ(GetPixel(dc, 5, 32), before[32 * kW + 5] ^ RGB(0x12, 0x34, 0x56));
    // Repeating the same drawing cancels it, since D ^ P ^ P = D. This holds even where lines
    // cross: a pixel hit twice in the first pass is hit twice again, an even total. It needs both
    // passes to touch exactly the same pixels.
    Polyline(dc, pts, 4);
    MoveToEx(dc, 0, 32, nullptr);
    LineTo(dc, 64, 32);
    int diffs = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            diffs += GetPixel(dc, x, y) != before[size_t(y * kW + x)];
    EXPECT_EQ(diffs, 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(MemDC, NotXorPenOnBlackAndWhite)
{
    RECT left{0, 0, 32, 64};
    FillRect(dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 64, 10);
    // Black pen: ~(0 ^ D) inverts, so black turns white and white turns black.
    EXPECT_EQ(GetPixel(dc, 5, 10), kWhite);
    EXPECT_EQ(GetPixel(dc, 40, 10), kBlack);
}

// One row of the table: drawing with pen over dst in mode rop2 must leave expect. The colours are
// raw COLORREF values, and as the modes work bit by bit the channel order does not matter.
struct RopCase {
    int rop2;
    COLORREF pen, dst, expect;
};
class Rop2Table : public MemDC, public ::testing::WithParamInterface<RopCase> {};
TEST_P(Rop2Table, Applies)
{
    RopCase c = GetParam();
    Fill(c.dst);
    HPEN pen = CreatePen(PS_SOLID, 1, c.pen);
    SelectObject(dc, pen);
    SetROP2(dc, c.rop2);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 10, 0);
    // The line covers x 0..9 of row 0, so (3, 0) shows the mixed colour, while (3, 1) just below
    // proves that the background was left alone.
    EXPECT_EQ(GetPixel(dc, 3, 0), c.expect);
    EXPECT_EQ(GetPixel(dc, 3, 1), c.dst);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}
// Results keep to the 24 colour bits. R2_MASKPEN is an AND, 0x0F0F0F & 0xABCDEF = 0x0B0D0F, and
// R2_MERGEPEN an OR, 0x0F0F0F | 0xA0B0C0 = 0xAFBFCF. R2_NOT inverts the destination whatever the
// pen, 0xABCDEF to 0x543210.
INSTANTIATE_TEST_SUITE_P(All, Rop2Table,
                         ::testing::Values(RopCase{R2_COPYPEN, 0x123456, 0xABCDEF, 0x123456},
                                           RopCase{R2_BLACK, 0x123456, 0xABCDEF, 0},
                                           RopCase{R2_WHITE, 0x123456, 0xABCDEF, 0xFFFFFF},
                                           RopCase{R2_NOP, 0x123456, 0xABCDEF, 0xABCDEF},
                                           RopCase{R2_NOT, 0x123456, 0xABCDEF, 0x543210},
                                           RopCase{R2_NOTCOPYPEN, 0x123456, 0xABCDEF, 0xEDCBA9},
                                           RopCase{R2_MASKPEN, 0x0F0F0F, 0xABCDEF, 0x0B0D0F},
                                           RopCase{R2_MERGEPEN, 0x0F0F0F, 0xA0B0C0, 0xAFBFCF},
                                           RopCase{R2_XORPEN, 0xFFFFFF, 0xABCDEF, 0x543210},
                                           RopCase{R2_NOTXORPEN, 0x000000, 0xABCDEF, 0x543210}));

TEST_F(MemDC, BitBltRops)
{
    HDC src = CreateCompatibleDC(dc);
    HBITMAP sb = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ so = SelectObject(src, sb);
    HBRUSH b = CreateSolidBrush(RGB(0xF0, 0x0F, 0x33));
    RECT rc{0, 0, 8, 8};
    FillRect(src, &rc, b);
    DeleteObject(b);

    // The blits below go to separate columns ten pixels apart, so each one still finds this
    // untouched 0x55 background under it. Reusing a column would mix in the result of an earlier
    // operation.
    Fill(RGB(0x55, 0x55, 0x55));
    BitBlt(dc, 0, 0, 8, 8, src, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0xF0, 0x0F, 0x33));
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(0x55, 0x55, 0x55));
    BitBlt(dc, 10, 0, 8, 8, src, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(dc, 10, 0), RGB(0xF0 ^ 0x55, 0x0F ^ 0x55, 0x33 ^ 0x55));
    BitBlt(dc, 20, 0, 8, 8, src, 0, 0, SRCAND);
    EXPECT_EQ(GetPixel(dc, 20, 0), RGB(0xF0 & 0x55, 0x0F & 0x55, 0x33 & 0x55));
    BitBlt(dc, 30, 0, 8, 8, src, 0, 0, SRCPAINT);
    EXPECT_EQ(GetPixel(dc, 30, 0), RGB(0xF0 | 0x55, 0x0F | 0x55, 0x33 | 0x55));
    // DSTINVERT reads no source, so a null source DC is accepted. Inverting 0x55 gives 0xAA.
    BitBlt(dc, 40, 0, 8, 8, nullptr, 0, 0, DSTINVERT);
    EXPECT_EQ(GetPixel(dc, 40, 0), RGB(0xAA, 0xAA, 0xAA));
    // MERGECOPY (P & S) goes through the generic ternary path.
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // The pattern is the brush selected in the destination DC, here grey 0x80 in every channel.
    // Red is 0xF0 & 0x80 = 0x80, while green and blue lack that bit and become 0.
    BitBlt(dc, 50, 0, 8, 8, src, 0, 0, MERGECOPY);
    EXPECT_EQ(GetPixel(dc, 50, 0), RGB(0xF0 & 0x80, 0x0F & 0x80, 0x33 & 0x80));

    SelectObject(src, so);
    DeleteObject(sb);
    DeleteDC(src);
}

TEST_F(MemDC, BitBltOverlappingOnSameSurface)
{
    for (int x = 0; x < 20; ++x)
        SetPixelV(dc, x, 0, RGB(x, 0, 0));
    // Source x 0..14 and destination x 5..19 overlap. A plain left-to-right copy would reread
    // pixels it had just overwritten: x = 10 would get 0 from the new x = 5 instead of the 5 that
    // stood there before.
    BitBlt(dc, 5, 0, 15, 1, dc, 0, 0, SRCCOPY);
    for (int x = 5; x < 20; ++x)
        EXPECT_EQ(GetPixel(dc, x, 0), RGB(x - 5, 0, 0)) << x;
}

TEST_F(MemDC, MonochromeMaskFromColourAndBack)
{
    // Classic transparency: a mask made by blitting colour into a 1 bpp bitmap.
    HDC src = CreateCompatibleDC(dc);
    HBITMAP sb = CreateCompatibleBitmap(dc, 4, 1);
    HGDIOBJ so = SelectObject(src, sb);
    SetPixelV(src, 0, 0, RGB(255, 0, 255));
    SetPixelV(src, 1, 0, RGB(1, 2, 3));
    HDC mdc = CreateCompatibleDC(dc);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ mo = SelectObject(mdc, mono);
    // The key is the background colour of the source DC, not of the mask's DC. Pixels equal to it
    // become 1 bits, which read as white, and other colours become 0 bits, which read as black.
    SetBkColor(src, RGB(255, 0, 255));
    BitBlt(mdc, 0, 0, 4, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);
    // Mono to colour: 0 bits take the text colour, 1 bits the background colour.
    SetTextColor(dc, RGB(10, 20, 30));
    // In this direction the two colours come from the destination DC. Mask pixel 0 is a 1 bit and
    // takes (200, 100, 50), mask pixel 1 is a 0 bit and takes (10, 20, 30).
    SetBkColor(dc, RGB(200, 100, 50));
    BitBlt(dc, 0, 0, 2, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(10, 20, 30));
    SelectObject(mdc, mo);
    SelectObject(src, so);
    DeleteObject(mono);
    DeleteObject(sb);
    DeleteDC(mdc);
    DeleteDC(src);
}

TEST_F(MemDC, StretchBltScales)
{
    HDC src = CreateCompatibleDC(dc);
    HBITMAP sb = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ so = SelectObject(src, sb);
    SetPixelV(src, 0, 0, RGB(255, 0, 0));
    SetPixelV(src, 1, 0, RGB(0, 255, 0));
    SetPixelV(src, 0, 1, RGB(0, 0, 255));
    SetPixelV(src, 1, 1, RGB(9, 9, 9));
    // Enlarging 2 pixels to 8 gives each source pixel a 4x4 block, so the colour changes between 3
    // and 4. Sampling the edges of the blocks catches rounding that is off by one.
    StretchBlt(dc, 0, 0, 8, 8, src, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 0, 7), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(dc, 8, 8), kWhite);
    // Negative destination width mirrors.
    StretchBlt(dc, 20, 0, -2, 2, src, 0, 0, 2, 2, SRCCOPY);
    // A width of -2 from x = 20 covers columns 19 and 18 in that order, so source column 0 lands
    // on 19 and column 1 on 18.
    EXPECT_EQ(GetPixel(dc, 18, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 19, 0), RGB(255, 0, 0));
    SelectObject(src, so);
    DeleteObject(sb);
    DeleteDC(src);
}

TEST_F(MemDC, AlphaBlendConstantAlpha)
{
    Fill(RGB(0, 0, 0));
    HDC src = CreateCompatibleDC(dc);
    HBITMAP sb = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ so = SelectObject(src, sb);
    RECT rc{0, 0, 4, 4};
    FillRect(src, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The third field is the constant alpha and the last one, 0, says to ignore any alpha in the
    // source pixels. White over black gives 255 * 128 / 255 = 128, and the checks allow 1 for
    // rounding.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
    EXPECT_TRUE(AlphaBlend(dc, 0, 0, 4, 4, src, 0, 0, 4, 4, bf));
    COLORREF c = GetPixel(dc, 1, 1);
    EXPECT_NEAR(GetRValue(c), 128, 1);
    EXPECT_NEAR(GetGValue(c), 128, 1);
    EXPECT_EQ(GetPixel(dc, 4, 4), kBlack);
    SelectObject(src, so);
    DeleteObject(sb);
    DeleteDC(src);
}

TEST_F(MemDC, AlphaBlendPerPixelPremultiplied)
{
    Fill(RGB(0, 0, 200));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 2;
    // The negative height makes the section top-down. With a single row either order would place
    // px[0] at the left.
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bits, nullptr);
    auto* px = static_cast<uint32_t*>(bits);
    px[0] = 0x80800000; // red at half alpha, premultiplied
    px[1] = 0x00000000; // fully transparent
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ so = SelectObject(src, dib);
    // A constant alpha of 255 adds no fading, so the pixels' own alpha decides. The source is
    // premultiplied and is added as it stands: red is 128 + 0, blue is 0 + 200 * (255 - 128) /
    // 255, about 100.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, 0, 0, 2, 1, src, 0, 0, 2, 1, bf);
    COLORREF c = GetPixel(dc, 0, 0);
    EXPECT_NEAR(GetRValue(c), 128, 1);
    EXPECT_NEAR(GetBValue(c), 100, 1);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 200));
    SelectObject(src, so);
    DeleteDC(src);
    DeleteObject(dib);
}

TEST_F(MemDC, TransparentBltSkipsKeyColour)
{
    Fill(RGB(0, 255, 0));
    HDC src = CreateCompatibleDC(dc);
    HBITMAP sb = CreateCompatibleBitmap(dc, 2, 1);
    HGDIOBJ so = SelectObject(src, sb);
    SetPixelV(src, 0, 0, RGB(255, 0, 255));
    SetPixelV(src, 1, 0, RGB(1, 2, 3));
    // The last argument is the key colour. Source pixel 0 equals it and is skipped, so the green
    // background shows through there.
    TransparentBlt(dc, 0, 0, 2, 1, src, 0, 0, 2, 1, RGB(255, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(1, 2, 3));
    SelectObject(src, so);
    DeleteObject(sb);
    DeleteDC(src);
}

TEST_F(MemDC, DibSectionPointerSeesGdiDrawing)
{
    for (LONG height : {-8, 8}) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = 8;
        bi.bmiHeader.biHeight = height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ mo = SelectObject(mem, dib);
        SetPixelV(mem, 1, 0, RGB(0x11, 0x22, 0x33));
        auto* px = static_cast<uint32_t*>(bits);
        int row0 = height < 0 ? 0 : 7; // bottom-up DIBs keep the top row last
        // DIB memory holds 0x00RRGGBB while a COLORREF is 0x00BBGGRR, hence 0x112233 here for
        // RGB(0x11, 0x22, 0x33). The mask drops the fourth byte, whose value GDI drawing does not
        // promise.
        EXPECT_EQ(px[row0 * 8 + 1] & 0xFFFFFF, 0x112233u) << height;
        // The other direction: a write through the pointer must show up in GetPixel, so drawing
        // and memory have to share one buffer.
        px[row0 * 8 + 2] = 0xFF445566;
        EXPECT_EQ(GetPixel(mem, 2, 0), RGB(0x44, 0x55, 0x66)) << height;
        // GetDIBits gives the rows in the requested orientation.
        std::vector<uint32_t> out(64);
        BITMAPINFO q = bi;
        q.bmiHeader.biHeight = 8;
        // GetDIBits requires that the bitmap is not selected into a DC, so it is taken out before
        // the call.
        SelectObject(mem, mo);
        EXPECT_EQ(GetDIBits(dc, dib, 0, 8, out.data(), &q, DIB_RGB_COLORS), 8);
        // The positive height asks for bottom-up rows, so the top row comes last at 7 * 8
        // whichever way the section itself is stored.
        EXPECT_EQ(out[7 * 8 + 1] & 0xFFFFFF, 0x112233u);
        DeleteDC(mem);
        DeleteObject(dib);
    }
}

// Opaque fills are written straight into 32-bit surfaces: they keep to a clip of several
// rectangles, the window origin and the row order of bottom-up DIB sections exactly as the
// painter does on a 24-bit surface.
TEST_F(MemDC, OpaqueFillsKeepToTheClipOnEverySurface)
{
    struct Surface {
        int bits;
        LONG height;  // < 0: top-down DIB section; 0: a device-dependent bitmap
    };
    auto fillSolid = [](HDC h, int x, int y, int cx, int cy, COLORREF c) {  // as MFC's FillSolidRect
        SetBkColor(h, c);
        RECT rc{x, y, x + cx, y + cy};
        ExtTextOutW(h, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    };
    const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
    // The 24-bit surface is in the list to take the painter's path. All four are held against the
    // same computed picture, so an error common to every path would still be caught.
    for (Surface s : {Surface{32, 0}, Surface{32, -32}, Surface{32, 32}, Surface{24, 32}}) {
        HBITMAP target = CreateBitmap(32, 32, 1, 32, nullptr);
        if (s.height != 0) {
            DeleteObject(target);
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = 32;
            bi.bmiHeader.biHeight = s.height;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = WORD(s.bits);
            void* bits = nullptr;
            target = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
            ASSERT_NE(target, nullptr);
        }
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ mo = SelectObject(mem, target);
        RECT all{0, 0, 32, 32};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // A ring of clip (device 4..28 less 10..20) and logical = device + (3, 2).
        IntersectClipRect(mem, 4, 4, 28, 28);
        ExcludeClipRect(mem, 10, 10, 20, 20);
        // The clip calls above ran while logical and device units agreed. From here device =
        // logical - origin, so logical x -3 lands on device 0 and logical 11 on device 14. Setting
        // the origin earlier would have moved the clip as well.
        SetWindowOrgEx(mem, -3, -2, nullptr);
        fillSolid(mem, -3, -2, 24, 24, kRed);  // device 0..24 x 0..24
        fillSolid(mem, 11, 0, 1, 32, kBlue);   // the device column 14 from row 2, across the hole
        SetWindowOrgEx(mem, 0, 0, nullptr);
        // The clip has to go before reading, or GetPixel would return CLR_INVALID for the pixels
        // that should have stayed white.
        SelectClipRgn(mem, nullptr);
        auto clip = [](int x, int y) { return x >= 4 && x < 28 && y >= 4 && y < 28 && !(x >= 10 && x < 20 && y >= 10 && y < 20); };
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The tests run in reverse order of painting: outside the clip nothing changed,
                // then blue, painted last, wins over red. Inside the clip but beyond both fills
                // the surface stays white.
                COLORREF want = !clip(x, y) ? kWhite : x == 14 && y >= 2 ? kBlue : x < 24 && y < 24 ? kRed : kWhite;
                wrong += GetPixel(mem, x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << s.bits << " bits, height " << s.height;
        SelectObject(mem, mo);
        DeleteDC(mem);
        DeleteObject(target);
    }
}

// One-pixel solid lines are written straight into 32-bit surfaces: the same pixels as the
// painter's path on a 24-bit surface, inside and across a clip, with a window origin, on
// bottom-up rows, and a dotted line after them goes on where the solid one ended.
TEST_F(MemDC, ThinLinesAreTheSameOnEverySurface)
{
    // Draws one fixed scene on the requested kind of surface and returns its pixels row by row, so
    // two surfaces can be compared with a single vector comparison. A height of 0 selects a
    // device-dependent bitmap and then bits is not used.
    auto draw = [&](int bits, LONG height) {
        HBITMAP target;
        if (height == 0) {
            target = CreateBitmap(48, 48, 1, 32, nullptr);
        } else {
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = 48;
            bi.bmiHeader.biHeight = height;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = WORD(bits);
            void* p = nullptr;
            target = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        }
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ mo = SelectObject(mem, target);
        RECT all{0, 0, 48, 48};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        IntersectClipRect(mem, 6, 3, 40, 38);
        SetWindowOrgEx(mem, -2, 1, nullptr);  // device = logical + (2, -1)
        // A pen width of 0 means one pixel, whatever the mapping.
        HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0)), dot = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
        HGDIOBJ op = SelectObject(mem, red);
        // Steep, flat, every direction; some segments wholly inside the clip, some across it.
        POINT pts[] = {{10, 10}, {30, 14}, {33, 40}, {8, 46}, {-5, 20}, {20, 2}, {44, 30}, {12, 25}};
        Polyline(mem, pts, 8);
        // Polyline neither uses nor moves the current position, so the LineTo below needs its own
        // starting point.
        MoveToEx(mem, 5, 30, nullptr);
        LineTo(mem, 36, 36);
        SelectObject(mem, dot);
        LineTo(mem, 36, 8);
        // Wholly inside the clip: steps of every slope, a segment of no length, joints.
        SelectObject(mem, red);
        POINT inside[] = {{10, 12}, {11, 30}, {11, 31}, {12, 5}, {30, 6}, {30, 6}, {33, 20}, {20, 33}, {21, 33}};
        Polyline(mem, inside, 9);
        SelectObject(mem, op);
        DeleteObject(red);
        DeleteObject(dot);
        SetWindowOrgEx(mem, 0, 0, nullptr);
        // Removes the clip so that the whole surface can be read back, including the area that
        // must have stayed white.
        SelectClipRgn(mem, nullptr);
        std::vector<COLORREF> px;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                px.push_back(GetPixel(mem, x, y));
        SelectObject(mem, mo);
        DeleteDC(mem);
        DeleteObject(target);
        return px;
    };
    const std::vector<COLORREF> want = draw(24, 48);  // the painter's path
    // Makes sure the reference really contains both lines. If nothing were drawn on any surface,
    // the equality checks below would pass without proving anything.
    EXPECT_GT(std::count(want.begin(), want.end(), RGB(255, 0, 0)), 100);
    EXPECT_GT(std::count(want.begin(), want.end(), RGB(0, 0, 255)), 5);
    EXPECT_EQ(draw(32, 0), want);
    EXPECT_EQ(draw(32, -48), want);
    EXPECT_EQ(draw(32, 48), want);
}

TEST_F(MemDC, ClipRectLeavesOutsideUntouched)
{
    IntersectClipRect(dc, 10, 10, 20, 20);
    RECT all{0, 0, 64, 64};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(CountColor(kBlack), 100);
    // Because reads outside the clip fail, the count of 100 above covers just the 10x10 clip. The
    // rest of the bitmap can be checked only once the clip is removed, as the last line does.
    EXPECT_EQ(GetPixel(dc, 9, 9), CLR_INVALID); // outside the clip
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);
    // Cutting away the left half over the full height leaves x 15..20, still one rectangle, so the
    // box reports SIMPLEREGION.
    ExcludeClipRect(dc, 10, 10, 15, 20);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 15);
    EXPECT_TRUE(PtVisible(dc, 16, 16));
    EXPECT_FALSE(PtVisible(dc, 12, 12));
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(GetPixel(dc, 9, 9), kWhite);
}

TEST_F(MemDC, ClipRegionIsCopiedAndInDeviceUnits)
{
    HRGN r = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(dc, r);
    SetRectRgn(r, 0, 0, 64, 64); // the DC keeps its own copy
    SetViewportOrgEx(dc, 10, 10, nullptr);
    // With the origin at (10, 10) this rectangle covers device 0..64, the whole bitmap. A clip
    // that moved with the origin would let through 10..15, one that followed the edited region
    // would let through everything. Either would fail the checks below.
    RECT all{-10, -10, 54, 54};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(CountColor(kBlack), 25);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn fills a region that must already exist and returns 1 when the DC has a clip. The
    // handle stays with the caller, who deletes it.
    EXPECT_EQ(GetClipRgn(dc, got), 1);
    RECT box;
    GetRgnBox(got, &box);
    EXPECT_EQ(box.right, 5);
    DeleteObject(got);
    DeleteObject(r);
}

TEST_F(MemDC, ViewportAndWindowOriginsTranslate)
{
    SetWindowOrgEx(dc, 5, 5, nullptr);
    // Logical (5, 5) is the window origin and so maps to device (0, 0). Once the origin is reset,
    // the same pixel is read back under that position.
    SetPixelV(dc, 5, 5, kBlack);
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlack);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
    POINT p{3, 4};
    SetViewportOrgEx(dc, 10, 20, nullptr);
    // The viewport origin is added: 3 + 10 = 13 and 4 + 20 = 24. DPtoLP then undoes it.
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 13);
    EXPECT_EQ(p.y, 24);
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p.x, 3);
}

TEST_F(MemDC, SaveRestoreDC)
{
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN old = static_cast<HPEN>(SelectObject(dc, red));
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    SetTextColor(dc, RGB(1, 2, 3));
    int id = SaveDC(dc);
    EXPECT_EQ(id, 1);
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(dc, blue), red);
    SetTextColor(dc, RGB(9, 9, 9));
    SetBkMode(dc, TRANSPARENT);
    IntersectClipRect(dc, 0, 0, 1, 1);
    // This second save has index 2. Restoring to index 1 below discards it, which is why the later
    // RestoreDC(-1) finds nothing left and fails.
    SaveDC(dc);
    SetTextColor(dc, RGB(7, 7, 7));
    EXPECT_TRUE(RestoreDC(dc, id)); // absolute index drops later saves too
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetPixel(dc, 30, 30), kWhite); // clip restored too
    EXPECT_FALSE(RestoreDC(dc, -1));
    // Deleting a selected object fails, as on Windows.
    EXPECT_FALSE(DeleteObject(red));
    // The restore selected red again and released blue, so blue can be deleted here, while red has
    // to wait until the stock pen replaces it.
    EXPECT_TRUE(DeleteObject(blue));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_EQ(GetObjectType(red), 0u);
}

TEST_F(MemDC, ObjectQueries)
{
    HPEN pen = CreatePen(PS_DASH, 0, RGB(1, 2, 3));
    LOGPEN lp{};
    // GetObject returns the number of bytes written, so a full LOGPEN yields its own size.
    EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), int(sizeof(lp)));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    BITMAP bm{};
    EXPECT_EQ(GetObject(bmp, sizeof(bm), &bm), int(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 64);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), DWORD(OBJ_FONT));
    LOGBRUSH lb{};
    GetObject(GetStockObject(GRAY_BRUSH), sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    EXPECT_TRUE(DeleteObject(GetStockObject(GRAY_BRUSH))); // stock objects are never freed
    EXPECT_EQ(GetObjectType(GetStockObject(GRAY_BRUSH)), DWORD(OBJ_BRUSH));
    DeleteObject(pen);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1920);
}

TEST(GdiRegions, CombineAndQuery)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    // The result goes into d, which must already be a region and is overwritten by each call. The
    // overlap of 0..10 and 5..15 is 5..10 on both axes.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
    RECT box;
    GetRgnBox(d, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    // Two squares shifted diagonally form a stepped outline that no single rectangle can describe,
    // hence COMPLEXREGION.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(d, 14, 14));
    EXPECT_FALSE(PtInRegion(d, 15, 15));
    EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
    // Moves a itself to x 100..110. The probe and the comparison with c further down rely on this
    // new position.
    EXPECT_EQ(OffsetRgn(a, 100, 0), SIMPLEREGION);
    RECT probe{105, 5, 106, 6};
    EXPECT_TRUE(RectInRegion(a, &probe));
    HRGN e = CreateEllipticRgn(0, 0, 20, 20);
    EXPECT_TRUE(PtInRegion(e, 10, 10));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    HRGN c = CreateRectRgn(100, 0, 110, 10);
    EXPECT_TRUE(EqualRgn(a, c));
    for (HRGN r : {a, b, c, d, e})
        DeleteObject(r);
}

// ---- text -------------------------------------------------------------------------------------------------------
class TextDC : public MemDC {
protected:
    // The base SetUp must run first because it creates the DC that the font is selected into.
    // TearDown goes the other way round, so the font is out of the DC before it is deleted and
    // before the base deletes the DC.
    void SetUp() override
    {
        MemDC::SetUp();
        font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
        oldFont = SelectObject(dc, font);
    }
    void TearDown() override
    {
        SelectObject(dc, oldFont);
        DeleteObject(font);
        MemDC::TearDown();
    }
    HFONT font{};
    HGDIOBJ oldFont{};
};

// Text drawn again where it was drawn before on the same background comes from a cache of
// rendered runs: the pixels are exactly the painter's. The reference goes through the
// painter (a clip of several rectangles across the run keeps the cache out).
TEST_F(TextDC, TextDrawnAgainIsWhatThePainterDraws)
{
    const int w = 200, h = 120;
    HBITMAP surface = CreateBitmap(w, h, 1, 32, nullptr);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ mo = SelectObject(mem, surface), mf = SelectObject(mem, font);
    SetBkMode(mem, TRANSPARENT);
    const wchar_t* kText = L"MA5:21.36 日线 gjy";
    struct Look {
        COLORREF back, text;
    };
    for (Look look : {Look{RGB(0, 0, 0), RGB(255, 255, 0)}, Look{RGB(255, 255, 255), RGB(40, 40, 40)},
                      Look{RGB(20, 40, 60), RGB(230, 230, 230)}}) {
        RECT all{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(look.back);
        FillRect(mem, &all, b);
        DeleteObject(b);
        SetTextColor(mem, look.text);
        // Removing this one pixel splits the clip into several rectangles without touching any
        // pixel that is compared, as the loops below stop at x = w - 4. This makes the first text
        // the painter's reference.
        ExcludeClipRect(mem, w - 2, 8, w - 1, 9);  // far from the text, in its rows
        TextOutW(mem, 3, 2, kText, int(wcslen(kText)));
        SelectClipRgn(mem, nullptr);
        // This copy and the two after it start 30, 60 and 90 rows below the reference, which are
        // the offsets used in the comparison. DrawTextW starts at row 62 and must therefore match
        // TextOutW exactly.
        TextOutW(mem, 3, 32, kText, int(wcslen(kText)));
        RECT rc{3, 62, w, 82};
        DrawTextW(mem, kText, -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        TextOutW(mem, 3, 92, kText, int(wcslen(kText)));
        int ink = 0, wrong = 0;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < w - 4; ++x) {
                const COLORREF want = GetPixel(mem, x, y);
                ink += want != look.back;
                for (int at : {30, 60, 90})
                    wrong += GetPixel(mem, x, y + at) != want;
            }
        // Guards against blank output: four empty runs would also be equal to each other.
        EXPECT_GT(ink, 50);
        EXPECT_EQ(wrong, 0) << std::hex << look.back;
    }
    SelectObject(mem, mf);
    SelectObject(mem, mo);
    DeleteDC(mem);
    DeleteObject(surface);
}

TEST_F(TextDC, MetricsOfSongTi12)
{
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 17);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmAveCharWidth, 4);
    EXPECT_LE(tm.tmAveCharWidth, 8);
    EXPECT_GE(tm.tmMaxCharWidth, 11);
    SIZE cjk, latin;
    GetTextExtentPoint32W(dc, L"中文", 2, &cjk);
    EXPECT_GE(cjk.cx, 22);
    EXPECT_LE(cjk.cx, 26);
    EXPECT_EQ(cjk.cy, tm.tmHeight);
    GetTextExtentPoint32W(dc, L"abc", 3, &latin);
    // cjk holds two characters, so 3 / 2 of its width is the width of three. Three Latin letters
    // must be narrower than that, which fails if Latin text gets full-width advances.
    EXPECT_LT(latin.cx, cjk.cx * 3 / 2);
    wchar_t face[LF_FACESIZE];
    GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_EQ(std::wstring(face), L"宋体");
}

TEST_F(TextDC, ExtentsAddUp)
{
    SIZE whole, a, b;
    GetTextExtentPoint32W(dc, L"Hello世界", 7, &whole);
    GetTextExtentPoint32W(dc, L"Hello", 5, &a);
    GetTextExtentPoint32W(dc, L"世界", 2, &b);
    EXPECT_EQ(whole.cx, a.cx + b.cx);
    int fit = 0, dx[7];
    // The limit is exactly the width of the first five characters, so an exact fit must count as
    // fitting. dx holds running totals: dx[4] is the width through the fifth character and dx[6]
    // that of the whole string.
    GetTextExtentExPointW(dc, L"Hello世界", 7, a.cx, &fit, dx, &whole);
    EXPECT_EQ(fit, 5);
    EXPECT_EQ(dx[4], a.cx);
    EXPECT_EQ(dx[6], whole.cx);
}

TEST_F(TextDC, DrawTextCalcRect)
{
    const wchar_t* s = L"Quote 行情 600000";
    SIZE ext;
    GetTextExtentPoint32W(dc, s, int(wcslen(s)), &ext);
    RECT rc{5, 5, 5, 5};
    // Measuring keeps the left and top at 5 and moves the right and bottom, so sizes are compared
    // as differences. The return value is the text height.
    int h = DrawTextW(dc, s, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(rc.right - rc.left, ext.cx);
    EXPECT_EQ(rc.bottom - rc.top, ext.cy);
    EXPECT_EQ(h, ext.cy);
    // Wrapping into a narrow box grows the height, not the width.
    RECT wrap{0, 0, ext.cx / 2, 0};
    int hw = DrawTextW(dc, s, -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(hw, 2 * ext.cy);
    EXPECT_LE(wrap.right, ext.cx / 2);
    // Chinese without spaces breaks between characters.
    RECT cjk{0, 0, 30, 0};
    // At about 12 pixels a character, two of the eight fit into 30, which makes four lines. The
    // check asks for at least three.
    DrawTextW(dc, L"上证指数深证成指", -1, &cjk, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(cjk.bottom, 3 * ext.cy);
    EXPECT_LE(cjk.right, 30);
    // Nothing was drawn.
    EXPECT_EQ(CountColor(kWhite), 64 * 64);
}

TEST_F(TextDC, EndEllipsisShortensToFit)
{
    wchar_t buf[64] = L"A fairly long security name 长名称";
    RECT rc{0, 0, 60, 20};
    SetBkMode(dc, TRANSPARENT);
    // DT_MODIFYSTRING writes the shortened text back, so the string must be a writable buffer with
    // room to spare and not a literal.
    DrawTextW(dc, buf, -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    std::wstring out(buf);
    // Without this check a shorter result would make size() - 3 wrap around and the substr call
    // throw.
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out.substr(out.size() - 3), L"...");
    SIZE ext;
    GetTextExtentPoint32W(dc, buf, int(out.size()), &ext);
    EXPECT_LE(ext.cx, 60);
    // Nothing painted beyond the rectangle.
    EXPECT_EQ(CountColor(kWhite, RECT{60, 0, 64, 64}), 4 * 64);
    EXPECT_LT(CountColor(kWhite, RECT{0, 0, 60, 20}), 60 * 20);
}

TEST_F(TextDC, CenteredSingleLinePlacement)
{
    SetBkMode(dc, TRANSPARENT);
    RECT rc{0, 0, 64, 64};
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SIZE ext;
    GetTextExtentPoint32W(dc, L"中", 1, &ext);
    int ret = DrawTextW(dc, L"中", 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int top = (64 - tm.tmHeight) / 2;
    // With DT_VCENTER the return value is the distance from the rectangle's top to the bottom of
    // the text, not the text height alone.
    EXPECT_EQ(ret, top + tm.tmHeight);
    // Ink lies within the centred cell.
    int minX = 64, maxX = -1, minY = 64, maxY = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (GetPixel(dc, x, y) != kWhite) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // maxX is still -1 when nothing was painted, and the bounds below would then be meaningless.
    ASSERT_GE(maxX, 0);
    int left = (64 - ext.cx) / 2;
    EXPECT_GE(minX, left);
    EXPECT_LT(maxX, left + ext.cx);
    EXPECT_GE(minY, top);
    EXPECT_LT(maxY, top + tm.tmHeight);
    // The ink is not centred exactly within its character cell, so its middle may be up to 3
    // pixels off.
    EXPECT_NEAR((minX + maxX) / 2.0, 32, 3);
    EXPECT_NEAR((minY + maxY) / 2.0, 32, 3);
}

TEST_F(TextDC, OpaqueTextFillsCellAndAlignment)
{
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(255, 255, 0));
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SIZE ext;
    GetTextExtentPoint32W(dc, L"ab", 2, &ext);
    // The background mode is left at its default, OPAQUE, so the whole cell is filled. The cell is
    // half-open: it starts at (2, 2), and 2 + ext.cx is the first column left white.
    TextOutW(dc, 2, 2, L"ab", 2);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 2 + ext.cx, 2), kWhite);
    EXPECT_EQ(GetPixel(dc, 2, 2 + tm.tmHeight), kWhite);
    // TA_RIGHT|TA_BOTTOM: the cell ends at the reference point.
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    TextOutW(dc, 60, 60, L"ab", 2);
    // The reference point (60, 60) is the exclusive corner of the cell, so its last pixel is (59,
    // 59) and its first column is 60 - ext.cx.
    EXPECT_EQ(GetPixel(dc, 59, 59), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 60, 59), kWhite);
    EXPECT_EQ(GetPixel(dc, 60 - ext.cx, 60 - tm.tmHeight), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 59 - ext.cx, 59), kWhite);
}

TEST_F(TextDC, ChineseTextRendersToPng)
{
    const char* dir = std::getenv("VEXA_TEST_OUTPUT");
    std::string out = dir ? dir : "/tmp/vexa-test-output";
    // The result is not checked, since the call also fails when the directory already exists. A
    // directory that cannot be used shows up when saving the image.
    mkdir(out.c_str(), 0755);
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(dc, 240, 80);
    HGDIOBJ oc = SelectObject(mem, canvas);
    RECT all{0, 0, 240, 80};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT big = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"微软雅黑");
    HGDIOBJ of = SelectObject(mem, big);
    SetTextColor(mem, RGB(200, 0, 0));
    SetBkMode(mem, TRANSPARENT);
    // The length counts wide characters, not bytes: 4 ideographs, a space and 7 for the number
    // make 12. It has to be changed together with the text.
    TextOutW(mem, 8, 8, L"上证指数 3050.12", 12);
    SelectObject(mem, font);
    SetTextColor(mem, RGB(0, 0, 0));
    TextOutW(mem, 8, 44, L"宋体 12px 深证成指 +1.25%", 19);
    int ink = 0;
    // Rows 8..35 take in the large line only, as the small one starts at 44, so the ink count
    // tests the 20 pixel font by itself.
    for (int y = 8; y < 36; ++y)
        for (int x = 8; x < 200; ++x)
            ink += GetPixel(mem, x, y) != kWhite;
    EXPECT_GT(ink, 300);
    SelectObject(mem, of);
    SelectObject(mem, oc);
    std::wstring path(out.begin(), out.end());
    path += L"/gdi_chinese_text.png";
    // The canvas has already been taken out of its DC, so the image is saved from a free bitmap
    // and both can be deleted afterwards.
    EXPECT_TRUE(platform::gdi::SaveBitmapFile(canvas, path.c_str()));
    DeleteObject(big);
    DeleteObject(canvas);
    DeleteDC(mem);
}

} // namespace
