// Keyboard state and virtual keys, focus, activation, capture, cursor and
// mouse tracking.
#include "core_state.h"
#include "gdi/gdi_internal.h"
#include "widget.h"
#include "winerror.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstring>
#include <deque>

namespace platform::core {

namespace {

// In both tables bit 0x80 means the key is down and bit 0x01 that it is toggled on. Input handlers
// write g_async at once, while GetKeyState and GetKeyboardState read g_keys, so a program handling
// an older message does not see keys pressed since.
BYTE g_keys[256];    // state as of the message being processed
BYTE g_async[256];   // state as of the latest input event
// These are kept as handles, not pointers, because a window may be destroyed at any time. Readers
// go through HandleAlive or PeekHandle, which turn a stale handle into none.
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;
// The window whose widget shows the cursor when no window has the capture.
HWND g_cursorWindow = nullptr;
HCURSOR g_cursor = nullptr;
// Below zero the cursor is hidden. ShowCursor counts up and down, so hiding twice takes two calls
// to show it again.
int g_cursorShowCount = 0;
QPoint g_lastCursor(-1, -1);
bool g_haveCursorPos = false;
// Remembers whether the program as a whole is active, so that WM_ACTIVATEAPP goes out only on a
// change.
bool g_appActive = false;

// The hover timer's id within its window. Using one id throughout means that setting the timer
// again replaces the running one, and TrackMouseEvent can cancel it.
constexpr UINT_PTR kHoverTimer = 0xFFFF0A01;

// System cursors are static records; their handles never reach the GDI layer.
struct SysCursor {
    ULONG_PTR id;
    Qt::CursorShape shape;
};
// The address of an entry is the cursor handle, so the entries must stay where they are.
// LoadCursorW with 32513 returns the address of the second entry, and ApplyCursor reads the I-beam
// shape from it.
SysCursor g_sysCursors[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},    {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},  {32640, Qt::SizeAllCursor},
    {32641, Qt::ArrowCursor},     {32642, Qt::SizeFDiagCursor}, {32643, Qt::SizeBDiagCursor},
    {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},  {32646, Qt::SizeAllCursor},
    {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor}, {32650, Qt::BusyCursor},
    {32651, Qt::WhatsThisCursor},
};

// Compares addresses and does not read through c, so a cursor handle of another kind can be
// passed; it gives null.
const SysCursor* AsSysCursor(HCURSOR c)
{
    auto* p = reinterpret_cast<const SysCursor*>(c);
    for (const SysCursor& s : g_sysCursors)
        if (&s == p)
            return &s;
    return nullptr;
}

// Follows parents, not owners: an owned dialog is its own root. Null stays null.
Window* RootOf(Window* w)
{
    while (w && w->parent)
        w = w->parent;
    return w;
}

// Fires once the pointer has rested for the hover time. Window timers repeat, so it stops itself
// first, then checks that the window still exists, still wants the hover and still has the pointer
// inside.
void CALLBACK HoverProc(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hwnd, id);
    Window* w = PeekHandle(hwnd);
    if (!w || !(w->trackFlags & TME_HOVER) || !w->mouseInside)
        return;
    // A hover request is used up by one message; the program asks again with TrackMouseEvent if it
    // wants another.
    w->trackFlags &= ~DWORD(TME_HOVER);
    POINT pt{LONG(g_lastCursor.x()), LONG(g_lastCursor.y())};
    MSG m{};
    m.hwnd = hwnd;
    m.time = DWORD(NowMs());
    m.pt = pt;
    if (w->trackFlags & TME_NONCLIENT) {
        m.message = WM_NCMOUSEHOVER;
        // Outside the client area the message carries the hit-test code and screen coordinates,
        // and in the client area the button flags and client coordinates.
        m.wParam = WPARAM(Send(w, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
        m.lParam = MAKELPARAM(pt.x, pt.y);
    } else {
        QPoint c = g_lastCursor - ClientOriginOnScreen(w);
        m.message = WM_MOUSEHOVER;
        m.wParam = MouseKeyFlags();
        m.lParam = MAKELPARAM(c.x(), c.y());
    }
    PostInput(m);
}

} // namespace

// Starts the countdown afresh if a hover is asked for. A stored time of zero counts as 400
// milliseconds.
void RestartHover(Window* w)
{
    if (w->trackFlags & TME_HOVER)
        SetTimer(w->hwnd, kHoverTimer, w->hoverTime ? w->hoverTime : 400, HoverProc);
}

// Records one key going down or up in the chosen table. Codes outside 1 to 255 are ignored, which
// keeps the index inside the table.
void SetKeyDown(int vk, bool down, bool async)
{
    if (vk <= 0 || vk > 255)
        return;
    BYTE* t = async ? g_async : g_keys;
    bool wasDown = t[vk] & 0x80;
    if (down) {
        // The lock keys change their toggle bit only on the step from up to down. Auto-repeat
        // sends more downs without a release, and each would otherwise flip the lock again.
        if (!wasDown && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL))
            t[vk] ^= 0x01;
        t[vk] |= 0x80;
    } else {
        t[vk] &= ~0x80;
    }
    // The generic modifier keys follow their left/right variants and back.
    auto mirror = [&](int generic, int left, int right) {
        // The generic key is down as long as either side is. With both Shift keys held, releasing
        // the left one leaves VK_RSHIFT at 0x80, so VK_SHIFT stays down until the right one goes
        // up too. The toggle bit is kept.
        if (vk == left || vk == right)
            t[generic] = BYTE((t[generic] & 0x01) | ((t[left] | t[right]) & 0x80));
        else if (vk == generic && !(t[left] & 0x80) && !(t[right] & 0x80))
            t[left] = BYTE((t[left] & 0x01) | (t[generic] & 0x80));
    };
    mirror(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    mirror(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    mirror(VK_MENU, VK_LMENU, VK_RMENU);
}

// Overwrites the three generic modifiers with what Qt reports, so a press or release that never
// arrived is made good by the next event. The toggle bits and the left and right variants stay as
// they are.
void SyncModifiers(Qt::KeyboardModifiers mods, bool async)
{
    BYTE* t = async ? g_async : g_keys;
    auto set = [&](int vk, bool down) { t[vk] = BYTE((t[vk] & 0x01) | (down ? 0x80 : 0)); };
    set(VK_SHIFT, mods & Qt::ShiftModifier);
    set(VK_CONTROL, mods & Qt::ControlModifier);
    set(VK_MENU, mods & Qt::AltModifier);
}

// Mouse buttons have virtual keys of their own and live in the same tables. The full set of
// pressed buttons is written each time, not just the one that changed.
void SetMouseButtons(Qt::MouseButtons buttons, bool async)
{
    BYTE* t = async ? g_async : g_keys;
    auto set = [&](int vk, bool down) { t[vk] = BYTE((t[vk] & 0x01) | (down ? 0x80 : 0)); };
    set(VK_LBUTTON, buttons & Qt::LeftButton);
    set(VK_RBUTTON, buttons & Qt::RightButton);
    set(VK_MBUTTON, buttons & Qt::MiddleButton);
    set(VK_XBUTTON1, buttons & Qt::XButton1);
    set(VK_XBUTTON2, buttons & Qt::XButton2);
}

// The MK_ flags for a message made from a Qt event, taken from that event's own buttons and
// modifiers.
WPARAM MouseKeyFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    WPARAM k = 0;
    if (b & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (b & Qt::RightButton)
        k |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (b & Qt::XButton1)
        k |= MK_XBUTTON1;
    if (b & Qt::XButton2)
        k |= MK_XBUTTON2;
    if (m & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}

// The same kind of flags for a message with no Qt mouse event behind it, such as a hover, taken
// from the latest input state.
WPARAM MouseKeyFlags()
{
    WPARAM k = 0;
    if (g_async[VK_LBUTTON] & 0x80)
        k |= MK_LBUTTON;
    if (g_async[VK_RBUTTON] & 0x80)
        k |= MK_RBUTTON;
    if (g_async[VK_MBUTTON] & 0x80)
        k |= MK_MBUTTON;
    if (g_async[VK_SHIFT] & 0x80)
        k |= MK_SHIFT;
    if (g_async[VK_CONTROL] & 0x80)
        k |= MK_CONTROL;
    return k;
}

// Goes by Qt's key and modifiers alone; the native codes are not used. Zero means there is no
// virtual key, and queueKey then leaves the key with the widget.
int VirtualKeyFromQt(int key, Qt::KeyboardModifiers mods, quint32, quint32)
{
    bool keypad = mods & Qt::KeypadModifier;
    // The keypad comes first because Qt uses the same key values for it as for the main block.
    // Key_5 gives VK_NUMPAD5 (0x65) with the keypad flag and '5' (0x35) without, and the asterisk
    // would otherwise end up as the digit 8.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        case Qt::Key_Enter: return VK_RETURN;
        default: break;  // keypad navigation keys map as the main ones
        }
    }
    // Letters, digits and function keys run without gaps in both numberings, so an offset is
    // enough: Key_Z is 25 past Key_A and gives 'A' + 25, which is 'Z'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Execute: return VK_EXECUTE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Sleep: return VK_SLEEP;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // Shifted digits on a US layout are the digit keys.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // From here on, the plain and the shifted symbol of one US key share a code, because a virtual
    // key names the key and not the character.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_VolumeMute: return VK_VOLUME_MUTE;
    case Qt::Key_VolumeDown: return VK_VOLUME_DOWN;
    case Qt::Key_VolumeUp: return VK_VOLUME_UP;
    case Qt::Key_MediaNext: return VK_MEDIA_NEXT_TRACK;
    case Qt::Key_MediaPrevious: return VK_MEDIA_PREV_TRACK;
    case Qt::Key_MediaStop: return VK_MEDIA_STOP;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause: return VK_MEDIA_PLAY_PAUSE;
    // Keys without an entry, such as accented letters, end here and keep their text in the Qt
    // event.
    default: return 0;
    }
}

