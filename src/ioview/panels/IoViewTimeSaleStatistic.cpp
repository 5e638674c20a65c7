/*
 * Shows the members of one block as a grid of big-order figures for a chosen period, one
 * merchandise to a row, under a band of period buttons. Selecting a block copies its members into
 * m_Block; its m_aRowOrder says which merchandise stands in which row, and sort answers or a local
 * sort rearrange it. Requests go out for the rows on screen and a few below, and the answers land
 * in m_Statistics, keyed by merchandise and period. The grid is virtual: it asks for each cell
 * through OnNotify, and GetCellItem works it out from the row order, the statistics and the live
 * price. A server sort therefore comes first and the statistics request follows from its answer,
 * since a new order brings other rows into view.
 */
#include "ioview/panels/IoViewTimeSaleStatistic.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/ColumnTables.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/NewMenu.h"
#include "export/ExportHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <set>

IMPLEMENT_DYNCREATE(CIoViewTimeSaleStatistic, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTimeSaleStatistic, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_HSCROLL()
    ON_MESSAGE(CIoViewTimeSaleStatistic::kMsgInit, &CIoViewTimeSaleStatistic::OnMsgInit)
    ON_MESSAGE(CIoViewTimeSaleStatistic::kMsgContextMenu, &CIoViewTimeSaleStatistic::OnMsgContextMenu)
    ON_MESSAGE(XSB_MSG_SCROLLED, &CIoViewTimeSaleStatistic::OnBarScrolled)
END_MESSAGE_MAP()

namespace {

// The columns shown, by id, in order.
const int kStatColumnIds[CIoViewTimeSaleStatistic::kColumnCount] = {0, 1, 2, 16, 5, 3, 4, 19, 6, 7,
                                                                     22, 25, 12, 13, 26, 27, 32, 33, 28, 29};

// The value of a statistics column; false for the columns that show no statistic.
// iSign: 1 the net columns (coloured by their sign), else the column's fixed colour number.
bool StatColumnValue(int iId, const T_TickEx& t, double& f, int& iColor, bool& bSign)
{
    // Most figures are divided by 10000: with v(1) = 2500000 and v(2) = 1000000, id 5 gives 150.
    // Id 33 is passed on unscaled, and ids 28 and 29 are multiplied by 100, so 0.125 becomes 12.5.
    // On false, f and iColor keep what the caller put in them.
    bSign = false;
    auto v = [&t](int k) { return double(t.Value(k)); };
    switch (iId) {
    // In the signed columns iColor still matters: GetCellItem uses it when the net value is
    // exactly zero.
    case 16: f = (v(11) - v(12)) / 10000; bSign = true; iColor = 1; return true;
    case 5: f = (v(1) - v(2)) / 10000; bSign = true; iColor = 16; return true;
    case 3: f = v(1) / 10000; iColor = 16; return true;
    case 4: f = v(2) / 10000; iColor = 16; return true;
    case 19: f = (v(13) - v(14)) / 10000; bSign = true; iColor = 1; return true;
    case 6: f = v(3) / 10000; iColor = 16; return true;
    case 7: f = v(4) / 10000; iColor = 16; return true;
    case 22: f = (v(15) - v(16)) / 10000; bSign = true; iColor = 1; return true;
    case 25: f = (v(17) - v(18)) / 10000; bSign = true; iColor = 1; return true;
    case 12: f = v(9) / 10000; iColor = 16; return true;
    case 13: f = v(10) / 10000; iColor = 16; return true;
    case 26: f = v(19) / 10000; iColor = 6; return true;
    case 27: f = v(20) / 10000; iColor = 8; return true;
    case 32: f = v(21) / 10000; iColor = 1; return true;
    case 33: f = v(22); iColor = 1; return true;
    case 28: f = v(24) * 100; iColor = 1; return true;
    case 29: f = v(25) * 100; iColor = 1; return true;
    default: return false;
    }
}

}  // namespace

// ---- block state ----------------------------------------------------------------------------------

void CIoViewTimeSaleStatistic::T_StatisticBlockInfo::Reset()
{
    // Copies m_aMerchs into the row order, so it has to run after the member list has been filled.
    // The sort column of -1 also makes the answer handlers turn away a sort answer still on its
    // way, because no column id belongs to position -1.
    m_iStart = 0;
    m_iSortState = 0;
    m_iSortColumn = -1;
    m_aRowOrder.Copy(m_aMerchs);
}

bool CIoViewTimeSaleStatistic::T_StatisticBlockInfo::Toggle(int iColumn)
{
    // State 2 is descending and 1 ascending. A newly clicked column starts from 0 and so becomes
    // descending; the next clicks on it give ascending, then descending again. The callers pass
    // the result on as the request's descending flag.
    if (iColumn != m_iSortColumn) {
        m_iSortState = 0;
        m_iSortColumn = iColumn;
    }
    m_iSortState = m_iSortState != 2 ? 2 : 1;
    return m_iSortState == 2;
}

void CIoViewTimeSaleStatistic::T_StatisticBlockInfo::MergeOrder(const CArray<CMerch*, CMerch*>& aAnswered)
{
    // Puts the ranked merchandise first and the remaining members after it in block order, so a
    // partial ranking does not drop rows. With members A, B, C, D and the answer C, X, A, C the
    // result is C, A, B, D: the stranger X and the second C are skipped.
    auto IsMember = [this](CMerch* p) {
        for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i)
            if (m_aMerchs[i] == p)
                return true;
        return false;
    };
    CArray<CMerch*, CMerch*> aOrder;
    std::vector<CMerch*> aTaken;
    for (INT_PTR i = 0; i < aAnswered.GetSize(); ++i) {
        CMerch* p = aAnswered[i];
        if (p && IsMember(p) && std::find(aTaken.begin(), aTaken.end(), p) == aTaken.end()) {
            aOrder.Add(p);
            aTaken.push_back(p);
        }
    }
    // Members the answer left out still need a row, because the grid's row count was set from
    // m_aMerchs.
    for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i)
        if (std::find(aTaken.begin(), aTaken.end(), m_aMerchs[i]) == aTaken.end())
            aOrder.Add(m_aMerchs[i]);
    m_aRowOrder.Copy(aOrder);
}

// ---- the view -----------------------------------------------------------------------------------

CIoViewTimeSaleStatistic::CIoViewTimeSaleStatistic()
{
    // A starting value only: OnMsgInit picks the real block, and falls back on this one when there
    // are no industry blocks. The sort request likewise stays without a block and a field until a
    // header click fills it in.
    m_Block.m_iBlockId = CBlockConfig::GetDefaultMarketlClassBlockPseudoId();
    m_ReqSort.m_StrBlockId = L"-1";
    m_ReqSort.m_bDescSort = TRUE;
    m_ReqSort.m_iStart = 0;
    m_ReqSort.m_iCount = 0;
    m_ReqSort.m_iSortField = kNoSortField;
}

