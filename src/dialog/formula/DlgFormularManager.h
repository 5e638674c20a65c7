// CDlgFormularManager: the formula manager. The user browses the formulas of the indicator
// library (all, by group, system, user), creates, modifies, deletes or restores them,
// marks indicators as often used, searches, and imports and exports user formulas.
//
// The dialog stores nothing itself: every change goes into the library's stores (system,
// modified copies of system formulas, user). After each change the views of the main
// frame hear what changed (OnVDataFormulaChanged with an E_FormulaUpdateType), the
// user-block subject is told and the keyboard spirit's formula hot keys follow.
//
// In selection mode (the K-line view's "请选择主图指标") only the All list shows, without
// the sub-chart formulas, and OK returns the chosen formula.
//
// Export writes one user formula as a scrambled group file (".xml"); import reads such a
// file (scrambled or plain) or a single-formula file (".exp") into the user store.
// UI thread only.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

#include <string>

class CFormulaLib;
class CFormularContent;
class CHotKey;

// What the views are told after a formula changed (OnVDataFormulaChanged).
enum E_FormulaUpdateType {
    EFUTParamChanged = 1,       // a technical indicator's parameters changed
    EFUTIndexChanged = 2,       // a technical indicator changed or was restored
    EFUTIndexRemoved = 3,       // a technical indicator was deleted or renamed
    EFUTClrKLineChanged = 4,
    EFUTClrKLineRemoved = 5,
    EFUTCdtChoseChanged = 6,
    EFUTCdtChoseRemoved = 7,
    EFUTTradeChoseChanged = 8,
    EFUTTradeChoseRemoved = 9,
};

class CDlgFormularManager : public CDialogEx {
    DECLARE_DYNAMIC(CDlgFormularManager)
public:
    enum { IDD = 471, IDB_IMAGES = 472 };
    enum {
        IDC_RADIO_ALL = 1316, IDC_RADIO_GROUP = 1317, IDC_RADIO_SYSTEM = 1318, IDC_RADIO_USER = 1319,
        IDC_LIST_ALL = 1051, IDC_LIST_USER = 1052, IDC_TREE_GROUP = 1320, IDC_TREE_SYSTEM = 1321,
        IDC_NEW = 1129, IDC_MODIFY = 1138, IDC_DELETE = 1029, IDC_OFTEN = 1030, IDC_IMPORT = 10351,
        IDC_EXPORT = 1034, IDC_SEARCH = 1035,
    };
    // The new-formula menu's commands: indicator, screening, trading, coloured K-line.
    enum { ID_NEW_INDEX = 123, ID_NEW_CDTCHOSE = 124, ID_NEW_TRADECHOSE = 125, ID_NEW_CLRKLINE = 126 };
    enum { kPaneAll = 0, kPaneGroup = 1, kPaneSystem = 2, kPaneUser = 3, kPaneCount = 4 };
    // Item data of a tree's group and subgroup nodes (a formula pointer is neither).
    enum { kNodeGroup = 1, kNodeSubgroup = 2 };

    explicit CDlgFormularManager(CWnd* pParent = nullptr);
    ~CDlgFormularManager() override;

    // Before DoModal: the K-line view's choice of a main-chart formula.
    void SetSelectMode() { m_bSelectMode = TRUE; }
    BOOL IsSelectMode() const { return m_bSelectMode; }
    // After OK in selection mode: the formula of the selected row, else null (the library's).
    CFormularContent* GetSelectedFormula() const { return m_pSelectedFormula; }

    // Refills the four panes (All, Group, System, User) and focuses the current one.
    void RefreshAll();
    void ShowPane(int iPane);
    int GetCurrentPane() const { return m_iCurrentPane; }
    // The formula selected in the current pane; null for none, a group or a subgroup.
    CFormularContent* GetCurrentSelection() const;
    // The name the pane selects after its next refill.
    void SetRememberedName(int iPane, const CString& StrName);
    const CString& GetRememberedName(int iPane) const { return m_aStrRemembered[iPane]; }

    // ---- what the buttons do
    void NewFormula(int iKind);
    void ModifySelection();
    void DeleteSelection();
    void ToggleOften();
    void SearchAllList();
    // A click on the column header iColumn of list 1051 or 1052.
    void SortList(CListCtrl& List, int iColumn);

    // ---- files
    afx_msg void OnBtnExport();
    afx_msg void OnBtnImport();
    // Writes the group file of a user formula (plain; export scrambles it afterwards). A
    // formula the user store does not hold, or a file that cannot be written, is reported
    // by a message box; false then.
    bool ExportFormulaFile(const CString& StrPath, CFormularContent* pFormula);
    // Reads a chosen file by its extension ("xml" group file, "exp" single formula; the
    // test is case-sensitive) through a working copy, and toasts the outcome. Returns 1
    // when a formula was added, 0 when the parse failed, -1 when nothing was tried (other
    // extension, unreadable or undecodable file).
    int ImportFormulaFile(const CString& StrPath);
    bool ImportSingleFormulaFile(const CString& StrPath);
    bool ImportGroupFormulaFile(const CString& StrPath);

