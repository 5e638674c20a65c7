// The intraday chart's auxiliary series over the embedded market's plug-in data: the benchmark
// indexes, the special sub-charts' curves, the call auction's window and nodes, the shown
// range, the indicator name of the indicator sub-chart and the requests.
#include "trend_test_support.h"

#include "centerhub/PluginDataStore.h"
#include "commonlib/GmtTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ticktest::At;
using ticktest::kToday;
using trendsub::TrendSubTest;

// A code counts only together with its market: 000001 matches in market 0 and fails in 1000 and 1,
// while 399001 matches in 1000 and fails in 0.
TEST_F(TrendSubTest, OnlyTheTwoBenchmarkIndexesAre)
{
    const struct {
        int iMarket;
        const wchar_t* pszCode;
        BOOL bBenchmark;
    } aCases[] = {{0, L"000001", TRUE}, {1000, L"399001", TRUE}, {0, L"399001", FALSE},
                  {1000, L"000001", FALSE}, {1, L"000001", FALSE}};
    for (const auto& c : aCases) {
        CMarket* pMarket = center->GetMerchManager()->FindMarket(c.iMarket);
        ASSERT_NE(pMarket, nullptr);
        CMerchInfo Info;
        Info.m_iMarketId = c.iMarket;
        Info.m_StrMerchCode = c.pszCode;
        // The merchandise is built here from its market and code, so the case does not depend on
        // the embedded market listing that code.
        CMerch Merch(*pMarket, Info);
        EXPECT_EQ(CIoViewTrend::IsBenchmarkIndex(&Merch), c.bBenchmark) << c.iMarket << " " << CW2A(c.pszCode);
    }
    EXPECT_FALSE(CIoViewTrend::IsBenchmarkIndex(nullptr));
}

TEST_F(TrendSubTest, TheAuctionWindowAndItsNodes)
{
    CMerch* pStock = Find(1);
    Show(pStock);
    // Both ends belong to the window to the second: 09:15:00 and 09:25:00 are in, 09:14:59 and
    // 09:25:01 are out.
    const struct {
        int iHhmm, iSs;
        BOOL bIn;
    } aTimes[] = {{914, 59, FALSE}, {915, 0, TRUE}, {925, 0, TRUE}, {925, 1, FALSE}, {930, 0, FALSE}};
    for (const auto& t : aTimes)
        EXPECT_EQ(view.IsInAuctionWindow(At(kToday, t.iHhmm, t.iSs)), t.bIn) << t.iHhmm << ":" << t.iSs;

    view.OnTrendBtnCommand(3006, 0);  // 竞价图 asks for the auction
    const CPluginDataStore* pStore = center->GetPluginDataStore();
    // The records arrive some time after the request. The lookup result is dereferenced next, so
    // the wait for a non-null pointer has to succeed first.
    ASSERT_TRUE(Settle([&] { return pStore->GetMerchAuction(pStock->GetMarketId(), pStock->GetCode()) != nullptr; }));
    const std::vector<T_MerchAuction>& aRecords = *pStore->GetMerchAuction(pStock->GetMarketId(), pStock->GetCode());
    view.UpdateAuctionNodes();
    ASSERT_TRUE(view.m_pAuctionNodes);
    const float fLot = float(pStock->m_Market.m_MarketInfo.m_iVolScale);
    // The expected nodes are picked from the store with the same inclusive window and in the
    // store's order, so node i can be compared with record i.
    std::vector<T_MerchAuction> aIn;
    for (const T_MerchAuction& r : aRecords)
        if (r.m_iTime >= At(kToday, 915).GetTime() && r.m_iTime <= At(kToday, 925).GetTime())
            aIn.push_back(r);
    // With no record in the window the loop below would check nothing and still pass.
    ASSERT_FALSE(aIn.empty());
    ASSERT_EQ(view.m_pAuctionNodes->GetSize(), int(aIn.size()));
    for (size_t i = 0; i < aIn.size(); ++i) {
        const CNodeData& n = view.m_pAuctionNodes->GetNodes()[i];
        EXPECT_EQ(n.m_iID, aIn[i].m_iTime) << "not cut to the minute";
        EXPECT_FLOAT_EQ(n.m_fClose, aIn[i].m_fPrice);
        // The store holds volumes in single units and the node holds lots: with a scale of 100, a
        // volume of 2500 becomes 25. The scale is a float here so that fractions of a lot survive.
        EXPECT_FLOAT_EQ(n.m_fVolume, aIn[i].m_fVolume / fLot);
        // The direction arrives as a digit character and travels in the node's open field as a
        // number, so '1' becomes 1.
        EXPECT_EQ(int(n.m_fOpen), aIn[i].m_cDirection - '0');
    }

    // The ranges: the price region's in percent of the reference, the volume's from 0.
    float fMin = 0, fMax = 0;
    ASSERT_TRUE(view.GetAuctionVolumeRange(TRUE, fMin, fMax));
    EXPECT_EQ(fMin, 0.0f);
    EXPECT_FALSE(view.GetAuctionVolumeRange(FALSE, fMin, fMax));
    CPriceToAxisYObject Axis;
    EXPECT_TRUE(view.GetAuctionAxisObject(FALSE, Axis)) << "one sub-chart: the volume's axis";
    // This adds the second sub-chart, which is what turns the same axis request from accepted to
    // refused.
    view.AddSubRegion(0, 0, 0, 0);
    EXPECT_FALSE(view.GetAuctionAxisObject(FALSE, Axis)) << "refused with two sub-charts";
}

