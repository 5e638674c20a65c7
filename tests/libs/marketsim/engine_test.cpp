/*
 * Googletest cases for a simulated market engine that computes prices, bars, ticks and order books
 * from a seed and a clock position. A test builds an engine or borrows the shared one, sets the
 * clock, and then checks that different views of the same market agree: day bars against minute
 * bars, minute bars against ticks, quotes against both. Determinism is tested by building engines
 * with equal seeds and comparing their results field by field with exact equality. The clock must
 * be set before reading, because quotes, today's bars and ticks reach only as far as that moment.
 * The helpers at the top fold ticks or bars into one bar and do the comparisons, so most tests are
 * loops over sample merchandise that call them.
 */
#include "marketsim_test_util.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

using namespace marketsim;
using namespace mstest;

namespace {

// Read-only engine at 14:00 of the test day; tests that move the clock build their own.
const Engine& Shared() {
    // Built on first use and then reused, since generating a market is repeated work that
    // read-only tests can share. The engine is never deleted, so references to it stay valid until
    // the process ends. Tests that build a second engine to match this one must use seed 7 and
    // 14:00 as well.
    static Engine* e = [] {
        auto* x = new Engine(EngineConfig{.seed = 7});
        x->SetTime(At(14, 0));
        return x;
    }();
    return *e;
}

// Find gives a negative index for an unknown key. The failure is recorded, but a function
// returning a reference cannot stop there, so the index is clamped to 0 and the caller gets the
// first entry; without the clamp, -1 would turn into a huge size_t.
const MerchInfo& Info(const Engine& e, const MerchKey& k) {
    const int i = e.GetUniverse().Find(k);
    EXPECT_GE(i, 0) << k.market << ":" << k.code;
    return e.GetUniverse().Merchs()[size_t(std::max(i, 0))];
}

// Prices and amounts are compared exactly, not within a tolerance, because equal seeds must run
// the same arithmetic. The ASSERT on the sizes leaves this helper only, before any index past the
// shorter vector; the calling test goes on.
void ExpectSameBars(const std::vector<Bar>& a, const std::vector<Bar>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].time, b[i].time);
        EXPECT_EQ(a[i].date, b[i].date);
        EXPECT_EQ(a[i].open, b[i].open);
        EXPECT_EQ(a[i].high, b[i].high);
        EXPECT_EQ(a[i].low, b[i].low);
        EXPECT_EQ(a[i].close, b[i].close);
        EXPECT_EQ(a[i].volume, b[i].volume);
        EXPECT_EQ(a[i].amount, b[i].amount);
        EXPECT_EQ(a[i].openInterest, b[i].openInterest);
        EXPECT_EQ(a[i].settle, b[i].settle);
    }
}

// Compares the trading figures and the whole book. Fields such as sequence, phase, curVolume and
// the price limits are not part of the comparison, so two quotes that pass here can still differ
// in those.
void ExpectSameQuote(const Quote& a, const Quote& b) {
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.tradingDay, b.tradingDay);
    EXPECT_EQ(a.tickCount, b.tickCount) << a.key.code;
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.last, b.last) << a.key.code;
    EXPECT_EQ(a.open, b.open);
    EXPECT_EQ(a.high, b.high);
    EXPECT_EQ(a.low, b.low);
    EXPECT_EQ(a.prevClose, b.prevClose);
    EXPECT_EQ(a.volume, b.volume) << a.key.code;
    EXPECT_EQ(a.amount, b.amount);
    EXPECT_EQ(a.innerVolume, b.innerVolume);
    EXPECT_EQ(a.outerVolume, b.outerVolume);
    EXPECT_EQ(a.openInterest, b.openInterest);
    EXPECT_EQ(a.settle, b.settle);
    for (int k = 0; k < kLevels; ++k) {
        EXPECT_EQ(a.bid[k], b.bid[k]);
        EXPECT_EQ(a.ask[k], b.ask[k]);
        EXPECT_EQ(a.bidVolume[k], b.bidVolume[k]);
        EXPECT_EQ(a.askVolume[k], b.askVolume[k]);
    }
}

// Position i of the result is merchandise index i. Tests rely on this when they compare two
// results position by position or look up an earlier quote with before[q.merchIndex].
std::vector<Quote> AllQuotes(const Engine& e) {
    std::vector<Quote> out(e.GetUniverse().Merchs().size());
    for (std::uint32_t i = 0; i < out.size(); ++i) e.GetQuote(i, out[i]);
    return out;
}

// The parts must be in time order and not empty, since open comes from the first and close from
// the last. Time, date and settle are not filled in; ExpectAggregate does not look at them.
Bar Aggregate(const std::vector<Bar>& parts) {
    Bar a;
    a.open = parts.front().open;
    a.close = parts.back().close;
    // High and low start from a real bar. Starting low at zero would leave it there, as no
    // positive price is below it.
    a.high = parts.front().high;
    a.low = parts.front().low;
    for (const Bar& b : parts) {
        a.high = std::max(a.high, b.high);
        a.low = std::min(a.low, b.low);
        a.volume += b.volume;
        a.amount += b.amount;
    }
    a.openInterest = parts.back().openInterest;
    return a;
}

// Needs at least one tick, in time order: close and open interest are overwritten on each pass, so
// the last tick decides them. Volume and amount are flows and add up, while open interest is a
// level and must not be summed.
Bar AggregateTicks(const std::vector<Tick>& ticks) {
    Bar a;
    a.open = a.high = a.low = ticks.front().price;
    for (const Tick& t : ticks) {
        a.high = std::max(a.high, t.price);
        a.low = std::min(a.low, t.price);
        a.close = t.price;
        a.volume += t.volume;
        a.amount += t.amount;
        a.openInterest = t.openInterest;
    }
    return a;
}

void ExpectAggregate(const Bar& whole, const Bar& sum, const std::string& what) {
    EXPECT_EQ(whole.open, sum.open) << what;
    EXPECT_EQ(whole.high, sum.high) << what;
    EXPECT_EQ(whole.low, sum.low) << what;
    EXPECT_EQ(whole.close, sum.close) << what;
    EXPECT_EQ(whole.volume, sum.volume) << what;
    // Summing many amounts in a different order leaves rounding differences, so the tolerance is a
    // millionth of the amount: 2,000,000 may be off by 2. The floor of 1.0 keeps a tolerance of
    // 1e-6 when the amount is tiny or zero.
    EXPECT_NEAR(whole.amount, sum.amount, 1e-6 * std::max(1.0, whole.amount)) << what;
    EXPECT_EQ(whole.openInterest, sum.openInterest) << what;
}

// Ticks of a minute bar: those in [time, time + 60) plus the opening auction trade for the first.
std::vector<Tick> TicksOfMinute(const std::vector<Tick>& all, const Bar& minute, bool first) {
    // The interval is half open, so a tick exactly at time + 60 belongs to the next minute and
    // none is counted twice. With a first bar at 9:30, an auction trade at 9:25 is taken in
    // because first is true; passing true for a later minute would pull in all earlier ticks too.
    std::vector<Tick> out;
    for (const Tick& t : all)
        if ((t.time >= minute.time && t.time < minute.time + 60) || (first && t.time < minute.time)) out.push_back(t);
    return out;
}

}  // namespace

