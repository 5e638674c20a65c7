/*
 * Runs a quote list whose selection tab shows stocks picked either by condition flags or by hot
 * rankings. A new choice or date leads to RequestViewData, which drops the collected answers and
 * sends fresh requests. Replies arrive through OnVDataPluginResp, or through OnStockPickResult for
 * condition records, and are kept per flag set or sort type until all the requested ones are
 * there; their intersection then goes to ShowSelectAnswer. A ranking waits in m_mapRankings under
 * sort type + 1000 until its stocks have prices, then moves to the plain sort type. A selection
 * read from XML is replayed by a timer once requests are possible.
 */
#include "ioview/report/IoViewReportSelect.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/CenterhubRecords.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/base/MPIChildFrame.h"
#include "line5/Line5Program.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CIoViewReportSelect, CIoViewReport)

BEGIN_MESSAGE_MAP(CIoViewReportSelect, CIoViewReport)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const wchar_t kSelectTabName[] = L"条件选股";
// Must stay equal to the element name that ToXmlInChild writes, or a saved selection is not found
// again.
const char kChildElement[] = "ReportSelectStock";

// Condition bits that must all be set, and the choose-stock flags they add, in ascending
// key order. The combined keys add the joint flag 0x40 when 0x10000 comes with another bit.
const struct {
    DWORD m_dwKey, m_dwFlags;
} kConditionTable[] = {
    {0x1, 0x8},           {0x2, 0x10},          {0x4, 0x20},          {0x8, 0x80},
    {0x10, 0x100},        {0x20, 0x200},        {0x40, 0x400},        {0x80, 0x800},
    {0x200, 0x2000},      {0x400, 0x4000},      {0x800, 0x8000},      {0x1000, 0x20000},
    {0x2000, 0x40000},    {0x4000, 0x80000},    {0x8000, 0x100000},   {0x10000, 0x10000},
    {0x20000, 0x20000},   {0x30000, 0x40},      {0x40000, 0x40000},   {0x50000, 0x40},
    {0x80000, 0x80000},   {0x90000, 0x40},      {0x100000, 0x100000}, {0x110000, 0x40},
    {0x200000, 0x200000}, {0x210000, 0x40},     {0x400000, 0x400000}, {0x800000, 0x800000},
    {0x1000000, 0x1000000}, {0x2000000, 0x2000000}, {0x4000000, 0x4000000}, {0x8000000, 0x8000000},
    {0x10000000, 0x10000000},
};

// A missing merchandise or missing price counts as not rising, and so does a price equal to the
// previous close.
bool IsRising(const CMerch* p)
{
    return p && p->m_pRealtimePrice && p->m_pRealtimePrice->m_fPriceNew > p->m_pRealtimePrice->m_fPricePrevClose;
}

// The first list restricted to the merchandise that occur in every list, in its order.
template <class K>
void Intersect(const std::map<K, CArray<CMerch*, CMerch*>>& mapLists, size_t nLists, CArray<CMerch*, CMerch*>& aOut)
{
    aOut.RemoveAll();
    if (mapLists.empty())
        return;
    // Counts stand for lists, so a list must not name a merchandise twice. With lists {A, B, C}
    // and {C, A} and nLists 2, A and C reach 2 and B stays at 1, which leaves A, C.
    std::map<CMerch*, size_t> mapCount;
    for (const auto& [k, a] : mapLists)
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            ++mapCount[a[i]];
    // The map is ordered by key, so the list with the lowest flag set or sort type decides the
    // order shown.
    const CArray<CMerch*, CMerch*>& aFirst = mapLists.begin()->second;
    for (INT_PTR i = 0; i < aFirst.GetSize(); ++i)
        if (mapCount[aFirst[i]] == nLists)
            aOut.Add(aFirst[i]);
}

} // namespace

void T_ChooseStockResult::Assign(const CMmiRespChooseStock& Resp)
{
    m_dwFlags = Resp.m_uChooseFlag;
    m_iDate = Resp.m_iTime;  // the time asked, which the list matches; m_iDate is the judged day
    m_aMerchs.Copy(Resp.m_aMerchs);
}

void T_ChooseStockResult::Assign(const T_StockPickResult& Record)
{
    m_dwFlags = Record.m_uKind;
    m_iDate = Record.m_iTime;
    // The loop below appends, so a result object that is used again must be emptied first.
    m_aMerchs.RemoveAll();
    for (int i = 0; i < Record.m_iCount; ++i) {
        const T_StockPickMerch& Merch = Record.Merch(i);
        // The bounded length lets a code fill its whole field without a terminating zero.
        m_aMerchs.Add(CMerchKey(Merch.m_iMarketId, CString(Merch.m_szCode, int(wcsnlen(Merch.m_szCode, kStockPickCodeSize)))));
    }
}

CIoViewReportSelect::CIoViewReportSelect() = default;

CIoViewReportSelect::~CIoViewReportSelect() = default;

// Each row is tested on its own and the results are joined, so a combined key adds to its single
// bits. 0x3 gives 0x8 | 0x10 = 0x18; 0x30000 matches the rows 0x10000, 0x20000 and 0x30000 and
// gives 0x30040.
DWORD CIoViewReportSelect::ConditionFlags(DWORD dwIndexFlags)
{
    DWORD dwFlags = 0;
    for (const auto& Row : kConditionTable)
        if ((dwIndexFlags & Row.m_dwKey) == Row.m_dwKey)
            dwFlags |= Row.m_dwFlags;
    return dwFlags;
}

