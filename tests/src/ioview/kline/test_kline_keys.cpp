// The K-line view's navigation: zoom steps by Up and Down, panning by Ctrl+Left / Ctrl+Right
// with the edge flag, the crosshair stepped by Left / Right and sent to the ends by Home / End,
// the zoom and statistics rectangles, the dragged time axis, the space key's interval, the
// weight-type keys and the cycle passed on to a linked view.
#include "kline_test_view.h"

#include "ctrlpack/GridCtrlSys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace pt = platform::test;
using klinetest::CKeysKLineView;

namespace {

class KLineKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKLineBParamMgr::Instance().SetKLineSpace(3);
        pMerch = center.Add(0, 0, L"600001", L"测试股份");
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent, 1));
        view.InitialIoViewFace(&view);
        pt::Pump();
        bars = charttest::MakeBars(300);
        Show(100);
        pt::FreezeClock(true);
    }
    void TearDown() override
    {
        pt::FreezeClock(false);
        view.DestroyWindow();
        parent.DestroyWindow();
        CKLineBParamMgr::Instance().SetKLineSpace(3);
    }
    // The last iShown bars on screen, laid out.
    void Show(int iShown)
    {
        view.ShowBars(pMerch, bars, iShown);
        Relayout();
    }
    void Relayout()
    {
        view.RefreshRegion();
        view.Draw();
    }
    // A key as the view's manager hands it over, past the key-repeat limit.
    BOOL Press(UINT nChar, bool bCtrl = false)
    {
        pt::AdvanceClock(300);
        if (bCtrl) {
            pt::KeyDown(VK_CONTROL);
            pt::Pump();
        }
        const BOOL b = view.TestKeyDown(nChar, 1, 0);
        if (bCtrl) {
            pt::KeyUp(VK_CONTROL);
            pt::Pump();
        }
        return b;
    }
    int First() { return view.Main()->m_iShowPosInFullList; }
    int Count() { return view.Main()->m_iShowCountInFullList; }

    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    CWnd parent;
    CKeysKLineView view;
    std::vector<CKLine> bars;
};

// ---- zoom steps -------------------------------------------------------------------------------

TEST_F(KLineKeys, DownDoublesTheBarsAtMost500MoreAndAtMost10000)
{
    bars = charttest::MakeBars(12000);
    struct Case {
        int iSlots;      // bar slots on screen before
        int iExpected;   // bars placed after (slots minus the blank space), 0: unchanged
    } cases[] = {{400, 800}, {700, 1200}, {6000, 6500}, {9800, 10000}, {10000, 0}};
    for (const Case& c : cases) {
        Show(100);
        view.m_iShowNodeNum = c.iSlots;
        const int iRequests = view.iRequests;
        const int r = view.ZoomOutKLines();
        if (c.iExpected == 0) {
            EXPECT_EQ(r, 0) << c.iSlots;
            EXPECT_EQ(view.m_iShowNodeNum, c.iSlots);
            EXPECT_EQ(view.iRequests, iRequests) << "no new request";
            continue;
        }
        EXPECT_EQ(r, 1) << c.iSlots;
        EXPECT_EQ(view.m_iShowNodeNum, c.iExpected + 3) << c.iSlots;
        EXPECT_EQ(Count(), c.iExpected) << c.iSlots;
        EXPECT_EQ(First() + Count(), 12000) << "the newest bar stays on screen";
        EXPECT_EQ(view.iRequests, iRequests + 1) << "the wider range asks for data";
        EXPECT_TRUE(view.IsShowNumChanged());
    }
}

TEST_F(KLineKeys, UpHalvesTheDrawnBarsDownToFive)
{
    struct Case {
        int iDrawn, iExpected;  // 0: nothing happens
    } cases[] = {{100, 50}, {9, 5}, {6, 5}, {5, 0}};
    for (const Case& c : cases) {
        Show(c.iDrawn);
        EXPECT_TRUE(Press(VK_UP));
        if (c.iExpected == 0) {
            EXPECT_EQ(Count(), c.iDrawn);
            continue;
        }
        EXPECT_EQ(Count(), c.iExpected) << c.iDrawn;
        EXPECT_EQ(First(), 300 - c.iExpected) << "anchored at the newest bar";
        EXPECT_EQ(view.m_iShowNodeNum, c.iExpected + 3);
        EXPECT_TRUE(view.m_pRegionMain->GetUserRegionOperate());
    }
}

