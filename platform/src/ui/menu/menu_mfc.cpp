// CMenu, its handle maps, the menu hooks of CCmdUI and owner-draw routing.
#include "afxmenu.h"
#include "menu_internal.h"

#include <unordered_map>

namespace platform::ui::menu {

namespace {

// MFC keeps these per thread; menus are used on the UI thread.
thread_local std::unordered_map<HMENU, CMenu*> t_permanentMenus;
// Temporary objects still there when the thread ends go with it (never their menus).
struct TemporaryMenus : std::unordered_map<HMENU, CMenu*> {
    // Nulling m_hMenu first turns the DestroyMenu call in ~CMenu into a no-op. Without that,
    // deleting a wrapper would destroy a menu that still belongs to a window or to other code.
    ~TemporaryMenus()
    {
        for (auto& [h, p] : *this) {
            p->m_hMenu = nullptr;
            delete p;
        }
    }
};
thread_local TemporaryMenus t_temporaryMenus;

// The hooks check m_nIndex against m_nIndexMax because AfxUpdateMenuCommandUI walks the menu by
// position; an index at or past the end names no item. Turning an item off sets both state bits,
// while MF_ENABLED is 0, so turning it on leaves both cleared in EnableMenuItem.
void CmdUIEnable(CCmdUI* pCmdUI, BOOL bOn)
{
    if (pCmdUI->m_nIndex < pCmdUI->m_nIndexMax)
        pCmdUI->m_pMenu->EnableMenuItem(pCmdUI->m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

// Any nonzero nCheck shows as checked, so 1 and 2 look the same in a menu. Only the state changes:
// an item that CmdUISetRadio gave the bullet type keeps it.
void CmdUISetCheck(CCmdUI* pCmdUI, int nCheck)
{
    if (pCmdUI->m_nIndex < pCmdUI->m_nIndexMax)
        pCmdUI->m_pMenu->CheckMenuItem(pCmdUI->m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CmdUISetRadio(CCmdUI* pCmdUI, BOOL bOn)
{
    if (pCmdUI->m_nIndex >= pCmdUI->m_nIndexMax)
        return;
    // A bullet instead of a check mark.
    MENUITEMINFOW mii{};
    // Type and state are read first because SetMenuItemInfoW replaces both as a whole. Starting
    // from zeroes would lose column breaks, the owner-draw flag, greying and the default mark.
    // MIIM_STRING is left out, so a string item's text stays as it is.
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE;
    HMENU h = pCmdUI->m_pMenu->GetSafeHmenu();
    if (!::GetMenuItemInfoW(h, pCmdUI->m_nIndex, TRUE, &mii))
        return;
    if (bOn) {
        mii.fType |= MFT_RADIOCHECK;
        mii.fState |= MFS_CHECKED;
    } else {
        // Switching off clears the check but leaves MFT_RADIOCHECK in the type, so a later plain
        // SetCheck on this item would show the bullet again.
        mii.fState &= ~UINT(MFS_CHECKED);
    }
    ::SetMenuItemInfoW(h, pCmdUI->m_nIndex, TRUE, &mii);
}

void CmdUISetText(CCmdUI* pCmdUI, LPCTSTR lpszText)
{
    if (pCmdUI->m_nIndex >= pCmdUI->m_nIndexMax)
        return;
    // The item keeps its state; it becomes a plain string item.
    UINT nState = pCmdUI->m_pMenu->GetMenuState(pCmdUI->m_nIndex, MF_BYPOSITION);
    // The mask drops MF_BITMAP, MF_OWNERDRAW and MF_SEPARATOR, which would otherwise make
    // ModifyMenu read lpszText as something other than a string. A greyed and checked item comes
    // through still greyed and checked, with the new text.
    nState &= MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;
    pCmdUI->m_pMenu->ModifyMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING | nState, pCmdUI->m_nID, lpszText);
}

void DeleteTempMenus()
{
    CMenu::DeleteTempMap();
}

CMenu* FromHandleHook(HMENU h)
{
    return CMenu::FromHandle(h);
}

BOOL DrawItemHook(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    return AfxDrawMenuItem(lpDrawItemStruct);
}

BOOL MeasureItemHook(CWnd* pWnd, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    return AfxMeasureMenuItem(pWnd, lpMeasureItemStruct);
}

// Builds the whole table in one initializer, so entries not assigned here stay null from the value
// initialization.
AFX_MENU_HOOKS MakeHooks()
{
    AFX_MENU_HOOKS h{};
    h.pfnFromHandle = FromHandleHook;
    h.pfnEnable = CmdUIEnable;
    h.pfnSetCheck = CmdUISetCheck;
    h.pfnSetRadio = CmdUISetRadio;
    h.pfnSetText = CmdUISetText;
    h.pfnDeleteTempMap = DeleteTempMenus;
    // Owner-draw routing: CWnd::OnDrawItem/OnMeasureItem call through these.
    h.pfnDrawItem = &DrawItemHook;
    h.pfnMeasureItem = &MeasureItemHook;
    return h;
}

const AFX_MENU_HOOKS g_afxMenuHooks = MakeHooks();
// Runs during static initialization. It must stay below g_afxMenuHooks, since objects in one
// source file are initialized in order and the table has to be filled before its address is handed
// over. The comma expression exists just to make the call from an initializer.
const bool g_afxMenuHooksInstalled = (AfxSetMenuHooks(&g_afxMenuHooks), true);

// The pop-up holding the command (MFC's search for WM_MEASUREITEM).
CMenu* FindPopupFromId(HMENU h, UINT id, int depth)
{
    // The cap ends the recursion when a menu contains itself through its sub-menus.
    if (depth > 32)
        return nullptr;
    int n = ::GetMenuItemCount(h);
    for (int i = 0; i < n; ++i) {
        if (HMENU sub = ::GetSubMenu(h, i)) {
            if (CMenu* found = FindPopupFromId(sub, id, depth + 1))
                return found;
        } else if (::GetMenuItemID(h, i) == id) {
            // The answer is null when the pop-up holding the command has no CMenu attached, and
            // the callers one level up then go on with the next sub-menu. A temporary wrapper
            // would be no use here, as its MeasureItem is the empty base version.
            return CMenu::FromHandlePermanent(h);
        }
    }
    return nullptr;
}

} // namespace

} // namespace platform::ui::menu

using namespace platform::ui::menu;

// ---- CMenu ------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::CMenu() : m_hMenu(nullptr) {}

CMenu::~CMenu()
{
    // Temporary objects lose their handle before they are deleted (DeleteTempMap).
    DestroyMenu();
}

// Returns the attached object if there is one, otherwise a temporary wrapper that is shared by
// later calls for the same handle. The temporary lasts until DeleteTempMap runs, so callers must
// not keep the pointer beyond the current message or idle step. The permanent map is asked first
// so that overrides in a derived class are reached.
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    if (CMenu* p = FromHandlePermanent(hMenu))
        return p;
    auto it = t_temporaryMenus.find(hMenu);
    if (it != t_temporaryMenus.end())
        return it->second;
    auto* p = new CMenu;
    p->m_hMenu = hMenu;
    t_temporaryMenus[hMenu] = p;
    return p;
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu)
{
    auto it = t_permanentMenus.find(hMenu);
    return it == t_permanentMenus.end() ? nullptr : it->second;
}

// Swapping the map out first leaves the shared map empty before the first wrapper is deleted, so
// FromHandle can't hand out a wrapper that is about to go. The handles are nulled so that the
// menus themselves survive.
void PASCAL CMenu::DeleteTempMap()
{
    std::unordered_map<HMENU, CMenu*> temps;
    temps.swap(t_temporaryMenus);
    for (auto& [h, p] : temps) {
        p->m_hMenu = nullptr;
        delete p;
    }
}

// From here on the object owns the menu: its destructor destroys it unless Detach is called
// before. A null handle is refused, which is how CreateMenu and LoadMenu pass on a failed API call
// as FALSE.
BOOL CMenu::Attach(HMENU hMenu)
{
    if (!hMenu)
        return FALSE;
    m_hMenu = hMenu;
    t_permanentMenus[hMenu] = this;
    return TRUE;
}

// Gives ownership back to the caller. The map entry is erased just when it still points to this
// object, so a temporary wrapper, or an object whose handle was attached to another CMenu since,
// doesn't unhook the current owner.
HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (h) {
        auto it = t_permanentMenus.find(h);
        if (it != t_permanentMenus.end() && it->second == this)
            t_permanentMenus.erase(it);
    }
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach runs before the API call, so the map holds no entry for a destroyed menu, and m_hMenu
    // is null afterwards. A second DestroyMenu, or the destructor, then finds nothing to do.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    // With MF_BITMAP the API takes the bitmap handle in the string parameter; the pointer is never
    // read as text. The menu stores the bare handle, so the CBitmap must outlive its use in the
    // menu.
    auto bmp = reinterpret_cast<LPCTSTR>(pBmp ? pBmp->GetSafeHandle() : nullptr);
    return ::AppendMenuW(m_hMenu, nFlags | MF_BITMAP, nIDNewItem, bmp);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    auto bmp = reinterpret_cast<LPCTSTR>(pBmp ? pBmp->GetSafeHandle() : nullptr);
    return ::InsertMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem, bmp);
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::InsertMenuItemW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    auto bmp = reinterpret_cast<LPCTSTR>(pBmp ? pBmp->GetSafeHandle() : nullptr);
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem, bmp);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return UINT(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return UINT(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked)
{
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags,
                                pBmpUnchecked ? static_cast<HBITMAP>(pBmpUnchecked->GetSafeHandle()) : nullptr,
                                pBmpChecked ? static_cast<HBITMAP>(pBmpChecked->GetSafeHandle()) : nullptr);
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos)
{
    // The argument order differs from the API, which takes fByPos before the flags. Both are
    // integer types, so swapping them would compile without an error.
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}

