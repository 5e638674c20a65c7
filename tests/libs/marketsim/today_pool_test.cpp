// Today's stock pool: the same A shares for the same day whatever the engine, each shown once
// the clock has passed the moment it was picked, at the close of that minute, in the order of
// their moments; nothing before the day's trading.
#include "marketsim_test_util.h"

#include <marketsim/today_pool.h>

#include <set>

using namespace marketsim;
using namespace mstest;

TEST(TodayPool, PicksGrowWithTheDayAndStayTheSame) {
    Engine early(EngineConfig{.seed = 7});
    early.SetTime(At(9, 20));
    EXPECT_TRUE(TodayStockPool(early).empty()) << "nothing before the open";

    Engine morning(EngineConfig{.seed = 7});
    morning.SetTime(At(10, 30));
    const std::vector<PoolStock> am = TodayStockPool(morning, 1000);
    Engine afternoon(EngineConfig{.seed = 7});
    afternoon.SetTime(At(14, 40));
    const std::vector<PoolStock> pm = TodayStockPool(afternoon, 1000);
    ASSERT_FALSE(am.empty());
    ASSERT_GT(pm.size(), am.size()) << "more picks as the day goes on";
    // The morning's picks are the afternoon's first ones, with the same moments and prices.
    for (size_t i = 0; i < am.size(); ++i) {
        EXPECT_EQ(am[i].key, pm[i].key) << i;
        EXPECT_EQ(am[i].time, pm[i].time) << i;
        EXPECT_EQ(am[i].price, pm[i].price) << i;
    }
    const Universe& u = afternoon.GetUniverse();
    std::set<std::string> seen;
    UtcSeconds last = 0;
    for (const PoolStock& s : pm) {
        SCOPED_TRACE(s.key.code);
        const int i = u.Find(s.key);
        ASSERT_GE(i, 0);
        const MerchInfo& m = u.Merchs()[size_t(i)];
        EXPECT_EQ(m.kind, Kind::Stock);
        EXPECT_EQ(u.FindMarket(m.market)->reportType, 1);
        EXPECT_EQ(s.name, m.name);
        EXPECT_EQ(s.industry, m.sector);
        EXPECT_TRUE(seen.insert(std::to_string(s.key.market) + ":" + s.key.code).second) << "listed once";
        EXPECT_GE(s.time, last) << "in the order of their moments";
        last = s.time;
        EXPECT_LE(s.time, At(14, 40));
        // The price is that minute's close.
        bool found = false;
        for (const Bar& b : afternoon.MinuteBars(s.key))
            if (b.time == s.time) {
                EXPECT_DOUBLE_EQ(b.close, s.price);
                found = true;
            }
        EXPECT_TRUE(found);
    }
    EXPECT_LE(TodayStockPool(afternoon, 5).size(), 5u);
}
