// The ledger's open positions, one row per product.
#pragma once

#include "dialog/statistics/profitloss/ModleHoldings.h"
#include "dialog/statistics/profitloss/TableBase.h"

class CTableHoldings : public CTableBase {
public:
    explicit CTableHoldings(const CModleHoldings& Template) : CTableBase(Template) {}
    CModleHoldings* GetRow(int i) const { return static_cast<CModleHoldings*>(CTableBase::GetRow(i)); }
    bool SaveToFile(CFile& File) const { return SaveRows<CModleHoldings>(File); }
    bool LoadFromFile(CFile& File) { return LoadRows<CModleHoldings>(File); }
};
