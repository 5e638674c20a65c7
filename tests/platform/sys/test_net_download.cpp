// URLDownloadToFile and the HTTP client against a local server: progress,
// cancel, HTTP errors and refused schemes, and that a failed download never
// replaces the file that was there.
#include "urlmon.h"
#include "wininet.h"
#include "winerror.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a repeatable text of capital letters. The i * 7 term repeats every 26 bytes, and i / 251
// shifts it by one letter every 251 bytes, so lost or swapped blocks are likely to show in a
// comparison. For example, s[1] is 'H' (7), and s[251] is 'Q' (1758 % 26 = 16) where the plain
// pattern would give 'P'.
std::string Payload(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char('A' + (i * 7 + i / 251) % 26);
    return s;
}

// 262144 bytes, large enough that the progress test can expect more than one data report.
const std::string kBody = Payload(256 * 1024);

// Answers by path alone. Paths that set no status keep the default of Reply, and unknown paths get
// a 404 with a body, so the tests can tell whether an error page was taken for the file.
testhttp::Reply Route(const testhttp::Request& rq)
{
    testhttp::Reply r;
    r.contentType = "application/octet-stream";
    if (rq.path == "/file") {
        r.body = kBody;
    } else if (rq.path == "/redirect") {
        r.status = 302;
        r.extraHeaders = "Location: /file\r\n";
    } else if (rq.path == "/empty") {
        r.body = "";
    } else if (rq.path == "/echo") {
        // Joins method, content type and body into one string, so a single comparison checks all
        // three.
        r.body = rq.method + "|" + rq.Header("content-type") + "|" + rq.body;
        r.contentType = "text/plain";
    } else if (rq.path == "/agent") {
        r.body = rq.Header("user-agent");
    } else if (rq.path == "/redirect-ftp") {
        r.status = 302;
        r.extraHeaders = "Location: ftp://127.0.0.1/file\r\n";
    } else {
        r.status = 404;
        r.body = "<html>not found</html>";
    }
    return r;
}

// Records everything the download tells its callback; can cancel.
struct Recorder : IBindStatusCallback {
    // One OnProgress call. The text is copied into a string, so it can be examined after the
    // download has returned.
    struct Call {
        ULONG progress, max, status;
        std::wstring text;
    };
    std::vector<Call> calls;
    // Recorders live on the stack, so Release only counts and never deletes. After a download the
    // count must be back at 0.
    int refs = 0;
    int starts = 0, stops = 0;
    // Neither S_OK nor one of the errors the tests expect, so a download that never calls
    // OnStopBinding is noticed.
    HRESULT stopResult = 1;
    // Kept without AddRef, and used only from OnProgress while the download is running.
    IBinding* binding = nullptr;
    // Cancel at the n-th DOWNLOADINGDATA: by returning E_ABORT, or through IBinding::Abort.
    int cancelAt = -1;
    bool abortThroughBinding = false;
    int downloading = 0;

    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--refs); }
    STDMETHODIMP OnStartBinding(DWORD, IBinding* pib) override
    {
        ++starts;
        binding = pib;
        return S_OK;
    }
    STDMETHODIMP OnStopBinding(HRESULT hr, LPCWSTR) override
    {
        ++stops;
        stopResult = hr;
        return S_OK;
    }
    STDMETHODIMP OnProgress(ULONG p, ULONG max, ULONG status, LPCWSTR text) override
    {
        // A null text is stored as an empty string, because a wstring cannot be built from a null
        // pointer.
        calls.push_back({p, max, status, text ? text : L""});
        // The counter moves only for data reports, since && skips the increment for any other
        // status. Counting starts at 1, so the default cancelAt of -1 never matches.
        if (status == BINDSTATUS_DOWNLOADINGDATA && ++downloading == cancelAt) {
            if (!abortThroughBinding)
                return E_ABORT;
            // S_OK is still returned after this, so Abort alone has to stop the download.
            binding->Abort();
        }
        return S_OK;
    }
    bool Saw(ULONG status) const
    {
        for (const Call& c : calls)
            if (c.status == status)
                return true;
        return false;
    }
};

class NetDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vexa-netdl-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // Widens byte by byte, which is right only for ASCII; the names used in these tests all are.
    std::wstring WPath(const std::string& name) const
    {
        std::string p = Path(name);
        return std::wstring(p.begin(), p.end());
    }
    // A file that cannot be opened reads as an empty string, just like an empty file; Entries()
    // tells the two apart.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Write(const std::string& path, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is on file
        // before the download starts.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Names in the folder: a failed download must not leave its temporary behind.
    std::vector<std::string> Entries() const
    {
        // readdir gives names in no fixed order. The tests compare only lists with one name; a
        // longer list would need sorting first.
        std::vector<std::string> names;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

    // The test framework builds a new fixture for each test, so each has its own server and
    // folder.
    testhttp::LocalHttpServer server_{Route};
    std::string dir_;
};

TEST_F(NetDownload, WritesFileAndReportsProgress)
{
    Recorder cb;
    // With a null callback in place of &cb the same call works without reports, as other tests
    // here do.
    HRESULT hr = URLDownloadToFileW(nullptr, server_.WUrl("/file").c_str(), WPath("quote.dat").c_str(), 0, &cb);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(Read(Path("quote.dat")), kBody);
    EXPECT_EQ(Entries(), std::vector<std::string>{"quote.dat"});

    EXPECT_EQ(cb.starts, 1);
    EXPECT_EQ(cb.stops, 1);
    EXPECT_EQ(cb.stopResult, S_OK);
    EXPECT_EQ(cb.refs, 0) << "AddRef and Release must balance";
    ASSERT_FALSE(cb.calls.empty());
    EXPECT_TRUE(cb.Saw(BINDSTATUS_CONNECTING));
    EXPECT_TRUE(cb.Saw(BINDSTATUS_BEGINDOWNLOADDATA));
    // The last report must be the end of the data, with progress equal to the total.
    EXPECT_EQ(cb.calls.back().status, ULONG(BINDSTATUS_ENDDOWNLOADDATA));
    EXPECT_EQ(cb.calls.back().progress, kBody.size());
    EXPECT_EQ(cb.calls.back().max, kBody.size());
    // Several data reports, never going backwards, each with the total size.
    ULONG last = 0;
    int data = 0;
    for (const auto& c : cb.calls)
        if (c.status == BINDSTATUS_DOWNLOADINGDATA) {
            ++data;
            EXPECT_GE(c.progress, last);
            EXPECT_EQ(c.max, kBody.size());
            EXPECT_EQ(c.text, server_.WUrl("/file"));
            last = c.progress;
        }
    EXPECT_GT(data, 1);
}

