// CMeter: a dial gauge. A scale of 270 degrees (0 to 60 by default) with a mark every unit
// and a label every ten, a needle at the current value and the value as text under the hub.
// Its colours follow the skin in force unless a caller sets its own. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/PaintedStatic.h"

class CMeter : public CPaintedStatic {
    DECLARE_DYNAMIC(CMeter)
public:
    enum E_MeterColor { EMCBackground = 0, EMCDial, EMCScale, EMCText, EMCNeedle, EMCValue, EMCCount };

    CMeter();

    // The scale; a range that is empty or reversed is refused (false) and the old one kept.
    bool SetRange(double dMin, double dMax);
    double GetMinValue() const { return m_dMin; }
    double GetMaxValue() const { return m_dMax; }
    // The needle, kept inside the scale; a value that is not a number (or the indicator
    // library's invalid mark) leaves the needle where it is and returns false.
    bool UpdateNeedle(double dValue);
    double GetNeedleValue() const { return m_dValue; }
    // Decimals of the value text (0 to 6).
    void SetValueDecimals(int iDecimals);
    int GetValueDecimals() const { return m_iDecimals; }
    // The value as the gauge writes it under its hub.
    CString GetValueText() const;
    // A colour of one's own; CLR_INVALID gives the part back to the skin.
    void SetColor(E_MeterColor ePart, COLORREF clr);
    COLORREF GetColor(E_MeterColor ePart) const;
    // Takes the window's new size (and the skin's colours): the gauge is drawn anew.
    void ReconstructControl();

    // Where the needle points for a value: degrees counter-clockwise from the right (225 at
    // the scale's low end, -45 at its high end).
    double AngleOfValue(double dValue) const;

protected:
    void Paint(CDC& dc) override;

    double m_dMin = 0;
    double m_dMax = 60;
    double m_dValue = 0;
    int m_iDecimals = 1;
    COLORREF m_aColors[EMCCount];
};
