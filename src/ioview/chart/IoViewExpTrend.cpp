// The index trend view: binding to the index of a merchandise, its requests, the day's bars
// laid on the session minutes, the value ranges, the minute refresh, the cross keys, the
// commands and region-title buttons, persistence and the frame title.
#include "ioview/chart/IoViewExpTrend.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/trend/IoViewTrend.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>

// Lets MFC create the view from its runtime class, which needs the constructor without arguments.
IMPLEMENT_DYNCREATE(CIoViewExpTrend, CIoViewChart)

BEGIN_MESSAGE_MAP(CIoViewExpTrend, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND_RANGE(32781, 32880, &CIoViewExpTrend::OnExpTrendCommand)
ON_COMMAND_RANGE(33497, 33531, &CIoViewExpTrend::OnExpTrendCommand)
ON_MESSAGE(CIoViewExpTrend::kMsgRegionTitle, &CIoViewExpTrend::OnRegionTitleMsg)
END_MESSAGE_MAP()

namespace {

using tickview::Tr;

// The step from one bar slot to the next in FillShowBars, in the seconds that CGmtTime::GetTime
// counts.
constexpr int64_t kExpMinute = 60;

}  // namespace

CIoViewExpTrend::CIoViewExpTrend() : CChartRegionViewParam(nullptr)
{
    // The chart base's intraday paths (left value axis and all); GetChartType answers 3.
    m_iChartType = 0;
    // The view hands itself out as the regions' parameter and draw interface, so the regions must
    // not outlive it.
    m_pView = this;
    m_pRegionViewParam = this;
    m_pRegionDrawNotify = this;
    // The regions take the whole client area: no chart tool bars over them.
    m_bShowTopToolBar = false;
    m_bShowIndexToolBar = false;
}

CIoViewExpTrend::~CIoViewExpTrend()
{
    // The regions call this view's region interfaces while their curves and nodes go: free
    // them while those parts of the view still live.
    while (m_MerchParamArray.GetSize() > 0)
        RemoveMerchNodeUserData(0);
    FreeRegions();
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewExpTrend::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CIoViewChart::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CIoViewExpTrend::OnDestroy()
{
    ReleaseMemDC();
    CIoViewChart::OnDestroy();
    // OnVDataMerchChanged writes through this pointer whenever it is set, so it is cleared once
    // the window is going.
    m_pCellAmountTitle = nullptr;
    m_bFloatInited = false;
}

// ---- the index ------------------------------------------------------------------------------------

CMerch* CIoViewExpTrend::GetAccordExpMerch(CMerch* pMerch)
{
    if (!pMerch || !GetCenterManager())
        return nullptr;
    return FindAccordExpMerch(pMerch);
}

bool CIoViewExpTrend::IsFutureIndex() const
{
    const T_MerchNodeUserData* p = GetMainData();
    // Falls back to the bound index while there is no main record, so the question can be answered
    // before the data is set up.
    const CMerch* pMerch = p && p->m_pMerchNode ? p->m_pMerchNode : m_pMerchXml;
    return pMerch && CReportScheme::IsFuture(pMerch->GetReportType());
}

void CIoViewExpTrend::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // A repeated notice for the same merchandise changes nothing. A different one that maps to the
    // index already shown is turned away further down, so the chart is not rebuilt for it.
    if (!pMerch || pMerch == m_pMerchBound)
        return;
    // Noted before the lookup, so a merchandise without an index is not looked up again until
    // another one has come between.
    m_pMerchBound = pMerch;
    CMerch* pIndex = GetAccordExpMerch(pMerch);
    if (!pIndex || pIndex == m_pMerchXml)
        return;
    m_pMerchXml = pIndex;
    m_iMarketIdXml = pIndex->GetMarketId();
    m_StrMerchCodeXml = pIndex->GetCode();
    // The attention list is replaced, not extended: the view follows the index and not the
    // merchandise that led to it.
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pIndex, kAttendFlags, TRUE));
    if (!GetCenterManager())
        return;
    int iReused = 0;
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(pIndex, true, &iReused);
    if (!pData)
        return;
    pData->m_pMerchNode = pIndex;
    pData->m_eTimeIntervalFull = ENTIMinute;
    // The index's own trading hours: a bound contract's (a night session) are not the index's.
    CGmtTime Now;
    GetNowServerTime(Now);
    CMarketIOCTimeInfo Info;
    // The prices and the hold are recalculated after Set, so that they belong to the day just
    // stored. If no trading day is found, the day info stays as it was.
    if (pIndex->m_Market.GetRecentTradingDay(Now, Info, pIndex, 0)) {
        pData->m_TrendTradingDayInfo.Set(pIndex, Info);
        pData->m_TrendTradingDayInfo.RecalcPrice(*pIndex);
        pData->m_TrendTradingDayInfo.RecalcHold(*pIndex);
    }
    if (m_pRegionMain)
        m_pRegionMain->SetTitle(pIndex->m_MerchInfo.m_StrMerchCnName);
    if (m_pCellAmountTitle)
        m_pCellAmountTitle->SetText(IsFutureIndex() ? Tr(L"IoViewExpTrend_280_0", L" 持仓量")
                                                    : Tr(L"IoViewExpTrend_281_0", L" 金额"));
    // The curves are made once: a reused record or an existing price curve skips the block. Both
    // curves read the same bars, and the drawer's second argument, 0 or 1, tells price from
    // average.
    if (!iReused && !m_pCurvePrice && m_pRegionMain && pData->m_pKLinesShow) {
        m_pCurvePrice = m_pRegionMain->CreateCurve(0x8103);
        m_pCurvePrice->SetTitle(Tr(L"IoViewExpTrend_88_0", L" 分时走势"));
        m_pCurvePrice->SetColor(GetIoViewColor(ESCPriceLine));
        m_pDrawerPrice = new CChartDrawer(this, 0);
        m_pCurvePrice->AttatchDrawer(m_pDrawerPrice);
        m_pCurvePrice->AttatchNodes(pData->m_pKLinesShow);
        m_pCurveAvg = m_pRegionMain->CreateCurve(0x40100);
        m_pCurveAvg->SetTitle(Tr(L"IoViewExpTrend_89_0", L"均线"));
        m_pCurveAvg->SetColor(GetIoViewColor(ESCText));
        m_pCurveAvg->AttatchDrawer(new CChartDrawer(this, 1));
        m_pCurveAvg->AttatchNodes(pData->m_pKLinesShow);
    }
    // DoFromXml leaves an indicator waiting here when the view is restored before an index is
    // bound; a mark of -1 means that none waits. It is added before the bar update below, which
    // then calculates it with the rest.
    if (m_iPendingMark >= 0) {
        m_iPendingMark = -1;
        AddIndex(m_pPendingRegion, m_StrPendingIndex, 1, true);
    }
    // Shows the minute bars the index already holds, without waiting for a reply to a request.
    OnVDataMerchKLineUpdate(pIndex, 0);
    // A timer needs the window, so binding without one leaves the minute refresh off.
    if (m_hWnd) {
        KillTimer(kTimerRefresh);
        SetTimer(kTimerRefresh, kRefreshPeriod, nullptr);
    }
    SetChildFrameTitle();
}

