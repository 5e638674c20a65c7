// The frame's half of the center manager's message contract: which messages are handed back
// with which code or operation, the draining of a burst of merchandise updates, ownership of
// posted payloads, and the online login reaching the frame.
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/stub_center.h"
#include "cefclient/CefFunctionCall.h"
#include "centerhub/AbsCenterManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call {
    std::string op;  // "notify" or the dedicated operation's message, e.g. "060C"
    int code = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const Call&) const = default;
};

// Records what the frame hands back; answers nothing else.
class RecordingCenter : public apptest::StubCenter {
public:
    std::vector<Call> calls;
    int loginState = ELSIdle;
    int marketsReady = 0;

    LRESULT OnNotify(int iCode, WPARAM w, LPARAM l) override
    {
        calls.push_back({"notify", iCode, w, l});
        return 0;
    }
    void OnWndMsg060C(WPARAM w) override { calls.push_back({"060C", 0, w, 0}); }
    void OnWndMsg060D(WPARAM w) override { calls.push_back({"060D", 0, w, 0}); }
    void OnWndMsg060E(WPARAM w) override { calls.push_back({"060E", 0, w, 0}); }
    void OnWndMsg060F() override { calls.push_back({"060F", 0, 0, 0}); }
    void OnWndMsg0610(WPARAM w) override { calls.push_back({"0610", 0, w, 0}); }
    void OnWndMsg0611(WPARAM w) override { calls.push_back({"0611", 0, w, 0}); }
    void OnWndMsg0612(WPARAM w, LPARAM l) override { calls.push_back({"0612", 0, w, l}); }
    void OnWndMsg0640() override { calls.push_back({"0640", 0, 0, 0}); }
    int GetLoginState() const override { return loginState; }
    void SetLoginState(int i) override { loginState = i; }
    void OnAllMarketsReady() override { ++marketsReady; }
};

using States = CArray<CServerState, const CServerState&>;

// A frame whose center manager is the recorder (or none), with its later windows recorded.
class HubFrame : public CMainFrame {
public:
    RecordingCenter* center = nullptr;
    std::vector<std::wstring> toasts;
    std::vector<CString> choiceNames;
    std::vector<T_PendingJsCall> delivered;
    std::vector<WPARAM> recent;  // merchandise the recent store holds
    int completions = 0;  // login completions (0x62F) the frame ran
    std::vector<std::string> steps;  // the frame's own steps, in order
    bool useDocumentCenter = false;

    CAbsCenterManager* GetCenterManager() const override
    {
        return useDocumentCenter ? CMainFrame::GetCenterManager() : center;
    }
    LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessage(m, w, l); }

