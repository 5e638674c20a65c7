// The Hong Kong options of market 2007: valued by Black-Scholes from their underlying's prices,
// day by day and minute by minute, at the configured rate; strikes around the money.
#include "marketsim_test_util.h"

#include <marketsim/options.h>

#include <algorithm>
#include <map>
#include <set>

using namespace marketsim;
using namespace mstest;

namespace {

const Engine& Market() {
    static Engine* e = [] {
        auto* x = new Engine(EngineConfig{.seed = 7});
        x->SetTime(At(14, 40));
        return x;
    }();
    return *e;
}

const MerchInfo& Info(const Engine& e, const MerchKey& k) {
    const int i = e.GetUniverse().Find(k);
    EXPECT_GE(i, 0) << k.code;
    return e.GetUniverse().Merchs()[size_t(std::max(i, 0))];
}

// The option's price on day d at the underlying's price S: the value on its price grid, at least one step.
double Expected(const MerchInfo& o, Date d, double S, double rate = 0.03) {
    const double step = std::pow(10.0, -o.decimals) * double(o.tickUnits);
    const double v = BlackScholesValue(o.optionType == 'C', S, o.strike, YearsToExpiry(d, o.expiry), rate, o.optionVolatility);
    return std::max(step, std::round(v / step) * step);
}

}  // namespace

