// The frame's logged-in state over the embedded center manager: the start-up after the
// login with its login completion, the market menu entries, the title-bar buttons of an
// offline and an online login, the user's private settings, the user information pushed to
// the pages, the user photo, and the teardown at the end of the close path.
#include "app/MainFrm.h"
#include "quotemodel/Market.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/login/DlgDownLoad.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptimizeServer.h"
#include "cefclient/JsBridgeRegistry.h"
#include "common/BalloonMsg.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "ioview/base/IoViewBase.h"
#include "platform_test.h"
#include "quotemodel/MerchManager.h"
#include "shlwapi.h"
#include "stores/FavBrokerStore.h"
#include "commonlib/XmlHelper.h"
#include "damagedfile.h"
#include "toolbar/StatusBarEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Log entries and failure messages are narrow strings while the program's texts are wide, so wide
// text compared or printed here passes through this conversion.
std::string Utf8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// The embedded center manager, with what the frame asks of it written to a log.
class RecordingCenter : public CAbsCenterManager {
public:
    // Both pointers are borrowed: the document supplies the real manager and the fixture owns the
    // log, so both must outlive the recorder.
    RecordingCenter(CAbsCenterManager* pReal, Log* pLog) : real(pReal), log(pLog) {}
    CAbsCenterManager* real;
    Log* log;

    void SetMainWnd(HWND h) override
    {
        // The entry is written before the call is passed on, so anything the real manager triggers
        // in turn appears after its cause in the log.
        log->push_back("SetMainWnd");
        real->SetMainWnd(h);
    }
    void SetReady(int i) override
    {
        // The argument becomes part of the entry, which lets a test tell "SetReady 1" from a call
        // with another value.
        log->push_back("SetReady " + std::to_string(i));
        real->SetReady(i);
    }
    void OnAllMarketsReady() override
    {
        log->push_back("OnAllMarketsReady");
        real->OnAllMarketsReady();
    }
    void Logout() override
    {
        log->push_back("Logout");
        real->Logout();
    }

    // The fixture holds the recorder in a unique_ptr, so a reference count must not delete it.
    // Nothing is passed on either, which leaves the count of the real manager as the document took
    // it.
    void Release() override {}
    void AddRef() override {}
    // The plain forwards from here on write nothing, so the expected logs stay limited to the
    // calls whose order the tests check. Logging one of them would change the exact log
    // comparisons in any test that reaches it.
    CQuoteCommHolder* GetQuoteCommHolder() override { return real->GetQuoteCommHolder(); }
    CAuthClientHolder* GetAuthClientHolder() override { return real->GetAuthClientHolder(); }
    CNewsClient* GetNewsClient() override { return real->GetNewsClient(); }
    CRequestService* GetRequestService() override { return real->GetRequestService(); }
    void SetImageItem(const CString& a, const CString& b) override { real->SetImageItem(a, b); }
    void SetNotifyWnd(HWND h) override { real->SetNotifyWnd(h); }
    HWND GetNotifyWnd() const override { return real->GetNotifyWnd(); }
    LRESULT OnNotify(int c, WPARAM w, LPARAM l) override { return real->OnNotify(c, w, l); }
    void OnWndMsg060C(WPARAM w) override { real->OnWndMsg060C(w); }
    void OnWndMsg060D(WPARAM w) override { real->OnWndMsg060D(w); }
    void OnWndMsg060E(WPARAM w) override { real->OnWndMsg060E(w); }
    void OnWndMsg060F() override { real->OnWndMsg060F(); }
    void OnWndMsg0610(WPARAM w) override { real->OnWndMsg0610(w); }
    void OnWndMsg0611(WPARAM w) override { real->OnWndMsg0611(w); }
    void OnWndMsg0612(WPARAM w, LPARAM l) override { real->OnWndMsg0612(w, l); }
    void OnWndMsg0640() override { real->OnWndMsg0640(); }
    void OnWndMsg0649() override { real->OnWndMsg0649(); }
    void OnWndMsg0620(const CString& s) override { real->OnWndMsg0620(s); }
    int GetNewsRequestId() override { return real->GetNewsRequestId(); }
    void SetTextNewsViewVisible(bool b) override { real->SetTextNewsViewVisible(b); }
    int GetLoginState() const override { return real->GetLoginState(); }
    void SetLoginState(int i) override { real->SetLoginState(i); }
    BOOL IsOfflineStart() const override { return real->IsOfflineStart(); }
    void EnterOfflineMode(int i) override { real->EnterOfflineMode(i); }
    BOOL IsOfflineLogin() const override { return real->IsOfflineLogin(); }
    BOOL StartupOfflineLogin(const CString& a, const CString& b, const CString& c, const CString& d) override
    {
        return real->StartupOfflineLogin(a, b, c, d);
    }
    BOOL OfflineLogin(const CString& u, CString& e) override { return real->OfflineLogin(u, e); }
    BOOL Login(const CString& u, const CString& p) override { return real->Login(u, p); }
    void SetGuestLogin(bool b) override { real->SetGuestLogin(b); }
    void SetAuthUser(auth::iGatepassUser* p) override { real->SetAuthUser(p); }
    void SetLoginAccount(const CString& a, const CString& b, const CString& c) override { real->SetLoginAccount(a, b, c); }
    void BeginConnect() override { real->BeginConnect(); }
    void ConnectQuoteServers(const CProxyInfo* p) override { real->ConnectQuoteServers(p); }
    void SetRequestStage(int i) override { real->SetRequestStage(i); }
    void ResetAttempt() override { real->ResetAttempt(); }
    void SetAuthPending(int i) override { real->SetAuthPending(i); }
    void SetSaveMarketInfo(int i) override { real->SetSaveMarketInfo(i); }
    void ConnectServer() override { real->ConnectServer(); }
    void DisconnectServer() override { real->DisconnectServer(); }
    BOOL IsConnected() const override { return real->IsConnected(); }
    CString GetUserName() const override { return real->GetUserName(); }
    CString GetUserId() const override { return real->GetUserId(); }
    CLoginUser* GetCurrentUser() override { return real->GetCurrentUser(); }
    CString GetUserPrivateFolder() const override { return real->GetUserPrivateFolder(); }
    CMerchManager* GetMerchManager() override { return real->GetMerchManager(); }
    // A non-zero serverTime replaces the market's clock. The test of the closing prompt uses this
    // to place itself at 10 or 16 o'clock whatever the time of the run.
    CGmtTime GetServerTime() const override { return serverTime.GetTime() ? serverTime : real->GetServerTime(); }
    // The real manager is not asked: the answer is the scripted flag, and the log keeps which kind
    // of data the frame enquired about.
    bool IsOffLineDataComplete(int iKind) override
    {
        log->push_back("complete? " + std::to_string(iKind));
        return complete;
    }
    CGmtTime serverTime;   // 0: the market's
    bool complete = true;  // the local bars
    float GetMerchRatio(const CMerch* m) const override { return real->GetMerchRatio(m); }
    void AddViewListner(CIoViewListner* p) override { real->AddViewListner(p); }
    void DelViewListner(CIoViewListner* p) override { real->DelViewListner(p); }
    void AddDataListner(CViewDataListner* p) override { real->AddDataListner(p); }
    void DelDataListner(CViewDataListner* p) override { real->DelDataListner(p); }
    using CAbsCenterManager::RequestData;
    // This override alone would hide the other RequestData overloads of the base class; the
    // using-declaration above keeps them callable on the recorder.
    int RequestData(const CMmiCommBase& r, int id, int f) override { return real->RequestData(r, id, f); }
    int RequestPluginData(const CMmiQuotePluginBase* r, int id) override { return real->RequestPluginData(r, id); }
    void SetAttendMerchs(const CSmartAttendMerchArray& a, int k) override { real->SetAttendMerchs(a, k); }
    void ClearAttendKind(int k) override { real->ClearAttendKind(k); }
    void OnAttendChanged() override { real->OnAttendChanged(); }
    bool IsManualClock() const override { return real->IsManualClock(); }
    void SetReplaySpeed(double f) override { real->SetReplaySpeed(f); }
    double GetReplaySpeed() const override { return real->GetReplaySpeed(); }
    void SetMarketTime(const CGmtTime& t) override { real->SetMarketTime(t); }
    void AdvanceMarketTime(int64_t s) override { real->AdvanceMarketTime(s); }
    bool WaitWorkerIdle(DWORD ms) override { return real->WaitWorkerIdle(ms); }
    bool IsMarketReady() const override { return real->IsMarketReady(); }
};

