// AtomicWriteFile: the one way the program replaces a user's file.
#include "file_internal.h"

#include "damagedfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys::fs {
namespace {

std::atomic<long long> g_faultAfter{-1};

// The process umask without changing it (umask() cannot just read).
mode_t ProcessUmask()
{
    static const mode_t mask = [] {
        mode_t m = 022;
        if (FILE* f = fopen("/proc/self/status", "re")) {
            char line[256];
            while (fgets(line, sizeof line, f)) {
                if (std::strncmp(line, "Umask:", 6) == 0) {
                    m = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                    break;
                }
            }
            fclose(f);
        }
        return m;
    }();
    return mask;
}

bool WriteAll(int fd, const char* data, size_t size, long long faultAfter)
{
    size_t done = 0;
    while (done < size) {
        size_t chunk = size - done;
        if (faultAfter >= 0) {
            if (static_cast<long long>(done) >= faultAfter) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, static_cast<size_t>(faultAfter - static_cast<long long>(done)));
        }
        ssize_t w = write(fd, data + done, chunk);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    if (faultAfter >= 0 && static_cast<long long>(size) >= faultAfter) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

}  // namespace
}  // namespace platform::sys::fs

namespace platform::sys {

void SetAtomicWriteFault(long long afterBytes) { fs::g_faultAfter = afterBytes; }

bool AtomicWriteFile(LPCWSTR path, const void* data, size_t size)
{
    return fs::ReplaceFileContent(path, data, size, true);
}

namespace fs {
namespace {
// A user's file that could not be replaced is told (once), unless the caller tells itself.
bool SaveFailed(LPCWSTR path)
{
    const DWORD err = GetLastError();
    if (!SaveFailureToldByCaller::Active() && IsUserFilePath(path))
        TellFileNotSaved(path);
    SetLastError(err);
    return false;
}
}  // namespace
}  // namespace fs

}  // namespace platform::sys

namespace {
bool ReplaceFileContentOnce(LPCWSTR path, const void* data, size_t size, bool durable);
}

bool platform::sys::fs::ReplaceFileContent(LPCWSTR path, const void* data, size_t size, bool durable)
{
    return ReplaceFileContentOnce(path, data, size, durable) || SaveFailed(path);
}

namespace {
bool ReplaceFileContentOnce(LPCWSTR path, const void* data, size_t size, bool durable)
{
    using namespace platform::sys::fs;
    std::string target = NativePath(path);
    if (target.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    // A folder standing where a user's file belongs is kept aside (the user told), so the
    // file can be written.
    if (exists && S_ISDIR(st.st_mode) && IsUserFilePath(path) && !SetAsideDamagedFile(path).empty())
        exists = false;
    if (exists) {
        if (S_ISDIR(st.st_mode) || IsReadOnlyMode(st.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
        // Replace what a symbolic link points at, not the link.
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    std::string tmp = ParentOf(target) + "/." + BaseNameOf(target) + ".tmp-XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        return Fail(e == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(e));
    }
    if (exists) {
        fchmod(fd, st.st_mode & 07777);
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only root may give a file away; keeping our own ownership is fine.
        }
    } else {
        fchmod(fd, 0666 & ~ProcessUmask());
    }
    bool ok = WriteAll(fd, static_cast<const char*>(data), size, g_faultAfter.load()) && (!durable || fsync(fd) == 0);
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        return Fail(ErrnoToWin32(err));
    }
    if (durable) {
        // Make the rename itself durable.
        int dfd = open(ParentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            close(dfd);
        }
    }
    return true;
}
}  // namespace
