// The arbitrage trend view: the model and its legs' records, the legs' trading days and the
// day they share, requests, the legs' bars, the spread rebuild, notifications and settings.
#include "ioview/chart/IoViewTrendArbitrage.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/ArbitrageChartShared.h"
#include "ioview/chart/ArbitrageTrendCalc.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"
#include <tinyxml.h>

#include <map>

IMPLEMENT_DYNCREATE(CIoViewTrendArbitrage, CIoViewChart)

BEGIN_MESSAGE_MAP(CIoViewTrendArbitrage, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND_RANGE(32781, 32880, &CIoViewTrendArbitrage::OnMenuCommand)
ON_COMMAND_RANGE(33497, 33531, &CIoViewTrendArbitrage::OnMenuCommand)
ON_COMMAND_RANGE(46787, 46787, &CIoViewTrendArbitrage::OnMenuCommand)
ON_COMMAND_RANGE(34020, 34425, &CIoViewTrendArbitrage::OnIndexCommand)
ON_MESSAGE(CIoViewTrendArbitrage::kMsgTitleBar, &CIoViewTrendArbitrage::OnTitleBarMessage)
END_MESSAGE_MAP()

namespace {

CString TrArbTrend(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

}  // namespace

// The view plays three roles for the chart base: it is the view, the region parameters and the
// draw listener, so all three pointers lead back to this object.
CIoViewTrendArbitrage::CIoViewTrendArbitrage() : CChartRegionViewParam(nullptr)
{
    m_iChartType = kChartKind;
    m_pView = this;
    m_pRegionViewParam = this;
    m_pRegionDrawNotify = this;
    m_bShowTopToolBar = false;
    m_bShowIndexToolBar = false;
}

CIoViewTrendArbitrage::~CIoViewTrendArbitrage()
{
    // OnDestroy clears the flag, so this covers a view that registered but is deleted without
    // passing through OnDestroy.
    if (m_bNotifyAdded)
        CArbitrageManage::Instance()->DelNotify(this);
    // The loop depends on each call shortening the array. Removing from the end keeps the
    // remaining indexes unchanged.
    while (m_MerchParamArray.GetSize() > 0)
        RemoveMerchNodeUserData(int(m_MerchParamArray.GetSize() - 1));
    FreeRegions();
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewTrendArbitrage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewChart::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Registration waits until the base window exists. When creation fails the flag stays false
    // and the destructor has nothing to undo.
    CArbitrageManage::Instance()->AddNotify(this);
    m_bNotifyAdded = true;
    return 0;
}

void CIoViewTrendArbitrage::OnDestroy()
{
    CArbitrageManage::Instance()->DelNotify(this);
    m_bNotifyAdded = false;
    // The timer is stopped before the base handles the destruction, while the window handle can
    // still be used for it.
    KillCombineTimer();
    ReleaseMemDC();
    CIoViewChart::OnDestroy();
}

// Setting a running timer again restarts its wait, so updates of several legs in quick succession
// end in one rebuild after the last of them. Without a window the flag alone records that a
// rebuild is due.
void CIoViewTrendArbitrage::SetCombineTimer()
{
    m_bCombinePending = true;
    if (m_hWnd)
        SetTimer(kArbCombineTimerId, kArbCombineTimerMs, nullptr);
}

void CIoViewTrendArbitrage::KillCombineTimer()
{
    m_bCombinePending = false;
    if (m_hWnd)
        KillTimer(kArbCombineTimerId);
}

void CIoViewTrendArbitrage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kArbCombineTimerId) {
        // The rebuild stops the timer itself on entry. The second stop below also drops a timer
        // that was armed while it ran.
        UpdateArbitrageTrend();
        KillCombineTimer();
        if (m_pRegionMain) {
            m_pRegionMain->SetDrawFlag(ERDFAll);
            Invalidate();
        }
    }
    CIoViewChart::OnTimer(nIDEvent);
}

BOOL CIoViewTrendArbitrage::PreTranslateMessage(MSG* pMsg)
{
    // F5 is consumed here even when the main window is not a CMainFrame, so the base class does
    // not see it.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            pFrame->ShowArbitrage(m_Arbitrage, this);
        return TRUE;
    }
    return CIoViewChart::PreTranslateMessage(pMsg);
}

