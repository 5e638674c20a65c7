// The synchronisation worker: its queue, the pending and written cell maps, and the steps that
// drive the workbook. Locks W, P and N are never held together.
#include "export/SyncExcelThread.h"
#include "export/Workbook.h"

#include "quotemodel/Language.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <pthread.h>

namespace {

// How long the UI thread waits for a synchronous answer before it gives up (a hung office must
// not freeze the program; the worker's late answer then goes nowhere).
constexpr DWORD kSyncRequestWaitMs = 15000;
// Flushes closer than this to a rejection by a busy office are skipped.
constexpr DWORD kSyncBusyPauseMs = 200;
// The worker's idle beat (the file driver writes at most once a second).
constexpr int kSyncIdleBeatMs = 250;

std::function<std::unique_ptr<CSyncWorkbookDriver>()>& SyncDriverFactory()
{
    static std::function<std::unique_ptr<CSyncWorkbookDriver>()> s_factory;
    return s_factory;
}

// Whether queued texts are turned into traditional characters (LgConvertTS would copy each).
bool SyncConvertTexts()
{
    return CLanguage::GetInistance().GetLanguageType() == ELTTraditionalChinese;
}

// Two cells of the same place in the same sheet: equal as T_SyncCell compares them.
bool SyncSameContent(const T_SyncCell& a, const T_SyncCell& b)
{
    return a.m_dwColorFlag == b.m_dwColorFlag && a.m_StrText == b.m_StrText &&
           (!a.m_dwColorFlag || a.m_dwColor == b.m_dwColor);
}

class CSyncLock {
public:
    explicit CSyncLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~CSyncLock() { LeaveCriticalSection(&m_cs); }
    CSyncLock(const CSyncLock&) = delete;
    CSyncLock& operator=(const CSyncLock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

} // namespace

// The default drivers (SyncExcelDrivers.cpp).
std::unique_ptr<CSyncWorkbookDriver> CreateDefaultSyncDriver();
bool SyncLiveOfficeInstalled();

struct T_SyncRequest {
    CString m_StrName;
    std::mutex m_Lock;
    std::condition_variable m_Done;
    bool m_bDone = false;
    BOOL m_bResult = FALSE;
};

bool T_SyncCell::operator==(const T_SyncCell& o) const
{
    if (m_wRow != o.m_wRow || m_wColumn != o.m_wColumn || m_dwColorFlag != o.m_dwColorFlag)
        return false;
    if (m_StrSheet != o.m_StrSheet || m_StrText != o.m_StrText)
        return false;
    return !m_dwColorFlag || m_dwColor == o.m_dwColor;
}

// ---- the cell table --------------------------------------------------------------------------------

T_SyncCell* CSyncCellTable::Find(DWORD dwKey)
{
    return const_cast<T_SyncCell*>(static_cast<const CSyncCellTable*>(this)->Find(dwKey));
}

const T_SyncCell* CSyncCellTable::Find(DWORD dwKey) const
{
    const size_t r = dwKey >> 16, c = dwKey & 0xFFFF;
    if (r >= m_aRows.size() || c >= m_aRows[r].size())
        return nullptr;
    const uint32_t i = m_aRows[r][c];
    return i ? &m_aCells[i - 1] : nullptr;
}

T_SyncCell& CSyncCellTable::At(DWORD dwKey)
{
    const size_t r = dwKey >> 16, c = dwKey & 0xFFFF;
    if (r >= m_aRows.size())
        m_aRows.resize(r + 1);
    std::vector<uint32_t>& Row = m_aRows[r];
    if (c >= Row.size())
        Row.resize(c + 1, 0u);
    if (Row[c])
        return m_aCells[Row[c] - 1];
    T_SyncCell& Cell = m_aCells.emplace_back();
    Cell.m_wRow = WORD(r);
    Cell.m_wColumn = WORD(c);
    Row[c] = uint32_t(m_aCells.size());
    return Cell;
}

void CSyncCellTable::Clear()
{
    for (const T_SyncCell& Cell : m_aCells)
        m_aRows[Cell.m_wRow][Cell.m_wColumn] = 0;
    m_aCells.clear();
}

void CSyncCellTable::SortByKey()
{
    std::sort(m_aCells.begin(), m_aCells.end(),
              [](const T_SyncCell& a, const T_SyncCell& b) { return a.Key() < b.Key(); });
    for (size_t i = 0; i < m_aCells.size(); ++i)
        m_aRows[m_aCells[i].m_wRow][m_aCells[i].m_wColumn] = uint32_t(i + 1);
}

CSyncExcelThread* CSyncExcelThread::s_pThread = nullptr;
DWORD CSyncExcelThread::s_dwFlushIntervalMs = 1000;

void CSyncExcelThread::SetFlushInterval(DWORD dwMs)
{
    s_dwFlushIntervalMs = dwMs;
}

CSyncExcelThread::CSyncExcelThread()
{
    InitializeCriticalSection(&m_csWritten);
    InitializeCriticalSection(&m_csPending);
    InitializeCriticalSection(&m_csNames);
}

CSyncExcelThread::~CSyncExcelThread()
{
    if (m_hThread) {
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            m_bQuit = true;
        }
        m_QueueCond.notify_all();
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    if (s_pThread == this)
        s_pThread = nullptr;
    DeleteCriticalSection(&m_csWritten);
    DeleteCriticalSection(&m_csPending);
    DeleteCriticalSection(&m_csNames);
}

void CSyncExcelThread::SetDriverFactory(std::function<std::unique_ptr<CSyncWorkbookDriver>()> factory)
{
    SyncDriverFactory() = std::move(factory);
}

bool CSyncExcelThread::LiveViewAvailable()
{
    return SyncLiveOfficeInstalled();
}

CSyncExcelThread* CSyncExcelThread::GetSyncThread()
{
    if (s_pThread) {
        DWORD dwCode = 0;
        if (!s_pThread->m_hThread || !GetExitCodeThread(s_pThread->m_hThread, &dwCode) || dwCode != STILL_ACTIVE) {
            delete s_pThread;
            s_pThread = nullptr;
        }
    }
    if (!s_pThread) {
        auto* pThread = new CSyncExcelThread;
        pThread->m_hThread =
            platform::sys::StartThread([pThread] { return pThread->Run(); }, true, &pThread->m_dwThreadId);
        if (!pThread->m_hThread) {
            delete pThread;
            return nullptr;
        }
        platform::sys::SetThreadName(pThread->m_dwThreadId, "SyncExcel");
        ResumeThread(pThread->m_hThread);
        s_pThread = pThread;
    }
    return s_pThread;
}

CSyncExcelThread* CSyncExcelThread::PeekSyncThread()
{
    return s_pThread;
}

void CSyncExcelThread::StopSyncThread()
{
    if (s_pThread)
        s_pThread->Stop();
}

void CSyncExcelThread::Stop()
{
    if (GetCurrentThreadId() == m_dwThreadId)
        return;
    delete this;  // the destructor ends the worker and waits for it
}

// ---- the queue --------------------------------------------------------------------------------------

void CSyncExcelThread::Post(UINT nId, WPARAM wParam, LPARAM lParam, std::shared_ptr<T_SyncRequest> pRequest)
{
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_Queue.push_back(T_Msg{nId, wParam, lParam, std::move(pRequest)});
    }
    m_QueueCond.notify_one();
}

double CSyncExcelThread::GetWorkerCpuMicros() const
{
    timespec ts{};
    if (m_bWorkerClock.load(std::memory_order_acquire) && clock_gettime(m_WorkerClock, &ts) == 0)
        return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
    return m_fWorkerCpuMicros.load();
}

DWORD CSyncExcelThread::Run()
{
    if (pthread_getcpuclockid(pthread_self(), &m_WorkerClock) == 0)
        m_bWorkerClock.store(true, std::memory_order_release);
    auto lastIdle = std::chrono::steady_clock::now();
    for (;;) {
        T_Msg Msg;
        bool bHave = false;
        {
            std::unique_lock<std::mutex> lock(m_QueueLock);
            m_bHandling = false;
            m_QueueCond.notify_all();  // WaitIdle
            if (m_Queue.empty() && !m_bQuit)
                m_QueueCond.wait_for(lock, std::chrono::milliseconds(kSyncIdleBeatMs));
            if (m_bQuit)
                break;
            if (!m_Queue.empty()) {
                Msg = std::move(m_Queue.front());
                m_Queue.pop_front();
                m_bHandling = true;
                bHave = true;
            }
        }
        if (bHave)
            Dispatch(Msg);
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        m_fWorkerCpuMicros = double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
        auto now = std::chrono::steady_clock::now();
        if (now - lastIdle >= std::chrono::milliseconds(kSyncIdleBeatMs)) {
            lastIdle = now;
            {
                // A waiter of WaitIdle waits for this write too (cleared at the loop's top).
                std::lock_guard<std::mutex> lock(m_QueueLock);
                m_bHandling = true;
            }
            if (m_bFlushDeferred || (!m_bFlushQueued && HasPending()))
                FlushCells();
            if (m_pDriver)
                m_pDriver->Idle();
        }
    }
    CloseWorkbook();
    m_bWorkerClock = false;
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        m_fWorkerCpuMicros = double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
    }
    std::lock_guard<std::mutex> lock(m_QueueLock);
    m_bHandling = false;
    // Requests that will never be handled answer 0 at once.
    for (T_Msg& Msg : m_Queue)
        if (Msg.pRequest) {
            std::lock_guard<std::mutex> reqLock(Msg.pRequest->m_Lock);
            Msg.pRequest->m_bDone = true;
            Msg.pRequest->m_Done.notify_all();
        }
    m_Queue.clear();
    m_QueueCond.notify_all();
    return 0;
}