TEST_F(NetDownload, ReplacesAnExistingFileAndKeepsItsMode)
{
    Write(Path("old.dat"), "old");
    // A mode that a newly created file would not normally get: with the common umask of 022 it
    // would be 0644. Finding 0640 afterwards therefore means that it was carried over.
    chmod(Path("old.dat").c_str(), 0640);
    ASSERT_EQ(URLDownloadToFileW(nullptr, server_.WUrl("/file").c_str(), WPath("old.dat").c_str(), 0, nullptr), S_OK);
    EXPECT_EQ(Read(Path("old.dat")), kBody);
    struct stat st;
    ASSERT_EQ(stat(Path("old.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(NetDownload, FollowsRedirectsAndTakesBackslashPaths)
{
    mkdir(Path("sub").c_str(), 0755);
    // The literal holds two backslashes, so the target ends in sub\\got.dat. Both must act as
    // separators for the file to turn up as sub/got.dat.
    std::wstring target = WPath("sub") + L"\\\\got.dat";
    ASSERT_EQ(URLDownloadToFileW(nullptr, server_.WUrl("/redirect").c_str(), target.c_str(), 0, nullptr), S_OK);
    EXPECT_EQ(Read(Path("sub/got.dat")), kBody);
}

TEST_F(NetDownload, EmptyBodyMakesAnEmptyFile)
{
    // Old content is put there first, so an empty result shows that the file was really replaced.
    Write(Path("e.dat"), "previous");
    Recorder cb;
    ASSERT_EQ(URLDownloadToFileW(nullptr, server_.WUrl("/empty").c_str(), WPath("e.dat").c_str(), 0, &cb), S_OK);
    EXPECT_EQ(Read(Path("e.dat")), "");
    EXPECT_EQ(cb.calls.back().status, ULONG(BINDSTATUS_ENDDOWNLOADDATA));
}

// One way of cancelling. The name becomes part of the test's name, so it may contain only letters,
// digits and underscores.
struct CancelCase {
    const char* name;
    bool throughBinding;
};

class NetDownloadCancel : public NetDownload, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(NetDownloadCancel, KeepsTheOldFile)
{
    Write(Path("keep.dat"), "old content");
    Recorder cb;
    // The first data report is let through, so the cancel arrives when the transfer is already
    // under way.
    cb.cancelAt = 2;
    cb.abortThroughBinding = GetParam().throughBinding;
    HRESULT hr = URLDownloadToFileW(nullptr, server_.WUrl("/file").c_str(), WPath("keep.dat").c_str(), 0, &cb);
    EXPECT_EQ(hr, E_ABORT);
    EXPECT_EQ(cb.stopResult, E_ABORT);
    // The counter would reach 3 if another data report followed the cancelled one.
    EXPECT_EQ(cb.downloading, 2) << "no progress after the cancel";
    EXPECT_EQ(Read(Path("keep.dat")), "old content");
    EXPECT_EQ(Entries(), std::vector<std::string>{"keep.dat"});
}

INSTANTIATE_TEST_SUITE_P(Ways, NetDownloadCancel,
                         ::testing::Values(CancelCase{"ReturnAbort", false}, CancelCase{"BindingAbort", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetDownload, HttpErrorKeepsTheOldFile)
{
    Write(Path("keep.dat"), "old content");
    Recorder cb;
    HRESULT hr = URLDownloadToFileW(nullptr, server_.WUrl("/nothing-here").c_str(), WPath("keep.dat").c_str(), 0, &cb);
    EXPECT_EQ(hr, INET_E_DOWNLOAD_FAILURE);
    EXPECT_EQ(cb.stopResult, INET_E_DOWNLOAD_FAILURE);
    EXPECT_FALSE(cb.Saw(BINDSTATUS_DOWNLOADINGDATA)) << "an error page is not reported as the file";
    EXPECT_EQ(Read(Path("keep.dat")), "old content");
    EXPECT_EQ(Entries(), std::vector<std::string>{"keep.dat"});
}

TEST_F(NetDownload, RefusesOtherSchemes)
{
    Write(Path("keep.dat"), "old content");
    struct {
        const wchar_t* url;
        HRESULT want;
    } cases[] = {
        {L"ftp://127.0.0.1/file", INET_E_UNKNOWN_PROTOCOL},
        {L"file:///etc/passwd", INET_E_UNKNOWN_PROTOCOL},
        {L"no scheme at all", INET_E_INVALID_URL},
    };
    // A fresh Recorder for each URL. No progress call at all means that the URL was turned down
    // before any connecting was reported.
    for (const auto& c : cases) {
        Recorder cb;
        EXPECT_EQ(URLDownloadToFileW(nullptr, c.url, WPath("keep.dat").c_str(), 0, &cb), c.want);
        EXPECT_TRUE(cb.calls.empty());
        EXPECT_EQ(cb.refs, 0);
    }
    // A redirect may not lead to another scheme either.
    EXPECT_TRUE(FAILED(URLDownloadToFileW(nullptr, server_.WUrl("/redirect-ftp").c_str(), WPath("keep.dat").c_str(),
                                          0, nullptr)));
    EXPECT_EQ(Read(Path("keep.dat")), "old content");
    // Checked once after all the refusals, since none of them may change the file or leave another
    // one beside it.
    EXPECT_EQ(Entries(), std::vector<std::string>{"keep.dat"});
}

TEST_F(NetDownload, UnreachableServerFails)
{
    // A port that was free a moment ago: nothing listens there.
    int port;
    {
        testhttp::LocalHttpServer gone(Route);
        port = gone.Port();
    }
    std::wstring url = L"http://127.0.0.1:" + std::to_wstring(port) + L"/file";
    Write(Path("keep.dat"), "old content");
    EXPECT_EQ(URLDownloadToFileW(nullptr, url.c_str(), WPath("keep.dat").c_str(), 0, nullptr), INET_E_CANNOT_CONNECT);
    EXPECT_EQ(Read(Path("keep.dat")), "old content");
}

TEST_F(NetDownload, MissingFolderFailsWithoutTouchingTheServer)
{
    // An unchanged count afterwards shows that the missing folder was noticed before any request
    // was sent.
    size_t before = server_.Count();
    EXPECT_EQ(URLDownloadToFileW(nullptr, server_.WUrl("/file").c_str(), WPath("no/such/dir/f.dat").c_str(), 0,
                                 nullptr),
              E_FAIL);
    EXPECT_EQ(server_.Count(), before);
}

// ---- the HTTP client ----

TEST_F(NetDownload, HttpGetAndPost)
{
    std::string body;
    long status = 0;
    ASSERT_TRUE(platform::sys::HttpGet(server_.Url("/file"), {}, 10000, &body, &status));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, kBody);

    // An error status is still a response.
    ASSERT_TRUE(platform::sys::HttpGet(server_.Url("/missing"), {}, 10000, &body, &status));
    EXPECT_EQ(status, 404);

    // Includes raw bytes above 0x7F, which must reach the server unchanged; the echo below proves
    // it.
    std::string posted = "code=600000&name=\xe6\xb5\xa6\xe5\x8f\x91";
    ASSERT_TRUE(platform::sys::HttpPost(server_.Url("/echo"), posted, "application/x-www-form-urlencoded", {},
                                        10000, &body, &status));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "POST|application/x-www-form-urlencoded|" + posted);
}

TEST_F(NetDownload, HttpSendHeadersRedirectsAndAgent)
{
    platform::sys::HttpRequest rq;
    rq.url = server_.Url("/redirect");
    platform::sys::HttpResponse rs;
    ASSERT_TRUE(platform::sys::HttpSend(rq, &rs));
    EXPECT_EQ(rs.status, 200);
    // The address after the redirect, not the one that was asked for.
    EXPECT_EQ(rs.effectiveUrl, server_.Url("/file"));
    bool sawLength = false;
    // Looks for the exact line "Content-Length: 262144", which belongs to the reply for /file and
    // not to the redirect before it.
    for (const auto& h : rs.headers)
        sawLength = sawLength || h == "Content-Length: " + std::to_string(kBody.size());
    EXPECT_TRUE(sawLength) << "headers are the final response's";

    // The agent is a setting shared by all requests, so the old one is kept and put back at the
    // end.
    std::string old = platform::sys::HttpUserAgent();
    platform::sys::SetHttpUserAgent("VexaTest/2.0 (\xe6\xb5\x8b)");
    rq.url = server_.Url("/agent");
    ASSERT_TRUE(platform::sys::HttpSend(rq, &rs));
    EXPECT_EQ(rs.body, "VexaTest/2.0 (\xe6\xb5\x8b)");
    platform::sys::SetHttpUserAgent(old);
}

TEST_F(NetDownload, HttpSendCancelAndLimits)
{
    platform::sys::HttpRequest rq;
    rq.url = server_.Url("/file");
    int calls = 0;
    // Returning false cancels. The lambda captures nothing and reaches the counter through
    // progressContext. calls must end at 1, so the very first report already has to carry the full
    // size of 262144, and none may follow the cancel.
    rq.progress = [](void* ctx, long long, long long total) {
        ++*static_cast<int*>(ctx);
        return total != (long long)kBody.size();  // cancel at once when the size is known
    };
    rq.progressContext = &calls;
    platform::sys::HttpResponse rs;
    EXPECT_FALSE(platform::sys::HttpSend(rq, &rs));
    EXPECT_TRUE(rs.cancelled);
    EXPECT_EQ(calls, 1);

    platform::sys::HttpRequest big;
    big.url = server_.Url("/file");
    // Far below the 262144 bytes of the reply, so the request must fail with an error text instead
    // of returning a shortened body.
    big.maxResponseBytes = 1000;
    EXPECT_FALSE(platform::sys::HttpSend(big, &rs));
    EXPECT_FALSE(rs.error.empty());

    platform::sys::HttpRequest ftp;
    ftp.url = "ftp://127.0.0.1/x";
    EXPECT_FALSE(platform::sys::HttpSend(ftp, &rs));
    // rs has been through the earlier requests, so 0 also shows that no status is left over from
    // them.
    EXPECT_EQ(rs.status, 0);
}

TEST(NetWinInet, CacheIsEmptyAndOptionsSucceed)
{
    DWORD flags = 0;
    EXPECT_TRUE(InternetGetConnectedState(&flags, 0));
    EXPECT_TRUE(flags & INTERNET_CONNECTION_LAN);
    EXPECT_TRUE(InternetSetOptionW(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0));
    EXPECT_TRUE(InternetSetOptionW(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0));

    // The walk a program does to clear cached copies ends at once, as "no more items".
    std::vector<BYTE> buffer(4096);
    // Passed by address: the call takes the buffer's size in bytes through it.
    DWORD size = DWORD(buffer.size());
    auto* entry = reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(buffer.data());
    HANDLE h = FindFirstUrlCacheEntryW(nullptr, entry, &size);
    EXPECT_EQ(h, nullptr);
    // Read directly after the failing call, because a later call may overwrite the thread's last
    // error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
    EXPECT_FALSE(DeleteUrlCacheEntryW(L"http://example.com/a.png"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

} // namespace
