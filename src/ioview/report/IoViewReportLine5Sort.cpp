// The line-5 program's header sorts: a user block is sorted by the plug-in service over its own
// merchandise (a page at a time, answered as kind 78), the other lists cycle through descending,
// ascending and unsorted over their whole list, and the selection results take the header sort
// again when they arrive. One three-state counter belongs to the view, not to a column.
#include "ioview/report/IoViewReport.h"

#include "centerhub/BlockConfig.h"
#include "ctrlpack/GridCtrlSys.h"
#include "line5/Line5Program.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <set>

namespace {

// Pairs a grid header id with the sort key that goes into the plug-in service's request.
struct T_PluginSortField {
    int eHeader;
    int iField;
};
// GetPluginSortField scans this from the front, so the order of entries has no effect as long as a
// header appears once. A header left out here makes a user block sort locally instead of by
// request.
const T_PluginSortField kPluginSortFields[] = {
    {1, 1},   {3, 3},   {6, 2},   {11, 16}, {12, 17}, {14, 15}, {15, 4},  {16, 21}, {17, 13}, {24, 20}, {25, 8},
    {26, 9},  {27, 14}, {73, 10}, {74, 11}, {75, 12}, {87, 19}, {88, 18}, {203, 5}, {204, 6}, {205, 7},
};

} // namespace

int CIoViewReport::GetPluginSortField(int eHeader)
{
    for (const auto& e : kPluginSortFields)
        if (e.eHeader == eHeader)
            return e.iField;
    return ECSKNone;
}

// Has to run before a sorted page is requested, because FillCustomSortRequest takes its start and
// count from the tab's range. Without it a new order would be asked for from the old scroll
// position.
void CIoViewReport::RestartTabRange()
{
    T_TabInfo& Tab = m_aTabInfos[m_iCurTab];
    Tab.m_iDataIndexBegin = 0;
    Tab.m_iVScrollPos = 0;
    ResetTabRange(m_iCurTab);
}

// Returns true when the click has been dealt with here and false to leave it to the caller.
// iServerKey is -1 for a column without a server sort field, which sends the click to
// StepThreeStateSort.
bool CIoViewReport::OnHeaderClickLine5(int iCol, int eHeader, int iServerKey)
{
    T_TabInfo& Tab = m_aTabInfos[m_iCurTab];
    const int eKind = Tab.m_Block.m_eType;
    switch (eKind) {
    case T_BlockDesc::EBTUserBlock:
        if (iServerKey == -1 || GetPluginSortField(eHeader) == ECSKNone) {
            StepThreeStateSort(iCol, eHeader, true);
            return true;
        }
        {
            // The shared counter moves here too, although the direction below comes from the
            // request's own flag and not from the counter.
            m_iSortCounter = (m_iSortCounter + 1) % 3;
            RestartTabRange();
            // Compare before m_iSortColumn is overwritten below. A click on another column starts
            // descending, and a repeated click on the same column flips the last requested
            // direction.
            const bool bSame = m_iSortColumn == iCol;
            m_ReqCustomSort.m_bDescSort = bSame ? !m_ReqCustomSort.m_bDescSort : TRUE;
            m_ReqCustomSort.m_iSortKey = GetPluginSortField(eHeader);
            // Rows the list fills itself meanwhile follow the same column and direction.
            m_iUserBlockSortDesc = m_ReqCustomSort.m_bDescSort ? 1 : 0;
            m_bServerSort = true;
            m_iSortColumn = iCol;
            FillCustomSortRequest(Tab);
            DoRequestViewData(m_ReqCustomSort, 0, 1);
        }
        return true;
    case T_BlockDesc::EBTSysBlock:
    case T_BlockDesc::EBTMerchList:
        if (iServerKey == -1) {
            StepThreeStateSort(iCol, eHeader, true);
            return true;
        }
        {
            // Same steps as for a user block, but the field and direction go into
            // m_ReqBlockReport, whose server key is taken directly from the column.
            m_iSortCounter = (m_iSortCounter + 1) % 3;
            RestartTabRange();
            const bool bSame = m_iSortColumn == iCol;
            m_bServerSort = true;
            m_iSortColumn = iCol;
            m_ReqBlockReport.m_eMerchReportField = E_MerchReportField(iServerKey);
            m_ReqBlockReport.m_bDescSort = bSame ? !m_ReqBlockReport.m_bDescSort : TRUE;
            RequestSortedPage(true);
        }
        return true;
    case T_BlockDesc::EBTLogicBlock:
    case T_BlockDesc::EBTMerchList2:
        if (iServerKey != -1)
            return false;
        StepThreeStateSort(iCol, eHeader, true);
        return true;
    default: return false;
    }
}

