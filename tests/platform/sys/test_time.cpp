// Time: SYSTEMTIME/FILETIME, the market's local zone whatever TZ says, the
// CRT functions, _tcsftime, CTime/CTimeSpan and COleDateTime/Span.
#include "test_process_helper.h"

#include "atltime.h"
#include "wintime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace sys2test;

namespace {

// Builds a SYSTEMTIME without checking anything, so impossible dates such as 2023-02-29 can be
// made for the refusal tests. wDayOfWeek stays 0.
SYSTEMTIME St(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(mo);
    st.wDay = WORD(d);
    st.wHour = WORD(h);
    st.wMinute = WORD(mi);
    st.wSecond = WORD(s);
    st.wMilliseconds = WORD(ms);
    return st;
}

// Joins the halves into one count of 100 ns units since 1601-01-01. The high half is widened
// before the shift, or its bits would be lost.
uint64_t Ticks(const FILETIME& ft) { return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

// The inverse of Ticks. The low half comes first because the braces fill the members in order.
FILETIME Ft(uint64_t v) { return FILETIME{DWORD(v & 0xFFFFFFFF), DWORD(v >> 32)}; }

// 11644473600 is the number of seconds from 1601 to 1970. For t = 0 the result is
// 116444736000000000, the value in the 1970 row below. Times before 1601 would wrap.
FILETIME FromUnix(int64_t t) { return Ft(uint64_t(t + 11644473600LL) * 10000000ULL); }

std::string N(const CString& s) { return platform::text::WideToUtf8(s.GetString()); }

constexpr __time64_t kJan15 = 1705282200;  // 2024-01-15 01:30:00 UTC = 09:30 in Shanghai

// Sets TZ for the C library for one scope (test code only; the layer never reads it).
struct ScopedTz {
    std::string old;
    // Tells an unset TZ from an empty one, so the destructor knows whether to restore the variable
    // or remove it.
    bool had;
    explicit ScopedTz(const char* tz)
    {
        const char* o = getenv("TZ");
        had = o != nullptr;
        // A copy is needed because the setenv below may invalidate the pointer from getenv.
        old = o ? o : "";
        setenv("TZ", tz, 1);
        // localtime_r isn't required to look at TZ again, so the C library is told of the change
        // here and again on restore.
        tzset();
    }
    ~ScopedTz()
    {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

} // namespace

TEST(FileTime, SystemTimeConversionsTable)
{
    // The weekday has its own column because St leaves it 0 and the conversion back computes it.
    // In the 2024 row 789 ms adds 7890000 ticks. The 1899 row is negative as Unix time but
    // positive once counted from 1601.
    struct {
        SYSTEMTIME st;
        uint64_t ticks;
        int wday;
    } cases[] = {
        {St(1601, 1, 1), 0, 1},
        {St(1970, 1, 1), 116444736000000000ULL, 4},
        {St(2024, 2, 29, 12, 34, 56, 789), (1709210096ULL + 11644473600ULL) * 10000000ULL + 7890000ULL, 4},
        {St(1899, 12, 30), (uint64_t(-2209161600LL + 11644473600LL)) * 10000000ULL, 6},
        {St(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ULL, 5},
    };
    for (const auto& c : cases) {
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
        EXPECT_EQ(Ticks(ft), c.ticks) << c.st.wYear;
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wHour, c.st.wHour);
        EXPECT_EQ(back.wMinute, c.st.wMinute);
        EXPECT_EQ(back.wSecond, c.st.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
        EXPECT_EQ(back.wDayOfWeek, c.wday) << c.st.wYear;
    }
    // One broken rule per entry: a leap day in a common year, month 13, hour 24, a year before
    // 1601 and April 31.
    for (SYSTEMTIME bad : {St(2023, 2, 29), St(2024, 13, 1), St(2024, 1, 1, 24), St(1600, 12, 31), St(2024, 4, 31)}) {
        FILETIME ft;
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    // With the top bit set the value would be negative as a signed number, and it is refused.
    FILETIME tooBig = Ft(0x8000000000000000ULL);
    SYSTEMTIME st;
    EXPECT_FALSE(FileTimeToSystemTime(&tooBig, &st));

    FILETIME a = Ft(5), b = Ft(7);
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);

    WORD date, time;
    // DOS times count in steps of two seconds. The even 56 survives the round trip; an odd second
    // would not.
    FILETIME dos = FromUnix(1709210096);  // 2024-02-29 12:34:56
    ASSERT_TRUE(FileTimeToDosDateTime(&dos, &date, &time));
    FILETIME back;
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
    EXPECT_EQ(Ticks(back), Ticks(FromUnix(1709210096)));
}

// Whatever TZ the machine has, local time is Shanghai's.
class MarketZone : public ::testing::TestWithParam<const char*> {};

TEST_P(MarketZone, LocalTimeIsShanghai)
{
    // The destructor restores TZ even when an ASSERT leaves the test early.
    ScopedTz tz(GetParam());
    struct tm t;
    __time64_t when = kJan15;
    ASSERT_EQ(_localtime64_s(&t, &when), 0);
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_mon, 0);
    EXPECT_EQ(t.tm_mday, 15);
    EXPECT_EQ(t.tm_hour, 9);
    EXPECT_EQ(t.tm_min, 30);
    EXPECT_EQ(t.tm_wday, 1);
    EXPECT_EQ(t.tm_yday, 14);
    EXPECT_EQ(t.tm_isdst, 0);
    EXPECT_EQ(t.tm_gmtoff, 8 * 3600);
    // With -1 the conversion has to find out by itself whether daylight saving applies, and must
    // return to the same instant.
    t.tm_isdst = -1;
    EXPECT_EQ(_mktime64(&t), kJan15);

    // The C library does follow TZ (so the check above means something).
    time_t tt = kJan15;
    struct tm libc;
    localtime_r(&tt, &libc);
    // At this instant it is 1 o'clock in UTC and 20 o'clock the day before in New York, so the
    // libc hour differs from 9 except when TZ is Shanghai itself.
    if (std::string(GetParam()) != "Asia/Shanghai") {
        EXPECT_NE(libc.tm_hour, 9);
    }

    FILETIME utc = FromUnix(kJan15), local;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(Ticks(local) - Ticks(utc), 8ULL * 3600 * 10000000);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    EXPECT_EQ(Ticks(utc), Ticks(FromUnix(kJan15)));

    TIME_ZONE_INFORMATION tzi;
    EXPECT_EQ(GetTimeZoneInformation(&tzi), DWORD(TIME_ZONE_ID_UNKNOWN));
    // Bias is UTC minus local time in minutes, so eight hours east gives -480. A DaylightDate
    // month of 0 means no daylight rule, which fits the UNKNOWN result above.
    EXPECT_EQ(tzi.Bias, -480);
    EXPECT_STREQ(tzi.StandardName, L"China Standard Time");
    EXPECT_EQ(tzi.DaylightDate.wMonth, 0);

    // Local minus UTC, read now, is eight hours (to the nearest hour).
    SYSTEMTIME nowLocal, nowUtc;
    GetLocalTime(&nowLocal);
    GetSystemTime(&nowUtc);
    FILETIME fl, fu;
    SystemTimeToFileTime(&nowLocal, &fl);
    SystemTimeToFileTime(&nowUtc, &fu);
    // An hour is 36e9 ticks. The clocks are read one after the other, so the result can be
    // slightly under 8. Adding a signed half before the truncating cast rounds it: 7.9999 becomes
    // 8.4999, then 8.
    double hours = (double(Ticks(fl)) - double(Ticks(fu))) / 36e9;
    EXPECT_EQ(int(hours + (hours < 0 ? -0.5 : 0.5)), 8);

    EXPECT_EQ(CTime(2024, 1, 15, 9, 30, 0).GetTime(), kJan15);
    EXPECT_EQ(N(CTime(kJan15).Format(L"%Y-%m-%d %H:%M:%S %z")), "2024-01-15 09:30:00 +0800");
    EXPECT_EQ(COleDateTime(kJan15).GetHour(), 9);

    // History: China kept daylight saving time in 1986-1991.
    SYSTEMTIME summer88 = St(1988, 7, 1), out;
    // A null zone selects the current local zone. Midnight UTC plus eight hours plus one hour of
    // daylight saving gives 9.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &summer88, &out));
    EXPECT_EQ(out.wHour, 9);
}

// Runs the whole test once for each TZ value, two that differ from the market's zone and one that
// equals it.
INSTANTIATE_TEST_SUITE_P(AnyTz, MarketZone, ::testing::Values("UTC", "America/New_York", "Asia/Shanghai"));

TEST(MarketZoneChild, ChildWithNewYorkTzReportsShanghaiTimes)
{
    std::string out = TempDir("tz") + "/out";
    DWORD code = RunHelper(L"tz", L"", {L"TZ=America/New_York", L"VEXA_SYS2_OUT=" + Widen(out)});
    ASSERT_EQ(code, 0u);
    // The libc line proves that TZ reached the child: it shows New York's offset while the lines
    // after it show Shanghai's times.
    EXPECT_EQ(ReadFile(out), "libc -0500\n"
                             "localtime 2024-01-15 09:30:00 +0800\n"
                             "ctime 1705282200\n"
                             "format 2024/01/15 09:30\n"
                             "filetime 9:30\n"
                             "bias -480\n"
                             "ole 09:30\n");
}

TEST(LocalZone, CanBeChangedBySetting)
{
    EXPECT_STREQ(platform::sys::GetLocalTimeZone(), "Asia/Shanghai");
    // An unknown name is refused and the zone in force stays, as the next check shows.
    EXPECT_FALSE(platform::sys::SetLocalTimeZone("Not/AZone"));
    EXPECT_STREQ(platform::sys::GetLocalTimeZone(), "Asia/Shanghai");
    ASSERT_TRUE(platform::sys::SetLocalTimeZone("America/New_York"));

    struct tm t;
    __time64_t july = 1720108800;  // 2024-07-04 16:00 UTC
    ASSERT_EQ(_localtime64_s(&t, &july), 0);
    EXPECT_EQ(t.tm_hour, 12);
    EXPECT_EQ(t.tm_isdst, 1);
    // Offsets are in seconds, negative west of UTC: -14400 in July with daylight saving, -18000 in
    // January.
    EXPECT_EQ(platform::sys::LocalUtcOffset(july), -4 * 3600);
    EXPECT_EQ(platform::sys::LocalUtcOffset(kJan15), -5 * 3600);

    // 01:30 on 2024-11-03 happens twice; tm_isdst picks which.
    struct tm amb {};
    amb.tm_year = 124;
    amb.tm_mon = 10;
    amb.tm_mday = 3;
    amb.tm_hour = 1;
    amb.tm_min = 30;
    amb.tm_isdst = 1;
    struct tm amb2 = amb;
    amb2.tm_isdst = 0;
    // Read as daylight time, 01:30 is 05:30 UTC; read as standard time, it is 06:30 UTC. The two
    // results are therefore 3600 seconds apart.
    __time64_t first = _mktime64(&amb), second = _mktime64(&amb2);
    EXPECT_EQ(second - first, 3600);

    TIME_ZONE_INFORMATION tzi;
    DWORD id = GetTimeZoneInformation(&tzi);
    // Which id comes back depends on the day the test runs, so both are accepted. The fields below
    // don't depend on it.
    EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
    // Standard time is 300 minutes behind UTC. DaylightBias is added to that: 300 - 60 = 240
    // minutes, or four hours.
    EXPECT_EQ(tzi.Bias, 300);
    EXPECT_EQ(tzi.DaylightBias, -60);
    EXPECT_STREQ(tzi.StandardName, L"Eastern Standard Time");
    EXPECT_STREQ(tzi.DaylightName, L"Eastern Daylight Time");
    EXPECT_EQ(tzi.DaylightDate.wMonth, 3);
    EXPECT_EQ(tzi.DaylightDate.wDay, 2);  // the second Sunday
    EXPECT_EQ(tzi.DaylightDate.wDayOfWeek, 0);
    EXPECT_EQ(tzi.DaylightDate.wHour, 2);
    EXPECT_EQ(tzi.StandardDate.wMonth, 11);
    // As with DaylightDate, wDay counts the week within the month: the first Sunday of November.
    EXPECT_EQ(tzi.StandardDate.wDay, 1);
    EXPECT_EQ(tzi.StandardDate.wHour, 2);

    // The rule applied by SystemTimeToTzSpecificLocalTime, then back.
    SYSTEMTIME utc = St(2024, 7, 4, 16), local, back;
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&tzi, &utc, &local));
    EXPECT_EQ(local.wHour, 12);
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(&tzi, &local, &back));
    EXPECT_EQ(back.wHour, 16);
    utc = St(2024, 1, 15, 16);
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&tzi, &utc, &local));
    EXPECT_EQ(local.wHour, 11);

    // The zone is shared by the whole process, so it is set back for the tests that expect
    // Shanghai. The July instant is then 24:00 there, which is hour 0 of July 5.
    ASSERT_TRUE(platform::sys::SetLocalTimeZone("Asia/Shanghai"));
    ASSERT_EQ(_localtime64_s(&t, &july), 0);
    EXPECT_EQ(t.tm_hour, 0);
}

