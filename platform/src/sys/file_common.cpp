// Path normalisation and the helpers every file function shares.
#include "file_internal.h"

#include "base/textinternal.h"
#include "wincodepage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::sys::fs {

// ---- text ---------------------------------------------------------------------------
std::string ToUtf8(std::wstring_view s) { return platform::text::WideToUtf8(s); }
std::wstring FromUtf8(std::string_view s) { return platform::text::Utf8ToWide(s); }

std::wstring FoldCase(std::wstring_view s)
{
    // Upper case, as NTFS and the registry compare names.
    std::wstring r(s);
    for (auto& c : r)
        c = platform::text::ToUpperChar(c);
    return r;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && platform::text::ToUpperChar(a[i]) != platform::text::ToUpperChar(b[i]))
            return false;
    return true;
}

DWORD CopyOut(std::wstring_view s, LPWSTR buf, DWORD size)
{
    if (!buf || size <= s.size())
        return static_cast<DWORD>(s.size() + 1);
    std::wmemcpy(buf, s.data(), s.size());
    buf[s.size()] = 0;
    return static_cast<DWORD>(s.size());
}

bool IsValidUtf8(std::string_view bytes, bool partialEnd)
{
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size(), i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        bool ok;
        int used = platform::text::DecodeUtf8(p + i, n - i, &cp, &ok);
        if (!ok) {
            // A sequence cut by the end of a sample is not evidence against UTF-8.
            if (partialEnd && i + static_cast<size_t>(used) >= n && n - i < 4)
                return true;
            return false;
        }
        i += static_cast<size_t>(used);
    }
    return true;
}

// ---- errors -------------------------------------------------------------------------------
DWORD ErrnoToWin32(int err)
{
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_BUSY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ESPIPE: return ERROR_SEEK;
    case EPIPE: return ERROR_NO_DATA;
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case EIO: return ERROR_GEN_FAILURE;
    default: return ERROR_GEN_FAILURE;
    }
}

std::string ParentOf(const std::string& native)
{
    size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return native.substr(0, slash);
}

std::string BaseNameOf(const std::string& native)
{
    size_t slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

DWORD PathErrno(int err, const std::string& native)
{
    if (err == ENOENT) {
        struct stat st;
        std::string parent = ParentOf(native);
        if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return ERROR_PATH_NOT_FOUND;
        return ERROR_FILE_NOT_FOUND;
    }
    return ErrnoToWin32(err);
}

bool Fail(DWORD code)
{
    SetLastError(code);
    return false;
}

// ---- NativePath -----------------------------------------------------------------------------
namespace {

// The entry of `dir` whose name equals `name` case-insensitively; the
// smallest such name when several differ only in case, so the choice is stable.
bool FindEntryNoCase(const std::string& dir, const std::string& name, std::string* found)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return false;
    std::wstring want = FromUtf8(name);
    bool any = false;
    while (dirent* e = readdir(d)) {
        std::string_view entry(e->d_name);
        if (entry == "." || entry == "..")
            continue;
        if (entry.size() > name.size() * 4 + 4 || entry.size() * 4 + 4 < name.size())
            continue;
        if (EqualNoCase(FromUtf8(entry), want)) {
            if (!any || entry < *found)
                *found = std::string(entry);
            any = true;
        }
    }
    closedir(d);
    return any;
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

// Splits a Windows or Linux path into components, dropping empty ones and ".".
void SplitComponents(std::string_view s, bool* absolute, std::vector<std::string>* parts)
{
    std::string p(s);
    std::replace(p.begin(), p.end(), '\\', '/');
    // "\\?\C:\x" and "\\.\x" long-path prefixes.
    if (p.rfind("//?/", 0) == 0 || p.rfind("//./", 0) == 0)
        p.erase(0, 4);
    *absolute = !p.empty() && p[0] == '/';
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        if (j > i) {
            std::string part = p.substr(i, j - i);
            if (part != ".")
                parts->push_back(std::move(part));
        }
        i = j + 1;
    }
}

std::string Resolve(std::string_view utf8, bool keepLast)
{
    bool absolute = false;
    std::vector<std::string> parts;
    SplitComponents(utf8, &absolute, &parts);
    if (parts.empty()) {
        if (absolute)
            return "/";
        return utf8.empty() ? std::string() : std::string(".");
    }
    std::string exact = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        exact = i == 0 ? exact + parts[i] : exact + "/" + parts[i];
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0)
        return exact;

    // Walk: keep each component that exists, else look for it ignoring case.
    std::string cur = absolute ? "/" : "";
    size_t last = keepLast ? parts.size() - 1 : parts.size();
    size_t i = 0;
    for (; i < last; ++i) {
        const std::string& part = parts[i];
        std::string cand = JoinPath(cur, part);
        if (part == ".." || lstat(cand.c_str(), &st) == 0) {
            cur = std::move(cand);
            continue;
        }
        std::string match;
        if (!FindEntryNoCase(cur, part, &match))
            break;
        cur = JoinPath(cur, match);
    }
    for (; i < parts.size(); ++i)
        cur = JoinPath(cur, parts[i]);
    return cur;
}

}  // namespace

}  // namespace platform::sys::fs

