// CDlgOpenWorksheet: lists the pages the user can open (his own pages, then the system
// pages with his copy in place of a changed one; hidden pages never) and hands the chosen
// page's name back; "恢复默认" throws the user's changes to a system page away.
// CDlgRestoreWkSpace: the system pages with check boxes; "恢复" puts every ticked one back
// to its system version and hands back the active page's name when it was among them, so
// that the frame opens it again. Neither opens a page itself. UI thread only.
#pragma once

#include "app/CfmManager.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/ListBoxEx.h"

#include <vector>

class CDlgOpenWorksheet : public CDialogEx {
    DECLARE_DYNAMIC(CDlgOpenWorksheet)
public:
    enum { IDD = 174, IDC_LIST = 1154, IDC_BTN_RESTORE = 1129 };
    enum { kKindSystemPage = 10, kKindUserPage = 11 };

    explicit CDlgOpenWorksheet(CWnd* pParent = NULL);

    // After IDOK: the chosen page (both empty when it was not found).
    const CString& GetCfmName() const { return m_StrCfmName; }
    const CString& GetCfmShowName() const { return m_StrCfmShowName; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg void OnSelChange();
    afx_msg void OnDblClk();
    afx_msg void OnRestoreDefault();
    DECLARE_MESSAGE_MAP()

    void FillList();
    // The page of the selected entry; false with no selection or a text that names no page.
    bool GetSelectedCfm(T_CfmFileInfo& Info) const;
    void UpdateRestoreButton();
    void OnAccept(bool bFromOk);

    CListBoxEx m_List;
    std::vector<CString> m_aNames;  // the page name of each entry (the list shows display names)
    CString m_StrCfmName;
    CString m_StrCfmShowName;
};

class CDlgRestoreWkSpace : public CDialogEx {
    DECLARE_DYNAMIC(CDlgRestoreWkSpace)
public:
    enum { IDD = 574, IDC_LIST = 1546 };

    explicit CDlgRestoreWkSpace(CWnd* pParent = NULL);

    // After IDOK: the active page when it was restored (to be opened again), else empty.
    const CString& GetReopenCfmName() const { return m_ReopenCfm.m_StrName; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

    // The main frame's active page shows the page of that name.
    virtual bool IsActivePage(const CString& StrName) const;

    CListCtrl m_List;
    std::vector<T_CfmFileInfo> m_aCfms;  // the rows' records (item data: the index)
    T_CfmFileInfo m_ReopenCfm;
};
