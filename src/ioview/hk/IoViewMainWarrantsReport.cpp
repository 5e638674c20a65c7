#include "ioview/hk/IoViewMainWarrantsReport.h"

IMPLEMENT_DYNCREATE(CIoViewMainWarrantsReport, CIoViewBase)

void CIoViewMainWarrantsReport::RequestReportFrom(CMerch* pMerch)
{
    if (!pMerch)
        return;
    m_pMerchXml = pMerch;
    if (m_hWnd)
        Invalidate();
}
