// The classic controls: user32's scroll-bar functions and MFC's CStatic, CButton,
// CBitmapButton, CEdit, CComboBox, CListBox and CScrollBar.
//
// The controls are the window classes "Static", "Button", "Edit", "ComboBox",
// "ListBox" and "ScrollBar" (platform/src/ui/ctl) with Windows' messages,
// styles and notifications; these classes are thin wrappers sending them.
// Owner draw reaches DrawItem/MeasureItem/CompareItem/DeleteItem through MFC's
// reflection (the parent's CWnd::OnDrawItem... -> the control's OnChildNotify).
#pragma once

#include "afxwin.h"

typedef DWORD LCID;  // winnt.h's locale id (a repeated identical typedef is harmless)

// ---- scroll bars (user32) ---------------------------------------------------------------------------------------
// SB_CTL works on a "ScrollBar" control; SB_HORZ/SB_VERT on a window's standard
// bars (WS_HSCROLL/WS_VSCROLL), which appear and disappear with the range as on
// Windows (SIF_DISABLENOSCROLL keeps them, disabled).
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
// The caller fills in cbSize and fMask before the call, because only the fields chosen by fMask
// are returned.
BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi);
// Returns the previous position, so 0 can be a genuine old position as well as a failure.
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
// Setting nMinPos equal to nMaxPos removes a standard bar, because an empty range leaves nothing
// to scroll.
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
// With SB_CTL this shows or hides the control window itself. SB_BOTH covers both standard bars at
// once.
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

// ---- CStatic ------------------------------------------------------------------------------------------------------
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // Construction makes no window. Create, or subclassing an existing control, has to supply
    // m_hWnd first, since the wrappers below send straight to that handle without checking it.
    CStatic() = default;
    ~CStatic() override;

    // The default id 0xffff is -1 in 16 bits, the customary id for statics that are not told
    // apart. Pass a distinct id if the control must be found by id later.
    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

    // STM_SETICON carries the handle in wParam, unlike the STM_SETIMAGE calls below, which put the
    // image type there and the handle in lParam.
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageW(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0); }
    HICON GetIcon() const { return (HICON)::SendMessageW(m_hWnd, STM_GETICON, 0, 0); }
    // The static needs the SS_BITMAP style to show the image. The return value is the previous
    // handle, and the control does not take over ownership of the bitmap passed in, so the caller
    // keeps it alive while shown and deletes it afterwards.
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return (HBITMAP)::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
    }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
    // Sets the image displayed by the control, not the mouse pointer. Inside the class this name
    // hides the global function, so changing the pointer takes ::SetCursor.
    HCURSOR SetCursor(HCURSOR hCursor)
    {
        return (HCURSOR)::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor);
    }
    HCURSOR GetCursor() { return (HCURSOR)::SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_CURSOR, 0); }

    // SS_OWNERDRAW statics draw here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Receives messages the parent reflects back. A TRUE return tells the parent that the message
    // has been handled and that *pResult, where supplied, holds the answer.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- CButton ------------------------------------------------------------------------------------------------------
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;
    ~CButton() override;

    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // A bit mask, not a single value: the low two bits hold the check state, BST_PUSHED is 4 and
    // BST_FOCUS is 8. A checked button that is pressed and focused gives 1 + 4 + 8 = 13, so test
    // bits rather than comparing the whole result.
    UINT GetState() const { return (UINT)::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0); }
    // Changes only the pressed look. It does not click the button, so the parent gets no
    // BN_CLICKED.
    void SetState(BOOL bHighlight) { ::SendMessageW(m_hWnd, BM_SETSTATE, (WPARAM)bHighlight, 0); }
    int GetCheck() const { return (int)::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0); }
    // Takes BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2), the last for three-state
    // buttons. Checking a radio button this way does not clear the others in its group; the caller
    // does that.
    void SetCheck(int nCheck) { ::SendMessageW(m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0); }
    // The button styles in the low byte are kept and the window styles above it dropped. For
    // example, 0x50010003 (child, visible, tab stop, auto check box) gives 0x03. Styles above the
    // low byte, such as the text alignment ones, are dropped too.
    UINT GetButtonStyle() const { return (UINT)::GetWindowLongW(m_hWnd, GWL_STYLE) & 0xff; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE)
    {
        ::SendMessageW(m_hWnd, BM_SETSTYLE, (WPARAM)nStyle, (LPARAM)bRedraw);
    }
    // Unlike CStatic::SetIcon, this uses the general image message, so the type goes in wParam and
    // the handle in lParam. The previous handle is returned and ownership of the new one stays
    // with the caller.
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return (HBITMAP)::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
    }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0); }
    HCURSOR SetCursor(HCURSOR hCursor)
    {
        return (HCURSOR)::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor);
    }
    HCURSOR GetCursor() { return (HCURSOR)::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_CURSOR, 0); }

    // BS_OWNERDRAW buttons draw here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Reflected messages arrive here, which is how an owner-drawn button's WM_DRAWITEM, sent to
    // the parent, ends in this object's DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// An owner-drawn button showing up to four bitmaps (up, down, focused, disabled).
