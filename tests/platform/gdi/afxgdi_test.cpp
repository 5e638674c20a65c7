// The MFC GDI classes over the C API: handle maps and CDC round trips.
#include "afxgdi.h"

#include <gtest/gtest.h>

// Each SelectObject call returns the wrapper of the object it replaces, and the test puts that one
// back before leaving. The order matters because locals die in reverse: font, pen and bitmap are
// destroyed before dc, and GDI refuses to delete an object that is still selected.
TEST(AfxGdi, PenFontRoundTripThroughSelectObject)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(32, 32, 1, 32, NULL));
    CBitmap* oldBmp = dc.SelectObject(&bmp);
    ASSERT_NE(oldBmp, nullptr);
    EXPECT_TRUE(oldBmp->IsKindOf(RUNTIME_CLASS(CBitmap)));

    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, _T("宋体")));
    LOGFONT lf{};
    font.GetLogFont(&lf);
    // CreatePointFont takes tenths of a point, so 90 is 9 points and 9 * 96 / 72 = 12 pixels. The
    // minus sign asks for character height instead of cell height.
    EXPECT_EQ(lf.lfHeight, -12); // 9 pt at 96 dpi

    CPen* oldPen = dc.SelectObject(&pen);
    CFont* oldFont = dc.SelectObject(&font);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_TRUE(oldPen->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(oldPen->GetSafeHandle(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentPen(), &pen); // permanent objects come back as themselves
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    // Selected objects refuse deletion.
    EXPECT_FALSE(::DeleteObject(pen.m_hObject));
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), GetStockObject(BLACK_PEN));

    dc.FillSolidRect(0, 0, 32, 32, RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255)); // FillSolidRect leaves the colour set
    dc.Draw3dRect(2, 2, 10, 10, RGB(0, 0, 255), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 255));
    // Draw3dRect takes a width and a height, so the last column and row are 2 + 10 - 1 = 11. The
    // second colour owns the right and bottom edges, and (12, 12) is already outside.
    EXPECT_EQ(dc.GetPixel(11, 11), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(12, 12), RGB(255, 255, 255));
    CString s = _T("行情");
    CSize ext = dc.GetTextExtent(s);
    EXPECT_GT(ext.cx, 0);
    CRect rc(0, 0, 0, 0);
    // DT_CALCRECT measures without painting and writes the result into rc, so an empty rectangle
    // is a valid start.
    dc.DrawText(s, &rc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(rc.Width(), ext.cx);
    dc.SelectObject(oldBmp);
    // This frees the temporary wrappers, so the old pen, font and bitmap pointers must not be used
    // afterwards. The dc object sits in the permanent map and is still found by its handle.
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
}

TEST(AfxGdi, RgnMembers)
{
    CRgn a, b;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(0, 0, 1, 1);
    // CopyRgn overwrites an existing region, which is why b is first created with a throwaway 1x1
    // area.
    EXPECT_EQ(b.CopyRgn(&a), SIMPLEREGION);
    EXPECT_TRUE(a.EqualRgn(&b));
    b.OffsetRgn(5, 0);
    // After the shift b covers x 5..15 on the same rows as a, so the union is the single rectangle
    // 0..15 by 0..10 and not a complex region. The target may also be a source.
    EXPECT_EQ(a.CombineRgn(&a, &b, RGN_OR), SIMPLEREGION);
    CRect box;
    a.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 15, 10));
    EXPECT_TRUE(a.PtInRegion(CPoint(14, 9)));
    HRGN h = a;
    EXPECT_EQ(CRgn::FromHandle(h), &a);
}

TEST(AfxGdi, MappingSettersReturnThePreviousValues)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    // This has to come first, because MM_TEXT ignores attempts to set the extents. The setters
    // below return the value from before the call, so the expectations depend on their order.
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(dc.SetWindowExt(100, 50), CSize(1, 1));
    EXPECT_EQ(dc.SetViewportExt(200, -100), CSize(1, 1));
    // The arguments are multiplier and divisor for x, then for y: 100 * 1 / 2 = 50 and 50 * 1 / 2
    // = 25.
    EXPECT_EQ(dc.ScaleWindowExt(1, 2, 1, 2), CSize(100, 50));
    EXPECT_EQ(dc.GetWindowExt(), CSize(50, 25));
    EXPECT_EQ(dc.ScaleViewportExt(3, 1, 3, 1), CSize(200, -100));
    EXPECT_EQ(dc.GetViewportExt(), CSize(600, -300));
    EXPECT_EQ(dc.SetWindowOrg(5, 5), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetWindowOrg(2, 3), CPoint(5, 5));
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(7, 8));
    EXPECT_EQ(dc.SetViewportOrg(10, 10), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetViewportOrg(1, 1), CPoint(10, 10));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(11, 11));
    // Sizes take the ratio of the extents without their signs.
    CSize size(10, 10);
    // Horizontally 10 * 600 / 50 = 120, vertically 10 * 300 / 25 = 120. The origins play no part
    // in converting a size.
    dc.LPtoDP(&size);
    EXPECT_EQ(size, CSize(120, 120));
    dc.DPtoLP(&size);
    EXPECT_EQ(size, CSize(10, 10));
    CPoint p(7, 8);
    // The point equals the window origin, so it lands on the viewport origin (11, 11) whatever the
    // scale.
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(11, 11));
    EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
}

