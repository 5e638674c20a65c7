// The minute tick query: its merchandise and day, requests, the held deals and how answers
// merge into them, whole-day loading, paging, the volume filter, tick marks and the A/B
// averages, keys, the wheel, the context menu, exports and the layout element.
#include "ioview/panels/IoViewFenShiChaJia.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/GmtTime.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/export/DialogExportSaleData.h"
#include "export/ExportHelpers.h"
#include "dialog/settings/DlgFilterTimeSale.h"
#include "dialog/settings/DlgHistoryTrend.h"
#include "dialog/statistics/DlgShowDetailInfo.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace {

// What the view attends of its merchandise (the data-kind mask of the attended entry).
constexpr int kQueryAttendKinds = 46;

CString QueryTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Compares the raw bytes, so a difference in any field counts as a change. Two empty ranges are
// equal.
bool QuerySameTicks(const CTick* a, const CTick* b, int n)
{
    return n <= 0 || std::memcmp(a, b, size_t(n) * sizeof(CTick)) == 0;
}

// Whether a price move is at least two steps. Prices are floats: a move of exactly two steps
// at prices in the tens or hundreds misses a fixed tolerance, so it is a thousandth of a step.
bool QueryAtLeastTwoSteps(double dMove, double dStep)
{
    // With a step of 0.05 the limit is 0.09995. A move from 100 to 100.1, held as a float, comes
    // out as about 0.0999985 and still counts as two steps.
    return FloatBigEqual(dMove, 2 * dStep) || dMove >= 2 * dStep - dStep * 1e-3;
}

// Copies the bit pattern, so a key built from it tells apart prices that would look alike once
// rounded to text.
uint32_t QueryFloatBits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

IMPLEMENT_DYNCREATE(CIoViewFenShiChaJia, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewFenShiChaJia, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_NOTIFY(NM_RCLICK, CIoViewFenShiChaJia::kGridId, &CIoViewFenShiChaJia::OnGridRClick)
    ON_NOTIFY(NM_CLICK, CIoViewFenShiChaJia::kGridId, &CIoViewFenShiChaJia::OnGridClick)
    ON_COMMAND_RANGE(CIoViewFenShiChaJia::kCmdDayTicksFirst, CIoViewFenShiChaJia::kCmdDayTicksLast,
                     &CIoViewFenShiChaJia::OnDayTicksCommand)
    ON_COMMAND(CIoViewFenShiChaJia::kCmdExportData, &CIoViewFenShiChaJia::OnExportDataCommand)
END_MESSAGE_MAP()

CIoViewFenShiChaJia::CIoViewFenShiChaJia()
{
    // The second argument is the growth step: appending deals enlarges the arrays by 10000 at a
    // time instead of reallocating for small additions.
    m_aTicks.SetSize(0, 10000);
    m_aTicksFiltered.SetSize(0, 10000);
    m_RectTitle.SetRectEmpty();
    m_RectPanel.SetRectEmpty();
    // An empty rectangle stands for no strip, and CalcABVwap checks for it before it asks for a
    // repaint.
    m_RectAvwap.SetRectEmpty();
}

CIoViewFenShiChaJia::~CIoViewFenShiChaJia() = default;

// ---- merchandise and day ---------------------------------------------------------------------------

bool CIoViewFenShiChaJia::IsAMerch2002(const CMerch* pMerch)
{
    return pMerch && pMerch->GetMarketId() == 2002;
}

// Style 1 is for mainland futures, 0 for the rest. With no merchandise a style of 1 already set is
// kept, and any other value becomes 0.
int CIoViewFenShiChaJia::DerivedStyle() const
{
    if (!m_pMerchXml)
        return m_iShowStyle == 1 ? 1 : 0;
    return GetMerchKind(m_pMerchXml) == ERTFuturesCn ? 1 : 0;
}

// Finds the day to show: the chosen day in a history view, otherwise the trading day of the server
// time. It fails without a merchandise or a server time, and the callers then leave the day
// information as it is.
bool CIoViewFenShiChaJia::LookupTradingDay(CMarketIOCTimeInfo& Info)
{
    if (!m_pMerchXml)
        return false;
    if (m_bHistory)
        return m_pMerchXml->m_Market.GetSpecialTradingDayTime(m_TimeHistory, Info, m_pMerchXml) != FALSE;
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        return false;
    return m_pMerchXml->m_Market.GetRecentTradingDay(Now, Info, m_pMerchXml, 0) != FALSE;
}

void CIoViewFenShiChaJia::SetTradingDayInfo(const CMarketIOCTimeInfo& Info)
{
    // The day is set first, since the reference price and hold are worked out for that day. They
    // can still be zero while the daily lines have not arrived; OnVDataMerchKLineUpdate then works
    // them out again.
    m_TrendTradingDayInfo.Set(m_pMerchXml, Info);
    if (m_pMerchXml) {
        m_TrendTradingDayInfo.RecalcPrice(*m_pMerchXml);
        m_TrendTradingDayInfo.RecalcHold(*m_pMerchXml);
    }
}

CMsTime CIoViewFenShiChaJia::DayStart() const
{
    return CMsTime(m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit);
}

CMsTime CIoViewFenShiChaJia::DayEnd() const
{
    // The 999 milliseconds keep deals in the last second of the day inside it.
    return CMsTime(m_TrendTradingDayInfo.GetTimeInfo().m_TimeEnd, 999);
}

CGmtTime CIoViewFenShiChaJia::WindowEnd() const
{
    // One second short of a full day after the start. Requests for the newest deals use it as
    // their upper time, whatever the hour at which the session closes.
    return m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit + CGmtTimeSpan(0, 23, 59, 59);
}

// Needs a non-null merchandise, which both callers check. The new pointer is stored first because
// the step update inside ResetTickMarks, DerivedStyle and LookupTradingDay all read it.
void CIoViewFenShiChaJia::TakeMerch(CMerch* pMerch)
{
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    CSmartAttendMerch Attend;
    Attend.m_pMerch = pMerch;
    Attend.m_iDataServiceTypes = kQueryAttendKinds;
    m_aSmartAttendMerchs.Add(Attend);
    ClearTable();
    m_aTicks.RemoveAll();
    m_aTicksFiltered.RemoveAll();
    ResetTickMarks(true);
    ResetABSums();
    // A loading under way belongs to the merchandise before. It is ended as complete, so that no
    // message about missing data appears and the table is shown again.
    if (m_bLoading)
        EndLoading(true);
    m_iSaveDec = pMerch->m_MerchInfo.m_iSaveDec;
    SetShowStyle(DerivedStyle());
    // The day information is emptied first. If the lookup fails, no day of the old merchandise is
    // left behind.
    m_TrendTradingDayInfo = CTrendTradingDayInfo();
    CMarketIOCTimeInfo Info;
    if (LookupTradingDay(Info))
        SetTradingDayInfo(Info);
}

void CIoViewFenShiChaJia::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;  // the merchandise carries its own key
    // The same merchandise again is ignored, so a repeated notice does not throw away the deals
    // held.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    CMerch* pOld = m_pMerchXml;
    // The columns and the strip depend on the kind: futures columns, and the A/B strip of the
    // Hong Kong main board.
    bool bRelayout = true;
    if (pOld) {
        const bool bOld2002 = IsAMerch2002(pOld), bNew2002 = IsAMerch2002(pMerch);
        if (bOld2002 != bNew2002)
            bRelayout = true;
        else
            bRelayout = (GetMerchKind(pOld) == ERTFuturesCn) != (GetMerchKind(pMerch) == ERTFuturesCn);
    }
    TakeMerch(pMerch);
    if (bRelayout)
        RecalcLayout();
    // A call with flag 0 takes over whatever deals the new merchandise already holds. While the
    // layout is still being read this waits, as the handler would refuse it anyway.
    if (IsFromXmlDone())
        OnVDataMerchTimeSalesUpdate(pMerch, 0);
    if (m_hWnd)
        Invalidate();
}