// A 1 x 1 PNG picture.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0x60, 0xF8, 0x5F, 0x0F, 0x00, 0x02, 0x87, 0x01, 0x80,
    0xEB, 0x47, 0xBA, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Missing folders are made first and an existing file is replaced. Binary mode keeps the bytes
// unchanged, which the PNG needs. The stream is a temporary that closes at the end of its
// statement, so the file can be read as soon as the function returns.
void WriteFile(const CString& path, const std::string& bytes)
{
    const std::filesystem::path p(Utf8(path));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

bool FileExists(const CString& path)
{
    return ::PathFileExistsW(path) != FALSE;
}

// What the photo server answers: "png" a picture, "junk" bytes that are no picture,
// "fail" no answer.
enum class Reply { Png, Junk, Fail };

// A frame whose center manager is the recorder (or none) and whose services of later
// subsystems write to the log; the photo "server" answers as told.
class LoginFrame : public CMainFrame {
public:
    // Null stands for a frame without a center manager. A test may set it to null in mid-run,
    // because GetCenterManager reads the field anew at each call.
    CAbsCenterManager* center = nullptr;
    Log* log = nullptr;
    Reply photoReply = Reply::Png;
    // Addresses the frame asked for, in order, including those answered with a failure.
    std::vector<std::wstring> downloads;

    // The frame gets its manager through this virtual call, which is how the recorder slips in
    // between the frame and the real manager.
    CAbsCenterManager* GetCenterManager() const override { return center; }
    LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessage(m, w, l); }
    using CMainFrame::m_aBlockMenuInfos;
    // The frame's own teardown of the authentication component and its server sort.
    void FrameTearDownAuthClient() { CMainFrame::TearDownAuthClient(); }
    // The qualified name bypasses the virtual override further down, which would just write a
    // note. Called without it, the test would check its own stub instead of the frame's code.
    void FrameCloseAuthUser() { CMainFrame::CloseAuthUser(); }
    void FrameSortQuoteServers() { CMainFrame::SortQuoteServers(); }
    using CMainFrame::PromptOfflineDataCompletion;
    CString Hotline() const { return GetAuthHotline(); }

protected:
    // The log pointer is used unchecked, so it must be set before the frame does anything that
    // reaches one of these overrides. SetUp therefore assigns it ahead of LoadFrame.
    void Note(const std::string& s) { log->push_back(s); }
    // From here on the overrides do not call the base class. A start-up or teardown in a test thus
    // leaves a trace of its order without running the service behind the step.
    void ConnectCloudClients() override { Note("cloud"); }
    void DownloadUserPrivateData() override { Note("private-data"); }
    void LoadKLineParams() override { Note("kline-load"); }
    void SaveKLineParams() override { Note("kline-save"); }
    void LoadRecentMerchs() override { Note("recent-load"); }
    void SaveRecentMerchs() override { Note("recent-save"); }
    void ClearRecentUsedList() override { Note("recent-clear"); }
    // The folder is kept in the entry, so the log also proves which user it was set for: "cfm
    // loginuser" after the login of loginuser.
    void SetCfmUserFolder(const CString& s) override { Note("cfm " + Utf8(s)); }
    void ConnectMessageCenter() override { Note("msgcenter"); }
    void DeleteMessageCenter() override { Note("msgcenter-delete"); }
    void ShowHomePage() override { Note("home"); }
    void ShowWelcomeDlg() override { Note("welcome"); }
    // The link goes into the entry and the second argument is dropped; the advertisement test
    // counts entries by the complete text with its link.
    void ShowHomeAdvertisement(const CString& StrLink, const CString&) override { Note("advertisement " + Utf8(StrLink)); }
    void ShowMicroTradeAtLogin() override { Note("microtrade-show"); }
    void LogoutMicroTrade() override { Note("microtrade-logout"); }
    // This step marks the login completion in the logs. "completion" is absent from the second
    // start-up and comes back when the center manager reports itself synchronised.
    void BindIndicatorLibrary(CAbsCenterManager*) override { Note("completion"); }
    void SyncAuthClientState() override { Note("auth-sync"); }
    void TearDownAuthClient() override { Note("auth-teardown"); }
    void StopMarketRadar() override { Note("radar-stop"); }
    void CloseAuthUser() override { Note("auth-user-close"); }
    // Stands in for the network. Png and Junk both write a file and report success, so the frame
    // learns that junk is no picture only when it loads the file. Fail writes nothing and returns
    // false.
    bool DownloadUserPhoto(const CString& url, const CString& path) override
    {
        // Recorded before the reply is looked at, so a failed download still counts as asked for.
        downloads.emplace_back(url.GetString());
        if (photoReply == Reply::Fail)
            return false;
        WriteFile(path, photoReply == Reply::Png ? std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng))
                                                 : std::string("not a picture"));
        return true;
    }
};

// A page that records the calls it gets.
struct RecordingPage : CJsBridgePage {
    // Function name and argument of the calls, in the order of arrival. The value is copied, so it
    // can be examined after the frame has finished with it.
    std::vector<std::pair<std::wstring, Json::Value>> calls;
    void CallJsFunction(const CString& f, const Json::Value& v) override { calls.emplace_back(f.GetString(), v); }
};

// A restart request ends here without effect, so it cannot replace or end the process that runs
// the tests.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Timers of the window that are due now (each taken once).
std::set<UINT_PTR> TakeDueTimers(HWND h)
{
    // The timer messages are removed but not dispatched, so the timer handlers do not run and
    // looking at the timers leaves the frame's state alone. A set is enough because the tests ask
    // which timers are due, not how often.
    std::set<UINT_PTR> ids;
    MSG m;
    // The frame's own timers; those of its bars (the status bar's) are taken and left out.
    while (::PeekMessageW(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE))
        if (m.hwnd == h)
            ids.insert(m.wParam);
    return ids;
}

// Stops the platform clock for a scope. The destructor starts it again even when a failed ASSERT
// leaves the test early, so later tests do not inherit a standing clock.
struct FrozenClock {
    FrozenClock() { platform::test::FreezeClock(true); }
    ~FrozenClock() { platform::test::FreezeClock(false); }
};

