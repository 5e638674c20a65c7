// The status bar's quote settings: groups open checked only when none of their slots is
// hidden, all groups off is refused with a toast, the groups' flags become the slots' hidden
// flags, an interval outside 1 to 15 opens as 1, "修改当前" takes exactly one chosen
// merchandise and "恢复默认" the default record with its hidden flag. Pictures in both skins.
#include "dialog/settings/DlgStatusSetting.h"

#include "afx.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/report/report_test_support.h"
#include "quotemodel/MerchManager.h"
#include "app/AppServices.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Replaces the merchandise chooser and the refusal toast with preset answers and a record, so a
// test needs no second dialog and can read the refusal text afterwards.
class CStatusSettingUnderTest : public CDlgStatusSetting {
public:
    std::vector<std::wstring> refusals;
    std::vector<CMerch*> chosen;
    int iChooserResult = IDOK;

protected:
    int ChooseMerchs(CArray<CMerch*, CMerch*>& aMerchs) override
    {
        // The pointers are passed on as they are and stay owned by whoever filled chosen.
        for (CMerch* p : chosen)
            aMerchs.Add(p);
        return iChooserResult;
    }
    void ShowRefusal(const CString& StrText) override { refusals.push_back(StrText.GetString()); }
};

int RunStatusDialog(CDialog& Dlg, const std::function<void(HWND)>& drive)
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // The hook is called for modal windows in general. One that is not this dialog is left
        // alone, so drive never gets a foreign window.
        if (h != Dlg.GetSafeHwnd())
            return false;
        drive(h);
        // Also ends a dialog whose OK was refused: it is still open and visible here, so DoModal
        // returns IDCANCEL.
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    return r;
}

// Sends the notification without a real click, so a check box does not change its own state. A
// test that wants it off must clear it first.
void ClickStatus(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

std::wstring StatusText(HWND h, int id)
{
    wchar_t buf[128] = {};
    ::GetDlgItemTextW(h, id, buf, 128);
    return buf;
}

// Two sets of records that can be told apart by index: slot 9 is "商品9" with code 600009, its
// default "默认9" with code 000009.
struct StatusSlots {
    T_StatusBarMerch slots[kStatusMerchCount];
    T_StatusBarMerch defaults[kStatusMerchCount];
    StatusSlots()
    {
        for (int i = 0; i < kStatusMerchCount; ++i) {
            slots[i].m_StrName.Format(L"商品%d", i);
            slots[i].m_StrCode.Format(L"6000%02d", i);
            slots[i].m_iHide = 0;
            defaults[i].m_StrName.Format(L"默认%d", i);
            defaults[i].m_StrCode.Format(L"0000%02d", i);
            defaults[i].m_iMarketId = 1000;
            // Odd defaults are hidden while all slots start visible, so restoring an odd slot
            // shows whether the flag came along with the name.
            defaults[i].m_iHide = i % 2;
        }
    }
};

}  // namespace

