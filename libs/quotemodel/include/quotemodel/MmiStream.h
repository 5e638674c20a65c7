// Byte streams of the request and reply objects, for carrying them over a connection.
//
// A record lists its fields once, in order, as `s(m_a, m_b, ...)`; the same list writes
// (CMmiWriter), reads (CMmiReader), fills values (CMmiFiller: test values in every field, or
// texts given by field name) and prints (CMmiPrinter, by field name). Numbers are
// little-endian of fixed width, enums 32-bit, texts UTF-16 with a 32-bit length, arrays a
// 32-bit count and their elements.
//
// An object travels as a frame: 32-bit kind, 16-bit version, 32-bit payload length, payload.
// A field added later goes at the end of its record's list as `s.Since(2, m_new)` and the
// record's version goes up: a reader of an older frame leaves such fields at their defaults,
// and an older reader skips the tail it does not know by the payload length.
//
// A reader never trusts the stream: lengths and counts beyond what is left fail the read
// (Ok() false) instead of allocating, and a failed reader reads nothing more.
#pragma once

#include "quotemodel/GmtTime.h"
#include "quotemodel/MerchKey.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CMmiWriter;
class CMmiReader;
class CMmiFiller;
class CMmiPrinter;

// Library types; records add their own overloads with MMI_RECORD. The leaf types are set and
// printed as one text.
void MmiPut(CMmiWriter& s, const CString& v);
void MmiGet(CMmiReader& s, CString& v);
void MmiFill(CMmiFiller& s, CString& v);
void MmiPut(CMmiWriter& s, const CStringA& v);
void MmiGet(CMmiReader& s, CStringA& v);
void MmiFill(CMmiFiller& s, CStringA& v);
void MmiPut(CMmiWriter& s, const CGmtTime& v);
void MmiGet(CMmiReader& s, CGmtTime& v);
void MmiFill(CMmiFiller& s, CGmtTime& v);
void MmiPut(CMmiWriter& s, const CMsTime& v);
void MmiGet(CMmiReader& s, CMsTime& v);
void MmiFill(CMmiFiller& s, CMsTime& v);
void MmiPut(CMmiWriter& s, const CMerchKey& v);
void MmiGet(CMmiReader& s, CMerchKey& v);
void MmiFill(CMmiFiller& s, CMerchKey& v);
std::string MmiText(const CString& v);
std::string MmiText(const CStringA& v);
std::string MmiText(const CGmtTime& v);
std::string MmiText(const CMsTime& v);
std::string MmiText(const CMerchKey& v);
bool MmiParse(const std::string& s, CString& v);
bool MmiParse(const std::string& s, CStringA& v);
bool MmiParse(const std::string& s, CGmtTime& v);  // "YYYY-MM-DD[ HH:MM[:SS]]" market time
bool MmiParse(const std::string& s, CMsTime& v);
bool MmiParse(const std::string& s, CMerchKey& v);  // "market:code"
bool MmiParseNumber(const std::string& s, double& v);
template <class T>
constexpr bool kMmiLeaf = std::is_same_v<T, CString> || std::is_same_v<T, CStringA> || std::is_same_v<T, CGmtTime> ||
                          std::is_same_v<T, CMsTime> || std::is_same_v<T, CMerchKey>;
template <class T, class A> void MmiPrint(CMmiPrinter& s, const CArray<T, A>& v);
template <class T> void MmiPrint(CMmiPrinter& s, const std::vector<T>& v);
template <class K, class V> void MmiPrint(CMmiPrinter& s, const std::map<K, V>& v);
template <class T, class A> void MmiPut(CMmiWriter& s, const CArray<T, A>& v);
template <class T, class A> void MmiGet(CMmiReader& s, CArray<T, A>& v);
template <class T, class A> void MmiFill(CMmiFiller& s, CArray<T, A>& v);
template <class T> void MmiPut(CMmiWriter& s, const std::vector<T>& v);
template <class T> void MmiGet(CMmiReader& s, std::vector<T>& v);
template <class T> void MmiFill(CMmiFiller& s, std::vector<T>& v);
template <class K, class V> void MmiPut(CMmiWriter& s, const std::map<K, V>& v);
template <class K, class V> void MmiGet(CMmiReader& s, std::map<K, V>& v);
template <class K, class V> void MmiFill(CMmiFiller& s, std::map<K, V>& v);

