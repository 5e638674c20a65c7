// MFC's collection classes: CArray, CList, CMap, the typed-pointer wrappers and
// the fixed-type classes (CStringArray, CPtrList, CMapStringToPtr, ...).
//
// As in MFC:
//  - indexes out of range, and operations on an empty list that need an
//    element, throw CInvalidArgException* (MFC's release behaviour);
//  - a POSITION is a node pointer, so it stays valid while other elements are
//    added or removed;
//  - failed allocations throw CMemoryException*.
// Differences that no correct MFC program can observe:
//  - CArray moves elements with their move constructor (not memcpy) when it
//    reallocates, and grows by at least half its size when no larger grow-by
//    was set;
//  - CMap iterates in insertion order and enlarges its hash table as it fills
//    (GetHashTableSize reports the current size).
#pragma once

#include "afxobject.h"
#include "afxstr.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// An empty tag type that gives POSITION its own pointer type. Lists and maps cast their node
// pointers to and from it, and nothing reads through it as a __POSITION.
struct __POSITION {};
typedef __POSITION* POSITION;
// An all-ones pointer value, distinct from NULL, which means the end of an iteration.
// CMap::GetNextAssoc compares against it before it treats a position as an entry.
#define BEFORE_START_POSITION ((POSITION)-1L)

// ---- element helpers ---------------------------------------------------------------
// MFC programs may provide their own versions of these for their element types.
template <class TYPE>
inline void AFXAPI ConstructElements(TYPE* pElements, INT_PTR nCount)
{
    // The storage must be raw: each object is built in place without destroying what was there.
    // TYPE() value-initialises, so plain data starts as zero.
    for (INT_PTR i = 0; i < nCount; ++i)
        ::new (static_cast<void*>(pElements + i)) TYPE();
}

template <class TYPE>
inline void AFXAPI DestructElements(TYPE* pElements, INT_PTR nCount)
{
    // Ends the lifetime of the objects but leaves their memory allocated; releasing it is up to
    // the caller.
    for (INT_PTR i = 0; i < nCount; ++i)
        pElements[i].~TYPE();
}

template <class TYPE>
inline void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, INT_PTR nCount)
{
    // This assigns rather than constructs, so pDest must already hold live objects. CArray::Copy
    // and Append meet that by calling SetSize first, and those two are where a program's own
    // version takes effect.
    for (INT_PTR i = 0; i < nCount; ++i)
        pDest[i] = pSrc[i];
}

template <class TYPE>
inline void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {}

template <class TYPE>
inline void AFXAPI DumpElements(CDumpContext& dc, const TYPE* pElements, INT_PTR nCount) {}

// CList::Find and the CMap lookups decide equality here. The two types may differ: in the
// string-keyed maps a stored CString is compared with an LPCTSTR, which compares text. For a map
// key, values that compare equal must also give the same HashKey result, or lookups will miss
// them.
template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

namespace afx_coll {

inline UINT MixHash(UINT64 v)
{
    // Folding the upper half into the lower lets both halves of a 64-bit value count. For example,
    // 0x100000002 folds to 1 ^ 2 = 3. The shifts and the multiplication below then spread nearby
    // values, because CMap keeps just the remainder of the hash modulo its table size.
    UINT h = static_cast<UINT>(v ^ (v >> 32));
    h ^= h >> 16;
    h *= 0x45d9f3bu;
    h ^= h >> 16;
    return h;
}

template <class Ch>
inline UINT HashString(const Ch* p)
{
    // Each step computes h * 33 + character, with wrap-around on overflow. "AB" gives 65, then 65
    // * 33 + 66 = 2211. A null pointer hashes to 0, the same as an empty string.
    UINT h = 0;
    if (p) {
        // The cast through the unsigned character type stops characters with the top bit set from
        // being sign-extended, so the hash does not depend on whether char is signed.
        for (; *p; ++p)
            h = (h << 5) + h + static_cast<UINT>(static_cast<std::make_unsigned_t<Ch>>(*p));
    }
    return h;
}

// new that reports failure the MFC way.
template <class T, class... A>
inline T* New(A&&... args)
{
    // std::nothrow turns an allocation failure into a null pointer, which is then reported as an
    // MFC exception instead of std::bad_alloc. An exception from T's own constructor still passes
    // through, and the language frees the memory in that case.
    T* p = new (std::nothrow) T(std::forward<A>(args)...);
    if (!p)
        AfxThrowMemoryException();
    return p;
}

// Depends on T so that the static_assert in HashKey fires only when that branch is instantiated
// for a real key type, not when the template is merely parsed.
template <class T>
inline constexpr bool kDependentFalse = false;

} // namespace afx_coll

// Strings (anything that converts to a string pointer, CString included) hash
// their text; integers, enums and pointers their value. Other key types need
// their own HashKey<ARG_KEY>.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key)
{
    // References and const are stripped so that the type tests see the plain key type.
    typedef std::remove_cv_t<std::remove_reference_t<ARG_KEY>> K;
    // The order of the tests matters. Character pointers are pointers too, so the string tests
    // must come before the pointer test, or equal texts at different addresses would hash
    // differently. Floating-point keys are cut to an integer, so 1.2 and 1.9 share a hash and are
    // told apart by CompareElements. Pointers drop their low four bits, which alignment tends to
    // make equal.
    if constexpr (std::is_convertible_v<const K&, LPCWSTR>)
        return afx_coll::HashString(static_cast<LPCWSTR>(key));
    else if constexpr (std::is_convertible_v<const K&, LPCSTR>)
        return afx_coll::HashString(static_cast<LPCSTR>(key));
    else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
        return afx_coll::MixHash(static_cast<UINT64>(key));
    else if constexpr (std::is_floating_point_v<K>)
        return afx_coll::MixHash(static_cast<UINT64>(static_cast<INT64>(key)));
    else if constexpr (std::is_pointer_v<K>)
        return afx_coll::MixHash(static_cast<UINT64>(reinterpret_cast<UINT_PTR>(key) >> 4));
    else
        static_assert(afx_coll::kDependentFalse<K>, "no HashKey for this key type: define HashKey<ARG_KEY> for it");
}

