// Requests and live updates: the visible rows are attended and asked for their prices; a
// column the quote service can sort is fetched a sorted page at a time, refreshed every 5 s,
// and a reply is taken only when it answers the request in flight.
#include "ioview/report/IoViewReport.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/BlockManager.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCtrlSys.h"
#include "line5/Line5Program.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <algorithm>
#include <set>

namespace {

// Column type -> the quote service's sort field.
struct T_SortKeyEntry {
    // The header type is the one kept in m_aHeads. The field is the number that is later cast to
    // E_MerchReportField for a request.
    int eHeader;
    int iField;
};
const T_SortKeyEntry kSortKeys[] = {
    {3, 11}, {4, 24}, {5, 10}, {6, 3},  {7, 4},   {8, 12},  {9, 13},  {10, 6},  {11, 9},  {12, 14},
    {13, 25}, {14, 1}, {15, 0}, {16, 15}, {17, 16}, {24, 17}, {25, 2},  {28, 7},  {29, 8},  {69, 27},
};
const T_SortKeyEntry kSortKeysStatic[] = {{18, 31}, {26, 30}, {27, 29}, {75, 28}, {89, 21}, {194, 22}};

} // namespace

// Looks in the first table, then the run of types 76 to 88, then the second table. Callers must
// test bOk: the 73 returned on failure is no valid field here, as the successful branches give
// values from 0 to 44.
int CIoViewReport::GetServerSortKey(int eHeader, bool& bOk)
{
    bOk = true;
    for (const auto& e : kSortKeys)
        if (e.eHeader == eHeader)
            return e.iField;
    // These thirteen types map by a fixed distance: 76 gives 32 and 88 gives 44.
    if (eHeader >= 76 && eHeader <= 88)
        return eHeader - 44;
    for (const auto& e : kSortKeysStatic)
        if (e.eHeader == eHeader)
            return e.iField;
    bOk = false;
    return 73;
}

// Inverts GetServerSortKey by trying the types in ascending order, so both directions share one
// set of tables. Field 11 gives type 3 and field 40 gives type 84. The highest type in the tables
// is 194; one of 200 or more would need a higher limit.
int CIoViewReport::GetColumnTypeBySortKey(int iField, bool& bOk)
{
    for (int t = 0; t < 200; ++t) {
        bool b = false;
        // Without the test of b, asking for field 73 would match type 0, because 73 is also what a
        // failed lookup returns.
        if (GetServerSortKey(t, b) == iField && b) {
            bOk = true;
            return t;
        }
    }
    bOk = false;
    return 0;
}

// Just header types 73 and 74 are sorted through the plug-in request. For other types bOk is false
// and the key is EPSKNone.
int CIoViewReport::GetPluginSortKey(int eHeader, bool& bOk)
{
    bOk = eHeader == 73 || eHeader == 74;
    return eHeader == 73 ? EPSKSignal1 : eHeader == 74 ? EPSKSignal2 : EPSKNone;
}

// One kind applies to the whole list: a single column of type 46 to 64, 76 to 88, 111 to 118 or
// 175 raises it from 8 to 9 for each attended merchandise. Futures reports stay at 8 whatever
// their columns.
int CIoViewReport::GetAttendDataKind() const
{
    if (!CReportScheme::IsFuture(m_iReportType))
        for (INT_PTR i = 0; i < m_aHeads.GetSize(); ++i) {
            const int t = m_aHeads[i].m_eReportHeader;
            if ((t > 45 && t <= 64) || (t > 75 && t < 89) || (t > 110 && t < 119) || t == 175)
                return 9;
        }
    return 8;
}

int CIoViewReport::UpdateVisibleAttendMerchs()
{
    // The list is emptied before the tests, so a hidden window or an empty grid ends with nothing
    // attended instead of the rows it showed last.
    m_aSmartAttendMerchs.RemoveAll();
    if (!m_hWnd || !IsWindowVisible() || !GetTabInfo(m_iCurTab) || !m_pGrid || m_pGrid->GetRowCount() <= 1)
        return 0;
    const DWORD dwKind = DWORD(GetAttendDataKind());
    const CCellID Top = m_pGrid->GetTopleftNonFixedCell();
    const CCellRange Range = m_pGrid->GetVisibleNonFixedCellRange();
    // Row 0 is the header and is skipped even if the grid reports it as the top row. Rows without
    // merchandise are passed over.
    for (int iRow = std::max(Top.row, 1); iRow <= Range.GetMaxRow(); ++iRow)
        if (CMerch* p = GetRowMerch(iRow))
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(p, dwKind));
    // The watch list adds its rows whether or not they are scrolled into view.
    if (IsWatchGridShown())
        for (int iRow = 1; iRow < m_pGrid2->GetRowCount(); ++iRow)
            if (CMerch* p = GetWatchRowMerch(iRow))
                m_aSmartAttendMerchs.Add(CSmartAttendMerch(p, dwKind));
    return int(m_aSmartAttendMerchs.GetSize());
}

