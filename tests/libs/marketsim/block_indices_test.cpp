// The block indices: one index merchandise per sector, concept and region block, none for a
// market class, each under its own code and carrying its block's id.
#include "marketsim_test_util.h"

#include <marketsim/daybar_csv.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>

using namespace marketsim;
using namespace mstest;

TEST(MarketsimBlockIndices, EverySectorConceptAndRegionBlockHasItsOwnIndex) {
    const Universe u = Universe::Embedded();
    std::set<std::string> codes;
    int perKind[int(BlockKind::Curated) + 1] = {};
    for (const Block& b : u.Blocks()) {
        SCOPED_TRACE(b.name);
        const int i = u.FindBlockIndex(b.id);
        if (b.kind == BlockKind::Market) {
            EXPECT_EQ(i, -1);
            continue;
        }
        ASSERT_GE(i, 0);
        const MerchInfo& m = u.Merchs()[size_t(i)];
        EXPECT_EQ(m.kind, Kind::Index);
        EXPECT_EQ(m.market, kBlockIndexMarket);
        EXPECT_EQ(m.code, BlockIndexCode(b.id));
        EXPECT_EQ(m.blockId, b.id);
        EXPECT_EQ(m.name, b.name);
        EXPECT_TRUE(codes.insert(m.code).second) << "two blocks share " << m.code;
        // An index is no member of any block.
        for (const Block& other : u.Blocks())
            for (std::uint32_t member : other.members) EXPECT_NE(member, std::uint32_t(i)) << other.name;
        ++perKind[int(b.kind)];
    }
    EXPECT_GT(perKind[int(BlockKind::Sector)], 0);
    EXPECT_GT(perKind[int(BlockKind::Concept)], 0);
    EXPECT_GT(perKind[int(BlockKind::Region)], 0);
    EXPECT_EQ(BlockIndexCode(3001), "883001");
    EXPECT_EQ(BlockIndexCode(17001), "887001");
}

TEST(MarketsimBlockIndices, GrowingTheUniverseAddsNoSecondIndex) {
    Universe u = Universe::Embedded();
    const size_t before = u.Merchs().size();
    u.AddSynthetic(before + 50);
    int indices = 0;
    for (const MerchInfo& m : u.Merchs()) indices += m.blockId >= 0;
    int blocks = 0;
    for (const Block& b : u.Blocks()) blocks += b.kind != BlockKind::Market && !b.members.empty();
    EXPECT_EQ(indices, blocks);
}

TEST(MarketsimBlockIndices, AnIndexTradesInItsMarketsHoursFromAThousandPoints) {
    Engine e(EngineConfig{.seed = 7});
    e.SetTime(At(14, 0));
    const Universe& u = e.GetUniverse();
    const Block* sector = nullptr;
    for (const Block& b : u.Blocks())
        if (b.kind == BlockKind::Sector && b.members.size() > 2) { sector = &b; break; }
    ASSERT_NE(sector, nullptr);
    const int i = u.FindBlockIndex(sector->id);
    ASSERT_GE(i, 0);
    Quote q;
    ASSERT_TRUE(e.GetQuote(std::uint32_t(i), q));
    EXPECT_GT(q.last, 0);
    EXPECT_GT(q.tickCount, 0u);
    // Its volume is of the order of its members' together, not of one share.
    std::int64_t members = 0;
    for (std::uint32_t m : sector->members) members += u.Merchs()[m].baseVolume;
    EXPECT_EQ(u.Merchs()[size_t(i)].baseVolume, std::max<std::int64_t>(members, 1000000));
    EXPECT_DOUBLE_EQ(u.Merchs()[size_t(i)].basePrice, 1000.0);
}

// What the block figures weigh a member by, from its day bars: float shares x its reference
// price (the previous close, taken ex-rights on an ex-date, on its price grid; on the first of
// its imported bars, that bar's open).
struct BlockMemberDays {
    const MerchInfo* m = nullptr;
    std::vector<Bar> bars;
    std::vector<ExRight> events;
};

std::vector<BlockMemberDays> MembersOf(const Engine& e, const Block& b, Date to) {
    std::vector<BlockMemberDays> out;
    for (std::uint32_t idx : b.members) {
        const MerchInfo& m = e.GetUniverse().Merchs()[idx];
        out.push_back({&m, e.DayBars(m.Key(), 0, to), e.ExRights(m.Key())});
    }
    return out;
}

