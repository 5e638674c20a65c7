#include "ioview/panels/IoViewSingleReportEx.h"

IMPLEMENT_DYNCREATE(CIoViewSingleReportEx, CIoViewBase)

void CIoViewSingleReportEx::ToggleDisplayMode()
{
    m_iDisplayMode = m_iDisplayMode ? 0 : 1;
    if (m_hWnd)
        Invalidate();
}
