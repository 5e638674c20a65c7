// CGridCellComplex: clickable items in slots.
#include "ctrlpack/GridCellComplex.h"

#include "ctrlpack/GridCtrl.h"

#include <algorithm>

// Lays a list of texts out in equal-width slots across one cell and reports which one a click hit.
// Drawing is what makes the items clickable: Draw notes the cell's corner, DrawContent stores the
// rectangle of each drawn text relative to it, and OnDoClickItem tests the click against those
// rectangles. An item added since the last paint has an empty rectangle and can't be hit until the
// cell is drawn again.
IMPLEMENT_DYNCREATE(CGridCellComplex, CGridCellSys)

CGridCellComplex::CGridCellComplex() : m_nTotalColumns(0), m_lClicked(0), m_ptDrawnOrigin(0, 0) {}

CGridCellComplex::~CGridCellComplex() = default;

void CGridCellComplex::ClearComplexItemList()
{
    m_aItems.clear();
    m_lClicked = 0;
}

void CGridCellComplex::AddComplexItem(LPCTSTR szText, LPARAM lData)
{
    T_Item Item;
    Item.m_StrText = szText ? szText : _T("");
    Item.m_lData = lData;
    Item.m_rcText.SetRectEmpty();
    m_aItems.push_back(Item);
}

CString CGridCellComplex::GetComplexItemText(int i) const
{
    return i >= 0 && i < GetComplexItemCount() ? m_aItems[size_t(i)].m_StrText : CString();
}

LPARAM CGridCellComplex::GetComplexItemData(int i) const
{
    return i >= 0 && i < GetComplexItemCount() ? m_aItems[size_t(i)].m_lData : 0;
}

CRect CGridCellComplex::GetComplexItemRect(int i) const
{
    return i >= 0 && i < GetComplexItemCount() ? m_aItems[size_t(i)].m_rcText : CRect();
}

LPARAM CGridCellComplex::OnDoClickItem(CPoint ptCellRelative)
{
    // Cleared first, so a click between the items gives 0 and not the data of an earlier hit.
    m_lClicked = 0;
    for (const T_Item& Item : m_aItems)
        if (!Item.m_rcText.IsRectEmpty() && Item.m_rcText.PtInRect(ptCellRelative)) {
            m_lClicked = Item.m_lData;
            break;
        }
    return m_lClicked;
}

BOOL CGridCellComplex::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
    // The items' rectangles are kept relative to the whole cell (its inset and margin included).
    m_ptDrawnOrigin = rect.TopLeft();
    return CGridCellSys::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
}

CSize CGridCellComplex::GetCellExtent(CDC* pDC)
{
    // Every slot as wide as the widest item.
    int w = 0;
    for (const T_Item& Item : m_aItems)
        w = std::max(w, static_cast<int>(GetTextExtent(Item.m_StrText, pDC).cx));
    const int slots = std::max(m_nTotalColumns, GetComplexItemCount());
    const int m = static_cast<int>(GetMargin());
    // With 3 slots, a widest text of 40 and a margin of 3 the width is 3 * 44 + 6 = 138.
    return CSize(slots * (w + 4) + 2 * m, GetTextExtent(_T("国"), pDC).cy + 2 * std::max(m, 2));
}

void CGridCellComplex::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    // Another kind of cell passes on just what the base operator copies; this cell then keeps its
    // own items.
    if (const auto* p = dynamic_cast<const CGridCellComplex*>(&cell)) {
        m_aItems = p->m_aItems;
        m_nTotalColumns = p->m_nTotalColumns;
        m_lClicked = p->m_lClicked;
    }
}

void CGridCellComplex::Reset()
{
    CGridCellSys::Reset();
    m_aItems.clear();
    m_nTotalColumns = 0;
    m_lClicked = 0;
}

void CGridCellComplex::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    (void)nRow, (void)nCol;
    // Emptied before the early return below, so an item that isn't drawn this time can't be hit
    // through a stale rectangle.
    for (T_Item& Item : m_aItems)
        Item.m_rcText.SetRectEmpty();
    // A larger m_nTotalColumns leaves empty slots at the right: 2 items with 4 columns take the
    // first two quarters of the cell.
    const int slots = std::max(m_nTotalColumns, GetComplexItemCount());
    CRect rc;
    if (slots <= 0 || !BeginContent(pDC, rect, rc))
        return;
    pDC->SetTextColor(clrText);
    const DWORD fmt = GetFormat();
    for (int i = 0; i < GetComplexItemCount() && i < slots; ++i) {
        T_Item& Item = m_aItems[size_t(i)];
        // Multiplying before dividing spreads the rounding: 100 pixels in 3 slots give edges at 0,
        // 33, 66 and 100, with no gap at the end.
        const int left = rc.left + rc.Width() * i / slots;
        const int right = rc.left + rc.Width() * (i + 1) / slots;
        const int w = std::min(static_cast<int>(pDC->GetTextExtent(Item.m_StrText).cx), right - left);
        int x = left;
        if (fmt & DT_CENTER)
            x = left + (right - left - w) / 2;
        else if (fmt & DT_RIGHT)
            x = right - w;
        CRect rcText(x, rc.top, x + w, rc.bottom);
        pDC->DrawText(Item.m_StrText, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        Item.m_rcText = rcText;
        Item.m_rcText.OffsetRect(-m_ptDrawnOrigin.x, -m_ptDrawnOrigin.y);
    }
}
