// The K-line view's cycles: how a merchandise's server bars become the bars of the view's
// cycle (rights adjustment, merging), which of them are shown after an update, the cycle and
// weight commands, when a bar of a cycle is complete and the special indicator's timer.
#include "ioview/kline/IoViewKLine.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/TimeInterval.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Byte-for-byte comparison of n bars. A count of zero or less passes as equal, so callers may hand
// in n - 1 for a series of one bar.
bool SameKLines(const CKLine* a, const CKLine* b, int n)
{
    return n <= 0 || std::memcmp(a, b, size_t(n) * sizeof(CKLine)) == 0;
}

// The server kind of a node's base cycle; false for a cycle the service has no bars of.
bool KLineBaseKindOf(const T_MerchNodeUserData* p, E_KLineTypeBase& eKind)
{
    // The outputs eBase and M are required by the call but dropped; the cycle asked about is the
    // node's base cycle, not the one it is shown in.
    E_NodeTimeInterval eBase = ENTIDay;
    int M = 1;
    return GetTimeIntervalInfo(p->m_iTimeUserMultipleMinutes, p->m_iTimeUserMultipleDays, p->m_eTimeIntervalCompare, eBase,
                               eKind, M);
}

}  // namespace

// ---- cycles --------------------------------------------------------------------------------------

bool CIoViewKLine::IsFutureMerch(const CMerch* pMerch)
{
    return pMerch && CReportScheme::IsFuture(int(CIoViewBase::GetMerchKind(pMerch)));
}

// ENTICount stands for "no main merchandise". It is outside the valid cycles, and
// GetNextTimeInterval hands it back unchanged.
E_NodeTimeInterval CIoViewKLine::GetTimeInterval() const
{
    T_MerchNodeUserData* p = GetMainData();
    return p ? p->m_eTimeIntervalFull : ENTICount;
}

E_NodeTimeInterval CIoViewKLine::GetNextTimeInterval(E_NodeTimeInterval eInterval)
{
    // Indexed by the current cycle; the entry is the cycle that follows. Starting at 0 the steps
    // run 0, 2, 3, 4, 5, 12, 13, 1, 6 and back to 0. Cycles 7 to 11 are not in that ring: 8, 9,
    // 10, 11 lead to 7, and 7 joins it at 0. A new cycle value needs an entry here, since a
    // missing one would read as 0.
    static const int kNext[ENTICount] = {2, 6, 3, 4, 5, 12, 0, 0, 9, 10, 11, 7, 13, 1};
    return (eInterval >= 0 && eInterval < ENTICount) ? E_NodeTimeInterval(kNext[eInterval]) : eInterval;
}

// Nominal lengths in calendar minutes, not trading time: a month counts as 30 days (30 * 1440 =
// 43200) and a year as 365 (525600). Cycles without an entry give back iUserMinutes, whatever
// their own length.
int CIoViewKLine::GetCycleFrameMinutes(E_NodeTimeInterval eInterval, int iUserMinutes)
{
    switch (eInterval) {
    case ENTIMinute: return 1;
    case ENTIDay: return 1440;
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    case ENTIWeek: return 10080;
    case ENTIMonth: return 43200;
    case ENTIYear: return 525600;
    case 12: return 180;
    case 13: return 240;
    default: return iUserMinutes;  // user minutes, user days, three months
    }
}

// aDst is emptied before aSrc is read, so the two must be different arrays. An unknown cycle
// returns false and leaves aDst empty.
bool CIoViewKLine::MergeToCycle(const CMerch* pMerch, E_NodeTimeInterval eInterval, int iUserMinutes, int iUserDays,
                                const CArray<CKLine, const CKLine&>& aSrc, CArray<CKLine, const CKLine&>& aDst)
{
    aDst.RemoveAll();
    switch (eInterval) {
    // These cycles are shown as the server sends them, one bar for one bar.
    // UpdateMainNewestInPlace lists the same four and writes a raw bar straight into the merged
    // series on that ground, so the two lists must change together.
    case ENTIMinute:
    case ENTIDay:
    case 2:
    case 5:
        aDst.Copy(aSrc);
        return true;
    case 3: return CMerchKLineNode::CombinMinuteN(pMerch, 15, aSrc, aDst);
    case 4: return CMerchKLineNode::CombinMinuteN(pMerch, 30, aSrc, aDst);
    case ENTIMinuteUser: return CMerchKLineNode::CombinMinuteN(pMerch, iUserMinutes, aSrc, aDst);
    case ENTIDayUser: return CMerchKLineNode::CombinDayN(aSrc, iUserDays, aDst);
    case ENTIWeek: return CMerchKLineNode::CombinWeek(aSrc, aDst);
    case ENTIMonth: return CMerchKLineNode::CombinMonthN(aSrc, 1, aDst);
    case ENTIQuarter: return CMerchKLineNode::CombinMonthN(aSrc, 3, aDst);
    case ENTIYear: return CMerchKLineNode::CombinMonthN(aSrc, 12, aDst);
    case 12: return CMerchKLineNode::CombinMinuteN(pMerch, 180, aSrc, aDst);
    case 13: return CMerchKLineNode::CombinMinuteN(pMerch, 240, aSrc, aDst);
    default: return false;
    }
}

int CIoViewKLine::GetKLineSpace()
{
    return int(CKLineBParamMgr::Instance().GetKLineSpace());
}

// Only a lower bound is applied; a large spacing passes through unchanged.
float CIoViewKLine::ClampKLineSpace(float fSpace)
{
    const float fMin = float(CKLineBParamMgr::GetMinKLineSpace());
    return fSpace < fMin ? fMin : fSpace;
}

// Switches one node to a cycle and rebuilds its bars through SetNodeTimeInterval. The node's user
// multiples must already be set, because both the lookup here and the merge read them.
void CIoViewKLine::SetTimeInterval(T_MerchNodeUserData* pData, E_NodeTimeInterval eInterval)
{
    if (!pData)
        return;
    pData->m_eTimeIntervalFull = ENTIMinute;
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eKind = EKTBDay;
    int M = 1;
    if (!GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays, eInterval, eBase, eKind, M))
        return;
    pData->m_eKLineTypeBaseUse = eKind;
    // Set before the bars are rebuilt: two cycles can share the same raw bars, and
    // UpdateMainMerchKLine, called without force, would then find nothing new and keep the old
    // cycle's merged bars. The pending flag closes both that early return and the in-place path.
    m_bRecalcSaneHistory = TRUE;
    SetNodeTimeInterval(pData, eInterval, eBase);
    // With the indicator off there is no history computation to wait for. Left set, the flag would
    // keep later pushes from taking the short paths.
    if (!m_bShowSaneIndex)
        m_bRecalcSaneHistory = FALSE;
}

