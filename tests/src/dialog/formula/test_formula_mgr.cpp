// The formula manager's flows over the library: what the panes list, new, modify (and
// rename), delete and restore behind the password, often used, search, sort, the buttons,
// and selection mode.
#include "formula_mgr_test_support.h"

#include "commonlib/Pelling.h"
#include "indicalc/FormulaLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace fmtest;

namespace {

using Notes = std::vector<std::pair<int, std::wstring>>;

// The empty subclass only gives these tests a suite name of their own; the setup and helpers stay
// in the support header.
struct FormulaManager : LibraryFixture {};

// An editor that hands back the input with a change applied.
CTestManager::Editor Editing(std::function<void(CFormularContent&)> change, bool bFormula, bool bParam)
{
    // Everything is captured by value because the returned editor runs after Editing has returned.
    // What the change itself captured by reference must still be alive when the dialog calls the
    // editor.
    return [=](const CFormularContent& In, BYTE, BYTE, CFormularContent& Out, bool& f, bool& p) {
        // The input is copied first so that the change starts from the current values; copying
        // afterwards would overwrite the change.
        Out.Assign(In);
        change(Out);
        f = bFormula;
        p = bParam;
        return INT_PTR(IDOK);
    };
}

TEST_F(FormulaManager, AChangedSystemFormulaIsListedOnceAsItsCopyWithBothTags)
{
    // Dereferencing makes a local copy, so the edits below do not touch the system formula until
    // StoreFormula takes them over.
    CFormularContent Copy = *Lib()->GetFomular(L"MACD");
    Copy.formular = L"DIF:EMA(CLOSE,10)-EMA(CLOSE,20);";
    Copy.bOften = TRUE;
    ASSERT_TRUE(Lib()->StoreFormula(Copy));
    // The expected pointer comes from the changed-copy index after storing, not from the local
    // Copy, because the list row is compared with the library's own object.
    CFormularContent* pCopy = Lib()->m_pModifyIndex->Get(L"MACD")->pContent;

    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    CListCtrl& All = Dlg.GetAllList();
    // The count comes before the lookup because FindRow yields a single row and would not show
    // that the system version was listed beside its copy.
    EXPECT_EQ(CountRows(All, L"MACD"), 1);
    const int iRow = FindRow(All, L"MACD");
    ASSERT_GE(iRow, 0);
    EXPECT_EQ(All.GetItemText(iRow, 0), CString(L"MACD[已修改][常用]"));
    // This compares identity, not content: actions on the row work on the object behind its item
    // data, so it has to be the stored copy rather than the system formula it replaces.
    EXPECT_EQ(reinterpret_cast<CFormularContent*>(All.GetItemData(iRow)), pCopy);
    // The system pane's leaf shows the copy too.
    EXPECT_EQ(FindRow(Dlg.GetUserList(), L"MACD"), -1);
    Dlg.DestroyWindow();
}

TEST_F(FormulaManager, ButtonsFollowTheSelectionAndThePane)
{
    // The stored copy is what later turns KDJ's delete button into a restore button; MA gets none
    // and serves as the contrast.
    CFormularContent Copy = *Lib()->GetFomular(L"KDJ");
    Copy.formular = L"K:CLOSE;";
    ASSERT_TRUE(Lib()->StoreFormula(Copy));
    ASSERT_TRUE(AddUserFormula(MakeFormula(L"我的线", EFTClrKLine)));

    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    // Opening: the command buttons wait in the All pane.
    for (int id : {1129, 1138, 1029, 1030, 1034, 10351})
        EXPECT_FALSE(ButtonEnabled(Dlg, id)) << id;
    EXPECT_TRUE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_SEARCH));

    // The panes are visited in sequence on one dialog, so each group of checks also shows that the
    // states set for the pane before do not linger.
    Dlg.ShowPane(CDlgFormularManager::kPaneUser);
    EXPECT_TRUE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_NEW));
    EXPECT_TRUE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_IMPORT));
    EXPECT_FALSE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_SEARCH));
    // The User list took its first row: a coloured K-line of the user's, exportable, not "often".
    EXPECT_TRUE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_EXPORT));
    EXPECT_FALSE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_OFTEN));
    EXPECT_EQ(ButtonText(Dlg, CDlgFormularManager::IDC_DELETE), CString(L"删除"));

    Dlg.ShowPane(CDlgFormularManager::kPaneGroup);
    EXPECT_FALSE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_SEARCH));
    EXPECT_FALSE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_NEW));

    // A refill re-evaluates the All pane for its remembered row.
    struct Case {
        const wchar_t* name;
        bool bDelete;
        const wchar_t* deleteText;
        bool bOften;
        bool bExport;
    } cases[] = {
        {L"MA", false, L"删除", true, false},    // a system indicator without a copy
        {L"KDJ", true, L"恢复", true, false},    // a changed system indicator
        {L"我的线", true, L"删除", false, true}, // the user's coloured K-line
    };
    Dlg.ShowPane(CDlgFormularManager::kPaneAll);
    for (const Case& c : cases) {
        // The remembered name must be set before RefreshAll, since the refill is what looks it up
        // and selects its row.
        Dlg.SetRememberedName(CDlgFormularManager::kPaneAll, c.name);
        Dlg.RefreshAll();
        // Stops here if another row was selected, because the button checks below would then
        // describe the wrong formula. For KDJ the pointer is the changed copy, as GetFomular
        // prefers the copy to the system version.
        ASSERT_EQ(Dlg.GetCurrentSelection(), Lib()->GetFomular(c.name)) << c.name;
        EXPECT_EQ(ButtonEnabled(Dlg, CDlgFormularManager::IDC_DELETE), c.bDelete) << c.name;
        EXPECT_EQ(ButtonText(Dlg, CDlgFormularManager::IDC_DELETE), CString(c.deleteText)) << c.name;
        EXPECT_TRUE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_MODIFY)) << c.name;
        EXPECT_EQ(ButtonEnabled(Dlg, CDlgFormularManager::IDC_OFTEN), c.bOften) << c.name;
        EXPECT_EQ(ButtonEnabled(Dlg, CDlgFormularManager::IDC_EXPORT), c.bExport) << c.name;
    }
    Dlg.DestroyWindow();
}

