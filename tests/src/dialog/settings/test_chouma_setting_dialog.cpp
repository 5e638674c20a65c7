// The chip settings dialog: the current settings it shows (the turnover rate in per cent, the
// period lists without their 0 under each tab's label), periods added in order and once,
// deleted by selection, the numbers OK refuses with a toast and the focus on their edit, the
// working copy OK gives back, Cancel leaving the settings, and its picture in both skins.
#include "dialog/settings/DlgChouMaSetting.h"

#include "app/AppServices.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/chart/IoViewChouMa.h"
#include "platform_test.h"

#include "commctrl.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the real dialog modally and drives it from inside its message loop. RunDialog hands the
// window to a test's lambda through the modal hook, the helpers read controls or send the messages
// a user's action would cause, and most checks follow once DoModal has returned. OK leaves its
// result in the dialog's m_Param, while the shared settings behind GetChouMaSetting stay as they
// were. Because those settings and the toast sink outlive a test, the fixture resets both around
// each one.
std::wstring TextOf(HWND h, int id)
{
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(h, id, buf, 256);
    return buf;
}

std::vector<std::wstring> ListTexts(HWND h)
{
    std::vector<std::wstring> v;
    // LB_GETCOUNT and LB_GETTEXT see the rows of the tab now selected, so a caller reads the other
    // list after SelectTab.
    HWND list = ::GetDlgItem(h, CDlgChouMaSetting::IDC_LIST);
    const int n = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // LB_GETTEXT takes no buffer size, so this buffer has to be longer than the longest row; a
        // label such as 100日前成本 needs 8 characters with its terminator.
        wchar_t buf[64] = {};
        ::SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(buf));
        v.push_back(buf);
    }
    return v;
}

// Returns DoModal's result after drive has acted on the open dialog. The hook has to be in place
// before DoModal, which does not return until the dialog ends, and the earlier hook goes back
// afterwards because this one refers to locals of this call.
int RunDialog(CDlgChouMaSetting& Dlg, const std::function<void(HWND)>& drive)
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // The hook is given a window handle, and one that is not this dialog's must not be driven.
        if (h != Dlg.GetSafeHwnd())
            return false;
        drive(h);
        // A dialog that drive left open is ended here, or DoModal would go on waiting. A refused
        // OK therefore reaches the test as IDCANCEL.
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    return r;
}

// Sends the command a button's click gives its parent. SendMessage returns after the handler has
// run, so the effect can be read on the next line.
void Press(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

void SelectTab(HWND h, int i)
{
    HWND tab = ::GetDlgItem(h, CDlgChouMaSetting::IDC_TAB);
    ::SendMessageW(tab, TCM_SETCURSEL, WPARAM(i), 0);
    // TCM_SETCURSEL moves the selection without telling the parent, so the change notification is
    // sent by hand; without it the dialog would not learn of the new tab.
    NMHDR nm{tab, UINT_PTR(CDlgChouMaSetting::IDC_TAB), UINT(TCN_SELCHANGE)};
    ::SendMessageW(h, WM_NOTIFY, WPARAM(CDlgChouMaSetting::IDC_TAB), LPARAM(&nm));
}

// Overwrites the period edit and presses the add button; the period goes to the list of the
// selected tab.
void AddPeriod(HWND h, const wchar_t* text)
{
    ::SetDlgItemTextW(h, CDlgChouMaSetting::IDC_EDIT_PERIOD, text);
    Press(h, CDlgChouMaSetting::IDC_BUTTON_ADD);
}

class ChouMaSettingDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink collects the texts instead of showing them. It captures this, so TearDown has
        // to put the old sink back before the fixture is destroyed.
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.insert(toasts.end(), texts.begin(), texts.end());
        });
        // A test such as the first one applies settings of its own; asking for a reload here and
        // in TearDown keeps them out of the next test.
        ReloadChouMaSettingOnNextUse();
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldToast);
        ReloadChouMaSettingOnNextUse();
    }
    CWinApp app{L"vexatest"};
    std::vector<std::wstring> toasts;
    // The type is taken from what SetToastSink returns; decltype does not evaluate the call, so no
    // sink is changed here.
    decltype(app_services::SetToastSink(nullptr)) oldToast;
};

