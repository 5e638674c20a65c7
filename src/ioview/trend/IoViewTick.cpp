// The tick view: construction, XML, the merchandise, the requests, the listener callbacks
// and the conversion of ticks into nodes.
#include "ioview/trend/IoViewTick.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>

// MFC creates the view from its runtime class through this macro, which needs the constructor
// without parameters.
IMPLEMENT_DYNCREATE(CIoViewTick, CIoViewChart)

CIoViewTick::CIoViewTick() : CChartRegionViewParam(nullptr)
{
    m_iChartType = kChartKind;
    m_iAxisYType = 1;
    // The base was constructed with nullptr. The view plays every one of these roles itself, so
    // the pointers and the bridge all lead back to this object.
    m_pView = this;
    m_pRegionViewParam = this;
    m_pRegionDrawNotify = this;
    m_Bridge = {this, this, this};
}

CIoViewTick::~CIoViewTick() = default;

// ---- persistence -----------------------------------------------------------------------------------

void CIoViewTick::DoFromXml()
{
    UpdateAxisSize(0);
    AddSubRegion(1, 0, 0, 0);
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
    CChartRegion* pVolRegion = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
    if (!pVolRegion)
        return;
    // The volume index needs a merchandise. Without one, its name and region are parked and the
    // flag set to 0; OnVDataMerchChanged adds the index once when it finds the flag not negative.
    if (MainMerch()) {
        AddIndex(pVolRegion, L"VOLFS", 1, true);
    } else {
        m_StrPendingIndex = L"VOLFS";
        m_pPendingRegion = pVolRegion;
        m_iPendingFlag = 0;
    }
}

void CIoViewTick::SetXmlSource()
{
    T_MerchNodeUserData* pData = GetMainData();
    // -1 stands for "no value" here and for the draw style below, which is read only when the main
    // region has a dependent curve with a CChartDrawer.
    m_iKLineInterval = pData ? int(pData->m_eTimeIntervalFull) : -1;
    m_iKLineDrawType = -1;
    if (m_pRegionMain)
        if (CChartCurve* pCurve = m_pRegionMain->GetDependentCurve())
            if (auto* pDrawer = dynamic_cast<CChartDrawer*>(pCurve->GetDrawer()))
                m_iKLineDrawType = pDrawer->GetDrawStyle();
    m_iNodeNumber = pData && pData->m_pKLinesShow ? pData->m_pKLinesShow->GetSize() : 0;
}

void CIoViewTick::SetChildFrameTitle()
{
    const T_IoViewObject* pEntry = CIoViewManager::FindIoViewObjectByXmlName(L"IoViewTick");
    CString StrTitle = pEntry ? pEntry->m_StrShowName : CString(L"闪电图");
    if (CMerch* pMerch = MainMerch())
        StrTitle += L" " + pMerch->m_MerchInfo.m_StrMerchCnName;
    // Before the window exists there is no parent to ask, and the view may sit in a frame of
    // another class, so the cast is made only after the IsKindOf test.
    CFrameWnd* pFrame = m_hWnd ? GetParentFrame() : nullptr;
    if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
        static_cast<CMPIChildFrame*>(pFrame)->SetChildFrameTitle(StrTitle, false);
}

bool CIoViewTick::UiNotifyUpdate()
{
    // The curves are missing until a merchandise has been set, hence the separate tests. Titles
    // are set again here because their texts come from the language table.
    if (m_pRegionMain) {
        m_pRegionMain->SetTitle(tickview::Tr(L"IoViewTick_198_0", L"k线"));
        if (m_pCurvePrice)
            m_pCurvePrice->SetTitle(tickview::Tr(L"IoViewTick_377_0", L"闪电图 "));
        if (m_pCurveAvg)
            m_pCurveAvg->SetTitle(tickview::Tr(L"IoViewTick_392_0", L"均线 "));
        m_pRegionMain->SetDrawFlag(ERDFAll);
    }
    m_bFloatInit = false;
    ReDrawAysnc();
    if (m_hWnd)
        Invalidate();
    SetChildFrameTitle();
    UpdateMainTitle();
    // The grid's cells hold translated texts too, so an existing grid is filled again.
    if (CGridCtrl* pGrid = GetFloatGrid())
        InitFloatGridCells(pGrid);
    return CIoViewChart::UiNotifyUpdate();
}

void CIoViewTick::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewChart::SkinNotifyUpdate(eUpdate);
}

void CIoViewTick::OnIoViewActive()
{
    CIoViewChart::OnIoViewActive();
}

BOOL CIoViewTick::OnVDataAddCompareMerch(CMerch* pMerch)
{
    (void)pMerch;
    return TRUE;  // the tick view shows no compared merchandise
}

// ---- merchandise -----------------------------------------------------------------------------------

T_MerchNodeUserData* CIoViewTick::GetMainData() const
{
    // Entry 0 belongs to the main merchandise; the later entries have none of their deals shown.
    // Null before the first merchandise, so callers must test the result.
    return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
}

CMerch* CIoViewTick::MainMerch() const
{
    return m_pMerchXml;
}

