// Child-side jobs of the process, time-zone and crash tests. They run from a
// static initializer, before Qt and GoogleTest start, when VEXA_SYS2_MODE is
// set, and end the process with _exit.
#include "test_process_helper.h"

#include "atltime.h"
#include "wincodepage.h"
#include "wintime.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

extern char** environ;

namespace sys2test {

std::wstring Widen(const std::string& s) { return platform::text::Utf8ToWide(s); }

std::string SelfPath()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

std::string TempDir(const char* name)
{
    const char* base = getenv("VEXA_TEST_OUTPUT");
    std::string root = base && *base ? std::string(base) : std::string("/tmp");
    mkdir(root.c_str(), 0755);
    std::string dir = root + "/sys2-" + name + "-" + std::to_string(getpid());
    // Start empty: remove what a previous run with the same pid left.
    for (const char* f : {"/out", "/dump", "/record", "/opener", "/doc.txt", "/prog.sh"})
        unlink((dir + f).c_str());
    mkdir(dir.c_str(), 0755);
    return dir;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text, bool executable)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    chmod(path.c_str(), executable ? 0755 : 0644);
}

std::vector<wchar_t> EnvBlock(const std::vector<std::wstring>& extra)
{
    std::vector<std::wstring> entries;
    for (char** e = environ; *e; ++e) {
        std::wstring entry = Widen(*e);
        bool replaced = false;
        for (const std::wstring& x : extra)
            replaced = replaced || entry.compare(0, x.find(L'=') + 1, x, 0, x.find(L'=') + 1) == 0;
        if (!replaced)
            entries.push_back(entry);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    std::vector<wchar_t> block;
    for (const std::wstring& e : entries) {
        block.insert(block.end(), e.begin(), e.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

DWORD RunHelper(const std::wstring& mode, const std::wstring& argsTail, const std::vector<std::wstring>& env,
                DWORD* error, DWORD* pid)
{
    std::vector<std::wstring> all = env;
    all.push_back(L"VEXA_SYS2_MODE=" + mode);
    std::vector<wchar_t> block = EnvBlock(all);
    std::wstring tail = argsTail;
    if (mode.compare(0, 5, L"late-") == 0)
        tail = L"--gtest_filter=Sys2Child.Run";
    std::wstring cmd = L"\"" + Widen(SelfPath()) + L"\"" + (tail.empty() ? L"" : L" " + tail);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                        block.data(), nullptr, &si, &pi)) {
        if (error)
            *error = GetLastError();
        return ~0u;
    }
    if (pid)
        *pid = pi.dwProcessId;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = ~0u;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

} // namespace sys2test

// ---- the child side -----------------------------------------------------------------------
namespace {

char g_dumpPath[1024];

LONG WINAPI DumpFilter(EXCEPTION_POINTERS* info)
{
    platform::sys::WriteCrashDump(g_dumpPath, info);
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI DumpAndExecute(EXCEPTION_POINTERS* info)
{
    platform::sys::WriteCrashDump(g_dumpPath, info);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The fault the crash filter is tested with. The pointer is read at run time so the
// optimiser keeps the store; the undefined-behaviour sanitizer, which would stop the
// child at it with its own report before the fault, leaves this function alone.
__attribute__((no_sanitize("undefined"), noinline)) void WriteThroughNull()
{
    static volatile int* volatile target = nullptr;
    *target = 7;
}

std::vector<std::string> SelfArgs()
{
    std::string all = sys2test::ReadFile("/proc/self/cmdline");
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::string Env(const char* name)
{
    const char* v = getenv(name);
    return v ? v : "";
}

void Write(const std::string& text)
{
    sys2test::WriteFile(Env("VEXA_SYS2_OUT"), text);
}

std::string Narrow(const CString& s) { return platform::text::WideToUtf8(s.GetString()); }

// Local-time results under whatever TZ this child was given.
std::string TimeReport()
{
    std::ostringstream out;
    // The C library follows TZ (proves the environment took effect).
    time_t t = 1705282200;  // 2024-01-15 01:30:00 UTC
    struct tm libc;
    localtime_r(&t, &libc);
    char z[16];
    strftime(z, sizeof z, "%z", &libc);
    out << "libc " << z << "\n";

    struct tm ours;
    __time64_t t64 = t;
    _localtime64_s(&ours, &t64);
    wchar_t buf[64];
    _tcsftime(buf, 64, L"%Y-%m-%d %H:%M:%S %z", &ours);
    out << "localtime " << platform::text::WideToUtf8(buf) << "\n";
    out << "ctime " << CTime(2024, 1, 15, 9, 30, 0).GetTime() << "\n";
    out << "format " << Narrow(CTime(t).Format(L"%Y/%m/%d %H:%M")) << "\n";

    FILETIME ft, local;
    SYSTEMTIME st;
    ft.dwLowDateTime = DWORD((uint64_t(t + 11644473600LL) * 10000000ULL) & 0xFFFFFFFF);
    ft.dwHighDateTime = DWORD((uint64_t(t + 11644473600LL) * 10000000ULL) >> 32);
    FileTimeToLocalFileTime(&ft, &local);
    FileTimeToSystemTime(&local, &st);
    out << "filetime " << st.wHour << ":" << st.wMinute << "\n";
    TIME_ZONE_INFORMATION tzi;
    GetTimeZoneInformation(&tzi);
    out << "bias " << tzi.Bias << "\n";
    out << "ole " << Narrow(COleDateTime(__time64_t(t)).Format(L"%H:%M")) << "\n";
    return out.str();
}

int RunMode(const std::string& mode)
{
    if (mode == "argv") {
        // Arguments NUL-separated, then the folder, then one variable.
        std::vector<std::string> args = SelfArgs();
        std::string text;
        for (size_t i = 1; i < args.size(); ++i)
            text += args[i] + '\0';
        char cwd[4096];
        text += std::string("cwd=") + (getcwd(cwd, sizeof cwd) ? cwd : "") + '\0';
        text += "value=" + Env("VEXA_SYS2_VALUE") + '\0';
        Write(text);
        return atoi(Env("VEXA_SYS2_EXIT").c_str());
    }
    if (mode == "sleep") {
        for (;;)
            pause();
    }
    if (mode == "late-crash-thread") {
        // In a worker thread of ours: its own alternate stack, the same report.
        snprintf(g_dumpPath, sizeof g_dumpPath, "%s", Env("VEXA_SYS2_OUT").c_str());
        SetUnhandledExceptionFilter(DumpFilter);
        HANDLE h = platform::sys::StartThread([] {
            WriteThroughNull();
            return DWORD(0);
        }, false, nullptr);
        WaitForSingleObject(h, INFINITE);
        return 99;
    }
    if (mode == "tz") {
        Write(TimeReport());
        return 0;
    }
    if (mode == "crash") {
        std::string kind = Env("VEXA_SYS2_CRASH");
        snprintf(g_dumpPath, sizeof g_dumpPath, "%s", Env("VEXA_SYS2_OUT").c_str());
        SetUnhandledExceptionFilter(kind == "execute" ? DumpAndExecute : DumpFilter);
        if (kind == "abort")
            abort();
        WriteThroughNull();
        return 99;
    }
    return 98;
}

// Modes that only touch raw POSIX, the clock and the crash filter run before
// main(); "late-" modes need the whole layer and run as the test below.
const int g_helper = [] {
    const char* mode = getenv("VEXA_SYS2_MODE");
    if (!mode || strncmp(mode, "late-", 5) == 0)
        return 0;
    int code = RunMode(mode);
    fflush(nullptr);
    _exit(code);
}();

} // namespace

TEST(Sys2Child, Run)
{
    const char* mode = getenv("VEXA_SYS2_MODE");
    if (!mode)
        GTEST_SKIP() << "runs only as a child of the process tests";
    int code = RunMode(mode);
    fflush(nullptr);
    _exit(code);
}
