// Qt events -> window messages, and the window's surface -> screen.
#include "widget.h"

#include "application.h"

#include "x11_colormap.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace platform::core {

namespace {

int t_eventDepth = 0;
thread_local int t_qtDepth = 0;
// Widgets of destroyed windows, each with the depth of dispatch (Qt's deliveries, our window
// procedures) it went at: a frame of that depth or above may still hold it.
struct Buried {
    QPointer<QWidget> widget;
    int level;
};
std::vector<Buried> g_graveyard;

int DispatchLevel()
{
    return t_qtDepth + t_eventDepth + ProcDepth();
}

bool InputBlocked(Window* w)
{
    for (; w; w = w->parent)
        if (w->style & WS_DISABLED)
            return true;
    return false;
}

// Mouse input over a disabled child goes to the parent of the outermost disabled
// window around it, as on Windows; null when that is the top-level window itself
// (the owner of a modal dialog), which drops the input.
Window* EnabledMouseTarget(Window* w)
{
    Window* outermost = nullptr;
    for (Window* x = w; x; x = x->parent)
        if (x->style & WS_DISABLED)
            outermost = x;
    if (!outermost)
        return w;
    return outermost->parent;
}

Window* RootOf(Window* w)
{
    while (w && w->parent)
        w = w->parent;
    return w;
}

DWORD MessageTime()
{
    return DWORD(NowMs());
}

void PostMouse(Window* target, UINT msg, WPARAM wParam, LPARAM lParam, QPoint screen)
{
    MSG m{};
    m.hwnd = target->hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = MessageTime();
    m.pt = POINT{LONG(screen.x()), LONG(screen.y())};
    PostInput(m);
}

} // namespace

WndWidget::WndWidget(Window* w, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_window(w)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

WndWidget::~WndWidget() = default;

void WndWidget::applyGeometry(const QRect& g)
{
    m_applying = true;
    setGeometry(g);
    m_applying = false;
}

namespace {
bool PlatformStacksWindows()
{
    static const bool stacks = QGuiApplication::platformName() != QLatin1String("offscreen");
    return stacks;
}
} // namespace

void WndWidget::raiseWindow()
{
    if (!isWindow() || PlatformStacksWindows())
        raise();
}

void WndWidget::lowerWindow()
{
    if (!isWindow() || PlatformStacksWindows())
        lower();
}

QVariant WndWidget::inputMethodQuery(Qt::InputMethodQuery q) const
{
    switch (q) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(0, height() - 2, 1, 2);
    default:
        return QWidget::inputMethodQuery(q);
    }
}

