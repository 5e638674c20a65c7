// Menus: the user32-shaped C API. HMENU values are handles of our own table
// (slot plus generation), so a destroyed menu's handle is refused by every call.
// Menus belong to the UI thread. Pop-up menus and menu bars are drawn by the
// layer (classic look); owner-drawn items get WM_MEASUREITEM/WM_DRAWITEM.
#pragma once

#include "wintypes.h"
#include "winconst.h"

// GetMenuDefaultItem flags
#ifndef GMDI_USEDISABLED
#define GMDI_USEDISABLED 0x0001
#define GMDI_GOINTOPOPUPS 0x0002
#endif

// ---- creating and destroying ----------------------------------------------------------------
HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();  // a drop-down, sub- or shortcut menu
// Destroys the menu and, recursively, the sub-menus of its items.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
// From the program's resources: MAKEINTRESOURCE(id) or "#id". A menu bar whose
// pop-ups are pop-up menus.
HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName);
#define LoadMenu LoadMenuW

// ---- items ----------------------------------------------------------------------------------------
// MF_BYCOMMAND looks through the sub-menus too; MF_BYPOSITION counts from 0.
// MF_STRING: lpNewItem is the text ('&' mnemonics, "\t" before the shortcut text);
// MF_BITMAP: an HBITMAP; MF_OWNERDRAW: the item data of WM_MEASUREITEM/WM_DRAWITEM;
// MF_POPUP: uIDNewItem is the sub-menu.
BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
BOOL InsertMenuItemW(HMENU hMenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmi);
// Replaces the item; a sub-menu it had is destroyed unless it stays the item's sub-menu.
BOOL ModifyMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);  // keeps the item's sub-menu
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);  // destroys it
#define AppendMenu AppendMenuW
#define InsertMenu InsertMenuW
#define InsertMenuItem InsertMenuItemW
#define ModifyMenu ModifyMenuW

int GetMenuItemCount(HMENU hMenu);                 // -1 for an invalid menu
UINT GetMenuItemID(HMENU hMenu, int nPos);         // (UINT)-1 for pop-ups and bad positions
HMENU GetSubMenu(HMENU hMenu, int nPos);
// Copies the text (with '&' and "\t..."); the length without terminator. lpString NULL: the length.
int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags);
#define GetMenuString GetMenuStringW
// MF_* flags of the item; for a pop-up the high byte is its item count. (UINT)-1 if missing.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// The previous state (MF_CHECKED/MF_UNCHECKED; MF_ENABLED/MF_GRAYED/MF_DISABLED), -1 if missing.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
// Checks one item of first..last (ids or positions) with a radio bullet, unchecks the others.
BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite);

BOOL GetMenuItemInfoW(HMENU hMenu, UINT item, BOOL fByPosition, LPMENUITEMINFOW lpmii);
BOOL SetMenuItemInfoW(HMENU hMenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmii);
#define GetMenuItemInfo GetMenuItemInfoW
#define SetMenuItemInfo SetMenuItemInfoW
BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked, HBITMAP hBitmapChecked);
LONG GetMenuCheckMarkDimensions();  // MAKELONG(cx, cy)
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);  // uItem (UINT)-1: none
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
BOOL GetMenuInfo(HMENU hMenu, LPMENUINFO lpmi);
BOOL SetMenuInfo(HMENU hMenu, LPCMENUINFO lpmi);
BOOL SetMenuContextHelpId(HMENU hMenu, DWORD dwContextHelpId);
DWORD GetMenuContextHelpId(HMENU hMenu);

// Where an item is shown (screen coordinates): an item of hWnd's menu bar, or of
// an open pop-up (hWnd may be NULL). FALSE when the menu is not on screen.
BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);
// The position of the item at ptScreen, -1 if none.
int MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT ptScreen);

// ---- menu bars and the system menu -----------------------------------------------------------
// A top-level window's menu bar, shown below its caption. The window owns it:
// it is destroyed with the window unless replaced first.
HMENU GetMenu(HWND hWnd);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
BOOL DrawMenuBar(HWND hWnd);
// The window's copy of the standard system menu (restore, move, size, minimise,
// maximise, close; WM_SYSCOMMAND ids). bRevert TRUE drops the copy and returns NULL.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);

// ---- pop-up menus --------------------------------------------------------------------------------
// Shows the menu at (x, y) (screen) and returns when it is closed, keeping the
// message loop going (timers, painting, posted messages). hWnd, the owner, gets
// WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP before each pop-up opens,
// WM_MENUSELECT, WM_MEASUREITEM/WM_DRAWITEM for owner-drawn items, WM_EXITMENULOOP,
// then the chosen command as a posted WM_COMMAND. With TPM_RETURNCMD the command
// is returned instead (0 when dismissed); TPM_NONOTIFY drops the notifications.
// TPM_RIGHTBUTTON lets the right button choose too. nReserved/prcRect are ignored.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
// lptpm->rcExclude (screen) is kept clear; TPM_VERTICAL prefers moving vertically.
BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm);
// Closes the menu being tracked (as if dismissed).
BOOL EndMenu();