// Checks that nothing but the seed and the clock decides the market. It covers stored history, a
// past day's minutes, the growing day, ticks and finally every quote, since these could each draw
// random numbers in their own way.
TEST(MarketsimEngine, SameSeedGivesSameHistoryAndTicks) {
    Engine a(EngineConfig{.seed = 11}), b(EngineConfig{.seed = 11});
    a.SetTime(At(10, 45));
    b.SetTime(At(10, 45));
    for (const MerchKey& k : Sample()) {
        SCOPED_TRACE(k.code);
        ExpectSameBars(a.DayBars(k, 20200101, 20301231), b.DayBars(k, 20200101, 20301231));
        ExpectSameBars(a.MinuteBars(k, kPrevDay), b.MinuteBars(k, kPrevDay));
        ExpectSameBars(a.MinuteBars(k), b.MinuteBars(k));
        const TickPage ta = a.Ticks(k, 0, 100000), tb = b.Ticks(k, 0, 100000);
        // The fatal size check comes before the loop because the loop indexes both pages with one
        // counter.
        ASSERT_EQ(ta.ticks.size(), tb.ticks.size());
        for (size_t i = 0; i < ta.ticks.size(); ++i) {
            EXPECT_EQ(ta.ticks[i].time, tb.ticks[i].time);
            EXPECT_EQ(ta.ticks[i].price, tb.ticks[i].price);
            EXPECT_EQ(ta.ticks[i].volume, tb.ticks[i].volume);
            EXPECT_EQ(ta.ticks[i].side, tb.ticks[i].side);
        }
        EXPECT_EQ(a.ExRights(k).size(), b.ExRights(k).size());
    }
    const auto qa = AllQuotes(a), qb = AllQuotes(b);
    for (size_t i = 0; i < qa.size(); ++i) ExpectSameQuote(qa[i], qb[i]);
}

// The counterpart of the determinism tests: an engine that ignored its seed would pass those and
// fail here. Seed 8 is compared with the shared engine's seed 7 at the same clock time.
TEST(MarketsimEngine, DifferentSeedGivesDifferentMarket) {
    Engine other(EngineConfig{.seed = 8});
    other.SetTime(At(14, 0));
    int differentCloses = 0, differentLasts = 0;
    for (const MerchKey& k : Sample()) {
        const auto x = Shared().LastDayBars(k, 20), y = other.LastDayBars(k, 20);
        ASSERT_EQ(x.size(), y.size());
        // The comparison yields 0 or 1, so this counts the days whose closes differ.
        for (size_t i = 0; i < x.size(); ++i) differentCloses += x[i].close != y[i].close;
        Quote qx, qy;
        Shared().GetQuote(k, qx);
        other.GetQuote(k, qy);
        differentLasts += qx.last != qy.last;
    }
    // Prices lie on a coarse grid, so some can coincide by chance. With 20 bars per merchandise,
    // more than 15 on average must differ; for the last prices, at most two matches are allowed.
    EXPECT_GT(differentCloses, int(Sample().size()) * 15);
    EXPECT_GE(differentLasts, int(Sample().size()) - 2);
}

TEST(MarketsimEngine, ClockPathDoesNotMatter) {
    // Second by second through the opening and one jump give the same market.
    Engine stepped(EngineConfig{.seed = 5}), jumped(EngineConfig{.seed = 5});
    // 1800 steps of one second run from 9:10 to 9:40, through the opening auction and the start of
    // trading. An engine that drew random numbers per clock call instead of per simulated moment
    // would differ from the one that jumped there.
    stepped.SetTime(At(9, 10));
    for (int s = 0; s < 30 * 60; ++s) stepped.Advance(1);
    jumped.SetTime(At(9, 40));
    const auto a = AllQuotes(stepped), b = AllQuotes(jumped);
    for (size_t i = 0; i < a.size(); ++i) ExpectSameQuote(a[i], b[i]);
    // Going back in time recomputes the earlier state.
    jumped.SetTime(At(9, 35));
    // An engine that has never been past 9:35 is the reference for the one that went back. Ticks,
    // highs or volume left over from 9:35 to 9:40 would show as differences.
    Engine fresh(EngineConfig{.seed = 5});
    fresh.SetTime(At(9, 35));
    const auto c = AllQuotes(jumped), d = AllQuotes(fresh);
    for (size_t i = 0; i < c.size(); ++i) ExpectSameQuote(c[i], d[i]);
}

TEST(MarketsimEngine, DayBarsAreAggregatesOfMinuteBarsAndMinuteBarsOfTicks) {
    const Engine& e = Shared();
    for (const MerchKey& k : Sample()) {
        SCOPED_TRACE(std::to_string(k.market) + ":" + k.code);
        const auto days = e.MinuteDays(k);
        ASSERT_EQ(days.size(), 11u);  // ten kept days and today
        ASSERT_EQ(days.back(), e.TradingDay(k));
        // The oldest kept day, the previous day and today. Today is still growing at 14:00, and
        // its partial day bar must equal the sum of its minutes just as a finished day does.
        for (Date d : {days.front(), kPrevDay, days.back()}) {
            const auto minutes = e.MinuteBars(k, d);
            ASSERT_FALSE(minutes.empty()) << d;
            const auto day = e.DayBars(k, d, d);
            ASSERT_EQ(day.size(), 1u) << d;
            ExpectAggregate(day[0], Aggregate(minutes), "day " + std::to_string(d));

            const TickPage page = e.Ticks(k, 0, 1000000, d);
            // Proves that the page holds the whole day. With a cut page the sums below would fail
            // for a reason unrelated to the bars.
            ASSERT_EQ(page.total, page.ticks.size());
            ExpectAggregate(day[0], AggregateTicks(page.ticks), "ticks of " + std::to_string(d));
            const int step = d == days.back() ? 1 : 37;  // every minute of today, a sample of the others
            for (size_t m = 0; m < minutes.size(); m += size_t(step)) {
                const auto ticks = TicksOfMinute(page.ticks, minutes[m], m == 0);
                // AggregateTicks reads the first tick, so an empty minute has to end the test
                // here.
                ASSERT_FALSE(ticks.empty()) << "minute " << m;
                ExpectAggregate(minutes[m], AggregateTicks(ticks), "minute " + std::to_string(m));
            }
        }
    }
}

// An index's day amount is its constituents' turnover, of the size its market trades, not its
// volume valued at its level in points (which made the Shanghai index's a few hundred 万亿).
TEST(MarketsimEngine, IndexAmountsAreTheirMarketsTurnover) {
    const Engine& e = Shared();
    const struct {
        MerchKey key;
        double low, high;  // a day's amount, yuan (Hong Kong dollars)
    } cases[] = {
        {{0, "000001"}, 1e11, 3e12},  // a busy day's volume is several times a quiet one's
        {{0, "000300"}, 6e10, 2e12},
        {{1000, "399001"}, 1.2e11, 4e12},
        {{2005, "HSI"}, 2e10, 8e11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.code);
        const auto bars = e.LastDayBars(c.key, 21);
        ASSERT_EQ(bars.size(), 21u);
        // The loop stops before the last bar, which is today's and covers trading only up to
        // 14:00. The 20 finished days must meet both bounds, while today's amount is checked
        // against the upper bound alone.
        for (size_t k = 0; k + 1 < bars.size(); ++k) {
            EXPECT_GT(bars[k].amount, c.low) << bars[k].date;
            EXPECT_LT(bars[k].amount, c.high) << bars[k].date;
            // Amount over volume and multiplier (the average line) stays with the level.
            const double avg = bars[k].amount / (double(bars[k].volume) * Info(e, c.key).multiplier);
            // An average price must lie between the day's low and high. The 0.1 percent of slack
            // allows for rounding: with a low of 3000 the average may go down to 2997.
            EXPECT_GE(avg, bars[k].low * 0.999) << bars[k].date;
            EXPECT_LE(avg, bars[k].high * 1.001) << bars[k].date;
        }
        Quote q;
        ASSERT_TRUE(e.GetQuote(c.key, q));
        EXPECT_LT(q.amount, c.high);  // today's so far
    }
}

