/*
 * Sums a trading day's deals into price levels and keeps them current. A change of merchandise
 * resets the table and the day, and RequestViewData asks for daily bars, the price, the deals and
 * the realtime ticks. Answers reach OnVDataMerchTimeSalesUpdate, which pages back towards the
 * day's start, copies the day's part into m_aTicks and rebuilds m_aStatistics; realtime calls go
 * on to AddLatestTick, which adds what is new. Levels need the previous reference price for their
 * colour, so while it is 0 ticks are kept but not summed, and OnVDataRealtimePriceUpdate rebuilds
 * once it is known.
 */
#include "ioview/panels/IoViewFenJiaBiao.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/GmtTime.h"
#include "ioview/base/IoViewXmlMerch.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include <tinyxml.h>

#include <cstring>

namespace {

// What the view attends of its merchandise: prices, deals as they happen, level 2 and
// the general record.
constexpr int kAttendKinds = EDSTGeneral | EDSTTick | EDSTPrice | EDSTLevel2;

// Compares raw bytes, so a change in any field counts as a difference, and a false difference
// costs no more than a rebuild. A count of 0 or less is equal without touching the pointers.
bool SameTicks(const CTick* a, const CTick* b, int n)
{
    return n <= 0 || std::memcmp(a, b, size_t(n) * sizeof(CTick)) == 0;
}

} // namespace

IMPLEMENT_DYNCREATE(CIoViewFenJiaBiao, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewFenJiaBiao, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_NOTIFY(LVN_GETDISPINFO, CIoViewFenJiaBiao::kGridId, &CIoViewFenJiaBiao::OnGridGetDispInfo)
END_MESSAGE_MAP()

CIoViewFenJiaBiao::CIoViewFenJiaBiao()
{
    // A title of height 0 is the sign that no layout has run yet; the activation handlers test it
    // before they invalidate the title.
    m_RectTitle.SetRectEmpty();
}

CIoViewFenJiaBiao::~CIoViewFenJiaBiao() = default;

// ---- merchandise ------------------------------------------------------------------------------------

bool CIoViewFenJiaBiao::LookupTradingDay(CMarketIOCTimeInfo& Info)
{
    if (!m_pMerchXml)
        return false;
    // The day is chosen by the server's time, not the computer's clock. Without it there is no
    // answer, and Info must not be used.
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        return false;
    return m_pMerchXml->m_Market.GetRecentTradingDay(Now, Info, m_pMerchXml, 0) != FALSE;
}

void CIoViewFenJiaBiao::SetTradingDay(const CMarketIOCTimeInfo& Info)
{
    // The day has to be set before the two recalculations, which work on it. When the data for
    // them has not come yet the reference price stays 0, and OnVDataRealtimePriceUpdate tries
    // again later.
    m_TrendTradingDayInfo.Set(m_pMerchXml, Info);
    if (m_pMerchXml) {
        m_TrendTradingDayInfo.RecalcPrice(*m_pMerchXml);
        m_TrendTradingDayInfo.RecalcHold(*m_pMerchXml);
    }
}

CMsTime CIoViewFenJiaBiao::DayStart() const
{
    // Read from the day info on each call, so a new trading day moves the range of accepted ticks
    // at once.
    return CMsTime(m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit);
}

CMsTime CIoViewFenJiaBiao::DayEnd() const
{
    return CMsTime(m_TrendTradingDayInfo.GetTimeInfo().m_TimeEnd);
}

bool CIoViewFenJiaBiao::IsIndexMerch() const
{
    return GetMerchKind(m_pMerchXml) == ERTExp;
}

void CIoViewFenJiaBiao::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;  // the merchandise carries its own key
    if (pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    if (pMerch) {
        m_iDecimals = pMerch->m_MerchInfo.m_iSaveDec;
        // The list is emptied first so that it holds the new merchandise alone and the previous
        // one is no longer attended.
        m_aSmartAttendMerchs.RemoveAll();
        CSmartAttendMerch Attend;
        Attend.m_pMerch = pMerch;
        Attend.m_iDataServiceTypes = kAttendKinds;
        m_aSmartAttendMerchs.Add(Attend);
        ClearTable(TRUE);
        // Forgets the old merchandise's reference price even if the lookup below fails. A price
        // left over would count as known and keep the right one from being worked out.
        m_TrendTradingDayInfo = CTrendTradingDayInfo();
        CMarketIOCTimeInfo Info;
        if (LookupTradingDay(Info))
            SetTradingDay(Info);
        // Deals the merchandise already holds fill the table now, before any answer; flag 0 has
        // them handled like an answer.
        OnVDataMerchTimeSalesUpdate(pMerch, 0);
    }
    if (m_hWnd)
        Invalidate();
}

// Unlike OnVDataMerchChanged, this does not stop at the same merchandise and sends the requests
// itself, so calling it again refreshes the dialog's page.
void CIoViewFenJiaBiao::SetMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    m_pMerchXml = pMerch;
    m_iDecimals = pMerch->m_MerchInfo.m_iSaveDec;
    m_aSmartAttendMerchs.RemoveAll();
    CSmartAttendMerch Attend;
    Attend.m_pMerch = pMerch;
    Attend.m_iDataServiceTypes = kAttendKinds;
    m_aSmartAttendMerchs.Add(Attend);
    ClearTable(TRUE);
    m_TrendTradingDayInfo = CTrendTradingDayInfo();
    CMarketIOCTimeInfo Info;
    if (LookupTradingDay(Info))
        SetTradingDay(Info);
    RequestViewData();
    if (m_hWnd)
        Invalidate();
}