void CSyncExcelThread::Dispatch(T_Msg& Msg)
{
    BOOL bResult = FALSE;
    // Exceptions never leave a handler: a failing step is a failed request.
    try {
        switch (Msg.nId) {
        case UM_SYNC_CREATESHEET:
            bResult = Msg.pRequest ? OnCreateSheet(Msg.pRequest->m_StrName) : FALSE;
            break;
        case UM_SYNC_SHEETEXISTS:
            bResult = Msg.pRequest ? OnSheetExists(Msg.pRequest->m_StrName) : FALSE;
            break;
        case UM_SYNC_VERIFY:
            VerifySheetsNow();
            break;
        case UM_SYNC_PREPARE:
            OnPrepare();
            break;
        case UM_SYNC_FLUSH:
            FlushCells();
            break;
        case UM_SYNC_CLEARAREA:
            OnClearArea(Msg.wParam, Msg.lParam);
            break;
        case UM_SYNC_SHOW:
            OnShow();
            break;
        default:
            break;
        }
    } catch (...) {
        bResult = FALSE;
    }
    if (Msg.pRequest) {
        std::lock_guard<std::mutex> lock(Msg.pRequest->m_Lock);
        Msg.pRequest->m_bResult = bResult;
        Msg.pRequest->m_bDone = true;
        Msg.pRequest->m_Done.notify_all();
    }
}

