// CDlgName: asks for a name under the caller's title. OK closes the dialog only when the name
// is not empty; the caller reads the name after IDOK. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgName : public CDialogEx {
    DECLARE_DYNCREATE(CDlgName)
public:
    enum { IDD = 846, IDC_EDIT_NAME = 1209 };

    explicit CDlgName(CWnd* pParent = NULL);
    ~CDlgName() override;

    // The window's title; set before DoModal.
    void SetTitleText(const CString& StrTitle) { m_StrTitle = StrTitle; }
    // The name typed (as typed) after IDOK.
    const CString& GetName() const { return m_StrName; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrTitle;
    CString m_StrName;
};
