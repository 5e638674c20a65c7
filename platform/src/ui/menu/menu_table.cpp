// The HMENU table and the item functions of the menu API.
#include "menu_internal.h"
#include "ui/res/res_templates.h"
#include "core/core_internal.h"
#include "winerror.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <map>

#ifndef ERROR_CHILD_WINDOW_MENU
#define ERROR_CHILD_WINDOW_MENU 1436L
#endif

namespace platform::ui::menu {

namespace {

// Handle value = 0x20000000 + slot * 4, generation in the upper 32 bits: never a
// small number or a window handle, and a reused slot gets a new generation.
struct MenuSlot {
    // Owned by the slot and freed by FreeMenu; null while the slot waits in the free list.
    Menu* menu = nullptr;
    // Starts at 1, so the upper half of a new slot's handle isn't 0, and a handle cut down to 32
    // bits doesn't pass for the full one.
    uint32_t gen = 1;
};
std::vector<MenuSlot> g_menuSlots;
std::vector<uint32_t> g_freeMenuSlots;
constexpr uintptr_t kMenuBase = 0x20000000u;

// Checks the form of the handle only; callers still compare the slot with the table size and the
// generation with the slot's. The low half must lie in 0x20000000 to 0x3FFFFFFF and be a multiple
// of 4 from the base. For example 0x12000000C splits into slot 3 and generation 1, while null
// falls below the base and fails.
bool DecodeMenu(HMENU h, uint32_t* slot, uint32_t* gen)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    uintptr_t low = v & 0xffffffffu;
    if (low < kMenuBase || low >= 2 * kMenuBase || (low - kMenuBase) % 4u)
        return false;
    *slot = uint32_t((low - kMenuBase) / 4u);
    *gen = uint32_t(v >> 32);
    return true;
}

// The new menu belongs to the caller until it is hung into another menu or given to a window.
// Growing g_menuSlots moves the slots but not the Menu objects, which are allocated one by one, so
// a Menu pointer stays valid while further menus are created.
HMENU NewMenu(bool popup)
{
    uint32_t slot;
    if (!g_freeMenuSlots.empty()) {
        slot = g_freeMenuSlots.back();
        g_freeMenuSlots.pop_back();
    } else {
        slot = uint32_t(g_menuSlots.size());
        g_menuSlots.push_back({});
    }
    auto* m = new Menu;
    m->popup = popup;
    m->handle = reinterpret_cast<HMENU>((uintptr_t(g_menuSlots[slot].gen) << 32) | (kMenuBase + uintptr_t(slot) * 4u));
    g_menuSlots[slot].menu = m;
    return m->handle;
}

// Frees this one menu and leaves its sub-menus alone; DestroyTree takes care of those. A stale
// handle is ignored, so freeing twice does no harm to a menu that has taken over the slot.
void FreeMenu(HMENU h)
{
    uint32_t slot, gen;
    if (!DecodeMenu(h, &slot, &gen) || slot >= g_menuSlots.size() || g_menuSlots[slot].gen != gen)
        return;
    delete g_menuSlots[slot].menu;
    g_menuSlots[slot].menu = nullptr;
    // Raising the generation makes the remaining copies of the handle stale at once, before the
    // slot can be used again.
    g_menuSlots[slot].gen++;
    g_freeMenuSlots.push_back(slot);
}

} // namespace

// Leaves the last error untouched, which suits internal walks where a dead sub-menu handle is
// normal. A sub-menu can be destroyed on its own while its parent item still names it: the handle
// says generation 1, the slot says 2, and the result is null.
Menu* Peek(HMENU h)
{
    uint32_t slot, gen;
    if (!h || !DecodeMenu(h, &slot, &gen) || slot >= g_menuSlots.size() || g_menuSlots[slot].gen != gen)
        return nullptr;
    return g_menuSlots[slot].menu;
}

