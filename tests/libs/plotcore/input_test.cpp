// Input routing: presses, double clicks, right clicks, keys and timers reach the region
// under the point and its callbacks, and answer 0 when nobody handled them.
#include "plotcore/PlotCore.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the view and keeps the arguments of the latest call of each kind, so a test can
// see which callback a press reached and with what. Nothing is cleared between calls; a test that
// needs a fresh value resets the field itself.
class CRecordParam : public CChartRegionViewParam {
public:
    void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence*, CNodeData* pNode, int x, int y) override
    {
        m_pMenuRegion = pRegion;
        m_pMenuCurve = pCurve;
        m_iMenuNodeId = pNode ? int(pNode->m_iID) : -1;
    }
    void OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int, int) override { m_pMenu2 = pCurve; }
    void OnChartDBClick(CPoint, int iNode) override { m_iDblNode = iNode; }
    void OnRegionIndexBtn(CChartRegion*, int iButton, int iCommand) override
    {
        m_iButton = iButton;
        m_iButtonCommand = iCommand;
    }
    void OnPickNode(CChartRegion*, CChartCurve* pCurve, CNodeSequence*, CNodeData* pNode, int, int, int) override
    {
        m_pPicked = pCurve;
        m_iPickedId = pNode ? int(pNode->m_iID) : -1;
    }
    void OnPickChart(CChartRegion*, int, int, int) override { ++m_iPickChart; }
    // The text is always filled in, but only x below 100 returns true, so a tip that appears
    // further right would show that the answer was ignored.
    bool GetTips(CPoint pt, CString& StrText, CString&) override
    {
        StrText.Format(L"提示%d", pt.x);
        return pt.x < 100;
    }
    void OnCrossData(CChartRegion*, int iPos, CNodeData&, float, bool bValid, bool) override
    {
        m_iCrossPos = iPos;
        m_bCrossValid = bValid;
    }
    CChartRegion* m_pMenuRegion = nullptr;
    CChartCurve* m_pMenuCurve = nullptr;
    CSelfDrawCurve* m_pMenu2 = nullptr;
    CChartCurve* m_pPicked = nullptr;
    int m_iPickedId = -1, m_iPickChart = 0;
    // For the menu and double-click nodes -2 means not called yet, which stays distinct from the
    // -1 recorded when a menu opens with no node under it.
    int m_iMenuNodeId = -2, m_iDblNode = -2, m_iButton = -1, m_iButtonCommand = -1, m_iCrossPos = -2;
    bool m_bCrossValid = false;
};

// The axis takes 20 of the 420 pixels, leaving 400 for ten nodes: node i covers x from 40 * i up
// to 40 * i + 39, with its centre at 40 * i + 20. The click positions in the tests are worked out
// from this.
struct Chart {
    CRecordParam param;
    CChartRegion main{&param, nullptr, L"main", 0}, axis{&param, nullptr, L"y", ECRFYAxis};
    CNodeSequence nodes;
    CMemDCEx dc;
    Chart()
    {
        main.SetRectView(CRect(0, 0, 420, 200));
        main.SplitRegion(&axis, ESDRight, CSize(20, 1));
        main.AddYDependentRegion(&axis);
        main.SetTopSkip(20);
        CChartCurve* c = main.CreateCurve(ECFDependent | ECFKLine);
        c->AttatchNodes(&nodes);
        c->AttatchDrawer(new CChartDrawer(nullptr, ECDSHollowCandle));
        for (int i = 0; i < 10; ++i) {
            CNodeData d;
            // The ids start at 500 so that an id can't be confused with a node's index: a right
            // click is checked by id, a double click by index.
            d.m_iID = 500 + i;
            d.m_fOpen = d.m_fClose = 10.0f + i, d.m_fHigh = d.m_fClose + 1, d.m_fLow = d.m_fClose - 1;
            nodes.Add(d);
        }
        dc.Create(440, 220);
        // Every test starts from a chart that has been drawn once, with its regions laid out.
        main.ReDrawAll(&dc);
    }
};