// The members' weighted change on day d; false when none has a bar that day (it is left out).
bool WeightedChangeOn(const std::vector<BlockMemberDays>& members, Date d, double& change) {
    double w = 0, wr = 0;
    for (const BlockMemberDays& md : members) {
        const auto it = std::lower_bound(md.bars.begin(), md.bars.end(), d,
                                         [](const Bar& b, Date x) { return b.date < x; });
        if (it == md.bars.end() || it->date != d) continue;
        double ref = it == md.bars.begin() ? it->open : std::prev(it)->close;
        for (const ExRight& x : md.events)
            if (x.date == d) {
                const double scale = std::pow(10.0, md.m->decimals);
                ref = (ref - x.dividend + x.rightsPrice * x.rightsRatio) / (1 + x.bonusRatio + x.rightsRatio);
                ref = std::round(ref * scale) / scale;
            }
        const double weight = BlockMemberWeight(*md.m, ref);
        w += weight;
        wr += weight * (it->close - ref) / ref;
    }
    if (!(w > 0)) return false;
    change = wr / w;
    return true;
}

const Block* BlockNamed(const Universe& u, BlockKind kind, const char* name) {
    for (const Block& b : u.Blocks())
        if (b.kind == kind && b.name == name) return &b;
    return nullptr;
}

struct BlockCase {
    BlockKind kind;
    const char* name;
    const char* what;
};
// Shares of both markets, one share, one Hong Kong share, funds without float shares, a whole
// market's shares, the largest block.
const BlockCase kBlockCases[] = {
    {BlockKind::Sector, "银行", "Shanghai, Shenzhen and Hong Kong shares"},
    {BlockKind::Sector, "商贸零售", "a single member"},
    {BlockKind::Sector, "综合企业", "a single Hong Kong member"},
    {BlockKind::Concept, "ETF", "funds, weighing one unit each"},
    {BlockKind::Region, "香港", "Hong Kong only: flat on the days Hong Kong is closed"},
    {BlockKind::Concept, "融资融券", "185 members"},
};

// Each day the index closes at its previous close times one plus its members' weighted change
// that day (the weights of the sector list's rise), to its price tick; members without a bar that
// day are left out, and a day none of them traded leaves it where it was.
TEST(MarketsimBlockIndices, AnIndexChangesDailyByItsMembersWeightedChange) {
    const Engine& e = [] () -> const Engine& {
        static Engine x(EngineConfig{.seed = 7});
        x.SetTime(At(14, 0));
        return x;
    }();
    const Universe& u = e.GetUniverse();
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.what);
        const Block* b = BlockNamed(u, c.kind, c.name);
        ASSERT_NE(b, nullptr);
        const MerchInfo& index = u.Merchs()[size_t(u.FindBlockIndex(b->id))];
        const double tick = index.TickSize(1000);
        const auto bars = e.DayBars(index.Key(), 0, kPrevDay);
        ASSERT_GT(bars.size(), 1500u);
        const auto members = MembersOf(e, *b, kPrevDay);
        int days = 0, flat = 0;
        for (size_t k = 1; k < bars.size(); ++k) {
            double change = 0;
            const bool traded = WeightedChangeOn(members, bars[k].date, change);
            flat += !traded;
            ASSERT_NEAR(bars[k].close, bars[k - 1].close * (1 + change), 0.5 * tick + 1e-9) << bars[k].date;
            ++days;
        }
        EXPECT_GT(days, 1500);
        if (c.kind == BlockKind::Region && std::string(c.name) == "香港") {
            EXPECT_GT(flat, 10);
        }
        // Today goes on from yesterday's close.
        Quote q;
        ASSERT_TRUE(e.GetQuote(index.Key(), q));
        EXPECT_DOUBLE_EQ(q.prevClose, bars.back().close);
    }
}

// An index trades no shares of its own: its day's amount is about its members' (their shares at
// their prices), not its volume at its level in points, a thousand times too much.
TEST(MarketsimBlockIndices, AnIndexsAmountIsAboutItsMembers) {
    const Engine& e = [] () -> const Engine& {
        static Engine x(EngineConfig{.seed = 7});
        x.SetTime(At(14, 0));
        return x;
    }();
    const Universe& u = e.GetUniverse();
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.what);
        const Block* b = BlockNamed(u, c.kind, c.name);
        ASSERT_NE(b, nullptr);
        const MerchInfo& index = u.Merchs()[size_t(u.FindBlockIndex(b->id))];
        const auto bars = e.DayBars(index.Key(), 0, kPrevDay);
        ASSERT_GT(bars.size(), 60u);
        const auto members = MembersOf(e, *b, kPrevDay);
        double own = 0, theirs = 0;
        for (size_t k = bars.size() - 60; k < bars.size(); ++k) {
            own += bars[k].amount;
            for (const BlockMemberDays& md : members)
                for (const Bar& m : md.bars)
                    if (m.date == bars[k].date) theirs += m.amount;
        }
        ASSERT_GT(theirs, 0);
        EXPECT_GT(own / theirs, 1.0 / 3) << own << " against " << theirs;
        EXPECT_LT(own / theirs, 3.0) << own << " against " << theirs;
    }
}

