// The formula editor: the checks of "测试公式" and "保存" (parameter rows, numbers, kinds,
// output lines, names), what "保存" writes into the copy, the page snap-back, the password,
// the periods, the inserted function, the colouring, and pictures in both skins.
#include "dialog/formula/TaiKlineDlgEditScreenStock.h"

#include "app/AppServices.h"
#include "app/session_support.h"
#include "dialog/formula/DialogEDITZBGSHS.h"
#include "dialog/formula/DlgFormularPwd.h"
#include "dialog/settings/DlgSelectZQ.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "platform_test.h"
#include "richedit.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

using Row = std::array<const wchar_t*, 5>;  // name, max, min, default, description

// The three overrides replace the dialogs that the editor opens from within, so a test can drive
// the editor without a second modal window. Left at their defaults, they all act as cancelled.
class CScriptedEditor : public CTaiKlineDlgEditScreenStock {
public:
    using CTaiKlineDlgEditScreenStock::CTaiKlineDlgEditScreenStock;
    // What the nested dialogs answer: null for Cancel.
    const wchar_t* pszPassword = nullptr;
    bool bPeriodsOk = false;
    DWORD dwPeriods = 0;
    const wchar_t* pszFunction = nullptr;
    // Counts the requests, so a test can tell a password that was asked for once from one that was
    // skipped or asked for again.
    int iPasswordAsked = 0;

protected:
    bool AskPassword(CString& StrTyped) override
    {
        ++iPasswordAsked;
        // Null means Cancel, while L"" is an empty password that was confirmed. The editor treats
        // the two differently: just the second brings the error toast.
        if (!pszPassword)
            return false;
        StrTyped = pszPassword;
        return true;
    }
    bool ChoosePeriods(DWORD& dwMask) override
    {
        // The mask is written only on OK, so a cancelled chooser leaves the editor's periods as
        // they were, even when dwPeriods is set.
        if (bPeriodsOk)
            dwMask = dwPeriods;
        return bPeriodsOk;
    }
    bool ChooseFunction(CString& StrCaption) override
    {
        if (!pszFunction)
            return false;
        StrCaption = pszFunction;
        return true;
    }
};

// This sends the notification of a click and nothing more. The tick of a check box or radio button
// does not move, so callers set it first and then call this.
void Click(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

std::wstring ItemText(HWND h, int id)
{
    // The buffer holds 1023 characters and a terminator; longer text would be cut, so the formulas
    // read back this way must stay shorter.
    wchar_t buf[1024] = {};
    ::GetDlgItemTextW(h, id, buf, 1024);
    return buf;
}

// The index r counts the four rows on the page now showing, not the parameters as a whole. With
// the second page open, r = 0 is the fifth parameter.
void SetRow(HWND h, int r, const Row& row)
{
    for (int c = 0; c < 5; ++c)
        ::SetDlgItemTextW(h, int(CTaiKlineDlgEditScreenStock::s_aRowIds[r][c]), row[c]);
}

// Moves the page tab as a click does: the new selection, then its change notification.
void SelectPage(HWND h, int iPage)
{
    HWND hTab = ::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_PAGES);
    ::SendMessageW(hTab, TCM_SETCURSEL, WPARAM(iPage), 0);
    // TCM_SETCURSEL moves the tab without telling the dialog, so the notification is sent by hand.
    // The dialog may answer it by moving the tab back, which CurrentPage then shows.
    NMHDR nm = {hTab, UINT_PTR(CTaiKlineDlgEditScreenStock::IDC_PAGES), UINT(TCN_SELCHANGE)};
    ::SendMessageW(h, WM_NOTIFY, nm.idFrom, LPARAM(&nm));
}

int CurrentPage(HWND h)
{
    return int(::SendMessageW(::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_PAGES), TCM_GETCURSEL, 0, 0));
}

// The colour of the character at `pos` of the formula box.
COLORREF ColourAt(HWND h, int pos)
{
    // The format is read from a selection of one character, so this call moves the caret. A test
    // that types afterwards has to set its own selection first.
    HWND hBox = ::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA);
    ::SendMessageW(hBox, EM_SETSEL, WPARAM(pos), LPARAM(pos + 1));
    CHARFORMAT2 cf = {};
    // The control tells the versions of this structure apart by its size, so cbSize must be set
    // before the message is sent.
    cf.cbSize = sizeof(cf);
    ::SendMessageW(hBox, EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
    return cf.crTextColor;
}

// The fixture gathers toasts in order, across a whole test. A test that runs several cases clears
// the list before each one it wants to check alone.
class FormulaEditor : public ::testing::Test {
public:
    CWinApp app{L"vexatest"};
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldSink;

    void SetUp() override
    {
        oldSink = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.insert(toasts.end(), texts.begin(), texts.end());
        });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldSink);
        // The skin is kept in a shared object that outlives the test, so it is put back for the
        // tests that follow.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }

    // Runs the editor with `drive` called once it shows; the dialog's result.
    static int Run(CTaiKlineDlgEditScreenStock& Dlg, const std::function<void(HWND)>& drive)
    {
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // Messages still waiting from the opening are handled first, so drive sees the dialog
            // in its settled state.
            pt::Pump();
            // The window may already be closing or hidden, for example after a refused password.
            // Then drive is not called, and a flag set inside it stays false.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                drive(h);
            // If drive did not end the dialog, it is cancelled here so that DoModal returns. A
            // refused "保存" therefore comes out of Run as IDCANCEL.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::EndDialog(h, IDCANCEL);
            return false;
        });
        const int r = int(Dlg.DoModal());
        platform::ui::SetModalHook(std::move(old));
        return r;
    }

    // Only the name, the text and the kind are set; the rest keeps what the constructor gives.
    // Tests that need flags, parameters or a password add them afterwards.
    static CFormularContent Formula(int iKind, const wchar_t* pszName, const wchar_t* pszText)
    {
        CFormularContent c;
        c.name = pszName;
        c.formular = pszText;
        c.m_eFormularType = iKind;
        return c;
    }
};

}  // namespace

