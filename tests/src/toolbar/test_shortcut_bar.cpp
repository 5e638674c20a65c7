// The shortcut tool bar: the cycle table, the buttons top to bottom by id with the separator,
// buttons that do not fit, the last pressed button checked, tips, and the actions the buttons
// ask of the frame.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "toolbar/ShortCutMenuToolBar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pt = platform::test;

// Exercises the tool bar inside a real main frame of an offline session, with the actions it asks
// for replaced by entries in a log, so a click is judged by what the bar requested. SetUp opens
// the session before it builds and lays out the frame, and TearDown ends them the other way round.
// The tests reach the bar through Bar() and take click points from the buttons' current
// rectangles, which depend on the bar's height. The cycle table test uses static functions alone
// and needs no window.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

class ShortcutFrame : public CMainFrame {
public:
    std::vector<std::string> log;
    bool OpenCfmPage(const CString& s) override
    {
        log.push_back("page " + std::string(CW2A(s, CP_UTF8)));
        return true;
    }
    bool ShowCurrentMerchKLine() override
    {
        log.push_back("f10");
        return true;
    }
    void RunFormulaManager() override { log.push_back("formula"); }
    bool ShowSpecialPageKind(int iKind) override
    {
        log.push_back("special " + std::to_string(iKind));
        return false;
    }

protected:
    void LaunchTradeProgram() override { log.push_back("trade"); }
};

class ShortcutBarTest : public ::testing::Test {
protected:
    NoRestartApp app;
    ShortcutFrame* frame = nullptr;
    CAbsCenterManager* center = nullptr;
    fs::path home;
    CString resources;

    void SetUp() override
    {
        home = apptest::MakeTestHome("shortcutbar");
        resources = CPathFactory::GetResourcePath();
        // Both roots are set in one call, so the resource root is read first and handed back
        // unchanged while the home moves to the test's folder. This comes before the session
        // opens, so paths it asks for already lie in that home.
        CPathFactory::SetRootsForTest(CString(home.c_str()), resources);
        CString error;
        center = apptest::OpenOfflineSession(app, L"scuser", error);
        ASSERT_NE(center, nullptr);
        frame = new ShortcutFrame;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        frame->ShowControlBar(&Bar(), TRUE, FALSE);
        // The bar is shown without delay and the layout forced here, so the button rectangles are
        // settled before a test reads them.
        frame->RecalcLayout();
        pt::Pump();
    }

    void TearDown() override
    {
        // frame stays null when SetUp stops before creating it. The window goes while the session
        // it was built on is still open, and the frame object deletes itself with it.
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    CShortCutMenuToolBar& Bar() { return frame->m_wndShortCutToolBar; }
    CRect RectOf(int id) { return Bar().GetButtons().at(id).GetRect(); }
    // Looks the rectangle up afresh, as a resize moves or empties it. A button hidden for lack of
    // room has an empty rectangle, so the bar must be tall enough for id.
    void Click(int id)
    {
        const CPoint c = RectOf(id).CenterPoint();
        pt::ClickAt(Bar().GetSafeHwnd(), c.x, c.y);
        pt::Pump();
    }
};

TEST(ShortcutBarTable, CycleCommandsOfTheButtons)
{
    // The commands do not follow the order of the ids: 9016 gives 32791, between those of 9011 and
    // 9012. 9010 and 9022 border the range from 9011 to 9021 and give -1.
    const std::pair<int, int> table[] = {
        {9011, 32790}, {9012, 32792}, {9013, 32793}, {9014, 32794}, {9015, 32795}, {9016, 32791},
        {9017, 32798}, {9018, 32799}, {9019, 32796}, {9020, 32800}, {9021, 32801},
        {9010, -1},    {9000, -1},    {9022, -1},    {0, -1},
    };
    for (const auto& [id, command] : table)
        EXPECT_EQ(CShortCutMenuToolBar::CycleCommandOf(id), command) << id;
    EXPECT_EQ(CShortCutMenuToolBar::ImageFileOf(9019), CString());
    EXPECT_EQ(CShortCutMenuToolBar::ImageFileOf(9020), CString(L"scToolBar_CYCLE_QUARTERLY.png"));
}

TEST_F(ShortcutBarTest, ButtonsTopToBottomByIdWithTheSeparatorAndNoneClipped)
{
    const auto& buttons = Bar().GetButtons();
    // The separator counts as one of the 21 entries.
    ASSERT_EQ(buttons.size(), 21u);
    // Grown to hold every button.
    CRect rc;
    Bar().GetWindowRect(&rc);
    Bar().SetWindowPos(nullptr, 0, 0, rc.Width(), 700, SWP_NOMOVE | SWP_NOZORDER);
    int lastBottom = 0;
    for (const auto& [id, btn] : buttons) {
        const CRect r = btn.GetRect();
        ASSERT_GT(r.Height(), 0) << id;
        EXPECT_GT(r.top, lastBottom) << id;
        lastBottom = r.bottom;
        if (id != CShortCutMenuToolBar::kSeparatorId) {
            EXPECT_EQ(r.Width(), RectOf(9000).Width()) << id;
        }
    }
    EXPECT_LT(RectOf(9009).bottom, RectOf(9010).top);
    EXPECT_LT(RectOf(9010).bottom, RectOf(9011).top);
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        pt::Pump();
        Bar().RedrawWindow();
        EXPECT_TRUE(pt::RenderToPng(Bar().GetSafeHwnd(),
                                    pt::OutputPath(std::string("shortcut_bar_") + (skin ? "white" : "black") + ".png")));
    }
    // The skin belongs to the whole process, so the former one is put back for the tests that
    // follow.
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);

    // A short bar hides the buttons that do not fit instead of clipping them.
    Bar().SetWindowPos(nullptr, 0, 0, rc.Width(), 200, SWP_NOMOVE | SWP_NOZORDER);
    CRect rcBar;
    Bar().GetClientRect(&rcBar);
    int hidden = 0;
    // A button is either hidden outright with an empty rectangle or ends at least 5 pixels above
    // the bar's lower edge. More than 10 of the 21 entries hidden means that at most 10 still
    // show.
    for (const auto& [id, btn] : Bar().GetButtons()) {
        if (btn.GetRect().IsRectEmpty()) {
            ++hidden;
        } else if (id != CShortCutMenuToolBar::kSeparatorId) {
            EXPECT_LE(btn.GetRect().bottom, rcBar.bottom - 5) << id;
        }
    }
    EXPECT_GT(hidden, 10);
    EXPECT_TRUE(Bar().GetButtons().at(9021).GetRect().IsRectEmpty());
}

