// The second program's block list restored from a page asks for its indexes' prices on its own
// reload message; the first program's asks for none. Both positions of the program switch.
#include "ioview/panels/block_report_support.h"
#include "line5/Line5Program.h"
#include "quotemodel/MmiComm.h"

#include <tinyxml.h>

namespace {

namespace pt = platform::test;

const char* ProgramName(bool bLine5) { return bLine5 ? "krvnmain" : "vexa"; }

// A block list that records the realtime-price requests it makes.
class L5PricedBlockReport : public bktest::CTestBlockReport {
public:
    std::vector<std::vector<CMerch*>> prices;

protected:
    DWORD SendPriceRequest(CMmiCommBase& Req) override
    {
        auto* p = dynamic_cast<CMmiReqRealtimePrice*>(&Req);
        if (!p)
            return 0;
        CArray<CMerchKey, const CMerchKey&> aKeys;
        p->GetAllMerchKeys(aKeys);
        std::vector<CMerch*> v;
        for (int i = 0; i < int(aKeys.GetSize()); ++i)
            v.push_back(m_pAbsCenterManager->GetMerchManager()->FindMerch(aKeys[i].m_StrMerchCode, aKeys[i].m_iMarketId));
        prices.push_back(v);
        return 1;
    }
};

class Line5BlockReportView : public bktest::BlockViewTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        SetLine5Program(GetParam());
        bktest::BlockViewTest::SetUp();
    }
    void TearDown() override
    {
        bktest::BlockViewTest::TearDown();
        SetLine5Program(false);
    }
    const char* Folder() const override { return GetParam() ? "l5blocks5" : "l5blocks4"; }
};

TEST_P(Line5BlockReportView, ARestoredListAsksForItsIndexesPrices)
{
    const bool bLine5 = GetParam();
    auto& v = MakeView<L5PricedBlockReport>(900, 700);
    v.prices.clear();
    TiXmlElement in("IoView");
    in.SetAttribute("IoViewType", "IoViewBlockReport");
    in.SetAttribute("CURCLASSID", "5");
    ASSERT_TRUE(v.FromXml(&in));
    pt::Pump();
    if (!bLine5) {
        EXPECT_TRUE(v.prices.empty());
        return;
    }
    // Every tab's blocks with an index, the first block's index first.
    std::vector<CMerch*> want;
    for (int t = 0; t < int(v.GetTabs().GetSize()); ++t)
        for (int i = 0; i < int(v.GetTabs()[t].m_aBlockIds.GetSize()); ++i)
            if (CBlockLikeMarket* b = Config().FindBlock(int(v.GetTabs()[t].m_aBlockIds[i])); b && b->m_blockInfo.m_pIndexMerch)
                want.push_back(b->m_blockInfo.m_pIndexMerch);
    ASSERT_FALSE(want.empty());
    ASSERT_FALSE(v.prices.empty());
    EXPECT_EQ(v.prices.back(), want);
    // Loading the tab asked for the figures in row order and for the tab's indexes.
    const bktest::T_BkSent* f = v.Last("figures");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(int(f->ids.size()), int(v.GetRows().GetSize()));
    for (size_t i = 0; i < f->ids.size(); ++i)
        EXPECT_EQ(f->ids[i], v.GetRows()[INT_PTR(i)]);
    EXPECT_GE(v.prices.size(), 2u);
}

// Another block-class tab: line 5 sorts its blocks again by the column sorted before (the
// column of the same kind in the new class's own set).
TEST_P(Line5BlockReportView, ATabSwitchKeepsTheSortColumnInLine5)
{
    const bool bLine5 = GetParam();
    auto& v = MakeReport();
    // The grid column of the block id in the columns the view shows now.
    auto idColumn = [&v]() {
        for (int c = 0; c < v.GetGrid().GetColumnCount(); ++c)
            if (v.HeaderOfColumn(c) == CBlockDataPseudo::EHId)
                return c;
        return -1;
    };
    const int id = idColumn();
    ASSERT_GT(id, 1);
    CCellID byId(0, id);
    v.OnFixedRowClickCB(byId);
    ASSERT_EQ(v.GetSortColumn(), id);
    v.GetTabWnd().SetCurtab(2, FALSE);
    // Line 5's tabs are the block tree's top blocks.
    EXPECT_EQ(v.GetCurCollectionId(),
              bLine5 ? CBlockConfig::TopBlockIdOf(CBlockConfig::ECIRegion) : int(CBlockConfig::ECIRegion));
    EXPECT_EQ(v.GetSortColumn(), bLine5 ? idColumn() : -1);
    EXPECT_GT(idColumn(), 1);
    if (bLine5)
        for (int r = 2; r < v.GetGrid().GetRowCount(); ++r)
            EXPECT_GT(v.GetRowBlockId(r - 1), v.GetRowBlockId(r)) << r;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Line5BlockReportView, ::testing::Bool(),
                         [](const auto& info) { return std::string(ProgramName(info.param)); });

} // namespace
