#include "ioview/hk/IoViewHKBuySellInfo.h"

IMPLEMENT_DYNCREATE(CIoViewHKBuySellInfo, CIoViewBase)

void CIoViewHKBuySellInfo::ToggleBrokerNameDisplay()
{
    m_bShowBrokerName = !m_bShowBrokerName;
    if (m_hWnd)
        Invalidate();
}
