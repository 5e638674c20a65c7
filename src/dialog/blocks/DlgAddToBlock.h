// CDlgAddToBlock: picks the user block an add-to-block action puts merchandise into, and
// creates, renames and deletes user blocks on the way. Each of those changes is first asked of
// the quote server through the block configuration with this window; the local user-block
// store changes only when the server's answer (0x1393 created, 0x1394 deleted, 0x1395 renamed,
// WPARAM non-zero when agreed, LPARAM the request's id) reaches the window; the store's time-out
// answer tells the user. One request waits at a time. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "centerhub/BlockManager.h"
#include "ctrlpack/DialogEx.h"

#include <map>

class CDlgAddToBlock : public CDialogEx {
    DECLARE_DYNAMIC(CDlgAddToBlock)
public:
    enum {
        IDD = 510,
        IDC_LIST = 1048,
        IDC_NEW = 1129,
        IDC_EDIT = 1312,
        IDC_DELETE = 1130,
        UM_BlockAdded = 0x1393,
        UM_BlockDeleted = 0x1394,
        UM_BlockRenamed = 0x1395,
    };

    explicit CDlgAddToBlock(CWnd* pParent = nullptr);
    ~CDlgAddToBlock() override;

    // Runs the dialog; on OK copies the chosen block into Block and returns 1, else 0 (Block
    // unchanged).
    static int SelectBlock(T_Block& Block);

    // The first selected row (-1 when none); with a row and a record, the store's block of the
    // row's stored name is copied into it when the store knows it.
    int GetSelectedBlock(T_Block* pBlock);
    void FillBlockList();
    void UpdateButtons();

    const T_Block& GetChosenBlock() const { return m_ChosenBlock; }
    // The request waiting for its answer: 0 none, else the answer's message.
    UINT GetPendingRequest() const { return m_uPendingAnswer; }
    // The stored name of a row (empty for none).
    CString GetRowBlockName(int iRow) const;
    CListCtrl& GetList() { return m_List; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    // The block-definition dialog for a new block (bEdit false) or for Block (true): false
    // when cancelled, else Block holds the entered values.
    virtual bool DefineBlock(T_Block& Block, bool bEdit);
    // Sends the request whose answer is uAnswer to the server (the block configuration, which
    // answers this window): StrName the new name (create, rename) or the block (delete);
    // the request's id, 0 when it could not be sent.
    virtual int AskServer(UINT uAnswer, const CString& StrName, const CString& StrOldName, int iServerId);
    // Asks a yes/no question: IDYES or another answer.
    virtual int Ask(const CString& StrText);
    // The server's id of a user block just created, from the logged-in user's server block
    // list; the record's default id when the list does not name it.
    virtual int ServerBlockId(const CString& StrName);

    afx_msg void OnNewBlock();
    afx_msg void OnEditBlock();
    afx_msg void OnDeleteBlock();
    afx_msg void OnListDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnBlockAdded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBlockDeleted(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBlockRenamed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // False (with a toast) while a request waits; else marks uAnswer as awaited.
    bool BeginRequest(UINT uAnswer);
    // Records the id of the request just sent; 0 (not sent) ends the wait.
    void RequestSent(int iSyncId);
    // True when the answer (its message and LPARAM) is the one awaited: the wait ends and a
    // time-out is told. m_bAnswerAgreed then holds the verdict.
    bool TakeAnswer(UINT uAnswer, WPARAM wParam, LPARAM lParam);

    T_Block m_ChosenBlock;
    CString m_StrPendingNewName;
    CString m_StrPendingOldName;
    CString m_StrPendingShortName;
    UINT m_uPendingAnswer = 0;
    int m_iWaitingSync = 0;       // the waiting request's id in the block configuration
    bool m_bAnswerAgreed = false;  // the verdict of the answer last taken
    CListCtrl m_List;
    CImageList m_ImageList;
    std::map<int, CString> m_mapRowNames;  // row -> stored block name
};
