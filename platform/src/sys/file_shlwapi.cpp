// shlwapi's Path* helpers and SHCreateDirectoryEx.
#include "shlwapi.h"
#include "file_internal.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace platform::sys::fs {
namespace {

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

// The separator a path already uses (its last one), '\' when it has none.
wchar_t SepStyle(std::wstring_view p)
{
    for (size_t i = p.size(); i-- > 0;)
        if (IsSep(p[i]))
            return p[i];
    return L'\\';
}

bool HasDrive(std::wstring_view p)
{
    return p.size() >= 2 && p[1] == L':' && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z'));
}

// Folds "." and "..", collapses repeated separators; rooted paths stay rooted.
std::wstring Canonical(std::wstring_view in)
{
    wchar_t sep = SepStyle(in);
    std::wstring prefix;
    if (HasDrive(in)) {
        prefix = std::wstring(in.substr(0, 2));
        in.remove_prefix(2);
    }
    bool rooted = !in.empty() && IsSep(in[0]);
    bool trailing = !in.empty() && IsSep(in.back());
    std::vector<std::wstring> parts;
    size_t i = 0;
    while (i < in.size()) {
        size_t j = i;
        while (j < in.size() && !IsSep(in[j]))
            ++j;
        std::wstring part(in.substr(i, j - i));
        if (part == L"..") {
            if (!parts.empty() && parts.back() != L"..")
                parts.pop_back();
            else if (!rooted && prefix.empty())
                parts.push_back(part);
        } else if (!part.empty() && part != L".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    std::wstring r = prefix;
    if (rooted)
        r += sep;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k)
            r += sep;
        r += parts[k];
    }
    if (trailing && !parts.empty())
        r += sep;
    return r;
}

bool CopyToPathBuffer(const std::wstring& s, LPWSTR out)
{
    if (s.size() >= MAX_PATH)
        return false;
    std::wmemcpy(out, s.c_str(), s.size() + 1);
    return true;
}

}  // namespace
}  // namespace platform::sys::fs

BOOL PathFileExistsW(LPCWSTR pszPath)
{
    using namespace vxfs;
    return pszPath && GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES;
}

BOOL PathFileExistsA(LPCSTR pszPath)
{
    using namespace vxfs;
    return pszPath && GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES;
}

BOOL PathIsDirectoryW(LPCWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return FALSE;
    DWORD a = GetFileAttributesW(pszPath);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? FILE_ATTRIBUTE_DIRECTORY : FALSE;
}

BOOL PathIsDirectoryEmptyW(LPCWSTR pszPath)
{
    using namespace vxfs;
    std::string p = NativePath(pszPath);
    DIR* d = p.empty() ? nullptr : opendir(p.c_str());
    if (!d)
        return FALSE;
    bool empty = true;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(d);
    return empty;
}

BOOL PathRemoveFileSpecW(LPWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath || !*pszPath)
        return FALSE;
    size_t len = wcslen(pszPath);
    size_t last = std::wstring::npos;
    for (size_t i = 0; i < len; ++i)
        if (IsSep(pszPath[i]))
            last = i;
    if (last == std::wstring::npos) {
        if (HasDrive(std::wstring_view(pszPath, len))) {
            if (len == 2)
                return FALSE;
            pszPath[2] = 0;
            return TRUE;
        }
        pszPath[0] = 0;
        return TRUE;
    }
    if (last == 0) {
        // "\dir" keeps its root; "\" alone has nothing to remove.
        if (len == 1)
            return FALSE;
        pszPath[1] = 0;
        return TRUE;
    }
    if (last == 2 && HasDrive(std::wstring_view(pszPath, len))) {
        if (len == 3)
            return FALSE;
        pszPath[3] = 0;
        return TRUE;
    }
    pszPath[last] = 0;
    return TRUE;
}

