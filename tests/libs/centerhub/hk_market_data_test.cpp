// Hong Kong figures of the embedded market as the center manager hands them on: the
// merchandise flags, ten-level books with order counts and the CAS and VCM figures in the
// realtime record (and over the quote server's wire), the changed-field flags of a push, the
// Hong Kong words of the finance file, and reports ranked by warrant gearing and premium.
#include "centerhub_test_util.h"

#include "quotemodel/Language.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include "feed.h"
#include "market_model.h"
#include "wire.h"

#include <marketsim/engine.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using namespace centerhub_test;

namespace {

// The market of the manager, alike built and at the same time.
marketsim::Engine& LocalMarket(int hour, int minute)
{
    // One engine serves all tests of the process. Its figures can be compared with the manager's
    // only while both use the same seed.
    static marketsim::Engine e(marketsim::EngineConfig{.seed = 7});
    // Each call moves the clock of that one engine, also for references handed out earlier. Quotes
    // taken before stay as they were, because LocalQuote returns copies.
    e.SetTime(marketsim::BeijingTime(TradingDay(), hour, minute));
    return e;
}

// An unknown key fails the test but still returns an empty quote, so the caller goes on.
marketsim::Quote LocalQuote(marketsim::Engine& e, const marketsim::MerchKey& k)
{
    marketsim::Quote q;
    EXPECT_TRUE(e.GetQuote(k, q));
    return q;
}

// Asks the realtime prices of some merchandise and waits for them.
void AskPrices(CAbsCenterManager* m, RecordingView& view, std::initializer_list<CMerch*> merchs)
{
    CMmiReqRealtimePrice r;
    bool first = true;
    for (CMerch* merch : merchs) {
        // The request names its first merchandise in its own fields and the others in
        // m_aMerchMore.
        if (first) {
            r.m_iMarketId = merch->GetMarketId();
            r.m_StrMerchCode = merch->GetCode();
            first = false;
        } else {
            r.m_aMerchMore.Add(CMerchKey(merch->GetMarketId(), merch->GetCode()));
        }
    }
    // The view keeps counting through the whole test, so the wait is for as many new prices as
    // were asked for, not for a total.
    const size_t before = view.Count("price");
    m->RequestData(r);
    // A failed ASSERT leaves only this helper and not the test, so callers check the price pointer
    // themselves where it matters.
    ASSERT_TRUE(Settle(m, [&] { return view.Count("price") >= before + merchs.size(); }));
}

// Asks for the finance file of one merchandise and returns when it has been read into
// m_pFinanceData.
void AskFinance(CAbsCenterManager* m, RecordingView& view, CMerch* merch)
{
    CMmiReqPublicFile f;
    f.m_iMarketId = merch->GetMarketId();
    f.m_StrMerchCode = merch->GetCode();
    f.m_ePublicFileType = EPFTF10;
    // Counts the files of this merchandise alone, so a late file of another one cannot end the
    // wait.
    const size_t before = view.Count("file", merch);
    m->RequestData(f);
    ASSERT_TRUE(Settle(m, [&] { return view.Count("file", merch) > before; }));
    ASSERT_TRUE(merch->m_pFinanceData);
}

// The file writes six significant digits.
void ExpectWord(const CFinanceDataNew& f, int word, double value)
{
    // The tolerance grows with the value: 1.2e8 may be off by 1200. Rounding to six digits changes
    // a number by at most five parts in a million, half of what is allowed. An expected 0 must be
    // met exactly.
    EXPECT_NEAR(f.GetWord(word), value, std::fabs(value) * 1e-5) << "w" << word;
}

}  // namespace

TEST(HkMarketData, FlagsOfTheMerchandise)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    struct Case {
        int market;
        const wchar_t* code;
        DWORD flags;
    };
    // The flags are compared as a whole, so one bit too many fails as well. 00700 has both
    // mechanisms, 00005 and 09988 have one each and 00001 has neither; the index and the mainland
    // share have no flag at all.
    const Case cases[] = {
        {2002, L"00700", CMerchInfo::EMFHkPanel | CMerchInfo::EMFVcm | CMerchInfo::EMFCas},
        {2002, L"00005", CMerchInfo::EMFHkPanel | CMerchInfo::EMFCas},
        {2002, L"09988", CMerchInfo::EMFHkPanel | CMerchInfo::EMFVcm},
        {2002, L"00001", CMerchInfo::EMFHkPanel},
        {2003, L"13502", CMerchInfo::EMFHkPanel},
        {2004, L"50123", CMerchInfo::EMFHkPanel},
        {2005, L"HSI", 0},
        {1, L"600000", 0},
    };
    for (const Case& c : cases) {
        CMerch* merch = Find(m.p, c.market, c.code);
        ASSERT_TRUE(merch);
        EXPECT_EQ(merch->m_MerchInfo.m_dwFlag, c.flags) << CStringA(c.code).GetString();
    }
}