namespace {

// Windows whose menu bar or system menu we made: destroyed with the window.
std::map<HWND, HMENU> g_barMenus;
// Filled by GetSystemMenu on first request, whereas g_barMenus is filled by GetMenu and SetMenu.
// The same bar menu may stand under two windows there, so look at the other entries before
// destroying it for one of them.
std::map<HWND, HMENU> g_systemMenus;

// Destroys a menu with the sub-menus below it. A null or stale handle does nothing, so callers
// needn't check first.
void DestroyTree(HMENU h, int depth)
{
    Menu* m = Peek(h);
    if (!m || depth > 64)
        return;
    // The sub-menu handles are copied out because FreeMenu deletes the items that hold them.
    std::vector<HMENU> subs;
    for (const Item& it : m->items)
        if (it.sub && it.sub != h)
            subs.push_back(it.sub);
    if (m->popupWindow && IsWindow(m->popupWindow))
        ShowWindow(m->popupWindow, SW_HIDE);  // the tracker closes it; nothing of ours shows meanwhile
    // The parent is freed before its sub-menus, so a ring of menus ends by itself: when the walk
    // comes back to this handle, Peek finds it stale.
    FreeMenu(h);
    for (HMENU s : subs)
        DestroyTree(s, depth + 1);
}

// Menu bars and system menus of windows still there when the process ends go with it:
// nothing can show them any more, and the menu slots that hold them are freed after this.
struct WindowMenusAtExit {
    // Objects in one source file are destroyed in reverse order of their construction. This object
    // must therefore stay below the slot table and both maps, or the walk would read containers
    // that are already gone.
    ~WindowMenusAtExit()
    {
        for (auto* map : {&g_barMenus, &g_systemMenus}) {
            // A menu listed for two windows is freed at the first entry; at the second its handle
            // is stale and FreeTree returns at once.
            for (const auto& entry : *map)
                FreeTree(entry.second, 0);
            map->clear();
        }
    }
    // Frees the menu objects only: at exit no window is shown or hidden any more.
    static void FreeTree(HMENU h, int depth)
    {
        Menu* m = Peek(h);
        if (!m || depth > 64)
            return;
        std::vector<HMENU> subs;
        for (const Item& it : m->items)
            if (it.sub && it.sub != h)
                subs.push_back(it.sub);
        FreeMenu(h);
        for (HMENU s : subs)
            FreeTree(s, depth + 1);
    }
} g_windowMenusAtExit;

// Windows gone without telling us: their menus go as Windows would have done.
void PurgeDeadWindows()
{
    // Called when menus are created or tested and when a window's bar or system menu is requested
    // or set, so leftovers don't pile up. The item functions don't call it.
    for (auto* map : {&g_barMenus, &g_systemMenus}) {
        for (auto it = map->begin(); it != map->end();) {
            if (!IsWindow(it->first)) {
                DestroyTree(it->second, 0);
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Searches depth first in item order and writes holder and index only on success. Peek gives null
// for a dead sub-menu, which counts as not found.
bool LocateIn(Menu* m, UINT id, Menu** holder, int* index, int depth)
{
    if (!m || depth > 64)
        return false;
    // A pop-up with the wanted id is only remembered while the rest of the menu is searched. In a
    // menu with a pop-up of id 5 followed by a command of id 5, the command is the one returned;
    // without the command, it is the pop-up.
    Menu* popupHolder = nullptr;
    int popupIndex = -1;
    for (int i = 0; i < int(m->items.size()); ++i) {
        Item& it = m->items[size_t(i)];
        if (it.sub) {
            if (LocateIn(Peek(it.sub), id, holder, index, depth + 1))
                return true;
            if (it.id == id && !popupHolder) {
                popupHolder = m;
                popupIndex = i;
            }
        } else if (it.id == id) {
            *holder = m;
            *index = i;
            return true;
        }
    }
    if (popupHolder) {
        *holder = popupHolder;
        *index = popupIndex;
        return true;
    }
    return false;
}

// An item as AppendMenu/InsertMenu/ModifyMenu describe it.
bool ItemFromFlags(UINT flags, UINT_PTR idNew, LPCWSTR newItem, Item* out)
{
    Item it;
    // The MF_ break and justify flags have the same values as their MFT_ counterparts, so they can
    // be stored as type bits directly.
    it.type = flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY);
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    // The order decides when several flags are given: separator first, then owner-drawn, then
    // bitmap, and text last. It also decides how newItem is read, as a plain value, a bitmap
    // handle or a string.
    if (flags & MF_SEPARATOR) {
        it.type |= MFT_SEPARATOR;
    } else if (flags & MF_OWNERDRAW) {
        it.type |= MFT_OWNERDRAW;
        it.data = reinterpret_cast<ULONG_PTR>(newItem);
    } else if (flags & MF_BITMAP) {
        it.type |= MFT_BITMAP;
        it.typeBitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(newItem));
    } else if (newItem) {
        // The text is copied, so the caller's buffer may go away after the call. A null pointer
        // leaves the text empty.
        it.text = newItem;
    }
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idNew);
        // With MF_POPUP the id parameter carries a menu handle. A dead one fails the whole call
        // before *out is written.
        Menu* sm = Peek(sub);
        if (!sm) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        sm->popup = true;
        it.sub = sub;
        // The id is the low half of the handle, so a pop-up can be found by command under that
        // value: handle 0x12000000C gives id 0x2000000C.
        it.id = UINT(idNew);
    } else {
        it.id = UINT(idNew);
    }
    *out = std::move(it);
    return true;
}

// Keeps the rule that a menu has at most one default item. Passing -1 for keep matches no index
// and so clears them all.
void ClearOtherDefaults(Menu* m, int keep)
{
    for (int i = 0; i < int(m->items.size()); ++i)
        if (i != keep)
            m->items[size_t(i)].state &= ~UINT(MFS_DEFAULT);
}

// Copies a string into a caller's buffer of `cch` characters; the count copied.
int CopyOut(const std::wstring& s, LPWSTR buf, int cch)
{
    if (!buf || cch <= 0)
        return 0;
    // cch counts the terminator, so "Open" with room for 3 becomes "Op" and the result is 2.
    int n = std::min(int(s.size()), cch - 1);
    wmemcpy(buf, s.data(), size_t(n));
    buf[n] = 0;
    return n;
}

// Accepts the shorter structure that ends before hbmpItem. Code that touches that field must check
// for the full size first, as ApplyInfo and GetMenuItemInfoW do.
bool InfoSizeOk(UINT cbSize)
{
    return cbSize >= offsetof(MENUITEMINFOW, hbmpItem);
}

// Applies the MENUITEMINFO fields named by fMask to an item.
bool ApplyInfo(Item& it, Menu* holder, int index, const MENUITEMINFOW* mi)
{
    UINT mask = mi->fMask;
    if ((mask & MIIM_BITMAP) && mi->cbSize < sizeof(MENUITEMINFOW))
        mask &= ~UINT(MIIM_BITMAP);
    // The sub-menu handle is checked before anything is changed. A bad handle then leaves the item
    // and the default marks of its neighbours as they were.
    if (mask & MIIM_SUBMENU) {
        if (mi->hSubMenu && !Peek(mi->hSubMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
    }
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) {
        // The type is replaced, not merged, so callers who want to add one flag must read the old
        // type first. MF_POPUP is taken out because a sub-menu is known by the item's sub handle.
        it.type = mi->fType & ~UINT(MF_POPUP);
        if (it.separator()) {
            it.text.clear();
        }
    }
    if (mask & MIIM_TYPE) {
        // MIIM_TYPE gives dwTypeData a meaning that depends on the new type. For an owner-drawn
        // item it is the item data, unless MIIM_DATA is set too; then dwItemData wins further
        // down.
        if (it.ownerDraw()) {
            if (!(mask & MIIM_DATA))
                it.data = reinterpret_cast<ULONG_PTR>(mi->dwTypeData);
        } else if (it.type & MFT_BITMAP) {
            it.typeBitmap = reinterpret_cast<HBITMAP>(mi->dwTypeData);
        } else if (!it.separator()) {
            it.text = mi->dwTypeData ? mi->dwTypeData : L"";
        }
    }
    if (mask & MIIM_STRING)
        it.text = mi->dwTypeData ? mi->dwTypeData : L"";
    if (mask & MIIM_BITMAP)
        it.bmpItem = mi->hbmpItem;
    if (mask & MIIM_ID)
        it.id = mi->wID;
    if (mask & MIIM_STATE) {
        it.state = mi->fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
        // The holder is null when the item isn't in a list yet, because its neighbours can't be
        // cleared by index at that point. InsertMenuItemW does this after the insertion.
        if ((it.state & MFS_DEFAULT) && holder)
            ClearOtherDefaults(holder, index);
    }
    if (mask & MIIM_SUBMENU) {
        it.sub = mi->hSubMenu;
        if (Menu* sm = Peek(it.sub))
            sm->popup = true;
    }
    if (mask & MIIM_CHECKMARKS) {
        it.bmpChecked = mi->hbmpChecked;
        it.bmpUnchecked = mi->hbmpUnchecked;
    }
    if (mask & MIIM_DATA)
        it.data = mi->dwItemData;
    // The size of an owner-drawn item may depend on what just changed, so it has to be asked for
    // again.
    it.measured = false;
    return true;
}

// Builds the item completely, with its whole sub-menu, before adding it to the parent.
void AppendFromTemplate(Menu* m, const platform::res::MenuItem& src)
{
    Item it;
    UINT f = src.flags;
    it.type = f & (MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP | MF_OWNERDRAW | MFT_RADIOCHECK);
    it.state = f & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFS_DEFAULT);
    if (f & MF_SEPARATOR) {
        it.type |= MFT_SEPARATOR;
    } else {
        it.text = src.text;
        it.id = src.id;
    }
    if (f & MF_POPUP) {
        it.sub = NewMenu(true);
        Menu* sm = Peek(it.sub);
        for (const auto& child : src.children)
            AppendFromTemplate(sm, child);
        // A pop-up without an id in the template gets the low half of its handle, the same as one
        // added through ItemFromFlags.
        if (!src.id)
            it.id = UINT(reinterpret_cast<UINT_PTR>(it.sub));
    }
    m->items.push_back(std::move(it));
}

// Tells the two uses of GWLP_ID apart: for a child window it is the control id, so it must not be
// read as a menu there.
bool IsChildWindow(HWND hWnd)
{
    return (GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) != 0;
}

} // namespace

