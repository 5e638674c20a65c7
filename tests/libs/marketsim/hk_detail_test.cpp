// Hong Kong detail of the simulated market: ten-level books with order counts, the closing
// auction and volatility-control figures, and the warrant figures (premium, gearing).
#include "marketsim_test_util.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace marketsim;
using namespace mstest;

namespace {

// EXPECT_GE records a failure but does not stop, so a missing key falls back to entry 0 instead of
// indexing with -1. The returned reference must not be used after the engine is gone.
const MerchInfo& Info(const Engine& e, const MerchKey& k) {
    const int i = e.GetUniverse().Find(k);
    EXPECT_GE(i, 0) << k.market << ":" << k.code;
    return e.GetUniverse().Merchs()[size_t(std::max(i, 0))];
}

// This moves the engine's clock and leaves it at t. Tests that look at changes therefore have to
// take the sequence number before calling it.
Quote QuoteAt(Engine& e, const MerchKey& k, UtcSeconds t) {
    e.SetTime(t);
    Quote q;
    EXPECT_TRUE(e.GetQuote(k, q));
    return q;
}

}  // namespace

TEST(MarketsimHkDetail, TenLevelsWithOrderCountsInHongKongFiveElsewhere) {
    Engine e(EngineConfig{.seed = 7});
    e.SetTime(At(10, 30, 17));
    struct Case {
        MerchKey key;
        int levels;
        bool orders;
    };
    const Case cases[] = {
        {{2002, "00700"}, 10, true}, {{2003, "13502"}, 10, true}, {{2004, "50123"}, 10, true},
        {{1, "600000"}, 5, false},   {{1001, "000001"}, 5, false}, {{4000, "IF888"}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.code);
        const MerchInfo& m = Info(e, c.key);
        Quote q;
        ASSERT_TRUE(e.GetQuote(c.key, q));
        ASSERT_GT(q.tickCount, 0u);
        // The loop covers all kLevels slots, so the slots beyond a market's depth are proved to be
        // zero as well.
        for (int k = 0; k < kLevels; ++k) {
            const bool filled = k < c.levels;
            // Away from the limits every level of the book holds a price.
            EXPECT_EQ(q.bid[k] > 0, filled) << k;
            EXPECT_EQ(q.ask[k] > 0, filled) << k;
            for (int side = 0; side < 2; ++side) {
                const std::int64_t volume = side ? q.askVolume[k] : q.bidVolume[k];
                const std::int32_t orders = side ? q.askOrders[k] : q.bidOrders[k];
                // Order counts stay 0 both in markets that do not give them and in unused levels.
                if (!c.orders || !filled) {
                    EXPECT_EQ(orders, 0) << k;
                    continue;
                }
                EXPECT_GE(orders, 1) << k;
                // An order holds at least one lot, so a level of 5000 shares in lots of 100 can
                // have at most 50 orders.
                EXPECT_LE(orders, volume / m.lotSize) << k;
            }
        }
        // Bids must fall and asks must rise strictly from level to level, so no price may appear
        // twice on one side.
        for (int k = 1; k < c.levels; ++k) {
            EXPECT_LT(q.bid[k], q.bid[k - 1]);
            EXPECT_GT(q.ask[k], q.ask[k - 1]);
            EXPECT_TRUE(OnGrid(m, q.bid[k]));
            EXPECT_TRUE(OnGrid(m, q.ask[k]));
        }
    }
}