TEST_F(TrendSubTest, VolumeRatioAndBuySellForceFromTheTrendIndexes)
{
    CMerch* pStock = Find(1);
    Show(pStock);
    view.OnTrendBtnCommand(3003, 0);
    const CPluginDataStore* pStore = center->GetPluginDataStore();
    ASSERT_TRUE(Settle([&] { return pStore->GetMerchTrendIndex(pStock->GetMarketId(), pStock->GetCode()) != nullptr; }));
    const std::vector<T_MerchTrendIndex>& aRecords =
        *pStore->GetMerchTrendIndex(pStock->GetMarketId(), pStock->GetCode());
    ASSERT_FALSE(aRecords.empty());
    view.UpdateAuxCurves();
    CChartCurve* pRatio = view.GetBottomCurve(5);
    ASSERT_NE(pRatio, nullptr);
    CNodeSequence* pNodes = pRatio->GetNodes();
    ASSERT_EQ(pNodes->GetSize(), int(aRecords.size()));
    EXPECT_FLOAT_EQ(pNodes->GetNodes()[0].m_fClose, aRecords[0].m_fVolumeRatio);
    // The text after the curve's name comes from the last record, not the first, with two
    // decimals: a ratio of 1.234 gives ":1.23".
    CString StrPostfix;
    StrPostfix.Format(L":%.2f", aRecords.back().m_fVolumeRatio);
    EXPECT_EQ(pNodes->GetNamePostfix(), StrPostfix);

    // A lot size of 0 divides by 1; the difference sticks stand around the middle.
    const int iLot = pStock->m_Market.m_MarketInfo.m_iVolScale;
    // The scale belongs to the market and not to the stock, so it is zeroed only for the one
    // command and put back straight after. The curves must therefore be filled within that
    // command; the raw volumes expected below are the result of dividing by 1.
    pStock->m_Market.m_MarketInfo.m_iVolScale = 0;
    view.OnTrendBtnCommand(3005, 0);
    pStock->m_Market.m_MarketInfo.m_iVolScale = iLot;
    CChartCurve* pBuy = view.GetBottomCurve(6);
    CChartCurve* pSell = view.GetBottomCurve(7);
    CChartCurve* pDiff = view.GetBottomCurve(8);
    ASSERT_TRUE(pBuy && pSell && pDiff);
    ASSERT_EQ(pBuy->GetNodes()->GetSize(), int(aRecords.size()));
    // Both bounds start at 0, so the range includes 0 whatever the records hold. When no volume is
    // negative, the low stays 0 and the middle is half the highest volume.
    float fHigh = 0, fLow = 0;
    for (const T_MerchTrendIndex& r : aRecords) {
        fHigh = std::max(fHigh, std::max(r.m_fBuyVolume, r.m_fSellVolume));
        fLow = std::min(fLow, std::min(r.m_fBuyVolume, r.m_fSellVolume));
    }
    // With a high of 400 and a low of 0 the middle is 200. A minute with 300 bought and 100 sold
    // then puts its stick at (300 - 100) / 2 + 200 = 300, and an even minute sits at 200.
    const float fMid = (fHigh - fLow) / 2;
    for (size_t i = 0; i < aRecords.size(); i += 17) {
        EXPECT_FLOAT_EQ(pBuy->GetNodes()->GetNodes()[i].m_fClose, aRecords[i].m_fBuyVolume);
        EXPECT_FLOAT_EQ(pSell->GetNodes()->GetNodes()[i].m_fClose, aRecords[i].m_fSellVolume);
        // The tolerance grows with the middle value because the sum loses float precision at large
        // volumes; the fixed part keeps it above 0 when the middle is 0.
        EXPECT_NEAR(pDiff->GetNodes()->GetNodes()[i].m_fClose,
                    (aRecords[i].m_fBuyVolume - aRecords[i].m_fSellVolume) / 2 + fMid, 1e-3f * fMid + 1e-3f);
    }
    EXPECT_TRUE(pDiff->GetNodes()->GetNamePostfix().IsEmpty());

    // With a third sub-chart the special curves are not filled.
    view.AddSubRegion(0, 0, 0, 0);
    EXPECT_EQ(view.GetBottomCurve(5), nullptr);
    EXPECT_EQ(view.GetBottomCurve(6), nullptr);
}