// Rebuilds today's quote from the full tick list and compares it with what the engine reports,
// then does the same with the day bar. All are read at one fixed clock time, so they must describe
// the same set of trades.
TEST(MarketsimEngine, QuoteMatchesTodaysTicksAndBar) {
    const Engine& e = Shared();
    for (const MerchKey& k : Sample()) {
        SCOPED_TRACE(k.code);
        Quote q;
        ASSERT_TRUE(e.GetQuote(k, q));
        const TickPage page = e.Ticks(k, 0, 1000000);
        ASSERT_EQ(q.tickCount, page.total);
        const Bar agg = AggregateTicks(page.ticks);
        EXPECT_EQ(q.open, agg.open);
        EXPECT_EQ(q.high, agg.high);
        EXPECT_EQ(q.low, agg.low);
        EXPECT_EQ(q.last, agg.close);
        EXPECT_EQ(q.volume, agg.volume);
        EXPECT_NEAR(q.amount, agg.amount, 1e-6 * q.amount);
        EXPECT_EQ(q.time, page.ticks.back().time);
        // curVolume is the size of the latest tick, not a running total.
        EXPECT_EQ(q.curVolume, page.ticks.back().volume);
        std::int64_t buy = 0, sell = 0;
        // A tick that is not marked Buy goes to the sell side, neutral ones included, so inner and
        // outer volume together account for the whole day's volume.
        for (const Tick& t : page.ticks) (t.side == Side::Buy ? buy : sell) += t.volume;
        EXPECT_EQ(q.outerVolume, buy);
        EXPECT_EQ(q.innerVolume, sell);
        // With two bars asked for, the front one is the previous trading day and the back one is
        // today.
        const auto bars = e.LastDayBars(k, 2);
        ASSERT_EQ(bars.size(), 2u);
        EXPECT_EQ(bars.back().date, q.tradingDay);
        EXPECT_EQ(bars.back().close, q.last);
        EXPECT_EQ(bars.back().volume, q.volume);
        if (Info(e, k).kind == Kind::Future || Info(e, k).kind == Kind::Option) {
            EXPECT_GE(q.settle, q.low);
            EXPECT_LE(q.settle, q.high);
            EXPECT_GT(q.openInterest, 0);
            EXPECT_GT(q.prevSettle, 0);
        } else if (Info(e, k).kind != Kind::Index && e.ExRights(k).empty()) {
            // Merchandise with an ex-rights event is left out, because on an ex-date the quote's
            // previous close is the adjusted price and not the close of the bar before.
            EXPECT_EQ(q.prevClose, bars.front().close);
        }
    }
}

// Walks the entire day history of every merchandise. Grid and limit checks are fatal, so the first
// bad bar ends the test with its date instead of flooding the output.
TEST(MarketsimEngine, PricesStayWithinLimitsAndOnTheTickGrid) {
    const Engine& e = Shared();
    const Universe& u = e.GetUniverse();
    for (std::uint32_t i = 0; i < u.Merchs().size(); ++i) {
        const MerchInfo& m = u.Merchs()[i];
        SCOPED_TRACE(m.code);
        const auto bars = e.DayBars(m.Key(), 0, 99991231);
        ASSERT_GT(bars.size(), 1500u);
        const auto events = e.ExRights(m.Key());
        // A cursor into the events that only moves forward. It works because bars and events both
        // run in date order, which spares a search for each bar.
        size_t ev = 0;
        for (size_t j = 0; j < bars.size(); ++j) {
            const Bar& b = bars[j];
            ASSERT_LE(b.low, std::min(b.open, b.close));
            ASSERT_GE(b.high, std::max(b.open, b.close));
            ASSERT_GT(b.low, 0);
            // An index is a computed level and need not fall on a price grid.
            if (m.kind != Kind::Index) {
                ASSERT_TRUE(OnGrid(m, b.open) && OnGrid(m, b.high) && OnGrid(m, b.low) && OnGrid(m, b.close)) << b.date;
            }
            // The first bar has no earlier close to measure from, and a limit ratio of zero means
            // there is no limit. Futures take their limits from the settlement price and have
            // their own test.
            if (j == 0 || m.limitRatio == 0 || m.kind == Kind::Future) continue;
            // Stock limits from the previous close, taken ex-rights on an ex-date.
            double ref = bars[j - 1].close;
            while (ev < events.size() && events[ev].date < b.date) ++ev;
            if (ev < events.size() && events[ev].date == b.date) {
                const ExRight& x = events[ev];
                // The ex-rights price spreads the old value over the enlarged share count. A close
                // of 10.00 with a dividend of 0.50 and a bonus ratio of 0.1 gives 9.50 / 1.1 =
                // 8.636, which the next line rounds to 8.64.
                ref = (ref - x.dividend + x.rightsPrice * x.rightsRatio) / (1 + x.bonusRatio + x.rightsRatio);
                ref = std::round(ref * 100) / 100;
            }
            // Limits are rounded to whole cents: 8.64 with a ratio of 0.1 gives 9.504 and so 9.50
            // above, and 7.776 and so 7.78 below. The added 1e-6 makes an exact half cent, such as
            // 10.05 x 1.1 = 11.055, round up even when its binary value falls slightly short.
            const double up = std::round(ref * (1 + m.limitRatio) * 100 + 1e-6) / 100;
            const double down = std::round(ref * (1 - m.limitRatio) * 100 + 1e-6) / 100;
            ASSERT_LE(b.high, up + 1e-9) << b.date;
            ASSERT_GE(b.low, down - 1e-9) << b.date;
        }
        Quote q;
        e.GetQuote(i, q);
        // A limit of zero means that the quote has none.
        if (q.limitUp > 0) {
            EXPECT_LE(q.high, q.limitUp);
            EXPECT_GE(q.low, q.limitDown);
        }
    }
}

TEST(MarketsimEngine, FuturesLimitsComeFromThePreviousSettlement) {
    const Engine& e = Shared();
    Quote q;
    ASSERT_TRUE(e.GetQuote({4100, "cu888"}, q));
    // The limits are 7 percent from the previous settlement, moved inward to the price step of 10.
    // A settlement of 70010 gives 74910.7, floored to 74910, and 65109.3, raised to 65110. The
    // 1e-9 keeps a value already on a step from being pushed to the next one by rounding error.
    EXPECT_DOUBLE_EQ(q.limitUp, std::floor(q.prevSettle * 1.07 / 10 + 1e-9) * 10);
    EXPECT_DOUBLE_EQ(q.limitDown, std::ceil(q.prevSettle * 0.93 / 10 - 1e-9) * 10);
    const auto bars = e.LastDayBars({4100, "cu888"}, 2);
    // The front bar is the previous trading day, and its settle must be the very figure the limits
    // start from, not its close.
    EXPECT_DOUBLE_EQ(q.prevSettle, bars.front().settle);
    EXPECT_EQ(q.prevOpenInterest, bars.front().openInterest);
}

