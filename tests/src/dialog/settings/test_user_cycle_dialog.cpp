// The user-cycle dialogs. The period picker: the range caption of each kind, the entered count
// clamped to 1-720 minutes or 1-364 days and handed to the signal statistics panel, an
// unchanged period that just closes, Cancel that changes nothing, the remembered period it
// opens on, Return, losing activation, and pictures in both skins. The menu dialog: the count
// cases and the refusal of a negative or empty count.
#include "dialog/settings/DlgMenuUserCycleSet.h"
#include "dialog/settings/DlgUserCycleSet.h"

#include "app/AppServices.h"
#include "afx.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/panels/IoViewDetail.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::wstring TextOf(HWND h)
{
    wchar_t buf[256] = {};
    ::GetWindowTextW(h, buf, 256);
    return buf;
}

// Runs the dialog with a hook that is called once its window is up. A dialog that the driver
// leaves open is ended with IDCANCEL so that DoModal returns. IDCANCEL therefore means either
// cancelled or still open, and tests that must tell these apart look at the window inside the
// driver. The hook found on entry is put back afterwards.
int RunDialog(CDialog& Dlg, const std::function<void(HWND)>& drive)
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

// Sends the command a button click would send, and returns when the dialog has handled it. It
// needs no mouse position, so it also serves for ids such as IDOK.
void Press(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

// One detail panel on an offline-made centre with merchandise 600000 selected. The panel lives
// through a whole test, so a period applied by one dialog is what the next dialog finds there.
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
        // The panel lets go of the centre before the centre is released. TearDown also runs after
        // a failed assertion in SetUp, hence the null check.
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
    // The rows build on each other, as the panel is shared. The first row keeps the 10 minutes the
    // panel began with, the cancelled 30 leaves the 1 day of the row before, and the minute rows
    // still see that 1 day. Reordering the rows changes the expected values.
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
        // Opened on 15 minutes, so the count field is shown.
        CDlgUserCycleSet::SetRememberedPeriod(15);
        // The remembered period is static and an accepted dialog overwrites it, so it is set again
        // for each row before the dialog is made.
        CDlgUserCycleSet Dlg;
        Dlg.SetIoView(&detail);
        const T_DetailCycle& s = detail.GetCycle(0);
        // The dialog is given the panel's present count for its kind, so typing 1 when the panel
        // already holds 1 day is the unchanged case.
        Dlg.SetCycle(c.kind, c.kind == 6 ? s.m_iUserMinutes : s.m_iUserDays);
        std::wstring range;
        const int r = RunDialog(Dlg, [&](HWND h) {
            // Read while the window exists; after RunDialog returns there is no caption left to
            // ask for.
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
    // The skin is global to the process, so it is noted here and put back at the end for the tests
    // that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDlgUserCycleSet::SetRememberedPeriod(10);
        CDlgUserCycleSet Dlg;
        Dlg.SetIoView(&detail);
        Dlg.SetCycle(7, 10);
        // Stays false if the driver is not reached, so a dialog that fails to open also fails the
        // test.
        bool bShot = false;
        RunDialog(Dlg, [&](HWND h) {
            platform::test::Pump();
            bShot = bool(picture::SavedWithItsTexts(h, skin ? "user_cycle_dialog_white.png" : "user_cycle_dialog_black.png"));
            EXPECT_EQ(TextOf(::GetDlgItem(h, CDlgUserCycleSet::IDC_EDIT_COUNT)), L"10");
        });
        EXPECT_TRUE(bShot);
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

namespace {

// The picker with its buttons in reach.
class CPickerUnderTest : public CDlgUserCycleSet {
public:
    // Looks the id up with count first, because operator[] on the map would add a button for an
    // unknown id. Such an id gives an empty rectangle.
    CRect ButtonRect(int id) { return m_mapButtons.count(id) ? m_mapButtons[id].GetRect() : CRect(); }
    // True only while the dialog is visible too, as a child window counts as visible only when its
    // parents are.
    bool EditShown() const { return m_EditCount.GetSafeHwnd() && m_EditCount.IsWindowVisible(); }
};

// The picker's buttons are rectangles in its own client area, so the mouse messages go to the
// dialog itself, at the centre of the rectangle. Both the press and the release are sent.
void ClickPicker(HWND h, const CRect& rc)
{
    const LPARAM lp = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, lp);
    ::SendMessageW(h, WM_LBUTTONUP, 0, lp);
}

// Collects toast texts for as long as it lives and then restores the former sink. The sink holds
// this object's address, so the object must stay where it was made. Tests declare it before the
// dialog, which makes it outlive the dialog.
struct PickerToasts {
    std::vector<std::wstring> texts;
    app_services::ToastSink old;
    PickerToasts()
    {
        old = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> t, int, bool, int, bool) {
            texts.insert(texts.end(), t.begin(), t.end());
        });
    }
    ~PickerToasts() { app_services::SetToastSink(old); }
};

}  // namespace

