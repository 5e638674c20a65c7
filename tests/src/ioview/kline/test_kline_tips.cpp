// The K-line view's tips and region callbacks: the mark tips (ex-rights, notes, information
// mines, strategy signals), the tip of a picked bar or line, the cross time text, double
// clicks, pan limits, picks, the price bases of the axis types and the data queries.
#include "kline_tips_test_view.h"

#include "dialog/blocks/UserNoteInfo.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XTipWnd.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

using klinetest::KLineViewTest;

namespace {

// One row of the ex-rights tip table. iCurrency picks both the unit and the share base of the cash
// line, and pszText is compared when bTip is true.
struct WeightCase {
    const char* pszName;
    float fDividend, fBonus, fRights, fRightsPrice;
    int iCurrency;
    bool bTip;
    const wchar_t* pszText;
};

class KLineWeightTip : public ::testing::TestWithParam<WeightCase> {};

// FormatWeightTip is called on the class, so this test builds no view. The return value says
// whether there is a tip, and the two strings carry it.
TEST_P(KLineWeightTip, TextAndTitle)
{
    const WeightCase& c = GetParam();
    CWeightData w;
    w.m_TimeCurrent = CGmtTime(2015, 3, 2, 0, 0, 0);
    w.m_fDividend = c.fDividend;
    w.m_fBonusRatio = c.fBonus;
    w.m_fRightsRatio = c.fRights;
    w.m_fRightsPrice = c.fRightsPrice;
    CString StrText, StrTitle;
    EXPECT_EQ(CIoViewKLine::FormatWeightTip(w, c.iCurrency, StrText, StrTitle), c.bTip);
    if (c.bTip) {
        EXPECT_EQ(std::wstring(StrText.GetString()), std::wstring(c.pszText));
        EXPECT_EQ(std::wstring(StrTitle.GetString()), L"权息资料变动");
    } else {
        // Without a tip the title must come back as empty as it went in.
        EXPECT_TRUE(StrTitle.IsEmpty());
    }
}

// The ratios are stored per share and shown per ten shares: a bonus of 0.3 reads 3.00 and yuan
// cash of 0.25 reads 2.50. With currency 1 the same 0.25 is shown per single share. The rights
// price is a price, so 5.5 stays 5.50. A part that is zero gets no line, and a record with every
// part zero gives no tip.
INSTANTIATE_TEST_SUITE_P(
    Cases, KLineWeightTip,
    ::testing::Values(
        WeightCase{"CashOnlyYuan", 0.25f, 0, 0, 0, 0, true,
                   L"除权,除息: 2015/03/02\r\n每10股派现价 2.50 人民币\r\n"},
        WeightCase{"CashOnlyHongKong", 0.25f, 0, 0, 0, 1, true, L"除权,除息: 2015/03/02\r\n每股派现价 0.25 港币\r\n"},
        WeightCase{"BonusRightsAndCash", 0.1f, 0.3f, 0.2f, 5.5f, 0, true,
                   L"除权,除息: 2015/03/02\r\n每10股送 3.00 股\r\n每10股配 2.00 股\r\n  配股价 5.50 人民币\r\n"
                   L"每10股派现价 1.00 人民币\r\n"},
        WeightCase{"NothingToShow", 0, 0, 0, 0, 0, false, L""}),
    [](const auto& info) { return std::string(info.param.pszName); });

// GetTips finds the rectangle that holds the point and takes the record with the same index, so
// the order of m_aWeightRects has to follow that of m_aWeightDatas.
TEST_F(KLineViewTest, TheExRightsMarkTipComesFromTheRecordUnderThePoint)
{
    view.ShowBars(pMerch, RoundBars(5));
    CWeightData w0, w1;
    w0.m_TimeCurrent = CGmtTime(2014, 6, 3, 0, 0, 0);  // nothing to show
    w1.m_TimeCurrent = CGmtTime(2015, 3, 2, 0, 0, 0);
    w1.m_fDividend = 0.25f;
    pMerch->m_aWeightDatas.Add(w0);
    pMerch->m_aWeightDatas.Add(w1);
    // Three rectangles stand against two records: the first leads to the empty record, the second
    // to the dividend, and the third has an index past the end of the records.
    view.m_aWeightRects = {CRect(10, 10, 20, 20), CRect(30, 10, 40, 20), CRect(50, 10, 60, 20)};
    CString StrText, StrTitle = L"old";
    EXPECT_TRUE(view.GetTips(CPoint(35, 15), StrText, StrTitle));
    EXPECT_EQ(std::wstring(StrText.GetString()), L"除权,除息: 2015/03/02\r\n每10股派现价 2.50 人民币\r\n");
    EXPECT_EQ(std::wstring(StrTitle.GetString()), L"权息资料变动");
    // The title is filled again because the hit before overwrote it; a leftover tip title would
    // hide a wrong write by the next call.
    StrTitle = L"old";
    EXPECT_FALSE(view.GetTips(CPoint(15, 15), StrText, StrTitle)) << "an empty record gives no tip";
    EXPECT_TRUE(StrText.IsEmpty());
    EXPECT_EQ(std::wstring(StrTitle.GetString()), L"old") << "the title is written only with a tip";
    EXPECT_FALSE(view.GetTips(CPoint(55, 15), StrText, StrTitle)) << "a rectangle without a record";
    EXPECT_FALSE(view.GetTips(CPoint(200, 200), StrText, StrTitle));
}

// A hit on a note rectangle gives only an id; the text and the time are looked up in the note
// store under the merchandise's key.
TEST_F(KLineViewTest, NotesUnderThePointAreListedAndTheFirstNamesTheTip)
{
    view.ShowBars(pMerch, RoundBars(5));
    CUserNoteInfoManager& Notes = CUserNoteInfoManager::Instance();
    // The note store is one instance shared by the whole process, so it is emptied before and
    // after the test to keep notes from leaking between tests.
    Notes.ResetForTest();
    Notes.AddUserNoteHeader(pMerch->GetKey(), {{}, 7, CGmtTime(2015, 3, 2, 6, 0, 0), L"加仓"});
    Notes.AddUserNoteHeader(pMerch->GetKey(), {{}, 3, CGmtTime(2015, 3, 2, 2, 0, 0), L"观察"});
    Notes.AddUserNoteHeader(pMerch->GetKey(), {{}, 9, CGmtTime(2015, 3, 3, 2, 0, 0), L"另一天"});
    // Ids 7 and 3 share one rectangle, so one point hits both notes. Note 9 lies elsewhere, and
    // its title must stay out of the text.
    view.m_aUserNoteRects = {{CRect(0, 0, 20, 20), 7}, {CRect(0, 0, 20, 20), 3}, {CRect(40, 0, 60, 20), 9}};
    CString StrText, StrTitle;
    EXPECT_TRUE(view.GetTips(CPoint(5, 5), StrText, StrTitle));
    EXPECT_EQ(std::wstring(StrText.GetString()), L"加仓\r\n观察\r\n") << "in the store's order, newest first";
    // The title takes its date from the first listed note, number 7, and ends with the weekday: 2
    // March 2015 is a Monday.
    EXPECT_EQ(std::wstring(StrTitle.GetString()), L"投资日记:2015/03/02/一");
    Notes.ResetForTest();
}

// The rectangles hold the time as text while the map is keyed by seconds, so GetTips has to turn
// "2015-3-2 0:0:0" into the same number as t before it can find the mines.
TEST_F(KLineViewTest, MinesUnderThePointAreListedLastFirst)
{
    view.ShowBars(pMerch, RoundBars(5));
    const int64_t t = CGmtTime(2015, 3, 2, 0, 0, 0).GetTime();
    view.m_LandMines[t] = {{1, 0, L"一季报", L""}, {2, 0, L"分红公告", L""}, {3, 0, L"股东大会", L""}};
    // The first two rectangles overlap and carry the same key, which must not list its three mines
    // twice. The third key has no entry in m_LandMines.
    view.m_aLandMineRects = {{CRect(0, 0, 20, 20), L"2015-3-2 0:0:0"}, {CRect(0, 0, 20, 20), L"2015-3-2 0:0:0"},
                             {CRect(40, 0, 60, 20), L"2015-3-9 0:0:0"}};
    CString StrText, StrTitle;
    EXPECT_TRUE(view.GetTips(CPoint(5, 5), StrText, StrTitle));
    EXPECT_EQ(std::wstring(StrText.GetString()), L"股东大会\r\n分红公告\r\n一季报\r\n") << "a key counts once";
    EXPECT_EQ(std::wstring(StrTitle.GetString()), L"历史信息地雷(双击查看)");
    EXPECT_FALSE(view.GetTips(CPoint(45, 5), StrText, StrTitle)) << "no mines under that key";
}

// The time is built from market time and must come out as the same clock time, 10:35. The price is
// rounded to two decimals, 12.345 to 12.35, and the bool chooses between buy and sell.
TEST(KLineStrategyTip, LinesOfTheSignal)
{
    const CGmtTime t = GmtTimeFromMarketTime(2015, 3, 2, 10, 35, 0);
    EXPECT_EQ(std::wstring(CIoViewKLine::FormatStrategySignalTip(L"均线交叉", t, true, 12.345f).GetString()),
              L"策略名称  均线交叉\n策略时间  03-02 10:35\n交易方向  买入\n建议价格  12.35\n");
    EXPECT_NE(std::wstring(CIoViewKLine::FormatStrategySignalTip(L"x", t, false, 1.f).GetString()).find(L"卖出"),
              std::wstring::npos);
}

// The marks and the records are kept apart and joined by the signal's time in seconds, so a mark
// can outlive its record.
TEST_F(KLineViewTest, AStrategyMarkShowsTheRecordOfItsTime)
{
    const CGmtTime t = GmtTimeFromMarketTime(2015, 3, 2, 10, 35, 0);
    T_StrategyRecord r;
    r.m_StrStrategyName = L"均线交叉";
    r.m_iTradeTime = t.GetTime();
    // Direction 0 is a sell, as the expected text shows.
    r.m_iDirector = 0;
    r.m_fPrice = 9.876f;
    view.m_StrategyData.emplace(t.GetTime(), r);
    view.m_mapStrategyMarkRects[t.GetTime()] = CRect(0, 0, 20, 20);
    // A mark whose record went (the records were replaced after the drawing).
    view.m_mapStrategyMarkRects[t.GetTime() + 60] = CRect(40, 0, 60, 20);
    CString StrText, StrTitle;
    EXPECT_TRUE(view.GetTips(CPoint(5, 5), StrText, StrTitle));
    EXPECT_EQ(std::wstring(StrTitle.GetString()), L"策略交易信息");
    EXPECT_EQ(std::wstring(StrText.GetString()), L"策略名称  均线交叉\n策略时间  03-02 10:35\n交易方向  卖出\n建议价格  9.88\n");
    // Both strings are emptied so that the checks below can't pass or fail on the text of the
    // first hit.
    StrText.Empty(), StrTitle.Empty();
    // A hit on a mark without a record still returns true, with nothing written. A caller can't
    // take true to mean that there is text.
    EXPECT_TRUE(view.GetTips(CPoint(45, 5), StrText, StrTitle)) << "the hit is answered";
    EXPECT_TRUE(StrTitle.IsEmpty());
    EXPECT_TRUE(StrText.IsEmpty());
}

// The test view keeps the tip text and title in StrTip and StrTipTitle, so OnPickNode can be
// checked here without a tip window.
TEST_F(KLineViewTest, APickedBarShowsItsPricesAndALineItsValue)
{
    T_MerchNodeUserData* pData = view.ShowBars(pMerch, RoundBars(5));
    CNodeData Node;
    // The bars' prices are round and climb by one from bar to bar: the open is 10 at index 0 and
    // 12 at index 2, which gives the prices expected below.
    ASSERT_TRUE(pData->m_pKLinesShow->GetAt(2, Node));
    view.OnPickNode(view.m_pRegionMain, view.m_pCandles, pData->m_pKLinesShow, &Node, 0, 0, 0);
    // The time is the chart's day text of the bar.
    CGmtTime Time(Node.m_iID);
    // The expected time goes through the chart's own formatter, and the assertion after it pins
    // the day, so a formatter that returned nonsense couldn't match itself.
    const std::wstring StrTime = Time2String(Time, ENTIDay, 1, 0).GetString();
    ASSERT_EQ(StrTime.rfind(L"2015/3/4", 0), 0u);
    EXPECT_EQ(view.StrTip, L"时: " + StrTime + L" \n开: 12.00\n高: 13.00\n低: 11.50\n收: 12.50\n量: 1.23万\n额: 9.88万\n");

    CNodeSequence Line;
    // The name of the sequence becomes both the label before the value and the title of the tip.
    Line.SetName(L"MA5");
    CNodeData v;
    v.m_iID = Node.m_iID;
    v.m_fClose = 11.255f;
    Line.Add(v);
    CChartCurve* pLine = view.m_pRegionMain->CreateCurve(ECFIndexBase);
    // The curve is given the address of a local sequence, so it has to be removed from the region
    // before this test returns.
    pLine->AttatchNodes(&Line);
    view.OnPickNode(view.m_pRegionMain, pLine, &Line, &v, 0, 0, 0);
    EXPECT_EQ(view.StrTip, L"时: " + StrTime + L"\nMA5: 11.26\n");
    EXPECT_EQ(view.StrTipTitle, L"MA5");
    view.OnPickNode(view.m_pRegionMain, pLine, &Line, nullptr, 0, 0, 0);
    EXPECT_TRUE(view.StrTip.empty()) << "no node: the tip goes";
    view.m_pRegionMain->RemoveCurve(pLine);
}

// A picked bar's tip stands for the point under the mouse: it goes as soon as the mouse leaves
// the bars' area, onto an axis, into another region or off the window.
TEST_F(KLineViewTest, ABarsTipGoesWhenTheMouseLeavesTheBars)
{
    namespace pt = platform::test;
    // The sub region is needed for one of the cases. The refresh, the draw and the pump come
    // before the rectangles are read, because those are set by the layout; the assertions stop the
    // test if one is still empty.
    T_MerchNodeUserData* pData = view.ShowBars(pMerch, RoundBars(5));
    ASSERT_TRUE(view.AddSubRegion(0, 0, 0, 0));
    view.RefreshRegion();
    view.Draw();
    pt::Pump();
    CChartRegion* pMain = view.m_pRegionMain;
    const CRect rcBars = pMain->GetRectCurves();
    ASSERT_FALSE(rcBars.IsRectEmpty());
    const CRect rcSub = view.m_SubRegions[0].m_pSubRegionMain->GetRectCurves();
    const CRect rcRightAxis = view.m_pRegionRightY->GetRectView();
    const CRect rcTimeAxis = view.m_pRegionXAxis->GetRectView();
    ASSERT_FALSE(rcSub.IsRectEmpty());
    ASSERT_FALSE(rcRightAxis.IsRectEmpty());
    ASSERT_FALSE(rcTimeAxis.IsRectEmpty());
    CNodeData Node;
    ASSERT_TRUE(pData->m_pKLinesShow->GetAt(2, Node));

    // One place for the mouse to go after it has rested on the bars.
    struct Case {
        const char* pszWhere;
        CPoint pt;  // in the parent's client area; (-1, -1): off every window
    };
    const Case aCases[] = {
        {"onto the price axis", rcRightAxis.CenterPoint()},
        {"onto the time axis", rcTimeAxis.CenterPoint()},
        {"into the sub region", rcSub.CenterPoint()},
        {"off the window", CPoint(-1, -1)},
    };
    // Each round starts over with the mouse in the middle of the bars and a new tip, since the
    // round before ended with the tip hidden.
    for (const Case& c : aCases) {
        pt::MoveMouseTo(parent.m_hWnd, rcBars.CenterPoint().x, rcBars.CenterPoint().y);
        pt::Pump();
        // This shows the region's real tip window, whose visibility is what the test checks. The
        // assertions below make sure it was up before the mouse moves, or a tip that never
        // appeared would count as one that went.
        view.ShowRealPickNodeTip(pMain, view.FormatNodeTip(view.m_pCandles, pData->m_pKLinesShow, Node), L"日线");
        pt::Pump();
        ASSERT_NE(pMain->GetTipWnd(), nullptr);
        ASSERT_TRUE(pMain->GetTipWnd()->IsShowing()) << c.pszWhere;
        // A negative x is the mark for leaving the window: the mouse then goes to a far point
        // given without a window.
        if (c.pt.x < 0)
            pt::MoveMouseTo(nullptr, 3000, 3000);
        else
            pt::MoveMouseTo(parent.m_hWnd, c.pt.x, c.pt.y);
        pt::Pump();
        EXPECT_FALSE(pMain->GetTipWnd()->IsShowing()) << "the mouse went " << c.pszWhere;
    }
}

// A day chart shows the date with its weekday, a minute chart the month, day and clock time in
// market time.
TEST_F(KLineViewTest, CrossTimeTextByCycle)
{
    T_MerchNodeUserData* pData = view.ShowBars(pMerch, RoundBars(5));
    CString Str;
    EXPECT_TRUE(view.GetCrossTimeText(Str, CGmtTime(2015, 3, 2, 0, 0, 0).GetTime(), CPoint()));
    EXPECT_EQ(std::wstring(Str.GetString()), L"2015/03/02(一)");
    // The text follows the full list's interval, so changing this field is enough to switch the
    // format; the bars needn't be loaded again.
    pData->m_eTimeIntervalFull = ENTIMinute5;
    EXPECT_TRUE(view.GetCrossTimeText(Str, GmtTimeFromMarketTime(2015, 3, 2, 10, 35, 0).GetTime(), CPoint()));
    EXPECT_EQ(std::wstring(Str.GetString()), L"03/02 10:35");
}

// The test view records each request for the note pad as a pair of kind and time: 1 with the
// note's own time for a note, 0 with the day's midnight for a mine.
TEST_F(KLineViewTest, DoubleClicksOpenTheNotePadAtANoteOrAMine)
{
    view.ShowBars(pMerch, RoundBars(5));
    view.RedrawWindow();
    platform::test::Pump();
    // The double click also carries an axis node index, so the nodes must exist first; index 1 is
    // then valid and 999 is not.
    ASSERT_GE(view.m_pRegionMain->GetAxisNodeCount(), 5);
    CUserNoteInfoManager::Instance().ResetForTest();
    CUserNoteInfoManager::Instance().AddUserNoteHeader(pMerch->GetKey(), {{}, 4, CGmtTime(2015, 3, 3, 1, 2, 3), L"n"});
    view.m_aUserNoteRects = {{CRect(0, 0, 10, 10), 4}};
    // The second mine key is an incomplete date. It can't be turned into a day, so its click opens
    // nothing.
    view.m_aLandMineRects = {{CRect(20, 0, 30, 10), L"2015-3-4"}, {CRect(40, 0, 50, 10), L"2015-3"}};
    view.OnChartDBClick(CPoint(5, 5), 1);
    view.OnChartDBClick(CPoint(25, 5), 1);
    view.OnChartDBClick(CPoint(45, 5), 1);
    view.OnChartDBClick(CPoint(5, 5), 999);  // outside the axis nodes
    // Four clicks give two pads: the incomplete date and the index outside the axis are both
    // dropped without a request.
    ASSERT_EQ(view.aNotePads.size(), 2u);
    EXPECT_EQ(view.aNotePads[0], std::make_pair(1, CGmtTime(2015, 3, 3, 1, 2, 3).GetTime()));
    EXPECT_EQ(view.aNotePads[1], std::make_pair(0, CGmtTime(2015, 3, 4, 0, 0, 0).GetTime())) << "midnight of the day";
    CUserNoteInfoManager::Instance().ResetForTest();
}

TEST_F(KLineViewTest, PansStopAtTheEndsAndOnlyTheMainRegionAndTimeAxisPan)
{
    T_MerchNodeUserData* pData = view.ShowBars(pMerch, RoundBars(10));
    // With position 1 and five bars shown, indexes 1 to 5 of 0 to 9 are visible. Panning left is
    // refused here already, and allowed again from position 2.
    pData->m_iShowPosInFullList = 1;
    pData->m_iShowCountInFullList = 5;
    EXPECT_FALSE(view.OnCanPanLeft(view.m_pRegionMain)) << "the first shown bar has index 1";
    EXPECT_TRUE(view.OnCanPanRight(view.m_pRegionMain));
    pData->m_iShowPosInFullList = 2;
    EXPECT_TRUE(view.OnCanPanLeft(view.m_pRegionXAxis));
    // 5 + 5 reaches the ten bars of the full list, so nothing is left on the right.
    pData->m_iShowPosInFullList = 5;
    EXPECT_FALSE(view.OnCanPanRight(view.m_pRegionMain)) << "the newest bar is shown";
    // At position 5 there are bars to the left, so this refusal comes from the region and not from
    // the position.
    EXPECT_FALSE(view.OnCanPanLeft(view.m_pRegionLeftY));
}

// A sub region is found through its axis as well as its main area. The current region becomes the
// very part that was picked, here the left axis, while the index names the whole group.
TEST_F(KLineViewTest, PickingASubRegionMakesItCurrent)
{
    view.ShowBars(pMerch, RoundBars(5));
    ASSERT_TRUE(view.AddSubRegion(0, 0, 0, 0));
    ASSERT_TRUE(view.AddSubRegion(0, 0, 0, 0));
    view.OnPickChart(view.m_SubRegions[1].m_pSubRegionYLeft, 0, 0, 0);
    EXPECT_EQ(view.m_iPickSubRegion, 1);
    EXPECT_EQ(view.m_pRegionCurrent, view.m_SubRegions[1].m_pSubRegionYLeft);
    view.OnPickChart(view.m_pRegionMain, 0, 0, 0);
    EXPECT_EQ(view.m_iPickSubRegion, 1) << "the main region is no sub region";
}

// The return value tells whether a curve was given; whether there is a base is told by f, which is
// set to an invalid value on the normal axis. Callers have to check both.
TEST_F(KLineViewTest, PriceBasesOfThePercentageAndLogAxes)
{
    view.ShowBars(pMerch, RoundBars(5));
    float f = 0;
    EXPECT_EQ(view.GetPriceBaseValue(view.m_pCandles, f), 1);
    EXPECT_FALSE(IsValidNodeValue(f)) << "normal axis: no base";
    // Type 1 is the percentage axis. Its base is the open of the first bar, 10, unless the user
    // has set one.
    view.SetAxisYType(1);
    EXPECT_EQ(view.GetPriceBaseValue(view.m_pCandles, f), 1);
    EXPECT_FLOAT_EQ(f, 10.f) << "the first open";
    view.m_KLineBParam.m_aOverlay[0].m_bSet = true;
    view.m_KLineBParam.m_aOverlay[0].m_fBasePrice = 11.5f;
    EXPECT_EQ(view.GetPriceBaseValue(view.m_pCandles, f), 1);
    EXPECT_FLOAT_EQ(f, 11.5f) << "the user's base";
    // Type 2 is the log axis. The user's 11.5 is still set but not used: the base is the last
    // bar's close, 14.5.
    view.SetAxisYType(2);
    EXPECT_EQ(view.GetPriceBaseValue(view.m_pCandles, f), 1);
    EXPECT_FLOAT_EQ(f, 14.5f) << "the last close";
    EXPECT_EQ(view.GetPriceBaseValue(nullptr, f), 0);
}

// The rise is in percent and comes from the merchandise's stored day bars. The two bars put on the
// chart don't count, which is why the result stays 0 until pNode has two bars of its own.
TEST_F(KLineViewTest, TheRiseOfTheLastDay)
{
    CMerchKLineNode* pNode = pMerch->GetOrCreateMerchKLineNode(EKTBDay);
    EXPECT_FLOAT_EQ(view.GetLastDayKlineRise(), 0.f) << "without merchandise";
    view.ShowBars(pMerch, RoundBars(2));
    CKLine a, b;
    a.m_fPriceClose = 10.f;
    pNode->m_KLines.Add(a);
    EXPECT_FLOAT_EQ(view.GetLastDayKlineRise(), 0.f) << "one bar";
    b.m_fPriceClose = 10.5f;
    pNode->m_KLines.Add(b);
    // (10.5 - 10) / 10 * 100 = 5.
    EXPECT_FLOAT_EQ(view.GetLastDayKlineRise(), 5.f);
}

// The test view records the window request in aWebs; the link must arrive there unchanged.
TEST_F(KLineViewTest, TheRegionLinkOpensTheCommentWindow)
{
    view.ShowBars(pMerch, RoundBars(2));
    view.OnRegionUrl(view.m_pRegionMain, L"https://example.com/a");
    ASSERT_EQ(view.aWebs.size(), 1u);
    EXPECT_EQ(view.aWebs[0].second, L"https://example.com/a");
}

TEST_F(KLineViewTest, TheRightSpaceShareIsTheWidthRightOfThePoint)
{
    view.ShowBars(pMerch, RoundBars(5));
    const CRect rc = view.m_pRegionMain->GetRectCurves();
    ASSERT_GT(rc.Width(), 0);
    // A point at three quarters of the width leaves one quarter to its right, so 0.25. The
    // tolerance covers the rounding to whole pixels.
    view.OnRegionSpliteRightSpace(view.m_pRegionMain, rc.left + rc.Width() * 3 / 4, rc.top + 5);
    EXPECT_NEAR(view.m_fSplitRightSpaceRatio, 0.25f, 0.01f);
    // The left edge would give a share near 1 if the time axis were accepted, so an unchanged 0.25
    // shows that the call was ignored.
    view.OnRegionSpliteRightSpace(view.m_pRegionXAxis, rc.left, rc.top);
    EXPECT_NEAR(view.m_fSplitRightSpaceRatio, 0.25f, 0.01f) << "other regions leave it";
}

// In the main region the cross sends the whole bar and a row of texts to the data window. In a sub
// region it sends just the value, and the bar shown before stays.
TEST_F(KLineViewTest, TheCrossFeedsTheDataWindow)
{
    T_MerchNodeUserData* pData = view.ShowBars(pMerch, RoundBars(5));
    ASSERT_TRUE(view.AddSubRegion(0, 0, 0, 0));
    CNodeData Node;
    ASSERT_TRUE(pData->m_pKLinesShow->GetAt(3, Node));
    view.OnCrossData(view.m_pRegionMain, 3, Node, 12.5f, true, true);
    ASSERT_EQ(view.aCrossKLines.size(), 1u);
    EXPECT_FLOAT_EQ(view.aCrossKLines[0].m_fPriceOpen, 13.f);
    ASSERT_EQ(view.aFloatRows.size(), 1u);
    EXPECT_EQ(view.aFloatRows[0].iTime, Node.m_iID);
    EXPECT_FLOAT_EQ(view.aFloatRows[0].fValue, 12.5f);
    EXPECT_EQ(view.aFloatRows[0].StrTexts.substr(view.aFloatRows[0].StrTexts.size() - 2), L"|2") << "the decimals";
    view.OnCrossData(view.m_SubRegions[0].m_pSubRegionMain, 3, Node, 7.f, true, true);
    view.OnCrossData(view.m_SubRegions[0].m_pSubRegionMain, 3, Node, -1.f, true, true);
    ASSERT_EQ(view.aFloatRows.size(), 2u) << "a sub region sets the value row only, for a value above 0";
    EXPECT_EQ(view.aFloatRows[1].StrTexts, L"value|2");
    EXPECT_EQ(view.aCrossKLines.size(), 1u);
    // The window is made visible first, so that the check below sees it being hidden and not
    // merely a window that was never shown.
    view.GetFloatGrid()->ShowWindow(SW_SHOW);
    view.OnCrossData(view.m_pRegionMain, 3, Node, 12.5f, true, false);
    EXPECT_FALSE(view.GetFloatGrid()->IsWindowVisible()) << "no show flag: the window goes";
}

// The bars above and below are taken off the client area by their show flags: the merchandise bar
// and the tool bar at the top, the outline strip at the bottom. With both flags off the chart gets
// the whole client area.
TEST_F(KLineViewTest, TheRegionsLeaveRoomForTheBars)
{
    CRect rcClient, rc;
    view.GetClientRect(&rcClient);
    // A view made without its element starts with the overview strip: here without it.
    view.m_bShowTopToolBar = false;
    view.m_bShowKlineOutline = false;
    ASSERT_TRUE(view.GetViewRegionRect(&rc));
    EXPECT_EQ(rc, rcClient);
    view.m_bShowTopToolBar = true;
    view.m_bShowKlineOutline = true;
    ASSERT_TRUE(view.GetViewRegionRect(&rc));
    EXPECT_EQ(rc.top, rcClient.top + view.m_iTopMerchBarHeight + CIoViewChart::kTopToolBarHeight);
    EXPECT_EQ(rc.bottom, rcClient.bottom - view.m_iKlineOutlineHeight);
    // This view object has no window behind it, so there is no client area to divide and the call
    // must report failure.
    klinetest::CKLineTestView bare;
    EXPECT_FALSE(bare.GetViewRegionRect(&rc)) << "no window";
}

// The reference price is looked for in order: the trading day's own previous close, then the
// realtime price, then 0 when neither is there.
TEST_F(KLineViewTest, PreviousReferencePriceAndTheAdvertisement)
{
    T_MerchNodeUserData* pData = view.ShowBars(pMerch, RoundBars(5));
    EXPECT_FLOAT_EQ(view.GetPrevReferPrice(), 0.f);
    EXPECT_EQ(view.CanShowAdvertise(), 0) << "no realtime price yet";
    CRealtimePrice* pPrice = pMerch->GetOrCreateRealtimePrice();
    pPrice->m_fPricePrevClose = 13.2f;
    // The average differs from the close, so the check below can tell which of the two was used.
    pPrice->m_fPricePrevAvg = 13.4f;
    EXPECT_FLOAT_EQ(view.GetPrevReferPrice(), 13.2f) << "a stock: the previous close";
    pData->m_TrendTradingDayInfo.m_fPricePrevClose = 12.9f;
    EXPECT_FLOAT_EQ(view.GetPrevReferPrice(), 12.9f) << "the trading day's own first";
    EXPECT_EQ(view.CanShowAdvertise(), 1);

    // The place of the advertisement depends on where the price lies on the axis, so the chart has
    // to be drawn before asking for it.
    view.RedrawWindow();
    platform::test::Pump();
    const CRect rcCurves = view.m_pRegionMain->GetRectCurves();
    CRect rc;
    EXPECT_EQ(view.GetAdvertiseRect(0, 40, &rc), 0);
    pPrice->m_fPriceNew = 14.f;  // high on the axis: the lower quarter
    ASSERT_EQ(view.GetAdvertiseRect(100, 40, &rc), 1);
    // The rectangle comes back in screen coordinates and is converted before it is compared with
    // the region's own.
    view.ScreenToClient(&rc);
    EXPECT_EQ(rc.right, rcCurves.right);
    EXPECT_EQ(rc.Width(), 100);
    EXPECT_EQ(rc.CenterPoint().y, rcCurves.bottom - rcCurves.Height() / 4);
    // The advertisement keeps to the half away from the newest price and touches the right edge of
    // the curves. Its centre lies a quarter of the height from the top or the bottom.
    pPrice->m_fPriceNew = 9.6f;  // low: the upper quarter
    ASSERT_EQ(view.GetAdvertiseRect(100, 40, &rc), 1);
    view.ScreenToClient(&rc);
    EXPECT_EQ(rc.CenterPoint().y, rcCurves.top + rcCurves.Height() / 4);
}

// A null target region means that the curve was dropped outside every region.
TEST_F(KLineViewTest, ACurveDroppedOutsideIsDeletedButTheCandlesStay)
{
    view.ShowBars(pMerch, RoundBars(5));
    ASSERT_TRUE(view.AddSubRegion(0, 0, 0, 0));
    CChartRegion* pSub = view.m_SubRegions[0].m_pSubRegionMain;
    CNodeSequence Line;
    CChartCurve* pCurve = pSub->CreateCurve(ECFIndexBase);
    pCurve->AttatchNodes(&Line);
    // The handler deletes the curve, so pCurve must not be used after this call; the test asks the
    // region for its count instead.
    view.OnDropCurve(pSub, pCurve, nullptr);
    EXPECT_EQ(pSub->GetCurveNum(), 0);
    view.OnDropCurve(view.m_pRegionMain, view.m_pCandles, nullptr);
    EXPECT_EQ(view.m_pRegionMain->GetCurveNum(), 1);
}

TEST_F(KLineViewTest, BlockNamesOfTheMerchandiseByKind)
{
    // PureInstance looks without creating, whereas the test itself needs the instance. Remembering
    // the answer lets the end of the test put back the earlier state, present or absent.
    const bool bHadConfig = CBlockConfig::PureInstance() != nullptr;
    std::vector<std::unique_ptr<CBlockLikeMarket>> aBlocks;
    std::vector<std::unique_ptr<CBlockCollection>> aCollections;
    int iId = 100;
    // Adds a block to its collection, creating the collection on first use. The collection holds a
    // plain pointer while aBlocks owns the block, so the pointer is taken before the move; moving
    // a unique_ptr leaves the block where it is.
    auto add = [&](int iCollection, const wchar_t* pszName, bool bMember) {
        auto b = std::make_unique<CBlockLikeMarket>();
        b->m_blockInfo.m_iBlockId = iId++;
        b->m_blockInfo.m_iCollectionId = iCollection;
        b->m_blockInfo.m_StrBlockName = pszName;
        if (bMember)
            b->m_blockInfo.m_aSubMerchs.Add(pMerch);
        auto it = std::find_if(aCollections.begin(), aCollections.end(),
                               [&](const auto& c) { return c->m_iCollectionId == iCollection; });
        if (it == aCollections.end()) {
            aCollections.push_back(std::make_unique<CBlockCollection>());
            aCollections.back()->m_iCollectionId = iCollection;
            // push_back may move the vector's storage and makes the old end iterator unusable, so
            // it is fetched again.
            it = aCollections.end() - 1;
        }
        (*it)->m_aBlocks.push_back(b.get());
        aBlocks.push_back(std::move(b));
    };
    add(CBlockConfig::ECISector, L"银行", true);
    add(CBlockConfig::ECIConcept, L"沪股通", true);
    add(CBlockConfig::ECIConcept, L"融资融券", true);
    add(CBlockConfig::ECIConcept, L"芯片", false);
    add(CBlockConfig::ECIRegion, L"上海", true);
    // Both vectors are handed over together, because the collections point into the blocks.
    CBlockConfig::Instance()->Reset(std::move(aBlocks), std::move(aCollections), -1);

    // The text starts with a label because the getters append to the string they are given; an
    // overwrite would lose it.
    CString StrLogic = L"概念:", StrIndustry, StrArea;
    view.GetLogicBlock(StrLogic);
    EXPECT_EQ(std::wstring(StrLogic.GetString()), L"概念:") << "without a merchandise nothing is appended";
    view.ShowBars(pMerch, RoundBars(2));
    view.GetLogicBlock(StrLogic);
    view.GetIndustryBlock(StrIndustry);
    view.GetAreaBlock(StrArea);
    // Both member blocks of the concept collection are joined with a full-width comma, in the
    // order they were added. The block that doesn't hold this merchandise is left out.
    EXPECT_EQ(std::wstring(StrLogic.GetString()), L"概念:沪股通，融资融券");
    EXPECT_EQ(std::wstring(StrIndustry.GetString()), L"银行");
    EXPECT_EQ(std::wstring(StrArea.GetString()), L"上海");
    if (bHadConfig)
        CBlockConfig::Instance()->Reset({}, {}, -1);
    else
        CBlockConfig::DeleteInstance();
}

// All three queries answer from the colour formula the view has at the moment. Without one they
// give false, false and an empty name.
TEST_F(KLineViewTest, ColourKLineQueries)
{
    EXPECT_FALSE(view.GetShowClrKLineFlag());
    EXPECT_FALSE(view.BeSysClrKLine());
    EXPECT_TRUE(view.GetClrKLineName().IsEmpty());
    CFormularContent f;
    f.name = L"五彩";
    // The system flag comes from the formula itself, so a formula can be shown without being a
    // system one.
    f.bSystem = TRUE;
    view.pClrFormula = &f;
    EXPECT_TRUE(view.GetShowClrKLineFlag());
    EXPECT_TRUE(view.BeSysClrKLine());
    EXPECT_EQ(std::wstring(view.GetClrKLineName().GetString()), L"五彩");
}

}  // namespace
