// The K-line view's data road: what it asks the center manager for, when, and what it does
// with each answer.
#include "ioview/kline/IoViewKLine.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/TimeInterval.h"

#include <algorithm>
#include <ctime>

namespace {

// "YYYY-MM-DD 00:00:00" of the market date of a time.
CString KLineLandMineDate(const CGmtTime& Time)
{
    // The C library counts tm_year from 1900 and tm_mon from 0, so tm_year 100 and tm_mon 0 print
    // as 2000 and 01. The clock part is fixed text, so two times on the same market day give the
    // same string.
    tm t{};
    GetMarketTm(Time, &t);
    CString Str;
    Str.Format(L"%04d-%02d-%02d 00:00:00", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return Str;
}

// Whether the answered server kind is the one a node uses (DWORD(-1): any kind).
bool IsKLineNodeKind(const T_MerchNodeUserData* p, DWORD dwKLineTypeBase)
{
    // A kind at or above EKTBCount is no real series and matches whatever the node uses; the
    // view's own calls pass kAnyKLineType to refresh without naming a series.
    return dwKLineTypeBase >= DWORD(EKTBCount) || DWORD(p->m_eKLineTypeBaseUse) == dwKLineTypeBase;
}

}  // namespace

// The common exit for the requests built in this file. The plain route hands the request to the
// chart base through DoRequestViewData; the direct one goes to the center manager at once and is
// silently dropped when there is none.
void CIoViewKLine::SendViewRequest(CMmiCommBase& Req, bool bDirect)
{
    if (!bDirect) {
        DoRequestViewData(Req, 0, 1);
        return;
    }
    if (CAbsCenterManager* pCenter = GetCenterManager())
        pCenter->RequestData(Req, -1);
}

int CIoViewKLine::CalcRequestKLineCount(int iShowNodeNum, int iKLineSpace, int iScale)
{
    // Converts shown bars into bars of the base series. 130 places less 10 of spacing at scale 5
    // need 600 bars.
    int n = (iShowNodeNum - iKLineSpace) * iScale;
    // A positive need is doubled, which leaves a screenful in reserve for scrolling back: 600
    // becomes 1200. Zero or a negative need is not doubled and ends at the lower bound.
    if (n < 2 * (iShowNodeNum - iKLineSpace) * iScale)
        n *= 2;
    // Keeps small charts from asking too often and long cycles from asking too much: 40 becomes
    // 300, 24000 becomes 10000.
    return std::clamp(n, 300, 10000);
}

// Makes one pass over the merchandise of the view, index 0 being the main one and the rest
// overlays. Each gets a bar request where needed, then a price request and, unless it is a future,
// an F10 request; weight data follows once for the whole view.
void CIoViewKLine::RequestViewData()
{
    if (m_MerchParamArray.GetSize() == 0)
        return;
    const int S = GetKLineSpace();
    CGmtTime TimeServer;
    GetNowServerTime(TimeServer);
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || !p->m_pMerchNode)
            continue;
        CMerch* pMerch = p->m_pMerchNode;
        int M = 1;
        // The base series must be settled before any bars are asked for, because
        // RequestKLinesBefore sends the kind kept in the node and M scales the count. A failure
        // ends the whole pass, not just this merchandise.
        if (!TakeNodeBaseCycle(p, &M))
            return;
        CGmtTime T = TimeServer;
        // The default end of the request is the newest bar held, or server time when nothing is
        // held. A forced update keeps this time, so it fetches the latest stretch again.
        if (p->m_aKLinesFull.GetSize() > 0)
            T = p->m_aKLinesFull[p->m_aKLinesFull.GetSize() - 1].m_TimeCurrent;
        const int N = (m_iShowNodeNum - S) * M;
        bool bAsk = false;
        // A forced update asks even when no bars fit the width or the shown ones are incomplete.
        // OnVDataForceUpdate raises the flag only around its own calls.
        if (m_bForceUpdate) {
            bAsk = true;
        } else if (N > 0) {
            const int iNodes = p->m_pKLinesShow ? int(p->m_pKLinesShow->GetSize()) : 0;
            // Counts the shown bars against those held in m_aKLinesCompare. With 120 shown and 80
            // held the pass stops here, which also holds back the later merchandise and the weight
            // request until another call.
            if (p->m_aKLinesCompare.GetSize() < iNodes)
                return;  // the bars shown are not all there yet: wait for them
            bAsk = true;
            if (iNodes > 0 && p->m_aKLinesCompare.GetSize() > 0)
                T = p->m_aKLinesCompare[0].m_TimeCurrent;  // older bars, before the oldest held
        }
        // The last argument asks the server to keep sending updates for this series, which is what
        // keeps the newest bar moving. The overview strip's requests for history leave it off.
        if (bAsk)
            RequestKLinesBefore(p, T, CalcRequestKLineCount(m_iShowNodeNum, S, M), true);
        CMmiReqRealtimePrice ReqPrice;
        ReqPrice.m_iMarketId = pMerch->GetMarketId();
        ReqPrice.m_StrMerchCode = pMerch->GetCode();
        SendViewRequest(ReqPrice, false);