void CIoViewKLine::SetNodeTimeInterval(T_MerchNodeUserData* pData, E_NodeTimeInterval eInterval, E_NodeTimeInterval eBase)
{
    if (!pData)
        return;
    // Both cycles have to be in place before the update below: the base cycle selects the server's
    // series, the full one how it is merged.
    pData->m_eTimeIntervalFull = eInterval;
    pData->m_eTimeIntervalCompare = eBase;
    m_aSaneMerchs.RemoveAll();
    ResetSaneIndexTimer();
    // With no nodes left, the next UpdateSaneIndex computes the whole history instead of extending
    // results that belong to the previous cycle.
    m_aSaneIndexNodes.RemoveAll();
    // The main node relies on m_bRecalcSaneHistory to get past the "nothing new" test. A
    // superimposed node does not look at that flag, so it is forced; otherwise equal raw bars
    // would skip the merge.
    if (pData == GetMainData())
        UpdateMainMerchKLine(pData, false);
    else
        UpdateSubMerchKLine(pData, true);
}

void CIoViewKLine::SetAllNodesInterval(E_NodeTimeInterval eInterval)
{
    // Element 0 is the main merchandise and has to go first: the others pick their shown bars by
    // the time range the main one shows after its own update.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        SetTimeInterval(m_MerchParamArray[i], eInterval);
        SetCurveTitle(m_MerchParamArray[i]);
    }
    RequestViewData();
    OnCurvesChanged();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        Invalidate();
}

// Applies a user-defined cycle of iCount minutes or days to the nodes, the main one included, so
// that they share one multiple.
void CIoViewKLine::OnUserCircleChanged(E_NodeTimeInterval eInterval, int iCount)
{
    if (m_MerchParamArray.GetSize() == 0)
        return;
    UpdateTitleButtonCheck(int(eInterval), unsigned(iCount));
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p)
            continue;
        // The multiple is stored before SetTimeInterval, which merges with it. A count outside 1
        // to 720 minutes or 1 to 364 days is not stored; the node then takes the user cycle with
        // the multiple it already had.
        if (eInterval == ENTIMinuteUser && iCount >= 1 && iCount <= 720)
            p->m_iTimeUserMultipleMinutes = iCount;
        else if (eInterval == ENTIDayUser && iCount >= 1 && iCount <= 364)
            p->m_iTimeUserMultipleDays = iCount;
        SetTimeInterval(p, eInterval);
        SetCurveTitle(p);
        OnCurvesChanged();
    }
    if (m_hWnd)
        ReDrawAysnc();
    RequestViewData();
}

void CIoViewKLine::SwitchNextTimeInterval()
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p)
            continue;
        // Each node steps from its own cycle, so nodes that were on different cycles are not
        // brought together here.
        if (p->m_eTimeIntervalFull >= 0 && p->m_eTimeIntervalFull < ENTICount)
            SetTimeInterval(p, GetNextTimeInterval(p->m_eTimeIntervalFull));
        SetCurveTitle(p);
    }
    RequestViewData();
    OnCurvesChanged();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

// Handles a cycle command: the command's distance from kCmdCycleFirst is the cycle's number. User
// cycles ask for their multiple first and go through OnUserCircleChanged; the fixed ones are set
// directly and passed on to the linked views.
void CIoViewKLine::KLineCycleChange(UINT nCycle)
{
    const int id = int(nCycle);
    // The strategy banner's period follows: hourly for 60 minutes, long-term for days, neither
    // otherwise (the one-minute command leaves it).
    if (id > int(kCmdCycleFirst) && id <= int(kCmdCycleMore)) {
        const int iCycle = id - int(kCmdCycleFirst);
        m_StrategyBar.m_iPeriodSel = iCycle == ENTIMinute60 ? 1 : iCycle == ENTIDay ? 0 : 2;
    }
    if (id < int(kCmdCycleFirst) || id > int(kCmdCycleLast))
        return;
    const E_NodeTimeInterval eInterval = E_NodeTimeInterval(id - int(kCmdCycleFirst));
    int iCount = 1;
    if (T_MerchNodeUserData* pMain = GetMainData()) {
        if (eInterval == ENTIDayUser || eInterval == ENTIMinuteUser) {
            // The dialog starts from the main merchandise's present multiple. Any answer but OK
            // leaves the nodes' cycles and the indicators as they are.
            iCount = eInterval == ENTIDayUser ? pMain->m_iTimeUserMultipleDays : pMain->m_iTimeUserMultipleMinutes;
            if (AskUserCycle(int(eInterval), iCount) != IDOK)
                return;
        }
    }
    if (eInterval == ENTIDayUser || eInterval == ENTIMinuteUser) {
        OnUserCircleChanged(eInterval, iCount);
    } else {
        for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
            SetTimeInterval(m_MerchParamArray[i], eInterval);
            SetCurveTitle(m_MerchParamArray[i]);
        }
        OnCurvesChanged();
        // Reached for the fixed cycles only; a user-defined cycle is not handed to the linked
        // views from here.
        ApplyCycleToLinkedViews(nCycle, iCount);
        RequestViewData();
    }
    // The indicators that do not suit the new cycle go; the snapshot's come back unless a
    // strategy formula decides what is shown.
    RemoveUnsuitableIndexes(true, true, true, false);
    // Runs after the removal, so that the snapshot is applied to what is left for the new cycle.
    if (!m_StrategyBar.IsFormulaActive())
        ApplyIndexSnapshot();
}

CString CIoViewKLine::GetWeightTypeCaption(E_WeightType eType)
{
    // The captions read forward-adjusted, backward-adjusted and unadjusted. Any value other than
    // the first two is shown as unadjusted.
    switch (eType) {
    case EWTPre: return L"前复权";
    case EWTAft: return L"后复权";
    default: return L"不复权";
    }
}