// ---- window ------------------------------------------------------------------------------------

int CIoViewReportSelect::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewReport::OnCreate(lpCreateStruct) == -1)
        return -1;
    // m_bSelectTabShown stays false here, so the first SetSelectType still puts the tab of its own
    // kind in this one's place.
    ShowSelectTab(T_BlockDesc::EBTMerchList);
    if (m_bRestorePending)  // read before the window existed
        m_uRestoreTimer = SetTimer(kTimerRestore, kRestorePeriodMs, nullptr);
    return 0;
}

void CIoViewReportSelect::OnSize(UINT nType, int cx, int cy)
{
    // The base handles the new size first; the height for an empty selection is then measured
    // against the result.
    CIoViewReport::OnSize(nType, cx, cy);
    LayoutForSelection();
}

bool CIoViewReportSelect::IsShowingEmptySelection() const
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    return pTab && IsSelectTabKind(m_iCurTab) && pTab->m_Block.m_aMerchs.IsEmpty();
}

// Switches the grid between two heights. In a client area 600 high, an empty selection gets a grid
// of 200, and a filled one whose grid is still below 201 is taken as shrunk and laid out again.
// When the height already fits, nothing moves and nothing is repainted.
void CIoViewReportSelect::LayoutForSelection()
{
    if (!m_hWnd || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rcGrid;
    m_pGrid->GetWindowRect(&rcGrid);
    ScreenToClient(&rcGrid);
    CRect rc;
    GetClientRect(&rc);
    const bool bEmpty = IsShowingEmptySelection();
    const int iHeight = bEmpty ? rc.Height() / 3 : 0;
    if (bEmpty && rcGrid.Height() != iHeight) {
        m_pGrid->MoveWindow(rcGrid.left, rcGrid.top, rcGrid.Width(), iHeight);
        Invalidate();
    } else if (!bEmpty && rcGrid.Height() < rc.Height() / 3 + 1) {
        RelayoutList();  // the full height back
        Invalidate();
    }
}

void CIoViewReportSelect::OnPaint()
{
    // The list's own paint: its background (the view's colour) under every part it shows.
    CIoViewReport::OnPaint();
    if (!IsShowingEmptySelection() || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc, rcGrid;
    GetClientRect(&rc);
    m_pGrid->GetWindowRect(&rcGrid);
    ScreenToClient(&rcGrid);
    CRect rcText(rc.left, rcGrid.bottom, rc.right, rcGrid.bottom + 60);
    // A client DC is not clipped to the update region, so the notice can be drawn in full after
    // the base handler has painted.
    CClientDC dc(this);
    // The fill stops kScrollBarSize above the bottom edge and leaves that strip as the base
    // painted it.
    dc.FillSolidRect(CRect(rc.left, rcGrid.bottom, rcGrid.right, rc.bottom - kScrollBarSize), GetIoViewColor(ESCBackground));
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0x80, 0x80, 0x80));
    dc.DrawText(CLanguage::GetInistance().TranslateText(L"IoViewReport_2001_0", L"抱歉，今日暂无符合该模型的股票！"), &rcText,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The previous font goes back before dc is destroyed, so that the view's font is not left
    // selected in it.
    dc.SelectObject(pOld);
}

void CIoViewReportSelect::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRestore)
        OnRestoreTimer();
    CIoViewReport::OnTimer(nIDEvent);
}

// Each tick does nothing until the view may request data, so the timer keeps running until then.
// The restore then happens once, because the timer is stopped and the pending mark cleared.
void CIoViewReportSelect::OnRestoreTimer()
{
    if (!m_bRestorePending || !IsNowCanReqData())
        return;
    if (m_hWnd)
        KillTimer(kTimerRestore);
    m_uRestoreTimer = 0;
    // Passes the members set by FromXmlInChild through the same path as a choice in the panel,
    // which also shows the tab and sends the requests.
    SetSelectType(m_iCurSelType, m_dwIndexSelectFlag, m_dwHotSelectFlag);
    m_bRestorePending = false;
}

void CIoViewReportSelect::OnDestroy()
{
    KillTimer(kTimerRestore);
    // A closed list follows no selection any more, whoever keeps the object.
    WithdrawChooseStockPush();
    CIoViewReport::OnDestroy();
}

void CIoViewReportSelect::OnIoViewActive()
{
    // While this is 1, OnVDataForceUpdate returns before its own RequestViewData, so a forced
    // update raised inside the base activation sends no selection requests.
    m_iActivating = 1;
    CIoViewReport::OnIoViewActive();
    m_iActivating = 0;
}

// ---- the selection tab -------------------------------------------------------------------------

bool CIoViewReportSelect::IsSelectTabKind(int iTab) const
{
    const T_TabInfo* pTab = GetTabInfo(iTab);
    return pTab && (pTab->m_Block.m_eType == T_BlockDesc::EBTMerchList || pTab->m_Block.m_eType == T_BlockDesc::EBTMerchList2);
}

