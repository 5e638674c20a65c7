// CDlgArbitrageSel: "套利商品选择", lists the stored arbitrages by name to choose one, or to
// delete stored ones. Rows hold copies, so a deletion never leaves a row on a removed
// definition. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/alarm/ArbitrageManage.h"

#include <vector>

class CDlgArbitrageSel : public CDialogEx {
    DECLARE_DYNAMIC(CDlgArbitrageSel)
public:
    enum { IDD = 566, IDC_LIST = 1481, IDC_DELETE = 4 };

    explicit CDlgArbitrageSel(CWnd* pParent = nullptr);

    // After IDOK: the chosen arbitrage (a copy owned by the dialog), else null.
    CArbitrage* GetArbitrage() { return m_pChosen; }
    CListCtrl& GetList() { return m_List; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    virtual void ShowTip(const CString& StrText);

    afx_msg void OnDelete();
    afx_msg void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void FillList();

    CListCtrl m_List;
    std::vector<CArbitrage> m_aRows;
    CArbitrage m_Chosen;
    CArbitrage* m_pChosen = nullptr;
};