// Counter 1 sorts descending, 2 ascending and 0 restores the list's own order, so three clicks on
// one column give 1, 2, 0. Since columns share the counter, one click on a first column and then
// one on a second shows the second ascending. With bAdvance false the present state is applied
// again without a step.
void CIoViewReport::StepThreeStateSort(int iCol, int eHeader, bool bAdvance)
{
    if (bAdvance)
        m_iSortCounter = (m_iSortCounter + 1) % 3;
    T_TabInfo& Tab = m_aTabInfos[m_iCurTab];
    T_BlockDesc& Block = Tab.m_Block;
    // From here on the order comes from the block itself, so paging must no longer be treated as
    // server sorted.
    m_bServerSort = false;
    if (m_iSortCounter == 0) {
        // Unsorted again: the list's own order, from its first rows.
        m_iSortColumn = -1;
        Block.SetSort(eHeader, 0, true);
        m_pGrid->DeleteNonFixedRows();
        ResetTabRange(m_iCurTab);
        FillRowsFromTab();
        FillCells();
        m_pGrid->SetSortColumn(-1);
        return;
    }
    m_iSortColumn = iCol;
    m_iUserBlockSortDesc = m_iSortCounter == 1 ? 1 : 0;
    Block.SetSort(eHeader, m_iSortCounter == 1 ? 1 : 2, true);
    FillRowsFromTab();
    FillCells();
    m_pGrid->SetSortColumn(m_iSortColumn);
    m_pGrid->SetSortAscending(m_iSortCounter == 2 ? TRUE : FALSE);
}

// Rebuilds the reused request from the block's shown merchandise and the tab's current range. The
// range has to be set first.
void CIoViewReport::FillCustomSortRequest(const T_TabInfo& Tab)
{
    m_ReqCustomSort.m_aMerchs.RemoveAll();
    const CArray<CMerch*, CMerch*>& aShown = Tab.m_Block.GetShowMerchs();
    for (INT_PTR i = 0; i < aShown.GetSize(); ++i)
        if (const CMerch* p = aShown[i])
            m_ReqCustomSort.m_aMerchs.Add(CPluginMerchKey(p->GetMarketId(), p->GetCode()));
    m_ReqCustomSort.m_iStart = Tab.m_iDataIndexBegin;
    // Both ends of the range are included: begin 0 and end 29 ask for 30 rows.
    m_ReqCustomSort.m_iCount = Tab.m_iDataIndexEnd - Tab.m_iDataIndexBegin + 1;
    // Counted after null entries were skipped, so it matches the keys in the request.
    m_ReqCustomSort.m_iMerchCount = int32_t(m_ReqCustomSort.m_aMerchs.GetSize());
}