// ---- CArray ---------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    // Copy transfers the elements but not the grow-by setting, so the new array starts with the
    // default growth.
    CArray(const CArray& src) : CObject() { Copy(src); }
    // The members start out empty and are exchanged with src, so src ends as a valid empty array
    // and no element is moved or copied.
    CArray(CArray&& src) noexcept : CObject() { Swap(src); }
    CArray& operator=(const CArray& src)
    {
        // Elements are assigned into the existing buffer when it is large enough. An exception
        // from an element's assignment can therefore leave a partly copied array, unlike CList and
        // CMap, which build a full copy first.
        Copy(src);
        return *this;
    }
    CArray& operator=(CArray&& src) noexcept
    {
        if (this != &src) {
            // The exchange goes through a temporary so that src ends up empty instead of holding
            // this array's former elements. Those end in old and are destroyed when it leaves the
            // scope.
            CArray old;
            old.Swap(src);
            Swap(old);
        }
        return *this;
    }
    ~CArray() override { RemoveAll(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Gives -1 for an empty array, so a loop running up to and including this bound does nothing.
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // New elements are value-initialised (zero for plain data).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        // A negative grow-by, the default, keeps the current setting.
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        // Size zero also releases the buffer, whereas shrinking to any other size keeps the
        // capacity for later growth.
        if (nNewSize == 0) {
            Destroy(0);
            Free(m_pData);
            m_pData = nullptr;
            m_nMaxSize = 0;
            return;
        }
        if (nNewSize > m_nMaxSize)
            Reserve(nNewSize);
        // m_nSize advances with each constructed element, so if a constructor throws, the count
        // covers exactly the live elements and the destructor handles them correctly.
        if (nNewSize > m_nSize) {
            for (; m_nSize < nNewSize; ++m_nSize)
                ::new (static_cast<void*>(m_pData + m_nSize)) TYPE();
        } else {
            Destroy(nNewSize);
        }
    }

    void FreeExtra()
    {
        if (m_nSize == m_nMaxSize)
            return;
        // An array emptied by RemoveAt still has its buffer. It is released here directly, which
        // gives the same null state as SetSize(0) rather than a zero-length allocation.
        if (m_nSize == 0) {
            Free(m_pData);
            m_pData = nullptr;
            m_nMaxSize = 0;
            return;
        }
        Reallocate(m_nSize);
    }

    // The grow-by setting survives, so a refilled array grows as before.
    void RemoveAll() { SetSize(0, -1); }

    // The element accessors here go through Checked, so an index equal to the size throws even
    // when the buffer has spare capacity there.
    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }

    // Null when no buffer is allocated. The pointer is valid until the next call that reallocates
    // or frees the buffer.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Sets element nIndex, growing the array (value-initialised) to reach it.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            AfxThrowInvalidArgException();
        // The test is against the capacity, not the size, because only a reallocation invalidates
        // a reference into this array. With size 3 and capacity 4, index 3 is filled in the
        // existing buffer, while index 4 takes the copying path.
        if (nIndex >= m_nMaxSize) {
            // newElement may live in this array: copy it before reallocating.
            TYPE copy = MakeCopy(newElement);
            SetSize(nIndex + 1, -1);
            m_pData[nIndex] = std::move(copy);
            return;
        }
        if (nIndex >= m_nSize)
            SetSize(nIndex + 1, -1);
        m_pData[nIndex] = newElement;
    }

    // Returns the index of the new element.
    INT_PTR Add(ARG_TYPE newElement)
    {
        const INT_PTR n = m_nSize;
        // With spare capacity nothing moves, so newElement may refer to an element of this array
        // and is used directly.
        if (n < m_nMaxSize) {
            ConstructFrom(m_pData + n, newElement);
        } else {
            // Reserve frees the old buffer, which newElement may refer to, so its value is saved
            // first.
            TYPE copy = MakeCopy(newElement);
            Reserve(n + 1);
            ::new (static_cast<void*>(m_pData + n)) TYPE(std::move(copy));
        }
        // The size is raised only after the element exists, so an exception during construction
        // leaves the visible contents unchanged.
        m_nSize = n + 1;
        return n;
    }

    // Appends src's elements; returns the index of the first one (the old size).
    INT_PTR Append(const CArray& src)
    {
        // Without the copy, SetSize would also change src.m_nSize. Appending a two-element array
        // to itself would then try to copy four elements and run past the end.
        if (this == &src) {
            CArray copy(src);
            return Append(copy);
        }
        const INT_PTR nOldSize = m_nSize;
        // The new slots are constructed before CopyElements assigns to them. With an empty src the
        // size stays the same and the old size is still returned.
        SetSize(m_nSize + src.m_nSize, -1);
        CopyElements<TYPE>(m_pData + nOldSize, src.m_pData, src.m_nSize);
        return nOldSize;
    }

    void Copy(const CArray& src)
    {
        if (this == &src)
            return;
        // The size is adjusted first so that each destination slot is a live object. An empty src
        // therefore releases this array's buffer.
        SetSize(src.m_nSize, -1);
        CopyElements<TYPE>(m_pData, src.m_pData, src.m_nSize);
    }

    // Inserts nCount copies of newElement before nIndex; an index past the end
    // first grows the array with value-initialised elements.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0)
            AfxThrowInvalidArgException();
        // OpenGap may move or reallocate the element that newElement refers to, so the value is
        // taken beforehand.
        TYPE copy = MakeCopy(newElement);
        OpenGap(nIndex, nCount);
        for (INT_PTR i = 0; i < nCount; ++i)
            m_pData[nIndex + i] = copy;
    }

    void InsertAt(INT_PTR nStartIndex, CArray* pNewArray)
    {
        if (!pNewArray || nStartIndex < 0)
            AfxThrowInvalidArgException();
        const INT_PTR n = pNewArray->m_nSize;
        // An empty source changes nothing, even when nStartIndex lies past the end; the array is
        // not grown up to it.
        if (n == 0)
            return;
        // Opening the gap would shift the elements that are about to be read, so a self-insertion
        // works from a snapshot.
        if (pNewArray == this) {
            CArray copy(*this);
            InsertAt(nStartIndex, &copy);
            return;
        }
        OpenGap(nStartIndex, n);
        for (INT_PTR i = 0; i < n; ++i)
            m_pData[nStartIndex + i] = pNewArray->m_pData[i];
    }

    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        // The element after the removed range. With size 5, RemoveAt(1, 2) gives 3, so nMove is 2,
        // elements 3 and 4 move to slots 1 and 2, and the size becomes 3. The capacity stays as it
        // was.
        const INT_PTR nUpperBound = nIndex + nCount;
        if (nIndex < 0 || nCount < 0 || nUpperBound > m_nSize)
            AfxThrowInvalidArgException();
        if (nCount == 0)
            return;
        const INT_PTR nMove = m_nSize - nUpperBound;
        // Trivially copyable types need no destructor call, so the bytes can simply slide down.
        // memmove is required because the two ranges may overlap.
        if constexpr (std::is_trivially_copyable_v<TYPE>) {
            if (nMove > 0)
                std::memmove(static_cast<void*>(m_pData + nIndex), m_pData + nUpperBound,
                             static_cast<size_t>(nMove) * sizeof(TYPE));
            m_nSize -= nCount;
        } else {
            // Moving in ascending order is correct because each destination lies below its source,
            // so no element is overwritten before it has been moved. The surplus slots at the end
            // are then destroyed.
            for (INT_PTR i = 0; i < nMove; ++i)
                m_pData[nIndex + i] = std::move(m_pData[nUpperBound + i]);
            Destroy(m_nSize - nCount);
        }
    }