void WndWidget::paintEvent(QPaintEvent* e)
{
    Window* w = m_window;
    if (!w)
        return;
    const QRegion region = e->region();
    SettleSurfaces();  // what layout changes uncovered is painted now too
    if (!w->redrawOff && (w->ncPaintNeeded || !w->update.isEmpty()) && WindowSurface(w).image) {
        // What the window paints inside `region` is copied below: it is not scheduled again.
        m_screenPaint = &region;
        PaintNow(w);
        m_screenPaint = nullptr;
    }
    if (!m_window)
        return;
    const Surface s = WindowSurface(w);
    QPainter p(this);
    const QRegion shown = s.image ? (region & s.visible) : QRegion();
    const QRegion missing = region - shown;
    const bool picture = !missing.isEmpty() && (!s.image || TakingPicture());
    if (picture) {
        // A picture asked of a window that does not show (QWidget::grab), or of the parts of
        // one that are covered or cut off: it paints them for the picture.
        const QImage painted = PaintedPicture(w, true, true);
        if (!m_window)
            return;
        for (const QRect& r : missing)
            p.drawImage(r, painted, r);
    }
    if (s.image) {
        if (s.image->hasAlphaChannel())
            p.setCompositionMode(QPainter::CompositionMode_Source);  // a layered window's own alpha
        for (const QRect& r : picture ? shown : region)
            p.drawImage(r, *s.image, r.translated(s.offset));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    PaintCaret(w, p);
    StartupTracePainted(w);
}

bool WndWidget::event(QEvent* e)
{
    // Windows destroyed meanwhile are deleted from the message loop, not here: Qt may still
    // be delivering the same event, or one of a series (activation), to them.
    struct Depth {
        Depth() { ++t_eventDepth; }
        ~Depth() { --t_eventDepth; }
    } depth;

    if (ForwardingToHosted()) {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;  // a hosted widget did not take it: it ends here
        default:
            break;
        }
    }
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        mouseEvent(e);
        AfterQtEventDispatch();
        return true;
    case QEvent::Wheel:
        wheelEvent(e);
        AfterQtEventDispatch();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        keyEvent(e);
        AfterQtEventDispatch();
        return true;
    case QEvent::ShortcutOverride:
        // Keys are ours: no Qt shortcut takes them from the window.
        e->accept();
        return true;
    case QEvent::InputMethod: {
        auto* ie = static_cast<QInputMethodEvent*>(e);
        QString text = ie->commitString();
        HWND focus = GetFocus();
        Window* target = focus ? PeekHandle(focus) : m_window;
        if (target && !text.isEmpty()) {
            for (uint cp : text.toUcs4()) {
                MSG m{};
                m.hwnd = target->hwnd;
                m.message = WM_CHAR;
                m.wParam = WPARAM(cp);
                m.lParam = 1;
                m.time = MessageTime();
                PostInput(m);
            }
            AfterQtEventDispatch();
        }
        e->accept();
        return true;
    }
    case QEvent::Leave:
        leaveEvent();
        AfterQtEventDispatch();
        return true;
    case QEvent::Enter:
        if (m_window)
            m_window->mouseInside = true;
        return true;
    case QEvent::ContextMenu:
        // WM_CONTEXTMENU comes from WM_RBUTTONUP and the menu key, as on Windows.
        e->accept();
        return true;
    case QEvent::Show:
        MarkLayoutChanged(this);
        // The screen's colormap (see x11_colormap.cpp). Sent once the native window exists,
        // before it is mapped; a native window Qt makes anew (a child made top-level again)
        // comes through here again.
        if (isWindow() && internalWinId() != m_colormapSetFor && QGuiApplication::platformName() == QLatin1String("xcb")) {
            m_colormapSetFor = internalWinId();
            X11UseScreenColormap(m_colormapSetFor);
        }
        return QWidget::event(e);
    case QEvent::Resize:
    case QEvent::Move:
        MarkLayoutChanged(this);
        if (!m_applying && m_window && isWindow())
            geometryFromQt();
        return QWidget::event(e);
    case QEvent::Hide:
        MarkLayoutChanged(this);
        if (m_window && isWindow() && !e->spontaneous())
            ReleaseSurface(m_window);  // shown again, it paints anew (not merely minimised)
        return QWidget::event(e);
    case QEvent::ZOrderChange:
    case QEvent::ParentAboutToChange:
    case QEvent::ParentChange:
        MarkLayoutChanged(this);
        return QWidget::event(e);
    case QEvent::WindowStateChange:
        if (m_window && isWindow()) {
            bool qtMin = isMinimized();
            if (qtMin && !m_window->minimized)
                ShowWindow(m_window->hwnd, SW_MINIMIZE);
            else if (!qtMin && m_window->minimized)
                ShowWindow(m_window->hwnd, SW_RESTORE);
        }
        return QWidget::event(e);
    case QEvent::WindowActivate:
        // Windows never activates WS_EX_NOACTIVATE windows (pop-up menus, tips),
        // whatever the window system does with them.
        // Nor a window it showed without activating (SW_SHOWNOACTIVATE, SWP_NOACTIVATE).
        // Nor an answer to the program's own request once the program has activated another.
        if (m_window && m_window->skipShowActivation)
            m_window->skipShowActivation = false;
        else if (m_window && isWindow() && (m_window->style & WS_DISABLED) && ActivateModalInstead(m_window))
            ;
        else if (m_window && isWindow() && TakeAskedActivation(m_window->hwnd))
            ;
        else if (m_window && isWindow() && GetActiveWindow() != m_window->hwnd && !(m_window->exStyle & WS_EX_NOACTIVATE))
            SetActiveWindow(m_window->hwnd);
        AfterQtEventDispatch();
        return true;
    case QEvent::WindowDeactivate:
        if (m_window && isWindow() && GetActiveWindow() == m_window->hwnd && !QGuiApplication::focusWindow())
            SetActiveWindow(nullptr);
        AfterQtEventDispatch();
        return true;
    case QEvent::Close:
        // The window manager's close button: the window decides, as with SC_CLOSE.
        e->ignore();
        if (m_window)
            PostMessageW(m_window->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        AfterQtEventDispatch();
        return true;
    default:
        return QWidget::event(e);
    }
}

