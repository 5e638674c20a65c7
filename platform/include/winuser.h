// Windows, messages, timers, input and painting: the user32-shaped C API.
// Implemented in platform/src/core over Qt Widgets (one QWidget per window).
#pragma once

#include "wintypes.h"
#include "winconst.h"

struct tagPAINTSTRUCT;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

// ---- window classes -----------------------------------------------------------
ATOM RegisterClassW(const WNDCLASSW* wc);
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE hInst);
BOOL GetClassInfoW(HINSTANCE hInst, LPCWSTR className, WNDCLASSW* wc);
BOOL GetClassInfoExW(HINSTANCE hInst, LPCWSTR className, WNDCLASSEXW* wc);
int GetClassNameW(HWND hWnd, LPWSTR name, int maxCount);
ULONG_PTR GetClassLongPtrW(HWND hWnd, int index);
ULONG_PTR SetClassLongPtrW(HWND hWnd, int index, LONG_PTR value);
#define RegisterClass RegisterClassW
#define RegisterClassEx RegisterClassExW
#define UnregisterClass UnregisterClassW
#define GetClassInfo GetClassInfoW
#define GetClassInfoEx GetClassInfoExW
#define GetClassName GetClassNameW
#define GetClassLongPtr GetClassLongPtrW
#define SetClassLongPtr SetClassLongPtrW
#define GetClassLong GetClassLongPtrW
#define SetClassLong SetClassLongPtrW

// ---- creation and destruction ---------------------------------------------------
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE hInst, LPVOID param);
#define CreateWindowEx CreateWindowExW
#define CreateWindowW(cls, name, style, x, y, w, h, parent, menu, inst, param) \
    CreateWindowExW(0L, cls, name, style, x, y, w, h, parent, menu, inst, param)
#define CreateWindow CreateWindowW
BOOL DestroyWindow(HWND hWnd);
LRESULT DefWindowProcW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW

// ---- state ------------------------------------------------------------------------
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsWindowUnicode(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL ShowWindow(HWND hWnd, int cmdShow);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL IsChild(HWND parent, HWND hWnd);
LONG GetWindowLongW(HWND hWnd, int index);
LONG SetWindowLongW(HWND hWnd, int index, LONG value);
LONG_PTR GetWindowLongPtrW(HWND hWnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hWnd, int index, LONG_PTR value);
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
BOOL SetWindowTextW(HWND hWnd, LPCWSTR text);
int GetWindowTextW(HWND hWnd, LPWSTR text, int maxCount);
int GetWindowTextLengthW(HWND hWnd);
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
BOOL SetPropW(HWND hWnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hWnd, LPCWSTR name);
HANDLE RemovePropW(HWND hWnd, LPCWSTR name);
#define SetProp SetPropW
#define GetProp GetPropW
#define RemoveProp RemovePropW
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId);
BOOL SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL redraw);
// Copies the window region into hRgn: its type, ERROR when the window has none.
int GetWindowRgn(HWND hWnd, HRGN hRgn);
BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hWnd, COLORREF* key, BYTE* alpha, DWORD* flags);
BOOL UpdateLayeredWindow(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc, COLORREF key,
                         const void* blend /* BLENDFUNCTION* */, DWORD flags);
BOOL FlashWindow(HWND hWnd, BOOL invert);
BOOL FlashWindowEx(PFLASHWINFO info);
BOOL LockWindowUpdate(HWND hWnd);

// ---- geometry -----------------------------------------------------------------------
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND hWnd, LPRECT rect);
BOOL GetClientRect(HWND hWnd, LPRECT rect);
BOOL ClientToScreen(HWND hWnd, LPPOINT pt);
BOOL ScreenToClient(HWND hWnd, LPPOINT pt);
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* wp);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);
HWND RealChildWindowFromPoint(HWND parent, POINT pt);
BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* scroll, const RECT* clip);
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags);
HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR hMon, LPMONITORINFO info);
#define GetMonitorInfo GetMonitorInfoW
int GetSystemMetrics(int index);
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID pv, UINT winIni);
#define SystemParametersInfo SystemParametersInfoW

// ---- relations and z-order ----------------------------------------------------------
HWND GetParent(HWND hWnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hWnd, UINT flags);
HWND GetWindow(HWND hWnd, UINT cmd);
HWND GetTopWindow(HWND hWnd);
#define GetNextWindow(hWnd, cmd) GetWindow(hWnd, cmd)
HWND GetDesktopWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
BOOL BringWindowToTop(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int id);
int GetDlgCtrlID(HWND hWnd);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
#define FindWindow FindWindowW
#define FindWindowEx FindWindowExW

