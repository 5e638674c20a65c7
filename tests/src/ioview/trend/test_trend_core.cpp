// The intraday view's core: its title buttons, XML, trading sessions, requests on a
// merchandise change, overlays, the reference price and the flat minutes before the first
// trade, over the embedded market on a manual clock.
#include "tick_test_support.h"

#include "ioview/trend/IoViewTrend.h"
#include "trend_test_support.h"
#include "plotcore/ChartRegion.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace pt = platform::test;
using ticktest::At;
using ticktest::T_SentReq;

namespace {

constexpr int kToday = ticktest::kToday;
constexpr int kMarket = ticktest::kMarket;

// The trend view under test: it records its requests and toasts, and its time range and
// trend-bar hooks cover the trading day.
class CTestTrendView : public CIoViewTrend {
public:
    // The records pile up in the order of sending. Tests clear them right before the step they
    // look at, since showing a merchandise already sends requests.
    std::vector<T_SentReq> aSent;
    std::vector<CString> aLandMineDates;
    std::vector<CString> aToasts;

    using CIoViewTrend::m_bHistoryTrend;
    using CIoViewTrend::m_TimeHistory;
    using CIoViewTrend::m_aSmartAttendMerchs;

    // The request is described first and then passed on, so it still reaches the center and the
    // view behaves as usual.
    DWORD SendTrendRequest(CMmiCommBase& Req) override
    {
        aSent.push_back(ticktest::DescribeRequest(Req));
        return CIoViewTrend::SendTrendRequest(Req);
    }
    // This one is not passed on. Its fixed parameters are checked on each call, so any test that
    // makes the view ask for mines checks them too; only the date is kept for comparison.
    void SendLandMineRequest(CMmiNewsReqLandMine& Req) override
    {
        EXPECT_EQ(Req.m_iIndexInfo, 4);
        EXPECT_EQ(Req.m_iCount, 200);
        EXPECT_EQ(Req.m_iInfoType, 2);
        aLandMineDates.push_back(Req.m_StrUpdateTime);
    }
    void ShowChartToast(const CString& StrText, bool bOverView) override
    {
        (void)bOverView;
        aToasts.push_back(StrText);
    }
    // A main region to hold the curves (the region layout is not part of the core).
    void MakeMainRegion()
    {
        // The region is made once and then kept, so a repeated call does not drop the curves it
        // holds. Tests that look at curves call this before showing a merchandise.
        if (!m_pRegionMain)
            m_pRegionMain = new CChartRegion(this, this, L"main", 0x8071, nullptr, false);
    }
    std::vector<COLORREF> CurveColors() const
    {
        // The colours come in curve order: price and average first, then the overlays in the order
        // they were added. Without a main region the list is empty.
        std::vector<COLORREF> a;
        for (int i = 0; m_pRegionMain && i < m_pRegionMain->GetCurveNum(); ++i)
            a.push_back(m_pRegionMain->GetCurve(i)->GetColor());
        return a;
    }
    CChartRegion* MainRegion() const { return m_pRegionMain; }
    // Replaces the button row by a single button of the given kind and selects it at place 0.
    void SetSelectedKind(int i) { trendtest::SetTrendButtons(*this, {i}, 0); }
    // Counts the merges of minute data, so that a test can tell whether a timer led to one.
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue) override
    {
        ++iMainMerges;
        CIoViewTrend::OnVDataMerchKLineUpdate(pMerch, dwValue);
    }
    int iMainMerges = 0;
};

class TrendCore : public ::testing::Test {
protected:
    // Tests start at 14:00 of the trading day, inside the afternoon session, unless they move the
    // clock.
    int64_t iStartTime = At(kToday, 1400).GetTime();
    void SetUp() override
    {
        center = CreateCenterManager(ticktest::TickCenterConfig("trend", iStartTime));
        ASSERT_NE(center, nullptr);
        view.SetCenterManager(center);
        CMarket* pMarket = center->GetMerchManager()->FindMarket(kMarket);
        ASSERT_NE(pMarket, nullptr);
        ASSERT_GT(pMarket->m_MerchsPtr.GetSize(), 5);
        for (int i = 0; i < 5; ++i)
            merchs.push_back(pMarket->m_MerchsPtr[i]);
    }
    void TearDown() override
    {
        // The view is a member of the fixture and outlives this function, so it must let go of the
        // center before the center is released.
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }
    // The manual clock moves on the center's worker.
    void SetClock(const CGmtTime& t)
    {
        // The new time takes effect on another thread. Without the wait the next check could still
        // read the old clock.
        center->SetMarketTime(t);
        center->WaitWorkerIdle(60000);
    }
    // Takes the same entry point as a change of merchandise in the view, so the trading day, the
    // curves and the requests follow from it.
    void Show(CMerch* pMerch) { view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch); }
    // The main merchandise's realtime price: a previous close and whether it has traded.
    void SetPrice(float fPrevClose, float fOpen)
    {
        CRealtimePrice* p = merchs[0]->GetOrCreateRealtimePrice();
        p->m_fPricePrevClose = fPrevClose;
        // An opening price of 0 stands for a day without trades; the high is set along with it so
        // the two agree.
        p->m_fPriceOpen = p->m_fPriceHigh = fOpen;
    }

    CAbsCenterManager* center = nullptr;
    CTestTrendView view;
    std::vector<CMerch*> merchs;
};

