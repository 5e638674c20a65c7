// System time, local time, FILETIME/SYSTEMTIME, the performance counter and
// the CRT's time functions, with Windows' names and values.
//
// LOCAL TIME IS THE MARKET'S: Asia/Shanghai, whatever zone the machine (or TZ)
// has, unless platform::sys::SetLocalTimeZone changes it. Everything here that
// says "local" follows that zone. The C library's localtime/mktime/strftime
// follow TZ instead: code must use the Windows-named functions below
// (_localtime64_s, localtime_s, _mktime64, _tcsftime...) or CTime/COleDateTime.
#pragma once

#include "wintypes.h"
#include "winerror.h"

#include <ctime>

#ifndef _ERRNO_T_DEFINED
#define _ERRNO_T_DEFINED
typedef int errno_t;
#endif

// ---- system and local time ----------------------------------------------------------
// FILETIME: 100-nanosecond intervals since 1601-01-01 UTC.
void GetSystemTime(LPSYSTEMTIME lpSystemTime);
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
void GetSystemTimePreciseAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
// Changing the clock is refused (FALSE, ERROR_PRIVILEGE_NOT_HELD).
#ifndef ERROR_PRIVILEGE_NOT_HELD
#define ERROR_PRIVILEGE_NOT_HELD 1314L
#endif
BOOL SetLocalTime(const SYSTEMTIME* lpSystemTime);
BOOL SetSystemTime(const SYSTEMTIME* lpSystemTime);

// Invalid fields (month 13, February 30, hour 24...) fail with ERROR_INVALID_PARAMETER.
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
// As on Windows these apply the zone's current offset, not the one at that date.
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);
BOOL FileTimeToDosDateTime(const FILETIME* lpFileTime, LPWORD lpFatDate, LPWORD lpFatTime);
BOOL DosDateTimeToFileTime(WORD wFatDate, WORD wFatTime, LPFILETIME lpFileTime);

// ---- time zones ------------------------------------------------------------------------
#define TIME_ZONE_ID_INVALID ((DWORD)0xFFFFFFFF)
#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2

typedef struct _TIME_ZONE_INFORMATION {
    LONG Bias;  // minutes: UTC = local + Bias (-480 for China Standard Time)
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

// The market zone; names are Windows' zone names ("China Standard Time").
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);
// lpTimeZoneInformation NULL: the market zone with its history; otherwise its
// Bias and, when DaylightDate.wMonth is set, its daylight-saving rule.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                     const SYSTEMTIME* lpUniversalTime, LPSYSTEMTIME lpLocalTime);
BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                     const SYSTEMTIME* lpLocalTime, LPSYSTEMTIME lpUniversalTime);

// ---- clocks -----------------------------------------------------------------------------------
#ifndef TIMERR_NOERROR
typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#endif
// Milliseconds, monotonic (wraps after 49.7 days as on Windows).
DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT uPeriod);  // no-ops: our timers need no resolution change
MMRESULT timeEndPeriod(UINT uPeriod);
// Monotonic; the frequency is 10 MHz (100 ns ticks) as on current Windows.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

// ---- the CRT's time functions (market zone) ---------------------------------------------
typedef time_t __time64_t;
typedef int32_t __time32_t;

__time64_t _time64(__time64_t* timer);
// EINVAL for a negative time, as Windows.
errno_t _localtime64_s(struct tm* tmDest, const __time64_t* sourceTime);
errno_t _gmtime64_s(struct tm* tmDest, const __time64_t* sourceTime);
inline errno_t localtime_s(struct tm* tmDest, const time_t* sourceTime) { return _localtime64_s(tmDest, sourceTime); }
inline errno_t gmtime_s(struct tm* tmDest, const time_t* sourceTime) { return _gmtime64_s(tmDest, sourceTime); }
// Per-thread result buffers, as the CRT's; NULL on error.
struct tm* _localtime64(const __time64_t* sourceTime);
struct tm* _gmtime64(const __time64_t* sourceTime);
// Normalises *tm (fields out of range carry over) and returns the time, or -1
// outside 1970-01-01 .. 3000-12-31 as Windows. tm_isdst < 0 lets the zone decide.
__time64_t _mktime64(struct tm* timeptr);
__time64_t _mkgmtime64(struct tm* timeptr);
inline __time64_t _mkgmtime(struct tm* timeptr) { return _mkgmtime64(timeptr); }
inline double _difftime64(__time64_t t1, __time64_t t0) { return double(t1 - t0); }
// The zone never comes from TZ here.
inline void _tzset() {}

// strftime with Windows' format set in the "C" locale: %a %A %b %B %c %C %d %D
// %e %F %g %G %h %H %I %j %m %M %n %p %r %R %S %t %T %u %U %V %w %W %x %X %y %Y
// %z %Z %%, and the '#' flag (no leading zeros; long %c/%x). %Z is the zone's
// Windows name. Returns the characters written, or 0 when they do not fit.
size_t _tcsftime(wchar_t* strDest, size_t maxsize, const wchar_t* format, const struct tm* timeptr);

namespace platform::sys {

// Changes the program's local zone (an IANA name such as "Asia/Shanghai").
// False, and nothing changes, when the name is unknown.
bool SetLocalTimeZone(const char* ianaName);
// The current local zone's IANA name.
const char* GetLocalTimeZone();
// Offset of local time from UTC, in seconds east, at a UTC time.
int LocalUtcOffset(int64_t utcSeconds);

// Lets timeGetTime follow another millisecond clock (the window layer's,
// which tests can advance). Null restores the system's monotonic clock.
void SetTickSource(uint64_t (*nowMs)());

} // namespace platform::sys
