// Crash reports: a child installs the unhandled-exception filter and faults;
// the filter writes the report from the signal handler and the child ends.
#include "test_process_helper.h"

#include "winthread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using namespace sys2test;

namespace {

struct Crash {
    DWORD exitCode;
    DWORD pid;
    std::string report;
};

// Starts the helper in the given mode and passes the kind of fault and the report path through its
// environment. The exit code comes back from RunHelper, so the child has ended by the time the
// report is read.
Crash RunCrash(const std::wstring& mode, const std::wstring& kind)
{
    std::string dump = TempDir("crash") + "/dump";
    // Removes a report left by an earlier run, which could otherwise pass for this child's.
    unlink(dump.c_str());
    Crash c{};
    DWORD error = 0;
    c.exitCode = RunHelper(mode, L"", {L"VEXA_SYS2_CRASH=" + kind, L"VEXA_SYS2_OUT=" + Widen(dump)}, &error, &c.pid);
    // Not fatal: the function still returns a Crash, and the checks on its report then fail in the
    // calling test.
    EXPECT_NE(c.exitCode, ~0u) << "could not start the child: " << error;
    c.report = ReadFile(dump);
    return c;
}

bool Has(const std::string& text, const std::string& line)
{
    return text.find(line) != std::string::npos;
}

// Checks the parts that the reports of all crashing children share. The ASSERT lines need a void
// function and leave just this helper, so the calling test goes on.
void ExpectComplete(const Crash& c)
{
    EXPECT_TRUE(Has(c.report, "program: " + SelfPath() + "\n")) << c.report.substr(0, 400);
    // The newline at the end keeps pid 123 from matching a line with 1234.
    EXPECT_TRUE(Has(c.report, "pid: " + std::to_string(c.pid) + "\n"));
    EXPECT_TRUE(Has(c.report, "\ntime: "));
    EXPECT_TRUE(Has(c.report, "\nrip 0x"));
    size_t bt = c.report.find("backtrace:\n");
    size_t maps = c.report.find("memory map:\n");
    ASSERT_NE(bt, std::string::npos);
    ASSERT_NE(maps, std::string::npos);
    // The heading with its newline is 11 characters, so this asks for at least two characters
    // between it and the memory map.
    EXPECT_GT(maps, bt + 12);  // at least one frame
    // The closing line shows that the writer got through the whole report and did not stop part
    // way.
    EXPECT_TRUE(Has(c.report, "\nend\n"));
}

} // namespace

TEST(CrashReport, NullWriteInAChildLeavesAReportAndEndsTheChild)
{
    Crash c = RunCrash(L"crash", L"segv");
    EXPECT_EQ(c.exitCode, DWORD(EXCEPTION_ACCESS_VIOLATION));  // ended by SIGSEGV
    ExpectComplete(c);
    EXPECT_TRUE(Has(c.report, "signal: 11 SIGSEGV\n"));
    EXPECT_TRUE(Has(c.report, "code: 0xC0000005\n"));
    EXPECT_TRUE(Has(c.report, "fault address: 0x0000000000000000 (write)\n"));
}

TEST(CrashReport, ExecuteHandlerExitsWithTheExceptionCode)
{
    Crash c = RunCrash(L"crash", L"execute");
    // A normal exit passes on 8 bits of status, and 0xC0000005 & 0xFF is 5. The full code is still
    // in the report.
    EXPECT_EQ(c.exitCode, 0x05u);  // the low byte of 0xC0000005 as an exit status
    ExpectComplete(c);
    EXPECT_TRUE(Has(c.report, "code: 0xC0000005\n"));
}

TEST(CrashReport, AbortIsReportedWithItsOwnCode)
{
    Crash c = RunCrash(L"crash", L"abort");
    // The parent sees 3 here, while the report carries 0xE0000006.
    EXPECT_EQ(c.exitCode, 3u);
    ExpectComplete(c);
    EXPECT_TRUE(Has(c.report, "signal: 6 SIGABRT\n"));
    EXPECT_TRUE(Has(c.report, "code: 0xE0000006\n"));
}

TEST(CrashReport, CrashInAWorkerThread)
{
    Crash c = RunCrash(L"late-crash-thread", L"segv");
    EXPECT_EQ(c.exitCode, DWORD(EXCEPTION_ACCESS_VIOLATION));
    ExpectComplete(c);
    EXPECT_TRUE(Has(c.report, "code: 0xC0000005\n"));
    // On Linux the main thread's id equals the process id, so such a line would mean that the
    // wrong thread was reported.
    EXPECT_FALSE(Has(c.report, "thread: " + std::to_string(c.pid) + "\n"));  // not the main thread
}

TEST(CrashReport, WriteCrashDumpOutsideAHandlerAndFilterChaining)
{
    std::string path = TempDir("crash-direct") + "/out";
    // No fault happens in this test: the record and context are filled by hand, and the writer
    // must derive SIGFPE from the exception code alone.
    EXCEPTION_RECORD rec{};
    rec.ExceptionCode = EXCEPTION_INT_DIVIDE_BY_ZERO;
    rec.ExceptionAddress = reinterpret_cast<PVOID>(0x1234);
    CONTEXT ctx{};
    ctx.Rip = 0x1234;
    EXCEPTION_POINTERS ep{&rec, &ctx};
    ASSERT_TRUE(platform::sys::WriteCrashDump(path.c_str(), &ep));
    std::string report = ReadFile(path);
    EXPECT_TRUE(Has(report, "signal: 8 SIGFPE\n"));
    EXPECT_TRUE(Has(report, "code: 0xC0000094\n"));
    EXPECT_TRUE(Has(report, "address: 0x0000000000001234\n"));
    EXPECT_FALSE(platform::sys::WriteCrashDump("/nonexistent-dir/x.dmp", &ep));

    // A lambda without captures converts to the plain function pointer that the filter call takes.
    auto f1 = [](EXCEPTION_POINTERS*) -> LONG { return EXCEPTION_CONTINUE_SEARCH; };
    LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(f1);
    // Setting a filter returns the one before it, so clearing it must hand back f1.
    EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), static_cast<LPTOP_LEVEL_EXCEPTION_FILTER>(f1));
    // The filter belongs to the whole process, so the earlier one is put back for the other tests.
    SetUnhandledExceptionFilter(before);
}
