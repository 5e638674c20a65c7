// Plug-in indicator values for screening answered by the embedded market: the asked
// indicators over the day closes, kept for the views and announced; failures; one seed
// giving one answer.
#include "centerhub_test_util.h"

#include "centerhub/PluginDataStore.h"
#include "centerhub/ViewDataListner.h"
#include "plugquote/PluginComm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace centerhub_test;

namespace {

// Adds the per-merchandise notices to the replies that PluginView collects. The pointers are the
// manager's own merchandise and can be compared with what Find returns.
class ScreenView : public PluginView {
public:
    std::vector<CMerch*> bssMerchs;
    void OnVDataMerchBssUpdate(CMerch* m) override { bssMerchs.push_back(m); }
};

// closes holds the latest K-line reply alone, as it is cleared on each one, while bss grows over
// all requests of a test; its last entry therefore belongs to the latest request.
class ScreenData : public CViewDataListner {
public:
    std::vector<std::pair<int, CMerch*>> bss;
    std::vector<float> closes;
    void OnVdataMerchBssDataUpdate(int id, CMerch* m) override { bss.emplace_back(id, m); }
    void OnDataRespMerchKLine(int, const CMmiRespMerchKLine* p) override
    {
        closes.clear();
        for (INT_PTR i = 0; i < p->m_aKLines.GetSize(); ++i)
            closes.push_back(p->m_aKLines[i].m_fPriceClose);
    }
};

// Each set bit of mask asks for one indicator. A count of 2 asks for the previous value beside the
// current one.
CMmiReqMerchBss Bss(uint32_t mask, int count, std::initializer_list<std::pair<int, const wchar_t*>> merchs)
{
    CMmiReqMerchBss r;
    r.m_uIndicatorMask = mask;
    r.m_iValueCount = count;
    for (const auto& [market, code] : merchs)
        r.m_aMerchs.Add(CPluginMerchKey(market, code));
    return r;
}

// Returns null when the indicator is not in the record, so callers can wrap a check in an if and
// have it run just for the cases that asked for that bit. The pointer goes into item and is valid
// no longer than it.
const T_MerchBssValue* ValueOf(const T_MerchBss& item, int bit)
{
    for (const auto& v : item.m_aValues)
        if (v.m_iBit == bit)
            return &v;
    return nullptr;
}

// The day closes of a merchandise, oldest first, today's last.
std::vector<float> Closes(CAbsCenterManager* m, ScreenData& data, int market, const wchar_t* code, int count)
{
    CMmiReqMerchKLine r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    r.m_eKLineTypeBase = EKTBDay;
    r.m_eReqTimeType = ERTYFrontCount;
    // The bars are counted back from the market's present time, so the day still in progress is
    // the last one.
    r.m_TimeSpecify = m->GetServerTime();
    r.m_iFrontCount = count;
    // Emptied before the request, since the wait below takes any content as the sign that the
    // answer has come. data must already be registered as a data listener; without an answer the
    // result is empty.
    data.closes.clear();
    m->RequestData(r);
    Settle(m, [&] { return !data.closes.empty(); });
    return data.closes;
}

}  // namespace

