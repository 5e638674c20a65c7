#include "ctrlpack/ListBoxEx.h"

namespace {
constexpr int kNoColor = -1;
}

void CListBoxEx::SetItemColor(int iIndex, COLORREF clrText, COLORREF clrBk, int iKind)
{
    if (iIndex < 0)
        return;
    if (size_t(iIndex) >= m_aColors.size())
        m_aColors.resize(size_t(iIndex) + 1, T_ItemColor{0, 0, kNoColor});
    m_aColors[size_t(iIndex)] = T_ItemColor{clrText, clrBk, iKind < 0 ? 0 : iKind};
    if (m_hWnd) {
        CRect rc;
        if (GetItemRect(iIndex, &rc) != LB_ERR)
            InvalidateRect(&rc, FALSE);
    }
}

const CListBoxEx::T_ItemColor* CListBoxEx::GetItemColor(int iIndex) const
{
    if (iIndex < 0 || size_t(iIndex) >= m_aColors.size() || m_aColors[size_t(iIndex)].m_iKind == kNoColor)
        return nullptr;
    return &m_aColors[size_t(iIndex)];
}

void CListBoxEx::SetBkColor(COLORREF clr)
{
    m_clrBk = clr;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CListBoxEx::ResetContent()
{
    m_aColors.clear();
    if (m_hWnd)
        CListBox::ResetContent();
}

int CListBoxEx::DeleteString(UINT nIndex)
{
    if (nIndex < m_aColors.size())
        m_aColors.erase(m_aColors.begin() + long(nIndex));
    return m_hWnd ? CListBox::DeleteString(nIndex) : LB_ERR;
}

void CListBoxEx::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kRowHeight;
}

void CListBoxEx::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    const int iItem = int(lpDIS->itemID);
    if (iItem < 0 || iItem >= GetCount()) {
        pDC->FillSolidRect(rc, m_clrBk);
        return;
    }
    const T_ItemColor* pColor = GetItemColor(iItem);
    COLORREF clrText = pColor ? pColor->m_clrText : m_clrText;
    COLORREF clrBk = pColor ? pColor->m_clrBk : m_clrBk;
    if (lpDIS->itemState & ODS_SELECTED) {
        clrBk = ::GetSysColor(COLOR_HIGHLIGHT);
        clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    pDC->FillSolidRect(rc, clrBk);
    CString StrText;
    GetText(iItem, StrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    CFont* pOld = pDC->SelectObject(GetFont());
    CRect rcText = rc;
    rcText.left += 3;
    // Rows are padded with blanks into columns: tabs and prefixes are not interpreted.
    pDC->DrawText(StrText, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(pOld);
}