protected:
    // Slots from 0 up to m_nSize hold live objects; those from m_nSize up to m_nMaxSize are raw
    // memory and must be constructed, not assigned. The pointer is null while m_nMaxSize is 0.
    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    // The smallest number of slots to add on a reallocation. Reserve uses it only when it exceeds
    // its own step.
    INT_PTR m_nGrowBy = 0;

private:
    void Swap(CArray& other) noexcept
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nMaxSize, other.m_nMaxSize);
        std::swap(m_nGrowBy, other.m_nGrowBy);
    }

    // Returns the index unchanged so that it can be used inside the subscript expression. An empty
    // array rejects any index.
    INT_PTR Checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nSize)
            AfxThrowInvalidArgException();
        return nIndex;
    }

    static TYPE MakeCopy(ARG_TYPE value)
    {
        // Some argument types can be assigned to a TYPE but not used to construct one. For those,
        // a value-initialised object is made first and then assigned. ConstructFrom makes the same
        // choice in place.
        if constexpr (std::is_constructible_v<TYPE, ARG_TYPE>) {
            return TYPE(value);
        } else {
            TYPE t{};
            t = value;
            return t;
        }
    }

    static void ConstructFrom(TYPE* p, ARG_TYPE value)
    {
        if constexpr (std::is_constructible_v<TYPE, ARG_TYPE>) {
            ::new (static_cast<void*>(p)) TYPE(value);
        } else {
            ::new (static_cast<void*>(p)) TYPE();
            *p = value;
        }
    }

    static TYPE* Allocate(INT_PTR n)
    {
        // Stops the byte count below from overflowing, which would otherwise yield a buffer
        // smaller than requested.
        if (n > static_cast<INT_PTR>(PTRDIFF_MAX / sizeof(TYPE)))
            AfxThrowMemoryException();
        void* p;
        // Types with stricter alignment than plain operator new provides need the aligned form.
        // Free tests the same condition, and the two must stay in step because aligned memory has
        // to be released by the aligned operator delete.
        if constexpr (alignof(TYPE) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            p = ::operator new(static_cast<size_t>(n) * sizeof(TYPE), std::align_val_t(alignof(TYPE)), std::nothrow);
        else
            p = ::operator new(static_cast<size_t>(n) * sizeof(TYPE), std::nothrow);
        if (!p)
            AfxThrowMemoryException();
        return static_cast<TYPE*>(p);
    }

    static void Free(TYPE* p)
    {
        if constexpr (alignof(TYPE) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(static_cast<void*>(p), std::align_val_t(alignof(TYPE)));
        else
            ::operator delete(static_cast<void*>(p));
    }

    // Destroys the elements from nNewSize on.
    void Destroy(INT_PTR nNewSize)
    {
        // nNewSize must not exceed m_nSize, since this branch just stores it. The buffer is left
        // alone in both branches.
        if constexpr (std::is_trivially_destructible_v<TYPE>) {
            m_nSize = nNewSize;
        } else {
            // Elements go from the back, and the count drops before each destructor runs, so it
            // does not include an element that is being destroyed.
            while (m_nSize > nNewSize)
                m_pData[--m_nSize].~TYPE();
        }
    }

    // Moves the elements to a buffer of nNewMax.
    void Reallocate(INT_PTR nNewMax)
    {
        // nNewMax must be at least m_nSize. Allocating first means that a failure leaves the array
        // as it was.
        TYPE* pNew = Allocate(nNewMax);
        if constexpr (std::is_trivially_copyable_v<TYPE>) {
            if (m_nSize > 0)
                std::memcpy(static_cast<void*>(pNew), m_pData, static_cast<size_t>(m_nSize) * sizeof(TYPE));
        } else {
            // Each source is destroyed as soon as it has been moved from, so the old buffer holds
            // no live objects when it is freed.
            for (INT_PTR i = 0; i < m_nSize; ++i) {
                ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
                m_pData[i].~TYPE();
            }
        }
        Free(m_pData);
        m_pData = pNew;
        m_nMaxSize = nNewMax;
    }

    // Room for at least nNewSize elements.
    void Reserve(INT_PTR nNewSize)
    {
        if (nNewSize <= m_nMaxSize)
            return;
        // The step is the largest of half the size, 4 and m_nGrowBy, which keeps the number of
        // reallocations low over many calls to Add. A full array of 10 grows to 15, an empty one
        // to 4. A request beyond that step, such as SetSize(100) on an empty array, gets exactly
        // what it asked for.
        INT_PTR nGrowBy = m_nSize / 2;
        if (nGrowBy < 4)
            nGrowBy = 4;
        if (nGrowBy < m_nGrowBy)
            nGrowBy = m_nGrowBy;
        INT_PTR nNewMax = m_nMaxSize + nGrowBy;
        if (nNewMax < nNewSize)
            nNewMax = nNewSize;
        Reallocate(nNewMax);
    }

    // Makes [nIndex, nIndex + nCount) free to assign, shifting later elements up.
    void OpenGap(INT_PTR nIndex, INT_PTR nCount)
    {
        const INT_PTR nOldSize = m_nSize;
        // Past the end there is nothing to shift. With size 3, a gap of 2 at index 5 gives size 7,
        // and slots 3 and 4 remain value-initialised.
        if (nIndex >= nOldSize) {
            SetSize(nIndex + nCount, -1);
            return;
        }
        SetSize(nOldSize + nCount, -1);
        // With size 4, a gap of 2 at index 1 gives size 6, and elements 1 to 3 land in slots 3 to
        // 5. The gap slots keep old or moved-from objects, so callers must assign to them, not
        // construct over them.
        if constexpr (std::is_trivially_copyable_v<TYPE>) {
            std::memmove(static_cast<void*>(m_pData + nIndex + nCount), m_pData + nIndex,
                         static_cast<size_t>(nOldSize - nIndex) * sizeof(TYPE));
        } else {
            // Runs downwards because each destination lies above its source; going upwards would
            // overwrite elements that have not been moved yet.
            for (INT_PTR i = nOldSize - 1; i >= nIndex; --i)
                m_pData[i + nCount] = std::move(m_pData[i]);
        }
    }
};

// ---- CList -------------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    // The constructor sets just this node's own links; LinkBefore then points the neighbours at
    // it. TYPE must be constructible from ARG_TYPE.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
        CNode(CNode* next, CNode* prev, ARG_TYPE value) : pNext(next), pPrev(prev), data(value) {}
    };