BOOL CIoViewTrendArbitrage::OnSpecialEsc()
{
    auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    // FALSE is returned only when the main frame exists and reports that it selected the model in
    // its report; every other case gives TRUE.
    return pFrame && pFrame->SelectArbitrageInReport(m_Arbitrage, this) ? FALSE : TRUE;
}

// ---- the model ----------------------------------------------------------------------------------

bool CIoViewTrendArbitrage::IsComplete(const CArbitrage& Arb)
{
    // The collected list is thrown away. A model is complete when GetArbitrageMerchs returns
    // non-zero, whatever it put into the list.
    CArray<CMerch*, CMerch*> aMerchs;
    return GetArbitrageMerchs(Arb, aMerchs) != 0;
}

// When the model is incomplete the function returns 0 and leaves Arb as it was, so callers must
// check the result before using it.
int CIoViewTrendArbitrage::GetArbitrage(CArbitrage& Arb) const
{
    if (!IsComplete(m_Arbitrage))
        return 0;
    Arb = m_Arbitrage;
    return 1;
}

CArbitrage* CIoViewTrendArbitrage::GetCompleteArbitrage()
{
    return IsComplete(m_Arbitrage) ? &m_Arbitrage : nullptr;
}

// Leg A stands for the whole view towards code that expects one merchandise; until it is set, the
// base class answers.
CMerch* CIoViewTrendArbitrage::GetMerchXml()
{
    return m_Arbitrage.m_MerchA.m_pMerch ? m_Arbitrage.m_MerchA.m_pMerch : CIoViewChart::GetMerchXml();
}

// Replaces the model and rebuilds what hangs on it. The order matters: leg records first, then
// their trading days, then the common day computed from those, then the bars and the spread, which
// needs the common day. An unchanged model is skipped only once the settings are loaded and the
// spread's record exists.
int CIoViewTrendArbitrage::SetArbitrage(const CArbitrage& Arb)
{
    if (IsFromXmlDone() && Arb == m_Arbitrage && GetMainData())
        return 1;
    CArray<CMerch*, CMerch*> aMerchs;
    GetArbitrageMerchs(Arb, aMerchs);
    // Record 0 belongs to the spread and survives a change of model, with its curves and indexes.
    // The legs are removed from the end because removal moves the later ones down.
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 1; --i)
        RemoveMerchNodeUserData(int(i));
    m_aSmartAttendMerchs.RemoveAll();
    m_Arbitrage = Arb;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        GetSubMerchNodeData(aMerchs[i], true);
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(aMerchs[i], kAttendKind));
    }
    UpdateSubMerchsTradingDay();
    CalcCommonTradingDay();
    // DoFromXml leaves its default index pending while the model is incomplete. It is added here,
    // before the rebuild, so the rebuild already computes its curve.
    if (m_bIndexPending && !aMerchs.IsEmpty()) {
        m_bIndexPending = false;
        AddIndex(m_pPendingRegion, m_StrPendingIndex, 1, true);
    }
    // Takes over minute bars the legs already hold, before any request is answered. These calls
    // arm the combine timer, and the direct rebuild that follows cancels it, so the spread is
    // computed once and at once.
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        OnVDataMerchKLineUpdate(aMerchs[i], 0);
    UpdateArbitrageTrend();
    SetCurveTitle(GetMainData());
    ReDrawAysnc();
    RequestViewData();
    return 1;
}

void CIoViewTrendArbitrage::OnArbitrageModify(const CArbitrage& ArbOld, const CArbitrage& ArbNew)
{
    // The notification reaches this view for any model; one that shows a different model ignores
    // it.
    if (m_Arbitrage == ArbOld)
        SetArbitrage(ArbNew);
}

void CIoViewTrendArbitrage::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // The model alone decides what is shown; the merchandise is only recorded.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    m_iMarketIdXml = iMarketId;
    m_StrMerchCodeXml = StrMerchCode;
}

// ---- records --------------------------------------------------------------------------------------

