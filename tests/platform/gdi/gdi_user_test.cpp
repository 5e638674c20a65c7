// DrawState (images in a visual state) and ScrollDC (moving the pixels of a DC).
#include "gdi_pixels.h"

#include <vector>

namespace {

using gditest::Box;
using gditest::kBlack;
using gditest::kRed;
using gditest::kWhite;

// A background that differs from both the white and the black of the test images, so that
// Ink(kGray) also catches white image pixels that should have been left out.
constexpr COLORREF kGray = RGB(128, 128, 128);

// Adds the sources DrawState takes to the pixel DC. The bitmap stays out of `mem` between uses,
// because a bitmap can be selected into only one DC at a time.
class StateDC : public gditest::PixelDC {
protected:
    void SetUp() override
    {
        // The base comes first: it creates the `dc` that the memory DC and the font selection
        // below rely on.
        PixelDC::SetUp();
        // An 8x8 white bitmap with a black 4x4 square at (2, 2).
        mem = CreateCompatibleDC(dc);
        square = CreateBitmap(8, 8, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(mem, square);
        RECT all{0, 0, 8, 8}, ink{2, 2, 6, 6};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRect(mem, &ink, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SelectObject(mem, old);
        font = CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
        oldFont = SelectObject(dc, font);
    }
    // Undoes SetUp in reverse: the font leaves `dc` before it is deleted, and the base goes last
    // because it deletes `dc` itself.
    void TearDown() override
    {
        SelectObject(dc, oldFont);
        DeleteObject(font);
        DeleteObject(square);
        DeleteDC(mem);
        PixelDC::TearDown();
    }
    HDC mem{};
    HBITMAP square{};
    HFONT font{};
    HGDIOBJ oldFont{};
};

// Each part draws with DrawState, keeps the pixels, clears, draws the same with the ordinary
// function and compares the whole bitmap.
TEST_F(StateDC, NormalStateDrawsTheImageAsItsOwnFunctionWould)
{
    // Bitmap: as BitBlt.
    DrawStateW(dc, nullptr, nullptr, LPARAM(square), 0, 10, 12, 0, 0, DST_BITMAP | DSS_NORMAL);
    std::vector<COLORREF> got = Pixels();
    Clear();
    HGDIOBJ old = SelectObject(mem, square);
    BitBlt(dc, 10, 12, 8, 8, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    EXPECT_TRUE(Pixels() == got);
    // The square's top left pixel, (10 + 2, 12 + 2). It rules out that the two pictures agree only
    // because both are blank.
    EXPECT_EQ(Px(12, 14), kBlack);

    // Text: as TextOut; the size defaults to the text's extent.
    Clear();
    SetBkMode(dc, TRANSPARENT);
    // A length of 0 means the text is null-terminated, and a zero width and height leave the size
    // to be measured.
    DrawStateW(dc, nullptr, nullptr, LPARAM(L"Ag"), 0, 5, 6, 0, 0, DST_TEXT);
    got = Pixels();
    Clear();
    TextOutW(dc, 5, 6, L"Ag", 2);
    EXPECT_TRUE(Pixels() == got);
    EXPECT_GT(Count(kBlack), 0);

    // Icon: as DrawIconEx.
    Clear();
    HBITMAP colour = CreateBitmap(4, 4, 1, 32, nullptr);
    HBITMAP maskBmp = CreateBitmap(4, 4, 1, 1, nullptr);
    old = SelectObject(mem, colour);
    RECT all{0, 0, 4, 4};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(mem, &all, red);
    SelectObject(mem, old);
    ICONINFO ii{TRUE, 0, 0, maskBmp, colour};
    // The icon gets its own copies of the two bitmaps, so the test still owns and deletes its
    // originals.
    HICON icon = CreateIconIndirect(&ii);
    DrawStateW(dc, nullptr, nullptr, LPARAM(icon), 0, 20, 20, 0, 0, DST_ICON);
    EXPECT_EQ(Ink(), (Box{20, 20, 24, 24}));
    EXPECT_EQ(Px(21, 21), kRed);
    DestroyIcon(icon);
    DeleteObject(red);
    DeleteObject(colour);
    DeleteObject(maskBmp);
}

TEST_F(StateDC, PrefixTextUnderlinesTheMarkedLetterAndMeasuresWithoutTheAmpersand)
{
    SetBkMode(dc, TRANSPARENT);
    DrawStateW(dc, nullptr, nullptr, LPARAM(L"&Hi"), 0, 4, 4, 0, 0, DST_PREFIXTEXT);
    std::vector<COLORREF> got = Pixels();
    Clear();
    RECT rc{4, 4, 60, 60};
    DrawTextW(dc, L"&Hi", 3, &rc, DT_SINGLELINE);
    EXPECT_TRUE(Pixels() == got);
    // The plain text kind draws the ampersand.
    Clear();
    // Here the length is 2, so only "&H" of the three characters is drawn.
    DrawStateW(dc, nullptr, nullptr, LPARAM(L"&Hi"), 2, 4, 4, 0, 0, DST_TEXT);
    got = Pixels();
    Clear();
    TextOutW(dc, 4, 4, L"&H", 2);
    EXPECT_TRUE(Pixels() == got);
}

TEST_F(StateDC, DisabledEmbossesTheShapeInHighlightAndShadow)
{
    Clear(kGray);
    DrawStateW(dc, nullptr, nullptr, LPARAM(square), 0, 10, 10, 0, 0, DST_BITMAP | DSS_DISABLED);
    COLORREF light = GetSysColor(20), shadow = GetSysColor(16);
    for (int y = 10; y < 18; ++y)
        for (int x = 10; x < 18; ++x) {
            bool inSquare = x >= 12 && x < 16 && y >= 12 && y < 16;
            bool inMoved = x >= 13 && x < 17 && y >= 13 && y < 17;
            // The shadow lies over the highlight, which is the same shape moved by (1, 1). So (13,
            // 13), which is in both, is shadow, while (16, 16), which is only in the moved one, is
            // highlight. The bitmap's white pixels leave the grey alone.
            COLORREF want = inSquare ? shadow : inMoved ? light : kGray;
            EXPECT_EQ(Px(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(Ink(kGray), (Box{12, 12, 17, 17}));
}

TEST_F(StateDC, MonoPaintsTheShapeWithTheBrushAndUnionDithersIt)
{
    HBRUSH red = CreateSolidBrush(kRed);
    Clear(kGray);
    DrawStateW(dc, red, nullptr, LPARAM(square), 0, 10, 10, 0, 0, DST_BITMAP | DSS_MONO);
    EXPECT_EQ(Ink(kGray), (Box{12, 12, 16, 16}));
    // Just the 4x4 black pixels take the brush; the white ones around them paint nothing.
    EXPECT_EQ(Count(kRed), 16);

    Clear(kGray);
    DrawStateW(dc, red, nullptr, LPARAM(square), 0, 10, 10, 0, 0, DST_BITMAP | DSS_UNION);
    EXPECT_EQ(Count(kRed), 8);
    // The dither is a checkerboard: (12, 12) has an even sum and is red, (13, 12) an odd one and
    // stays grey, which makes 8 of 16.
    for (int y = 12; y < 16; ++y)
        for (int x = 12; x < 16; ++x)
            EXPECT_EQ(Px(x, y), (x + y) % 2 == 0 ? kRed : kGray) << x << "," << y;

    // Text in the mono state takes the brush instead of the text colour.
    Clear(kGray);
    DrawStateW(dc, red, nullptr, LPARAM(L"W"), 0, 4, 30, 0, 0, DST_TEXT | DSS_MONO);
    // A loose bound, since the number of solid red pixels depends on the font. The absence of
    // black shows that the DC's default text colour was not used.
    EXPECT_GT(Count(kRed), 10);
    EXPECT_EQ(Count(kBlack), 0);
    DeleteObject(red);
}

// What the callback received. The test passes its address as the image data, so it must outlive
// the DrawStateW call.
struct ComplexCall {
    LPARAM data = 0;
    WPARAM wData = 0;
    int cx = 0, cy = 0;
};

// Draws from (0, 0) in the DC it is given, so the block lands in place only if DrawState moves the
// origin there.
BOOL CALLBACK DrawBlock(HDC hdc, LPARAM data, WPARAM wData, int cx, int cy)
{
    auto* call = reinterpret_cast<ComplexCall*>(data);
    *call = ComplexCall{data, wData, cx, cy};
    RECT rc{0, 0, cx, cy};
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

TEST_F(StateDC, ComplexImagesAreDrawnByTheCallbackAtTheirPlace)
{
    ComplexCall call;
    EXPECT_TRUE(DrawStateW(dc, nullptr, DrawBlock, LPARAM(&call), 42, 7, 9, 5, 3, DST_COMPLEX));
    EXPECT_EQ(call.data, LPARAM(&call));
    EXPECT_EQ(call.wData, WPARAM(42));
    EXPECT_EQ(call.cx, 5);
    EXPECT_EQ(call.cy, 3);
    // The place plus the size: 7 + 5 and 9 + 3 give the exclusive corner (12, 12).
    EXPECT_EQ(Ink(), (Box{7, 9, 12, 12}));
    // In another state the callback's drawing is the shape.
    Clear(kGray);
    EXPECT_TRUE(DrawStateW(dc, nullptr, DrawBlock, LPARAM(&call), 0, 7, 9, 5, 3, DST_COMPLEX | DSS_DISABLED));
    // The block covers x 7 to 11 and y 9 to 11. Its corner (7, 9) is outside the moved copy, and
    // (12, 12) is reached by that copy alone.
    EXPECT_EQ(Px(7, 9), GetSysColor(16));
    EXPECT_EQ(Px(12, 12), GetSysColor(20));
    // Without a callback there is nothing that could draw a complex image, so the call fails.
    EXPECT_FALSE(DrawStateW(dc, nullptr, nullptr, 0, 0, 0, 0, 5, 5, DST_COMPLEX));
}

// ---- ScrollDC ----------------------------------------------------------------------------------------
class ScrollTest : public gditest::PixelDC {
protected:
    void SetUp() override
    {
        PixelDC::SetUp();
        // Every pixel different.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                SetPixelV(dc, x, y, Original(x, y));
        // ScrollDC and GetRgnBox need an existing region to work on, so an empty one is made here.
        update = CreateRectRgn(0, 0, 0, 0);
    }
    void TearDown() override
    {
        DeleteObject(update);
        PixelDC::TearDown();
    }
    // With a side of 64 the largest value is 63 * 4 = 252, so no channel wraps and each colour
    // names its own pixel.
    static COLORREF Original(int x, int y) { return RGB(x * 4, y * 4, 77); }
    // The bounding box only: it tells where the update region lies, not whether it has gaps.
    Box UpdateBox()
    {
        RECT r{};
        GetRgnBox(update, &r);
        return Box{r.left, r.top, r.right, r.bottom};
    }
    HRGN update{};
};

TEST_F(ScrollTest, MovesThePixelsAndReportsTheUncoveredStrip)
{
    RECT area{10, 10, 40, 30}, upd{};
    ASSERT_TRUE(ScrollDC(dc, 5, 0, &area, &area, update, &upd));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The area moved by 5 would span 15 to 45, but the clip cuts it at 40. Pixel (15, 10)
            // shows what was at (10, 10), and source columns 35 to 39 are lost.
            bool moved = x >= 15 && x < 40 && y >= 10 && y < 30;
            EXPECT_EQ(Px(x, y), moved ? Original(x - 5, y) : Original(x, y)) << x << "," << y;
        }
    EXPECT_EQ(UpdateBox(), (Box{10, 10, 15, 30}));
    EXPECT_EQ(upd.left, 10);
    EXPECT_EQ(upd.right, 15);
    EXPECT_EQ(upd.bottom, 30);
}

TEST_F(ScrollTest, ClipRectangleTakesPixelsFromOutsideButPaintsOnlyInside)
{
    RECT area{10, 10, 40, 30}, clip{20, 10, 40, 30}, upd{};
    ScrollDC(dc, 5, 0, &area, &clip, update, &upd);
    EXPECT_EQ(Px(20, 15), Original(15, 15)); // scrolled in from outside the clip
    EXPECT_EQ(Px(39, 15), Original(34, 15));
    EXPECT_EQ(Px(17, 15), Original(17, 15)); // outside the clip: untouched
    EXPECT_EQ(Px(41, 15), Original(41, 15));
    // Columns 20 to 39 are filled from 15 to 34, all inside the scrolled area, so nothing is left
    // to repaint.
    EXPECT_EQ(GetRgnBox(update, &upd), NULLREGION);
}

TEST_F(ScrollTest, HiddenPixelsAreNotMovedAndLogicalDistancesScale)
{
    // Upwards by 5 logical units of 2 pixels, inside a DC clipped to its top 40 rows.
    IntersectClipRect(dc, 0, 0, kW, 40);
    // The clip above was set while one unit was still one pixel; set after the scaling, 40 would
    // mean 80 rows. The mode must also precede the extents, which MM_TEXT ignores.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 2, 2, nullptr);
    RECT upd{};
    // Without rectangles the whole visible part scrolls, by -5 * 2 = -10 device pixels. Rows 0 to
    // 29 come from rows 10 to 39.
    ScrollDC(dc, 0, -5, nullptr, nullptr, update, &upd);
    EXPECT_EQ(Px(3, 0), Original(3, 10));
    EXPECT_EQ(Px(3, 29), Original(3, 39));
    EXPECT_EQ(Px(3, 30), Original(3, 30)); // its source was hidden: left for repainting
    EXPECT_EQ(Px(3, 45), Original(3, 45));
    // The region is in device pixels: in logical units the strip would run from 15 to 20.
    EXPECT_EQ(UpdateBox(), (Box{0, 30, kW, 40}));
}

} // namespace
