// MFC's common-control classes: thin CWnd wrappers that send the controls'
// messages (commctrl.h, richedit.h), as MFC's do, plus CImageList over HIMAGELIST.
#pragma once

#include "afxwin.h"
#include "commctrl.h"
#include "richedit.h"

// Forward declarations are enough here because the classes below take these types only by pointer
// or reference. Code that calls such a method with a time object needs the full class definition
// from its own header.
class CTime;
class COleDateTime;
// An opaque pointer type: the struct has no members here, so a POSITION can be stored, passed on
// and compared with null, but not looked into. C++ allows the repeated typedef only while both
// name the same type, so it must stay in step with afxcoll.h.
struct __POSITION;  // afxcoll.h
typedef __POSITION* POSITION;
class CEdit;
// CListCtrl returns pointers to this class and to CToolTipCtrl before their definitions further
// down are reached, hence the early names.
class CHeaderCtrl;
class CToolTipCtrl;

// Rich edit needs no library loading here; kept for start-up code.
BOOL AFXAPI AfxInitRichEdit();
BOOL AFXAPI AfxInitRichEdit2();

// ---- CImageList ---------------------------------------------------------------------------------------
class CImageList : public CObject {
    // DYNCREATE lets a runtime class create the object by itself, which needs the default
    // constructor below. The control classes in this header use DECLARE_DYNAMIC, which gives type
    // identification only.
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList();
    ~CImageList() override;  // destroys the attached image list
    // The destructor destroys the attached image list, so two objects holding one handle would
    // destroy it twice. Use Create(CImageList*) to get a second, independent list.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Null while no image list is attached. Change it through Create, Attach, Detach or
    // DeleteImageList rather than by assignment, so that the handle lookup and the ownership stay
    // in step with it.
    HIMAGELIST m_hImageList;

    operator HIMAGELIST() const { return m_hImageList; }
    // Returns null for a null object pointer as well as for an object with no list. The conversion
    // operator above reads the member directly and so needs a real object.
    HIMAGELIST GetSafeHandle() const
    {
        // A compiler may assume that "this" is not null and drop a direct test of it. The pointer
        // therefore goes through _AfxOpaquePtr first, and the result is what gets tested.
        const CImageList* p = _AfxOpaquePtr(this);
        return p ? p->m_hImageList : nullptr;
    }

    // The object attached to the handle, else a temporary one that lives until
    // the image list is destroyed.
    static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
    // Finds only an object that was attached to the handle and returns null otherwise, where
    // FromHandle would make a temporary one.
    static CImageList* PASCAL FromHandlePermanent(HIMAGELIST hImageList);
    static void PASCAL DeleteTempMap();
    // Attaching hands over ownership: from then on the destructor of this object destroys the
    // list.
    BOOL Attach(HIMAGELIST hImageList);
    // Gives the handle back without destroying it and leaves the object empty. The caller then has
    // to destroy the list, for example with ImageList_Destroy.
    HIMAGELIST Detach();

    // nInitial and nGrow only reserve room. After Create(16, 16, flags, 4, 4) the list still holds
    // no images, and the first Add returns index 0.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A bitmap resource cut into images cx wide; crMask (if not CLR_NONE) is transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    // The same cut, with the bitmap named by string or MAKEINTRESOURCE. A bitmap of 64 x 16 pixels
    // with cx 16 gives four images, indexes 0 to 3; the image height is that of the bitmap.
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    // Merges two images into a new list: the second is laid over the first, shifted by dx and dy.
    // The two source lists are left as they were.
    BOOL Create(CImageList& imagelist1, int nImage1, CImageList& imagelist2, int nImage2, int dx, int dy);
    BOOL Create(CImageList* pImageList);  // a copy
    BOOL DeleteImageList();

    int GetImageCount() const;
    // Images gained by raising the count have no defined content until Replace fills them.
    BOOL SetImageCount(UINT uNewCount);
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;

