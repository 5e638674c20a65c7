// CKeyBoardOldDlg: the older keyboard spirit, a caption-less list for dialogs that type into
// an edit of their own (alarm fields, screening variables, trade records). The owner feeds
// each change of its text (SetInputText), forwards Up, Down and Enter, and receives the
// chosen merchandise as 0x600 (WPARAM a new CHotKey it deletes). It lists merchandise and
// indicators only, at most 60 rows, and closes only when the mouse is not over it.
// UI thread only.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/ListBoxEx.h"

#include <vector>

class CMainFrame;

class CKeyBoardOldDlg : public CDialog {
    DECLARE_DYNAMIC(CKeyBoardOldDlg)
public:
    enum { IDD = 1905, IDC_LIST_RESULT = 1904 };
    enum { UM_Choose = 0x13ac, UM_HotKeyChosen = 0x600, UM_SpiritClosed = 0x642 };
    enum { kMaxRows = 60, kMaxResults = 200 };

    // Searches the caller's table itself (it must outlive the dialog).
    CKeyBoardOldDlg(CArray<CHotKey, const CHotKey&>& aHotKeys, CWnd* pParent);
    // Searches a copy of the frame's table: every kind for a kind below 0 or above 5.
    CKeyBoardOldDlg(int iKind, CWnd* pParent);
    ~CKeyBoardOldDlg() override = default;

    BOOL Create(CWnd* pParent);
    void SetShowRect(const CRect& rcScreen) { m_rectShow = rcScreen; }
    void SetPendingKey(const MSG& Msg) { m_msgPending = Msg; }
    void SetCloseOnSelect(int iClose) { m_iCloseOnSelect = iClose; }
    // The owner's text: the list is matched again.
    void SetInputText(const CString& StrText);
    void MoveListSel(bool bUp);
    // The owner's OK: hides and closes with close-on-select on; posts nothing.
    void Finish();
    // Posts a copy of the record to the frame's hot-key target; 1 when posted.
    int PostHotKey(const CHotKey& HotKey);

    const CArray<CHotKey, const CHotKey&>& GetResults() const { return m_aResults; }
    const std::vector<CString>& GetRowTexts() const { return m_aRowTexts; }
    const CString& GetInput() const { return m_StrInput; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { Finish(); }
    void OnCancel() override { SendMessage(WM_CLOSE); }
    void PostNcDestroy() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnChooseMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void MatchInput();
    void Place();
    // Whether the mouse cursor lies over the window (it then stays open).
    virtual bool IsCursorOver() const;
    CMainFrame* MainFrame() const;
    void ForgetInFrame();

    int m_iCloseOnSelect = 1;
    CRect m_rectShow;
    CArray<CHotKey, const CHotKey&>& m_aTable;
    CArray<CHotKey, const CHotKey&> m_aResults;
    CArray<CHotKey, const CHotKey&> m_aOwnTable;
    CString m_StrInput;
    int m_iBusy = 0;
    CListBoxEx m_List;
    MSG m_msgPending{};
    std::vector<CString> m_aRowTexts;
};