// Unlike OnVDataMerchChanged, this accepts the merchandise already shown: it starts over with
// empty tables and asks for the data again.
void CIoViewFenShiChaJia::SetMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    CMerch* pOld = m_pMerchXml;
    const bool bRelayout = !pOld || IsAMerch2002(pOld) != IsAMerch2002(pMerch) ||
                           (GetMerchKind(pOld) == ERTFuturesCn) != (GetMerchKind(pMerch) == ERTFuturesCn);
    TakeMerch(pMerch);
    if (bRelayout)
        RecalcLayout();
    m_bFollow = 1;
    // A first and last of -1 stand for no fixed page. Together with the follow flag they mean the
    // newest deals.
    m_iFirst = m_iLast = -1;
    RequestViewData();
    if (m_fThreshold > 0)
        OnConfirmFilter();
    m_bPaged = m_iGroups > 1 ? 1 : 0;
    RefreshTable();
    if (m_hWnd)
        Invalidate();
}

void CIoViewFenShiChaJia::SetTradingDay(const CGmtTime& Day)
{
    // Compared before the day is overwritten. The same day set again keeps its deals and the page
    // shown.
    const bool bSameDay = m_bHistory && m_TimeHistory == Day;
    m_bHistory = 1;
    m_TimeHistory = Day;
    // The day is remembered even without a merchandise, and LookupTradingDay uses it once one is
    // taken.
    if (!m_pMerchXml)
        return;
    CMarketIOCTimeInfo Info;
    if (!m_pMerchXml->m_Market.GetSpecialTradingDayTime(Day, Info, m_pMerchXml))
        return;
    SetTradingDayInfo(Info);
    if (!bSameDay) {
        // The deals of the day shown before are of no use for another day.
        m_aTicks.RemoveAll();
        m_aTicksFiltered.RemoveAll();
        // The price steps are kept because the merchandise is the same; TakeMerch passes true to
        // drop them.
        ResetTickMarks(false);
        ResetABSums();
        if (m_bLoading)
            EndLoading(true);
        m_bFollow = 1;
        m_iFirst = m_iLast = -1;
    }
    if (::IsWindow(m_Grid.GetSafeHwnd())) {
        m_Grid.EnsureTopLeftCell(0, 0);
        ClearTable();
    }
}

void CIoViewFenShiChaJia::SetHostDialog(int iMode, CDlgHistoryTrend* pDlg)
{
    // A non-zero mode makes this a history view with a dialog that steps through the days. Zero
    // lets go of the dialog but leaves the history flag as it is.
    if (iMode) {
        m_bHistory = 1;
        m_pHistoryDlg = pDlg;
    } else {
        m_pHistoryDlg = nullptr;
    }
}

// ---- requests ---------------------------------------------------------------------------------------

void CIoViewFenShiChaJia::SendTimeSalesRequest(int iKind, const CGmtTime& Time, int iCount)
{
    if (!m_pMerchXml)
        return;
    CMmiReqMerchTimeSales Req;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    // Kind 0 asks for the deals from the day's start to Time and ignores iCount. Kind 2 asks for
    // iCount deals after Time, and any other kind for iCount deals before it, which is how the
    // paging and the loading reach back.
    if (iKind == 0) {
        Req.m_eReqTimeType = ERTYSpecifyTime;
        Req.m_TimeStart = m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit;
        Req.m_TimeEnd = Time;
    } else if (iKind == 2) {
        Req.m_eReqTimeType = ERTYBehindCount;
        Req.m_TimeSpecify = Time;
        Req.m_iCount = iCount;
    } else {
        Req.m_eReqTimeType = ERTYFrontCount;
        Req.m_TimeSpecify = Time;
        Req.m_iFrontCount = iCount;
    }
    SendViewRequest(Req);
}

void CIoViewFenShiChaJia::RequestViewData()
{
    if (!m_pMerchXml)
        return;
    if (!m_bHistory) {
        // The day shown runs from its start for a day; a server time outside it moves the
        // view to the day of the server time.
        const CGmtTime Start = m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit;
        CGmtTime Now;
        if (GetNowServerTime(Now) && (Now < Start || Now > WindowEnd())) {
            m_iSaveDec = m_pMerchXml->m_MerchInfo.m_iSaveDec;
            CMarketIOCTimeInfo Info;
            if (LookupTradingDay(Info)) {
                SetTradingDayInfo(Info);
                // The first deal held tells whether the deals belong to the new day. If they do
                // not, they are dropped together with what was derived from them; the price steps
                // stay.
                if (m_aTicks.GetSize() > 0 &&
                    (m_aTicks[0].m_TimeCurrent < DayStart() || m_aTicks[0].m_TimeCurrent > DayEnd())) {
                    ClearTable();
                    m_aTicks.RemoveAll();
                    m_aTicksFiltered.RemoveAll();
                    ResetTickMarks(false);
                    ResetABSums();
                }
            }
        }
    }

    // The spread table supplies the price steps without which CalcTickMarks cannot mark deals; its
    // arrival leads to UpdatePriceSteps.
    CMmiReqSpreatTable ReqSpread;
    ReqSpread.m_iMarketId = m_pMerchXml->GetMarketId();
    SendViewRequest(ReqSpread);

    // Two daily lines up to the trading day bring the day itself and the one before, from which
    // the previous reference price and hold are recalculated.
    CMmiReqMerchKLine ReqKLine;
    ReqKLine.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqKLine.m_StrMerchCode = m_pMerchXml->GetCode();
    ReqKLine.m_eKLineTypeBase = EKTBDay;
    ReqKLine.m_eReqTimeType = ERTYFrontCount;
    CGmtTime Day = m_TrendTradingDayInfo.GetTimeInfo().m_TimeTradingDay;
    SaveDay(Day);
    ReqKLine.m_TimeSpecify = Day;
    ReqKLine.m_iFrontCount = 2;
    SendViewRequest(ReqKLine);

    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqPrice.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqPrice);

    // A paged view asks for as many deals as its page or its present holding needs, an unpaged one
    // for a fixed number.
    if (m_bPaged)
        TurnPage(kPageInitialLoad);
    else
        SendTimeSalesRequest(1, WindowEnd(), kTicksFirstRequest);

    CMmiReqRealtimeTick ReqTick;
    ReqTick.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqTick.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqTick);
}

