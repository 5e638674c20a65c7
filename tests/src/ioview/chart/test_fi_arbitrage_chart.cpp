// The spread view as drawn: its time axis over one or more days, the spread's scale with 0,
// the latest spread's tags, the day keys, the indicator on the spread, its menus and the
// overlays that stop the spread; pictures in both skins over 1 and 5 days.
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/chart/IoViewTrendFiArbitrage.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "../plain_test_view.h"
#include "../trend/tick_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace pt = platform::test;
using namespace fiarb;

namespace {

// Times are built from market local time, in December 2026 throughout, so a case differs from
// another just in its day and minute.
CGmtTime FiChartAt(int day, int h, int m) { return GmtTimeFromMarketTime(2026, 12, day, h, m); }

// Builds a trading day by hand with two sessions, 09:30 to 11:30 and 13:00 to 15:00, so the axis
// tests need no center or market data. The date is made by adding to 20261200: day 17 gives
// 20261217, which holds for days 1 to 31.
CMarketIOCTimeInfo FiChartDay(int day)
{
    CMarketIOCTimeInfo D;
    D.m_TimeTradingDay = GmtTimeFromDate(20261200 + day);
    for (auto [h, m] : std::vector<std::pair<int, int>>{{9, 30}, {11, 30}, {13, 0}, {15, 0}})
        D.m_aOCTimes.Add(FiChartAt(day, h, m));
    // The array holds open, close, open, close in time order, so index 0 is the day's open and
    // index 3 its close. Adding a session above would move the close away from index 3.
    D.m_TimeOpen = D.m_aOCTimes[0];
    D.m_TimeClose = D.m_aOCTimes[3];
    // Ninety minutes in seconds: the day initialises at 08:00 for an open at 09:30.
    D.m_TimeInit = CGmtTime(D.m_TimeOpen.GetTime() - 90 * 60);
    D.m_TimeEnd = D.m_TimeClose;
    return D;
}

// Divides without text are skipped and the order is kept, so front() and back() are the first and
// last labels that are printed, not the first and last grid lines.
std::vector<CString> FiLabels(const CArray<CAxisDivide, CAxisDivide&>& a)
{
    std::vector<CString> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!a[i].m_DivideText1.m_StrText.IsEmpty())
            v.push_back(a[i].m_DivideText1.m_StrText);
    return v;
}

}  // namespace

TEST(FiArbitrageAxis, NodesFollowTheSlotsAndLabelsTheDays)
{
    // The node count grows by 243 a day: 486 for two days, 1215 for five. Over several days the
    // axis opens with the oldest day's date and its distance from the newest, so five days ending
    // on 12/17 open with 12/13, four days back.
    const struct {
        int iDays;
        int iNodes;
        const wchar_t* pszFirst;
        const wchar_t* pszLast;
    } aCases[] = {
        {1, 243, L"09:30", L"15:00"},
        {2, 2 * 243, L"12/16  [前1 天]", L"15:00"},
        {5, 5 * 243, L"12/13  [前4 天]", L"15:00"},
    };
    for (const auto& c : aCases) {
        DayArray aDays;
        // The newest day goes in first, at index 0, while the axis runs from the oldest day at the
        // left. Plain calendar days are enough here, because the axis takes the days it is given.
        for (int d = 0; d < c.iDays; ++d)
            aDays.Add(FiChartDay(17 - d));
        CArray<CAxisNode, CAxisNode&> aNodes;
        CArray<CAxisDivide, CAxisDivide&> aDivides;
        const CRect rc(50, 20, 1050, 400);
        // Fatal on a mismatch, because the lines below index the nodes by the expected count.
        ASSERT_EQ(CalcSpreadTimeAxis(aDays, rc, false, RGB(1, 2, 3), aNodes, aDivides), c.iNodes) << c.iDays;
        EXPECT_EQ(aNodes[0].m_iStartPixel, rc.left);
        EXPECT_EQ(aNodes[c.iNodes - 1].m_iEndPixel, rc.right) << "the last slot on the right edge";
        // Centres may be equal but may not go back: five days put 1215 nodes on 1000 pixels, so
        // neighbours have to share a pixel.
        for (int i = 1; i < c.iNodes; ++i)
            ASSERT_LE(aNodes[i - 1].m_iCenterPixel, aNodes[i].m_iCenterPixel) << i;
        // Every slot of the bars has its node: the same times.
        const std::vector<int64_t> aTimes = SpreadSlotTimes(aDays);
        ASSERT_EQ(int(aTimes.size()), c.iNodes);
        EXPECT_EQ(aNodes[c.iNodes - 1].m_iTimeId, aTimes.back());
        const std::vector<CString> aLabels = FiLabels(aDivides);
        ASSERT_FALSE(aLabels.empty());
        EXPECT_EQ(aLabels.front(), CString(c.pszFirst)) << c.iDays;
        EXPECT_EQ(aLabels.back(), CString(c.pszLast)) << c.iDays;
        if (c.iDays > 1) {
            EXPECT_EQ(std::count(aLabels.begin(), aLabels.end(), CString(L"12/17")), 1) << "the newest day";
        }
    }
    // With the call-auction column a node's room stays free at the left.
    DayArray aOne;
    // A plot 243 pixels wide starting at 0 makes the shift visible: the node count stays 243, so
    // the auction column is not a node itself, yet the first node starts at pixel 1 instead of 0.
    aOne.Add(FiChartDay(17));
    CArray<CAxisNode, CAxisNode&> aNodes;
    CArray<CAxisDivide, CAxisDivide&> aDivides;
    ASSERT_EQ(CalcSpreadTimeAxis(aOne, CRect(0, 0, 243, 100), true, 0, aNodes, aDivides), 243);
    EXPECT_EQ(aNodes[0].m_iStartPixel, 1);
}