// Looks at the books 40 times, 97 seconds apart, from 9:31 to a little after 10:34. The odd step
// makes the samples fall on different seconds of the minute.
TEST(MarketsimEngine, BookIsConsistentWithTheLastPrice) {
    Engine e(EngineConfig{.seed = 3});
    e.SetTime(At(9, 31));
    const Universe& u = e.GetUniverse();
    int checked = 0;
    for (int step = 0; step < 40; ++step) {
        for (std::uint32_t i = 0; i < u.Merchs().size(); ++i) {
            const MerchInfo& m = u.Merchs()[i];
            Quote q;
            e.GetQuote(i, q);
            // Before the first trade there is no last price to compare with the book, and an index
            // has no orders.
            if (!q.tickCount || m.kind == Kind::Index) continue;
            // The last trade took place at one of the two best prices, so one side of the book
            // must still show it.
            ASSERT_TRUE(q.bid[0] == q.last || q.ask[0] == q.last) << m.code;
            // At a price limit one side can be empty, with price 0, and then there is no spread to
            // check. Otherwise the best prices lie exactly one tick apart; the tick size is looked
            // up from the price because it can depend on it.
            if (q.bid[0] > 0 && q.ask[0] > 0) {
                ASSERT_LT(q.bid[0], q.ask[0]) << m.code;
                ASSERT_NEAR(q.ask[0] - q.bid[0], m.TickSize(q.bid[0]), 1e-9) << m.code;
            }
            for (int k = 1; k < kLevels; ++k) {
                // A price of zero marks an empty level. Bids must fall from level to level, which
                // also rules out a priced bid behind an empty one, because no positive price is
                // below zero.
                if (q.bid[k] > 0) {
                    ASSERT_LT(q.bid[k], q.bid[k - 1]);
                }
                if (q.ask[k] > 0) {
                    ASSERT_GT(q.ask[k], q.ask[k - 1]);
                }
            }
            for (int k = 0; k < kLevels; ++k) {
                if (q.bid[k] > 0) {
                    ASSERT_TRUE(OnGrid(m, q.bid[k]));
                    ASSERT_GT(q.bidVolume[k], 0);
                    // Orders may not be quoted beyond the day's limits, so a book close to a limit
                    // has fewer levels instead of prices past it.
                    if (q.limitDown > 0) {
                        ASSERT_GE(q.bid[k], q.limitDown);
                    }
                }
                if (q.ask[k] > 0) {
                    ASSERT_TRUE(OnGrid(m, q.ask[k]));
                    ASSERT_GT(q.askVolume[k], 0);
                    if (q.limitUp > 0) {
                        ASSERT_LE(q.ask[k], q.limitUp);
                    }
                }
            }
            // At the upper limit the sell side is used up: buyers wait and no ask is left.
            if (q.limitUp > 0 && q.last == q.limitUp) {
                EXPECT_EQ(q.ask[0], 0.0);
            }
            ++checked;
        }
        e.Advance(97);
    }
    // Guards against a loop that skips nearly everything. Over 40 rounds this needs more than 250
    // books a round on average.
    EXPECT_GT(checked, 10000);
    for (const MerchKey& k : Sample()) {
        for (const Tick& t : e.Ticks(k, 0, 100000).ticks) {
            if (t.bid1 > 0 && t.ask1 > 0) {
                ASSERT_LT(t.bid1, t.ask1);
            }
        }
    }
}

// Each tick must fall within a session of its own trading day or exactly at the auction match. The
// chosen time, after midnight, is where the calendar date and the trading day are easiest to mix
// up.
TEST(MarketsimEngine, NoTicksOutsideSessions) {
    Engine e(EngineConfig{.seed = 2});
    // Thursday 00:30: the night session of the futures day 20261217 is under way.
    e.SetTime(BeijingTime(20261217, 0, 30));
    const Date days[] = {20261216, 20261215, 20261211};
    for (const MerchKey& k : Sample()) {
        SCOPED_TRACE(k.code);
        // At 00:30 the stocks are still on trading day 20261216, which is already in the list,
        // while the futures are on 20261217. The set removes the duplicate so that no day is
        // checked twice.
        std::set<Date> seen;
        for (Date d : days) seen.insert(d);
        seen.insert(e.TradingDay(k));
        for (Date d : seen) {
            const DaySchedule s = e.Schedule(k, d);
            const TickPage page = e.Ticks(k, 0, 1000000, d);
            for (const Tick& t : page.ticks)
                ASSERT_TRUE(s.InSession(t.time) || t.time == s.auctionMatch) << d << " " << LocalSecondOfDay(t.time);
            // Minute bars get no exception for the auction: its trade is counted in the first
            // regular minute, so no bar starts outside a session.
            for (const Bar& b : e.MinuteBars(k, d)) ASSERT_TRUE(s.InSession(b.time));
        }
    }
    Quote q;
    e.GetQuote({4100, "cu888"}, q);
    EXPECT_EQ(q.tradingDay, 20261217);
    EXPECT_EQ(q.phase, Phase::Trading);
    EXPECT_GT(q.tickCount, 0u);
    e.GetQuote({4100, "rb888"}, q);  // its night session ended at 23:00
    EXPECT_EQ(q.phase, Phase::Break);
    // The stock has not rolled over yet and still shows Wednesday's closed day, although the clock
    // reads Thursday.
    e.GetQuote({1, "600000"}, q);
    EXPECT_EQ(q.tradingDay, 20261216);
    EXPECT_EQ(q.phase, Phase::Closed);
}

TEST(MarketsimEngine, FrozenOutsideTradingHours) {
    Engine e(EngineConfig{.seed = 4});
    struct Case { UtcSeconds from, to; };
    const Case cases[] = {
        {At(12, 10), At(12, 50)},                                 // every market at lunch
        {At(23, 0), BeijingTime(20261217, 0, 0)},                 // late evening: only metal futures trade
        {BeijingTime(20261219, 3, 0), BeijingTime(20261220, 20, 0)},  // weekend
    };
    for (const Case& c : cases) {
        e.SetTime(c.from);
        // Taken after the clock has reached the start of the pause, so changes made by getting
        // there are not counted.
        std::uint64_t seq = e.Sequence();
        const auto before = AllQuotes(e);
        // Moving in steps of five minutes would also reveal a change that is undone later, since
        // the sequence keeps a record of it. The loop stops short of the end time, so the clock is
        // set to it separately.
        for (UtcSeconds t = c.from; t < c.to; t += 300) e.SetTime(t);
        e.SetTime(c.to);
        // The world indexes keep their own exchanges' hours (WorldIndexesTradeInTheirOwnHours).
        auto world = [&](std::uint32_t i) { return e.GetUniverse().Merchs()[i].market == 6100; };
        if (c.from == At(23, 0)) {
            // Metals trade on past 23:00; everything else stands.
            for (const Quote& q : AllQuotes(e)) {
                const MerchInfo& m = e.GetUniverse().Merchs()[q.merchIndex];
                // All futures are exempt here, as they may still be trading. For the rest the
                // quote must equal the one taken at 23:00.
                if (m.kind != Kind::Future && !world(q.merchIndex)) ExpectSameQuote(before[q.merchIndex], q);
            }
            continue;
        }
        // A quote can look the same and yet be reported as changed, which would make clients fetch
        // it for nothing. This check covers the change list, and the comparison below covers the
        // figures.
        for (std::uint32_t i : e.ChangedSince(seq).merchIndices) EXPECT_TRUE(world(i)) << i;
        const auto after = AllQuotes(e);
        for (size_t i = 0; i < after.size(); ++i)
            if (!world(std::uint32_t(i))) ExpectSameQuote(before[i], after[i]);
    }
}

