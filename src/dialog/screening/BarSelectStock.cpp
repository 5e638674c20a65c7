/*
 * Runs a stock selection as a small state machine on a worker thread. Start launches the thread,
 * and DoStep moves it on one state at a time: a batch is requested, its answers awaited, its
 * copies tested, and the cycle repeats until the task's list is used up. The answer handlers fill
 * the batch's records and strike off pending ids; the worker takes the batch as answered when none
 * is left. Both sides meet in members guarded by m_Lock. SetTask comes before Start, and GetResult
 * before Stop, since Stop resets the run.
 */
#include "dialog/screening/BarSelectStock.h"

#include "centerhub/AbsCenterManager.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"

#include <chrono>

namespace {

const wchar_t* const kBssStoppedText = L"选股完成!";
const wchar_t* const kBssTimeoutState = L"接收数据超时";
const wchar_t* const kBssTimeoutText = L"接收数据超时!";

// Day bars asked per merchandise: the last one and the two before it, which the previous
// value of the day fields (幅度%, 振幅%, 涨跌) reads.
constexpr int kBssDayBarCount = 3;
constexpr int kBssMonthBarCount = 1;

}  // namespace

CBarSelectStock::CBarSelectStock()
{
    for (const T_BssItem& r : gBssItems)
        m_mapItems.emplace(r.id, r);
    ResetRun();
}

CBarSelectStock::~CBarSelectStock()
{
    // Cleared first, so a worker still in a step finds no listener from here on.
    m_pNotify = nullptr;
    // The owner stops the worker first; a thread still running is ended here, never left
    // to run on a destroyed object.
    m_iRunning = 0;
    m_SleepWake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    // Inside a destructor the virtual call resolves to this class's GetCenterManager; an override
    // in a derived class is no longer reached.
    if (CAbsCenterManager* pCenter = GetCenterManager()) {
        m_iDataListnerType = kListenerKind;
        pCenter->DelDataListner(this);
    }
}

CAbsCenterManager* CBarSelectStock::GetCenterManager() const { return BssAppCenterManager(); }

int64_t CBarSelectStock::GetNowSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void CBarSelectStock::SetNotify(ISelectStockNotify* pNotify) { m_pNotify = pNotify; }

void CBarSelectStock::SetTask(const T_BssTask& Task)
{
    CLockSingleGuard guard(m_Lock);
    m_Task = Task;
}

bool CBarSelectStock::GetBssItem(int iId, T_BssItem& Item) const
{
    auto it = m_mapItems.find(iId);
    if (it == m_mapItems.end())
        return false;
    Item = it->second;
    return true;
}

int CBarSelectStock::GetState() const
{
    CLockSingleGuard guard(m_Lock);
    return m_iState;
}

void CBarSelectStock::GetResult(CArray<CMerch*, CMerch*>& aResult) const
{
    CLockSingleGuard guard(m_Lock);
    aResult.Copy(m_aResults);
}

void CBarSelectStock::Start()
{
    // The exchange lets one caller through. A run that finished or timed out leaves the flag at 1
    // and its thread unjoined, so Stop must come before the next Start; assigning a new thread
    // over a joinable one would end the program.
    if (m_iRunning.exchange(1) != 0)
        return;
    {
        CLockSingleGuard guard(m_Lock);
        if (!m_Task.IsValid())
            return;
        m_Needs = BssGetDataNeeds(m_Task.aCells);
    }
    if (CAbsCenterManager* pCenter = GetCenterManager()) {
        m_iDataListnerType = kListenerKind;
        pCenter->AddDataListner(this);
    }
    if (ISelectStockNotify* p = m_pNotify.load())
        p->OnSelectStarted();
    m_Thread = std::thread([this] {
        SetThreadName("DelvoSelectStock");
        ThreadBody();
    });
}

void CBarSelectStock::Stop(bool bNotify)
{
    m_iRunning = 0;
    if (CAbsCenterManager* pCenter = GetCenterManager()) {
        m_iDataListnerType = kListenerKind;
        pCenter->DelDataListner(this);
    }
    {
        // Under the sleep lock, so a worker between its check and its wait still wakes.
        std::lock_guard<std::mutex> g(m_SleepLock);
        m_SleepWake.notify_all();
    }
    // The join waits for the step in progress, which may be the test of a whole batch. A listener
    // callback that waited for the UI thread would deadlock here.
    if (m_Thread.joinable())
        m_Thread.join();
    // Done after the join, as the worker uses these members. The reset empties the results and the
    // task too, so a listener told by the notice below finds no selection, and a new run needs
    // SetTask again.
    ResetRun();
    if (ISelectStockNotify* p = m_pNotify.load(); bNotify && p)
        p->OnSelectStopped(kBssStoppedText);
}