// ---- the class itself ---------------------------------------------------------------------------------

TEST(TrendTitleButtons, TwoSharedButtonsAndNothingOutsideTheTable)
{
    ASSERT_EQ(CIoViewTrend::GetTitleButtonCount(), 2);
    const CIoViewTrend::T_TitleButton* p0 = CIoViewTrend::GetTitleButton(0);
    const CIoViewTrend::T_TitleButton* p1 = CIoViewTrend::GetTitleButton(1);
    ASSERT_TRUE(p0 && p1);
    EXPECT_STREQ(p0->pszCaption, L"+");
    EXPECT_STREQ(p0->pszTip, L"增加副图");
    EXPECT_EQ(p0->iId, -5);
    EXPECT_STREQ(p1->pszCaption, L"×");
    EXPECT_STREQ(p1->pszTip, L"删除当前副图");
    EXPECT_EQ(p1->iId, -6);
    // The index just past the table and a negative one both give null instead of reading outside
    // it.
    EXPECT_EQ(CIoViewTrend::GetTitleButton(2), nullptr);
    EXPECT_EQ(CIoViewTrend::GetTitleButton(-1), nullptr);
}

TEST(TrendDefaults, AfterConstructionTheViewIsAPercentageChartOfOneDay)
{
    // The plain view is used without a center or a merchandise, so the getters have to cope with
    // the lack of a main record.
    CIoViewTrend v;
    EXPECT_EQ(v.GetChartType(), 10);
    EXPECT_EQ(v.GetAxisYType(), 1);
    EXPECT_EQ(v.GetTrendDayCount(), 1);
    EXPECT_FALSE(v.IsHistoryTrend());
    EXPECT_EQ(v.GetMainData(), nullptr);
    EXPECT_EQ(v.GetTrendReferPrice(), 0.0f);
    CMarketIOCTimeInfo Info;
    EXPECT_EQ(v.GetCurrentIOCTime(Info), 0u) << "nothing to copy without a main record";
}