TEST_F(TrendSubTest, LongShortAndRiseFallOfABenchmarkIndex)
{
    CMerch* pIndex = Find(0, L"000001");
    Show(pIndex);
    // The index row has no such buttons: the test puts them in.
    view.m_aTrendBtn.emplace_back(7, 3, &view);
    view.m_aTrendBtn.emplace_back(8, 3, &view);
    EXPECT_TRUE(view.RequestAuxData());
    const CPluginDataStore* pStore = center->GetPluginDataStore();
    ASSERT_TRUE(Settle([&] { return pStore->GetGeneralNormal(0, L"000001") != nullptr; }));
    const std::vector<T_GeneralNormal>& aRecords = *pStore->GetGeneralNormal(0, L"000001");
    ASSERT_FALSE(aRecords.empty());

    // Setting the selection does not touch the curves by itself; ApplyTrendBtnKind has to follow
    // to build the sub-chart's curves.
    view.m_iCurTrendBtn = 2;  // 多空指标
    view.ApplyTrendBtnKind(FALSE);
    CChartCurve* pLongShort = view.GetBottomCurve(1);
    ASSERT_NE(pLongShort, nullptr);
    ASSERT_EQ(pLongShort->GetNodes()->GetSize(), int(aRecords.size()));
    for (size_t i = 0; i < aRecords.size(); i += 13) {
        const T_GeneralNormal& r = aRecords[i];
        // The value is the share by which buying outweighs selling: 300 against 100 gives 200 /
        // 400 = 0.5. A minute with no amounts at all gives 0 instead of a division by zero.
        const float fSum = r.m_fBuyAmount + r.m_fSellAmount;
        const CNodeData& n = pLongShort->GetNodes()->GetNodes()[i];
        EXPECT_FLOAT_EQ(n.m_fClose, fSum == 0 ? 0.0f : (r.m_fBuyAmount - r.m_fSellAmount) / fSum);
        CGmtTime t(r.m_iTime);
        // SaveMinute changes the time in place. The node ids of this curve are cut to the minute,
        // unlike the auction nodes, which keep their seconds.
        SaveMinute(t);
        EXPECT_EQ(n.m_iID, t.GetTime());
    }

    view.m_iCurTrendBtn = 3;  // 涨跌率
    view.ApplyTrendBtnKind(FALSE);
    CChartCurve* pRise = view.GetBottomCurve(2);
    CChartCurve* pFall = view.GetBottomCurve(3);
    ASSERT_TRUE(pRise && pFall && view.GetBottomCurve(4));
    EXPECT_EQ(view.GetBottomCurve(1), nullptr) << "the long/short curve went with its sub-chart";
    ASSERT_EQ(pRise->GetNodes()->GetSize(), int(aRecords.size()));
    // The rise curve holds plain counts, so the integer is compared as a float without any
    // scaling.
    EXPECT_EQ(pRise->GetNodes()->GetNodes()[0].m_fClose, float(aRecords[0].m_iRiseCount));
    CString StrPostfix;
    StrPostfix.Format(L":%d", aRecords.back().m_iFallCount);
    EXPECT_EQ(pFall->GetNodes()->GetNamePostfix(), StrPostfix);

    // The lead line takes the average line's place.
    view.UpdateLeadCurve();
    ASSERT_NE(view.m_pLeadCurve, nullptr);
    EXPECT_FALSE(view.m_pLeadCurve->IsHidden());
    EXPECT_EQ(view.m_pLeadCurve->GetNodes()->GetSize(), int(aRecords.size()));
    // ... and leaves with another merchandise.
    Show(Find(1));
    view.ShowIndexAuxCurves();
    // The curve object stays alive and is only hidden and emptied, so the pointer can still be
    // used after the change of merchandise.
    EXPECT_TRUE(view.m_pLeadCurve->IsHidden());
    EXPECT_EQ(view.m_pLeadCurve->GetNodes()->GetSize(), 0);
}

