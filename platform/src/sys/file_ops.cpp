// File and folder operations by name, the process' folders, and FindFirstFile.
#include "file_internal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::sys::fs {
namespace {

bool StatPath(const std::string& p, struct stat* st)
{
    return !p.empty() && stat(p.c_str(), st) == 0;
}

// Copies a regular file's bytes, permissions and write time; the partial copy
// is removed on failure.
bool CopyRegularFile(const std::string& from, const std::string& to, bool failIfExists)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(PathErrno(errno, from));
    struct stat st;
    fstat(in, &st);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0), 0600);
    if (out < 0) {
        int e = errno;
        close(in);
        return Fail(e == EEXIST ? ERROR_FILE_EXISTS : PathErrno(e, to));
    }
    char buf[65536];
    bool ok = true;
    int err = 0;
    for (;;) {
        ssize_t r = read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ok = false;
            err = errno;
            break;
        }
        if (r == 0)
            break;
        ssize_t off = 0;
        while (off < r) {
            ssize_t w = write(out, buf + off, static_cast<size_t>(r - off));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                ok = false;
                err = errno;
                break;
            }
            off += w;
        }
        if (!ok)
            break;
    }
    if (ok) {
        fchmod(out, st.st_mode & 07777);
        struct timespec ts[2] = {st.st_atim, st.st_mtim};
        futimens(out, ts);
    }
    if (close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    close(in);
    if (!ok) {
        unlink(to.c_str());
        return Fail(ErrnoToWin32(err));
    }
    return true;
}

}  // namespace
}  // namespace platform::sys::fs

