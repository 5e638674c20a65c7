// CTime/CTimeSpan (seconds since 1970) and COleDateTime/COleDateTimeSpan
// (OLE dates: days since 1899-12-30 as a double). "Local" is the program's
// local zone (the market's, see wintime.h), never the machine's.
#pragma once

#include "afxstr.h"
#include "wintime.h"

// ---- CTimeSpan ----------------------------------------------------------------------------
class CTimeSpan {
public:
    CTimeSpan() noexcept : m_timeSpan(0) {}
    // Not explicit, so a plain number of seconds converts by itself wherever a CTimeSpan is
    // wanted: time + 60 adds one minute.
    CTimeSpan(__time64_t time) noexcept : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

    // Integer division drops the remainder toward zero. 93784 seconds gives 1 day, and the getters
    // below split the rest into 2 hours, 3 minutes and 4 seconds.
    LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
    // The hours left after whole days, -23 to 23: for 93784 seconds, 26 total hours minus 24. A
    // negative span gives negative parts, so -90000 seconds is -1 day and -1 hour.
    LONG GetHours() const noexcept { return LONG(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
    LONG GetMinutes() const noexcept { return LONG(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
    // Seconds left after whole minutes: 93784 - 1563 * 60 = 4. The narrowing to LONG loses
    // nothing, since the result stays within -59 to 59.
    LONG GetSeconds() const noexcept { return LONG(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const noexcept { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span) noexcept { m_timeSpan += span.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan span) noexcept { m_timeSpan -= span.m_timeSpan; return *this; }
    bool operator==(CTimeSpan span) const noexcept { return m_timeSpan == span.m_timeSpan; }
    bool operator!=(CTimeSpan span) const noexcept { return m_timeSpan != span.m_timeSpan; }
    bool operator<(CTimeSpan span) const noexcept { return m_timeSpan < span.m_timeSpan; }
    bool operator>(CTimeSpan span) const noexcept { return m_timeSpan > span.m_timeSpan; }
    bool operator<=(CTimeSpan span) const noexcept { return m_timeSpan <= span.m_timeSpan; }
    bool operator>=(CTimeSpan span) const noexcept { return m_timeSpan >= span.m_timeSpan; }

    // %D days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCTSTR pFormat) const;
    CString Format(UINT nID) const;

private:
    // Signed seconds, so a span may be negative. The arithmetic above has no range check.
    __time64_t m_timeSpan;
};

// ---- CTime -----------------------------------------------------------------------------------
class CTime {
public:
    static CTime WINAPI GetCurrentTime() noexcept;
    static BOOL WINAPI IsValidFILETIME(const FILETIME& ft) noexcept;

    // Zero is a real instant, the start of 1970 in UTC, and not the invalid mark, which is -1.
    CTime() noexcept : m_time(0) {}
    CTime(__time64_t time) noexcept : m_time(time) {}
    // A local date and time; out-of-range fields carry over as mktime does.
    // Dates outside 1970..3000 give the invalid time -1 (MFC would throw).
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    // The packed DOS form: day in bits 0-4, month in 5-8, years since 1980 in 9-15; the time holds
    // seconds halved. 2024-08-19 14:30:04 is 0x5913 and 0x73C2, and odd seconds can't be
    // expressed.
    CTime(WORD wDosDate, WORD wDosTime, int nDST = -1);
    // The struct type decides the zone: SYSTEMTIME fields are read as local, a FILETIME as UTC.
    // Converting one into the other beforehand shifts the result by the zone's offset.
    CTime(const SYSTEMTIME& st, int nDST = -1);  // a local time
    CTime(const FILETIME& ft, int nDST = -1);    // a UTC time

    CTime& operator=(__time64_t time) noexcept { m_time = time; return *this; }
    // Moves by elapsed seconds, not calendar units: one day is exactly 86400 seconds.
    CTime& operator+=(CTimeSpan span) noexcept { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) noexcept { m_time -= span.GetTimeSpan(); return *this; }
    // A bare integer converts to CTime and to CTimeSpan equally well, so time - 60 doesn't compile
    // as ambiguous. Write time - CTimeSpan(60).
    CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
    // Comparisons use the raw number. An invalid time, -1, therefore equals another invalid one
    // and sorts before the start of 1970.
    bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
    bool operator!=(CTime time) const noexcept { return m_time != time.m_time; }
    bool operator<(CTime time) const noexcept { return m_time < time.m_time; }
    bool operator>(CTime time) const noexcept { return m_time > time.m_time; }
    bool operator<=(CTime time) const noexcept { return m_time <= time.m_time; }
    bool operator>=(CTime time) const noexcept { return m_time >= time.m_time; }

    // Fills the caller's struct. The C fields count differently from the getters below: tm_year
    // starts at 1900 and tm_mon at 0.
    struct tm* GetGmtTm(struct tm* ptm) const;
    struct tm* GetLocalTm(struct tm* ptm) const;
    bool GetAsSystemTime(SYSTEMTIME& st) const;  // local

    // The stored UTC count itself, with no zone applied.
    __time64_t GetTime() const noexcept { return m_time; }
    // Local fields; -1 for an invalid time.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    // _tcsftime codes (see wintime.h), local / UTC.
    CString Format(LPCTSTR pszFormat) const;
    CString FormatGmt(LPCTSTR pszFormat) const;
    CString Format(UINT nFormatID) const;
    CString FormatGmt(UINT nFormatID) const;

private:
    // Seconds since 1970 in UTC, or -1 for an invalid time. The zone matters only when local
    // fields are turned into this number or read back from it.
    __time64_t m_time;
};

// ---- COleDateTimeSpan -------------------------------------------------------------------------
#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
// Bit flags for the dwFlags arguments of COleDateTime. The guard tests the time flag alone, so
// both definitions are taken or skipped together.
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#endif
typedef DWORD LCID;
// The whole part counts days and the fraction is the time of day: 0.25 is 06:00 on 1899-12-30. For
// negative values the fraction still counts forward, so -1.25 is 06:00 on 1899-12-29.
typedef double DATE;

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() noexcept : m_span(0), m_status(valid) {}
    // Days, not seconds as in CTimeSpan: 1.5 means 36 hours. The status becomes valid whatever the
    // number.
    COleDateTimeSpan(double dblSpanSrc) noexcept : m_span(dblSpanSrc), m_status(valid) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

    // Changes the mark only; m_span keeps its value and can still be read.
    void SetStatus(DateTimeSpanStatus status) noexcept { m_status = status; }
    DateTimeSpanStatus GetStatus() const noexcept { return m_status; }
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

    // Whole units, rounded to the second first (as ATL).
    double GetTotalDays() const noexcept;
    double GetTotalHours() const noexcept;
    double GetTotalMinutes() const noexcept;
    double GetTotalSeconds() const noexcept;
    // The prior rounding keeps the parts consistent: 0.9999999 days is 86399.99 seconds, which
    // rounds to 86400 and reads as 1 day and 0 hours rather than 23:59:59.
    LONG GetDays() const noexcept;
    LONG GetHours() const noexcept;
    LONG GetMinutes() const noexcept;
    LONG GetSeconds() const noexcept;

    // Hands out the number without looking at the status, so check GetStatus before using a span
    // in arithmetic.
    operator double() const noexcept { return m_span; }
    // Assigning a number also clears an earlier invalid or null status.
    COleDateTimeSpan& operator=(double dblSpanSrc) noexcept { m_span = dblSpanSrc; m_status = valid; return *this; }
    COleDateTimeSpan operator+(const COleDateTimeSpan& s) const noexcept;
    COleDateTimeSpan operator-(const COleDateTimeSpan& s) const noexcept;
    // Goes through operator+, so the value and the status follow the same rules in both forms.
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& s) noexcept { return *this = *this + s; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& s) noexcept { return *this = *this - s; }
    COleDateTimeSpan operator-() const noexcept;
    bool operator==(const COleDateTimeSpan& s) const noexcept;
    bool operator!=(const COleDateTimeSpan& s) const noexcept { return !(*this == s); }
    // The four orderings look at m_span alone; m_status plays no part in them.
    bool operator<(const COleDateTimeSpan& s) const noexcept { return m_span < s.m_span; }
    bool operator>(const COleDateTimeSpan& s) const noexcept { return m_span > s.m_span; }
    bool operator<=(const COleDateTimeSpan& s) const noexcept { return m_span <= s.m_span; }
    bool operator>=(const COleDateTimeSpan& s) const noexcept { return m_span >= s.m_span; }

    // %D days, %H, %M, %S (two digits), %%.
    CString Format(LPCTSTR pFormat) const;
    CString Format(UINT nID) const;

    double m_span;
    DateTimeSpanStatus m_status;
};

// ---- COleDateTime ------------------------------------------------------------------------------
class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    static COleDateTime WINAPI GetCurrentTime() noexcept;  // local
    // Despite the name this is the current local date, not a millisecond counter.
    static COleDateTime WINAPI GetTickCount() noexcept { return GetCurrentTime(); }

    // A default object is valid and holds day 0, 1899-12-30 at midnight. It isn't null until
    // SetStatus says so.
    COleDateTime() noexcept : m_dt(0), m_status(valid) {}
    COleDateTime(DATE dtSrc) noexcept : m_dt(dtSrc), m_status(valid) {}
    // The argument's type picks the unit: a double is OLE days, a __time64_t is seconds since
    // 1970. A plain int matches both equally and doesn't compile, so cast it.
    COleDateTime(__time64_t timeSrc) noexcept;          // to local
    COleDateTime(const SYSTEMTIME& systimeSrc) noexcept;  // as given
    COleDateTime(const FILETIME& filetimeSrc) noexcept;   // UTC, to local
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
    COleDateTime(WORD wDosDate, WORD wDosTime) noexcept;

    COleDateTime& operator=(DATE dtSrc) noexcept { m_dt = dtSrc; m_status = valid; return *this; }
    // This and the two assignments below build a temporary first, so the status found by the
    // constructor replaces the old one too.
    COleDateTime& operator=(__time64_t timeSrc) noexcept { return *this = COleDateTime(timeSrc); }
    COleDateTime& operator=(const SYSTEMTIME& st) noexcept { return *this = COleDateTime(st); }
    COleDateTime& operator=(const FILETIME& ft) noexcept { return *this = COleDateTime(ft); }

    DateTimeStatus GetStatus() const noexcept { return m_status; }
    void SetStatus(DateTimeStatus status) noexcept { m_status = status; }
    bool GetAsSystemTime(SYSTEMTIME& st) const noexcept;
    // Gives the number even when the status is invalid or null.
    operator DATE() const noexcept { return m_dt; }

    // AFX_OLE_DATETIME_ERROR (-1) when the date is not valid.
    int GetYear() const noexcept;
    int GetMonth() const noexcept;
    int GetDay() const noexcept;
    int GetHour() const noexcept;
    int GetMinute() const noexcept;
    int GetSecond() const noexcept;
    int GetDayOfWeek() const noexcept;  // 1 = Sunday
    int GetDayOfYear() const noexcept;  // 1 = January 1

    // 0 on success; 1 (and the status invalid) for fields out of range.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
    // Sets the time to midnight; a time already held is lost.
    int SetDate(int nYear, int nMonth, int nDay) noexcept { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    // 1899-12-30 is day 0, so the value becomes the bare fraction of a day, 0.25 for 06:00. A date
    // already held is lost.
    int SetTime(int nHour, int nMin, int nSec) noexcept { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // "YYYY-MM-DD HH:MM:SS", "YYYY/MM/DD", "YYYY.MM.DD", "YYYY年M月D日", each
    // with or without a time "H:MM[:SS]", or a time alone. false, and the
    // status invalid, otherwise.
    bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = 0x0400 /* LANG_USER_DEFAULT */) noexcept;

    // The Chinese short form "2024/8/19 14:30:05" (no time at midnight, no
    // date for a time alone); "Invalid DateTime" / "" for invalid / null.
    CString Format(DWORD dwFlags = 0, LCID lcid = 0x0400 /* LANG_USER_DEFAULT */) const;
    // A literal 0 fits this pointer and the flags form equally well and is ambiguous; call
    // Format() for the default flags.
    CString Format(LPCTSTR lpszFormat) const;  // _tcsftime codes
    // No Format(UINT nFormatID): UINT and DWORD are one type here, and the flags
    // form above is the one in use. Load the format string and pass it instead.

    COleDateTime operator+(COleDateTimeSpan dateSpan) const noexcept;
    COleDateTime operator-(COleDateTimeSpan dateSpan) const noexcept;
    COleDateTime& operator+=(COleDateTimeSpan dateSpan) noexcept { return *this = *this + dateSpan; }
    COleDateTime& operator-=(COleDateTimeSpan dateSpan) noexcept { return *this = *this - dateSpan; }
    // The difference of two dates is a span in days, unlike the overload above, which moves a date
    // back by a span.
    COleDateTimeSpan operator-(const COleDateTime& date) const noexcept;

    bool operator==(const COleDateTime& date) const noexcept;
    bool operator!=(const COleDateTime& date) const noexcept { return !(*this == date); }
    bool operator<(const COleDateTime& date) const noexcept;
    // The remaining orderings derive from operator<, by swapping or negating it. When neither date
    // is less than the other, both <= and >= hold.
    bool operator>(const COleDateTime& date) const noexcept { return date < *this; }
    bool operator<=(const COleDateTime& date) const noexcept { return !(date < *this); }
    bool operator>=(const COleDateTime& date) const noexcept { return !(*this < date); }

    DATE m_dt;
    // Separate from m_dt: the number stays readable when this says invalid or null.
    DateTimeStatus m_status;
};

#define AFX_OLE_DATETIME_ERROR (-1)
// Half a second as a fraction of a day, 1/172800 or about 0.0000058. It serves as a tolerance or
// rounding step, since most seconds have no exact double value.
#define AFX_OLE_DATETIME_HALFSECOND (1.0 / (2.0 * (60.0 * 60.0 * 24.0)))
