// The ledger's closed-position rows.
#pragma once

#include "dialog/statistics/profitloss/ModleProfitLoss.h"
#include "dialog/statistics/profitloss/TableBase.h"

class CTableProfitLoss : public CTableBase {
public:
    explicit CTableProfitLoss(const CModleProfitLoss& Template) : CTableBase(Template) {}
    CModleProfitLoss* GetRow(int i) const { return static_cast<CModleProfitLoss*>(CTableBase::GetRow(i)); }
    bool SaveToFile(CFile& File) const { return SaveRows<CModleProfitLoss>(File); }
    bool LoadFromFile(CFile& File) { return LoadRows<CModleProfitLoss>(File); }
};