TEST(PlotInput, ClicksReachTheRegionsCallbacks)
{
    Chart c;
    EXPECT_EQ(c.main.TestRButtonDown(0, CPoint(85, 100)), 1);  // node 2 of 10 over 400 pixels
    EXPECT_EQ(c.param.m_pMenuRegion, &c.main);
    EXPECT_EQ(c.param.m_pMenuCurve, c.main.GetDependentCurve());
    EXPECT_EQ(c.param.m_iMenuNodeId, 502);
    // 395 / 40 gives 9, the last node; this callback gets the index, not the id 509.
    EXPECT_EQ(c.main.TestLButtonDblClk(0, CPoint(395, 100)), 1);
    EXPECT_EQ(c.param.m_iDblNode, 9);
    // Over the value axis nothing is taken; neither keys nor timers without a cross.
    EXPECT_EQ(c.main.TestRButtonDown(0, CPoint(410, 100)), 0);
    EXPECT_EQ(c.main.TestLButtonDown(0, CPoint(410, 100)), 0);
    EXPECT_EQ(c.main.TestKeyDown(VK_LEFT, 1, 0), 0);
    EXPECT_EQ(c.main.TestTimer(7), 0);
    EXPECT_EQ(c.main.TestRButtonDown(0, CPoint(1000, 1000)), 0);  // outside every region

    // A right click on a drawn line opens the line's menu instead.
    auto* pNode = new CSelfDrawNode;
    pNode->m_eType = ESDTHorizontal;
    // The line is anchored at node 3, whose centre is x 140, but being horizontal it must also be
    // hit at x 300. The bar there is node 7 with a range of 16 to 18, so at price 14 only the line
    // is under the pointer.
    pNode->m_iTime1 = pNode->m_iTime2 = 503;
    pNode->m_fPrice1 = pNode->m_fPrice2 = 14.0f;
    auto* pLine = new CSelfDrawCurve(&c.main);
    pLine->SetNode(pNode);
    c.main.AddSelfDrawCurve(pLine);
    int y;
    ASSERT_TRUE(c.main.GetDependentCurve()->PriceYToRegionY(14.0f, y));
    EXPECT_EQ(c.main.TestRButtonDown(0, CPoint(300, c.main.RegionYToClient(y))), 1);
    EXPECT_EQ(c.param.m_pMenu2, pLine);
}

TEST(PlotInput, APressPicksTheCurveUnderIt)
{
    Chart c;
    CChartCurve* pBars = c.main.GetDependentCurve();
    int yHigh, yLow;
    ASSERT_TRUE(pBars->PriceYToRegionY(15.0f + 1, yHigh));  // node 5: 14 .. 16
    ASSERT_TRUE(pBars->PriceYToRegionY(15.0f - 1, yLow));
    const int x = 5 * 40 + 20;
    // Half-way between high and low is the bar's own open and close of 15, a point certain to be
    // on the drawn bar.
    EXPECT_EQ(c.main.TestLButtonDown(0, CPoint(x, c.main.RegionYToClient((yHigh + yLow) / 2))), 1);
    EXPECT_EQ(c.param.m_pPicked, pBars);
    EXPECT_EQ(c.param.m_iPickedId, 505);
    EXPECT_TRUE(pBars->IsSelected());
    // The press is released first, so that the next one starts a new click instead of arriving
    // with the button still down.
    c.main.TestLButtonUp(0, CPoint(x, 0));
    // Far from every curve: the view hears of a press on the chart, nothing is picked.
    EXPECT_EQ(c.main.TestLButtonDown(0, CPoint(x, c.main.RegionYToClient(yHigh) - 40)), 0);
    EXPECT_EQ(c.param.m_iPickChart, 1);
    EXPECT_FALSE(pBars->IsSelected());
}

TEST(PlotInput, TitleButtonsTipsAndTheCross)
{
    Chart c;
    CStringArray aNames, aOverlay;
    aNames.Add(L"MACD");
    aNames.Add(L"KDJ");
    aOverlay.Add(L"叠加");
    c.main.InitIndexBtn(aNames);
    c.main.InitOverlayMerchBtn(aOverlay);
    EXPECT_EQ(c.main.GetIndexBtnNum(), 3);
    // The buttons were added after the constructor's drawing, so the chart is drawn again before
    // they are clicked.
    c.main.ReDrawAll(&c.dc);
    // The buttons sit at the right end of the title band, the overlay's last.
    EXPECT_EQ(c.main.TestLButtonDown(0, CPoint(395, 10)), 1);
    // Buttons are numbered across both lists: MACD is 0, KDJ 1 and the overlay button 2.
    EXPECT_EQ(c.param.m_iButton, 2);
    EXPECT_EQ(c.param.m_iButtonCommand, 1);
    // Reset so that a leftover 2 from the press before can't hide a wrong callback, nor look like
    // one.
    c.param.m_iButton = -1;
    EXPECT_EQ(c.main.TestLButtonDown(0, CPoint(5, 10)), 0);  // the title, no button
    EXPECT_EQ(c.param.m_iButton, -1);

    c.main.TestMouseMove(0, CPoint(50, 100));
    EXPECT_EQ(c.main.m_StrTip, CString(L"提示50"));
    // Leaving the area with a tip has to clear the old text, not merely avoid setting a new one.
    c.main.TestMouseMove(0, CPoint(150, 100));
    EXPECT_TRUE(c.main.m_StrTip.IsEmpty());

    EXPECT_EQ(c.main.TestMouseMove(0, CPoint(150, 100)), 0);  // no cross yet
    c.main.ActiveCross(true);
    // The same move as before is now handled, because the cross is on; x 150 falls in node 3 (120
    // to 159), and the title follows the cross there.
    EXPECT_EQ(c.main.TestMouseMove(0, CPoint(150, 100)), 1);
    EXPECT_EQ(c.param.m_iCrossPos, 3);
    EXPECT_TRUE(c.param.m_bCrossValid);
    EXPECT_EQ(c.main.GetTitleNodeIndex(), 3);
    c.main.ActiveCross(false);
    EXPECT_EQ(c.main.GetTitleNodeIndex(), 9);  // the newest node without a cross
}

} // namespace

