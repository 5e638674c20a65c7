// The intraday chart's sub-charts: kind names and bottom curves, the button row of each market
// class with its remembered choice, selection by command, indicator sub-charts up to five,
// the special sub-charts, the auction toggle and the sub-chart title.
#include "trend_test_support.h"

#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

namespace {

using trendsub::TrendSubTest;
using Texts = std::vector<CString>;

// Kinds outside the named ones, such as 22, -1 and 100, give an empty name rather than an error.
// Curves 4 and 8 have no title but carry style 6, so an empty title alone does not mark an unknown
// curve.
TEST(TrendSubNames, KindsAndBottomCurves)
{
    const struct {
        int iKind;
        const wchar_t* pszName;
    } aKinds[] = {{0, L"成交量"}, {2, L"指标"}, {3, L"量比"}, {4, L"风警线"}, {6, L"竞价图"},
                  {9, L"价格模型"}, {10, L"主力吸筹"}, {21, L"TRIX"}, {22, L""}, {-1, L""}, {100, L""}};
    for (const auto& c : aKinds)
        EXPECT_EQ(GetTrendSubRegionName(c.iKind), CString(c.pszName)) << c.iKind;

    const struct {
        int iCurve;
        const wchar_t* pszTitle;
        int iStyle;
    } aCurves[] = {{0, L"", 0}, {1, L"多空", 0}, {2, L"涨家", 0}, {3, L"跌家", 0}, {4, L"", 6},
                   {5, L"量比", 0}, {6, L"委买", 0}, {7, L"委卖", 0}, {8, L"", 6}, {9, L"", 0}};
    for (const auto& c : aCurves) {
        EXPECT_EQ(GetTrendBottomCurveTitle(c.iCurve), CString(c.pszTitle)) << c.iCurve;
        EXPECT_EQ(GetTrendBottomCurveStyle(c.iCurve), c.iStyle) << c.iCurve;
    }
}

// The captions are compared in order, because the other tests and the remembered choice address
// buttons by their index in the row.
TEST_F(TrendSubTest, EachMarketClassGetsItsRow)
{
    const struct {
        int iMarket;
        Texts aCaptions;
    } aCases[] = {
        {1, {L"指标", L"成交量", L"量比", L"买卖力道", L"竞价图", L"风警线"}},  // stocks
        {0, {L"指标", L"成交量"}},                                              // indexes
        {4000, {L"成交量", L"指标"}},                                           // futures
        {9, {L"成交量", L"指标"}},                                              // options: the rest
    };
    for (const auto& c : aCases) {
        Show(Find(c.iMarket));
        EXPECT_EQ(Captions(), c.aCaptions) << c.iMarket;
        // The starting index is 1 for every class, but the kind behind it differs: 成交量 for stocks
        // and indexes, 指标 for futures and the rest.
        EXPECT_EQ(view.m_iCurTrendBtn, 1);
        // A button's command id is 3000 plus its kind, not its position: 量比 is kind 3 at index 2
        // in the stock row and answers to 3003.
        for (const T_TrendBtn& b : view.m_aTrendBtn)
            EXPECT_EQ(b.m_nID, UINT(3000 + b.m_iKind));
    }
    // The second button starts selected and checked.
    Show(Find(1));
    EXPECT_EQ(view.GetCurTrendKind(), 0);
    EXPECT_TRUE(view.m_aTrendBtn[1].m_Btn.GetCheck());
}

TEST_F(TrendSubTest, TheTitleBarsAuctionButtonFollowsTheRow)
{
    auto it = view.m_mapTrendBtns.find(CIoViewChart::kBtnTrendAuction);
    ASSERT_NE(it, view.m_mapTrendBtns.end());
    // The stock market comes twice, so the button must also reappear after rows without an auction
    // chart have hidden it.
    for (const auto& c : {std::pair<int, bool>{1, true}, {0, false}, {4000, false}, {1, true}}) {
        Show(Find(c.first));
        view.UpdateAuctionTitleButton();
        EXPECT_EQ(bool(it->second.IsVisiable()), c.second) << c.first;
    }
}

TEST_F(TrendSubTest, CheckStatesOfTheRow)
{
    Show(Find(1));
    // Both buttons are unchecked by hand first, so a check found later was set by
    // UpdateTrendBtnCheck.
    view.m_aTrendBtn[1].m_Btn.SetCheckStatus(FALSE, FALSE);
    view.m_aTrendBtn[3].m_Btn.SetCheckStatus(FALSE, FALSE);
    view.SetActiveSubKind(5);
    // The view lists the volume indicator with the merchandise: set aside to have none.
    std::vector<T_IndexParam*> aListed;
    // Entries are taken from the front until the list is empty, which keeps their order in
    // aListed; the loop after the update puts them back in that order.
    while (view.Main()->GetIndexParamNum() > 0) {
        aListed.push_back(view.Main()->GetIndexParam(0));
        view.Main()->RemoveIndexParam(nullptr, aListed.back());
    }
    view.UpdateTrendBtnCheck();
    for (T_IndexParam* p : aListed)
        view.Main()->AddIndexParam(nullptr, p);
    EXPECT_TRUE(view.m_aTrendBtn[1].m_Btn.GetCheck()) << "volume is always shown";
    EXPECT_FALSE(view.m_aTrendBtn[3].m_Btn.GetCheck()) << "no indicator listed yet";
    // Index 0 is the 指标 button. Toggling MACD gives the list an indicator, and from then on the
    // active kind 5 may check its button at index 3.
    view.m_iCurTrendBtn = 0;
    view.ToggleSubIndex(L"MACD");
    view.UpdateTrendBtnCheck();
    EXPECT_TRUE(view.m_aTrendBtn[3].m_Btn.GetCheck()) << "the active special kind 买卖力道";
}

// The remembered value is a button index per market class. Index 3 exists in the six-button stock
// row and is used; index 7 lies outside the two-button index row, so the row falls back to 1.
TEST_F(TrendSubTest, TheRememberedButtonOfAClassAndItsFallback)
{
    view.m_mapTrendBtnByType[int(ERTStockCn)] = 3;
    view.m_mapTrendBtnByType[int(ERTExp)] = 7;  // an index row has two buttons
    Show(Find(1));
    EXPECT_EQ(view.GetCurTrendKind(), 5) << "买卖力道";
    Show(Find(0));
    EXPECT_EQ(view.m_iCurTrendBtn, 1);
    EXPECT_EQ(view.GetCurTrendKind(), 0);
    // With no button selected the current kind reads as 22, one past the last named kind, 21, so
    // its name is empty.
    view.m_iCurTrendBtn = -1;
    EXPECT_EQ(view.GetCurTrendKind(), 22);
}

// The steps build on each other: the sub-chart count goes from 5 to 4 to 3, and each check relies
// on what the calls before it left shown.
TEST_F(TrendSubTest, IndicatorSubChartsStopAtFive)
{
    Show(Find(1));
    view.m_iCurTrendBtn = 0;  // 指标
    for (const wchar_t* psz : {L"MACD", L"KDJ", L"RSI", L"BIAS"})
        EXPECT_TRUE(view.ToggleSubIndex(psz)) << CW2A(psz);
    ASSERT_EQ(view.GetSubRegionCount(), 5) << "the volume chart counts";
    EXPECT_TRUE(view.m_aTrendBtn[0].m_Btn.GetCheck());
    EXPECT_EQ(view.m_mapIndexNameByType[int(ERTStockCn)], CString(L"BIAS"));

    // A sixth is refused and nothing changes.
    EXPECT_TRUE(view.ToggleSubIndex(L"CCI"));
    // The refused call still returned true, so the return value does not tell whether an indicator
    // was added. The toast and the unchanged count do.
    EXPECT_EQ(view.GetSubRegionCount(), 5);
    ASSERT_EQ(view.aToasts.size(), 1u);
    EXPECT_EQ(view.aToasts[0], CString(L"最多添加五个副图"));
    EXPECT_FALSE(view.IsIndexShown(L"CCI"));
    EXPECT_EQ(view.m_mapIndexNameByType[int(ERTStockCn)], CString(L"BIAS"));

    // One already shown goes away even at the limit.
    EXPECT_TRUE(view.ToggleSubIndex(L"RSI"));
    EXPECT_EQ(view.GetSubRegionCount(), 4);
    EXPECT_FALSE(view.IsIndexShown(L"RSI"));
    // MACD, KDJ and BIAS are still shown, yet the button loses its check, and the class now
    // remembers RSI, the name just removed. Both follow the last toggled indicator, not the
    // remaining ones.
    EXPECT_FALSE(view.m_aTrendBtn[0].m_Btn.GetCheck());
    EXPECT_EQ(view.m_mapIndexNameByType[int(ERTStockCn)], CString(L"RSI"));

    // AddShowIndex is the same toggle; an unknown name leaves no empty sub-chart.
    view.AddShowIndex(L"KDJ", 0, 0, 0);
    // KDJ was still shown, so AddShowIndex takes it away and the count drops from 4 to 3.
    EXPECT_EQ(view.GetSubRegionCount(), 3);
    view.ToggleSubIndex(L"NO_SUCH_INDEX");
    EXPECT_EQ(view.GetSubRegionCount(), 3);
}

// One view runs through the whole sequence, so each command starts from the selection and
// sub-charts that the previous one left.
TEST_F(TrendSubTest, SelectingButtonsShowsTheirCharts)
{
    Show(Find(1));
    // The volume button does nothing unless the auction chart is selected.
    EXPECT_FALSE(view.OnTrendBtnCommand(3000, 0));

    view.OnTrendBtnCommand(3003, 0);  // 量比
    EXPECT_EQ(view.GetCurTrendKind(), 3);
    ASSERT_EQ(view.GetSubRegionCount(), 2);
    EXPECT_TRUE(view.IsActiveSubKind(3));
    CChartCurve* pRatio = view.GetBottomCurve(5);
    ASSERT_NE(pRatio, nullptr);
    EXPECT_EQ(pRatio->GetTitle(), CString(L"量比"));
    // Curve 5 belongs to 量比 and curves 6 to 8 to 买卖力道, so a null here shows that selecting one
    // kind does not create the other's curves.
    EXPECT_EQ(view.GetBottomCurve(6), nullptr) << "no curve of 买卖力道";
    EXPECT_TRUE(view.m_aTrendBtn[2].m_Btn.GetCheck());
    // The map stores the button's index, 2, and not its kind, 3.
    EXPECT_EQ(view.m_mapTrendBtnByType[int(ERTStockCn)], 2);
    EXPECT_EQ(view.GetSubRegionTitle(), CString(L"量比"));

    // The same button again does not re-apply its kind.
    view.RemoveExtraSubRegions();
    // The extra sub-charts were removed just before, so a count still at 1 proves that the
    // repeated command did nothing; applying the kind again would have brought it back to 2.
    view.OnTrendBtnCommand(3003, 0);
    EXPECT_EQ(view.GetSubRegionCount(), 1);
    EXPECT_EQ(view.GetSubRegionTitle(), CString()) << "量比 with the volume chart only";

    view.OnTrendBtnCommand(3005, 0);  // 买卖力道: three curves in the second sub-chart
    ASSERT_EQ(view.GetSubRegionCount(), 2);
    EXPECT_EQ(view.m_SubRegions[1].m_pSubRegionMain->GetCurveNum(), 3);
    EXPECT_NE(view.GetBottomCurve(8), nullptr);
    EXPECT_FALSE(view.m_aTrendBtn[2].m_Btn.GetCheck()) << "only the new special button stays checked";

    // 指标 shows the last indicator; the special curves are gone.
    view.m_StrSubIndexName = L"MACD";
    // Clearing the extra sub-charts first means that MACD, found afterwards, was put there by the
    // 指标 command from the stored name.
    view.RemoveExtraSubRegions();
    view.OnTrendBtnCommand(3002, 0);
    EXPECT_EQ(view.GetCurTrendKind(), 2);
    EXPECT_TRUE(view.IsIndexShown(L"MACD"));
    EXPECT_EQ(view.GetBottomCurve(5), nullptr);
    EXPECT_EQ(view.GetBottomCurve(8), nullptr);
    EXPECT_EQ(view.GetSubRegionTitle(), CString(L"指标"));

    // 成交量 ... through the auction button: every extra sub-chart goes.
    view.OnTrendBtnCommand(3006, 0);
    // The auction kind has no sub-chart of its own: it is active while the first sub-chart alone
    // remains, and only the title and the active kind tell it from plain volume.
    EXPECT_EQ(view.GetSubRegionCount(), 1);
    EXPECT_TRUE(view.IsActiveSubKind(6));
    EXPECT_EQ(view.GetSubRegionTitle(), CString(L"竞价图"));
}

// Applying the 指标 kind normally takes up the indicator remembered for the class. 风警线 is also a
// button of its own, so that name is passed over and the earlier KDJ stays.
TEST_F(TrendSubTest, TheWindWarningLineNeverBecomesTheIndicatorButtonsName)
{
    Show(Find(1));
    view.m_StrSubIndexName = L"KDJ";
    view.m_mapIndexNameByType[int(ERTStockCn)] = L"风警线";
    view.m_iCurTrendBtn = 0;
    view.ApplyTrendBtnKind(FALSE);
    EXPECT_EQ(view.m_StrSubIndexName, CString(L"KDJ"));
    EXPECT_TRUE(view.IsIndexShown(L"KDJ"));
    // The traditional spelling has to be passed over as well; comparing with the simplified one
    // alone would let it replace KDJ.
    view.m_mapIndexNameByType[int(ERTStockCn)] = L"風警線";
    view.ApplyTrendBtnKind(FALSE);
    EXPECT_EQ(view.m_StrSubIndexName, CString(L"KDJ"));
}

TEST_F(TrendSubTest, TheAuctionToggleAlternatesWithVolume)
{
    Show(Find(1));
    view.GotoCompletePrice();
    EXPECT_EQ(view.GetCurTrendKind(), 6);
    EXPECT_TRUE(view.IsAuctionChartSelected());
    view.GotoCompletePrice();
    EXPECT_EQ(view.GetCurTrendKind(), 0);
    EXPECT_FALSE(view.IsActiveSubKind(6));
    // Index 4 is the auction button of the stock row; going back to volume has to uncheck it too.
    EXPECT_FALSE(view.m_aTrendBtn[4].m_Btn.GetCheck());
    view.GotoCompletePrice();
    EXPECT_EQ(view.GetCurTrendKind(), 6);

    // Without an auction button the toggle clears the selection and then takes the second.
    Show(Find(0));
    view.GotoCompletePrice();
    // An index row has no auction button, so index -1 itself stands for the auction chart here.
    // Code that uses m_iCurTrendBtn as an array index has to allow for this value.
    EXPECT_EQ(view.m_iCurTrendBtn, -1);
    EXPECT_TRUE(view.IsAuctionChartSelected());
    view.GotoCompletePrice();
    EXPECT_EQ(view.m_iCurTrendBtn, 1);
}

TEST_F(TrendSubTest, APressOnTheVolumeTabIsNoHit)
{
    Show(Find(1));
    // The rectangles are set by hand so that the hit test needs no layout. Each is 90 wide at
    // steps of 89, so neighbours share one pixel column; the probed points lie near the middle,
    // away from it.
    for (size_t i = 0; i < view.m_aTrendBtn.size(); ++i)
        view.m_aTrendBtn[i].m_Btn.SetRect(CRect(int(i) * 89, 600, int(i) * 89 + 90, 620));
    EXPECT_EQ(view.HitTestTrendBtn(CPoint(45, 615)), 0) << "指标";
    EXPECT_EQ(view.HitTestTrendBtn(CPoint(89 + 45, 615)), -1) << "成交量";
    EXPECT_EQ(view.HitTestTrendBtn(CPoint(2 * 89 + 45, 615)), 2);
    EXPECT_EQ(view.HitTestTrendBtn(CPoint(45, 500)), -1);
    // An id that is not in the row gives index 0, unlike the hit test, which answers -1 for a
    // miss.
    EXPECT_EQ(view.GetTrendBtnIndexById(3021), 0) << "no such button";
}

// The other tests call OnTrendBtnCommand directly; this one takes the whole path from mouse
// messages through the hit test to the command.
TEST_F(TrendSubTest, AClickOnATabSelectsItsSubChartThroughTheViewsMessages)
{
    Show(Find(1));
    // The buttons need their rectangles from the layout before a click point can be taken from
    // them.
    view.LayoutTrendBtns(TRUE);
    const int iRatio = view.GetTrendBtnIndexById(3000 + CIoViewTrend::kTrendKindVolRatio);
    ASSERT_LT(iRatio, int(view.m_aTrendBtn.size()));
    // If the tab were already selected, the check after the click would pass without the click
    // doing anything.
    ASSERT_NE(view.GetCurTrendKind(), int(CIoViewTrend::kTrendKindVolRatio));
    const CPoint pt = view.m_aTrendBtn[size_t(iRatio)].m_Btn.GetRect().CenterPoint();
    ASSERT_EQ(view.HitTestTrendBtn(pt), iRatio);
    const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    view.SendMessage(WM_LBUTTONUP, 0, lPoint);
    // Pumping handles messages still queued after the button is released, so the selection is read
    // only once the command has had its chance to run.
    platform::test::Pump();
    EXPECT_EQ(view.GetCurTrendKind(), int(CIoViewTrend::kTrendKindVolRatio)) << "the tab's command reached the row";
    EXPECT_EQ(view.m_SubRegions.GetSize(), 2) << "the volume ratio below the volume";
}

}  // namespace