// The first five levels and the quote itself are what a five-level book gave before the
// deeper book came (seed 7, 2026-12-16 10:30:17).
TEST(MarketsimHkDetail, FirstFiveLevelsKeepTheirValues) {
    struct Golden {
        MerchKey key;
        double last;
        std::int64_t volume;
        double bid[5], ask[5];
        std::int64_t bidVolume[5], askVolume[5];
    };
    // The numbers hold for this seed and this second only. Any change in how the engine generates
    // prices or volumes shows up here, even when the books still look plausible.
    const Golden golden[] = {
        {{1, "600000"}, 3.640, 105970800, {3.630, 3.620, 3.610, 3.600, 3.590}, {3.640, 3.650, 3.660, 3.670, 3.680},
         {207400, 383300, 936200, 833300, 476500}, {202700, 186700, 370300, 662600, 702400}},
        {{1001, "000001"}, 10.520, 153111100, {10.510, 10.500, 10.490, 10.480, 10.470},
         {10.520, 10.530, 10.540, 10.550, 10.560}, {340000, 298800, 176000, 581600, 411900},
         {253000, 80100, 130000, 124500, 194300}},
        {{4000, "IF888"}, 4440.000, 59673, {4439.800, 4439.600, 4439.400, 4439.200, 4439.000},
         {4440.000, 4440.200, 4440.400, 4440.600, 4440.800}, {116, 134, 161, 129, 128}, {69, 37, 47, 223, 228}},
        {{2002, "00700"}, 421.000, 1213100, {421.000, 420.800, 420.600, 420.400, 420.200},
         {421.200, 421.400, 421.600, 421.800, 422.000}, {5000, 1900, 4800, 4800, 4600}, {1400, 2900, 4800, 8000, 8100}},
        {{2003, "13502"}, 0.480, 22940000, {0.475, 0.470, 0.465, 0.460, 0.455}, {0.480, 0.485, 0.490, 0.495, 0.500},
         {20000, 20000, 90000, 30000, 60000}, {20000, 60000, 70000, 30000, 50000}},
    };
    Engine e(EngineConfig{.seed = 7});
    e.SetTime(At(10, 30, 17));
    for (const Golden& g : golden) {
        SCOPED_TRACE(g.key.code);
        Quote q;
        ASSERT_TRUE(e.GetQuote(g.key, q));
        EXPECT_NEAR(q.last, g.last, 1e-9);
        EXPECT_EQ(q.volume, g.volume);
        // Levels beyond the fifth are not pinned to values; the test above checks their shape.
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(q.bid[k], g.bid[k], 1e-9) << k;
            EXPECT_NEAR(q.ask[k], g.ask[k], 1e-9) << k;
            EXPECT_EQ(q.bidVolume[k], g.bidVolume[k]) << k;
            EXPECT_EQ(q.askVolume[k], g.askVolume[k]) << k;
        }
    }
}

TEST(MarketsimHkDetail, UniverseCarriesTheHongKongOverrides) {
    const Universe u = Universe::Embedded();
    const MerchInfo& tencent = u.Merchs()[size_t(u.Find(2002, "00700"))];
    // The minute counts from midnight, so 14:36 is 876. A merchandise without the override has -1.
    EXPECT_EQ(tencent.vcmMinute, 14 * 60 + 36);
    EXPECT_TRUE(tencent.cas);
    const MerchInfo& plain = u.Merchs()[size_t(u.Find(2002, "00001"))];
    EXPECT_EQ(plain.vcmMinute, -1);
    EXPECT_FALSE(plain.cas);
    const MerchInfo& call = u.Merchs()[size_t(u.Find(2003, "13502"))];
    EXPECT_DOUBLE_EQ(call.conversionRatio, 100);
    EXPECT_EQ(call.issued, 120000000);
    // The underlying is stored as a position in Merchs(), which is why it can be compared with the
    // result of Find. The value -1 means there is none.
    EXPECT_EQ(call.underlyingIndex, u.Find(2002, "00700"));
    const MerchInfo& bull = u.Merchs()[size_t(u.Find(2004, "50123"))];
    EXPECT_EQ(bull.underlyingIndex, u.Find(2005, "HSI"));
    EXPECT_EQ(u.Merchs()[size_t(u.Find(1, "600000"))].underlyingIndex, -1);
    // Premium and gearing cannot be worked out without a conversion ratio and an underlying, so no
    // warrant or contract in the universe may lack them.
    for (const MerchInfo& m : u.Merchs())
        if (m.kind == Kind::Warrant || m.kind == Kind::Cbbc) {
            EXPECT_GT(m.conversionRatio, 0) << m.code;
            EXPECT_GT(m.issued, 0) << m.code;
            EXPECT_GE(m.underlyingIndex, 0) << m.code;
        }
}