TEST(HkMarketData, RealtimeRecordCarriesLevelsOrdersAndVcm)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    RecordingView view;
    m->AddViewListner(&view);
    // Three kinds of book: a Hong Kong share with a VCM window, one without, and a mainland share
    // with five levels and no order counts.
    CMerch* tencent = Find(m.p, 2002, L"00700");
    CMerch* plain = Find(m.p, 2002, L"00001");
    CMerch* ashare = Find(m.p, 1, L"600000");
    AskPrices(m.p, view, {tencent, plain, ashare});
    marketsim::Engine& e = LocalMarket(14, 40);
    struct Case {
        CMerch* merch;
        int levels;
    };
    for (const Case& c : {Case{tencent, 10}, Case{plain, 10}, Case{ashare, 5}}) {
        SCOPED_TRACE(CStringA(c.merch->GetCode()).GetString());
        ASSERT_TRUE(c.merch->m_pRealtimePrice);
        const CRealtimePrice& p = *c.merch->m_pRealtimePrice;
        const marketsim::Quote q = LocalQuote(e, {c.merch->GetMarketId(), std::string(CStringA(c.merch->GetCode()))});
        // Runs through all levels of the record, so those beyond the book are shown to be empty
        // too.
        for (int k = 0; k < kRealtimeLevels; ++k) {
            const bool filled = k < c.levels;
            EXPECT_EQ(p.GetBuyPrice(k) > 0, filled) << k;
            EXPECT_EQ(p.GetSellVolume(k) > 0, filled) << k;
            // The engine's arrays end at kLevels; beyond that there is nothing to compare with.
            if (k >= marketsim::kLevels)
                continue;
            // The engine works in double and the record in float, so the expected value is
            // narrowed before the comparison.
            EXPECT_FLOAT_EQ(p.GetBuyPrice(k), float(q.bid[k]));
            EXPECT_FLOAT_EQ(p.GetSellVolume(k), float(q.askVolume[k]));
            EXPECT_EQ(p.GetBuyOrderCount(k), q.bidOrders[k]) << k;
            EXPECT_EQ(p.GetSellOrderCount(k), q.askOrders[k]) << k;
            // Order counts belong to the ten-level books: at level 3 a Hong Kong share has one,
            // while the mainland share has a price and no count.
            EXPECT_EQ(p.GetBuyOrderCount(k) > 0, filled && c.levels == 10) << k;
        }
    }
    // 14:40 lies in 00700's window (14:36 to 14:41).
    const CRealtimePrice& p = *tencent->m_pRealtimePrice;
    const marketsim::Quote q = LocalQuote(e, {2002, "00700"});
    // Start and end are absolute times of the trading day, five minutes apart.
    EXPECT_EQ(p.m_iVcmStartTime, marketsim::BeijingTime(TradingDay(), 14, 36));
    EXPECT_EQ(p.m_iVcmEndTime, marketsim::BeijingTime(TradingDay(), 14, 41));
    EXPECT_FLOAT_EQ(p.m_fVcmRefPrice, float(q.vcmRef));
    EXPECT_FLOAT_EQ(p.m_fVcmLowerPrice, float(q.vcmLower));
    EXPECT_FLOAT_EQ(p.m_fVcmUpperPrice, float(q.vcmUpper));
    EXPECT_GT(p.m_fVcmRefPrice, 0.f);
    // At 14:40 the closing auction has not begun, so its figures must be zero and its direction
    // empty.
    EXPECT_EQ(p.m_fCasRefPrice, 0.f);
    EXPECT_TRUE(p.m_StrImbalanceDirection.IsEmpty());
    EXPECT_EQ(plain->m_pRealtimePrice->m_iVcmStartTime, 0);
    // The view is destroyed before the manager, so it has to be taken off the manager's list
    // first.
    m->DelViewListner(&view);
}

// Before the Hong Kong open the record carries the auction's indicative figures, and a push
// marks their bit as the minute turns; a mainland share has none.
TEST(HkMarketData, RealtimeRecordCarriesTheIndicativeFiguresBeforeTheOpen)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(9, 5)));
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* tencent = Find(m.p, 2002, L"00700");
    CMerch* ashare = Find(m.p, 1, L"600000");
    AskPrices(m.p, view, {tencent, ashare});
    const marketsim::Quote q = LocalQuote(LocalMarket(9, 5), {2002, "00700"});
    // Without this check, a market that had no indicative price would let the comparison pass as
    // zero against zero.
    ASSERT_GT(q.indicativePrice, 0);
    const CRealtimePrice& p = *tencent->m_pRealtimePrice;
    EXPECT_FLOAT_EQ(p.m_fIndicativePrice, float(q.indicativePrice));
    EXPECT_FLOAT_EQ(p.m_fIndicativeVolume, float(q.indicativeVolume));
    // Nothing has traded before the open, so the indicative volume must not appear as volume.
    EXPECT_EQ(p.m_fVolumeTotal, 0.f);
    EXPECT_EQ(ashare->m_pRealtimePrice->m_fIndicativePrice, 0.f);

    // The next minute's figures, flagged as such.
    const marketsim::Quote next = LocalQuote(LocalMarket(9, 6), {2002, "00700"});
    // The engine's clock moves on to 9:06 here; q keeps the figures of 9:05.
    CRealtimePrice before, after;
    const auto& info = LocalMarket(9, 6).GetUniverse().Merchs()[q.merchIndex];
    // Builds both records directly and compares them, without waiting for the manager to push.
    centerhub::detail::QuoteToPrice(q, info, false, before);
    centerhub::detail::QuoteToPrice(next, info, false, after);
    T_QuotePushFlag flags;
    centerhub::detail::DiffPrices(&before, after, flags);
    EXPECT_TRUE(flags.TestBit(EQPFIndicative));
    // The indicative price moves while the last price does not, so the push must not announce a
    // new trade.
    EXPECT_FALSE(flags.TestBit(EQPFPriceNew));
    m->DelViewListner(&view);
}