TEST_F(ChouMaSettingDialog, ShowsTheSettingsAndGivesBackWhatOKTakes)
{
    T_ChouMaParam current;
    current.m_fTradeRateRatio = 1.5f;
    // The setting is a fraction and the edit shows per cent: 0.003 appears as 0.300000, and 99.9
    // typed below comes back as 0.999.
    current.m_fDefaultTradeRate = 0.003f;
    current.m_iChengBenFenBuSuanFa = 1;
    // The leading 0 belongs to the stored list but gets no row, so these three periods give two
    // rows on the second tab.
    current.m_aCycles1 = {0, 3, 8};
    ApplyChouMaSetting(current);
    CDlgChouMaSetting Dlg;
    std::wstring ratio, rate, period;
    std::vector<std::wstring> far, near, added;
    bool triangle = false;
    const int r = RunDialog(Dlg, [&](HWND h) {
        ratio = TextOf(h, CDlgChouMaSetting::IDC_EDIT_RATIO);
        rate = TextOf(h, CDlgChouMaSetting::IDC_EDIT_RATE);
        period = TextOf(h, CDlgChouMaSetting::IDC_EDIT_PERIOD);
        triangle = ::IsDlgButtonChecked(h, CDlgChouMaSetting::IDC_RADIO_TRIANGLE) == BST_CHECKED;
        far = ListTexts(h);
        AddPeriod(h, L"40");
        added = ListTexts(h);
        // The tab changes before OK, so the 40 added on the first tab must survive the switch to
        // show up in m_aCycles0.
        SelectTab(h, 1);
        near = ListTexts(h);
        ::SetDlgItemTextW(h, CDlgChouMaSetting::IDC_EDIT_RATIO, L"0.1");
        ::SetDlgItemTextW(h, CDlgChouMaSetting::IDC_EDIT_RATE, L"99.9");
        ::CheckRadioButton(h, CDlgChouMaSetting::IDC_RADIO_AVERAGE, CDlgChouMaSetting::IDC_RADIO_TRIANGLE,
                           CDlgChouMaSetting::IDC_RADIO_AVERAGE);
        Press(h, IDOK);
    });
    EXPECT_EQ(ratio, L"1.500000");
    EXPECT_EQ(rate, L"0.300000");
    EXPECT_EQ(period, L"40");
    EXPECT_TRUE(triangle);
    EXPECT_EQ(far, (std::vector<std::wstring>{L"5日前成本", L"10日前成本", L"20日前成本", L"30日前成本", L"60日前成本",
                                               L"100日前成本"}));
    EXPECT_EQ(added.size(), 7u);
    EXPECT_EQ(added[5], L"60日前成本");
    // The new row stands between 30 at index 3 and 60, which moves from index 4 to 5.
    EXPECT_EQ(added[4], L"40日前成本");
    EXPECT_EQ(near, (std::vector<std::wstring>{L"3日内成本", L"8日内成本"}));
    ASSERT_EQ(r, IDOK);
    EXPECT_TRUE(toasts.empty());
    EXPECT_FLOAT_EQ(Dlg.m_Param.m_fTradeRateRatio, 0.1f);
    EXPECT_FLOAT_EQ(Dlg.m_Param.m_fDefaultTradeRate, 0.999f);
    EXPECT_EQ(Dlg.m_Param.m_iChengBenFenBuSuanFa, 0);
    EXPECT_EQ(Dlg.m_Param.m_aCycles0, (std::vector<int>{0, 5, 10, 20, 30, 40, 60, 100}));
    EXPECT_EQ(Dlg.m_Param.m_aCycles1, (std::vector<int>{0, 3, 8}));
    EXPECT_EQ(Dlg.m_Param.m_iDivide, 600) << "kept";
    // OK fills m_Param alone; the shared ratio is still the 1.5 applied at the start, not the 0.1
    // typed.
    EXPECT_FLOAT_EQ(GetChouMaSetting().m_fTradeRateRatio, 1.5f) << "the caller applies the copy";
}

TEST_F(ChouMaSettingDialog, PeriodsAreAddedInOrderOnceAndDeletedBySelection)
{
    // Serves as the expected list of both tabs, which relies on m_aCycles0 and m_aCycles1 having
    // equal defaults.
    const std::vector<int> dflt = T_ChouMaParam().m_aCycles0;
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        std::vector<int> periods;
        bool toast;
    } cases[] = {
        {"40 goes before 60", [](HWND h) { AddPeriod(h, L"40"); }, {0, 5, 10, 20, 30, 40, 60, 100}, false},
        {"after the last", [](HWND h) { AddPeriod(h, L"600"); }, {0, 5, 10, 20, 30, 60, 100, 600}, false},
        {"first", [](HWND h) { AddPeriod(h, L"1"); }, {0, 1, 5, 10, 20, 30, 60, 100}, false},
        {"listed already", [](HWND h) { AddPeriod(h, L"20"); }, dflt, false},
        {"0", [](HWND h) { AddPeriod(h, L"0"); }, dflt, true},
        {"601", [](HWND h) { AddPeriod(h, L"601"); }, dflt, true},
        {"not a number", [](HWND h) { AddPeriod(h, L"abc"); }, dflt, true},
        {"delete without a selection", [](HWND h) { Press(h, CDlgChouMaSetting::IDC_DELETE); }, dflt, false},
        {"delete the selected", [](HWND h) {
             ::SendDlgItemMessageW(h, CDlgChouMaSetting::IDC_LIST, LB_SETCURSEL, 2, 0);
             // Row 2 is the period 20, since the rows start at 5: the row index is one less than
             // the index in the stored list, where 20 is at 3.
             Press(h, CDlgChouMaSetting::IDC_DELETE); },
         {0, 5, 10, 30, 60, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toasts.clear();
        // Each case starts from the unchanged settings, because the copy an earlier case confirmed
        // was not applied.
        CDlgChouMaSetting Dlg;
        std::vector<std::wstring> shown;
        HWND focus = nullptr;
        const int r = RunDialog(Dlg, [&](HWND h) {
            c.act(h);
            shown = ListTexts(h);
            // Read before OK, which ends the dialog and takes the focus away. The handle merely
            // marks that the period edit had the focus.
            focus = ::GetFocus() == ::GetDlgItem(h, CDlgChouMaSetting::IDC_EDIT_PERIOD) ? h : nullptr;
            Press(h, IDOK);
        });
        ASSERT_EQ(r, IDOK);
        EXPECT_EQ(Dlg.m_Param.m_aCycles0, c.periods);
        EXPECT_EQ(shown.size(), c.periods.size() - 1) << "the 0 is never shown";
        EXPECT_EQ(Dlg.m_Param.m_aCycles1, dflt) << "the other tab's list is untouched";
        if (c.toast) {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0], L"周期必须填入 1--600 之内的值");
            EXPECT_NE(focus, nullptr) << "the focus goes to the period";
        } else {
            EXPECT_TRUE(toasts.empty());
        }
    }
}

