// Information mines: the same items for the same merchandise and day whatever the engine, listed
// newest first within their bounds, published only once the clock has reached them, and found
// again by id with their content.
#include "marketsim_test_util.h"

#include <marketsim/land_mines.h>

#include <set>

using namespace marketsim;
using namespace mstest;

namespace {

// The engine is built on the first call and never deleted, so the returned reference stays valid
// for every test in the file. Its clock is never set here: each lookup is handed its own `now`.
const Universe& MineUniverse() {
    static Engine* e = new Engine(EngineConfig{.seed = 7});
    return e->GetUniverse();
}

}  // namespace

TEST(LandMines, ListsStayWithinTheirBoundsNewestFirst) {
    const Universe& u = MineUniverse();
    // `before` and `now` both cap the list, and the earlier one decides. With `now` at 14:40 on
    // 20261216, a bound of 20261218 leaves the clock in charge, while a bound of 20261201 cuts the
    // list off first.
    const struct Case {
        MerchKey key;
        UtcSeconds before, now;
        size_t count;
    } cases[] = {
        {{1, "600000"}, At(0, 0, 0, 20261218), At(14, 40), 200},
        {{1, "600000"}, At(0, 0, 0, 20261201), At(14, 40), 200},  // an earlier bound than the clock
        {{1001, "000001"}, At(0, 0, 0, 20261218), At(9, 0), 30},
        {{2002, "00700"}, At(0, 0, 0, 20261218), At(16, 0), 200},
        {{3, "510050"}, At(0, 0, 0, 20261218), At(14, 40), 5},
    };
    for (const Case& c : cases) {
        const std::vector<LandMine> mines = LandMinesBefore(u, c.key, c.before, c.now, c.count);
        ASSERT_FALSE(mines.empty()) << c.key.code;
        EXPECT_LE(mines.size(), c.count) << c.key.code;
        // For the large counts only the upper limit is checked, since a history may hold fewer
        // than 200 items; a small count must be filled exactly.
        if (c.count <= 30) {
            EXPECT_EQ(mines.size(), c.count) << c.key.code << ": three years hold more than that";
        }
        std::set<std::uint32_t> ids;
        const int i = u.Find(c.key);
        const std::string& name = u.Merchs()[size_t(i)].name;
        for (size_t k = 0; k < mines.size(); ++k) {
            const LandMine& m = mines[k];
            // The bound is exclusive and the clock inclusive: an item timed exactly at `now` is
            // already out, one timed exactly at `before` is not listed.
            EXPECT_LT(m.time, c.before) << c.key.code;
            EXPECT_LE(m.time, c.now) << c.key.code;
            // Equal times are allowed between neighbours, so the order is non-increasing rather
            // than strict.
            if (k > 0) {
                EXPECT_LE(m.time, mines[k - 1].time) << c.key.code << " newest first";
            }
            EXPECT_NE(m.id, 0u);
            EXPECT_TRUE(ids.insert(m.id).second) << "ids are unique: " << m.id;
            EXPECT_NE(m.title.find(name), std::string::npos) << m.title;
            EXPECT_EQ(m.size, m.content.size());
            EXPECT_GT(m.size, 0u);
        }
        // Another engine's universe publishes the very same items.
        const Engine other(EngineConfig{.seed = 99});
        const std::vector<LandMine> again = LandMinesBefore(other.GetUniverse(), c.key, c.before, c.now, c.count);
        ASSERT_EQ(again.size(), mines.size());
        for (size_t k = 0; k < mines.size(); ++k) {
            EXPECT_EQ(again[k].id, mines[k].id);
            EXPECT_EQ(again[k].time, mines[k].time);
            EXPECT_EQ(again[k].content, mines[k].content);
        }
    }
}

TEST(LandMines, ItemsAppearAsTheClockReachesThem) {
    const Universe& u = MineUniverse();
    const MerchKey key{1, "600000"};
    const UtcSeconds bound = At(0, 0, 0, 20261218);
    const UtcSeconds then = At(8, 0, 0, 20261210);
    const std::vector<LandMine> earlier = LandMinesBefore(u, key, bound, then, 100);
    const std::vector<LandMine> later = LandMinesBefore(u, key, bound, At(23, 0, 0, 20261217), 100);
    ASSERT_EQ(earlier.size(), 100u);
    ASSERT_EQ(later.size(), 100u);
    // As the list runs newest first, the items published after `then` form its head, and their
    // count is the offset between the two lists.
    size_t added = 0;
    while (added < later.size() && later[added].time > then)
        ++added;
    ASSERT_GT(added, 0u) << "a week brings new items";
    // What was out then is still out, unchanged, behind the new ones.
    for (size_t k = 0; k < later.size(); ++k) {
        if (k < added) {
            EXPECT_GT(later[k].time, At(8, 0, 0, 20261210));
        } else {
            // If 7 items were added, later[7] must equal earlier[0] and later[99] earlier[92]. The
            // 7 oldest of the earlier list have dropped off the end, because both calls stop at
            // 100.
            EXPECT_EQ(later[k].id, earlier[k - added].id);
            EXPECT_EQ(later[k].title, earlier[k - added].title);
        }
    }
}

TEST(LandMines, AMineIsFoundByItsIdOnceItIsOut) {
    const Universe& u = MineUniverse();
    const MerchKey key{1, "600000"};
    const UtcSeconds now = At(14, 40);
    const std::vector<LandMine> mines = LandMinesBefore(u, key, At(0, 0, 0, 20261218), now, 50);
    // Three items are the least for which the front, middle and back picked below are different
    // ones (indices 0, 1 and 2).
    ASSERT_GE(mines.size(), 3u);
    for (const LandMine& m : {mines.front(), mines[mines.size() / 2], mines.back()}) {
        LandMine found;
        ASSERT_TRUE(LandMineById(u, key, m.id, now, found)) << m.id;
        EXPECT_EQ(found.time, m.time);
        EXPECT_EQ(found.title, m.title);
        EXPECT_EQ(found.content, m.content);
        EXPECT_FALSE(LandMineById(u, key, m.id, m.time - 1, found)) << "not out before its time";
        // Another merchandise may have an item under the same id, so a hit alone is no failure;
        // only a hit with the same title is. `found` is read only after a successful lookup.
        EXPECT_FALSE(LandMineById(u, MerchKey{1, "600004"}, m.id, now, found) && found.title == m.title)
            << "the id names the mine of its merchandise only";
    }
    LandMine none;
    // Zero can never match, as listed ids are nonzero; the last probe lies far from an id known to
    // exist.
    for (std::uint32_t id : {0u, 1u, 99999u, mines.front().id + 1000000u})
        EXPECT_FALSE(LandMineById(u, key, id, now, none)) << id;
}

TEST(LandMines, OnlyStocksAndFundsCarryMines) {
    const Universe& u = MineUniverse();
    const struct Case {
        MerchKey key;
        bool has;
    } cases[] = {
        {{1, "600000"}, true}, {{3, "510050"}, true},  {{2002, "00700"}, true}, {{0, "000001"}, false},
        {{4000, "IF888"}, false}, {{9, "10009004"}, false}, {{1, "999999"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasLandMines(u, c.key), c.has) << c.key.code;
        // The list must agree with HasLandMines: empty exactly where that returns false.
        EXPECT_EQ(!LandMinesBefore(u, c.key, At(0, 0, 0, 20261218), At(14, 40), 10).empty(), c.has) << c.key.code;
    }
}