void CIoViewKLine::SetWeightType(E_WeightType eType)
{
    // The base class goes first, because the caption is taken from GetWeightType and so follows
    // the stored setting rather than the argument.
    CIoViewBase::SetWeightType(eType);
    auto it = m_mapRegionBtns.find(kBtnWeight);
    if (it != m_mapRegionBtns.end()) {
        const CString StrText = GetWeightTypeCaption(GetWeightType());
        it->second.SetCaption(CLanguage::ConvertTS(StrText, TRUE), FALSE, 1);
        it->second.SetCaption(CLanguage::ConvertTS(StrText, FALSE), FALSE, 0);
        if (m_hWnd)
            Invalidate();
    }
    // Only the indicators unfit for the adjustment go; the snapshot is the cycle change's.
    RemoveUnsuitableIndexes(true, true, true, true);
}

// Marks the interval from Begin to End and zooms out to bring it into view. Both times have to be
// found among the main merchandise's bars; if either is missing, zoom and marks stay as they were.
void CIoViewKLine::OnIntervalTimeChange(const CGmtTime& Begin, const CGmtTime& End)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain)
        return;
    const int b = CMerchKLineNode::QuickFindKLineByTime(pMain->m_aKLinesFull.GetData(), int(pMain->m_aKLinesFull.GetSize()), Begin);
    const int e = CMerchKLineNode::QuickFindKLineByTime(pMain->m_aKLinesFull.GetData(), int(pMain->m_aKLinesFull.GetSize()), End);
    if (b < 0 || e < 0)
        return;
    int iFirst = 0, iEnd = 0;
    GetShowNodeRange(&iFirst, &iEnd);
    // Zoomed out until both ends are shown, as far as zooming goes.
    while ((b < iFirst || e > iEnd - 1) && ZoomOutKLines() != 0)
        GetShowNodeRange(&iFirst, &iEnd);
    SetIntervalBeginTime(Begin);
    SetIntervalEndTime(End);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        Invalidate();
}

// ---- bars ---------------------------------------------------------------------------------------------

int CIoViewKLine::CompareKLines(const CArray<CKLine, const CKLine&>& aOld, const CArray<CKLine, const CKLine&>& aNew)
{
    const int o = int(aOld.GetSize()), n = int(aNew.GetSize());
    // Result codes: 0 for the same bars, 1 for a change at the newest bar, 2 for one bar added, 3
    // for anything else. An empty series on either side gives 3, even when both are empty, so
    // callers then rebuild.
    if (o == 0 || n == 0)
        return 3;
    const CKLine* pOld = aOld.GetData();
    const CKLine* pNew = aNew.GetData();
    if (o == n) {
        if (SameKLines(pOld, pNew, n))
            return 0;
        // At the maximum length an added bar pushes out the oldest, so old bars 1 to n - 1 are
        // held against new bars 0 to n - 2. With four bars, A B C D becoming B C D E gives 1.
        if (n == kShowNodeNumMax)  // a full window that moved by one bar
            return SameKLines(pOld + 1, pNew, n - 1) ? 1 : 3;
        return SameKLines(pOld, pNew, n - 1) ? 1 : 3;
    }
    // One bar more counts as an addition only if the old bars are all unchanged. From 99 to 100
    // bars with the first 99 equal gives 2; if the 99th changed as well, the answer is 3.
    if (n == o + 1)
        return SameKLines(pOld, pNew, o) ? 2 : 3;
    return 3;
}

// Returns 1 when the shown range ends at the newest bar or there is no valid range, and 0 when the
// view is scrolled back. With 200 bars, showing 50 from position 100 ends at 149 and gives 0; from
// 150 it ends at 199 and gives 1. Positions refer to the current full list, so call it before that
// list is replaced.
int CIoViewKLine::GetShowTimeRange(CGmtTime& TimeFirst, CGmtTime& TimeLast)
{
    // Both times stay 0 on the early returns, so callers get defined values even with nothing
    // shown.
    TimeFirst = TimeLast = CGmtTime(0);
    T_MerchNodeUserData* p = GetMainData();
    if (!p)
        return 1;
    const int f = p->m_iShowPosInFullList, n = p->m_iShowCountInFullList;
    const int l = f + n - 1, iCount = int(p->m_aKLinesFull.GetSize());
    if (l < f || f < 0 || f >= iCount || l >= iCount)
        return 1;
    TimeFirst = p->m_aKLinesFull[f].m_TimeCurrent;
    TimeLast = p->m_aKLinesFull[l].m_TimeCurrent;
    return l == iCount - 1 ? 1 : 0;
}