int CIoViewReportSelect::GetSelectTab() const
{
    // The current tab wins over an earlier selection tab; the search from the left only serves
    // when another kind of tab is current.
    if (IsSelectTabKind(m_iCurTab))
        return m_iCurTab;
    for (int i = 0; i < GetTabCount(); ++i)
        if (IsSelectTabKind(i))
            return i;
    return -1;
}

const CArray<CMerch*, CMerch*>* CIoViewReportSelect::GetSelectList() const
{
    const T_TabInfo* pTab = GetTabInfo(GetSelectTab());
    return pTab ? &pTab->m_Block.m_aMerchs : nullptr;
}

void CIoViewReportSelect::ShowSelectTab(int iKind)
{
    T_BlockDesc Block;
    Block.m_eType = iKind;
    Block.m_iId = CBlockInfo::GetInvalidId();
    Block.m_StrBlockName = kSelectTabName;
    // One selection tab: a new one takes the place of the old, whatever its kind.
    int iTab = -1;
    for (int i = 0; i < GetTabCount() && iTab < 0; ++i)
        if (IsSelectTabKind(i))
            iTab = i;
    if (iTab >= 0) {
        // The listed stocks move into the new block, so a change of kind does not empty the tab.
        // Only m_Block is replaced; the tab's names and data range stay.
        Block.m_aMerchs.Copy(m_aTabInfos[iTab].m_Block.m_aMerchs);
        m_aTabInfos[iTab].m_Block = Block;
    } else {
        T_TabInfo Tab;
        Tab.m_Block = Block;
        Tab.m_StrShowName = Tab.m_StrShowTradName = kSelectTabName;
        iTab = int(m_aTabInfos.Add(Tab));
    }
    SetTab(iTab);
    RebuildTabStrip();
    LayoutForSelection();
}

// Fits the tab's data range to a list of iCount entries. A negative begin means no range yet and
// takes the whole list; a range that ends inside the list is left alone. For 10..29 and 25
// entries, bKeepLength moves the window back to 5..24, while without it the range becomes 0..24.
// With 15 entries the kept length no longer fits and std::max holds the begin at 0, giving 0..14.
void CIoViewReportSelect::ClampSelectRange(int iTab, int iCount, bool bKeepLength)
{
    T_TabInfo& Tab = m_aTabInfos[iTab];
    if (Tab.m_iDataIndexBegin < 0) {
        Tab.m_iDataIndexBegin = 0;
        Tab.m_iDataIndexEnd = iCount - 1;
    } else if (Tab.m_iDataIndexEnd >= iCount) {
        if (bKeepLength) {
            const int iLen = Tab.m_iDataIndexEnd - Tab.m_iDataIndexBegin;
            Tab.m_iDataIndexEnd = iCount - 1;
            Tab.m_iDataIndexBegin = std::max(0, Tab.m_iDataIndexEnd - iLen);
        } else {
            Tab.m_iDataIndexBegin = 0;
            Tab.m_iDataIndexEnd = iCount - 1;
        }
    }
}

// Replaces the stocks while keeping the scroll window's length where it can, and rebuilds the
// rows. When another tab is current only the stored list changes and the grid is not touched.
void CIoViewReportSelect::SetSelectList(const CArray<CMerch*, CMerch*>& aMerchs)
{
    const int iTab = GetSelectTab();
    if (iTab < 0)
        return;
    m_aTabInfos[iTab].m_Block.m_aMerchs.Copy(aMerchs);
    ClampSelectRange(iTab, int(aMerchs.GetSize()), true);
    if (iTab == m_iCurTab) {
        RefreshSelectGrid(true, false);
        LayoutForSelection();
    }
}

// Differs from SetSelectList in that a range past the end restarts at 0 and the rows are refilled
// instead of rebuilt. bLayout asks for a new layout of the list as well.
void CIoViewReportSelect::ShowSelectAnswer(const CArray<CMerch*, CMerch*>& aMerchs, bool bLayout)
{
    const int iTab = GetSelectTab();
    if (iTab < 0)
        return;
    m_aTabInfos[iTab].m_Block.m_aMerchs.Copy(aMerchs);
    ClampSelectRange(iTab, int(aMerchs.GetSize()), false);
    if (iTab == m_iCurTab) {
        RefreshSelectGrid(false, bLayout);
        LayoutForSelection();
    }
}

void CIoViewReportSelect::RefreshSelectGrid(bool bRebuild, bool bLayout)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd() || m_iCurTab < 0)
        return;
    // Selection and focus are read before the rows change and are put back only if their rows
    // still exist in the new list.
    const CCellRange Sel = m_pGrid->GetSelectedCellRange();
    const CCellID Focus = m_pGrid->GetFocusCell();
    SetupColumns();  // the list's first merchandise names the columns' report type
    ResetTabRange(m_iCurTab);
    if (bRebuild)
        RebuildRows();
    else
        FillRowsFromTab();
    if (Sel.IsValid() && Sel.GetMaxRow() < m_pGrid->GetRowCount())
        m_pGrid->SetSelectedRange(Sel, FALSE);
    if (Focus.IsValid() && Focus.row < m_pGrid->GetRowCount())
        m_pGrid->SetFocusCell(Focus);
    // Line 5 sorts fresh results by the header the user chose.
    if (IsLine5Program())
        ReapplyHeaderSort();
    FillCells();
    // Prices are requested directly only when RequestSortedPage returns false.
    if (!RequestSortedPage(true))
        RequestRealtimeData();
    if (bLayout)
        RelayoutList();
    m_pGrid->Invalidate();
}

