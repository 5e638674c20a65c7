// ShellExecute(Ex): web addresses, documents and folders go to the desktop's
// opener; programs run directly. No shell is involved anywhere.
#include "process_internal.h"
#include "shellapi.h"
#include "wincodepage.h"
#include "winfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cwctype>

using namespace platform::sys;

namespace process_shell_local {

struct Outcome {
    int code = 0;                      // > 32 on success, else SE_ERR_*
    DWORD error = 0;                   // the matching Win32 error
    std::shared_ptr<ProcessObject> process;
};

Outcome Fail(int code, DWORD error) { return Outcome{code, error, nullptr}; }

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    size_t n = wcslen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

// "scheme:" of a URL, lower case; empty when there is none. One letter
// followed by ':' is a drive, not a scheme.
std::wstring UrlScheme(const std::wstring& s)
{
    size_t i = 0;
    if (s.empty() || !std::iswalpha(s[0]))
        return {};
    while (i < s.size() && s[i] < 0x80 && (std::iswalnum(s[i]) || s[i] == L'+' || s[i] == L'-' || s[i] == L'.'))
        ++i;
    if (i < 2 || i >= s.size() || s[i] != L':')
        return {};
    std::wstring scheme = s.substr(0, i);
    for (wchar_t& c : scheme)
        c = wchar_t(std::towlower(c));
    return scheme;
}

void LogRefused(const std::wstring& what)
{
    std::fprintf(stderr, "vexa: ShellExecute refused to open \"%s\"\n", platform::text::WideToUtf8(what).c_str());
}

// A file that exec can run: executable, and a binary or a "#!" script
// (a document that merely has the x bit is opened instead).
bool IsProgramFile(const std::string& path)
{
    if (access(path.c_str(), X_OK) != 0 || IsDirectory(path))
        return false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[4] = {};
    ssize_t n = read(fd, head, sizeof head);
    close(fd);
    return (n >= 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
           (n >= 2 && head[0] == '#' && head[1] == '!');
}

Outcome Open(const std::string& target)
{
    const char* opener = getenv("VEXA_OPENER");
    std::string name = opener && *opener ? opener : "xdg-open";
    DWORD error = 0;
    std::string program = ResolveProgram(name, &error);
    if (program.empty())
        return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    SpawnRequest req;
    req.program = program;
    req.argv = {name, target};
    auto p = SpawnProcess(req, &error);
    if (!p)
        return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    return Outcome{42, 0, p};
}

Outcome Run(const std::string& program, LPCWSTR parameters, const std::string& directory)
{
    SpawnRequest req;
    req.program = program;
    req.argv.push_back(program);
    if (parameters && *parameters) {
        std::vector<std::wstring> args = SplitCommandLine(std::wstring(L"x ") + parameters);
        for (size_t i = 1; i < args.size(); ++i)
            req.argv.push_back(platform::text::WideToUtf8(args[i]));
    }
    req.directory = directory;
    DWORD error = 0;
    auto p = SpawnProcess(req, &error);
    if (!p)
        return Fail(error == ERROR_FILE_NOT_FOUND ? SE_ERR_FNF : SE_ERR_ACCESSDENIED, error);
    return Outcome{42, 0, p};
}

Outcome Execute(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory)
{
    if (!file || !*file)
        return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    std::wstring v = verb ? verb : L"";
    bool open = v.empty() || EqualsNoCase(v, L"open") || EqualsNoCase(v, L"explore") || EqualsNoCase(v, L"opennew");
    bool runas = EqualsNoCase(v, L"runas");
    if (!open && !runas)
        return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);

    std::wstring target = file;
    while (!target.empty() && (target.back() == L' ' || target.back() == L'\t'))
        target.pop_back();

    std::wstring scheme = UrlScheme(target);
    if (!scheme.empty()) {
        bool web = scheme == L"http" || scheme == L"https";
        bool clean = true;
        for (wchar_t c : target)
            clean = clean && c >= 0x20 && c != 0x7f;
        if (!web || !clean || runas) {
            LogRefused(target);
            return Fail(SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED);
        }
        return Open(platform::text::WideToUtf8(target));
    }

    std::string dir = directory && *directory ? NativePath(directory) : std::string();
    if (!dir.empty() && !IsDirectory(dir))
        return Fail(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
    std::string path = NativePath(target.c_str());
    std::string full = path;
    if (!path.empty() && path[0] != '/' && !dir.empty())
        full = dir + "/" + path;

    if (!Exists(full)) {
        // "www.example.com" opens as a web address, as Windows guesses it.
        if (target.size() > 4 && EqualsNoCase(target.substr(0, 4), L"www.") &&
            target.find(L'\\') == std::wstring::npos) {
            return Execute(verb, (L"http://" + target).c_str(), parameters, directory);
        }
        // A bare program name is looked up like CreateProcess does.
        DWORD error = 0;
        std::string program = path.find('/') == std::string::npos ? ResolveProgram(path, &error) : std::string();
        if (!program.empty())
            return Run(program, parameters, dir);
        std::string parent = full.substr(0, full.rfind('/') == std::string::npos ? 0 : full.rfind('/'));
        if (!parent.empty() && !IsDirectory(parent))
            return Fail(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
        return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    }
    if (IsDirectory(full))
        return Open(full);
    if (IsProgramFile(full))
        return Run(full, parameters, dir);
    return Open(full);
}

} // namespace process_shell_local
using namespace process_shell_local;

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Outcome o = Execute(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory);
    info->hInstApp = reinterpret_cast<HINSTANCE>(intptr_t(o.code));
    info->hProcess = nullptr;
    if (o.code <= 32) {
        SetLastError(o.error);
        return FALSE;
    }
    if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) && o.process)
        info->hProcess = InsertObject(o.process);
    return TRUE;
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT)
{
    Outcome o = Execute(lpOperation, lpFile, lpParameters, lpDirectory);
    if (o.code <= 32)
        SetLastError(o.error);
    return reinterpret_cast<HINSTANCE>(intptr_t(o.code));
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        INT nShowCmd)
{
    auto w = [](LPCSTR s) { return s ? platform::text::Utf8ToWide(s) : std::wstring(); };
    std::wstring op = w(lpOperation), file = w(lpFile), params = w(lpParameters), dir = w(lpDirectory);
    return ShellExecuteW(hwnd, lpOperation ? op.c_str() : nullptr, lpFile ? file.c_str() : nullptr,
                         lpParameters ? params.c_str() : nullptr, lpDirectory ? dir.c_str() : nullptr, nShowCmd);
}
