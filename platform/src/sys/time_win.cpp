// SYSTEMTIME/FILETIME, system and local time, clocks, and the CRT's time
// functions in the program's local zone.
#include "time_internal.h"

#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform::sys::timeimpl {

// Howard Hinnant's civil-date algorithms.
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int* m, int* d)
{
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2);
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

Fields Split(int64_t seconds)
{
    Fields f;
    int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    CivilFromDays(days, &f.year, &f.month, &f.day);
    f.hour = int(rest / 3600);
    f.minute = int(rest / 60 % 60);
    f.second = int(rest % 60);
    f.wday = int(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
    f.yday = int(days - DaysFromCivil(f.year, 1, 1));
    return f;
}

int64_t Join(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
{
    // Months carry into years; days, hours... simply add up.
    int64_t m0 = month - 1;
    year += FloorDiv(m0, 12);
    m0 = FloorMod(m0, 12);
    int64_t days = DaysFromCivil(year, int(m0 + 1), 1) + (day - 1);
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

int64_t NowUtcSeconds(int* milliseconds)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    if (milliseconds)
        *milliseconds = int(ts.tv_nsec / 1000000);
    return ts.tv_sec;
}

void FillTm(struct tm* out, int64_t wall, const LocalInfo& info)
{
    Fields f = Split(wall);
    *out = tm{};
    out->tm_year = int(f.year - 1900);
    out->tm_mon = f.month - 1;
    out->tm_mday = f.day;
    out->tm_hour = f.hour;
    out->tm_min = f.minute;
    out->tm_sec = f.second;
    out->tm_wday = f.wday;
    out->tm_yday = f.yday;
    out->tm_isdst = info.dst ? 1 : 0;
#ifdef __USE_MISC
    out->tm_gmtoff = info.offset;
    out->tm_zone = info.abbr;
#endif
}

} // namespace platform::sys::timeimpl

using namespace platform::sys::timeimpl;

namespace time_win_local {

int64_t FileTimeValue(const FILETIME* ft)
{
    return int64_t((uint64_t(ft->dwHighDateTime) << 32) | ft->dwLowDateTime);
}

void StoreFileTime(FILETIME* ft, int64_t v)
{
    ft->dwLowDateTime = DWORD(uint64_t(v) & 0xFFFFFFFFu);
    ft->dwHighDateTime = DWORD(uint64_t(v) >> 32);
}

void FillSystemTime(SYSTEMTIME* st, int64_t seconds, int ms)
{
    Fields f = Split(seconds);
    st->wYear = WORD(f.year);
    st->wMonth = WORD(f.month);
    st->wDayOfWeek = WORD(f.wday);
    st->wDay = WORD(f.day);
    st->wHour = WORD(f.hour);
    st->wMinute = WORD(f.minute);
    st->wSecond = WORD(f.second);
    st->wMilliseconds = WORD(ms);
}

bool ValidSystemTime(const SYSTEMTIME* st)
{
    return st->wYear >= 1601 && st->wYear <= 30827 && st->wMonth >= 1 && st->wMonth <= 12 && st->wDay >= 1 &&
           st->wDay <= DaysInMonth(st->wYear, st->wMonth) && st->wHour < 24 && st->wMinute < 60 &&
           st->wSecond < 60 && st->wMilliseconds < 1000;
}

int64_t CurrentOffsetTicks()
{
    return int64_t(LocalAt(NowUtcSeconds()).offset) * kTicksPerSecond;
}

std::atomic<uint64_t (*)()> g_tickSource{nullptr};

} // namespace time_win_local
using namespace time_win_local;

// ---- system and local time -------------------------------------------------------------
void GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    int ms;
    int64_t now = NowUtcSeconds(&ms);
    FillSystemTime(lpSystemTime, now, ms);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    int ms;
    int64_t now = NowUtcSeconds(&ms);
    FillSystemTime(lpSystemTime, now + LocalAt(now).offset, ms);
}

void GetSystemTimeAsFileTime(LPFILETIME ft)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    StoreFileTime(ft, (int64_t(ts.tv_sec) + kFileTimeEpoch) * kTicksPerSecond + ts.tv_nsec / 100);
}

void GetSystemTimePreciseAsFileTime(LPFILETIME ft)
{
    GetSystemTimeAsFileTime(ft);
}

BOOL SetLocalTime(const SYSTEMTIME*)
{
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
}

