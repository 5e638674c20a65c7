// GlobalAlloc/LocalAlloc blocks: handles, locking, resizing and the refusal of
// handles that are not (or no longer) blocks.
#include "winmem.h"
#include "winerror.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The steps form one chain: allocate, lock twice, unlock down to zero, free, then try the stale
// handle. Each check relies on the lock count left by the ones before it, so they can't be
// reordered.
TEST(GlobalMem, MoveableBlockLifecycle)
{
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 100u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);

    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), h) << "a moveable handle is not the address";
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0) << "GHND zero-fills";
    // A second lock returns the same address and raises the count from 1 to 2, so two unlocks are
    // needed below.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(p), h);

    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    // The unlock that reaches zero returns FALSE just as a failed one does, and the last error
    // tells them apart. The seed shows that the call itself writes NO_ERROR.
    SetLastError(12345);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR)) << "unlocked completely";
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));

    EXPECT_EQ(GlobalFree(h), nullptr);
    // A freed handle is refused, not used.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(h), 0u);
    // GlobalFree signals failure by returning the handle and success by returning null.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalFlags(h), UINT(GMEM_INVALID_HANDLE));
}

TEST(GlobalMem, FixedBlockHandleIsItsAddress)
{
    HGLOBAL h = GlobalAlloc(GPTR, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_EQ(std::memcmp(h, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
    EXPECT_EQ(GlobalHandle(h), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalFree(h), nullptr);

    HLOCAL l = LocalAlloc(LPTR, 8);
    ASSERT_NE(l, nullptr);
    // Seven letters and the terminator fill the 8 bytes exactly.
    std::memcpy(l, "abcdefg", 8);
    EXPECT_EQ(LocalSize(l), 8u);
    EXPECT_EQ(LocalFree(l), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(GlobalMem, ReAllocKeepsDataAndFollowsMoveRules)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    GlobalUnlock(h);
    // The block grows from 4 to 4096 bytes. The flag zeroes the added part, so the last byte can
    // be checked.
    ASSERT_EQ(GlobalReAlloc(h, 4096, GMEM_ZEROINIT), h) << "a moveable block keeps its handle";
    auto* p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    EXPECT_EQ(p[4095], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalSize(h), 4096u);

    // Zero bytes discards the data; the handle stays.
    ASSERT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), nullptr);

    // A fixed block grows only where it may move, and then its handle changes.
    HGLOBAL f = GlobalAlloc(GMEM_FIXED, 8);
    std::memcpy(f, "12345678", 8);
    // The failed call must leave f usable, because the next two calls resize the same block.
    EXPECT_EQ(GlobalReAlloc(f, 1 << 20, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalReAlloc(f, 4, 0), f) << "shrinking stays in place";
    // The shrink to 4 bytes left just "1234" to carry over. From here g is the handle to free, not
    // f.
    HGLOBAL g = GlobalReAlloc(f, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(std::memcmp(g, "1234", 4), 0);
    EXPECT_EQ(GlobalSize(g), size_t(1) << 20);
    EXPECT_EQ(GlobalFree(g), nullptr);
}

TEST(GlobalMem, BogusHandlesAreRefused)
{
    int local = 0;
    // This is readable memory that no allocation returned, so a refusal can't depend on the
    // address being unmapped.
    HGLOBAL bogus = &local;
    EXPECT_EQ(GlobalLock(bogus), nullptr);
    EXPECT_EQ(GlobalSize(bogus), 0u);
    EXPECT_EQ(GlobalFree(bogus), bogus);
    EXPECT_EQ(GlobalReAlloc(bogus, 10, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalHandle(&local), nullptr);
}

} // namespace
