// Block figures pushed to the view that asked for them (reply 10023), after new deals of the
// blocks' members, until the view asks for other blocks or leaves.
#include "centerhub_test_util.h"

#include "plugquote/PluginComm.h"

#include <gtest/gtest.h>

#include <memory>

using namespace centerhub_test;

namespace {

class BlockView : public PluginView {
public:
    std::vector<const CMmiRespLogicBlock*> Pushes() const
    {
        std::vector<const CMmiRespLogicBlock*> out;
        for (const auto& r : replies)
            if (r->GetCommType() == EPCTRespLogicBlockPush)
                out.push_back(PluginCast<CMmiRespLogicBlock>(r.get()));
        return out;
    }
};

CMmiReqLogicBlock Blocks(std::initializer_list<int> ids)
{
    CMmiReqLogicBlock r;
    bool first = true;
    for (int id : ids) {
        if (first)
            r.m_iBlockId = id, first = false;
        else
            r.m_aBlockIds.Add(id);
    }
    return r;
}

}  // namespace

TEST(PluginBlockPush, FiguresFollowTheAskingViewUntilItLeaves)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    BlockView a, b;
    m->AddViewListner(&a);
    m->AddViewListner(&b);
    auto advance = [&](int seconds) {
        m->AdvanceMarketTime(seconds);
        Settle(m.p, [] { return false; }, 3);
    };

    const auto first = Blocks({2000, 3001, 424242});
    ASSERT_GE(m->RequestPluginDataFor(&first, &a), 0);
    Settle(m.p, [&] { return !a.replies.empty(); });
    ASSERT_FALSE(a.replies.empty());
    EXPECT_EQ(a.replies.front()->GetCommType(), EPCTRespLogicBlock);
    EXPECT_TRUE(a.Pushes().empty());  // nothing before new deals

    advance(120);
    auto pushes = a.Pushes();
    ASSERT_FALSE(pushes.empty());
    const CMmiRespLogicBlock* p = pushes.back();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->m_iErrorCode, EPENone);
    ASSERT_EQ(p->m_aLogicBlocks.GetSize(), 2);  // the unknown block left out
    EXPECT_EQ(p->m_aLogicBlocks[0].m_iBlockId, 2000);
    EXPECT_EQ(p->m_aLogicBlocks[1].m_iBlockId, 3001);
    EXPECT_GT(p->m_aLogicBlocks[0].m_iTradedCount, 0);
    EXPECT_GT(p->m_aLogicBlocks[0].m_fAmount, 0.f);
    // The view that did not ask gets none (the shared reply aside).
    for (const auto& r : b.replies)
        EXPECT_NE(r->GetCommType(), EPCTRespLogicBlockPush);

    // A later ask replaces the blocks followed.
    const auto second = Blocks({3001});
    ASSERT_GE(m->RequestPluginDataFor(&second, &a), 0);
    Settle(m.p, [] { return false; }, 3);
    a.replies.clear();
    advance(120);
    pushes = a.Pushes();
    ASSERT_FALSE(pushes.empty());
    for (const auto* q : pushes) {
        ASSERT_EQ(q->m_aLogicBlocks.GetSize(), 1);
        EXPECT_EQ(q->m_aLogicBlocks[0].m_iBlockId, 3001);
    }

    // A view that leaves gets nothing more.
    m->DelViewListner(&a);
    a.replies.clear();
    advance(120);
    EXPECT_TRUE(a.replies.empty());

    // A request without a view follows nothing.
    m->AddViewListner(&a);
    ASSERT_GE(m->RequestPluginData(&first), 0);
    Settle(m.p, [] { return false; }, 3);
    a.replies.clear();
    advance(120);
    EXPECT_TRUE(a.Pushes().empty());
    m->DelViewListner(&a);
    m->DelViewListner(&b);
}
