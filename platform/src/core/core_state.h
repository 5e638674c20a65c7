// Internal state of the window/message core. Qt is allowed here.
//
// One Window record per HWND; HWND values are table handles (slot + generation),
// so a destroyed window's handle is refused instead of dangling. Every Window has
// one WndWidget (a QWidget) covering the whole window rectangle, non-client area
// included; the client area is a rectangle inside it. WM_PAINT and GetDC draw into the
// top-level window's surface (a QImage), each window clipped to the part of it that
// shows (surface.cpp); the widget's paintEvent only copies the surface to the screen.
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "winuser.h"
#include "atltypes.h"
#include "core_internal.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

// WINDOWPOS flags Windows uses internally for WM_WINDOWPOSCHANGED.
#ifndef SWP_NOCLIENTSIZE
#define SWP_NOCLIENTSIZE 0x0800
#endif
#ifndef SWP_NOCLIENTMOVE
#define SWP_NOCLIENTMOVE 0x1000
#endif

namespace platform::core {

class WndWidget;

struct WndClass {
    std::wstring name;       // as registered
    std::wstring key;        // lower-case lookup key
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HICON hIconSm = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    std::wstring menuName;
    std::vector<LONG_PTR> clsExtra;
    ATOM atom = 0;
};

struct Window {
    HWND hwnd = nullptr;
    WndClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;              // GWLP_ID (child) or the menu handle (top-level)
    LONG_PTR userData = 0;        // GWLP_USERDATA
    HINSTANCE hInstance = nullptr;
    Window* parent = nullptr;     // WS_CHILD windows only
    HWND owner = nullptr;         // top-level windows only
    std::vector<Window*> children;  // z-order, top first
    std::wstring text;
    std::vector<LONG_PTR> extra;  // cbWndExtra, in LONG_PTR units
    std::map<std::wstring, HANDLE> props;

    // Geometry in the parent's client coordinates (screen for top-level windows).
    QRect rect;
    // Client area inside the window, in window coordinates.
    QRect client;

    QPointer<WndWidget> widget;
    QPointer<QWidget> hosted;    // a Qt widget serving as the client area (standard controls)
    // A top-level window's surface (its pixels and its children's), or the pixels of a window
    // that keeps its own (surface.cpp); window coordinates. Null while nothing needs it.
    QImage buffer;
    bool ownPixels = false;      // pixels of its own that no WM_PAINT makes (UpdateLayeredWindow)
    // Surface bookkeeping (surface.cpp). A top-level window's layout generation moves on
    // whenever a window of its tree moves, shows, hides, restacks or changes shape.
    uint64_t layoutGen = 0;
    uint64_t settledGen = 0;
    // Where the window is in its top-level's surface, for the layout generation placeGen.
    uint64_t placeGen = 0;
    int placeKind = 0;
    Window* placeTop = nullptr;
    QPoint placeOffset;
    QRegion placeVisible;        // window coordinates
    bool placeCovered = false;   // nothing of it shows, its own children left aside
    // What of it the surface showed when the layout was last settled.
    bool shown = false;
    QPoint shownOffset;
    QRegion shownVisible;

    QRegion update;              // client coordinates
    bool eraseNeeded = false;
    bool ncPaintNeeded = false;
    bool painting = false;       // between BeginPaint and EndPaint

    bool destroying = false;
    bool created = false;        // WM_CREATE returned
    bool minimized = false;
    bool maximized = false;
    QRect restoreRect;           // normal position while minimized/maximized

    // Mouse tracking (TrackMouseEvent).
    DWORD trackFlags = 0;
    DWORD hoverTime = 0;
    bool mouseInClient = false;
    bool mouseInside = false;
    // Shown with SWP_NOACTIVATE: the window system's activation of the new window
    // (the offscreen platform activates every window it shows) is not the program's.
    bool skipShowActivation = false;

    // Non-client interaction in progress.
    int ncPressedHit = 0;        // HT code pressed with the left button
    int ncMoveEdges = 0;         // manual move/resize fallback: HT code
    QPoint ncDragStart;          // screen position where a manual drag began
    QRect ncDragRect;            // window rect when it began

    BYTE alpha = 255;
    COLORREF colorKey = CLR_INVALID;
    DWORD layeredFlags = 0;
    HRGN windowRgn = nullptr;
    // A per-pixel alpha window's pixels with alpha above 0 (UpdateLayeredWindow), window coordinates.
    QRegion alphaShape;
    bool alphaShaped = false;
    // Where the window shows and takes the mouse: the window region and the layered shape
    // together (ApplyWindowShape); the whole rectangle while `shaped` is false.
    QRegion shape;
    bool shaped = false;
    bool redrawOff = false;      // WM_SETREDRAW FALSE