// ---- deals ------------------------------------------------------------------------------------------

int CIoViewFenShiChaJia::CompareTickByTime(const CTick& a, const CTick& b)
{
    if (a.m_TimeCurrent < b.m_TimeCurrent)
        return -1;
    if (b.m_TimeCurrent < a.m_TimeCurrent)
        return 1;
    // At equal times the bytes decide. The order among such deals has no meaning in time, but it
    // is consistent, and 0 is returned just for identical deals.
    return std::memcmp(&a, &b, sizeof(CTick));
}

void CIoViewFenShiChaJia::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag)
{
    // Flag 0 marks the answer to a request and any other value realtime deals.
    if (dwFlag != 0 && m_bHistory)
        return;  // a past day takes no realtime deals
    if (!pMerch || pMerch != m_pMerchXml || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    if (IsFromXml() && !IsFromXmlDone())
        return;
    const CMerchTimeSales* pSales = pMerch->m_pMerchTimeSales;
    if (!pSales || pSales->m_Ticks.GetSize() <= 0)
        return;
    const CTickArray& aSeries = pSales->m_Ticks;

    bool bLoadEnded = false;
    if (dwFlag == 0 && m_bLoading) {
        // Earlier deals are fetched until the series reaches the day's start; an answer that
        // brought nothing earlier ends it (there is nothing before), and so does the cap.
        const CMsTime First = aSeries[0].m_TimeCurrent;
        // A first deal within 60 seconds of the target counts as having reached it. With a start
        // at 9:30:00, a first deal at 9:30:40 ends the loading, while one at 10:05 asks for more
        // as long as the last answer moved it back.
        const bool bBeforeTarget = First.GetTime() - CGmtTimeSpan(60) > m_TimeLoadTarget;
        const bool bMoved = First < m_TimeLoadFirst;
        if (bBeforeTarget && bMoved) {
            // The request sent by LoadWholeDay is not counted here, so at most kMaxLoadRequests -
            // 1 further ones follow. Each of these intermediate answers returns early and leaves
            // the held deals untouched.
            ++m_iLoadRetries;
            if (m_iLoadRetries < int(kMaxLoadRequests)) {
                m_TimeLoadFirst = First;
                SendTimeSalesRequest(1, First.GetTime(), kTicksPerLoad);
                return;
            }
            EndLoading(false);
        } else {
            EndLoading(true);
        }
        bLoadEnded = true;
    }

    const int n = int(aSeries.GetSize());
    // The series may reach over several days, and these two searches cut out the day shown, both
    // ends included. When the day has no deals in it, a finished loading must still show its page.
    const int iFirst = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aSeries, DayStart());
    const int iLast = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(aSeries, DayEnd());
    if (iFirst < 0 || iFirst >= n || iLast < 0 || iLast >= n || iLast < iFirst) {
        if (bLoadEnded)
            ShowFirstPage();
        return;
    }
    const int iCount = iLast - iFirst + 1;
    const CTick* pDay = aSeries.GetData() + iFirst;
    const int iHave = int(m_aTicks.GetSize());
    // An answer that ends a loading is not skipped even if it brings the same deals, because the
    // first page has still to be shown.
    if (!bLoadEnded && iHave == iCount && QuerySameTicks(m_aTicks.GetData(), pDay, iCount))
        return;  // the same deals once more

    // The held deals still start the day's deals: the newer ones are appended. Otherwise
    // (earlier deals came, deals were rewritten, nothing held) the day's deals replace them.
    const bool bAppend = iHave > 0 && iCount >= iHave && pDay[0] == m_aTicks[0] && pDay[iHave - 1] == m_aTicks[iHave - 1];
    bool bChanged = true;
    if (bAppend) {
        bChanged = iCount > iHave;
        for (int i = iHave; i < iCount; ++i)
            m_aTicks.Add(pDay[i]);
        // Marks and sums continue from where they stopped when deals were appended. After a
        // replacement they start over, since each mark depends on the prices before it.
        CalcTickMarks(false);
        CalcABVwap(false);
    } else {
        // The array is sized first and then filled in one copy of the raw bytes, which relies on
        // CTick being plain data without owned memory.
        m_aTicks.SetSize(iCount, 10000);
        std::memcpy(static_cast<void*>(m_aTicks.GetData()), pDay, size_t(iCount) * sizeof(CTick));
        CalcTickMarks(true);
        CalcABVwap(true);
    }
    // The filtered list is a copy of the matching deals and goes stale with each change of
    // m_aTicks, so it is rebuilt before the table reads it.
    if (m_fThreshold > 0)
        ApplyFilter();
    if (bLoadEnded)
        ShowFirstPage();
    else if (bChanged)
        RefreshTable();
}

void CIoViewFenShiChaJia::EndLoading(bool bComplete)
{
    m_bLoading = 0;
    // A negative target means none is set; LoadWholeDay replaces it with the start of the day then
    // shown.
    m_TimeLoadTarget = CGmtTime(int64_t(-1));
    m_iLoadRetries = 0;
    m_bLoadIncomplete = bComplete ? 0 : 1;
    // LoadWholeDay hid the table, so each way of ending a loading has to come through here to
    // bring it back.
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.ShowWindow(SW_SHOW);
    if (!bComplete)
        ShowIncompleteMessage();
    if (m_hWnd)
        Invalidate();
}

void CIoViewFenShiChaJia::ShowIncompleteMessage()
{
    ShowToastMessage(LgConvertTS(L"数据未加载完整"), 0, 2000);
}