bool CIoViewTick::LookupTradingDay(CMerch* pMerch, const CGmtTime& Time, CMarketIOCTimeInfo& Info) const
{
    if (!pMerch)
        return false;
    return pMerch->m_Market.GetRecentTradingDay(Time, Info, pMerch, 0) != FALSE;
}

void CIoViewTick::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Setting the same merchandise again must not drop the day list and the selection, which the
    // code below resets.
    if (pMerch == m_pMerchXml)
        return;
    CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
    // Goes on only when the base has made pMerch the view's merchandise. The center manager is
    // needed for the server time used below.
    if (!pMerch || pMerch != m_pMerchXml || !GetCenterManager())
        return;
    // The chart base attends bars and prices; the tick view lives on the deals as well.
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch)
            m_aSmartAttendMerchs[i].m_iDataServiceTypes |= EDSTTimeSale;

    // A selected range and the listed days belong to the previous merchandise. The list restarts
    // with one day, the newest; OnVDataMerchKLineUpdate appends older ones behind it, so index 0
    // stays the newest throughout.
    ClearSelectedRange();
    m_aTradingDays.RemoveAll();
    CGmtTime Now;
    GetNowServerTime(Now);
    CMarketIOCTimeInfo Day;
    LookupTradingDay(pMerch, Now, Day);  // an unknown day stays empty, as the market left it
    m_aTradingDays.Add(Day);

    int iReused = 0;
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, &iReused);
    if (!pData)
        return;
    pData->m_pMerchNode = pMerch;
    pData->m_eTimeIntervalFull = ENTIMinute;
    CMarketIOCTimeInfo Day2;
    // The trend info is replaced only by a day the market knows, while the day list above takes
    // the result either way. GetTradingDaysSpan reports such an empty day as nothing to show.
    if (LookupTradingDay(pMerch, Now, Day2)) {
        pData->m_TrendTradingDayInfo.Set(pMerch, Day2);
        pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
        pData->m_TrendTradingDayInfo.RecalcHold(*pMerch);
    }
    // The curves are made once and kept over later changes of merchandise. When the shown list
    // does not exist yet, they wait for the next change. All of them are attached to the same
    // list, so one refill of it serves price, average and time axis.
    if (!m_pCurvePrice && m_pRegionMain && pData->m_pKLinesShow) {
        m_pCurvePrice = m_pRegionMain->CreateCurve(0x104203);
        m_pCurvePrice->SetTitle(tickview::Tr(L"IoViewTick_377_0", L"闪电图 "));
        m_pCurvePrice->AttatchDrawer(new CChartDrawer(this, 6));
        m_pCurvePrice->AttatchNodes(pData->m_pKLinesShow);
        m_pCurveAvg = m_pRegionMain->CreateCurve(0x140200);
        m_pCurveAvg->SetTitle(tickview::Tr(L"IoViewTick_392_0", L"均线 "));
        m_pCurveAvg->SetColor(GetIoViewColor(ESCText));
        auto* pAvgDrawer = new CChartDrawer(this, ECDSAvgLine);
        m_pCurveAvg->AttatchDrawer(pAvgDrawer);
        m_pCurveAvg->AttatchNodes(pData->m_pKLinesShow);
        if (m_pRegionXAxis) {
            m_pCurveXAxis = m_pRegionXAxis->CreateCurve(0x4207);
            m_pCurveXAxis->AttatchNodes(pData->m_pKLinesShow);
        }
    }
    if (m_pCellAmountCaption)
        m_pCellAmountCaption->SetText(CReportScheme::IsFuture(pMerch->GetReportType())
                                          ? tickview::Tr(L"IoViewTick_417_0", L"持仓量")
                                          : tickview::Tr(L"IoViewTick_421_0", L" 金额"));
    // The flag is reset before the call, so the parked index is added a single time however often
    // the merchandise changes.
    if (m_iPendingFlag >= 0) {
        m_iPendingFlag = -1;
        AddIndex(m_pPendingRegion, m_StrPendingIndex, 1, true);
    }
    UpdateMainTitle();
    // Must come after the curves and the parked index exist: it turns deals already held by the
    // merchandise into nodes and calculates the indexes over them.
    OnVDataMerchTimeSalesUpdate(pMerch, 0);
    SetCurveTitle(pData);
    UpdateAxisSize(1);
    OnCurvesChanged();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        PostMessage(WM_PAINT);
}

void CIoViewTick::OnVDataFormulaChanged(int eUpdateType, const CString& StrName)
{
    CIoViewChart::OnVDataFormulaChanged(eUpdateType, StrName);
    // Running the deals through again recalculates the indexes, since RebuildMainNodes ends with
    // their calculation.
    OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
}

