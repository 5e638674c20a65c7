// Plug-in figures by minute and per exchange answered by the embedded market: a stock
// market's general figures (kept for its benchmark index), a stock's trend indexes and opening
// auction, an exchange's finance figures; the store the views read them from, the listener
// calls, pushes, failures and one seed giving one answer.
#include "centerhub_test_util.h"

#include "centerhub/PluginDataStore.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace centerhub_test;

namespace {

// Records the listener calls in order of arrival as pairs of a kind and a merchandise pointer. The
// tests compare the last pair by address, so both the callback taken and the very CMerch object
// passed to it are checked.
class FigureView : public PluginView {
public:
    std::vector<std::pair<std::string, CMerch*>> updates;
    void OnVDataGeneralNormalUpdate(CMerch* m) override { updates.emplace_back("general", m); }
    void OnVDataGeneralFinanaceUpdate(CMerch* m) override { updates.emplace_back("finance", m); }
    void OnVDataMerchTrendIndexUpdate(CMerch* m) override { updates.emplace_back("trend", m); }
    void OnVDataMerchAuctionUpdate(CMerch* m) override { updates.emplace_back("auction", m); }
};

// Builds a request for one merchandise. The shared pointer lets the result sit in a table of base
// pointers or outlive one statement; when it is dereferenced inside an Ask call, the temporary
// lives until that whole expression ends.
template <class Req>
std::shared_ptr<Req> ForMerch(int market, const wchar_t* code)
{
    auto r = std::make_shared<Req>();
    r->m_iMarketId = market;
    r->m_StrMerchCode = code;
    return r;
}

// The same for requests that cover a whole market and carry no code.
template <class Req>
std::shared_ptr<Req> ForMarket(int market)
{
    auto r = std::make_shared<Req>();
    r->m_iMarketId = market;
    return r;
}

}  // namespace