// The A/H pairs are known once the manager is up, without a view asking for them.
TEST(HkMarketData, AShareOfAnHShareWithoutARequest)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    struct Case {
        const wchar_t* h;
        int aMarket;
        const wchar_t* a;
    };
    for (const Case c : {Case{L"00386", 1, L"600028"}, Case{L"00857", 1, L"601857"}, Case{L"00939", 1, L"601939"},
                         Case{L"00700", 0, nullptr}}) {
        SCOPED_TRACE(CStringA(c.h).GetString());
        CMerch* h = Find(m.p, 2002, c.h);
        ASSERT_TRUE(h);
        CMerch* a = m->GetAShareOfH(h);
        // Without an A share the answer is null; the case ends here because it has no code to look
        // up.
        if (!c.a) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ASSERT_TRUE(a);
        // The same object is expected, not merely the same code, so its prices are those of the
        // share found elsewhere.
        EXPECT_EQ(a, Find(m.p, c.aMarket, c.a));
    }
    EXPECT_EQ(m->GetAShareOfH(nullptr), nullptr);
}

TEST(HkMarketData, RealtimeRecordCarriesTheClosingAuction)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(16, 0)));
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* tencent = Find(m.p, 2002, L"00700");
    CMerch* plain = Find(m.p, 2002, L"00001");
    AskPrices(m.p, view, {tencent, plain});
    const marketsim::Quote q = LocalQuote(LocalMarket(16, 0), {2002, "00700"});
    const CRealtimePrice& p = *tencent->m_pRealtimePrice;
    // Makes sure that the auction has figures at all before they are compared.
    ASSERT_GT(q.casRef, 0);
    EXPECT_FLOAT_EQ(p.m_fCasRefPrice, float(q.casRef));
    // At 16:00 the reference price of the auction is the last traded price.
    EXPECT_FLOAT_EQ(p.m_fCasRefPrice, p.m_fPriceNew);
    EXPECT_FLOAT_EQ(p.m_fCasLowerPrice, float(q.casLower));
    EXPECT_FLOAT_EQ(p.m_fCasUpperPrice, float(q.casUpper));
    EXPECT_FLOAT_EQ(p.m_fImbalanceQty, float(q.imbalanceQty));
    // The engine holds the direction as a single character; the record holds it as a string of
    // length one.
    EXPECT_EQ(p.m_StrImbalanceDirection, CString(wchar_t(q.imbalanceDirection)));
    // The VCM window of the afternoon is over, so its times are back to zero.
    EXPECT_EQ(p.m_iVcmStartTime, 0);
    EXPECT_EQ(plain->m_pRealtimePrice->m_fCasRefPrice, 0.f);
    EXPECT_TRUE(plain->m_pRealtimePrice->m_StrImbalanceDirection.IsEmpty());
    m->DelViewListner(&view);
}