// Runs a rename that can be stored and one that cannot through the same steps. The second case is
// what proves the order: if the old formula were removed first, a failed store would lose it.
TEST_F(FormulaManager, RenamingAUserFormulaAddsTheNewNameBeforeTheOldGoes)
{
    struct Case {
        const wchar_t* newName;
        bool bStored;  // the new name was stored (an empty name cannot be)
    } cases[] = {{L"新名", true}, {L"", false}};
    for (const Case& c : cases) {
        // A successful rename uses up the old name and a failed one leaves it, so the formula is
        // added only when it is absent. That keeps the cases independent of their order.
        if (!Lib()->m_pUserIndex->Get(L"旧名")) {
            ASSERT_TRUE(AddUserFormula(MakeFormula(L"旧名", EFTNormal)));
        }
        CTestManager Dlg;
        // Two formulas whose names share their initials: only the renamed one's key goes.
        const CString StrKey = CPelling::ins()->ConvertHZToPYExtra(L"旧名");
        Dlg.aHotKeys.Add(CHotKey(EHKTIndex, StrKey, L"救命", L"救命"));
        Dlg.aHotKeys.Add(CHotKey(EHKTIndex, StrKey, L"旧名", L"旧名"));
        ASSERT_TRUE(Open(Dlg));
        ASSERT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneUser, L"旧名"));
        // The lambda refers to c, which works because ModifySelection runs the editor within this
        // pass of the loop. The flags report a changed formula text and unchanged parameters.
        Dlg.fnEditor = Editing([&](CFormularContent& f) { f.name = c.newName; }, true, false);
        Dlg.ModifySelection();
        CIndexContentXml* pUser = Lib()->m_pUserIndex;
        if (c.bStored) {
            EXPECT_EQ(pUser->Get(L"旧名"), nullptr);
            ASSERT_NE(pUser->Get(c.newName), nullptr);
            // The views hear the old name go, and nothing about the new one.
            EXPECT_EQ(Dlg.aNotes, (Notes{{3, L"旧名"}}));
            // Both keys carry the same initials, so removing by key text would take both; the
            // check on the other name below catches that.
            EXPECT_FALSE(Dlg.HasHotKey(L"旧名"));
            EXPECT_TRUE(Dlg.HasHotKey(L"救命"));
            EXPECT_TRUE(Dlg.HasHotKey(c.newName));
            EXPECT_EQ(Dlg.iUserBlockNotes, 1);
            // Tags such as [常用] are part of the row text, so they are stripped before the
            // comparison with the bare name.
            EXPECT_EQ(CDlgFormularManager::StripTags(Dlg.GetUserList().GetItemText(
                          Dlg.GetUserList().GetNextItem(-1, LVNI_SELECTED), 0)),
                      CString(c.newName));
        } else {
            // With the empty name nothing is stored, and the old entry, its hot key and the
            // silence towards the views must all be as before.
            EXPECT_NE(pUser->Get(L"旧名"), nullptr) << "the formula was lost";
            EXPECT_TRUE(Dlg.aNotes.empty());
            EXPECT_TRUE(Dlg.HasHotKey(L"旧名"));
        }
        Dlg.DestroyWindow();
    }
}

