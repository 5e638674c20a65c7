// `VEXA_SCREENSHOT=FILE`: once the program's main window has been shown and painted and
// the loop has been idle for a moment, the actions of `VEXA_SHOW_ACTIONS` are done one
// after the other as the user would do them (showactions.h), each followed by a pause for
// the program to settle; then a PNG of the screen is saved and the program quits.
// tools/run --screenshot uses this, under Xvfb or offscreen.
// `VEXA_START_ACTIONS` (without VEXA_SCREENSHOT): the same actions once the main window has
// shown, and the program runs on, no picture taken (the end-to-end cases open windows that
// no menu holds this way).
// `VEXA_STARTUP_TRACE=1`: the moment the main window first paints to the screen and the
// process's peak memory then go to stderr, for tools/startup.
#include "screenshot.h"
#include "widget.h"

#include "showactions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "afxwin.h"

namespace platform::core {

namespace {

// Private-use characters standing for the function keys in the keys to type.
constexpr char16_t kFunctionKeyBase = 0xF700;

// After the main window first shows, and after each action: time for the program to
// settle (pages asking for their data, menus painting) before the next step.
constexpr uint64_t kShotSettleMs = 1500;
constexpr uint64_t kShotKeyGapMs = 400;       // between two keys of one action
constexpr uint64_t kShotReadyLimitMs = 180000;  // a window that never shows is an error

struct Shot {
    QString path;
    std::vector<ShowAction> actions;
    QString parseError;
    size_t next = 0;          // the action to do next
    int keysSent = 0;         // of the keys action in hand
    bool ready = false;       // the window to act on has shown
    uint64_t started = 0;     // the first look
    uint64_t dueAt = 0;       // the next step waits until then
    bool done = false;
    QTimer* wake = nullptr;
};

platform::show::ActionHandler& ShotActionHandler()
{
    static platform::show::ActionHandler handler;
    return handler;
}

Shot* ShotState()
{
    static Shot* s = [] {
        const char* p = std::getenv("VEXA_SCREENSHOT");
        const char* start = std::getenv("VEXA_START_ACTIONS");
        const bool picture = p && *p;
        if (!picture && !(start && *start))
            return static_cast<Shot*>(nullptr);
        auto* shot = new Shot;
        shot->path = picture ? QString::fromLocal8Bit(p) : QString();  // empty: no picture, the program runs on
        if (const char* a = picture ? std::getenv("VEXA_SHOW_ACTIONS") : start)
            ParseShowActions(QString::fromUtf8(a), &shot->actions, &shot->parseError);
        return shot;
    }();
    return s;
}

bool ShotWindowShown(const Window* w)
{
    return w && (w->style & WS_VISIBLE) && !w->minimized && w->widget && w->widget->isVisible();
}

Window* ShotMainWindow()
{
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    return main ? PeekHandle(main->GetSafeHwnd()) : nullptr;
}

// The window the picture run waits for: the application's main window; before the login,
// any window of ours (the login dialog). Without an application object: the largest window.
Window* ShotReadyWindow(bool beforeLogin)
{
    if (AfxGetApp() && !beforeLogin) {
        Window* w = ShotMainWindow();
        return ShotWindowShown(w) ? w : nullptr;
    }
    Window* best = nullptr;
    for (Window* w : TopLevelWindows()) {
        if (!ShotWindowShown(w))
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

// A key press and release as the keyboard gives them, to the active window (the keyboard's
// window); its widget hands them to the window that has the focus, as it does with every key.
void TypeKey(QChar ch)
{
    Window* w = PeekHandle(::GetActiveWindow());
    if (!ShotWindowShown(w))
        w = ShotReadyWindow(ShotMainWindow() == nullptr);
    if (!w || !w->widget)
        return;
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

// A left click at a screen point, to the window the window system would give it to.
bool ClickAtScreen(QPoint screen, std::wstring* error)
{
    Window* w = PeekHandle(::WindowFromPoint(POINT{screen.x(), screen.y()}));
    if (!w || !w->widget) {
        if (error)
            *error = L"no window of the program at (" + std::to_wstring(screen.x()) + L", " +
                     std::to_wstring(screen.y()) + L")";
        return false;
    }
    const QPointF local(screen - WindowOriginOnScreen(w));
    const QPointF global(screen);
    QCoreApplication::postEvent(w->widget, new QMouseEvent(QEvent::MouseMove, local, global, Qt::NoButton,
                                                           Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(w->widget, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w->widget, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                           Qt::NoButton, Qt::NoModifier));
    return true;
}

bool RunShowAction(const ShowAction& a, std::wstring* error)
{
    const std::wstring arg = a.arg.toStdWString();
    switch (a.kind) {
    case ShowAction::Page:
        return platform::show::RunAction(L"page", arg, error);
    case ShowAction::Menu:
        return platform::show::RunAction(L"menu", arg, error);
    case ShowAction::Command:
        return platform::show::RunAction(L"command", arg, error);
    default:
        return true;
    }
}

[[noreturn]] void ShotFail(const QString& why, int code)
{
    std::fprintf(stderr, "screenshot: %s (no picture taken)\n", qPrintable(why));
    std::fflush(stderr);
    std::_Exit(code);
}

void WakeAfter(Shot* s, uint64_t ms)
{
    if (!s->wake) {
        s->wake = new QTimer;
        s->wake->setSingleShot(true);
        QObject::connect(s->wake, &QTimer::timeout, [] { WakeUp(); });
    }
    s->wake->start(int(ms) + 10);
}

} // namespace

QChar ShowFunctionKey(int n)
{
    return QChar(char16_t(kFunctionKeyBase + n));
}

bool ParseShowActions(const QString& text, std::vector<ShowAction>* actions, QString* error)
{
    std::vector<ShowAction> out;
    auto fail = [error](int line, const QString& why) {
        if (error)
            *error = QStringLiteral("action %1: %2").arg(line).arg(why);
        return false;
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const int space = line.indexOf(QLatin1Char(' '));
        const QString kind = space < 0 ? line : line.left(space);
        const QString arg = space < 0 ? QString() : line.mid(space + 1);
        ShowAction a;
        if (kind == QLatin1String("keys")) {
            a.kind = ShowAction::Keys;
            a.arg = arg;
            // Function keys travel as one character each.
            for (int n = 12; n >= 1; --n)
                a.arg.replace(QStringLiteral("<F%1>").arg(n), QString(ShowFunctionKey(n)));
        } else if (kind == QLatin1String("page") || kind == QLatin1String("menu")) {
            a.kind = kind == QLatin1String("page") ? ShowAction::Page : ShowAction::Menu;
            a.arg = arg.trimmed();
            if (a.arg.isEmpty())
                return fail(i + 1, QStringLiteral("%1 without a name").arg(kind));
        } else if (kind == QLatin1String("command")) {
            a.kind = ShowAction::Command;
            bool ok = false;
            const uint id = arg.trimmed().toUInt(&ok, 10);
            if (!ok || id == 0 || id > 0xFFFF)
                return fail(i + 1, QStringLiteral("\"%1\" is not a command id (1 to 65535)").arg(arg));
            a.arg = QString::number(id);
        } else if (kind == QLatin1String("login")) {
            a.kind = ShowAction::Login;
            if (!arg.trimmed().isEmpty())
                return fail(i + 1, QStringLiteral("login takes no argument"));
            if (!out.empty())
                return fail(i + 1, QStringLiteral("login must come first: the login dialog is the first thing shown"));
        } else {
            return fail(i + 1, QStringLiteral("unknown action \"%1\" (keys, page, menu, command, login)").arg(kind));
        }
        if (!out.empty() && out.front().kind == ShowAction::Login && a.kind != ShowAction::Keys)
            return fail(i + 1, QStringLiteral("only keys can follow login: there is no main window before it"));
        out.push_back(a);
    }
    if (actions)
        *actions = std::move(out);
    return true;
}

std::vector<Window*> StackedTopLevels()
{
    std::vector<Window*> order = TopLevelWindows();
    std::stable_partition(order.begin(), order.end(), [](Window* w) { return !(w->exStyle & WS_EX_TOPMOST); });
    // An owned window stays above its owner (Qt keeps a child window above its parent).
    for (size_t pass = 0; pass < order.size(); ++pass) {
        bool moved = false;
        for (size_t i = 0; i < order.size() && !moved; ++i) {
            Window* owner = order[i]->owner ? PeekHandle(order[i]->owner) : nullptr;
            auto at = owner ? std::find(order.begin() + long(i) + 1, order.end(), owner) : order.end();
            if (at == order.end())
                continue;
            Window* owned = order[i];
            order.erase(order.begin() + long(i));
            order.insert(std::find(order.begin(), order.end(), owner) + 1, owned);
            moved = true;
        }
        if (!moved)
            break;
    }
    order.erase(std::remove_if(order.begin(), order.end(), [](Window* w) { return !ShotWindowShown(w); }),
                order.end());
    return order;
}

QImage ComposeScreen()
{
    QRect desk(0, 0, 1920, 1080);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        desk = screen->virtualGeometry();
    QImage img(desk.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // Each window as it shows: its own pixels with its children, cut to its shape. (Rendered
    // whole and cut here: Qt would place a masked window's region at the offset, not the window.)
    auto paintWindow = [&p, &desk](QWidget* widget, QPoint at) {
        QImage pixels(widget->size(), QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        widget->render(&pixels, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren |
                                                         QWidget::IgnoreMask);
        const QPoint origin = at - desk.topLeft();
        p.save();
        if (!widget->mask().isEmpty())
            p.setClipRegion(widget->mask().translated(origin));
        p.drawImage(origin, pixels);
        p.restore();
    };
    for (Window* w : StackedTopLevels())
        paintWindow(w->widget, w->rect.topLeft());
    // Qt's own pop-ups and dialogs (an edit's context menu) stand above the windows of ours.
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible() || dynamic_cast<WndWidget*>(t))
            continue;
        const Qt::WindowType type = t->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Dialog)
            paintWindow(t, t->geometry().topLeft());
    }
    p.end();
    return img;
}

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

// Called by the loop when it is about to wait for events (also the loops of menus and
// modal dialogs, so a picture shows them open).
void ScreenshotIdleCheck()
{
    Shot* s = ShotState();
    if (!s || s->done)
        return;
    if (!s->parseError.isEmpty())
        ShotFail(s->parseError, 2);
    const uint64_t now = NowMs();
    const bool beforeLogin = !s->actions.empty() && s->actions.front().kind == ShowAction::Login;
    if (!s->ready) {
        if (!s->started)
            s->started = now;
        if (beforeLogin && ShotWindowShown(ShotMainWindow()))
            ShotFail(QStringLiteral("the program logged in without showing its login dialog (is VEXA_LOGIN_USER set?)"),
                     2);
        if (!ShotReadyWindow(beforeLogin)) {
            if (now - s->started > kShotReadyLimitMs)
                ShotFail(QStringLiteral("the %1 did not show within %2 s")
                             .arg(beforeLogin ? QStringLiteral("login dialog") : QStringLiteral("main window"))
                             .arg(kShotReadyLimitMs / 1000),
                         2);
            WakeAfter(s, 1000);
            return;
        }
        s->ready = true;
        s->dueAt = now + kShotSettleMs;
    }
    if (now < s->dueAt) {
        WakeAfter(s, s->dueAt - now);
        return;
    }
    // One step at a time, each once the program has taken the one before. The state moves on
    // before the step, so a menu or dialog the step opens (its own loop calls this again)
    // goes on with the next step and is pictured open.
    if (s->next < s->actions.size()) {
        const ShowAction a = s->actions[s->next];
        if (a.kind == ShowAction::Keys) {
            const QChar ch = s->keysSent < a.arg.size() ? a.arg[s->keysSent] : QChar(QLatin1Char('\r'));
            const bool last = ++s->keysSent > a.arg.size();
            if (last) {
                ++s->next;
                s->keysSent = 0;
            }
            s->dueAt = now + (last ? kShotSettleMs : kShotKeyGapMs);
            TypeKey(ch);
        } else {
            ++s->next;
            s->dueAt = a.kind == ShowAction::Login ? now : now + kShotSettleMs;
            std::wstring error;
            if (!RunShowAction(a, &error) && !s->done)
                ShotFail(QString::fromStdWString(error), 2);
        }
        WakeAfter(s, s->dueAt > now ? s->dueAt - now : 0);
        return;
    }
    s->done = true;
    if (s->path.isEmpty())
        return;  // start-up actions only
    const bool ok = ComposeScreen().save(s->path, "PNG");
    if (!ok)
        ShotFail(QStringLiteral("cannot write %1").arg(s->path), 1);
    std::fprintf(stderr, "screenshot saved: %s\n", qPrintable(s->path));
    PostQuitMessage(0);
}

} // namespace platform::core

namespace platform::show {

ActionHandler SetActionHandler(ActionHandler handler)
{
    ActionHandler old = std::move(platform::core::ShotActionHandler());
    platform::core::ShotActionHandler() = std::move(handler);
    return old;
}

bool RunAction(const std::wstring& kind, const std::wstring& arg, std::wstring* error)
{
    using namespace platform::core;
    auto fail = [error](const std::wstring& why) {
        if (error)
            *error = why;
        return false;
    };
    if (kind == L"command") {
        bool ok = false;
        const uint id = QString::fromStdWString(arg).toUInt(&ok, 10);
        Window* main = ShotMainWindow();
        if (!ok || id == 0 || id > 0xFFFF)
            return fail(L"\"" + arg + L"\" is not a command id (1 to 65535)");
        if (!main)
            return fail(L"command " + arg + L": the program has no main window");
        // As a menu item: the command posted to the frame, no control, no notification.
        ::PostMessageW(main->hwnd, WM_COMMAND, WPARAM(id), 0);
        return true;
    }
    const ActionHandler& handler = ShotActionHandler();
    if (!handler)
        return fail(L"the program takes no " + kind + L" actions");
    const ActionResult r = handler(kind, arg);
    if (!r.ok)
        return fail(r.error.empty() ? kind + L" " + arg + L" cannot be done" : r.error);
    if (r.click)
        return ClickAtScreen(QPoint(int(r.pt.x), int(r.pt.y)), error);
    return true;
}

} // namespace platform::show
