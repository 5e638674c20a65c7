// Private heaps: allocation flags, resizing in and out of place, sizes, a
// heap with a maximum, freeing, destroying a heap with its blocks, and the
// calls that must refuse a foreign block or heap.
#include "winmem.h"
#include "winerror.h"
#include "winthread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Drives the heap functions through tables of cases, each row giving the call's input and the
// expected result, with the row's text added to failure messages. Blocks are filled with known
// bytes, so that lost content, missing zeroing or a wrong size shows up. Refusals are checked by
// result and, in several places, by the last error, which is set to a known value beforehand.
// Heaps are destroyed at the end of each test, and one test leaves live blocks behind on purpose.
// AllZero looks at the half-open range from "from" up to, but not including, "to".
bool AllZero(const void* p, size_t from, size_t to)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = from; i < to; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

} // namespace

TEST(Heap, AllocationsOfEveryKind)
{
    HANDLE process = GetProcessHeap();
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(GetProcessHeap(), process);  // one process heap
    HANDLE growable = HeapCreate(0, 0, 0);
    HANDLE bounded = HeapCreate(HEAP_NO_SERIALIZE, 4096, 64 * 1024);
    ASSERT_NE(growable, nullptr);
    ASSERT_NE(bounded, nullptr);
    EXPECT_NE(growable, bounded);

    // The bounded heap holds at most 64 KiB, so 40 KiB fits and 70 KiB can't, even with the
    // earlier block freed. The 0x7FFF8 request is 524,280 bytes and would fit in its heap's 1 MiB,
    // so that refusal is about the size of a single block and not about the room left.
    struct Case {
        const char* what;
        HANDLE heap;
        DWORD flags;
        SIZE_T bytes;
        bool succeeds;
    } cases[] = {
        {"process heap, zeroed", process, HEAP_ZERO_MEMORY, 300, true},
        {"growable heap, plain", growable, 0, 1000, true},
        {"growable heap, zeroed and large", growable, HEAP_ZERO_MEMORY, 4 * 1024 * 1024, true},
        {"zero bytes is a real block", growable, 0, 0, true},
        {"bounded heap within its maximum", bounded, HEAP_ZERO_MEMORY, 40 * 1024, true},
        {"bounded heap past its maximum", bounded, 0, 70 * 1024, false},
        {"bounded heap, a block too large for a fixed heap", HeapCreate(0, 0, 1024 * 1024), 0, 0x7FFF8, false},
        {"exceptions asked for: still a NULL result", bounded, HEAP_GENERATE_EXCEPTIONS, 1024 * 1024, false},
        {"no such heap", reinterpret_cast<HANDLE>(0x1234), 0, 16, false},
    };
    for (const Case& c : cases) {
        // A marker value, so that an untouched last error can be told from one that was set to
        // zero.
        SetLastError(777);
        void* p = HeapAlloc(c.heap, c.flags, c.bytes);
        EXPECT_EQ(p != nullptr, c.succeeds) << c.what;
        if (!p) {
            EXPECT_EQ(GetLastError(), 777u) << c.what << ": HeapAlloc leaves the last error alone";
            continue;
        }
        // The size is the one asked for, not a rounded one; the zero-byte block reports 0.
        EXPECT_EQ(HeapSize(c.heap, 0, p), c.bytes) << c.what;
        EXPECT_TRUE(HeapValidate(c.heap, 0, p)) << c.what;
        if (c.flags & HEAP_ZERO_MEMORY) {
            EXPECT_TRUE(AllZero(p, 0, c.bytes)) << c.what;
        }
        std::memset(p, 0x5A, c.bytes);  // the whole block is usable
        EXPECT_TRUE(HeapFree(c.heap, 0, p)) << c.what;
        // SIZE_T(-1) is the failure value of HeapSize, which keeps a freed block distinct from a
        // live block of zero bytes.
        EXPECT_EQ(HeapSize(c.heap, 0, p), SIZE_T(-1)) << c.what << ": freed";
    }
    EXPECT_TRUE(HeapDestroy(growable));
    EXPECT_TRUE(HeapDestroy(bounded));
    // This heap was created inside the table and has no variable of its own, so it is reached by
    // its row number. A row inserted above it must change this index.
    HeapDestroy(cases[6].heap);
}