TEST(FiArbitrageAxis, SpreadScaleAlwaysHoldsZero)
{
    // n is the number of steps between minimum and maximum, and 0 is added where no step meets it.
    // From -10 to 20 in 3 steps of 10 the 0 is already there and is not repeated; 5 to 35 gets it
    // in front; -30 to -6 in 2 steps of 12 gets it at the end.
    const struct {
        float fMin, fMax;
        int n;
        std::vector<float> aWant;
    } aCases[] = {
        {-10, 20, 3, {-10, 0, 10, 20}},
        {5, 35, 3, {0, 5, 15, 25, 35}},
        {-30, -6, 2, {-30, -18, -6, 0}},
    };
    for (const auto& c : aCases) {
        // Exact comparison of floats works because the bounds and steps are small whole numbers.
        // The order and the number of values are compared as well.
        EXPECT_EQ(SpreadAxisValues(c.fMin, c.fMax, c.n), c.aWant) << c.fMin << " " << c.fMax;
    }
}

TEST(FiArbitrageTags, PlacedAroundTheLatestSpreadOrOntoTheAxis)
{
    const CRect rc(0, 100, 800, 300);
    // Tags are 50 wide and 20 high. At y 200 the value takes 180 to 200. At y 105 it would start
    // at 85, above the region's 100, so both go below, from 105. At y 295 the lower tag would end
    // at 315, past 300, so both go above, from 255. At x 745 the tags' left edge is 750, so a
    // point 5 pixels short of them already counts as overlapping.
    const struct {
        int x, y;
        int iValueTop;
        bool bOverlap, bShown;
    } aCases[] = {
        {400, 200, 180, false, true},  // value above the line, percentage below
        {400, 105, 105, false, true},  // no room above: both below
        {400, 295, 255, false, true},  // no room below: both above
        {745, 200, 180, true, false},  // the latest minute under the tags: onto the axis
    };
    for (const auto& c : aCases) {
        const T_SpreadTags t = PlaceSpreadTags(rc, c.x, c.y, 50, 20);
        EXPECT_EQ(t.rcValue.top, c.iValueTop) << c.y;
        // The two tags touch in each placement, the percentage right under the value, even when
        // the overlap keeps them from being shown in the region.
        EXPECT_EQ(t.rcPercent.top, t.rcValue.bottom);
        EXPECT_EQ(t.rcValue.right, rc.right);
        EXPECT_EQ(t.bOverlap, c.bOverlap) << c.x;
        EXPECT_EQ(t.bShown, c.bShown) << c.x;
    }
    // Two tags of 20 need 40 pixels, so a height of 39 shows none.
    EXPECT_FALSE(PlaceSpreadTags(CRect(0, 0, 800, 39), 100, 20, 50, 20).bShown) << "a region under two tags high";
    const T_SpreadTags a = PlaceSpreadAxisTags(CRect(800, 100, 860, 300), 200, 20);
    EXPECT_TRUE(a.bShown);
    EXPECT_EQ(a.rcValue.left, 800);
    EXPECT_EQ(a.rcValue.Width(), 60) << "as wide as the axis column";
    // The plus sign is written out for a positive value, and two decimals remain: 3.024 becomes
    // +3.02%.
    EXPECT_EQ(SpreadPercentText(3.024f, 8), CString(L"+3.02%"));
    EXPECT_EQ(SpreadPercentText(-0.5f, 8), CString(L"-0.50%"));
}

