// The ledger's transactions, in the order they were entered.
#pragma once

#include "dialog/statistics/profitloss/ModleTransaction.h"
#include "dialog/statistics/profitloss/TableBase.h"

class CTableTransaction : public CTableBase {
public:
    explicit CTableTransaction(const CModleTransaction& Template) : CTableBase(Template) {}
    CModleTransaction* GetRow(int i) const { return static_cast<CModleTransaction*>(CTableBase::GetRow(i)); }
    bool SaveToFile(CFile& File) const { return SaveRows<CModleTransaction>(File); }
    bool LoadFromFile(CFile& File) { return LoadRows<CModleTransaction>(File); }
};
