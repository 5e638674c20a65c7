// Menus inside the layer: the menu records behind HMENU, layout and drawing,
// tracking, and what the core, the frames and tests use. Qt is allowed here.
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "winuser.h"
#include "wingdi.h"
#include "atltypes.h"
#include "winmenu.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::res {
struct MenuTemplate;
}

namespace platform::ui {

// Registers the pop-up menu window class "#32768" on first use; true for that name.
bool RegisterMenuClass(LPCWSTR name);

// A menu built from a parsed resource template (what LoadMenuW does).
HMENU CreateMenuFromTemplate(const platform::res::MenuTemplate& tpl);

// ---- menu bars, for the core's default non-client handling ---------------------------------------
// The bar of a top-level window with a menu (GetMenu) lies directly above the
// client area (and its client edge), across the window between the side frames.
// MenuBarHeight: how many pixels the default WM_NCCALCSIZE reserves for a bar
//   `barWidth` wide (0: no menu); it may wrap onto more rows.
// PaintMenuBar: draws the bar into a window DC (`bar` in window coordinates),
//   as the default WM_NCPAINT should after the frame.
// MenuBarSysCommand: the default WM_SYSCOMMAND for SC_MOUSEMENU | hit code (HTMENU
//   or HTSYSMENU; lParam the screen point) and SC_KEYMENU (lParam the character,
//   0 for Alt or F10 alone, ' ' for the system menu). Tracks the menu modally;
//   true when it handled the command.
// MenuWindowDestroyed: the window is being destroyed; its menu goes with it.
int MenuBarHeight(HWND hwnd, int barWidth);
void PaintMenuBar(HWND hwnd, HDC hdc, const RECT& bar);
bool MenuBarSysCommand(HWND hwnd, WPARAM sysCommand, LPARAM lParam);
void MenuWindowDestroyed(HWND hwnd);

// ---- tests --------------------------------------------------------------------------------------
// When set, TrackPopupMenu(Ex) shows nothing: it sends the owner the same
// messages (WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP for the menu and for
// each sub-menu on the way to the picked item, WM_MENUSELECT, WM_EXITMENULOOP)
// and takes the command `hook` returns (0: dismissed). A disabled, separator or
// missing item counts as dismissed. Empty function: back to real pop-ups.
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
void SetMenuTrackHook(MenuTrackHook hook);
// Called from the menu loop once the loop is idle after a pop-up window was
// shown and painted (real pop-ups only). Tests drive the menu from here with
// simulated input (platform::test::Click on `popup`, KeyPress...).
using MenuPopupHook = std::function<void(HWND popup, HMENU menu)>;
void SetMenuPopupHook(MenuPopupHook hook);
// The window showing `menu` as a pop-up now, or null.
HWND MenuPopupWindow(HMENU menu);

// ---- for the MFC classes ------------------------------------------------------------------------
// The menu and owner of the innermost TrackPopupMenu, and the menu whose
// owner-drawn item is being measured (WM_MEASUREITEM does not say which).
HMENU TrackingMenu();
HWND TrackingOwner();
HMENU MeasuringMenu();

namespace menu {

struct Item {
    UINT type = MFT_STRING;       // MFT_*
    UINT state = 0;               // MFS_GRAYED (both bits), MFS_CHECKED, MFS_HILITE, MFS_DEFAULT
    UINT id = 0;
    HMENU sub = nullptr;
    HBITMAP bmpChecked = nullptr;
    HBITMAP bmpUnchecked = nullptr;
    HBITMAP bmpItem = nullptr;    // MIIM_BITMAP
    HBITMAP typeBitmap = nullptr; // the content of an MFT_BITMAP item
    ULONG_PTR data = 0;           // also the MF_OWNERDRAW value of AppendMenu
    std::wstring text;

    // Layout: pop-up client coordinates, or bar coordinates (origin at the bar's corner).
    RECT rect{};
    int tabX = 0;                 // shortcut-text column, from rect.left
    bool measured = false;        // owner-drawn size asked for
    SIZE odSize{};

    bool separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool ownerDraw() const { return (type & MFT_OWNERDRAW) != 0; }
    bool bitmap() const { return (type & MFT_BITMAP) != 0 && !ownerDraw(); }
    bool disabled() const { return (state & MFS_GRAYED) != 0; }
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;           // CreatePopupMenu
    bool system = false;          // a window's system menu
    std::vector<Item> items;
    DWORD style = 0;              // MENUINFO
    UINT cyMax = 0;
    HBRUSH back = nullptr;
    DWORD helpId = 0;
    ULONG_PTR menuData = 0;

    HWND popupWindow = nullptr;   // shown as a pop-up now
    HWND popupOwner = nullptr;    // who measures and draws its owner-drawn items
    SIZE size{};                  // pop-up client size
    int checkWidth = 0;           // pop-up check-mark column
    std::vector<int> barBreaks;   // x of MF_MENUBARBREAK lines in a pop-up
    bool layoutValid = false;
    int barWidth = -1;            // bar layout: the width it was laid out for
    int barHeight = 0;
};

Menu* Peek(HMENU h);              // null for null and stale handles
Menu* Lookup(HMENU h);            // the same, setting ERROR_INVALID_MENU_HANDLE
// The menu holding the item and its index: by position, or by command through
// the sub-menus (an item with that id first, a pop-up with that id last).
bool Locate(HMENU h, UINT item, bool byPosition, Menu** holder, int* index);
// After a change: lay out again, repaint an open pop-up.
void Changed(Menu* m);
int HilitedIndex(const Menu* m);

// ---- layout and drawing (menu_draw.cpp) --------------------------------------------------------
HFONT MenuFont(bool bold = false);
int PopupBorder();
// Measures (WM_MEASUREITEM to `owner` for owner-drawn items) and places the items.
void LayoutPopup(Menu* m, HWND owner);
void PaintPopup(HDC hdc, Menu* m, HWND owner);
void PaintPopupItem(HDC hdc, Menu* m, int index, HWND owner, UINT action);
int LayoutBar(Menu* m, HWND hwnd, int width);   // returns the height
void PaintBar(HDC hdc, Menu* m, HWND hwnd, const RECT& bar);
int ItemAt(const Menu* m, POINT local);         // -1 when none
// The mnemonic of an item's text ('&x'), 0 when none.
wchar_t Mnemonic(const std::wstring& text);

// ---- menu bars (menu_track.cpp) ----------------------------------------------------------------
bool BarRectOnScreen(HWND hwnd, RECT* rc);
void RedrawBar(HWND hwnd);

} // namespace menu

} // namespace platform::ui