BOOL CSyncExcelThread::SendRequest(UINT nId, const CString& StrName)
{
    if (GetCurrentThreadId() == m_dwThreadId)
        return nId == UM_SYNC_CREATESHEET ? OnCreateSheet(StrName) : OnSheetExists(StrName);
    std::lock_guard<std::mutex> one(m_RequestLock);
    auto pRequest = std::make_shared<T_SyncRequest>();
    pRequest->m_StrName = StrName;
    Post(nId, 0, 0, pRequest);
    std::unique_lock<std::mutex> lock(pRequest->m_Lock);
    if (!pRequest->m_Done.wait_for(lock, std::chrono::milliseconds(kSyncRequestWaitMs),
                                   [&] { return pRequest->m_bDone; }))
        return FALSE;
    return pRequest->m_bResult;
}

bool CSyncExcelThread::WaitIdle(DWORD dwTimeoutMs)
{
    std::unique_lock<std::mutex> lock(m_QueueLock);
    return m_QueueCond.wait_for(lock, std::chrono::milliseconds(dwTimeoutMs),
                                [&] { return (m_Queue.empty() && !m_bHandling) || m_bQuit; });
}

// ---- UI thread operations -----------------------------------------------------------------------

BOOL CSyncExcelThread::CreateSheet(const CString& StrName)
{
    return SendRequest(UM_SYNC_CREATESHEET, StrName);
}

BOOL CSyncExcelThread::SheetExists(const CString& StrName)
{
    return SendRequest(UM_SYNC_SHEETEXISTS, StrName);
}

void CSyncExcelThread::QueueCell(const CString& StrSheet, WORD wRow, WORD wColumn, const CString& StrText,
                                 DWORD dwColorFlag, DWORD dwColor, DWORD dwForce)
{
    T_SyncCell Cell;
    Cell.m_wRow = wRow;
    Cell.m_wColumn = wColumn;
    Cell.m_StrText = LgConvertTS(StrText);
    Cell.m_dwColorFlag = dwColorFlag;
    Cell.m_dwColor = dwColor;
    Cell.m_dwForce = dwForce;
    if (!Cell.IsValid())
        return;
    {
        CSyncLock lock(m_csWritten);
        if (m_mapWritten.find(StrSheet) == m_mapWritten.end())
            return;
    }
    {
        CSyncLock lock(m_csPending);
        PendingTable(StrSheet).At(Cell.Key()) = std::move(Cell);
    }
    // One flush request stands for everything queued before the worker takes it.
    if (!m_bFlushQueued.exchange(true))
        Post(UM_SYNC_FLUSH);
}