UINT CMenu::GetMenuItemCount() const
{
    // The API reports a bad menu as -1, which turns into 0xFFFFFFFF here. Check the handle first,
    // as AfxUpdateMenuCommandUI does with IsMenu, before looping up to this count.
    return UINT(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // A null buffer asks for the length without the terminator. For "Open" the first call gives 4,
    // the buffer gets 5 characters, and the second call copies 4 plus the terminator. Separators,
    // bitmap and owner-drawn items give 0 and so an empty string.
    int n = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0) {
        rString.Empty();
        return 0;
    }
    n = ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer(n);
    return n;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    // An item without a sub-menu gives a null handle and so a null pointer. Otherwise the result
    // may be a temporary wrapper, with the short life that FromHandle gives it.
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::GetMenuInfo(LPMENUINFO lpcmi) const
{
    return ::GetMenuInfo(m_hMenu, lpcmi);
}

BOOL CMenu::SetMenuInfo(LPCMENUINFO lpcmi)
{
    return ::SetMenuInfo(m_hMenu, lpcmi);
}

DWORD CMenu::GetMenuContextHelpId() const
{
    return ::GetMenuContextHelpId(m_hMenu);
}

BOOL CMenu::SetMenuContextHelpId(DWORD dwContextHelpId)
{
    return ::SetMenuContextHelpId(m_hMenu, dwContextHelpId);
}

int CMenu::MenuItemFromPoint(HWND hWnd, POINT ptScreen) const
{
    return ::MenuItemFromPoint(hWnd, m_hMenu, ptScreen);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd ? pWnd->GetSafeHwnd() : nullptr, lptpm);
}

