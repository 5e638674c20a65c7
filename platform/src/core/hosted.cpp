// Qt widgets serving as the client area of a window (the standard controls).
//
// Input that reaches a hosted widget is taken away from it and queued as window
// messages, so PreTranslateMessage, subclassing and message maps see it first,
// as with Windows' controls. The control's window procedure hands it back with
// ForwardInputToHosted when it lets the message through (its default).
#include "core_state.h"
#include "widget.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform::core {

namespace {

// Depth of deliveries to widgets now running on this thread. While it is above zero HostFilter
// lets events pass, so what is handed back to a widget does not become a window message a second
// time. It is a counter because deliveries nest: a widget handling one forwarded event can set off
// another.
thread_local int t_forwarding = 0;

// Climbs the parent chain to the nearest WndWidget. The climb ends at a top-level widget of
// another kind, so input to a popup that a control opened finds no window here and stays with Qt.
// The WndWidget test comes first because such a widget may itself be top-level.
Window* WindowOf(const QObject* o)
{
    for (const QObject* p = o; p; p = p->parent()) {
        if (auto* ww = dynamic_cast<const WndWidget*>(p))
            return ww->wnd();
        if (auto* w = qobject_cast<const QWidget*>(p); w && w->isWindow())
            break;
    }
    return nullptr;
}

WPARAM KeysOf(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    return MouseKeyFlags(b, m);
}

// One shared filter, installed on the whole widget tree of a hosted control. Returning true keeps
// the event from the widget until its message is handled; returning false lets Qt deliver it as
// usual.
class HostFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (t_forwarding)
            return false;
        switch (e->type()) {
        // Children a control creates later must be watched too, or their input would bypass the
        // message queue. Child windows are left out, as in Watch.
        case QEvent::ChildAdded: {
            auto* ce = static_cast<QChildEvent*>(e);
            if (auto* w = qobject_cast<QWidget*>(ce->child()); w && !w->isWindow())
                Watch(w);
            return false;
        }
        case QEvent::FocusIn: {
            // The user (a click, Tab) gave a control the focus: tell the windows.
            Window* w = WindowOf(obj);
            // Qt has moved its focus already, so only the window messages are due and the event
            // still goes on to the widget. The comparison stops an echo when SetFocusInternal
            // itself moved the Qt focus.
            if (w && GetFocus() != w->hwnd)
                SetFocusInternal(w, false);
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return queueKey(obj, static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return queueMouse(obj, static_cast<QMouseEvent*>(e));
        case QEvent::Wheel:
            return queueWheel(obj, static_cast<QWheelEvent*>(e));
        case QEvent::InputMethod: {
            auto* ie = static_cast<QInputMethodEvent*>(e);
            Window* w = WindowOf(obj);
            // Only a plain commit becomes messages. An event that still carries composition text
            // goes to the widget, which shows it.
            if (!w || ie->commitString().isEmpty() || !ie->preeditString().isEmpty())
                return false;
            // One message per code point, not per UTF-16 unit: U+1F600 is posted as a single
            // WM_CHAR with wParam 0x1F600, and ForwardInputToHosted turns it back into text with
            // fromUcs4.
            for (uint cp : ie->commitString().toUcs4()) {
                MSG m{};
                m.hwnd = w->hwnd;
                m.message = WM_CHAR;
                m.wParam = WPARAM(cp);
                m.lParam = 1;
                m.time = DWORD(NowMs());
                PostInput(m);
            }
            // The text comes back as WM_CHAR; the composition shown so far must go.
            {
                QInputMethodEvent clear;
                ++t_forwarding;
                QCoreApplication::sendEvent(obj, &clear);
                --t_forwarding;
            }
            AfterQtEventDispatch();
            return true;
        }
        default:
            return false;
        }
    }

    static void Watch(QWidget* w);

private:
    // Posts a key event as a WM_(SYS)KEYDOWN or WM_(SYS)KEYUP and attaches a copy without text,
    // which ForwardInputToHosted can later give to obj. False means the widget keeps the event.
    bool queueKey(QObject* obj, QKeyEvent* ke)
    {
        Window* w = WindowOf(obj);
        if (!w)
            return false;
        bool down = ke->type() == QEvent::KeyPress;
        // An auto-repeating key can reach Qt as release and press pairs, while Windows repeats
        // only the key-down. The releases in between are swallowed here.
        if (!down && ke->isAutoRepeat())
            return true;
        Qt::KeyboardModifiers mods = ke->modifiers();
        int vk = VirtualKeyFromQt(ke->key(), mods, ke->nativeScanCode(), ke->nativeVirtualKey());
        if (!vk)
            return false;  // keys Windows has no code for stay with the widget
        // The order matters: the modifier flags overwrite Shift, Ctrl and Alt first, then the key
        // itself has the last word. A press of Shift whose flags do not show Shift yet still ends
        // up as down. Both calls write the asynchronous table, since the message has not been
        // processed yet.
        SyncModifiers(mods, true);
        SetKeyDown(vk, down, true);
        // Alt together with Ctrl is how AltGr appears, and that types characters, so it does not
        // make a system key. F10 counts as a system key without Alt, hence without the Alt bit 29
        // set below.
        bool alt = ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) || vk == VK_MENU;
        bool sys = alt || vk == VK_F10;
        MSG m{};
        m.hwnd = w->hwnd;
        m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        m.wParam = WPARAM(vk);
        // Repeat count 1 in the low word, scan code and extended bit from bit 16 up. Pressing the
        // Right arrow of the navigation block gives 0x4D with 0x100, so lParam is 0x014D0001; its
        // release adds bits 30 and 31 and gives 0xC14D0001.
        m.lParam = 1 | (LPARAM(KeyScanBits(ke->key(), mods, ke->nativeScanCode(), vk)) << 16);
        if (alt)
            m.lParam |= LPARAM(1) << 29;
        // Bit 30 says the key was down before this message, which holds for a release and for a
        // repeat, but not for a first press.
        if (!down || ke->isAutoRepeat())
            m.lParam |= LPARAM(1) << 30;
        if (!down)
            m.lParam |= LPARAM(1) << 31;
        m.time = DWORD(NowMs());
        // The widget gets the key without its text: the text comes back as WM_CHAR.
        QKeyEvent stripped(ke->type(), ke->key(), mods, ke->nativeScanCode(), ke->nativeVirtualKey(),
                           ke->nativeModifiers(), QString(), ke->isAutoRepeat(), ushort(ke->count()));
        PostInput(m, down ? ke->text() : QString(), &stripped, obj);
        AfterQtEventDispatch();
        return true;
    }