void CIoViewTick::ClearLocalData(unsigned long ulAll)
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        // With ulAll 0 only the main entry is emptied; any other value empties every entry.
        if (!p || (!ulAll && i > 0))
            continue;
        p->m_aTicksCompare.RemoveAll();
        p->m_aKLinesFull.RemoveAll();
        if (p->m_pKLinesShow)
            p->m_pKLinesShow->RemoveAll();
        p->m_iShowPosInFullList = p->m_iShowCountInFullList = 0;
        // The flags describe the main entry's nodes alone, so they go together with that entry.
        if (i == 0)
            m_aNodeFlags.RemoveAll();
        ClearIndexNodes(p);
    }
    m_aNodeTimes.RemoveAll();
}

// ---- ranges and prices ---------------------------------------------------------------------------

bool CIoViewTick::HasSelectedRange() const
{
    // An end of zero means no selection. Start and end may be equal: a range of one moment still
    // counts.
    return !(m_TimeSelEnd < m_TimeSelStart) && m_TimeSelEnd > CGmtTime(0);
}

bool CIoViewTick::GetTradingDaysSpan(CGmtTime& Start, CGmtTime& End) const
{
    // Without days both ends get the current time, so the caller has defined values even though
    // the result is false.
    if (m_aTradingDays.GetSize() == 0) {
        Start = End = CGmtTime::GetTickCount();
        return false;
    }
    // The list runs from newest to oldest: the span starts with the last element and ends with the
    // first. For three listed days it reaches from element 2's m_TimeInit to element 0's
    // m_TimeEnd.
    Start = m_aTradingDays[m_aTradingDays.GetSize() - 1].m_TimeInit;
    End = m_aTradingDays[0].m_TimeEnd;
    // A day the market did not know has no times: nothing to show.
    return m_aTradingDays[0].BeValid() && Start < End;
}

bool CIoViewTick::GetShowRange(CGmtTime& Start, CGmtTime& End) const
{
    // A selection wins over the listed days and is returned even when no day is listed.
    if (HasSelectedRange()) {
        GetSelectedRange(Start, End);
        return true;
    }
    return GetTradingDaysSpan(Start, End);
}

float CIoViewTick::GetBasePrice()
{
    T_MerchNodeUserData* pData = GetMainData();
    if (!pData)
        return 0;
    float f = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    CMerch* pMerch = pData->m_pMerchNode;
    // A reference price of 0 counts as unknown. The realtime price then supplies the previous
    // settlement for Chinese futures and the previous close for everything else; 0 is left when
    // that is missing too.
    if (f == 0 && pMerch && pMerch->m_pRealtimePrice)
        f = pMerch->GetReportType() == ERTFuturesCn ? pMerch->m_pRealtimePrice->GetPreSettle()
                                                    : pMerch->m_pRealtimePrice->m_fPricePrevClose;
    return f;
}

void CIoViewTick::UpdateMainTitle()
{
    if (!m_pRegionMain)
        return;
    CMerch* pMerch = MainMerch();
    const int n = int(m_aTradingDays.GetSize());
    CString Str;
    // One listed day gives name and code only. With 5 days the default text gives name, code and
    // 【最近5日】. The number is that of the days listed so far, which can be below m_iRecentDays until
    // the daily bars arrive.
    if (pMerch && n > 1) {
        const CString StrFmt = n > 9 ? tickview::Tr(L"IoViewTick_5983_0", L"%s %s【最近%d日】")
                                     : tickview::Tr(L"IoViewTick_5983_1", L"%s %s【最近%d日】");
        Str.Format(StrFmt, pMerch->m_MerchInfo.m_StrMerchCnName.GetString(), pMerch->GetCode().GetString(), n);
    } else if (pMerch) {
        Str = pMerch->m_MerchInfo.m_StrMerchCnName + L" " + pMerch->GetCode() + L" ";
    } else {
        Str = tickview::Tr(L"IoViewTick_5992_0", L"闪电图");
    }
    m_pRegionMain->SetTitle(Str);
    m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate();
}

void CIoViewTick::SetRecentDays(int iCount, bool bRequest)
{
    iCount = std::clamp(iCount, 1, int(kMaxRecentDays));
    // Stands before the comparison of the counts, so choosing the count already in use still
    // leaves a selected range and returns to the full days.
    if (HasSelectedRange()) {
        ClearSelectedRange();
        OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            Invalidate();
    }
    if (iCount == m_iRecentDays)
        return;
    m_iRecentDays = iCount;
    // A smaller count cuts the oldest days off the tail. A larger one adds nothing here: the
    // missing days are appended by OnVDataMerchKLineUpdate when it has the daily bars.
    if (m_aTradingDays.GetSize() > iCount)
        m_aTradingDays.SetSize(iCount);
    UpdateMainTitle();
    // Deals already held are shown over the new days first, then the data is requested. With
    // bRequest false only the count, the day list and the title change.
    if (bRequest && m_pRegionMain && MainMerch()) {
        OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
        RequestViewData();
        m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            Invalidate();
    }
}

// ---- requests ---------------------------------------------------------------------------------------

DWORD CIoViewTick::SendTickRequest(CMmiCommBase& Req)
{
    // The requests for bars, prices and deals below all go out through this one call.
    return DoRequestViewData(Req, 0, 1);
}

