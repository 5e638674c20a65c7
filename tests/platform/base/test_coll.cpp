// MFC collections: CArray index semantics, CList positions, CMap iteration and
// string keys, the typed-pointer wrappers.
#include "afxcoll.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

// Copies the elements into a vector so that whole contents can be compared at once. An empty array
// gives an empty vector.
template <class T, class A>
std::vector<T> Items(const CArray<T, A>& a)
{
    return std::vector<T>(a.GetData(), a.GetData() + a.GetSize());
}

template <class T, class A>
std::vector<T> Items(const CList<T, A>& l)
{
    std::vector<T> v;
    // GetNext returns the element at pos and moves pos on; it becomes null after the tail, which
    // ends the loop.
    for (POSITION pos = l.GetHeadPosition(); pos;)
        v.push_back(l.GetNext(pos));
    return v;
}

template <class T, class A>
void Fill(CArray<T, A>& a, std::initializer_list<T> items)
{
    // Old contents go first, so the array ends up holding exactly the listed items.
    a.RemoveAll();
    for (const T& t : items)
        a.Add(t);
}

// Expects fn to throw CInvalidArgException*, and frees it.
template <class F>
bool ThrowsInvalidArg(F fn)
{
    // MFC exceptions are thrown as pointers and the catcher must free them. The class is tested
    // before Delete because e is invalid afterwards. The result is false both when nothing is
    // thrown and when another CException arrives.
    try {
        fn();
    } catch (CException* e) {
        const bool ok = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
        e->Delete();
        return ok;
    }
    return false;
}

// Counts live instances, to catch double destruction and leaks in the
// non-trivial element paths.
struct Tracked {
    // Constructors add one and the destructor takes one away, so the value is the number of live
    // objects. A test sets it to 0 before it starts.
    static int s_nLive;
    int value;
    Tracked(int v = 0) : value(v) { ++s_nLive; }
    Tracked(const Tracked& o) : value(o.value) { ++s_nLive; }
    // Assignment creates no object, so it must leave the count alone.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --s_nLive; }
    bool operator==(const Tracked& o) const { return value == o.value; }
};
int Tracked::s_nLive = 0;

// Has no constructor, so zeroed members in new elements can only come from the array itself.
struct Plain {
    int a;
    double b;
    char name[8];
};

} // namespace

// ---- CArray -------------------------------------------------------------------------
TEST(CArray, SetSizeValueInitialisesAndShrinks)
{
    CArray<Plain> plain;
    plain.SetSize(3);
    plain[1].a = 5;
    // Growing from 3 to 10 must keep the 5 in element 1 and zero the added elements. The second
    // argument sets the growth step, not the size.
    plain.SetSize(10, 32);
    ASSERT_EQ(plain.GetSize(), 10);
    for (INT_PTR i = 0; i < 10; ++i) {
        EXPECT_EQ(plain[i].a, i == 1 ? 5 : 0) << i;
        EXPECT_EQ(plain[i].b, 0.0);
        EXPECT_EQ(plain[i].name[0], 0);
    }
    plain.SetSize(2);
    EXPECT_EQ(plain.GetSize(), 2);
    EXPECT_EQ(plain.GetUpperBound(), 1);
    EXPECT_EQ(plain[1].a, 5);
    // Regrowing over previously used storage must zero it again.
    plain[1].a = 0;
    plain.ElementAt(0).a = 1;
    plain.SetSize(4);
    EXPECT_EQ(plain[2].a, 0);
    EXPECT_EQ(plain[3].a, 0);

    CStringArray strings;
    strings.SetSize(2);
    EXPECT_TRUE(strings[0].IsEmpty());
    EXPECT_TRUE(strings[1].IsEmpty());

    // A negative size is refused by exception, and the array can still be used afterwards.
    EXPECT_TRUE(ThrowsInvalidArg([&] { plain.SetSize(-1); }));
    plain.SetSize(0);
    EXPECT_TRUE(plain.IsEmpty());
    // Size 0 also gives up the storage, so GetData returns null.
    EXPECT_EQ(plain.GetData(), nullptr);
}

