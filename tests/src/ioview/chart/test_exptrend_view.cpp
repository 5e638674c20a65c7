// The index trend view over the embedded market: the index it picks for a merchandise, what a
// second merchandise of the same index changes, the grid before the open, the day it builds
// from the answered minute bars, and pictures with the cross and the data window.
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/chart/IoViewExpTrend.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "../trend/tick_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace pt = platform::test;

namespace {

constexpr int kExpDay = 20240603;  // a trading Monday

// The using lines make two base members reachable, so the tests can read the main region and the
// list of sub-regions directly.
class CExpTrendTestView : public CIoViewExpTrend {
public:
    using CIoViewChart::m_pRegionMain;
    using CIoViewChart::m_SubRegions;
    int iTimerStarts = 0;
};

// Opening is left to the test bodies rather than to SetUp because each test chooses its own server
// time. TearDown closes whatever the body left open.
class ExpTrendView : public ::testing::Test {
protected:
    // iHhmm is the server clock as hour times 100 plus minute, so 1400 is 14:00. A failed ASSERT
    // only leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Open(int iHhmm)
    {
        pView = std::make_unique<CExpTrendTestView>();
        center = CreateCenterManager(ticktest::TickCenterConfig("exptrend", ticktest::At(kExpDay, iHhmm).GetTime()));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                    nullptr));
        // The center is attached before the window exists, so anything the view does while it is
        // being created already finds it.
        V().SetCenterManager(center);
        ASSERT_TRUE(V().Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 1));
        pt::Pump();
        ASSERT_NE(V().m_pRegionMain, nullptr);
        ASSERT_EQ(V().m_SubRegions.GetSize(), 1) << "the volume sub-chart";
    }
    void TearDown() override { Close(); }
    // Callable at any time: without a view it returns at once. Open makes the view before the
    // center, so a center cannot be left behind by that early return.
    void Close()
    {
        if (!pView)
            return;
        if (V().GetSafeHwnd())
            V().DestroyWindow();
        if (parent.GetSafeHwnd())
            parent.DestroyWindow();
        // Messages still queued by the two destroyed windows are delivered while the view object
        // and the center are alive.
        pt::Pump();
        // The view lets go of the center before the center is released below, so its destructor
        // cannot reach a dead pointer.
        V().SetCenterManager(nullptr);
        pView.reset();
        if (center)
            center->Release();
        center = nullptr;
    }
    // Gives null when the lookup leaves p untouched. The arguments run market then code, the
    // reverse of FindMerch.
    CMerch* Find(int iMarket, const wchar_t* pszCode)
    {
        CMerch* p = nullptr;
        center->GetMerchManager()->FindMerch(pszCode, iMarket, p);
        return p;
    }
    // Serves the cases where any merchandise of the market will do. An unknown market and an empty
    // one both give null.
    CMerch* FirstOf(int iMarket)
    {
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarket);
        return pMarket && pMarket->m_MerchsPtr.GetSize() > 0 ? pMarket->m_MerchsPtr[0] : nullptr;
    }
    void Bind(CMerch* pMerch)
    {
        ASSERT_NE(pMerch, nullptr);
        V().OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    }
    // Worker jobs and window messages can feed each other: an answer handled in Pump may queue new
    // work. Alternating the two for a fixed 20 rounds lets such chains run out before a test reads
    // the result.
    void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
    // The "(none)" text turns a missing index into a readable mismatch instead of a null
    // dereference.
    CString IndexCode() { return V().GetMerchXml() ? V().GetMerchXml()->GetCode() : CString(L"(none)"); }

    // This reference belongs to the fixture, and Close gives it back with Release.
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    std::unique_ptr<CExpTrendTestView> pView;
    // Dereferences without a check, so it may be used only between Open and Close.
    CExpTrendTestView& V() { return *pView; }
};

// The first market and code name the merchandise to bind; the second pair names the index the view
// must pick for it.
struct T_IndexCase {
    const char* pszWhat;
    int iMarket;
    const wchar_t* pszCode;  // null: the market's first merchandise
    int iIndexMarket;
    const wchar_t* pszIndex;
};

