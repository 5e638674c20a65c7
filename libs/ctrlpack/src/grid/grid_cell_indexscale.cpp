// CGridCellIndexScale: the buy/sell comparison bar.
#include "ctrlpack/GridCellIndexScale.h"

#include "ctrlpack/GridCtrl.h"

#include <algorithm>
#include <cmath>

// Draws a bar split between a buy and a sell amount, with optional percentages at its two ends.
// GetBuyShare reduces the amounts to one fraction, and both the texts and the bar are derived from
// it. DrawContent places the texts first and gives the bar the width that is left.
IMPLEMENT_DYNCREATE(CGridCellIndexScale, CGridCellSys)

CGridCellIndexScale::CGridCellIndexScale()
    : m_fBuy(0), m_fSell(0), m_clrBuy(CLR_DEFAULT), m_clrSell(CLR_DEFAULT), m_bTextShow(false)
{
}

CGridCellIndexScale::~CGridCellIndexScale() = default;

double CGridCellIndexScale::GetBuyShare() const
{
    const double b = m_fBuy > 0 ? m_fBuy : 0, s = m_fSell > 0 ? m_fSell : 0;
    // Buy 30 and sell 10 give 0.75. A sell amount alone gives 0, which is a real share, so having
    // nothing to compare needs the separate value -1.
    return b + s > 0 ? b / (b + s) : -1;
}

void CGridCellIndexScale::GetShareTexts(CString& StrBuy, CString& StrSell) const
{
    StrBuy.Empty();
    StrSell.Empty();
    const double share = GetBuyShare();
    if (share < 0)
        return;
    const int buy = int(std::lround(share * 100));
    StrBuy.Format(_T("%d%%"), buy);
    // Taken as the complement so that the two add up to 100: a share of 0.125 gives 13% and 87%,
    // while rounding 87.5 by itself would give 88%.
    StrSell.Format(_T("%d%%"), 100 - buy);
}

void CGridCellIndexScale::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    if (const auto* p = dynamic_cast<const CGridCellIndexScale*>(&cell)) {
        m_fBuy = p->m_fBuy;
        m_fSell = p->m_fSell;
        m_clrBuy = p->m_clrBuy;
        m_clrSell = p->m_clrSell;
        m_bTextShow = p->m_bTextShow;
    }
}

void CGridCellIndexScale::Reset()
{
    CGridCellSys::Reset();
    m_fBuy = m_fSell = 0;
    m_clrBuy = m_clrSell = CLR_DEFAULT;
    m_bTextShow = false;
}

void CGridCellIndexScale::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    (void)nRow, (void)nCol, (void)clrText;
    const double share = GetBuyShare();
    if (share < 0)
        return;
    // A colour set on the cell wins, then the grid's trend colour, then a constant for a cell
    // without a grid.
    const COLORREF clrBuy = m_clrBuy != CLR_DEFAULT ? m_clrBuy : (m_pGrid ? m_pGrid->GetTrendColor(1) : RGB(255, 0, 0));
    const COLORREF clrSell = m_clrSell != CLR_DEFAULT ? m_clrSell : (m_pGrid ? m_pGrid->GetTrendColor(-1) : RGB(0, 255, 0));
    CRect rc = rect;
    rc.DeflateRect(static_cast<int>(GetMargin()), 0);
    if (m_bTextShow) {
        CString StrBuy, StrSell;
        GetShareTexts(StrBuy, StrSell);
        if (CFont* pFont = GetEffectiveFontObject())
            pDC->SelectObject(pFont);
        pDC->SetBkMode(TRANSPARENT);
        const int wBuy = pDC->GetTextExtent(StrBuy).cx, wSell = pDC->GetTextExtent(StrSell).cx;
        const UINT fmt = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        pDC->SetTextColor(clrBuy);
        CRect rcBuy(rc.left, rc.top, rc.left + wBuy, rc.bottom);
        pDC->DrawText(StrBuy, &rcBuy, fmt | DT_LEFT);
        pDC->SetTextColor(clrSell);
        CRect rcSell(rc.right - wSell, rc.top, rc.right, rc.bottom);
        pDC->DrawText(StrSell, &rcSell, fmt | DT_RIGHT);
        rc.left += wBuy + 3;
        rc.right -= wSell + 3;
    }
    // The texts may use up the whole width; they then stand without a bar.
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    const int barH = std::max(3, rc.Height() / 2);
    const int top = rc.top + (rc.Height() - barH) / 2;
    const int wBuy = static_cast<int>(std::lround(rc.Width() * share));
    pDC->FillSolidRect(rc.left, top, wBuy, barH, clrBuy);
    // The sell part is the remainder and not rounded by itself, so no gap or overlap appears
    // between the two.
    pDC->FillSolidRect(rc.left + wBuy, top, rc.Width() - wBuy, barH, clrSell);
}
