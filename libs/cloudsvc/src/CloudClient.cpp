/*
 * Runs cloud index requests over HTTP, either directly on the calling thread or through an engine
 * with one worker. Both ways share one exchange routine, which reads the address and timeout from
 * globals under a lock and turns each failure it detects into an empty result with a reason. In
 * the engine, Post queues a job, the worker runs it and stores the answer, and a message to a
 * hidden window brings delivery back to the UI thread, where the callback runs. The engine's lock
 * guards the queues and flags shared with the worker; the callback map has no lock and stays on
 * the UI thread.
 */
#include "cloudsvc/CloudClient.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/HttpReq.h"
#include "debugapi.h"
#include "winconst.h"
#include "winthread.h"
#include "winuser.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace zvq_cloudengine {

namespace {

// Guards the three settings below; it is held only to copy or set them, never during an exchange
// or a sink call.
std::mutex g_configLock;
CString g_address;
int g_timeoutMs = 10000;
CCloudClient::LogSink g_log;

T_CloudResult Failed(const CString& why)
{
    T_CloudResult r;
    r.m_StrError = why;
    return r;
}

CString Describe(const T_PostCloudIndexInfo& info)
{
    CString s;
    s.Format(L"%s %s(%s) %s %s", info.m_StrMerchCode.GetString(), info.m_StrFormulaName.GetString(),
             info.m_StrParam.GetString(), info.m_StrPeriod.GetString(), info.m_StrRights.GetString());
    return s;
}

// A null cancel flag means that the exchange cannot be cancelled, as in SyncGetResult.
T_CloudResult Exchange(const T_PostCloudIndexInfo& info, const std::atomic<bool>* cancel)
{
    CString address;
    int timeout = 0;
    {
        // Takes a snapshot, so a setting changed during the exchange applies from the next one on.
        std::lock_guard lock(g_configLock);
        address = g_address;
        timeout = g_timeoutMs;
    }
    if (address.IsEmpty())
        return Failed(L"no cloud service address is configured");
    if (address.Right(1) != L"/")
        address += L"/";
    address += L"index";

    CHttpReq req;
    req.SetTimeout(timeout);
    req.SetCancelFlag(cancel);
    if (!req.Connect(address.GetString(), L"POST"))
        return Failed(L"the service address is not http or https");
    const std::string body = BuildCloudIndexRequest(info);
    std::string reply;
    if (!req.SendRequest(L"Content-Type: application/json", body.data(), DWORD(body.size()), reply)) {
        CString why;
        // A nonzero status means that the service did reply, so the HTTP code is the reason;
        // otherwise the transport's own error text is.
        if (req.GetStatusCode() != 0)
            why.Format(L"the service answered HTTP %ld", req.GetStatusCode());
        else
            why.Format(L"no answer from the service (%s)", CString(Utf8ToUnicode(req.GetError()).c_str()).GetString());
        return Failed(why);
    }
    return ParseCloudIndexAnswer(reply);
}

T_CloudResult ExchangeLogged(const T_PostCloudIndexInfo& info, const std::atomic<bool>* cancel)
{
    T_CloudResult r = Exchange(info, cancel);
    if (!r.m_StrError.IsEmpty())
        CCloudClient::Log(L"cloud index " + Describe(info) + L": " + r.m_StrError);
    else if (r.IsEmpty())
        CCloudClient::Log(L"cloud index " + Describe(info) + L": the service answered no graphics");
    return r;
}

const wchar_t kDeliveryClass[] = L"CloudEngineDelivery";
constexpr UINT kWakeMessage = 0x8000 + 0x52;  // WM_APP + 0x52

}  // namespace

// ---- CCloudClient -----------------------------------------------------------------------------

bool CCloudClient::SetServiceAddress(const CString& StrAddress)
{
    CString lower = StrAddress;
    lower.MakeLower();
    if (!StrAddress.IsEmpty() && lower.Find(L"http://") != 0 && lower.Find(L"https://") != 0)
        return false;
    std::lock_guard lock(g_configLock);
    g_address = StrAddress;
    return true;
}

CString CCloudClient::GetServiceAddress()
{
    std::lock_guard lock(g_configLock);
    return g_address;
}

void CCloudClient::SetTimeout(int iMilliseconds)
{
    std::lock_guard lock(g_configLock);
    // Zero or a negative time restores the default of 10000 ms.
    g_timeoutMs = iMilliseconds > 0 ? iMilliseconds : 10000;
}

int CCloudClient::GetTimeout()
{
    std::lock_guard lock(g_configLock);
    return g_timeoutMs;
}

T_CloudResult CCloudClient::SyncGetResult(const T_PostCloudIndexInfo& info)
{
    return ExchangeLogged(info, nullptr);
}

void CCloudClient::SetLogSink(LogSink sink)
{
    std::lock_guard lock(g_configLock);
    g_log = std::move(sink);
}

void CCloudClient::Log(const CString& StrText)
{
    // The sink is called on a copy with the lock released, so it may itself call SetLogSink or
    // GetServiceAddress without deadlocking on this non-recursive mutex.
    LogSink sink;
    {
        std::lock_guard lock(g_configLock);
        sink = g_log;
    }
    if (sink)
        sink(StrText);
    else
        ::OutputDebugStringW((StrText + L"\n").GetString());
}

// ---- CCloudEngine -----------------------------------------------------------------------------

struct CCloudEngine::Impl {
    struct Job {
        unsigned id;
        T_PostCloudIndexInfo info;
    };
    struct Done {
        unsigned id;
        T_PostCloudIndexInfo info;
        T_CloudResult result;
    };

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::deque<Done> done;
    // True while a wake message is on its way, so answers that finish close together share one
    // message.
    bool wakePosted = false;
    bool stopping = false;
    std::atomic<bool> cancelCurrent{false};
    std::thread worker;
    HWND hWnd = nullptr;
    unsigned nextId = 0;
    std::map<unsigned, Callback> callbacks;  // UI thread only