void CBarSelectStock::ResetRun()
{
    CLockSingleGuard guard(m_Lock);
    m_iRunning = 0;
    m_Task.Clear();
    m_Needs = T_BssDataNeeds();
    m_aResults.RemoveAll();
    m_iRealtimeId = m_iIndicatorId = -1;
    m_FinanceIds.clear();
    m_DayIds.clear();
    m_MonthIds.clear();
    m_iWaitStart = -1;
    m_iDone = 0;
    m_iState = ESReset;
    m_StrStateText.Empty();
    m_iNextIndex = 0;
    m_Batch.clear();
    m_mapBatchData.clear();
}

void CBarSelectStock::ThreadBody()
{
    while (m_iRunning.load() && GetState() != ESTimedOut) {
        if (DoStep())
            break;
        std::unique_lock<std::mutex> lock(m_SleepLock);
        // The predicate is checked before sleeping as well, so a Stop that came during the step is
        // not slept through.
        m_SleepWake.wait_for(lock, std::chrono::milliseconds(m_iStepMs), [this] { return m_iRunning.load() == 0; });
    }
}

bool CBarSelectStock::DoStep()
{
    // One state per call: a task of 100 takes a step to request, at least one to see the answers,
    // one to test and one to report the finish.
    switch (GetState()) {
    case ESReset:
    case ESBatchDone:
        RequestNextBatch();
        break;
    case ESWaiting: {
        bool bAnswered = false, bTimedOut = false;
        {
            CLockSingleGuard guard(m_Lock);
            bAnswered = AllAnswered();
            // Complete answers win over the clock. With a wait begun at second 100, second 159
            // still waits and second 160 times out; each batch gets its own 60 seconds.
            bTimedOut = !bAnswered && m_iWaitStart >= 0 && GetNowSeconds() - m_iWaitStart >= kAnswerTimeoutSeconds;
        }
        if (bAnswered)
            ChangeState(ESAnswered, CString());
        else if (bTimedOut)
            ChangeState(ESTimedOut, kBssTimeoutState);
        break;
    }
    case ESAnswered:
        EvaluateBatch();
        break;
    case ESFinished:
        if (ISelectStockNotify* p = m_pNotify.load())
            p->OnSelectFinished();
        return true;
    default: break;
    }
    return false;
}

bool CBarSelectStock::AllAnswered() const
{
    return m_iRealtimeId == -1 && m_iIndicatorId == -1 && m_FinanceIds.empty() && m_DayIds.empty() && m_MonthIds.empty();
}