        if (IsFutureMerch(pMerch))
            continue;
        CMmiReqPublicFile ReqF10;
        ReqF10.m_iMarketId = pMerch->GetMarketId();
        ReqF10.m_StrMerchCode = pMerch->GetCode();
        ReqF10.m_ePublicFileType = EPFTF10;
        SendViewRequest(ReqF10, false);
        // Land mines are kept for the main merchandise only, so overlays never ask for them.
        if (i == 0) {
            auto it = m_LandMineReqTimes.find(p);
            // Asks at the first pass and then only once more than five minutes, 300 seconds, have
            // gone by since the noted time. This matters because the function runs on every scroll
            // or data need, far more often than the answer changes.
            if (it == m_LandMineReqTimes.end() || TimeServer.GetTime() > it->second.GetTime() + 5 * 60) {
                CMmiNewsReqLandMine ReqMine;
                ReqMine.m_iMarketId = pMerch->GetMarketId();
                ReqMine.m_StrMerchCode = pMerch->GetCode();
                ReqMine.m_iIndexInfo = 4;
                ReqMine.m_iCount = 200;
                ReqMine.m_iInfoType = 2;
                // One day is added so that the text names midnight at the end of the current
                // market day rather than at its start.
                ReqMine.m_StrUpdateTime = KLineLandMineDate(TimeServer + CGmtTimeSpan(86400));
                SendViewRequest(ReqMine, true);
                m_LandMineReqTimes[p] = TimeServer;
            }
        }
    }
    if (GetWeightType() != EWTNone)
        RequestWeightData();
}

void CIoViewKLine::RequestWeightData()
{
    // Runs over every merchandise except futures. OnWeightTypeChange relies on the local file
    // being read here, before it recalculates the bars.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        CMerch* pMerch = p ? p->m_pMerchNode : nullptr;
        if (!pMerch || IsFutureMerch(pMerch))
            continue;
        SetCurveTitle(p);
        // The local file is tried only while neither the file nor an update has supplied weight
        // data, so older data from disk cannot replace what has already arrived.
        if (!pMerch->m_bHaveReadLocalWeightFile && pMerch->m_TimeLastUpdateWeightDatas.GetTime() == 0) {
            CArray<CWeightData, const CWeightData&> aWeights;
            UINT uiCrc = 0;
            if (ReadWeightDataFromLocalFile(pMerch, aWeights, uiCrc)) {
                // The flag is set only after a successful read; a missing or unreadable file is
                // therefore tried again at the next request.
                pMerch->m_bHaveReadLocalWeightFile = TRUE;
                pMerch->m_uiWeightDataCRC = uiCrc;
                pMerch->m_aWeightDatas.Copy(aWeights);
            }
        }
        CMmiReqPublicFile Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        Req.m_ePublicFileType = EPFTWeight;
        // The checksum of the data held goes along with the request, so it has to be set together
        // with m_aWeightDatas whenever that array is replaced.
        Req.m_uiCRC32 = pMerch->m_uiWeightDataCRC;
        SendViewRequest(Req, false);
    }
}

