// CDlgIndexChooseStock: "智能选股器", the smart stock picker. The user picks a K-line cycle,
// ticks blocks and optionally up to three signal conditions; the core ranks the blocks'
// merchandise by the trend-signal indicator's accuracy and return over the latest bars. A
// double click opens a result in a K-line view; "导出板块" puts the results into a user block.
// Modeless, at most one (the main frame keeps it); deletes itself when its window goes.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/TextProgressCtrl.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/screening/IndexChsStkMideCore.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

// A progress bar of the picker in the skin's field colours, taken again at every skin change
// (the dialog passes the change on to its controls).
class CIcsProgressCtrl : public CTextProgressCtrl {
public:
    void TakeSkinColours();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The block tree in the skin's field colours, taken again at every skin change.
class CIcsBlockTree : public CTreeCtrl {
public:
    void TakeSkinColours();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CDlgIndexChooseStock : public CDialogEx, public CIndexChsStkSink {
    DECLARE_DYNAMIC(CDlgIndexChooseStock)
public:
    enum {
        IDD = 443,
        IDC_CYCLE = 1242, IDC_USER_LABEL = 1299, IDC_USER_VALUE = 1301, IDC_USER_UNIT = 1300,
        IDC_TREE = 1135, IDC_CLEAR = 1129,
        IDC_BUY = 1114, IDC_SELL = 1115, IDC_CLEAN = 1116,
        IDC_BUY_COUNT = 1297, IDC_SELL_COUNT = 1254, IDC_CLEAN_COUNT = 1259,
        IDC_BUY_LABEL = 1303, IDC_SELL_LABEL = 1304, IDC_CLEAN_LABEL = 1305,
        IDC_BAR_COUNT = 1311, IDC_GRID_PLACE = 1213,
        IDC_PROGRESS_WEIGHT = 1307, IDC_PROGRESS_KLINE = 1310, IDC_PROGRESS_CALC = 1302,
        IDC_START = 1296, IDC_EXPORT = 1032, IDC_STOP = 1298,
        IDC_GRID = 1400, IDC_GRID_VSCROLL = 1401, IDC_GRID_HSCROLL = 1402,
        kTimeoutTicks = 120,
    };

    explicit CDlgIndexChooseStock(CWnd* pParent = nullptr);
    ~CDlgIndexChooseStock() override;

    BOOL Create(CWnd* pParent);

    // CIndexChsStkSink: the list is copied without a result equal to the one before it.
    void SetResults(const std::vector<T_IndexChsStkResult>& aResults) override;
    void OnPickingStopped() override;

    // The bar count the statistics use (N) for the ticked conditions.
    void UpdateBarCountLabel();
    // The checks before a start; false (with its toast) when one fails.
    bool ValidateInput();
    bool IsRunning() const { return m_bRunning; }
    int GetCycle() const { return m_iCycle; }
    const CStringArray& GetCheckedBlocks() const { return m_aCheckedBlocks; }
    std::vector<T_IndexChsStkResult> GetResults() const;
    CGridCtrlSys& GetGrid() { return m_Grid; }
    CTreeCtrl& GetTree() { return m_Tree; }
    CIndexChsStkMideCore* GetCore() { return m_pCore.get(); }
    CTextProgressCtrl& GetProgress(int iKind) { return iKind == 0 ? m_ProgressWeight : iKind == 1 ? m_ProgressKLine : m_ProgressCalc; }
    // The result rows again from the result list.
    void FillResultGrid();
    // The merchandise of a result row opened in a K-line view (a double click).
    void OnResultDblClk(int iRow);
    void OnStart();
    void OnExportBlock();
    void OnStopPicking();

protected:
    // Seams the tests replace: the data-mode question (0-2, -1 cancelled), the block the
    // results go to (false: cancelled), the stop question (true: yes), the core.
    virtual int AskDataMode();
    virtual bool ChooseExportBlock(CString& StrBlock);
    virtual bool AskStop();
    virtual std::unique_ptr<CIndexChsStkMideCore> MakeCore();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The cycle box is drawn here, in the skin's field colours (a drop-down list's field
    // would keep the system's button colour under the skin's text colour).
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg void OnCycleChanged();
    afx_msg void OnClearChoice();
    afx_msg void OnConditionChanged();
    afx_msg void OnGridDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStartTimer(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void InitGrid();
    void InitCycles();
    void InitBlockTree();
    void ResetProgress(int iRange);
    void EnableControls(bool bEnable);
    void PlaceGrid();
    void EndRun();
    std::vector<T_IndexChsStkCondition> GetConditions(bool bOnlyWhenTicked) const;
    int GetEditInt(int iId) const;

    std::map<CString, int> m_mapCycles;
    int m_iCycle = 14;
    int m_iMultiple = -1;
    bool m_bRunning = false;
    int m_iTimeout = 0;
    CStringArray m_aCheckedBlocks;
    mutable std::mutex m_LockResults;
    std::vector<T_IndexChsStkResult> m_aResults;
    std::unique_ptr<CIndexChsStkMideCore> m_pCore;

    CComboBox m_Cycle;
    CIcsBlockTree m_Tree;
    CGridCtrlSys m_Grid;
    CXScrollBar m_GridVScroll, m_GridHScroll;
    CIcsProgressCtrl m_ProgressWeight, m_ProgressKLine, m_ProgressCalc;
};
