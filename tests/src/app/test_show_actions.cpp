// What a picture run asks of the program: a title-bar menu tab found by its caption (either
// script) and clicked as the user would, its menu then in the picture of the screen; a page
// opened by its name or display name; and the errors, naming what exists, for a tab or a
// page that does not, with no box shown and nothing opened.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/ShowActions.h"
#include "config/ConfigManager.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"
#include "showactions.h"
#include "toolbar/DlgPullDown.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

// Records the menu tabs' commands on their way to the frame.
class ShowFrame : public CMainFrame {
public:
    using CMainFrame::GetActivePage;
    std::vector<UINT> tabCommands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT id = LOWORD(wParam);
        if (id >= PageCmd::MenuTabFirst && id <= PageCmd::MenuTabLast)
            tabCommands.push_back(id);
        return CMainFrame::OnCommand(wParam, lParam);
    }
};

struct ShowActionsTest : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    ShowFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    std::vector<std::wstring> boxes;
    app_services::TipsBoxSink oldSink;

    void SetUp() override
    {
        home = apptest::MakeTestHome("showactions");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        WriteQuoteMenu();
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"showuser", center, frame, hFrame, page, host));
        // The frame as wide as a desktop's, so every tab has its place in the title bar.
        frame->MoveWindow(0, 0, 1600, 700);
        pt::Pump();
        RegisterShowActions();
        oldSink = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        app_services::SetTipsBoxSink(oldSink);
        platform::show::SetActionHandler(nullptr);
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        CCfmManager::Instance().SetUserFolder(L"");
        CPathFactory::SetRootsForTest(L"", L"");
        apptest::RemoveTestHome(home);
    }

    void WriteQuoteMenu()
    {
        std::ofstream(home / "config" / "QuoteMenu.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" data=\"QuoteMenu\"><Quote>"
               "<Menu SimpleName=\"自选\" TraditionalName=\"自選\" Marketid=\"-1\" Pic=\"2\"/>"
               "<Menu SimpleName=\"板块\" TraditionalName=\"板塊\" Marketid=\"-1\" Pic=\"7\"/>"
               "</Quote></XMLDATA>\n";
        const fs::path cwd = fs::current_path();
        fs::current_path(home);
        CConfigManager::Instance()->LoadQuoteMenu();
        fs::current_path(cwd);
    }

    bool Run(const wchar_t* kind, const wchar_t* arg, std::wstring* error)
    {
        const bool ok = platform::show::RunAction(kind, arg, error);
        pt::Pump();
        return ok;
    }
};

