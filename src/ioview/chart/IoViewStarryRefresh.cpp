// The scatter chart's quote refresh: at most 20 merchandise attended at a time, fed from a
// queue in batches, unanswered requests dropped after a minute, final prices skipped.
#include "ioview/chart/IoViewStarry.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/GmtTime.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

// The test clock wins over the server's, so requests, expiry and freshness can all be driven by a
// set time. With neither available the time is 0.
CGmtTime CIoViewStarry::GetRefreshNow() const
{
    if (m_bHasTestClock)
        return CGmtTime(m_iTestClock);
    return m_pAbsCenterManager ? m_pAbsCenterManager->GetServerTime() : CGmtTime(0);
}

void CIoViewStarry::SetRefreshClock(const CGmtTime* pNow)
{
    m_bHasTestClock = pNow != nullptr;
    m_iTestClock = pNow ? pNow->GetTime() : 0;
}

void CIoViewStarry::SetArrivalTime(CMerch* pMerch, const CGmtTime& Time) { m_mapArrivalTimes[pMerch] = Time; }

// Two different CMerch objects with the same market and code count as one entry, so callers work
// with the returned index and not with pointer equality. Returns -1 when nothing matches.
int CIoViewStarry::FindAttended(CMerch* pMerch) const
{
    for (int i = 0; i < int(m_aSmartAttendMerchs.GetSize()); ++i) {
        CMerch* p = m_aSmartAttendMerchs[i].m_pMerch;
        if (p == pMerch || (p && pMerch && p->GetMarketId() == pMerch->GetMarketId() && p->GetCode() == pMerch->GetCode()))
            return i;
    }
    return -1;
}

void CIoViewStarry::RequestViewData()
{
    // RequestMerchs works on this copy, so a finance bit it sets has to be carried back by the
    // loop below.
    std::vector<CSmartAttendMerch> aEntries(m_aSmartAttendMerchs.GetData(),
                                            m_aSmartAttendMerchs.GetData() + m_aSmartAttendMerchs.GetSize());
    RequestMerchs(aEntries);
    // The finance bit lands on the attended entries themselves.
    for (const CSmartAttendMerch& e : aEntries) {
        const int i = FindAttended(e.m_pMerch);
        if (i >= 0 && (e.m_iDataServiceTypes & kAttendFinance))
            m_aSmartAttendMerchs[i].m_iDataServiceTypes |= kAttendFinance;
    }
}

void CIoViewStarry::RequestMerchs(const std::vector<CSmartAttendMerch>& aEntries)
{
    if (!m_pAbsCenterManager)
        return;
    CMmiReqRealtimePrice ReqPrice;
    bool bFirst = true;
    const CGmtTime Now = GetRefreshNow();
    for (const CSmartAttendMerch& e : aEntries) {
        CMerch* pMerch = e.m_pMerch;
        if (!pMerch)
            continue;
        // A repeated request overwrites the earlier time, which restarts the minute that
        // RequestNextBatch allows for an answer.
        m_mapRequestTimes[pMerch] = Now;
        // One price request covers the whole list: the first merchandise fills the main fields,
        // the others go into m_aMerchMore. Three entries give three file requests but a single
        // price request with two extra keys, which is why that one is sent after the loop.
        if (bFirst) {
            ReqPrice.m_iMarketId = pMerch->GetMarketId();
            ReqPrice.m_StrMerchCode = pMerch->GetCode();
            bFirst = false;
        } else {
            ReqPrice.m_aMerchMore.Add(pMerch->GetKey());
        }
        CMmiReqPublicFile ReqFile;
        ReqFile.m_iMarketId = pMerch->GetMarketId();
        ReqFile.m_StrMerchCode = pMerch->GetCode();
        ReqFile.m_ePublicFileType = EPFTF10;
        SendStarryRequest(ReqFile);
        if (!pMerch->m_pFinanceData || pMerch->m_pFinanceData->GetWord(10) <= 0)
            const_cast<CSmartAttendMerch&>(e).m_iDataServiceTypes |= kAttendFinance;
    }
    if (!bFirst)
        SendStarryRequest(ReqPrice);
}