TEST_F(TrendSubTest, SeriesAreCutToTheShownDay)
{
    Show(Find(1));
    CGmtTime Start, End;
    ASSERT_TRUE(view.GetShowTimeRange(Start, End));
    // Trimming is checked through the node ids alone, so the helper sets nothing but the id, in
    // seconds, and keeps the order given.
    auto make = [](std::initializer_list<int64_t> aTimes) {
        auto p = std::make_unique<CNodeSequence>();
        for (int64_t t : aTimes) {
            CNodeData n;
            n.m_iID = t;
            p->Add(n);
        }
        return p;
    };
    const int64_t s = Start.GetTime(), e = End.GetTime();
    // Both ends of the range are kept: of the six times, s, s + 60 and e remain, while the two
    // before s and the one after e go.
    auto p = make({s - 120, s - 60, s, s + 60, e, e + 60});
    view.TrimToShowRange(p.get());
    ASSERT_EQ(p->GetSize(), 3);
    EXPECT_EQ(p->GetNodes()[0].m_iID, s);
    EXPECT_EQ(p->GetNodes()[2].m_iID, e);
    // Both times lie one day (86400 s) earlier, so the whole sequence falls outside and must end
    // up empty rather than keep a last node.
    auto pBefore = make({s - 86400, s - 86400 + 60});
    view.TrimToShowRange(pBefore.get());
    EXPECT_EQ(pBefore->GetSize(), 0) << "nothing inside the shown day";
    // A null sequence is accepted; the call passes by returning.
    view.TrimToShowRange(nullptr);
}

TEST_F(TrendSubTest, TheIndicatorButtonsNameStaysAllowed)
{
    Show(Find(1));
    // A known name is left as it is and an unknown one is replaced by some other non-empty name.
    // Both return true, so the result does not tell whether the name was replaced.
    view.m_StrSubIndexName = L"MACD";
    EXPECT_TRUE(view.ValidateSubIndexName());
    EXPECT_EQ(view.m_StrSubIndexName, CString(L"MACD"));
    view.m_StrSubIndexName = L"NO_SUCH_INDEX";
    EXPECT_TRUE(view.ValidateSubIndexName());
    EXPECT_NE(view.m_StrSubIndexName, CString(L"NO_SUCH_INDEX"));
    EXPECT_FALSE(view.m_StrSubIndexName.IsEmpty());
}

TEST_F(TrendSubTest, NothingIsAskedWithoutAMerchandise)
{
    EXPECT_FALSE(view.RequestAuxData());
    EXPECT_FALSE(view.RequestAuxPush());
    Show(Find(1));
    // The selection is a place in the stock's button row. Place 1 has nothing to push and place 2
    // has, so the answer follows the selected button and not just the merchandise.
    view.m_iCurTrendBtn = 1;  // volume: no push applies to a stock
    EXPECT_FALSE(view.RequestAuxPush());
    view.m_iCurTrendBtn = 2;  // 量比
    EXPECT_TRUE(view.RequestAuxPush());
}

}  // namespace
