#include "quotemodel/MmiStream.h"

#include "wincodepage.h"

void MmiPut(CMmiWriter& s, const CString& v)
{
    const std::u16string u = ToUtf16(v.GetString(), v.GetLength());
    s.Put(uint32_t(u.size()));
    for (char16_t c : u)
        s.Put(uint16_t(c));
}

void MmiGet(CMmiReader& s, CString& v)
{
    v.Empty();
    uint32_t n = 0;
    if (!s.GetCount(n, 2))
        return;
    std::u16string u(n, u'\0');
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t c = 0;
        s.Get(c);
        u[i] = char16_t(c);
    }
    if (s.Ok())
        v = FromUtf16(u.data(), int(u.size()));
}

void MmiFill(CMmiFiller& s, CString& v) { v.Format(L"文字%d", s.Next()); }

void MmiPut(CMmiWriter& s, const CStringA& v)
{
    s.Put(uint32_t(v.GetLength()));
    s.PutBytes(v.GetString(), size_t(v.GetLength()));
}

void MmiGet(CMmiReader& s, CStringA& v)
{
    v.Empty();
    uint32_t n = 0;
    if (!s.GetCount(n, 1))
        return;
    std::string b(n, '\0');
    if (s.GetBytes(b.data(), n))
        v = CStringA(b.data(), int(n));
}

void MmiFill(CMmiFiller& s, CStringA& v) { v.Format("bytes%d", s.Next()); }

void MmiPut(CMmiWriter& s, const CGmtTime& v) { s.Put(int64_t(v.GetTime())); }

void MmiGet(CMmiReader& s, CGmtTime& v)
{
    int64_t t = 0;
    s.Get(t);
    v = CGmtTime(t);
}

void MmiFill(CMmiFiller& s, CGmtTime& v) { v = CGmtTime(int64_t(1700000000) + s.Next() * 61); }

void MmiPut(CMmiWriter& s, const CMsTime& v) { s(v.m_Time, v.m_iMs); }
void MmiGet(CMmiReader& s, CMsTime& v) { s(v.m_Time, v.m_iMs); }
void MmiFill(CMmiFiller& s, CMsTime& v)
{
    s.Get(v.m_Time);
    v.m_iMs = s.Next() % 1000;
}

void MmiPut(CMmiWriter& s, const CMerchKey& v) { s(v.m_iMarketId, v.m_StrMerchCode); }
void MmiGet(CMmiReader& s, CMerchKey& v) { s(v.m_iMarketId, v.m_StrMerchCode); }
void MmiFill(CMmiFiller& s, CMerchKey& v) { s(v.m_iMarketId, v.m_StrMerchCode); }
