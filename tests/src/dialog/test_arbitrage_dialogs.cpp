/*
 * Drives the arbitrage edit dialog, its formula dialog and the arbitrage chooser through their
 * real modal loops, and checks controls, toasts and the definitions held by CArbitrageManage.
 * Subclasses replace the merchandise picker, the toasts and the questions with scripted answers,
 * so a test runs without a user. The fixture opens an offline session with a main frame and three
 * merchandises; its Run helper starts DoModal and calls the test's script from a modal hook once
 * the window is up. Toasts reach the fixture's list through one global pointer. The store is a
 * shared singleton, so it is emptied before and after each test.
 */
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/arbitrage/DlgArbiFormular.h"
#include "dialog/arbitrage/DlgArbitrage.h"
#include "dialog/arbitrage/DlgArbitrageSel.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Where the overridden ShowTip methods put their text. The dialog classes have no link to the
// fixture, so SetUp points this at its tips list and TearDown resets it; a toast outside that span
// would dereference null.
std::vector<CString>* g_pTips = nullptr;

// Formula dialog with a scripted picker and a scripted answer to the discard question. The
// questions are kept in order, so a test can check both their number and their wording.
class TestFormulaDlg : public CDlgArbiFormular {
public:
    using CDlgArbiFormular::CDlgArbiFormular;
    std::deque<CMerch*> choices;  // null: the picker is cancelled
    int discardAnswer = IDNO;
    std::vector<CString> asked;

protected:
    bool ChooseMerch(CArray<CMerch*, CMerch*>& a) override
    {
        // Each call uses up one entry, a null one included, while an empty queue keeps cancelling.
        // With {null, b} the first call returns false and the second adds b.
        if (choices.empty() || !choices.front()) {
            if (!choices.empty())
                choices.pop_front();
            return false;
        }
        a.Add(choices.front());
        choices.pop_front();
        return true;
    }
    void ShowTip(const CString& s) override { g_pTips->push_back(s); }
    int AskDiscard(const CString& s) override
    {
        asked.push_back(s);
        return discardAnswer;
    }
};

// Edit dialog whose picker follows the same queue rule as the formula dialog above. The nested
// formula dialog is handed to a callback, which may run it for real or just return a result.
class TestArbitrageDlg : public CDlgArbitrage {
public:
    using CDlgArbitrage::CDlgArbitrage;
    std::deque<CMerch*> choices;
    // The formula dialog's answer: its text (empty: an emptied formula) or cancel.
    std::function<INT_PTR(CDlgArbiFormular&)> formula;
    int formulaRuns = 0;

protected:
    bool ChooseMerch(CArray<CMerch*, CMerch*>& a) override
    {
        if (choices.empty() || !choices.front()) {
            if (!choices.empty())
                choices.pop_front();
            return false;
        }
        a.Add(choices.front());
        choices.pop_front();
        return true;
    }
    INT_PTR RunFormulaDialog(CDlgArbiFormular& d) override
    {
        // Counted before the callback runs, so a test can tell that the button got this far even
        // when the answer is cancel. Without a callback no nested modal loop starts.
        ++formulaRuns;
        return formula ? formula(d) : IDCANCEL;
    }
    void ShowTip(const CString& s) override { g_pTips->push_back(s); }
};

