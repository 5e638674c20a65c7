// The formula manager with its outside calls recorded or answered by the test: the editor,
// the password and search dialogs, the question box, the file dialogs, the views'
// notifications, the user-block subject and the keyboard spirit's table; toasts recorded.
#pragma once

#include "afx.h"
#include "app/AppServices.h"
#include "commonlib/HotKey.h"
#include "dialog/formula/DlgFormularManager.h"
#include "indicalc/FormulaLib.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fmtest {

// Each override stands in for a dialog or an outside call, so a test scripts the answers first and
// then drives the real manager code. With nothing scripted, the editor, password, keyword and path
// hooks act as if cancelled, while questions are answered with IDYES.
class CTestManager : public CDlgFormularManager {
public:
    using Editor = std::function<INT_PTR(const CFormularContent& In, BYTE bExisting, BYTE bNameEditable,
                                         CFormularContent& Out, bool& bFormula, bool& bParam)>;
    // When empty, RunEditor still counts the run but returns IDCANCEL and leaves Out and both
    // flags untouched.
    Editor fnEditor;
    int iEditorRuns = 0;
    std::deque<std::optional<CString>> aPasswords;  // nullopt: cancelled
    int iPasswordAsks = 0;
    std::optional<CString> keyword;
    std::vector<std::wstring> aQuestions;
    int iAnswer = IDYES;
    // An empty path makes AskSavePath and AskOpenPath return false, which stands for a cancelled
    // file dialog.
    CString StrSavePath, StrOpenPath;
    std::vector<std::pair<int, std::wstring>> aNotes;
    int iUserBlockNotes = 0;
    // The manager gets a pointer to this table from GetHotKeyTable, so what it adds or removes
    // shows up here directly.
    CArray<CHotKey, const CHotKey&> aHotKeys;

    // The result points into aHotKeys, so use it before the table changes; adding or removing
    // entries can move the elements.
    const CHotKey* FindHotKey(const CString& StrName) const
    {
        for (INT_PTR i = 0; i < aHotKeys.GetSize(); ++i)
            if (aHotKeys[i].m_eHotKeyType == EHKTIndex && aHotKeys[i].m_StrParam == StrName)
                return &aHotKeys[i];
        return nullptr;
    }
    bool HasHotKey(const CString& StrName) const
    {
        for (INT_PTR i = 0; i < aHotKeys.GetSize(); ++i)
            if (aHotKeys[i].m_eHotKeyType == EHKTIndex && aHotKeys[i].m_StrParam == StrName)
                return true;
        return false;
    }

protected:
    INT_PTR RunEditor(const CFormularContent& In, BYTE bExisting, BYTE bNameEditable, CFormularContent& Out,
                      bool& bFormula, bool& bParam) override
    {
        ++iEditorRuns;
        return fnEditor ? fnEditor(In, bExisting, bNameEditable, Out, bFormula, bParam) : IDCANCEL;
    }
    bool AskPassword(CString& StrPassword) override
    {
        ++iPasswordAsks;
        // This tests whether the optional holds a value, not whether the string is empty, so L""
        // counts as a typed password. With {nullopt, L"a"} queued, the first ask is cancelled, the
        // second gives "a" and a third is cancelled because the queue has run out.
        if (aPasswords.empty() || !aPasswords.front()) {
            if (!aPasswords.empty())
                aPasswords.pop_front();
            return false;
        }
        // The string is copied out before pop_front destroys the element that holds it.
        StrPassword = *aPasswords.front();
        aPasswords.pop_front();
        return true;
    }
    bool AskKeyword(CString& StrKeyword) override
    {
        if (!keyword)
            return false;
        StrKeyword = *keyword;
        return true;
    }
    int AskQuestion(const CString& StrText) override
    {
        aQuestions.push_back(StrText.GetString());
        return iAnswer;
    }
    bool AskSavePath(const CString&, CString& StrPath) override
    {
        // StrPath is overwritten even when the result is false, so a cancelled dialog leaves it
        // empty.
        StrPath = StrSavePath;
        return !StrPath.IsEmpty();
    }
    bool AskOpenPath(CString& StrPath) override
    {
        StrPath = StrOpenPath;
        return !StrPath.IsEmpty();
    }
    void NotifyFormulaChanged(int iType, const CString& StrName) override
    {
        aNotes.emplace_back(iType, StrName.GetString());
    }
    void NotifyUserBlocks() override { ++iUserBlockNotes; }
    CArray<CHotKey, const CHotKey&>* GetHotKeyTable() override { return &aHotKeys; }
};

