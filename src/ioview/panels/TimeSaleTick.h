// One row of the time-and-sales tables: a deal with the previous deal's time and open interest
// and its deal nature (open, close or change of positions, for futures).
#pragma once

#include "afxstr.h"
#include "quotemodel/KLine.h"

struct T_TimeSaleTick {
    T_TimeSaleTick() = default;

    // Time, price, volume, open interest and side of the deal; the previous values cleared.
    void AssignTick(const CTick& Tick);
    // The nature from the change of open interest against the volume (translated text).
    void CalcNature();

    CMsTime m_TimeCurrent;
    float m_fPrice = 0;
    float m_fVolume = 0;
    float m_fHold = 0;
    uint32_t m_eTradeKind = 0;   // E_TradeKind: 2 buy-initiated, 1 sell-initiated
    CMsTime m_TimePrev;
    float m_fHoldPrev = 0;
    CString m_StrNature = L"-";
};
