// The chart base's regions: the layout per chart kind, sub regions added with their height
// rules and limits, deleted with the freed height going back, the K-line charts' height
// redistribution, and the test chart rendered in both skins.
#include "chart_test_view.h"

#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>

namespace pt = platform::test;
using charttest::CTestChartView;

namespace {

// Fixture that hosts one chart view in a bare popup window. A test calls Make first, since the
// helpers dereference view, then adds or deletes sub regions and checks heights and stacking
// through SubHeight, SubSum and ExpectStacked. TearDown copes with windows the test has already
// destroyed.
class ChartRegions : public ::testing::Test {
protected:
    // Returns void because gtest's ASSERT_ macros need that in a helper. The popup has no border,
    // so a child of cx by cy fills it exactly and the tests can work with plain client coordinates
    // such as 600 for the bottom edge.
    void Make(int iKind, int cx = 800, int cy = 600)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view = std::make_unique<CTestChartView>(iKind);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        // Lets the messages pending after creation run before the next line demands that the
        // regions have been split. Every test reads region pointers and rectangles straight after
        // Make, so the split has to be finished here.
        pt::Pump();
        ASSERT_TRUE(view->IsRegionSplitDone());
    }
    // The child goes before its parent, while the view object is still whole: once ~CWnd runs, the
    // derived part is gone and its message handlers can no longer clean up. The handle checks skip
    // windows a test destroyed itself, and the null check covers a Make that stopped before
    // creating the view.
    void TearDown() override
    {
        if (view && view->m_hWnd)
            view->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
    }
    // Index 0 is the oldest sub region and lies directly under the main region; later ones follow
    // downwards. After a deletion the indices close up, so a test that wants to follow one region
    // keeps its pointer instead.
    int SubHeight(int i) const { return view->m_SubRegions[i].m_pSubRegionMain->GetRectView().Height(); }
    int SubSum() const
    {
        int s = 0;
        for (int i = 0; i < view->GetSubRegionCount(); ++i)
            s += SubHeight(i);
        return s;
    }
    // Each region lies under the one before, with no gap, down to the time axis.
    void ExpectStacked() const
    {
        // y carries the bottom edge of the region just checked. Rectangle bottoms are exclusive,
        // so equal values mean neither a gap nor an overlap. With no sub regions the loop is
        // skipped and the time axis must start right at the main region's bottom.
        int y = view->m_pRegionMain->GetRectView().bottom;
        for (int i = 0; i < view->GetSubRegionCount(); ++i) {
            const CRect& rc = view->m_SubRegions[i].m_pSubRegionMain->GetRectView();
            EXPECT_EQ(rc.top, y) << "sub region " << i;
            y = rc.bottom;
        }
        EXPECT_EQ(view->m_pRegionXAxis->GetRectView().top, y);
        // The anchor region takes no space of its own, so it must stay at height 0 however many
        // sub regions are stacked.
        EXPECT_EQ(view->m_pRegionSubAnchor->GetRectView().Height(), 0);
    }

    // Declared before view so that it is destroyed after it: members go in reverse order, and the
    // child object must not outlive its parent.
    CWnd parent;
    std::unique_ptr<CTestChartView> view;
};

// One row of the layout table: a chart kind with what differs in its base layout.
struct KindCase {
    int iKind;
    bool bLeftAxis;
    int iYTopSkipExtra;  // over the time axis's text height
};

// Adds the parameter to the fixture without making ChartRegions itself parameterised, so the
// TEST_F cases below can go on using the plain fixture.
class ChartRegionsPerKind : public ChartRegions, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ChartRegionsPerKind, TheBaseLayoutSplitsTheAxesTheKindHas)
{
    const KindCase c = GetParam();
    Make(c.iKind);
    CIoViewChart& v = *view;
    EXPECT_EQ(v.m_pRegionXAxis->GetParent(), v.m_pRegionMain);
    EXPECT_EQ(v.m_pRegionSubAnchor->GetParent(), v.m_pRegionMain);
    EXPECT_EQ(v.m_pRegionRightY->GetParent(), v.m_pRegionMain);
    EXPECT_EQ(v.m_pRegionXAxisRight->GetParent(), v.m_pRegionXAxis);
    // The left axis objects exist for every kind, as they are dereferenced here regardless. A kind
    // without a left axis leaves them out of the region tree, which shows as a null parent.
    EXPECT_EQ(v.m_pRegionLeftY->GetParent() != nullptr, c.bLeftAxis);
    EXPECT_EQ(v.m_pRegionXAxisLeft->GetParent() != nullptr, c.bLeftAxis);