// Builds a real frame window over the real embedded manager for each test, with the recorder
// between them. The manager, the page registry and the configuration are reached through
// process-wide objects, so SetUp and TearDown both put back what a test may have changed.
struct LoginFixture : ::testing::Test {
    void SetUp() override
    {
        // A global that the first start-up clears. Without the reset only the first test of the
        // process would see the login completion inside StartLoggedInServices.
        g_bFirstLoggedInStart = true;
        app.m_pDocument = new CPlexarDoc;
        // Must come before the next line, which reads the manager pointer out of the document.
        ASSERT_TRUE(app.m_pDocument->AcquireCenterManager());
        real = app.m_pDocument->m_pAbsCenterManager;
        // Begins with no login and no window to notify, whatever state the manager was in before.
        real->Logout();
        real->SetNotifyWnd(nullptr);
        center = std::make_unique<RecordingCenter>(real, &log);
        // Allocated with new because the window object deletes itself when its window is
        // destroyed; a stack object or smart pointer would be freed twice.
        frame = new LoginFrame;
        // Manager and log are set before LoadFrame, since the creation of the window may already
        // call the overrides that use them.
        frame->center = center.get();
        frame->log = &log;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        // The handle is kept apart from the pointer: once the window is destroyed the pointer
        // dangles, while IsWindow can still be asked about the handle.
        hFrame = frame->GetSafeHwnd();
        app.m_pMainWnd = frame;
        // Messages posted during the creation are handled now, so they do not fall into the part
        // of a test that checks the log.
        platform::test::Pump();
        // The photo has one fixed path, so a file left there would be taken for one the test
        // produced.
        photoPath = CPathFactory::GetImageUserPhotoPath();
        ::DeleteFileW(photoPath);
    }
    void TearDown() override
    {
        platform::test::Pump();  // what the center manager posted to the frame is taken first
        // The close test has already destroyed the window, and with it the frame object, so the
        // pointer may be used only while the handle is still a window.
        if (::IsWindow(hFrame))
            frame->DestroyWindow();  // the frame deletes itself
        app.m_pMainWnd = nullptr;
        MSG m;
        // The end of a main window can put WM_QUIT into the thread's queue. Left there, it would
        // end the first message loop of a following test.
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        // After the frame is gone the manager must not keep the login or the handle of a destroyed
        // window.
        real->Logout();
        real->SetNotifyWnd(nullptr);
        // The registry still holds pointers to pages that were local variables of the test body
        // and no longer exist at this point.
        ResetJsBridgeRegistry();
        CUserPrivateConfig::Instance()->Load("");
        g_bFirstLoggedInStart = true;
        ::DeleteFileW(photoPath);
    }

    // The login sequence to state 6, driven the way the login dialog answers the center manager.
    void LogInOnline(const wchar_t* user)
    {
        // The steps follow each other strictly: the login request, the account, the connection,
        // then the call that lets the manager proceed. The worker is waited for after Login and
        // after ConnectQuoteServers, because each of them leaves work to it that the next step
        // builds on.
        ASSERT_TRUE(real->Login(user, L""));
        ASSERT_TRUE(real->WaitWorkerIdle(INFINITE));
        real->SetLoginAccount(user, L"", L"1");
        real->BeginConnect();
        real->ConnectQuoteServers(nullptr);
        ASSERT_TRUE(real->WaitWorkerIdle(INFINITE));
        real->OnWndMsg0610(1);
        // Work goes back and forth between the worker thread and window messages, so each round
        // lets the worker finish and then handles what it posted. The limit of 50 rounds turns a
        // login that never reaches the state into a failed check instead of an endless loop.
        for (int i = 0; i < 50 && real->GetLoginState() != ELSLoggedIn; ++i) {
            real->WaitWorkerIdle(INFINITE);
            platform::test::Pump();
        }
        ASSERT_EQ(real->GetLoginState(), ELSLoggedIn);
        ASSERT_FALSE(real->IsOfflineLogin());
    }
    // Needs no worker and no message pump: the state is logged in as soon as OfflineLogin returns.
    // Its error text is printed if it refuses.
    void LogInOffline(const wchar_t* user)
    {
        CString error;
        ASSERT_TRUE(real->OfflineLogin(user, error)) << Utf8(error);
        ASSERT_EQ(real->GetLoginState(), ELSLoggedIn);
        ASSERT_TRUE(real->IsOfflineLogin());
    }
    // The market entries the merchandise manager's groups and markets call for.
    std::vector<std::pair<std::wstring, int>> ExpectedMarketEntries()
    {
        std::vector<std::pair<std::wstring, int>> out;
        CMerchManager* mm = real->GetMerchManager();
        // The number runs on across the groups and does not restart. Two groups with two markets
        // and one market give the commands 0, 46900, 46901, 0, 46902.
        int command = 46900;
        for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize(); ++b) {
            out.emplace_back(mm->m_BreedListPtr[b]->m_StrBreedCnName.GetString(), 0);
            for (INT_PTR m = 0; m < mm->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m)
                out.emplace_back(mm->m_BreedListPtr[b]->m_MarketListPtr[m]->m_MarketInfo.m_StrCnName.GetString(),
                                 command++);
        }
        return out;
    }
    // Copies the frame's entries into pairs of name and command, the same shape as
    // ExpectedMarketEntries, so both lists compare directly and print readably on failure.
    std::vector<std::pair<std::wstring, int>> BlockMenu()
    {
        CArray<T_BlockMenuInfo, const T_BlockMenuInfo&> a;
        frame->GetBlockMenuInfos(a);
        std::vector<std::pair<std::wstring, int>> out;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            out.emplace_back(a[i].m_StrName.GetString(), a[i].m_iCommand);
        return out;
    }
    // Compares whole entries: Count("Logout") does not include "microtrade-logout" or
    // "component-logout".
    size_t Count(const std::string& entry) const { return size_t(std::count(log.begin(), log.end(), entry)); }

    NoRestartApp app;
    CAbsCenterManager* real = nullptr;
    Log log;
    // Declared after the log it points to, so it is destroyed before it.
    std::unique_ptr<RecordingCenter> center;
    // Not owned here: the frame goes with its window, in TearDown or in the test that closes it.
    LoginFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CString photoPath;
};

TEST_F(LoginFixture, LoginToStateSixRunsTheStartUpOnceWithItsCompletionInOrder)
{
    LogInOnline(L"loginuser");
    // Messages handled during the login may already have reached the frame, so the log starts
    // empty for the start-up alone.
    log.clear();
    frame->StartLoggedInServices();

    // The first start-up completes the login itself, between the home page and the ready call.
    const Log expected = {"cloud",      "SetMainWnd", "private-data",      "kline-load", "recent-load",
                          "cfm loginuser", "msgcenter", "home",             "completion", "OnAllMarketsReady",
                          "auth-sync",  "SetReady 1", "microtrade-show"};
    // The comparison is exact: an extra, missing or moved entry fails it. The three entries from
    // "completion" to "auth-sync" are the completion, the same three that the posted message
    // produces further down.
    EXPECT_EQ(log, expected);
    // The cleared flag is what tells the second start-up at the end of this test that it is no
    // longer the first.
    EXPECT_FALSE(g_bFirstLoggedInStart);
    EXPECT_EQ(real->GetNotifyWnd(), hFrame);
    EXPECT_TRUE(frame->m_wndStatusBar.IsStarted());
    EXPECT_EQ(CJsBridgeRegistry::Instance()->GetMainFrame(), frame);

    // Each group entry (command 0) is followed by its markets, numbered on from 46900.
    const auto markets = ExpectedMarketEntries();
    // Guards the comparison below: with an empty market list two empty menus would count as equal.
    ASSERT_GT(markets.size(), 2u);
    EXPECT_EQ(markets.front().second, 0);
    EXPECT_EQ(BlockMenu(), markets);

    // A later 0x62F from the center manager runs the completion again and rebuilds the
    // market entries in place: neither duplicated nor moved behind entries added since.
    frame->m_aBlockMenuInfos.Add({L"自选板块", 11000});
    log.clear();
    // Posted through the queue, the way a notification from the manager's side arrives, so it
    // takes effect only in the Pump that follows.
    ASSERT_TRUE(::PostMessageW(hFrame, UM_CENTER_ALL_SYNCHRONISED, 0, 0));
    platform::test::Pump();
    EXPECT_EQ(log, (Log{"completion", "OnAllMarketsReady", "auth-sync"}));
    // The entry added by hand must still stand behind the markets after the rebuild. Had the old
    // market entries been kept, or the new ones appended at the end, this list would differ.
    auto withBlock = markets;
    withBlock.emplace_back(L"自选板块", 11000);
    EXPECT_EQ(BlockMenu(), withBlock);

    // A second start-up (never done by the program) does not complete the login again.
    log.clear();
    frame->StartLoggedInServices();
    EXPECT_EQ(Count("completion"), 0u);
    // The other start-up steps are not tied to the first run: the ready call comes again, just
    // without the completion.
    EXPECT_EQ(Count("SetReady 1"), 1u);
}