// Fixture shared by the tests below. Each test gets a fresh home directory, session and frame, and
// the merchandises a, b and c, which are distinct and can therefore fill three legs without
// tripping the duplicate check.
struct ArbitrageDialogs : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    std::vector<CString> tips;
    CMerch* a = nullptr;
    CMerch* b = nullptr;
    CMerch* c = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("arbdlg");
        // The roots must move to the test home before the session opens, so that paths resolved
        // while opening already point there. The resource path is passed back unchanged.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"arbdlguser", center, frame, hFrame, page, host));
        g_pTips = &tips;
        CArbitrageManage::Instance()->Clear();
        a = center->GetMerchManager()->FindMerch(L"600000", 1);
        b = center->GetMerchManager()->FindMerch(L"000001", 0);
        c = center->GetMerchManager()->FindMerch(L"600036", 1);
        // The pointers come from the session's merchandise manager. A failed lookup stops here,
        // because GoogleTest skips the test body after a fatal failure in SetUp, and no test has
        // to check for null.
        ASSERT_TRUE(a && b && c);
    }
    void TearDown() override
    {
        // Definitions hold plain CMerch pointers obtained from the session, so the store is
        // emptied while the session is still up. The frame goes next, then the session, and the
        // home directory last.
        CArbitrageManage::Instance()->Clear();
        g_pTips = nullptr;
        // TearDown also runs when SetUp failed, so the frame may be null. The saved handle is
        // tested rather than one read from the frame, so a window that is already gone is not
        // destroyed twice.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // Runs the dialog modally; Script drives it once it is up, then it is cancelled if
    // still open. The dialog's result.
    static INT_PTR Run(CDialog& dlg, const std::function<void(CDialog&)>& script)
    {
        // The previous hook is saved and put back, which lets Run nest: a script may click a
        // button that opens a second dialog through another Run, and the outer hook is in place
        // again afterwards.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // The hook is called with a window handle and must ignore windows other than its own
            // dialog, or the script would run against the wrong one.
            if (h != dlg.GetSafeHwnd())
                return false;
            script(dlg);
            // A script that closed the dialog leaves its window hidden or destroyed, so no cancel
            // follows and DoModal returns that result. Otherwise the posted cancel ends the loop,
            // also when a failed ASSERT left the script early, so a test cannot hang here.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        return result;
    }
    static void Click(CWnd& dlg, int id)
    {
        // SendMessage returns only after the handler has finished, including a nested modal dialog
        // it opened, so the effects can be checked on the next line. The command goes straight to
        // the dialog, whatever the state of the button.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg.GetSafeHwnd(), id)));
    }
    static CString Text(CWnd& dlg, int id)
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s;
    }
    // IsWindowVisible also requires the parent to be visible, so this gives a useful answer only
    // while the dialog is up, that is, inside a script.
    static bool Visible(CWnd& dlg, int id) { return ::IsWindowVisible(::GetDlgItem(dlg.GetSafeHwnd(), id)) != FALSE; }
    static void SelectModel(CWnd& dlg, int model)
    {
        // Finds the row by its item data, so tests do not depend on the order of the list. Without
        // a match the selection stays as it was.
        auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CDlgArbitrage::IDC_MODEL));
        for (int i = 0; i < combo->GetCount(); ++i)
            if (int(combo->GetItemData(i)) == model)
                combo->SetCurSel(i);
        // SetCurSel sends no CBN_SELCHANGE, so the notification a user's choice would cause is
        // sent by hand; without it the dialog would not react to the new model.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbitrage::IDC_MODEL, CBN_SELCHANGE), LPARAM(combo->GetSafeHwnd()));
    }
};

TEST_F(ArbitrageDialogs, AddModeOpensOnTwoLegs)
{
    TestArbitrageDlg dlg(frame);
    dlg.SetArbitrage(TRUE, nullptr);
    Run(dlg, [&](CDialog& d) {
        auto* model = static_cast<CComboBox*>(d.GetDlgItem(CDlgArbitrage::IDC_MODEL));
        CString s;
        model->GetLBText(model->GetCurSel(), s);
        EXPECT_EQ(s, CString(L"两腿套利"));
        EXPECT_FALSE(Visible(d, CDlgArbitrage::IDC_CHOOSE_C));
        EXPECT_FALSE(Visible(d, CDlgArbitrage::IDC_FORMULA_C));
        EXPECT_EQ(Text(d, CDlgArbitrage::IDC_CAPTION_A), CString(L"A多"));
        EXPECT_EQ(Text(d, CDlgArbitrage::IDC_CAPTION_B), CString(L"B空"));
        EXPECT_EQ(Text(d, CDlgArbitrage::IDC_DECIMALS), CString(L"3"));
        // The change handler runs inside this call, so the controls of leg C must be visible by
        // the next line, with no message pumping between.
        SelectModel(d, EABButterfly);
        EXPECT_TRUE(Visible(d, CDlgArbitrage::IDC_CHOOSE_C));
        EXPECT_TRUE(Visible(d, CDlgArbitrage::IDC_CAPTION_C));
    });
}