    bool isTopLevel() const { return parent == nullptr; }
};

// ---- the window table -----------------------------------------------------------
// UI thread; null for stale/foreign handles, which set ERROR_INVALID_WINDOW_HANDLE:
// the look-up of every call that takes a window handle.
Window* FromHandle(HWND hwnd);
Window* PeekHandle(HWND hwnd);              // the same, leaving the last error alone (internal look-ups)
bool HandleAlive(HWND hwnd);                // any thread
std::vector<Window*> TopLevelWindows();     // creation order
bool IsUiThread();
void EnsureUiThreadKnown();
DWORD UiThreadId();                         // 0 until the UI thread is known

// ---- window procedure calls -------------------------------------------------------
LRESULT CallProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
// A sent message: through the WH_CALLWNDPROC(RET) hooks to the procedure (hooks.cpp).
LRESULT CallSentProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, bool fromThisThread);
inline LRESULT Send(Window* w, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return CallSentProc(w, msg, wParam, lParam, true);
}

// ---- geometry helpers (window.cpp) -------------------------------------------------
QPoint ClientOriginOnScreen(Window* w);
QPoint WindowOriginOnScreen(Window* w);
void RecalcNonClient(Window* w, bool sendMessage);
void ApplyWidgetGeometry(Window* w);
void SyncHostedGeometry(Window* w);
// True while input is being handed to a hosted widget (what it does not take
// must not come back as new input through its parents).
bool ForwardingToHosted();
QRect DefaultClientRect(Window* w, const QRect& windowRect);  // window coords in, window coords out
int DefaultHitTest(Window* w, QPoint screenPt);
void DefaultNcPaint(Window* w);
bool FollowDrag(Window* w, QPoint screen, bool release);  // manual move/resize in progress
bool IsVisibleTree(Window* w);

// ---- window shapes and layered windows (layered.cpp) ------------------------------------
// Whether a compositor shows windows' alpha. X11: the _NET_WM_CM_S<screen> selection has an
// owner; Wayland always; other platforms (offscreen) never.
bool CompositorRunning();
void SetCompositorForTests(int running);    // 1 or 0; -1 asks the window system again
// Qt window flags that WS_EX_LAYERED | WS_EX_TRANSPARENT add (input passes through).
Qt::WindowFlags LayeredWindowFlags(const Window* w);
// Sets `shape` from the window region and the layered state and masks the widget with it.
void ApplyWindowShape(Window* w);
// A top-level window just made layered, before it is first shown: its surface takes alpha
// when a compositor runs (Qt decides that only before it makes the native window).
void PrepareLayeredSurface(Window* w);
// Whether the mouse at a window point (window coordinates) is the window's, as far as its
// shape and layered styles go (WindowFromPoint passes the others through).
bool TakesMouseAt(const Window* w, QPoint windowPt);
// The pixels of an image with alpha above 0.
QRegion NonZeroAlphaRegion(const QImage& image);

// ---- painting (paint.cpp) ------------------------------------------------------------
void InvalidateClient(Window* w, const QRegion& rgn, bool erase);
void PaintNow(Window* w);                   // NC + client paint if pending, synchronously
void ScheduleScreenUpdate(Window* w, const QRect& windowRect);
void ScheduleScreenUpdate(Window* w, const QRegion& windowRegion);
void DetachDCs(Window* w);
// Whether some window may need WM_PAINT or WM_NCPAINT: set by whatever invalidates or uncovers,
// cleared by the loop once a look through every window found none (so an idle loop does not
// walk the windows on every turn).
void NotePaintPending();
bool PaintMayBePending();
void NoPaintPending();
// The window as it paints itself, on an image of its own size (WM_NCPAINT for the frame,
// WM_PAINT for the client area, its DCs drawing there): a picture of a window that does not
// show, or not wholly. Its update region stays as it is.
QImage PaintedPicture(Window* w, bool frame, bool client);
// While a picture of windows is taken for a test (platform::test's captures), windows that
// show only in part are painted whole for it.
bool TakingPicture();
struct PictureScope {
    PictureScope();
    ~PictureScope();
};