// Brings the special indicator in line with the new merged bars, doing as much work as
// CompareKLines says is needed. The result tells the caller whether to redraw; the branch for an
// added bar does not ask for it.
bool CIoViewKLine::UpdateSaneIndex(const CArray<CKLine, const CKLine&>& aOldMerged, T_MerchNodeUserData* pData)
{
    if (!m_bShowSaneIndex && !m_bShowFalcorIndex) {
        m_bRecalcSaneHistory = FALSE;
        return false;
    }
    // If both indicators are switched on, type 1 wins.
    const int iType = m_bShowFalcorIndex ? 1 : 0;
    const bool bFutures = IsFutureMerch(m_pMerchXml);
    CArray<CKLine, CKLine&> aBars;  // the special indicator's computations take this form
    aBars.SetSize(pData->m_aKLinesFull.GetSize());
    for (INT_PTR i = 0; i < aBars.GetSize(); ++i)
        aBars[i] = pData->m_aKLinesFull[i];
    int c = CompareKLines(aOldMerged, pData->m_aKLinesFull);
    // Without earlier nodes there is nothing to extend, and a pending recalculation outdates those
    // there are; both cases take the whole-history branch, even for identical bars.
    if (m_aSaneIndexNodes.GetSize() == 0 || m_bRecalcSaneHistory)
        c = 3;
    if (c == 2)
        ResetSaneIndexTimer();
    if (c != 0) {
        // The computed values are owned by the view, and reset frees the previous set. With c at 0
        // the earlier set is kept and none of the branches below runs.
        m_pSaneEmaOut.reset(CalcIndexEMAForSane(aBars, iType));
    }
    if (!m_pSaneEmaOut || pData->m_aKLinesFull.GetSize() == 0)
        return false;
    CGmtTime TimeServer;
    GetNowServerTime(TimeServer);
    const float fLastClose = pData->m_aKLinesFull[pData->m_aKLinesFull.GetSize() - 1].m_fPriceClose;
    // Only the accuracy and profit members keep their results; the counts and the last signal go
    // into locals that are dropped.
    auto statistics = [&] {
        int iKLines = 0, iTrades = 0, iWins = 0, iLosses = 0;
        float fLastSignal = 0;
        StatisticaSaneValues2(200, fLastClose, iKLines, m_aSaneIndexNodes, iTrades, iWins, iLosses, m_fSaneAccuracy,
                              m_fSaneProfit, fLastSignal);
    };
    bool bRedraw = false;
    if (c == 1) {
        if (UpDateLatestIndexForSane(m_pSaneEmaOut.get(), m_aSaneIndexNodes)) {
            bRedraw = true;
            statistics();
        }
    } else if (c == 2) {
        // An added bar means the one before it has finished. The first pass works on the series
        // without the new bar, the second on the full series. c is 2 only if there was at least
        // one old bar, so aWithoutLast is not empty.
        CArray<CKLine, CKLine&> aWithoutLast;
        aWithoutLast.Copy(aBars);
        aWithoutLast.RemoveAt(aWithoutLast.GetSize() - 1);
        bool bDone = false;
        const bool b0 = CalcLatestSaneIndex(0, bFutures, m_pSaneEmaOut.get(), aWithoutLast, m_aSaneIndexNodes,
                                            TimeServer.GetTime(), bDone, iType);
        const bool b1 =
            CalcLatestSaneIndex(1, bFutures, m_pSaneEmaOut.get(), aBars, m_aSaneIndexNodes, TimeServer.GetTime(), bDone, iType);
        // Both passes have already run at this point. Moving the calls into this condition would
        // skip the second one whenever the first succeeds.
        if (b0 || b1) {
            m_aSaneMerchs.RemoveAll();
            statistics();
        }
    } else if (c == 3) {
        bool bNeedTimer = false, bPassed = false;
        CGmtTime TimeNext;
        // Only bPassed is used: whether the newest bar has reached its completion time. If no time
        // can be worked out it stays false and the bar counts as still running.
        GetKLineUpdateTime(pData->m_pMerchNode, GetCenterManager(), pData->m_aKLinesFull[pData->m_aKLinesFull.GetSize() - 1].m_TimeCurrent,
                           pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes, bNeedTimer, TimeNext, bPassed, false);
        if (CalcHistorySaneIndex(bFutures, bPassed, m_pSaneEmaOut.get(), aBars, m_aSaneIndexNodes, iType)) {
            // Cleared only on success, so a history computation that fails remains pending for a
            // later update.
            m_bRecalcSaneHistory = FALSE;
            bRedraw = true;
            statistics();
        }
    }
    return bRedraw;
}

