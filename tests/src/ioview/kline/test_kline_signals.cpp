// The signals drawn over the K-line view's bars: expert-trading points, the special indicator's
// turns, the trade-system formula's arrows; the chart-update messages of a redraw; the strategy
// banner record the cloud indicators read; and a picture of a day chart with the signals.
#include "kline_draw_view.h"
#include "../../picture_checks.h"

#include "commonlib/ImageUtil.h"
#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pt = platform::test;
using klinetest::CDrawKLineView;

namespace {

// A plain icon of a colour, standing for the program's PNG resources.
Gdiplus::Image* MakeIcon(int cx, int cy, Gdiplus::Color clr)
{
    // The caller owns the returned bitmap: SetMarkImage passes it to the view's slots, while
    // pLongIcon and pShortIcon are deleted by the view class below.
    auto* p = new Gdiplus::Bitmap(cx, cy, PixelFormat32bppARGB);
    Gdiplus::Graphics g(p);
    Gdiplus::SolidBrush brush(clr);
    g.FillRectangle(&brush, 0, 0, cx, cy);
    return p;
}

// The drawing view with its outside inputs replaced: arrow icons come from two plain pointers, a
// bar reload becomes a counter, and the strategy library's answer is a list the test fills. Tests
// redraw the view and then read the rectangles and marks it kept.
class CSignalKLineView : public CDrawKLineView {
public:
    ~CSignalKLineView() override
    {
        delete pLongIcon;
        delete pShortIcon;
    }
    // The icons the view finds among its mark images (owned by the view from then on).
    void SetMarkImage(int iSlot, Gdiplus::Image* p)
    {
        // The old image is deleted first, or it would leak. Passing null empties the slot, which
        // is how a test takes an icon away.
        delete m_aMarkImages[iSlot];
        m_aMarkImages[iSlot] = p;
    }
    Gdiplus::Image* GetTradeSignalIcon(int iKind) override { return iKind == 1 ? pShortIcon : pLongIcon; }
    int UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool bForce) override
    {
        (void)pData, (void)bForce;
        ++iRebuilds;
        return 1;
    }
    void GetVirtualCloudFormulas(const CString& StrCloudId, const CString& StrCode,
                                 std::vector<CFormularContent*>& aOut) override
    {
        // The question is stored as a pair of strategy name and code before it is answered. The
        // formulas handed out are pointers to objects the test owns.
        aCloudAsks.emplace_back(StrCloudId.GetString(), StrCode.GetString());
        aOut = aCloudFormulas;
    }
    using CIoViewKLine::GetVirtualCloudBanner;
    using CIoViewKLine::T_VirtualCloudBanner;

    Gdiplus::Image* pLongIcon = nullptr;
    Gdiplus::Image* pShortIcon = nullptr;
    int iRebuilds = 0;
    std::vector<std::pair<std::wstring, std::wstring>> aCloudAsks;
    std::vector<CFormularContent*> aCloudFormulas;  // what the library answers
};

struct T_SignalWindow {
    // The ASSERT macros return from the function they stand in, so Make has to return void, and a
    // failure here ends Make but not the test that called it.
    void Make(int cx = 900, int cy = 620)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view = std::make_unique<CSignalKLineView>();
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        view->InitialIoViewFace(view.get());
        pt::Pump();
        ASSERT_TRUE(view->IsRegionSplitDone());
    }
    ~T_SignalWindow()
    {
        // Windows go before the object: the child window is destroyed while its C++ object is
        // still alive, then the parent, and lastly the view is freed.
        if (view && view->m_hWnd)
            view->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        view.reset();
    }
    CWnd parent;
    std::unique_ptr<CSignalKLineView> view;
};

// The visible bar a mark is centred on, or -1.
int BarOfCentre(CSignalKLineView& v, const CRect& rc)
{
    // The centre is compared exactly, in whole pixels: a 16-pixel icon at x = 100 spans 92 to 108,
    // and (92 + 108) / 2 gives 100 again. The index counts visible bars, so it matches the full
    // index when the view shows from bar 0.
    for (int i = 0; i < v.m_pRegionMain->GetAxisNodeCount(); ++i) {
        int x;
        if (v.m_pRegionMain->NodeToClientX(i, x) && (rc.left + rc.right) / 2 == x)
            return i;
    }
    return -1;
}

