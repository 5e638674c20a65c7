// Times of the market data model. CGmtTime and CGmtTimeSpan (UTC seconds, UTC calendar
// fields) are commonlib's; this adds CMsTime (the time of a deal, with milliseconds) and the
// conversions between UTC instants and the market's wall clock. The markets this program
// shows all trade in UTC+8 (Beijing and Hong Kong, no daylight saving), whatever the
// machine's zone is.
#pragma once

#include "commonlib/GmtTime.h"
#include "wintypes.h"
#include "afxstr.h"

#include <cstdint>

struct tm;

// Offset of the market zone from UTC.
constexpr int kMarketZoneMinutes = 8 * 60;

// YYYYMMDD of the UTC date of t (the trading date of a day-series bar).
int GetGmtDate(const CGmtTime& t);
// YYYYMMDD of the market-zone date of t.
int GetMarketDate(const CGmtTime& t);
// Market-zone calendar fields (tm_year + 1900, tm_mon 0-11, tm_wday 0 = Sunday).
tm* GetMarketTm(const CGmtTime& t, tm* ptm);
// 00:00:00 UTC of a date given as YYYYMMDD; 0 for an invalid date.
CGmtTime GmtTimeFromDate(int yyyymmdd);
// A market-zone wall-clock time; out-of-range fields carry over.
CGmtTime GmtTimeFromMarketTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// strftime-style format of the market-zone fields ("%Y-%m-%d %H:%M:%S").
CString FormatMarketTime(const CGmtTime& t, LPCTSTR pszFormat);

// A deal's time: whole seconds plus milliseconds. Laid out without padding so that
// records holding it compare byte for byte.
class CMsTime {
public:
    CMsTime() noexcept : m_Time(), m_iMs(0), m_iReserved(0) {}
    CMsTime(const CGmtTime& t, int ms = 0) noexcept : m_Time(t), m_iMs(ms), m_iReserved(0) {}

    const CGmtTime& GetTime() const noexcept { return m_Time; }
    int GetMs() const noexcept { return m_iMs; }
    int64_t GetTotalMs() const noexcept { return m_Time.GetTime() * 1000 + m_iMs; }

    friend bool operator==(const CMsTime& a, const CMsTime& b) noexcept { return a.GetTotalMs() == b.GetTotalMs(); }
    friend auto operator<=>(const CMsTime& a, const CMsTime& b) noexcept { return a.GetTotalMs() <=> b.GetTotalMs(); }

    CGmtTime m_Time;
    int32_t m_iMs;
    int32_t m_iReserved;
};
static_assert(sizeof(CGmtTime) == 8, "CKLine and CTick rely on an 8-byte time");
