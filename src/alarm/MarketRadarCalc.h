// The market radar: watches a set of merchandise in the background and reports each one that
// meets a condition the user selected. Two workers: a request thread that asks for the
// realtime price and the latest ticks of the watched merchandise in batches of at most 18
// (the first full cycle 5 s after the start, then a batch every 3 s while batches come out
// full, full cycles 60 s apart, nobody twice within a minute), and an evaluator thread that
// tests each completed record and publishes the hits to the listeners. Both wait on condition
// variables with a stop flag, so Stop returns at once, and pace on the layer's clock
// (timeGetTime), which tests replace.
//
// Threads: Start, Stop, the settings and RemoveOutdated on the UI thread; the data intake on
// the thread the center manager delivers on (the UI thread); listeners are called on the
// evaluator thread (hits, reason 1) or on the caller of RemoveOutdated (reason 0) while the
// results lock is held. Lock order: data before request; the results lock alone.
#pragma once

#include "alarm/MarketRadar.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/ViewDataListner.h"
#include "quotemodel/MmiComm.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class CMarketRadarCalc;

class CMarketRadarListener {
public:
    // A listener never outlives its registration.
    virtual ~CMarketRadarListener();
    // repeated 0: hits new or changed in condition or direction; 1: the stored hit again.
    virtual void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& mapResults, int iRepeated) = 0;
    // reason 1: no condition met any more; 0: the hit belongs to a past trading day.
    virtual void OnRadarResultRemoved(CMerch* pMerch, int iReason) = 0;
    virtual void OnRadarResultsCleared() = 0;

private:
    friend class CMarketRadarCalc;
    std::atomic<CMarketRadarCalc*> m_pRadarEngine{nullptr};  // the engine it is registered with
};

// The engine's own listener: new hits make the main window sound the alarm (command 46022).
class CMarketRadarAlarm : public CMarketRadarListener {
public:
    ~CMarketRadarAlarm() override;
    void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& mapResults, int iRepeated) override;
    void OnRadarResultRemoved(CMerch*, int) override {}
    void OnRadarResultsCleared() override {}
    CMarketRadarCalc* m_pOwner = nullptr;
};

// What the engine needs of the logged-in program; the program's own is set at start-up
// (SetHost), tests give one of their own.
class CMarketRadarHost {
public:
    virtual ~CMarketRadarHost() = default;
    virtual bool HasCenter() = 0;  // a center manager (a login) exists
    virtual CMerch* FindMerch(const CString& StrCode, int iMarketId) = 0;
    virtual CGmtTime GetServerTime() = 0;
    virtual bool IsOfflineLogin() = 0;
    // Hands a request to the center manager's request service; false without one.
    virtual bool SendRequest(const CMmiCommBase& Req) = 0;
    // The engine becomes (or stops being) a data listener and, with bBlocks, a block listener.
    virtual void Attach(CMarketRadarCalc* pCalc, bool bBlocks) = 0;
    virtual void Detach(CMarketRadarCalc* pCalc) = 0;
    // The merchandise of range kind 0 (the default market-class block) or 1 (the favourites).
    virtual void GetRangeMerchs(int iKind, CArray<CMerch*, CMerch*>& aMerchs) = 0;
    // When lBlockId is the favourites block: true with its merchandise.
    virtual bool GetFavouritesIfBlock(long lBlockId, CArray<CMerch*, CMerch*>& aMerchs) = 0;
    // Tells the main window about new hits (posts command 46022).
    virtual void PostAlarm() = 0;
};

class CMarketRadarCalc : public CViewDataListner, public CBlockConfigListener {
public:
    static CMarketRadarCalc* Instance();
    // Engines of tests' own (Instance is the program's).
    CMarketRadarCalc();
    ~CMarketRadarCalc() override;
    CMarketRadarCalc(const CMarketRadarCalc&) = delete;
    CMarketRadarCalc& operator=(const CMarketRadarCalc&) = delete;

    void SetHost(CMarketRadarHost* pHost) { m_pHost.store(pHost); }
    CMarketRadarHost* GetHost() const { return m_pHost.load(); }
    // The millisecond clock the workers pace on and the hit times count on (null: timeGetTime).
    // After moving a clock of its own, a test calls WakeWorkers so waits look at it again.
    void SetClock(std::function<DWORD()> fnClock);
    void WakeWorkers();

    // Loads the settings; starts when the saved run flag is set.
    BOOL LoadAndStart();
    // FALSE (and stopped) without a login, with nothing to watch or no condition selected.
    BOOL Start();
    void Stop();
    BOOL IsRunning() const { return m_iRunning.load() != 0; }
    int SetRunning(int iValue) { return m_iRunning.exchange(iValue); }

    void GetParam(T_MarketRadarParam& Param) const;
    // The live settings for the settings dialog to copy (UI thread).
    const T_MarketRadarParam* GetParamRef() const { return &m_Param; }
    // Applies the settings; restarts when more than the sound or pop-up changed, keeping the
    // running state. Returns 1.
    int SetParam(const T_MarketRadarParam& Param);

    void LoadSettings();
    void SaveSettings();
    void SaveRunState();
    // The user's own list in "MerchRange.dat". A damaged file is set aside (the user is told)
    // and gives what could be read; saving an empty list deletes the file.
    static void LoadMerchRange(CArray<CMerch*, CMerch*>& aMerchs);
    static void SaveMerchRange(const CArray<CMerch*, CMerch*>& aMerchs);
    static CString GetRadarConditionName(const T_MarketRadarResult& Result) { return GetMarketRadarConditionName(Result); }

