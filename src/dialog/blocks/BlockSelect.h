// CBlockSelect: the property sheet "选择板块" in which a quote list chooses what it shows: a
// market (page "物理板块": breeds with their markets), a configured stock block (page
// "股票板块": collections with their blocks) or a user block (page "用户板块"). Only a leaf
// of a tree can be confirmed. The sheet follows the skin in force. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "afxdlgs.h"
#include "ctrlpack/PropertySheetEX.h"
#include "stores/BlockDesc.h"

class CBlockSelect;

class CDlgBlockSelect : public CPropertyPage {
    DECLARE_DYNAMIC(CDlgBlockSelect)
public:
    enum { IDD = 178, IDC_TREE = 1135 };

    CDlgBlockSelect();

    int m_iPageType = 0;  // T_BlockDesc kind: 0 markets, 4 stock blocks, 1 user blocks
    CBlockSelect* m_pSheet = nullptr;
    CTreeCtrl& GetTree() { return m_Tree; }
    // The tree afresh from the markets, the block configuration or the user-block store.
    void FillTree();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The block tree below iParentId (-1 the root), user blocks left out (krvnmain).
    void InsertTreeBlocks(int iParentId, HTREEITEM hParent);

    CTreeCtrl m_Tree;
    CImageList m_ImageList;
};

class CBlockSelect : public CPropertySheetEX {
    DECLARE_DYNAMIC(CBlockSelect)
public:
    CBlockSelect(T_BlockDesc Desc, LPCTSTR pszCaption, CWnd* pParent = nullptr, UINT iSelectPage = 0);

    // The choice after OK: kind, id and name; a stock block's merchandise; a market as block
    // pointer.
    T_BlockDesc m_BlockDesc;
    CDlgBlockSelect& GetPage(int i) { return m_aPages[i]; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // True when the selection can be taken (the choice filled in), else a toast said why.
    bool TakeSelection();

    CDlgBlockSelect m_aPages[3];
};
