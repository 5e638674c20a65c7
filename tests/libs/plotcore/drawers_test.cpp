// Drawers: indicator output lines as nodes, each drawing kind's value range, colours and
// pixels, price bars' styles and colours, and overlays on their own price base.
#include "plotcore/PlotCore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const COLORREF kBack = RGB(0, 0, 0);

// One region 200 x 120 at (10, 10) with a curve of the given values.
struct Pad {
    CChartRegionViewParam param;
    CChartRegion region{&param, nullptr, L"r", 0};
    CNodeSequence nodes, nodes2;
    CMemDCEx dc;
    CChartCurve* curve = nullptr;
    Pad(CNodeDrawer* pDrawer, const std::vector<float>& v, const std::vector<float>& v2 = {}, uint32_t uiFlag = ECFDependent)
    {
        region.SetRectView(CRect(10, 10, 210, 130));
        region.SetBackColor(kBack);
        region.SetBorderColor(RGB(9, 9, 9));
        region.SetGridColor(RGB(9, 9, 9));
        curve = region.CreateCurve(uiFlag);
        curve->AttatchNodes(&nodes);
        curve->AttatchDrawer(pDrawer);
        T_IndexDrawLine line;
        line.pValues = v.data();
        line.pValues2 = v2.empty() ? nullptr : v2.data();
        line.iCount = int(v.size());
        IndexLineToNodes(line, 0, int(v.size()), nullptr, nodes);
        dc.Create(220, 140);
        dc.FillSolidRect(0, 0, 220, 140, RGB(50, 50, 50));
        region.ReDrawAll(&dc);
    }
    // Pixels of a colour inside / outside the curve area.
    void Count(COLORREF clr, int& iInside, int& iOutside)
    {
        iInside = iOutside = 0;
        CRect rc = region.GetRectCurves();
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 220; ++x)
                if (dc.GetPixel(x, y) == clr)
                    ++(rc.PtInRect(CPoint(x, y)) ? iInside : iOutside);
    }
    int Y(float f)
    {
        int y = 0;
        curve->PriceYToRegionY(f, y);
        return region.RegionYToClient(y);
    }
    int X(int i)
    {
        int x = 0;
        region.NodeToClientX(i, x);
        return x;
    }
};

TEST(PlotDrawers, IndexLineBecomesNodes)
{
    const float v[] = {1, 2, KInvalidNodeValue, 4};
    const float v2[] = {5, 6, 7, 8};
    const float hi[] = {9, 9, 9, 9}, lo[] = {0, 0, 0, 0};
    const int rf[] = {1, -1, 0, 1, 1, 1};
    T_IndexDrawLine line;
    line.pValues = v, line.pValues2 = v2, line.pValues3 = hi, line.pValues4 = lo;
    line.iCount = 4;
    line.iKind = EILKKLine;
    CNodeSequence s;
    IndexLineToNodes(line, 1, 6, rf, s);  // two bars past the line's values
    ASSERT_EQ(s.GetSize(), 5);
    const CNodeData* n = s.GetNodes();
    EXPECT_FLOAT_EQ(n[0].m_fClose, 2);
    EXPECT_FLOAT_EQ(n[0].m_fOpen, 6);  // DRAWKLINE: open from the second values
    EXPECT_FLOAT_EQ(n[0].m_fHigh, 9);
    EXPECT_EQ(n[0].m_iRiseFall, -1);
    EXPECT_TRUE(n[1].IsInvalid());
    EXPECT_FLOAT_EQ(n[2].m_fClose, 4);
    EXPECT_TRUE(n[3].IsInvalid());
    EXPECT_TRUE(n[4].IsInvalid());
    EXPECT_EQ(n[2].m_iID, 3);
}

TEST(PlotDrawers, EachKindsValueRange)
{
    const float inv = KInvalidNodeValue;
    struct Case {
        int iKind, iKindEx;
        std::vector<float> v, v2;
        bool bAny;
        float fMin, fMax;
    } cases[] = {
        {EILKLine, 0, {3, 1, inv, 2}, {}, true, 1, 3},
        {EILKStick, 0, {3, 1}, {}, true, 0, 3},          // sticks stand on zero
        {EILKColorStick, 0, {-2, -1}, {}, true, -2, 0},
        {EILKVolStick, 0, {100, 300}, {}, true, 0, 300},
        {EILKStickLine, 0, {5, 6}, {1, 2}, true, 1, 6},
        {EILKBand, 0, {5, inv}, {7, 1}, true, 5, 7},     // a band needs both values
        {EILKCircleDot, 0, {inv, inv}, {}, false, 0, 0},
        {EILKLine, EILKXNoDraw, {3, 1}, {}, false, 0, 0}, // not drawn, not scaled
        {EILKColorKLine, 0, {1, 1}, {}, false, 0, 0},     // colours the price bars only
    };
    for (const Case& c : cases) {
        CIndexDrawer d(nullptr, c.iKind, c.iKindEx, 1, -1, 0);
        T_IndexDrawLine line;
        line.pValues = c.v.data();
        line.pValues2 = c.v2.empty() ? nullptr : c.v2.data();
        line.iCount = int(c.v.size());
        CNodeSequence s;
        IndexLineToNodes(line, 0, line.iCount, nullptr, s);
        float lo = 0, hi = 0;
        EXPECT_EQ(d.CalcY(s.GetNodes(), 0, s.GetSize(), lo, hi), c.bAny) << c.iKind;
        if (c.bAny) {
            EXPECT_FLOAT_EQ(lo, c.fMin) << c.iKind;
            EXPECT_FLOAT_EQ(hi, c.fMax) << c.iKind;
        }
    }
}

