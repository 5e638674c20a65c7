// URLDownloadToFile over libcurl: the body goes to a temporary beside the
// target, which replaces the target only after a complete 2xx transfer.
#include "urlmon.h"
#include "wincodepage.h"
#include "winerror.h"
#include "winfile.h"
#include "net_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::sys::download_impl {

// Handed to OnStartBinding. Reference counted for real: a caller may keep it
// past the download and release it later.
class Binding final : public IBinding {
public:
    std::atomic<bool> aborted{false};

    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        if (ppv)
            *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP Abort() override
    {
        aborted = true;
        return S_OK;
    }
    STDMETHODIMP Suspend() override { return E_NOTIMPL; }
    STDMETHODIMP Resume() override { return E_NOTIMPL; }
    STDMETHODIMP SetPriority(LONG) override { return S_OK; }
    STDMETHODIMP GetPriority(LONG* p) override
    {
        if (!p)
            return E_POINTER;
        *p = 0;
        return S_OK;
    }
    STDMETHODIMP GetBindResult(CLSID*, DWORD*, LPOLESTR*, DWORD*) override { return E_NOTIMPL; }

private:
    std::atomic<ULONG> refs_{1};
};

struct Download {
    IBindStatusCallback* callback = nullptr;
    Binding* binding = nullptr;
    std::wstring url;
    CURL* easy = nullptr;
    int fd = -1;
    unsigned long long received = 0;
    bool begun = false;
    bool cancelled = false;
    bool httpError = false;
    bool writeError = false;
};

ULONG Clamp(long long v)
{
    return v <= 0 ? 0 : (v > 0xFFFFFFFFLL ? ULONG(0xFFFFFFFF) : ULONG(v));
}

// Tells the callback; false when the download is to stop.
bool Report(Download* d, ULONG status, const std::wstring& text)
{
    if (d->binding->aborted) {
        d->cancelled = true;
        return false;
    }
    if (d->callback) {
        curl_off_t total = -1;
        if (d->easy)
            curl_easy_getinfo(d->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        HRESULT hr = d->callback->OnProgress(Clamp((long long)d->received), Clamp(total), status, text.c_str());
        if (FAILED(hr) || d->binding->aborted) {
            d->cancelled = true;
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += w;
        n -= size_t(w);
    }
    return true;
}

size_t OnData(char* data, size_t size, size_t count, void* user)
{
    auto* d = static_cast<Download*>(user);
    size_t n = size * count;
    if (!d->begun) {
        long code = 0;
        curl_easy_getinfo(d->easy, CURLINFO_RESPONSE_CODE, &code);
        if (code < 200 || code > 299) {
            d->httpError = true;  // an error page is not the file
            return 0;
        }
        d->begun = true;
        char* type = nullptr;
        if (curl_easy_getinfo(d->easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type &&
            !Report(d, BINDSTATUS_MIMETYPEAVAILABLE, platform::text::Utf8ToWide(type)))
            return 0;
        if (!Report(d, BINDSTATUS_BEGINDOWNLOADDATA, d->url))
            return 0;
    }
    if (!WriteAll(d->fd, data, n)) {
        d->writeError = true;
        return 0;
    }
    d->received += n;
    return Report(d, BINDSTATUS_DOWNLOADINGDATA, d->url) ? n : 0;
}

int OnTick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* d = static_cast<Download*>(user);
    if (d->binding->aborted) {
        d->cancelled = true;
        return 1;
    }
    return 0;
}

mode_t NewFileMode(const std::string& target)
{
    struct stat st;
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = mode_t(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

HRESULT FromCurl(CURLcode rc)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return INET_E_RESOURCE_NOT_FOUND;
    case CURLE_COULDNT_CONNECT:
        return INET_E_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return INET_E_CONNECTION_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return INET_E_SECURITY_PROBLEM;
    case CURLE_TOO_MANY_REDIRECTS:
        return INET_E_REDIRECT_FAILED;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return INET_E_UNKNOWN_PROTOCOL;
    case CURLE_URL_MALFORMAT:
        return INET_E_INVALID_URL;
    default:
        return INET_E_DOWNLOAD_FAILURE;
    }
}

std::wstring HostOf(const std::string& url)
{
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);  // never show credentials
    return platform::text::Utf8ToWide(host);
}

HRESULT Run(Download& d, const std::string& url, const std::string& target)
{
    std::wstring host = HostOf(url);
    if (!Report(&d, BINDSTATUS_FINDINGRESOURCE, host) || !Report(&d, BINDSTATUS_CONNECTING, host))
        return E_ABORT;

    size_t slash = target.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty())
        return E_INVALIDARG;
    std::string temp = dir + (dir == "/" ? "" : "/") + "." + base + ".part-XXXXXX";
    d.fd = ::mkstemp(temp.data());
    if (d.fd < 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return E_FAIL;
    }

    CURL* easy = curl_easy_init();
    HRESULT hr = E_FAIL;
    if (easy) {
        d.easy = easy;
        net_impl::ConfigureEasy(easy, url, 15000, true);
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &d);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnTick);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &d);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        if (Report(&d, BINDSTATUS_SENDINGREQUEST, d.url)) {
            CURLcode rc = curl_easy_perform(easy);
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            if (d.cancelled)
                hr = E_ABORT;
            else if (d.writeError)
                hr = E_FAIL;
            else if (d.httpError || (rc == CURLE_OK && (code < 200 || code > 299)))
                hr = INET_E_DOWNLOAD_FAILURE;
            else if (rc != CURLE_OK)
                hr = FromCurl(rc);
            else if ((!d.begun && !Report(&d, BINDSTATUS_BEGINDOWNLOADDATA, d.url)) ||
                     !Report(&d, BINDSTATUS_ENDDOWNLOADDATA, d.url))
                hr = E_ABORT;
            else
                hr = S_OK;
        } else {
            hr = E_ABORT;
        }
        d.easy = nullptr;
        curl_easy_cleanup(easy);
    }

    if (hr == S_OK) {
        ::fchmod(d.fd, NewFileMode(target));
        if (::fsync(d.fd) != 0 || ::close(d.fd) != 0) {
            d.fd = -1;
            hr = E_FAIL;
        } else {
            d.fd = -1;
            if (::rename(temp.c_str(), target.c_str()) != 0) {
                SetLastError(errno == EISDIR ? ERROR_ACCESS_DENIED : ERROR_CANNOT_MAKE);
                hr = E_FAIL;
            }
        }
    }
    if (d.fd >= 0)
        ::close(d.fd);
    if (hr != S_OK)
        ::unlink(temp.c_str());
    return hr;
}

} // namespace platform::sys::download_impl

