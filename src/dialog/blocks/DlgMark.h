// The mark dialogs: the mark manager lists marked merchandise by the ticked mark types and
// changes, removes or files the marks of the ticked rows; the text editor edits one
// merchandise's text mark. Both modal, UI thread only.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/blocks/MarkManager.h"

#include <vector>

class CMerch;

// Shows the text in a toast (when there is one) and gives the control the focus with all its
// text selected (when given).
void PromptAndFocus(const CString& StrText, CWnd* pControl);

// The commands of the mark menus.
enum {
    kMarkCmdRemove = 46012,
    kMarkCmdText = 46013,
    kMarkCmdFirstNumber = 46014,  // 46014 .. 46019: marks ① .. ⑥
    kMarkCmdLastNumber = 46019,
    kMarkCmdManager = 46020,
};

class CDlgMarkText : public CDialogEx {
    DECLARE_DYNAMIC(CDlgMarkText)
public:
    enum { IDD = 528, IDC_TEXT = 1209, IDC_DELETE = 1029 };
    static constexpr int kMaxTextLength = 2048;

    explicit CDlgMarkText(CWnd* pParent = nullptr);
    void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
    // After IDOK: the store's answer when a text was stored (1), 0 when the mark was deleted.
    int GetMarkResult() const { return m_iResult; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDeleteMark();
    DECLARE_MESSAGE_MAP()

    CMerch* m_pMerch = nullptr;
    int m_iResult = 0;
};

class CDlgMarkManager : public CDialogEx {
    DECLARE_DYNAMIC(CDlgMarkManager)
public:
    enum {
        IDD = 529,
        IDC_LIST = 1048,
        IDC_TYPE_TEXT = 1434,
        IDC_TYPE_1 = 1114,
        IDC_TYPE_2 = 1115,
        IDC_TYPE_3 = 1116,
        IDC_TYPE_4 = 1438,
        IDC_TYPE_5 = 1439,
        IDC_TYPE_6 = 1441,
        IDC_ADD_TO_BLOCK = 1129,
        IDC_CHANGE_MARK = 1312,
        IDC_CHECK_ALL = 1313,
        IDC_UNCHECK_ALL = 1314,
    };
    // The filter box of each mark type, by type.
    static const int kTypeBoxes[EMT_Count];

    explicit CDlgMarkManager(CWnd* pParent = nullptr);
    CListCtrl& GetList() { return m_List; }
    // The ticked rows' merchandise, top to bottom.
    std::vector<CMerch*> CollectTickedMerchs() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}  // Enter does not close the list

    // The mark command chosen from the change menu under the button; 0 when dismissed.
    virtual UINT ChooseMarkCommand();
    // The user block the ticked merchandise go into; false when none was chosen.
    virtual bool SelectBlock(CString& StrBlock);
    // Runs the text editor for one merchandise: its dialog result and GetMarkResult.
    virtual INT_PTR RunMarkText(CDlgMarkText& Dlg, CMerch* pMerch, int& iMarkResult);

    afx_msg void OnMarkTypeCheck(UINT nID);
    afx_msg void OnAddToBlock();
    afx_msg void OnChangeMark();
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    DECLARE_MESSAGE_MAP()

    void ShowMarksOfType(int eType, bool bShow);
    // Writes the row of the merchandise (appended when missing) with its mark, or the given
    // type; without a type and without a mark nothing is done (false).
    bool UpdateMarkRow(CMerch* pMerch, int eType = -1);
    void DeleteMarkRow(CMerch* pMerch);
    int FindRow(const CMerch* pMerch) const;

    CListCtrl m_List;
};