TEST_F(LoginFixture, TimersOfTheLoggedInStateRunAtTheirPeriods)
{
    LogInOnline(L"timeruser");
    // Stopped before the start-up creates its timers, so their periods count from a fixed moment
    // and the speed of the machine has no influence.
    FrozenClock frozen;
    frame->StartLoggedInServices();
    // Makes the timers due regardless of their periods, which shows the full set that is running.
    // The steps below then check the periods themselves.
    platform::test::MakeTimersDue(hFrame);
    EXPECT_EQ(TakeDueTimers(hFrame), (std::set<UINT_PTR>{1000190, 123461, 123466, 123470, 123471, 123475}));
    struct Step {
        int advanceMs;
        std::set<UINT_PTR> due;
    };
    // The steps add up to 1 s, 5 s, 10 s and one hour after the start. 123466 and 1000190 are due
    // at each of them, 123461 joins at 5 s, 123471 and 123475 at 10 s, and 123470 only at the full
    // hour.
    const Step steps[] = {
        {1000, {1000190, 123466}},
        {4000, {1000190, 123461, 123466}},
        {5000, {1000190, 123461, 123466, 123471, 123475}},
        {3590000, {1000190, 123461, 123466, 123470, 123471, 123475}},
    };
    // Serves the failure message alone; the clock itself is moved by the single step.
    int elapsed = 0;
    for (const Step& s : steps) {
        platform::test::AdvanceClock(s.advanceMs);
        elapsed += s.advanceMs;
        EXPECT_EQ(TakeDueTimers(hFrame), s.due) << "after " << elapsed << " ms";
    }
}

TEST_F(LoginFixture, TitleBarButtonsAndUserNameFollowTheLoginKind)
{
    const int ids[] = {49007, 49008, 49009, 49070, 49090};
    struct Case {
        const char* name;
        bool offline;
        const wchar_t* nick;
        const wchar_t* mobile;
        // Offline and online differ in four of the five buttons; 49070 is shown for both kinds of
        // login.
        std::set<int> shown;  // of the five; the others hidden
        const wchar_t* caption;
    };
    const Case cases[] = {
        {"offline", true, L"离线用户", L"13900000000", {49008, 49009, 49070}, L""},
        {"online", false, L"张三", L"13800000000", {49007, 49070, 49090}, L"张三"},
        {"online without nick name", false, L"", L"13800000000", {49007, 49070, 49090}, L"13800000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds change between offline and online, so the earlier login is ended before the
        // next kind begins.
        real->Logout();
        if (c.offline)
            LogInOffline(L"offuser");
        else
            LogInOnline(L"onuser");
        CLoginUser* user = real->GetCurrentUser();
        ASSERT_NE(user, nullptr);
        // Written straight into the current user, so the test decides both names and can leave the
        // nick name empty.
        user->m_StrNickName = c.nick;
        user->m_StrMobile = c.mobile;
        frame->m_mapCaptionButtons.clear();
        for (int id : ids) {
            frame->m_mapCaptionButtons[id] = CNCButton();
            if (c.shown.count(id))
                frame->m_mapCaptionButtons[id].SetNotCreate();  // each starts in the other state
            else
                frame->m_mapCaptionButtons[id].SetCreate();
        }
        // Buttons and caption name are expected to be settled by the start-up alone, with no
        // further message.
        frame->StartLoggedInServices();
        for (int id : ids)
            EXPECT_EQ(frame->m_mapCaptionButtons[id].GetCreate() != FALSE, c.shown.count(id) == 1) << id;
        // The nick name comes first and the mobile number takes its place when the nick name is
        // empty. Offline the caption stays empty although both are set in that case.
        EXPECT_EQ(frame->GetCaptionUserName(), CString(c.caption));
        EXPECT_EQ(frame->IsOfflineLogin(), c.offline);
    }
    // A button that does not exist is skipped, not made.
    frame->m_mapCaptionButtons.clear();
    // With a single button in the map, a lookup that inserts missing keys, such as operator[] on a
    // std::map, would raise the size above one.
    frame->m_mapCaptionButtons[49070] = CNCButton();
    frame->StartLoggedInServices();
    EXPECT_EQ(frame->m_mapCaptionButtons.size(), 1u);
}

TEST_F(LoginFixture, PrivateSettingsShowOrHideTheToolBarRebarAndCaptionClock)
{
    LogInOnline(L"settingsuser");
    const CString path = CPathFactory::GetUserPrivateConfig(L"settingsuser");
    struct Case {
        const char* json;
        bool rebarShown;
        int clock;
    };
    // A key that is missing counts as shown: "{}" gives both the bar and the clock. The order of
    // the cases makes the clock change in each of the first four rounds and the bar both vanish
    // and return, so a value left over from the round before would be noticed.
    const Case cases[] = {
        {R"({"ToolBarShow": false, "SysClockShow": false})", false, 0},
        {R"({"ToolBarShow": true})", true, 1},
        {R"({"SysClockShow": false})", true, 0},
        {"{}", true, 1},
        {R"({"ToolBarShow": false})", false, 1},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.json);
        // The settings object is shared by the process and holds what it last read, so the
        // rewritten file has to be loaded again before each start-up.
        ASSERT_TRUE(CUserPrivateConfig::Instance()->Load(Utf8(path).c_str()));
        frame->StartLoggedInServices();
        // Reads the style bit of the bar itself. IsWindowVisible would also depend on the parent
        // window, which the fixture does not show.
        const bool shown = (::GetWindowLongW(frame->m_wndReBar.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
        EXPECT_EQ(shown, c.rebarShown) << c.json;
        EXPECT_EQ(frame->m_bShowCaptionClock, c.clock) << c.json;
    }
}

TEST_F(LoginFixture, UserInformationReachesEveryPageWithItsKeys)
{
    RecordingPage page1, page2;
    // The handles are invented and serve as distinct keys for the registry. Two pages are
    // registered so that a call reaching just one of them is noticed.
    CJsBridgeRegistry::Instance()->RegisterPage(reinterpret_cast<HWND>(0x1001), &page1);
    CJsBridgeRegistry::Instance()->RegisterPage(reinterpret_cast<HWND>(0x1002), &page2);

    struct Case {
        const char* name;
        bool offline;
    };
    for (const Case& c : {Case{"online", false}, Case{"offline", true}}) {
        SCOPED_TRACE(c.name);
        real->Logout();
        if (c.offline)
            LogInOffline(L"infooff");
        else
            LogInOnline(L"infoon");
        CLoginUser* user = real->GetCurrentUser();
        user->m_StrNickName = L"李四";
        user->m_StrMobile = L"13700000000";
        user->m_StrOrgCode = L"机构01";
        // The login may already have pushed user information to the pages, so the records are
        // emptied right before the message under test.
        page1.calls.clear();
        page2.calls.clear();
        // Sent, not posted: the handler has finished when the call returns, and the pages can be
        // checked at once.
        frame->Send(UM_CENTER_USER_INFO);

        ASSERT_EQ(page1.calls.size(), 1u);
        ASSERT_EQ(page2.calls.size(), 1u);
        EXPECT_EQ(page1.calls[0].first, L"receivedNativeUserInfoC");
        const Json::Value& v = page1.calls[0].second;
        EXPECT_EQ(v, page2.calls[0].second);
        // The sorted names are compared as a complete list, so a key that is added fails here just
        // like one that is missing. Scripts in the pages read the object by these names.
        std::vector<std::string> keys = v.getMemberNames();
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"faceImg", "hotline", "isLogin", "loginName", "mobile", "nickName",
                                                  "orgCode", "sessionCode", "userId"}));
        // The pages get the id as a number, although the user record holds it as text.
        ASSERT_TRUE(v["userId"].isInt());
        EXPECT_EQ(v["userId"].asInt(), c.offline ? 0 : _wtoi(user->m_StrUserId));
        // An id text that cannot be read as a number would make both sides of the check above 0; a
        // real online user must have a positive one.
        if (!c.offline) {
            EXPECT_GT(v["userId"].asInt(), 0);
        }
        EXPECT_EQ(v["isLogin"], Json::Value(!c.offline));
        // Texts go to the pages in GBK.
        EXPECT_EQ(v["nickName"].asString(), UnicodeToGbk32(L"李四"));
        EXPECT_EQ(v["orgCode"].asString(), UnicodeToGbk32(L"机构01"));
        EXPECT_EQ(v["mobile"].asString(), "13700000000");
        EXPECT_EQ(v["loginName"].asString(), UnicodeToGbk32(user->m_StrUserName.GetString()));
        EXPECT_EQ(v["sessionCode"].asString(), Utf8(user->m_StrSessionCode));
        // Holds in both directions: an online login has a session code, an offline login has none.
        EXPECT_EQ(c.offline, user->m_StrSessionCode.IsEmpty());
        // The caption follows: the nick name online, none offline.
        EXPECT_EQ(frame->GetCaptionUserName(), c.offline ? CString() : CString(L"李四"));
    }
}

