// The arbitrage K-line chart over the embedded market: the sub charts it opens with, its
// display types, zoom and pan, the menu and its commands, and pictures in both skins.
#include "../../window_pixels.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/settings/DlgUserCycleSet.h"
#include "ioview/chart/ArbitrageChartShared.h"
#include "ioview/chart/IoViewKLineArbitrage.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/Drawers.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "../trend/tick_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <cmath>
#include <thread>
#include <vector>

namespace pt = platform::test;

namespace {

// Written as year, month and day in one number. Open builds the center's configuration from it,
// and the push test counts its 2000 day bars back from it.
constexpr int kArbKLineDay = 20240603;  // a trading Monday

// Opens the chart's internals to the tests and replaces the two places where the page would wait
// for a user. The using-declarations lift inherited members to public without changing them. The
// menu and the user cycle dialog are overridden, so a command runs straight through and the test
// reads what would have been offered.
class CArbKLineTestView : public CIoViewKLineArbitrage {
public:
    using CIoViewChart::m_pRegionCurrent;
    using CIoViewChart::m_pRegionLeftY;
    using CIoViewChart::m_pRegionMain;
    using CIoViewChart::m_SubRegions;
    using CIoViewKLineArbitrage::OnCalcYAxis;
    // Holds the items of the latest menu alone, flattened by WalkMenu. A test has to open a new
    // menu to see the effect of a command on it.
    std::vector<ticktest::T_MenuItem> menu;
    int menus = 0;
    // The one number is both the button and the value: anything but 0 means OK with that count. An
    // OK with a count of 0 therefore cannot be played through this view.
    UINT userCycleAnswer = 0;  // 0: Cancel

protected:
    // The popup is read while the call still runs and no pointer to it is kept, so the tests need
    // not know how long the page keeps its menu.
    void TrackChartMenu(CNewMenu* pPopup, CPoint ptScreen) override
    {
        (void)ptScreen;
        ++menus;
        menu.clear();
        ticktest::WalkMenu(pPopup, CString(), menu);
    }
    // On Cancel iValue stays as the caller passed it, so a page that used it in spite of the false
    // result would show up in the test.
    bool RunUserCycleDialog(int iKind, int& iValue) override
    {
        (void)iKind;
        if (!userCycleAnswer)
            return false;
        iValue = int(userCycleAnswer);
        return true;
    }
};

// Runs the page in a real window over a center. The usual order is Open, SetArbitrage, Settle,
// then Draw before divides or pixels are read; OpenModel does the first three. No view exists
// before Open, so V, Main and the other helpers must not be called earlier.
class ArbKLineChart : public ::testing::Test {
protected:
    // A failed ASSERT leaves this function but not the test that called it, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE. TearDown still runs after such a failure, and Close
    // copes with windows or a center that were never made.
    void Open()
    {
        // A new view for each Open lets one test close and reopen the page without state left from
        // the round before.
        pView = std::make_unique<CArbKLineTestView>();
        center = CreateCenterManager(ticktest::TickCenterConfig("arbkline", ticktest::At(kArbKLineDay, 1440).GetTime()));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, height, nullptr,
                                    nullptr));
        // The center goes in before the window is created, because creation already leads to the
        // first layout, and that layout adds a sub chart.
        V().SetCenterManager(center);
        ASSERT_TRUE(V().Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, height), &parent, 1));
        // Lets the messages of creation run. The regions are expected to exist from here on, and
        // the tests use m_pRegionMain without looking again.
        pt::Pump();
        ASSERT_NE(V().m_pRegionMain, nullptr);
    }
    void TearDown() override { Close(); }
    // Takes everything down in dependency order: the windows, then the messages still queued, then
    // the view's link to the center, the view itself and the center last. Without a view it
    // returns at once, so it may be called before the first Open and again from TearDown.
    void Close()
    {
        if (!pView)
            return;
        if (V().GetSafeHwnd())
            V().DestroyWindow();
        // The child has gone first by its own call. Destroying the parent first would take the
        // child's window with it.
        if (parent.GetSafeHwnd())
            parent.DestroyWindow();
        // Queued messages are handled while the view still has its center. After the next line
        // they would reach a page without one.
        pt::Pump();
        V().SetCenterManager(nullptr);
        pView.reset();
        // The pointer is null when CreateCenterManager failed, and it is set back to null so that
        // a later Close or Open does not meet the released center.
        if (center)
            center->Release();
        center = nullptr;
    }
    CMerch* Find(int iMarket, const wchar_t* pszCode)
    {
        // Starts as null, so a search that finds nothing and writes nothing gives null. Note the
        // argument order: market first here, code first in FindMerch.
        CMerch* p = nullptr;
        center->GetMerchManager()->FindMerch(pszCode, iMarket, p);
        return p;
    }
    // Looks the legs up in the center, so it works only after Open. Each call builds a new model
    // with the same contents, which lets a test call it again to get at the legs or the decimals.
    CArbitrage TwoLegs()
    {
        CArbitrage Arb;
        Arb.m_MerchA.m_pMerch = Find(1, L"600016");
        Arb.m_MerchB.m_pMerch = Find(1, L"600019");
        Arb.m_eArbitrage = EABTwoLegs;
        // The spread is leg A less leg B. A dearer leg B makes it negative, which the axis test
        // depends on.
        Arb.m_eArbPrice = EAPDDifference;
        Arb.m_iSaveDec = 2;
        return Arb;
    }
    // Requests answered, then the one rebuild of the combine timer.
    void Settle()
    {
        // Handling a reply in Pump may send further requests, for which the worker has to be
        // waited on again. Hence the repeated rounds in place of one wait and one pump.
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        // The clock is the real one here, so the wait simply outlasts the 10 ms for which the page
        // collects leg changes. The next Pump then delivers the timer.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pt::Pump();
    }
    // A complete model, daily, MACD below, its bars in.
    void OpenModel()
    {
        ASSERT_NO_FATAL_FAILURE(Open());
        V().SetArbitrage(TwoLegs());
        Settle();
        // Guards the tests built on this helper. Zooming, panning and the pictures would prove
        // little on a handful of bars.
        ASSERT_GT(Main()->m_aKLinesFull.GetSize(), 50) << "the legs' day bars make a spread";
    }
    T_MerchNodeUserData* Main() { return V().GetMainMerchNodeData(false); }
    CChartCurve* MainCurve() { return V().m_pRegionMain->GetDependentCurve(); }
    // Gives an empty string for a sub chart that shows no indicator, as one does before the page
    // has a model.
    CString SubIndex(int i) { return V().GetRegionIndexName(V().GetSubRegion(i)); }
    // Brings the layout and the divides up to date and then lets pending paints run, so that what
    // a test reads from the regions matches what it captures from the window.
    void Draw()
    {
        V().RefreshRegion();
        V().Draw();
        pt::Pump();
    }

    CAbsCenterManager* center = nullptr;
    // Read by Open alone, for the parent and the child alike. A test that needs a taller page sets
    // it before opening.
    int height = 640;
    CWnd parent;
    std::unique_ptr<CArbKLineTestView> pView;
    CArbKLineTestView& V() { return *pView; }
};

}  // namespace

