// Business HTTP tasks: numbered centers, each one worker thread with its own first-in
// first-out queue. A caller fills an HttpRequestParam and posts it with an owner and two
// of its member functions; the center's worker performs the exchange and the future comes
// back to the UI thread (BusinessFuture.h), where one of the two handlers runs. Requests of
// one center run one at a time: the next starts after the previous one's handlers returned.
// A center that closes cancels the exchange in hand; what it had not completed never
// reaches its handlers.
#pragma once

#include "business/BusinessFuture.h"

#include "afx.h"
#include "commonlib/Thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zvq_bussiness {

struct HttpRequestParam {
    int m_iCenterId = 0;
    int m_iTaskId = 0;  // one of the ids the center accepts, else the request is dropped
    CString m_StrUrl;
    CString m_StrHeader = L"Content-Type: application/json;charset:utf-8;";
    std::string m_strBody;  // sent byte for byte (UTF-8 JSON)
    int m_iMethod = 0;      // GetHttpMethodName
    int m_iTag = 0;         // the caller's number: the entity's m_iTag, the error's code
};

// The verb of a method number: 0 POST, 1 GET, 2 PUT, 3 PATCH, 4 DELETE, 5 HEAD, 6 LINK,
// 8 UNLINK, 9 PURGE, 10 LOCK, 11 UNLOCK, 12 PROPFIND, 13 VIEW; any other number POST.
CString GetHttpMethodName(int iMethod);

template <class Derived, typename TaskId>
class TaskBase {
public:
    explicit TaskBase(TaskId id) : m_TaskId(id) {}
    virtual ~TaskBase() = default;
    virtual void Run() {}
    TaskId GetTaskId() const { return m_TaskId; }

protected:
    TaskId m_TaskId;
};

template <typename TaskId>
class Task : public TaskBase<Task<TaskId>, TaskId> {
public:
    explicit Task(TaskId id) : TaskBase<Task<TaskId>, TaskId>(id) {}
    void Run() override {}
};

class CBusinessCenter;

template <typename TaskId>
class HttpTask : public Task<TaskId> {
public:
    // Takes the future; the task's body is a copy of the future's request body.
    HttpTask(TaskId id, HttpFuture<int>* pFuture)
        : Task<TaskId>(id), m_pFuture(pFuture)
    {
        if (m_pFuture)
            m_strBody = m_pFuture->m_strRequestBody;
    }

    void SetRequest(const CString& StrUrl, const CString& StrHeader)
    {
        m_StrUrl = StrUrl;
        m_StrHeader = StrHeader;
    }
    void SetMethod(int iMethod) { m_iMethod = iMethod; }
    void SetTarget(HWND hTarget) { m_hTarget = hTarget; }

    // The exchange, on the center's worker: the reply or the failure goes into the future,
    // then Complete hands it to the UI thread.
    void Run() override;
    virtual void Complete();

    const std::shared_ptr<HttpFuture<int>>& GetFuture() const { return m_pFuture; }

private:
    CString m_StrUrl;
    CString m_StrHeader;
    std::string m_strBody;
    int m_iMethod = 0;
    std::shared_ptr<HttpFuture<int>> m_pFuture;
    HWND m_hTarget = nullptr;
};

// One worker and its queue. The worker is a standard thread with standard locks (no handle
// of the layer), so a center still running when the process ends stops cleanly from its
// static destructor.
class CBusinessCenter {
public:
    CBusinessCenter();
    virtual ~CBusinessCenter();  // stops the worker; queued tasks go without running

    // Starts the worker unless it runs (a worker still closing is waited for first).
    BOOL Start(bool bSuspended = false);
    // Asks the worker to stop: the exchange in hand is cancelled and nothing more completes;
    // the queue stays. FALSE when the worker does not run.
    BOOL Terminate(DWORD dwExitCode = 0);
    // Waits for the worker to end (INFINITE or milliseconds); TRUE when it has.
    BOOL Join(DWORD dwMilliseconds = INFINITE);
    bool IsRunning() const { return m_bRunning; }
    bool IsStopRequested() const { return m_bStop; }

    void AcceptTaskId(int iId);
    void RefuseTaskId(int iId);
    bool IsTaskIdAccepted(int iId);
    // Queues a copy of the task when its id is accepted.
    void PushTask(const HttpTask<long>& Task);
    size_t GetQueuedCount();

    // The limit of one whole exchange (default 30 s); a request that takes longer fails.
    void SetRequestTimeout(int iMilliseconds) { m_iTimeoutMs = iMilliseconds; }
    int GetRequestTimeout() const { return m_iTimeoutMs; }
    // Set while the center closes: the exchange in hand gives up.
    const std::atomic<bool>& GetCancelFlag() const { return m_bStop; }

