// CDlgSetMerch: the column-scheme page. Works on a copy of every column scheme of the report
// scheme service (pick a scheme, choose and order its columns, set widths and the fixed
// count, create and delete schemes) and hands the whole copy back on OK; Cancel, Escape or
// the close box leave the service's schemes as they were. Every list keeps the stored names
// of its entries beside the texts it shows, so nothing is converted back from the display.
// CDlgAddGroupName: the name of a new scheme. UI thread only.
#pragma once

#include "afxcmn.h"
#include "centerhub/ReportScheme.h"
#include "ctrlpack/DialogEx.h"

class CDlgAddGroupName : public CDialogEx {
    DECLARE_DYNAMIC(CDlgAddGroupName)
public:
    enum { IDD = 894, IDC_EDIT_NAME = 1097, IDC_LABEL = 1322 };

    explicit CDlgAddGroupName(CWnd* pParent = NULL);

    void SetExistingNames(const CStringArray& aNames) { m_aRefused.Copy(aNames); }
    // The entered name after IDOK, without surrounding blanks.
    const CString& GetName() const { return m_StrName; }

    int m_bColumnNameMode = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CStringArray m_aRefused;
    CString m_StrName;
};

class CDlgSetMerch : public CDialogEx {
    DECLARE_DYNAMIC(CDlgSetMerch)
public:
    enum {
        IDD = 158,
        IDC_COMBO = 1262,
        IDC_BTN_NEW = 1912,
        IDC_BTN_DELETE_SCHEME = 1911,
        IDC_LIST_AVAILABLE = 1051,
        IDC_LIST_CHOSEN = 1100,
        IDC_BTN_ADD = 1104,
        IDC_BTN_REMOVE = 1029,
        IDC_BTN_UP = 1107,
        IDC_BTN_DOWN = 1108,
        IDC_EDIT_WIDTH = 1910,
        IDC_SPIN_WIDTH = 1149,
        IDC_EDIT_FIXED = 1151,
        IDC_SPIN_FIXED = 1152,
    };
    enum { kMaxWidth = 500, kMaxFixed = 67, kEmptySchemeWidth = 70, kFirstUserSchemeId = 22 };

    explicit CDlgSetMerch(CWnd* pParent = NULL);

    void SetSchemeLocked(int iLocked) { m_iLocked = iLocked; }
    // Refills lists, width and fixed count for the scheme selected in the combo.
    void FillHeadLists();

    // The page's copy of the schemes and the combo's stored names (tests read them).
    const HeadNodeMap& GetSchemes() const { return m_mapSchemes; }
    const CStringArray& GetComboNames() const { return m_aComboNames; }
    int GetReportType() const { return m_iReportType; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnAddColumns();
    afx_msg void OnRemoveColumns();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnNewScheme();
    afx_msg void OnDeleteScheme();
    afx_msg void OnDeltaPosWidth(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelChangeChosen();
    afx_msg void OnChangeWidth();
    afx_msg void OnChangeFixed();
    afx_msg void OnSelChangeCombo();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    // The report type of the frame's active list; -1 when the active view shows none.
    virtual int FindActiveReportType() const;
    // The name of a new scheme (IDOK) through CDlgAddGroupName.
    virtual INT_PTR AskSchemeName(const CStringArray& aRefused, CString& StrName);

    // The display name of the report type's scheme; empty past the report types.
    static CString GetReportTypeSchemeName(int iReportType);
    static CString DisplayOf(const CString& StrName);
    void FillSchemeCombo(const CString& StrPreferred);
    // The current scheme's stored name; false without one.
    bool GetCurrentScheme(CString& StrName) const;
    T_HeadNode* CurrentScheme();
    void MoveColumn(int iStep);

    CSpinButtonCtrl m_SpinFixed;
    CSpinButtonCtrl m_SpinWidth;
    CListBox m_ListAvailable;
    CListBox m_ListChosen;
    CComboBox m_Combo;
    UINT m_uiWidth = 0;
    int m_iFixCount = 0;
    int m_iLocked = 0;
    int m_iReportType = 1;
    HeadNodeMap m_mapSchemes;
    CStringArray m_aComboNames;
    CStringArray m_aAvailableNames;  // the stored names of the available list's entries
    bool m_bFilling = false;
};