// True means a request went out and the caller should leave the rest to
// OnVDataMerchTimeSalesUpdate. False means nothing was started: a loading is running already,
// there is no merchandise, or the day is complete.
bool CIoViewFenShiChaJia::LoadWholeDay()
{
    if (m_bLoading || !m_pMerchXml)
        return false;
    CGmtTime End = WindowEnd();
    const CMerchTimeSales* pSales = m_pMerchXml->m_pMerchTimeSales;
    if (m_aTicks.GetSize() > 0) {
        End = m_aTicks[m_aTicks.GetSize() - 1].m_TimeCurrent.GetTime();
        // The day is complete when the series goes back into an earlier day, or its first
        // deal lies within a minute of the day's start.
        const bool bEarlierDay = pSales && pSales->m_Ticks.GetSize() > 0 && pSales->m_Ticks[0].m_TimeCurrent < DayStart();
        const bool bAtStart = m_aTicks[0].m_TimeCurrent.GetTime() <= DayStart().GetTime() + CGmtTimeSpan(60);
        if (bEarlierDay || bAtStart)
            return false;
    }
    m_bLoading = 1;
    m_iLoadRetries = 0;
    m_bLoadIncomplete = 0;
    // Meanwhile the view shows "Loading..." in place of the table.
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.ShowWindow(SW_HIDE);
    if (m_hWnd)
        Invalidate();
    // Without any deals the starting point is a time in the far future, so the first answer counts
    // as having moved back whatever its first deal is.
    m_TimeLoadFirst = pSales && pSales->m_Ticks.GetSize() > 0 ? pSales->m_Ticks[0].m_TimeCurrent
                                                               : CMsTime(CGmtTime(int64_t(INT64_MAX / 2000)));
    if (m_TimeLoadTarget.GetTime() <= 0)
        m_TimeLoadTarget = m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit;
    SendTimeSalesRequest(1, End, kTicksPerLoad);
    return true;
}

// ---- paging -----------------------------------------------------------------------------------------

void CIoViewFenShiChaJia::ShowFirstPage()
{
    // After a loading the day is shown as far as it came: asking for it again here would
    // start the loading anew when it stopped at its cap.
    int P = m_iTicksPerPage > 0 ? m_iTicksPerPage : EstimatePageSize();
    // With a page size of 120 the page is 0 to 119; an unknown size still gives the single
    // position 0. Following is switched off, so that new deals do not pull the view away from the
    // start of the day.
    m_iFirst = 0;
    m_iLast = std::max(P, 1) - 1;
    m_bFollow = 0;
    RefreshTable();
}

// Negative offsets turn to older deals and positive ones to newer, a page per unit. 0 keeps the
// last deal in place and fits the page to its present size. The named constants stand for the
// initial load, the first and last page and single columns. Calls during a loading are ignored.
void CIoViewFenShiChaJia::TurnPage(int iOffset)
{
    if (!m_pMerchXml || m_bLoading)
        return;
    int P = m_iTicksPerPage > 0 ? m_iTicksPerPage : EstimatePageSize();
    int R = P;
    // The page size is not known before the table has a usable size. The arithmetic then runs with
    // one deal a page, and 500 deals are asked for.
    if (P <= 0) {
        P = 1;
        R = 500;
    }
    const int iHeld = int(m_aTicks.GetSize());
    const int n = ShownCount();
    const CGmtTime End = WindowEnd();

    if (iOffset == kPageInitialLoad) {
        // At least as many deals as are held are asked for, so a repeated load does not come back
        // with fewer than before.
        SendTimeSalesRequest(1, End, std::max(R, iHeld));
        return;
    }
    if (iOffset == kPageFirst) {
        // The first page needs the start of the day. If a loading begins here, its end calls
        // ShowFirstPage, so nothing more is done now.
        if (LoadWholeDay())
            return;
        ShowFirstPage();
        return;
    }
    // With less than a page held there is nowhere to turn to. Any direction then asks for a full
    // page and follows the newest deals.
    if (iOffset == kPageLast || iHeld < R) {
        if (iHeld < R)
            SendTimeSalesRequest(1, End, R);
        m_bFollow = 1;
        m_iFirst = m_iLast = -1;
        RefreshTable();
        return;
    }
    // Deals can be held while none pass the volume filter. There is no page to move, so the view
    // goes on following.
    if (n <= 0) {
        m_bFollow = 1;
        m_iFirst = m_iLast = -1;
        RefreshTable();
        return;
    }
    // The page shown now (the newest one while following).
    int iFirst = m_iFirst, iLast = m_iLast;
    // While following, the current page is worked out from the end: 1000 shown deals at 120 a page
    // give 880 to 999.
    if (iFirst < 0 || iLast < 0) {
        iLast = n - 1;
        iFirst = std::max(n - P, 0);
    }
    int iNewFirst = 0, iNewLast = 0;
    bool bOlderComing = false;
    if (iOffset == kPageColumnBack || iOffset == kPageColumnForward) {
        // One column of rows at a time.
        const int iStep = std::max(m_iRows - m_iFixedRows, 1);
        iNewFirst = iFirst + (iOffset == kPageColumnForward ? iStep : -iStep);
        iNewLast = iNewFirst + P - 1;
        if (iNewLast > n - 1) {
            iNewLast = n - 1;
            iNewFirst = std::max(n - P, 0);
        } else if (iNewFirst < 0) {
            // The page is pushed back to the oldest deal at full length: -30 to 89 becomes 0 to
            // 119. The request reaches back from the end of the day and covers the deals held plus
            // one more page.
            iNewLast -= iNewFirst;
            iNewFirst = 0;
            SendTimeSalesRequest(1, End, iHeld + R);
        }
    } else {
        if (iOffset == 0) {
            iNewLast = iLast;
            iNewFirst = iLast - P + 1;
        } else {
            // From 880 to 999 with a page of 120, an offset of -1 leads to 760 to 879.
            iNewFirst = iFirst + iOffset * P;
            iNewLast = iNewFirst + P - 1;
        }
        if (iNewLast > n - 1) {
            iNewLast = n - 1;
            iNewFirst = std::max(n - P, 0);
        } else if (iNewFirst < 0) {
            // Before the oldest deal held: its page starts at 0 and earlier deals are asked for.
            iNewLast -= iNewFirst;
            iNewFirst = 0;
            SendTimeSalesRequest(1, iHeld > 0 ? m_aTicks[0].m_TimeCurrent.GetTime() : End, R);
            bOlderComing = true;
        }
    }
    iNewLast = std::min(iNewLast, n - 1);
    m_iFirst = iNewFirst;
    m_iLast = iNewLast;
    // The deals just asked for are counted in advance. With 120 deals and a page of 120, turning
    // back leaves 0 to 119; without the extra 120 that page would count as the newest and the view
    // would go on following.
    const int m = n + (bOlderComing ? R : 0);
    m_bFollow = (iNewFirst <= m && iNewLast >= m - 1) ? 1 : 0;
    RefreshTable();
}

// ---- the volume filter ------------------------------------------------------------------------------

const CArray<CTick, const CTick&>& CIoViewFenShiChaJia::GetShownTicks() const
{
    // The table and the paging go through this choice, so positions such as m_iFirst refer to the
    // filtered list while a threshold is set. A change of the threshold therefore has to reset
    // them.
    return m_fThreshold > 0 ? m_aTicksFiltered : m_aTicks;
}