// ---- requests ---------------------------------------------------------------------------------------

DWORD CIoViewExpTrend::SendExpTrendRequest(CMmiCommBase& Req)
{
    return DoRequestViewData(Req, 0, 1);
}

// Asks for three things per record: day bars, the realtime price and the day's minute bars. The
// spans come from the record's day info, so that has to be up to date before the call.
void CIoViewExpTrend::RequestViewData()
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
        if (!pMerch)
            return;
        const CMarketIOCTimeInfo& Day = pData->m_TrendTradingDayInfo.m_MarketIOCTime;
        CMmiReqMerchKLine ReqDays;
        ReqDays.m_iMarketId = pMerch->GetMarketId();
        ReqDays.m_StrMerchCode = pMerch->GetCode();
        ReqDays.m_eKLineTypeBase = EKTBDay;
        ReqDays.m_eReqTimeType = ERTYFrontCount;
        // Day bars are asked for by date, so the time of day in the close is dropped; the request
        // then counts two bars instead of naming a span.
        ReqDays.m_TimeSpecify = GmtTimeFromDate(GetGmtDate(Day.m_TimeClose));
        ReqDays.m_iFrontCount = 2;
        SendExpTrendRequest(ReqDays);

        CMmiReqRealtimePrice ReqPrice;
        ReqPrice.m_iMarketId = pMerch->GetMarketId();
        ReqPrice.m_StrMerchCode = pMerch->GetCode();
        SendExpTrendRequest(ReqPrice);

        CMmiReqMerchKLine ReqMinutes;
        ReqMinutes.m_iMarketId = pMerch->GetMarketId();
        ReqMinutes.m_StrMerchCode = pMerch->GetCode();
        ReqMinutes.m_eKLineTypeBase = EKTBMinute;
        ReqMinutes.m_eReqTimeType = ERTYSpecifyTime;
        // The span starts at m_TimeInit, while UpdateMainMerchKLine later keeps only the bars from
        // m_TimeOpen on.
        ReqMinutes.m_TimeStart = Day.m_TimeInit;
        ReqMinutes.m_TimeEnd = Day.m_TimeEnd;
        SendExpTrendRequest(ReqMinutes);
    }
}