namespace {

TEST_F(TrendSubTest, TheRowAlongTheBottomAndWhatDoesNotFit)
{
    namespace pt = platform::test;
    Show(Find(1));
    view.OnTrendBtnCommand(3003, 0);
    view.LayoutTrendBtns(TRUE);
    CRect rcClient;
    view.GetClientRect(&rcClient);
    for (size_t i = 0; i < view.m_aTrendBtn.size(); ++i) {
        const CRect rc = view.m_aTrendBtn[i].m_Btn.GetRect();
        // For a stock row the second button spans 89 to 179. The row is 18 pixels high and ends 2
        // pixels above the bottom of the client area.
        EXPECT_EQ(rc, CRect(int(i) * 89, rcClient.bottom - 20, int(i) * 89 + 90, rcClient.bottom - 2)) << i;
    }
    view.RefreshRegion();
    pt::Pump();
    view.Draw();
    view.DrawTrendBtnBar();
    EXPECT_TRUE(view.m_aMoreBtns.empty());
    // The 更多▲ button may not have been created at all while everything fits, so GetCreate is asked
    // before its visibility.
    EXPECT_FALSE(view.m_btnMore.GetCreate() && view.m_btnMore.IsVisiable()) << "no \"更多▲\" while everything fits";
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("trend_subchart_volratio.png")));
    const pt::Capture shot = pt::CaptureWindow(view.m_hWnd);
    EXPECT_EQ(shot.at(rcClient.right - 5, rcClient.bottom - 10), CSkinManager::Ins()->GetOneColor(21))
        << "the row's background right of the buttons";

    // A narrow view keeps what fits before the last 60 pixels and offers the rest under "更多▲".
    view.MoveWindow(0, 0, 400, 1000);
    pt::Pump();
    // The layout has to run again for the new width. At 400 pixels the buttons may reach to 340:
    // those ending at 90, 179 and 268 fit, while the fourth would end at 357.
    view.LayoutTrendBtns(TRUE);
    view.DrawTrendBtnBar();
    ASSERT_FALSE(view.m_aMoreBtns.empty());
    EXPECT_TRUE(view.m_btnMore.IsVisiable());
    EXPECT_EQ(view.m_btnMore.GetCaption(), CString(L"更多▲"));
    EXPECT_EQ(view.m_btnMore.GetRect().right, 400);
    // m_aMoreBtns holds indexes into m_aTrendBtn; the buttons stay in the row's array and are only
    // hidden.
    for (int i : view.m_aMoreBtns)
        EXPECT_FALSE(view.m_aTrendBtn[size_t(i)].m_Btn.IsVisiable()) << i;
    EXPECT_TRUE(view.m_aTrendBtn[0].m_Btn.IsVisiable());
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("trend_subchart_narrow.png")));
}

}  // namespace