TEST_F(ArbKLineChart, OpensWithMacdBelowAndAddsKdjThenAnotherIndex)
{
    // The first layout (the window's first size) of a page that saved no sub chart adds one;
    // it comes before the page's model, so MACD waits for the legs. The period picker learns
    // the page's cycle (a day).
    CDlgUserCycleSet::SetRememberedPeriod(5);
    // The remembered period was set to 5 just before, so the 1440 found afterwards can only come
    // from opening the page. It is a day in minutes, 24 x 60.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(CDlgUserCycleSet::GetRememberedPeriod(), 1440);
    ASSERT_EQ(V().GetSubRegionCount(), 1);
    // The sub chart is there but has no indicator yet. The same region shows MACD once the model
    // is set and its bars are in.
    EXPECT_EQ(SubIndex(0), L"");
    V().SetArbitrage(TwoLegs());
    Settle();
    EXPECT_EQ(SubIndex(0), L"MACD");

    // Each new sub chart takes MACD unless another shows it, then KDJ, then what is left.
    struct Case {
        const wchar_t* expected;
        bool other;  // neither MACD nor KDJ
    };
    // The rows build on each other. MACD is on show at the start, so the first add takes KDJ; the
    // second finds both taken and gets some other index, whose name is left open. Three sub charts
    // stand afterwards.
    for (const Case& c : {Case{L"KDJ", false}, Case{nullptr, true}}) {
        V().OnChartCommand(CIoViewKLineArbitrage::kCmdAddSubChart);
        // A new sub chart goes to the end of the list, so its index is the count less one.
        const int iLast = V().GetSubRegionCount() - 1;
        EXPECT_EQ(V().GetPickedSubRegion(), iLast) << "the new sub chart is the picked one";
        const CString Str = SubIndex(iLast);
        if (c.other) {
            EXPECT_FALSE(Str.IsEmpty());
            EXPECT_NE(Str, L"MACD");
            EXPECT_NE(Str, L"KDJ");
        } else {
            EXPECT_EQ(Str, c.expected);
        }
    }
    // Its curves hold the spread's shown bars.
    CChartRegion* pMacd = V().GetSubRegion(0);
    // Makes sure that curve 0 exists before the next line uses it.
    ASSERT_GT(pMacd->GetCurveNum(), 0);
    // The curve holds nodes for the bars on show, not for the full list. The two counts differ as
    // soon as the spread has more bars than the page shows.
    EXPECT_EQ(pMacd->GetCurve(0)->GetNodes()->GetSize(), Main()->m_iShowCountInFullList);

    // Deleting the picked sub chart (the last) leaves the others.
    V().m_pRegionCurrent = V().m_pRegionMain;
    // The command after the add command deletes. The main chart is the current region at this
    // point, so the delete falls on the picked sub chart, which the last add left at index 2.
    V().OnChartCommand(CIoViewKLineArbitrage::kCmdAddSubChart + 1);
    EXPECT_EQ(V().GetSubRegionCount(), 2);
    EXPECT_EQ(SubIndex(1), L"KDJ");
}