void CIoViewReport::RequestRealtimeData()
{
    UpdateVisibleAttendMerchs();
    const INT_PTR n = m_aSmartAttendMerchs.GetSize();
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < n; ++i)
        AddRequestMerch(Req, m_aSmartAttendMerchs[i].m_pMerch->GetKey());
    DoRequestViewData(Req, 0, 1);

    // The index values are needed by four column types only. Without one of those columns, or with
    // nothing attended, the second request is not sent.
    bool bIndexColumns = false;
    for (INT_PTR i = 0; i < m_aHeads.GetSize(); ++i) {
        const int t = m_aHeads[i].m_eReportHeader;
        bIndexColumns |= t == 73 || t == 74 || t == 127 || t == 175;
    }
    if (bIndexColumns && n > 0) {
        CMmiReqMerchIndex Index;
        // Set -1 marks the request as the list's own. OnVDataPluginResp drops index replies that
        // carry another set id.
        Index.m_iIndexSetId = -1;
        for (INT_PTR i = 0; i < n; ++i)
            AddPluginRequestMerch(Index, m_aSmartAttendMerchs[i].m_pMerch->GetMarketId(),
                                  m_aSmartAttendMerchs[i].m_pMerch->GetCode());
        DoRequestViewData(Index, 0, 1);
    }

    RequestAttendF10Files(n);
}

// Fills the request members for the current page and sends them if bSend is set. With bSend false
// the members are still updated, and they matter because replies are checked against them. True
// means the tab counts as server sorted, even where nothing could be sent, as for a system block
// without a server id.
bool CIoViewReport::RequestSortedPage(bool bSend)
{
    // Column 0 is not a sort column. The plug-in columns go first, as their figures have a request
    // type of their own.
    if (m_iSortColumn > 0 && m_iSortColumn < int(m_aHeads.GetSize())) {
        bool bPlugin = false;
        GetPluginSortKey(m_aHeads[m_iSortColumn].m_eReportHeader, bPlugin);
        if (bPlugin)
            return RequestPluginSortedPage(bSend, m_aHeads[m_iSortColumn].m_eReportHeader);
    }
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!m_bServerSort || !pTab)
        return false;
    if (IsLine5Program() && RequestSortedPageLine5(bSend, *pTab))
        return true;
    m_ReqReport.m_iStart = pTab->m_iDataIndexBegin;
    // Both ends of the range are included: rows 20 to 39 give a count of 20. The block requests
    // below copy start and count from here, so these two lines must run for them as well.
    m_ReqReport.m_iCount = pTab->m_iDataIndexEnd - pTab->m_iDataIndexBegin + 1;
    CMmiCommBase* pReq = nullptr;
    switch (pTab->m_Block.m_eType) {
    case T_BlockDesc::EBTMarket:
        m_ReqReport.m_iMarketId = pTab->m_Block.m_iId;
        pReq = &m_ReqReport;
        break;
    case T_BlockDesc::EBTLogicBlock:
        m_ReqBlockReport.m_iStart = m_ReqReport.m_iStart;
        m_ReqBlockReport.m_iCount = m_ReqReport.m_iCount;
        m_ReqBlockReport.m_iBlockId = pTab->m_Block.m_iId;
        pReq = &m_ReqBlockReport;
        break;
    case T_BlockDesc::EBTSysBlock: {
        // The service knows a system block by its server id.
        const T_Block* pBlock = CSysBlockManager::Instance()->GetBlock(pTab->m_Block.m_StrBlockName);
        if (!pBlock || pBlock->m_iServerId < 0)
            return true;
        m_ReqBlockReport.m_iStart = m_ReqReport.m_iStart;
        m_ReqBlockReport.m_iCount = m_ReqReport.m_iCount;
        m_ReqBlockReport.m_iBlockId = pBlock->m_iServerId;
        pReq = &m_ReqBlockReport;
        break;
    }
    // The other kinds of list have no sorted request from the service, so the call ends as handled
    // without sending.
    default: return true;
    }
    if (bSend)
        DoRequestViewData(*pReq, 0, 1);
    return true;
}