// ---- choosing ----------------------------------------------------------------------------------

void CIoViewReportSelect::SetSelectType(int iSelType, DWORD dwIndexFlags, DWORD dwHotFlags)
{
    // The choice is stored first, because RequestViewData reads it from these members.
    m_iCurSelType = iSelType;
    m_dwIndexSelectFlag = dwIndexFlags;
    m_dwHotSelectFlag = dwHotFlags;
    if (!m_bSelectTabShown) {
        ShowSelectTab(iSelType == kSelectHot ? T_BlockDesc::EBTMerchList2 : T_BlockDesc::EBTMerchList);
        m_bSelectTabShown = true;
    }
    // With no bits set, no answer would come to replace the old stocks, so the list is emptied
    // here. RequestViewData still has work to do: a condition mask of 0 goes out as the push
    // request that ends the subscription.
    if ((iSelType == kSelectHot && dwHotFlags == 0) || (iSelType == kSelectCondition && dwIndexFlags == 0))
        SetSelectList(CArray<CMerch*, CMerch*>());
    RequestViewData();
}

void CIoViewReportSelect::SetSelectDate(int iDate)
{
    if (IsLine5Program()) {
        if (m_iCurSelType == kSelectHot) {
            // CheckSelectDate may have replaced m_llSelectDate with a resolved time. Once that has
            // happened, asking for 0 again counts as a new date and sends new requests.
            if (int64_t(iDate) == m_llSelectDate)
                return;
            SetSelectList(CArray<CMerch*, CMerch*>());
            // Has to be set before RequestViewData, which puts this date into the ranking
            // requests.
            m_llSelectDate = iDate;
        } else {
            if (iDate == m_iChooseDate)
                return;
            m_mapConditionResults.clear();
            SetSelectList(CArray<CMerch*, CMerch*>());
            m_iChooseDate = iDate;
        }
        RequestViewData();
        return;
    }
    if (iDate != m_iChooseDate) {
        m_mapConditionResults.clear();
        SetSelectList(CArray<CMerch*, CMerch*>());
    }
    m_iChooseDate = iDate;
    RequestViewData();
}

bool CIoViewReportSelect::SendChooseStockRequest(bool bPush, DWORD dwFlags, int iDate)
{
    // Without bPush this is a single question whose answer comes back as a reply; m_dwPushedFlags
    // is not involved.
    if (!bPush) {
        CMmiReqChooseStock Req;
        Req.m_uChooseFlag = dwFlags;
        Req.m_iTime = iDate;
        return DoRequestViewData(Req, 0, 1) != 0;
    }
    // The service keeps a subscription for each flag set of a time: the old set goes first,
    // or its pushes would go on. Flags 0 withdraw by themselves.
    if (dwFlags != 0 && m_dwPushedFlags != 0 && m_dwPushedFlags != dwFlags)
        WithdrawChooseStockPush();
    CMmiReqAddPushChooseStock Req;
    Req.m_uChooseFlag = dwFlags;
    Req.m_iTime = iDate;
    if (!DoRequestViewData(Req, 0, 1))
        return false;
    // Recorded only once the request went out, because WithdrawChooseStockPush takes a non-zero
    // value as a live subscription. After a request with flags 0 nothing is left to withdraw.
    m_dwPushedFlags = dwFlags;
    return true;
}

void CIoViewReportSelect::WithdrawChooseStockPush()
{
    if (m_dwPushedFlags == 0 || !m_pAbsCenterManager)
        return;
    CMmiReqAddPushChooseStock Req;
    Req.m_uChooseFlag = 0;
    Req.m_iTime = m_iChooseDate;
    // Goes straight to the center manager rather than through DoRequestViewData, which can turn a
    // request down when the view may not ask.
    m_pAbsCenterManager->RequestPluginDataFor(&Req, this, -1);
    m_dwPushedFlags = 0;
}

void CIoViewReportSelect::RequestViewData()
{
    if (!IsSelectTabKind(m_iCurTab))
        return;
    // Everything collected for the previous choice goes, so old and new answers cannot be
    // intersected with each other.
    m_aRequestedFlags.RemoveAll();
    m_mapConditionResults.clear();
    m_mapRankings.clear();
    m_aHotSortTypes.RemoveAll();
    if (m_iCurSelType == kSelectCondition) {
        m_dwChooseFlags = ConditionFlags(m_dwIndexSelectFlag);
        // The condition bits are merged into one mask, so a single answer completes the selection.
        m_aRequestedFlags.Add(m_dwChooseFlags);
        // The first request fetches the present result, the second subscribes to later changes;
        // both carry the same flags and date, which OnChooseStockResult checks.
        SendChooseStockRequest(false, m_dwChooseFlags, m_iChooseDate);
        SendChooseStockRequest(true, m_dwChooseFlags, m_iChooseDate);
    } else if (m_iCurSelType == kSelectHot) {
        // Bit i stands for sort type kHotSortFirst + i, so 0x5 asks for the rankings 125 and 127.
        for (int i = 0; i < 3; ++i)
            if (m_dwHotSelectFlag & (1u << i))
                m_aHotSortTypes.Add(kHotSortFirst + i);
        if (IsLine5Program()) {
            RequestRankingsByDate();
            return;
        }
        for (INT_PTR i = 0; i < m_aHotSortTypes.GetSize(); ++i) {
            CMmiReqMerchSort Req;
            Req.m_iMarketKey = kHotMarketKey;
            Req.m_bDescSort = TRUE;
            Req.m_iStart = 0;
            Req.m_iCount = kHotRankCount;
            // OnVDataPluginResp recognises the reply by market key, sort key, start, direction and
            // count, so a change to these values must be made there too.
            Req.m_iSortKey = m_aHotSortTypes[i];
            DoRequestViewData(Req, 0, 1);
        }
    }
}

