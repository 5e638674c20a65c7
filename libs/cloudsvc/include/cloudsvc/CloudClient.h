// The cloud indicator client. The service is reached over HTTP at a configured address; the
// engine runs the exchanges on a worker thread of its own and hands every answer back on the
// UI thread, so no window ever waits for the service. Failures (no address, no connection,
// an HTTP error, a time-out, a malformed answer) give an empty result and are logged with
// the reason.
#pragma once

#include "cloudsvc/CloudIndex.h"

#include <functional>
#include <memory>

namespace zvq_cloudengine {

class CCloudClient {
public:
    CCloudClient();
    virtual ~CCloudClient();
    CCloudClient(const CCloudClient&) = delete;
    CCloudClient& operator=(const CCloudClient&) = delete;

    // ---- the push channel (a client attached with ConnectClient) ----------------------------
    // The service's pushes, on the channel's worker: a service message (bFatal: the program
    // cannot go on with the service) and indicator data for a merchandise code or a cloud
    // block name. The channel asks "<address>push?since=<n>" and waits for the answer:
    //   {"seq": n, "items": [{"type": "data", "code": "", "data": "", "extra": ""},
    //                        {"type": "message", "fatal": false, "text": ""}]}
    // An item without its texts is skipped and logged; a failed exchange is retried later.
    virtual void OnCloudMessage(bool bFatal, const CString& StrText) { (void)bFatal, (void)StrText; }
    virtual void OnCloudIndexData(const CString& StrCode, const CString& StrData, const CString& StrThird)
    {
        (void)StrCode, (void)StrData, (void)StrThird;
    }
    // The index cache: the data pushed last for each code (any thread).
    CString GetIndex(const CString& StrCode) const;
    void ClearIndex();
    bool IsConnected() const;
    // Ends the push channel and waits for its worker (a derived client calls it first in its
    // destructor, so no push reaches it half destroyed).
    void Disconnect();
    // The pause before a failed exchange is tried again (ms, default 5000).
    static void SetPushRetry(int iMilliseconds);

    // The service's base address ("http://host:port/path/"), http or https only; empty
    // (the default): no service is configured and every request fails at once.
    static bool SetServiceAddress(const CString& StrAddress);
    static CString GetServiceAddress();
    // The time allowed for one exchange, in milliseconds (default 10000).
    static void SetTimeout(int iMilliseconds);
    static int GetTimeout();

    // One exchange on the calling thread: it blocks until the service answers or the time
    // runs out, so only workers call it.
    static T_CloudResult SyncGetResult(const T_PostCloudIndexInfo& info);

    // Where the reasons of failures go (default: the debug output). Any thread.
    using LogSink = std::function<void(const CString&)>;
    static void SetLogSink(LogSink sink);
    static void Log(const CString& StrText);

private:
    friend void ConnectClient(CCloudClient* pClient);
    struct PushImpl;
    std::unique_ptr<PushImpl> m_pPush;
};

// Attaches the client to the service's push channel (the frame does it once after login);
// a client already attached stays as it is.
void ConnectClient(CCloudClient* pClient);

// The asynchronous side: one worker, requests served in the order they came.
class CCloudEngine {
public:
    using Callback = std::function<void(const T_PostCloudIndexInfo&, const T_CloudResult&)>;

    static CCloudEngine* Instance();
    // Closes the engine and deletes the instance (at exit).
    static void DelInstance();

    // On the UI thread. Start makes the UI thread's delivery window and the worker; Stop
    // cancels the exchange in hand, drops the queued requests and undelivered answers and
    // waits for the worker.
    bool Start();
    void Stop();
    bool IsStarted() const;

    // On the UI thread (the engine starts when needed). The callback runs later on the UI
    // thread with the answer, never inside Post. Returns the request's id, 0 when the
    // engine cannot run.
    unsigned Post(const T_PostCloudIndexInfo& info, Callback callback);
    // The request's callback will not run (its exchange may still finish).
    void Cancel(unsigned id);
    // Requests queued or in hand, and answers not yet delivered.
    int Pending() const;

    CCloudEngine();
    ~CCloudEngine();
    CCloudEngine(const CCloudEngine&) = delete;
    CCloudEngine& operator=(const CCloudEngine&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace zvq_cloudengine