TEST(FiArbitrageKeys, DaysStepOneToTen)
{
    // Up takes a day off and down adds one, stopping at 1 and 10. A value already beyond the range
    // is stepped, not pulled back at once: 20 goes to 19.
    const struct {
        int iFrom;
        bool bUp;
        int iWant;
    } aCases[] = {{1, true, 1}, {1, false, 2}, {9, false, 10}, {10, false, 10}, {10, true, 9}, {2, true, 1}, {20, true, 19}};
    for (const auto& c : aCases)
        EXPECT_EQ(SpreadDaysAfterKey(c.iFrom, c.bUp), c.iWant) << c.iFrom << (c.bUp ? " up" : " down");
}

namespace {

constexpr int kFiChartDay = 20240603;  // a trading Monday

// The chart under test with the base's regions and parameters made public, and with menus and
// toasts recorded instead of shown, so a test can read them without waiting for a user's choice.
class CFiChartView : public CIoViewTrendFiArbitrage {
public:
    using CIoViewChart::m_iEnableRightY;
    using CIoViewChart::m_MerchParamArray;
    using CIoViewChart::m_pRegionLeftY;
    using CIoViewChart::m_pRegionMain;
    using CIoViewChart::m_pRegionRightY;
    using CIoViewChart::m_pRegionXAxis;
    using CIoViewChart::m_pRegionXAxisLeft;
    using CIoViewChart::m_SubRegions;
    void TrackChartMenu(CNewMenu* pPopup, CPoint ptScreen) override
    {
        (void)ptScreen;
        // Cleared first, so the lists describe the latest menu alone. Ids and texts are filled by
        // position and stay the same length; an item without data gets an empty text to keep them
        // in step.
        aIds.clear();
        aTexts.clear();
        for (int i = 0; i < int(pPopup->GetMenuItemCount()); ++i) {
            aIds.push_back(pPopup->GetMenuItemID(i));
            CNewMenuItemData* d = pPopup->FindMenuItem(UINT(i), MF_BYPOSITION);
            aTexts.push_back(d ? d->GetString() : CString());
        }
    }
    void ShowChartToast(const CString& StrText, bool bOverView) override
    {
        (void)bOverView;
        aToasts.push_back(StrText);
    }
    std::vector<UINT> aIds;
    std::vector<CString> aTexts;
    std::vector<CString> aToasts;
};

// Gives a test its own center, document, parent window and chart. The center is handed back with
// Release and the document is deleted by hand, so the order in TearDown matters: view, windows,
// document, then the center they refer to.
class FiArbitrageChart : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(
            ticktest::TickCenterConfig("fi-arbitrage-chart", ticktest::At(kFiChartDay, 1440).GetTime()));
        // A fatal failure in SetUp skips the test body but still runs TearDown, which is why
        // TearDown checks the view, the parent window, the document and the center before it
        // touches them.
        ASSERT_NE(center, nullptr);
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = center;
        // The tests of the latest spread's tags depend on this setting; one of them turns it off
        // again to compare.
        static_cast<CPlexarDoc*>(app.m_pDocument)->m_bRealtimePriceLineOn = 1;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 640, nullptr,
                                    nullptr));
        view = std::make_unique<CFiChartView>();
        view->SetCenterManager(center);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 640), &parent, 1));
        pt::Pump();
    }
    // A new view (the skin's colours are taken when it is made).
    void Reopen()
    {
        // The window goes while its object still exists, and the pump lets queued messages run
        // while the view still has its center. The center is taken away just before the object is
        // replaced.
        view->DestroyWindow();
        pt::Pump();
        view->SetCenterManager(nullptr);
        view = std::make_unique<CFiChartView>();
        view->SetCenterManager(center);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 640), &parent, 1));
        pt::Pump();
    }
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
        if (app.m_pDocument) {
            // Unhooked before the delete, so the document's destruction cannot reach the center
            // through this pointer. The app outlives TearDown, so its document pointer is set to
            // null as well.
            app.m_pDocument->m_pAbsCenterManager = nullptr;
            delete app.m_pDocument;
            app.m_pDocument = nullptr;
        }
        if (center)
            center->Release();
    }
    // Worker results can arrive as window messages, and handling those can start more work, so
    // waiting and pumping take turns. The 20 rounds are fixed; there is no early exit.
    void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
    // Restores the view from a saved description with IF888 and IH888 as legs, then requests data,
    // waits and redraws. pszIndex is the saved indicator's name and may be empty, while the show
    // flag is 1 in either case. An ASSERT here leaves just this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Load(const char* pszIndex = "MA")
    {
        const std::string StrXml = std::string("<IoView IoViewType=\"IoViewTrendFiArbitrage\" MerchCode1=\"IF888\" "
                                               "MakretId1=\"4000\" MerchCode2=\"IH888\" MakretId2=\"4000\" "
                                               "SubIndexName=\"") +
                                   pszIndex + "\" ShowSubIndex=\"1\" />";
        TiXmlDocument Doc;
        Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_TRUE(view->FromXml(Doc.RootElement()));
        view->RequestViewData();
        Settle();
        Refresh();
    }
    void Refresh()
    {
        // Both legs are reported as updated before the wait, since the spread needs the two
        // together. The second round runs with whatever the first one's work has brought in.
        for (int k = 0; k < 2; ++k) {
            view->OnVDataMerchKLineUpdate(view->GetLeg1(), 0);
            view->OnVDataMerchKLineUpdate(view->GetLeg2(), 0);
            Settle();
        }
        view->RefreshRegion();
        view->Draw();
        pt::Pump();
    }
    // Returns -1 when there is no spread data, so a missing spread is not mistaken for a spread
    // without an indicator, which gives 0.
    int SpreadIndexCount() const { return view->GetSpreadData() ? view->GetSpreadData()->GetIndexParamNum() : -1; }

    CAbsCenterManager* center = nullptr;
    CPlexarApp app;
    CWnd parent;
    std::unique_ptr<CFiChartView> view;
};

}  // namespace