#include "plotcore/MemDCEx.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

namespace {

TEST_F(TrendSubTest, TheLatestPriceLineAndItsBoxes)
{
    CMerch* pStock = Find(1);
    Show(pStock);
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = pStock->GetMarketId();
    Req.m_StrMerchCode = pStock->GetCode();
    view.DoRequestViewData(Req, 1, 0);
    // The price arrives asynchronously, so the test waits for a positive value; the price line
    // would otherwise have nothing to show.
    ASSERT_TRUE(Settle([&] { return pStock->m_pRealtimePrice && pStock->m_pRealtimePrice->m_fPriceNew > 0; }));

    // A price curve over every minute of the day's time axis, ending above the reference.
    const float fRefer = view.Main()->m_TrendTradingDayInfo.GetPrevReferPrice();
    CChartCurve* pCurve = view.m_pRegionMain->GetDependentCurve();
    if (!pCurve)
        pCurve = view.m_pRegionMain->CreateCurve(ECFDependent);
    // The region is laid out and drawn once before its axis nodes are counted and their time ids
    // read.
    view.RefreshRegion();
    platform::test::Pump();
    view.Draw();
    const int iNodes = view.m_pRegionMain->GetAxisNodeCount();
    ASSERT_GT(iNodes, 10);
    CNodeSequence Nodes;
    for (int i = 0; i < iNodes; ++i) {
        CNodeData n;
        // Each node takes the time id of its axis position, which ties the last price to the last
        // minute of the axis.
        n.m_iID = view.m_pRegionMain->GetAxisNodes()[i].m_iTimeId;
        // The last node, i = iNodes - 1, gets 0.002 * 6, or 1.2 % above the reference, and the one
        // before it 1.0 %. The final minute therefore rises and lies inside the 2 % axis range set
        // below, although the early nodes fall far outside it.
        n.m_fClose = n.m_fHigh = n.m_fLow = n.m_fOpen = fRefer * (1.0f + 0.002f * float(i - iNodes + 7));
        Nodes.Add(n);
    }
    pCurve->AttatchNodes(&Nodes);
    view.RefreshRegion();
    platform::test::Pump();
    view.Draw();

    CRect rcClient;
    view.GetClientRect(&rcClient);
    // The value axis as the view's range calculation would leave it.
    const CRect rcView = view.m_pRegionMain->GetRectView();
    const CRect rcArea = view.m_pRegionMain->GetRectCurves();
    CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    Axis.SetAxisYType(EAYTNormal);
    Axis.SetAxisYRange(fRefer * 0.98f, fRefer * 1.02f);
    // Subtracting the region's top turns client rows into rows counted from the region's own top
    // edge, which the axis object works with.
    Axis.SetRectY(rcArea.top - rcView.top, rcArea.bottom - rcView.top);
    CMemDCEx dc;
    ASSERT_TRUE(dc.Create(rcClient.Width(), rcClient.Height()));
    // A known background colour, different from the colours looked for, keeps untouched pixels
    // from being taken for drawn ones.
    dc.FillSolidRect(&rcClient, RGB(1, 2, 3));
    view.DrawRealtimePriceLine(&dc);
    int x = 0;
    ASSERT_TRUE(view.m_pRegionMain->NodeToClientX(iNodes - 1, x));
    EXPECT_EQ(view.m_ptLatest.x, x);
    const CRect rcCurves = view.m_pRegionMain->GetRectCurves();
    EXPECT_GE(view.m_ptLatest.y, rcCurves.top);
    EXPECT_LT(view.m_ptLatest.y, rcCurves.bottom);
    const COLORREF clrRise = view.GetIoViewColor(E_SysColor(6));
    EXPECT_EQ(dc.GetPixel(view.m_ptLatest.x - 1, view.m_ptLatest.y), clrRise) << "the dot in the rise colour";
    EXPECT_EQ(view.m_clrLatestPoint, clrRise) << "the last minute rose";
    // The newest minute lies at the right edge: the boxes go to the value axis.
    EXPECT_TRUE(view.m_bLatestLabelOverlap);
    ASSERT_NE(view.m_pRegionRightY, nullptr);
    // The tag is drawn after the line, because drawing the line is what leaves the latest point,
    // its colour and the overlap flag in the view.
    view.DrawRealtimePriceTag(&dc, view.m_pRegionRightY);
    const CRect rcAxis = view.m_pRegionRightY->GetRectView();
    int iText = 0;
    // The search covers 40 rows either side of the latest point, clipped to the axis. Only exact
    // matches of the rise colour count, so the test asks for more than 10 pixels and not for a
    // fixed number.
    for (int yy = std::max<int>(rcAxis.top, view.m_ptLatest.y - 40); yy < std::min<int>(rcAxis.bottom, view.m_ptLatest.y + 40); ++yy)
        for (int xx = rcAxis.left; xx < rcAxis.right; ++xx)
            iText += dc.GetPixel(xx, yy) == clrRise;
    EXPECT_GT(iText, 10) << "the price and change texts in the axis";
    // Nodes is local while the view belongs to the fixture, so the curve lets go of the sequence
    // before it goes out of scope.
    pCurve->AttatchNodes(nullptr);
}

}  // namespace
