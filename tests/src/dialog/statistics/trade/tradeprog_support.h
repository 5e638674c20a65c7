// The trade settings under test: a home folder of their own, a user, a local trade service
// (broker page, logos, zips) and the message boxes recorded and answered.
#pragma once

#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/Zip.h"
#include "dialog/statistics/trade/DlgTradeDownload.h"
#include "dialog/statistics/trade/DlgTradeSetting.h"
#include "dialog/statistics/trade/DlgTradeSettingData.h"
#include "dialog/statistics/trade/DlgTradeSetup.h"
#include "dialog/statistics/trade/TradeItem.h"
#include "platform_test.h"
#include "damagedfile.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tradetest {

namespace fs = std::filesystem;

inline std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }
// Goes through UTF-8 because a POSIX path is a plain byte string; Chinese file names keep their
// bytes.
inline fs::path P(const CString& s) { return fs::path(U8(s)); }

// A file that cannot be opened gives an empty string, not an error, so callers that care must
// check for it.
inline std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives 64 lower-case digits, two for each of the 32 digest bytes, high half first: the byte 0x9f
// becomes "9f".
inline std::string Sha256Hex(const std::string& bytes)
{
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : d) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// A zip holding the given files (relative name -> content).
inline std::string MakeZip(const fs::path& work, const std::map<std::string, std::string>& files)
{
    // Numbers the calls across the whole process, so a second zip made in the same work folder
    // gets zipsrc2 and z2.zip and does not pick up files of the first.
    static int n = 0;
    const fs::path dir = work / ("zipsrc" + std::to_string(++n));
    fs::create_directories(dir);
    std::vector<std::wstring> names;
    for (const auto& [name, text] : files) {
        // A name may contain folders, as "bin/trade.sh" does, so its parent has to exist before
        // the file is opened.
        fs::create_directories((dir / name).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // disk before the packing starts.
        std::ofstream(dir / name, std::ios::binary) << text;
        names.push_back(CString(CA2W(name.c_str(), CP_UTF8)).GetString());
    }
    const fs::path zip = work / ("z" + std::to_string(n) + ".zip");
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. After
    // a failed packing the caller still gets whatever ReadAll finds.
    EXPECT_TRUE(CMyZip::Zip_PackFiles(CString(zip.c_str()), CString(dir.c_str()), names));
    return ReadAll(zip);
}

// A small picture, as the service's logos (one the program ships).
inline std::string PngBytes()
{
    return ReadAll(P(CPathFactory::GetResourcePath()) / "images" / "Broker" / "tradeExit.png");
}

class UserCenter : public apptest::StubCenter {
public:
    // The same name is written out in ConfigFile and ProgramFolder below; change all three
    // together, or the tests look in another user's folder.
    CString GetUserName() const override { return L"ann"; }
};

struct NoRestartApp : CPlexarApp {
    // Does nothing, so a restart asked for through this override cannot replace the running test
    // process.
    void RestartSelf() override {}
};

// The service's answers by path (the query left out); anything else is a 404.
struct Service {
    // Guards replies, which a test may change through Set while the server is asking Answer for a
    // reply.
    std::mutex lock;
    std::map<std::string, testhttp::Reply> replies;
    // A second call for the same path replaces the earlier reply.
    void Set(const std::string& path, const std::string& body, int holdMs = 0)
    {
        std::lock_guard<std::mutex> g(lock);
        testhttp::Reply r;
        r.body = body;
        r.contentType = "application/octet-stream";
        r.holdMs = holdMs;
        replies[path] = r;
    }
    testhttp::Reply Answer(const testhttp::Request& rq)
    {
        const std::string path = rq.path.substr(0, rq.path.find('?'));
        std::lock_guard<std::mutex> g(lock);
        auto it = replies.find(path);
        // The reply is copied out while the lock is still held, so a later Set cannot change it
        // under the caller.
        if (it != replies.end())
            return it->second;
        testhttp::Reply r;
        r.status = 404;
        r.body = "not here";
        r.contentType = "text/plain";
        return r;
    }
};

// Members are destroyed in reverse order, and the fixture relies on it: server is declared after
// service, so it goes first and its handler cannot reach a service that is already gone.
struct TradeFixture : ::testing::Test {
    NoRestartApp app;
    UserCenter center;
    fs::path home;
    Service service;
    testhttp::LocalHttpServer server{[this](const testhttp::Request& rq) { return service.Answer(rq); }};
    std::vector<std::wstring> boxes;   // the texts of the message boxes shown
    // Read when a box is shown, not when the sink is set, so a test can change the answer between
    // two boxes.
    int answer = IDOK;                 // how they are answered
    app_services::TipsBoxSink oldSink;

    void SetUp() override
    {
        home = apptest::UseTestHome("tradeprog");
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &center;
        CEtcXmlConfig::Instance()->Reload();
        CUrlConfig::Instance()->SetUrl(L"tradeDownload", CString(server.WUrl("/dl").c_str()));
        CUrlConfig::Instance()->SetUrl(L"tradeSet", CString(server.WUrl("/brokers.html").c_str()));
        // The sink holds this fixture's address and therefore has to be taken out again in
        // TearDown.
        oldSink = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return answer;
        });
    }
    void TearDown() override
    {
        app_services::SetTipsBoxSink(oldSink);
        CUrlConfig::Instance()->SetUrl(L"tradeDownload", L"");
        CUrlConfig::Instance()->SetUrl(L"tradeSet", L"");
        // Handles messages still waiting while the document still has its center; boxes they raise
        // go to the restored sink.
        platform::test::Pump();
        // center is declared after app and so is destroyed before it. The document must not keep
        // its address.
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        CEtcXmlConfig::Instance()->Reload();
        apptest::RemoveTestHome(home);
    }

    // A program the service offers: its zip (served under /dl/<code>/<zip>) and description.
    std::string Offer(const std::string& code, const std::string& zipBytes, const std::string& sha = "",
                      const std::string& run = "bin/trade.sh", const std::string& broker = "测试证券",
                      int holdMs = 0)
    {
        // Only the zip is held back by holdMs; the logo is answered without delay. For the code
        // "A" the paths are /dl/A/A.zip and /dl/logo/A.png.
        service.Set("/dl/" + code + "/" + code + ".zip", zipBytes, holdMs);
        service.Set("/dl/logo/" + code + ".png", PngBytes());
        // The texts are spliced in without escaping, so the arguments must contain no quotes or
        // backslashes. An empty sha stands for the zip's true checksum; passing another value
        // describes a zip that does not match.
        return R"({"StrBrokerName":")" + broker + R"(","StrAppName":"独立交易","StrShortcut":")" + code +
               R"(","iType":"1","StrRun":")" + run + R"(","StrUrl":")" + code + R"(.zip","StrLogo":")" + code +
               R"(.png","StrSha256":")" + (sha.empty() ? Sha256Hex(zipBytes) : sha) + R"("})";
    }
    std::string GoodZip(const std::string& run = "bin/trade.sh")
    {
        return MakeZip(home / "work", {{run, "#!/bin/sh\necho trade\n"}, {"readme.txt", "说明"}});
    }
    // The page of the download page asks for a program, as the web bridge hands it on.
    static void Ask(CDlgTradeSetting& dlg, const std::string& json)
    {
        // The message carries a bare pointer into json. That works because SendMessage returns
        // after the handler has run; a posted message would find the text gone.
        dlg.GetDownloadPage()->SendMessage(CDlgTradeDownload::kMsgTradeAppDownload, WPARAM(json.c_str()), 0);
    }
    // Pumps until done() or 20 s passed.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        // The steady clock keeps the limit at 20 s even if the system time is changed meanwhile.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            platform::test::Pump();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Waits until no card downloads and the page is idle.
    static bool WaitIdle(CDlgTradeSetting& dlg)
    {
        CDlgTradeSetup* page = dlg.GetSetupPage();
        // The cards are asked for anew on every round, since the list may change while messages
        // are pumped.
        return PumpUntil([page] {
            for (CDlgTradeSettingData* c : page->GetCards())
                if (c->IsDownloading())
                    return false;
            return page->IsIdle();
        });
    }
    CString StoredPath()
    {
        // Reloads first, so that the answer comes from what was stored and not from values already
        // in memory.
        CEtcXmlConfig::Instance()->Reload();
        CString path;
        CEtcXmlConfig::Instance()->ReadEtcConfig(L"TBWnd", L"trade", nullptr, path);
        return path;
    }
    fs::path ConfigFile() { return P(CPathFactory::GetUserTradeCfgFileFullName(L"ann")); }
    fs::path ProgramFolder(const char* code) { return P(trade_prog::ProgramFolder(L"ann", CString(code))); }
    std::vector<std::string> ShortcutsOf(CDlgTradeSetting& dlg)
    {
        std::vector<std::string> r;
        // The default program is marked with a star, so a list may read "A*", "B", and one
        // comparison covers both order and default.
        for (CDlgTradeSettingData* c : dlg.GetSetupPage()->GetCards())
            r.push_back(U8(c->Item().shortcut) + (c->Item().isDefault ? "*" : ""));
        return r;
    }
    size_t RequestsFor(const std::string& prefix)
    {
        size_t n = 0;
        // rfind with position 0 matches at the start only. The prefix "/dl/A" would also count
        // "/dl/AB/", so end a code with its slash.
        for (const auto& rq : server.Requests())
            n += rq.path.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // A configuration file listing these downloaded programs (the first the default).
    void WriteConfig(const std::vector<std::string>& codes)
    {
        // Writes the list alone and creates no program folders. Codes go in unescaped and must be
        // plain XML text.
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA>\n<trade>\n";
        for (size_t i = 0; i < codes.size(); ++i)
            xml += "<tradeItem brokerName=\"券商" + codes[i] + "\" appName=\"交易\" shortcut=\"" + codes[i] +
                   "\" type=\"1\" run=\"t.sh\" url=\"" + codes[i] + ".zip\" logo=\"\" default=\"" +
                   (i == 0 ? "1" : "0") + "\" isDownload=\"1\"/>\n";
        xml += "</trade>\n</XMLDATA>\n";
        fs::create_directories(ConfigFile().parent_path());
        std::ofstream(ConfigFile(), std::ios::binary) << xml;
    }
};

}  // namespace tradetest