TEST_F(ExpTrendView, EachMerchandiseShowsTheIndexOfItsBoard)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    // The rows run against one view, so each Bind also starts from the index of the row before. An
    // index is mapped like a stock: 399006 still leads to 399001. The futures and Hong Kong rows
    // end at 000001 of market 0, as the Shanghai stock does.
    const T_IndexCase aCases[] = {
        {"small and medium board (1004)", 1004, L"002001", 1000, L"399101"},
        {"growth board (1008)", 1008, nullptr, 1000, L"399102"},
        {"other Shenzhen stock", 1001, nullptr, 1000, L"399001"},
        {"Shenzhen index itself", 1000, L"399006", 1000, L"399001"},
        {"Shanghai stock", 1, L"600000", 0, L"000001"},
        {"futures contract", 4000, nullptr, 0, L"000001"},
        {"Hong Kong stock", 2002, nullptr, 0, L"000001"},
    };
    for (const T_IndexCase& c : aCases) {
        CMerch* pMerch = c.pszCode ? Find(c.iMarket, c.pszCode) : FirstOf(c.iMarket);
        ASSERT_NE(pMerch, nullptr) << c.pszWhat;
        CMerch* pIndex = V().GetAccordExpMerch(pMerch);
        ASSERT_NE(pIndex, nullptr) << c.pszWhat;
        EXPECT_EQ(pIndex->GetMarketId(), c.iIndexMarket) << c.pszWhat;
        EXPECT_EQ(pIndex->GetCode(), CString(c.pszIndex)) << c.pszWhat;
        Bind(pMerch);
        // Compares pointers, not codes: the view must hold the very object that GetAccordExpMerch
        // returned.
        EXPECT_EQ(V().GetMerchXml(), pIndex) << c.pszWhat << ": the view shows the index";
        // The view remembers the bound merchandise apart from the index it draws, so both have to
        // be checked.
        EXPECT_EQ(V().GetBoundMerch(), pMerch) << c.pszWhat;
        ASSERT_EQ(V().m_aSmartAttendMerchs.GetSize(), 1) << c.pszWhat;
        EXPECT_EQ(V().m_aSmartAttendMerchs[0].m_pMerch, pIndex) << c.pszWhat << ": only the index is attended";
        EXPECT_EQ(V().m_aSmartAttendMerchs[0].m_iDataServiceTypes, 10u) << c.pszWhat;
    }
}

TEST_F(ExpTrendView, AnotherMerchandiseOfTheSameIndexChangesNothingAndAnotherIndexRebinds)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    Bind(Find(1, L"600000"));
    V().RequestViewData();
    Settle();
    // Kept as a raw pointer so that the later checks can tell a reused node from a newly built
    // one.
    T_MerchNodeUserData* pMain = V().GetMainData();
    ASSERT_NE(pMain, nullptr);
    const INT_PTR nBars = pMain->m_aKLinesFull.GetSize();
    // 09:30 to 11:30 with both ends is 121 minutes, and 13:00 to 14:00 with both ends is 61,
    // together 182.
    ASSERT_EQ(nBars, 121 + 61) << "09:30 to 14:00 of the index";
    CChartCurve* pPrice = V().GetPriceCurve();
    ASSERT_NE(pPrice, nullptr);

    Bind(FirstOf(1));  // another Shanghai stock
    // The market's first entry may be 600000 itself. Binding it again would prove nothing about a
    // second merchandise, so the checks are skipped then.
    if (V().GetBoundMerch() != Find(1, L"600000")) {
        EXPECT_EQ(IndexCode(), L"000001");
        EXPECT_EQ(V().GetMainData(), pMain);
        EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), nBars) << "the shown day stays as it was";
    }
    // No data is requested after this Bind, so what follows is the effect of the rebinding alone.
    Bind(FirstOf(1001));
    EXPECT_EQ(IndexCode(), L"399001");
    EXPECT_EQ(V().GetMainData(), pMain) << "the main node is reused";
    EXPECT_EQ(V().GetPriceCurve(), pPrice) << "and the curves kept";
    EXPECT_EQ(pMain->m_pMerchNode, V().GetMerchXml());
    // Adding the curves again for the new index would raise this count above two.
    EXPECT_EQ(V().m_pRegionMain->GetCurveNum(), 2) << "no second price line";
}

TEST_F(ExpTrendView, TheAnsweredDayHasOneBarPerMinuteUpToTheServerTime)
{
    ASSERT_NO_FATAL_FAILURE(Open(1000));
    Bind(Find(1, L"600000"));
    V().RequestViewData();
    Settle();
    T_MerchNodeUserData* pMain = V().GetMainData();
    ASSERT_NE(pMain, nullptr);
    // 09:30 ... 10:00, both ends.
    ASSERT_EQ(pMain->m_aKLinesFull.GetSize(), 31);
    // In the morning session bar i stands for 09:30 plus i minutes, so bar 30 is 10:00, the server
    // time given to Open.
    const CGmtTime Last = pMain->m_aKLinesFull[30].m_TimeCurrent;
    EXPECT_EQ(Last.GetTime(), ticktest::At(kExpDay, 1000).GetTime());
    ASSERT_NE(pMain->m_pKLinesShow, nullptr);
    EXPECT_EQ(pMain->m_pKLinesShow->GetSize(), 31) << "the curves' nodes follow the bars";
    EXPECT_GT(pMain->m_TrendTradingDayInfo.GetPrevReferPrice(), 0) << "the index's reference price";
}