public:
    explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    CList(const CList& src) : CObject(), m_nBlockSize(src.m_nBlockSize) { AddTailCopies(src); }
    CList(CList&& src) noexcept : CObject() { Swap(src); }
    CList& operator=(const CList& src)
    {
        if (this != &src) {
            // The copy is complete before anything changes here, so an exception while copying
            // leaves this list intact. The former nodes are deleted with the temporary.
            CList copy(src);
            Swap(copy);
        }
        return *this;
    }
    CList& operator=(CList&& src) noexcept
    {
        if (this != &src) {
            // As in CArray, the temporary leaves src empty and takes this list's former nodes with
            // it.
            CList old;
            old.Swap(src);
            Swap(old);
        }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead()
    {
        CNode* pNode = NonEmpty(m_pNodeHead);
        // The value is moved out before Unlink deletes the node, which is why it is returned by
        // value.
        TYPE value(std::move(pNode->data));
        Unlink(pNode);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* pNode = NonEmpty(m_pNodeTail);
        TYPE value(std::move(pNode->data));
        Unlink(pNode);
        return value;
    }

    // On an empty list the head is null, which LinkBefore takes as the tail end; there the two
    // ends are the same place.
    POSITION AddHead(ARG_TYPE newElement) { return LinkBefore(m_pNodeHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return LinkAfter(m_pNodeTail, newElement); }

    // Adds the other list's elements, keeping their order.
    void AddHead(CList* pNewList)
    {
        if (!pNewList)
            AfxThrowInvalidArgException();
        // Counted, so that adding a list to itself terminates.
        INT_PTR n = pNewList->m_nCount;
        CNode* pNode = pNewList->m_pNodeTail;
        // Walking from the tail while adding at the head keeps the order: adding [a, b] to [x]
        // puts b first, then a, giving [a, b, x].
        for (; n > 0; --n, pNode = pNode->pPrev)
            AddHead(pNode->data);
    }
    void AddTail(CList* pNewList)
    {
        if (!pNewList)
            AfxThrowInvalidArgException();
        // The count is taken before the loop, so when a list is added to itself the nodes appended
        // on the way are not copied again.
        INT_PTR n = pNewList->m_nCount;
        CNode* pNode = pNewList->m_pNodeHead;
        for (; n > 0; --n, pNode = pNode->pNext)
            AddTail(pNode->data);
    }

    void RemoveAll()
    {
        CNode* pNode = m_pNodeHead;
        while (pNode) {
            // The link is read before the node that holds it is deleted.
            CNode* pNext = pNode->pNext;
            delete pNode;
            pNode = pNext;
        }
        m_pNodeHead = m_pNodeTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return ToPos(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPos(m_pNodeTail); }

    // Return the element at rPosition and move it to the next (previous) one,
    // NULL past the end.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = FromPos(rPosition);
        // The position advances before the element is returned, so a caller that saved the old
        // position can remove that element and carry on. A NULL position throws.
        rPosition = ToPos(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        const CNode* pNode = FromPos(rPosition);
        rPosition = ToPos(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = FromPos(rPosition);
        rPosition = ToPos(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        const CNode* pNode = FromPos(rPosition);
        rPosition = ToPos(pNode->pPrev);
        return pNode->data;
    }

    TYPE& GetAt(POSITION position) { return FromPos(position)->data; }
    const TYPE& GetAt(POSITION position) const { return FromPos(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { FromPos(pos)->data = newElement; }
    // Invalidates this position only; those of other elements remain usable.
    void RemoveAt(POSITION position) { Unlink(FromPos(position)); }

    // A NULL position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        return position ? LinkBefore(FromPos(position), newElement) : AddHead(newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        return position ? LinkAfter(FromPos(position), newElement) : AddTail(newElement);
    }

    // The first element after startAfter (from the head when NULL) equal to searchValue.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const
    {
        // The search starts after the given node, so passing the previous result finds the next
        // match. In [1, 2, 1], Find(1) gives the first element, and repeating it with that
        // position gives the third.
        const CNode* pNode = startAfter ? FromPos(startAfter)->pNext : m_pNodeHead;
        for (; pNode; pNode = pNode->pNext) {
            if (CompareElements<TYPE>(&pNode->data, &searchValue))
                return ToPos(pNode);
        }
        return NULL;
    }

    // The position of element nIndex, NULL when out of range.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return NULL;
        // Walks from the head, so the cost grows with nIndex. Prefer GetNext for visiting a whole
        // list.
        const CNode* pNode = m_pNodeHead;
        while (nIndex-- > 0)
            pNode = pNode->pNext;
        return ToPos(pNode);
    }

protected:
    // Head and tail are both null exactly when the count is 0. The first node has no pPrev and the
    // last has no pNext.
    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize = 10;  // MFC's allocation granularity; nodes are allocated singly here

private:
    static POSITION ToPos(const CNode* pNode) { return reinterpret_cast<POSITION>(const_cast<CNode*>(pNode)); }
    // Only NULL is detected. The position must belong to a node still in this list, because Unlink
    // and LinkBefore update this object's ends and count.
    static CNode* FromPos(POSITION pos)
    {
        if (!pos)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(pos);
    }
    static CNode* NonEmpty(CNode* pNode)
    {
        if (!pNode)
            AfxThrowInvalidArgException();
        return pNode;
    }

    // Nodes stay where they are in memory, so a position remains valid but belongs to the other
    // list afterwards.
    void Swap(CList& other) noexcept
    {
        std::swap(m_pNodeHead, other.m_pNodeHead);
        std::swap(m_pNodeTail, other.m_pNodeTail);
        std::swap(m_nCount, other.m_nCount);
        std::swap(m_nBlockSize, other.m_nBlockSize);
    }

    void AddTailCopies(const CList& src)
    {
        for (const CNode* pNode = src.m_pNodeHead; pNode; pNode = pNode->pNext)
            LinkAfter(m_pNodeTail, pNode->data);
    }

    // pNext == NULL links at the tail.
    POSITION LinkBefore(CNode* pNext, ARG_TYPE value)
    {
        // Both ends of the list and the middle are handled by one routine: where a neighbour is
        // missing, the head or tail pointer is updated in its place.
        CNode* pPrev = pNext ? pNext->pPrev : m_pNodeTail;
        // The node is created before any link changes, so a failure leaves the list intact. The
        // value may refer to an element of this list, since existing nodes do not move.
        CNode* pNode = afx_coll::New<CNode>(pNext, pPrev, value);
        (pPrev ? pPrev->pNext : m_pNodeHead) = pNode;
        (pNext ? pNext->pPrev : m_pNodeTail) = pNode;
        ++m_nCount;
        return ToPos(pNode);
    }
    // pPrev == NULL links at the head.
    POSITION LinkAfter(CNode* pPrev, ARG_TYPE value)
    {
        // After the tail, pNext is null, so LinkBefore links at the tail. With a null pPrev the
        // new node goes before the current head.
        return LinkBefore(pPrev ? pPrev->pNext : m_pNodeHead, value);
    }

    // The neighbours, or the list's ends, are joined past the node before it is deleted. The
    // caller must not use the node afterwards.
    void Unlink(CNode* pNode)
    {
        (pNode->pPrev ? pNode->pPrev->pNext : m_pNodeHead) = pNode->pNext;
        (pNode->pNext ? pNode->pNext->pPrev : m_pNodeTail) = pNode->pPrev;
        --m_nCount;
        delete pNode;
    }
};

// ---- CMap ---------------------------------------------------------------------------------
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    // The argument types, for CTypedPtrMap.
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    // The key is const because changing it would leave the entry in the bucket of its old hash.
    // The protected constructor means pairs come into being as part of a CAssoc, which the casts
    // in PGetNextAssoc rely on.
    class CPair {
    public:
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    // Each entry is in two chains at once: a single-linked one for its bucket and a double-linked
    // one for the whole map. Adding or removing an entry must update both.
    class CAssoc : public CPair {
    public:
        explicit CAssoc(ARG_KEY keyval) : CPair(keyval) {}
        CAssoc* pNext = nullptr;      // in the hash bucket
        // The full hash, not the bucket number. Rehash can place the entry again without calling
        // HashKey, and searches compare it first to skip most key comparisons.
        UINT nHashValue = 0;
        CAssoc* pListPrev = nullptr;  // in insertion order, which iteration follows
        CAssoc* pListNext = nullptr;
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    CMap(const CMap& src) : CObject(), m_nHashTableSize(src.m_nHashTableSize), m_nBlockSize(src.m_nBlockSize)
    {
        // The table size is taken over, but the table itself is allocated when the first entry is
        // added.
        CopyAssocs(src);
    }
    CMap(CMap&& src) noexcept : CObject() { Swap(src); }
    CMap& operator=(const CMap& src)
    {
        if (this != &src) {
            CMap copy(src);
            Swap(copy);
        }
        return *this;
    }
    CMap& operator=(CMap&& src) noexcept
    {
        if (this != &src) {
            CMap old;
            old.Swap(src);
            Swap(old);
        }
        return *this;
    }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* pAssoc = Find(key);
        if (!pAssoc)
            return FALSE;
        // Written only on a match; a failed lookup leaves the caller's variable untouched.
        rValue = pAssoc->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const { return Find(key); }
    CPair* PLookup(ARG_KEY key) { return Find(key); }

    // The value for key, added (value-initialised) when missing.
    VALUE& operator[](ARG_KEY key)
    {
        // Find hands back the hash it computed, so a missing key is not hashed a second time for
        // the insertion.
        UINT nHashValue;
        if (CAssoc* pAssoc = Find(key, &nHashValue))
            return pAssoc->value;
        return NewAssoc(key, nHashValue)->value;
    }
    // Overwriting an existing key keeps its place in the iteration order. A new key gets a
    // value-initialised entry that is then assigned.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (!m_pHashTable)
            return FALSE;
        const UINT nHashValue = HashKey<ARG_KEY>(key);
        // Points at the link that leads to the current entry, at first the bucket slot itself.
        // Removing the first entry of a chain therefore needs no special case.
        CAssoc** ppPrev = &m_pHashTable[nHashValue % m_nHashTableSize];
        for (CAssoc* pAssoc = *ppPrev; pAssoc; ppPrev = &pAssoc->pNext, pAssoc = pAssoc->pNext) {
            if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key)) {
                *ppPrev = pAssoc->pNext;
                (pAssoc->pListPrev ? pAssoc->pListPrev->pListNext : m_pHead) = pAssoc->pListNext;
                (pAssoc->pListNext ? pAssoc->pListNext->pListPrev : m_pTail) = pAssoc->pListPrev;
                --m_nCount;
                // The entry is deleted last, after it has left both chains. Positions and pairs
                // that refer to it are invalid from here on.
                delete pAssoc;
                return TRUE;
            }
        }
        return FALSE;
    }

    void RemoveAll()
    {
        // Entries are freed along the insertion list, so empty buckets are not visited.
        // m_nHashTableSize is kept, and the next insertion allocates a table of that size.
        CAssoc* pAssoc = m_pHead;
        while (pAssoc) {
            CAssoc* pNext = pAssoc->pListNext;
            delete pAssoc;
            pAssoc = pNext;
        }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    // BEFORE_START_POSITION, or NULL when empty; the first GetNextAssoc call
    // resolves it, so removing entries before iterating is safe.
    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }

    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        const CAssoc* pAssoc = reinterpret_cast<const CAssoc*>(rNextPosition);
        // Other positions name the entry to return next, which is why the sentinel has to be
        // replaced by the head first.
        if (rNextPosition == BEFORE_START_POSITION)
            pAssoc = m_pHead;
        if (!pAssoc)
            AfxThrowInvalidArgException();
        // The position moves on before the values are copied and becomes NULL after the last
        // entry. The entry just returned may then be removed, but the one the position now names
        // must stay until it has been visited.
        rNextPosition = reinterpret_cast<POSITION>(pAssoc->pListNext);
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }

    const CPair* PGetFirstAssoc() const { return m_pHead; }
    CPair* PGetFirstAssoc() { return m_pHead; }
    const CPair* PGetNextAssoc(const CPair* pAssoc) const
    {
        // NULL means start from the head, and NULL is also returned after the last entry. A loop
        // must stop there, or passing the result back in would begin again.
        return pAssoc ? static_cast<const CAssoc*>(pAssoc)->pListNext : m_pHead;
    }
    CPair* PGetNextAssoc(const CPair* pAssoc)
    {
        return pAssoc ? static_cast<const CAssoc*>(pAssoc)->pListNext : m_pHead;
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }

    // Entries already present are kept (MFC requires an empty map here).
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        // Hashes are reduced modulo the table size, so it must not be zero.
        if (hashSize == 0)
            hashSize = 1;
        // With entries present a table is needed at once, so bAllocNow has no effect here.
        if (m_nCount > 0) {
            Rehash(hashSize);
            return;
        }
        delete[] m_pHashTable;
        // Cleared before the new allocation, so if that throws, the map is still a valid empty one
        // without a table.
        m_pHashTable = nullptr;
        m_nHashTableSize = hashSize;
        if (bAllocNow)
            m_pHashTable = NewTable(hashSize);
    }

protected:
    // Null until it is needed. Searches and removals test for that, and NewAssoc allocates it.
    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    CAssoc* m_pHead = nullptr;
    CAssoc* m_pTail = nullptr;
    INT_PTR m_nBlockSize = 10;  // MFC's allocation granularity; entries are allocated singly here

private:
    static CAssoc** NewTable(UINT nSize)
    {
        // The trailing parentheses zero the slots, so each bucket starts as an empty chain.
        CAssoc** p = new (std::nothrow) CAssoc*[nSize]();
        if (!p)
            AfxThrowMemoryException();
        return p;
    }

    CAssoc* Find(ARG_KEY key, UINT* pnHashValue = nullptr) const
    {
        const UINT nHashValue = HashKey<ARG_KEY>(key);
        // Stored before the table is tested, so that operator[] receives the hash even when the
        // map has no table yet.
        if (pnHashValue)
            *pnHashValue = nHashValue;
        if (!m_pHashTable)
            return nullptr;
        for (CAssoc* pAssoc = m_pHashTable[nHashValue % m_nHashTableSize]; pAssoc; pAssoc = pAssoc->pNext) {
            if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key))
                return pAssoc;
        }
        return nullptr;
    }

    CAssoc* NewAssoc(ARG_KEY key, UINT nHashValue)
    {
        // A table reaching two entries per bucket is enlarged before the new entry is placed, as
        // its bucket depends on the size. From 17 buckets, the 35th entry triggers growth to 35,
        // and the 71st to 71. The upper limit keeps the doubled size within a UINT.
        if (!m_pHashTable)
            m_pHashTable = NewTable(m_nHashTableSize);
        else if (static_cast<UINT64>(m_nCount) >= 2ull * m_nHashTableSize && m_nHashTableSize < 0x40000000u)
            Rehash(m_nHashTableSize * 2 + 1);
        // The key must not be in the map already, since no check is made here. Allocating before
        // linking keeps both chains intact if it fails.
        CAssoc* pAssoc = afx_coll::New<CAssoc>(key);
        pAssoc->nHashValue = nHashValue;
        CAssoc*& rBucket = m_pHashTable[nHashValue % m_nHashTableSize];
        // The new entry goes to the front of its bucket but to the end of the insertion list.
        pAssoc->pNext = rBucket;
        rBucket = pAssoc;
        pAssoc->pListPrev = m_pTail;
        (m_pTail ? m_pTail->pListNext : m_pHead) = pAssoc;
        m_pTail = pAssoc;
        ++m_nCount;
        return pAssoc;
    }

    void Rehash(UINT nNewSize)
    {
        CAssoc** pNewTable = NewTable(nNewSize);
        // The walk follows the insertion list, so pNext can be overwritten on the way. Entries are
        // relinked and not moved, so pairs, value references and positions stay valid.
        for (CAssoc* pAssoc = m_pHead; pAssoc; pAssoc = pAssoc->pListNext) {
            CAssoc*& rBucket = pNewTable[pAssoc->nHashValue % nNewSize];
            pAssoc->pNext = rBucket;
            rBucket = pAssoc;
        }
        delete[] m_pHashTable;
        m_pHashTable = pNewTable;
        m_nHashTableSize = nNewSize;
    }

    void CopyAssocs(const CMap& src)
    {
        // Keys in src are already unique, so the entries are added without a search, and their
        // stored hashes are reused. Following src's list keeps the same iteration order.
        for (const CAssoc* p = src.m_pHead; p; p = p->pListNext)
            NewAssoc(p->key, p->nHashValue)->value = p->value;
    }

    void Swap(CMap& other) noexcept
    {
        std::swap(m_pHashTable, other.m_pHashTable);
        std::swap(m_nHashTableSize, other.m_nHashTableSize);
        std::swap(m_nCount, other.m_nCount);
        std::swap(m_pHead, other.m_pHead);
        std::swap(m_pTail, other.m_pTail);
        std::swap(m_nBlockSize, other.m_nBlockSize);
    }
};