    // Returns the index of the first new image, or -1 on failure. One wide bitmap can add several
    // images, by its width divided by the image width. The pixels are copied, so the bitmaps still
    // belong to the caller.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon);
    // Later images move down by one: after Remove(1) the old image 2 is image 1. Control items
    // that store image numbers are not adjusted by this. An index of -1 removes the whole content.
    BOOL Remove(int nImage);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    // Returns an image index, so 0 is a success here and -1 the failure, unlike the BOOL overload
    // above. With nImage -1 the icon is appended, which is how adding an icon works too.
    int Replace(int nImage, HICON hIcon);
    // Builds a new icon from the image and its mask; the caller owns it and must release it with
    // DestroyIcon.
    HICON ExtractIcon(int nImage);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
    BOOL DrawIndirect(IMAGELISTDRAWPARAMS* pimldp);
    // Overlay numbers start at 1, not 0. To draw the overlay, put INDEXTOOVERLAYMASK(nOverlay)
    // into the draw style.
    BOOL SetOverlayImage(int nImage, int nOverlay);
    BOOL Copy(int iDst, int iSrc, UINT uFlags = ILCF_MOVE);
    BOOL Copy(int iDst, CImageList* pSrc, int iSrc, UINT uFlags = ILCF_MOVE);

    // Drag images: kept for signatures; nothing is shown.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    static void PASCAL EndDrag();
    static BOOL PASCAL DragMove(CPoint pt);
    BOOL SetDragCursorImage(int nDrag, CPoint ptHotSpot);
    static BOOL PASCAL DragShowNolock(BOOL bShow);
    static BOOL PASCAL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL PASCAL DragLeave(CWnd* pWndLock);
};

