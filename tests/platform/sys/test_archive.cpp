// CArchive over CMemFile and CFile: MFC's bytes for numbers, strings, counts,
// classes and objects (new, repeated, null, cyclic), schemas, and the
// archive exceptions for data that does not load.
#include "afxfile.h"

#include "test_file_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Runs store on a fresh storing archive over memory and returns exactly the bytes that reached the
// file, so a test can compare them with literal bytes or pass them on to Loaded.
Bytes Stored(const std::function<void(CArchive&)>& store)
{
    CMemFile f;
    {
        // The inner scope ends the archive before f is measured. Values may still sit in the
        // archive's buffer until Close, so taking the length earlier could miss them.
        CArchive ar(&f, CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes out(size_t(f.GetLength()));
    // Storing left the file position at the end, so without this the read would find nothing.
    f.SeekToBegin();
    f.Read(out.data(), UINT(out.size()));
    return out;
}

// Loads from the bytes; returns the archive exception's cause, or -1.
int Loaded(const Bytes& bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile f;
    f.Write(bytes.data(), UINT(bytes.size()));
    // Write moved the position past the data; the archive has to start at byte 0.
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    // CArchiveException is the one type handled here. Another exception leaves the function and
    // fails the test in gtest.
    try {
        load(ar);
    } catch (CArchiveException* e) {
        // Delete ends the life of the exception object, so the cause is copied first.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    // This says that load returned, not that it read the right values. Callers capture what was
    // loaded and check it themselves.
    return -1;
}

// An element such as {6} picks the vector's initializer-list constructor, so it is one byte of
// value 6 and not six zero bytes. That lets callers mix literal bytes with the results of Ascii
// and other helpers.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The terminating zero is left out, because the class names and narrow strings in these archives
// carry a length in front instead.
Bytes Ascii(const char* s)
{
    return Bytes(s, s + std::strlen(s));
}

// ---- serial classes ---------------------------------------------------------------------------------
class CQuoteNode : public CObject {
    // The macro also declares the operator>> for CQuoteNode*, which Serialize uses for m_next and
    // the tests use for typed loads.
    DECLARE_SERIAL(CQuoteNode)
public:
    CString m_name;
    int m_price = 0;
    // Not owned: the class has no destructor that follows the link, so nodes may form a cycle and
    // whoever loads them deletes them one by one.
    CQuoteNode* m_next = nullptr;
    // Both branches must handle the fields in the same order, since nothing in the data names a
    // field. A changed order would read the bytes of one field as another.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name << m_price;
            // Recurses into Serialize when m_next is an object the archive has not seen yet. For
            // null or a known object it writes a two-byte tag instead, and this is what ends the
            // recursion in a cycle.
            ar.WriteObject(m_next);
        } else {
            ar >> m_name >> m_price >> m_next;
        }
    }
};
// Without VERSIONABLE_SCHEMA, loading accepts schema 1 and nothing else; the failure table below
// patches the number to 7 to show this.
IMPLEMENT_SERIAL(CQuoteNode, CObject, 1)

// A later version that still reads schema 1 (without the volume).
class CQuoteBar : public CObject {
    DECLARE_SERIAL(CQuoteBar)
public:
    int m_close = 0;
    // The default -1 stays in place when schema 1 is loaded, so a test can tell "not in the data"
    // from a stored volume.
    int m_volume = -1;
    UINT m_loadedSchema = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_close << m_volume;
            return;
        }
        // MFC lets Serialize ask for the schema once per object, so the value is kept in a member
        // and used for the decision below.
        m_loadedSchema = ar.GetObjectSchema();
        ar >> m_close;
        // Schema 1 data ends after m_close. Reading a volume from it would take four bytes that
        // belong to whatever follows the object, or run into the end of the data.
        if (m_loadedSchema >= 2)
            ar >> m_volume;
    }
};
// The flag makes the loader hand an object of another schema to Serialize rather than raise
// badSchema. Serialize then has to cope with the older layout.
IMPLEMENT_SERIAL(CQuoteBar, CObject, VERSIONABLE_SCHEMA | 2)