// What the quote server sends and a client reads back: the new figures of a market record,
// and the realtime record in a reply frame.
TEST(HkMarketData, WireRoundTripOfTheNewFields)
{
    // Only the universe of this engine is used: a record names its merchandise by index, and
    // encoder and decoder must mean the same list.
    marketsim::Engine engine(marketsim::EngineConfig{.seed = 7});
    const auto& u = engine.GetUniverse();
    centerhub::detail::QuoteRecord rec;
    marketsim::Quote& q = rec.quote;
    q.merchIndex = std::uint32_t(u.Find(2002, "00700"));
    // Each level and side has its own numbers, so swapped levels or sides show. Level index 2 has
    // a bid of 399.6 for 300 with 5 orders, and an ask of 400.6 for 600 with 122 orders.
    for (int k = 0; k < marketsim::kLevels; ++k) {
        q.bid[k] = 400 - 0.2 * k;
        q.ask[k] = 400.2 + 0.2 * k;
        q.bidVolume[k] = 100 * (k + 1);
        q.askVolume[k] = 200 * (k + 1);
        q.bidOrders[k] = 3 + k;
        q.askOrders[k] = 120 + k;
    }
    q.casRef = 401.2;
    q.casLower = 381.2;
    q.casUpper = 421.2;
    q.imbalanceQty = 35000;
    q.imbalanceDirection = 'S';
    q.vcmStart = 1717396560;
    // 300 seconds after the start, a window of five minutes.
    q.vcmEnd = 1717396860;
    q.vcmRef = 398.6;
    q.vcmLower = 358.8;
    q.vcmUpper = 438.4;
    q.indicativePrice = 401.4;
    q.indicativeVolume = 123000;
    // Compares without tolerance: the quote must cross the wire as the same doubles, not merely as
    // the same floats.
    auto same = [&](const marketsim::Quote& a) {
        for (int k = 0; k < marketsim::kLevels; ++k) {
            EXPECT_EQ(a.bid[k], q.bid[k]) << k;
            EXPECT_EQ(a.askVolume[k], q.askVolume[k]) << k;
            EXPECT_EQ(a.bidOrders[k], q.bidOrders[k]) << k;
            EXPECT_EQ(a.askOrders[k], q.askOrders[k]) << k;
        }
        EXPECT_EQ(a.casRef, q.casRef);
        EXPECT_EQ(a.casLower, q.casLower);
        EXPECT_EQ(a.casUpper, q.casUpper);
        EXPECT_EQ(a.imbalanceQty, q.imbalanceQty);
        EXPECT_EQ(a.imbalanceDirection, q.imbalanceDirection);
        EXPECT_EQ(a.vcmStart, q.vcmStart);
        EXPECT_EQ(a.vcmEnd, q.vcmEnd);
        EXPECT_EQ(a.vcmRef, q.vcmRef);
        EXPECT_EQ(a.vcmLower, q.vcmLower);
        EXPECT_EQ(a.vcmUpper, q.vcmUpper);
        EXPECT_EQ(a.indicativePrice, q.indicativePrice);
        EXPECT_EQ(a.indicativeVolume, q.indicativeVolume);
    };

    centerhub::detail::PushBatch push;
    push.quotes.push_back(rec);
    std::int64_t t = 0;
    centerhub::detail::PushBatch pushed;
    // Decoding fills t and pushed, and needs the same universe to make sense of the index.
    ASSERT_TRUE(centerhub::detail::wire::DecodePush(centerhub::detail::wire::EncodePush(5, push), u, t, pushed));
    ASSERT_EQ(pushed.quotes.size(), 1u);
    same(pushed.quotes[0].quote);

    // A reply with the record and the realtime-price frame made from it.
    centerhub::detail::Reply reply;
    reply.id = 9;
    reply.reqType = ECTReqRealtimePrice;
    reply.quotes.push_back(rec);
    auto resp = std::make_unique<CMmiRespRealtimePrice>();
    CRealtimePrice price;
    // The price record is made from the same quote, so the reply carries the figures twice: as the
    // engine's quote and as the client's record.
    centerhub::detail::QuoteToPrice(q, u.Merchs()[q.merchIndex], false, price);
    resp->m_aRealtimePrices.Add(price);
    // The reply takes the response over; resp is empty from here on.
    reply.resps.push_back(std::move(resp));
    centerhub::detail::Reply back;
    ASSERT_TRUE(centerhub::detail::wire::DecodeReply(centerhub::detail::wire::EncodeReply(reply), u, back));
    ASSERT_EQ(back.quotes.size(), 1u);
    same(back.quotes[0].quote);
    ASSERT_EQ(back.resps.size(), 1u);
    // The response comes back as its base type. The cast gives null for any other kind, hence the
    // assertion before it is used.
    const auto* got = MmiCast<CMmiRespRealtimePrice>(back.resps[0].get());
    ASSERT_TRUE(got);
    ASSERT_EQ(got->m_aRealtimePrices.GetSize(), 1);
    const CRealtimePrice& p = got->m_aRealtimePrices[0];
    // These are the figures set above, now read from the float record: level index 2 must show 5
    // bid and 122 ask orders.
    for (int k = 0; k < marketsim::kLevels; ++k) {
        EXPECT_EQ(p.GetBuyOrderCount(k), 3 + k);
        EXPECT_EQ(p.GetSellOrderCount(k), 120 + k);
        EXPECT_FLOAT_EQ(p.GetSellPrice(k), float(q.ask[k]));
    }
    EXPECT_EQ(p.m_StrImbalanceDirection, CString(L"S"));
    EXPECT_FLOAT_EQ(p.m_fImbalanceQty, 35000.f);
    EXPECT_FLOAT_EQ(p.m_fCasRefPrice, 401.2f);
    EXPECT_FLOAT_EQ(p.m_fCasLowerPrice, 381.2f);
    EXPECT_FLOAT_EQ(p.m_fCasUpperPrice, 421.2f);
    EXPECT_EQ(p.m_iVcmStartTime, 1717396560);
    EXPECT_EQ(p.m_iVcmEndTime, 1717396860);
    EXPECT_FLOAT_EQ(p.m_fVcmRefPrice, 398.6f);
    EXPECT_FLOAT_EQ(p.m_fVcmLowerPrice, 358.8f);
    EXPECT_FLOAT_EQ(p.m_fVcmUpperPrice, 438.4f);
    EXPECT_FLOAT_EQ(p.m_fIndicativePrice, 401.4f);
    EXPECT_FLOAT_EQ(p.m_fIndicativeVolume, 123000.f);
}