T_MerchNodeUserData* CIoViewTrendArbitrage::CreateMainMerchNodeData()
{
    // The spread's record must be the first in the array, since the other methods treat index 0 as
    // the spread and start the legs at 1. Once any record exists, creation is therefore refused.
    if (m_MerchParamArray.GetSize() > 0 || !m_pRegionMain || !GetCenterManager())
        return nullptr;
    CMerch* pPlace = m_Arbitrage.m_MerchA.m_pMerch;
    if (!pPlace) {
        // Any merchandise stands in: the record needs one.
        CMerchManager* pManager = GetCenterManager()->GetMerchManager();
        for (INT_PTR b = 0; pManager && !pPlace && b < pManager->m_BreedListPtr.GetSize(); ++b) {
            CBreed* pBreed = pManager->m_BreedListPtr[b];
            for (INT_PTR m = 0; pBreed && !pPlace && m < pBreed->m_MarketListPtr.GetSize(); ++m)
                if (pBreed->m_MarketListPtr[m]->m_MerchsPtr.GetSize() > 0)
                    pPlace = pBreed->m_MarketListPtr[m]->m_MerchsPtr[0];
        }
    }
    if (!pPlace)
        return nullptr;
    int iReused = 0;
    T_MerchNodeUserData* pMain = CreateMerchNodeUserData(pPlace, true, &iReused);
    if (!pMain)
        return nullptr;
    pMain->m_eTimeIntervalFull = ENTIMinute;
    pMain->m_eTimeIntervalCompare = ENTIMinute;
    pMain->m_eKLineTypeBaseUse = EKTBMinute;
    // A reused record already has its curves, so creating them again would draw the spread twice.
    if (iReused || !pMain->m_pKLinesShow)
        return pMain;
    CChartCurve* pCurve = m_pRegionMain->CreateCurve(0x8113);
    pCurve->SetColor(GetIoViewColor(ESCPriceLine));
    pCurve->AttatchDrawer(new CChartDrawer(this, 0));
    pCurve->AttatchNodes(pMain->m_pKLinesShow);
    // The X axis gets the same node list as the price curve, so both follow one set of bars and
    // cannot differ in length.
    if (m_pRegionXAxis)
        m_pRegionXAxis->CreateCurve(0x4027)->AttatchNodes(pMain->m_pKLinesShow);
    return pMain;
}

T_MerchNodeUserData* CIoViewTrendArbitrage::GetMainMerchNodeData(bool bCreate)
{
    if (m_MerchParamArray.GetSize() == 0 && bCreate)
        CreateMainMerchNodeData();
    return GetMainData();
}

T_MerchNodeUserData* CIoViewTrendArbitrage::GetSubMerchNodeData(CMerch* pMerch, bool bCreate)
{
    if (!pMerch)
        return nullptr;
    // Creating the spread's record first, even for a pure lookup, keeps index 0 reserved for it.
    // The search can then start at 1 and never returns the spread in place of a leg.
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(true);
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch)
            return m_MerchParamArray[i];
    if (!bCreate)
        return nullptr;
    if (pMain && pMain->m_pMerchNode == pMerch) {
        // The chart base keeps one record per merchandise: the spread's stand-in moves on.
        CMerch* pNext = GetNextMerch(pMerch, true);
        if (!pNext || pNext == pMerch)
            return nullptr;
        pMain->m_pMerchNode = pNext;
    }
    int iReused = 0;
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, false, &iReused);
    if (!pData)
        return nullptr;
    pData->m_eTimeIntervalFull = ENTIMinute;
    UpdateSubMerchTradingDay(pData);
    return pData;
}

void CIoViewTrendArbitrage::UpdateSubMerchTradingDay(T_MerchNodeUserData* pData)
{
    CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
    CGmtTime Now;
    // Without a server time, or without a recent trading day further down, the record keeps the
    // day it had.
    if (!pMerch || !GetNowServerTime(Now))
        return;
    CMarketIOCTimeInfo Info;
    if (pMerch->m_Market.GetRecentTradingDay(Now, Info, pMerch, 0)) {
        pData->m_TrendTradingDayInfo.Set(pMerch, Info);
        pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    }
}

void CIoViewTrendArbitrage::UpdateSubMerchsTradingDay()
{
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i)
        UpdateSubMerchTradingDay(m_MerchParamArray[i]);
}

