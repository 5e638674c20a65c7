// CTime, CTimeSpan, COleDateTime and COleDateTimeSpan.
#include "atltime.h"
#include "time_internal.h"

#include <cmath>
#include <cwctype>

using namespace platform::sys::timeimpl;

namespace time_ctime_local {

// Returns the text by value, so the overloads that take an id can pass GetString() of the
// temporary straight on; it lives until the full call expression ends.
CString LoadFormat(UINT id)
{
    CString f;
    f.LoadString(id);
    return f;
}

// Two-digit or plain decimal text.
void AppendNumber(CString& out, long long v, int width)
{
    // The width acts as a switch: 2 pads with a zero, so 7 becomes 07, and other values print the
    // plain number.
    CString n;
    n.Format(width == 2 ? L"%02lld" : L"%lld", v);
    out += n;
}

} // namespace time_ctime_local
using namespace time_ctime_local;

// ---- CTimeSpan ------------------------------------------------------------------------------
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
    : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + int64_t(24) * lDays)))
{
}

// Copies the format and replaces %D, %H, %M and %S with the span's parts. With 1, 2, 3 and 4 as
// parts, "%D d %H:%M" gives "1 d 02:03". Unknown codes stay as written, and a null format gives an
// empty string.
CString CTimeSpan::Format(LPCTSTR pFormat) const
{
    CString out;
    if (!pFormat)
        return out;
    for (const wchar_t* p = pFormat; *p; ++p) {
        // A lone % at the end is copied as text. Without the p[1] test, ++p below would land on
        // the terminator and the loop's own ++p would step past it.
        if (*p != L'%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case L'D': AppendNumber(out, GetDays(), 0); break;
        case L'H': AppendNumber(out, GetHours(), 2); break;
        case L'M': AppendNumber(out, GetMinutes(), 2); break;
        case L'S': AppendNumber(out, GetSeconds(), 2); break;
        case L'%': out += L'%'; break;
        default: out += L'%'; out += *p; break;
        }
    }
    return out;
}

CString CTimeSpan::Format(UINT nID) const
{
    return Format(LoadFormat(nID).GetString());
}

// ---- CTime ------------------------------------------------------------------------------------
CTime WINAPI CTime::GetCurrentTime() noexcept
{
    return CTime(_time64(nullptr));
}

