// "预警公式": the formulas of one formula alarm with their parameters, four at a time, each
// value held inside its formula's range as it is typed. The dialog edits the contents it is
// given; Cancel puts every value back. Modal, UI thread.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "dialog/alarm/AlarmFormularCdts.h"

#include <vector>

class CDlgAlarmFormularNew : public CDialogEx {
public:
    enum {
        IDD = 580, IDC_LABEL = 869, IDC_FORMULAS = 1047, IDC_GROUPBOX = 1650, IDC_GROUP0 = 1362, IDC_GROUP3 = 1365,
        IDC_NAME0 = 1358, IDC_RANGE0 = 1367, IDC_NOTE = 1510,
    };
    static const int kValueIds[4];

    explicit CDlgAlarmFormularNew(CWnd* pParent = nullptr);

    void SetFormulas(const T_AlarmFormularCdts::FormulaSet& aFormulas);
    T_AlarmFormularCdts::FormulaSet GetFormulas() const { return m_aFormulas; }
    const std::vector<float>& GetSavedValues() const { return m_aSaved; }
    int GetGroup() const { return m_iGroup; }

    // Shows parameters 4g+1..4g+4 of the selected formula (nothing for g outside 0..3).
    void ShowGroup(int iGroup);
    // The range text of a parameter.
    static CString RangeText(const CFormularContent& Formula, int iParam);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnSelChangeFormula();
    afx_msg void OnGroupClicked(UINT nId);
    afx_msg void OnValueChanged(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    CFormularContent* SelectedFormula() const;

    T_AlarmFormularCdts::FormulaSet m_aFormulas;  // not owned: the caller's record holds them
    std::vector<float> m_aSaved;
    CString m_aStrNames[4];
    float m_afValues[4] = {};
    CString m_aStrRanges[4];
    int m_iGroup = 0;
    bool m_bFilling = false;
};
