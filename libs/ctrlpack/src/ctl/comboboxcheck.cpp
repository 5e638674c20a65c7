// CComboBoxCheck: an owner-drawn choice in colours of its own.
#include "ctrlpack/ComboBoxCheck.h"

IMPLEMENT_DYNAMIC(CComboBoxCheck, CComboBox)

namespace {

COLORREF ComboOr(COLORREF clr, int iSys)
{
    return clr == CLR_DEFAULT ? ::GetSysColor(iSys) : clr;
}

// Halfway between two colours: the list's current item.
COLORREF ComboMix(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

}  // namespace

BOOL CComboBoxCheck::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The texts are kept by the control, whatever owner-draw style the caller chose.
    if (!(dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
        dwStyle |= CBS_OWNERDRAWFIXED;
    return CComboBox::Create(dwStyle | CBS_HASSTRINGS, rect, pParentWnd, nID);
}

int CComboBoxCheck::AddItemEx(LPCTSTR pszText, COLORREF clrText)
{
    if (!GetSafeHwnd())
        return CB_ERR;
    int i = AddString(pszText ? pszText : L"");
    if (i < 0)
        return i;
    if (int(m_aItemColors.size()) < i + 1)
        m_aItemColors.resize(size_t(i) + 1, CLR_DEFAULT);
    m_aItemColors[size_t(i)] = clrText;
    return i;
}

BOOL CComboBoxCheck::ResetItemString(int iIndex, LPCTSTR pszText)
{
    if (!GetSafeHwnd() || iIndex < 0 || iIndex >= GetCount())
        return FALSE;
    const DWORD_PTR data = GetItemData(iIndex);
    const int iHeight = GetItemHeight(iIndex);
    const int iSel = GetCurSel();
    DeleteString(UINT(iIndex));
    InsertString(iIndex, pszText ? pszText : L"");
    SetItemData(iIndex, data);
    SetItemHeight(iIndex, UINT(iHeight));
    if (iSel == iIndex)
        SetCurSel(iIndex);
    Invalidate();
    return TRUE;
}

void CComboBoxCheck::DeleteAll()
{
    if (GetSafeHwnd())
        ResetContent();
    m_aItemColors.clear();
}

CString CComboBoxCheck::GetItemText(int iIndex) const
{
    CString s;
    if (GetSafeHwnd() && iIndex >= 0 && iIndex < GetCount())
        GetLBText(iIndex, s);
    return s;
}

COLORREF CComboBoxCheck::GetItemColor(int iIndex) const
{
    COLORREF clr = iIndex >= 0 && iIndex < int(m_aItemColors.size()) ? m_aItemColors[size_t(iIndex)] : CLR_DEFAULT;
    return clr == CLR_DEFAULT ? ComboOr(m_clrText, COLOR_WINDOWTEXT) : clr;
}

void CComboBoxCheck::SetDrawRightType(int iType)
{
    m_iDrawRightType = iType;
    if (GetSafeHwnd())
        Invalidate();
}

void CComboBoxCheck::SetBorder(int iWidth, COLORREF clr)
{
    m_iBorderWidth = iWidth < 0 ? 0 : iWidth;
    m_clrBorder = clr;
    if (GetSafeHwnd())
        Invalidate();
}

void CComboBoxCheck::SetBkGroundColor(COLORREF clr)
{
    m_clrBk = clr;
    if (GetSafeHwnd())
        Invalidate();
}

void CComboBoxCheck::SetComboxBkColor(COLORREF clr)
{
    m_clrListBk = clr;
    if (m_brList.GetSafeHandle())
        m_brList.DeleteObject();
}

void CComboBoxCheck::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (GetSafeHwnd())
        Invalidate();
}

BOOL CComboBoxCheck::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_CTLCOLORLISTBOX) {
        const COLORREF clr = ComboOr(m_clrListBk, COLOR_WINDOW);
        if (!m_brList.GetSafeHandle())
            m_brList.CreateSolidBrush(clr);
        HDC hdc = reinterpret_cast<HDC>(wParam);
        ::SetBkColor(hdc, clr);
        ::SetTextColor(hdc, ComboOr(m_clrText, COLOR_WINDOWTEXT));
        if (pResult)
            *pResult = reinterpret_cast<LRESULT>(m_brList.GetSafeHandle());
        return TRUE;
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CComboBoxCheck::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct)
        lpMeasureItemStruct->itemHeight = 18;
}

void CComboBoxCheck::DrawItem(LPDRAWITEMSTRUCT pDis)
{
    if (!pDis || !pDis->hDC)
        return;
    CDC* pDC = CDC::FromHandle(pDis->hDC);
    CRect rc(pDis->rcItem);
    const bool bField = (pDis->itemState & ODS_COMBOBOXEDIT) != 0;
    const int iItem = int(pDis->itemID);
    const COLORREF clrBack = bField ? ComboOr(m_clrBk, COLOR_WINDOW) : ComboOr(m_clrListBk, COLOR_WINDOW);
    COLORREF clrFill = clrBack;
    if (!bField && (pDis->itemState & ODS_SELECTED))
        clrFill = ComboMix(clrBack, ComboOr(m_clrBorder, COLOR_HIGHLIGHT));
    pDC->FillSolidRect(&rc, clrFill);

    if (bField && m_iBorderWidth > 0) {
        const COLORREF clr = ComboOr(m_clrBorder, COLOR_WINDOWFRAME);
        CRect rb(rc);
        for (int i = 0; i < m_iBorderWidth && rb.Width() > 2 && rb.Height() > 2; ++i) {
            pDC->Draw3dRect(&rb, clr, clr);
            rb.DeflateRect(1, 1);
        }
    }

    CRect rt(rc);
    rt.DeflateRect(4, 0);
    const int iArrow = 9;
    if (!bField && m_iDrawRightType == EDRTTick)
        rt.right -= iArrow + 4;
    if (iItem >= 0 && iItem < GetCount()) {
        CString s = GetItemText(iItem);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(GetItemColor(iItem));
        pDC->DrawText(s, &rt, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    const COLORREF clrMark = ComboOr(m_clrText, COLOR_WINDOWTEXT);
    if (!bField && m_iDrawRightType == EDRTTick && iItem >= 0 && iItem == GetCurSel()) {
        // A tick: a short stroke down and a longer one up.
        CPen pen(PS_SOLID, 2, clrMark);
        CPen* pOld = pDC->SelectObject(&pen);
        const int x = rc.right - 4 - iArrow, y = rc.top + rc.Height() / 2;
        pDC->MoveTo(x, y);
        pDC->LineTo(x + 3, y + 3);
        pDC->LineTo(x + iArrow, y - 4);
        pDC->SelectObject(pOld);
    }
}
