/*
 * Lets the edit apply a permitted character first and then tests the resulting text, so
 * insertions, replaced selections and backspace meet the same rules.
 */
#include "common/NumEdit.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CNUM_EDIT, CEdit)

BEGIN_MESSAGE_MAP(CNUM_EDIT, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

CNUM_EDIT::CNUM_EDIT() : m_iMaxLength(20), m_iMaxDecimals(3) {}

CNUM_EDIT::~CNUM_EDIT() = default;

double CNUM_EDIT::GetValue() const
{
    CString StrText;
    GetWindowText(StrText);
    // 123456.789 is cut to 123456.7 before the conversion.
    const CString StrHead = StrText.Left(8);
    return std::wcstod(StrHead.GetString(), nullptr);
}

int CNUM_EDIT::FindChar(LPCTSTR pszText, TCHAR chCharacter)
{
    if (!pszText)
        return 0;
    // wcschr finds the terminator when asked for 0, so the return excludes that character.
    const wchar_t* p = std::wcschr(pszText, chCharacter);
    return (p && chCharacter != 0) ? int(p - pszText) + 1 : 0;
}

void CNUM_EDIT::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool bAllowed = (nChar >= L'0' && nChar <= L'9') || nChar == L'+' || nChar == L'-' || nChar == L'.' ||
                          nChar == 8;
    if (!bAllowed)
        return;

    CString StrOld;
    GetWindowText(StrOld);
    int iStart = 0, iEnd = 0;
    GetSel(iStart, iEnd);

    CEdit::OnChar(nChar, nRepCnt, nFlags);

    CString StrNew;
    GetWindowText(StrNew);
    const int n = StrNew.GetLength();
    const int p = StrNew.Find(L'.');
    // With 3 decimals, typing 6 after 12.345 gives 7 - 2 - 1 = 4 and is undone. So is a backspace
    // that would turn 1.5 into .5.
    const bool bUndo = n > m_iMaxLength || (p >= 0 && n - p - 1 > m_iMaxDecimals) ||
                       (n > 0 && StrNew[0] == L'.') || (StrOld.Find(L'.') >= 0 && nChar == L'.');
    if (bUndo) {
        SetWindowText(StrOld);
        // Replacing the text loses the selection, so the one from before the keystroke is put
        // back.
        SetSel(iStart, iEnd, TRUE);
    }
}
