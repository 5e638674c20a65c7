#include "ioview/warzone/WarZoneStrategy.h"

#include "app/SharedTexts.h"

static_assert(CWarZoneStrategy::kSellColumnCount == static_cast<int>(std::tuple_size_v<decltype(gSellListHeaders)>),
              "one header text per column of the sell grid");

IMPLEMENT_DYNAMIC(CWarZoneStrategy, CWnd)

BEGIN_MESSAGE_MAP(CWarZoneStrategy, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CWarZoneStrategy::Create(CWnd* pParent, const RECT& rect, UINT nID)
{
    if (!pParent || !pParent->GetSafeHwnd())
        return FALSE;
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

int CWarZoneStrategy::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!m_GridSell.Create(rc, this, kSellGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL))
        return -1;
    m_GridSell.SetIoViewBase(this);
    return InitSellGrid() ? 0 : -1;
}

BOOL CWarZoneStrategy::InitSellGrid()
{
    if (!m_GridSell.SetColumnCount(kSellColumnCount) || !m_GridSell.SetRowCount(kSellFixedRows) ||
        !m_GridSell.SetFixedRowCount(kSellFixedRows) || !m_GridSell.SetFixedColumnCount(kSellFixedColumns))
        return FALSE;

    for (int i = 0; i < kSellColumnCount; ++i) {
        GV_ITEM item;
        item.mask = GVIF_TEXT | GVIF_FORMAT;
        item.row = 0;
        item.col = i;
        item.nFormat = kSellHeaderFormat;
        item.strText = gSellListHeaders[static_cast<size_t>(i)];
        if (!m_GridSell.SetItem(&item))
            return FALSE;
    }
    if (!m_GridSell.SetColumnWidth(0, kSellRowNumberWidth) || !m_GridSell.SetColumnWidth(kSellTimeColumn, kSellTimeWidth))
        return FALSE;
    // The other columns keep the grid's default width unless their header needs more: the
    // four-character headers would be cut at the default.
    for (int i = 1; i < kSellColumnCount; ++i) {
        if (i == kSellTimeColumn)
            continue;
        const int iNeed = m_GridSell.GetColumnVirtualWidth(i);
        if (iNeed > m_GridSell.GetColumnWidth(i))
            m_GridSell.SetColumnWidth(i, iNeed);
    }
    return TRUE;
}

void CWarZoneStrategy::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_GridSell.GetSafeHwnd())
        m_GridSell.MoveWindow(0, 0, cx, cy);
}

BOOL CWarZoneStrategy::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the paint handler covers the whole client area
}

void CWarZoneStrategy::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
}