// ---- merchandise change ----------------------------------------------------------------------------

void CIoViewKLine::ApplyPendingColorFormula()
{
    // A formula already in use wins over the pending name. The name is cleared only once the
    // formula is found, so a library that does not have it yet leaves it waiting for a later call.
    if (m_pClrKLineFormula || m_strPendingClrFormula.IsEmpty())
        return;
    if (CFormularContent* pFormula = GetFomular(m_strPendingClrFormula)) {
        m_pClrKLineFormula = pFormula;
        m_strPendingClrFormula.Empty();
    }
}

void CIoViewKLine::CreateMainCurves(T_MerchNodeUserData* pData)
{
    if (!pData || !m_pRegionMain)
        return;
    // The list of shown bars is created once per node and points back to its node data. An
    // existing list is kept, and the curves made below attach to it.
    if (!pData->m_pKLinesShow) {
        pData->m_pKLinesShow = CreateNodes();
        pData->m_pKLinesShow->SetUserData(pData);
    }
    CChartCurve* pCurve = m_pRegionMain->CreateCurve(0x4033);
    pCurve->AttatchDrawer(new CChartDrawer(this, ECDSHollowCandle));
    pCurve->AttatchNodes(pData->m_pKLinesShow);
    if (m_iKLineDrawType != -1)
        m_iKLineDrawType = 0;
    // The first sub-region draws from the same bar list as the main region, so both show the same
    // range without being synchronised.
    if (GetSubRegionCount() > 0) {
        CChartCurve* pSub = m_SubRegions[0].m_pSubRegionMain->CreateCurve(0x4027);
        pSub->AttatchNodes(pData->m_pKLinesShow);
    }
}