// ---- typed pointer collections ---------------------------------------------------------
// BASE_CLASS is CPtrArray or CObArray; TYPE the pointer type stored.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // The reference cast reuses the stored pointer's slot as a TYPE, with no pointer adjustment.
    // With a CObject base, the CObject part must therefore lie at the start of the pointed-to
    // object.
    TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    // The base overload taking an array is chosen over the one taking a single pointer, because
    // the conversion to the nearer base class ranks higher.
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return (TYPE&)BASE_CLASS::operator[](nIndex); }
    const TYPE* GetData() const { return (const TYPE*)BASE_CLASS::GetData(); }
    TYPE* GetData() { return (TYPE*)BASE_CLASS::GetData(); }
};

// BASE_CLASS is CPtrList or CObList.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // The non-const form returns the slot itself, so assigning through it replaces the stored
    // pointer; the const form returns a converted copy.
    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
};

// BASE_CLASS is one of the CMap... classes; KEY and VALUE the typed key and pointer.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // Lookup and GetNextAssoc go through base-typed temporaries rather than
    // reinterpreting the caller's variables.
    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const
    {
        typename BASE_CLASS::BASE_VALUE value;
        // On a miss the caller's rValue is left unchanged.
        if (!BASE_CLASS::Lookup(key, value))
            return FALSE;
        rValue = (VALUE)value;
        return TRUE;
    }
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        typename BASE_CLASS::BASE_VALUE value;
        // When the key types match, the caller's variable is filled directly. Otherwise the key is
        // read in its stored type and converted.
        if constexpr (std::is_same_v<KEY, typename BASE_CLASS::BASE_KEY>) {
            BASE_CLASS::GetNextAssoc(rPosition, rKey, value);
        } else {
            typename BASE_CLASS::BASE_KEY key;
            BASE_CLASS::GetNextAssoc(rPosition, key, value);
            rKey = (KEY)key;
        }
        rValue = (VALUE)value;
    }
};