TEST_F(ShortcutBarTest, TheLastPressedButtonIsCheckedAndRunsItsAction)
{
    struct Case {
        int id;
        const char* action;  // nullptr: no frame action (cycles without a K-line view ask for one)
    };
    const Case cases[] = {
        {9000, "page BaoJiaLieBiao"}, {9001, "page KXianFenXi"}, {9002, "page FenShiZouShi"},
        {9003, "f10"},                {9004, "page ZiXun"},      {9005, "page ZiXuanGu"},
        {9006, "trade"},              {9007, "formula"},         {9009, "page DuoGuTongLie"},
        {9013, "special 2"},          {9021, "special 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        frame->log.clear();
        Click(c.id);
        // Checks the other buttons too, so a check mark left behind by the previous click fails
        // here.
        for (const auto& [id, btn] : Bar().GetButtons())
            EXPECT_EQ(btn.GetCheck() != FALSE, id == c.id) << id;
        ASSERT_EQ(frame->log.size(), 1u);
        EXPECT_EQ(frame->log[0], c.action);
    }
    // The separator runs nothing.
    frame->log.clear();
    // SendMessage returns after the bar has handled the command, so the log can be read without
    // pumping.
    Bar().SendMessage(WM_COMMAND, CShortCutMenuToolBar::kSeparatorId, 0);
    EXPECT_TRUE(frame->log.empty());
    // Without the main tool bar the buttons do nothing.
    CNewTBWnd* tb = frame->m_pNewWndTB;
    frame->m_pNewWndTB = nullptr;
    Bar().SendMessage(WM_COMMAND, 9000, 0);
    // Put back before the expectation, so the frame is torn down with its own tool bar.
    frame->m_pNewWndTB = tb;
    EXPECT_TRUE(frame->log.empty());
}

TEST_F(ShortcutBarTest, TipsNameTheButtonButNotTheSeparator)
{
    const CPoint onButton = RectOf(9002).CenterPoint();
    pt::MoveMouseTo(Bar().GetSafeHwnd(), onButton.x, onButton.y);
    pt::Pump();
    EXPECT_TRUE(Bar().GetTip().IsShowing());
    EXPECT_EQ(Bar().GetTip().GetShowText(), CString(L"分时走势\n"));
    const CPoint onSeparator = RectOf(CShortCutMenuToolBar::kSeparatorId).CenterPoint();
    pt::MoveMouseTo(Bar().GetSafeHwnd(), onSeparator.x, onSeparator.y);
    // The tip is still up from the button, so this proves that moving onto the separator takes it
    // away.
    pt::Pump();
    EXPECT_FALSE(Bar().GetTip().IsShowing());
}

} // namespace
