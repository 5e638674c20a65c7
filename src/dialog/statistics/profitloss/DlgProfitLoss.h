// 盈亏试算表: the user's private ledger of buys and sells, with the holdings they leave
// priced live. The ledger is the user's record file, replaced after every confirmed change.
#pragma once

#include "afxext.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/settings/DialogClr.h"
#include "dialog/statistics/profitloss/GridCtrlHoldings.h"
#include "dialog/statistics/profitloss/GridCtrlProfitLoss.h"
#include "dialog/statistics/profitloss/GridCtrlTransaction.h"
#include "quotemodel/RealtimePriceNotify.h"

class CDlgProfitLoss : public CDialogClr, public IRealtimePriceNotifyMsg {
    DECLARE_DYNAMIC(CDlgProfitLoss)
public:
    enum { IDD = 810, IDC_GRID_TRANSACTION = 842, IDC_GRID_HOLDINGS = 843, IDC_GRID_PROFITLOSS = 844 };
    enum {
        ID_PL_INSERT = 63011, ID_PL_DELETE = 63012, ID_PL_MODIFY = 63013, ID_PL_TIDY = 63014,
        ID_PL_HELP = 63016, ID_PL_EXIT = 63017
    };
    enum { kToolBarResource = 749, kMenuResource = 750 };

    explicit CDlgProfitLoss(CWnd* pParent = nullptr);
    ~CDlgProfitLoss() override;

    bool OnRealtimePriceNotify(CMerch* pMerch) override;

    // The record file of the logged-in user; empty without one.
    static CString RecordFilePath();

    CGridCtrlTransaction& GetTransactionGrid() { return m_GridTransaction; }
    CGridCtrlHoldings& GetHoldingsGrid() { return m_GridHoldings; }
    CGridCtrlProfitLoss& GetProfitLossGrid() { return m_GridProfitLoss; }
    CStatusBar& GetStatusBar() { return m_StatusBar; }
    CToolBar& GetToolBar() { return m_ToolBar; }
    bool IsChanged() const { return m_bChanged; }
    bool IsCommandEnabled(UINT nID) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnDestroy();
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnInsert();
    afx_msg void OnDelete();
    afx_msg void OnModify();
    afx_msg void OnTidy();
    afx_msg void OnHelp();
    afx_msg void OnExit();
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void LoadRecordFile();
    // Writes the whole ledger in one replacement; a failure is told once and the tables stay.
    bool SaveRecordFile();
    void Changed();
    void SubscribeHeldMerchs();
    void UpdateTotals();
    void UpdateToolBarState();
    void CreateScrollBars(CGridCtrl& Grid, CXScrollBar& Vert, CXScrollBar& Horz, UINT nVert, UINT nHorz);
    void RebuildFromTransactions();

    CGridCtrlProfitLoss m_GridProfitLoss;
    CGridCtrlHoldings m_GridHoldings;
    CGridCtrlTransaction m_GridTransaction;
    CMenu m_Menu;
    CToolBar m_ToolBar;
    CStatusBar m_StatusBar;
    CXScrollBar m_TransVert, m_TransHorz, m_HoldVert, m_HoldHorz;
    bool m_bOperating = false;
    bool m_bChanged = false;
    bool m_bSaveFailTold = false;
};