template <class T>
constexpr bool kMmiScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

class CMmiWriter {
public:
    const std::string& Bytes() const { return m_Bytes; }
    std::string& Bytes() { return m_Bytes; }

    template <class... T>
    void operator()(const T&... v) { (Put(v), ...); }
    // Fields of a later version of a record are always written.
    template <class... T>
    void Since(int, const T&... v) { (Put(v), ...); }

    template <class T>
    void Put(const T& v)
    {
        if constexpr (std::is_enum_v<T>) {
            PutScalar(int32_t(v));
        } else if constexpr (std::is_arithmetic_v<T>) {
            PutScalar(v);
        } else if constexpr (std::is_array_v<T>) {
            for (const auto& e : v)
                Put(e);
        } else {
            MmiPut(*this, v);
        }
    }
    void PutBytes(const void* p, size_t n) { m_Bytes.append(static_cast<const char*>(p), n); }

private:
    template <class T>
    void PutScalar(T v)
    {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            for (size_t i = 0; i < sizeof(T) / 2; ++i)
                std::swap(b[i], b[sizeof(T) - 1 - i]);
        PutBytes(b, sizeof(T));
    }

    std::string m_Bytes;
};

class CMmiReader {
public:
    // iVersion: the version of the record being read (fields of later versions stay unread).
    CMmiReader(const void* p, size_t n, int iVersion = INT_MAX)
        : m_p(static_cast<const unsigned char*>(p)), m_n(n), m_iVersion(iVersion)
    {
    }
    explicit CMmiReader(const std::string& s, int iVersion = INT_MAX) : CMmiReader(s.data(), s.size(), iVersion) {}
    CMmiReader(std::string&&, int = INT_MAX) = delete;  // the reader does not keep the bytes

    bool Ok() const { return m_bOk; }
    void Fail() { m_bOk = false; }
    size_t Remaining() const { return m_bOk ? m_n - m_pos : 0; }
    size_t Position() const { return m_pos; }
    int Version() const { return m_iVersion; }
    const unsigned char* Here() const { return m_p + m_pos; }

    template <class... T>
    void operator()(T&... v) { (Get(v), ...); }
    template <class... T>
    void Since(int iVersion, T&... v)
    {
        if (m_iVersion >= iVersion)
            (Get(v), ...);
    }

    template <class T>
    void Get(T& v)
    {
        if constexpr (std::is_enum_v<T>) {
            // The records' enums are declared on int, so any value a peer sends is one the
            // enum can hold; the reader of the field judges whether it means anything.
            int32_t i = 0;
            GetScalar(i);
            v = T(i);
        } else if constexpr (std::is_arithmetic_v<T>) {
            GetScalar(v);
        } else if constexpr (std::is_array_v<T>) {
            for (auto& e : v)
                Get(e);
        } else {
            MmiGet(*this, v);
        }
    }
    bool GetBytes(void* p, size_t n)
    {
        if (!m_bOk || n > m_n - m_pos) {
            m_bOk = false;
            return false;
        }
        std::memcpy(p, m_p + m_pos, n);
        m_pos += n;
        return true;
    }
    bool Skip(size_t n)
    {
        if (!m_bOk || n > m_n - m_pos)
            return m_bOk = false;
        m_pos += n;
        return true;
    }
    // A count of elements that follow, each of at least iMinBytes: false (and failed) when
    // the rest of the stream cannot hold them.
    bool GetCount(uint32_t& n, size_t iMinBytes)
    {
        n = 0;
        GetScalar(n);
        if (m_bOk && iMinBytes > 0 && n > (m_n - m_pos) / iMinBytes)
            m_bOk = false;
        if (!m_bOk)
            n = 0;
        return m_bOk;
    }

private:
    template <class T>
    void GetScalar(T& v)
    {
        unsigned char b[sizeof(T)];
        if (!GetBytes(b, sizeof(T))) {
            v = T();
            return;
        }
        if constexpr (std::endian::native == std::endian::big)
            for (size_t i = 0; i < sizeof(T) / 2; ++i)
                std::swap(b[i], b[sizeof(T) - 1 - i]);
        std::memcpy(&v, b, sizeof(T));
    }

