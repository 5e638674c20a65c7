// The frame's timers: the action of every timer id, the news-server poll and its timeout on
// the layer's clock, the update check's reading of the command line, the start of the update
// program (a missing one reported, a running one not started again) and the usage records.
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptimizeServer.h"
#include "config/ConfigManager.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string Utf8(const CString& s)
{
    return std::string(CW2A(s.GetString(), CP_UTF8));
}

// News servers whose connection state the test sets; every call is logged.
struct FakeNewsComm : CNewsComm {
    Log* log = nullptr;
    int connected = 0;
    void GetConnectStatus(int& iConnected, CString& StrText, int& a, int& b) const override
    {
        log->push_back("status");
        iConnected = connected;
        StrText = L"x";
        a = b = 0;
    }
    void FillServerState(CNewsServerState& State) const override
    {
        log->push_back("fill");
        State.m_bConnected = connected != 0;
    }
};

struct FakeNewsClient : CNewsClient {
    Log* log = nullptr;
    std::vector<CNewsComm*> comms;
    void Connect(int iFlag) override { log->push_back("connect " + std::to_string(iFlag)); }
    void Disconnect() override { log->push_back("disconnect"); }
    void GetNewsComms(CArray<CNewsComm*, CNewsComm*>& a) const override
    {
        log->push_back("comms");
        a.RemoveAll();
        for (CNewsComm* p : comms)
            a.Add(p);
    }
};

struct FakeAuth : CAuthClientHolder {
    Log* log = nullptr;
    bool loaded = true;
    bool authorised = true;  // the hourly check's answer
    CLoginUser* user = nullptr;
    // Not logged: the caption asks it whenever it paints.
    bool IsLoaded() const override { return loaded; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override
    {
        log->push_back("auth user");
        return user;
    }
    BOOL Login(const CString&, const CString&) override { return FALSE; }
    void Logout() override { log->push_back("auth logout"); }
    void OnTimerTick() override { log->push_back("auth tick"); }
    bool CheckAuthorization() override
    {
        log->push_back("auth check");
        return authorised;
    }
};

struct StartCall {
    std::wstring app, cmd, dir;
};

// A frame whose news client, authentication client, command line and program starts are
// the test's; the hooks of later subsystems write to the log.
class TimerFrame : public CMainFrame {
public:
    Log log;
    FakeNewsClient* news = nullptr;
    FakeAuth* auth = nullptr;
    CString commandLine = L"vexa";
    bool realStart = false;    // start programs for real
    bool startResult = true;   // otherwise: what a start answers
    std::vector<StartCall> starts;

    using CMainFrame::m_mapRecentUsed;
    using CMainFrame::m_uNewsPollCount;
    using CMainFrame::ClearRecentUsedList;
    void Tick(UINT_PTR id) { SendMessage(WM_TIMER, id, 0); }

protected:
    CNewsClient* GetNewsClient() const override { return news; }
    CAuthClientHolder* GetAuthClient() const override { return auth; }
    CString GetProgramCommandLine() const override { return commandLine; }
    void OnQuoteRecorderTimer(UINT_PTR id) override { log.push_back("recorder " + std::to_string(id)); }
    void RequestMarketState(CAbsCenterManager* p) override { log.push_back(p ? "market-state" : "market-state null"); }
    bool StartProgram(const CString& a, const CString& c, const CString& d) override
    {
        starts.push_back({a.GetString(), c.GetString(), d.GetString()});
        log.push_back("start");
        return realStart ? CMainFrame::StartProgram(a, c, d) : startResult;
    }
};

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Boxes and toasts, recorded.
struct Shown {
    Shown()
    {
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring caption, int type, bool,
                                                     std::wstring) {
            boxes.push_back(text);
            captions.push_back(caption);
            types.push_back(type);
            return IDOK;
        });
        oldToast = app_services::SetToastSink(
            [this](HWND, HWND, std::vector<std::wstring> texts, int kind, bool, int ms, bool) {
                for (auto& t : texts)
                    toasts.push_back(t);
                toastKinds.push_back(kind);
                toastMs.push_back(ms);
            });
    }
    ~Shown()
    {
        app_services::SetTipsBoxSink(oldBox);
        app_services::SetToastSink(oldToast);
    }
    app_services::TipsBoxSink oldBox;
    app_services::ToastSink oldToast;
    std::vector<std::wstring> boxes, captions, toasts;
    std::vector<int> types, toastKinds, toastMs;
};