TEST(Heap, ResizingKeepsTheContentAndHonoursItsFlags)
{
    HANDLE heap = HeapCreate(0, 0, 0);
    struct Case {
        const char* what;
        SIZE_T from, to;
        DWORD flags;
        bool succeeds;
        bool sameAddress;  // only checked where Windows promises it
    } cases[] = {
        {"grow", 64, 100000, 0, true, false},
        {"grow zeroing the new bytes", 64, 5000, HEAP_ZERO_MEMORY, true, false},
        {"shrink", 5000, 10, 0, true, false},
        {"shrink in place", 5000, 100, HEAP_REALLOC_IN_PLACE_ONLY, true, true},
        {"grow in place far past the block", 16, 1 << 20, HEAP_REALLOC_IN_PLACE_ONLY, false, true},
    };
    for (const Case& c : cases) {
        auto* p = static_cast<unsigned char*>(HeapAlloc(heap, 0, c.from));
        ASSERT_NE(p, nullptr) << c.what;
        // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a copy
        // shifted by a few bytes is noticed. Byte 63, for example, is 63 * 7 + 1 = 442, stored as
        // 186.
        for (SIZE_T i = 0; i < c.from; ++i)
            p[i] = static_cast<unsigned char>(i * 7 + 1);
        // Kept apart from p because a failed resize leaves the old block allocated, and p is still
        // needed to check and free it.
        auto* q = static_cast<unsigned char*>(HeapReAlloc(heap, c.flags, p, c.to));
        EXPECT_EQ(q != nullptr, c.succeeds) << c.what;
        if (!q) {
            // The old block is untouched and still the heap's.
            EXPECT_EQ(HeapSize(heap, 0, p), c.from) << c.what;
            EXPECT_EQ(p[c.from - 1], static_cast<unsigned char>((c.from - 1) * 7 + 1)) << c.what;
            EXPECT_TRUE(HeapFree(heap, 0, p));
            continue;
        }
        if (c.sameAddress) {
            EXPECT_EQ(q, p) << c.what;
        }
        EXPECT_EQ(HeapSize(heap, 0, q), c.to) << c.what;
        // Only the part common to both sizes has to survive: 10 bytes when 5000 shrink to 10, 64
        // when 64 grow to 5000.
        const SIZE_T kept = std::min(c.from, c.to);
        bool same = true;
        for (SIZE_T i = 0; i < kept; ++i)
            same = same && q[i] == static_cast<unsigned char>(i * 7 + 1);
        EXPECT_TRUE(same) << c.what << ": content kept";
        // The zeroing flag covers just the added bytes, here 64 to 4999; the kept ones hold the
        // pattern.
        if ((c.flags & HEAP_ZERO_MEMORY) && c.to > c.from) {
            EXPECT_TRUE(AllZero(q, c.from, c.to)) << c.what;
        }
        // A resize may or may not move the block, so the old address is tested only when it did.
        if (q != p) {
            EXPECT_EQ(HeapSize(heap, 0, p), SIZE_T(-1)) << c.what << ": the old address is gone";
        }
        EXPECT_TRUE(HeapFree(heap, 0, q)) << c.what;
    }
    EXPECT_TRUE(HeapDestroy(heap));
}