CIoViewTimeSaleStatistic::~CIoViewTimeSaleStatistic()
{
    // The main frame may still hold this view as its hot key target; clearing it here keeps that
    // pointer from outliving the view.
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
}

int CIoViewTimeSaleStatistic::ColumnIdAt(int iPos)
{
    // Translates a grid position into a column id. The two differ from position 3 on: position 3
    // holds id 16. Anything out of range gives -1, which the callers rely on for "no column",
    // including a sort column of -1.
    return iPos >= 0 && iPos < kColumnCount ? kStatColumnIds[iPos] : -1;
}

int CIoViewTimeSaleStatistic::SortFieldAt(int iPos)
{
    // kNoSortField means that the plug-in service cannot rank by this column; a position out of
    // range gives it too.
    const int iId = ColumnIdAt(iPos);
    return iId < 0 ? int(kNoSortField) : int(GetTimeSaleStatisticSortKind(iId));
}

void CIoViewTimeSaleStatistic::SendPlugin(CMmiQuotePluginBase& Req)
{
    // The id is noted only for a request that was really sent, and straight after sending, while
    // it is still the last one. OnVDataPluginResp drops whatever does not carry a noted id, so
    // plug-in requests have to go through here to get their answers shown.
    if (DoRequestViewData(Req, 0, 1))
        m_ReplyIds.Add(GetLastPluginRequestId());
}

int CIoViewTimeSaleStatistic::OnCreate(LPCREATESTRUCT lpcs)
{
    // A host may have set the centre manager already; otherwise the main frame's is taken. Without
    // one OnStatisticResp cannot look up merchandise and discards its figures.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, this, CRect(0, 0, 0, 0), kVScrollId);
    m_XSBVert.SetScrollRange(0, 10);
    // Created without WS_VISIBLE: UpdateHScrollBar shows it once the columns are wider than the
    // grid.
    m_XSBHorz.Create(WS_CHILD | SBS_HORZ, this, CRect(0, 0, 0, 0), kHScrollId);
    m_XSBHorz.SetScrollRange(0, 10);
    m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_Grid.SetIoViewBase(this);
    m_Grid.SetUserCB(this);
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    m_Grid.SetDefCellWidth(50);
    // In virtual mode the grid keeps no cell contents but sends GVN_GETDISPINFO for what it draws.
    // A change of data thus needs only a refresh, not a write into cells.
    m_Grid.SetVirtualMode(TRUE);
    m_Grid.SetDoubleBuffering(TRUE);
    m_Grid.EnableBlink(FALSE);
    m_Grid.SetTextColor(0x88F8F0);
    m_Grid.SetFixedTextColor(0x88F8F0);
    // The grid must not sort by itself: the order lives in m_aRowOrder, and the grid is only told
    // which column carries the sort mark.
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_Grid.SetInitSortAscending(FALSE);
    // The fixed columns are code and name, so the figures start at column 2, a number used
    // throughout this view. With one fixed row, data row r shows m_aRowOrder[r - 1].
    m_Grid.SetFixedColumnCount(2);
    m_Grid.SetFixedRowCount(1);
    if (CGridCellBase* p = m_Grid.GetDefaultCell(FALSE, FALSE)) {
        p->SetFormat(DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        p->SetFont(GetIoViewFont(E_SysFont(2)));
    }
    if (CGridCellBase* p = m_Grid.GetDefaultCell(FALSE, TRUE)) {
        p->SetFormat(DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        p->SetFont(GetIoViewFont(E_SysFont(0)));
    }
    for (BOOL bCol : {FALSE, TRUE})
        if (CGridCellBase* p = m_Grid.GetDefaultCell(TRUE, bCol)) {
            p->SetFormat(DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER);
            p->SetFont(GetIoViewFont(E_SysFont(0)));
        }
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_XSBVert.AddMsgListener(this);
    m_Grid.SetScrollBar(nullptr, &m_XSBVert);
    // Null selects the view's own bar. It has to come after that bar's Create, because
    // SetHScrollBar ignores a bar that has no window.
    SetHScrollBar(nullptr);
    // The columns.
    m_Grid.SetRowCount(1);
    // The column count must be set before SetColumnWidths, which sizes m_aWidths by it.
    m_Grid.SetColumnCount(kColumnCount);
    SetColumnWidths();
    m_Grid.AutoSizeRows();
    m_Grid.Refresh();
    // Posted, not called, so that the first block is selected from the message loop, after the
    // period band below has been created and OnCreate has returned.
    PostMessage(kMsgInit, 0, 0);
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    m_Band.Create(this, kLabelId, kExportId);
    m_Band.ApplyColors(GetIoViewColor(ESCBackground));
    m_Band.CheckPeriod(m_iPeriod);
    return 0;
}

void CIoViewTimeSaleStatistic::OnDestroy()
{
    // Both timers are stopped while the window still exists; the scroll timer may or may not be
    // running at this point.
    KillTimer(kTimerRequest);
    KillTimer(kTimerScroll);
    CIoViewBase::OnDestroy();
}

LRESULT CIoViewTimeSaleStatistic::OnMsgInit(WPARAM, LPARAM)
{
    SelectBlock(GetDefaultIndustryBlock(m_Block.m_iBlockId));
    return 0;
}

void CIoViewTimeSaleStatistic::GetIndustryBlockIds(CArray<int, int>& aIds)
{
    // Leaves the array empty when there is no block configuration. ShowContextMenu depends on
    // this: it uses the configuration without a further check once the array has entries.
    aIds.RemoveAll();
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pConfig)
        return;
    if (IsLine5Program()) {
        line5::CBlockPtrArray aBlocks;
        line5::GetStatisticIndustryBlocks(aBlocks);
        for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
            aIds.Add(aBlocks[i]->m_blockInfo.m_iBlockId);
    } else if (CBlockCollection* pCollection = pConfig->GetBlockCollectionById(kSectorCollection)) {
        pCollection->GetValidBlockIdArray(aIds);
    }
}

int CIoViewTimeSaleStatistic::GetDefaultIndustryBlock(int iCurrent)
{
    // The first industry block of the list is the default; with an empty list the caller's own
    // block comes back unchanged.
    if (IsLine5Program())
        return line5::GetDefaultStatisticIndustryBlock();
    CArray<int, int> aIds;
    GetIndustryBlockIds(aIds);
    return aIds.IsEmpty() ? iCurrent : aIds[0];
}

// ---- blocks -------------------------------------------------------------------------------------

void CIoViewTimeSaleStatistic::SelectBlock(int iBlockId)
{
    // An unknown block id changes nothing, so the block on show stays complete with its rows and
    // its sort.
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(iBlockId) : nullptr;
    if (!pBlock)
        return;
    // Kept before the id is overwritten, so that SelectTop below can tell a real change from
    // selecting the same block again.
    const int iPrevBlock = m_Block.m_iBlockId;
    m_Block.m_iBlockId = iBlockId;
    m_Block.m_StrBlockName = pBlock->m_blockInfo.m_StrBlockName;
    m_Block.m_aMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
    // Comes after the members are copied, as it builds the row order from them. The sort fields
    // cleared next belong to the former block's order.
    m_Block.Reset();
    m_ReqSort.m_iSortField = kNoSortField;
    m_iLocalColumn = -1;
    m_Grid.SetSortColumn(-1);
    m_Grid.ResetVirtualOrder();
    // The rows are rebuilt as one header plus one per member: 30 members give 31 rows. GetRowMerch
    // maps them through the row order that was reset above.
    m_Grid.DeleteNonFixedRows();
    m_Grid.SetRowCount(1 + int(m_Block.m_aMerchs.GetSize()));
    SetColumnWidths();
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
    // Goes to the first row only when the block has changed; choosing the current block again
    // leaves the selection and the scroll position to the grid.
    auto SelectTop = [&] {
        if (m_Grid.GetRowCount() > 1 && iBlockId != iPrevBlock && m_Grid.m_hWnd) {
            m_Grid.EnsureTopLeftCell(1, 2);
            m_Grid.SetFocusCell(1, 2);
            m_Grid.SetSelectedRange(1, 0, 1, kColumnCount - 1);
        }
    };
    // Starts a new block sorted by its first rankable column, as if its header had been clicked.
    // The sort state was just reset, so this is descending. The statistics are not requested here,
    // because the sort answer does that for the rows it brings up; only a view without a rankable
    // column asks at once.
    for (int c = 2; c < kColumnCount; ++c)
        if (SortFieldAt(c) != kNoSortField) {
            OnGridHeaderClick(c);
            SelectTop();
            return;
        }
    SelectTop();
    RequestStatisticData();
}

// ---- requests -----------------------------------------------------------------------------------

void CIoViewTimeSaleStatistic::RequestStatisticData()
{
    // The starting range is empty. With a grid window the visible rows are taken, and an invalid
    // range means nothing is on show and nothing is requested; without a window the whole row
    // order is used.
    int iFirst = 1, iLast = 0;
    if (m_Grid.m_hWnd) {
        const CCellRange range = m_Grid.GetVisibleNonFixedCellRange();
        if (!m_Grid.IsValid(range))
            return;
        iFirst = range.GetMinRow();
        iLast = range.GetMaxRow();
    } else {
        iLast = int(m_Block.m_aRowOrder.GetSize());
    }
    const int iMembers = int(m_Block.m_aMerchs.GetSize());
    // The attended merchandise is rebuilt along with the requests, so both cover the same rows.
    m_aSmartAttendMerchs.RemoveAll();
    CMmiReqPeriodTickEx ReqStat;
    CMmiReqPushPlugInMerchData ReqPush;
    CMmiReqRealtimePrice ReqPrice;
    bool bAny = false;
    // Asks for five rows past the visible ones, so a short scroll finds its figures ready. Visible
    // rows 11 to 40 request 11 to 45, or 11 to 42 when the block has 42 members.
    for (int r = iFirst; r <= iLast + 5 && r <= iMembers; ++r) {
        CMerch* pMerch = GetRowMerch(r);
        if (!pMerch)
            continue;
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 8));
        // Each request carries its first merchandise in its own fields and the others in
        // m_aMerchMore. The first row found fills the head of all three requests and must not be
        // added to the lists again.
        if (!bAny) {
            ReqStat.m_iMarketId = pMerch->GetMarketId();
            ReqStat.m_StrMerchCode = pMerch->GetCode();
            ReqStat.m_bytePeriod = BYTE(m_iPeriod);
            ReqPush.m_iMarketId = pMerch->GetMarketId();
            ReqPush.m_StrMerchCode = pMerch->GetCode();
            ReqPush.m_uKeyType = 4;
            ReqPrice.m_iMarketId = pMerch->GetMarketId();
            ReqPrice.m_StrMerchCode = pMerch->GetCode();
            bAny = true;
            continue;
        }
        ReqStat.m_aMerchMore.Add(CPeriodMerchKey(pMerch->GetMarketId(), pMerch->GetCode(), BYTE(m_iPeriod)));
        T_PushMerchKey Key;
        Key.m_iMarketId = pMerch->GetMarketId();
        Key.m_StrMerchCode = pMerch->GetCode();
        Key.m_uType = 4;
        ReqPush.m_aMerchMore.Add(Key);
        ReqPrice.m_aMerchMore.Add(pMerch->GetKey());
    }
    // Without any merchandise the heads are blank, so nothing is sent.
    if (!bAny)
        return;
    ReqPush.m_iType = PeriodPushType(m_iPeriod);
    SendPlugin(ReqStat);
    SendPlugin(ReqPush);
    // Prices are not plug-in data, so this request bypasses SendPlugin and its id is not noted;
    // price changes reach the grid through OnVDataRealtimePriceUpdate.
    DoRequestViewData(ReqPrice, 0, 1);
}