namespace {

// The PC keyboard's scan code (set 1, US layout) of a virtual key, as Windows reports it in
// lParam; 0 for keys without one. The navigation keys share theirs with the keypad's, the
// extended-key bit tells them apart.
UINT ScanCodeOfVirtualKey(int vk)
{
    // The letter rows, left to right.
    static const char kRows[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
    // Runs in step with kRows: 'S' is at index 11 and gives 0x1F. The jumps from 0x19 to 0x1E and
    // from 0x26 to 0x2C are the row ends, where other keys lie between.
    static const UINT kRowScans[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20,
                                     0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    // The range check guarantees that strchr finds the letter, so the subtraction never meets a
    // null pointer.
    if (vk >= 'A' && vk <= 'Z')
        return kRowScans[std::strchr(kRows, vk) - kRows];
    // The digit row starts with 1, so '9' gives 0x02 + 8 = 0x0A. Zero sits after the nine on the
    // keyboard and has its own case below.
    if (vk >= '1' && vk <= '9')
        return UINT(0x02 + (vk - '1'));
    // F1 to F10 are consecutive, 0x3B to 0x44. F11, F12 and F24 break the sequence and are in the
    // switch.
    if (vk >= VK_F1 && vk <= VK_F10)
        return UINT(0x3B + (vk - VK_F1));
    if (vk >= VK_F13 && vk <= VK_F23)
        return UINT(0x64 + (vk - VK_F13));
    switch (vk) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_OEM_MINUS: return 0x0C;
    case VK_OEM_PLUS: return 0x0D;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_OEM_4: return 0x1A;
    case VK_OEM_6: return 0x1B;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return 0x1D;
    case VK_OEM_1: return 0x27;
    case VK_OEM_7: return 0x28;
    case VK_OEM_3: return 0x29;
    case VK_SHIFT: case VK_LSHIFT: return 0x2A;
    case VK_OEM_5: return 0x2B;
    case VK_OEM_COMMA: return 0x33;
    case VK_OEM_PERIOD: return 0x34;
    case VK_OEM_2: case VK_DIVIDE: return 0x35;
    case VK_RSHIFT: return 0x36;
    case VK_MULTIPLY: case VK_SNAPSHOT: return 0x37;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_NUMLOCK: case VK_PAUSE: return 0x45;
    case VK_SCROLL: return 0x46;
    case VK_HOME: case VK_NUMPAD7: return 0x47;
    case VK_UP: case VK_NUMPAD8: return 0x48;
    case VK_PRIOR: case VK_NUMPAD9: return 0x49;
    case VK_SUBTRACT: return 0x4A;
    case VK_LEFT: case VK_NUMPAD4: return 0x4B;
    case VK_CLEAR: case VK_NUMPAD5: return 0x4C;
    case VK_RIGHT: case VK_NUMPAD6: return 0x4D;
    case VK_ADD: return 0x4E;
    case VK_END: case VK_NUMPAD1: return 0x4F;
    case VK_DOWN: case VK_NUMPAD2: return 0x50;
    case VK_NEXT: case VK_NUMPAD3: return 0x51;
    case VK_INSERT: case VK_NUMPAD0: return 0x52;
    case VK_DELETE: case VK_DECIMAL: return 0x53;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    case VK_LWIN: return 0x5B;
    case VK_RWIN: return 0x5C;
    case VK_APPS: return 0x5D;
    case VK_F24: return 0x76;
    default: return 0;
    }
}

} // namespace

// Returns the scan code in the low eight bits and the extended flag as 0x100. Shifted left by 16,
// as queueKey does, they fall on bits 16 to 23 and bit 24 of lParam.
UINT KeyScanBits(int key, Qt::KeyboardModifiers mods, quint32 nativeScan, int vk)
{
    // X and Wayland report the key's evdev code plus 8. Below 89 the evdev codes are the PC's
    // own scan codes (the key's place, whatever the layout); the keys beyond (the keypad's
    // Enter and slash, the navigation block, the right-hand Ctrl and Alt...) are numbered
    // apart and take the scan codes Windows gives their virtual keys.
    const quint32 evdev = nativeScan > 8 ? nativeScan - 8 : 0;
    // The A key arrives as 38, so its evdev code is 30, or 0x1E, and is used as it is. The right
    // Ctrl arrives as 105, evdev 97, so it takes 0x1D from the table and the extended bit below
    // makes it 0x11D. A native code of 8 or less counts as unknown and uses the table too.
    UINT scan = evdev && evdev < 89 ? UINT(evdev) : ScanCodeOfVirtualKey(vk);
    bool extended = IsExtendedKey(key, mods);
    if (evdev == 97 || evdev == 100)  // the right-hand Ctrl and Alt
        extended = true;
    return scan | (extended ? 0x100u : 0u);
}

// Tells apart keys that share a scan code. Home on the navigation block and Home on the keypad are
// both 0x47, and only the first is extended. For Enter and slash it is the other way round: the
// keypad's are the extended ones.
bool IsExtendedKey(int key, Qt::KeyboardModifiers mods)
{
    bool keypad = mods & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return !keypad;  // the navigation block, not the keypad's
    case Qt::Key_Enter:
    case Qt::Key_Slash:
        return keypad;
    case Qt::Key_NumLock:
    case Qt::Key_Print:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
        return true;
    default:
        return false;
    }
}

