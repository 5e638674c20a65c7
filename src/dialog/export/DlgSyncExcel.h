// "Excel同步管理": the synchronised blocks and their merchandise as a tree; a right click
// removes a block or one merchandise. Changes are handed back only on OK.
#pragma once

#include "afxcmn.h"
#include "afxdialog.h"
#include "centerhub/BlockManager.h"

class CDlgSyncExcel : public CDialog {
public:
    enum { IDD = 469, IDC_SYNC_TREE = 1315, IDC_SYNC_NOTE = 1316, kCmdRemove = 1 };

    explicit CDlgSyncExcel(CWnd* pParent = nullptr);
    ~CDlgSyncExcel() override;

    // Runs the dialog over a copy of aGiven; 1 with the edited list when OK changed it, else 0.
    int EditBlocks(const CArray<T_Block, const T_Block&>& aGiven, CArray<T_Block, const T_Block&>& aEdited);
    // Without a live view the dialog says that the workbook file alone is written.
    void SetLiveView(bool bLive) { m_bLive = bLive; }
    void SetTitleBase(const CString& StrTitle) { m_StrTitleBase = StrTitle; }

    static bool IsListChanged(const CArray<T_Block, const T_Block&>& aEdited,
                              const CArray<T_Block, const T_Block&>& aGiven);
    static bool MerchsDiffer(const CArray<CMerch*, CMerch*>& a, const CArray<CMerch*, CMerch*>& b);

    // For tests and the pop-up menu: removes what the tree item stands for.
    void RemoveItem(HTREEITEM hItem);
    const CArray<T_Block, const T_Block&>& GetBlocks() const { return m_aBlocks; }
    CTreeCtrl& GetTree() { return m_Tree; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The pop-up menu's choice at the point: the line-5 program's menu is the skinned one.
    UINT TrackRemoveMenu(CPoint ptScreen);
    // Tracks the built menu, its choice returned (tests answer it).
    virtual UINT TrackMenu(CMenu& Menu, CPoint ptScreen);
    afx_msg void OnTreeRClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillTree();
    void UpdateTitle();

    CString m_StrTitleBase;
    CArray<T_Block, const T_Block&> m_aBlocks;
    CTreeCtrl m_Tree;
    bool m_bLive = true;
};