// A formula of a kind with a one-line text.
inline CFormularContent MakeFormula(const CString& StrName, int iKind, const CString& StrText = L"A:CLOSE;")
{
    // InitNew runs first so that the assignments below have the last word; bNew in particular must
    // end up FALSE for a formula that counts as already stored.
    CFormularContent c;
    c.InitNew();
    c.bNew = FALSE;
    c.name = StrName;
    c.m_eFormularType = iKind;
    c.formular = StrText;
    c.descripion = StrName + L" 说明";
    return c;
}

// Puts a formula into the user store under its kind's group (made when missing).
inline CFormularContent* AddUserFormula(const CFormularContent& c)
{
    // The group is made before Add so that the formula has a place to go. A kind outside the three
    // named cases falls into the coloured K-line group.
    CIndexContentXml* pUser = CFormulaLib::instance()->m_pUserIndex;
    switch (c.m_eFormularType) {
    case EFTNormal: pUser->NewGroupNormal(); break;
    case EFTCdtChose: pUser->NewGroupCdtChose(); break;
    case EFTTradeChose: pUser->NewGroupTradeChose(); break;
    default: pUser->NewGroupClrKLine(); break;
    }
    if (!pUser->Add(CString(), CString(), c))
        return nullptr;
    // The pointer comes from the store's own entry, looked up by name, so a test can inspect what
    // the manager changes there. Null means that Add refused the formula.
    return pUser->Get(c.name)->pContent;
}

// The row of a list whose name (tags removed) is StrName; -1 when none.
inline int FindRow(CListCtrl& List, const CString& StrName)
{
    for (int i = 0; i < List.GetItemCount(); ++i)
        if (CDlgFormularManager::StripTags(List.GetItemText(i, 0)) == StrName)
            return i;
    return -1;
}

// Unlike FindRow, which stops at the first match, this goes through the whole list, so it can show
// that a name is listed twice or not at all.
inline int CountRows(CListCtrl& List, const CString& StrName)
{
    int n = 0;
    for (int i = 0; i < List.GetItemCount(); ++i)
        n += CDlgFormularManager::StripTags(List.GetItemText(i, 0)) == StrName ? 1 : 0;
    return n;
}

// Old selections are cleared first, so one row at most remains selected. A negative row, such as
// FindRow's -1, just clears the list.
inline void SelectRow(CListCtrl& List, int iRow)
{
    for (int i = 0; i < List.GetItemCount(); ++i)
        List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (iRow >= 0)
        List.SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Selects StrName in the pane's list (All or User); false when it is not listed.
inline bool SelectFormula(CTestManager& Dlg, int iPane, const CString& StrName)
{
    // The pane is shown before its list is searched. If the name is missing, SelectRow gets -1 and
    // no earlier selection stays behind to mislead the test.
    Dlg.ShowPane(iPane);
    CListCtrl& List = iPane == CDlgFormularManager::kPaneUser ? Dlg.GetUserList() : Dlg.GetAllList();
    const int i = FindRow(List, StrName);
    SelectRow(List, i);
    return i >= 0;
}

inline CString ButtonText(CDialog& Dlg, int id)
{
    CString Str;
    if (CWnd* p = Dlg.GetDlgItem(id))
        p->GetWindowText(Str);
    return Str;
}

// A missing control counts as disabled, so a false result alone does not prove that the button
// exists.
inline bool ButtonEnabled(CDialog& Dlg, int id)
{
    CWnd* p = Dlg.GetDlgItem(id);
    return p && p->IsWindowEnabled();
}

// The library fresh from its built-in formulas, kept in memory (or in `folder`).
struct LibraryFixture : ::testing::Test {
    CWinApp app{L"vexatest"};
    std::vector<std::wstring> aToasts;
    app_services::ToastSink oldToasts;

    void SetUp() override
    {
        // The folder is set and the old instance dropped before the test asks for the library, so
        // the next instance() starts afresh under this setting.
        CFormulaLib::SetStoreFolder(L"");
        CFormulaLib::DelInstance();
        oldToasts = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            for (auto& t : texts)
                aToasts.push_back(t);
        });
    }
    void TearDown() override
    {
        // The sink set in SetUp captures this fixture, so the old one must be back before the
        // fixture is destroyed.
        app_services::SetToastSink(oldToasts);
        CFormulaLib::DelInstance();
    }
    CFormulaLib* Lib() { return CFormulaLib::instance(); }
    bool Toasted(const std::wstring& text) const
    {
        for (const auto& t : aToasts)
            if (t == text)
                return true;
        return false;
    }
    // Opens the manager modeless (no parent), as DoModal would initialise it.
    static bool Open(CTestManager& Dlg) { return Dlg.Create(CDlgFormularManager::IDD, nullptr) != FALSE; }
};

}  // namespace fmtest