TEST(CArray, SetAtGrowFillsTheGap)
{
    CArray<int, int> a;
    a.Add(7);
    // Writing index 4 of a one-element array extends it to five and value-initialises indexes 1 to
    // 3. An index already in range is simply overwritten, as the next call shows.
    a.SetAtGrow(4, 9);
    EXPECT_EQ(Items(a), (std::vector<int>{7, 0, 0, 0, 9}));
    a.SetAtGrow(1, 3);
    EXPECT_EQ(Items(a), (std::vector<int>{7, 3, 0, 0, 9}));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAtGrow(-1, 1); }));
}

// Each case starts from {1, 2, 3}. With index 5, positions 3 and 4 are padded with zeros before
// the 9 is stored, so the size becomes 6.
TEST(CArray, InsertAtCases)
{
    struct Case {
        const char* name;
        INT_PTR index;
        int value;
        INT_PTR count;
        std::vector<int> expected;
    } cases[] = {
        {"front", 0, 9, 1, {9, 1, 2, 3}},
        {"middle, several", 1, 9, 3, {1, 9, 9, 9, 2, 3}},
        {"at end", 3, 9, 2, {1, 2, 3, 9, 9}},
        {"past end pads with zero", 5, 9, 1, {1, 2, 3, 0, 0, 9}},
    };
    for (const Case& c : cases) {
        CArray<int, int> a;
        Fill(a, {1, 2, 3});
        a.InsertAt(c.index, c.value, c.count);
        EXPECT_EQ(Items(a), c.expected) << c.name;
    }

    CArray<int, int> a;
    Fill(a, {1, 2});
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(-1, 5); }));
    // A count of 0 is an error here, whereas RemoveAt accepts it. Both refused calls leave the
    // array as it was.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(0, 5, 0); }));
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2}));
}

TEST(CArray, InsertArray)
{
    CArray<int, int> a, b;
    Fill(a, {1, 2, 3});
    Fill(b, {8, 9});
    a.InsertAt(1, &b);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 8, 9, 2, 3}));
    // Shifting the tail moves elements that are still to be copied, so the source must be taken as
    // it stood: 1, 8, then all of 1, 8, 9, 2, 3, then the old tail 9, 2, 3.
    a.InsertAt(2, &a);  // itself: inserts the array as it was
    EXPECT_EQ(Items(a), (std::vector<int>{1, 8, 1, 8, 9, 2, 3, 9, 2, 3}));
}

// Covers removal at the front, in the middle and up to the end, a count of 0 that changes nothing,
// and removal of all five elements.
TEST(CArray, RemoveAtCases)
{
    struct Case {
        INT_PTR index;
        INT_PTR count;
        std::vector<int> expected;
    } cases[] = {
        {0, 1, {2, 3, 4, 5}},
        {1, 3, {1, 5}},
        {3, 2, {1, 2, 3}},
        {2, 0, {1, 2, 3, 4, 5}},
        {0, 5, {}},
    };
    for (const Case& c : cases) {
        CArray<int, int> a;
        Fill(a, {1, 2, 3, 4, 5});
        a.RemoveAt(c.index, c.count);
        EXPECT_EQ(Items(a), c.expected) << c.index << "," << c.count;
    }

    CArray<int, int> a;
    Fill(a, {1, 2, 3});
    // The whole range must lie inside the array: 2 + 2 passes the size of 3. The count defaults to
    // 1, so index 3 is refused as well, and nothing is removed in either case.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(2, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(3); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
    EXPECT_EQ(a.GetSize(), 3);
}

TEST(CArray, AddAppendCopy)
{
    CArray<int, int> a, b;
    EXPECT_EQ(a.Add(4), 0);
    EXPECT_EQ(a.Add(5), 1);
    Fill(b, {6, 7});
    // Append returns the index of the first element it added, which is the old size.
    EXPECT_EQ(a.Append(b), 2);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 6, 7}));
    // Appending an array to itself adds the four elements it had at the start, not the ones being
    // added.
    EXPECT_EQ(a.Append(a), 4);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 5, 6, 7, 4, 5, 6, 7}));

    b.Copy(a);
    EXPECT_EQ(Items(b), Items(a));
    // A copy has its own storage, so changing c[0] must not reach a.
    CArray<int, int> c(a);
    c[0] = 99;
    EXPECT_EQ(a[0], 4);
    c = b;
    EXPECT_EQ(Items(c), Items(a));
    // FreeExtra drops spare capacity only; size and values stay.
    c.FreeExtra();
    EXPECT_EQ(Items(c), Items(a));
}