void CIoViewTimeSaleStatistic::RequestSortData()
{
    // Repeats the sort the last header click set up, which lets the timer, a forced update and a
    // period change share it. Statistic columns are ranked by the plug-in service, the price
    // column by a block report.
    if (!m_Block.IsServerSorted())
        return;
    if (SortFieldAt(m_Block.m_iSortColumn) != kNoSortField) {
        // The period is written at sending time, so after a period change the same request ranks
        // by the new one. OnSortResp compares the answer with this value.
        m_ReqSort.m_bytePeriod = BYTE(m_iPeriod);
        SendPlugin(m_ReqSort);
    } else if (ColumnIdAt(m_Block.m_iSortColumn) == kPriceColumnId) {
        DoRequestViewData(m_ReqBlockReport, 0, 1);
    }
}

void CIoViewTimeSaleStatistic::SetStatMode(int iPeriod)
{
    const bool bChanged = iPeriod != m_iPeriod;
    m_iPeriod = iPeriod;
    // Another period's figures: the columns fit them afresh.
    if (bChanged)
        SetColumnWidths();
    // A sorted view asks only for the order, as the answer then requests the statistics for the
    // rows it brings up. An unsorted view keeps its rows and asks for their figures directly.
    if (m_Block.IsServerSorted())
        RequestSortData();
    else
        RequestStatisticData();
    // Statistics are stored per period, so figures already received for the new period appear now,
    // before any answer.
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
}

