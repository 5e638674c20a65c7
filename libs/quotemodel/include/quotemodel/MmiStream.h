// Byte streams of the request and reply objects, for carrying them over a connection.
//
// A record lists its fields once, in order, as `s(m_a, m_b, ...)`; the same list writes
// (CMmiWriter), reads (CMmiReader) and fills test values (CMmiFiller). Numbers are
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

// Library types; records add their own overloads with MMI_RECORD.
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

// Sets every field it visits to a value of its own (a running counter), so that a record
// filled by it differs from a default one in every field: round-trip checks.
class CMmiFiller {
public:
    template <class... T>
    void operator()(T&... v) { (Get(v), ...); }
    template <class... T>
    void Since(int, T&... v) { (Get(v), ...); }

    template <class T>
    void Get(T& v)
    {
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

private:
    int m_iCounter = 0;
};

// The three visits of a record from its one field list; `v` names the record in the list.
#define MMI_RECORD(Type, ...)                                                    \
    inline void MmiPut(CMmiWriter& s, const Type& v) { __VA_ARGS__; }           \
    inline void MmiGet(CMmiReader& s, Type& v) { __VA_ARGS__; }                 \
    inline void MmiFill(CMmiFiller& s, Type& v) { __VA_ARGS__; }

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
    v.SetSize(2);
    s.Get(v[0]);
    s.Get(v[1]);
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
    v.resize(2);
    s.Get(v[0]);
    s.Get(v[1]);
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
    K k{};
    s.Get(k);
    s.Get(v[k]);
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