void CIoViewTrendArbitrage::CalcCommonTradingDay()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain)
        return;
    CTrendTradingDayInfo& Main = pMain->m_TrendTradingDayInfo;
    // Reset before anything can fail, so a stale common day is never taken for a valid one.
    Main.m_bInit = false;
    CGmtTime Now;
    const bool bNow = GetNowServerTime(Now) != FALSE;
    std::vector<CMarketIOCTimeInfo> aDays;
    // aMarkets keeps pointers into this vector, so it must not reallocate while it grows. At most
    // one day is added per record, which makes the array's size a sufficient reserve.
    aDays.reserve(size_t(m_MerchParamArray.GetSize()));
    std::vector<std::pair<int, const CMarketIOCTimeInfo*>> aMarkets;
    std::map<int, bool> mapAsked;
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
        CMerch* pMerch = m_MerchParamArray[i] ? m_MerchParamArray[i]->m_pMerchNode : nullptr;
        // Legs of the same market share their trading day, so the first one answers for it. Legs
        // in markets 1, 1 and 2 give two entries.
        if (!pMerch || mapAsked.count(pMerch->GetMarketId()))
            continue;
        mapAsked[pMerch->GetMarketId()] = true;
        aDays.emplace_back();
        const bool bDay = bNow && pMerch->m_Market.GetRecentTradingDay(Now, aDays.back(), pMerch, 0);
        // A market without a day is passed on as null and not left out, so CommonTradingDay still
        // learns that it takes part.
        aMarkets.emplace_back(pMerch->GetMarketId(), bDay ? &aDays.back() : nullptr);
    }
    CMarketIOCTimeInfo Common;
    if (arbtrend::CommonTradingDay(aMarkets, Common)) {
        Main.Set(pMain->m_pMerchNode, Common);
        Main.m_bInit = true;
    } else {
        // The times are stored even without a common day, but the cleared flag makes
        // UpdateArbitrageTrend empty the spread.
        Main.m_MarketIOCTime = Common;
        Main.m_bInit = false;
    }
}

float CIoViewTrendArbitrage::GetLegReferPrice(const T_MerchNodeUserData* pData) const
{
    if (!pData)
        return 0;
    // The trading day's own reference price comes first and the live quote is the fallback. A
    // result of 0 means that no price is known.
    const float f = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    if (f != 0)
        return f;
    const CMerch* pMerch = pData->m_pMerchNode;
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return 0;
    // Futures refer to the previous settlement, everything else to the previous close.
    return pMerch->m_pRealtimePrice->GetReferPrice(IsFuturesReportType(pMerch->m_Market.GetReportType()));
}

float CIoViewTrendArbitrage::GetSpreadReferPrice() const
{
    if (!IsComplete(m_Arbitrage))
        return 0;
    const float f = m_Arbitrage.GetPrice(EAHPrevCloseSpread);
    // The model marks a missing spread with a special value; it is turned into 0 here, the same
    // sign for no price that GetLegReferPrice uses.
    return CArbitrage::IsNoValue(f) ? 0 : f;
}

// ---- requests and listener ----------------------------------------------------------------------

void CIoViewTrendArbitrage::RequestViewData()
{
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
        if (!pMerch || !pData->m_TrendTradingDayInfo.m_bInit)
            continue;
        const CMarketIOCTimeInfo& Day = pData->m_TrendTradingDayInfo.m_MarketIOCTime;
        CMmiReqMerchKLine ReqKLine;
        ReqKLine.m_iMarketId = pMerch->GetMarketId();
        ReqKLine.m_StrMerchCode = pMerch->GetCode();
        ReqKLine.m_eKLineTypeBase = EKTBMinute;
        ReqKLine.m_eReqTimeType = ERTYSpecifyTime;
        ReqKLine.m_TimeStart = Day.m_TimeInit;
        ReqKLine.m_TimeEnd = Day.m_TimeEnd;
        DoRequestViewData(ReqKLine, 0, 1);
        CMmiReqRealtimePrice ReqPrice;
        ReqPrice.m_iMarketId = pMerch->GetMarketId();
        ReqPrice.m_StrMerchCode = pMerch->GetCode();
        DoRequestViewData(ReqPrice, 0, 1);
    }
}

void CIoViewTrendArbitrage::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue)
{
    (void)dwValue;
    if (!pMerch)
        return;
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        // Passing false lets UpdateSubMerchKLine ignore an update that brings the same bars again.
        if (pData && !pData->m_bMainMerch && pData->m_pMerchNode == pMerch)
            UpdateSubMerchKLine(pData, false);
    }
}