void CIoViewTimeSaleStatistic::OnGridHeaderClick(int iColumn)
{
    if (iColumn < 0 || iColumn >= kColumnCount)
        return;
    if (iColumn >= 2) {
        m_Grid.SetHeaderSort(FALSE);
        const int iField = SortFieldAt(iColumn);
        if (iField != kNoSortField) {
            m_ReqSort.m_StrBlockId.Format(L"%d", m_Block.m_iBlockId);
            m_ReqSort.m_iSortField = iField;
            // Only one page is ranked, from the position the scroll timer last stored; MergeOrder
            // puts the rest of the block behind it.
            m_ReqSort.m_iStart = m_Block.m_iStart;
            m_ReqSort.m_iCount = m_iPageRows;
            // Toggle must run before RequestSortData, which reads the sort column that Toggle
            // sets. It is called only inside the branches that can sort, so a click on any other
            // column leaves the current sort alone.
            m_ReqSort.m_bDescSort = m_Block.Toggle(iColumn) ? TRUE : FALSE;
            RequestSortData();
        } else if (ColumnIdAt(iColumn) == kPriceColumnId && CBlockConfig::PureInstance() &&
                   CBlockConfig::PureInstance()->FindBlock(m_Block.m_iBlockId)) {
            m_ReqBlockReport.m_iBlockId = m_Block.m_iBlockId;
            m_ReqBlockReport.m_iStart = 0;
            // The price order is asked for the whole block, and OnVDataReportInBlockUpdate refuses
            // an answer that covers fewer rows.
            m_ReqBlockReport.m_iCount = int(m_Block.m_aMerchs.GetSize());
            m_ReqBlockReport.m_eMerchReportField = E_MerchReportField(3);
            m_ReqBlockReport.m_bDescSort = m_Block.Toggle(iColumn) ? TRUE : FALSE;
            RequestSortData();
        }
        return;
    }
    // Code or name: back to the block order, then sorted here.
    if (m_Block.IsServerSorted()) {
        m_Grid.SetRowCount(1 + int(m_Block.m_aMerchs.GetSize()));
        m_Block.Reset();
        m_ReqSort.m_iSortField = kNoSortField;
        if (m_Grid.m_hWnd && m_Grid.GetRowCount() > 1)
            m_Grid.EnsureTopLeftCell(1, 2);
    }
    SortLocally(iColumn);
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
    RequestStatisticData();
}

void CIoViewTimeSaleStatistic::SortLocally(int iColumn)
{
    // The first click on a column sorts ascending, a second click on the same one reverses it;
    // server sorts start the other way round, with descending.
    m_bLocalAscending = iColumn == m_iLocalColumn ? !m_bLocalAscending : true;
    m_iLocalColumn = iColumn;
    std::vector<CMerch*> aRows(m_Block.m_aRowOrder.GetData(), m_Block.m_aRowOrder.GetData() + m_Block.m_aRowOrder.GetSize());
    auto Key = [iColumn](CMerch* p) { return iColumn == 0 ? p->GetCode() : p->m_MerchInfo.m_StrMerchCnName; };
    // The sort is stable, so rows with equal keys keep their present order. Texts are compared by
    // the rules of the system locale, not by character code, which matters for the Chinese names.
    std::stable_sort(aRows.begin(), aRows.end(), [&](CMerch* a, CMerch* b) {
        if (!a || !b)
            return false;
        const CString A = Key(a), B = Key(b);
        const int c = CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, A, -1, B, -1);
        return m_bLocalAscending ? c == CSTR_LESS_THAN : c == CSTR_GREATER_THAN;
    });
    for (size_t i = 0; i < aRows.size(); ++i)
        m_Block.m_aRowOrder[INT_PTR(i)] = aRows[i];
    // The rows are already in order; this only sets the mark in the header.
    m_Grid.SetSortColumn(iColumn);
    m_Grid.SetSortAscending(m_bLocalAscending);
}

// ---- answers ------------------------------------------------------------------------------------

void CIoViewTimeSaleStatistic::OnSortResp(const CMmiRespPeriodMerchSort& Resp)
{
    // Accepts an answer only if it matches the sort now wanted in period, field and direction.
    // After quick clicks, an answer to an earlier field or direction would otherwise reorder the
    // rows against the header mark.
    if (Resp.m_iErrorCode != EPENone || Resp.m_bytePeriod != m_iPeriod || Resp.m_bytePeriod != m_ReqSort.m_bytePeriod ||
        !m_Block.IsServerSorted() || Resp.m_iSortField != m_ReqSort.m_iSortField ||
        (Resp.m_bDescSort != FALSE) != (m_ReqSort.m_bDescSort != FALSE) ||
        SortFieldAt(m_Block.m_iSortColumn) == kNoSortField)
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    ConvertMerchKeysToMerchs(Resp.m_aMerchs, aMerchs, 1);
    // The ranking may cover just a page of the block: with 30 ranked out of 80, those 30 lead and
    // the other 50 follow in block order.
    m_Block.MergeOrder(aMerchs);
    m_Grid.SetSortColumn(m_Block.m_iSortColumn);
    m_Grid.SetSortAscending(Resp.m_bDescSort ? FALSE : TRUE);
    // Other merchandise may now be in the visible rows, and it has neither figures nor pushes
    // requested yet.
    RequestStatisticData();
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
}

void CIoViewTimeSaleStatistic::OnVDataReportInBlockUpdate(int iBlockId, E_MerchReportField eField, DWORD bDescSort, long lStart,
                                                         long lCount, const CMerchPtrArray& aMerchs)
{
    if (!m_Block.IsServerSorted() || ColumnIdAt(m_Block.m_iSortColumn) != kPriceColumnId)
        return;
    // The report has to match the last price request in block, field, direction and start. It may
    // cover more rows than asked for, but not fewer, as a shorter one would leave part of the
    // block unranked.
    if (iBlockId != m_ReqBlockReport.m_iBlockId || eField != m_ReqBlockReport.m_eMerchReportField ||
        (bDescSort != 0) != (m_ReqBlockReport.m_bDescSort != FALSE) || lStart != m_ReqBlockReport.m_iStart ||
        lCount < m_ReqBlockReport.m_iCount)
        return;
    CArray<CMerch*, CMerch*> aAnswered;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        aAnswered.Add(aMerchs[i]);
    m_Block.MergeOrder(aAnswered);
    m_Grid.SetSortColumn(m_Block.m_iSortColumn);
    m_Grid.SetSortAscending(bDescSort ? FALSE : TRUE);
    RequestStatisticData();
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
}

void CIoViewTimeSaleStatistic::OnStatisticResp(const CTickExArray& aTickEx, int iPeriod, bool bPush)
{
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (!pManager || aTickEx.IsEmpty() || !IsStatisticPeriod(iPeriod))
        return;
    // An answer is for the period on show; a push names its own and is kept under it.
    if (!bPush && iPeriod != m_iPeriod)
        return;
    bool bShown = false;
    std::set<CMerch*> aShown;
    for (INT_PTR i = 0; i < aTickEx.GetSize(); ++i) {
        CMerch* pMerch = pManager->FindMerch(aTickEx[i].m_StrMerchCode, aTickEx[i].m_iMarketId);
        if (!pMerch)
            continue;
        // Merchandise outside the block is passed over, for instance figures that arrive after
        // another block was selected.
        bool bMember = false;
        for (INT_PTR m = 0; m < m_Block.m_aMerchs.GetSize() && !bMember; ++m)
            bMember = m_Block.m_aMerchs[m] == pMerch;
        if (!bMember)
            continue;
        // Stored under its own period even when that one is not on show; a pushed 5-day figure
        // waits here until the 5-day button is pressed. Only figures of the current period cause a
        // refresh.
        m_Statistics.Put(pMerch, iPeriod, aTickEx[i]);
        if (iPeriod == m_iPeriod) {
            bShown = true;
            aShown.insert(pMerch);
        }
    }
    // Measures just the rows that received figures, which keeps frequent pushes from measuring the
    // whole block each time.
    if (bShown)
        FitColumnWidths(&aShown);
    if (bShown && m_Grid.m_hWnd)
        m_Grid.Refresh();
}