// Each kind: its reply kind, the records a view reads, the store and the listener call.
TEST(PluginFigureRequests, EachKindIsAnsweredKeptAndAnnounced)
{
    // The clock starts at 10:30, and the record counts expected below follow from that time.
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    FigureView view;
    m->AddViewListner(&view);
    const CPluginDataStore* store = m->GetPluginDataStore();
    ASSERT_TRUE(store);
    // Looked up once, before any figures are asked for, because the listener checks below compare
    // these same pointers.
    CMerch* sh = Find(m.p, 0, L"000001");
    CMerch* sz = Find(m.p, 1000, L"399001");
    CMerch* stock = Find(m.p, 1, L"600000");
    ASSERT_TRUE(sh && sz && stock);
    // The stock's price comes with its index values.
    CMmiReqMerchIndex price;
    // Asked before the figures: the trend and auction checks dereference the stock's real-time
    // price for its bought volume and its open, so without this step there would be nothing to
    // compare with.
    price.m_iMarketId = 1;
    price.m_StrMerchCode = L"600000";
    ASSERT_TRUE(Ask(m.p, view, price));
    ASSERT_TRUE(stock->m_pRealtimePrice);

    // General figures of the Shanghai A shares, kept for the Shanghai composite.
    const auto* gn = PluginCast<CMmiRespGeneralNormal>(Ask(m.p, view, *ForMarket<CMmiReqGeneralNormal>(1)));
    ASSERT_TRUE(gn);
    EXPECT_EQ(gn->GetCommType(), 10041);
    EXPECT_EQ(gn->m_iErrorCode, EPENone);
    // The request named market 1, but the reply names an index in market 0. That index, not the
    // requested market, is the key under which the store is read below.
    EXPECT_EQ(gn->m_iIndexMarketId, 0);
    EXPECT_EQ(gn->m_StrIndexCode, L"000001");
    // 09:30 to 10:30 inclusive of the running minute.
    EXPECT_GE(gn->m_aRecords.size(), 60u);
    // The sixty minutes from 09:30 to 10:30 with both ends counted make 61 records; the two bounds
    // leave one minute of slack on either side.
    EXPECT_LE(gn->m_aRecords.size(), 62u);
    // Upper bound for risers plus fallers. The two may add up to less than the number of stocks in
    // the market, but never to more.
    const int members = int(m->GetMerchManager()->FindMarket(1)->m_MerchsPtr.GetSize());
    for (size_t i = 0; i < gn->m_aRecords.size(); ++i) {
        const auto& rec = gn->m_aRecords[i];
        // The first record has no predecessor, and i - 1 would wrap around for an unsigned index.
        // From the second on, steps of exactly 60 seconds rule out gaps and duplicates.
        if (i) {
            EXPECT_EQ(rec.m_iTime, gn->m_aRecords[i - 1].m_iTime + 60);
        }
        EXPECT_EQ(rec.m_iTime % 60, 0);
        EXPECT_LE(rec.m_iRiseCount + rec.m_iFallCount, members);
        EXPECT_GE(rec.m_fBuyAmount + rec.m_fSellAmount, 0.f);
    }
    // The loop would also pass with every count at zero; this makes sure that by the last minute
    // some stock has moved.
    EXPECT_GT(gn->m_aRecords.back().m_iRiseCount + gn->m_aRecords.back().m_iFallCount, 0);
    const auto* kept = store->GetGeneralNormal(0, L"000001");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), gn->m_aRecords.size());
    // Checked first because back() on an empty vector is undefined.
    ASSERT_FALSE(view.updates.empty());
    EXPECT_EQ(view.updates.back(), std::make_pair(std::string("general"), sh));

    // Asked by the index, the same figures; Shenzhen's for its component index.
    const auto* byIndex = PluginCast<CMmiRespGeneralNormal>(Ask(m.p, view, *ForMerch<CMmiReqGeneralNormalByIndex>(0, L"000001")));
    ASSERT_TRUE(byIndex);
    ASSERT_EQ(byIndex->m_aRecords.size(), kept->size());
    EXPECT_EQ(byIndex->m_aRecords.back().m_fLeadRise, kept->back().m_fLeadRise);
    const auto* szn = PluginCast<CMmiRespGeneralNormal>(Ask(m.p, view, *ForMarket<CMmiReqGeneralNormal>(1001)));
    ASSERT_TRUE(szn);
    // Market 1001 maps to an index in market 1000, just as market 1 maps to one in market 0.
    EXPECT_EQ(szn->m_iIndexMarketId, 1000);
    EXPECT_EQ(view.updates.back(), std::make_pair(std::string("general"), sz));

    // Trend indexes of a stock: one record a minute; the volume ratio compares with earlier days.
    const auto* ti = PluginCast<CMmiRespMerchTrendIndex>(Ask(m.p, view, *ForMerch<CMmiReqMerchTrendIndex>(1, L"600000")));
    ASSERT_TRUE(ti);
    EXPECT_EQ(ti->GetCommType(), 10043);
    EXPECT_EQ(ti->m_iErrorCode, EPENone);
    ASSERT_GE(ti->m_aRecords.size(), 60u);
    float bought = 0;
    for (const auto& rec : ti->m_aRecords) {
        EXPECT_GT(rec.m_fVolumeRatio, 0.f);
        bought += rec.m_fBuyVolume;
    }
    // The minutes' bought volumes must add up to the total in the stock's price. The tolerance is
    // a thousandth of the total plus one, so a total of 2,000,000 may differ by 2,001, which
    // leaves room for rounding in the float sum.
    EXPECT_NEAR(bought, stock->m_pRealtimePrice->m_fBuyVolume, stock->m_pRealtimePrice->m_fBuyVolume * 1e-3f + 1.f);
    ASSERT_TRUE(store->GetMerchTrendIndex(1, L"600000"));
    EXPECT_EQ(view.updates.back(), std::make_pair(std::string("trend"), stock));

    // The opening auction: every 10 seconds from 09:15, the match at 09:25 at the open.
    const auto* au = PluginCast<CMmiRespMerchAution>(Ask(m.p, view, *ForMerch<CMmiReqMerchAution>(1, L"600000")));
    ASSERT_TRUE(au);
    EXPECT_EQ(au->GetCommType(), 10045);
    EXPECT_EQ(au->m_iErrorCode, EPENone);
    // 600 seconds in steps of 10 give 60 intervals and so 61 records, both ends included.
    ASSERT_EQ(au->m_aRecords.size(), 61u);
    const marketsim::UtcSeconds begin = marketsim::BeijingTime(TradingDay(), 9, 15);
    EXPECT_EQ(au->m_aRecords.front().m_iTime, begin);
    EXPECT_EQ(au->m_aRecords.back().m_iTime, begin + 600);
    // The last auction record must carry the opening price, equal up to float rounding.
    EXPECT_FLOAT_EQ(au->m_aRecords.back().m_fPrice, stock->m_pRealtimePrice->m_fPriceOpen);
    for (const auto& rec : au->m_aRecords) {
        EXPECT_GT(rec.m_fPrice, 0.f);
        // The directions are the characters '0' to '2', not the numbers 0 to 2.
        EXPECT_TRUE(rec.m_cDirection == '0' || rec.m_cDirection == '1' || rec.m_cDirection == '2');
    }
    EXPECT_EQ(view.updates.back(), std::make_pair(std::string("auction"), stock));

    // The Shanghai exchange's finance figures, announced for the composite.
    const auto* gf = PluginCast<CMmiRespGeneralFinance>(Ask(m.p, view, *ForMarket<CMmiReqGeneralFinance>(0)));
    ASSERT_TRUE(gf);
    EXPECT_EQ(gf->GetCommType(), 10047);
    EXPECT_EQ(gf->m_iErrorCode, EPENone);
    // Points into the reply's own array, which the checks below read by index.
    const float* v = gf->m_GeneralFinance.m_afValues;
    EXPECT_GE(v[0], v[1]);
    EXPECT_GT(v[1], 0.f);
    EXPECT_GE(v[4], v[5]);
    EXPECT_GT(v[5], 0.f);
    EXPECT_GT(v[2], 0.f);
    // The next check ties three values together: with v[2] at 1.5 and v[6] at 15, v[3] must be 10
    // within 0.01. Its tolerance scales with v[3], which therefore has to be positive.
    EXPECT_GT(v[3], 0.f);
    // Value over book and value over earnings: their ratio is earnings over book.
    EXPECT_NEAR(v[2] / v[6] * 100.f, v[3], v[3] * 1e-3f);
    // Unlike the getters above, which return a pointer to the kept records, this one fills the
    // caller's struct and reports by its result whether anything is kept.
    T_GeneralFinance keptFinance;
    ASSERT_TRUE(store->GetGeneralFinance(0, keptFinance));
    EXPECT_EQ(keptFinance.m_afValues[4], v[4]);
    EXPECT_EQ(view.updates.back(), std::make_pair(std::string("finance"), sh));
    // The view is declared after the manager and so destroyed before it. Taking it off the list
    // first leaves the manager no pointer to a dead object.
    m->DelViewListner(&view);
}

