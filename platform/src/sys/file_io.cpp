// CreateFile and the calls on file handles.
#include "file_internal.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys {

// Carries the Win32 file-handle calls on POSIX descriptors. CreateFileW turns access and
// disposition flags into one open(), wraps the descriptor in a KFile together with its access
// rights and hands out a handle. The other calls resolve that handle back to the KFile, check
// canRead or canWrite where content is touched, run the matching system call and translate errno
// to a Win32 code. The file position lives in the kernel, so plain reads, plain writes, seeks and
// SetEndOfFile all share it. Destroying the KFile closes the descriptor.
KFile::~KFile()
{
    using namespace vxfs;
    if (fd >= 0) {
        // The name is removed while the descriptor is still open. POSIX keeps the unlinked data
        // until the last descriptor on it closes, so other users of the file are not cut off. An
        // object without a path has nothing to unlink.
        if (deleteOnClose && !path.empty())
            unlink(path.c_str());
        close(fd);
    }
}

// Lends out the raw descriptor for code that needs a POSIX call. The KFile still owns it: a caller
// must not close it, and the number is good only as long as the object behind the handle lives.
int HandleToFd(HANDLE handle)
{
    using namespace vxfs;
    auto f = LookupAs<KFile>(handle);
    if (!f || f->fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return f->fd;
}

}  // namespace platform::sys

