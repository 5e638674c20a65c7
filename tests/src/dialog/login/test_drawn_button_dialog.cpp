// A dialog's self-drawn buttons: hover, press and release with the mouse, and a disabled
// button or a place beside the buttons sending no command.
#include "dialog/login/DrawnButtonDialog.h"

#include "platform_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kTemplate = 728;  // a plain page template
constexpr int kOn = 501, kOff = 502;

// Opens the protected button map to the tests and keeps a list of the commands that reach the
// dialog.
class CButtonsDialog : public CDrawnButtonDialog {
public:
    CButtonsDialog() : CDrawnButtonDialog(kTemplate) {}

    void AddButtons()
    {
        // Two buttons of 50 x 20 pixels with a gap of 10 between them, so (30, 20) lies in the
        // first and (90, 20) in the second.
        for (const auto& [iId, rc] : {std::pair<int, CRect>{kOn, CRect(10, 10, 60, 30)}, {kOff, CRect(70, 10, 120, 30)}}) {
            CNCButton Btn;
            Btn.CreateButton(L"B", rc, this, nullptr, 4, UINT(iId));
            m_mapButtons[iId] = Btn;
        }
        // The map holds a copy of the local button, so a later change has to go to the map's
        // element.
        m_mapButtons[kOff].EnableButton(FALSE, FALSE);
    }
    const CNCButton& Button(int iId) { return m_mapButtons[iId]; }

    std::vector<int> aCommands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class acts on it. The low word is the control's id; the
        // notification code in the high word is dropped.
        aCommands.push_back(int(LOWORD(wParam)));
        return CDrawnButtonDialog::OnCommand(wParam, lParam);
    }
};

class DrawnButtonDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr));
        ASSERT_TRUE(dlg.Create(kTemplate, &parent));
        // Comes after Create, so the dialog already has its window when it is handed to the
        // buttons as their parent.
        dlg.AddButtons();
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
    }
    void TearDown() override
    {
        // The dialog goes first, since destroying the parent would take the dialog's window along.
        dlg.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
    }

    CWnd parent;
    CButtonsDialog dlg;
};

}  // namespace

TEST_F(DrawnButtonDialogTest, AClickOnAnEnabledButtonSendsItsCommandOnly)
{
    const struct {
        const char* what;
        CPoint at;
        std::vector<int> commands;
    } cases[] = {
        {"enabled button", CPoint(30, 20), {kOn}},
        {"disabled button", CPoint(90, 20), {}},
        {"beside the buttons", CPoint(300, 200), {}},
    };
    for (const auto& c : cases) {
        dlg.aCommands.clear();
        pt::Click(dlg.m_hWnd, c.at.x, c.at.y);
        pt::Pump();
        EXPECT_EQ(dlg.aCommands, c.commands) << c.what;
        // No press may be left over after the release, wherever the click landed.
        EXPECT_FALSE(dlg.Button(kOn).IsPress()) << c.what;
    }
}

TEST_F(DrawnButtonDialogTest, APressIsHeldUntilTheReleaseAndTheHoverFollowsTheMouse)
{
    pt::MouseMove(dlg.m_hWnd, 30, 20);
    pt::Pump();
    EXPECT_TRUE(dlg.Button(kOn).IsHover());
    pt::MouseDown(dlg.m_hWnd, 30, 20);
    pt::Pump();
    EXPECT_TRUE(dlg.Button(kOn).IsPress());
    // The press alone sends nothing; the command comes with the release.
    EXPECT_TRUE(dlg.aCommands.empty());
    pt::MouseUp(dlg.m_hWnd, 30, 20);
    pt::Pump();
    EXPECT_EQ(dlg.aCommands, std::vector<int>{kOn});
    pt::MouseMove(dlg.m_hWnd, 300, 200);
    pt::Pump();
    EXPECT_FALSE(dlg.Button(kOn).IsHover());
    EXPECT_FALSE(dlg.Button(kOff).IsHover());
}
