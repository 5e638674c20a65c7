// CNumSpinCtrl: a spin button that steps a floating-point value shown in its buddy edit.
// The value runs from a minimum to a maximum by a step; the control's own position
// (0 .. integer range, at most 32767) follows the value. The buddy shows the value with a
// number of decimals ("%g" when automatic) or a printf-style format, optionally without
// trailing zeros. An arrow past an end clamps to it, or wraps with UDS_WRAP.
// UI thread only.
#pragma once

#include "afx.h"

class CNumSpinCtrl : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CNumSpinCtrl)
public:
    enum { kMaxIntRange = 0x7FFF };

    CNumSpinCtrl();
    ~CNumSpinCtrl() override;

    // A step of 0 stores the three values and changes nothing else.
    void SetRangeAndDelta(double dMin, double dMax, double dStep);
    void GetRangeAndDelta(double& dMin, double& dMax, double& dStep) const;
    int GetIntRange() const { return m_iIntRange; }

    // The buddy's text as a number; 0.0 without a buddy.
    double GetValue() const;
    void SetValue(double dValue);

    void SetDecimals(int iDecimals) { m_iDecimals = iDecimals; }
    int GetDecimals() const { return m_iDecimals; }
    // A printf-style format receiving the value as a double; null or "" goes back to the
    // decimals rule.
    void SetFormat(const wchar_t* pszFormat);
    const CString& GetFormat() const { return m_StrFormat; }
    void SetTrimTrailingZeros(BOOL bTrim) { m_bTrimTrailingZeros = bTrim; }
    BOOL GetTrimTrailingZeros() const { return m_bTrimTrailingZeros; }

    // The text the buddy gets for a value under the decimals rule.
    CString FormatValue(double dValue) const;

protected:
    void InitRange();
    void SetThumbFromValue(double dValue);
    void SetBuddyText(double dValue);

    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    double m_dMin;
    double m_dMax;
    double m_dStep;
    int m_iIntRange;
    int m_iDecimals;          // -1: automatic ("%g")
    CString m_StrFormat;      // replaces the decimals rule when not empty
    BOOL m_bTrimTrailingZeros;
    wchar_t m_chDecimalPoint; // the C locale's, for trimming
};