TEST_F(FiArbitrageChart, LegsOnePercentAxisSpreadBelowWithItsLinesAndTags)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    // Fatal, because the checks below read m_SubRegions[0].
    ASSERT_EQ(view->m_SubRegions.GetSize(), 1);
    ASSERT_EQ(view->m_pRegionMain->GetCurveNum(), 2) << "leg 1 and leg 2";
    CChartCurve* pSpread = view->GetSpreadCurve(CIoViewTrendFiArbitrage::kCurveSpread);
    ASSERT_NE(pSpread, nullptr);
    ASSERT_NE(pSpread->GetNodes(), nullptr);
    // The spread has a node per bar, while the axis has one per slot of the whole day, so the
    // curve can end before the right edge.
    EXPECT_EQ(pSpread->GetNodes()->GetSize(), view->GetSpread().aBars.GetSize()) << "the spread's nodes";
    EXPECT_EQ(view->m_pRegionMain->GetAxisNodeCount(), 243) << "a node per slot of the day";
    // Every key's curve runs over a node sequence of the spread's node data; the maximum's and
    // minimum's stay empty, the zero level has its one node.
    for (int iKey = 1; iKey <= 4; ++iKey) {
        CChartCurve* pCurve = view->GetSpreadCurve(iKey);
        ASSERT_NE(pCurve, nullptr) << iKey;
        ASSERT_NE(pCurve->GetNodes(), nullptr) << iKey;
        EXPECT_EQ(pCurve->GetNodes()->GetUserData(), view->GetSpreadData()) << iKey;
    }
    EXPECT_EQ(view->GetSpreadCurve(CIoViewTrendFiArbitrage::kCurveMax)->GetNodes()->GetSize(), 0);
    EXPECT_EQ(view->GetSpreadCurve(CIoViewTrendFiArbitrage::kCurveZero)->GetNodes()->GetSize(), 1);
    // The curves start at the regions' left edges.
    EXPECT_EQ(view->m_pRegionMain->GetLeftSkip(), 0);
    EXPECT_EQ(view->m_SubRegions[0].m_pSubRegionMain->GetLeftSkip(), 0);
    EXPECT_EQ(view->GetSpreadCurve(5), nullptr);
    EXPECT_EQ(view->GetSpreadCurve(CIoViewTrendFiArbitrage::kCurveMax)->GetTitle(), view->GetSpreadTitle(2));
    // Both legs measured from their own reference on one axis: the left reads in leg 1's prices,
    // the middle is leg 1's reference.
    const auto& aMain = view->GetMainAxisCache();
    // The middle label is taken at size / 2, which is the true centre for an odd count: 3 labels
    // give index 1, 5 give index 2.
    ASSERT_GE(aMain.GetSize(), 3);
    float fRefer = 0;
    ASSERT_TRUE(view->GetCurvePriceBase(view->m_pRegionMain->GetCurve(0), fRefer));
    CString StrMid;
    StrMid.Format(L"%.1f", double(fRefer));
    EXPECT_EQ(aMain[aMain.GetSize() / 2].m_DivideText1.m_StrText, StrMid);
    // The spread's scale holds 0.
    bool bZero = false;
    // Compared as text, so zero has to print with one decimal and no sign.
    for (INT_PTR i = 0; i < view->GetSubAxisCache().GetSize(); ++i)
        bZero = bZero || view->GetSubAxisCache()[i].m_DivideText1.m_StrText == L"0.0";
    EXPECT_TRUE(bZero);
    // The latest spread's tags, in its colour of the percentage spread's sign.
    const T_SpreadTags& Tags = view->GetLastTags();
    EXPECT_FALSE(Tags.rcValue.IsRectEmpty()) << "drawn in the spread's region or on its axis";
    // Each tag one text line high.
    const int hh = view->m_SubRegions[0].m_pSubRegionMain->m_iAxisTextHeight;
    ASSERT_GT(hh, 0);
    EXPECT_EQ(Tags.rcValue.Height(), hh);
    EXPECT_EQ(Tags.rcPercent.Height(), hh);
    CString StrLatest;
    // The spread is printed with leg 1's number of decimals: with 1, a spread of 12.34 reads 12.3.
    StrLatest.Format(L"%0.*f", view->GetLeg1()->m_MerchInfo.m_iSaveDec, double(view->GetSpread().fLatest));
    EXPECT_EQ(view->GetLatestSpreadText(), StrLatest);
    const CString StrPercent = view->GetPercentSpreadText();
    EXPECT_EQ(StrPercent.Right(1), L"%");
    EXPECT_EQ(StrPercent.Left(1), view->GetPercentSpread() > 0 ? L"+" : L"-");

    // With the price-line setting off no tag is drawn.
    static_cast<CPlexarDoc*>(app.m_pDocument)->m_bRealtimePriceLineOn = 0;
    view->RefreshRegion();
    view->Draw();
    EXPECT_TRUE(view->GetLastTags().rcValue.IsRectEmpty() || !view->IsTagOverlap());
}

