// The CRT's wide file functions (_wfopen, _waccess, _wstat...), through the
// same path resolution as the Win32 calls. They report through errno.
#include "file_internal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys::fs {
namespace {

// Win32 error to the errno the CRT would set.
int ErrnoFromWin32(DWORD e)
{
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EINVAL;
    }
}

int CrtResult(BOOL ok)
{
    if (ok)
        return 0;
    errno = ErrnoFromWin32(GetLastError());
    return -1;
}

// The CRT's mode string to glibc's: 't', ", ccs=..." and the MSVC hint letters
// go; 'N' (no inherit) and our default both become close-on-exec.
std::string FopenMode(const wchar_t* mode, bool* reading, bool* writing, bool* utf8Bom)
{
    std::wstring m = mode;
    *utf8Bom = false;
    size_t comma = m.find(L',');
    if (comma != std::wstring::npos) {
        std::wstring tail = FoldCase(m.substr(comma));
        *utf8Bom = tail.find(L"UTF-8") != std::wstring::npos;
        m.erase(comma);
    }
    std::string out;
    *reading = *writing = false;
    for (wchar_t c : m) {
        switch (c) {
        case L'r': *reading = true; out += 'r'; break;
        case L'w':
        case L'a': *writing = true; out += static_cast<char>(c); break;
        case L'+': *reading = *writing = true; out += '+'; break;
        case L'b': out += 'b'; break;
        case L'x': out += 'x'; break;
        default: break;  // t c n S R T D N and blanks
        }
    }
    out += 'e';
    return out;
}

}  // namespace
}  // namespace platform::sys::fs

FILE* _wfopen(const wchar_t* filename, const wchar_t* mode)
{
    using namespace vxfs;
    if (!filename || !mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    bool reading, writing, utf8Bom;
    std::string m = FopenMode(mode, &reading, &writing, &utf8Bom);
    std::string p = NativePath(filename);
    if (p.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    struct stat st;
    if (writing && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode)) {
        errno = EACCES;
        return nullptr;
    }
    FILE* f = fopen(p.c_str(), m.c_str());
    if (!f)
        return nullptr;
    // "ccs=UTF-8" on reading: the CRT skips a byte-order mark.
    if (utf8Bom && m[0] == 'r') {
        unsigned char bom[3];
        size_t n = fread(bom, 1, 3, f);
        if (!(n == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF))
            rewind(f);
    }
    return f;
}

errno_t _wfopen_s(FILE** pFile, const wchar_t* filename, const wchar_t* mode)
{
    using namespace vxfs;
    if (!pFile)
        return EINVAL;
    *pFile = _wfopen(filename, mode);
    return *pFile ? 0 : errno;
}

FILE* _wfsopen(const wchar_t* filename, const wchar_t* mode, int shflag)
{
    using namespace vxfs;
    return _wfopen(filename, mode);
}

int _waccess(const wchar_t* path, int mode)
{
    using namespace vxfs;
    std::string p = NativePath(path);
    struct stat st;
    if (p.empty() || stat(p.c_str(), &st) != 0) {
        errno = ENOENT;
        return -1;
    }
    if ((mode & 2) && !S_ISDIR(st.st_mode) && IsReadOnlyMode(st.st_mode)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

errno_t _waccess_s(const wchar_t* path, int mode)
{
    using namespace vxfs;
    return _waccess(path, mode) == 0 ? 0 : errno;
}

int _wremove(const wchar_t* path) { return vxfs::CrtResult(DeleteFileW(path)); }
int _wunlink(const wchar_t* path) { return vxfs::CrtResult(DeleteFileW(path)); }

int _wrename(const wchar_t* oldname, const wchar_t* newname)
{
    using namespace vxfs;
    // The CRT's rename never replaces an existing file; across file systems it fails.
    return CrtResult(MoveFileExW(oldname, newname, 0));
}

int _wmkdir(const wchar_t* path) { return vxfs::CrtResult(CreateDirectoryW(path, nullptr)); }
int _wrmdir(const wchar_t* path) { return vxfs::CrtResult(RemoveDirectoryW(path)); }
int _wchdir(const wchar_t* path) { return vxfs::CrtResult(SetCurrentDirectoryW(path)); }

wchar_t* _wgetcwd(wchar_t* buffer, int maxlen)
{
    using namespace vxfs;
    DWORD need = GetCurrentDirectoryW(0, nullptr);
    if (need == 0)
        return nullptr;
    if (!buffer) {
        size_t size = maxlen > 0 && static_cast<DWORD>(maxlen) > need ? static_cast<size_t>(maxlen) : need;
        buffer = static_cast<wchar_t*>(std::malloc(size * sizeof(wchar_t)));
        if (!buffer) {
            errno = ENOMEM;
            return nullptr;
        }
        GetCurrentDirectoryW(static_cast<DWORD>(size), buffer);
        return buffer;
    }
    if (maxlen <= 0 || static_cast<DWORD>(maxlen) < need) {
        errno = ERANGE;
        return nullptr;
    }
    GetCurrentDirectoryW(static_cast<DWORD>(maxlen), buffer);
    return buffer;
}

wchar_t* _wfullpath(wchar_t* absPath, const wchar_t* relPath, size_t maxLength)
{
    using namespace vxfs;
    std::wstring full = FullPathOf(relPath && *relPath ? relPath : L".");
    if (!absPath) {
        absPath = static_cast<wchar_t*>(std::malloc((full.size() + 1) * sizeof(wchar_t)));
        if (!absPath) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (maxLength <= full.size()) {
        errno = ERANGE;
        return nullptr;
    }
    std::wmemcpy(absPath, full.c_str(), full.size() + 1);
    return absPath;
}

int _access(const char* path, int mode)
{
    using namespace vxfs;
    std::wstring w = path ? FromUtf8(path) : std::wstring();
    return _waccess(path ? w.c_str() : nullptr, mode);
}

int _mkdir(const char* path)
{
    using namespace vxfs;
    std::wstring w = path ? FromUtf8(path) : std::wstring();
    return _wmkdir(path ? w.c_str() : nullptr);
}

int _wstat(const wchar_t* path, struct stat* buffer)
{
    using namespace vxfs;
    std::string p = NativePath(path);
    if (!buffer) {
        errno = EINVAL;
        return -1;
    }
    if (p.empty()) {
        errno = ENOENT;
        return -1;
    }
    return stat(p.c_str(), buffer);
}

int _fstat(int fd, struct stat* buffer)
{
    using namespace vxfs;
    return fstat(fd, buffer);
}