void CSyncExcelThread::QueueCells(const CString& StrSheet, std::vector<T_SyncCell>& aCells)
{
    {
        CSyncLock lock(m_csWritten);
        if (m_mapWritten.find(StrSheet) == m_mapWritten.end())
            return;
    }
    const bool bConvert = SyncConvertTexts();
    {
        CSyncLock lock(m_csPending);
        CSyncCellTable& Pending = PendingTable(StrSheet);
        for (T_SyncCell& Cell : aCells) {
            if (!Cell.IsValid())
                continue;
            Cell.m_StrSheet.Empty();
            if (bConvert)
                Cell.m_StrText = LgConvertTS(Cell.m_StrText);
            Pending.At(Cell.Key()) = std::move(Cell);
        }
    }
    if (!m_bFlushQueued.exchange(true))
        Post(UM_SYNC_FLUSH);
}

CSyncCellTable& CSyncExcelThread::PendingTable(const CString& StrSheet)
{
    auto it = m_mapPending.find(StrSheet);
    if (it != m_mapPending.end())
        return it->second;
    // The sheet's table of the last write, emptied with its room kept: a moving market fills
    // it again every second, which from nothing would grow and rehash it each time.
    auto itSpare = m_mapSparePending.find(StrSheet);
    if (itSpare == m_mapSparePending.end())
        return m_mapPending[StrSheet];
    CSyncCellTable& Table = m_mapPending.emplace(StrSheet, std::move(itSpare->second)).first->second;
    m_mapSparePending.erase(itSpare);
    return Table;
}

void CSyncExcelThread::ClearArea(const CString& StrSheet, int iRows, int iColumns)
{
    DWORD dwKey;
    {
        CSyncLock lock(m_csNames);
        dwKey = m_dwNextClearKey++;
        if (!m_dwNextClearKey)
            m_dwNextClearKey = 1;
        m_mapClearNames[dwKey] = StrSheet;
    }
    Post(UM_SYNC_CLEARAREA, WPARAM(dwKey), LPARAM((DWORD(iRows & 0xFFFF) << 16) | DWORD(iColumns & 0xFFFF)));
}

void CSyncExcelThread::ShowExcel()
{
    Post(UM_SYNC_SHOW);
}

void CSyncExcelThread::VerifySheets()
{
    Post(UM_SYNC_VERIFY);
}

void CSyncExcelThread::SetOwner(HWND hOwner, UINT nSheetGoneId, UINT nExcelGoneId)
{
    m_hOwner = hOwner;
    m_nSheetGoneId = nSheetGoneId;
    m_nExcelGoneId = nExcelGoneId;
    if (GetCurrentThreadId() != m_dwThreadId)
        Post(UM_SYNC_PREPARE);
}

CString CSyncExcelThread::GetWorkbookPath() const
{
    CSyncLock lock(m_csNames);
    return m_StrWorkbookPath;
}

void CSyncExcelThread::SetWorkbookPath(const CString& StrPath)
{
    CSyncLock lock(m_csNames);
    m_StrWorkbookPath = StrPath;
}

std::map<DWORD, T_SyncCell> CSyncExcelThread::GetWrittenCells(const CString& StrSheet) const
{
    std::map<DWORD, T_SyncCell> Cells;
    CSyncLock lock(m_csWritten);
    auto it = m_mapWritten.find(StrSheet);
    if (it != m_mapWritten.end())
        for (const T_SyncCell& Cell : it->second.Cells()) {
            T_SyncCell& Copy = Cells[Cell.Key()] = Cell;
            Copy.m_StrSheet = StrSheet;
        }
    return Cells;
}

bool CSyncExcelThread::IsRegistered(const CString& StrSheet) const
{
    CSyncLock lock(m_csWritten);
    return m_mapWritten.count(StrSheet) != 0;
}

size_t CSyncExcelThread::PendingCount() const
{
    CSyncLock lock(m_csPending);
    size_t n = 0;
    for (const auto& Sheet : m_mapPending)
        n += Sheet.second.Size();
    return n;
}

CString CSyncExcelThread::CellAddress(int iRow, int iColumn)
{
    if (iRow <= 0 || iColumn <= 0)
        return CString();
    CString StrLetters;
    for (int n = iColumn; n > 0; n = (n - 1) / 26)
        StrLetters.Insert(0, wchar_t(L'A' + (n - 1) % 26));
    CString StrAddress;
    StrAddress.Format(L"%s%d", StrLetters.GetString(), iRow);
    return StrAddress;
}

