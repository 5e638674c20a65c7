// The alarm field and formula parameter dialogs: the four parameter groups of a formula,
// values held in their range as typed, Cancel restoring every formula, the field dialog's
// two modes; pictures of both in both skins.
#include "dialog/alarm/DlgAlarmField.h"
#include "dialog/alarm/DlgAlarmFormularNew.h"

#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "../../picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pt = platform::test;

namespace {

// Runs the alarm dialogs in their real modal loop and works them from inside it. RunDialog
// installs a hook that receives the window, lets the test type, click and read controls, then ends
// the dialog with the chosen command. Formulas built by ParamFormula go into a
// T_AlarmFormularCdts, whose list the parameter dialog edits while it is open, so values are
// checked both during the loop and after it. The skin and the state of CDrawAlarmManager are
// shared between tests, so a test that changes them puts them back.
std::unique_ptr<CFormularContent> ParamFormula(const wchar_t* pszName, int nParams)
{
    auto p = std::make_unique<CFormularContent>();
    // Comes before the assignments, so nothing it sets can replace them.
    p->InitNew();
    p->name = pszName;
    p->descripion = L"均线多头";
    p->formular = L"X:C>O;";
    p->numPara = nParams;
    for (int i = 0; i < nParams; ++i) {
        p->namePara[i].Format(L"N%d", i + 1);
        p->min[i] = 2;
        p->max[i] = 100;
        // Gives 5, 10, 15 and so on, so a value tells which parameter a row shows. All of them
        // must lie between min and max: five parameters end at 25.
        p->defaultValTemp[i] = float(5 * (i + 1));
    }
    return p;
}

std::wstring ItemText(HWND h, int id)
{
    // Zeroed, so a control that does not exist reads as an empty string. Longer texts are cut at
    // 255 characters.
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(h, id, buf, 256);
    return buf;
}

// Sets the radio state first and then sends the click notice, since CheckRadioButton alone does
// not tell the dialog. SendMessage returns after the handler has run, so the rows can be read
// straight away.
void Click(HWND h, int id)
{
    ::CheckRadioButton(h, CDlgAlarmFormularNew::IDC_GROUP0, CDlgAlarmFormularNew::IDC_GROUP3, id);
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

// Returns the result of DoModal. The callback runs while DoModal is still on the stack, so it may
// capture locals of the test by reference.
int RunDialog(CDialog& Dlg, const std::function<void(HWND)>& drive, int iEnd = IDCANCEL)
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // Handles the messages still waiting from the opening before the test looks at the window.
        pt::Pump();
        drive(h);
        // The callback may have closed the dialog itself; then no second end command is sent.
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(iEnd, BN_CLICKED), 0);
        return false;
    });
    const int r = int(Dlg.DoModal());
    // The hook refers to locals of this call, so it must not stay installed after the return.
    platform::ui::SetModalHook(std::move(old));
    return r;
}

class AlarmFieldDialogs : public ::testing::Test {
protected:
    // A member, so the application object exists before a test body creates a dialog and is gone
    // after it.
    CWinApp app{L"vexatest"};
};

