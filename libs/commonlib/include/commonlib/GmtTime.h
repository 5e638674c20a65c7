// Times as the quote service gives them: seconds since 1970 in UTC. The
// calendar fields of CGmtTime are UTC; local (market) time comes from CTime
// (CTime(gmt.GetTime())), whose zone is the market's.
#pragma once

#include "afxstr.h"
#include "atltime.h"

#include <cstdint>
#include <ctime>

class CGmtTimeSpan {
public:
    CGmtTimeSpan() = default;
    CGmtTimeSpan(int64_t seconds) : m_span(seconds) {}
    CGmtTimeSpan(long days, int hours, int minutes, int seconds)
        : m_span(((int64_t(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    int64_t GetTimeSpan() const { return m_span; }
    int64_t GetDays() const { return m_span / 86400; }
    int64_t GetTotalHours() const { return m_span / 3600; }
    int64_t GetTotalMinutes() const { return m_span / 60; }
    int64_t GetTotalSeconds() const { return m_span; }
    int GetHours() const { return int(GetTotalHours() - GetDays() * 24); }
    int GetMinutes() const { return int(GetTotalMinutes() - GetTotalHours() * 60); }
    int GetSeconds() const { return int(m_span - GetTotalMinutes() * 60); }

    CGmtTimeSpan operator+(CGmtTimeSpan s) const { return m_span + s.m_span; }
    CGmtTimeSpan operator-(CGmtTimeSpan s) const { return m_span - s.m_span; }
    CGmtTimeSpan& operator+=(CGmtTimeSpan s) { m_span += s.m_span; return *this; }
    CGmtTimeSpan& operator-=(CGmtTimeSpan s) { m_span -= s.m_span; return *this; }
    auto operator<=>(const CGmtTimeSpan&) const = default;

private:
    int64_t m_span = 0;
};

class CGmtTime {
public:
    CGmtTime() = default;
    CGmtTime(int64_t seconds) : m_time(seconds) {}
    // UTC fields; out-of-range fields carry over (as timegm does).
    CGmtTime(int year, int month, int day, int hour, int minute, int second);

    // Now (the layer's clock), in whole seconds.
    static CGmtTime GetTickCount();
    static CGmtTime GetCurrentTime() { return GetTickCount(); }

    int64_t GetTime() const { return m_time; }
    void SetTime(int64_t seconds) { m_time = seconds; }
    int GetYear() const;
    int GetMonth() const;      // 1..12
    int GetDay() const;        // 1..31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 Sunday .. 7 Saturday
    int GetDayOfYear() const;  // 1..366
    struct tm* GetGmtTm(struct tm* out) const;
    // The same moment as a CTime (whose fields are local, market time).
    CTime ToLocalTime() const { return CTime(m_time); }
    // strftime-style format of the UTC fields ("%Y-%m-%d %H:%M:%S").
    CString Format(const wchar_t* format) const;

    CGmtTime operator+(CGmtTimeSpan s) const { return m_time + s.GetTimeSpan(); }
    CGmtTime operator-(CGmtTimeSpan s) const { return m_time - s.GetTimeSpan(); }
    CGmtTimeSpan operator-(CGmtTime t) const { return m_time - t.m_time; }
    CGmtTime& operator+=(CGmtTimeSpan s) { m_time += s.GetTimeSpan(); return *this; }
    CGmtTime& operator-=(CGmtTimeSpan s) { m_time -= s.GetTimeSpan(); return *this; }
    auto operator<=>(const CGmtTime&) const = default;

private:
    int64_t m_time = 0;
};

// Cut a time to its UTC day (00:00:00) or minute, in place.
void SaveDay(CGmtTime& time);
void SaveMinute(CGmtTime& time);
// The first and last second of the local (market) day that holds `time`.
void GetLocalDayGmtRange(const CGmtTime& time, CGmtTime& dayStart, CGmtTime& dayEnd);