BOOL SetSystemTime(const SYSTEMTIME*)
{
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft)
{
    if (!st || !ft || !ValidSystemTime(st)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t secs = Join(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond);
    StoreFileTime(ft, (secs + kFileTimeEpoch) * kTicksPerSecond + int64_t(st->wMilliseconds) * 10000);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st)
{
    if (!ft || !st || (ft->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t v = FileTimeValue(ft);
    FillSystemTime(st, v / kTicksPerSecond - kFileTimeEpoch, int(v % kTicksPerSecond / 10000));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local)
{
    if (!ft || !local) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    StoreFileTime(local, FileTimeValue(ft) + CurrentOffsetTicks());
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft)
{
    if (!ft || !local) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    StoreFileTime(ft, FileTimeValue(local) - CurrentOffsetTicks());
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    uint64_t x = (uint64_t(a->dwHighDateTime) << 32) | a->dwLowDateTime;
    uint64_t y = (uint64_t(b->dwHighDateTime) << 32) | b->dwLowDateTime;
    return x < y ? -1 : x > y ? 1 : 0;
}

BOOL FileTimeToDosDateTime(const FILETIME* ft, LPWORD lpFatDate, LPWORD lpFatTime)
{
    SYSTEMTIME st;
    if (!lpFatDate || !lpFatTime || !FileTimeToSystemTime(ft, &st) || st.wYear < 1980 || st.wYear > 2107) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpFatDate = WORD(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
    *lpFatTime = WORD((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
    return TRUE;
}

BOOL DosDateTimeToFileTime(WORD wFatDate, WORD wFatTime, LPFILETIME lpFileTime)
{
    SYSTEMTIME st{};
    st.wYear = WORD(1980 + (wFatDate >> 9));
    st.wMonth = WORD((wFatDate >> 5) & 0xF);
    st.wDay = WORD(wFatDate & 0x1F);
    st.wHour = WORD(wFatTime >> 11);
    st.wMinute = WORD((wFatTime >> 5) & 0x3F);
    st.wSecond = WORD((wFatTime & 0x1F) * 2);
    return SystemTimeToFileTime(&st, lpFileTime);
}

// ---- time zones ------------------------------------------------------------------------------
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tzi)
{
    if (!tzi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    return ZoneInformation(tzi, NowUtcSeconds());
}

namespace time_win_local {

// The wall time (local standard or daylight, per the rule) where a
// TIME_ZONE_INFORMATION rule date falls in `year`.
int64_t RuleWall(const SYSTEMTIME& r, int64_t year)
{
    if (r.wYear)
        year = r.wYear;
    int64_t day;
    if (r.wYear) {
        day = r.wDay;
    } else {
        int64_t first = DaysFromCivil(year, r.wMonth, 1);
        int firstWday = int(FloorMod(first + 4, 7));
        day = 1 + (r.wDayOfWeek - firstWday + 7) % 7 + 7 * (r.wDay - 1);
        while (day > DaysInMonth(year, r.wMonth))
            day -= 7;
    }
    return Join(year, r.wMonth, day, r.wHour, r.wMinute, r.wSecond);
}

// Daylight saving in effect at a UTC time under a zone's rule.
bool RuleDaylight(const TIME_ZONE_INFORMATION& tz, int64_t utc)
{
    if (tz.DaylightDate.wMonth == 0 || tz.StandardDate.wMonth == 0)
        return false;
    int64_t year = Split(utc - int64_t(tz.Bias) * 60).year;
    int64_t start = RuleWall(tz.DaylightDate, year) + int64_t(tz.Bias + tz.StandardBias) * 60;
    int64_t end = RuleWall(tz.StandardDate, year) + int64_t(tz.Bias + tz.DaylightBias) * 60;
    return start < end ? (utc >= start && utc < end) : !(utc >= end && utc < start);
}

bool SystemTimeSeconds(const SYSTEMTIME* st, int64_t* secs)
{
    if (!st || !ValidSystemTime(st))
        return false;
    *secs = Join(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond);
    return true;
}

} // namespace time_win_local
using namespace time_win_local;

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* tz, const SYSTEMTIME* utc, LPSYSTEMTIME local)
{
    int64_t u;
    if (!local || !SystemTimeSeconds(utc, &u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t wall;
    if (!tz) {
        wall = u + LocalAt(u).offset;
    } else {
        LONG bias = tz->Bias + (RuleDaylight(*tz, u) ? tz->DaylightBias : tz->StandardBias);
        wall = u - int64_t(bias) * 60;
    }
    FillSystemTime(local, wall, utc->wMilliseconds);
    return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* tz, const SYSTEMTIME* local, LPSYSTEMTIME utc)
{
    int64_t wall;
    if (!utc || !SystemTimeSeconds(local, &wall)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t u;
    if (!tz) {
        u = WallToUtc(wall, -1);
    } else {
        // Try daylight first, then standard: the first that agrees with the rule.
        u = wall + int64_t(tz->Bias + tz->StandardBias) * 60;
        int64_t d = wall + int64_t(tz->Bias + tz->DaylightBias) * 60;
        if (RuleDaylight(*tz, d))
            u = d;
    }
    FillSystemTime(utc, u, local->wMilliseconds);
    return TRUE;
}

// ---- clocks -------------------------------------------------------------------------------
DWORD timeGetTime()
{
    if (auto source = g_tickSource.load())
        return DWORD(source());
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return DWORD(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (!lpPerformanceCount)
        return FALSE;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    lpPerformanceCount->QuadPart = LONGLONG(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (!lpFrequency)
        return FALSE;
    lpFrequency->QuadPart = 10000000;
    return TRUE;
}

namespace platform::sys {
void SetTickSource(uint64_t (*nowMs)()) { g_tickSource = nowMs; }
} // namespace platform::sys

// ---- the CRT -------------------------------------------------------------------------------
__time64_t _time64(__time64_t* timer)
{
    __time64_t now = NowUtcSeconds();
    if (timer)
        *timer = now;
    return now;
}

namespace time_win_local {

errno_t BadTm(struct tm* t)
{
    if (t)
        memset(t, 0xFF, sizeof *t);  // the CRT fills every field with -1
    errno = EINVAL;
    return EINVAL;
}

} // namespace time_win_local
using namespace time_win_local;

errno_t _localtime64_s(struct tm* tmDest, const __time64_t* sourceTime)
{
    if (!tmDest || !sourceTime || *sourceTime < 0 || *sourceTime > kMaxTime64 + 86400)
        return BadTm(tmDest);
    LocalInfo info = LocalAt(*sourceTime);
    FillTm(tmDest, *sourceTime + info.offset, info);
    return 0;
}

errno_t _gmtime64_s(struct tm* tmDest, const __time64_t* sourceTime)
{
    if (!tmDest || !sourceTime || *sourceTime < 0 || *sourceTime > kMaxTime64 + 86400)
        return BadTm(tmDest);
    FillTm(tmDest, *sourceTime, LocalInfo{0, false, "UTC"});
    return 0;
}

struct tm* _localtime64(const __time64_t* sourceTime)
{
    static thread_local struct tm result;
    return _localtime64_s(&result, sourceTime) == 0 ? &result : nullptr;
}

struct tm* _gmtime64(const __time64_t* sourceTime)
{
    static thread_local struct tm result;
    return _gmtime64_s(&result, sourceTime) == 0 ? &result : nullptr;
}

__time64_t _mktime64(struct tm* t)
{
    if (!t) {
        errno = EINVAL;
        return -1;
    }
    int64_t wall = Join(int64_t(t->tm_year) + 1900, int64_t(t->tm_mon) + 1, t->tm_mday, t->tm_hour, t->tm_min,
                        t->tm_sec);
    int64_t utc = WallToUtc(wall, t->tm_isdst);
    if (utc < 0 || utc > kMaxTime64)
        return -1;
    LocalInfo info = LocalAt(utc);
    FillTm(t, utc + info.offset, info);
    return utc;
}

__time64_t _mkgmtime64(struct tm* t)
{
    if (!t) {
        errno = EINVAL;
        return -1;
    }
    int64_t utc = Join(int64_t(t->tm_year) + 1900, int64_t(t->tm_mon) + 1, t->tm_mday, t->tm_hour, t->tm_min,
                       t->tm_sec);
    if (utc < 0 || utc > kMaxTime64)
        return -1;
    FillTm(t, utc, LocalInfo{0, false, "UTC"});
    return utc;
}

size_t _tcsftime(wchar_t* strDest, size_t maxsize, const wchar_t* format, const struct tm* timeptr)
{
    if (!strDest || !maxsize || !format || !timeptr) {
        errno = EINVAL;
        return 0;
    }
    std::wstring s = FormatTm(format, *timeptr);
    if (s.size() + 1 > maxsize) {
        strDest[0] = 0;
        errno = ERANGE;
        return 0;
    }
    wmemcpy(strDest, s.c_str(), s.size() + 1);
    return s.size();
}