TEST(MarketsimHkDetail, VcmWindowEdges) {
    Engine e(EngineConfig{.seed = 7});
    const MerchKey key{2002, "00700"};
    const MerchInfo& m = Info(e, key);
    // Both ends belong to the window: 14:36:00 and 14:41:00 are inside, one second earlier or
    // later is outside.
    const UtcSeconds start = At(14, 36), end = start + 300;
    struct Case {
        UtcSeconds t;
        bool inside;
    };
    const Case cases[] = {{start - 1, false}, {start, true}, {At(14, 40), true}, {end, true}, {end + 1, false}};
    // The reference is the price five minutes before the start: the close of the minute
    // that ends then (14:30-14:31).
    e.SetTime(At(14, 40));
    double ref = 0;
    for (const Bar& b : e.MinuteBars(key))
        if (b.time == At(14, 30)) ref = b.close;
    ASSERT_GT(ref, 0);
    // The clock goes back to two seconds before the window, so that the first case is a step from
    // outside to outside.
    e.SetTime(start - 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t - start);
        // Entering and leaving the window changes the merchandise, deal or no deal.
        const std::uint64_t seq = e.Sequence();
        const bool wasInside = QuoteAt(e, key, e.Now()).vcmStart != 0;
        const Quote q = QuoteAt(e, key, c.t);
        if (wasInside != c.inside) {
            const ChangeSet cs = e.ChangedSince(seq);
            // The count must be exactly 1: the change is reported, and the merchandise is not
            // listed twice.
            EXPECT_EQ(std::count(cs.merchIndices.begin(), cs.merchIndices.end(), std::uint32_t(e.GetUniverse().Find(key))), 1);
        }
        if (!c.inside) {
            EXPECT_EQ(q.vcmStart, 0);
            EXPECT_EQ(q.vcmEnd, 0);
            EXPECT_EQ(q.vcmRef, 0);
            EXPECT_EQ(q.vcmLower, 0);
            EXPECT_EQ(q.vcmUpper, 0);
            continue;
        }
        EXPECT_EQ(q.vcmStart, start);
        EXPECT_EQ(q.vcmEnd, end);
        EXPECT_DOUBLE_EQ(q.vcmRef, ref);
        // The band: within one price step inside +-10 % of the reference, on the grid.
        EXPECT_GE(q.vcmLower, ref * 0.9 - 1e-9);
        // The lower bound is rounded up and the upper one down. With a reference of 421 and a step
        // of 0.2, 378.9 becomes 379.0 and 463.1 becomes 463.0.
        EXPECT_LT(q.vcmLower, ref * 0.9 + m.TickSize(ref * 0.9) + 1e-9);
        EXPECT_LE(q.vcmUpper, ref * 1.1 + 1e-9);
        EXPECT_GT(q.vcmUpper, ref * 1.1 - m.TickSize(ref * 1.1) - 1e-9);
        EXPECT_TRUE(OnGrid(m, q.vcmLower));
        EXPECT_TRUE(OnGrid(m, q.vcmUpper));
    }
    // Without the override there is no window; the other figures stay off all day.
    const Quote other = QuoteAt(e, {2002, "00001"}, At(14, 38));
    EXPECT_EQ(other.vcmStart, 0);
    EXPECT_EQ(other.vcmRef, 0);
    EXPECT_EQ(other.casRef, 0);
    EXPECT_EQ(QuoteAt(e, {1, "600000"}, At(14, 38)).vcmStart, 0);
}

