// CFloatEdit: an edit for a decimal number. Typed characters other than digits, one
// decimal point and a leading minus sign (not with SetOnlyShowPostitive) are refused;
// pasted text and SetWindowText are taken as they are (the reader parses them).
#pragma once

#include "afx.h"

class CFloatEdit : public CEdit {
    DECLARE_DYNAMIC(CFloatEdit)
public:
    CFloatEdit() = default;
    void SetOnlyShowPostitive(bool bOnly) { m_bOnlyPositive = bOnly; }
    bool GetOnlyShowPostitive() const { return m_bOnlyPositive; }
    // Whether the character may be typed with the edit's text and selection as they are.
    bool AcceptsChar(wchar_t ch) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool m_bOnlyPositive = false;
};