protected:
    void ShowToast(const CString& s) override { toasts.emplace_back(s.GetString()); }
    bool RunManualServerChoice(const States& a) override
    {
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            choiceNames.push_back(a[i].m_StrServerName);
        return true;
    }
    bool DeliverJsCall(const T_PendingJsCall& c) override
    {
        delivered.push_back(c);
        return true;
    }
    bool IsRecentMerch(WPARAM w) const override
    {
        for (WPARAM r : recent)
            if (r == w)
                return true;
        return false;
    }
    void RebuildStatusTicker() override { steps.push_back("ticker"); }
    void RefreshStatusLatestRecords() override { steps.push_back("records"); }
    void ShowStatusNotice(bool bReconnecting) override { steps.push_back(bReconnecting ? "reconnect" : "unstable"); }
    void ResetNetFlow(WPARAM w, bool bOtherKind) override
    {
        steps.push_back((bOtherKind ? "flow-other " : "flow ") + std::to_string(w));
    }
    void RefreshUserBlockDialog() override { steps.push_back("userblocks"); }
    // The first step of the login completion the frame takes itself: counts the completions.
    void BindIndicatorLibrary(CAbsCenterManager* pCenter) override
    {
        ++completions;
        CMainFrame::BindIndicatorLibrary(pCenter);
    }
};

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// A created frame over a document holding a real center manager (the frame needs one to be
// created); the handlers reach the recorder instead unless useDocumentCenter is set.
struct HubFixture : ::testing::Test {
    void SetUp() override
    {
        app.m_pDocument = new CPlexarDoc;
        ASSERT_TRUE(app.m_pDocument->AcquireCenterManager());
        frame = new HubFrame;
        frame->center = &center;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        app.m_pMainWnd = frame;
        Drain();
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();  // the frame deletes itself
        app.m_pMainWnd = nullptr;
        MSG m;
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // Drops whatever the center manager posted so far, freeing texts the way the frame would.
    void Drain()
    {
        platform::test::Pump();
        center.calls.clear();
    }
    // The 0x618 messages left in the frame's queue, in order (removed).
    std::vector<WPARAM> TakeQueuedUpdates()
    {
        std::vector<WPARAM> out;
        MSG m;
        while (::PeekMessageW(&m, frame->GetSafeHwnd(), 0x618, 0x618, PM_REMOVE))
            out.push_back(m.wParam);
        return out;
    }

    NoRestartApp app;
    RecordingCenter center;
    HubFrame* frame = nullptr;
};

struct Row {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<Call> expected;  // empty: nothing reaches the center manager
};

TEST_F(HubFixture, EveryMessageReachesItsCodeOrOperationOnlyWhenItsConditionHolds)
{
    const WPARAM p = 0x1234;  // stands for a merchandise or server pointer
    auto N = [](int code, WPARAM w, LPARAM l) { return std::vector<Call>{{"notify", code, w, l}}; };
    const std::vector<Row> rows = {
        {0x609, 0, 5, N(30, 0, 5)},        {0x60A, 0, 0, N(32, 0, 0)},      {0x60B, 7, 8, N(31, 7, 8)},
        {0x613, p, 1, N(24, p, 1)},        {0x613, 0, 1, {}},               {0x614, p, 0, N(25, p, 0)},
        {0x614, 0, 0, {}},                 {0x616, p, 2, N(29, p, 2)},      {0x616, 0, 2, {}},
        {0x617, p, 0, N(13, p, 0)},        {0x617, p, 2, N(13, p, 2)},      {0x617, p, 3, {}},
        {0x617, p, -1, {}},                {0x617, 0, 1, {}},               {0x618, p, 9, N(11, p, 9)},
        {0x618, 0, 9, {}},                 {0x619, p, 4, N(34, p, 4)},      {0x619, p, 0, {}},
        {0x619, 0, 4, {}},                 {0x61A, p, 0, N(12, p, 0)},      {0x61A, 0, 0, {}},
        {0x61C, p, 0, N(10, p, 0)},        {0x61C, 0, 0, {}},               {0x61D, 0, 0, N(22, 0, 0)},
        {0x61E, p, 0, N(26, p, 0)},        {0x61E, 0, 0, {}},               {0x61F, p, 3, N(23, p, 3)},
        {0x61F, 0, 3, {}},                 {0x624, 1, 2, N(17, 1, 2)},      {0x625, 0, 0, N(18, 0, 0)},
        {0x626, 0, 0, N(14, 0, 0)},        {0x627, 0, 0, N(16, 0, 0)},      {0x628, 0, 0, N(15, 0, 0)},
        {0x629, 0, 0, N(27, 0, 0)},        {0x632, p, 0, N(37, p, 0)},      {0x632, 0, 0, {}},
        {0x633, p, 0, N(38, p, 0)},        {0x633, 0, 0, {}},               {0x634, p, 0, N(40, p, 0)},
        {0x634, 0, 0, {}},                 {0x635, p, 0, N(39, p, 0)},      {0x635, 0, 0, {}},
        {0x636, 0, 0, N(41, 0, 0)},        {0x637, p, 0, N(42, p, 0)},      {0x637, 0, 0, {}},
        {0x638, p, 0, N(43, p, 0)},        {0x638, 0, 0, {}},               {0x639, 0, 6, N(44, 0, 6)},
        {0x639, 5, 0, N(44, 5, 0)},        {0x639, WPARAM(-1), 0, {}},      {0x63A, p, 0, N(33, p, 0)},
        {0x63A, 0, 0, {}},                 {0x63B, 0, 0, N(35, 0, 0)},      {0x63C, 0, 0, N(36, 0, 0)},
        {0x646, 0, 1, N(21, 0, 1)},        {0x647, 3, 0, N(20, 3, 0)},      {0x648, 0, 0, N(19, 0, 0)},
        {0x651, 0, 0, N(45, 0, 0)},        {0x652, 2, 0, N(46, 2, 0)},      {0x653, 0, 0, N(47, 0, 0)},
        {0x60C, p, 1, {{"060C", 0, p, 0}}}, {0x60D, p, 1, {{"060D", 0, p, 0}}},
        {0x60E, p, 1, {}},                 {0x60F, p, 1, {{"060F", 0, 0, 0}}},
        {0x610, 1, 0, {{"0610", 0, 1, 0}}}, {0x611, p, 0, {{"0611", 0, p, 0}}},
        {0x612, p, 7, {{"0612", 0, p, 7}}}, {0x640, 1, 1, {{"0640", 0, 0, 0}}},
        {0x601, 0, 0, {}},                 {0x63E, 0, 0, {}},               {0x64B, 0, 0, {}},
        {0x64C, 0, 0, {}},
    };
    for (const Row& r : rows) {
        center.calls.clear();
        const LRESULT lr = frame->Send(r.message, r.wParam, r.lParam);
        EXPECT_EQ(center.calls, r.expected) << std::hex << "message 0x" << r.message << " wParam " << r.wParam
                                            << " lParam " << r.lParam;
        EXPECT_EQ(lr, r.message == 0x601 ? 1 : 0) << std::hex << "message 0x" << r.message;
    }
}

TEST_F(HubFixture, WithoutCenterManagerNothingIsCalledAndCodesOutsideTheRangeAreDropped)
{
    for (int code : {0, -1, 48, 100}) {
        frame->ForwardNotify(code, 1, 1);
        EXPECT_TRUE(center.calls.empty()) << code;
    }
    frame->ForwardNotify(47, 1, 2);
    frame->ForwardNotify(1, 3, 4);
    EXPECT_EQ(center.calls, (std::vector<Call>{{"notify", 47, 1, 2}, {"notify", 1, 3, 4}}));

    center.calls.clear();
    frame->center = nullptr;
    for (UINT m : {0x609u, 0x618u, 0x60Cu, 0x60Fu, 0x610u, 0x612u, 0x640u, 0x646u, 0x653u})
        EXPECT_EQ(frame->Send(m, 1, 1), 0) << std::hex << m;
    EXPECT_TRUE(center.calls.empty());
}

TEST_F(HubFixture, FrameTakesItsOwnStepAfterHandingBack)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {0x601, 0, {"ticker"}},        {0x624, 0, {"records"}},    {0x64B, 0, {"unstable"}},
        {0x64C, 0, {"reconnect"}},     {0x647, 3, {"flow 3"}},     {0x652, 4, {"flow 4"}},
        {0x610, 2, {"flow-other 2"}},  {0x640, 0, {"userblocks"}}, {0x646, 3, {}},
        {0x609, 0, {}},
    };
    for (const Case& c : cases) {
        frame->steps.clear();
        frame->Send(c.message, c.wParam, 0);
        EXPECT_EQ(frame->steps, c.steps) << std::hex << c.message;
    }
    // The status bar's steps need its window.
    frame->m_wndStatusBar.DestroyWindow();
    frame->steps.clear();
    for (UINT m : {0x601u, 0x624u, 0x64Bu, 0x64Cu})
        frame->Send(m);
    EXPECT_TRUE(frame->steps.empty());
    center.calls.clear();
    frame->Send(0x624, 1, 2);
    EXPECT_EQ(center.calls, (std::vector<Call>{{"notify", 17, 1, 2}}));
}

