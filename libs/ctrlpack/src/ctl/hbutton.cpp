#include "ctrlpack/HButton.h"

IMPLEMENT_DYNAMIC(CHButton, CButton)

BOOL CHButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CButton::Create(lpszCaption, dwStyle | BS_OWNERDRAW, rect, pParentWnd, nID);
}

void CHButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CHButton::SetTextColor(COLORREF clr)
{
    m_clrText = clr & 0xFFFFFF;
    if (GetSafeHwnd())
        Invalidate();
}

void CHButton::SetBkColor(COLORREF clr)
{
    m_clrBk = clr == CLR_DEFAULT ? clr : (clr & 0xFFFFFF);
    if (GetSafeHwnd())
        Invalidate();
}

void CHButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    if (!pDC)
        return;
    const CRect rc(lpDIS->rcItem);
    const COLORREF clrBk = m_clrBk == CLR_DEFAULT ? ::GetSysColor(COLOR_BTNFACE) : m_clrBk;
    pDC->FillSolidRect(&rc, clrBk);
    COLORREF clrText = m_clrText;
    if (lpDIS->itemState & ODS_DISABLED)
        clrText = ::GetSysColor(COLOR_GRAYTEXT);
    if (!m_Underlined.GetSafeHandle()) {
        LOGFONT lf = {};
        CFont* pFont = GetFont();
        if (pFont && pFont->GetLogFont(&lf)) {
            lf.lfUnderline = TRUE;
            m_Underlined.CreateFontIndirect(&lf);
        }
    }
    CFont* pOld = pDC->SelectObject(m_Underlined.GetSafeHandle() ? &m_Underlined : GetFont());
    CString StrText;
    GetWindowText(StrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    CRect rcText = rc;
    pDC->DrawText(StrText, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (pOld)
        pDC->SelectObject(pOld);
}
