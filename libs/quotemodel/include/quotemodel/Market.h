// Markets, breeds (exchanges) and trading sessions.
//
// Session times are minutes after 00:00 UTC of the trading date, so that they compare
// with CGmtTime::GetHour()/GetMinute(): 09:30 Beijing is 90. A night session belongs to
// the next trading day and is anchored to the previous trading day: a negative minute m
// stands for (previous trading date 00:00 UTC) + 1440 + m, so 21:00 Beijing on the
// evening before is -660 (Friday evening for a Monday).
#pragma once

#include "quotemodel/GmtTime.h"
#include "quotemodel/QuoteTypes.h"
#include "afxstr.h"
#include "afxcoll.h"

#include <memory>
#include <vector>

class CBreed;
class CMerch;
class CMerchInfo;

struct T_OpenCloseTime {
    int m_iTimeOpen = 0;   // minutes, see above
    int m_iTimeClose = 0;

    T_OpenCloseTime() = default;
    T_OpenCloseTime(int open, int close) : m_iTimeOpen(open), m_iTimeClose(close) {}
    friend bool operator==(const T_OpenCloseTime&, const T_OpenCloseTime&) = default;
};

// The times of one trading day of a market (or of a merchandise with its own hours).
class CMarketIOCTimeInfo {
public:
    CMarketIOCTimeInfo() = default;

    // Trading minutes of the day (the number of 1-minute bars of a full day).
    int GetMaxTrendUnitCount() const;
    bool BeValid() const { return m_aOCTimes.GetSize() >= 2; }
    // Whether t lies in a session (open inclusive, close exclusive).
    bool IsInSession(const CGmtTime& t) const;
    // Trading minutes that end at or before t.
    int GetTradeMinutesBefore(const CGmtTime& t) const;

    CGmtTime m_TimeTradingDay;  // 00:00 UTC of the trading date
    CGmtTime m_TimeInit;        // the day's data starts (first open - the market's lead time)
    CGmtTime m_TimeOpen;        // first session open
    CGmtTime m_TimeClose;       // last session close
    CGmtTime m_TimeEnd;         // end of the trading day (close + the market's tail)
    CArray<CGmtTime, const CGmtTime&> m_aOCTimes;  // session open/close pairs, in order
};

class CMarketInfo {
public:
    int32_t m_iMarketId = -1;
    CString m_StrCnName;
    CString m_StrEnName;
    CString m_StrShortName;
    E_ReportType m_eMarketReportType = ERTStockCn;
    int32_t m_iBreedId = -1;
    int32_t m_iTimeZone = kMarketZoneMinutes;  // minutes east of UTC
    int32_t m_iSaveDec = 2;                    // price decimals
    int32_t m_iVolScale = 100;                 // shares per lot
    int32_t m_iInitBeforeOpen = 90;            // the day's data starts this many minutes before the first open
    int32_t m_iEndAfterClose = 0;              // the trading day ends this many minutes after the last close
    // Added to a day-series bar time before asking for its trading day (0: day bars are
    // stamped inside their trading day already).
    int32_t m_iKLineMinuteOffset = 0;
    CArray<T_OpenCloseTime, const T_OpenCloseTime&> m_OpenCloseTimes;  // regular sessions
};

// Member counts of a market at one moment; -1 stands for no value.
struct CMarketSnapshotInfo {
    int32_t m_iMarketId = -1;  // -1: no snapshot received (the counts mean nothing)
    int32_t m_iRiseCount = -1;
    int32_t m_iFallCount = -1;
    int32_t m_iEqualCount = -1;

    bool IsValid() const { return m_iMarketId >= 0; }
};

class CMarket {
public:
    CMarket(CBreed& breed, const CMarketInfo& info);
    ~CMarket();
    CMarket(const CMarket&) = delete;
    CMarket& operator=(const CMarket&) = delete;

    int GetMarketId() const { return m_MarketInfo.m_iMarketId; }
    E_ReportType GetReportType() const { return m_MarketInfo.m_eMarketReportType; }