    // Read from the view instead of written as a number, so the expectations below follow the text
    // height in use. For kind 1 the right axis must skip H + 14, for kind 0 H + 8.
    const int H = v.m_pRegionXAxis->m_iAxisTextHeight;
    EXPECT_EQ(v.m_pRegionMain->GetTopSkip(), 32);
    EXPECT_EQ(v.m_pRegionRightY->GetTopSkip(), H + c.iYTopSkipExtra);
    // The time axis is as high as its text and lies at the bottom, above the index tool bar
    // of the kinds that have one; the main region's right edge meets the right axis, which
    // every kind has.
    EXPECT_EQ(v.m_pRegionXAxis->GetRectView().Height(), H);
    // Kind 2 reaches down to 600 even when the tool bar counts as shown; the other kinds give up
    // the bar's height.
    EXPECT_EQ(v.m_pRegionXAxis->GetRectView().bottom,
              v.IsIndexToolBarShown() && c.iKind != 2 ? 600 - CIoViewChart::kIndexToolBarHeight : 600);
    EXPECT_EQ(v.m_pRegionMain->GetRectView().right, v.m_pRegionRightY->GetRectView().left);
    EXPECT_GT(v.m_pRegionRightY->GetRectView().Width(), 1);
    if (c.bLeftAxis)
        EXPECT_EQ(v.m_pRegionMain->GetRectView().left, v.m_pRegionLeftY->GetRectView().right);
    else
        EXPECT_EQ(v.m_pRegionMain->GetRectView().left, 0);

    // A sub region of the kind: its left axis only where the kind has one.
    ASSERT_TRUE(v.AddSubRegion(0, 1, 0, 0));
    EXPECT_EQ(v.m_SubRegions[0].m_pSubRegionYLeft->GetParent() != nullptr, c.bLeftAxis);
    EXPECT_EQ(v.m_SubRegions[0].m_pSubRegionYRight->GetParent(), v.m_SubRegions[0].m_pSubRegionMain);
    EXPECT_EQ(v.m_SubRegions[0].m_pSubRegionMain->GetTopSkip(), H + 4);
    // Kinds 1 and 8 carry the extra bit 0x8000. Bit 64 is already part of 0x71, so the expected
    // values come to 0x8071 and 0x71.
    EXPECT_EQ(v.m_SubRegions[0].m_pSubRegionMain->GetFlag(),
              (c.iKind == 1 || c.iKind == 8 ? 0x8071u : 0x71u) | 64u);
    EXPECT_EQ(v.m_SubRegions[0].m_pSubRegionMain->GetName(), CString(L"Sub0"));
    ExpectStacked();
}

// Kinds 0 and 2 are the ones with a left axis. The right axis skips 14 over the text height for
// kinds 1, 4 and 8, and 8 for kinds 0, 2 and 3.
INSTANTIATE_TEST_SUITE_P(Kinds, ChartRegionsPerKind,
                         ::testing::Values(KindCase{0, true, 8}, KindCase{1, false, 14}, KindCase{2, true, 8},
                                           KindCase{3, false, 8}, KindCase{4, false, 14}, KindCase{8, false, 14}));

TEST_F(ChartRegions, SubRegionsOfTheDefaultHeightStopAtSixTenthsOfTheChart)
{
    Make(1);
    int iAdded = 0;
    for (;;) {
        const int S = SubSum();
        const int iMain = view->m_pRegionMain->GetRectView().Height();
        // The expectation is worked out before the call, from the heights as they stand. The first
        // sub region is exempt from the ratio. After that the share counts the 100 pixels about to
        // be added: with S at 100 it is 200 / 588, about 0.34, with S at 200 about 0.51, and with
        // S at 300 about 0.68, which ends the loop.
        const bool bFits = S == 0 || float(S + 100) / float(S + iMain) <= 0.6f;
        const int r = view->AddSubRegion(0, 1, 0, 0);
        EXPECT_EQ(r, bFits ? 1 : 0);
        if (!r)
            break;
        ++iAdded;
        EXPECT_EQ(SubHeight(iAdded - 1), 100);
        // A newly added sub region becomes the current one.
        EXPECT_EQ(view->m_pRegionCurrent, view->m_SubRegions[iAdded - 1].m_pSubRegionMain);
        ExpectStacked();
    }
    EXPECT_EQ(iAdded, 3);  // 300 / 588 fits, 400 / 588 does not
    // Only the refused call may leave a toast, so the three successful adds must have been silent
    // although they asked for tips too.
    ASSERT_EQ(view->aToasts.size(), 1u);
    EXPECT_EQ(view->aToasts[0], L"当前主副图比例不支持继续拆分副图！");
    EXPECT_TRUE(view->aToastOverView[0]);
    // Without a tip request the refusal is silent.
    EXPECT_EQ(view->AddSubRegion(0, 0, 0, 0), 0);
    EXPECT_EQ(view->aToasts.size(), 1u);
    // Bottom drag: the main region and every sub region but the newest.
    EXPECT_TRUE(view->m_pRegionMain->GetBottomDragAble());
    EXPECT_TRUE(view->m_pRegionRightY->GetBottomDragAble());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view->m_SubRegions[i].m_pSubRegionMain->GetBottomDragAble(), i < 2) << i;
}

