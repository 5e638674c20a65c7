// The manual quote-server choice: the measured servers in a grid, measured again on request
// and every five seconds, ordered by the user (↑, ↓) and handed back to the optimise-server
// object in the chosen order ("连接主站", Enter, Esc, closing, or a double click on a row).
// Opened modally on the center manager's 0x604 by the login dialog and the main frame.
// UI thread: the optimise-server object's notices reach the window by a synchronous message.
#pragma once

#include "afxcoll.h"
#include "centerhub/OptimizeServer.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrl.h"

class CDlgManual : public CDialogEx, public COptimizeServerNotify {
    DECLARE_DYNAMIC(CDlgManual)
public:
    enum { IDD = 449, IDC_CONNECT = 1109, IDC_RECHECK = 1129, IDC_UP = 1107, IDC_DOWN = 1108, IDC_GRID = 21235 };
    enum { kTimerRecheck = 1, kRecheckMs = 5000 };
    // wParam of the notice message: sorting finished, all pinged, one pinged (lParam: a heap
    // CServerState the handler owns).
    enum { kMsgServerNotice = 0x523, kNoticeSorted = 0, kNoticeAllPinged = 1, kNoticePinged = 2 };

    explicit CDlgManual(CWnd* pParent = nullptr);
    ~CDlgManual() override;

    void SetServerStates(const CArray<CServerState, const CServerState&>& aStates) { m_aServers.Copy(aStates); }
    const CArray<CServerState, const CServerState&>& GetServers() const { return m_aServers; }
    bool IsRechecking() const { return m_bRechecking; }
    CGridCtrl& GetGrid() { return m_Grid; }

    // What the buttons do.
    void OnMoveUp();
    void OnMoveDown();
    void StartRecheck();
    // Ends the dialog with the selected row's server first; nothing while re-checking.
    void ApplyManualChoice();
    // krvnmain measures through the center manager's server test (its answer 0x609).
    void RetestServers();
    static CString GetLineTypeText(int iLineType);
    // The grid's "ping" text: "超时" at the test's time-out (krvnmain's 1000 ms, vexa's maximum).
    static CString PingText(UINT uiPing);

    // COptimizeServerNotify
    void OnFinishSortServer() override;
    void OnFinishAllPing() override;
    void OnFinishPingServer(CServerState State) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { ApplyManualChoice(); }
    void OnCancel() override { ApplyManualChoice(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnClose() { ApplyManualChoice(); }
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnGridDblClk(NMHDR* pNotify, LRESULT* pResult);
    afx_msg LRESULT OnServerNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerTestResult(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void BuildGrid();
    void FillGrid();
    void FillRow(int iRow, const CServerState& State);
    void LayoutControls();
    void EnableControls(bool bEnable);
    int SelectedRow() const;
    void ChooseRow(int iRow);

    CGridCtrl m_Grid;
    CArray<CServerState, const CServerState&> m_aServers;
    bool m_bRechecking = false;
};