// ---- requests ---------------------------------------------------------------------------------------

void CIoViewFenJiaBiao::SendTimeSalesRequest(const CGmtTime& Time)
{
    // Asks for up to 5000 deals counted back from the given time, so the time is the late end of
    // the page. The caller has made sure that there is a merchandise.
    CMmiReqMerchTimeSales Req;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    Req.m_eReqTimeType = ERTYFrontCount;
    Req.m_TimeSpecify = Time;
    Req.m_iFrontCount = kTicksPerRequest;
    SendViewRequest(Req);
}

void CIoViewFenJiaBiao::RequestViewData()
{
    // Merchandise of kind ERTMony get no requests here, and their deal updates are ignored as
    // well.
    if (!m_pMerchXml || !m_pAbsCenterManager || GetMerchKind(m_pMerchXml) == ERTMony)
        return;
    // The day the view shows runs from its start for a day; a server time outside it moves
    // the view to the day of the server time.
    const CGmtTime Start = m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit;
    CGmtTime Now;
    // Both ends belong to the day: with a start of Monday 09:15:00, times up to Tuesday 09:14:59
    // keep it and 09:15:00 moves on. When the server time is unknown the day stays as it is.
    if (GetNowServerTime(Now) && (Now < Start || Now > Start + CGmtTimeSpan(0, 23, 59, 59))) {
        CMarketIOCTimeInfo Info;
        if (LookupTradingDay(Info)) {
            SetTradingDay(Info);
            // Ticks of another day are of no use any more.
            if (m_aTicks.GetSize() > 0 &&
                (m_aTicks[0].m_TimeCurrent < DayStart() || m_aTicks[0].m_TimeCurrent > DayEnd()))
                ClearTable(TRUE);
        }
    }

    CMmiReqMerchKLine ReqKLine;
    ReqKLine.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqKLine.m_StrMerchCode = m_pMerchXml->GetCode();
    ReqKLine.m_eKLineTypeBase = EKTBDay;
    ReqKLine.m_eReqTimeType = ERTYFrontCount;
    // Day is a copy, so SaveDay does not alter the trading day the view keeps.
    CGmtTime Day = m_TrendTradingDayInfo.GetTimeInfo().m_TimeTradingDay;
    SaveDay(Day);
    ReqKLine.m_TimeSpecify = Day;
    // Two daily bars up to the trading day, so that the one before it is there for the reference
    // price; OnVDataMerchKLineUpdate tries that price again when they arrive.
    ReqKLine.m_iFrontCount = 2;
    SendViewRequest(ReqKLine);

    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqPrice.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqPrice);

    // The deals up to the end of the day shown (the new one after a change of day).
    m_bFollowUp = 1;
    // The paging state is set before the request goes out, so its answer opens a fresh round of
    // follow-ups, and a check still due from an earlier round is dropped.
    m_iFollowUpCount = 0;
    m_bCapAnswerDue = 0;
    SendTimeSalesRequest(m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit + CGmtTimeSpan(0, 23, 59, 59));

    CMmiReqRealtimeTick ReqTick;
    ReqTick.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqTick.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqTick);
}

