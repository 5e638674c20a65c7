// The second program's remaining frame and view differences, each run with the program switch
// off and on: the frame's commands that close the active pane's current view or all its views,
// the main-force deals' user-block tab, and the services the start-up adds.
#include "afx.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarView.h"
#include "app/session_support.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewMainTimeSale.h"
#include "ioview/trend/IoViewTrend.h"
#include "line5/Line5Program.h"
#include "line5/frame/Line5App.h"
#include "platform_test.h"
#include "plotcore/SelfDrawDataCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pt = platform::test;
namespace fs = std::filesystem;

namespace {

const char* ProgramName(bool bLine5) { return bLine5 ? "krvnmain" : "vexa"; }

// The offline session with a frame and a blank page, under the program the test names.
struct FrameRest : ::testing::TestWithParam<bool> {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;

    void SetUp() override
    {
        SetLine5Program(GetParam());
        home = apptest::MakeTestHome("line5framerest");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"line5framerest", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
        SetLine5Program(false);
    }
    LRESULT Command(UINT nID) { return ::SendMessageW(hFrame, WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
};

// What the pane's view manager is sent to close its views: (message, first parameter).
struct CloseSpy {
    static inline std::vector<std::pair<UINT, WPARAM>> s_seen;
    static inline WNDPROC s_old = nullptr;
    HWND m_hWnd;
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (m == 0x644 || m == 0x667)
            s_seen.emplace_back(m, w);
        return ::CallWindowProcW(s_old, h, m, w, l);
    }
    explicit CloseSpy(HWND hWnd) : m_hWnd(hWnd)
    {
        s_seen.clear();
        s_old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~CloseSpy() { ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_old)); }
};

}  // namespace

// 关闭内容 (34013) closes the current view: vexa through the title-bar command -4, krvnmain
// through its managers' own message 0x667 with 1; 34014 repeats until no view is left; the
// emptied pane becomes the frame's last active view in both.
TEST_P(FrameRest, ClosingViewsGoesThroughTheProgramsOwnMessage)
{
    const bool bLine5 = GetParam();
    const std::pair<UINT, WPARAM> close = bLine5 ? std::make_pair(UINT(0x667), WPARAM(1))
                                                 : std::make_pair(UINT(0x644), WPARAM(-4));
    CIoViewManager& manager = host->GetIoViewManager();
    auto fill = [&](int n) {
        manager.DeleteAllIoViews();
        for (int i = 0; i < n; ++i) {
            CIoViewBase* pView = i % 2 ? static_cast<CIoViewBase*>(new CIoViewKLine) : new CIoViewTrend;
            pView->SetCenterManager(center);
            ASSERT_TRUE(manager.AddIoView(pView));
        }
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        pt::Pump();
    };
    const struct {
        UINT command;
        int views;     // views in the pane before the command
        size_t sends;  // close messages the manager gets
        int left;      // views left
    } cases[] = {{34013, 3, 1, 2}, {34013, 1, 1, 0}, {34014, 3, 3, 0}, {34014, 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ProgramName(bLine5)) + " command " + std::to_string(c.command) + " over " +
                     std::to_string(c.views));
        fill(c.views);
        ASSERT_NE(frame->GetActiveIoView(), nullptr);
        frame->SetLastActiveView(nullptr);
        {
            CloseSpy spy(manager.GetSafeHwnd());
            Command(c.command);
            const std::vector<std::pair<UINT, WPARAM>> want(c.sends, close);
            EXPECT_EQ(CloseSpy::s_seen, want);
        }
        EXPECT_EQ(manager.GetIoViewCount(), c.left);
        EXPECT_EQ(manager.GetTabCount(), c.left);
        EXPECT_EQ(frame->GetLastActiveView(), c.left == 0 ? static_cast<CWnd*>(host) : nullptr);
        pt::AdvanceClock(20);
        pt::Pump();
    }
    manager.DeleteAllIoViews();
}

