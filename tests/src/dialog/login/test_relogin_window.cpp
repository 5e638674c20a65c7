// The re-login window: its countdown, its buttons, and its holder.
#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/ClientRefreshDataDlg.h"
#include "platform_test.h"
#include "../../picture_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace pt = platform::test;

namespace {

std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// The owner: counts the re-login requests that reach it.
struct OwnerWnd : CWnd {
    int relogins = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The request ends here and is only counted; other messages take the usual way through
        // CWnd.
        if (message == CClientRefreshDataDlg::kReloginMessage) {
            ++relogins;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct ReloginWindow : ::testing::Test {
    OwnerWnd owner;
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CRect(0, 0, 800, 600), nullptr, 0));
        // Time now moves only as Tick advances it, so a slow machine can't change the countdown.
        pt::FreezeClock(true);
    }
    void TearDown() override
    {
        pt::FreezeClock(false);
        owner.DestroyWindow();
    }
    // One second passes, then the pump lets the timers that are due do their work.
    static void Tick()
    {
        pt::AdvanceClock(1000);
        pt::Pump();
    }
    static void Click(CClientRefreshDataDlg& dlg, const wchar_t* name)
    {
        // The click goes to the middle of the control's current place. A failed ASSERT here leaves
        // only Click, and the calling test goes on.
        DuiLib::CControlUI* c = dlg.GetWindow()->PaintManager().FindControl(name);
        ASSERT_NE(c, nullptr);
        const RECT r = c->GetPos();
        pt::Click(dlg.GetSafeHwnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        pt::Pump();
    }
};

} // namespace

TEST_F(ReloginWindow, CountsDownToZeroThenAsksOnce)
{
    for (int seconds : {0, 2}) {
        owner.relogins = 0;
        CClientRefreshDataDlg dlg(owner.GetSafeHwnd());
        ASSERT_TRUE(dlg.Create());
        dlg.SetProgress(seconds);
        // The start value itself is shown for one tick. From 2 the texts are 2, 1 and 0, and the
        // request comes with the third tick; from 0 a single tick shows 0 and asks.
        for (int shown = seconds; shown >= 0; --shown) {
            EXPECT_EQ(owner.relogins, 0) << seconds;
            Tick();
            EXPECT_EQ(U8(dlg.GetWindow()->GetContentText()), std::to_string(shown) + " 秒后将重新登录！");
        }
        EXPECT_EQ(owner.relogins, 1) << seconds;
        Tick();
        Tick();
        EXPECT_EQ(owner.relogins, 1) << seconds;
    }
}

TEST_F(ReloginWindow, ButtonsAndClose)
{
    // OK asks at once and the countdown adds no second request. Cancel only hides the window, and
    // the countdown still ends in a request. The close button destroys the window and with it the
    // countdown.
    const struct {
        const wchar_t* button;
        int reloginsAtOnce;
        bool visible;
        bool alive;
        int reloginsLater;  // after the countdown had time to end
    } cases[] = {
        {L"MB_Ok", 1, true, true, 1},
        {L"MB_Cancel", 0, false, true, 1},
        {L"closebtn", 0, false, false, 0},
    };
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (const auto& c : cases) {
            owner.relogins = 0;
            CClientRefreshDataDlg dlg(owner.GetSafeHwnd());
            ASSERT_TRUE(dlg.Create());
            dlg.Move(CRect(100, 100, 444, 271));
            // From 3 the countdown takes four ticks. One passes before the click and five after
            // it, so a countdown still running is sure to end.
            dlg.SetProgress(3);
            Tick();
            if (std::wstring(c.button) == L"MB_Ok")
                EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), skin ? "relogin_white.png" : "relogin_black.png"));
            Click(dlg, c.button);
            EXPECT_EQ(owner.relogins, c.reloginsAtOnce) << U8(c.button);
            EXPECT_EQ(dlg.GetWindow() != nullptr, c.alive) << U8(c.button);
            // Visibility can be asked only while a window handle is left.
            if (dlg.GetSafeHwnd()) {
                EXPECT_EQ(::IsWindowVisible(dlg.GetSafeHwnd()) != FALSE, c.visible) << U8(c.button);
            }
            for (int i = 0; i < 5; ++i)
                Tick();
            EXPECT_EQ(owner.relogins, c.reloginsLater) << U8(c.button);
        }
    }
    // The skin manager is shared by the whole process, so later tests get skin 0 back.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

TEST_F(ReloginWindow, HolderTakesItsWindowAlong)
{
    auto* dlg = new CClientRefreshDataDlg(owner.GetSafeHwnd());
    ASSERT_TRUE(dlg->Create());
    ASSERT_TRUE(dlg->Create());  // once
    // The handle is copied first, because the holder can't be asked once it is deleted. A
    // countdown from 1 would end with the second tick, so two ticks without a request show that it
    // stopped too.
    const HWND h = dlg->GetSafeHwnd();
    dlg->SetProgress(1);
    delete dlg;
    EXPECT_FALSE(::IsWindow(h));
    Tick();
    Tick();
    EXPECT_EQ(owner.relogins, 0);
}