TEST_F(AlarmFieldDialogs, ParameterGroupsOfAFiveParameterFormula)
{
    // Five parameters on four rows: row k of group g shows parameter 4 * g + k, counted from 0.
    // Group 0 is full and group 1 holds only the fifth.
    auto five = ParamFormula(L"MA5", 5);
    T_AlarmFormularCdts Cdts;
    Cdts.ToggleFormula(five.get());
    CDlgAlarmFormularNew Dlg;
    Dlg.SetFormulas(Cdts.m_aFormulas);
    struct Row {
        std::wstring name, value, range;
        bool bEnabled;
    };
    // Names and ranges have consecutive ids, while the ids of the value boxes come from a table.
    auto rows = [](HWND h) {
        std::vector<Row> a;
        for (int k = 0; k < 4; ++k)
            a.push_back({ItemText(h, CDlgAlarmFormularNew::IDC_NAME0 + k), ItemText(h, CDlgAlarmFormularNew::kValueIds[k]),
                         ItemText(h, CDlgAlarmFormularNew::IDC_RANGE0 + k),
                         ::IsWindowEnabled(::GetDlgItem(h, CDlgAlarmFormularNew::kValueIds[k])) != FALSE});
        return a;
    };
    // Filled inside the loop and checked after it, when the controls can no longer be read.
    std::vector<Row> aGroup[4];
    std::wstring item;
    RunDialog(Dlg, [&](HWND h) {
        wchar_t buf[128] = {};
        ::GetDlgItemTextW(h, CDlgAlarmFormularNew::IDC_FORMULAS, buf, 128);
        item = buf;
        // Read before any click, to see what the dialog shows on opening.
        aGroup[0] = rows(h);
        EXPECT_EQ(::IsDlgButtonChecked(h, CDlgAlarmFormularNew::IDC_GROUP0), BST_CHECKED);
        for (int g = 1; g < 4; ++g) {
            Click(h, CDlgAlarmFormularNew::IDC_GROUP0 + g);
            aGroup[g] = rows(h);
        }
    });
    EXPECT_EQ(item, L"MA5 - 均线多头");
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(aGroup[0][size_t(k)].name, L"N" + std::to_wstring(k + 1));
        EXPECT_EQ(aGroup[0][size_t(k)].value, std::to_wstring(5 * (k + 1)));
        EXPECT_EQ(aGroup[0][size_t(k)].range, L"(2-100)");
        EXPECT_TRUE(aGroup[0][size_t(k)].bEnabled);
    }
    EXPECT_EQ(aGroup[1][0].name, L"N5");
    // The fifth parameter, 5 * 5.
    EXPECT_EQ(aGroup[1][0].value, L"25");
    EXPECT_TRUE(aGroup[1][0].bEnabled);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(aGroup[1][size_t(k)].name, L"");
        EXPECT_EQ(aGroup[1][size_t(k)].value, L"0");
        EXPECT_FALSE(aGroup[1][size_t(k)].bEnabled);
    }
    // These groups would start at parameters 8 and 12, past the five there are.
    for (int g = 2; g < 4; ++g)
        for (const Row& r : aGroup[g]) {
            EXPECT_EQ(r.name, L"");
            EXPECT_FALSE(r.bEnabled);
        }
}

TEST_F(AlarmFieldDialogs, ValuesHeldInRangeAndCancelRestoresEveryFormula)
{
    auto a = ParamFormula(L"AAA", 3), b = ParamFormula(L"BBB", 2);
    T_AlarmFormularCdts Cdts;
    Cdts.ToggleFormula(a.get());
    Cdts.ToggleFormula(b.get());
    struct Typed {
        const wchar_t* text;
        const wchar_t* shown;
        // 1000 is above the maximum and becomes 100, 1 is below the minimum and becomes 2, and
        // 37.5 is in range and must not be rounded. The last case stays in the formula and is what
        // OK keeps.
        float fHeld;
    } aCases[] = {{L"1000", L"100", 100}, {L"1", L"2", 2}, {L"37.5", L"37.5", 37.5f}};
    // Cancel has to come first: it restores the defaults that the check of the saved values
    // expects again in the second pass. After OK the formulas hold 37.5 and 50.
    for (int iEnd : {IDCANCEL, IDOK}) {
        CDlgAlarmFormularNew Dlg;
        Dlg.SetFormulas(Cdts.m_aFormulas);
        // The values of all formulas in one row: three of AAA, then two of BBB.
        EXPECT_EQ(Dlg.GetSavedValues(), (std::vector<float>{5, 10, 15, 5, 10}));
        RunDialog(
            Dlg,
            [&](HWND h) {
                const int idEdit = CDlgAlarmFormularNew::kValueIds[1];
                for (const Typed& t : aCases) {
                    ::SetDlgItemTextW(h, idEdit, t.text);
                    EXPECT_EQ(ItemText(h, idEdit), t.shown) << t.text;
                    // The formula changes while the dialog is still open, which is why Cancel has
                    // something to undo.
                    EXPECT_FLOAT_EQ(Cdts.GetFirstFormula()->defaultValTemp[1], t.fHeld) << t.text;
                }
                // The second formula's first parameter too.
                ::SendDlgItemMessageW(h, CDlgAlarmFormularNew::IDC_FORMULAS, CB_SETCURSEL, 1, 0);
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgAlarmFormularNew::IDC_FORMULAS, CBN_SELCHANGE),
                               LPARAM(::GetDlgItem(h, CDlgAlarmFormularNew::IDC_FORMULAS)));
                ::SetDlgItemTextW(h, CDlgAlarmFormularNew::kValueIds[0], L"50");
            },
            iEnd);
        const CFormularContent* pA = Cdts.GetFirstFormula();
        const CFormularContent* pB = *std::next(Cdts.m_aFormulas.begin());
        if (iEnd == IDCANCEL) {
            // Both formulas must be back, not just BBB, which was the one selected when the dialog
            // closed.
            EXPECT_FLOAT_EQ(pA->defaultValTemp[1], 10);
            EXPECT_FLOAT_EQ(pB->defaultValTemp[0], 5);
        } else {
            EXPECT_FLOAT_EQ(pA->defaultValTemp[1], 37.5f);
            EXPECT_FLOAT_EQ(pB->defaultValTemp[0], 50);
        }
    }
}