bool CIoViewReport::RequestPluginSortedPage(bool bSend, int eHeader)
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!m_bServerSort || !pTab)
        return false;
    bool bOk = false;
    // A market or configured block is asked for its page; other lists for the whole order,
    // their page taken from their own members in it.
    const int eKind = pTab->m_Block.m_eType;
    const bool bScope = eKind == T_BlockDesc::EBTMarket || eKind == T_BlockDesc::EBTLogicBlock;
    // For a market or configured block, rows 20 to 39 are asked for as start 20, count 20. Other
    // lists send -1, 0 and -1, and OnVDataPluginResp then counts off the page among the tab's own
    // members.
    m_ReqMerchSort.m_iMarketKey = bScope ? pTab->m_Block.m_iId : -1;
    m_ReqMerchSort.m_iStart = bScope ? std::max(0, pTab->m_iDataIndexBegin) : 0;
    m_ReqMerchSort.m_iCount = bScope ? pTab->m_iDataIndexEnd - pTab->m_iDataIndexBegin + 1 : -1;
    m_ReqMerchSort.m_iSortKey = GetPluginSortKey(eHeader, bOk);
    if (bSend && bOk)
        DoRequestViewData(m_ReqMerchSort, 0, 1);
    return true;
}

void CIoViewReport::DelayRequestViewData()
{
    if (!m_hWnd)
        return;
    // Stopping and setting the timer starts the 50 ms again, so a burst of calls, as while
    // scrolling, ends in one request after the last of them.
    KillTimer(kTimerDelayData);
    SetTimer(kTimerDelayData, 50, nullptr);
}

void CIoViewReport::DelayRequestSortedPage()
{
    if (!m_hWnd)
        return;
    // The sorted page has its own timer, so a pending price request and a pending page request do
    // not cancel each other.
    KillTimer(kTimerDelaySorted);
    SetTimer(kTimerDelaySorted, 50, nullptr);
}

void CIoViewReport::StartSortedRefresh()
{
    m_bServerSort = true;
    if (m_hWnd) {
        // The timer is restarted from now. ShowSortedRows calls this after showing a page, so the
        // interval counts from that moment and not from the request.
        KillTimer(kTimerSortedRefresh);
        // The line-5 program asks for its sorted page again every 2 s.
        SetTimer(kTimerSortedRefresh, IsLine5Program() ? 2000 : 5000, nullptr);
    }
}

void CIoViewReport::OnSortedRefreshTimer()
{
    // A delayed page request still waiting would ask for the same page, so it is dropped in favour
    // of this one.
    KillTimer(kTimerDelaySorted);
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    // An empty first row means there is no page to refresh. The merchandise in it also serves
    // below to find the trading times of the market.
    CMerch* pFirst = GetRowMerch(1);
    if (!pTab || !pFirst)
        return;
    if (pTab->m_Block.m_eType == T_BlockDesc::EBTMarket && pTab->m_Block.m_pMarket && m_pAbsCenterManager) {
        // A market closed for two minutes or more has nothing new to sort.
        CMarketIOCTimeInfo Info;
        const CGmtTime Now = m_pAbsCenterManager->GetServerTime();
        // The time compared is that of the last reply, not the present time. With a close at
        // 15:00:00, a last reply of 15:01:59 still allows another request, and one of 15:02:00
        // ends them. The list is thus refreshed until it has a reply from at least two minutes
        // after the close.
        if (m_bHasReportReplyTime && pTab->m_Block.m_pMarket->GetRecentTradingDay(Now, Info, pFirst) &&
            m_ReportReplyTime.GetTime() >= Info.m_TimeClose.GetTime() + 120)
            return;
    } else if (pTab->m_Block.m_eType == T_BlockDesc::EBTLogicBlock) {
        // A configured block can hold merchandise from several markets, so its members' trading
        // times decide instead of a single market's close.
        if (!IsNowInTradeTimes(pTab->m_Block.m_aMerchs, 1))
            return;
    }
    RequestSortedPage(true);
}