// OK checks in order, one toast each, the dialog staying open until the definition is whole.
TEST_F(ArbitrageDialogs, OkChecksInOrderThenStores)
{
    TestArbitrageDlg dlg(frame);
    dlg.SetArbitrage(TRUE, nullptr);
    const INT_PTR result = Run(dlg, [&](CDialog& d) {
        // Valid because Run passes the very object it was given, which is a TestArbitrageDlg.
        auto& t = static_cast<TestArbitrageDlg&>(d);
        struct Step {
            std::function<void()> act;
            const wchar_t* tip;  // null: no toast, the dialog closes
        };
        auto* model = static_cast<CComboBox*>(d.GetDlgItem(CDlgArbitrage::IDC_MODEL));
        auto* kind = static_cast<CComboBox*>(d.GetDlgItem(CDlgArbitrage::IDC_KIND));
        // Each step mends what the previous one was refused for, and the state carries over. B is
        // first given a, which repeats leg A; then b with the butterfly model, which now demands
        // C; C is first given b, which repeats leg B; then c. The last step returns to two legs
        // and must pass, so the order of the rows matters.
        const Step steps[] = {
            {[&] { model->SetCurSel(-1); }, L"请选择套利模型"},
            {[&] { model->SetCurSel(0); kind->SetCurSel(-1); }, L"请选择价差模型"},
            {[&] { kind->SetCurSel(0); }, L"请选择商品(A多)"},
            {[&] { t.choices = {a}; Click(d, CDlgArbitrage::IDC_CHOOSE_A); }, L"请选择商品(B空)"},
            {[&] { t.choices = {a}; Click(d, CDlgArbitrage::IDC_CHOOSE_B); }, L"不能选择重复商品!"},
            {[&] { t.choices = {b}; Click(d, CDlgArbitrage::IDC_CHOOSE_B); SelectModel(d, EABButterfly); },
             L"请选择商品(C多)"},
            {[&] { t.choices = {b}; Click(d, CDlgArbitrage::IDC_CHOOSE_C); }, L"不能选择重复商品!"},
            {[&] { t.choices = {c}; Click(d, CDlgArbitrage::IDC_CHOOSE_C); SelectModel(d, EABTwoLegs); }, nullptr},
        };
        for (size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(i);
            // Cleared before the action, so the count covers both the action and the OK click.
            // Exactly one toast for a repeated merchandise means that picking it stays silent and
            // OK reports it.
            tips.clear();
            steps[i].act();
            Click(d, IDOK);
            if (steps[i].tip) {
                ASSERT_EQ(tips.size(), 1u);
                EXPECT_EQ(tips[0], CString(steps[i].tip));
                // A refused OK must not leave a partial definition in the store.
                EXPECT_TRUE(CArbitrageManage::Instance()->GetArbitrageDataRef().empty());
            } else {
                EXPECT_TRUE(tips.empty());
            }
        }
    });
    EXPECT_EQ(result, IDOK);
    const auto& stored = CArbitrageManage::Instance()->GetArbitrageDataRef();
    ASSERT_EQ(stored.size(), 1u);
    const CArbitrage& arb = stored.front();
    EXPECT_EQ(arb.m_eArbitrage, EABTwoLegs);
    EXPECT_EQ(arb.m_MerchA.m_pMerch, a);
    EXPECT_EQ(arb.m_MerchB.m_pMerch, b);
    EXPECT_EQ(arb.m_MerchC.m_pMerch, nullptr) << "back to two legs drops leg C";
    EXPECT_EQ(arb.m_iSaveDec, 3);
}

