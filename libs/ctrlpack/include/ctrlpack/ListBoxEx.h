// CListBoxEx: an owner-drawn list box whose rows carry their own text and background
// colours and a kind (what the row stands for). Rows without colours are drawn in the
// list's own colours; the selected row in the highlight colours. UI thread only.
#pragma once

#include "afx.h"
#include "afxctrl.h"

#include <vector>

class CListBoxEx : public CListBox {
public:
    struct T_ItemColor {
        COLORREF m_clrText;
        COLORREF m_clrBk;
        int m_iKind;
    };

    // Colours of row iIndex (kept when rows are added after it; dropped with ResetContent).
    void SetItemColor(int iIndex, COLORREF clrText, COLORREF clrBk, int iKind);
    // Null for a row without colours.
    const T_ItemColor* GetItemColor(int iIndex) const;
    // The background outside the rows and of rows without colours.
    void SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBk; }
    void SetTextColor(COLORREF clr) { m_clrText = clr; }
    // Removes every row and its colours.
    void ResetContent();
    int DeleteString(UINT nIndex);
    enum { kRowHeight = 18 };

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    std::vector<T_ItemColor> m_aColors;  // m_iKind -1: the row has none
    COLORREF m_clrBk = RGB(255, 255, 255);
    COLORREF m_clrText = RGB(0, 0, 0);
};