// ---- rankings by date (krvnmain) -------------------------------------------------------------------

int64_t CIoViewReportSelect::MidnightOf(int64_t tNow)
{
    constexpr int64_t kZone = 8 * 3600;  // the market's clock, UTC+8 all year
    constexpr int64_t kDay = 86400;
    const int64_t tLocal = tNow + kZone;
    // Cuts the time of day off in local time and shifts back. For tNow 1000000, local time is
    // 1028800 and its remainder is 78400, so the result is 950400 - 28800 = 921600. Adding kDay
    // before the second modulo keeps the remainder from going negative for times before 1970.
    return (tLocal - ((tLocal % kDay) + kDay) % kDay) - kZone;
}

int64_t CIoViewReportSelect::CheckSelectDate(bool bForResults)
{
    const int64_t tNow = int64_t(std::time(nullptr));
    // A positive date that is not in the future stands. Anything else is resolved below and
    // written back to m_llSelectDate, so later calls start from the resolved time.
    if (m_llSelectDate > 0 && m_llSelectDate <= tNow)
        return m_llSelectDate;
    const int64_t tReported = m_pAbsCenterManager ? m_pAbsCenterManager->GetReportedTime() : 0;
    // With a reported time of 0, a request keeps 0 as its date, while results get today's
    // midnight, which IsSelectDateBeforeToday then counts as today.
    if (bForResults)
        m_llSelectDate = tReported != 0 ? tReported : MidnightOf(tNow);
    else
        m_llSelectDate = tReported;
    return m_llSelectDate;
}

bool CIoViewReportSelect::IsSelectDateBeforeToday()
{
    return CheckSelectDate(true) < MidnightOf(int64_t(std::time(nullptr)));
}

void CIoViewReportSelect::RequestRankingsByDate()
{
    // Dropping the old ids makes AcceptDateAnswer refuse late answers to earlier requests.
    m_aDateRequestIds.RemoveAll();
    m_mapThirdValues.clear();
    const int64_t llDate = CheckSelectDate(false);
    for (INT_PTR i = 0; i < m_aHotSortTypes.GetSize(); ++i) {
        CMmiReqMerchSortByDate Req;
        Req.m_byteFlag = 1;
        Req.m_uMarketKey = uint16_t(kHotMarketKey);
        Req.m_uSortKind = uint16_t(m_aHotSortTypes[i]);
        Req.m_byteFlag2 = 1;
        Req.m_iStart = 0;
        Req.m_iCount = kHotRankCount;
        Req.m_llTime = llDate;
        // The id is read right after its own request, before the next one is sent. A request that
        // is not sent leaves its sort type without a ranking, and BuildHotList shows nothing until
        // each chosen type has one.
        if (DoRequestViewData(Req, 0, 1))
            m_aDateRequestIds.Add(GetLastPluginRequestId());
    }
}

bool CIoViewReportSelect::AcceptDateAnswer(const CMmiRespMerchSortByDate& Resp) const
{
    // The count must be exactly 15; a shorter ranking is refused as a whole.
    if (Resp.m_uMarketKey != kHotMarketKey || Resp.m_iErrorCode != EPENone || Resp.m_aItems.size() != size_t(kHotRankCount))
        return false;
    for (INT_PTR i = 0; i < m_aDateRequestIds.GetSize(); ++i)
        if (m_aDateRequestIds[i] == Resp.m_iCommunicationId)
            return true;
    return false;
}

void CIoViewReportSelect::OnDateAnswer(const CMmiRespMerchSortByDate& Resp)
{
    if (m_iCurSelType != kSelectHot || !AcceptDateAnswer(Resp))
        return;
    int iSortType = -1;
    // The sort type must be among those chosen now, otherwise the ranking is ignored.
    for (INT_PTR i = 0; i < m_aHotSortTypes.GetSize() && iSortType < 0; ++i)
        if (m_aHotSortTypes[i] == int(Resp.m_uSortKind))
            iSortType = m_aHotSortTypes[i];
    if (iSortType < 0)
        return;
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    CArray<CMerch*, CMerch*> aMerchs;
    for (const T_MerchSortByDateItem& Item : Resp.m_aItems) {
        CMerch* p = pMerchs ? pMerchs->FindMerch(Item.m_StrMerchCode, Item.m_iMarketId) : nullptr;
        // Items the manager does not know are left out, so the stored ranking can be shorter than
        // the 15 received.
        if (!p)
            continue;
        aMerchs.Add(p);
        // Kept for KeepsRanked, which judges an earlier day's stocks by this value instead of by
        // the present price.
        m_mapThirdValues[p] = Item.m_afValues[2];
    }
    // Adding 1000 marks the ranking as raw: 125 is stored as 1125 until BuildHotList moves it to
    // 125. It has to be stored before OnHotPrice, which looks for this key.
    m_mapRankings[iSortType + 1000].Copy(aMerchs);
    AttendAndRequest(aMerchs);
    OnHotPrice(nullptr);
}

