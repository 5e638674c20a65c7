#include <marketsim/today_pool.h>

#include <marketsim/calendar.h>

#include "gen.h"

#include <algorithm>

namespace marketsim {

namespace {

// A number drawn from a hash and a salt.
std::uint64_t TpMix(std::uint64_t h, std::uint64_t salt)
{
    return detail::SplitMix(h + 0x9E3779B97F4A7C15ull * salt);
}

// Shanghai and Shenzhen A shares (report type 1, exchanges 0 and 1).
bool TpIsAShare(const Universe& u, const MerchInfo& m)
{
    if (m.kind != Kind::Stock || m.synthetic)
        return false;
    const MarketInfo* pMarket = u.FindMarket(m.market);
    return pMarket && pMarket->reportType == 1 && (pMarket->exchange == 0 || pMarket->exchange == 1);
}

constexpr std::uint64_t kTpPickOneIn = 6;  // about one stock in six is picked on a day
constexpr size_t kTpFirstMinute = 10;      // picks come after the first ten minutes of trading
constexpr size_t kTpMinuteSpread = 200;    // ... and within the next 200 minutes

}  // namespace

std::vector<PoolStock> TodayStockPool(const Engine& engine, size_t maxCount)
{
    std::vector<PoolStock> out;
    const Universe& u = engine.GetUniverse();
    for (const MerchInfo& m : u.Merchs()) {
        if (!TpIsAShare(u, m))
            continue;
        const Date day = engine.TradingDay(m.Key());
        if (!day)
            continue;
        const std::uint64_t h = TpMix(m.hash, std::uint64_t(day));
        if (h % kTpPickOneIn != 0)
            continue;
        const size_t iMinute = kTpFirstMinute + size_t((h >> 8) % kTpMinuteSpread);
        const std::vector<Bar> bars = engine.MinuteBars(m.Key(), day);
        if (iMinute >= bars.size() || bars[iMinute].time > engine.Now() || bars[iMinute].close <= 0)
            continue;  // not yet picked
        PoolStock s;
        s.key = m.Key();
        s.name = m.name;
        s.industry = m.sector;
        s.time = bars[iMinute].time;
        s.price = bars[iMinute].close;
        out.push_back(std::move(s));
    }
    std::stable_sort(out.begin(), out.end(), [](const PoolStock& a, const PoolStock& b) { return a.time < b.time; });
    if (out.size() > maxCount)
        out.resize(maxCount);
    return out;
}

}  // namespace marketsim
