#include "ctrlpack/FloatEdit.h"

IMPLEMENT_DYNAMIC(CFloatEdit, CEdit)

bool CFloatEdit::AcceptsChar(wchar_t ch) const
{
    if (ch < 0x20)
        return true;  // editing keys (backspace, Ctrl+C/V/X...)
    if (ch >= L'0' && ch <= L'9')
        return true;
    CString text;
    if (GetSafeHwnd())
        GetWindowText(text);
    int selStart = 0, selEnd = 0;
    if (GetSafeHwnd())
        GetSel(selStart, selEnd);
    // The text as it stays around the selection that the character replaces.
    const CString kept = text.Left(selStart) + text.Mid(selEnd);
    if (ch == L'.')
        return kept.Find(L'.') < 0;
    if (ch == L'-')
        return !m_bOnlyPositive && selStart == 0 && kept.Find(L'-') < 0;
    return false;
}

LRESULT CFloatEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && !AcceptsChar(wchar_t(wParam)))
        return 0;
    return CEdit::WindowProc(message, wParam, lParam);
}
