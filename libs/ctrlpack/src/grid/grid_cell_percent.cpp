// CGridCellPercent: the three-part comparison bar.
#include "ctrlpack/GridCellPercent.h"

#include "ctrlpack/GridCtrl.h"

#include <algorithm>
#include <cmath>

// Draws a bar whose full length stands for a whole, with one part filled from the left and another
// from the right. GetShares turns the three amounts into two fractions of that whole. DrawContent
// paints the whole first and the parts over it, so what neither part covers keeps the whole's
// colour.
IMPLEMENT_DYNCREATE(CGridCellPercent, CGridCellSys)

CGridCellPercent::CGridCellPercent()
    : m_fFirst(0), m_fSecond(0), m_fWhole(0), m_clrFirst(CLR_DEFAULT), m_clrSecond(CLR_DEFAULT),
      m_clrWhole(CLR_DEFAULT)
{
}

CGridCellPercent::~CGridCellPercent() = default;

bool CGridCellPercent::GetShares(double& fFirst, double& fSecond) const
{
    const double a = std::max(m_fFirst, 0.0), b = std::max(m_fSecond, 0.0);
    // The whole is raised to the sum of the parts, so the fractions can't exceed 1 together: 30
    // and 50 with a whole of 60 count against 80 and give 0.375 and 0.625.
    const double whole = std::max(std::max(m_fWhole, 0.0), a + b);
    if (whole <= 0) {
        fFirst = fSecond = 0;
        return false;
    }
    fFirst = a / whole;
    fSecond = b / whole;
    return true;
}

void CGridCellPercent::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    if (const auto* p = dynamic_cast<const CGridCellPercent*>(&cell)) {
        m_fFirst = p->m_fFirst;
        m_fSecond = p->m_fSecond;
        m_fWhole = p->m_fWhole;
        m_clrFirst = p->m_clrFirst;
        m_clrSecond = p->m_clrSecond;
        m_clrWhole = p->m_clrWhole;
    }
}

void CGridCellPercent::Reset()
{
    CGridCellSys::Reset();
    m_fFirst = m_fSecond = m_fWhole = 0;
    m_clrFirst = m_clrSecond = m_clrWhole = CLR_DEFAULT;
}

void CGridCellPercent::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    (void)nRow, (void)nCol, (void)clrText;
    double a = 0, b = 0;
    if (!GetShares(a, b))
        return;
    // A colour set on the cell wins, then the grid's trend colour, then the constant for a cell
    // without a grid.
    auto Pick = [this](COLORREF clr, int iTrend, COLORREF clrFallback) {
        return clr != CLR_DEFAULT ? clr : (m_pGrid ? m_pGrid->GetTrendColor(iTrend) : clrFallback);
    };
    const COLORREF clrFirst = Pick(m_clrFirst, 1, RGB(255, 0, 0));
    const COLORREF clrSecond = Pick(m_clrSecond, -1, RGB(0, 255, 0));
    const COLORREF clrWhole = Pick(m_clrWhole, 0, RGB(192, 192, 192));
    CRect rc = rect;
    rc.DeflateRect(static_cast<int>(GetMargin()), 0);
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    const int barH = std::max(3, rc.Height() / 2);
    const int top = rc.top + (rc.Height() - barH) / 2;
    const int wFirst = static_cast<int>(std::lround(rc.Width() * a));
    // Capped because both widths may round up: two halves of 101 pixels give 51 each, and the
    // second is cut to 50 so that it doesn't cover the first.
    const int wSecond = std::min(rc.Width() - wFirst, static_cast<int>(std::lround(rc.Width() * b)));
    pDC->FillSolidRect(rc.left, top, rc.Width(), barH, clrWhole);
    pDC->FillSolidRect(rc.left, top, wFirst, barH, clrFirst);
    pDC->FillSolidRect(rc.right - wSecond, top, wSecond, barH, clrSecond);
}
