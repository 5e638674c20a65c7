// The intraday view's data road: the merchandise, the requests, the listener callbacks, the
// reference price and the flat minutes before the first trade.
#include "ioview/trend/IoViewTrend.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

using tickview::Tr;

// ---- hooks into the rest of the view ------------------------------------------------------------

bool CIoViewTrend::IsOfflineLogin() const
{
    // Without a centre manager the answer is false, so NeedFillBeforeFirstTrade treats such a view
    // as online.
    CAbsCenterManager* p = GetCenterManager();
    return p && p->IsOfflineLogin();
}

// ---- requests ----------------------------------------------------------------------------------------

DWORD CIoViewTrend::SendTrendRequest(CMmiCommBase& Req)
{
    return DoRequestViewData(Req, 0, 1);
}

void CIoViewTrend::SendLandMineRequest(CMmiNewsReqLandMine& Req)
{
    // Without a centre manager the request is dropped; nothing here keeps it for a later try.
    if (CAbsCenterManager* p = GetCenterManager())
        p->RequestData(Req, -1);
}

// The time the view counts as "now": the stored history time for a history view, the server's time
// otherwise. OnVDataForceUpdate compares it with the open, so a history view is measured against
// its own day.
CGmtTime CIoViewTrend::GetTrendNow()
{
    if (m_bHistoryTrend)
        return m_TimeHistory;
    CGmtTime Now;
    GetNowServerTime(Now);
    return Now;
}

void CIoViewTrend::SendLandMine(T_MerchNodeUserData* pData)
{
    // The request date is computed from the trading day, so nothing is sent before that day has
    // been set up.
    if (!pData || !pData->m_pMerchNode || !pData->m_TrendTradingDayInfo.m_bInit)
        return;
    CMmiNewsReqLandMine Req;
    Req.m_iMarketId = pData->m_pMerchNode->GetMarketId();
    Req.m_StrMerchCode = pData->m_pMerchNode->GetCode();
    Req.m_iIndexInfo = 4;
    Req.m_iCount = 200;
    Req.m_iInfoType = 2;
    // A day (86400 seconds) is added before the date is taken, so the text is the midnight after
    // the trading day. The date is a yyyymmdd number: trading day 20240315 gives 20240316, which
    // the divisions split into 2024, 3 and 16 for "2024-03-16 00:00:00".
    const int iDate = GetGmtDate(pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeTradingDay + CGmtTimeSpan(86400));
    Req.m_StrUpdateTime.Format(L"%04d-%02d-%02d 00:00:00", iDate / 10000, iDate / 100 % 100, iDate % 100);
    SendLandMineRequest(Req);
}

void CIoViewTrend::RequestViewData()
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        if (!pData)
            continue;
        CMerch* pMerch = pData->m_pMerchNode;
        if (!pMerch)
            return;
        CMmiReqRealtimePrice ReqPrice;
        ReqPrice.m_iMarketId = pMerch->GetMarketId();
        ReqPrice.m_StrMerchCode = pMerch->GetCode();
        SendTrendRequest(ReqPrice);
        // Raised to at least 1 here because the front count below is computed from it.
        if (m_iTrendDayCount < 1)
            m_iTrendDayCount = 1;
        CMmiReqMerchKLine ReqKLine;
        ReqKLine.m_eKLineTypeBase = EKTBDay;
        ReqKLine.m_eReqTimeType = ERTYFrontCount;
        ReqKLine.m_iMarketId = pMerch->GetMarketId();
        ReqKLine.m_StrMerchCode = pMerch->GetCode();
        ReqKLine.m_TimeSpecify = GmtTimeFromDate(GetGmtDate(pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose));
        // One day line more than the days on show: a count of 1 asks for 2 lines, a count of 5 for
        // 6.
        ReqKLine.m_iFrontCount = m_iTrendDayCount + 1;
        SendTrendRequest(ReqKLine);
        RequestTrendKLine(pData);
        // The view holds a single mine map and fills it from the main merchandise alone, so the
        // other records ask for none.
        if (i == 0)
            SendLandMine(pData);
    }
    RequestAuxData();
}

// ---- merchandise -------------------------------------------------------------------------------------

