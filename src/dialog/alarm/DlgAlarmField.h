// "预警设置": one value for the alarm setting page, either a positive number under the
// caller's label or a merchandise typed as a code with the keyboard spirit's candidates.
// Modal, UI thread.
#pragma once

#include "afx.h"
#include "ctrlpack/FloatEdit.h"

class CMerch;

class CDlgAlarmField : public CDialog {
public:
    enum { IDD = 538, IDC_LABEL = 1203, IDC_VALUE = 1209, IDC_CODE = 1210 };
    enum { kModeValue = 0, kModeMerch = 1 };

    explicit CDlgAlarmField(CWnd* pParent = nullptr);

    void SetField(int iMode, const CString& StrLabel);
    void SetValue(float fValue) { m_fValue = fValue; }
    float GetValue() const { return m_fValue; }
    CMerch* GetMerch() const { return m_pMerch; }
    int GetMode() const { return m_iMode; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnHotKeyChosen(WPARAM wParam, LPARAM lParam);
    // Opened from the skinned setting page: the same skinned client colours.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void OnCodeTyped();
    void ReadControls();

    CFloatEdit m_EditValue;
    int m_iMode = kModeValue;
    CString m_StrLabel;
    CString m_StrCode;
    float m_fValue = 0;
    CMerch* m_pMerch = nullptr;
    bool m_bReady = false;
};
