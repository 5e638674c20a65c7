// Value axes (normal, percentage, logarithmic), node look-ups, the cross index from an x
// position, and a merchandise record's shown nodes.
#include "plotcore/PlotCore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct AxisCase {
    E_AxisYType eType;
    float fBase;
    float fMin, fMax;  // the axis range in axis values
};

TEST(PlotAxis, ConversionsRoundTripInEveryAxisType)
{
    const AxisCase cases[] = {
        {EAYTNormal, 0, 10.0f, 20.0f},
        {EAYTPercent, 12.5f, -20.0f, 60.0f},
        {EAYTLog, 0, std::log(8.0f), std::log(32.0f)},
    };
    for (const AxisCase& c : cases) {
        CPriceToAxisYObject a;
        a.SetAxisYType(c.eType);
        a.SetBase(c.fBase);
        a.SetAxisYRange(c.fMin, c.fMax);
        a.SetRectY(0, 401);
        for (float fAxis = c.fMin; fAxis <= c.fMax; fAxis += (c.fMax - c.fMin) / 8) {
            float fPrice, fBack;
            ASSERT_TRUE(a.AxisYToPriceY(fAxis, fPrice)) << c.eType;
            ASSERT_TRUE(a.PriceYToAxisY(fPrice, fBack)) << c.eType;
            EXPECT_NEAR(fBack, fAxis, 1e-4) << c.eType;
            int y;
            ASSERT_TRUE(a.PriceYToRectY(fPrice, y));
            float fPriceBack;
            ASSERT_TRUE(a.RectYToPriceY(y, fPriceBack));
            // One pixel row is 1/400 of the range.
            float fAxisBack;
            a.PriceYToAxisY(fPriceBack, fAxisBack);
            EXPECT_NEAR(fAxisBack, fAxis, (c.fMax - c.fMin) / 400) << c.eType;
        }
        int yTop, yBottom;
        float fTop, fBottom;
        a.AxisYToPriceY(c.fMax, fTop);
        a.AxisYToPriceY(c.fMin, fBottom);
        ASSERT_TRUE(a.PriceYToRectY(fTop, yTop));
        ASSERT_TRUE(a.PriceYToRectY(fBottom, yBottom));
        EXPECT_EQ(yTop, 0) << c.eType;       // the top of the range is the first row
        EXPECT_EQ(yBottom, 400) << c.eType;  // its bottom the last
    }
}

TEST(PlotAxis, PixelRowsRoundHalvesAwayFromZero)
{
    // Axis 0..10 over rows 0..10: a value f lies (10 - f) rows down, above the range at
    // negative rows; halves go away from zero as lround takes them.
    CPriceToAxisYObject a;
    a.SetAxisYRange(0, 10);
    a.SetRectY(0, 11);
    for (float f : {7.5f, 7.25f, 7.75f, 2.5f, 12.5f, 12.25f, 12.75f, 13.5f, 10.0f, 0.0f, 15.5f, -0.5f}) {
        int y;
        ASSERT_TRUE(a.AxisYToRectY(f, y)) << f;
        EXPECT_EQ(y, int(std::lround(10.0 - double(f)))) << f;
    }
}

TEST(PlotAxis, ValuesOutsideTheAxisDomainDoNotConvert)
{
    CPriceToAxisYObject a;
    float f;
    int y;
    a.SetAxisYRange(1, 2);
    a.SetRectY(0, 100);
    a.SetAxisYType(EAYTLog);
    EXPECT_FALSE(a.PriceYToAxisY(0.0f, f));
    EXPECT_FALSE(a.PriceYToAxisY(-3.0f, f));
    EXPECT_FALSE(a.PriceYToRectY(-3.0f, y));
    EXPECT_FALSE(a.AxisYToPriceY(1000.0f, f));  // beyond what a float holds
    a.SetAxisYType(EAYTPercent);
    a.SetBase(0);
    EXPECT_FALSE(a.PriceYToAxisY(10.0f, f));  // no base
    EXPECT_FALSE(a.AxisYToPriceY(10.0f, f));
    a.SetBase(-5);
    EXPECT_FALSE(a.PriceYToAxisY(10.0f, f));
    a.SetAxisYType(EAYTNormal);
    EXPECT_FALSE(a.PriceYToAxisY(KInvalidNodeValue, f));
    EXPECT_FALSE(a.PriceYToAxisY(NAN, f));
    EXPECT_TRUE(a.PriceYToRectY(1.5f, y));
    a.SetAxisYRange(2, 2);  // no range
    EXPECT_FALSE(a.PriceYToRectY(1.5f, y));
    EXPECT_FALSE(a.RectYToAxisY(10, f));
}