void CIoViewKLine::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Besides a null pointer, this turns away the merchandise already shown, so repeating the same
    // change does not reset the view.
    if (!pMerch || pMerch == m_pMerchXml || !CanChangeToMerch(pMerch))
        return;
    // A Y axis the user has set is stored under the old merchandise here, before m_KLineBParam is
    // overwritten below. In the other order the setting would be lost.
    if (m_KLineBParam.IsUserYAxisSet())
        CKLineBParamMgr::Instance().UpdateKLineBParam(m_KLineBParam);
    // Without stored parameters the defaults are used, so the old merchandise's axis does not
    // carry over.
    if (!CKLineBParamMgr::Instance().GetKLineBParam(pMerch->GetMarketId(), pMerch->GetCode(), &m_KLineBParam))
        m_KLineBParam = CKLineBParam();
    m_KLineBParam.SetMerch(pMerch->GetMarketId(), pMerch->GetCode());

    // Read before the base class call, after which m_pMerchXml may already be the new merchandise;
    // the old board index could then no longer be found.
    CMerch* pOld = m_pMerchXml;
    CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
    // The board index the merchandise-change timer adds replaces the old merchandise's one.
    if (CMerch* pOldExp = pOld ? FindAccordExpMerch(pOld) : nullptr; pOldExp && pOldExp != FindAccordExpMerch(pMerch))
        RemoveCmpMerch(pOldExp);
    // The main merchandise's general data feeds the cloud indicators.
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch)
            m_aSmartAttendMerchs[i].m_iDataServiceTypes |= EDSTGeneral;

    ApplyPendingColorFormula();
    // Unless the user's bar count is to be kept, a view zoomed in below m_iNodeNumber returns to
    // it: 40 shown with a standard of 120 becomes 120. A larger count stays.
    if (!m_bSaveUserNodeNum && m_iShowNodeNum < m_iNodeNumber)
        m_iShowNodeNum = m_iNodeNumber;
    m_LandMines.clear();
    ClearSaneIndexState(1);
    if (!GetCenterManager() || !m_pRegionMain)
        return;

    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch)
            m_aSmartAttendMerchs[i].m_bCurrent = TRUE;

    int iReused = 0;
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, &iReused);
    if (!pData)
        return;
    // Whatever a reused node held for comparison belongs to its earlier state. Forgetting its
    // request time as well lets RequestViewData below ask for land mines at once instead of
    // waiting out the five minutes.
    pData->m_aKLinesCompare.RemoveAll();
    m_LandMineReqTimes.erase(pData);
    // Only a new node takes the view's custom minute and day multiples, and it does so before its
    // base cycle is settled. A reused node keeps its own.
    if (!iReused) {
        pData->m_iTimeUserMultipleMinutes = m_iUserMinutes;
        pData->m_iTimeUserMultipleDays = m_iUserDays;
    }
    // An interval set beforehand is used once and then returned to -1, which means none pending.
    // It applies to reused nodes too, and the base cycle has to be settled again after it.
    if (m_iKLineInterval != -1) {
        pData->m_eTimeIntervalFull = E_NodeTimeInterval(m_iKLineInterval);
        TakeNodeBaseCycle(pData);
        m_iKLineInterval = -1;
    } else if (!iReused) {
        TakeNodeBaseCycle(pData);
    }
    // A reused node already has its curves; creating them again would draw the same bars twice.
    if (!iReused)
        CreateMainCurves(pData);
    ApplyDefaultIndexes();

    OnMerchChangedTimer(pMerch);
    // Bars already held for this merchandise are put on the chart now, before the request at the
    // end is answered.
    OnVDataMerchKLineUpdate(pMerch, kAnyKLineType);

    // Taking the copy here lets OnVDataLandMineUpdate recognise an answer that brings nothing new.
    m_LandMines = pMerch->m_mapLandMine;
    SetCurveTitle(pData);
    UpdateAxisSize(1);
    OnCurvesChanged();
    m_pRegionMain->SetDrawFlag(0x40000000);
    if (m_hWnd)
        PostMessage(WM_PAINT);
    SetTitleButtonCaption(pMerch->m_MerchInfo.m_StrMerchCnName);
    if (m_iRegionBtnStyle == 2)
        for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
            m_pRegionMain->CheckParticularBtnState(int(i), true);
    // A group's views change their merchandise without a forced update afterwards: the new
    // merchandise's bars are asked for here, or the chart stays empty.
    RequestViewData();
    TellFrameIndexesChanged();
}

BOOL CIoViewKLine::OnVDataAddCompareMerch(CMerch* pMerch)
{
    CIoViewChart::OnVDataAddCompareMerch(pMerch);
    return TRUE;
}

void CIoViewKLine::OnMerchChangedTimer(CMerch* pMerch)
{
    (void)pMerch;
    // The timer's handler attends the board index of the new merchandise.
    if (m_hWnd)
        SetTimer(kTimerMerchChanged, 50, nullptr);
}

// ---- answers --------------------------------------------------------------------------------------

void CIoViewKLine::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    if (!pMerch || m_MerchParamArray.GetSize() == 0)
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        // Bars of another merchandise, or of a series the node's cycle is not made of (an
        // answer to a request of an earlier cycle), change nothing here.
        if (!p || p->m_pMerchNode != pMerch || !IsKLineNodeKind(p, dwKLineTypeBase))
            continue;
        SetCurveTitle(p);
        // The result tells whether the bars changed. Without a change there is no repaint, and the
        // cross cursor's data is refreshed only for the main merchandise.
        const int iChanged = i == 0 ? UpdateMainMerchKLine(p, false) : UpdateSubMerchKLine(p, false);
        if (iChanged && i == 0)
            RefreshCrossData();
        if (iChanged && m_hWnd)
            i == 0 && RepaintsNewestOnly() ? ReDrawNewestAsync() : ReDrawAysnc();
    }
}

