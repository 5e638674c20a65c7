// CNUM_EDIT: a number field with a length limit and a decimals limit. Each keystroke among
// the digits, the signs, the point and backspace is applied by the edit and undone when the
// result breaks a rule (too long, too many decimals, a leading point, a second point);
// every other character is dropped. Signs may stand anywhere and repeat.
// UI thread only.
#pragma once

#include "afx.h"

class CNUM_EDIT : public CEdit {
    DECLARE_DYNAMIC(CNUM_EDIT)
public:
    CNUM_EDIT();
    ~CNUM_EDIT() override;

    void SetMaxLength(int iLength) { m_iMaxLength = iLength; }
    int GetMaxLength() const { return m_iMaxLength; }
    void SetMaxDecimals(int iCount) { m_iMaxDecimals = iCount; }
    int GetMaxDecimals() const { return m_iMaxDecimals; }

    // The first 8 characters of the text as a number (0 when they are none).
    double GetValue() const;
    // The 1-based position of the first chCharacter in pszText, 0 when it does not occur.
    static int FindChar(LPCTSTR pszText, TCHAR chCharacter);

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    int m_iMaxLength;
    int m_iMaxDecimals;
};
