// Test support over the window core: pumping, clock, input through Qt, rendering.
#include <chrono>
#include <thread>
#include "platform_test.h"

#include "core/core_state.h"
#include "core/screenshot.h"
#include "core/widget.h"
#include "afxwin.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QPointer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QInputMethodEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

using namespace platform::core;

namespace platform::test {

namespace {

// Combines the MK_ flags with the kAlt and kKeypad bits into Qt's modifier set: MK_CONTROL | kAlt
// gives ControlModifier | AltModifier. Bits that are not tested here are dropped.
Qt::KeyboardModifiers Mods(unsigned mods)
{
    Qt::KeyboardModifiers m;
    if (mods & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (mods & MK_CONTROL)
        m |= Qt::ControlModifier;
    if (mods & kAlt)
        m |= Qt::AltModifier;
    if (mods & kKeypad)
        m |= Qt::KeypadModifier;
    return m;
}

// 1 is the right button, 2 the middle one, and any other number, 0 included, means the left.
Qt::MouseButton Button(int b)
{
    return b == 1 ? Qt::RightButton : b == 2 ? Qt::MiddleButton : Qt::LeftButton;
}

// Buttons held so far. SendMouse updates it on presses and releases, and the mouse and wheel
// events carry it. It is shared by all windows and nothing resets it between tests, so a press
// without its release makes later moves look like a drag.
Qt::MouseButtons g_down;
// QPointer turns null when its widget is destroyed, so a window closed between two events is not
// sent a Leave.
QPointer<QWidget> g_under;  // the window widget the pointer is over, as the window system tracks it

// The widget and its ancestors inside its top-level window, innermost first.
std::vector<QWidget*> Chain(QWidget* w)
{
    std::vector<QWidget*> out;
    // The step gives null once a window has been added, so the top-level window is the last entry
    // and a null start gives an empty list.
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        out.push_back(w);
    return out;
}

// The pointer moves over `next` (null: off every window of ours): as Qt does, the
// widgets it left get Leave, innermost first, and the ones it entered get Enter,
// outermost first; a common ancestor gets neither.
void MovePointerOver(QWidget* next, QPoint screen)
{
    QWidget* prev = g_under;
    if (prev == next)
        return;
    // Stored before any event goes out, so a handler that moves the pointer again starts from the
    // new widget.
    g_under = next;
    std::vector<QWidget*> left = Chain(prev), entered = Chain(next);
    auto contains = [](const std::vector<QWidget*>& v, QWidget* w) {
        return std::find(v.begin(), v.end(), w) != v.end();
    };
    // Moving from button A to button B in dialog D gives left = {A, D} and entered = {B, D}: A
    // gets Leave, the loop stops at D, and then B alone gets Enter.
    for (QWidget* w : left) {
        // One common ancestor is enough to stop, because everything further out is common too.
        if (contains(entered, w))
            break;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        // This walk starts at the outermost widget, so the common ancestors come first and must be
        // skipped, not end the loop.
        if (contains(left, *it))
            continue;
        QPointF local = (*it)->mapFromGlobal(QPointF(screen));
        QEnterEvent enter(local, local, QPointF(screen));
        QCoreApplication::sendEvent(*it, &enter);
    }
}

// Input from tests is queued as the program's loop would see it, not dispatched
// on the spot: the test then pumps (through PreTranslateMessage when an
// application object exists).
void SendMouse(HWND hwnd, QEvent::Type type, QPoint screen, int button, unsigned mods)
{
    // The guard lives until the function returns, so it also spans the Enter and Leave events sent
    // by MovePointerOver.
    PollGuard queueOnly;
    Window* w = PeekHandle(hwnd);
    if (!w || !w->widget)
        return;
    // While a button is held the window pressed keeps the pointer (Qt's implicit grab).
    if (!g_down || type == QEvent::MouseButtonPress)
        MovePointerOver(w->widget, screen);
    // The Enter and Leave just sent can run code that destroys the window, so the handle is looked
    // up again and w is used only if it still resolves.
    if (!PeekHandle(hwnd) || !w->widget)
        return;
    QPoint local = screen - WindowOriginOnScreen(w);
    // A move is caused by no button; the ones held during a drag travel in g_down instead.
    Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Button(button);
    // g_down changes before the event is built, because Qt's buttons() includes the button just
    // pressed and leaves out the one just released. A left press with nothing held reports Left
    // and Left, its release Left and none.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        g_down |= b;
    else if (type == QEvent::MouseButtonRelease)
        g_down &= ~Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(local), QPointF(screen), b, g_down, Mods(mods));
    QCoreApplication::sendEvent(w->widget, &e);
}

QPoint ClientToScreenPt(HWND hwnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return QPoint(int(p.x), int(p.y));
}

// Returns the Qt key for a virtual key and puts its character in text, which stays untouched for
// keys without one. An unknown key gives 0, and SendKey then sends nothing.
int QtKeyFromVk(int vk, QString& text, unsigned mods)
{
    bool shift = mods & MK_SHIFT;
    bool ctrl = mods & MK_CONTROL;
    // Alt leaves the key's character alone (TranslateMessage makes it a WM_SYSCHAR).
    if (vk >= 'A' && vk <= 'Z') {
        // Adding 32 makes the capital lower case: 'A' is 65 and 'a' is 97. With Ctrl the text is
        // the control character, so Ctrl+C gives 67 - 65 + 1 = 3; with Ctrl and Alt together it
        // stays empty.
        if (!ctrl)
            text = QChar(shift ? vk : vk + 32);
        else if (!(mods & kAlt))
            text = QChar(vk - 'A' + 1);
        return Qt::Key_A + (vk - 'A');
    }
    if (vk >= '0' && vk <= '9') {
        if (!ctrl)
            text = QChar(vk);
        return Qt::Key_0 + (vk - '0');
    }
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + (vk - VK_F1);
    // Keypad digits share Qt's key codes with the top row. Only KeypadModifier tells them apart,
    // and it is set only if the caller passes kKeypad.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        text = QChar('0' + (vk - VK_NUMPAD0));
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    }
    // Must come before the switch, whose VK_RETURN case would report the main Return key.
    if ((mods & kKeypad) && vk == VK_RETURN) {
        text = "\r";
        return Qt::Key_Enter;
    }
    switch (vk) {
    case VK_RETURN: text = "\r"; return Qt::Key_Return;
    case VK_ESCAPE: text = QChar(27); return Qt::Key_Escape;
    case VK_TAB: text = "\t"; return Qt::Key_Tab;
    case VK_SPACE: text = " "; return Qt::Key_Space;
    case VK_BACK: text = QChar(8); return Qt::Key_Backspace;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_APPS: return Qt::Key_Menu;
    case VK_OEM_PERIOD: text = "."; return Qt::Key_Period;
    case VK_OEM_COMMA: text = ","; return Qt::Key_Comma;
    case VK_OEM_MINUS: text = "-"; return Qt::Key_Minus;
    case VK_OEM_PLUS: text = "="; return Qt::Key_Equal;
    default: return 0;
    }
}

// Picks the focus window, then the active one, then the first top-level window with a widget, so
// keys still arrive when nothing has the focus. With no window at all it returns null and the
// input is dropped.
QWidget* KeyTarget()
{
    HWND focus = GetFocus();
    if (!focus)
        focus = GetActiveWindow();
    Window* w = PeekHandle(focus);
    if (w && w->widget)
        return w->widget;
    for (Window* t : TopLevelWindows())
        if (t->widget)
            return t->widget;
    return nullptr;
}

void SendKey(QEvent::Type type, int vk, unsigned mods, unsigned nativeScanCode = 0)
{
    PollGuard queueOnly;
    QWidget* target = KeyTarget();
    if (!target)
        return;
    QString text;
    int key = QtKeyFromVk(vk, text, mods);
    if (!key)
        return;
    // The two zeros are the native virtual key and native modifiers. Only the press carries text,
    // so one keystroke offers its character once.
    QKeyEvent e(type, key, Mods(mods), quint32(nativeScanCode), 0, 0,
                type == QEvent::KeyPress ? text : QString());
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

// Runs until the queue is empty or maxMessages have been handled, which bounds a handler that
// keeps posting to itself. The count returned leaves out a quit message.
int Pump(int maxMessages)
{
    int n = 0;
    MSG msg;
    while (n < maxMessages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has already taken the message off the queue, so it is posted again with
            // the same exit code. The break is needed as well: this path does not raise n, and the
            // loop could fetch the reposted message again and again.
            PostQuitMessage(int(msg.wParam));  // leave it for the program's loop
            break;
        }
        // As the program's loop: the application's PreTranslateMessage first.
        CWinThread* thread = AfxGetThread();
        // A message taken by PreTranslateMessage is neither translated nor dispatched, but it
        // still counts in n.
        if (!(thread && thread->PreTranslateMessage(&msg))) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // The handle is looked up again after dispatch, because the paint handler may have
        // destroyed its own window.
        if (msg.message == WM_PAINT) {
            // A window that does not validate would come back forever.
            if (Window* w = PeekHandle(msg.hwnd); w && !w->update.isEmpty())
                ValidateRect(msg.hwnd, nullptr);
        }
        ++n;
    }
    return n;
}

// The condition is tested before each round and once more after the last, so maxRounds = 0 is a
// plain test. A round that does not succeed sleeps at least 1 ms, so 1000 failing rounds last a
// second or more.
bool PumpUntil(bool (*done)(void*), void* ctx, int maxRounds)
{
    for (int i = 0; i < maxRounds; ++i) {
        if (done(ctx))
            return true;
        Pump();
        // Qt's own events get up to 5 ms a round, after the messages that Pump took from the
        // window queue.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Give other threads (a worker about to post or send) time to run, so the
        // rounds last long enough on a loaded machine.
        if (!done(ctx))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done(ctx);
}

void AdvanceClock(int ms)
{
    AdvanceClockForTests(ms);
}

void FreezeClock(bool freeze)
{
    FreezeClockForTests(freeze);
}

void MakeTimersDue(HWND hwnd)
{
    MakeTimersDueForTests(hwnd);
}

void SetCompositorRunning(int running)
{
    SetCompositorForTests(running);
}

// The event goes to hwnd itself, with x and y in its client area, even if another window covers
// the point. MoveMouseTo and the functions ending in At look up the window under the point
// instead.
void MouseMove(HWND hwnd, int x, int y, unsigned mods)
{
    SendMouse(hwnd, QEvent::MouseMove, ClientToScreenPt(hwnd, x, y), 0, mods);
}

void MouseDown(HWND hwnd, int x, int y, int button, unsigned mods)
{
    SendMouse(hwnd, QEvent::MouseButtonPress, ClientToScreenPt(hwnd, x, y), button, mods);
}

void MouseUp(HWND hwnd, int x, int y, int button, unsigned mods)
{
    SendMouse(hwnd, QEvent::MouseButtonRelease, ClientToScreenPt(hwnd, x, y), button, mods);
}

void Click(HWND hwnd, int x, int y, int button, unsigned mods)
{
    MouseDown(hwnd, x, y, button, mods);
    MouseUp(hwnd, x, y, button, mods);
}

// The screen point is worked out once, so all four events share it. The double-click event stands
// in place of the second press, as Qt delivers it.
void DoubleClick(HWND hwnd, int x, int y, int button, unsigned mods)
{
    QPoint s = ClientToScreenPt(hwnd, x, y);
    SendMouse(hwnd, QEvent::MouseButtonPress, s, button, mods);
    SendMouse(hwnd, QEvent::MouseButtonRelease, s, button, mods);
    SendMouse(hwnd, QEvent::MouseButtonDblClick, s, button, mods);
    SendMouse(hwnd, QEvent::MouseButtonRelease, s, button, mods);
}

void Wheel(HWND hwnd, int x, int y, int delta, unsigned mods)
{
    Window* w = PeekHandle(hwnd);
    if (!w || !w->widget)
        return;
    QPoint screen = ClientToScreenPt(hwnd, x, y);
    QPoint local = screen - WindowOriginOnScreen(w);
    // delta is the vertical angle, 120 for one notch of a common wheel; the pixel delta stays
    // null. The pointer is not moved, so a wheel event causes no Enter or Leave.
    QWheelEvent e(QPointF(local), QPointF(screen), QPoint(), QPoint(0, delta), g_down, Mods(mods), Qt::NoScrollPhase,
                  false);
    PollGuard queueOnly;
    QCoreApplication::sendEvent(w->widget, &e);
}

namespace {

// The window a pointer at the screen point is over, as the window system finds it.
HWND RoutedWindow(QPoint screen)
{
    return WindowFromPoint(POINT{LONG(screen.x()), LONG(screen.y())});
}

void SendRouted(QEvent::Type type, QPoint screen, int button, unsigned mods)
{
    HWND target = RoutedWindow(screen);
    // Off every window there is nobody to receive the event, but the cursor position is still
    // recorded and the widget last under the pointer gets its Leave.
    if (!target) {
        PollGuard queueOnly;
        SetLastCursorPos(screen);
        MovePointerOver(nullptr, screen);
        return;
    }
    SendMouse(target, type, screen, button, mods);
}

// Without a parent, x and y are already screen coordinates.
QPoint ParentToScreen(HWND parent, int x, int y)
{
    return parent ? ClientToScreenPt(parent, x, y) : QPoint(x, y);
}

} // namespace

void MoveMouseTo(HWND parent, int x, int y, unsigned mods)
{
    SendRouted(QEvent::MouseMove, ParentToScreen(parent, x, y), 0, mods);
}

void MouseDownAt(HWND parent, int x, int y, int button, unsigned mods)
{
    SendRouted(QEvent::MouseButtonPress, ParentToScreen(parent, x, y), button, mods);
}

void MouseUpAt(HWND parent, int x, int y, int button, unsigned mods)
{
    QPoint s = ParentToScreen(parent, x, y);
    // The release goes where the press went while a button is held.
    auto* pressed = dynamic_cast<WndWidget*>(g_under.data());
    if (Window* w = pressed ? pressed->wnd() : nullptr; w && g_down)
        SendMouse(w->hwnd, QEvent::MouseButtonRelease, s, button, mods);
    else
        SendRouted(QEvent::MouseButtonRelease, s, button, mods);
}

void ClickAt(HWND parent, int x, int y, int button, unsigned mods)
{
    MouseDownAt(parent, x, y, button, mods);
    MouseUpAt(parent, x, y, button, mods);
}

// Screen coordinates let a test reach points outside the client area, such as a caption or border.
void MouseMoveScreen(HWND hwnd, int sx, int sy, unsigned mods)
{
    SendMouse(hwnd, QEvent::MouseMove, QPoint(sx, sy), 0, mods);
}

void MouseDownScreen(HWND hwnd, int sx, int sy, int button, unsigned mods)
{
    SendMouse(hwnd, QEvent::MouseButtonPress, QPoint(sx, sy), button, mods);
}

void MouseUpScreen(HWND hwnd, int sx, int sy, int button, unsigned mods)
{
    SendMouse(hwnd, QEvent::MouseButtonRelease, QPoint(sx, sy), button, mods);
}

void DoubleClickScreen(HWND hwnd, int sx, int sy, int button, unsigned mods)
{
    QPoint s(sx, sy);
    SendMouse(hwnd, QEvent::MouseButtonPress, s, button, mods);
    SendMouse(hwnd, QEvent::MouseButtonRelease, s, button, mods);
    SendMouse(hwnd, QEvent::MouseButtonDblClick, s, button, mods);
    SendMouse(hwnd, QEvent::MouseButtonRelease, s, button, mods);
}

void KeyDown(int vk, unsigned mods)
{
    SendKey(QEvent::KeyPress, vk, mods);
}

void KeyUp(int vk, unsigned mods)
{
    SendKey(QEvent::KeyRelease, vk, mods);
}

// Sends the key alone: mods is set on both events, but unlike in KeyPress the modifier keys get no
// events of their own.
void KeyPressNative(int vk, unsigned mods, unsigned nativeScanCode)
{
    SendKey(QEvent::KeyPress, vk, mods, nativeScanCode);
    SendKey(QEvent::KeyRelease, vk, mods, nativeScanCode);
}

void KeyPress(int vk, unsigned mods)
{
    // The modifier keys go down first and up last, as on a keyboard.
    const std::pair<unsigned, int> modifiers[] = {{MK_CONTROL, VK_CONTROL}, {MK_SHIFT, VK_SHIFT}, {kAlt, VK_MENU}};
    unsigned held = 0;
    // KeyPress('S', MK_CONTROL | MK_SHIFT) sends Ctrl down, Shift down, S down, S up, Shift up,
    // Ctrl up. Each event carries the modifiers held after it, so Shift up still has Ctrl and Ctrl
    // up has none.
    for (auto [flag, key] : modifiers) {
        // The test on vk keeps a modifier that is itself the key from going down twice.
        if ((mods & flag) && vk != key) {
            held |= flag;
            KeyDown(key, held);
        }
    }
    KeyDown(vk, mods);
    KeyUp(vk, mods);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
        if (held & it->first) {
            held &= ~it->first;
            KeyUp(it->second, held);
        }
    }
}

// The whole string arrives as one input method commit, so no key-down or key-up is seen for it.
void TypeText(const wchar_t* text)
{
    PollGuard queueOnly;
    QWidget* target = KeyTarget();
    if (!target || !text)
        return;
    QInputMethodEvent e;
    e.setCommitString(QString::fromWCharArray(text));
    QCoreApplication::sendEvent(target, &e);
}

bool RenderToPng(HWND hwnd, const std::string& path)
{
    Window* w = PeekHandle(hwnd);
    if (!w || !w->widget)
        return false;
    PictureScope picture;
    QImage img = w->widget->grab().toImage();
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    return img.save(QString::fromStdString(path), "PNG");
}

// CLR_INVALID is no value RGB() can produce, so a failure cannot be mistaken for a black pixel.
COLORREF RenderedPixel(HWND hwnd, int x, int y)
{
    Window* w = PeekHandle(hwnd);
    if (!w || !w->widget)
        return CLR_INVALID;
    PictureScope picture;
    QImage img = w->widget->grab(QRect(x, y, 1, 1)).toImage();
    if (img.isNull())
        return CLR_INVALID;
    QRgb c = img.pixel(0, 0);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

unsigned long long NativeWindowId(HWND hwnd)
{
    Window* w = PeekHandle(hwnd);
    if (!w || !w->widget)
        return 0;
    QWidget* top = w->widget->window();
    // internalWinId only reports an existing native window, where winId would create one. The
    // result 0 therefore means there is none yet.
    return top->internalWinId() ? static_cast<unsigned long long>(top->internalWinId()) : 0;
}

namespace {
Capture CaptureImage(const QImage& source)
{
    Capture c;
    // In RGB32 every pixel is a QRgb, so the rows can be read through a pointer whatever format
    // the source had.
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    c.width = img.width();
    c.height = img.height();
    // Rows follow each other from the top without gaps: in a capture 100 wide, pixel (5, 2) is at
    // 2 * 100 + 5 = 205.
    c.pixels.resize(size_t(c.width) * size_t(c.height));
    for (int y = 0; y < c.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < c.width; ++x)
            c.pixels[size_t(y) * size_t(c.width) + size_t(x)] = RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return c;
}
} // namespace

Capture CaptureWindow(HWND hwnd)
{
    Window* w = PeekHandle(hwnd);
    if (!w || !w->widget)
        return Capture();
    PictureScope picture;
    return CaptureImage(w->widget->grab().toImage());
}

Capture CaptureScreen()
{
    return CaptureImage(platform::core::ComposeScreen());
}

// An environment variable that is unset or empty selects the default folder. Only the base folder
// is created here, not a subfolder contained in name.
std::string OutputPath(const std::string& name)
{
    const char* dir = std::getenv("VEXA_TEST_OUTPUT");
    std::string base = dir && *dir ? dir : "/tmp/vexa-test-output";
    QDir().mkpath(QString::fromStdString(base));
    return base + "/" + name;
}

ScopedPrivateFolder::ScopedPrivateFolder()
{
    m_old = QDir::currentPath().toStdString();
    QString tmpl = QDir::tempPath() + "/vexa-cwd-XXXXXX";
    QByteArray name = tmpl.toLocal8Bit();
    // mkdtemp writes the final name over the X's, so it needs the array's own buffer. If it fails,
    // m_path stays empty and the current folder is not changed.
    if (::mkdtemp(name.data())) {
        m_path = name.toStdString();
        QDir::setCurrent(QString::fromLocal8Bit(name));
    }
}

ScopedPrivateFolder::~ScopedPrivateFolder()
{
    // The process leaves the folder before it is deleted. The test for an empty m_path matters,
    // because QDir takes an empty path as the current folder and would remove that.
    QDir::setCurrent(QString::fromStdString(m_old));
    if (!m_path.empty())
        QDir(QString::fromStdString(m_path)).removeRecursively();
}

} // namespace platform::test
