// What the login dialogs share beyond the login itself: their links and pages, the page
// commands of the pages they open, the handle note for outside tools and the default account.
#pragma once

#include "afx.h"

#include <functional>
#include <string>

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
// Closes the web dialogs those pages opened (they go with the main window).
void CloseLoginPageDialogs();
// The address of a login page: the configured one with regFrom=PC.
CString LoginPageAddress(const CString& StrUrl);

// What the login dialogs' page commands share (RegisterNewLoginJsCommands and
// RegisterTradeLoginJsCommands build their tables; GetUser answers pages of the service's
// hosts only).
// GetUser: the login page's user record (user id -1); false once someone is logged in, when
// the frame answers.
bool BuildLoginPageUser(std::string& strResult);
// CloseCefCell: posts the call to the dialog with the page function that cefFunction names;
// false (the reason in strResult) without one, or once someone is logged in.
bool PostLoginCloseCefCell(CWnd* pDialog, int iBrowserId, const std::string& strCommand,
                           const std::string& strContent, const std::string& strParams, std::string& strResult);
// The dialog's handler of a posted call (message 0xBD3, lParam the call, deleted here):
// CloseCefCell closes the calling browser's window.
LRESULT HandleLoginJsCall(LPARAM lParam);

// Notes the login window's handle (0 when it goes) for outside tools: "./trace.ini",
// section TRACE2, key HWND.
void WriteLoginTrace(HWND hWnd);
// Whether the login used the configured default account (its user name, and its password
// when one is configured).
bool IsConfiguredDefaultAccount(const CString& StrAccount, const CString& StrPassword);
