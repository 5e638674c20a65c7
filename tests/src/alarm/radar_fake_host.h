// A logged-in program as the radar sees it, for tests: merchandise of the test market, a
// fixed server time, the requests it was handed, and the alarms posted.
#pragma once

#include "alarm/MarketRadarCalc.h"
#include "radar_test_support.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace radartest {

// Plays the host side for a CMarketRadarCalc: lookups are answered from lists the test fills,
// while requests, attachments and alarms are only recorded or counted. Know() adds merchandise for
// FindMerch, and the two group lists, filled directly, feed the range and favourites calls. The
// methods take m_lock around the vectors, and flags and counters are atomic, so a test can read
// results while another thread calls in. The merchandise pointers are borrowed, so what they point
// to must outlive the host.
class CFakeRadarHost : public CMarketRadarHost {
public:
    bool HasCenter() override { return m_bCenter.load(); }
    CMerch* FindMerch(const CString& StrCode, int iMarketId) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (CMerch* p : m_aKnown)
            if (p->GetCode() == StrCode && p->GetMarketId() == iMarketId)
                return p;
        return nullptr;
    }
    CGmtTime GetServerTime() override { return m_ServerTime; }
    bool IsOfflineLogin() override { return m_bOffline.load(); }
    bool SendRequest(const CMmiCommBase& Req) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The first code has its own field and the others sit in m_aMerchMore. Both go into one
        // batch, so a request for three codes adds one entry of three, first code leading.
        if (auto* pPrice = dynamic_cast<const CMmiReqRealtimePrice*>(&Req)) {
            std::vector<CString> aCodes{pPrice->m_StrMerchCode};
            for (INT_PTR i = 0; i < pPrice->m_aMerchMore.GetSize(); ++i)
                aCodes.push_back(pPrice->m_aMerchMore[i].m_StrMerchCode);
            m_aPriceBatches.push_back(aCodes);
        } else if (dynamic_cast<const CMmiReqMerchTimeSales*>(&Req)) {
            ++m_iTimeSalesRequests;
        }
        // Types that are not recorded are accepted too, so a caller never sees a failed send.
        return true;
    }
    void Attach(CMarketRadarCalc*, bool bBlocks) override
    {
        ++m_iAttached;
        m_bAttachedNow = true;
        m_bBlocks = bBlocks;
    }
    void Detach(CMarketRadarCalc*) override { m_bAttachedNow = false; }
    void GetRangeMerchs(int iKind, CArray<CMerch*, CMerch*>& aMerchs) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        aMerchs.RemoveAll();
        // Kind 1 gives the favourites and every other value the market block.
        for (CMerch* p : iKind == 1 ? m_aFavourites : m_aMarketBlock)
            aMerchs.Add(p);
    }
    bool GetFavouritesIfBlock(long lBlockId, CArray<CMerch*, CMerch*>& aMerchs) override
    {
        // For another block the caller's array stays untouched. For this one the answer is true
        // even when there are no favourites.
        if (lBlockId != kFavouritesBlockId)
            return false;
        std::lock_guard<std::mutex> lock(m_lock);
        aMerchs.RemoveAll();
        for (CMerch* p : m_aFavourites)
            aMerchs.Add(p);
        return true;
    }
    void PostAlarm() override { ++m_iAlarms; }

    std::vector<std::vector<CString>> PriceBatches()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_aPriceBatches;
    }
    void Know(CMerch* p)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_aKnown.push_back(p);
    }

    static constexpr long kFavouritesBlockId = 77;
    std::atomic<bool> m_bCenter{true};
    std::atomic<bool> m_bOffline{false};
    std::atomic<int> m_iAlarms{0};
    std::atomic<int> m_iAttached{0};
    std::atomic<bool> m_bAttachedNow{false};
    std::atomic<int> m_iTimeSalesRequests{0};
    std::atomic<bool> m_bBlocks{false};
    CGmtTime m_ServerTime = GmtTimeFromMarketTime(2026, 12, 17, 14, 40, 0);
    std::mutex m_lock;
    std::vector<CMerch*> m_aKnown, m_aMarketBlock, m_aFavourites;
    std::vector<std::vector<CString>> m_aPriceBatches;
};

// Codes "600000", "600001"... known to the host; n of them.
inline std::vector<CMerch*> KnownMerchs(CFakeRadarHost& Host, int n)
{
    std::vector<CMerch*> a;
    for (int i = 0; i < n; ++i) {
        CString s;
        s.Format(L"%06d", 600000 + i);
        // Merch() keeps one object per code for the whole process, so hosts in different tests
        // share these objects.
        a.push_back(Merch(s));
        Host.Know(a.back());
    }
    return a;
}

}  // namespace radartest
