// The signal statistics panel's data: K-line requests of each cycle's base series, the
// merge of a bar update into the three cycles with the least recomputation, and the
// confirmation of the forming bar.
#include "ioview/panels/IoViewDetail.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "ioview/kline/IoViewKLine.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/TimeInterval.h"

#include <cstring>

namespace {

// The form the trend indicator's computations take.
void DetailToSane(const CKLineArray& a, CArray<CKLine, CKLine&>& out)
{
    // Fills out with a raw byte copy of the bars, so CKLine must stay a type that memcpy can
    // duplicate. The size is set first because memcpy writes into the array's own buffer; an empty
    // series leaves out empty and skips the copy.
    out.SetSize(a.GetSize());
    if (a.GetSize() > 0)
        std::memcpy(static_cast<void*>(out.GetData()), a.GetData(), sizeof(CKLine) * size_t(a.GetSize()));
}

// Compares market dates instead of raw times, so two different moments that GetMarketDate maps to
// one date count as equal.
bool DetailSameDay(const CGmtTime& a, const CGmtTime& b)
{
    return GetMarketDate(a) == GetMarketDate(b);
}

}  // namespace

bool CIoViewDetail::IsFuturesMerch() const
{
    return CReportScheme::IsFuture(GetMerchKind(m_pMerchXml));
}

CGmtTime CIoViewDetail::GetNow()
{
    // Without a centre manager the clock reads 0 instead of failing.
    return m_pAbsCenterManager ? m_pAbsCenterManager->GetServerTime() : CGmtTime(0);
}

bool CIoViewDetail::IsPassedClose(CMerch* pMerch)
{
    return BePassedCloseTime(pMerch) != FALSE;
}

// ---- requests ---------------------------------------------------------------------------------------------

void CIoViewDetail::RequestViewData()
{
    if (!m_pMerchXml || !m_pAbsCenterManager)
        return;
    // Each cycle asks for its own base series. One that GetTimeIntervalInfo can't resolve is
    // skipped and the others are still requested.
    for (const T_DetailCycle& c : m_aCycles) {
        E_NodeTimeInterval eBase;
        E_KLineTypeBase eType;
        int iScale = 0;
        if (!GetTimeIntervalInfo(c.m_iUserMinutes, c.m_iUserDays, c.m_eInterval, eBase, eType, iScale))
            continue;
        CMmiReqMerchKLine Req;
        Req.m_iMarketId = m_pMerchXml->GetMarketId();
        Req.m_StrMerchCode = m_pMerchXml->GetCode();
        Req.m_eKLineTypeBase = eType;
        Req.m_eReqTimeType = ERTYFrontCount;
        Req.m_TimeSpecify = m_pAbsCenterManager->GetServerTime();
        // The count grows with the scale, because several base bars go into one merged bar: a
        // scale of 3 asks for 3 * 300 = 900 base bars.
        Req.m_iFrontCount = iScale * kBarsPerScale;
        DoRequestViewData(Req, 0, 1);
    }
    if (GetWeightType() != EWTNone)
        RequestWeightData();
}

void CIoViewDetail::RequestWeightData()
{
    CMerch* pMerch = m_pMerchXml;
    // Futures leave here, so no rights data is read or requested for them whatever the adjustment
    // setting is.
    if (GetWeightType() == EWTNone || !pMerch || IsFuturesMerch())
        return;
    // The local file is tried only while neither it nor an update has supplied data. A failed read
    // leaves the flag unset, so the next request tries again.
    if (!pMerch->m_bHaveReadLocalWeightFile && pMerch->m_TimeLastUpdateWeightDatas.GetTime() == 0) {
        CArray<CWeightData, const CWeightData&> aWeights;
        UINT uiCrc = 0;
        if (ReadWeightDataFromLocalFile(pMerch, aWeights, uiCrc)) {
            pMerch->m_bHaveReadLocalWeightFile = TRUE;
            pMerch->m_uiWeightDataCRC = uiCrc;
            pMerch->m_aWeightDatas.Copy(aWeights);
        }
    }
    CMmiReqPublicFile Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_ePublicFileType = EPFTWeight;
    // Sends the checksum of the data now held. The local file has to be read before this point, or
    // its checksum would not be the one in the request.
    Req.m_uiCRC32 = pMerch->m_uiWeightDataCRC;
    DoRequestViewData(Req, 0, 1);
}

// ---- bar updates ------------------------------------------------------------------------------------------

