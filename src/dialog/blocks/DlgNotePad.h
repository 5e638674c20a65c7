// CDlgNotePad: the panel at the bottom of the main frame that shows, for the merchandise of the
// active view, the user's investment diary (mode 1: notes listed newest first, read, written,
// changed, deleted, cleared through the note store) or its information mines (mode 0: listed
// and read). It follows the active view's merchandise. One per program run; UI thread only.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "commonlib/GmtTime.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "quotemodel/MerchKey.h"

#include <vector>

class CIoViewBase;
class CMerch;

class CDlgNotePad : public CDialogEx {
    DECLARE_DYNAMIC(CDlgNotePad)
public:
    enum {
        IDD = 508,
        IDC_LABEL = 1339,
        IDC_SEPARATOR = 1338,
        IDC_LIST = 1048,
        IDC_TOGGLE = 1129,
        IDC_WRITE = 1128,
        IDC_MODIFY = 1138,
        IDC_DELETE = 1029,
        IDC_CLEAR = 1030,
        IDC_FLOAT = 1031,
        IDC_HIDE = 1032,
        IDC_READER = 1347,
        UM_MerchChanged = 0x523,
        kFollowTimer = 5231,
    };
    enum { kModeMines = 0, kModeDiary = 1 };

    explicit CDlgNotePad(CWnd* pParent = nullptr);

    // Opens the panel in a mode (1 diary, 0 information mines) for the active view's
    // merchandise (or pView's); with a time, the line of that day (diary) or moment (mines) is
    // selected.
    void OpenDialy(int iMode, const CGmtTime* pTime, CIoViewBase* pView);
    // The merchandise shown from now on (null: none); refills when it changed.
    void SetMerch(CMerch* pMerch);
    int GetMode() const { return m_iMode; }
    const CMerchKey& GetMerchKey() const { return m_MerchKey; }
    const std::vector<T_UserNoteInfo>& GetNotes() const { return m_aNotes; }
    bool IsReaderShown() const;
    CListBox& GetList() { return m_List; }
    CEdit& GetReader() { return m_Reader; }
    // "投资日记 [name-code]" and the like.
    CString GetTitleString() const;
    // One diary line: local date and time, weekday, weather and title.
    static CString GetNoteString(const T_UserNoteInfo& Note);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The note editor; false when cancelled.
    virtual bool EditNote(T_UserNoteInfo& Note);
    // A yes/no question: IDYES or another answer.
    virtual int Ask(const CString& StrText);
    // The views' diary marks follow the store.
    virtual void RefreshActiveView();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnToggle();
    afx_msg void OnWrite();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnClear();
    afx_msg void OnHide();
    afx_msg void OnListSelChange();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnMerchChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void RecalcLayout();
    void RefreshDialy();
    void FillList();
    void ShowListView();
    void ShowNote(T_UserNoteInfo& Note, bool bLoad);
    void ShowMine(int iIndex);
    void UpdateButtons();
    // The active view's merchandise becomes the panel's (posting the refill when asked).
    void UpdateMerch(bool bPost);
    T_UserNoteInfo* FindNote(uint32_t uId);
    // The selected line's note id; false without a selection.
    bool SelectedNoteId(uint32_t& uId) const;

    struct T_Mine {
        int64_t m_iDay = 0;  // 00:00 UTC of the date
        CString m_StrTitle;
        CString m_StrUrl;
    };

    int m_iMode = kModeDiary;
    CMerchKey m_MerchKey;
    CMerch* m_pMerch = nullptr;
    std::vector<T_UserNoteInfo> m_aNotes;
    std::vector<T_Mine> m_aMines;
    CListBox m_List;
    CEdit m_Reader;
    CFont m_Font;
};

// The program's one note panel object (made when bCreate asks for it; null otherwise). Its
// window is made by whoever hosts it.
CDlgNotePad* GetNotePadDialog(bool bCreate);