void WndWidget::geometryFromQt()
{
    Window* w = m_window;
    QRect g = geometry();
    if (g == w->rect || w->minimized)
        return;
    SetWindowPos(w->hwnd, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void WndWidget::mouseEvent(QEvent* e)
{
    auto* me = static_cast<QMouseEvent*>(e);
    Window* w = m_window;
    if (!w)
        return;
    QPoint screen = me->globalPosition().toPoint();
    SetLastCursorPos(screen);
    SyncModifiers(me->modifiers(), true);
    SetMouseButtons(me->buttons(), true);
    if (w->ncMoveEdges) {
        FollowDrag(w, screen, e->type() == QEvent::MouseButtonRelease);
        return;
    }

    int clientBase = 0, ncBase = 0;
    WPARAM xbutton = 0;
    switch (me->button()) {
    case Qt::LeftButton: clientBase = WM_LBUTTONDOWN; ncBase = WM_NCLBUTTONDOWN; break;
    case Qt::RightButton: clientBase = WM_RBUTTONDOWN; ncBase = WM_NCRBUTTONDOWN; break;
    case Qt::MiddleButton: clientBase = WM_MBUTTONDOWN; ncBase = WM_NCMBUTTONDOWN; break;
    case Qt::XButton1: clientBase = WM_XBUTTONDOWN; ncBase = WM_NCXBUTTONDOWN; xbutton = XBUTTON1; break;
    case Qt::XButton2: clientBase = WM_XBUTTONDOWN; ncBase = WM_NCXBUTTONDOWN; xbutton = XBUTTON2; break;
    default: break;
    }
    int offset = 0;  // 0 down, 1 up, 2 double click
    bool isMove = e->type() == QEvent::MouseMove;
    if (e->type() == QEvent::MouseButtonRelease)
        offset = 1;
    else if (e->type() == QEvent::MouseButtonDblClick)
        offset = 2;
    if (!isMove && !clientBase)
        return;

    WPARAM keys = MouseKeyFlags(me->buttons(), me->modifiers()) | (xbutton << 16);

    if (Window* cap = CaptureWindow()) {
        QPoint c = screen - ClientOriginOnScreen(cap);
        UINT msg = isMove ? WM_MOUSEMOVE : UINT(clientBase + (offset == 2 ? 0 : offset));
        if (offset == 2 && (cap->cls->style & CS_DBLCLKS))
            msg = UINT(clientBase + 2);
        PostMouse(cap, msg, keys, MAKELPARAM(c.x(), c.y()), screen);
        return;
    }

    Window* target = EnabledMouseTarget(w);
    if (!target) {
        if (!isMove)
            MessageBeep(MB_OK);
        return;
    }
    HWND self = target->hwnd;
    LRESULT ht = Send(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x(), screen.y()));
    while (ht == HTTRANSPARENT && target->parent) {
        target = target->parent;
        ht = Send(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x(), screen.y()));
    }
    if (!HandleAlive(self) || !HandleAlive(target->hwnd))
        return;
    bool client = ht == HTCLIENT;

    // Over a child window the pointer has left its ancestors, as on Windows (Qt still counts
    // them under the mouse): their tracked leave is reported now.
    for (Window* a = target->parent; a; a = a->parent) {
        if (!(a->trackFlags & TME_LEAVE) || !a->mouseInside)
            continue;
        bool nc = (a->trackFlags & TME_NONCLIENT) != 0;
        a->trackFlags &= ~DWORD(TME_LEAVE | TME_HOVER | TME_NONCLIENT);
        a->mouseInside = false;
        PostMouse(a, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, screen);
    }

    // Mouse-leave tracking between the client and non-client parts of one window.
    if (target == w && (w->trackFlags & TME_LEAVE)) {
        bool nc = (w->trackFlags & TME_NONCLIENT) != 0;
        if (!nc && !client && w->mouseInClient) {
            w->trackFlags &= ~DWORD(TME_LEAVE | TME_HOVER);
            PostMouse(w, WM_MOUSELEAVE, 0, 0, screen);
        } else if (nc && client && !w->mouseInClient) {
            w->trackFlags &= ~DWORD(TME_LEAVE | TME_HOVER | TME_NONCLIENT);
            PostMouse(w, WM_NCMOUSELEAVE, 0, 0, screen);
        }
    }
    target->mouseInClient = client;
    target->mouseInside = true;
    SetCursorWindow(target);
    if (isMove)
        RestartHover(target);

    UINT msg;
    if (isMove)
        msg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    else if (client)
        msg = UINT(clientBase + ((offset == 2 && !(target->cls->style & CS_DBLCLKS)) ? 0 : offset));
    else
        msg = UINT(ncBase + offset);

    if (isMove || offset != 1) {
        Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->hwnd), MAKELPARAM(WORD(ht), msg));
        if (!HandleAlive(target->hwnd))
            return;
    }

    if (!isMove && offset != 1) {
        // Every button press asks the window (MFC views activate themselves on it);
        // the top-level window is activated when it is not already.
        Window* root = RootOf(target);
        if (root && !(root->exStyle & WS_EX_NOACTIVATE)) {
            LRESULT r = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root->hwnd),
                             MAKELPARAM(WORD(ht), msg));
            if (!HandleAlive(target->hwnd) || !HandleAlive(root->hwnd))
                return;
            if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) && GetActiveWindow() != root->hwnd)
                SetActiveWindow(root->hwnd);
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT)
                return;
            if (!HandleAlive(target->hwnd))
                return;
        }
    }

    if (client) {
        QPoint c = screen - ClientOriginOnScreen(target);
        PostMouse(target, msg, keys, MAKELPARAM(c.x(), c.y()), screen);
    } else {
        PostMouse(target, msg, WPARAM(ht) | (xbutton << 16), MAKELPARAM(screen.x(), screen.y()), screen);
    }
}

