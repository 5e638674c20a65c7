// This process: its command line, environment variables, start-up record, exit.
#include "process_internal.h"
#include "wincodepage.h"
#include "winconst.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace process_env_local {

std::vector<std::string> ReadSelfArgs()
{
    std::vector<std::string> args;
    int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return args;
    std::string all;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        all.append(buf, size_t(n));
    close(fd);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

struct CommandLines {
    std::wstring wide;
    std::string narrow;
};

CommandLines& SelfCommandLine()
{
    static CommandLines lines = [] {
        CommandLines c;
        std::vector<std::string> args = ReadSelfArgs();
        for (size_t i = 0; i < args.size(); ++i) {
            if (i)
                c.wide += L' ';
            c.wide += platform::sys::QuoteArgument(platform::text::Utf8ToWide(args[i]), i == 0);
        }
        c.narrow = platform::text::WideToUtf8(c.wide);
        return c;
    }();
    return lines;
}

// getenv/setenv are not safe against each other; all of ours go through this lock.
std::mutex g_envLock;

bool SameNameNoCase(const std::string& a, const char* entry, size_t len)
{
    return a.size() == len && strncasecmp(a.c_str(), entry, len) == 0;
}

// Under g_envLock: the variable's value, exact name first, then ignoring case.
bool FindVariable(const std::string& name, std::string* value, std::string* actualName)
{
    if (const char* v = getenv(name.c_str())) {
        *value = v;
        if (actualName)
            *actualName = name;
        return true;
    }
    for (char** e = environ; e && *e; ++e) {
        const char* eq = strchr(*e, '=');
        if (eq && SameNameNoCase(name, *e, size_t(eq - *e))) {
            *value = eq + 1;
            if (actualName)
                actualName->assign(*e, size_t(eq - *e));
            return true;
        }
    }
    return false;
}

bool LookupVariable(const std::wstring& name, std::wstring* value)
{
    std::string v;
    std::lock_guard<std::mutex> lock(g_envLock);
    if (!FindVariable(platform::text::WideToUtf8(name), &v, nullptr))
        return false;
    *value = platform::text::Utf8ToWide(v);
    return true;
}

std::wstring Expand(const std::wstring& src)
{
    std::wstring out;
    size_t i = 0;
    while (i < src.size()) {
        if (src[i] != L'%') {
            out += src[i++];
            continue;
        }
        size_t close = src.find(L'%', i + 1);
        if (close == std::wstring::npos) {
            out.append(src, i, std::wstring::npos);
            break;
        }
        std::wstring value;
        if (close > i + 1 && LookupVariable(src.substr(i + 1, close - i - 1), &value)) {
            out += value;
            i = close + 1;
        } else {
            // Unknown: "%NAME" stays and the closing '%' may open the next name.
            out.append(src, i, close - i);
            i = close;
        }
    }
    return out;
}

} // namespace process_env_local
using namespace process_env_local;

LPWSTR GetCommandLineW()
{
    return SelfCommandLine().wide.data();
}

LPSTR GetCommandLineA()
{
    return SelfCommandLine().narrow.data();
}

DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize)
{
    if (!lpName || !*lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring value;
    if (!LookupVariable(lpName, &value)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    if (value.size() < nSize && lpBuffer) {
        wmemcpy(lpBuffer, value.c_str(), value.size() + 1);
        if (value.empty())
            SetLastError(ERROR_SUCCESS);
        return DWORD(value.size());
    }
    return DWORD(value.size() + 1);
}

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize)
{
    if (!lpName || !*lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string value;
    {
        std::lock_guard<std::mutex> lock(g_envLock);
        if (!FindVariable(lpName, &value, nullptr)) {
            SetLastError(ERROR_ENVVAR_NOT_FOUND);
            return 0;
        }
    }
    if (value.size() < nSize && lpBuffer) {
        memcpy(lpBuffer, value.c_str(), value.size() + 1);
        if (value.empty())
            SetLastError(ERROR_SUCCESS);
        return DWORD(value.size());
    }
    return DWORD(value.size() + 1);
}

BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue)
{
    if (!lpName || !*lpName || strchr(lpName + 1, '=')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_envLock);
    // An existing variable keeps its spelling, as names ignore case on Windows.
    std::string name = lpName, current;
    FindVariable(lpName, &current, &name);
    int rc = lpValue ? setenv(name.c_str(), lpValue, 1) : unsetenv(name.c_str());
    if (rc != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue)
{
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name = platform::text::WideToUtf8(lpName);
    if (!lpValue)
        return SetEnvironmentVariableA(name.c_str(), nullptr);
    std::string value = platform::text::WideToUtf8(lpValue);
    return SetEnvironmentVariableA(name.c_str(), value.c_str());
}

DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize)
{
    if (!lpSrc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring out = Expand(lpSrc);
    DWORD needed = DWORD(out.size() + 1);
    if (lpDst && nSize >= needed)
        wmemcpy(lpDst, out.c_str(), needed);
    return needed;
}

DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize)
{
    if (!lpSrc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string out = platform::text::WideToUtf8(Expand(platform::text::Utf8ToWide(lpSrc)));
    DWORD needed = DWORD(out.size() + 1);
    if (lpDst && nSize >= needed)
        memcpy(lpDst, out.c_str(), needed);
    return needed;
}

void GetStartupInfoW(LPSTARTUPINFOW lpStartupInfo)
{
    if (!lpStartupInfo)
        return;
    memset(lpStartupInfo, 0, sizeof *lpStartupInfo);
    lpStartupInfo->cb = sizeof *lpStartupInfo;
    lpStartupInfo->wShowWindow = SW_SHOWNORMAL;
}

void ExitProcess(UINT uExitCode)
{
    // As on Windows, the program's own static destructors do not run.
    fflush(nullptr);
    _exit(int(uExitCode));
}