void CIoViewFenShiChaJia::ApplyFilter()
{
    m_aTicksFiltered.RemoveAll();
    if (m_fThreshold <= 0)
        return;
    // A volume equal to the threshold stays: with 1000 set, 1000 is kept and 999 is dropped. The
    // full list is left intact, so the filter can be lifted without asking for the deals again.
    for (INT_PTR i = 0; i < m_aTicks.GetSize(); ++i)
        if (m_aTicks[i].m_fVolume >= m_fThreshold)
            m_aTicksFiltered.Add(m_aTicks[i]);
}

bool CIoViewFenShiChaJia::RunFilterDialog(float& fThreshold)
{
    // The value is passed in to be edited and is changed on OK alone; after a cancel it is as
    // before.
    CDlgFilterTimeSale Dlg;
    Dlg.SetFilterValue(fThreshold);
    if (Dlg.DoModal() != IDOK)
        return false;
    fThreshold = Dlg.GetFilterValue();
    return true;
}

void CIoViewFenShiChaJia::ShowFilterDialog()
{
    float fValue = m_fThreshold;
    if (!RunFilterDialog(fValue))
        return;
    m_fThreshold = fValue > 0 ? fValue : 0;
    if (m_fThreshold <= 0)
        m_aTicksFiltered.RemoveAll();
    // The edit box takes the same value, because OnConfirmFilter reads the threshold from there
    // and would otherwise bring an older one back.
    if (::IsWindow(m_EditThreshold.GetSafeHwnd()))
        m_EditThreshold.SetWindowText(CDlgFilterTimeSale::FormatFilterValue(m_fThreshold));
    m_iFirst = m_iLast = -1;
    m_bFollow = 1;
    // This filters the deals held at the moment. Unlike OnConfirmFilter it does not load the whole
    // day first.
    ApplyFilter();
    RefreshTable();
}

void CIoViewFenShiChaJia::OnConfirmFilter()
{
    CString StrText;
    if (::IsWindow(m_EditThreshold.GetSafeHwnd()))
        m_EditThreshold.GetWindowText(StrText);
    float fValue = 0;
    // A text that is no number leaves the previous filter and page in place and only tells the
    // user.
    if (!CDlgFilterTimeSale::ParseFilterValue(StrText, fValue)) {
        ShowToastMessage(LgConvertTS(L"请输入正确的数字"), 0, 2000);
        return;
    }
    m_fThreshold = fValue > 0 ? fValue : 0;
    if (m_fThreshold <= 0)
        m_aTicksFiltered.RemoveAll();
    // The page is reset before the loading starts, since its positions belonged to the list under
    // the old threshold.
    m_iFirst = m_iLast = -1;
    m_bFollow = 1;
    // A filter over the whole day: the day is loaded first, and its end filters.
    if (m_fThreshold > 0 && LoadWholeDay())
        return;
    ApplyFilter();
    RefreshTable();
}

// ---- tick marks and the A/B averages ----------------------------------------------------------------

CString CIoViewFenShiChaJia::GetTickKey(const CTick& Tick)
{
    CString Str;
    // The key joins seconds, milliseconds and the bit patterns of price and volume: 1000 traded at
    // 100 ends in -42c80000-447a0000. Deals that agree in all four share one entry, and the one
    // calculated last sets its mark.
    Str.Format(L"%lld-%d-%08x-%08x", (long long)Tick.m_TimeCurrent.GetTime().GetTime(), Tick.m_TimeCurrent.GetMs(),
               QueryFloatBits(Tick.m_fPrice), QueryFloatBits(Tick.m_fVolume));
    return Str;
}

int CIoViewFenShiChaJia::GetTickMark(const CTick& Tick) const
{
    // A deal that has not been marked yet, for example while the price steps are missing, counts
    // as having no mark.
    auto it = m_mapTickMarks.find(GetTickKey(Tick));
    return it == m_mapTickMarks.end() ? ETMNone : it->second;
}

void CIoViewFenShiChaJia::ResetTickMarks(bool bClearSteps)
{
    // The steps belong to the merchandise, so they are dropped when that changes and kept when
    // just the day does.
    if (bClearSteps)
        m_fBidStep = m_fAskStep = 0;
    m_bMarksPending = 0;
    m_mapTickMarks.clear();
    m_fRunLowA = m_fRunHighB = 0;
    m_fLastAPrice = m_fLastBPrice = 0;
    m_iMarkedCount = 0;
    // Called last, with the pending flag already cleared, so that it can fetch missing steps
    // without starting a calculation over deals that are being replaced.
    UpdatePriceSteps();
}

void CIoViewFenShiChaJia::UpdatePriceSteps()
{
    // Once both steps are known they stay until ResetTickMarks clears them, so later price updates
    // cost nothing here.
    if (m_fBidStep > 0 && m_fAskStep > 0)
        return;
    if (!m_pMerchXml || !m_pMerchXml->m_pRealtimePrice || !m_pAbsCenterManager)
        return;
    const CRealtimePrice& Price = *m_pMerchXml->m_pRealtimePrice;
    // The steps at the best bid (going down) and the best ask (going up); an empty side
    // gives none yet.
    const float fBid = Price.GetBuyPrice(0), fAsk = Price.GetSellPrice(0);
    if (fBid > 0)
        m_fBidStep = m_pAbsCenterManager->GetSpreadStep(m_pMerchXml->GetMarketId(), 0, fBid, TRUE);
    if (fAsk > 0)
        m_fAskStep = m_pAbsCenterManager->GetSpreadStep(m_pMerchXml->GetMarketId(), 0, fAsk, FALSE);
    // Deals may arrive before the prices or the spread table. CalcTickMarks then leaves this flag,
    // and the marks for the deals held are made here as soon as both steps are there.
    if (m_bMarksPending && m_fBidStep > 0 && m_fAskStep > 0) {
        m_bMarksPending = 0;
        CalcTickMarks(true);
        RefreshTable();
    }
}

