#include "ioview/report/IoViewReport.h"

IMPLEMENT_DYNCREATE(CIoViewReport, CIoViewBase)

bool CIoViewReport::SetHeaderSchemeId(int iId)
{
    if (iId < 0 || iId >= kHeaderSchemeCount || iId == m_iHeaderSchemeId)
        return false;
    m_iHeaderSchemeId = iId;
    if (m_hWnd)
        Invalidate();  // the columns of the scheme come with the list
    return true;
}

void CIoViewReport::RelayoutList()
{
    if (m_hWnd)
        Invalidate();
}
