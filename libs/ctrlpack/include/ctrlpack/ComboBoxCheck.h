// CComboBoxCheck: the drop-down choice of the filter bars. An owner-drawn combo box whose
// items carry a text colour each; the field and the list are painted in the view's colours,
// with a border of its own, and the current item of the list may carry a tick at its right
// (the draw-right type). Create it with CBS_OWNERDRAWFIXED; it keeps the item texts itself.
#pragma once

#include "afx.h"

#include <vector>

class CComboBoxCheck : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxCheck)
public:
    // What is drawn at the right of list items.
    enum E_DrawRightType {
        EDRTNone = 0,  // nothing
        EDRTTick = 2,  // a tick right of the current item in the dropped list
    };

    CComboBoxCheck() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    // Adds an item in its text colour (CLR_DEFAULT: the combo's text colour); its index.
    int AddItemEx(LPCTSTR pszText, COLORREF clrText = CLR_DEFAULT);
    // Gives item iIndex a new text (colour, data and selection kept); FALSE out of range.
    BOOL ResetItemString(int iIndex, LPCTSTR pszText);
    void DeleteAll();
    CString GetItemText(int iIndex) const;
    COLORREF GetItemColor(int iIndex) const;

    void SetDrawRightType(int iType);
    int GetDrawRightType() const { return m_iDrawRightType; }
    void SetBorder(int iWidth, COLORREF clr);
    int GetBorderWidth() const { return m_iBorderWidth; }
    COLORREF GetBorderColor() const { return m_clrBorder; }
    // The field's background, the dropped list's background and the default text colour.
    void SetBkGroundColor(COLORREF clr);
    void SetComboxBkColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    COLORREF GetBkGroundColor() const { return m_clrBk; }
    COLORREF GetComboxBkColor() const { return m_clrListBk; }
    COLORREF GetTextColor() const { return m_clrText; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    std::vector<COLORREF> m_aItemColors;
    int m_iDrawRightType = EDRTNone;
    int m_iBorderWidth = 0;
    COLORREF m_clrBorder = CLR_DEFAULT;
    COLORREF m_clrBk = CLR_DEFAULT;
    COLORREF m_clrListBk = CLR_DEFAULT;
    COLORREF m_clrText = CLR_DEFAULT;
    CBrush m_brList;
};