// ---- messages -----------------------------------------------------------------------------
// Messages never come from outside the process: pointers in wParam/lParam are always our own.
LRESULT SendMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageTimeoutW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result);
BOOL PeekMessageW(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL GetMessageW(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL WaitMessage();
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL InSendMessage();
DWORD GetQueueStatus(UINT flags);
UINT RegisterWindowMessageW(LPCWSTR name);
BOOL IsDialogMessageW(HWND hDlg, LPMSG msg);
#define SendMessage SendMessageW
#define PostMessage PostMessageW
#define PostThreadMessage PostThreadMessageW
#define SendNotifyMessage SendNotifyMessageW
#define SendMessageTimeout SendMessageTimeoutW
#define PeekMessage PeekMessageW
#define GetMessage GetMessageW
#define DispatchMessage DispatchMessageW
#define RegisterWindowMessage RegisterWindowMessageW
#define IsDialogMessage IsDialogMessageW
DWORD GetCurrentThreadId();

// ---- hooks of the process's own UI thread ---------------------------------------------------
// WH_KEYBOARD and WH_MOUSE run when GetMessage/PeekMessage take a key
// (WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP: wParam the virtual key, lParam the
// message's) or mouse message (client and non-client: wParam the message,
// lParam a MOUSEHOOKSTRUCTEX) from the queue, code HC_ACTION, or HC_NOREMOVE
// for a PeekMessage that leaves it there; a non-zero result drops the message.
// WH_GETMESSAGE then runs for every message GetMessage/PeekMessage hand out
// (wParam PM_REMOVE or PM_NOREMOVE, lParam the MSG, which it may change).
// WH_CALLWNDPROC runs before a sent message reaches its window procedure and
// WH_CALLWNDPROCRET after it (wParam non-zero when sent by this thread, lParam
// a CWPSTRUCT / CWPRETSTRUCT); messages dispatched from the queue do not pass
// there. The newest hook runs first and CallNextHookEx hands on to the next.
// dwThreadId is the UI thread's id, or 0 with hMod for every thread (the same
// thread: the only one with input). Other kinds of hook are not served
// (ERROR_NOT_SUPPORTED); kinds outside WH_MIN..WH_MAX fail with
// ERROR_INVALID_HOOK_FILTER, a missing procedure with ERROR_INVALID_FILTER_PROC,
// a global hook without hMod with ERROR_HOOK_NEEDS_HMOD and any other thread
// with ERROR_INVALID_PARAMETER.
// The structures (MOUSEHOOKSTRUCTEX, CWPSTRUCT, CWPRETSTRUCT) are in winconst.h.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE hMod, DWORD dwThreadId);
#define SetWindowsHookEx SetWindowsHookExW
BOOL UnhookWindowsHookEx(HHOOK hhk);
// Calls the hook after the one running (0 when there is none); hhk is not
// looked at, as on current Windows.
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
// The UI thread is the only one with input: attaching it to another live
// thread of the process (or detaching a pair attached before) succeeds and
// changes nothing. A thread attached to itself, an unknown or ended thread, a
// pair without the UI thread, or detaching a pair never attached fails with
// ERROR_INVALID_PARAMETER.
BOOL AttachThreadInput(DWORD idAttach, DWORD idAttachTo, BOOL fAttach);

// ---- animation --------------------------------------------------------------------------------
// Shows (or with AW_HIDE hides) the window with an animation lasting dwTime ms,
// and returns when it is over: a roll (default) or slide (AW_SLIDE) from the
// side the AW_HOR_/AW_VER_ flags name, a growth from or shrinking to the centre
// (AW_CENTER) or a fade (AW_BLEND, top-level windows only, where the window
// system can fade). The picture comes from WM_PRINT (DefWindowProc draws the
// frame and sends WM_ERASEBKGND and WM_PRINTCLIENT, and WM_PRINT to the
// children), as on Windows: a window that paints only in WM_PAINT animates
// blank. Afterwards the window is visible, activated only with AW_ACTIVATE, or
// hidden. FALSE, without animating, for a window already in the asked state, a
// roll or slide without a direction, AW_BLEND on a child, or a call from
// another thread than the UI thread.
BOOL AnimateWindow(HWND hWnd, DWORD dwTime, DWORD dwFlags);

// ---- timers -------------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hWnd, UINT_PTR id);
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// ---- painting -------------------------------------------------------------------------------
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hWnd);
HDC GetDCEx(HWND hWnd, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
HWND WindowFromDC(HDC hdc);
BOOL UpdateWindow(HWND hWnd);
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hWnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hWnd, const RECT* rect);
BOOL ValidateRgn(HWND hWnd, HRGN rgn);
BOOL RedrawWindow(HWND hWnd, const RECT* update, HRGN updateRgn, UINT flags);
BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND hWnd, HRGN rgn, BOOL erase);

// ---- focus, capture, keyboard, mouse ------------------------------------------------------
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(PBYTE state);
UINT MapVirtualKeyW(UINT code, UINT mapType);
#define MapVirtualKey MapVirtualKeyW
BOOL GetCursorPos(LPPOINT pt);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
HCURSOR LoadCursorW(HINSTANCE hInst, LPCWSTR name);
#define LoadCursor LoadCursorW
int ShowCursor(BOOL show);
BOOL ClipCursor(const RECT* rect);
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
#define _TrackMouseEvent TrackMouseEvent
UINT GetDoubleClickTime();
BOOL SwapMouseButton(BOOL swap);
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra);
BOOL MessageBeep(UINT type);

// ---- the caret: one per thread, owned by a window, drawn inverted over its pixels ---------
// hBitmap null: solid; (HBITMAP)1: gray; else the bitmap's shape (its size). A new caret is
// hidden until ShowCaret; HideCaret/ShowCaret nest. It blinks on the tick clock and goes
// with its window.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT pt);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);
BOOL Beep(DWORD freq, DWORD duration);
