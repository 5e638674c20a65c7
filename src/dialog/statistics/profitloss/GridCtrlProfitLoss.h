// The ledger's closed-position rows: kept in the record file and updated when the sell that
// closed one is changed; the grid itself is not shown.
#pragma once

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrl.h"
#include "dialog/statistics/profitloss/TableProfitLoss.h"
#include "dialog/statistics/profitloss/ModleTransaction.h"

class CGridCtrlProfitLoss : public CGridCtrl {
    DECLARE_DYNCREATE(CGridCtrlProfitLoss)
public:
    CGridCtrlProfitLoss();
    ~CGridCtrlProfitLoss() override;

    bool InitGrid();
    bool InitColumns();
    bool RefreshAll() { return RefreshRows(-1, -1); }
    bool RefreshRows(int first, int last);
    CTableProfitLoss* GetTable() const { return m_pTable; }

    bool SaveToFile(CFile& File) const { return m_pTable && m_pTable->SaveToFile(File); }
    bool LoadFromFile(CFile& File) { return m_pTable && m_pTable->LoadFromFile(File); }

    bool UpdateFromTransaction(CModleTransaction before, CModleTransaction after);
    CModleProfitLoss* FindRecord(const CString& StrProduct, int iTrnsId, int& index) const;

protected:
    void FillRow(const CModleProfitLoss* pRow, int iRow);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CTableProfitLoss* m_pTable = nullptr;
    CFontNode m_Font;
};