namespace platform::sys::fs {
namespace {

// Common entry of the handle calls. The returned shared_ptr holds the KFile for the length of the
// call, so the descriptor is not closed underneath it when another thread closes the handle. A
// failed lookup has already set the last error, so callers just return their failure value.
std::shared_ptr<KFile> FileOf(HANDLE h)
{
    auto f = LookupAs<KFile>(h);
    if (!f || f->fd < 0)
        SetLastError(ERROR_INVALID_HANDLE);
    return f;
}

// Pipes and sockets: reads return what is there, and end-of-data is an error.
bool IsPipe(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

// Terminals and similar devices also hand over input in portions. ReadFile stops after the first
// portion for them, but unlike a pipe they report end of data as a successful read of zero bytes.
bool IsCharDevice(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace
}  // namespace platform::sys::fs

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    using namespace vxfs;
    // The later stat, open and error lookup all use this one resolved path, and it is kept in the
    // KFile for deleting on close and for working out attributes.
    std::string p = NativePath(lpFileName);
    if (p.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const DWORD writeBits = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;
    bool rd = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
    bool wr = (dwDesiredAccess & writeBits) != 0;
    // True only when FILE_APPEND_DATA is the sole write right asked for. With GENERIC_WRITE or
    // FILE_WRITE_DATA beside it the caller may write anywhere, and O_APPEND would wrongly force
    // those writes to the end.
    bool appendOnly = wr && (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA)) == 0;

    struct stat st;
    // The result steers the checks below and the ERROR_ALREADY_EXISTS report at the end. It has to
    // be taken before open(), which may create the file and make the two cases look alike.
    bool exists = stat(p.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        // Folders open only for their attributes and times, with backup semantics.
        if (!(dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || dwCreationDisposition == CREATE_ALWAYS ||
            dwCreationDisposition == TRUNCATE_EXISTING || wr) {
            SetLastError(dwCreationDisposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        if (dwCreationDisposition == CREATE_NEW) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        // O_DIRECTORY makes the open fail if the folder was replaced by something else since the
        // stat.
        int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            SetLastError(PathErrno(errno, p));
            return INVALID_HANDLE_VALUE;
        }
        auto obj = std::make_shared<KFile>();
        obj->fd = fd;
        obj->path = p;
        obj->canWrite = false;
        // Success with ERROR_ALREADY_EXISTS is how OPEN_ALWAYS tells its caller that nothing was
        // created.
        SetLastError(dwCreationDisposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
        return InsertObject(obj);
    }

    // O_CLOEXEC keeps the descriptor from leaking into programs started with exec.
    int oflags = O_CLOEXEC;
    switch (dwCreationDisposition) {
    case CREATE_NEW:
        if (exists) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        // O_EXCL closes the gap between the stat above and the open below: if another process
        // creates the file in between, open fails with EEXIST instead of quietly sharing it.
        oflags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        oflags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        oflags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        // Truncating changes the content, so this disposition demands a write right. CREATE_ALWAYS
        // has no such demand and is handled through needWrite below.
        if (!wr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        oflags |= O_TRUNC;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (!exists && (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING)) {
        // The stat result stands in for a failed open here, so ENOENT is passed by hand. PathErrno
        // then tells a missing file from a missing parent folder.
        SetLastError(PathErrno(ENOENT, p));
        return INVALID_HANDLE_VALUE;
    }
    // The read-only attribute binds root as well, as it binds every Windows user.
    if (exists && IsReadOnlyMode(st.st_mode) && (wr || (oflags & O_TRUNC))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // O_TRUNC needs a writable descriptor even if the caller asked only for reading. CREATE_ALWAYS
    // with GENERIC_READ therefore opens O_RDWR, while canWrite below stays false and WriteFile
    // still refuses.
    bool needWrite = wr || (oflags & O_TRUNC);
    if (rd && needWrite)
        oflags |= O_RDWR;
    else if (needWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (appendOnly)
        oflags |= O_APPEND;
    // The mode matters only if open() creates the file, and the umask is applied to it. With 0444
    // the new file is read-only for later opens, yet this descriptor keeps the access it was
    // opened with, so the creator can still fill it.
    mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    int fd = open(p.c_str(), oflags, mode);
    // Only a request with neither read nor write rights gets this second try. An O_PATH descriptor
    // serves fstat but refuses reading and writing, which suits a caller who wants just the
    // metadata.
    if (fd < 0 && errno == EACCES && !needWrite && !rd) {
        // Attribute-only access to a file we may not read.
        fd = open(p.c_str(), O_PATH | O_CLOEXEC);
    }
    if (fd < 0) {
        // Saved at once, because the calls made while building the error may change errno.
        int e = errno;
        SetLastError(e == EEXIST ? ERROR_FILE_EXISTS : PathErrno(e, p));
        return INVALID_HANDLE_VALUE;
    }
    auto obj = std::make_shared<KFile>();
    obj->fd = fd;
    obj->path = p;
    // These two record what the caller asked for, not what the descriptor can do, since needWrite
    // may have widened it. ReadFile and WriteFile test them first.
    obj->canRead = rd;
    obj->canWrite = wr;
    obj->deleteOnClose = (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    HANDLE h = InsertObject(obj);
    bool reportExisting = exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
    // Set after InsertObject so that nothing done there can replace it. For example, CREATE_ALWAYS
    // over an old file succeeds with ERROR_ALREADY_EXISTS, while OPEN_EXISTING on the same file
    // gives ERROR_SUCCESS.
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    using namespace vxfs;
    std::wstring w = lpFileName ? FromUtf8(lpFileName) : std::wstring();
    // A null name is passed on as null rather than as an empty string, so CreateFileW sees the
    // same argument it would have got directly.
    return CreateFileW(lpFileName ? w.c_str() : nullptr, dwDesiredAccess, dwShareMode, lpSecurityAttributes,
                       dwCreationDisposition, dwFlagsAndAttributes, hTemplateFile);
}

// Reads until the request is filled, the data ends or a stream has delivered one portion. With an
// OVERLAPPED the offset comes from the structure and pread leaves the shared position alone;
// without one, read advances it. The call is synchronous in both cases. The end of a disk file is
// success with a count of zero.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped)
{
    using namespace vxfs;
    // Cleared first so that the count is defined on each failure return as well.
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (!f->canRead)
        return Fail(ERROR_ACCESS_DENIED);
    if (!lpBuffer && nNumberOfBytesToRead)
        return Fail(ERROR_INVALID_PARAMETER);
    auto* buf = static_cast<char*>(lpBuffer);
    size_t done = 0;
    // The halves join into one 64-bit offset: OffsetHigh 1 and Offset 16 give 4294967312. The high
    // half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    off_t offset = lpOverlapped ? static_cast<off_t>((static_cast<unsigned long long>(lpOverlapped->OffsetHigh) << 32) |
                                                     lpOverlapped->Offset)
                                : 0;
    bool pipe = IsPipe(f->fd);
    bool stream = pipe || IsCharDevice(f->fd);
    while (done < nNumberOfBytesToRead) {
        // A read may return less than asked, so each round continues behind what has arrived. For
        // pread the offset must move along with done, as the kernel does not do it.
        ssize_t r = lpOverlapped ? pread(f->fd, buf + done, nNumberOfBytesToRead - done, offset + static_cast<off_t>(done))
                                 : read(f->fd, buf + done, nNumberOfBytesToRead - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            // Bytes already delivered are reported as a success. An error that persists shows up
            // on the next call, when done is zero.
            if (done)
                break;
            return Fail(ErrnoToWin32(errno));
        }
        if (r == 0) {
            // A pipe whose writer has gone: Windows reports it as an error.
            if (pipe && done == 0 && nNumberOfBytesToRead)
                return Fail(ERROR_BROKEN_PIPE);
            break;
        }
        done += static_cast<size_t>(r);
        if (stream)
            break;  // pipes deliver what is there, as on Windows
    }
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = static_cast<DWORD>(done);
    if (lpOverlapped) {
        lpOverlapped->Internal = 0;
        lpOverlapped->InternalHigh = done;
    }
    return TRUE;
}

// Writes the whole request or fails. Short writes are continued, so success means the full count
// was written. As in ReadFile, an OVERLAPPED supplies the offset and leaves the shared position
// where it was.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped)
{
    using namespace vxfs;
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (!f->canWrite)
        return Fail(ERROR_ACCESS_DENIED);
    if (!lpBuffer && nNumberOfBytesToWrite)
        return Fail(ERROR_INVALID_PARAMETER);
    auto* buf = static_cast<const char*>(lpBuffer);
    size_t done = 0;
    off_t offset = lpOverlapped ? static_cast<off_t>((static_cast<unsigned long long>(lpOverlapped->OffsetHigh) << 32) |
                                                     lpOverlapped->Offset)
                                : 0;
    while (done < nNumberOfBytesToWrite) {
        // On Linux a descriptor opened with O_APPEND writes at the end even through pwrite, so the
        // offset has no effect on an append-only handle.
        ssize_t r = lpOverlapped
                        ? pwrite(f->fd, buf + done, nNumberOfBytesToWrite - done, offset + static_cast<off_t>(done))
                        : write(f->fd, buf + done, nNumberOfBytesToWrite - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            // Unlike a read, a write that breaks off is a failure even after progress. The count
            // tells how much reached the file: with 100 bytes asked and 60 written before the
            // error, it holds 60.
            if (lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = static_cast<DWORD>(done);
            return Fail(ErrnoToWin32(e));
        }
        done += static_cast<size_t>(r);
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = static_cast<DWORD>(done);
    if (lpOverlapped) {
        lpOverlapped->Internal = 0;
        lpOverlapped->InternalHigh = done;
    }
    return TRUE;
}

namespace platform::sys::fs {
namespace {

// The new position for a move, or -1 with last error set.
long long MovePointer(int fd, long long distance, DWORD method)
{
    long long base;
    switch (method) {
    case FILE_BEGIN:
        base = 0;
        break;
    case FILE_CURRENT:
        base = lseek(fd, 0, SEEK_CUR);
        break;
    case FILE_END: {
        struct stat st;
        base = fstat(fd, &st) == 0 ? st.st_size : -1;
        break;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // Reached with errno still set by the failed lseek or fstat. Pipes end here for FILE_CURRENT,
    // because they have no position.
    if (base < 0) {
        SetLastError(ErrnoToWin32(errno));
        return -1;
    }
    long long target = base + distance;
    // Checked before lseek so that the caller gets ERROR_NEGATIVE_SEEK and the position stays put.
    // From position 10, a distance of -20 gives -10 and stops here. Targets past the end are
    // allowed and do not enlarge the file by themselves.
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return -1;
    }
    if (lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) {
        SetLastError(ErrnoToWin32(errno));
        return -1;
    }
    return target;
}

}  // namespace
}  // namespace platform::sys::fs

// Returns the low half of the new position, and the high half through the pointer if there is one.
// Since the low half of a large position can equal INVALID_SET_FILE_POINTER, success also sets
// NO_ERROR and callers with a high part must look at the last error.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    if (!f)
        return INVALID_SET_FILE_POINTER;
    // With a high part, the low part is plain bits and must not be sign-extended: high -1 and low
    // -20 join to -20, and high 0 with low -1 means 4294967295. Without a high part, the low part
    // itself is the signed distance.
    long long distance = lpDistanceToMoveHigh
                             ? static_cast<long long>((static_cast<unsigned long long>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                                      static_cast<DWORD>(lDistanceToMove))
                             : static_cast<long long>(lDistanceToMove);
    if (!lpDistanceToMoveHigh) {
        // Without the high part the result must fit in 32 bits; check before moving.
        off_t cur = lseek(f->fd, 0, SEEK_CUR);
        struct stat st;
        long long base = dwMoveMethod == FILE_BEGIN ? 0 : dwMoveMethod == FILE_CURRENT ? cur
                                                       : (fstat(f->fd, &st) == 0 ? st.st_size : 0);
        // The limit is one below 0xFFFFFFFF because that value is the error return. Testing ahead
        // of MovePointer means a refused move leaves the position unchanged.
        if (base + distance > 0xFFFFFFFELL) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_SET_FILE_POINTER;
        }
    }
    long long pos = MovePointer(f->fd, distance, dwMoveMethod);
    if (pos < 0)
        return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = static_cast<LONG>(pos >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(pos & 0xFFFFFFFF);
}

// The 64-bit form needs no limit check and no error marker, as success is a separate return value.
// CFile uses it for seeking and for asking the position.
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    long long pos = MovePointer(f->fd, liDistanceToMove.QuadPart, dwMoveMethod);
    if (pos < 0)
        return FALSE;
    if (lpNewFilePointer)
        lpNewFilePointer->QuadPart = pos;
    return TRUE;
}

// A size of 5 GiB is 0x140000000, which gives high 1 and low 0x40000000. A low half of 0xFFFFFFFF
// can be a real size, so NO_ERROR is set for callers to tell it from failure.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    struct stat st;
    if (!f)
        return INVALID_FILE_SIZE;
    if (fstat(f->fd, &st) != 0) {
        SetLastError(ErrnoToWin32(errno));
        return INVALID_FILE_SIZE;
    }
    unsigned long long size = static_cast<unsigned long long>(st.st_size);
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    struct stat st;
    if (!f)
        return FALSE;
    if (!lpFileSize)
        return Fail(ERROR_INVALID_PARAMETER);
    if (fstat(f->fd, &st) != 0)
        return Fail(ErrnoToWin32(errno));
    lpFileSize->QuadPart = st.st_size;
    return TRUE;
}

// Cuts or extends the file at the current position, so callers seek first. Added bytes read as
// zeros, and the position itself does not move.
BOOL SetEndOfFile(HANDLE hFile)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (!f->canWrite)
        return Fail(ERROR_ACCESS_DENIED);
    off_t pos = lseek(f->fd, 0, SEEK_CUR);
    if (pos < 0 || ftruncate(f->fd, pos) != 0)
        return Fail(ErrnoToWin32(errno));
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (!f->canWrite)
        return Fail(ERROR_ACCESS_DENIED);
    // EINVAL comes from descriptors that do not support syncing and EROFS from read-only file
    // systems. Neither leaves data that a flush could save, so both count as success.
    if (fsync(f->fd) != 0 && errno != EINVAL && errno != EROFS)
        return Fail(ErrnoToWin32(errno));
    return TRUE;
}

DWORD GetFileType(HANDLE hFile)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    struct stat st;
    if (!f || fstat(f->fd, &st) != 0)
        return FILE_TYPE_UNKNOWN;
    // FILE_TYPE_UNKNOWN is also the failure return, so a successful query clears the last error to
    // let callers tell the two apart.
    SetLastError(NO_ERROR);
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return FILE_TYPE_DISK;
    if (S_ISCHR(st.st_mode))
        return FILE_TYPE_CHAR;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return FILE_TYPE_PIPE;
    return FILE_TYPE_UNKNOWN;
}

// The creation time is taken from st_ctim, the inode's change time, which also moves when
// permissions or links change. Each output pointer may be null.
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    struct stat st;
    if (!f)
        return FALSE;
    if (fstat(f->fd, &st) != 0)
        return Fail(ErrnoToWin32(errno));
    if (lpCreationTime)
        *lpCreationTime = ToFileTime(st.st_ctim);
    if (lpLastAccessTime)
        *lpLastAccessTime = ToFileTime(st.st_atim);
    if (lpLastWriteTime)
        *lpLastWriteTime = ToFileTime(st.st_mtim);
    return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    // The slots follow futimens' fixed order, access time and then modification time. UTIME_OMIT
    // leaves a slot's time as it is, and tv_sec is ignored in that case.
    struct timespec ts[2];
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_nsec = UTIME_OMIT;
    // A zero FILETIME leaves the time alone, as on Windows.
    if (lpLastAccessTime && (lpLastAccessTime->dwLowDateTime || lpLastAccessTime->dwHighDateTime))
        ts[0] = FromFileTime(*lpLastAccessTime);
    if (lpLastWriteTime && (lpLastWriteTime->dwLowDateTime || lpLastWriteTime->dwHighDateTime))
        ts[1] = FromFileTime(*lpLastWriteTime);
    if (futimens(f->fd, ts) != 0)
        return Fail(ErrnoToWin32(errno));
    return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION info)
{
    using namespace vxfs;
    auto f = FileOf(hFile);
    struct stat st;
    if (!f)
        return FALSE;
    if (!info)
        return Fail(ERROR_INVALID_PARAMETER);
    if (fstat(f->fd, &st) != 0)
        return Fail(ErrnoToWin32(errno));
    std::memset(info, 0, sizeof *info);
    // Attributes depend on the name as well as the mode, hence the base name of the path stored at
    // open.
    info->dwFileAttributes = AttributesOf(st, BaseNameOf(f->path));
    info->ftCreationTime = ToFileTime(st.st_ctim);
    info->ftLastAccessTime = ToFileTime(st.st_atim);
    info->ftLastWriteTime = ToFileTime(st.st_mtim);
    // Volume number and file index together identify the file, as device and inode do in POSIX.
    // Two handles on the same file give equal values.
    info->dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
    unsigned long long size = static_cast<unsigned long long>(st.st_size);
    info->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    info->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    info->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    unsigned long long ino = static_cast<unsigned long long>(st.st_ino);
    info->nFileIndexHigh = static_cast<DWORD>(ino >> 32);
    info->nFileIndexLow = static_cast<DWORD>(ino & 0xFFFFFFFF);
    return TRUE;
}

namespace platform::sys::fs {
namespace {

// Byte-range locks per handle (open file description locks), as Windows
// locks belong to the handle rather than the process.
BOOL RangeLock(HANDLE hFile, DWORD offLow, DWORD offHigh, DWORD lenLow, DWORD lenHigh, bool lock)
{
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    // Zero-initialised because open file description locks require l_pid to be 0.
    struct flock fl {};
    fl.l_type = lock ? F_WRLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>((static_cast<unsigned long long>(offHigh) << 32) | offLow);
    unsigned long long len = (static_cast<unsigned long long>(lenHigh) << 32) | lenLow;
    // A greater value would turn negative as off_t, and fcntl reads a negative length as a range
    // lying before the start.
    if (len > static_cast<unsigned long long>(LLONG_MAX))
        len = static_cast<unsigned long long>(LLONG_MAX);
    fl.l_len = static_cast<off_t>(len);
    // F_OFD_SETLK does not wait: a conflicting lock fails at once, as LockFile expects.
    if (fcntl(f->fd, F_OFD_SETLK, &fl) != 0) {
        if (!lock)
            return Fail(ERROR_NOT_LOCKED);
        return Fail(ERROR_LOCK_VIOLATION);
    }
    return TRUE;
}

}  // namespace
}  // namespace platform::sys::fs

BOOL LockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToLockLow,
              DWORD nNumberOfBytesToLockHigh)
{
    using namespace vxfs;
    return RangeLock(hFile, dwFileOffsetLow, dwFileOffsetHigh, nNumberOfBytesToLockLow, nNumberOfBytesToLockHigh, true);
}

BOOL UnlockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh, DWORD nNumberOfBytesToUnlockLow,
                DWORD nNumberOfBytesToUnlockHigh)
{
    using namespace vxfs;
    return RangeLock(hFile, dwFileOffsetLow, dwFileOffsetHigh, nNumberOfBytesToUnlockLow, nNumberOfBytesToUnlockHigh,
                     false);
}