void CIoViewFenShiChaJia::CalcTickMarks(bool bFull)
{
    const int n = int(m_aTicks.GetSize());
    if (n <= 0)
        return;
    if (m_fAskStep <= 0 || m_fBidStep <= 0) {
        m_bMarksPending = 1;
        return;
    }
    // A marked count above the number of deals shows that the list became shorter, so the running
    // prices no longer fit it and the marking starts from the first deal.
    if (bFull || m_iMarkedCount > n) {
        m_mapTickMarks.clear();
        m_fRunLowA = m_fRunHighB = 0;
        m_fLastAPrice = m_fLastBPrice = 0;
        m_iMarkedCount = 0;
    }
    const float s = m_fBidStep;
    for (int i = m_iMarkedCount; i < n; ++i) {
        const CTick& Tick = m_aTicks[i];
        const float p = Tick.m_fPrice;
        const CString StrType = Tick.GetTickString();
        int iMark = ETMNone;
        if (StrType.CompareNoCase(L"A") == 0) {
            // An A deal not above the A deal before it sets the run's low. With a step of 0.05, A
            // prices of 10.05, 10.00, 10.05 and 10.10 set the low at 10.00 and mark the last as a
            // rise. The low stays after a mark, so a following 10.15 is marked as well.
            if (m_fRunLowA > 0 && m_fLastAPrice > 0 && p > m_fLastAPrice && QueryAtLeastTwoSteps(double(p) - m_fRunLowA, s))
                iMark = ETMRise;
            else if (m_fLastAPrice >= p)
                m_fRunLowA = p;
            m_fLastAPrice = p;
        } else if (StrType.CompareNoCase(L"B") == 0) {
            // The mirror case for B deals, measured down from the run's high: 10.10, 10.05 and
            // 10.00 mark the last one as a fall. A and B keep separate runs, so deals of the other
            // side in between do not break them.
            if (m_fRunHighB > 0 && m_fLastBPrice > 0 && p < m_fLastBPrice && QueryAtLeastTwoSteps(double(m_fRunHighB) - p, s))
                iMark = ETMFall;
            else if (p >= m_fLastBPrice)
                m_fRunHighB = p;
            m_fLastBPrice = p;
        }
        m_mapTickMarks[GetTickKey(Tick)] = iMark;
    }
    m_iMarkedCount = n;
}

void CIoViewFenShiChaJia::ResetABSums()
{
    m_dASum = m_dAVolume = m_dBSum = m_dBVolume = 0;
    m_iACount = m_iBCount = 0;
    m_fAVWAP = m_fBVWAP = 0;
    m_iSummedCount = 0;
}

void CIoViewFenShiChaJia::CalcABVwap(bool bFull)
{
    // The averages are kept for market 2002 alone; elsewhere the sums stay at zero.
    if (!IsAMerch2002(m_pMerchXml))
        return;
    const int n = int(m_aTicks.GetSize());
    if (n <= 0)
        return;
    // The sums cover the deals up to m_iSummedCount, so an appended deal is added once. They run
    // over the full list and not the filtered one, hence the threshold does not change the
    // averages.
    if (bFull || m_iSummedCount > n)
        ResetABSums();
    for (int i = m_iSummedCount; i < n; ++i) {
        const CTick& Tick = m_aTicks[i];
        const CString StrType = Tick.GetTickString();
        if (StrType.CompareNoCase(L"A") == 0) {
            m_dASum += double(Tick.m_fPrice) * double(Tick.m_fVolume);
            m_dAVolume += Tick.m_fVolume;
            ++m_iACount;
        } else if (StrType.CompareNoCase(L"B") == 0) {
            m_dBSum += double(Tick.m_fPrice) * double(Tick.m_fVolume);
            m_dBVolume += Tick.m_fVolume;
            ++m_iBCount;
        }
    }
    m_iSummedCount = n;
    // The average is weighted by volume: 100 at 10 and 300 at 11 give 4300 / 400 = 10.75. A side
    // without volume keeps its 0 and is not divided.
    if (m_dAVolume != 0)
        m_fAVWAP = float(m_dASum / m_dAVolume);
    if (m_dBVolume != 0)
        m_fBVWAP = float(m_dBSum / m_dBVolume);
    if (m_hWnd && !m_RectAvwap.IsRectEmpty())
        InvalidateRect(m_RectAvwap);
}

// ---- reference prices and steps ---------------------------------------------------------------------

void CIoViewFenShiChaJia::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    (void)dwKLineTypeBase;
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // One of the two values being known is enough to stop. Until then each daily line or price
    // update tries again, and the table is refreshed once something was found.
    if (m_TrendTradingDayInfo.GetPrevReferPrice() != 0 || m_TrendTradingDayInfo.GetPrevHold() != 0)
        return;  // known already
    const float fPrice = m_TrendTradingDayInfo.GetPrevReferPrice(), fHold = m_TrendTradingDayInfo.GetPrevHold();
    m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    m_TrendTradingDayInfo.RecalcHold(*pMerch);
    if (m_TrendTradingDayInfo.GetPrevReferPrice() != fPrice || m_TrendTradingDayInfo.GetPrevHold() != fHold)
        RefreshTable();
}

void CIoViewFenShiChaJia::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // A price update may come after the daily lines, so it also gets a chance to fill in the
    // reference price. The pending marks are tried after it.
    OnVDataMerchKLineUpdate(pMerch, 0);
    UpdatePriceSteps();
}

void CIoViewFenShiChaJia::OnVDataSpreatTableUpdate(long lMarketId)
{
    (void)lMarketId;
    // The market is not compared. UpdatePriceSteps asks for the steps of the merchandise shown and
    // returns at once if it has both.
    UpdatePriceSteps();
}

// ---- keys, mouse and the wheel ------------------------------------------------------------------------

bool CIoViewFenShiChaJia::IsStepKey(const MSG& Msg) const
{
    // Page Up and Page Down step through days just in a history view that has its dialog;
    // otherwise they go on to the base class.
    return m_bHistory && m_pHistoryDlg && (Msg.wParam == VK_PRIOR || Msg.wParam == VK_NEXT);
}

void CIoViewFenShiChaJia::StepHistoryDay(const MSG& Msg)
{
    // Both the press and the release of the key are passed on, told apart by the first argument.
    if (m_pHistoryDlg)
        m_pHistoryDlg->StepDay(Msg.message == WM_KEYDOWN, UINT(Msg.wParam));
}