void CIoViewReport::ShowSortedRows(const CArray<CMerch*, CMerch*>& aPage, bool bDesc)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const int iLen = [&] {
        const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
        return pTab ? pTab->m_iDataIndexEnd - pTab->m_iDataIndexBegin + 1 : 0;
    }();
    // The page may be longer or shorter than the tab's range. The smaller number limits the
    // copying, and the maximum with 0 guards against a range whose end lies before its start.
    const int n = std::min(int(aPage.GetSize()), std::max(iLen, 0));
    // The selection belongs to the merchandise, not to the row number: a new order must not
    // put another merchandise under the user's keys.
    const CCellRange Selected = m_pGrid->GetSelectedCellRange();
    // This must be read before the rows are refilled, as afterwards the same row number may hold
    // another merchandise.
    CMerch* pSelected = Selected.IsValid() ? GetRowMerch(Selected.GetMinRow()) : nullptr;
    if (aPage.IsEmpty()) {
        m_pGrid->DeleteNonFixedRows();
    } else {
        SetRowsCount(iLen);
        // Page entry i goes to grid row i + 1, below the header.
        for (int i = 0; i < n && i + 1 < m_pGrid->GetRowCount(); ++i)
            m_pGrid->SetItemData(i + 1, 0, reinterpret_cast<LPARAM>(aPage[i]));
    }
    // A refresh of the page already shown, or a new order (another sort, page or tab).
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    // Tab, first row, sort column and direction together identify a page. If the four equal those
    // of the last call, the reply is a refresh. If one differs, the user has moved on and the
    // remembered choice is not brought back.
    const T_SortedPageKey Key{m_iCurTab, pTab ? pTab->m_iDataIndexBegin : -1, m_iSortColumn, bDesc};
    const bool bRefresh = Key == m_LastSortedPage;
    m_LastSortedPage = Key;
    // A merchandise that left the page on a refresh is selected again when it comes back.
    if (!pSelected && bRefresh)
        pSelected = m_pSortedPageChoice;
    // Say X is selected in row 5. A refresh without X clears the selection but keeps X in
    // m_pSortedPageChoice. If X is in row 3 of the next refresh, row 3 is selected, unless the
    // user has selected something else in between.
    const int iRow = pSelected ? FindRowOfMerch(pSelected) : -1;
    if (iRow > 0) {
        // The selection is set again only if the row has changed, so a refresh that leaves the
        // merchandise in place does not disturb it.
        if (!Selected.IsValid() || Selected.GetMinRow() != iRow)
            m_pGrid->SetSelectedSingleRow(iRow);
        m_pSortedPageChoice = pSelected;
    } else if (pSelected && bRefresh) {
        // It left the page it was chosen on: nothing stays selected in its place.
        m_pGrid->ResetSelectedRange();
        m_pGrid->SetFocusCell(-1, -1);
        m_pSortedPageChoice = pSelected;
    } else {
        // On a new order that lacks the selected merchandise, the first row is selected instead.
        // If nothing was selected before, nothing is selected now.
        if (pSelected && m_pGrid->GetRowCount() > 1)
            m_pGrid->SetSelectedSingleRow(1);
        m_pSortedPageChoice = nullptr;
    }
    ApplyColumnFonts();
    FillCells();
    m_pGrid->SetSortColumn(m_iSortColumn);
    m_pGrid->SetSortAscending(bDesc ? FALSE : TRUE);
    // The new order puts other merchandise into the visible rows, so the attended list is rebuilt
    // and its prices requested.
    RequestRealtimeData();
    // This closes the refresh cycle: the timer asks for the page, the reply comes back to this
    // method, and the timer is started again.
    StartSortedRefresh();
}

void CIoViewReport::OnVDataReportUpdate(int iMarketId, E_MerchReportField eField, DWORD bDescSort, long lStart,
                                        long lCount, const CMerchPtrArray& aMerchs)
{
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager() &&
        m_pAbsCenterManager->GetMerchManager()->FindMarket(iMarketId)) {
        // The time is noted before the reply is matched with the request. OnSortedRefreshTimer
        // uses it to tell whether the list already has figures from after the close.
        m_ReportReplyTime = m_pAbsCenterManager->GetServerTime();
        m_bHasReportReplyTime = true;
    }
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab || !m_bServerSort)
        return;
    m_aSortedReplyMerchs.Copy(aMerchs);
    const int iFirst = pTab->m_iDataIndexBegin, iLast = pTab->m_iDataIndexEnd;
    const int n = int(aMerchs.GetSize());
    CArray<CMerch*, CMerch*> aPage;
    // The size of the reply tells how to cut the page. For rows 20 to 39, a reply of 100 entries
    // is taken as the whole order and gives entries 20 to 39. One of 15 is shorter than the page
    // and is used whole. One of 20 to 39 entries gives its last 20.
    if (iLast < n) {
        for (int i = std::max(iFirst, 0); i <= iLast; ++i)
            aPage.Add(aMerchs[i]);
    } else if (n < iLast - iFirst + 1) {
        aPage.Copy(aMerchs);
    } else {
        for (int i = n - (iLast - iFirst + 1); i < n; ++i)
            aPage.Add(aMerchs[i]);
    }
    // A reply to an earlier sort, page or tab must not overwrite the present one, so it has to
    // match the stored request in market, field, direction, start and count. The directions are
    // compared as truth values, since two nonzero numbers may differ and mean the same.
    if (pTab->m_Block.m_eType != T_BlockDesc::EBTMarket || iMarketId != m_ReqReport.m_iMarketId ||
        eField != m_ReqReport.m_eMerchReportField || (bDescSort != 0) != (m_ReqReport.m_bDescSort != 0) ||
        lStart != m_ReqReport.m_iStart || lCount != m_ReqReport.m_iCount)
        return;
    ShowSortedRows(aPage, bDescSort != 0);
}