// ---- CListCtrl ----------------------------------------------------------------------------------------
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    // Constructing the object makes no window. Create, CreateEx or attaching to an existing
    // control must come first, since the methods below work by sending messages to that window.
    CListCtrl();
    ~CListCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // dwExStyle takes the general WS_EX_ window styles. The list view's own LVS_EX_ styles have
    // overlapping values and go through SetExtendedStyle after creation.
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- attributes
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    CImageList* GetImageList(int nImageList) const;
    // The control keeps the handle, not a copy of the images, so the CImageList must outlive its
    // use here. A local object would destroy the list at the end of its scope. Returns the list
    // that was set before.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    int GetItemCount() const;
    // The caller fills in iItem, iSubItem and the mask first, as the mask decides which fields are
    // read back. For text, pszText and cchTextMax must also describe a buffer.
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    // nMask says which of the other arguments count; those without their LVIF_ bit are ignored and
    // may be 0.
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam, int nIndent);
    UINT GetCallbackMask() const;
    BOOL SetCallbackMask(UINT nMask);
    // The search starts after nItem, so -1 begins with the first item and passing the last result
    // continues from there. Returns -1 when no further item matches the flags.
    int GetNextItem(int nItem, int nFlags) const;
    // Null when nothing is selected. Otherwise hand the value to GetNextSelectedItem in a loop
    // until it becomes null.
    POSITION GetFirstSelectedItemPosition() const;
    // Returns the item that pos stands for, then moves pos to the next selected one. Deleting
    // inside the loop shifts the later indexes: with 2 and 5 selected, deleting 2 turns 5 into 4.
    // Collect the indexes first and delete from the highest down.
    int GetNextSelectedItem(POSITION& pos) const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    BOOL SetItemPosition(int nItem, POINT pt);
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const;
    int GetStringWidth(LPCTSTR lpsz) const;
    // There is an edit control only while a label is being edited; outside that time the result is
    // null.
    CEdit* GetEditControl() const;
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int GetColumnWidth(int nCol) const;
    // Besides pixels, cx accepts LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER, which fit the column
    // to its content or its heading.
    BOOL SetColumnWidth(int nCol, int cx);
    // The array lists column indexes from left to right: {2, 0, 1} means that column 2 is shown
    // first. With iCount -1 the number of columns is used, so the array must have room for all of
    // them.
    BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1) const;
    BOOL SetColumnOrderArray(int iCount, LPINT piArray);
    BOOL GetViewRect(LPRECT lpRect) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL GetOrigin(LPPOINT lpPoint) const;
    BOOL SetItemState(int nItem, LVITEM* pItem);
    // Only bits set in nMask change. SetItemState(3, 0, LVIS_SELECTED) deselects item 3 and leaves
    // its focus alone. An nItem of -1 applies the change to all items.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    CString GetItemText(int nItem, int nSubItem) const;
    // Copies into the caller's buffer and cuts the text to nLen characters, counting the
    // terminating null. The CString overload has no such limit to choose.
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    // For an LVS_OWNERDATA list this sets the real number of items. For an ordinary list it only
    // reserves memory ahead of the inserts and adds nothing.
    void SetItemCount(int nItems);
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL);
    // The control stores the value and does not interpret it. If it is a pointer, the owner must
    // free what it points to when the item goes away.
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    UINT GetSelectedCount() const;
    CHeaderCtrl* GetHeaderCtrl() const;
    int GetHotItem() const;
    int SetHotItem(int iIndex);
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);
    DWORD GetExtendedStyle() const;
    // Replaces the whole set of LVS_EX_ styles. To add one, combine it with the result of
    // GetExtendedStyle, or the styles already set are lost.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    // Needs LVS_EX_CHECKBOXES. The check mark is kept as a state image in bits 12 to 15 of the
    // item state: 0x2000 >> 12 is 2, the checked box, and 0x1000 >> 12 is 1, the empty one.
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    DWORD GetView() const;
    int SetView(int iView);
    CToolTipCtrl* GetToolTips() const;
    CToolTipCtrl* SetToolTips(CToolTipCtrl* pWndTip);
    CSize SetIconSpacing(int cx, int cy);
    CSize SetIconSpacing(CSize size);
    BOOL GetItemSpacing(BOOL fSmall, int* pnHorzSpacing, int* pnVertSpacing) const;
    BOOL IsItemVisible(int index) const;
    int GetSelectedColumn() const;
    void SetSelectedColumn(int iCol);

    // ---- operations
    int InsertItem(const LVITEM* pItem);
    // Use the returned index for later calls such as SetItemText: in a sorted list, or with nItem
    // past the end, the item lands elsewhere than asked. Returns -1 on failure.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int HitTest(CPoint pt, UINT* pFlags = NULL) const;
    int SubItemHitTest(LPLVHITTESTINFO pInfo);
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    BOOL Scroll(CSize size);
    BOOL RedrawItems(int nFirst, int nLast);
    BOOL Arrange(UINT nCode);
    CEdit* EditLabel(int nItem);
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    // A width or subitem left at -1 is treated as not given, so the control's default applies.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    // The returned image list is a new object that the caller must delete.
    CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);
    BOOL Update(int nItem);
    // The callback receives the item data of the two items, not their indexes, so SetItemData must
    // have stored something that can be compared.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    // Here the callback receives the current indexes of the two items instead, so it can read
    // their text. These indexes hold only for that one comparison, as the sort is moving items.
    BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    // Override to paint items of an owner-drawn list. The parent gets WM_DRAWITEM, and
    // OnChildNotify below brings it back to this object.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Messages the parent window receives about this control are offered here first. Returning
    // TRUE marks the message as handled, so the parent does not process it further.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- CTreeCtrl -----------------------------------------------------------------------------------------
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- attributes
    UINT GetCount() const;
    UINT GetIndent() const;
    void SetIndent(UINT nIndent);
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    // nCode is a TVGN_ relation, and the named getters below each stand for one such code. To walk
    // the children of an item, call GetChildItem once and then GetNextSiblingItem until it returns
    // null.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetLastVisibleItem() const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;
    // This is the first top-level item, not the TVI_ROOT constant. Other top-level items are its
    // siblings.
    HTREEITEM GetRootItem() const;
    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(TVITEM* pItem);
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    CEdit* GetEditControl() const;
    // Counts the items that fit fully into the window, whether or not the tree has that many.
    UINT GetVisibleCount() const;
    // Returns FALSE and no usable rectangle for an item that is not shown, such as one below a
    // collapsed parent.
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    CToolTipCtrl* GetToolTips() const;
    CToolTipCtrl* SetToolTips(CToolTipCtrl* pWndTip);
    COLORREF GetBkColor() const;
    COLORREF SetBkColor(COLORREF clr);
    SHORT GetItemHeight() const;
    SHORT SetItemHeight(SHORT cyHeight);
    COLORREF GetTextColor() const;
    COLORREF SetTextColor(COLORREF clr);
    COLORREF GetLineColor() const;
    COLORREF SetLineColor(COLORREF clrNew = CLR_DEFAULT);
    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
    DWORD GetExtendedStyle() const;
    // The mask comes first here, and only styles in it change. This differs from
    // CListCtrl::SetExtendedStyle, which takes no mask and replaces the whole set.
    DWORD SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles);

    // ---- operations
    HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Deletes the whole branch below the item too, and the handles in it become invalid. Fetch the
    // next sibling before deleting when looping over siblings.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    // TVE_COLLAPSERESET works only together with TVE_COLLAPSE, and it also removes the child
    // items.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    // The general form of the three methods that follow: TVGN_CARET selects, TVGN_DROPHILITE marks
    // a drop target and TVGN_FIRSTVISIBLE scrolls. A null item with TVGN_CARET clears the
    // selection.
    BOOL Select(HTREEITEM hItem, UINT nCode);
    BOOL SelectItem(HTREEITEM hItem);
    BOOL SelectDropTarget(HTREEITEM hItem);
    BOOL SelectSetFirstVisible(HTREEITEM hItem);
    CEdit* EditLabel(HTREEITEM hItem);
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = NULL) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
    CImageList* CreateDragImage(HTREEITEM hItem);
    // Sorts by text, and only the direct children of hItem. For another order use SortChildrenCB,
    // whose callback compares the lParam values of the items.
    BOOL SortChildren(HTREEITEM hItem);
    BOOL EnsureVisible(HTREEITEM hItem);
    BOOL SortChildrenCB(LPTVSORTCB pSort);
};

