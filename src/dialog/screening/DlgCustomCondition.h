// CDlgCustomCondition: "定制条件", the editor of one condition of the custom stock pick: a
// comparison ("小于", "等于", "大于") and a value for the field whose name and unit it shows.
// The caller sets it up with a condition, runs it modally and on IDOK reads the condition back.
#pragma once

#include "afx.h"
#include "app/SelectStockStruct.h"
#include "ctrlpack/DialogEx.h"

class CDlgCustomCondition : public CDialogEx {
    DECLARE_DYNAMIC(CDlgCustomCondition)
public:
    enum { IDD = 524, IDC_NAME = 1322, IDC_COMPARE = 1376, IDC_VALUE = 1209, IDC_UNIT = 1377 };
    enum E_Mode { EMModify = 0, EMAdd = 1 };

    explicit CDlgCustomCondition(CWnd* pParent = nullptr);

    void Setup(int iMode, const T_CustomCdtCell& Cell, const CString& StrName, const CString& StrUnit);
    void GetCondition(T_CustomCdtCell& Cell) const { Cell = m_Cell; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int m_iMode = EMAdd;
    T_CustomCdtCell m_Cell;
    CString m_StrName, m_StrUnit;
    int m_iCompare = 0;   // position in the list: the comparison plus 1
    float m_fValue = 0;
};