// Brings the main merchandise's bars, indicators and shown range up to date after a push, a cycle
// change or a forced refresh. It tries the newest-bar path first, then looks for "nothing new",
// and otherwise adjusts and merges the whole series. pData must be element 0 of m_MerchParamArray.
int CIoViewKLine::UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool bForce)
{
    if (m_MerchParamArray.GetSize() == 0 || pData != m_MerchParamArray[0])
        return 0;
    E_KLineTypeBase eKind = EKTBDay;
    CMerch* pMerch = pData->m_pMerchNode;
    if (!KLineBaseKindOf(pData, eKind) || !pMerch)
        return 0;
    // Starts as "everything may have changed", so an early exit leaves the cautious value. It is
    // lowered to 0 or 1 only where the bars before the newest and the shown window are known to be
    // the same.
    m_iMainPushChange = 3;
    bool bRedraw = false;
    {
        // The guard lives to the end of this block, so it is gone before the redraw and the
        // message below. Returns from inside the block skip both of those.
        CUpdateShowDataChange Guard(this, pData);
        CGmtTime TimeFirst, TimeLast;
        // Taken before the bars change: W and TimeFirst record whether the view followed the
        // newest bar and, if not, which bar it began with.
        const int W = GetShowTimeRange(TimeFirst, TimeLast);

        CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(eKind);
        if (!pNode || pNode->m_KLines.GetSize() == 0) {
            pData->m_aKLinesCompare.RemoveAll();
            pData->m_aKLinesFull.RemoveAll();
            if (pData->m_pKLinesShow)
                pData->m_pKLinesShow->RemoveAll();
            pData->m_iShowPosInFullList = pData->m_iShowCountInFullList = 0;
            return 1;
        }
        // A push the node notes as changing only the newest bar or adding one: the bars are
        // updated in place, without copying or comparing the history.
        int iInPlace = 3;
        // The note is taken out at once and written back only by the paths that finish, so an
        // update that stops early makes the next one compare the whole series.
        const CMerchKLineNode* pSeen = std::exchange(m_pMainSeenNode, nullptr);
        // The node is tested before the helper runs, because m_uMainSeenStamp has a meaning only
        // for the node it was read from.
        if (!bForce && pSeen == pNode && UpdateMainNewestInPlace(pData, pNode, iInPlace)) {
            NoteMainSeen(pNode);
            if (iInPlace == 0) {
                m_iMainPushChange = 0;
                return 1;
            }
            const int iOldFirst = pData->m_iShowPosInFullList, iOldCount = pData->m_iShowCountInFullList;
            CGmtTime TimeServer;
            GetNowServerTime(TimeServer);
            const int n = int(pData->m_aKLinesFull.GetSize());
            // The bars that fit next to the blank space kept at the right edge; at least one, even
            // if that space is as wide as the view.
            const int V = std::max(1, m_iShowNodeNum - GetKLineSpace());
            int iCount = std::min(V, n), iFirst = n - iCount;
            // A scrolled-back view keeps its first bar by time, provided more than V bars follow
            // from there. With n = 1000 and V = 100, f = 700 shows 700 to 799, while f = 950 falls
            // back to the newest hundred, 900 to 999.
            if (!W) {
                const int f = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pData->m_aKLinesFull.GetData(), n, TimeFirst);
                if (f >= 0 && n - f > V) {
                    iFirst = f;
                    iCount = V;
                }
            }
            // The special indicator's timer follows the newest bar, as below.
            const CKLine& Newest = pData->m_aKLinesFull[n - 1];
            if (iInPlace == 2 || GetMarketDate(Newest.m_TimeCurrent) != GetMarketDate(TimeServer))
                ResetSaneIndexTimer();
            UpdateMainIndexes(pData, iInPlace, iFirst, iCount);
            FeedExpertTrade(pData);
            if (HasZLMMIndex(pData))
                CheckZLMMAlarm(pData);
            if (!pData->UpdateShowData(iFirst, iFirst + iCount))
                return 0;
            // Every bar before the newest is as the strip last had it.
            if (m_pKlineOutline)
                m_pKlineOutline->SetKLineData(pData->m_aKLinesFull, iFirst, iCount, n - 1);
            // An added bar leaves the value at 3, even if the shown window has not moved.
            if (iInPlace <= 1 && iFirst == iOldFirst && iCount == iOldCount)
                m_iMainPushChange = iInPlace;
        } else {
            // Nothing new: the same bars, no recomputation pending.
            const int G = int(pNode->m_KLines.GetSize()), I = int(pData->m_aKLinesCompare.GetSize());
            // Only the bars before the newest are compared here; the newest is tested separately
            // below.
            const bool bSameHistory = I > 1 && G - I >= 0 && G - I < 3 &&
                                      SameKLines(pNode->m_KLines.GetData(), pData->m_aKLinesCompare.GetData(), I - 1);
            if (bSameHistory && G == I && SameKLines(pNode->m_KLines.GetData() + I - 1, pData->m_aKLinesCompare.GetData() + I - 1, 1) &&
                !m_bRecalcSaneHistory && !bForce) {
                m_iMainPushChange = 0;
                // The stamp is renewed only for a node that was noted before. A node gets its
                // first note from a complete update without rights adjustment.
                if (pSeen == pNode)
                    NoteMainSeen(pNode);
                return 1;
            }

            // The old merged bars are moved aside, not copied.
            CArray<CKLine, const CKLine&> aOldMerged(std::move(pData->m_aKLinesFull));
            const int iOldFirst = pData->m_iShowPosInFullList, iOldCount = pData->m_iShowCountInFullList;
            // The indicator nodes stay: the indicator update below reuses them for a push.
            pData->m_aKLinesCompare.RemoveAll();
            if (pData->m_pKLinesShow)
                pData->m_pKLinesShow->RemoveAll();
            pData->m_aKLinesCompare.SetSize(0, 100);
            pData->m_aKLinesCompare.Copy(pNode->m_KLines);

            // Rights adjustment on a working copy; the raw bars stay as received.
            CArray<CKLine, const CKLine&> aWork;
            const E_WeightType eWeight = GetWeightType();
            if (eWeight == EWTPre || eWeight == EWTAft) {
                CArray<CKLine, const CKLine&> aAdjusted;
                // The adjustment comes before merging, so a merged bar is built from adjusted base
                // bars. If it fails, the raw bars are used.
                if (CMerchKLineNode::WeightKLine(pMerch, pData->m_aKLinesCompare, pMerch->m_aWeightDatas, eKind, eWeight == EWTPre,
                                                 aAdjusted, TRUE, -1))
                    aWork.Copy(aAdjusted);
                else
                    aWork.Copy(pData->m_aKLinesCompare);
            } else {
                aWork.Copy(pData->m_aKLinesCompare);
            }

            CGmtTime TimeServer;
            CMarketIOCTimeInfo Info;
            if (!GetNowServerTime(TimeServer) || !pMerch->m_Market.GetRecentTradingDay(TimeServer, Info, pMerch, 0))
                return 0;
            // The merge writes straight into m_aKLinesFull; the previous bars live on in
            // aOldMerged for the comparisons below.
            MergeToCycle(pMerch, pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes,
                         pData->m_iTimeUserMultipleDays, aWork, pData->m_aKLinesFull);

            const int n = int(pData->m_aKLinesFull.GetSize());
            if (n == 0)
                return 1;
            const int V = std::max(1, m_iShowNodeNum - GetKLineSpace());
            int iCount = std::min(V, n), iFirst = n - iCount;
            if (!W) {
                const int f = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pData->m_aKLinesFull.GetData(), n, TimeFirst);
                if (f >= 0 && n - f > V) {
                    iFirst = f;
                    iCount = V;
                }
            }

            // The special indicator's timer follows the newest bar.
            const CKLine& Newest = pData->m_aKLinesFull[n - 1];
            if (aOldMerged.GetSize() == 0) {
                ResetSaneIndexTimer();
            } else {
                // A different time on the newest bar means a new bar, so the due time worked out
                // for the old one no longer holds.
                if (aOldMerged[aOldMerged.GetSize() - 1].m_TimeCurrent != Newest.m_TimeCurrent)
                    ResetSaneIndexTimer();
                if (GetMarketDate(Newest.m_TimeCurrent) != GetMarketDate(TimeServer))
                    ResetSaneIndexTimer();
            }
            // Needs the old and the new merged bars side by side, so it has to run while
            // aOldMerged is still there.
            bRedraw = UpdateSaneIndex(aOldMerged, pData);

            // A push that changes only the newest bars computes only those where that gives the
            // same result.
            const int iChange = NewestBarsChange(aOldMerged, pData->m_aKLinesFull);
            UpdateMainIndexes(pData, iChange, iFirst, iCount);
            FeedExpertTrade(pData);
            if (HasZLMMIndex(pData))
                CheckZLMMAlarm(pData);

            // The indicators are computed before this call, for the same first bar and count; the
            // end passed here is exclusive.
            if (!pData->UpdateShowData(iFirst, iFirst + iCount))
                return 0;
            if (m_pKlineOutline)
                m_pKlineOutline->SetKLineData(pData->m_aKLinesFull, iFirst, iCount);
            if (iChange <= 1 && iFirst == iOldFirst && iCount == iOldCount)
                m_iMainPushChange = iChange;
            // Adjusted bars differ from the raw ones, so the in-place path could not copy a raw
            // bar over them; no note is left for it.
            if (eWeight != EWTPre && eWeight != EWTAft)
                NoteMainSeen(pNode);
        }
    }
    if (bRedraw && m_hWnd)
        ReDrawAysnc();
    PostChartUpdateMessage(m_hWnd, 3, 0, 0);
    return 1;
}

