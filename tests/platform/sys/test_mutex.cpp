// CreateMutex: ownership and recursion, names within the process, and a name
// held by another process (ERROR_ALREADY_EXISTS until that process is gone).
#include "winfile.h"
#include "winthread.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// What WaitForSingleObject(h, 0) gives on another thread (which releases
// again whatever it took).
DWORD TryFromOtherThread(HANDLE h)
{
    DWORD r = 0;
    std::thread th([&] {
        r = WaitForSingleObject(h, 0);
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED)
            ReleaseMutex(h);
    });
    th.join();
    return r;
}

std::wstring UniqueName(const wchar_t* stem)
{
    return std::wstring(stem) + std::to_wstring(getpid()) + L"," + std::to_wstring(rand());
}

}  // namespace

TEST(Mutex, OwnedRecursivelyByOneThread)
{
    HANDLE h = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_OBJECT_0));  // again, recursively
    EXPECT_EQ(TryFromOtherThread(h), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(ReleaseMutex(h));
    EXPECT_EQ(TryFromOtherThread(h), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(ReleaseMutex(h));
    EXPECT_FALSE(ReleaseMutex(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_EQ(TryFromOtherThread(h), static_cast<DWORD>(WAIT_OBJECT_0));

    // Another thread cannot release it for us.
    ASSERT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    BOOL released = TRUE;
    std::thread([&] { released = ReleaseMutex(h); }).join();
    EXPECT_FALSE(released);
    EXPECT_TRUE(ReleaseMutex(h));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(ReleaseMutex(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Mutex, AThreadThatEndsHoldingItAbandonsIt)
{
    HANDLE h = CreateMutexW(nullptr, FALSE, nullptr);
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_OBJECT_0)); }).join();
    EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_ABANDONED));
    EXPECT_TRUE(ReleaseMutex(h));
    CloseHandle(h);
}

TEST(Mutex, SameNameInOneProcessIsTheSameMutex)
{
    std::wstring name = UniqueName(L"Local\\vexa-test\\same,");
    HANDLE a = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE b = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(TryFromOtherThread(b), static_cast<DWORD>(WAIT_TIMEOUT));  // owned through a
    HANDLE c = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(ReleaseMutex(c));
    EXPECT_EQ(TryFromOtherThread(a), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(a);
    CloseHandle(b);
    CloseHandle(c);
    // Gone with its last handle.
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE d = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(d);
    // Names are case-sensitive, as on Windows.
    HANDLE e = CreateMutexW(nullptr, FALSE, name.c_str());
    std::wstring upper = name;
    upper[6] = L'V';
    HANDLE f = CreateMutexW(nullptr, FALSE, upper.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(e);
    CloseHandle(f);
}

// Run by the next test as a separate process: creates the named mutex,
// reports what CreateMutex said and holds it until told to finish.
TEST(MutexChild, DISABLED_HoldNamedMutex)
{
    const char* name = getenv("VEXA_MUTEX_NAME");
    if (!systest::IsChild() || !name)
        GTEST_SKIP();
    std::wstring w = systest::W(name);
    HANDLE h = CreateMutexW(nullptr, FALSE, w.c_str());
    DWORD err = GetLastError();
    systest::ChildReport(h ? std::to_string(err) : "null");
    systest::ChildWaitForParent();
    CloseHandle(h);
}

TEST(Mutex, ASecondProcessIsRefusedUntilTheFirstEnds)
{
    // Shaped like the single-instance guard's name: a backslash and a comma.
    char name[64];
    snprintf(name, sizeof name, "Global\\c1f0jxd2,%08X", static_cast<unsigned>(getpid() * 2654435761u));
    std::vector<std::pair<std::string, std::string>> env = {{"VEXA_MUTEX_NAME", name}};
    const std::string created = std::to_string(ERROR_SUCCESS), exists = std::to_string(ERROR_ALREADY_EXISTS);

    systest::ChildRun first("MutexChild.DISABLED_HoldNamedMutex", env);
    ASSERT_EQ(first.ReadLine(), created);

    systest::ChildRun second("MutexChild.DISABLED_HoldNamedMutex", env);
    EXPECT_EQ(second.ReadLine(), exists);
    EXPECT_EQ(second.Finish(), 0);

    std::wstring w = systest::W(name);
    HANDLE mine = CreateMutexW(nullptr, FALSE, w.c_str());
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(mine);
    HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, w.c_str());
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);

    // The holder dies without closing anything: its lock goes with it.
    first.Kill();
    systest::ChildRun third("MutexChild.DISABLED_HoldNamedMutex", env);
    EXPECT_EQ(third.ReadLine(), created);
    EXPECT_EQ(third.Finish(), 0);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, w.c_str()), nullptr);
}