BOOL WINAPI CTime::IsValidFILETIME(const FILETIME& ft) noexcept
{
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(&ft, &st))
        return FALSE;
    // Turns 100 ns ticks since 1601 into seconds since 1970: 116444736000000000 ticks are
    // 11644473600 seconds, which gives 0.
    int64_t secs = ((int64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / kTicksPerSecond - kFileTimeEpoch;
    return secs >= 0 && secs <= kMaxTime64;
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // Checks ranges but not the length of the month: 31 April passes, and _mktime64 carries it
    // over to 1 May. A field out of range stores -1 as the time.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
        m_time = -1;
        return;
    }
    struct tm t {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    m_time = _mktime64(&t);
}

// Unpacks 7 bits of year from 1980, 4 of month and 5 of day, then 5 of hour, 6 of minute and 5 of
// two-second units. 0x5A21 with 0x6C3D is 2025-01-01 13:33:58. A zero month or day ends up as -1
// through the range check.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : CTime(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0xF, wDosDate & 0x1F, wDosTime >> 11,
            (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST)
{
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

// The int goes unused: a FILETIME is a UTC instant, so there is no daylight choice to make.
CTime::CTime(const FILETIME& ft, int)
{
    // With the top bit set, the 64-bit value below would turn negative.
    if (ft.dwHighDateTime & 0x80000000u) {
        m_time = -1;
        return;
    }
    int64_t secs = ((int64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / kTicksPerSecond - kFileTimeEpoch;
    m_time = secs < 0 || secs > kMaxTime64 ? -1 : secs;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    if (!ptm || _gmtime64_s(ptm, &m_time) != 0)
        return nullptr;
    return ptm;
}

// Fills the caller's buffer and returns it, or nullptr when ptm is null or the time can't be
// converted. GetAsSystemTime, the field getters and Format all go through here, so they give local
// time.
struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    if (!ptm || _localtime64_s(ptm, &m_time) != 0)
        return nullptr;
    return ptm;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    if (!GetLocalTm(&t))
        return false;
    st.wYear = WORD(t.tm_year + 1900);
    st.wMonth = WORD(t.tm_mon + 1);
    st.wDayOfWeek = WORD(t.tm_wday);
    st.wDay = WORD(t.tm_mday);
    st.wHour = WORD(t.tm_hour);
    st.wMinute = WORD(t.tm_min);
    st.wSecond = WORD(t.tm_sec);
    // m_time counts whole seconds, so there are no milliseconds to report.
    st.wMilliseconds = 0;
    return true;
}

// Defines a getter that converts m_time afresh on each call and returns -1 if that fails. The
// expressions shift tm's bases: years count from 1900, months from 0, and Sunday becomes 1.
#define CTIME_FIELD(name, expr)          \
    int CTime::name() const              \
    {                                    \
        struct tm t;                     \
        return GetLocalTm(&t) ? (expr) : -1; \
    }
CTIME_FIELD(GetYear, t.tm_year + 1900)
CTIME_FIELD(GetMonth, t.tm_mon + 1)
CTIME_FIELD(GetDay, t.tm_mday)
CTIME_FIELD(GetHour, t.tm_hour)
CTIME_FIELD(GetMinute, t.tm_min)
CTIME_FIELD(GetSecond, t.tm_sec)
CTIME_FIELD(GetDayOfWeek, t.tm_wday + 1)
#undef CTIME_FIELD

CString CTime::Format(LPCTSTR pszFormat) const
{
    struct tm t;
    if (!pszFormat || !GetLocalTm(&t))
        return CString();
    return CString(FormatTm(pszFormat, t));
}

// Same as Format but with the fields in UTC; a null format or a failed conversion gives an empty
// string.
CString CTime::FormatGmt(LPCTSTR pszFormat) const
{
    struct tm t;
    if (!pszFormat || !GetGmtTm(&t))
        return CString();
    return CString(FormatTm(pszFormat, t));
}

CString CTime::Format(UINT nFormatID) const { return Format(LoadFormat(nFormatID).GetString()); }
CString CTime::FormatGmt(UINT nFormatID) const { return FormatGmt(LoadFormat(nFormatID).GetString()); }

// ---- OLE dates --------------------------------------------------------------------------------
namespace time_ctime_local {

constexpr double kMinDate = -657434.0;   // 0100-01-01
constexpr double kMaxDate = 2958466.0;   // just past 9999-12-31 23:59:59
constexpr int64_t kOleEpochDays = -25569;  // 1899-12-30 in days since 1970-01-01

// OLE dates before 1899-12-30 keep the time as a positive fraction of a
// negative day number (-1.25 is 1899-12-29 06:00); arithmetic needs a plain line.
double DateToLinear(double dt)
{
    if (dt >= 0)
        return dt;
    // For -1.25, ceil gives day -1 and the rest is -0.25; subtracting it gives -0.75, which is 18
    // hours before 1899-12-30 00:00. A value such as -0.25 has day 0 and reads the same as 0.25.
    double day = std::ceil(dt);
    return day - (dt - day);
}

// Inverse of DateToLinear: -0.75 has floor -1 and a rest of 0.25, which gives -1.25.
double LinearToDate(double v)
{
    if (v >= 0)
        return v;
    double day = std::floor(v);
    return day - (v - day);
}

// The upper bound is exclusive, and NaN fails both comparisons.
bool ValidDate(double dt) { return dt >= kMinDate && dt < kMaxDate; }

// Seconds since 1899-12-30 00:00 (wall time), rounded to the nearest second.
bool DateToSeconds(double dt, int64_t* secs)
{
    // The range test comes first so that llround gets a number that fits; on false, *secs is left
    // untouched.
    if (!ValidDate(dt))
        return false;
    *secs = std::llround(DateToLinear(dt) * 86400.0);
    return true;
}

// For example, -64800 seconds are -0.75 days on the line and -1.25 as an OLE date.
double SecondsToDate(int64_t secs)
{
    return LinearToDate(double(secs) / 86400.0);
}

// Splits a date into calendar fields by way of whole seconds, so a fraction that isn't exact in
// binary still lands on its second. Tests the range as well as the status, since m_dt can be
// written without going through SetDateTime.
bool ToFields(const COleDateTime& d, Fields* f)
{
    int64_t secs;
    if (d.GetStatus() != COleDateTime::valid || !DateToSeconds(d.m_dt, &secs))
        return false;
    *f = Split(secs + kOleEpochDays * 86400);
    return true;
}

// Strict, unlike Join: 31 April or second 60 is refused rather than carried over. The month is
// tested before DaysInMonth uses it. On false, *out is not written, so callers must set their own
// value.
bool FieldsToDate(int y, int mo, int d, int h, int mi, int s, double* out)
{
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59)
        return false;
    // Join counts from 1970 and kOleEpochDays is negative, so subtracting it adds 25569 days:
    // 1970-01-01 00:00 becomes 25569.0.
    int64_t wall = Join(y, mo, d, h, mi, s);
    *out = SecondsToDate(wall - kOleEpochDays * 86400);
    return true;
}

COleDateTime FromWallSeconds(int64_t wall)
{
    COleDateTime d;
    d.m_dt = SecondsToDate(wall - kOleEpochDays * 86400);
    d.m_status = ValidDate(d.m_dt) ? COleDateTime::valid : COleDateTime::invalid;
    return d;
}

} // namespace time_ctime_local
using namespace time_ctime_local;

// ---- COleDateTimeSpan --------------------------------------------------------------------------
namespace time_ctime_local {

// The span in whole seconds, rounded half away from zero.
int64_t SpanSeconds(double span)
{
    // A plain cast would drop a second whenever the product falls just under a whole number.
    return std::llround(span * 86400.0);
}

} // namespace time_ctime_local
using namespace time_ctime_local;

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
{
    // Converts each part to double before adding, so parts may exceed their usual range or differ
    // in sign: 1 day and 36 hours give 2.5. Nothing is range checked, and the status becomes
    // valid.
    m_span = double(lDays) + double(nHours) / 24.0 + double(nMins) / (24.0 * 60.0) +
             double(nSecs) / (24.0 * 60.0 * 60.0);
    m_status = valid;
}

double COleDateTimeSpan::GetTotalDays() const noexcept { return double(SpanSeconds(m_span) / 86400); }
double COleDateTimeSpan::GetTotalHours() const noexcept { return double(SpanSeconds(m_span) / 3600); }
double COleDateTimeSpan::GetTotalMinutes() const noexcept { return double(SpanSeconds(m_span) / 60); }
double COleDateTimeSpan::GetTotalSeconds() const noexcept { return double(SpanSeconds(m_span)); }
// The parts are remainders of the rounded seconds: 93784 gives 1 day, 2 hours, 3 minutes and 4
// seconds. In a negative span they are negative too: -5400 seconds give -1 hour and -30 minutes.
LONG COleDateTimeSpan::GetDays() const noexcept { return LONG(SpanSeconds(m_span) / 86400); }
LONG COleDateTimeSpan::GetHours() const noexcept { return LONG(SpanSeconds(m_span) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const noexcept { return LONG(SpanSeconds(m_span) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const noexcept { return LONG(SpanSeconds(m_span) % 60); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& s) const noexcept
{
    COleDateTimeSpan r(m_span + s.m_span);
    // Null wins over invalid: if either side is null the result is null, otherwise one invalid
    // side makes it invalid.
    if (m_status != valid || s.m_status != valid)
        r.m_status = m_status == null || s.m_status == null ? null : invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& s) const noexcept
{
    COleDateTimeSpan r(m_span - s.m_span);
    if (m_status != valid || s.m_status != valid)
        r.m_status = m_status == null || s.m_status == null ? null : invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const noexcept
{
    COleDateTimeSpan r(-m_span);
    r.m_status = m_status;
    return r;
}

// Compares the stored doubles exactly, without the rounding to seconds that the getters use.
bool COleDateTimeSpan::operator==(const COleDateTimeSpan& s) const noexcept
{
    return m_status == s.m_status && m_span == s.m_span;
}

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const
{
    CString out;
    // Null and invalid spans both format as an empty string.
    if (!pFormat || m_status != valid)
        return out;
    for (const wchar_t* p = pFormat; *p; ++p) {
        if (*p != L'%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case L'D': AppendNumber(out, GetDays(), 0); break;
        case L'H': AppendNumber(out, GetHours(), 2); break;
        case L'M': AppendNumber(out, GetMinutes(), 2); break;
        case L'S': AppendNumber(out, GetSeconds(), 2); break;
        case L'%': out += L'%'; break;
        default: out += L'%'; out += *p; break;
        }
    }
    return out;
}

CString COleDateTimeSpan::Format(UINT nID) const
{
    return Format(LoadFormat(nID).GetString());
}

// ---- COleDateTime ---------------------------------------------------------------------------------
COleDateTime WINAPI COleDateTime::GetCurrentTime() noexcept
{
    return COleDateTime(_time64(nullptr));
}

// Converts the instant to local time and stores that wall time. The zone offset is not kept, so
// both passes of a repeated hour give the same value.
COleDateTime::COleDateTime(__time64_t timeSrc) noexcept
{
    struct tm t;
    if (_localtime64_s(&t, &timeSrc) != 0) {
        m_dt = 0;
        m_status = invalid;
        return;
    }
    *this = FromWallSeconds(Join(int64_t(t.tm_year) + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec));
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) noexcept
{
    m_status = FieldsToDate(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, &m_dt) ? valid : invalid;
    // FieldsToDate leaves m_dt unwritten when it fails.
    if (m_status != valid)
        m_dt = 0;
}

COleDateTime::COleDateTime(const FILETIME& ft) noexcept
{
    FILETIME local;
    SYSTEMTIME st;
    // Moves to local time before splitting, because a COleDateTime holds wall time; if either call
    // fails the result is invalid.
    if (FileTimeToLocalFileTime(&ft, &local) && FileTimeToSystemTime(&local, &st)) {
        *this = COleDateTime(st);
    } else {
        m_dt = 0;
        m_status = invalid;
    }
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime::COleDateTime(WORD wDosDate, WORD wDosTime) noexcept
{
    // Same bit layout as the DOS constructor of CTime, but here a day past the end of its month
    // makes the date invalid.
    SetDateTime(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0xF, wDosDate & 0x1F, wDosTime >> 11,
                (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2);
}

// Returns 0 on success and 1 on failure; a failure discards the earlier value and stores 0 with
// status invalid.
int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept
{
    if (FieldsToDate(nYear, nMonth, nDay, nHour, nMin, nSec, &m_dt)) {
        m_status = valid;
        return 0;
    }
    m_dt = 0;
    m_status = invalid;
    return 1;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const noexcept
{
    Fields f;
    if (!ToFields(*this, &f))
        return false;
    st.wYear = WORD(f.year);
    st.wMonth = WORD(f.month);
    st.wDayOfWeek = WORD(f.wday);
    st.wDay = WORD(f.day);
    st.wHour = WORD(f.hour);
    st.wMinute = WORD(f.minute);
    st.wSecond = WORD(f.second);
    st.wMilliseconds = 0;
    return true;
}

// Null, invalid and out-of-range dates all return AFX_OLE_DATETIME_ERROR. The cast is there
// because the year is an int64_t.
#define OLE_FIELD(name, expr)                             \
    int COleDateTime::name() const noexcept               \
    {                                                     \
        Fields f;                                         \
        return ToFields(*this, &f) ? int(expr) : AFX_OLE_DATETIME_ERROR; \
    }
OLE_FIELD(GetYear, f.year)
OLE_FIELD(GetMonth, f.month)
OLE_FIELD(GetDay, f.day)
OLE_FIELD(GetHour, f.hour)
OLE_FIELD(GetMinute, f.minute)
OLE_FIELD(GetSecond, f.second)
OLE_FIELD(GetDayOfWeek, f.wday + 1)
OLE_FIELD(GetDayOfYear, f.yday + 1)
#undef OLE_FIELD

namespace time_ctime_local {

// A cursor over a null-terminated string. The methods move p past what they accept, so whatever p
// points at afterwards is still unread.
struct Parser {
    const wchar_t* p;

    void Blanks()
    {
        while (*p == L' ' || *p == L'\t')
            ++p;
    }
    // Stops after maxDigits, leaving further digits unread, and needs at least one digit to
    // succeed. The callers' limits of 4 and 2 keep the value well inside an int.
    bool Number(int* v, int maxDigits)
    {
        int n = 0, value = 0;
        while (n < maxDigits && *p >= L'0' && *p <= L'9') {
            value = value * 10 + (*p++ - L'0');
            ++n;
        }
        *v = value;
        return n > 0;
    }
    bool Is(wchar_t c)
    {
        if (*p != c)
            return false;
        ++p;
        return true;
    }
    // Y-M-D, Y/M/D, Y.M.D or Y年M月D[日].
    bool Date(int* y, int* m, int* d)
    {
        const wchar_t* start = p;
        // The year must have exactly four digits. This also lets "10:30" fail here and go back to
        // the start, to be read as a time.
        if (!Number(y, 4) || p - start != 4) {
            p = start;
            return false;
        }
        wchar_t sep = *p;
        if (sep == L'年') {
            ++p;
            if (!Number(m, 2) || !Is(L'月') || !Number(d, 2)) {
                p = start;
                return false;
            }
            // The closing character is optional, so the result is ignored.
            Is(L'日');
            return true;
        }
        if (sep != L'-' && sep != L'/' && sep != L'.') {
            p = start;
            return false;
        }
        ++p;
        // The second separator must match the first: 2024-1/5 is refused.
        if (!Number(m, 2) || !Is(sep) || !Number(d, 2)) {
            p = start;
            return false;
        }
        return true;
    }
    // H:MM[:SS], with an optional AM/PM.
    bool Time(int* h, int* mi, int* s)
    {
        const wchar_t* start = p;
        *s = 0;
        if (!Number(h, 2) || !Is(L':') || !Number(mi, 2)) {
            p = start;
            return false;
        }
        // Once a second colon is read, seconds must follow, so "7:05:" fails.
        if (Is(L':') && !Number(s, 2)) {
            p = start;
            return false;
        }
        Blanks();
        // Looks at p[1] only if p[0] isn't the terminator, to stay inside the string.
        wchar_t a = wchar_t(std::towupper(p[0])), b = wchar_t(std::towupper(p[0] ? p[1] : 0));
        if ((a == L'A' || a == L'P') && b == L'M') {
            // With AM or PM the hour must be 1 to 12. "13:00 PM" returns false with p still on the
            // P, and ParseDateTime then fails on the leftover text. Otherwise 12 AM becomes 0, 12
            // PM stays 12 and 3 PM becomes 15.
            if (*h < 1 || *h > 12)
                return false;
            *h = (*h % 12) + (a == L'P' ? 12 : 0);
            p += 2;
        }
        return true;
    }
};

} // namespace time_ctime_local
using namespace time_ctime_local;

// Reads an optional date, then an optional time, and requires at least one of them. The LCID is
// ignored: the accepted forms are those of Parser. Every failure leaves m_dt at 0 and the status
// invalid.
bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID) noexcept
{
    m_dt = 0;
    m_status = invalid;
    if (!lpszDate)
        return false;
    Parser ps{lpszDate};
    ps.Blanks();
    // The defaults are day zero of OLE dates, so "06:00" alone gives 0.25.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    int py, pmo, pd;
    bool hasDate = ps.Date(&py, &pmo, &pd);
    if (hasDate) {
        y = py;
        mo = pmo;
        d = pd;
    }
    if (hasDate && (*ps.p == L'T' || *ps.p == L' ' || *ps.p == L'\t'))
        ++ps.p;
    ps.Blanks();
    int ph, pmi, psec;
    bool hasTime = ps.Time(&ph, &pmi, &psec);
    if (hasTime) {
        h = ph;
        mi = pmi;
        s = psec;
    }
    ps.Blanks();
    // Text left over after the last part makes the whole string invalid.
    if ((!hasDate && !hasTime) || *ps.p)
        return false;
    // Either flag replaces its part before FieldsToDate checks the ranges, so an hour of 25 passes
    // when just the date is wanted.
    if (dwFlags & VAR_DATEVALUEONLY)
        h = mi = s = 0;
    if (dwFlags & VAR_TIMEVALUEONLY) {
        y = 1899;
        mo = 12;
        d = 30;
    }
    if (!FieldsToDate(y, mo, d, h, mi, s, &m_dt)) {
        m_dt = 0;
        return false;
    }
    m_status = valid;
    return true;
}

CString COleDateTime::Format(DWORD dwFlags, LCID) const
{
    if (m_status == null)
        return CString();
    Fields f;
    if (!ToFields(*this, &f))
        return CString(L"Invalid DateTime");
    // Day zero counts as having no date, which is how a time alone is stored.
    bool noDate = (f.year == 1899 && f.month == 12 && f.day == 30);
    bool noTime = f.hour == 0 && f.minute == 0 && f.second == 0;
    // By default 0.25 shows as "6:00:00", midnight on another day shows the date alone, and 0.0
    // shows "1899/12/30" so that the text isn't empty. With both flags set, neither part shows.
    bool showDate = !(dwFlags & VAR_TIMEVALUEONLY) && (!noDate || (dwFlags & VAR_DATEVALUEONLY) || noTime);
    bool showTime = !(dwFlags & VAR_DATEVALUEONLY) && (!noTime || (dwFlags & VAR_TIMEVALUEONLY));
    CString out, part;
    if (showDate) {
        out.Format(L"%lld/%d/%d", (long long)f.year, f.month, f.day);
    }
    if (showTime) {
        part.Format(L"%d:%02d:%02d", f.hour, f.minute, f.second);
        if (!out.IsEmpty())
            out += L' ';
        out += part;
    }
    return out;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    Fields f;
    // A null format gives the same text as an invalid date; a null date has already returned an
    // empty string.
    if (!lpszFormat || !ToFields(*this, &f))
        return CString(L"Invalid DateTime");
    struct tm t {};
    t.tm_year = int(f.year - 1900);
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    // FormatTm reads the weekday and day of the year as given, so they must be filled in here.
    t.tm_wday = f.wday;
    t.tm_yday = f.yday;
    // Daylight time is unknown for a wall time; with -1, %Z prints the standard name.
    t.tm_isdst = -1;
#ifdef __USE_MISC
    // A wall time has no instant; %z shows the zone's offset at about that time.
    t.tm_gmtoff = LocalAt(Join(f.year, f.month, f.day, f.hour, f.minute, f.second)).offset;
#endif
    return CString(FormatTm(lpszFormat, t));
}


COleDateTime COleDateTime::operator+(COleDateTimeSpan dateSpan) const noexcept
{
    COleDateTime r;
    if (m_status == null || dateSpan.GetStatus() == COleDateTimeSpan::null) {
        r.m_status = null;
        return r;
    }
    if (m_status != valid || dateSpan.GetStatus() != COleDateTimeSpan::valid) {
        r.m_status = invalid;
        return r;
    }
    // Adds on the linear scale: -1.25 plus 0.5 is -0.75 + 0.5 = -0.25, stored as -1.75, or
    // 1899-12-29 18:00. Adding to m_dt directly would give -0.75, which reads as the next day.
    r.m_dt = LinearToDate(DateToLinear(m_dt) + dateSpan.m_span);
    r.m_status = ValidDate(r.m_dt) ? valid : invalid;
    return r;
}

COleDateTime COleDateTime::operator-(COleDateTimeSpan dateSpan) const noexcept
{
    // Negation keeps the span's status, so the null and invalid rules of operator+ apply here too.
    return *this + (-dateSpan);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const noexcept
{
    COleDateTimeSpan r;
    if (m_status == null || date.m_status == null) {
        r.SetStatus(COleDateTimeSpan::null);
        return r;
    }
    if (m_status != valid || date.m_status != valid) {
        r.SetStatus(COleDateTimeSpan::invalid);
        return r;
    }
    // 0.25 minus -1.25 is 0.25 + 0.75 = 1 day, not 1.5.
    r.m_span = DateToLinear(m_dt) - DateToLinear(date.m_dt);
    return r;
}

bool COleDateTime::operator==(const COleDateTime& date) const noexcept
{
    // Unless both are valid, the statuses alone decide and m_dt is ignored.
    if (m_status != valid || date.m_status != valid)
        return m_status == date.m_status;
    return DateToLinear(m_dt) == DateToLinear(date.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& date) const noexcept
{
    // Raw values would sort wrongly before day zero: -1.25 is 06:00 and -1.0 is midnight of the
    // same day.
    return DateToLinear(m_dt) < DateToLinear(date.m_dt);
}