// Sessions in minutes after 00:00 UTC of the trading date: 09:30-11:30 and 13:00-15:00 Beijing.
TEST(TrendSessions, BothEndsOfASessionCountAndTheLunchBreakDoesNot)
{
    // Minute 90 is 01:30 UTC, which is 09:30 in Beijing, and 210 is 03:30 UTC or 11:30. In the
    // same way 300 and 420 stand for 13:00 and 15:00.
    CArray<T_OpenCloseTime, const T_OpenCloseTime&> a;
    a.Add(T_OpenCloseTime(90, 210));
    a.Add(T_OpenCloseTime(300, 420));
    // Each session edge is tried with the minute just outside it: 03:30 is minute 210 and still
    // in, 03:31 is 211 and out. The last case lies far from either session.
    const struct {
        int h, m;
        bool in;
    } cases[] = {
        {1, 29, false}, {1, 30, true}, {2, 0, true},  {3, 30, true}, {3, 31, false},
        {4, 59, false}, {5, 0, true},  {7, 0, true},  {7, 1, false}, {12, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(CIoViewTrend::IsInTradeSessionAt(a, CGmtTime(2026, 3, 2, c.h, c.m, 0))), c.in)
            << c.h << ":" << c.m << " UTC";
    // With no sessions at all, no time is in a session.
    EXPECT_FALSE(CIoViewTrend::IsInTradeSessionAt(CArray<T_OpenCloseTime, const T_OpenCloseTime&>(),
                                                  CGmtTime(2026, 3, 2, 2, 0, 0)));
}

TEST_F(TrendCore, TheMinuteTimerFollowsTheServerClockThroughTheSessions)
{
    Show(merchs[0]);
    const struct {
        int hhmm;
        bool in;
    } cases[] = {{929, false}, {930, true}, {1130, true}, {1131, false}, {1300, true}, {1500, true}, {1501, false}};
    for (const auto& c : cases) {
        // The question takes no time argument, so the clock has to be moved before each one.
        SetClock(At(kToday, c.hhmm));
        EXPECT_EQ(bool(view.IsInTradeSession(merchs[0])), c.in) << c.hhmm;
    }
    EXPECT_FALSE(view.IsInTradeSession(nullptr));
}

// ---- XML -------------------------------------------------------------------------------------------------

TEST(TrendXml, ChildElementsAreReadWithBadValuesDropped)
{
    // The name is given as UTF-8 bytes and must come back as wide text. Of the five regions, the
    // ones with ratio 1.0, with a negative ratio and without an id are dropped, which leaves 0.25
    // and 0.
    TiXmlDocument Doc;
    Doc.Parse("<IoView>"
              "<TrendMerchType type=\"1\" BtnIndex=\"3\"/>"
              "<TrendMerchType BtnIndex=\"9\"/>"
              "<TrendMerchType type=\"4\" IndexName=\"\xE9\x87\x8F\xE6\xAF\x94\"/>"
              "<TrendRegions>"
              "<TrendRegion RegionId=\"1\" RegionHeightRatio=\"0.25\"/>"
              "<TrendRegion RegionId=\"2\" RegionHeightRatio=\"1.0\"/>"
              "<TrendRegion RegionId=\"3\" RegionHeightRatio=\"-0.1\"/>"
              "<TrendRegion RegionHeightRatio=\"0.5\"/>"
              "<TrendRegion RegionId=\"4\" RegionHeightRatio=\"0\"/>"
              "</TrendRegions></IoView>");
    CIoViewTrend v;
    ASSERT_EQ(v.FromXmlInChild(Doc.RootElement()), 1);
    EXPECT_EQ(v.GetBtnIndexMap(), (std::map<int, int>{{1, 3}})) << "an element without a type is skipped";
    ASSERT_EQ(v.GetIndexNameMap().size(), 1u);
    EXPECT_EQ(v.GetIndexNameMap().at(4), CString(L"量比"));
    EXPECT_EQ(v.GetSubRegionRatios(), (std::vector<double>{0.25, 0.0})) << "ratios in [0, 1) with both attributes";
    // The result is 1 for a missing element too, so it does not tell whether anything was read.
    EXPECT_EQ(v.FromXmlInChild(nullptr), 1);
}

TEST(TrendXml, ButtonLinesComeBeforeNameLinesAndNamesAreEscaped)
{
    TiXmlDocument Doc;
    // Type 3 stands before type 1 here, but the output is sorted by type within each group, as the
    // maps keep their keys. Type 1 has both a button and a name and so appears on two lines.
    Doc.Parse("<IoView><TrendMerchType type=\"3\" BtnIndex=\"2\"/><TrendMerchType type=\"1\" BtnIndex=\"5\"/>"
              "<TrendMerchType type=\"1\" IndexName=\"A&quot;B&lt;\"/></IoView>");
    CIoViewTrend v;
    v.FromXmlInChild(Doc.RootElement());
    const CString Str = v.ToXmlEleInChild();
    EXPECT_EQ(Str, CString(L"    <TrendMerchType type=\"1\" BtnIndex=\"5\" />\n"
                           L"    <TrendMerchType type=\"3\" BtnIndex=\"2\" />\n"
                           L"    <TrendMerchType type=\"1\" IndexName=\"A&quot;B&lt;\" />\n"))
        << "no TrendRegions without a window and sub-regions";
    EXPECT_EQ(v.ToXmlInChild(), CString());

    // What was written reads back to the same maps.
    const std::string Text = "<IoView>" + std::string(CStringA(Str).GetString()) + "</IoView>";
    // The written text is a run of sibling elements without a root, so it is wrapped in one before
    // it can be parsed again.
    TiXmlDocument Doc2;
    Doc2.Parse(Text.c_str());
    CIoViewTrend v2;
    v2.FromXmlInChild(Doc2.RootElement());
    EXPECT_EQ(v2.GetBtnIndexMap(), v.GetBtnIndexMap());
    EXPECT_EQ(v2.GetIndexNameMap(), v.GetIndexNameMap());
}

// ---- merchandise and requests ------------------------------------------------------------------------------

TEST_F(TrendCore, AMerchandiseSetsItsTradingDayAndItsRequestsAskForTheDayBarsAndMines)
{
    Show(merchs[0]);
    T_MerchNodeUserData* pMain = view.GetMainData();
    ASSERT_NE(pMain, nullptr);
    ASSERT_TRUE(pMain->m_TrendTradingDayInfo.m_bInit);
    EXPECT_EQ(GetMarketDate(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen), kToday);
    ASSERT_EQ(view.GetTradingSessions().GetSize(), 1);
    CMarketIOCTimeInfo Info;
    EXPECT_EQ(view.GetCurrentIOCTime(Info), 1u);
    EXPECT_EQ(Info.m_TimeOpen, At(kToday, 930));

    // Showing the merchandise has already sent its own requests; they are cleared so that only
    // those of RequestViewData are counted.
    view.aSent.clear();
    view.aLandMineDates.clear();
    view.RequestViewData();
    // The realtime price, the day bars, then the minute bars of the shown days.
    ASSERT_EQ(view.aSent.size(), 3u);
    EXPECT_EQ(view.aSent[0].kind, "price");
    EXPECT_EQ(view.aSent[2].kind, "kline");
    EXPECT_EQ(view.aSent[2].iKLineType, int(EKTBMinute));
    const T_SentReq& k = view.aSent[1];
    // The day bars are tied to the trading date and not to the time of day, so the 14:00 on the
    // clock does not show in the request.
    EXPECT_EQ(k.kind, "kline");
    EXPECT_EQ(k.iKLineType, int(EKTBDay));
    // One day is shown by default, so 1 + 1 = 2 day bars are asked for.
    EXPECT_EQ(k.iCount, 2) << "shown days + 1";
    EXPECT_EQ(k.iSpecify, GmtTimeFromDate(kToday).GetTime()) << "the close cut to its day";
    for (const T_SentReq& r : view.aSent)
        EXPECT_EQ(r.StrCode, merchs[0]->GetCode());
    ASSERT_EQ(view.aLandMineDates.size(), 1u);
    EXPECT_EQ(view.aLandMineDates[0], CString(L"2024-06-04 00:00:00")) << "the day after the trading date";

    // The same merchandise again changes nothing and asks for nothing.
    view.aSent.clear();
    view.aLandMineDates.clear();
    Show(merchs[0]);
    EXPECT_TRUE(view.aSent.empty());
    EXPECT_TRUE(view.aLandMineDates.empty());
}

TEST_F(TrendCore, AChangeOnTheReusedMainRecordMakesNoSecondPriceCurve)
{
    // The region has to exist before the merchandise is shown, because the price and average
    // curves are put into it then.
    view.MakeMainRegion();
    Show(merchs[0]);
    ASSERT_NE(view.GetPriceCurve(), nullptr);
    ASSERT_EQ(view.MainRegion()->GetCurveNum(), 2) << "price and average";
    EXPECT_EQ(view.GetPriceCurve()->GetTitle(), CString(L" 分时走势"));
    EXPECT_EQ(view.GetAvgCurve()->GetTitle(), CString(L"均线"));
    // The second merchandise takes over the existing main record: its pointer changes while the
    // number of curves stays at two.
    Show(merchs[1]);
    EXPECT_EQ(view.MainRegion()->GetCurveNum(), 2);
    EXPECT_EQ(view.GetMainData()->m_pMerchNode, merchs[1]);
}

TEST_F(TrendCore, AHistoryDayTakesTheChosenDayNotTheServerClock)
{
    // Both members are set before the merchandise is shown, since that is when the trading day is
    // chosen.
    view.m_bHistoryTrend = true;
    view.m_TimeHistory = At(ticktest::kPrevDay, 1000);
    Show(merchs[0]);
    ASSERT_NE(view.GetMainData(), nullptr);
    EXPECT_EQ(GetMarketDate(view.GetMainData()->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen),
              ticktest::kPrevDay);
}

TEST_F(TrendCore, AnUnchangedMineListIsNotCopiedAgain)
{
    Show(merchs[0]);
    LandMineMap m;
    T_LandMineTitle t;
    t.m_StrTitle = L"news";
    m[At(kToday, 900).GetTime()].push_back(t);
    // The list is put straight into the merchandise and the view is then told of it, which is when
    // it takes its copy.
    merchs[0]->m_mapLandMine = m;
    view.OnVDataLandMineUpdate(merchs[0]);
    // The copy is kept by the mines' time texts.
    const TrendLandMineMap expect = {{CIoViewTrend::LandMineTimeText(At(kToday, 900)), {t}}};
    EXPECT_EQ(view.GetLandMineCopy(), expect);
    // An update for another merchandise is ignored and must leave the copy alone, not empty it.
    view.OnVDataLandMineUpdate(merchs[1]);  // not the view's merchandise
    EXPECT_EQ(view.GetLandMineCopy(), expect);
}

TEST_F(TrendCore, AForcedUpdateOnANewDayStartsTheNewTradingDay)
{
    view.MakeMainRegion();
    Show(merchs[0]);
    T_MerchNodeUserData* pMain = view.GetMainData();
    // Five blank bars serve as a marker: they vanish if the update starts a new trading day and
    // stay if it does not.
    pMain->m_aKLinesFull.SetSize(5);
    SetClock(At(20240604, 1000));
    // Only the requests of the forced update should be counted, not those sent by showing the
    // merchandise.
    view.aSent.clear();
    view.OnVDataForceUpdate();
    EXPECT_EQ(GetMarketDate(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen), 20240604);
    EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), 0) << "the old day's minutes are gone";
    ASSERT_EQ(view.GetTradingSessions().GetSize(), 1);
    EXPECT_EQ(view.GetTradingSessions()[0].m_TimeOpen, At(20240604, 930));
    ASSERT_EQ(view.aSent.size(), 3u) << "price, day bars, minute bars";
    EXPECT_EQ(view.aSent[1].iSpecify, GmtTimeFromDate(20240604).GetTime());

    // Within the day a forced update only asks again.
    pMain->m_aKLinesFull.SetSize(5);
    // The clock has moved by four hours but the date is still the main record's, so the marker
    // bars must survive.
    SetClock(At(20240604, 1400));
    view.OnVDataForceUpdate();
    EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), 5);
}