int CIoViewDetail::CompareKLines(const CKLineArray& aOld, const CKLineArray& aNew)
{
    return CIoViewKLine::CompareKLines(aOld, aNew);
}

void CIoViewDetail::RecalcStatistics(T_DetailCycle& c)
{
    // The calculation needs the close of the last bar, so without bars the previous figures stay
    // as they are.
    if (c.m_aKLines.GetSize() == 0)
        return;
    // Wins, losses and the last signal are required as arguments but dropped here; the figures the
    // panel paints go into the slot's own fields.
    int iWin = 0, iLoss = 0;
    float fLastSignal = 0;
    StatisticaSaneValues2(kStatisticWindow, c.m_aKLines[c.m_aKLines.GetSize() - 1].m_fPriceClose, c.m_iKLineNums,
                          c.m_aNodes, c.m_iTradeTimes, iWin, iLoss, c.m_fAccuracy, c.m_fProfit, fLastSignal);
}

void CIoViewDetail::ClearSlot(int iSlot)
{
    // Returns the slot to a state from which the next update rebuilds everything: with m_pEma gone
    // the averages are computed again, and with no nodes OnVDataMerchKLineUpdate forces kind 3.
    // The bars and the timer are left alone.
    T_DetailCycle& c = m_aCycles[iSlot];
    c.m_aNodes.RemoveAll();
    c.m_iKLineNums = 0;
    c.m_iTradeTimes = 0;
    c.m_fAccuracy = 0;
    c.m_fProfit = 0;
    c.m_aConfirmed.RemoveAll();
    c.m_iPending = 1;
    c.m_pEma.reset();
    if (IsCurrent(iSlot)) {
        DeleteAllRows();
        if (m_hWnd)
            Invalidate();
    }
}