struct FrozenClock {
    FrozenClock() { platform::test::FreezeClock(true); }
    ~FrozenClock() { platform::test::FreezeClock(false); }
};

std::set<UINT_PTR> TakeDueTimers(HWND h)
{
    std::set<UINT_PTR> ids;
    MSG m;
    while (::PeekMessageW(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE))
        ids.insert(m.wParam);
    return ids;
}

CString CurrentDir()
{
    wchar_t buf[4096] = {};
    ::GetCurrentDirectoryW(4096, buf);
    return buf;
}

struct TimerFixture : ::testing::Test {
    void SetUp() override
    {
        app.m_pDocument = new CPlexarDoc;
        ASSERT_TRUE(app.m_pDocument->AcquireCenterManager());
        real = app.m_pDocument->m_pAbsCenterManager;
        real->Logout();
        real->SetNotifyWnd(nullptr);
        frame = new TimerFrame;
        news.log = &frame->log;
        auth.log = &frame->log;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        hFrame = frame->GetSafeHwnd();
        app.m_pMainWnd = frame;
        platform::test::Pump();
    }
    void TearDown() override
    {
        CConfigManager::Instance()->SetProgramPath(CConfigManager::EProgram::Update, CString());
        if (COptimizeServer::Instance()->GetOwner() == hFrame)
            COptimizeServer::Instance()->SetOwner(nullptr);
        if (::IsWindow(hFrame))
            frame->DestroyWindow();  // the frame deletes itself
        app.m_pMainWnd = nullptr;
        MSG m;
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        real->Logout();
        real->SetNotifyWnd(nullptr);
    }
    void UseFakes()
    {
        frame->news = &news;
        frame->auth = &auth;
    }

    NoRestartApp app;
    CAbsCenterManager* real = nullptr;
    FakeNewsClient news;
    FakeAuth auth;
    TimerFrame* frame = nullptr;
    HWND hFrame = nullptr;
};

// ---- the update check's command line ---------------------------------------------------------