BOOL CIoViewFenShiChaJia::PreTranslateMessage(MSG* pMsg)
{
    const bool bInEdit = ::IsWindow(m_EditThreshold.GetSafeHwnd()) && pMsg->hwnd == m_EditThreshold.GetSafeHwnd();
    switch (pMsg->message) {
    case WM_LBUTTONDBLCLK: {
        // In a history view a double click opens no detail window. It goes to the control base
        // directly, past the handling in CIoViewBase.
        if (m_bHistory)
            return CControlBase::PreTranslateMessage(pMsg);
        auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
        if (!pMain)
            return CIoViewBase::PreTranslateMessage(pMsg);
        // Inside the detail window itself the click only stays there.
        if (!DYNAMIC_DOWNCAST(CDlgShowDetailInfo, GetParent()) && m_pMerchXml)
            ShowDetailDialog(m_pMerchXml);
        return TRUE;
    }
    case WM_MOUSEWHEEL:
        if (HandleWheel(*pMsg))
            return TRUE;
        break;
    case WM_KEYDOWN:
        if (bInEdit) {
            // The edit keeps its keys; Enter takes the threshold.
            if (pMsg->wParam == VK_RETURN && m_bPanel) {
                OnConfirmFilter();
                return TRUE;
            }
            // Keys typed in the edit box skip the view's own keys, otherwise Home, End and the
            // arrows would turn pages while the user edits the number.
            return CControlBase::PreTranslateMessage(pMsg);
        }
        switch (pMsg->wParam) {
        case VK_HOME:
            TurnPage(kPageFirst);
            return TRUE;
        case VK_END:
            TurnPage(kPageLast);
            return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
            if (m_bPaged) {
                TurnPage(pMsg->wParam == VK_LEFT ? kPageColumnBack : kPageColumnForward);
                return TRUE;
            }
            break;
        case VK_PRIOR:
        case VK_NEXT:
            if (IsStepKey(*pMsg)) {
                StepHistoryDay(*pMsg);
                return TRUE;
            }
            break;
        case VK_RETURN:
            if (m_bPanel) {
                OnConfirmFilter();
                return TRUE;
            }
            break;
        case VK_BACK:
            // With the panel shown, Backspace goes past CIoViewBase to the control base.
            if (m_bPanel)
                return CControlBase::PreTranslateMessage(pMsg);
            break;
        default:
            break;
        }
        break;
    case WM_KEYUP:
        if (!bInEdit && IsStepKey(*pMsg)) {
            StepHistoryDay(*pMsg);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

bool CIoViewFenShiChaJia::HandleWheel(const MSG& Msg)
{
    // A wheel message acts once in this view, however many ways it reaches it.
    if (m_bHasLastWheel && Msg.hwnd == m_hLastWheel && Msg.time == m_dwLastWheelTime && Msg.pt.x == m_ptLastWheel.x &&
        Msg.pt.y == m_ptLastWheel.y && Msg.wParam == m_wLastWheel)
        return true;
    // The cast to short keeps the sign: 120 gives 1 step, -240 gives -2, and a movement smaller
    // than 120 gives 0.
    const int iSteps = short(HIWORD(Msg.wParam)) / WHEEL_DELTA;
    if (m_iFirst < 0 || m_iLast < 0 || m_bLoading)
        return false;
    // On the newest page there is nothing further down, so rolling that way is left to the base
    // class.
    if (m_bFollow && iSteps <= 0)
        return false;
    m_bHasLastWheel = true;
    m_hLastWheel = Msg.hwnd;
    m_dwLastWheelTime = Msg.time;
    m_ptLastWheel = Msg.pt;
    m_wLastWheel = Msg.wParam;
    // Rolling up gives positive steps but should show older deals, hence the changed sign.
    TurnPage(-iSteps);
    return true;
}

BOOL CIoViewFenShiChaJia::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The current message is fetched to get the window, time and raw position that HandleWheel
    // compares, as the handler's own arguments lack them.
    if (const MSG* pMsg = GetCurrentMessage(); pMsg && pMsg->message == WM_MOUSEWHEEL && HandleWheel(*pMsg))
        return TRUE;
    return CIoViewBase::OnMouseWheel(nFlags, zDelta, pt);
}

void CIoViewFenShiChaJia::ShowDetailDialog(CMerch* pMerch)
{
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pFrame->ShowDetailInfoDlgForMerch(1, pMerch);
}

void CIoViewFenShiChaJia::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The view passes clicks on to its two panel buttons itself. They are tested just while the
    // panel is shown, and the base class gets the click in either case.
    if (m_bPanel && m_BtnConfirm.PtInButton(point))
        m_BtnConfirm.LButtonDown();
    else if (m_bPanel && m_BtnExport.PtInButton(point))
        m_BtnExport.LButtonDown();
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewFenShiChaJia::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bPanel && m_BtnConfirm.PtInButton(point))
        m_BtnConfirm.LButtonUp();
    else if (m_bPanel && m_BtnExport.PtInButton(point))
        m_BtnExport.LButtonUp();
    CIoViewBase::OnLButtonUp(nFlags, point);
}

BOOL CIoViewFenShiChaJia::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kButtonConfirmId:
        OnConfirmFilter();
        return TRUE;
    case kButtonExportId:
        OnExportData();
        return TRUE;
    default:
        return CIoViewBase::OnCommand(wParam, lParam);
    }
}

// ---- the context menu -----------------------------------------------------------------------------------

CNewMenu* CIoViewFenShiChaJia::BuildContextMenu(CNewMenu& Menu)
{
    // Returns null when the view has no menu or it cannot be loaded. The popup returned is part of
    // Menu, so Menu must outlive its use, as OnGridRClick sees to.
    if (m_bNoMenu || !Menu.LoadMenu(kMenuTickView))
        return nullptr;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return nullptr;
    // The query exports from its panel's button; its menu shows the item greyed.
    pPopup->EnableMenuItem(kCmdExportData, MF_BYCOMMAND | MF_GRAYED);
    if (CNewMenu* pInsert = pPopup->GetSubMenu(QueryTr(L"IoViewTimeSale_710_0", L"插入内容")))
        AppendIoViewsMenu(pInsert, IsLockedSplit());
    // The parent frame is looked up just when the view has a window. In a locked layout the frame
    // takes out its own items, and copy and paste go unless the user manager reports the user-only
    // state.
    if (auto* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr) {
        if (pFrame->IsLockedSplit())
            pFrame->RemoveMenuItemsByName(pPopup, {});
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    }
    return pPopup;
}

void CIoViewFenShiChaJia::TrackContextMenu(CNewMenu* pPopup)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    // The main window owns the menu, so the chosen command is sent there first and reaches this
    // view through the command routing.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, AfxGetMainWnd());
}

void CIoViewFenShiChaJia::OnGridRClick(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    (void)pNotifyStruct;
    if (pResult)
        *pResult = 0;
    CNewMenu Menu;
    if (CNewMenu* pPopup = BuildContextMenu(Menu))
        TrackContextMenu(pPopup);
    Menu.DestroyMenu();
}

void CIoViewFenShiChaJia::OnGridClick(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    (void)pNotifyStruct;
    if (pResult)
        *pResult = 0;
}

// ---- exports ----------------------------------------------------------------------------------------

void CIoViewFenShiChaJia::OnExportDataCommand()
{
    OnExportData();
}

void CIoViewFenShiChaJia::OnExportData()
{
    if (!m_pMerchXml)
        return;
    CDialogExportSaleData Dlg;
    Dlg.SetMerch(m_pMerchXml);
    Dlg.DoModal();
}

void CIoViewFenShiChaJia::OnDayTicksCommand(UINT nID)
{
    // The message map sends a whole range of commands here, and the others in it do nothing.
    if (nID == kCmdExportDayTicks)
        ExportDayTicks();
}