// ---- bars -------------------------------------------------------------------------------------------

int CIoViewExpTrend::ClearMerchNodeData()
{
    // Empties the bars but keeps the records and the curves attached to them. The result counts
    // the records, null entries included, and 0 tells UpdateMainMerchKLine that there is nothing
    // to fill.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p)
            continue;
        p->m_aSourceKLines.RemoveAll();
        p->m_aKLinesFull.RemoveAll();
        if (p->m_pKLinesShow)
            p->m_pKLinesShow->RemoveAll();
        ClearIndexNodes(p);
    }
    return int(m_MerchParamArray.GetSize());
}

void CIoViewExpTrend::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue)
{
    (void)dwValue;
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        if (!pData)
            continue;
        // Done before the merchandise test, so the other records get their names refreshed too.
        SetCurveTitle(pData);
        if (pData->m_pMerchNode != pMerch)
            continue;
        // Record 0 is the main one, the others are overlays. TRUE asks for a redraw, which
        // includes the case where the bars were just emptied.
        const BOOL bChanged = i == 0 ? UpdateMainMerchKLine(pData) : UpdateSubMerchKLine(pData);
        if (bChanged)
            ReDrawAysnc();
    }
}

BOOL CIoViewExpTrend::UpdateMainMerchKLine(T_MerchNodeUserData* pData)
{
    // Each call rebuilds the day from the index's minute bars: cut out the day, fill the gaps,
    // recalculate the indicators, then pass the bars on for display. Nothing is updated in place,
    // so a repeated call is harmless to the result.
    CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
    if (!pMerch)
        return FALSE;
    CTrendTradingDayInfo& Info = pData->m_TrendTradingDayInfo;
    // Zero stands for a value not known yet. The data may arrive after the binding, so each update
    // tries again until it is there.
    if (Info.m_fPricePrevClose == 0 && Info.GetPrevReferPrice() == 0)
        Info.RecalcPrice(*pMerch);
    if (Info.GetPrevHold() == 0)
        Info.RecalcHold(*pMerch);
    // Emptying counts as a change and returns TRUE; otherwise the old bars would stay on the
    // screen.
    auto clear = [&] {
        pData->m_aSourceKLines.RemoveAll();
        pData->m_aKLinesFull.RemoveAll();
        if (pData->m_pKLinesShow)
            pData->m_pKLinesShow->RemoveAll();
        return TRUE;
    };
    const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBMinute);
    const CMarketIOCTimeInfo& Day = Info.m_MarketIOCTime;
    // The first bar at or after the open. With bars at 9:28, 9:30 and 9:31 and an open at 9:30
    // this is index 1; if the end lies later, i1 is 2 and n is 2.
    const int i0 = pNode ? CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pNode->m_KLines, Day.m_TimeOpen) : -1;
    if (!pNode || i0 < 0 || i0 >= pNode->m_KLines.GetSize())
        return clear();
    const int i1 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(pNode->m_KLines, Day.m_TimeEnd);
    const int n = i1 - i0 + 1;
    // If the first bar after the open already lies past the end, i1 is i0 - 1 and n is 0. The old
    // bars are gone by then, so TRUE still asks for the redraw.
    if (ClearMerchNodeData() == 0 || n <= 0)
        return TRUE;
    pData->m_aSourceKLines.SetSize(0, 100);
    for (int i = 0; i < n; ++i)
        pData->m_aSourceKLines.Add(pNode->m_KLines[i0 + i]);
    CGmtTime Now;
    // Without a server time the day's end stands in, and the fill runs through all the sessions.
    if (!GetNowServerTime(Now))
        Now = Day.m_TimeEnd;
    FillTrendKLines(pData, Now, pData->m_aSourceKLines.GetData(), n);
    // Read after the fill, because the added minutes make it larger than n; the indicators and the
    // shown range must cover those bars too.
    const int iBars = int(pData->m_aKLinesFull.GetSize());
    for (int i = 0; i < pData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pData->GetIndexParam(i))
            CalcIndexToCurves(this, m_pRegionViewParam, p->pRegion, pData, p, 0, iBars);
    if (!pData->UpdateShowData(0, iBars))
        return FALSE;
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    // The indicators in the sub regions were recalculated as well, so these regions need a full
    // redraw like the main one.
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
    return TRUE;
}

