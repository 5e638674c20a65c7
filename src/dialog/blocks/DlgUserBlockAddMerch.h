// CDlgUserBlockAddMerch: the merchandise of one user block. "添加" opens the keyboard spirit
// (it stays open after each pick) and a picked merchandise is added; "删除" removes the
// selected ones; "上移"/"下移" move the first selected one. Adding and removing are asked of the
// quote server first (answers 0x1390 / 0x1391, WPARAM non-zero when agreed, LPARAM the request's
// id) and change the local store only then; one request waits at a time and the store's
// time-out answer tells the user. Moving is local. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

class CMerch;

class CDlgUserBlockAddMerch : public CDialogEx {
    DECLARE_DYNAMIC(CDlgUserBlockAddMerch)
public:
    enum {
        IDD = 806,
        IDC_LIST = 1153,
        IDC_ADD = 1144,
        IDC_DELETE = 1146,
        IDC_UP = 1107,
        IDC_DOWN = 1108,
        IDC_COUNT = 1379,
        UM_HotKeyChosen = 0x600,
        UM_MerchAdded = 0x1390,
        UM_MerchDeleted = 0x1391,
    };

    CDlgUserBlockAddMerch(const CString& StrBlockName, CWnd* pParent = nullptr);

    CListCtrl& GetList() { return m_List; }
    // The request waiting for its answer: 0 none, else the answer's message.
    UINT GetPendingRequest() const { return m_uPendingAnswer; }
    // The rows' merchandise, top to bottom.
    CArray<CMerch*, CMerch*>* GetRowMerchs(CArray<CMerch*, CMerch*>& aMerchs) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    // Asks the server (the block configuration, which answers this window) to add (uAnswer
    // 0x1390) or remove (0x1391) the merchandise; the request's id, 0 when it could not be sent.
    virtual int AskServer(UINT uAnswer, const CArray<CMerch*, CMerch*>& aMerchs);

    void FillList();
    void UpdateCountLabel();
    void SelectRow(int iRow);
    // False (with a toast) while a request waits; else marks uAnswer as awaited.
    bool BeginRequest(UINT uAnswer);
    // Records the id of the request just sent; 0 (not sent) ends the wait.
    void RequestSent(int iSyncId);
    // True when the answer (its message and LPARAM) is the one awaited: the wait ends and a
    // time-out is told. m_bAnswerAgreed then holds the verdict.
    bool TakeAnswer(UINT uAnswer, WPARAM wParam, LPARAM lParam);

    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnHotKeyChosen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMerchAdded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMerchDeleted(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void Move(bool bUp);

    CString m_StrBlockName;
    CMerch* m_pPendingMerch = nullptr;
    CArray<CMerch*, CMerch*> m_aPendingRemoval;
    UINT m_uPendingAnswer = 0;
    int m_iWaitingSync = 0;       // the waiting request's id in the block configuration
    bool m_bAnswerAgreed = false;  // the verdict of the answer last taken
    CListCtrl m_List;
    CImageList m_ImageList;
};
