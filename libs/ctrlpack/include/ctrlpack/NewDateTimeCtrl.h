// CNewDateTimeCtrl: the date picker of the filter bars, in the view's colours: its field's
// background and text, and a one-pixel border of its own colour. A plain date-time picker
// otherwise (DTS_SHOWNONE: an unticked box means no date).
#pragma once

#include "afx.h"
#include "afxcmn.h"

class CNewDateTimeCtrl : public CDateTimeCtrl {
    DECLARE_DYNAMIC(CNewDateTimeCtrl)
public:
    CNewDateTimeCtrl() = default;

    // The window gets a one-pixel frame, drawn in the border colour.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // CLR_DEFAULT: the system's window, frame and text colours.
    void SetBkgndColor(COLORREF clr);
    void SetBorderColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    COLORREF GetBkgndColor() const { return m_clrBk; }
    COLORREF GetBorderColor() const { return m_clrBorder; }
    COLORREF GetTextColor() const { return m_clrText; }

    // The date shown as yyyymmdd; 0 when the picker shows no date.
    int GetDateNumber() const;
    // Shows the date yyyymmdd (0: no date, on a DTS_SHOWNONE picker).
    BOOL SetDateNumber(int iDate);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void Recolour();
    void PaintBorder();

    COLORREF m_clrBk = CLR_DEFAULT;
    COLORREF m_clrBorder = CLR_DEFAULT;
    COLORREF m_clrText = CLR_DEFAULT;
    CBrush m_brBk;
};
