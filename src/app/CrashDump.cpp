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
    // Runs in a signal handler: only async-signal-safe calls and the stack. GetLocalTime
    // reads the clock and the zone table that is already built; rand() would take a lock,
    // so the number below 100 comes from the clock's microseconds and the process id.
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const unsigned random = unsigned(ts.tv_nsec / 1000) ^ unsigned(getpid());
    char name[64];
    if (FormatCrashDumpName(name, sizeof(name), st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                            st.wMilliseconds, random))
        platform::sys::WriteCrashDump(name, pExceptionInfo);
    return EXCEPTION_CONTINUE_SEARCH;
}

bool InstallCrashDumpFilter()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    const bool bFolder = ::CreateDirectoryW(L"dump", nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
    ::SetUnhandledExceptionFilter(CrashDumpFilter);
    return bFolder;
}
