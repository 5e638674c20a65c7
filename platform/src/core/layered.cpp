// Layered windows (WS_EX_LAYERED) on Qt, with or without a compositor.
//
// A per-pixel alpha window (UpdateLayeredWindow) is a translucent Qt window only while a
// compositor runs to blend it: without one, an X server shows an ARGB window's raw pixels,
// so its transparent parts come out black. Without a compositor the window shows its
// pixels opaque. Either way the pixels with alpha 0 are cut out of the window's shape
// (the X shape extension needs no compositor), so they neither show nor take the mouse,
// as Windows' hit testing of layered windows has it. WS_EX_LAYERED | WS_EX_TRANSPARENT
// windows (shadows, overlays) let every click through to what lies below.
#include "core_state.h"
#include "gdi/gdi_internal.h"
#include "widget.h"
#include "wingdi.h"
#include "x11_compositor.h"

#include <QGuiApplication>

#include <vector>

namespace platform::core {

namespace {

int g_compositorForTests = -1;

bool InputTransparent(const Window* w)
{
    return (w->exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT);
}

// A window shows per-pixel alpha when it is a translucent top-level under a compositor.
// Qt takes translucency only before it makes the native window, so a window keeps what it
// was made with; one made before the compositor came (or after it went) shows opaque
// pixels, which every X server shows right.
bool ShowsAlpha(Window* w)
{
    return w->isTopLevel() && w->widget && w->widget->testAttribute(Qt::WA_TranslucentBackground) &&
           CompositorRunning();
}

void ChooseSurface(Window* w)
{
    if (w->isTopLevel() && w->widget && !w->widget->testAttribute(Qt::WA_WState_Created))
        w->widget->setAttribute(Qt::WA_TranslucentBackground, CompositorRunning());
}

// Each pixel with alpha above 0 in its own colour at full opacity.
QImage OpaquePixels(const QImage& premultiplied)
{
    QImage out(premultiplied.size(), QImage::Format_RGB32);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            line[x] = qAlpha(in[x]) ? (qUnpremultiply(in[x]) | 0xFF000000u) : 0xFF000000u;
    }
    return out;
}

} // namespace

void PrepareLayeredSurface(Window* w)
{
    if (w && (w->exStyle & WS_EX_LAYERED))
        ChooseSurface(w);
}

bool CompositorRunning()
{
    if (g_compositorForTests >= 0)
        return g_compositorForTests != 0;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return X11CompositorOwned() == 1;
    return platform.startsWith(QLatin1String("wayland"));
}

void SetCompositorForTests(int running)
{
    g_compositorForTests = running < 0 ? -1 : (running ? 1 : 0);
}

Qt::WindowFlags LayeredWindowFlags(const Window* w)
{
    return InputTransparent(w) ? Qt::WindowTransparentForInput : Qt::WindowFlags();
}

QRegion NonZeroAlphaRegion(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return QRegion(image.rect());
    QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
                      ? image
                      : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Runs of visible pixels per row; equal rows in a row make one band (QRegion's own form).
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band, row;
    int bandTop = 0;
    auto flush = [&](int bottom) {
        for (const auto& [x0, x1] : band)
            rects.emplace_back(x0, bandTop, x1 - x0, bottom - bandTop);
    };
    for (int y = 0; y < argb.height(); ++y) {
        row.clear();
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width();) {
            if (!qAlpha(line[x])) {
                ++x;
                continue;
            }
            int start = x;
            while (x < argb.width() && qAlpha(line[x]))
                ++x;
            row.emplace_back(start, x);
        }
        if (row != band) {
            flush(y);
            band = row;
            bandTop = y;
        }
    }
    flush(argb.height());
    QRegion r;
    if (!rects.empty())
        r.setRects(rects.data(), int(rects.size()));
    return r;
}

