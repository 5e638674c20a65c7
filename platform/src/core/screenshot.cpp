// `VEXA_SCREENSHOT=FILE`: once the program's largest window has been shown and
// painted and the loop has been idle for a moment, save a PNG of it and quit.
// tools/run --screenshot uses this, under Xvfb or offscreen.
#include "core_state.h"
#include "widget.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "afxwin.h"

namespace platform::core {

namespace {

struct Shot {
    QString path;
    uint64_t firstSeen = 0;   // when a visible window first existed
    bool done = false;
    QTimer* wake = nullptr;
};

Shot* State()
{
    static Shot* s = [] {
        const char* p = std::getenv("VEXA_SCREENSHOT");
        if (!p || !*p)
            return static_cast<Shot*>(nullptr);
        auto* shot = new Shot;
        shot->path = QString::fromLocal8Bit(p);
        return shot;
    }();
    return s;
}

Window* MainCandidate()
{
    // An application that has a main window is pictured by it; one that has none yet
    // (a login still open) is waited for. Without an application object: the largest window.
    if (CWinApp* app = AfxGetApp()) {
        Window* w = app->m_pMainWnd ? PeekHandle(app->m_pMainWnd->GetSafeHwnd()) : nullptr;
        return w && (w->style & WS_VISIBLE) && !w->minimized && w->widget ? w : nullptr;
    }
    Window* best = nullptr;
    for (Window* w : TopLevelWindows()) {
        if (!(w->style & WS_VISIBLE) || w->minimized || !w->widget)
            continue;
        if (!best || w->rect.width() * w->rect.height() > best->rect.width() * best->rect.height())
            best = w;
    }
    return best;
}

} // namespace

// Called by the loop when it is about to wait for events.
void ScreenshotIdleCheck()
{
    Shot* s = State();
    if (!s || s->done)
        return;
    Window* w = MainCandidate();
    uint64_t now = NowMs();
    if (!w) {
        return;
    }
    if (!s->firstSeen)
        s->firstSeen = now;
    const uint64_t settle = 1500;
    if (now - s->firstSeen < settle) {
        if (!s->wake) {
            s->wake = new QTimer;
            s->wake->setSingleShot(true);
            QObject::connect(s->wake, &QTimer::timeout, [] { WakeUp(); });
        }
        s->wake->start(int(settle - (now - s->firstSeen)) + 10);
        return;
    }
    s->done = true;
    QImage img = w->widget->grab().toImage();
    bool ok = img.save(s->path, "PNG");
    std::fprintf(stderr, ok ? "screenshot saved: %s\n" : "screenshot failed: %s\n", qPrintable(s->path));
    PostQuitMessage(ok ? 0 : 1);
}

} // namespace platform::core