TEST_F(FormulaEditor, TestAndSaveFindTheFirstFault)
{
    struct Case {
        const char* what;
        int kind;
        const wchar_t* name;
        const wchar_t* text;
        std::vector<Row> rows;
        const wchar_t* finding;  // the test's message; "测试通过." when it passes
    };
    // The text reads "L1:C;L2:C;" and so on up to L65, one line more than the 64 allowed. The
    // string must outlive the case table, which holds just a pointer to it.
    std::wstring many;
    for (int i = 1; i <= 65; ++i)
        many += L"L" + std::to_wstring(i) + L":C;";
    const Case cases[] = {
        {"passes", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"N", L"100", L"1", L"5", L""}}, L"测试通过."},
        {"letters in a number", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"N", L"100", L"1", L"12a", L""}}, L"输入值不合法."},
        {"two points", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"N", L"100", L"1.5.2", L"5", L""}}, L"输入值不合法."},
        {"a sign alone", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"N", L"-", L"1", L"5", L""}}, L"输入值不合法."},
        {"empty maximum", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"N", L"", L"1", L"5", L""}}, L"输入值不能空."},
        {"default above maximum", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"N", L"100", L"1", L"200", L""}},
         L"缺省值不在合法的范围."},
        {"default below minimum", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"N", L"100", L"10", L"5", L""}},
         L"缺省值不在合法的范围."},
        {"name missing", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"", L"100", L"1", L"5", L""}}, L"参数名不能空."},
        {"name starts with a digit", 0, L"KDJ", L"K:MA(CLOSE,N1);", {{L"1N", L"100", L"1", L"5", L""}},
         L"参数名必须以字母开头"},
        {"name with a minus", 0, L"KDJ", L"K:MA(CLOSE,N);", {{L"N-1", L"100", L"1", L"5", L""}}, L"参数名组成非法"},
        {"name twice", 0, L"KDJ", L"K:MA(CLOSE,N);",
         {{L"N", L"100", L"1", L"5", L""}, {L"n", L"100", L"1", L"5", L""}}, L"参数名重复或是系统关键字."},
        {"a function's name", 0, L"KDJ", L"K:MA(CLOSE,5);", {{L"CLOSE", L"100", L"1", L"5", L""}},
         L"参数名重复或是系统关键字."},
        {"no text", 0, L"KDJ", L"  ", {}, L"公式内容不能为空."},
        {"no line", 0, L"KDJ", L"X:=CLOSE;", {}, L"公式必须至少画一条线."},
        // One limit, the compiler's, with a message naming it.
        {"too many lines", 0, L"KDJ", many.c_str(), {}, L"输出线太多，最多64条"},
        {"screening with one line", 2, L"XG", L"CROSS(MA(C,5),MA(C,10));", {}, L"测试通过."},
        {"screening with two lines", 2, L"XG", L"A:C>O;B:C<O;", {}, L"条件选股公式只能有一个输出条件."},
        // The kind's rule, not the line count, speaks for a screening formula without a line.
        {"screening without a line", 2, L"XG", L"X:=CLOSE;", {}, L"条件选股公式至少需要一个输出条件."},
        {"trading with its lines", 3, L"JY", L"ENTERLONG:CROSS(C,MA(C,5));exitlong:CROSS(MA(C,5),C);", {},
         L"测试通过."},
        {"trading with BUY", 3, L"JY", L"BUY:CROSS(C,MA(C,5));", {}, L"交易公式输出变量名错误."},
    };
    for (const Case& k : cases) {
        // The dialog opens with an empty text and receives the case's text through the box, so the
        // check works on what was typed rather than on what was loaded.
        const CFormularContent content = Formula(k.kind, k.name, L"");
        CScriptedEditor Dlg(nullptr, &content);
        Dlg.SetNameEditable(1);
        toasts.clear();
        // It starts at -1 so that a dialog which never reached the script matches neither 0 nor 1
        // and fails the check below.
        int iPassed = -1;
        Run(Dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA, k.text);
            for (size_t r = 0; r < k.rows.size(); ++r)
                SetRow(h, int(r), k.rows[r]);
            Click(h, CTaiKlineDlgEditScreenStock::IDC_TEST);
            // A failure position of -1 means that the last test found no fault.
            iPassed = Dlg.GetFailurePos() == -1;
        });
        // The whole list is compared, so a second toast would fail the case too: the check must
        // stop at the first fault it meets.
        EXPECT_EQ(toasts, std::vector<std::wstring>{k.finding}) << k.what;
        EXPECT_EQ(iPassed, std::wstring(k.finding) == L"测试通过." ? 1 : 0) << k.what;
    }
}

