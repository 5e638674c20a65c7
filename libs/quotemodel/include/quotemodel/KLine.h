// One bar (K-line) and one deal (tick). Both are plain records without padding, so two
// records compare equal byte for byte exactly when their fields are equal.
#pragma once

#include "quotemodel/GmtTime.h"

#include <cstdint>
#include <type_traits>

class CKLine {
public:
    CKLine() noexcept
        : m_TimeCurrent(), m_fPriceOpen(0), m_fPriceClose(0), m_fPriceAvg(0), m_fPriceHigh(0), m_fPriceLow(0),
          m_fVolume(0), m_fAmount(0), m_fHold(0), m_usRiseMerchCount(0), m_usFallMerchCount(0), m_uiReserved(0)
    {
    }

    bool IsSame(const CKLine& o) const noexcept;  // byte for byte
    friend bool operator==(const CKLine& a, const CKLine& b) noexcept { return a.IsSame(b); }

    // Bar time. Minute series: the start of the bar's first minute. Day series: 00:00 UTC of
    // the trading date. Merged bars: see CMerchKLineNode.
    CGmtTime m_TimeCurrent;
    float m_fPriceOpen;
    float m_fPriceClose;
    float m_fPriceAvg;    // average (settlement for futures day bars)
    float m_fPriceHigh;
    float m_fPriceLow;
    float m_fVolume;      // shares or contracts
    float m_fAmount;
    float m_fHold;        // open interest at the end of the bar
    uint16_t m_usRiseMerchCount;  // extra words: index breadth, or a tick's kind and flag
    uint16_t m_usFallMerchCount;
    uint32_t m_uiReserved;
};
static_assert(sizeof(CKLine) == 48 && std::is_trivially_copyable_v<CKLine>);

// Active side of a deal.
enum E_TradeKind : int {
    ETKUnknown = 0,
    ETKSell = 1,  // active sell: traded at the bid
    ETKBuy = 2    // active buy: traded at the ask
};

class CTick {
public:
    CTick() noexcept
        : m_eTradeKind(ETKUnknown), m_uiReserved(0), m_TimeCurrent(), m_fPrice(0), m_fVolume(0), m_fAmount(0),
          m_fHold(0), m_dwFlag(0), m_uiReserved2(0)
    {
    }

    bool IsSame(const CTick& o) const noexcept;  // byte for byte
    friend bool operator==(const CTick& a, const CTick& b) noexcept { return a.IsSame(b); }

    // The deal-type mark of a Hong Kong deal (low byte of the flag word) as text; one blank
    // for an ordinary automatched deal.
    CString GetTickString() const;

    uint32_t m_eTradeKind;  // E_TradeKind
    uint32_t m_uiReserved;
    CMsTime m_TimeCurrent;
    float m_fPrice;
    float m_fVolume;
    float m_fAmount;
    float m_fHold;      // open interest after the deal
    // Side code: low byte the Hong Kong deal-type character (0 = ordinary), byte 1 the
    // futures open/close nature (0 unknown, 1 open, 2 close, 3 both).
    uint32_t m_dwFlag;
    uint32_t m_uiReserved2;
};
static_assert(sizeof(CTick) == 48 && std::is_trivially_copyable_v<CTick>);