TEST(MarketsimOptions, BlackScholesValues) {
    struct Case {
        bool call;
        double S, K, T, r, sigma, value;
    };
    const Case cases[] = {
        {true, 100, 100, 1, 0.05, 0.2, 10.4506},
        {false, 100, 100, 1, 0.05, 0.2, 5.5735},
        {true, 42, 40, 0.5, 0.1, 0.2, 4.7594},
        {false, 42, 40, 0.5, 0.1, 0.2, 0.8086},
        // No time or no volatility left: the discounted intrinsic value.
        {true, 110, 100, 0, 0.05, 0.2, 10},
        {false, 110, 100, 0, 0.05, 0.2, 0},
        {true, 110, 100, 1, 0.05, 0, 110 - 100 * std::exp(-0.05)},
        {false, 90, 100, 1, 0.05, 0, 100 * std::exp(-0.05) - 90},
        // No price or no strike: nothing to value.
        {true, 0, 100, 1, 0.05, 0.2, 0},
        {false, 100, 0, 1, 0.05, 0.2, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BlackScholesValue(c.call, c.S, c.K, c.T, c.r, c.sigma), c.value, 1e-4)
            << (c.call ? "call" : "put") << " S " << c.S << " K " << c.K << " T " << c.T;
    // Put-call parity over a spread of prices.
    for (double S : {50.0, 95.0, 100.0, 130.0}) {
        const double c = BlackScholesValue(true, S, 100, 0.25, 0.03, 0.3), p = BlackScholesValue(false, S, 100, 0.25, 0.03, 0.3);
        EXPECT_NEAR(c - p, S - 100 * std::exp(-0.03 * 0.25), 1e-9) << S;
    }
}

TEST(MarketsimOptions, YearsToExpiryCountsCalendarDays) {
    struct Case {
        Date day, expiry;
        int days;
    };
    const Case cases[] = {
        {20261216, 20261230, 14}, {20261216, 20270330, 104}, {20261230, 20261230, 1}, {20270104, 20261230, 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(YearsToExpiry(c.day, c.expiry), c.days / 365.0) << c.day << " " << c.expiry;
}

// Every past day's bar of an option is the value at its price source's bar of that day: the close at
// the close, a call's high at the high and a put's high at the low.
TEST(MarketsimOptions, DayBarsAreValuesOfTheUnderlyingsBars) {
    const Engine& e = Market();
    for (const MerchKey& k : {MerchKey(2007, "HSI19600L6"), MerchKey(2007, "HSI19000X6"), MerchKey(2007, "HHI6700C7"),
                              MerchKey(2007, "TCH40000A7"), MerchKey(2007, "HKB8000X6")}) {
        SCOPED_TRACE(k.code);
        const MerchInfo& o = Info(e, k);
        ASSERT_GT(o.optionVolatility, 0);
        const MerchInfo& u = e.GetUniverse().Merchs()[size_t(o.pricingIndex)];
        const auto ob = e.DayBars(k, 20261101, kPrevDay), ub = e.DayBars(u.Key(), 20261101, kPrevDay);
        ASSERT_EQ(ob.size(), ub.size());
        ASSERT_GE(ob.size(), 10u);
        const bool call = o.optionType == 'C';
        for (size_t i = 0; i < ob.size(); ++i) {
            ASSERT_EQ(ob[i].date, ub[i].date);
            const Date d = ob[i].date;
            EXPECT_NEAR(ob[i].close, Expected(o, d, ub[i].close), 1e-9) << d;
            EXPECT_NEAR(ob[i].open, Expected(o, d, ub[i].open), 1e-9) << d;
            EXPECT_NEAR(ob[i].high, Expected(o, d, call ? ub[i].high : ub[i].low), 1e-9) << d;
            EXPECT_NEAR(ob[i].low, Expected(o, d, call ? ub[i].low : ub[i].high), 1e-9) << d;
            EXPECT_GT(ob[i].volume, 0) << d;
            EXPECT_GT(ob[i].openInterest, 0) << d;
        }
    }
}

// Today's minutes so far, and the live quote, follow the underlying minute by minute.
TEST(MarketsimOptions, LivePricesFollowTheUnderlyingsMinutes) {
    const Engine& e = Market();
    for (const MerchKey& k : {MerchKey(2007, "HSI17600L6"), MerchKey(2007, "MHI17400X6"), MerchKey(2007, "TCH41000L6")}) {
        SCOPED_TRACE(k.code);
        const MerchInfo& o = Info(e, k);
        const MerchInfo& u = e.GetUniverse().Merchs()[size_t(o.pricingIndex)];
        const auto om = e.MinuteBars(k), um = e.MinuteBars(u.Key());
        ASSERT_GT(om.size(), 200u);
        std::map<UtcSeconds, double> underClose;
        for (const Bar& b : um) underClose[b.time] = b.close;
        // The last minute is still under way; the ones before are complete.
        size_t compared = 0;
        for (size_t i = 0; i + 1 < om.size(); ++i) {
            auto it = underClose.find(om[i].time);
            if (it == underClose.end()) continue;
            ++compared;
            EXPECT_NEAR(om[i].close, Expected(o, kDay, it->second), 1e-9) << i;
        }
        EXPECT_GT(compared, 200u);
        Quote q, uq;
        ASSERT_TRUE(e.GetQuote(k, q));
        ASSERT_TRUE(e.GetQuote(u.Key(), uq));
        EXPECT_EQ(q.tradingDay, kDay);
        EXPECT_GT(q.volume, 0);
        EXPECT_GT(q.openInterest, 0);
        EXPECT_GT(q.prevOpenInterest, 0);
        EXPECT_GT(q.bid[0], 0);
        EXPECT_GT(q.ask[0], q.bid[0]);
        // Within the minute under way the last stays between the values at the underlying's extremes.
        const double a = Expected(o, kDay, um.back().high), b = Expected(o, kDay, um.back().low);
        EXPECT_GE(q.last, std::min(a, b) - 1e-9);
        EXPECT_LE(q.last, std::max(a, b) + 1e-9);
    }
}

// A month with a future is priced off that future (what a quote screen measures the intrinsic value
// by), so no call sells below its intrinsic value; a month without one off the underlying.
TEST(MarketsimOptions, AMonthWithAFutureIsPricedOffIt) {
    const Engine& e = Market();
    const Universe& u = e.GetUniverse();
    struct Case {
        const char* option;
        MerchKey source;
    } cases[] = {{"HSI17000L6", {2010, "HSI6Z"}}, {"HSI17000X6", {2010, "HSI6Z"}}, {"MHI17400X6", {2010, "MHI6Z"}},
                 {"HHI6700C7", {2010, "HHI7H"}},  {"HSI17600B7", {2005, "HSI"}},  {"TCH40000A7", {2002, "00700"}}};
    for (const Case& c : cases) {
        const MerchInfo& o = Info(e, MerchKey(2007, c.option));
        EXPECT_EQ(o.pricingIndex, u.Find(c.source)) << c.option;
        EXPECT_NE(u.Merchs()[size_t(o.underlyingIndex)].kind, Kind::Future) << c.option;  // the spot stays the underlying
    }
    int checked = 0;
    for (const MerchInfo& m : u.Merchs()) {
        if (m.market != 2007 || m.pricingIndex < 0 || u.Merchs()[size_t(m.pricingIndex)].kind != Kind::Future) continue;
        Quote q;
        ASSERT_TRUE(e.GetQuote(m.Key(), q));
        const auto fm = e.MinuteBars(u.Merchs()[size_t(m.pricingIndex)].Key());
        ASSERT_FALSE(fm.empty());
        // Within the minute under way both move on their own paths, between the values at the
        // future's extremes of that minute: the intrinsic value at the extreme least in favour. A
        // deep European put is worth the strike discounted to today, less the future.
        const double years = YearsToExpiry(kDay, m.expiry);
        const double floor = m.optionType == 'C' ? fm.back().low - m.strike
                                                 : m.strike * std::exp(-0.03 * years) - fm.back().high;
        EXPECT_GE(q.last, std::floor(floor)) << m.code;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// The rate the market values its options at is the configured one: a higher rate lifts calls and
// lowers puts, and the bars are the values at that rate.
TEST(MarketsimOptions, PricedAtTheConfiguredRate) {
    Engine high(EngineConfig{.seed = 7, .riskFreeRate = 0.10});
    high.SetTime(At(10, 0));
    const Engine& base = Market();
    struct Case {
        const char* code;
        bool rises;
    } cases[] = {{"HSI17600F7", true}, {"HSI17600R7", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const MerchKey k(2007, c.code);
        const MerchInfo& o = Info(high, k);
        const MerchInfo& u = high.GetUniverse().Merchs()[size_t(o.pricingIndex)];
        const auto hb = high.DayBars(k, kPrevDay, kPrevDay), bb = base.DayBars(k, kPrevDay, kPrevDay);
        const auto ub = high.DayBars(u.Key(), kPrevDay, kPrevDay);
        ASSERT_EQ(hb.size(), 1u);
        ASSERT_EQ(bb.size(), 1u);
        ASSERT_EQ(ub.size(), 1u);
        EXPECT_NEAR(hb[0].close, Expected(o, kPrevDay, ub[0].close, 0.10), 1e-9);
        EXPECT_EQ(hb[0].close > bb[0].close, c.rises);
        EXPECT_NE(hb[0].close, bb[0].close);
    }
}

// Each product and month lists calls and puts on the same strikes, evenly spaced, with the
// underlying's last price inside them; the month nearest the money is the busiest.
TEST(MarketsimOptions, StrikesAroundTheMoney) {
    const Engine& e = Market();
    struct Month {
        std::set<double> calls, puts;
        const MerchInfo* under = nullptr;
    };
    std::map<std::pair<std::string, Date>, Month> months;
    for (const MerchInfo& m : e.GetUniverse().Merchs()) {
        if (m.market != 2007) continue;
        ASSERT_EQ(m.kind, Kind::Option) << m.code;
        ASSERT_GE(m.underlyingIndex, 0) << m.code;
        Month& mo = months[{m.code.substr(0, 3), m.expiry}];
        (m.optionType == 'C' ? mo.calls : mo.puts).insert(m.strike);
        mo.under = &e.GetUniverse().Merchs()[size_t(m.underlyingIndex)];
    }
    std::set<std::string> products;
    for (const auto& [key, mo] : months) {
        SCOPED_TRACE(key.first + " " + std::to_string(key.second));
        products.insert(key.first);
        EXPECT_EQ(mo.calls, mo.puts);
        ASSERT_GE(mo.calls.size(), 9u);
        const double step = *std::next(mo.calls.begin()) - *mo.calls.begin();
        for (auto it = std::next(mo.calls.begin()); it != mo.calls.end(); ++it)
            EXPECT_NEAR(*it - *std::prev(it), step, 1e-9);
        Quote q;
        ASSERT_TRUE(e.GetQuote(mo.under->Key(), q));
        EXPECT_GT(q.last, *mo.calls.begin() + step);
        EXPECT_LT(q.last, *mo.calls.rbegin() - step);
    }
    EXPECT_EQ(products, (std::set<std::string>{"HHI", "HKB", "HSI", "MHI", "TCH"}));
}