LPWSTR PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile)
{
    using namespace vxfs;
    if (!pszDest)
        return nullptr;
    if (!pszDir && !pszFile) {
        pszDest[0] = 0;
        return nullptr;
    }
    std::wstring r;
    if (pszFile && *pszFile && (IsSep(pszFile[0]) || HasDrive(pszFile))) {
        r = pszFile;
    } else if (!pszFile || !*pszFile) {
        r = pszDir ? pszDir : L"";
    } else if (!pszDir || !*pszDir) {
        r = pszFile;
    } else {
        r = pszDir;
        if (!IsSep(r.back()))
            r += SepStyle(r);
        r += pszFile;
    }
    r = Canonical(r);
    if (!CopyToPathBuffer(r, pszDest)) {
        pszDest[0] = 0;
        return nullptr;
    }
    return pszDest;
}

BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore)
{
    using namespace vxfs;
    if (!pszPath || !pszMore)
        return FALSE;
    while (IsSep(*pszMore))
        ++pszMore;
    std::wstring r = pszPath;
    if (r.empty()) {
        r = pszMore;
    } else if (*pszMore) {
        if (!IsSep(r.back()))
            r += SepStyle(r);
        r += pszMore;
    }
    r = Canonical(r);
    return CopyToPathBuffer(r, pszPath);
}

BOOL PathCanonicalizeW(LPWSTR pszBuf, LPCWSTR pszPath)
{
    using namespace vxfs;
    if (!pszBuf || !pszPath)
        return FALSE;
    std::wstring r = Canonical(pszPath);
    if (!CopyToPathBuffer(r, pszBuf)) {
        pszBuf[0] = 0;
        return FALSE;
    }
    return TRUE;
}

LPWSTR PathFindFileNameW(LPCWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return nullptr;
    const wchar_t* last = pszPath;
    for (const wchar_t* p = pszPath; *p; ++p)
        if ((IsSep(*p) || *p == L':') && p[1] && !IsSep(p[1]))
            last = p + 1;
    return const_cast<LPWSTR>(last);
}

LPWSTR PathFindExtensionW(LPCWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return nullptr;
    const wchar_t* dot = nullptr;
    const wchar_t* p = pszPath;
    for (; *p; ++p) {
        if (*p == L'.')
            dot = p;
        else if (IsSep(*p) || *p == L' ')
            dot = nullptr;
    }
    return const_cast<LPWSTR>(dot ? dot : p);
}

LPWSTR PathFindNextComponentW(LPCWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath || !*pszPath)
        return nullptr;
    const wchar_t* p = pszPath;
    while (*p && !IsSep(*p))
        ++p;
    if (*p)
        ++p;
    return const_cast<LPWSTR>(p);
}

BOOL PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt)
{
    using namespace vxfs;
    if (!pszPath || !pszExt)
        return FALSE;
    LPWSTR ext = PathFindExtensionW(pszPath);
    if (static_cast<size_t>(ext - pszPath) + wcslen(pszExt) >= MAX_PATH)
        return FALSE;
    wcscpy(ext, pszExt);
    return TRUE;
}

void PathRemoveExtensionW(LPWSTR pszPath)
{
    using namespace vxfs;
    if (pszPath)
        *PathFindExtensionW(pszPath) = 0;
}

BOOL PathAddExtensionW(LPWSTR pszPath, LPCWSTR pszExt)
{
    using namespace vxfs;
    if (!pszPath)
        return FALSE;
    LPWSTR ext = PathFindExtensionW(pszPath);
    if (*ext)
        return FALSE;
    if (!pszExt || !*pszExt)
        pszExt = L".exe";
    if (static_cast<size_t>(ext - pszPath) + wcslen(pszExt) >= MAX_PATH)
        return FALSE;
    wcscpy(ext, pszExt);
    return TRUE;
}

LPWSTR PathAddBackslashW(LPWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return nullptr;
    size_t len = wcslen(pszPath);
    if (len && !IsSep(pszPath[len - 1])) {
        if (len + 1 >= MAX_PATH)
            return nullptr;
        pszPath[len] = SepStyle(std::wstring_view(pszPath, len));
        pszPath[++len] = 0;
    }
    return pszPath + len;
}

LPWSTR PathRemoveBackslashW(LPWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return nullptr;
    size_t len = wcslen(pszPath);
    if (len == 0)
        return pszPath;
    if (IsSep(pszPath[len - 1]) && !PathIsRootW(pszPath)) {
        pszPath[len - 1] = 0;
        return pszPath + len - 1;
    }
    return pszPath + len - 1;
}

