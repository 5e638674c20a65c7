// The caret: one per thread (the UI thread here), owned by a window. It is never
// part of the window's back buffer: the widget inverts it over the pixels it shows,
// so painting, scrolling and drawing through a DC need not hide it first. Its blink
// follows the tick clock (tests move that clock), a timer only asks for repaints.
// It goes with its window, and when its window loses the focus still holding it.
#include "core_state.h"
#include "gdi/gdi_internal.h"
#include "winerror.h"
#include "wingdi.h"

#include <QPainter>

#include <cstdlib>
#include <optional>

namespace platform::core {

namespace {

constexpr UINT_PTR kCaretBlinkTimer = 0xFFFF0A02;
constexpr UINT kDefaultBlinkTime = 530;

struct CaretState {
    HWND owner = nullptr;
    HBITMAP shape = nullptr;   // null: solid, (HBITMAP)1: gray, else a bitmap
    QSize size;
    QPoint pos;                // client coordinates of the owner
    int hidden = 1;            // HideCaret nesting; a new caret starts hidden
    uint64_t phaseStart = 0;   // when the current blink began showing it
};

std::optional<CaretState> g_caret;
UINT g_blinkTime = kDefaultBlinkTime;

bool Blinks()
{
    return g_blinkTime != 0 && g_blinkTime != INFINITE;
}

// The caret's rectangle in the owner's window coordinates (clipped to the client area).
QRect CaretRect(Window* w)
{
    return QRect(w->client.topLeft() + g_caret->pos, g_caret->size) & w->client;
}

void RepaintCaret()
{
    if (!g_caret)
        return;
    if (Window* w = PeekHandle(g_caret->owner))
        ScheduleScreenUpdate(w, CaretRect(w));
}

void CALLBACK CaretBlinkProc(HWND, UINT, UINT_PTR, DWORD)
{
    RepaintCaret();
}

// Shows it from the start of a blink, as after ShowCaret or a move.
void RestartBlink()
{
    g_caret->phaseStart = NowMs();
    if (g_caret->hidden == 0 && Blinks())
        SetTimer(g_caret->owner, kCaretBlinkTimer, g_blinkTime, CaretBlinkProc);
}

void StopBlink()
{
    if (g_caret && PeekHandle(g_caret->owner))
        KillTimer(g_caret->owner, kCaretBlinkTimer);
}

bool Shown()
{
    if (!g_caret || g_caret->hidden > 0)
        return false;
    if (!Blinks())
        return true;
    return ((NowMs() - g_caret->phaseStart) / g_blinkTime) % 2 == 0;
}

// The caret owned by `hWnd`, or by anybody when hWnd is null.
bool OwnedBy(HWND hWnd)
{
    return IsUiThread() && g_caret && (!hWnd || hWnd == g_caret->owner);
}

QImage ShapeImage()
{
    QSize sz = g_caret->size;
    if (!g_caret->shape) {
        QImage solid(sz, QImage::Format_RGB32);
        solid.fill(Qt::white);
        return solid;
    }
    if (g_caret->shape == reinterpret_cast<HBITMAP>(1)) {
        // Every other pixel inverted: the gray caret.
        QImage gray(sz, QImage::Format_RGB32);
        for (int y = 0; y < sz.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(gray.scanLine(y));
            for (int x = 0; x < sz.width(); ++x)
                line[x] = (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
        return gray;
    }
    // A bitmap caret: its white pixels invert what is under them.
    return platform::gdi::ImageFromBitmap(g_caret->shape).convertToFormat(QImage::Format_RGB32);
}

} // namespace

void PaintCaret(Window* w, QPainter& p)
{
    if (!g_caret || g_caret->owner != w->hwnd || !Shown())
        return;
    QRect r = CaretRect(w);
    if (r.isEmpty())
        return;
    QImage shape = ShapeImage();
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(QPoint(w->client.left() + g_caret->pos.x(), w->client.top() + g_caret->pos.y()), shape);
    p.restore();
}

void CaretWindowDestroyed(Window* w)
{
    if (g_caret && g_caret->owner == w->hwnd) {
        RepaintCaret();
        StopBlink();
        g_caret.reset();
    }
}

} // namespace platform::core

using namespace platform::core;

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int width, int height)
{
    if (!IsUiThread())
        return FALSE;
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    // The thread's caret moves here, whichever window had it.
    DestroyCaret();
    QSize size(width > 0 ? width : GetSystemMetrics(SM_CXBORDER), height > 0 ? height : GetSystemMetrics(SM_CYBORDER));
    if (hBitmap && hBitmap != reinterpret_cast<HBITMAP>(1)) {
        BITMAP bm{};
        if (!GetObjectW(hBitmap, sizeof(bm), &bm)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        size = QSize(int(bm.bmWidth), std::abs(int(bm.bmHeight)));
    }
    CaretState c;
    c.owner = hWnd;
    c.shape = hBitmap;
    c.size = size;
    c.phaseStart = NowMs();
    g_caret = c;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!OwnedBy(nullptr))
        return FALSE;
    RepaintCaret();
    StopBlink();
    g_caret.reset();
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    if (!OwnedBy(hWnd))
        return FALSE;
    if (g_caret->hidden++ == 0) {
        StopBlink();
        RepaintCaret();
    }
    return TRUE;
}

BOOL ShowCaret(HWND hWnd)
{
    if (!OwnedBy(hWnd))
        return FALSE;
    if (g_caret->hidden > 0 && --g_caret->hidden == 0) {
        RestartBlink();
        RepaintCaret();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!OwnedBy(nullptr))
        return FALSE;
    if (g_caret->pos == QPoint(x, y))
        return TRUE;
    RepaintCaret();
    g_caret->pos = QPoint(x, y);
    RestartBlink();
    RepaintCaret();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT pt)
{
    if (!pt || !OwnedBy(nullptr))
        return FALSE;
    pt->x = g_caret->pos.x();
    pt->y = g_caret->pos.y();
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return g_blinkTime;
}

BOOL SetCaretBlinkTime(UINT ms)
{
    g_blinkTime = ms;
    if (g_caret) {
        StopBlink();
        RestartBlink();
        RepaintCaret();
    }
    return TRUE;
}