TEST(LocalZone, SwitchingBackReusesTheZoneBuiltBefore)
{
    // The first visit to each zone supplies the pointers that the loop compares against.
    ASSERT_TRUE(platform::sys::SetLocalTimeZone("Europe/London"));
    const char* london = platform::sys::GetLocalTimeZone();
    ASSERT_TRUE(platform::sys::SetLocalTimeZone("Asia/Shanghai"));
    const char* shanghai = platform::sys::GetLocalTimeZone();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(platform::sys::SetLocalTimeZone("Europe/London"));
        // Compares addresses, not text: an equal name in a new copy would fail here.
        EXPECT_EQ(platform::sys::GetLocalTimeZone(), london);  // the same zone, not one more copy
        ASSERT_TRUE(platform::sys::SetLocalTimeZone("Asia/Shanghai"));
        EXPECT_EQ(platform::sys::GetLocalTimeZone(), shanghai);
    }
    // The pointer was taken before four more switches and must still be readable.
    EXPECT_STREQ(shanghai, "Asia/Shanghai");
    EXPECT_FALSE(platform::sys::SetLocalTimeZone("Not/AZone"));
    EXPECT_EQ(platform::sys::GetLocalTimeZone(), shanghai);
}

TEST(CrtTime, ErrorsAndRanges)
{
    struct tm t;
    __time64_t neg = -1;
    EXPECT_EQ(_localtime64_s(&t, &neg), EINVAL);
    // t was uninitialised, so the -1 shows that a refused call fills in the fields.
    EXPECT_EQ(t.tm_hour, -1);
    EXPECT_EQ(_localtime64(&neg), nullptr);
    EXPECT_EQ(_localtime64_s(nullptr, &neg), EINVAL);
    __time64_t zero = 0;
    ASSERT_EQ(_gmtime64_s(&t, &zero), 0);
    EXPECT_EQ(t.tm_year, 70);
    EXPECT_EQ(t.tm_hour, 0);
    ASSERT_EQ(localtime_s(&t, &zero), 0);
    // Instant 0 is midnight in UTC and 08:00 in Shanghai.
    EXPECT_EQ(t.tm_hour, 8);

    // Fields out of range carry over.
    struct tm n {};
    n.tm_year = 124;
    n.tm_mon = 12;  // January of the next year
    n.tm_mday = 32; // February 1
    n.tm_hour = -1;
    n.tm_isdst = -1;
    // The call rewrites n with the normalised fields, weekday included, which is why the checks
    // below read n. The result equals 2025-01-31 15:00 UTC.
    __time64_t r = _mktime64(&n);
    EXPECT_EQ(n.tm_year, 125);  // 2025-02-01 00:00 less an hour: 2025-01-31 23:00
    EXPECT_EQ(n.tm_mon, 0);
    EXPECT_EQ(n.tm_mday, 31);
    EXPECT_EQ(n.tm_hour, 23);
    EXPECT_EQ(n.tm_wday, 5);
    EXPECT_EQ(r, 1738335600);
    struct tm old {};
    old.tm_year = 60;
    old.tm_mday = 1;
    EXPECT_EQ(_mktime64(&old), -1);  // before 1970
    struct tm g {};
    g.tm_year = 70;
    g.tm_mday = 2;
    // Reads the fields as UTC, so January 2 is exactly one day; a local reading would be eight
    // hours less.
    EXPECT_EQ(_mkgmtime64(&g), 86400);

    // The pointer is optional, and the time comes back as the return value.
    EXPECT_GT(_time64(nullptr), 1700000000);
    SYSTEMTIME st = St(2024, 1, 1);
    SetLastError(0);
    // The refusal also means that running the test leaves the machine's clock alone.
    EXPECT_FALSE(SetLocalTime(&st));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PRIVILEGE_NOT_HELD));

    LARGE_INTEGER f, c1, c2;
    EXPECT_TRUE(QueryPerformanceFrequency(&f));
    // Ten million counts per second make one count 100 ns, the same unit as a FILETIME tick.
    EXPECT_EQ(f.QuadPart, 10000000);
    QueryPerformanceCounter(&c1);
    QueryPerformanceCounter(&c2);
    EXPECT_GE(c2.QuadPart, c1.QuadPart);
    DWORD a = timeGetTime(), b = timeGetTime();
    // The difference is taken in 32 bits, so it stays right when the counter wraps between the
    // reads. A step backwards would show up as a value of 0x80000000 or more, which the next line
    // rejects.
    EXPECT_GE(DWORD(b - a), 0u);
    EXPECT_LT(DWORD(b - a), 0x80000000u);
    EXPECT_EQ(timeBeginPeriod(1), MMRESULT(TIMERR_NOERROR));
    platform::sys::SetTickSource([]() -> uint64_t { return 123456; });
    EXPECT_EQ(timeGetTime(), 123456u);
    // Removes the fixed source so that later tests don't read 123456.
    platform::sys::SetTickSource(nullptr);
}