// For the API entry points, where callers expect a last error on a bad handle; walks inside the
// layer use Peek.
Menu* Lookup(HMENU h)
{
    Menu* m = Peek(h);
    if (!m)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

// By position only this menu is looked at, by command the sub-menus as well. The holder may thus
// be another menu than h, and a caller that changes the item must work on the holder. A position
// past the end fails without setting a last error.
bool Locate(HMENU h, UINT item, bool byPosition, Menu** holder, int* index)
{
    Menu* m = Lookup(h);
    if (!m)
        return false;
    if (byPosition) {
        if (item >= m->items.size())
            return false;
        *holder = m;
        *index = int(item);
        return true;
    }
    return LocateIn(m, item, holder, index, 0);
}

// No bar is -1 wide, so this value forces a new bar layout. An open pop-up is repainted, but a bar
// on screen isn't touched; that takes DrawMenuBar.
void Changed(Menu* m)
{
    m->layoutValid = false;
    m->barWidth = -1;
    if (m->popupWindow && IsWindow(m->popupWindow))
        InvalidateRect(m->popupWindow, nullptr, TRUE);
}

int HilitedIndex(const Menu* m)
{
    for (int i = 0; i < int(m->items.size()); ++i)
        if (m->items[size_t(i)].state & MFS_HILITE)
            return i;
    return -1;
}

} // namespace platform::ui::menu

