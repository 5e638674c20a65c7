#include "ctrlpack/CustomComboBox.h"

#include "commonlib/ImageUtil.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCustomComboBox, CComboBoxCheck)

CCustomComboBox::CCustomComboBox() = default;
CCustomComboBox::~CCustomComboBox() = default;

void CCustomComboBox::SetComboIcon(const CString& StrPath)
{
    m_pIcon.reset(StrPath.IsEmpty() ? nullptr : ImageFromFile(StrPath.GetString()));
    if (m_pIcon && (m_pIcon->GetWidth() == 0 || m_pIcon->GetHeight() == 0))
        m_pIcon.reset();
    if (GetSafeHwnd())
        Invalidate();
}

void CCustomComboBox::SetComboItemHeight(int iHeight)
{
    m_iItemHeight = std::max(1, iHeight);
    if (!GetSafeHwnd())
        return;
    SetItemHeight(-1, UINT(m_iItemHeight));
    SetItemHeight(0, UINT(m_iItemHeight));
}

void CCustomComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct)
        lpMeasureItemStruct->itemHeight = UINT(m_iItemHeight);
}

void CCustomComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CComboBoxCheck::DrawItem(lpDIS);
    // The field ends in the skin's icon.
    if (!m_pIcon || !lpDIS || !(lpDIS->itemState & ODS_COMBOBOXEDIT))
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    if (!pDC)
        return;
    const CRect rc(lpDIS->rcItem);
    const int iw = int(m_pIcon->GetWidth()), ih = int(m_pIcon->GetHeight());
    const int h = std::min(ih, rc.Height());
    const int w = ih > 0 ? iw * h / ih : 0;
    if (w <= 0 || w >= rc.Width())
        return;
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    g.DrawImage(m_pIcon.get(), Gdiplus::Rect(rc.right - w, rc.top + (rc.Height() - h) / 2, w, h), 0, 0, iw, ih,
                Gdiplus::UnitPixel);
}