TEST(Strftime, WindowsFormatSet)
{
    struct tm t {};
    t.tm_year = 124;  // 2024-03-05 07:08:09, a Tuesday
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    t.tm_wday = 2;
    // Counted from 0: 31 + 29 + 5 makes March 5 the 65th day, index 64, and %j prints 065. The
    // fields are set by hand, so they have to agree with each other.
    t.tm_yday = 64;
    t.tm_isdst = 0;
    t.tm_gmtoff = 8 * 3600;
    // A # drops leading zeros or picks the long date. %U starts weeks on Sunday and %W on Monday,
    // hence 09 against 10 for the same day. The unknown %Q and a lone % at the end are copied as
    // they stand.
    struct {
        const wchar_t* format;
        const wchar_t* out;
    } cases[] = {
        {L"%Y-%m-%d %H:%M:%S", L"2024-03-05 07:08:09"},
        {L"%y %C %j %#j %w %u", L"24 20 065 65 2 2"},
        {L"%a %A %b %B %h", L"Tue Tuesday Mar March Mar"},
        {L"%I %p %#I %#H:%#M", L"07 AM 7 7:8"},
        {L"%#d/%#m %e", L"5/3  5"},
        {L"%c", L"03/05/24 07:08:09"},
        {L"%#c", L"Tuesday, March 5, 2024 07:08:09"},
        {L"%x|%#x|%X", L"03/05/24|Tuesday, March 5, 2024|07:08:09"},
        {L"%D %F %R %T %r", L"03/05/24 2024-03-05 07:08 07:08:09 07:08:09 AM"},
        {L"%U %W %V %G %g", L"09 10 10 2024 24"},
        {L"%z %Z", L"+0800 China Standard Time"},
        {L"100%% %n%t", L"100% \n\t"},
        {L"%Q %", L"%Q %"},
        {L"年%Y月", L"年2024月"},
    };
    for (const auto& c : cases) {
        wchar_t buf[128];
        size_t n = _tcsftime(buf, 128, c.format, &t);
        EXPECT_STREQ(buf, c.out) << platform::text::WideToUtf8(c.format);
        // The returned length leaves out the terminator.
        EXPECT_EQ(n, wcslen(c.out));
    }
    // ISO weeks at year boundaries: 2021-01-03 is in week 53 of 2020; 2024-12-30 in week 1 of 2025.
    struct tm w {};
    // Year, day of the year and weekday are enough for the ISO week. The week belongs to the year
    // of its Thursday: December 31, 2020 in the first case and January 2, 2025 in the second.
    w.tm_year = 121;
    w.tm_yday = 2;
    w.tm_wday = 0;
    wchar_t buf[32];
    _tcsftime(buf, 32, L"%G-%V", &w);
    EXPECT_STREQ(buf, L"2020-53");
    w.tm_year = 124;
    w.tm_yday = 364;
    w.tm_wday = 1;
    _tcsftime(buf, 32, L"%G-%V", &w);
    EXPECT_STREQ(buf, L"2025-01");

    wchar_t small[5];
    // "2024-03" needs 7 characters and a terminator, but there is room for 5. The result is 0 and
    // an empty string, not a cut one.
    EXPECT_EQ(_tcsftime(small, 5, L"%Y-%m", &t), 0u);
    EXPECT_STREQ(small, L"");
}

