// CGridCellSelBuy: a name with a price under it.
#include "ctrlpack/GridCellSelBuy.h"

#include "ctrlpack/GridCtrl.h"

#include <algorithm>

// Stacks two texts in one cell, m_StrName in the upper half and m_StrPrice in the lower.
// GetCellExtent asks for two lines of text, and DrawContent splits whatever height the cell really
// has in the middle. The price may have its own colour; the name takes the cell's text colour.
IMPLEMENT_DYNCREATE(CGridCellSelBuy, CGridCellSys)

CGridCellSelBuy::CGridCellSelBuy() : m_clrPrice(CLR_DEFAULT) {}

CGridCellSelBuy::~CGridCellSelBuy() = default;

CSize CGridCellSelBuy::GetCellExtent(CDC* pDC)
{
    // A sample character stands in for an empty text, so the cell asks for two lines even before
    // both texts are there.
    const CSize name = GetTextExtent(m_StrName.IsEmpty() ? _T("国") : m_StrName.GetString(), pDC);
    const CSize price = GetTextExtent(m_StrPrice.IsEmpty() ? _T("0") : m_StrPrice.GetString(), pDC);
    const int m = static_cast<int>(GetMargin());
    return CSize(std::max(name.cx, price.cx) + 2 * m, name.cy + price.cy + 2 * std::max(m, 2));
}

void CGridCellSelBuy::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    if (const auto* p = dynamic_cast<const CGridCellSelBuy*>(&cell)) {
        m_StrName = p->m_StrName;
        m_StrPrice = p->m_StrPrice;
        m_clrPrice = p->m_clrPrice;
    }
}

void CGridCellSelBuy::Reset()
{
    CGridCellSys::Reset();
    m_StrName.Empty();
    m_StrPrice.Empty();
    m_clrPrice = CLR_DEFAULT;
}

void CGridCellSelBuy::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    (void)nRow, (void)nCol;
    CRect rc;
    if (!BeginContent(pDC, rect, rc))
        return;
    // Just the horizontal alignment comes from the cell's format. DT_VCENTER works only together
    // with DT_SINGLELINE.
    const DWORD fmt = (GetFormat() & (DT_CENTER | DT_RIGHT)) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const int mid = rc.top + rc.Height() / 2;
    auto draw = [&](const CString& Str, int top, int bottom, COLORREF clr) {
        if (Str.IsEmpty())
            return;
        CRect rcText(rc.left, top, rc.right, bottom);
        pDC->SetTextColor(clr);
        pDC->DrawText(Str, &rcText, fmt);
    };
    draw(m_StrName, rc.top, mid, clrText);
    draw(m_StrPrice, mid, rc.bottom, m_clrPrice != CLR_DEFAULT ? m_clrPrice : clrText);
}