    // Posts a mouse event to the window that has the capture, or else to the window around obj.
    // The cursor position, modifiers and buttons are recorded first, so they are current even when
    // the event then stays with the widget.
    bool queueMouse(QObject* obj, QMouseEvent* me)
    {
        Window* w = WindowOf(obj);
        if (!w)
            return false;
        QPoint screen = me->globalPosition().toPoint();
        SetLastCursorPos(screen);
        SyncModifiers(me->modifiers(), true);
        SetMouseButtons(me->buttons(), true);
        Window* target = CaptureWindow();
        if (!target)
            target = w;
        int base = 0;
        WPARAM xb = 0;
        switch (me->button()) {
        case Qt::LeftButton: base = WM_LBUTTONDOWN; break;
        case Qt::RightButton: base = WM_RBUTTONDOWN; break;
        case Qt::MiddleButton: base = WM_MBUTTONDOWN; break;
        case Qt::XButton1: base = WM_XBUTTONDOWN; xb = XBUTTON1; break;
        case Qt::XButton2: base = WM_XBUTTONDOWN; xb = XBUTTON2; break;
        default: break;
        }
        // The up and double-click messages follow their down message by 1 and 2: WM_LBUTTONDOWN
        // 0x201, up 0x202, double click 0x203. A class without CS_DBLCLKS gets the second press as
        // a plain down message. A press of a button with no message here is left to the widget.
        UINT msg;
        if (me->type() == QEvent::MouseMove)
            msg = WM_MOUSEMOVE;
        else if (!base)
            return false;
        else if (me->type() == QEvent::MouseButtonRelease)
            msg = UINT(base + 1);
        else if (me->type() == QEvent::MouseButtonDblClick && (target->cls->style & CS_DBLCLKS))
            msg = UINT(base + 2);
        else
            msg = UINT(base);
        // Client coordinates of the receiving window. Under capture the pointer can be left of or
        // above it, so they may be negative; MAKELPARAM keeps the low 16 bits of each and
        // GET_X_LPARAM restores the sign.
        QPoint c = screen - ClientOriginOnScreen(target);
        MSG m{};
        m.hwnd = target->hwnd;
        m.message = msg;
        m.wParam = KeysOf(me->buttons(), me->modifiers()) | (xb << 16);
        m.lParam = MAKELPARAM(c.x(), c.y());
        m.time = DWORD(NowMs());
        m.pt = POINT{LONG(screen.x()), LONG(screen.y())};
        // TrackMouseEvent reads these two flags to decide whether the pointer is over the part to
        // be tracked.
        target->mouseInClient = true;
        target->mouseInside = true;
        // The original event goes along only when it is meant for this window. Under another
        // window's capture its position and widget would not fit, so ForwardInputToHosted builds a
        // new event from the message.
        PostInput(m, QString(), target == w ? me : nullptr, obj);
        AfterQtEventDispatch();
        return true;
    }