void CIoViewStarry::AttendMerchs(const std::vector<CMerch*>& aMerchs, bool bRequest)
{
    std::vector<CSmartAttendMerch> aNew;
    for (CMerch* pMerch : aMerchs) {
        if (!pMerch || FindAttended(pMerch) >= 0)
            continue;
        bool bDup = false;
        // FindAttended sees only entries already attended, so a pointer repeated inside the
        // incoming list has to be caught here.
        for (const CSmartAttendMerch& e : aNew)
            bDup |= e.m_pMerch == pMerch;
        if (!bDup)
            aNew.emplace_back(pMerch, kAttendPrice);
    }
    for (const CSmartAttendMerch& e : aNew)
        m_aSmartAttendMerchs.Add(e);
    if (bRequest && !aNew.empty())
        RequestMerchs(aNew);
}

void CIoViewStarry::AttendMerch(CMerch* pMerch, bool bRequest) { AttendMerchs({pMerch}, bRequest); }

// An entry can wait for several kinds of data and leaves when its last bit clears. With price and
// finance both set, an arriving price clears one bit and the slot stays taken until the finance
// data comes.
void CIoViewStarry::MarkReceived(CMerch* pMerch, DWORD dwBits)
{
    const int i = FindAttended(pMerch);
    if (i < 0) {
        m_mapRequestTimes.erase(pMerch);
        return;
    }
    m_aSmartAttendMerchs[i].m_iDataServiceTypes &= ~dwBits;
    if (m_aSmartAttendMerchs[i].m_iDataServiceTypes == 0)
        m_aSmartAttendMerchs.RemoveAt(i);
}

bool CIoViewStarry::NeedRefresh(CMerch* pMerch) const
{
    if (!pMerch || !m_pAbsCenterManager)
        return false;
    CMarketIOCTimeInfo Info;
    // Without a trading day to judge by, or without a recorded arrival, the price counts as stale.
    if (!pMerch->m_Market.GetRecentTradingDay(GetRefreshNow(), Info, pMerch, 0))
        return true;
    const auto it = m_mapArrivalTimes.find(pMerch);
    if (it == m_mapArrivalTimes.end())
        return true;
    const int64_t t = it->second.GetTime();
    // The times are pairs of open and close. A price that arrived inside a session, or less than
    // two minutes after its close, is asked for again. For a session from 13:00 to 15:00, an
    // arrival at 15:01:59 needs a refresh and one at 15:02:00 does not.
    for (int i = 0; i + 1 < int(Info.m_aOCTimes.GetSize()); i += 2)
        if (Info.m_aOCTimes[i].GetTime() <= t && t < Info.m_aOCTimes[i + 1].GetTime() + 120)
            return true;
    return false;
}

void CIoViewStarry::RefreshAll()
{
    // Emptying the attended list frees its slots at once, so the new pass need not wait for
    // answers to earlier requests.
    m_aSmartAttendMerchs.RemoveAll();
    QueueRefresh();
}

void CIoViewStarry::QueueRefresh()
{
    m_aQueue.clear();
    m_iQueueFront = 0;
    if (!m_pAbsCenterManager)
        return;
    // Large sets are thinned before queueing: a member with a cached price less than a minute old
    // is left out, provided its finance data is present when an axis needs it. Up to 200 members
    // are queued whole and left to NeedRefresh.
    if (m_aMembers.size() > 200) {
        const bool bFinanceAxes = IsFinanceKind(m_CurPair.m_iXType) || IsFinanceKind(m_CurPair.m_iYType);
        const int64_t now = GetRefreshNow().GetTime();
        for (CMerch* pMerch : m_aMembers) {
            const auto it = m_mapArrivalTimes.find(pMerch);
            const bool bFresh = CachedPrice(pMerch) && it != m_mapArrivalTimes.end() && now < it->second.GetTime() + 60 &&
                                (!bFinanceAxes || (pMerch->m_pFinanceData && pMerch->m_pFinanceData->GetWord(10) > 100));
            if (!bFresh)
                m_aQueue.push_back(pMerch);
        }
    } else {
        m_aQueue = m_aMembers;
    }
    RequestNextBatch();
}