TEST(HkMarketData, PushFlagsOfOrderCountsAndAuctionFigures)
{
    CRealtimePrice base;
    // Fills ten levels with non-zero figures, so that each case changes something that was there
    // before.
    for (int k = 0; k < 10; ++k) {
        base.m_astBuyPrices[k] = {400.f - 0.2f * float(k), 1000.f, 5};
        base.m_astSellPrices[k] = {400.2f + 0.2f * float(k), 2000.f, 7};
    }
    base.m_fVcmRefPrice = 398.6f;
    base.m_iVcmStartTime = 100;
    base.m_iVcmEndTime = 400;
    struct Case {
        const char* what;
        // Changes a copy of base in one respect; bits then lists exactly the flags that this
        // change must set.
        std::function<void(CRealtimePrice&)> change;
        std::vector<int> bits;
    };
    // The flags of a field lie one after another by level, and level 8 has index 7, hence + 7. The
    // VCM, CAS and indicative figures have one shared bit per group, whichever of their fields
    // changes.
    const Case cases[] = {
        {"nothing", [](CRealtimePrice&) {}, {}},
        {"bid orders of level 8", [](CRealtimePrice& p) { p.m_astBuyPrices[7].m_iOrderCount = 9; }, {EQPFBuyOrderCount0 + 7}},
        {"ask orders of the best level", [](CRealtimePrice& p) { p.m_astSellPrices[0].m_iOrderCount = 1; },
         {EQPFSellOrderCount0}},
        {"bid price of level 10", [](CRealtimePrice& p) { p.m_astBuyPrices[9].m_fPrice = 1.f; }, {EQPFBuyPrice0 + 9}},
        {"ask volume of level 6", [](CRealtimePrice& p) { p.m_astSellPrices[5].m_fVolume = 1.f; }, {EQPFSellVolume0 + 5}},
        {"VCM reference", [](CRealtimePrice& p) { p.m_fVcmRefPrice = 0.f; }, {EQPFVcm}},
        {"VCM window over", [](CRealtimePrice& p) { p.m_iVcmStartTime = p.m_iVcmEndTime = 0; }, {EQPFVcm}},
        {"CAS direction", [](CRealtimePrice& p) { p.m_StrImbalanceDirection = L"B"; }, {EQPFCas}},
        {"CAS band", [](CRealtimePrice& p) { p.m_fCasUpperPrice = 420.f; }, {EQPFCas}},
        {"indicative price", [](CRealtimePrice& p) { p.m_fIndicativePrice = 401.4f; }, {EQPFIndicative}},
        {"indicative volume", [](CRealtimePrice& p) { p.m_fIndicativeVolume = 5000.f; }, {EQPFIndicative}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRealtimePrice now = base;
        c.change(now);
        T_QuotePushFlag flags;
        centerhub::detail::DiffPrices(&base, now, flags);
        std::vector<int> set;
        // Collects every bit that is set, in rising order, so a flag for an untouched field fails
        // the comparison as well as a missing one.
        for (int b = 0; b < EQPFCount; ++b)
            if (flags.TestBit(b))
                set.push_back(b);
        EXPECT_EQ(set, c.bits);
    }
    // A first record flags every field, the new ones included.
    T_QuotePushFlag all;
    centerhub::detail::DiffPrices(nullptr, base, all);
    // The + 11 is the twelfth level, which base leaves empty: with no earlier record, a field is
    // flagged whether or not it holds anything.
    for (int b : {int(EQPFBuyOrderCount0 + 9), int(EQPFSellOrderCount0 + 11), int(EQPFCas), int(EQPFVcm),
                  int(EQPFIndicative)})
        EXPECT_TRUE(all.TestBit(b)) << b;
}

TEST(HkMarketData, FinanceWordsOfAStockAndAWarrant)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    RecordingView view;
    m->AddViewListner(&view);
    marketsim::Engine& e = LocalMarket(14, 40);
    const auto& u = e.GetUniverse();

    CMerch* tencent = Find(m.p, 2002, L"00700");
    AskFinance(m.p, view, tencent);
    const CFinanceDataNew& f = *tencent->m_pFinanceData;
    const marketsim::Quote q = LocalQuote(e, {2002, "00700"});
    const auto& info = u.Merchs()[size_t(u.Find(2002, "00700"))];
    // 364 days are 52 weeks of seven days, counted back from the trading day.
    const auto year = e.DayBars({2002, "00700"}, marketsim::AddDays(q.tradingDay, -364), q.tradingDay);
    // More than 200 bars make it a real year and keep year.size() - 10 below from wrapping round.
    ASSERT_GT(year.size(), 200u);
    // Starting values that the first bar replaces: any high is above 0 and any low below 1e18.
    double high = 0, low = 1e18;
    for (const auto& b : year) {
        high = std::max(high, b.high);
        low = std::min(low, b.low);
    }
    double sum10 = 0;
    // The last ten bars are the latest ten days, whose closes make the ten-day average.
    for (size_t i = year.size() - 10; i < year.size(); ++i)
        sum10 += year[i].close;
    // Last price times all shares, worked out from the engine and not read from the file.
    ExpectWord(f, CFinanceDataNew::EFWMarketValue, q.last * double(info.totalShares));
    EXPECT_GT(f.GetWord(CFinanceDataNew::EFWDividendYield), 0.f);
    EXPECT_LT(f.GetWord(CFinanceDataNew::EFWDividendYield), 10.f);
    ExpectWord(f, CFinanceDataNew::EFW52WeekHigh, high);
    ExpectWord(f, CFinanceDataNew::EFW52WeekLow, low);
    ExpectWord(f, CFinanceDataNew::EFWAvg10, sum10 / 10);
    // An average of closes cannot lie outside the year's low and high; for the 50-day average this
    // is the check made here.
    for (int w : {CFinanceDataNew::EFWAvg10, CFinanceDataNew::EFWAvg50}) {
        EXPECT_GE(f.GetWord(w), float(low)) << w;
        EXPECT_LE(f.GetWord(w), float(high)) << w;
    }
    for (int w : {CFinanceDataNew::EFWStrength10, CFinanceDataNew::EFWOscillation10}) {
        EXPECT_GE(f.GetWord(w), 0.f) << w;
        EXPECT_LE(f.GetWord(w), 100.f) << w;
    }
    // Conversion ratio and outstanding quantity belong to warrants, so a share has 0 there.
    EXPECT_EQ(f.GetWord(CFinanceDataNew::EFWConversionRatio), 0.f);
    EXPECT_EQ(f.GetWord(CFinanceDataNew::EFWOutstanding), 0.f);
    EXPECT_GT(f.GetWord(CFinanceDataNew::EFWEps), 0.f);

    CMerch* call = Find(m.p, 2003, L"13502");
    AskFinance(m.p, view, call);
    const CFinanceDataNew& w = *call->m_pFinanceData;
    const marketsim::Quote wq = LocalQuote(e, {2003, "13502"});
    double premium = 0, gearing = 0;
    // Premium and gearing need two prices, the warrant's own and that of its underlying share, so
    // both quotes must come from the same minute.
    ASSERT_TRUE(marketsim::WarrantFigures(u.Merchs()[size_t(u.Find(2003, "13502"))], wq.last, q.last, premium, gearing));
    ExpectWord(w, CFinanceDataNew::EFWConversionRatio, 100);
    ExpectWord(w, CFinanceDataNew::EFWIssuedAmount, 1.2e8);
    ExpectWord(w, CFinanceDataNew::EFWOutstanding, double(e.Outstanding(std::uint32_t(u.Find(2003, "13502")))));
    EXPECT_GT(w.GetWord(CFinanceDataNew::EFWOutstanding), 0.f);
    // No more can be outstanding than was issued, 1.2e8 here.
    EXPECT_LE(w.GetWord(CFinanceDataNew::EFWOutstanding), 1.2e8f);
    ExpectWord(w, CFinanceDataNew::EFWPremium, premium);
    ExpectWord(w, CFinanceDataNew::EFWGearing, gearing);
    // The market value of a warrant counts the whole issue, not the part outstanding.
    ExpectWord(w, CFinanceDataNew::EFWMarketValue, wq.last * 1.2e8);
    EXPECT_GT(w.GetWord(CFinanceDataNew::EFW52WeekHigh), 0.f);
    EXPECT_EQ(w.GetWord(CFinanceDataNew::EFWDividendYield), 0.f);
    EXPECT_EQ(f.m_StrCurrency, CString(L"HKD"));
    EXPECT_EQ(w.m_StrCurrency, CString(L"HKD"));

    // A mainland share has no Hong Kong words; its sheet counts in yuan.
    CMerch* ashare = Find(m.p, 1, L"600000");
    AskFinance(m.p, view, ashare);
    // Goes through the word numbers from the first Hong Kong word to the last, so it also covers
    // the words that are not checked by name above.
    for (int k = CFinanceDataNew::EFWMarketValue; k <= CFinanceDataNew::EFWOscillation10; ++k)
        EXPECT_EQ(ashare->m_pFinanceData->GetWord(k), 0.f) << k;
    EXPECT_EQ(ashare->m_pFinanceData->m_StrCurrency, CString(L"CNY"));
    m->DelViewListner(&view);
}

