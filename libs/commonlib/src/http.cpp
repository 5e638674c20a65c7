// HTTP requests and downloads over the layer's network functions.
#include "commonlib/HttpReq.h"

#include "commonlib/FileUtil.h"
#include "commonlib/Thread.h"
#include "cl_internal.h"

#include <cctype>

using commonlib::detail::Utf8;
using commonlib::detail::Wide;

namespace {

bool IsHttpUrl(const std::string& url)
{
    std::string lower;
    for (size_t i = 0; i < url.size() && i < 8; ++i)
        lower += char(std::tolower(static_cast<unsigned char>(url[i])));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// Cuts at CR and LF alike, so "A: 1\r\nB: 2" gives "A: 1", an empty piece and "B: 2". Pieces
// without a colon are dropped, which removes the empty one.
std::vector<std::string> HeaderLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (line.find(':') != std::string::npos)
            lines.push_back(line);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return lines;
}

}  // namespace

// ---- CHttpReq ---------------------------------------------------------------------------
BOOL CHttpReq::Connect(const char* url, const char* verb)
{
    // Nothing is sent here. The address and verb are kept for SendRequest, and the status and
    // error of an earlier request are cleared.
    m_url = url ? url : "";
    m_verb = verb ? verb : "";
    for (char& c : m_verb)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    m_status = 0;
    m_error.clear();
    if (!IsHttpUrl(m_url) || m_verb.empty()) {
        m_error = "not an http(s) address";
        return FALSE;
    }
    return TRUE;
}

BOOL CHttpReq::Connect(const wchar_t* url, const wchar_t* verb)
{
    // Null becomes an empty string, which the narrow overload refuses. The temporary strings live
    // until that call returns.
    return Connect(Utf8(url ? url : L"").c_str(), Utf8(verb ? verb : L"").c_str());
}

// TRUE needs a reply with a status from 200 to 299. Address and verb stay set, so the same request
// can be sent again.
BOOL CHttpReq::SendRequest(const wchar_t* headers, const void* body, DWORD bodyLength, std::string& reply)
{
    if (m_url.empty() || m_verb.empty())
        return FALSE;
    platform::sys::HttpRequest rq;
    rq.method = m_verb;
    rq.url = m_url;
    rq.headers = HeaderLines(Utf8(headers ? headers : L""));
    if (body && bodyLength)
        rq.body.assign(static_cast<const char*>(body), bodyLength);
    rq.timeoutMs = m_timeoutMs;
    rq.cancel = m_cancel;
    platform::sys::HttpResponse rs;
    bool arrived = platform::sys::HttpSend(rq, &rs);
    // Status and error are stored before the result is tested, so the caller can read them after a
    // failure as well.
    m_status = rs.status;
    m_error = rs.error;
    if (!arrived)
        return FALSE;
    if (m_status < 200 || m_status > 299) {
        m_error = "HTTP status " + std::to_string(m_status);
        return FALSE;
    }
    // The body is appended, so a caller reusing the string must empty it first. On failure `reply`
    // is left as it was.
    reply += rs.body;
    return TRUE;
}

BOOL CHttpReq::SendRequest(const wchar_t* headers, const void* body, DWORD bodyLength, CBuf& reply)
{
    // The reply is collected in a string first, so the buffer gains nothing from a failed request.
    std::string text;
    if (!SendRequest(headers, body, bodyLength, text))
        return FALSE;
    reply.Append(text.data(), text.size());
    return TRUE;
}

// ---- WebClient --------------------------------------------------------------------------
WebClient::WebClient(const wchar_t* userAgent) : m_agent(userAgent ? Utf8(userAgent) : std::string()) {}
WebClient::WebClient(const char* userAgent) : m_agent(userAgent ? userAgent : "") {}

void WebClient::SetTimeouts(int connectTenths, int transferTenths)
{
    // Arguments are tenths of a second: 50 becomes 5000 ms. Zero or less selects the defaults of
    // 15 and 60 seconds.
    m_connectMs = connectTenths > 0 ? connectTenths * 100 : 15000;
    m_totalMs = transferTenths > 0 ? transferTenths * 100 : 60000;
}

BOOL WebClient::DownloadString(const wchar_t* url, std::string& body)
{
    platform::sys::HttpRequest rq;
    rq.url = Utf8(url ? url : L"");
    if (!IsHttpUrl(rq.url))
        return FALSE;
    if (!m_agent.empty())
        rq.headers.push_back("User-Agent: " + m_agent);
    rq.connectTimeoutMs = m_connectMs;
    rq.timeoutMs = m_totalMs;
    platform::sys::HttpResponse rs;
    bool arrived = platform::sys::HttpSend(rq, &rs);
    m_status = rs.status;
    if (!arrived || m_status < 200 || m_status > 299)
        return FALSE;
    // Unlike CHttpReq::SendRequest this replaces the caller's text instead of adding to it, and
    // only after a 2xx status.
    body.swap(rs.body);
    return TRUE;
}

BOOL WebClient::DownloadFile(const wchar_t* url, const wchar_t* path)
{
    std::string body;
    // The path is tested before the download, so a missing path costs no request. The whole body
    // is held in memory and written only after success, so a failed download leaves an existing
    // file alone.
    if (!path || !*path || !DownloadString(url, body))
        return FALSE;
    return SaveToFile(path, body.data(), body.size()) ? TRUE : FALSE;
}

// ---- DownloadUrlToFile --------------------------------------------------------------------
namespace {

// Passes download progress on to the caller's sink, which it does not own and which may be null.
class ProgressForwarder : public IBindStatusCallback {
public:
    explicit ProgressForwarder(IDownloadProgress* sink) : m_sink(sink) {}
    STDMETHOD(OnProgress)(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR) override
    {
        // A sink that returns false stops the download through E_ABORT. Other status codes are not
        // passed on.
        if (m_sink && statusCode == BINDSTATUS_DOWNLOADINGDATA && !m_sink->OnProgress(progress, progressMax))
            return E_ABORT;
        return S_OK;
    }

private:
    IDownloadProgress* m_sink;
};

}  // namespace

// Returns 1 on success, -1 when a read-only target cannot be made writable, and -2 for missing
// arguments or a failed download.
int DownloadUrlToFile(const wchar_t* url, const wchar_t* fileName, IDownloadProgress* progress, bool clearCache)
{
    if (!url || !fileName || !*fileName)
        return -2;
    _tcheck_if_mkdir(fileName);
    DWORD attributes = GetFileAttributesW(fileName);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a file that does not
    // exist would look read-only.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        // The new file replaces it; a read-only one is made writable first.
        if (!SetFileAttributesW(fileName, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)))
            return -1;
    }
    ProgressForwarder forwarder(progress);
    // The forwarder lives on the stack, which is enough because URLDownloadToFileW returns only
    // when the transfer has ended.
    HRESULT hr = URLDownloadToFileW(nullptr, url, fileName, 0, &forwarder);
    return SUCCEEDED(hr) ? 1 : -2;
}
