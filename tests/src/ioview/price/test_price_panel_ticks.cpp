// The futures tick rows of the quote panel: the contract's deals counted when its time and
// sales arrive, when the statistics are reset, the cells that show them, and the pushed
// open-interest rows.
#include "price_panel_support.h"

#include "centerhub/IoViewListner.h"
#include "commonlib/EtcConfig.h"

using namespace pricetest;

namespace {

// Seconds of a Beijing wall-clock time on the manual clock's trading day, 2024-06-03.
constexpr int64_t At(int hour, int minute, int second = 0)
{
    return 1717344000 + hour * 3600 + minute * 60 + second;  // 00:00 Beijing that day
}

int Gmt(int hour, int minute)
{
    return hour * 60 + minute - kMarketZoneMinutes;
}

CTick Deal(int64_t seconds, float volume, float hold, E_TradeKind side)
{
    CTick t;
    t.m_TimeCurrent = CMsTime(CGmtTime(seconds), 0);
    t.m_fPrice = 10.5f;
    t.m_fVolume = volume;
    t.m_fHold = hold;
    t.m_eTradeKind = side;
    return t;
}

class PanelTicks : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The hand-made futures market trades 09:30-11:30 and 13:00-15:00, so the panel finds
        // its trading day (previous open interest 4800 from the fixed record).
        CMarketInfo& info = Merch(0)->m_Market.m_MarketInfo;
        info.m_OpenCloseTimes.RemoveAll();
        info.m_OpenCloseTimes.Add(T_OpenCloseTime(Gmt(9, 30), Gmt(11, 30)));
        info.m_OpenCloseTimes.Add(T_OpenCloseTime(Gmt(13, 0), Gmt(15, 0)));
    }
    void TearDown() override
    {
        CEtcXmlConfig::Instance()->WriteEtcConfig(L"IoViewPrice", L"ShowFutureCnTick", L"1");
        PanelTest::TearDown();
    }

    // Four deals after the previous open interest of 4800: both open 10 (long and short
    // opens +5), long open (+7, +3), short close (+3, +7), short exchange of 30000 (+15000
    // each); one deal of the day before is not the day's.
    static void AddDeals(CMerch* m)
    {
        CArray<CTick, const CTick&>& ticks = m->GetOrCreateTimeSales()->m_Ticks;
        ticks.Add(Deal(At(14, 0) - 86400, 99, 4700, ETKBuy));
        ticks.Add(Deal(At(9, 30, 1), 10, 4810, ETKBuy));
        ticks.Add(Deal(At(9, 30, 2), 10, 4814, ETKBuy));
        ticks.Add(Deal(At(9, 31), 10, 4810, ETKBuy));
        ticks.Add(Deal(At(10, 0), 30000, 4810, ETKSell));
    }
};

} // namespace

TEST_F(PanelTicks, TimeAndSalesOfTheFuturesContractFillTheTickRows)
{
    CMerch* m = Merch(0);
    AddDeals(m);
    Show(m);
    // Counted on the merchandise change but not written: the rows still show the reset figures.
    EXPECT_EQ(panel.m_fLongOpenVol, 12.f);
    EXPECT_EQ(U8(Text(12, 1)), "0");
    EXPECT_EQ(U8(Text(10, 3)), "");

    panel.OnVDataMerchTimeSalesUpdate(m, 0);
    const struct {
        int row, col;
        const char* text;
        int colour;
    } cells[] = {{10, 3, "空换", 100 + ESCFall}, {12, 1, "12", 100 + ESCSpecialText},
                 {12, 3, "3", 100 + ESCSpecialText}, {13, 1, "1.50万", 100 + ESCSpecialText},
                 {13, 3, "1.50万", 100 + ESCSpecialText}};
    for (const auto& c : cells) {
        EXPECT_EQ(U8(Text(c.row, c.col)), c.text) << c.row << "," << c.col;
        EXPECT_EQ(Colour(c.row, c.col), c.colour) << c.row << "," << c.col;
    }
    EXPECT_EQ(panel.m_fShortOpenVol, 15008.f);
    EXPECT_EQ(panel.m_fShortCloseVol, 15007.f);
    auto* sys = dynamic_cast<CGridCellSys*>(panel.m_GridCtrl.GetCell(13, 0));
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->GetCellRectDrawFlag(), DWORD(GCRDF_BOTTOMSEP));

    // A new deal is counted on the next time-and-sales update of the contract ...
    m->m_pMerchTimeSales->m_Ticks.Add(Deal(At(10, 1), 6, 4816, ETKBuy));  // both open: +3 each
    CMerch* other = Merch(0, L"BRC");
    AddDeals(other);
    panel.OnVDataMerchTimeSalesUpdate(other, 0);
    EXPECT_EQ(panel.m_fLongOpenVol, 12.f) << "other merchandise are not the panel's";
    panel.OnVDataMerchTimeSalesUpdate(m, 0);
    EXPECT_EQ(panel.m_fLongOpenVol, 15.f);
    EXPECT_EQ(U8(Text(12, 1)), "15");
    EXPECT_EQ(U8(Text(10, 3)), "双开");
    EXPECT_EQ(Colour(10, 3), 100 + ESCRise);
}

TEST_F(PanelTicks, TheSettingOffLeavesTheRowsOutAndTheTicksUncounted)
{
    CEtcXmlConfig::Instance()->WriteEtcConfig(L"IoViewPrice", L"ShowFutureCnTick", L"0");
    CMerch* m = Merch(0);
    AddDeals(m);
    Show(m);
    EXPECT_EQ(panel.m_GridCtrl.GetRowCount(), 10);
    panel.OnVDataMerchTimeSalesUpdate(m, 0);
    EXPECT_EQ(panel.m_fLongOpenVol, 0.f);
    EXPECT_EQ(panel.GetTickStats().GetTicks().GetSize(), 0);
}

TEST_F(PanelTicks, AChangeToAnotherContractEmptiesTheStatistics)
{
    AddDeals(Merch(0));
    Show(Merch(0));
    ASSERT_EQ(panel.GetTickStats().GetTicks().GetSize(), 4);
    ASSERT_FALSE(panel.m_strLastTickNature.IsEmpty());
    Show(Merch(0, L"BRC"));  // no deals yet
    EXPECT_EQ(panel.m_fLongOpenVol, 0.f);
    EXPECT_TRUE(panel.m_strLastTickNature.IsEmpty());
    EXPECT_EQ(panel.m_iLastTickNatureColor, int(ESCKeep));
    EXPECT_EQ(panel.GetTickStats().GetTicks().GetSize(), 0);
    EXPECT_EQ(panel.BuildTickStats(), 1);
    // A contract whose market cannot tell its trading day: nothing computed.
    CMerch* dayless = Merch(5);
    AddDeals(dayless);
    panel.m_fLongOpenVol = 5.f;
    Show(dayless);
    EXPECT_EQ(panel.BuildTickStats(), 0);
    EXPECT_EQ(panel.m_fLongOpenVol, 0.f);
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
