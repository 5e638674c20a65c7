// The block indices: one index merchandise per sector, concept and region block, none for a
// market class, each under its own code and carrying its block's id.
#include "marketsim_test_util.h"

#include <set>

using namespace marketsim;
using namespace mstest;

TEST(MarketsimBlockIndices, EverySectorConceptAndRegionBlockHasItsOwnIndex) {
    const Universe u = Universe::Embedded();
    std::set<std::string> codes;
    int perKind[4] = {};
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

// The index moves with its members: over a year its daily changes go the way of the members'
// average change on most days.
TEST(MarketsimBlockIndices, AnIndexRisesOnTheDaysItsMembersRise) {
    Engine e(EngineConfig{.seed = 7});
    e.SetTime(At(14, 0));
    const Universe& u = e.GetUniverse();
    int blocks = 0;
    for (const Block& b : u.Blocks()) {
        if (b.kind != BlockKind::Sector || b.members.size() < 4) continue;
        SCOPED_TRACE(b.name);
        const MerchInfo& index = u.Merchs()[size_t(u.FindBlockIndex(b.id))];
        const auto bars = e.LastDayBars(index.Key(), 250);
        ASSERT_GT(bars.size(), 200u);
        std::vector<std::vector<Bar>> members;
        for (std::uint32_t m : b.members) members.push_back(e.LastDayBars(u.Merchs()[m].Key(), 250));
        int same = 0, days = 0;
        for (size_t k = 1; k < bars.size(); ++k) {
            double avg = 0;
            int n = 0;
            for (const auto& mb : members) {
                for (size_t j = 1; j < mb.size(); ++j)
                    if (mb[j].date == bars[k].date) {
                        avg += std::log(mb[j].close / mb[j - 1].close);
                        ++n;
                    }
            }
            if (n == 0 || std::fabs(avg) < 1e-9) continue;
            const double own = std::log(bars[k].close / bars[k - 1].close);
            ++days;
            same += (own > 0) == (avg > 0);
        }
        ASSERT_GT(days, 150);
        EXPECT_GT(double(same) / days, 0.7) << same << " of " << days;
        if (++blocks == 3) break;
    }
    EXPECT_EQ(blocks, 3);
}