TEST(CArray, BoundsAreChecked)
{
    CArray<int, int> a;
    Fill(a, {1, 2});
    // The const reference selects the const operator[], a separate overload that has to check its
    // index too.
    const CArray<int, int>& ca = a;
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a[2]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)ca[-1]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a.GetAt(5); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(2, 0); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a.ElementAt(2); }));
}

TEST(CArray, AddingOwnElementsSurvivesReallocation)
{
    CStringArray a;
    a.Add(L"a fairly long string that does not fit in a small buffer");
    a.Add(L"b");
    for (int i = 0; i < 200; ++i)
        a.Add(a[i % 2]);
    for (int i = 0; i < 200; ++i)
        a.SetAtGrow(a.GetSize(), a[0]);
    // Here the insertion itself shifts the source element, even if no reallocation takes place.
    // The size is 2 + 200 + 200 + 3 = 405.
    a.InsertAt(0, a[1], 3);
    ASSERT_EQ(a.GetSize(), 405);
    EXPECT_EQ(a[0], L"b");
    EXPECT_EQ(a[2], L"b");
    // After the shift by three, index 3 is the original first string and index 203 is the former
    // 200, which was added from a[0]; both hold the long text.
    EXPECT_EQ(a[3], a[203]);
    EXPECT_EQ(a[404], L"a fairly long string that does not fit in a small buffer");
}

TEST(CArray, NonTrivialElementsAreConstructedAndDestroyedOnce)
{
    Tracked::s_nLive = 0;
    {
        CArray<Tracked> a;
        for (int i = 0; i < 50; ++i)
            a.Add(Tracked(i));
        // Five copies of -1 go in at index 10, making 55 elements. Removing the first 20 drops 0
        // to 9, the five copies and 10 to 14, which leaves 15 to 49 in 35 slots.
        a.InsertAt(10, Tracked(-1), 5);
        a.RemoveAt(0, 20);
        a.SetSize(100);
        // Index 34 is the last surviving value; from 35 on the elements were default-constructed
        // by SetSize.
        EXPECT_EQ(a[34].value, 49);
        EXPECT_EQ(a[35].value, 0);
        a.SetSize(30);
        a.FreeExtra();
        CArray<Tracked> b(a);
        b.Append(a);
        // a was cut to 30 elements, and b holds a copy of them twice, so 30 + 60 objects are
        // alive. A skipped or repeated destructor call would change this total.
        EXPECT_EQ(Tracked::s_nLive, 90);
        EXPECT_EQ(a[0].value, 15);
        EXPECT_EQ(a[29].value, 44);
        EXPECT_EQ(b[30].value, 15);
        a.RemoveAll();
        EXPECT_EQ(Tracked::s_nLive, 60);
    }
    EXPECT_EQ(Tracked::s_nLive, 0);
}

// ---- CList --------------------------------------------------------------------------------
TEST(CList, PositionsSurviveUnrelatedChanges)
{
    CList<int, int> l;
    // Slot 0 is unused so that pos[i] belongs to the value i.
    POSITION pos[6];
    for (int i = 1; i <= 5; ++i)
        pos[i] = l.AddTail(i);

    l.RemoveAt(pos[2]);
    l.RemoveAt(pos[4]);
    l.RemoveHead();
    l.AddHead(0);
    l.InsertAfter(pos[3], 35);
    // A hundred more nodes make the list allocate further storage, yet positions saved earlier
    // must still lead to their elements.
    for (int i = 0; i < 100; ++i)
        l.AddTail(100 + i);

    EXPECT_EQ(l.GetAt(pos[3]), 3);
    POSITION p = pos[3];
    // The list now runs 0, 3, 35, 5, 100 and on, so the walk from 3 meets 35 and then 5.
    l.GetNext(p);
    EXPECT_EQ(l.GetAt(p), 35);
    l.GetNext(p);
    EXPECT_EQ(l.GetAt(p), 5);
    p = pos[3];
    l.GetPrev(p);
    EXPECT_EQ(l.GetAt(p), 0);
    l.GetPrev(p);
    // Stepping back from the head gives null. The count is 4 + 100 = 104.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(l.GetCount(), 104);
}

