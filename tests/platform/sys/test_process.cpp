// Processes: Windows' command-line rules, CreateProcess with exact argument
// round trips and exit codes, process handles, OpenProcess/TerminateProcess,
// finding processes by name, ShellExecute through a recording opener, and
// the environment functions.
#include "test_process_helper.h"

#include "shellapi.h"
#include "wincodepage.h"
#include "winconst.h"
#include "winfile.h"
#include "winmem.h"
#include "winthread.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <string>
#include <vector>

// Runs the Windows-style process, shell and environment calls against real programs: shell
// scripts, system tools and this test program itself, restarted with VEXA_SYS2_MODE in its
// environment block. A child reports through its exit code or a file, so the tests wait on its
// process handle before they look at either. The ShellExecute fixture points VEXA_OPENER at a
// script that writes down what it was asked to open. These variables belong to the whole test
// process, so the tests that set them remove them again.
extern char** environ;

using namespace sys2test;

namespace {

// Copies the strings out before LocalFree releases the array. A failed call gives an empty list,
// which differs from every expected list here because those hold at least the program name. The
// slot after the last argument must be null, as in a C argv.
std::vector<std::wstring> Argv(const wchar_t* cmd)
{
    int n = -1;
    LPWSTR* argv = CommandLineToArgvW(cmd, &n);
    std::vector<std::wstring> out;
    if (!argv)
        return out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(argv[i]);
    EXPECT_EQ(argv[n], nullptr);
    LocalFree(argv);
    return out;
}

// Keeps empty items but adds none for the final terminator: "a\0\0b\0" gives "a", "" and "b". The
// round-trip test passes an empty argument and would miss its loss if such items were skipped.
std::vector<std::string> SplitNul(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find('\0', start);
        if (end == std::string::npos)
            end = s.size();
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A path without a slash comes back whole, because npos + 1 wraps to 0.
std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

} // namespace

// ---- CommandLineToArgvW ----------------------------------------------------------------
struct ArgvCase {
    const wchar_t* cmd;
    std::vector<std::wstring> expected;
};

// Whether a program would start is told without starting it, by CreateProcess's own lookup.
TEST(CanStartProgram, FindsRunnableFilesAsCreateProcessDoes)
{
    // mkdtemp() writes the final name over the X characters, so this has to be a writable array.
    char dir[] = "/tmp/canstartXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string plain = std::string(dir) + "/plain.txt";
    // fopen() creates files without execute permission, which makes this an existing file that
    // cannot be run.
    FILE* f = fopen(plain.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("text", f);
    fclose(f);
    const std::wstring wplain(plain.begin(), plain.end());
    const std::wstring wdir(dir, dir + strlen(dir));
    struct Case {
        std::wstring name;
        bool runnable;
    } cases[] = {
        {L"", false},
        {L"/bin/sh", true},
        {L"/bin/sh.exe", true},  // tried also without ".exe"
        {L"sh", true},           // a bare name: PATH
        {L"no-such-program-here.exe", false},
        {wdir + L"/missing", false},
        {wplain, false},  // not executable
        {wdir, false},    // a folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::sys::CanStartProgram(c.name.c_str()), c.runnable)
            << std::string(c.name.begin(), c.name.end());
    // rmdir() removes only empty folders, so the file has to go first.
    remove(plain.c_str());
    rmdir(dir);
}

TEST(CommandLineToArgv, WindowsQuotingRules)
{
    // The commands are C++ literals, so the parser sees each escaped backslash or quote as one
    // character. Before a quote, backslashes count in pairs: an even number gives half as many and
    // the quote still delimits, an odd number gives half, rounded down, and a literal quote. The
    // last row shows that this does not hold for the program name, which ends at the next quote
    // whatever precedes it.
    const ArgvCase cases[] = {
        {L"prog a b c", {L"prog", L"a", L"b", L"c"}},
        {L"\"C:\\Program Files\\x.exe\" \"a b\" c", {L"C:\\Program Files\\x.exe", L"a b", L"c"}},
        {L"C:\\dir\\prog.exe C:\\dir\\", {L"C:\\dir\\prog.exe", L"C:\\dir\\"}},
        {L"p \"a\\\"b\"", {L"p", L"a\"b"}},                   // \" is a literal quote
        {L"p a\\\\\\\"b", {L"p", L"a\\\"b"}},                 // 3 backslashes + quote: \ and "
        {L"p a\\\\\\\\\"b c\" d", {L"p", L"a\\\\b c", L"d"}},  // 4 backslashes + quote: \\ and quoting
        {L"p a\\b\\\\c", {L"p", L"a\\b\\\\c"}},               // backslashes elsewhere are literal
        {L"p \"a b\\\\\"", {L"p", L"a b\\"}},                 // 2 backslashes before the closing quote
        {L"p \"\" x", {L"p", L"", L"x"}},
        {L"p \"a\"\"b\"", {L"p", L"a\"b"}},                   // "" inside quotes
        {L"p a\"b c\"d", {L"p", L"ab cd"}},
        {L"p   a\t b  ", {L"p", L"a", L"b"}},
        {L"\"prog \\\" q", {L"prog \\", L"q"}},               // the program name has no escapes
    };
    for (const ArgvCase& c : cases)
        EXPECT_EQ(Argv(c.cmd), c.expected) << platform::text::WideToUtf8(c.cmd);
}

TEST(CommandLineToArgv, EmptyLineGivesTheProgramAndNullCountFails)
{
    std::vector<std::wstring> a = Argv(L"");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], Widen(SelfPath()));
    // Cleared first, so that the code checked below must have been set by this call and not left
    // by an earlier one.
    SetLastError(0);
    EXPECT_EQ(CommandLineToArgvW(L"x", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(CommandLine, GetCommandLineRoundTripsThroughArgv)
{
    // The kernel's own record of the arguments serves as the reference. GetCommandLineW has to
    // quote them so that the parser gets the same pieces back; an argument with a blank left
    // unquoted would come out as two. The sizes are asserted first because the loop indexes both
    // lists.
    std::vector<std::string> real = SplitNul(ReadFile("/proc/self/cmdline"));
    std::vector<std::wstring> parsed = Argv(GetCommandLineW());
    ASSERT_EQ(parsed.size(), real.size());
    for (size_t i = 0; i < real.size(); ++i)
        EXPECT_EQ(parsed[i], Widen(real[i]));
    EXPECT_EQ(std::string(GetCommandLineA()), platform::text::WideToUtf8(GetCommandLineW()));
}

// ---- CreateProcess ---------------------------------------------------------------------------
TEST(ProcessStart, ArgumentsRoundTripExactlyWithExitCodeFolderAndEnvironment)
{
    std::string dir = TempDir("argv");
    std::string out = dir + "/out";
    std::wstring self = Widen(SelfPath());
    // Each argument tests one quoting hazard: blanks, inner quotes, plain backslashes, a backslash
    // before the closing quote, an empty string and non-ASCII text. For example, "ends with\\" in
    // quotes must arrive with a single backslash at its end.
    std::wstring cmd = L"\"" + self + L"\" plain \"with blank\" \"say \\\"hi\\\"\" C:\\dir\\file "
                       L"\"ends with\\\\\" \"\" \"中文 参数\"";
    // The restarted test program takes its orders from these variables: in argv mode it writes
    // what it received to VEXA_SYS2_OUT and exits with VEXA_SYS2_EXIT. CREATE_UNICODE_ENVIRONMENT
    // below marks the block as wide characters.
    std::vector<wchar_t> env = EnvBlock({L"VEXA_SYS2_MODE=argv", L"VEXA_SYS2_OUT=" + Widen(out),
                                         L"VEXA_SYS2_EXIT=42", L"VEXA_SYS2_VALUE=x y"});
    // The folder written Windows-style.
    std::wstring winDir = Widen(dir);
    std::replace(winDir.begin(), winDir.end(), L'/', L'\\');

    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(self.c_str(), cmd.data(), nullptr, nullptr, FALSE,
                               CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, env.data(), winDir.c_str(), &si, &pi))
        << GetLastError();
    EXPECT_NE(pi.dwProcessId, 0u);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), DWORD(WAIT_OBJECT_0));  // the main thread ended with it
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(GetExitCodeThread(pi.hThread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));

    // Read after the wait, when the child has finished writing. The last two entries are the
    // child's working folder, back in forward slashes, and the variable it found in its
    // environment.
    std::vector<std::string> got = SplitNul(ReadFile(out));
    std::vector<std::string> expected = {"plain", "with blank", "say \"hi\"", "C:\\dir\\file", "ends with\\", "",
                                         "中文 参数", "cwd=" + dir, "value=x y"};
    EXPECT_EQ(got, expected);
}

TEST(ProcessStart, ProgramFromTheCommandLineIncludingAnUnquotedPathWithBlanks)
{
    std::string dir = TempDir("blank") + "/my programs";
    mkdir(dir.c_str(), 0755);
    WriteFile(dir + "/prog.sh", "#!/bin/sh\nexit 7\n", true);
    // Without quotes the first word ends at "/my", which names no file here. The lookup has to
    // extend the name past the blank to reach "/my programs/prog.sh" and leave "first" as an
    // argument. Exit code 7 shows that the script ran.
    std::wstring cmd = Widen(dir) + L"/prog.sh first";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << GetLastError();
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

TEST(ProcessStart, StandardOutputIntoAFileHandle)
{
    std::string path = TempDir("stdout") + "/out";
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // hStdOutput counts only with this flag, and the TRUE passed to CreateProcessW lets the child
    // inherit handles.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = file;
    PROCESS_INFORMATION pi{};
    // echo joins its arguments with one blank, so the two blanks survive only if the quoted text
    // arrives as a single argument.
    std::wstring cmd = L"/bin/echo \"two  blanks\" x";
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
    // The child has its own copy of the open file, so closing this one early must not cut off its
    // output.
    CloseHandle(file);
    WaitForSingleObject(pi.hProcess, INFINITE);
    // Starts at 1 so that a failed GetExitCodeProcess cannot pass for exit code 0.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(ReadFile(path), "two  blanks x\n");
}

TEST(ProcessStart, FailuresCarryWindowsErrors)
{
    std::string dir = TempDir("fail");
    WriteFile(dir + "/doc.txt", "not a program", false);
    // An empty string stands for a null argument in the call below. The rows separate a missing
    // file from a missing folder on the way to it, and both from a file that exists but is not
    // executable. The last row uses a program that does exist, so the working folder is the one
    // thing that can fail.
    struct Case {
        std::wstring app, cmd, cwd;
        DWORD error;
    } cases[] = {
        {L"", L"vexa-no-such-program-xyz arg", L"", ERROR_FILE_NOT_FOUND},
        {Widen(dir) + L"/missing", L"", L"", ERROR_FILE_NOT_FOUND},
        {Widen(dir) + L"/no/such/folder/prog", L"", L"", ERROR_PATH_NOT_FOUND},
        {Widen(dir) + L"/doc.txt", L"", L"", ERROR_ACCESS_DENIED},
        {L"/bin/true", L"", Widen(dir) + L"/no-such-dir", ERROR_DIRECTORY},
    };
    // Not const, because CreateProcessW takes the command line as a writable buffer.
    for (Case& c : cases) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        SetLastError(0);
        EXPECT_FALSE(CreateProcessW(c.app.empty() ? nullptr : c.app.c_str(), c.cmd.empty() ? nullptr : c.cmd.data(),
                                    nullptr, nullptr, FALSE, 0, nullptr, c.cwd.empty() ? nullptr : c.cwd.c_str(), &si,
                                    &pi));
        EXPECT_EQ(GetLastError(), c.error) << platform::text::WideToUtf8(c.app + L"|" + c.cmd);
    }
}

TEST(ProcessStart, TerminateWaitAndOpenByPid)
{
    DWORD pid = 0;
    // Sleep mode keeps the child alive, so that the running state can be seen before the test ends
    // it.
    std::vector<wchar_t> env = EnvBlock({L"VEXA_SYS2_MODE=sleep"});
    std::wstring cmd = L"\"" + Widen(SelfPath()) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                               nullptr, &si, &pi));
    pid = pi.dwProcessId;
    EXPECT_EQ(GetProcessId(pi.hProcess), pid);

    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), DWORD(WAIT_TIMEOUT));

    // Found by its program's name, in any case, with or without ".exe".
    std::string name = Base(SelfPath());
    std::wstring upper = Widen(name);
    for (wchar_t& c : upper)
        c = towupper(c);
    // The child runs the same program as this process, so one name has to yield both process ids.
    for (const std::wstring& n : {Widen(name), upper + L".EXE"}) {
        std::vector<DWORD> found = platform::sys::FindProcessesByName(n.c_str());
        EXPECT_NE(std::find(found.begin(), found.end(), pid), found.end());
        EXPECT_NE(std::find(found.begin(), found.end(), GetCurrentProcessId()), found.end());
    }
    EXPECT_TRUE(platform::sys::FindProcessesByName(L"vexa-no-such-program-xyz").empty());

    // A second handle by pid reaches the same child; waiting on any of several objects.
    HANDLE byPid = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(byPid, nullptr);
    // A manual-reset event that starts unsignalled and is not set anywhere in the test. The wait
    // below can therefore end only through the process handle at index 1, which gives
    // WAIT_OBJECT_0 + 1.
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The child is ended through the second handle and its code read through the first, which
    // shows that both refer to the same process.
    ASSERT_TRUE(TerminateProcess(byPid, 77));
    HANDLE both[2] = {never, pi.hProcess};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), DWORD(WAIT_OBJECT_0 + 1));
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 77u);
    SetLastError(0);
    EXPECT_FALSE(TerminateProcess(pi.hProcess, 1));  // already gone
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(never);
    CloseHandle(byPid);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