// ---- worker steps -----------------------------------------------------------------------------------

void CSyncExcelThread::PostToOwner(UINT nId, WPARAM wParam)
{
    HWND hOwner = m_hOwner;
    if (hOwner && ::IsWindow(hOwner) && ::PostMessage(hOwner, nId, wParam, 0))
        return;
    // Not delivered: the copies it carried are ours to free.
    if (nId == m_nSheetGoneId)
        delete reinterpret_cast<CString*>(wParam);
    else if (nId == UM_SYNC_NOTICE)
        delete reinterpret_cast<T_SyncNotice*>(wParam);
}

CString SyncPlainReason(const CString& StrError)
{
    // The workbook file's own reasons are ours already (the first sentence of them); anything
    // else is told as the file that could not be written.
    for (excel::E_WorkbookError e : {excel::EWE_OpenFailed, excel::EWE_OldFormat, excel::EWE_Damaged, excel::EWE_WriteFailed}) {
        const CString StrKnown = excel::WorkbookErrorText(e);
        if (!StrKnown.IsEmpty() && StrError.Left(StrKnown.GetLength()) == StrKnown)
            return StrKnown;
    }
    return excel::WorkbookErrorText(excel::EWE_WriteFailed);
}

void CSyncExcelThread::Notify(const CString& StrText, const CString& StrCaption, UINT nType)
{
    auto* pNotice = new T_SyncNotice{StrText, StrCaption, nType};
    PostToOwner(UM_SYNC_NOTICE, WPARAM(pNotice));
}

bool CSyncExcelThread::InitExcel()
{
    if (m_pDriver && m_pDriver->HasWorkbook()) {
        int iCount = 0;
        HRESULT hr = m_pDriver->SheetCount(iCount);
        if (SUCCEEDED(hr))
            return true;
        if (IsBusyCode(hr)) {
            Notify(L"Excel正处于不能响应通信状态, 请尝试:\r\n  1.取消Excel中正在进行的编辑操作\r\n  2.关闭Excel中弹出的对话框",
                   L"Excel正忙...", 0);
            return false;
        }
    }
    // Stale objects go first; then the ladder is climbed again.
    CloseWorkbook();
    if (!m_pDriver) {
        auto& factory = SyncDriverFactory();
        m_pDriver = factory ? factory() : CreateDefaultSyncDriver();
        if (!m_pDriver)
            return false;
    }
    m_bLive = m_pDriver->IsLive();
    if (!m_pDriver->HasApplication() && FAILED(m_pDriver->StartApplication())) {
        // An office that will not start leaves the sync to the workbook file, as when none is
        // installed; a driver given by the tests is kept.
        if (SyncDriverFactory() || !m_pDriver->IsLive()) {
            Notify(L"启动Excel程序失败.", L"Excel启动失败", MB_ICONEXCLAMATION);
            m_bToldFailure = true;
            return false;
        }
        m_pDriver = CreateFileSyncDriver();
        m_pDriver->StartApplication();
    }
    m_bLive = m_pDriver->IsLive();
    CString StrPath;
    {
        CSyncLock lock(m_csNames);
        StrPath = m_StrWorkbookPath;
    }
    if (StrPath.IsEmpty())
        return false;
    CString StrError;
    HRESULT hr = m_pDriver->OpenWorkbook(StrPath, StrError);
    if (FAILED(hr) && m_pDriver->IsLive() && !SyncDriverFactory()) {
        // An office that cannot take the workbook (it ended meanwhile) leaves the sync to the
        // workbook file, as one that does not start; what the office said is not the user's.
        m_pDriver->CloseWorkbook();
        m_pDriver = CreateFileSyncDriver();
        m_pDriver->StartApplication();
        m_bLive = false;
        StrError.Empty();
        hr = m_pDriver->OpenWorkbook(StrPath, StrError);
    }
    if (FAILED(hr)) {
        // Said once, plainly: the workbook's name, not its folder, and the reason in our words.
        const int iSlash = std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\'));
        CString StrText;
        StrText.Format(L"无法打开同步工作簿“%s”：%s", StrPath.Mid(iSlash + 1).GetString(),
                       SyncPlainReason(StrError).GetString());
        Notify(StrText, L"同步失败", MB_ICONEXCLAMATION);
        m_bToldFailure = true;
        return false;
    }
    m_bHasWorkbook = true;
    return true;
}

