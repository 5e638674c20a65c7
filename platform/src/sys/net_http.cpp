// The layer's HTTP client over libcurl, and the options every transfer shares.
#include "wininet.h"
#include "winerror.h"
#include "net_internal.h"

#include <cstring>
#include <strings.h>
#include <mutex>

namespace platform::sys::net_impl {

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Scheme CheckScheme(const std::string& url)
{
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return Scheme::Invalid;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
              c == '.'))
            return Scheme::Invalid;
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    if (scheme != "http" && scheme != "https")
        return Scheme::UnknownScheme;
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3)
        return Scheme::Invalid;
    return Scheme::Http;
}

namespace {
std::mutex g_netUaLock;
std::string g_netUserAgent = "Mozilla/5.0 (compatible; Vexa)";
} // namespace

std::string CurrentUserAgent()
{
    std::lock_guard<std::mutex> guard(g_netUaLock);
    return g_netUserAgent;
}

void SetCurrentUserAgent(const std::string& ua)
{
    std::lock_guard<std::mutex> guard(g_netUaLock);
    g_netUserAgent = ua;
}

// Blanks and non-ASCII bytes percent-encoded, as Windows' URL handling does
// before a request; everything else goes as the caller wrote it.
std::string EscapeUrl(const std::string& url)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

void ConfigureEasy(CURL* easy, const std::string& url, int connectTimeoutMs, bool followRedirects)
{
    curl_easy_setopt(easy, CURLOPT_URL, EscapeUrl(url).c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs > 0 ? connectTimeoutMs : 15000));
    // A transfer that stalls (under 1 byte/s for a minute) is abandoned.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    std::string ua = CurrentUserAgent();
    curl_easy_setopt(easy, CURLOPT_USERAGENT, ua.c_str());  // libcurl keeps its own copy
}

struct HttpTransfer {
    const platform::sys::HttpRequest* request;
    platform::sys::HttpResponse* response;
    CURL* easy;
    bool tooLarge = false;
};

size_t HttpWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<HttpTransfer*>(user);
    size_t n = size * count;
    const platform::sys::HttpRequest& rq = *t->request;
    if (rq.maxResponseBytes && t->response->body.size() + n > rq.maxResponseBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->response->body.append(data, n);
    if (rq.progress) {
        curl_off_t total = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (!rq.progress(rq.progressContext, (long long)t->response->body.size(), (long long)total)) {
            t->response->cancelled = true;
            return 0;
        }
    }
    return n;
}

size_t HttpHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<HttpTransfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0)
        t->response->headers.clear();  // a new response (after a redirect or 100): keep only the last
    else if (!line.empty())
        t->response->headers.push_back(std::move(line));
    return n;
}

int HttpXferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<HttpTransfer*>(user);
    if (t->request->cancel && t->request->cancel->load()) {
        t->response->cancelled = true;
        return 1;
    }
    return 0;
}

} // namespace platform::sys::net_impl

namespace platform::sys {

bool HttpSend(const HttpRequest& request, HttpResponse* response)
{
    HttpResponse local;
    HttpResponse& r = response ? *response : local;
    r = HttpResponse();
    if (net_impl::CheckScheme(request.url) != net_impl::Scheme::Http) {
        r.error = "unsupported URL: " + request.url;
        return false;
    }
    net_impl::GlobalInit();
    CURL* easy = curl_easy_init();
    if (!easy) {
        r.error = "cannot create a transfer";
        return false;
    }
    net_impl::ConfigureEasy(easy, request.url, request.connectTimeoutMs, request.followRedirects);
    if (request.timeoutMs > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));

    std::string method = request.method;
    if (method.empty())
        method = request.body.empty() ? "GET" : "POST";
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (method == "POST")
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }

    curl_slist* headers = nullptr;
    bool haveExpect = false;
    for (const std::string& h : request.headers) {
        headers = curl_slist_append(headers, h.c_str());
        if (strncasecmp(h.c_str(), "Expect:", 7) == 0)
            haveExpect = true;
    }
    if (!request.contentType.empty())
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    if (!haveExpect)
        headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    net_impl::HttpTransfer t{&request, &r, easy};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, net_impl::HttpWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, net_impl::HttpHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, net_impl::HttpXferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    CURLcode rc = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        r.effectiveUrl = effective;
    r.status = status;
    if (rc != CURLE_OK) {
        if (r.cancelled)
            r.error = "cancelled";
        else if (t.tooLarge)
            r.error = "response too large";
        else
            r.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return rc == CURLE_OK;
}

bool HttpGet(const std::string& url, const std::vector<std::string>& headers, int timeoutMs, std::string* body,
             long* status)
{
    HttpRequest rq;
    rq.url = url;
    rq.headers = headers;
    rq.timeoutMs = timeoutMs;
    HttpResponse rs;
    bool ok = HttpSend(rq, &rs);
    if (body)
        *body = std::move(rs.body);
    if (status)
        *status = rs.status;
    return ok;
}

bool HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
              const std::vector<std::string>& headers, int timeoutMs, std::string* response, long* status)
{
    HttpRequest rq;
    rq.method = "POST";
    rq.url = url;
    rq.body = body;
    rq.contentType = contentType;
    rq.headers = headers;
    rq.timeoutMs = timeoutMs;
    HttpResponse rs;
    bool ok = HttpSend(rq, &rs);
    if (response)
        *response = std::move(rs.body);
    if (status)
        *status = rs.status;
    return ok;
}

void SetHttpUserAgent(const std::string& userAgent)
{
    net_impl::SetCurrentUserAgent(userAgent);
}

std::string HttpUserAgent()
{
    return net_impl::CurrentUserAgent();
}

} // namespace platform::sys