TEST_F(HubFixture, BurstOfSixtyUpdatesForwardsTenMoreRepostsFortyLeavesNine)
{
    const HWND h = frame->GetSafeHwnd();
    for (WPARAM w = 1; w <= 60; ++w)
        ASSERT_TRUE(::PostMessageW(h, 0x618, w, LPARAM(1000 + w)));
    // The loop takes the first and dispatches it.
    MSG first{};
    ASSERT_TRUE(::PeekMessageW(&first, h, 0x618, 0x618, PM_REMOVE));
    ::DispatchMessageW(&first);

    std::vector<Call> expected{{"notify", 11, 1, 1001}};
    for (WPARAM w = 2; w <= 11; ++w)
        expected.push_back({"notify", 11, w, LPARAM(1000 + w)});  // each keeps its own lParam
    EXPECT_EQ(center.calls, expected);

    std::vector<WPARAM> queue;
    for (WPARAM w = 52; w <= 60; ++w)
        queue.push_back(w);  // never removed
    for (WPARAM w = 12; w <= 51; ++w)
        queue.push_back(w);  // posted back behind them
    EXPECT_EQ(TakeQueuedUpdates(), queue);
}

TEST_F(HubFixture, BurstDropsZeroAndRepeatedMerchandiseEachKeepsItsOwnLParam)
{
    const HWND h = frame->GetSafeHwnd();
    // The handled message's own merchandise (5) may be kept once more.
    const WPARAM queued[] = {0, 5, 5, 0, 6, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (WPARAM w : queued)
        ::PostMessageW(h, 0x618, w, LPARAM(w * 10));
    frame->Send(0x618, 5, 77);

    std::vector<Call> expected{{"notify", 11, 5, 77}};
    for (WPARAM w : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        expected.push_back({"notify", 11, w, LPARAM(w * 10)});  // the first of each kept
    EXPECT_EQ(center.calls, expected);

    MSG m;
    std::vector<std::pair<WPARAM, LPARAM>> reposted;
    while (::PeekMessageW(&m, h, 0x618, 0x618, PM_REMOVE))
        reposted.push_back({m.wParam, m.lParam});
    EXPECT_EQ(reposted, (std::vector<std::pair<WPARAM, LPARAM>>{{15, 150}, {16, 160}}));
}

TEST_F(HubFixture, RecentMerchandiseRowRefreshedEvenWhenNotForwarded)
{
    CWnd dlg;
    ASSERT_TRUE(dlg.CreateEx(0, L"STATIC", L"recent", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    frame->m_pDlgRecentMerch = &dlg;
    frame->recent = {0x55};
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool refreshed;
    };
    const Case cases[] = {
        {0x618, 0x55, 1, true}, {0x619, 0x55, 0, true},  // 0x619 not forwarded, row refreshed all the same
        {0x619, 0x55, 3, true}, {0x618, 0x66, 1, false}, {0x61A, 0x55, 0, false},
    };
    for (const Case& c : cases) {
        frame->Send(c.message, c.wParam, c.lParam);
        MSG m{};
        const bool got = ::PeekMessageW(&m, dlg.GetSafeHwnd(), 0x63F, 0x63F, PM_REMOVE) != FALSE;
        EXPECT_EQ(got, c.refreshed) << std::hex << c.message;
        if (got) {
            EXPECT_EQ(m.wParam, c.wParam);
            EXPECT_EQ(m.lParam, 0);
        }
    }
    frame->m_pDlgRecentMerch = nullptr;
    dlg.DestroyWindow();
}

TEST_F(HubFixture, PostedPayloadsAreFreedByTheFrame)
{
    // Under the sanitizer build a leak or a second free of these fails the run.
    const HWND h = frame->GetSafeHwnd();
    ASSERT_TRUE(::PostMessageW(h, 0x62D, WPARAM(new CString(L"行情服务器连接失败")), 1));
    ASSERT_TRUE(::PostMessageW(h, 0x62E, WPARAM(new CString(L"认证中...")), 0));
    platform::test::Pump();
    EXPECT_EQ(frame->toasts, (std::vector<std::wstring>{L"行情服务器连接失败"}));
}

TEST_F(HubFixture, ManualServerChoiceLeavesTheServerStatesToTheCaller)
{
    // The array lives on the caller's stack: freeing it in the frame would crash here.
    States states;
    CServerState s;
    s.m_StrServerName = L"上海电信";
    states.Add(s);
    s.m_StrServerName = L"北京联通";
    states.Add(s);
    EXPECT_EQ(frame->Send(0x604, 0, LPARAM(&states)), 0);
    EXPECT_EQ(frame->choiceNames, (std::vector<CString>{L"上海电信", L"北京联通"}));
    ASSERT_EQ(states.GetSize(), 2);
    EXPECT_EQ(states[1].m_StrServerName, CString(L"北京联通"));
    EXPECT_EQ(frame->Send(0x604, 0, 0), 0);  // no array: nothing offered
    EXPECT_EQ(frame->choiceNames.size(), 2u);
}

TEST_F(HubFixture, PendingPageCallDeliveredOnceAndUnknownIdsIgnored)
{
    CMainFrame::T_PendingJsCall call;
    auto pCall = std::make_shared<T_CefFunctionCall>();
    pCall->m_strContent = "onPrice";
    call.m_pCall = pCall;
    frame->AddPendingJsCall(42, call);
    frame->Send(0x61B, 7);
    EXPECT_TRUE(frame->delivered.empty());
    EXPECT_TRUE(frame->HasPendingJsCall(42));
    frame->Send(0x61B, 42);
    frame->Send(0x61B, 42);
    ASSERT_EQ(frame->delivered.size(), 1u);
    EXPECT_EQ(frame->delivered[0].m_pCall->m_strContent, "onPrice");
    EXPECT_FALSE(frame->HasPendingJsCall(42));
}

TEST_F(HubFixture, OnlineLoginReachesTheFrameAndEveryCompletionRunsAgain)
{
    // The real center manager, with the frame as its notification window, as after start-up.
    frame->useDocumentCenter = true;
    CAbsCenterManager* pCenter = frame->GetCenterManager();
    ASSERT_NE(pCenter, nullptr);
    pCenter->SetMainWnd(frame->GetSafeHwnd());
    ASSERT_TRUE(pCenter->Login(L"hubguest", L""));
    ASSERT_TRUE(pCenter->WaitWorkerIdle(INFINITE));
    platform::test::Pump();
    // The login dialog's answer to the quote stage.
    pCenter->SetLoginAccount(L"hubguest", L"", L"1");
    pCenter->BeginConnect();
    pCenter->ConnectQuoteServers(nullptr);
    // 0x610 comes back through the frame, which hands it to the center manager; the markets
    // load and 0x62F follows.
    for (int i = 0; i < 50 && pCenter->GetLoginState() != ELSLoggedIn; ++i) {
        pCenter->WaitWorkerIdle(INFINITE);
        platform::test::Pump();
    }
    platform::test::Pump();
    ASSERT_EQ(pCenter->GetLoginState(), ELSLoggedIn);
    EXPECT_EQ(frame->completions, 1);
    // A later completion (the start-up sends one to itself as well) runs the handler again.
    frame->Send(UM_CENTER_ALL_SYNCHRONISED);
    EXPECT_EQ(frame->completions, 2);
    pCenter->Logout();
    pCenter->SetNotifyWnd(nullptr);
}

TEST_F(HubFixture, EveryCompletionRunsTheHandlerAndReachesTheCenterManager)
{
    // The frame does not look at the login state: each 0x62F is a completed synchronisation.
    for (int state : {int(ELSConnecting), int(ELSLoggedIn), int(ELSLoggedIn)}) {
        center.loginState = state;
        frame->Send(UM_CENTER_ALL_SYNCHRONISED);
    }
    EXPECT_EQ(frame->completions, 3);
    EXPECT_EQ(center.marketsReady, 3);
    // Without a center manager nothing runs.
    frame->center = nullptr;
    frame->Send(UM_CENTER_ALL_SYNCHRONISED);
    EXPECT_EQ(frame->completions, 3);
}

} // namespace
