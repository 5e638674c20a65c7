// CGridCellCheck3: a tick box with its text.
#include "ctrlpack/GridCellCheck3.h"

#include "ctrlpack/GridCtrl.h"

#include <algorithm>

// Draws a grid cell as an outlined box, ticked or empty, followed by a line of text, and flips the
// tick on a click. Painting, centring and size measurement share one text choice, so box position
// and measured width match the text drawn. The tick, click flag, centring and fallback text travel
// with assignment and are cleared by Reset.
IMPLEMENT_DYNCREATE(CGridCellCheck3, CGridCellSys)

CGridCellCheck3::CGridCellCheck3() = default;

CGridCellCheck3::~CGridCellCheck3() = default;

// The cell's own text wins; m_StrPreText stands in when that text is null or empty.
CString CGridCellCheck3::ShownText() const
{
    const LPCTSTR psz = GetText();
    return (psz && *psz) ? CString(psz) : m_StrPreText;
}

// Two clicks restore m_bCheck, but m_bClicked stays true.
void CGridCellCheck3::OnClick(CPoint)
{
    m_bCheck = !m_bCheck;
    m_bClicked = true;
}

CRect CGridCellCheck3::GetBoxRect(CDC* pDC, const CRect& rcCell)
{
    CRect rc = rcCell;
    rc.DeflateRect(static_cast<int>(GetMargin()), 0);
    int x = rc.left;
    if (m_bCenter) {
        // The extent is taken to include both side margins, which rc has already lost.
        const int w = GetTextExtent(ShownText(), pDC).cx - 2 * static_cast<int>(GetMargin());
        const int total = kBoxSize + kBoxGap + std::max(0, w);
        x = rc.left + (rc.Width() - total) / 2 + m_iCenterOffset;
        // Content wider than the cell, or a negative offset, would push the box past the left
        // edge.
        x = std::max(x, rc.left);
    }
    const int y = rc.top + (rc.Height() - kBoxSize) / 2;
    return CRect(x, y, x + kBoxSize, y + kBoxSize);
}

void CGridCellCheck3::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    (void)nRow, (void)nCol;
    CRect rc;
    if (!BeginContent(pDC, rect, rc))
        return;
    const CRect rcBox = GetBoxRect(pDC, rect);
    CPen pen(PS_SOLID, 1, clrText);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // Rectangle fills with the selected brush, so a hollow one keeps the background visible.
    CBrush* pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    pDC->Rectangle(rcBox);
    if (m_bCheck) {
        // A tick from the lower left to the upper right.
        pDC->MoveTo(rcBox.left + 2, rcBox.top + kBoxSize / 2);
        pDC->LineTo(rcBox.left + kBoxSize / 2 - 1, rcBox.bottom - 3);
        pDC->LineTo(rcBox.right - 2, rcBox.top + 2);
        // Same stroke one pixel lower, to thicken the tick.
        pDC->MoveTo(rcBox.left + 2, rcBox.top + kBoxSize / 2 + 1);
        pDC->LineTo(rcBox.left + kBoxSize / 2 - 1, rcBox.bottom - 2);
        pDC->LineTo(rcBox.right - 2, rcBox.top + 3);
    }
    // The local pen must leave the DC before its destructor deletes it.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    const CString s = ShownText();
    if (s.IsEmpty())
        return;
    CRect rcText(rcBox.right + kBoxGap, rc.top, rc.right, rc.bottom);
    if (rcText.Width() <= 0)
        return;
    pDC->SetTextColor(clrText);
    // Horizontal alignment bits are dropped because the text must start beside the box.
    const UINT fmtV = GetFormat() & (DT_TOP | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    pDC->DrawText(s, &rcText, fmtV | DT_LEFT | DT_END_ELLIPSIS);
}

CSize CGridCellCheck3::GetCellExtent(CDC* pDC)
{
    CSize size = GetTextExtent(ShownText(), pDC);
    size.cx += kBoxSize + kBoxGap;
    // Leaves two pixels above and below the box when the text is short.
    size.cy = std::max<LONG>(size.cy, kBoxSize + 4);
    return size;
}

void CGridCellCheck3::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    // A source of another type supplies base data only; the tick state here stays unchanged.
    if (const auto* p = dynamic_cast<const CGridCellCheck3*>(&cell)) {
        m_bCheck = p->m_bCheck;
        m_bClicked = p->m_bClicked;
        m_bCenter = p->m_bCenter;
        m_iCenterOffset = p->m_iCenterOffset;
        m_StrPreText = p->m_StrPreText;
    }
}

void CGridCellCheck3::Reset()
{
    CGridCellSys::Reset();
    m_bCheck = m_bClicked = m_bCenter = false;
    m_iCenterOffset = 0;
    m_StrPreText.Empty();
}
