// The screening engine: screens a set of merchandise on one worker thread ("electStockCente")
// and reports to a window by posted messages only.
//   formula mode: the stored bars of a cycle run through condition formulas; a merchandise is
//     selected when the combined signal fires on a bar of the window (last N bars or dates);
//   condition mode: simple conditions on the stored realtime price, the stored finance record
//     and three indicator values of the day bars.
// Everything is read from the center manager's local store; nothing is asked of the quote
// servers during a run.
//
// Threads: construction, the Set operations, Start, Stop, GetResult and destruction on the
// requester's (UI) thread; the run on the worker. A run holds the result lock from start to
// end, so GetResult during a run waits for its end. The worker never touches what the UI
// thread writes into the merchandise (rights, finance records): Start copies the rights for
// the run, and the finance records the run read reach their merchandise on the requester's
// thread, when it takes the result, stops or waits for the run.
#pragma once

#include "afx.h"
#include "app/SelectStockStruct.h"
#include "commonlib/GmtTime.h"
#include "commonlib/Thread.h"
#include "dialog/alarm/AlarmFormularCdts.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

class CAbsCenterManager;
class CFormularContent;
class CFormulaSeriesRunner;
class CMarket;
class CMerch;

// UM_SELECT_STOCK: WPARAM a CString* the receiver deletes; LPARAM 0 a progress step (the name
// of the merchandise about to be tested), 1 the end of the run ("选股完成").
inline constexpr UINT UM_SELECT_STOCK = 0x800;
enum E_SelectStockNotice { ESSNProgress = 0, ESSNEnd = 1 };

// Merchandise by market id, then code without regard to case: each merchandise once.
struct CSelectMerchLess {
    bool operator()(const CMerch* a, const CMerch* b) const;
};
typedef std::set<CMerch*, CSelectMerchLess> CSelectMerchSet;
// Formulas by name without regard to case (one formula per name).
typedef std::set<CFormularContent*, CFormularSort> CSelectFormulaSet;

struct T_FormulaSelectRequest {
    int32_t m_iRangeId = -1;         // the market or block the merchandise came from (carried)
    CSelectMerchSet m_aMerchs;       // not owned
    CSelectFormulaSet m_aFormulas;   // parameter values already set; not owned
    int32_t m_iRecentBars = 5;       // the signal must fire in the last N bars; 0: any bar
    int32_t m_iAllFormulas = 0;      // 1: every formula on the same bar (AND); 0: any (OR)
    int32_t m_iUseDateRange = 1;     // 1: the window is [m_iStartTime, m_iEndTime]
    int64_t m_iStartTime = -1;       // seconds (local calendar of CTime)
    int64_t m_iEndTime = -1;
    int32_t m_iCycle = 14;           // E_NodeTimeInterval; 14: none

    // Both sets non-empty, N >= 0, a cycle of 0 to 13 and, with dates, 0 < start <= end.
    bool IsValid() const;
};

struct T_ConditionSelectRequest {
    CSelectMerchSet m_aMerchs;       // not owned
    CCustomCdtCellArray m_aConditions;
    int32_t m_iAllConditions = 0;    // non-zero: AND; 0: OR

    T_ConditionSelectRequest() = default;
    T_ConditionSelectRequest(const T_ConditionSelectRequest& o) { *this = o; }
    T_ConditionSelectRequest& operator=(const T_ConditionSelectRequest& o)
    {
        if (this != &o) {
            m_aMerchs = o.m_aMerchs;
            m_aConditions.Copy(o.m_aConditions);
            m_iAllConditions = o.m_iAllConditions;
        }
        return *this;
    }
};

class CSelectStockCenter {
public:
    enum E_Mode { EMFormula = 0, EMCondition = 1, EMNone = 2 };

    // The data source is the application document's center manager.
    explicit CSelectStockCenter(HWND hNotify);
    // A given data source (null: none).
    CSelectStockCenter(HWND hNotify, CAbsCenterManager* pDataSource);
    virtual ~CSelectStockCenter();
    CSelectStockCenter(const CSelectStockCenter&) = delete;
    CSelectStockCenter& operator=(const CSelectStockCenter&) = delete;

