// Small markets and bars for the quote model tests.
#pragma once

#include "quotemodel.h"

#include <memory>
#include <vector>

namespace qmtest {

// Minutes after 00:00 UTC for a Beijing wall-clock time of the same date.
inline int Gmt(int hour, int minute) { return hour * 60 + minute - kMarketZoneMinutes; }

// Sessions are stored in UTC minutes: 09:30 in Beijing is 570 - 480 = 90. The id is a parameter so
// that a test can build several markets from the same template.
inline CMarketInfo StockMarketInfo(int id = 1)
{
    CMarketInfo i;
    i.m_iMarketId = id;
    i.m_StrCnName = L"上海A股";
    i.m_StrEnName = L"SHA";
    i.m_eMarketReportType = ERTStockCn;
    i.m_OpenCloseTimes.Add(T_OpenCloseTime(Gmt(9, 30), Gmt(11, 30)));
    i.m_OpenCloseTimes.Add(T_OpenCloseTime(Gmt(13, 0), Gmt(15, 0)));
    return i;
}

// A commodity exchange: night 21:00-23:00 (of the previous trading day), then
// 09:00-10:15, 10:30-11:30, 13:30-15:00.
inline CMarketInfo FuturesMarketInfo(int id = 4100)
{
    CMarketInfo i;
    i.m_iMarketId = id;
    i.m_StrCnName = L"上期所";
    i.m_eMarketReportType = ERTFuturesCn;
    // 21:00 becomes 1260 - 480 = 780, and taking off 1440 gives -660. The negative value puts the
    // night session on the day before and keeps the sessions in ascending order.
    i.m_OpenCloseTimes.Add(T_OpenCloseTime(Gmt(21, 0) - 1440, Gmt(23, 0) - 1440));
    i.m_OpenCloseTimes.Add(T_OpenCloseTime(Gmt(9, 0), Gmt(10, 15)));
    i.m_OpenCloseTimes.Add(T_OpenCloseTime(Gmt(10, 30), Gmt(11, 30)));
    i.m_OpenCloseTimes.Add(T_OpenCloseTime(Gmt(13, 30), Gmt(15, 0)));
    return i;
}

// The market id is left alone here, since the market it is added to supplies it.
inline CMerchInfo Info(const wchar_t* code, const wchar_t* name, const wchar_t* pinyin = L"")
{
    CMerchInfo i;
    i.m_StrMerchCode = code;
    i.m_StrMerchCnName = name;
    i.m_StrMerchPinyin = pinyin;
    return i;
}

inline CKLine Bar(const CGmtTime& t, float open, float high, float low, float close, float volume, float amount = 0)
{
    CKLine k;
    k.m_TimeCurrent = t;
    k.m_fPriceOpen = open;
    k.m_fPriceHigh = high;
    k.m_fPriceLow = low;
    k.m_fPriceClose = close;
    k.m_fPriceAvg = close;
    k.m_fVolume = volume;
    // An amount of 0 means not given and is replaced: 1000 at a close of 10 gives 10000.
    k.m_fAmount = amount ? amount : volume * close;
    return k;
}

// All four prices are equal, so tests can tell bars apart by date and close alone.
inline CKLine DayBar(int ymd, float close, float volume = 1000)
{
    return Bar(GmtTimeFromDate(ymd), close, close, close, close, volume);
}

}  // namespace qmtest