// Follows one stock through its morning: the previous day still shown at 9:00, an auction without
// trades at 9:20, one matched trade at 9:25, silence until 9:30 and then regular trading. The
// clock steps build on one another, so their order matters.
TEST(MarketsimEngine, OpeningAuction) {
    Engine e(EngineConfig{.seed = 9});
    const MerchKey k{1, "600036"};
    Quote q;
    e.SetTime(At(9, 0));
    e.GetQuote(k, q);
    EXPECT_EQ(q.tradingDay, kPrevDay);
    EXPECT_EQ(q.phase, Phase::Closed);
    const double yesterday = q.last;

    e.SetTime(At(9, 20));
    e.GetQuote(k, q);
    EXPECT_EQ(q.tradingDay, kDay);
    EXPECT_EQ(q.phase, Phase::Auction);
    EXPECT_EQ(q.tickCount, 0u);
    // Without a trade, last falls back to the previous close, while open stays 0 to show that
    // there is none yet.
    EXPECT_EQ(q.last, q.prevClose);
    EXPECT_EQ(q.volume, 0);
    EXPECT_EQ(q.open, 0.0);
    // On an ex-date the previous close is adjusted, so it is compared with yesterday's last price
    // only when today is not one.
    if (e.ExRights(k).empty() || e.ExRights(k).back().date != kDay) {
        EXPECT_EQ(q.prevClose, yesterday);
    }
    EXPECT_TRUE(e.MinuteBars(k).empty());
    // Today's bar does not exist before the first trade, so the latest day bar is still the
    // previous day's.
    EXPECT_EQ(e.LastDayBars(k, 1).back().date, kPrevDay);

    e.SetTime(At(9, 25));
    e.GetQuote(k, q);
    EXPECT_EQ(q.tickCount, 1u);
    EXPECT_EQ(q.time, At(9, 25));
    EXPECT_GT(q.volume, 0);
    EXPECT_EQ(q.open, q.last);
    EXPECT_EQ(e.LastDayBars(k, 1).back().date, kDay);

    e.SetTime(At(9, 29, 59));
    // Kept apart from q because its open, the auction price, is needed at the end to check the
    // first minute bar.
    Quote same;
    e.GetQuote(k, same);
    EXPECT_EQ(same.tickCount, 1u);
    // The last second of the first minute, so exactly one minute bar exists.
    e.SetTime(At(9, 30, 59));
    e.GetQuote(k, q);
    EXPECT_GT(q.tickCount, 5u);
    const auto minutes = e.MinuteBars(k);
    ASSERT_EQ(minutes.size(), 1u);
    EXPECT_EQ(minutes[0].time, At(9, 30));  // the auction trade counts in the first minute
    EXPECT_EQ(minutes[0].open, same.open);
}

TEST(MarketsimEngine, ChangedSinceReturnsOnlyChangedMerchandise) {
    Engine e(EngineConfig{.seed = 6});
    e.SetTime(At(10, 0));
    for (int round = 0; round < 5; ++round) {
        // The sequence number works as a bookmark: read it, move the clock, then ask what changed
        // since. Reading it after Advance would lose that second's changes.
        const std::uint64_t seq = e.Sequence();
        const auto before = AllQuotes(e);
        e.Advance(1);
        const ChangeSet cs = e.ChangedSince(seq);
        EXPECT_EQ(cs.sequence, e.Sequence());
        std::set<std::uint32_t> changed(cs.merchIndices.begin(), cs.merchIndices.end());
        const auto after = AllQuotes(e);
        size_t differing = 0;
        for (std::uint32_t i = 0; i < after.size(); ++i) {
            // A trade changes a quote; a block's index also moves with its members' trades.
            const bool differs = after[i].tickCount != before[i].tickCount || after[i].last != before[i].last ||
                                 after[i].high != before[i].high || after[i].low != before[i].low;
            differing += differs;
            // Checks both directions: a changed quote must be listed, and a listed one must really
            // have changed.
            EXPECT_EQ(changed.count(i) == 1, differs) << after[i].key.code;
        }
        // In one second some merchandise trades, but not all of it. This keeps the check above
        // from passing on an empty or a complete list.
        EXPECT_GT(differing, 0u);
        EXPECT_LT(differing, after.size());
        // Asking again with the sequence just returned gives nothing, so a client that passes it
        // on each time sees no change twice.
        EXPECT_TRUE(e.ChangedSince(cs.sequence).merchIndices.empty());
        std::uint64_t cur = 0;
        const auto quotes = e.ChangedQuotesSince(seq, &cur);
        EXPECT_EQ(cur, cs.sequence);
        ASSERT_EQ(quotes.size(), cs.merchIndices.size());
        for (const Quote& q : quotes) EXPECT_GT(q.sequence, seq);
    }
    // A new trading day changes every merchandise that rolled over.
    const std::uint64_t seq = e.Sequence();
    // At 9:16 the following morning every market has moved on to a new trading day, so the list
    // must cover the whole universe, including merchandise without a trade yet.
    e.SetTime(BeijingTime(20261217, 9, 16));
    const ChangeSet cs = e.ChangedSince(seq);
    EXPECT_EQ(cs.merchIndices.size(), e.GetUniverse().Merchs().size());
}

TEST(MarketsimEngine, RankingSortsAndPages) {
    const Engine& e = Shared();
    RankQuery q;
    q.field = SortField::ChangePercent;
    q.markets = {1};
    // Larger than the market, so one page holds the full ranking; the check on total below
    // confirms it. That ranking is then the reference for the smaller page.
    q.count = 1000;
    const RankResult all = e.Rank(q);
    EXPECT_EQ(all.total, e.GetUniverse().MerchsOfMarket(1).size());
    ASSERT_EQ(all.quotes.size(), all.total);
    for (size_t i = 1; i < all.values.size(); ++i) EXPECT_GE(all.values[i - 1], all.values[i]);
    for (size_t i = 0; i < all.quotes.size(); ++i) {
        EXPECT_EQ(all.quotes[i].key.market, 1);
        EXPECT_DOUBLE_EQ(all.values[i], all.quotes[i].ChangePercent());
    }
    q.offset = 20;
    q.count = 15;
    const RankResult page = e.Rank(q);
    ASSERT_EQ(page.quotes.size(), 15u);
    // Keys are compared, not values, so merchandise with equal values must also come in the same
    // order on every call. Otherwise a client paging through the list would see entries twice or
    // miss some.
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(page.quotes[i].key, all.quotes[20 + i].key);

    q = RankQuery();
    q.field = SortField::Amount;
    q.descending = false;
    q.blockId = 2006;
    q.count = 1000;
    const RankResult chinext = e.Rank(q);
    EXPECT_EQ(chinext.total, e.GetUniverse().FindBlock(2006)->members.size());
    for (size_t i = 1; i < chinext.values.size(); ++i) EXPECT_LE(chinext.values[i - 1], chinext.values[i]);
    for (const Quote& x : chinext.quotes) EXPECT_EQ(x.key.market, 1008);

    q = RankQuery();
    q.field = SortField::Code;
    q.descending = false;
    // An unknown key is dropped without an error, which leaves three results. Two keys share the
    // code 000001 and come back with market 0 before 1001, although they were passed the other way
    // round, so the tie is settled by market and not by input order.
    q.keys = {{1, "600519"}, {1001, "000001"}, {0, "000001"}, {1, "nothing"}};
    const RankResult byCode = e.Rank(q);
    ASSERT_EQ(byCode.total, 3u);
    EXPECT_EQ(byCode.quotes[0].key, MerchKey(0, "000001"));
    EXPECT_EQ(byCode.quotes[1].key, MerchKey(1001, "000001"));
    EXPECT_EQ(byCode.quotes[2].key, MerchKey(1, "600519"));
    q.blockId = 999999;
    // The keys are cleared so that the block alone selects. An unknown block must give an empty
    // result and not fall back to the whole universe.
    q.keys.clear();
    EXPECT_EQ(e.Rank(q).total, 0u);
}

