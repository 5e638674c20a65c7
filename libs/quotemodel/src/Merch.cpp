/*
 * Keeps the quote data of one merch, merges and searches its ticks, and reads and writes weight
 * data as text. CMerch owns its data objects through raw pointers: the GetOrCreate methods make
 * each one on first request and the destructor deletes them, so a pointer handed out is valid no
 * longer than its CMerch. The tick searches need ascending times, an order MergeTicks maintains.
 * Session times come from the CMarket it refers to, which must outlive it.
 */
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"

#include "quotemodel/Civil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace quotemodel;

// ---- records --------------------------------------------------------------------------------

bool CKLine::IsSame(const CKLine& o) const noexcept { return std::memcmp(this, &o, sizeof(CKLine)) == 0; }
// Compares raw bytes, so padding takes part, and a member pointing to data elsewhere would be
// compared by address.
bool CTick::IsSame(const CTick& o) const noexcept { return std::memcmp(this, &o, sizeof(CTick)) == 0; }

CString CTick::GetTickString() const
{
    // The low byte of the flag is a character code. Zero and blank both give one space, so the
    // result is never empty.
    const wchar_t c = wchar_t(m_dwFlag & 0xFF);
    if (c == 0 || c == L' ')
        return CString(L" ");
    return CString(c, 1);
}

// ---- CMerchTimeSales ------------------------------------------------------------------------