namespace {

// A view that lays out its own time axis (slots of 30 pixels from x 50) and value marks.
class CAxisParam : public CChartRegionViewParam {
public:
    // One axis node for each of the five data nodes, in the same order. Returning true makes the
    // region use these slots in place of an even division of its width.
    bool OnCalcXAxis(CChartRegion* pRegion, CDC*, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override
    {
        for (int i = 0; i < 5; ++i) {
            CAxisNode n;
            // A slot ends where the next begins, and the shared pixel belongs to the later one: x
            // 110 ends slot 1 and is looked up as node 2.
            n.m_iStartPixel = 50 + 30 * i, n.m_iEndPixel = 80 + 30 * i, n.m_iCenterPixel = 65 + 30 * i;
            aNodes.Add(n);
        }
        CAxisDivide d;
        d.m_iPosPixel = 140;
        d.m_eLineStyle = CAxisDivide::ELSOne;
        aDivides.Add(d);
        return true;
    }
    bool OnCalcYAxis(CChartRegion* pRegion, CDC*, CArray<CAxisDivide, CAxisDivide&>& aDivides) override
    {
        CAxisDivide d;
        // The triple style covers the row above and the row below as well, so position 60 paints
        // rows 59 to 61.
        d.m_iPosPixel = 60;
        d.m_eLineStyle = CAxisDivide::ELSTriple;
        // The two texts differ greatly in length so that the measured widths reveal which axis
        // used which.
        d.m_DivideText1.m_StrText = L"1";
        d.m_DivideText2.m_StrText = L"12345678";
        aDivides.Add(d);
        return true;
    }
};

TEST(PlotInput, AViewsOwnAxesPlaceNodesMarksAndTexts)
{
    CAxisParam param;
    CChartRegion main(&param, nullptr, L"main", 0x8071), left(&param, nullptr, L"ly", 0x11004),
        right(&param, nullptr, L"ry", 0x10004);
    // With 40 pixels taken on each side the plot runs from 40 to 260, which holds all the slots
    // from 50 to 200 and leaves free space at both ends.
    main.SetRectView(CRect(0, 0, 300, 120));
    main.SplitRegion(&left, ESDLeft, CSize(40, 1));
    main.SplitRegion(&right, ESDRight, CSize(40, 1));
    main.AddYDependentRegion(&left);
    main.AddYDependentRegion(&right);
    CNodeSequence nodes;
    for (int i = 0; i < 5; ++i) {
        CNodeData d;
        d.m_iID = i;
        d.m_fOpen = d.m_fClose = d.m_fHigh = d.m_fLow = 10.0f + i;
        nodes.Add(d);
    }
    CChartCurve* c = main.CreateCurve(ECFDependent | ECFKLine);
    c->AttatchNodes(&nodes);
    c->AttatchDrawer(new CChartDrawer(nullptr, ECDSCloseLine));
    main.SetGridColor(RGB(7, 7, 7));
    CMemDCEx dc;
    dc.Create(320, 140);
    main.ReDrawAll(&dc);
    // Positions outside the slots go to the nearest end: 49 lies just before the first slot and
    // gives node 0, and 260 lies well past the last and gives node 4.
    EXPECT_EQ(main.NodeIndexFromClientX(49), 0);
    EXPECT_EQ(main.NodeIndexFromClientX(110), 2);
    EXPECT_EQ(main.NodeIndexFromClientX(260), 4);
    int x;
    ASSERT_TRUE(main.NodeToClientX(3, x));
    // The centre supplied by the view for slot 3: 65 + 30 * 3 = 155.
    EXPECT_EQ(x, 155);
    // The marks' lines: one column at x 140, three rows around y 60.
    EXPECT_EQ(dc.GetPixel(140, 100), RGB(7, 7, 7));
    EXPECT_EQ(dc.GetPixel(100, 59), RGB(7, 7, 7));
    EXPECT_EQ(dc.GetPixel(100, 60), RGB(7, 7, 7));
    EXPECT_EQ(dc.GetPixel(100, 61), RGB(7, 7, 7));
    EXPECT_NE(dc.GetPixel(100, 62), RGB(7, 7, 7));
    // The left axis measures the first texts, the right axis the second.
    EXPECT_LT(left.m_iAxisTextMaxWidth, right.m_iAxisTextMaxWidth);
}

} // namespace
