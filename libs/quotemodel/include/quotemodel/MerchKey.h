// A merchandise's identity: market id and code.
#pragma once

#include "wintypes.h"
#include "afxstr.h"
#include "afxcoll.h"

#include <compare>
#include <cstddef>
#include <functional>

// Identifies a merchandise by market id plus code, so one key type can serve sorted containers,
// std::unordered_map and CMap. Equality, ordering and hashing read the same two fields; a field
// added to one must be added to all three.
class CMerchKey {
public:
    CMerchKey() : m_iMarketId(-1) {}
    CMerchKey(int iMarketId, const CString& StrMerchCode) : m_iMarketId(iMarketId), m_StrMerchCode(StrMerchCode) {}

    bool IsSameMerch(int iMarketId, const CString& StrMerchCode) const
    {
        return m_iMarketId == iMarketId && m_StrMerchCode == StrMerchCode;
    }
    bool IsSameMerch(const CMerchKey& other) const { return IsSameMerch(other.m_iMarketId, other.m_StrMerchCode); }

    // Market first, then the code (ordinal, case-sensitive).
    friend bool operator==(const CMerchKey& a, const CMerchKey& b) { return a.IsSameMerch(b); }
    friend std::strong_ordering operator<=>(const CMerchKey& a, const CMerchKey& b)
    {
        // The market decides first: (1, "900") sorts before (2, "100").
        if (a.m_iMarketId != b.m_iMarketId)
            return a.m_iMarketId <=> b.m_iMarketId;
        const int c = a.m_StrMerchCode.Compare(b.m_StrMerchCode.GetString());
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

    size_t Hash() const noexcept
    {
        // The view hashes the string's own buffer without a copy and is gone after this statement.
        size_t h = std::hash<std::wstring_view>()(std::wstring_view(m_StrMerchCode.GetString(), size_t(m_StrMerchCode.GetLength())));
        // Mixes in the market so that equal codes in different markets usually hash apart. The
        // uint32_t cast keeps -1 from sign-extending.
        return h ^ (size_t(uint32_t(m_iMarketId)) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    }

    int32_t m_iMarketId;
    CString m_StrMerchCode;
};

template <>
struct std::hash<CMerchKey> {
    size_t operator()(const CMerchKey& k) const noexcept { return k.Hash(); }
};

// CMap<CMerchKey, const CMerchKey&, ...> support.
template <>
inline UINT AFXAPI HashKey<const CMerchKey&>(const CMerchKey& key)
{
    const size_t h = key.Hash();
    return UINT(h ^ (h >> 32));
}
