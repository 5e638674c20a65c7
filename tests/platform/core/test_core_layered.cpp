// Layered windows with and without a compositor: what shows (translucent surface or opaque
// pixels, the shape cut from the pixels with alpha 0) and where the mouse goes (through
// WS_EX_TRANSPARENT layered windows and through fully transparent pixels, to the window
// below), as the window system routes a pointer over the screen.
#include "afx.h"
#include "platform_test.h"

#include "core/core_state.h"
#include "core/widget.h"
#include "gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace pt = platform::test;
using platform::core::PeekHandle;

namespace {

// Holds one entry per left press, with the window that received it, so a test can tell both who
// got a click and how many windows did. It is shared by all windows of the class and has to be
// cleared before a click is measured.
std::vector<std::pair<HWND, UINT>> g_clicks;

LRESULT CALLBACK ClickProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // Presses outside the client area count too, so a click is recorded whichever part of the
    // window it hits.
    if (m == WM_LBUTTONDOWN || m == WM_NCLBUTTONDOWN)
        g_clicks.emplace_back(h, m);
    return DefWindowProcW(h, m, w, l);
}

const wchar_t* ClickClass()
{
    static bool done = false;
    // The class is registered on the first call only: registering the same name again would return
    // 0 and fail the expectation below.
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ClickProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"LayeredTestWnd";
        EXPECT_NE(RegisterClassW(&wc), 0);
        done = true;
    }
    return L"LayeredTestWnd";
}

// 60x40 pixels: a transparent 10-pixel frame, a faint (alpha 1) ring inside it, a
// half-transparent red band, an opaque blue core and a transparent hole in the middle.
QImage Picture()
{
    QImage img(60, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the frame is never drawn later, so it gets its
    // alpha 0 here.
    img.fill(Qt::transparent);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x)
            img.setPixel(x, y, qPremultiply(qRgba(255, 0, 0, 128)));
    // Drawn over the band's first and last rows, so columns 10 and 49 stay red between them.
    // Premultiplied, green 255 at alpha 1 is stored as 1 and reads back as 255.
    for (int x = 10; x < 50; ++x) {
        img.setPixel(x, 10, qPremultiply(qRgba(0, 255, 0, 1)));
        img.setPixel(x, 29, qPremultiply(qRgba(0, 255, 0, 1)));
    }
    for (int y = 14; y < 26; ++y)
        for (int x = 20; x < 40; ++x)
            img.setPixel(x, y, qRgba(0, 0, 255, 255));
    // Has to come after the core, which would otherwise fill these 16 pixels again.
    for (int y = 18; y < 22; ++y)
        for (int x = 28; x < 32; ++x)
            img.setPixel(x, y, 0);
    return img;
}

// Besides setting the pixels, this moves the window to (x, y) and gives it the image's size,
// whatever it was created with.
void ShowPixels(HWND h, const QImage& img, int x, int y, BYTE constantAlpha = 255)
{
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = platform::gdi::BitmapFromImage(img);
    HGDIOBJ old = SelectObject(mem, bmp);
    POINT dst{x, y}, src{0, 0};
    SIZE sz{img.width(), img.height()};
    // AC_SRC_ALPHA makes the image's own alpha count, with constantAlpha scaling it further; it
    // expects premultiplied colours, which is the format Picture() uses.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, AC_SRC_ALPHA};
    EXPECT_TRUE(UpdateLayeredWindow(h, nullptr, &dst, &sz, mem, &src, 0, &blend, ULW_ALPHA));
    // The bitmap must be out of the DC before it is deleted, as GDI does not delete a selected
    // bitmap.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

class Layered : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test before its own DestroyWindow calls, so what remains is
        // destroyed here; IsWindow skips those already gone.
        for (HWND h : made)
            if (IsWindow(h))
                DestroyWindow(h);
        pt::Pump();
        pt::SetCompositorRunning(-1);
        g_clicks.clear();
    }
    // The default style lacks WS_VISIBLE, so a test can set pixels or alpha before the window
    // first shows.
    HWND make(DWORD exStyle, int x, int y, int w, int h, DWORD style = WS_POPUP)
    {
        HWND hwnd = CreateWindowExW(exStyle, ClickClass(), L"", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
        made.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> made;
};

} // namespace

TEST_F(Layered, PerPixelAlphaIsTranslucentOnlyUnderACompositorAndItsTransparentPixelsAreCutOut)
{
    const QImage img = Picture();
    for (int compositor : {0, 1}) {
        SCOPED_TRACE(compositor);
        pt::SetCompositorRunning(compositor);
        // Starts as 1x1 at the origin, so the rectangle checked below can only come from
        // UpdateLayeredWindow.
        HWND h = make(WS_EX_LAYERED | WS_EX_TOOLWINDOW, 0, 0, 1, 1);
        ShowPixels(h, img, 120, 90);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        pt::Pump();
        platform::core::Window* w = PeekHandle(h);
        ASSERT_TRUE(w && w->widget);
        RECT rc;
        GetWindowRect(h, &rc);
        EXPECT_EQ(rc.left, 120);
        EXPECT_EQ(rc.right - rc.left, 60);
        EXPECT_EQ(w->widget->testAttribute(Qt::WA_TranslucentBackground), compositor == 1);

        // The shape holds exactly the pixels with alpha above 0, in both cases.
        const QRegion mask = w->widget->mask();
        // Mismatches are summed to give one failure instead of up to 2400. An empty region
        // contains no point, so a missing mask would count 784: the 40x20 drawn area less the 16
        // pixels of the hole.
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                wrong += mask.contains(QPoint(x, y)) != (qAlpha(img.pixel(x, y)) != 0);
        EXPECT_EQ(wrong, 0);

        // What the window shows at the half-transparent band, the faint ring and the core.
        const QRgb band = w->buffer.pixel(12, 20), ring = w->buffer.pixel(15, 10), core = w->buffer.pixel(25, 20);
        if (compositor) {
            EXPECT_EQ(qAlpha(band), 128);  // blended by the compositor
            EXPECT_EQ(qAlpha(ring), 1);
        } else {
            // Opaque, in the colour the pixel was drawn with.
            EXPECT_EQ(band | 0xFF000000u, qRgb(255, 0, 0));
            // Setting the alpha byte on both sides leaves only the colour to compare.
            EXPECT_EQ(ring | 0xFF000000u, qRgb(0, 255, 0));
            EXPECT_EQ(pt::RenderedPixel(h, 12, 20), RGB(255, 0, 0));
        }
        EXPECT_EQ(core | 0xFF000000u, qRgb(0, 0, 255));
        DestroyWindow(h);
    }
}

