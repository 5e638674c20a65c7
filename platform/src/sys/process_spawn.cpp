// CreateProcess and friends over posix_spawn; process handles, exit codes,
// OpenProcess/TerminateProcess, CommandLineToArgvW, finding processes by name.
#include "process_internal.h"
#include "kfile.h"
#include "wincodepage.h"
#include "winfile.h"
#include "winmem.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434
#endif
#ifndef SYS_pidfd_send_signal
#define SYS_pidfd_send_signal 424
#endif

// Starts, opens, queries and kills processes through Win32-style calls built on Linux primitives.
// A start request becomes a program path and an argument list, is launched with posix_spawn, and
// is wrapped in a ProcessObject that handles refer to. A detached thread per child, or per opened
// foreign process, waits for the end, records the exit code under WaitLock and wakes waiters.
// g_children, under its own lock, maps pids to the children's objects, so opening a child by pid
// reaches the same object its reaper will finish.
extern char** environ;

namespace platform::sys {

// ---- command lines --------------------------------------------------------------------
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine)
{
    // The result has at least one element, because the program name is pushed even when it is
    // empty; CreateProcessW relies on that when it reads args[0].
    std::vector<std::wstring> out;
    const wchar_t* p = commandLine.c_str();
    // The program name: up to the closing quote, or to the first blank; no escapes.
    std::wstring first;
    // Text directly after the closing quote is not joined to the name: "a b"c d gives a b, then c,
    // then d.
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            first += *p++;
        if (*p == L'"')
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            first += *p++;
    }
    out.push_back(first);

    for (;;) {
        while (*p == L' ' || *p == L'\t')
            ++p;
        if (!*p)
            break;
        std::wstring arg;
        bool quoted = false;
        while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
            // Backslashes are special only in front of a quote, so the whole run is counted before
            // deciding. Three and a quote give one backslash and a literal quote; two and a quote
            // give one backslash and leave the quote to open or close a quoted part; the one in
            // a\b is copied.
            if (*p == L'\\') {
                size_t n = 0;
                while (*p == L'\\') {
                    ++n;
                    ++p;
                }
                if (*p == L'"') {
                    arg.append(n / 2, L'\\');
                    if (n % 2) {
                        arg += L'"';
                        ++p;
                    }
                } else {
                    arg.append(n, L'\\');
                }
                continue;
            }
            if (*p == L'"') {
                // Inside quotes a doubled quote stands for one literal quote and the quoted part
                // stays open.
                if (quoted && p[1] == L'"') {
                    arg += L'"';
                    p += 2;
                    continue;
                }
                quoted = !quoted;
                ++p;
                continue;
            }
            arg += *p++;
        }
        // Also reached for an empty pair of quotes, so "" becomes an empty argument instead of
        // vanishing.
        out.push_back(arg);
    }
    return out;
}

// Inverse of SplitCommandLine for one argument. With first set the text is only wrapped, because
// the splitter reads a program name without escapes and doubled backslashes would stay doubled
// there.
std::wstring QuoteArgument(const std::wstring& arg, bool first)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    if (first)
        return L"\"" + arg + L"\"";
    std::wstring out = L"\"";
    for (size_t i = 0;; ++i) {
        size_t n = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++n;
            ++i;
        }
        if (i == arg.size()) {
            out.append(n * 2, L'\\');
            break;
        }
        // Each backslash before a quote is doubled and one more escapes the quote, so one
        // backslash and a quote come out as three backslashes and a quote.
        if (arg[i] == L'"') {
            out.append(n * 2 + 1, L'\\');
            out += L'"';
        } else {
            out.append(n, L'\\');
            out += arg[i];
        }
    }
    out += L'"';
    return out;
}