// A trade-system output line named StrName with the value 1 at the given bars (others 0).
void SetSignalLine(T_IndexOutArray& Out, const char* pszName, int iBars, std::initializer_list<std::pair<int, float>> aValues)
{
    // Takes the next free slot and raises the count in one step, so the order of calls fixes each
    // line's index.
    T_IndexOut& l = Out.index[Out.iIndexNum++];
    std::strncpy(l.StrName, pszName, sizeof(l.StrName) - 1);
    l.iPointNum = iBars;
    l.pPoint = new float[size_t(iBars)];
    // new float[] leaves the values undefined, so the fill must come before the listed bars are
    // set; otherwise a bar not listed could hold a stray value and show an arrow.
    std::fill(l.pPoint, l.pPoint + iBars, 0.f);
    for (const auto& [iBar, f] : aValues)
        l.pPoint[iBar] = f;
}

class KLineSignals : public ::testing::Test {
protected:
    void SetUp() override
    {
        win.Make();
        pMerch = center.Add(0, 0, L"600001", L"测试股份");
    }
    CSignalKLineView& view() { return *win.view; }
    // Members are destroyed in reverse order, so win goes first and the view is gone before the
    // center and the merchandise it points to. Keep win declared last.
    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    T_SignalWindow win;
};

// Wanted and drawn bars are found by separate routes: the wanted ones by matching each point's
// time to a bar's time, the drawn ones by turning each rectangle's centre back into a bar. The two
// sets must be equal, so a missing icon and an extra one both fail.
TEST_F(KLineSignals, ExpertTradePointsSitUnderTheLowOfTheirBars)
{
    const std::vector<CKLine> aBars = klinetest::WeekdayBars(20230901, 120);
    view().ShowBars(pMerch, aBars);
    view().SetMarkImage(23, MakeIcon(16, 16, Gdiplus::Color(255, 255, 200, 0)));
    view().m_pExpertTrade = std::make_unique<CExpertTrade>(EETTMA, 0.f);
    CArray<CKLine, CKLine&> a;
    // The array's Add takes a non-const reference, so the loop variable is a copy and not a
    // reference into the const vector.
    for (CKLine k : aBars)
        a.Add(k);
    view().m_pExpertTrade->UpdateAll(a);
    const std::vector<T_ExpertTradePoint>& aPoints = view().m_pExpertTrade->GetTradePoint();
    ASSERT_GE(aPoints.size(), 2u) << "the bars cross their averages";
    std::set<int> aWanted;
    for (const T_ExpertTradePoint& p : aPoints)
        for (size_t i = 0; i < aBars.size(); ++i)
            if (aBars[i].m_TimeCurrent.GetTime() == p.m_iTime)
                aWanted.insert(int(i));
    // Equal sizes mean that each point found a bar and no two share one; a point whose time
    // matches no bar would make the set smaller.
    ASSERT_EQ(aWanted.size(), aPoints.size());
    view().RefreshRegion();
    pt::Pump();
    std::set<int> aGot;
    for (const CRect& rc : view().m_aExpertTradeRects) {
        const int i = BarOfCentre(view(), rc);
        aGot.insert(i);
        int x, yLow, yHigh;
        ASSERT_TRUE(view().GetBarMarkPlace(i, x, yLow, yHigh));
        // The 16-pixel icon is centred on the bar, one pixel below its low: x = 100 and yLow = 300
        // give (92, 301, 108, 317).
        EXPECT_EQ(rc, CRect(x - 8, yLow + 1, x + 8, yLow + 17));
    }
    EXPECT_EQ(aGot, aWanted);

    // Points all before the bars shown draw nothing; so does a missing icon.
    T_MerchNodeUserData* pData = view().GetMainData();
    pData->UpdateShowData(110, 120);
    view().RefreshRegion();
    pt::Pump();
    // Whether the last ten bars hold a point depends on the data, so the expectation is worked out
    // from aWanted: the list must be empty when no wanted bar is 110 or later, and filled
    // otherwise.
    const bool bLateOnes = std::any_of(aWanted.begin(), aWanted.end(), [](int i) { return i >= 110; });
    EXPECT_EQ(view().m_aExpertTradeRects.empty(), !bLateOnes);
    // The whole range comes back before the icon is removed, so that an empty list can be put down
    // to the icon alone.
    pData->UpdateShowData(0, 120);
    view().SetMarkImage(23, nullptr);
    view().RefreshRegion();
    pt::Pump();
    EXPECT_TRUE(view().m_aExpertTradeRects.empty());
}

