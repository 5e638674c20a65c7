/*
 * Decides whether one merchandise's price and ticks meet a radar condition, and converts the
 * radar's settings and own merchandise list to and from their stored forms. EvaluateMarketRadar
 * tries the enabled conditions in a fixed order and the first one met fills the result, so a hit
 * carries exactly one flag. The code keeps no state of its own and takes no locks, so a caller
 * must hand in records that no other thread changes meanwhile. The equality tests let the engine
 * tell a change that needs a restart from one that does not.
 */
#include "alarm/MarketRadar.h"

#include "quotemodel/Merch.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// When this and IsSameCalcParam report equality, CMarketRadarCalc::SetParam copies just the pop-up
// choice and the two sound fields. A new field that affects hits must therefore be compared here,
// or a change to it alone would be dropped.
BOOL T_MarketRadarCondition::IsSameCondition(const T_MarketRadarCondition& o) const
{
    return m_uiConditions == o.m_uiConditions && m_fWhatIsBigVol == o.m_fWhatIsBigVol &&
           m_fRiseOverValue == o.m_fRiseOverValue && m_fFallBelowValue == o.m_fFallBelowValue &&
           m_fSingleTradeRiseFallValue == o.m_fSingleTradeRiseFallValue &&
           m_fHugeAmountValue == o.m_fHugeAmountValue && m_iBigVolTimeRange == o.m_iBigVolTimeRange &&
           m_iBigVolOverCount == o.m_iBigVolOverCount;
}

BOOL T_MarketRadarParam::IsSameCalcParam(const T_MarketRadarParam& o) const
{
    if (!IsSameCondition(o) || m_iMerchRange != o.m_iMerchRange)
        return FALSE;
    // For kinds 0 and 1 Start fetches the list from the host again, so a difference between the
    // two stored lists does not count.
    if (m_iMerchRange != 2)
        return TRUE;
    if (m_aMerchs.GetSize() != o.m_aMerchs.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i)
        if (m_aMerchs[i] != o.m_aMerchs[i])
            return FALSE;
    return TRUE;
}

namespace {

// Tick k lies more than iMinutes before tick L.
bool RadarTickOlderThan(const CTick& Last, const CTick& k, int iMinutes)
{
    // The comparison is strict: with iMinutes 5 the limit is 300000 ms, and a tick exactly that
    // old is still inside the window. Widening to 64 bits before the multiplication keeps a large
    // minute count from overflowing int.
    return Last.m_TimeCurrent.GetTotalMs() - k.m_TimeCurrent.GetTotalMs() > int64_t(iMinutes) * 60 * 1000;
}

int RadarDirectionOfMark(const CTick& t)
{
    if (t.m_eTradeKind == ETKBuy)
        return 1;
    if (t.m_eTradeKind == ETKSell)
        return -1;
    return 0;
}

}  // namespace