TEST(PlotDrawers, LineColourIsItsOwnOrTheDefault)
{
    EXPECT_EQ(CIndexDrawer(nullptr, EILKLine, 0, 1, RGB(1, 2, 3), 0).GetColor(5), RGB(1, 2, 3));
    COLORREF d0 = CIndexDrawer(nullptr, EILKLine, 0, 1, -1, 0).GetColor(0);
    EXPECT_EQ(CIndexDrawer(nullptr, EILKLine, 0, 1, long(0xFF000000), 0).GetColor(0), d0);
    EXPECT_NE(CIndexDrawer(nullptr, EILKLine, 0, 1, -1, 0).GetColor(1), d0);  // lines differ by place
}

TEST(PlotDrawers, EveryKindDrawsInsideTheCurveArea)
{
    const float inv = KInvalidNodeValue;
    for (int k = EILKLine; k <= EILKColorKLine; ++k) {
        const COLORREF clr = RGB(200, 100, 50);
        std::vector<float> v = {3, 5, inv, 4, 6, 2, 8, 1}, v2 = {1, 2, 1, 2, 1, 2, 1, 2};
        auto* d = new CIndexDrawer(nullptr, k, EILKXNone, 5, long(clr), 0);
        d->SetText(L"买");
        Pad pad(d, v, v2);
        if (k == EILKColorKLine || k == EILKColorStick || k == EILKVolStick)
            continue;  // colours of their own, checked below
        if (k == EILKText || k == EILKIcon) {
            // Glyphs (smoothed) and the icons' own colours: something is drawn in the area.
            CRect rc = pad.region.GetRectCurves();
            int iDrawn = 0;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x) {
                    COLORREF c = pad.dc.GetPixel(x, y);
                    iDrawn += c != kBack && c != RGB(9, 9, 9);
                }
            EXPECT_GT(iDrawn, 0) << k;
            continue;
        }
        int iIn, iOut;
        pad.Count(clr, iIn, iOut);
        EXPECT_GT(iIn, 0) << k;
        EXPECT_EQ(iOut, 0) << k;
    }
    // The hidden extended kind draws nothing.
    Pad hidden(new CIndexDrawer(nullptr, EILKLine, EILKXNoDraw, 1, long(RGB(200, 100, 50)), 0), {1, 2, 3});
    int iIn, iOut;
    hidden.Count(RGB(200, 100, 50), iIn, iOut);
    EXPECT_EQ(iIn + iOut, 0);
}

TEST(PlotDrawers, ColourSticksTakeTheSignsColours)
{
    Pad pad(new CIndexDrawer(nullptr, EILKColorStick, 0, 1, -1, 0), {2, -2, 1, -1});
    const int y0 = pad.Y(0);
    EXPECT_EQ(pad.dc.GetPixel(pad.X(0), y0 - 5), RGB(255, 61, 61));  // rise colour above zero
    EXPECT_EQ(pad.dc.GetPixel(pad.X(1), y0 + 5), RGB(0, 230, 230));  // fall colour below
    EXPECT_EQ(pad.dc.GetPixel(pad.X(0), y0 + 5), kBack);
}

TEST(PlotDrawers, StickLinesFilledOrHollow)
{
    for (int iEx : {EILKXNone, EILKXHollow}) {
        const COLORREF clr = RGB(10, 200, 10);
        Pad pad(new CIndexDrawer(nullptr, EILKStickLine, iEx, 8, long(clr), 0), {10, 12}, {2, 4});
        const int ym = (pad.Y(10) + pad.Y(2)) / 2, x = pad.X(0);
        EXPECT_EQ(pad.dc.GetPixel(x, ym), iEx == EILKXHollow ? kBack : clr) << iEx;
        EXPECT_EQ(pad.dc.GetPixel(x, pad.Y(10)), clr) << iEx;  // the top edge either way
        // 8 tenths of a 100-pixel cell, odd for a centred body.
        int w = 0;
        for (int xx = x - 60; xx < x + 60; ++xx)
            w += pad.dc.GetPixel(xx, pad.Y(10)) == clr;
        EXPECT_EQ(w, 79) << iEx;
    }
}