// The rankings by rise speed, volume ratio and bid ratio follow the figures the quotes carry.
TEST(MarketsimEngine, RankingByRiseSpeedVolumeRatioAndBidRatio) {
    const Engine& e = Shared();
    const struct {
        const char* name;
        SortField field;
        bool descending;
    } cases[] = {
        {"rise speed, largest first", SortField::RiseSpeed, true},
        {"rise speed, smallest first", SortField::RiseSpeed, false},
        {"volume ratio", SortField::VolumeRatio, true},
        {"bid ratio, largest first", SortField::BidRatio, true},
        {"bid ratio, smallest first", SortField::BidRatio, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RankQuery q;
        q.field = c.field;
        q.descending = c.descending;
        q.markets = {1};
        q.count = 1000;
        const RankResult res = e.Rank(q);
        ASSERT_GT(res.quotes.size(), 20u);
        int nonZero = 0;
        for (size_t i = 0; i < res.quotes.size(); ++i) {
            const Quote& x = res.quotes[i];
            const MerchInfo& m = e.GetUniverse().Merchs()[x.merchIndex];
            // The expected figure is worked out anew from the returned quote, so the test catches
            // a ranking value that is out of step with the quote delivered beside it.
            double expect = 0;
            if (c.field == SortField::RiseSpeed) expect = x.riseSpeed;
            if (c.field == SortField::BidRatio) expect = BidRatioOf(x);
            // The volume ratio depends on how much of the session has passed, hence the schedule
            // of the quote's own trading day and the current time.
            if (c.field == SortField::VolumeRatio) expect = VolumeRatioOf(x, m, e.Schedule(x.key, x.tradingDay), e.Now());
            EXPECT_DOUBLE_EQ(res.values[i], expect);
            nonZero += expect != 0;
            if (i > 0 && c.descending) {
                EXPECT_GE(res.values[i - 1], res.values[i]);
            }
            if (i > 0 && !c.descending) {
                EXPECT_LE(res.values[i - 1], res.values[i]);
            }
        }
        // A ranking of zeros would count as sorted, so more than half of the figures must be
        // non-zero.
        EXPECT_GT(nonZero, int(res.quotes.size()) / 2);
    }
}

// Rise speed: the last price against the close of the minute that ended five minutes before;
// bid ratio over the five best levels.
TEST(MarketsimEngine, RiseSpeedIsTheFiveMinuteChange) {
    Engine e(EngineConfig{.seed = 5});
    const MerchKey k{1, "600000"};
    Quote before, now;
    e.SetTime(At(10, 24, 59));  // every deal of the minute that ends at 10:25 is in
    ASSERT_TRUE(e.GetQuote(k, before));
    e.SetTime(At(10, 30));
    ASSERT_TRUE(e.GetQuote(k, now));
    ASSERT_GT(before.last, 0);
    // The change is in percent: a price that goes from 10.00 to 10.05 has a rise speed of 0.5.
    EXPECT_NEAR(now.riseSpeed, (now.last - before.last) * 100.0 / before.last, 1e-9);
    // Before the first trade of the day nothing has moved.
    e.SetTime(At(9, 20));
    ASSERT_TRUE(e.GetQuote(k, now));
    EXPECT_EQ(now.riseSpeed, 0);

    Quote book;
    // An empty book gives 0; there is no volume to divide by.
    EXPECT_EQ(BidRatioOf(book), 0);
    book.bidVolume[0] = 300;
    book.bidVolume[4] = 200;
    book.askVolume[1] = 1500;
    book.askVolume[5] = 100000;  // past the five best levels: not counted
    // Bids add up to 300 + 200 = 500 and asks to 1500, so the result is (500 - 1500) / 2000 x 100
    // = -50. If the sixth ask level were counted, it would come to about -99.
    EXPECT_DOUBLE_EQ(BidRatioOf(book), -50);
}

TEST(MarketsimEngine, TickPagesJoinUp) {
    const Engine& e = Shared();
    const MerchKey k{2002, "00700"};
    const TickPage all = e.Ticks(k, 0, 1000000);
    // The two pages below read the first 250 ticks, so the day must have more than that.
    ASSERT_GT(all.total, 250u);
    // The third page starts ten ticks before the end and asks for 100; it must come back shortened
    // to ten.
    const TickPage a = e.Ticks(k, 0, 100), b = e.Ticks(k, 100, 150), tail = e.Ticks(k, all.total - 10, 100);
    EXPECT_EQ(a.total, all.total);
    ASSERT_EQ(a.ticks.size(), 100u);
    ASSERT_EQ(b.ticks.size(), 150u);
    ASSERT_EQ(tail.ticks.size(), 10u);
    for (size_t i = 0; i < 100; ++i) EXPECT_EQ(a.ticks[i].index, all.ticks[i].index);
    for (size_t i = 0; i < 150; ++i) {
        EXPECT_EQ(b.ticks[i].index, 100 + i);
        EXPECT_EQ(b.ticks[i].time, all.ticks[100 + i].time);
        EXPECT_EQ(b.ticks[i].price, all.ticks[100 + i].price);
    }
    EXPECT_EQ(tail.ticks.back().time, all.ticks.back().time);
    // Times rise strictly, so two ticks of one merchandise never share a second.
    for (size_t i = 1; i < all.ticks.size(); ++i) EXPECT_GT(all.ticks[i].time, all.ticks[i - 1].time);
    // An offset at the very end is valid and gives an empty page, which is what a client polling
    // for new ticks sees when there are none.
    EXPECT_TRUE(e.Ticks(k, all.total, 10).ticks.empty());
    EXPECT_TRUE(e.Ticks(k, 0, 10, 20200106).ticks.empty());  // not a kept day
    EXPECT_TRUE(e.MinuteBars(k, 20200106).empty());
    EXPECT_TRUE(e.Ticks({1, "nothing"}, 0, 10).ticks.empty());
}

TEST(MarketsimEngine, HistoryRanges) {
    const Engine& e = Shared();
    const MerchKey k{1, "600000"};
    const auto all = e.DayBars(k, 0, 99991231);
    EXPECT_EQ(all.front().date, 20200102);
    EXPECT_EQ(all.back().date, kDay);
    for (size_t i = 1; i < all.size(); ++i) ASSERT_LT(all[i - 1].date, all[i].date);
    const auto dec = e.DayBars(k, 20261201, 20261210);
    // Both ends of the range count. December 1 to 10, 2026 runs from a Tuesday to a Thursday of
    // the next week, and without the weekend that leaves 4 + 4 = 8 days.
    ASSERT_EQ(dec.size(), 8u);
    EXPECT_EQ(dec.front().date, 20261201);
    EXPECT_EQ(dec.back().date, 20261210);
    const auto last = e.LastDayBars(k, 5);
    ASSERT_EQ(last.size(), 5u);
    ExpectSameBars(last, std::vector<Bar>(all.end() - 5, all.end()));
    EXPECT_TRUE(e.DayBars(k, 20270101, 20270201).empty());
    // A day bar is stamped with local midnight of its date, not with the opening of the session.
    for (const Bar& b : all) ASSERT_EQ(b.time, LocalToUtc(b.date, 0));
}

TEST(MarketsimEngine, WorkerThreadsDoNotChangeTheMarket) {
    // The larger universe gives the worker threads enough to share out. Random numbers drawn from
    // a common source in order of execution would make the results depend on the thread count.
    Engine one(EngineConfig{.seed = 12, .syntheticTotal = 1200, .workerThreads = 1});
    Engine four(EngineConfig{.seed = 12, .syntheticTotal = 1200, .workerThreads = 4});
    one.SetTime(At(10, 5));
    four.SetTime(At(10, 5));
    const auto a = AllQuotes(one), b = AllQuotes(four);
    ASSERT_EQ(a.size(), 1200u);
    for (size_t i = 0; i < a.size(); ++i) ExpectSameQuote(a[i], b[i]);
    // The sequence must match too, so it may not depend on how the work was split among the
    // threads.
    EXPECT_EQ(one.Sequence(), four.Sequence());
}

// Three threads read through all the main calls while the main thread moves the clock.
// Expectations have to hold at any moment in between, so they are lower bounds or facts that stay
// true during the run.
TEST(MarketsimEngine, ReadersRunWhileTheClockMoves) {
    Engine e(EngineConfig{.seed = 13});
    e.SetTime(At(10, 0));
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    std::atomic<int> reads{0};
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            // r is captured by value because the loop variable changes and goes away while the
            // thread runs.
            const MerchKey k = Sample()[size_t(r)];
            std::uint32_t lastCount = 0;
            std::uint64_t seq = 0;
            while (!done.load()) {
                Quote q;
                e.GetQuote(k, q);
                EXPECT_GE(q.tickCount, lastCount);  // the clock only moves forward here
                lastCount = q.tickCount;
                seq = e.ChangedSince(seq).sequence;
                EXPECT_FALSE(e.MinuteBars(k).empty());
                // The clock may advance between the two calls, so the tick total can be higher
                // than the count in the quote but not lower.
                EXPECT_GE(e.Ticks(k, 0, 10).total, lastCount);
                RankQuery rq;
                rq.markets = {1};
                // Fifty is the page size of a query that sets no count.
                EXPECT_EQ(e.Rank(rq).quotes.size(), 50u);
                ++reads;
            }
        });
    }
    for (int s = 0; s < 300; ++s) e.Advance(1);
    while (reads.load() < 3) std::this_thread::yield();
    // Set only after three reads have been counted, as the clock loop could otherwise finish
    // before a reader has done anything. All threads must be joined before the engine they refer
    // to is destroyed.
    done = true;
    for (auto& t : readers) t.join();
    Quote q;
    e.GetQuote(Sample()[0], q);
    EXPECT_EQ(e.Now(), At(10, 5));
}