TEST(OpenProcess, ForeignProcessesCanBeWaitedForAndEnded)
{
    // A process this layer did not start.
    pid_t pid;
    // posix_spawnp() takes pointers to non-const characters, which string literals do not convert
    // to.
    char sleepArg[] = "sleep", forever[] = "1000";
    char* argv[] = {sleepArg, forever, nullptr};
    ASSERT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, DWORD(pid));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitForSingleObject(h, 0), DWORD(WAIT_TIMEOUT));
    // The code given here must be what GetExitCodeProcess reports later, although CreateProcessW
    // did not start this process.
    EXPECT_TRUE(TerminateProcess(h, 9));
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, 9u);
    CloseHandle(h);
    int status;
    // The test spawned this child directly, so it also collects it. The result is ignored: if the
    // child has been collected already, waitpid() just returns an error.
    waitpid(pid, &status, 0);

    SetLastError(0);
    // Linux process ids do not go beyond 4194304, so this one cannot belong to a running process.
    EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0x7FFFFFF0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // This process: a handle that never becomes signalled.
    HANDLE self = OpenProcess(SYNCHRONIZE, FALSE, GetCurrentProcessId());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(WaitForSingleObject(self, 0), DWORD(WAIT_TIMEOUT));
    EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    CloseHandle(self);
}