// Valid only right after UpdateMainMerchKLine, since it reads m_iMainPushChange. A value above 1,
// or a second merchandise in the view, calls for a full redraw. Anything new that is drawn across
// the main region has to be added to this test.
bool CIoViewKLine::RepaintsNewestOnly()
{
    // Overlays and what the view draws across the main region from the newest bar (the latest
    // price line, the expert's and the trade system's points, the special indicators' signals)
    // need the whole picture.
    return m_iMainPushChange <= 1 && m_MerchParamArray.GetSize() == 1 && GetRealtimePriceLineOn() <= 0 &&
           !m_pExpertTrade && !m_pTradeFormula && !m_bShowSaneIndex && !m_bShowFalcorIndex;
}

void CIoViewKLine::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (pMerch && pMerch == m_pMerchXml)
        UpdateMerchExtraInfo(pMerch);
}

void CIoViewKLine::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    // Only the main merchandise's weight file matters here; F10 answers and files of overlays are
    // passed over.
    if (!pMerch || pMerch != m_pMerchXml || eType != EPFTWeight || m_MerchParamArray.GetSize() == 0)
        return;
    m_bRecalcSaneHistory = TRUE;
    // Without weighting the shown prices do not depend on the file, so the bars are not
    // recalculated; a redraw is enough.
    if (GetWeightType() == EWTNone) {
        if (m_hWnd)
            ReDrawAysnc();
        return;
    }
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p)
            continue;
        SetCurveTitle(p);
        if (p->m_pMerchNode != pMerch)
            continue;
        const int iChanged = i == 0 ? UpdateMainMerchKLine(p, false) : UpdateSubMerchKLine(p, true);
        if (iChanged && m_hWnd)
            ReDrawAysnc();
    }
}

void CIoViewKLine::OnWeightTypeChange()
{
    // Comes first because it also loads locally stored weight data, which the recalculation below
    // can then use without waiting for the server.
    RequestWeightData();
    m_bRecalcSaneHistory = TRUE;
    // These nodes were worked out from prices under the former weighting and are dropped before
    // the bars change.
    m_aSaneIndexNodes.RemoveAll();
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || !p->m_pMerchNode)
            continue;
        if (i == 0)
            UpdateMainMerchKLine(p, false);
        else
            UpdateSubMerchKLine(p, true);
    }
    if (m_hWnd)
        ReDrawAysnc();
}

void CIoViewKLine::OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName)
{
    if (!pMerch)
        return;
    if (pMerch == m_pMerchXml)
        m_StrLastCloudIndex = StrFormulaName;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || p->m_pMerchNode != pMerch)
            continue;
        // A node is recalculated only if it carries the formula that was answered, matched by
        // name. The same formula attached twice triggers the update twice.
        for (int k = 0; k < p->GetIndexParamNum(); ++k) {
            T_IndexParam* pParam = p->GetIndexParam(k);
            if (!pParam || !pParam->pContent || pParam->pContent->name != StrFormulaName)
                continue;
            SetCurveTitle(p);
            const int iChanged = i == 0 ? UpdateMainMerchKLine(p, true) : UpdateSubMerchKLine(p, true);
            if (iChanged && m_hWnd)
                ReDrawAysnc();
        }
    }
}

void CIoViewKLine::OnVDataLandMineUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // Comparing with the view's own copy avoids a repaint when an answer repeats what is already
    // shown.
    if (pMerch->m_mapLandMine == m_LandMines)
        return;
    m_LandMines = pMerch->m_mapLandMine;
    T_MerchNodeUserData* pMain = GetMainData();
    // The copy above is updated for every interval, but only a daily chart is repainted for it.
    if (m_pRegionMain && pMain && pMain->m_eTimeIntervalFull == ENTIDay) {
        m_pRegionMain->SetDrawFlag(0x70000000);
        if (m_hWnd)
            Invalidate();
    }
}