void CIoViewStarry::RequestNextBatch()
{
    // Timers and direct calls both lead here. Stopping the batch timer and clearing its flag first
    // lets a later price arrival arm it again.
    if (m_hWnd)
        KillTimer(kTimerNextBatch);
    m_bNextBatchPending = false;
    if (!m_pAbsCenterManager)
        return;
    const int64_t now = GetRefreshNow().GetTime();
    std::vector<CMerch*> aExpired;
    // The scan stops at the first entry whose minute is not over: a request made at second 1000
    // still waits at 1060 and expires at 1061. Expired entries are collected first because
    // MarkReceived can remove entries and shift the indexes.
    for (int i = 0; i < int(m_aSmartAttendMerchs.GetSize()); ++i) {
        CMerch* pMerch = m_aSmartAttendMerchs[i].m_pMerch;
        const auto it = m_mapRequestTimes.find(pMerch);
        if (it == m_mapRequestTimes.end())
            continue;
        if (now > it->second.GetTime() + 60)
            aExpired.push_back(pMerch);
        else
            break;
    }
    for (CMerch* pMerch : aExpired)
        MarkReceived(pMerch, kAttendPrice);
    std::vector<CMerch*> aBatch;
    // The batch counts towards the limit before it is attended. Members that need no refresh leave
    // the queue without taking a slot, so one call may pass over many. The limit is kept here and
    // not in AttendMerchs, so the view's own merchandise can exceed it.
    while (int(m_aSmartAttendMerchs.GetSize()) + int(aBatch.size()) < int(kMaxAttended) && m_iQueueFront < m_aQueue.size()) {
        CMerch* pMerch = m_aQueue[m_iQueueFront++];
        if (NeedRefresh(pMerch))
            aBatch.push_back(pMerch);
    }
    if (m_iQueueFront >= m_aQueue.size()) {
        m_aQueue.clear();
        m_iQueueFront = 0;
    }
    AttendMerchs(aBatch, true);
    if (!aBatch.empty()) {
        if (m_hWnd)
            SetTimer(kTimerExpiry, 60000, nullptr);
        if (m_aQueue.empty())
            m_bTimerDriven = true;
    }
}

void CIoViewStarry::OnFiveMinuteCheck()
{
    if ((IsFinanceKind(m_CurPair.m_iXType) && IsFinanceKind(m_CurPair.m_iYType)) || GetQueueSize() > 0)
        return;
    bool bDue = true;
    CMerch* pIndex = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager()->FindMerch(L"000001", 0) : nullptr;
    CMarketIOCTimeInfo Info;
    const CGmtTime Now = GetRefreshNow();
    // Until two minutes past the close a refresh is due. After that the first 15 members serve as
    // a sample, and one missing or earlier arrival is enough to start another pass. An empty
    // member list counts as final.
    if (pIndex && pIndex->m_Market.GetRecentTradingDay(Now, Info, pIndex, 0) &&
        Now.GetTime() > Info.m_TimeClose.GetTime() + 120) {
        const size_t n = std::min<size_t>(15, m_aMembers.size());
        bool bAllFinal = true;
        for (size_t i = 0; i < n; ++i) {
            const auto it = m_mapArrivalTimes.find(m_aMembers[i]);
            bAllFinal &= it != m_mapArrivalTimes.end() && it->second.GetTime() >= Info.m_TimeClose.GetTime() + 120;
        }
        bDue = !bAllFinal;
    }
    if (!bDue)
        return;
    m_bTimerDriven = true;
    QueueRefresh();
    if (m_hWnd)
        SetTimer(kTimerPass, 2000, nullptr);
}

void CIoViewStarry::OnVDataForceUpdate()
{
    // Asking again first renews the request times, so RequestNextBatch does not expire the entries
    // that were just requested.
    RequestViewData();
    RequestNextBatch();
}

