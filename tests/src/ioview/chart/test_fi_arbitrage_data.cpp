// The spread view over the embedded market: both legs aligned on the day's minutes and the
// spread recomputed from them, each leg measured from its previous settlement.
#include "centerhub/AbsCenterManager.h"
#include "ioview/chart/IoViewTrendFiArbitrage.h"
#include "platform_test.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "../trend/tick_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>

namespace pt = platform::test;

namespace {

// The next-day test adds 1 to this number to reach Tuesday, 20240604. That plain addition holds
// only while the chosen day is not the last of its month.
constexpr int kFiDataDay = 20240603;  // a trading Monday

// Republishes the inherited per-leg parameter array so that the tests can read each leg's bars and
// flags. It overrides nothing, so the behaviour tested is the view's own.
class CFiDataView : public CIoViewTrendFiArbitrage {
public:
    using CIoViewChart::m_MerchParamArray;
};

// Holds the center, a parent window and the view as its child. The tests feed the view by hand:
// load the legs from XML, let the workers finish, then call the update handlers before reading
// results.
class FiArbitrageData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The market clock stands at 14:40 on the chosen day. The bar counts expected below follow
        // from this time, so changing it changes them.
        center = CreateCenterManager(ticktest::TickCenterConfig("fi-arbitrage-data", ticktest::At(kFiDataDay, 1440).GetTime()));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                    nullptr));
        view = std::make_unique<CFiDataView>();
        view->SetCenterManager(center);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 1));
        pt::Pump();
    }
    // This also runs when an assertion in SetUp has failed, hence the checks on each object. The
    // windows go first and their messages are pumped, then the view lets go of the center, and
    // only after that is the center released.
    void TearDown() override
    {
        if (view && view->GetSafeHwnd())
            view->DestroyWindow();
        if (parent.GetSafeHwnd())
            parent.DestroyWindow();
        pt::Pump();
        if (view)
            view->SetCenterManager(nullptr);
        view.reset();
        if (center)
            center->Release();
    }
    // Alternates between waiting for the workers and pumping messages, because handling a message
    // may start new work and finished work may post new messages. The number of rounds is fixed,
    // so the loop ends even if work keeps coming.
    void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    std::unique_ptr<CFiDataView> view;
};

}  // namespace