TEST(MarketsimHkDetail, ClosingAuctionFiguresFromTheClose) {
    Engine e(EngineConfig{.seed = 7});
    const MerchKey key{2002, "00700"};
    const MerchInfo& m = Info(e, key);
    // One second before the close all auction figures must still be zero.
    const Quote before = QuoteAt(e, key, At(15, 59, 59));
    EXPECT_EQ(before.casRef, 0);
    EXPECT_EQ(before.casLower, 0);
    EXPECT_EQ(before.casUpper, 0);
    EXPECT_EQ(before.imbalanceQty, 0);
    EXPECT_EQ(before.imbalanceDirection, 0);

    // No deal comes at the close, yet the merchandise changes then (so it is pushed).
    const std::uint64_t seq = e.Sequence();
    const Quote close = QuoteAt(e, key, At(16, 0, 0));
    const ChangeSet cs = e.ChangedSince(seq);
    const auto changed = [&](const MerchKey& k) {
        return std::count(cs.merchIndices.begin(), cs.merchIndices.end(), std::uint32_t(e.GetUniverse().Find(k))) > 0;
    };
    EXPECT_TRUE(changed(key));
    // This share does not take part in the closing auction, which shows that the change comes from
    // the auction and not from the clock reaching 16:00.
    EXPECT_FALSE(changed({2002, "00001"}));
    ASSERT_GT(close.last, 0);
    EXPECT_DOUBLE_EQ(close.casRef, close.last);
    // The band is 5 % here, again rounded inward to the grid: a close of 421 with a step of 0.2
    // gives 399.95, raised to 400.0, and 442.05, lowered to 442.0.
    EXPECT_GE(close.casLower, close.last * 0.95 - 1e-9);
    EXPECT_LT(close.casLower, close.last * 0.95 + m.TickSize(close.last * 0.95) + 1e-9);
    EXPECT_LE(close.casUpper, close.last * 1.05 + 1e-9);
    EXPECT_GT(close.casUpper, close.last * 1.05 - m.TickSize(close.last * 1.05) - 1e-9);
    ASSERT_TRUE(close.imbalanceDirection == 'B' || close.imbalanceDirection == 'S' || close.imbalanceDirection == 'N');
    // The direction is 'N' exactly when the quantity is 0, so 'B' or 'S' must come with an amount.
    EXPECT_EQ(close.imbalanceDirection == 'N', close.imbalanceQty == 0);
    EXPECT_EQ(close.imbalanceQty % m.lotSize, 0);

    // Half an hour later the day's auction figures stand unchanged.
    const Quote later = QuoteAt(e, key, At(16, 30));
    EXPECT_EQ(later.casRef, close.casRef);
    EXPECT_EQ(later.casLower, close.casLower);
    EXPECT_EQ(later.casUpper, close.casUpper);
    EXPECT_EQ(later.imbalanceQty, close.imbalanceQty);
    EXPECT_EQ(later.imbalanceDirection, close.imbalanceDirection);

    // Not taking part: nothing after the close either.
    EXPECT_EQ(QuoteAt(e, {2002, "00001"}, At(16, 30)).casRef, 0);
    EXPECT_EQ(QuoteAt(e, {1, "600000"}, At(16, 30)).casRef, 0);
}