namespace platform::ui {

using namespace menu;

HMENU CreateMenuFromTemplate(const platform::res::MenuTemplate& tpl)
{
    // The top level is created as a bar, the levels below as pop-ups. A template meant as a
    // context menu is therefore usually shown through GetSubMenu, not through this handle.
    HMENU h = NewMenu(false);
    Menu* m = Peek(h);
    for (const auto& item : tpl.items)
        AppendFromTemplate(m, item);
    return h;
}

void MenuWindowDestroyed(HWND hwnd)
{
    for (auto* map : {&g_barMenus, &g_systemMenus}) {
        auto it = map->find(hwnd);
        if (it == map->end())
            continue;
        HMENU h = it->second;
        // The entry goes before the search for other users; otherwise it would find itself and the
        // menu would never be destroyed.
        map->erase(it);
        // A bar menu already moved to another window stays with that window.
        bool elsewhere = false;
        for (auto& [w, other] : g_barMenus)
            elsewhere |= other == h;
        if (!elsewhere)
            DestroyTree(h, 0);
    }
}

} // namespace platform::ui

using namespace platform::ui::menu;

// ---- creating and destroying ------------------------------------------------------------------------
HMENU CreateMenu()
{
    PurgeDeadWindows();
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    PurgeDeadWindows();
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU hMenu)
{
    if (!Lookup(hMenu))
        return FALSE;
    // The window entries are dropped first, so neither map leads to a dead menu. The window still
    // keeps the old value under GWLP_ID, but GetMenu sees that it is stale and answers null.
    for (auto* map : {&g_barMenus, &g_systemMenus}) {
        for (auto it = map->begin(); it != map->end();) {
            if (it->second == hMenu)
                it = map->erase(it);
            else
                ++it;
        }
    }
    DestroyTree(hMenu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu)
{
    // Purging first makes the menu of a window that has vanished count as gone.
    PurgeDeadWindows();
    return Peek(hMenu) != nullptr;
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR lpMenuName)
{
    UINT id = 0;
    // The id may come as a small integer in the pointer or as text such as "#128", read as decimal
    // 128. Any other name, as well as null, leaves id at 0 and fails as not found. Each successful
    // call builds a new menu that the caller owns.
    if (IS_INTRESOURCE(lpMenuName)) {
        id = UINT(reinterpret_cast<uintptr_t>(lpMenuName));
    } else if (lpMenuName && lpMenuName[0] == L'#') {
        id = UINT(wcstoul(lpMenuName + 1, nullptr, 10));
    }
    const platform::res::MenuTemplate* tpl = id ? platform::res::FindMenu(id) : nullptr;
    if (!tpl) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return platform::ui::CreateMenuFromTemplate(*tpl);
}

// ---- items ----------------------------------------------------------------------------------------------
BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    Menu* m = Lookup(hMenu);
    Item it;
    if (!m || !ItemFromFlags(uFlags, uIDNewItem, lpNewItem, &it))
        return FALSE;
    m->items.push_back(std::move(it));
    Changed(m);
    return TRUE;
}

BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    Menu* m = Lookup(hMenu);
    Item it;
    if (!m || !ItemFromFlags(uFlags, uIDNewItem, lpNewItem, &it))
        return FALSE;
    Menu* holder = m;
    int index = int(m->items.size());
    // A position past the end, such as -1, appends. By command, the new item goes in front of the
    // one found, possibly inside a sub-menu, and an unknown command is an error.
    if (uFlags & MF_BYPOSITION) {
        if (uPosition < m->items.size())
            index = int(uPosition);
    } else if (!Locate(hMenu, uPosition, false, &holder, &index)) {
        return FALSE;
    }
    holder->items.insert(holder->items.begin() + index, std::move(it));
    Changed(holder);
    return TRUE;
}

