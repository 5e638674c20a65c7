// The custom stock screener's logic: the value of a field over a merchandise's data, the test
// of one condition and of a list of them, and the data a list of conditions needs. Pure: it
// reads a copy of the merchandise's data (T_BssMerchData), never the live merchandise, so the
// selection worker can evaluate on its own thread what the UI thread copied for it.
#pragma once

#include "app/SelectStockStruct.h"
#include "quotemodel/KLine.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CMerch;
class CPluginDataStore;

// What the screener knows of one merchandise: copies of the parts its conditions read.
struct T_BssMerchData {
    bool bRealtime = false;
    CRealtimePrice Realtime;
    bool bFinance = false;
    CFinanceDataNew Finance;
    // Indicator values by indicator bit number: (previous value, current value).
    bool bIndicators = false;
    std::map<int, std::pair<float, float>> Indicators;
    // The last bars of the day and month series, oldest first; the flags tell whether the
    // merchandise had the series at all.
    bool bDaySeries = false;
    std::vector<CKLine> DayBars;
    bool bMonthSeries = false;
    std::vector<CKLine> MonthBars;
};

// How many of the newest bars a copy keeps: enough for the previous value of a day field
// (the bar before last and the one before it).
inline constexpr int kBssKeptBars = 3;

// Copies of a merchandise's data (UI thread: the merchandise and the store are the UI's).
void BssCopyRealtime(const CMerch& Merch, T_BssMerchData& Data);
void BssCopyFinance(const CMerch& Merch, T_BssMerchData& Data);
void BssCopyBars(const CMerch& Merch, E_KLineTypeBase eType, T_BssMerchData& Data);
void BssCopyIndicators(const CMerch& Merch, const CPluginDataStore* pStore, T_BssMerchData& Data);

// The value of a field, kBssInvalidValue when none can be formed. bPrevious asks for the
// value one step back (the previous bar or indicator value). Null data: invalid.
float BssFieldValue(int iId, const T_BssMerchData* pData, bool bPrevious);

// One condition; false whenever a value it needs is invalid.
bool BssTestCell(const T_BSSCell& Cell, const T_BssMerchData* pData);

// All conditions folded strictly left to right (each one's CustomAndOr joins it to the result
// so far; the first one's is not used); every condition is tested. False for no conditions.
bool BssTestTask(const CBssCellArray& aCells, const T_BssMerchData* pData);

// What a list of conditions needs fetched before it can be evaluated.
struct T_BssDataNeeds {
    bool bIndicators = false;
    bool bFinance = false;
    bool bDayBars = false;    // a crossing condition needs the previous values
    bool bMonthBars = false;  // the month high or low
    uint32_t uIndicatorMask = 0;

    bool operator==(const T_BssDataNeeds& o) const
    {
        return bIndicators == o.bIndicators && bFinance == o.bFinance && bDayBars == o.bDayBars &&
               bMonthBars == o.bMonthBars && uIndicatorMask == o.uIndicatorMask;
    }
};
T_BssDataNeeds BssGetDataNeeds(const CBssCellArray& aCells);