// A new quote does not rebuild the spread; that follows from minute bars. The chart is redrawn
// only when the leg's reference price changes. A null pMerch finds no record, so the dereference
// below is reached only for a leg.
void CIoViewTrendArbitrage::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    T_MerchNodeUserData* pData = GetSubMerchNodeData(pMerch, false);
    if (!pData)
        return;
    const float fOld = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    if (pData->m_TrendTradingDayInfo.GetPrevReferPrice() != fOld)
        ReDrawAysnc();
}

void CIoViewTrendArbitrage::OnVDataForceUpdate()
{
    if (!m_pRegionMain)
        return;
    if (GetMainData()) {
        // The day may have changed since the last update. The days are renewed before
        // RequestViewData because it takes its time spans from them.
        UpdateSubMerchsTradingDay();
        CalcCommonTradingDay();
    }
    CIoViewChart::OnVDataForceUpdate();
    RequestViewData();
    m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        PostMessage(WM_PAINT);
}

// Copies the trading day's part of the leg's minute bars into its record and arms the combine
// timer. Returns 0 when the record is not a usable leg and 1 otherwise, also when nothing changed
// or no bars were found.
int CIoViewTrendArbitrage::UpdateSubMerchKLine(T_MerchNodeUserData* pData, bool bForce)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pData || pData == pMain || pData->m_bMainMerch || !pMain || !pData->m_pMerchNode)
        return 0;
    CMerch* pMerch = pData->m_pMerchNode;
    const float fOld = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    if (pData->m_TrendTradingDayInfo.GetPrevReferPrice() != fOld)
        ReDrawAysnc();
    if (pData->m_TrendTradingDayInfo.m_bInit) {
        const CMarketIOCTimeInfo& Day = pData->m_TrendTradingDayInfo.m_MarketIOCTime;
        const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBMinute);
        if (pNode && pNode->m_KLines.GetSize() > 0) {
            // The range runs from the first bar at or after the open to the last bar at or before
            // the close, both included. Indexes 480 and 719 give 240 bars. If no bar lies in the
            // day, the checks fail and the leg is emptied below.
            const int i0 = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pNode->m_KLines, Day.m_TimeOpen);
            const int i1 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(pNode->m_KLines, Day.m_TimeClose);
            if (i0 >= 0 && i1 >= 0 && i0 <= i1 && i1 < int(pNode->m_KLines.GetSize())) {
                const int n = i1 - i0 + 1;
                // The leg keeps its bars with the average of the four prices: compared in that
                // form, an update that brings the same bars leaves the spread alone.
                CKLineArray aDay;
                aDay.SetSize(n);
                for (int i = 0; i < n; ++i) {
                    CKLine k = pNode->m_KLines[i0 + i];
                    // A bar with open 10, high 12, low 9 and close 11 gets the average 42 / 4 =
                    // 10.5.
                    k.m_fPriceAvg = (k.m_fPriceClose + k.m_fPriceHigh + k.m_fPriceLow + k.m_fPriceOpen) / 4;
                    aDay[i] = k;
                }
                if (!bForce && arbtrend::CompareKLineList(pData->m_aSourceKLines.GetData(),
                                                          int(pData->m_aSourceKLines.GetSize()), aDay.GetData(),
                                                          n) == 0)
                    return 1;
                pData->m_aSourceKLines.Copy(aDay);
                SetCombineTimer();
                return 1;
            }
        }
    }
    // Reached without a trading day or without bars in it. The leg's old bars are dropped and the
    // rebuild is still armed, otherwise the spread would go on showing values made from them.
    ResetArbitrageSubNodeData(pMain, pData);
    pData->m_aSourceKLines.RemoveAll();
    SetCombineTimer();
    return 1;
}

// ---- the spread -----------------------------------------------------------------------------------

void CIoViewTrendArbitrage::ClearLocalData(unsigned long ulAll)
{
    // With ulAll at 0 only the spread's record is emptied and the loop ends there, so the legs
    // keep their bars for the next rebuild. A non-zero value empties the legs as well.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || (!ulAll && !p->m_bMainMerch))
            continue;
        p->m_aSourceKLines.RemoveAll();
        p->m_aKLinesFull.RemoveAll();
        p->m_aTrendKLineFlags.RemoveAll();
        if (p->m_pKLinesShow)
            p->m_pKLinesShow->RemoveAll();
        ClearIndexNodes(p);
        if (!ulAll)
            break;
    }
}

