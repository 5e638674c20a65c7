// The indicator parameter dialog over a fixture formula: rows and pages, values kept across
// page switches, the corrections on apply, cancel, "设为缺省" with and without a system
// formula of the same name, the library store by name, the help texts, and the picture.
#include "ioview/chart/IndexParamsDialog.h"

#include "afx.h"
#include "commctrl.h"
#include "indicalc/FormulaLib.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pt = platform::test;

namespace {

// Five parameters P1..P5 (values 1.5, 12, 5.25, -1000 and 7), lines 0 and 4 with colours.
void MakeFormula(CFormularContent& f, const wchar_t* name)
{
    f.InitNew();
    f.name = name;
    f.numPara = 5;
    const float values[5] = {1.5f, 12, 5.25f, kFormulaNoValue, 7};
    for (int i = 0; i < 5; ++i) {
        f.namePara[i].Format(L"P%d", i + 1);
        f.descPara[i].Format(L"说明%d", i + 1);
        f.min[i] = 0;
        f.max[i] = 100;
        // Both arrays are filled: the dialog shows and changes defaultValTemp, and the tests
        // compare that one.
        f.defaultVal[i] = values[i];
        f.defaultValTemp[i] = values[i];
    }
    f.m_dwLineColor[0] = RGB(255, 0, 0);
    f.m_byteLineShow[1] = 0;
    f.m_dwLineColor[4] = RGB(0, 0, 255);
}

CString Text(HWND dlg, UINT id)
{
    // Zeroed, so a control that does not exist reads as empty text, just like an empty one; text
    // beyond 254 characters is cut.
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(dlg, int(id), buf, 255);
    return buf;
}

void SetText(HWND dlg, UINT id, const wchar_t* text)
{
    ::SetDlgItemTextW(dlg, int(id), text);
}

void ShowTab(HWND dlg, int page)
{
    // TCM_SETCURSEL moves the selection without sending TCN_SELCHANGE, so the notification is sent
    // by hand below; without it the dialog would not learn of the change and would keep its page.
    HWND tab = ::GetDlgItem(dlg, CIndexParamsDialog::kTabId);
    ::SendMessageW(tab, TCM_SETCURSEL, WPARAM(page), 0);
    NMHDR nm{tab, CIndexParamsDialog::kTabId, UINT(TCN_SELCHANGE)};
    ::SendMessageW(dlg, WM_NOTIFY, CIndexParamsDialog::kTabId, LPARAM(&nm));
}

void Press(HWND dlg, UINT id)
{
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, int(id))));
}

bool Checked(HWND dlg, UINT id)
{
    return ::IsDlgButtonChecked(dlg, int(id)) == BST_CHECKED;
}

// Finds the control's existing C++ object through the permanent handle map; the result is null
// when the handle has none or when it is of another class.
CStaticSetColor* Colour(HWND dlg, int row)
{
    return dynamic_cast<CStaticSetColor*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, int(CIndexParamsDialog::s_aColorIds[row]))));
}

// Column order of s_aRowIds; the maximum comes before the minimum.
enum { kName = 0, kMax = 1, kMin = 2, kValue = 3, kDesc = 4 };
UINT Id(int row, int col)
{
    return CIndexParamsDialog::s_aRowIds[row][col];
}

// Runs the dialog modally; `drive` acts on it once it is open and closes it.
INT_PTR RunDialog(CIndexParamsDialog& dlg, const std::function<void(HWND)>& drive)
{
    // The hook ignores windows other than this dialog. drive has to end the dialog, or DoModal
    // would go on waiting.
    platform::ui::ModalHook old = platform::ui::SetModalHook([&](HWND h) {
        if (h != dlg.GetSafeHwnd())
            return false;
        drive(h);  // it ends the dialog
        return false;
    });
    const INT_PTR r = dlg.DoModal();
    // The hook holds dlg and drive by reference, so it must not stay installed after this call.
    platform::ui::SetModalHook(old);
    return r;
}

class IndexParamsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is set and the old instance deleted before instance() makes a new one, so a
        // test does not start with a library that another test has changed.
        CFormulaLib::SetStoreFolder(L"");
        CFormulaLib::DelInstance();
        lib = CFormulaLib::instance();
        // Two separate formulas with equal content and the same name, so a change to one shows
        // which of them the dialog wrote to.
        MakeFormula(edited, L"TESTX");
        MakeFormula(library, L"TESTX");
    }
    void TearDown() override { CFormulaLib::DelInstance(); }

    CFormulaLib* lib = nullptr;
    CFormularContent edited, library;
};

}  // namespace

