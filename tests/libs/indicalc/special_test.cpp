// The special trend indicator's nodes, statistics and tips, and the expert trading points.
#include "indicalc/SpecialIndex.h"

#include <gtest/gtest.h>

namespace {

// Closes rising by 1 for `up` bars, then falling by 1 for `down` bars, then rising again.
CArray<CKLine, CKLine&> Bars(int up, int down, int again = 0)
{
    CArray<CKLine, CKLine&> bars;
    float c = 10;
    for (int i = 0; i < up + down + again; ++i) {
        // The step is applied before the bar is stored, so the first close is 11. Bars(40, 30, 30)
        // peaks at 50 on bar 39, bottoms at 20 on bar 69 and ends at 50.
        c += (i < up || i >= up + down) ? 1.0f : -1.0f;
        CKLine k;
        k.m_fPriceOpen = c, k.m_fPriceClose = c, k.m_fPriceHigh = c + 0.5f, k.m_fPriceLow = c - 0.5f;
        k.m_fVolume = 1000;
        // One bar per calendar day, weekends included; the tests rely only on the times rising.
        k.m_TimeCurrent = CGmtTime(int64_t(1704153600) + int64_t(i) * 86400);
        bars.Add(k);
    }
    return bars;
}

}  // namespace

TEST(IndicalcSpecial, HistoryGivesOneNodePerCompletedBarAndTheTurns)
{
    auto bars = Bars(40, 30, 30);
    // The function returns a raw pointer that the caller has to free, hence the unique_ptr.
    std::unique_ptr<T_IndexOutArray> ema(CalcIndexEMAForSane(bars));
    ASSERT_TRUE(ema);
    ASSERT_EQ(ema->iIndexNum, 2);
    EXPECT_STREQ(ema->index[0].StrName, "FAST");
    CArray<T_SaneIndexNode, T_SaneIndexNode&> nodes;
    // The result tells whether the nodes changed: true when the empty array is filled, false for
    // the repeat at the end of the test.
    EXPECT_TRUE(CalcHistorySaneIndex(false, false, ema.get(), bars, nodes));
    ASSERT_EQ(nodes.GetSize(), bars.GetSize() - 1);  // the forming bar has no node yet
    for (int i = 0; i < GetMaxMoveNums(); ++i) EXPECT_EQ(nodes[i].m_iState, ESNSNone) << i;
    // The first node with a state is a hold, not a buy: the closes have been rising from the
    // start, so no turn has been seen.
    EXPECT_EQ(nodes[GetMaxMoveNums()].m_iState, ESNSHoldUp);
    std::vector<std::pair<int, int>> turns;
    for (int i = 0; i < nodes.GetSize(); ++i)
        if (nodes[i].m_iState == ESNSBuy || nodes[i].m_iState == ESNSSell) turns.push_back({i, nodes[i].m_iState});
    // One sell a few bars after the top (bar 39), one buy a few bars after the bottom (bar 69).
    ASSERT_EQ(turns.size(), 2u);
    // The averages lag the price, so the turns are checked as ranges: the sell within bars 40 to
    // 49, the buy within bars 70 to 79.
    EXPECT_EQ(turns[0].second, ESNSSell);
    EXPECT_GT(turns[0].first, 39);
    EXPECT_LT(turns[0].first, 50);
    EXPECT_EQ(turns[1].second, ESNSBuy);
    EXPECT_GT(turns[1].first, 69);
    EXPECT_LT(turns[1].first, 80);
    EXPECT_EQ(nodes[turns[0].first].m_fPrice, bars[turns[0].first].m_fPriceClose);
    // Direction is kept apart from state: bar 45 closes at 44 on the way down from 50.
    EXPECT_EQ(nodes[45].m_iDirection, ESDFall);
    // The same input again changes nothing.
    EXPECT_FALSE(CalcHistorySaneIndex(false, false, ema.get(), bars, nodes));
}