void CIoViewStarry::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    // Setting the same timer again restarts its 200 ms, so quick steps through merchandise do not
    // each cause a request.
    if (pMerch && FindAttended(pMerch) < 0 && m_hWnd)
        SetTimer(kTimerOwnMerch, 200, nullptr);
}

void CIoViewStarry::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return;
    m_mapPrices[pMerch] = *pMerch->m_pRealtimePrice;
    // This comes before the ready check so that an answer frees its slot even while the chart is
    // not ready. The arrival time is not recorded in that state, so NeedRefresh will still ask for
    // the price later.
    MarkReceived(pMerch, kAttendPrice);
    if (!m_bReady)
        return;
    m_mapArrivalTimes[pMerch] = GetRefreshNow();
    if (!m_setMembers.count(pMerch))
        return;
    // Set once for a burst of arrivals (a push brings thousands), not again for each.
    if (!m_bTimerDriven && m_aSmartAttendMerchs.GetSize() < 3 && m_hWnd && !m_bNextBatchPending) {
        m_bNextBatchPending = true;
        SetTimer(kTimerNextBatch, 150, nullptr);
    }
    UpdateListRow(pMerch);
    bool bOutside = false;
    CheckRangeChange(pMerch, true, &bOutside);
    if (!bOutside)
        ScheduleReplace(pMerch);
}

void CIoViewStarry::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    if (eType != EPFTF10 || !pMerch || !pMerch->m_pFinanceData)
        return;
    // The bit is cleared whatever the axes show, otherwise the entry would hold its slot after its
    // answer came.
    MarkReceived(pMerch, kAttendFinance);
    if (!IsFinanceKind(m_CurPair.m_iXType) && !IsFinanceKind(m_CurPair.m_iYType))
        return;
    bool bOutside = false;
    CheckRangeChange(pMerch, true, &bOutside);
    if (!bOutside)
        ScheduleReplace(pMerch);
}

void CIoViewStarry::ScheduleReplace(CMerch* pMerch)
{
    m_aReplace.push_back(pMerch);
    // Once a second at most, also while prices keep arriving faster than that.
    if (m_hWnd && !m_bReplacePending) {
        m_bReplacePending = true;
        SetTimer(kTimerReplace, 1000, nullptr);
    }
}

void CIoViewStarry::OnTimer(UINT_PTR nIDEvent)
{
    // While the flag is off, the one-shot timers below are not killed; they keep firing and do
    // their work once it is on.
    if (!m_bShowFlag)
        return;
    switch (nIDEvent) {
    case kTimerFiveMinutes: OnFiveMinuteCheck(); break;
    case kTimerRescale:
        KillTimer(kTimerRescale);
        m_bRescalePending = false;
        if (!m_bZoomed)
            CalcRanges(true);
        break;
    case kTimerReplace:
        KillTimer(kTimerReplace);
        m_bReplacePending = false;
        if (!m_aReplace.empty()) {
            ReplacePendingStars();
            Invalidate(FALSE);
        }
        break;
    case kTimerBlink:
        m_iBlinkPhase = m_iBlinkPhase ? 0 : 1;
        DrawBlinkStars();
        break;
    case kTimerNextBatch: RequestNextBatch(); break;
    case kTimerExpiry:
        KillTimer(kTimerExpiry);
        SetTimer(kTimerNextBatch, 150, nullptr);
        break;
    case kTimerPass:
        RequestNextBatch();
        // RequestNextBatch resets a used-up queue to front 0 and size 0, so this test also holds
        // then and ends the pass.
        if (m_iQueueFront >= m_aQueue.size())
            KillTimer(kTimerPass);
        break;
    case kTimerOwnMerch:
        KillTimer(kTimerOwnMerch);
        if (m_pMerchXml && NeedRefresh(m_pMerchXml))
            AttendMerch(m_pMerchXml, true);
        break;
    default: break;
    }
    CIoViewBase::OnTimer(nIDEvent);
}
