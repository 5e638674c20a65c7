#include "ioview/hk/IoViewBigLucky.h"

IMPLEMENT_DYNCREATE(CIoViewBigLucky, CIoViewBase)

void CIoViewBigLucky::ToggleDisplayMode()
{
    m_bDisplayMode = !m_bDisplayMode;
    if (m_hWnd)
        Invalidate();  // both parts are drawn over the one client area for now
}