TEST(MarketsimHkDetail, WarrantFiguresAgainstHandValues) {
    MerchInfo call;
    call.kind = Kind::Warrant;
    call.optionType = 'C';
    call.strike = 500;
    call.conversionRatio = 100;
    // Copied after the shared fields are set, so the put inherits the kind and the ratio of 100
    // and needs only its own type and strike.
    MerchInfo put = call;
    put.optionType = 'P';
    put.strike = 400;
    struct Case {
        const MerchInfo* w;
        double price, underlying;
        bool ok;
        double premium, gearing;
    };
    MerchInfo noRatio = call;
    noRatio.conversionRatio = 0;
    MerchInfo stock = call;
    stock.kind = Kind::Stock;
    // The premium is how far the underlying must move to break even. The put costs 28 per share,
    // so it breaks even at 400 - 28 = 372, which is 78 below 450 or 17.33 %. The last four rows
    // fail for a zero ratio, a kind that is no warrant, a zero underlying price and a zero warrant
    // price.
    const Case cases[] = {
        // (500 + 0.35 * 100 - 450) / 450 * 100; 450 / 35
        {&call, 0.35, 450, true, 18.888888888888889, 12.857142857142858},
        // (450 - 400 + 0.28 * 100) / 450 * 100; 450 / 28
        {&put, 0.28, 450, true, 17.333333333333333, 16.071428571428573},
        // deep in the money: a discount
        {&call, 0.50, 560, true, -1.7857142857142856, 11.2},
        {&noRatio, 0.35, 450, false, 0, 0},
        {&stock, 0.35, 450, false, 0, 0},
        {&call, 0.35, 0, false, 0, 0},
        {&call, 0, 450, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 proves that a failing call also writes its outputs: both must be 0
        // afterwards, not left as they were.
        double premium = -1, gearing = -1;
        EXPECT_EQ(WarrantFigures(*c.w, c.price, c.underlying, premium, gearing), c.ok);
        EXPECT_NEAR(premium, c.premium, 1e-9);
        EXPECT_NEAR(gearing, c.gearing, 1e-9);
    }
}

TEST(MarketsimHkDetail, RankByPremiumAndGearing) {
    Engine e(EngineConfig{.seed = 7});
    e.SetTime(At(14, 0));
    const Universe& u = e.GetUniverse();
    struct Case {
        SortField field;
        bool descending;
    };
    for (const Case c : {Case{SortField::WarrantPremium, false}, Case{SortField::WarrantGearing, true}}) {
        RankQuery q;
        q.field = c.field;
        q.descending = c.descending;
        q.markets = {2003};
        // The count has to be at least the size of the market, because the next check expects
        // every warrant to be ranked.
        q.count = 100;
        const RankResult r = e.Rank(q);
        ASSERT_EQ(r.quotes.size(), u.MerchsOfMarket(2003).size());
        for (size_t i = 0; i < r.quotes.size(); ++i) {
            const MerchInfo& w = Info(e, r.quotes[i].key);
            Quote under;
            ASSERT_TRUE(e.GetQuote(std::uint32_t(w.underlyingIndex), under));
            // The underlying is quoted at the same engine time as the ranking, so the figures
            // recomputed here must equal the ranked values.
            double premium = 0, gearing = 0;
            ASSERT_TRUE(WarrantFigures(w, r.quotes[i].last, under.last, premium, gearing)) << w.code;
            EXPECT_DOUBLE_EQ(r.values[i], c.field == SortField::WarrantPremium ? premium : gearing);
            // Neighbours may be equal, so ties do not break the order in either direction.
            if (i > 0) {
                if (c.descending) EXPECT_GE(r.values[i - 1], r.values[i]);
                else EXPECT_LE(r.values[i - 1], r.values[i]);
            }
        }
    }
}

TEST(MarketsimHkDetail, OpeningAuctionIndicativeFiguresOnlyBeforeTheMatch) {
    // Two engines with the same seed go through the same steps, to show that the figures depend on
    // seed and time alone.
    Engine a(EngineConfig{.seed = 7}), b(EngineConfig{.seed = 7});
    struct Case {
        MerchKey key;
        UtcSeconds t;
        bool shown;
    };
    const Case cases[] = {
        {{2002, "00700"}, At(8, 59, 59), false},  // the day before, closed
        {{2002, "00700"}, At(9, 0), true},
        {{2002, "00700"}, At(9, 5), true},
        {{2002, "00700"}, At(9, 19, 59), true},
        {{2002, "00700"}, At(9, 20), false},      // the match: the open stands
        {{2002, "00700"}, At(10, 0), false},
        {{2003, "13502"}, At(9, 5), true},
        {{2004, "50123"}, At(9, 19, 59), true},
        {{2005, "HSI"}, At(9, 5), false},         // indexes do not trade
        {{1, "600000"}, At(9, 20), false},        // mainland auction: no indicative figures
        {{6000, "CNYHKD"}, At(9, 5), false},
    };
    // The table is not in time order: the clock goes back from 10:00 to 9:05 between two rows, so
    // the figures must not depend on the clock only moving forward.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.code + " " + std::to_string(LocalSecondOfDay(c.t)));
        const Quote q = QuoteAt(a, c.key, c.t);
        const Quote r = QuoteAt(b, c.key, c.t);
        if (c.shown) {
            EXPECT_GT(q.indicativePrice, 0.0);
            EXPECT_GT(q.indicativeVolume, 0);
            // The indicative volume is made of whole lots, and no deal is counted while the
            // auction is still collecting orders.
            EXPECT_EQ(q.indicativeVolume % Info(a, c.key).lotSize, 0);
            EXPECT_EQ(q.tickCount, 0u);
        } else {
            EXPECT_EQ(q.indicativePrice, 0.0);
            EXPECT_EQ(q.indicativeVolume, 0);
        }
        EXPECT_EQ(q.indicativePrice, r.indicativePrice);
        EXPECT_EQ(q.indicativeVolume, r.indicativeVolume);
    }
}

