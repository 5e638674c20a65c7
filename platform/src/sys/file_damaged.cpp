// SetAsideDamagedFile: a user's file that failed to load is kept, under a new name
// next to it, before any default is written in its place; and the other notices about
// the user's files (a shipped file that does not read, a file that could not be saved).
#include "damagedfile.h"

#include "file_internal.h"
#include "wintime.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys::fs {
namespace {

struct DamagedState {
    std::mutex lock;
    std::vector<DamagedFileNotice> pending;
    // Told once per run: files that could not be moved, shipped files, failed saves.
    std::set<std::pair<std::wstring, FileNoticeKind>> toldOnce;
    DamagedFileListener listener;
    std::string userRoot;  // native, no trailing '/'
};

DamagedState& DamagedFiles()
{
    static DamagedState s;
    return s;
}

std::atomic<int64_t> g_damagedFileTime{0};
thread_local int t_callerTellsSaveFailures = 0;

// "YYYYMMDD-HHMMSS" in the market's local time.
std::string DamagedStamp()
{
    int64_t utc = g_damagedFileTime.load();
    if (!utc)
        utc = static_cast<int64_t>(std::time(nullptr));
    const time_t local = static_cast<time_t>(utc + LocalUtcOffset(utc));
    struct tm tm {};
    gmtime_r(&local, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// rename() that fails with EEXIST instead of replacing `to`.
bool MoveNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link cannot replace either.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST)
        return false;
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

// A folder is moved aside only where a file belongs: under a name with a '.' in it
// ("x.xml", ".seeded"), never a folder of the home's own tree.
bool IsFileLikeName(const std::string& native)
{
    const std::string base = BaseNameOf(native);
    return !base.empty() && base != "." && base != ".." && base.find('.') != std::string::npos;
}

// Records the notice unless one for the file and kind is pending (or, with `oncePerRun`,
// was ever recorded), then calls the listener.
void Record(DamagedFileNotice notice, bool oncePerRun)
{
    DamagedFileListener listener;
    {
        DamagedState& s = DamagedFiles();
        std::lock_guard<std::mutex> guard(s.lock);
        bool known = false;
        for (const DamagedFileNotice& n : s.pending)
            known = known || (n.file == notice.file && n.kind == notice.kind);
        if (oncePerRun)
            known = !s.toldOnce.insert({notice.file, notice.kind}).second || known;
        if (known)
            return;
        s.pending.push_back(std::move(notice));
        listener = s.listener;
    }
    if (listener)
        listener();
}

std::string AbsoluteNative(const std::string& native)
{
    if (!native.empty() && native[0] == '/')
        return native;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return native;
    return std::string(cwd) + (native == "." ? "" : "/" + native);
}

}  // namespace
}  // namespace platform::sys::fs

namespace platform::sys {

std::wstring SetAsideDamagedFile(LPCWSTR path, FileNoticeKind kind)
{
    using namespace fs;
    const std::string native = NativePath(path);
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) != 0) {
        SetLastError(native.empty() ? ERROR_PATH_NOT_FOUND : PathErrno(errno, native));
        return std::wstring();
    }
    if (S_ISDIR(st.st_mode) && !IsFileLikeName(native)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::wstring();
    }
    const std::string file = AbsoluteNative(native);
    const std::string base = file + ".damaged-" + DamagedStamp();
    std::string copy;
    int err = 0;
    for (int n = 1; n < 1000 && copy.empty(); ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (MoveNoReplace(file, candidate))
            copy = candidate;
        else if ((err = errno) != EEXIST)
            break;
    }
    // A file that could not be moved is told once per run; one moved, each time.
    Record(DamagedFileNotice{FromUtf8(file), FromUtf8(copy), kind}, copy.empty());
    if (copy.empty())
        SetLastError(ErrnoToWin32(err ? err : EEXIST));
    return FromUtf8(copy);
}

void TellShippedFileDamaged(LPCWSTR path)
{
    const std::string native = fs::NativePath(path);
    if (!native.empty())
        fs::Record(DamagedFileNotice{fs::FromUtf8(fs::AbsoluteNative(native)), std::wstring(), FileNoticeKind::Shipped},
                   true);
}

void TellFileNotSaved(LPCWSTR path)
{
    const std::string native = fs::NativePath(path);
    if (!native.empty())
        fs::Record(DamagedFileNotice{fs::FromUtf8(fs::AbsoluteNative(native)), std::wstring(), FileNoticeKind::NotSaved},
                   true);
}

void SetUserFilesRoot(const std::wstring& root)
{
    std::string native = root.empty() ? std::string() : fs::AbsoluteNative(fs::NativePath(root.c_str()));
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    fs::DamagedState& s = fs::DamagedFiles();
    std::lock_guard<std::mutex> guard(s.lock);
    s.userRoot = native;
}

bool IsUserFilePath(LPCWSTR path)
{
    const std::string native = path && *path ? fs::AbsoluteNative(fs::NativePath(path)) : std::string();
    if (native.empty())
        return false;
    auto under = [&](const std::string& root) {
        return !root.empty() && native.size() > root.size() && native.compare(0, root.size(), root) == 0 &&
               native[root.size()] == '/';
    };
    std::string root;
    {
        fs::DamagedState& s = fs::DamagedFiles();
        std::lock_guard<std::mutex> guard(s.lock);
        root = s.userRoot;
    }
    return under(root) || under(fs::UserConfigDir());
}

SaveFailureToldByCaller::SaveFailureToldByCaller() { ++fs::t_callerTellsSaveFailures; }
SaveFailureToldByCaller::~SaveFailureToldByCaller() { --fs::t_callerTellsSaveFailures; }
bool SaveFailureToldByCaller::Active() { return fs::t_callerTellsSaveFailures > 0; }

std::vector<DamagedFileNotice> TakeDamagedFileNotices()
{
    fs::DamagedState& s = fs::DamagedFiles();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<DamagedFileNotice> out;
    out.swap(s.pending);
    return out;
}

bool HasDamagedFileNotices()
{
    fs::DamagedState& s = fs::DamagedFiles();
    std::lock_guard<std::mutex> guard(s.lock);
    return !s.pending.empty();
}

DamagedFileListener SetDamagedFileListener(DamagedFileListener listener)
{
    fs::DamagedState& s = fs::DamagedFiles();
    std::lock_guard<std::mutex> guard(s.lock);
    DamagedFileListener old = std::move(s.listener);
    s.listener = std::move(listener);
    return old;
}

void SetDamagedFileTime(int64_t utcSeconds) { fs::g_damagedFileTime = utcSeconds; }

}  // namespace platform::sys