void CIoViewTrend::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // The same merchandise again, or one the view refuses, changes nothing. A null merchandise
    // replacing a real one passes this test, but then only empties the mine map.
    if (pMerch == m_pMerchXml || (pMerch && !CanChangeToMerch(pMerch)))
        return;
    // Emptied before the switch so that no mark of the former merchandise is drawn on the new one;
    // the map is filled again further down.
    m_mapLandMine.clear();
    if (pMerch) {
        CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
        // The first test made sure that m_pMerchXml was a different merchandise, so equality now
        // shows that the base class has taken the new one. If it has not, none of the set-up below
        // may run.
        if (pMerch != m_pMerchXml || !GetCenterManager())
            return;
        int iReused = 0;
        T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, &iReused);
        if (!pData)
            return;
        pData->m_pMerchNode = pMerch;
        pData->m_eTimeIntervalFull = ENTIMinute;
        SetupTradingDay(pData, true);
        for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
            if (m_aSmartAttendMerchs[i].m_pMerch == pMerch)
                m_aSmartAttendMerchs[i].m_bCurrent = TRUE;
        const CString StrTitle = pMerch->m_MerchInfo.m_StrMerchCnName + L" " + pMerch->GetCode() + L" ";
        if (m_bShowTopToolBar)
            SetTitleButtonCaption(StrTitle);
        if (m_pRegionMain)
            m_pRegionMain->SetTitle(StrTitle);
        ResetTradingSessions();
        // A reused record keeps its curves: a second price line would be drawn over the first.
        if (!m_pCurvePrice && m_pRegionMain && pData->m_pKLinesShow) {
            // Price and average are created as a pair, so testing m_pCurvePrice covers both. They
            // attach to the same m_pKLinesShow nodes, and one refresh of those nodes therefore
            // feeds both lines; the drawer's second argument, 0 or 1, tells them apart.
            m_pCurvePrice = m_pRegionMain->CreateCurve(0x108103);
            m_pCurvePrice->SetTitle(Tr(L"IoViewTrend_88_0", L" 分时走势"));
            m_pCurvePrice->SetColor(GetIoViewColor(ESCPriceLine));
            m_pDrawerPrice = new CChartDrawer(this, 0);
            m_pCurvePrice->AttatchDrawer(m_pDrawerPrice);
            m_pCurvePrice->AttatchNodes(pData->m_pKLinesShow);
            m_pCurveAvg = m_pRegionMain->CreateCurve(0x140100);
            m_pCurveAvg->SetTitle(Tr(L"IoViewTrend_89_0", L"均线"));
            m_pCurveAvg->SetColor(GetIoViewColor(E_SysColor(1)));
            m_pCurveAvg->AttatchDrawer(new CChartDrawer(this, 1));
            m_pCurveAvg->AttatchNodes(pData->m_pKLinesShow);
        }
        // A flag of 0 or more means that an indicator is waiting for a chart to be added to. It is
        // reset to -1 before AddIndex, so a later change of merchandise does not add the indicator
        // a second time.
        if (m_iPendingFlag >= 0) {
            m_iPendingFlag = -1;
            AddIndex(m_pPendingRegion, m_StrPendingIndex, 1, true);
        }
        CreateTrendBtns();
        UpdateAuctionTitleButton();
        LayoutTrendBtns(TRUE);
        // Runs the callback by hand to show the bars already held, without waiting for the next
        // update. The handler ignores its second argument.
        OnVDataMerchKLineUpdate(pMerch, 0);
        m_mapLandMine = ToTrendLandMines(pMerch->m_mapLandMine);
        if (m_hWnd) {
            // The minute timer ticks every 60 seconds, the mine timer every 600 seconds, which is
            // ten minutes. A history view starts no mine timer.
            KillTimer(kTimerMinute);
            SetTimer(kTimerMinute, 60000, nullptr);
            if (!m_bHistoryTrend)
                SetTimer(kTimerLandMine, 600000, nullptr);
        }
        SetCurveTitle(pData);
        UpdateAxisSize(0);
        OnCurvesChanged();
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            PostMessage(WM_PAINT);
    }
}

