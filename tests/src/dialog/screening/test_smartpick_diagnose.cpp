// The stock diagnosis code prompt over the embedded market: an unknown code is told and keeps
// the dialog; the corrected code closes it with the message emptied; cancel finds nothing.
#include "dialog/screening/DlgDiagnoseMerch.h"

#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/session_support.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Merch.h"
#include "platform_test.h"
#include "../../picture_checks.h"

#include <gtest/gtest.h>

#include <functional>

namespace pt = platform::test;

namespace {

// Gives each test an application session with its own home folder and a frame holding a blank
// page. Because DoModal blocks, a test hands its steps to Run, which plays them from the modal
// hook while the dialog is open, and Type enters a code and confirms it.
struct DiagnoseMerch : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("diagnose");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"diagnose", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        // The skin manager is a single shared object, so a skin chosen by a test would otherwise
        // carry over into the next one.
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), true);
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    INT_PTR Run(CDlgDiagnoseMerch& dlg, const std::function<void(CDlgDiagnoseMerch&, HWND)>& script)
    {
        // The hook is called with a window handle that may belong to another modal window.
        // FromHandlePermanent finds only a CWnd already attached to that handle, so the comparison
        // lets the script run for this dialog alone.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            script(dlg, h);
            // A script that leaves the dialog open would keep DoModal from returning. The cancel
            // is posted, so it is handled after the hook has returned, and the test then sees
            // IDCANCEL instead of hanging.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const INT_PTR r = dlg.DoModal();
        // The lambda refers to this call's locals, so it must not stay installed after the return.
        platform::ui::SetModalHook(old);
        return r;
    }
    static void Type(CDlgDiagnoseMerch& dlg, const wchar_t* code)
    {
        dlg.SetDlgItemText(CDlgDiagnoseMerch::IDC_CODE, code);
        // Sent, so the confirm handler has finished by the next line; the pump then handles what
        // it posted.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDiagnoseMerch::IDC_CONFIRM, BN_CLICKED), 0);
        pt::Pump();
    }
};

}  // namespace

TEST_F(DiagnoseMerch, AnUnknownCodeIsToldAndTheCorrectedOneClosesWithItsMerchandise)
{
    CDlgDiagnoseMerch dlg(frame);
    bool stayed = false, focused = false;
    CString shown;
    const INT_PTR r = Run(dlg, [&](CDlgDiagnoseMerch& d, HWND h) {
        // Read before Type, so this is the focus the dialog chose for itself on opening.
        focused = ::GetFocus() == d.GetDlgItem(CDlgDiagnoseMerch::IDC_CODE)->GetSafeHwnd();
        Type(d, L"999999");
        // The window state is copied into locals because the dialog is closed by the time DoModal
        // returns and the expectations run.
        stayed = ::IsWindow(h) && ::IsWindowVisible(h);
        d.GetDlgItemText(CDlgDiagnoseMerch::IDC_MESSAGE, shown);
        for (int skin : {ESTBlack, ESTWhite}) {
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, skin == ESTWhite ? "diagnose_merch_white.png" : "diagnose_merch_black.png"));
        }
        Type(d, L"600000");
    });
    EXPECT_TRUE(focused);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shown, L"找不到此代码对应的商品");
    EXPECT_EQ(r, IDOK);
    ASSERT_NE(dlg.GetMerch(), nullptr);
    EXPECT_EQ(dlg.GetMerch()->GetCode(), L"600000");
    EXPECT_TRUE(dlg.GetMessageText().IsEmpty());
}

TEST_F(DiagnoseMerch, CancelClosesWithoutAMerchandise)
{
    CDlgDiagnoseMerch dlg(frame);
    const INT_PTR r = Run(dlg, [&](CDlgDiagnoseMerch& d, HWND) {
        // A code known to the market is entered but not confirmed, so the null merchandise below
        // shows that typing alone selects nothing.
        d.SetDlgItemText(CDlgDiagnoseMerch::IDC_CODE, L"600000");
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        pt::Pump();
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(dlg.GetMerch(), nullptr);
}
