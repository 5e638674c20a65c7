// CDlgSystemSetting ("系统设置"): the container of the appearance page, with OK (apply the
// page's colours), Cancel and the two restores of the defaults. Modal, UI thread.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "ctrlpack/TabSheet.h"
#include "dialog/settings/DlgSystemFace.h"

#include <memory>

class CDlgSystemSetting : public CDialogEx {
    DECLARE_DYNAMIC(CDlgSystemSetting)
public:
    enum { IDD = 153, IDC_TAB = 1000, IDC_RESTORE_CURRENT = 1682, IDC_RESTORE_ALL = 1683 };

    explicit CDlgSystemSetting(CWnd* pParent = nullptr);

    void SetIoView(CIoViewBase* pView) { m_pFace->SetIoView(pView); }
    CDlgSystemFace& GetFacePage() { return *m_pFace; }
    // A page of a kind of its own (tests); the dialog owns it.
    void SetFacePage(CDlgSystemFace* pPage);
    CTabSheet& GetTabSheet() { return m_TabSheet; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnRestoreCurrent();
    afx_msg void OnRestoreAll();
    DECLARE_MESSAGE_MAP()

    CTabSheet m_TabSheet;
    std::unique_ptr<CDlgSystemFace> m_pFace;
};