TEST(WinExec, ReturnsWindowsCodes)
{
    // WinExec has a single number for both outcomes: values up to 31 are errors, anything above
    // means the program was started.
    EXPECT_EQ(WinExec("vexa-no-such-program-xyz", SW_SHOW), UINT(ERROR_FILE_NOT_FOUND));
    EXPECT_GT(WinExec("/bin/true --ignored", SW_HIDE), 31u);
}

// ---- ShellExecute -------------------------------------------------------------------------------
class ShellExecuteTest : public ::testing::Test {
protected:
    // The script prints each argument on a line of its own, so a record of one line proves that
    // the target arrived as one argument even with a blank in it. ShellExecute finds the script
    // through VEXA_OPENER, which is why it is written before the variable is set.
    void SetUp() override
    {
        dir = TempDir("shell");
        record = dir + "/record";
        opener = dir + "/opener";
        // The opener records its arguments instead of opening anything.
        WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record + "\"\n", true);
        ASSERT_TRUE(SetEnvironmentVariableW(L"VEXA_OPENER", Widen(opener).c_str()));
    }
    // A null value removes the variable, also after a test has pointed it somewhere else, so later
    // tests do not inherit it.
    void TearDown() override { SetEnvironmentVariableW(L"VEXA_OPENER", nullptr); }

    // Runs ShellExecuteEx and waits for whatever it started; returns hInstApp.
    int Execute(const std::wstring& file, const wchar_t* params = nullptr, const wchar_t* verb = L"open",
                const wchar_t* directory = nullptr)
    {
        // Removes the previous record, so that whatever a test reads afterwards was written by
        // this call.
        unlink(record.c_str());
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // Asks for the process handle back. Without it there would be nothing to wait on, and the
        // record could be read before the script has written it. The handle then belongs to the
        // caller, who closes it below.
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = verb;
        info.lpFile = file.c_str();
        info.lpParameters = params;
        info.lpDirectory = directory;
        info.nShow = SW_SHOWNORMAL;
        BOOL ok = ShellExecuteExW(&info);
        // hInstApp carries a number in a handle type: above 32 means success, lower values are
        // SE_ERR codes. The check below requires it to agree with the BOOL result.
        int code = int(reinterpret_cast<intptr_t>(info.hInstApp));
        EXPECT_EQ(ok != FALSE, code > 32);
        if (info.hProcess) {
            WaitForSingleObject(info.hProcess, INFINITE);
            CloseHandle(info.hProcess);
        }
        return code;
    }

    std::string dir, record, opener;
};