bool CIoViewReportSelect::KeepsRanked(CMerch* pMerch) const
{
    if (!IsLine5Program())
        return IsRising(pMerch);
    // The date check may write the resolved date to m_llSelectDate, so this const method needs a
    // non-const pointer.
    auto* pThis = const_cast<CIoViewReportSelect*>(this);
    if (!pThis->IsSelectDateBeforeToday())
        return IsRising(pMerch);
    // A stock without a stored value is not kept.
    auto it = m_mapThirdValues.find(pMerch);
    return it != m_mapThirdValues.end() && it->second > 0;
}

// ---- condition results ---------------------------------------------------------------------------

void CIoViewReportSelect::OnStockPickResult(const T_StockPickResult* pResult)
{
    // The record is converted to the same form as a service answer, so both ways share the checks
    // in OnChooseStockResult.
    if (!pResult)
        return;
    T_ChooseStockResult Result;
    Result.Assign(*pResult);
    OnChooseStockResult(Result);
}

void CIoViewReportSelect::OnChooseStockResult(const T_ChooseStockResult& Result)
{
    // Answers to an earlier choice or date can still arrive after a new one; without this check
    // they would be shown as the present selection.
    if (m_iCurSelType == kSelectCondition && (Result.m_dwFlags != m_dwChooseFlags || Result.m_iDate != m_iChooseDate))
        return;
    const T_TabInfo* pCur = GetTabInfo(m_iCurTab);
    if (!pCur || pCur->m_Block.m_eType != T_BlockDesc::EBTMerchList)
        return;
    bool bRequested = false;
    for (INT_PTR i = 0; i < m_aRequestedFlags.GetSize() && !bRequested; ++i)
        bRequested = m_aRequestedFlags[i] == Result.m_dwFlags;
    if (bRequested) {
        CArray<CMerch*, CMerch*> aMerchs;
        CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
        for (INT_PTR i = 0; pMerchs && i < Result.m_aMerchs.GetSize(); ++i) {
            CMerch* p = nullptr;
            // Keys unknown to the manager are skipped, so the list can be shorter than the answer.
            if (pMerchs->FindMerch(Result.m_aMerchs[i], p) && p)
                aMerchs.Add(p);
        }
        // The answer reaches the list both as a reply and through the main frame: the second
        // copy changes nothing.
        auto itKnown = m_mapConditionResults.find(Result.m_dwFlags);
        // Sizes are compared first because std::equal reads as many elements from the second list
        // as the first one has. The same stocks in another order count as a change.
        if (itKnown != m_mapConditionResults.end() && itKnown->second.GetSize() == aMerchs.GetSize() &&
            std::equal(aMerchs.GetData(), aMerchs.GetData() + aMerchs.GetSize(), itKnown->second.GetData()))
            return;
        m_mapConditionResults[Result.m_dwFlags].Copy(aMerchs);
    }
    // Shown only once every requested mask has its answer: the stocks all of them hold.
    for (INT_PTR i = 0; i < m_aRequestedFlags.GetSize(); ++i)
        if (m_mapConditionResults.find(m_aRequestedFlags[i]) == m_mapConditionResults.end())
            return;
    CArray<CMerch*, CMerch*> aShow;
    Intersect(m_mapConditionResults, size_t(m_aRequestedFlags.GetSize()), aShow);
    ShowSelectAnswer(aShow, true);
}

// ---- hot rankings ----------------------------------------------------------------------------------

void CIoViewReportSelect::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    CIoViewReport::OnVDataPluginResp(pResp);
    // Condition answers and pushes; a failed one selects nothing and changes nothing.
    if (const auto* pChoose = PluginCast<CMmiRespChooseStock>(pResp)) {
        if (pChoose->m_iErrorCode == EPENone) {
            T_ChooseStockResult Result;
            Result.Assign(*pChoose);
            OnChooseStockResult(Result);
        }
        return;
    }
    if (const auto* pByDate = PluginCast<CMmiRespMerchSortByDate>(pResp)) {
        if (IsLine5Program())
            OnDateAnswer(*pByDate);
        return;
    }
    const auto* pSort = PluginCast<CMmiRespMerchSort>(pResp);
    if (!pSort || m_iCurSelType != kSelectHot)
        return;
    int iSortType = -1;
    // No request id is compared here, so the reply must match the request in each of these fields
    // and hold exactly 15 stocks.
    for (INT_PTR i = 0; i < m_aHotSortTypes.GetSize() && iSortType < 0; ++i)
        if (pSort->m_iMarketKey == kHotMarketKey && pSort->m_iSortKey == m_aHotSortTypes[i] && pSort->m_iStart == 0 &&
            pSort->m_bDescSort && pSort->m_aMerchs.GetSize() == kHotRankCount)
            iSortType = m_aHotSortTypes[i];
    if (iSortType < 0)
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    ConvertMerchKeysToMerchs(pSort->m_aMerchs, aMerchs, TRUE);
    m_mapRankings[iSortType + 1000].Copy(aMerchs);
    AttendAndRequest(aMerchs);
    // Rankings whose prices are all here already make their hot lists at once.
    OnHotPrice(nullptr);
}