BOOL CIoViewExpTrend::FillTrendKLines(T_MerchNodeUserData* pData, const CGmtTime& Now, const CKLine* pBars,
                                      int iCount)
{
    if (!pData)
        return FALSE;
    return FillShowBars(pData->m_aKLinesFull, pData->m_TrendTradingDayInfo, Now, pBars, iCount);
}

BOOL CIoViewExpTrend::FillShowBars(CArray<CKLine, const CKLine&>& aShow, const CTrendTradingDayInfo& Info,
                                   const CGmtTime& Now, const CKLine* pBars, int iCount)
{
    // Walks the sessions minute by minute up to now and gives each minute one bar: the real one if
    // its time matches exactly, else a flat copy of the bar before. With bars at 9:30 and 9:32, an
    // open at 9:30 and now at 9:33, the result is 9:30, a copy for 9:31, 9:32 and a copy for 9:33.
    aShow.RemoveAll();
    // Having no bars is not a failure: the result is an empty array and TRUE. FALSE is kept for a
    // day that is not set or not valid.
    if (!pBars || iCount <= 0)
        return TRUE;
    const CMarketIOCTimeInfo& Day = Info.m_MarketIOCTime;
    if (!Info.m_bInit || !Day.BeValid())
        return FALSE;
    // Sized for the day's units; a day with more session minutes grows the array.
    aShow.SetSize(Day.GetMaxTrendUnitCount() + 20);
    // A flat bar at the previous reference price. It waits in slot 0 in case the first minutes
    // have no bar, so the line starts from that price.
    CKLine Refer;
    Refer.m_TimeCurrent = Day.m_TimeOpen;
    Refer.m_fPriceOpen = Refer.m_fPriceClose = Refer.m_fPriceAvg = Refer.m_fPriceHigh = Refer.m_fPriceLow =
        Info.GetPrevReferPrice();
    Refer.m_fVolume = Refer.m_fAmount = 0;
    // If the previous hold is unknown, the first real bar lends its own, so the hold does not
    // start from zero.
    Refer.m_fHold = Info.GetPrevHold() > 0 ? Info.GetPrevHold() : pBars[0].m_fHold;
    aShow[0] = Refer;
    int w = 0, r = 0;
    const int64_t iNow = Now.GetTime();
    // The times come in pairs of open and close. Testing s + 1 drops a last open without a close:
    // with three times only the first pair is used.
    for (INT_PTR s = 0; s + 1 < Day.m_aOCTimes.GetSize(); s += 2) {
        const int64_t iOpen = Day.m_aOCTimes[s].GetTime(), iClose = Day.m_aOCTimes[s + 1].GetTime();
        // Both ends count, so a session from 9:30 to 11:30 has 121 slots. Minutes after now get no
        // bar, which ends the line at the current time.
        for (int64_t t = iOpen; t <= iClose && t <= iNow; t += kExpMinute) {
            // Drops bars that fit no slot, such as one between two sessions or one stamped
            // 9:31:30. The reading position never moves back, so the bars must come in ascending
            // order of time.
            while (r < iCount && pBars[r].m_TimeCurrent.GetTime() < t)
                ++r;
            if (r < iCount && pBars[r].m_TimeCurrent.GetTime() == t) {
                aShow.SetAtGrow(w++, pBars[r++]);
                continue;
            }
            if (w > 0) {
                // A copy by value, since SetAtGrow may move the array. Price, average and hold
                // carry over, while volume and amount become 0 so that the trades of the last
                // minute are not counted twice.
                CKLine k = aShow[w - 1];
                k.m_TimeCurrent = CGmtTime(t);
                k.m_fVolume = k.m_fAmount = 0;
                aShow.SetAtGrow(w, k);
            }
            ++w;  // a missing first minute keeps the reference bar
        }
    }
    // Cuts off the spare slots. Before the first open w is still 0, so the reference bar goes too
    // and the array is empty.
    aShow.SetSize(w);
    return TRUE;
}

