// GlobalAlloc/LocalAlloc blocks. Every block lives in one table so that a bad
// or already freed handle is refused instead of being dereferenced.
#include "winmem.h"
#include "winerror.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::sys::mem_impl {

struct Block {
    void* data = nullptr;  // null for a discarded (zero-size moveable) block
    // The size asked for, not the size allocated: a zero-byte fixed block has size 0 but owns one
    // byte.
    size_t size = 0;
    bool moveable = false;
    bool discardable = false;
    // Counted for moveable blocks only; it stays 0 for a fixed block.
    unsigned locks = 0;
};

// The lock covers both maps and the fields of each Block. The maps must change together: a
// moveable block with data has an entry in byData, while a fixed or discarded one has none.
struct Heap {
    std::mutex lock;
    // Key: the handle value. A fixed block's handle is its data address; a
    // moveable block's handle is the address of its Block record.
    std::unordered_map<uintptr_t, std::unique_ptr<Block>> blocks;
    // Data address -> handle of moveable blocks, for GlobalHandle.
    std::unordered_map<uintptr_t, uintptr_t> byData;
};

Heap& TheHeap()
{
    static Heap* heap = new Heap;  // never destroyed: blocks may be freed during exit
    return *heap;
}

// Call with h.lock held, and don't use the pointer after releasing it, since Free may destroy the
// block. The handle is only compared as a number, so a garbage value is harmless here.
Block* Find(Heap& h, HGLOBAL handle)
{
    auto it = h.blocks.find(reinterpret_cast<uintptr_t>(handle));
    return it == h.blocks.end() ? nullptr : it->second.get();
}

void* AllocData(size_t bytes, bool zero)
{
    // malloc(0) may return null, which would look like a failure. One byte gives an empty fixed
    // block a unique address to serve as its handle.
    size_t n = bytes ? bytes : 1;
    return zero ? std::calloc(1, n) : std::malloc(n);
}