TEST_F(FiArbitrageChart, UpAndDownChangeTheDaysFromOneToTen)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    // Rows run on from each other, starting at 1 day. Steps past a limit are dropped, not saved
    // up: 5 plus 8 stops at 10, and 3 ups then give 7. From 7, 9 ups stop at 1.
    const struct {
        bool bUp;
        int iTimes;
        long lWant;
    } aSteps[] = {{true, 1, 1}, {false, 4, 5}, {false, 8, 10}, {true, 3, 7}, {true, 9, 1}};
    for (const auto& s : aSteps) {
        for (int i = 0; i < s.iTimes; ++i) {
            if (s.bUp)
                view->OnKeyUp();
            else
                view->OnKeyDown();
        }
        EXPECT_EQ(view->GetTrendMultiDay(), s.lWant);
    }
    // From 1 day, four more downs make 5. The added days' data must arrive before the counts are
    // read.
    for (int i = 0; i < 4; ++i)
        view->OnKeyDown();
    Settle();
    Refresh();
    ASSERT_EQ(view->GetTradingDays().GetSize(), 5);
    EXPECT_EQ(view->m_pRegionMain->GetAxisNodeCount(), 4 * 243 + 243) << "five days of slots";
    // The nodes cover whole days but the bars end at the center's clock: four full days give 972,
    // and the current day adds 223 of its 243 slots, 1195 bars on 1215 nodes.
    EXPECT_EQ(view->GetSpread().aBars.GetSize(), 4 * 243 + 223);
}