TEST(IndicalcSpecial, LatestConfirmsTheFormingBarAndAddsNewOnes)
{
    auto bars = Bars(30, 5);
    std::unique_ptr<T_IndexOutArray> ema(CalcIndexEMAForSane(bars));
    CArray<T_SaneIndexNode, T_SaneIndexNode&> nodes;
    CalcHistorySaneIndex(false, false, ema.get(), bars, nodes);
    ASSERT_EQ(nodes.GetSize(), 34);
    // Starts as true so that the false expected below must have been written by the call.
    bool done = true;
    const int64_t lastTime = bars[34].m_TimeCurrent.GetTime();
    EXPECT_FALSE(CalcLatestSaneIndex(0, false, ema.get(), bars, nodes, lastTime - 1, done));
    EXPECT_FALSE(done);  // the bar has not begun
    // One minute into the last bar its node is added, taking the count from 34 to 35.
    EXPECT_TRUE(CalcLatestSaneIndex(0, false, ema.get(), bars, nodes, lastTime + 60, done));
    EXPECT_TRUE(done);
    EXPECT_EQ(nodes.GetSize(), 35);

    // The first 35 bars equal the earlier ones and three falling bars follow, so the existing
    // nodes still fit.
    auto more = Bars(30, 8);
    std::unique_ptr<T_IndexOutArray> ema2(CalcIndexEMAForSane(more));
    // With 1 as first argument all 38 bars get nodes, although the time passed lies three days
    // before the newest bar.
    EXPECT_TRUE(CalcLatestSaneIndex(1, false, ema2.get(), more, nodes, lastTime, done));
    EXPECT_EQ(nodes.GetSize(), 38);
    CArray<T_SaneIndexNode, T_SaneIndexNode&> whole;
    // With the second flag true the last bar gets a node as well, which the loop below needs when
    // it reads index 37.
    CalcHistorySaneIndex(false, true, ema2.get(), more, whole);
    // Nodes grown step by step must have the same states as nodes calculated in one pass.
    for (int i = 0; i < 38; ++i) EXPECT_EQ(nodes[i].m_iState, whole[i].m_iState) << i;
    EXPECT_FALSE(UpDateLatestIndexForSane(ema2.get(), nodes));
    EXPECT_FALSE(CalcLatestSaneIndex(0, false, nullptr, more, nodes, lastTime, done));
}

TEST(IndicalcSpecial, StatisticsCountRoundTrips)
{
    CArray<T_SaneIndexNode, T_SaneIndexNode&> nodes;
    auto add = [&](int state, float price) {
        // Add takes a non-const reference, as the array's second template argument says, so the
        // node has to be a named variable.
        T_SaneIndexNode n;
        n.m_iState = state;
        n.m_fPrice = price;
        nodes.Add(n);
    };
    add(ESNSNone, 9);
    add(ESNSSell, 9);  // a sell before any buy opens nothing
    add(ESNSBuy, 10);
    add(ESNSHoldUp, 11);
    add(ESNSSell, 12);  // won
    add(ESNSBuy, 11);
    add(ESNSSell, 9);  // lost
    add(ESNSBuy, 10);  // open, closed at the last close
    int bars, trades, wins, losses;
    float accuracy, profit, last;
    // The window of 200 is larger than the data, so all 8 nodes count. The open trade is valued at
    // the close of 11 passed in.
    StatisticaSaneValues2(200, 11, bars, nodes, trades, wins, losses, accuracy, profit, last);
    EXPECT_EQ(bars, 8);
    EXPECT_EQ(trades, 3);
    // The wins are the trip from 10 to 12 and the open one from 10 to 11.
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(losses, 1);
    EXPECT_FLOAT_EQ(accuracy, 2.0f / 3);
    // Trips compound: 1.2 times 9/11 times 1.1 is 1.08, a profit of 0.08.
    EXPECT_NEAR(profit, 1.2 * (9.0 / 11) * 1.1 - 1, 1e-6);
    // This is the last node's own price, not the close of 11 passed in.
    EXPECT_EQ(last, 10);
    // A window of the last three nodes: the lost trip and the open one.
    StatisticaSaneValues2(3, 11, bars, nodes, trades, wins, losses, accuracy, profit, last);
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(trades, 2);
    EXPECT_EQ(wins, 1);
    EXPECT_FLOAT_EQ(accuracy, 0.5f);
}

