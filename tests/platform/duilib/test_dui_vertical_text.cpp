// Vertical text: a tall tab's text stands one character under the other, centred in the
// control; the same text without it runs across.
#include "dui_test_support.h"

using namespace duitest;

namespace {

// The bounding box of the dark pixels of the window's picture.
CRect InkBox(HWND h)
{
    const pt::Capture cap = pt::CaptureWindow(h);
    // Starts inside out, so the first dark pixel sets all four edges. If none is found, left stays
    // above right, which the caller's check on left and right catches.
    CRect rc(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < cap.height; ++y)
        for (int x = 0; x < cap.width; ++x)
            if (GetRValue(cap.at(x, y)) < 100) {
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                // Right and bottom are exclusive: a single dark pixel at x = 5 gives left 5, right
                // 6 and a width of 1.
                rc.right = std::max<LONG>(rc.right, x + 1);
                rc.bottom = std::max<LONG>(rc.bottom, y + 1);
            }
    return rc;
}

TEST_F(DuiTest, VerticalTextStandsOneCharacterUnderTheOther)
{
    struct Case {
        const wchar_t* attr;
        bool vertical;
    };
    for (Case c : {Case{L"verticaltext=\"true\"", true}, Case{L"", false}}) {
        SCOPED_TRACE(c.vertical);
        std::wstring xml = LR"(<Window size="120,200"><VerticalLayout bkcolor="#FFFFFFFF">
          <Option name="tab" text="板块轮动" width="120" height="200" textcolor="#FF000000" align="center" )";
        // Spliced in while the Option tag is still open, so both windows share the rest of the
        // markup.
        xml += c.attr;
        xml += L"/></VerticalLayout></Window>";
        auto* w = new TestWnd(xml);
        w->deleteOnFinal = true;
        HWND h = w->Open();
        ASSERT_TRUE(::IsWindow(h));
        pt::Pump();
        const CRect ink = InkBox(h);
        ASSERT_LT(ink.left, ink.right) << "no text drawn";
        if (c.vertical) {
            // Four characters of about equal width and height give a ratio near 4 when stacked, so
            // 3 leaves room for uneven glyphs.
            EXPECT_GT(ink.Height(), 3 * ink.Width());
            // The control fills the 120 x 200 window, so its centre is (60, 100).
            EXPECT_NEAR(ink.CenterPoint().x, 60, 4);
            EXPECT_NEAR(ink.CenterPoint().y, 100, 6);
        } else {
            EXPECT_GT(ink.Width(), 3 * ink.Height());
        }
        auto* tab = static_cast<COptionUI*>(w->pm().FindControl(L"tab"));
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->IsVerticalText(), c.vertical);
        ::DestroyWindow(h);
        pt::Pump();
    }
}

}  // namespace
