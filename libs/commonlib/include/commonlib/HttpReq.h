// HTTP requests and downloads on the layer's network functions (libcurl, TLS
// verified, http and https only). A failed or cancelled download never touches
// an existing target file: data goes to a temporary next to it and replaces it
// only when complete.
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <atomic>
#include <string>

class CBuf;

// One request to a service: Connect names the address and verb, SendRequest
// sends headers and body and collects the reply.
class CHttpReq {
public:
    CHttpReq() = default;
    // FALSE for an address that is not http(s) or a verb that is empty.
    BOOL Connect(const wchar_t* url, const wchar_t* verb = L"GET");
    BOOL Connect(const char* url, const char* verb = "GET");
    // `headers`: "Name: value" lines separated by "\r\n" (a trailing ';' list
    // stays one header). TRUE when a 2xx reply arrived; its body is appended to
    // `reply`. The status of any reply is kept (GetStatusCode).
    BOOL SendRequest(const wchar_t* headers, const void* body, DWORD bodyLength, CBuf& reply);
    BOOL SendRequest(const wchar_t* headers, const void* body, DWORD bodyLength, std::string& reply);
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // A flag another thread sets to give up the exchange in hand (null: none).
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    long GetStatusCode() const { return m_status; }
    const std::string& GetError() const { return m_error; }

private:
    std::string m_url, m_verb, m_error;
    long m_status = 0;
    int m_timeoutMs = 30000;
    const std::atomic<bool>* m_cancel = nullptr;
};

// Downloads a file; the time-outs are in tenths of a second (connection, then
// the whole transfer): SetTimeouts(100, 200) allows 10 s to connect and 20 s in all.
class WebClient {
public:
    explicit WebClient(const wchar_t* userAgent = nullptr);
    explicit WebClient(const char* userAgent);
    void SetTimeouts(int connectTenths, int transferTenths);
    // TRUE when a 2xx reply was stored in `path` (folders created as needed).
    BOOL DownloadFile(const wchar_t* url, const wchar_t* path);
    // The body of a GET; TRUE on a 2xx reply.
    BOOL DownloadString(const wchar_t* url, std::string& body);
    long GetStatusCode() const { return m_status; }

private:
    std::string m_agent;
    int m_connectMs = 15000, m_totalMs = 60000;
    long m_status = 0;
};

// Progress of DownloadUrlToFile: bytes so far and the expected total (0 when
// unknown); return false to cancel.
class IDownloadProgress {
public:
    virtual ~IDownloadProgress() = default;
    virtual bool OnProgress(ULONG received, ULONG total) = 0;
};

// Downloads `url` into `fileName`, creating missing folders; `clearCache` is
// accepted (this layer keeps no URL cache). 1 done; -1 an existing read-only
// target could not be made writable; -2 the download failed or was cancelled
// (the existing file is then unchanged).
int DownloadUrlToFile(const wchar_t* url, const wchar_t* fileName, IDownloadProgress* progress = nullptr,
                      bool clearCache = false);