// ---- CHeaderCtrl ------------------------------------------------------------------------------------------
class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl();
    ~CHeaderCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const;
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
    BOOL SetItem(int nPos, HDITEM* pHeaderItem);
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL GetOrderArray(LPINT piArray, int iCount = -1);
    BOOL SetOrderArray(int iCount, LPINT piArray);
    // Translates a place on the screen into an item index. With the order array {2, 0, 1},
    // OrderToIndex(0) is 2. The two differ as soon as columns have been dragged.
    int OrderToIndex(int nOrder) const;
    int GetBitmapMargin() const;
    int SetBitmapMargin(int nWidth);

    int InsertItem(int nPos, HDITEM* phdi);
    BOOL DeleteItem(int nPos);
    // Computes where the header belongs inside the given rectangle and shrinks that rectangle by
    // its height. It does not move the window; the caller applies the resulting WINDOWPOS.
    BOOL Layout(HDLAYOUT* pHeaderLayout);
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
    int SetHotDivider(CPoint pt);
    int SetHotDivider(int nIndex);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- CTabCtrl --------------------------------------------------------------------------------------------------
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl();
    ~CTabCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    int GetItemCount() const;
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
    // Must be called while the control has no tabs, since it fixes the size of the data kept per
    // tab.
    BOOL SetItemExtra(int nBytes);
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    int GetCurSel() const;
    // Returns the previously selected tab, or -1. The parent gets no TCN_SELCHANGE for this call,
    // so the caller has to switch the page itself.
    int SetCurSel(int nItem);
    void SetCurFocus(int nItem);
    int GetCurFocus() const;
    CSize SetItemSize(CSize size);
    void SetPadding(CSize size);
    int GetRowCount() const;
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pWndTip);
    int SetMinTabWidth(int cx);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask = 0);
    DWORD GetItemState(int nItem, DWORD dwMask) const;
    // The mask comes before the state, the reverse of CListCtrl::SetItemState. Both are plain
    // numbers, so the compiler will not notice a swap.
    BOOL SetItemState(int nItem, DWORD dwMask, DWORD dwState);

    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                    DWORD dwStateMask);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    // Converts the rectangle in place: TRUE turns a wanted page area into the window size around
    // it, FALSE turns the window rectangle into the page area.
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    // Also renumbers the images of the remaining tabs, so they keep their pictures. Removing the
    // image through CImageList::Remove would not do that.
    void RemoveImage(int nImage);
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;
    void DeselectAll(BOOL fExcludeFocus);
    BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- CToolTipCtrl ---------------------------------------------------------------------------------------------