TEST_F(TrendCore, AForcedUpdateOfAHistoryDayComparesWithThatDayNotTheClock)
{
    view.MakeMainRegion();
    view.m_bHistoryTrend = true;
    view.m_TimeHistory = At(ticktest::kPrevDay, 1000);
    Show(merchs[0]);
    T_MerchNodeUserData* pMain = view.GetMainData();
    pMain->m_aKLinesFull.SetSize(5);
    // The clock is now on a later date than the chosen day. If the update compared with the clock,
    // it would clear the marker bars and move the view to that date.
    SetClock(At(20240605, 1000));
    view.OnVDataForceUpdate();
    EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), 5);
    EXPECT_EQ(GetMarketDate(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen), ticktest::kPrevDay);
}

TEST_F(TrendCore, TheCoreTimersMergeMinutesInASessionAndAskForMinesOutsideHistory)
{
    Show(merchs[0]);
    // Merges may already have happened while the merchandise was shown, so the checks count from
    // here.
    const int iBase = view.iMainMerges;
    SetClock(At(kToday, 1200));
    // The result says that the timer id is one of the core's, not that anything was done: at 12:00
    // it is true although nothing is merged. An unknown id, as at the end of this test, gives
    // false.
    EXPECT_TRUE(view.OnTrendCoreTimer(CIoViewTrend::kTimerMinute));
    EXPECT_EQ(view.iMainMerges, iBase) << "lunch break";
    SetClock(At(kToday, 1310));
    view.OnTrendCoreTimer(CIoViewTrend::kTimerMinute);
    EXPECT_EQ(view.iMainMerges, iBase + 1);

    view.aLandMineDates.clear();
    view.OnTrendCoreTimer(CIoViewTrend::kTimerLandMine);
    EXPECT_EQ(view.aLandMineDates.size(), 1u);
    // The flag is changed on the running view without showing the merchandise again, so the timer
    // has to check it each time it fires.
    view.m_bHistoryTrend = true;
    view.OnTrendCoreTimer(CIoViewTrend::kTimerLandMine);
    EXPECT_EQ(view.aLandMineDates.size(), 1u) << "a past day asks for no mines";
    EXPECT_FALSE(view.OnTrendCoreTimer(12345));
}