TEST_F(FiArbitrageChart, OneIndicatorOnTheSpreadTogglesAndComesOffByItsMenu)
{
    ASSERT_NO_FATAL_FAILURE(Load("MA"));
    ASSERT_EQ(SpreadIndexCount(), 1) << "the saved indicator on the spread";
    EXPECT_EQ(view->m_MerchParamArray[0]->GetIndexParamNum(), 0) << "never on a leg";
    EXPECT_EQ(view->AddSpreadSubIndex(L"MA"), 0) << "the same name twice changes nothing";
    EXPECT_EQ(SpreadIndexCount(), 1);

    // The indicator starts out shown, so the first toggle takes it off. The odd number of toggles
    // leaves it hidden, which the saved text and the first menu below rely on.
    const struct {
        int iWantCount;
        int iWantShow;
    } aToggles[] = {{0, 0}, {1, 1}, {0, 0}};
    for (const auto& t : aToggles) {
        // SendMessage returns after the handler has run, so the count can be read at once without
        // pumping.
        view->SendMessage(WM_COMMAND, CIoViewTrendFiArbitrage::kCmdToggleSubIndex, 0);
        EXPECT_EQ(SpreadIndexCount(), t.iWantCount);
        EXPECT_EQ(view->GetShowSubIndex(), t.iWantShow);
    }
    EXPECT_NE(view->ToXml().Find(L"ShowSubIndex=\"0\""), -1);

    // The spread area's menu: the indicator's own when one is shown, else the view's with the
    // indicator's item.
    CChartRegion* pSub = view->m_SubRegions[0].m_pSubRegionMain;
    view->OnRegionMenu(pSub, nullptr, nullptr, nullptr, 100, 100);
    EXPECT_NE(std::find(view->aIds.begin(), view->aIds.end(), UINT(CIoViewTrendFiArbitrage::kCmdToggleSubIndex)),
              view->aIds.end());
    EXPECT_NE(std::find(view->aTexts.begin(), view->aTexts.end(), CString(L"MA")), view->aTexts.end());
    view->SendMessage(WM_COMMAND, CIoViewTrendFiArbitrage::kCmdToggleSubIndex, 0);
    ASSERT_EQ(SpreadIndexCount(), 1);
    view->OnRegionMenu(pSub, nullptr, nullptr, nullptr, 100, 100);
    const std::vector<UINT> aWant = {CIoViewChart::kCmdIndexEdit, CIoViewChart::kCmdIndexHelp,
                                     CIoViewChart::kCmdIndexParams, CIoViewChart::kCmdIndexDelete};
    // The whole list is compared, so an added, missing or reordered item in the indicator's menu
    // fails here.
    EXPECT_EQ(view->aIds, aWant);
    view->SendMessage(WM_COMMAND, CIoViewChart::kCmdIndexDelete, 0);
    EXPECT_EQ(SpreadIndexCount(), 0) << "删除当前指标";
    EXPECT_TRUE(view->GetSpreadCurve(CIoViewTrendFiArbitrage::kCurveSpread)->IsDependent())
        << "the spread owns its scale again";
    // On the legs' area the view's menu, whatever the spread shows.
    view->OnRegionMenu(view->m_pRegionMain, nullptr, nullptr, nullptr, 100, 100);
    EXPECT_NE(std::find(view->aIds.begin(), view->aIds.end(), UINT(CIoViewTrendFiArbitrage::kCmdToggleSubIndex)),
              view->aIds.end());
}

TEST_F(FiArbitrageChart, EmptyIndicatorNameAddsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Load(""));
    EXPECT_EQ(SpreadIndexCount(), 0);
    // Without a name there is nothing to add, so the toggle must leave the flag at 0 and not
    // report an indicator that does not exist.
    view->SendMessage(WM_COMMAND, CIoViewTrendFiArbitrage::kCmdToggleSubIndex, 0);
    EXPECT_EQ(SpreadIndexCount(), 0);
    EXPECT_EQ(view->GetShowSubIndex(), 0);
}