TEST(MarketsimHkDetail, IndicativeFiguresMoveByTheMinuteAndEndNearTheOpen) {
    Engine e(EngineConfig{.seed = 7});
    const MerchKey k{2002, "00700"};
    const Quote early = QuoteAt(e, k, At(9, 5, 10));
    const Quote sameMinute = QuoteAt(e, k, At(9, 5, 50));
    // The figures are fixed within a minute, so 9:05:10 and 9:05:50 must agree in both price and
    // volume.
    EXPECT_EQ(early.indicativePrice, sameMinute.indicativePrice);
    EXPECT_EQ(early.indicativeVolume, sameMinute.indicativeVolume);

    // The next minute is a change of its own, with no deal behind it.
    const std::uint64_t seq = e.Sequence();
    const Quote next = QuoteAt(e, k, At(9, 6, 0));
    // Only the volume has to differ; the price may stay on the same step from one minute to the
    // next.
    EXPECT_NE(next.indicativeVolume, early.indicativeVolume);
    const ChangeSet cs = e.ChangedSince(seq);
    const auto idx = std::uint32_t(e.GetUniverse().Find(k));
    EXPECT_NE(std::find(cs.merchIndices.begin(), cs.merchIndices.end(), idx), cs.merchIndices.end());
    // A mainland share in its own auction has nothing to change then.
    const auto sh = std::uint32_t(e.GetUniverse().Find(MerchKey{1, "600000"}));
    EXPECT_EQ(std::find(cs.merchIndices.begin(), cs.merchIndices.end(), sh), cs.merchIndices.end());

    const Quote last = QuoteAt(e, k, At(9, 19, 30));
    const Quote open = QuoteAt(e, k, At(9, 20));
    ASSERT_GT(open.open, 0.0);
    // Half a minute before the match the price must be within 2 % of the open; for an open of 421
    // that is less than 8.42 away.
    EXPECT_LT(std::fabs(last.indicativePrice - open.open) / open.open, 0.02);
}