// The value labels: the main chart's in the model's decimals over the spread's range, MACD's
// over its own values (not a generic scale), both in the text colour.
TEST_F(ArbKLineChart, ValueAxesFollowTheSpreadAndTheIndicator)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    V().SetArbitrage(TwoLegs());
    Settle();
    ASSERT_EQ(SubIndex(0), L"MACD");
    // The region pointers are collected after Settle, when MACD is in place and both regions have
    // a curve to take the range from.
    struct Case {
        const char* what;
        CChartRegion* region;
    } const cases[] = {{"main", V().m_pRegionMain}, {"MACD", V().GetSubRegion(0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArray<CAxisDivide, CAxisDivide&> aDivides;
        // Called directly, so the labels are checked without a paint. The axis range is read only
        // afterwards and is thus the one the labels were made for.
        ASSERT_TRUE(V().OnCalcYAxis(c.region, nullptr, aDivides));
        ASSERT_GE(aDivides.GetSize(), 2);
        ASSERT_LE(aDivides.GetSize(), 4);
        const CPriceToAxisYObject& Axis = c.region->GetDependentCurve()->GetAxisYCalcObject();
        const float fMin = Axis.GetAxisYMin(), fMax = Axis.GetAxisYMax();
        for (INT_PTR i = 0; i < aDivides.GetSize(); ++i) {
            const CString& Str = aDivides[i].m_DivideText1.m_StrText;
            const float v = float(_wtof(Str));
            // The tolerance is one per cent of the bound plus 0.01 for rounding to two decimals.
            // fabs keeps it pointing outwards for negative bounds: a minimum of -4.66 allows down
            // to about -4.72, whereas the plain product would move the limit up into the range.
            EXPECT_GE(v, fMin - std::fabs(fMin) * 0.01f - 0.01f) << CW2A(Str, CP_UTF8);
            EXPECT_LE(v, fMax + std::fabs(fMax) * 0.01f + 0.01f) << CW2A(Str, CP_UTF8);
            EXPECT_EQ(aDivides[i].m_DivideText1.m_lTextColor, V().GetIoViewColor(ESCText));
            // Pixel rows count down from the top of the window, so each following divide, being
            // higher on the chart, must have the smaller row.
            if (i > 0) {
                EXPECT_LT(aDivides[i].m_iPosPixel, aDivides[i - 1].m_iPosPixel) << "upwards";
            }
        }
        if (c.region == V().m_pRegionMain) {
            const CString& Str = aDivides[0].m_DivideText1.m_StrText;
            // Without a decimal point Find gives -1, and the count on the next line would come out
            // as the whole length of the text.
            ASSERT_GE(Str.Find(L'.'), 0);
            // Counts the digits behind the point. For "-4.66" the length is 5 and the point is at
            // index 2, so 5 - 1 - 2 = 2 decimals.
            EXPECT_EQ(Str.GetLength() - 1 - Str.Find(L'.'), TwoLegs().GetSaveDec()) << CW2A(Str, CP_UTF8);
        }
    }
}

// 民生银行 trades below 宝钢股份: their spread is negative, and the main axis says so, each level
// with its minus sign, the higher on the axis the greater (a level of -1.33 above -4.66). Drawn
// right of the chart, the sign stands apart from the axis mark on its row, not merged into it.
TEST_F(ArbKLineChart, NegativeSpreadsKeepTheirMinusOnTheAxis)
{
    ASSERT_NO_FATAL_FAILURE(OpenModel());
    const auto& bars = Main()->m_aKLinesFull;
    // Checks the ground the test stands on. One positive close could put a level without a minus
    // sign on the axis, and the checks below would then fail for the wrong reason.
    for (INT_PTR i = 0; i < bars.GetSize(); ++i)
        ASSERT_LT(bars[i].m_fPriceClose, 0) << "the fixture's spread is negative throughout";
    V().OnChartCommand(UINT(CIoViewKLineArbitrage::kCmdShowTypeFirst + 0));
    Draw();
    const std::vector<CAxisDivide>& aY = V().m_pRegionMain->GetYDivides();
    ASSERT_GE(aY.size(), 2u);
    // Each divide carries two texts, and both are checked. The leading character is tested apart
    // from the number, so a sign that was drawn some other way would not pass on its value alone.
    for (const CAxisDivide& d : aY) {
        for (const CString& Str : {d.m_DivideText1.m_StrText, d.m_DivideText2.m_StrText}) {
            SCOPED_TRACE(std::string(CW2A(Str, CP_UTF8)));
            EXPECT_EQ(Str.Left(1), L"-");
            EXPECT_LT(_wtof(Str), 0);
        }
    }
    // No order of the divides is assumed here. Whichever of two neighbours has the smaller row,
    // and so stands higher, must have the greater value.
    for (size_t i = 1; i < aY.size(); ++i)
        if (aY[i].m_iPosPixel < aY[i - 1].m_iPosPixel)
            EXPECT_GT(_wtof(aY[i].m_DivideText1.m_StrText), _wtof(aY[i - 1].m_DivideText1.m_StrText));
        else
            EXPECT_LT(_wtof(aY[i].m_DivideText1.m_StrText), _wtof(aY[i - 1].m_DivideText1.m_StrText));

    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("arbkline_negative_axis.png")));
    const pt::Capture cap = pt::CaptureWindow(V().m_hWnd);
    const CRect rcAxis = V().m_pRegionRightY->GetRectView();
    ASSERT_GT(rcAxis.Width(), 20);
    // The background is sampled two pixels in from the lower right corner of the axis, away from
    // its border. The test for ink below compares every pixel with this colour.
    const COLORREF bg = cap.at(rcAxis.right - 2, rcAxis.bottom - 2);
    // A pixel counts as ink when its colour is clearly off the background. Faint edge pixels of
    // smoothed text stay below the threshold and do not join neighbouring strokes.
    auto ink = [&](int x, int y) { return picture::ColourDistance(cap.at(x, y), bg) > 60; };
    // Counts the labels that were really examined. Skipped labels do not count, so the check after
    // the loop fails if too few were left to look at.
    int checked = 0;
    for (const CAxisDivide& d : aY) {
        const int y = d.m_iPosPixel;
        if (y - 8 < rcAxis.top || y + 8 > rcAxis.bottom)
            continue;  // a label moved off its mark's row at an end of the axis
        SCOPED_TRACE(std::string(CW2A(d.m_DivideText2.m_StrText, CP_UTF8)));
        // Along the mark's row: the axis line and its mark, a gap, the minus sign, a gap.
        std::vector<std::pair<int, int>> runs;
        // Collects unbroken stretches of ink along the row as pairs of first and last column, both
        // included. Ink in columns 0 to 2 and 8 to 11 gives {0, 2} and {8, 11}.
        for (int x = rcAxis.left; x < rcAxis.right; ++x)
            if (ink(x, y)) {
                if (runs.empty() || runs.back().second != x - 1)
                    runs.push_back({x, x});
                else
                    runs.back().second = x;
            }
        // The checks that follow read the first two stretches, so the test must stop here when
        // there are fewer.
        ASSERT_GE(runs.size(), 2u);
        EXPECT_LE(runs[0].first, rcAxis.left + 1) << "the mark";
        // The difference runs from the last column of the mark to the first of the sign. A value
        // of 3 therefore means two blank columns between them.
        EXPECT_GE(runs[1].first - runs[0].second, 3) << "a gap between the mark and the sign";
        // With both ends included, a difference of 5 is a dash six pixels wide. A wider stretch
        // would mean that the sign had run into something else.
        EXPECT_LE(runs[1].second - runs[1].first, 5) << "the sign is a short dash";
        // The digits come after it: ink above the mark's row right of the sign.
        bool digits = false;
        // Looks at the six rows just above the mark's row, right of the sign, and stops at the
        // first ink found.
        for (int yy = y - 6; yy < y && !digits; ++yy)
            for (int x = runs[1].second + 1; x < rcAxis.right && !digits; ++x)
                digits = ink(x, yy);
        EXPECT_TRUE(digits);
        // Nothing of the label above or below the sign: a dash, not a digit's stroke.
        for (int x = runs[1].first; x <= runs[1].second; ++x) {
            EXPECT_FALSE(ink(x, y - 3)) << x;
            EXPECT_FALSE(ink(x, y + 3)) << x;
        }
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

TEST_F(ArbKLineChart, DisplayTypesAndBackToTheSpread)
{
    ASSERT_NO_FATAL_FAILURE(OpenModel());
    const CArbitrage Arb = TwoLegs();
    // Taken by value before the first command, because type 3 replaces the contents of the main
    // list with the first leg.
    const float fSpreadClose = Main()->m_aKLinesFull[Main()->m_aKLinesFull.GetSize() - 1].m_fPriceClose;
    // For each display type: the curve flag it must set, the draw style, and whether the second
    // leg's curve is visible.
    struct Case {
        int type;
        uint32_t bit;
        int style;
        bool overlay;
    };
    // Type 0 comes last on purpose. The page starts there, and returning from the two legs of type
    // 3 shows that the overlay is emptied and the spread comes back.
    for (const Case& c : {Case{1, ECFAvgLine, 0, false}, Case{2, 0x4000, 8, false}, Case{3, ECFCloseLine, 0, true},
                          Case{0, ECFCloseLine, 0, false}}) {
        V().OnChartCommand(UINT(CIoViewKLineArbitrage::kCmdShowTypeFirst + c.type));
        SCOPED_TRACE(c.type);
        EXPECT_EQ(V().GetArbShowType(), c.type);
        EXPECT_TRUE(MainCurve()->GetFlag() & c.bit);
        if (c.type != 1) {
            EXPECT_FALSE(MainCurve()->GetFlag() & ECFAvgLine) << "the average bit goes with type 1";
        }
        EXPECT_EQ(dynamic_cast<CChartDrawer*>(MainCurve()->GetDrawer())->GetDrawStyle(), c.style);
        // The overlay curve exists in each display type. The type decides through ECFHidden
        // whether it shows.
        ASSERT_NE(V().GetOverlayCurve(), nullptr);
        EXPECT_EQ((V().GetOverlayCurve()->GetFlag() & ECFHidden) == 0, c.overlay);
        const CNodeSequence* pOverlay = V().GetOverlayCurve()->GetNodes();
        const CNodeSequence* pMainNodes = MainCurve()->GetNodes();
        ASSERT_GT(pMainNodes->GetSize(), 0);
        // A reference into the node list, fetched anew in each round because the command before it
        // may have refilled the list.
        const CNodeData& Last = pMainNodes->GetNodes()[pMainNodes->GetSize() - 1];
        if (c.overlay) {
            // The two legs, each at its own close, bar for bar.
            ASSERT_EQ(pOverlay->GetSize(), pMainNodes->GetSize());
            const CKLineArray& aA = Arb.m_MerchA.m_pMerch->FindMerchKLineNode(EKTBDay)->m_KLines;
            const CKLineArray& aB = Arb.m_MerchB.m_pMerch->FindMerchKLineNode(EKTBDay)->m_KLines;
            EXPECT_FLOAT_EQ(Last.m_fClose, aA[aA.GetSize() - 1].m_fPriceClose);
            EXPECT_FLOAT_EQ(pOverlay->GetNodes()[pOverlay->GetSize() - 1].m_fClose, aB[aB.GetSize() - 1].m_fPriceClose);
            // Asks for the step before a redraw directly, so the axis type is current without a
            // paint.
            V().OnBeforeReDraw(0);
            EXPECT_EQ(MainCurve()->GetAxisYType(), EAYTPercent) << "two legs compared in per cent";
        } else {
            // Hiding the curve is not enough. Its nodes must be gone as well, so that none of the
            // second leg's bars stay behind.
            EXPECT_EQ(pOverlay->GetSize(), 0);
            // Types 0, 1 and 2 show the same spread in different ways, so the last close is the
            // same for all three, even where the average is drawn.
            EXPECT_FLOAT_EQ(Last.m_fClose, fSpreadClose);
            V().OnBeforeReDraw(0);
            EXPECT_EQ(MainCurve()->GetAxisYType(), EAYTNormal);
        }
    }
    EXPECT_EQ(V().m_pRegionMain->GetTitle().Find(L"两腿套利"), 0);
    EXPECT_NE(MainCurve()->GetNodes()->GetName().Find(L"收盘价价差"), -1);
}

TEST_F(ArbKLineChart, ZoomPanAndRectangle)
{
    ASSERT_NO_FATAL_FAILURE(OpenModel());
    T_MerchNodeUserData* pMain = Main();
    const int iBars = int(pMain->m_aKLinesFull.GetSize());
    // The node count covers the bars on show plus this many empty places at the right end. The
    // expected values below add or subtract it accordingly.
    const int s = CIoViewKLineArbitrage::GetArbitrageRightSpace();
    // Reads the live position and count at each call and returns copies, so a pair kept earlier,
    // such as atNewest, is not changed by later steps.
    auto shown = [&] { return std::pair<int, int>(pMain->m_iShowPosInFullList, pMain->m_iShowCountInFullList); };
    ASSERT_EQ(shown().first + shown().second, iBars) << "the newest bars first";

    // Up halves the bars shown, at the newest end.
    const int iBefore = shown().second;
    V().OnKeyUp();
    // Half of the shown bars, not of the node count, rounded to the nearest: 21 bars give 21 x 0.5
    // + 0.5 = 11.
    EXPECT_EQ(V().GetNodeCount(), int(iBefore * 0.5 + 0.5));
    EXPECT_EQ(shown().second, V().GetNodeCount() - s);
    EXPECT_EQ(shown().first + shown().second, iBars);

    // Pan left by one bar and by ten; right back; right at the newest end does nothing.
    const auto atNewest = shown();
    struct Case {
        int left, right, first;
    };
    // The rows run on from each other. One left and then ten more stand 11 bars back, 11 right
    // returns to the newest end, and one further right has nowhere to go.
    for (const Case& c : {Case{1, 0, atNewest.first - 1}, Case{10, 0, atNewest.first - 11}, Case{0, 11, atNewest.first},
                          Case{0, 1, atNewest.first}}) {
        if (c.left)
            V().PanLeft(c.left);
        if (c.right)
            V().PanRight(c.right);
        EXPECT_EQ(shown().first, c.first) << c.left << " " << c.right;
        // Panning moves the window over the bars and must not change its width.
        EXPECT_EQ(shown().second, atNewest.second);
    }

    // A dragged rectangle of ten bars does nothing, of eleven zooms to them.
    V().OnRectZoomOut(2, 11);
    // The two indices count from the first bar on show, both included: 2 to 11 is ten bars, 2 to
    // 12 is eleven.
    EXPECT_EQ(shown(), atNewest);
    V().OnRectZoomOut(2, 12);
    EXPECT_EQ(shown().first, atNewest.first + 2);
    EXPECT_EQ(shown().second, 11);
    EXPECT_EQ(V().GetNodeCount(), 11 + s);

    // Down doubles the node count while the legs hold the bars for it.
    const int N = V().GetNodeCount();
    V().OnKeyDown();
    // The expected count comes from the page's own rule, which has its own table of values in the
    // test of the zoom counts.
    EXPECT_EQ(V().GetNodeCount(), CIoViewKLineArbitrage::ZoomOutNodeCount(N));
}

TEST_F(ArbKLineChart, MenuAndCommands)
{
    height = 2400;  // room for six sub charts
    ASSERT_NO_FATAL_FAILURE(OpenModel());
    CChartRegion* pMain = V().m_pRegionMain;
    // Searches the menu captured last and writes pChecked only when the item is found. The calls
    // below therefore join the two with &&, since bChecked may still hold the answer for an
    // earlier item.
    auto has = [&](UINT nId, bool* pChecked = nullptr) {
        for (const ticktest::T_MenuItem& m : V().menu)
            if (m.nId == nId) {
                if (pChecked)
                    *pChecked = m.bChecked;
                return true;
            }
        return false;
    };
    // The menu is built and captured within this call, so its items can be read directly after it.
    V().OnRegionMenu(pMain, nullptr, nullptr, nullptr, 100, 100);
    ASSERT_EQ(V().menus, 1);
    bool bChecked = false;
    EXPECT_TRUE(has(46789, &bChecked) && bChecked) << "the display type carries the check";
    EXPECT_TRUE(has(32791, &bChecked) && bChecked) << "the day cycle carries the check";
    EXPECT_TRUE(has(CIoViewKLineArbitrage::kCmdAddSubChart));
    EXPECT_TRUE(has(CIoViewKLineArbitrage::kCmdAddSubChart + 1)) << "sub chart 0 is picked";
    EXPECT_TRUE(has(46055, &bChecked) && bChecked);
    EXPECT_FALSE(has(32784)) << "no current indicator without an indicator curve";

    // Commands by table: what each changes.
    struct Case {
        UINT id;
        int cycle, type, axis, subs;
    };
    const int iSubs = V().GetSubRegionCount();
    // The commands run one after another on the same page. The repeated 46791 shows that choosing
    // the current type again does not switch it off, and the cycle rows show that type and axis
    // outlive a change of cycle.
    for (const Case& c : {Case{46791, ENTIDay, 2, 0, iSubs}, Case{46791, ENTIDay, 2, 0, iSubs},
                          Case{46056, ENTIDay, 2, 1, iSubs}, Case{46055, ENTIDay, 2, 0, iSubs},
                          Case{32798, ENTIWeek, 2, 0, iSubs}, Case{32795, ENTIMinute60, 2, 0, iSubs},
                          Case{32782, ENTIMinute60, 2, 0, iSubs + 1}, Case{32791, ENTIDay, 2, 0, iSubs + 1},
                          Case{46789, ENTIDay, 0, 0, iSubs + 1}}) {
        V().OnChartCommand(c.id);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(int(Main()->m_eTimeIntervalFull), c.cycle);
        EXPECT_EQ(V().GetArbShowType(), c.type);
        EXPECT_EQ(V().GetAxisYType(), c.axis);
        EXPECT_EQ(V().GetSubRegionCount(), c.subs);
    }
    // A cycle command tells the period picker its minutes; a quarter leaves them.
    for (const auto& c : {std::pair<UINT, int>{32798, 10080}, {32795, 60}, {32800, 60}, {32791, 1440}}) {
        V().OnChartCommand(c.first);
        EXPECT_EQ(CDlgUserCycleSet::GetRememberedPeriod(), c.second) << c.first;
    }
    // User days: Cancel keeps the cycle, OK takes the count.
    V().OnChartCommand(32797);
    // The dialog's answer is still 0 at this point, so the command ends in a Cancel.
    EXPECT_EQ(int(Main()->m_eTimeIntervalFull), ENTIDay);
    V().userCycleAnswer = 12;
    V().OnChartCommand(32797);
    EXPECT_EQ(int(Main()->m_eTimeIntervalFull), ENTIDayUser);
    EXPECT_EQ(Main()->m_iTimeUserMultipleDays, 12);
    EXPECT_NE(pMain->GetTitle().Find(L"12"), -1);

    // F8 by the table: 60 minutes → 180, day → user minutes.
    V().OnChartCommand(32795);
    V().TestKeyDown(VK_F8, 1, 0);
    EXPECT_EQ(int(Main()->m_eTimeIntervalFull), ENTIMinute180);
    V().OnChartCommand(32791);
    V().TestKeyDown(VK_F8, 1, 0);
    EXPECT_EQ(int(Main()->m_eTimeIntervalFull), ENTIMinuteUser);

    // With six sub charts the menu has no "增加副图".
    for (int i = 0; i < 6 && V().GetSubRegionCount() < 6; ++i)
        V().OnChartCommand(CIoViewKLineArbitrage::kCmdAddSubChart);
    ASSERT_EQ(V().GetSubRegionCount(), 6);
    V().OnRegionMenu(pMain, nullptr, nullptr, nullptr, 100, 100);
    EXPECT_FALSE(has(CIoViewKLineArbitrage::kCmdAddSubChart));
}

TEST_F(ArbKLineChart, PicturesOfSpreadAndLegsInBothSkins)
{
    // The skin is shared by the whole process. The test keeps the one it found and sets it again
    // at the end for the tests after it.
    const int iOldSkin = CSkinManager::GetSkinType();
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        for (int iType : {0, 3}) {
            // Does nothing in the first round. Later it clears away the previous page, so each
            // picture comes from one that was opened in the skin it shows.
            Close();
            ASSERT_NO_FATAL_FAILURE(OpenModel());
            V().OnChartCommand(UINT(CIoViewKLineArbitrage::kCmdShowTypeFirst + iType));
            Draw();
            EXPECT_GT(V().m_pRegionMain->GetAxisNodeCount(), 50);
            EXPECT_FALSE(V().m_pRegionMain->GetXDivides().empty());
            const std::string name =
                std::string("arbkline_type") + std::to_string(iType) + (iSkin ? "_white" : "_black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(name)));
            SCOPED_TRACE(name);
            // The second leg's line, in the volume colour, shows over the plot only with two legs.
            const pt::Capture cap = pt::CaptureWindow(V().m_hWnd);
            const CRect rcPlot = V().m_pRegionMain->GetRectCurves();
            const COLORREF clrLeg = V().GetIoViewColor(ESCVolume);
            const int iLegPixels = picture::CountNear(cap, rcPlot, clrLeg, 12);
            // A line across the plot leaves about one pixel or more in each column. Half the width
            // allows for places where the other leg covers it; for 800 columns the limits are more
            // than 400 with the line and fewer than 40 without.
            if (iType == 3)
                EXPECT_GT(iLegPixels, rcPlot.Width() / 2);
            else
                EXPECT_LT(iLegPixels, rcPlot.Width() / 20);
            EXPECT_TRUE(picture::HasInk(cap, rcPlot, V().GetIoViewColor(ESCChartRegion)));
            if (iType == 3) {
                // A skin change recolours it.
                CSkinManager::Ins()->ChangeSkinType(1 - iSkin, CString(), false);
                // The page is told directly, and the overlay's drawer must then hold the volume
                // colour of the other skin instead of the one it was created with.
                V().SkinNotifyUpdate(ESFUSkin);
                auto* pDrawer = dynamic_cast<CChartDrawer*>(V().GetOverlayCurve()->GetDrawer());
                ASSERT_NE(pDrawer, nullptr);
                EXPECT_EQ(pDrawer->GetSingleColor(), V().GetIoViewColor(ESCVolume));
                // The skin is chosen once per outer round, so it has to be put back here for
                // whatever type may follow in the inner list.
                CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
            }
        }
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
}

namespace {

// The spread's bars and every line of its indicators, bar for bar.
struct ArbSpreadState {
    std::vector<CKLine> bars;
    // The two run in parallel: entry i of both belongs to the same indicator line, once over all
    // bars and once over those on show.
    std::vector<std::vector<CNodeData>> lines, shown;
};

ArbSpreadState ArbTakeState(T_MerchNodeUserData* pMain)
{
    ArbSpreadState st;
    st.bars.assign(pMain->m_aKLinesFull.GetData(), pMain->m_aKLinesFull.GetData() + pMain->m_aKLinesFull.GetSize());
    for (int i = 0; i < pMain->GetIndexParamNum(); ++i) {
        T_IndexParam* p = pMain->GetIndexParam(i);
        // A missing parameter block is passed over by the loop condition, which tests p before it
        // reads the number of lines.
        for (INT_PTR j = 0; p && j < p->aIndexLines.GetSize(); ++j) {
            const CIndexNodeList* pList = p->aIndexLines[j];
            st.lines.emplace_back(pList->m_aNodesFull.GetData(), pList->m_aNodesFull.GetData() + pList->m_aNodesFull.GetSize());
            const CNodeSequence* pNodes = pList->m_pNodesShow;
            st.shown.emplace_back(pNodes->GetNodes(), pNodes->GetNodes() + pNodes->GetSize());
        }
    }
    return st;
}

// Compares bytes, not values: two floats that differ in the last bit fail, and so do 0 and -0.
// Empty lists are settled first, since data() may then be null and must not reach memcmp.
template <class T>
bool ArbSameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

TEST_F(ArbKLineChart, APushIntoTheNewestBarsRecomputesOnlyTheirTailAsAWholeRebuildWould)
{
    ASSERT_NO_FATAL_FAILURE(OpenModel());
    const CArbitrage Arb = TwoLegs();
    CMerch* pA = Arb.m_MerchA.m_pMerch;
    CMerch* pB = Arb.m_MerchB.m_pMerch;
    // 2 000 day bars per leg, enough for MACD's tail update; leg B flat, so the spread follows
    // leg A, whose newest bar lies inside the shown range.
    constexpr int kBars = 2000;
    // The division drops the time of day, and the product gives the start of a day 2000 days
    // earlier. The last bar, number 1999, lies one day before the day the calculation starts from.
    const int64_t t0 = (int64_t(ticktest::At(kArbKLineDay, 0).GetTime()) / 86400 - kBars) * 86400;
    auto fill = [&](CMerch* pMerch, bool bFlat) {
        CKLineArray& a = pMerch->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines;
        // Removes the bars the center delivered, so that both legs hold exactly the same 2000
        // times and each of them yields a spread bar.
        a.RemoveAll();
        for (int i = 0; i < kBars; ++i) {
            CKLine k;
            k.m_TimeCurrent = CGmtTime(t0 + int64_t(i) * 86400);
            // Leg A swings between 8 and 12 while leg B stays at 5, so a change in the spread can
            // be traced to the bar that was touched.
            k.m_fPriceOpen = bFlat ? 5.f : 10 + 2 * std::sin(float(i) / 9.0f);
            k.m_fPriceClose = k.m_fPriceOpen + (bFlat ? 0.f : 0.1f);
            k.m_fPriceHigh = k.m_fPriceClose + 0.05f;
            k.m_fPriceLow = k.m_fPriceOpen - 0.05f;
            k.m_fVolume = 1000;
            a.Add(k);
        }
    };
    fill(pA, false);
    fill(pB, true);
    V().OnVDataMerchKLineUpdate(pA, EKTBDay);
    V().OnVDataMerchKLineUpdate(pB, EKTBDay);
    // Sending the timer message runs the rebuild at once, with no waiting for the clock.
    V().SendMessage(WM_TIMER, kArbCombineTimerId);
    T_MerchNodeUserData* pMain = Main();
    ASSERT_EQ(pMain->m_aKLinesFull.GetSize(), kBars);
    ASSERT_EQ(SubIndex(0), L"MACD");
    // Paints with nothing reused: the main chart and all sub charts are marked for a full redraw,
    // and UpdateWindow carries it out before the pixels are read. The result is the reference for
    // the partial repaints below.
    auto repaintWhole = [&] {
        V().m_pRegionMain->SetDrawFlag(ERDFAll);
        for (INT_PTR i = 0; i < V().m_SubRegions.GetSize(); ++i)
            V().m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
        V().Invalidate();
        V().UpdateWindow();
        return picture::WindowPixels(V());
    };
    // Starts the cases from a fully painted window. A partial repaint leans on what was drawn
    // before it.
    repaintWhole();

    // Returns a reference into the leg's own list, so a case alters the bar in place, much as a
    // delivery would. An iBack of 0 is the newest bar.
    auto newest = [](CMerch* pMerch, int iBack) -> CKLine& {
        CKLineArray& a = pMerch->FindMerchKLineNode(EKTBDay)->m_KLines;
        return a[a.GetSize() - 1 - iBack];
    };
    auto append = [](CMerch* pMerch) {
        CKLineArray& a = pMerch->FindMerchKLineNode(EKTBDay)->m_KLines;
        // The last bar is copied before the Add, because growing the list may move its storage.
        // Only the time is moved on, by one day.
        CKLine k = a[a.GetSize() - 1];
        k.m_TimeCurrent = CGmtTime(k.m_TimeCurrent.GetTime() + 86400);
        a.Add(k);
    };
    struct Case {
        const char* name;
        CMerch* leg;
        std::function<void()> push;
        // As the cases show, 0 stands for nothing to combine, 1 for a new value in the newest bar,
        // 2 for a bar added at the end and 3 for the whole list.
        int kind;          // GetLastRebuildKind after the combine timer
        bool newestPaint;  // the main region kept its curves and redrew the newest strip only
    };
    // Each case starts from the state the one before it left. The new bar on leg A has no partner
    // and makes no spread bar; the following case adds the same day to leg B and completes it.
    const Case cases[] = {
        {"leg A's newest close up", pA, [&] { newest(pA, 0).m_fPriceClose += 0.03f; }, 1, true},
        {"leg A's newest close down", pA, [&] { newest(pA, 0).m_fPriceClose -= 0.05f; }, 1, true},
        {"leg B's newest close up", pB, [&] { newest(pB, 0).m_fPriceClose += 0.01f; }, 1, true},
        {"a new bar on leg A alone: no common time yet", pA, [&] { append(pA); }, 0, true},
        {"the same bar on leg B: one spread bar appended", pB, [&] { append(pB); }, 2, false},
        {"an older bar of leg A changed", pA, [&] { newest(pA, 10).m_fPriceClose += 0.02f; }, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CChartCurve* pMacdCurve = V().GetSubRegion(0)->GetCurve(0);
        // The count before the push. If it has not moved after the repaint, the main region did
        // not go through its curves again.
        const int iPasses = V().m_pRegionMain->m_iCurvePasses;
        c.push();
        V().OnVDataMerchKLineUpdate(c.leg, EKTBDay);
        V().SendMessage(WM_TIMER, kArbCombineTimerId);
        // Paints just what the push itself marked as out of date. Marking more here would hide a
        // strip that the page forgot.
        V().UpdateWindow();
        EXPECT_EQ(V().GetLastRebuildKind(), c.kind);
        EXPECT_EQ(V().m_pRegionMain->m_iCurvePasses == iPasses, c.newestPaint);
        if (c.kind == 1 || c.kind == 2) {
            EXPECT_EQ(V().GetSubRegion(0)->GetCurve(0), pMacdCurve) << "MACD's curves were made anew";
        }
        // State and pixels must be taken now, because the whole rebuild that follows overwrites
        // both.
        const ArbSpreadState pushed = ArbTakeState(pMain);
        const std::vector<BYTE> pixels = picture::WindowPixels(V());

        // No leg change pending: a whole rebuild of the same bars.
        ASSERT_EQ(V().UpdateArbitrageKLine(), 1);
        EXPECT_EQ(V().GetLastRebuildKind(), 3);
        const ArbSpreadState whole = ArbTakeState(pMain);
        EXPECT_TRUE(ArbSameBits(pushed.bars, whole.bars)) << "the spread";
        ASSERT_EQ(pushed.lines.size(), whole.lines.size());
        // With no indicator lines the loop below would compare nothing and still pass.
        ASSERT_FALSE(whole.lines.empty());
        for (size_t i = 0; i < whole.lines.size(); ++i) {
            EXPECT_TRUE(ArbSameBits(pushed.lines[i], whole.lines[i])) << "MACD line " << i;
            EXPECT_TRUE(ArbSameBits(pushed.shown[i], whole.shown[i])) << "MACD line " << i << " shown";
        }
        EXPECT_TRUE(pixels == repaintWhole()) << "the repaint after the push shows what a whole rebuild shows";
    }
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("arbkline_after_pushes.png")));
}