    // ---- the panes (for the frame's tests and the pictures)
    CListCtrl& GetAllList() { return m_ListAll; }
    CListCtrl& GetUserList() { return m_ListUser; }
    CTreeCtrl& GetGroupTree() { return m_TreeGroup; }
    CTreeCtrl& GetSystemTree() { return m_TreeSystem; }

    // The row text without its trailing "[常用]" and "[已修改]" tags.
    static CString StripTags(const CString& StrText);
    // The image of a formula in the strip of bitmap 472.
    static int FormulaImage(int iKind, bool bUser, bool bProtected);
    // The view notification for a formula kind: removed (3, 5, 7, 9) or changed (2, 4, 6, 8).
    static int RemovedUpdateType(int iKind);
    static int ChangedUpdateType(int iKind);

    // The title bar, frame and client colours the editor of a new formula opens with.
    static void ApplyNewFormulaEditorColours(CDialogEx& Editor);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnRadioAll();
    afx_msg void OnRadioGroup();
    afx_msg void OnRadioSystem();
    afx_msg void OnRadioUser();
    afx_msg void OnBtnNew();
    afx_msg void OnNewCommand(UINT nId);
    afx_msg void OnBtnModify();
    afx_msg void OnBtnDelete();
    afx_msg void OnBtnOften();
    afx_msg void OnBtnSearch();
    afx_msg void OnListColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUserListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // ---- what the manager asks of others (the tests put their own in place)
    // Runs the formula editor on a copy of Content; on IDOK Result holds the edited copy
    // and the two flags say whether the formula or only its parameters changed.
    virtual INT_PTR RunEditor(const CFormularContent& Content, BYTE bEditExisting, BYTE bNameEditable,
                              CFormularContent& Result, bool& bFormulaChanged, bool& bParamChanged);
    // The password dialog: false when cancelled.
    virtual bool AskPassword(CString& StrPassword);
    // The search dialog: false when cancelled.
    virtual bool AskKeyword(CString& StrKeyword);
    // A yes/no question (IDYES or IDNO).
    virtual int AskQuestion(const CString& StrText);
    // The file dialogs: false when cancelled.
    virtual bool AskSavePath(const CString& StrName, CString& StrPath);
    virtual bool AskOpenPath(CString& StrPath);
    // The main frame's views hear the change.
    virtual void NotifyFormulaChanged(int iUpdateType, const CString& StrName);
    // The user-block subject hears that formulas changed.
    virtual void NotifyUserBlocks();
    // The keyboard spirit's table (the main frame's); null when there is none.
    virtual CArray<CHotKey, const CHotKey&>* GetHotKeyTable();

private:
    void FillList(CListCtrl& List, bool bAll, int iPane);
    void AppendRows(CListCtrl& List, int iKind, bool bSystem, int iPane, int& iMatch);
    // Selection mode: the library's further formulas meant for the main chart.
    void AppendFurtherRows(CListCtrl& List, int iPane, int& iMatch);
    void FillTree(CTreeCtrl& Tree, bool bWithUser, int iPane);
    void UpdateButtonsForList(CListCtrl& List);
    void UpdateButtonsForTree(CTreeCtrl& Tree);
    void UpdateButtonsFor(CFormularContent* pFormula, bool bSearch);
    void EnableCommandButtons(BOOL bEnable);
    void EnableButton(UINT nId, BOOL bEnable);
    CWnd* PaneControl(int iPane);
    // The password check before deleting or exporting a protected formula.
    bool CheckPasswordOf(const CFormularContent& Content);
    // Adds a copy to the user store under its kind's group (made when missing, with a
    // default subgroup when it has none). False when nothing was stored.
    bool AddToUserStore(const CFormularContent& Content);
    void AddHotKey(const CFormularContent& Content);
    void RemoveHotKey(const CString& StrName);
    // The text a row or leaf shows and whether it matches the pane's remembered name.
    CString RowText(const CFormularContent& Shown, bool bModified) const;
    bool MatchesRemembered(int iPane, const CString& StrText) const;
    static CFormularContent* FormulaOfData(DWORD_PTR dwData);
    // A working copy of a chosen file in the temporary folder; empty on failure.
    static CString MakeWorkingCopy(const CString& StrPath);

    CFormulaLib* m_pLib = nullptr;
    int m_iCurrentPane = kPaneAll;
    CString m_aStrRemembered[kPaneCount];
    CImageList m_Images;
    CListCtrl m_ListAll;
    CListCtrl m_ListUser;
    CTreeCtrl m_TreeGroup;
    CTreeCtrl m_TreeSystem;
    BOOL m_bSelectMode = FALSE;
    CFormularContent* m_pSelectedFormula = nullptr;
};