BOOL InsertMenuItemW(HMENU hMenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmi)
{
    Menu* m = Lookup(hMenu);
    if (!m)
        return FALSE;
    if (!lpmi || !InfoSizeOk(lpmi->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Menu* holder = m;
    int index = int(m->items.size());
    if (fByPosition) {
        if (item < m->items.size())
            index = int(item);
    } else if (!Locate(hMenu, item, false, &holder, &index)) {
        return FALSE;
    }
    Item it;
    if (!ApplyInfo(it, nullptr, -1, lpmi))
        return FALSE;
    holder->items.insert(holder->items.begin() + index, std::move(it));
    // The index is now valid in the list, so the other default marks can be cleared without losing
    // the new one.
    if (holder->items[size_t(index)].state & MFS_DEFAULT)
        ClearOtherDefaults(holder, index);
    Changed(holder);
    return TRUE;
}

BOOL ModifyMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    Menu* holder;
    int index;
    if (!Locate(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &holder, &index))
        return FALSE;
    Item it;
    if (!ItemFromFlags(uFlags, uIDNewItem, lpNewItem, &it))
        return FALSE;
    // The item is built anew from the flags, so leaving out MF_GRAYED or MF_CHECKED clears that
    // state.
    Item& old = holder->items[size_t(index)];
    // What the flags cannot say stays: check-mark bitmaps, the item bitmap, data, default.
    it.bmpChecked = old.bmpChecked;
    it.bmpUnchecked = old.bmpUnchecked;
    it.bmpItem = old.bmpItem;
    if (!it.ownerDraw())
        it.data = old.data;
    it.state |= old.state & (MFS_DEFAULT | MFS_HILITE);
    // Noted before the move overwrites it. The old sub-menu is destroyed only if the new item
    // doesn't name the same handle, so a pop-up can be renamed by passing its own handle with
    // MF_POPUP.
    HMENU oldSub = old.sub;
    old = std::move(it);
    if (oldSub && oldSub != holder->items[size_t(index)].sub)
        DestroyTree(oldSub, 0);
    Changed(holder);
    return TRUE;
}

// Takes the item out but leaves its sub-menu alive, for use elsewhere or for the caller to
// destroy. DeleteMenu is the variant that destroys it.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    Menu* holder;
    int index;
    if (!Locate(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &holder, &index))
        return FALSE;
    holder->items.erase(holder->items.begin() + index);
    Changed(holder);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    Menu* holder;
    int index;
    if (!Locate(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &holder, &index))
        return FALSE;
    HMENU sub = holder->items[size_t(index)].sub;
    holder->items.erase(holder->items.begin() + index);
    Changed(holder);
    // The item is already gone from the holder when its sub-menu is destroyed. The comparison
    // keeps a menu that contains itself from being destroyed by deleting that one item.
    if (sub && sub != hMenu)
        DestroyTree(sub, 0);
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu)
{
    Menu* m = Lookup(hMenu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    Menu* m = Lookup(hMenu);
    if (!m || nPos < 0 || size_t(nPos) >= m->items.size())
        return UINT(-1);
    const Item& it = m->items[size_t(nPos)];
    // A sub-menu item reports -1 although it has an id of its own, and AfxUpdateMenuCommandUI
    // depends on that to recognize pop-ups.
    return it.sub ? UINT(-1) : it.id;
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    Menu* m = Lookup(hMenu);
    if (!m || nPos < 0 || size_t(nPos) >= m->items.size())
        return nullptr;
    HMENU sub = m->items[size_t(nPos)].sub;
    // A sub-menu destroyed on its own leaves a stale handle in the item; callers get null instead
    // of that handle.
    return Peek(sub) ? sub : nullptr;
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags)
{
    Menu* holder;
    int index;
    // The buffer is emptied before the search, so it holds a valid empty string even when the item
    // isn't found or has no text.
    if (lpString && cchMax > 0)
        lpString[0] = 0;
    if (!Locate(hMenu, uIDItem, (flags & MF_BYPOSITION) != 0, &holder, &index))
        return 0;
    const Item& it = holder->items[size_t(index)];
    if (it.separator() || it.ownerDraw() || it.bitmap())
        return 0;
    if (!lpString)
        return int(it.text.size());
    return CopyOut(it.text, lpString, cchMax);
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    Menu* holder;
    int index;
    if (!Locate(hMenu, uId, (uFlags & MF_BYPOSITION) != 0, &holder, &index))
        return UINT(-1);
    const Item& it = holder->items[size_t(index)];
    UINT f = (it.type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP |
                         MFT_RADIOCHECK)) |
             (it.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT));
    // For a pop-up the low byte holds the flags and the next byte the item count: an enabled
    // pop-up with 3 items gives 0x0310. The count is capped at 255 to fit, and flags above the low
    // byte, such as MF_HELP, are left out.
    if (Menu* sm = Peek(it.sub))
        return (UINT(std::min<size_t>(sm->items.size(), 0xFF)) << 8) | ((f | MF_POPUP) & 0xFF);
    return f;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    Menu* holder;
    int index;
    if (!Locate(hMenu, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0, &holder, &index))
        return DWORD(-1);
    Item& it = holder->items[size_t(index)];
    DWORD old = it.state & MF_CHECKED;
    it.state = (it.state & ~UINT(MF_CHECKED)) | (uCheck & MF_CHECKED);
    // Command updates set the same state again and again, so the layout is thrown away only on a
    // real change. The result is the state before: MF_CHECKED or 0, or -1 for an unknown item.
    if (old != (it.state & MF_CHECKED))
        Changed(holder);
    return old;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    Menu* holder;
    int index;
    if (!Locate(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0, &holder, &index))
        return -1;
    Item& it = holder->items[size_t(index)];
    UINT old = it.state & (MF_GRAYED | MF_DISABLED);
    it.state = (it.state & ~UINT(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    if (old != (it.state & (MF_GRAYED | MF_DISABLED)))
        Changed(holder);
    // Returns the state before, so 0 means the item was enabled, not that the call failed. Failure
    // is -1.
    return BOOL(old);
}

BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags)
{
    Menu* holder;
    int index;
    bool byPos = (flags & MF_BYPOSITION) != 0;
    if (!Locate(hMenu, check, byPos, &holder, &index))
        return FALSE;
    // Works in the menu that holds the checked item. With first 10, last 12 and check 11, items 10
    // and 12 lose their mark and 11 gets the bullet. Sub-menus and separators are passed over even
    // if their key lies in the range.
    for (int i = 0; i < int(holder->items.size()); ++i) {
        Item& it = holder->items[size_t(i)];
        UINT key = byPos ? UINT(i) : it.id;
        if (key < first || key > last || it.sub || it.separator())
            continue;
        if (i == index) {
            it.state |= MFS_CHECKED;
            it.type |= MFT_RADIOCHECK;
        } else {
            it.state &= ~UINT(MFS_CHECKED);
        }
    }
    Changed(holder);
    return TRUE;
}

BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite)
{
    Menu* holder;
    int index;
    if (!Locate(hMenu, uIDHiliteItem, (uHilite & MF_BYPOSITION) != 0, &holder, &index))
        return FALSE;
    Item& it = holder->items[size_t(index)];
    it.state = (it.state & ~UINT(MF_HILITE)) | (uHilite & MF_HILITE);
    // Highlighting doesn't change any sizes, so for the window's own bar a redraw is enough and
    // the layout is kept. Other menus go through Changed.
    if (hWnd && GetMenu(hWnd) == hMenu)
        RedrawBar(hWnd);
    else
        Changed(holder);
    return TRUE;
}

BOOL GetMenuItemInfoW(HMENU hMenu, UINT item, BOOL fByPosition, LPMENUITEMINFOW lpmii)
{
    if (!lpmii || !InfoSizeOk(lpmii->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Menu* holder;
    int index;
    if (!Locate(hMenu, item, fByPosition != FALSE, &holder, &index))
        return FALSE;
    const Item& it = holder->items[size_t(index)];
    UINT mask = lpmii->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        lpmii->fType = it.type;
    // Decides whether dwTypeData is a text buffer. For the other kinds MIIM_TYPE stores the item
    // data or the bitmap handle in that field, and no characters are copied.
    bool stringItem = !it.separator() && !it.ownerDraw() && !it.bitmap();
    if (mask & MIIM_TYPE) {
        if (it.ownerDraw()) {
            lpmii->dwTypeData = reinterpret_cast<LPWSTR>(it.data);
        } else if (it.bitmap()) {
            lpmii->dwTypeData = reinterpret_cast<LPWSTR>(it.typeBitmap);
        } else if (!stringItem) {
            lpmii->cch = 0;
        }
    }
    if ((mask & MIIM_STRING) || ((mask & MIIM_TYPE) && stringItem)) {
        if (!stringItem) {
            if (lpmii->dwTypeData && lpmii->cch)
                lpmii->dwTypeData[0] = 0;
            lpmii->cch = 0;
        } else if (!lpmii->dwTypeData || lpmii->cch == 0) {
            // Asks for the length only. For "Open" cch becomes 4; the caller then passes a buffer
            // with cch 5, one more for the terminator, and gets 4 back.
            lpmii->cch = UINT(it.text.size());
        } else {
            lpmii->cch = UINT(CopyOut(it.text, lpmii->dwTypeData, int(lpmii->cch)));
        }
    }
    if ((mask & MIIM_BITMAP) && lpmii->cbSize >= sizeof(MENUITEMINFOW))
        lpmii->hbmpItem = it.bmpItem;
    if (mask & MIIM_ID)
        lpmii->wID = it.id;
    if (mask & MIIM_STATE)
        lpmii->fState = it.state;
    if (mask & MIIM_SUBMENU)
        lpmii->hSubMenu = Peek(it.sub) ? it.sub : nullptr;
    if (mask & MIIM_CHECKMARKS) {
        lpmii->hbmpChecked = it.bmpChecked;
        lpmii->hbmpUnchecked = it.bmpUnchecked;
    }
    if (mask & MIIM_DATA)
        lpmii->dwItemData = it.data;
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU hMenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmii)
{
    if (!lpmii || !InfoSizeOk(lpmii->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Menu* holder;
    int index;
    if (!Locate(hMenu, item, fByPosition != FALSE, &holder, &index))
        return FALSE;
    // ApplyInfo works on a copy that is stored on success only, so a failed call leaves the item
    // as it was.
    Item copy = holder->items[size_t(index)];
    if (!ApplyInfo(copy, holder, index, lpmii))
        return FALSE;
    holder->items[size_t(index)] = std::move(copy);
    Changed(holder);
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked, HBITMAP hBitmapChecked)
{
    Menu* holder;
    int index;
    if (!Locate(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &holder, &index))
        return FALSE;
    Item& it = holder->items[size_t(index)];
    // Only the handles are kept, and destroying the menu doesn't delete the bitmaps. They stay the
    // caller's and must live as long as the menu shows them.
    it.bmpUnchecked = hBitmapUnchecked;
    it.bmpChecked = hBitmapChecked;
    Changed(holder);
    return TRUE;
}

LONG GetMenuCheckMarkDimensions()
{
    // Width in the low word, height in the high word.
    return MAKELONG(WORD(GetSystemMetrics(SM_CXMENUCHECK)), WORD(GetSystemMetrics(SM_CYMENUCHECK)));
}

BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos)
{
    Menu* m = Lookup(hMenu);
    if (!m)
        return FALSE;
    // An item of -1 means no default at all.
    if (uItem == UINT(-1)) {
        ClearOtherDefaults(m, -1);
        Changed(m);
        return TRUE;
    }
    int index = -1;
    if (fByPos) {
        if (uItem < m->items.size())
            index = int(uItem);
    } else {
        // Looks at this menu only, unlike Locate, and the first match wins even if it is a pop-up.
        for (int i = 0; i < int(m->items.size()) && index < 0; ++i)
            if (m->items[size_t(i)].id == uItem)
                index = i;
    }
    if (index < 0)
        return FALSE;
    m->items[size_t(index)].state |= MFS_DEFAULT;
    ClearOtherDefaults(m, index);
    Changed(m);
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags)
{
    Menu* m = Lookup(hMenu);
    // Follows the default item down through the sub-menus when GMDI_GOINTOPOPUPS is set. The
    // position returned counts within the last menu reached, and the depth limit ends a ring of
    // menus with -1.
    for (int depth = 0; m && depth < 64; ++depth) {
        int index = -1;
        for (int i = 0; i < int(m->items.size()); ++i)
            if (m->items[size_t(i)].state & MFS_DEFAULT) {
                index = i;
                break;
            }
        if (index < 0)
            return UINT(-1);
        const Item& it = m->items[size_t(index)];
        if (it.disabled() && !(gmdiFlags & GMDI_USEDISABLED))
            return UINT(-1);
        if (it.sub && (gmdiFlags & GMDI_GOINTOPOPUPS)) {
            Menu* sm = Peek(it.sub);
            bool subHasDefault = false;
            if (sm)
                for (const Item& s : sm->items)
                    subHasDefault |= (s.state & MFS_DEFAULT) != 0;
            // If the default item opens a pop-up without a default of its own, the pop-up item
            // itself is the answer.
            if (subHasDefault) {
                m = sm;
                continue;
            }
        }
        return fByPos ? UINT(index) : it.id;
    }
    return UINT(-1);
}

BOOL GetMenuInfo(HMENU hMenu, LPMENUINFO lpmi)
{
    Menu* m = Lookup(hMenu);
    if (!m || !lpmi)
        return FALSE;
    if (lpmi->fMask & MIM_STYLE)
        lpmi->dwStyle = m->style;
    if (lpmi->fMask & MIM_MAXHEIGHT)
        lpmi->cyMax = m->cyMax;
    if (lpmi->fMask & MIM_BACKGROUND)
        lpmi->hbrBack = m->back;
    if (lpmi->fMask & MIM_HELPID)
        lpmi->dwContextHelpID = m->helpId;
    if (lpmi->fMask & MIM_MENUDATA)
        lpmi->dwMenuData = m->menuData;
    return TRUE;
}

namespace {
// Only the fields named in fMask are written, and MIM_APPLYTOSUBMENUS carries the same fields down
// the tree. Items without a sub-menu arrive here as null and return at once; the depth limit ends
// rings.
void ApplyMenuInfo(Menu* m, LPCMENUINFO lpmi, int depth)
{
    if (!m || depth > 64)
        return;
    if (lpmi->fMask & MIM_STYLE)
        m->style = lpmi->dwStyle;
    if (lpmi->fMask & MIM_MAXHEIGHT)
        m->cyMax = lpmi->cyMax;
    if (lpmi->fMask & MIM_BACKGROUND)
        m->back = lpmi->hbrBack;
    if (lpmi->fMask & MIM_HELPID)
        m->helpId = lpmi->dwContextHelpID;
    if (lpmi->fMask & MIM_MENUDATA)
        m->menuData = lpmi->dwMenuData;
    Changed(m);
    if (lpmi->fMask & MIM_APPLYTOSUBMENUS)
        for (const Item& it : m->items)
            if (it.sub != m->handle)
                ApplyMenuInfo(Peek(it.sub), lpmi, depth + 1);
}
} // namespace

BOOL SetMenuInfo(HMENU hMenu, LPCMENUINFO lpmi)
{
    Menu* m = Lookup(hMenu);
    if (!m || !lpmi)
        return FALSE;
    ApplyMenuInfo(m, lpmi, 0);
    return TRUE;
}

BOOL SetMenuContextHelpId(HMENU hMenu, DWORD dwContextHelpId)
{
    Menu* m = Lookup(hMenu);
    if (!m)
        return FALSE;
    // The help id isn't part of the layout, so Changed isn't needed.
    m->helpId = dwContextHelpId;
    return TRUE;
}

DWORD GetMenuContextHelpId(HMENU hMenu)
{
    Menu* m = Lookup(hMenu);
    return m ? m->helpId : 0;
}

// ---- menu bars and the system menu --------------------------------------------------------------------
HMENU GetMenu(HWND hWnd)
{
    if (!platform::core::CheckWindow(hWnd) || IsChildWindow(hWnd))
        return nullptr;
    // A top-level window keeps its menu where a child keeps its id, as on Windows
    // (so CreateWindowEx's hMenu argument gives the window its bar).
    auto h = reinterpret_cast<HMENU>(GetWindowLongPtrW(hWnd, GWLP_ID));
    // The field can hold any value the window was created with; a small number lies below the
    // handle range and is rejected here.
    if (!Peek(h))
        return nullptr;
    // Recording the pair here ties a menu given to CreateWindowEx to its window, so that
    // MenuWindowDestroyed can find it later.
    g_barMenus[hWnd] = h;
    return h;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    if (!platform::core::CheckWindow(hWnd))
        return FALSE;
    if (IsChildWindow(hWnd)) {
        SetLastError(ERROR_CHILD_WINDOW_MENU);
        return FALSE;
    }
    Menu* m = nullptr;
    if (hMenu && !(m = Lookup(hMenu)))
        return FALSE;
    PurgeDeadWindows();
    SetWindowLongPtrW(hWnd, GWLP_ID, reinterpret_cast<LONG_PTR>(hMenu));
    if (hMenu) {
        g_barMenus[hWnd] = hMenu;
        m->barWidth = -1;
    } else {
        // The former menu isn't destroyed but goes back to the caller. The same holds when another
        // menu replaces it.
        g_barMenus.erase(hWnd);
    }
    // SWP_FRAMECHANGED makes the window compute its client area again, which must shrink or grow
    // by the height of the bar.
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL DrawMenuBar(HWND hWnd)
{
    HMENU h = GetMenu(hWnd);
    Menu* m = Peek(h);
    if (!m)
        return FALSE;
    // Read before LayoutBar stores a new value. If added items wrap the bar onto a second row, the
    // height differs and the frame must be computed again; otherwise repainting the bar is enough.
    int oldHeight = m->barHeight;
    RECT bar;
    int width = BarRectOnScreen(hWnd, &bar) ? int(bar.right - bar.left) : 0;
    m->barWidth = -1;
    if (LayoutBar(m, hWnd, width) != oldHeight)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        RedrawBar(hWnd);
    return TRUE;
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert)
{
    if (!platform::core::CheckWindow(hWnd))
        return nullptr;
    PurgeDeadWindows();
    auto it = g_systemMenus.find(hWnd);
    // Reverting only throws the window's menu away. The standard one is built when it is next
    // asked for, so handles from before are stale.
    if (bRevert) {
        if (it != g_systemMenus.end()) {
            DestroyTree(it->second, 0);
            g_systemMenus.erase(it);
        }
        return nullptr;
    }
    if (it != g_systemMenus.end())
        return it->second;
    HMENU h = NewMenu(true);
    Menu* m = Peek(h);
    m->system = true;
    struct Std {
        UINT id;
        const wchar_t* text;
    };
    // The row with null text becomes the separator. The part after the tab is the shortcut, which
    // is laid out in its own column.
    static const Std kItems[] = {{SC_RESTORE, L"还原(&R)"},  {SC_MOVE, L"移动(&M)"},     {SC_SIZE, L"大小(&S)"},
                                 {SC_MINIMIZE, L"最小化(&N)"}, {SC_MAXIMIZE, L"最大化(&X)"}, {0, nullptr},
                                 {SC_CLOSE, L"关闭(&C)\tAlt+F4"}};
    for (const Std& s : kItems)
        AppendMenuW(h, s.text ? MF_STRING : MF_SEPARATOR, s.id, s.text);
    // Has to follow the loop, since the default is looked up by command among the items already
    // there.
    SetMenuDefaultItem(h, SC_CLOSE, FALSE);
    g_systemMenus[hWnd] = h;
    return h;
}