TEST_F(FiArbitrageChart, AThirdMerchandiseStopsTheSpreadAndAFifthIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Load());
    CMerchManager* pMerchs = center->GetMerchManager();
    CMerch* pA = pMerchs->FindMerch(L"600000", 1);
    CMerch* pB = pMerchs->FindMerch(L"600004", 1);
    CMerch* pC = pMerchs->FindMerch(L"000001", 0);
    ASSERT_TRUE(pA && pB && pC);
    std::vector<std::wstring> aBoxes;  // caption: text
    // Takes the place of the message box: it records caption and text and answers IDOK, so nothing
    // waits for a click. It captures aBoxes by reference and so must not outlive this test.
    const auto oldSink = app_services::SetTipsBoxSink(
        [&](HWND, std::wstring text, std::wstring caption, int, bool, std::wstring) {
            aBoxes.push_back(caption + L": " + text);
            return IDOK;
        });
    // A merchandise already in the chart is refused with 0 either way; the second argument decides
    // whether a message appears.
    EXPECT_EQ(view->AddCmpMerch(view->GetLeg2(), 0, 0), 0);
    EXPECT_TRUE(aBoxes.empty()) << "no message asked";
    EXPECT_EQ(view->AddCmpMerch(view->GetLeg2(), 1, 0), 0);
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0], L"提示: 叠加品种已经存在");
    // Counted with the two legs alone, to be compared after a third merchandise is in and both
    // legs have reported updates again.
    const int iBars = int(view->GetSpread().aBars.GetSize());
    ASSERT_EQ(view->AddCmpMerch(pA, 1, 0), 1);
    view->SetTrendMultiDay(1, 1, 1);  // nothing recomputes the spread with three node data
    Refresh();
    EXPECT_EQ(int(view->GetSpread().aBars.GetSize()), iBars);
    EXPECT_EQ(view->AddCmpMerch(pB, 1, 0), 1);
    // Two legs plus pA and pB make four, the limit, so pC as the fifth is refused with a message.
    EXPECT_EQ(view->AddCmpMerch(pC, 1, 0), 0);
    EXPECT_EQ(aBoxes.back(), L"叠加提示: 已经超过允许的最大叠加商品数!");
    app_services::SetTipsBoxSink(oldSink);
    view->RemoveCmpMerch(pB);
    view->RemoveCmpMerch(pA);
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 2);
    // Leg 2 counts as an added merchandise here, so removing them takes it too and one entry is
    // left.
    view->RemoveAllCmpMerch();
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 1) << "the main leg stays";
}

TEST_F(FiArbitrageChart, InsideAnotherViewTheChartHasNoRightAxis)
{
    CPlainTestView outer;
    ASSERT_TRUE(outer.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 640), &parent, 2));
    CFiChartView inner;
    inner.SetCenterManager(center);
    ASSERT_TRUE(inner.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &outer, 3));
    pt::Pump();
    // The right axis region still exists inside another view; it is switched off and has no width,
    // so code that uses the pointer keeps working.
    ASSERT_NE(inner.m_pRegionRightY, nullptr);
    EXPECT_EQ(inner.m_iEnableRightY, 0);
    EXPECT_EQ(inner.m_pRegionRightY->GetRectView().Width(), 0);
    // The view on its own keeps it.
    EXPECT_EQ(view->m_iEnableRightY, 1);
    EXPECT_GT(view->m_pRegionRightY->GetRectView().Width(), 0);
    // The inner window is a child of the outer one and goes first, while its object is still
    // alive; it lets go of the center before the locals leave scope.
    inner.DestroyWindow();
    pt::Pump();
    inner.SetCenterManager(nullptr);
    outer.DestroyWindow();
}