// ---- listener -----------------------------------------------------------------------------------------

void CIoViewExpTrend::OnVDataForceUpdate()
{
    if (!m_pRegionMain || !GetCenterManager())
        return;
    if (m_MerchParamArray.GetSize() > 0) {
        T_MerchNodeUserData* pMain = m_MerchParamArray[0];
        if (!pMain)
            return;
        const CGmtTime Start = pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit;
        // The day is taken to last until one second short of 24 hours after its start. If it began
        // at 6:00, the check fails from 6:00 the next morning and the new trading day is looked
        // up.
        const CGmtTime End = Start + CGmtTimeSpan(0, 23, 59, 59);
        CGmtTime Now;
        GetNowServerTime(Now);
        if (Now < Start || Now > End) {
            // The old bars go before the lookup, so they do not stay if no trading day is found.
            ClearMerchNodeData();
            CMerch* pIndex = pMain->m_pMerchNode;
            CMarketIOCTimeInfo Info;
            if (pIndex && pIndex->m_Market.GetRecentTradingDay(Now, Info, pIndex, 0)) {
                pMain->m_TrendTradingDayInfo.Set(pIndex, Info);
                pMain->m_TrendTradingDayInfo.RecalcPrice(*pIndex);
            }
            OnVDataMerchKLineUpdate(pIndex, 0);
        }
    }
    CIoViewChart::OnVDataForceUpdate();
    // Follows the change of day, because the requests take their time spans from the day info.
    RequestViewData();
    m_pRegionMain->SetDrawFlag(ERDFAll);
    ReDrawAysnc();
}

void CIoViewExpTrend::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        // The realtime price only helps to find a missing reference price here. It adds no bar and
        // asks for no redraw; that is left to the bar updates.
        if (p && p->m_pMerchNode == pMerch && p->m_TrendTradingDayInfo.GetPrevReferPrice() == 0)
            p->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    }
}

void CIoViewExpTrend::OnVDataFormulaChanged(int eUpdateType, const CString& StrName)
{
    CIoViewChart::OnVDataFormulaChanged(eUpdateType, StrName);
    // Runs the whole bar update, because that is where the indicators are recalculated with the
    // changed formula.
    OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

// ---- value ranges ---------------------------------------------------------------------------------------

void CIoViewExpTrend::CentreRangeOn(float fRefer, float& fMin, float& fMax)
{
    // Moves the nearer limit out until the reference lies in the middle. For 100 with a range of
    // 98 to 105, the minimum becomes 95. It also works when both limits lie on one side: 102 to
    // 105 gives 95 to 105.
    if (fMax - fRefer > fRefer - fMin)
        fMin = fRefer - (fMax - fRefer);
    else
        fMax = fRefer + (fRefer - fMin);
}

void CIoViewExpTrend::OnCalcRegionRange(bool bMainOnly)
{
    // The main region gets a range centred on the previous reference price, while each sub region
    // simply takes the range of its own curves.
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain)
        return;
    if (m_pRegionMain) {
        float fMin = 0, fMax = 0;
        const bool bAny = ShownCurvesRange(m_pRegionMain, fMin, fMax);
        const CMerch* pMerch = pMain->m_pMerchNode;
        // The day's high and low can lie outside the curves' own values. Zero means that there is
        // no price yet, and without bAny the limits are only placeholders, so nothing is merged in
        // either case.
        if (const CRealtimePrice* p = pMerch ? pMerch->m_pRealtimePrice : nullptr;
            bAny && p && p->m_fPriceHigh != 0 && p->m_fPriceLow != 0) {
            fMin = std::min(fMin, p->m_fPriceLow);
            fMax = std::max(fMax, p->m_fPriceHigh);
        }
        // Centred after the high and low were merged in; the other way round they could push the
        // reference off the middle again.
        if (bAny)
            CentreRangeOn(pMain->m_TrendTradingDayInfo.GetPrevReferPrice(), fMin, fMax);
        SetCurvesRange(m_pRegionMain, bAny, fMin, fMax);
    }
    if (bMainOnly)
        return;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (CChartRegion* pSub = m_SubRegions[i].m_pSubRegionMain) {
            float fMin = 0, fMax = 0;
            const bool bAny = ShownCurvesRange(pSub, fMin, fMax);
            SetCurvesRange(pSub, bAny, fMin, fMax);
        }
}

