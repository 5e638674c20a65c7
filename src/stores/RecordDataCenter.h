// The quote recorder: when "./sqlconfig.xml" exists, the main frame creates it after the login.
// It subscribes to the configured merchandise and records every realtime price into the table
// Report (one row per merchandise), every pushed deal into Ticks, and bars with three moving
// averages of the close into one table per configured cycle (KLine<cycle>).
//
// Threads: the listener callbacks, the timer and the timed K-line pass run on the UI thread and
// only queue rows; "ThreadRequestData" sends the K-line history requests one after the other;
// "ThreadSaveData" writes the queued rows, several at a time in one transaction. A batch that
// fails (the connection is lost) is kept and written again once the connection is back, so no
// row is lost and none is written twice; "ThreadTimerRecord" hands the timed pass to the UI
// thread, which owns the merchandise it reads.
//
// sqlconfig.xml: the root's first four children, by position:
//   <DataBase address dbname [dbport=1433] username password [provider]/>
//     provider: absent for SQL Server (ODBC with FreeTDS), "PostgreSQL" (address: host or the
//     folder of the server's socket), "SQLite" (dbname: the file)
//   <Merchs><M code id/>...</Merchs>            merchandise code and market id
//   <Circles><C value reqtime/>...</Circles>   cycle code (1..500 minutes, 1000 day, 2000 week,
//                                              3000 month, 4000 year) and the request time:
//                                              -1 all history again, 0 what the averages need,
//                                              yyyymmddhhmmss (Beijing time) from then on;
//                                              written back as "0" (a request time is used once)
//   <MA><P value/><P value/><P value/></MA>   three moving-average windows, 0..200
#pragma once

#include "centerhub/ViewDataListner.h"
#include "commonlib/Thread.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/KLine.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/QuoteTypes.h"
#include "stores/DataBase.h"
#include "winthread.h"

#include <atomic>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

class CAbsCenterManager;
class CMerch;
class CMmiReqMerchKLine;

struct T_RecordCycle {
    int32_t m_iCycle = 0;
    CGmtTime m_TimeRequest;            // -1 all history, 0 only the averages' bars, else the first bar wanted
    CString m_StrTableName;            // "KLine" + cycle
    E_NodeTimeInterval m_eInterval = ENTICount;
    E_KLineTypeBase m_eKLineTypeBase = EKTBCount;
    int32_t m_iMultiple = 1;           // base bars per bar of the cycle
};

// One unit of work of the save worker: one statement group, its values taken when it was queued.
struct T_RecordItem {
    enum E_Kind { EKReport, EKTick, EKKLines };
    E_Kind m_eKind = EKTick;
    CString m_StrCode;
    CString m_StrName;
    std::vector<CDbValue> m_aValues;              // Report and Ticks: the insert's values in column order
    CString m_StrTable;                           // K-lines
    std::vector<std::vector<CString>> m_aBars;    // K-lines: per bar the insert's values in column order
    bool m_bBatch = false;                        // K-lines: 50-row inserts (else one upsert per bar)
};

// Switches for finding faults, all off. Trace: the recorder's steps appended to its trace file.
// Statement dumps: the last Report upsert and the last K-line batch, statements and values in
// UTF-8, each write replacing the one before. The files lie in the user's log folder; nothing
// written there holds the connection's password. Set before Start.
struct T_RecordDebugSettings {
    bool m_bTrace = false;
    bool m_bDumpStatements = false;
    CString m_StrReportDumpFile;   // empty: realtimeupdate.txt in the log folder
    CString m_StrKLineDumpFile;    // empty: insertkline.txt in the log folder
};

class CRecordDataCenter : public CViewDataListner {
public:
    explicit CRecordDataCenter(CAbsCenterManager* pCenter);
    ~CRecordDataCenter() override;
    CRecordDataCenter(const CRecordDataCenter&) = delete;
    CRecordDataCenter& operator=(const CRecordDataCenter&) = delete;

    static constexpr UINT kTimerId = 1000;
    static constexpr int kBatchRows = 50;

    bool Start();
    bool Stop();
    void OnTimer(UINT_PTR nIDEvent);