void CBarSelectStock::RequestNextBatch()
{
    CAbsCenterManager* pCenter = GetCenterManager();
    // The lock is held while the requests go out, so an answer that comes back at once waits
    // until its id is recorded.
    CLockSingleGuard guard(m_Lock);
    const int iTotal = int(m_Task.aMerchs.GetSize());
    if (!pCenter || m_iNextIndex < 0 || m_iNextIndex >= iTotal)
        return;
    m_Batch.clear();
    m_mapBatchData.clear();
    // m_Batch is a set, so a merchandise listed twice within a batch is asked and tested once. A
    // task of 250 different entries goes out as 100, 100 and 50, with m_iNextIndex at 100, 200 and
    // 250.
    while (m_iNextIndex < iTotal && int(m_Batch.size()) < kBatchSize)
        m_Batch.insert(m_Task.aMerchs[m_iNextIndex++]);
    if (m_Batch.empty())
        return;
    // The empty record is made now, so a merchandise without any answer is still tested and
    // counted; its conditions then fail.
    for (CMerch* m : m_Batch)
        m_mapBatchData[m];
    m_iRealtimeId = m_iIndicatorId = -1;
    m_FinanceIds.clear();
    m_DayIds.clear();
    m_MonthIds.clear();

    CRequestService* pService = pCenter->GetRequestService();
    // Gives the communication id by which the answer is matched, or -1 when the request did not go
    // out. -1 is not recorded as pending, so a failed send is not waited for.
    auto send = [pService](const CMmiCommBase& Req) {
        CReqNodeArray aNodes;
        if (!pService || !pService->RequestData(Req, aNodes, 2, -1) || aNodes.GetSize() < 1)
            return -1;
        return int(aNodes[0].m_iCommunicationId);
    };
    const CGmtTime Now = pCenter->GetServerTime();
    auto barRequest = [&](CMerch* m, E_KLineTypeBase eType, int iCount) {
        CMmiReqMerchKLine Req;
        Req.m_iMarketId = m->GetMarketId();
        Req.m_StrMerchCode = m->GetCode();
        Req.m_eKLineTypeBase = eType;
        Req.m_eReqTimeType = ERTYFrontCount;
        Req.m_TimeSpecify = Now;
        Req.m_iFrontCount = iCount;
        Req.m_iCount = iCount;
        Req.m_byteKeepUpdate = 0;  // a one-off fetch: the screen follows no series afterwards
        return send(Req);
    };

    CMmiReqRealtimePrice PriceReq;
    CMmiReqMerchBss BssReq;
    for (CMerch* m : m_Batch) {
        if (m_Needs.bFinance) {
            CMmiReqPublicFile Req;
            Req.m_iMarketId = m->GetMarketId();
            Req.m_StrMerchCode = m->GetCode();
            Req.m_ePublicFileType = EPFTF10;
            const int id = send(Req);
            if (id >= 0)
                m_FinanceIds.insert(id);
        }
        // Asked whatever the conditions are, because BssFieldValue yields nothing without realtime
        // data, not even a finance figure. One request carries the whole batch.
        AddRequestMerch(PriceReq, m->GetKey());
        if (m_Needs.bDayBars) {
            const int id = barRequest(m, EKTBDay, kBssDayBarCount);
            if (id >= 0)
                m_DayIds.insert(id);
        }
        if (m_Needs.bMonthBars) {
            const int id = barRequest(m, EKTBMonth, kBssMonthBarCount);
            if (id >= 0)
                m_MonthIds.insert(id);
        }
        if (m_Needs.bIndicators)
            BssReq.m_aMerchs.Add(CPluginMerchKey(m->GetMarketId(), m->GetCode()));
    }
    m_iRealtimeId = send(PriceReq);
    if (m_Needs.bIndicators) {
        // bDayBars is set exactly when a known field has a crossing condition, which compares the
        // previous indicator value too, hence two values.
        BssReq.m_iValueCount = m_Needs.bDayBars ? 2 : 1;
        BssReq.m_uIndicatorMask = m_Needs.uIndicatorMask;
        const int id = pCenter->RequestPluginData(&BssReq);
        m_iIndicatorId = id >= 0 ? id : -1;
    }
    m_iWaitStart = GetNowSeconds();
    // ChangeState takes m_Lock again while it is held here, so the lock must let its own thread
    // re-enter.
    ChangeState(ESWaiting, CString());
}

void CBarSelectStock::EvaluateBatch()
{
    std::map<CMerch*, T_BssMerchData> mapData;
    CBssCellArray aCells;
    int iTotal = 0;
    {
        CLockSingleGuard guard(m_Lock);
        if (m_iState != ESAnswered)
            return;
        // Swapping the records out lets the tests run without the lock, so the answer handlers and
        // GetResult are not held up by them.
        mapData.swap(m_mapBatchData);
        aCells.Copy(m_Task.aCells);
        iTotal = int(m_Task.aMerchs.GetSize());
    }
    for (auto& [pMerch, Data] : mapData) {
        const int iDone = ++m_iDone;
        const bool bSelected = BssTestTask(aCells, &Data);
        int iSelected = 0;
        {
            CLockSingleGuard guard(m_Lock);
            if (bSelected)
                m_aResults.Add(pMerch);
            iSelected = int(m_aResults.GetSize());
        }
        if (ISelectStockNotify* p = m_pNotify.load())
            p->OnSelectProgress(iDone, iTotal, iSelected);
    }
    bool bMore = false;
    {
        CLockSingleGuard guard(m_Lock);
        bMore = m_iNextIndex < int(m_Task.aMerchs.GetSize());
    }
    ChangeState(bMore ? ESBatchDone : ESFinished, CString());
}

void CBarSelectStock::ChangeState(int iState, const CString& StrText)
{
    {
        CLockSingleGuard guard(m_Lock);
        if (m_iState == iState)
            return;
        m_iState = iState;
        m_StrStateText = StrText;
    }
    // Reached on a real change of state alone, so one time-out gives one notice.
    if (iState == ESTimedOut)
        if (ISelectStockNotify* p = m_pNotify.load())
            p->OnSelectStopped(kBssTimeoutText);
}