TEST_F(LoginFixture, PhotoIsFetchedOnlyFromWebAddressesAndNoEarlierPhotoStays)
{
    LogInOnline(L"photouser");
    CLoginUser* user = real->GetCurrentUser();
    struct Case {
        const wchar_t* url;
        Reply reply;
        bool downloaded;  // the address was asked for
        bool photo;       // an image is held afterwards (and its file kept)
    };
    // The scheme is matched without regard to case. An empty address, a file or ftp address and a
    // relative path must not be asked for at all, even though the scripted reply would deliver a
    // picture.
    const Case cases[] = {
        {L"https://img.example/u/1.png", Reply::Png, true, true},
        {L"HTTP://img.example/u/2.png", Reply::Png, true, true},
        {L"", Reply::Png, false, false},
        {L"file:///etc/passwd", Reply::Png, false, false},
        {L"ftp://img.example/u/3.png", Reply::Png, false, false},
        {L"../../config/SysConfig.xml", Reply::Png, false, false},
        {L"https://img.example/u/4.png", Reply::Junk, true, false},
        {L"https://img.example/u/5.png", Reply::Fail, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.url));
        // An earlier user's photo is on disk and shown.
        WriteFile(photoPath, std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng)));
        user->m_StrFaceImg = L"https://img.example/earlier.png";
        frame->photoReply = Reply::Png;
        // The first message puts the earlier photo in place, and the check after it makes sure
        // there is something that could wrongly stay.
        frame->Send(UM_CENTER_USER_INFO);
        ASSERT_NE(frame->GetUserPhoto(), nullptr);

        user->m_StrFaceImg = c.url;
        frame->photoReply = c.reply;
        // Only the second message counts for the list of addresses.
        frame->downloads.clear();
        frame->Send(UM_CENTER_USER_INFO);
        EXPECT_EQ(frame->downloads, c.downloaded ? std::vector<std::wstring>{c.url} : std::vector<std::wstring>{});
        EXPECT_EQ(frame->GetUserPhoto() != nullptr, c.photo);
        // With junk the downloaded file is on disk although no image is held. With a failed reply
        // or a refused address no file is left, which shows that the earlier one was removed too
        // and not just replaced by a successful download.
        EXPECT_EQ(FileExists(photoPath), c.reply != Reply::Fail && c.downloaded);
    }
    // The start-up loads the photo for an online login only; offline there is none.
    user->m_StrFaceImg = L"https://img.example/u/6.png";
    frame->photoReply = Reply::Png;
    frame->StartLoggedInServices();
    EXPECT_NE(frame->GetUserPhoto(), nullptr);
    // The photo of the online user is still held here, so the checks below also prove that the
    // offline start-up drops the image and its file.
    real->Logout();
    LogInOffline(L"photooff");
    frame->StartLoggedInServices();
    EXPECT_EQ(frame->GetUserPhoto(), nullptr);
    EXPECT_FALSE(FileExists(photoPath));
}

TEST_F(LoginFixture, ClearLoginStateTearsDownInOrder)
{
    LogInOnline(L"clearuser");
    // Set before the start-up, which loads the photo; the teardown then has an image and a file to
    // remove.
    real->GetCurrentUser()->m_StrFaceImg = L"https://img.example/me.png";
    frame->StartLoggedInServices();
    ASSERT_NE(frame->GetUserPhoto(), nullptr);
    ASSERT_TRUE(FileExists(photoPath));
    RecordingPage page;
    CJsBridgeRegistry::Instance()->RegisterPage(reinterpret_cast<HWND>(0x2001), &page);
    CArray<CMerch*, CMerch*> merchs;
    real->GetMerchManager()->GetAllMerchs(merchs);
    ASSERT_GT(merchs.GetSize(), 0);
    struct : CIoViewBase {
        IOVIEW_PLAIN_OPERATIONS()
    } view;
    // Gives the view merchandise before the teardown, after which its XML is expected to be null.
    view.OnVDataMerchChanged(-1, CString(), merchs[0]);
    frame->RegisterIoView(&view);

    ASSERT_NE(CJsBridgeRegistry::Instance()->FindEntry(frame), nullptr);
    FrozenClock frozen;
    log.clear();
    frame->ClearLoginState();
    // The exact order matters: the recent list and the K line parameters are saved while the login
    // still exists, the authentication component is torn down before the manager's Logout, and the
    // user is closed as the very last step.
    EXPECT_EQ(log, (Log{"microtrade-logout", "recent-clear", "recent-save", "kline-save", "auth-teardown",
                        "radar-stop", "msgcenter-delete", "Logout", "auth-user-close"}));
    EXPECT_EQ(real->GetLoginState(), ELSIdle);
    EXPECT_FALSE(frame->m_wndStatusBar.IsStarted());
    EXPECT_EQ(frame->GetUserPhoto(), nullptr);
    EXPECT_FALSE(FileExists(photoPath));
    EXPECT_EQ(view.GetMerchXml(), nullptr);
    // The frame's table goes; the page, an open browser window, is still reached.
    EXPECT_EQ(CJsBridgeRegistry::Instance()->FindEntry(frame), nullptr);
    EXPECT_EQ(CJsBridgeRegistry::Instance()->GetMainFrame(), nullptr);
    page.calls.clear();
    // The result 1 agrees with the single call that the page records: one page was reached after
    // the frame's own entry had gone.
    EXPECT_EQ(CJsBridgeRegistry::Instance()->ExecuteJs(L"receivedNativeUserInfoC", Json::Value(), -1), 1);
    EXPECT_EQ(page.calls.size(), 1u);
    // The caption clock and the authentication tick stop; the others run on.
    platform::test::MakeTimersDue(hFrame);
    EXPECT_EQ(TakeDueTimers(hFrame), (std::set<UINT_PTR>{123461, 123466, 123470, 123471}));
    // The view is a local variable while the frame lives until TearDown, so the frame must forget
    // it before it goes out of scope.
    frame->UnregisterIoView(&view);
}