// Returns true for the three timers handled here even when there was nothing to do, and false for
// other ids so that the caller can deal with them.
bool CIoViewTrend::OnTrendCoreTimer(UINT_PTR nIdEvent)
{
    if (nIdEvent != kTimerMinute && nIdEvent != kTimerLandMine && nIdEvent != kTimerApplySubChart)
        return false;
    if (!GetCenterManager() || !m_pMerchXml)
        return true;
    T_MerchNodeUserData* pMain = GetMainData();
    if (nIdEvent == kTimerMinute) {
        // The tick brings no data: it runs the update again on the bars already held, and only
        // while the main merchandise is in session.
        if (pMain && IsInTradeSession(pMain->m_pMerchNode))
            OnVDataMerchKLineUpdate(pMain->m_pMerchNode, 0);
    } else if (nIdEvent == kTimerLandMine) {
        // The history test is repeated because the timer may still be running from a time when the
        // view was live.
        if (!m_bHistoryTrend && pMain && pMain->m_TrendTradingDayInfo.m_bInit && IsNowInTradeTimes(m_pMerchXml, 1))
            SendLandMine(pMain);
    } else if (m_pRegionMain && pMain) {
        // This timer works once: it is killed after the button kind has been applied. While the
        // main region or main record does not exist, this branch is not reached and the timer goes
        // on ticking, which gives another try.
        ApplyTrendBtnKind(TRUE);
        if (m_hWnd)
            KillTimer(kTimerApplySubChart);
    }
    return true;
}

// ---- listener ----------------------------------------------------------------------------------------

void CIoViewTrend::OnVDataForceUpdate()
{
    if (!m_pRegionMain)
        return;
    if (T_MerchNodeUserData* pMain = GetMainData()) {
        const CGmtTime Open = pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen;
        const CGmtTime Now = GetTrendNow();
        // The data is for another day when the time lies before the open or more than 86399
        // seconds after it. With an open at 09:30:00, the day holds until 09:29:59 the next
        // morning. Old data is cleared first, then the new day and its sessions are set up, and
        // only then are bars processed.
        if (Now < Open || Now > Open + CGmtTimeSpan(86399)) {
            ClearLocalData(1);
            SetupTradingDay(pMain, false);
            ResetTradingSessions();
            OnVDataMerchKLineUpdate(pMain->m_pMerchNode, 0);
        }
    }
    CIoViewChart::OnVDataForceUpdate();
    // Comes after the day check because the day-line request takes its time from the trading day's
    // close.
    RequestViewData();
    m_pRegionMain->SetDrawFlag(ERDFAll);
    ReDrawAysnc();
}

// Passes new bars to every record that shows pMerch; the loop goes on after a match because
// several records may hold the same merchandise. Record 0 is the main one and also refreshes the
// cross-hair data and the auxiliary curves. The others are redrawn only if their update reports a
// change.
void CIoViewTrend::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue)
{
    (void)dwValue;
    if (!pMerch)
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        if (!pData || pData->m_pMerchNode != pMerch)
            continue;
        SetCurveTitle(pData);
        if (i == 0) {
            if (UpdateMainMerchKLine(pData)) {
                RefreshCrossData();
                ReDrawAysnc();
            }
            // Runs even when the main bars report no change, since the auxiliary curves have data
            // of their own.
            UpdateAuxCurves();
        } else if (UpdateSubMerchKLine(pData)) {
            ReDrawAysnc();
        }
    }
}

void CIoViewTrend::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch)
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        if (!pData || pData->m_pMerchNode != pMerch)
            continue;
        // Kept to see whether RecalcPrice moves the reference price. Percentages are measured from
        // it, so a move calls for a redraw even if no bar has changed.
        const float fOld = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
        pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
        if (pData->m_TrendTradingDayInfo.GetPrevReferPrice() != fOld)
            ReDrawAysnc();
        if (i == 0 && GetCurTrendKind() == kTrendKindAuction && pMerch->m_pRealtimePrice)
            RequestAuxData();
        SetCurveTitle(pData);
        // Before the first trade there are no traded bars to set off the K-line update, so a price
        // update does it for the main record.
        if (i == 0 && NeedFillBeforeFirstTrade())
            OnVDataMerchKLineUpdate(pMerch, 0);
    }
}