TEST_F(ShellExecuteTest, WebAddressesGoToTheOpenerOnlyForHttpAndHttps)
{
    EXPECT_GT(Execute(L"https://example.com/a?b=c&d=e f"), 32);
    EXPECT_EQ(ReadFile(record), "https://example.com/a?b=c&d=e f\n");
    EXPECT_GT(Execute(L"HTTP://example.com/"), 32);
    EXPECT_EQ(ReadFile(record), "HTTP://example.com/\n");
    EXPECT_GT(Execute(L"www.example.com", nullptr, nullptr), 32);
    EXPECT_EQ(ReadFile(record), "http://www.example.com\n");

    // The last entry has an accepted scheme and is refused for the line break inside it.
    // ShellExecuteW is called directly here because its return value is the code itself.
    for (const wchar_t* url : {L"file:///etc/passwd", L"javascript:alert(1)", L"mailto:a@b.c", L"ftp://example.com/",
                               L"https://example.com/\nx"}) {
        unlink(record.c_str());
        SetLastError(0);
        HINSTANCE r = ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
        EXPECT_EQ(reinterpret_cast<intptr_t>(r), SE_ERR_ACCESSDENIED) << platform::text::WideToUtf8(url);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(access(record.c_str(), F_OK) == 0);  // nothing was started
    }
}