class CToolInfo : public TOOLINFO {
public:
    // Text storage carried along with the tool data, room for 255 characters and the terminating
    // null.
    TCHAR szText[256];
};

// Tools are named by a window and an ID throughout. With ID 0 the window itself is the tool; with
// another ID the tool is a rectangle inside that window.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);

    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(LPTOOLINFO lpToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(LPTOOLINFO lpToolInfo);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const;
    int GetDelayTime(DWORD dwDuration) const;
    // Sets the initial, reshow and display times together, in proportion to nDelay. The overload
    // below sets the one chosen by dwDuration. Times are in milliseconds.
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    void GetMargin(LPRECT lprc) const;
    void SetMargin(LPRECT lprc);
    int GetMaxTipWidth() const;
    // Setting a width also makes the tip break its text into lines; -1 allows a single line of
    // unlimited width.
    int SetMaxTipWidth(int iWidth);
    COLORREF GetTipBkColor() const;
    void SetTipBkColor(COLORREF clr);
    COLORREF GetTipTextColor() const;
    void SetTipTextColor(COLORREF clr);
    BOOL GetCurrentTool(LPTOOLINFO lpToolInfo) const;
    BOOL SetTitle(UINT uIcon, LPCTSTR lpstrTitle);

    void Activate(BOOL bActivate);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
    // With the default text the control asks for it by notification when the tip is about to show.
    // Give lpRectTool and nIDTool together or leave both out.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;
    // Hands mouse messages of the tools' windows to the control (PreTranslateMessage calls it).
    void RelayEvent(LPMSG lpMsg);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void Update();
    void Pop();
    void Popup();

    // Shared step of the methods that address a tool: it turns the window and ID into the fields
    // that identify it. For ID 0 the window handle serves as the ID, flagged by TTF_IDISHWND.
    void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

// ---- CSpinButtonCtrl -------------------------------------------------------------------------------------------
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl();
    ~CSpinButtonCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
    int SetBase(int nBase);
    UINT GetBase() const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    int SetPos(int nPos);
    int GetPos() const;  // LOWORD the position, HIWORD non-zero on error (UDM_GETPOS)
    // Limited to 16-bit values; use SetRange32 beyond that. A lower limit above the upper one is
    // allowed and reverses the direction of the arrows.
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    // Packs the upper limit into the low word and the lower into the high word: a range of 0 to
    // 100 gives 0x00000064.
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
    int SetPos32(int nPos);
    int GetPos32(LPBOOL lpbError = NULL) const;
};

// ---- CProgressCtrl -----------------------------------------------------------------------------------------------
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl();
    ~CProgressCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const;
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int GetStep() const;
    COLORREF SetBkColor(COLORREF clrNew);
    COLORREF GetBkColor() const;
    COLORREF SetBarColor(COLORREF clrBar);
    COLORREF GetBarColor() const;
    // The moving bar also needs the PBS_MARQUEE style on the control. nInterval is the time
    // between steps in milliseconds.
    BOOL SetMarquee(BOOL fMarqueeMode, int nInterval);
    int SetState(int iState);
    int GetState() const;

    int SetPos(int nPos);
    int StepIt();
};