void CIoViewTick::RequestViewData()
{
    if (m_MerchParamArray.GetSize() == 0)
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || !p->m_pMerchNode)
            continue;
        CMmiReqMerchKLine ReqKLine;
        ReqKLine.m_iMarketId = p->m_pMerchNode->GetMarketId();
        ReqKLine.m_StrMerchCode = p->m_pMerchNode->GetCode();
        ReqKLine.m_eKLineTypeBase = EKTBDay;
        ReqKLine.m_eReqTimeType = ERTYFrontCount;
        CGmtTime Day = p->m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit;
        SaveDay(Day);
        ReqKLine.m_TimeSpecify = Day;
        // One bar more than the days wanted: 5 recent days ask for 6 daily bars. The answer lets
        // OnVDataMerchKLineUpdate complete the day list.
        ReqKLine.m_iFrontCount = m_iRecentDays + 1;
        SendTickRequest(ReqKLine);

        CMmiReqRealtimePrice ReqPrice;
        ReqPrice.m_iMarketId = p->m_pMerchNode->GetMarketId();
        ReqPrice.m_StrMerchCode = p->m_pMerchNode->GetCode();
        SendTickRequest(ReqPrice);
    }
    // The deals are asked for once, after the loop, because RequestTimeSales walks all entries
    // itself.
    RequestTimeSales();
}

void CIoViewTick::RequestTimeSales()
{
    CMerch* pMerch = MainMerch();
    if (!pMerch || m_aTradingDays.GetSize() == 0)
        return;
    // m_ReqTimeSales is more than a request: it remembers the window last asked for, and
    // RequestPreviousTicks moves it back from there. Starting again here resets that walk to the
    // end of the newest day.
    const CMarketIOCTimeInfo& Newest = m_aTradingDays[0];
    m_ReqTimeSales.m_iMarketId = pMerch->GetMarketId();
    m_ReqTimeSales.m_StrMerchCode = pMerch->GetCode();
    m_ReqTimeSales.m_eReqTimeType = ERTYSpecifyTime;
    m_ReqTimeSales.m_TimeEnd = Newest.m_TimeEnd;
    const INT_PTR n = Newest.m_aOCTimes.GetSize();
    // m_aOCTimes holds open and close in turn, so n - 2 is the open of the last period. With two
    // periods n is 4 and element 2 is the second open. Without a pair the window starts with the
    // day.
    m_ReqTimeSales.m_TimeStart = n > 1 ? Newest.m_aOCTimes[n - 2] : Newest.m_TimeInit;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || !p->m_pMerchNode)
            continue;
        CMmiReqMerchTimeSales Req;
        Req.m_iMarketId = p->m_pMerchNode->GetMarketId();
        Req.m_StrMerchCode = p->m_pMerchNode->GetCode();
        Req.m_eReqTimeType = m_ReqTimeSales.m_eReqTimeType;
        Req.m_TimeStart = m_ReqTimeSales.m_TimeStart;
        Req.m_TimeEnd = m_ReqTimeSales.m_TimeEnd;
        SendTickRequest(Req);
        // A second request goes by count instead of by window: 50 deals, counted from the window's
        // end.
        CMmiReqMerchTimeSales ReqLast;
        ReqLast.m_iMarketId = Req.m_iMarketId;
        ReqLast.m_StrMerchCode = Req.m_StrMerchCode;
        ReqLast.m_eReqTimeType = ERTYFrontCount;
        ReqLast.m_TimeSpecify = m_ReqTimeSales.m_TimeEnd;
        ReqLast.m_iFrontCount = 50;
        ReqLast.m_iCount = 50;
        SendTickRequest(ReqLast);
    }
}

void CIoViewTick::RequestPreviousTicks()
{
    CMerch* pMerch = MainMerch();
    // The remembered window must belong to the merchandise now shown. After a change it still
    // names the old one until RequestTimeSales has run.
    if (!pMerch || m_aTradingDays.GetSize() == 0 || m_ReqTimeSales.m_iMarketId != pMerch->GetMarketId() ||
        m_ReqTimeSales.m_StrMerchCode != pMerch->GetCode())
        return;
    // The new window ends where the last one started. Take periods 9:30-11:30 and 13:00-15:00 and
    // a last window from 13:00: the end becomes 13:00, the second open is not before it, so the
    // start is the day's m_TimeInit. The next call passes over this day and takes the last period
    // of the day before.
    m_ReqTimeSales.m_TimeEnd = m_ReqTimeSales.m_TimeStart;
    const CGmtTime End = m_ReqTimeSales.m_TimeEnd;
    for (INT_PTR d = 0; d < m_aTradingDays.GetSize(); ++d) {
        const CMarketIOCTimeInfo& Day = m_aTradingDays[d];
        // Days run from newest to oldest, so the first one that opened before the end is the
        // nearest with anything left to load.
        if (!(Day.m_TimeOpen < End))
            continue;
        m_ReqTimeSales.m_TimeStart = Day.m_TimeInit;
        // The latest period open of that day that lies before the end (the first period
        // starts with the day).
        for (INT_PTR k = Day.m_aOCTimes.GetSize() / 2 - 1; k >= 1; --k)
            if (Day.m_aOCTimes[2 * k] < End) {
                m_ReqTimeSales.m_TimeStart = Day.m_aOCTimes[2 * k];
                break;
            }
        break;
    }
    // When no day matched, start and end are still equal. They stay so, and the walk resumes from
    // the same point once an older day has been listed.
    if (!(m_ReqTimeSales.m_TimeStart < m_ReqTimeSales.m_TimeEnd))
        return;  // the oldest listed day is loaded
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || !p->m_pMerchNode)
            continue;
        CMmiReqMerchTimeSales Req;
        Req.m_iMarketId = p->m_pMerchNode->GetMarketId();
        Req.m_StrMerchCode = p->m_pMerchNode->GetCode();
        Req.m_eReqTimeType = m_ReqTimeSales.m_eReqTimeType;
        Req.m_TimeStart = m_ReqTimeSales.m_TimeStart;
        // The request reaches 60 seconds into the window asked for before, so a window ending at
        // 13:00 is asked for up to 13:01. Only the request is widened; the remembered window keeps
        // its exact border for the next step.
        Req.m_TimeEnd = m_ReqTimeSales.m_TimeEnd + CGmtTimeSpan(60);
        SendTickRequest(Req);
    }
}

