// The push channel of the cloud indicator service: one worker per attached client asks for the
// pushes after the last one it saw, waits for the answer and hands each item to the client.
#include "cloudsvc/CloudClient.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/HttpReq.h"
#include "commonlib/Json.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace zvq_cloudengine {

namespace {
// Shared by all clients. Atomic because SetPushRetry may write it while workers read it; a new
// value applies from the next pause on.
std::atomic<int> g_iPushRetryMs{5000};

// Only ever clears bOk, so one flag can collect the outcome of several calls.
CString PushText(const Json::Value& o, const char* f, bool& bOk)
{
    const Json::Value& v = o[f];
    if (!v.isString()) {
        bOk = false;
        return CString();
    }
    return CString(Utf8ToUnicode(v.asString()).c_str());
}
}  // namespace

// The worker thread and what it shares with the client's methods. The worker refers to this
// object, so it must be joined before the object goes.
struct CCloudClient::PushImpl {
    explicit PushImpl(CCloudClient& owner) : owner(owner) {}

    CCloudClient& owner;
    // Guards the cache and pairs with wake. Not recursive, so it must not be held while the client
    // is called.
    mutable std::mutex lock;
    std::condition_variable wake;
    std::map<CString, CString> cache;
    std::atomic<bool> stop{false};
    std::thread worker;
    // The last sequence number seen, touched by the worker alone. ConnectClient does not reset it,
    // so a reattached client goes on where it left off.
    int64_t seq = 0;

    // Waits the retry pause; false once stopped.
    bool Pause()
    {
        std::unique_lock g(lock);
        wake.wait_for(g, std::chrono::milliseconds(g_iPushRetryMs.load()), [&] { return stop.load(); });
        return !stop;
    }

    void Handle(const Json::Value& item)
    {
        bool bOk = true;
        const std::string type = item["type"].isString() ? item["type"].asString() : std::string();
        if (type == "data") {
            const CString StrCode = PushText(item, "code", bOk);
            const CString StrData = PushText(item, "data", bOk);
            // The extra text may be absent, but if it is there it has to be a text, or the item is
            // skipped.
            const CString StrExtra = item.isMember("extra") ? PushText(item, "extra", bOk) : CString();
            if (!bOk || StrCode.IsEmpty()) {
                CCloudClient::Log(L"cloud push: a data item without its code or data was skipped");
                return;
            }
            {
                // The cache is updated before the client is told, so GetIndex inside the callback
                // finds the new data. The lock ends with this block because GetIndex takes it too.
                std::lock_guard g(lock);
                cache[StrCode] = StrData;
            }
            owner.OnCloudIndexData(StrCode, StrData, StrExtra);
        } else if (type == "message") {
            const CString StrText = PushText(item, "text", bOk);
            if (!bOk) {
                CCloudClient::Log(L"cloud push: a message without its text was skipped");
                return;
            }
            owner.OnCloudMessage(item["fatal"].isBool() && item["fatal"].asBool(), StrText);
        } else {
            CCloudClient::Log(L"cloud push: an item of an unknown type was skipped");
        }
    }

    // After a good answer the next request follows at once; the pause comes only with no address,
    // no answer or a malformed one. The address is read anew in each round, so a change takes
    // effect without reattaching.
    void Run()
    {
        while (!stop) {
            CString StrAddress = CCloudClient::GetServiceAddress();
            if (StrAddress.IsEmpty()) {
                if (!Pause())
                    return;
                continue;
            }
            if (StrAddress.Right(1) != L"/")
                StrAddress += L"/";
            CString StrUrl;
            // With a path ending in "api" and seq 7, this ends in "api/push?since=7".
            StrUrl.Format(L"%spush?since=%lld", StrAddress.GetString(), static_cast<long long>(seq));
            CHttpReq req;
            req.SetTimeout(CCloudClient::GetTimeout());
            // Lets Disconnect end a request that is still waiting for its answer, so that the join
            // is not held up for the whole timeout.
            req.SetCancelFlag(&stop);
            std::string strReply;
            if (!req.Connect(StrUrl.GetString(), L"GET") ||
                !req.SendRequest(L"Accept: application/json", nullptr, 0, strReply)) {
                // A request cancelled by stop fails here as well, and is not logged as a missing
                // answer.
                if (stop)
                    return;
                CString why;
                why.Format(L"cloud push: no answer (HTTP %ld)", req.GetStatusCode());
                CCloudClient::Log(why);
                if (!Pause())
                    return;
                continue;
            }
            Json::Value root;
            Json::CharReaderBuilder rb;
            std::string errs;
            std::unique_ptr<Json::CharReader> reader(rb.newCharReader());
            if (!reader->parse(strReply.data(), strReply.data() + strReply.size(), &root, &errs) || !root.isObject() ||
                !root["items"].isArray()) {
                CCloudClient::Log(L"cloud push: a malformed answer");
                if (!Pause())
                    return;
                continue;
            }
            // Without a whole-number seq the old one stays, and the next request asks from the
            // same place.
            if (root["seq"].isIntegral())
                seq = root["seq"].asInt64();
            for (const Json::Value& item : root["items"]) {
                if (stop)
                    return;
                if (item.isObject())
                    Handle(item);
            }
        }
    }
};

CCloudClient::CCloudClient() : m_pPush(std::make_unique<PushImpl>(*this)) {}

CCloudClient::~CCloudClient()
{
    // A thread that is still joinable when destroyed ends the program, so the worker is joined
    // here at the latest.
    Disconnect();
}

// An unknown code gives an empty text, the same as a code whose data was empty.
CString CCloudClient::GetIndex(const CString& StrCode) const
{
    std::lock_guard g(m_pPush->lock);
    const auto it = m_pPush->cache.find(StrCode);
    return it == m_pPush->cache.end() ? CString() : it->second;
}

void CCloudClient::ClearIndex()
{
    std::lock_guard g(m_pPush->lock);
    m_pPush->cache.clear();
}

bool CCloudClient::IsConnected() const
{
    return m_pPush->worker.joinable();
}

void CCloudClient::Disconnect()
{
    PushImpl& d = *m_pPush;
    {
        // Set under the lock so that the change cannot fall between the worker's check in Pause
        // and its going to sleep, where the wake-up would be lost.
        std::lock_guard g(d.lock);
        d.stop = true;
    }
    d.wake.notify_all();
    if (d.worker.joinable())
        d.worker.join();
}

void CCloudClient::SetPushRetry(int iMilliseconds)
{
    // Zero and negative values bring back the default of 5000.
    g_iPushRetryMs = iMilliseconds > 0 ? iMilliseconds : 5000;
}

void ConnectClient(CCloudClient* pClient)
{
    if (!pClient || pClient->IsConnected())
        return;
    CCloudClient::PushImpl& d = *pClient->m_pPush;
    // Disconnect leaves the flag set; unless it is cleared before the thread starts, Run would end
    // at once.
    d.stop = false;
    d.worker = std::thread([&d] { d.Run(); });
}

}  // namespace zvq_cloudengine