// Rebuilds the spread from the legs' stored bars: fills each leg's minutes, combines them, fills
// the spread's minutes, then computes the indexes and the shown nodes. A return of 1 does not
// prove that a spread is visible, since an incomplete model or a missing common day clears it and
// also returns 1.
int CIoViewTrendArbitrage::UpdateArbitrageTrend()
{
    KillCombineTimer();
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(true);
    if (!pMain)
        return 0;
    CArray<CMerch*, CMerch*> aMerchs;
    if (!GetArbitrageMerchs(m_Arbitrage, aMerchs) || !pMain->m_TrendTradingDayInfo.m_bInit) {
        ClearLocalData(0);
        return 1;
    }
    std::vector<T_MerchNodeUserData*> aLegs;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        // Records are looked up and not created here; SetArbitrage creates them. One missing leg
        // is enough to clear the spread.
        T_MerchNodeUserData* p = GetSubMerchNodeData(aMerchs[i], false);
        if (!p) {
            ClearLocalData(0);
            return 1;
        }
        aLegs.push_back(p);
    }
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        Now = pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd;
    std::map<const CMerch*, const CKLineArray*> mapKLines;
    for (T_MerchNodeUserData* p : aLegs) {
        arbtrend::FillLegMinutes(p->m_TrendTradingDayInfo.m_MarketIOCTime, p->m_TrendTradingDayInfo.m_bInit, Now,
                                 p->m_aSourceKLines.GetData(), int(p->m_aSourceKLines.GetSize()), GetLegReferPrice(p),
                                 p->m_aKLinesFull);
        // The map points at the arrays inside the leg records, so no record may be removed before
        // the combination is done.
        mapKLines[p->m_pMerchNode] = &p->m_aKLinesFull;
    }
    // The legs are counted in the order GetArbitrageMerchs lists them, and just the first two or
    // three have to carry bars.
    const size_t nNeeded = m_Arbitrage.IsNeedCMerch() ? 3 : 2;
    int iResult = 0;
    CKLineArray aLegA, aLegB, aSpread;
    if (aLegs.size() >= nNeeded) {
        bool bAll = true;
        for (size_t i = 0; i < nNeeded; ++i)
            bAll = bAll && aLegs[i]->m_aKLinesFull.GetSize() > 0;
        // A leg without bars is not a failure: the result stays 1 with an empty spread, and the
        // fill below runs on zero bars. Too few legs leave the result at 0, and the spread is
        // cleared.
        iResult = bAll ? CArbitrage::CombineArbitrageKLine(m_Arbitrage, mapKLines, aLegA, aLegB, aSpread) : 1;
    }
    if (iResult) {
        arbtrend::SetSpreadHighLow(aSpread);
        iResult = arbtrend::FillSpreadMinutes(pMain->m_TrendTradingDayInfo.m_MarketIOCTime, true, Now,
                                              aSpread.GetData(), int(aSpread.GetSize()), GetSpreadReferPrice(),
                                              pMain->m_aKLinesFull, pMain->m_aTrendKLineFlags)
                      ? 1
                      : 0;
    }
    if (iResult) {
        const int iBars = int(pMain->m_aKLinesFull.GetSize());
        for (int i = 0; i < pMain->GetIndexParamNum(); ++i)
            if (T_IndexParam* p = pMain->GetIndexParam(i))
                CalcIndexToCurves(this, m_pRegionViewParam, p->pRegion, pMain, p, 0, iBars);
        // A failed update counts as an error only when there are bars to show. With none, the
        // shown nodes are emptied directly, so no old curve remains.
        if (!pMain->UpdateShowData(0, iBars) && iBars > 0)
            iResult = 0;
        else if (iBars == 0 && pMain->m_pKLinesShow)
            pMain->m_pKLinesShow->RemoveAll();
    }
    if (!iResult)
        ClearLocalData(0);
    return iResult;
}

// ---- titles and settings ------------------------------------------------------------------------