void ApplyWindowShape(Window* w)
{
    QRegion shape;
    bool shaped = false;
    if (w->windowRgn) {
        shape = platform::gdi::RegionOf(w->windowRgn);
        shaped = true;
    }
    if (w->exStyle & WS_EX_LAYERED) {
        if (w->alpha == 0) {
            shape = QRegion();  // wholly transparent
            shaped = true;
        } else if (w->alphaShaped) {
            shape = shaped ? shape & w->alphaShape : w->alphaShape;
            shaped = true;
        }
    }
    w->shape = shape;
    w->shaped = shaped;
    if (!w->widget)
        return;
    struct Marked {
        QWidget* widget;
        ~Marked() { MarkLayoutChanged(widget); }  // what shows of it (and below it) changed
    } marked{w->widget};
    if (!shaped)
        w->widget->clearMask();
    else if (shape.isEmpty())
        w->widget->setMask(QRegion(-1, -1, 1, 1));  // Qt reads an empty mask as none
    else
        w->widget->setMask(shape);
}

bool TakesMouseAt(const Window* w, QPoint windowPt)
{
    if (InputTransparent(w))
        return false;
    return !w->shaped || w->shape.contains(windowPt);
}

} // namespace platform::core

using namespace platform::core;

BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF key, BYTE alpha, DWORD flags)
{
    Window* w = FromHandle(hWnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED))
        return FALSE;
    w->layeredFlags = flags;
    if (flags & LWA_COLORKEY)
        w->colorKey = key;
    if (flags & LWA_ALPHA) {
        w->alpha = alpha;
        if (w->widget && w->isTopLevel())
            w->widget->setWindowOpacity(alpha / 255.0);
        ApplyWindowShape(w);
    }
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hWnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    Window* w = FromHandle(hWnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED))
        return FALSE;
    if (key)
        *key = w->colorKey;
    if (alpha)
        *alpha = w->alpha;
    if (flags)
        *flags = w->layeredFlags;
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hWnd, HDC, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc, COLORREF key,
                         const void* blend, DWORD flags)
{
    Window* w = FromHandle(hWnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED))
        return FALSE;
    if (pptDst || psize) {
        QRect r = w->rect;
        if (pptDst)
            r.moveTopLeft(QPoint(int(pptDst->x), int(pptDst->y)));
        if (psize)
            r.setSize(QSize(int(psize->cx), int(psize->cy)));
        SetWindowPos(hWnd, nullptr, r.x(), r.y(), r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (!HandleAlive(hWnd))
            return FALSE;
    }
    const auto* bf = (flags & ULW_ALPHA) ? static_cast<const BLENDFUNCTION*>(blend) : nullptr;
    if (bf) {
        w->alpha = bf->SourceConstantAlpha;
        if (w->widget && w->isTopLevel())
            w->widget->setWindowOpacity(bf->SourceConstantAlpha / 255.0);
    }
    if (hdcSrc) {
        QImage* src = platform::gdi::DCTargetImage(hdcSrc);
        if (!src)
            return FALSE;
        platform::gdi::FlushImage(src);
        QPoint from = pptSrc ? QPoint(int(pptSrc->x), int(pptSrc->y)) : QPoint();
        from += platform::gdi::DCImageOffset(hdcSrc);
        QImage pixels = src->copy(QRect(from, w->rect.size()));
        // The source's own alpha counts only with ULW_ALPHA and AC_SRC_ALPHA.
        if (!(bf && (bf->AlphaFormat & AC_SRC_ALPHA)))
            pixels = pixels.convertToFormat(QImage::Format_RGB32);
        pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (flags & ULW_COLORKEY) {
            QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
            for (int y = 0; y < pixels.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
                for (int x = 0; x < pixels.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (k & 0xFFFFFF))
                        line[x] = 0;
            }
        }
        w->alphaShape = NonZeroAlphaRegion(pixels);
        w->alphaShaped = w->alphaShape != QRegion(pixels.rect());
        ChooseSurface(w);
        platform::gdi::FlushImage(&w->buffer);
        w->buffer = ShowsAlpha(w) ? pixels : OpaquePixels(pixels);
        w->ownPixels = true;  // no WM_PAINT makes them again: kept while hidden too
        w->update = QRegion();
        w->ncPaintNeeded = false;
        ApplyWindowShape(w);
        if (w->widget)
            w->widget->update();
    } else if (bf) {
        ApplyWindowShape(w);
    }
    return TRUE;
}
