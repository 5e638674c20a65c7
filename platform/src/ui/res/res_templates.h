// Parsed resources as the rest of the layer uses them: dialog templates,
// menus, accelerator tables and string tables, looked up by number.
// The resource loader (res_*.cpp) fills these from the program's resource files.
#pragma once

#include "wintypes.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::res {

struct DialogControl {
    int id = -1;                  // IDC_STATIC is -1
    std::wstring className;       // "Static", "Button", "Edit", "ComboBox", "ListBox", "SysListView32", ...
    std::wstring text;
    DWORD style = 0;              // WS_CHILD | WS_VISIBLE are implied unless the file says otherwise
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
};

struct DialogTemplate {
    UINT id = 0;
    std::wstring caption;
    std::wstring fontFace;        // e.g. L"宋体"
    int fontPointSize = 9;
    int fontWeight = 400;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    UINT menuId = 0;
    std::vector<DialogControl> controls;
};

struct MenuItem {
    std::wstring text;            // with '&' mnemonics and "\t" accelerator text; empty for separators
    UINT id = 0;
    UINT flags = 0;               // MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_HELP ...
    std::vector<MenuItem> children;  // for MF_POPUP
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItem> items;
};

// A tool bar: its bitmap has the same id (one cell per button, left to right);
// button ids in order, 0 for a separator (ID_SEPARATOR).
struct ToolbarTemplate {
    UINT id = 0;
    int width = 16, height = 15;  // cell size in pixels
    std::vector<UINT> buttons;
};

struct AccelEntry {
    BYTE fVirt = 0;               // FVIRTKEY | FSHIFT | FCONTROL | FALT | FNOINVERT
    WORD key = 0;
    WORD cmd = 0;
};

// Lookups by number; null when the program has no such resource.
const DialogTemplate* FindDialog(UINT id);
const MenuTemplate* FindMenu(UINT id);
const std::vector<AccelEntry>* FindAccelerators(UINT id);
const std::wstring* FindString(UINT id);
// Raw bytes of a file resource (bitmaps, icons, cursors, zip archives, custom types).
bool FindRaw(LPCWSTR type, UINT id, const std::vector<unsigned char>** bytes);
const ToolbarTemplate* FindToolbar(UINT id);

} // namespace platform::res
