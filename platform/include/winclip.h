// The clipboard with Windows' calls, over the desktop clipboard (Qt's).
//
// Text: CF_UNICODETEXT is wchar_t text; CF_TEXT and CF_OEMTEXT are UTF-8 (the
// process's ANSI code page), both NUL-terminated; either one set is readable
// as the other. Line ends are "\r\n" in the program and "\n" on the desktop.
// Other HGLOBAL formats (registered ones included) travel as private bytes;
// GDI handle formats (CF_BITMAP, CF_PALETTE, CF_METAFILEPICT, CF_ENHMETAFILE)
// and delayed rendering (a NULL handle) are not supported.
//
// Change notification is emulated inside the program: when the clipboard
// changes (through these calls or another application), WM_DRAWCLIPBOARD is
// sent to the head of the viewer chain (each viewer passes it on, as on
// Windows) and WM_CLIPBOARDUPDATE is posted to every format listener.
//
// The clipboard belongs to the UI thread: from other threads OpenClipboard
// and IsClipboardFormatAvailable fail (ERROR_ACCESS_DENIED).
#pragma once

#include "wintypes.h"
#include "winmem.h"

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard owns `hMem` from here on (it is freed when the data is replaced).
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The handle stays the clipboard's: valid until the clipboard changes.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
int GetPriorityClipboardFormat(UINT* paFormatPriorityList, int cFormats);
// Counts changes of the clipboard's contents in this process's view.
DWORD GetClipboardSequenceNumber();
// Process-local names (case-insensitive), 0xC000-0xFFFF.
UINT RegisterClipboardFormatW(LPCWSTR lpszFormat);
int GetClipboardFormatNameW(UINT format, LPWSTR lpszFormatName, int cchMaxCount);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// The viewer chain: SetClipboardViewer makes hWndNewViewer the head (it gets
// WM_DRAWCLIPBOARD at once) and returns the previous head, which the viewer
// keeps to pass messages on. ChangeClipboardChain sends WM_CHANGECBCHAIN
// (wParam: removed window, lParam: its next) to the head.
HWND SetClipboardViewer(HWND hWndNewViewer);
HWND GetClipboardViewer();
BOOL ChangeClipboardChain(HWND hWndRemove, HWND hWndNewNext);
BOOL AddClipboardFormatListener(HWND hwnd);
BOOL RemoveClipboardFormatListener(HWND hwnd);

#define RegisterClipboardFormat RegisterClipboardFormatW
#define GetClipboardFormatName GetClipboardFormatNameW