HGLOBAL Alloc(UINT flags, SIZE_T bytes)
{
    auto block = std::make_unique<Block>();
    block->moveable = (flags & GMEM_MOVEABLE) != 0;
    block->discardable = (flags & GMEM_DISCARDABLE) != 0;
    block->size = bytes;
    // A zero-byte moveable block is a discarded one: a valid handle with no data.
    if (!(block->moveable && bytes == 0)) {
        // Done before the heap lock is taken, so a large zeroed allocation doesn't hold up other
        // threads.
        block->data = AllocData(bytes, (flags & GMEM_ZEROINIT) != 0);
        if (!block->data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    Heap& h = TheHeap();
    std::lock_guard<std::mutex> guard(h.lock);
    // Must be worked out before the block is moved into the map. Moving the unique_ptr doesn't
    // move the Block, so its address stays valid as the key.
    uintptr_t key = block->moveable ? reinterpret_cast<uintptr_t>(block.get())
                                    : reinterpret_cast<uintptr_t>(block->data);
    if (block->moveable && block->data)
        h.byData[reinterpret_cast<uintptr_t>(block->data)] = key;
    h.blocks.emplace(key, std::move(block));
    return reinterpret_cast<HGLOBAL>(key);
}

LPVOID Lock(HGLOBAL handle)
{
    Heap& h = TheHeap();
    std::lock_guard<std::mutex> guard(h.lock);
    Block* b = Find(h, handle);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!b->data) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    // The count stops at GMEM_LOCKCOUNT so that it fits in the bits Flags reports.
    if (b->moveable && b->locks < GMEM_LOCKCOUNT)
        ++b->locks;
    return b->data;
}

// FALSE covers both the final unlock and a failure; the last error tells them apart. After two
// Locks, the first Unlock goes from 2 to 1 and returns TRUE, the second reaches 0 and returns
// FALSE with NO_ERROR, and a third returns FALSE with ERROR_NOT_LOCKED.
BOOL Unlock(HGLOBAL handle)
{
    Heap& h = TheHeap();
    std::lock_guard<std::mutex> guard(h.lock);
    Block* b = Find(h, handle);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!b->moveable)
        return TRUE;  // fixed blocks are always accessible
    if (b->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--b->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

SIZE_T Size(HGLOBAL handle)
{
    Heap& h = TheHeap();
    std::lock_guard<std::mutex> guard(h.lock);
    Block* b = Find(h, handle);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A discarded block gives 0 without touching the last error, unlike a bad handle.
    return b->data ? b->size : 0;
}

UINT Flags(HGLOBAL handle)
{
    Heap& h = TheHeap();
    std::lock_guard<std::mutex> guard(h.lock);
    Block* b = Find(h, handle);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GMEM_INVALID_HANDLE;
    }
    UINT f = b->locks & GMEM_LOCKCOUNT;
    if (b->discardable)
        f |= GMEM_DISCARDABLE;
    if (b->moveable && !b->data)
        f |= GMEM_DISCARDED;
    return f;
}

// Matches only the start address of a block's data; a pointer into the middle is not found.
HGLOBAL HandleOf(LPCVOID p)
{
    Heap& h = TheHeap();
    std::lock_guard<std::mutex> guard(h.lock);
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    auto m = h.byData.find(key);
    if (m != h.byData.end())
        return reinterpret_cast<HGLOBAL>(m->second);
    // A moveable block's handle passed as p would also be found here, but it is not a data
    // address, so the moveable test rejects it.
    if (Block* b = Find(h, const_cast<void*>(p)); b && !b->moveable)
        return const_cast<void*>(p);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

HGLOBAL Free(HGLOBAL handle)
{
    // Null in is a successful no-op. For other handles, null means freed and getting the handle
    // back means failure.
    if (!handle)
        return nullptr;
    std::unique_ptr<Block> block;
    {
        Heap& h = TheHeap();
        std::lock_guard<std::mutex> guard(h.lock);
        auto it = h.blocks.find(reinterpret_cast<uintptr_t>(handle));
        if (it == h.blocks.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return handle;
        }
        // The block leaves both maps before its memory is released. Otherwise the allocator could
        // give the same address to another thread, whose new entry would collide with the old key.
        block = std::move(it->second);
        h.blocks.erase(it);
        if (block->moveable && block->data)
            h.byData.erase(reinterpret_cast<uintptr_t>(block->data));
    }
    std::free(block->data);
    return nullptr;
}

// Either changes attributes, discards the data or resizes. On failure the old block and its handle
// remain as they were. Callers must continue with the returned handle, which may differ from the
// one passed in.
HGLOBAL ReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags)
{
    Heap& h = TheHeap();
    // Held across realloc as well: another thread may be given the old address at once, but can't
    // register it until the maps here are up to date.
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = h.blocks.find(reinterpret_cast<uintptr_t>(handle));
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Block* b = it->second.get();
    // bytes is ignored in this mode.
    if (flags & GMEM_MODIFY) {
        // Only the attributes change; a fixed block may become moveable,
        // which gives it a new handle.
        b->discardable = (flags & GMEM_DISCARDABLE) != 0;
        if (!b->moveable && (flags & GMEM_MOVEABLE)) {
            // Ownership is taken out first because erasing the entry would otherwise destroy the
            // Block. The data stays where it is, so existing pointers still work, but the old
            // handle, which was the data address, is no longer found.
            std::unique_ptr<Block> owned = std::move(it->second);
            h.blocks.erase(it);
            owned->moveable = true;
            uintptr_t key = reinterpret_cast<uintptr_t>(owned.get());
            h.byData[reinterpret_cast<uintptr_t>(owned->data)] = key;
            h.blocks.emplace(key, std::move(owned));
            return reinterpret_cast<HGLOBAL>(key);
        }
        return handle;
    }
    // A fixed block resized to 0 bytes doesn't come here; it takes the shrink path below and keeps
    // its address.
    if (b->moveable && bytes == 0) {
        // Discard: the handle stays valid without data.
        if (b->locks) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (b->data) {
            h.byData.erase(reinterpret_cast<uintptr_t>(b->data));
            std::free(b->data);
            b->data = nullptr;
        }
        b->size = 0;
        return handle;
    }
    // A block may only move when it is moveable and unlocked, or the caller allows it.
    bool mayMove = (b->moveable && b->locks == 0) || (flags & GMEM_MOVEABLE);
    size_t oldSize = b->data ? b->size : 0;
    // Only the recorded size changes. A block of 100 bytes cut to 40 and then grown to 60 has
    // oldSize 40, so GMEM_ZEROINIT clears bytes 40 to 59 even though they were once in use.
    if (bytes <= oldSize && b->data) {
        b->size = bytes;  // shrinking stays in place
        return handle;
    }
    // Growth is refused outright, without trying to extend in place, because realloc can't promise
    // to keep the address.
    if (!mayMove) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // For a discarded block data is null, so realloc acts as malloc and the same handle gets
    // memory again. If realloc fails, the old data is still valid and still registered.
    void* data = std::realloc(b->data, bytes ? bytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // bytes is greater than oldSize by now, since smaller or equal sizes returned above and a
    // discarded block counts as 0, so the subtraction can't wrap.
    if (flags & GMEM_ZEROINIT)
        std::memset(static_cast<char*>(data) + oldSize, 0, bytes - oldSize);
    if (b->moveable) {
        // Erase before insert: realloc may return the same address, and the other order would then
        // drop the new entry.
        if (b->data)
            h.byData.erase(reinterpret_cast<uintptr_t>(b->data));
        h.byData[reinterpret_cast<uintptr_t>(data)] = reinterpret_cast<uintptr_t>(handle);
        b->data = data;
        b->size = bytes;
        return handle;
    }
    // A fixed block's handle is its address, so a move changes the handle.
    std::unique_ptr<Block> owned = std::move(it->second);
    h.blocks.erase(it);
    owned->data = data;
    owned->size = bytes;
    uintptr_t key = reinterpret_cast<uintptr_t>(data);
    h.blocks.emplace(key, std::move(owned));
    return reinterpret_cast<HGLOBAL>(key);
}

} // namespace platform::sys::mem_impl

namespace mem_api = platform::sys::mem_impl;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return mem_api::Alloc(flags, bytes); }
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T bytes, UINT flags) { return mem_api::ReAlloc(hMem, bytes, flags); }
LPVOID GlobalLock(HGLOBAL hMem) { return mem_api::Lock(hMem); }
BOOL GlobalUnlock(HGLOBAL hMem) { return mem_api::Unlock(hMem); }
SIZE_T GlobalSize(HGLOBAL hMem) { return mem_api::Size(hMem); }
UINT GlobalFlags(HGLOBAL hMem) { return mem_api::Flags(hMem); }
HGLOBAL GlobalHandle(LPCVOID pMem) { return mem_api::HandleOf(pMem); }
HGLOBAL GlobalFree(HGLOBAL hMem) { return mem_api::Free(hMem); }

// The Local functions share the table with the Global ones, so a block from either family is known
// to both.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) { return mem_api::Alloc(flags, bytes); }
HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T bytes, UINT flags) { return mem_api::ReAlloc(hMem, bytes, flags); }
LPVOID LocalLock(HLOCAL hMem) { return mem_api::Lock(hMem); }
BOOL LocalUnlock(HLOCAL hMem) { return mem_api::Unlock(hMem); }
SIZE_T LocalSize(HLOCAL hMem) { return mem_api::Size(hMem); }
UINT LocalFlags(HLOCAL hMem) { return mem_api::Flags(hMem); }
HLOCAL LocalHandle(LPCVOID pMem) { return mem_api::HandleOf(pMem); }
HLOCAL LocalFree(HLOCAL hMem) { return mem_api::Free(hMem); }