// The first statement fills positions 0 to 13 and its line break is 14. "D:K+;" then runs from 15
// to 19, and the third statement starts at 21, which gives the range accepted below.
TEST_F(FormulaEditor, ASyntaxErrorPutsTheCaretAtItAndSaveRefuses)
{
    const CFormularContent content = Formula(0, L"ABC", L"K:MA(CLOSE,5);\rD:K+;\rE:K;");
    CScriptedEditor Dlg(nullptr, &content);
    DWORD caret = 0;
    const int r = Run(Dlg, [&](HWND h) {
        // OK is refused and the dialog stays open, so the caret can still be read. The IDCANCEL
        // result comes from Run closing it afterwards.
        Click(h, IDOK);
        ::SendMessageW(::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA), EM_GETSEL, WPARAM(&caret), 0);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"您编辑的公式没有通过语法检查, 请单击[测试公式]获得帮助."});
    // The fault lies in the second line, after "K+".
    EXPECT_GE(caret, 15u);
    EXPECT_LE(caret, 21u);
    // The stored failure position and the caret must agree, as both describe the same place in the
    // box.
    EXPECT_EQ(Dlg.GetFailurePos(), int(caret));
}

TEST_F(FormulaEditor, SaveWritesTheListUpToItsFirstGapAndRaisesSmallDefaults)
{
    struct Case {
        const wchar_t* name;
        std::vector<Row> rows;
        std::vector<float> defaults;  // the saved parameters' defaults
    };
    // The smallest default allowed depends on the formula's name. A default of 0 is saved as 1 for
    // KDJ but as 2 for MA2, and 0.5 becomes 2 for EMA. Defaults of 3 and 4 are above the floor and
    // stay, while -2 for the second parameter of KDJ becomes 1.
    const Case cases[] = {
        // A row with a name but no values ends the list: it and what follows are not saved.
        {L"KDJ", {{L"N", L"100", L"1", L"5", L"天数"}, {L"M", L"", L"", L"", L""}, {L"P", L"10", L"1", L"3", L""}}, {5}},
        {L"KDJ", {{L"N", L"100", L"0", L"0", L""}}, {1}},
        {L"MA2", {{L"N", L"100", L"0", L"0", L""}}, {2}},
        {L"EMA", {{L"N", L"100", L"0", L"0.5", L""}}, {2}},
        {L"KDJ", {{L"N", L"100", L"3", L"3", L""}, {L"M", L"10", L"-5", L"-2", L""}}, {3, 1}},
        {L"XMA", {{L"N", L"100", L"4", L"4", L""}}, {4}},
    };
    for (const Case& k : cases) {
        CFormularContent content = Formula(0, k.name, L"");
        content.bNew = TRUE;
        CScriptedEditor Dlg(nullptr, &content);
        Dlg.SetNameEditable(1);
        toasts.clear();
        const int r = Run(Dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA, L"K:MA(CLOSE,N)");
            // The rows are filled in from the top of the first page. In the first case M has a
            // name but no values, so the sound row P after it must be left out and one parameter
            // remains.
            for (size_t i = 0; i < k.rows.size(); ++i)
                SetRow(h, int(i), k.rows[i]);
            Click(h, IDOK);
        });
        // The first toast is printed on failure, since it names the reason why the save was
        // refused.
        ASSERT_EQ(r, IDOK) << k.name << (toasts.empty() ? L"" : toasts[0]);
        const CFormularContent* pSaved = Dlg.GetFormularContent();
        ASSERT_EQ(pSaved->numPara, int(k.defaults.size())) << k.name;
        for (size_t i = 0; i < k.defaults.size(); ++i) {
            EXPECT_FLOAT_EQ(pSaved->defaultVal[i], k.defaults[i]) << k.name << " " << i;
            // Both arrays must carry the raised value; if one kept the typed number, the two would
            // disagree about the parameter's default.
            EXPECT_FLOAT_EQ(pSaved->defaultValTemp[i], k.defaults[i]) << k.name << " " << i;
        }
        // The name was typed as a capital N and is saved in lower case.
        EXPECT_EQ(CString(pSaved->namePara[0]), CString(L"n"));
    }
}

TEST_F(FormulaEditor, SaveWritesEveryFieldAndTellsWhatChanged)
{
    // As stored after a first save: the statements on lines of their own.
    CFormularContent content = Formula(0, L"OBV", L"A:MA(CLOSE,N);\r\nB:MA(CLOSE,N*2);");
    // One parameter and two coordinate lines are stored, so every case below has something to
    // change or to leave alone.
    content.numPara = 1;
    content.namePara[0] = L"n";
    content.max[0] = 100;
    content.min[0] = 1;
    content.defaultVal[0] = 5;
    content.numLine = 2;
    content.line[0] = 20;
    content.line[1] = 80.5f;
    content.flag = EFFDay | EFFSubChart | EFFTrend;
    content.descripion = L"旧描述";
    content.InitDefaultValArray();

    struct Case {
        const char* what;
        std::function<void(HWND)> edit;
        bool formula, param;
    };
    // The two answers are independent. A new default sets both, a new text or axis sets the
    // formula flag alone, hiding a line sets the parameter flag alone, and a new description sets
    // neither.
    const Case cases[] = {
        {"nothing", [](HWND) {}, false, false},
        {"the description only", [](HWND h) { ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::IDC_DESCRIPTION, L"新"); },
         false, false},
        {"the default", [](HWND h) { ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::s_aRowIds[0][3], L"7"); }, true,
         true},
        {"the text", [](HWND h) { ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA, L"A:MA(CLOSE,N);"); },
         true, false},
        {"the axis", [](HWND h) { ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::s_aLineIds[1], L""); }, true, false},
        {"a line hidden", [](HWND h) { ::CheckDlgButton(h, CTaiKlineDlgEditScreenStock::s_aShowIds[0], BST_UNCHECKED); },
         false, true},
    };
    for (const Case& k : cases) {
        // Each case builds a new editor from the same content, so an edit from one case cannot
        // show up in the next.
        CScriptedEditor Dlg(nullptr, &content);
        Dlg.SetEditExisting(1);
        std::wstring shownText, shownLine2;
        const int r = Run(Dlg, [&](HWND h) {
            // The texts are taken before the edit, so they show how the stored formula was loaded,
            // whatever the case changes afterwards.
            shownText = ItemText(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA);
            shownLine2 = ItemText(h, CTaiKlineDlgEditScreenStock::s_aLineIds[1]);
            k.edit(h);
            Click(h, IDOK);
        });
        ASSERT_EQ(r, IDOK) << k.what;
        EXPECT_EQ(Dlg.IsFormulaChanged(), k.formula) << k.what;
        EXPECT_EQ(Dlg.IsParamChanged(), k.param) << k.what;
        EXPECT_EQ(shownText, L"A:MA(CLOSE,N);\r\nB:MA(CLOSE,N*2);") << k.what;
        EXPECT_EQ(shownLine2, L"80.5") << k.what;  // without its trailing zeros
        const CFormularContent* pSaved = Dlg.GetFormularContent();
        // Emptying the second coordinate line leaves one. The first is still 20, so the remaining
        // line keeps its place and value.
        EXPECT_EQ(pSaved->numLine, std::string(k.what) == "the axis" ? 1 : 2);
        EXPECT_FLOAT_EQ(pSaved->line[0], 20.f);
        EXPECT_EQ(pSaved->flag, DWORD(EFFDay | EFFSubChart | EFFTrend));
    }
    // The caller's formula is never written.
    EXPECT_EQ(CString(content.descripion), CString(L"旧描述"));
}