void CIoViewTrendArbitrage::SetCurveTitle(T_MerchNodeUserData* pData)
{
    if (!pData || !pData->m_pKLinesShow)
        return;
    // The spread's name depends on whether its record has a merchandise, while a leg shows its own
    // name in brackets. The region title below comes from the model, whichever record was passed
    // in.
    CString StrName;
    if (pData->m_bMainMerch && pData->m_pMerchNode)
        StrName = TrArbTrend(L"IoViewTrendArbitrage_407_0", L"收盘价差");
    else if (pData->m_bMainMerch)
        StrName = L" " + TimeInterval2String(pData->m_eTimeIntervalFull, 0, 0) +
                  TrArbTrend(L"IoViewTrendArbitrage_395_1", L" (无)");
    else if (pData->m_pMerchNode)
        StrName = L"[" + CUtilTool::GetMerchNameUseLanguage(pData->m_pMerchNode) + L"] ";
    pData->m_pKLinesShow->SetName(StrName);
    if (m_pRegionMain) {
        CString StrTitle = GetArbitrageModelName(int(m_Arbitrage.m_eArbitrage));
        if (m_Arbitrage.m_MerchA.m_pMerch)
            StrTitle += L" " + m_Arbitrage.GetShowName();
        m_pRegionMain->SetTitle(StrTitle);
    }
}

void CIoViewTrendArbitrage::SetChildFrameTitle()
{
    CString StrTitle;
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this))
        StrTitle = pObject->m_StrShowName;
    // The title uses the merchandise recorded by OnVDataMerchChanged, which need not be one of the
    // model's legs.
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        pFrame->SetChildFrameTitle(StrTitle);
}

bool CIoViewTrendArbitrage::FromXml(TiXmlElement* pElement)
{
    const bool b = CIoViewChart::FromXml(pElement);
    // FromXmlInChild only stores the model; it is this call that creates the leg records, days and
    // requests for it.
    SetArbitrage(m_Arbitrage);
    return b;
}

int CIoViewTrendArbitrage::FromXmlInChild(TiXmlElement* pElement)
{
    if (pElement && pElement->FirstChildElement("Arbitrage") && GetCenterManager()) {
        CArbitrage Arb;
        // The model is read into a local first, so a failed read leaves the current one untouched.
        // The center manager is needed because the merchandise are looked up through its merch
        // manager.
        if (Arb.FromXml(pElement, GetCenterManager()->GetMerchManager())) {
            m_Arbitrage = Arb;
            CArbitrageManage::Instance()->FindOrAddArbitrage(Arb);
        }
    }
    return 1;
}

CString CIoViewTrendArbitrage::ToXmlEleInChild()
{
    return CString(m_Arbitrage.ToXml());
}

void CIoViewTrendArbitrage::DoFromXml()
{
    // The base class loads its settings once. The steps after it run on every call, so each checks
    // what already exists before adding to it.
    const bool bAgain = IsFromXmlDone() != FALSE;
    if (!bAgain)
        CIoViewChart::DoFromXml();
    if (m_SubRegions.GetSize() == 0)
        AddSubRegion(1, 0, 0, 0);
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
    CChartRegion* pFirst = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
    bool bShown = false;
    // The default index is added only if no index of the spread already sits in the first sub
    // region, which keeps loaded settings and repeated calls from doubling it.
    if (T_MerchNodeUserData* pMain = GetMainData())
        for (int i = 0; i < pMain->GetIndexParamNum(); ++i)
            bShown = bShown || (pMain->GetIndexParam(i) && pMain->GetIndexParam(i)->pRegion == pFirst);
    if (pFirst && !bShown) {
        if (IsComplete(m_Arbitrage)) {
            AddIndex(pFirst, L"MACD", 1, true);
        } else {
            // Without a complete model the index is only noted; SetArbitrage adds it when it
            // receives legs.
            m_pPendingRegion = pFirst;
            m_StrPendingIndex = L"MACD";
            m_bIndexPending = true;
        }
    }
}

void CIoViewTrendArbitrage::SetXmlSource()
{
    // These values remain when there is no spread record. The draw type is not filled in later, so
    // it stays at -1 in either case.
    m_iKLineInterval = -1;
    m_iKLineDrawType = -1;
    m_iNodeNumber = 0;
    if (T_MerchNodeUserData* pMain = GetMainData()) {
        m_iKLineInterval = GetArbitrageMainCycle(pMain);
        m_iNodeNumber = pMain->m_pKLinesShow ? int(pMain->m_pKLinesShow->GetSize()) : 0;
    }
}