class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    // The button needs the BS_OWNERDRAW style, because its pictures appear only through DrawItem,
    // which Windows triggers for owner-drawn buttons alone.
    CBitmapButton() = default;
    ~CBitmapButton() override;

    // Only the first name is required. The other three default to NULL, meaning that no separate
    // picture is given for that state.
    BOOL LoadBitmaps(LPCTSTR lpszBitmapResource, LPCTSTR lpszBitmapResourceSel = NULL,
                     LPCTSTR lpszBitmapResourceFocus = NULL, LPCTSTR lpszBitmapResourceDisabled = NULL);
    // The same by resource id, with 0 in the place of NULL for a state without its own picture.
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    // Subclasses the dialog item nID and loads the bitmaps named after its text
    // ("<text>U", "<text>D", "<text>F", "<text>X").
    BOOL AutoLoad(UINT nID, CWnd* pParent);
    // Call it after the bitmaps are loaded, since the size comes from them.
    void SizeToContent();

    // The bitmaps are held by value, so their GDI objects are released with the button object and
    // must not be deleted separately.
    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

// ---- CEdit --------------------------------------------------------------------------------------------------------
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;
    ~CEdit() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Says whether Undo has something to reverse. EmptyUndoBuffer makes it FALSE.
    BOOL CanUndo() const { return (BOOL)::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0); }
    // An empty edit control still counts as one line, so the result is not a test for empty text.
    int GetLineCount() const { return (int)::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    BOOL GetModify() const { return (BOOL)::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0); }
    void SetModify(BOOL bModified = TRUE) { ::SendMessageW(m_hWnd, EM_SETMODIFY, (WPARAM)bModified, 0); }
    void GetRect(LPRECT lpRect) const { ::SendMessageW(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
    // Packs the start into the low word and the end, one past the last selected character, into
    // the high word: a selection from 3 to 7 gives 0x00070003. Each half has only 16 bits, so use
    // the overload with two ints for text longer than 65535 characters.
    DWORD GetSel() const { return (DWORD)::SendMessageW(m_hWnd, EM_GETSEL, 0, 0); }
    void GetSel(int& nStartChar, int& nEndChar) const;
    HLOCAL GetHandle() const { return (HLOCAL)::SendMessageW(m_hWnd, EM_GETHANDLE, 0, 0); }
    // For multiline controls. The control does not free its old buffer, so fetch it with GetHandle
    // first and free it, or it leaks. The new buffer must come from LocalAlloc.
    void SetHandle(HLOCAL hBuffer) { ::SendMessageW(m_hWnd, EM_SETHANDLE, (WPARAM)hBuffer, 0); }
    // Both flags are sent so that one message sets both sides. The widths are packed as left in
    // the low word and right in the high word: 4 and 6 become 0x00060004, the layout GetMargins
    // returns.
    void SetMargins(UINT nLeft, UINT nRight)
    {
        ::SendMessageW(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
    }
    DWORD GetMargins() const { return (DWORD)::SendMessageW(m_hWnd, EM_GETMARGINS, 0, 0); }
    // Limits what the user can enter. Text set by the program may be longer and is not cut.
    void SetLimitText(UINT nMax) { ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
    UINT GetLimitText() const { return (UINT)::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
    CPoint PosFromChar(UINT nChar) const;
    int CharFromPos(CPoint pt) const { return (int)::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)); }
    // Copies line nIndex (no terminating null); returns the number of characters copied.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const;
    // The caller states the buffer's capacity here. As no null is appended, leave room for one
    // more character and terminate the text at the returned count.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    // The focus flag travels in wParam and the text in lParam. The text is wide characters
    // whatever LPCTSTR is.
    BOOL SetCueBanner(LPCWSTR lpszText, BOOL fDrawIfFocused = FALSE)
    {
        return (BOOL)::SendMessageW(m_hWnd, EM_SETCUEBANNER, (WPARAM)fDrawIfFocused, (LPARAM)lpszText);
    }
    BOOL GetCueBanner(LPWSTR lpszText, int cchText) const
    {
        return (BOOL)::SendMessageW(m_hWnd, EM_GETCUEBANNER, (WPARAM)lpszText, cchText);
    }
    CString GetCueBanner() const;

    void EmptyUndoBuffer() { ::SendMessageW(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    // Affects soft line breaks in the text read back from a multiline control, not the way it is
    // displayed.
    BOOL FmtLines(BOOL bAddEOL) { return (BOOL)::SendMessageW(m_hWnd, EM_FMTLINES, (WPARAM)bAddEOL, 0); }
    void LimitText(int nChars = 0) { ::SendMessageW(m_hWnd, EM_LIMITTEXT, (WPARAM)nChars, 0); }
    // The default -1 asks for the line holding the caret, or the start of the selection if there
    // is one.
    int LineFromChar(int nIndex = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINEFROMCHAR, (WPARAM)nIndex, 0); }
    // Gives the index of a line's first character, the value LineLength expects.
    int LineIndex(int nLine = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINEINDEX, (WPARAM)nLine, 0); }
    int LineLength(int nLine = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINELENGTH, (WPARAM)nLine, 0); }
    // The message takes its values in the opposite order to this method: characters in wParam,
    // lines in lParam.
    void LineScroll(int nLines, int nChars = 0) { ::SendMessageW(m_hWnd, EM_LINESCROLL, (WPARAM)nChars, (LPARAM)nLines); }
    // With nothing selected, the text is inserted at the caret. The replacement cannot be undone
    // unless bCanUndo is TRUE.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        ::SendMessageW(m_hWnd, EM_REPLACESEL, (WPARAM)bCanUndo, (LPARAM)lpszNewText);
    }
    void SetPasswordChar(TCHAR ch) { ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, (WPARAM)ch, 0); }
    TCHAR GetPasswordChar() const { return (TCHAR)::SendMessageW(m_hWnd, EM_GETPASSWORDCHAR, 0, 0); }
    void SetRect(LPCRECT lpRect) { ::SendMessageW(m_hWnd, EM_SETRECT, 0, (LPARAM)lpRect); }
    // Same as SetRect, but without repainting, so the caller must redraw.
    void SetRectNP(LPCRECT lpRect) { ::SendMessageW(m_hWnd, EM_SETRECTNP, 0, (LPARAM)lpRect); }
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    // SetSel(0, -1) selects all the text, and a start of -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    {
        return (BOOL)::SendMessageW(m_hWnd, EM_SETTABSTOPS, (WPARAM)nTabStops, (LPARAM)rgTabStops);
    }
    void SetTabStops() { ::SendMessageW(m_hWnd, EM_SETTABSTOPS, 0, 0); }
    // A count of 1 makes the control repeat that one distance across the line. The value is read
    // through the reference's address, and the cast drops const only because the message takes an
    // LPINT.
    BOOL SetTabStops(const int& cxEachStop)
    {
        return (BOOL)::SendMessageW(m_hWnd, EM_SETTABSTOPS, 1, (LPARAM)(LPINT)&cxEachStop);
    }
    int GetFirstVisibleLine() const { return (int)::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessageW(m_hWnd, EM_SETREADONLY, (WPARAM)bReadOnly, 0); }

    BOOL Undo() { return (BOOL)::SendMessageW(m_hWnd, EM_UNDO, 0, 0); }
    void Clear() { ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageW(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageW(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); }
};