// ---- timer --------------------------------------------------------------------------------------------------

BOOL CIoViewExpTrend::IsInTradeTime(CMerch* pMerch)
{
    // Without a server time the answer is FALSE, so the minute refresh pauses until the time is
    // known.
    CGmtTime Now;
    if (!pMerch || !GetCenterManager() || !GetNowServerTime(Now))
        return FALSE;
    return CIoViewTrend::IsInTradeSessionAt(pMerch->m_Market.m_MarketInfo.m_OpenCloseTimes, Now);
}

void CIoViewExpTrend::OnTimer(UINT_PTR nIDEvent)
{
    // Hidden or unbound, the minute refresh waits; the chart base's own timers (its one-shot
    // redraw among them, which stops itself there) always run.
    if (nIDEvent == kTimerRefresh && m_bShowFlag && m_pMerchXml && GetMainData() && GetCenterManager()) {
        CMerch* pIndex = GetMainData()->m_pMerchNode;
        // During a session this also moves the line on through quiet minutes: with no new bar,
        // FillShowBars adds a flat one for the minute just reached.
        if (IsInTradeTime(pIndex))
            OnVDataMerchKLineUpdate(pIndex, 0);
    }
    CIoViewChart::OnTimer(nIDEvent);
}

// ---- cross keys ------------------------------------------------------------------------------------------------

void CIoViewExpTrend::PlaceCross(int iIndex, bool bMoveFloat)
{
    // The key handlers must have checked the main region and the index before the call, since
    // nothing here does. The cross is switched on in all regions together, and only if it was off.
    const bool bWasActive = m_pRegionMain->IsActiveCross();
    if (!bWasActive) {
        m_pRegionMain->ActiveCross(true);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (m_SubRegions[i].m_pSubRegionMain)
                m_SubRegions[i].m_pSubRegionMain->ActiveCross(true);
    }
    int x = 0;
    if (m_pRegionMain->NodeToClientX(iIndex, x)) {
        // The cross and the data window follow as for the mouse's cross, at the chart's middle.
        m_pRegionMain->SetCrossPoint(CPoint(x, m_pRegionMain->GetRectCurves().CenterPoint().y));
        // Home and End leave the data window where it is; Left and Right ask for it to follow.
        if (bMoveFloat)
            AdjustFloatCtrlPos(x);
        if (CDC* pOverlay = m_pRegionMain->BeginOverlay(0)) {
            m_pRegionMain->DrawCross(pOverlay, x, 0, 2);
            m_pRegionMain->EndOverlay();
        }
    } else {
        // With no position on the screen only the index is stored, so the next Left or Right still
        // starts from there.
        m_pRegionMain->m_iNodeCross = iIndex;
    }
    ReDrawAllRegions();
}

namespace {

// The minutes shown so far (the axis has a slot for every minute of the day).
int ExpShownNodes(CChartRegion* pMain, const T_MerchNodeUserData* pData)
{
    const int n = pData && pData->m_pKLinesShow ? pData->m_pKLinesShow->GetSize() : 0;
    // An axis of 240 slots with 90 bars gives 90, which keeps the cross off the empty minutes. A
    // null region gives 0, so callers may ask before they test it.
    return pMain ? std::min(n, pMain->GetAxisNodeCount()) : 0;
}

}  // namespace

void CIoViewExpTrend::OnKeyHome()
{
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || ExpShownNodes(m_pRegionMain, GetMainData()) <= 0)
        return;
    PlaceCross(0, false);
}

void CIoViewExpTrend::OnKeyEnd()
{
    // Safe to read before the region is tested, because ExpShownNodes answers 0 for a null region.
    const int n = ExpShownNodes(m_pRegionMain, GetMainData());
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    PlaceCross(n - 1, false);
}

void CIoViewExpTrend::OnKeyLeft()
{
    const int n = ExpShownNodes(m_pRegionMain, GetMainData());
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    // Without a cross the first press goes to the last minute. Otherwise it steps back and wraps
    // round: with 10 minutes, 5 goes to 4 and 0 goes to 9. An index beyond the last minute goes to
    // 9 too.
    int i = n - 1;
    if (m_pRegionMain->IsActiveCross()) {
        const int c = m_pRegionMain->m_iNodeCross;
        i = (c <= 0 || c > n - 1) ? n - 1 : c - 1;
    }
    PlaceCross(i, true);
}