// The base versions do nothing; a derived class overrides them. They are reached just for menus
// attached to a CMenu, through AfxDrawMenuItem and AfxMeasureMenuItem.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

// ---- command UI and owner draw --------------------------------------------------------------------
void AFXAPI AfxUpdateMenuCommandUI(CWnd* pTarget, CMenu* pPopupMenu, BOOL bDisableIfNoHandler)
{
    if (!pTarget || !pPopupMenu || !::IsMenu(pPopupMenu->m_hMenu))
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    // The containing menu: the pop-up itself when tracked by TrackPopupMenu, else
    // the menu bar of the top-level window when the pop-up hangs from it.
    if (platform::ui::TrackingMenu() == pPopupMenu->m_hMenu) {
        state.m_pParentMenu = pPopupMenu;
    } else {
        HWND top = pTarget->GetSafeHwnd();
        // A control or child view may be the target, but GetMenu answers null for child windows,
        // so the climb goes on to the first window without WS_CHILD.
        while (top && (::GetWindowLongW(top, GWL_STYLE) & WS_CHILD))
            top = ::GetParent(top);
        if (HMENU bar = top ? ::GetMenu(top) : nullptr) {
            int n = ::GetMenuItemCount(bar);
            for (int i = 0; i < n; ++i)
                if (::GetSubMenu(bar, i) == pPopupMenu->m_hMenu) {
                    state.m_pParentMenu = CMenu::FromHandle(bar);
                    break;
                }
        }
    }
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    // The index itself is part of the state handed to the handlers, because the hooks change the
    // item at m_nIndex by position.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // a separator
        if (state.m_nID == UINT(-1)) {
            // A sub-menu follows its first item's command; it is never disabled for want of a handler.
            state.m_pSubMenu = pPopupMenu->GetSubMenu(int(state.m_nIndex));
            // GetMenuItemID gives -1 for an empty sub-menu as well as for one that starts with
            // another sub-menu, and 0 for a leading separator. In these cases there is no command
            // to ask about, and the item is left as it is.
            if (!state.m_pSubMenu || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == UINT(-1))
                continue;
            state.DoUpdate(pTarget, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Commands below 0xF000 can be greyed for lack of a handler: 0xEFFF can, 0xF000 can't.
            state.DoUpdate(pTarget, bDisableIfNoHandler && state.m_nID < 0xF000);
        }
        // Handlers may have removed or added items.
        UINT count = pPopupMenu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            // Steps back so that the loop's increment lands on the item that followed. If the
            // handler at index 2 of 5 removes its own item, count is 4, the index becomes 1 and
            // then 2 again. At index 0 the unsigned value wraps to its maximum, the while loop is
            // skipped, and the increment brings it back to 0. Items inserted with the same id just
            // before are stepped over, so they aren't updated twice.
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count && pPopupMenu->GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

BOOL AFXAPI AfxDrawMenuItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_MENU)
        return FALSE;
    // For menus hwndItem carries the HMENU rather than a window. Only attached objects count,
    // because a temporary wrapper has no drawing code of its own; FALSE tells the caller that
    // nobody drew the item.
    CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem));
    if (!pMenu)
        return FALSE;
    pMenu->DrawItem(lpDrawItemStruct);
    return TRUE;
}