void CIoViewTimeSaleStatistic::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    // Answers to requests this view did not send are dropped here. Pushes pass the same test, so
    // they too need an id noted by SendPlugin.
    if (!pResp || !m_ReplyIds.Has(pResp->m_iCommunicationId))
        return;
    if (const auto* pSort = PluginCast<CMmiRespPeriodMerchSort>(pResp)) {
        OnSortResp(*pSort);
    } else if (const auto* pStat = PluginCast<CMmiRespMerchPeriodTickEx>(pResp)) {
        if (pStat->m_iErrorCode == EPENone)
            OnStatisticResp(pStat->m_aTickEx, pStat->m_bytePeriod, false);
    } else if (const auto* pPush = PluginCast<CMmiRespPeriodTickEx>(pResp)) {
        if (pPush->m_iErrorCode == EPENone)
            OnStatisticResp(pPush->m_aTickEx, pPush->m_bytePeriod, true);
    }
}

void CIoViewTimeSaleStatistic::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!m_Grid.m_hWnd || !pMerch)
        return;
    // Only visible rows are looked at. The price itself is not stored: GetCellItem reads it from
    // the merchandise when the cell is drawn, so a row scrolled into view later shows the current
    // one.
    const CCellRange range = m_Grid.GetVisibleNonFixedCellRange();
    if (!m_Grid.IsValid(range))
        return;
    for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
        if (GetRowMerch(r) != pMerch)
            continue;
        // A price wider than its column widens it.
        if (m_aWidths.size() > size_t(2)) {
            CClientDC dc(this);
            const int iNeed = CellNeed(dc, r, 2);
            if (iNeed > m_aWidths[2]) {
                m_aWidths[2] = iNeed;
                m_Grid.SetColumnWidth(2, iNeed);
                m_Grid.Refresh();
                // The refresh above has already redrawn the price cell, and the wider column may
                // now call for the horizontal bar; the deferred redraw is skipped for this row.
                UpdateHScrollBar();
                continue;
            }
        }
        m_Grid.DeferRedrawCell(r, 2);  // painted with the other cells of the same pushes
    }
}

void CIoViewTimeSaleStatistic::OnVDataForceUpdate()
{
    // Does nothing in an unsorted view. The statistics are asked for in either case, without
    // waiting for the sort answer.
    RequestSortData();
    RequestStatisticData();
}

void CIoViewTimeSaleStatistic::GetAttendMarketDataArray(CAttendMarketDataArray& aAttends)
{
    aAttends.RemoveAll();
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(m_Block.m_iBlockId) : nullptr;
    if (!pBlock)
        return;
    const int iType = pBlock->m_blockInfo.GetBlockType();
    // Blocks of any other type get no market entries; the array then stays empty.
    if (iType != 0 && iType != 1 && iType != 10000 && iType != 10001)
        return;
    std::vector<int> aSeen;
    const auto& aMembers = pBlock->m_blockInfo.m_aSubMerchs;
    for (INT_PTR i = 0; i < aMembers.GetSize(); ++i) {
        // One entry per market, however many members it has: members from markets A, A and B give
        // two entries.
        if (!aMembers[i] || std::find(aSeen.begin(), aSeen.end(), aMembers[i]->GetMarketId()) != aSeen.end())
            continue;
        aSeen.push_back(aMembers[i]->GetMarketId());
        T_AttendMarketData Attend;
        Attend.m_iMarketId = aMembers[i]->GetMarketId();
        Attend.m_iEDSTypes = 1;
        aAttends.Add(Attend);
    }
}

// ---- cells --------------------------------------------------------------------------------------

CMerch* CIoViewTimeSaleStatistic::GetRowMerch(int iRow) const
{
    // Row 1 is the first entry of the row order. The header and rows past the end give null, which
    // the callers treat as "no merchandise here".
    return iRow >= 1 && iRow <= int(m_Block.m_aRowOrder.GetSize()) ? m_Block.m_aRowOrder[iRow - 1] : nullptr;
}

GV_ITEM CIoViewTimeSaleStatistic::GetCellItem(int iRow, int iCol)
{
    // Builds a cell without touching the grid, so that CellNeed measures exactly the text that
    // OnNotify hands over for drawing. An invalid column or an empty row returns early with no
    // text.
    GV_ITEM Item;
    Item.row = iRow;
    Item.col = iCol;
    Item.lParam = 0;
    const int iId = ColumnIdAt(iCol);
    if (iId < 0)
        return Item;
    if (iRow == 0) {
        const T_TimeSaleStatisticHeader* pHeader = FindTimeSaleStatisticHeader(iId);
        Item.strText = pHeader ? LgConvertTS(pHeader->caption) : CString();
        // Header cells carry the column id in lParam, data cells the merchandise pointer.
        Item.lParam = iId;
        Item.crFgClr = GetIoViewColor(ESCSpecialText);
        Item.nFormat = DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER | (iCol >= 2 ? DT_RIGHT : DT_LEFT);
        return Item;
    }
    CMerch* pMerch = GetRowMerch(iRow);
    if (!pMerch)
        return Item;
    Item.lParam = reinterpret_cast<LPARAM>(pMerch);
    // Stands in for merchandise without figures in this period, so the columns below need no
    // separate case for it.
    static const T_TickEx kEmpty;
    const T_TickEx* pTickEx = m_Statistics.Find(pMerch, m_iPeriod);
    const T_TickEx& t = pTickEx ? *pTickEx : kEmpty;
    Item.strText = L" -";
    // A starting colour that most cases replace; it stays for a price of zero.
    Item.crFgClr = GetIoViewColor(E_SysColor(iId < 3 || iId > 13 ? 1 : 16));
    if (iId == 0) {
        Item.strText = pMerch->GetCode();
        Item.crFgClr = GetIoViewColor(E_SysColor(46));
    } else if (iId == 1) {
        Item.strText = pMerch->m_MerchInfo.m_StrMerchCnName;
        // The value 0xFF000000 counts as "no user block colour", and the name is then drawn in the
        // normal text colour.
        const COLORREF clrBlock = UserBlockColorOf(pMerch);
        Item.crFgClr = clrBlock != 0xFF000000 ? clrBlock : GetIoViewColor(ESCText);
    } else if (iId == kPriceColumnId) {
        const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice;
        const double fNew = pPrice ? pPrice->m_fPriceNew : 0.0;
        Item.strText = FormatBigOrderValue(fNew);
        // The price is coloured against the previous close: 10.20 after a close of 10.00 takes the
        // rise colour, 9.80 the fall colour, and an equal price the text colour.
        if (fNew != 0 && pPrice)
            Item.crFgClr = GetIoViewColor(fNew > pPrice->m_fPricePrevClose ? ESCRise
                                          : fNew < pPrice->m_fPricePrevClose ? ESCFall
                                                                              : ESCText);
    } else {
        double f = 0;
        int iColor = 1;
        bool bSign = false;
        if (StatColumnValue(iId, t, f, iColor, bSign)) {
            Item.strText = FormatBigOrderValue(f);
            Item.crFgClr = GetIoViewColor(E_SysColor(iColor));
            if (bSign && f > 0)
                Item.crFgClr = GetIoViewColor(ESCRise);
            else if (bSign && f < 0)
                Item.crFgClr = GetIoViewColor(ESCFall);
        }
    }
    // Brings a bare dash from the formatter to the same form as the placeholder set above.
    if (Item.strText == L"-")
        Item.strText = L" -";
    Item.nFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | (iCol >= 2 ? DT_RIGHT : DT_LEFT);
    return Item;
}