TEST_F(ShellExecuteTest, FoldersAndDocumentsOpenProgramsRunMissingFilesFail)
{
    mkdir((dir + "/sub").c_str(), 0755);
    WriteFile(dir + "/sub/doc.txt", "text", false);
    // This program writes the same record file as the opener, so the checks below read both routes
    // in the same way.
    WriteFile(dir + "/prog.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record + "\"\n", true);

    std::wstring winDir = Widen(dir);
    std::replace(winDir.begin(), winDir.end(), L'/', L'\\');
    EXPECT_GT(Execute(winDir + L"\\sub"), 32);
    EXPECT_EQ(ReadFile(record), dir + "/sub\n");
    // The doubled backslash must collapse to one separator, as the recorded path has a single
    // slash there.
    EXPECT_GT(Execute(winDir + L"\\\\sub\\doc.txt"), 32);
    EXPECT_EQ(ReadFile(record), dir + "/sub/doc.txt\n");
    // Relative to lpDirectory.
    EXPECT_GT(Execute(L"sub\\doc.txt", nullptr, nullptr, winDir.c_str()), 32);
    EXPECT_EQ(ReadFile(record), dir + "/sub/doc.txt\n");
    // A program runs itself with the parameters split Windows' way.
    EXPECT_GT(Execute(winDir + L"\\prog.sh", L"\"a b\" c\\\"d"), 32);
    EXPECT_EQ(ReadFile(record), "a b\nc\"d\n");

    SetLastError(0);
    EXPECT_EQ(Execute(winDir + L"\\missing.txt"), SE_ERR_FNF);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, nullptr, (winDir + L"\\missing.txt").c_str(), nullptr,
                                                       nullptr, SW_SHOW)),
              SE_ERR_FNF);
    // The document exists, so the failure comes from the verb, and its code differs from the one
    // for a missing file.
    EXPECT_EQ(Execute(winDir + L"\\sub\\doc.txt", nullptr, L"print"), SE_ERR_NOASSOC);
}