BOOL AFXAPI AfxMeasureMenuItem(CWnd* pWnd, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (!lpMeasureItemStruct || lpMeasureItemStruct->CtlType != ODT_MENU)
        return FALSE;
    // The menu being measured is known here; MFC's search by command is the fallback.
    CMenu* pMenu = CMenu::FromHandlePermanent(platform::ui::MeasuringMenu());
    if (!pMenu && pWnd) {
        // If pWnd owns the pop-up being tracked, the search starts at that pop-up, otherwise at
        // the window's menu bar. The item's command is the one clue left, so the first pop-up with
        // that id wins.
        HMENU start = platform::ui::TrackingOwner() == pWnd->GetSafeHwnd() ? platform::ui::TrackingMenu()
                                                                           : ::GetMenu(pWnd->GetSafeHwnd());
        if (start)
            pMenu = FindPopupFromId(start, lpMeasureItemStruct->itemID, 0);
    }
    if (!pMenu)
        return FALSE;
    pMenu->MeasureItem(lpMeasureItemStruct);
    return TRUE;
}

// CWnd's menu members, once afxwin.h declares them (it defines AFX_CWND_MENU_MEMBERS then).
#ifdef AFX_CWND_MENU_MEMBERS
CMenu* CWnd::GetMenu() const
{
    // Gives null for a window without a menu and for child windows. If the bar is attached to a
    // CMenu, that same object comes back, otherwise a temporary one.
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    // With bRevert set the API drops the window's menu and returns null, so the result is null
    // too. Call again with FALSE to get the fresh standard menu.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

BOOL CWnd::HiliteMenuItem(CMenu* pMenu, UINT nIDHiliteItem, UINT nHilite)
{
    return ::HiliteMenuItem(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr, nIDHiliteItem, nHilite);
}
#endif