TEST(Heap, ForeignBlocksAndHeapsAreRefused)
{
    HANDLE a = HeapCreate(0, 0, 0);
    HANDLE b = HeapCreate(0, 0, 0);
    void* pa = HeapAlloc(a, 0, 32);
    ASSERT_NE(pa, nullptr);
    int onStack = 0;

    struct Case {
        const char* what;
        HANDLE heap;
        void* block;
        BOOL freed;
        DWORD error;
    } cases[] = {
        {"a block of another heap", b, pa, FALSE, ERROR_INVALID_PARAMETER},
        {"an address that is no block", a, &onStack, FALSE, ERROR_INVALID_PARAMETER},
        {"no such heap", reinterpret_cast<HANDLE>(0x40), pa, FALSE, ERROR_INVALID_HANDLE},
        {"NULL is freed without complaint", a, nullptr, TRUE, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each row, as the NULL row expects 0 and would otherwise see the error of the
        // row before.
        SetLastError(0);
        EXPECT_EQ(HeapFree(c.heap, 0, c.block), c.freed) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        if (c.block) {
            EXPECT_EQ(HeapSize(c.heap, 0, c.block), SIZE_T(-1)) << c.what;
        }
        // This holds for the NULL row too: unlike realloc, HeapReAlloc does not allocate when it
        // is given no block.
        EXPECT_EQ(HeapReAlloc(c.heap, 0, c.block, 64), nullptr) << c.what;
    }
    EXPECT_EQ(HeapSize(a, 0, pa), 32u);  // nothing above touched it
    EXPECT_TRUE(HeapFree(a, 0, pa));
    EXPECT_FALSE(HeapFree(a, 0, pa));  // twice
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // The process heap stays; a heap cannot be destroyed twice.
    SetLastError(0);
    EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(HeapDestroy(a));
    EXPECT_FALSE(HeapDestroy(a));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(HeapAlloc(a, 0, 8), nullptr);
    // With a NULL block the whole heap is validated, which fails for the destroyed heap and
    // succeeds for the live one.
    EXPECT_FALSE(HeapValidate(a, 0, nullptr));
    EXPECT_TRUE(HeapValidate(b, 0, nullptr));
    EXPECT_TRUE(HeapDestroy(b));

    // An initial size above the maximum is refused.
    SetLastError(0);
    EXPECT_EQ(HeapCreate(0, 8192, 4096), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Heap, DestroyingFreesEveryBlockAndTheMaximumCountsLiveBlocks)
{
    // A bounded heap has room again once blocks are freed; destroying a heap
    // with live blocks frees them (the leak checker of the sanitizer build
    // would report them otherwise).
    HANDLE heap = HeapCreate(0, 0, 10000);
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.push_back(HeapAlloc(heap, 0, 2000));
    // Four blocks of 2000 use 8000 of the 10000 bytes, so 3000 more would make 11000.
    EXPECT_EQ(HeapAlloc(heap, 0, 3000), nullptr);
    // Resizing counts the difference: 8000 - 2000 + 5000 is 11000, again too much. The failed call
    // leaves blocks[0] valid for the next attempt.
    EXPECT_EQ(HeapReAlloc(heap, 0, blocks[0], 5000), nullptr);
    EXPECT_TRUE(HeapFree(heap, 0, blocks[1]));
    // With one block freed 6000 bytes are in use, and 6000 - 2000 + 3500 gives 7500, which fits.
    // The 500 bytes below bring it to 8000, and their address is dropped so that only HeapDestroy
    // can free them.
    void* grown = HeapReAlloc(heap, 0, blocks[0], 3500);
    EXPECT_NE(grown, nullptr);
    EXPECT_NE(HeapAlloc(heap, 0, 500), nullptr);
    EXPECT_TRUE(HeapDestroy(heap));

    // Blocks from many threads at once.
    HANDLE shared = HeapCreate(0, 0, 0);
    std::vector<HANDLE> threads;
    for (int t = 0; t < 4; ++t)
        threads.push_back(platform::sys::StartThread([shared] {
            for (int i = 0; i < 500; ++i) {
                // Sizes run from 1 to 50 and start over. A failure is passed out as the thread's
                // exit code and checked on the main thread.
                void* p = HeapAlloc(shared, HEAP_ZERO_MEMORY, SIZE_T(i % 50 + 1));
                if (!p || !HeapFree(shared, 0, p))
                    return DWORD(1);
            }
            return DWORD(0);
        }, false, nullptr));
    for (HANDLE t : threads) {
        // Each thread has to end before its handle is closed and before the heap it uses is
        // destroyed.
        WaitForSingleObject(t, INFINITE);
        // Neither exit code of the threads, so a failed GetExitCodeThread can't pass for success.
        DWORD code = 99;
        GetExitCodeThread(t, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(t);
    }
    EXPECT_TRUE(HeapDestroy(shared));
}