void CIoViewReport::OnVDataReportInBlockUpdate(int iBlockId, E_MerchReportField eField, DWORD bDescSort, long lStart,
                                               long lCount, const CMerchPtrArray& aMerchs)
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab || (pTab->m_Block.m_eType != T_BlockDesc::EBTLogicBlock && pTab->m_Block.m_eType != T_BlockDesc::EBTSysBlock))
        return;
    // Here the reply may cover more rows than were asked for; only a smaller count is turned down.
    // Block, start, direction and field must match exactly.
    if (iBlockId != m_ReqBlockReport.m_iBlockId || lStart != m_ReqBlockReport.m_iStart ||
        (bDescSort != 0) != (m_ReqBlockReport.m_bDescSort != 0) || eField != m_ReqBlockReport.m_eMerchReportField ||
        lCount < m_ReqBlockReport.m_iCount)
        return;
    CArray<CMerch*, CMerch*> aPage;
    for (int i = 0; i < int(aMerchs.GetSize()) && i <= m_ReqBlockReport.m_iCount; ++i)
        for (INT_PTR j = 0; j < pTab->m_Block.m_aMerchs.GetSize(); ++j)
            if (pTab->m_Block.m_aMerchs[j] == aMerchs[i]) {
                aPage.Add(aMerchs[i]);
                break;
            }
    m_aSortedReplyMerchs.Copy(aMerchs);
    ShowSortedRows(aPage, bDescSort != 0);
}

// ---- plug-in replies ------------------------------------------------------------------------------

void CIoViewReport::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    // The reply's real type decides which branch runs. The first three types end in their own
    // branch, so what follows them deals with sorted orders alone.
    if (const auto* pCustom = PluginCast<CMmiRespCustomMerchSort>(pResp)) {
        if (IsLine5Program())
            OnCustomMerchSortResp(*pCustom);
        return;
    }
    if (const auto* pIndex = PluginCast<CMmiRespMerchIndex>(pResp)) {
        // Only the answer to the list's own index request (set -1).
        if (pIndex->m_iIndexSetId != -1)
            return;
        for (INT_PTR i = 0; i < pIndex->m_aItems.GetSize(); ++i) {
            const T_MerchIndexItem& Item = pIndex->m_aItems[i];
            CMerch* pMerch = ConvertMerchKeyToMerch(Item.m_iMarketId, Item.m_StrMerchCode);
            if (!pMerch)
                continue;
            // The values are kept with the merchandise rather than in the grid, so its cells can
            // be drawn from them again after a scroll or a new order.
            CPluginExtent* pExt = pMerch->GetOrCreatePluginExtent();
            for (int k = 0; k < kMerchIndexValueCount; ++k)
                pExt->SetFloat(k, Item.m_aValues[k]);
            UpdateGridCells(false, pMerch, false, nullptr);
        }
        return;
    }
    if (const auto* pMasukura = PluginCast<CMmiRespMainMasukura>(pResp)) {
        for (INT_PTR i = 0; i < pMasukura->m_aItems.GetSize(); ++i) {
            const T_MainMasukura& Item = pMasukura->m_aItems[i];
            CMerch* pMerch = ConvertMerchKeyToMerch(Item.m_iMarketId, Item.m_StrMerchCode);
            if (!pMerch)
                continue;
            CPluginExtent* pExt = pMerch->GetOrCreatePluginExtent();
            // These values fill slots 33 to 47 of the same store that the index reply fills from
            // slot 0.
            for (int k = 33; k <= 47; ++k)
                pExt->SetFloat(k, Item.Value(k));
            UpdateGridCells(false, pMerch, false, nullptr);
        }
        return;
    }
    const auto* pSort = PluginCast<CMmiRespMerchSort>(pResp);
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    // As with the other sorted replies, an answer to an outdated request is dropped. The count is
    // not compared.
    if (!pSort || !pTab || !m_bServerSort || pSort->m_iStart != m_ReqMerchSort.m_iStart ||
        (pSort->m_bDescSort != FALSE) != (m_ReqMerchSort.m_bDescSort != FALSE) || pSort->m_iSortKey != m_ReqMerchSort.m_iSortKey ||
        pSort->m_iMarketKey != m_ReqMerchSort.m_iMarketKey)
        return;
    // The reply's keys in order, each of the tab's own list once, from the page's first row on.
    const T_BlockDesc& Block = pTab->m_Block;
    // A market tab takes its members from the market itself, other tabs from the list held in
    // their block.
    const CArray<CMerch*, CMerch*>* pList = Block.m_eType == T_BlockDesc::EBTMarket && Block.m_pMarket ? &Block.m_pMarket->m_MerchsPtr : &Block.m_aMerchs;
    CArray<CMerch*, CMerch*> aPage;
    std::set<const CMerch*> setOwn, setSeen;
    for (INT_PTR j = 0; pList && j < pList->GetSize(); ++j)
        setOwn.insert((*pList)[j]);
    // iOwn is the position among the tab's own members, starting at the first one the reply
    // covers. For rows 20 to 39 of a whole order it starts at 0: the first 20 members are only
    // counted, the next 20 are added, and at 40 the loop ends. If the reply starts at 20, its
    // first member is added at once.
    int iOwn = std::max(0, pSort->m_iStart);
    for (INT_PTR i = 0; i < pSort->m_aMerchs.GetSize() && iOwn <= pTab->m_iDataIndexEnd; ++i) {
        CMerch* pMerch = ConvertMerchKeyToMerch(pSort->m_aMerchs[i].m_iMarketId, pSort->m_aMerchs[i].m_StrMerchCode);
        // Strange and unknown entries are skipped without advancing iOwn, so they leave no gaps in
        // the page. The insert reports false for an entry seen before, which removes duplicates.
        if (!pMerch || !setOwn.count(pMerch) || !setSeen.insert(pMerch).second)
            continue;
        if (iOwn >= pTab->m_iDataIndexBegin)
            aPage.Add(pMerch);
        ++iOwn;
    }
    // An order containing none of the page's members leaves the grid as it is. ShowSortedRows
    // would delete the rows if it were given an empty page.
    if (aPage.IsEmpty())
        return;
    m_aSortedReplyMerchs.Copy(aPage);
    ShowSortedRows(aPage, pSort->m_bDescSort != FALSE);
}

void CIoViewReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (pMerch)
        FillRowOfMerch(pMerch);
}

// Unlike a price reply, which fills the whole row again, a push hands on its flags to the cell
// update.
void CIoViewReport::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    if (pMerch)
        UpdateGridCells(false, pMerch, true, pFlags);
}

void CIoViewReport::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    if (pMerch && int(eType) == 1)
        UpdateGridCells(false, pMerch, false, nullptr);
}

void CIoViewReport::OnVDataForceUpdate()
{
    // This goes through the short timer, so several such notices in a row lead to one request.
    DelayRequestViewData();
}

// ---- header clicks -----------------------------------------------------------------------------

void CIoViewReport::OnFixedRowClickCB(CCellID& cell)
{
    OnHeaderClick(cell);
}

// Steps through the local sort of a column: 1 is descending, 2 ascending, 0 unsorted. A click on
// another column starts at 1. False means the rows were reloaded in their natural order and the
// caller has nothing to sort.
bool CIoViewReport::StepLocalSort(int iCol)
{
    // m_iSortColumn must still hold the previous column here, so it is assigned further down.
    // Three clicks on one new column give 1, 2 and 0.
    m_iLocalSortCounter = m_iSortColumn == iCol ? (m_iLocalSortCounter + 1) % 3 : 1;
    m_bServerSort = false;
    if (m_iLocalSortCounter == 0) {
        m_iSortColumn = -1;
        // The rows are deleted and the tab is set again because sorting has moved them, and the
        // original order has to come from the tab's list.
        m_pGrid->DeleteNonFixedRows();
        SetTab(m_iCurTab);
        return false;
    }
    m_iSortColumn = iCol;
    return true;
}

