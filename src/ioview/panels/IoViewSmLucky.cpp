#include "ioview/panels/IoViewSmLucky.h"

IMPLEMENT_DYNCREATE(CIoViewSmLucky, CIoViewBase)

void CIoViewSmLucky::ToggleDisplayMode()
{
    m_iDisplayMode = m_iDisplayMode ? 0 : 1;
    if (m_hWnd)
        Invalidate();
}