// A region whose curve holds n nodes over a known width.
struct OneRegion {
    CChartRegionViewParam param;
    CChartRegion region{&param, nullptr, L"main", 0};
    CNodeSequence nodes;
    CMemDCEx dc;
    explicit OneRegion(int n, CRect rc = CRect(0, 0, 102, 102), float fStep = 1.0f)
    {
        region.SetRectView(rc);
        CChartCurve* c = region.CreateCurve(ECFDependent | ECFKLine);
        c->AttatchNodes(&nodes);
        c->AttatchDrawer(new CChartDrawer(nullptr, ECDSHollowCandle));
        for (int i = 0; i < n; ++i) {
            CNodeData d;
            d.m_iID = 1000 + i * 10;
            d.m_fOpen = d.m_fClose = 10 + i * fStep;
            d.m_fHigh = d.m_fClose + 1, d.m_fLow = d.m_fClose - 1;
            nodes.Add(d);
        }
        dc.Create(rc.right + 10, rc.bottom + 10);
        region.ReDrawAll(&dc);
    }
};

TEST(PlotAxis, CurveConversionsAnswerFalseWhereTheyCannot)
{
    OneRegion r(10);
    CChartCurve* c = r.region.GetDependentCurve();
    ASSERT_NE(c, nullptr);
    int y1, y2;
    ASSERT_TRUE(c->PriceYToRegionY(12.0f, y1));
    ASSERT_TRUE(c->PriceYToRegionY(15.0f, y2));
    EXPECT_LT(y2, y1);  // higher prices are higher up
    float f;
    ASSERT_TRUE(c->RegionYToPriceY(y1, f));
    EXPECT_NEAR(f, 12.0f, 0.1f);
    c->SetAxisYType(EAYTLog);
    r.region.ReDrawAll(&r.dc);
    EXPECT_FALSE(c->PriceYToRegionY(0.0f, y1));
    EXPECT_TRUE(c->PriceYToRegionY(12.0f, y1));
    c->SetAxisYType(EAYTPercent);
    r.region.ReDrawAll(&r.dc);
    float fBase;
    ASSERT_TRUE(c->GetAxisBaseY(fBase));
    EXPECT_FLOAT_EQ(fBase, 10.0f);  // the first shown close
    float fAxis;
    ASSERT_TRUE(c->PriceYToAxisY(11.0f, fAxis));
    EXPECT_NEAR(fAxis, 10.0f, 1e-4);
    ASSERT_TRUE(c->AxisYToRegionY(fAxis, y1));
    ASSERT_TRUE(c->AxisYToPriceY(fAxis, f));
    EXPECT_NEAR(f, 11.0f, 1e-4);

    // An empty curve has no range and converts nothing.
    r.nodes.RemoveAll();
    r.region.SetDrawFlag(ERDFAll);
    r.region.ReDrawAll(&r.dc);
    EXPECT_FALSE(c->PriceYToRegionY(12.0f, y1));
    EXPECT_FALSE(c->GetAxisBaseY(fBase));
}

// A curve of its own price base set to follow the axis base: on the plain axis it is scaled by
// the axis curve's first close over its own, in its range and its rows; otherwise unscaled.
TEST(PlotAxis, AnOwnBaseCurveFollowsTheAxisBaseOnThePlainAxisOnly)
{
    OneRegion r(10);  // closes 10 .. 19
    CNodeSequence other;
    for (int i = 0; i < 10; ++i) {
        CNodeData d;
        d.m_iID = 1000 + i * 10;
        d.m_fOpen = d.m_fClose = 1000 + i * 200.0f;  // 1000 .. 2800
        d.m_fHigh = d.m_fClose, d.m_fLow = d.m_fClose;
        other.Add(d);
    }
    CChartCurve* c = r.region.CreateCurve(ECFKLine | ECFOwnPriceBase);
    c->AttatchNodes(&other);
    c->AttatchDrawer(new CChartDrawer(nullptr, ECDSHollowCandle));
    float lo = 0, hi = 0;
    EXPECT_FLOAT_EQ(c->GetPlainAxisScale(), 1.0f) << "not asked for";
    ASSERT_TRUE(c->CalcY(lo, hi));
    EXPECT_FLOAT_EQ(hi, 2800.0f);

    c->SetScaleToAxisBase(true);
    EXPECT_FLOAT_EQ(c->GetPlainAxisScale(), 0.01f);  // 10 / 1000
    ASSERT_TRUE(c->CalcY(lo, hi));
    EXPECT_FLOAT_EQ(lo, 10.0f);
    EXPECT_FLOAT_EQ(hi, 28.0f);
    r.region.SetDrawFlag(ERDFAll);
    r.region.ReDrawAll(&r.dc);
    int yAxis = 0, yOwn = 0;
    CChartCurve* pAxis = r.region.GetDependentCurve();
    ASSERT_TRUE(pAxis->PriceYToRegionY(10.0f, yAxis));
    ASSERT_TRUE(c->PriceYToRegionY(1000.0f, yOwn));
    EXPECT_EQ(yOwn, yAxis) << "both start on one row";
    float fBack = 0;
    ASSERT_TRUE(c->RegionYToPriceY(yOwn, fBack));
    EXPECT_NEAR(fBack, 1000.0f, 15.0f) << "read back in its own prices";

    // On a percentage axis each curve is measured from its own base: no factor.
    pAxis->SetAxisYType(EAYTPercent);
    EXPECT_FLOAT_EQ(c->GetPlainAxisScale(), 1.0f);
}

