#include "app/ShellUtils.h"

#include "commonlib/FileUtil.h"
#include "winfile.h"
#include "wininet.h"
#include "winsysinfo.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

const char* Sha1Hex(const char* text)
{
    static const char kError[] = "SHA1 ERROR: Could not compute message digest.";
    // One buffer per thread: a call on another thread never overwrites a text still in use.
    thread_local char s_hex[128];
    if (!text)
        return kError;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text, std::strlen(text), digest, &length, EVP_sha1(), nullptr) || length != 20)
        return kError;
    std::memset(s_hex, 0, sizeof s_hex);
    for (unsigned int i = 0; i < length; ++i)
        std::snprintf(s_hex + 2 * i, 3, "%02x", digest[i]);
    return s_hex;
}

namespace shell_utils {
namespace {

// The file name of a cache entry's local file, without the "[n]" the cache adds before the
// extension ("C:\...\day[1].dat" gives "day.dat").
std::wstring CacheEntryName(const wchar_t* localFile)
{
    if (!localFile)
        return std::wstring();
    std::wstring name = localFile;
    const size_t slash = name.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    const size_t open = name.rfind(L'[');
    const size_t close = open == std::wstring::npos ? std::wstring::npos : name.find(L']', open);
    if (close != std::wstring::npos && close > open + 1) {
        bool digits = true;
        for (size_t i = open + 1; i < close; ++i)
            digits = digits && std::iswdigit(name[i]);
        if (digits)
            name.erase(open, close - open + 1);
    }
    return name;
}

bool SameNameIgnoringCase(const std::wstring& a, const CString& b)
{
    return !a.empty() && CString(a.c_str()).CompareNoCase(b) == 0;
}

}  // namespace
}  // namespace shell_utils

bool ClearUrlCacheEntries(const CStringArray& names)
{
    if (names.IsEmpty())
        return false;
    DWORD size = 4096;
    std::vector<unsigned char> buffer(size);
    auto entry = [&] { return reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(buffer.data()); };
    HANDLE find = ::FindFirstUrlCacheEntryW(nullptr, entry(), &size);
    if (!find && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        buffer.assign(size, 0);
        find = ::FindFirstUrlCacheEntryW(nullptr, entry(), &size);
    }
    if (!find)
        return ::GetLastError() == ERROR_NO_MORE_ITEMS;
    bool walkedToEnd = false;
    for (;;) {
        if (!(entry()->CacheEntryType & COOKIE_CACHE_ENTRY)) {
            const std::wstring name = shell_utils::CacheEntryName(entry()->lpszLocalFileName);
            for (INT_PTR i = 0; i < names.GetSize(); ++i) {
                if (shell_utils::SameNameIgnoringCase(name, names[i])) {
                    ::DeleteUrlCacheEntryW(entry()->lpszSourceUrlName);
                    break;
                }
            }
        }
        size = DWORD(buffer.size());
        BOOL next = ::FindNextUrlCacheEntryW(find, entry(), &size);
        if (!next && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            buffer.assign(size, 0);
            next = ::FindNextUrlCacheEntryW(find, entry(), &size);
        }
        if (!next) {
            walkedToEnd = ::GetLastError() == ERROR_NO_MORE_ITEMS;
            break;
        }
    }
    ::FindCloseUrlCache(find);
    return walkedToEnd;
}

CString GetFileProductVersionText(CString path)
{
    int parts[4] = {0, 0, 0, 0};
    DWORD handle = 0;
    const DWORD size = path.IsEmpty() ? 0 : ::GetFileVersionInfoSizeW(path, &handle);
    if (size) {
        std::vector<unsigned char> block(size_t(size) * 2);
        VS_FIXEDFILEINFO* info = nullptr;
        UINT length = 0;
        if (::GetFileVersionInfoW(path, 0, DWORD(block.size()), block.data()) &&
            ::VerQueryValueW(block.data(), L"\\", reinterpret_cast<LPVOID*>(&info), &length) && info &&
            length >= sizeof(VS_FIXEDFILEINFO)) {
            parts[0] = HIWORD(info->dwProductVersionMS);
            parts[1] = LOWORD(info->dwProductVersionMS);
            parts[2] = HIWORD(info->dwProductVersionLS);
            parts[3] = LOWORD(info->dwProductVersionLS);
        }
    }
    CString text;
    text.Format(L"%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
    return text;
}

__time64_t GetFileModifyTime(CString path)
{
    struct stat st;
    if (path.IsEmpty() || ::_wstat64(path, &st) != 0)
        return 0;
    return __time64_t(st.st_mtime);
}

std::wstring T_ThirdResource::GetThirdResourcePath() const
{
    if (m_StrUrl.empty())
        return std::wstring();
    return std::wstring(L".\\thrdResource\\") + GetPathOrURLShortName(CString(m_StrUrl.c_str())).GetString();
}