bool EvaluateMarketRadar(const T_CalcMerchData& Data, const T_MarketRadarCondition& Cond, const CGmtTime& Now,
                         T_MarketRadarResult& Result, bool& bEndsRound)
{
    bEndsRound = false;
    const CRealtimePrice& P = Data.m_Price;
    const int iTicks = int(Data.m_aTicks.GetSize());
    // Returning here leaves Result untouched, while a later false has already overwritten it, so a
    // caller may use Result only after true.
    if (P.m_fVolumeTotal == 0 || iTicks == 0)
        return false;
    Result = T_MarketRadarResult();
    Result.m_pMerch = Data.m_pMerch;
    Result.m_TradeDay = Data.m_TradeDay;
    Result.m_Time = Now;

    // L becomes the newest tick with a positive volume, or -1 when there is none. The tick
    // conditions below test L before they index with it.
    int L = iTicks - 1;
    while (L >= 0 && !(Data.m_aTicks[L].m_fVolume > 0))
        --L;
    if (L >= 0)
        Result.m_Tick = Data.m_aTicks[L];

    // The trade rate is a percentage, so the circulating shares follow from it: a volume of
    // 2,000,000 at a rate of 4 gives 50,000,000 shares, and with the default fraction 0.001 a
    // trade of 50,000 is big. Without a rate C is 0 and IsBig rejects everything.
    const double C = P.m_fTradeRate > 0 ? double(P.m_fVolumeTotal) / P.m_fTradeRate * 100.0 : 0.0;
    auto IsBig = [&](double v) { return C > 0 && v / C >= Cond.m_fWhatIsBigVol; };
    const uint32_t uFlags = Cond.m_uiConditions;
    const float fNew = P.m_fPriceNew, fOpen = P.m_fPriceOpen, fPrev = P.m_fPricePrevClose;

    auto Hit = [&](uint32_t uFlag, int iDir, bool bEnds) {
        Result.m_iCondition = int32_t(uFlag);
        Result.m_iDirection = iDir;
        bEndsRound = bEnds;
        return true;
    };

    // Counting stops as soon as the limit is passed: with the default count of 3, the fourth big
    // tick within the window makes the hit.
    if ((uFlags & EMRCContinuousBig) && L >= 0 && C > 0) {
        const CTick& Last = Data.m_aTicks[L];
        int iCount = 0;
        for (int k = L; k >= 0 && iCount <= Cond.m_iBigVolOverCount; --k) {
            const CTick& t = Data.m_aTicks[k];
            if (RadarTickOlderThan(Last, t, Cond.m_iBigVolTimeRange))
                break;
            if (t.m_fVolume < 0)
                continue;
            if (IsBig(t.m_fVolume))
                ++iCount;
        }
        if (iCount > Cond.m_iBigVolOverCount)
            return Hit(EMRCContinuousBig, 0, true);
    }
    // With a previous close of 10.00 and a newest price of 10.60 the rise is 0.06, which passes
    // the default 0.05. Testing fPrev first keeps a missing close from being a divisor.
    if ((uFlags & EMRCRiseOver) && fPrev > 0 && double(fNew) / fPrev - 1 >= Cond.m_fRiseOverValue)
        return Hit(EMRCRiseOver, 1, true);
    if ((uFlags & EMRCFallBelow) && fPrev > 0 && 1 - double(fNew) / fPrev >= Cond.m_fFallBelowValue)
        return Hit(EMRCFallBelow, -1, true);
    // The last minute's trades, newest first.
    auto WalkLastMinute = [&](auto&& Test) -> int {
        // Needs L >= 0, which both callers check first. The minute is measured back from the
        // newest traded tick, not from Now, so a merchandise that has gone quiet still has trades
        // to test.
        const CTick& Last = Data.m_aTicks[L];
        for (int k = L; k >= 0; --k) {
            const CTick& t = Data.m_aTicks[k];
            if (RadarTickOlderThan(Last, t, 1))
                break;
            if (Test(t))
                return k;
        }
        return -1;
    };
    if ((uFlags & EMRCHugeAmount) && L >= 0) {
        int k = WalkLastMinute([&](const CTick& t) { return t.m_fAmount >= Cond.m_fHugeAmountValue; });
        if (k >= 0) {
            Result.m_Tick = Data.m_aTicks[k];
            return Hit(EMRCHugeAmount, RadarDirectionOfMark(Data.m_aTicks[k]), false);
        }
    }
    if ((uFlags & EMRCBigVolume) && L >= 0 && C > 0) {
        int k = WalkLastMinute([&](const CTick& t) { return IsBig(t.m_fVolume); });
        if (k >= 0) {
            Result.m_Tick = Data.m_aTicks[k];
            return Hit(EMRCBigVolume, RadarDirectionOfMark(Data.m_aTicks[k]), false);
        }
    }
    if ((uFlags & EMRCSingleTrade) && L >= 1) {
        // The step is measured from the nearest earlier tick with both a volume and a price, so
        // empty ticks in between are passed over and the divisor is positive. From 10.00 to 10.20
        // gives d = 0.02, above the default 0.012, with direction 1.
        int p = L - 1;
        while (p >= 0 && !(Data.m_aTicks[p].m_fVolume > 0 && Data.m_aTicks[p].m_fPrice > 0))
            --p;
        if (p >= 0) {
            double d = double(Data.m_aTicks[L].m_fPrice) / Data.m_aTicks[p].m_fPrice - 1;
            if (std::fabs(d) >= Cond.m_fSingleTradeRiseFallValue)
                return Hit(EMRCSingleTrade, d > 0 ? 1 : -1, true);
        }
    }
    const bool bPricesSet = fPrev > 0 && fOpen > 0 && fNew > 0;
    // The move runs from the open to the newest price but is scaled by the previous close: close
    // 10, open 9.5 and newest 12.6 give 3.1 / 10 = 0.31, a hit. The 0.3 is fixed here and not part
    // of the settings.
    if ((uFlags & EMRCLowOpenRise) && L >= 0 && bPricesSet && (double(fNew) - fOpen) / fPrev >= 0.3)
        return Hit(EMRCLowOpenRise, 1, true);
    if ((uFlags & EMRCHighOpenFall) && L >= 0 && bPricesSet && (double(fNew) - fOpen) / fPrev <= -0.3)
        return Hit(EMRCHighOpenFall, -1, true);
    if ((uFlags & EMRCBigBuyOrder) && fPrev > 0)
        for (int i = 0; i < kRealtimeLevels; ++i)
            if (IsBig(P.m_astBuyPrices[i].m_fVolume))
                return Hit(EMRCBigBuyOrder, 0, false);
    if ((uFlags & EMRCBigSellOrder) && fPrev > 0)
        for (int i = 0; i < kRealtimeLevels; ++i)
            if (IsBig(P.m_astSellPrices[i].m_fVolume))
                return Hit(EMRCBigSellOrder, 0, false);
    // L >= 2 requires at least two ticks before the newest trade. The first trade of a day is by
    // nature at both its high and its low and would otherwise hit at once.
    if ((uFlags & EMRCNewHigh) && L >= 2 && bPricesSet && fNew >= P.m_fPriceHigh && fNew > fPrev)
        return Hit(EMRCNewHigh, 1, true);
    if ((uFlags & EMRCNewLow) && L >= 2 && bPricesSet && fNew <= P.m_fPriceLow && fNew < fPrev)
        return Hit(EMRCNewLow, -1, true);
    return false;
}