TEST_F(UserCycleDialog, PickerOpensOnTheRememberedPeriod)
{
    // The range label follows the cycle and the checked button follows the remembered minutes:
    // 1440 checks 5010 under both cycles, yet the label says days for 7 and minutes for 6. Periods
    // with no button of their own, such as 7 or 7200 minutes, leave nothing checked.
    struct Case {
        int remembered;
        int cycle;
        int checked;         // button id, -1 none
        bool editShown;
        const wchar_t* edit; // when shown
        const wchar_t* label;
    } const cases[] = {
        {15, 6, 5004, true, L"15", L"分钟(1 - 720)"},
        {1440, 7, 5010, true, L"", L"天 ( 1 - 364)"},  // the days' field stays, empty
        {1440, 6, 5010, false, nullptr, L"分钟(1 - 720)"},
        {7, 6, -1, true, L"0", L"分钟(1 - 720)"},
        {5 * 1440, 7, -1, true, L"", L"天 ( 1 - 364)"},
    };
    for (const Case& c : cases) {
        CDlgUserCycleSet::SetRememberedPeriod(c.remembered);
        CPickerUnderTest Dlg;
        Dlg.SetIoView(&detail);
        Dlg.SetCycle(c.cycle, 0);
        // The dialog object is asked directly for its state while it is open. The driver closes
        // nothing, so RunDialog ends each picker with IDCANCEL and no row applies a period.
        RunDialog(Dlg, [&](HWND h) {
            EXPECT_EQ(Dlg.GetCheckedId(), c.checked) << c.remembered;
            EXPECT_EQ(Dlg.EditShown(), c.editShown) << c.remembered;
            if (c.editShown) {
                EXPECT_EQ(TextOf(::GetDlgItem(h, CDlgUserCycleSet::IDC_EDIT_COUNT)), c.edit) << c.remembered;
            }
            EXPECT_EQ(TextOf(::GetDlgItem(h, CDlgUserCycleSet::IDC_STATIC_RANGE)), c.label) << c.remembered;
        });
    }
}