    // --- calendar, filled by whoever builds the market -------------------------------------
    // Trading dates (YYYYMMDD, any order). Without a list every Monday-Friday trades.
    void SetTradingDays(const std::vector<int>& days);
    // Half days: only the sessions that open before 12:00 market time are held.
    void SetHalfDays(const std::vector<int>& days);
    // Night sessions (negative minutes) are held only when the previous trading day is at
    // most a weekend away (Chinese futures: none after a holiday).
    void SetNightNeedsNoHolidayGap(bool b);
    // The sessions of one date replaced (e.g. a shortened day); empty: no trading that day.
    void SetSpecialDay(int yyyymmdd, const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& sessions);
    // Sessions of merchandise with their own hours (CMerchInfo::m_iTradeTimeID = id).
    void SetMerchSessions(int id, const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& sessions);

    bool IsTradingDay(int yyyymmdd) const;
    int NextTradingDay(int yyyymmdd) const;  // first trading date after, 0 when none
    int PrevTradingDay(int yyyymmdd) const;  // last trading date before, 0 when none

    // --- trading days ----------------------------------------------------------------------
    // The trading day that has started at Time (its init time at or before Time) and is the
    // latest such; filled into Info. The merchandise picks its own hours when it has them.
    // iFlag is reserved (callers pass 0).
    BOOL GetRecentTradingDay(const CGmtTime& Time, CMarketIOCTimeInfo& Info, const CMerchInfo& MerchInfo, int iFlag = 0) const;
    BOOL GetRecentTradingDay(const CGmtTime& Time, CMarketIOCTimeInfo& Info, const CMerch* pMerch, int iFlag = 0) const;
    BOOL GetRecentTradingDay(const CGmtTime& Time, CMarketIOCTimeInfo& Info) const;
    // The trading day of the market-zone date of Day; FALSE when that date does not trade.
    BOOL GetSpecialTradingDayTime(const CGmtTime& Day, CMarketIOCTimeInfo& Info, const CMerchInfo& MerchInfo) const;
    BOOL GetSpecialTradingDayTime(const CGmtTime& Day, CMarketIOCTimeInfo& Info, const CMerch* pMerch) const;
    BOOL GetSpecialTradingDayTime(const CGmtTime& Day, CMarketIOCTimeInfo& Info) const;
    // The trading day of a trading date (YYYYMMDD) for a session set (-1 the market's own).
    BOOL GetTradingDayTimes(int yyyymmdd, CMarketIOCTimeInfo& Info, int iTradeTimeID = -1) const;
    // Whether Time lies within a session of its trading day (open and close inclusive).
    BOOL IsInOpenCloseDuring(const CGmtTime& Time) const;
    // 1 while a session is open at Time, 0 otherwise (and the recent trading day's open and
    // close when asked).
    int GetMarketOpenOrClose(const CGmtTime& Time, CGmtTime* pOpen = nullptr, CGmtTime* pClose = nullptr) const;

    CMarketInfo m_MarketInfo;
    CMarketSnapshotInfo m_MarketSnapshotInfo;  // the last market snapshot answered
    CBreed& m_Breed;
    CArray<CMerch*, CMerch*> m_MerchsPtr;  // owned by the merchandise manager, in list order

    struct Calendar;

private:
    std::unique_ptr<Calendar> m_pCalendar;
};

// An exchange: a group of markets.
class CBreed {
public:
    CBreed(int iBreedId, const CString& StrCnName, const CString& StrEnName = CString())
        : m_iBreedId(iBreedId), m_StrBreedCnName(StrCnName), m_StrBreedEnName(StrEnName)
    {
    }
    CBreed(const CBreed&) = delete;
    CBreed& operator=(const CBreed&) = delete;

    int32_t m_iBreedId;
    CString m_StrBreedCnName;
    CString m_StrBreedEnName;
    CArray<CMarket*, CMarket*> m_MarketListPtr;  // owned by the merchandise manager
};