// The upper window lies wholly inside the lower one, so a click it does not take must reach the
// lower. For the hole, (29, 19) is screen point (149, 109), which is (49, 29) in the window below.
TEST_F(Layered, TheMouseGoesThroughClickThroughAndTransparentPartsToTheWindowBelow)
{
    struct Case {
        const char* what;
        DWORD exStyle;
        bool perPixel;     // UpdateLayeredWindow with the picture (else SetLayeredWindowAttributes)
        BYTE alpha;        // constant alpha
        POINT at;          // in the upper window
        bool upperTakes;
    } cases[] = {
        {"opaque core", WS_EX_LAYERED, true, 255, {25, 20}, true},
        {"half-transparent band", WS_EX_LAYERED, true, 255, {12, 20}, true},
        {"alpha 1", WS_EX_LAYERED, true, 255, {15, 10}, true},
        {"transparent frame", WS_EX_LAYERED, true, 255, {3, 3}, false},
        {"transparent hole", WS_EX_LAYERED, true, 255, {29, 19}, false},
        {"click-through, opaque core", WS_EX_LAYERED | WS_EX_TRANSPARENT, true, 255, {25, 20}, false},
        {"click-through, constant alpha", WS_EX_LAYERED | WS_EX_TRANSPARENT, false, 200, {25, 20}, false},
        {"constant alpha 128", WS_EX_LAYERED, false, 128, {3, 3}, true},
        {"constant alpha 0", WS_EX_LAYERED, false, 0, {25, 20}, false},
        {"transparent style, not layered", WS_EX_TRANSPARENT, false, 255, {25, 20}, true},
    };
    for (int compositor : {0, 1}) {
        pt::SetCompositorRunning(compositor);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (compositor ? " (compositor)" : " (none)"));
            HWND below = make(0, 100, 80, 200, 150, WS_POPUP | WS_VISIBLE);
            HWND upper = make(c.exStyle | WS_EX_TOOLWINDOW, 120, 90, 60, 40);
            // The case that is not layered gets neither call and keeps its plain, opaque state.
            if (c.perPixel)
                ShowPixels(upper, Picture(), 120, 90, c.alpha);
            else if (c.exStyle & WS_EX_LAYERED)
                SetLayeredWindowAttributes(upper, 0, c.alpha, LWA_ALPHA);
            ShowWindow(upper, SW_SHOWNOACTIVATE);
            pt::Pump();
            // The window system gets the same answer: no input at all for click-through windows.
            const bool clickThrough = (c.exStyle & WS_EX_TRANSPARENT) && (c.exStyle & WS_EX_LAYERED);
            EXPECT_EQ(PeekHandle(upper)->widget->windowFlags().testFlag(Qt::WindowTransparentForInput), clickThrough);

            g_clicks.clear();
            pt::ClickAt(nullptr, 120 + c.at.x, 90 + c.at.y);
            pt::Pump();
            // Exactly one press: none, or one delivered to both windows, fails here, before the
            // first entry is read.
            ASSERT_EQ(g_clicks.size(), 1u);
            EXPECT_EQ(g_clicks[0].first, c.upperTakes ? upper : below);
            EXPECT_EQ(WindowFromPoint(POINT{120 + c.at.x, 90 + c.at.y}), c.upperTakes ? upper : below);
            DestroyWindow(upper);
            DestroyWindow(below);
            pt::Pump();
        }
    }
}

TEST_F(Layered, AWindowThatStopsBeingLayeredTakesTheMouseEverywhereAgain)
{
    // The point (123, 93) is (3, 3) in the upper window, inside the transparent frame. Two things
    // therefore let the mouse through at first, the click-through style and the cut-out shape, and
    // both must go.
    HWND below = make(0, 100, 80, 200, 150, WS_POPUP | WS_VISIBLE);
    HWND upper = make(WS_EX_LAYERED | WS_EX_TRANSPARENT, 120, 90, 60, 40);
    ShowPixels(upper, Picture(), 120, 90);
    ShowWindow(upper, SW_SHOWNOACTIVATE);
    pt::Pump();
    EXPECT_EQ(WindowFromPoint(POINT{123, 93}), below);
    // Writing 0 clears both extended styles at once; with WS_EX_LAYERED left on, the frame's alpha
    // 0 would still pass the mouse to the window below.
    SetWindowLongW(upper, GWL_EXSTYLE, 0);
    pt::Pump();
    EXPECT_EQ(WindowFromPoint(POINT{123, 93}), upper);
    EXPECT_TRUE(PeekHandle(upper)->widget->mask().isEmpty());
    EXPECT_FALSE(PeekHandle(upper)->widget->windowFlags().testFlag(Qt::WindowTransparentForInput));
}
