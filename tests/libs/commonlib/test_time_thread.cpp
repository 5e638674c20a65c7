// UTC times, the program's lock, worker threads.
#include "commonlib/GmtTime.h"
#include "commonlib/Thread.h"
#include "commonlib_test_support.h"

#include <atomic>

using namespace cltest;

TEST(CommonlibTime, GmtFieldsAndCuts)
{
    CGmtTime t(2024, 3, 15, 9, 30, 45);
    EXPECT_EQ(t.GetTime(), 1710495045);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 15);
    EXPECT_EQ(t.GetHour(), 9);
    EXPECT_EQ(t.GetMinute(), 30);
    EXPECT_EQ(t.GetSecond(), 45);
    // Days are counted from 1 for Sunday.
    EXPECT_EQ(t.GetDayOfWeek(), 6);  // a Friday
    EXPECT_EQ(U(t.Format(L"%Y-%m-%d %H:%M:%S")), "2024-03-15 09:30:45");

    CGmtTime day = t;
    // The cut changes its argument in place, hence the copies of t.
    SaveDay(day);
    EXPECT_EQ(day, CGmtTime(2024, 3, 15, 0, 0, 0));
    CGmtTime minute = t;
    SaveMinute(minute);
    EXPECT_EQ(minute.GetSecond(), 0);
    EXPECT_EQ(minute.GetMinute(), 30);
    // Half a minute before 1970 belongs to 31 December 1969, whose start is -86400. Plain integer
    // division would round towards zero and give 0, the wrong day.
    CGmtTime before1970(-30);
    SaveDay(before1970);
    EXPECT_EQ(before1970.GetTime(), -86400);

    EXPECT_EQ((t + CGmtTimeSpan(1, 2, 0, 0)).GetDay(), 16);
    EXPECT_EQ((CGmtTime(2024, 1, 1, 0, 0, 0) - CGmtTime(2023, 12, 31, 0, 0, 0)).GetDays(), 1);
    EXPECT_EQ(CGmtTime(2024, 2, 30, 0, 0, 0), CGmtTime(2024, 3, 1, 0, 0, 0));  // fields carry over
}

TEST(CommonlibTime, LocalDayIsTheMarketsDay)
{
    // 2024-03-15 20:00 UTC is 2024-03-16 04:00 in Shanghai (the market's zone).
    CGmtTime t(2024, 3, 15, 20, 0, 0);
    CGmtTime start, end;
    // The range is given in UTC: midnight in Shanghai is 16:00 UTC of the day before, and the end
    // is the last second of the day, not the start of the next one.
    GetLocalDayGmtRange(t, start, end);
    EXPECT_EQ(start, CGmtTime(2024, 3, 15, 16, 0, 0));
    EXPECT_EQ(end, CGmtTime(2024, 3, 16, 15, 59, 59));
    EXPECT_EQ(t.ToLocalTime().GetHour(), 4);
    // Despite its name this gives the current date and time, not the milliseconds since the system
    // start.
    CGmtTime now = CGmtTime::GetTickCount();
    EXPECT_GT(now.GetYear(), 2020);
}

TEST(CommonlibThread, LockIsExclusiveRecursiveAndKnowsItsOwner)
{
    LockSingle lock;
    EXPECT_EQ(lock.GetOwnThread(), 0u);
    lock.WaitRead();
    lock.WaitRead();  // recursive for the owner
    EXPECT_EQ(lock.GetOwnThread(), GetCurrentThreadId());
    // Starts as true, so the false expected below can only come from the other thread.
    std::atomic<bool> got{true};
    // The try has to come from a second thread, because the owner may enter the lock again.
    std::thread other([&] { got = lock.TryLock(); });  // the read side excludes others
    other.join();
    EXPECT_FALSE(got);
    // Two waits need two ends: after the first the lock still belongs to this thread.
    lock.EndRead();
    EXPECT_EQ(lock.GetOwnThread(), GetCurrentThreadId());
    lock.EndRead();
    EXPECT_EQ(lock.GetOwnThread(), 0u);
    // The thread that takes the lock also releases it before it ends.
    std::thread again([&] {
        got = lock.TryLock();
        if (got)
            lock.Unlock();
    });
    again.join();
    EXPECT_TRUE(got);
}

namespace {

// A worker waiting on an event until asked to stop, as the business centers do.
class Waiter : public CThread {
public:
    // An auto-reset event, not signalled at first. A signal set before the worker waits is kept
    // until a wait takes it, so a stop request that falls between the loop's test and its wait is
    // not lost.
    Waiter() { m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr); }
    // The order matters: ask the worker to stop, wait until it has ended, and only then close the
    // event it waits on. It is done here and not left to the base class, since Run and
    // OnStopRequested use members of this class.
    ~Waiter() override
    {
        Terminate(0);
        Join();
        CloseHandle(m_event);
    }
    std::atomic<int> runs{0};
    std::atomic<DWORD> seenId{0};

protected:
    void Run() override
    {
        // Counted before the id is stored, so whoever sees a non-zero id also sees the run
        // counted.
        ++runs;
        seenId = GetCurrentThreadId();
        while (!IsStopRequested())
            WaitForSingleObject(m_event, INFINITE);
    }
    // Wakes the worker out of its endless wait; without this it would never look at the stop
    // request.
    void OnStopRequested() override { SetEvent(m_event); }

private:
    HANDLE m_event;
};

}  // namespace

TEST(CommonlibThread, StartTwiceRunsOnceAndTerminateEndsAWaitingThread)
{
    Waiter w;
    w.SetName("CommonlibWaiter");
    ASSERT_TRUE(w.Start(false));
    ASSERT_TRUE(w.Start(false));  // running already: nothing more
    // A non-zero id shows that Run has been entered.
    while (w.seenId == 0)
        Sleep(1);
    EXPECT_EQ(w.seenId.load(), w.GetThreadId());
    EXPECT_TRUE(w.Terminate(7));
    EXPECT_TRUE(w.Join());
    EXPECT_FALSE(w.IsRunning());
    // Read after the join, when a second worker from the second Start would have been counted.
    EXPECT_EQ(w.runs.load(), 1);
    EXPECT_EQ(w.GetExitCode(), 7u);
    EXPECT_FALSE(w.Terminate(0));  // not running
    // It can run again.
    ASSERT_TRUE(w.Start(false));
    // Waits on the counter, because seenId still holds the id of the first run. The destructor
    // then ends this second run.
    while (w.runs < 2)
        Sleep(1);
}

TEST(CommonlibThread, BufferGrowsAndStaysTerminated)
{
    // Begins far below the 2000 bytes appended, so the buffer has to grow many times.
    CBuf buf(4);
    for (int i = 0; i < 1000; ++i)
        buf.Append("ab", 2);
    EXPECT_EQ(buf.GetLength(), 2000u);
    // Built from the bare pointer, so the length is right only if the terminator stands directly
    // after the last byte.
    EXPECT_EQ(std::string(buf.c_str()).size(), 2000u);
    buf.Clear();
    EXPECT_EQ(buf.GetLength(), 0u);
    EXPECT_STREQ(buf.c_str(), "");
}
