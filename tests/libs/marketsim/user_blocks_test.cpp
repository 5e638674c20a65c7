#include "marketsim_test_util.h"

#include <marketsim/universe.h>
#include <marketsim/user_blocks.h>

#include <algorithm>
#include <set>

using namespace marketsim;

namespace {

const Universe& U()
{
    static const Universe u = Universe::Embedded();
    return u;
}

const char kDefault[] = "自选股";

UserBlockRequest Req(UserBlockOp op, std::string block, std::string newName = {}, std::vector<MerchKey> merchs = {})
{
    UserBlockRequest r;
    r.op = op;
    r.user = "alice";
    r.block = std::move(block);
    r.newName = std::move(newName);
    r.merchs = std::move(merchs);
    return r;
}

UserBlockVerdict Ask(UserBlockDesk& desk, const UserBlockRequest& r)
{
    UserBlockVerdict got = UserBlockVerdict::UnknownBlock;
    int answers = 0;
    desk.Submit(r, [&](UserBlockVerdict v) {
        got = v;
        ++answers;
    });
    EXPECT_EQ(answers, 1);
    return got;
}

}  // namespace

// Each request against a desk where alice has the default block holding 600000 and a block
// "观察"; the verdict and whether the desk's blocks changed.
TEST(MarketsimUserBlocks, VerdictsOfTheFiveRequests)
{
    const MerchKey a(1, "600000"), b(1001, "000001"), unknown(1, "999999");
    struct Row {
        const char* what;
        UserBlockRequest request;
        UserBlockVerdict verdict;
    };
    const Row rows[] = {
        {"new block", Req(UserBlockOp::AddBlock, "短线"), UserBlockVerdict::Agreed},
        {"new block, empty name", Req(UserBlockOp::AddBlock, ""), UserBlockVerdict::EmptyName},
        {"new block, taken name", Req(UserBlockOp::AddBlock, "观察"), UserBlockVerdict::DuplicateName},
        {"new block, name in other case is another name", Req(UserBlockOp::AddBlock, "ab"), UserBlockVerdict::Agreed},
        {"rename", Req(UserBlockOp::RenameBlock, "观察", "重点"), UserBlockVerdict::Agreed},
        {"rename to itself", Req(UserBlockOp::RenameBlock, "观察", "观察"), UserBlockVerdict::Agreed},
        {"rename to a taken name", Req(UserBlockOp::RenameBlock, "观察", kDefault), UserBlockVerdict::DuplicateName},
        {"rename to empty", Req(UserBlockOp::RenameBlock, "观察", ""), UserBlockVerdict::EmptyName},
        {"rename an unknown block", Req(UserBlockOp::RenameBlock, "无此板块", "新"), UserBlockVerdict::UnknownBlock},
        {"delete", Req(UserBlockOp::DeleteBlock, "观察"), UserBlockVerdict::Agreed},
        {"delete the default block", Req(UserBlockOp::DeleteBlock, kDefault), UserBlockVerdict::DefaultBlock},
        {"delete an unknown block", Req(UserBlockOp::DeleteBlock, "无此板块"), UserBlockVerdict::UnknownBlock},
        {"add merchandise", Req(UserBlockOp::AddMerchs, kDefault, {}, {b}), UserBlockVerdict::Agreed},
        {"add one already there", Req(UserBlockOp::AddMerchs, kDefault, {}, {b, a}), UserBlockVerdict::DuplicateMerch},
        {"add the same twice", Req(UserBlockOp::AddMerchs, "观察", {}, {b, b}), UserBlockVerdict::DuplicateMerch},
        {"add an unknown code", Req(UserBlockOp::AddMerchs, kDefault, {}, {b, unknown}), UserBlockVerdict::UnknownMerch},
        {"add nothing", Req(UserBlockOp::AddMerchs, kDefault), UserBlockVerdict::UnknownMerch},
        {"add to an unknown block", Req(UserBlockOp::AddMerchs, "无此板块", {}, {b}), UserBlockVerdict::UnknownBlock},
        {"remove merchandise", Req(UserBlockOp::DelMerchs, kDefault, {}, {a}), UserBlockVerdict::Agreed},
        {"remove one not there", Req(UserBlockOp::DelMerchs, kDefault, {}, {a, b}), UserBlockVerdict::UnknownMerch},
        {"remove from an unknown block", Req(UserBlockOp::DelMerchs, "无此板块", {}, {a}), UserBlockVerdict::UnknownBlock},
    };
    for (const Row& r : rows) {
        UserBlockDesk desk(&U(), kDefault);
        desk.Mirror("alice", {ServerBlock{kDefault, -1, {a}}, ServerBlock{"观察", -1, {}}, ServerBlock{"AB", -1, {}}});
        const auto before = desk.Blocks("alice");
        EXPECT_EQ(Ask(desk, r.request), r.verdict) << r.what;
        const auto after = desk.Blocks("alice");
        const bool changed = after.size() != before.size() ||
                             !std::equal(before.begin(), before.end(), after.begin(), [](const auto& x, const auto& y) {
                                 return x.name == y.name && x.id == y.id && x.merchs == y.merchs;
                             });
        const bool noop = r.request.op == UserBlockOp::RenameBlock && r.request.block == r.request.newName;
        EXPECT_EQ(changed, r.verdict == UserBlockVerdict::Agreed && !noop) << r.what;
    }
}

