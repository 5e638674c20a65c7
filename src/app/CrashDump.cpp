#include "app/CrashDump.h"

#include <ctime>
#include <unistd.h>

namespace {

// Appends the decimal number with at least minDigits digits; false when out of room.
bool PutNumber(char*& p, char* end, unsigned value, int minDigits)
{
    char tmp[12];
    int n = 0;
    do {
        tmp[n++] = char('0' + value % 10);
        value /= 10;
    } while (value && n < 11);
    while (n < minDigits && n < 11)
        tmp[n++] = '0';
    if (end - p < n)
        return false;
    while (n)
        *p++ = tmp[--n];
    return true;
}

bool PutText(char*& p, char* end, const char* s)
{
    for (; *s; ++s) {
        if (p >= end)
            return false;
        *p++ = *s;
    }
    return true;
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

} // namespace

char* FormatCrashDumpName(char* buf, size_t size, int year, int month, int day, int hour, int minute, int second,
                          int millis, unsigned random)
{
    if (!buf || size == 0)
        return nullptr;
    char* p = buf;
    char* end = buf + size - 1;
    const int parts[] = {month, day, hour, minute, second, millis, int(random % 100)};
    bool ok = PutText(p, end, "dump/") && PutNumber(p, end, unsigned(year), 4);
    for (int v : parts)
        ok = ok && PutText(p, end, "-") && PutNumber(p, end, unsigned(v), 2);
    ok = ok && PutText(p, end, ".dmp");
    if (!ok)
        return nullptr;
    *p = 0;
    return buf;
}

LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS* pExceptionInfo)
{
    // Runs in a signal handler: only async-signal-safe calls, no heap. Local time is
    // the market's (UTC+8, no daylight saving), as everywhere in the program.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const long long local = (long long)ts.tv_sec + 8 * 3600;
    long long days = local / 86400;
    long long secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int y, m, d;
    CivilFromDays(days, y, m, d);
    const unsigned random = unsigned(ts.tv_nsec / 1000) ^ unsigned(getpid());
    char name[64];
    if (FormatCrashDumpName(name, sizeof(name), y, m, d, int(secs / 3600), int(secs / 60 % 60), int(secs % 60),
                            int(ts.tv_nsec / 1000000), random))
        platform::sys::WriteCrashDump(name, pExceptionInfo);
    return EXCEPTION_CONTINUE_SEARCH;
}