// ---- listener ---------------------------------------------------------------------------------------

void CIoViewTick::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != MainMerch())
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || p->m_pMerchNode != pMerch)
            continue;
        const float fOld = p->m_TrendTradingDayInfo.GetPrevReferPrice();
        p->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
        // Price ticks come often, while the reference price rarely moves, so a redraw is asked for
        // only when it has changed.
        if (p->m_TrendTradingDayInfo.GetPrevReferPrice() != fOld)
            ReDrawAysnc();
    }
    UpdateMerchExtraInfo(pMerch);
}

void CIoViewTick::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwValue)
{
    (void)dwValue;
    if (!pMerch || pMerch != MainMerch() || m_MerchParamArray.GetSize() == 0)
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p)
            continue;
        SetCurveTitle(p);
        // Titles are set for every entry before this test.
        if (p->m_pMerchNode != pMerch || i != 0)
            continue;  // only the main merchandise's deals are shown
        // Each update also asks for the window before, and the answer comes back as another
        // update. The history thus loads backwards step by step until RequestPreviousTicks finds
        // no earlier window.
        if (UpdateMainTicks(p)) {
            RequestPreviousTicks();
            ReDrawAysnc();
        }
    }
}

void CIoViewTick::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue)
{
    (void)dwValue;
    if (!pMerch || pMerch != MainMerch())
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || p->m_pMerchNode != pMerch)
            continue;
        const float fOld = p->m_TrendTradingDayInfo.GetPrevReferPrice();
        p->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
        if (p->m_TrendTradingDayInfo.GetPrevReferPrice() != fOld)
            ReDrawAysnc();
        break;
    }
    const int nListed = int(m_aTradingDays.GetSize());
    // Nothing to add when enough days are listed. Without any day there is no newest one to count
    // back from.
    if (nListed >= m_iRecentDays || nListed == 0)
        return;
    CMerchKLineNode* pDays = pMerch->FindMerchKLineNode(EKTBDay);
    if (!pDays)
        return;
    const CKLineArray& aBars = pDays->m_KLines;
    CGmtTime NewestDay = m_aTradingDays[0].m_TimeTradingDay;
    SaveDay(NewestDay);
    int iNewest = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(aBars, NewestDay);
    // The bars must reach back over the days already listed; otherwise the count below would start
    // before the first bar.
    if (iNewest < nListed - 1 || iNewest >= aBars.GetSize())
        return;
    if (aBars[iNewest].m_TimeCurrent < NewestDay)
        ++iNewest;  // the newest day has no bar yet: the next one counts as its bar
    // One bar is counted per listed day. With the newest day's bar at 10 and one day listed, k
    // starts at 9, the day before. A bar whose day the market does not know is passed over and an
    // older one fills its place.
    for (int k = iNewest - nListed; k >= 0 && m_aTradingDays.GetSize() < m_iRecentDays; --k) {
        CMarketIOCTimeInfo Day;
        if (pMerch->m_Market.GetSpecialTradingDayTime(aBars[k].m_TimeCurrent, Day, pMerch))
            m_aTradingDays.Add(Day);
    }
    // The span has grown, so the nodes are built again, and this also starts loading the added
    // days' deals.
    OnVDataMerchTimeSalesUpdate(pMerch, 0);
    UpdateMainTitle();
}