BOOL CIoViewTimeSaleStatistic::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Everything that does not come from the grid goes to the base class, since the casts below
    // hold only for the grid's own notifications.
    if (!pHdr || pHdr->idFrom != UINT_PTR(kGridId))
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const UINT uCode = pHdr->code;
    if (uCode == UINT(GVN_GETDISPINFO)) {
        GV_ITEM& Item = reinterpret_cast<GV_DISPINFO*>(lParam)->item;
        const GV_ITEM Cell = GetCellItem(Item.row, Item.col);
        Item.strText = Cell.strText;
        Item.lParam = Cell.lParam;
        // Colour and format are copied only when the cell sets them; otherwise the grid's own
        // values remain.
        if (Cell.crFgClr != CLR_DEFAULT)
            Item.crFgClr = Cell.crFgClr;
        if (Cell.nFormat)
            Item.nFormat = Cell.nFormat;
        *pResult = 0;
        return TRUE;
    }
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (uCode == UINT(NM_DBLCLK)) {
        // The grid reports the row as displayed; it is translated to a data row before the row
        // order is consulted.
        if (CMerch* pMerch = GetRowMerch(m_Grid.GetDataRowNO(pGrid->iRow)))
            OpenMerch(pMerch);
        *pResult = 0;
        return TRUE;
    }
    if (uCode == UINT(NM_RCLICK)) {
        // Remembered for the context menu, which offers the watch list removal for it. A right
        // click beside the rows keeps the earlier merchandise.
        if (CMerch* pMerch = GetRowMerch(m_Grid.GetDataRowNO(pGrid->iRow)))
            m_pMerchXml = pMerch;
        CPoint pt;
        ::GetCursorPos(&pt);
        // Posted so that the menu, which runs its own message loop, opens after the grid has
        // finished handling the click.
        PostMessage(kMsgContextMenu, 0, MAKELPARAM(pt.x, pt.y));
        *pResult = 0;
        return TRUE;
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

// ---- merchandise --------------------------------------------------------------------------------

void CIoViewTimeSaleStatistic::OpenMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

CMerch* CIoViewTimeSaleStatistic::GetMerchXml()
{
    // The selected row decides; the base class answers only when no valid row is selected.
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    if (m_Grid.IsValid(sel))
        if (CMerch* p = GetRowMerch(sel.GetMinRow()))
            return p;
    return CIoViewBase::GetMerchXml();
}

bool CIoViewTimeSaleStatistic::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    // Hands the merchandise over in the order shown, so a list built from it follows the current
    // sort.
    aMerchs.RemoveAll();
    for (INT_PTR i = 0; i < m_Block.m_aRowOrder.GetSize(); ++i)
        if (m_Block.m_aRowOrder[i])
            aMerchs.Add(m_Block.m_aRowOrder[i]);
    return true;
}

CMerch* CIoViewTimeSaleStatistic::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    // Steps through the rows as shown and wraps at both ends: with 5 rows, going back from index 0
    // gives (0 + 5 - 1) % 5 = 4, and going on from index 4 gives 0. Merchandise that is not in the
    // block is left to the base class.
    const int n = int(m_Block.m_aRowOrder.GetSize());
    for (int i = 0; i < n; ++i)
        if (m_Block.m_aRowOrder[i] == pMerch)
            return m_Block.m_aRowOrder[dwPrev ? (i + n - 1) % n : (i + 1) % n];
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

void CIoViewTimeSaleStatistic::OnEscBackFrameMerch(CMerch* pMerch)
{
    // Coming back from a merchandise page, its row is scrolled into view and selected; index i
    // stands in grid row i + 1 because of the header.
    for (int i = 0; i < int(m_Block.m_aRowOrder.GetSize()); ++i)
        if (m_Block.m_aRowOrder[i] == pMerch && m_Grid.m_hWnd) {
            m_Grid.EnsureVisible(i + 1, 0);
            m_Grid.SetFocusCell(i + 1, 2);
            m_Grid.SetSelectedRange(i + 1, 0, i + 1, kColumnCount - 1);
        }
}

BOOL CIoViewTimeSaleStatistic::TestKeyDown(MSG* pMsg)
{
    // Takes only the Return key, and only while the view is visible and a row with merchandise is
    // selected. FALSE in all other cases lets the message go on to the base class.
    if (!pMsg || pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN || !IsWindowVisible())
        return FALSE;
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    CMerch* pMerch = m_Grid.IsValid(sel) ? GetRowMerch(sel.GetMinRow()) : nullptr;
    if (!pMerch)
        return FALSE;
    OpenMerch(pMerch);
    return TRUE;
}

BOOL CIoViewTimeSaleStatistic::PreTranslateMessage(MSG* pMsg)
{
    if (TestKeyDown(pMsg))
        return TRUE;
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewTimeSaleStatistic::OnIoViewActive()
{
    RequestLastIgnoredReqData();
    if (m_Grid.m_hWnd)
        m_Grid.SetFocus();
    m_bActive = IsActiveInFrame();
}

void CIoViewTimeSaleStatistic::OnUserBlockUpdate(int iKind)
{
    if (iKind == 1 && m_hWnd)
        Invalidate();
}

// ---- layout and painting ------------------------------------------------------------------------

void CIoViewTimeSaleStatistic::SetColumnWidths()
{
    // The base width is that of a sample text plus 15 percent, at least 95: a text of 100 pixels
    // gives 115, one of 60 gives 95. Before the window exists there is nothing to measure with, so
    // 95 is used.
    int w = 95;
    if (m_hWnd) {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
        w = std::max(int(dc.GetTextExtent(CString(L"测试高宽")).cx * 1.15), 95);
        dc.SelectObject(pOld);
    }
    // Starts every column afresh. FitColumnWidths and the price update only ever widen, so calling
    // this is how columns become narrower again, after a change of block, period or font.
    m_aWidths.assign(size_t(m_Grid.GetColumnCount()), 0);
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
        int iWidth = w;
        if (c == 1)
            iWidth = 160;
        else if (c >= 11 && c <= 13)
            iWidth = w + 20;
        m_aWidths[size_t(c)] = iWidth;
        m_Grid.SetColumnWidth(c, iWidth);
    }
    FitColumnWidths();
}