TEST_F(UserCycleDialog, PickerButtonsReturnAndDeactivation)
{
    // A click on 周线 hides the count and OK hands cycle 8 with 10080 minutes over, unclamped.
    {
        CDlgUserCycleSet::SetRememberedPeriod(15);
        CPickerUnderTest Dlg;
        Dlg.SetIoView(&detail);
        Dlg.SetCycle(6, 0);
        const int r = RunDialog(Dlg, [&](HWND h) {
            // A failed assertion leaves only this lambda. RunDialog then cancels the picker, and
            // the result check below fails as well.
            ASSERT_FALSE(Dlg.ButtonRect(5011).IsRectEmpty());
            ClickPicker(h, Dlg.ButtonRect(5011));
            EXPECT_EQ(Dlg.GetCheckedId(), 5011);
            EXPECT_FALSE(Dlg.EditShown());
            EXPECT_EQ(TextOf(::GetDlgItem(h, CDlgUserCycleSet::IDC_STATIC_RANGE)), L"本周");
            ClickPicker(h, Dlg.ButtonRect(CDlgUserCycleSet::IDC_BTN_OK));
        });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(Dlg.GetCycle(), 8);
        // 10080 is 7 * 1440, far above the 720 that limits typed minutes, so this value shows that
        // a period chosen by button skips the clamp.
        EXPECT_EQ(Dlg.GetCount(), 10080);
        EXPECT_EQ(CDlgUserCycleSet::GetRememberedPeriod(), 10080);
    }
    // Days: 500 typed and Return stores 364 days, remembered as minutes.
    {
        CDlgUserCycleSet::SetRememberedPeriod(15);
        CPickerUnderTest Dlg;
        Dlg.SetIoView(&detail);
        Dlg.SetCycle(7, 0);
        const int r = RunDialog(Dlg, [&](HWND h) {
            HWND hEdit = ::GetDlgItem(h, CDlgUserCycleSet::IDC_EDIT_COUNT);
            ::SetWindowTextW(hEdit, L"500");
            MSG enter{hEdit, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
            // The key is handed straight to PreTranslateMessage, where MFC lets a dialog see keys
            // before its controls. The call goes through CWnd, and being virtual it still reaches
            // the picker's own handling.
            static_cast<CWnd&>(Dlg).PreTranslateMessage(&enter);
            platform::test::Pump();
        });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(detail.GetCycle(0).m_iUserDays, 364);
        // The clamp comes before the conversion: 500 becomes 364 days, and 364 * 1440 gives 524160
        // minutes, not 500 * 1440.
        EXPECT_EQ(CDlgUserCycleSet::GetRememberedPeriod(), 364 * 1440);
    }
    // 5 days after 5 minutes is a change, never taken for the same period.
    {
        // The typed number equals the remembered number but the units differ. Compared in minutes,
        // 5 days are 7200 against 5, so the change has to be applied.
        CDlgUserCycleSet::SetRememberedPeriod(5);
        CPickerUnderTest Dlg;
        Dlg.SetIoView(&detail);
        Dlg.SetCycle(7, 0);
        const int r = RunDialog(Dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, CDlgUserCycleSet::IDC_EDIT_COUNT, L"5");
            Press(h, IDOK);
        });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(detail.GetCycle(0).m_iUserDays, 5);
        EXPECT_EQ(CDlgUserCycleSet::GetRememberedPeriod(), 5 * 1440);
    }
    // An empty count is refused with a toast; the picker stays open and applies nothing.
    {
        CDlgUserCycleSet::SetRememberedPeriod(15);
        // Earlier blocks have changed the panel's days, so the value to compare with is read here
        // and not written as a constant.
        const int iDaysBefore = detail.GetCycle(0).m_iUserDays;
        PickerToasts toasts;
        CPickerUnderTest Dlg;
        Dlg.SetIoView(&detail);
        Dlg.SetCycle(7, 0);
        bool bOpen = false;
        const int r = RunDialog(Dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, CDlgUserCycleSet::IDC_EDIT_COUNT, L"");
            Press(h, IDOK);
            // Taken inside the driver, because RunDialog ends an open picker with the same
            // IDCANCEL that a closed one would return.
            bOpen = ::IsWindowVisible(h) != FALSE;
        });
        EXPECT_TRUE(bOpen);
        EXPECT_EQ(r, IDCANCEL);
        EXPECT_EQ(toasts.texts.size(), 1u);
        EXPECT_EQ(detail.GetCycle(0).m_iUserDays, iDaysBefore);
        EXPECT_EQ(CDlgUserCycleSet::GetRememberedPeriod(), 15);
    }
    // Another window activated: the picker closes and applies nothing.
    {
        CDlgUserCycleSet::SetRememberedPeriod(15);
        const int iDaysBefore = detail.GetCycle(0).m_iUserDays;
        CPickerUnderTest Dlg;
        Dlg.SetIoView(&detail);
        Dlg.SetCycle(7, 0);
        bool bClosed = false;
        // 77 is a valid count and differs from the panel's value, so it would show up in the
        // checks below if losing activation applied it.
        const int r = RunDialog(Dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, CDlgUserCycleSet::IDC_EDIT_COUNT, L"77");
            ::SendMessageW(h, WM_ACTIVATE, WA_INACTIVE, 0);
            platform::test::Pump();
            // Checked before RunDialog's own fallback can close the window; without it the
            // IDCANCEL below would prove nothing.
            bClosed = !::IsWindow(h) || !::IsWindowVisible(h);
        });
        EXPECT_TRUE(bClosed);
        EXPECT_EQ(r, IDCANCEL);
        EXPECT_EQ(detail.GetCycle(0).m_iUserDays, iDaysBefore);
        EXPECT_EQ(CDlgUserCycleSet::GetRememberedPeriod(), 15);
    }
}