void CIoViewKLine::OnVDataStrategyData(const char* pszData)
{
    CGmtTime TimeServer;
    if (!pszData || !m_pMerchXml || !GetNowServerTime(TimeServer))
        return;
    // The reply is parsed into a local map, and m_StrategyData is replaced only after every record
    // has passed. A malformed reply, or one foreign record, leaves the earlier data in place.
    StrategyRecordMap mapRecords;
    try {
        mapRecords = GetFiveAgoStrategyRecords(pszData);
    } catch (const CStrategyReplyError&) {
        return;  // logged by the parser; nothing is drawn
    }
    // Records of another merchandise make the whole text suspect.
    for (const auto& [iTime, r] : mapRecords) {
        (void)iTime;
        if (r.m_StrCode != m_pMerchXml->GetCode() || r.m_iMarketId != m_pMerchXml->GetMarketId())
            return;
    }
    m_StrategyData = std::move(mapRecords);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd) {
        // UpdateWindow paints the invalidated view before the call returns instead of leaving it
        // to the message queue.
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CIoViewKLine::OnVDataForceUpdate()
{
    if (!m_pRegionMain)
        return;
    // The flag has to cover both the base class call and RequestViewData, and it is lowered at the
    // end so that ordinary requests go back to their own conditions.
    m_bForceUpdate = TRUE;
    CIoViewChart::OnVDataForceUpdate();
    RequestViewData();
    m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        PostMessage(WM_PAINT);
    m_bForceUpdate = FALSE;
}

void CIoViewKLine::OnVDataFormulaChanged(int eUpdateType, const CString& StrName)
{
    // The cases handled here do not reach the base class. Whichever branch runs, the bars are
    // brought up to date after the switch; with no merchandise set that last call does nothing.
    switch (eUpdateType) {
    case 4:
    case 8:
        if (T_MerchNodeUserData* pMain = GetMainData())
            UpdateMainMerchKLine(pMain, true);
        break;
    case 5:
        ClearColorKLine(m_hWnd != nullptr);
        break;
    case 9:
        ClearTradeFormula(m_hWnd != nullptr);
        break;
    default:
        CIoViewChart::OnVDataFormulaChanged(eUpdateType, StrName);
        break;
    }
    OnVDataMerchKLineUpdate(m_pMerchXml, kAnyKLineType);
}

// ---- the overview strip ----------------------------------------------------------------------------

void CIoViewKLine::OnKlineOutlineShowRange(const CArray<CKLine>* pShown, int iFirst, int iLast)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pShown || pShown->GetSize() < 3)
        return;
    const int iOldFirst = pMain->m_iShowPosInFullList, iOldCount = pMain->m_iShowCountInFullList;
    // iLast is the last bar included while UpdateShowData takes the position after it: 100 and 219
    // are passed as 100 and 220.
    if (!pMain->UpdateShowData(iFirst, iLast + 1))
        return;
    bool bChanged = iOldFirst != pMain->m_iShowPosInFullList || iOldCount != pMain->m_iShowCountInFullList;
    if (bChanged && pMain->m_iShowCountInFullList > 0) {
        const CGmtTime TimeFirst = pMain->m_aKLinesFull[iFirst].m_TimeCurrent;
        const CGmtTime TimeLast = pMain->m_aKLinesFull[iLast].m_TimeCurrent;
        for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
            T_MerchNodeUserData* p = m_MerchParamArray[i];
            if (!p)
                continue;
            // Overlays may have gaps or other trading days, so their range is found by time and
            // not by position. If the main chart spans 10:00 to 11:00 and an overlay has bars at
            // 9:50, 10:05, 10:55 and 11:10, f is 1 and l is 2, and bars 1 to 2 are shown.
            const int f = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesFull.GetData(),
                                                                                int(p->m_aKLinesFull.GetSize()), TimeFirst);
            const int l = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(p->m_aKLinesFull.GetData(),
                                                                                  int(p->m_aKLinesFull.GetSize()), TimeLast);
            // An overlay without a usable range inside the span keeps the one it had.
            if (f >= 0 && l > 0 && l < p->m_aKLinesFull.GetSize() && l >= f)
                p->UpdateShowData(f, l + 1);
        }
    }
    if (bChanged && m_hWnd)
        ReDrawAysnc();
}