void CIoViewTrend::OnVDataLandMineUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // Converted before the comparison because the view keys its mines by time text. An equal
    // result ends here and saves a full repaint.
    TrendLandMineMap Mines = ToTrendLandMines(pMerch->m_mapLandMine);
    if (Mines == m_mapLandMine)
        return;
    m_mapLandMine = std::move(Mines);
    T_MerchNodeUserData* pMain = GetMainData();
    if (m_pRegionMain && pMain && pMain->m_pMerchNode) {
        m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            Invalidate(TRUE);
    }
}

void CIoViewTrend::OnVDataClientTradeTimeUpdate()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pMerchNode)
        return;
    // The session times themselves have changed, so the day and its sessions are rebuilt before
    // the requests that depend on them. The base class version is called directly, as this class's
    // own OnVDataForceUpdate would run its day check again and send the requests itself.
    SetupTradingDay(pMain, true);
    ResetTradingSessions();
    CIoViewChart::OnVDataForceUpdate();
    RequestViewData();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    ReDrawAysnc();
}

void CIoViewTrend::OnVDataGeneralNormalUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    if (!IsBenchmarkIndex(pMerch))
        return;
    // The ratio curve is refreshed whatever sub-chart is chosen; the other curves only if their
    // kind is the current one.
    UpdateRatioCurve();
    if (GetCurTrendKind() == kTrendKindLongShort)
        UpdateLongShortCurve();
    else if (GetCurTrendKind() == kTrendKindRiseFall)
        UpdateRiseFallCurves();
    ReDrawAysnc();
}

void CIoViewTrend::OnVDataMerchTrendIndexUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml || !IsStock(pMerch))
        return;
    // Only the chosen sub-chart is refreshed. With another kind selected nothing visible has
    // changed, so there is no redraw.
    if (GetCurTrendKind() == kTrendKindVolRatio)
        UpdateVolumeRatioCurve();
    else if (GetCurTrendKind() == kTrendKindBuySell)
        UpdateBuySellForceCurves();
    else
        return;
    ReDrawAysnc();
}

void CIoViewTrend::OnVDataMerchAuctionUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml || !IsStockReportType(GetMerchKind(pMerch)) ||
        GetCurTrendKind() != kTrendKindAuction)
        return;
    UpdateAuctionNodes();
    ReDrawAysnc();
}

void CIoViewTrend::OnVDataFormulaChanged(int eUpdateType, const CString& StrName)
{
    CIoViewChart::OnVDataFormulaChanged(eUpdateType, StrName);
    // Runs the main update again on the bars already held, so that the new formula takes effect. A
    // null m_pMerchXml makes the handler return at once.
    OnVDataMerchKLineUpdate(m_pMerchXml, 0);
    if (eUpdateType == 1 || StrName == m_StrSubIndexName)
        ValidateSubIndexName();
}

bool CIoViewTrend::UiNotifyUpdate()
{
    if (m_pCurvePrice)
        m_pCurvePrice->SetTitle(Tr(L"IoViewTrend_88_0", L" 分时走势"));
    if (m_pCurveAvg)
        m_pCurveAvg->SetTitle(Tr(L"IoViewTrend_89_0", L"均线"));
    UpdateTrendBtnCaptions();
    return CIoViewChart::UiNotifyUpdate();
}

void CIoViewTrend::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewChart::SkinNotifyUpdate(eUpdate);
    // The lines keep the colours they were made with: a new skin or colour scheme gives them
    // the view's new ones (the white skin's price line is blue, the black skin's white).
    if (m_pCurvePrice)
        m_pCurvePrice->SetColor(GetIoViewColor(ESCPriceLine));
    if (m_pCurveAvg)
        m_pCurveAvg->SetColor(GetIoViewColor(E_SysColor(1)));
    // The leading curve uses the same colour entry as the average line, so the two change
    // together.
    if (m_pLeadCurve)
        m_pLeadCurve->SetColor(GetIoViewColor(E_SysColor(1)));
    if (int(eUpdate) == 2)
        SetTrendBtnColors();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate();
}

void CIoViewTrend::OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData)
{
    if (pData && pData == GetMainData())
        ScheduleNodeDataRequest();
}

// ---- reference price and the minutes before the first trade ---------------------------------------

