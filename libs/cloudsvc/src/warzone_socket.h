// The assessment service's push channel: a WebSocket to the configured push address (ws or
// wss; TLS certificates are verified). It runs on a thread of its
// own; every message the service sends is one push, {"event": kind, "data": ...}, handed
// whole to the deliverer on that thread. Subscriptions are told to the service as
// {"action": "subscribe" or "unsubscribe", "event": kind, "period": text}, all of them again
// after each reconnection (tried again every few seconds when the link fails).
#pragma once

#include "afxstr.h"

#include <functional>
#include <memory>
#include <string>

namespace zvq_cloudengine {

class CWarZoneSocket {
public:
    using Deliver = std::function<void(int eKind, const std::string& strText)>;
    CWarZoneSocket(const CString& StrPushAddress, Deliver fnDeliver);
    // Closes the channel and waits for its thread; nothing is delivered afterwards.
    ~CWarZoneSocket();
    CWarZoneSocket(const CWarZoneSocket&) = delete;
    CWarZoneSocket& operator=(const CWarZoneSocket&) = delete;

    // Any thread.
    void Subscribe(int eKind, const std::string& strText, bool bSubscribe);
    // Whether an address can be a push channel's (ws or wss).
    static bool IsChannelUrl(const CString& StrAddress);
    // The pause before a failed link is tried again (ms, default 5000).
    static void SetRetry(int iMilliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace zvq_cloudengine