TEST(PlotDrawers, PriceBarStylesAndColours)
{
    auto make = [](int eStyle, uint32_t uiFlag) {
        auto* p = new Pad(new CChartDrawer(nullptr, eStyle), {}, {}, uiFlag);
        for (int i = 0; i < 4; ++i) {
            CNodeData d;
            d.m_iID = i;
            d.m_fOpen = 10, d.m_fClose = (i % 2) ? 8.0f : 12.0f, d.m_fHigh = 13, d.m_fLow = 7, d.m_fAvg = 11;
            p->nodes.Add(d);
        }
        p->region.SetDrawFlag(ERDFAll);
        p->region.ReDrawAll(&p->dc);
        return std::unique_ptr<Pad>(p);
    };
    const COLORREF rise = RGB(255, 61, 61), fall = RGB(0, 230, 230);
    {  // solid candles: the rising body is filled too
        auto p = make(ECDSSolidCandle, ECFDependent | ECFKLine);
        EXPECT_EQ(p->dc.GetPixel(p->X(0) - 5, p->Y(11)), rise);
        EXPECT_EQ(p->dc.GetPixel(p->X(1) - 5, p->Y(9)), fall);
    }
    {  // American bars: open tick left, close tick right, nothing else beside the bar
        auto p = make(ECDSAmerican, ECFDependent | ECFKLine);
        EXPECT_EQ(p->dc.GetPixel(p->X(0) - 5, p->Y(10)), rise);
        EXPECT_EQ(p->dc.GetPixel(p->X(0) + 5, p->Y(12)), rise);
        EXPECT_EQ(p->dc.GetPixel(p->X(0) + 5, p->Y(10)), kBack);
        EXPECT_EQ(p->dc.GetPixel(p->X(0), p->Y(13)), rise);
    }
    {  // per-node colours of a coloured K-line formula win while the flag is on
        auto p = make(ECDSHollowCandle, ECFDependent | ECFKLine);
        auto* d = static_cast<CChartDrawer*>(p->curve->GetDrawer());
        const COLORREF aColors[4] = {RGB(1, 1, 250), CLR_INVALID, RGB(1, 1, 250), CLR_INVALID};
        d->SetColors(aColors, 4);
        d->SetColorFlag(true);
        p->region.SetDrawFlag(ERDFAll);
        p->region.ReDrawAll(&p->dc);
        EXPECT_EQ(p->dc.GetPixel(p->X(0), p->Y(13)), RGB(1, 1, 250));
        EXPECT_EQ(p->dc.GetPixel(p->X(1), p->Y(7)), fall);
        d->SetColorFlag(false);
        p->region.SetDrawFlag(ERDFAll);
        p->region.ReDrawAll(&p->dc);
        EXPECT_EQ(p->dc.GetPixel(p->X(0), p->Y(13)), rise);
    }
    {  // tower: a block from the previous close; the second bar falls from 12 to 8
        auto p = make(ECDSTowerLine, ECFDependent | ECFKLine);
        EXPECT_EQ(p->dc.GetPixel(p->X(1), p->Y(10)), fall);
        EXPECT_EQ(p->dc.GetPixel(p->X(1), p->Y(13)), kBack);  // no wick
        EXPECT_EQ(p->dc.GetPixel(p->X(2) - 5, p->Y(10)), kBack);  // the rise from 8 to 12 is hollow
        EXPECT_EQ(p->dc.GetPixel(p->X(2), p->Y(12)), rise);
    }
    {  // without the K-line flag style 1 is the average line, in a single colour
        auto p = make(ECDSAvgLine, ECFDependent);
        p->curve->GetDrawer()->SetSingleColor(RGB(5, 250, 5));
        p->region.SetDrawFlag(ERDFAll);
        p->region.ReDrawAll(&p->dc);
        EXPECT_EQ(p->dc.GetPixel(p->X(0), p->Y(11)), RGB(5, 250, 5));
        EXPECT_EQ(p->dc.GetPixel(p->X(0), p->Y(13)), kBack);
    }
}

TEST(PlotDrawers, OverlayOnItsOwnBaseSharesThePercentageAxis)
{
    Pad pad(new CChartDrawer(nullptr, ECDSCloseLine), {}, {}, ECFDependent | ECFKLine);
    for (int i = 0; i < 3; ++i) {
        CNodeData d;
        d.m_iID = i;
        d.m_fOpen = d.m_fClose = d.m_fHigh = d.m_fLow = 10.0f + 5 * i;  // 10 .. 20
        pad.nodes.Add(d);
        d.m_fOpen = d.m_fClose = d.m_fHigh = d.m_fLow = 100.0f + 25 * i;  // 100 .. 150
        pad.nodes2.Add(d);
    }
    CChartCurve* pOverlay = pad.region.CreateCurve(ECFKLine | ECFOwnPriceBase);
    pOverlay->AttatchNodes(&pad.nodes2);
    pOverlay->AttatchDrawer(new CChartDrawer(nullptr, ECDSCloseLine));
    pad.curve->SetAxisYType(EAYTPercent);
    pad.region.ReDrawAll(&pad.dc);
    int yMain, yOverlay;
    ASSERT_TRUE(pad.curve->PriceYToRegionY(15.0f, yMain));       // +50 %
    ASSERT_TRUE(pOverlay->PriceYToRegionY(150.0f, yOverlay));    // +50 % of its own base
    EXPECT_EQ(yMain, yOverlay);
    EXPECT_NEAR(pad.curve->GetAxisYCalcObject().GetAxisYMax(), 100.0f, 1e-3);  // the main goes to +100 %
}

} // namespace
