// CreateMutex, OpenMutex and ReleaseMutex.
//
// A named mutex is one object per process (found by name) plus a lock file
// that every process holding the name keeps a shared flock on. Creating the
// name tries for an exclusive lock first: it is granted only when no other
// process holds the file, which is how a second process learns that the name
// exists (ERROR_ALREADY_EXISTS). The kernel drops the locks of a process that
// ends, so a crashed holder never blocks the name. Lock files are never
// deleted (deleting one another process holds would split the name in two).
#include "kmutex.h"
#include "winfile.h"
#include "file_internal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys {

bool KMutex::IsSignaled(DWORD threadId) const
{
    return owner == 0 || owner == threadId || ThreadEnded(owner);
}

bool KMutex::IsAbandoned(DWORD threadId) const
{
    return owner != 0 && owner != threadId && ThreadEnded(owner);
}

void KMutex::Acquire(DWORD threadId)
{
    if (owner != threadId) {
        owner = threadId;
        count = 0;
        // So that waiters see the mutex abandoned if this thread ends holding it.
        if (threadId == CurrentThreadId())
            WatchThreadExit();
    }
    ++count;
}

bool KMutex::Release(DWORD threadId)
{
    if (owner != threadId || count <= 0)
        return false;
    if (--count == 0) {
        owner = 0;
        NotifyWaiters();
    }
    return true;
}

}  // namespace platform::sys

namespace platform::sys::fs {
namespace {

struct MutexName {
    std::weak_ptr<KMutex> object;
    int fd = -1;  // the lock file, with our shared lock on it
};

std::mutex g_mutexNamesLock;
std::map<std::wstring, MutexName> g_mutexNames;

// $XDG_RUNTIME_DIR/vexa-locks, else /tmp/vexa-locks-<uid>; empty when no
// private folder can be had (named mutexes then span this process only).
const std::string& LockFolder()
{
    static const std::string folder = [] {
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        std::string dir = runtime && *runtime == '/' ? std::string(runtime) + "/vexa-locks"
                                                      : "/tmp/vexa-locks-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        struct stat st;
        if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
            return std::string();
        return dir;
    }();
    return folder;
}

// Takes a shared lock on the name's lock file; *first tells whether no other
// process held it. -1 when the file cannot be used.
int JoinLockFile(const std::wstring& name, int fd, bool create, bool* first)
{
    const std::string& dir = LockFolder();
    *first = true;
    if (dir.empty())
        return -1;
    // The guard makes "try exclusive, then share" one step for all processes.
    std::string guardPath = dir + "/.guard";
    int guard = open(guardPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (guard < 0)
        return -1;
    while (flock(guard, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (fd < 0) {
        std::string path = dir + "/" + EscapeFileName(name) + ".lock";
        fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    }
    if (fd >= 0) {
        *first = flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Down to shared (or back to it: a failed conversion may drop our old lock).
        while (flock(fd, LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    close(guard);
    return fd;
}

std::wstring MutexKey(LPCWSTR name)
{
    std::wstring n = name;
    for (const wchar_t* prefix : {L"Global\\", L"Local\\"}) {
        size_t len = std::wcslen(prefix);
        if (n.size() >= len && EqualNoCase(std::wstring_view(n).substr(0, len), prefix)) {
            n.erase(0, len);
            break;
        }
    }
    return n;
}

}  // namespace
}  // namespace platform::sys::fs

platform::sys::KMutex::~KMutex()
{
    if (name.empty())
        return;
    std::lock_guard<std::mutex> lock(fs::g_mutexNamesLock);
    auto it = fs::g_mutexNames.find(name);
    // A new object may have taken the name over (and the lock file with it).
    if (it != fs::g_mutexNames.end() && it->second.object.expired()) {
        if (it->second.fd >= 0)
            close(it->second.fd);
        fs::g_mutexNames.erase(it);
    }
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName)
{
    using namespace vxfs;
    DWORD tid = CurrentThreadId();
    if (!lpName || !*lpName) {
        auto m = std::make_shared<KMutex>();
        if (bInitialOwner) {
            std::lock_guard<std::mutex> lock(WaitLock());
            m->Acquire(tid);
        }
        SetLastError(ERROR_SUCCESS);
        return InsertObject(m);
    }
    std::wstring key = MutexKey(lpName);
    std::shared_ptr<KMutex> m;  // released after the names lock
    HANDLE h;
    DWORD err = ERROR_SUCCESS;
    {
        std::lock_guard<std::mutex> lock(g_mutexNamesLock);
        MutexName& entry = g_mutexNames[key];
        m = entry.object.lock();
        if (m) {
            // The same name again in this process: the same mutex.
            err = ERROR_ALREADY_EXISTS;
        } else {
            bool first = true;
            entry.fd = JoinLockFile(key, entry.fd, true, &first);
            m = std::make_shared<KMutex>();
            m->name = key;
            entry.object = m;
            if (!first)
                err = ERROR_ALREADY_EXISTS;
            else if (bInitialOwner) {
                std::lock_guard<std::mutex> waitLock(WaitLock());
                m->Acquire(tid);
            }
        }
        h = InsertObject(m);
    }
    SetLastError(err);
    return h;
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName)
{
    std::wstring w = lpName ? vxfs::FromUtf8(lpName) : std::wstring();
    return CreateMutexW(lpMutexAttributes, bInitialOwner, lpName ? w.c_str() : nullptr);
}

HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName)
{
    using namespace vxfs;
    if (!lpName || !*lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::wstring key = MutexKey(lpName);
    std::shared_ptr<KMutex> m;
    HANDLE h = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutexNamesLock);
        auto it = g_mutexNames.find(key);
        if (it != g_mutexNames.end())
            m = it->second.object.lock();
        if (!m) {
            bool first = true;
            int fd = JoinLockFile(key, it != g_mutexNames.end() ? it->second.fd : -1, false, &first);
            if (fd < 0 || first) {
                // Nobody holds the name.
                // (A file that belongs to an object being destroyed stays with it.)
                if (fd >= 0 && (it == g_mutexNames.end() || it->second.fd != fd))
                    close(fd);
                SetLastError(ERROR_FILE_NOT_FOUND);
                return nullptr;
            }
            MutexName& entry = g_mutexNames[key];
            entry.fd = fd;
            m = std::make_shared<KMutex>();
            m->name = key;
            entry.object = m;
        }
        h = InsertObject(m);
    }
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE hMutex)
{
    using namespace vxfs;
    auto m = LookupAs<KMutex>(hMutex);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool ok;
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        ok = m->Release(CurrentThreadId());
    }
    if (!ok) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