// Line names are matched without regard to case and pick kind and side: ENTERLONG and EXITSHORT
// give kind 0 below the low, EXITLONG and ENTERSHORT give kind 1 above the high. The name OTHER
// gives nothing.
TEST_F(KLineSignals, TradeSystemArrowsByLineNameAndSide)
{
    const int n = 12;
    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, n));
    view().pLongIcon = MakeIcon(14, 10, Gdiplus::Color(255, 255, 0, 0));
    view().pShortIcon = MakeIcon(14, 10, Gdiplus::Color(255, 0, 255, 0));
    CFormularContent Formula;
    Formula.name = L"测试交易";
    view().m_pTradeFormula = &Formula;
    auto pOut = std::make_unique<T_IndexOutArray>();
    // Bar 7 carries 0.5 and has no row in the table below: a value above zero is not enough for an
    // arrow.
    SetSignalLine(*pOut, "ENTERLONG", n, {{2, 1.f}, {5, 1.f}, {7, 0.5f}, {9, 1.f}});
    SetSignalLine(*pOut, "exitlong", n, {{3, 1.f}, {8, 1.f}});
    SetSignalLine(*pOut, "ENTERSHORT", n, {{8, 1.f}});
    SetSignalLine(*pOut, "EXITSHORT", n, {{5, 1.f}, {9, 1.f}});
    SetSignalLine(*pOut, "OTHER", n, {{6, 1.f}});
    SetSignalLine(*pOut, "EXITSHORT", n, {{9, 1.f}});  // a third arrow below bar 9
    view().m_pTradeFormulaOut = std::move(pOut);
    view().RefreshRegion();
    pt::Pump();
    // (bar, kind, below the low, icons already on that side)
    struct Row {
        int iBar, iKind;
        bool bBelow;
        int iOut;
    } rows[] = {
        {2, 0, true, 0},
        {3, 1, false, 0},
        {5, 0, true, 0}, {5, 0, true, 1},  // ENTERLONG and EXITSHORT stack under the low
        {8, 1, false, 0}, {8, 1, false, 1},
        {9, 0, true, 0}, {9, 0, true, 1}, {9, 0, true, 1},  // a third lands on the second
    };
    const auto& aMarks = view().m_aTradeSignalMarks;
    // Marks come bar by bar, not line by line: bar 3 of the second line stands between bars 2 and
    // 5 of the first. The size is asserted because the loop uses one index on both lists.
    ASSERT_EQ(aMarks.size(), std::size(rows));
    for (size_t j = 0; j < std::size(rows); ++j) {
        const Row& r = rows[j];
        EXPECT_EQ(aMarks[j].iBar, r.iBar) << j;
        EXPECT_EQ(aMarks[j].iKind, r.iKind) << j;
        int x, yLow, yHigh;
        ASSERT_TRUE(view().GetBarMarkPlace(r.iBar, x, yLow, yHigh));
        // Icons are 14 by 10, so one already on that side moves the next 10 pixels further from
        // the bar. With yLow = 400 and yHigh = 200, iOut 1 gives 410 to 420 below and 180 to 190
        // above.
        const CRect rcWanted = r.bBelow ? CRect(x - 7, yLow + r.iOut * 10, x + 7, yLow + r.iOut * 10 + 10)
                                        : CRect(x - 7, yHigh - r.iOut * 10 - 10, x + 7, yHigh - r.iOut * 10);
        EXPECT_EQ(aMarks[j].rc, rcWanted) << j;
    }
    // Without the formula nothing is drawn, whatever the outputs say.
    view().m_pTradeFormula = nullptr;
    view().RefreshRegion();
    pt::Pump();
    EXPECT_TRUE(view().m_aTradeSignalMarks.empty());
}