// ---- surfaces (surface.cpp) --------------------------------------------------------------
struct Surface {
    QImage* image = nullptr;     // null: nothing of the window shows and it has no pixels
    QPoint offset;               // the window's origin in the image
    QRegion visible;             // what of the window the image holds, window coordinates
    bool shared = false;         // the top-level's surface
};
Surface WindowSurface(Window* w);
// A widget of a window tree moved, was shown or hidden, restacked or changed its shape.
void MarkLayoutChanged(QWidget* widget);
// Tells the windows what the layout changes since the last call uncovered (they paint it).
void SettleSurfaces();
void ReleaseSurface(Window* top);           // the top-level window was hidden
void ResizeBuffer(Window* w, QSize newSize, bool keepContent);
// The window is on a shown surface and nothing of it shows (covered by what lies above it or cut
// off by its parents; its own children left aside): the loop does not
// paint it until something of it shows again (the layout change then uncovers it).
bool ShowsNothing(Window* w);

// ---- queue (queue.cpp) --------------------------------------------------------------
uint64_t NowMs();                           // GetTickCount64 clock (test offset included)
void PostInput(const MSG& msg, const QString& text = QString(), QEvent* original = nullptr,
               QObject* target = nullptr);
// The Qt event behind the input message being dispatched to `hwnd`, once.
bool TakeOriginalInput(HWND hwnd, UINT message, std::unique_ptr<QEvent>* event, QPointer<QObject>* target);
void WakeUp();
void OnWindowDestroyed(Window* w);          // drops its timers and queued messages
void AfterQtEventDispatch();                // runs queued work when a Qt loop above ours is active
struct PollGuard {                          // marks "our pump is polling Qt" for this scope
    PollGuard();
    ~PollGuard();
    bool saved;
};
struct DispatchGuard {                      // marks "running a window procedure" for this scope
    DispatchGuard();
    ~DispatchGuard();
    bool saved;
    int savedLevel;
};
bool InsideOurPoll();
int ProcDepth();  // how many window procedures run on this thread
// Hooks on the queue (hooks.cpp): true when a keyboard or mouse hook drops the
// input message being taken; then the WH_GETMESSAGE hooks on what is handed out.
bool InputHooksInstalled();
bool InputHooksDrop(const MSG& m, bool remove);
void GetMessageHooks(MSG* m, bool remove);

// ---- input state (input.cpp) -----------------------------------------------------------
void SetKeyDown(int vk, bool down, bool async);
// A key went down from the keyboard: the default handling's Alt-alone state ends.
void NoteKeyDownForAltMenu(int vk);
void SyncModifiers(Qt::KeyboardModifiers mods, bool async);
void SetMouseButtons(Qt::MouseButtons buttons, bool async);
WPARAM MouseKeyFlags();
WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers mods, quint32 nativeScan, quint32 nativeVk);
bool IsExtendedKey(int qtKey, Qt::KeyboardModifiers mods);
// The key's scan code as Windows puts it in bits 16-24 of a key message's lParam: the PC
// scan code, with 0x100 for an extended key (the navigation block, the keypad's Enter...).
UINT KeyScanBits(int qtKey, Qt::KeyboardModifiers mods, quint32 nativeScan, int vk);
void SetFocusInternal(Window* w, bool moveQtFocus);
// True when the window system's activation of `h` answers the program's own earlier request
// (the request is then consumed).
bool TakeAskedActivation(HWND h);
Window* CaptureWindow();
void ForgetInputWindow(Window* w);
void SetLastCursorPos(QPoint screen);
void ApplyCursor(Window* w);
void SetCursorWindow(Window* w);
void RestartHover(Window* w);
void AdvanceClockForTests(int64_t ms);
void FreezeClockForTests(bool freeze);
void MakeTimersDueForTests(HWND hwnd);
void ScreenshotIdleCheck();
void StartupTracePainted(Window* w);  // VEXA_STARTUP_TRACE: the main window's first paint

// ---- the caret (caret.cpp) -------------------------------------------------------------------
void PaintCaret(Window* w, QPainter& p);   // over the window's pixels, when it is its caret and shown
void CaretWindowDestroyed(Window* w);       // the caret goes with its window, or its window's focus

// ---- widgets (widget.cpp) ----------------------------------------------------------------
WndWidget* CreateWidget(Window* w, QWidget* parentWidget, Qt::WindowFlags flags);
void KeepModalOnTop(Window* raised);  // after a top-level window was raised or shown (input.cpp)
bool ActivateModalInstead(Window* disabled);  // a disabled window was activated: its modal box is
void DestroyWidgetLater(Window* w);
void DeleteWidgetLater(QWidget* widget);  // the same rule for a Qt widget of ours that goes
void FlushGraveyard();

} // namespace platform::core
