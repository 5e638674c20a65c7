// AnimateWindow: the window's picture (taken with WM_PRINT, as Windows takes
// it) rolls, slides, grows from the centre or fades in a stand-in widget over
// the window's place; then the window is shown or hidden for real.
#include "animate.h"
#include "gdi/gdi_internal.h"
#include "widget.h"
#include "winerror.h"
#include "wingdi.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

#include <chrono>

namespace platform::core {

namespace animate_impl {

AnimateFrameHook g_animateFrameHook;

// Paints the window's picture as the frame asks, clipped to its mask.
class AnimationStand : public QWidget {
public:
    AnimationStand(QWidget* parent, Qt::WindowFlags flags, QImage picture)
        : QWidget(parent, flags), m_picture(std::move(picture))
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void SetFrame(const QRect& shown, const QPoint& at)
    {
        m_at = at;
        setMask(shown.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(shown));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(m_at, m_picture);
    }

private:
    QImage m_picture;
    QPoint m_at;
};

struct AnimationFrame {
    QRect shown;
    QPoint at;
};

// The frame of a window appearing, at progress p (0 to 1). A hiding window
// plays the frames of the opposite directions backwards.
AnimationFrame AppearingFrame(DWORD flags, QSize size, double p)
{
    const int w = size.width(), h = size.height();
    if (flags & AW_BLEND)
        return {QRect(0, 0, w, h), QPoint(0, 0)};
    if (flags & AW_CENTER) {
        const int sw = int(w * p + 0.5), sh = int(h * p + 0.5);
        return {QRect((w - sw) / 2, (h - sh) / 2, sw, sh), QPoint(0, 0)};
    }
    const bool slide = (flags & AW_SLIDE) != 0;
    QRect shown(0, 0, w, h);
    QPoint at(0, 0);
    const int dx = int(w * p + 0.5), dy = int(h * p + 0.5);
    if (flags & AW_HOR_POSITIVE) {
        shown.setRight(dx - 1);
        at.setX(slide ? dx - w : 0);
    } else if (flags & AW_HOR_NEGATIVE) {
        shown.setLeft(w - dx);
        at.setX(slide ? w - dx : 0);
    }
    if (flags & AW_VER_POSITIVE) {
        shown.setBottom(dy - 1);
        at.setY(slide ? dy - h : 0);
    } else if (flags & AW_VER_NEGATIVE) {
        shown.setTop(h - dy);
        at.setY(slide ? h - dy : 0);
    }
    return {shown, at};
}

DWORD OppositeDirections(DWORD flags)
{
    DWORD d = flags & ~DWORD(AW_HOR_POSITIVE | AW_HOR_NEGATIVE | AW_VER_POSITIVE | AW_VER_NEGATIVE);
    if (flags & AW_HOR_POSITIVE)
        d |= AW_HOR_NEGATIVE;
    if (flags & AW_HOR_NEGATIVE)
        d |= AW_HOR_POSITIVE;
    if (flags & AW_VER_POSITIVE)
        d |= AW_VER_NEGATIVE;
    if (flags & AW_VER_NEGATIVE)
        d |= AW_VER_POSITIVE;
    return d;
}

// The window's picture as WM_PRINT draws it.
QImage PrintedPicture(Window* w)
{
    QImage img(w->rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    HDC dc = platform::gdi::CreateImageDC(&img, QPoint(0, 0), QRegion(), nullptr);
    Send(w, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    platform::gdi::DestroyImageDC(dc);
    platform::gdi::FlushImage(&img);
    return img;
}

} // namespace animate_impl
using namespace animate_impl;

void SetAnimateFrameHook(AnimateFrameHook hook)
{
    g_animateFrameHook = std::move(hook);
}

void DefaultPrint(Window* w, HDC hdc, LPARAM flags)
{
    if (!w || !hdc || ((flags & PRF_CHECKVISIBLE) && !(w->style & WS_VISIBLE)))
        return;
    const HWND hwnd = w->hwnd;
    const int saved = SaveDC(hdc);
    if ((flags & PRF_NONCLIENT) && w->client != QRect(QPoint(0, 0), w->rect.size())) {
        // The frame as the window draws it, around the client area (painted for the picture:
        // AnimateWindow pictures a window before it shows).
        const QImage frame = PaintedPicture(w, true, false);
        w = PeekHandle(hwnd);
        if (!w) {
            RestoreDC(hdc, saved);
            return;
        }
        if (QPainter* p = platform::gdi::ActivePainter(hdc)) {
            p->save();
            p->setClipRegion(QRegion(QRect(QPoint(0, 0), w->rect.size())) - QRegion(w->client), Qt::IntersectClip);
            p->drawImage(0, 0, frame);
            p->restore();
        }
    }
    OffsetViewportOrgEx(hdc, w->client.left(), w->client.top(), nullptr);
    IntersectClipRect(hdc, 0, 0, w->client.width(), w->client.height());
    if (flags & PRF_ERASEBKGND)
        Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    if ((flags & PRF_CLIENT) && (w = PeekHandle(hwnd)))
        Send(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), flags);
    if ((flags & PRF_CHILDREN) && (w = PeekHandle(hwnd))) {
        // Bottom of the z-order first, so the top child ends up on top.
        std::vector<HWND> children;
        for (Window* c : w->children)
            children.insert(children.begin(), c->hwnd);
        for (HWND ch : children) {
            Window* c = PeekHandle(ch);
            if (!c || !(c->style & WS_VISIBLE))
                continue;
            const int inner = SaveDC(hdc);
            OffsetViewportOrgEx(hdc, c->rect.left(), c->rect.top(), nullptr);
            IntersectClipRect(hdc, 0, 0, c->rect.width(), c->rect.height());
            Send(c, WM_PRINT, reinterpret_cast<WPARAM>(hdc), flags | PRF_CHECKVISIBLE);
            RestoreDC(hdc, inner);
        }
    }
    RestoreDC(hdc, saved);
}

} // namespace platform::core

using namespace platform::core;

BOOL AnimateWindow(HWND hWnd, DWORD dwTime, DWORD dwFlags)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    if (!IsUiThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const bool hide = (dwFlags & AW_HIDE) != 0;
    const bool visible = (w->style & WS_VISIBLE) != 0;
    const DWORD dirs = dwFlags & (AW_HOR_POSITIVE | AW_HOR_NEGATIVE | AW_VER_POSITIVE | AW_VER_NEGATIVE);
    // Refused as Windows refuses: nothing to show or hide, a roll or slide
    // without a direction, a child window faded.
    if (hide != visible || (!(dwFlags & (AW_BLEND | AW_CENTER)) && dirs == 0) ||
        ((dwFlags & AW_BLEND) && !w->isTopLevel())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    QImage picture = PrintedPicture(w);
    w = PeekHandle(hWnd);
    if (!w || !w->widget)
        return FALSE;
    const QRect geometry = w->widget->geometry();
    QWidget* qtParent = w->widget->parentWidget();
    const bool topLevel = w->widget->isWindow();
    if (hide)
        ShowWindow(hWnd, SW_HIDE);

    AnimationStand* stand = new AnimationStand(qtParent, topLevel ? (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
                                                : Qt::Widget,
                             picture);
    stand->setGeometry(geometry);
    const DWORD frameFlags = hide ? OppositeDirections(dwFlags) : dwFlags;
    auto show = [&](double p) {
        AnimationFrame f = AppearingFrame(frameFlags, geometry.size(), p);
        stand->SetFrame(f.shown, f.at);
        const qreal opacity = (dwFlags & AW_BLEND) ? p : 1.0;
        if (dwFlags & AW_BLEND)
            stand->setWindowOpacity(opacity);
        if (g_animateFrameHook)
            g_animateFrameHook(hWnd, f.shown, f.at, picture, opacity);
        stand->repaint();
    };
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto total = std::chrono::milliseconds(dwTime);
    show(hide ? 1.0 : 0.0);
    stand->show();
    stand->raise();
    for (;;) {
        const auto elapsed = Clock::now() - start;
        if (elapsed >= total)
            break;
        const double t = std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(total);
        show(hide ? 1.0 - t : t);
        // Only the screen is serviced meanwhile; input waits in Qt's queue.
        {
            PollGuard queueOnly;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        QThread::msleep(10);
    }
    show(hide ? 0.0 : 1.0);
    delete stand;

    if (!hide)
        ShowWindow(hWnd, (dwFlags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
    return TRUE;
}