// What the market cannot give answers empty with a failure code, keeps nothing, tells no view.
TEST(PluginFigureRequests, FailuresAnswerEmptyWithACode)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    FigureView view;
    m->AddViewListner(&view);
    // One failing request with the reply kind and error code it must get. The base pointer lets
    // requests of different types share one table, and the name labels a failure in the test
    // output.
    struct Case {
        const char* name;
        std::shared_ptr<CMmiQuotePluginBase> req;
        int kind;
        int code;
    };
    // Requests for a whole market fail with EPEUnknownScope, those naming a code with
    // EPEUnknownMerch. The latter also covers merchandise that exists but lacks the figure, such
    // as the auction of index 000001.
    const Case cases[] = {
        {"general figures of a Hong Kong market", ForMarket<CMmiReqGeneralNormal>(2002), 10041, EPEUnknownScope},
        {"general figures of an unknown market", ForMarket<CMmiReqGeneralNormal>(424242), 10041, EPEUnknownScope},
        {"general figures of an index without them", ForMerch<CMmiReqGeneralNormalByIndex>(0, L"000300"), 10041, EPEUnknownMerch},
        {"trend indexes of an unknown merchandise", ForMerch<CMmiReqMerchTrendIndex>(1, L"999999"), 10043, EPEUnknownMerch},
        {"auction of an index", ForMerch<CMmiReqMerchAution>(0, L"000001"), 10045, EPEUnknownMerch},
        {"auction of an unknown merchandise", ForMerch<CMmiReqMerchAution>(1001, L"ZZZ"), 10045, EPEUnknownMerch},
        {"finance figures of a stock market", ForMarket<CMmiReqGeneralFinance>(1), 10047, EPEUnknownScope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMmiQuotePluginBase* resp = Ask(m.p, view, *c.req);
        // A failure still produces a reply object; the error code, not a null pointer, tells the
        // caller what went wrong.
        ASSERT_TRUE(resp);
        EXPECT_EQ(resp->GetCommType(), c.kind);
        EXPECT_EQ(resp->m_iErrorCode, c.code);
        // The reply is tried against each of the four types, and the checks run for the one it
        // turns out to be.
        if (auto* r = PluginCast<CMmiRespGeneralNormal>(resp)) {
            EXPECT_TRUE(r->m_aRecords.empty());
        }
        if (auto* r = PluginCast<CMmiRespMerchTrendIndex>(resp)) {
            EXPECT_TRUE(r->m_aRecords.empty());
        }
        if (auto* r = PluginCast<CMmiRespMerchAution>(resp)) {
            EXPECT_TRUE(r->m_aRecords.empty());
        }
        if (auto* r = PluginCast<CMmiRespGeneralFinance>(resp)) {
            for (float f : r->m_GeneralFinance.m_afValues)
                EXPECT_EQ(f, 0.f);
        }
    }
    // Checked after the whole table, so a listener call from any one of the failed requests would
    // show here.
    EXPECT_TRUE(view.updates.empty());
    T_GeneralFinance f;
    EXPECT_FALSE(m->GetPluginDataStore()->GetGeneralFinance(1, f));

    // Before the day's auction the market still shows the last trading day, and its whole
    // auction; while the day's runs, a prefix of its records grows.
    ManagerHolder early(CreateCenterManager(ManualConfig(9, 10, 7, "figures-early")));
    // This market runs beside the first one, with its own folder and a clock that starts at 09:10,
    // five minutes before the auction.
    FigureView earlyView;
    early->AddViewListner(&earlyView);
    const auto* last = PluginCast<CMmiRespMerchAution>(Ask(early.p, earlyView, *ForMerch<CMmiReqMerchAution>(1, L"600000")));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->m_iErrorCode, EPENone);
    ASSERT_EQ(last->m_aRecords.size(), 61u);
    // The last record lies before midnight of the trading day, so all 61 belong to an earlier day.
    EXPECT_LT(last->m_aRecords.back().m_iTime, marketsim::BeijingTime(TradingDay(), 0, 0));
    early->AdvanceMarketTime(8 * 60);  // 09:18
    const auto during = PluginCast<CMmiRespMerchAution>(Ask(early.p, earlyView, *ForMerch<CMmiReqMerchAution>(1, L"600000")));
    ASSERT_TRUE(during);
    // 09:18 is 180 seconds into the auction: 180 / 10 + 1 = 19 records.
    ASSERT_EQ(during->m_aRecords.size(), 19u);
    // A copy, so that the comparison below does not depend on the earlier reply after a further
    // request.
    const std::vector<T_MerchAuction> first = during->m_aRecords;
    early->AdvanceMarketTime(15 * 60);  // 09:33
    const auto after = PluginCast<CMmiRespMerchAution>(Ask(early.p, earlyView, *ForMerch<CMmiReqMerchAution>(1, L"600000")));
    ASSERT_TRUE(after);
    // The clock is now past 09:25 and the series has stopped growing; counting on to 09:33 at
    // 10-second steps would have given 109 records.
    ASSERT_EQ(after->m_aRecords.size(), 61u);
    // The 19 records seen during the auction must reappear unchanged at the front of the full
    // series: later records are appended, and those already given out are not revised.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(after->m_aRecords[i].m_iTime, first[i].m_iTime);
        EXPECT_EQ(after->m_aRecords[i].m_fPrice, first[i].m_fPrice);
        EXPECT_EQ(after->m_aRecords[i].m_fVolume, first[i].m_fVolume);
    }
    early->DelViewListner(&earlyView);
    m->DelViewListner(&view);
}