    void AddListener(CMarketRadarListener* pListener);
    void RemoveListener(CMarketRadarListener* pListener);
    void RemoveOutdated(CMarketRadarListener* pSkip);
    void GetResults(std::map<CMerch*, T_MarketRadarResult>& mapOut, CMarketRadarListener* pSkip);
    void GetSortedResults(CArray<T_MarketRadarResult, const T_MarketRadarResult&>& aOut, CMarketRadarListener* pSkip);
    void ClearResults(CMarketRadarListener* pSkip);
    BOOL AddResult(const T_MarketRadarResult& Result);
    static void SortResultsByTime(const std::map<CMerch*, T_MarketRadarResult>& mapResults,
                                  CArray<T_MarketRadarResult, const T_MarketRadarResult&>& aOut);

    // ---- data intake (CViewDataListner)
    void OnRealtimePrice(const CRealtimePrice& Price, long iCommunicationId, long iReserved, bool bPush) override;
    void OnDataRespMerchTimeSales(int iCommunicationId, const CMmiRespMerchTimeSales* pResp) override;
    void OnDataRespMerchKLine(int, const CMmiRespMerchKLine*) override {}
    BOOL IsAttendCommType(int iCommType) override;
    // ---- the favourites range follows its block (CBlockConfigListener)
    void OnBlockConfigChange(long lBlockId, int iKind) override;

    // ---- inspection (tests, the list dialog)
    size_t GetQueueSize() const;
    std::vector<CMerch*> GetRequestList() const;
    std::vector<CMerch*> GetInFlight() const;
    void GetRangeList(CArray<CMerch*, CMerch*>& aMerchs) const;
    CGmtTime GetServerNow() const;
    // When the request thread next asks (on the clock); 0 while it is not waiting for that.
    DWORD GetNextRequestDue() const { return m_dwNextDue.load(); }
    // The evaluator waits for a record.
    bool IsEvaluatorWaiting() const { return m_bEvaluatorWaiting.load(); }
    // The merchandise of one completed request batch, in order (a sent batch: SendRequests).
    int SendRequests(const std::vector<CMerch*>& aBatch);

private:
    struct T_TimeBase {
        CGmtTime m_Server;
        DWORD m_dwTick = 0;  // 0: no base
    };
    DWORD ClockNow() const;
    bool InRange(CMerch* pMerch) const;
    void MergePrice(CMerch* pMerch, const CRealtimePrice& Price);
    void MergeTicks(CMerch* pMerch, const CArray<CTick, const CTick&>& aTicks);
    void Merge(CMerch* pMerch, const CRealtimePrice* pPrice, const CArray<CTick, const CTick&>* pTicks);
    void InitCalcData(T_CalcMerchData& Data);  // data lock held
    bool IsOutdated(const T_CalcMerchData& Data);
    bool PopCalcData(T_CalcMerchData& Data);
    void ClearQueue();
    BOOL RequestAll();
    BOOL RequestNextBatch();
    int PublishResults(const std::map<CMerch*, T_MarketRadarResult>& mapHits);
    void NotifyResults(const std::map<CMerch*, T_MarketRadarResult>& mapResults, int iRepeated, CMarketRadarListener* pSkip);
    void NotifyResultRemoved(CMerch* pMerch, int iReason, CMarketRadarListener* pSkip);
    void NotifyResultsCleared(CMarketRadarListener* pSkip);
    void RemoveResult(CMerch* pMerch, int iReason, CMarketRadarListener* pSkip);
    // Sleeps until iDueMs on the clock or the stop; false on the stop.
    bool WaitUntil(DWORD dwDue);
    void RequestThread();
    void EvaluateThread();

    T_MarketRadarParam m_Param;     // written on the UI thread with the range lock held
    mutable std::mutex m_rangeLock;  // m_Param's range list, read by the intake and the workers
    std::atomic<int> m_iRunning{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_RequestThread;
    std::thread m_EvaluateThread;
    std::atomic<CMarketRadarHost*> m_pHost{nullptr};
    std::function<DWORD()> m_fnClock;
    std::atomic<DWORD> m_dwNextDue{0};
    std::atomic<bool> m_bEvaluatorWaiting{false};

    mutable std::mutex m_dataLock;  // m_mapData, m_mapQueue
    std::condition_variable m_dataCv;  // the queue holds a record, or the stop
    std::map<CMerch*, T_CalcMerchData> m_mapData;
    std::map<CMerch*, T_CalcMerchData> m_mapQueue;

    mutable std::mutex m_requestLock;  // the request list, the in-flight list, the last requests
    std::vector<CMerch*> m_aRequest;
    std::vector<CMerch*> m_aInFlight;
    std::map<CMerch*, CGmtTime> m_mapLastRequest;

    mutable std::recursive_mutex m_resultsLock;  // results and listeners; listeners may call back
    std::map<CMerch*, T_MarketRadarResult> m_mapResults;
    std::vector<CMarketRadarListener*> m_aListeners;

    std::mutex m_wakeLock;  // the request thread's pacing
    std::condition_variable m_wakeCv;
    mutable std::mutex m_baseLock;
    T_TimeBase m_TimeBase;

    CMarketRadarAlarm m_Alarm;
};