TEST(IndexParamsValues, NumbersShowWithoutTrailingZeros)
{
    struct Case {
        float value;
        const wchar_t* text;
    };
    // Four decimals are kept at most: 1.23456 is rounded to 1.2346, and 5.25 is shown without
    // trailing zeros. The no-value mark gives empty text, not a number.
    const Case cases[] = {{5.25f, L"5.25"}, {12, L"12"}, {kFormulaNoValue, L""}, {0, L"0"},
                          {100, L"100"},    {0.5f, L"0.5"}, {-3.125f, L"-3.125"}, {1.23456f, L"1.2346"}};
    for (const Case& c : cases)
        EXPECT_EQ(CIndexParamsDialog::FormatValue(c.value), c.text) << c.value;
}

TEST(IndexParamsValues, AppliedValuesAreClampedAndRaised)
{
    struct Case {
        const wchar_t* formula;
        float value, min, max, expected;
    };
    // The floor of 1, or 2 for names holding "MA", applies on top of the given minimum: RSI at -4
    // lies within -10 to 10 but still becomes 1, and KDJ at 0.5 with a minimum of 3 becomes 3.
    const Case cases[] = {
        {L"KDJ", 0, 0, 100, 1},      // too small: 1
        {L"EXPMA", 0, 0, 100, 2},    // a name with "MA": 2
        {L"KDJ", 0.5f, 3, 100, 3},   // below the minimum
        {L"EXPMA", 0.5f, 3, 100, 3},
        {L"KDJ", 150, 0, 100, 100},  // above the maximum
        {L"MA", 1, 0, 10, 2},        // 1 is too small for an average
        {L"expma", 1, 0, 10, 1},     // "MA" is case-sensitive: 1 is fine here
        {L"RSI", -4, -10, 10, 1},
        {L"RSI", 6, 0, 10, 6},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CIndexParamsDialog::CorrectValue(c.formula, c.value, c.min, c.max), c.expected)
            << CStringA(c.formula).GetString() << " " << c.value;
}

