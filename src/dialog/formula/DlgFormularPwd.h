// CDlgFormularPwd: asks for the password of a protected formula. It only collects the
// text; the caller compares it with the formula (CFormularContent::CheckPassword) and, on
// a mismatch, toasts "密码错误!" and abandons what it was doing. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

class CFormularContent;

class CDlgFormularPwd : public CDialogEx {
    DECLARE_DYNAMIC(CDlgFormularPwd)
public:
    enum { IDD = 473, IDC_PASSWORD = 1209, IDC_LABEL = 1542 };

    explicit CDlgFormularPwd(CWnd* pParent = nullptr);

    // The text confirmed with OK; empty after Cancel.
    CString GetPassword() const { return m_StrConfirmed; }

    // Runs the dialog and checks the answer against the formula's password: true when it
    // matches; false after Cancel (silently) or a wrong password (toast "密码错误!").
    static bool AskAndCheck(const CFormularContent& Content);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_StrEdit;
    CString m_StrConfirmed;
};
