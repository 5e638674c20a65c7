// Pictures of the sector list (title, tabs, figures from the embedded market) and of the member
// list of one sector's index, in both skins.
#include "../picture_checks.h"
#include "block_report_support.h"

#include "ctrlpack/SkinManager.h"

using namespace bktest;

namespace {

class BlockReportPictures : public BlockViewTest {
protected:
    const char* Folder() const override { return "blockreport_pictures"; }
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
};

// The sector list as the page shows it, live: the figures answer fills the rows.
class CLiveBlockReport : public CIoViewBlockReport {
public:
    CLiveBlockReport()
    {
        m_bShowTitle = 1;
        m_bShowTab = 1;
    }
    using CIoViewBlockReport::RecalcLayout;

protected:
    bool HasMainFrame() const override { return false; }
};

TEST_F(BlockReportPictures, SectorListAndMemberListInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";

        CLiveBlockReport& list = MakeView<CLiveBlockReport>(900, 640);
        list.RecalcLayout();
        list.RequestViewData();
        Settle();
        const int rise = ColumnOf(CBlockDataPseudo::EHRisePercent);
        list.SortByColumn(rise, 1);
        Settle();
        CBlockLikeMarket* top = Config().FindBlock(list.GetRowBlockId(1));
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->IsValidLogicBlockData());
        // The server's order: the first row rises most.
        float first = 0, second = 0;
        CBlockDataPseudo(top->GetLogicBlockData()).GetColValue(CBlockDataPseudo::EHRisePercent, first);
        CBlockDataPseudo(Config().FindBlock(list.GetRowBlockId(2))->GetLogicBlockData())
            .GetColValue(CBlockDataPseudo::EHRisePercent, second);
        EXPECT_GE(first, second);
        list.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(list.GetParent()->m_hWnd, pt::OutputPath("block_report_list" + suffix)));
        // Drawn: the sectors' rows, not a blank area.
        EXPECT_GE(picture_checks::ColourCount(pt::CaptureWindow(list.m_hWnd)), 4u);

        CTestVortel& members = MakeView<CTestVortel>(520, 360);
        members.live = true;
        CMerch* pIndex = top->m_blockInfo.m_pIndexMerch;
        ASSERT_NE(pIndex, nullptr);
        members.OnVDataMerchChanged(pIndex->m_MerchInfo.m_iMarketId, pIndex->m_MerchInfo.m_StrMerchCode, pIndex);
        Settle();
        EXPECT_EQ(int(members.Codes().size()), std::min(10, int(top->m_blockInfo.m_aSubMerchs.GetSize())));
        members.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(members.GetParent()->m_hWnd, pt::OutputPath("block_members" + suffix)));
        EXPECT_GE(picture_checks::ColourCount(pt::CaptureWindow(members.m_hWnd)), 4u);
    }
}

}  // namespace