TEST_F(ShellExecuteTest, MissingOpenerIsNoAssociation)
{
    // Replaces the opener that SetUp() put in place with a path that does not exist.
    ASSERT_TRUE(SetEnvironmentVariableW(L"VEXA_OPENER", L"/nonexistent/opener"));
    EXPECT_EQ(Execute(L"https://example.com/"), SE_ERR_NOASSOC);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_ASSOCIATION));
}

// ---- environment ---------------------------------------------------------------------------------
TEST(Environment, GetSetAndSizeConventions)
{
    ASSERT_TRUE(SetEnvironmentVariableW(L"VEXA_SYS2_T1", L"值 value"));
    wchar_t buf[64];
    // On success the result is the length without the terminator: one Chinese character, a blank
    // and five letters make 7. A buffer of 7 has no room for the NUL, so the call then returns the
    // size needed, 8. The narrow version counts bytes, and the Chinese character takes three of
    // them in UTF-8: 3 + 1 + 5 = 9.
    EXPECT_EQ(GetEnvironmentVariableW(L"VEXA_SYS2_T1", buf, 64), 7u);
    EXPECT_STREQ(buf, L"值 value");
    EXPECT_EQ(GetEnvironmentVariableW(L"vexa_sys2_t1", buf, 64), 7u);  // names ignore case
    EXPECT_EQ(GetEnvironmentVariableW(L"VEXA_SYS2_T1", buf, 7), 8u);  // too small: size with NUL
    EXPECT_EQ(GetEnvironmentVariableW(L"VEXA_SYS2_T1", nullptr, 0), 8u);
    char narrow[64];
    EXPECT_EQ(GetEnvironmentVariableA("VEXA_SYS2_T1", narrow, 64), 9u);  // UTF-8 bytes
    EXPECT_STREQ(narrow, "值 value");

    // Setting through another case keeps the existing spelling.
    ASSERT_TRUE(SetEnvironmentVariableW(L"Vexa_Sys2_T1", L"second"));
    // getenv() compares names exactly, so finding the new value here shows that no second variable
    // in the other spelling took it.
    EXPECT_STREQ(getenv("VEXA_SYS2_T1"), "second");

    ASSERT_TRUE(SetEnvironmentVariableW(L"VEXA_SYS2_T1", nullptr));
    // A result of 0 alone could also mean an empty value; the error code is what tells a missing
    // variable apart.
    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableW(L"VEXA_SYS2_T1", buf, 64), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));
}

TEST(Environment, ExpandsVariables)
{
    SetEnvironmentVariableW(L"VEXA_SYS2_DIR", L"/opt/vexa");
    SetEnvironmentVariableW(L"VEXA_SYS2_UNSET", nullptr);
    // A name without a value stays in the text along with its percent signs, and so does a lone
    // percent sign. In the row with three percent signs the second does not close the unset name
    // for good: it is free to open the next one, so "%VEXA_SYS2_UNSET" is kept and
    // "%VEXA_SYS2_DIR%" is replaced.
    struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"%VEXA_SYS2_DIR%\\bin", L"/opt/vexa\\bin"},
        {L"%vexa_sys2_dir%", L"/opt/vexa"},
        {L"%VEXA_SYS2_UNSET%\\x", L"%VEXA_SYS2_UNSET%\\x"},
        {L"100% sure", L"100% sure"},
        {L"%VEXA_SYS2_DIR%%VEXA_SYS2_DIR%", L"/opt/vexa/opt/vexa"},
        {L"%VEXA_SYS2_UNSET%VEXA_SYS2_DIR%", L"%VEXA_SYS2_UNSET/opt/vexa"},
        {L"%%", L"%%"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        wchar_t buf[128];
        DWORD n = ExpandEnvironmentStringsW(c.in, buf, 128);
        EXPECT_STREQ(buf, c.out);
        // Unlike GetEnvironmentVariableW, this count includes the terminator on success too, so an
        // empty input gives 1.
        EXPECT_EQ(n, wcslen(c.out) + 1);
    }
    wchar_t small[4];
    // With too little room the result is the size needed: nine characters of "/opt/vexa" and the
    // terminator make 10.
    EXPECT_EQ(ExpandEnvironmentStringsW(L"%VEXA_SYS2_DIR%", small, 4), 10u);
    SetEnvironmentVariableW(L"VEXA_SYS2_DIR", nullptr);
}