// ---- attributes ---------------------------------------------------------------------------
DWORD GetFileAttributesW(LPCWSTR lpFileName)
{
    using namespace vxfs;
    std::string p = NativePath(lpFileName);
    struct stat st;
    if (p.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (stat(p.c_str(), &st) != 0) {
        SetLastError(PathErrno(errno, p));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st, BaseNameOf(p));
}

DWORD GetFileAttributesA(LPCSTR lpFileName)
{
    using namespace vxfs;
    std::wstring w = lpFileName ? FromUtf8(lpFileName) : std::wstring();
    return GetFileAttributesW(lpFileName ? w.c_str() : nullptr);
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation)
{
    using namespace vxfs;
    if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string p = NativePath(lpFileName);
    struct stat st;
    if (p.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (stat(p.c_str(), &st) != 0)
        return Fail(PathErrno(errno, p));
    WIN32_FIND_DATAW fd;
    FillFindData(st, BaseNameOf(p), &fd);
    auto* out = static_cast<LPWIN32_FILE_ATTRIBUTE_DATA>(lpFileInformation);
    out->dwFileAttributes = fd.dwFileAttributes;
    out->ftCreationTime = fd.ftCreationTime;
    out->ftLastAccessTime = fd.ftLastAccessTime;
    out->ftLastWriteTime = fd.ftLastWriteTime;
    out->nFileSizeHigh = fd.nFileSizeHigh;
    out->nFileSizeLow = fd.nFileSizeLow;
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes)
{
    using namespace vxfs;
    std::string p = NativePath(lpFileName);
    struct stat st;
    if (!StatPath(p, &st))
        return Fail(p.empty() ? ERROR_PATH_NOT_FOUND : PathErrno(errno, p));
    mode_t mode = st.st_mode & 07777;
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (IsReadOnlyMode(st.st_mode))
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && chmod(p.c_str(), mode) != 0)
        return Fail(ErrnoToWin32(errno));
    return TRUE;
}

// ---- delete, move, copy ----------------------------------------------------------------------
BOOL DeleteFileW(LPCWSTR lpFileName)
{
    using namespace vxfs;
    std::string p = NativePath(lpFileName);
    struct stat st;
    if (p.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (lstat(p.c_str(), &st) != 0)
        return Fail(PathErrno(errno, p));
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode)))
        return Fail(ERROR_ACCESS_DENIED);
    if (unlink(p.c_str()) != 0)
        return Fail(PathErrno(errno, p));
    return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName)
{
    using namespace vxfs;
    std::wstring w = lpFileName ? FromUtf8(lpFileName) : std::wstring();
    return DeleteFileW(lpFileName ? w.c_str() : nullptr);
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags)
{
    using namespace vxfs;
    if (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT)
        return Fail(ERROR_NOT_SUPPORTED);
    if (!lpNewFileName)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string from = NativePath(lpExistingFileName);
    struct stat sst, dst;
    if (from.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (lstat(from.c_str(), &sst) != 0)
        return Fail(PathErrno(errno, from));
    std::string toExisting = NativePath(lpNewFileName);
    std::string to = NativePathForCreate(lpNewFileName);
    if (to.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    bool targetExists = lstat(toExisting.c_str(), &dst) == 0;
    if (targetExists && dst.st_dev == sst.st_dev && dst.st_ino == sst.st_ino) {
        // The same entry under another spelling: a change of case, or nothing.
        if (to == from)
            return TRUE;
        if (rename(from.c_str(), to.c_str()) != 0)
            return Fail(PathErrno(errno, to));
        return TRUE;
    }
    if (targetExists) {
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING))
            return Fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(dst.st_mode) || S_ISDIR(sst.st_mode) || IsReadOnlyMode(dst.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
        to = toExisting;
    }
    int r;
    if (dwFlags & MOVEFILE_REPLACE_EXISTING) {
        r = rename(from.c_str(), to.c_str());
    } else {
        r = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (r != 0 && errno == EINVAL) {
            // File systems without RENAME_NOREPLACE.
            if (lstat(to.c_str(), &dst) == 0)
                return Fail(ERROR_ALREADY_EXISTS);
            r = rename(from.c_str(), to.c_str());
        }
    }
    if (r != 0) {
        int e = errno;
        if (e == EEXIST)
            return Fail(ERROR_ALREADY_EXISTS);
        if (e == EXDEV) {
            if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(sst.st_mode))
                return Fail(ERROR_NOT_SAME_DEVICE);
            if (!CopyRegularFile(from, to, !(dwFlags & MOVEFILE_REPLACE_EXISTING)))
                return FALSE;
            if (dwFlags & MOVEFILE_WRITE_THROUGH) {
                int fd = open(to.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0) {
                    fsync(fd);
                    close(fd);
                }
            }
            unlink(from.c_str());
            return TRUE;
        }
        return Fail(e == ENOTEMPTY ? ERROR_ACCESS_DENIED : PathErrno(e, to));
    }
    if (dwFlags & MOVEFILE_WRITE_THROUGH) {
        int fd = open(ParentOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }
    return TRUE;
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName)
{
    using namespace vxfs;
    return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists)
{
    using namespace vxfs;
    std::string from = NativePath(lpExistingFileName);
    struct stat sst, dst;
    if (from.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (stat(from.c_str(), &sst) != 0)
        return Fail(PathErrno(errno, from));
    if (S_ISDIR(sst.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    std::string to = NativePath(lpNewFileName);
    if (to.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (stat(to.c_str(), &dst) == 0) {
        if (bFailIfExists)
            return Fail(ERROR_FILE_EXISTS);
        if (dst.st_dev == sst.st_dev && dst.st_ino == sst.st_ino)
            return Fail(ERROR_SHARING_VIOLATION);
        if (S_ISDIR(dst.st_mode) || IsReadOnlyMode(dst.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
    }
    return CopyRegularFile(from, to, bFailIfExists) ? TRUE : FALSE;
}

// ---- folders ---------------------------------------------------------------------------------
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes)
{
    using namespace vxfs;
    std::string p = NativePath(lpPathName);
    if (p.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (mkdir(p.c_str(), 0777) != 0) {
        int e = errno;
        return Fail(e == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(e));
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName)
{
    using namespace vxfs;
    std::string p = NativePath(lpPathName);
    struct stat st;
    if (p.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (lstat(p.c_str(), &st) != 0)
        return Fail(PathErrno(errno, p));
    if (!S_ISDIR(st.st_mode))
        return Fail(ERROR_DIRECTORY);
    if (rmdir(p.c_str()) != 0) {
        int e = errno;
        return Fail(e == EEXIST || e == ENOTEMPTY ? ERROR_DIR_NOT_EMPTY : ErrnoToWin32(e));
    }
    return TRUE;
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer)
{
    using namespace vxfs;
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) {
        SetLastError(ErrnoToWin32(errno));
        return 0;
    }
    return CopyOut(FromUtf8(buf), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName)
{
    using namespace vxfs;
    std::string p = NativePath(lpPathName);
    if (p.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (chdir(p.c_str()) != 0) {
        int e = errno;
        return Fail(e == ENOTDIR ? ERROR_DIRECTORY : PathErrno(e, p));
    }
    return TRUE;
}

namespace platform::sys::fs {
namespace {

std::wstring ProgramFile()
{
    static const std::wstring path = [] {
        char buf[4096];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return std::wstring();
        std::string s(buf, static_cast<size_t>(n));
        const std::string deleted = " (deleted)";
        if (s.size() > deleted.size() && s.compare(s.size() - deleted.size(), deleted.size(), deleted) == 0)
            s.erase(s.size() - deleted.size());
        return FromUtf8(s);
    }();
    return path;
}

}  // namespace
}  // namespace platform::sys::fs

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    using namespace vxfs;
    std::wstring p = ProgramFile();
    if (p.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (p.size() >= nSize) {
        std::wmemcpy(lpFilename, p.data(), nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::wmemcpy(lpFilename, p.data(), p.size());
    lpFilename[p.size()] = 0;
    return static_cast<DWORD>(p.size());
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    using namespace vxfs;
    std::string p = ToUtf8(ProgramFile());
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (p.size() >= nSize) {
        std::memcpy(lpFilename, p.data(), nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, p.data(), p.size() + 1);
    return static_cast<DWORD>(p.size());
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer)
{
    using namespace vxfs;
    const char* t = getenv("TMPDIR");
    std::string dir = t && *t ? t : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return CopyOut(FromUtf8(dir), lpBuffer, nBufferLength);
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName)
{
    using namespace vxfs;
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring base = lpPathName;
    if (!base.empty() && base.back() != L'/' && base.back() != L'\\')
        base += L'/';
    std::wstring prefix = lpPrefixString ? std::wstring(lpPrefixString).substr(0, 3) : std::wstring();
    auto makeName = [&](UINT n) {
        std::wstring hex;
        n &= 0xFFFF;
        do {
            hex.insert(hex.begin(), L"0123456789ABCDEF"[n & 0xF]);
            n >>= 4;
        } while (n);
        return base + prefix + hex + L".tmp";
    };
    if (uUnique != 0) {
        std::wstring name = makeName(uUnique);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        std::wmemcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return uUnique & 0xFFFF;
    }
    std::string dir = NativePath(lpPathName);
    struct stat st;
    if (!StatPath(dir, &st) || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    static std::atomic<unsigned> counter{0};
    UINT start = static_cast<UINT>((static_cast<unsigned>(time(nullptr)) ^ static_cast<unsigned>(getpid()) * 2654435761u) +
                                   counter++ * 7919u) & 0xFFFF;
    for (UINT i = 0; i < 0xFFFF; ++i) {
        UINT n = ((start + i) & 0xFFFF) ? ((start + i) & 0xFFFF) : 1;
        std::wstring name = makeName(n);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        std::string native = NativePath(name.c_str());
        int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            std::wmemcpy(lpTempFileName, name.c_str(), name.size() + 1);
            return n;
        }
        if (errno != EEXIST) {
            SetLastError(PathErrno(errno, native));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart)
{
    using namespace vxfs;
    if (lpFilePart)
        *lpFilePart = nullptr;
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::wstring full = FullPathOf(lpFileName);
    DWORD r = CopyOut(full, lpBuffer, nBufferLength);
    if (r == full.size() && lpFilePart && full.back() != L'/') {
        size_t slash = full.rfind(L'/');
        *lpFilePart = lpBuffer + slash + 1;
    }
    return r;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                         PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes)
{
    using namespace vxfs;
    std::string p = lpDirectoryName ? NativePath(lpDirectoryName) : std::string(".");
    struct statvfs vfs;
    if (p.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (statvfs(p.c_str(), &vfs) != 0) {
        int e = errno;
        return Fail(e == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(e));
    }
    if (lpFreeBytesAvailableToCaller)
        lpFreeBytesAvailableToCaller->QuadPart = static_cast<ULONGLONG>(vfs.f_bavail) * vfs.f_frsize;
    if (lpTotalNumberOfBytes)
        lpTotalNumberOfBytes->QuadPart = static_cast<ULONGLONG>(vfs.f_blocks) * vfs.f_frsize;
    if (lpTotalNumberOfFreeBytes)
        lpTotalNumberOfFreeBytes->QuadPart = static_cast<ULONGLONG>(vfs.f_bfree) * vfs.f_frsize;
    return TRUE;
}

// ---- FindFirstFile ------------------------------------------------------------------------------
namespace platform::sys::fs {
namespace {

struct KFind : KObject {
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

bool HasWildcards(std::wstring_view s) { return s.find_first_of(L"*?") != std::wstring_view::npos; }

// "." and ".." first, then by upper-cased name, as NTFS orders a folder.
bool FindOrder(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b)
{
    std::wstring_view na(a.cFileName), nb(b.cFileName);
    auto rank = [](std::wstring_view n) { return n == L"." ? 0 : n == L".." ? 1 : 2; };
    if (rank(na) != rank(nb))
        return rank(na) < rank(nb);
    std::wstring fa = FoldCase(na), fb = FoldCase(nb);
    if (fa != fb)
        return fa < fb;
    return na < nb;
}

}  // namespace
}  // namespace platform::sys::fs

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
    using namespace vxfs;
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring spec = lpFileName;
    size_t sep = spec.find_last_of(L"\\/");
    std::wstring dirPart = sep == std::wstring::npos ? std::wstring() : spec.substr(0, sep + 1);
    std::wstring pattern = sep == std::wstring::npos ? spec : spec.substr(sep + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<KFind>();
    std::string dir = dirPart.empty() ? std::string(".") : NativePath(dirPart.c_str());
    struct stat st;
    if (!HasWildcards(pattern)) {
        // A plain name: that one entry, under its name on disk.
        std::string p = NativePath(lpFileName);
        if (p.empty() || stat(p.c_str(), &st) != 0) {
            SetLastError(p.empty() ? ERROR_PATH_NOT_FOUND : PathErrno(errno, p));
            return INVALID_HANDLE_VALUE;
        }
        std::string name = pattern == L"." || pattern == L".." ? ToUtf8(pattern) : BaseNameOf(p);
        WIN32_FIND_DATAW data;
        FillFindData(st, name, &data);
        find->entries.push_back(data);
    } else {
        DIR* d = opendir(dir.c_str());
        if (!d) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        int dfd = dirfd(d);
        while (dirent* e = readdir(d)) {
            std::wstring name = FromUtf8(e->d_name);
            if (name.size() >= MAX_PATH || !MatchFileSpec(pattern, name))
                continue;
            if (fstatat(dfd, e->d_name, &st, 0) != 0 && fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            WIN32_FIND_DATAW data;
            FillFindData(st, e->d_name, &data);
            find->entries.push_back(data);
        }
        closedir(d);
        if (find->entries.empty()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        std::sort(find->entries.begin(), find->entries.end(), FindOrder);
    }
    *lpFindFileData = find->entries[0];
    find->next = 1;
    SetLastError(ERROR_SUCCESS);
    return InsertObject(find);
}

HANDLE FindFirstFileExW(LPCWSTR lpFileName, FINDEX_INFO_LEVELS fInfoLevelId, LPVOID lpFindFileData,
                        FINDEX_SEARCH_OPS fSearchOp, LPVOID lpSearchFilter, DWORD dwAdditionalFlags)
{
    using namespace vxfs;
    // Limiting to folders is advisory on Windows too; callers still test the attribute.
    return FindFirstFileW(lpFileName, static_cast<LPWIN32_FIND_DATAW>(lpFindFileData));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData)
{
    using namespace vxfs;
    auto find = LookupAs<KFind>(hFindFile);
    if (!find)
        return Fail(ERROR_INVALID_HANDLE);
    if (!lpFindFileData)
        return Fail(ERROR_INVALID_PARAMETER);
    if (find->next >= find->entries.size())
        return Fail(ERROR_NO_MORE_FILES);
    *lpFindFileData = find->entries[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    using namespace vxfs;
    if (!LookupAs<KFind>(hFindFile) || !RemoveObject(hFindFile))
        return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}
