/*
 * Sends a client's war zone requests from one worker thread and hands answers and pushes back
 * through OnEvent and OnWssEvent. SendEvent queues a job, and Run takes the jobs in order and has
 * them answered over HTTP or, when no service address was set at queueing time, by the embedded
 * service. SendWssEvent records subscriptions, and StartPushes turns them into a socket or a
 * polling thread once ConnectClient has attached the client. The embedded service and the push
 * address are shared by all clients under their own lock; the rest belongs to one client's Impl.
 * Stop is final for a client, while pushes can start again after StopPushes.
 */
#include "cloudsvc/WarZoneClient.h"

#include "cloudsvc/CloudClient.h"
#include "cloudsvc/WarZoneEmbedded.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HttpReq.h"
#include "warzone_socket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zvq_cloudengine {

namespace {

std::mutex g_EmbeddedLock;
std::shared_ptr<CWarZoneEmbedded> g_pEmbedded;
CString g_StrPushAddress;  // under g_EmbeddedLock

// Returns a copy of the shared pointer, so a caller can finish with the service even if
// SetEmbeddedMarket replaces it meanwhile.
std::shared_ptr<CWarZoneEmbedded> Embedded()
{
    std::lock_guard g(g_EmbeddedLock);
    return g_pEmbedded;
}

CString Wide(const std::string& s)
{
    return CString(Utf8ToUnicode(s).c_str());
}

}  // namespace

void CWarZoneClient::SetEmbeddedMarket(std::shared_ptr<const marketsim::Engine> pEngine)
{
    // Built before the lock is taken, so other threads wait only for the swap. A null engine
    // removes the service.
    std::shared_ptr<CWarZoneEmbedded> p = pEngine ? std::make_shared<CWarZoneEmbedded>(std::move(pEngine)) : nullptr;
    std::lock_guard g(g_EmbeddedLock);
    g_pEmbedded = std::move(p);
}

bool CWarZoneClient::SetPushAddress(const CString& StrAddress)
{
    // An empty address is accepted and clears the setting. A refused one leaves the previous
    // address in place.
    if (!StrAddress.IsEmpty() && !CWarZoneSocket::IsChannelUrl(StrAddress))
        return false;
    std::lock_guard g(g_EmbeddedLock);
    g_StrPushAddress = StrAddress;
    return true;
}

CString CWarZoneClient::GetPushAddress()
{
    std::lock_guard g(g_EmbeddedLock);
    return g_StrPushAddress;
}

bool CWarZoneClient::HasEmbeddedService()
{
    return Embedded() != nullptr;
}

// The client's threads and queues. The lock covers the plain fields; the two atomics are also read
// without it. Callbacks to the owner run without the lock, so they may call the client's methods.
struct CWarZoneClient::Impl {
    struct Job {
        std::string strEvent;
        CString StrUrl;  // empty: the embedded service answers
        std::string strPath;
        CString StrMethod;
        std::string strBody;
    };

    explicit Impl(CWarZoneClient* pOwner) : pOwner(pOwner) {}

    CWarZoneClient* pOwner;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> queue;
    // Jobs taken from the queue but not finished. With one worker this is 0 or 1.
    int iInHand = 0;
    bool bStopping = false;
    bool bPushStop = false;  // StopPushes runs
    // Keeps the notice about the missing push address to one per client, although StartPushes runs
    // at every subscription change.
    bool bPushUnsetTold = false;
    // Set by Stop and not cleared again: it aborts a running HTTP request and holds back events
    // that would come after it.
    std::atomic<bool> bCancel{false};
    std::atomic<bool> bAttached{false};
    std::thread worker;
    std::set<std::pair<int, std::wstring>> subscriptions;  // under lock
    std::thread pushWorker;                                 // the embedded service's pushes
    std::unique_ptr<CWarZoneSocket> pSocket;                // the service's push channel