void CIoViewReport::OnHeaderClick(const CCellID& cell)
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (cell.col <= 0 || !pTab || !m_pGrid || m_pGrid->GetRowCount() <= 1 || cell.col >= m_pGrid->GetColumnCount() ||
        cell.col >= int(m_aHeads.GetSize()))
        return;
    if (m_pAbsCenterManager && m_pAbsCenterManager->IsOfflineLogin())
        return;
    const int eHeader = m_aHeads[cell.col].m_eReportHeader;
    // The header cell carries the service's sort field for its column, with -1 where the service
    // cannot sort it. This value decides between the branches below.
    const int iServerKey = int(m_pGrid->GetItemData(0, cell.col));
    // A sort column chosen on another kind of list must not count as the same column here.
    // Resetting it makes the next click a first click.
    if (pTab->m_Block.m_eType != m_iSortTabKind) {
        m_iSortColumn = 0;
        m_iSortTabKind = pTab->m_Block.m_eType;
    }
    if (IsLine5Program() && OnHeaderClickLine5(cell.col, eHeader, iServerKey)) {
        m_pGrid->Invalidate();
        return;
    }
    const int eKind = pTab->m_Block.m_eType;
    // A reference to the stored descriptor, so that a sort set on it stays with the tab after this
    // call.
    T_BlockDesc& Block = m_aTabInfos[m_iCurTab].m_Block;
    bool bPluginKey = false;
    GetPluginSortKey(eHeader, bPluginKey);
    if ((eKind == T_BlockDesc::EBTMarket || eKind == T_BlockDesc::EBTLogicBlock) && iServerKey == -1 && bPluginKey) {
        // The plug-in figures are sorted by the plug-in sort request.
        const bool bSame = m_iSortColumn == cell.col && m_bServerSort;
        m_bServerSort = true;
        m_iSortColumn = cell.col;
        m_ReqMerchSort.m_bDescSort = bSame ? !m_ReqMerchSort.m_bDescSort : TRUE;
        RequestSortedPage(true);
    } else if ((eKind == T_BlockDesc::EBTMarket || eKind == T_BlockDesc::EBTLogicBlock) && iServerKey != -1) {
        const bool bSame = m_iSortColumn == cell.col;
        m_bServerSort = true;
        m_iSortColumn = cell.col;
        // Markets and blocks have separate request objects, each with its own field and direction.
        // The one belonging to the tab's kind must be changed, since RequestSortedPage sends that
        // one.
        if (eKind == T_BlockDesc::EBTMarket) {
            m_ReqReport.m_eMerchReportField = E_MerchReportField(iServerKey);
            m_ReqReport.m_bDescSort = bSame ? !m_ReqReport.m_bDescSort : TRUE;
        } else {
            m_ReqBlockReport.m_eMerchReportField = E_MerchReportField(iServerKey);
            m_ReqBlockReport.m_bDescSort = bSame ? !m_ReqBlockReport.m_bDescSort : TRUE;
        }
        RequestSortedPage(true);
    } else if (eKind == T_BlockDesc::EBTMarket) {
        if (StepLocalSort(cell.col)) {
            // The market's members are copied into the tab's block first, so the sort rearranges
            // the tab's own list and leaves the market's order alone.
            Block.m_aMerchs.Copy(Block.m_pMarket ? Block.m_pMarket->m_MerchsPtr : Block.m_aMerchs);
            Block.SetSort(eHeader, m_iLocalSortCounter == 1 ? 1 : 2, true);
            FillRowsFromTab();
            FillCells();
            m_pGrid->SetSortColumn(m_iSortColumn);
            // The arrow follows the same counter as the sort: 1 is descending, 2 is ascending.
            m_pGrid->SetSortAscending(m_iLocalSortCounter == 2);
        }
    } else if (iServerKey == -1 && (eKind == T_BlockDesc::EBTLogicBlock || eKind == T_BlockDesc::EBTSysBlock ||
                                    eKind == T_BlockDesc::EBTMerchList || eKind == T_BlockDesc::EBTMerchList2)) {
        // Without a server key only the rows shown are sorted: descending, ascending, unsorted.
        if (StepLocalSort(cell.col)) {
            SortGridRows(cell.col, m_iLocalSortCounter == 2);
        }
    } else if (eKind == T_BlockDesc::EBTSysBlock) {
        // A system block is ranked by the service through its block report, from the first page.
        const bool bSame = m_iSortColumn == cell.col;
        m_iLocalSortCounter = (m_iLocalSortCounter + 1) % 3;
        m_bServerSort = true;
        m_iSortColumn = cell.col;
        // The list goes to the top before the request, which takes its start from the tab's range.
        ScrollToRow(0);
        m_ReqBlockReport.m_eMerchReportField = E_MerchReportField(iServerKey);
        m_ReqBlockReport.m_bDescSort = bSame ? !m_ReqBlockReport.m_bDescSort : TRUE;
        RequestSortedPage(true);
    } else if (eKind == T_BlockDesc::EBTMerchList || eKind == T_BlockDesc::EBTMerchList2) {
        // A server key on a list the service cannot page: the page's rows are sorted, descending
        // first and inverted on each further click of the same column.
        const bool bSame = m_iSortColumn == cell.col;
        m_iLocalSortCounter = (m_iLocalSortCounter + 1) % 3;
        m_bServerSort = false;
        m_ReqBlockReport.m_bDescSort = bSame ? !m_ReqBlockReport.m_bDescSort : FALSE;
        m_iSortColumn = cell.col;
        // In this branch the flag is passed as the ascending argument, so the FALSE set by a first
        // click gives descending order and TRUE on the next click gives ascending.
        SortGridRows(cell.col, m_ReqBlockReport.m_bDescSort != FALSE);
    } else if (eKind == T_BlockDesc::EBTUserBlock || eKind == T_BlockDesc::EBTRecentList) {
        // The block itself remembers the sort. The first click turns 0 into 1, which sets mode 1,
        // descending. The second turns 1 into 0, which sets mode 2, ascending. The third turns 2
        // into 1 again. There is no unsorted step in this cycle.
        int iCounter = Block.GetSortField() == eHeader ? Block.GetSortMode() : 0;
        iCounter = (iCounter + 1) % 2;
        m_iSortColumn = cell.col;
        m_iUserBlockSortDesc = iCounter;
        Block.SetSort(eHeader, iCounter == 1 ? 1 : 2, true);
        m_pGrid->SetSortColumn(m_iSortColumn);
        m_pGrid->SetSortAscending(iCounter == 0);
        // The rows are filled after SetSort, because they are taken from the block in its new
        // order. Other merchandise may then be visible, hence the price request at the end.
        FillRowsFromTab();
        FillCells();
        RequestRealtimeData();
    }
    m_pGrid->Invalidate();
}