TEST_F(ExpTrendView, BeforeTheOpenTheAxesShowAnEmptyGrid)
{
    ASSERT_NO_FATAL_FAILURE(Open(900));
    Bind(Find(1, L"600000"));
    V().RequestViewData();
    Settle();
    ASSERT_NE(V().GetMainData(), nullptr);
    EXPECT_EQ(V().GetMainData()->m_aKLinesFull.GetSize(), 0) << "no minute before the open";
    // Marks every part of the region for redrawing, so that Draw works out the grid lines read
    // below.
    V().m_pRegionMain->SetDrawFlag(ERDFAll);
    V().Draw();
    pt::Pump();
    const auto& aY = V().m_pRegionMain->GetYDivides();
    ASSERT_GE(aY.size(), 3u);
    // Each comparison adds 0 or 1, so the sum is the number of doubled lines.
    int iEmphasised = 0;
    for (const CAxisDivide& d : aY) {
        EXPECT_TRUE(d.m_DivideText1.m_StrText.IsEmpty() && d.m_DivideText2.m_StrText.IsEmpty()) << "no labels";
        iEmphasised += d.m_eLineStyle == CAxisDivide::ELSDouble;
    }
    EXPECT_EQ(iEmphasised, 1) << "the middle line";
    EXPECT_EQ(V().GetMainAxisCache().GetSize(), 0);
    const auto& aSub = V().m_SubRegions[0].m_pSubRegionMain->GetYDivides();
    ASSERT_GE(aSub.size(), 2u) << "the sub-chart's even grid";
    for (const CAxisDivide& d : aSub)
        EXPECT_EQ(d.m_eLineStyle, CAxisDivide::ELSOne);
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("exptrend_preopen.png")));
    // The drawing passes hand the regions the chart-region colour.
    EXPECT_EQ(V().m_pRegionMain->GetBackColor(), V().GetIoViewColor(ESCChartRegion));
    EXPECT_EQ(V().m_pRegionXAxis->GetBackColor(), V().GetIoViewColor(ESCChartRegion));
    // The middle line two rows thick across the plot, the others one row; no curve.
    const pt::Capture cap = pt::CaptureWindow(V().m_hWnd);
    const COLORREF bk = V().GetIoViewColor(ESCChartRegion);
    const CRect rcPlot = V().m_pRegionMain->GetRectCurves();
    // Share of a one-pixel-high strip that differs from the background: 0 is an empty row, 1 a
    // solid line. Two pixels are cut off at each side to keep the frame out, and colours within 24
    // of the background count as background.
    auto rowInk = [&](int y) { return 1.0 - picture::ShareNear(cap, CRect(rcPlot.left + 2, y, rcPlot.right - 2, y + 1), bk, 24); };
    for (const CAxisDivide& d : aY) {
        const int y = d.m_iPosPixel;
        // Lines next to the plot's edge are left out, because the frame would add ink to their
        // rows or to the neighbouring ones.
        if (y <= rcPlot.top + 2 || y >= rcPlot.bottom - 3)
            continue;
        // The low bound lets a line with gaps pass; the doubled line below must be nearly solid.
        EXPECT_GT(rowInk(y), 0.4) << "a grid line at " << y;
        if (d.m_eLineStyle == CAxisDivide::ELSDouble)
            EXPECT_GT(std::max(rowInk(y - 1), rowInk(y + 1)), 0.9) << "the middle line is doubled";
    }
    // An empty rectangle means no pixel in the plot came within 12 of the price line's colour.
    EXPECT_TRUE(picture::ColourBounds(cap, rcPlot, V().GetIoViewColor(ESCPriceLine), 12).IsRectEmpty()) << "no price line yet";
}

