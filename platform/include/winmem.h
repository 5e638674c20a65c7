// Global and local memory blocks (GlobalAlloc/LocalAlloc and friends), as the
// clipboard and older code pass them around. Both families share one
// implementation: a fixed block's handle is its address, a moveable block's
// handle is an opaque value that GlobalLock turns into the address.
#pragma once

#include "wintypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_VALID_FLAGS 0x7F72
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_VALID_FLAGS 0x0F72
#define LMEM_INVALID_HANDLE 0x8000
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND LMEM_MOVEABLE
#define NONZEROLPTR LMEM_FIXED
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF

#ifndef ERROR_DISCARDED
#define ERROR_DISCARDED 157L
#endif
#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158L
#endif

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
UINT GlobalFlags(HGLOBAL hMem);
HGLOBAL GlobalHandle(LPCVOID pMem);
// NULL on success; the handle itself when it is not a valid block.
HGLOBAL GlobalFree(HGLOBAL hMem);

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T bytes, UINT flags);
LPVOID LocalLock(HLOCAL hMem);
BOOL LocalUnlock(HLOCAL hMem);
SIZE_T LocalSize(HLOCAL hMem);
UINT LocalFlags(HLOCAL hMem);
HLOCAL LocalHandle(LPCVOID pMem);
HLOCAL LocalFree(HLOCAL hMem);

// ---- private heaps (HeapCreate and friends) -----------------------------------------------
// A heap handle names a set of blocks that HeapDestroy frees at once. Blocks
// are tracked per heap, so a pointer that is not a live block of the heap is
// refused (HeapFree FALSE with ERROR_INVALID_PARAMETER, HeapSize (SIZE_T)-1)
// instead of corrupting memory. HEAP_NO_SERIALIZE is accepted: every heap
// keeps its own lock anyway. HEAP_GENERATE_EXCEPTIONS cannot raise a
// structured exception here: a failed call returns NULL as without the flag.
// A heap made with a maximum size refuses blocks once their sizes add up past
// it, and single blocks of 0x7FFF8 bytes or more, as Windows' fixed heaps do.
#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GROWABLE 0x00000002
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010
#define HEAP_CREATE_ENABLE_EXECUTE 0x00040000

HANDLE HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize);
// The process heap cannot be destroyed (FALSE, ERROR_INVALID_PARAMETER).
BOOL HeapDestroy(HANDLE hHeap);
HANDLE GetProcessHeap();
// NULL on failure, without setting the last error (as Windows).
LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
// HEAP_ZERO_MEMORY zeroes the bytes past the old size; HEAP_REALLOC_IN_PLACE_ONLY
// fails rather than move the block. On failure the old block stays valid.
LPVOID HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes);
// A NULL block is freed successfully (nothing happens).
BOOL HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);
// The size asked for, or (SIZE_T)-1 for a block that is not the heap's.
SIZE_T HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);
// TRUE when the heap (lpMem NULL) or the block is valid.
BOOL HeapValidate(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);