TEST(PlotAxis, CrossIndexFromAnXPosition)
{
    // 10 nodes over a curve area 100 pixels wide starting at client x 1 (inside the frame).
    OneRegion r(10, CRect(1, 0, 101, 100));
    struct Case {
        int x, idx;
    } cases[] = {{-50, 0}, {1, 0}, {10, 0}, {11, 1}, {55, 5}, {100, 9}, {101, 9}, {500, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(r.region.NodeIndexFromClientX(c.x), c.idx) << c.x;
    r.region.ActiveCross(true);
    EXPECT_EQ(r.region.SetCrossPoint(CPoint(37, 50)), 3);
    EXPECT_EQ(r.region.m_iNodeCross, 3);
    EXPECT_TRUE(r.region.IsActiveCross());
    // Keys move the cross node by node and stop at the ends.
    EXPECT_EQ(r.region.TestKeyDown(VK_RIGHT, 1, 0), 1);
    EXPECT_EQ(r.region.m_iNodeCross, 4);
    for (int i = 0; i < 10; ++i)
        r.region.TestKeyDown(VK_LEFT, 1, 0);
    EXPECT_EQ(r.region.m_iNodeCross, 0);
    EXPECT_EQ(r.region.TestKeyDown(VK_LEFT, 1, 0), 0);  // nothing left to move
    EXPECT_EQ(r.region.TestKeyDown(VK_ESCAPE, 1, 0), 1);
    EXPECT_FALSE(r.region.IsActiveCross());
    EXPECT_EQ(r.region.m_iNodeCross, -1);
    EXPECT_EQ(r.region.TestKeyDown(VK_RIGHT, 1, 0), 0);  // without a cross the key is not taken

    OneRegion empty(0);
    EXPECT_EQ(empty.region.NodeIndexFromClientX(10), -1);
}

TEST(PlotNodes, LookupExFindsTheNearestNode)
{
    CNodeSequence s;
    for (int64_t id : {100, 200, 300, 400}) {
        CNodeData d;
        d.m_iID = id;
        s.Add(d);
    }
    struct Case {
        int64_t id;
        int pos;
        bool exact;
    } cases[] = {{100, 0, true}, {300, 2, true}, {0, 0, false},   {149, 0, false}, {150, 0, false},
                 {151, 1, false}, {399, 3, false}, {1000, 3, false}, {250, 1, false}};
    for (const Case& c : cases) {
        int pos = -2;
        EXPECT_EQ(s.LookupEx(c.id, pos), c.exact) << c.id;
        EXPECT_EQ(pos, c.pos) << c.id;
    }
    EXPECT_EQ(s.Lookup(300), 2);
    EXPECT_EQ(s.Lookup(301), -1);
    CNodeSequence empty;
    int pos = 5;
    EXPECT_FALSE(empty.LookupEx(100, pos));
    EXPECT_EQ(pos, -1);
}

TEST(PlotNodes, SequencesAndCurvesForgetEachOther)
{
    CChartRegionViewParam param;
    CChartRegion region(&param, nullptr, L"r", 0);
    auto* pNodes = new CNodeSequence;
    CChartCurve* a = region.CreateCurve(ECFDependent);
    CChartCurve* b = region.CreateCurve(0);
    a->AttatchNodes(pNodes);
    b->AttatchNodes(pNodes);
    EXPECT_EQ(pNodes->GetAttatchedCurveNum(), 2);
    EXPECT_EQ(region.GetDependentCurve(), a);
    EXPECT_TRUE(region.RemoveCurve(b));
    EXPECT_EQ(pNodes->GetAttatchedCurveNum(), 1);
    EXPECT_FALSE(region.RemoveCurve(b));
    delete pNodes;  // the curve no longer draws it
    EXPECT_EQ(a->GetNodes(), nullptr);
    EXPECT_EQ(region.GetCurveNum(), 1);
    EXPECT_EQ(region.GetCurve(1), nullptr);
}

TEST(PlotNodes, MerchRecordShowsTheRangeAsked)
{
    T_MerchNodeUserData data;
    for (int i = 0; i < 10; ++i) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(1700000000 + i * 86400);
        k.m_fPriceOpen = 10.0f + i;
        k.m_fPriceClose = 10.5f + i;
        k.m_fPriceHigh = 11.0f + i;
        k.m_fPriceLow = 9.5f + i;
        k.m_fVolume = 100.0f * i;
        data.m_aKLinesFull.Add(k);
    }
    EXPECT_EQ(data.UpdateShowData(0, 5), 0);  // no sequence to fill
    CNodeSequence nodes;
    data.m_pKLinesShow = &nodes;
    EXPECT_EQ(data.UpdateShowData(3, 8), 1);
    ASSERT_EQ(nodes.GetSize(), 5);
    CNodeData d;
    ASSERT_TRUE(nodes.GetAt(0, d));
    EXPECT_EQ(d.m_iID, 1700000000 + 3 * 86400);
    EXPECT_FLOAT_EQ(d.m_fOpen, 13.0f);
    EXPECT_FLOAT_EQ(d.m_fClose, 13.5f);
    EXPECT_FLOAT_EQ(d.m_fHigh, 14.0f);
    EXPECT_FLOAT_EQ(d.m_fLow, 12.5f);
    EXPECT_FLOAT_EQ(d.m_fVolume, 300.0f);
    EXPECT_EQ(d.m_iRiseFall, 1);
    EXPECT_EQ(data.m_iShowPosInFullList, 3);
    EXPECT_EQ(data.m_iShowCountInFullList, 5);
    EXPECT_EQ(data.UpdateShowData(8, 11), 0);  // past the bars
    EXPECT_EQ(data.UpdateShowData(-1, 2), 0);
    EXPECT_EQ(data.UpdateShowData(5, 4), 0);
    EXPECT_EQ(nodes.GetSize(), 5);             // left as it was

    struct Notify : T_IndexParamNodify {
        int added = 0, removed = 0;
        void OnIndexParamAdded(T_IndexParam*) override { ++added; }
        void OnIndexParamRemoved(T_IndexParam*) override { ++removed; }
    } notify;
    auto* p = reinterpret_cast<T_IndexParam*>(&nodes);  // only the pointer is kept
    data.AddIndexParam(&notify, p);
    data.AddIndexParam(&notify, p);
    EXPECT_EQ(data.GetIndexParamNum(), 1);
    EXPECT_TRUE(data.RemoveIndexParam(&notify, p));
    EXPECT_FALSE(data.RemoveIndexParam(&notify, p));
    EXPECT_EQ(notify.added, 1);
    EXPECT_EQ(notify.removed, 1);
}

} // namespace