void CSyncExcelThread::OnPrepare()
{
    m_bToldFailure = false;
    bool bReady = InitExcel();
    HWND hOwner = m_hOwner;
    // lParam 1: the user was told why already (the owner adds no box of its own).
    if (hOwner && ::IsWindow(hOwner))
        ::PostMessage(hOwner, UM_SYNC_READY, bReady ? 1 : 0, !bReady && m_bToldFailure ? 1 : 0);
}

// 1 found or added; 0 otherwise, with the failure code in hrError.
int CSyncExcelThread::FindSheet(const CString& StrName, bool bAdd, bool& bCreated, HRESULT& hrError)
{
    bCreated = false;
    hrError = S_OK;
    if (StrName.IsEmpty() || !m_pDriver || !m_pDriver->HasWorkbook())
        return 0;
    bool bFound = false;
    HRESULT hr = m_pDriver->FindSheet(StrName, bAdd, bFound, bCreated);
    if (FAILED(hr)) {
        hrError = hr;
        // Any failure but a busy office gives the workbook up until the next preparation;
        // a vanished one is left to the caller, which tells the owner.
        if (!IsBusyCode(hr) && hr != kSyncServerGone)
            CloseWorkbook();
        return 0;
    }
    return bFound ? 1 : 0;
}

BOOL CSyncExcelThread::OnCreateSheet(const CString& StrName)
{
    if (StrName.IsEmpty())
        return FALSE;
    bool bCreated = false;
    HRESULT hr = S_OK;
    if (!FindSheet(StrName, true, bCreated, hr)) {
        if (hr == kSyncServerGone)
            OnExcelGone();
        return FALSE;
    }
    OnShow();
    if (m_pDriver)
        m_pDriver->ActivateSheet(StrName);
    CSyncLock lock(m_csWritten);
    auto it = m_mapWritten.find(StrName);
    if (bCreated && it != m_mapWritten.end())
        it->second.Clear();
    else if (it == m_mapWritten.end())
        m_mapWritten[StrName];
    return TRUE;
}

BOOL CSyncExcelThread::OnSheetExists(const CString& StrName)
{
    if (StrName.IsEmpty())
        return FALSE;
    bool bCreated = false;
    HRESULT hr = S_OK;
    return FindSheet(StrName, false, bCreated, hr) ? TRUE : FALSE;
}

void CSyncExcelThread::RequeueCells(const CString& StrSheet, CSyncCellTable& Cells)
{
    CSyncLock lock(m_csPending);
    auto it = m_mapPending.find(StrSheet);
    if (it == m_mapPending.end()) {
        m_mapPending[StrSheet] = std::move(Cells);
        return;
    }
    for (T_SyncCell& Cell : Cells.Cells())
        if (!it->second.Find(Cell.Key()))  // a newer pending cell stays
            it->second.At(Cell.Key()) = std::move(Cell);
}