int CIoViewTimeSaleStatistic::CellNeed(CDC& dc, int iRow, int iCol)
{
    const GV_ITEM Item = GetCellItem(iRow, iCol);
    if (Item.strText.IsEmpty())
        return 0;
    // The fonts and margins the grid draws the cell with: the header and the code and name
    // columns in font 0, the figures in font 2.
    CGridCellBase* pDefault = m_Grid.GetDefaultCell(iRow < m_Grid.GetFixedRowCount(), iCol < m_Grid.GetFixedColumnCount());
    const int iMargin = pDefault ? int(pDefault->GetMargin()) : 0;
    CFont* pFont = GetIoViewFontObject(E_SysFont(iRow >= 1 && iCol >= 2 ? 2 : 0));
    // A header also holds the sort mark beside its text; a figure keeps a gap to its right-aligned
    // neighbour, so that two wide figures never read as one.
    const int iExtra = iRow == 0 ? 11 : 10;
    return CellTextWidth(dc, pFont, Item.strText, iMargin) + iExtra;
}

void CIoViewTimeSaleStatistic::FitColumnWidths(const std::set<CMerch*>* pOnly)
{
    // The widths must match the grid's columns before they are indexed; this also covers a call
    // made before SetColumnWidths has run.
    if (!m_hWnd || !m_Grid.m_hWnd || m_aWidths.size() != size_t(m_Grid.GetColumnCount()))
        return;
    CClientDC dc(this);
    bool bChanged = false;
    // The header and every row, or only the rows of the merchandise asked for.
    std::vector<int> aRows;
    if (!pOnly)
        aRows.push_back(0);
    // Takes all rows of the block, not just the visible ones, so that the widths do not change
    // while scrolling.
    for (int r = 1; r <= int(m_Block.m_aRowOrder.GetSize()); ++r)
        if (!pOnly || pOnly->count(m_Block.m_aRowOrder[r - 1]))
            aRows.push_back(r);
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
        int iNeed = 0;
        for (int r : aRows)
            iNeed = std::max(iNeed, CellNeed(dc, r, c));
        // Grows only: a column of 95 that needs 112 becomes 112, and a later need of 90 leaves it
        // there. This keeps columns from jittering as pushes arrive.
        if (iNeed > m_aWidths[size_t(c)]) {
            m_aWidths[size_t(c)] = iNeed;
            m_Grid.SetColumnWidth(c, iNeed);
            bChanged = true;
        }
    }
    if (bChanged) {
        m_Grid.Refresh();
        UpdateHScrollBar();
    }
}

CXScrollBar* CIoViewTimeSaleStatistic::SetHScrollBar(CXScrollBar* pBar)
{
    // Returns the bar used until now, so that a host can tell what it replaced. Null means the
    // view's own bar. A bar without a window, or the one already in use, changes nothing. Only the
    // pointer is kept, so a host's bar must stay alive until another one is set.
    CXScrollBar* pOld = m_pXSBHorzInUse;
    if (!pBar)
        pBar = &m_XSBHorz;
    if (!pBar->m_hWnd || pBar == m_pXSBHorzInUse)
        return pOld;
    m_pXSBHorzInUse = pBar;
    pBar->SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(pBar, &m_XSBVert);
    pBar->AddMsgListener(this);
    UpdateHScrollBar();
    return pOld;
}

int CIoViewTimeSaleStatistic::UpdateHScrollBar()
{
    if (!m_pXSBHorzInUse || !m_pXSBHorzInUse->m_hWnd)
        return 0;
    // A host's bar lies outside this view and would not disappear with it, so it is hidden
    // whenever the view is not visible. Otherwise it shows when the columns are wider than the
    // grid: 2100 pixels of columns in a 1400 pixel grid need it.
    bool bShow = m_hWnd && IsWindowVisible();
    if (bShow && m_Grid.m_hWnd) {
        CRect rc;
        m_Grid.GetClientRect(&rc);
        bShow = m_Grid.GetVirtualWidth() > rc.Width();
    }
    m_pXSBHorzInUse->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    return bShow ? 1 : 0;
}

void CIoViewTimeSaleStatistic::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    // At least 1, because the page size below divides by it.
    const int iText = std::max(1, int(dc.GetTextExtent(CString(L"行高度测试")).cy));
    dc.SelectObject(pOld);
    const int iOldPage = m_iPageRows;
    // A generous estimate: it takes the whole client height, band and header included, and adds
    // one row. With 600 pixels and a text height of 16 that is 37 + 1 = 38.
    m_iPageRows = std::max(0, int(rc.Height() / iText + 1));
    const int iBar = m_XSBVert.GetFitHorW();
    // Only the view's own horizontal bar takes space at the bottom; with a host's bar the grid
    // reaches the lower edge.
    const bool bOwnHorz = m_pXSBHorzInUse == &m_XSBHorz;
    const int iHorz = bOwnHorz ? m_XSBHorz.GetFitHorW() : 0;
    CRect rcGrid(rc.left, rc.top + CPeriodButtonBand::kBandHeight, rc.right - iBar, rc.bottom - iHorz);
    // A view lower than the band and the bar would give an inverted rectangle; the grid gets zero
    // height instead.
    if (rcGrid.bottom < rcGrid.top)
        rcGrid.bottom = rcGrid.top;
    // Captions run over up to three lines.
    m_Grid.SetRowHeight(0, 3 * iText + 8);
    m_Grid.MoveWindow(&rcGrid);
    m_XSBVert.SetSBRect(CRect(rcGrid.right, rcGrid.top, rc.right, rcGrid.bottom));
    if (bOwnHorz)
        m_XSBHorz.SetSBRect(CRect(rc.left, rcGrid.bottom, rcGrid.right, rc.bottom));
    m_Band.PlaceExport(rc.right);
    // Only a taller page needs more data; a smaller one shows rows that were already requested.
    if (m_iPageRows > iOldPage && m_Block.m_aMerchs.GetSize() > 0) {
        // A server sort asked before the view had its size ranked fewer rows than the page
        // shows: it ranks the page now.
        if (m_Block.IsServerSorted() && SortFieldAt(m_Block.m_iSortColumn) != kNoSortField &&
            m_ReqSort.m_iCount < m_iPageRows) {
            m_ReqSort.m_iCount = m_iPageRows;
            RequestSortData();
        }
        RequestStatisticData();
    }
    UpdateHScrollBar();
}