void CIoViewReport::SortGridRows(int iCol, bool bAscending)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd() || iCol < 0 || iCol >= m_pGrid->GetColumnCount())
        return;
    // The grid passes cell pointers to the comparison, which orders them by their numeric value
    // rather than their text. Values that are neither smaller nor larger count as equal.
    m_pGrid->SortItems(
        [](LPARAM l1, LPARAM l2, LPARAM) -> int {
            const float a = reinterpret_cast<const CGridCellBase*>(l1)->GetCompareFloat();
            const float b = reinterpret_cast<const CGridCellBase*>(l2)->GetCompareFloat();
            return a < b ? -1 : a > b ? 1 : 0;
        },
        iCol, bAscending ? TRUE : FALSE, 0);
    m_pGrid->SetSortColumn(iCol);
    m_pGrid->SetSortAscending(bAscending ? TRUE : FALSE);
}

// ---- opening lists -----------------------------------------------------------------------------

bool CIoViewReport::ShowMarket(int iMarketId, int iSortField)
{
    CMarket* pMarket = nullptr;
    if (!m_pAbsCenterManager || !m_pAbsCenterManager->GetMerchManager() ||
        !m_pAbsCenterManager->GetMerchManager()->FindMarket(iMarketId, pMarket) || !pMarket)
        return false;
    // A negative field means the caller wants no particular sort: the block is opened with 0 and
    // left unsorted. Otherwise the sort follows the opening, as it needs the new tab with its rows
    // and columns. The result tells whether the market was found, not whether the sort succeeded.
    OpenBlock(T_BlockDesc::OfMarket(*pMarket), iSortField < 0 ? 0 : iSortField);
    if (iSortField >= 0)
        SortByServerKey(iSortField);
    return true;
}

bool CIoViewReport::ShowConfigBlock(int iBlockId, int iSortField)
{
    CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(iBlockId);
    if (!pBlock)
        return false;
    // Follows the same order as ShowMarket: open first, then sort if a field was given.
    OpenBlock(T_BlockDesc::OfConfigBlock(*pBlock), iSortField < 0 ? 0 : iSortField);
    if (iSortField >= 0)
        SortByServerKey(iSortField);
    return true;
}

// Sorts the current tab by a service field, descending. Unlike a header click, a repeated call
// does not invert the direction. It fails if the field is unknown, there are no rows, or the
// column is not among those shown.
bool CIoViewReport::SortByServerKey(int iSortField)
{
    bool bOk = false;
    const int eHeader = GetColumnTypeBySortKey(iSortField, bOk);
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!bOk || !pTab || !m_pGrid || m_pGrid->GetRowCount() <= 1)
        return false;
    int iCol = -1;
    for (int i = 0; i < int(m_aHeads.GetSize()) && iCol < 0; ++i)
        if (m_aHeads[i].m_eReportHeader == eHeader)
            iCol = i;
    if (iCol < 0)
        return false;
    m_iSortColumn = iCol;
    // Kept in step with the tab, or the next header click would find another kind, forget the sort
    // column and sort descending again instead of inverting.
    m_iSortTabKind = pTab->m_Block.m_eType;
    m_bServerSort = true;
    ScrollToRow(0);
    // The field goes into the request that RequestSortedPage will send for this kind of tab, so it
    // must be set before that call.
    if (pTab->m_Block.m_eType == T_BlockDesc::EBTMarket) {
        m_ReqReport.m_eMerchReportField = E_MerchReportField(iSortField);
        m_ReqReport.m_bDescSort = TRUE;
    } else {
        m_ReqBlockReport.m_eMerchReportField = E_MerchReportField(iSortField);
        m_ReqBlockReport.m_bDescSort = TRUE;
    }
    RequestSortedPage(true);
    return true;
}
