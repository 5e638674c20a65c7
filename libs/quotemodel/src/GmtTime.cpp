/*
 * Converts between GMT instants and the market's dates and clock times by adding or subtracting
 * the constant kMarketZoneSeconds, so the same shift applies all year.
 */
#include "quotemodel/GmtTime.h"

#include "quotemodel/Civil.h"

#include <ctime>

using namespace quotemodel;

int GetGmtDate(const CGmtTime& t) { return YmdFromDays(DaysOfTime(t.GetTime())); }

int GetMarketDate(const CGmtTime& t) { return MarketDateOf(t.GetTime()); }

tm* GetMarketTm(const CGmtTime& t, tm* ptm) { return CGmtTime(t.GetTime() + kMarketZoneSeconds).GetGmtTm(ptm); }

CGmtTime GmtTimeFromDate(int yyyymmdd)
{
    // An invalid date gives time 0, so a caller that must tell the two apart has to check the date
    // first.
    if (!IsValidYmd(yyyymmdd))
        return CGmtTime(int64_t(0));
    return CGmtTime(UtcMidnightOf(yyyymmdd));
}

CGmtTime GmtTimeFromMarketTime(int year, int month, int day, int hour, int minute, int second)
{
    return CGmtTime(CGmtTime(year, month, day, hour, minute, second).GetTime() - kMarketZoneSeconds);
}

CString FormatMarketTime(const CGmtTime& t, LPCTSTR pszFormat)
{
    return CGmtTime(t.GetTime() + kMarketZoneSeconds).Format(pszFormat);
}