TEST_F(ArbitrageDialogs, DecimalsOutsideOneToFourBecomeTwo)
{
    TestArbitrageDlg dlg(frame);
    dlg.SetArbitrage(TRUE, nullptr);
    Run(dlg, [&](CDialog& d) {
        // The first pair fixes the element type and the plain braces after it convert to it. The
        // limits 1 and 4 stay; 0, 7 and 12 become 2. Nothing is pumped between writing and
        // reading, so the correction must be done by the time the text is read back.
        for (auto [typed, shown] : {std::pair{L"0", L"2"}, {L"7", L"2"}, {L"4", L"4"}, {L"1", L"1"}, {L"12", L"2"}}) {
            d.SetDlgItemText(CDlgArbitrage::IDC_DECIMALS, typed);
            EXPECT_EQ(Text(d, CDlgArbitrage::IDC_DECIMALS), CString(shown)) << CStringA(typed).GetString();
        }
    });
}

TEST_F(ArbitrageDialogs, ALegKeepsItsFormulaOnlyWithItsMerchandise)
{
    CArbitrage stored;
    stored.m_MerchA.m_pMerch = a;
    stored.m_MerchB.m_pMerch = b;
    stored.m_MerchA.m_pFormula = new CArbitrageFormula;
    stored.m_MerchA.m_pFormula->SetFormula(a->GetMerchVarName() + L"*2");
    ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(stored));
    TestArbitrageDlg dlg(frame);
    // Change mode starts from the local definition, but OK has to alter the matching entry in the
    // store, which is why the test ends by looking there and expects still one entry.
    dlg.SetArbitrage(FALSE, &stored);
    const INT_PTR result = Run(dlg, [&](CDialog& d) {
        auto& t = static_cast<TestArbitrageDlg&>(d);
        EXPECT_EQ(Text(d, CDlgArbitrage::IDC_FORMULA_A), a->GetMerchVarName() + L"*2");
        EXPECT_NE(Text(d, CDlgArbitrage::IDC_CAPTION_A), CString(L"A多")) << "the leg's name";
        // Picking a again for leg A is no change of merchandise, so the formula must survive;
        // picking c further down must remove it.
        t.choices = {a};
        Click(d, CDlgArbitrage::IDC_CHOOSE_A);
        EXPECT_EQ(Text(d, CDlgArbitrage::IDC_FORMULA_A), a->GetMerchVarName() + L"*2") << "the same merchandise";
        // A formula through the formula dialog, naming a third merchandise.
        t.formula = [&](CDlgArbiFormular& f) {
            CArbitrageFormula g;
            g.SetFormula(b->GetMerchVarName() + L" - " + c->GetMerchVarName());
            EXPECT_EQ(f.CheckFormula(g), 1);
            // The formula names b and c, but the dialog was opened for leg B, whose merchandise is
            // b. Only c counts as a reference, hence one entry.
            CArray<CMerch*, CMerch*> refs;
            f.GetRefMerchs(refs);
            EXPECT_EQ(refs.GetSize(), 1) << "the leg's own merchandise is not listed";
            // A second Run inside the outer script: it enters the formula, clicks OK and returns
            // IDOK to the edit dialog, which then takes over the text and the one other
            // merchandise.
            return Run(f, [&](CDialog& fd) {
                fd.SetDlgItemText(CDlgArbiFormular::IDC_FORMULA, g.GetFormula());
                Click(fd, IDOK);
            });
        };
        Click(d, CDlgArbitrage::IDC_EDIT_B);
        EXPECT_EQ(t.formulaRuns, 1);
        EXPECT_EQ(Text(d, CDlgArbitrage::IDC_FORMULA_B), b->GetMerchVarName() + L" - " + c->GetMerchVarName());
        EXPECT_EQ(t.GetWorking().m_MerchB.m_aOtherMerch.GetSize(), 1);
        t.choices = {c};
        Click(d, CDlgArbitrage::IDC_CHOOSE_A);
        EXPECT_TRUE(Text(d, CDlgArbitrage::IDC_FORMULA_A).IsEmpty()) << "another merchandise drops the formula";
        EXPECT_EQ(t.GetWorking().m_MerchA.m_pFormula, nullptr);
        // Leg A is now c without a formula and leg B is b with its formula naming c. A merchandise
        // used inside another leg's formula does not count as a repeated leg, so OK passes.
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    const auto& all = CArbitrageManage::Instance()->GetArbitrageDataRef();
    ASSERT_EQ(all.size(), 1u) << "changed in place";
    EXPECT_EQ(all.front().m_MerchA.m_pMerch, c);
    ASSERT_NE(all.front().m_MerchB.m_pFormula, nullptr);
    EXPECT_EQ(all.front().m_MerchB.m_aOtherMerch.GetSize(), 1);
}

TEST_F(ArbitrageDialogs, ChangeModeOkWithNothingChangedAndADuplicateAdd)
{
    CArbitrage stored;
    stored.m_MerchA.m_pMerch = a;
    stored.m_MerchB.m_pMerch = b;
    ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(stored));
    {
        TestArbitrageDlg dlg(frame);
        dlg.SetArbitrage(FALSE, &stored);
        // In change mode the entry being edited must not be taken for a duplicate of itself, so an
        // untouched definition is accepted without a toast.
        EXPECT_EQ(Run(dlg, [&](CDialog& d) { Click(d, IDOK); }), IDOK);
        EXPECT_TRUE(tips.empty());
    }
    // The same definition again: refused with a toast, the dialog stays open.
    TestArbitrageDlg dlg(frame);
    dlg.SetArbitrage(TRUE, nullptr);
    dlg.choices = {a, b};
    const INT_PTR result = Run(dlg, [&](CDialog& d) {
        auto* kind = static_cast<CComboBox*>(d.GetDlgItem(CDlgArbitrage::IDC_KIND));
        // The price model is part of what makes two definitions equal, so the combo is set to the
        // stored one before the same legs are picked; with another model the add would not be a
        // duplicate.
        for (int i = 0; i < kind->GetCount(); ++i)
            if (int(kind->GetItemData(i)) == stored.m_eArbPrice)
                kind->SetCurSel(i);
        Click(d, CDlgArbitrage::IDC_CHOOSE_A);
        Click(d, CDlgArbitrage::IDC_CHOOSE_B);
        Click(d, IDOK);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0], CString(L"已存在相同的套利模型!"));
    });
    // The refused OK leaves the dialog open, so it is the cancel posted by Run that ends it.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(CArbitrageManage::Instance()->GetArbitrageDataRef().size(), 1u);
}

