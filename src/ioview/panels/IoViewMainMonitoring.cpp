#include "ioview/panels/IoViewMainMonitoring.h"

IMPLEMENT_DYNCREATE(CIoViewMainMonitoring, CIoViewBase)

BOOL CIoViewMainMonitoring::PreTranslateMessage(MSG* pMsg)
{
    if (m_bHideRightMenu && pMsg && pMsg->message == WM_RBUTTONDOWN)
        return TRUE;
    return CIoViewBase::PreTranslateMessage(pMsg);
}