// The warrant boards: 2003 by gearing, highest first, and by premium, lowest first; the order
// is that of the finance file's words.
TEST(HkMarketData, WarrantReportsByGearingAndPremium)
{
    EXPECT_EQ(centerhub::detail::RankFieldOf(EMRFWarrantLeverage), int(marketsim::SortField::WarrantGearing));
    EXPECT_EQ(centerhub::detail::RankFieldOf(EMRFWarrantPremium), int(marketsim::SortField::WarrantPremium));
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    RecordingView view;
    m->AddViewListner(&view);
    // The two boards run in opposite directions, so an ignored sort flag would fail one of them.
    struct Case {
        E_MerchReportField field;
        BOOL desc;
        int word;
    };
    for (const Case c : {Case{EMRFWarrantLeverage, TRUE, CFinanceDataNew::EFWGearing},
                         Case{EMRFWarrantPremium, FALSE, CFinanceDataNew::EFWPremium}}) {
        SCOPED_TRACE(int(c.field));
        CMmiReqReport r;
        r.m_iMarketId = 2003;
        r.m_eMerchReportField = c.field;
        r.m_bDescSort = c.desc;
        r.m_iStart = 0;
        // Asks for more than the board has: of 50 places, the ten warrants fill 10.
        r.m_iCount = 50;
        const size_t before = view.Count("report");
        m->RequestData(r);
        ASSERT_TRUE(Settle(m.p, [&] { return view.Count("report") > before; }));
        EXPECT_EQ(view.reportMarket, 2003);
        // Copies the page out of the view, because the finance requests below keep the manager
        // working and a later report would replace the view's list.
        CMerchPtrArray page;
        page.Copy(view.reportMerchs);
        ASSERT_EQ(page.GetSize(), 10);
        float prev = 0;
        for (INT_PTR i = 0; i < page.GetSize(); ++i) {
            // The order is judged by the finance file and not by the report, so both must rest on
            // the same figures.
            AskFinance(m.p, view, page[i]);
            const float v = page[i]->m_pFinanceData->GetWord(c.word);
            // A missing word reads as 0, and a page of zeros would count as sorted.
            EXPECT_NE(v, 0.f);
            if (i > 0) {
                // Equal neighbours are allowed in both directions. The first entry has nothing to
                // be compared with, so prev is not read for it.
                if (c.desc)
                    EXPECT_GE(prev, v) << i;
                else
                    EXPECT_LE(prev, v) << i;
            }
            prev = v;
        }
    }
    m->DelViewListner(&view);
}

