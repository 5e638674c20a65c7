// sockcore: a TCP client that reaches its server directly or through a proxy (HTTP CONNECT,
// SOCKS4 with the SOCKS4a form for names, SOCKS5 with user name and password). The client
// connects on a thread of its own and reports through its notify interface from that thread;
// deleting it abandons a connection still being made (promptly, without waiting for its
// time-out). ConnectVia is the same connection made on the caller's thread.
#pragma once

#include "afxstr.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// The proxy of a connection.
class CProxyInfo {
public:
    enum E_Type { EPTNone = 0, EPTHttp = 1, EPTSocks4 = 2, EPTSocks5 = 3 };
    int m_iType = EPTNone;
    CString m_StrAddress;
    int m_iPort = 0;
    CString m_StrUserName;  // HTTP and SOCKS5; SOCKS4 sends none
    CString m_StrPassword;
};

// What a socket client reports, in this order of operations; called on the client's thread.
class CSocketNotify {
public:
    virtual ~CSocketNotify() = default;
    // The server (through the proxy, when there is one) took the connection.
    virtual void OnSocketConnected() = 0;
    // Bytes the server sent.
    virtual void OnSocketReceive(const char* pData, int iLength) = 0;
    // The connection failed or ended; the text says why.
    virtual void OnSocketError(int iError, const CString& StrWhy) = 0;
};

namespace sockcore {
// Connects to host:port (through the proxy when it is not null and not EPTNone) within the
// time-out; returns a connected non-blocking socket, or -1 with why filled. A wake descriptor
// that becomes readable (wakeFd >= 0) abandons the attempt.
int ConnectVia(const CProxyInfo* pProxy, const std::string& StrHost, int iPort, int iTimeoutMs, std::string& StrWhy,
               int iWakeFd = -1);
}  // namespace sockcore

class CSocketClient {
public:
    explicit CSocketClient(CSocketNotify* pNotify);
    ~CSocketClient();
    CSocketClient(const CSocketClient&) = delete;
    CSocketClient& operator=(const CSocketClient&) = delete;

    bool Construct();
    void SetProxy(const CProxyInfo& Proxy) { m_Proxy = Proxy; }
    void SetTimeout(int iTimeoutMs) { m_iTimeoutMs = iTimeoutMs; }
    // Starts connecting (a connection already made or being made is closed first); false
    // when the client was not constructed.
    bool ConnectServer(const CString& StrHost, int iPort);
    void Close();

private:
    void Main(std::string host, int port);

    CSocketNotify* m_pNotify;
    CProxyInfo m_Proxy;
    int m_iTimeoutMs = 10000;
    bool m_bConstructed = false;
    int m_WakePipe[2] = {-1, -1};
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};