TEST_F(FiArbitrageData, LegsAlignOnTheDaysMinutesAndTheSpreadFollowsThem)
{
    TiXmlDocument Doc;
    Doc.Parse("<IoView IoViewType=\"IoViewTrendFiArbitrage\" MerchCode1=\"IF888\" MakretId1=\"4000\" "
              "MerchCode2=\"IH888\" MakretId2=\"4000\" />",
              nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(view->FromXml(Doc.RootElement()));
    ASSERT_TRUE(view->HasLegs());
    ASSERT_EQ(view->m_MerchParamArray.GetSize(), 2);
    view->RequestViewData();
    Settle();
    // The handler is called directly for both legs, so the checks below do not depend on when a
    // notification arrives.
    view->OnVDataMerchKLineUpdate(view->GetLeg1(), 0);
    view->OnVDataMerchKLineUpdate(view->GetLeg2(), 0);

    const T_MerchNodeUserData* p1 = view->m_MerchParamArray[0];
    const T_MerchNodeUserData* p2 = view->m_MerchParamArray[1];
    // 14:40: 09:30 .. 11:31 and 13:01 .. 14:41.
    ASSERT_EQ(p1->m_aKLinesFull.GetSize(), 122 + 101);
    // Both ends of each run count: 09:30 to 11:31 is 122 minutes and 13:01 to 14:41 is 101, so 223
    // bars with 222 as the last index. Equal sizes let one index mean the same minute in both legs
    // and in the spread.
    ASSERT_EQ(p2->m_aKLinesFull.GetSize(), 122 + 101);
    const fiarb::T_SpreadResult& S = view->GetSpread();
    ASSERT_EQ(S.aBars.GetSize(), 223);

    // Each leg measured from its previous settlement, kept in the prior daily bar's average.
    const CGmtTime Minute = p1->m_aKLinesFull[60].m_TimeCurrent;
    // The reference price is looked up by time. Index 60 is 60 minutes after 09:30, so it stands
    // for 10:30 of the current day.
    const float r1 = view->GetLegReferPrice(view->GetLeg1(), Minute);
    const float r2 = view->GetLegReferPrice(view->GetLeg2(), Minute);
    ASSERT_GT(r1, 0);
    ASSERT_GT(r2, 0);
    const CMerchKLineNode* pDays = view->GetLeg1()->FindMerchKLineNode(EKTBDay);
    ASSERT_NE(pDays, nullptr);
    ASSERT_GE(pDays->m_KLines.GetSize(), 2);
    // The last daily bar is the current day's, so size minus 2 is the day before. The check for at
    // least two bars above keeps this index from going negative.
    EXPECT_FLOAT_EQ(r1, pDays->m_KLines[pDays->m_KLines.GetSize() - 2].m_fPriceAvg);
    // Leg 2's move counts three times and leg 1's move is taken off. If leg 2 is up 2 points and
    // leg 1 up 5, the spread is 2 * 3 - 5 = 1.
    const float fWant = (p2->m_aKLinesFull[60].m_fPriceClose - r2) * 3 - (p1->m_aKLinesFull[60].m_fPriceClose - r1);
    EXPECT_FLOAT_EQ(S.aBars[60].m_fPriceClose, fWant);
    EXPECT_EQ(S.aFlags[0], fiarb::kFlagNoBarYet) << "the opening minute";
    EXPECT_TRUE(S.bAnyAfterOpen);
    EXPECT_LE(S.fMin, S.fLatest);
    EXPECT_GE(S.fMax, S.fLatest);
    EXPECT_FLOAT_EQ(S.fLatest, S.aBars[222].m_fPriceClose);
    // Titles in leg 1's decimals; the leg curve's names its merchandise.
    CString StrLatest;
    // The star takes the number of decimals from the argument before the price, so that argument
    // must be an int.
    StrLatest.Format(L"最新价：%0.*f", view->GetLeg1()->m_MerchInfo.m_iSaveDec, double(S.fLatest));
    EXPECT_EQ(view->GetSpreadTitle(1), StrLatest);
    ASSERT_NE(p1->m_pKLinesShow, nullptr);
    ASSERT_NE(view->GetLeg1()->m_pRealtimePrice, nullptr);
    // Find returns 0 only when the name starts with the searched text: a tab, the merchandise name
    // and two spaces. What follows the spaces is left open.
    EXPECT_EQ(p1->m_pKLinesShow->GetName().Find(L"\t" + view->GetLeg1()->m_MerchInfo.m_StrMerchCnName + L"  "), 0)
            << (LPCSTR)CStringA(p1->m_pKLinesShow->GetName());
}

TEST_F(FiArbitrageData, FiveDaysComeFromTheDailyBarsAndEarlierDaysEndFlagged)
{
    TiXmlDocument Doc;
    Doc.Parse("<IoView IoViewType=\"IoViewTrendFiArbitrage\" MerchCode1=\"IF888\" MakretId1=\"4000\" "
              "MerchCode2=\"IH888\" MakretId2=\"4000\" />",
              nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(view->FromXml(Doc.RootElement()));
    view->SetTrendMultiDay(5, 1, 1);
    Settle();
    // The daily bars arrive after the first minute request: the days complete then.
    view->OnVDataMerchKLineUpdate(view->GetLeg1(), 0);
    // The first update may ask for more minutes, so the work is drained again before both handlers
    // run on the completed days.
    Settle();
    view->OnVDataMerchKLineUpdate(view->GetLeg1(), 0);
    view->OnVDataMerchKLineUpdate(view->GetLeg2(), 0);
    ASSERT_EQ(view->GetTradingDays().GetSize(), 5);
    // The strict comparison also rules out the same day appearing twice.
    for (INT_PTR i = 1; i < 5; ++i)
        EXPECT_LT(view->GetTradingDays()[i].m_TimeOpen, view->GetTradingDays()[i - 1].m_TimeOpen) << "newest first";
    const T_MerchNodeUserData* p1 = view->m_MerchParamArray[0];
    // A whole day has 243 bars and the current one 223 so far, 1195 in all. The bars run oldest
    // day first, the reverse of the trading day list.
    ASSERT_EQ(p1->m_aKLinesFull.GetSize(), 4 * 243 + 223);
    // The last bars of the four earlier days are at 242, 485, 728 and 971. The mask lets other
    // flags be set on the same bar.
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(p1->m_aTrendKLineFlags[d * 243 - 1] & fiarb::kFlagDayEnd, fiarb::kFlagDayEnd) << d;
    const fiarb::T_SpreadResult& S = view->GetSpread();
    ASSERT_EQ(S.aBars.GetSize(), 4 * 243 + 223);
    // An earlier day's minute uses that day's own references.
    const CGmtTime Minute = p1->m_aKLinesFull[100].m_TimeCurrent;
    // Index 100 in the oldest day and index 1072 in the current day are the same minute, 11:10.
    // Only the day differs, so unequal references show that the lookup goes by date.
    EXPECT_NE(view->GetLegReferPrice(view->GetLeg1(), Minute),
              view->GetLegReferPrice(view->GetLeg1(), p1->m_aKLinesFull[4 * 243 + 100].m_TimeCurrent));
}

TEST_F(FiArbitrageData, NextDayStartsAfresh)
{
    TiXmlDocument Doc;
    Doc.Parse("<IoView IoViewType=\"IoViewTrendFiArbitrage\" MerchCode1=\"IF888\" MakretId1=\"4000\" "
              "MerchCode2=\"IH888\" MakretId2=\"4000\" />",
              nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(view->FromXml(Doc.RootElement()));
    view->RequestViewData();
    Settle();
    view->OnVDataMerchKLineUpdate(view->GetLeg1(), 0);
    // Kept as a value of its own, since the list it is read from is rebuilt when the day changes.
    const CGmtTime Before = view->GetTradingDays()[0].m_TimeOpen;
    ASSERT_GT(view->m_MerchParamArray[0]->m_aKLinesFull.GetSize(), 0);
    // Tuesday 10:00, a day after Monday's start: Monday's minutes go, Tuesday's run to 10:01.
    center->SetMarketTime(ticktest::At(kFiDataDay + 1, 1000).GetTime());
    center->WaitWorkerIdle(60000);
    pt::Pump();
    CGmtTime Now;
    // Confirms that the view already sees the new time. Without this, a wrong day below could come
    // from a clock that had not moved.
    ASSERT_TRUE(view->GetNowServerTime(Now));
    ASSERT_EQ(Now.GetTime(), ticktest::At(kFiDataDay + 1, 1000).GetTime());
    view->OnVDataForceUpdate();
    ASSERT_EQ(view->GetTradingDays().GetSize(), 1);
    // 86400 is one day in seconds, so the session opens at the same time of day as before.
    EXPECT_EQ(view->GetTradingDays()[0].m_TimeOpen.GetTime(), Before.GetTime() + 86400);
    EXPECT_EQ(view->m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen,
              view->GetTradingDays()[0].m_TimeOpen);
    const auto& aBars = view->m_MerchParamArray[0]->m_aKLinesFull;
    // 09:30 to 10:01 with both ends counted is 32 minutes. A larger number would mean that
    // Monday's bars were still there.
    ASSERT_EQ(aBars.GetSize(), 32);
    EXPECT_EQ(aBars[0].m_TimeCurrent, ticktest::At(kFiDataDay + 1, 930));
    EXPECT_EQ(aBars[31].m_TimeCurrent, ticktest::At(kFiDataDay + 1, 1001));
}
