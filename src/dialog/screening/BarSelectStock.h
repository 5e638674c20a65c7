// The selection data worker of the custom stock screener: it takes a task's merchandise in
// batches of at most 100, asks the quote service for exactly the data the conditions need,
// waits for the answers (60 s at most), tests each merchandise and reports to a listener.
//
// Threads: Start, Stop, the answers and the destructor run on the UI thread; the steps run on
// the worker's own thread ("DelvoSelectStock"), one a second. The answers copy what the
// merchandise then holds (on the UI thread) into the batch's records; the worker evaluates
// those copies only, never the live merchandise. The listener is called on the worker thread
// (except OnSelectStarted and Stop's notice): it must only post messages.
#pragma once

#include "app/SelectStockStruct.h"
#include "centerhub/ViewDataListner.h"
#include "commonlib/Thread.h"
#include "dialog/screening/BssCondition.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <thread>

class CAbsCenterManager;
class CMerch;

class ISelectStockNotify {
public:
    virtual ~ISelectStockNotify() = default;
    // Kept for the listeners' interface; the worker never calls it.
    virtual int OnSelectNotify(int /*iCode*/, int /*iValue*/) { return 0; }
    // The run ended normally; GetResult holds the selection.
    virtual void OnSelectFinished() = 0;
    virtual void OnSelectStarted() = 0;
    // The run stopped, by request ("选股完成!") or on a time-out ("接收数据超时!").
    virtual void OnSelectStopped(const CString& StrMsg) = 0;
    // After each merchandise: tested so far, in the task, selected so far.
    virtual void OnSelectProgress(int iDone, int iTotal, int iSelected) = 0;
};

// The center manager the program's document holds (null before login).
CAbsCenterManager* BssAppCenterManager();

class CBarSelectStock : public CViewDataListner {
public:
    enum E_State {
        ESReset = 0,
        ESWaiting = 1,     // the batch's answers are awaited
        ESAnswered = 2,    // the batch is to be tested
        ESBatchDone = 4,   // more merchandise remain
        ESFinished = 5,
        ESTimedOut = 6,
    };
    static constexpr int kBatchSize = 100;
    static constexpr int kListenerKind = 98;
    static constexpr int64_t kAnswerTimeoutSeconds = 60;

    CBarSelectStock();
    ~CBarSelectStock() override;
    CBarSelectStock(const CBarSelectStock&) = delete;
    CBarSelectStock& operator=(const CBarSelectStock&) = delete;

    void SetNotify(ISelectStockNotify* pNotify);
    // The worker's own copy of the conditions and the merchandise (replaces the old one).
    void SetTask(const T_BssTask& Task);
    // Starts a run unless one is set going; an invalid task only marks the worker running.
    void Start();
    // Ends the run, waits for the worker thread and resets; bNotify: OnSelectStopped("选股完成!").
    void Stop(bool bNotify);
    // The selected merchandise in the order they were tested (the array is replaced).
    void GetResult(CArray<CMerch*, CMerch*>& aResult) const;
    // A field of the table by id; false when none.
    bool GetBssItem(int iId, T_BssItem& Item) const;

    int GetState() const;
    // Whether a run can ask anything: without a center manager it would wait for ever.
    bool CanRun() const { return GetCenterManager() != nullptr; }
    bool IsRunning() const { return m_iRunning.load() != 0; }

    // ---- answers (UI thread) ----
    void OnRealtimePriceGroup(CMerch* pFirst, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs) override;
    void OnVdataMerchBssDataUpdate(int iCommunicationId, CMerch* pMerch) override;
    void OnDataRespPublicFile(int iCommunicationId, const CMmiRespPublicFile* pResp) override;
    void OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp) override;
    // An indicator reply that carried no merchandise, and failure replies: answered all the same.
    void OnDataRespPlugin(int iCommunicationId, const CMmiQuotePluginBase* pResp) override;
    void OnDataRespError(int iCommunicationId, const CMmiRespError* pResp) override;

protected:
    // The center manager asked and answered (default: the document's).
    virtual CAbsCenterManager* GetCenterManager() const;
    // The clock of the answer time-out, in seconds (default: a steady clock).
    virtual int64_t GetNowSeconds() const;
    // The pause between two steps (default 1000 ms); Stop cuts it short.
    void SetStepInterval(int iMilliseconds) { m_iStepMs = iMilliseconds; }

private:
    void ThreadBody();
    bool DoStep();  // true: the run has ended
    void RequestNextBatch();
    void EvaluateBatch();
    void ChangeState(int iState, const CString& StrText);
    void ResetRun();
    bool AllAnswered() const;  // under the lock
    CMerch* FindBatchMerch(int iMarketId, const CString& StrCode) const;  // under the lock
    void CopyIndicatorsOfBatch();                                          // under the lock
    void CopyRealtimeOfBatch();                                            // under the lock

    std::atomic<ISelectStockNotify*> m_pNotify{nullptr};
    std::atomic<int> m_iRunning{0};
    std::map<int, T_BssItem> m_mapItems;

    // Guards everything below that both threads touch: the task, the state, the pending
    // request records, the batch's copies and the results.
    mutable LockSingle m_Lock;
    T_BssTask m_Task;
    T_BssDataNeeds m_Needs;
    CArray<CMerch*, CMerch*> m_aResults;
    int m_iNextIndex = 0;
    std::set<CMerch*> m_Batch;
    std::map<CMerch*, T_BssMerchData> m_mapBatchData;
    std::atomic<int> m_iDone{0};
    int m_iRealtimeId = -1;
    int m_iIndicatorId = -1;
    std::set<int> m_FinanceIds;
    std::set<int> m_DayIds;
    std::set<int> m_MonthIds;
    int64_t m_iWaitStart = -1;
    int m_iState = ESReset;
    CString m_StrStateText;

    std::thread m_Thread;
    std::mutex m_SleepLock;
    std::condition_variable m_SleepWake;
    int m_iStepMs = 1000;
};