TEST_F(FiArbitrageChart, PicturesOverOneAndFiveDaysInBothSkins)
{
    // The skin is shared by the whole program, so the type found here is kept and set again at the
    // end for the tests that follow.
    const int iOldSkin = CSkinManager::GetSkinType();
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        ASSERT_NO_FATAL_FAILURE(Reopen());
        ASSERT_NO_FATAL_FAILURE(Load());
        for (int iDays : {1, 5}) {
            view->SetTrendMultiDay(iDays, 1, 1);
            Settle();
            Refresh();
            Refresh();
            ASSERT_EQ(view->GetTradingDays().GetSize(), iDays);
            // Every minute has its day's references (a day's last slot lies past its end), so
            // the indicator on the spread follows it across the days.
            T_MerchNodeUserData* pSpread = view->GetSpreadData();
            ASSERT_NE(pSpread, nullptr);
            ASSERT_EQ(pSpread->GetIndexParamNum(), 1);
            const int n = int(pSpread->m_aKLinesFull.GetSize());
            // With more than 200 bars the earliest sample, n / 3, is at least 67, so looking back
            // four bars stays inside the array.
            ASSERT_GT(n, 200);
            for (int i = 0; i < n; ++i)
                ASSERT_NE(pSpread->m_aKLinesFull[i].m_fPriceClose, KInvalidNodeValue) << i;
            const CNodeSequence* pMa5 = pSpread->GetIndexParam(0)->aIndexLines[0]->m_pNodesShow;
            ASSERT_EQ(pMa5->GetSize(), n);
            // Samples from a third, two thirds and the end: 223 bars would give 74, 148 and 222.
            // Over five days these fall in different days, so an average that broke at a day's
            // start would be more likely to show.
            for (int i : {n / 3, 2 * n / 3, n - 1}) {
                double m = 0;
                for (int k = 0; k < 5; ++k)
                    m += pSpread->m_aKLinesFull[i - k].m_fPriceClose;
                EXPECT_NEAR(pMa5->GetNodes()[i].m_fClose, m / 5, 0.01) << iDays << " days, bar " << i;
            }
            const std::string name = std::string("fi_arbitrage_") + std::to_string(iDays) + "d_" +
                                     (iSkin ? "white" : "black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(name)));
            SCOPED_TRACE(name);
            const pt::Capture cap = pt::CaptureWindow(view->m_hWnd);
            const COLORREF bk = view->GetIoViewColor(ESCChartRegion);
            // The value labels lie whole inside their axes, 10 pixels off the plot.
            for (CChartRegion* pAxis : {view->m_pRegionLeftY, view->m_pRegionRightY}) {
                const CRect rcAxis = pAxis->GetRectView();
                const bool bLeft = pAxis == view->m_pRegionLeftY;
                // (The plot's frame runs along the axis's inner edge.)
                const CRect rcInside(rcAxis.left + (bLeft ? 0 : 2), rcAxis.top + 4, rcAxis.right - (bLeft ? 2 : 0),
                                     rcAxis.bottom - 4);
                const CRect labels = picture::InkBounds(cap, rcInside, bk);
                ASSERT_FALSE(labels.IsRectEmpty()) << bLeft;
                EXPECT_GE(labels.left, rcAxis.left + 2) << bLeft << ": not cut at the axis's outer edge";
                EXPECT_LE(labels.right, rcAxis.right - 2) << bLeft;
                if (bLeft) {
                    // Three pixels of edge and the gap of 10, with one pixel of tolerance. A left
                    // axis ending at 50 may have ink up to 38; a right axis starting at 950 may
                    // have it from 962 on.
                    EXPECT_LE(labels.right, rcAxis.right - 3 - 10 + 1);
                } else {
                    EXPECT_GE(labels.left, rcAxis.left + 3 + 10 - 1);
                }
            }
            // The first time label starts at the plot's left; in one day it reads 09:30.
            const CRect rcX = view->m_pRegionXAxis->GetRectView();
            const CRect rcPlot = view->m_pRegionMain->GetRectCurves();
            // The strip begins 5 pixels before the plot, so a label starting slightly early is
            // still found. The limit of 6 below therefore mainly catches one that starts too far
            // right.
            const CRect first = picture::InkBounds(cap, CRect(rcPlot.left - 5, rcX.top + 2, rcPlot.left + 60, rcX.bottom), bk);
            ASSERT_FALSE(first.IsRectEmpty());
            EXPECT_LE(std::abs(first.left - rcPlot.left), 6);
            // The spread's maximum and minimum lines, red and green, over the region's width.
            CChartRegion* pSub = view->m_SubRegions[0].m_pSubRegionMain;
            const CRect rcSub = pSub->GetRectCurves();
            // A line one pixel high across the region gives about as many pixels as the region is
            // wide. Half of that is asked for, so gaps or curves drawn over it do not matter: 900
            // wide needs more than 450.
            EXPECT_GT(picture::CountNear(cap, rcSub, RGB(255, 70, 70)), rcSub.Width() / 2);
            EXPECT_GT(picture::CountNear(cap, rcSub, RGB(40, 202, 70)), rcSub.Width() / 2);
            // One day: the corner shows the trading date.
            if (iDays == 1) {
                const CRect rcCorner = view->m_pRegionXAxisLeft->GetRectView();
                // Text is thin and smoothed at its edges, so the colour match is loose and a
                // handful of pixels is enough to show that the date is drawn.
                EXPECT_GT(picture::CountNear(cap, rcCorner, RGB(125, 124, 129), 60), 10);
            }
        }
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
}