TEST(CTime, FieldsFormattingAndArithmetic)
{
    CTime t(2024, 1, 15, 9, 30, 0);
    EXPECT_EQ(t.GetTime(), kJan15);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 1);
    EXPECT_EQ(t.GetDay(), 15);
    EXPECT_EQ(t.GetHour(), 9);
    EXPECT_EQ(t.GetMinute(), 30);
    EXPECT_EQ(t.GetSecond(), 0);
    EXPECT_EQ(t.GetDayOfWeek(), 2);  // Monday; 1 = Sunday
    EXPECT_EQ(N(t.Format(L"%Y%m%d %H:%M:%S %a")), "20240115 09:30:00 Mon");
    EXPECT_EQ(N(t.FormatGmt(L"%H:%M")), "01:30");

    CTimeSpan span(1, 2, 3, 4);
    // 86400 + 7200 + 180 + 4 = 93784. The totals drop the remainder: 1563 whole minutes and 26
    // whole hours. GetHours and the getters after it give what is left beyond the larger unit.
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);
    EXPECT_EQ(span.GetTotalHours(), 26);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    // In a span %D is the number of days, whereas _tcsftime above prints a date for it.
    EXPECT_EQ(N(span.Format(L"%D days %H:%M:%S %%")), "1 days 02:03:04 %");

    CTime later = t + span;
    EXPECT_EQ(N(later.Format(L"%Y-%m-%d %H:%M:%S")), "2024-01-16 11:33:04");
    EXPECT_EQ((later - t).GetTotalSeconds(), 93784);
    EXPECT_EQ(later - span, t);
    EXPECT_TRUE(t < later && later > t && t <= t && t != later);
    CTime moved = t;
    // Sixty seconds added and one minute taken away cancel out.
    moved += CTimeSpan(0, 0, 0, 60);
    moved -= CTimeSpan(0, 0, 1, 0);
    EXPECT_EQ(moved, t);

    // Carry-over and range as _mktime64.
    EXPECT_EQ(N(CTime(2024, 2, 30, 0, 0, 0).Format(L"%Y-%m-%d")), "2024-03-01");
    EXPECT_EQ(CTime(1969, 12, 31, 0, 0, 0).GetTime(), -1);
    EXPECT_EQ(CTime(2024, 13, 1, 0, 0, 0).GetTime(), -1);
    EXPECT_EQ(CTime(-1).GetYear(), -1);
    // An invalid time formats as an empty string.
    EXPECT_EQ(N(CTime(-1).Format(L"%Y")), "");

    SYSTEMTIME st = St(2024, 1, 15, 9, 30, 0);
    EXPECT_EQ(CTime(st).GetTime(), kJan15);  // SYSTEMTIME is local
    EXPECT_EQ(CTime(FromUnix(kJan15)).GetTime(), kJan15);  // FILETIME is UTC
    SYSTEMTIME back{};
    ASSERT_TRUE(t.GetAsSystemTime(back));
    EXPECT_EQ(back.wHour, 9);
    // SYSTEMTIME counts Sunday as 0, so Monday is 1 here but 2 from GetDayOfWeek.
    EXPECT_EQ(back.wDayOfWeek, 1);
    struct tm lt;
    ASSERT_NE(t.GetLocalTm(&lt), nullptr);
    EXPECT_EQ(lt.tm_hour, 9);
    EXPECT_GT(CTime::GetCurrentTime().GetYear(), 2023);
}

