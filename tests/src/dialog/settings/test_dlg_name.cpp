// The name dialog: the caller's title, its OK text, an empty name refused (the dialog stays),
// a typed name taken as typed on OK, nothing on Cancel.
#include "dialog/settings/DlgName.h"

#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"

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

// Runs the dialog with `drive` called once it is shown; the dialog's result.
int RunDialog(CDlgName& Dlg, const std::function<void(HWND)>& drive)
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

class DlgName : public ::testing::Test {
protected:
    CWinApp app{L"vexatest"};
};

TEST_F(DlgName, EmptyNamesAreRefusedAndATypedNameIsTakenAsTyped)
{
    struct Case {
        const wchar_t* typed;
        int button;
        int result;
        const wchar_t* name;  // after the dialog
    } const cases[] = {
        {L" 周线 ", IDOK, IDOK, L" 周线 "},
        {L"", IDOK, IDCANCEL, L""},  // OK stays; the driver then cancels
        {L"日线", IDCANCEL, IDCANCEL, L""},
    };
    for (const Case& c : cases) {
        CDlgName Dlg;
        Dlg.SetTitleText(L"请输入文件名");
        std::wstring title, ok;
        bool stayed = false;
        const int r = RunDialog(Dlg, [&](HWND h) {
            title = TextOf(h);
            ok = TextOf(::GetDlgItem(h, IDOK));
            ::SetDlgItemTextW(h, CDlgName::IDC_EDIT_NAME, c.typed);
            Press(h, c.button);
            stayed = ::IsWindow(h) && ::IsWindowVisible(h);
        });
        EXPECT_EQ(title, L"请输入文件名");
        EXPECT_EQ(ok, L"确定");
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(stayed, *c.typed == 0 && c.button == IDOK);
        EXPECT_EQ(std::wstring(Dlg.GetName().GetString()), c.name);
    }
}

TEST_F(DlgName, WithoutATitleTheCaptionStaysTheTemplates)
{
    CDlgName Dlg;
    std::wstring title;
    RunDialog(Dlg, [&](HWND h) { title = TextOf(h); });
    EXPECT_EQ(title, L"方案");
}

} // namespace

// The dialog as the user sees it in both skins, its title and typed name readable.
TEST_F(DlgName, PicturesInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        CDlgName Dlg;
        Dlg.SetTitleText(L"请输入方案名称");
        RunDialog(Dlg, [&](HWND h) {
            ::SetWindowTextW(::GetDlgItem(h, CDlgName::IDC_EDIT_NAME), L"均线多头");
            platform::test::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, skin == ESTBlack ? "dlg_name_black.png" : "dlg_name_white.png"));
        });
    }
}
