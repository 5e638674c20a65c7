// The strategy records of one trade time. Until the trade-program dialogs come, the records
// are listed in a skinned message box owned by the view.
#pragma once

#include "afx.h"
#include "ioview/kline/KLineStrategy.h"

class CWnd;

class CDlgStrategyInfomation {
public:
    CDlgStrategyInfomation(int64_t iTradeTime, const StrategyRecordMap& mapRecords, CWnd* pParent)
        : m_iTradeTime(iTradeTime), m_mapRecords(mapRecords), m_pParent(pParent)
    {
    }
    // One line per record of the trade time: strategy, direction, price.
    CString FormatRecords() const;
    INT_PTR DoModal();

private:
    int64_t m_iTradeTime;
    const StrategyRecordMap& m_mapRecords;
    CWnd* m_pParent;
};
