// CDlgRemoveFromBlock: for one merchandise, the user blocks that hold it, with check boxes;
// OK gives the ticked blocks' stored names (the rows show them converted to the interface's
// script). Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

class CMerch;

class CDlgRemoveFromBlock : public CDialogEx {
    DECLARE_DYNAMIC(CDlgRemoveFromBlock)
public:
    enum { IDD = 511, IDC_LIST = 1048, IDC_HINT = 869, IDC_TICK_ALL = 1129, IDC_TICK_NONE = 1130 };

    explicit CDlgRemoveFromBlock(CWnd* pParent = nullptr);

    // Runs the dialog for the merchandise: 1 with the ticked blocks' stored names in aNames,
    // else 0. No merchandise: 0 at once.
    static int SelectBlocks(CMerch* pMerch, CStringArray& aNames);

    void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
    const CStringArray& GetChosenNames() const { return m_aChosenNames; }
    CListCtrl& GetList() { return m_List; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Rows of the user blocks holding the merchandise: their count, -1 without a store.
    int FillList();
    afx_msg void OnTickAll();
    afx_msg void OnTickNone();
    DECLARE_MESSAGE_MAP()

    CMerch* m_pMerch = nullptr;
    CStringArray m_aChosenNames;
    CStringArray m_aRowNames;  // stored names; a row's item data indexes it
    CListCtrl m_List;
    CImageList m_ImageList;
};