TEST_F(AlarmFieldDialogs, FieldModesAndValue)
{
    for (int iMode : {CDlgAlarmField::kModeValue, CDlgAlarmField::kModeMerch}) {
        CDlgAlarmField Dlg;
        Dlg.SetField(iMode, L"上破价");
        // Set in both modes, though only the value mode shows it.
        Dlg.SetValue(12.5f);
        bool bValueShown = false, bCodeShown = false;
        std::wstring label;
        const int r = RunDialog(
            Dlg,
            [&](HWND h) {
                label = ItemText(h, CDlgAlarmField::IDC_LABEL);
                // Visibility has to be read while the dialog is open, because a control counts as
                // visible only if its parents are.
                bValueShown = ::IsWindowVisible(::GetDlgItem(h, CDlgAlarmField::IDC_VALUE)) != FALSE;
                bCodeShown = ::IsWindowVisible(::GetDlgItem(h, CDlgAlarmField::IDC_CODE)) != FALSE;
                if (iMode == CDlgAlarmField::kModeValue) {
                    EXPECT_EQ(ItemText(h, CDlgAlarmField::IDC_VALUE), L"12.5");
                    ::SetDlgItemTextW(h, CDlgAlarmField::IDC_VALUE, L"10.8");
                }
            },
            IDOK);
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(label, L"上破价");
        EXPECT_EQ(bValueShown, iMode == CDlgAlarmField::kModeValue);
        EXPECT_EQ(bCodeShown, iMode == CDlgAlarmField::kModeMerch);
        // The typed 10.8 must replace the 12.5 set before and still be available after the dialog
        // has closed.
        if (iMode == CDlgAlarmField::kModeValue)
            EXPECT_FLOAT_EQ(Dlg.GetValue(), 10.8f);
        else
            EXPECT_EQ(Dlg.GetMerch(), nullptr);  // nothing chosen
    }
}