float CIoViewTrend::GetTrendReferPrice()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain)
        return 0;
    const float p = pMain->m_TrendTradingDayInfo.GetPrevReferPrice();
    CMerch* pMerch = pMain->m_pMerchNode;
    // The trading day's own price comes first. Only a live view that has 0 there falls back on the
    // live quote: the previous settlement for ERTFuturesCn, the previous close for other kinds. A
    // result of 0 means that no reference is known, and callers test for it.
    if (m_bHistoryTrend || p != 0 || !pMerch || !pMerch->m_pRealtimePrice)
        return p;
    return GetMerchKind(pMerch) == ERTFuturesCn ? pMerch->m_pRealtimePrice->GetPreSettle()
                                               : pMerch->m_pRealtimePrice->m_fPricePrevClose;
}

// Gives the price from which a curve's percentages are measured. fBase starts as the invalid
// marker and keeps it on the early exits; a base of 0 also returns FALSE, since it cannot serve as
// a divisor.
BOOL CIoViewTrend::GetCurvePercentBase(CChartCurve* pCurve, float& fBase)
{
    fBase = CChartCurve::GetInvalidPriceBaseYValue();
    if (!pCurve || GetAxisYType() != 1)
        return FALSE;
    // A curve with this flag has no base of its own and borrows that of the main region's
    // dependent curve.
    if (pCurve->CheckFlag(ECFIndexBase)) {
        pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
        if (!pCurve)
            return FALSE;
    }
    CNodeSequence* pNodes = pCurve->GetNodes();
    auto* pData = pNodes ? static_cast<T_MerchNodeUserData*>(pNodes->GetUserData()) : nullptr;
    if (!pData)
        return FALSE;
    // The main record goes through GetTrendReferPrice to gain its fallback on the live quote;
    // other records have only their trading day's price.
    fBase = pData == GetMainData() ? GetTrendReferPrice() : pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    return fBase != 0;
}

BOOL CIoViewTrend::NeedFillBeforeFirstTrade()
{
    T_MerchNodeUserData* pMain = GetMainData();
    CMerch* pMerch = pMain ? pMain->m_pMerchNode : nullptr;
    if (!pMerch || m_bHistoryTrend || IsOfflineLogin() || GetTrendReferPrice() <= 0)
        return FALSE;
    const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice;
    // An open and a high that are both 0 are read as "no trade yet"; once either is set, the flat
    // minutes are no longer wanted.
    if (!pPrice || pPrice->m_fPriceOpen != 0 || pPrice->m_fPriceHigh != 0)
        return FALSE;
    CGmtTime Now;
    GetNowServerTime(Now);
    // The first minute must be over: with an open at 09:30:00 the answer is still FALSE at
    // 09:30:59 and becomes TRUE at 09:31:00.
    return Now.GetTime() > pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.GetTime() + 59;
}

// Adds one flat bar at the reference price for each session minute up to now, within the time
// range that the chart covers.
void CIoViewTrend::FillBeforeFirstTrade()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pMerchNode || !pMain->m_TrendTradingDayInfo.m_bInit)
        return;
    const float p = GetTrendReferPrice();
    if (p == 0)
        return;
    CGmtTime Now;
    GetNowServerTime(Now);
    CGmtTime Start, End;
    if (!GetTrendDataTimeRange(Start, End))
        return;
    const CMarketIOCTimeInfo& Day = pMain->m_TrendTradingDayInfo.m_MarketIOCTime;
    CArray<CKLine, const CKLine&>& aBars = pMain->m_aSourceKLines;
    // Bars from before the open, such as those of earlier days, do not stop the filling.
    for (INT_PTR i = 0; i < aBars.GetSize(); ++i)
        if (aBars[i].m_TimeCurrent >= Day.m_TimeOpen)
            return;  // traded minutes are there already
    // The size stays as it is; the call sets the growth step to 500, so that adding bars one by
    // one does not reallocate the array time after time.
    aBars.SetSize(aBars.GetSize(), 500);
    const int64_t iNow = Now.GetTime(), iStart = Start.GetTime(), iEnd = End.GetTime();
    // The times are pairs of open and close, and a last entry without a partner is ignored. Both
    // ends count: for a session from 09:30 to 11:30, at 10:00:20 the bars run from 09:30 to 10:00,
    // which makes 31.
    for (INT_PTR s = 0; s + 1 < Day.m_aOCTimes.GetSize(); s += 2) {
        int64_t t = Day.m_aOCTimes[s].GetTime();
        const int64_t iClose = Day.m_aOCTimes[s + 1].GetTime();
        for (; t <= iClose && t <= iNow; t += 60) {
            if (t < iStart)
                continue;
            // Times only rise from here, so once one lies past the range the later sessions can be
            // left out too.
            if (t > iEnd)
                return;
            CKLine k;
            k.m_TimeCurrent = CGmtTime(t);
            // Price and average are equal, so both lines run flat along the reference price.
            k.m_fPriceClose = k.m_fPriceAvg = p;
            aBars.Add(k);
        }
        if (t > iNow)
            return;
    }
}

