// WinINet's connection state and URL cache calls, plus the HTTP client that
// the rest of the program builds on (platform::sys::HttpSend).
//
// This layer keeps no URL cache: downloads always go to the network, so the
// cache is always empty (the enumeration finds nothing, deleting an entry
// finds none) and the option calls succeed without effect.
#pragma once

#include "wintypes.h"

#include <atomic>
#include <string>
#include <vector>

typedef LPVOID HINTERNET;
typedef HINTERNET* LPHINTERNET;

#define INTERNET_CONNECTION_MODEM 0x01
#define INTERNET_CONNECTION_LAN 0x02
#define INTERNET_CONNECTION_PROXY 0x04
#define INTERNET_CONNECTION_MODEM_BUSY 0x08
#define INTERNET_RAS_INSTALLED 0x10
#define INTERNET_CONNECTION_OFFLINE 0x20
#define INTERNET_CONNECTION_CONFIGURED 0x40

#define INTERNET_OPTION_REFRESH 37
#define INTERNET_OPTION_PROXY 38
#define INTERNET_OPTION_SETTINGS_CHANGED 39
#define INTERNET_OPTION_END_BROWSER_SESSION 42
#define INTERNET_OPTION_PER_CONNECTION_OPTION 75
#define INTERNET_OPTION_SUPPRESS_BEHAVIOR 81
#define INTERNET_OPTION_RESET_URLCACHE_SESSION 60

#define NORMAL_CACHE_ENTRY 0x00000001
#define STICKY_CACHE_ENTRY 0x00000004
#define EDITED_CACHE_ENTRY 0x00000008
#define TRACK_OFFLINE_CACHE_ENTRY 0x00000010
#define TRACK_ONLINE_CACHE_ENTRY 0x00000020
#define SPARSE_CACHE_ENTRY 0x00010000
#define COOKIE_CACHE_ENTRY 0x00100000
#define URLHISTORY_CACHE_ENTRY 0x00200000

typedef struct _INTERNET_CACHE_ENTRY_INFOW {
    DWORD dwStructSize;
    LPWSTR lpszSourceUrlName;
    LPWSTR lpszLocalFileName;
    DWORD CacheEntryType;
    DWORD dwUseCount;
    DWORD dwHitRate;
    DWORD dwSizeLow;
    DWORD dwSizeHigh;
    FILETIME LastModifiedTime;
    FILETIME ExpireTime;
    FILETIME LastAccessTime;
    FILETIME LastSyncTime;
    LPWSTR lpHeaderInfo;
    DWORD dwHeaderInfoSize;
    LPWSTR lpszFileExtension;
    union {
        DWORD dwReserved;
        DWORD dwExemptDelta;
    };
} INTERNET_CACHE_ENTRY_INFOW, *LPINTERNET_CACHE_ENTRY_INFOW, INTERNET_CACHE_ENTRY_INFO,
    *LPINTERNET_CACHE_ENTRY_INFO;

// TRUE with INTERNET_CONNECTION_LAN: the program treats the network as up and
// finds out otherwise from its own connections.
BOOL InternetGetConnectedState(LPDWORD lpdwFlags, DWORD dwReserved);
BOOL InternetSetOptionW(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength);
BOOL InternetQueryOptionW(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufferLength);
// NULL with ERROR_NO_MORE_ITEMS: the cache is empty.
HANDLE FindFirstUrlCacheEntryW(LPCWSTR lpszUrlSearchPattern, LPINTERNET_CACHE_ENTRY_INFOW lpFirstCacheEntryInfo,
                               LPDWORD lpcbCacheEntryInfo);
BOOL FindNextUrlCacheEntryW(HANDLE hEnumHandle, LPINTERNET_CACHE_ENTRY_INFOW lpNextCacheEntryInfo,
                            LPDWORD lpcbCacheEntryInfo);
BOOL FindCloseUrlCache(HANDLE hEnumHandle);
// FALSE with ERROR_FILE_NOT_FOUND: there is no entry to delete.
BOOL DeleteUrlCacheEntryW(LPCWSTR lpszUrlName);
#define InternetSetOption InternetSetOptionW
#define InternetQueryOption InternetQueryOptionW
#define FindFirstUrlCacheEntry FindFirstUrlCacheEntryW
#define FindNextUrlCacheEntry FindNextUrlCacheEntryW
#define DeleteUrlCacheEntry DeleteUrlCacheEntryW

namespace platform::sys {

// One HTTP(S) exchange over libcurl: TLS verified, redirects followed (up to
// 10, http/https only), the proxy taken from the environment
// (http_proxy/https_proxy/no_proxy), gzip accepted.
struct HttpRequest {
    std::string method;                // empty: GET, or POST when `body` is set
    std::string url;                   // http:// or https:// only
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    std::string contentType;           // adds "Content-Type" when set
    int timeoutMs = 30000;             // the whole exchange; 0: no limit
    int connectTimeoutMs = 15000;
    bool followRedirects = true;
    size_t maxResponseBytes = 0;       // 0: no limit; a longer answer fails
    // Called as data arrives; returning false cancels. `total` is -1 when unknown.
    bool (*progress)(void* context, long long received, long long total) = nullptr;
    void* progressContext = nullptr;
    // Set from any thread to cancel (looked at at least once a second).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    long status = 0;                   // the final HTTP status; 0 when none came
    std::string body;
    std::vector<std::string> headers;  // of the final response, "Name: value"
    std::string effectiveUrl;          // after redirects
    std::string error;                 // why the exchange failed; empty on success
    bool cancelled = false;
};

// True when a complete response (of any status) arrived.
bool HttpSend(const HttpRequest& request, HttpResponse* response);
// Shorthands: true when a response arrived; `status` gets its status.
bool HttpGet(const std::string& url, const std::vector<std::string>& headers, int timeoutMs, std::string* body,
             long* status);
bool HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
              const std::vector<std::string>& headers, int timeoutMs, std::string* response, long* status);

// The User-Agent of every request of this layer, URLDownloadToFile included.
void SetHttpUserAgent(const std::string& userAgent);
std::string HttpUserAgent();

} // namespace platform::sys