TEST_F(AlarmFieldDialogs, PicturesInBothSkins)
{
    auto ma = ParamFormula(L"MA5", 5), up = ParamFormula(L"UP", 2);
    T_AlarmFormularCdts Cdts;
    Cdts.ToggleFormula(ma.get());
    Cdts.ToggleFormula(up.get());
    for (int skin : {0, 1}) {
        // Changed before the dialogs are constructed, so both are created in the skin under test.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        CDlgAlarmFormularNew Dlg;
        Dlg.SetFormulas(Cdts.m_aFormulas);
        RunDialog(Dlg, [&](HWND h) {
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "alarm_formula_params" + suffix));
        });
        CDlgAlarmField Field;
        Field.SetField(CDlgAlarmField::kModeValue, L"下破价");
        Field.SetValue(9.85f);
        RunDialog(Field, [&](HWND h) {
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "alarm_field" + suffix));
            // The label inside its control from the left; the value from the edit's left, all
            // of it selected.
            SCOPED_TRACE(suffix);
            const pt::Capture cap = pt::CaptureWindow(h);
            auto rectOf = [h](int id) { return picture::ChildInCapture(h, ::GetDlgItem(h, id)); };
            const CRect rcLabel = rectOf(CDlgAlarmField::IDC_LABEL), rcValue = rectOf(CDlgAlarmField::IDC_VALUE);
            // The bottom right pixel of the label serves as the background colour. That works
            // because the text starts at the left and leaves this corner free.
            const CRect rcText = picture::InkBounds(cap, rcLabel, cap.at(rcLabel.right - 1, rcLabel.bottom - 1));
            // Leaves only the callback on failure; RunDialog still closes the dialog.
            ASSERT_FALSE(rcText.IsRectEmpty());
            EXPECT_LE(rcText.left - rcLabel.left, 4);
            // The selected text is found by its system highlight colour.
            const CRect rcSel = picture::ColourBounds(cap, rcValue, ::GetSysColor(COLOR_HIGHLIGHT), 8);
            ASSERT_FALSE(rcSel.IsRectEmpty());
            EXPECT_LE(rcSel.left - rcValue.left, 6);
            EXPECT_LT(rcSel.Width(), rcValue.Width() / 2) << "the selection covers the text, not the field";
        });
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

}  // namespace

#include "dialog/alarm/DlgDrawAlarmTip.h"
#include "dialog/alarm/DrawAlarmManager.h"

namespace {

TEST_F(AlarmFieldDialogs, DrawAlarmTipKeepsOrStopsTheTip)
{
    // Only the tick together with the button stops the tip. The button without the tick keeps it,
    // and so does the tick when the dialog is cancelled.
    struct Case {
        bool bTick;
        int idEnd;  // how the dialog is left
        bool bShownAfter;
    } aCases[] = {{false, CDlgDrawAlarmTip::IDC_GOT_IT, true}, {true, IDCANCEL, true}, {true, CDlgDrawAlarmTip::IDC_GOT_IT, false}};
    int i = 0;
    for (const Case& c : aCases) {
        // Makes the tip due again, whatever the case before has stored; the assertion below checks
        // this starting point.
        CDrawAlarmManager::Instance()->Clear();
        ASSERT_TRUE(CDrawAlarmManager::Instance()->BeShowExpireTip());
        CDlgDrawAlarmTip Dlg;
        std::wstring text;
        RunDialog(
            Dlg,
            [&](HWND h) {
                text = ItemText(h, CDlgDrawAlarmTip::IDC_TIP);
                if (c.bTick)
                    ::CheckDlgButton(h, CDlgDrawAlarmTip::IDC_NO_MORE, BST_CHECKED);
                // One pass is enough for the pictures. The skin changes under an open dialog here,
                // so it is invalidated and the paint messages are handled before each picture.
                if (i == 0)
                    for (int skin : {0, 1}) {
                        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
                        ::InvalidateRect(h, nullptr, TRUE);
                        pt::Pump();
                        EXPECT_TRUE(picture::SavedWithItsTexts(h, skin ? "draw_alarm_tip_white.png" : "draw_alarm_tip_black.png"));
                    }
            },
            c.idEnd);
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        EXPECT_EQ(text, CDrawAlarmManager::Instance()->GetExpireTipInfo().GetString());
        EXPECT_EQ(CDrawAlarmManager::Instance()->BeShowExpireTip(), c.bShownAfter) << i;
        ++i;
    }
    // The last case has switched the tip off, which would otherwise carry over into later tests.
    CDrawAlarmManager::Instance()->Clear();
}

}  // namespace