// ---- paths ------------------------------------------------------------------------------
std::string SelfExePath()
{
    char buf[4096];
    // readlink adds no terminating null, so the string is built from the returned length. A
    // failure gives an empty string, which DirName turns into the current folder.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

namespace process_spawn_impl {

// The name needs at least one character before the suffix, so stripping it cannot leave an empty
// name.
bool EndsWithExe(const std::string& s)
{
    return s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".exe") == 0;
}

// The spellings tried for a program: as given, then without ".exe".
std::vector<std::string> Spellings(const std::string& p)
{
    std::vector<std::string> v{p};
    if (EndsWithExe(p))
        v.push_back(p.substr(0, p.size() - 4));
    return v;
}

// Directories usually carry the execute bit too, hence the regular-file test.
bool IsRunnable(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

std::string DirName(const std::string& p)
{
    size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

} // namespace process_spawn_impl
using namespace process_spawn_impl;

// A path with a slash is checked only where it points; a bare name is searched for. *error is
// written only when the result is empty, so callers test the string first.
std::string ResolveProgram(const std::string& path, DWORD* error)
{
    if (path.empty()) {
        *error = ERROR_FILE_NOT_FOUND;
        return {};
    }
    if (path.find('/') != std::string::npos) {
        for (const std::string& c : Spellings(path)) {
            if (!Exists(c))
                continue;
            // The first spelling that exists decides: for /opt/tool.exe without the execute bit
            // the call ends with access denied, and /opt/tool is not tried.
            if (!IsRunnable(c)) {
                *error = ERROR_ACCESS_DENIED;
                return {};
            }
            return c;
        }
        *error = IsDirectory(DirName(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        return {};
    }
    // A bare name: the program's folder, the current folder, then PATH.
    std::vector<std::string> dirs{DirName(SelfExePath()), "."};
    if (const char* env = getenv("PATH")) {
        std::string all = env;
        size_t start = 0;
        for (;;) {
            size_t colon = all.find(':', start);
            std::string d = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            // By convention an empty PATH element means the current folder, which is already in
            // the list.
            if (!d.empty())
                dirs.push_back(d);
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
    }
    // Folder order outranks spelling: tool in the first folder wins over tool.exe in the second.
    // Files that cannot be run are passed over here instead of ending the search.
    for (const std::string& d : dirs)
        for (const std::string& c : Spellings(path)) {
            std::string full = d + "/" + c;
            if (IsRunnable(full))
                return full;
        }
    *error = ERROR_FILE_NOT_FOUND;
    return {};
}

// ---- process objects ---------------------------------------------------------------------
namespace process_spawn_impl {

std::mutex g_childrenLock;
// Weak references, so the map keeps no object alive; a running child's entry can still be locked
// because its reaper thread holds a strong one.
std::map<pid_t, std::weak_ptr<ProcessObject>> g_children;

// Callers hold WaitLock, since terminated and terminateCode are read here.
DWORD ExitCodeFromStatus(int status, const ProcessObject& p)
{
    if (WIFEXITED(status))
        return DWORD(WEXITSTATUS(status));
    if (!WIFSIGNALED(status))
        return 0;
    int sig = WTERMSIG(status);
    // The kernel reports only the signal, so the code comes from what TerminateProcess stored
    // before sending it. A SIGKILL from elsewhere gives 1, and a child that exits by itself first
    // keeps its own status.
    if (p.terminated && sig == SIGKILL)
        return p.terminateCode;
    switch (sig) {
    case SIGSEGV: case SIGBUS: return EXCEPTION_ACCESS_VIOLATION;
    case SIGILL: return EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE: return EXCEPTION_INT_DIVIDE_BY_ZERO;
    case SIGABRT: return 3;  // Windows' abort() exit code
    default: return 1;
    }
}

// Sets both fields under WaitLock so that a waiter sees them together. That lock is released
// before g_childrenLock is taken, so the two are not held at once here.
void Finish(const std::shared_ptr<ProcessObject>& p, DWORD code)
{
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        p->finished = true;
        p->exitCode = code;
    }
    NotifyWaiters();
    std::lock_guard<std::mutex> lock(g_childrenLock);
    auto it = g_children.find(p->pid);
    // Once waitpid has reaped this child, its pid may already belong to a newer one whose entry
    // must stay, so the entry is erased only if it still refers to this object.
    if (it != g_children.end() && it->second.lock() == p)
        g_children.erase(it);
}

// The thread's copy of the pointer keeps the object alive even after the caller has closed its
// handles, so the child is reaped and does not stay a zombie.
void StartReaper(std::shared_ptr<ProcessObject> p)
{
    std::thread([p] {
        int status = 0;
        pid_t r;
        // A signal handler can interrupt waitpid while the child still runs, so EINTR retries.
        // Another failure leaves no status to decode and is recorded as code 0.
        do {
            r = waitpid(p->pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        DWORD code;
        {
            std::lock_guard<std::mutex> lock(WaitLock());
            code = r < 0 ? 0 : ExitCodeFromStatus(status, *p);
        }
        Finish(p, code);
    }).detach();
}

// Watches a process that is not our child until it ends or nobody holds it.
void StartWatcher(std::shared_ptr<ProcessObject> p)
{
    std::thread([p]() mutable {
        for (;;) {
            bool ended;
            if (p->pidfd >= 0) {
                // A pidfd becomes readable when its process ends. The 200 ms timeout serves to
                // reach the use_count test below regularly, not to detect the end.
                pollfd pfd{p->pidfd, POLLIN, 0};
                int r = poll(&pfd, 1, 200);
                ended = r > 0;
            } else {
                usleep(100 * 1000);
                // Signal 0 only probes the pid. ESRCH means it is gone, whereas EPERM means it
                // exists but may not be signalled.
                ended = kill(p->pid, 0) != 0 && errno == ESRCH;
            }
            if (ended) {
                DWORD code;
                {
                    std::lock_guard<std::mutex> lock(WaitLock());
                    // Only a parent can collect the real exit status, so the code is the one given
                    // to TerminateProcess, or 0.
                    code = p->terminated ? p->terminateCode : 0;
                }
                Finish(p, code);
                break;
            }
            if (p.use_count() == 1)
                break;  // every handle is closed
        }
        if (p->pidfd >= 0)
            close(p->pidfd);
    }).detach();
}

DWORD ErrorFromErrno(int e)
{
    switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return 193;  // ERROR_BAD_EXE_FORMAT
    case ENOMEM: case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    case E2BIG: return 10;  // ERROR_BAD_ENVIRONMENT
    default: return ERROR_GEN_FAILURE;
    }
}

// The block is a run of null-terminated strings closed by an empty one: A=1, null, B=2, null, null
// gives two entries. A block that starts with the empty string gives the child an empty
// environment.
std::vector<std::string> EnvironmentBlock(const void* block, bool wide)
{
    std::vector<std::string> env;
    if (wide) {
        for (const wchar_t* p = static_cast<const wchar_t*>(block); *p; p += wcslen(p) + 1)
            if (*p != L'=')  // "=C:=..." entries are Windows' per-drive folders
                env.push_back(platform::text::WideToUtf8(p));
    } else {
        for (const char* p = static_cast<const char*>(block); *p; p += strlen(p) + 1)
            if (*p != '=')
                env.emplace_back(p);
    }
    return env;
}

} // namespace process_spawn_impl
using namespace process_spawn_impl;

std::shared_ptr<ProcessObject> CurrentProcessObject()
{
    // The initializer of a local static runs once even if several threads call. The self flag
    // makes TerminateProcess exit directly instead of sending a signal.
    static std::shared_ptr<ProcessObject> self = [] {
        auto p = std::make_shared<ProcessObject>();
        p->pid = getpid();
        p->self = true;
        return p;
    }();
    return self;
}

// Takes an already resolved program and returns its object with the reaper running, or null with
// *error set.
std::shared_ptr<ProcessObject> SpawnProcess(const SpawnRequest& req, DWORD* error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!req.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, req.directory.c_str());
    // The copy made by dup2 lacks the close-on-exec flag, so it stays open in the new program. A
    // negative entry leaves that stream inherited.
    for (int i = 0; i < 3; ++i)
        if (req.stdFds[i] >= 0)
            posix_spawn_file_actions_adddup2(&actions, req.stdFds[i], i);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Ignored signals and the signal mask survive exec, so without these flags the child would
    // start with this process's choices.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (req.newSession)
        flags |= POSIX_SPAWN_SETSID;
    else if (req.newGroup) {
        // Group 0 means a new group named after the child's own pid. A new session already brings
        // its own group, so it takes precedence.
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attr, &mask);
    // Signals this process ignores or handles start at their defaults in the child.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGTSTP,
                    SIGTTIN, SIGTTOU, SIGXFSZ})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);

    std::vector<char*> argv;
    // The pointers refer to strings owned by req, which must therefore outlive the posix_spawn
    // call.
    for (const std::string& a : req.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (req.env) {
        for (const std::string& e : *req.env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }

    pid_t pid = 0;
    int rc = posix_spawn(&pid, req.program.c_str(), &actions, &attr, argv.data(),
                         req.env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        *error = ErrorFromErrno(rc);
        return nullptr;
    }
    auto p = std::make_shared<ProcessObject>();
    p->pid = pid;
    p->child = true;
    {
        // Registered before the reaper starts; the other way round a short-lived child could be
        // finished first, and its entry would be added with nothing left to erase it.
        std::lock_guard<std::mutex> lock(g_childrenLock);
        g_children[pid] = p;
    }
    StartReaper(p);
    return p;
}

bool CanStartProgram(const wchar_t* applicationName)
{
    if (!applicationName || !*applicationName)
        return false;
    DWORD error = 0;
    return !ResolveProgram(NativePath(applicationName), &error).empty();
}

// Compares lower-cased base names without .exe, so C:\Tools\Vim.EXE matches /usr/bin/vim. Each
// process is tried by its executable link, then by argv[0], then by the kernel's short name,
// moving on only while nothing has matched.
std::vector<DWORD> FindProcessesByName(const wchar_t* fileName)
{
    std::vector<DWORD> pids;
    if (!fileName || !*fileName)
        return pids;
    auto key = [](std::string s) {
        size_t slash = s.find_last_of("/\\");
        if (slash != std::string::npos)
            s = s.substr(slash + 1);
        if (EndsWithExe(s))
            s.resize(s.size() - 4);
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return s;
    };
    const std::string want = key(platform::text::WideToUtf8(fileName));
    if (want.empty())
        return pids;
    DIR* dir = opendir("/proc");
    if (!dir)
        return pids;
    while (dirent* de = readdir(dir)) {
        char* end;
        long pid = strtol(de->d_name, &end, 10);
        // Skips entries such as self, where strtol stops before the end of the name.
        if (*end || pid <= 0)
            continue;
        std::string base = std::string("/proc/") + de->d_name;
        bool match = false;
        char buf[4096];
        ssize_t n = readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
        if (n > 0) {
            std::string exe(buf, size_t(n));
            // Linux adds this suffix to the link text once the running file has been unlinked, for
            // example by an update; left in place it would spoil the comparison.
            const std::string deleted = " (deleted)";
            if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
                exe.resize(exe.size() - deleted.size());
            match = key(exe) == want;
        }
        if (!match) {
            // The name the process runs under (argv[0]), for other users' processes and scripts.
            int fd = open((base + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ssize_t got = read(fd, buf, sizeof buf - 1);
                close(fd);
                if (got > 0) {
                    // Arguments in cmdline are separated by nulls, so converting buf to a string
                    // takes argv[0] alone. The added null covers content without one.
                    buf[got] = 0;
                    match = key(buf) == want;
                }
            }
        }
        if (!match) {
            // The kernel's 15-character name; only a full-length match counts.
            int fd = open((base + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ssize_t got = read(fd, buf, sizeof buf - 1);
                close(fd);
                if (got > 0) {
                    std::string comm(buf, size_t(got));
                    while (!comm.empty() && comm.back() == '\n')
                        comm.pop_back();
                    // A name of 15 characters may be a longer one cut off, so it is not compared;
                    // shorter ones are complete.
                    match = comm.size() < 15 && key(comm) == want;
                }
            }
        }
        if (match)
            pids.push_back(DWORD(pid));
    }
    closedir(dir);
    return pids;
}

} // namespace platform::sys

using namespace platform::sys;

// A null or empty line gives one argument, this program's own path. *pNumArgs is written only on
// success and does not count the closing null pointer.
LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs)
{
    if (!pNumArgs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::wstring> args;
    if (!lpCmdLine || !*lpCmdLine)
        args.push_back(platform::text::Utf8ToWide(SelfExePath()));
    else
        args = SplitCommandLine(lpCmdLine);
    // One block: the pointer array, then the strings, freed by one LocalFree.
    size_t bytes = (args.size() + 1) * sizeof(LPWSTR);
    for (const auto& a : args)
        bytes += (a.size() + 1) * sizeof(wchar_t);
    auto** argv = static_cast<LPWSTR*>(LocalAlloc(LMEM_FIXED, bytes));
    if (!argv) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The text starts behind the pointer table, which takes 24 bytes for two arguments with 8-byte
    // pointers.
    auto* text = reinterpret_cast<wchar_t*>(argv + args.size() + 1);
    for (size_t i = 0; i < args.size(); ++i) {
        argv[i] = text;
        wmemcpy(text, args[i].c_str(), args[i].size() + 1);
        text += args[i].size() + 1;
    }
    argv[args.size()] = nullptr;
    *pNumArgs = int(args.size());
    return argv;
}

// Resolves the program, fills a SpawnRequest and returns two handles that the caller has to close.
// The security attributes and the inherit flag are unnamed and have no effect.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation)
{
    if (!lpProcessInformation || ((!lpApplicationName || !*lpApplicationName) &&
                                  (!lpCommandLine || !*lpCommandLine))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring commandLine = lpCommandLine ? lpCommandLine : L"";
    std::vector<std::wstring> args;
    std::string program;
    DWORD error = 0;
    if (lpApplicationName && *lpApplicationName) {
        program = ResolveProgram(NativePath(lpApplicationName), &error);
        // With an application name given, the command line only supplies arguments, and its first
        // word becomes argv[0] even if it names something else.
        args = commandLine.empty() ? std::vector<std::wstring>{lpApplicationName} : SplitCommandLine(commandLine);
    } else {
        args = SplitCommandLine(commandLine);
        program = ResolveProgram(NativePath(args[0].c_str()), &error);
        if (program.empty() && commandLine[0] != L'"') {
            // An unquoted path with blanks: try "a b", "a b c"... as Windows does.
            for (size_t blank = commandLine.find(L' '); blank != std::wstring::npos;
                 blank = commandLine.find(L' ', blank + 1)) {
                DWORD e2 = 0;
                std::string candidate = ResolveProgram(NativePath(commandLine.substr(0, blank).c_str()), &e2);
                if (candidate.empty())
                    continue;
                // The x takes the program's place so that the splitter treats the remainder as
                // arguments. For /opt/my app/run -v, cut at the second blank, it sees x -v, and
                // argv becomes /opt/my app/run and -v.
                std::vector<std::wstring> rest = SplitCommandLine(L"x" + commandLine.substr(blank));
                rest[0] = commandLine.substr(0, blank);
                args = rest;
                program = candidate;
                break;
            }
        }
    }
    if (program.empty()) {
        // error still holds the result of the first lookup, because the retries report into e2.
        SetLastError(error ? error : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }

    SpawnRequest req;
    req.program = program;
    for (const auto& a : args)
        req.argv.push_back(platform::text::WideToUtf8(a));
    std::vector<std::string> env;
    if (lpEnvironment) {
        // env is declared outside this block because the request keeps only its address until
        // SpawnProcess has run.
        env = EnvironmentBlock(lpEnvironment, (dwCreationFlags & CREATE_UNICODE_ENVIRONMENT) != 0);
        req.env = &env;
    }
    if (lpCurrentDirectory && *lpCurrentDirectory) {
        req.directory = NativePath(lpCurrentDirectory);
        // Checked here to report ERROR_DIRECTORY; a chdir failing inside posix_spawn would come
        // back as an ordinary file error.
        if (!IsDirectory(req.directory)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
    }
    if (lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_USESTDHANDLES)) {
        // File and pipe handles of this layer become the child's standard streams.
        HANDLE std[3] = {lpStartupInfo->hStdInput, lpStartupInfo->hStdOutput, lpStartupInfo->hStdError};
        // A null, invalid or unknown handle leaves its slot untouched instead of failing the call.
        for (int i = 0; i < 3; ++i)
            if (std[i] && std[i] != INVALID_HANDLE_VALUE && LookupObject(std[i]))
                req.stdFds[i] = HandleToFd(std[i]);
    }
    req.newSession = (dwCreationFlags & DETACHED_PROCESS) != 0;
    req.newGroup = (dwCreationFlags & CREATE_NEW_PROCESS_GROUP) != 0;

    auto p = SpawnProcess(req, &error);
    if (!p) {
        SetLastError(error);
        return FALSE;
    }
    auto mainThread = std::make_shared<ProcessThreadObject>();
    mainThread->process = p;
    lpProcessInformation->hProcess = InsertObject(p);
    lpProcessInformation->hThread = InsertObject(mainThread);
    lpProcessInformation->dwProcessId = DWORD(p->pid);
    // On Linux the first thread of a process has the pid as its thread id, so one number serves
    // for both.
    lpProcessInformation->dwThreadId = DWORD(p->pid);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode)
{
    auto p = std::dynamic_pointer_cast<ProcessObject>(ResolveHandle(hProcess));
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(WaitLock());
    *lpExitCode = p->finished ? p->exitCode : STILL_ACTIVE;
    return TRUE;
}

DWORD GetProcessId(HANDLE hProcess)
{
    auto p = std::dynamic_pointer_cast<ProcessObject>(ResolveHandle(hProcess));
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return DWORD(p->pid);
}

// Returns once the signal is sent; the object becomes finished later, when its reaper or watcher
// thread sees the end.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode)
{
    auto p = std::dynamic_pointer_cast<ProcessObject>(ResolveHandle(hProcess));
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (p->self) {
        // _exit skips atexit handlers, static destructors and the stdio flush, so buffered output
        // is written out first.
        fflush(nullptr);
        _exit(int(uExitCode));
    }
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        // After the end the pid may belong to another process, so no signal is sent.
        if (p->finished) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        p->terminated = true;
        p->terminateCode = uExitCode;
    }
    // A pidfd keeps referring to the same process even if the pid number is reused; without one
    // the number has to do.
    int rc = p->pidfd >= 0 ? int(syscall(SYS_pidfd_send_signal, p->pidfd, SIGKILL, nullptr, 0))
                           : kill(p->pid, SIGKILL);
    if (rc != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId)
{
    if (dwProcessId == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (pid_t(dwProcessId) == getpid())
        return InsertObject(CurrentProcessObject());
    {
        // A child must come back as its existing object, because its reaper stores the real exit
        // code there; a new object would be watched from outside and report 0.
        std::lock_guard<std::mutex> lock(g_childrenLock);
        auto it = g_children.find(pid_t(dwProcessId));
        if (it != g_children.end())
            if (auto p = it->second.lock())
                return InsertObject(p);
    }
    if (kill(pid_t(dwProcessId), 0) != 0) {
        SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<ProcessObject>();
    p->pid = pid_t(dwProcessId);
    // A failed call gives -1, and the watcher then falls back to probing the pid.
    p->pidfd = int(syscall(SYS_pidfd_open, p->pid, 0));
    HANDLE h = InsertObject(p);
    StartWatcher(p);
    return h;
}

// Closes both handles at once, since the caller gets none; the reaper thread still collects the
// child. By Windows convention a result above 31 means success.
UINT WinExec(LPCSTR lpCmdLine, UINT)
{
    if (!lpCmdLine || !*lpCmdLine)
        return 0;
    std::wstring cmd = platform::text::Utf8ToWide(lpCmdLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        DWORD e = GetLastError();
        // 193 would read as success under that rule, so it is replaced by ERROR_BAD_FORMAT; errors
        // without a mapping give 0.
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? UINT(e) : e == 193 ? ERROR_BAD_FORMAT : 0;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 33;
}
