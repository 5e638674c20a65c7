// CDlgBelongBlock: the configured blocks holding one merchandise (name, category, member
// count). A modeless tool window of the main frame, at most one; while linked it follows the
// active view's merchandise, looking every 300 ms. A double click opens the block in the quote
// list with the merchandise under its cursor. Deletes itself when its window goes. UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CMerch;

class CDlgBelongBlock : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgBelongBlock)
public:
    enum {
        IDD = 499,
        IDC_LIST = 1327,
        IDC_LIST_HIDDEN = 1326,
        IDC_HINT = 1931,
        IDC_LINK = 1328,
        kFollowTimer = 1000001,
        kFollowMs = 300,
        UM_Follow = 0x43A,
    };

    CDlgBelongBlock(CMerch* pMerch, CWnd* pParent);
    ~CDlgBelongBlock() override;

    BOOL Create(CWnd* pParent);
    CListCtrl& GetList() { return m_List; }
    CMerch* GetCurrentMerch() const { return m_pMerch; }
    bool IsLinked() const { return m_iLink != 0; }
    // Opens the block of a row in the quote list (as a double click does).
    void OpenRowBlock(int iRow);

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void OnCancel() override;
    void OnOK() override;

    void SetUpColumns();
    void SetCaption();
    void FillRows();
    void ShowNoMerch();

    afx_msg void OnListDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLinkClicked();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnFollow(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_iLink = 1;
    CMerch* m_pMerch = nullptr;
    int m_iShownMarketId = -1;
    CString m_StrShownCode;
    CStringArray m_aShownBlockNames;
    CListCtrl m_List;
};
