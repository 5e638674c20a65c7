/*
 * Runs queued HTTP tasks on one worker thread per center and keeps the centers in a map by number.
 * PushTask appends a copy and raises a count; the worker's Run sleeps on that count, runs the
 * front task and removes it afterwards. The task calls back into Exchange, which finds its center
 * through a thread-local pointer to get the time-out and the cancel flag. That flag, m_bStop, also
 * ends the worker's loop, so one store stops both. A center has to be started before its queue
 * moves.
 */
#include "business/BusinessCenter.h"

#include "commonlib/HttpReq.h"

#include <chrono>
#include <stdexcept>

namespace zvq_bussiness {

CString GetHttpMethodName(int iMethod)
{
    static const std::map<int, CString> s_mapMethods = {
        {0, L"POST"},  {1, L"GET"},    {2, L"PUT"},     {3, L"PATCH"},  {4, L"DELETE"},   {5, L"HEAD"},  {6, L"LINK"},
        {8, L"UNLINK"}, {9, L"PURGE"}, {10, L"LOCK"}, {11, L"UNLOCK"}, {12, L"PROPFIND"}, {13, L"VIEW"},
    };
    // find leaves the shared table unchanged on a miss, so workers of several centers can look up
    // at once. Number 7 has no entry and gives POST, as 14 or -1 does.
    const auto it = s_mapMethods.find(iMethod);
    return it == s_mapMethods.end() ? CString(L"POST") : it->second;
}

namespace detail {

bool Exchange(const CString& StrUrl, const CString& StrVerb, const CString& StrHeader, const std::string& strBody,
              std::string& strReply, long& lStatus, std::string& strReason)
{
    CBuf reply(1024);
    CBuf request(1024);
    CHttpReq req;
    // On a thread that is no center's worker this is null, and the request keeps its own defaults.
    // The time-out is read anew here, so a change applies from the next exchange on.
    if (CBusinessCenter* pCenter = CBusinessCenter::Current()) {
        req.SetTimeout(pCenter->GetRequestTimeout());
        req.SetCancelFlag(&pCenter->GetCancelFlag());
    }
    // A failed connect returns before lStatus is written, so the caller's initial 0 stands for "no
    // status".
    if (!req.Connect(StrUrl.GetString(), StrVerb.GetString())) {
        strReason = req.GetError();
        return false;
    }
    request.Write(strBody.data(), strBody.size());
    const BOOL bSent = req.SendRequest(StrHeader.GetString(), request.GetData(), DWORD(request.GetLength()), reply);
    // Read before the result is checked, so that a failed send still reports the status it got.
    lStatus = req.GetStatusCode();
    if (!bSent) {
        strReason = req.GetError();
        return false;
    }
    strReply.assign(reply.GetData(), reply.GetLength());
    return true;
}

}  // namespace detail

// ---- CBusinessCenter --------------------------------------------------------------------------

namespace {
thread_local CBusinessCenter* t_pCurrentCenter = nullptr;
}

CBusinessCenter::CBusinessCenter() = default;

// The worker uses the members, so it must have ended before they go; only then is the queue
// cleared.
CBusinessCenter::~CBusinessCenter()
{
    Terminate(0);
    Join();
    CLockSingleGuard guard(m_LockTasks);
    m_Tasks.clear();
}

CBusinessCenter* CBusinessCenter::Current() { return t_pCurrentCenter; }

BOOL CBusinessCenter::Start(bool)
{
    std::lock_guard<std::mutex> start(m_StartLock);
    if (m_bRunning && !m_bStop)
        return TRUE;
    // Assigning to a std::thread that is still joinable ends the program, so the old one is joined
    // first. A worker restarting its own center cannot join itself and gets FALSE.
    if (m_Worker.joinable()) {
        // A worker still closing (or ended) finishes first.
        if (m_Worker.get_id() == std::this_thread::get_id())
            return FALSE;
        m_Worker.join();
    }
    // Cleared only after the old worker has ended, or that one would carry on beside the new one.
    // m_bRunning is set before the thread exists, so a Terminate or Join right after Start sees it
    // running.
    m_bStop = false;
    m_bRunning = true;
    m_Worker = std::thread([this] {
        SetThreadName("BusinessCenter");
        Run();
        {
            // Changed under the lock Join waits with, so the change cannot slip in between its
            // test and its sleep.
            std::lock_guard<std::mutex> end(m_EndLock);
            m_bRunning = false;
        }
        m_EndWake.notify_all();
    });
    return TRUE;
}

BOOL CBusinessCenter::Terminate(DWORD)
{
    if (!m_bRunning)
        return FALSE;
    // Must be set before the release: a worker woken first could find no stop and no task, and go
    // back to sleep.
    m_bStop = true;  // also the cancel flag of the exchange in hand
    ReleaseOne();    // wakes a worker waiting for work
    return TRUE;
}

BOOL CBusinessCenter::Join(DWORD dwMilliseconds)
{
    {
        std::unique_lock<std::mutex> end(m_EndLock);
        if (dwMilliseconds == INFINITE)
            m_EndWake.wait(end, [this] { return !m_bRunning; });
        else if (!m_EndWake.wait_for(end, std::chrono::milliseconds(dwMilliseconds), [this] { return !m_bRunning; }))
            return FALSE;
    }
    // The flag is already down, so this join waits only for the thread's last few instructions.
    std::lock_guard<std::mutex> start(m_StartLock);
    if (m_Worker.joinable() && m_Worker.get_id() != std::this_thread::get_id())
        m_Worker.join();
    return TRUE;
}

void CBusinessCenter::ReleaseOne()
{
    {
        std::lock_guard<std::mutex> guard(m_SemLock);
        if (m_nSemCount < 100000000)
            ++m_nSemCount;
    }
    m_SemWake.notify_one();
}

void CBusinessCenter::WaitOne()
{
    std::unique_lock<std::mutex> guard(m_SemLock);
    m_SemWake.wait(guard, [this] { return m_nSemCount > 0; });
    --m_nSemCount;
}

void CBusinessCenter::AcceptTaskId(int iId)
{
    CLockSingleGuard guard(m_LockAcceptIds);
    // Accepting an id twice keeps one entry, so a single refusal withdraws it. Tasks already
    // queued are not affected, as the id is tested only in PushTask.
    m_mapAcceptIds.emplace(iId, iId);
}

void CBusinessCenter::RefuseTaskId(int iId)
{
    CLockSingleGuard guard(m_LockAcceptIds);
    m_mapAcceptIds.erase(iId);
}

bool CBusinessCenter::IsTaskIdAccepted(int iId)
{
    CLockSingleGuard guard(m_LockAcceptIds);
    return m_mapAcceptIds.count(iId) != 0;
}

void CBusinessCenter::PushTask(const HttpTask<long>& Task)
{
    if (!IsTaskIdAccepted(int(Task.GetTaskId())))
        return;
    {
        // The copy shares the future with the caller's task. The push has to precede the release;
        // otherwise the worker could use up the count on an empty queue and leave this task
        // waiting.
        CLockSingleGuard guard(m_LockTasks);
        m_Tasks.push_back(std::make_shared<HttpTask<long>>(Task));
    }
    ReleaseOne();
}

size_t CBusinessCenter::GetQueuedCount()
{
    CLockSingleGuard guard(m_LockTasks);
    // Includes the task in hand, which stays at the front until it has run: one running and two
    // waiting give 3.
    return m_Tasks.size();
}

void CBusinessCenter::Run()
{
    t_pCurrentCenter = this;
    while (!IsStopRequested()) {
        WaitOne();
        if (IsStopRequested())
            break;
        std::shared_ptr<HttpTask<long>> pTask;
        {
            CLockSingleGuard guard(m_LockTasks);
            // Terminate adds a count without a task, so after a restart the worker can wake to an
            // empty queue and simply waits again.
            if (m_Tasks.empty())
                continue;
            pTask = m_Tasks.front();
        }
        // Runs without the queue lock. The call can last until a handler on the UI thread returns,
        // and a handler that pushes a new task needs that lock, so holding it would block both
        // threads.
        pTask->Run();
        {
            CLockSingleGuard guard(m_LockTasks);
            if (!m_Tasks.empty() && m_Tasks.front() == pTask)
                m_Tasks.pop_front();
        }
    }
    t_pCurrentCenter = nullptr;
}

// ---- CBusinessCenterMap -----------------------------------------------------------------------

CBusinessCenterMap& CBusinessCenterMap::Instance()
{
    static CBusinessCenterMap s_Map;
    return s_Map;
}

CBusinessCenterMap::~CBusinessCenterMap()
{
    // Each center stops its worker and frees its queue.
    std::lock_guard<std::mutex> guard(m_Lock);
    m_mapCenters.clear();
}

void CBusinessCenterMap::StartCenter(int iId)
{
    std::shared_ptr<CBusinessCenter> pCenter;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto& slot = m_mapCenters[iId];
        if (!slot) {
            slot = std::make_shared<CBusinessCenter>();
            slot->AcceptTaskId(iId);
        }
        // This copy keeps the center alive once the lock is gone. Start is called outside it
        // because it may wait for a closing worker; on a terminated center it resumes the tasks
        // still queued.
        pCenter = slot;
    }
    pCenter->Start(false);
}

