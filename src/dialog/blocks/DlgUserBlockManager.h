// CDlgUserBlockManager: the user's blocks (watch lists) in a tree and the merchandise of the
// chosen one in a list. New, renamed and deleted blocks and added and removed merchandise are
// asked of the quote server first (CBlockConfig); the local store (CUserBlockManager) and the
// controls change only when its answer agrees, and only for the request it answers. Moving
// merchandise up or down is local. Tree items show the display form of a block's name; every
// store and server call takes the stored name kept beside the item (two names may show alike).
// Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "app/AppServices.h"
#include "ctrlpack/DialogEx.h"

#include <map>

class CMerch;

class CDlgUserBlockManager : public CDialogEx {
    DECLARE_DYNAMIC(CDlgUserBlockManager)
public:
    enum {
        IDD = 173,
        IDC_TREE = 1135,
        IDC_LIST = 1153,
        IDC_ADD_GROUP = 1131,
        IDC_EDIT_GROUP = 1140,
        IDC_DEL_GROUP = 1139,
        IDC_ADD_MERCH = 1144,
        IDC_DEL_MERCH = 1146,
        IDC_MERCH_UP = 1107,
        IDC_MERCH_DOWN = 1108,
        IDC_CLOSE = 1147,
    };
    enum {
        UM_HotKeyMerch = 0x600,
        UM_SpiritClosed = 0x642,
        UM_AddMerchResp = 0x1390,
        UM_DelMerchResp = 0x1391,
        UM_Ignored = 0x1392,
        UM_AddGroupResp = 0x1393,
        UM_DelGroupResp = 0x1394,
        UM_ModGroupResp = 0x1395,
    };

    explicit CDlgUserBlockManager(CWnd* pParent = nullptr);
    ~CDlgUserBlockManager() override;

    // Rebuilds the tree from the store (the frame calls it when the user blocks changed);
    // the selected block stays selected while it exists, else the first is.
    void FillBlockTree();

    // ---- what is shown (tests read it) ----
    CTreeCtrl& GetTree() { return m_Tree; }
    CListCtrl& GetList() { return m_List; }
    // The stored name of the selected block; empty when none.
    CString GetSelectedBlockName() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnOK() override {}
    // Runs the block definition dialog; false on cancel (tests answer it).
    virtual bool RunBlockSet(bool bEdit, CString& StrName, CString& StrShortName, COLORREF& clrBlock, int& iHeadType);
    // A message to the user: a toast over the active window (tests record it).
    virtual void ShowTip(const CString& StrText);

    afx_msg void OnBtnAddGroup();
    afx_msg void OnBtnDelGroup();
    afx_msg void OnBtnEditGroup();
    afx_msg void OnBtnAddMerch();
    afx_msg void OnBtnDelMerch();
    afx_msg void OnBtnMerchUp();
    afx_msg void OnBtnMerchDown();
    afx_msg void OnBtnClose();
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnHotKeyMerch(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSpiritClosed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddGroupResp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDelGroupResp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnModGroupResp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddMerchResp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDelMerchResp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIgnoredResp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Sends a request through fnSend; remembers its id. A refusal to send (another waits)
    // is told to the user.
    template <typename F> bool SendRequest(F fnSend);
    // Whether an answer is the one this dialog waits for; a time-out is told to the user.
    bool IsMyAnswer(LPARAM lParam);
    void ShowBlock(HTREEITEM hItem);
    void UpdateGroupButtons(HTREEITEM hItem);
    HTREEITEM FindItemByShownName(const CString& StrShown) const;
    HTREEITEM FindItemByStoredName(const CString& StrStored) const;
    // The stored name kept beside a tree item; empty for none.
    CString StoredNameOf(HTREEITEM hItem) const;
    void MoveSelectedMerch(bool bUp);
    void RestoreSpiritCount();

    CTreeCtrl m_Tree;
    CListCtrl m_List;
    CImageList m_ImageList;
    CKbSpiritDlgCounter m_KbSpiritCounter;
    std::map<HTREEITEM, CString> m_mapNames;  // tree item -> stored name
    CString m_StrPendingName;
    CString m_StrPendingTarget;
    CMerch* m_pPendingMerch = nullptr;
    CArray<CMerch*, CMerch*> m_aPendingDel;
    int m_iWaitingSync = 0;       // the id of the request this dialog waits for; 0: none
    BYTE m_bDelPending = 0;
    BYTE m_bRefreshSuppressed = 0;
    BYTE m_bSavedSpiritFlag = 1;
    bool m_bSpiritCountLowered = false;  // "添加个股" lowered it for the open spirit
};