TEST_F(FormulaEditor, SaveRefusesBadNamesAndAxisValues)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    ASSERT_NE(pLib->m_pSysIndex, nullptr);
    ASSERT_FALSE(pLib->m_pSysIndex->All().empty());
    // A name is taken from the library itself, so the test does not depend on a certain formula
    // being built in. The check above makes sure that there is a first entry to read.
    const CString StrSystemName = pLib->m_pSysIndex->All().begin()->first;

    struct Case {
        const char* what;
        bool isNew;
        const wchar_t* original;  // the name the formula had
        const wchar_t* name;
        const wchar_t* axis;  // first coordinate line
        std::wstring refusal;  // empty: saved
    };
    // The refusal begins with the clashing name, so the expected text is put together at run time.
    const std::wstring taken = std::wstring(StrSystemName.GetString()) + L"名称已存在,请重新选择.";
    const Case cases[] = {
        {"empty", true, L"", L"  ", L"", L"指标名为空或非法,请重新输入"},
        {"reserved", true, L"", L"STOCKFILTER", L"", L"指标名为空或非法,请重新输入"},
        {"reserved name in another case", true, L"", L"stockfilter", L"", L""},
        {"a system formula's name", true, L"", StrSystemName.GetString(), L"", taken},
        {"an existing formula keeps its name", false, StrSystemName.GetString(), StrSystemName.GetString(), L"", L""},
        // Storing it would replace the other formula.
        {"an existing formula renamed onto another's name", false, L"MINE", StrSystemName.GetString(), L"", taken},
        {"an existing formula renamed to a free name", false, L"MINE", L"MINE2", L"", L""},
        {"an axis value that is no number", true, L"", L"MYNEW", L"5.5.5", L"输入值不合法."},
        {"a good axis value", true, L"", L"MYNEW", L"-5.5", L""},
    };
    for (const Case& k : cases) {
        // The text is sound and has no parameters, which leaves the name and the axis value as the
        // only grounds for a refusal.
        CFormularContent content = Formula(0, k.original, L"K:CLOSE;");
        content.bNew = k.isNew;
        // This test passes the library in, unlike the others here, because the check for a name
        // already taken needs formulas to compare with.
        CScriptedEditor Dlg(pLib, &content);
        Dlg.SetNameEditable(1);
        toasts.clear();
        const int r = Run(Dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::IDC_NAME, k.name);
            ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::s_aLineIds[0], k.axis);
            Click(h, IDOK);
        });
        // An empty refusal stands for a successful save, which must be silent: a toast would fail
        // the case even if the result were IDOK.
        if (k.refusal.empty()) {
            EXPECT_EQ(r, IDOK) << k.what;
            EXPECT_TRUE(toasts.empty()) << k.what;
        } else {
            EXPECT_EQ(r, IDCANCEL) << k.what;
            EXPECT_EQ(toasts, std::vector<std::wstring>{k.refusal}) << k.what;
        }
    }
}

TEST_F(FormulaEditor, ALaterPageNeedsEveryEarlierRowNamed)
{
    const CFormularContent content = Formula(0, L"ABC", L"K:CLOSE;");
    CScriptedEditor Dlg(nullptr, &content);
    std::vector<int> pages;
    std::wstring row5Name;
    Run(Dlg, [&](HWND h) {
        // The four rows share the name P. Changing pages asks only whether the rows are named; the
        // check for duplicates belongs to testing and saving, which this test does not reach.
        for (int r = 0; r < 4; ++r)
            SetRow(h, r, {L"P", L"10", L"1", L"2", L""});
        SelectPage(h, 2);  // row 5 to 8 are empty: back to the first page
        pages.push_back(CurrentPage(h));
        SelectPage(h, 1);
        pages.push_back(CurrentPage(h));
        SetRow(h, 0, {L"Q", L"10", L"1", L"2", L""});  // row 5
        SelectPage(h, 2);  // rows 6 to 8 still empty
        pages.push_back(CurrentPage(h));
        SelectPage(h, 0);  // back is always allowed
        pages.push_back(CurrentPage(h));
        SelectPage(h, 1);
        // The second page is opened again to see whether Q survived the refused move to page three
        // and the move back to page one.
        row5Name = ItemText(h, CTaiKlineDlgEditScreenStock::s_aRowIds[0][0]);
    });
    // From page 0 a jump to 2 is refused, giving 0; going to 1 works; the next try for 2 stays on
    // 1, as just row 5 is named; going back to 0 works.
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(row5Name, L"Q");  // the page left was kept
}