// ---- CListBox -----------------------------------------------------------------------------------------------------
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    ~CListBox() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return (int)::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0); }
    int GetHorizontalExtent() const { return (int)::SendMessageW(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0); }
    void SetHorizontalExtent(int cxExtent) { ::SendMessageW(m_hWnd, LB_SETHORIZONTALEXTENT, (WPARAM)cxExtent, 0); }
    int GetTopIndex() const { return (int)::SendMessageW(m_hWnd, LB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int nIndex) { return (int)::SendMessageW(m_hWnd, LB_SETTOPINDEX, (WPARAM)nIndex, 0); }
    LCID GetLocale() const { return (LCID)::SendMessageW(m_hWnd, LB_GETLOCALE, 0, 0); }
    // The locale governs the order of items added to a sorted list.
    LCID SetLocale(LCID nNewLocale) { return (LCID)::SendMessageW(m_hWnd, LB_SETLOCALE, (WPARAM)nNewLocale, 0); }
    // Reserves memory ahead of adding many items. It adds none, and nBytes is the total for all
    // their strings.
    int InitStorage(int nItems, UINT nBytes)
    {
        return (int)::SendMessageW(m_hWnd, LB_INITSTORAGE, (WPARAM)nItems, (LPARAM)nBytes);
    }
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    // Single-selection list boxes.
    int GetCurSel() const { return (int)::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0); }
    // Passing -1 clears the selection and returns LB_ERR even though it worked, so do not treat
    // that result as a failure.
    int SetCurSel(int nSelect) { return (int)::SendMessageW(m_hWnd, LB_SETCURSEL, (WPARAM)nSelect, 0); }
    // Multiple-selection list boxes.
    int GetSel(int nIndex) const { return (int)::SendMessageW(m_hWnd, LB_GETSEL, (WPARAM)nIndex, 0); }
    // Here the flag is in wParam and the index in lParam, the reverse of most calls in this class.
    // An index of -1 applies to all items.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)::SendMessageW(m_hWnd, LB_SETSEL, (WPARAM)bSelect, (LPARAM)nIndex); }
    int GetCaretIndex() const { return (int)::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0); }
    // With bScroll TRUE a partly visible item is enough; with FALSE the list scrolls until the
    // item is fully visible.
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE)
    {
        return (int)::SendMessageW(m_hWnd, LB_SETCARETINDEX, (WPARAM)nIndex, MAKELONG(bScroll, 0));
    }
    int GetSelCount() const { return (int)::SendMessageW(m_hWnd, LB_GETSELCOUNT, 0, 0); }
    // nMaxItems is the capacity of rgIndex in elements. Call GetSelCount first to size the array.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const
    {
        return (int)::SendMessageW(m_hWnd, LB_GETSELITEMS, (WPARAM)nMaxItems, (LPARAM)rgIndex);
    }
    void SetAnchorIndex(int nIndex) { ::SendMessageW(m_hWnd, LB_SETANCHORINDEX, (WPARAM)nIndex, 0); }
    int GetAnchorIndex() const { return (int)::SendMessageW(m_hWnd, LB_GETANCHORINDEX, 0, 0); }
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);

    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageW(m_hWnd, LB_GETITEMDATA, (WPARAM)nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return (int)::SendMessageW(m_hWnd, LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
    }
    // An invalid index yields LB_ERR cast to a pointer, which is (void*)-1 and not NULL, so a null
    // check alone does not catch it.
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    // The list stores just the pointer value. Whoever allocated the object frees it, for instance
    // in DeleteItem or before ResetContent.
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    int GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return (int)::SendMessageW(m_hWnd, LB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
    }
    // No capacity is passed, so the buffer must hold GetTextLen(nIndex) + 1 characters.
    int GetText(int nIndex, LPTSTR lpszBuffer) const
    {
        return (int)::SendMessageW(m_hWnd, LB_GETTEXT, (WPARAM)nIndex, (LPARAM)lpszBuffer);
    }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return (int)::SendMessageW(m_hWnd, LB_GETTEXTLEN, (WPARAM)nIndex, 0); }
    void SetColumnWidth(int cxWidth) { ::SendMessageW(m_hWnd, LB_SETCOLUMNWIDTH, (WPARAM)cxWidth, 0); }
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    {
        return (BOOL)::SendMessageW(m_hWnd, LB_SETTABSTOPS, (WPARAM)nTabStops, (LPARAM)rgTabStops);
    }
    void SetTabStops() { ::SendMessageW(m_hWnd, LB_SETTABSTOPS, 0, 0); }
    BOOL SetTabStops(const int& cxEachStop)
    {
        return (BOOL)::SendMessageW(m_hWnd, LB_SETTABSTOPS, 1, (LPARAM)(LPINT)&cxEachStop);
    }
    // The height is packed into a low word, so only 16 bits of it count. The index matters for
    // LBS_OWNERDRAWVARIABLE lists; otherwise pass 0.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return (int)::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELONG(cyItemHeight, 0));
    }
    int GetItemHeight(int nIndex) const { return (int)::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, (WPARAM)nIndex, 0); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return (int)::SendMessageW(m_hWnd, LB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
    }

    // Returns the index where the item landed, which in a sorted list need not be the end. Use
    // that result for SetItemData. In an owner-drawn list without LBS_HASSTRINGS the pointer
    // itself is stored, so it must stay valid.
    int AddString(LPCTSTR lpszItem) { return (int)::SendMessageW(m_hWnd, LB_ADDSTRING, 0, (LPARAM)lpszItem); }
    // Later items move down by one index, so delete several items from the highest index to the
    // lowest.
    int DeleteString(UINT nIndex) { return (int)::SendMessageW(m_hWnd, LB_DELETESTRING, (WPARAM)nIndex, 0); }
    // Ignores LBS_SORT and places the item exactly at nIndex; -1 appends it.
    int InsertString(int nIndex, LPCTSTR lpszItem)
    {
        return (int)::SendMessageW(m_hWnd, LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszItem);
    }
    void ResetContent() { ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0); }
    int Dir(UINT attr, LPCTSTR lpszWildCard) { return (int)::SendMessageW(m_hWnd, LB_DIR, (WPARAM)attr, (LPARAM)lpszWildCard); }
    // Matches a prefix, ignoring case. The search begins after nStartAfter and wraps round to the
    // top, so -1 covers the list from its first item.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const
    {
        return (int)::SendMessageW(m_hWnd, LB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
    }
    int SelectString(int nStartAfter, LPCTSTR lpszItem)
    {
        return (int)::SendMessageW(m_hWnd, LB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
    }

    // Owner draw (LBS_OWNERDRAWFIXED/VARIABLE) and LBS_WANTKEYBOARDINPUT.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // For a fixed-height list this is asked once, while the control is being created, so an object
    // attached to an existing control comes too late to answer.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Returns -1, 0 or 1 as the first item sorts before, equal to or after the second. Sorted
    // owner-drawn lists without strings depend on it.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    // Returns -2 if the key was fully handled, -1 to let the list box act as usual, or an index to
    // act on that item.
    virtual int VKeyToItem(UINT nKey, UINT nIndex);
    virtual int CharToItem(UINT nKey, UINT nIndex);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- CComboBox ----------------------------------------------------------------------------------------------------
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    ~CComboBox() override;

    // The height in rect is the height with the list dropped, as on Windows.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return (int)::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0); }
    // Passing -1 clears the selection and the edit field, and returns CB_ERR although that is the
    // expected outcome.
    int SetCurSel(int nSelect) { return (int)::SendMessageW(m_hWnd, CB_SETCURSEL, (WPARAM)nSelect, 0); }
    LCID GetLocale() const { return (LCID)::SendMessageW(m_hWnd, CB_GETLOCALE, 0, 0); }
    LCID SetLocale(LCID nNewLocale) { return (LCID)::SendMessageW(m_hWnd, CB_SETLOCALE, (WPARAM)nNewLocale, 0); }
    int GetTopIndex() const { return (int)::SendMessageW(m_hWnd, CB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int nIndex) { return (int)::SendMessageW(m_hWnd, CB_SETTOPINDEX, (WPARAM)nIndex, 0); }
    int InitStorage(int nItems, UINT nBytes)
    {
        return (int)::SendMessageW(m_hWnd, CB_INITSTORAGE, (WPARAM)nItems, (LPARAM)nBytes);
    }
    void SetHorizontalExtent(UINT nExtent) { ::SendMessageW(m_hWnd, CB_SETHORIZONTALEXTENT, (WPARAM)nExtent, 0); }
    UINT GetHorizontalExtent() const { return (UINT)::SendMessageW(m_hWnd, CB_GETHORIZONTALEXTENT, 0, 0); }
    int SetDroppedWidth(UINT nWidth) { return (int)::SendMessageW(m_hWnd, CB_SETDROPPEDWIDTH, (WPARAM)nWidth, 0); }
    int GetDroppedWidth() const { return (int)::SendMessageW(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0); }
    BOOL SetMinVisibleItems(int iMinVisible)
    {
        return (BOOL)::SendMessageW(m_hWnd, CB_SETMINVISIBLE, (WPARAM)iMinVisible, 0);
    }
    int GetMinVisible() const { return (int)::SendMessageW(m_hWnd, CB_GETMINVISIBLE, 0, 0); }
    BOOL SetCueBanner(LPCTSTR lpszText) { return (BOOL)::SendMessageW(m_hWnd, CB_SETCUEBANNER, 0, (LPARAM)lpszText); }
    CString GetCueBanner() const;

    // The edit field (CBS_DROPDOWN, CBS_SIMPLE).
    DWORD GetEditSel() const { return (DWORD)::SendMessageW(m_hWnd, CB_GETEDITSEL, 0, 0); }
    BOOL LimitText(int nMaxChars) { return (BOOL)::SendMessageW(m_hWnd, CB_LIMITTEXT, (WPARAM)nMaxChars, 0); }
    // Both ends share one lParam as 16-bit halves. SetEditSel(0, -1) packs to 0xFFFF0000 and
    // selects everything; a start of -1 clears the selection.
    BOOL SetEditSel(int nStartChar, int nEndChar)
    {
        return (BOOL)::SendMessageW(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar));
    }

    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageW(m_hWnd, CB_GETITEMDATA, (WPARAM)nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return (int)::SendMessageW(m_hWnd, CB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
    }
    // As in CListBox, a bad index gives (void*)-1 rather than NULL.
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    // The buffer must have room for GetLBTextLen(nIndex) + 1 characters, as no size is passed.
    int GetLBText(int nIndex, LPTSTR lpszText) const
    {
        return (int)::SendMessageW(m_hWnd, CB_GETLBTEXT, (WPARAM)nIndex, (LPARAM)lpszText);
    }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, (WPARAM)nIndex, 0); }
    // Index -1 sets the height of the selection field, while 0 sets that of the list items, or of
    // the first item in a variable-height list.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return (int)::SendMessageW(m_hWnd, CB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELONG(cyItemHeight, 0));
    }
    int GetItemHeight(int nIndex) const { return (int)::SendMessageW(m_hWnd, CB_GETITEMHEIGHT, (WPARAM)nIndex, 0); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return (int)::SendMessageW(m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
    }
    // Success is CB_OKAY, which is 0, so the result must not be read as a BOOL.
    int SetExtendedUI(BOOL bExtended = TRUE) { return (int)::SendMessageW(m_hWnd, CB_SETEXTENDEDUI, (WPARAM)bExtended, 0); }
    BOOL GetExtendedUI() const { return (BOOL)::SendMessageW(m_hWnd, CB_GETEXTENDEDUI, 0, 0); }
    // The rectangle is in screen coordinates; convert it with ScreenToClient before using it in
    // the parent.
    void GetDroppedControlRect(LPRECT lprect) const
    {
        ::SendMessageW(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect);
    }
    BOOL GetDroppedState() const { return (BOOL)::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }

    void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessageW(m_hWnd, CB_SHOWDROPDOWN, (WPARAM)bShowIt, 0); }
    int AddString(LPCTSTR lpszString) { return (int)::SendMessageW(m_hWnd, CB_ADDSTRING, 0, (LPARAM)lpszString); }
    int DeleteString(UINT nIndex) { return (int)::SendMessageW(m_hWnd, CB_DELETESTRING, (WPARAM)nIndex, 0); }
    int InsertString(int nIndex, LPCTSTR lpszString)
    {
        return (int)::SendMessageW(m_hWnd, CB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszString);
    }
    void ResetContent() { ::SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0); }
    int Dir(UINT attr, LPCTSTR lpszWildCard) { return (int)::SendMessageW(m_hWnd, CB_DIR, (WPARAM)attr, (LPARAM)lpszWildCard); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const
    {
        return (int)::SendMessageW(m_hWnd, CB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
    }
    int SelectString(int nStartAfter, LPCTSTR lpszString)
    {
        return (int)::SendMessageW(m_hWnd, CB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
    }

    // The clipboard calls act on the edit field, so they do nothing useful with CBS_DROPDOWNLIST,
    // which has none.
    void Clear() { ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageW(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageW(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); }

    // Owner draw (CBS_OWNERDRAWFIXED/VARIABLE).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---- CScrollBar ---------------------------------------------------------------------------------------------------
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    ~CScrollBar() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The leading :: in this class is essential: the members have the same names as the user32
    // functions and hide them, so an unqualified call would find the member instead.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
    }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    // The result is the scroll box's position passed through a BOOL, so 0 means position 0 and not
    // necessarily failure.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        return ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    // On Windows the page size shortens the reachable range to nMax - (nPage - 1): a range of 0 to
    // 100 with a page of 10 stops at 91. Test for the end of scrolling against such a limit, not
    // against nMax.
    int GetScrollLimit();
};