TEST_F(KLineKeys, TheZoomButtonsZoomLikeTheKeys)
{
    ASSERT_TRUE(view.m_mapCycleBtns.count(CIoViewChart::kBtnZoomIn));
    view.SendMessage(WM_COMMAND, CIoViewChart::kBtnZoomIn, 0);
    EXPECT_EQ(Count(), 50);
    view.SendMessage(WM_COMMAND, CIoViewChart::kBtnZoomOut, 0);
    EXPECT_EQ(Count(), 106) << "53 slots doubled";
}

TEST_F(KLineKeys, ZoomInHalvesTheBlankSpaceButKeepsThree)
{
    struct Case {
        float fSpace, fExpected;
    } cases[] = {{8, 4}, {9.5f, 4}, {5, 3}, {3, 3}};
    for (const Case& c : cases) {
        Show(100);
        CKLineBParamMgr::Instance().SetKLineSpace(c.fSpace);
        ASSERT_EQ(view.ZoomInKLines(), 1);
        EXPECT_EQ(CKLineBParamMgr::Instance().GetKLineSpace(), c.fExpected) << c.fSpace;
        EXPECT_EQ(view.m_iShowNodeNum, 50 + int(c.fExpected));
    }
}

TEST_F(KLineKeys, ZoomKeepsTheFirstShownBarWhenTheNewestIsOffScreen)
{
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 100, 100, true, true));
    ASSERT_EQ(view.ZoomInKLines(), 1);
    EXPECT_EQ(First(), 100);
    EXPECT_EQ(Count(), 50);
    // 43 slots double to 86 bars from the first shown bar...
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 100, 40, true, true));
    view.m_iShowNodeNum = 43;
    ASSERT_EQ(view.ZoomOutKLines(), 1);
    EXPECT_EQ(First(), 100);
    EXPECT_EQ(Count(), 86);
    // ...but 106 bars from bar 200 would pass the end: the window goes to the end.
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 200, 50, true, true));
    view.m_iShowNodeNum = 53;
    ASSERT_EQ(view.ZoomOutKLines(), 1);
    EXPECT_EQ(First(), 300 - 106);
    EXPECT_EQ(Count(), 106);
}

TEST_F(KLineKeys, ZoomInAroundTheCrossNearTheFirstBarShowsTheFirstBars)
{
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 0, 100, false, true));
    Relayout();
    view.m_pRegionMain->ActiveCross(true);
    view.m_pRegionMain->m_iNodeCross = 3;
    ASSERT_EQ(view.ZoomInKLines(), 1);
    EXPECT_EQ(First(), 0);
    EXPECT_EQ(Count(), 51) << "the count is made odd round the cross";
    // Around a cross in the middle the window is centred on its bar.
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 100, 100, false, true));
    Relayout();
    view.m_pRegionMain->ActiveCross(true);
    view.m_pRegionMain->m_iNodeCross = 50;  // bar 150
    ASSERT_EQ(view.ZoomInKLines(), 1);
    EXPECT_EQ(First(), 150 - 25);
    EXPECT_EQ(Count(), 51);
}

// ---- panning ------------------------------------------------------------------------------------

TEST_F(KLineKeys, CtrlLeftAndRightPanAndSetTheEdgeFlag)
{
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 0, 100, false, true));
    Relayout();
    view.m_bEdge = false;
    view.OnKeyLeftAndCtrl(1);
    EXPECT_TRUE(view.m_bEdge) << "at the first bar";
    EXPECT_EQ(First(), 0);

    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 50, 100, false, true));
    view.OnKeyLeftAndCtrl(20);
    EXPECT_FALSE(view.m_bEdge);
    EXPECT_EQ(First(), 30);
    view.OnKeyLeftAndCtrl(100);
    EXPECT_EQ(First(), 0) << "not below the first bar";
    EXPECT_EQ(Count(), 100) << "the count stays";

    view.OnKeyRightAndCtrl(500);
    EXPECT_EQ(First(), 200) << "up to the newest bar";
    view.m_bEdge = true;
    view.OnKeyRightAndCtrl(1);
    EXPECT_EQ(First(), 200);
    EXPECT_TRUE(view.m_bEdge) << "without a dragging mode the flag is left alone";
    view.m_bEdge = false;
    view.OnKeyRightAndCtrl(1);
    EXPECT_FALSE(view.m_bEdge);
}