void CIoViewTick::OnVDataForceUpdate()
{
    if (!m_pRegionMain)
        return;
    T_MerchNodeUserData* pData = GetMainData();
    CMerch* pMerch = MainMerch();
    if (GetCenterManager() && pData && pMerch) {
        CGmtTime Now;
        GetNowServerTime(Now);
        const CGmtTime Start = pData->m_TrendTradingDayInfo.GetTimeInfo().m_TimeInit;
        // The day shown lasts 24 hours less one second from its m_TimeInit. When the server time
        // lies outside, all nodes are dropped and the day is looked up anew.
        if (Now < Start || Now > Start + CGmtTimeSpan(24 * 3600 - 1)) {
            ClearLocalData(1);
            CMarketIOCTimeInfo Day;
            if (LookupTradingDay(pMerch, Now, Day)) {
                pData->m_TrendTradingDayInfo.Set(pMerch, Day);
                pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
            }
            m_aTradingDays.RemoveAll();
            // Taken from the trend info, not from the lookup: if the lookup failed, the day held
            // before stays listed.
            if (pData->m_TrendTradingDayInfo.GetTimeInfo().BeValid())
                m_aTradingDays.Add(pData->m_TrendTradingDayInfo.GetTimeInfo());
            // Daily bars already held bring back the older days before the deals are placed into
            // them.
            OnVDataMerchKLineUpdate(pMerch, 0);
            OnVDataMerchTimeSalesUpdate(pMerch, 0);
        }
    }
    CIoViewChart::OnVDataForceUpdate();
    RequestViewData();
    m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        PostMessage(WM_PAINT);
}

// ---- ticks to nodes ---------------------------------------------------------------------------------

bool CIoViewTick::UpdateMainTicks(T_MerchNodeUserData* pData)
{
    // Loading gives one node per deal; rebuilding then adds the minute slots and cuts out the
    // shown range. The second step works on the result of the first.
    if (!LoadMainTicks(pData))
        return false;
    RebuildMainNodes(pData);
    return true;
}

bool CIoViewTick::LoadMainTicks(T_MerchNodeUserData* pData)
{
    if (!pData || pData != GetMainData() || !pData->m_pMerchNode || m_aTradingDays.GetSize() == 0)
        return false;
    CMerch* pMerch = pData->m_pMerchNode;
    if (!pMerch->m_pMerchTimeSales || pMerch->m_pMerchTimeSales->m_Ticks.GetSize() == 0) {
        pData->m_aTicksCompare.RemoveAll();
        pData->m_aKLinesFull.RemoveAll();
        if (pData->m_pKLinesShow)
            pData->m_pKLinesShow->RemoveAll();
        // Having no deals is a success, not a failure: the caller goes on to RebuildMainNodes,
        // which then lays out the time marks of an empty day.
        return true;
    }
    // Every deal is kept: the quote model's deal kinds (unknown, active sell, active buy) are
    // all real deals, so none is left out by its kind.
    CTickArray aKept;
    aKept.SetSize(0, 100);
    // The deals are copied before ClearLocalData empties the view's own lists. The second argument
    // of SetSize is only the step by which the array grows.
    aKept.Append(pMerch->m_pMerchTimeSales->m_Ticks);
    ClearLocalData(1);
    pData->m_aTicksCompare.SetSize(0, 100);
    pData->m_aTicksCompare.Append(aKept);
    if (!pData->m_pMerchNode)
        return false;
    // Sized first and filled by index, so node i comes from deal i until the minute slots are put
    // in.
    pData->m_aKLinesFull.SetSize(aKept.GetSize());
    for (INT_PTR i = 0; i < aKept.GetSize(); ++i)
        Tick2KLine(aKept[i], pData->m_aKLinesFull[i]);
    CalcDayAveragePrice(pData->m_aKLinesFull);
    return true;
}

void CIoViewTick::CalcDayAveragePrice(CArray<CKLine, const CKLine&>& aKLines)
{
    double fSum = 0;
    int iCount = 0;
    int64_t iDay = 0;
    for (INT_PTR i = 0; i < aKLines.GetSize(); ++i) {
        CKLine& k = aKLines[i];
        const int64_t t = k.m_TimeCurrent.GetTime();
        const int64_t d = t / 86400;
        // The sum restarts when the 86400-second day number changes, so the nodes must be in time
        // order. The average is the plain mean of the prices so far, without volume: 10, 11 and 12
        // give 10, 10.5 and 11.
        if (i == 0 || d != iDay) {
            fSum = 0;
            iCount = 0;
            iDay = d;
        }
        fSum += k.m_fPriceClose;
        ++iCount;
        k.m_fPriceAvg = float(fSum / iCount);
    }
}