std::string platform::sys::NativePath(std::string_view utf8Path) { return fs::Resolve(utf8Path, false); }

std::string platform::sys::NativePath(LPCWSTR path)
{
    using namespace vxfs;
    if (!path)
        return std::string();
    return fs::Resolve(fs::ToUtf8(path), false);
}

namespace platform::sys::fs {

std::string NativePathForCreate(LPCWSTR path)
{
    if (!path)
        return std::string();
    return Resolve(ToUtf8(path), true);
}

std::wstring FullPathOf(std::wstring_view in)
{
    std::wstring p(in);
    std::replace(p.begin(), p.end(), L'\\', L'/');
    if (p.rfind(L"//?/", 0) == 0 || p.rfind(L"//./", 0) == 0)
        p.erase(0, 4);
    bool trailing = !p.empty() && p.back() == L'/';
    if (p.empty() || p[0] != L'/') {
        char buf[4096];
        std::wstring cwd = getcwd(buf, sizeof buf) ? FromUtf8(buf) : std::wstring(L"/");
        p = cwd + L"/" + p;
    }
    std::vector<std::wstring> out;
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find(L'/', i);
        if (j == std::wstring::npos)
            j = p.size();
        std::wstring part = p.substr(i, j - i);
        if (part == L"..") {
            if (!out.empty())
                out.pop_back();
        } else if (!part.empty() && part != L".") {
            out.push_back(std::move(part));
        }
        i = j + 1;
    }
    // Windows drops trailing dots and blanks of the last component.
    if (!out.empty() && !trailing) {
        std::wstring& lastPart = out.back();
        while (!lastPart.empty() && (lastPart.back() == L'.' || lastPart.back() == L' '))
            lastPart.pop_back();
        if (lastPart.empty())
            out.pop_back();
    }
    std::wstring r;
    for (auto& part : out)
        r += L"/" + part;
    if (r.empty())
        return L"/";
    if (trailing)
        r += L'/';
    return r;
}

std::string XdgConfigHome()
{
    const char* x = getenv("XDG_CONFIG_HOME");
    if (x && *x == '/')
        return x;
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config";
}

std::string UserConfigDir() { return XdgConfigHome() + "/vexa"; }

std::string EscapeFileName(std::wstring_view name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string utf8 = ToUtf8(name), out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || (c == '.' && i > 0);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (out.size() > 200) {
        unsigned long long h = 14695981039346656037ull;  // FNV-1a of the whole name
        for (unsigned char c : utf8)
            h = (h ^ c) * 1099511628211ull;
        out.resize(180);
        out += '~';
        for (int shift = 60; shift >= 0; shift -= 4)
            out += hex[(h >> shift) & 15];
    }
    return out;
}