// ---- answers (UI thread) ------------------------------------------------------------------

CMerch* CBarSelectStock::FindBatchMerch(int iMarketId, const CString& StrCode) const
{
    for (CMerch* m : m_Batch)
        if (m->GetMarketId() == iMarketId && m->GetCode() == StrCode)
            return m;
    return nullptr;
}

void CBarSelectStock::CopyRealtimeOfBatch()
{
    for (auto& [pMerch, Data] : m_mapBatchData)
        BssCopyRealtime(*pMerch, Data);
}

void CBarSelectStock::CopyIndicatorsOfBatch()
{
    // The store holds the whole reply before its first merchandise is announced.
    CAbsCenterManager* pCenter = GetCenterManager();
    const CPluginDataStore* pStore = pCenter ? pCenter->GetPluginDataStore() : nullptr;
    for (auto& [pMerch, Data] : m_mapBatchData)
        BssCopyIndicators(*pMerch, pStore, Data);
}

void CBarSelectStock::OnRealtimePriceGroup(CMerch*, int iCommunicationId, const CArray<CMerch*, CMerch*>&)
{
    CLockSingleGuard guard(m_Lock);
    // -1 means nothing is pending, so an update carrying -1 is turned away before it can match an
    // idle m_iRealtimeId. The copy and the clearing share one lock, so the worker cannot see the
    // id gone before the data is in.
    if (iCommunicationId == -1 || iCommunicationId != m_iRealtimeId)
        return;
    CopyRealtimeOfBatch();
    m_iRealtimeId = -1;
}

void CBarSelectStock::OnVdataMerchBssDataUpdate(int iCommunicationId, CMerch*)
{
    CLockSingleGuard guard(m_Lock);
    if (iCommunicationId == -1 || iCommunicationId != m_iIndicatorId)
        return;
    CopyIndicatorsOfBatch();
    m_iIndicatorId = -1;
}

void CBarSelectStock::OnDataRespPlugin(int iCommunicationId, const CMmiQuotePluginBase* pResp)
{
    if (!pResp || pResp->GetCommType() != CMmiRespMerchBss::kCommType)
        return;
    OnVdataMerchBssDataUpdate(iCommunicationId, nullptr);
}

void CBarSelectStock::OnDataRespPublicFile(int iCommunicationId, const CMmiRespPublicFile* pResp)
{
    CLockSingleGuard guard(m_Lock);
    // The erase both checks that the id is pending and strikes it off, so an empty reply still
    // counts as answered.
    if (m_FinanceIds.erase(iCommunicationId) == 0 || !pResp)
        return;
    if (CMerch* m = FindBatchMerch(pResp->m_iMarketId, pResp->m_StrMerchCode))
        BssCopyFinance(*m, m_mapBatchData[m]);
}

void CBarSelectStock::OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp)
{
    if (!pResp)
        return;
    CLockSingleGuard guard(m_Lock);
    std::set<int>* pIds = pResp->m_eKLineTypeBase == EKTBDay ? &m_DayIds : pResp->m_eKLineTypeBase == EKTBMonth ? &m_MonthIds : nullptr;
    if (!pIds || pIds->erase(iCommunicationId) == 0)
        return;
    if (CMerch* m = FindBatchMerch(pResp->m_iMarketId, pResp->m_StrMerchCode))
        BssCopyBars(*m, pResp->m_eKLineTypeBase, m_mapBatchData[m]);
}

void CBarSelectStock::OnDataRespError(int iCommunicationId, const CMmiRespError*)
{
    // The service refused a request: its data stays missing, the batch no longer waits for it.
    CLockSingleGuard guard(m_Lock);
    if (iCommunicationId == -1)
        return;
    // Prices the merchandise already hold are copied even on a refusal; without them each record
    // would lack realtime data and nothing in the batch could be selected.
    if (iCommunicationId == m_iRealtimeId) {
        CopyRealtimeOfBatch();
        m_iRealtimeId = -1;
    }
    if (iCommunicationId == m_iIndicatorId) {
        CopyIndicatorsOfBatch();
        m_iIndicatorId = -1;
    }
    m_FinanceIds.erase(iCommunicationId);
    m_DayIds.erase(iCommunicationId);
    m_MonthIds.erase(iCommunicationId);
}