// Returns true for the block kinds prepared here, even when nothing is sent. With bSend false the
// request is brought up to date but not issued.
bool CIoViewReport::RequestSortedPageLine5(bool bSend, const T_TabInfo& Tab)
{
    switch (Tab.m_Block.m_eType) {
    case T_BlockDesc::EBTUserBlock:
        FillCustomSortRequest(Tab);
        if (bSend)
            DoRequestViewData(m_ReqCustomSort, 0, 1);
        return true;
    case T_BlockDesc::EBTMerchList:
    case T_BlockDesc::EBTMerchList2: {
        // The selection lists are paged from the default market-class block's ranking.
        CBlockLikeMarket* pBlock = CBlockConfig::Instance()->GetDefaultMarketClassBlock();
        // Without a default block there is nothing to rank from, yet the kind still counts as
        // handled.
        if (!pBlock)
            return true;
        m_ReqBlockReport.m_iBlockId = pBlock->m_blockInfo.m_iBlockId;
        m_ReqBlockReport.m_iStart = 0;
        m_ReqBlockReport.m_iCount = int(pBlock->m_blockInfo.m_aSubMerchs.GetSize());
        if (bSend)
            DoRequestViewData(m_ReqBlockReport, 0, 1);
        return true;
    }
    default: return false;
    }
}

// Accepts a reply only if its direction, start and sort key equal those of the latest request. A
// late answer to an earlier click or scroll position is dropped and cannot overwrite the newer
// order.
void CIoViewReport::OnCustomMerchSortResp(const CMmiRespCustomMerchSort& Resp)
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab || (Resp.m_bDescSort != FALSE) != (m_ReqCustomSort.m_bDescSort != FALSE) ||
        Resp.m_iStart != m_ReqCustomSort.m_iStart || Resp.m_iSortKey != m_ReqCustomSort.m_iSortKey)
        return;
    const CArray<CMerch*, CMerch*>& aOwn = pTab->m_Block.m_aMerchs;
    // The set makes the ownership test below cheap. Stocks that no longer belong to the current
    // block, or whose key finds no object, are left out of the page.
    std::set<const CMerch*> setOwn(aOwn.GetData(), aOwn.GetData() + aOwn.GetSize());
    CArray<CMerch*, CMerch*> aPage;
    for (INT_PTR i = 0; i < Resp.m_aMerchs.GetSize(); ++i) {
        CMerch* pMerch = ConvertMerchKeyToMerch(Resp.m_aMerchs[i].m_iMarketId, Resp.m_aMerchs[i].m_StrMerchCode);
        if (pMerch && setOwn.count(pMerch))
            aPage.Add(pMerch);
    }
    // An empty page leaves the rows on screen as they are.
    if (aPage.IsEmpty())
        return;
    m_aSortedReplyMerchs.Copy(aPage);
    ShowSortedRows(aPage, Resp.m_bDescSort != FALSE);
}

// Sorts anew for EBTMerchList; with other block kinds it just repaints. The checks at the top
// cover a grid that holds no more than its header and a sort column beyond the present heads.
void CIoViewReport::ReapplyHeaderSort()
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (m_iSortColumn < 0 || !m_pGrid || !m_pGrid->GetSafeHwnd() || m_pGrid->GetRowCount() <= 1 || !pTab ||
        m_iSortColumn >= m_pGrid->GetColumnCount() || m_iSortColumn >= int(m_aHeads.GetSize()))
        return;
    const int iServerKey = int(m_pGrid->GetItemData(0, m_iSortColumn));
    if (pTab->m_Block.m_eType != m_iSortTabKind) {
        m_iSortTabKind = pTab->m_Block.m_eType;
        m_iSortColumn = 0;
    }
    const int eHeader = m_aHeads[m_iSortColumn].m_eReportHeader;
    if (pTab->m_Block.m_eType == T_BlockDesc::EBTMerchList) {
        if (iServerKey == -1) {
            // New results must not count as a click, so the counter stays where it is.
            StepThreeStateSort(m_iSortColumn, eHeader, false);
        } else {
            m_iSortCounter = (m_iSortCounter + 1) % 3;
            RestartTabRange();
            m_bServerSort = true;
            m_ReqBlockReport.m_eMerchReportField = E_MerchReportField(iServerKey);
            m_ReqBlockReport.m_bDescSort = TRUE;
            RequestSortedPage(true);
        }
    }
    m_pGrid->Invalidate();
}