// An icon marks a bar whose state is a buy or a sell; hold and none states draw nothing. The first
// redraw runs with an empty node list, the second with one node for each bar.
TEST_F(KLineSignals, SpecialIndicatorTurnsGetTheirIconsAndTips)
{
    const int n = 10;
    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, n));
    view().SetMarkImage(13, MakeIcon(12, 12, Gdiplus::Color(255, 255, 0, 0)));
    view().SetMarkImage(16, MakeIcon(12, 12, Gdiplus::Color(255, 0, 255, 0)));
    view().m_bShowSaneIndex = TRUE;
    // Too few nodes: computed again with the bars, nothing drawn.
    view().RefreshRegion();
    pt::Pump();
    EXPECT_GE(view().iRebuilds, 1);
    EXPECT_TRUE(view().m_bRecalcSaneHistory);
    EXPECT_TRUE(view().m_aSaneNodeRects.empty());

    const int aStates[n] = {ESNSNone, ESNSNone, ESNSHoldDown, ESNSBuy, ESNSHoldUp,
                            ESNSHoldUp, ESNSSell, ESNSHoldDown, ESNSBuy, ESNSHoldUp};
    T_MerchNodeUserData* pData = view().GetMainData();
    for (int i = 0; i < n; ++i) {
        T_SaneIndexNode Node;
        Node.m_iState = aStates[i];
        Node.m_fPrice = pData->m_aKLinesFull[i].m_fPriceClose;
        Node.m_iTime = pData->m_aKLinesFull[i].m_TimeCurrent.GetTime();
        view().m_aSaneIndexNodes.Add(Node);
    }
    // Cleared so that the check for 0 sees the next redraw alone: with as many nodes as bars there
    // must be no rebuild.
    view().iRebuilds = 0;
    view().RefreshRegion();
    pt::Pump();
    EXPECT_EQ(view().iRebuilds, 0);
    ASSERT_EQ(view().m_aSaneNodeRects.size(), 3u);
    const int aTurns[3] = {3, 6, 8};
    for (int j = 0; j < 3; ++j) {
        const auto& r = view().m_aSaneNodeRects[size_t(j)];
        EXPECT_EQ(r.iNode, aTurns[j]);
        int x, yLow, yHigh;
        ASSERT_TRUE(view().GetBarMarkPlace(aTurns[j], x, yLow, yHigh));
        // A 12-pixel icon keeps 3 pixels away from the bar: yLow = 300 puts a buy at 303 to 315,
        // yHigh = 100 puts a sell at 85 to 97.
        if (aStates[aTurns[j]] == ESNSBuy)
            EXPECT_EQ(r.rc, CRect(x - 6, yLow + 3, x + 6, yLow + 15)) << "a buy under the low";
        else
            EXPECT_EQ(r.rc, CRect(x - 6, yHigh - 15, x + 6, yHigh - 3)) << "a sell over the high";
    }
    // The tip of an icon is its node's.
    CString StrText, StrTitle;
    // Entry 1 is the sell at bar 6. Its icon must still be on show when the tip is asked, so this
    // comes before the switch-off.
    const CRect rc = view().m_aSaneNodeRects[1].rc;
    EXPECT_TRUE(view().GetTips(rc.CenterPoint(), StrText, StrTitle));
    EXPECT_NE(std::wstring(StrText.GetString()).find(L"卖出"), std::wstring::npos) << StrText.GetString();
    // Switched off: nothing drawn.
    view().m_bShowSaneIndex = FALSE;
    view().RefreshRegion();
    pt::Pump();
    EXPECT_TRUE(view().m_aSaneNodeRects.empty());
}

// The chart-update records queued for the view, taken off the queue: their kinds.
std::vector<int> TakeChartUpdates(HWND h)
{
    // Taking the messages off the queue by hand keeps them from the view's window procedure, so
    // this function has to delete the record that each wParam points to.
    std::vector<int> a;
    MSG m;
    while (::PeekMessage(&m, h, WM_CHART_UPDATE, WM_CHART_UPDATE, PM_REMOVE)) {
        auto* p = reinterpret_cast<T_ChartUpdateMsg*>(m.wParam);
        if (p)
            a.push_back(p->m_iKind);
        delete p;
    }
    return a;
}

