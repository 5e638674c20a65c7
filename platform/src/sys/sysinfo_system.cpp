// Processor, memory, names, language and folders from Linux's own sources
// (/proc, /etc/os-release, uname, passwd).
#include "winsysinfo.h"
#include "wincodepage.h"
#include "winerror.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <string>

namespace platform::sys::sysinfo_impl {

// Copies `text` with Windows' "length without NUL, or size needed" convention.
UINT CopyOut(const std::wstring& text, LPWSTR buffer, UINT size)
{
    UINT need = UINT(text.size()) + 1;
    if (!buffer || size < need)
        return need;
    std::wmemcpy(buffer, text.c_str(), need);
    return need - 1;
}

// A value of /proc/meminfo in bytes ("MemTotal:  16322756 kB"), or -1.
long long MemInfoBytes(const std::string& meminfo, const char* key)
{
    std::string k = std::string(key) + ":";
    size_t at = 0;
    while ((at = meminfo.find(k, at)) != std::string::npos) {
        if (at == 0 || meminfo[at - 1] == '\n')
            return std::atoll(meminfo.c_str() + at + k.size()) * 1024;
        at += k.size();
    }
    return -1;
}

std::string ReadSmallFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::string s;
    if (in) {
        char buf[4096];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            s.append(buf, size_t(in.gcount()));
            if (s.size() > (1u << 20))
                break;
        }
    }
    return s;
}

std::string UserName()
{
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    const char* env = std::getenv("USER");
    return env ? env : "";
}

std::string HomeDir()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

void FillSystemInfo(LPSYSTEM_INFO info)
{
    std::memset(info, 0, sizeof *info);
#if defined(__x86_64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    info->dwProcessorType = PROCESSOR_AMD_X8664;
    info->wProcessorLevel = 6;
#elif defined(__aarch64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
    info->dwProcessorType = PROCESSOR_ARM;
#elif defined(__i386__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
    info->wProcessorLevel = 6;
#else
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    long page = sysconf(_SC_PAGESIZE);
    info->dwPageSize = page > 0 ? DWORD(page) : 4096;
    info->dwAllocationGranularity = 65536;  // Windows' granularity; callers round to it
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(uintptr_t(0x10000));
    info->lpMaximumApplicationAddress =
        reinterpret_cast<LPVOID>(sizeof(void*) == 8 ? uintptr_t(0x00007FFFFFFEFFFFull) : uintptr_t(0x7FFEFFFF));
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    if (n < 1)
        n = 1;
    info->dwNumberOfProcessors = DWORD(n);
    int bits = int(sizeof(DWORD_PTR) * 8);
    info->dwActiveProcessorMask = n >= bits ? ~DWORD_PTR(0) : ((DWORD_PTR(1) << n) - 1);
}

} // namespace platform::sys::sysinfo_impl

namespace sysinfo_ns = platform::sys::sysinfo_impl;

void GetSystemInfo(LPSYSTEM_INFO info)
{
    if (info)
        sysinfo_ns::FillSystemInfo(info);
}

void GetNativeSystemInfo(LPSYSTEM_INFO info)
{
    if (info)
        sysinfo_ns::FillSystemInfo(info);
}