// ---- CSliderCtrl -------------------------------------------------------------------------------------------------
class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl();
    ~CSliderCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetLineSize() const;
    int SetLineSize(int nSize);
    int GetPageSize() const;
    int SetPageSize(int nSize);
    int GetRangeMax() const;
    int GetRangeMin() const;
    void GetRange(int& nMin, int& nMax) const;
    // By default the slider is not repainted, so several settings can be changed in a row and the
    // last call can pass TRUE.
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetSelection(int& nMin, int& nMax) const;
    void SetSelection(int nMin, int nMax);
    void GetChannelRect(LPRECT lprc) const;
    void GetThumbRect(LPRECT lprc) const;
    int GetPos() const;
    void SetPos(int nPos);
    UINT GetNumTics() const;
    // Points into memory of the control, so do not free it. The ticks at the two ends of the range
    // are not in it, though GetNumTics counts them.
    DWORD* GetTicArray() const;
    int GetTic(int nTic) const;
    int GetTicPos(int nTic) const;
    BOOL SetTic(int nTic);
    // Takes effect with TBS_AUTOTICKS: a range of 0 to 100 and a frequency of 25 gives marks at 0,
    // 25, 50, 75 and 100.
    void SetTicFreq(int nFreq);
    CWnd* GetBuddy(BOOL fLocation = TRUE) const;
    CWnd* SetBuddy(CWnd* pWndBuddy, BOOL fLocation = TRUE);
    int GetThumbLength() const;
    void SetThumbLength(int nLength);
    void ClearSel(BOOL bRedraw = FALSE);
    void ClearTics(BOOL bRedraw = FALSE);
    void VerifyPos();
};

// ---- CDateTimeCtrl -------------------------------------------------------------------------------------------------
class CMonthCalCtrl;

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl();
    ~CDateTimeCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF GetMonthCalColor(int iColor) const;
    COLORREF SetMonthCalColor(int iColor, COLORREF ref);
    BOOL SetFormat(LPCTSTR pstrFormat);
    // The calendar window exists only while it is dropped down; otherwise the result is null.
    CMonthCalCtrl* GetMonthCalCtrl() const;
    CFont* GetMonthCalFont() const;
    void SetMonthCalFont(HFONT hFont, BOOL bRedraw = TRUE);
    // A null pointer leaves that end of the range open.
    BOOL SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange);
    DWORD GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const;
    BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
    DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;

    // The time shown; NULL (or a DTS_SHOWNONE control's "none") clears it.
    BOOL SetTime(const COleDateTime& timeNew);
    BOOL SetTime(const CTime* pTimeNew);
    // A call with no argument picks this overload. A bare NULL fits the CTime overload just as
    // well and needs a cast.
    BOOL SetTime(LPSYSTEMTIME pTimeNew = NULL);
    BOOL GetTime(COleDateTime& timeDest) const;
    // Returns a GDT_ code, not a BOOL: GDT_VALID is 0, so compare with it instead of testing for
    // non-zero. The COleDateTime overload above does return a BOOL.
    DWORD GetTime(CTime& timeDest) const;
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
};

// ---- CMonthCalCtrl -----------------------------------------------------------------------------------------------
class CMonthCalCtrl : public CWnd {
    DECLARE_DYNAMIC(CMonthCalCtrl)
public:
    CMonthCalCtrl();
    ~CMonthCalCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID);

    BOOL GetMinReqRect(RECT* pRect) const;
    int SetMonthDelta(int iDelta);
    int GetMonthDelta() const;
    // Days count from 0 for Monday to 6 for Sunday, unlike SYSTEMTIME, where Sunday is 0.
    BOOL SetFirstDayOfWeek(int iDay, int* lpnOld = NULL);
    int GetFirstDayOfWeek(BOOL* pbLocal = NULL) const;
    COLORREF GetColor(int nRegion) const;
    COLORREF SetColor(int nRegion, COLORREF ref);
    BOOL SetToday(const COleDateTime& refDateTime);
    BOOL SetToday(const CTime* pDateTime);
    // The const applies to the pointer, not to the SYSTEMTIME behind it, so a pointer to a const
    // SYSTEMTIME cannot be passed.
    BOOL SetToday(const LPSYSTEMTIME pDateTime);
    BOOL GetToday(CTime& refTime) const;
    BOOL GetToday(COleDateTime& refDateTime) const;
    BOOL GetToday(LPSYSTEMTIME pDateTime) const;
    // Works for a single-selection calendar; with MCS_MULTISELECT it fails.
    BOOL GetCurSel(LPSYSTEMTIME pDateTime) const;
    BOOL GetCurSel(CTime& refDateTime) const;
    BOOL GetCurSel(COleDateTime& refDateTime) const;
    BOOL SetCurSel(const LPSYSTEMTIME pDateTime);
    BOOL SetCurSel(const CTime& refDateTime);
    BOOL SetCurSel(const COleDateTime& refDateTime);
    int GetMaxSelCount() const;
    BOOL SetMaxSelCount(int nMax);
    BOOL SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange);
    DWORD GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const;
    BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
    DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;
    BOOL SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange);
    DWORD GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
};