// Pushed minutes reach their subscriber (or everyone, for a shared subscription), extend the
// kept records and end with the subscriber.
TEST(PluginFigureRequests, PushedMinutesExtendTheKeptRecords)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    FigureView a, b;
    m->AddViewListner(&a);
    m->AddViewListner(&b);
    const CPluginDataStore* store = m->GetPluginDataStore();
    // Moves the market clock, then lets Settle run with a condition that never holds, so it cannot
    // stop at the first push. Pushes that must not arrive get their time to show up as well.
    auto advance = [&](int seconds) {
        m->AdvanceMarketTime(seconds);
        Settle(m.p, [] { return false; }, 3);
    };
    // These answers fill the store first, since the pushes are expected to extend records already
    // kept.
    ASSERT_TRUE(Ask(m.p, a, *ForMerch<CMmiReqMerchTrendIndex>(1, L"600000")));
    ASSERT_TRUE(Ask(m.p, a, *ForMarket<CMmiReqGeneralNormal>(1001)));
    // The sizes are saved as numbers because the kept records themselves grow later.
    const size_t trendBefore = store->GetMerchTrendIndex(1, L"600000")->size();
    const size_t generalBefore = store->GetGeneralNormal(1000, L"399001")->size();
    // Drops the answers just received, so the counts below cover pushes alone.
    a.replies.clear();
    b.replies.clear();
    a.updates.clear();
    b.updates.clear();

    const auto trend = ForMerch<CMmiReqAddPushMerchTrendIndex>(1, L"600000");
    // This subscription belongs to view a. The general one below names no view and is thus shared
    // by both. A negative result means the subscription was refused.
    ASSERT_GE(m->RequestPluginDataFor(trend.get(), &a), 0);
    const auto general = ForMarket<CMmiReqAddPushGeneralNormal>(1001);
    ASSERT_GE(m->RequestPluginData(general.get()), 0);
    advance(180);
    EXPECT_GT(a.CountKind(10044), 0u);
    EXPECT_EQ(b.CountKind(10044), 0u);
    EXPECT_GT(a.CountKind(10042), 0u);
    EXPECT_GT(b.CountKind(10042), 0u);
    // 180 seconds are three minutes, so exactly three records are added.
    EXPECT_EQ(store->GetMerchTrendIndex(1, L"600000")->size(), trendBefore + 3);
    // Both views receive the general pushes, yet the store grows by three and not six: a minute is
    // kept once, however many views are told of it.
    EXPECT_EQ(store->GetGeneralNormal(1000, L"399001")->size(), generalBefore + 3);
    // Listener calls follow the subscription too: the trend records change in the shared store,
    // but b is not told.
    for (const auto& u : b.updates)
        EXPECT_NE(u.first, "trend");
    // The kept minutes are those a fresh answer gives.
    const auto* fresh = PluginCast<CMmiRespMerchTrendIndex>(Ask(m.p, b, *ForMerch<CMmiReqMerchTrendIndex>(1, L"600000")));
    ASSERT_TRUE(fresh);
    const auto* keptTrend = store->GetMerchTrendIndex(1, L"600000");
    ASSERT_EQ(keptTrend->size(), fresh->m_aRecords.size());
    EXPECT_EQ(keptTrend->back().m_fVolumeRatio, fresh->m_aRecords.back().m_fVolumeRatio);

    // The subscriber leaves: its pushes stop; the shared one goes on.
    m->DelViewListner(&a);
    // Cleared after the removal, so anything found in a afterwards was delivered to a view no
    // longer listed. The object itself still exists, so it can be inspected.
    a.replies.clear();
    b.replies.clear();
    advance(120);
    EXPECT_TRUE(a.replies.empty());
    // The trend subscription ended with its owner and did not pass to the remaining view.
    EXPECT_EQ(b.CountKind(10044), 0u);
    EXPECT_GT(b.CountKind(10042), 0u);
    m->DelViewListner(&b);
}

