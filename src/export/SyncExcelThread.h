// The live spreadsheet synchronisation worker. One worker thread alone drives the workbook:
// a running LibreOffice Calc through UNO, or, without LibreOffice, the workbook file that it
// rewrites atomically every few seconds while cells change. The UI thread hands it cells through a locked
// map and requests through the worker's own queue; the worker answers the owner window only
// by posted notices that carry copies, and never sends to nor waits for the UI thread.
#pragma once

#include "afx.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ctime>
#include <vector>

// Requests to the worker (its own queue).
enum : UINT {
    UM_SYNC_CREATESHEET = 0x523,  // find or add a sheet, show it, register it (synchronous)
    UM_SYNC_SHEETEXISTS = 0x524,  // look a sheet up (synchronous)
    UM_SYNC_VERIFY = 0x525,       // check the registered sheets and the office
    UM_SYNC_PREPARE = 0x526,      // open the workbook; answers UM_SYNC_READY
    UM_SYNC_FLUSH = 0x527,        // write the pending cells
    UM_SYNC_CLEARAREA = 0x528,    // wParam the clearing's key, lParam rows << 16 | columns
    UM_SYNC_SHOW = 0x529,         // show the workbook's window and bring it to the front
};
// Notices posted to the owner window.
enum : UINT {
    UM_SYNC_SHEETGONE = 0x52a,  // wParam: new CString of the sheet name, the receiver deletes it
    UM_SYNC_EXCELGONE = 0x52b,  // the workbook was closed or the office went away
    UM_SYNC_READY = 0x52c,      // wParam 1 the workbook is ready, 0 not
    UM_SYNC_NOTICE = 0x52d,     // wParam: new T_SyncNotice, the receiver shows and deletes it
};

// Failure codes of the drivers (the codes Windows gives the same conditions).
constexpr HRESULT kSyncCallRejected = HRESULT(0x80010001L);  // busy: call again later
constexpr HRESULT kSyncAppBusy = HRESULT(0x800AC472L);       // busy: the user is editing
constexpr HRESULT kSyncServerGone = HRESULT(0x800706BAL);    // the document or office went away
constexpr HRESULT kSyncFailed = HRESULT(0x80004005L);

struct T_SyncCell {
    CString m_StrSheet;
    WORD m_wRow = 0;
    WORD m_wColumn = 0;
    CString m_StrText;
    DWORD m_dwColorFlag = 0;
    DWORD m_dwColor = 0;  // red + 256 * green + 65536 * blue
    DWORD m_dwForce = 0;

    bool IsValid() const { return m_wRow != 0 && m_wColumn != 0; }
    DWORD Key() const { return DWORD(m_wRow) * 65536u + m_wColumn; }
    // The force flag takes no part; colours count only when the flag is set.
    bool operator==(const T_SyncCell& o) const;
    bool operator!=(const T_SyncCell& o) const { return !(*this == o); }
};

// The cells of one sheet, at most one per place: a vector in the order the places came, found by
// key through an index by row and column (the maps of a moving market take some ten thousand
// cells a second, row by row: the index is walked in order, not at random as a hash would be).
// The cells' sheet names stay empty: the table belongs to one sheet.
class CSyncCellTable {
public:
    T_SyncCell* Find(DWORD dwKey);
    const T_SyncCell* Find(DWORD dwKey) const;
    // The cell of the place; a missing one is added, empty but for its place.
    T_SyncCell& At(DWORD dwKey);
    void Clear();
    bool Empty() const { return m_aCells.empty(); }
    size_t Size() const { return m_aCells.size(); }
    std::vector<T_SyncCell>& Cells() { return m_aCells; }
    const std::vector<T_SyncCell>& Cells() const { return m_aCells; }
    // The cells in key order (row, then column).
    void SortByKey();

private:
    std::vector<T_SyncCell> m_aCells;
    // Per row, per column: index + 1 into m_aCells, 0 for none. Emptying keeps the room: the
    // same places come back every second.
    std::vector<std::vector<uint32_t>> m_aRows;
};

// A message box the worker asks the owner to show.
struct T_SyncNotice {
    CString m_StrText;
    CString m_StrCaption;
    UINT m_nType = 0;
};

// One cell to write: bColor with the cell's colour flag, bColorChanged when that colour is not
// what the place shows already (a live office need not be told again).
struct T_SyncWrite {
    int m_iRow = 0;
    int m_iColumn = 0;
    CString m_StrText;
    bool m_bClearFirst = false;
    bool m_bColor = false;
    bool m_bColorChanged = false;
    DWORD m_dwColor = 0;
};