void CIoViewExpTrend::OnKeyRight()
{
    const int n = ExpShownNodes(m_pRegionMain, GetMainData());
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    // The mirror image of Left: the first press goes to minute 0, and with 10 minutes, 4 goes to 5
    // and 9 wraps to 0.
    int i = 0;
    if (m_pRegionMain->IsActiveCross()) {
        const int c = m_pRegionMain->m_iNodeCross;
        i = (c < 0 || c >= n - 1) ? 0 : c + 1;
    }
    PlaceCross(i, true);
}

// ---- commands and region-title buttons ------------------------------------------------------------------------

void CIoViewExpTrend::OnExpTrendCommand(UINT nId)
{
    switch (nId) {
    case kCmdExportChartData:
        ExportChartData();
        return;
    case kCmdIndexDelete:
        if (m_pCurveCurrent && m_pRegionCurrent) {
            DelCurve(m_pCurveCurrent);
            // The deleted curve must not stay current, or the next command would use it again.
            m_pCurveCurrent = nullptr;
            if (m_pRegionMain)
                m_pRegionMain->SetDrawFlag(ERDFAll);
            OnCurvesChanged();
            Invalidate();
        }
        return;
    case kCmdIndexEdit:
        EditIndexFormula();
        return;
    case kCmdIndexHelp:
        ShowIndexHelp();
        return;
    case kCmdIndexParams:
        AdjustIndexParams();
        return;
    case 33530:
        DelAllSelfDrawCurves();
        return;
    default:
        break;
    }
    // The ids follow the drawing types in order, so 33497 selects type 0 and 33529 type 32. The id
    // just above, 33530, has its own case.
    if (nId >= 33497 && nId <= 33529)
        CChartRegion::SetSelfDrawType(int(nId - 33497), this);
}

LRESULT CIoViewExpTrend::OnRegionTitleMsg(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    return DoRegionTitleButton(int(wParam));
}

LRESULT CIoViewExpTrend::DoRegionTitleButton(int iButton)
{
    // The buttons act on the current region, so nothing happens without one or before a record
    // exists. The result is 0 in every case.
    if (m_MerchParamArray.GetSize() == 0 || !m_pRegionCurrent || iButton == 0)
        return 0;
    switch (iButton) {
    case kTitleAddSub:
        AddSubRegion(0, 0, 0, 0);
        break;
    case kTitleDelSub: {
        // Kept in a local, as the region is needed for several steps: first its curves go, then
        // the region itself.
        CChartRegion* pRegion = m_pRegionCurrent;
        DelRegionAllCurves(pRegion);
        DelSubRegion(pRegion, 1, true);
        // A waiting indicator aimed at this region is given up; otherwise the next binding would
        // add it to a region that no longer exists. Only the address is compared here.
        if (m_pPendingRegion == pRegion) {
            m_pPendingRegion = nullptr;
            m_iPendingMark = -1;
        }
        m_pRegionCurrent = nullptr;
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            Invalidate();
        break;
    }
    case kTitlePrevIndex:
    case kTitleNextIndex:
        SwitchRegionIndex(iButton == kTitleNextIndex);
        break;
    default:
        break;
    }
    return 0;
}