// Two markets with one seed at one time give the same figures.
TEST(PluginFigureRequests, OneSeedOneAnswer)
{
    // Builds a market and flattens its four answers into one list of floats, in a fixed order.
    // Apart from the folder, both calls use the same settings, so a difference in the lists could
    // not come from the time or the seed.
    auto answer = [](const std::string& folder) {
        ManagerHolder m(CreateCenterManager(ManualConfig(11, 0, 11, folder)));
        FigureView view;
        m->AddViewListner(&view);
        std::vector<float> out;
        // An answer that is missing adds nothing to the list instead of failing here.
        if (const auto* g = PluginCast<CMmiRespGeneralNormal>(Ask(m.p, view, *ForMarket<CMmiReqGeneralNormal>(1))))
            for (const auto& r : g->m_aRecords)
                out.insert(out.end(), {r.m_fLeadRise, r.m_fBuyAmount, float(r.m_iRiseCount)});
        if (const auto* t = PluginCast<CMmiRespMerchTrendIndex>(Ask(m.p, view, *ForMerch<CMmiReqMerchTrendIndex>(1001, L"000001"))))
            for (const auto& r : t->m_aRecords)
                out.insert(out.end(), {r.m_fVolumeRatio, r.m_fSellVolume});
        if (const auto* a = PluginCast<CMmiRespMerchAution>(Ask(m.p, view, *ForMerch<CMmiReqMerchAution>(1001, L"000001"))))
            for (const auto& r : a->m_aRecords)
                out.insert(out.end(), {r.m_fPrice, r.m_fVolume});
        if (const auto* f = PluginCast<CMmiRespGeneralFinance>(Ask(m.p, view, *ForMarket<CMmiReqGeneralFinance>(1000))))
            out.insert(out.end(), std::begin(f->m_GeneralFinance.m_afValues), std::end(f->m_GeneralFinance.m_afValues));
        m->DelViewListner(&view);
        return out;
    };
    const auto a = answer("figures-seed-a");
    // Keeps two empty or very short lists from passing as equal. At 11:00 there are about 91
    // minutes, giving roughly 273 general values, 182 trend values and 122 auction values.
    ASSERT_GT(a.size(), 300u);
    // Compared element by element without tolerance: the same seed must give exactly the same
    // floats.
    EXPECT_EQ(a, answer("figures-seed-b"));
}