TEST_F(KLineKeys, DraggingTheBlankSpaceStopsAtThreeAndAtHalfTheSlots)
{
    view.m_iDragAxisMode = IChartRegionData::EDAMSpace;
    CKLineBParamMgr& Mgr = CKLineBParamMgr::Instance();
    view.OnKeyLeftAndCtrl(1);
    EXPECT_TRUE(view.m_bEdge) << "the space is at its minimum";
    EXPECT_EQ(Mgr.GetKLineSpace(), 3);
    view.OnKeyRightAndCtrl(10);
    EXPECT_FALSE(view.m_bEdge);
    EXPECT_EQ(Mgr.GetKLineSpace(), 13);
    view.OnKeyLeftAndCtrl(4);
    EXPECT_EQ(Mgr.GetKLineSpace(), 9);
    view.OnKeyLeftAndCtrl(40);
    EXPECT_EQ(Mgr.GetKLineSpace(), 3) << "lowered to the minimum, not below";
    // 103 slots: the space may not pass half of them.
    view.OnKeyRightAndCtrl(49);
    EXPECT_TRUE(view.m_bEdge) << "3 + 49 is above 103 / 2";
    EXPECT_EQ(Mgr.GetKLineSpace(), 3);
    view.OnKeyRightAndCtrl(48);
    EXPECT_FALSE(view.m_bEdge);
    EXPECT_EQ(Mgr.GetKLineSpace(), 51);
    view.m_iDragAxisMode = IChartRegionData::EDAMNone;
}

TEST_F(KLineKeys, DraggingTheBarsMarksTheEdgeAtTheNewestBar)
{
    view.m_iDragAxisMode = IChartRegionData::EDAMBars;
    view.OnKeyRightAndCtrl(1);
    EXPECT_TRUE(view.m_bEdge);
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 100, 100, false, true));
    view.OnKeyRightAndCtrl(5);
    EXPECT_FALSE(view.m_bEdge);
    EXPECT_EQ(First(), 105);
    view.m_iDragAxisMode = IChartRegionData::EDAMNone;
}

TEST_F(KLineKeys, DragMoveKLinePansByTheOffset)
{
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 100, 100, false, true));
    Relayout();
    struct Case {
        int iOffset, iFirst;
    } cases[] = {{7, 93}, {-3, 96}, {0, 96}, {-500, 200}};
    for (const Case& c : cases) {
        view.DragMoveKLine(c.iOffset);
        EXPECT_EQ(First(), c.iFirst) << c.iOffset;
    }
}

// ---- the crosshair by keys ------------------------------------------------------------------------

TEST_F(KLineKeys, LeftAndRightStepTheCrossAndPanAtTheEdges)
{
    ASSERT_TRUE(view.ApplyShowRange(view.Main(), 100, 100, false, true));
    Relayout();
    CChartRegion* pMain = view.m_pRegionMain;
    ASSERT_EQ(pMain->GetAxisNodeCount(), 100);
    EXPECT_TRUE(Press(VK_LEFT));
    EXPECT_TRUE(pMain->IsActiveCross());
    EXPECT_EQ(pMain->m_iNodeCross, 99) << "the first Left starts at the newest shown bar";
    Press(VK_LEFT);
    EXPECT_EQ(pMain->m_iNodeCross, 98);
    Press(VK_HOME, true);
    EXPECT_EQ(pMain->m_iNodeCross, 0);
    Press(VK_LEFT);
    EXPECT_EQ(First(), 99) << "Left on the first slot pans one bar older";
    EXPECT_EQ(pMain->m_iNodeCross, 0) << "and keeps the cross on the first slot";
    Relayout();
    Press(VK_LEFT, true);
    EXPECT_EQ(First(), 89) << "with Ctrl ten bars";
    EXPECT_EQ(pMain->m_iNodeCross, 0);

    Relayout();
    Press(VK_END, true);
    EXPECT_EQ(pMain->m_iNodeCross, 99);
    Press(VK_RIGHT);
    EXPECT_EQ(First(), 90) << "Right on the last slot pans one bar newer";
    EXPECT_EQ(pMain->m_iNodeCross, 99);
    Relayout();
    pMain->m_iNodeCross = 10;
    Press(VK_RIGHT, true);
    EXPECT_EQ(pMain->m_iNodeCross, 20);
}