TEST(MarketsimUserBlocks, ServerIdsAndUsersApart)
{
    UserBlockDesk desk(&U(), kDefault);
    // A user the desk has not met has the default block alone.
    auto bob = desk.Blocks("bob");
    ASSERT_EQ(bob.size(), 1u);
    EXPECT_EQ(bob[0].name, kDefault);
    EXPECT_GE(bob[0].id, 0);

    desk.Mirror("alice", {ServerBlock{"观察", 40, {}}, ServerBlock{"短线", -1, {}}});
    ASSERT_EQ(Ask(desk, Req(UserBlockOp::AddBlock, "新的")), UserBlockVerdict::Agreed);
    const auto blocks = desk.Blocks("alice");
    ASSERT_EQ(blocks.size(), 4u);  // the default block comes first when the copy lacks it
    EXPECT_EQ(blocks[0].name, kDefault);
    EXPECT_EQ(blocks[1].id, 40);   // the client's id stays
    std::set<std::int32_t> ids;
    for (const auto& b : blocks)
        ids.insert(b.id);
    EXPECT_EQ(ids.size(), blocks.size());  // ids never repeat
    EXPECT_GT(blocks[3].id, 40);
    // A rename keeps the id; a mirror without an id keeps the one the desk gave.
    const std::int32_t id = blocks[2].id;
    ASSERT_EQ(Ask(desk, Req(UserBlockOp::RenameBlock, "短线", "长线")), UserBlockVerdict::Agreed);
    EXPECT_EQ(desk.Blocks("alice")[2].id, id);
    desk.Mirror("alice", {ServerBlock{"长线", -1, {}}});
    EXPECT_EQ(desk.Blocks("alice")[1].id, id);
    EXPECT_EQ(desk.Blocks("bob").size(), 1u);
}

// Held answers wait, are judged when let go (in order, against the state then) and answer once.
TEST(MarketsimUserBlocks, HeldAnswers)
{
    UserBlockDesk desk(&U(), kDefault);
    desk.HoldAnswers(true);
    std::vector<std::pair<int, UserBlockVerdict>> got;
    desk.Submit(Req(UserBlockOp::AddBlock, "观察"), [&](UserBlockVerdict v) { got.emplace_back(1, v); });
    desk.Submit(Req(UserBlockOp::AddBlock, "观察"), [&](UserBlockVerdict v) { got.emplace_back(2, v); });
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(desk.HeldCount(), 2u);
    EXPECT_EQ(desk.Blocks("alice").size(), 1u);  // nothing applied yet
    EXPECT_EQ(desk.ReleaseAnswers(), 2u);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(1, UserBlockVerdict::Agreed));
    EXPECT_EQ(got[1], std::make_pair(2, UserBlockVerdict::DuplicateName));
    EXPECT_EQ(desk.ReleaseAnswers(), 0u);
    EXPECT_EQ(got.size(), 2u);
    // Still holding: the next waits as well; no longer holding: answered at once.
    desk.Submit(Req(UserBlockOp::DeleteBlock, "观察"), [&](UserBlockVerdict v) { got.emplace_back(3, v); });
    EXPECT_EQ(got.size(), 2u);
    desk.HoldAnswers(false);
    desk.Submit(Req(UserBlockOp::AddBlock, "短线"), [&](UserBlockVerdict v) { got.emplace_back(4, v); });
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].first, 4);
    desk.ReleaseAnswers();
    EXPECT_EQ(got.back(), std::make_pair(3, UserBlockVerdict::Agreed));
}

