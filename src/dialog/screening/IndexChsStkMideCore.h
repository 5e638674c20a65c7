// CIndexChsStkMideCore: the engine of the smart stock picker. For every merchandise of the
// ticked blocks it gets the bars (downloaded whole, downloaded after the locally kept ones,
// or the local ones alone), adjusts them for ex-rights, merges them to the cycle, runs the
// trend-signal indicator and, when its signals meet the conditions, records the indicator's
// accuracy and return over the latest bars.
//
// Three workers: "ThreadRequestData" (ex-rights and K-line requests), "ThreadRecvData" (takes
// the replies the center manager collected) and "ThreadCalcIndexValue". The receive and
// calculation workers take both locks, always m_LockRecv first; the request worker only
// m_LockCalc. Workers reach the dialog only by posting 0x801 (WPARAM a new CString, LPARAM the
// kind) and 0x802 (start the time-out timer); the calculation worker hands the finished result
// list in the kind-3 message (WPARAM a new T_IndexChsStkDone instead of a CString). Stop and
// Reset join the workers (UI thread); the workers never wait for the UI thread. A merchandise
// in several ticked blocks is picked once.
#pragma once

#include "centerhub/IndexChsStkReply.h"
#include "indicalc/SpecialIndex.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"

#include "afxstr.h"
#include "afxwin.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class CAbsCenterManager;

enum : UINT {
    UM_IndexChsStkProgress = 0x801,   // WPARAM: CString* (new), LPARAM: E_IndexChsStkProgress
    UM_IndexChsStkStartTimer = 0x802, // the requests begin: the dialog starts its time-out timer
};
enum E_IndexChsStkProgress { EICSPWeight = 0, EICSPKLine = 1, EICSPCalc = 2, EICSPDone = 3 };
enum E_IndexChsStkMode { EICSMFull = 0, EICSMIncrement = 1, EICSMLocal = 2, EICSMIdle = 3 };
constexpr UINT kIndexChsStkTimerId = 5;

// One signal condition: buy-open, sell-open or clear, in that order.
struct T_IndexChsStkCondition {
    bool m_bEnable = false;
    int m_iCount = 1;  // the k-th bar from the end (1: the last)
};

struct T_IndexChsStkCalcParam {
    bool m_bFuture = false;
    CMerch* m_pMerch = nullptr;
    int m_iRequestId = -1;
    int m_iKLineType = 5;
    CArray<CKLine, CKLine&> m_aKLines;
    CWeightDataArray m_aWeights;  // copied on the UI thread

    T_IndexChsStkCalcParam() = default;
    T_IndexChsStkCalcParam(const T_IndexChsStkCalcParam& o) { *this = o; }
    T_IndexChsStkCalcParam& operator=(const T_IndexChsStkCalcParam& o);
};

struct T_IndexChsStkResult {
    CMerch* m_pMerch = nullptr;
    float m_fAccuracy = 0;  // a fraction
    float m_fProfit = 0;    // a fraction
    bool operator==(const T_IndexChsStkResult& o) const
    {
        return m_pMerch == o.m_pMerch && m_fAccuracy == o.m_fAccuracy && m_fProfit == o.m_fProfit;
    }
};

// The payload of the end message (0x801, kind 3): its text and the finished results.
struct T_IndexChsStkDone {
    CString m_StrText;
    std::vector<T_IndexChsStkResult> m_aResults;
};

// What the core tells its dialog directly, on the UI thread (besides the posted messages).
class CIndexChsStkSink {
public:
    virtual ~CIndexChsStkSink() = default;
    // The results so far (the dialog copies them).
    virtual void SetResults(const std::vector<T_IndexChsStkResult>& aResults) = 0;
    // UI thread, from Stop: the workers have ended; the results were set.
    virtual void OnPickingStopped() = 0;
};

class CIndexChsStkMideCore : public CIndexChsStkReceiver {
public:
    CIndexChsStkMideCore();
    ~CIndexChsStkMideCore() override;
    CIndexChsStkMideCore(const CIndexChsStkMideCore&) = delete;
    CIndexChsStkMideCore& operator=(const CIndexChsStkMideCore&) = delete;

    // UI thread. Resolves the blocks (each merchandise once, in block order), attends their merchandise (group 5)
    // and keeps the run's settings; iCount is the number of merchandise.
    bool Prepare(int& iCount, int iMode, const CStringArray& aBlockNames, const std::vector<T_IndexChsStkCondition>& aConds,
                 int iCycle, int iMultiple);
    // UI thread: the window that gets the progress messages and the result sink (either null).
    void SetNotifyWnd(HWND hWnd, CIndexChsStkSink* pSink);
    // UI thread: starts the run; false when nothing could start.
    bool Start();
    // UI thread: ends the run, hands the results so far to the sink and resets; a time-out
    // is told afterwards.
    void Stop(bool bTimeout);
    // UI thread: back to idle (the workers are joined).
    void Reset();

