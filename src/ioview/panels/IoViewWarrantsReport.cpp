#include "ioview/panels/IoViewWarrantsReport.h"

IMPLEMENT_DYNCREATE(CIoViewWarrantsReport, CIoViewBase)

void CIoViewWarrantsReport::OnFilterCommand(UINT nID)
{
    static const int kFilters[] = {kFilterAll, 1, 2, 4, 8};
    if (nID < kCmdFilterFirst || nID > kCmdFilterLast)
        return;
    const int iFilter = kFilters[nID - kCmdFilterFirst];
    if (iFilter == m_iFilter)
        return;
    m_iFilter = iFilter;
    if (m_hWnd)
        Invalidate();
}
