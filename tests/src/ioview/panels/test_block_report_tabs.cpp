// The sector list's tab strip and the order a server sort answer gives the rows: the block
// configuration is made by hand, so each rule of the strip shows on its own.
#include "block_report_support.h"

#include <tinyxml.h>

using namespace bktest;

namespace {

// Describes a collection by just the things the tab rules look at: its id, its name and the type
// of its first block.
struct T_FakeCollection {
    int id;
    const wchar_t* name;
    int firstType;  // the first block's type; -1: no block at all
};

// A configuration of the given collections, each with two blocks (ids id*100+1, id*100+2).
void ResetConfig(const std::vector<T_FakeCollection>& aCollections, int iMarketClassId = CBlockConfig::ECIMarketClass)
{
    std::vector<std::unique_ptr<CBlockLikeMarket>> blocks;
    std::vector<std::unique_ptr<CBlockCollection>> collections;
    for (const T_FakeCollection& c : aCollections) {
        auto col = std::make_unique<CBlockCollection>();
        col->m_iCollectionId = c.id;
        col->m_StrName = c.name;
        // The mark follows the id passed in, so a caller can make another collection the market
        // class; by default it is ECIMarketClass.
        col->m_bMarketClass = c.id == iMarketClassId;
        // A firstType of -1 fails the loop condition at once and leaves the collection empty. The
        // second block has type 0, so a collection dropped for a block's type is dropped for its
        // first one. Id 3 gives blocks 301 and 302.
        for (int k = 1; c.firstType >= 0 && k <= 2; ++k) {
            auto b = std::make_unique<CBlockLikeMarket>();
            b->m_blockInfo.m_iBlockId = c.id * 100 + k;
            b->m_blockInfo.m_iType = k == 1 ? c.firstType : 0;
            b->m_blockInfo.m_iCollectionId = c.id;
            b->m_blockInfo.m_StrBlockName.Format(L"B%d", c.id * 100 + k);
            col->m_aBlocks.push_back(b.get());
            blocks.push_back(std::move(b));
        }
        collections.push_back(std::move(col));
    }
    // Replaces the whole configuration, so nothing of one case is left for the next.
    CBlockConfig::Instance()->Reset(std::move(blocks), std::move(collections), -1);
}

// Gives just the ids, in strip order, as the int vector the cases compare with. BuildTabList is
// called on the class, so no view or window is needed.
std::vector<int> TabIds()
{
    CArray<CIoViewBlockReport::T_BlockReportTab, const CIoViewBlockReport::T_BlockReportTab&> aTabs;
    CIoViewBlockReport::BuildTabList(*CBlockConfig::Instance(), aTabs);
    std::vector<int> v;
    for (int i = 0; i < int(aTabs.GetSize()); ++i)
        v.push_back(int(aTabs[i].m_iCollectionId));
    return v;
}

class BlockReportTabs : public ::testing::Test {
protected:
    // The configuration is a singleton; deleting it keeps the hand-made collections out of later
    // tests.
    void TearDown() override { CBlockConfig::DeleteInstance(); }
};

TEST_F(BlockReportTabs, WhichCollectionsBecomeTabsAndInWhatOrder)
{
    // Collection 7 shows that types other than 10001 matter too: with first type 0 it becomes a
    // tab, with type 3 it is left out, though that case's text speaks only of 10001 and 10000.
    struct Case {
        const char* what;
        std::vector<T_FakeCollection> collections;
        std::vector<int> tabs;
    } cases[] = {
        {"the market classes, a user collection named 自定义 and collection 88 are left out",
         {{2, L"市场分类", 1}, {3, L"行业", 0}, {6, L"自定义", 0}, {88, L"其它", 0}, {7, L"地区", 0}},
         {3, 7}},
        {"a collection whose first block is of type 10001 is left out, 10000 is kept",
         {{3, L"行业", 10001}, {5, L"概念", 10000}, {7, L"地区", 3}},
         {5}},
        {"an empty collection is left out", {{3, L"行业", -1}, {5, L"概念", 0}}, {5}},
        {"5 right after 4 swaps with it", {{3, L"行业", 0}, {4, L"风格", 0}, {5, L"概念", 0}}, {3, 5, 4}},
        {"5 not right after 4 stays", {{4, L"风格", 0}, {3, L"行业", 0}, {5, L"概念", 0}}, {4, 3, 5}},
        {"4 after 5 stays", {{5, L"概念", 0}, {4, L"风格", 0}}, {5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetConfig(c.collections);
        EXPECT_EQ(TabIds(), c.tabs);
    }
}

TEST_F(BlockReportTabs, ASortAnswerOrdersTheTabsBlocksAndKeepsTheRestAtTheEnd)
{
    // In each case rows holds the same ids as tab, once each: the answer may change their order
    // but neither add nor remove a block. With {303} for the tab 301 to 304, 303 moves to the
    // front and 301, 302, 304 follow.
    struct Case {
        const char* what;
        std::vector<int32_t> reply;
        std::vector<long> tab;
        std::vector<long> rows;
    } cases[] = {
        {"the answer's order", {303, 301, 302}, {301, 302, 303}, {303, 301, 302}},
        {"ids the tab does not hold are dropped", {999, 302, 777, 301}, {301, 302}, {302, 301}},
        {"tab blocks missing from the answer follow in tab order", {303}, {301, 302, 303, 304}, {303, 301, 302, 304}},
        {"an id twice counts once", {302, 302, 301}, {301, 302}, {302, 301}},
        {"an answer of strangers leaves the tab's order", {900, 901}, {301, 302}, {301, 302}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArray<int32_t, int32_t> aReply;
        for (int32_t id : c.reply)
            aReply.Add(id);
        CArray<long, long> aTab, aOut;
        for (long id : c.tab)
            aTab.Add(id);
        CIoViewBlockReport::MergeSortReply(aReply, aTab, aOut);
        // Copied into a std::vector, which gtest can compare and print element by element.
        EXPECT_EQ(std::vector<long>(aOut.GetData(), aOut.GetData() + aOut.GetSize()), c.rows);
    }
}

}  // namespace
