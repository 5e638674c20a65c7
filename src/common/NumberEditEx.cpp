/*
 * Filters typing by input mode and writes numbers without trailing zeros. AcceptsChar judges each
 * character against the current text and selection before the edit sees it, so nothing has to be
 * undone. The setters go through SetTextQuietly, whose flag makes OnChildNotify swallow the change
 * notice, so the parent does not take them for user input.
 */
#include "common/NumberEditEx.h"

#include "app/AppServices.h"

#include <cwchar>

// 2.500 becomes 2.5, 3.000 becomes 3, and .000 loses everything and becomes 0. Text without a
// point returns early, so 100 keeps its zeros.
void TrimTrailingZeros(CString& StrText)
{
    if (StrText.Find(L'.') < 0)
        return;
    StrText.TrimRight(L'0');
    if (!StrText.IsEmpty() && StrText[StrText.GetLength() - 1] == L'.')
        StrText = StrText.Left(StrText.GetLength() - 1);
    if (StrText.IsEmpty())
        StrText = L"0";
}

IMPLEMENT_DYNAMIC(CNumberEditEx, CEdit)

BEGIN_MESSAGE_MAP(CNumberEditEx, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

CNumberEditEx::CNumberEditEx() : m_iInputMode(EIMSignedInt), m_bNotifyParent(true), m_iMaxDecimals(3) {}

CNumberEditEx::~CNumberEditEx() = default;

void CNumberEditEx::SetTextQuietly(const CString& StrText)
{
    // EN_CHANGE is sent before SetWindowText returns, so the flag needs to be off only around that
    // call.
    m_bNotifyParent = false;
    SetWindowText(StrText);
    m_bNotifyParent = true;
}

void CNumberEditEx::SetIntValue(int iValue)
{
    CString StrText;
    StrText.Format(L"%d", iValue);
    TrimTrailingZeros(StrText);
    SetTextQuietly(StrText);
}

void CNumberEditEx::SetFloatValue(float fValue)
{
    CString StrText;
    StrText.Format(L"%.3f", double(fValue));
    TrimTrailingZeros(StrText);
    SetTextQuietly(StrText);
}

int CNumberEditEx::GetIntValue() const
{
    CString StrText;
    GetWindowText(StrText);
    // Conversion stops at the first character that does not fit: 12.7 gives 12, an empty field 0.
    return int(std::wcstol(StrText.GetString(), nullptr, 10));
}

float CNumberEditEx::GetFloatValue() const
{
    CString StrText;
    GetWindowText(StrText);
    return float(std::wcstod(StrText.GetString(), nullptr));
}

void CNumberEditEx::ShowDecimalsToast()
{
    // The text names 3 whatever the limit: it is the one the users know.
    ShowToastMessage(L"小数超过3位数!", 0, 2000);
}

bool CNumberEditEx::AcceptsChar(UINT nChar)
{
    CString StrText;
    GetWindowText(StrText);
    const bool bDecimalMode = m_iInputMode == EIMSignedDecimal || m_iInputMode == EIMUnsignedDecimal;
    const bool bSignedMode = m_iInputMode == EIMSignedInt || m_iInputMode == EIMSignedDecimal;

    if (nChar == L'.')
        return StrText.Find(L'.') < 0 && bDecimalMode;
    if (nChar == L'-') {
        int iStart = 0, iEnd = 0;
        GetSel(iStart, iEnd);
        return StrText.Find(L'-') < 0 && bSignedMode && iStart == 0;
    }
    if (nChar >= L'0' && nChar <= L'9') {
        int iStart = 0, iEnd = 0;
        GetSel(iStart, iEnd);
        const int iPoint = StrText.Find(L'.');
        // With a limit of 3 and the caret at the end of 1.234, 5 - 1 = 4 exceeds it and the digit
        // is refused; a caret left of the point passes.
        if (iPoint >= 0 && iEnd > iPoint && iEnd - iPoint > m_iMaxDecimals) {
            ShowDecimalsToast();
            return false;
        }
        return true;
    }
    return nChar == 8;  // backspace
}

void CNumberEditEx::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (AcceptsChar(nChar))
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}

BOOL CNumberEditEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // MFC offers the notice to the control first; TRUE marks it as handled, so the parent's own
    // handler does not run.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && !m_bNotifyParent)
        return TRUE;
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}
