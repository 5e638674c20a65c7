// CDialogEDITZBGSHS ("函数"): the modal function chooser of the formula editor. A tree shows
// every function twice, once in the sorted list "所有函数" and once under its category;
// the help text of the selection shows beside it. OK (also a double click or Enter on a
// function) returns the chosen function's caption. UI thread only.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/RichEditFormular.h"

class CDialogEDITZBGSHS : public CDialogEx {
    DECLARE_DYNAMIC(CDialogEDITZBGSHS)
public:
    enum { IDD = 183, IDC_TREE = 1141, IDC_HELP_TEXT = 1126 };

    explicit CDialogEDITZBGSHS(CWnd* pParent = nullptr);
    // The table shown (default: the program's, GetDataFunc); set before DoModal.
    void SetTable(const dataFunc* pFuncs, int iCount)
    {
        m_pFuncs = pFuncs;
        m_iCount = iCount;
    }

    // The caption of the function chosen, after IDOK.
    CString m_StrSelectedCaption;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeReturn(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()

    void ChooseIfEnabled();

    const dataFunc* m_pFuncs;
    int m_iCount;
    CString m_StrHelp;
    HTREEITEM m_hSelected = nullptr;
    CTreeCtrl m_Tree;
};
