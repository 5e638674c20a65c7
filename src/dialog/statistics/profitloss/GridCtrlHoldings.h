// The ledger's holdings: one row per product its transactions touch, worked out from the
// transaction table on every insertion, change and deletion, and re-priced live.
#pragma once

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrl.h"
#include "dialog/statistics/profitloss/TableHoldings.h"
#include "dialog/statistics/profitloss/TableTransaction.h"

class CGridCtrlHoldings : public CGridCtrl {
    DECLARE_DYNCREATE(CGridCtrlHoldings)
public:
    CGridCtrlHoldings();
    ~CGridCtrlHoldings() override;

    bool InitGrid();
    bool InitColumns();
    bool RefreshAll() { return RefreshRows(-1, -1); }
    bool RefreshRows(int first, int last);
    void SetTransactionTable(CTableTransaction* pTable) { m_pTransactions = pTable; }
    CTableHoldings* GetTable() const { return m_pTable; }

    bool SaveToFile(CFile& File) const { return m_pTable && m_pTable->SaveToFile(File); }
    bool LoadFromFile(CFile& File) { return m_pTable && m_pTable->LoadFromFile(File); }

    CModleHoldings* AddTransaction(CModleTransaction tx);
    CModleHoldings* RecalcHoldings(CModleTransaction before, CModleTransaction after);
    CModleHoldings* RemoveTransaction(CModleTransaction tx);
    CModleHoldings* ApplyTransaction(const CModleTransaction& tx, int& row, bool create, bool redraw);
    CModleHoldings* FindRecord(const CString& StrProduct, int& index) const;
    bool DeleteRecord(int index) { return m_pTable && m_pTable->RemoveRow(index); }

    void UpdateRealtimePrices();
    void GetTotals(double& fMarketValue, double& fRealised, double& fUnrealised) const;
    // Closed positions go: every holding at 0 with the transactions of its product (the
    // closed-position rows stay). The number of transactions removed.
    int TidyRecords();

    double GetAveragePrice(const CModleTransaction& tx, bool bSells);
    double GetLongAverageCost(const CModleTransaction& tx) const;
    double GetShortAverageCost(const CModleTransaction& tx) const;
    double GetNetPaid(const CModleTransaction& tx) const;

protected:
    void FillRow(const CModleHoldings* pHolding, int iRow);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    // Sums of buys (B, BQ) and sells (V, VQ) of tx's product up to tx.
    void PositionSums(const CModleTransaction& tx, double& B, double& BQ, double& V, double& VQ) const;
    double MarketPrice(const CModleTransaction& tx) const;
    double Unrealised(const CModleHoldings& h, const CModleTransaction& tx) const;
    double PositionCost(int S, const CModleTransaction& tx) const;

    bool IsLeftOut(const CModleTransaction& t) const { return &t == m_pLeftOut; }

    CTableHoldings* m_pTable = nullptr;
    const CModleTransaction* m_pLeftOut = nullptr;  // the one being deleted, during its removal
    CTableTransaction* m_pTransactions = nullptr;
    CFontNode m_Font;
    int m_iBoughtNums = 0;
};
