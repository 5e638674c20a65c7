// Shared by the file, INI, registry and mutex tests: a scratch folder and a
// way to run this test program again as a child process.
#pragma once

#include "winfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace systest {

inline std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A fresh folder under /tmp, removed (with everything in it) afterwards.
class TempFolder {
public:
    TempFolder()
    {
        char tmpl[] = "/tmp/vexa-sys-test-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempFolder()
    {
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator()(const std::string& rel) const { return path_ + "/" + rel; }
    // The same path as a Windows-style wide string.
    std::wstring w(const std::string& rel = "") const { return W(rel.empty() ? path_ : path_ + "/" + rel); }

    void Write(const std::string& rel, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path((*this)(rel)).parent_path());
        std::ofstream(path_ + "/" + rel, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& rel) const
    {
        std::ifstream in(path_ + "/" + rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists((*this)(rel)); }
    std::vector<std::string> List(const std::string& rel = "") const
    {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(rel.empty() ? path_ : (*this)(rel)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        const char* old = getenv(name);
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

// This test program run again with one (disabled) test selected. The child
// writes report lines to the fd named by VEXA_CHILD_REPORT_FD and may wait for
// its standard input to close (ChildWaitForParent) before it ends.
class ChildRun {
public:
    ChildRun(const std::string& test, std::vector<std::pair<std::string, std::string>> env)
    {
        int report[2], hold[2];
        if (pipe2(report, O_CLOEXEC) != 0 || pipe2(hold, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) {
            std::string s = *e;
            bool replaced = false;
            for (auto& [k, v] : env)
                replaced = replaced || s.rfind(k + "=", 0) == 0;
            if (!replaced)
                envStrings.push_back(s);
        }
        for (auto& [k, v] : env)
            envStrings.push_back(k + "=" + v);
        envStrings.push_back("VEXA_CHILD_REPORT_FD=3");
        std::vector<char*> envp;
        for (auto& s : envStrings)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=" + test;
        std::string disabled = "--gtest_also_run_disabled_tests";
        char exe[] = "/proc/self/exe";
        std::vector<char*> argv = {exe, filter.data(), disabled.data(), nullptr};
        int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(hold[0], 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
            dup2(report[1], 3);
            execve("/proc/self/exe", argv.data(), envp.data());
            _exit(127);
        }
        close(devnull);
        close(report[1]);
        close(hold[0]);
        report_ = report[0];
        hold_ = hold[1];
    }
    ~ChildRun() { Finish(); }

    // The next report line ("" when the child ended without one).
    std::string ReadLine()
    {
        std::string line;
        char c;
        while (report_ >= 0 && read(report_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    // Lets the child end (closes its input) and returns its exit status.
    int Finish()
    {
        if (hold_ >= 0)
            close(hold_);
        hold_ = -1;
        if (pid_ <= 0)
            return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (report_ >= 0)
            close(report_);
        report_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Ends the child the hard way, as a crash would.
    void Kill()
    {
        if (pid_ > 0)
            kill(pid_, SIGKILL);
        Finish();
    }

private:
    pid_t pid_ = -1;
    int report_ = -1;
    int hold_ = -1;
};

// ---- child side ---------------------------------------------------------------------
inline bool IsChild() { return getenv("VEXA_CHILD_REPORT_FD") != nullptr; }

inline void ChildReport(const std::string& line)
{
    std::string s = line + "\n";
    if (write(3, s.data(), s.size()) < 0) {
    }
}

inline void ChildWaitForParent()
{
    char c;
    while (read(0, &c, 1) > 0) {
    }
}

}  // namespace systest