    // Wheel input goes to the window around the widget that got it, whatever has the focus or the
    // capture. Its lParam holds screen coordinates, unlike that of the other mouse messages.
    bool queueWheel(QObject* obj, QWheelEvent* we)
    {
        Window* w = WindowOf(obj);
        if (!w)
            return false;
        QPoint screen = we->globalPosition().toPoint();
        QPoint d = we->angleDelta();
        MSG m{};
        m.hwnd = w->hwnd;
        m.message = d.y() != 0 ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
        // Vertical movement wins when both are present. The horizontal sign is turned round
        // because Qt counts leftward as positive and WM_MOUSEHWHEEL rightward: a delta of (-120,
        // 0) is posted as +120.
        m.wParam = MAKEWPARAM(KeysOf(we->buttons(), we->modifiers()),
                              WORD(short(d.y() != 0 ? d.y() : -d.x())));
        m.lParam = MAKELPARAM(screen.x(), screen.y());
        m.time = DWORD(NowMs());
        m.pt = POINT{LONG(screen.x()), LONG(screen.y())};
        PostInput(m, QString(), we, obj);
        AfterQtEventDispatch();
        return true;
    }
};

// Created on first use and never deleted, so the filter outlives the widgets it is installed on.
HostFilter* Filter()
{
    static HostFilter* f = new HostFilter;
    return f;
}

// A Qt event filter sees only the events of the object it is installed on, so the tree is walked
// down to the last child widget. Watching a widget again does no double work, as Qt keeps one
// installation per filter.
void HostFilter::Watch(QWidget* w)
{
    w->installEventFilter(Filter());
    for (QObject* c : w->children())
        if (auto* cw = qobject_cast<QWidget*>(c); cw && !cw->isWindow())
            Watch(cw);
}

// Chooses the receiver of a key event built from a message: the focused widget when it lies inside
// the control, such as the edit field of a combo box, and otherwise the control itself.
QWidget* KeyTarget(Window* w)
{
    QWidget* h = w->hosted;
    if (!h)
        return nullptr;
    QWidget* f = QApplication::focusWidget();
    if (f && (f == h || h->isAncestorOf(f)))
        return f;
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(h))
        return sa;
    return h;
}

} // namespace

bool ForwardingToHosted()
{
    return t_forwarding > 0;
}

// Puts content into the client area of a window, or with null takes the present one out. The
// window's widget becomes its Qt parent and so its owner. An unknown handle or a window without a
// widget changes nothing.
void SetHostedWidget(HWND hwnd, QWidget* content)
{
    Window* w = FromHandle(hwnd);
    if (!w || !w->widget)
        return;
    // Setting the same widget again must not delete it, hence the comparison.
    if (w->hosted && w->hosted != content)
        DeleteWidgetLater(w->hosted.data());  // it may be the one Qt is delivering to
    w->hosted = content;
    if (!content)
        return;
    // setParent hides the widget and makes its geometry relative to the new parent, so the
    // position and show() have to follow it.
    content->setParent(w->widget);
    content->setGeometry(w->client);
    content->show();
    // Focus given to the window's widget, as SetFocusInternal does, lands on the control.
    w->widget->setFocusProxy(content);
    HostFilter::Watch(content);
}

QWidget* HostedWidget(HWND hwnd)
{
    Window* w = FromHandle(hwnd);
    return w ? w->hosted.data() : nullptr;
}

QWidget* WindowWidget(HWND hwnd)
{
    Window* w = FromHandle(hwnd);
    return w ? w->widget : nullptr;
}

HWND WindowOfWidget(const QWidget* widget)
{
    Window* w = WindowOf(widget);
    return w ? w->hwnd : nullptr;
}

// Must run whenever the client rectangle changes, because the content is a child of the whole
// window widget and no layout moves it along.
void SyncHostedGeometry(Window* w)
{
    if (w->hosted)
        w->hosted->setGeometry(w->client);
}