// The chart in both skins with the cross moved by the keys, the data window showing its minute.
TEST_F(ExpTrendView, PicturesWithTheCrossAndTheDataWindowInBothSkins)
{
    // The skin is shared state that outlives this test, so the old one is kept and set again at
    // the end.
    const int iOldSkin = CSkinManager::GetSkinType();
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        // Does nothing on the first pass. On the second it drops the view of the previous skin, so
        // each view is created with its skin already chosen.
        Close();
        ASSERT_NO_FATAL_FAILURE(Open(1400));
        // The two pictures show different indexes, Shanghai for skin 0 and Shenzhen for skin 1.
        // Both have the same 182 minutes, so the node numbers below fit either.
        Bind(iSkin ? FirstOf(1001) : Find(1, L"600000"));
        V().RequestViewData();
        Settle();
        // The first key press below depends on there being no cross.
        V().m_pRegionMain->ActiveCross(false);
        V().RefreshRegion();
        V().Draw();
        pt::Pump();
        V().OnKeyLeft();  // no cross yet: the last minute
        EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 181) << "the last minute shown, 14:00";
        // 121 morning and 121 afternoon minutes make 242 nodes, of which only 0 to 181 have bars
        // at 14:00. The cross therefore starts at 181 and not at 241.
        EXPECT_EQ(V().m_pRegionMain->GetAxisNodeCount(), 242) << "the axis holds the whole day";
        // 181 minus 60 is node 121. The morning fills nodes 0 to 120, so 121 is the first
        // afternoon minute, 13:00.
        for (int i = 0; i < 60; ++i)
            V().OnKeyLeft();
        pt::Pump();
        CGridCtrlSys* pGrid = V().GetFloatGrid();
        ASSERT_NE(pGrid, nullptr);
        ASSERT_TRUE(pGrid->IsWindowVisible()) << "the data window shows the cross's minute";
        EXPECT_EQ(pGrid->GetRowCount(), 14);
        // Labels and values sit in separate rows of column 0: the price label in row 2, its value
        // in row 3. The labels begin with a space, which the exact comparison includes.
        EXPECT_EQ(pGrid->GetItemText(2, 0), L" 价格");
        EXPECT_EQ(pGrid->GetItemText(12, 0), L" 金额");
        EXPECT_FALSE(pGrid->GetItemText(3, 0).Trim().IsEmpty());
        EXPECT_EQ(pGrid->GetItemText(1, 0).Trim(), L"13:00") << "an hour back from 14:00";
        const std::string name = std::string("exptrend_cross_") + (iSkin ? "white" : "black") + ".png";
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(name)));
        // The cross's vertical line crosses the main chart in the cross colour.
        const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
        int x = 0;
        // x is relative to the view, while the capture is of the parent. They agree because the
        // view sits at 0,0 in a popup without a border.
        ASSERT_TRUE(V().m_pRegionMain->NodeToClientX(V().m_pRegionMain->m_iNodeCross, x));
        const CRect rc = V().m_pRegionMain->GetRectCurves();
        std::set<COLORREF> aColumn;
        // Samples every seventh row and collects the distinct colours. An unbroken line gives one
        // colour, and two more are allowed for curves crossing it.
        for (int y = rc.top + 5; y < rc.bottom - 5; y += 7)
            aColumn.insert(shot.at(x, y));
        EXPECT_LE(aColumn.size(), 3u) << "one line down the chart (and the curves it crosses)";
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
}


TEST_F(ExpTrendView, TheCrossKeysWrapAtBothEndsOfTheShownMinutes)
{
    ASSERT_NO_FATAL_FAILURE(Open(1000));
    Bind(Find(1, L"600000"));
    V().RequestViewData();
    Settle();
    V().RefreshRegion();
    V().Draw();
    pt::Pump();
    // Fixes the valid cross nodes at 0 to 30, which the expected values below rely on.
    ASSERT_EQ(V().GetMainData()->m_pKLinesShow->GetSize(), 31);
    CChartRegion* pMain = V().m_pRegionMain;
    // The steps form a chain: each key starts from the node the previous one left, so the rows
    // cannot be reordered. Left gives 29, for example, only because End went to 30 just before.
    struct {
        const char* pszKey;
        void (CIoViewExpTrend::*pfKey)();
        int iExpect;
    } aSteps[] = {
        {"Right without a cross: the first minute", &CIoViewExpTrend::OnKeyRight, 0},
        {"Left from the first: the last", &CIoViewExpTrend::OnKeyLeft, 30},
        {"Right from the last: the first", &CIoViewExpTrend::OnKeyRight, 0},
        {"End", &CIoViewExpTrend::OnKeyEnd, 30},
        {"Left", &CIoViewExpTrend::OnKeyLeft, 29},
        {"Home", &CIoViewExpTrend::OnKeyHome, 0},
    };
    for (const auto& s : aSteps) {
        (V().*s.pfKey)();
        EXPECT_TRUE(pMain->IsActiveCross()) << s.pszKey;
        EXPECT_EQ(pMain->m_iNodeCross, s.iExpect) << s.pszKey;
        // Main chart and sub-charts each have a cross state of their own, and a key has to switch
        // on both.
        for (INT_PTR i = 0; i < V().m_SubRegions.GetSize(); ++i)
            EXPECT_TRUE(V().m_SubRegions[i].m_pSubRegionMain->IsActiveCross()) << s.pszKey << ": the sub-chart too";
    }
    // Takes the cross away again, since the table covers only Right from that state.
    pMain->ActiveCross(false);
    V().OnKeyLeft();
    EXPECT_EQ(pMain->m_iNodeCross, 30) << "Left without a cross: the last minute";
}

}  // namespace