TEST_F(TrendCore, TheAuctionSubChartMakesRoomAtTheLeftOfTheRegions)
{
    view.MakeMainRegion();
    // The left margin depends on two things together, a shown merchandise and the selected auction
    // kind. Each is tried without the other before both are set.
    view.UpdateAxisSize(0);
    EXPECT_EQ(view.MainRegion()->GetLeftSkip(), 0);
    view.SetSelectedKind(CIoViewTrend::kTrendKindAuction);
    view.UpdateAxisSize(0);
    EXPECT_EQ(view.MainRegion()->GetLeftSkip(), 0) << "no merchandise yet";
    Show(merchs[0]);
    // Showing the merchandise replaced the button row, so the selection made earlier is gone and
    // has to be made again.
    view.SetSelectedKind(CIoViewTrend::kTrendKindAuction);  // the merchandise's row was built
    view.UpdateAxisSize(0);
    EXPECT_EQ(view.MainRegion()->GetLeftSkip(), 100);
}

TEST_F(TrendCore, TheAdvertisementGoesToTheHalfAwayFromThePrice)
{
    view.MakeMainRegion();
    // The rectangle starts out non-empty so that the refused calls can be seen to clear it.
    CRect rc(1, 2, 3, 4);
    EXPECT_EQ(view.GetAdvertiseRect(0, 50, &rc), 0);
    // The size is valid this time, so the refusal comes from the lack of a merchandise.
    EXPECT_EQ(view.GetAdvertiseRect(100, 50, &rc), 0);
    EXPECT_TRUE(rc.IsRectEmpty()) << "emptied when it cannot be placed";
    EXPECT_EQ(view.CanShowAdvertise(), 0);
    Show(merchs[0]);
    view.MainRegion()->SetRectView(CRect(0, 0, 800, 400));
    // A price of 0 has no place on the axis; it is treated as lying in the lower half, so the
    // advertisement goes to the upper one.
    merchs[0]->GetOrCreateRealtimePrice()->m_fPriceNew = 0;
    ASSERT_EQ(view.GetAdvertiseRect(100, 50, &rc), 1);
    const CRect R = view.MainRegion()->GetRectCurves();
    // The box is 100 wide against the right edge and 50 high, centred on a quarter of the curves'
    // height. With a top of 0 and a height of 400 it would reach from 75 to 125.
    EXPECT_EQ(rc, CRect(R.right - 100, R.top + R.Height() / 4 - 25, R.right, R.top + R.Height() / 4 + 25))
        << "a price that cannot be placed counts as the lower half";
    EXPECT_EQ(view.CanShowAdvertise(), 1);
}

