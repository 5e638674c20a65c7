// Image lists: strips cut into images, masks by colour or bitmap, drawing with
// ILD_* styles into a DC, icons in and out, the CImageList wrapper.
#include "cc_test_support.h"

using namespace cctest;

namespace {

// A strip of n 16x16 squares in the given colours, the corners in magenta (the mask colour).
HBITMAP Strip(std::initializer_list<COLORREF> colours)
{
    // The bitmap is made compatible with the screen DC. A new memory DC holds a monochrome bitmap,
    // and one compatible with it would lose the colours.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, int(16 * colours.size()), 16);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, LONG(16 * colours.size()), 16};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(mem, &all, magenta);
    DeleteObject(magenta);
    int i = 0;
    for (COLORREF c : colours) {
        // Leaves 4 pixels of the mask colour around each 8 by 8 square. For i = 1 the square
        // covers x from 20 up to 28, with its centre at 24, 8.
        RECT r{i * 16 + 4, 4, i * 16 + 12, 12};
        HBRUSH b = CreateSolidBrush(c);
        FillRect(mem, &r, b);
        DeleteObject(b);
        ++i;
    }
    // The bitmap must be out of the DC before the DC is deleted, and before the caller hands it to
    // an image list.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    // The caller owns the bitmap and has to delete it or attach it to an object that will.
    return bmp;
}

// A memory DC with a bitmap filled in one colour, for drawing into and reading pixels back. It
// frees its GDI objects when it leaves scope.
struct Canvas {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    Canvas(int w, int h, COLORREF bg)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bmp = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bmp);
        RECT r{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(bg);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~Canvas()
    {
        // The old bitmap goes back first, since a bitmap still selected into a DC cannot be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

} // namespace

TEST(ImageList, AddMaskedAndDraw)
{
    HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    ASSERT_TRUE(il);
    HBITMAP strip = Strip({RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)});
    // The 48 pixel strip is cut into three images of 16, and the return value is the index of the
    // first. The list keeps its own copy, so the strip can be deleted at once.
    EXPECT_EQ(ImageList_AddMasked(il, strip, RGB(255, 0, 255)), 0);
    DeleteObject(strip);
    EXPECT_EQ(ImageList_GetImageCount(il), 3);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(il, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);

    Canvas canvas(64, 16, RGB(255, 255, 255));
    ASSERT_TRUE(ImageList_Draw(il, 1, canvas.dc, 0, 0, ILD_TRANSPARENT));
    // No background colour is set yet, so ILD_NORMAL leaves the masked part transparent too.
    ASSERT_TRUE(ImageList_Draw(il, 2, canvas.dc, 16, 0, ILD_NORMAL));
    EXPECT_EQ(GetPixel(canvas.dc, 8, 8), RGB(0, 160, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(255, 255, 255));  // the magenta corner is transparent
    EXPECT_EQ(GetPixel(canvas.dc, 24, 8), RGB(0, 0, 255));
    // A background colour fills the transparent part with ILD_NORMAL.
    EXPECT_EQ(ImageList_SetBkColor(il, RGB(10, 20, 30)), CLR_NONE);
    // The image is drawn at x = 32, so 33, 1 falls in its masked border and 40, 8 in the centre of
    // its square.
    ImageList_Draw(il, 0, canvas.dc, 32, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(canvas.dc, 33, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(canvas.dc, 40, 8), RGB(255, 0, 0));
    // ILD_SELECTED blends with the highlight colour.
    ImageList_SetBkColor(il, CLR_NONE);
    ImageList_Draw(il, 0, canvas.dc, 48, 0, ILD_TRANSPARENT | ILD_SELECTED);
    // The blend depends on the system's highlight colour, so the check asks only that the red has
    // changed.
    EXPECT_NE(GetPixel(canvas.dc, 56, 8), RGB(255, 0, 0));

    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(il, 2, &info));
    // The images lie side by side, so number 2 starts at 2 * 16 = 32.
    EXPECT_EQ(info.rcImage.left, 32);
    EXPECT_EQ(info.rcImage.right, 48);

    // Icons: out of the list and back in.
    HICON icon = ImageList_GetIcon(il, 2, ILD_NORMAL);
    ASSERT_TRUE(icon);
    // Index -1 appends the icon, which becomes image 3 after the three from the strip.
    EXPECT_EQ(ImageList_ReplaceIcon(il, -1, icon), 3);
    DestroyIcon(icon);
    Canvas c2(16, 16, RGB(255, 255, 255));
    ImageList_Draw(il, 3, c2.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(c2.dc, 8, 8), RGB(0, 0, 255));

    // The later images move down by one: the green one goes from index 1 to 0, and the count from
    // 4 to 3.
    ASSERT_TRUE(ImageList_Remove(il, 0));
    EXPECT_EQ(ImageList_GetImageCount(il), 3);
    ImageList_Draw(il, 0, c2.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(c2.dc, 8, 8), RGB(0, 160, 0));
    ASSERT_TRUE(ImageList_Destroy(il));
    // A destroyed list's handle is refused.
    EXPECT_EQ(ImageList_GetImageCount(il), 0);
    EXPECT_FALSE(ImageList_Draw(il, 0, c2.dc, 0, 0, ILD_NORMAL));
}

TEST(ImageList, MaskBitmapAndCImageList)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
    CBitmap bmp;
    // The CBitmap takes over the handle and deletes it with itself, so no DeleteObject follows.
    bmp.Attach(Strip({RGB(200, 100, 0), RGB(0, 100, 200)}));
    EXPECT_EQ(images.Add(&bmp, RGB(255, 0, 255)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);
    // A handle that belongs to a CImageList object leads back to that very object, not to a
    // temporary one.
    EXPECT_EQ(CImageList::FromHandle(images.m_hImageList), &images);

    Canvas canvas(32, 16, RGB(255, 255, 255));
    CDC* dc = CDC::FromHandle(canvas.dc);
    ASSERT_TRUE(images.Draw(dc, 1, CPoint(16, 0), ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(canvas.dc, 24, 8), RGB(0, 100, 200));
    EXPECT_EQ(GetPixel(canvas.dc, 17, 1), RGB(255, 255, 255));

    // A temporary wrapper for a handle made elsewhere does not own it.
    HIMAGELIST raw = ImageList_Duplicate(images.m_hImageList);
    CImageList* temp = CImageList::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->GetImageCount(), 2);
    // Detach gives up the handle without destroying the list, so another object can take it over.
    HIMAGELIST h = images.Detach();
    EXPECT_EQ(images.m_hImageList, nullptr);
    CImageList other;
    ASSERT_TRUE(other.Attach(h));
    EXPECT_EQ(other.GetImageCount(), 2);
    // This destroys the list behind h, as the next check shows. The duplicate is a separate list
    // and needs its own destroy.
    ASSERT_TRUE(other.DeleteImageList());
    EXPECT_EQ(ImageList_GetImageCount(h), 0);
    EXPECT_TRUE(ImageList_Destroy(raw));
}
