// CTextProgressCtrl: a progress bar that writes a text over itself (the text of the window,
// centred): over the empty part in the text colour, over the bar in black or white, whichever
// reads on the bar's colour. It takes the place of
// a static of a template (SubclassDlgItem). UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/PaintedStatic.h"

class CTextProgressCtrl : public CPaintedStatic {
    DECLARE_DYNAMIC(CTextProgressCtrl)
public:
    CTextProgressCtrl() = default;

    void SetRange32(int iLower, int iUpper);
    void GetRange(int& iLower, int& iUpper) const
    {
        iLower = m_iLower;
        iUpper = m_iUpper;
    }
    // The position, kept inside the range; returns the previous one.
    int SetPos(int iPos);
    int GetPos() const { return m_iPos; }
    int SetStep(int iStep);
    int StepIt();
    // "position/upper", the text a caller adds to its own.
    CString GetPosText() const;
    COLORREF SetForeColour(COLORREF clr);
    COLORREF GetForeColour() const { return m_clrFore; }
    COLORREF SetBkColour(COLORREF clr);
    COLORREF GetBkColour() const { return m_clrBk; }
    // The text colour over the empty part and the frame's colour.
    COLORREF SetTextColour(COLORREF clr);
    COLORREF GetTextColour() const { return m_clrText; }
    COLORREF SetFrameColour(COLORREF clr);
    // The text shown over the bar (the window text).
    void SetText(const CString& StrText);
    CString GetText() const;

protected:
    // Sets one of the colours and repaints; the old colour back.
    COLORREF ReplaceColour(COLORREF& clrMember, COLORREF clr);
    void Paint(CDC& dc) override;

    int m_iLower = 0;
    int m_iUpper = 100;
    int m_iPos = 0;
    int m_iStep = 1;
    COLORREF m_clrFore = RGB(0, 255, 0);
    COLORREF m_clrBk = RGB(255, 255, 255);
    COLORREF m_clrText = RGB(0, 0, 0);
    COLORREF m_clrFrame = RGB(128, 128, 128);
};