bool CIoViewFenShiChaJia::CollectDayTicksForExport(CArray<CTick, const CTick&>& aTicks, CString& StrCaption) const
{
    aTicks.RemoveAll();
    // The export is for history views. It reads the merchandise's own series and not the list held
    // for the table, so it does not depend on the page shown.
    if (!m_bHistory || !m_pMerchXml || !m_pMerchXml->m_pMerchTimeSales)
        return false;
    const CTickArray& aSeries = m_pMerchXml->m_pMerchTimeSales->m_Ticks;
    const int n = int(aSeries.GetSize());
    if (n <= 0)
        return false;
    const CMarketIOCTimeInfo& Day = m_TrendTradingDayInfo.GetTimeInfo();
    const int iFirst = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aSeries, CMsTime(Day.m_TimeInit));
    const int iLast = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(aSeries, CMsTime(Day.m_TimeEnd, 999));
    if (iFirst < 0 || iLast < iFirst || iLast >= n)
        return false;
    // The threshold is applied here again, so the export holds the same deals as the filtered
    // table. If none pass, the result is false and ExportDayTicks tells the user instead of
    // writing an empty sheet.
    for (int i = iFirst; i <= iLast; ++i)
        if (m_fThreshold <= 0 || aSeries[i].m_fVolume >= m_fThreshold)
            aTicks.Add(aSeries[i]);
    const int iDate = GetGmtDate(Day.m_TimeTradingDay);
    // The date is one number with the year in front, then two digits each for month and day; the
    // divisions and remainders take it apart.
    StrCaption.Format(L"%04d年%02d月%02d日", iDate / 10000, iDate / 100 % 100, iDate % 100);
    return aTicks.GetSize() > 0;
}

void CIoViewFenShiChaJia::ExportTicksToExcel(CMerch* pMerch, const CArray<CTick, const CTick&>& aTicks,
                                             const CString& StrCaption, bool bShort)
{
    ExportTimeSaleToExcel(pMerch, aTicks, StrCaption, bShort ? 1 : 0);
}

void CIoViewFenShiChaJia::TellNoTicksToExport()
{
    TellNothingToExport(GetSafeHwnd());
}

void CIoViewFenShiChaJia::ExportDayTicks()
{
    CArray<CTick, const CTick&> aTicks;
    CString StrCaption;
    if (CollectDayTicksForExport(aTicks, StrCaption))
        ExportTicksToExcel(m_pMerchXml, aTicks, StrCaption, BeShortShow() != FALSE);
    else
        TellNoTicksToExport();
}

// ---- XML ------------------------------------------------------------------------------------------

bool CIoViewFenShiChaJia::FromXml(TiXmlElement* pElement)
{
    // An element of another name or another view type is refused before anything in the view is
    // changed.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2T(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    CMerch* pBefore = m_pMerchXml;
    FromXmlSimple(pElement);  // tab names, relations, colours and fonts
    // The pointer from before is put back after the common part was read. OnVDataMerchChanged
    // compares with it, and would skip the change if the new merchandise already stood there.
    m_pMerchXml = pBefore;
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(CA2T(pszCode, CP_UTF8)) : CString();
    if (const char* pszTitle = pElement->Attribute("ShowTitle"))
        m_bShowTitle = std::atoi(pszTitle) != 0 ? 1 : 0;
    // The threshold is read back as the view wrote it; a text that is no threshold keeps none.
    if (const char* pszFilter = pElement->Attribute("filter")) {
        float fValue = 0;
        CString StrFilter(CA2T(pszFilter, CP_UTF8));
        StrFilter.Trim();
        // "1000.000000" loses its zeros and then the dot and becomes "1000". A text without a dot
        // is left alone, since trimming would turn "1000" into "1".
        const int iDot = StrFilter.Find(L'.');
        if (iDot >= 0)  // "%f" writes six decimals: trailing zeros and a bare dot go
            StrFilter.TrimRight(L'0'), StrFilter.TrimRight(L'.');
        m_fThreshold = CDlgFilterTimeSale::ParseFilterValue(StrFilter, fValue) ? fValue : 0;
        if (::IsWindow(m_EditThreshold.GetSafeHwnd()))
            m_EditThreshold.SetWindowText(CDlgFilterTimeSale::FormatFilterValue(m_fThreshold));
    }
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            if (!pMerchs->FindMerch(StrCode, iMarketId, pMerch))
                pMerch = nullptr;
    // A merchandise that was not found is passed as null, and the call then keeps the present one.
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    // If the merchandise did not change, its deals are still held and have to be filtered by the
    // threshold just read.
    if (m_fThreshold > 0)
        ApplyFilter();
    if (m_hWnd)
        RecalcLayout();
    return true;
}

CString CIoViewFenShiChaJia::ToXml()
{
    // The element goes through TinyXML, so every attribute is escaped.
    TiXmlDocument Doc;
    {
        const CString StrSimple = ToXmlSimple();
        Doc.Parse(std::string(CT2A(StrSimple, CP_UTF8)).c_str());
    }
    TiXmlElement* pElement = Doc.RootElement();
    // If the common part cannot be parsed it is returned as it is, without the threshold and the
    // title setting.
    if (!pElement)
        return ToXmlSimple();
    CStringA StrFilter;
    // Six decimals are written here, which is the form that FromXml shortens again.
    StrFilter.Format("%f", double(m_fThreshold));
    pElement->SetAttribute("filter", StrFilter.GetString());
    pElement->SetAttribute("ShowTitle", m_bShowTitle ? 1 : 0);
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("\n");
    Doc.Accept(&Printer);
    return CString(CA2T(Printer.CStr(), CP_UTF8));
}

CString CIoViewFenShiChaJia::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}

// ---- activation and redraw --------------------------------------------------------------------------

void CIoViewFenShiChaJia::OnIoViewActive()
{
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    // Requests that were passed over earlier are sent now that the view is active.
    RequestLastIgnoredReqData();
    // The focus goes to the grid when it is visible, which is not the case during a loading.
    if (::IsWindow(m_Grid.GetSafeHwnd()) && m_Grid.IsWindowVisible())
        m_Grid.SetFocus();
}

void CIoViewFenShiChaJia::OnIoViewDeactive()
{
    m_bActive = FALSE;
}

void CIoViewFenShiChaJia::LockRedraw()
{
    // Locking again while locked is skipped, so the base class sees one lock for one unlock.
    if (m_bLockRedraw)
        return;
    CIoViewBase::LockRedraw();
}

void CIoViewFenShiChaJia::UnLockRedraw()
{
    if (!m_bLockRedraw)
        return;
    CIoViewBase::UnLockRedraw();
    // The grid is a window of its own and may have missed painting during the lock, so it is told
    // to repaint.
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
}

bool CIoViewFenShiChaJia::UiNotifyUpdate()
{
    if (::IsWindow(m_Grid.GetSafeHwnd())) {
        // The present style is applied again before the rows are refreshed, so the table is filled
        // into columns already set up. RedrawWindow then paints the grid at once, while the view
        // waits for its next paint message.
        SetShowStyle(m_iShowStyle);
        RefreshTable();
        m_Grid.RedrawWindow();
        SetPanelTexts();
    }
    if (m_hWnd)
        Invalidate();
    return false;
}