// ---- overlays ----------------------------------------------------------------------------------------------

TEST_F(TrendCore, ThreeOverlaysTakeTheirColoursAndAFourthIsRefused)
{
    view.MakeMainRegion();
    EXPECT_EQ(view.AddCmpMerch(merchs[1], 1, 0), 0) << "no merchandise yet";
    Show(merchs[0]);
    EXPECT_EQ(view.AddCmpMerch(merchs[0], 1, 0), 0);
    // One toast in all means that the refusal before any merchandise was shown gave no message,
    // although one was asked for.
    ASSERT_EQ(view.aToasts.size(), 1u);
    EXPECT_EQ(view.aToasts[0], CString(L"叠加品种已经存在"));

    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(view.AddCmpMerch(merchs[i], 1, 0), 1) << i;
    const std::vector<COLORREF> c = view.CurveColors();
    // Price and average are the first two curves and each overlay adds one, so the overlays'
    // colours begin at index 2.
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(std::vector<COLORREF>(c.begin() + 2, c.end()), (std::vector<COLORREF>{0x549600, 0x004080, 0x7F7F7F}));

    EXPECT_EQ(view.AddCmpMerch(merchs[4], 1, 0), 0);
    ASSERT_EQ(view.aToasts.size(), 2u);
    EXPECT_EQ(view.aToasts[1], CString(L"已经超过允许的最大叠加商品数!"));
    // The second argument decides only whether a refusal is announced; the overlay is refused
    // either way.
    EXPECT_EQ(view.AddCmpMerch(merchs[4], 0, 0), 0);
    EXPECT_EQ(view.aToasts.size(), 2u) << "no message unless asked";

    // After the second of three goes, a new one takes the third colour again.
    view.RemoveCmpMerch(merchs[2]);
    // The colour follows the number of overlays present, not the colour that came free. Two are
    // left, so the new one takes the third colour, which the remaining last overlay has as well.
    ASSERT_EQ(view.AddCmpMerch(merchs[4], 0, 0), 1);
    const std::vector<COLORREF> c2 = view.CurveColors();
    ASSERT_EQ(c2.size(), 5u);
    EXPECT_EQ(c2[4], COLORREF(0x7F7F7F));
    EXPECT_EQ(c2[3], COLORREF(0x7F7F7F));
}