TEST(CList, RemoveAtWhileIterating)
{
    CList<int, int> l;
    for (int i = 0; i < 10; ++i)
        l.AddTail(i);
    POSITION pos = l.GetHeadPosition();
    while (pos) {
        // GetNext moves pos to the following node before the current one is removed. Removing the
        // node pos still refers to would leave the loop nothing valid to continue from.
        POSITION cur = pos;
        int v = l.GetNext(pos);
        if (v % 2 == 0)
            l.RemoveAt(cur);
    }
    EXPECT_EQ(Items(l), (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(l.GetHead(), 1);
    EXPECT_EQ(l.GetTail(), 9);

    // Backwards, removing all.
    pos = l.GetTailPosition();
    while (pos) {
        POSITION cur = pos;
        l.GetPrev(pos);
        l.RemoveAt(cur);
    }
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    EXPECT_EQ(l.GetTailPosition(), nullptr);
}

TEST(CList, InsertFindAndIndex)
{
    CList<int, int> l;
    l.InsertBefore(NULL, 2);  // NULL: head
    l.InsertAfter(NULL, 4);   // NULL: tail
    POSITION p2 = l.Find(2);
    // The list holds 2 and 4 at this point; 3 goes after the 2 and 1 before it.
    l.InsertAfter(p2, 3);
    l.InsertBefore(p2, 1);
    l.AddTail(2);
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3, 4, 2}));

    EXPECT_EQ(l.Find(2), p2);
    // The search starts after the given position, so passing the first match finds the next one
    // instead of the same one again.
    POSITION second = l.Find(2, p2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, l.GetTailPosition());
    EXPECT_EQ(l.Find(2, second), nullptr);
    EXPECT_EQ(l.Find(42), nullptr);

    EXPECT_EQ(l.FindIndex(0), l.GetHeadPosition());
    EXPECT_EQ(l.FindIndex(1), p2);
    EXPECT_EQ(l.GetAt(l.FindIndex(3)), 4);
    // An index out of range gives null here, while the array methods throw.
    EXPECT_EQ(l.FindIndex(5), nullptr);
    EXPECT_EQ(l.FindIndex(-1), nullptr);

    l.SetAt(p2, 20);
    EXPECT_EQ(l.RemoveHead(), 1);
    EXPECT_EQ(l.RemoveTail(), 2);
    EXPECT_EQ(Items(l), (std::vector<int>{20, 3, 4}));
}

TEST(CList, AddListsKeepOrder)
{
    CList<int, int> a, b;
    a.AddTail(1);
    a.AddTail(2);
    b.AddTail(8);
    b.AddTail(9);
    // Adding a list at the head keeps its order: 8, 9, not the 9, 8 that adding the items singly
    // at the head would give.
    a.AddHead(&b);
    EXPECT_EQ(Items(a), (std::vector<int>{8, 9, 1, 2}));
    a.AddTail(&b);
    EXPECT_EQ(Items(a), (std::vector<int>{8, 9, 1, 2, 8, 9}));
    // With itself as the source, the walk must stop at the original tail; following the nodes it
    // adds would never end.
    b.AddTail(&b);
    EXPECT_EQ(Items(b), (std::vector<int>{8, 9, 8, 9}));
    b.AddHead(&b);
    EXPECT_EQ(b.GetCount(), 8);

    CList<int, int> c(a);
    c.RemoveHead();
    EXPECT_EQ(a.GetCount(), 6);
    c = b;
    EXPECT_EQ(Items(c), Items(b));
}