// ---- CIPAddressCtrl ----------------------------------------------------------------------------------------------
class CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    CIPAddressCtrl();
    ~CIPAddressCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL IsBlank() const;
    void ClearAddress();
    // Returns how many of the four fields are filled in, so a result below 4 means an incomplete
    // address.
    int GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3);
    int GetAddress(DWORD& dwAddress);
    void SetAddress(DWORD dwAddress);
    void SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3);
    void SetFieldFocus(WORD nField);
    void SetFieldRange(int nField, BYTE nLower, BYTE nUpper);
};

// ---- CRichEditCtrl -----------------------------------------------------------------------------------------------
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl();
    ~CRichEditCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- attributes
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    int GetLineCount() const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    void GetRect(LPRECT lpRect) const;
    void SetRect(LPCRECT lpRect);
    CPoint GetCharPos(long lChar) const;
    UINT SetOptions(WORD wOp, DWORD dwFlags);
    UINT GetOptions() const;
    // No size is passed: the first word of the buffer must hold its capacity before the call. The
    // copied text has no terminating null, so use the returned length.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const;
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    BOOL CanPaste(UINT nFormat = 0) const;
    void GetSel(long& nStartChar, long& nEndChar) const;
    void GetSel(CHARRANGE& cr) const;
    void LimitText(long nChars = 0);
    long LineFromChar(long nIndex) const;
    // SetSel(0, -1) selects the whole text; equal values only place the caret.
    void SetSel(long nStartChar, long nEndChar);
    void SetSel(CHARRANGE& cr);
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    // On return the mask tells which attributes are the same across the whole selection; fields
    // without their bit are not meaningful.
    DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const;
    long GetEventMask() const;
    long GetLimitText() const;
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    DWORD GetParaFormat(PARAFORMAT2& pf) const;
    CString GetSelText() const;
    int GetTextRange(int nFirst, int nLast, CString& refString) const;
    WORD GetSelectionType() const;
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    BOOL SetDefaultCharFormat(CHARFORMAT2& cf);
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    BOOL SetSelectionCharFormat(CHARFORMAT2& cf);
    BOOL SetWordCharFormat(CHARFORMAT& cf);
    BOOL SetWordCharFormat(CHARFORMAT2& cf);
    // Replaces the whole mask. Notifications such as EN_CHANGE reach the parent only when their
    // ENM_ bit is set here.
    DWORD SetEventMask(DWORD dwEventMask);
    BOOL SetParaFormat(PARAFORMAT& pf);
    BOOL SetParaFormat(PARAFORMAT2& pf);
    BOOL SetTargetDevice(HDC hDC, long lLineWidth);
    BOOL SetTargetDevice(CDC& dc, long lLineWidth);
    long GetTextLength() const;
    long GetTextLengthEx(DWORD dwFlags, UINT uCodePage = -1) const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    int GetFirstVisibleLine() const;
    UINT GetTextMode() const;
    BOOL SetTextMode(UINT fMode);
    UINT SetUndoLimit(UINT nLimit);
    // The parent hears about clicks on detected links only if ENM_LINK is in the event mask.
    BOOL SetAutoURLDetect(BOOL bEnable = TRUE);

    // ---- operations
    void EmptyUndoBuffer();
    void StopGroupTyping();
    long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const;
    void HideSelection(BOOL bHide, BOOL bPerm);
    void RequestResize();
    // The text comes piece by piece from the callback in es. After the call, es.dwError tells
    // whether the callback failed.
    long StreamIn(int nFormat, EDITSTREAM& es);
    long StreamOut(int nFormat, EDITSTREAM& es);
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    void LineScroll(int nLines, int nChars = 0);
    // By default the replacement cannot be undone; pass TRUE for edits the user should be able to
    // take back.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL Undo();
    BOOL Redo();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};