BOOL IsWow64Process(HANDLE, BOOL* isWow64)
{
    if (!isWow64) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *isWow64 = FALSE;
    return TRUE;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status)
{
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string mi = sysinfo_ns::ReadSmallFile("/proc/meminfo");
    long long total = sysinfo_ns::MemInfoBytes(mi, "MemTotal");
    long long avail = sysinfo_ns::MemInfoBytes(mi, "MemAvailable");
    if (avail < 0)
        avail = sysinfo_ns::MemInfoBytes(mi, "MemFree");
    if (total <= 0) {
        long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
        total = pages > 0 && page > 0 ? (long long)pages * page : 0;
        long availPages = sysconf(_SC_AVPHYS_PAGES);
        avail = availPages > 0 && page > 0 ? (long long)availPages * page : 0;
    }
    long long swapTotal = std::max(0LL, sysinfo_ns::MemInfoBytes(mi, "SwapTotal"));
    long long swapFree = std::max(0LL, sysinfo_ns::MemInfoBytes(mi, "SwapFree"));
    avail = std::clamp(avail, 0LL, total);
    DWORD len = status->dwLength;
    std::memset(status, 0, sizeof *status);
    status->dwLength = len;
    status->ullTotalPhys = DWORDLONG(total);
    status->ullAvailPhys = DWORDLONG(avail);
    status->dwMemoryLoad = total > 0 ? DWORD((total - avail) * 100 / total) : 0;
    // Windows' "page file" figures are the commit limit: memory plus swap.
    status->ullTotalPageFile = DWORDLONG(total + swapTotal);
    status->ullAvailPageFile = DWORDLONG(avail + swapFree);
    status->ullTotalVirtual = sizeof(void*) == 8 ? 0x00007FFFFFFE0000ull : 0x7FFE0000ull;
    status->ullAvailVirtual = status->ullTotalVirtual;
    return TRUE;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status)
{
    if (!status)
        return;
    MEMORYSTATUSEX ex{};
    ex.dwLength = sizeof ex;
    GlobalMemoryStatusEx(&ex);
    status->dwLength = sizeof *status;
    status->dwMemoryLoad = ex.dwMemoryLoad;
    status->dwTotalPhys = SIZE_T(ex.ullTotalPhys);
    status->dwAvailPhys = SIZE_T(ex.ullAvailPhys);
    status->dwTotalPageFile = SIZE_T(ex.ullTotalPageFile);
    status->dwAvailPageFile = SIZE_T(ex.ullAvailPageFile);
    status->dwTotalVirtual = SIZE_T(ex.ullTotalVirtual);
    status->dwAvailVirtual = SIZE_T(ex.ullAvailVirtual);
}

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring name = platform::sys::HostName();
    if (size_t dot = name.find(L'.'); dot != std::wstring::npos)
        name.resize(dot);
    if (name.size() > MAX_COMPUTERNAME_LENGTH)
        name.resize(MAX_COMPUTERNAME_LENGTH);
    for (wchar_t& c : name)
        c = wchar_t(std::towupper(wint_t(c)));
    if (!buffer || *size < name.size() + 1) {
        *size = DWORD(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    *size = DWORD(name.size());
    return TRUE;
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring name = platform::text::Utf8ToWide(sysinfo_ns::UserName());
    if (!buffer || *size < name.size() + 1) {
        *size = DWORD(name.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    *size = DWORD(name.size() + 1);  // GetUserName counts the NUL
    return TRUE;
}

LANGID GetSystemDefaultLangID() { return MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED); }
LANGID GetUserDefaultLangID() { return MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED); }
LANGID GetSystemDefaultUILanguage() { return MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED); }
LANGID GetUserDefaultUILanguage() { return MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED); }
LCID GetSystemDefaultLCID() { return MAKELCID(GetSystemDefaultLangID(), SORT_DEFAULT); }
LCID GetUserDefaultLCID() { return MAKELCID(GetUserDefaultLangID(), SORT_DEFAULT); }
LCID GetThreadLocale() { return MAKELCID(GetUserDefaultLangID(), SORT_DEFAULT); }

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size)
{
    return sysinfo_ns::CopyOut(L"/usr/lib", buffer, size);
}

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size)
{
    std::string dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        dir = xdg;
    else
        dir = sysinfo_ns::HomeDir() + "/.config";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return sysinfo_ns::CopyOut(platform::text::Utf8ToWide(dir), buffer, size);
}

UINT GetSystemWindowsDirectoryW(LPWSTR buffer, UINT size)
{
    return GetWindowsDirectoryW(buffer, size);
}

namespace platform::sys {

std::wstring OsDescription()
{
    std::string name;
    std::string osr = sysinfo_impl::ReadSmallFile("/etc/os-release");
    if (osr.empty())
        osr = sysinfo_impl::ReadSmallFile("/usr/lib/os-release");
    for (const char* key : {"PRETTY_NAME=", "NAME="}) {
        size_t at = 0;
        while ((at = osr.find(key, at)) != std::string::npos && at != 0 && osr[at - 1] != '\n')
            at += std::strlen(key);
        if (at == std::string::npos)
            continue;
        size_t start = at + std::strlen(key);
        size_t end = osr.find('\n', start);
        name = osr.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        if (!name.empty())
            break;
    }
    std::string kernel;
    struct utsname u;
    if (uname(&u) == 0)
        kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
    std::string text = name.empty() ? kernel : (kernel.empty() ? name : name + "; " + kernel);
    return platform::text::Utf8ToWide(text.empty() ? std::string("Linux") : text);
}

int SystemBits()
{
    return int(sizeof(void*) * 8);
}

std::wstring CpuDescription()
{
    std::string info = sysinfo_impl::ReadSmallFile("/proc/cpuinfo");
    for (const char* key : {"model name", "Hardware", "Processor", "cpu model"}) {
        size_t at = 0;
        while ((at = info.find(key, at)) != std::string::npos) {
            if (at == 0 || info[at - 1] == '\n') {
                size_t colon = info.find(':', at);
                size_t end = info.find('\n', at);
                if (colon != std::string::npos && colon < end) {
                    std::string v = info.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
                    size_t b = v.find_first_not_of(" \t");
                    size_t e = v.find_last_not_of(" \t\r");
                    if (b != std::string::npos)
                        return platform::text::Utf8ToWide(v.substr(b, e - b + 1));
                }
            }
            at += std::strlen(key);
        }
    }
    struct utsname u;
    return uname(&u) == 0 ? platform::text::Utf8ToWide(u.machine) : std::wstring();
}

std::wstring HostName()
{
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0 || !buf[0]) {
        struct utsname u;
        if (uname(&u) != 0)
            return L"localhost";
        std::snprintf(buf, sizeof buf, "%s", u.nodename);
    }
    return platform::text::Utf8ToWide(buf);
}

} // namespace platform::sys
