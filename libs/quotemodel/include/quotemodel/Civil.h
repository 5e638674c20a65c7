// Calendar arithmetic on proleptic Gregorian dates, independent of the machine's zone: plain
// arithmetic, so the charts and formulas can convert every bar's time without a library call.
#pragma once

#include <cstdint>

namespace quotemodel {

constexpr int64_t kSecondsPerDay = 86400;

inline int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

struct CivilDate {
    int year;
    int month;  // 1-12
    int day;    // 1-31
};

inline CivilDate CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(y + (m <= 2)), int(m), int(d)};
}

inline int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

inline int64_t DaysOfTime(int64_t t) { return FloorDiv(t, kSecondsPerDay); }

// YYYYMMDD <-> days since 1970-01-01.
inline int64_t DaysFromYmd(int ymd) { return DaysFromCivil(ymd / 10000, unsigned(ymd / 100 % 100), unsigned(ymd % 100)); }
inline int YmdFromDays(int64_t days)
{
    const CivilDate c = CivilFromDays(days);
    return c.year * 10000 + c.month * 100 + c.day;
}
inline bool IsValidYmd(int ymd)
{
    if (ymd < 10000101 || ymd > 99991231)
        return false;
    return YmdFromDays(DaysFromYmd(ymd)) == ymd;
}
// 0 Sunday ... 6 Saturday.
inline int WeekdayOfDays(int64_t days) { return int(((days % 7) + 11) % 7); }

// Market-zone (UTC+8) date of a time.
constexpr int64_t kMarketZoneSeconds = 8 * 3600;
inline int MarketDateOf(int64_t t) { return YmdFromDays(DaysOfTime(t + kMarketZoneSeconds)); }
// 00:00 UTC of a date.
inline int64_t UtcMidnightOf(int ymd) { return DaysFromYmd(ymd) * kSecondsPerDay; }

}  // namespace quotemodel