TEST_F(FormulaManager, ModifyingTellsTheViewsByKindAndWhatChanged)
{
    // The notes follow the editor's two flags and the formula's kind. For a normal formula, both
    // flags give the single note 2 and parameters alone give 1. EXPMA has neither flag, so no view
    // is told, although its text is replaced and stored like the others. The user's other kinds
    // have codes of their own: 4, 6 and 8.
    struct Case {
        const wchar_t* name;  // a system formula (changed into the copy store) or the user's
        int kind;
        bool bFormula, bParam;
        Notes expected;
    } cases[] = {
        {L"MA", EFTNormal, true, true, {{2, L"MA"}}},
        {L"BOLL", EFTNormal, false, true, {{1, L"BOLL"}}},
        {L"EXPMA", EFTNormal, false, false, {}},
        {L"用户五彩", EFTClrKLine, false, true, {{4, L"用户五彩"}}},
        {L"用户选股", EFTCdtChose, true, false, {{6, L"用户选股"}}},
        {L"用户交易", EFTTradeChose, true, false, {{8, L"用户交易"}}},
    };
    for (const Case& c : cases) {
        // Membership in the system index decides three things below: whether a user formula has to
        // be added first, whether the name may be edited, and which store must hold the result.
        const bool bSystem = Lib()->m_pSysIndex->Get(c.name) != nullptr;
        if (!bSystem) {
            ASSERT_TRUE(AddUserFormula(MakeFormula(c.name, c.kind)));
        }
        CTestManager Dlg;
        ASSERT_TRUE(Open(Dlg));
        ASSERT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneAll, c.name)) << c.name;
        // Starts at a value that is neither 0 nor 1, so the later check fails if the editor never
        // ran.
        BYTE bNameEditable = 9;
        Dlg.fnEditor = [&](const CFormularContent& In, BYTE, BYTE bEditable, CFormularContent& Out, bool& f, bool& p) {
            bNameEditable = bEditable;
            Out.Assign(In);
            // The text changes in every case whatever the flags say, which separates what is
            // stored from what is announced.
            Out.formular = L"X:OPEN;";
            f = c.bFormula;
            p = c.bParam;
            return INT_PTR(IDOK);
        };
        Dlg.ModifySelection();
        EXPECT_EQ(Dlg.aNotes, c.expected) << c.name;
        // A system formula's name cannot be edited; its change goes into the copy store.
        EXPECT_EQ(bNameEditable, bSystem ? 0 : 1) << c.name;
        // Reads through the general lookup, so a system formula is seen as its copy; the block
        // below then checks that the system entry itself kept its text.
        EXPECT_EQ(Lib()->GetFomular(c.name)->formular, CString(L"X:OPEN;")) << c.name;
        if (bSystem) {
            ASSERT_NE(Lib()->m_pModifyIndex->Get(c.name), nullptr) << c.name;
            EXPECT_EQ(Lib()->m_pSysIndex->Get(c.name)->pContent->formular.Find(L"X:OPEN;"), -1) << c.name;
        }
        // The user-block notice is separate from the view notes: it comes once even for EXPMA,
        // whose note list is empty.
        EXPECT_EQ(Dlg.iUserBlockNotes, 1) << c.name;
        Dlg.DestroyWindow();
    }
}

TEST_F(FormulaManager, RestoringAChangedSystemFormulaLeavesTheSystemVersion)
{
    // Must be read before the copy is stored, because afterwards GetFomular returns the copy and
    // the original text would be lost to the comparison.
    const CString StrOriginal = Lib()->GetFomular(L"MACD")->formular;
    CFormularContent Copy = *Lib()->GetFomular(L"MACD");
    Copy.formular = L"DIF:CLOSE;";
    ASSERT_TRUE(Lib()->StoreFormula(Copy));

    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    ASSERT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneAll, L"MACD"));
    // The same command deletes or restores. For a changed system formula it removes the copy, and
    // lookups then fall back to the system entry.
    Dlg.DeleteSelection();
    // Comparing the whole list also proves that exactly one question was asked, and that it was
    // the restore wording rather than the delete one.
    EXPECT_EQ(Dlg.aQuestions, (std::vector<std::wstring>{L"确认恢复?"}));
    EXPECT_EQ(Lib()->m_pModifyIndex->Get(L"MACD"), nullptr);
    EXPECT_EQ(Lib()->GetFomular(L"MACD")->formular, StrOriginal);
    // The views get 2, the note for a changed formula, and not the 3 of a deletion, since the name
    // still exists after the restore.
    EXPECT_EQ(Dlg.aNotes, (Notes{{2, L"MACD"}}));
    const int iRow = FindRow(Dlg.GetAllList(), L"MACD");
    ASSERT_GE(iRow, 0);
    EXPECT_EQ(Dlg.GetAllList().GetItemText(iRow, 0).Find(L"[已修改]"), -1);
    // Selected again, it is a plain system formula: nothing to delete.
    SelectRow(Dlg.GetAllList(), iRow);
    Dlg.SetRememberedName(CDlgFormularManager::kPaneAll, L"MACD");
    Dlg.RefreshAll();
    EXPECT_FALSE(ButtonEnabled(Dlg, CDlgFormularManager::IDC_DELETE));
    EXPECT_EQ(ButtonText(Dlg, CDlgFormularManager::IDC_DELETE), CString(L"删除"));
    Dlg.DestroyWindow();
}

