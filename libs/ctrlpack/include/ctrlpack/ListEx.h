// CListEx: a report list the kit draws itself: rows of text columns, a value kept per row
// (item data), a font per column and two text colours (rows, and the row under the mouse).
// A click on a row sends the parent UM_RowClicked (wParam the row, lParam the list's id);
// before it takes the focus it asks the parent UM_AskFocus (lParam the id; 0 keeps the focus
// where it is). Scrolling (the attached bars, the wheel) tells the parent WM_VSCROLL with
// SB_THUMBPOSITION and the new first row's pixel offset. UI thread.
#pragma once

#include "afx.h"
#include "commctrl.h"

#include <vector>

class CXScrollBar;

class CListEx : public CWnd {
    DECLARE_DYNAMIC(CListEx)
public:
    enum { UM_RowClicked = 0xD48, UM_AskFocus = 0xD49 };

    CListEx();
    ~CListEx() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- columns ----
    int InsertColumn(int nCol, LPCTSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = 60);
    int GetColumnCount() const { return int(m_aColumns.size()); }
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    void SetColumnFont(int nCol, const LOGFONT* pFont);

    // ---- rows ----
    int InsertItem(int nItem, LPCTSTR lpszText);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    int GetItemCount() const { return int(m_aRows.size()); }
    BOOL DeleteAllItems();

    // ---- look ----
    void SetTextColors(COLORREF clrText, COLORREF clrHot);
    void SetBkColor(COLORREF clr);
    void SetGridLines(BOOL bShow) { m_bGridLines = bShow; }
    int GetRowHeight() const;

    // ---- scrolling ----
    void SetScrollBar(CXScrollBar* pHorz, CXScrollBar* pVert);
    int GetTopIndex() const { return m_iTop; }
    void SetTopIndex(int iTop);
    int GetCountPerPage() const;
    BOOL IsItemVisible(int nItem) const;
    // The height of all rows, in pixels.
    int GetTotalHeight() const { return GetRowHeight() * GetItemCount(); }
    int HitTest(CPoint ptClient) const;
    int GetHotItem() const { return m_iHot; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Column {
        CString heading;
        int format = LVCFMT_LEFT;
        int width = 60;
        LOGFONT font{};
        bool hasFont = false;
    };
    struct Row {
        std::vector<CString> texts;
        DWORD_PTR data = 0;
    };
    void Paint(CDC* pDC);
    void UpdateBars();
    void TellScrolled();
    HFONT FontOf(int nCol);

    std::vector<Column> m_aColumns;
    std::vector<Row> m_aRows;
    std::vector<HFONT> m_aFonts;  // by column, owned
    COLORREF m_clrText = RGB(0xB7, 0xB7, 0xB7);
    COLORREF m_clrHot = RGB(0xEE, 0x45, 0x02);
    COLORREF m_clrBk = RGB(0, 0, 0);
    BOOL m_bGridLines = FALSE;
    int m_iTop = 0;
    int m_iHot = -1;
    CXScrollBar* m_pHorz = nullptr;
    CXScrollBar* m_pVert = nullptr;
};