namespace {

// An authentication component that writes its teardown calls to the log.
class TeardownAuth : public CAuthClientHolder {
public:
    // Has to be set before the component is put into the document, because the teardown calls
    // write through it unchecked.
    Log* log = nullptr;
    bool loaded = true;
    CLoginUser* user = nullptr;
    bool IsLoaded() const override { return loaded; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override { return user; }
    BOOL Login(const CString&, const CString&) override { return TRUE; }
    void Logout() override { log->push_back("component-logout"); }
    // Writes a note and frees nothing, since the test keeps the component on its stack and uses it
    // for several rounds.
    void Release() override { log->push_back("component-release"); }
    void CloseUser() override { log->push_back("component-close-user"); }
    // A fixed text, so the test can tell the component's answer from the empty one expected while
    // it is not loaded.
    CString GetHotline() const override { return L"400-000-0000"; }
    void OnTimerTick() override {}
    bool CheckAuthorization() override { return true; }
};

} // namespace

TEST_F(LoginFixture, TheAuthenticationComponentsTeardownAndHotLine)
{
    CLoginUser user;
    // An unloaded component gets no call at all, even when it has a user. Logout and release need
    // only the loaded state; closing the user needs a user as well.
    const struct {
        bool loaded;
        bool withUser;
        Log teardown, close;
        const wchar_t* hotline;
    } cases[] = {
        {true, true, {"component-logout", "component-release"}, {"component-close-user"}, L"400-000-0000"},
        {true, false, {"component-logout", "component-release"}, {}, L"400-000-0000"},
        {false, true, {}, {}, L""},
    };
    // The document's pointer is exchanged for a local object and must be put back before the test
    // ends, or the document would keep a dangling pointer.
    CAuthClientHolder* const kept = app.m_pDocument->m_pAuthClient;
    TeardownAuth auth;
    auth.log = &log;
    app.m_pDocument->m_pAuthClient = &auth;
    for (const auto& c : cases) {
        auth.loaded = c.loaded;
        auth.user = c.withUser ? &user : nullptr;
        log.clear();
        // Teardown and closing of the user are logged separately, because the close path runs them
        // at different moments, with the manager's Logout in between.
        frame->FrameTearDownAuthClient();
        EXPECT_EQ(log, c.teardown) << c.loaded << c.withUser;
        log.clear();
        frame->FrameCloseAuthUser();
        EXPECT_EQ(log, c.close) << c.loaded << c.withUser;
        EXPECT_EQ(frame->Hotline(), CString(c.hotline));
    }
    // Without any component the hot line is empty and both teardown calls return without effect.
    app.m_pDocument->m_pAuthClient = nullptr;
    EXPECT_EQ(frame->Hotline(), CString());
    frame->FrameTearDownAuthClient();
    frame->FrameCloseAuthUser();
    app.m_pDocument->m_pAuthClient = kept;

    // The embedded component's teardown ends the login.
    LogInOnline(L"teardownuser");
    frame->FrameTearDownAuthClient();
    EXPECT_EQ(real->GetLoginState(), ELSIdle);
    EXPECT_EQ(real->GetCurrentUser(), nullptr);
}

TEST_F(LoginFixture, TheQuoteServersAreSortedByPingOnlyInTheAutomaticMode)
{
    COptimizeServer* os = COptimizeServer::Instance();
    // The optimiser is one object for the process, so its list and its mode are kept and put back
    // at the end.
    CArray<CServerState, const CServerState&> saved, servers, sorted;
    os->GetSortedServers(saved);
    const int savedMode = os->GetSortMode();
    // The order 300, 20, 90 is neither rising nor falling, so an untouched list can be told from
    // one sorted in either direction.
    for (UINT ping : {300u, 20u, 90u}) {
        CServerState s;
        s.m_StrServerAddr.Format(L"10.0.0.%u", ping);
        s.m_uiPing = ping;
        servers.Add(s);
    }
    for (int mode : {0, 1}) {
        // The unsorted list is set again in each round, so a round does not depend on what the one
        // before left.
        os->SetServers(servers);
        os->SetSortMode(mode);
        frame->FrameSortQuoteServers();
        os->GetSortedServers(sorted);
        ASSERT_EQ(sorted.GetSize(), 3);
        std::vector<UINT> pings;
        for (INT_PTR i = 0; i < sorted.GetSize(); ++i)
            pings.push_back(sorted[i].m_uiPing);
        // Mode 0 keeps the order in which the servers were given; mode 1 puts the shortest ping
        // first: 20, 90, 300.
        EXPECT_EQ(pings, mode ? (std::vector<UINT>{20, 90, 300}) : (std::vector<UINT>{300, 20, 90})) << mode;
    }
    os->SetSortMode(savedMode);
    os->SetServers(saved);
}

TEST_F(LoginFixture, TheCloseOffersToCompleteTheDayBarsOnlyOnceTheMarketClosedAndWhileTheyAreIncomplete)
{
    LogInOnline(L"promptuser");
    // A trading day of the Shanghai market (the reference 600000 trades there).
    CMarket* pMarket = real->GetMerchManager()->FindMarket(1);
    ASSERT_NE(pMarket, nullptr);
    const CGmtTime now = real->GetServerTime();
    // The date as one number, year first: 5 March 2024 becomes 2024 * 10000 + 3 * 100 + 5 =
    // 20240305.
    int day = now.GetYear() * 10000 + now.GetMonth() * 100 + now.GetDay();
    // On a weekend or holiday the last trading day before it is taken, since the cases need a day
    // with a session and a close.
    if (!pMarket->IsTradingDay(day))
        day = pMarket->PrevTradingDay(day);
    ASSERT_GT(day, 0);
    // Takes the date number apart again and turns Beijing time into GMT, which is eight hours
    // behind: 16 o'clock becomes 8:00 and 10 o'clock 2:00. The hour passed in must be at least 8
    // to stay on the same day.
    auto beijing = [day](int hour) { return CGmtTime(day / 10000, day / 100 % 100, day % 100, hour - 8, 0, 0); };
    const struct {
        const char* what;
        int hour;
        bool complete, offlineChosen;
        int answer;
        bool asked, download;
    } cases[] = {
        {"after the close, incomplete: yes", 16, false, false, IDYES, true, true},
        {"after the close, incomplete: no", 16, false, false, IDNO, true, false},
        {"after the close, complete", 16, true, false, IDYES, false, false},
        {"in the session", 10, false, false, IDYES, false, false},
        {"offline chosen at the login", 16, false, true, IDYES, false, false},
    };
    CAbsCenterManager* const kept = app.m_pDocument->m_pAbsCenterManager;
    app.m_pDocument->m_pAbsCenterManager = center.get();  // the close-time check reads the scripted clock
    for (const auto& c : cases) {
        center->serverTime = beijing(c.hour);
        center->complete = c.complete;
        OfflineLoginChosen = c.offlineChosen;
        std::vector<std::wstring> texts;
        // Answers the message box without a window and keeps its text. The lambda refers to
        // variables of this round, so the earlier sink must be back in place before the round
        // ends.
        auto oldSink = app_services::SetTipsBoxSink([&](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            texts.push_back(text);
            return c.answer;
        });
        int downloads = 0;
        bool autoClose = false;
        // Looks for the download dialog among the modal windows and closes it again. The cancel is
        // posted, not sent, so the dialog handles it from its own message loop and the test does
        // not wait for a download.
        auto oldHook = platform::ui::SetModalHook([&](HWND h) {
            if (auto* pDlg = dynamic_cast<CDlgDownLoad*>(CWnd::FromHandlePermanent(h))) {
                ++downloads;
                autoClose = pDlg->IsAutoClose();
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            }
            return false;
        });
        frame->PromptOfflineDataCompletion();
        platform::ui::SetModalHook(oldHook);
        app_services::SetTipsBoxSink(oldSink);
        EXPECT_EQ(texts, c.asked ? std::vector<std::wstring>{L"是否补全本地脱机数据?"} : std::vector<std::wstring>{})
            << c.what;
        EXPECT_EQ(downloads, c.download ? 1 : 0) << c.what;
        // Without a dialog the flag keeps its false, so this check also fits the cases where no
        // download is expected.
        EXPECT_EQ(autoClose, c.download) << c.what << ": it closes itself once done";
    }
    OfflineLoginChosen = false;
    // A zero time gives the recorder the market's clock back.
    center->serverTime = CGmtTime();
    app.m_pDocument->m_pAbsCenterManager = kept;
}

TEST_F(LoginFixture, TheLoginConnectsAndTheConnectionItemCutsAndRestoresTheQuotes)
{
    LogInOnline(L"connuser");
    frame->StartLoggedInServices();
    // The login connected the quote and news servers: the user wants both.
    EXPECT_EQ(frame->GetConnectFlags(), DWORD(CMainFrame::kConnectQuoteServers | CMainFrame::kConnectNewsServers));
    EXPECT_TRUE(real->IsConnected());
    CStatusBarEx& bar = frame->m_wndStatusBar;
    bar.KillTimer(CStatusBarEx::kTimerHeartbeat);  // the test runs the updates itself
    // Called by hand because the heartbeat timer is stopped; the bar's state is read only after
    // such an update.
    bar.UpdateConnectionStatus();
    EXPECT_TRUE(bar.IsQuoteConnected());
    EXPECT_TRUE(bar.IsNewsConnected());
    EXPECT_EQ(bar.GetStatusText().Find(L"中断"), -1) << Utf8(bar.GetStatusText());
    struct : CIoViewBase {
        IOVIEW_PLAIN_OPERATIONS()
        int forced = 0;
        // Counts how often the frame tells the view to fetch its data anew.
        void ForceUpdateVisibleIoView() override { ++forced; }
    } view;
    frame->RegisterIoView(&view);

    // The connection item cuts the quotes, and only them: the bar says so.
    frame->SendMessage(WM_COMMAND, 2506);
    EXPECT_FALSE(real->IsConnected());
    EXPECT_EQ(frame->GetConnectFlags(), DWORD(CMainFrame::kConnectNewsServers));
    bar.UpdateConnectionStatus();
    EXPECT_FALSE(bar.IsQuoteConnected());
    EXPECT_TRUE(bar.IsNewsConnected());
    const CString StrCut = bar.GetStatusText();
    // The text must name the quote servers, and neither the news nor all servers, since the news
    // connection is still up.
    EXPECT_NE(StrCut.Find(L"行情服务器"), -1) << Utf8(StrCut);
    EXPECT_EQ(StrCut.Find(L"资讯"), -1) << Utf8(StrCut);
    EXPECT_EQ(StrCut.Find(L"所有服务器"), -1) << Utf8(StrCut);
    // Cutting the connection must not make the views ask for data; only the reconnection does.
    EXPECT_EQ(view.forced, 0);

    // Again: connected, and every view asks for its data anew.
    frame->SendMessage(WM_COMMAND, 2506);
    EXPECT_TRUE(real->IsConnected());
    EXPECT_EQ(frame->GetConnectFlags(), DWORD(CMainFrame::kConnectQuoteServers | CMainFrame::kConnectNewsServers));
    EXPECT_EQ(view.forced, 1);
    bar.UpdateConnectionStatus();
    EXPECT_TRUE(bar.IsQuoteConnected());
    frame->UnregisterIoView(&view);
    QuitBalloonMsgThreads();
}

TEST_F(LoginFixture, CloseEndsTheLoggedInState)
{
    LogInOnline(L"closeuser");
    frame->StartLoggedInServices();
    log.clear();
    ASSERT_TRUE(frame->ExitApplication(false));  // an asked-for exit closes without a question
    // The rest of the close runs through messages. Afterwards the frame object no longer exists,
    // so the checks below use the handle, the log and the manager, not the frame pointer.
    platform::test::Pump();
    EXPECT_FALSE(::IsWindow(hFrame));
    // Exactly one: closing and destroying the window must not run the teardown twice.
    EXPECT_EQ(Count("Logout"), 1u);
    EXPECT_EQ(Count("radar-stop"), 1u);
    EXPECT_EQ(real->GetLoginState(), ELSIdle);
}

TEST_F(LoginFixture, WithoutCenterManagerEveryOperationReturnsAtOnce)
{
    // The real manager is logged in before the frame loses sight of it. The check near the end can
    // then show that the teardown without a manager did not log it out.
    LogInOnline(L"nocenter");
    RecordingPage page;
    CJsBridgeRegistry::Instance()->RegisterPage(reinterpret_cast<HWND>(0x3001), &page);
    frame->m_mapCaptionButtons[49008] = CNCButton();
    // Starts as not created, so a start-up that still went through the buttons could turn it on,
    // as an offline login does.
    frame->m_mapCaptionButtons[49008].SetNotCreate();
    frame->center = nullptr;
    FrozenClock frozen;
    // Start-up, completion, user information and teardown.
    frame->StartLoggedInServices();
    frame->Send(UM_CENTER_ALL_SYNCHRONISED);
    frame->Send(UM_CENTER_USER_INFO);
    frame->ClearLoginState();
    // Even the frame's own services leave no entry: the calls return before their first step, not
    // merely before the first use of the manager.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(page.calls.empty());
    EXPECT_TRUE(BlockMenu().empty());
    // The first start-up is not used up by a run without a manager; a later one with a manager
    // would still complete the login.
    EXPECT_TRUE(g_bFirstLoggedInStart);
    EXPECT_FALSE(frame->m_wndStatusBar.IsStarted());
    EXPECT_FALSE(frame->m_mapCaptionButtons[49008].GetCreate());
    EXPECT_EQ(real->GetLoginState(), ELSLoggedIn);  // not logged out
    T_UserInfoRecord info;
    // A value other than the expected 0, so the check tells a record that was reset from one that
    // was not touched.
    info.m_iUserId = 7;
    frame->GetUserInfo(info);
    EXPECT_EQ(info.m_iUserId, 0);
    EXPECT_TRUE(info.m_StrLoginName.IsEmpty());
    EXPECT_EQ(CJsBridgeRegistry::Instance()->GetPageCount(), 1);
    platform::test::MakeTimersDue(hFrame);
    // None of the timers that the start-up adds is running; compare the six in the timer test.
    EXPECT_EQ(TakeDueTimers(hFrame), (std::set<UINT_PTR>{1000190}));
}

TEST_F(LoginFixture, ConfiguredMarketIdsLimitTheCodeSearchAtCompletion)
{
    // The configuration is process-wide: a copy of its values with the market list is read,
    // and the list is emptied again at the end.
    CConfigManager* config = CConfigManager::Instance();
    const CString dir = CPathFactory::GetAppPath() + L"/login-test/";
    // Writes a small configuration that repeats the current micro trade and first login values and
    // changes the market list, then has it read. The path must be set before the load.
    auto writeConfig = [&](const wchar_t* ids) {
        CString xml;
        xml.Format(L"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"LoginTest\" "
                   L"needMicroTrade=\"%d\" marketIds=\"%s\"/><CustomCfg firstLogin=\"%d\"/></XMLDATA>",
                   config->IsNeedMicroTrade() ? 1 : 0, ids, config->GetFirstLogin());
        WriteFile(dir + L"SysConfig.xml", Utf8(xml));
        config->SetSysConfigPath(dir + L"SysConfig.xml");
        EXPECT_TRUE(config->LoadSysConfig());
    };
    struct Case {
        const wchar_t* text;
        std::vector<int> ids;
    };
    // Blanks around a number are ignored. An entry that is no whole positive number is dropped by
    // itself and the rest of the list stays valid: "1,x,-4,2.5,7" gives 1 and 7.
    const Case cases[] = {
        {L"", {}},
        {L"1000", {1000}},
        {L" 1000, 2000 ,3", {1000, 2000, 3}},
        {L"1,x,-4,2.5,7", {1, 7}},
        {L",,", {}},
    };
    for (const Case& c : cases) {
        writeConfig(c.text);
        EXPECT_EQ(config->GetMarketIds(), c.ids) << Utf8(c.text);
    }

    LogInOnline(L"marketuser");
    CMerchManager* mm = real->GetMerchManager();
    CArray<CMerch*, CMerch*> all;
    mm->GetAllMerchs(all);
    ASSERT_GT(all.GetSize(), 0);
    // The merchandise the search gives for the first code while every market counts.
    CArray<CMerch*, CMerch*> first;
    ASSERT_GT(mm->FindMerchsInText(all[0]->GetCode(), first), 0);
    CMerch* sample = first[0];
    // Stays at -1 if all the merchandise belongs to one market; the check after the loop then
    // stops the test, because a limit to another market could not be tried.
    int otherMarket = -1;
    for (INT_PTR i = 0; i < all.GetSize() && otherMarket < 0; ++i)
        if (all[i]->GetMarketId() != sample->GetMarketId())
            otherMarket = all[i]->GetMarketId();
    ASSERT_GE(otherMarket, 0);
    // The code is placed inside a sentence, as the search gets it. The same code can exist in
    // several markets, so the result is compared by object and not by code.
    auto finds = [&](const CMerch* m) {
        CArray<CMerch*, CMerch*> found;
        mm->FindMerchsInText(L"看 " + m->GetCode() + L" 的走势", found);
        for (INT_PTR i = 0; i < found.GetSize(); ++i)
            if (found[i] == m)
                return true;
        return false;
    };
    // Shows that the search works before the limit, so that the later miss can be put down to the
    // limit.
    ASSERT_TRUE(finds(sample));
    CString other;
    other.Format(L"%d", otherMarket);
    writeConfig(other);
    // Loading the configuration does not by itself tell the merchandise manager; the completion
    // run by this message hands the markets on.
    frame->Send(UM_CENTER_ALL_SYNCHRONISED);
    EXPECT_FALSE(finds(sample));  // its market is not among the configured ones

    writeConfig(L"");
    // Lifts the limit directly in the merchandise manager, since no further completion follows in
    // this test.
    CArray<int, int> none;
    mm->InitMacketList(none);
    config->SetSysConfigPath(CString());
    config->LoadSysConfig();
    EXPECT_TRUE(config->GetMarketIds().empty());
}

} // namespace

