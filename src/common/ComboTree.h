// ComboTree: a drop-down list box whose list is a tree. The closed control shows the
// chosen item's text in a field with a drop-down button; the open list is a tree
// control below (or above) the field. Items are added and found by path: the item
// texts from a root down, joined by the path delimiter (line feed). The parent hears
// the usual combo-box notifications (WM_COMMAND, lParam the combo tree's window).
//
// Five parts: the frame ComboTree, its field ComboTreeEdit (never lets the user type),
// its button ComboTreeButton, the drop list ComboTreeDropList (a top-level tool window,
// so it can reach beyond the dialog), the hook ComboTreeHook on the parent while the
// list is open, and the item-tip hook ComboTreeTip on the drop list.
//
// The open list is the active (and foreground) window, so the keys go to it; its
// PreTranslateMessage gives them the combo tree's handling (Enter, Escape, F4, Tab).
// Closing gives the field the focus back.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "common/SubclassWnd.h"

class ComboTree;

// Cancels the open list on the parent's moves, clicks, system keys and commands.
class ComboTreeHook : public CSubclassWnd {
public:
    ComboTreeHook() = default;
    void SetUp(ComboTree* pComboTree, HWND hParent)
    {
        m_pComboTree = pComboTree;
        m_hParent = hParent;
    }
    HWND GetParentWindow() const { return m_hParent; }
    // Subclasses the remembered parent (no-op when already hooked or gone).
    BOOL HookParent();
    void UnhookParent() { SetHookedWindow(nullptr); }

    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    ComboTree* m_pComboTree = nullptr;
    HWND m_hParent = nullptr;
};

// Shows, after a rest of the mouse, the whole text of a drop-list item that does not fit.
class ComboTreeTip : public CSubclassWnd {
public:
    enum { kShowDelay = 200 };

    ComboTreeTip() = default;
    void SetTreeId(UINT nId) { m_nTreeId = nId; }
    UINT GetTreeId() const { return m_nTreeId; }
    HTREEITEM GetLastItem() const { return m_hLastItem; }

    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnTreeMouseMove(int x, int y);
    // True when the text rectangle ends left of the tree's client right edge.
    virtual BOOL TextFits(const CRect& rcText);
    // The item at the point (icon, label or state icon) with its text and the text's rectangle
    // (client coordinates, widened to the text's size); null and an empty text elsewhere.
    virtual HTREEITEM HitTestItem(int x, int y, CRect* pRcText, CString* pText);

private:
    HTREEITEM m_hLastItem = nullptr;
    UINT m_nTreeId = 0;
};

class ComboTreeDropList : public CTreeCtrl {
    DECLARE_DYNAMIC(ComboTreeDropList)
public:
    enum { kControlId = 4319 };

    ComboTreeDropList() = default;
    ~ComboTreeDropList() override;

    void SetComboTree(ComboTree* pComboTree) { m_pComboTree = pComboTree; }
    ComboTree* GetComboTree() const { return m_pComboTree; }
    wchar_t GetPathDelimiter() const { return m_cPathDelimiter; }
    ComboTreeTip& GetTip() { return m_Tip; }

    // The new leaf, or null when the path is null, empty, has an empty level or exists already.
    HTREEITEM AddPath(const wchar_t* pszPath, BOOL bCheckboxes);
    // The item of the path, searching the first level from hStart and its later siblings
    // (the first root item when null); null when some level is missing.
    HTREEITEM FindItemByPath(const wchar_t* pszPath, HTREEITEM hStart = nullptr) const;
    // The item's texts from its root down joined by the delimiter; empty for null.
    CString GetItemPath(HTREEITEM hItem) const;

protected:
    void SplitPath(const CString& StrPath, CString& StrHead, CString& StrTail) const;
    HTREEITEM FindSibling(HTREEITEM hStart, const CString& StrText) const;
    // Walks the path: the item of its last level or null; the deepest match and the
    // unmatched head and tail are handed back.
    HTREEITEM WalkPath(const CString& StrPath, HTREEITEM hStart, HTREEITEM& hDeepest, CString& StrHead,
                       CString& StrTail) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    ComboTree* m_pComboTree = nullptr;
    wchar_t m_cPathDelimiter = L'\n';
    ComboTreeTip m_Tip;
    CImageList m_ImageList;   // check-box images; empty while the combo tree has none
};