// Adds the stocks not yet attended and skips null entries. Nothing is removed, and calling it
// again with the same list changes nothing.
void CIoViewReportSelect::AttendList(const CArray<CMerch*, CMerch*>& aMerchs)
{
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        bool bFound = false;
        for (INT_PTR j = 0; j < m_aSmartAttendMerchs.GetSize() && !bFound; ++j)
            bFound = m_aSmartAttendMerchs[j].m_pMerch == aMerchs[i];
        if (!bFound && aMerchs[i])
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(aMerchs[i], 8));
    }
}

void CIoViewReportSelect::AttendAndRequest(const CArray<CMerch*, CMerch*>& aMerchs)
{
    AttendList(aMerchs);
    if (aMerchs.IsEmpty())
        return;
    CMmiReqRealtimePrice Req;
    // All the stocks go into one price request; their prices are what lets OnHotPrice finish the
    // ranking.
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        AddRequestMerch(Req, aMerchs[i]->GetKey());
    DoRequestViewData(Req, 0, 1);

    // The extra data is requested only if one of the columns 155 to 157 is present, which is
    // recognised by its Chinese header name.
    bool bMainForce = false;
    for (INT_PTR i = 0; i < m_aHeads.GetSize() && !bMainForce; ++i)
        for (int t : {155, 156, 157})
            bMainForce |= m_aHeads[i].m_StrHeadNameCn == CReportScheme::GetReportHeaderCnName(t);
    if (!bMainForce || m_aSmartAttendMerchs.IsEmpty())
        return;
    // One request fetches the values now and the other subscribes to their changes. Both cover all
    // attended stocks, not only those just passed in.
    CMmiReqMainMasukura Masukura;
    CMmiReqPushPlugInMerchData Push(EPPTMainMasukura);
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        const CMerch* p = m_aSmartAttendMerchs[i].m_pMerch;
        AddPluginRequestMerch(Masukura, p->GetMarketId(), p->GetCode());
        AddPushRequestMerch(Push, p->GetMarketId(), p->GetCode());
    }
    DoRequestViewData(Masukura, 0, 1);
    DoRequestViewData(Push, 0, 1);
}

int CIoViewReportSelect::UpdateVisibleAttendMerchs()
{
    // The base goes first, and the stocks of raw rankings are added to what it leaves. Finished
    // rankings have lost their + 1000 key and are not added here.
    CIoViewReport::UpdateVisibleAttendMerchs();
    // The prices of pending rankings decide the hot lists: keep them pushed too.
    for (INT_PTR i = 0; i < m_aHotSortTypes.GetSize(); ++i) {
        auto it = m_mapRankings.find(m_aHotSortTypes[i] + 1000);
        if (it != m_mapRankings.end())
            AttendList(it->second);
    }
    return int(m_aSmartAttendMerchs.GetSize());
}

void CIoViewReportSelect::BuildHotList(int iSortType)
{
    auto itRaw = m_mapRankings.find(iSortType + 1000);
    if (itRaw == m_mapRankings.end())
        return;
    CArray<CMerch*, CMerch*> aKept;
    // Takes the first four kept stocks in ranking order: if those at places 2, 3, 7, 9 and 12
    // qualify, 12 is left out.
    for (INT_PTR i = 0; i < itRaw->second.GetSize() && aKept.GetSize() < kHotKeep; ++i)
        if (KeepsRanked(itRaw->second[i]))
            aKept.Add(itRaw->second[i]);
    // Erasing ends the life of itRaw, so the kept stocks must be copied out before. With the raw
    // key gone, later prices do not build this list again.
    m_mapRankings.erase(itRaw);
    m_mapRankings[iSortType].Copy(aKept);

    // Waits until each chosen ranking has its kept list; the last one to finish shows the result.
    for (INT_PTR i = 0; i < m_aHotSortTypes.GetSize(); ++i)
        if (m_mapRankings.find(m_aHotSortTypes[i]) == m_mapRankings.end())
            return;
    // m_mapRankings can hold raw lists as well, and Intersect counts whatever it is given, so only
    // the kept lists are copied. Kept lists {A, B, C, D} and {C, E, A, F} show A, C.
    std::map<int, CArray<CMerch*, CMerch*>> mapKept;
    for (INT_PTR i = 0; i < m_aHotSortTypes.GetSize(); ++i)
        mapKept[m_aHotSortTypes[i]].Copy(m_mapRankings[m_aHotSortTypes[i]]);
    CArray<CMerch*, CMerch*> aShow;
    Intersect(mapKept, size_t(m_aHotSortTypes.GetSize()), aShow);
    ShowSelectAnswer(aShow, false);
}