// A minute's average price (amount / (volume x multiplier)) is a price the minute traded at: the
// intraday average line is built from it, and one below every price of the morning looks broken.
// The same holds for any run of a minute's first ticks (today's growing minute is one).
TEST(MarketsimEngine, MinuteAveragesLieWithinTheMinutesRange) {
    const Engine& e = Shared();
    const struct {
        MerchKey key;
        const char* what;
    } cases[] = {
        {{1, "600000"}, "A share"},
        {{3, "510050"}, "fund, 0.001 tick"},
        {{0, "000001"}, "index"},
        {{4000, "IF888"}, "index future, multiplier"},
        {{4100, "cu888"}, "commodity future, night session past midnight"},
        {{2002, "00700"}, "Hong Kong stock"},
        {{2005, "HSI"}, "Hong Kong index"},
        {{9, "10009004"}, "ETF option"},
    };
    // Whole cents; ticks split a minute's amount by whole lots, which leaves a little more.
    const auto outside = [](double amount, std::int64_t volume, double mult, double lo, double hi, double rel) {
        const double avg = amount / (double(volume) * mult);
        // The tolerance has two parts: one cent spread over the volume, and a share of the high
        // price. For 100 shares around 10.00 with multiplier 1 and rel 1e-4, that is 0.0001 +
        // 0.001 = 0.0011.
        const double tol = 0.01 / (double(volume) * mult) + rel * hi;
        return avg < lo - tol || avg > hi + tol;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.key.code);
        const double mult = Info(e, c.key).multiplier;
        ASSERT_GT(mult, 0);
        const auto days = e.MinuteDays(c.key);
        ASSERT_GE(days.size(), 5u);
        for (Date d : days) {
            const auto minutes = e.MinuteBars(c.key, d);
            ASSERT_FALSE(minutes.empty()) << d;
            const bool today = d == days.back();
            std::int64_t volume = 0;
            double amount = 0;
            int bad = 0;
            for (size_t m = 0; m < minutes.size(); ++m) {
                const Bar& b = minutes[m];
                // Also protects the division by volume in the average.
                ASSERT_GT(b.volume, 0);
                volume += b.volume;
                amount += b.amount;
                // The current minute is made up of the ticks so far, whose amounts are split by
                // whole lots, so it gets the wider tolerance.
                const bool growing = today && m + 1 == minutes.size();
                // bad is raised only when the average is outside, because && evaluates it second.
                // Every case is counted but only the first three are printed, and the check after
                // the loop reports the total.
                if (outside(b.amount, b.volume, mult, b.low, b.high, growing ? 1e-4 : 1e-9) && ++bad <= 3)
                    ADD_FAILURE() << d << " minute " << m << ": average " << b.amount / (double(b.volume) * mult)
                                  << " outside [" << b.low << ", " << b.high << "]";
            }
            EXPECT_EQ(bad, 0) << d << ": minutes outside of " << minutes.size();
            if (today) continue;  // today's bar is still growing
            const auto day = e.DayBars(c.key, d, d);
            ASSERT_EQ(day.size(), 1u);
            EXPECT_EQ(day[0].volume, volume) << d;
            EXPECT_NEAR(day[0].amount, amount, 1e-6 * std::max(1.0, amount)) << d;
        }
        for (Date d : {kPrevDay, days.back()}) {
            const auto minutes = e.MinuteBars(c.key, d);
            const TickPage page = e.Ticks(c.key, 0, 1000000, d);
            int bad = 0;
            for (size_t m = 0; m < minutes.size(); ++m) {
                const auto ticks = TicksOfMinute(page.ticks, minutes[m], m == 0);
                double lo = ticks.front().price, hi = lo, a = 0;
                std::int64_t v = 0;
                // Checks the average after each tick, not just at the end of the minute. Ticks of
                // 100 at 10.00 and 300 at 10.02 give 4006 / 400 = 10.015, inside the range so far.
                // The range grows along with the sums, so a later price cannot excuse an earlier
                // average.
                for (size_t j = 0; j < ticks.size(); ++j) {
                    lo = std::min(lo, ticks[j].price);
                    hi = std::max(hi, ticks[j].price);
                    a += ticks[j].amount;
                    v += ticks[j].volume;
                    if (outside(a, v, mult, lo, hi, 1e-4) && ++bad <= 3)
                        ADD_FAILURE() << d << " minute " << m << ", first " << j + 1 << " ticks: average "
                                      << a / (double(v) * mult) << " outside [" << lo << ", " << hi << "]";
                }
            }
            EXPECT_EQ(bad, 0) << d << ": runs of ticks outside";
        }
    }
}