// Gives a message back to the control as a Qt event: the original event where one is kept for it,
// otherwise one built from the parameters. Returns false when there is no hosted widget or no
// event for the message, so the caller can handle it in another way.
bool ForwardInputToHosted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(hwnd);
    if (!w || !w->hosted)
        return false;
    std::unique_ptr<QEvent> ev;
    QPointer<QObject> target;
    ++t_forwarding;
    // Lowers the counter on every way out. Left raised, it would make HostFilter pass all later
    // input straight to the widgets.
    struct Done {
        ~Done() { --t_forwarding; }
    } done;
    // The original goes to the very widget Qt first chose, such as a viewport. If that widget has
    // been deleted in the meantime, the event is built anew below.
    if (TakeOriginalInput(hwnd, msg, &ev, &target) && target) {
        QCoreApplication::sendEvent(target, ev.get());
        return true;
    }
    // A message made by the program (SendMessage) or by TranslateMessage: build the event.
    QWidget* k = KeyTarget(w);
    if (!k)
        return false;
    // Taken from the state as of the message being processed, not from the latest input, so a Ctrl
    // released since then still counts.
    Qt::KeyboardModifiers mods;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        mods |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        mods |= Qt::ControlModifier;
    switch (msg) {
    case WM_CHAR:
    case WM_SYSCHAR: {
        char32_t cp = char32_t(wParam);
        QString text = QString::fromUcs4(&cp, 1);
        // Printable characters travel as text with an unknown key. Their key press came without
        // text, so each is inserted once.
        int key = Qt::Key_unknown;
        if (cp == '\r')
            key = Qt::Key_Return;  // what a multi-line edit needs for a new line
        else if (cp == '\t')
            key = Qt::Key_Tab;
        else if (cp == 8)
            return true;  // the WM_KEYDOWN of VK_BACK did the deleting
        else if (cp < 0x20)
            return true;  // control characters: the key did it (Ctrl+C ...)
        if (key == Qt::Key_Return && !qobject_cast<QAbstractScrollArea*>(w->hosted.data()))
            return true;  // single-line edits take Enter through WM_KEYDOWN
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(k, &press);
        return true;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        int key = 0;
        int vk = int(wParam);
        // Virtual keys of letters and digits are their ASCII codes and Qt's keys run in the same
        // order: 'C' is 'A' + 2 and becomes Key_A + 2, which is Key_C.
        if (vk >= 'A' && vk <= 'Z')
            key = Qt::Key_A + (vk - 'A');
        else if (vk >= '0' && vk <= '9')
            key = Qt::Key_0 + (vk - '0');
        else {
            switch (vk) {
            case VK_LEFT: key = Qt::Key_Left; break;
            case VK_RIGHT: key = Qt::Key_Right; break;
            case VK_UP: key = Qt::Key_Up; break;
            case VK_DOWN: key = Qt::Key_Down; break;
            case VK_HOME: key = Qt::Key_Home; break;
            case VK_END: key = Qt::Key_End; break;
            case VK_PRIOR: key = Qt::Key_PageUp; break;
            case VK_NEXT: key = Qt::Key_PageDown; break;
            case VK_DELETE: key = Qt::Key_Delete; break;
            case VK_BACK: key = Qt::Key_Backspace; break;
            case VK_RETURN: key = Qt::Key_Return; break;
            case VK_TAB: key = Qt::Key_Tab; break;
            case VK_ESCAPE: key = Qt::Key_Escape; break;
            case VK_INSERT: key = Qt::Key_Insert; break;
            case VK_SPACE: key = Qt::Key_Space; break;
            // Other keys have no event here, and false leaves the message to the caller.
            default: return false;
            }
        }
        bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
        QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, QString());
        QCoreApplication::sendEvent(k, &e);
        return true;
    }
    default:
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
            // A scroll area takes mouse input on its viewport, not on its frame, so the event must
            // go there.
            QWidget* t = w->hosted;
            if (auto* sa = qobject_cast<QAbstractScrollArea*>(t))
                t = sa->viewport();
            QPoint client(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // From client to window widget to target. With the client area at (2, 2), a message at
            // (10, 5) is point (12, 7) of the window's widget, which mapFrom then expresses in the
            // target's own coordinates.
            QPoint local = t->mapFrom(w->widget, client + w->client.topLeft());
            QPoint screen = ClientOriginOnScreen(w) + client;
            QEvent::Type type;
            Qt::MouseButton b = Qt::NoButton;
            switch (msg) {
            case WM_MOUSEMOVE: type = QEvent::MouseMove; break;
            case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; b = Qt::LeftButton; break;
            case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; b = Qt::LeftButton; break;
            case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; b = Qt::LeftButton; break;
            case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; b = Qt::RightButton; break;
            case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; b = Qt::RightButton; break;
            default: return false;
            }
            Qt::MouseButtons buttons;
            if (wParam & MK_LBUTTON)
                buttons |= Qt::LeftButton;
            if (wParam & MK_RBUTTON)
                buttons |= Qt::RightButton;
            QMouseEvent me(type, QPointF(local), QPointF(screen), b, buttons, mods);
            QCoreApplication::sendEvent(t, &me);
            return true;
        }
        return false;
    }
}

} // namespace platform::core