// Head and tail access on an empty list and removal at a null position throw rather than touch a
// missing node.
TEST(CList, EmptyListAccessThrows)
{
    CList<int, int> l;
    EXPECT_TRUE(ThrowsInvalidArg([&] { l.RemoveHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { l.RemoveTail(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)l.GetHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { l.RemoveAt(NULL); }));
}

TEST(CList, StringListFindsByText)
{
    CStringList l;
    l.AddTail(L"alpha");
    l.AddTail(CString(L"beta"));
    l.AddHead(L"zero");
    // Built in two steps so that its buffer differs from the stored string's; the match must come
    // from the text. The comparison is case-sensitive.
    CString key(L"be");
    key += L"ta";
    POSITION pos = l.Find(key);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(l.GetAt(pos), L"beta");
    EXPECT_NE(l.Find(L"alpha"), nullptr);
    EXPECT_EQ(l.Find(L"ALPHA"), nullptr);
    EXPECT_EQ(l.GetHead(), L"zero");
}

// ---- CMap ----------------------------------------------------------------------------------
TEST(CMap, BasicOperations)
{
    CMap<int, int, int, int> m;
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    EXPECT_EQ(m[5], 0);  // added, value-initialised
    EXPECT_EQ(m.GetCount(), 1);
    m.SetAt(5, 50);
    m[-3] = 30;
    int v = 0;
    EXPECT_TRUE(m.Lookup(5, v));
    EXPECT_EQ(v, 50);
    EXPECT_FALSE(m.Lookup(6, v));
    // A failed Lookup leaves the output variable alone, so v still holds 50. Lookup also doesn't
    // add the key, unlike operator[].
    EXPECT_EQ(v, 50);
    EXPECT_TRUE(m.RemoveKey(5));
    EXPECT_FALSE(m.RemoveKey(5));
    EXPECT_EQ(m.GetSize(), 1);
    ASSERT_NE(m.PLookup(-3), nullptr);
    EXPECT_EQ(m.PLookup(-3)->value, 30);
    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_FALSE(m.Lookup(-3, v));
}

TEST(CMap, IterationVisitsEveryKeyOnceAfterRemovals)
{
    CMap<int, int, int, int> m;
    for (int i = 0; i < 1000; ++i)
        m[i] = i * 2;
    // Removes 0, 3, 6 up to 999, 334 keys in all, and leaves 666.
    for (int i = 0; i < 1000; i += 3)
        m.RemoveKey(i);

    std::map<int, int> seen;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        int key, value;
        // Fetches the entry at pos and advances pos, which becomes null after the last entry.
        m.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value, key * 2);
        // Counting the visits instead of just noting the key exposes an entry that is returned
        // twice.
        ++seen[key];
    }
    EXPECT_EQ((INT_PTR)seen.size(), m.GetCount());
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(seen.count(i), i % 3 ? 1u : 0u) << i;
    for (const auto& [key, n] : seen)
        EXPECT_EQ(n, 1) << key;

    // Same order on a second pass.
    std::vector<int> first, second;
    for (std::vector<int>* out : {&first, &second}) {
        for (pos = m.GetStartPosition(); pos;) {
            int key, value;
            m.GetNextAssoc(pos, key, value);
            out->push_back(key);
        }
    }
    EXPECT_EQ(first, second);
}

TEST(CMap, RemovingTheCurrentKeyWhileIterating)
{
    CMap<int, int, int, int> m;
    for (int i = 0; i < 100; ++i)
        m[i] = i;
    std::set<int> visited;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        int key, value;
        // pos already refers to the following entry when the loop body runs, so the entry just
        // returned can be removed without breaking the walk.
        m.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(visited.insert(key).second) << key;
        if (key % 2)
            m.RemoveKey(key);
    }
    // All 100 keys must be visited even though the 50 odd ones are removed on the way.
    EXPECT_EQ(visited.size(), 100u);
    EXPECT_EQ(m.GetCount(), 50);
    int v;
    EXPECT_TRUE(m.Lookup(42, v));
    EXPECT_FALSE(m.Lookup(43, v));
}