// Moves the keyboard focus and tells both windows, the old one first. moveQtFocus is false when Qt
// has moved its own focus already or when no window is to get it. Nothing is sent if the focus
// does not change.
void SetFocusInternal(Window* w, bool moveQtFocus)
{
    HWND next = w ? w->hwnd : nullptr;
    HWND old = g_focus;
    if (old == next)
        return;
    if (Window* o = PeekHandle(old)) {
        // Cleared before the message, so GetFocus returns null while the old window handles
        // WM_KILLFOCUS.
        g_focus = nullptr;
        Send(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
        // A caret its window did not destroy on losing the focus goes now.
        if (Window* still = PeekHandle(old))
            CaretWindowDestroyed(still);
    }
    // The same handler may have destroyed the window that was to get the focus; then no window has
    // it.
    if (next && !HandleAlive(next))
        return;
    // Must be set before setFocus below. The FocusIn event that call causes reaches HostFilter,
    // which then sees the focus already in place and does not start a second change.
    g_focus = next;
    if (w) {
        if (moveQtFocus && w->widget)
            w->widget->setFocus(Qt::OtherFocusReason);
        Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(HandleAlive(old) ? old : nullptr), 0);
    }
}

Window* CaptureWindow()
{
    return PeekHandle(g_capture);
}