    // ---- CViewDataListner ----
    void OnRealtimePrice(const CRealtimePrice& RealtimePrice, long iCommunicationId, long iReserved, bool bPush) override;
    void OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp) override;
    void OnRealtimeTick(const CMmiRespRealtimeTick* pResp, int iCommunicationId) override;

    // ---- configuration and requests ----
    bool ReadConfig();
    bool BuildRequestSequence();
    static bool IsValidCycle(int iCycle);
    // -1 for texts before "0", 0 for "0", a Beijing yyyymmddhhmmss not after the server time.
    bool ParseRequestTime(const CString& StrTime, CGmtTime& Time) const;
    static E_NodeTimeInterval IntervalOfCycle(int iCycle);
    int GetMaxMaParam();
    // The next pending K-line request (removed from the pending ones); false when none.
    bool PopNextKLineRequest(CMmiReqMerchKLine& Req);
    // One step of the request worker: true when the chain has finished.
    bool RequestNext();
    void CheckRequestTimeout();

    // ---- K-lines ----
    void RecordOnTimer();
    static bool CalcMa(const CKLine* pKLines, int iCount, int iWindow, std::vector<float>& aMa);
    bool WriteKLines(CMerch* pMerch, const CString& StrTable, const CKLine* pKLines, int iCount,
                     const std::vector<float>* apMa[3], bool bBatch);
    // The bars of a cycle from its base bars: base bars as they are when one makes one, else
    // merged over the merchandise's sessions (minutes) or the calendar (week, month, year).
    // Merged day-based bars carry their first day's time, so a bar written again as its period
    // goes on keeps its row.
    static bool MergeCycleBars(const CMerch* pMerch, const T_RecordCycle& Cycle, const CKLine* pBars, int iCount,
                               CKLineArray& Dst);
    void ParkKLineNode(const CMerchKLineNode& Node, int iOrigin);
    bool TakeParkedKLineNode(CMerchKLineNode& Node, int& iOrigin);
    void ResetParkedKLineNode();

    // ---- writing ----
    // One step of the save worker: writes what is queued. False when a batch failed (kept).
    bool SaveStep();
    void ShowDbError();

    // ---- value texts ----
    // A UTC time as Beijing wall-clock text "yyyy-mm-dd hh:mm:ss".
    static CString TimeText(const CGmtTime& Time);
    static CString NumberText(double f, int iDecimals);
    // The statements (the K-line table name comes from a validated cycle).
    static void BuildKLineBatchSql(E_DbDialect eDialect, const CString& StrTable, int iRows, CString& StrDelete,
                                   CString& StrInsert);

    // ---- finding faults ----
    void SetDebugSettings(const T_RecordDebugSettings& Settings) { m_Debug = Settings; }
    // The user's log folder (the program's when nobody is logged in) and the trace file made
    // there at construction.
    const CString& GetLogFolder() const { return m_StrLogFolder; }
    const CString& GetTraceFile() const { return m_StrTraceFile; }
    void Trace(const CString& StrText);

    // ---- tests ----
    void SetConfigPath(const CString& StrPath) { m_StrConfigPath = StrPath; }
    CDataBase* GetDataBase() { return m_pDataBase; }
    const std::map<int, T_RecordCycle>& GetCycles() const { return m_mapCycles; }
    const std::set<CMerch*>& GetMerchs() const { return m_setMerchs; }
    const std::vector<CMmiReqMerchKLine*>& GetBaseRequests() const { return m_aBaseRequests; }
    std::map<CMerch*, std::list<CMmiReqMerchKLine*>> GetPendingRequests();
    const std::map<int, int>& GetRequiredCounts() const { return m_mapRequiredCount; }
    void GetMaParams(int aMa[3]);
    // Queued or being written.
    size_t GetQueuedItemCount();
    std::deque<T_RecordItem> GetQueuedItems();
    int GetPort() const { return m_iPort; }
    bool IsRunning() const { return m_bRunning.load(); }
    void SetRecordingEnabled(bool b) { m_bRecordingEnabled = b; }
    int GetPendingRequestId() const { return m_iPendingRequestId.load(); }
    void SetPendingRequestIdForTest(int iId) { m_iPendingRequestId = iId; }
    int64_t GetSendTime() const { return m_iSendTime.load(); }
    void SetSendTimeForTest(int64_t i) { m_iSendTime = i; }
    bool IsNextRequestAllowed() const { return m_bNextRequestAllowed.load(); }
    bool HasParkedKLineNode();
    const CString& GetDbErrorShown() const { return m_StrDbErrorShown; }