void CIoViewKLine::NoteMainSeen(const CMerchKLineNode* pNode)
{
    // Node and stamp are written as a pair; a stamp kept from another node would make ChangedSince
    // answer for the wrong series.
    m_pMainSeenNode = pNode;
    m_uMainSeenStamp = pNode ? pNode->GetChangeStamp() : 0;
}

// Takes over a changed or added newest bar without touching the history. On true, iChange is 0, 1
// or 2 with the meaning CompareKLines gives them. On false neither series has been modified, since
// the tests come before the writes, and the caller goes on with the whole comparison.
bool CIoViewKLine::UpdateMainNewestInPlace(T_MerchNodeUserData* pData, const CMerchKLineNode* pNode, int& iChange)
{
    // Only where the shown bars are the base bars one for one: no rights adjustment, a cycle the
    // service gives, and no special indicator (it looks at the whole series).
    if (m_bRecalcSaneHistory || m_bShowSaneIndex || m_bShowFalcorIndex)
        return false;
    const E_WeightType eWeight = GetWeightType();
    if (eWeight == EWTPre || eWeight == EWTAft)
        return false;
    switch (pData->m_eTimeIntervalFull) {
    case ENTIMinute:
    case ENTIDay:
    case 2:
    case 5: break;
    default: return false;
    }
    const int G = int(pNode->m_KLines.GetSize()), I = int(pData->m_aKLinesCompare.GetSize());
    // Bar I - 2 serves as a probe below, hence at least two bars. The series may be equally long
    // or one longer, and the merged list must match the raw copy in length.
    if (I < 2 || int(pData->m_aKLinesFull.GetSize()) != I || (G != I && G != I + 1))
        return false;
    // Nothing noted since: a writer that does not note its changes may have been at work, and
    // the whole comparison below finds what it did.
    if (pNode->GetChangeStamp() == m_uMainSeenStamp)
        return false;
    const int iFrom = pNode->ChangedSince(m_uMainSeenStamp);
    // iFrom is the first changed position, negative when that is not known. With I = 500 and no
    // bar added, a change from 499 on is accepted; with one added it must start at 500, because
    // the former newest bar has to be untouched.
    if (iFrom < 0 || iFrom < I - 1 || (G == I + 1 && iFrom < I))
        return false;
    const CKLine* pNew = pNode->m_KLines.GetData();
    // A writer that replaced the series without noting it shows in the bar before the change.
    if (std::memcmp(pNew + I - 2, pData->m_aKLinesCompare.GetData() + I - 2, sizeof(CKLine)) != 0)
        return false;
    if (G == I) {
        if (SameKLines(pNew + I - 1, pData->m_aKLinesCompare.GetData() + I - 1, 1)) {
            iChange = 0;
            return true;
        }
        // The same length with another time on the last bar means the series moved along, not that
        // the newest bar was updated.
        if (pNew[I - 1].m_TimeCurrent != pData->m_aKLinesCompare[I - 1].m_TimeCurrent)
            return false;
        // Raw copy and merged bars are written together; this path depends on their staying equal.
        pData->m_aKLinesCompare[I - 1] = pNew[I - 1];
        pData->m_aKLinesFull[I - 1] = pNew[I - 1];
        iChange = 1;
    } else {
        // The note alone is not relied on: if the former newest bar differs, two bars changed and
        // the whole series has to be gone through.
        if (!SameKLines(pNew + I - 1, pData->m_aKLinesCompare.GetData() + I - 1, 1))
            return false;
        pData->m_aKLinesCompare.Add(pNew[I]);
        pData->m_aKLinesFull.Add(pNew[I]);
        iChange = 2;
    }
    return true;
}

// Brings a superimposed merchandise up to date and shows those of its bars that fall within the
// time range of the main one. The main node has to be current first. Returns 0 when no bar falls
// into that range.
int CIoViewKLine::UpdateSubMerchKLine(T_MerchNodeUserData* pData, bool bForce)
{
    if (m_MerchParamArray.GetSize() == 0 || !pData || pData == m_MerchParamArray[0] || !pData->m_pMerchNode)
        return 0;
    CMerch* pMerch = pData->m_pMerchNode;
    RemoveMerchFromPendingList(pMerch);
    E_KLineTypeBase eKind = EKTBDay;
    if (!KLineBaseKindOf(pData, eKind))
        return 0;
    CGmtTime TimeFirst, TimeLast;
    GetShowTimeRange(TimeFirst, TimeLast);
    const int iOldFirst = pData->m_iShowPosInFullList, iOldCount = pData->m_iShowCountInFullList;

    auto showNothing = [pData] {
        if (pData->m_pKLinesShow)
            pData->m_pKLinesShow->RemoveAll();
        pData->m_iShowPosInFullList = pData->m_iShowCountInFullList = 0;
    };
    CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(eKind);
    if (!pNode || pNode->m_KLines.GetSize() == 0) {
        pData->m_aKLinesCompare.RemoveAll();
        pData->m_aKLinesFull.RemoveAll();
        showNothing();
        return 1;
    }
    // Only zero or not zero matters here, so the order of the two arguments does not; any change
    // leads to a full merge.
    int iChanged = bForce ? 1 : CompareKLines(pNode->m_KLines, pData->m_aKLinesCompare);
    bool bNodeChanged = false;
    if (iChanged != 0) {
        pData->m_aKLinesCompare.Copy(pNode->m_KLines);
        CArray<CKLine, const CKLine&> aWork;
        // The working copy starts with the raw bars, so a failed adjustment simply leaves them in
        // use.
        aWork.Copy(pData->m_aKLinesCompare);
        const E_WeightType eWeight = GetWeightType();
        if (eWeight == EWTPre || eWeight == EWTAft) {
            CArray<CKLine, const CKLine&> aAdjusted;
            if (CMerchKLineNode::WeightKLine(pMerch, pData->m_aKLinesCompare, pMerch->m_aWeightDatas, eKind, eWeight == EWTPre,
                                             aAdjusted, FALSE, -1))
                aWork.Copy(aAdjusted);
        }
        CGmtTime TimeServer;
        CMarketIOCTimeInfo Info;
        if (!GetNowServerTime(TimeServer) || !pMerch->m_Market.GetRecentTradingDay(TimeServer, Info, pMerch, 0))
            return 0;
        CArray<CKLine, const CKLine&> aMerged;
        MergeToCycle(pMerch, pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays,
                     aWork, aMerged);
        // The merged bars can come out the same although the raw ones were processed again, as on
        // a forced call; the list is then kept and the shown data need not be rebuilt for it.
        if (CompareKLines(aMerged, pData->m_aKLinesFull) != 0) {
            pData->m_aKLinesFull.Copy(aMerged);
            bNodeChanged = true;
        }
    }
    // The superimposed lines switched on measure from the main bar 500 bars before the end.
    const T_MerchNodeUserData* pMain = GetMainData();
    // A main series shorter than kSuperimposedReferBack has no such bar, and the lines keep their
    // reference. With 800 bars the reference is bar 300.
    if (const INT_PTR iMain = pMain ? pMain->m_aKLinesFull.GetSize() : 0; iMain >= kSuperimposedReferBack)
        for (CSuperimposedKLlineParam& Line : m_KLineBParam.m_aOverlay)
            if (Line.m_bOn)
                KLine2NodeData(pMain->m_aKLinesFull[iMain - kSuperimposedReferBack], Line.m_Node);
    const int n = int(pData->m_aKLinesFull.GetSize());
    // The two merchandises need not have bars at the same times, so the ends are rounded inwards:
    // first bar not before TimeFirst, last not after TimeLast. If the range falls into a gap, l
    // ends up before f and nothing is shown.
    const int f = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pData->m_aKLinesFull.GetData(), n, TimeFirst);
    const int l = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(pData->m_aKLinesFull.GetData(), n, TimeLast);
    if (f >= 0 && l >= f && l < n) {
        // l is inclusive while UpdateShowData takes an exclusive end. The call is skipped when
        // neither the bars nor the window changed.
        if (bNodeChanged || f != iOldFirst || l - f + 1 != iOldCount)
            pData->UpdateShowData(f, l + 1);
        return 1;
    }
    showNothing();
    return 0;
}

