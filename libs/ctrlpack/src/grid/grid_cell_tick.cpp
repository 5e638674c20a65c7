// CGridCellTick: a deal with its left and right texts.
#include "ctrlpack/GridCellTick.h"

#include "ctrlpack/GridCtrl.h"

#include <algorithm>

// Shows two texts at opposite sides of one cell. DrawContent places the right one first and leaves
// the left one the width that remains, so the right text has priority in a narrow cell.
// GetCellExtent adds up both widths and the same kTextGap, which gives room for both when the
// column is sized from it.
IMPLEMENT_DYNCREATE(CGridCellTick, CGridCellSys)

CGridCellTick::CGridCellTick() = default;

CGridCellTick::~CGridCellTick() = default;

CSize CGridCellTick::GetCellExtent(CDC* pDC)
{
    const CSize left = GetTextExtent(m_StrLeft, pDC);
    const CSize right = GetTextExtent(m_StrRight, pDC);
    CSize size(left.cx + right.cx, std::max(left.cy, right.cy));
    if (!m_StrLeft.IsEmpty() && !m_StrRight.IsEmpty())
        size.cx += kTextGap;
    // With no text height to go by, a sample character keeps the row from collapsing to the
    // margins.
    if (size.cy == 0)
        size.cy = GetTextExtent(_T("国"), pDC).cy;
    const int m = static_cast<int>(GetMargin());
    size.cx += 2 * m;
    size.cy += 2 * std::max(m, 2);
    return size;
}

void CGridCellTick::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    if (const auto* p = dynamic_cast<const CGridCellTick*>(&cell)) {
        m_StrLeft = p->m_StrLeft;
        m_StrRight = p->m_StrRight;
    }
}

void CGridCellTick::Reset()
{
    CGridCellSys::Reset();
    m_StrLeft.Empty();
    m_StrRight.Empty();
}

void CGridCellTick::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    (void)nRow, (void)nCol;
    if (m_StrLeft.IsEmpty() && m_StrRight.IsEmpty())
        return;
    CRect rc;
    if (!BeginContent(pDC, rect, rc))
        return;
    pDC->SetTextColor(clrText);
    // Only the vertical placement of the cell's format; each text has its own side.
    const UINT fmtV = GetFormat() & (DT_TOP | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    int xRight = rc.right;
    if (!m_StrRight.IsEmpty()) {
        const int w = pDC->GetTextExtent(m_StrRight).cx;
        CRect rcRight(std::max(rc.left, rc.right - w), rc.top, rc.right, rc.bottom);
        pDC->DrawText(m_StrRight, &rcRight, fmtV | DT_RIGHT);
        // When the right text fills the cell, this falls left of the cell's edge and the left text
        // isn't drawn at all.
        xRight = rcRight.left - kTextGap;
    }
    if (!m_StrLeft.IsEmpty() && xRight > rc.left) {
        CRect rcLeft(rc.left, rc.top, xRight, rc.bottom);
        pDC->DrawText(m_StrLeft, &rcLeft, fmtV | DT_LEFT);
    }
}