// Hong Kong deals carry the exchange's deal type: 'A' at the ask, 'B' at the bid, now and then
// one of the other kinds; the same seed gives the same marks, live or served later, and no other
// market (the Hong Kong index included) marks its deals.
TEST(MarketsimEngine, HongKongDealsCarryTheirDealType) {
    const std::string kRare = "XD*MYPU";
    struct Case {
        MerchKey key;
        bool marked;
    } cases[] = {
        {{2002, "00700"}, true}, {{2003, "13502"}, true}, {{2004, "50123"}, true},
        {{2005, "HSI"}, false},  {{1, "600000"}, false},  {{4100, "cu888"}, false},
    };
    Engine again(EngineConfig{.seed = 7});
    again.SetTime(At(14, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.code);
        for (Date day : {kDay, kPrevDay}) {
            // Day 0 asks for the current trading day, so the loop covers both ticks made as the
            // clock moved and ticks served from a finished day.
            const TickPage page = Shared().Ticks(c.key, 0, 1000000, day == kDay ? 0 : day);
            ASSERT_GT(page.ticks.size(), 100u);
            const TickPage same = again.Ticks(c.key, 0, 1000000, day == kDay ? 0 : day);
            ASSERT_EQ(same.ticks.size(), page.ticks.size());
            size_t rare = 0;
            std::set<char> rareSeen;
            for (size_t i = 0; i < page.ticks.size(); ++i) {
                const Tick& t = page.ticks[i];
                EXPECT_EQ(t.dealType, same.ticks[i].dealType) << i;
                if (!c.marked) {
                    ASSERT_EQ(t.dealType, 0) << i;
                    continue;
                }
                // A rare mark replaces the letter for the side, so it is tested first; the
                // branches after it apply to ordinary deals only.
                if (kRare.find(t.dealType) != std::string::npos) {
                    ++rare;
                    rareSeen.insert(t.dealType);
                } else if (t.side == Side::Buy) {
                    ASSERT_EQ(t.dealType, 'A') << i;
                } else if (t.side == Side::Sell) {
                    ASSERT_EQ(t.dealType, 'B') << i;
                } else {
                    ASSERT_EQ(t.dealType, ' ') << i;
                }
            }
            if (c.marked) {
                // About one deal in 25, and over a day every kind shows up.
                EXPECT_GT(rare, page.ticks.size() / 60);
                // The bounds are wide around the expected share: for 2400 ticks they ask for more
                // than 40 and fewer than 200 rare marks, where about 96 are expected.
                EXPECT_LT(rare, page.ticks.size() / 12);
                // A short day may miss one of the seven kinds by chance. Above 2000 ticks, roughly
                // 80 or more rare marks are expected, enough for all of them to appear.
                if (page.ticks.size() > 2000) {
                    EXPECT_EQ(rareSeen.size(), kRare.size());
                }
            }
        }
    }
    // A different seed marks other deals.
    Engine other(EngineConfig{.seed = 8});
    other.SetTime(At(14, 0));
    const TickPage a = Shared().Ticks({2002, "00700"}, 0, 1000000), b = other.Ticks({2002, "00700"}, 0, 1000000);
    std::string ra, rb;
    // Ordinary marks become dots, so the strings compare where the rare marks fall and not which
    // side each deal was on.
    for (const Tick& t : a.ticks) ra += kRare.find(t.dealType) != std::string::npos ? t.dealType : '.';
    for (const Tick& t : b.ticks) rb += kRare.find(t.dealType) != std::string::npos ? t.dealType : '.';
    EXPECT_NE(ra, rb);
}

// A tick sums up trades: each one's count lies between 1 and its lots and follows its amount,
// so a day's deal count varies with the merchandise's activity (not the ticks a minute can
// hold); the same seed gives the same counts, another seed others.
TEST(MarketsimEngine, TicksCountTheTradesTheySumUp) {
    const Engine& e = Shared();
    struct Day {
        std::string code;
        double amount = 0;
        std::int64_t deals = 0;
        size_t ticks = 0;
    };
    std::vector<Day> days;
    for (std::int32_t market : {1, 1001, 1004, 1008}) {
        for (std::uint32_t i : e.GetUniverse().MerchsOfMarket(market)) {
            const MerchInfo& m = e.GetUniverse().Merchs()[i];
            // These markets can hold other kinds as well, whose lots and turnover are not
            // comparable with those of shares.
            if (m.kind != Kind::Stock) continue;
            const TickPage page = e.Ticks(m.Key(), 0, 1000000);
            if (page.ticks.empty()) continue;
            Day d{m.code};
            for (const Tick& t : page.ticks) {
                ASSERT_GE(t.deals, 1) << m.code << " " << t.index;
                // At most one trade per lot: 300 shares in lots of 100 allow up to 3 trades. A
                // volume below one lot divides to 0, so the bound is raised to 1 to agree with the
                // minimum above.
                ASSERT_LE(t.deals, std::max<std::int64_t>(1, t.volume / m.lotSize)) << m.code << " " << t.index;
                d.amount += t.amount;
                d.deals += t.deals;
            }
            d.ticks = page.ticks.size();
            days.push_back(d);
        }
    }
    // Ensures that the ten quietest and ten busiest do not overlap, and that n - 10 below cannot
    // wrap around.
    ASSERT_GE(days.size(), 50u);
    std::sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.amount < b.amount; });
    // The ten busiest all count more trades than the ten quietest, several times as many.
    const size_t n = days.size();
    for (size_t lo = 0; lo < 10; ++lo)
        for (size_t hi = n - 10; hi < n; ++hi)
            EXPECT_GT(days[hi].deals, days[lo].deals) << days[hi].code << " " << days[lo].code;
    EXPECT_GT(days[n - 1].deals, 5 * days[0].deals);
    // Counts differ from share to share; a busy share's ticks each sum several trades.
    std::set<std::int64_t> counts;
    for (const Day& d : days) counts.insert(d.deals);
    // If counts came from the number of ticks a session can hold, many shares would have the same
    // one. With 50 shares, more than 45 different counts are required.
    EXPECT_GT(counts.size(), n * 9 / 10);
    EXPECT_GT(days[n - 1].deals, std::int64_t(3 * days[n - 1].ticks));

    Engine again(EngineConfig{.seed = 7}), other(EngineConfig{.seed = 8});
    again.SetTime(At(14, 0));
    other.SetTime(At(14, 0));
    const MerchKey key{1, "600000"};
    const TickPage a = e.Ticks(key, 0, 1000000), b = again.Ticks(key, 0, 1000000), c = other.Ticks(key, 0, 1000000);
    ASSERT_EQ(a.ticks.size(), b.ticks.size());
    bool differs = false;
    for (size_t i = 0; i < a.ticks.size(); ++i) {
        EXPECT_EQ(a.ticks[i].deals, b.ticks[i].deals) << i;
        // The length is tested before the index, so a shorter tick list under the other seed
        // counts as a difference and is never read past its end.
        differs = differs || i >= c.ticks.size() || a.ticks[i].deals != c.ticks[i].deals;
    }
    EXPECT_TRUE(differs);
}

// The world indexes keep their own exchanges' hours (Beijing time): in the afternoon Singapore
// trades while New York and Frankfurt are shut; in the evening Frankfurt trades, and late at
// night New York. Each shows its last figures while shut.
TEST(MarketsimEngine, WorldIndexesTradeInTheirOwnHours) {
    Engine e(EngineConfig{.seed = 7});
    struct Case {
        int h, m;
        const char* code;
        Phase phase;
    } cases[] = {
        {14, 40, "STI", Phase::Trading},  {14, 40, "DJI", Phase::Closed},   {14, 40, "GDAXI", Phase::Closed},
        {14, 40, "N225", Phase::Closed},  {10, 0, "N225", Phase::Trading},  {17, 30, "GDAXI", Phase::Trading},
        {23, 30, "DJI", Phase::Trading},  {23, 30, "SPX", Phase::Trading},  {23, 30, "STI", Phase::Closed},
    };
    for (const Case& c : cases) {
        // The cases are not in time order; going from 14:40 back to 10:00 relies on the engine
        // recomputing the earlier state.
        e.SetTime(At(c.h, c.m));
        Quote q;
        ASSERT_TRUE(e.GetQuote({6100, c.code}, q)) << c.code;
        // The phases are cast to int so that a failure prints readable numbers.
        EXPECT_EQ(int(q.phase), int(c.phase)) << c.code << " at " << c.h << ":" << c.m;
        EXPECT_GT(q.last, 0) << c.code;
        EXPECT_GT(q.prevClose, 0) << c.code;
    }
    EXPECT_EQ(e.GetUniverse().FindMarket(6100)->reportType, 10);
}