void CIoViewTick::RebuildMainNodes(T_MerchNodeUserData* pData)
{
    CGmtTime S, E;
    if (!pData || !GetTradingDaysSpan(S, E))
        return;
    CArray<CKLine, const CKLine&>& aNodes = pData->m_aKLinesFull;
    int iFirst = 0, iCount = 0;
    const int iIn0 = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(aNodes, S);
    const int iIn1 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(aNodes, E);
    // Tests whether at least one node lies within the listed days. Nodes all before or all after
    // the span go to the other branch.
    if (aNodes.GetSize() > 0 && iIn0 >= 0 && iIn1 >= 0 && iIn0 <= iIn1) {
        CArray<CKLine, const CKLine&> aCopy;
        // FillMinuteSlots empties its output before it reads its input, so it must not be given
        // the same array for both.
        aCopy.Copy(aNodes);
        FillMinuteSlots(aCopy, m_aTradingDays, S.GetTime(), E.GetTime(), aNodes, m_aNodeFlags, m_aNodeTimes);
        CGmtTime s, e;
        GetShowRange(s, e);
        // The positions are searched again because the added slots have moved the nodes. The shown
        // range may also be a selection, narrower than the span of the days.
        const int i0 = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(aNodes, s);
        const int i1 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(aNodes, e);
        if (i0 >= 0 && i1 >= 0 && i1 >= i0)
            iFirst = i0, iCount = i1 - i0 + 1;
    } else {
        // Without a deal the call below produces time marks only. They survive in m_aNodeTimes;
        // the nodes are removed right after it and the flags by the cut below.
        ClearLocalData(0);
        CArray<CKLine, const CKLine&> aEmpty;
        FillMinuteSlots(aEmpty, m_aTradingDays, S.GetTime(), E.GetTime(), aNodes, m_aNodeFlags, m_aNodeTimes);
        aNodes.RemoveAll();
    }
    // Leaves one flag per shown node. The tail goes first because its position counts from the
    // start of the whole list: with iFirst 10 and iCount 5, the flags are cut to 15, then the
    // first 10 are removed.
    if (m_aNodeFlags.GetSize() > iFirst + iCount)
        m_aNodeFlags.RemoveAt(iFirst + iCount, m_aNodeFlags.GetSize() - (iFirst + iCount));
    if (iFirst > 0)
        m_aNodeFlags.RemoveAt(0, std::min<INT_PTR>(iFirst, m_aNodeFlags.GetSize()));
    // The indexes are calculated on the full list for the half-open range from iFirst to iFirst +
    // iCount, before that range is handed to the shown list.
    for (int i = 0; i < pData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pData->GetIndexParam(i))
            CalcIndexToCurves(this, this, p->pRegion, pData, p, iFirst, iFirst + iCount);
    pData->UpdateShowData(iFirst, iFirst + iCount);
    // Slots without a deal hold no price: nothing is drawn for them.
    if (pData->m_pKLinesShow)
        for (int i = 0; i < pData->m_pKLinesShow->GetSize() && i < m_aNodeFlags.GetSize(); ++i)
            if (m_aNodeFlags[i] & kNodeEmptyMinute)
                pData->m_pKLinesShow->GetNodes()[i].m_dwFlag |= ENFInvalid;
}

