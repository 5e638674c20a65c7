// CDlgChouMaSetting ("筹码分布设置"): edits a working copy of the chip-distribution settings,
// taken from the current ones when it opens: the cost algorithm, the history turnover decay
// coefficient (0.1 to 10), the turnover rate used without circulating shares (in per cent,
// 0 to 99.9) and the far-term and near-term period lists (one tab each; periods 1 to 600 are
// added in order, each once, and deleted by selection). OK refuses a number out of range with
// a toast and the focus on its edit; the caller applies the copy after IDOK. UI thread only.
#pragma once

#include "common/ChouMaParam.h"
#include "ctrlpack/DialogEx.h"

#include <vector>

class CDlgChouMaSetting : public CDialogEx {
    DECLARE_DYNCREATE(CDlgChouMaSetting)
public:
    enum {
        IDD = 516,
        IDC_TAB = 1000,
        IDC_DELETE = 1029,
        IDC_LIST = 1048,
        IDC_BUTTON_ADD = 1104,
        IDC_RADIO_AVERAGE = 1349,
        IDC_RADIO_TRIANGLE = 1350,
        IDC_EDIT_RATIO = 1351,
        IDC_EDIT_RATE = 1352,
        IDC_EDIT_PERIOD = 1353,
        kMinPeriod = 1,
        kMaxPeriod = 600,
    };

    explicit CDlgChouMaSetting(CWnd* pParent = nullptr);
    ~CDlgChouMaSetting() override;

    T_ChouMaParam m_Param;  // the working copy: the current settings once open, the edited ones after IDOK

    // The list the chosen tab edits (0 far-term, 1 near-term).
    std::vector<int>& GetTabPeriods();
    // A refusal: the text as a toast, then the focus on the control with its text selected.
    void ShowInputTip(const CString& StrText, CWnd* pControl);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAddPeriod();
    afx_msg void OnDeletePeriod();
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void FillPeriodList();
};
