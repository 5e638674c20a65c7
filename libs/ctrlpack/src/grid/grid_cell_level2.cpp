// CGridCellLevel2: a queue entry's two texts.
#include "ctrlpack/GridCellLevel2.h"

#include "ctrlpack/GridCtrl.h"

#include <algorithm>

// Shows two texts in one cell, the first at the left and the second at the right, or a single one
// centred, as m_eShow says. SetContent keeps the texts apart for drawing and also composes the
// base cell's text from them, so both change together. DrawContent reads just the separate texts.
IMPLEMENT_DYNCREATE(CGridCellLevel2, CGridCellSys)

CGridCellLevel2::CGridCellLevel2() = default;

CGridCellLevel2::~CGridCellLevel2() = default;

void CGridCellLevel2::SetContent(const CString& StrFirst, const CString& StrSecond, E_ShowType eShow)
{
    m_StrFirst = StrFirst;
    m_StrSecond = StrSecond;
    m_eShow = eShow;
    // The plain text stands for the content where a caller reads the cell's text.
    SetText(eShow == ESTSecondOnly ? StrSecond : eShow == ESTFirstOnly || StrSecond.IsEmpty() ? StrFirst
                                                                                               : StrFirst + L" " + StrSecond);
}

void CGridCellLevel2::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    if (const auto* p = dynamic_cast<const CGridCellLevel2*>(&cell)) {
        m_StrFirst = p->m_StrFirst;
        m_StrSecond = p->m_StrSecond;
        m_eShow = p->m_eShow;
    }
}

void CGridCellLevel2::Reset()
{
    CGridCellSys::Reset();
    m_StrFirst.Empty();
    m_StrSecond.Empty();
    m_eShow = ESTBoth;
}

void CGridCellLevel2::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    (void)nRow, (void)nCol;
    CRect rc;
    if (!BeginContent(pDC, rect, rc))
        return;
    pDC->SetTextColor(clrText);
    const UINT fmtV = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // Even with ESTBoth a single non-empty text is centred in the whole cell and not pushed to its
    // side.
    if (m_eShow != ESTBoth || m_StrSecond.IsEmpty() || m_StrFirst.IsEmpty()) {
        const CString& Str = m_eShow == ESTSecondOnly || m_StrFirst.IsEmpty() ? m_StrSecond : m_StrFirst;
        pDC->DrawText(Str, &rc, fmtV | DT_CENTER);
        return;
    }
    const int w = pDC->GetTextExtent(m_StrSecond).cx;
    // The second text has priority and takes the width it needs, up to the whole cell. In 100
    // pixels with a second text of 30, the first one ends at 66.
    CRect rcRight(std::max(rc.left, rc.right - w), rc.top, rc.right, rc.bottom);
    pDC->DrawText(m_StrSecond, &rcRight, fmtV | DT_RIGHT);
    CRect rcLeft(rc.left, rc.top, std::max(rc.left, rcRight.left - 4), rc.bottom);
    pDC->DrawText(m_StrFirst, &rcLeft, fmtV | DT_LEFT);
}