// During the day the index stands where its members' live weighted change puts it: at any moment
// its change and the block's rise in the sector list agree, within its price's rounding. Members
// count once they have traded on the index's day.
TEST(MarketsimBlockIndices, DuringTheDayAnIndexFollowsItsMembersLiveChange) {
    Engine e(EngineConfig{.seed = 11});
    const Universe& u = e.GetUniverse();
    const UtcSeconds times[] = {At(9, 25, 0), At(9, 31, 10), At(10, 15, 31), At(11, 29, 59), At(13, 0, 3),
                                At(14, 40, 0), At(15, 30, 0), At(16, 30, 0)};
    for (const UtcSeconds t : times) {
        e.SetTime(t);
        for (const BlockCase& c : kBlockCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string((t - At(0, 0)) / 60) + " min");
            const Block* b = BlockNamed(u, c.kind, c.name);
            ASSERT_NE(b, nullptr);
            const int ix = u.FindBlockIndex(b->id);
            Quote q;
            ASSERT_TRUE(e.GetQuote(std::uint32_t(ix), q));
            ASSERT_EQ(q.tradingDay, kDay);
            double w = 0, rise = 0;
            for (std::uint32_t idx : b->members) {
                Quote mq;
                ASSERT_TRUE(e.GetQuote(idx, mq));
                if (!mq.tickCount || mq.tradingDay != q.tradingDay) continue;
                const double weight = BlockMemberWeight(u.Merchs()[idx], mq.prevClose);
                w += weight;
                rise += weight * mq.ChangePercent();
            }
            if (!(w > 0)) {
                EXPECT_DOUBLE_EQ(q.Change(), 0.0);
                continue;
            }
            const double tick = u.Merchs()[size_t(ix)].TickSize(q.last);
            ASSERT_GT(q.tickCount, 0u);
            EXPECT_NEAR(q.last, q.prevClose * (1 + rise / w / 100), 0.5 * tick + 1e-9);
            EXPECT_NEAR(q.ChangePercent(), rise / w, 0.5 * tick / q.prevClose * 100 + 1e-9);
            // The chart's day so far ends where the quote stands; its minutes reach the day's high
            // and low and no further.
            const auto minutes = e.MinuteBars(u.Merchs()[size_t(ix)].Key());
            ASSERT_FALSE(minutes.empty());
            EXPECT_DOUBLE_EQ(minutes.back().close, q.last);
            double high = minutes[0].high, low = minutes[0].low;
            for (const Bar& bar : minutes) {
                EXPECT_LE(bar.low, std::min(bar.open, bar.close));
                EXPECT_GE(bar.high, std::max(bar.open, bar.close));
                high = std::max(high, bar.high);
                low = std::min(low, bar.low);
            }
            EXPECT_DOUBLE_EQ(q.high, high);
            EXPECT_DOUBLE_EQ(q.low, low);
            const Bar today = e.LastDayBars(u.Merchs()[size_t(ix)].Key(), 1).back();
            EXPECT_EQ(today.date, kDay);
            EXPECT_DOUBLE_EQ(today.close, q.last);
        }
    }
}