TEST(IndicalcSpecial, NodeTips)
{
    T_SaneIndexNode n;
    n.m_iState = ESNSBuy;
    n.m_iDirection = ESDRise;
    n.m_fPrice = 12.5f;
    EXPECT_EQ(GetNodeTip(n, false, 2), CString(L"信号: 买入\n趋势: 向上\n价格: 12.50"));
    // The flag switches to futures wording. With no decimals 12.5 becomes 12, not 13, as the tie
    // goes to the even digit.
    EXPECT_EQ(GetNodeTip(n, true, 0), CString(L"信号: 开多\n趋势: 向上\n价格: 12"));
    n.m_iState = ESNSNone;
    EXPECT_EQ(GetNodeTip(n, false, 1), CString(L"信号: 观望\n趋势: 向上\n价格: 12.5"));
}

TEST(IndicalcSpecial, ShortTextsOfANodeByStateAndDirection)
{
    struct Case {
        // Direction decides only the updown text and state decides the others. The two hold cases
        // pair a state with the opposite direction to show this.
        int state, direction;
        const wchar_t *stock, *futures, *intensity, *stability, *updown;
    } const cases[] = {
        {ESNSBuy, ESDRise, L"买入", L"开多", L"强势", L"转折", L"向上"},
        {ESNSSell, ESDFall, L"卖出", L"开空", L"弱势", L"转折", L"向下"},
        {ESNSHoldUp, ESDFall, L"持股", L"持多", L"偏强", L"延续", L"向下"},
        {ESNSHoldDown, ESDRise, L"持币", L"持空", L"偏弱", L"延续", L"向上"},
        {ESNSNone, ESDFlat, L"观望", L"观望", L"--", L"--", L"走平"},
    };
    for (const Case& c : cases) {
        T_SaneIndexNode n;
        n.m_iState = c.state, n.m_iDirection = c.direction;
        EXPECT_EQ(GetNodeStateString(false, n), CString(c.stock)) << c.state;
        EXPECT_EQ(GetNodeStateString(true, n), CString(c.futures)) << c.state;
        EXPECT_EQ(GetSaneNodeIntensityString(n), CString(c.intensity)) << c.state;
        EXPECT_EQ(GetSaneNodeStabilityString(n), CString(c.stability)) << c.state;
        EXPECT_EQ(GetSaneNodeUpDownString(n), CString(c.updown)) << c.state;
    }
}

TEST(IndicalcSpecial, ExpertTradePointsAlternateFromABuy)
{
    // The closes peak at 40 on bar 29, fall to 20 on bar 49 and rise to 50 on bar 79.
    auto bars = Bars(30, 20, 30);
    CExpertTrade t(EETTMA, 0);
    t.UpdateAll(bars);
    const auto& p = t.GetTradePoint();
    ASSERT_GE(p.size(), 1u);
    // The first point must be a buy, so the average's cross downwards after the top leaves no sell
    // before it.
    EXPECT_EQ(p[0].m_iBuy, 1);
    for (size_t i = 1; i < p.size(); ++i) {
        EXPECT_NE(p[i].m_iBuy, p[i - 1].m_iBuy);
        EXPECT_GT(p[i].m_iTime, p[i - 1].m_iTime);
    }
    // The rise after the bottom (bar 49) buys once the 5-bar average crosses the 20-bar one.
    EXPECT_GT(p[0].m_iTime, bars[49].m_TimeCurrent.GetTime());
    EXPECT_EQ(CExpertTrade::GetTradeString(EETTMACD), CString(L"MACD交易系统"));
    EXPECT_EQ(CExpertTrade::Name(), CString(L"专家交易提示"));

    // Only the type is passed, so the object recalculates from the bars it kept from the first
    // call.
    t.UpdateAll(EETTVolume);  // needs the circulating shares
    EXPECT_EQ(t.GetTradeType(), EETTVolume);
    EXPECT_TRUE(t.GetTradePoint().empty());
    // The share count has to be set before the next UpdateAll, which is what recalculates the
    // points.
    t.SetCircStockValue(10000);
    t.UpdateAll(EETTVolume);
    EXPECT_FALSE(t.GetTradePoint().empty());  // 1000 a bar is 10 % of 10000
}