TEST_F(IndexParamsDialogTest, PagesShowFourRowsAndKeepEditsAcrossSwitches)
{
    CIndexParamsDialog dlg(&library, &edited);
    const INT_PTR r = RunDialog(dlg, [&](HWND h) {
        // Page 1: parameters 1 to 4.
        CString title;
        dlg.GetWindowText(title);
        EXPECT_EQ(title, L"调整指标参数[TESTX]");
        EXPECT_EQ(Text(h, Id(0, kName)), L"P1");
        EXPECT_EQ(Text(h, Id(0, kValue)), L"1.5");
        EXPECT_EQ(Text(h, Id(1, kValue)), L"12");
        EXPECT_EQ(Text(h, Id(2, kValue)), L"5.25");
        EXPECT_EQ(Text(h, Id(3, kValue)), L"");
        EXPECT_EQ(Text(h, Id(0, kMax)), L"100");
        EXPECT_EQ(Text(h, Id(0, kMin)), L"0");
        EXPECT_EQ(Text(h, Id(2, kDesc)), L"说明3");
        EXPECT_TRUE(Checked(h, CIndexParamsDialog::s_aShowIds[0]));
        EXPECT_FALSE(Checked(h, CIndexParamsDialog::s_aShowIds[1]));
        EXPECT_EQ(Colour(h, 0)->GetColor(), COLORREF(RGB(255, 0, 0)));
        EXPECT_EQ(Colour(h, 1)->GetColor(), kLineNoColour);

        // Neither change is applied yet; leaving the page has to keep both for the return to it.
        SetText(h, Id(1, kValue), L"20");
        ::CheckDlgButton(h, int(CIndexParamsDialog::s_aShowIds[1]), BST_CHECKED);

        // Page 2: parameter 5 and three empty rows.
        ShowTab(h, 1);
        EXPECT_EQ(dlg.GetShownPage(), 1);
        EXPECT_EQ(Text(h, Id(0, kName)), L"P5");
        EXPECT_EQ(Text(h, Id(0, kValue)), L"7");
        EXPECT_EQ(Colour(h, 0)->GetColor(), COLORREF(RGB(0, 0, 255)));
        for (int row = 1; row < 4; ++row) {
            for (int col = 0; col < 5; ++col)
                EXPECT_EQ(Text(h, Id(row, col)), L"") << row << "," << col;
            EXPECT_FALSE(Checked(h, CIndexParamsDialog::s_aShowIds[row]));
            EXPECT_EQ(Colour(h, row)->GetColor(), kLineNoColour);
        }
        SetText(h, Id(0, kValue), L"33");

        // Pages 3 and 4 are empty.
        ShowTab(h, 3);
        EXPECT_EQ(Text(h, Id(0, kName)), L"");

        // Back on page 1 the edit is still there.
        ShowTab(h, 0);
        EXPECT_EQ(Text(h, Id(1, kValue)), L"20");
        EXPECT_TRUE(Checked(h, CIndexParamsDialog::s_aShowIds[1]));
        SetText(h, Id(0, kValue), L"0");  // corrected to 1 on apply
        Press(h, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.GetResult(), CIndexParamsDialog::ERModified);
    EXPECT_EQ(dlg.GetResultContent(), &edited);
    // TESTX does not contain "MA", so the typed 0 becomes 1 and not 2.
    EXPECT_FLOAT_EQ(edited.defaultValTemp[0], 1);
    EXPECT_FLOAT_EQ(edited.defaultValTemp[1], 20);
    EXPECT_FLOAT_EQ(edited.defaultValTemp[2], 5.25f);
    // P5 was edited on the second page while OK was pressed on the first: the values of both pages
    // are applied.
    EXPECT_FLOAT_EQ(edited.defaultValTemp[4], 33);
    EXPECT_EQ(edited.m_byteLineShow[1], 1);
    // The library formula is untouched by "修改".
    EXPECT_FLOAT_EQ(library.defaultValTemp[1], 12);
}

TEST_F(IndexParamsDialogTest, CancelAppliesNothing)
{
    CIndexParamsDialog dlg(&library, &edited);
    const INT_PTR r = RunDialog(dlg, [&](HWND h) {
        SetText(h, Id(0, kValue), L"50");
        // The switch makes the dialog take over the typed 50 before Cancel, so the formula must
        // stay at 1.5 even for an edit already kept by the dialog.
        ShowTab(h, 1);
        Press(h, IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(dlg.GetResult(), CIndexParamsDialog::ERNone);
    EXPECT_FLOAT_EQ(edited.defaultValTemp[0], 1.5f);
}

TEST_F(IndexParamsDialogTest, TextThatIsNoNumberBecomesTheSmallestGoodValue)
{
    CIndexParamsDialog dlg(&library, &edited);
    RunDialog(dlg, [&](HWND h) {
        SetText(h, Id(0, kValue), L"abc");
        // The limits are editable as well, and the typed minimum counts: the second row ends at 5,
        // the first, with a minimum of 0, at 1.
        SetText(h, Id(1, kMin), L"5");
        SetText(h, Id(1, kValue), L"x");
        Press(h, IDOK);
    });
    EXPECT_FLOAT_EQ(edited.defaultValTemp[0], 1);
    EXPECT_FLOAT_EQ(edited.defaultValTemp[1], 5);
}

TEST_F(IndexParamsDialogTest, DefaultsOfAUserFormulaAreTheDialogsValues)
{
    CFormularContent user;
    MakeFormula(user, L"TESTX");
    ASSERT_NE(lib->m_pUserIndex->NewGroupNormal(), nullptr);
    ASSERT_TRUE(lib->m_pUserIndex->Add(L"", L"", user));
    // The dialog gets the formula as the library returns it, so the result can be checked again
    // through the user collection.
    CFormularContent* pLibrary = lib->GetFomular(L"TESTX");
    ASSERT_NE(pLibrary, nullptr);

    CIndexParamsDialog dlg(pLibrary, &edited);
    const INT_PTR r = RunDialog(dlg, [&](HWND h) {
        SetText(h, Id(1, kValue), L"40");
        // This button also ends the dialog with IDOK; GetResult tells the two apart by ERDefault
        // and ERModified.
        Press(h, CIndexParamsDialog::kButtonDefault);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.GetResult(), CIndexParamsDialog::ERDefault);
    EXPECT_EQ(dlg.GetResultContent(), pLibrary);
    // No system formula of that name: nothing is reset.
    EXPECT_FLOAT_EQ(pLibrary->defaultValTemp[1], 40);
    EXPECT_FLOAT_EQ(lib->m_pUserIndex->Get(L"TESTX")->pContent->defaultValTemp[1], 40);
    EXPECT_FLOAT_EQ(edited.defaultValTemp[1], 12);
}

TEST_F(IndexParamsDialogTest, DefaultsOfASystemFormulaGoBackToTheShippedValues)
{
    CFormularContent* pKdj = lib->GetFomular(L"KDJ");
    ASSERT_NE(pKdj, nullptr);
    ASSERT_EQ(pKdj->numPara, 3);
    // The copy differs from the library formula in a value and a colour, so the checks can tell
    // which of the two was the source.
    CFormularContent chartCopy;
    chartCopy.Assign(*pKdj);
    chartCopy.defaultValTemp[0] = 20;
    chartCopy.m_dwLineColor[0] = RGB(1, 2, 3);

    CIndexParamsDialog dlg(pKdj, &chartCopy);
    RunDialog(dlg, [&](HWND h) {
        EXPECT_EQ(Text(h, Id(0, kValue)), L"20");
        SetText(h, Id(0, kValue), L"30");
        Press(h, CIndexParamsDialog::kButtonDefault);
    });
    EXPECT_EQ(dlg.GetResult(), CIndexParamsDialog::ERDefault);
    // The library formula is back at the shipped values, its lines shown in their colours.
    EXPECT_FLOAT_EQ(pKdj->defaultValTemp[0], 9);
    EXPECT_FLOAT_EQ(pKdj->defaultValTemp[1], 3);
    // The colour 1, 2, 3 of the chart's copy must not remain in the library formula.
    EXPECT_EQ(pKdj->m_dwLineColor[0], kLineNoColour);
    EXPECT_EQ(pKdj->m_byteLineShow[0], 1);
    // The applied values were stored first, into the user collection under the system group.
    const T_IndexMapPtr* pUser = lib->m_pUserIndex->Get(L"KDJ");
    ASSERT_NE(pUser, nullptr);
    // Two steps with different targets: the typed 30 is kept in the user collection, while the
    // library formula opened above returns to 9.
    EXPECT_FLOAT_EQ(pUser->pContent->defaultValTemp[0], 30);
    EXPECT_EQ(lib->m_pUserIndex->SubgroupOf(L"KDJ"), lib->m_pSysIndex->SubgroupOf(L"KDJ"));
}

TEST_F(IndexParamsDialogTest, FormulasAreStoredByName)
{
    CFormularContent f;
    // Unknown everywhere: nothing stored.
    MakeFormula(f, L"NOSUCH");
    EXPECT_FALSE(StoreIndexFormulaByName(*lib, f));
    EXPECT_EQ(lib->m_pUserIndex->Get(L"NOSUCH"), nullptr);

    // A system formula goes to the user collection, then is changed there.
    f.Assign(*lib->GetFomular(L"MACD"));
    f.defaultValTemp[0] = 10;
    ASSERT_TRUE(StoreIndexFormulaByName(*lib, f));
    ASSERT_NE(lib->m_pUserIndex->Get(L"MACD"), nullptr);
    f.defaultValTemp[0] = 11;
    ASSERT_TRUE(StoreIndexFormulaByName(*lib, f));
    EXPECT_FLOAT_EQ(lib->m_pUserIndex->Get(L"MACD")->pContent->defaultValTemp[0], 11);
    // Storing updates an entry of the modified collection but does not create one.
    EXPECT_EQ(lib->m_pModifyIndex->Get(L"MACD"), nullptr);

    // One in the modified collection is changed there first.
    ASSERT_NE(lib->m_pModifyIndex->NewGroupNormal(), nullptr);
    ASSERT_TRUE(lib->m_pModifyIndex->Add(L"", L"", f));
    f.defaultValTemp[0] = 12;
    ASSERT_TRUE(StoreIndexFormulaByName(*lib, f));
    EXPECT_FLOAT_EQ(lib->m_pModifyIndex->Get(L"MACD")->pContent->defaultValTemp[0], 12);
    // The store stopped at the modified collection: 12 went there and the user entry kept 11.
    EXPECT_FLOAT_EQ(lib->m_pUserIndex->Get(L"MACD")->pContent->defaultValTemp[0], 11);
}

TEST(IndexHelp, NotesOrTheMissingNotesText)
{
    CFormularContent f;
    f.InitNew();
    f.name = L"KDJ";
    // Without notes after InitNew, the fixed text is given instead of an empty one.
    EXPECT_EQ(GetIndexHelpText(f), L"未找到帮助文字.");
    f.help = L"RSV为收盘价的位置";
    EXPECT_EQ(GetIndexHelpText(f), L"RSV为收盘价的位置");
    EXPECT_EQ(GetIndexHelpTitle(f), L"指标说明-KDJ");
}

TEST_F(IndexParamsDialogTest, DialogPicture)
{
    CIndexParamsDialog dlg(&library, &edited);
    bool rendered = false;
    RunDialog(dlg, [&](HWND h) {
        // Pending paint messages are handled first, so the picture shows the drawn controls.
        pt::Pump();
        rendered = picture::SavedWithItsTexts(h, "chart_index_params.png");
        Press(h, IDCANCEL);
    });
    EXPECT_TRUE(rendered);
}
