// Records centerhub allocates for the notification window (the main frame): the receiver hands
// each back with CenterhubFree. They are single plain blocks, so that one free releases them
// whoever reads them.
#pragma once

#include "quotemodel/MerchKey.h"
#include "afxcoll.h"

#include <cstdint>

// A state of the market (0xBC1: E_DapanState of the broad index) or of the day's stock picking
// (0xBC2: E_ChooseStockStatus); the third field is the state.
struct T_CenterhubStateRecord {
    int32_t m_iMarketId;  // the market of the index the state is judged by
    int32_t m_iDate;      // YYYYMMDD of the trading day
    int32_t m_iState;
};

// A merchandise of a stock-picking result.
enum { kStockPickCodeSize = 16 };
struct T_StockPickMerch {
    int32_t m_iMarketId;
    wchar_t m_szCode[kStockPickCodeSize];  // NUL-terminated
};

// A stock-picking result (0xBC0): the header, then m_iCount merchandise in the same block.
struct T_StockPickResult {
    uint32_t m_uKind;   // the criteria (E_ChooseStockFlag bits) the merchandise meet
    int32_t m_iTime;    // the time the request named (UTC seconds, 0 the latest)
    int32_t m_iDate;    // YYYYMMDD of the judged trading day
    int32_t m_iCount;
    const T_StockPickMerch& Merch(int i) const { return reinterpret_cast<const T_StockPickMerch*>(this + 1)[i]; }
    T_StockPickMerch& Merch(int i) { return reinterpret_cast<T_StockPickMerch*>(this + 1)[i]; }
};
static_assert(sizeof(T_StockPickResult) % alignof(T_StockPickMerch) == 0);

// A result holding the merchandise of aMerchs (codes too long for the record are left out),
// freed with CenterhubFree; null when no memory is left.
T_StockPickResult* CenterhubNewStockPickResult(uint32_t uKind, int32_t iTime, int32_t iDate,
                                               const CArray<CMerchKey, const CMerchKey&>& aMerchs);