TEST_F(ShowActionsTest, AMenuTabIsClickedByItsCaptionInEitherScript)
{
    struct Case {
        const wchar_t* tab;
        UINT command;  // 0: refused
    } const cases[] = {
        {L"行情", CMainFrame::kTabQuote},         {L"設置", CMainFrame::kTabSettings},
        {L"Tarvel指标", CMainFrame::kTabIndicators}, {L"全球指數", CMainFrame::kTabGlobalIndex},
        {L"登录", 0},  // a title-bar button, but no menu tab
        {L"交易所", 0},
    };
    for (const Case& c : cases) {
        frame->tabCommands.clear();
        std::wstring error;
        const bool ok = Run(L"menu", c.tab, &error);
        if (!c.command) {
            EXPECT_FALSE(ok) << CW2A(c.tab, CP_UTF8);
            // The error names the tab asked for and the tabs there are.
            EXPECT_NE(error.find(c.tab), std::wstring::npos);
            EXPECT_NE(error.find(L"行情, 港股, 期货, 全球指数, 工具"), std::wstring::npos) << CW2A(error.c_str(), CP_UTF8);
            EXPECT_TRUE(frame->tabCommands.empty());
            continue;
        }
        EXPECT_TRUE(ok) << CW2A(error.c_str(), CP_UTF8);
        EXPECT_EQ(frame->tabCommands, std::vector<UINT>{c.command}) << CW2A(c.tab, CP_UTF8);
        if (CDlgPullDown* pList = frame->GetMenuDropDown())
            pList->ShowWindow(SW_HIDE);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShowActionsTest, TheDroppedMenuIsInThePictureOfTheScreen)
{
    std::wstring error;
    ASSERT_TRUE(Run(L"menu", L"行情", &error)) << CW2A(error.c_str(), CP_UTF8);
    CDlgPullDown* pList = frame->GetMenuDropDown();
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(pList->IsWindowVisible());
    ASSERT_EQ(pList->GetButtons().size(), 2u);
    CRect rcList;
    pList->GetWindowRect(&rcList);
    CRect rcTab = frame->m_mapCaptionButtons[CMainFrame::kTabQuote].GetRect();
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    rcTab.OffsetRect(rcFrame.TopLeft());
    EXPECT_EQ(rcList.top, rcTab.bottom);  // right below its tab
    EXPECT_LT(rcList.bottom, rcFrame.bottom);

    // Every pixel of the list is in the picture, where the list is, over the frame.
    const pt::Capture list = pt::CaptureWindow(pList->GetSafeHwnd());
    const pt::Capture frameAlone = pt::CaptureWindow(hFrame);
    const pt::Capture screen = pt::CaptureScreen();
    ASSERT_EQ(list.width, rcList.Width());
    int differentFromFrame = 0;
    for (int y = 0; y < list.height; ++y)
        for (int x = 0; x < list.width; ++x) {
            ASSERT_EQ(screen.at(rcList.left + x, rcList.top + y), list.at(x, y)) << x << "," << y;
            differentFromFrame += list.at(x, y) != frameAlone.at(rcList.left - rcFrame.left + x, rcList.top - rcFrame.top + y);
        }
    EXPECT_GT(differentFromFrame, list.width * list.height / 10);  // the list's texts and lines
    // Beside it, the frame.
    EXPECT_EQ(screen.at(rcList.right + 40, rcList.top + 4), frameAlone.at(rcList.right + 40 - rcFrame.left, rcList.top + 4 - rcFrame.top));
}

TEST_F(ShowActionsTest, APageOpensByItsNameOrDisplayNameAndAnUnknownOneIsRefused)
{
    const fs::path folder = fs::path(std::string(CW2A(CPathFactory::GetPublicWorkspacePath(), CP_UTF8)));
    fs::create_directories(folder);
    std::ofstream(folder / "ShowTest.cfm", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\" "
           "showname=\"展示页\"><ChildFrame GroupId=\"3\" showCmd=\"1\"><PlexarView><IoViewManager/></PlexarView>"
           "</ChildFrame></XMLDATA>";
    CCfmManager::Instance().RescanCfmFiles();

    std::wstring error;
    ASSERT_TRUE(Run(L"page", L"展示页", &error)) << CW2A(error.c_str(), CP_UTF8);
    ASSERT_NE(frame->GetActivePage(), nullptr);
    EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"ShowTest"));
    ASSERT_TRUE(Run(L"page", L"BaoJiaLieBiao", &error));  // a named page: its view in the main frame
    ASSERT_NE(frame->GetActiveIoView(), nullptr);
    EXPECT_TRUE(frame->GetActiveIoView()->IsKindOf(RUNTIME_CLASS(CIoViewReport)));

    CMDIChildWnd* pBefore = frame->MDIGetActive();
    EXPECT_FALSE(Run(L"page", L"NoSuchPage", &error));
    EXPECT_NE(error.find(L"NoSuchPage"), std::wstring::npos);
    EXPECT_NE(error.find(L"ShowTest (展示页)"), std::wstring::npos) << CW2A(error.c_str(), CP_UTF8);
    EXPECT_NE(error.find(L"KXianFenXi"), std::wstring::npos);
    EXPECT_EQ(frame->MDIGetActive(), pBefore);
    EXPECT_TRUE(boxes.empty());  // told to the run, not in a box nobody answers
}

} // namespace