TEST_F(UserCycleDialog, PickerPictureInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDlgUserCycleSet::SetRememberedPeriod(30);
        CPickerUnderTest Dlg;
        Dlg.SetIoView(&detail);
        Dlg.SetCycle(6, 0);
        bool bShot = false;
        RunDialog(Dlg, [&](HWND h) {
            platform::test::Pump();
            bShot = bool(picture::SavedWithItsTexts(h, skin ? "period_picker_white.png" : "period_picker_black.png"));
            // The remembered 30 minutes' button is drawn checked, its neighbours alike and
            // plain; each label centred on its button.
            const platform::test::Capture cap = platform::test::CaptureWindow(h);
            // Samples the button's background 6 pixels in from its left edge at half height, away
            // from the centred label. The button's client rectangle is first moved into the
            // coordinates of the captured picture.
            auto field = [&](int id) {
                const CRect rc = picture::ClientToCapture(h, Dlg.ButtonRect(id));
                return cap.at(rc.left + 6, rc.CenterPoint().y);
            };
            EXPECT_EQ(field(5004), field(5006));
            EXPECT_GT(picture::ColourDistance(field(5005), field(5004)), 30);
            for (int id : {5004, 5005, 5010}) {
                const CRect rc = picture::ClientToCapture(h, Dlg.ButtonRect(id));
                // The rectangle is drawn in by 3 pixels on each side so that the button's border
                // is not taken for ink. What differs from the sampled background is then the
                // label.
                const CRect rcInk = picture::InkBounds(cap, CRect(rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3), field(id));
                ASSERT_FALSE(rcInk.IsRectEmpty()) << id;
                // A tolerance of 3 pixels leaves room for glyphs that do not fill their cell
                // evenly.
                EXPECT_LE(std::abs(rcInk.CenterPoint().x - rc.CenterPoint().x), 3) << id;
                EXPECT_LE(std::abs(rcInk.CenterPoint().y - rc.CenterPoint().y), 3) << id;
            }
        });
        EXPECT_TRUE(bShot);
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(UserCycleDialog, MenuDialogCounts)
{
    // A whole number outside the range is clamped, as 0 to 1, 400 to 364 and 721 to 720, while a
    // negative, empty or fractional entry is refused with a toast. The last two rows have no view:
    // an unchanged count is accepted before the view matters, and a changed one fails without a
    // toast.
    struct Case {
        int cycle;
        int start;
        const wchar_t* typed;
        bool withView;
        int result;
        int count;       // after IDOK
        bool toast;
    } const cases[] = {
        {7, 10, L"0", true, IDOK, 1, false},
        {7, 10, L"400", true, IDOK, 364, false},
        {6, 10, L"721", true, IDOK, 720, false},
        {6, 10, L"-5", true, IDCANCEL, 10, true},
        {7, 10, L"", true, IDCANCEL, 10, true},
        {7, 10, L"1.5", true, IDCANCEL, 10, true},
        {7, 10, L"10", false, IDOK, 10, false},    // unchanged: closes whatever the view
        {7, 10, L"20", false, IDCANCEL, 10, false}, // a change without a view that takes it
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a toast from one row cannot count for the next.
        PickerToasts toasts;
        CDlgMenuUserCycleSet Dlg;
        Dlg.SetIoView(c.withView ? &detail : nullptr);
        Dlg.SetCycle(c.cycle, c.start);
        std::wstring first, second;
        const int r = RunDialog(Dlg, [&](HWND h) {
            first = TextOf(::GetDlgItem(h, CDlgMenuUserCycleSet::IDC_LABEL_FIRST));
            second = TextOf(::GetDlgItem(h, CDlgMenuUserCycleSet::IDC_LABEL_SECOND));
            ::SetDlgItemTextW(h, CDlgMenuUserCycleSet::IDC_EDIT_COUNT, c.typed);
            Press(h, CDlgMenuUserCycleSet::IDC_BTN_OK);
        });
        EXPECT_EQ(first, c.cycle == 7 ? L"多日线:" : L"多分钟:");
        EXPECT_EQ(second, c.cycle == 7 ? L"天    ( 1 - 364)" : L"分    ( 1 - 720)");
        EXPECT_EQ(r, c.result) << std::wstring(c.typed);
        // A refused count leaves the dialog open until RunDialog cancels it, so the count is
        // compared only after an accepted one.
        if (r == IDOK) {
            EXPECT_EQ(Dlg.GetCount(), c.count) << std::wstring(c.typed);
        }
        EXPECT_EQ(!toasts.texts.empty(), c.toast) << std::wstring(c.typed);
    }
}