    void Run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock g(lock);
                wake.wait(g, [&] { return stopping || !queue.empty(); });
                if (stopping)
                    return;
                job = std::move(queue.front());
                queue.pop_front();
                // Reset under the same lock as the check of stopping, so a cancel set by Stop
                // cannot be overwritten here.
                cancelCurrent = false;
            }
            T_CloudResult result = ExchangeLogged(job.info, &cancelCurrent);
            HWND post = nullptr;
            {
                std::lock_guard g(lock);
                // Stop may have begun during the exchange; its answer is then dropped, as the
                // callbacks are about to be cleared.
                if (stopping)
                    return;
                done.push_back({job.id, std::move(job.info), std::move(result)});
                if (!wakePosted && hWnd) {
                    wakePosted = true;
                    post = hWnd;
                }
            }
            if (post)
                ::PostMessageW(post, kWakeMessage, 0, 0);
        }
    }

    void Deliver()
    {
        for (;;) {
            Done d;
            {
                std::lock_guard g(lock);
                // Cleared before the queue is checked, under one lock: an answer stored after the
                // check finds the flag false and posts a new message, so none is left waiting. A
                // message that finds the queue already drained does no harm.
                wakePosted = false;
                if (done.empty())
                    return;
                d = std::move(done.front());
                done.pop_front();
            }
            auto it = callbacks.find(d.id);
            if (it == callbacks.end())
                continue;  // cancelled
            // The callback leaves the map before it runs, so it can call Post or Cancel without
            // disturbing this entry, and it runs once at most.
            Callback cb = std::move(it->second);
            callbacks.erase(it);
            if (cb)
                cb(d.info, d.result);
        }
    }

    static LRESULT CALLBACK WndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == kWakeMessage) {
            if (auto* self = reinterpret_cast<Impl*>(::GetWindowLongPtrW(h, GWLP_USERDATA)))
                self->Deliver();
            return 0;
        }
        return ::DefWindowProcW(h, msg, wParam, lParam);
    }
};

namespace {
// Created on first use and not locked, so Instance and DelInstance belong on one thread, the UI
// thread.
CCloudEngine* g_engine = nullptr;
}

CCloudEngine* CCloudEngine::Instance()
{
    if (!g_engine)
        g_engine = new CCloudEngine();
    return g_engine;
}

void CCloudEngine::DelInstance()
{
    delete g_engine;
    g_engine = nullptr;
}

CCloudEngine::CCloudEngine() : m_pImpl(std::make_unique<Impl>()) {}

CCloudEngine::~CCloudEngine()
{
    Stop();
}

bool CCloudEngine::IsStarted() const
{
    return m_pImpl->worker.joinable();
}

bool CCloudEngine::Start()
{
    Impl& d = *m_pImpl;
    if (d.worker.joinable())
        return true;
    static bool s_registered = false;
    if (!s_registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Impl::WndProc;
        wc.lpszClassName = kDeliveryClass;
        if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return false;
        s_registered = true;
    }
    // A message-only window receives its messages on the thread that creates it, which is why
    // Start must run on the UI thread.
    HWND h = ::CreateWindowExW(0, kDeliveryClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!h)
        return false;
    ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&d));
    {
        // Set before the worker exists; this also clears what an earlier Stop left behind, so the
        // engine can be started again.
        std::lock_guard g(d.lock);
        d.hWnd = h;
        d.stopping = false;
        d.wakePosted = false;
    }
    d.worker = std::thread([&d] { d.Run(); });
    return true;
}

void CCloudEngine::Stop()
{
    Impl& d = *m_pImpl;
    HWND h = nullptr;
    {
        std::lock_guard g(d.lock);
        d.stopping = true;
        d.cancelCurrent = true;
        d.queue.clear();
        d.done.clear();
        h = d.hWnd;
        d.hWnd = nullptr;
    }
    // Notified and joined outside the lock, since the worker needs that lock to wake and see
    // stopping.
    d.wake.notify_all();
    if (d.worker.joinable())
        d.worker.join();
    d.callbacks.clear();
    // The window goes only after the join, because the worker may still be posting to the handle
    // it copied.
    if (h) {
        ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        ::DestroyWindow(h);
    }
}

unsigned CCloudEngine::Post(const T_PostCloudIndexInfo& info, Callback callback)
{
    Impl& d = *m_pImpl;
    if (!Start())
        return 0;
    unsigned id = ++d.nextId;
    // 0 is the failure value of Post, so the counter skips it when it wraps round.
    if (id == 0)
        id = ++d.nextId;
    d.callbacks[id] = std::move(callback);
    {
        std::lock_guard g(d.lock);
        d.queue.push_back({id, info});
    }
    d.wake.notify_one();
    return id;
}

void CCloudEngine::Cancel(unsigned id)
{
    Impl& d = *m_pImpl;
    // This alone silences a request in hand or already answered: Deliver finds no callback and
    // drops the answer. The loop below spares a still queued request its exchange.
    d.callbacks.erase(id);
    std::lock_guard g(d.lock);
    for (auto it = d.queue.begin(); it != d.queue.end(); ++it) {
        if (it->id == id) {
            d.queue.erase(it);
            break;
        }
    }
}

int CCloudEngine::Pending() const
{
    // Each accepted request keeps its callback entry until delivery, Cancel or Stop, so the map's
    // size is the count; a cancelled request no longer counts even if its exchange is still
    // running.
    return int(m_pImpl->callbacks.size());
}

}  // namespace zvq_cloudengine
