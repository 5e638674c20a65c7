#include "dialog/statistics/profitloss/TableBase.h"

#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

CTableBase::~CTableBase()
{
    DeleteAllRows();
}

int CTableBase::AddRow(CModleBase* pRow)
{
    if (!pRow)
        return -1;
    m_aRows.push_back(pRow);
    return int(m_aRows.size());
}

bool CTableBase::RemoveRow(int i)
{
    if (i < 0 || i >= int(m_aRows.size()))
        return false;
    delete m_aRows[size_t(i)];
    m_aRows.erase(m_aRows.begin() + i);
    return true;
}

void CTableBase::DeleteAllRows()
{
    for (CModleBase* p : m_aRows)
        delete p;
    m_aRows.clear();
}

float CTableBase::GetLatestPrice(const CString& StrCode)
{
    const CMerch* pMerch = plrecord::FindMerchByCode(StrCode);
    if (pMerch && pMerch->m_pRealtimePrice && pMerch->m_pRealtimePrice->m_fPriceNew > 0)
        return pMerch->m_pRealtimePrice->m_fPriceNew;
    return 0;
}
