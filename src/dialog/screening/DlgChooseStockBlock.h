// CDlgChooseStockBlock: "选择加入板块", the user block that screening or chart results go into;
// user blocks can be created and deleted on the way (never a server-synchronised one, never
// the last one). On IDOK the result record has kind 1 and the block's name when one was
// chosen. Modal, UI thread.
#pragma once

#include "afx.h"
#include "app/AppServices.h"
#include "centerhub/BlockManager.h"
#include "stores/BlockDesc.h"
#include "ctrlpack/DialogEx.h"

class CDlgChooseStockBlock : public CDialogEx {
    DECLARE_DYNAMIC(CDlgChooseStockBlock)
public:
    enum { IDD = 333, IDC_LIST = 1091, IDC_NEW = 1104, IDC_DELETE = 1029 };

    explicit CDlgChooseStockBlock(CWnd* pParent = nullptr);

    // Valid after IDOK: kind 1 and the name when a block was chosen; otherwise as constructed.
    T_BlockDesc m_BlockDesc;

    CListBox& GetList() { return m_List; }
    // Enabled only with more than one block and a selection (if any) that is not a server
    // block.
    void UpdateDeleteButton();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The block definition dialog: false when cancelled, else Block holds its values.
    virtual bool DefineBlock(T_Block& Block);
    // A yes/no question with a warning icon: IDYES or another answer.
    virtual int Ask(const CString& StrText, const CString& StrCaption);
    // A refusal as a toast (tests record it).
    virtual void ShowRefusal(const CString& StrText);

    afx_msg void OnNewBlock();
    afx_msg void OnDeleteBlock();
    afx_msg void OnListSelChange();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    void SelectLast();

    CKbSpiritDlgCounter m_KbCounter;
    CListBox m_List;
};
