// The realtime (snapshot) price record of a merchandise.
#pragma once

#include "quotemodel/GmtTime.h"
#include "afxstr.h"

#include <cstdint>

struct T_PriceVolume {
    float m_fPrice = 0;
    float m_fVolume = 0;
    int32_t m_iOrderCount = 0;  // orders waiting at the level (Hong Kong markets; 0 elsewhere)
};

// Bid/ask levels kept: the simulated market fills ten for Hong Kong markets, five elsewhere.
constexpr int kRealtimeLevels = 12;

class CRealtimePrice {
public:
    CRealtimePrice() = default;

    float GetPreSettle() const { return m_fPricePrevAvg; }
    float GetAvgValue() const { return m_fPriceAvg; }
    float GetBuyPrice(int iLevel = 0) const { return iLevel >= 0 && iLevel < kRealtimeLevels ? m_astBuyPrices[iLevel].m_fPrice : 0.f; }
    float GetSellPrice(int iLevel = 0) const { return iLevel >= 0 && iLevel < kRealtimeLevels ? m_astSellPrices[iLevel].m_fPrice : 0.f; }
    float GetBuyVolume(int iLevel = 0) const { return iLevel >= 0 && iLevel < kRealtimeLevels ? m_astBuyPrices[iLevel].m_fVolume : 0.f; }
    float GetSellVolume(int iLevel = 0) const { return iLevel >= 0 && iLevel < kRealtimeLevels ? m_astSellPrices[iLevel].m_fVolume : 0.f; }
    int GetBuyOrderCount(int iLevel = 0) const { return iLevel >= 0 && iLevel < kRealtimeLevels ? m_astBuyPrices[iLevel].m_iOrderCount : 0; }
    int GetSellOrderCount(int iLevel = 0) const { return iLevel >= 0 && iLevel < kRealtimeLevels ? m_astSellPrices[iLevel].m_iOrderCount : 0; }
    // Reference price of the change figures: previous settlement for futures report types,
    // previous close otherwise.
    float GetReferPrice(bool bFutures) const { return bFutures ? m_fPricePrevAvg : m_fPricePrevClose; }
    // A volume in shares in the units a market shows (lots of iVolScale shares).
    static float ReviseVolume(float fVolume, int iVolScale) { return iVolScale > 1 ? fVolume / float(iVolScale) : fVolume; }

    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    CMsTime m_TimeCurrent;      // time of the record (the last deal)

    float m_fPriceNew = 0;
    float m_fPriceOpen = 0;
    float m_fPriceHigh = 0;
    float m_fPriceLow = 0;
    float m_fPriceAvg = 0;       // average price (running settlement for futures)
    float m_fPricePrevClose = 0; // ex-rights reference on an ex-date
    float m_fPricePrevAvg = 0;   // previous settlement
    float m_fPriceSettle = 0;    // today's settlement (futures, after the close)
    float m_fPriceLast[5] = {};  // five most recent deal prices, 0 the newest
    float m_fPriceLimitUp = 0;   // 0 without limits
    float m_fPriceLimitDown = 0;

    float m_fVolumeCur = 0;      // volume of the last deal
    float m_fVolumeTotal = 0;
    float m_fAmountTotal = 0;
    float m_fBuyVolume = 0;      // outer volume (active buys)
    float m_fSellVolume = 0;     // inner volume (active sells)
    float m_fHoldPrev = 0;       // previous open interest
    float m_fHoldCur = 0;        // open-interest change of the last deal
    float m_fHoldTotal = 0;      // open interest
    float m_fNetOI = 0;
    float m_fGrossOI = 0;

    float m_fVolumeRate = 0;     // volume ratio
    float m_fRiseRate = 0;       // rise speed (per cent)
    float m_fTradeRate = 0;      // turnover (per cent)
    float m_fPeRate = 0;
    float m_fCapticalFlow = 0;
    int32_t m_iSeason = 0;       // quarter of the earnings figure, 0-3

    T_PriceVolume m_astBuyPrices[kRealtimeLevels];   // 0 the best bid
    T_PriceVolume m_astSellPrices[kRealtimeLevels];  // 0 the best ask

    // Hong Kong closing auction session (CAS): all 0 (the direction empty) outside it.
    CString m_StrImbalanceDirection;  // side of the order imbalance as the exchange sends it
    float m_fImbalanceQty = 0;        // unmatched quantity (shares)
    float m_fCasRefPrice = 0;
    float m_fCasLowerPrice = 0;
    float m_fCasUpperPrice = 0;
    // Hong Kong volatility control mechanism (VCM): the cooling-off window (UTC seconds) and
    // its price band; all 0 outside a window.
    int64_t m_iVcmStartTime = 0;
    int64_t m_iVcmEndTime = 0;
    float m_fVcmRefPrice = 0;
    float m_fVcmLowerPrice = 0;
    float m_fVcmUpperPrice = 0;
    // Hong Kong opening auction (09:00-09:20): the indicative equilibrium price and the volume
    // that would match at it; both 0 outside the auction.
    float m_fIndicativePrice = 0;
    float m_fIndicativeVolume = 0;
};