    // A valid request sets the formula mode and is copied; an invalid one changes nothing.
    void SetFormulaRequest(const T_FormulaSelectRequest& Req);
    // Sets the condition mode and copies the request.
    void SetConditionRequest(const T_ConditionSelectRequest& Req);
    // Stops a running run, then starts a new one on the worker thread.
    void Start();
    // Asks the worker to stop and waits for it (it leaves after its current merchandise).
    void Stop();
    // Waits for the run to come to its end by itself (nothing is stopped).
    void Wait();
    // The last run's selection (replaces the set's contents); waits while a run goes on.
    void GetResult(CSelectMerchSet& aResult);
    // Gives the merchandise the finance records the last run read (the requester's thread;
    // GetResult, Stop and Wait do it too).
    void ApplyRunFinance();

    int GetMode() const { return m_iMode; }
    bool IsStopped() const { return m_iStop.load() != 0; }
    // A worker exists (until Stop joins it).
    bool IsRunning() const { return m_Thread.joinable(); }
    // The last started run has come to its end (by itself or stopped).
    bool IsRunDone() const { return m_bRunDone.load(); }
    const T_FormulaSelectRequest& GetFormulaRequest() const { return m_FormulaReq; }
    const T_ConditionSelectRequest& GetConditionRequest() const { return m_ConditionReq; }

    // ---- the run's pieces (worker thread; public for tests) ----
    // The selection of one merchandise of the formula request.
    bool TestFormulaMerch(CMerch* pMerch);
    // The selection of one merchandise of the condition request.
    bool TestConditionMerch(CMerch* pMerch);
    // The value of a condition field for a merchandise's stored data; false when it has none.
    static bool GetConditionValue(int iFieldId, const CRealtimePrice* pPrice, const float* pFinance,
                                  const CKLineArray& aDayBars, float& fValue);
    // Combines one formula's output points into the bar flags (first: start them anew).
    static void FoldSignals(const float* pValues, int iCount, bool bFirst, bool bAnd, CArray<int, int>& aFlags);
    // The window [first, last] of a bar series; false when it cannot be placed.
    static bool GetWindow(const CKLineArray& aBars, const T_FormulaSelectRequest& Req, int& iFirst, int& iLast);

private:
    void RunFormula();
    void RunCondition();
    void Post(const CString& StrText, int iKind);
    // Whether the merchandise's market has a recent trading day (asked once per market and
    // trading times during a run).
    bool HasRecentTradingDay(const CMerch* pMerch);
    // The formula's runner in this run, compiled once.
    CFormulaSeriesRunner* RunnerFor(const CFormularContent* pFormula);
    // The finance file of the merchandise, when its record is to take it (worker).
    void TakeFinanceFile(CMerch* pMerch);

public:
    // A finance file the run read for a merchandise, and what it knew of the file.
    struct T_RunFinance {
        CMerch* pMerch = nullptr;
        std::vector<char> aBytes;
        std::string strFolderUtf8;
        int64_t iModified = 0;
        int64_t iSize = -1;
        uint64_t iEpoch = 0;
        bool bSameFile = false;  // the file the record took last: nothing to give it
    };
    // What the run knew of a merchandise when it started (copies the UI thread made).
    struct T_RunMerch {
        CWeightDataArray aWeights;
        const void* pFinanceRecord = nullptr;  // the merchandise's finance record then
    };

private:
    std::atomic<int> m_iStop{1};
    std::atomic<bool> m_bRunDone{true};
    CAbsCenterManager* m_pDataSource = nullptr;
    int m_iMode = EMNone;
    HWND m_hNotify = nullptr;
    T_FormulaSelectRequest m_FormulaReq;
    T_ConditionSelectRequest m_ConditionReq;
    CSelectMerchSet m_aResult;
    // The worker's run state: the run's server time and each market's trading-day answer.
    bool m_bInRun = false;
    CGmtTime m_RunServerTime;
    int m_iRunToday = 0;                // yyyymmdd of the run's server time
    std::string m_strRunFinanceFolder;  // the store's finance folder (UTF-8) and its run epoch
    uint64_t m_iRunFinanceEpoch = 0;
    std::map<std::tuple<const CMarket*, int, int>, bool> m_mapRunTradingDays;
    std::map<const CFormularContent*, std::unique_ptr<CFormulaSeriesRunner>> m_mapRunRunners;
    // The bar flags and a formula's window points, kept from one merchandise to the next.
    CArray<int, int> m_aRunFlags;
    std::vector<float> m_aRunPoints;
    std::map<const CMerch*, T_RunMerch> m_mapRunMerchs;  // made by Start, read by the worker
    std::mutex m_RunFinanceLock;
    std::vector<T_RunFinance> m_aRunFinance;             // the worker's, given out on the UI thread
    const std::thread::id m_OwnerThread = std::this_thread::get_id();
    LockSingle m_ResultLock;
    std::thread m_Thread;
};