// The field: paints the text itself and never takes typing.
class ComboTreeEdit : public CEdit {
    DECLARE_DYNAMIC(ComboTreeEdit)
public:
    enum { kControlId = 4318 };
    ComboTreeEdit() = default;
    // Created with a window class of its own (painted here, no typing).
    BOOL CreatePart(const RECT& rect, CWnd* pParent);

protected:
    ComboTree* GetComboTree() const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    afx_msg LRESULT OnNoEdit(WPARAM, LPARAM);
    afx_msg LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFontMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    HFONT m_hFont = nullptr;
};

// The drop-down button: a combo-box arrow.
class ComboTreeButton : public CButton {
    DECLARE_DYNAMIC(ComboTreeButton)
public:
    enum { kControlId = 4317 };
    ComboTreeButton() = default;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()
};

class ComboTree : public CWnd {
    DECLARE_DYNAMIC(ComboTree)
public:
    enum { kDefaultDropSize = 200, kCloseGuardMs = 500 };

    ComboTree();
    ~ComboTree() override;

    // TRUE when unchanged; a change is taken (TRUE) only before the drop list exists.
    BOOL SetHasCheckboxes(BOOL bHasCheckboxes);
    BOOL GetHasCheckboxes() const { return m_bHasCheckboxes; }

    // Puts this combo tree in place of the dialog's combo box nID (its rectangle, id, z-order
    // and dropped size) and destroys the combo box. FALSE when there is none or creation fails.
    BOOL ReplaceComboControl(UINT nID, CWnd* pDialog);
    BOOL CreateTree(const CRect& rect, int nDropWidth, int nDropHeight, CWnd* pParent, UINT nID);

    HTREEITEM AddPath(const wchar_t* pszPath);
    // 0 on success, -1 on failure (a null item too).
    int SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    // Selects the item of the path when found, shows its text (empty when none) and sends
    // CBN_SELCHANGE either way.
    HTREEITEM FindAndSelectItem(const wchar_t* pszPath, HTREEITEM hStart = nullptr);
    HTREEITEM GetSelectedItem() const;
    CString GetSelectedPath() const;

    // Open and close.
    void ShowDropList();
    void HideDropList();       // ignored within kCloseGuardMs of the opening
    void AcceptSelection();    // shows the selected item's text, CBN_SELENDOK, closes
    void CancelDropList();     // reselects the item of the opening, CBN_SELENDCANCEL, closes
    void SetEditText(const CString& StrText);
    // WM_COMMAND (id, code) with this window to the parent, when the parent exists.
    void SendParentComboMessage(UINT nCode);

    BOOL IsDropped() const { return m_bDropped; }
    int GetDropWidth() const { return m_nDropWidth; }
    int GetDropHeight() const { return m_nDropHeight; }
    CString GetEditText() const;
    ComboTreeDropList& GetDropList() { return m_Tree; }
    ComboTreeEdit& GetEdit() { return m_Edit; }
    ComboTreeButton& GetButton() { return m_DropDownButton; }

    // Looks at every keyboard message for it or its children and lets it go on unchanged.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The key handling of PreTranslateMessage; bForwardToList: keys that the open list
    // should see are sent on to it (false for a message that goes to the list anyway).
    void HandleKey(const MSG* pMsg, bool bForwardToList);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void MoveFocusToNextTabStop();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnDropDownButton();
    DECLARE_MESSAGE_MAP()

private:
    ComboTreeDropList m_Tree;
    ComboTreeEdit m_Edit;
    ComboTreeButton m_DropDownButton;
    CString m_StrBeginPath;           // the selection when the list opened; cancelling restores it
    int m_nDropWidth;
    int m_nDropHeight;
    BOOL m_bDropped;
    BOOL m_bHasCheckboxes;
    ComboTreeHook m_ComboTreeHook;
    DWORD m_dwLastDropTime;           // GetTickCount of the last opening
};
