// `VEXA_SCREENSHOT=FILE`: once the program's largest window has been shown and
// painted and the loop has been idle for a moment, save a PNG of it and quit.
// tools/run --screenshot uses this, under Xvfb or offscreen. `VEXA_SHOW_KEYS=TEXT` first
// types TEXT and Enter as key presses of the keyboard (to whatever window has the focus,
// one key at a time; a carriage return is an Enter, "<F1>" to "<F12>" a function key), then
// waits for the program to settle before the picture.
// `VEXA_STARTUP_TRACE=1`: the moment the main window first paints to the screen and the
// process's peak memory then go to stderr, for tools/startup.
#include "core_state.h"
#include "widget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "afxwin.h"

namespace platform::core {

namespace {

// Private-use characters standing for the function keys in the keys to type.
constexpr char16_t kFunctionKeyBase = 0xF700;

struct Shot {
    QString path;
    uint64_t firstSeen = 0;   // when a visible window first existed
    bool done = false;
    QTimer* wake = nullptr;
    QString keys;            // typed before the picture, then Enter
    int keysSent = 0;
};

Shot* State()
{
    static Shot* s = [] {
        const char* p = std::getenv("VEXA_SCREENSHOT");
        if (!p || !*p)
            return static_cast<Shot*>(nullptr);
        auto* shot = new Shot;
        shot->path = QString::fromLocal8Bit(p);
        if (const char* k = std::getenv("VEXA_SHOW_KEYS")) {
            shot->keys = QString::fromLocal8Bit(k);
            // Function keys travel as one character each: Fn is kFunctionKeyBase + n.
            for (int n = 12; n >= 1; --n)
                shot->keys.replace(QStringLiteral("<F%1>").arg(n), QString(QChar(kFunctionKeyBase + n)));
        }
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

long PeakRssKb()
{
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kb = std::atol(line + 6);
        std::fclose(f);
    }
    return kb;
}

// A key press and release as the keyboard gives them. The window's widget hands them to the
// window that has the focus, as it does with every key.
void TypeKey(Window* w, QChar ch)
{
    int key = Qt::Key_Return;
    QString text = QStringLiteral("\r");
    if (ch.unicode() > kFunctionKeyBase && ch.unicode() <= kFunctionKeyBase + 12) {
        key = Qt::Key_F1 + (ch.unicode() - kFunctionKeyBase - 1);
        text.clear();
    } else if (ch != QLatin1Char('\r')) {
        text = QString(ch);
        const QChar up = ch.toUpper();
        if (up >= QLatin1Char('0') && up <= QLatin1Char('9'))
            key = Qt::Key_0 + (up.unicode() - '0');
        else if (up >= QLatin1Char('A') && up <= QLatin1Char('Z'))
            key = Qt::Key_A + (up.unicode() - 'A');
        else
            key = up.unicode();
    }
    QCoreApplication::postEvent(w->widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(w->widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void WakeAfter(Shot* s, int ms)
{
    if (!s->wake) {
        s->wake = new QTimer;
        s->wake->setSingleShot(true);
        QObject::connect(s->wake, &QTimer::timeout, [] { WakeUp(); });
    }
    s->wake->start(ms);
}

} // namespace

void StartupTracePainted(Window* w)
{
    static bool s_bWanted = [] {
        const char* p = std::getenv("VEXA_STARTUP_TRACE");
        return p && *p && *p != '0';
    }();
    if (!s_bWanted)
        return;
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pMainWnd || app->m_pMainWnd->GetSafeHwnd() != w->hwnd)
        return;
    s_bWanted = false;
    // Children paint after their window and the screen is updated at the end of the pass:
    // the moment is taken once the event loop is back.
    QTimer::singleShot(0, [] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        std::fprintf(stderr, "vexa-startup: first-paint epoch-ms=%lld hwm-kb=%ld\n", static_cast<long long>(ms), PeakRssKb());
    });
}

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
        WakeAfter(s, int(settle - (now - s->firstSeen)) + 10);
        return;
    }
    // The keys one at a time, each once the program has taken the one before; the picture
    // waits for the program to settle after the last.
    if (!s->keys.isEmpty() && s->keysSent <= s->keys.size()) {
        TypeKey(w, s->keysSent < s->keys.size() ? s->keys[s->keysSent] : QLatin1Char('\r'));
        ++s->keysSent;
        const uint64_t wait = s->keysSent > s->keys.size() ? settle : 400;
        s->firstSeen = now - (settle - wait);
        WakeAfter(s, int(wait) + 10);
        return;
    }
    s->done = true;
    QImage img = w->widget->grab().toImage();
    bool ok = img.save(s->path, "PNG");
    std::fprintf(stderr, ok ? "screenshot saved: %s\n" : "screenshot failed: %s\n", qPrintable(s->path));
    PostQuitMessage(ok ? 0 : 1);
}

} // namespace platform::core
