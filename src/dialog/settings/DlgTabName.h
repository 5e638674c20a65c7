// CDlgTabName: asks for a tab's name. It opens with the given name fully selected, so typing
// replaces it; the caller reads the name after IDOK. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgTabName : public CDialogEx {
    DECLARE_DYNCREATE(CDlgTabName)
public:
    enum { IDD = 284, IDC_EDIT_NAME = 1097 };

    explicit CDlgTabName(CWnd* pParent = NULL);
    ~CDlgTabName() override;

    const CString& GetName() const { return m_StrName; }
    void SetName(const CString& StrName) { m_StrName = StrName; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrName;
};