TEST_F(FormulaManager, DeletingAProtectedFormulaNeedsItsPasswordAndTakesItsHotKey)
{
    // The password comes before the confirmation. Cancelling ends silently, "secret" against
    // "Secret" ends with the toast, and only the exact password reaches the question, where IDNO
    // still keeps the formula.
    struct Case {
        std::optional<CString> typed;  // nullopt: cancelled
        int answer;
        bool bDeleted;
        bool bWrongToast;
        bool bAsked;
    } cases[] = {
        {std::nullopt, IDYES, false, false, false},
        {CString(L"secret"), IDYES, false, true, false},  // case-sensitive
        {CString(L"Secret"), IDNO, false, false, true},
        {CString(L"Secret"), IDYES, true, false, true},
    };
    for (const Case& c : cases) {
        CFormularContent f = MakeFormula(L"护", EFTNormal);
        f.bProtected = TRUE;
        f.SetPassword(L"Secret");
        // Rounds two to four find the formula of the round before still in the store, since only
        // the last case deletes it, so this add has to succeed for a name that already exists.
        ASSERT_TRUE(AddUserFormula(f));
        // The toast list outlives the dialog of each round; without clearing it, the
        // wrong-password toast of round two would still be found in rounds three and four.
        aToasts.clear();
        CTestManager Dlg;
        Dlg.aHotKeys.Add(CHotKey(EHKTIndex, L"H", L"护", L"护"));
        // Queues one reply for the password prompt. The count of prompts below shows that it was
        // asked once in each case, including the cancelled one.
        Dlg.aPasswords.push_back(c.typed);
        Dlg.iAnswer = c.answer;
        ASSERT_TRUE(Open(Dlg));
        ASSERT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneUser, L"护"));
        Dlg.DeleteSelection();
        EXPECT_EQ(Dlg.iPasswordAsks, 1);
        EXPECT_EQ(Lib()->m_pUserIndex->Get(L"护") == nullptr, c.bDeleted);
        EXPECT_EQ(Toasted(L"密码错误!"), c.bWrongToast);
        EXPECT_EQ(Dlg.aQuestions == std::vector<std::wstring>{L"确认删除?"}, c.bAsked);
        // The hot key, the store entry, the list row and note 3 go together: all of them change
        // when the deletion happens and none when it is refused at any stage.
        EXPECT_EQ(Dlg.HasHotKey(L"护"), !c.bDeleted);
        EXPECT_EQ(Dlg.aNotes, (c.bDeleted ? Notes{{3, L"护"}} : Notes{}));
        EXPECT_EQ(FindRow(Dlg.GetUserList(), L"护") < 0, c.bDeleted);
        Dlg.DestroyWindow();
    }
}

TEST_F(FormulaManager, AProtectedSystemFormulaWithoutACopyAsksThenDoesNothing)
{
    // The protection is set directly on the system store's own object. Going through StoreFormula
    // would create a changed copy, and the case without a copy would no longer be tested.
    CFormularContent* pSys = Lib()->m_pSysIndex->Get(L"MA")->pContent;
    pSys->bProtected = TRUE;
    pSys->SetPassword(L"pw");
    CTestManager Dlg;
    Dlg.aPasswords.push_back(CString(L"pw"));
    ASSERT_TRUE(Open(Dlg));
    ASSERT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneAll, L"MA"));
    Dlg.DeleteSelection();
    EXPECT_EQ(Dlg.iPasswordAsks, 1);
    // The password was right, yet no confirmation follows: without a copy there is nothing to
    // restore, and a system formula itself is not deleted.
    EXPECT_TRUE(Dlg.aQuestions.empty());
    EXPECT_NE(Lib()->m_pSysIndex->Get(L"MA"), nullptr);
    EXPECT_TRUE(Dlg.aNotes.empty());
    Dlg.DestroyWindow();
}