TEST_F(ChouMaSettingDialog, NumbersOutOfRangeAreRefusedAndTheDialogStays)
{
    struct Case {
        int edit;
        const wchar_t* text;
        bool accepted;
        const wchar_t* toast;
    } cases[] = {
        {CDlgChouMaSetting::IDC_EDIT_RATIO, L"0.1", true, nullptr},
        {CDlgChouMaSetting::IDC_EDIT_RATIO, L"10", true, nullptr},
        {CDlgChouMaSetting::IDC_EDIT_RATIO, L"0.09", false, L"历史衰减系数必须填入 0.1--10.0 之内的值"},
        {CDlgChouMaSetting::IDC_EDIT_RATIO, L"10.01", false, L"历史衰减系数必须填入 0.1--10.0 之内的值"},
        {CDlgChouMaSetting::IDC_EDIT_RATIO, L"x", false, L"历史衰减系数必须填入 0.1--10.0 之内的值"},
        {CDlgChouMaSetting::IDC_EDIT_RATE, L"0", true, nullptr},
        {CDlgChouMaSetting::IDC_EDIT_RATE, L"99.9", true, nullptr},
        {CDlgChouMaSetting::IDC_EDIT_RATE, L"100", false, L"默认换手率必须填入 0.0--99.9% 之内的值"},
        {CDlgChouMaSetting::IDC_EDIT_RATE, L"-0.5", false, L"默认换手率必须填入 0.0--99.9% 之内的值"},
    };
    // Both limits are themselves accepted: 0.1 and 10 pass while 0.09 and 10.01 are refused. Text
    // that is no number gets the same toast as one out of range.
    for (const Case& c : cases) {
        SCOPED_TRACE(CW2A(c.text, CP_UTF8));
        toasts.clear();
        CDlgChouMaSetting Dlg;
        bool stayed = false;
        bool focused = false;
        const int r = RunDialog(Dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, c.edit, c.text);
            Press(h, IDOK);
            stayed = ::IsWindow(h) && ::IsWindowVisible(h);
            focused = ::GetFocus() == ::GetDlgItem(h, c.edit);
        });
        // The IDCANCEL of a refused number comes from RunDialog ending the dialog that stayed
        // open, not from the OK button.
        EXPECT_EQ(r, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(stayed, !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(toasts.empty());
        } else {
            EXPECT_EQ(toasts, (std::vector<std::wstring>{c.toast}));
            EXPECT_TRUE(focused) << "the focus goes to the refused number";
        }
    }
}

TEST_F(ChouMaSettingDialog, CancelLeavesTheSettings)
{
    CDlgChouMaSetting Dlg;
    const int r = RunDialog(Dlg, [&](HWND h) {
        AddPeriod(h, L"40");
        ::SendDlgItemMessageW(h, CDlgChouMaSetting::IDC_LIST, LB_SETCURSEL, 0, 0);
        // Row 0 is the period 5, so by now the working copy has gained 40 and lost 5; neither
        // change may reach the settings.
        Press(h, CDlgChouMaSetting::IDC_DELETE);
        Press(h, IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(GetChouMaSetting().m_aCycles0, T_ChouMaParam().m_aCycles0);
}

TEST_F(ChouMaSettingDialog, PicturesInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDlgChouMaSetting Dlg;
        RunDialog(Dlg, [&](HWND h) {
            // Handles the waiting messages, painting among them, before the picture is taken.
            platform::test::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, std::string("chouma_setting_dialog_") + (skin ? "white" : "black") + ".png"));
        });
    }
    // The skin belongs to the shared manager, so tests that run later would otherwise inherit the
    // last one set here.
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
