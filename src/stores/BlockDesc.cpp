#include "stores/BlockDesc.h"

#include "ioview/panels/MerchFieldLess.h"

#include <algorithm>
#include <vector>

void T_BlockDesc::CopyFrom(const T_BlockDesc& Src)
{
    m_eType = Src.m_eType;
    m_iId = Src.m_iId;
    m_StrBlockName = Src.m_StrBlockName;
    m_pMarket = Src.m_pMarket;
    m_aMerchs.Copy(Src.m_aMerchs);
    m_aMerchsSorted.Copy(Src.m_aMerchsSorted);
    m_iServerSortKey = Src.m_iServerSortKey;
    m_iServerSortColumn = Src.m_iServerSortColumn;
    m_iSortMode = Src.m_iSortMode;
    m_iSortField = Src.m_iSortField;
}

void T_BlockDesc::SetSort(int iField, int iMode, bool bForce)
{
    if (iField == m_iSortField && iMode == m_iSortMode && !bForce)
        return;
    m_iSortField = iField;
    m_iSortMode = iMode;
    if (iMode == 1 || iMode == 2)
        SortMerchs();
}

void T_BlockDesc::SortMerchs()
{
    if (m_iSortField == kSortFieldNone)
        return;
    if (m_aMerchsSorted.GetSize() != m_aMerchs.GetSize())
        m_aMerchsSorted.SetSize(m_aMerchs.GetSize());
    if (m_aMerchs.IsEmpty())
        return;
    std::vector<CMerch*> work(m_aMerchs.GetData(), m_aMerchs.GetData() + m_aMerchs.GetSize());
    std::sort(work.begin(), work.end(), T_MerchFieldLess(m_iSortField, BYTE(m_iSortMode == 2 ? 1 : 0)));
    for (size_t i = 0; i < work.size(); ++i)
        m_aMerchsSorted[INT_PTR(i)] = work[i];
}
