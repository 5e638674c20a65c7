// Mutexes in the waits: ownership across threads, abandonment, CMutex.
#include "afxmt.h"
#include "winthread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A thread that takes `m` and ends without releasing it.
void AbandonFromAnotherThread(HANDLE m)
{
    HANDLE t = platform::sys::StartThread([m] { return WaitForSingleObject(m, INFINITE); }, false, nullptr);
    ASSERT_EQ(WaitForSingleObject(t, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 9;
    GetExitCodeThread(t, &code);
    ASSERT_EQ(code, DWORD(WAIT_OBJECT_0));
    CloseHandle(t);
}

} // namespace

TEST(MutexWait, OwnerThreadEndingAbandonsTheMutex)
{
    HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_NE(m, nullptr);
    AbandonFromAnotherThread(m);
    EXPECT_EQ(WaitForSingleObject(m, INFINITE), DWORD(WAIT_ABANDONED));
    // Now ours, and recursive.
    EXPECT_EQ(WaitForSingleObject(m, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));

    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    AbandonFromAnotherThread(m);
    HANDLE both[2] = {ev, m};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), DWORD(WAIT_ABANDONED_0 + 1));
    SetEvent(ev);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), DWORD(WAIT_OBJECT_0));  // ours now, not abandoned
    ReleaseMutex(m);
    ReleaseMutex(m);
    CloseHandle(ev);
    CloseHandle(m);
}

TEST(MutexWait, OtherThreadsWaitUntilRelease)
{
    CMutex mutex;
    CSingleLock lock(&mutex, TRUE);
    ASSERT_TRUE(lock.IsLocked());
    EXPECT_TRUE(CSingleLock(&mutex).Lock(0));  // recursive for the owner (the temporary unlocks again)

    std::atomic<int> got{-1};
    HANDLE t = platform::sys::StartThread([&] {
        got = WaitForSingleObject(mutex.m_hObject, 0) == WAIT_OBJECT_0;
        DWORD r = WaitForSingleObject(mutex.m_hObject, INFINITE);
        ReleaseMutex(mutex.m_hObject);
        return r;
    }, false, nullptr);
    while (got.load() < 0)
        Sleep(1);
    EXPECT_EQ(got.load(), 0);
    lock.Unlock();
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 9;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, DWORD(WAIT_OBJECT_0));
    CloseHandle(t);

    // MFC counts an abandoned mutex as acquired.
    AbandonFromAnotherThread(mutex.m_hObject);
    EXPECT_TRUE(mutex.Lock(0));
    EXPECT_TRUE(mutex.Unlock());
}
