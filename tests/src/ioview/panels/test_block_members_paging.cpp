// The block member list: the block an index stands for, paged ten at a time, sorted by the
// server or locally, and the page answers it takes.
#include "block_report_support.h"

#include "ctrlpack/SkinManager.h"
#include "quotemodel/Market.h"

#include <tinyxml.h>

#include <algorithm>

using namespace bktest;

namespace {

// Works on the block configuration behind Config(). Tests that need a known number of members call
// TwentyFiveMemberBlock before making a view, which swaps the whole configuration for one block of
// one collection.
class BlockMembers : public BlockViewTest {
protected:
    const char* Folder() const override { return "blockmembers"; }

    // Block 3001 made to hold the first 25 Shanghai shares (its index keeps its id).
    CMerch* TwentyFiveMemberBlock()
    {
        // Read before the Reset below, which replaces the blocks, including the one found here.
        // The index itself is not replaced and can go into the new block.
        CMerch* pIndex = Config().FindBlock(3001)->m_blockInfo.m_pIndexMerch;
        CMarket* sh = center->GetMerchManager()->FindMarket(1);
        std::vector<std::unique_ptr<CBlockLikeMarket>> blocks;
        std::vector<std::unique_ptr<CBlockCollection>> collections;
        auto b = std::make_unique<CBlockLikeMarket>();
        b->m_blockInfo.m_iBlockId = 3001;
        b->m_blockInfo.m_iCollectionId = CBlockConfig::ECISector;
        b->m_blockInfo.m_StrBlockName = L"二十五";
        b->m_blockInfo.m_pIndexMerch = pIndex;
        for (int i = 0; i < 25 && i < int(sh->m_MerchsPtr.GetSize()); ++i)
            b->m_blockInfo.m_aSubMerchs.Add(sh->m_MerchsPtr[i]);
        auto c = std::make_unique<CBlockCollection>();
        c->m_iCollectionId = CBlockConfig::ECISector;
        c->m_StrName = L"行业板块";
        // The collection keeps a plain pointer, while blocks owns the object. The pointer has to
        // be taken before the move, which empties b but leaves the block at its address.
        c->m_aBlocks.push_back(b.get());
        blocks.push_back(std::move(b));
        collections.push_back(std::move(c));
        // Blocks and collections are handed over together, so the collection's pointers refer to
        // blocks that the same call passes on.
        Config().Reset(std::move(blocks), std::move(collections), -1);
        return pIndex;
    }
};

TEST_F(BlockMembers, WheelingPagesThroughABlockOfTwentyFive)
{
    CMerch* pIndex = TwentyFiveMemberBlock();
    ASSERT_NE(pIndex, nullptr);
    CTestVortel& v = MakeView<CTestVortel>(600, 400);
    v.OnVDataMerchChanged(pIndex->m_MerchInfo.m_iMarketId, pIndex->m_MerchInfo.m_StrMerchCode, pIndex);
    ASSERT_TRUE(v.GetPager().IsActive());
    EXPECT_EQ(v.GetPager().m_iMerchCount, 25);
    ASSERT_EQ(v.pages.size(), 1u) << "the change % sorts on the server";
    EXPECT_EQ(v.pages[0].block, 3001);
    EXPECT_TRUE(v.pages[0].desc);
    // With 25 rows the pages start at 0, 10 and 20, and the last holds 25 - 20 = 5. Scrolling past
    // either end keeps the page. Only the latest request is compared, so a step at an end may
    // repeat the request or send none.
    struct Step {
        bool up;
        int start, count;
    } steps[] = {{false, 10, 10}, {false, 20, 5}, {false, 20, 5}, {true, 10, 10}, {true, 0, 10}, {true, 0, 10}};
    EXPECT_EQ(v.pages[0].start, 0);
    EXPECT_EQ(v.pages[0].count, 10);
    for (const Step& s : steps) {
        v.GetPager().Scroll(s.up);
        EXPECT_EQ(v.pages.back().start, s.start);
        EXPECT_EQ(v.pages.back().count, s.count);
    }

    // Sorted by the code, the block is paged locally: no request, the rows in code order.
    const size_t asked = v.pages.size();
    v.GetPager().SetSortField(1, false);
    EXPECT_EQ(v.pages.size(), asked);
    std::vector<std::string> page = v.Codes();
    ASSERT_EQ(page.size(), 10u);
    EXPECT_TRUE(std::is_sorted(page.begin(), page.end()));
    // From the first page the starts are 10, 20 and again 20, so the third step shows that local
    // paging stops at the last page as well.
    for (int i = 0; i < 3; ++i)
        v.GetPager().Scroll(false);
    page = v.Codes();
    EXPECT_EQ(page.size(), 5u) << "rows 21 to 25";
    ASSERT_FALSE(v.realtime.empty());
    EXPECT_EQ(v.realtime.back(), page) << "the listed rows' prices are asked for";
    // One step back from start 20 gives rows 11 to 20, a full page again.
    v.GetPager().Scroll(true);
    EXPECT_EQ(v.Codes().size(), 10u);
}

TEST_F(BlockMembers, OnlyTheAnswerToTheLastPageRequestIsTaken)
{
    CMerch* pIndex = TwentyFiveMemberBlock();
    CTestVortel& v = MakeView<CTestVortel>(600, 400);
    v.OnVDataMerchChanged(pIndex->m_MerchInfo.m_iMarketId, pIndex->m_MerchInfo.m_StrMerchCode, pIndex);
    const int first = v.GetPager().m_iLastRequestId;
    v.GetPager().Scroll(false);
    const int second = v.GetPager().m_iLastRequestId;
    ASSERT_NE(first, second);
    CMarket* sh = center->GetMerchManager()->FindMarket(1);
    CMerchPtrArray a;
    for (int i = 0; i < 3; ++i)
        a.Add(sh->m_MerchsPtr[i]);
    // The order matters: the two answers to be refused come first, while the list is still empty.
    // After the right one has filled three rows, a refused answer would leave 3 and not 0.
    struct Case {
        int id;
        size_t rows;
    } cases[] = {{first, 0}, {second + 7, 0}, {second, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        v.OnVDataReportInBlockUpdate(c.id, 3001, EMRFRisePercent, TRUE, 10, 3, a);
        EXPECT_EQ(v.Codes().size(), c.rows);
    }
    EXPECT_EQ(v.GetGrid().GetSortAscending(), FALSE);
    EXPECT_EQ(v.GetGrid().GetSortColumn(), 4) << "the change % column";
    // A new merchandise starts over: the old block's answer is stale now.
    v.OnVDataMerchChanged(1, L"600000", Find(L"600000", 1));
    EXPECT_FALSE(v.GetPager().IsActive()) << "a share stands for no block";
    EXPECT_TRUE(v.Codes().empty());
    // This id filled three rows a moment ago; after the change of merchandise the same answer must
    // leave the list empty.
    v.OnVDataReportInBlockUpdate(second, 3001, EMRFRisePercent, TRUE, 10, 3, a);
    EXPECT_TRUE(v.Codes().empty());
}

TEST_F(BlockMembers, StepsAndTheLayoutElement)
{
    // This test uses block 3001 as the embedded market configures it, not the block of
    // twenty-five.
    CMerch* pIndex = Config().FindBlock(3001)->m_blockInfo.m_pIndexMerch;
    CTestVortel& v = MakeView<CTestVortel>(600, 400);
    TiXmlElement e("IoView");
    e.SetAttribute("IoViewType", "IoViewVortel");
    e.SetAttribute("MakretId", std::to_string(pIndex->m_MerchInfo.m_iMarketId).c_str());
    e.SetAttribute("MerchCode", U8(pIndex->m_MerchInfo.m_StrMerchCode).c_str());
    ASSERT_TRUE(v.FromXml(&e));
    EXPECT_EQ(v.GetPager().m_iBlockId, 3001);
    const std::string out = U8(v.ToXml());
    EXPECT_NE(out.find("MerchCode=\"" + U8(pIndex->m_MerchInfo.m_StrMerchCode) + "\""), std::string::npos) << out;
    // The output is expected to give the market as 0, although the element read in carried the
    // index's own market id; the code comes back as it was read.
    EXPECT_NE(out.find("MakretId=\"0\""), std::string::npos) << out;
    TiXmlElement foreign("IoView");
    foreign.SetAttribute("IoViewType", "IoViewBlockReport");
    EXPECT_FALSE(v.FromXml(&foreign));

    // Stepping is clamped at both ends of the listed rows.
    CMarket* sh = center->GetMerchManager()->FindMarket(1);
    CArray<CMerch*, CMerch*> a;
    for (int i = 0; i < 3; ++i)
        a.Add(sh->m_MerchsPtr[i]);
    v.SetRows(-1, 3001, a);
    // A second argument of 1 steps back and 0 steps forward. At the first and last row the same
    // merchandise comes back, so null is left to mean that the starting one is not listed.
    EXPECT_EQ(v.GetNextMerch(a[0], 1), a[0]);
    EXPECT_EQ(v.GetNextMerch(a[0], 0), a[1]);
    EXPECT_EQ(v.GetNextMerch(a[2], 0), a[2]);
    EXPECT_EQ(v.GetNextMerch(pIndex, 0), nullptr) << "not listed";
}

}  // namespace