// ---- bar times and the special indicator's timer -------------------------------------------------------

void CIoViewKLine::ClearSaneIndexState(int iKeepMerchs)
{
    // Stops the timer and drops the results; a nonzero iKeepMerchs spares the merchandise list.
    // With the nodes gone, the next update computes the history anew.
    if (m_hWnd)
        KillTimer(kTimerSaneIndex);
    if (!iKeepMerchs)
        m_aSaneMerchs.RemoveAll();
    m_bSaneTimerOn = FALSE;
    m_SaneNextUpdateTime = CGmtTime(-1);
    m_fSaneAccuracy = m_fSaneProfit = 0;
    m_aSaneIndexNodes.RemoveAll();
}

// Works out when the newest bar of the main merchandise is due to complete and arms the timer for
// it. It reads m_aKLinesFull, so it has to be called again whenever the newest bar or the cycle
// changes.
void CIoViewKLine::ResetSaneIndexTimer()
{
    if (!m_bShowSaneIndex && !m_bShowFalcorIndex) {
        m_bSaneTimerOn = FALSE;
        m_SaneNextUpdateTime = CGmtTime(0);
        return;
    }
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pMerchNode || pMain->m_aKLinesFull.GetSize() == 0)
        return;
    const CGmtTime TimeBar = pMain->m_aKLinesFull[pMain->m_aKLinesFull.GetSize() - 1].m_TimeCurrent;
    if (TimeBar.GetTime() <= 0)
        return;
    if (m_hWnd)
        KillTimer(kTimerSaneIndex);
    // After the close no further bar completes, so the timer stays off and the due time is
    // cleared.
    if (BePassedCloseTime(pMain->m_pMerchNode)) {
        m_bSaneTimerOn = FALSE;
        m_SaneNextUpdateTime = CGmtTime(0);
        return;
    }
    bool bNeedTimer = false, bPassed = false;
    CGmtTime TimeNext;
    if (!GetKLineUpdateTime(m_pMerchXml, GetCenterManager(), TimeBar, pMain->m_eTimeIntervalFull,
                            pMain->m_iTimeUserMultipleMinutes, bNeedTimer, TimeNext, bPassed, false))
        return;
    m_SaneNextUpdateTime = TimeNext;
    m_bSaneTimerOn = bNeedTimer ? TRUE : FALSE;
    // The timer ticks every half second rather than once at the due time, which is kept in
    // m_SaneNextUpdateTime.
    if (bNeedTimer && m_hWnd)
        SetTimer(kTimerSaneIndex, 500, nullptr);
}

// Tells whether the trading day of Time is the last in its period of iMonths months, by checking
// whether the next trading day lies in another period. Weekends and holidays are thus covered by
// the market's calendar.
bool CIoViewKLine::BeLastTradeDayInPeriod(const CMerch* pMerch, const CGmtTime& Time, int iMonths)
{
    if (!pMerch)
        return false;
    CMarketIOCTimeInfo Info;
    if (!pMerch->m_Market.GetRecentTradingDay(Time, Info, pMerch, 0))
        return false;
    const int iDay = GetGmtDate(Info.m_TimeTradingDay);
    const int iNext = pMerch->m_Market.NextTradingDay(iDay);
    // With no next trading day known, the current one counts as the last.
    if (iNext <= 0)
        return true;
    const int y = iDay / 10000, m = iDay / 100 % 100, ny = iNext / 10000, nm = iNext / 100 % 100;
    const int iPeriods = std::max(1, iMonths);
    // Periods are counted within the year. For quarters, March gives (3 - 1) / 3 = 0 and April (4
    // - 1) / 3 = 1, so the step between them ends a period. For 12 months the quotient is 0 in
    // every month and the year alone decides.
    return y != ny || (m - 1) / iPeriods != (nm - 1) / iPeriods;
}