CString GetMarketRadarConditionName(const T_MarketRadarResult& Result)
{
    static const wchar_t* const kNames[] = {L"今日新高", L"今日新低", L"大买挂单", L"大卖挂单", L"低开长阳", L"高开长阴",
                                            L"价幅突破", L"价幅跌破", L"单笔异涨", L"巨额成交", L"大量成交", L"连续大量"};
    const uint32_t c = uint32_t(Result.m_iCondition);
    if (c == EMRCSingleTrade && Result.m_iDirection < 0)
        return L"单笔异跌";
    // Flag 4096 is bit 12 while its name sits at index 11, so it cannot go through the loop, which
    // covers the flags 1 to 1024.
    if (c == EMRCContinuousBig)
        return kNames[11];
    for (int bit = 0; bit < 11; ++bit)
        if (c == (1u << bit))
            return kNames[bit];
    return CString();
}

// ---- the range file --------------------------------------------------------------------------

namespace {

int32_t RangeReadInt(const unsigned char* p)
{
    // Each byte is widened to unsigned before the shift; a top byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void RangePutInt(std::string& s, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
}

}  // namespace

E_MerchRangeRead ParseMerchRange(const std::string& Bytes, std::vector<T_MerchRangeEntry>& aEntries)
{
    aEntries.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.data());
    // No bytes at all count as an empty list, while one to three bytes cannot hold the header and
    // are damaged. The size test has to come first because RangeReadInt reads four bytes.
    if (Bytes.size() < 4 || RangeReadInt(p) != kMerchRangeRecordSize)
        return Bytes.empty() ? E_MerchRangeRead::Ok : E_MerchRangeRead::Damaged;
    size_t off = 4;
    for (; off + kMerchRangeRecordSize <= Bytes.size(); off += kMerchRangeRecordSize) {
        T_MerchRangeEntry e;
        e.m_iMarketId = RangeReadInt(p + off);
        // One unit more than is read, so a code that fills all 16 units still ends in a zero.
        wchar_t sz[17] = {};
        for (int i = 0; i < 16; ++i)
            sz[i] = wchar_t(uint16_t(p[off + 4 + 2 * i]) | uint16_t(p[off + 5 + 2 * i]) << 8);
        e.m_StrCode = sz;
        aEntries.push_back(e);
    }
    // A file of 76 bytes is the header and two records, and off ends at 76. With 80 bytes off also
    // stops at 76, four bytes remain, and the result is Damaged with both entries kept.
    return off == Bytes.size() ? E_MerchRangeRead::Ok : E_MerchRangeRead::Damaged;
}

std::string BuildMerchRange(const std::vector<T_MerchRangeEntry>& aEntries)
{
    std::string s;
    RangePutInt(s, kMerchRangeRecordSize);
    for (const T_MerchRangeEntry& e : aEntries) {
        RangePutInt(s, e.m_iMarketId);
        // Capping at 15 leaves the last unit zero; a longer code is cut.
        const int n = std::min(e.m_StrCode.GetLength(), 15);
        for (int i = 0; i < 16; ++i) {
            uint16_t u = i < n ? uint16_t(e.m_StrCode[i]) : 0;
            s.push_back(char(u & 0xFF));
            s.push_back(char(u >> 8));
        }
    }
    return s;
}