TEST_F(FormulaManager, ANewFormulaGoesIntoTheUserStoreEvenWhenItsGroupHasNoSubgroup)
{
    // A user store whose indicator group lost its subgroups (an older or hand-edited file).
    ASSERT_TRUE(Lib()->m_pUserIndex->LoadFromText(
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><XMLDATA version=\"1.0\" app=\"plexar\" data=\"index\">"
        "<group1 name=\"技术指标\" type=\"0\"></group1></XMLDATA>"));
    // These two checks fix the starting point: the group exists but has no subgroup. If loading
    // had filled one in, the test would pass without reaching the case it is for.
    ASSERT_NE(Lib()->m_pUserIndex->GetGroup(EFTNormal), nullptr);
    ASSERT_TRUE(Lib()->m_pUserIndex->GetGroup(EFTNormal)->subs.empty());

    // Only the first kind has its group in the loaded text; the other three have none there. Only
    // the normal kind is handed to the editor already marked as often used.
    struct Case {
        int kind;
        const wchar_t* name;
        BOOL bOften;
    } cases[] = {{EFTNormal, L"新指标", TRUE}, {EFTCdtChose, L"新选股", FALSE}, {EFTTradeChose, L"新交易", FALSE},
                 {EFTClrKLine, L"新五彩", FALSE}};
    for (const Case& c : cases) {
        CTestManager Dlg;
        ASSERT_TRUE(Open(Dlg));
        Dlg.ShowPane(CDlgFormularManager::kPaneUser);
        int iKind = -1;
        // The start values -1 and 9 differ from every expected result, so each check proves that
        // the editor was called and what it was given.
        BOOL bOften = -1, bNew = -1;
        BYTE bExisting = 9, bEditable = 9;
        Dlg.fnEditor = [&](const CFormularContent& In, BYTE e, BYTE n, CFormularContent& Out, bool& f, bool& p) {
            iKind = In.m_eFormularType, bOften = In.bOften, bNew = In.bNew, bExisting = e, bEditable = n;
            Out.Assign(In);
            Out.name = c.name;
            f = p = true;
            return INT_PTR(IDOK);
        };
        Dlg.NewFormula(c.kind);
        EXPECT_EQ(iKind, c.kind);
        EXPECT_EQ(bOften, c.bOften);
        EXPECT_TRUE(bNew);
        EXPECT_EQ(bExisting, 0);
        EXPECT_EQ(bEditable, 1);
        // Looked up by name in the user store, since the failure guarded against is a formula that
        // is accepted by the editor and then silently dropped.
        T_IndexMapPtr* p = Lib()->m_pUserIndex->Get(c.name);
        ASSERT_NE(p, nullptr) << "dropped: " << c.kind;
        EXPECT_EQ(p->pContent->m_eFormularType, c.kind);
        // Its keyboard-spirit entry carries the formula's kind and flag word.
        const CHotKey* pKey = Dlg.FindHotKey(c.name);
        ASSERT_NE(pKey, nullptr) << c.kind;
        EXPECT_EQ(pKey->m_iFormulaKind, c.kind);
        EXPECT_EQ(pKey->m_iFlag, int(p->pContent->flag)) << c.kind;
        EXPECT_EQ(Dlg.iUserBlockNotes, 1);
        // A new name is not shown in any view yet, so only the user-block notice above is
        // expected.
        EXPECT_TRUE(Dlg.aNotes.empty());
        // The User pane selects the new formula.
        CListCtrl& User = Dlg.GetUserList();
        EXPECT_EQ(CDlgFormularManager::StripTags(User.GetItemText(User.GetNextItem(-1, LVNI_SELECTED), 0)),
                  CString(c.name));
        Dlg.DestroyWindow();
    }
    // The group that began empty must have gained a subgroup to hold the new indicator.
    EXPECT_FALSE(Lib()->m_pUserIndex->GetGroup(EFTNormal)->subs.empty());

    // A cancelled editor stores nothing.
    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    // The loop above has already stored four formulas, so the count is compared with its value
    // before the command and not with zero.
    const int iBefore = Lib()->m_pUserIndex->Count();
    Dlg.NewFormula(EFTNormal);
    // No editor function is set on this dialog; the run count shows that the command got as far as
    // the editor, so the unchanged store is due to the cancel and not to an early return.
    EXPECT_EQ(Dlg.iEditorRuns, 1);
    EXPECT_EQ(Lib()->m_pUserIndex->Count(), iBefore);
    EXPECT_EQ(Dlg.iUserBlockNotes, 0);
    EXPECT_EQ(Dlg.aHotKeys.GetSize(), 0);
    Dlg.DestroyWindow();
}

TEST_F(FormulaManager, OftenUsedTogglesTheTagAndKeepsTheRowSelected)
{
    ASSERT_TRUE(AddUserFormula(MakeFormula(L"常看", EFTNormal)));
    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    ASSERT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneUser, L"常看"));
    CListCtrl& User = Dlg.GetUserList();
    // Two toggles in a row: the first adds the tag and the second takes it off, ending at the
    // plain name.
    for (const wchar_t* expected : {L"常看[常用]", L"常看"}) {
        Dlg.ToggleOften();
        // The selected row is looked up anew after each toggle, so the test holds even if the list
        // is refilled or the row moves.
        const int i = User.GetNextItem(-1, LVNI_SELECTED);
        ASSERT_GE(i, 0);
        EXPECT_EQ(User.GetItemText(i, 0), CString(expected));
    }
    Dlg.DestroyWindow();
}