HRESULT URLDownloadToFileW(LPUNKNOWN, LPCWSTR szURL, LPCWSTR szFileName, DWORD, LPBINDSTATUSCALLBACK lpfnCB)
{
    namespace dl = platform::sys::download_impl;
    namespace ni = platform::sys::net_impl;
    if (!szURL || !*szURL || !szFileName || !*szFileName)
        return E_INVALIDARG;
    std::wstring wurl(szURL);
    while (!wurl.empty() && (wurl.back() == L' ' || wurl.back() == L'\t' || wurl.back() == L'\r' || wurl.back() == L'\n'))
        wurl.pop_back();
    size_t lead = wurl.find_first_not_of(L" \t");
    wurl.erase(0, lead == std::wstring::npos ? wurl.size() : lead);
    std::string url = platform::text::WideToUtf8(wurl);
    switch (ni::CheckScheme(url)) {
    case ni::Scheme::UnknownScheme:
        return INET_E_UNKNOWN_PROTOCOL;
    case ni::Scheme::Invalid:
        return INET_E_INVALID_URL;
    case ni::Scheme::Http:
        break;
    }
    std::string target = platform::sys::NativePath(szFileName);
    if (target.empty())
        return E_INVALIDARG;
    ni::GlobalInit();

    dl::Download d;
    d.callback = lpfnCB;
    d.binding = new dl::Binding;
    d.url = wurl;
    HRESULT hr;
    if (lpfnCB) {
        lpfnCB->AddRef();
        hr = lpfnCB->OnStartBinding(0, d.binding);
        hr = FAILED(hr) ? E_ABORT : dl::Run(d, url, target);
        lpfnCB->OnStopBinding(hr, nullptr);
        lpfnCB->Release();
    } else {
        hr = dl::Run(d, url, target);
    }
    d.binding->Release();
    return hr;
}

HRESULT URLDownloadToFileA(LPUNKNOWN pCaller, LPCSTR szURL, LPCSTR szFileName, DWORD dwReserved,
                           LPBINDSTATUSCALLBACK lpfnCB)
{
    if (!szURL || !szFileName)
        return E_INVALIDARG;
    std::wstring url = platform::text::Utf8ToWide(szURL);
    std::wstring file = platform::text::Utf8ToWide(szFileName);
    return URLDownloadToFileW(pCaller, url.c_str(), file.c_str(), dwReserved, lpfnCB);
}

HRESULT UrlMkSetSessionOption(DWORD dwOption, LPVOID pBuffer, DWORD dwBufferLength, DWORD)
{
    if (dwOption != URLMON_OPTION_USERAGENT)
        return dwOption == URLMON_OPTION_USERAGENT_REFRESH ? S_OK : E_INVALIDARG;
    if (!pBuffer)
        return E_INVALIDARG;
    const char* text = static_cast<const char*>(pBuffer);
    platform::sys::net_impl::SetCurrentUserAgent(std::string(text, strnlen(text, dwBufferLength)));
    return S_OK;
}
