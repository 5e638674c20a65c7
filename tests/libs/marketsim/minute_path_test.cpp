// The shape of the intraday path: the day bars come first and stay what they are; each day's
// minutes wander between the day's extremes instead of resting on them.
#include "marketsim_test_util.h"

#include <algorithm>

using namespace marketsim;
using namespace mstest;

namespace {

// Every merchandise of the built-in universe, at 14:00 of the test day.
const Engine& Market() {
    static Engine* e = [] {
        auto* x = new Engine(EngineConfig{.seed = 7});
        x->SetTime(At(14, 0));
        return x;
    }();
    return *e;
}

std::int64_t Units(double price, int decimals) { return std::llround(price * std::pow(10.0, decimals)); }

// FNV-1a over 64-bit words.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= std::uint64_t(v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
};

}  // namespace

// The minute paths are drawn inside the day bars and must never move them: the day walk of every
// merchandise, from the start of the history to yesterday, is pinned by its digest. Only a
// deliberate change of the day walk itself may change this value.
TEST(MarketsimMinutePath, DayBarsStayAsTheyWere) {
    const Engine& e = Market();
    Digest all;
    size_t bars = 0;
    for (const MerchInfo& m : e.GetUniverse().Merchs()) {
        if (m.market == 6000 || m.market == 2010 || m.market == 2015 || m.market == 2007 || m.market == 2006 ||
            m.market == 6100 || m.blockId >= 0)
            continue;  // the exchange-rate, index-futures, Hong Kong option, VCM index and world index markets and the block indices came later; the others' walks are pinned here
        for (const Bar& b : e.DayBars(m.Key(), 0, kPrevDay)) {
            ++bars;
            all.Add(b.date);
            for (double px : {b.open, b.high, b.low, b.close, b.settle}) all.Add(Units(px, m.decimals));
            all.Add(b.volume);
            all.Add(std::llround(b.amount * 100.0));
            all.Add(b.openInterest);
        }
    }
    EXPECT_GT(bars, 300000u);
    EXPECT_EQ(all.h, 0x65e70132ca5b225dull) << std::hex << all.h;
}

// A day's minute closes wander between its high and its low and touch each, but rest on neither:
// the longest run of consecutive minutes closing at the day's high (or at its low) stays within a
// few minutes, over every merchandise and every kept day. Days that close at their price limit
// may sit there (a sealed limit) and are left aside, as are days that never moved.
TEST(MarketsimMinutePath, WandersBetweenTheExtremesWithoutRestingOnThem) {
    constexpr int kLongestRun = 3;
    const Engine& e = Market();
    size_t days = 0, minutes = 0, atExtreme = 0;
    int longest = 0;
    std::string where;
    for (const MerchInfo& m : e.GetUniverse().Merchs()) {
        const auto kept = e.MinuteDays(m.Key());
        ASSERT_GE(kept.size(), 6u) << m.code;
        const auto bars = e.DayBars(m.Key(), 0, kPrevDay);
        ASSERT_GE(bars.size(), kept.size());
        const bool settles = m.kind == Kind::Future || m.kind == Kind::Option;
        const size_t first = bars.size() - (kept.size() - 1);  // the kept days before today
        for (size_t at = first; at < bars.size(); ++at) {
            const Bar& day = bars[at];
            ASSERT_EQ(day.date, kept[at - first]) << m.code;
            const Bar& prev = bars[at - 1];
            const auto path = e.MinuteBars(m.Key(), day.date);
            ASSERT_FALSE(path.empty()) << m.code << " " << day.date;
            // The minutes still make up the day bar, and touch its high and its low.
            bool touchesHigh = false, touchesLow = false;
            double high = path.front().high, low = path.front().low, amount = 0;
            std::int64_t volume = 0;
            for (const Bar& b : path) {
                touchesHigh = touchesHigh || b.high == day.high;
                touchesLow = touchesLow || b.low == day.low;
                high = std::max(high, b.high);
                low = std::min(low, b.low);
                volume += b.volume;
                amount += b.amount;
            }
            EXPECT_TRUE(touchesHigh && touchesLow) << m.code << " " << day.date;
            EXPECT_TRUE(path.front().open == day.open && path.back().close == day.close && high == day.high &&
                        low == day.low && volume == day.volume)
                << m.code << " " << day.date;
            EXPECT_NEAR(amount, day.amount, 1e-6 * std::max(1.0, day.amount)) << m.code << " " << day.date;

            const double ref = settles ? prev.settle : prev.close;
            const bool atLimit = m.limitRatio > 0 && (day.close == day.high || day.close == day.low) &&
                                 std::fabs(day.close / ref - 1.0) >= 0.9 * m.limitRatio;
            // Options priced from their underlying take its path through their coarser price steps.
            if (atLimit || day.high == day.low || m.optionVolatility > 0) continue;
            ++days;
            int run = 0, side = 0;
            for (const Bar& b : path) {
                const int s = b.close == day.high ? 1 : (b.close == day.low ? -1 : 0);
                run = s == 0 ? 0 : (s == side ? run + 1 : 1);
                side = s;
                ++minutes;
                if (s) ++atExtreme;
                if (run > longest) {
                    longest = run;
                    where = std::to_string(m.market) + ":" + m.code + " " + std::to_string(day.date);
                }
            }
        }
    }
    EXPECT_GT(days, 3000u);
    EXPECT_LE(longest, kLongestRun) << "at " << where;
    // Touching is brief: few of all minutes close on an extreme.
    EXPECT_LT(double(atExtreme), 0.05 * double(minutes));
}
