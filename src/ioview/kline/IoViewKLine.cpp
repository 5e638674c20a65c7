#include "ioview/kline/IoViewKLine.h"

IMPLEMENT_DYNCREATE(CIoViewKLine, CIoViewChart)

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
    if (::IsWindow(GetSafeHwnd()))
        Invalidate();
}