// The followed brokers of the user who logs in are read back from the user's file, so a
// follow after a restart adds to them; a damaged file is moved aside, never written over.
TEST_F(LoginFixture, TheLoginReadsTheUsersFollowedBrokersBack)
{
    struct Case {
        const char* what;
        const wchar_t* user;
        std::string file;
        std::map<CString, COLORREF> loaded;
        bool setAside;
    };
    const Case cases[] = {
        {"a good file", L"brokeruser",
         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.1.0\" app=\"plexar\" data=\"favbroker\">\n"
         "<Merch c=\"00700\" m=\"2002\"><Broker n=\"高盛\" clr=\"5\" /></Merch>\n</XMLDATA>\n",
         {{L"高盛", 5}}, false},
        {"a damaged file", L"brokeruser2", "<XMLDATA><Merch c=\"00700\"", {}, true},
    };
    (void)platform::sys::TakeDamagedFileNotices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString path = CPathFactory::GetFavBrokerPath(c.user);
        const std::filesystem::path folder = std::filesystem::path(Utf8(path)).parent_path();
        // Starts from an empty folder, so damaged copies of an earlier run are not counted.
        std::filesystem::remove_all(folder);
        WriteFile(path, c.file);
        real->Logout();
        LogInOnline(c.user);
        // The followed brokers are read by the start-up, not by the login before it, so the store
        // is checked only after this call.
        frame->StartLoggedInServices();

        CMerch* tencent = real->GetMerchManager()->FindMerch(L"00700", 2002);
        ASSERT_TRUE(tencent);
        CFavBrokerStore* store = CFavBrokerStore::Instance();
        EXPECT_EQ(store->GetBrokers(tencent), c.loaded);
        size_t copies = 0;
        // The comparison yields 0 or 1, so the sum is the number of files that were moved aside.
        for (const auto& e : std::filesystem::directory_iterator(folder))
            copies += e.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_EQ(copies, c.setAside ? 1u : 0u);
        // Taking the notices also empties their list, so the next round counts its own alone.
        EXPECT_EQ(platform::sys::TakeDamagedFileNotices().size(), c.setAside ? 1u : 0u);

        // A follow now keeps what was read and lands in the user's file.
        T_FavBroker item;
        item.m_pMerch = tencent;
        item.m_StrBroker = L"摩根";
        item.m_clrBroker = 7;
        // Adds to what the store holds and writes the user's file at once; the document read below
        // comes from disk.
        store->AddBroker(item);
        TiXmlDocument doc;
        ASSERT_TRUE(LoadTiXmlDoc(doc, path.GetString()));
        size_t brokers = 0;
        for (const TiXmlElement* m = doc.RootElement()->FirstChildElement("Merch"); m; m = m->NextSiblingElement("Merch"))
            for (const TiXmlElement* b = m->FirstChildElement("Broker"); b; b = b->NextSiblingElement("Broker"))
                ++brokers;
        // The good file ends with two brokers, the one read and the new one. The damaged one
        // starts from nothing and ends with one.
        EXPECT_EQ(brokers, c.loaded.size() + 1);

        // The logout drops them from memory; the file stays.
        frame->ClearLoginState();
        // Dropping the list must not be written to disk as an empty list, or the brokers would be
        // gone at the next login.
        EXPECT_TRUE(store->GetBrokers(tencent).empty());
        EXPECT_TRUE(FileExists(path));
        std::filesystem::remove_all(folder);
    }
}

