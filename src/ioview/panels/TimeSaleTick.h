// The rows of the time-and-sales tables: a deal with the previous deal's time and open interest
// and its deal nature (open, close or change of positions, for futures).
#pragma once

#include "afxstr.h"
#include "quotemodel/KLine.h"

// The minute tick query's row: the deal, the previous deal's time and open interest, and the
// nature.
struct T_TimeSaleTickLite {
    T_TimeSaleTickLite() = default;

    // Time, flag word, price, volume, open interest and side of the deal; the previous values
    // cleared and the nature back to "-".
    void AssignTick(const CTick& Tick);
    // The nature from the change of open interest against the volume and the active side
    // (translated text).
    void CalcNature();

    CMsTime m_TimeCurrent;
    uint32_t m_dwFlag = 0;       // the deal's flag word (Hong Kong deal type, futures nature)
    float m_fPrice = 0;
    float m_fVolume = 0;
    float m_fHold = 0;
    uint32_t m_eTradeKind = 0;   // E_TradeKind: 2 buy-initiated, 1 sell-initiated
    CMsTime m_TimePrev;
    float m_fHoldPrev = 0;
    CString m_StrNature = L"-";
};

// The time-and-sales view's row: the same with the previous deal's price, against which the
// price is coloured and gets its arrow.
struct T_TimeSaleTick : T_TimeSaleTickLite {
    T_TimeSaleTick() = default;

    // As the lite row; the previous price cleared too.
    void AssignTick(const CTick& Tick);

    float m_fPricePrev = 0;
};