// The system store is the program's own text and is never saved: a system formula's mark lives
// in its changed copy and so outlasts a restart.
TEST_F(FormulaManager, OftenUsedOnASystemFormulaOutlastsARestart)
{
    // A writable array is needed because mkdtemp replaces the X characters in place; from then on
    // tmpl holds the real folder name.
    char tmpl[] = "/tmp/formula-often-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    CFormulaLib::SetStoreFolder(CString(tmpl));
    // Dropping the instance after setting the folder makes the next Lib() call build a library
    // that uses the temporary folder.
    CFormulaLib::DelInstance();
    // Kept as a value and not as a pointer, because the formula belongs to an instance that is
    // deleted before the comparison.
    const BOOL bWas = Lib()->GetFomular(L"MA")->bOften;
    {
        // The inner scope ends the dialog before the library is dropped, as its rows hold raw
        // pointers to the library's formulas.
        CTestManager Dlg;
        ASSERT_TRUE(Open(Dlg));
        ASSERT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneAll, L"MA"));
        Dlg.ToggleOften();
        Dlg.DestroyWindow();
    }
    // Stands for the restart: the next Lib() call has to read the mark back from the store folder,
    // as nothing is left in memory.
    CFormulaLib::DelInstance();
    const CFormularContent* pMa = Lib()->GetFomular(L"MA");
    ASSERT_NE(pMa, nullptr);
    EXPECT_EQ(pMa->bOften, !bWas);
    // The copy made to carry the mark must not alter the formula, so its text is compared with
    // that of the system entry.
    EXPECT_EQ(pMa->formular, Lib()->m_pSysIndex->Get(L"MA")->pContent->formular);
    // The order matters for later tests: the instance goes first, then the folder setting is put
    // back, and only then are the files removed, so no library built on the temporary folder
    // remains.
    CFormulaLib::DelInstance();
    CFormulaLib::SetStoreFolder(L"");
    std::filesystem::remove_all(tmpl);
}

TEST_F(FormulaManager, SearchFindsByNameThenByDescription)
{
    ASSERT_TRUE(AddUserFormula(MakeFormula(L"ZZTEST", EFTNormal)));
    struct Case {
        const wchar_t* keyword;
        const wchar_t* found;  // null: nothing selected
        bool bEmptyToast;
    } cases[] = {
        {L"macd", L"MACD", false},         // upper-cased before the search
        {L"布林线", L"BOLL", false},        // the description column
        {L"zztest 说明", L"ZZTEST", false}, // a user's row
        {L"不存在的", nullptr, false},
        {L"", nullptr, true},
    };
    for (const Case& c : cases) {
        aToasts.clear();
        CTestManager Dlg;
        Dlg.keyword = CString(c.keyword);
        ASSERT_TRUE(Open(Dlg));
        // Selects a row beforehand so that the keyword without a match can show that the search
        // clears an old selection. With an empty keyword only the toast is checked.
        SelectRow(Dlg.GetAllList(), 0);
        Dlg.SearchAllList();
        CListCtrl& All = Dlg.GetAllList();
        const int i = All.GetNextItem(-1, LVNI_SELECTED);
        if (c.found) {
            ASSERT_GE(i, 0) << c.keyword;
            EXPECT_EQ(CDlgFormularManager::StripTags(All.GetItemText(i, 0)), CString(c.found)) << c.keyword;
            // The selection mark is separate from the selected state in a list control, so the
            // search has to move both to the found row.
            EXPECT_EQ(All.GetSelectionMark(), i);
        } else if (!c.bEmptyToast) {
            EXPECT_LT(i, 0) << "every row is unselected first";
        }
        EXPECT_EQ(Toasted(L"搜索关键字为空！"), c.bEmptyToast) << c.keyword;
        Dlg.DestroyWindow();
    }
}