class CPlainObject : public CObject {
    // DECLARE_DYNAMIC gives run-time type information but no schema or way to create the object
    // from an archive, so IsSerializable is false for this class.
    DECLARE_DYNAMIC(CPlainObject)
};
IMPLEMENT_DYNAMIC(CPlainObject, CObject)

} // namespace

TEST(Archive, NumbersAreStoredAsOnWindows)
{
    // Values are little-endian at their Windows width. For example -0x01020304 is 0xFEFDFCFC in
    // two's complement and is stored as FC FC FD FE. A wchar_t takes two bytes even where the
    // compiler's type has four, so 0x1F600 is stored as the replacement character 0xFFFD and loads
    // back as that.
    struct Case {
        const char* what;
        std::function<void(CArchive&)> store;
        Bytes bytes;
        std::function<bool(CArchive&)> loadsBack;
    } cases[] = {
        {"BYTE", [](CArchive& a) { a << BYTE(0x9A); }, {0x9A},
         [](CArchive& a) { BYTE v; a >> v; return v == 0x9A; }},
        {"char", [](CArchive& a) { a << 'q'; }, {'q'}, [](CArchive& a) { char v; a >> v; return v == 'q'; }},
        {"bool, one byte", [](CArchive& a) { a << true << false; }, {1, 0},
         [](CArchive& a) { bool t, f; a >> t >> f; return t && !f; }},
        {"short", [](CArchive& a) { a << short(-2); }, {0xFE, 0xFF},
         [](CArchive& a) { short v; a >> v; return v == -2; }},
        {"WORD", [](CArchive& a) { a << WORD(0x1234); }, {0x34, 0x12},
         [](CArchive& a) { WORD v; a >> v; return v == 0x1234; }},
        {"wchar_t, one UTF-16 unit", [](CArchive& a) { a << L'中'; }, {0x2D, 0x4E},
         [](CArchive& a) { wchar_t v; a >> v; return v == L'中'; }},
        {"wchar_t beyond the BMP does not fit", [](CArchive& a) { a << wchar_t(0x1F600); }, {0xFD, 0xFF},
         [](CArchive& a) { wchar_t v; a >> v; return v == 0xFFFD; }},
        {"int (LONG)", [](CArchive& a) { a << int(-0x01020304); }, {0xFC, 0xFC, 0xFD, 0xFE},
         [](CArchive& a) { int v; a >> v; return v == -0x01020304; }},
        {"DWORD", [](CArchive& a) { a << DWORD(0xA1B2C3D4); }, {0xD4, 0xC3, 0xB2, 0xA1},
         [](CArchive& a) { DWORD v; a >> v; return v == 0xA1B2C3D4; }},
        {"float", [](CArchive& a) { a << 1.5f; }, {0x00, 0x00, 0xC0, 0x3F},
         [](CArchive& a) { float v; a >> v; return v == 1.5f; }},
        {"double", [](CArchive& a) { a << -2.0; }, {0, 0, 0, 0, 0, 0, 0x00, 0xC0},
         [](CArchive& a) { double v; a >> v; return v == -2.0; }},
        {"LONGLONG", [](CArchive& a) { a << LONGLONG(-1); }, Bytes(8, 0xFF),
         [](CArchive& a) { LONGLONG v; a >> v; return v == -1; }},
        {"ULONGLONG", [](CArchive& a) { a << ULONGLONG(0x0102030405060708ULL); }, {8, 7, 6, 5, 4, 3, 2, 1},
         [](CArchive& a) { ULONGLONG v; a >> v; return v == 0x0102030405060708ULL; }},
    };
    for (const Case& c : cases) {
        Bytes b = Stored(c.store);
        EXPECT_EQ(b, c.bytes) << c.what;
        // Loaded returns just the exception cause, so the comparison made by loadsBack comes out
        // through this captured flag.
        bool ok = false;
        EXPECT_EQ(Loaded(b, [&](CArchive& a) { ok = c.loadsBack(a); }), -1) << c.what;
        EXPECT_TRUE(ok) << c.what;
        // One byte short: the end of the data.
        Bytes cut(b.begin(), b.end() - 1);
        // For the one-byte types the cut leaves no data at all. For the two bools the first still
        // loads and the second raises the exception.
        EXPECT_EQ(Loaded(cut, [&](CArchive& a) { c.loadsBack(a); }), int(CArchiveException::endOfFile)) << c.what;
    }
}

