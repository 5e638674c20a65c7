// CNewMenu: skinned pop-up menus. Every item is owner-drawn (MF_OWNERDRAW, item
// data a CNewMenuItemData the menu owns) and drawn with the kit-wide menu colours
// (SetMenuBkColor...), an icon column, the text with its shortcut after "\t", a
// check mark and skinned separators.
//
// Owner-drawn menu items reach the menu through the owner window's WM_MEASUREITEM
// and WM_DRAWITEM: a CWnd owner's default OnMeasureItem/OnDrawItem routes them to
// this object (every sub-menu is a CNewMenu of its own, attached to its handle).
// Owners that answer those messages themselves must not swallow ODT_MENU.
//
// Icons belong to commands: LoadToolBar (or AddToolBarBitmap) cuts a bitmap strip
// into cells and gives cell i to the i-th command of the list; the icons are shared
// by every CNewMenu of the process. AppendODMenu's nIconNormal can also pick an
// icon by its index in that shared list, or name a bitmap resource (one icon).
//
// LoadMenu, AppendMenu, InsertMenu, ModifyMenu, RemoveMenu, DeleteMenu and
// GetSubMenu hide CMenu's, keeping items owner-drawn and sub-menus CNewMenu.
#pragma once

#include "afx.h"

#include <memory>
#include <vector>

// What an owner-drawn item holds (its MF_OWNERDRAW item data).
class CNewMenuItemData {
public:
    CString m_szMenuText;   // with '&' mnemonics and "\t" before the shortcut
    UINT m_nID = 0;         // command id (0 for pop-ups and separators)
    int m_nIcon = -1;       // index in the shared icon list, -1 none
    BOOL m_bSeparator = FALSE;
    BOOL m_bPopup = FALSE;
    BOOL m_bTitle = FALSE;  // the menu's title band (SetMenuTitle)

    CString GetString() const { return m_szMenuText; }
    void SetString(LPCTSTR text) { m_szMenuText = text ? text : _T(""); }
};

class CNewMenu : public CMenu {
    DECLARE_DYNCREATE(CNewMenu)
public:
    CNewMenu();
    ~CNewMenu() override;

    // ---- kit-wide look ------------------------------------------------------------------------
    // 0 flat (no icon column), 1 icon column, 2 icon column and full-width selection (default).
    static void SetMenuDrawMode(UINT nMode);
    static UINT GetMenuDrawMode();
    static void SetMenuBkColor(COLORREF clr);
    static void SetMenuBitmapBkColor(COLORREF clr);
    static void SetMenuItemSelColor(COLORREF clr);
    static void SetMenuBorderColor(COLORREF clr);
    static void SetMenuItemNorTextColor(COLORREF clr);
    static void SetMenuItemSelTextColor(COLORREF clr);
    static void SetMenuItemDisableTextColor(COLORREF clr);
    static COLORREF GetMenuBkColor();
    static COLORREF GetMenuItemSelColor();
    static COLORREF GetMenuItemNorTextColor();
    // Back to the current skin's menu colours (CSkinManager one-colours 25 to 31).
    static void ResetMenuColors();
    // TRUE: a disabled item under the mouse shows the selection too.
    static void SetSelectDisableMode(BOOL bSelect);
    static BOOL GetSelectDisableMode();

    // ---- icons ---------------------------------------------------------------------------------
    // pToolInfo: bitmap resource id, cell width, cell height, then one command id per
    // cell, ended by 0. crTransparent: the colour to drop; CLR_NONE (-1) takes the
    // strip's top-left pixel.
    BOOL LoadToolBar(const WORD* pToolInfo, COLORREF crTransparent = CLR_NONE);
    BOOL LoadToolBar(const UINT* pToolInfo, COLORREF crTransparent = CLR_NONE);
    // The same from a bitmap in hand (not taken over): cell i goes to pIds[i].
    static BOOL AddToolBarBitmap(HBITMAP hBitmap, int cx, int cy, const UINT* pIds, int nCount,
                                 COLORREF crTransparent = CLR_NONE);
    static int GetIconCount();
    static int FindIcon(UINT nCommand);   // -1 when the command has none
    static void ClearIcons();

    // ---- building ----------------------------------------------------------------------------
    BOOL CreatePopupMenu();
    // A menu resource: a menu bar whose pop-ups (CNewMenu) have owner-drawn items.
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL DestroyMenu();

    // nFlags: MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_POPUP (nID the sub-menu)...
    BOOL AppendODMenu(LPCTSTR lpstrText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0, int nIconNormal = -1);
    BOOL InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0,
                      int nIconNormal = -1);
    // A new owner-drawn pop-up appended here; owned by this menu.
    CNewMenu* AppendODPopupMenu(LPCTSTR lpstrText);
    // Text and icon of the item with command nID (sub-menus searched too).
    BOOL ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, int nIconNormal = -1);
    // Text (when not null) and icon of the item, pop-up or command, whose text is lpstrOptionText.
    BOOL ModifyODMenu(LPCTSTR lpstrText, LPCTSTR lpstrOptionText, int nIconNormal = -1);
    BOOL SetMenuText(UINT nItem, LPCTSTR lpszText, UINT nFlags = MF_BYCOMMAND);
    BOOL GetMenuText(UINT nItem, CString& strText, UINT nFlags = MF_BYCOMMAND) const;
    // A title band at the top of the pop-up (empty text removes it).
    void SetMenuTitle(LPCTSTR lpszTitle);
    CString GetMenuTitle() const { return m_strTitle; }

    // CMenu's item functions, keeping the menu owner-drawn.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    CNewMenu* GetSubMenu(int nPos) const;
    // The pop-up whose text is lpszText (exact, then ignoring '&' mnemonics), searched
    // breadth-first through the sub-menus; null when none.
    CNewMenu* GetSubMenu(LPCTSTR lpszText) const;
    // The item data of an item (null when it is not one of this menu's).
    CNewMenuItemData* FindMenuItem(UINT nItem, UINT nFlags = MF_BYCOMMAND) const;
    CNewMenu* GetParentMenu() const { return m_pParent; }

    // Tracks with the skin's background on the pop-up frame.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);

    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // Item heights (pixels).
    static int ItemHeight() { return 26; }
    static int SeparatorHeight() { return 7; }

protected:
    CNewMenuItemData* NewData(LPCTSTR text, UINT nFlags, UINT_PTR nID, int nIcon);
    void FreeData(CNewMenuItemData* pData);
    CNewMenu* AdoptSubMenu(HMENU hSub);   // the CNewMenu for a sub-menu handle (made when missing)
    void ConvertItems(BOOL bBar);         // turns every item owner-drawn (bar items stay strings)
    CNewMenuItemData* DataAt(int nPos) const;
    int FindPosById(UINT nID, CNewMenu** ppOwner) const;
    void ReleaseItem(int nPos, BOOL bDestroySub);
    bool ResolvePos(UINT nPosition, UINT nFlags, CNewMenu** ppOwner, int* pPos);
    BOOL RemoveOrDelete(UINT nPosition, UINT nFlags, BOOL bDestroySub);
    void ApplyBackground();

    CNewMenu* m_pParent;
    std::vector<std::unique_ptr<CNewMenuItemData>> m_items;
    std::vector<std::unique_ptr<CNewMenu>> m_subMenus;
    CString m_strTitle;
};
