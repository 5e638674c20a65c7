// The ledger's transactions, one per row in the order entered; owns the transaction table
// that the holdings grid scans and gives each new transaction its identity text.
#pragma once

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrl.h"
#include "dialog/statistics/profitloss/TableTransaction.h"

class CGridCtrlTransaction : public CGridCtrl {
    DECLARE_DYNCREATE(CGridCtrlTransaction)
public:
    CGridCtrlTransaction();
    ~CGridCtrlTransaction() override;

    bool InitGrid();
    bool InitColumns();
    bool RefreshAll() { return RefreshRows(-1, -1); }
    bool RefreshRows(int first, int last);
    CTableTransaction* GetTable() const { return m_pTable; }

    bool SaveToFile(CFile& File) const { return m_pTable && m_pTable->SaveToFile(File); }
    bool LoadFromFile(CFile& File) { return m_pTable && m_pTable->LoadFromFile(File); }

    // The table takes the record; one without an ID gets a new identity text.
    bool AddRecord(CModleTransaction* pRecord);
    CModleTransaction* GetRecord(int index) const { return m_pTable ? m_pTable->GetRow(index) : nullptr; }
    bool DeleteRecord(int index) { return m_pTable && m_pTable->RemoveRow(index); }
    bool UpdateRecord(CModleTransaction*) const { return m_pTable != nullptr; }

    // "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}" of a new GUID; empty when none can be made.
    static CString NewTrnsGuid();

protected:
    void FillRow(const CModleTransaction* pRecord, int iRow);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CTableTransaction* m_pTable = nullptr;
    CFontNode m_Font;
};