namespace {

template <class T, class Key, class Get>
int LowerBound(const T* p, int n, const Key& k, Get get)
{
    // Finds the first index whose key is not below k, or n if there is none. For keys 10, 20, 20,
    // 30 and k = 20 that is 1. The input must be sorted ascending.
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (get(p[mid]) < k)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

template <class T, class Key, class Get>
int UpperBound(const T* p, int n, const Key& k, Get get)
{
    // Finds the first index whose key is above k: for 10, 20, 20, 30 and k = 20 that is 3.
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (k < get(p[mid]))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

auto TickTime = [](const CTick& t) { return t.m_TimeCurrent.GetTotalMs(); };

}  // namespace

int CMerchTimeSales::QuickFindTickByTime(const CTick* p, int n, const CMsTime& Time)
{
    if (!p || n <= 0)
        return -1;
    const int i = LowerBound(p, n, Time.GetTotalMs(), TickTime);
    // Of several ticks with the same time, the first is returned.
    return i < n && p[i].m_TimeCurrent == Time ? i : -1;
}

int CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(const CTick* p, int n, const CMsTime& Time)
{
    if (!p || n <= 0)
        return -1;
    const int i = LowerBound(p, n, Time.GetTotalMs(), TickTime);
    return i < n ? i : -1;
}

int CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(const CTick* p, int n, const CMsTime& Time)
{
    if (!p || n <= 0)
        return -1;
    // One before the first later tick is the last tick at or before Time. If all ticks are later,
    // this gives 0 - 1 = -1, the same value as "not found".
    return UpperBound(p, n, Time.GetTotalMs(), TickTime) - 1;
}

void CMerchTimeSales::MergeTicks(const CTick* pTicks, int iCount)
{
    if (!pTicks || iCount <= 0)
        return;
    const int n = int(m_Ticks.GetSize());
    // The usual case: newer ticks appended.
    if (n == 0 || m_Ticks[n - 1].m_TimeCurrent < pTicks[0].m_TimeCurrent) {
        // Appending an unsorted batch would break the order the searches need, so such a batch
        // goes through the merge below.
        bool sorted = true;
        for (int i = 1; i < iCount && sorted; ++i)
            sorted = !(pTicks[i].m_TimeCurrent < pTicks[i - 1].m_TimeCurrent);
        if (sorted) {
            for (int i = 0; i < iCount; ++i)
                m_Ticks.Add(pTicks[i]);
            return;
        }
    }
    // Otherwise the incoming ticks replace the stored ones of the span they cover.
    std::vector<CTick> in(pTicks, pTicks + iCount);
    // The stable sort keeps ticks with equal times in the order they arrived.
    std::stable_sort(in.begin(), in.end(), [](const CTick& a, const CTick& b) { return a.m_TimeCurrent < b.m_TimeCurrent; });
    // Stored ticks from first to last, both included, are dropped even if the batch has no tick at
    // their time. Stored times 1 2 3 4 5 merged with 2 4 give 1 2 4 5, so a batch must be complete
    // for the span it covers.
    const CMsTime first = in.front().m_TimeCurrent, last = in.back().m_TimeCurrent;
    std::vector<CTick> out;
    out.reserve(size_t(n) + in.size());
    size_t j = 0;
    bool inserted = false;
    for (int i = 0; i < n; ++i) {
        const CTick& t = m_Ticks[i];
        if (t.m_TimeCurrent < first) {
            out.push_back(t);
            continue;
        }
        // The batch goes in once, ahead of the first stored tick that is not older than it.
        if (!inserted) {
            for (; j < in.size(); ++j)
                out.push_back(in[j]);
            inserted = true;
        }
        if (last < t.m_TimeCurrent)
            out.push_back(t);
    }
    // Reached when nothing is stored or all stored ticks are older than the batch.
    if (!inserted)
        out.insert(out.end(), in.begin(), in.end());
    m_Ticks.SetSize(INT_PTR(out.size()));
    for (size_t i = 0; i < out.size(); ++i)
        m_Ticks[INT_PTR(i)] = out[i];
}

// ---- CMerch ---------------------------------------------------------------------------------

CMerch::CMerch(CMarket& market, const CMerchInfo& info) : m_MerchInfo(info), m_Market(market) {}

CString CMerch::GetMerchVarName() const
{
    CString Str;
    // The leading M keeps the name from starting with a digit. Market 3 with code "A.b1" gives
    // M3_A_b1.
    Str.Format(L"M%d_", GetMarketId());
    const CString& StrCode = GetCode();
    for (int i = 0; i < StrCode.GetLength(); ++i) {
        const wchar_t c = StrCode[i];
        const bool bPlain = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
        Str += bPlain ? c : L'_';
    }
    return Str;
}

CMerch::~CMerch()
{
    // Objects that were never requested are null, and deleting null does nothing.
    delete m_pRealtimePrice;
    delete m_pFinanceData;
    delete m_pPluginExtent;
    delete m_pMerchTimeSales;
    delete m_pRealtimeLevel2;
    for (INT_PTR i = 0; i < m_MerchKLineNodesPtr.GetSize(); ++i)
        delete m_MerchKLineNodesPtr[i];
}

BOOL CMerch::FindMerchKLineNode(E_KLineTypeBase eType, int& iPosFound, CMerchKLineNode*& pNodeFound) const
{
    // Both outputs are set before the search, so they are defined on FALSE as well.
    iPosFound = -1;
    pNodeFound = nullptr;
    for (INT_PTR i = 0; i < m_MerchKLineNodesPtr.GetSize(); ++i) {
        CMerchKLineNode* p = m_MerchKLineNodesPtr[i];
        if (p && p->m_eKLineTypeBase == eType) {
            iPosFound = int(i);
            pNodeFound = p;
            return TRUE;
        }
    }
    return FALSE;
}

CMerchKLineNode* CMerch::FindMerchKLineNode(E_KLineTypeBase eType) const
{
    int pos;
    CMerchKLineNode* p;
    return FindMerchKLineNode(eType, pos, p) ? p : nullptr;
}

CMerchKLineNode* CMerch::GetOrCreateMerchKLineNode(E_KLineTypeBase eType)
{
    // Looks for an existing node first so that no second node of the same type is added. The array
    // owns the new node.
    if (CMerchKLineNode* p = FindMerchKLineNode(eType))
        return p;
    auto* p = new CMerchKLineNode(m_MerchInfo.m_iMarketId, m_MerchInfo.m_StrMerchCode, eType);
    m_MerchKLineNodesPtr.Add(p);
    return p;
}

BOOL CMerch::GetOCTime(const CGmtTime& Time, CArray<CGmtTime, const CGmtTime&>& aOCTimes) const
{
    // Cleared first, so the caller gets an empty array on FALSE and not the times of an earlier
    // call.
    aOCTimes.RemoveAll();
    CMarketIOCTimeInfo info;
    if (!m_Market.GetRecentTradingDay(Time, info, m_MerchInfo))
        return FALSE;
    aOCTimes.Copy(info.m_aOCTimes);
    return TRUE;
}

CRealtimePrice* CMerch::GetOrCreateRealtimePrice()
{
    if (!m_pRealtimePrice) {
        // A new object is stamped with the market id and code of this merch before anyone sees it.
        m_pRealtimePrice = new CRealtimePrice;
        m_pRealtimePrice->m_iMarketId = m_MerchInfo.m_iMarketId;
        m_pRealtimePrice->m_StrMerchCode = m_MerchInfo.m_StrMerchCode;
    }
    return m_pRealtimePrice;
}

CFinanceDataNew* CMerch::GetOrCreateFinanceData()
{
    if (!m_pFinanceData)
        m_pFinanceData = new CFinanceDataNew;
    return m_pFinanceData;
}

CPluginExtent* CMerch::GetOrCreatePluginExtent()
{
    if (!m_pPluginExtent)
        m_pPluginExtent = new CPluginExtent;
    return m_pPluginExtent;
}

CMerchTimeSales* CMerch::GetOrCreateTimeSales()
{
    if (!m_pMerchTimeSales) {
        m_pMerchTimeSales = new CMerchTimeSales;
        m_pMerchTimeSales->m_iMarketId = m_MerchInfo.m_iMarketId;
        m_pMerchTimeSales->m_StrMerchCode = m_MerchInfo.m_StrMerchCode;
    }
    return m_pMerchTimeSales;
}

// ---- weight files ---------------------------------------------------------------------------

namespace {

bool ParseFloat(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole string has to be a number: "1.5x" and "abc" both fail, and out then keeps its old
    // value.
    if (end == s.c_str() || *end != '\0')
        return false;
    out = float(v);
    return true;
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

// Reads all or nothing: rows collect in a local vector and are copied out after the last line has
// passed. One bad line returns FALSE and leaves aWeightDatas empty. Empty input is valid and gives
// no rows.
BOOL CMerch::ReadWeightDatasFromBuffer(const char* pBuffer, int iLen, CWeightDataArray& aWeightDatas)
{
    aWeightDatas.RemoveAll();
    if (!pBuffer || iLen < 0)
        return FALSE;
    std::string text(pBuffer, size_t(iLen));
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::vector<CWeightData> out;
    size_t pos = 0;
    // The test is <= so that a last line without a newline is still read; pos then becomes size +
    // 1 and ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        const std::string line = Trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        size_t s = 0;
        while (true) {
            const size_t c = line.find(',', s);
            // Empty fields are kept, so "20240102,,0,0,0" has five fields and fails in ParseFloat
            // instead of shifting its values.
            f.push_back(Trim(line.substr(s, c == std::string::npos ? std::string::npos : c - s)));
            if (c == std::string::npos)
                break;
            s = c + 1;
        }
        // The length check on the date rejects short forms such as 240102, and also limits strtol
        // to a value that fits an int.
        if (f.size() != 5 || f[0].size() != 8)
            return FALSE;
        char* end = nullptr;
        const long ymd = std::strtol(f[0].c_str(), &end, 10);
        if (*end != '\0' || !IsValidYmd(int(ymd)))
            return FALSE;
        CWeightData w;
        w.m_TimeCurrent = CGmtTime(UtcMidnightOf(int(ymd)));
        if (!ParseFloat(f[1], w.m_fDividend) || !ParseFloat(f[2], w.m_fBonusRatio) || !ParseFloat(f[3], w.m_fRightsRatio) ||
            !ParseFloat(f[4], w.m_fRightsPrice))
            return FALSE;
        if (w.m_fDividend < 0 || w.m_fBonusRatio < 0 || w.m_fRightsRatio < 0 || w.m_fRightsPrice < 0)
            return FALSE;
        out.push_back(w);
    }
    // Rows may come in any order; those with the same date keep their order from the text.
    std::stable_sort(out.begin(), out.end(), [](const CWeightData& a, const CWeightData& b) { return a.m_TimeCurrent < b.m_TimeCurrent; });
    for (const CWeightData& w : out)
        aWeightDatas.Add(w);
    return TRUE;
}

CStringA CMerch::WriteWeightDatasToBuffer(const CWeightDataArray& aWeightDatas)
{
    // The leading '#' makes ReadWeightDatasFromBuffer skip this heading.
    std::string s = "# date,dividend,bonus,rights,rightsPrice (per share)\n";
    char line[160];
    for (INT_PTR i = 0; i < aWeightDatas.GetSize(); ++i) {
        const CWeightData& w = aWeightDatas[i];
        // Nine significant digits are enough to restore a float exactly. The date is written in
        // GMT because the reader turns it back into GMT midnight.
        std::snprintf(line, sizeof line, "%08d,%.9g,%.9g,%.9g,%.9g\n", GetGmtDate(w.m_TimeCurrent), double(w.m_fDividend),
                      double(w.m_fBonusRatio), double(w.m_fRightsRatio), double(w.m_fRightsPrice));
        s += line;
    }
    return CStringA(s.c_str());
}

CRealtimeLevel2* CMerch::GetOrCreateRealtimeLevel2()
{
    if (!m_pRealtimeLevel2) {
        m_pRealtimeLevel2 = new CRealtimeLevel2;
        m_pRealtimeLevel2->m_iMarketId = m_MerchInfo.m_iMarketId;
        m_pRealtimeLevel2->m_StrMerchCode = m_MerchInfo.m_StrMerchCode;
    }
    return m_pRealtimeLevel2;
}