    void Run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock g(lock);
                wake.wait(g, [&] { return bStopping || !queue.empty(); });
                if (bStopping)
                    return;
                job = std::move(queue.front());
                queue.pop_front();
                // Counted in the same locked section as the removal, so GetPendingCount cannot
                // miss a job between queue and hand.
                ++iInHand;
            }
            std::string strReply;
            const bool bAnswered = job.StrUrl.IsEmpty() ? AnswerHere(job, strReply) : Exchange(job, strReply);
            // A failed job raises no event and leaves only a log line. The job stays in the
            // pending count until OnEvent has returned.
            if (bAnswered && !bCancel)
                pOwner->OnEvent(job.strEvent, strReply);
            std::lock_guard g(lock);
            --iInHand;
        }
    }

    static bool AnswerHere(const Job& job, std::string& strReply)
    {
        // The service can be removed after SendEvent found it, so it is looked up again when the
        // job's turn comes.
        std::shared_ptr<CWarZoneEmbedded> pService = Embedded();
        if (!pService) {
            CCloudClient::Log(L"war zone " + Wide(job.strEvent) + L": the embedded market is gone");
            return false;
        }
        strReply = pService->Answer(job.strPath, job.strBody);
        return true;
    }

    bool Exchange(const Job& job, std::string& strReply)
    {
        CHttpReq req;
        req.SetTimeout(CCloudClient::GetTimeout());
        req.SetCancelFlag(&bCancel);
        if (!req.Connect(job.StrUrl.GetString(), job.StrMethod.GetString())) {
            CCloudClient::Log(L"war zone " + Wide(job.strEvent) + L": the service address is not http or https");
            return false;
        }
        if (!req.SendRequest(L"Content-Type: application/json", job.strBody.data(), DWORD(job.strBody.size()),
                             strReply)) {
            CString StrWhy;
            // Status 0 means that no HTTP answer arrived, so the request's own error text is
            // reported; otherwise the status code is.
            if (req.GetStatusCode() != 0)
                StrWhy.Format(L"the service answered HTTP %ld", req.GetStatusCode());
            else
                StrWhy.Format(L"no answer from the service (%s)", Wide(req.GetError()).GetString());
            CCloudClient::Log(L"war zone " + Wide(job.strEvent) + L": " + StrWhy);
            return false;
        }
        return true;
    }

    // The embedded service's pushes: once a second while pushes are asked for.
    void RunPushes()
    {
        std::unique_lock g(lock);
        while (!bStopping && !bPushStop) {
            // Works on a copy so that the lock is free during Tick and the callbacks. A
            // subscription changed meanwhile counts from the next round.
            const auto subs = subscriptions;
            g.unlock();
            std::vector<std::pair<int, std::string>> pushes;
            if (std::shared_ptr<CWarZoneEmbedded> pService = Embedded(); pService && !subs.empty())
                pushes = pService->Tick(subs);
            for (const auto& [kind, text] : pushes) {
                if (bCancel)
                    break;
                pOwner->OnWssEvent(kind, text);
            }
            g.lock();
            wake.wait_for(g, std::chrono::seconds(1), [&] { return bStopping || bPushStop; });
        }
    }

    // Starts what delivers the pushes asked for: the service's channel with an address, the
    // embedded service's worker without. Under lock.
    void StartPushes()
    {
        // Called whenever one of these conditions may have changed, and does nothing until all are
        // met. Repeated calls are harmless, since a running socket or worker is kept.
        if (bStopping || bPushStop || subscriptions.empty() || !bAttached)
            return;
        // A configured service address takes precedence: the embedded service then delivers no new
        // worker's pushes, even if the push address is missing.
        if (!CCloudClient::GetServiceAddress().IsEmpty()) {
            const CString StrPush = GetPushAddress();
            if (StrPush.IsEmpty()) {
                if (!bPushUnsetTold)
                    CCloudClient::Log(L"war zone: no push address is configured, the service's pushes do not come");
                bPushUnsetTold = true;
                return;
            }
            if (!pSocket) {
                pSocket = std::make_unique<CWarZoneSocket>(StrPush, [this](int eKind, const std::string& strText) {
                    if (!bCancel)
                        pOwner->OnWssEvent(eKind, strText);
                });
                // A new channel knows none of the earlier subscriptions, so it is given the whole
                // set.
                for (const auto& [kind, text] : subscriptions)
                    pSocket->Subscribe(kind, UnicodeToUtf8(text), true);
            }
            return;
        }
        if (!pushWorker.joinable() && Embedded())
            pushWorker = std::thread([this] { RunPushes(); });
    }

    // Can be called repeatedly: a second call finds nothing left to end. Jobs still queued are
    // dropped without an event.
    void Stop()
    {
        std::unique_ptr<CWarZoneSocket> pGone;
        {
            std::lock_guard g(lock);
            bStopping = true;
            queue.clear();
            // Moved out under the lock but destroyed after it, because the destruction waits for
            // the channel's thread, and a callback on that thread may need the lock.
            pGone = std::move(pSocket);
        }
        bCancel = true;
        wake.notify_all();
        pGone.reset();  // closes the channel and waits for its thread
        if (worker.joinable())
            worker.join();
        if (pushWorker.joinable())
            pushWorker.join();
    }
};