TEST_F(TrendCore, RemovingOverlaysKeepsTheMainMerchandiseAndItsAttendedEntry)
{
    view.MakeMainRegion();
    Show(merchs[0]);
    view.aSent.clear();
    // The last argument is 1 here, and the overlay's own data is asked for at once, in the same
    // three steps as for the main merchandise.
    ASSERT_EQ(view.AddCmpMerch(merchs[1], 0, 1), 1);
    ASSERT_EQ(view.aSent.size(), 3u) << "price, day bars and minute bars of the overlay";
    EXPECT_EQ(view.aSent[1].StrCode, merchs[1]->GetCode());
    ASSERT_EQ(view.AddCmpMerch(merchs[2], 0, 0), 1);

    // The flag is cleared first so that a redraw asked for by the earlier additions is not taken
    // for one caused by this removal.
    view.MainRegion()->ClearDrawFlag();
    view.RemoveCmpMerch(merchs[3]);  // not overlaid
    EXPECT_EQ(view.MainRegion()->GetDrawFlag(), 0u) << "nothing removed, nothing redrawn";

    view.RemoveAllCmpMerch();
    EXPECT_EQ(view.MainRegion()->GetCurveNum(), 2);
    // The attended list must still hold the main merchandise and nothing else. The two flags
    // gather this over the whole list, so the order of its entries does not matter.
    bool bOwn = false, bOther = false;
    for (INT_PTR i = 0; i < view.m_aSmartAttendMerchs.GetSize(); ++i) {
        bOwn |= view.m_aSmartAttendMerchs[i].m_pMerch == merchs[0];
        bOther |= view.m_aSmartAttendMerchs[i].m_pMerch != merchs[0];
    }
    EXPECT_TRUE(bOwn);
    EXPECT_FALSE(bOther);
    EXPECT_EQ(view.GetMainData()->m_pMerchNode, merchs[0]);
}

// ---- reference price and the minutes before the first trade --------------------------------------------

TEST_F(TrendCore, TheReferencePriceComesFromTheDayOrElseFromTheRealtimeRecord)
{
    Show(merchs[0]);
    T_MerchNodeUserData* pMain = view.GetMainData();
    CRealtimePrice* p = merchs[0]->GetOrCreateRealtimePrice();
    // The two prices differ on purpose, so the result shows which of them was used.
    p->m_fPricePrevClose = 10.0f;
    p->m_fPricePrevAvg = 11.0f;  // previous settlement
    // The day's own previous close wins whenever it is set. If it is 0, the realtime record stands
    // in with 10, but not for a past day, where the result stays 0.
    const struct {
        float fDay;
        bool bHistory;
        float fExpected;
    } cases[] = {{9.5f, false, 9.5f}, {0.0f, false, 10.0f}, {0.0f, true, 0.0f}, {9.5f, true, 9.5f}};
    for (const auto& c : cases) {
        pMain->m_TrendTradingDayInfo.m_fPricePrevClose = c.fDay;
        view.m_bHistoryTrend = c.bHistory;
        EXPECT_EQ(view.GetTrendReferPrice(), c.fExpected) << c.fDay << " " << c.bHistory;
    }
    view.m_bHistoryTrend = false;

    // A futures market measures from the previous settlement.
    CBreed Breed(99, L"f");
    CMarketInfo Mi;
    Mi.m_iMarketId = 990;
    Mi.m_eMarketReportType = ERTFuturesCn;
    CMarket Market(Breed, Mi);
    CMerchInfo Info;
    Info.m_StrMerchCode = L"F1";
    CMerch Future(Market, Info);
    Future.GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.0f;
    Future.GetOrCreateRealtimePrice()->m_fPricePrevAvg = 11.0f;
    // The main record now points to an object on this function's stack. The pointer is put back at
    // the end, before that object goes and while the view is still in use.
    pMain->m_pMerchNode = &Future;
    // The day's value is cleared so that the realtime record is consulted; for the futures market
    // that gives the 11 of the settlement and not the close of 10.
    pMain->m_TrendTradingDayInfo.m_fPricePrevClose = 0;
    EXPECT_EQ(view.GetTrendReferPrice(), 11.0f);
    pMain->m_pMerchNode = merchs[0];
}

TEST_F(TrendCore, APercentBaseExistsOnlyOnThePercentageAxis)
{
    view.MakeMainRegion();
    SetPrice(10.0f, 10.2f);
    Show(merchs[0]);
    // With the day's own value at 0 the base must come from the realtime record, hence the 10
    // expected below.
    view.GetMainData()->m_TrendTradingDayInfo.m_fPricePrevClose = 0;
    float f = -1;
    EXPECT_TRUE(view.GetCurvePercentBase(view.GetPriceCurve(), f));
    EXPECT_EQ(f, 10.0f);
    EXPECT_FALSE(view.GetCurvePercentBase(nullptr, f));
    // These two axis types are not the percentage axis, which is type 1. The output is then set to
    // the invalid value rather than left at -1.
    for (int iType : {0, 2}) {
        view.SetAxisYType(iType);
        f = -1;
        EXPECT_FALSE(view.GetCurvePercentBase(view.GetPriceCurve(), f)) << iType;
        EXPECT_EQ(f, CChartCurve::GetInvalidPriceBaseYValue());
    }
}