protected:
    // The message box of a database failure (tests answer it through the message-box hook).
    virtual void ShowDbErrorText(const CString& StrText);

private:
    void Enqueue(T_RecordItem&& Item);
    bool WriteItem(const T_RecordItem& Item);
    bool UpsertRow(const CString& StrLookup, const std::vector<CDbValue>& aLookup, const CString& StrUpdate,
                   const std::vector<CDbValue>& aUpdate, const CString& StrInsert, const std::vector<CDbValue>& aInsert);
    bool WriteKLineBatch(const T_RecordItem& Item, size_t iFirst, size_t iCount);
    void WriteParked();
    bool ResetTable(const CString& StrTable);
    void ClearPending();
    void OneMinuteMerge(CMerch* pMerch);
    std::vector<CString> KLineValues(CMerch* pMerch, const CKLine& Bar, float fMa1, float fMa2, float fMa3) const;
    bool StartWorker(int i);
    // One statement group and its values into a dump file, replacing what it held.
    void DumpStatements(const CString& StrFile, const wchar_t* pszDefaultName,
                        const std::vector<std::pair<CString, std::vector<CDbValue>>>& aStatements);

    CAbsCenterManager* m_pCenter = nullptr;
    CString m_StrConfigPath = L"./sqlconfig.xml";

    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bNeedSubscribe{true};
    std::atomic<int> m_iPendingRequestId{-100};
    std::atomic<bool> m_bNextRequestAllowed{false};
    std::atomic<bool> m_bRecordingEnabled{false};
    bool m_bOneMinute = false;
    bool m_bListening = false;
    bool m_bTimerSet = false;

    std::set<CMerch*> m_setMerchs;
    std::vector<CMerch*> m_aMerchOrder;                // in the file's order (the subscription's first)
    std::map<int, T_RecordCycle> m_mapCycles;
    int m_aMaParams[3] = {0, 0, 0};
    LockSingle m_LockMa;

    std::vector<CMmiReqMerchKLine*> m_aBaseRequests;   // owned, one per base type
    std::map<int, int> m_mapRequiredCount;             // base type -> bars needed
    std::map<CMerch*, std::list<CMmiReqMerchKLine*>> m_mapPending;  // owned
    LockSingle m_LockPending;

    // The parked K-line series: a response (origin 0) or the newest one-minute bars (origin 1).
    bool m_bParked = false;
    int m_iParkedOrigin = 0;
    CMerchKLineNode m_ParkedNode;
    LockSingle m_LockParked;
    LockSingle m_LockParkedNode;
    LockSingle m_LockParkedOrigin;

    // A response that came back before its request's id was known (the request worker learns
    // it only when the service returns): kept and taken when the id is set.
    bool m_bSending = false;
    int m_iEarlyId = 0;
    bool m_bEarly = false;
    CMerchKLineNode m_EarlyNode;
    LockSingle m_LockSending;

    std::atomic<int64_t> m_iSendTime{-1};
    std::atomic<int64_t> m_iLastPass{-1};

    // Database settings.
    CString m_StrAddress;
    CString m_StrDbName;
    int32_t m_iPort = 1433;
    CString m_StrUser;
    CString m_StrPassword;
    CString m_StrProvider;

    T_RecordDebugSettings m_Debug;
    CString m_StrLogFolder;
    CString m_StrTraceFile;
    LockSingle m_LockTrace;

    CDataBase* m_pDataBase = nullptr;
    LockSingle m_LockDb;                               // one statement group at a time

    std::deque<T_RecordItem> m_aQueue;
    size_t m_iWriting = 0;                             // taken by the save worker, not yet written
    LockSingle m_LockQueue;
    std::atomic<bool> m_bTimedPassDue{false};
    // A failure the UI thread is to show (the save worker never shows a box itself).
    CString m_StrDbErrorPending;
    bool m_bDbErrorPending = false;
    bool m_bDbErrorEpisode = false;
    CString m_StrDbErrorShown;
    LockSingle m_LockError;

    HANDLE m_ahThreads[3] = {nullptr, nullptr, nullptr};
    std::atomic<bool> m_abStop[3] = {true, true, true};
};