bool MakeDirs(const std::string& native)
{
    struct stat st;
    if (stat(native.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::string parent = ParentOf(native);
    if (parent != native && parent != "." && parent != "/")
        MakeDirs(parent);
    return mkdir(native.c_str(), 0777) == 0 || errno == EEXIST;
}

// ---- attributes and times ------------------------------------------------------------------
DWORD AttributesOf(const struct stat& st, std::string_view name)
{
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    else if (S_ISREG(st.st_mode))
        a |= FILE_ATTRIBUTE_ARCHIVE;
    else
        a |= FILE_ATTRIBUTE_DEVICE;
    if (IsReadOnlyMode(st.st_mode))
        a |= FILE_ATTRIBUTE_READONLY;
    if (name.size() > 1 && name[0] == '.' && name != "..")
        a |= FILE_ATTRIBUTE_HIDDEN;
    return a;
}

namespace {
constexpr long long kFileTimeEpochDiff = 116444736000000000LL;  // 1601-01-01 to 1970-01-01 in 100 ns
}

FILETIME ToFileTime(const struct timespec& ts)
{
    long long v = static_cast<long long>(ts.tv_sec) * 10000000LL + ts.tv_nsec / 100 + kFileTimeEpochDiff;
    if (v < 0)
        v = 0;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(v & 0xFFFFFFFF);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(v) >> 32);
    return ft;
}

struct timespec FromFileTime(const FILETIME& ft)
{
    long long v = static_cast<long long>((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    v -= kFileTimeEpochDiff;
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(v / 10000000LL);
    long long rem = v % 10000000LL;
    if (rem < 0) {
        rem += 10000000LL;
        ts.tv_sec -= 1;
    }
    ts.tv_nsec = static_cast<long>(rem * 100);
    return ts;
}

void FillFindData(const struct stat& st, std::string_view name, WIN32_FIND_DATAW* data)
{
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = AttributesOf(st, name);
    data->ftCreationTime = ToFileTime(st.st_ctim);
    data->ftLastAccessTime = ToFileTime(st.st_atim);
    data->ftLastWriteTime = ToFileTime(st.st_mtim);
    unsigned long long size = S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    std::wstring w = FromUtf8(name);
    size_t n = std::min(w.size(), static_cast<size_t>(MAX_PATH - 1));
    std::wmemcpy(data->cFileName, w.data(), n);
    data->cFileName[n] = 0;
}

// ---- wildcards ---------------------------------------------------------------------------------
bool MatchWildcard(std::wstring_view pat, std::wstring_view name)
{
    using platform::text::ToUpperChar;
    size_t p = 0, n = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && (pat[p] == L'?' || ToUpperChar(pat[p]) == ToUpperChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::wstring_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == L'*')
        ++p;
    return p == pat.size();
}

namespace {

// The file-system flavour: a '?' before a '.' or at the end of the pattern may
// also match nothing at the end of the name or before its '.' (so "??.dat"
// finds "c.dat"), as Windows' DOS_QM does.
bool MatchDos(std::wstring_view pat, size_t p, std::wstring_view name, size_t n)
{
    using platform::text::ToUpperChar;
    while (p < pat.size()) {
        wchar_t c = pat[p];
        if (c == L'*') {
            while (p < pat.size() && pat[p] == L'*')
                ++p;
            if (p == pat.size())
                return true;
            for (size_t k = n; k <= name.size(); ++k)
                if (MatchDos(pat, p, name, k))
                    return true;
            return false;
        }
        if (c == L'?') {
            bool dosQm = p + 1 == pat.size() || pat[p + 1] == L'.';
            if (dosQm && (n == name.size() || name[n] == L'.')) {
                ++p;
                continue;
            }
            if (n == name.size())
                return false;
            ++p;
            ++n;
            continue;
        }
        if (n == name.size() || ToUpperChar(c) != ToUpperChar(name[n]))
            return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

}  // namespace

bool MatchFileSpec(std::wstring_view pat, std::wstring_view name)
{
    if (pat == L"*.*" || pat == L"*")
        return true;
    if (pat.size() >= 2 && pat.substr(pat.size() - 2) == L".*") {
        // "name.*" also matches "name".
        if (MatchDos(pat, 0, name, 0))
            return true;
        return name.find(L'.') == std::wstring_view::npos && MatchDos(pat.substr(0, pat.size() - 2), 0, name, 0);
    }
    if (pat.size() >= 2 && pat.back() == L'.' && pat != L"..") {
        std::wstring_view stem = pat.substr(0, pat.size() - 1);
        return name.find(L'.') == std::wstring_view::npos && MatchDos(stem, 0, name, 0);
    }
    return MatchDos(pat, 0, name, 0);
}

// ---- whole files ---------------------------------------------------------------------------------
bool ReadWholeFile(const std::string& native, std::string* out)
{
    int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fail(PathErrno(errno, native));
    out->clear();
    char buf[65536];
    for (;;) {
        ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            close(fd);
            return Fail(ErrnoToWin32(e));
        }
        if (r == 0)
            break;
        out->append(buf, static_cast<size_t>(r));
    }
    close(fd);
    return true;
}

}  // namespace platform::sys::fs
