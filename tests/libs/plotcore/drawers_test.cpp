// Drawers: indicator output lines as nodes, each drawing kind's value range, colours and
// pixels, price bars' styles and colours, and overlays on their own price base.
#include "plotcore/PlotCore.h"

#include <gtest/gtest.h>

#include <vector>

using namespace indicalc;

namespace {

const COLORREF kBack = RGB(0, 0, 0);

// One region 200 x 120 at (10, 10) with a curve of the given values.
struct Pad {
    CChartRegionViewParam param;
    CChartRegion region{&param, nullptr, L"r", 0};
    CNodeSequence nodes, nodes2;
    CMemDCEx dc;
    CChartCurve* curve = nullptr;
    Pad(CNodeDrawer* pDrawer, const std::vector<float>& v, const std::vector<float>& v2 = {}, uint32_t uiFlag = ECFDependent,
        const std::vector<float>& v3 = {}, const std::vector<float>& v4 = {}, int iType = EIDSLine)
    {
        region.SetRectView(CRect(10, 10, 210, 130));
        region.SetBackColor(kBack);
        region.SetBorderColor(RGB(9, 9, 9));
        region.SetGridColor(RGB(9, 9, 9));
        curve = region.CreateCurve(uiFlag);
        curve->AttatchNodes(&nodes);
        curve->AttatchDrawer(pDrawer);
        auto arr = [](const std::vector<float>& a) { return a.empty() ? nullptr : const_cast<float*>(a.data()); };
        T_IndexOut line;
        line.pPoint = arr(v);
        line.pPointExt1 = arr(v2);
        line.pPointExt2 = arr(v3);
        line.pPointExt3 = arr(v4);
        line.iPointNum = int(v.size());
        line.iType = iType;
        IndexOutToNodes(line, 0, int(v.size()), nullptr, nodes);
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
    // DRAWKLINE's arrays come as high, open, low, close; FLT_MAX marks an invalid point.
    float hi[] = {9, 9, kIndexInvalid, 9}, op[] = {5, 6, 7, 8}, lo[] = {0, 0, 0, 0}, cl[] = {1, 2, 3, 4};
    const int rf[] = {1, -1, 0, 1, 1, 1};
    T_IndexOut line;
    line.pPoint = hi, line.pPointExt1 = op, line.pPointExt2 = lo, line.pPointExt3 = cl;
    line.iPointNum = 4;
    line.iType = EIDSDrawKLine;
    CNodeSequence s;
    IndexOutToNodes(line, 1, 6, rf, s);  // two bars past the line's values
    ASSERT_EQ(s.GetSize(), 5);
    const CNodeData* n = s.GetNodes();
    EXPECT_FLOAT_EQ(n[0].m_fClose, 2);
    EXPECT_FLOAT_EQ(n[0].m_fOpen, 6);
    EXPECT_FLOAT_EQ(n[0].m_fHigh, 9);
    EXPECT_FLOAT_EQ(n[0].m_fLow, 0);
    EXPECT_EQ(n[0].m_iRiseFall, -1);
    EXPECT_TRUE(n[1].IsInvalid());  // its high is invalid
    EXPECT_FLOAT_EQ(n[2].m_fClose, 4);
    EXPECT_TRUE(n[3].IsInvalid());
    EXPECT_TRUE(n[4].IsInvalid());
    EXPECT_EQ(n[2].m_iID, 3);

    // Other styles keep the values in the close and the extra arrays in order.
    float v[] = {kIndexInvalid, 2}, e1[] = {3, 4}, e2[] = {5, kIndexInvalid}, e3[] = {7, 8};
    T_IndexOut band;
    band.pPoint = v, band.pPointExt1 = e1, band.pPointExt2 = e2, band.pPointExt3 = e3;
    band.iPointNum = 2;
    band.iType = EIDSDrawBand;
    IndexOutToNodes(band, 0, 2, nullptr, s);
    EXPECT_TRUE(s.GetNodes()[0].IsInvalid());
    EXPECT_FLOAT_EQ(s.GetNodes()[0].m_fValue4, 7);
    EXPECT_FLOAT_EQ(s.GetNodes()[1].m_fClose, 2);
    EXPECT_FLOAT_EQ(s.GetNodes()[1].m_fValue2, 4);
    EXPECT_FALSE(IsValidNodeValue(s.GetNodes()[1].m_fValue3));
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
        {EIDSLine, 0, {3, 1, inv, 2}, {}, true, 1, 3},
        {EIDSStick, 0, {3, 1}, {}, true, 0, 3},          // sticks stand on zero
        {EIDSColorStick, 0, {-2, -1}, {}, true, -2, 0},
        {EIDSVolStick, 0, {100, 300}, {}, true, 0, 300},
        {EIDSStickLine, 0, {5, 6}, {1, 2}, true, 1, 6},
        {EIDSDrawBand, 0, {5, inv}, {7, 1}, true, 5, 7},     // a band needs both values
        {EIDSCircleDot, 0, {inv, inv}, {}, false, 0, 0},
        {EIDSLine, EIDSENoDraw, {3, 1}, {}, false, 0, 0}, // not drawn, not scaled
        {EIDSKLineColor, 0, {1, 1}, {}, false, 0, 0},     // colours the price bars only
    };
    for (const Case& c : cases) {
        CIndexDrawer d(nullptr, c.iKind, c.iKindEx, 1, -1, 0);
        T_IndexOut line;
        line.pPoint = const_cast<float*>(c.v.data());
        line.pPointExt1 = c.v2.empty() ? nullptr : const_cast<float*>(c.v2.data());
        line.iPointNum = int(c.v.size());
        CNodeSequence s;
        IndexOutToNodes(line, 0, line.iPointNum, nullptr, s);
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
    EXPECT_EQ(CIndexDrawer(nullptr, EIDSLine, 0, 1, RGB(1, 2, 3), 0).GetColor(5), RGB(1, 2, 3));
    COLORREF d0 = CIndexDrawer(nullptr, EIDSLine, 0, 1, -1, 0).GetColor(0);
    EXPECT_EQ(CIndexDrawer(nullptr, EIDSLine, 0, 1, long(0xFF000000), 0).GetColor(0), d0);
    EXPECT_NE(CIndexDrawer(nullptr, EIDSLine, 0, 1, -1, 0).GetColor(1), d0);  // lines differ by place
}

TEST(PlotDrawers, EveryKindDrawsInsideTheCurveArea)
{
    const float inv = KInvalidNodeValue;
    for (int k = EIDSLine; k <= EIDSKLineColor; ++k) {
        const COLORREF clr = RGB(200, 100, 50);
        std::vector<float> v = {3, 5, inv, 4, 6, 2, 8, 1}, v2 = {1, 2, 1, 2, 1, 2, 1, 2}, v3, v4;
        if (k == EIDSDrawKLine)  // high, open, low, close
            v = {6, 7, inv, 8, 9, 5, 9, 4}, v2 = {4, 5, 5, 6, 7, 3, 8, 2}, v3 = {2, 3, 3, 4, 5, 1, 6, 1}, v4 = {5, 4, 4, 7, 6, 4, 7, 3};
        if (k == EIDSDrawTextFix)  // at a third of the width, half the height
            v2.assign(8, 0.3f), v3.assign(8, 0.5f);
        auto* d = new CIndexDrawer(nullptr, k, EIDSENone, 5, long(clr), 0);
        d->SetText(L"买");
        Pad pad(d, v, v2, ECFDependent, v3, v4, k);
        if (k == EIDSKLineColor || k == EIDSColorStick || k == EIDSVolStick || k == EIDSDrawBand)
            continue;  // colours of their own, checked below
        if (k == EIDSDrawText || k == EIDSDrawIcon || k == EIDSDrawTextFix) {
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
    Pad hidden(new CIndexDrawer(nullptr, EIDSLine, EIDSENoDraw, 1, long(RGB(200, 100, 50)), 0), {1, 2, 3});
    int iIn, iOut;
    hidden.Count(RGB(200, 100, 50), iIn, iOut);
    EXPECT_EQ(iIn + iOut, 0);
}

TEST(PlotDrawers, ColourSticksTakeTheSignsColours)
{
    Pad pad(new CIndexDrawer(nullptr, EIDSColorStick, 0, 1, -1, 0), {2, -2, 1, -1});
    const int y0 = pad.Y(0);
    EXPECT_EQ(pad.dc.GetPixel(pad.X(0), y0 - 5), RGB(255, 61, 61));  // rise colour above zero
    EXPECT_EQ(pad.dc.GetPixel(pad.X(1), y0 + 5), RGB(0, 230, 230));  // fall colour below
    EXPECT_EQ(pad.dc.GetPixel(pad.X(0), y0 + 5), kBack);
}

TEST(PlotDrawers, StickLinesFilledOrHollow)
{
    for (float fEmpty : {0.0f, 1.0f}) {
        const COLORREF clr = RGB(10, 200, 10);
        // No width array: the line's thickness 8 counts as tenths; EMPTY non-zero is hollow.
        Pad pad(new CIndexDrawer(nullptr, EIDSStickLine, 0, 8, long(clr), 0), {10, 12}, {2, 4}, ECFDependent, {},
                {fEmpty, fEmpty}, EIDSStickLine);
        const int ym = (pad.Y(10) + pad.Y(2)) / 2, x = pad.X(0);
        EXPECT_EQ(pad.dc.GetPixel(x, ym), fEmpty != 0 ? kBack : clr) << fEmpty;
        EXPECT_EQ(pad.dc.GetPixel(x, pad.Y(10)), clr) << fEmpty;  // the top edge either way
        // 8 tenths of a 100-pixel cell, odd for a centred body.
        int w = 0;
        for (int xx = x - 60; xx < x + 60; ++xx)
            w += pad.dc.GetPixel(xx, pad.Y(10)) == clr;
        EXPECT_EQ(w, 79) << fEmpty;
    }
    // STICKLINE's own WIDTH per bar: below 1 a share of the slot, from 1 on tenths.
    const COLORREF clr = RGB(10, 200, 10);
    Pad pad(new CIndexDrawer(nullptr, EIDSStickLine, 0, 8, long(clr), 0), {10, 12}, {2, 4}, ECFDependent, {0.5f, 3},
            {}, EIDSStickLine);
    for (int i : {0, 1}) {
        int w = 0;
        const int y = pad.Y(i ? 12 : 10);
        for (int xx = pad.X(i) - 60; xx < pad.X(i) + 60; ++xx)
            w += pad.dc.GetPixel(xx, y) == clr;
        EXPECT_EQ(w, i ? 29 : 49) << i;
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
