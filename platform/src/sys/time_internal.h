// Calendar arithmetic and the program's local zone, shared by the time files.
// "Wall" seconds are a local date and time counted as if it were UTC.
#pragma once

#include "wintime.h"

#include <cstdint>
#include <string>

namespace platform::sys::timeimpl {

constexpr int64_t kFileTimeEpoch = 11644473600LL;  // seconds from 1601-01-01 to 1970-01-01
constexpr int64_t kTicksPerSecond = 10000000LL;     // FILETIME units
constexpr int64_t kMaxTime64 = 32535215999LL;       // 3000-12-31 23:59:59, the CRT's limit

inline int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
inline int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date (m 1..12, d 1..31).
int64_t DaysFromCivil(int64_t y, int m, int d);
void CivilFromDays(int64_t days, int64_t* y, int* m, int* d);
bool IsLeap(int64_t y);
int DaysInMonth(int64_t y, int m);

struct Fields {
    int64_t year;
    int month;   // 1..12
    int day;     // 1..31
    int hour, minute, second;
    int wday;    // 0 = Sunday
    int yday;    // 0..365
};
Fields Split(int64_t seconds);
// Months, days, hours... may be out of range; they carry over (as mktime).
int64_t Join(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second);

// ---- the local zone ---------------------------------------------------------------
struct LocalInfo {
    int offset;         // seconds east of UTC
    bool dst;
    const char* abbr;   // stays valid for the life of the process
};
LocalInfo LocalAt(int64_t utc);
// isdst < 0: the zone decides; in a repeated hour 0/1 pick standard/daylight.
int64_t WallToUtc(int64_t wall, int isdst);
// Windows' names of the zone (e.g. "China Standard Time").
const wchar_t* ZoneStandardName();
const wchar_t* ZoneDaylightName();
// The zone's rule in TIME_ZONE_INFORMATION form; returns TIME_ZONE_ID_*.
DWORD ZoneInformation(TIME_ZONE_INFORMATION* tzi, int64_t nowUtc);

// ---- conversions --------------------------------------------------------------------
int64_t NowUtcSeconds(int* milliseconds = nullptr);
void FillTm(struct tm* out, int64_t wall, const LocalInfo& info);
// strftime with Windows' format set (see _tcsftime).
std::wstring FormatTm(const wchar_t* format, const struct tm& t);

} // namespace platform::sys::timeimpl