// ---- stored settings -------------------------------------------------------------------------

std::vector<std::pair<CString, CString>> MarketRadarSettingsToKeys(const T_MarketRadarParam& P)
{
    auto D = [](long v) { CString s; s.Format(L"%d", int(v)); return s; };
    auto F = [](float v) { CString s; s.Format(L"%f", double(v)); return s; };
    // LoadSettings walks this same list to learn which keys to read, so a key added here also
    // needs its branch in MarketRadarKeyToSettings. The own merchandise list is stored in the
    // range file instead.
    return {
        {L"Conditions", D(long(P.m_uiConditions))},
        {L"WhatIsBigVol", F(P.m_fWhatIsBigVol)},
        {L"RiseOverValue", F(P.m_fRiseOverValue)},
        {L"FallBelowValue", F(P.m_fFallBelowValue)},
        {L"SingleTradeRiseFallValue", F(P.m_fSingleTradeRiseFallValue)},
        {L"HugeAmountValue", F(P.m_fHugeAmountValue)},
        {L"BigVolTimeRange", D(P.m_iBigVolTimeRange)},
        {L"BigVolOverCount", D(P.m_iBigVolOverCount)},
        {L"VoiceType", D(P.m_iVoiceType)},
        {L"VoiceFilePath", P.m_StrVoiceFilePath},
        {L"ShowDlgListAlarm", D(P.m_iShowDlgListAlarm)},
        {L"MerchRange", D(P.m_iMerchRange)},
    };
}

bool MarketRadarKeyToSettings(const CString& StrKey, const CString& StrValue, T_MarketRadarParam& P)
{
    auto ScanF = [&](float& f) {
        float v = 0;
        if (swscanf(StrValue, L"%f", &v) == 1)
            f = v;
    };
    // Unlike ScanF, _wtol yields 0 for text that is not a number, so such text sets an integer
    // setting to 0 instead of leaving it alone.
    const long l = _wtol(StrValue);
    if (StrKey == L"Conditions")
        P.m_uiConditions = uint32_t(l);
    else if (StrKey == L"WhatIsBigVol")
        ScanF(P.m_fWhatIsBigVol);
    else if (StrKey == L"RiseOverValue")
        ScanF(P.m_fRiseOverValue);
    else if (StrKey == L"FallBelowValue")
        ScanF(P.m_fFallBelowValue);
    else if (StrKey == L"SingleTradeRiseFallValue")
        ScanF(P.m_fSingleTradeRiseFallValue);
    else if (StrKey == L"HugeAmountValue")
        ScanF(P.m_fHugeAmountValue);
    else if (StrKey == L"BigVolTimeRange")
        P.m_iBigVolTimeRange = int32_t(l);
    else if (StrKey == L"BigVolOverCount")
        P.m_iBigVolOverCount = int32_t(l);
    else if (StrKey == L"VoiceType")
        P.m_iVoiceType = int32_t(l);
    else if (StrKey == L"VoiceFilePath")
        P.m_StrVoiceFilePath = StrValue;
    else if (StrKey == L"ShowDlgListAlarm")
        P.m_iShowDlgListAlarm = l != 0 ? 1 : 0;
    else if (StrKey == L"MerchRange")
        P.m_iMerchRange = int32_t(l);
    else
        return false;
    return true;
}

CString CheckMarketRadarCondition(const T_MarketRadarCondition& c)
{
    // Written as a negated acceptance so that a NaN, which fails both comparisons, is refused as
    // well.
    auto BadShare = [](float f) { return !(f > 0 && f <= 1.0f); };
    if (BadShare(c.m_fWhatIsBigVol))
        return L"大量的定义须大于0%且不超过100%";
    if (BadShare(c.m_fRiseOverValue))
        return L"涨幅突破临界比例须大于0%且不超过100%";
    if (BadShare(c.m_fFallBelowValue))
        return L"跌幅突破临界比例须大于0%且不超过100%";
    if (BadShare(c.m_fSingleTradeRiseFallValue))
        return L"异常单笔涨跌比例须大于0%且不超过100%";
    if (c.m_fHugeAmountValue < 0)
        return L"巨额成交门限值不能为负数";
    if (c.m_iBigVolTimeRange < 1 || c.m_iBigVolTimeRange > 240)
        return L"连续大量的时间须在1到240分钟之间";
    if (c.m_iBigVolOverCount < 0)
        return L"连续大量的次数不能为负数";
    return CString();
}