void CIoViewDetail::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    const bool bFutures = IsFuturesMerch();
    for (int s = 0; s < kCycleCount; ++s) {
        T_DetailCycle& c = m_aCycles[s];
        E_NodeTimeInterval eBase;
        E_KLineTypeBase eType;
        int iScale = 0;
        if (!GetTimeIntervalInfo(c.m_iUserMinutes, c.m_iUserDays, c.m_eInterval, eBase, eType, iScale))
            continue;
        CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(eType);
        if (!pNode || pNode->m_KLines.GetSize() == 0)
            return;
        // The previous bars are set aside before the merge below overwrites m_aKLines; both the
        // scheduling test and CompareKLines need the old and the new series.
        CKLineArray aOld;
        aOld.Copy(c.m_aKLines);

        CKLineArray aBase;
        if (GetWeightType() == EWTNone) {
            aBase.Copy(pNode->m_KLines);
        } else if (!CMerchKLineNode::WeightKLine(pMerch, pNode->m_KLines, pMerch->m_aWeightDatas, eType,
                                                 GetWeightType() == EWTPre, aBase)) {
            // When the adjustment can't be applied, the cycle works on the unadjusted bars instead
            // of staying empty.
            aBase.Copy(pNode->m_KLines);
        }

        if (!m_pAbsCenterManager)
            return;
        const CGmtTime TimeServer = m_pAbsCenterManager->GetServerTime();
        CMarketIOCTimeInfo Info;
        if (!pMerch->m_Market.GetRecentTradingDay(TimeServer, Info, pMerch))
            return;

        // Intervals 0, 1, 2 and 5 use their base series as it is; the rest merge it, for example 3
        // into 15-minute bars and 10 into three-month bars. An interval not listed leaves the
        // slot's bars unchanged.
        switch (int(c.m_eInterval)) {
        case 0:
        case 1:
        case 2:
        case 5: c.m_aKLines.Copy(aBase); break;
        case 3: CMerchKLineNode::CombinMinuteN(pMerch, 15, aBase, c.m_aKLines); break;
        case 4: CMerchKLineNode::CombinMinuteN(pMerch, 30, aBase, c.m_aKLines); break;
        case 6: CMerchKLineNode::CombinMinuteN(pMerch, c.m_iUserMinutes, aBase, c.m_aKLines); break;
        case 7: CMerchKLineNode::CombinDayN(aBase, c.m_iUserDays, c.m_aKLines); break;
        case 8: CMerchKLineNode::CombinWeek(aBase, c.m_aKLines); break;
        case 9: CMerchKLineNode::CombinMonthN(aBase, 1, c.m_aKLines); break;
        case 10: CMerchKLineNode::CombinMonthN(aBase, 3, c.m_aKLines); break;
        case 11: CMerchKLineNode::CombinMonthN(aBase, 12, c.m_aKLines); break;
        default: break;
        }

        const INT_PTR n = c.m_aKLines.GetSize();
        if (aOld.GetSize() == 0 && n > 0) {
            ScheduleConfirm(s);
        } else if (aOld.GetSize() > 0 && n > 0) {
            const CGmtTime& TimeLast = c.m_aKLines[n - 1].m_TimeCurrent;
            // Reschedules when the last bar has a new time, or when it belongs to another market
            // date than the server's present one. Repeated calls are fine, since ScheduleConfirm
            // switches the timer off before deciding anew.
            if (aOld[aOld.GetSize() - 1].m_TimeCurrent != TimeLast || !DetailSameDay(TimeLast, TimeServer))
                ScheduleConfirm(s);
        }

        int iKind = CompareKLines(aOld, c.m_aKLines);
        // Kinds 1 and 2 extend nodes that already exist. With none, even an unchanged series must
        // go through the full history calculation.
        if (c.m_aNodes.GetSize() == 0)
            iKind = 3;
        if (iKind == 2)
            ScheduleConfirm(s);
        // An unchanged series costs nothing; the averages are worked out again otherwise.
        if (iKind != 0 || !c.m_pEma) {
            CArray<CKLine, CKLine&> aSane;
            DetailToSane(c.m_aKLines, aSane);
            c.m_pEma.reset(CalcIndexEMAForSane(aSane));
        }

        if (n == 0 || !c.m_pEma) {
            ClearSlot(s);
            continue;
        }

        const int64_t iNow = TimeServer.GetTime();
        bool bDone = false;
        switch (iKind) {
        case 1:
            // Only the last bar moved, so the latest node is revised in place. The panel is
            // repainted at once and the list is not refreshed.
            if (c.m_aNodes.GetSize() > 0 && UpDateLatestIndexForSane(c.m_pEma.get(), c.m_aNodes)) {
                RecalcStatistics(c);
                if (IsCurrent(s))
                    RepaintNow();
            }
            break;
        // A new bar also means the one before it is finished, so two passes run. If 50 bars become
        // 51, the first pass gets the 50 older bars and settles the last of them, and the second
        // gets all 51 and handles the new one. Both use averages computed over the full series.
        case 2: {
            CArray<CKLine, CKLine&> aSane;
            DetailToSane(c.m_aKLines, aSane);
            if (aSane.GetSize() > 1) {
                CArray<CKLine, CKLine&> aPrev;
                aPrev.Copy(aSane);
                aPrev.RemoveAt(aPrev.GetSize() - 1);
                CalcLatestSaneIndex(0, bFutures, c.m_pEma.get(), aPrev, c.m_aNodes, iNow, bDone, 0);
                // Row 0 still shows the bar just settled, so it must be rewritten before
                // RefreshList(2) puts a new row above it.
                if (IsCurrent(s))
                    RefreshList(1);
            }
            if (CalcLatestSaneIndex(1, bFutures, c.m_pEma.get(), aSane, c.m_aNodes, iNow, bDone, 0)) {
                // Confirmation starts over for the new bar. If the merchandise stayed in this
                // list, OnConfirmTick would return early and not confirm it.
                c.m_aConfirmed.RemoveAll();
                RecalcStatistics(c);
            }
            if (IsCurrent(s))
                RefreshList(2);
            break;
        }
        case 3: {
            // Only bComplete is used from this call: it tells the history calculation whether the
            // last bar is finished. The timer is ScheduleConfirm's business.
            bool bNeedTimer = false, bComplete = true;
            CGmtTime TimeNext(0);
            CIoViewKLine::GetKLineUpdateTime(pMerch, m_pAbsCenterManager, c.m_aKLines[n - 1].m_TimeCurrent,
                                             c.m_eInterval, c.m_iUserMinutes, bNeedTimer, TimeNext, bComplete, false);
            CArray<CKLine, CKLine&> aSane;
            DetailToSane(c.m_aKLines, aSane);
            if (CalcHistorySaneIndex(bFutures, bComplete, c.m_pEma.get(), aSane, c.m_aNodes, 0))
                RecalcStatistics(c);
            if (IsCurrent(s))
                RefreshList(3);
            break;
        }
        default: break;
        }
    }
}