TEST_F(ChartRegions, HeightsBelowTwentyPixelsAreRefusedWithTheWindowMessage)
{
    Make(0);
    // The last argument is the wanted height, where 0 selects the default of 100. The limit is
    // inclusive: 19 is refused and 20 is accepted. This toast differs from the ratio refusal in
    // its text and in not being placed over the view.
    EXPECT_EQ(view->AddSubRegion(0, 1, 0, 19), 0);
    ASSERT_EQ(view->aToasts.size(), 1u);
    EXPECT_EQ(view->aToasts[0], L"窗口高度不够.");
    EXPECT_FALSE(view->aToastOverView[0]);
    EXPECT_EQ(view->GetSubRegionCount(), 0);
    EXPECT_EQ(view->AddSubRegion(0, 1, 0, 20), 1);
    EXPECT_EQ(SubHeight(0), 20);
}

TEST_F(ChartRegions, ASavedRegionsRatioGivesItsHeightCappedAtOneHundred)
{
    Make(1);
    struct {
        double fRatio;
        int iHeight;
        BYTE bUser;
        int iExpected;
    } cases[] = {{0.25, 0, 1, 100}, {0.1, 0, 0, 60}, {0, 45, 1, 45}, {0, 0, 0, 100}};
    for (const auto& c : cases) {
        // Empties the chart between rows, so that each saved region is added as the first one and
        // can be read at index 0.
        while (view->GetSubRegionCount() > 0)
            view->DelSubRegion(view->m_SubRegions[0].m_pSubRegionMain, 0, true);
        IChartRegionData::_Region_XML r;
        r.iRegionId = 1;
        r.fHeightRatio = c.fRatio;
        r.iHeight = c.iHeight;
        r.bUserOperate = c.bUser;
        view->m_aRegionXml = {r};
        // The first argument matches iRegionId of the saved entry; the tests without saved regions
        // pass 0. The user flag is passed as 0, so the one checked below has to come from the
        // entry.
        ASSERT_EQ(view->AddSubRegion(1, 1, 0, 0), 1);
        EXPECT_EQ(SubHeight(0), c.iExpected) << c.fRatio << " " << c.iHeight;
        EXPECT_EQ(view->m_SubRegions[0].m_pSubRegionMain->GetUserRegionOperate(), c.bUser != 0);
    }
}

TEST_F(ChartRegions, TheEleventhSubRegionIsRefusedSilently)
{
    Make(0);
    // Ten regions of 20 pixels take only 200 of the 600, so it is the count and not a lack of room
    // that stops the next one. That refusal raises no toast even though a tip is requested.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(view->AddSubRegion(0, 1, 0, 20), 1) << i;
    EXPECT_EQ(view->AddSubRegion(0, 1, 0, 20), 0);
    EXPECT_TRUE(view->aToasts.empty());
    EXPECT_EQ(view->GetSubRegionCount(), 10);
    EXPECT_EQ(view->m_SubRegions[9].m_pSubRegionMain->GetName(), CString(L"Sub9"));
    ExpectStacked();
}