TEST_F(TrendCore, BeforeTheFirstTradeTheStateStartsAMinuteAfterTheOpen)
{
    Show(merchs[0]);
    SetPrice(10.0f, 0.0f);
    view.GetMainData()->m_TrendTradingDayInfo.m_fPricePrevClose = 10.0f;
    // The clock must be more than 59 seconds past the open: at 09:30:59 the difference is exactly
    // 59 and not enough, at 09:31:00 it is 60.
    SetClock(At(kToday, 930, 59));
    EXPECT_FALSE(view.NeedFillBeforeFirstTrade()) << "open + 59 s is not exceeded";
    SetClock(At(kToday, 931, 0));
    EXPECT_TRUE(view.NeedFillBeforeFirstTrade());
    SetPrice(10.0f, 10.1f);
    EXPECT_FALSE(view.NeedFillBeforeFirstTrade()) << "it has traded";
    // The price is put back to untraded so that the history flag is the only reason left for the
    // refusal.
    SetPrice(10.0f, 0.0f);
    view.m_bHistoryTrend = true;
    EXPECT_FALSE(view.NeedFillBeforeFirstTrade()) << "a past day";
}

TEST_F(TrendCore, FlatMinutesRunFromTheOpenToNowAtTheReferencePrice)
{
    Show(merchs[0]);
    SetPrice(10.0f, 0.0f);
    T_MerchNodeUserData* pMain = view.GetMainData();
    pMain->m_TrendTradingDayInfo.m_fPricePrevClose = 10.0f;
    // The filling adds nothing when the day already has bars, so the array has to be empty to
    // begin with.
    pMain->m_aSourceKLines.RemoveAll();
    SetClock(At(kToday, 1005));
    view.FillBeforeFirstTrade();
    // From 09:30 to 10:05 are 35 minutes, and as both ends get a bar that makes 36.
    ASSERT_EQ(pMain->m_aSourceKLines.GetSize(), 36) << "09:30 ... 10:05";
    EXPECT_EQ(pMain->m_aSourceKLines[0].m_TimeCurrent, At(kToday, 930));
    EXPECT_EQ(pMain->m_aSourceKLines[35].m_TimeCurrent, At(kToday, 1005));
    for (INT_PTR i = 0; i < pMain->m_aSourceKLines.GetSize(); ++i) {
        EXPECT_EQ(pMain->m_aSourceKLines[i].m_fPriceClose, 10.0f);
        EXPECT_EQ(pMain->m_aSourceKLines[i].m_fPriceAvg, 10.0f);
    }
    view.FillBeforeFirstTrade();
    EXPECT_EQ(pMain->m_aSourceKLines.GetSize(), 36) << "bars of the day are there: nothing added";

    // Across the lunch break the afternoon follows the morning's 121 minutes.
    pMain->m_aSourceKLines.RemoveAll();
    SetClock(At(kToday, 1302));
    view.FillBeforeFirstTrade();
    // The morning runs from 09:30 to 11:30 with 121 bars and the afternoon adds 13:00, 13:01 and
    // 13:02. Unlike on the time axis, 11:30 and 13:00 each have a bar of their own here.
    ASSERT_EQ(pMain->m_aSourceKLines.GetSize(), 121 + 3);
    EXPECT_EQ(pMain->m_aSourceKLines[120].m_TimeCurrent, At(kToday, 1130));
    EXPECT_EQ(pMain->m_aSourceKLines[121].m_TimeCurrent, At(kToday, 1300));
}

TEST_F(TrendCore, TheRebuildBeforeTheFirstTradeShowsTheFlatMinutes)
{
    Show(merchs[0]);
    T_MerchNodeUserData* pMain = view.GetMainData();
    pMain->m_TrendTradingDayInfo.m_fPricePrevClose = 10.0f;
    // An opening price above 0 marks the day as traded, so the first rebuild must leave the full
    // list empty even though the time is right.
    SetPrice(10.0f, 10.1f);
    SetClock(At(kToday, 1005));
    pMain->m_aKLinesFull.RemoveAll();
    view.UpdateBeforeFirstTrade();
    EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), 0) << "it has traded: no flat minutes";
    SetPrice(10.0f, 0.0f);
    view.UpdateBeforeFirstTrade();
    // 36 flat minutes 09:30 ... 10:05 on the grid: the opening bar, then 09:31 ... 10:06.
    ASSERT_EQ(pMain->m_aKLinesFull.GetSize(), 37);
    ASSERT_NE(pMain->m_pKLinesShow, nullptr);
    EXPECT_EQ(pMain->m_pKLinesShow->GetSize(), 37) << "the flat minutes are the shown nodes";
}

}  // namespace