// The view answering its regions itself, as in the program: its own time axis of bar slots
// with the blank space after the newest bar.
class KLineKeysOwnAxis : public ::testing::Test {
protected:
    class CView : public CKeysKLineView {
    public:
        CView() { m_pRegionViewParam = this; }
    };
    void SetUp() override
    {
        CKLineBParamMgr::Instance().SetKLineSpace(3);
        pMerch = center.Add(0, 0, L"600001", L"测试股份");
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr,
                                    nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent, 1));
        view.InitialIoViewFace(&view);
        pt::Pump();
        view.ShowBars(pMerch, charttest::MakeBars(300), 100);
        view.RefreshRegion();
        view.Draw();
        pMain = view.m_pRegionMain;
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
    }

    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    CWnd parent;
    CView view;
    CChartRegion* pMain = nullptr;
};

// The blank space right of the newest bar is part of the time axis but holds no bar: the cross
// stepped by keys (or put there by the mouse) stays on the bars.
TEST_F(KLineKeysOwnAxis, TheCrossStaysOnTheBarsNotOnTheBlankSpace)
{
    ASSERT_EQ(pMain->GetAxisNodeCount(), 103) << "100 bars and 3 blank slots";
    view.TestKeyDown(VK_LEFT, 1, 0);
    EXPECT_EQ(pMain->m_iNodeCross, 99) << "the first Left shows the newest bar";
    view.TestKeyDown(VK_RIGHT, 1, 0);
    EXPECT_EQ(pMain->m_iNodeCross, 99) << "Right at the newest bar stays there";
    view.TestKeyDown(VK_HOME, 1, 0);
    view.TestKeyDown(VK_END, 1, 0);
    EXPECT_EQ(pMain->m_iNodeCross, 99) << "End goes to the newest bar";
    int x = 0;
    ASSERT_TRUE(pMain->NodeToClientX(102, x));
    pMain->SetCrossPoint(CPoint(x, pMain->GetRectCurves().CenterPoint().y));
    EXPECT_EQ(pMain->m_iNodeCross, 99) << "the mouse over the blank space shows the newest bar";
}

// The cross a key puts on the chart is on the screen when the key's handling ends, not at a
// later repaint: its vertical line runs through the newest bar's column.
TEST_F(KLineKeysOwnAxis, TheCrossOfAKeyShowsAtOnce)
{
    pt::Pump();
    pt::FreezeClock(true);  // no timer repaints the chart meanwhile
    int x = 0;
    ASSERT_TRUE(pMain->NodeToClientX(99, x));
    const CRect rc = pMain->GetRectCurves();
    const pt::Capture before = pt::CaptureWindow(view.m_hWnd);
    ASSERT_TRUE(view.TestKeyDown(VK_LEFT, 1, 0));
    ASSERT_EQ(pMain->m_iNodeCross, 99);
    const pt::Capture after = pt::CaptureWindow(view.m_hWnd);
    pt::FreezeClock(false);
    int iChanged = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        iChanged += after.at(x, y) != before.at(x, y);
    EXPECT_GT(iChanged, rc.Height() / 2) << "the column of the newest bar, " << rc.Height() << " pixels high";
}