// The day seen live is the day kept: once the next day has begun, yesterday's bar of the index
// opens and closes where its quote did, with its volume, and today starts from there.
TEST(MarketsimBlockIndices, TheLiveDayBecomesTheDayBar) {
    Engine e(EngineConfig{.seed = 11});
    e.SetTime(At(16, 30));
    const Universe& u = e.GetUniverse();
    std::vector<std::pair<std::uint32_t, Quote>> closing;
    for (const BlockCase& c : kBlockCases) {
        const Block* b = BlockNamed(u, c.kind, c.name);
        ASSERT_NE(b, nullptr);
        Quote q;
        e.GetQuote(std::uint32_t(u.FindBlockIndex(b->id)), q);
        closing.emplace_back(std::uint32_t(u.FindBlockIndex(b->id)), q);
    }
    e.SetTime(At(10, 0, 0, 20261217));
    Engine fresh(EngineConfig{.seed = 11});
    fresh.SetTime(At(10, 0, 0, 20261217));
    for (const auto& [ix, q] : closing) {
        const MerchInfo& m = u.Merchs()[ix];
        SCOPED_TRACE(m.name);
        const auto bars = e.DayBars(m.Key(), kDay, kDay);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_DOUBLE_EQ(bars[0].close, q.last);
        EXPECT_DOUBLE_EQ(bars[0].open, q.open);
        // The kept bar's high and low are the members' extremes taken together: they hold the day's.
        EXPECT_GE(bars[0].high, q.high);
        EXPECT_LE(bars[0].low, q.low);
        EXPECT_EQ(bars[0].volume, q.volume);
        Quote now;
        e.GetQuote(ix, now);
        EXPECT_EQ(now.tradingDay, 20261217);
        EXPECT_DOUBLE_EQ(now.prevClose, q.last);
        // Whatever way the clock came: started there, the market is the same.
        Quote started;
        fresh.GetQuote(ix, started);
        EXPECT_EQ(started.prevClose, now.prevClose);
        EXPECT_EQ(started.last, now.last);
        EXPECT_EQ(started.open, now.open);
        EXPECT_EQ(started.high, now.high);
        EXPECT_EQ(started.low, now.low);
        EXPECT_EQ(started.volume, now.volume);
        EXPECT_EQ(started.tickCount, now.tickCount);
    }
}

// A member without a bar on a day (suspended: its imported day bars leave the day out, and start
// late) is left out of that day's weights; its imported bars count on the other days.
TEST(MarketsimBlockIndices, AMemberWithoutABarThatDayIsLeftOut) {
    constexpr Date kFirst = 20261102, kSuspended = 20261210;
    Engine plain(EngineConfig{.seed = 7});
    plain.SetTime(At(14, 0));
    const Universe& u = plain.GetUniverse();
    const Block* b = BlockNamed(u, BlockKind::Concept, "稀土永磁");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->members.size(), 2u);
    const MerchInfo& held = u.Merchs()[b->members[0]];
    const MerchInfo& other = u.Merchs()[b->members[1]];
    std::vector<Bar> imported;
    for (const Bar& bar : plain.DayBars(held.Key(), kFirst, kPrevDay))
        if (bar.date != kSuspended) imported.push_back(bar);
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "marketsim_block_suspended";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteDayBarCsv((dir / (std::to_string(held.market) + "_" + held.code + ".csv")).string(), imported));

    Engine user(EngineConfig{.seed = 7, .userDataDir = dir.string()});
    user.SetTime(At(14, 0));
    ASSERT_TRUE(user.LoadError().empty()) << user.LoadError();
    const MerchInfo& index = u.Merchs()[size_t(u.FindBlockIndex(b->id))];
    const double tick = index.TickSize(1000);
    const auto bars = user.DayBars(index.Key(), 0, kPrevDay);
    const auto members = MembersOf(user, *b, kPrevDay);
    ASSERT_EQ(members[0].bars.size(), imported.size());
    const auto alone = std::vector<BlockMemberDays>{members[1]};
    int checked = 0;
    for (size_t k = 1; k < bars.size(); ++k) {
        const Date d = bars[k].date;
        double change = 0, otherChange = 0;
        ASSERT_TRUE(WeightedChangeOn(members, d, change)) << d;
        ASSERT_TRUE(WeightedChangeOn(alone, d, otherChange)) << d;
        const bool held_in = d >= kFirst && d != kSuspended;
        if (!held_in) {
            EXPECT_DOUBLE_EQ(change, otherChange) << d;
        } else if (d >= 20261201) {
            EXPECT_NE(change, otherChange) << d;
        }
        ASSERT_NEAR(bars[k].close, bars[k - 1].close * (1 + change), 0.5 * tick + 1e-9) << d;
        checked += d >= kFirst;
    }
    EXPECT_GT(checked, 25);
    // Today both trade and both count.
    Quote q, a, c;
    ASSERT_TRUE(user.GetQuote(index.Key(), q) && user.GetQuote(held.Key(), a) && user.GetQuote(other.Key(), c));
    const double wa = BlockMemberWeight(held, a.prevClose), wc = BlockMemberWeight(other, c.prevClose);
    const double rise = (wa * a.ChangePercent() + wc * c.ChangePercent()) / (wa + wc);
    EXPECT_NEAR(q.last, q.prevClose * (1 + rise / 100), 0.5 * tick + 1e-9);
    EXPECT_DOUBLE_EQ(q.prevClose, bars.back().close);
}