#include "quotemodel/MerchManager.h"

namespace {

TEST(PlotNodes, TradingDayInfoTakesTheReferencePrice)
{
    CMerchManager mgr;
    CMarketInfo stockInfo, futuresInfo;
    stockInfo.m_iMarketId = 1, stockInfo.m_eMarketReportType = ERTStockCn;
    futuresInfo.m_iMarketId = 4100, futuresInfo.m_eMarketReportType = ERTFuturesCn;
    CMarket* pStocks = mgr.AddMarket(*mgr.AddBreed(0, L"上海"), stockInfo);
    CMarket* pFutures = mgr.AddMarket(*mgr.AddBreed(4, L"期货"), futuresInfo);
    CMerchInfo a, b;
    a.m_iMarketId = 1, a.m_StrMerchCode = L"600000";
    b.m_iMarketId = 4100, b.m_StrMerchCode = L"rb2501";
    CMerch* pShare = mgr.AddMerch(*pStocks, a);
    CMerch* pRebar = mgr.AddMerch(*pFutures, b);
    for (CMerch* p : {pShare, pRebar}) {
        CRealtimePrice* r = p->GetOrCreateRealtimePrice();
        r->m_fPricePrevClose = 10.5f;
        r->m_fPricePrevAvg = 10.2f;
        r->m_fHoldPrev = 3000;
    }
    CTrendTradingDayInfo info;
    info.Set(pShare, CMarketIOCTimeInfo());
    EXPECT_FLOAT_EQ(info.GetPrevReferPrice(), 10.5f);
    info.Set(pRebar, CMarketIOCTimeInfo());
    EXPECT_FLOAT_EQ(info.GetPrevReferPrice(), 10.2f);  // futures refer to the settlement
    EXPECT_FLOAT_EQ(info.GetPrevHold(), 3000.0f);
    // A missing reference keeps the last good one.
    pRebar->GetOrCreateRealtimePrice()->m_fPricePrevAvg = 0;
    EXPECT_FALSE(info.RecalcPrice(*pRebar));
    EXPECT_FLOAT_EQ(info.GetPrevReferPrice(), 10.2f);
}

} // namespace