// The main-force deals' 自选 tab: -2 in vexa; in krvnmain the user-defined block of the block
// tree, whatever the tree reports.
TEST_P(FrameRest, MainForceUserTabIsTheTreesUserBlock)
{
    const bool bLine5 = GetParam();
    CBlockConfig* pConfig = CBlockConfig::Instance();
    ASSERT_NE(pConfig, nullptr);
    const int iUserBlock = pConfig->GetUserDefineBlocId();
    if (bLine5)
        EXPECT_NE(iUserBlock, CIoViewMainTimeSale::kTabUser) << "the tree's id must differ to tell the programs apart";
    CWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
    CWnd child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &pane, 2));
    CIoViewMainTimeSale view;
    view.SetCenterManager(center);
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &child, 1));
    pt::Pump();
    ASSERT_EQ(view.GetTabCount(), 3);
    EXPECT_EQ(view.GetTab(0)->m_iValue, int(CIoViewMainTimeSale::kTabMarket));
    EXPECT_EQ(view.GetTab(1)->m_iValue, bLine5 ? iUserBlock : int(CIoViewMainTimeSale::kTabUser));
    EXPECT_EQ(view.GetTab(2)->m_iValue, int(CIoViewMainTimeSale::kTabFloat));
    // The tab still selects and shows the user blocks' deals.
    view.SelectItem(1);
    EXPECT_EQ(view.GetSelectedIndex(), 1);
    view.DestroyWindow();
    view.SetCenterManager(nullptr);
    child.DestroyWindow();
    pane.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, FrameRest, ::testing::Bool(),
                         [](const auto& info) { return std::string(ProgramName(info.param)); });

namespace {

class ShownApp : public CPlexarApp {
public:
    using CPlexarApp::OnMainFrameShown;
};

// The offline session as the start-up leaves it, under the program the test names.
struct StartUpServices : ::testing::TestWithParam<bool> {
    ShownApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    std::vector<CString> oldHosts;

    void SetUp() override
    {
        SetLine5Program(GetParam());
        home = apptest::MakeTestHome("line5startup");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        oldHosts = CConfigManager::Instance()->GetTrustedPageHosts();
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"line5startup", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
        CConfigManager::Instance()->SetTrustedPageHosts(oldHosts);
        CEtcXmlConfig::Instance()->SetUserName(CString());
        CSelfDrawDataCenter::DelInstance();
        SetLine5Program(false);
    }
};

}  // namespace

// krvnmain starts plotcore's self-drawing service on its service host once the window shows,
// gives the etc configuration the logged-in user, and deletes the service with the frame;
// vexa does none of it.
TEST_P(StartUpServices, SelfDrawingServiceAndTheEtcUser)
{
    const bool bLine5 = GetParam();
    SCOPED_TRACE(ProgramName(bLine5));
    CSelfDrawDataCenter::DelInstance();
    CEtcXmlConfig::Instance()->SetUserName(CString());
    CConfigManager::Instance()->SetTrustedPageHosts({L"*.cdn.example.test", L"svc.example.test"});
    app.OnMainFrameShown();
    if (center->GetLoginState() != ELSLoggedIn)
        frame->StartLoggedInServices();
    CSelfDrawDataCenter* pService = CSelfDrawDataCenter::PureInstance();
    EXPECT_EQ(pService != nullptr, bLine5);
    if (pService)
        EXPECT_EQ(pService->GetServiceAddress(), CString(L"https://svc.example.test/index.php?g=Home&m=Public&a=algorithm"));
    EXPECT_EQ(CEtcXmlConfig::Instance()->GetCurUserName(), bLine5 ? center->GetUserName() : CString());
    EXPECT_EQ(CEtcXmlConfig::Instance()->GetCurUserName().IsEmpty(), !bLine5);

    frame->DestroyWindow();
    pt::Pump();
    EXPECT_EQ(CSelfDrawDataCenter::PureInstance(), nullptr) << "the frame takes the service with it";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, StartUpServices, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return std::string(ProgramName(info.param)); });

// The service's address: the first host that names one host, over https; none without.
TEST(Line5StartUp, SelfDrawingServiceAddressFromTheServiceHosts)
{
    const struct {
        std::vector<CString> hosts;
        const wchar_t* address;
    } cases[] = {
        {{L"svc.example.test"}, L"https://svc.example.test/index.php?g=Home&m=Public&a=algorithm"},
        {{L"*.example.test", L"svc.example.test:8443"}, L"https://svc.example.test:8443/index.php?g=Home&m=Public&a=algorithm"},
        {{L"*.example.test"}, L""},
        {{L"evil.test/x?"}, L""},
        {{}, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelfDrawServiceAddress(c.hosts), CString(c.address)) << (c.hosts.empty() ? "none" : std::string(CW2A(c.hosts[0], CP_UTF8)));
}