// ---- fixed-type collections -----------------------------------------------------------------
// CObject-derived, with runtime classes named as in MFC.
#define AFX_COLL_CLASS(class_name, base) \
    class class_name : public base { \
        DECLARE_DYNCREATE(class_name) \
        using base::base; \
    }

// Each names its base through a typedef so the macro sees one argument.
typedef CArray<CObject*, CObject*> CObArray_Base;
// Pointer collections hold bare pointers: new slots are null, and removing an element or
// destroying the collection does not delete the object it points to.
typedef CArray<void*, void*> CPtrArray_Base;
typedef CArray<CString, const CString&> CStringArray_Base;
typedef CArray<BYTE, BYTE> CByteArray_Base;
typedef CArray<WORD, WORD> CWordArray_Base;
typedef CArray<DWORD, DWORD> CDWordArray_Base;
typedef CArray<UINT, UINT> CUIntArray_Base;
typedef CList<CObject*, CObject*> CObList_Base;
typedef CList<void*, void*> CPtrList_Base;
typedef CList<CString, const CString&> CStringList_Base;
// Keys are hashed and compared as addresses, so two pointers match only if they are equal,
// whatever they point to.
typedef CMap<void*, void*, void*, void*> CMapPtrToPtr_Base;
typedef CMap<void*, void*, WORD, WORD> CMapPtrToWord_Base;
typedef CMap<WORD, WORD, void*, void*> CMapWordToPtr_Base;
typedef CMap<WORD, WORD, CObject*, CObject*> CMapWordToOb_Base;