// A server's desk keeps to its limits: a copy or request beyond them is refused and changes
// nothing; only merchandise of the universe is kept, once a block; ids from a copy never push
// the desk's own ids past their range; users without a link make room and are forgotten.
TEST(MarketsimUserBlocks, LimitsOfAServersDesk)
{
    const MerchKey a(1, "600000"), b(1001, "000001"), unknown(1, "999999");
    UserBlockLimits limits;
    limits.maxUsers = 2;
    limits.maxBlocksPerUser = 3;
    limits.maxMerchsPerUser = 3;
    limits.maxMerchsTotal = 4;
    limits.maxNameBytes = 12;
    UserBlockDesk desk(&U(), kDefault);
    desk.SetLimits(limits);
    desk.Attach("alice");

    // Unknown codes and repeats are left out; an id at the top of the range is not kept.
    ASSERT_TRUE(desk.Mirror("alice", {ServerBlock{kDefault, -1, {a, unknown, a, b}}, ServerBlock{"观察", INT32_MAX, {}}}));
    auto blocks = desk.Blocks("alice");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].merchs, (std::vector<MerchKey>{a, b}));
    EXPECT_GT(blocks[1].id, 0);
    EXPECT_LT(blocks[1].id, 1 << 30);
    EXPECT_EQ(desk.MerchCount(), 2u);

    const struct {
        const char* what;
        std::vector<ServerBlock> copy;
    } refusedCopies[] = {
        {"four blocks", {ServerBlock{kDefault, -1, {}}, ServerBlock{"1", -1, {}}, ServerBlock{"2", -1, {}}, ServerBlock{"3", -1, {}}}},
        {"four members", {ServerBlock{kDefault, -1, {a, b}}, ServerBlock{"观察", -1, {MerchKey(1, "600004"), MerchKey(1, "600009")}}}},
        {"a long name", {ServerBlock{kDefault, -1, {}}, ServerBlock{"名字太长的板块", -1, {}}}},
    };
    for (const auto& c : refusedCopies) {
        EXPECT_FALSE(desk.Mirror("alice", c.copy)) << c.what;
        EXPECT_EQ(desk.Blocks("alice")[0].merchs, (std::vector<MerchKey>{a, b})) << c.what;
    }
    EXPECT_EQ(Ask(desk, Req(UserBlockOp::AddBlock, "名字太长的板块")), UserBlockVerdict::OverLimit);
    EXPECT_EQ(Ask(desk, Req(UserBlockOp::AddBlock, "短线")), UserBlockVerdict::Agreed);
    EXPECT_EQ(Ask(desk, Req(UserBlockOp::AddBlock, "长线")), UserBlockVerdict::OverLimit);  // a fourth block
    EXPECT_EQ(Ask(desk, Req(UserBlockOp::AddMerchs, "短线", {}, {MerchKey(1, "600004")})), UserBlockVerdict::Agreed);
    EXPECT_EQ(Ask(desk, Req(UserBlockOp::AddMerchs, "短线", {}, {MerchKey(1, "600009")})), UserBlockVerdict::OverLimit);

    // Over every user: bob may take one member more; the desk holds two users at most.
    desk.Attach("bob");
    EXPECT_TRUE(desk.Mirror("bob", {ServerBlock{kDefault, -1, {a}}}));
    EXPECT_FALSE(desk.Mirror("bob", {ServerBlock{kDefault, -1, {a, b}}}));
    EXPECT_EQ(desk.MerchCount(), 4u);
    EXPECT_FALSE(desk.Mirror("carol", {ServerBlock{kDefault, -1, {}}})) << "both users have links";
    EXPECT_EQ(desk.UserCount(), 2u);
    // bob's link ends: carol takes his place, and what he held is free again.
    desk.Detach("bob", 100);
    desk.Attach("carol");
    EXPECT_TRUE(desk.Mirror("carol", {ServerBlock{kDefault, -1, {}}}));
    EXPECT_EQ(desk.UserCount(), 2u);
    EXPECT_EQ(desk.MerchCount(), 3u);
    // A user without a link is forgotten once idle long enough.
    desk.Detach("alice", 200);
    desk.Detach("carol", 210);
    EXPECT_EQ(desk.DropIdle(250, 60), 0u);
    EXPECT_EQ(desk.DropIdle(265, 60), 1u);
    EXPECT_EQ(desk.Blocks("carol").size(), 1u);
    EXPECT_EQ(desk.MerchCount(), 0u);
}
