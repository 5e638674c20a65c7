// SHGetFolderPath: Windows' special folders on the user's XDG folders (see shlobj.h).
#include "file_internal.h"
#include "shlobj.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys::fs {
namespace {

std::string UserHome()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    passwd pw;
    passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

std::string XdgHome(const char* var, const char* underHome)
{
    if (const char* v = std::getenv(var); v && v[0] == '/')
        return v;
    return UserHome() + "/" + underHome;
}

// A folder of $XDG_CONFIG_HOME/user-dirs.dirs (XDG_DESKTOP_DIR="$HOME/Desktop"),
// else ~/<fallback>.
std::string UserDirsFolder(const std::string& key, const char* fallback)
{
    std::string content;
    if (ReadWholeFile(XdgConfigHome() + "/user-dirs.dirs", &content)) {
        size_t at = 0;
        while (at < content.size()) {
            size_t eol = content.find('\n', at);
            if (eol == std::string::npos)
                eol = content.size();
            std::string line = content.substr(at, eol - at);
            at = eol + 1;
            const size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line.compare(first, key.size() + 1, key + "=") != 0)
                continue;
            std::string value = line.substr(first + key.size() + 1);
            while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
                value.pop_back();
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (value.compare(0, 5, "$HOME") == 0)
                value = UserHome() + value.substr(5);
            if (!value.empty() && value[0] == '/')
                return value;
        }
    }
    return UserHome() + "/" + fallback;
}

std::string FirstSystemDataFolder()
{
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    size_t at = 0;
    while (at <= list.size()) {
        size_t colon = list.find(':', at);
        if (colon == std::string::npos)
            colon = list.size();
        std::string one = list.substr(at, colon - at);
        if (!one.empty() && one[0] == '/')
            return one;
        at = colon + 1;
    }
    return "/usr/local/share";
}

// The folder's native path, or empty for a folder we do not know.
std::string SpecialFolder(int csidl)
{
    switch (csidl) {
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        return XdgHome("XDG_DATA_HOME", ".local/share");
    case CSIDL_PERSONAL:
        return UserDirsFolder("XDG_DOCUMENTS_DIR", "Documents");
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return UserDirsFolder("XDG_DESKTOP_DIR", "Desktop");
    case CSIDL_COMMON_APPDATA:
        return FirstSystemDataFolder();
    case CSIDL_PROGRAM_FILES:
    case CSIDL_PROGRAM_FILESX86:
        return "/opt";
    default:
        return std::string();
    }
}

}  // namespace
}  // namespace platform::sys::fs

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return E_INVALIDARG;
    pszPath[0] = L'\0';
    std::string dir = SpecialFolder(csidl & ~CSIDL_FLAG_MASK);
    if (dir.empty())
        return E_INVALIDARG;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    const std::wstring wide = FromUtf8(dir);
    if (wide.size() >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    struct stat st;
    const bool exists = stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!exists && (csidl & CSIDL_FLAG_CREATE)) {
        errno = 0;
        if (!MakeDirs(dir)) {
            const DWORD code = errno ? ErrnoToWin32(errno) : ERROR_CANNOT_MAKE;
            return HRESULT_FROM_WIN32(code ? code : ERROR_CANNOT_MAKE);
        }
    } else if (!exists && !(csidl & CSIDL_FLAG_DONT_VERIFY)) {
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    std::wcscpy(pszPath, wide.c_str());
    return S_OK;
}

BOOL SHGetSpecialFolderPathW(HWND hwndOwner, LPWSTR lpszPath, int csidl, BOOL fCreate)
{
    const int flags = fCreate ? CSIDL_FLAG_CREATE : 0;
    return SHGetFolderPathW(hwndOwner, (csidl & ~CSIDL_FLAG_MASK) | flags, nullptr, SHGFP_TYPE_CURRENT, lpszPath) ==
                   S_OK
               ? TRUE
               : FALSE;
}
