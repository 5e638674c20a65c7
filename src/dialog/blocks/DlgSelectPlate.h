// CDlgSelectPlate: "选择板块", the choice of one set of merchandise: a whole market (tab
// "全部市场"), a user block ("自定义板块") or a block of a block collection (a tab each). OK or a
// double click hands back the tab, the id (market id, -2 for a user block, the block id), the
// name and a copy of the merchandise. Enter and Escape do not end it. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

#include <map>

class CMerch;

class CDlgSelectPlate : public CDialogEx {
    DECLARE_DYNAMIC(CDlgSelectPlate)
public:
    enum { IDD = 847, IDC_TAB = 1000, IDC_LIST = 1048, kUserBlockId = -2 };

    explicit CDlgSelectPlate(CWnd* pParent = nullptr);

    // Every block collection gets a tab (else only the first one that shows).
    void SetShowAllCollections(int iShow) { m_iShowAllCollections = iShow; }

    // The results, valid after IDOK (callers may preset them; the dialog does not read them).
    int m_iChosenTab = 0;
    int m_iChosenId = -1;
    CString m_StrChosenName;
    CArray<CMerch*, CMerch*> m_aChosenMerchs;

    CTabCtrl& GetTab() { return m_Tab; }
    CListCtrl& GetList() { return m_List; }
    void FillList();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    int m_iShowAllCollections = 0;
    std::map<int, CString> m_mapRowNames;  // user-block rows: row -> stored name
    CTabCtrl m_Tab;
    CListCtrl m_List;
    CImageList m_ImageList;
};