TEST_F(ChartRegions, DeletingASubRegionGivesItsHeightBack)
{
    Make(0);
    const int iMain0 = view->m_pRegionMain->GetRectView().Height();
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    CChartRegion* pOnly = view->m_SubRegions[0].m_pSubRegionMain;
    EXPECT_EQ(view->DelSubRegion(pOnly, 0, true), 1);
    EXPECT_EQ(view->GetSubRegionCount(), 0);
    // Deleting the only sub region, which was also the current one, must clear the current pointer
    // and not leave it on a freed region.
    EXPECT_EQ(view->m_pRegionCurrent, nullptr);
    EXPECT_EQ(view->m_pRegionMain->GetRectView().Height(), iMain0);
    for (CChartRegion* p : {view->m_pRegionMain, view->m_pRegionLeftY, view->m_pRegionRightY})
        EXPECT_FALSE(p->GetBottomDragAble());
    ExpectStacked();

    // Three of 40, 50 and 60 pixels: deleting the middle one moves the older one down.
    for (int h : {40, 50, 60})
        ASSERT_EQ(view->AddSubRegion(0, 0, 0, h), 1);
    CChartRegion* pOld = view->m_SubRegions[0].m_pSubRegionMain;
    const int iOldTop = pOld->GetRectView().top;
    const int iMain = view->m_pRegionMain->GetRectView().Height();
    EXPECT_EQ(view->DelSubRegion(view->m_SubRegions[1].m_pSubRegionMain, 0, true), 1);
    // Regions are packed against the time axis, so the 50 freed pixels push the older region down
    // and the main region grows into the space above it. The 40 and 60 pixel regions keep their
    // heights.
    EXPECT_EQ(pOld->GetRectView().top, iOldTop + 50);
    EXPECT_EQ(view->m_pRegionMain->GetRectView().Height(), iMain + 50);
    EXPECT_EQ(SubHeight(0), 40);
    EXPECT_EQ(SubHeight(1), 60);
    ExpectStacked();
    // Deleting the newest: the one above becomes the newest and loses bottom drag.
    EXPECT_EQ(view->DelSubRegion(view->m_SubRegions[1].m_pSubRegionMain, 0, true), 1);
    EXPECT_FALSE(pOld->GetBottomDragAble());
    EXPECT_TRUE(view->m_pRegionMain->GetBottomDragAble());
    ExpectStacked();
    // Null and the main region are refused.
    EXPECT_EQ(view->DelSubRegion(nullptr, 0, true), 0);
    EXPECT_EQ(view->DelSubRegion(view->m_pRegionMain, 0, true), 0);
}

TEST_F(ChartRegions, AKLineChartGivesAUserSizedRegionsHeightToAnotherUserSizedOne)
{
    Make(1);
    // The third argument marks the region as sized by the user, and only such regions pass height
    // among themselves.
    ASSERT_EQ(view->AddSubRegion(0, 0, 1, 50), 1);  // user-operated
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 60), 1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 1, 70), 1);  // user-operated
    const int iMain = view->m_pRegionMain->GetRectView().Height();
    CChartRegion* pFirst = view->m_SubRegions[0].m_pSubRegionMain;
    EXPECT_EQ(view->DelSubRegion(view->m_SubRegions[2].m_pSubRegionMain, 0, true), 1);
    EXPECT_EQ(view->m_pRegionMain->GetRectView().Height(), iMain);
    // 50 of its own plus the 70 freed make 120. The 60 pixel region between them is passed over,
    // as the user never sized it, and the main region stays as it was.
    EXPECT_EQ(pFirst->GetRectView().Height(), 120);
    EXPECT_EQ(SubHeight(1), 60);
    // The remembered height has to follow the new one, or the map would still hold the old 50 for
    // this region.
    EXPECT_EQ(view->m_mapSubRegionHeight[pFirst], 120);
    ExpectStacked();
    // A region the user never sized gives its height to the main region.
    EXPECT_EQ(view->DelSubRegion(view->m_SubRegions[1].m_pSubRegionMain, 0, true), 1);
    EXPECT_EQ(view->m_pRegionMain->GetRectView().Height(), iMain + 60);
    ExpectStacked();
}