// The data window comes with the cross of a key and goes with it when Esc takes the cross back.
TEST_F(KLineKeysOwnAxis, TheDataWindowGoesWithTheCross)
{
    CGridCtrlSys* pGrid = view.GetFloatGrid();
    ASSERT_NE(pGrid, nullptr);
    ASSERT_TRUE(view.TestKeyDown(VK_LEFT, 1, 0));
    EXPECT_TRUE(pGrid->IsWindowVisible()) << "the bar under the cross";
    EXPECT_TRUE(view.HasEscapeState());
    EXPECT_TRUE(view.TakeBackEscapeState());  // what Esc does on the chart
    EXPECT_FALSE(pMain->IsActiveCross());
    EXPECT_FALSE(pGrid->IsWindowVisible());
    pt::Pump();
    view.Draw();
    EXPECT_FALSE(pGrid->IsWindowVisible()) << "a repaint does not bring it back";
}

// A language or face change renews the data window's texts without bringing back a window
// Esc closed, and leaves an open one open.
TEST_F(KLineKeysOwnAxis, ALanguageChangeKeepsTheDataWindowAsItWas)
{
    CGridCtrlSys* pGrid = view.GetFloatGrid();
    ASSERT_NE(pGrid, nullptr);
    ASSERT_TRUE(view.TestKeyDown(VK_LEFT, 1, 0));
    ASSERT_TRUE(pGrid->IsWindowVisible());
    view.UiNotifyUpdate();
    pt::Pump();
    EXPECT_TRUE(pGrid->IsWindowVisible()) << "open with the cross";
    ASSERT_TRUE(view.TakeBackEscapeState());
    ASSERT_FALSE(pGrid->IsWindowVisible());
    view.UiNotifyUpdate();
    pt::Pump();
    EXPECT_FALSE(pGrid->IsWindowVisible()) << "closed by Esc";
}