    const unsigned char* m_p;
    size_t m_n;
    size_t m_pos = 0;
    int m_iVersion;
    bool m_bOk = true;
};

// Names of the fields in a visit, for the filler and the printer: a record's visit begins with
// the text of its field list ("m_a, m_b" or "s(v.m_a, v.m_b)"), an array's with its element
// count; each value visited takes the next name ("[i]" in an array).
class CMmiFieldNames {
public:
    void BeginNames(const char* pszList);
    void BeginIndex();
    void EndNames();
    // The name of the value visited now, and the dotted path of the records around it.
    std::string NextName();
    std::string Path(const std::string& name) const;

private:
    struct Frame {
        std::vector<std::string> names;  // empty: an array
        size_t next = 0;
        std::string path;                // "m_rec." of the record this frame is in
    };
    std::vector<Frame> m_aFrames;
    std::string m_StrLast;  // the name taken last (a record's own frame starts under it)
};

// Fills fields. By default every field it visits gets a value of its own (a running counter),
// so that a record filled by it differs from a default one in every field (round-trip checks).
// Given texts by field name ("m_iCount" -> "20", "m_Rec.m_iX" inside a record, lists separated
// by ','), it sets only those fields: scalars, texts, times, merchandise keys ("market:code")
// and arrays of them.
class CMmiFiller : public CMmiFieldNames {
public:
    CMmiFiller() = default;
    explicit CMmiFiller(std::map<std::string, std::string> mapTexts) : m_mapTexts(std::move(mapTexts)), m_bSet(true) {}

    template <class... T>
    void operator()(T&... v) { (Get(v), ...); }
    template <class... T>
    void Since(int, T&... v) { (Get(v), ...); }

    template <class T>
    void Get(T& v)
    {
        const std::string name = NextName();
        if (m_bSet) {
            auto it = m_mapTexts.find(Path(name));
            if (it != m_mapTexts.end()) {
                m_aUsed.push_back(it->first);
                if (!SetText(v, it->second))
                    m_aBad.push_back(it->first);
                return;
            }
            if constexpr (!kMmiScalar<T> && !kMmiLeaf<T> && !std::is_array_v<T>)
                MmiFill(*this, v);  // a record: its fields may be named
            return;
        }
        if constexpr (std::is_enum_v<T>) {
            v = T(Next() % 5 + 1);
        } else if constexpr (std::is_same_v<T, bool>) {
            v = true;
        } else if constexpr (std::is_floating_point_v<T>) {
            v = T(Next()) + T(0.25);
        } else if constexpr (std::is_arithmetic_v<T>) {
            v = T(Next() % 100 + 1);
        } else if constexpr (std::is_array_v<T>) {
            for (auto& e : v)
                Get(e);
        } else {
            MmiFill(*this, v);
        }
    }
    int Next() { return ++m_iCounter; }
    bool IsSetting() const { return m_bSet; }
    // Setting: the names given that no field took, and those whose text did not fit the field.
    std::vector<std::string> Unused() const;
    const std::vector<std::string>& Bad() const { return m_aBad; }

private:
    template <class T>
    bool SetText(T& v, const std::string& text)
    {
        if constexpr (kMmiScalar<T>) {
            double d = 0;
            if (!MmiParseNumber(text, d))
                return false;
            v = T(d);
            return true;
        } else if constexpr (kMmiLeaf<T>) {
            return MmiParse(text, v);
        } else if constexpr (std::is_array_v<T>) {
            const auto parts = Split(text);
            size_t i = 0;
            for (auto& e : v)
                if (i < parts.size() && !SetText(e, parts[i++]))
                    return false;
            return parts.size() <= std::extent_v<T>;
        } else if constexpr (requires(T& a) { a.RemoveAll(); a.Add(a[0]); }) {
            using E = std::remove_cvref_t<decltype(v[0])>;
            if constexpr (kMmiScalar<E> || kMmiLeaf<E>) {
                v.RemoveAll();
                for (const auto& part : Split(text)) {
                    E e{};
                    if (!SetText(e, part))
                        return false;
                    v.Add(e);
                }
                return true;
            } else {
                return false;
            }
        } else {
            return false;
        }
    }
    static std::vector<std::string> Split(const std::string& text);