TEST(StatusSetting, GroupsHiddenSlotsAndInterval)
{
    CWinApp app(L"vexatest");
    struct Case {
        const char* what;
        // A slot index. Four slots make a group, so slot 5 belongs to group 5 / 4 = 1.
        int hiddenSlot;          // -1 none
        int interval;
        // Group indexes from 0. The controls of neighbouring groups lie 4 ids apart, so group 2
        // has its check box at IDC_CHECK_FIRST + 8.
        std::vector<int> uncheck;  // groups clicked off
        bool accepted;
        // Serves twice: as the text seen at opening and, since no case edits the field, as the
        // number GetData returns after OK.
        const wchar_t* shownInterval;
        std::vector<int> hiddenGroups;  // after OK
    } const cases[] = {
        {"all on", -1, 7, {}, true, L"7", {}},
        {"a hidden slot clears its group", 5, 3, {}, true, L"3", {1}},
        {"interval 0 opens as 1", -1, 0, {2}, true, L"1", {2}},
        {"interval 20 opens as 1", -1, 20, {}, true, L"1", {}},
        {"all off is refused", -1, 5, {0, 1, 2, 3}, false, L"5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusSlots s;
        // Hiding one slot is enough to open its whole group unchecked. After OK the group's flag
        // goes to all its slots, so 4 to 7 come back hidden though only 5 was at the start.
        if (c.hiddenSlot >= 0)
            s.slots[c.hiddenSlot].m_iHide = 1;
        CStatusSettingUnderTest Dlg;
        Dlg.SetData(s.slots, s.defaults, c.interval);
        std::wstring interval;
        bool bGroup2Check = true, bGroup2Combo = true;
        const int r = RunStatusDialog(Dlg, [&](HWND h) {
            interval = StatusText(h, CDlgStatusSetting::IDC_INTERVAL);
            // "Group2" counts from one: it is group index 1, hence the offset 4. Its check box and
            // combo must agree, both off when slot 5 is hidden.
            bGroup2Check = ::IsDlgButtonChecked(h, CDlgStatusSetting::IDC_CHECK_FIRST + 4) == BST_CHECKED;
            bGroup2Combo = ::IsWindowEnabled(::GetDlgItem(h, CDlgStatusSetting::IDC_COMBO_FIRST + 4)) != FALSE;
            EXPECT_EQ(StatusText(h, CDlgStatusSetting::IDC_DEFAULT_FIRST), L"默认0");
            for (int g : c.uncheck) {
                ::CheckDlgButton(h, CDlgStatusSetting::IDC_CHECK_FIRST + 4 * g, BST_UNCHECKED);
                // The box was cleared just before, so the handler finds the new state when the
                // notification arrives.
                ClickStatus(h, CDlgStatusSetting::IDC_CHECK_FIRST + 4 * g);
            }
            ClickStatus(h, IDOK);
        });
        EXPECT_EQ(interval, c.shownInterval);
        EXPECT_EQ(bGroup2Check, c.hiddenSlot != 5);
        EXPECT_EQ(bGroup2Combo, c.hiddenSlot != 5);
        EXPECT_EQ(r, c.accepted ? IDOK : IDCANCEL);
        if (!c.accepted) {
            ASSERT_EQ(Dlg.refusals.size(), 1u);
            EXPECT_EQ(Dlg.refusals[0], L"必须选择一组商品！");
            // A refused OK accepts nothing, so there is no result to compare for this case.
            continue;
        }
        T_StatusBarMerch out[kStatusMerchCount];
        int iSeconds = 0;
        Dlg.GetData(out, iSeconds);
        EXPECT_EQ(std::to_wstring(iSeconds), c.shownInterval);
        for (int i = 0; i < kStatusMerchCount; ++i) {
            // Maps the slot back to its group: with hiddenGroups {2}, slots 8 to 11 must be 1 and
            // the rest 0.
            const bool bHidden = std::find(c.hiddenGroups.begin(), c.hiddenGroups.end(), i / 4) != c.hiddenGroups.end();
            EXPECT_EQ(out[i].m_iHide, bHidden ? 1 : 0) << i;
        }
    }
}

TEST(StatusSetting, ChangeAndRestoreASlot)
{
    CWinApp app(L"vexatest");
    CAbsCenterManager* center = CreateCenterManager(ReportCenterConfig("status-setting", 5));
    ASSERT_NE(center, nullptr);
    CMerch* pMerch = nullptr;
    ASSERT_TRUE(center->GetMerchManager()->FindMerch(L"600000", 1, pMerch) && pMerch);
    CMerch& merch = *pMerch;
    // Kept in a named string because the cases table stores its c_str() pointer, which must stay
    // valid through the loop.
    const std::wstring StrName = merch.m_MerchInfo.m_StrMerchCnName.GetString();
    struct Case {
        const char* what;
        // Button ids step by 2 for a group and combo ids by 4, so group index 2 is offset 4 here
        // and offset 8 for its combo.
        int button;            // of group 3 (k = 2)
        std::vector<CMerch*> chosen;
        const wchar_t* name;   // of slot 9 afterwards
        int hide;
    } const cases[] = {
        {"one merchandise", CDlgStatusSetting::IDC_CHANGE_FIRST + 4, {&merch}, StrName.c_str(), 0},
        {"two chosen change nothing", CDlgStatusSetting::IDC_CHANGE_FIRST + 4, {&merch, &merch}, L"商品9", 0},
        {"none chosen", CDlgStatusSetting::IDC_CHANGE_FIRST + 4, {}, L"商品9", 0},
        {"the default with its hidden flag", CDlgStatusSetting::IDC_RESTORE_FIRST + 4, {}, L"默认9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusSlots s;
        CStatusSettingUnderTest Dlg;
        Dlg.chosen = c.chosen;
        Dlg.SetData(s.slots, s.defaults, 3);
        std::wstring comboText, defaultText;
        RunStatusDialog(Dlg, [&](HWND h) {
            HWND hCombo = ::GetDlgItem(h, CDlgStatusSetting::IDC_COMBO_FIRST + 8);
            ::SendMessageW(hCombo, CB_SETCURSEL, 1, 0);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgStatusSetting::IDC_COMBO_FIRST + 8, CBN_SELCHANGE), LPARAM(hCombo));
            defaultText = StatusText(h, CDlgStatusSetting::IDC_DEFAULT_FIRST + 8);
            ClickStatus(h, c.button);
            // Read after the button has done its work. The changed name must show without a new
            // selection, so the line has to be selected again once its text is replaced.
            comboText = StatusText(h, CDlgStatusSetting::IDC_COMBO_FIRST + 8);
            ::EndDialog(h, IDCANCEL);
        });
        EXPECT_EQ(defaultText, L"默认9");
        EXPECT_EQ(comboText, c.name) << "the same line stays selected";
        T_StatusBarMerch out[kStatusMerchCount];
        int iSeconds = 0;
        // The dialog was ended with IDCANCEL, yet the change is expected here: the buttons act on
        // the dialog's own slots at once, and it is the caller who decides by the result whether
        // to take them.
        Dlg.GetData(out, iSeconds);
        EXPECT_EQ(std::wstring(out[9].m_StrName.GetString()), c.name);
        EXPECT_EQ(out[9].m_iHide, c.hide);
        // The neighbour in the same group must stay as it was, which catches a change written to
        // the group's first slot.
        EXPECT_EQ(out[8].m_StrName, L"商品8");
        // Only a single chosen merchandise is taken over, so pointer, code and market are compared
        // in that case alone.
        if (c.chosen.size() == 1) {
            EXPECT_EQ(out[9].m_pMerch, pMerch);
            EXPECT_EQ(out[9].m_StrCode, L"600000");
            EXPECT_EQ(out[9].m_iMarketId, 1);
        }
    }
    // pMerch came from the center's merchandise manager, so the center is released after the last
    // use of it.
    center->Release();
}

TEST(StatusSetting, PicturesInBothSkins)
{
    CWinApp app(L"vexatest");
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        StatusSlots s;
        // Slot 13 is in group 3, so the picture shows one group switched off beside three that are
        // on.
        s.slots[13].m_iHide = 1;
        CStatusSettingUnderTest Dlg;
        Dlg.SetData(s.slots, s.defaults, 5);
        // Starts false, so a dialog that never reached the hook fails the test as well.
        bool bShot = false;
        RunStatusDialog(Dlg, [&](HWND h) {
            platform::test::Pump();
            bShot = bool(picture::SavedWithItsTexts(h, skin ? "status_setting_white.png" : "status_setting_black.png"));
        });
        EXPECT_TRUE(bShot);
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