// ---- ticks ------------------------------------------------------------------------------------------

void CIoViewFenJiaBiao::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag)
{
    // Updates for other merchandise are ignored, and nothing is taken before the grid has its
    // window.
    if (!pMerch || pMerch != m_pMerchXml || GetMerchKind(pMerch) == ERTMony || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    const CMerchTimeSales* pSales = pMerch->m_pMerchTimeSales;
    if (!pSales || pSales->m_Ticks.GetSize() <= 0)
        return;
    if (dwFlag != 0 && m_bInDetailDialog)
        return;  // the dialog's page shows the state of the last answer
    const CTickArray& aSeries = pSales->m_Ticks;
    const int n = int(aSeries.GetSize());
    // The two indexes bound the day's part of the series, both ends included. If no deal falls
    // into the day the method stops here, before paging or copying anything.
    const int iFirst = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aSeries, DayStart());
    const int iLast = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(aSeries, DayEnd());
    if (iFirst < 0 || iFirst >= n || iLast < 0 || iLast >= n || iLast < iFirst)
        return;

    if (dwFlag == 0 && m_bCapAnswerDue) {
        // The answer to the last page allowed: when it still does not reach the day's start
        // and brought earlier deals (so more exist), the table lacks the day's beginning.
        m_bCapAnswerDue = 0;
        // Say the day starts at 09:15 and the last page was asked for at 10:00. An answer starting
        // at 09:50 brought earlier deals but not the start, so the user is told; one still
        // starting at 10:00 shows there was nothing earlier.
        if (aSeries[0].m_TimeCurrent > DayStart() && aSeries[0].m_TimeCurrent < m_TimeCapFirst)
            ShowToastMessage(LgConvertTS(L"数据未加载完整"), 0, 2000);
    }
    // This has to run before m_aTicks is overwritten, because the copy still shows where the
    // previous answer began. If that was 14:00 and the series now starts at 13:10, a page up to
    // 13:10 is requested; if it still starts at 14:00, nothing earlier came and paging ends.
    if (dwFlag == 0 && m_bFollowUp) {
        // Earlier deals of the day are fetched page by page until none come.
        if (m_aTicks.GetSize() > 0 && m_aTicks[0].m_TimeCurrent == aSeries[0].m_TimeCurrent)
            m_bFollowUp = 0;
        if (m_bFollowUp && aSeries[0].m_TimeCurrent > DayStart()) {
            SendTimeSalesRequest(aSeries[0].m_TimeCurrent.m_Time);
            // The 50th follow-up is the last one. Its request has already gone out, so its answer
            // is marked for the check above together with the time it has to get behind.
            if (++m_iFollowUpCount >= int(kMaxFollowUps)) {
                m_bFollowUp = 0;
                m_bCapAnswerDue = 1;
                m_TimeCapFirst = aSeries[0].m_TimeCurrent;
            }
        } else {
            m_bFollowUp = 0;
        }
    }

    // Realtime calls leave here, past the paging above, which is for answers alone.
    if (dwFlag != 0) {
        AddLatestTick();
        return;
    }
    const int iCount = iLast - iFirst + 1;
    const CTick* pDay = aSeries.GetData() + iFirst;
    if (m_aTicks.GetSize() == iCount && SameTicks(m_aTicks.GetData(), pDay, iCount))
        return;  // the same deals once more
    // The array is sized first and then filled as raw bytes. CTick has to stay a plain data type
    // for this and for the comparison in SameTicks.
    m_aTicks.SetSize(iCount);
    std::memcpy(static_cast<void*>(m_aTicks.GetData()), pDay, size_t(iCount) * sizeof(CTick));
    RebuildStatistics();
}