void CIoViewExpTrend::SwitchRegionIndex(bool bNext)
{
    // Replaces the region's indicators with the neighbour of the first one shown, taken from the
    // list of names allowed for this period. If none is shown, or the first is not in the list,
    // the list's first name is used.
    T_MerchNodeUserData* pMain = GetMainData();
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pMain || !pLib || !m_pRegionCurrent)
        return;
    m_aMenuIndexNames.RemoveAll();
    pLib->GetAllowNames(TimeIntervalToPeriodFlag(pMain->m_eTimeIntervalFull) | 0x200000, m_aMenuIndexNames);
    if (m_aMenuIndexNames.GetSize() == 0)
        return;
    CStringArray aShown;
    GetRegionIndexNames(m_pRegionCurrent, aShown);
    int iTarget = 0;
    if (aShown.GetSize() > 0) {
        const int i = IsStringInArray(aShown[0], m_aMenuIndexNames);
        if (i >= 0) {
            iTarget = bNext ? i + 1 : i - 1;
            // There is no wrapping at the ends. With three names and the last one shown, next
            // gives 3 and returns before anything is dropped, so the region keeps its indicator.
            if (iTarget < 0 || iTarget >= m_aMenuIndexNames.GetSize())
                return;
        }
    }
    // The names were copied out beforehand, so dropping indicators does not disturb the loop. This
    // must come before the new one is added, or both would share the region.
    for (INT_PTR i = 0; i < aShown.GetSize(); ++i)
        if (T_IndexParam* p = FindMainIndexParam(m_pRegionCurrent, aShown[i]))
            DropIndexParam(p);
    T_IndexParam* pParam = AddIndex(m_pRegionCurrent, m_aMenuIndexNames[iTarget], 1, true);
    if (pParam) {
        int iBegin = 0, iEnd = 0;
        GetShowNodeRange(&iBegin, &iEnd);
        // With no visible range yet, the new indicator is calculated over all the bars.
        if (iEnd <= iBegin)
            iEnd = int(pMain->m_aKLinesFull.GetSize());
        CalcIndexToCurves(this, m_pRegionViewParam, m_pRegionCurrent, pMain, pParam, iBegin, iEnd);
    }
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    OnCurvesChanged();
    if (m_hWnd)
        Invalidate();
}

// ---- persistence and title ---------------------------------------------------------------------------------------

bool CIoViewExpTrend::FromXml(TiXmlElement* pElement)
{
    const bool bOk = CIoViewChart::FromXml(pElement);
    // Whatever the element says, the regions take the whole view.
    m_bShowTopToolBar = false;
    m_bShowIndexToolBar = false;
    return bOk;
}

void CIoViewExpTrend::DoFromXml()
{
    // The volume indicator below needs a sub region, so one is made if the stored view brought
    // none.
    if (m_SubRegions.GetSize() == 0)
        AddSubRegion(1, 0, 0, 0);
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
    if (CChartRegion* pFirst = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr) {
        if (m_pMerchXml) {
            AddIndex(pFirst, L"VOLFS", 1, true);
        } else {
            // No index is bound yet, so region, name and mark are stored for OnVDataMerchChanged,
            // which adds the indicator once the index is known.
            m_pPendingRegion = pFirst;
            m_StrPendingIndex = L"VOLFS";
            m_iPendingMark = 0;
        }
    }
    OnVDataForceUpdate();
}

void CIoViewExpTrend::SetXmlSource()
{
    m_iKLineInterval = -1;
    m_iKLineDrawType = -1;
    m_iNodeNumber = 0;
}

void CIoViewExpTrend::SetChildFrameTitle()
{
    CString StrTitle;
    // The title is the registered view name, or a fixed one if that is missing or empty, followed
    // by the index name once an index is bound.
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this))
        StrTitle = pObject->m_StrShowName;
    if (StrTitle.IsEmpty())
        StrTitle = L"指数走势";
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    // GetParentFrame needs a window, so without one the title is not set. OnVDataMerchChanged
    // calls this again at each new binding.
    CFrameWnd* pFrame = m_hWnd ? GetParentFrame() : nullptr;
    // The class test is what makes the plain cast below valid, since the view may sit in another
    // kind of frame.
    if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
        static_cast<CMPIChildFrame*>(pFrame)->SetChildFrameTitle(StrTitle, false);
}

void CIoViewExpTrend::SetCurveTitle(T_MerchNodeUserData* pData)
{
    if (!pData || !pData->m_pMerchNode || !pData->m_pKLinesShow)
        return;
    const CString StrName = pData->m_pMerchNode->m_MerchInfo.m_StrMerchCnName;
    // An overlay's name gets a suffix, which tells it from the main index where both are listed.
    pData->m_pKLinesShow->SetName(pData->m_bMainMerch ? StrName : StrName + L"(叠加)");
}

void CIoViewExpTrend::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewChart::SkinNotifyUpdate(eUpdate);
    // The curves received their colours when they were made, so a new skin reaches them only if
    // the colours are set again, with the same colour ids as at creation.
    if (m_pCurvePrice)
        m_pCurvePrice->SetColor(GetIoViewColor(ESCPriceLine));
    if (m_pCurveAvg)
        m_pCurveAvg->SetColor(GetIoViewColor(ESCText));
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate();
}
