// The market radar list "市场雷达": one modeless window, one row per merchandise that meets a
// radar condition, newest first. The engine's listener calls come on its threads and only
// touch the pending hits under the dialog's lock; the UI thread copies them over the shown
// hits (a burst collapses into one refresh 200 ms after the last batch).
#pragma once

#include "alarm/MarketRadarCalc.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

#include <atomic>
#include <map>
#include <mutex>

class CDlgMarketRadarList : public CDialogEx,
                            public CMarketRadarListener,
                            public CBlockConfigListener,
                            public IUiNotifyMsg {
public:
    enum { IDD = 530, IDC_LIST = 1048, IDC_RUN = 1129, IDC_CLEAR = 1019, IDC_SAVE = 1016, IDC_OPEN = 1017,
           IDC_SETTING = 1018 };
    enum { kMsgResultsPosted = 0x500, kTimerOutdated = 100, kTimerSweep = 101, kTimerRefresh = 102 };

    // The one list: made on first use, shown (without taking the focus from another program).
    static CDlgMarketRadarList* ShowMarketRadarList();
    static CDlgMarketRadarList* GetExisting();

    explicit CDlgMarketRadarList(CWnd* pParent = nullptr);
    ~CDlgMarketRadarList() override;

    // ---- CMarketRadarListener (engine threads)
    void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& mapResults, int iRepeated) override;
    void OnRadarResultRemoved(CMerch* pMerch, int iReason) override;
    void OnRadarResultsCleared() override {}
    // ---- CBlockConfigListener
    void OnBlockConfigChange(long lBlockId, int iKind) override;
    // ---- IUiNotifyMsg
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // What the rows show (UI thread); row 0 is the newest.
    int GetRowCount() const { return int(m_aShown.GetSize()); }
    CString GetCellText(int iRow, int iColumn) const;
    COLORREF GetCellColor(int iRow, int iColumn) const;
    CMerch* GetSelectedMerch() const;
    void RefreshList();
    void SweepRemoved();               // the 30-s timer's work
    void UpdateRunTitle();
    void OnRunStop();
    void OnClearList();
    // Writes the rows as tab-terminated fields, one line each (CR LF); false when it cannot.
    bool SaveResultsToFile(const CString& StrPath) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnResultsPosted(WPARAM, LPARAM);
    afx_msg void OnRunStopCmd() { OnRunStop(); }
    afx_msg void OnSaveResults();
    afx_msg void OnOpenSelected() { OpenSelectedMerch(); }
    afx_msg void OnRadarSetting();
    afx_msg void OnClearCmd() { OnClearList(); }
    DECLARE_MESSAGE_MAP()

private:
    void OpenSelectedMerch();
    void RelayoutControls();
    void ApplyListColors();
    void FitWidthToColumns();
    const T_MarketRadarResult* RowHit(int iRow) const;

    std::map<CMerch*, DWORD> m_mapOutTime;  // GetTickCount of the withdrawal; guarded by m_lock
    CArray<T_MarketRadarResult, const T_MarketRadarResult&> m_aPending;  // guarded by m_lock
    CArray<T_MarketRadarResult, const T_MarketRadarResult&> m_aShown;    // UI thread
    mutable std::mutex m_lock;
    std::atomic<HWND> m_hNotify{nullptr};  // the window the engine's threads post to
    CString m_StrBaseTitle;
    bool m_bLayoutKnown = false;
    CRect m_rcClient0, m_rcList0, m_rcButtons0[5];
    CListCtrl m_List;
};