void CBusinessCenterMap::StopAllCenters()
{
    std::map<int, std::shared_ptr<CBusinessCenter>> centers;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Emptying the map under the lock and destroying the centers outside it means other
        // threads' lookups don't wait for the workers; they find no center.
        centers.swap(m_mapCenters);
    }
    centers.clear();  // each center stops its worker and frees its queue
}

bool CBusinessCenterMap::TerminateCenter(int iId)
{
    CBusinessCenter* pCenter = FindCenter(iId);
    return pCenter && pCenter->Terminate(0);
}

CBusinessCenter* CBusinessCenterMap::GetCenter(int iId)
{
    CBusinessCenter* pCenter = FindCenter(iId);
    if (!pCenter)
        throw std::out_of_range("map no value");
    return pCenter;
}

bool CBusinessCenterMap::HasCenter(int iId) { return FindCenter(iId) != nullptr; }

CBusinessCenter* CBusinessCenterMap::FindCenter(int iId)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Looks up without creating a slot, unlike StartCenter. The map keeps ownership; the pointer
    // is borrowed.
    const auto it = m_mapCenters.find(iId);
    return it == m_mapCenters.end() ? nullptr : it->second.get();
}

HWND CBusinessCenterMap::ResolveFutureWindow() const
{
    // One load serves both test and result, so a change in between cannot matter. With no window
    // at all the exchange still runs, but the hand-over is refused and no handler is called.
    if (HWND hWnd = m_hFutureWnd.load())
        return hWnd;
    CWnd* pMain = AfxGetMainWnd();
    return pMain ? pMain->GetSafeHwnd() : nullptr;
}

}  // namespace zvq_bussiness