void CIoViewKLine::RequestKLinesBefore(T_MerchNodeUserData* pData, const CGmtTime& Time, int iCount, bool bKeepUpdate)
{
    // The node and its merchandise are not tested here; both callers do that and settle the base
    // cycle first, so that m_eKLineTypeBaseUse is the right series.
    CMmiReqMerchKLine Req;
    Req.m_iMarketId = pData->m_pMerchNode->GetMarketId();
    Req.m_StrMerchCode = pData->m_pMerchNode->GetCode();
    Req.m_eKLineTypeBase = pData->m_eKLineTypeBaseUse;
    Req.m_eReqTimeType = ERTYFrontCount;
    Req.m_TimeSpecify = Time;
    Req.m_iFrontCount = iCount;
    Req.m_byteKeepUpdate = bKeepUpdate ? 1 : 0;
    SendViewRequest(Req, false);
}

void CIoViewKLine::OnKlineOutlineRequestMore()
{
    if (m_MerchParamArray.GetSize() == 0)
        return;
    const int S = GetKLineSpace();
    CGmtTime TimeServer;
    GetNowServerTime(TimeServer);
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || !p->m_pMerchNode)
            continue;
        CMerch* pMerch = p->m_pMerchNode;
        int M = 1;
        if (!TakeNodeBaseCycle(p, &M))
            return;
        CGmtTime T = TimeServer;
        // The strip extends history backwards, so the request ends at the oldest bar held rather
        // than the newest.
        if (p->m_aKLinesFull.GetSize() > 0)
            T = p->m_aKLinesFull[0].m_TimeCurrent;
        // At least 300 bars are asked for even on a narrow chart. Unlike CalcRequestKLineCount,
        // this neither doubles the need nor caps it.
        const int N = std::max(300, (m_iShowNodeNum - S) * M);
        RequestKLinesBefore(p, T, N, false);
        if (i != 0 || IsFutureMerch(pMerch))
            continue;
        auto it = m_LandMineReqTimes.find(p);
        const CGmtTime L = it == m_LandMineReqTimes.end() ? T : it->second;
        // Here the noted time is the day land mines have been asked back to. They are asked for
        // again only when the bars have reached that day; with no note L equals T and the request
        // goes out.
        if (T <= L) {
            CGmtTime TDay = T;
            SaveDay(TDay);
            CMmiNewsReqLandMine ReqMine;
            ReqMine.m_iMarketId = pMerch->GetMarketId();
            ReqMine.m_StrMerchCode = pMerch->GetCode();
            ReqMine.m_iIndexInfo = 4;
            ReqMine.m_iCount = N;
            ReqMine.m_iInfoType = 2;
            ReqMine.m_StrUpdateTime = KLineLandMineDate(TDay);
            SendViewRequest(ReqMine, true);
            // Notes the day N days back as covered. With N at 300, the next request waits until
            // the oldest bar is at least 300 days before this one.
            m_LandMineReqTimes[p] = TDay - CGmtTimeSpan(int64_t(N) * 86400);
        }
    }
}

void CIoViewKLine::OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData)
{
    // Requests are scheduled for the main merchandise only; RequestViewData then serves the
    // overlays in the same pass.
    if (pData && pData == GetMainData())
        ScheduleNodeDataRequest();
}