TEST_F(LoginFixture, TheFirstStartUpShowsTheHomeAdvertisementOnlyForAnEnabledLink)
{
    LogInOnline(L"loginuser");
    // The link is found by this configured name, so the scripted link has to carry the same one.
    const CString StrName = CConfigManager::Instance()->GetHomeBottomAdvst();
    struct Case {
        int enabled;
        CString url;
        size_t shown;
    };
    // A disabled link with an address, an enabled one without an address, and one that has both;
    // only the last may be shown.
    for (const Case& c : {Case{0, L"https://ads.example/h", 0}, Case{1, L"", 0}, Case{1, L"https://ads.example/h", 1}}) {
        SCOPED_TRACE(c.enabled);
        // The name and the case are captured by copy, since the source stays in the configuration
        // after the round's variables are gone.
        CConfigManager::Instance()->SetAuthLinkSource([StrName, c] {
            T_AuthLink Link;
            Link.m_StrName = StrName;
            Link.m_StrUrl1 = c.url;
            Link.m_iEnabled = c.enabled;
            return std::vector<T_AuthLink>{Link};
        });
        // Each start-up clears the flag, and the advertisement belongs to the first one, so
        // without this line only the first round would test anything.
        g_bFirstLoggedInStart = true;
        log.clear();
        frame->StartLoggedInServices();
        EXPECT_EQ(Count("advertisement https://ads.example/h"), c.shown);
    }
    // The configuration outlives the test, so the scripted source is taken out again.
    CConfigManager::Instance()->SetAuthLinkSource(nullptr);
}
