// Merchandise of a small stock market for the radar's tests, and records to evaluate.
#pragma once

#include "alarm/MarketRadar.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include <map>
#include <memory>
#include <vector>

namespace radartest {

inline CMarket& StockMarket()
{
    static CBreed s_Breed(0, L"测试");
    static std::unique_ptr<CMarket> s_pMarket;
    if (!s_pMarket) {
        CMarketInfo Info;
        Info.m_iMarketId = 901;
        Info.m_eMarketReportType = ERTStockCn;
        Info.m_iVolScale = 1;
        Info.m_OpenCloseTimes.Add(T_OpenCloseTime(90, 210));
        Info.m_OpenCloseTimes.Add(T_OpenCloseTime(300, 420));
        s_pMarket = std::make_unique<CMarket>(s_Breed, Info);
    }
    return *s_pMarket;
}

// The merchandise "code" of the test market (made once per code).
inline CMerch* Merch(const CString& StrCode)
{
    static std::map<CString, std::unique_ptr<CMerch>> s_mapMerchs;
    std::unique_ptr<CMerch>& p = s_mapMerchs[StrCode];
    if (!p) {
        CMerchInfo Info;
        Info.m_iMarketId = StockMarket().GetMarketId();
        Info.m_StrMerchCode = StrCode;
        Info.m_StrMerchCnName = L"测试" + StrCode;
        p = std::make_unique<CMerch>(StockMarket(), Info);
    }
    return p.get();
}

inline CTick Tick(int64_t iSecond, float fPrice, float fVolume, float fAmount = 0, int iKind = ETKUnknown)
{
    CTick t;
    t.m_TimeCurrent = CMsTime(CGmtTime(iSecond));
    t.m_fPrice = fPrice;
    t.m_fVolume = fVolume;
    t.m_fAmount = fAmount;
    t.m_eTradeKind = uint32_t(iKind);
    return t;
}

// A quiet record: previous close 10, open 10, new 10.1 (inside the day's range), total
// volume 2^27 at a turnover of 100 % (so the circulating shares are 2^27 too and, with a big
// share of 2^-10, a big volume is 2^17 = 131 072: every ratio is exact), three small ticks a
// minute apart.
inline T_CalcMerchData QuietRecord(CMerch* pMerch)
{
    T_CalcMerchData d;
    d.m_pMerch = pMerch;
    d.m_Price.m_fPricePrevClose = 10;
    d.m_Price.m_fPriceOpen = 10;
    d.m_Price.m_fPriceNew = 10.1f;
    d.m_Price.m_fPriceHigh = 10.5f;
    d.m_Price.m_fPriceLow = 9.8f;
    d.m_Price.m_fVolumeTotal = 134217728.f;
    d.m_Price.m_fTradeRate = 100;
    const int64_t t0 = 1800000000;
    d.m_aTicks.Add(Tick(t0, 10.1f, 100, 1010));
    d.m_aTicks.Add(Tick(t0 + 60, 10.1f, 100, 1010));
    d.m_aTicks.Add(Tick(t0 + 120, 10.1f, 100, 1010));
    return d;
}

constexpr float kBigShare = 1.0f / 1024;  // the share the tests set
constexpr float kBigVolume = 131072.f;    // a volume exactly at that share

}  // namespace radartest
