// Internal hooks between the window/message core and the MFC classes built on it.
#pragma once

#include "wintypes.h"
#include "winconst.h"

class QWidget;

namespace platform::core {

// Called by CreateWindowExW on the creating thread once the window exists and
// before it receives WM_NCCREATE; the MFC layer attaches the CWnd being created.
using CreateHook = void (*)(HWND hWnd, const CREATESTRUCTW* cs);
void SetCreateHook(CreateHook hook);

// Makes sure a Qt application object exists (programs call it from their
// main(); tests already have one). Safe to call more than once.
void EnsureApplication(int& argc, char** argv);

// The pseudo module handle of this process (HINSTANCE of the program).
HINSTANCE ModuleHandle();

// ---- hosted Qt widgets (the standard controls) ---------------------------------
// Makes `content` the client area of `hwnd` (the window's widget owns it). Input
// reaching it is queued as window messages first, so PreTranslateMessage,
// subclassing and message maps see it; the control's window procedure hands it on
// with ForwardInputToHosted (what its default for input messages does).
void SetHostedWidget(HWND hwnd, QWidget* content);
QWidget* HostedWidget(HWND hwnd);
bool ForwardInputToHosted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The window a Qt widget belongs to (itself or an ancestor), or null.
HWND WindowOfWidget(const QWidget* widget);

// IsDialogMessage is the dialog manager's (a later part of the layer): it sets
// this hook; without it IsDialogMessage answers FALSE.
using DialogMessageHook = BOOL (*)(HWND hDlg, LPMSG msg);
void SetDialogMessageHook(DialogMessageHook hook);

// Window classes of the layer itself ("Edit", "Button", ...) are registered on
// first use: CreateWindowEx asks this loader for a class it does not know.
using SystemClassLoader = bool (*)(LPCWSTR className);
void SetSystemClassLoader(SystemClassLoader loader);

} // namespace platform::core
