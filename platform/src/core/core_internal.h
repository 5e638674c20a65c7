// Internal hooks between the window/message core and the MFC classes built on it.
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "winhost.h"

class QWidget;

namespace platform::core {

// Called by CreateWindowExW on the creating thread once the window exists and
// before it receives WM_NCCREATE; the MFC layer attaches the CWnd being created.
using CreateHook = void (*)(HWND hWnd, const CREATESTRUCTW* cs);
void SetCreateHook(CreateHook hook);

// Makes sure a Qt application object exists (programs call it from their
// main(); tests already have one). Safe to call more than once.
void EnsureApplication(int& argc, char** argv);

// Modal loops (dialogs, message boxes) mark their window while they run: it stays above every
// other window of the program, whichever of them is raised, activated or shown meanwhile (a
// window the box does not disable could otherwise cover it and the box's loop, leaving the
// program deaf to the user).
class ModalScope {
public:
    explicit ModalScope(HWND hwnd);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    HWND m_hwnd;
};

// The same for a Qt dialog the layer runs as a common dialog (the file dialogs): kept on top,
// and activated in place of the windows it disables when one of them is clicked.
class ForeignModalScope {
public:
    explicit ForeignModalScope(QWidget* dialog);
    ~ForeignModalScope();
    ForeignModalScope(const ForeignModalScope&) = delete;
    ForeignModalScope& operator=(const ForeignModalScope&) = delete;

private:
    QWidget* m_dialog;
};

// True for a live window of ours; otherwise sets ERROR_INVALID_WINDOW_HANDLE, the
// way every call that takes a window handle fails (the same look-up as the core's).
bool CheckWindow(HWND hwnd);
// True for the handle of a window of ours that has been destroyed since; false for a live
// window and for any value that never was a window handle (a message's data, say).
bool WindowGone(HWND hwnd);

// What a parent shows behind its child, painted into the child's DC `hdc` (logical (0,0) at
// the child's client origin): the parent's WM_ERASEBKGND and WM_PAINT for that part, drawn
// into `hdc` instead of onto the parent (the parent's own pixels there are the child's, as
// on the screen). False when the parent cannot paint now (it is painting already).
bool PaintParentBehind(HWND child, HDC hdc);

// The pseudo module handle of this process (HINSTANCE of the program).
HINSTANCE ModuleHandle();

// ---- hosted Qt widgets (the standard controls): winhost.h ----------------------
// The window a Qt widget belongs to (itself or an ancestor), or null.
HWND WindowOfWidget(const QWidget* widget);

// IsDialogMessage is the dialog manager's (a later part of the layer): it sets
// this hook; without it IsDialogMessage answers FALSE.
using DialogMessageHook = BOOL (*)(HWND hDlg, LPMSG msg);
void SetDialogMessageHook(DialogMessageHook hook);

// Scroll bars of windows with WS_HSCROLL/WS_VSCROLL are the controls part's:
// the default WM_NCPAINT calls `paint` after the frame, and WM_NCLBUTTONDOWN /
// WM_NCLBUTTONDBLCLK on HTHSCROLL/HTVSCROLL call `track`.
using ScrollBarPaint = void (*)(HWND hwnd, HDC windowDC);
using ScrollBarTrack = bool (*)(HWND hwnd, int hitTest, POINT screenPt);
void SetScrollBarHooks(ScrollBarPaint paint, ScrollBarTrack track);

// Window classes of the layer itself ("Edit", "Button", ...) are registered on
// first use: CreateWindowEx asks this loader for a class it does not know.
using SystemClassLoader = bool (*)(LPCWSTR className);
void SetSystemClassLoader(SystemClassLoader loader);

// ---- menu bars (the menu area fills these in) ------------------------------------
// A top-level window with a menu: the default WM_NCCALCSIZE reserves height(hwnd,
// width) pixels directly above the client area (and its client edge) across the
// window between the side frames; the default WM_NCPAINT calls paint with that
// band (window coordinates) and WM_NCHITTEST answers HTMENU there; the default
// WM_SYSCOMMAND hands SC_MOUSEMENU|ht and SC_KEYMENU to command; destroyed is
// called when a top-level window is destroyed (after WM_NCDESTROY).
struct MenuBarHooks {
    int (*height)(HWND hwnd, int width);
    void (*paint)(HWND hwnd, HDC hdc, const RECT& bar);
    bool (*command)(HWND hwnd, WPARAM sysCommand, LPARAM lParam);
    void (*destroyed)(HWND hwnd);
};
void SetMenuBarHooks(const MenuBarHooks* hooks);
const MenuBarHooks* GetMenuBarHooks();

} // namespace platform::core