void WndWidget::wheelEvent(QEvent* e)
{
    auto* we = static_cast<QWheelEvent*>(e);
    Window* w = m_window;
    if (!w)
        return;
    QPoint screen = we->globalPosition().toPoint();
    SetLastCursorPos(screen);
    SyncModifiers(we->modifiers(), true);
    Window* target = CaptureWindow();
    if (!target) {
        HWND focus = GetFocus();
        target = w;
        // A focused window in the same top-level keeps the wheel when the pointer is over
        // its own children; otherwise the window under the pointer gets it.
        (void)focus;
    }
    if (InputBlocked(target))
        return;
    QPoint d = we->angleDelta();
    WPARAM keys = MouseKeyFlags(we->buttons(), we->modifiers());
    LPARAM lp = MAKELPARAM(screen.x(), screen.y());
    if (d.y() != 0)
        PostMouse(target, WM_MOUSEWHEEL, MAKEWPARAM(keys, WORD(short(d.y()))), lp, screen);
    if (d.x() != 0)
        PostMouse(target, WM_MOUSEHWHEEL, MAKEWPARAM(keys, WORD(short(-d.x()))), lp, screen);
}

void WndWidget::leaveEvent()
{
    Window* w = m_window;
    if (!w)
        return;
    if (w->trackFlags & TME_LEAVE) {
        bool nc = (w->trackFlags & TME_NONCLIENT) != 0;
        QPoint screen = QCursor::pos();
        if (nc && !w->mouseInClient)
            PostMouse(w, WM_NCMOUSELEAVE, 0, 0, screen);
        else if (!nc && w->mouseInClient)
            PostMouse(w, WM_MOUSELEAVE, 0, 0, screen);
        w->trackFlags &= ~DWORD(TME_LEAVE | TME_HOVER | TME_NONCLIENT);
    }
    w->mouseInside = false;
    w->mouseInClient = false;
}