// ---- confirmation of the forming bar -------------------------------------------------------------------

void CIoViewDetail::ScheduleConfirm(int iSlot)
{
    T_DetailCycle& c = m_aCycles[iSlot];
    const INT_PTR n = c.m_aKLines.GetSize();
    // With no bar, or a last bar without a time, there is nothing to schedule from; timer and
    // pending flag keep their state.
    if (n == 0 || !m_pMerchXml || c.m_aKLines[n - 1].m_TimeCurrent.GetTime() == 0)
        return;
    // The timer goes off first, so that every exit below leaves it off except the branch where a
    // confirmation is due.
    SetConfirmTimer(iSlot, false);
    // After the market's close no bar is forming any more, so nothing is pending and the closing
    // time is reset to 0.
    if (IsPassedClose(m_pMerchXml)) {
        c.m_iPending = 0;
        c.m_TimeClose = CGmtTime(0);
        return;
    }
    bool bDue = false, bComplete = false;
    CGmtTime TimeClose(0);
    if (!CIoViewKLine::GetKLineUpdateTime(m_pMerchXml, m_pAbsCenterManager, c.m_aKLines[n - 1].m_TimeCurrent,
                                          c.m_eInterval, c.m_iUserMinutes, bDue, TimeClose, bComplete, false))
        return;
    c.m_TimeClose = TimeClose;
    if (bDue) {
        c.m_iPending = 1;
        SetConfirmTimer(iSlot, true);
    } else {
        c.m_iPending = 0;
    }
}

void CIoViewDetail::OnConfirmTick(int iSlot)
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || iSlot < 0 || iSlot >= kCycleCount)
        return;
    T_DetailCycle& c = m_aCycles[iSlot];
    const bool bFutures = IsFuturesMerch();
    const CGmtTime Now = GetNow();
    const CGmtTime End = c.m_TimeClose + CGmtTimeSpan(10);
    CArray<CKLine, CKLine&> aSane;
    DetailToSane(c.m_aKLines, aSane);
    bool bDone = false;

    // After the close there is no waiting for the bar's own closing time. The calculation is
    // repeated on each tick until it reports bDone, which stops the timer.
    if (IsPassedClose(pMerch)) {
        CalcLatestSaneIndex(0, bFutures, c.m_pEma.get(), aSane, c.m_aNodes, Now.GetTime(), bDone, 0);
        if (IsCurrent(iSlot))
            RefreshList(1);
        if (bDone) {
            c.m_iPending = 0;
            SetConfirmTimer(iSlot, false);
        }
        if (iSlot == 0)
            return;
    }

    const bool bInWindow = c.m_TimeClose <= Now && (iSlot == 1 ? Now < End : Now <= End);
    if (bInWindow) {
        // A merchandise already confirmed for this bar is not confirmed twice.
        for (INT_PTR i = 0; i < c.m_aConfirmed.GetSize(); ++i)
            if (c.m_aConfirmed[i] == pMerch)
                return;
        bDone = false;
        CalcLatestSaneIndex(0, bFutures, c.m_pEma.get(), aSane, c.m_aNodes, Now.GetTime(), bDone, 0);
        // Not settled yet: the timer is still on, so the next tick tries again.
        if (!bDone)
            return;
        c.m_iPending = 0;
        SetConfirmTimer(iSlot, false);
        if (IsCurrent(iSlot)) {
            int iKind = 1;
            if (iSlot == 0) {
                // The first slot checks whether the latest node already has its row. If its time
                // equals m_TimeLastRow, row 0 is rewritten (1); if it differs, or no row time is
                // known, a new top row is added (2).
                const INT_PTR k = c.m_aNodes.GetSize();
                const bool bSameRow = k > 0 && m_TimeLastRow.GetTime() != 0 && c.m_aNodes[k - 1].m_iTime == m_TimeLastRow.GetTime();
                iKind = bSameRow ? 1 : 2;
            }
            RefreshList(iKind);
        }
        // Noted only after bDone, so an unfinished attempt does not block later ticks.
        c.m_aConfirmed.Add(pMerch);
    } else if (Now > End) {
        // The window passed without a confirmation. The timer stops, and ScheduleConfirm works out
        // the closing time again from the last bar and restarts the timer if one is due.
        c.m_iPending = 0;
        SetConfirmTimer(iSlot, false);
        ScheduleConfirm(iSlot);
    }
}