// Drops every reference to a window that is going away, including the focus when it is in one of
// its children. No WM_KILLFOCUS or WM_CAPTURECHANGED is sent for this.
void ForgetInputWindow(Window* w)
{
    HWND h = w->hwnd;
    if (g_focus == h || (g_focus && IsChild(h, g_focus)))
        g_focus = nullptr;
    if (g_capture == h)
        g_capture = nullptr;
    if (g_cursorWindow == h)
        g_cursorWindow = nullptr;
    if (g_active == h) {
        // Cleared before the owner is activated, so SetActiveWindow finds no old window and sends
        // no deactivation to the one going away. Closing a dialog thus brings its frame back,
        // provided the frame is visible and not being destroyed itself.
        g_active = nullptr;
        if (Window* owner = PeekHandle(w->owner); owner && !owner->destroying && (owner->style & WS_VISIBLE))
            SetActiveWindow(owner->hwnd);
    }
}

void SetLastCursorPos(QPoint screen)
{
    g_lastCursor = screen;
    g_haveCursorPos = true;
}

void SetCursorWindow(Window* w)
{
    g_cursorWindow = w ? w->hwnd : nullptr;
}

// Puts the current cursor on the window's widget. A negative show count wins over everything, and
// a null cursor also means no visible pointer.
void ApplyCursor(Window* w)
{
    if (!w || !w->widget)
        return;
    if (g_cursorShowCount < 0) {
        w->widget->setCursor(Qt::BlankCursor);
        return;
    }
    if (!g_cursor) {
        w->widget->setCursor(Qt::BlankCursor);
        return;
    }
    // This test has to come before IconImage, because a system cursor's handle points to a record
    // here and not to a GDI object.
    if (const SysCursor* s = AsSysCursor(g_cursor)) {
        w->widget->setCursor(s->shape);
        return;
    }
    QImage img = platform::gdi::IconImage(g_cursor);
    // A handle that yields no picture gets the arrow, so the pointer does not vanish.
    if (img.isNull())
        w->widget->setCursor(Qt::ArrowCursor);
    else
        w->widget->setCursor(QCursor(QPixmap::fromImage(img), platform::gdi::IconHotspot(g_cursor).x(),
                                     platform::gdi::IconHotspot(g_cursor).y()));
}

} // namespace platform::core

using namespace platform::core;