TEST(CMap, EntriesStayPutWhileTheTableGrows)
{
    CMap<UINT, UINT, CString, LPCTSTR> m;
    // Starting with 7 buckets forces the table to grow as the 4999 entries come in.
    m.InitHashTable(7);
    EXPECT_EQ(m.GetHashTableSize(), 7u);
    m[1] = L"one";
    // The pointer is kept across that growth. Rehashing may relink entries but must not move them,
    // or callers holding such a pointer would be left with a stale one.
    auto* pOne = m.PLookup(1);
    for (UINT i = 2; i < 5000; ++i)
        m[i].Format(L"%u", i);
    EXPECT_GT(m.GetHashTableSize(), 7u);
    EXPECT_EQ(m.PLookup(1), pOne);
    EXPECT_EQ(pOne->value, L"one");
    CString s;
    EXPECT_TRUE(m.Lookup(4321, s));
    EXPECT_EQ(s, L"4321");

    // Re-sizing a filled table keeps the entries (MFC would lose them).
    m.InitHashTable(101);
    EXPECT_EQ(m.GetCount(), 4999);
    EXPECT_TRUE(m.Lookup(17, s));
    EXPECT_EQ(s, L"17");

    // Pair iteration follows the same order as GetNextAssoc.
    INT_PTR n = 0;
    for (auto* p = m.PGetFirstAssoc(); p; p = m.PGetNextAssoc(p))
        ++n;
    EXPECT_EQ(n, m.GetCount());
}

TEST(CMap, StringKeysCompareByText)
{
    CMap<CString, LPCTSTR, int, int> m;
    m[L"600000"] = 1;
    CString key(L"600");
    key += L"000";
    int v = 0;
    EXPECT_TRUE(m.Lookup(key, v));  // different buffer, same text
    EXPECT_EQ(v, 1);
    // Finds the existing entry by its text and overwrites it, so the count stays at 1.
    m[key] = 2;
    EXPECT_EQ(m.GetCount(), 1);
    EXPECT_FALSE(m.Lookup(L"600001", v));

    CMap<CString, const CString&, double, double> byRef;
    byRef[CString(L"a")] = 1.5;
    double d = 0;
    EXPECT_TRUE(byRef.Lookup(CString(L"a"), d));
    EXPECT_EQ(d, 1.5);
    // The literal is converted to a temporary CString for the call; the lookup must go by its
    // text.
    EXPECT_EQ(byRef.PLookup(L"a")->value, 1.5);

    // Equal text must give the same hash in whatever type it arrives, narrow or wide. Hashing the
    // pointer instead would break lookups from a different buffer.
    EXPECT_EQ(HashKey<LPCTSTR>(L"abc"), HashKey<const CString&>(CString(L"abc")));
    EXPECT_EQ(HashKey<LPCSTR>("abc"), HashKey<LPCTSTR>(L"abc"));
}

TEST(CMap, StringMaps)
{
    CMapStringToString m;
    m.SetAt(L"code", L"600519");
    m[L"name"] = L"\x8d35\x5dde\x8305\x53f0";
    CString s;
    EXPECT_TRUE(m.Lookup(L"name", s));
    EXPECT_EQ(s, L"\x8d35\x5dde\x8305\x53f0");
    LPCTSTR stored = nullptr;
    // LookupKey hands back the key through a pointer instead of copying it into a CString as
    // Lookup does with the value.
    EXPECT_TRUE(m.LookupKey(L"code", stored));
    EXPECT_STREQ(stored, L"code");
    EXPECT_FALSE(m.LookupKey(L"CODE", stored));

    POSITION pos = m.GetStartPosition();
    CString k, val;
    m.GetNextAssoc(pos, k, val);
    // Expects the entry added first to be returned first, so a change in hashing or iteration
    // order would show here.
    EXPECT_EQ(k, L"code");
    EXPECT_EQ(val, L"600519");

    int x = 1;
    CMapStringToPtr ptrs;
    ptrs[L"x"] = &x;
    void* p = nullptr;
    EXPECT_TRUE(ptrs.Lookup(L"x", p));
    EXPECT_EQ(p, &x);
    // Only the map's entry goes away. The map doesn't own the pointed-to object, which is a local
    // variable here.
    EXPECT_TRUE(ptrs.RemoveKey(L"x"));
    EXPECT_TRUE(ptrs.IsEmpty());
}

TEST(CMap, CopiesAreIndependent)
{
    CMapStringToString a;
    a[L"k"] = L"v";
    CMapStringToString b(a);
    // Changing and extending b must not show in a, which keeps "v" and a single entry.
    b[L"k"] = L"w";
    b[L"k2"] = L"x";
    CString s;
    EXPECT_TRUE(a.Lookup(L"k", s));
    EXPECT_EQ(s, L"v");
    EXPECT_EQ(a.GetCount(), 1);
    a = b;
    EXPECT_EQ(a.GetCount(), 2);
}