CWarZoneClient::CWarZoneClient() : m_pImpl(std::make_unique<Impl>(this)) {}

CWarZoneClient::~CWarZoneClient()
{
    m_pImpl->Stop();
}

void CWarZoneClient::StopRequests()
{
    m_pImpl->Stop();
}

// Ends the deliveries but keeps the subscriptions, the attachment and the request worker.
void CWarZoneClient::StopPushes()
{
    Impl& d = *m_pImpl;
    std::unique_ptr<CWarZoneSocket> pGone;
    std::thread worker;
    {
        std::lock_guard g(d.lock);
        // Held until the old socket and worker are gone, so that StartPushes cannot put new ones
        // beside them.
        d.bPushStop = true;
        pGone = std::move(d.pSocket);
        worker = std::move(d.pushWorker);
    }
    d.wake.notify_all();
    pGone.reset();
    if (worker.joinable())
        worker.join();
    std::lock_guard g(d.lock);
    // From here on the next SendWssEvent or ConnectClient can start the pushes again, with the
    // subscriptions kept.
    d.bPushStop = false;
}

bool CWarZoneClient::IsAttached() const
{
    return m_pImpl->bAttached;
}

// Returns before any answer exists. A request that cannot be sent is logged, not reported to the
// caller; after Stop it is dropped silently.
void CWarZoneClient::SendEvent(const std::string& strEvent, const CString& StrPath, const std::string& strBody,
                               const CString& StrMethod)
{
    const CString StrName = Wide(strEvent);
    if (!IsAttached()) {
        CCloudClient::Log(L"war zone " + StrName + L": not sent, the client is not attached to the cloud engine");
        return;
    }
    const CString StrFullPath = StrPath.Left(1) == L"/" ? StrPath : L"/" + StrPath;
    CString StrUrl = CCloudClient::GetServiceAddress();
    if (StrUrl.IsEmpty() && !HasEmbeddedService()) {
        CCloudClient::Log(L"war zone " + StrName +
                          L": not sent, no cloud service address is configured and no embedded market runs");
        return;
    }
    if (!StrUrl.IsEmpty()) {
        // Together with the leading slash of the path this leaves exactly one between them:
        // "api//" and "list" give "api/list".
        StrUrl.TrimRight(L'/');
        StrUrl += StrFullPath;
    }
    Impl& d = *m_pImpl;
    {
        std::lock_guard g(d.lock);
        if (d.bStopping)
            return;
        // An empty StrUrl marks the job for the embedded service, so a later change of address
        // does not redirect it.
        d.queue.push_back({strEvent, StrUrl, UnicodeToUtf8(StrFullPath.GetString()), StrMethod, strBody});
        if (!d.worker.joinable())
            d.worker = std::thread([&d] { d.Run(); });
    }
    d.wake.notify_one();
}

void CWarZoneClient::SendWssEvent(int eKind, const CString& StrText, bool bSubscribe)
{
    Impl& d = *m_pImpl;
    std::lock_guard g(d.lock);
    // Kind and text together form the key. Subscribing twice leaves one entry, and one unsubscribe
    // removes it.
    const std::pair<int, std::wstring> key(eKind, std::wstring(StrText.GetString()));
    // The position warnings come with the position changes.
    if (bSubscribe)
        d.subscriptions.insert(key);
    else
        d.subscriptions.erase(key);
    // Goes before StartPushes on purpose: a socket created there receives the whole set, this key
    // included, and would otherwise be told twice.
    if (d.pSocket)
        d.pSocket->Subscribe(eKind, UnicodeToUtf8(key.second), bSubscribe);
    d.StartPushes();
}

std::set<std::pair<int, std::wstring>> CWarZoneClient::GetSubscriptions() const
{
    std::lock_guard g(m_pImpl->lock);
    return m_pImpl->subscriptions;
}

int CWarZoneClient::GetPendingCount() const
{
    std::lock_guard g(m_pImpl->lock);
    return int(m_pImpl->queue.size()) + m_pImpl->iInHand;
}

void ConnectClient(CWarZoneClient* pClient)
{
    if (!pClient)
        return;
    CWarZoneClient::Impl& d = *pClient->m_pImpl;
    // Has to be set before StartPushes, which does nothing for an unattached client. Subscriptions
    // made earlier take effect here.
    d.bAttached = true;
    std::lock_guard g(d.lock);
    d.StartPushes();
}

}  // namespace zvq_cloudengine
