// The user-cycle dialog: the range caption of each kind, the entered count clamped to 1-720
// minutes or 1-364 days and handed to the signal statistics panel, an unchanged count that
// just closes, Cancel that changes nothing, and a picture in both skins.
#include "dialog/settings/DlgUserCycleSet.h"

#include "afx.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/panels/IoViewDetail.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::wstring TextOf(HWND h)
{
    wchar_t buf[256] = {};
    ::GetWindowTextW(h, buf, 256);
    return buf;
}

int RunDialog(CDlgUserCycleSet& Dlg, const std::function<void(HWND)>& drive)
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        drive(h);
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    return r;
}

void Press(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

class UserCycleDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("user-cycle-dialog", 5));
        ASSERT_NE(center, nullptr);
        CMerch* pMerch = nullptr;
        ASSERT_TRUE(center->GetMerchManager()->FindMerch(L"600000", 1, pMerch) && pMerch);
        detail.SetCenterManager(center);
        detail.OnVDataMerchChanged(1, L"600000", pMerch);
    }
    void TearDown() override
    {
        detail.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    CWinApp app{L"vexatest"};
    CAbsCenterManager* center = nullptr;
    CIoViewDetail detail;
};

}  // namespace

TEST_F(UserCycleDialog, CountsAreClampedAndGoToThePanel)
{
    struct Case {
        int kind;
        const wchar_t* typed;
        int button;
        int result;
        int minutes, days;  // of the panel's current slot afterwards
    } const cases[] = {
        {7, L"999", IDOK, IDOK, 10, 364},
        {7, L"365", IDOK, IDOK, 10, 364},
        {7, L"0", IDOK, IDOK, 10, 1},
        {7, L"1", IDOK, IDOK, 10, 1},    // unchanged: closes with OK
        {7, L"30", IDCANCEL, IDCANCEL, 10, 1},
        {6, L"721", IDOK, IDOK, 720, 1},
        {6, L"45", IDOK, IDOK, 45, 1},
    };
    for (const Case& c : cases) {
        CDlgUserCycleSet Dlg;
        Dlg.SetTargetView(&detail);
        const T_DetailCycle& s = detail.GetCycle(0);
        Dlg.SetKind(c.kind, c.kind == 6 ? s.m_iUserMinutes : s.m_iUserDays);
        std::wstring range;
        const int r = RunDialog(Dlg, [&](HWND h) {
            range = TextOf(::GetDlgItem(h, CDlgUserCycleSet::IDC_STATIC_RANGE));
            ::SetDlgItemTextW(h, CDlgUserCycleSet::IDC_EDIT_COUNT, c.typed);
            Press(h, c.button);
        });
        EXPECT_EQ(range, c.kind == 6 ? L"分钟(1 - 720)" : L"天 ( 1 - 364)");
        EXPECT_EQ(r, c.result) << std::wstring(c.typed);
        EXPECT_EQ(detail.GetCycle(0).m_iUserMinutes, c.minutes) << std::wstring(c.typed);
        EXPECT_EQ(detail.GetCycle(0).m_iUserDays, c.days) << std::wstring(c.typed);
    }
}

TEST_F(UserCycleDialog, PictureInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDlgUserCycleSet Dlg;
        Dlg.SetTargetView(&detail);
        Dlg.SetKind(7, 10);
        bool bShot = false;
        RunDialog(Dlg, [&](HWND h) {
            platform::test::Pump();
            bShot = platform::test::RenderToPng(
                h, platform::test::OutputPath(skin ? "user_cycle_dialog_white.png" : "user_cycle_dialog_black.png"));
            EXPECT_EQ(TextOf(::GetDlgItem(h, CDlgUserCycleSet::IDC_EDIT_COUNT)), L"10");
        });
        EXPECT_TRUE(bShot);
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
