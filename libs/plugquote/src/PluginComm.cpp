#include "plugquote/PluginComm.h"

CString CMmiQuotePluginBase::GetSummary() const
{
    CString s;
    s.Format(L"plugin %d id %d", GetCommType(), m_iCommunicationId);
    if (m_iErrorCode != EPENone) {
        CString e;
        e.Format(L" error %d", m_iErrorCode);
        s += e;
    }
    return s;
}

CString CMmiReqMerchIndex::GetSummary() const
{
    CString s;
    s.Format(L"%s %d:%s +%d set %d", CMmiQuotePluginBase::GetSummary().GetString(), m_iMarketId,
             m_StrMerchCode.GetString(), int(m_aMerchMore.GetSize()), m_iIndexSetId);
    return s;
}

CString CMmiRespMerchIndex::GetSummary() const
{
    CString s;
    s.Format(L"%s set %d items %d", CMmiQuotePluginBase::GetSummary().GetString(), m_iIndexSetId, int(m_aItems.GetSize()));
    return s;
}

CString CMmiReqMerchSort::GetSummary() const
{
    CString s;
    s.Format(L"%s key %d sort %d %s start %d count %d", CMmiQuotePluginBase::GetSummary().GetString(), m_iMarketKey,
             m_iSortKey, m_bDescSort ? L"desc" : L"asc", m_iStart, m_iCount);
    return s;
}

CString CMmiRespMerchSort::GetSummary() const
{
    CString s;
    s.Format(L"%s key %d sort %d start %d total %d merchs %d", CMmiQuotePluginBase::GetSummary().GetString(),
             m_iMarketKey, m_iSortKey, m_iStart, m_iTotalCount, int(m_aMerchs.GetSize()));
    return s;
}