    bool IsPendingRequest(int iRequestId) override;
    void OnKLineArrived(int iMarketId, const CString& StrCode, bool bComplete) override;

    bool IsRunning() const;
    int GetMode() const { return m_iMode; }
    int GetCycle() const { return m_iCycle; }
    int GetMultiple() const { return m_iMultiple; }
    const std::vector<CMerch*>& GetMerchs() const { return m_aMerchs; }
    std::vector<T_IndexChsStkResult> GetResults() const;

    // The signal conditions: an empty list passes everything; otherwise any enabled one.
    static bool PassesConditions(const std::vector<T_IndexChsStkCondition>& aConds,
                                 const CArray<T_SaneIndexNode, T_SaneIndexNode&>& aNodes);
    // The statistics window: the largest enabled count, 200 when none is enabled.
    static int GetStatWindow(const std::vector<T_IndexChsStkCondition>& aConds);
    // The base bars merged to the cycle; false for an unknown cycle or a failed merge.
    static bool MergeBars(const CMerch* pMerch, int iCycle, int iMultiple, const CKLineArray& aSrc, CKLineArray& aDst);

protected:
    // Where the data comes from; virtual so the tests stand on a market of their own. The
    // defaults go through the center manager and the user's K-line folder.
    virtual CAbsCenterManager* GetCenterManager();
    virtual void GetBlockMerchs(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs);
    virtual void AttendMerchs(bool bClearOnly);
    virtual bool SendWeightRequest(CMerch* pMerch);  // request worker
    virtual int SendKLineRequest(const CMmiReqMerchKLine& Req);  // request worker; id or -1
    virtual void RegisterReceiver(bool bOn, int iExpected);      // request/receive worker
    virtual void TakeReplies(std::vector<T_IndexChsStkRespData>& aReplies);  // receive worker
    virtual bool IsReplyComplete();                                          // UI thread
    virtual CMerch* FindMerch(const CString& StrCode, int iMarketId);        // workers
    // The user's K-line folder (workers and UI thread).
    virtual bool GetLocalRange(CMerch* pMerch, int iKLineType, CGmtTime& TimeFirst, CGmtTime& TimeLast);
    virtual bool ReadLocal(CMerch* pMerch, int iKLineType, CKLineArray& aBars);
    virtual bool WriteLocal(CMerch* pMerch, int iKLineType, const CKLineArray& aBars);
    virtual bool ReadLocalWeights(CMerch* pMerch);  // UI thread: into the merchandise
    // Whether the last merged bar is finished (the trend's last node counts then). Workers.
    virtual bool IsLastBarComplete(CMerch* pMerch, const CGmtTime& TimeBar);
    virtual void ShowTimeoutToast();
    virtual void Post(UINT uMsg, int iKind, const CString& StrText);
    // The end message with the results (kind 3).
    virtual void PostDone(const std::vector<T_IndexChsStkResult>& aResults);
    // Pauses between requests and passes (ms), checking the flag; tests shorten them.
    virtual int GetPause(int iMs) const { return iMs; }

    CGmtTime m_TimeServer;     // taken at Start, on the UI thread
    CString m_StrLocalFolder;  // the user's private folder, taken at Start

private:
    void RequestThread();
    void RecvThread();
    void CalcThread();
    bool RequestKLine(CMerch* pMerch);
    void OnKLineResponse(T_IndexChsStkRespData& Resp);  // both locks held
    // One calculation; false when the id was dropped with the entry kept.
    enum E_CalcOutcome { ECODropped, ECODroppedRemove, ECODone };
    E_CalcOutcome Calculate(T_IndexChsStkCalcParam& Param);
    bool Sleep(int iMs, const std::atomic<bool>& bStop) const;
    void JoinAll();
    void GetBaseType(int& iKLineType, int& iScale) const;

    CAbsCenterManager* m_pCenter = nullptr;
    HWND m_hNotifyWnd = nullptr;
    CIndexChsStkSink* m_pSink = nullptr;
    int m_iMode = EICSMIdle;
    int m_iCycle = 14;
    int m_iMultiple = -1;
    std::vector<CMerch*> m_aMerchs;
    std::vector<T_IndexChsStkCondition> m_aConds;
    std::set<int> m_setPending;
    std::vector<T_IndexChsStkCalcParam> m_aCalcQueue;
    std::vector<T_IndexChsStkResult> m_aResults;
    std::thread m_ThreadRequest, m_ThreadRecv, m_ThreadCalc;
    std::atomic<bool> m_bStopRequest{true}, m_bStopRecv{true}, m_bStopCalc{true};
    mutable std::mutex m_LockRecv, m_LockCalc;
    std::unique_ptr<CIndexChsStkReplies> m_pReplies;
};