// Each ask: reply kind, one record per known merchandise, the asked bits only, and the
// values a screening condition reads, checked against the day closes.
TEST(PluginScreenRequests, IndicatorsFollowTheDayCloses)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ScreenView view;
    ScreenData data;
    m->AddViewListner(&view);
    m->AddDataListner(&data);
    const auto closes = Closes(m.p, data, 1, L"600000", 30);
    // The checks reach back as far as closes[n - 7]. The indexes are unsigned, so a list that is
    // too short would wrap around instead of going negative.
    ASSERT_GE(closes.size(), 14u);
    const size_t n = closes.size();
    // The average of k closes, ending back days before the last one. With n = 30, ma(5, 1) takes
    // closes[28] down to closes[24].
    auto ma = [&](size_t k, size_t back) {
        double s = 0;
        for (size_t i = 0; i < k; ++i)
            s += closes[n - 1 - back - i];
        return s / double(k);
    };
    struct Case {
        const char* name;
        uint32_t mask;
        int count;
        std::vector<std::pair<int, const wchar_t*>> merchs;
        size_t items;
    };
    // The second case shows two things being dropped: the unknown code, so three keys give two
    // records, and bit 30, which lies outside the market's indicators. The third names one
    // merchandise twice and gets one record.
    const Case cases[] = {
        {"averages, two values", 0x3, 2, {{1, L"600000"}}, 1},
        {"every indicator of two stocks and an unknown one", kMerchBssMask | (1u << 30), 1, {{1, L"600000"}, {1, L"999999"}, {1001, L"000001"}}, 2},
        {"momentum and bias", (1u << 21) | (1u << 23), 2, {{1, L"600000"}, {1, L"600000"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMmiReqMerchBss req;
        req.m_uIndicatorMask = c.mask;
        req.m_iValueCount = c.count;
        for (const auto& [market, code] : c.merchs)
            req.m_aMerchs.Add(CPluginMerchKey(market, code));
        int id = -1;
        const auto* r = PluginCast<CMmiRespMerchBss>(Ask(m.p, view, req, &id));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->GetCommType(), 10051);
        EXPECT_EQ(r->m_iErrorCode, EPENone);
        EXPECT_EQ(r->m_iCommunicationId, id);
        EXPECT_EQ(r->m_iValueCount, c.count);
        ASSERT_EQ(r->m_aItems.size(), c.items);
        for (const auto& item : r->m_aItems) {
            EXPECT_FALSE(item.m_aValues.empty());
            for (const auto& v : item.m_aValues) {
                // Nothing may come back that was not asked for. Bit 30 of the second case would
                // pass this line, which is why the next one bounds the bit number as well.
                EXPECT_TRUE(c.mask & (1u << v.m_iBit)) << v.m_iBit;
                EXPECT_LT(v.m_iBit, kMerchBssIndicatorCount);  // the month bits are not the market's
                EXPECT_TRUE(std::isfinite(v.m_fCur));
            }
        }
        const T_MerchBss& first = r->m_aItems[0];
        EXPECT_EQ(first.m_iMarketId, 1);
        EXPECT_EQ(first.m_StrMerchCode, CString(L"600000"));
        if (const T_MerchBssValue* ma5 = ValueOf(first, 0)) {
            EXPECT_NEAR(ma5->m_fCur, ma(5, 0), 1e-3);
            // The previous value is asked for only with a count of 2; it is the same average moved
            // back by one day.
            if (c.count == 2) {
                EXPECT_NEAR(ma5->m_fPrev, ma(5, 1), 1e-3);
            }
        }
        if (const T_MerchBssValue* mtm6 = ValueOf(first, 21)) {
            // Momentum is the last close less the one six trading days before: 10.50 after 10.20
            // gives 0.30.
            EXPECT_NEAR(mtm6->m_fCur, closes[n - 1] - closes[n - 7], 1e-3);
        }
        if (const T_MerchBssValue* bias6 = ValueOf(first, 23)) {
            // The distance from the six-day average in percent: a close of 10.50 over an average
            // of 10.00 gives 5. The factor of 100 also magnifies rounding, hence the wider
            // tolerance.
            EXPECT_NEAR(bias6->m_fCur, (closes[n - 1] - ma(6, 0)) * 100.0 / ma(6, 0), 1e-2);
        }
        if (const T_MerchBssValue* k = ValueOf(first, 15)) {
            EXPECT_GE(k->m_fCur, 0.f);
            EXPECT_LE(k->m_fCur, 100.f);
        }
        if (const T_MerchBssValue* rsi = ValueOf(first, 17)) {
            EXPECT_GE(rsi->m_fCur, 0.f);
            EXPECT_LE(rsi->m_fCur, 100.f);
        }
        // Kept for the views and announced per merchandise, with the request id to the data listeners.
        const auto* kept = m->GetPluginDataStore()->GetMerchBss(1, L"600000");
        // Also makes sure that the store has an entry before its size is compared with that of the
        // reply.
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->size(), first.m_aValues.size());
        // Notices follow the order of the request, so the latest one is for its last key. In the
        // second case that is 000001 of market 1001, although the unknown code before it was
        // skipped.
        EXPECT_EQ(view.bssMerchs.back(), Find(m.p, c.merchs.back().first, c.merchs.back().second));
        ASSERT_FALSE(data.bss.empty());
        EXPECT_EQ(data.bss.back().first, id);
    }
    m->DelDataListner(&data);
}

TEST(PluginScreenRequests, FailuresAnswerEmptyWithACode)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ScreenView view;
    m->AddViewListner(&view);
    struct Case {
        const char* name;
        CMmiReqMerchBss req;
        int error;
    };
    // An empty list is answered like a list of unknown codes. The last case names a known
    // merchandise, so its failure can come only from the bits.
    const Case cases[] = {
        {"unknown merchandise", Bss(0x1, 1, {{1, L"999999"}}), EPEUnknownMerch},
        {"no merchandise", Bss(0x1, 1, {}), EPEUnknownMerch},
        {"only the month bits", Bss((1u << 27) | (1u << 30), 1, {{1, L"600000"}}), EPEUnknownKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* r = PluginCast<CMmiRespMerchBss>(Ask(m.p, view, c.req));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->m_iErrorCode, c.error);
        EXPECT_TRUE(r->m_aItems.empty());
    }
    // Checked after all the cases: no failed request may have announced a merchandise.
    EXPECT_TRUE(view.bssMerchs.empty());
}

TEST(PluginScreenRequests, OneSeedOneAnswer)
{
    auto answer = [](const char* folder) {
        ManagerHolder m(CreateCenterManager(ManualConfig(11, 0, 7, folder)));
        ScreenView view;
        m->AddViewListner(&view);
        const auto* r = PluginCast<CMmiRespMerchBss>(Ask(m.p, view, Bss(kMerchBssMask, 2, {{1, L"600000"}, {1001, L"000001"}})));
        std::vector<float> out;
        if (r)
            for (const auto& item : r->m_aItems)
                for (const auto& v : item.m_aValues)
                    out.insert(out.end(), {float(v.m_iBit), v.m_fPrev, v.m_fCur});
        return out;
    };
    const auto a = answer("screen-seed-a");
    // Two failed requests would both give empty lists and compare equal, so an empty answer is
    // ruled out first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, answer("screen-seed-b"));
}