TEST(COleDateTime, ValuesFieldsAndFormats)
{
    COleDateTime d(2024, 1, 15, 9, 30, 0);
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    // m_dt counts days from 1899-12-30, and the fraction is the time of day: 9.5 of 24 hours.
    EXPECT_DOUBLE_EQ(d.m_dt, 45306.0 + 9.5 / 24.0);
    EXPECT_EQ(d.GetYear(), 2024);
    EXPECT_EQ(d.GetMonth(), 1);
    EXPECT_EQ(d.GetDay(), 15);
    EXPECT_EQ(d.GetHour(), 9);
    EXPECT_EQ(d.GetMinute(), 30);
    EXPECT_EQ(d.GetSecond(), 0);
    EXPECT_EQ(d.GetDayOfWeek(), 2);
    EXPECT_EQ(d.GetDayOfYear(), 15);
    EXPECT_EQ(N(d.Format()), "2024/1/15 9:30:00");
    EXPECT_EQ(N(d.Format(VAR_DATEVALUEONLY)), "2024/1/15");
    EXPECT_EQ(N(d.Format(VAR_TIMEVALUEONLY)), "9:30:00");
    EXPECT_EQ(N(d.Format(L"%Y%m%d %H%M%S")), "20240115 093000");
    // The default format leaves out a midnight time. It also leaves out the date when the day part
    // is 0, as the SetTime case below shows.
    EXPECT_EQ(N(COleDateTime(2024, 1, 15, 0, 0, 0).Format()), "2024/1/15");
    COleDateTime timeOnly;
    timeOnly.SetTime(9, 5, 7);
    EXPECT_EQ(N(timeOnly.Format()), "9:05:07");
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);

    COleDateTime bad;
    // SetDate returns the new status, so nonzero means failure. February 29 is refused here, not
    // carried over to March 1 as CTime does.
    EXPECT_EQ(bad.SetDate(2023, 2, 29), 1);
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(bad.GetYear(), AFX_OLE_DATETIME_ERROR);
    EXPECT_EQ(N(bad.Format()), "Invalid DateTime");

    SYSTEMTIME st;
    ASSERT_TRUE(d.GetAsSystemTime(st));
    EXPECT_EQ(st.wHour, 9);
    // A SYSTEMTIME is taken as local time, and the three sources below all lead to the same value
    // as d.
    EXPECT_EQ(COleDateTime(st), d);
    EXPECT_EQ(COleDateTime(kJan15), d);            // time_t: local
    EXPECT_EQ(COleDateTime(FromUnix(kJan15)), d);  // FILETIME: UTC to local
    EXPECT_GT(COleDateTime::GetCurrentTime().GetYear(), 2023);
}