// The macro inherits the base's constructors, so block sizes can still be passed.
// DECLARE_DYNCREATE declares the runtime class support, which needs a matching IMPLEMENT_DYNCREATE
// in one source file.
AFX_COLL_CLASS(CObArray, CObArray_Base);
AFX_COLL_CLASS(CPtrArray, CPtrArray_Base);
AFX_COLL_CLASS(CStringArray, CStringArray_Base);
AFX_COLL_CLASS(CByteArray, CByteArray_Base);
AFX_COLL_CLASS(CWordArray, CWordArray_Base);
AFX_COLL_CLASS(CDWordArray, CDWordArray_Base);
AFX_COLL_CLASS(CUIntArray, CUIntArray_Base);
AFX_COLL_CLASS(CObList, CObList_Base);
AFX_COLL_CLASS(CPtrList, CPtrList_Base);
AFX_COLL_CLASS(CStringList, CStringList_Base);
AFX_COLL_CLASS(CMapPtrToPtr, CMapPtrToPtr_Base);
AFX_COLL_CLASS(CMapPtrToWord, CMapPtrToWord_Base);
AFX_COLL_CLASS(CMapWordToPtr, CMapWordToPtr_Base);
AFX_COLL_CLASS(CMapWordToOb, CMapWordToOb_Base);