TEST_F(FormulaEditor, AProtectedFormulaOpensOnlyWithItsPassword)
{
    CFormularContent content = Formula(0, L"SECRET", L"K:CLOSE;");
    content.bProtected = TRUE;
    // The password is kept in the content the editor copies from, so each case starts from "Abc1"
    // even after a case that saved "New2".
    content.SetPassword(L"Abc1");
    struct Case {
        const wchar_t* typed;  // null: Cancel
        bool opens;
        std::vector<std::wstring> toasts;
    };
    // The comparison respects case, so "abc1" is wrong. A wrong or an empty password is reported,
    // whereas Cancel closes quietly.
    const Case cases[] = {
        {L"Abc1", true, {}},
        {L"abc1", false, {L"密码错误!"}},
        {L"", false, {L"密码错误!"}},
        {nullptr, false, {}},
    };
    for (const Case& k : cases) {
        CScriptedEditor Dlg(nullptr, &content);
        Dlg.pszPassword = k.typed;
        toasts.clear();
        bool bShown = false;
        // The script runs only if the password was accepted. After a refusal bShown stays false
        // and the result is not IDOK.
        const int r = Run(Dlg, [&](HWND h) {
            bShown = true;
            // A new password for the copy.
            ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::IDC_PASSWORD, L"New2");
            Click(h, IDOK);
        });
        EXPECT_EQ(Dlg.iPasswordAsked, 1);
        EXPECT_EQ(r == IDOK, k.opens) << (k.typed ? k.typed : L"cancel");
        EXPECT_EQ(bShown, k.opens);
        EXPECT_EQ(toasts, k.toasts);
        if (k.opens) {
            // The new password applies to the saved copy, which also stays protected.
            EXPECT_TRUE(Dlg.GetFormularContent()->CheckPassword(L"New2"));
            EXPECT_TRUE(Dlg.GetFormularContent()->bProtected);
        }
    }
    // Unticking "密码保护" drops the protection and empties the field.
    CScriptedEditor Dlg(nullptr, &content);
    Dlg.pszPassword = L"Abc1";
    std::wstring field;
    BOOL bEnabled = TRUE;
    ASSERT_EQ(Run(Dlg, [&](HWND h) {
                  ::CheckDlgButton(h, CTaiKlineDlgEditScreenStock::IDC_PROTECT, BST_UNCHECKED);
                  // CheckDlgButton changes the tick without a notification, so the click is sent
                  // afterwards to let the dialog react to the new state.
                  Click(h, CTaiKlineDlgEditScreenStock::IDC_PROTECT);
                  field = ItemText(h, CTaiKlineDlgEditScreenStock::IDC_PASSWORD);
                  bEnabled = ::IsWindowEnabled(::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_PASSWORD));
                  Click(h, IDOK);
              }),
              IDOK);
    EXPECT_EQ(field, L"");
    EXPECT_FALSE(bEnabled);
    // The field was emptied and disabled before saving, and the saved copy must have lost its
    // protection as well, not just its password text.
    EXPECT_FALSE(Dlg.GetFormularContent()->bProtected);
}

TEST_F(FormulaEditor, PeriodsAndChartPlaceGoIntoTheFlagWord)
{
    struct Case {
        DWORD start;
        bool chooserOk;
        DWORD chosen;
        bool main;
        DWORD saved;
    };
    // In the first case day and week give way to 5 minutes and month, while the trend bit stays
    // although it was not chosen. In the second the chart place moves from sub to main. In the
    // third the chooser is cancelled, so its 1-minute bit has no effect.
    const Case cases[] = {
        // The chooser's bits are replaced; the trend and tick bits are only ever added.
        {EFFDay | EFFWeek | EFFTrend | EFFSubChart, true, EFF5Min | EFFMonth, false,
         EFF5Min | EFFMonth | EFFTrend | EFFSubChart},
        {EFFDay | EFFSubChart, true, EFFDay | EFFTick, true, EFFDay | EFFTick | EFFMainChart},
        {EFFDay | EFFWeek | EFFMainChart, false, EFF1Min, true, EFFDay | EFFWeek | EFFMainChart},
    };
    for (const Case& k : cases) {
        CFormularContent content = Formula(0, L"ABC", L"K:CLOSE;");
        content.flag = k.start;
        CScriptedEditor Dlg(nullptr, &content);
        Dlg.bPeriodsOk = k.chooserOk;
        Dlg.dwPeriods = k.chosen;
        BOOL bAxisEnabled = FALSE;
        ASSERT_EQ(Run(Dlg, [&](HWND h) {
                      Click(h, CTaiKlineDlgEditScreenStock::IDC_PERIODS);
                      const int id = k.main ? CTaiKlineDlgEditScreenStock::IDC_MAIN_CHART
                                            : CTaiKlineDlgEditScreenStock::IDC_SUB_CHART;
                      ::CheckRadioButton(h, CTaiKlineDlgEditScreenStock::IDC_MAIN_CHART,
                                         CTaiKlineDlgEditScreenStock::IDC_SUB_CHART, id);
                      // CheckRadioButton sets the dots only. The click that follows makes the
                      // dialog enable or disable the fields that depend on the chart place.
                      Click(h, id);
                      bAxisEnabled = ::IsWindowEnabled(::GetDlgItem(h, CTaiKlineDlgEditScreenStock::s_aLineIds[0]));
                      Click(h, IDOK);
                  }),
                  IDOK);
        EXPECT_EQ(Dlg.GetFormularContent()->flag, k.saved);
        // Coordinate lines belong to a sub chart, so choosing the main chart disables their
        // fields.
        EXPECT_EQ(bool(bAxisEnabled), !k.main);
    }
}