TEST_F(FormulaManager, ColumnClicksFlipTheDirectionOnlyOnTheSameColumn)
{
    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    CListCtrl& All = Dlg.GetAllList();
    ASSERT_GT(All.GetItemCount(), 3);
    // Reads the direction from the first neighbouring pair that differs. For a, a, b the first
    // pair is skipped and the second gives 0, ascending. A column of equal texts gives -1, which
    // matches no expected direction.
    auto Sorted = [&](int iColumn) {
        for (int i = 1; i < All.GetItemCount(); ++i) {
            const int c = All.GetItemText(i - 1, iColumn).Compare(All.GetItemText(i, iColumn));
            if (c != 0)
                return c < 0 ? 0 : 1;  // 0 ascending, 1 descending (the first difference)
        }
        return -1;
    };
    // Looks at every pair and allows ties, which Sorted cannot do as it stops at the first
    // difference; together they prove both the direction and the full order.
    auto Monotone = [&](int iColumn, int iDirection) {
        for (int i = 1; i < All.GetItemCount(); ++i) {
            const int c = All.GetItemText(i - 1, iColumn).Compare(All.GetItemText(i, iColumn));
            if ((iDirection == 0 && c > 0) || (iDirection == 1 && c < 0))
                return false;
        }
        return true;
    };
    // Direction 0 is ascending and 1 descending. The first click on column 0 already gives 1, so
    // the list opens as ascending by name. The next clicks give 0 and 1; moving to column 1 keeps
    // the 1, and only the second click there flips it to 0.
    struct Step {
        int column;
        int direction;
    } steps[] = {{0, 1}, {0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Step& s : steps) {
        Dlg.SortList(All, s.column);
        EXPECT_EQ(Sorted(s.column), s.direction) << s.column;
        EXPECT_TRUE(Monotone(s.column, s.direction)) << s.column;
    }
    // The rows keep their formulas while they move.
    for (int i = 0; i < All.GetItemCount(); ++i) {
        auto* p = reinterpret_cast<CFormularContent*>(All.GetItemData(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(CDlgFormularManager::StripTags(All.GetItemText(i, 0)), p->name);
    }
    Dlg.DestroyWindow();
}

TEST_F(FormulaManager, TreesHoldGroupsSubgroupsAndLeaves)
{
    ASSERT_TRUE(AddUserFormula(MakeFormula(L"用户线", EFTNormal)));
    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    for (bool bGroupTree : {true, false}) {
        CTreeCtrl& Tree = bGroupTree ? Dlg.GetGroupTree() : Dlg.GetSystemTree();
        int iRoots = 0;
        bool bUserLeaf = false;
        for (HTREEITEM h = Tree.GetRootItem(); h; h = Tree.GetNextSiblingItem(h)) {
            ++iRoots;
            EXPECT_EQ(Tree.GetItemData(h), DWORD_PTR(CDlgFormularManager::kNodeGroup));
            // The walk goes down exactly three levels, group, subgroup and formula, so a user
            // formula hung at any other depth would not count as a leaf.
            for (HTREEITEM s = Tree.GetChildItem(h); s; s = Tree.GetNextSiblingItem(s))
                for (HTREEITEM l = Tree.GetChildItem(s); l; l = Tree.GetNextSiblingItem(l))
                    bUserLeaf = bUserLeaf || Tree.GetItemText(l) == L"用户线";
        }
        // System: indicator, screening, trading, coloured K-line; the Group tree adds the user's.
        EXPECT_EQ(iRoots, bGroupTree ? 5 : 4);
        // The same formula must be present in the Group tree and absent from the system tree, so
        // one flag checks both trees.
        EXPECT_EQ(bUserLeaf, bGroupTree);
    }
    Dlg.DestroyWindow();
}

TEST_F(FormulaManager, SelectionModeOffersMainChartFormulasAndReturnsTheChosenRow)
{
    CTestManager Dlg;
    // Must come before Open, because the lists are filled and the buttons hidden while the dialog
    // opens.
    Dlg.SetSelectMode();
    ASSERT_TRUE(Open(Dlg));
    CListCtrl& All = Dlg.GetAllList();
    ASSERT_GT(All.GetItemCount(), 0);
    for (int i = 0; i < All.GetItemCount(); ++i) {
        auto* p = reinterpret_cast<CFormularContent*>(All.GetItemData(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->flag & EFFSubChart, 0u) << CStringA(p->name).GetString();
    }
    // MA and MACD check the filter from both sides: the flag loop alone would also pass if
    // main-chart formulas were missing.
    EXPECT_GE(FindRow(All, L"MA"), 0);
    EXPECT_EQ(FindRow(All, L"MACD"), -1);
    EXPECT_EQ(Dlg.GetUserList().GetItemCount(), 0);
    for (int id : {1129, 1138, 1029, 1030, 1034, 10351, 1316, 1317, 1318, 1319})
        EXPECT_FALSE(Dlg.GetDlgItem(id)->IsWindowVisible()) << id;
    CString StrTitle;
    Dlg.GetWindowText(StrTitle);
    EXPECT_EQ(StrTitle, CString(L"请选择主图指标"));

    // OK with nothing selected gives no formula; with a row, that row's.
    SelectRow(All, -1);
    // SendMessage returns only after the command has been handled, so the result can be read on
    // the next line.
    Dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(Dlg.GetSelectedFormula(), nullptr);
    Dlg.DestroyWindow();

    CTestManager Dlg2;
    Dlg2.SetSelectMode();
    ASSERT_TRUE(Open(Dlg2));
    SelectRow(Dlg2.GetAllList(), FindRow(Dlg2.GetAllList(), L"BOLL"));
    Dlg2.SendMessage(WM_COMMAND, IDOK);
    // The caller gets the library's own object and not a copy, so the pointers are equal.
    EXPECT_EQ(Dlg2.GetSelectedFormula(), Lib()->GetFomular(L"BOLL"));
    Dlg2.DestroyWindow();
}

// The library's further formulas come last in the main-chart chooser, in array order: the
// main-chart ones whose own line-show byte at their place in the array is set.
TEST_F(FormulaManager, SelectionModeAppendsTheFurtherMainChartFormulas)
{
    // The position counts every further formula, not just the main-chart ones. 丁主图 comes after
    // three others, one of them a sub-chart formula, so byte 3 decides. Counting main-chart
    // formulas alone would give 2, whose byte is clear, and it would be missing from the list.
    struct Case {
        const wchar_t* name;
        DWORD flag;
        int byteAt;  // the one line-show byte left set (-1: none)
        bool listed;
    } cases[] = {
        {L"甲主图", EFFAllPeriods | EFFMainChart, 0, true},        // position 0, byte 0
        {L"乙字节不符", EFFAllPeriods | EFFMainChart, 0, false},   // position 1, byte 0 only
        {L"丙副图", EFFAllPeriods | EFFSubChart, 2, false},        // position 2, not for the main chart
        {L"丁主图", EFFAllPeriods | EFFMainChart, 3, true},        // position 3, byte 3
        {L"戊无字节", EFFAllPeriods | EFFMainChart, -1, false},
    };
    for (const Case& c : cases) {
        CFormularContent f;
        f.InitNew();
        f.name = c.name;
        f.descripion = CString(c.name) + L"说明";
        f.formular = L"X:MA(CLOSE,5);";
        f.flag = c.flag;
        // Clears whatever InitNew left in the bytes, so that the one set below is the only reason
        // a formula can be listed.
        for (BYTE& b : f.m_byteLineShow)
            b = 0;
        // The case with -1 leaves every byte clear and must not be used as an index.
        if (c.byteAt >= 0)
            f.m_byteLineShow[c.byteAt] = 1;
        // Adding in table order gives each formula the array position that its case assumes.
        ASSERT_TRUE(Lib()->AddFurtherFormula(f));
    }
    CTestManager Dlg;
    Dlg.SetSelectMode();
    ASSERT_TRUE(Open(Dlg));
    CListCtrl& All = Dlg.GetAllList();
    const int n = All.GetItemCount();
    // Guards the row arithmetic below, which starts at n - 2; with 40 rows the two checked are 38
    // and 39.
    ASSERT_GE(n, 2);
    // The last two rows, in array order, with the system image of kind 4 and their descriptions.
    const wchar_t* expected[] = {L"甲主图", L"丁主图"};
    for (int k = 0; k < 2; ++k) {
        const int iRow = n - 2 + k;
        EXPECT_EQ(All.GetItemText(iRow, 0), CString(expected[k]));
        EXPECT_EQ(All.GetItemText(iRow, 1), CString(expected[k]) + L"说明");
        // The zeroed item refers to column 0, and the mask asks for the image alone.
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = iRow;
        ASSERT_TRUE(All.GetItem(&item));
        EXPECT_EQ(item.iImage, CDlgFormularManager::FormulaImage(EFTOther, false, false));
        EXPECT_EQ(reinterpret_cast<CFormularContent*>(All.GetItemData(iRow)), Lib()->GetFomular(expected[k]));
    }
    for (const Case& c : cases)
        if (!c.listed)
            EXPECT_EQ(FindRow(All, c.name), -1) << CStringA(c.name).GetString();
    // The chosen one is the library's, found by name as the chart adds it.
    SelectRow(All, n - 1);
    Dlg.SendMessage(WM_COMMAND, IDOK);
    ASSERT_NE(Dlg.GetSelectedFormula(), nullptr);
    EXPECT_EQ(Dlg.GetSelectedFormula()->name, CString(L"丁主图"));
    Dlg.DestroyWindow();

    // The manager itself lists only its stores.
    CTestManager Normal;
    // The library still holds the further formulas here; only the missing SetSelectMode call
    // differs, so their absence comes from the mode.
    ASSERT_TRUE(Open(Normal));
    EXPECT_EQ(FindRow(Normal.GetAllList(), L"甲主图"), -1);
    Normal.DestroyWindow();
}

}  // namespace