// A view names a broker as CUtilTool shows it; in traditional characters the center manager
// still finds it by that text.
TEST(HkMarketData, BrokersAreFoundByTheirShownName)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    m->AddDataListner(&data);
    auto req = std::make_shared<CMmiReqBroker>();
    req->m_iBreedId = 2;
    req->m_iMarketId = 2002;
    // The broker table is requested before any lookup, and the test goes on only when a reply of
    // the right type has come.
    ASSERT_TRUE(MmiCast<CMmiRespBroker>(Ask(m.p, data, *req)));
    const int no = centerhub::detail::BrokerNumberOf(0);
    CBrokerInfo info;
    ASSERT_TRUE(m->GetBrokerByNo(no, info));
    CLanguage& lang = CLanguage::GetInistance();
    // The language is a setting of the whole process, so it is kept here and put back after the
    // loop; otherwise later tests would run in traditional characters.
    const E_LanguageType was = lang.GetLanguageType();
    for (E_LanguageType t : {ELTSimplifiedChinese, ELTTraditionalChinese}) {
        lang.SetLanguageType(t);
        const CString shown = CUtilTool::GetBrokerName(info);
        // In simplified characters the shown name is the stored one. In traditional characters it
        // must differ, or the lookup below would prove nothing about the conversion.
        EXPECT_EQ(shown != info.m_StrName, t == ELTTraditionalChinese);
        CBrokerInfo found;
        EXPECT_TRUE(m->GetBrokerByName(shown, found));
        EXPECT_EQ(found.m_iBrokerNo, no);
    }
    lang.SetLanguageType(was);
    CBrokerInfo none;
    // A name that no broker has must be reported as not found.
    EXPECT_FALSE(m->GetBrokerByName(L"无此经纪", none));
    m->DelDataListner(&data);
}

// The finance file of warrants and contracts carries the market's derivative figures, each
// within what such a figure can be.
TEST(HkMarketData, DerivativeFiguresInTheFinanceFile)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    RecordingView view;
    m->AddViewListner(&view);
    marketsim::Engine& e = LocalMarket(14, 40);
    const auto& u = e.GetUniverse();
    struct Case {
        int market;
        const wchar_t* code;
        // A call's delta lies between 0 and 1 and a put's between -1 and 0. For bulls and bears
        // the two bounds are equal, so the delta must be exactly 1 or -1.
        double deltaLow, deltaHigh;
        bool callLevel;
    };
    const Case cases[] = {
        {2003, L"13502", 0.0, 1.0, false},   // call
        {2003, L"14218", -1.0, 0.0, false},  // put
        {2004, L"52480", 1.0, 1.0, true},    // bull
        {2004, L"53916", -1.0, -1.0, true},  // bear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CW2A(c.code, CP_UTF8)));
        CMerch* merch = Find(m.p, c.market, c.code);
        ASSERT_TRUE(merch);
        AskFinance(m.p, view, merch);
        const CFinanceDataNew& w = *merch->m_pFinanceData;
        const int idx = u.Find(c.market, std::string(CW2A(c.code, CP_UTF8)));
        // Checked before the index is cast to an unsigned type, where a negative one would become
        // huge.
        ASSERT_GE(idx, 0);
        const auto& info = u.Merchs()[size_t(idx)];
        marketsim::DerivativeFigures f;
        ASSERT_TRUE(marketsim::DerivativeFiguresAt(e, std::uint32_t(idx), f));
        ExpectWord(w, CFinanceDataNew::EFWOutstanding, double(f.outstanding));
        ExpectWord(w, CFinanceDataNew::EFWOutstandingRatio, f.outstandingRatio);
        // Works the ratio out a second time from the quantities, as a percentage: 30 million
        // outstanding of 120 million issued would be 25.
        ExpectWord(w, CFinanceDataNew::EFWOutstandingRatio, double(f.outstanding) * 100.0 / double(info.issued));
        EXPECT_GT(w.GetWord(CFinanceDataNew::EFWOutstandingRatio), 0.f);
        EXPECT_LE(w.GetWord(CFinanceDataNew::EFWOutstandingRatio), 100.f);
        ExpectWord(w, CFinanceDataNew::EFWImpliedVolatility, f.impliedVolatility);
        EXPECT_GT(w.GetWord(CFinanceDataNew::EFWImpliedVolatility), 5.f);
        EXPECT_LT(w.GetWord(CFinanceDataNew::EFWImpliedVolatility), 150.f);
        ExpectWord(w, CFinanceDataNew::EFWDelta, f.delta);
        EXPECT_GE(w.GetWord(CFinanceDataNew::EFWDelta), float(c.deltaLow));
        EXPECT_LE(w.GetWord(CFinanceDataNew::EFWDelta), float(c.deltaHigh));
        // The gearing used next is meaningful only when the price figures are there.
        ASSERT_TRUE(f.hasPriceFigures);
        // Effective gearing takes the sign of the delta: a gearing of 10 with a delta of -0.4
        // gives -4, so it is negative for puts and bears.
        ExpectWord(w, CFinanceDataNew::EFWEffectiveGearing, f.gearing * f.delta);
        if (c.callLevel) {
            ExpectWord(w, CFinanceDataNew::EFWCallLevel, info.callLevel);
            // A bull is called above its strike, a bear below it.
            if (info.optionType == 'C')
                EXPECT_GT(info.callLevel, info.strike);
            else
                EXPECT_LT(info.callLevel, info.strike);
        } else {
            // Ordinary warrants have no call level, and the word stays 0.
            EXPECT_EQ(w.GetWord(CFinanceDataNew::EFWCallLevel), 0.f);
        }
    }
    m->DelViewListner(&view);
}