void CIoViewFenJiaBiao::AddLatestTick()
{
    if (!m_pMerchXml)
        return;
    const CMerchTimeSales* pSales = m_pMerchXml->m_pMerchTimeSales;
    if (!pSales || pSales->m_Ticks.GetSize() <= 0)
        return;
    const CTickArray& aSeries = pSales->m_Ticks;
    const int n = int(aSeries.GetSize());
    const int iFirst = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aSeries, DayStart());
    const int iLast = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(aSeries, DayEnd());
    if (iFirst < 0 || iFirst >= n || iLast < 0 || iLast >= n || iLast < iFirst)
        return;
    const int iCount = iLast - iFirst + 1;
    const CTick* pDay = aSeries.GetData() + iFirst;
    // With 100 ticks kept and 103 in the day, the first and the hundredth are compared; if both
    // match, the ticks at index 100 to 102 are added. An empty copy never matches and takes the
    // full rebuild.
    const int iHave = int(m_aTicks.GetSize());
    // The copy still starts the day's deals: every deal after it is added. A copy whose
    // start moved (earlier deals arrived, another day began) or whose deals were rewritten
    // is aggregated afresh.
    const bool bHead = iHave > 0 && iHave <= iCount && pDay[0] == m_aTicks[0] && pDay[iHave - 1] == m_aTicks[iHave - 1];
    if (!bHead) {
        m_aTicks.SetSize(iCount);
        std::memcpy(static_cast<void*>(m_aTicks.GetData()), pDay, size_t(iCount) * sizeof(CTick));
        RebuildStatistics();
        return;
    }
    if (iHave == iCount)
        return;
    // Without a reference price the ticks are still kept, so that RebuildStatistics can sum them
    // all once the price is known.
    const bool bAggregate = m_TrendTradingDayInfo.GetPrevReferPrice() != 0;
    for (int i = iHave; i < iCount; ++i) {
        m_aTicks.Add(pDay[i]);
        if (bAggregate)
            AddTick(pDay[i]);
    }
    // Layout and redraw run once for the whole batch, not for each tick.
    if (bAggregate)
        AfterStatisticsChanged();
}

// ---- aggregation ------------------------------------------------------------------------------------

void CIoViewFenJiaBiao::ResetStatistics()
{
    // Levels and totals are cleared together because the totals are the sums over the levels. The
    // tick copy stays, as a rebuild reads from it.
    m_aStatistics.RemoveAll();
    m_fTotalVolume = 0;
    m_fTotalAmount = 0;
}

void CIoViewFenJiaBiao::ClearTable(BOOL bClearData)
{
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.DeleteNonFixedRows();
    if (bClearData) {
        // With the copy emptied as well, the next realtime update finds nothing kept and rebuilds
        // from the whole day.
        ResetStatistics();
        m_aTicks.RemoveAll();
    }
}