// Returns the window that had the focus before, which may be null. A null argument takes the focus
// away from all windows, and an unknown handle sets the last error and changes nothing.
HWND SetFocus(HWND hWnd)
{
    HWND old = g_focus;
    if (!hWnd) {
        SetFocusInternal(nullptr, false);
        return old;
    }
    Window* w = FromHandle(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    Window* root = RootOf(w);
    // The focus belongs to the active window, so the root is activated first. In the other order
    // SetActiveWindow's messages would come after the focus change. Roots that are hidden or
    // marked WS_EX_NOACTIVATE are left inactive, and the focus is set all the same.
    if (root && g_active != root->hwnd && !(root->exStyle & WS_EX_NOACTIVATE) && (root->style & WS_VISIBLE)) {
        SetActiveWindow(root->hwnd);
        // Activation runs the program's message handlers, and one of them may have destroyed the
        // window.
        if (!HandleAlive(hWnd))
            return old;
    }
    SetFocusInternal(w, true);
    return old;
}

HWND GetFocus()
{
    return HandleAlive(g_focus) ? g_focus : nullptr;
}

HWND GetActiveWindow()
{
    return HandleAlive(g_active) ? g_active : nullptr;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND hWnd)
{
    // SetActiveWindow returns null when no window was active before, so null cannot be read as
    // failure here; IsWindow does the checking.
    return IsWindow(hWnd) && SetActiveWindow(hWnd) != reinterpret_cast<HWND>(-1);
}

namespace {
// Activations the program asked the window system for. The window system's answer comes
// later, and by then the program may have activated another window (the drop-down a click
// opens after the click activated its frame): such a late answer is no activation of the
// user's and must not take the activation back. Entries expire, so a request the window
// system never answered cannot hide a later activation of the same window.
struct T_AskedActivation {
    HWND hwnd;
    std::chrono::steady_clock::time_point at;
};
std::deque<T_AskedActivation> g_askedActivations;
constexpr auto kAskedActivationLife = std::chrono::seconds(2);

void NoteActivationAsked(HWND h)
{
    g_askedActivations.push_back({h, std::chrono::steady_clock::now()});
    // At most 16 requests are kept, and the oldest goes first.
    if (g_askedActivations.size() > 16)
        g_askedActivations.pop_front();
}
} // namespace

// Tells whether an activation reported for h is the late answer to a request of the program, and
// uses the request up. True means it must not be treated as the user's choice.
bool platform::core::TakeAskedActivation(HWND h)
{
    const auto now = std::chrono::steady_clock::now();
    // Entries are in order of time, so the expired ones are all at the front.
    while (!g_askedActivations.empty() && now - g_askedActivations.front().at > kAskedActivationLife)
        g_askedActivations.pop_front();
    for (auto it = g_askedActivations.begin(); it != g_askedActivations.end(); ++it)
        if (it->hwnd == h) {
            // Removes the match together with the requests before it. After asking for A and then
            // B, an answer for B clears both, so a later activation of A counts as the user's.
            g_askedActivations.erase(g_askedActivations.begin(), it + 1);
            return true;
        }
    return false;
}

namespace {
// Owned windows stay above their owner, as Windows keeps them: an owner raised by its
// activation (the window system's, after another window closed) would otherwise cover its
// open dialogs where no window manager stacks them. Click-through windows (shadows) stay
// where their owner put them.
void RaiseOwnedWindows(Window* pOwner)
{
    for (Window* t : TopLevelWindows()) {
        if (t == pOwner || !t->widget || !(t->style & WS_VISIBLE) || (t->exStyle & WS_EX_TRANSPARENT))
            continue;
        Window* o = PeekHandle(t->owner);
        // Climbs the owner chain, so indirect ownership counts: a drop-down owned by a dialog that
        // the frame owns is raised with the frame. The limit of 16 steps ends the climb even if
        // the owners form a ring.
        for (int depth = 0; o && o != pOwner && depth < 16; ++depth)
            o = PeekHandle(o->owner);
        if (o == pOwner)
            t->widget->raiseWindow();
    }
}
} // namespace

namespace platform::core {
namespace {
std::vector<HWND> g_modalWindows;  // innermost last
// Qt dialogs that are not windows of this layer. The guarded pointers become null when a dialog is
// deleted, so a dead entry is skipped.
std::vector<QPointer<QWidget>> g_foreignModals;  // innermost last

// True for pOwner itself and for what it owns, directly or through other owners, within 16 steps.
bool InTreeOf(Window* t, Window* pOwner)
{
    for (int depth = 0; t && depth < 16; ++depth, t = PeekHandle(t->owner))
        if (t == pOwner)
            return true;
    return false;
}
} // namespace

// Registers a modal box for the lifetime of the scope and restacks at once, so that a box already
// visible comes to the front.
ModalScope::ModalScope(HWND hwnd) : m_hwnd(hwnd)
{
    g_modalWindows.push_back(hwnd);
    KeepModalOnTop(nullptr);
}

ModalScope::~ModalScope()
{
    // Searches from the innermost end, so of two entries for one handle the later one goes: {A, B,
    // A} becomes {A, B}. A scope may also end out of order. A reverse iterator's base() lies one
    // past its element, hence the std::next before it.
    auto it = std::find(g_modalWindows.rbegin(), g_modalWindows.rend(), m_hwnd);
    if (it != g_modalWindows.rend())
        g_modalWindows.erase(std::next(it).base());
}

ForeignModalScope::ForeignModalScope(QWidget* dialog) : m_dialog(dialog)
{
    g_foreignModals.emplace_back(dialog);
}

// Takes out the innermost entry for this dialog only, as ModalScope does for windows.
ForeignModalScope::~ForeignModalScope()
{
    for (auto it = g_foreignModals.rbegin(); it != g_foreignModals.rend(); ++it)
        if (it->data() == m_dialog) {
            g_foreignModals.erase(std::next(it).base());
            break;
        }
}

namespace {
// The innermost dialog that still exists and is visible. Hidden or deleted ones are passed over,
// so an outer dialog can answer for them.
QWidget* ShownForeignModal()
{
    for (auto it = g_foreignModals.rbegin(); it != g_foreignModals.rend(); ++it)
        if (*it && (*it)->isVisible())
            return it->data();
    return nullptr;
}
} // namespace

// Returns true if some modal box took the activation, false if none is shown and the caller has to
// decide. Qt's own dialogs are asked before the windows.
bool ActivateModalInstead(Window* disabled)
{
    // As Windows answers a click on a window that a modal box disabled: the box takes the
    // activation (and the keys) instead.
    if (QWidget* q = ShownForeignModal()) {
        q->raise();
        q->activateWindow();
        return true;
    }
    // Innermost first. The disabled window is skipped even if it is modal itself, because it
    // cannot be the one that takes over.
    for (auto it = g_modalWindows.rbegin(); it != g_modalWindows.rend(); ++it)
        if (Window* m = PeekHandle(*it); m && m->widget && (m->style & WS_VISIBLE) && m != disabled) {
            SetActiveWindow(RootOf(m)->hwnd);
            return true;
        }
    return false;
}

// Restores the stacking after a window was raised; raised is that window, or null when there is
// none in particular. A visible Qt dialog is simply put on top and the rest is left alone.
void KeepModalOnTop(Window* raised)
{
    if (g_modalWindows.empty() && g_foreignModals.empty())
        return;
    if (QWidget* q = ShownForeignModal()) {
        q->raise();
        return;
    }
    Window* inner = nullptr;
    for (auto it = g_modalWindows.rbegin(); it != g_modalWindows.rend() && !inner; ++it)
        if (Window* m = PeekHandle(*it); m && m->widget && (m->style & WS_VISIBLE))
            inner = RootOf(m);
    // What the box itself raised (its drop-downs, its own boxes) keeps the place it took.
    if (!inner || (raised && InTreeOf(raised, inner)))
        return;
    // Runs from the outermost box to the innermost, each raised above the last: with A and then B
    // open, A is raised first and B ends up over it.
    for (HWND h : g_modalWindows) {
        Window* m = PeekHandle(h);
        if (!m || !m->widget || !(m->style & WS_VISIBLE))
            continue;
        m = RootOf(m);
        // Its shadows first, so they lie right under it.
        for (Window* t : TopLevelWindows())
            if (t->widget && (t->style & WS_VISIBLE) && (t->exStyle & WS_EX_TRANSPARENT) && PeekHandle(t->owner) == m)
                t->widget->raiseWindow();
        m->widget->raiseWindow();
        RaiseOwnedWindows(m);
    }
    // Topmost windows stay above it, as Windows keeps them, and so do the windows that never
    // take the activation (tips, menus, drop-downs): a box's helper may be owned by the frame.
    for (Window* t : TopLevelWindows())
        if (t->widget && (t->style & WS_VISIBLE) && !(t->exStyle & WS_EX_TRANSPARENT) &&
            (t->exStyle & (WS_EX_TOPMOST | WS_EX_NOACTIVATE)) && !InTreeOf(t, inner)) {
            // Windows in the inner box's own tree are left out of this step, since
            // RaiseOwnedWindows has put them above the box already.
            t->widget->raiseWindow();
            RaiseOwnedWindows(t);
        }
}
} // namespace platform::core

// Makes the root of hWnd the active window, or none for null, and returns the one active before.
// The old window is told first, then the program if it was inactive, then the new window. Each
// message runs program code that may destroy windows, so the handles are checked again between the
// steps.
HWND SetActiveWindow(HWND hWnd)
{
    Window* w = hWnd ? FromHandle(hWnd) : nullptr;
    if (hWnd && !w)
        return nullptr;
    if (w)
        w = RootOf(w);
    HWND next = w ? w->hwnd : nullptr;
    if (w)
        w->skipShowActivation = false;  // the program activates it now
    HWND old = GetActiveWindow();
    // Activating the active window again sends nothing and does not change the stacking.
    if (old == next)
        return old;
    if (Window* o = PeekHandle(old)) {
        Send(o, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(next));
        // The high word of wParam tells whether the window is minimized, here and in the
        // activating message below.
        if (HandleAlive(old))
            Send(o, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, o->minimized ? 1 : 0), reinterpret_cast<LPARAM>(next));
    }
    // Set between the two halves: the old window still counts as active while it is told, and the
    // new one does from here on, also during WM_ACTIVATEAPP.
    g_active = next;
    if (!w) {
        if (g_appActive) {
            g_appActive = false;
            for (Window* t : TopLevelWindows())
                Send(t, WM_ACTIVATEAPP, FALSE, 0);
        }
        SetFocusInternal(nullptr, false);
        return old;
    }
    if (!HandleAlive(next))
        return old;
    if (!g_appActive) {
        g_appActive = true;
        for (Window* t : TopLevelWindows())
            Send(t, WM_ACTIVATEAPP, TRUE, 0);
        if (!HandleAlive(next))
            return old;
    }
    // When the window system did the activating, the widget is active already and nothing needs to
    // be asked for.
    if (w->widget && !w->widget->isActiveWindow()) {
        w->widget->raiseWindow();
        // The order builds the stack from the bottom: the window, what it owns, then any modal box
        // that must stay above them.
        RaiseOwnedWindows(w);
        KeepModalOnTop(w);
        w->widget->activateWindow();
        // Noted so that TakeAskedActivation can recognise the window system's later answer.
        NoteActivationAsked(next);
    }
    Send(w, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    if (!HandleAlive(next))
        return old;
    // A mouse button held down in the latest input state is taken to mean that a click caused the
    // activation.
    bool click = (g_async[VK_LBUTTON] | g_async[VK_RBUTTON] | g_async[VK_MBUTTON]) & 0x80;
    Send(w, WM_ACTIVATE, MAKEWPARAM(click ? WA_CLICKACTIVE : WA_ACTIVE, w->minimized ? 1 : 0),
         reinterpret_cast<LPARAM>(old));
    // The focus belongs to the active window.
    HWND focus = GetFocus();
    // A focus left in another window tree is given up. One that a WM_ACTIVATE handler has just set
    // inside the new window stays.
    if (focus && HandleAlive(next) && focus != next && !IsChild(next, focus))
        SetFocusInternal(nullptr, false);
    return old;
}

BOOL BringWindowToTop(HWND hWnd)
{
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns the window that had the capture before, or null if there was none or the handle is
// unknown. Setting the same window again sends no message.
HWND SetCapture(HWND hWnd)
{
    HWND old = GetCapture();
    if (old == hWnd)
        return old;
    if (hWnd && !FromHandle(hWnd))
        return nullptr;
    // Changed before the old holder is told, so GetCapture in its WM_CAPTURECHANGED handler
    // already names the new one.
    g_capture = hWnd;
    if (Window* o = PeekHandle(old))
        Send(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = GetCapture();
    // Cleared before the message. A handler that answers WM_CAPTURECHANGED with another
    // ReleaseCapture then finds no holder, and the calls do not go round in a circle.
    g_capture = nullptr;
    if (Window* o = PeekHandle(old))
        Send(o, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return HandleAlive(g_capture) ? g_capture : nullptr;
}

SHORT GetKeyState(int vk)
{
    if (vk <= 0 || vk > 255)
        return 0;
    BYTE s = g_keys[vk];
    // The down state becomes the sign bit, so a test for a negative value works, and the toggle
    // state stays in bit 0: a stored 0x81 returns 0x8001.
    return SHORT(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

// Reads the latest input state, which may be ahead of the message being processed. Only the down
// bit is reported, not the toggle.
SHORT GetAsyncKeyState(int vk)
{
    if (vk <= 0 || vk > 255)
        return 0;
    return SHORT((g_async[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(PBYTE state)
{
    if (!state)
        return FALSE;
    // Copies the whole table, so the caller's buffer must hold 256 bytes.
    std::memcpy(state, g_keys, 256);
    return TRUE;
}

// Answers only MAPVK_VK_TO_CHAR; other map types give 0. The character is the unshifted one, with
// letters in upper case: VK_NUMPAD7 gives '7' and VK_OEM_PLUS gives '='.
UINT MapVirtualKeyW(UINT code, UINT mapType)
{
    if (mapType == MAPVK_VK_TO_CHAR) {
        if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
            return code;
        if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9)
            return '0' + (code - VK_NUMPAD0);
        switch (code) {
        case VK_SPACE: return ' ';
        case VK_OEM_PLUS: return '=';
        case VK_OEM_MINUS: return '-';
        case VK_OEM_COMMA: return ',';
        case VK_OEM_PERIOD: return '.';
        case VK_OEM_2: return '/';
        default: return 0;
        }
    }
    return 0;
}

BOOL GetCursorPos(LPPOINT pt)
{
    if (!pt)
        return FALSE;
    // The position from the last mouse event is preferred, so it agrees with the messages the
    // program is handling. Qt is asked only until the first one is known.
    QPoint p = g_haveCursorPos ? g_lastCursor : QCursor::pos();
    pt->x = p.x();
    pt->y = p.y();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    // Stored at once, so GetCursorPos returns the new place before any mouse event confirms it.
    SetLastCursorPos(QPoint(x, y));
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = g_cursor;
    g_cursor = cursor;
    // The window with the capture shows the cursor even when the pointer is over another one. With
    // neither window alive the cursor is only stored.
    Window* w = PeekHandle(g_capture);
    if (!w)
        w = PeekHandle(g_cursorWindow);
    ApplyCursor(w);
    return old;
}

HCURSOR GetCursor()
{
    return g_cursor;
}

HCURSOR LoadCursorW(HINSTANCE hInst, LPCWSTR name)
{
    if (hInst || !IS_INTRESOURCE(name))  // the program's own cursors come from its resources
        return reinterpret_cast<HCURSOR>(LoadImageW(hInst, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    // Without an instance the name is no string but a small number in pointer form, which is
    // looked up among the system cursors.
    ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
    for (SysCursor& s : g_sysCursors)
        if (s.id == id)
            return reinterpret_cast<HCURSOR>(&s);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

int ShowCursor(BOOL show)
{
    g_cursorShowCount += show ? 1 : -1;
    ApplyCursor(PeekHandle(g_cursorWindow));
    return g_cursorShowCount;
}

BOOL ClipCursor(const RECT*)
{
    return TRUE;
}

// Starts, cancels or queries the watch for the pointer resting on or leaving a window. A structure
// smaller than expected is refused.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme)
{
    if (!tme || tme->cbSize < sizeof(TRACKMOUSEEVENT))
        return FALSE;
    if (tme->dwFlags & TME_QUERY) {
        Window* w = FromHandle(tme->hwndTrack);
        // A query writes its answer into the caller's structure, with zeros for an unknown window,
        // and changes no tracking.
        tme->dwFlags = w ? w->trackFlags : 0;
        tme->dwHoverTime = w ? w->hoverTime : 0;
        return TRUE;
    }
    Window* w = FromHandle(tme->hwndTrack);
    if (!w)
        return FALSE;
    DWORD flags = tme->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
    if (tme->dwFlags & TME_CANCEL) {
        // Only the kinds named in the call are cancelled; the others go on.
        w->trackFlags &= ~flags;
        if (flags & TME_HOVER)
            KillTimer(w->hwnd, kHoverTimer);
        return TRUE;
    }
    // A new request replaces the earlier one as a whole. Asking for TME_LEAVE alone therefore ends
    // a pending hover, because HoverProc finds its flag gone.
    w->trackFlags = flags;
    w->hoverTime = (tme->dwHoverTime == HOVER_DEFAULT) ? 400 : tme->dwHoverTime;
    bool nc = (flags & TME_NONCLIENT) != 0;
    // Being inside the window is not enough: the pointer must be in the part asked for. Over the
    // title bar, client tracking counts as not over and is answered at once.
    bool over = w->mouseInside && (nc ? !w->mouseInClient : w->mouseInClient);
    if ((flags & TME_LEAVE) && !over) {
        // Windows answers at once when the pointer is not over the tracked part.
        MSG m{};
        m.hwnd = w->hwnd;
        m.message = nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
        m.time = DWORD(NowMs());
        PostInput(m);
        // The leave message ends the tracking, so the hover asked for in the same call is dropped
        // as well.
        w->trackFlags &= ~DWORD(TME_LEAVE | TME_HOVER | TME_NONCLIENT);
        return TRUE;
    }
    RestartHover(w);
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return UINT(QApplication::doubleClickInterval());
}

BOOL SwapMouseButton(BOOL)
{
    return FALSE;
}

// Makes a key message as if the key had been pressed. The state is recorded even when no window is
// there to receive it, and the window with the focus comes before the active one.
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR)
{
    bool up = flags & KEYEVENTF_KEYUP;
    SetKeyDown(vk, !up, true);
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!target)
        return;
    MSG m{};
    m.hwnd = target;
    m.message = up ? WM_KEYUP : WM_KEYDOWN;
    m.wParam = vk;
    // For a release, 3 shifted by 30 sets bits 30 and 31 together: the key was down and is now
    // going up. Scan code 0x1C going up gives 0xC01C0001.
    m.lParam = 1 | (LPARAM(scan) << 16) | (up ? (LPARAM(3) << 30) : 0);
    m.time = DWORD(NowMs());
    PostInput(m);
}

BOOL MessageBeep(UINT)
{
    QApplication::beep();
    return TRUE;
}

BOOL Beep(DWORD, DWORD)
{
    QApplication::beep();
    return TRUE;
}