TEST_F(KLineSignals, ARedrawPostsTheCrossAndAChangedScale)
{
    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, 30));
    view().RefreshRegion();
    pt::Pump();
    // Drains what the opening draws left behind, so that the lists below hold the records of the
    // later redraws.
    TakeChartUpdates(view().m_hWnd);
    const int iPosts = view().m_iMainYAxisPosts;
    // A new price range changes the main scale: kind 1; the time axis posts the cross (kind
    // 4 while the cursor is elsewhere).
    view().ShowBars(pMerch, klinetest::WeekdayBars(20230601, 30));
    view().GetMainData()->m_aKLinesFull[5].m_fPriceHigh *= 3;
    view().GetMainData()->UpdateShowData(0, 30);
    view().RefreshRegion();
    // No pump stands between the redraw and this call: pumping would dispatch the records to the
    // view and they would be missing from the list.
    const std::vector<int> a = TakeChartUpdates(view().m_hWnd);
    EXPECT_EQ(view().m_iMainYAxisPosts, iPosts + 1);
    EXPECT_EQ(std::count(a.begin(), a.end(), 1), 1);
    EXPECT_GE(std::count(a.begin(), a.end(), 4), 1);
    // The same scale again posts no kind 1.
    view().RefreshRegion();
    const std::vector<int> b = TakeChartUpdates(view().m_hWnd);
    EXPECT_EQ(std::count(b.begin(), b.end(), 1), 0);
    EXPECT_GE(std::count(b.begin(), b.end(), 4), 1);
}

TEST_F(KLineSignals, TheBannerRecordNamesTheStrategyAndItsMerchandise)
{
    CSignalKLineView::T_VirtualCloudBanner Banner;
    EXPECT_FALSE(view().GetVirtualCloudBanner(Banner)) << "no strategy bound";
    CFormularContent Formula;
    Formula.name = L"轮动策略";
    Formula.m_eFormularType = 4;
    view().m_StrategyBar.m_pFormula = &Formula;
    view().m_StrategyBar.m_pMerch = pMerch;
    view().m_StrategyBar.m_StrStrategyText = L"策略指标";
    view().m_StrategyBar.m_bRotationIndex = 1;
    ASSERT_TRUE(view().GetVirtualCloudBanner(Banner));
    EXPECT_EQ(Banner.pFormula, &Formula);
    EXPECT_EQ(Banner.pMerch, pMerch);
    // The record holds the address of the bar's own string, not a copy, so it is valid no longer
    // than the view.
    EXPECT_EQ(Banner.pPendingIndex, &view().m_StrategyBar.m_StrStrategyText);
    EXPECT_TRUE(Banner.bRotationIndex);
    EXPECT_EQ(Banner.StrRotationIndex, T_StrategyNames::RotationIndex());
    // The cloud indicators ask the library by the strategy's name and the merchandise's code.
    view().AddVirtualCloudIndex(true);
    ASSERT_EQ(view().aCloudAsks.size(), 1u);
    EXPECT_EQ(view().aCloudAsks[0].first, L"轮动策略");
    EXPECT_EQ(view().aCloudAsks[0].second, L"600001");
    // Formula is about to go out of scope while the view lives on until the fixture is destroyed,
    // so the view must let go of it here.
    view().m_StrategyBar.m_pFormula = nullptr;
    view().m_StrategyBar.m_pMerch = nullptr;
}