void CIoViewTimeSaleStatistic::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CIoViewTimeSaleStatistic::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased to avoid flicker; OnPaint draws the band, and the grid
    // window paints itself.
    return TRUE;
}

void CIoViewTimeSaleStatistic::OnPaint()
{
    // Created before the early return on purpose: it validates the update region, and without it
    // Windows would keep sending WM_PAINT during a drag.
    CPaintDC dc(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    m_Band.Draw(dc, rc, GetIoViewColor(ESCBackground));
}

void CIoViewTimeSaleStatistic::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_Band.OnLButtonDown(point);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewTimeSaleStatistic::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_Band.OnLButtonUp(point);
    CIoViewBase::OnLButtonUp(nFlags, point);
}

BOOL CIoViewTimeSaleStatistic::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // PeriodOf gives 0 for a command that is not a period button, and the export button is tested
    // next. The base class sees the command in any case.
    if (const int iPeriod = m_Band.PeriodOf(LOWORD(wParam)))
        SetStatMode(iPeriod);
    else if (m_Band.IsExport(LOWORD(wParam)))
        ExportGridToCSV(&m_Grid, nullptr, L"大单统计", 1, 0);
    return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewTimeSaleStatistic::OnHScroll(UINT, UINT, CScrollBar*)
{
    UpdateHScrollBar();
}

LRESULT CIoViewTimeSaleStatistic::OnBarScrolled(WPARAM wParam, LPARAM)
{
    if (HWND(wParam) == m_XSBVert.m_hWnd) {
        // Each movement restarts the timer, so the rows are requested once, kTimerScrollMs after
        // the last one, and not for every position passed while dragging.
        KillTimer(kTimerScroll);
        SetTimer(kTimerScroll, kTimerScrollMs, nullptr);
    } else if (m_pXSBHorzInUse && HWND(wParam) == m_pXSBHorzInUse->m_hWnd) {
        UpdateHScrollBar();
    }
    return 0;
}

void CIoViewTimeSaleStatistic::OnVScrollEnd()
{
    // The same delay as in OnBarScrolled, and the same timer, so both ways of reporting a scroll
    // lead to a single request.
    KillTimer(kTimerScroll);
    SetTimer(kTimerScroll, kTimerScrollMs, nullptr);
}

void CIoViewTimeSaleStatistic::OnTimer(UINT_PTR nIDEvent)
{
    // A hidden view sends nothing; the periodic timer keeps running and takes effect again once
    // the view is shown.
    if (!m_bShowFlag)
        return;
    if (nIDEvent == kTimerRequest) {
        if (m_Block.IsServerSorted())
            RequestSortData();
        else
            RequestStatisticData();
    } else if (nIDEvent == kTimerScroll) {
        // Makes the scroll timer fire once per scroll.
        KillTimer(kTimerScroll);
        const CCellRange range = m_Grid.GetVisibleNonFixedCellRange();
        if (m_Grid.IsValid(range) && range.GetMinRow() != m_Block.m_iStart) {
            // Stores a start a little above the first visible row, for the next sort request: row
            // 30 gives 30 - 1 - 9 = 20, and row 5 would give -5 and is held at 0.
            m_Block.m_iStart = std::max(range.GetMinRow() - m_Grid.GetFixedRowCount() - 9, 0);
            RequestStatisticData();
        }
    }
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTimeSaleStatistic::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Kind 0 renews the fonts, kind 1 the colours, kind 2 both. Widths and the header height are
    // measured from the fonts, so they are worked out again after the new font is set.
    if (iKind == 0 || iKind == 2) {
        if (CGridCellBase* p = m_Grid.GetDefaultCell(FALSE, FALSE))
            p->SetFont(GetIoViewFont(E_SysFont(2)));
        SetColumnWidths();
        RecalcLayout();
    }
    if (iKind == 1 || iKind == 2) {
        m_Band.ApplyColors(GetIoViewColor(ESCBackground));
        if (m_Grid.m_hWnd)
            m_Grid.Refresh();
    }
    if (iKind == 2 && m_XSBVert.m_hWnd && m_XSBHorz.m_hWnd) {
        m_XSBVert.InitResurceId(TRUE);
        m_XSBHorz.InitResurceId(TRUE);
    }
}

// ---- the block menu -----------------------------------------------------------------------------

LRESULT CIoViewTimeSaleStatistic::OnMsgContextMenu(WPARAM, LPARAM lParam)
{
    // The coordinates travel as 16-bit halves and are sign-extended again here. On a screen left
    // of the main one x may be -200, which arrives as 0xFF38; without the cast to short it would
    // become 65336.
    ShowContextMenu(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
    return 0;
}

void CIoViewTimeSaleStatistic::ShowContextMenu(CPoint pt)
{
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    AppendStdMenu(&Menu, 0);
    for (UINT nId : {34003u, 34005u, 34004u, 32881u, 32780u})
        Menu.RemoveMenu(nId, MF_BYCOMMAND);
    OfferWatchListRemoval(&Menu, m_pMerchXml);
    CArray<int, int> aIds;
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    GetIndustryBlockIds(aIds);
    // Declared outside the condition because the main menu uses its handle as a submenu; it has to
    // live until TrackPopupMenu has returned.
    CNewMenu Blocks;
    if (!aIds.IsEmpty()) {
        Blocks.CreatePopupMenu();
        // Block entries are numbered from 1, so command n stands for aIds[n - 1], and 0 remains
        // free for "nothing chosen". The configuration exists here, since the id list is empty
        // without it.
        for (INT_PTR i = 0; i < aIds.GetSize(); ++i)
            Blocks.AppendODMenu(pConfig->GetBlockName(aIds[i]),
                                MF_STRING | (aIds[i] == m_Block.m_iBlockId ? MF_CHECKED : 0), UINT_PTR(1 + i));
        Menu.AppendODMenu(CLanguage::GetInistance().TranslateText(L"行業板块", L"行业板块"), MF_POPUP,
                          UINT_PTR(Blocks.GetSafeHmenu()));
    }
    CWnd* pMain = AfxGetMainWnd();
    // TPM_RETURNCMD hands the choice back instead of sending it. Commands 1 to the number of
    // blocks are taken as blocks first, so the other menu ids must lie above that range; those are
    // sent on to the main window.
    const int iCmd = Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, pt.x, pt.y, pMain ? pMain : this);
    if (iCmd >= 1 && iCmd <= int(aIds.GetSize()))
        SelectBlock(aIds[iCmd - 1]);
    else if (iCmd > 0 && pMain)
        pMain->SendMessage(WM_COMMAND, iCmd, 0);
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
}
