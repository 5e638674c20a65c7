// What the login dialogs share beyond the login itself: their links and pages, the page
// commands of the pages they open, the handle note for outside tools and the default account.
#pragma once

#include "afx.h"

#include <functional>

// Hands an address to the desktop's browser; only http and https addresses go (false for
// any other, nothing opened).
bool OpenLoginLinkOnDesktop(const CString& StrUrl);
// Tests see the addresses instead of the desktop; returns the previous hook.
using LoginDesktopHook = std::function<bool(const CString&)>;
LoginDesktopHook SetLoginDesktopHookForTest(LoginDesktopHook fnHook);

// The configured LoginLeft link of the authentication component, when enabled.
void OpenConfiguredLoginLeftLink();
// The registration page: in the system browser when the window size "注册" has a zero
// width or height, else in a web dialog owned by pCaller (an open one comes forward).
void OpenRegistrationPage(CWnd* pCaller);
// The password page of "忘记密码?" in a web dialog owned by pCaller (an open one comes forward);
// nothing without an address.
void OpenForgotPasswordPage(CWnd* pCaller);
// The address of a login page: the configured one with regFrom=PC.
CString LoginPageAddress(const CString& StrUrl);

// The page commands a login dialog answers (GetUser, SkinFaceConfig, ShowUserAgreement,
// CloseCefCell) while nobody is logged in. GetUser answers pages of the service's hosts only.
// bTrade: ShowUserAgreement is answered without showing anything.
void RegisterLoginJsCommands(CWnd* pDialog, bool bTrade);
void UnregisterLoginJsCommands(CWnd* pDialog);
// The dialog's handler of a posted call (message 0xBD3, lParam the call, deleted here):
// CloseCefCell closes the calling browser's window; ShowUserAgreement shows the agreement.
LRESULT HandleLoginJsCall(LPARAM lParam);

// Notes the login window's handle (0 when it goes) for outside tools: "./trace.ini",
// section TRACE2, key HWND.
void WriteLoginTrace(HWND hWnd);
// Whether the login used the configured default account (its user name, and its password
// when one is configured).
bool IsConfiguredDefaultAccount(const CString& StrAccount, const CString& StrPassword);
