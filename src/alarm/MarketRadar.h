// The market radar's records: its settings (which conditions, their thresholds, the sound,
// the pop-up choice and which merchandise), the per-merchandise record the radar evaluates,
// a hit, the twelve conditions in the order they are tried, and the binary range file of the
// user's own list ("MerchRange.dat").
#pragma once

#include "quotemodel/KLine.h"
#include "quotemodel/RealtimePrice.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMerch;

// Condition flags (the bit set T_MarketRadarCondition::m_uiConditions); 2048 is not used.
enum E_MarketRadarCondition : uint32_t {
    EMRCNewHigh = 1,           // 今日新高
    EMRCNewLow = 2,            // 今日新低
    EMRCBigBuyOrder = 4,       // 大买挂单
    EMRCBigSellOrder = 8,      // 大卖挂单
    EMRCLowOpenRise = 16,      // 低开长阳
    EMRCHighOpenFall = 32,     // 高开长阴
    EMRCRiseOver = 64,         // 价幅突破
    EMRCFallBelow = 128,       // 价幅跌破
    EMRCSingleTrade = 256,     // 单笔异涨 / 单笔异跌
    EMRCHugeAmount = 512,      // 巨额成交
    EMRCBigVolume = 1024,      // 大量成交
    EMRCContinuousBig = 4096,  // 连续大量
};
constexpr uint32_t kMarketRadarDefaultConditions = 2044;  // flags 4 to 1024

struct T_MarketRadarCondition {
    uint32_t m_uiConditions = kMarketRadarDefaultConditions;
    float m_fWhatIsBigVol = 0.001f;             // fraction of the circulating shares
    float m_fRiseOverValue = 0.05f;
    float m_fFallBelowValue = 0.05f;
    float m_fSingleTradeRiseFallValue = 0.012f;
    float m_fHugeAmountValue = 1500000.f;       // yuan
    int32_t m_iBigVolTimeRange = 5;             // minutes
    int32_t m_iBigVolOverCount = 3;
    int32_t m_iVoiceType = 1;                   // 0 none, 1 system beep, 2 sound file
    CString m_StrVoiceFilePath;
    int32_t m_iShowDlgListAlarm = 1;

    // The conditions, the five thresholds (exactly), the window and the count.
    BOOL IsSameCondition(const T_MarketRadarCondition& o) const;
};

struct T_MarketRadarParam : T_MarketRadarCondition {
    int32_t m_iMerchRange = 0;  // 0 the default market-class block, 1 the favourites, 2 the own list
    CArray<CMerch*, CMerch*> m_aMerchs;

    T_MarketRadarParam() = default;
    T_MarketRadarParam(const T_MarketRadarParam& o) : T_MarketRadarCondition(o), m_iMerchRange(o.m_iMerchRange)
    {
        m_aMerchs.Copy(o.m_aMerchs);
    }
    T_MarketRadarParam& operator=(const T_MarketRadarParam& o)
    {
        if (this != &o) {
            T_MarketRadarCondition::operator=(o);
            m_iMerchRange = o.m_iMerchRange;
            m_aMerchs.Copy(o.m_aMerchs);
        }
        return *this;
    }
    // IsSameCondition, the range kind and, for the own list, the same merchandise in order.
    // The sound and the pop-up choice do not count.
    BOOL IsSameCalcParam(const T_MarketRadarParam& o) const;
};

// The data one evaluation reads of a merchandise.
struct T_CalcMerchData {
    CMerch* m_pMerch = nullptr;
    CRealtimePrice m_Price;  // volumes revised by the market's volume scale
    CArray<CTick, const CTick&> m_aTicks;  // the trading day's ticks, oldest first
    CGmtTime m_TradeDay;

    T_CalcMerchData() = default;
    T_CalcMerchData(const T_CalcMerchData& o) : m_pMerch(o.m_pMerch), m_Price(o.m_Price), m_TradeDay(o.m_TradeDay)
    {
        m_aTicks.Copy(o.m_aTicks);
    }
    T_CalcMerchData& operator=(const T_CalcMerchData& o)
    {
        if (this != &o) {
            m_pMerch = o.m_pMerch;
            m_Price = o.m_Price;
            m_aTicks.Copy(o.m_aTicks);
            m_TradeDay = o.m_TradeDay;
        }
        return *this;
    }
    // A price with an opening price and a volume, and at least one tick.
    bool IsComplete() const { return m_aTicks.GetSize() > 0 && m_Price.m_fPriceOpen > 0 && m_Price.m_fVolumeTotal > 0; }
};

// One hit.
struct T_MarketRadarResult {
    CMerch* m_pMerch = nullptr;
    CTick m_Tick;            // the last tick with a volume; for 512 and 1024 the tick that met it
    CGmtTime m_Time;         // hit time, whole seconds
    CGmtTime m_TradeDay;
    int32_t m_iDirection = 0;  // 1 up, -1 down, 0 none
    int32_t m_iCondition = 0;  // one flag
};

// The evaluation of one record against the settings at hit time Now: true on a hit, with
// bEndsRound telling whether the condition ends the evaluator's round.
bool EvaluateMarketRadar(const T_CalcMerchData& Data, const T_MarketRadarCondition& Cond, const CGmtTime& Now,
                         T_MarketRadarResult& Result, bool& bEndsRound);

// The condition's name ("单笔异跌" for a downward 256); empty for an unknown condition.
CString GetMarketRadarConditionName(const T_MarketRadarResult& Result);

// ---- the range file --------------------------------------------------------------------------
// Little-endian: the record size 36, then per merchandise its market id (4 bytes) and its code
// (16 UTF-16 units, at most 15 characters, zero-filled). No count: the file ends after the
// last record.
constexpr int kMerchRangeRecordSize = 36;
struct T_MerchRangeEntry {
    int32_t m_iMarketId = 0;
    CString m_StrCode;
};
enum class E_MerchRangeRead {
    Ok,         // every byte was a record (or the file is absent: an empty list)
    Damaged,    // the header was not 36, or a partial record trailed (whole records kept)
};
// Parses the bytes of a range file.
E_MerchRangeRead ParseMerchRange(const std::string& Bytes, std::vector<T_MerchRangeEntry>& aEntries);
// The bytes of a range file.
std::string BuildMerchRange(const std::vector<T_MerchRangeEntry>& aEntries);

// ---- stored settings -------------------------------------------------------------------------
// The settings as the stored keys' texts, in their order ("%d" and "%f" forms).
std::vector<std::pair<CString, CString>> MarketRadarSettingsToKeys(const T_MarketRadarParam& Param);
// One stored key into the record; a threshold that does not scan keeps its value. Returns
// false for an unknown key.
bool MarketRadarKeyToSettings(const CString& StrKey, const CString& StrValue, T_MarketRadarParam& Param);

// ---- what the settings dialog accepts ----------------------------------------------------------
// A share or price fraction: (0, 1]; minutes of the continuous window: 1-240; a count and an
// amount: not negative. An empty text is fine; otherwise the message tells what is wrong.
CString CheckMarketRadarCondition(const T_MarketRadarCondition& Cond);