TEST_F(FormulaEditor, TheKindsSetTitleTemplateAndVisibleFields)
{
    struct Case {
        int kind;
        const wchar_t* name;
        std::wstring title;
        std::wstring text;  // shown when opened with no text
        bool axisShown;
    };
    // An empty name turns the title into that of a new formula. Only kind 0 shows the axis fields,
    // and only kind 3 starts from a template when the text is empty.
    const Case cases[] = {
        {0, L"", L"新建技术指标公式", L"", true},
        {0, L"MACD", L"技术指标公式[MACD]", L"", true},
        {1, L"KC", L"五彩 K 线公式[KC]", L"", false},
        {2, L"", L"新建条件选股指标公式", L"", false},
        {3, L"", L"新建交易指标公式", L"ENTERLONG: ;\r\nEXITLONG: ;\r\nENTERSHORT: ;\r\nEXITSHORT: ;", false},
    };
    for (const Case& k : cases) {
        const CFormularContent content = Formula(k.kind, k.name, L"");
        CScriptedEditor Dlg(nullptr, &content);
        std::wstring title, text;
        bool axisShown = false, nameReadOnly = false;
        Run(Dlg, [&](HWND h) {
            wchar_t buf[256] = {};
            ::GetWindowTextW(h, buf, 256);
            title = buf;
            text = ItemText(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA);
            // The first coordinate field and the period button are tested together, so a kind that
            // hides only one of them counts as not shown.
            axisShown = ::IsWindowVisible(::GetDlgItem(h, CTaiKlineDlgEditScreenStock::s_aLineIds[0])) &&
                        ::IsWindowVisible(::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_PERIODS));
            nameReadOnly = (::GetWindowLongW(::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_NAME), GWL_STYLE) &
                            ES_READONLY) != 0;
        });
        EXPECT_EQ(title, k.title);
        EXPECT_EQ(text, k.text) << k.kind;
        EXPECT_EQ(axisShown, k.axisShown) << k.kind;
        EXPECT_TRUE(nameReadOnly);  // the name is editable only when the caller says so
    }
}

// This test uses the real class instead of the scripted one, so the nested dialogs really open,
// and the hook has to answer them.
TEST_F(FormulaEditor, ItsButtonsOpenTheProgramsOwnDialogs)
{
    CFormularContent content = Formula(0, L"SECRET", L"K:CLOSE;");
    content.bProtected = TRUE;
    content.SetPassword(L"pw");
    content.flag = EFFDay | EFFWeek | EFFSubChart;
    CTaiKlineDlgEditScreenStock Dlg(nullptr, &content);
    std::vector<std::string> seen;
    HWND hEditor = nullptr;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        pt::Pump();
        // The dialogs are told apart by the controls they contain. The formula box rules out the
        // editor, which has a password field of its own.
        if (::GetDlgItem(h, CDlgFormularPwd::IDC_PASSWORD) && !::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA)) {
            seen.push_back("password");
            ::SetDlgItemTextW(h, CDlgFormularPwd::IDC_PASSWORD, L"pw");
            Click(h, IDOK);
        } else if (::GetDlgItem(h, CDlgSelectZQ::IDC_FIRST_PERIOD)) {
            seen.push_back("periods");
            Click(h, IDOK);
        } else if (::GetDlgItem(h, CDialogEDITZBGSHS::IDC_TREE)) {
            seen.push_back("functions");
            ::EndDialog(h, IDCANCEL);
        } else if (h != hEditor) {
            hEditor = h;
            seen.push_back("editor");
            Click(h, CTaiKlineDlgEditScreenStock::IDC_PERIODS);
            Click(h, CTaiKlineDlgEditScreenStock::IDC_INSERT_FUNCTION);
            Click(h, IDOK);
        }
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    EXPECT_EQ(r, IDOK);
    // The password comes before the editor is shown, and the two choosers follow in the order of
    // the clicks.
    EXPECT_EQ(seen, (std::vector<std::string>{"password", "editor", "periods", "functions"}));
    // Confirming the period chooser without a change must give back the same bits, so this checks
    // the path into the dialog and out again.
    EXPECT_EQ(Dlg.GetFormularContent()->flag, DWORD(EFFDay | EFFWeek | EFFSubChart));
    EXPECT_TRUE(Dlg.GetFormularContent()->CheckPassword(L"pw"));
}

