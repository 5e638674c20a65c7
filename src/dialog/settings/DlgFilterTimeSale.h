// CDlgFilterTimeSale ("设置过滤值"): asks for the volume threshold of the minute tick query. The
// caller sets the value, runs DoModal and reads the value back after IDOK. OK takes only a full
// non-negative decimal number ("0", "100", "12.5"); anything else shows "请输入正确的数字" and
// the dialog stays open. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgFilterTimeSale : public CDialogEx {
    DECLARE_DYNCREATE(CDlgFilterTimeSale)
public:
    enum { IDD = 761, IDC_EDIT_VALUE = 1883, IDC_STATIC_LABEL = 1884 };

    explicit CDlgFilterTimeSale(CWnd* pParent = nullptr);
    ~CDlgFilterTimeSale() override;

    void SetFilterValue(float fValue) { m_fFilterValue = fValue; }
    float GetFilterValue() const { return m_fFilterValue; }

    // A threshold text: digits, optionally a dot and more digits, nothing else (no sign, no
    // blank). False leaves fValue alone.
    static bool ParseFilterValue(const CString& StrText, float& fValue);
    // The text the edits show for a threshold ("0", "100", "12.5").
    static CString FormatFilterValue(float fValue);

    float m_fFilterValue = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
