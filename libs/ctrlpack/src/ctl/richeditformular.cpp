/*
 * Colours the selected text of a rich edit, turns typed ASCII letters into capitals when asked,
 * and keeps one function table for the whole class.
 */
#include "ctrlpack/RichEditFormular.h"

#include "richedit.h"

#include <cwctype>

IMPLEMENT_DYNAMIC(CAutoRichEditCtrl, CRichEditCtrl)
IMPLEMENT_DYNAMIC(CRichEditFormular, CAutoRichEditCtrl)

void CAutoRichEditCtrl::SetSelectColor(COLORREF clr)
{
    CHARFORMAT2 cf = {};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = clr;
    SetSelectionCharFormat(cf);
}

const dataFunc* CRichEditFormular::s_pFuncs = nullptr;
int CRichEditFormular::s_iFuncCount = 0;

void CRichEditFormular::SetDataFunc(const dataFunc* pFuncs, int iCount)
{
    // The table is shared and not copied, so it must outlive its use. A null pointer or a count
    // below 1 clears both fields, which keeps them in step.
    s_pFuncs = iCount > 0 ? pFuncs : nullptr;
    s_iFuncCount = s_pFuncs ? iCount : 0;
}

LRESULT CRichEditFormular::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // C toupper's rule: only the ASCII letters change; other characters pass as they are.
    if (message == WM_CHAR && m_bUpperCase && wParam < 256 && wParam >= L'a' && wParam <= L'z')
        wParam = wParam - L'a' + L'A';
    return CAutoRichEditCtrl::WindowProc(message, wParam, lParam);
}