void PathStripPathW(LPWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return;
    LPWSTR name = PathFindFileNameW(pszPath);
    if (name != pszPath)
        std::wmemmove(pszPath, name, wcslen(name) + 1);
}

BOOL PathStripToRootW(LPWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return FALSE;
    if (IsSep(pszPath[0])) {
        pszPath[1] = 0;
        return TRUE;
    }
    if (HasDrive(pszPath)) {
        pszPath[IsSep(pszPath[2]) ? 3 : 2] = 0;
        return TRUE;
    }
    pszPath[0] = 0;
    return FALSE;
}

BOOL PathIsRelativeW(LPCWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath || !*pszPath)
        return TRUE;
    return !(IsSep(pszPath[0]) || HasDrive(pszPath));
}

BOOL PathIsRootW(LPCWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath || !*pszPath)
        return FALSE;
    if (IsSep(pszPath[0]) && pszPath[1] == 0)
        return TRUE;
    return HasDrive(pszPath) && IsSep(pszPath[2]) && pszPath[3] == 0;
}

BOOL PathIsFileSpecW(LPCWSTR pszPath)
{
    using namespace vxfs;
    if (!pszPath)
        return FALSE;
    for (const wchar_t* p = pszPath; *p; ++p)
        if (IsSep(*p) || *p == L':')
            return FALSE;
    return TRUE;
}

BOOL PathMatchSpecW(LPCWSTR pszFile, LPCWSTR pszSpec)
{
    using namespace vxfs;
    if (!pszFile || !pszSpec)
        return FALSE;
    std::wstring_view specs(pszSpec);
    size_t i = 0;
    while (i <= specs.size()) {
        size_t j = specs.find(L';', i);
        if (j == std::wstring_view::npos)
            j = specs.size();
        std::wstring_view one = specs.substr(i, j - i);
        while (!one.empty() && one.front() == L' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == L' ')
            one.remove_suffix(1);
        if (!one.empty() && MatchFileSpec(one, pszFile))
            return TRUE;
        i = j + 1;
    }
    return FALSE;
}

BOOL PathQuoteSpacesW(LPWSTR lpsz)
{
    using namespace vxfs;
    if (!lpsz || !wcschr(lpsz, L' '))
        return FALSE;
    size_t len = wcslen(lpsz);
    if (len + 3 > MAX_PATH)
        return FALSE;
    std::wmemmove(lpsz + 1, lpsz, len);
    lpsz[0] = L'"';
    lpsz[len + 1] = L'"';
    lpsz[len + 2] = 0;
    return TRUE;
}

void PathUnquoteSpacesW(LPWSTR lpsz)
{
    using namespace vxfs;
    if (!lpsz)
        return;
    size_t len = wcslen(lpsz);
    if (len >= 2 && lpsz[0] == L'"' && lpsz[len - 1] == L'"') {
        std::wmemmove(lpsz, lpsz + 1, len - 2);
        lpsz[len - 2] = 0;
    }
}

int SHCreateDirectoryExW(HWND hwnd, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* psa)
{
    using namespace vxfs;
    auto result = [](int code) {
        SetLastError(static_cast<DWORD>(code));
        return code;
    };
    if (!pszPath || !*pszPath || PathIsRelativeW(pszPath))
        return result(ERROR_BAD_PATHNAME);
    std::string p = NativePath(pszPath);
    struct stat st;
    if (stat(p.c_str(), &st) == 0)
        return result(S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS);
    // Create each missing folder from the top.
    std::string cur;
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        cur = p.substr(0, j);
        i = j + 1;
        if (cur.empty() || cur == "/")
            continue;
        if (stat(cur.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return result(ERROR_PATH_NOT_FOUND);
            continue;
        }
        if (mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST)
            return result(static_cast<int>(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(errno)));
    }
    return result(ERROR_SUCCESS);
}

int SHCreateDirectory(HWND hwnd, LPCWSTR pszPath)
{
    using namespace vxfs;
    return SHCreateDirectoryExW(hwnd, pszPath, nullptr);
}