// What the worker drives. Worker thread only; every call answers S_OK or a failure code.
class CSyncWorkbookDriver {
public:
    virtual ~CSyncWorkbookDriver() = default;
    // A live office window (false: the workbook file only).
    virtual bool IsLive() const = 0;
    virtual HRESULT StartApplication() = 0;
    virtual bool HasApplication() const = 0;
    // Opens the workbook at the path, or creates and saves a new one there.
    virtual HRESULT OpenWorkbook(const CString& StrPath, CString& StrError) = 0;
    virtual bool HasWorkbook() const = 0;
    virtual HRESULT SheetCount(int& iCount) = 0;
    // bFound false with S_OK: no such sheet. With bAdd a missing sheet is appended.
    virtual HRESULT FindSheet(const CString& StrName, bool bAdd, bool& bFound, bool& bCreated) = 0;
    virtual HRESULT ActivateSheet(const CString& StrName) = 0;
    virtual HRESULT WriteCell(const CString& StrSheet, int iRow, int iColumn, const CString& StrText, bool bClearFirst,
                              bool bColor, DWORD dwColor) = 0;
    // The changed cells of one sheet; `known` gives the text a place shows already, or null
    // (for drivers that write whole ranges; valid during the call). Cell by cell unless the
    // driver does better.
    virtual HRESULT WriteCells(const CString& StrSheet, const std::vector<T_SyncWrite>& aWrites,
                               const std::function<const CString*(int iRow, int iColumn)>& known)
    {
        for (const T_SyncWrite& w : aWrites) {
            HRESULT hr = WriteCell(StrSheet, w.m_iRow, w.m_iColumn, w.m_StrText, w.m_bClearFirst, w.m_bColor,
                                   w.m_dwColor);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }
    // Around the writes of one flush: a driver may keep what it learns inside (the sheet
    // names) for the rest of the flush.
    virtual HRESULT BeginWrites() { return S_OK; }
    virtual HRESULT EndWrites() { return S_OK; }
    virtual HRESULT ClearRange(const CString& StrSheet, int iRows, int iColumns) = 0;
    virtual HRESULT IsVisible(bool& bVisible) = 0;
    virtual HRESULT Show() = 0;
    // Saves and closes the workbook, ends the application the driver started, releases all.
    virtual void CloseWorkbook() = 0;
    // Called between messages and about once a second.
    virtual void Idle() {}
};

// The reason a workbook could not be opened, as the user is told it: the workbook file's own
// reason (excel::WorkbookErrorText) when the error begins with one, else that the file cannot be
// written; never the office's message.
CString SyncPlainReason(const CString& StrError);

// The driver of the workbook file alone: what the worker uses without an office.
std::unique_ptr<CSyncWorkbookDriver> CreateFileSyncDriver();

class CSyncExcelThread {
public:
    // The running worker, started when none runs (a worker that ended is deleted first).
    static CSyncExcelThread* GetSyncThread();
    // The worker if one runs, else null; starts nothing.
    static CSyncExcelThread* PeekSyncThread();
    // Stops and deletes the worker when one runs.
    static void StopSyncThread();

    // Drivers of later workers (tests); null restores the default (LibreOffice when installed,
    // else the workbook file).
    static void SetDriverFactory(std::function<std::unique_ptr<CSyncWorkbookDriver>()> factory);
    // Whether the default driver can show a live workbook (LibreOffice installed).
    static bool LiveViewAvailable();

    // ---- UI thread ----
    BOOL CreateSheet(const CString& StrName);
    BOOL SheetExists(const CString& StrName);
    void QueueCell(const CString& StrSheet, WORD wRow, WORD wColumn, const CString& StrText, DWORD dwColorFlag,
                   DWORD dwColor, DWORD dwForce);
    // The same for many cells of one sheet at once (one lock of each map).
    void QueueCells(const CString& StrSheet, std::vector<T_SyncCell>& aCells);
    void ClearArea(const CString& StrSheet, int iRows, int iColumns);
    void ShowExcel();
    void VerifySheets();
    // Also asks the worker to prepare the workbook (UM_SYNC_PREPARE).
    void SetOwner(HWND hOwner, UINT nSheetGoneId = UM_SYNC_SHEETGONE, UINT nExcelGoneId = UM_SYNC_EXCELGONE);
    // The workbook the next preparation opens or creates (the UI chooses it: the worker shows no
    // window). Empty: preparation answers "not ready".
    void SetWorkbookPath(const CString& StrPath);
    CString GetWorkbookPath() const;
    bool HasWorkbook() const { return m_bHasWorkbook; }
    // Whether the worker's driver shows the workbook live (false: file only). Valid once prepared.
    bool IsLive() const { return m_bLive; }
    void Stop();