void CIoViewFenJiaBiao::AddTick(const CTick& Tick)
{
    ++m_ulAggregated;
    // The levels run from the highest price down: the first level not above the price is
    // the tick's own or the place of a new one.
    int lo = 0, hi = int(m_aStatistics.GetSize());
    // With levels 10.3, 10.2 and 10.0 and a tick at 10.1, the middle 10.2 is higher, so lo becomes
    // 2; then 10.0 is not higher, so hi becomes 2. The new level goes in at index 2, before 10.0.
    const T_TickStatistic* p = m_aStatistics.GetData();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (p[mid].m_fPrice > Tick.m_fPrice)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The size test comes first because a price below all levels leaves lo one past the end.
    // Prices are matched exactly, as floats.
    if (lo >= int(m_aStatistics.GetSize()) || m_aStatistics[lo].m_fPrice != Tick.m_fPrice) {
        T_TickStatistic Level;
        Level.m_fPrice = Tick.m_fPrice;
        const float fRefer = m_TrendTradingDayInfo.GetPrevReferPrice();
        // The colour is fixed when the level is made, so a reference price that changes later
        // needs a full rebuild to show.
        Level.m_iColorIndex = Tick.m_fPrice > fRefer ? ESCRise : (Tick.m_fPrice < fRefer ? ESCFall : ESCKeep);
        m_aStatistics.InsertAt(lo, Level);
    }
    // Taken after the insertion, which may move the array's memory; the pointer used for the
    // search can no longer be relied on here.
    T_TickStatistic& Level = m_aStatistics[lo];
    // Deals of other kinds count in the level and the totals but on neither side: 300 bought, 200
    // sold and 100 of another kind give a volume of 600, so the two sides need not add up to it.
    if (Tick.m_eTradeKind == ETKBuy) {
        Level.m_fBuyVolume += Tick.m_fVolume;
        Level.m_fBuyAmount += Tick.m_fAmount;
    } else if (Tick.m_eTradeKind == ETKSell) {
        Level.m_fSellVolume += Tick.m_fVolume;
        Level.m_fSellAmount += Tick.m_fAmount;
    }
    Level.m_fVolume += Tick.m_fVolume;
    Level.m_fAmount += Tick.m_fAmount;
    m_fTotalVolume += Tick.m_fVolume;
    m_fTotalAmount += Tick.m_fAmount;
}

void CIoViewFenJiaBiao::RebuildStatistics()
{
    const bool bGrid = ::IsWindow(m_Grid.GetSafeHwnd()) != FALSE;
    // The focus is noted before the rows are deleted and put back after the layout has made new
    // ones.
    const CCellID Focus = bGrid ? m_Grid.GetFocusCell() : CCellID();
    if (bGrid)
        m_Grid.DeleteNonFixedRows();
    ResetStatistics();
    // Without a merchandise or a reference price the table stays empty, while the ticks remain for
    // a later rebuild.
    if (!m_pMerchXml || m_TrendTradingDayInfo.GetPrevReferPrice() == 0) {
        if (bGrid)
            m_Grid.Invalidate();
        return;
    }
    // Sets the growth step, so the array gains room for 200 levels at a time instead of being
    // reallocated for almost every new price.
    m_aStatistics.SetSize(0, kStatGrowBy);
    for (INT_PTR i = 0; i < m_aTicks.GetSize(); ++i)
        AddTick(m_aTicks[i]);
    AfterStatisticsChanged();
    // The new table may have fewer rows, so the old cell is checked, and row 0 is not focused
    // again.
    if (bGrid && m_Grid.IsValid(Focus) && Focus.row >= 1)
        m_Grid.SetFocusCell(Focus);
}

void CIoViewFenJiaBiao::AfterStatisticsChanged()
{
    // The layout comes first because the scroll bars depend on the rows it sets up.
    UpdateGridLayout();
    if (::IsWindow(m_Grid.GetSafeHwnd())) {
        m_Grid.ResetScrollBars();
        m_Grid.Invalidate();
    }
}

// ---- reference price --------------------------------------------------------------------------------