void WndWidget::keyEvent(QEvent* e)
{
    auto* ke = static_cast<QKeyEvent*>(e);
    if (!m_window)
        return;
    bool down = e->type() == QEvent::KeyPress;
    if (!down && ke->isAutoRepeat())
        return;  // Windows sends only repeated WM_KEYDOWNs
    Qt::KeyboardModifiers mods = ke->modifiers();
    int vk = VirtualKeyFromQt(ke->key(), mods, ke->nativeScanCode(), ke->nativeVirtualKey());
    if (!vk)
        return;
    SyncModifiers(mods, true);
    SetKeyDown(vk, down, true);

    HWND focus = GetFocus();
    Window* target = focus ? PeekHandle(focus) : nullptr;
    if (!target) {
        HWND active = GetActiveWindow();
        target = active ? PeekHandle(active) : RootOf(m_window);
    }
    if (!target)
        return;

    bool alt = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
    if (vk == VK_MENU)
        alt = true;
    bool sys = alt || vk == VK_F10;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);

    LPARAM lp = 1 | (LPARAM(KeyScanBits(ke->key(), mods, ke->nativeScanCode(), vk)) << 16);
    if (alt)
        lp |= LPARAM(1) << 29;
    if (!down || ke->isAutoRepeat())
        lp |= LPARAM(1) << 30;
    if (!down)
        lp |= LPARAM(1) << 31;

    MSG m{};
    m.hwnd = target->hwnd;
    m.message = msg;
    m.wParam = WPARAM(vk);
    m.lParam = lp;
    m.time = MessageTime();
    QPoint c = QCursor::pos();
    m.pt = POINT{LONG(c.x()), LONG(c.y())};
    PostInput(m, down ? ke->text() : QString());
}

// ---- lifetime ----------------------------------------------------------------------------
WndWidget* CreateWidget(Window* w, QWidget* parentWidget, Qt::WindowFlags flags)
{
    auto* widget = new WndWidget(w, parentWidget, flags);
    // Hidden explicitly: Qt would otherwise show the child with its parent even
    // though the window is not visible (WS_VISIBLE comes through ShowWindow).
    widget->setVisible(false);
    w->widget = widget;
    return widget;
}

void DestroyWidgetLater(Window* w)
{
    WndWidget* widget = w->widget;
    if (!widget)
        return;
    widget->detachWindow();
    widget->hide();
    w->widget = nullptr;
    g_graveyard.push_back({widget, DispatchLevel()});
    FlushGraveyard();
}

void DeleteWidgetLater(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    g_graveyard.push_back({widget, DispatchLevel()});
    FlushGraveyard();
}

void FlushGraveyard()
{
    // A widget goes once the dispatch it went in is over, as Qt's deferred deletes do: a
    // window destroyed from its own focus, activation, mouse or key handler, or by what its
    // window procedure called, is still on the stack until that returns.
    const int now = DispatchLevel();
    std::vector<QPointer<QWidget>> dead;
    auto keep = std::remove_if(g_graveyard.begin(), g_graveyard.end(), [&](Buried& b) {
        if (now != 0 && b.level <= now)
            return false;
        dead.push_back(b.widget);
        return true;
    });
    g_graveyard.erase(keep, g_graveyard.end());
    // Deleting a parent deletes its children too; the guarded pointers see that.
    for (auto& p : dead)
        if (p)
            delete p.data();
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    struct Depth {
        Depth() { ++t_qtDepth; }
        ~Depth() { --t_qtDepth; }
    } depth;
    return QApplication::notify(receiver, event);
}

int QtDispatchDepth()
{
    return t_qtDepth;
}

} // namespace platform::core