void CIoViewTrend::UpdateBeforeFirstTrade()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !NeedFillBeforeFirstTrade())
        return;
    FillBeforeFirstTrade();
    if (pMain->m_aSourceKLines.GetSize() == 0)
        return;
    CGmtTime Now;
    GetNowServerTime(Now);
    // The order matters: the full bars come from the source bars, the indicators are calculated on
    // the full bars, and UpdateShowData then brings the result to the shown nodes. The flags come
    // last because they are written into those shown nodes.
    FillTrendKLines(pMain, Now, pMain->m_aSourceKLines.GetData(), int(pMain->m_aSourceKLines.GetSize()));
    const int n = int(pMain->m_aKLinesFull.GetSize());
    for (int i = 0; i < pMain->GetIndexParamNum(); ++i)
        if (T_IndexParam* pParam = pMain->GetIndexParam(i))
            CalcIndexCurves(pParam->pRegion, pMain, pParam, 0, n);
    if (!pMain->UpdateShowData(0, n))
        return;
    // Flags every shown indicator node from index 0, whereas MarkBeforeFirstTradeIndexNodes starts
    // at the first bar of the trading day.
    for (int i = 0; i < pMain->GetIndexParamNum(); ++i)
        if (T_IndexParam* pParam = pMain->GetIndexParam(i))
            for (INT_PTR k = 0; k < pParam->aIndexLines.GetSize(); ++k)
                if (CIndexNodeList* l = pParam->aIndexLines[k]; l && l->m_pNodesShow)
                    for (int j = 0; j < l->m_pNodesShow->GetSize(); ++j)
                        l->m_pNodesShow->GetNodes()[j].m_dwFlag |= kNodeBeforeFirstTrade;
}

void CIoViewTrend::MarkBeforeFirstTradeIndexNodes()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pMerchNode || !NeedFillBeforeFirstTrade())
        return;
    const CGmtTime Open = pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen;
    // k becomes the index of the first full bar at or after the open: with 241 bars of an earlier
    // day in front it is 241. It is then used as an index into the shown indicator nodes, so these
    // have to line up with the full bars. Without such a bar nothing is flagged.
    int k = -1;
    for (INT_PTR i = 0; i < pMain->m_aKLinesFull.GetSize() && k < 0; ++i)
        if (pMain->m_aKLinesFull[i].m_TimeCurrent >= Open)
            k = int(i);
    if (k < 0)
        return;
    for (int i = 0; i < pMain->GetIndexParamNum(); ++i)
        if (T_IndexParam* pParam = pMain->GetIndexParam(i))
            for (INT_PTR n = 0; n < pParam->aIndexLines.GetSize(); ++n)
                if (CIndexNodeList* l = pParam->aIndexLines[n]; l && l->m_pNodesShow)
                    for (int j = k; j < l->m_pNodesShow->GetSize(); ++j)
                        l->m_pNodesShow->GetNodes()[j].m_dwFlag |= kNodeBeforeFirstTrade;
}

DWORD CIoViewTrend::GetCurrentIOCTime(CMarketIOCTimeInfo& Info)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pMerchNode)
        return 0;
    // Info is filled even when the day is not set up yet, and the return value of 1 or 0 tells the
    // two cases apart. Without a main merchandise Info is left untouched.
    Info = pMain->m_TrendTradingDayInfo.m_MarketIOCTime;
    return pMain->m_TrendTradingDayInfo.m_bInit ? 1 : 0;
}