TEST_F(KLineSignals, AViewFromTheMemoryCacheTakesTheAskedStrategy)
{
    const CString StrRotation = T_StrategyNames::RotationFormula(), StrIndex = T_StrategyNames::RotationIndex(),
                  StrTracking = T_StrategyNames::TrackingIndex();
    T_StrategyNames::Set(L"MACD", StrIndex, StrTracking);  // a formula the library holds
    CFormularContent Main, Sub1, Sub2;
    Main.name = L"策略主图", Main.flag = EFFMainChart;
    Sub1.name = L"策略副图一", Sub1.flag = EFFSubChart;
    Sub2.name = L"策略副图二", Sub2.flag = EFFSubChart;
    view().aCloudFormulas = {&Main, &Sub1, &Sub2};
    // The code in the record is looked up through the center, so it must be set before the cache
    // is read.
    view().SetCenterManager(&center);

    // The arguments are market, code, command, period and extra indicator; period 1 stands for the
    // 60-minute bars checked below. The record waits in one shared instance until
    // FromIoViewMemoryCache takes it.
    T_ComposeStrategy::Instance().GloabSet(0, L"600001", 0, 1, L"KDJ");
    EXPECT_EQ(view().FromIoViewMemoryCache(), 1);
    EXPECT_EQ(view().m_iKLineInterval, int(ENTIMinute60));
    EXPECT_EQ(std::wstring(view().m_StrMerchCodeXml.GetString()), L"600001");
    EXPECT_EQ(view().m_StrategyBar.m_pMerch, pMerch);
    EXPECT_NE(view().m_StrategyBar.m_pFormula, nullptr);
    EXPECT_EQ(view().m_StrategyBar.m_bRotationIndex, 1);
    ASSERT_EQ(view().aCloudAsks.size(), 1u);
    EXPECT_EQ(view().aCloudAsks[0], std::make_pair(std::wstring(L"MACD"), std::wstring(L"600001")));
    // (name, region, height, main flag): the main formula over the bars, the others below in
    // halves of 200, then the extra indicator.
    struct Row {
        const wchar_t* pszName;
        int iRegion, iHeight, bMain;
    } rows[] = {{L"策略主图", 0, 0, 1}, {L"策略副图一", 1, 100, 0}, {L"策略副图二", 2, 100, 0}, {L"KDJ", 3, 0, 1}};
    ASSERT_EQ(view().m_aRegionXml.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = view().m_aRegionXml[i];
        EXPECT_EQ(std::wstring(r.StrIndexName.GetString()), rows[i].pszName);
        EXPECT_EQ(r.iRegionId, rows[i].iRegion) << i;
        EXPECT_EQ(r.iHeight, rows[i].iHeight) << i;
        EXPECT_EQ(int(r.bMainIndex), rows[i].bMain) << i;
    }
    // Counts the two formulas flagged as sub charts; the KDJ row has region 3 but is not counted.
    EXPECT_EQ(view().m_iSubRegionCountXml, 2);
    EXPECT_EQ(T_ComposeStrategy::Instance().m_iMarketId, -1) << "the record is consumed";

    // A period the strategy does not have, or a merchandise not known: the element stands,
    // and the record is consumed all the same.
    view().m_aRegionXml.clear();
    // Day interval and empty region list serve as markers that neither call may change. The first
    // record has period 7, the second a valid period 0 with a code the center lacks.
    view().m_iKLineInterval = ENTIDay;
    T_ComposeStrategy::Instance().GloabSet(0, L"600001", 0, 7, L"");
    view().FromIoViewMemoryCache();
    T_ComposeStrategy::Instance().GloabSet(0, L"999999", 0, 0, L"");
    view().FromIoViewMemoryCache();
    EXPECT_TRUE(view().m_aRegionXml.empty());
    EXPECT_EQ(view().m_iKLineInterval, int(ENTIDay));
    EXPECT_TRUE(T_ComposeStrategy::Instance().m_StrCode.IsEmpty());
    T_StrategyNames::Set(StrRotation, StrIndex, StrTracking);
    view().m_StrategyBar.m_pFormula = nullptr;
    view().m_StrategyBar.m_pMerch = nullptr;
    view().SetCenterManager(nullptr);
}