TEST(UpdateArguments, SecondArgumentDecidesWhetherTheUpdateProgramStarts)
{
    using E = CMainFrame::EUpdateArgs;
    const int64_t today = 19800;
    struct Case {
        std::wstring line;
        E expected;
    };
    const std::wstring longZeros(254, L'0');
    const Case cases[] = {
        {L"vexa", E::Skip},
        {L"vexa \"\" x1-0-5", E::Skip},                 // the second argument is empty
        {L"vexa x1-1-19794", E::Skip},                  // six days after D
        {L"vexa x1-1-19793", E::Start},                 // seven days
        {L"vexa x1-1-19801", E::Start},                 // D in the future wraps round
        {L"vexa x1-0-19800", E::Start},                 // B 0: the day does not matter
        {L"vexa x0-1-1", E::Skip},                      // A 0
        {L"vexa x1-1", E::Skip},                        // two parts
        {L"vexa x", E::Skip},
        {L"vexa 11-1-1-junk", E::Start},                // parts after the third are not read
        {L"vexa xa-1-1", E::Malformed},
        {L"vexa x1--5", E::Malformed},                  // an empty part is no number
        {L"vexa x1-1-99999999999", E::Malformed},       // out of the integer range
        {L"vexa x2x-3y-4z", E::Start},                  // the number only has to start the part
        {L"vexa \"x 1- 1- 19794\"", E::Skip},           // quoted, with leading blanks in the parts
        {L"  \"my vexa\"   x1-1-19794 more", E::Skip},  // a quoted program path
        {L"vexa x-1-1-19794", E::Malformed},            // a leading "-" leaves an empty first part
        {L"vexa x" + longZeros + L"1-1-5", E::Skip},    // cut at 255 characters: one part left
        {L"vexa x" + std::wstring(249, L'0') + L"1-1-5", E::Start},  // 255 characters: kept whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::ParseUpdateArguments(CString(c.line.c_str()), today), c.expected)
            << Utf8(CString(c.line.c_str()));
}

// ---- every timer's action --------------------------------------------------------------------

CString ClockOf(CAbsCenterManager* center)
{
    const CTime t = center->GetServerTime().ToLocalTime();
    CString s;
    s.Format(L"%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
    return s;
}

TEST_F(TimerFixture, EachTimerIdRunsItsOwnActionAndKillsOnlyItsOneShots)
{
    UseFakes();
    FakeNewsComm comm;
    comm.log = &frame->log;
    news.comms = {&comm};
    frame->commandLine = L"vexa x1-0-0";  // the update check starts the program in login mode
    const std::set<UINT_PTR> all = {1000, 61215891, 123457, 123461, 123466, 123470, 123471, 123475, 1000190};
    struct Row {
        UINT_PTR id;
        Log log;
        std::set<UINT_PTR> killed;
        UINT newsCount;
        bool recentTaken;
        bool clockSet;
    };
    const Row rows[] = {
        {1000, {"recorder 1000"}, {}, 0, false, false},
        {61215891, {}, {61215891}, 0, false, false},  // the optimise-server object ends its pass
        {123457, {"comms", "status", "fill"}, {}, 2, false, false},
        {123461, {"start"}, {123461}, 0, false, false},
        {123466, {"market-state"}, {123466}, 0, false, false},
        {123470, {"auth check"}, {}, 0, false, false},  // the check holds: kept
        {123475, {"auth tick"}, {}, 0, false, false},
        {123471, {}, {}, 0, true, false},
        {1000190, {}, {}, 0, false, true},
        {4242, {}, {}, 0, false, false},  // unknown: nothing
    };
    FrozenClock frozen;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        for (UINT_PTR id : all)
            if (id != COptimizeServer::kTimerId)
                frame->SetTimer(id, 1000, nullptr);
        COptimizeServer::Instance()->SetOwner(hFrame);
        frame->ClearRecentUsedList();
        CMainFrame::T_RecentUsedItem item;
        item.m_StrCode = L"SH600000";
        frame->AddRecentItem(item);
        frame->m_StrClockText = L"--";
        frame->m_uNewsPollCount = 0;
        TakeDueTimers(hFrame);
        frame->log.clear();

        const CString clockBefore = ClockOf(real);
        frame->Tick(r.id);
        const CString clockAfter = ClockOf(real);

        EXPECT_EQ(frame->log, r.log);
        platform::test::MakeTimersDue(hFrame);
        std::set<UINT_PTR> running;
        for (UINT_PTR id : all)
            if (!r.killed.count(id))
                running.insert(id);
        EXPECT_EQ(TakeDueTimers(hFrame), running);
        EXPECT_EQ(frame->GetNewsPollCount(), r.newsCount);
        EXPECT_EQ(frame->GetPendingRecentItems().empty(), r.recentTaken);
        if (r.clockSet)
            EXPECT_TRUE(frame->GetClockText() == clockBefore || frame->GetClockText() == clockAfter)
                << Utf8(frame->GetClockText()) << " market " << Utf8(clockBefore);
        else
            EXPECT_EQ(frame->GetClockText(), CString(L"--"));
    }
}

TEST_F(TimerFixture, TheHourlyCheckStopsItsTimerWhenTheAuthorisationFails)
{
    UseFakes();
    struct Case {
        bool authorised;
        bool kept;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        auth.authorised = c.authorised;
        frame->SetTimer(123470, 1000, nullptr);
        frame->log.clear();
        frame->Tick(123470);
        EXPECT_EQ(frame->log, Log{"auth check"}) << c.authorised;
        platform::test::MakeTimersDue(hFrame);
        EXPECT_EQ(TakeDueTimers(hFrame).count(123470), c.kept ? 1u : 0u) << c.authorised;
    }
}

TEST_F(TimerFixture, WithoutClientsTheirTicksCallNothingAndTheHourlyTimerIsKept)
{
    UseFakes();
    FakeNewsComm comm;
    comm.log = &frame->log;
    news.comms = {&comm};
    frame->news = nullptr;
    frame->auth = nullptr;
    frame->log.clear();
    frame->SetTimer(123470, 1000, nullptr);
    for (UINT_PTR id : {123470, 123475, 123457})
        frame->Tick(id);
    EXPECT_TRUE(frame->log.empty());
    // Connect and disconnect need the news client; the poll without one still counts to its end.
    frame->ConnectNewsServers();
    frame->DisconnectNewsServers();
    EXPECT_TRUE(frame->log.empty());
    EXPECT_EQ(frame->GetConnectFlags(), 0u);
    EXPECT_EQ(frame->GetNewsPollCount(), 2u);
    platform::test::MakeTimersDue(hFrame);
    EXPECT_EQ(TakeDueTimers(hFrame).count(123470), 1u) << "the hourly timer is kept";
}

// ---- the news-server poll --------------------------------------------------------------------

size_t Count(const Log& log, const std::string& entry)
{
    return size_t(std::count(log.begin(), log.end(), entry));
}

TEST_F(TimerFixture, NewsPollTimesOutOnItsTick181AndALaterConnectPollsAfresh)
{
    UseFakes();
    FakeNewsComm first, second;
    first.log = second.log = &frame->log;
    news.comms = {nullptr, &first, &second};  // a null entry is skipped
    Shown shown;
    FrozenClock frozen;
    auto step = [] {
        platform::test::AdvanceClock(5000);
        platform::test::Pump();
    };

    frame->ConnectNewsServers();
    EXPECT_EQ(frame->log, Log{"connect 1"});
    EXPECT_EQ(frame->GetConnectFlags(), DWORD(CMainFrame::kConnectNewsServers));
    for (int i = 0; i < 180; ++i)
        step();
    EXPECT_EQ(Count(frame->log, "comms"), 180u);
    EXPECT_EQ(Count(frame->log, "status"), 360u);  // both servers asked on every tick
    EXPECT_EQ(Count(frame->log, "fill"), 360u);
    EXPECT_EQ(frame->GetNewsPollCount(), 360u);
    EXPECT_TRUE(shown.toasts.empty());

    step();  // the 181st tick gives up
    EXPECT_EQ(Count(frame->log, "comms"), 181u);
    EXPECT_EQ(shown.toasts, std::vector<std::wstring>{L"连接资讯服务器超时！"});
    EXPECT_EQ(shown.toastKinds, std::vector<int>{0});
    EXPECT_EQ(shown.toastMs, std::vector<int>{2000});
    EXPECT_EQ(frame->GetNewsPollCount(), 0u);
    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_EQ(Count(frame->log, "comms"), 181u) << "the poll has ended";

    // A later request polls afresh; the first connected server ends the walk and the poll.
    frame->log.clear();
    shown.toasts.clear();
    frame->ConnectNewsServers();
    step();
    step();
    EXPECT_EQ(frame->GetNewsPollCount(), 4u);
    first.connected = 1;
    frame->log.clear();
    step();
    EXPECT_EQ(frame->log, (Log{"comms", "status", "fill"}));
    EXPECT_EQ(shown.toasts, std::vector<std::wstring>{L"连接资讯服务器成功!"});
    EXPECT_EQ(frame->GetNewsPollCount(), 0u);
    step();
    EXPECT_EQ(Count(frame->log, "comms"), 1u);

    // Disconnecting clears the wanted bit only.
    frame->UpdateStyleFlags(0, CMainFrame::kConnectQuoteServers, DWORD(-1));
    frame->log.clear();
    frame->DisconnectNewsServers();
    EXPECT_EQ(frame->log, Log{"disconnect"});
    EXPECT_EQ(frame->GetConnectFlags(), DWORD(CMainFrame::kConnectQuoteServers));
    // The mask limits what changes.
    frame->UpdateStyleFlags(1, 2, 2);
    EXPECT_EQ(frame->GetConnectFlags(), 3u);
}

// ---- the update program ----------------------------------------------------------------------

TEST_F(TimerFixture, UpdateCheckStartsTheUpdateProgramAsTheUserAndCommandLineAsk)
{
    Shown shown;
    CString error;
    ASSERT_TRUE(real->OfflineLogin(L"updateuser", error));
    CLoginUser* user = real->GetCurrentUser();
    ASSERT_NE(user, nullptr);
    const CString path = CMainFrame::GetUpdateProgramPath();
    EXPECT_EQ(path, CurrentDir() + L"/selfpatch.exe") << "the default lies in the program folder";
    const CString loginMode = L"\"" + path + L"\" LOGINUPDATE";
    struct Case {
        const char* name;
        bool needUpdate;
        const wchar_t* line;
        CString cmd;  // empty: nothing starts
        bool malformed;
    };
    const Case cases[] = {
        {"no second argument", false, L"vexa", L"", false},
        {"A is 0", false, L"vexa x0-1-1", L"", false},
        {"login mode", false, L"vexa x1-0-0", loginMode, false},
        {"malformed still starts", false, L"vexa xa-b-c", loginMode, true},
        {"the user must update", true, L"vexa", L"Plexar", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->m_bNeedUpdate = c.needUpdate;
        frame->commandLine = c.line;
        frame->starts.clear();
        shown.toasts.clear();
        frame->SetTimer(123461, 5000, nullptr);
        frame->Tick(123461);
        if (c.cmd.IsEmpty()) {
            EXPECT_TRUE(frame->starts.empty());
        } else {
            ASSERT_EQ(frame->starts.size(), 1u);
            EXPECT_EQ(frame->starts[0].app, std::wstring(path.GetString()));
            EXPECT_EQ(frame->starts[0].cmd, std::wstring(c.cmd.GetString()));
            EXPECT_EQ(frame->starts[0].dir, std::wstring(CurrentDir().GetString()));
        }
        EXPECT_EQ(shown.toasts,
                  c.malformed ? std::vector<std::wstring>{L"解析命令失败！！！"} : std::vector<std::wstring>{});
        platform::test::MakeTimersDue(hFrame);
        EXPECT_EQ(TakeDueTimers(hFrame).count(123461), 0u) << "a one-shot";
        EXPECT_TRUE(shown.boxes.empty());
    }
    // A start that fails is reported once, in the application's name.
    user->m_bNeedUpdate = false;
    frame->commandLine = L"vexa x1-0-0";
    frame->startResult = false;
    frame->Tick(123461);
    EXPECT_EQ(shown.boxes, std::vector<std::wstring>{L"启动自动更新程序失败!"});
    EXPECT_EQ(shown.captions, std::vector<std::wstring>{AfxGetAppName()});
    EXPECT_EQ(shown.types, std::vector<int>{MB_ICONEXCLAMATION});
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Waits (bounded) for a condition that another process brings about.
template <class F>
bool WaitFor(F done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST_F(TimerFixture, MissingUpdateProgramIsReportedAndARunningOneIsNotStartedAgain)
{
    using EProgram = CConfigManager::EProgram;
    CConfigManager* config = CConfigManager::Instance();
    Shown shown;
    frame->realStart = true;
    const std::string dir = platform::test::OutputPath("update-program-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    // A relative setting lies under the current (program) folder.
    config->SetProgramPath(EProgram::Update, L"tools/up.exe");
    EXPECT_EQ(CMainFrame::GetUpdateProgramPath(), CurrentDir() + L"/tools/up.exe");

    config->SetProgramPath(EProgram::Update, CString(CA2W((dir + "/nosuch.exe").c_str(), CP_UTF8)));
    EXPECT_EQ(frame->StartUpdateProgram(), CMainFrame::EUpdateStart::Failed);
    EXPECT_EQ(shown.boxes, std::vector<std::wstring>{L"启动自动更新程序失败!"});
    EXPECT_EQ(shown.types, std::vector<int>{MB_ICONEXCLAMATION});

    // An update program that runs until its folder holds "stop" (a name of this run only).
    const std::string name = "upd" + std::to_string(getpid());
    const std::string script = dir + "/" + name;
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nd=$(dirname \"$0\")\necho \"[$*] $(pwd -P)\" >> \"$d/started.log\"\n"
               "while [ ! -e \"$d/stop\" ]; do sleep 0.05; done\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    config->SetProgramPath(EProgram::Update, CString(CA2W(script.c_str(), CP_UTF8)));
    const std::string log = dir + "/started.log";

    EXPECT_EQ(frame->StartUpdateProgram(), CMainFrame::EUpdateStart::Started);
    ASSERT_TRUE(WaitFor([&] { return ReadLines(log).size() == 1; }));
    EXPECT_EQ(frame->StartUpdateProgram(), CMainFrame::EUpdateStart::AlreadyRunning);
    // The login mode starts at once, with its word.
    frame->commandLine = L"vexa x1-0-0";
    frame->Tick(123461);
    ASSERT_TRUE(WaitFor([&] { return ReadLines(log).size() == 2; }));

    std::ofstream(dir + "/stop") << "";
    const CString wname(CA2W(name.c_str(), CP_UTF8));
    EXPECT_TRUE(WaitFor([&] { return platform::sys::FindProcessesByName(wname).empty(); }));
    const std::string cwd = std::filesystem::canonical(std::filesystem::current_path()).string();
    EXPECT_EQ(ReadLines(log), (std::vector<std::string>{"[] " + cwd, "[LOGINUPDATE] " + cwd}));
    EXPECT_EQ(shown.boxes.size(), 1u) << "no further report";
}

// ---- usage records ---------------------------------------------------------------------------

TEST_F(TimerFixture, UsageRecordsAreKeptOncePerLoginAndNeverOffline)
{
    CString error;
    ASSERT_TRUE(real->OfflineLogin(L"recorduser", error));
    CMerchManager* merchs = real->GetMerchManager();
    ASSERT_NE(merchs, nullptr);
    CArray<CMerch*, CMerch*> all;
    merchs->GetAllMerchs(all);
    CMerch* stock = nullptr;
    CMerch* index = nullptr;
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        CMerch* m = all[i];
        if (!stock && m->GetReportType() == ERTStockCn && m->m_MerchInfo.m_iMerchType == 0 &&
            m->m_Market.m_MarketInfo.m_iBreedId == 0)
            stock = m;
        if (!index && m->GetReportType() == ERTExp)
            index = m;
    }
    ASSERT_TRUE(stock && index);
    frame->AddRecentMerch(stock);
    EXPECT_TRUE(frame->GetPendingRecentItems().empty()) << "an offline login records nothing";
    real->Logout();

    frame->AddRecentMerch(stock);
    frame->AddRecentMerch(index);
    frame->AddRecentMerch(stock);  // once per login
    frame->AddRecentFormula(L"MACD", L"", false);
    frame->AddRecentFormula(L"主力资金", L"ind-17", true);
    frame->AddRecentMerch(nullptr);
    struct Expect {
        CString code;
        int kind;
        const wchar_t* source;
        const wchar_t* type;
        CString name;
    };
    const Expect expected[] = {
        {L"SH" + stock->GetCode(), 4, L"pc_stock", L"stock", stock->m_MerchInfo.m_StrMerchCnName},
        {index->GetCode(), 5, L"pc_stock", L"index", index->m_MerchInfo.m_StrMerchCnName},
        {L"BC_MACD", 7, L"pc_indicator_all", L"native", L"MACD"},
        {L"ind-17", 8, L"pc_indicator_favor", L"cloud", L"主力资金"},
    };
    const auto& pending = frame->GetPendingRecentItems();
    EXPECT_EQ(pending.size(), std::size(expected));
    for (const Expect& e : expected) {
        SCOPED_TRACE(Utf8(e.code));
        auto it = pending.find(e.code);
        ASSERT_NE(it, pending.end());
        EXPECT_EQ(it->second.m_iKind, e.kind);
        EXPECT_EQ(it->second.m_StrSource, CString(e.source));
        EXPECT_EQ(it->second.m_StrType, CString(e.type));
        EXPECT_EQ(it->second.m_StrName, e.name);
        EXPECT_EQ(it->second.m_StrCategory, CString(L"stock"));
        EXPECT_NE(it->second.m_iTime, 0);
    }
    // The housekeeping tick takes them; a code seen in this login is not queued again.
    frame->Tick(123471);
    EXPECT_TRUE(frame->GetPendingRecentItems().empty());
    frame->AddRecentMerch(stock);
    EXPECT_TRUE(frame->GetPendingRecentItems().empty());
    // A new login records it again.
    frame->ClearRecentUsedList();
    frame->AddRecentMerch(stock);
    EXPECT_EQ(frame->GetPendingRecentItems().size(), 1u);
}

} // namespace