    std::map<std::string, std::string> m_mapTexts;
    bool m_bSet = false;
    std::vector<std::string> m_aUsed, m_aBad;
    int m_iCounter = 0;
};

// Prints the fields of a record by name, one a line, indented by depth.
class CMmiPrinter : public CMmiFieldNames {
public:
    // At most this many elements of an array are printed.
    explicit CMmiPrinter(size_t nMaxElements = 200) : m_nMax(nMaxElements) {}

    const std::string& Text() const { return m_StrText; }

    template <class... T>
    void operator()(const T&... v) { (Put(v), ...); }
    template <class... T>
    void Since(int, const T&... v) { (Put(v), ...); }

    template <class T>
    void Put(const T& v)
    {
        const std::string name = NextName();
        if constexpr (kMmiScalar<T> || kMmiLeaf<T>) {
            Line(name, Value(v));
        } else if constexpr (std::is_array_v<T> && (kMmiScalar<std::remove_extent_t<T>> || kMmiLeaf<std::remove_extent_t<T>>)) {
            std::string list;
            for (const auto& e : v)
                list += (list.empty() ? "" : ", ") + Value(e);
            Line(name, "[" + list + "]");
        } else if constexpr (std::is_array_v<T>) {
            Line(name, std::string());
            ++m_iDepth;
            BeginIndex();
            for (const auto& e : v)
                Put(e);
            EndNames();
            --m_iDepth;
        } else {
            Line(name, std::string());
            ++m_iDepth;
            MmiPrint(*this, v);
            --m_iDepth;
        }
    }
    template <class T>
    std::string Value(const T& v) const
    {
        if constexpr (std::is_floating_point_v<T>)
            return Number(double(v));
        else if constexpr (std::is_enum_v<T>)
            return std::to_string(int(v));
        else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(+v);
        else
            return MmiText(v);
    }
    size_t MaxElements() const { return m_nMax; }
    // A line of its own ("... 3 more").
    void Note(const std::string& text) { Line(std::string(), text); }

private:
    static std::string Number(double d);
    void Line(const std::string& name, const std::string& value);

    std::string m_StrText;
    int m_iDepth = 0;
    size_t m_nMax;
};