namespace {
// Draws at its own (0, 0). DrawState has to move the origin to the requested point for the mark to
// appear at (30, 20), and the colour travels in the data argument.
BOOL CALLBACK MarkCorner(HDC hdc, LPARAM data, WPARAM, int, int)
{
    ::SetPixelV(hdc, 0, 0, COLORREF(data));
    return TRUE;
}
} // namespace

TEST(AfxGdi, DrawStateOverloadsPickTheImageKind)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    CBitmap target;
    ASSERT_TRUE(target.CreateBitmap(48, 32, 1, 32, NULL));
    CBitmap* oldBmp = dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 48, 32, RGB(255, 255, 255));

    // A bitmap, drawn mono with a brush: its black pixels take the brush.
    CBitmap shape;
    ASSERT_TRUE(shape.CreateBitmap(4, 4, 1, 32, NULL));
    {
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* o = mem.SelectObject(&shape);
        mem.FillSolidRect(0, 0, 4, 4, RGB(255, 255, 255));
        mem.SetPixel(1, 1, RGB(0, 0, 0));
        // The shape must leave this DC before it is drawn, since a bitmap can be selected into
        // just one DC at a time.
        mem.SelectObject(o);
    }
    CBrush red(RGB(255, 0, 0));
    // A size of (0, 0) means the bitmap's own size. Black pixel (1, 1) lands on (2 + 1, 2 + 1) =
    // (3, 3), while white pixels leave the target alone.
    EXPECT_TRUE(dc.DrawState(CPoint(2, 2), CSize(0, 0), &shape, DSS_MONO, &red));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255));

    // Text: with the prefix flag "&&" is one ampersand; without it both are drawn.
    dc.SetBkMode(TRANSPARENT);
    CDC ref;
    ref.CreateCompatibleDC(&dc);
    CBitmap refBmp;
    refBmp.CreateBitmap(48, 32, 1, 32, NULL);
    CBitmap* oldRef = ref.SelectObject(&refBmp);
    ref.SetBkMode(TRANSPARENT);
    auto sameAs = [&](LPCTSTR drawn) {
        ref.FillSolidRect(0, 0, 48, 32, RGB(255, 255, 255));
        ref.TextOut(0, 10, drawn, int(_tcslen(drawn)));
        int differ = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                differ += dc.GetPixel(x, y) != ref.GetPixel(x, y);
        return differ;
    };
    dc.FillSolidRect(0, 0, 48, 32, RGB(255, 255, 255));
    EXPECT_TRUE(dc.DrawState(CPoint(0, 10), CSize(0, 0), _T("&&"), DSS_NORMAL, TRUE));
    EXPECT_EQ(sameAs(_T("&")), 0);
    dc.FillSolidRect(0, 0, 48, 32, RGB(255, 255, 255));
    EXPECT_TRUE(dc.DrawState(CPoint(0, 10), CSize(0, 0), _T("&&"), DSS_NORMAL, FALSE));
    EXPECT_EQ(sameAs(_T("&&")), 0);
    // Shows that the comparison can fail: a single ampersand must differ from the two drawn here.
    EXPECT_GT(sameAs(_T("&")), 0);
    ref.SelectObject(oldRef);

    // A callback gets its data and draws at the given point.
    EXPECT_TRUE(dc.DrawState(CPoint(30, 20), CSize(4, 4), MarkCorner, LPARAM(RGB(0, 0, 255)), DSS_NORMAL));
    EXPECT_EQ(dc.GetPixel(30, 20), RGB(0, 0, 255));
    dc.SelectObject(oldBmp);
}

TEST(AfxGdi, WidenPathAndScrollDCForward)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(32, 32, 1, 32, NULL));
    CBitmap* oldBmp = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 32, 32, RGB(255, 255, 255));
    dc.SetPixel(5, 5, RGB(0, 0, 0));
    CRgn update;
    update.CreateRectRgn(0, 0, 0, 0);
    CRect all(0, 0, 32, 32), uncovered;
    // Scrolling right by 3 carries the black pixel from x = 5 to 8 and leaves columns 0..3 to
    // repaint, reported both as region and as rectangle.
    EXPECT_TRUE(dc.ScrollDC(3, 0, &all, &all, &update, &uncovered));
    EXPECT_EQ(dc.GetPixel(8, 5), RGB(0, 0, 0));
    EXPECT_EQ(uncovered, CRect(0, 0, 3, 32));
    CRect box;
    update.GetRgnBox(&box);
    EXPECT_EQ(box, uncovered);

    CPen wide(PS_SOLID, 4, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&wide);
    dc.BeginPath();
    dc.MoveTo(4, 20);
    dc.LineTo(28, 20);
    dc.EndPath();
    // WidenPath uses the selected pen, so the wide pen must be in place by now. Width 4 around y =
    // 20 gives roughly 18..22, which the box checks allow to be exceeded.
    EXPECT_TRUE(dc.WidenPath());
    CRgn widened;
    ASSERT_TRUE(widened.CreateFromPath(&dc));
    widened.GetRgnBox(&box);
    EXPECT_LE(box.top, 18);
    EXPECT_GE(box.bottom, 22);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBmp);
}