TEST_F(ArbitrageDialogs, FormulaButtonWithoutMerchandise)
{
    TestArbitrageDlg dlg(frame);
    dlg.SetArbitrage(TRUE, nullptr);
    Run(dlg, [&](CDialog& d) {
        Click(d, CDlgArbitrage::IDC_EDIT_A);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0], CString(L"请先选择商品"));
        // A count of zero shows that the button stopped at the toast and did not open the formula
        // dialog.
        EXPECT_EQ(static_cast<TestArbitrageDlg&>(d).formulaRuns, 0);
    });
}

TEST_F(ArbitrageDialogs, FormulaDialogChecksInsertsAndAsks)
{
    // Opening on a leg without a formula: its variable name is the whole text.
    TestFormulaDlg dlg(frame);
    dlg.SetFormulaData(a, nullptr, CArray<CMerch*, CMerch*>());
    INT_PTR result = Run(dlg, [&](CDialog& d) {
        auto& f = static_cast<TestFormulaDlg&>(d);
        EXPECT_EQ(Text(d, CDlgArbiFormular::IDC_FORMULA), a->GetMerchVarName());
        // Insert replaces the selection with the parenthesised name.
        auto* edit = static_cast<CEdit*>(d.GetDlgItem(CDlgArbiFormular::IDC_FORMULA));
        d.SetDlgItemText(CDlgArbiFormular::IDC_FORMULA, L"1+2*3");
        // Selects the character from offset 2 up to 3, the "2" in "1+2*3". The parentheses around
        // the inserted name keep it one operand between the plus and the times sign.
        edit->SetSel(2, 3);
        f.choices = {b};
        Click(d, CDlgArbiFormular::IDC_INSERT);
        EXPECT_EQ(Text(d, CDlgArbiFormular::IDC_FORMULA), L"1+(" + b->GetMerchVarName() + L")*3");

        Click(d, CDlgArbiFormular::IDC_CHECK);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips.back(), CString(L"公式合法!"));
        // The text has 13 characters, and positions count from 1, so the missing parenthesis is
        // reported at 14, just past the end. It is reported although the name is unknown too; once
        // the brackets match, the name is the error, at position 1.
        d.SetDlgItemText(CDlgArbiFormular::IDC_FORMULA, L"NOSUCHNAME*(2");
        Click(d, CDlgArbiFormular::IDC_CHECK);
        ASSERT_EQ(tips.size(), 2u);
        EXPECT_EQ(tips.back(), CString(L"错误信息:\n缺少右括号 位置:14!"));
        d.SetDlgItemText(CDlgArbiFormular::IDC_FORMULA, L"NOSUCHNAME*2");
        Click(d, CDlgArbiFormular::IDC_CHECK);
        EXPECT_EQ(tips.back(), CString(L"错误信息:\n未知的商品变量: NOSUCHNAME 位置:1!"));

        // OK on an invalid text asks; No keeps the dialog open, Yes closes without saving.
        f.discardAnswer = IDNO;
        Click(d, IDOK);
        EXPECT_EQ(f.asked.size(), 1u);
        EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd()));
        f.discardAnswer = IDYES;
        Click(d, IDOK);
    });
    // Agreeing to discard ends the dialog as a cancel, so a caller that tests for IDOK keeps its
    // old formula, and the text handed out is empty.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dlg.GetFormulaText().IsEmpty());
    ASSERT_EQ(dlg.asked.size(), 2u);
    EXPECT_EQ(dlg.asked[0], CString(L"公式非法, 不会保存, 是否继续？\r\n错误内容: 未知的商品变量: NOSUCHNAME\r\n位置:1"));

    // A valid text closes with OK; a name in another letter case still finds its merchandise.
    TestFormulaDlg ok(frame);
    ok.SetFormulaData(a, nullptr, CArray<CMerch*, CMerch*>());
    CString lower = c->GetMerchVarName();
    lower.MakeLower();
    result = Run(ok, [&](CDialog& d) {
        d.SetDlgItemText(CDlgArbiFormular::IDC_FORMULA, a->GetMerchVarName() + L"/" + lower);
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    CArray<CMerch*, CMerch*> refs;
    ok.GetRefMerchs(refs);
    // The formula is a divided by c in lower case. The dialog's own merchandise a is left out, so
    // c is the only reference.
    ASSERT_EQ(refs.GetSize(), 1);
    EXPECT_EQ(refs[0], c);
}

TEST_F(ArbitrageDialogs, ChooserPicksDeletesAndRefusesNoSelection)
{
    {
        CDlgArbitrageSel empty(frame);
        Run(empty, [&](CDialog& d) {
            Click(d, IDOK);
            EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd())) << "nothing to choose";
        });
    }
    CArbitrage one, two, three;
    for (CArbitrage* p : {&one, &two, &three})
        p->m_MerchA.m_pMerch = a;
    one.m_MerchB.m_pMerch = b;
    two.m_MerchB.m_pMerch = c;
    three.m_MerchB.m_pMerch = b;
    // Same legs as the first definition, but another price model, so the store accepts it as a
    // different one.
    three.m_eArbPrice = EAPDDifference;
    for (CArbitrage* p : {&one, &two, &three})
        ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(*p));

    // Only the toast is replaced; list, deletion and choice are the dialog's own code.
    struct Sink : CDlgArbitrageSel {
        using CDlgArbitrageSel::CDlgArbitrageSel;
        void ShowTip(const CString& s) override { g_pTips->push_back(s); }
    } dlg(frame);
    const INT_PTR result = Run(dlg, [&](CDialog& d) {
        auto& s = static_cast<Sink&>(d);
        CListCtrl& list = s.GetList();
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetItemText(0, 0), one.GetShowName());
        Click(d, IDOK);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0], CString(L"请选择一个套利商品!"));
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Click(d, CDlgArbitrageSel::IDC_DELETE);
        EXPECT_EQ(CArbitrageManage::Instance()->GetArbitrageDataRef().size(), 2u);
        ASSERT_EQ(list.GetItemCount(), 2);
        // Deleting row 0 moves the third definition from row 2 to row 1. Its text must move along,
        // and so must the arbitrage behind the row, which the double click below puts to the test.
        EXPECT_EQ(list.GetItemText(1, 0), three.GetShowName());
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // A double click is imitated by sending the list's notification to the dialog, with the
        // handle, control id and row filled in. It has to choose row 1 and close with OK.
        NMITEMACTIVATE nm{};
        nm.hdr.hwndFrom = list.GetSafeHwnd();
        nm.hdr.idFrom = CDlgArbitrageSel::IDC_LIST;
        nm.hdr.code = NM_DBLCLK;
        nm.iItem = 1;
        d.SendMessage(WM_NOTIFY, CDlgArbitrageSel::IDC_LIST, LPARAM(&nm));
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_NE(dlg.GetArbitrage(), nullptr);
    EXPECT_TRUE(*dlg.GetArbitrage() == three) << "the remaining row chose its own arbitrage";
    // Emptying the store after the choice shows whether the returned pointer still leads to a
    // valid definition.
    CArbitrageManage::Instance()->Clear();
    EXPECT_TRUE(*dlg.GetArbitrage() == three) << "a copy, not the store's";
}