void CIoViewFenJiaBiao::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    (void)dwKLineTypeBase;
    // Daily bars matter here just as a source for the reference price, so they take the same path
    // as a price update.
    OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewFenJiaBiao::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // Once either value is known, later updates leave both alone, and the many price updates of a
    // day cost nothing more.
    if (m_TrendTradingDayInfo.GetPrevReferPrice() != 0 || m_TrendTradingDayInfo.GetPrevHold() != 0)
        return;  // known already
    const float fBefore = m_TrendTradingDayInfo.GetPrevReferPrice();
    m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    m_TrendTradingDayInfo.RecalcHold(*pMerch);
    // The price was 0 before, so this asks whether it has just become known. A hold value arriving
    // alone changes no level and needs no rebuild.
    if (m_TrendTradingDayInfo.GetPrevReferPrice() != fBefore)
        RebuildStatistics();
}

// ---- XML and titles ---------------------------------------------------------------------------------

bool CIoViewFenJiaBiao::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2T(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    // Whatever FromXmlSimple does to the merchandise is undone before the call below. Otherwise
    // OnVDataMerchChanged could find it already set, return early, and skip the attendance, the
    // trading day and the table.
    CMerch* pBefore = m_pMerchXml;
    FromXmlSimple(pElement);  // tab names, relations, colours and fonts
    m_pMerchXml = pBefore;
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = MerchOfViewXml(m_pAbsCenterManager, pElement, iMarketId, StrCode);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    // Once name and type match, the element counts as read, even if its merchandise was not found.
    return true;
}

CString CIoViewFenJiaBiao::ToXml()
{
    return ToXmlSimple();
}

CString CIoViewFenJiaBiao::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}

void CIoViewFenJiaBiao::SetChildFrameTitle()
{
    // The page frame keeps no title for its views.
}

// ---- activation and redraw --------------------------------------------------------------------------

void CIoViewFenJiaBiao::OnIoViewActive()
{
    // Set before the title is invalidated, so the repaint sees the new state.
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    if (m_hWnd && m_RectTitle.Height() > 0)
        InvalidateRect(m_RectTitle);
    // The focus goes on to the grid, so that keys reach the table and not the view around it.
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.SetFocus();
    SetChildFrameTitle();
}

void CIoViewFenJiaBiao::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (m_hWnd && m_RectTitle.Height() > 0)
        InvalidateRect(m_RectTitle);
}

void CIoViewFenJiaBiao::UnLockRedraw()
{
    // Stops here when nothing was locked, so repeated calls do not redraw the grid each time.
    if (!m_bLockRedraw)
        return;
    CIoViewBase::UnLockRedraw();
    // The grid is a window of its own and is invalidated separately from the view.
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
}

void CIoViewFenJiaBiao::SetShortShow(BOOL bShort)
{
    CIoViewBase::SetShortShow(bShort);
    if (::IsWindow(m_Grid.GetSafeHwnd())) {
        m_Grid.ResetScrollBars();
        m_Grid.Invalidate();
    }
    if (m_hWnd)
        Invalidate();
}

// ---- mouse and the detail dialog --------------------------------------------------------------------

BOOL CIoViewFenJiaBiao::PreTranslateMessage(MSG* pMsg)
{
    // Messages for child windows pass through here too, so a double click on the grid opens the
    // dialog. A right press is swallowed for the grid as well while the flag is set.
    if (pMsg->message == WM_LBUTTONDBLCLK)
        OpenDetailDialog();  // the grid still gets the click
    else if (pMsg->message == WM_RBUTTONDOWN && m_iNoRButtonDown)
        return TRUE;
    return CIoViewBase::PreTranslateMessage(pMsg);
}

int CIoViewFenJiaBiao::OpenDetailDialog()
{
    if (m_pMerchXml)
        ShowDetailDialog(m_pMerchXml);
    return 0;
}

void CIoViewFenJiaBiao::ShowDetailDialog(CMerch* pMerch)
{
    // A main window of another class gives null and nothing is opened. The 2 selects the dialog's
    // price-volume page.
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pFrame->ShowDetailInfoDlgForMerch(2, pMerch);
}
