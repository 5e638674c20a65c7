// CNumberEditEx: a number field placed on a dialog template by subclassing. It lets through
// only what keeps the text a number of the chosen kind (integer or decimal, with or without
// a minus sign) and at most the allowed digits after the point; backspace always passes.
// It can show an integer or a float without the parent hearing of a change.
// UI thread only.
#pragma once

#include "afx.h"

// Removes trailing zeros after a decimal point, then a bare point; an empty result becomes
// "0". Texts without a point are left alone ("12.340" -> "12.34", "7.000" -> "7",
// ".000" -> "0", "100" -> "100").
void TrimTrailingZeros(CString& StrText);

class CNumberEditEx : public CEdit {
    DECLARE_DYNAMIC(CNumberEditEx)
public:
    enum E_InputMode {
        EIMSignedInt = 0,       // integer, optional minus sign
        EIMSignedDecimal = 1,   // decimal, optional minus sign
        EIMUnsignedInt = 2,     // integer, no sign
        EIMUnsignedDecimal = 3, // decimal, no sign
    };

    CNumberEditEx();
    ~CNumberEditEx() override;

    // Both take effect on the next keystroke.
    void SetInputMode(int iMode) { m_iInputMode = iMode; }
    int GetInputMode() const { return m_iInputMode; }
    void SetMaxDecimals(int iCount) { m_iMaxDecimals = iCount; }
    int GetMaxDecimals() const { return m_iMaxDecimals; }

    // Set the text without an EN_CHANGE reaching the parent. The float is shown with at
    // most three decimals, trailing zeros removed (2.5 -> "2.5", 4.0 -> "4").
    void SetIntValue(int iValue);
    void SetFloatValue(float fValue);
    // The text as a number (0 for an empty or non-numeric text).
    int GetIntValue() const;
    float GetFloatValue() const;

protected:
    // The toast that tells the user the decimals limit was reached.
    virtual void ShowDecimalsToast();

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    int m_iInputMode;
    bool m_bNotifyParent;   // false only while the control sets its own text
    int m_iMaxDecimals;

private:
    void SetTextQuietly(const CString& StrText);
    bool AcceptsChar(UINT nChar);
};
