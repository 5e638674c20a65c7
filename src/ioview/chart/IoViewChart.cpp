#include "ioview/chart/IoViewChart.h"

IMPLEMENT_DYNCREATE(CIoViewChart, CIoViewBase)

BOOL CIoViewChart::s_bShowVolBuySellColor = FALSE;

CMerch* CIoViewChart::GetPrevNextMerch(bool bPrev)
{
    const INT_PTR iCount = m_aChartMerchs.GetSize();
    if (!m_pMerchXml || iCount == 0)
        return nullptr;
    INT_PTR iCur = -1;
    for (INT_PTR i = 0; i < iCount; ++i)
        if (m_aChartMerchs[i] == m_pMerchXml) {
            iCur = i;
            break;
        }
    if (iCur < 0)
        return m_aChartMerchs[bPrev ? iCount - 1 : 0];
    return m_aChartMerchs[(iCur + (bPrev ? iCount - 1 : 1)) % iCount];
}