// ---- typed pointer collections -----------------------------------------------------------
namespace {
// A small CObject whose number tells the instances apart after they pass through the pointer
// collections.
class CCollTestItem : public CObject {
public:
    explicit CCollTestItem(int n = 0) : m_n(n) {}
    int m_n;
};
} // namespace

TEST(TypedPtr, ArrayListMap)
{
    // These live on the stack and outlive no test: the collections below store just their
    // addresses and must never delete them.
    CCollTestItem one(1), two(2), three(3);

    CTypedPtrArray<CObArray, CCollTestItem*> arr;
    arr.Add(&one);
    arr.Add(&three);
    arr.InsertAt(1, &two);
    EXPECT_EQ(arr.GetSize(), 3);
    EXPECT_EQ(arr[1]->m_n, 2);
    EXPECT_EQ(arr.GetAt(2)->m_n, 3);
    // The typed operator[] has to yield a reference into the base array's storage; with a returned
    // copy this assignment would be lost.
    arr[0] = &three;
    EXPECT_EQ(arr.GetAt(0), &three);
    CTypedPtrArray<CObArray, CCollTestItem*> arr2;
    arr2.Append(arr);
    EXPECT_EQ(arr2.GetAt(1), &two);

    CTypedPtrList<CPtrList, CCollTestItem*> list;
    list.AddTail(&one);
    list.AddTail(&two);
    list.AddHead(&three);
    std::vector<int> order;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        order.push_back(list.GetNext(pos)->m_n);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(list.RemoveHead(), &three);
    EXPECT_EQ(list.GetTail()->m_n, 2);

    CTypedPtrMap<CMapStringToOb, CString, CCollTestItem*> map;
    map.SetAt(L"one", &one);
    map[L"two"] = &two;
    CCollTestItem* pItem = nullptr;
    EXPECT_TRUE(map.Lookup(L"two", pItem));
    EXPECT_EQ(pItem, &two);
    INT_PTR n = 0;
    // The map's order is not assumed: each key is checked against its own item, and n counts the
    // visits.
    for (POSITION pos = map.GetStartPosition(); pos; ++n) {
        CString key;
        map.GetNextAssoc(pos, key, pItem);
        EXPECT_EQ(key == L"one" ? 1 : 2, pItem->m_n);
    }
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(map.RemoveKey(CString(L"one")));

    CTypedPtrMap<CMapWordToPtr, WORD, CCollTestItem*> byWord;
    byWord[7] = &three;
    EXPECT_TRUE(byWord.Lookup(7, pItem));
    EXPECT_EQ(pItem, &three);
}

TEST(FixedCollections, RuntimeClassNames)
{
    CDWordArray dw;
    CByteArray by;
    CWordArray wo;
    CUIntArray ui;
    CPtrArray pa;
    CObList ol;
    CMapPtrToPtr mpp;
    CMapPtrToWord mpw;
    CMapWordToOb mwo;
    struct Case {
        const CObject* pObject;
        const char* name;
    } cases[] = {
        {&dw, "CDWordArray"}, {&by, "CByteArray"},     {&wo, "CWordArray"},      {&ui, "CUIntArray"},
        {&pa, "CPtrArray"},   {&ol, "CObList"},        {&mpp, "CMapPtrToPtr"},   {&mpw, "CMapPtrToWord"},
        {&mwo, "CMapWordToOb"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.pObject->GetRuntimeClass()->m_lpszClassName, c.name);
        // Looking a class up by name must return the very same CRuntimeClass object, so the
        // pointers are compared, not the names.
        EXPECT_EQ(CRuntimeClass::FromName(c.name), c.pObject->GetRuntimeClass());
    }

    // The largest 32-bit value shows that elements are kept unsigned and at full width.
    dw.Add(0xFFFFFFFFu);
    by.SetSize(3);
    EXPECT_EQ(dw[0], 0xFFFFFFFFu);
    EXPECT_EQ(by[2], 0);
    // The address of dw serves merely as a key; the map doesn't look at what it points to.
    mpw[&dw] = 3;
    WORD w = 0;
    EXPECT_TRUE(mpw.Lookup(&dw, w));
    EXPECT_EQ(w, 3);
}
