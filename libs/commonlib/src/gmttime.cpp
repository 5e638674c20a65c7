// UTC times of the quote service.
#include "commonlib/GmtTime.h"

#include <cwchar>

namespace {

// gmtime_r writes into the local struct rather than a shared static one, so getters may run on
// several threads at once. Each getter breaks the time down anew.
struct tm Fields(int64_t t)
{
    time_t tt = time_t(t);
    struct tm out {};
    gmtime_r(&tt, &out);
    return out;
}

}  // namespace

CGmtTime::CGmtTime(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t {};
    // struct tm counts years from 1900 and months from 0. timegm reads the fields as UTC and
    // carries overflow, so 32 January becomes 1 February.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    m_time = int64_t(timegm(&t));
}

// Whole seconds since 1970, not a millisecond counter.
CGmtTime CGmtTime::GetTickCount() { return CGmtTime(int64_t(CTime::GetCurrentTime().GetTime())); }

int CGmtTime::GetYear() const { return Fields(m_time).tm_year + 1900; }
int CGmtTime::GetMonth() const { return Fields(m_time).tm_mon + 1; }
int CGmtTime::GetDay() const { return Fields(m_time).tm_mday; }
int CGmtTime::GetHour() const { return Fields(m_time).tm_hour; }
int CGmtTime::GetMinute() const { return Fields(m_time).tm_min; }
int CGmtTime::GetSecond() const { return Fields(m_time).tm_sec; }
// tm_wday starts at 0 for Sunday, so this gives 1 for Sunday and 7 for Saturday.
int CGmtTime::GetDayOfWeek() const { return Fields(m_time).tm_wday + 1; }
int CGmtTime::GetDayOfYear() const { return Fields(m_time).tm_yday + 1; }

struct tm* CGmtTime::GetGmtTm(struct tm* out) const
{
    if (out)
        *out = Fields(m_time);
    return out;
}

CString CGmtTime::Format(const wchar_t* format) const
{
    if (!format)
        return CString();
    struct tm t = Fields(m_time);
    wchar_t buf[512];
    // wcsftime returns 0 when the text does not fit the buffer, which yields an empty string.
    size_t n = wcsftime(buf, 512, format, &t);
    return CString(buf, int(n));
}

void SaveDay(CGmtTime& time)
{
    int64_t t = time.GetTime();
    int64_t r = t % 86400;
    // `%` keeps the sign of t. For t = -1 the remainder becomes 86399 and the day starts at
    // -86400; without this step times before 1970 would round up.
    if (r < 0)
        r += 86400;
    time.SetTime(t - r);
}

void SaveMinute(CGmtTime& time)
{
    int64_t t = time.GetTime();
    int64_t r = t % 60;
    if (r < 0)
        r += 60;
    time.SetTime(t - r);
}

void GetLocalDayGmtRange(const CGmtTime& time, CGmtTime& dayStart, CGmtTime& dayEnd)
{
    CTime local(time_t(time.GetTime()));
    CTime start(local.GetYear(), local.GetMonth(), local.GetDay(), 0, 0, 0);
    CTime next = start + CTimeSpan(1, 0, 0, 0);
    // A day with a clock change still ends at the next local midnight.
    CTime nextMidnight(next.GetYear(), next.GetMonth(), next.GetDay(), 0, 0, 0);
    dayStart = CGmtTime(int64_t(start.GetTime()));
    dayEnd = CGmtTime(int64_t(nextMidnight.GetTime()) - 1);
}
