// The traffic of every quote and news server connection: the totals since each connection
// began ("历史流量") and what travelled since the dialog opened or was reset ("统计流量"), as
// bytes and kilobytes per second, refreshed ten times a second. Modeless; the main frame
// makes one on its network-flow command and tells it when a server's counters start again.
// Each row stays with the server it was made for, also across a reset. UI thread.
#pragma once

#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

#include <ctime>
#include <map>
#include <vector>

class CMainFrame;

struct T_ServerFlowKey {
    int m_iKind = 1;  // 1 quote server, 0 news server
    CString m_StrName;
    CString m_StrAddr;
    int m_iPort = 0;
    int m_iServerId = 0;
    bool operator==(const T_ServerFlowKey& o) const;
    // News servers first, then by address, port, id and name (texts ignoring case).
    bool operator<(const T_ServerFlowKey& o) const;
};

struct T_ServerFlow {
    ULONGLONG m_ullBytesUp = 0;
    ULONGLONG m_ullBytesDown = 0;
    DWORD m_dwConnectedSeconds = 0;
    time_t m_tStamp = 0;  // the start of the current measuring period
};

class CDlgNetFlow : public CDialogEx {
    DECLARE_DYNAMIC(CDlgNetFlow)
public:
    enum {
        IDD = 505, IDC_PAUSE = 1129, IDC_RESET = 1130, IDC_HIDE = 1336, IDC_HISTORY = 1332, IDC_STATISTICS = 1049,
        IDC_START = 1333, IDC_END = 1335,
    };
    enum { kTimerRefresh = 1, kRefreshMs = 100 };
    using FlowMap = std::map<T_ServerFlowKey, T_ServerFlow>;

    explicit CDlgNetFlow(CMainFrame* pFrame);

    // The quote (kind 1) or news (kind 0) server with that id starts counting again.
    void ResetServerFlowOtherKind(int iServerId) { ResetServerFlow(1, iServerId); }
    void ResetServerFlow(int iServerId) { ResetServerFlow(0, iServerId); }

    void OnPause();
    void OnReset();
    // One refresh (timer 1).
    void Refresh();
    bool IsPaused() const { return m_bPaused; }
    const FlowMap& GetStartMap() const { return m_mapStart; }
    const FlowMap& GetCurrentMap() const { return m_mapCurrent; }
    CListCtrl& GetHistoryList() { return m_History; }
    CListCtrl& GetStatisticsList() { return m_Statistics; }
    CString GetStartText() const { return m_StrStart; }
    CString GetEndText() const { return m_StrEnd; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    afx_msg void OnClose() { Close(); }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // The clock of the measuring periods (seconds).
    virtual time_t Now() const { return std::time(nullptr); }

private:
    void ResetServerFlow(int iKind, int iServerId);
    void LoadServerFlows();
    void TakeSnapshot();
    void BuildLists();
    void UpdateFlows();
    void ShowTexts();
    int FindRow(const T_ServerFlowKey& Key) const;
    CString TimeText() const;
    void Close();

    CMainFrame* m_pFrame;
    bool m_bPaused = false;
    FlowMap m_mapStart, m_mapCurrent;
    std::vector<T_ServerFlowKey> m_aRowKeys;  // row i of both lists shows this server
    CListCtrl m_History, m_Statistics;
    CString m_StrStart, m_StrEnd;
};