TEST(COleDateTime, ArithmeticIncludingDatesBefore1899)
{
    COleDateTime d(2024, 1, 15, 9, 30, 0);
    COleDateTimeSpan span(1, 12, 0, 0);
    EXPECT_EQ(span.GetTotalHours(), 36.0);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 12);
    COleDateTime later = d + span;
    EXPECT_EQ(N(later.Format(L"%Y-%m-%d %H:%M:%S")), "2024-01-16 21:30:00");
    COleDateTimeSpan diff = later - d;
    EXPECT_EQ(diff.GetTotalMinutes(), 36.0 * 60);
    EXPECT_EQ(N(diff.Format(L"%D %H:%M:%S")), "1 12:00:00");
    EXPECT_EQ(N((later - span).Format(L"%H:%M")), "09:30");
    EXPECT_TRUE(d < later && later > d && d <= d && d != later);
    // The span is -1.5 days. Taking out the whole day leaves -12 hours, so the parts carry the
    // sign of the span.
    EXPECT_EQ((d - later).GetHours(), -12);

    // OLE's encoding before 1899-12-30: -1.25 is 1899-12-29 06:00.
    COleDateTime early(1899, 12, 29, 6, 0, 0);
    // Only the whole part is negative: -1 is the day before the base date, and .25 still counts
    // forward from its midnight to 06:00.
    EXPECT_DOUBLE_EQ(early.m_dt, -1.25);
    EXPECT_EQ(early.GetDay(), 29);
    EXPECT_EQ(early.GetHour(), 6);
    // Adding straight to m_dt would give -0.25, which is wrong. The value on an even scale is -1 +
    // 0.25 = -0.75; one day more gives 0.25, the same hour on the next day.
    COleDateTime next = early + COleDateTimeSpan(1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(next.m_dt, 0.25);
    EXPECT_EQ(next.GetHour(), 6);
    EXPECT_DOUBLE_EQ((next - early).m_span, 1.0);
    EXPECT_TRUE(early < next);
    // On the even scale -0.75 - 0.5 = -1.25, which is day -2 plus 0.75 of a day. Encoded, that is
    // -2.75.
    COleDateTime older = early - COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_DOUBLE_EQ(older.m_dt, -2.75);  // 1899-12-28 18:00

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // An invalid operand makes the sum invalid, even though the span is fine.
    EXPECT_EQ((invalid + span).GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTime, ParseDateTimeTable)
{
    // A text without a date gets the base day 1899-12-30, and one without a time gets midnight.
    // The flags drop the other half even when the text has it. Trailing spaces pass, but a
    // trailing letter makes the whole text fail. Failing rows have no expected string.
    struct {
        const wchar_t* text;
        DWORD flags;
        bool ok;
        const char* formatted;
    } cases[] = {
        {L"2024-01-15 09:30:00", 0, true, "2024-01-15 09:30:00"},
        {L"2024/01/15", 0, true, "2024-01-15 00:00:00"},
        {L"2024/1/5 9:05", 0, true, "2024-01-05 09:05:00"},
        {L"  2024.01.15  ", 0, true, "2024-01-15 00:00:00"},
        {L"2024年1月15日 14:30:05", 0, true, "2024-01-15 14:30:05"},
        {L"2024-01-15T09:30:00", 0, true, "2024-01-15 09:30:00"},
        {L"9:30:15", 0, true, "1899-12-30 09:30:15"},
        {L"2:15 PM", 0, true, "1899-12-30 14:15:00"},
        {L"2024-01-15 09:30:00", VAR_DATEVALUEONLY, true, "2024-01-15 00:00:00"},
        {L"2024-01-15 09:30:00", VAR_TIMEVALUEONLY, true, "1899-12-30 09:30:00"},
        {L"2024-13-01", 0, false, nullptr},
        {L"2023-02-29", 0, false, nullptr},
        {L"2024-01-15 25:00:00", 0, false, nullptr},
        {L"2024-01-15 09:30 x", 0, false, nullptr},
        {L"abc", 0, false, nullptr},
        {L"", 0, false, nullptr},
    };
    for (const auto& c : cases) {
        COleDateTime d;
        bool ok = d.ParseDateTime(c.text, c.flags);
        EXPECT_EQ(ok, c.ok) << platform::text::WideToUtf8(c.text);
        // The status has to agree with the return value, so callers may check either one.
        EXPECT_EQ(d.GetStatus(), c.ok ? COleDateTime::valid : COleDateTime::invalid);
        // Rows that fail hold a null in formatted, so it must not be compared for them.
        if (c.ok) {
            EXPECT_EQ(N(d.Format(L"%Y-%m-%d %H:%M:%S")), c.formatted) << platform::text::WideToUtf8(c.text);
        }
    }
}
