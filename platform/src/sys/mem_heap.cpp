// Private heaps: HeapCreate, HeapAlloc, HeapReAlloc, HeapFree, HeapSize,
// HeapDestroy and the process heap. Blocks come from malloc and are recorded
// in their heap, which frees what is left when it is destroyed.
#include "winmem.h"
#include "winerror.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::sys::mem_heap_impl {

// Windows refuses single blocks this large in a heap with a maximum size.
constexpr SIZE_T kFixedHeapBlockLimit = 0x7FFF8;

struct PrivateHeap {
    std::mutex lock;
    std::unordered_map<void*, SIZE_T> blocks;  // data -> size asked for
    SIZE_T maximum = 0;                        // 0: growable
    SIZE_T used = 0;                           // sum of the block sizes
    bool process = false;

    ~PrivateHeap()
    {
        for (auto& b : blocks)
            std::free(b.first);
    }
    // Under lock: may a block grow by `more` bytes (a new one has size `more`)?
    bool Fits(SIZE_T total, SIZE_T more) const
    {
        if (maximum == 0)
            return true;
        return total < kFixedHeapBlockLimit && more <= maximum && used <= maximum - more;
    }
};

struct HeapRegistry {
    std::mutex lock;
    std::unordered_map<HANDLE, std::shared_ptr<PrivateHeap>> heaps;
    HANDLE process = nullptr;
};

HeapRegistry& HeapTable()
{
    static HeapRegistry* r = new HeapRegistry;  // never destroyed: blocks may be freed during exit
    return *r;
}

std::shared_ptr<PrivateHeap> FindHeap(HANDLE h)
{
    HeapRegistry& r = HeapTable();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.heaps.find(h);
    return it == r.heaps.end() ? nullptr : it->second;
}

HANDLE InsertHeap(std::shared_ptr<PrivateHeap> heap)
{
    HANDLE h = reinterpret_cast<HANDLE>(heap.get());
    HeapRegistry& r = HeapTable();
    std::lock_guard<std::mutex> guard(r.lock);
    r.heaps.emplace(h, std::move(heap));
    return h;
}

} // namespace platform::sys::mem_heap_impl

using namespace platform::sys::mem_heap_impl;

HANDLE HeapCreate(DWORD, SIZE_T dwInitialSize, SIZE_T dwMaximumSize)
{
    if (dwMaximumSize != 0 && dwInitialSize > dwMaximumSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto heap = std::make_shared<PrivateHeap>();
    heap->maximum = dwMaximumSize;
    return InsertHeap(std::move(heap));
}

HANDLE GetProcessHeap()
{
    HeapRegistry& r = HeapTable();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (r.process)
            return r.process;
    }
    auto heap = std::make_shared<PrivateHeap>();
    heap->process = true;
    HANDLE h = reinterpret_cast<HANDLE>(heap.get());
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.process)
        return r.process;  // another thread made it first; ours is dropped
    r.heaps.emplace(h, std::move(heap));
    r.process = h;
    return h;
}

BOOL HeapDestroy(HANDLE hHeap)
{
    std::shared_ptr<PrivateHeap> heap;
    {
        HeapRegistry& r = HeapTable();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.heaps.find(hHeap);
        if (it == r.heaps.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (it->second->process) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        heap = std::move(it->second);
        r.heaps.erase(it);
    }
    return TRUE;  // the blocks go with the last reference
}

LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes)
{
    auto heap = FindHeap(hHeap);
    if (!heap)
        return nullptr;
    std::lock_guard<std::mutex> guard(heap->lock);
    if (!heap->Fits(dwBytes, dwBytes))
        return nullptr;
    const SIZE_T n = dwBytes ? dwBytes : 1;
    void* p = (dwFlags & HEAP_ZERO_MEMORY) ? std::calloc(1, n) : std::malloc(n);
    if (!p)
        return nullptr;
    heap->blocks.emplace(p, dwBytes);
    heap->used += dwBytes;
    return p;
}

LPVOID HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes)
{
    auto heap = FindHeap(hHeap);
    if (!heap || !lpMem)
        return nullptr;
    std::lock_guard<std::mutex> guard(heap->lock);
    auto it = heap->blocks.find(lpMem);
    if (it == heap->blocks.end())
        return nullptr;
    const SIZE_T old = it->second;
    const SIZE_T more = dwBytes > old ? dwBytes - old : 0;
    if (!heap->Fits(dwBytes, more))
        return nullptr;
    const SIZE_T n = dwBytes ? dwBytes : 1;
    void* p = lpMem;
    if (dwFlags & HEAP_REALLOC_IN_PLACE_ONLY) {
        if (n > malloc_usable_size(lpMem))
            return nullptr;
    } else {
        p = std::realloc(lpMem, n);
        if (!p)
            return nullptr;
    }
    if ((dwFlags & HEAP_ZERO_MEMORY) && dwBytes > old)
        std::memset(static_cast<char*>(p) + old, 0, dwBytes - old);
    heap->blocks.erase(it);
    heap->blocks.emplace(p, dwBytes);
    heap->used = heap->used - old + dwBytes;
    return p;
}

BOOL HeapFree(HANDLE hHeap, DWORD, LPVOID lpMem)
{
    auto heap = FindHeap(hHeap);
    if (!heap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpMem)
        return TRUE;
    std::lock_guard<std::mutex> guard(heap->lock);
    auto it = heap->blocks.find(lpMem);
    if (it == heap->blocks.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    heap->used -= it->second;
    std::free(it->first);
    heap->blocks.erase(it);
    return TRUE;
}

SIZE_T HeapSize(HANDLE hHeap, DWORD, LPCVOID lpMem)
{
    auto heap = FindHeap(hHeap);
    if (!heap)
        return SIZE_T(-1);
    std::lock_guard<std::mutex> guard(heap->lock);
    auto it = heap->blocks.find(const_cast<LPVOID>(lpMem));
    return it == heap->blocks.end() ? SIZE_T(-1) : it->second;
}

BOOL HeapValidate(HANDLE hHeap, DWORD, LPCVOID lpMem)
{
    auto heap = FindHeap(hHeap);
    if (!heap)
        return FALSE;
    if (!lpMem)
        return TRUE;
    std::lock_guard<std::mutex> guard(heap->lock);
    return heap->blocks.count(const_cast<LPVOID>(lpMem)) ? TRUE : FALSE;
}