// Presses in the same instant (faster than any repeat limit) are all taken, each one bar.
TEST_F(KLineKeysOwnAxis, QuickLeftPressesEachMoveTheCrossOneBar)
{
    pt::FreezeClock(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(view.TestKeyDown(VK_LEFT, 1, 0));
    EXPECT_EQ(pMain->m_iNodeCross, 95) << "the newest bar, then four bars older";
    for (int i = 0; i < 5; ++i)
        view.TestKeyDown(VK_LEFT, 1, 0);
    pt::FreezeClock(false);
    EXPECT_EQ(pMain->m_iNodeCross, 90);
}

// Each zoom step lays the time axis out again at once: the bars fill the chart's width up to
// the blank space, not the slots of the step before.
TEST_F(KLineKeysOwnAxis, ZoomedTheBarsFillTheWidth)
{
    const UINT aKeys[] = {VK_UP, VK_UP, VK_UP, VK_DOWN};
    for (UINT nKey : aKeys) {
        pt::AdvanceClock(300);
        ASSERT_TRUE(view.TestKeyDown(nKey, 1, 0));
        pt::Pump();
        const int iBars = view.Main()->m_iShowCountInFullList;
        ASSERT_EQ(pMain->GetAxisNodeCount(), iBars + 3) << "the bars and the blank space, after key " << nKey;
        const CRect rc = pMain->GetRectCurves();
        const CAxisNode& Newest = pMain->GetAxisNodes()[iBars - 1];
        EXPECT_GT(Newest.m_iEndPixel, rc.left + rc.Width() * 3 / 4) << iBars << " bars";
    }
}

// A zoom step keeps the cross on the bar it stood on, its line drawn through that bar's
// column: in and out, with the bar in the middle of the chart.
TEST_F(KLineKeysOwnAxis, ZoomKeepsTheCrossOnItsBar)
{
    pt::FreezeClock(true);
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(view.TestKeyDown(VK_LEFT, 1, 0));
    ASSERT_EQ(pMain->m_iNodeCross, 69);
    const CGmtTime Bar = view.Main()->m_aKLinesFull[269].m_TimeCurrent;
    const UINT aKeys[] = {VK_UP, VK_UP, VK_DOWN};
    for (UINT nKey : aKeys) {
        pt::AdvanceClock(300);
        ASSERT_TRUE(view.TestKeyDown(nKey, 1, 0));
        pt::Pump();
        const int iFirst = view.Main()->m_iShowPosInFullList;
        ASSERT_TRUE(pMain->IsActiveCross());
        ASSERT_GE(pMain->m_iNodeCross, 0);
        EXPECT_EQ(iFirst + pMain->m_iNodeCross, 269) << "after key " << nKey << ", first shown bar " << iFirst;
        CKLine Cross;
        view.GetCrossKLine(Cross);
        EXPECT_EQ(Cross.m_TimeCurrent.GetTime(), Bar.GetTime());
        int x = 0;
        ASSERT_TRUE(pMain->NodeToClientX(pMain->m_iNodeCross, x));
        EXPECT_EQ(pMain->m_ptCross.x, x) << "the cross's point is on the bar's column";
        const CRect rc = pMain->GetRectCurves();
        view.Draw();
        const pt::Capture pic = pt::CaptureWindow(view.m_hWnd);
        // The background is the colour of the chart's top-left corner; the line is the
        // column's own colour down most of its height.
        const COLORREF clrBack = pic.at(rc.left + 1, rc.top + 1);
        std::map<COLORREF, int> mapColumn;
        for (int y = rc.top; y < rc.bottom; ++y)
            ++mapColumn[pic.at(x, y)];
        const auto Most = std::max_element(mapColumn.begin(), mapColumn.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_NE(Most->first, clrBack);
        EXPECT_GT(Most->second, rc.Height() * 3 / 4) << "the vertical line down the bar's column";
    }
    pt::FreezeClock(false);
}

TEST_F(KLineKeys, HomeWithoutCrossOrCtrlLeavesTheCrossAlone)
{
    Press(VK_HOME);
    EXPECT_FALSE(view.m_pRegionMain->IsActiveCross());
    Press(VK_END);
    EXPECT_FALSE(view.m_pRegionMain->IsActiveCross());
}

// ---- rectangles and interval statistics -------------------------------------------------------------

TEST_F(KLineKeys, ZoomRectangleOfFiveBarsOnlyWarns)
{
    CKLineBParamMgr::Instance().SetKLineSpace(7);
    view.OnRectZoomOut(250, 254);
    ASSERT_EQ(view.aToasts.size(), 1u);
    EXPECT_EQ(view.aToasts[0], L"放大K线数目少于5根");
    EXPECT_TRUE(view.aToastOverView[0]);
    EXPECT_EQ(Count(), 100);

    view.OnRectZoomOut(250, 255);
    EXPECT_EQ(view.aToasts.size(), 1u);
    EXPECT_EQ(First(), 250);
    EXPECT_EQ(Count(), 6);
    EXPECT_EQ(view.m_iShowNodeNum, 7 + 6);
    EXPECT_EQ(CKLineBParamMgr::Instance().GetKLineSpace(), 3);
}

TEST_F(KLineKeys, ZoomRectangleIsClampedToTheShownBars)
{
    view.OnRectZoomOut(120, 260);  // shown: 200..299
    EXPECT_EQ(First(), 200);
    EXPECT_EQ(Count(), 61);
    view.OnRectZoomOut(230, 230);
    EXPECT_EQ(Count(), 61) << "first must lie before last";
}

TEST_F(KLineKeys, StatisticsRectangleCopiesTheBarsAndTheCloseBefore)
{
    view.OnRectIntervalStatistics(210, 219);
    ASSERT_EQ(view.m_aIntervalKLines.GetSize(), 10);
    EXPECT_EQ(view.m_aIntervalKLines[0].m_TimeCurrent, bars[210].m_TimeCurrent);
    EXPECT_EQ(view.m_aIntervalKLines[9].m_TimeCurrent, bars[219].m_TimeCurrent);
    EXPECT_EQ(view.m_fIntervalPreClose, bars[209].m_fPriceClose);
    EXPECT_EQ(view.iIntervalDialogs, 1);
    EXPECT_EQ(view.m_TimeIntervalBegin, bars[210].m_TimeCurrent) << "the interval is marked";
    EXPECT_EQ(view.m_TimeIntervalEnd, bars[219].m_TimeCurrent);

    view.OnRectIntervalStatistics(150, 200);  // only bar 200 is shown
    EXPECT_EQ(view.m_aIntervalKLines.GetSize(), 0);
    EXPECT_EQ(view.iIntervalDialogs, 1);
}

TEST_F(KLineKeys, SpaceMarksTheIntervalEndsAndOpensTheDialogOnTheSecond)
{
    CChartRegion* pMain = view.m_pRegionMain;
    pMain->ActiveCross(true);
    pMain->m_iNodeCross = 10;  // bar 210
    Press(VK_SPACE);
    EXPECT_EQ(view.iIntervalDialogs, 0) << "one end only";
    pMain->m_iNodeCross = 30;
    Press(VK_SPACE);
    EXPECT_EQ(view.iIntervalDialogs, 1);
    ASSERT_EQ(view.m_aIntervalKLines.GetSize(), 21);
    EXPECT_EQ(view.m_fIntervalPreClose, bars[209].m_fPriceClose);

    // A second press on one bar clears both ends.
    view.ClearIntervalTime();
    pMain->m_iNodeCross = 40;
    Press(VK_SPACE);
    Press(VK_SPACE);
    EXPECT_EQ(view.iIntervalDialogs, 1);
    EXPECT_EQ(view.m_TimeIntervalBegin.GetTime(), -1);
    EXPECT_EQ(view.m_TimeIntervalEnd.GetTime(), -1);
}

// ---- the key hook -----------------------------------------------------------------------------------

TEST_F(KLineKeys, CtrlVAndCtrlBSwitchTheWeightTypeAndBackToNone)
{
    struct Case {
        E_WeightType eBefore;
        UINT nKey;
        E_WeightType eAfter;
    } cases[] = {{EWTNone, 'V', EWTPre}, {EWTPre, 'V', EWTNone}, {EWTNone, 'B', EWTAft},
                 {EWTAft, 'B', EWTNone}, {EWTPre, 'B', EWTAft}, {EWTAft, 'V', EWTPre}};
    for (const Case& c : cases) {
        view.SetWeightType(c.eBefore);
        EXPECT_TRUE(Press(c.nKey, true));
        EXPECT_EQ(view.GetWeightType(), c.eAfter) << char(c.nKey) << " from " << int(c.eBefore);
    }
    view.SetWeightType(EWTNone);
    view.SetWeightTypeByCommand(34806);
    view.SetWeightTypeByCommand(34810);
    EXPECT_EQ(view.GetWeightType(), EWTNone) << "other ids change nothing";
}

TEST_F(KLineKeys, OtherKeysGoToTheChart)
{
    EXPECT_FALSE(Press('Q'));
    EXPECT_TRUE(Press(VK_F8)) << "F8 is the view's";
}

// ---- linked views -------------------------------------------------------------------------------------

TEST_F(KLineKeys, ACycleCommandReachesTheLinkedViewsOnly)
{
    // Linked views are those of the same frame.
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, L"F", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)));
    view.SetParent(pFrame);
    CKeysKLineView other, unlinked;
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 400, 300), pFrame, 2));
    ASSERT_TRUE(unlinked.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 400, 300), pFrame, 3));
    other.ShowBars(pMerch, bars, 50);
    unlinked.ShowBars(pMerch, bars, 50);
    view.m_iCrossLink = 1;
    other.m_iCrossLink = 1;

    view.ApplyCycleToLinkedViews(32795, 1);  // 60 minutes
    EXPECT_EQ(other.iRequests, 1);
    ASSERT_EQ(other.aTitled.size(), 1u);
    EXPECT_EQ(other.aTitled[0], other.Main());
    EXPECT_EQ(unlinked.iRequests, 0) << "not linked";
    EXPECT_EQ(view.iRequests, 0) << "not itself";

    view.ApplyCycleToLinkedViews(32789, 1);
    view.ApplyCycleToLinkedViews(32804, 1);
    EXPECT_EQ(other.iRequests, 1) << "outside the cycle commands";

    view.m_iCrossLink = 0;
    view.ApplyCycleToLinkedViews(32790, 1);
    EXPECT_EQ(other.iRequests, 1) << "an unlinked view passes nothing on";

    // The menu's cycle command changes the view and then the linked ones.
    view.m_iCrossLink = 1;
    view.OnMenu(32791);
    EXPECT_EQ(view.iRequests, 1);
    EXPECT_EQ(other.iRequests, 2);
    other.DestroyWindow();
    unlinked.DestroyWindow();
    view.SetParent(&parent);
    pFrame->DestroyWindow();
}

}  // namespace
