// The transport of the sector-assessment service. A client names each request by an event
// name; the request goes over HTTP to the cloud service's address (CCloudClient) on a worker
// of the client's own, and its reply comes back on that worker through OnEvent under the
// same name; its pushes come over a WebSocket to the push address (SetPushAddress), through
// OnWssEvent on the channel's thread. Without an address (the default) the embedded
// assessment service answers from the embedded market (SetEmbeddedMarket), on the same
// worker, and its pushes come through OnWssEvent on a push worker, checked once a second
// while pushes are asked for. Nothing is
// sent while the client is not attached to the cloud engine (ConnectClient), or with neither
// an address nor an embedded market: the reason is logged and no reply comes.
#pragma once

#include "afxstr.h"

#include <memory>
#include <set>

namespace marketsim {
class Engine;
}
#include <string>
#include <utility>

namespace zvq_cloudengine {

// The kinds of push of the assessment service.
enum E_WARZONE_WSS_EVENT {
    EWWERadar = 1,
    EWWESectorSignal = 2,
    EWWEStockSignal = 3,
    EWWEPositionChange = 4,
    EWWEPositionWarn = 5,
};

class CWarZoneClient {
public:
    CWarZoneClient();
    virtual ~CWarZoneClient();
    CWarZoneClient(const CWarZoneClient&) = delete;
    CWarZoneClient& operator=(const CWarZoneClient&) = delete;

    // Sends one request: StrPath under the service address, the UTF-8 body, StrMethod "GET"
    // or "POST". UI thread.
    void SendEvent(const std::string& strEvent, const CString& StrPath, const std::string& strBody,
                   const CString& StrMethod);
    // Asks for (or drops) the pushes of a kind for a text (a period). Any thread.
    void SendWssEvent(int eKind, const CString& StrText, bool bSubscribe);
    // The pushes asked for: (kind, text).
    std::set<std::pair<int, std::wstring>> GetSubscriptions() const;
    bool IsAttached() const;
    // Requests sent and not yet answered or failed.
    int GetPendingCount() const;

    // Ends the push channel (or the embedded service's pushes) and waits for its thread; the
    // subscriptions stay and the next one asked for starts it again. The program does it at
    // exit, before its Qt application goes.
    void StopPushes();

    // The service's push channel, ws:// or wss:// (empty, the default: a configured service
    // sends no pushes); false, and nothing changes, for another address.
    static bool SetPushAddress(const CString& StrAddress);
    static CString GetPushAddress();

    // The market the embedded assessment service answers from (the process's; null: none).
    static void SetEmbeddedMarket(std::shared_ptr<const marketsim::Engine> pEngine);
    static bool HasEmbeddedService();

protected:
    // A request's reply (UTF-8), on the client's worker.
    virtual void OnEvent(const std::string& strEvent, const std::string& strReply)
    {
        (void)strEvent, (void)strReply;
    }
    // A push (UTF-8); see above.
    virtual void OnWssEvent(int eKind, const std::string& strText) { (void)eKind, (void)strText; }
    // Drops the queued requests and waits for the one in hand; a derived client calls it
    // first in its destructor, so no reply reaches it half destroyed.
    void StopRequests();

private:
    friend void ConnectClient(CWarZoneClient* pClient);
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Attaches the client to the cloud engine (the frame does it once after login).
void ConnectClient(CWarZoneClient* pClient);

}  // namespace zvq_cloudengine