// The frame's 套利 command opens the dialog; OK with a whole definition stores it and opens
// the arbitrage list.
TEST_F(ArbitrageDialogs, FrameCommandRunsTheDialog)
{
    EXPECT_TRUE(frame->IsMenuEntryAvailable(2302));
    int seen = 0;
    // The frame creates this dialog itself, so Run has no object to compare with. The hook
    // recognises it by its type instead, counts it and cancels it at once.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        auto* dlg = dynamic_cast<CDlgArbitrage*>(CWnd::FromHandle(h));
        if (!dlg)
            return false;
        ++seen;
        EXPECT_TRUE(dlg->IsAddMode());
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    // Does not return until the modal loop has ended, so the counter is final and the old hook can
    // be restored afterwards.
    frame->SendMessage(WM_COMMAND, 2302, 0);
    pt::Pump();
    platform::ui::SetModalHook(old);
    EXPECT_EQ(seen, 1);
}

TEST_F(ArbitrageDialogs, PicturesInBothSkins)
{
    CArbitrage stored;
    stored.m_MerchA.m_pMerch = a;
    stored.m_MerchB.m_pMerch = b;
    stored.m_MerchC.m_pMerch = c;
    stored.m_eArbitrage = EABButterfly;
    stored.m_MerchB.m_pFormula = new CArbitrageFormula;
    stored.m_MerchB.m_pFormula->SetFormula(b->GetMerchVarName() + L"*10");
    for (int skin : {0, 1}) {
        // The skin is switched before the dialogs are built, so each is created under the skin its
        // picture is named for: 0 gives _black, 1 gives _white.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        TestArbitrageDlg dlg(frame);
        dlg.SetArbitrage(FALSE, &stored);
        Run(dlg, [&](CDialog& d) {
            // Lets pending messages, painting among them, be handled before the window is
            // captured.
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(d.GetSafeHwnd(), "arbitrage_dialog" + suffix));
        });
        TestFormulaDlg f(frame);
        f.SetFormulaData(b, stored.m_MerchB.m_pFormula, CArray<CMerch*, CMerch*>());
        Run(f, [&](CDialog& d) {
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(d.GetSafeHwnd(), "arbitrage_formula" + suffix));
        });
        // Added only now because the chooser lists the store, and removed at the end of each pass
        // so that the second skin again shows exactly one row.
        CArbitrageManage::Instance()->AddArbitrage(stored);
        CDlgArbitrageSel sel(frame);
        Run(sel, [&](CDialog& d) {
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(d.GetSafeHwnd(), "arbitrage_chooser" + suffix));
        });
        CArbitrageManage::Instance()->Clear();
    }
    // The skin manager is a singleton that outlives the test, so skin 0 is set again for whatever
    // runs next.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

} // namespace
