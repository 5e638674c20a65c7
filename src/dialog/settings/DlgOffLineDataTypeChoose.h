// CDlgOffLineDataTypeChoose ("脱机数据下载"): asks how a computation over history gets its
// data: 0 download everything anew, 1 download what the local store lacks, 2 use the local
// store only. The caller reads the choice after IDOK. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgOffLineDataTypeChoose : public CDialogEx {
    DECLARE_DYNAMIC(CDlgOffLineDataTypeChoose)
public:
    enum { IDD = 444, IDC_LABEL = 1259, IDC_ALL = 1260, IDC_INCREMENT = 1261, IDC_LOCAL = 1262 };
    enum E_DataType { EDTAll = 0, EDTIncrement = 1, EDTLocal = 2 };

    explicit CDlgOffLineDataTypeChoose(CWnd* pParent = nullptr);
    ~CDlgOffLineDataTypeChoose() override;

    // The choice (E_DataType); 0 until OK takes another.
    int GetChoice() const { return m_iDataType; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    int m_iDataType = EDTAll;
};