// Builds each raw ranking whose stocks all have prices, then drops pMerch from the shown list if
// it no longer rises. A null pMerch does only the first part, which is how a newly stored ranking
// is checked.
void CIoViewReportSelect::OnHotPrice(CMerch* pMerch)
{
    if (m_iCurSelType != kSelectHot || GetSelectTab() < 0)
        return;
    if (pMerch && (!pMerch->m_pRealtimePrice || GetMerchKind(pMerch) != ERTStockCn))
        return;
    bool bPending = false;
    for (INT_PTR i = 0; i < m_aHotSortTypes.GetSize(); ++i) {
        auto it = m_mapRankings.find(m_aHotSortTypes[i] + 1000);
        if (it == m_mapRankings.end())
            continue;
        bPending = true;
        // A ranking left with no stocks counts as fully priced, so it yields an empty kept list
        // instead of waiting for ever.
        bool bAllPriced = true;
        for (INT_PTR j = 0; j < it->second.GetSize() && bAllPriced; ++j)
            bAllPriced = it->second[j] && it->second[j]->m_pRealtimePrice;
        if (bAllPriced)
            BuildHotList(m_aHotSortTypes[i]);
    }
    // A shown stock that stops rising leaves the list (not one of an earlier day's ranking).
    if (!pMerch || bPending || IsRising(pMerch))
        return;
    if (IsLine5Program() && IsSelectDateBeforeToday())
        return;
    const int iTab = GetSelectTab();
    const CArray<CMerch*, CMerch*>& aList = m_aTabInfos[iTab].m_Block.m_aMerchs;
    // aList refers to the tab's own list, which SetSelectList overwrites; going from the end keeps
    // the lower indexes valid after a removal. The shortened list is built as a separate copy for
    // the same reason.
    for (INT_PTR i = aList.GetSize() - 1; i >= 0; --i)
        if (aList[i] == pMerch) {
            CArray<CMerch*, CMerch*> aLeft;
            aLeft.Copy(aList);
            aLeft.RemoveAt(i);
            SetSelectList(aLeft);
        }
}

void CIoViewReportSelect::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // The selection is updated before the base handles the price, so the base already sees the new
    // list.
    OnHotPrice(pMerch);
    CIoViewReport::OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewReportSelect::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    OnHotPrice(pMerch);
    CIoViewReport::OnVDataRealtimePricePush(pMerch, pFlags);
}

void CIoViewReportSelect::OnVDataForceUpdate()
{
    CIoViewReport::OnVDataForceUpdate();
    CFrameWnd* pFrame = m_hWnd ? GetParentFrame() : nullptr;
    auto* pChild = pFrame ? DYNAMIC_DOWNCAST(CMPIChildFrame, pFrame) : nullptr;
    // Requests again only when the condition bits differ from those last recorded.
    // m_iLastIndexFlags starts at -1, so the first forced update gets through even with no bits
    // set.
    if (!pChild || !IsSelectTabKind(m_iCurTab) || int(m_dwIndexSelectFlag) == m_iLastIndexFlags || m_iActivating)
        return;
    // If the view may not ask yet, the bits stay unrecorded and the next forced update tries
    // again.
    if (IsNowCanReqData())
        m_iLastIndexFlags = int(m_dwIndexSelectFlag);
    RequestViewData();
}

// ---- the layout element ------------------------------------------------------------------------

bool CIoViewReportSelect::FromXmlInChild(TiXmlElement* pElement)
{
    // The selection is reset first, so an element without the child leaves none; that is still a
    // success.
    m_iCurSelType = kSelectNone;
    m_dwIndexSelectFlag = m_dwHotSelectFlag = 0;
    const TiXmlElement* pChild = pElement ? pElement->FirstChildElement(kChildElement) : nullptr;
    if (!pChild)
        return true;
    auto ReadUnsigned = [pChild](const char* pszName, DWORD& dwOut) {
        const char* psz = pChild->Attribute(pszName);
        if (!psz)
            return;
        char* pEnd = nullptr;
        const unsigned long ul = std::strtoul(psz, &pEnd, 10);
        // If no digits were read, pEnd still equals psz and the flags keep their 0.
        if (pEnd != psz)
            dwOut = DWORD(ul);
    };
    ReadUnsigned("IndexSelectFlag", m_dwIndexSelectFlag);
    ReadUnsigned("HotSelectFlag", m_dwHotSelectFlag);
    int iType = 0;
    // A missing or unknown type leaves kSelectNone and starts no restore, even if flags were read.
    if (pChild->QueryIntAttribute("CurSelType", &iType) == TIXML_SUCCESS &&
        (iType == kSelectCondition || iType == kSelectHot)) {
        m_iCurSelType = iType;
        m_bRestorePending = true;
        // Without a window no timer can be set yet; OnCreate then starts it from
        // m_bRestorePending.
        if (m_hWnd)
            m_uRestoreTimer = SetTimer(kTimerRestore, kRestorePeriodMs, nullptr);
    }
    return true;
}

// Writes the element FromXmlInChild reads. The flags must stay decimal, because they are read back
// in base 10.
CString CIoViewReportSelect::ToXmlInChild()
{
    CString Str;
    Str.Format(L"<%s CurSelType=\"%d\" IndexSelectFlag=\"%lu\" HotSelectFlag=\"%lu\"/>\n", L"ReportSelectStock",
               m_iCurSelType, (unsigned long)m_dwIndexSelectFlag, (unsigned long)m_dwHotSelectFlag);
    return Str;
}