// The visits of a record from its one field list; `v` names the record in the list.
#define MMI_RECORD(Type, ...)                                                                      \
    inline void MmiPut(CMmiWriter& s, const Type& v) { __VA_ARGS__; }                             \
    inline void MmiGet(CMmiReader& s, Type& v) { __VA_ARGS__; }                                   \
    inline void MmiFill(CMmiFiller& s, Type& v) { s.BeginNames(#__VA_ARGS__); __VA_ARGS__; s.EndNames(); } \
    inline void MmiPrint(CMmiPrinter& s, const Type& v) { s.BeginNames(#__VA_ARGS__); __VA_ARGS__; s.EndNames(); }

template <class T, class A>
void MmiPut(CMmiWriter& s, const CArray<T, A>& v)
{
    s.Put(uint32_t(v.GetSize()));
    for (INT_PTR i = 0; i < v.GetSize(); ++i)
        s.Put(v[i]);
}
template <class T, class A>
void MmiGet(CMmiReader& s, CArray<T, A>& v)
{
    uint32_t n = 0;
    v.RemoveAll();
    if (!s.GetCount(n, 1))
        return;
    v.SetSize(INT_PTR(n));
    for (uint32_t i = 0; i < n && s.Ok(); ++i)
        s.Get(v[INT_PTR(i)]);
    if (!s.Ok())
        v.RemoveAll();
}
template <class T, class A>
void MmiFill(CMmiFiller& s, CArray<T, A>& v)
{
    if (!s.IsSetting())
        v.SetSize(2);
    s.BeginIndex();
    for (INT_PTR i = 0; i < v.GetSize(); ++i)
        s.Get(v[i]);
    s.EndNames();
}
template <class T, class A>
void MmiPrint(CMmiPrinter& s, const CArray<T, A>& v)
{
    s.Note(std::to_string(v.GetSize()) + " items");
    s.BeginIndex();
    for (INT_PTR i = 0; i < v.GetSize() && size_t(i) < s.MaxElements(); ++i)
        s.Put(v[i]);
    s.EndNames();
    if (size_t(v.GetSize()) > s.MaxElements())
        s.Note("... " + std::to_string(size_t(v.GetSize()) - s.MaxElements()) + " more");
}

template <class T>
void MmiPut(CMmiWriter& s, const std::vector<T>& v)
{
    s.Put(uint32_t(v.size()));
    for (const auto& e : v)
        s.Put(e);
}
template <class T>
void MmiGet(CMmiReader& s, std::vector<T>& v)
{
    uint32_t n = 0;
    v.clear();
    if (!s.GetCount(n, 1))
        return;
    v.resize(n);
    for (uint32_t i = 0; i < n && s.Ok(); ++i)
        s.Get(v[i]);
    if (!s.Ok())
        v.clear();
}
template <class T>
void MmiFill(CMmiFiller& s, std::vector<T>& v)
{
    if (!s.IsSetting())
        v.resize(2);
    s.BeginIndex();
    for (auto& e : v)
        s.Get(e);
    s.EndNames();
}
template <class T>
void MmiPrint(CMmiPrinter& s, const std::vector<T>& v)
{
    s.Note(std::to_string(v.size()) + " items");
    s.BeginIndex();
    for (size_t i = 0; i < v.size() && i < s.MaxElements(); ++i)
        s.Put(v[i]);
    s.EndNames();
}

template <class K, class V>
void MmiPut(CMmiWriter& s, const std::map<K, V>& v)
{
    s.Put(uint32_t(v.size()));
    for (const auto& [k, e] : v) {
        s.Put(k);
        s.Put(e);
    }
}
template <class K, class V>
void MmiGet(CMmiReader& s, std::map<K, V>& v)
{
    uint32_t n = 0;
    v.clear();
    if (!s.GetCount(n, 2))
        return;
    for (uint32_t i = 0; i < n && s.Ok(); ++i) {
        K k{};
        s.Get(k);
        s.Get(v[k]);
    }
    if (!s.Ok())
        v.clear();
}
template <class K, class V>
void MmiFill(CMmiFiller& s, std::map<K, V>& v)
{
    if (s.IsSetting())
        return;
    s.BeginIndex();
    K k{};
    s.Get(k);
    s.Get(v[k]);
    s.EndNames();
}
template <class K, class V>
void MmiPrint(CMmiPrinter& s, const std::map<K, V>& v)
{
    s.BeginIndex();
    for (const auto& [k, e] : v) {
        s.Put(k);
        s.Put(e);
    }
    s.EndNames();
}

// ---- frames ---------------------------------------------------------------------------------

// Writes one object as a frame (see above); Obj has WriteFields(CMmiWriter&) const.
template <class Obj>
void MmiWriteFrame(CMmiWriter& w, int32_t iKind, uint16_t uVersion, const Obj& obj)
{
    w.Put(iKind);
    w.Put(uVersion);
    const size_t at = w.Bytes().size();
    w.Put(uint32_t(0));
    obj.WriteFields(w);
    const uint32_t len = uint32_t(w.Bytes().size() - at - 4);
    unsigned char b[4] = {uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24)};
    std::memcpy(&w.Bytes()[at], b, 4);
}

// Reads one frame: the object `create`(kind) gives (null: an unknown kind), its fields read
// from the payload with the frame's version. Null for an unknown kind or a damaged frame; the
// reader then stands after the frame when its header was whole (the next frame can be read).
template <class Base, class Create>
std::unique_ptr<Base> MmiReadFrame(CMmiReader& r, Create create)
{
    int32_t kind = 0;
    uint16_t version = 0;
    uint32_t len = 0;
    r(kind, version, len);
    if (!r.Ok() || len > r.Remaining()) {
        r.Fail();
        return nullptr;
    }
    CMmiReader payload(r.Here(), len, version);
    r.Skip(len);
    std::unique_ptr<Base> obj = create(kind);
    if (!obj || version == 0)
        return nullptr;
    obj->ReadFields(payload);
    return payload.Ok() ? std::move(obj) : nullptr;
}