// Finds when the bar at TimeBar is complete and whether the server clock has reached that time.
// With bExact the time is the bar's real end, otherwise ten seconds earlier. It returns 0 when no
// time can be given; bNeedTimer may be true by then, so check the result before using it.
int CIoViewKLine::GetKLineUpdateTime(CMerch* pMerch, CAbsCenterManager* pCenter, const CGmtTime& TimeBar,
                                     E_NodeTimeInterval eInterval, int iUserMinutes, bool& bNeedTimer, CGmtTime& TimeNext,
                                     bool& bPassed, bool bExact)
{
    if (!pMerch || !pCenter)
        return 0;
    bNeedTimer = true;
    TimeNext = CGmtTime(0);
    bPassed = false;
    CGmtTime T = TimeBar;
    // The market's minute offset is added for these cycles before the trading day is looked up, so
    // that the bar's time leads to the right day.
    if (eInterval == ENTIDay || eInterval == ENTIDayUser || eInterval == ENTIWeek || eInterval == ENTIQuarter ||
        eInterval == ENTIYear)
        T += CGmtTimeSpan(int64_t(pMerch->m_Market.m_MarketInfo.m_iKLineMinuteOffset) * 60);
    CMarketIOCTimeInfo Info;
    if (!pMerch->m_Market.GetRecentTradingDay(T, Info, pMerch, 0))
        return 0;
    // The end of the trading day is the starting value; the day-based cycles may move it ten
    // seconds forward and the minute cycles replace it below.
    TimeNext = Info.m_TimeEnd;
    const CGmtTime TimeDayDone = Info.m_TimeEnd - CGmtTimeSpan(10);
    int L = 0;
    switch (eInterval) {
    case ENTIMinute: L = 1; break;
    case 2: L = 5; break;
    case 3: L = 15; break;
    case 4: L = 30; break;
    case 5: L = 60; break;
    case 12: L = 180; break;
    case 13: L = 240; break;
    case ENTIMinuteUser: L = iUserMinutes; break;
    case ENTIDay:
        if (!bExact)
            TimeNext = TimeDayDone;
        break;
    case ENTIDayUser: return 0;
    case ENTIWeek:
        if (T.GetDayOfWeek() == 6) {
            if (!bExact)
                TimeNext = TimeDayDone;
        } else {
            // The week goes on after this day, so no timer is needed. TimeNext keeps the day's
            // end, and bPassed is still worked out against it.
            bNeedTimer = false;
        }
        break;
    case ENTIMonth:
    case ENTIQuarter:
    case ENTIYear:
        if (BeLastTradeDayInPeriod(pMerch, T, eInterval == ENTIMonth ? 1 : eInterval == ENTIQuarter ? 3 : 12)) {
            if (!bExact)
                TimeNext = TimeDayDone;
        } else {
            bNeedTimer = false;
        }
        break;
    default: return 0;
    }
    if (L > 0) {
        CGmtTime TimeBegin, TimeLast;
        if (!CMerchKLineNode::GetKLineTimeByMinute(pMerch, T, L, TimeBegin, TimeLast))
            return 0;
        // TimeLast is the start of the bar's last minute, so a minute is added to reach its end. A
        // last minute of 10:29 gives 10:30:00, or 10:29:50 when bExact is false.
        const CGmtTime E = TimeLast + CGmtTimeSpan(60);
        TimeNext = bExact ? E : E - CGmtTimeSpan(10);
    }
    bPassed = pCenter->GetServerTime() >= TimeNext;
    return 1;
}

int CIoViewKLine::GetSaneNodeTip(CString& StrTip, int iIndex)
{
    // Emptied first, so the caller gets no stale text when the index is out of range or there is
    // no merchandise.
    StrTip.Empty();
    if (!m_pMerchXml || iIndex < 0 || iIndex >= m_aSaneIndexNodes.GetSize())
        return 0;
    StrTip = GetNodeTip(m_aSaneIndexNodes[iIndex], IsFutureMerch(m_pMerchXml), m_pMerchXml->m_MerchInfo.m_iSaveDec);
    return 1;
}

int CIoViewKLine::GetMinuteAlignBase(E_NodeTimeInterval eInterval, int iUserMinutes)
{
    switch (eInterval) {
    case ENTIMinute:
    case 2:
    case 3:
    case 4: return 30;
    case 5: return 60;
    // User cycles are rounded up to the next base: 10 minutes gives 30, 45 gives 60, and anything
    // above 60 gives 0 like the cycles not listed.
    case ENTIMinuteUser: return iUserMinutes <= 30 ? 30 : iUserMinutes <= 60 ? 60 : 0;
    default: return 0;
    }
}

// Gives the time at which the bar of iMinutes containing iTime ends, counting trading time only,
// so that breaks between sessions push the end back. Returns 0 when there is no merchandise, no
// valid length or no session times.
int64_t CIoViewKLine::GetCycleBarEndTime(int64_t iTime, int iMinutes)
{
    if (!m_pMerchXml || iMinutes <= 0)
        return 0;
    // Bars are stamped with the end of a minute, so one minute is taken off to land inside it; a
    // time equal to a session's close would otherwise fall outside the session.
    const CGmtTime t(iTime - 60);
    CArray<CGmtTime, const CGmtTime&> aOC;
    CGmtTime TimeBegin, TimeLast;
    if (!m_pMerchXml->GetOCTime(t, aOC) || aOC.GetSize() < 2 ||
        !CMerchKLineNode::GetKLineTimeByMinute(aOC, t, iMinutes, TimeBegin, TimeLast))
        return 0;
    const int64_t L = int64_t(iMinutes) * 60;
    // The end as if trading did not stop; the loop then moves it past the breaks.
    int64_t b = TimeBegin.GetTime() + L;
    // aOC holds opening and closing times in turn. The bound makes sure that a complete session
    // follows the break being looked at.
    for (INT_PTR i = 0; i + 3 < aOC.GetSize(); i += 2) {
        const int64_t c = aOC[i + 1].GetTime();  // the session's close (the end of its last minute)
        const int64_t o = aOC[i + 2].GetTime();
        if (c < b && b <= o) {
            // The end falls into the break, and the rest of the bar is carried over to the next
            // session. A 60-minute bar from 11:00 with a break from 11:30 to 13:00 ends nominally
            // at 12:00; adding the 90 minutes gives 13:30, half an hour on each side.
            if ((b - c) % L != 0)
                b += o - c;
            else
                b = o + L;
        } else if (b > o && b - L < c) {
            // For a short break the nominal end is already past the reopening. A 60-minute bar
            // from 10:00 with a break from 10:15 to 10:30 moves from 11:00 to 11:15.
            b += o - c;  // the bar spans the break
        }
    }
    // The last bar of the day may be shorter than the cycle, so its end is held to the final
    // close.
    b = std::min(b, aOC[aOC.GetSize() - 1].GetTime());
    return b / 60 * 60;
}
