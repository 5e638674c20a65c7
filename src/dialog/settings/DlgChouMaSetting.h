// CDlgChouMaSetting: edits a copy of the chip-distribution settings: the decay coefficient
// (0.1 to 10), the turnover rate used without share capital (in per cent, below 99.9) and
// the two period lists (bars, 1 to 999, separated by commas or blanks). OK refuses an entry
// out of range with a message box and keeps the dialog open; the lists come back sorted,
// each period once, after the leading 0. The algorithm and the bucket count are kept.
// UI thread only.
#pragma once

#include "common/ChouMaParam.h"
#include "ctrlpack/DialogEx.h"

#include <vector>

class CDlgChouMaSetting : public CDialogEx {
    DECLARE_DYNCREATE(CDlgChouMaSetting)
public:
    enum {
        IDD = 414,
        IDC_EDIT_RATIO = 1001,
        IDC_EDIT_RATE = 1002,
        IDC_EDIT_LONG_TERM = 1003,
        IDC_EDIT_RECENT = 1004,
        kMaxPeriod = 999,
    };

    explicit CDlgChouMaSetting(CWnd* pParent = nullptr);
    ~CDlgChouMaSetting() override;

    T_ChouMaParam m_Param;  // the starting record; the edited one after IDOK

    // "5,10,20" (the leading 0 left out) and back; false for an entry that is no period.
    static CString FormatPeriods(const std::vector<int>& aPeriods);
    static bool ParsePeriods(const CString& StrText, std::vector<int>& aPeriods);
    // The refusal of an entry (a message box); a seam for tests.
    virtual void ShowRefusal(const CString& StrText);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()
};