// Walks the days from oldest to newest and each day's periods in order, copying the deals and
// adding nodes for minutes without one and for time marks. aIn must be sorted by time. aOut and
// aFlags grow in step, so an index means the same node in both.
void CIoViewTick::FillMinuteSlots(const CArray<CKLine, const CKLine&>& aIn,
                                  const CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&>& aDays,
                                  int64_t S, int64_t E, CArray<CKLine, const CKLine&>& aOut,
                                  CArray<uint32_t, uint32_t>& aFlags, CArray<long, long>& aNodeTimes)
{
    aOut.RemoveAll();
    aFlags.RemoveAll();
    aOut.SetSize(0, 1500);
    aFlags.SetSize(0, 1500);
    const int D = int(aDays.GetSize());
    // Marks stand every 30 minutes for one day and every hour for two or three; from four days on
    // there are none within a period.
    const int64_t iMarkStep = D == 1 ? 1800 : (D <= 3 ? 3600 : 0);
    auto timeOf = [](const CKLine& k) { return k.m_TimeCurrent.GetTime(); };

    std::vector<int> aCand;
    for (INT_PTR i = 0; i < aIn.GetSize(); ++i)
        if (timeOf(aIn[i]) >= S && timeOf(aIn[i]) <= E)
            aCand.push_back(int(i));
    // This cursor only moves forward and is shared by all the loops below, so a deal is copied at
    // most once and in order.
    size_t c = 0;
    auto appendCand = [&] {
        aOut.Add(aIn[aCand[c]]);
        aFlags.Add(kNodeDeal);
        ++c;
    };
    auto addSlot = [&](int64_t t, uint32_t uiFlag, INT_PTR iAt) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(t);
        // A negative position, or one at the end, appends; any other inserts. Both arrays are
        // changed at the same place.
        if (iAt < 0 || iAt >= aOut.GetSize()) {
            aOut.Add(k);
            aFlags.Add(uiFlag);
        } else {
            aOut.InsertAt(iAt, k);
            aFlags.InsertAt(iAt, uiFlag);
        }
    };
    // A time mark in time order among the nodes of the period from iFrom, unless one of
    // them already has that minute.
    auto insertMark = [&](int64_t t, INT_PTR iFrom) {
        const int64_t m = tickview::CutMinute(t);
        INT_PTR k = iFrom;
        while (k < aOut.GetSize() && tickview::CutMinute(timeOf(aOut[k])) < m)
            ++k;
        // A node already in that minute makes the mark needless: a deal at 10:00:12 takes the
        // place of the 10:00 mark.
        if (k < aOut.GetSize() && tickview::CutMinute(timeOf(aOut[k])) == m)
            return;
        addSlot(m, kNodeTimeMark, k);
    };

    for (int d = D - 1; d >= 0; --d) {
        const CMarketIOCTimeInfo& Day = aDays[d];
        // A day that ended before the span is skipped. Since the days ascend here, the first one
        // beginning after the span ends the loop.
        if (Day.m_TimeEnd.GetTime() < S)
            continue;
        if (Day.m_TimeInit.GetTime() > E)
            break;
        const INT_PTR iDayStart = aOut.GetSize();
        const int nP = int(Day.m_aOCTimes.GetSize() / 2);
        for (int p = 0; p < nP; ++p) {
            const int64_t open = Day.m_aOCTimes[2 * p].GetTime(), close = Day.m_aOCTimes[2 * p + 1].GetTime();
            // The wide window ow to tw also takes in deals before the first open and, with two or
            // more periods, after the last close. The narrow one, o to t, covers the period
            // itself. The 59 seconds complete the closing minute: a close at 15:00 gives 15:00:59.
            const int64_t ow = tickview::CutMinute(std::max(p == 0 ? Day.m_TimeInit.GetTime() : open, S));
            const int64_t tw = tickview::CutMinute(std::min(p == nP - 1 && nP >= 2 ? Day.m_TimeEnd.GetTime() : close, E)) + 59;
            const int64_t o = tickview::CutMinute(std::max(open, S));
            const int64_t t = tickview::CutMinute(std::min(close, E)) + 59;
            const INT_PTR iPeriodStart = aOut.GetSize();
            bool bInWide = false, bAfterWide = false;
            for (INT_PTR i = 0; i < aIn.GetSize(); ++i) {
                const int64_t ti = timeOf(aIn[i]);
                bInWide |= ti >= ow && ti <= tw;
                bAfterWide |= ti >= ow;
            }
            // A period without deals gets a node for every minute, 121 for 13:00 to 15:00. If
            // deals follow later, these are empty minutes; if none do, they are time marks, which
            // the cut at the end leaves in place.
            if (!bInWide) {
                if (aIn.GetSize() > 0)
                    for (int64_t m = o; m < t; m += 60) {
                        // Deals left over from before this minute, such as those between two
                        // periods, go in first to keep the time order.
                        while (c < aCand.size() && timeOf(aIn[aCand[c]]) < m)
                            appendCand();
                        bool bAny = false;
                        while (c < aCand.size() && timeOf(aIn[aCand[c]]) < m + 60) {
                            appendCand();
                            bAny = true;
                        }
                        if (!bAny)
                            addSlot(m, bAfterWide ? kNodeEmptyMinute : kNodeTimeMark, -1);
                    }
            } else {
                while (c < aCand.size() && timeOf(aIn[aCand[c]]) < t)
                    appendCand();
                // All deals are used up, so the rest of the period is filled. After a last deal at
                // 14:57:20 and with a close at 15:00, the slots are 14:58, 14:59 and 15:00.
                if (c >= aCand.size() && !aCand.empty()) {
                    const int64_t last = std::max(timeOf(aIn[aCand.back()]), o);
                    for (int64_t m = tickview::CutMinute(last) + 60; m < t; m += 60)
                        addSlot(m, kNodeEmptyMinute, -1);
                }
            }
            if (iMarkStep > 0)
                for (int64_t m = open + iMarkStep; m < close; m += iMarkStep)
                    if (m >= o && m <= t)
                        insertMark(m, iPeriodStart);
            // With several days the first open of each gets no mark.
            if (!(p == 0 && D > 1))
                insertMark(open, iPeriodStart);
            // Day 0 is the newest, so the close is marked once, at the very end of the axis.
            if (d == 0 && p == nP - 1)
                insertMark(close, iPeriodStart);
        }
        // Takes the day's deals that came after its last period, before the next day begins.
        const int64_t iDayLimit = std::min(Day.m_TimeEnd.GetTime(), E);
        while (c < aCand.size() && timeOf(aIn[aCand[c]]) < iDayLimit)
            appendCand();
        // The node before this day's first one closes the previous day. Marks are inserted from
        // the period start onwards, so that index has not moved; the newest day's own last node
        // stays unmarked.
        if (iDayStart > 0)
            aFlags[iDayStart - 1] |= kNodeDayLast;
    }
    // The times are taken before the cut below, so m_aNodeTimes still covers the empty minutes up
    // to the close and can be longer than the node list.
    aNodeTimes.RemoveAll();
    aNodeTimes.SetSize(aOut.GetSize());
    for (INT_PTR i = 0; i < aOut.GetSize(); ++i)
        aNodeTimes[i] = long(timeOf(aOut[i]));
    INT_PTR n = aOut.GetSize();
    // Only trailing empty minutes are dropped; the first deal or time mark from the end stops the
    // cut. Gaps between deals stay.
    while (n > 0 && (aFlags[n - 1] & kNodeEmptyMinute))
        --n;
    aOut.SetSize(n);
    aFlags.SetSize(n);
}