    // The sheet's written cells and pending cell count (tests, the bench).
    std::map<DWORD, T_SyncCell> GetWrittenCells(const CString& StrSheet) const;
    bool IsRegistered(const CString& StrSheet) const;
    size_t PendingCount() const;
    // The worker thread's processor time so far, in microseconds (the bench): read from its
    // clock at the moment asked, also in the middle of a write.
    double GetWorkerCpuMicros() const;
    // Waits until the worker has handled every message posted before and finished the write
    // or save its beat may be making (tests, the bench). False on timeout.
    bool WaitIdle(DWORD dwTimeoutMs = 10000);

    // The shortest time between two flushes that write (1 s; tests set 0).
    static void SetFlushInterval(DWORD dwMs);

    // "A1" style; empty for row or column 0. Columns in bijective base 26 (27 "AA", 256 "IV").
    static CString CellAddress(int iRow, int iColumn);

    ~CSyncExcelThread();

private:
    CSyncExcelThread();
    struct T_Msg {
        UINT nId = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        std::shared_ptr<struct T_SyncRequest> pRequest;
    };
    typedef std::map<CString, CSyncCellTable> CSheetCells;

    void Post(UINT nId, WPARAM wParam = 0, LPARAM lParam = 0, std::shared_ptr<T_SyncRequest> pRequest = nullptr);
    BOOL SendRequest(UINT nId, const CString& StrName);
    DWORD Run();
    void Dispatch(T_Msg& Msg);

    // ---- worker ----
    bool InitExcel();
    int FindSheet(const CString& StrName, bool bAdd, bool& bCreated, HRESULT& hrError);
    BOOL OnCreateSheet(const CString& StrName);
    BOOL OnSheetExists(const CString& StrName);
    void OnPrepare();
    void FlushCells();
    void OnClearArea(WPARAM wKey, LPARAM lSize);
    void OnShow();
    void VerifySheetsNow();
    void RequeueCells(const CString& StrSheet, CSyncCellTable& Cells);
    // The sheet's pending table, made when missing (under P).
    CSyncCellTable& PendingTable(const CString& StrSheet);
    void DropSheet(const CString& StrName);
    void OnExcelGone();
    void CloseWorkbook();
    void Notify(const CString& StrText, const CString& StrCaption, UINT nType);
    void PostToOwner(UINT nId, WPARAM wParam);
    bool HasPending() const;
    bool IsBusyCode(HRESULT hr) const { return hr == kSyncCallRejected || hr == kSyncAppBusy; }

    mutable CRITICAL_SECTION m_csWritten;  // W: m_mapWritten
    mutable CRITICAL_SECTION m_csPending;  // P: m_mapPending
    mutable CRITICAL_SECTION m_csNames;    // N: m_mapClearNames, m_StrWorkbookPath
    CSheetCells m_mapWritten;
    CSheetCells m_mapPending;
    CSheetCells m_mapSparePending;  // P: emptied tables of written sheets, for their next cells
    // A flush's working lists, kept: their room serves every flush (worker only).
    std::vector<T_SyncWrite> m_aFlushWrites;
    std::vector<uint64_t> m_aFlushOrder;
    std::vector<std::pair<size_t, size_t>> m_aFlushWritten;  // pending cell, written place + 1 (0: new)
    std::map<DWORD, CString> m_mapClearNames;
    DWORD m_dwNextClearKey = 1;
    CString m_StrWorkbookPath;

    HWND m_hOwner = nullptr;
    UINT m_nSheetGoneId = UM_SYNC_SHEETGONE;
    UINT m_nExcelGoneId = UM_SYNC_EXCELGONE;

    bool m_bBusy = false;
    DWORD m_dwLastFlush = 0;
    std::atomic<bool> m_bFlushQueued{false};
    bool m_bFlushDeferred = false;  // worker only
    std::atomic<double> m_fWorkerCpuMicros{0};  // at the worker's last turn, for when it ended
    clockid_t m_WorkerClock{};
    std::atomic<bool> m_bWorkerClock{false};
    DWORD m_dwBusyTime = 0;
    std::unique_ptr<CSyncWorkbookDriver> m_pDriver;
    std::atomic<bool> m_bHasWorkbook{false};
    std::atomic<bool> m_bLive{false};
    bool m_bToldFailure = false;  // the preparation under way told the user why it failed (worker only)

    // The worker's queue.
    mutable std::mutex m_QueueLock;
    std::condition_variable m_QueueCond;
    std::deque<T_Msg> m_Queue;
    bool m_bQuit = false;
    bool m_bHandling = false;
    std::mutex m_RequestLock;  // one synchronous request at a time
    HANDLE m_hThread = nullptr;
    DWORD m_dwThreadId = 0;

    static CSyncExcelThread* s_pThread;
    static DWORD s_dwFlushIntervalMs;
};