void CSyncExcelThread::FlushCells()
{
    m_bFlushQueued = false;
    m_bFlushDeferred = false;
    DWORD dwNow = GetTickCount();
    // While the office rejects calls, and within the write interval, the cells stay pending;
    // the worker's beat comes back for them, and until then queuing cells wakes nobody.
    if ((m_bBusy && dwNow - m_dwBusyTime < kSyncBusyPauseMs) ||
        (m_dwLastFlush && dwNow - m_dwLastFlush < s_dwFlushIntervalMs)) {
        m_bFlushDeferred = true;
        m_bFlushQueued = true;
        return;
    }
    CSheetCells Local;
    {
        CSyncLock lock(m_csPending);
        Local.swap(m_mapPending);
    }
    if (Local.empty())
        return;
    // One batch for all sheets; a driver that cannot start one takes each call on its own.
    if (m_pDriver && m_pDriver->HasWorkbook() && m_pDriver->BeginWrites() == kSyncServerGone) {
        OnExcelGone();
        return;
    }
    HRESULT hrLast = S_OK;
    bool bWritten = false;
    for (auto& Sheet : Local) {
        const CString& StrName = Sheet.first;
        bool bCreated = false;
        HRESULT hr = S_OK;
        if (!FindSheet(StrName, false, bCreated, hr)) {
            hrLast = hr;
            if (hr == kSyncServerGone) {
                OnExcelGone();
                return;
            }
            if (hr == kSyncCallRejected)
                RequeueCells(StrName, Sheet.second);
            else
                DropSheet(StrName);
            continue;
        }
        bWritten = true;
        // The cells that differ from what their places show, then all of them in one call.
        // Their texts travel to the writes and on to the written map; a busy office gives
        // them back. The written map is read here without W: the worker alone changes it.
        auto itSheet = m_mapWritten.find(StrName);
        if (itSheet == m_mapWritten.end())
            continue;  // dropped meanwhile
        CSyncCellTable& Written = itSheet->second;
        CSyncCellTable& Cells = Sheet.second;
        std::vector<T_SyncWrite>& aWrites = m_aFlushWrites;
        std::vector<std::pair<size_t, size_t>>& aWritten = m_aFlushWritten;
        aWrites.clear();
        aWritten.clear();
        {
            // The places in key order (the writes go out so); the cells themselves stay put.
            std::vector<T_SyncCell>& aCells = Cells.Cells();
            std::vector<uint64_t>& aOrder = m_aFlushOrder;
            aOrder.resize(aCells.size());
            for (size_t i = 0; i < aCells.size(); ++i)
                aOrder[i] = uint64_t(aCells[i].Key()) << 32 | uint64_t(i);
            if (!std::is_sorted(aOrder.begin(), aOrder.end()))
                std::sort(aOrder.begin(), aOrder.end());
            for (const uint64_t uOrder : aOrder) {
                const size_t i = size_t(uOrder & 0xFFFFFFFFu);
                T_SyncCell& Cell = aCells[i];
                if (!Cell.IsValid())
                    continue;
                const T_SyncCell* pKnown = Written.Find(Cell.Key());
                if (pKnown && !Cell.m_dwForce && SyncSameContent(*pKnown, Cell))
                    continue;
                aWritten.emplace_back(i, pKnown ? size_t(pKnown - Written.Cells().data()) + 1 : 0);
                T_SyncWrite& w = aWrites.emplace_back();
                w.m_iRow = Cell.m_wRow;
                w.m_iColumn = Cell.m_wColumn;
                w.m_StrText = std::move(Cell.m_StrText);
                w.m_bClearFirst = !pKnown;
                w.m_bColor = Cell.m_dwColorFlag != 0;
                w.m_dwColor = Cell.m_dwColor;
                w.m_bColorChanged = w.m_bColor && (!pKnown || !pKnown->m_dwColorFlag ||
                                                   pKnown->m_dwColor != Cell.m_dwColor || Cell.m_dwForce);
            }
        }
        HRESULT hrWrite = S_OK;
        if (!aWrites.empty()) {
            auto known = [&Written](int iRow, int iColumn) -> const CString* {
                const T_SyncCell* pCell = Written.Find(DWORD(iRow) * 65536u + DWORD(iColumn));
                return pCell ? &pCell->m_StrText : nullptr;
            };
            hrWrite = m_pDriver->WriteCells(StrName, aWrites, known);
            std::vector<T_SyncCell>& aCells = Cells.Cells();
            if (SUCCEEDED(hrWrite)) {
                CSyncLock lock(m_csWritten);
                for (size_t k = 0; k < aWritten.size(); ++k) {
                    const T_SyncCell& Cell = aCells[aWritten[k].first];
                    // A place written before is where the lookup found it (new places only
                    // append to the table).
                    T_SyncCell& Place = aWritten[k].second ? Written.Cells()[aWritten[k].second - 1]
                                                           : Written.At(Cell.Key());
                    Place.m_StrText = std::move(aWrites[k].m_StrText);
                    Place.m_dwColorFlag = Cell.m_dwColorFlag;
                    Place.m_dwColor = Cell.m_dwColor;
                    Place.m_dwForce = Cell.m_dwForce;
                }
            } else {
                for (size_t k = 0; k < aWritten.size(); ++k)
                    aCells[aWritten[k].first].m_StrText = std::move(aWrites[k].m_StrText);
            }
        }
        if (FAILED(hrWrite)) {
            hrLast = hrWrite;
            if (hrWrite == kSyncServerGone) {
                OnExcelGone();
                return;
            }
            if (IsBusyCode(hrWrite)) {
                bWritten = false;
                // What was written is in the written map; the rest compares anew next time.
                RequeueCells(StrName, Sheet.second);
            } else {
                DropSheet(StrName);
            }
        }
    }
    if (m_pDriver)
        m_pDriver->EndWrites();
    {
        // The tables go back for the next cells, emptied: not a requeued one (taken already)
        // nor a dropped sheet's. The written map is read without W: the worker alone changes it.
        for (auto& Sheet : Local)
            Sheet.second.Clear();
        CSyncLock lock(m_csPending);
        for (auto& Sheet : Local)
            if (Sheet.second.Cells().capacity() && !m_mapPending.count(Sheet.first) &&
                m_mapWritten.count(Sheet.first))
                m_mapSparePending[Sheet.first] = std::move(Sheet.second);
    }
    if (!bWritten && hrLast != kSyncCallRejected && hrLast != kSyncAppBusy)
        VerifySheetsNow();
    if (bWritten) {
        m_bBusy = false;
        m_dwLastFlush = GetTickCount();
        if (!m_dwLastFlush)
            m_dwLastFlush = 1;
    } else if (IsBusyCode(hrLast)) {
        m_bBusy = true;
        m_dwBusyTime = GetTickCount();
    }
}