TEST_F(FormulaEditor, EachStatementShowsOnALineOfItsOwn)
{
    struct Case {
        const wchar_t* stored;
        const wchar_t* shown;
    };
    // A break that is already there is not doubled, and a lone line feed becomes a full CR LF. The
    // empty statement in "A:C;;B:O" gets a line for its semicolon, and nothing is added after the
    // last statement.
    const Case cases[] = {
        {L"A:C;B:O;", L"A:C;\r\nB:O;"},
        {L"A:C;\r\nB:O;", L"A:C;\r\nB:O;"},
        {L"A:C;\nB:O;", L"A:C;\r\nB:O;"},
        {L"A:C;", L"A:C;"},
        {L"A:C;;B:O", L"A:C;\r\n;\r\nB:O"},
    };
    for (const Case& k : cases) {
        const CFormularContent content = Formula(0, L"ABC", k.stored);
        CScriptedEditor Dlg(nullptr, &content);
        std::wstring shown;
        Run(Dlg, [&](HWND h) { shown = ItemText(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA); });
        EXPECT_EQ(shown, k.shown) << k.stored;
    }
}

TEST_F(FormulaEditor, ColouringAsksForSoundParametersFirst)
{
    struct Case {
        const wchar_t* param;
        std::vector<std::wstring> toasts;
    };
    // "close" is the name of a built-in function, so it is not allowed as a parameter and
    // colouring stops with a toast.
    const Case cases[] = {{L"n", {}}, {L"close", {L"请先设置正确参数！"}}};
    for (const Case& k : cases) {
        CFormularContent content = Formula(0, L"ABC", L"K:MA(CLOSE,N);");
        content.numPara = 1;
        content.namePara[0] = k.param;
        content.max[0] = 100;
        content.min[0] = 1;
        content.defaultVal[0] = 5;
        CScriptedEditor Dlg(nullptr, &content);
        toasts.clear();
        COLORREF clr = 0;
        // Position 2 is the M of MA in "K:MA(CLOSE,N);", a function name that turns blue once
        // colouring has run.
        Run(Dlg, [&](HWND h) { clr = ColourAt(h, 2); });
        EXPECT_EQ(toasts, k.toasts) << k.param;
        // Blue and a toast exclude each other: either the text was coloured, or the user was told
        // why not.
        EXPECT_EQ(clr == COLORREF(0xFF0000), k.toasts.empty()) << k.param;
    }
}

TEST_F(FormulaEditor, InsertFunctionReplacesTheSelectionWithTheName)
{
    struct Case {
        const wchar_t* caption;  // null: the chooser is cancelled
        std::wstring text;
    };
    // What stands before "---" is inserted. A caption without that mark inserts an empty text,
    // which still removes the selection, while a cancelled chooser changes nothing.
    const Case cases[] = {
        {L"MA(X,N)---计算X的N天移动平均值", L"K:MA(X,N);"},
        {L"CLOSE---收盘价", L"K:CLOSE;"},
        {L"没有分隔", L"K:;"},
        {nullptr, L"K:OPEN;"},
    };
    for (const Case& k : cases) {
        const CFormularContent content = Formula(0, L"ABC", L"K:OPEN;");
        CScriptedEditor Dlg(nullptr, &content);
        Dlg.pszFunction = k.caption;
        std::wstring text;
        Run(Dlg, [&](HWND h) {
            HWND hBox = ::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA);
            ::SendMessageW(hBox, EM_SETSEL, 2, 6);
            Click(h, CTaiKlineDlgEditScreenStock::IDC_INSERT_FUNCTION);
            text = ItemText(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA);
        });
        EXPECT_EQ(text, k.text);
    }
}

TEST_F(FormulaEditor, TheTextIsColouredByTokenKindAsItChanges)
{
    const CFormularContent content = Formula(0, L"ABC", L"K:MA(CLOSE,5);");
    CScriptedEditor Dlg(nullptr, &content);
    COLORREF clrFunction = 0, clrNumber = 0, clrNewFunction = 0, clrWordTyped = 0;
    Run(Dlg, [&](HWND h) {
        clrFunction = ColourAt(h, 2);  // M of MA
        clrNumber = ColourAt(h, 11);   // 5
        // An appended statement is coloured when it compiles.
        HWND hBox = ::GetDlgItem(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA);
        ::SendMessageW(hBox, EM_SETSEL, 14, 14);
        ::SendMessageW(hBox, EM_REPLACESEL, FALSE, LPARAM(L"\rJ:EMA(CLOSE,9);"));
        // Messages are pumped before the colour is read, so that colouring set off by the change
        // has had its turn.
        pt::Pump();
        // The first statement has 14 characters, so the break goes to 14, J to 15, the colon to 16
        // and the E of EMA to 17.
        clrNewFunction = ColourAt(h, 17);  // E of EMA
        // A letter typed inside a word recolours the whole word: "CLOSE" from "CLOS".
        ::SendMessageW(hBox, EM_SETSEL, 0, -1);
        ::SendMessageW(hBox, EM_REPLACESEL, FALSE, LPARAM(L"K:CLOS;"));
        pt::Pump();
        ::SendMessageW(hBox, EM_SETSEL, 6, 6);
        ::SendMessageW(hBox, EM_REPLACESEL, FALSE, LPARAM(L"E"));
        pt::Pump();
        // The letter went in at position 6, but the colour is read at 2, the C of the word, which
        // had to change from plain text to a function name.
        clrWordTyped = ColourAt(h, 2);
    });
    // A COLORREF keeps blue in its high byte and red in its low one, so this value is blue, and
    // the one for numbers is a mid green.
    EXPECT_EQ(clrFunction, COLORREF(0xFF0000));
    EXPECT_EQ(clrNumber, COLORREF(0x009600));
    EXPECT_EQ(clrNewFunction, COLORREF(0xFF0000));
    EXPECT_EQ(clrWordTyped, COLORREF(0xFF0000));
}

