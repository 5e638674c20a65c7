#include "cloudsvc/WarZoneClient.h"

#include "cloudsvc/CloudClient.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HttpReq.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zvq_cloudengine {

struct CWarZoneClient::Impl {
    struct Job {
        std::string strEvent;
        CString StrUrl;
        CString StrMethod;
        std::string strBody;
    };

    explicit Impl(CWarZoneClient* pOwner) : pOwner(pOwner) {}

    CWarZoneClient* pOwner;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> queue;
    int iInHand = 0;
    bool bStopping = false;
    std::atomic<bool> bCancel{false};
    std::atomic<bool> bAttached{false};
    std::thread worker;
    std::set<std::pair<int, std::wstring>> subscriptions;  // UI thread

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
                ++iInHand;
            }
            CHttpReq req;
            req.SetTimeout(CCloudClient::GetTimeout());
            req.SetCancelFlag(&bCancel);
            std::string strReply;
            bool bAnswered = false;
            if (!req.Connect(job.StrUrl.GetString(), job.StrMethod.GetString())) {
                CCloudClient::Log(L"war zone " + CString(Utf8ToUnicode(job.strEvent).c_str()) +
                                  L": the service address is not http or https");
            } else if (!req.SendRequest(L"Content-Type: application/json", job.strBody.data(),
                                        DWORD(job.strBody.size()), strReply)) {
                CString StrWhy;
                if (req.GetStatusCode() != 0)
                    StrWhy.Format(L"the service answered HTTP %ld", req.GetStatusCode());
                else
                    StrWhy.Format(L"no answer from the service (%s)",
                                  CString(Utf8ToUnicode(req.GetError()).c_str()).GetString());
                CCloudClient::Log(L"war zone " + CString(Utf8ToUnicode(job.strEvent).c_str()) + L": " + StrWhy);
            } else {
                bAnswered = true;
            }
            if (bAnswered && !bCancel)
                pOwner->OnEvent(job.strEvent, strReply);
            std::lock_guard g(lock);
            --iInHand;
        }
    }

    void Stop()
    {
        {
            std::lock_guard g(lock);
            bStopping = true;
            queue.clear();
        }
        bCancel = true;
        wake.notify_all();
        if (worker.joinable())
            worker.join();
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

bool CWarZoneClient::IsAttached() const
{
    return m_pImpl->bAttached;
}

void CWarZoneClient::SendEvent(const std::string& strEvent, const CString& StrPath, const std::string& strBody,
                               const CString& StrMethod)
{
    const CString StrName(Utf8ToUnicode(strEvent).c_str());
    if (!IsAttached()) {
        CCloudClient::Log(L"war zone " + StrName + L": not sent, the client is not attached to the cloud engine");
        return;
    }
    CString StrUrl = CCloudClient::GetServiceAddress();
    if (StrUrl.IsEmpty()) {
        CCloudClient::Log(L"war zone " + StrName + L": not sent, no cloud service address is configured");
        return;
    }
    StrUrl.TrimRight(L'/');
    StrUrl += StrPath.Left(1) == L"/" ? StrPath : L"/" + StrPath;
    Impl& d = *m_pImpl;
    {
        std::lock_guard g(d.lock);
        if (d.bStopping)
            return;
        d.queue.push_back({strEvent, StrUrl, StrMethod, strBody});
        if (!d.worker.joinable())
            d.worker = std::thread([&d] { d.Run(); });
    }
    d.wake.notify_one();
}

void CWarZoneClient::SendWssEvent(int eKind, const CString& StrText, bool bSubscribe)
{
    if (bSubscribe)
        m_pImpl->subscriptions.insert({eKind, std::wstring(StrText.GetString())});
    else
        m_pImpl->subscriptions.erase({eKind, std::wstring(StrText.GetString())});
}

std::set<std::pair<int, std::wstring>> CWarZoneClient::GetSubscriptions() const
{
    return m_pImpl->subscriptions;
}

int CWarZoneClient::GetPendingCount() const
{
    std::lock_guard g(m_pImpl->lock);
    return int(m_pImpl->queue.size()) + m_pImpl->iInHand;
}

void ConnectClient(CWarZoneClient* pClient)
{
    if (pClient)
        pClient->m_pImpl->bAttached = true;
}

}  // namespace zvq_cloudengine