TEST(Archive, StringsCarryMfcLengthPrefixes)
{
    // The first three bytes, FF FE FF, mark UTF-16 text, and the length in units follows. Up to
    // 254 it is one byte. Then FF announces a word, and a word FFFF announces a double word. The
    // value 0xFFFE cannot be a word length, because that word is the UTF-16 marker, so a string of
    // 0xFFFE units already needs the double word: FF, FF FF, FE FF 00 00.
    struct Case {
        const char* what;
        CString text;
        Bytes prefix;  // the bytes before the UTF-16 units
    } cases[] = {
        {"empty", L"", {0xFF, 0xFE, 0xFF, 0x00}},
        {"short", L"沪A", {0xFF, 0xFE, 0xFF, 0x02}},
        {"254 units: a byte", CString(L'x', 254), {0xFF, 0xFE, 0xFF, 0xFE}},
        {"255 units: a word", CString(L'x', 255), {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {"0xFFFD units: still a word", CString(L'y', 0xFFFD), {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {"0xFFFE units: a double word", CString(L'z', 0xFFFE),
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"a character beyond the BMP is two units", CString(L"\U0001F600"), {0xFF, 0xFE, 0xFF, 0x02}},
    };
    for (const Case& c : cases) {
        Bytes b = Stored([&](CArchive& a) { a << c.text; });
        ASSERT_GE(b.size(), c.prefix.size()) << c.what;
        EXPECT_EQ(Bytes(b.begin(), b.begin() + long(c.prefix.size())), c.prefix) << c.what;
        // What follows the prefix must be whole two-byte units; an odd rest would mean a wrong
        // prefix size or a stray byte. The content is checked by loading it back.
        EXPECT_EQ((b.size() - c.prefix.size()) % 2, 0u) << c.what;
        CString back;
        EXPECT_EQ(Loaded(b, [&](CArchive& a) { a >> back; }), -1) << c.what;
        EXPECT_TRUE(back == c.text) << c.what;
    }
    // The units themselves, little-endian UTF-16.
    EXPECT_EQ(Stored([](CArchive& a) { a << CString(L"沪A"); }), (Bytes{0xFF, 0xFE, 0xFF, 0x02, 0xAA, 0x6C, 0x41, 0x00}));

    // One-byte strings: CStringA as it is; a CString reads them as GBK, as the
    // Windows program stored its narrow strings.
    EXPECT_EQ(Stored([](CArchive& a) { a << CStringA("600000"); }), Concat({{6}, Ascii("600000")}));
    // The same bytes are loaded into both string types. D6 D0 CE C4 becomes two characters in the
    // CString but stays four bytes in the CStringA, while the UTF-16 unit 4E2D becomes the three
    // UTF-8 bytes E4 B8 AD in the CStringA.
    struct Narrow {
        const char* what;
        Bytes bytes;
        CString wide;
        CStringA narrow;
    } narrow[] = {
        {"ASCII", Concat({{3}, Ascii("abc")}), L"abc", "abc"},
        {"GBK text into a CString", {0x04, 0xD6, 0xD0, 0xCE, 0xC4}, L"中文", "\xD6\xD0\xCE\xC4"},
        {"Unicode form into a CStringA becomes UTF-8", {0xFF, 0xFE, 0xFF, 0x01, 0x2D, 0x4E}, L"中", "\xE4\xB8\xAD"},
    };
    for (const Narrow& n : narrow) {
        CString w;
        CStringA a;
        EXPECT_EQ(Loaded(n.bytes, [&](CArchive& ar) { ar >> w; }), -1) << n.what;
        EXPECT_EQ(Loaded(n.bytes, [&](CArchive& ar) { ar >> a; }), -1) << n.what;
        EXPECT_TRUE(w == n.wide) << n.what;
        EXPECT_TRUE(a == n.narrow) << n.what;
    }
    // A length past the data is the end of the file, not an allocation of it.
    CString s;
    // The length escapes from byte to word to double word to eight bytes: 1 + 2 + 4 bytes of FF,
    // then FF seven times and 7F, which is 0x7FFFFFFFFFFFFFFF. One byte of text is left, so the
    // load must fail by running out of data.
    EXPECT_EQ(Loaded({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
                     [&](CArchive& a) { a >> s; }),
              int(CArchiveException::endOfFile));

    // Lines of text.
    Bytes lines = Stored([](CArchive& a) {
        // WriteString puts out the characters without a length and adds no line end, so the
        // strings bring their own. Two kinds of line end and a last line with none are covered.
        a.WriteString(L"第一行\r\n");
        a.WriteString(L"second\n");
        a.WriteString(L"last");
    });
    EXPECT_EQ(Loaded(lines, [](CArchive& a) {
                  CString l;
                  EXPECT_TRUE(a.ReadString(l));
                  EXPECT_TRUE(l == L"第一行");
                  EXPECT_TRUE(a.ReadString(l));
                  EXPECT_TRUE(l == L"second");
                  EXPECT_TRUE(a.ReadString(l));
                  EXPECT_TRUE(l == L"last");
                  // The end of the text shows as FALSE and not as an exception, which is why the
                  // whole load is still expected to return -1.
                  EXPECT_FALSE(a.ReadString(l));
              }),
              -1);
}

TEST(Archive, CountsGrowTheirPrefix)
{
    // A count below 0xFFFF is a word. The word FFFF is the escape to a double word, so 0xFFFF
    // itself already takes the six-byte form. A double word of FFFFFFFF escapes again to eight
    // bytes, which makes 2 + 4 + 8 = 14 bytes for 0x100000000.
    struct Case {
        DWORD_PTR count;
        Bytes bytes;
    } cases[] = {
        {0, {0, 0}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
        {0x100000000ULL, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes b = Stored([&](CArchive& a) { a.WriteCount(c.count); });
        EXPECT_EQ(b, c.bytes) << c.count;
        DWORD_PTR back = 0;
        Loaded(b, [&](CArchive& a) { back = a.ReadCount(); });
        EXPECT_EQ(back, c.count);
    }
}

TEST(Archive, ObjectsClassesAndReferences)
{
    // a -> b -> a, and c (same class) -> null: one class entry, three objects,
    // one back reference.
    CQuoteNode a, b, c;
    a.m_name = L"A";
    a.m_price = 10;
    b.m_name = L"B";
    b.m_price = 20;
    c.m_name = L"C";
    c.m_price = 30;
    a.m_next = &b;
    b.m_next = &a;
    EXPECT_TRUE(a.IsSerializable());
    Bytes bytes = Stored([&](CArchive& ar) {
        // Storing a also stores b through m_next, so b is never passed to the archive directly.
        ar << &a;
        ar << &c;
        ar << static_cast<CObject*>(nullptr);
    });
    // Builds the stored form of a one-letter name: the marker, the length and a single UTF-16
    // unit. Just s[0] is written, so it does not suit longer names.
    auto str = [](const char* s) { return Bytes{0xFF, 0xFE, 0xFF, BYTE(std::strlen(s)), BYTE(s[0]), 0}; };
    auto i32 = [](int v) { return Bytes{BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; };
    // Classes and objects share one numbering that starts at 1, with 0 for null. A tag with the
    // bit 0x8000 names a class: 0x8001, stored as 01 80, means "a new object of class 1". A tag
    // without it, such as 0x0002, is a reference to an object already seen. FFFF introduces a new
    // class.
    Bytes expected = Concat({
        {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Ascii("CQuoteNode"),  // new class (index 1), schema 1
        str("A"), i32(10),                                          // object a (index 2)
        {0x01, 0x80},                                               // b: the class seen before (1)
        str("B"), i32(20),                                          // object b (index 3)
        {0x02, 0x00},                                               // b.next: back to a
        {0x01, 0x80}, str("C"), i32(30), {0x00, 0x00},              // object c (index 4), next null
        {0x00, 0x00},                                               // the null object
    });
    EXPECT_EQ(bytes, expected);

    CQuoteNode* la = nullptr;
    CObject* lc = nullptr;
    // Starts as a non-null value that is never dereferenced, so the later check proves that
    // loading null really wrote the pointer.
    CObject* lnull = reinterpret_cast<CObject*>(1);
    EXPECT_EQ(Loaded(bytes, [&](CArchive& ar) { ar >> la >> lc >> lnull; }), -1);
    ASSERT_NE(la, nullptr);
    ASSERT_NE(la->m_next, nullptr);
    EXPECT_TRUE(la->m_name == L"A");
    EXPECT_EQ(la->m_price, 10);
    EXPECT_TRUE(la->m_next->m_name == L"B");
    // The reference back to a is read while a itself is still inside Serialize. It resolves
    // because the loader numbers an object before it loads the object's fields.
    EXPECT_EQ(la->m_next->m_next, la);  // the cycle is the same object again
    ASSERT_NE(lc, nullptr);
    EXPECT_TRUE(lc->IsKindOf(RUNTIME_CLASS(CQuoteNode)));
    EXPECT_EQ(static_cast<CQuoteNode*>(lc)->m_price, 30);
    EXPECT_EQ(lnull, nullptr);
    // la->m_next has to be deleted while la still exists. The cycle is harmless here because
    // deleting a node does not touch its neighbour.
    delete la->m_next;
    delete la;
    delete lc;
}

TEST(Archive, SchemasAndLoadFailures)
{
    CQuoteBar bar;
    bar.m_close = 1234;
    bar.m_volume = 99;
    Bytes v2 = Stored([&](CArchive& ar) { ar << &bar; });
    // Stored with the schema number alone.
    EXPECT_EQ(Bytes(v2.begin(), v2.begin() + 4), (Bytes{0xFF, 0xFF, 0x02, 0x00}));
    // Written by hand, because the class now stores schema 2. The name has 9 letters, D2 04 00 00
    // is 1234, and no volume follows.
    Bytes v1 = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Ascii("CQuoteBar"), {0xD2, 0x04, 0, 0}});

    struct Versioned {
        const char* what;
        Bytes bytes;
        UINT schema;
        int volume;
    } versioned[] = {
        {"current schema", v2, 2, 99},
        {"an older schema of a versionable class", v1, 1, -1},
    };
    for (const Versioned& v : versioned) {
        CQuoteBar* loaded = nullptr;
        EXPECT_EQ(Loaded(v.bytes, [&](CArchive& ar) { ar >> loaded; }), -1) << v.what;
        ASSERT_NE(loaded, nullptr) << v.what;
        EXPECT_EQ(loaded->m_loadedSchema, v.schema) << v.what;
        EXPECT_EQ(loaded->m_close, 1234) << v.what;
        EXPECT_EQ(loaded->m_volume, v.volume) << v.what;
        delete loaded;
    }

    // A default node gives the smallest valid object. Its bytes are the new-class tag at 0, the
    // schema at 2, the name length at 4 and the class name from 6, followed by the empty string,
    // the price and the null link. The patches below rely on these offsets.
    Bytes node = Stored([](CArchive& ar) {
        CQuoteNode n;
        ar << &n;
    });
    Bytes nodeOtherSchema = node;
    nodeOtherSchema[2] = 7;
    Bytes unknown = node;
    unknown[6] = 'X';  // "XQuoteNode"
    // The cases take one rule each. References fail with badIndex because a fresh archive has
    // nothing at index 5 or class 3, and a tag without the class bit is no class. Cutting three
    // bytes removes the two-byte null link and the last byte of the price, so reading the price
    // runs out of data.
    struct Failure {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> load;
        int cause;
    } failures[] = {
        {"a schema the class does not take", nodeOtherSchema, [](CArchive& ar) { CObject* p; ar >> p; },
         CArchiveException::badSchema},
        {"a class no one registered", unknown, [](CArchive& ar) { CObject* p; ar >> p; }, CArchiveException::badClass},
        {"an object of another class than asked", node, [](CArchive& ar) { CQuoteBar* p; ar >> p; },
         CArchiveException::badClass},
        {"a reference to an object never loaded", {0x05, 0x00}, [](CArchive& ar) { CObject* p; ar >> p; },
         CArchiveException::badIndex},
        {"a reference to a class never loaded", {0x03, 0x80}, [](CArchive& ar) { CObject* p; ar >> p; },
         CArchiveException::badIndex},
        {"an object where a class is read", {0x00, 0x00}, [](CArchive& ar) { ar.ReadClass(); },
         CArchiveException::badIndex},
        {"cut inside the object", Bytes(node.begin(), node.end() - 3), [](CArchive& ar) { CObject* p; ar >> p; },
         CArchiveException::endOfFile},
        {"storing into a loading archive", node, [](CArchive& ar) { ar << 1; }, CArchiveException::readOnly},
    };
    for (const Failure& f : failures)
        EXPECT_EQ(Loaded(f.bytes, f.load), f.cause) << f.what;

    // Loading from a storing archive; a class that is not serial cannot be stored.
    CMemFile mem;
    // Loaded builds loading archives, so the opposite direction needs its own archive and its own
    // catch.
    CArchive out(&mem, CArchive::store);
    int cause = -1;
    try {
        int v;
        out >> v;
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, int(CArchiveException::writeOnly));
    CPlainObject plain;
    EXPECT_FALSE(plain.IsSerializable());
    bool refused = false;
    // Refusing the class is a CNotSupportedException, not an archive exception, as the fault lies
    // in the object's type and not in the data.
    try {
        out << &plain;
    } catch (CNotSupportedException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    // Closes the archive without writing what it holds, so its destructor has nothing left to
    // flush to mem.
    out.Abort();
}

TEST(Archive, BufferingFlushAndTheFileBehind)
{
    systest::TempFolder dir;
    const std::wstring path = dir.w("quotes.dat");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // The requested buffer is far smaller than the 400 bytes of numbers. The archive is
        // declared after the file and so destroyed first, which lets its last flush reach a file
        // that is still open.
        CArchive ar(&f, CArchive::store, 16);
        for (int i = 0; i < 100; ++i)
            ar << i;
        ar << CString(L"尾");
    }  // the destructor flushes
    // A hundred four-byte numbers, then the string as FF FE FF 01 and one two-byte unit.
    EXPECT_EQ(dir.Read("quotes.dat").size(), 400u + 6u);

    {
        CFile f(path.c_str(), CFile::modeRead);
        // With fills of 64 bytes, the one at offset 384 takes the last 16 bytes of numbers
        // together with the 6 bytes of the string. That leaves data in the buffer after the loop.
        CArchive ar(&f, CArchive::load, 64);
        int v = -1;
        for (int i = 0; i < 100; ++i) {
            ar >> v;
            ASSERT_EQ(v, i);
        }
        EXPECT_FALSE(ar.IsBufferEmpty());  // the string was read ahead
        ar.Close();
        // Closing puts the file back after what was read.
        EXPECT_EQ(f.GetPosition(), 400u);
        // A second archive on the same file works because Close moved the position back from the
        // read-ahead. Left at 406, it would find no string.
        CArchive rest(&f, CArchive::load);
        CString tail;
        rest >> tail;
        EXPECT_TRUE(tail == L"尾");
        EXPECT_TRUE(rest.IsBufferEmpty());
    }

    // bNoFlushOnDelete: what was not flushed is dropped.
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << 1 << 2;
    }
    EXPECT_EQ(mem.GetLength(), 0u);
    {
        CArchive ar(&mem, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << 1 << 2;
        // The explicit flush is what saves the first two numbers. The 3 stored after it is dropped
        // with the archive, giving 8 bytes and not 12.
        ar.Flush();
        ar << 3;
    }
    EXPECT_EQ(mem.GetLength(), 8u);
    // Raw reads return what there is, without an exception.
    mem.SeekToBegin();
    CArchive in(&mem, CArchive::load);
    BYTE buf[32];
    EXPECT_EQ(in.Read(buf, sizeof buf), 8u);
    EXPECT_EQ(in.Read(buf, sizeof buf), 0u);
}