// The pictures in a signed-in session, where the skins are the program's.
class FormulaEditorPictures : public ::testing::Test {
protected:
    CPlexarApp plexar;
    CAbsCenterManager* center = nullptr;
    std::filesystem::path home;
    // The assertion stops the test if the session cannot be opened, while TearDown still runs with
    // whatever center and home hold by then.
    void SetUp() override { ASSERT_TRUE(apptest::OpenHomeSession(plexar, "formula-edit", L"fedit", home, center)); }
    void TearDown() override
    {
        // The skin is put back while the session is still open, before the home folder is given
        // up.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        apptest::EndHomeSession(center, home);
    }
    static int Run(CTaiKlineDlgEditScreenStock& Dlg, const std::function<void(HWND)>& drive)
    {
        // The helpers of the other fixture are static, so they work here without its toast sink or
        // its plain CWinApp.
        return FormulaEditor::Run(Dlg, drive);
    }
    static CFormularContent Formula(int iKind, const wchar_t* pszName, const wchar_t* pszText)
    {
        return FormulaEditor::Formula(iKind, pszName, pszText);
    }
    static void Shoot(HWND h, CDialogEx& Dlg, const std::string& name)
    {
        // The skin is applied again, the window repainted at once and the messages pumped, so the
        // picture does not catch a half-drawn dialog.
        Dlg.ResetSkin(0);
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(h, name));
        // Nothing is cut: every shown control lies inside the client area.
        RECT rcClient;
        ::GetClientRect(h, &rcClient);
        // The walk covers the direct children only; windows nested inside a control are not
        // measured.
        for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(c))
                continue;
            RECT rc;
            ::GetWindowRect(c, &rc);
            ::MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&rc), 2);
            EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= rcClient.right && rc.bottom <= rcClient.bottom)
                << name << " control " << ::GetDlgCtrlID(c) << " at " << rc.left << "," << rc.top << "," << rc.right
                << "," << rc.bottom << " in " << rcClient.right << "x" << rcClient.bottom;
        }
    }
};

TEST_F(FormulaEditorPictures, EditorAndFunctionChooserInBothSkins)
{
    CFormularContent normal = Formula(0, L"MACD", L"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);"
                                                  L"MACD:(DIF-DEA)*2,COLORSTICK;");
    const wchar_t* names[] = {L"short", L"long", L"mid"};
    const float defs[] = {12, 26, 9};
    normal.numPara = 3;
    // The three arrays run in step: short is 12, long is 26 and mid is 9, each within its limits
    // of 2 to 200.
    for (int i = 0; i < 3; ++i) {
        normal.namePara[i] = names[i];
        normal.min[i] = 2;
        normal.max[i] = 200;
        normal.defaultVal[i] = defs[i];
    }
    // A colour of its own is set for index 1 only, so the picture shows a chosen colour next to
    // the default ones.
    normal.m_dwLineColor[1] = RGB(255, 0, 0);
    normal.numLine = 1;
    normal.line[0] = 0;
    normal.descripion = L"平滑异同平均";
    normal.help = L"DIF线与DEA线的交叉是买卖信号.";
    const CFormularContent screening = Formula(2, L"XG", L"CROSS(MA(CLOSE,5),MA(CLOSE,10));");
    struct Shot {
        const CFormularContent* content;
        const char* name;
    };
    // Two formulas in two skins make four pictures. The second one is a screening formula, so the
    // layout without the axis fields is covered too.
    for (const Shot& s : {Shot{&normal, "formula_editor"}, Shot{&screening, "formula_editor_screening"}}) {
        for (int skin : {0, 1}) {
            // The skin is chosen before the dialog is built, so the editor takes its colours while
            // opening.
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            CScriptedEditor Dlg(nullptr, s.content);
            // As the formula manager opens it: the client in the skin's colours.
            Dlg.SetNeedChangeColor(TRUE);
            Run(Dlg, [&](HWND h) { Shoot(h, Dlg, std::string(s.name) + (skin ? "_white.png" : "_black.png")); });
        }
    }
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDialogEDITZBGSHS Dlg;
        Dlg.SetNeedChangeColor(TRUE);  // as the editor opened by the manager opens it
        auto old = platform::ui::SetModalHook([&](HWND h) {
            pt::Pump();
            HWND hTree = ::GetDlgItem(h, CDialogEDITZBGSHS::IDC_TREE);
            // The reference category opened, EMA chosen in it.
            HTREEITEM hRoot = HTREEITEM(::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            // Three steps from the first root lead to the fourth category. The test for null ends
            // the walk early if the tree has fewer.
            for (int i = 0; i < 3 && hRoot; ++i)
                hRoot = HTREEITEM(::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(hRoot)));
            ::SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, LPARAM(hRoot));
            HTREEITEM hItem = HTREEITEM(::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(hRoot)));
            // Six steps from the first child reach the seventh entry, so the picture depends on
            // the order of the functions in this category.
            for (int i = 0; i < 6 && hItem; ++i)
                hItem = HTREEITEM(::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(hItem)));
            ::SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, LPARAM(hItem));
            // The picture is taken after the selection is set, so it includes what the dialog
            // shows for the chosen function. The dialog is then ended from inside the hook, as no
            // user will close it.
            Shoot(h, Dlg, skin ? "function_chooser_white.png" : "function_chooser_black.png");
            ::EndDialog(h, IDCANCEL);
            return false;
        });
        Dlg.DoModal();
        platform::ui::SetModalHook(std::move(old));
    }
}
