// Test support: drive the message loop deterministically, make timers fire,
// send real input through Qt, and render windows to PNG files.
#pragma once

#include "wintypes.h"

#include <string>
#include <vector>

namespace platform::test {

// Dispatches every message that is waiting (posted, input, paint, due timers),
// polling Qt as the program's loop would, through the application's
// PreTranslateMessage when there is one. Returns how many were dispatched.
int Pump(int maxMessages = 100000);
// Pumps until `done()` is true or `maxRounds` rounds passed (each waits a moment for other
// threads); true when done.
bool PumpUntil(bool (*done)(void*), void* ctx, int maxRounds = 1000);

// The clock behind GetTickCount and timers. Advancing it makes timers due.
void AdvanceClock(int ms);
// Stops (true) or restarts (false) the clock's own running, so only AdvanceClock moves
// it: for tests whose timers must not fire early on a slow machine. Never leave it
// frozen while something waits for a timer (GetMessage would wait for ever).
void FreezeClock(bool freeze);
// Makes every timer of `hwnd` (all timers when null) due now.
void MakeTimersDue(HWND hwnd = nullptr);

// Input through Qt, in client coordinates of `hwnd` (button 0 left, 1 right, 2 middle),
// delivered to that window (the pointer is over it from then on).
// Keys: `mods` is a combination of MK_SHIFT and MK_CONTROL, plus kAlt. The input is
// queued as the program's loop would see it; Pump() dispatches it.
constexpr unsigned kAlt = 0x1000;
void MouseMove(HWND hwnd, int x, int y, unsigned mods = 0);
void MouseDown(HWND hwnd, int x, int y, int button = 0, unsigned mods = 0);
void MouseUp(HWND hwnd, int x, int y, int button = 0, unsigned mods = 0);
void Click(HWND hwnd, int x, int y, int button = 0, unsigned mods = 0);
void DoubleClick(HWND hwnd, int x, int y, int button = 0, unsigned mods = 0);
void Wheel(HWND hwnd, int x, int y, int delta, unsigned mods = 0);
// The same at a screen position over `hwnd` (for non-client areas).
void MouseMoveScreen(HWND hwnd, int sx, int sy, unsigned mods = 0);
void MouseDownScreen(HWND hwnd, int sx, int sy, int button = 0, unsigned mods = 0);
void MouseUpScreen(HWND hwnd, int sx, int sy, int button = 0, unsigned mods = 0);
void DoubleClickScreen(HWND hwnd, int sx, int sy, int button = 0, unsigned mods = 0);
// The pointer as the window system routes it: at a point of `parent`'s client area
// (of the screen when `parent` is null), to the window WindowFromPoint finds there
// (the deepest visible, enabled child of the topmost window). The window the
// pointer leaves sees it go (WM_MOUSELEAVE when it tracks it); a point over no
// window of ours takes the pointer off them all. A release goes where the press
// went.
void MoveMouseTo(HWND parent, int x, int y, unsigned mods = 0);
void MouseDownAt(HWND parent, int x, int y, int button = 0, unsigned mods = 0);
void MouseUpAt(HWND parent, int x, int y, int button = 0, unsigned mods = 0);
void ClickAt(HWND parent, int x, int y, int button = 0, unsigned mods = 0);
// A key press/release as the keyboard makes it (vk: a VK_ code or 'A'..'Z', '0'..'9').
// With kAlt a letter or digit is a system key whose character TranslateMessage turns
// into WM_SYSCHAR, as Windows does for Alt+key.
void KeyDown(int vk, unsigned mods = 0);
void KeyUp(int vk, unsigned mods = 0);
void KeyPress(int vk, unsigned mods = 0);  // presses and releases the modifier keys around it too
// With kKeypad the key is the numeric keypad's (VK_RETURN its Enter). KeyPressNative gives the
// key the native scan code a window system reports with it (under X the keycode, evdev's
// code plus 8; offscreen 0); its modifiers are not pressed around it.
constexpr unsigned kKeypad = 0x2000;
void KeyPressNative(int vk, unsigned mods, unsigned nativeScanCode);
// Text typed through the input method (Chinese included): WM_CHARs to the focus window.
void TypeText(const wchar_t* text);

// Layered windows are mapped as with (1) or without (0) a compositor from now on; -1 asks
// the window system again (the offscreen platform has none).
void SetCompositorRunning(int running);

// Renders the window with its children as it shows on screen into a PNG file.
bool RenderToPng(HWND hwnd, const std::string& path);
// The colour of a pixel of the rendered window (window coordinates).
COLORREF RenderedPixel(HWND hwnd, int x, int y);
// The window system's id of the native window that shows the window (its top-level's);
// 0 while there is none. A window re-created by Qt gets a new id.
unsigned long long NativeWindowId(HWND hwnd);
// The whole rendered window, for checking many pixels.
struct Capture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= width || y >= height) ? CLR_INVALID : pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};
Capture CaptureWindow(HWND hwnd);
// The screen as a picture run saves it: every visible top-level window in stacking order.
Capture CaptureScreen();
// A path for test output files: $VEXA_TEST_OUTPUT (or /tmp/vexa-test-output) + name.
std::string OutputPath(const std::string& name);

// Makes a new empty folder the working folder for its lifetime: files the code writes beside
// it ("./trace.ini") then never meet those of the test programs running at the same time.
class ScopedPrivateFolder {
public:
    ScopedPrivateFolder();
    ~ScopedPrivateFolder();
    ScopedPrivateFolder(const ScopedPrivateFolder&) = delete;
    ScopedPrivateFolder& operator=(const ScopedPrivateFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path, m_old;
};

} // namespace platform::test