TEST(KLineSignalsRender, DayChartWithExpertPointsAndTradeSignals)
{
    // The skin is global, so it is kept here and put back after the inner block, when the window
    // and view drawn with the test's skin are gone.
    const int oldSkin = CSkinManager::GetSkinType();
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    const std::vector<CKLine> aBars = klinetest::WeekdayBars(20230901, 120);
    {
        T_SignalWindow w;
        w.Make(900, 620);
        CSignalKLineView& v = *w.view;
        ASSERT_EQ(v.AddSubRegion(0, 0, 0, 0), 1);
        v.ShowBars(pMerch, aBars);
        v.ShowVolume(0);
        ASSERT_NE(v.AddIndex(v.m_pRegionMain, L"MA", 1, false), nullptr);
        // Icons as the program's: an orange disc for the expert points, red and green arrows.
        auto disc = [] {
            auto* p = new Gdiplus::Bitmap(16, 16, PixelFormat32bppARGB);
            Gdiplus::Graphics g(p);
            g.Clear(Gdiplus::Color(0, 0, 0, 0));
            Gdiplus::SolidBrush b(Gdiplus::Color(255, 255, 170, 0));
            g.FillEllipse(&b, 2, 2, 12, 12);
            return p;
        };
        auto arrow = [](bool bUp, Gdiplus::Color clr) {
            auto* p = new Gdiplus::Bitmap(12, 14, PixelFormat32bppARGB);
            Gdiplus::Graphics g(p);
            g.Clear(Gdiplus::Color(0, 0, 0, 0));
            Gdiplus::SolidBrush b(clr);
            const Gdiplus::Point up[3] = {{6, 0}, {0, 13}, {12, 13}};
            const Gdiplus::Point down[3] = {{6, 13}, {0, 0}, {12, 0}};
            g.FillPolygon(&b, bUp ? up : down, 3);
            return p;
        };
        v.SetMarkImage(23, disc());
        v.pLongIcon = arrow(true, Gdiplus::Color(255, 255, 60, 60));
        v.pShortIcon = arrow(false, Gdiplus::Color(255, 0, 220, 90));
        v.m_pExpertTrade = std::make_unique<CExpertTrade>(EETTMA, 0.f);
        CArray<CKLine, CKLine&> a;
        for (CKLine k : aBars)
            a.Add(k);
        v.m_pExpertTrade->UpdateAll(a);
        // Trade signals at the expert trade's buys and sells, shifted by two bars.
        CFormularContent Formula;
        Formula.name = L"测试交易";
        v.m_pTradeFormula = &Formula;
        auto pOut = std::make_unique<T_IndexOutArray>();
        const int n = int(aBars.size());
        SetSignalLine(*pOut, "ENTERLONG", n, {});
        SetSignalLine(*pOut, "EXITLONG", n, {});
        for (const T_ExpertTradePoint& p : v.m_pExpertTrade->GetTradePoint())
            for (int i = 0; i + 2 < n; ++i)
                if (aBars[size_t(i)].m_TimeCurrent.GetTime() == p.m_iTime)
                    pOut->index[p.m_iBuy ? 0 : 1].pPoint[i + 2] = 1.f;
        v.m_pTradeFormulaOut = std::move(pOut);
        v.UpdateCrossColor();
        v.RefreshRegion();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(w.parent.m_hWnd, pt::OutputPath("kline_day_signals_black.png")));
        // Rising and falling candles, the orange expert discs and the trade arrows on them.
        EXPECT_TRUE(picture::ShowsColours(v.m_hWnd, v.m_pRegionMain->GetRectCurves(), {v.GetIoViewColor(ESCKLineRise), v.GetIoViewColor(ESCKLineFall)}));
        EXPECT_TRUE(picture::ShowsColours(v.m_hWnd, v.m_pRegionMain->GetRectCurves(),
                                          {RGB(255, 170, 0), RGB(255, 60, 60), RGB(0, 220, 90)}, 20, 16));
        EXPECT_FALSE(v.m_aExpertTradeRects.empty());
        EXPECT_FALSE(v.m_aTradeSignalMarks.empty());
        // Formula is destroyed before w at the end of the block, so the view must drop its pointer
        // while both still exist.
        v.m_pTradeFormula = nullptr;
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace

// The icons of the signal marks ship with the program: without them the marks draw nothing.
TEST(KLineSignalIcons, TheyShipWithTheProgram)
{
    for (UINT id : {548u, 550u, 518u, 380u, 381u, 737u, 739u, 738u}) {
        std::unique_ptr<Gdiplus::Image> pImage(ImageFromIDResource(id, L"PNG"));
        // A missing image ends the test at once, since its size could not be read; the identifier
        // tells which one it was.
        ASSERT_NE(pImage, nullptr) << id;
        EXPECT_GE(pImage->GetWidth(), 8u) << id;
        EXPECT_GE(pImage->GetHeight(), 8u) << id;
    }
}
