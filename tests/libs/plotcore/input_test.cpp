// Input routing: presses, double clicks, right clicks, keys and timers reach the region
// under the point and its callbacks, and answer 0 when nobody handled them.
#include "plotcore/PlotCore.h"

#include <gtest/gtest.h>

namespace {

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
    int m_iMenuNodeId = -2, m_iDblNode = -2, m_iButton = -1, m_iButtonCommand = -1, m_iCrossPos = -2;
    bool m_bCrossValid = false;
};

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
            d.m_iID = 500 + i;
            d.m_fOpen = d.m_fClose = 10.0f + i, d.m_fHigh = d.m_fClose + 1, d.m_fLow = d.m_fClose - 1;
            nodes.Add(d);
        }
        dc.Create(440, 220);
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
    c.main.ReDrawAll(&c.dc);
    // The buttons sit at the right end of the title band, the overlay's last.
    EXPECT_EQ(c.main.TestLButtonDown(0, CPoint(395, 10)), 1);
    EXPECT_EQ(c.param.m_iButton, 2);
    EXPECT_EQ(c.param.m_iButtonCommand, 1);
    c.param.m_iButton = -1;
    EXPECT_EQ(c.main.TestLButtonDown(0, CPoint(5, 10)), 0);  // the title, no button
    EXPECT_EQ(c.param.m_iButton, -1);

    c.main.TestMouseMove(0, CPoint(50, 100));
    EXPECT_EQ(c.main.m_StrTip, CString(L"提示50"));
    c.main.TestMouseMove(0, CPoint(150, 100));
    EXPECT_TRUE(c.main.m_StrTip.IsEmpty());

    EXPECT_EQ(c.main.TestMouseMove(0, CPoint(150, 100)), 0);  // no cross yet
    c.main.ActiveCross(true);
    EXPECT_EQ(c.main.TestMouseMove(0, CPoint(150, 100)), 1);
    EXPECT_EQ(c.param.m_iCrossPos, 3);
    EXPECT_TRUE(c.param.m_bCrossValid);
    EXPECT_EQ(c.main.GetTitleNodeIndex(), 3);
    c.main.ActiveCross(false);
    EXPECT_EQ(c.main.GetTitleNodeIndex(), 9);  // the newest node without a cross
}

} // namespace