bool CSyncExcelThread::HasPending() const
{
    CSyncLock lock(m_csPending);
    return !m_mapPending.empty();
}

void CSyncExcelThread::OnClearArea(WPARAM wKey, LPARAM lSize)
{
    CString StrName;
    {
        CSyncLock lock(m_csNames);
        auto it = m_mapClearNames.find(DWORD(wKey));
        if (it == m_mapClearNames.end())
            return;
        StrName = it->second;
        m_mapClearNames.erase(it);
    }
    int iRows = int((DWORD(lSize) >> 16) & 0xFFFF);
    int iColumns = int(DWORD(lSize) & 0xFFFF);
    if (!iRows || !iColumns)
        return;
    bool bCreated = false;
    HRESULT hr = S_OK;
    if (!FindSheet(StrName, false, bCreated, hr))
        return;
    if (FAILED(m_pDriver->ClearRange(StrName, iRows, iColumns)))
        return;
    // The next write of any value at these places counts as a change.
    CSyncLock lock(m_csWritten);
    auto it = m_mapWritten.find(StrName);
    if (it != m_mapWritten.end())
        for (T_SyncCell& Cell : it->second.Cells()) {
            Cell.m_StrText.Empty();
            Cell.m_dwColorFlag = 0;  // the clearing took the colours too
        }
}

void CSyncExcelThread::OnShow()
{
    if (m_pDriver && m_pDriver->HasApplication())
        m_pDriver->Show();
}

void CSyncExcelThread::VerifySheetsNow()
{
    std::vector<CString> aNames;
    {
        CSyncLock lock(m_csWritten);
        for (const auto& Sheet : m_mapWritten)
            aNames.push_back(Sheet.first);
    }
    int iFound = 0;
    for (const CString& StrName : aNames) {
        bool bCreated = false;
        HRESULT hr = S_OK;
        if (FindSheet(StrName, false, bCreated, hr)) {
            ++iFound;
            continue;
        }
        if (hr == kSyncServerGone) {
            OnExcelGone();
            return;
        }
        if (hr != kSyncCallRejected)
            DropSheet(StrName);
    }
    if (iFound > 0) {
        bool bPending;
        {
            CSyncLock lock(m_csPending);
            bPending = !m_mapPending.empty();
        }
        if (bPending) {
            bool bWaiting = false;
            {
                std::lock_guard<std::mutex> lock(m_QueueLock);
                for (const T_Msg& Msg : m_Queue)
                    bWaiting |= Msg.nId == UM_SYNC_FLUSH;
            }
            if (!bWaiting && !m_bFlushQueued.exchange(true))
                Post(UM_SYNC_FLUSH);
        }
        return;
    }
    if (m_pDriver && m_pDriver->HasApplication() && m_pDriver->HasWorkbook()) {
        bool bVisible = true;
        HRESULT hr = m_pDriver->IsVisible(bVisible);
        if ((SUCCEEDED(hr) && !bVisible) || (FAILED(hr) && hr != kSyncCallRejected))
            OnExcelGone();
    }
}

void CSyncExcelThread::DropSheet(const CString& StrName)
{
    {
        CSyncLock lock(m_csPending);
        m_mapPending.erase(StrName);
        m_mapSparePending.erase(StrName);
    }
    {
        CSyncLock lock(m_csWritten);
        m_mapWritten.erase(StrName);
    }
    PostToOwner(m_nSheetGoneId, WPARAM(new CString(StrName)));
}

void CSyncExcelThread::OnExcelGone()
{
    {
        CSyncLock lock(m_csPending);
        m_mapPending.clear();
        m_mapSparePending.clear();
    }
    {
        CSyncLock lock(m_csWritten);
        m_mapWritten.clear();
    }
    CloseWorkbook();
    PostToOwner(m_nExcelGoneId, 0);
}

void CSyncExcelThread::CloseWorkbook()
{
    m_bHasWorkbook = false;
    if (m_pDriver)
        m_pDriver->CloseWorkbook();
}