// String-keyed maps take keys as LPCTSTR (no temporary CString per lookup)
// and can return the stored key.
template <class VALUE, class ARG_VALUE>
class CMapStringTo : public CMap<CString, LPCTSTR, VALUE, ARG_VALUE> {
public:
    using CMap<CString, LPCTSTR, VALUE, ARG_VALUE>::CMap;

    BOOL LookupKey(LPCTSTR key, LPCTSTR& rKey) const
    {
        const auto* pPair = this->PLookup(key);
        if (!pPair)
            return FALSE;
        // The result points into the stored key's text, so it is valid only while that entry stays
        // in the map. On a miss rKey is left unchanged.
        rKey = pPair->key;
        return TRUE;
    }
};

typedef CMapStringTo<void*, void*> CMapStringToPtr_Base;
typedef CMapStringTo<CObject*, CObject*> CMapStringToOb_Base;
// Values arrive as LPCTSTR but are stored as CString, so the map keeps its own text and Lookup
// fills a CString.
typedef CMapStringTo<CString, LPCTSTR> CMapStringToString_Base;

AFX_COLL_CLASS(CMapStringToPtr, CMapStringToPtr_Base);
AFX_COLL_CLASS(CMapStringToOb, CMapStringToOb_Base);
AFX_COLL_CLASS(CMapStringToString, CMapStringToString_Base);

#undef AFX_COLL_CLASS
