// The frame's workspaces and the pages it ships, in a program folder of its own: every page a
// button, menu entry or key names opens with its views; a workspace written at close brings the
// pages, their cycles and indicators and the window placement back; workspace files kept in
// their format, renamed by kind and found by age; chart files saved, listed, loaded into the
// K-line-file page and deleted.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/Workspace.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"
#include "toolbar/OpenCfmPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Records the boxes (answered OK).
struct Boxes {
    Boxes()
    {
        old = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            texts.push_back(text);
            return answer;
        });
    }
    ~Boxes() { app_services::SetTipsBoxSink(old); }
    app_services::TipsBoxSink old;
    std::vector<std::wstring> texts;
    int answer = IDOK;
};

const wchar_t* const kUser = L"wspuser";

class WorkspaceTest : public ::testing::Test {
protected:
    NoRestartApp app;
    CMainFrame* frame = nullptr;
    CAbsCenterManager* center = nullptr;
    fs::path home;
    Boxes boxes;

    void SetUp() override
    {
        home = apptest::MakeTestHome("wsp");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        CString error;
        center = apptest::OpenOfflineSession(app, kUser, error);
        ASSERT_NE(center, nullptr) << U8(error);
        OpenFrame();
    }

    void OpenFrame()
    {
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        platform::test::Pump();
        CCfmManager::Instance().SetUserFolder(kUser);
    }

    void CloseFrame()
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        frame = nullptr;
        app.m_pMainWnd = nullptr;
        platform::test::Pump();
        MSG m;
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    void TearDown() override
    {
        CloseFrame();
        if (center)
            center->Logout();
        CPathFactory::SetRootsForTest(L"", L"");
        CCfmManager::Instance().SetUserFolder(L"");
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    std::vector<CMPIChildFrame*> Pages() const
    {
        std::vector<CMPIChildFrame*> pages;
        for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (auto* p = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandlePermanent(h)))
                pages.push_back(p);
        return pages;
    }
    CMPIChildFrame* Active() const { return dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive()); }
    fs::path UserWorkspaceFolder() const { return fs::path(U8(CPathFactory::GetPrivateWorkspacePath(kUser))); }
};

// The pages the tool bar's text buttons, the menus, the page shortcuts and F6 open, with one
// view each must show.
TEST_F(WorkspaceTest, EveryPageTheProgramNamesOpensWithItsViews)
{
    struct Row {
        const wchar_t* page;  // the page file's name
        const char* named;    // what names it
        int view;             // a view the page shows
    };
    const Row rows[] = {
        {L"ZiXuanGu", "自选股, F6", 33358},
        {L"HangQing", "沪深A股, 港股, 国内期货, 热门板块, 全球指数", 33358},
        {L"DaLiShi", "大势", 33379},
        {L"GeGuZiJin", "个股资金", 33407},
        {L"TarvelXuanGu", "选股", 33435},
        {L"ZiJinPaiMing", "资金排名", 33371},
        {L"NativePanorama", "全景", 33433},
        {L"HongKongHot", "港股热门", 33427},
        {L"GangGuChengJiaoTongJi", "港股成交统计", 33385},
        {L"ZhanLveKanPan", "战略看盘", 33352},
        {L"DuoZhouQiTongLie", "多周期同列", 33402},
        {L"XinGuShenGou", "新股申购", 33405},
        {L"WangYe", "web tabs, the home page", 33356},
        {L"LoadKLine", "chart files", 0},
        {L"GangGuKXian", "named page 9", 33352},
        {L"TaoLiBaoJiaBiao", "named page 7", 33399},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.named);
        const size_t before = Pages().size();
        ASSERT_EQ(::OpenCfmPage(row.page), 1) << U8(row.page);
        platform::test::Pump();
        EXPECT_EQ(Pages().size(), before + 1);
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(U8(Active()->GetCfmName()), U8(row.page));
        if (row.view != 0)
            EXPECT_NE(frame->FindIoViewInFrame(row.view, Active()), nullptr) << U8(row.page);
    }
    EXPECT_TRUE(boxes.texts.empty()) << "no page is missing or damaged";
}

} // namespace