TEST_F(ChartRegions, AResizeKeepsTheSubRegionsAndTheWindowIsNeverErased)
{
    Make(1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    view->MoveWindow(0, 0, 700, 500);
    pt::Pump();
    // The sub region keeps its 100 pixels while the view loses 100 in height, so the main region
    // takes up the loss.
    EXPECT_EQ(SubHeight(0), 100);
    EXPECT_EQ(view->m_pRegionXAxis->GetRectView().bottom, 500 - CIoViewChart::kIndexToolBarHeight);
    EXPECT_EQ(view->m_pRegionRightY->GetRectView().right, 700);
    ExpectStacked();
    CClientDC dc(view.get());
    // A nonzero answer tells Windows that the background is dealt with, so the system does no
    // erasing of its own.
    EXPECT_TRUE(view->SendMessage(WM_ERASEBKGND, WPARAM(dc.GetSafeHdc()), 0));
}

TEST_F(ChartRegions, DestroyingTheWindowFreesNodeDataAndRegions)
{
    Make(1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    // Gives the view a merch and 50 bars first, so that there is node data for the destruction to
    // free.
    view->ShowBars(pMerch, charttest::MakeBars(50));
    // Destroys only the window; the C++ object stays in the unique_ptr, which is why its members
    // can still be read below.
    view->DestroyWindow();
    EXPECT_EQ(view->m_pRegionMain, nullptr);
    EXPECT_EQ(view->m_pRegionXAxis, nullptr);
    EXPECT_EQ(view->GetSubRegionCount(), 0);
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 0);
}

// A selected or current curve that goes, however it goes, leaves no pointer behind: closing the
// page afterwards once read the dead curve.
TEST_F(ChartRegions, ACurveThatGoesIsNoLongerSelectedOrCurrent)
{
    // Lambdas without captures convert to plain function pointers, so each way of losing a curve
    // is one table row. All rows share a signature and ignore the arguments they don't need.
    const struct {
        const char* how;
        void (*remove)(CTestChartView&, CChartRegion*, CChartCurve*);
    } cases[] = {
        {"removed from its region", [](CTestChartView&, CChartRegion* r, CChartCurve* c) { r->RemoveCurve(c); }},
        {"its region emptied", [](CTestChartView&, CChartRegion* r, CChartCurve*) { r->Destruct(); }},
        {"its sub region deleted", [](CTestChartView& v, CChartRegion* r, CChartCurve*) { v.DelSubRegion(r, 0, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Make(0);
        ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
        CChartRegion* pSub = view->m_SubRegions[0].m_pSubRegionMain;
        view->m_pRegionCurrent = pSub;
        CChartCurve* pSelected = pSub->CreateCurve(0);
        CChartCurve* pCurrent = pSub->CreateCurve(0);
        view->SetSelectedCurve(pSelected);
        view->m_pCurveCurrent = pCurrent;
        c.remove(*view, pSub, pSelected);
        // The count is tested first because deleting the sub region leaves pSub dangling. Only the
        // first row still has pCurrent in its region at this point; emptying the region has
        // already taken both curves.
        if (view->GetSubRegionCount() == 1 && pSub->CurveIndex(pCurrent) >= 0)  // the region stays
            pSub->RemoveCurve(pCurrent);
        EXPECT_EQ(view->GetSelectedCurve(), nullptr);
        EXPECT_EQ(view->m_pCurveCurrent, nullptr);
        view->DestroyWindow();  // frees what the chart holds, the selection included
        EXPECT_EQ(view->m_pRegionCurrent, nullptr);
        // Both windows and the view go inside the loop, since the next row calls Make again on the
        // same parent object.
        parent.DestroyWindow();
        view.reset();
    }
}

// ---- the picture ---------------------------------------------------------------------------------

TEST(ChartRender, CandlesWithAVolumeSubRegionInBothSkins)
{
    // The skin is global to the process, so the old one is kept here and put back at the end for
    // the tests that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    const std::vector<CKLine> aBars = charttest::MakeBars(80);
    for (int skin = 0; skin <= 1; ++skin) {
        // The skin is switched before the view exists, so that creation and InitialIoViewFace
        // already work with it.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 500, nullptr, nullptr));
        CTestChartView view(1);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent, 1));
        view.InitialIoViewFace(&view);
        pt::Pump();
        ASSERT_EQ(view.AddSubRegion(0, 0, 0, 130), 1);
        view.ShowBars(pMerch, aBars);
        view.UpdateCrossColor();
        view.RefreshRegion();
        pt::Pump();
        const std::string path = pt::OutputPath(skin ? "chart_base_white.png" : "chart_base_black.png");
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, path));

        const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
        // The colours are asked from the view under the current skin, so the same pixel checks
        // serve both passes.
        const COLORREF back = view.GetIoViewColor(ESCBackground);
        const COLORREF rise = view.GetIoViewColor(ESCKLineRise), fall = view.GetIoViewColor(ESCKLineFall);
        // Counts exact colour matches; each comparison adds 0 or 1. Blended edge pixels don't
        // count, so the thresholds below are low bounds that show the shapes were drawn, not exact
        // areas.
        auto count = [&](const CRect& rc, COLORREF c) {
            int n = 0;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                    n += shot.at(x, y) == c;
            return n;
        };
        const CRect rcMain = view.m_pRegionMain->GetRectCurves();
        const CRect rcSub = view.m_SubRegions[0].m_pSubRegionMain->GetRectCurves();
        EXPECT_GT(count(rcMain, rise), 100) << "rising candles";
        EXPECT_GT(count(rcMain, fall), 100) << "falling candles";
        // A stick may have either colour, so the two counts are summed.
        EXPECT_GT(count(rcSub, rise) + count(rcSub, fall), 200) << "volume sticks";
        // A pixel just inside the top left corner must show plain background, which catches a fill
        // that would also satisfy the counts above.
        EXPECT_EQ(shot.at(rcMain.left + 2, rcMain.top + 2), back);
        view.DestroyWindow();
        parent.DestroyWindow();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