// The funds' holdings: every fund lists ten different stocks, the figures agree with each
// other, and the store keeps them by stock; one stock or an unknown one answers alike.
TEST(PluginFigureRequests, FundHoldingsAreKeptByStock)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    FigureView view;
    m->AddViewListner(&view);
    const CPluginDataStore* store = m->GetPluginDataStore();
    // The holdings are not there from the start; the request below brings them into the store.
    EXPECT_FALSE(store->HasFundHoldData());
    const auto* all = PluginCast<CMmiRespFundHold>(Ask(m.p, view, CMmiReqFundHold()));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetCommType(), 10049);
    EXPECT_EQ(all->m_iErrorCode, EPENone);
    ASSERT_FALSE(all->m_aStocks.empty());
    // The reply is grouped by stock while the rules checked at the end are per fund, so the loop
    // turns the grouping round: the stocks of each fund here, and the sum of its shares next to
    // it.
    std::map<CString, std::set<CString>> stocksOfFund;
    std::map<CString, float> fundShares;
    for (const auto& stock : all->m_aStocks) {
        const CMerch* merch = Find(m.p, stock.m_iMarketId, stock.m_StrMerchCode);
        ASSERT_TRUE(merch);
        ASSERT_FALSE(stock.m_aFunds.empty());
        for (size_t i = 0; i < stock.m_aFunds.size(); ++i) {
            const auto& f = stock.m_aFunds[i];
            // Within a stock the funds come in descending order of holding; equal holdings are
            // allowed.
            if (i) {
                EXPECT_GE(stock.m_aFunds[i - 1].m_fHolding, f.m_fHolding);
            }
            EXPECT_TRUE(Find(m.p, f.m_iFundMarketId, f.m_StrFundCode));
            EXPECT_FALSE(f.m_StrFundName.IsEmpty());
            EXPECT_GT(f.m_fHolding, 0.f);
            EXPECT_GT(f.m_fPrevHolding, 0.f);
            EXPECT_GT(f.m_fCompanyShare, 0.f);
            EXPECT_LT(f.m_fCompanyShare, 1.f);
            // insert reports false when the stock is already in the fund's set, so a fund listed
            // twice under one stock fails here.
            EXPECT_TRUE(stocksOfFund[f.m_StrFundCode].insert(stock.m_StrMerchCode).second);
            fundShares[f.m_StrFundCode] += f.m_fFundShare;
        }
        const auto* kept = store->GetFundHold(CPluginMerchKey(stock.m_iMarketId, stock.m_StrMerchCode));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->size(), stock.m_aFunds.size());
    }
    for (const auto& [fund, stocks] : stocksOfFund)
        EXPECT_EQ(stocks.size(), 10u) << CStringA(fund).GetString();
    // The ten largest holdings are about 60 % of a fund (valued at the previous close).
    for (const auto& [fund, share] : fundShares)
        EXPECT_NEAR(share, 0.6f, 0.25f);
    EXPECT_TRUE(store->HasFundHoldData());

    // With neither market nor code set, the request above returned every stock; filling in both
    // narrows it to one.
    CMmiReqFundHold one;
    one.m_iMarketId = all->m_aStocks[0].m_iMarketId;
    one.m_StrMerchCode = all->m_aStocks[0].m_StrMerchCode;
    const auto* single = PluginCast<CMmiRespFundHold>(Ask(m.p, view, one));
    ASSERT_TRUE(single);
    ASSERT_EQ(single->m_aStocks.size(), 1u);
    EXPECT_EQ(single->m_aStocks[0].m_aFunds.size(), all->m_aStocks[0].m_aFunds.size());
    // The same request is reused, so only the code changes and the market stays a valid one.
    one.m_StrMerchCode = L"999999";
    // Left uncast because the error code is a member of the common base.
    const auto* unknown = Ask(m.p, view, one);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->m_iErrorCode, EPEUnknownMerch);
    m->DelViewListner(&view);
}
