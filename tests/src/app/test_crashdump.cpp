// Crash dumps: a child process (this test program started again with VEXA_CRASHDUMP_CHILD
// set) crashes after installing the filter the way the program does, and the parent looks
// at the dump folder it leaves behind.
#include "app/CrashDump.h"
#include "platform_test.h"
#include "wintime.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

namespace {

// ---- the child: runs from a static initializer, before Qt and GoogleTest start ----------------

// Not checked by the undefined-behaviour sanitizer: the write must reach the signal.
[[noreturn]] __attribute__((no_sanitize_undefined)) void CrashAsTold(const char* kind)
{
    if (std::strcmp(kind, "abort") == 0)
        std::abort();
    volatile int* volatile p = nullptr;  // a real write through an unknown pointer, never folded away
    *p = 1;
    std::abort();
}

[[maybe_unused]] const bool g_childRan = [] {
    const char* dir = std::getenv("VEXA_CRASHDUMP_CHILD");
    if (!dir || !*dir)
        return false;
    if (chdir(dir) != 0)
        _exit(90);
    // "install": as start-up does it (folder and filter); "filter": the filter only, no folder.
    const char* how = std::getenv("VEXA_CRASHDUMP_HOW");
    if (how && std::strcmp(how, "filter") == 0)
        ::SetUnhandledExceptionFilter(CrashDumpFilter);
    else if (!InstallCrashDumpFilter())
        _exit(91);
    const char* kind = std::getenv("VEXA_CRASHDUMP_KIND");
    CrashAsTold(kind ? kind : "segv");
}();

// ---- the parent ------------------------------------------------------------------------------

struct ChildResult {
    bool started = false;
    bool crashed = false;  // it did not end normally with status 0
};

ChildResult RunCrashingChild(const std::string& dir, const char* how, const char* kind)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VEXA_CRASHDUMP_", 15) != 0 && std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.emplace_back(*e);
    env.push_back("VEXA_CRASHDUMP_CHILD=" + dir);
    env.push_back(std::string("VEXA_CRASHDUMP_HOW=") + how);
    env.push_back(std::string("VEXA_CRASHDUMP_KIND=") + kind);
    // Under AddressSanitizer the program's own handler must be allowed to take the signals.
    env.push_back("ASAN_OPTIONS=allow_user_segv_handler=1:handle_segv=0:handle_abort=0:detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};
    ChildResult r;
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return r;
    r.started = true;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.crashed = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0 &&
                                        WEXITSTATUS(status) != 90 && WEXITSTATUS(status) != 91);
    return r;
}

std::string FreshFolder(const std::string& tag)
{
    const std::string dir = platform::test::OutputPath("crashdump-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using Stamp = std::tuple<int, int, int, int, int, int, int>;

Stamp Now()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

TEST(CrashDumpChild, CrashingProcessLeavesOneDumpNamedAfterItsLocalTime)
{
    // The child reads the market's local time, as this process does by default.
    ASSERT_STREQ(platform::sys::GetLocalTimeZone(), "Asia/Shanghai");
    struct Case {
        const char* kind;
        const char* signal;  // as the crash report names it
    };
    for (const Case& c : {Case{"segv", "signal: 11 SIGSEGV"}, Case{"abort", "signal: 6 SIGABRT"}}) {
        SCOPED_TRACE(c.kind);
        const std::string dir = FreshFolder(c.kind);
        const Stamp before = Now();
        const ChildResult r = RunCrashingChild(dir, "install", c.kind);
        const Stamp after = Now();
        ASSERT_TRUE(r.started);
        EXPECT_TRUE(r.crashed) << "the process still ends as the crash ends it";

        const std::vector<std::string> files = FilesIn(dir + "/dump");
        ASSERT_EQ(files.size(), 1u);
        // YYYY-MM-DD-hh-mm-ss-<ms, at least 2 digits>-<00..99>.dmp
        static const std::regex kName(R"((\d{4})-(\d{2})-(\d{2})-(\d{2})-(\d{2})-(\d{2})-(\d{2,3})-(\d{2})\.dmp)");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(files[0], m, kName)) << files[0];
        const Stamp stamp{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                          std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7])};
        EXPECT_LE(before, stamp) << files[0];
        EXPECT_LE(stamp, after) << files[0];
        EXPECT_EQ(std::stoi(m[7]) < 100, m[7].length() == 2) << "milliseconds below 100 take two digits";
        EXPECT_LT(std::stoi(m[8]), 100);
        // The dump holds the report of the child's own crash.
        std::ifstream in(dir + "/dump/" + files[0]);
        const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(report.find(c.signal), std::string::npos) << report.substr(0, 300);
    }
}

TEST(CrashDumpChild, SecondCrashAddsAFileAndMissingFolderWritesNone)
{
    const std::string dir = FreshFolder("twice");
    ASSERT_TRUE(RunCrashingChild(dir, "install", "segv").crashed);
    ASSERT_TRUE(RunCrashingChild(dir, "install", "segv").crashed);
    EXPECT_EQ(FilesIn(dir + "/dump").size(), 2u) << "neither crash replaces the other's dump";

    // Without the folder the crash ends the process as before and leaves nothing behind.
    const std::string bare = FreshFolder("nofolder");
    ASSERT_TRUE(RunCrashingChild(bare, "filter", "segv").crashed);
    EXPECT_TRUE(FilesIn(bare).empty());
}

} // namespace
