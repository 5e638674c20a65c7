#include "ioview/kline/IoViewKLine.h"

IMPLEMENT_DYNCREATE(CIoViewKLine, CIoViewChart)

int CIoViewKLine::s_iKLineDrawStyle = CIoViewKLine::kKLineStyleFirst;

void CIoViewKLine::SetKLineDrawStyle(int iStyle)
{
    s_iKLineDrawStyle = iStyle < kKLineStyleFirst ? kKLineStyleFirst : iStyle > kKLineStyleLast ? kKLineStyleLast : iStyle;
}

void CIoViewKLine::GetSmartAttendArray(CSmartAttendMerchArray& aAttends)
{
    if (m_pMerchXml)
        aAttends.Add(CSmartAttendMerch(m_pMerchXml, EDSTKLine | EDSTGeneral));
}

BOOL CIoViewKLine::IsAttendData(CMerch* pMerch, E_DataServiceType eType)
{
    return pMerch && pMerch == m_pMerchXml && (eType & (EDSTKLine | EDSTGeneral)) != 0;
}

void CIoViewKLine::OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    m_StrLastCloudIndex = StrFormulaName;
    RecalcCloudIndex(pMerch, StrFormulaName);
    if (::IsWindow(GetSafeHwnd()))
        Invalidate();
}