// The condition query judges every condition by the figures of the finance file.
TEST(HkMarketData, ConditionQueryAgreesWithTheFinanceFigures)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    ReplyData data;
    m->AddDataListner(&data);
    marketsim::Engine& e = LocalMarket(14, 40);
    const auto& u = e.GetUniverse();
    // Takes the figures from the local engine, so that the conditions are set around the values
    // the manager should hold.
    auto figures = [&](int market, const char* code) {
        marketsim::DerivativeFigures f;
        EXPECT_TRUE(marketsim::DerivativeFiguresAt(e, std::uint32_t(u.Find(market, code)), f));
        return f;
    };
    const marketsim::DerivativeFigures call = figures(2003, "13502");
    // Turns the call's gearing into the number of its band: below 1 is 1, below 5 is 2, below 10
    // is 3, and anything from 10 up is 4. A gearing of 7.5 gives 3.
    int bucket = call.gearing < 1 ? 1 : call.gearing < 5 ? 2 : call.gearing < 10 ? 3 : 4;
    struct Case {
        const char* name;
        std::function<void(CMmiReqConditionWarrantNX&)> set;
        std::set<CString> codes;
    };
    // The ranges come in pairs, the upper bound at the even index and the lower at the next odd
    // one: 12 and 13 for the delta, 8 and 9 for the call level, 10 and 11 for the volatility.
    // Since 0 means open, "above 0" is written as 0.0001. A lower call level of 1 leaves out the
    // warrants, whose level is 0.
    const Case cases[] = {
        {"everything of any kind", [](CMmiReqConditionWarrantNX&) {}, {L"13502", L"14218", L"52480", L"53916"}},
        {"delta above 0 to 1", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[12] = 1, r.m_afRanges[13] = 0.0001f; },
         {L"13502", L"52480"}},
        // A 0 on one side leaves that side open.
        {"delta up to 1", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[12] = 1, r.m_afRanges[13] = 0; },
         {L"13502", L"14218", L"52480", L"53916"}},
        {"negative delta", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[12] = -0.0001f, r.m_afRanges[13] = -1; },
         {L"14218", L"53916"}},
        {"call level: contracts only", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[8] = 1e6f, r.m_afRanges[9] = 1; },
         {L"52480", L"53916"}},
        {"the call's own outstanding quantity",
         [&](CMmiReqConditionWarrantNX& r) { r.m_fQuantityUpper = r.m_fQuantityLower = float(call.outstanding); },
         {L"13502"}},
        {"around the call's volatility",
         [&](CMmiReqConditionWarrantNX& r) {
             // A band of 0.02 around the call's own volatility, narrow enough to hold no other
             // warrant or contract.
             r.m_afRanges[10] = float(call.impliedVolatility + 0.01), r.m_afRanges[11] = float(call.impliedVolatility - 0.01);
         },
         {L"13502"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMmiReqConditionWarrantNX req;
        req.m_iMarketId = 2002;
        req.m_StrMerchCode = L"00700";
        req.m_iType = 5;
        c.set(req);
        const auto* r = MmiCast<CMmiRespConditionWarrantNX>(Ask(m.p, data, req));
        ASSERT_TRUE(r);
        // A set, because the test is about which codes are found and not about their order.
        std::set<CString> got;
        for (INT_PTR i = 0; i < r->m_aWarrants.GetSize(); ++i)
            got.insert(r->m_aWarrants[i].m_StrMerchCode);
        EXPECT_EQ(got, c.codes);
    }
    // The gearing choice takes the call's own band; a lower bound alone leaves the range open above.
    CMmiReqConditionWarrantNX req;
    req.m_iMarketId = 2002;
    req.m_StrMerchCode = L"00700";
    req.m_iType = 1;
    // Index 3 is the lower bound of the outstanding ratio, set just below the call's own value so
    // that the call passes.
    req.m_afRanges[3] = float(call.outstandingRatio - 0.01);
    req.m_iGearing = bucket;
    const auto* r = MmiCast<CMmiRespConditionWarrantNX>(Ask(m.p, data, req));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->m_aWarrants.GetSize(), 1);
    EXPECT_EQ(r->m_aWarrants[0].m_StrMerchCode, CString(L"13502"));
    // Moves to a neighbouring band, from 4 round to 1, with all else unchanged. The call no longer
    // fits, so the empty answer shows that the gearing choice has an effect.
    req.m_iGearing = bucket == 4 ? 1 : bucket + 1;
    r = MmiCast<CMmiRespConditionWarrantNX>(Ask(m.p, data, req));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_aWarrants.GetSize(), 0);
    m->DelDataListner(&data);
}
