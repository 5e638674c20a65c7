/*
 * Fills a descriptor of a user block, a logic block or a whole market, and keeps a second, sorted
 * list beside the members in their given order. The setters replace identity and members but touch
 * neither the sort settings nor the sorted list; SetSort does that afterwards. Members are held as
 * plain pointers, so the CMerch objects must outlive the descriptor.
 */
#include "stores/BlockDesc.h"

#include "centerhub/BlockConfig.h"
#include "centerhub/BlockManager.h"
#include "ioview/panels/MerchFieldLess.h"
#include "quotemodel/Market.h"

#include <algorithm>
#include <vector>

// CArray has no copy assignment, so both lists go through Copy; the pointers are duplicated, the
// merchs shared.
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

T_BlockDesc T_BlockDesc::OfUserBlock(const CString& StrName, const CArray<CMerch*, CMerch*>* paMerchs)
{
    T_BlockDesc Desc;
    Desc.SetUserBlock(StrName, paMerchs);
    return Desc;
}

T_BlockDesc T_BlockDesc::OfUserBlock(const T_Block& Block)
{
    T_BlockDesc Desc;
    Desc.SetUserBlock(Block);
    return Desc;
}

T_BlockDesc T_BlockDesc::OfConfigBlock(const CBlockLikeMarket& Block, bool bUserBlock)
{
    T_BlockDesc Desc;
    Desc.SetConfigBlock(Block, bUserBlock);
    return Desc;
}

T_BlockDesc T_BlockDesc::OfMarket(CMarket& Market)
{
    T_BlockDesc Desc;
    Desc.SetMarket(Market);
    return Desc;
}

void T_BlockDesc::SetUserBlock(const CString& StrName, const CArray<CMerch*, CMerch*>* paMerchs)
{
    m_eType = EBTUserBlock;
    m_iId = -1;
    m_StrBlockName = StrName;
    m_pMarket = nullptr;
    if (paMerchs)
        m_aMerchs.Copy(*paMerchs);
    else
        m_aMerchs.RemoveAll();
}

void T_BlockDesc::SetUserBlock(const T_Block& Block)
{
    SetUserBlock(Block.m_StrName, &Block.m_aMerchs);
}

// Fills everything as a user block first, then overrides type and id for a logic block; with
// bUserBlock set the id stays -1.
void T_BlockDesc::SetConfigBlock(const CBlockLikeMarket& Block, bool bUserBlock)
{
    SetUserBlock(Block.m_blockInfo.m_StrBlockName, &Block.m_blockInfo.m_aSubMerchs);
    if (!bUserBlock) {
        m_eType = EBTLogicBlock;
        m_iId = Block.m_blockInfo.m_iBlockId;
    }
}

void T_BlockDesc::SetMarket(CMarket& Market)
{
    m_eType = EBTMarket;
    m_iId = Market.m_MarketInfo.m_iMarketId;
    m_StrBlockName = Market.m_MarketInfo.m_StrCnName;
    m_pMarket = &Market;
    // A market is reached through m_pMarket, so its member list stays empty.
    m_aMerchs.RemoveAll();
}

void T_BlockDesc::SetSort(int iField, int iMode, bool bForce)
{
    // After a change of members under the same field and mode, only bForce gets the list sorted
    // again.
    if (iField == m_iSortField && iMode == m_iSortMode && !bForce)
        return;
    m_iSortField = iField;
    m_iSortMode = iMode;
    // Other modes are stored without sorting.
    if (iMode == 1 || iMode == 2)
        SortMerchs();
}

void T_BlockDesc::SortMerchs()
{
    if (m_iSortField == kSortFieldNone)
        return;
    // Sized before the empty check, so an emptied block also empties its sorted list.
    if (m_aMerchsSorted.GetSize() != m_aMerchs.GetSize())
        m_aMerchsSorted.SetSize(m_aMerchs.GetSize());
    if (m_aMerchs.IsEmpty())
        return;
    // Sorting a copy keeps the order of m_aMerchs.
    std::vector<CMerch*> work(m_aMerchs.GetData(), m_aMerchs.GetData() + m_aMerchs.GetSize());
    // Mode 2 passes 1 to the comparison, mode 1 passes 0; equal merchs may land in any order.
    std::sort(work.begin(), work.end(), T_MerchFieldLess(m_iSortField, BYTE(m_iSortMode == 2 ? 1 : 0)));
    for (size_t i = 0; i < work.size(); ++i)
        m_aMerchsSorted[INT_PTR(i)] = work[i];
}