TEST(MarketsimHkDetail, OutstandingUnitsOfWarrantsAndContracts) {
    Engine a(EngineConfig{.seed = 7}), b(EngineConfig{.seed = 7});
    a.SetTime(At(10, 0));
    b.SetTime(At(10, 0));
    const Universe& u = a.GetUniverse();
    int seen = 0;
    for (std::uint32_t i = 0; i < u.Merchs().size(); ++i) {
        const MerchInfo& m = u.Merchs()[i];
        SCOPED_TRACE(m.code);
        const std::int64_t v = a.Outstanding(i);
        // Units are counted for these two markets alone, and never more than were issued. All
        // other merchandise gives 0.
        if (m.market == 2003 || m.market == 2004) {
            ++seen;
            EXPECT_GT(v, 0);
            EXPECT_LE(v, m.issued);
            EXPECT_EQ(v, b.Outstanding(i));
        } else {
            EXPECT_EQ(v, 0);
        }
    }
    // Without this floor the loop would also pass if no warrants or contracts were in the
    // universe.
    EXPECT_GT(seen, 10);
    // The index one past the end is answered with 0 instead of reading outside the list.
    EXPECT_EQ(a.Outstanding(std::uint32_t(u.Merchs().size())), 0);

    // Another trading day may hold another amount; the same day always the same.
    const auto w = std::uint32_t(u.Find(MerchKey{2003, "13502"}));
    const std::int64_t today = a.Outstanding(w);
    a.SetTime(At(15, 0));
    EXPECT_EQ(a.Outstanding(w), today);
    // The set drops repeated amounts. More than one entry shows that the amount varies by day,
    // while some of the five days may still share one.
    std::set<std::int64_t> days;
    for (Date d : {20261209, 20261210, 20261211, 20261214, 20261215}) {
        a.SetTime(At(10, 0, 0, d));
        days.insert(a.Outstanding(w));
    }
    EXPECT_GT(days.size(), 1u);
}

TEST(MarketsimHkDetail, YuanRateFoundByCodeAloneInAMarketOfItsOwn) {
    Engine e(EngineConfig{.seed = 7});
    e.SetTime(At(14, 0));
    const Universe& u = e.GetUniverse();
    std::vector<const MerchInfo*> found;
    // The market is left out of the search on purpose; exactly one match means that the code alone
    // is enough to find the rate.
    for (const MerchInfo& m : u.Merchs())
        if (m.code == "CNYHKD") found.push_back(&m);
    ASSERT_EQ(found.size(), 1u);
    const MarketInfo& mk = u.MarketOf(*found[0]);
    EXPECT_NE(mk.exchange, 2);
    EXPECT_EQ(mk.decimals, 4);
    EXPECT_EQ(u.MerchsOfMarket(mk.id).size(), 1u);
    Quote q;
    ASSERT_TRUE(e.GetQuote(found[0]->Key(), q));
    EXPECT_GT(q.tickCount, 0u);
    // A broad band around the rate: it catches a wrong scale or an inverted rate without pinning
    // the generated value.
    EXPECT_GE(q.last, 1.0);
    EXPECT_LE(q.last, 1.2);
}

// A Hong Kong share moving 10 % or more against five trading minutes earlier starts its
// cooling-off period; smaller moves, or moves over a longer stretch, do not.
TEST(MarketsimHkDetail, VcmTriggersOnTenPerCentInFiveMinutes) {
    // Each list holds one close per minute and the expected result is an index into it, or -1 for
    // no trigger. In the row over six minutes, 110 at index 6 is compared with 101 at index 1, a
    // rise of 8.9 %, so the full 10 % since index 0 does not count.
    const struct {
        const char* name;
        std::vector<double> closes;
        int minute;
    } cases[] = {
        {"flat", {100, 100, 100, 100, 100, 100, 100, 100}, -1},
        {"up 10 % in five minutes", {100, 101, 102, 104, 106, 110, 111}, 5},
        {"down 10 % in five minutes", {100, 99, 97, 95, 93, 90, 90}, 5},
        {"9.9 % is not enough", {100, 101, 102, 104, 106, 109.9, 109.9}, -1},
        {"10 % over six minutes is not a trigger", {100, 101, 102, 104, 106, 108, 110, 110}, -1},
        {"the first of several", {100, 100, 100, 100, 100, 100, 120, 130, 140}, 6},
        {"fewer than six minutes", {100, 200, 300}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A result needs a close five places earlier, so index 5 is the first possible one and a
        // list of three closes gives -1 even though its price triples. Where several minutes
        // qualify, the earliest is returned: 120 at index 6 against 100 at index 1.
        EXPECT_EQ(VcmTriggerMinute(c.closes), c.minute);
    }
}