    // The center whose worker runs the calling thread; null on other threads.
    static CBusinessCenter* Current();

protected:
    virtual void Run();

private:
    // The queued tasks' count: PushTask adds one, the worker takes one per wake.
    void ReleaseOne();
    void WaitOne();

    std::mutex m_SemLock;
    std::condition_variable m_SemWake;
    size_t m_nSemCount = 0;
    std::map<int, int> m_mapAcceptIds;
    LockSingle m_LockAcceptIds;
    std::deque<std::shared_ptr<HttpTask<long>>> m_Tasks;
    LockSingle m_LockTasks;
    std::atomic<int> m_iTimeoutMs{30000};

    std::mutex m_StartLock;
    std::thread m_Worker;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
    std::mutex m_EndLock;
    std::condition_variable m_EndWake;
};

class CBusinessCenterMap {
public:
    static CBusinessCenterMap& Instance();

    // Creates center iId when absent (accepting task id iId) and starts its worker.
    void StartCenter(int iId);
    // Asks the worker of center iId to stop (the center and its queue stay); false when
    // there is no such center or its worker does not run.
    bool TerminateCenter(int iId);
    // Stops every center and waits for its worker: the program's exit calls it while the
    // libraries the workers use (curl, TLS) are still there.
    void StopAllCenters();
    // Throws std::out_of_range("map no value") when there is no center iId.
    CBusinessCenter* GetCenter(int iId);
    bool HasCenter(int iId);

    // The window that receives WM_BUSINESS_FUTURE; null: the application's main window
    // at the moment a request is posted.
    void SetFutureWindow(HWND hWnd) { m_hFutureWnd = hWnd; }
    HWND GetFutureWindow() const { return m_hFutureWnd.load(); }

    // Queues the request on its center; dropped when the center does not exist or does
    // not accept the task id. The outcome reaches the owner only through the handlers.
    template <class Owner, class Entity, class Result>
    void PostHttpRequest(const HttpRequestParam& Param, Owner* pOwner, Result (Owner::*pSuccess)(Entity*),
                         Result (Owner::*pFailure)(httpError*))
    {
        CBusinessCenter* pCenter = FindCenter(Param.m_iCenterId);
        if (!pCenter)
            return;
        auto* pFuture = new HttpEntityFuture<Owner, Entity, Result>(pOwner, pSuccess, pFailure, Param.m_iTag);
        pFuture->m_strRequestBody = Param.m_strBody;
        HttpTask<long> task(long(Param.m_iTaskId), pFuture);
        task.SetRequest(Param.m_StrUrl, Param.m_StrHeader);
        task.SetMethod(Param.m_iMethod);
        task.SetTarget(ResolveFutureWindow());
        pCenter->PushTask(task);
    }

    ~CBusinessCenterMap();

private:
    CBusinessCenterMap() = default;
    CBusinessCenter* FindCenter(int iId);
    HWND ResolveFutureWindow() const;

    std::mutex m_Lock;
    std::map<int, std::shared_ptr<CBusinessCenter>> m_mapCenters;
    std::atomic<HWND> m_hFutureWnd{nullptr};
};

namespace detail {
// One exchange with the center's time-out and cancellation; the reply on success, else
// the HTTP status (0 when none came) and the reason.
bool Exchange(const CString& StrUrl, const CString& StrVerb, const CString& StrHeader, const std::string& strBody,
              std::string& strReply, long& lStatus, std::string& strReason);
}  // namespace detail

template <typename TaskId>
void HttpTask<TaskId>::Run()
{
    if (!m_pFuture)
        return;
    try {
        std::string strReply;
        long lStatus = 0;
        std::string strReason;
        if (detail::Exchange(m_StrUrl, GetHttpMethodName(m_iMethod), m_StrHeader, m_pFuture->m_strRequestBody,
                             strReply, lStatus, strReason)) {
            // The reply is a C string: it ends at its first zero byte.
            m_pFuture->m_strReply = strReply.c_str();
        } else {
            m_pFuture->Fail(lStatus, strReason);
        }
        Complete();
    } catch (...) {
        // The task ends without completing; the worker goes on with the next one.
    }
}

template <typename TaskId>
void HttpTask<TaskId>::Complete()
{
    CBusinessCenter* pCenter = CBusinessCenter::Current();
    if (!pCenter || !m_pFuture)
        return;
    // A center that closes completes nothing more: its owners may be going too.
    if (pCenter->IsStopRequested())
        return;
    detail::HandOverFuture(m_pFuture.get(), m_hTarget, pCenter->GetCancelFlag());
}

}  // namespace zvq_bussiness
