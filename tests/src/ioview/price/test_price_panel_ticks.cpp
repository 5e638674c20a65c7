// The futures tick rows of the quote panel: when the statistics are reset and rebuilt, the
// cells that show them, and the pushed open-interest rows.
#include "price_panel_support.h"

#include "centerhub/IoViewListner.h"
#include "commonlib/EtcConfig.h"

using namespace pricetest;

namespace {

int g_iBuilds = 0;

// Stands for the tick classifier: totals as if four trades were counted.
int BuildFixedStats(CIoViewPrice& view)
{
    ++g_iBuilds;
    view.m_fLongOpenVol = 15000.f;
    view.m_fLongCloseVol = 7.f;
    view.m_fShortOpenVol = 3.f;
    view.m_fShortCloseVol = 0.f;
    view.m_strLastTickNature = L"多开";
    view.m_iLastTickNatureColor = ESCRise;
    return 1;
}

class PanelTicks : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        g_iBuilds = 0;
        CIoViewPrice::s_pfnBuildTickStats = &BuildFixedStats;
    }
    void TearDown() override
    {
        CIoViewPrice::s_pfnBuildTickStats = nullptr;
        CEtcXmlConfig::Instance()->WriteEtcConfig(L"IoViewPrice", L"ShowFutureCnTick", L"1");
        PanelTest::TearDown();
    }
};

} // namespace

TEST_F(PanelTicks, TimeAndSalesOfTheFuturesContractFillTheTickRows)
{
    CMerch* m = Merch(0);
    Show(m);
    EXPECT_EQ(g_iBuilds, 1) << "built on the merchandise change";
    // Built but not written by the change: the rows still show the reset figures.
    EXPECT_EQ(panel.m_fLongOpenVol, 15000.f);
    EXPECT_EQ(U8(Text(12, 1)), "0");
    EXPECT_EQ(U8(Text(10, 3)), "");

    panel.OnVDataMerchTimeSalesUpdate(m, 0);
    EXPECT_EQ(g_iBuilds, 2);
    const struct {
        int row, col;
        const char* text;
        int colour;
    } cells[] = {{10, 3, "多开", 100 + ESCRise}, {12, 1, "1.50万", 100 + ESCSpecialText},
                 {12, 3, "7", 100 + ESCSpecialText}, {13, 1, "3", 100 + ESCSpecialText},
                 {13, 3, "0", 100 + ESCSpecialText}};
    for (const auto& c : cells) {
        EXPECT_EQ(U8(Text(c.row, c.col)), c.text) << c.row << "," << c.col;
        EXPECT_EQ(Colour(c.row, c.col), c.colour) << c.row << "," << c.col;
    }
    auto* sys = dynamic_cast<CGridCellSys*>(panel.m_GridCtrl.GetCell(13, 0));
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->GetCellRectDrawFlag(), DWORD(GCRDF_BOTTOMSEP));

    // Other merchandise and other report types are not the panel's.
    panel.OnVDataMerchTimeSalesUpdate(Merch(0, L"BRC"), 0);
    EXPECT_EQ(g_iBuilds, 2);
}

TEST_F(PanelTicks, TheSettingOffLeavesTheRowsOutAndTheTicksUncounted)
{
    CEtcXmlConfig::Instance()->WriteEtcConfig(L"IoViewPrice", L"ShowFutureCnTick", L"0");
    CMerch* m = Merch(0);
    Show(m);
    EXPECT_EQ(panel.m_GridCtrl.GetRowCount(), 10);
    panel.OnVDataMerchTimeSalesUpdate(m, 0);
    EXPECT_EQ(g_iBuilds, 0);
}

TEST_F(PanelTicks, AChangeToAnotherContractEmptiesTheStatistics)
{
    CIoViewPrice::s_pfnBuildTickStats = nullptr;  // no classifier: nothing is counted
    Show(Merch(0));
    panel.m_fLongOpenVol = 5.f;
    panel.m_strLastTickNature = L"空平";
    panel.m_aTicks.Add(CTick());
    Show(Merch(0, L"BRC"));
    EXPECT_EQ(panel.m_fLongOpenVol, 0.f);
    EXPECT_TRUE(panel.m_strLastTickNature.IsEmpty());
    EXPECT_EQ(panel.m_iLastTickNatureColor, int(ESCKeep));
    EXPECT_EQ(panel.m_aTicks.GetSize(), 0);
    EXPECT_EQ(panel.BuildTickStats(), 0);
}

TEST_F(PanelTicks, APushOfTheLastTradesOpenInterestRewritesItsRow)
{
    CMerch* m = Merch(0);
    Show(m);
    m->m_pRealtimePrice->m_fHoldCur = -4.f;
    T_QuotePushFlag flags;
    flags.SetBit(EQPFHoldCur);
    panel.OnVDataRealtimePricePush(m, &flags);
    EXPECT_EQ(U8(Text(10, 1)), "-4");
    EXPECT_EQ(Colour(10, 1), -1);
    EXPECT_EQ(U8(Text(11, 1)), "6.18万") << "open and close volumes wait for their own bits";
}
