// Drawing: each draw flag redraws only what it names, the newest-bar redraw gives the same
// picture as a full one, candles are pixel-exact, and the chart in both skins as PNG.
#include "bench_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::vector<uint32_t> Pixels(CMemDCEx& dc)
{
    CSize sz = dc.GetSize();
    std::vector<uint32_t> a(size_t(sz.cx) * size_t(sz.cy));
    GetBitmapBits(dc.GetBitmap(), LONG(a.size() * 4), a.data());
    return a;
}

uint32_t PixelAt(const std::vector<uint32_t>& a, int cx, int x, int y)
{
    return a[size_t(y) * size_t(cx) + size_t(x)] & 0xFFFFFF;
}

// Counts the notifications by kind.
class CCountNotify : public CRegionDrawNotify {
public:
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override
    {
        ++m_aCount[iKind];
        ASSERT_NE(pDC, nullptr);
    }
    int m_aCount[5] = {0, 0, 0, 0, 0};
    void Reset() { std::fill(std::begin(m_aCount), std::end(m_aCount), 0); }
};

TEST(PlotDraw, EachDrawFlagRedrawsOnlyWhatItNames)
{
    CBenchChart chart(800, 500, MakeBenchBars(300), false);
    CCountNotify notify;
    for (int k : {1, 2, 4})
        chart.m_pVol->AddDrawNotify(&notify, k);
    chart.FullRepaint();  // the first paint draws everything
    EXPECT_EQ(notify.m_aCount[1], 1);
    EXPECT_EQ(notify.m_aCount[2], 1);
    EXPECT_EQ(notify.m_aCount[4], 1);

    struct Case {
        uint32_t uiFlag;
        int iLayout, iCurves, iDrawings;  // passes of the volume region
        int iBefore, iAfter, iOver;       // notifications 1, 2, 4
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {ERDFLayout, 1, 0, 1, 0, 0, 1},   // what lies over a redrawn frame is drawn again
        {ERDFDrawings, 0, 0, 1, 0, 0, 1},
        {0x60000000, 0, 1, 1, 1, 1, 1},
        {ERDFAll, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        notify.Reset();
        const int l = chart.m_pVol->m_iLayoutPasses, cu = chart.m_pVol->m_iCurvePasses, d = chart.m_pVol->m_iDrawingPasses;
        chart.m_pMain->SetDrawFlag(c.uiFlag);  // set on the main region, for the whole tree
        chart.m_pMain->ReDrawAll(&chart.DC());
        EXPECT_EQ(chart.m_pVol->m_iLayoutPasses - l, c.iLayout) << std::hex << c.uiFlag;
        EXPECT_EQ(chart.m_pVol->m_iCurvePasses - cu, c.iCurves) << std::hex << c.uiFlag;
        EXPECT_EQ(chart.m_pVol->m_iDrawingPasses - d, c.iDrawings) << std::hex << c.uiFlag;
        EXPECT_EQ(notify.m_aCount[1], c.iBefore) << std::hex << c.uiFlag;
        EXPECT_EQ(notify.m_aCount[2], c.iAfter) << std::hex << c.uiFlag;
        EXPECT_EQ(notify.m_aCount[4], c.iOver) << std::hex << c.uiFlag;
        EXPECT_EQ(chart.m_pMain->GetDrawFlag(), 0u);
    }

    // A flag on one region redraws that region alone.
    notify.Reset();
    const int iMacd = chart.m_pMacd->m_iCurvePasses, iVol = chart.m_pVol->m_iCurvePasses;
    chart.m_pMacd->SetDrawFlag(ERDFCurves);
    chart.m_pMain->ReDrawAll(&chart.DC());
    EXPECT_EQ(chart.m_pMacd->m_iCurvePasses - iMacd, 1);
    EXPECT_EQ(chart.m_pVol->m_iCurvePasses - iVol, 0);
    EXPECT_EQ(notify.m_aCount[1], 0);
    chart.m_pVol->RemoveDrawNotify(&notify);
    EXPECT_EQ(chart.m_pVol->GetDrawNotifyNum(), 0);
}

TEST(PlotDraw, NewestBarRedrawMatchesAFullRedraw)
{
    const T_BenchBars bars = MakeBenchBars(400);
    CBenchChart chart(900, 600, bars, true);
    chart.FullRepaint();
    const float fClose = bars.aBars.back().m_fPriceClose;
    const float fLow = bars.aBars.back().m_fPriceLow, fHigh = bars.aBars.back().m_fPriceHigh;
    // Inside the bar's range the scale holds and only the strip is redrawn; far outside it
    // the scale changes and everything is.
    for (float f : {fLow + (fHigh - fLow) * 0.25f, fClose * 0.999f, fClose * 3.0f}) {
        const int iCurves = chart.m_pMain->m_iCurvePasses;
        chart.ChangeLastBar(f);
        chart.LastBarRepaint();
        const bool bScaleHeld = f < fClose * 2;
        EXPECT_EQ(chart.m_pMain->m_iCurvePasses - iCurves, bScaleHeld ? 0 : 1) << f;

        CBenchChart fresh(900, 600, chart.m_bars, true);
        fresh.FullRepaint();
        std::vector<uint32_t> a = Pixels(chart.DC()), b = Pixels(fresh.DC());
        ASSERT_EQ(a.size(), b.size());
        size_t iDiff = 0;
        for (size_t i = 0; i < a.size(); ++i)
            iDiff += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        EXPECT_EQ(iDiff, 0u) << f;
    }
}

// A newest-node redraw draws the titles' band again as far as the old and the new titles
// reach: a title that gets shorter leaves nothing of its longer self, one that gets longer
// is drawn whole.
TEST(PlotDraw, NewestBarTitlesThatShrinkOrGrowMatchAFullRedraw)
{
    CBenchChart chart(900, 600, MakeBenchBars(400), false);
    chart.FullRepaint();
    CNodeData* pMacd = chart.m_nodesMacd.GetNodes() + chart.m_nodesMacd.GetSize() - 1;
    CNodeData* pDif = chart.m_nodesDif.GetNodes() + chart.m_nodesDif.GetSize() - 1;
    CNodeData* pDea = chart.m_nodesDea.GetNodes() + chart.m_nodesDea.GetSize() - 1;
    const float fMacd = pMacd->m_fClose, fDif = pDif->m_fClose, fDea = pDea->m_fClose;
    // No values (the titles lose them: much shorter), values again (longer), other values
    // inside the scale.
    for (auto [fM, fD, fE] : {std::tuple{KInvalidNodeValue, KInvalidNodeValue, KInvalidNodeValue},
                              std::tuple{fMacd, fDif, fDea},
                              std::tuple{std::fabs(fMacd) * 0.5f + 0.01f, std::fabs(fDif) * 0.5f + 0.01f, fDea}}) {
        pMacd->m_fClose = fM;
        pDif->m_fClose = fD;
        pDea->m_fClose = fE;
        chart.LastBarRepaint();
        const std::vector<uint32_t> a = Pixels(chart.DC());
        chart.FullRepaint();
        const std::vector<uint32_t> b = Pixels(chart.DC());
        size_t iDiff = 0;
        for (size_t i = 0; i < a.size(); ++i)
            iDiff += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        EXPECT_EQ(iDiff, 0u) << fM << " " << fD;
    }
}

TEST(PlotDraw, AFloatingWindowsRectangleKeepsItsPixels)
{
    CBenchChart chart(800, 500, MakeBenchBars(300), false);
    const CRect rcFloat(100, 100, 160, 140);
    chart.DC().FillSolidRect(&rcFloat, RGB(1, 2, 3));
    chart.EnableClipDiff(true, &rcFloat);
    chart.FullRepaint();
    std::vector<uint32_t> px = Pixels(chart.DC());
    int iKept = 0;
    for (int y = rcFloat.top; y < rcFloat.bottom; ++y)
        for (int x = rcFloat.left; x < rcFloat.right; ++x)
            iKept += PixelAt(px, 800, x, y) == 0x010203;
    EXPECT_EQ(iKept, rcFloat.Width() * rcFloat.Height());
    EXPECT_NE(PixelAt(px, 800, rcFloat.right, rcFloat.top), 0x010203u);  // drawn around it
    chart.EnableClipDiff(false, nullptr);
    chart.FullRepaint();
    px = Pixels(chart.DC());
    EXPECT_NE(PixelAt(px, 800, rcFloat.left, rcFloat.top), 0x010203u);
}

TEST(PlotDraw, TimeAxisMarksMonthsAndEveryYear)
{
    // Daily bars from 2010-01-01, one a day: node 365 is 2011-01-01, node 730 2012-01-01.
    CBenchChart chart(1600, 900, MakeBenchBars(2000), false);
    chart.FullRepaint();
    std::vector<std::wstring> aYears;
    int xPrev = -1000;
    for (const CAxisDivide& d : chart.m_pMain->GetXDivides()) {
        EXPECT_GE(d.m_iPosPixel - xPrev, 64);  // labels never crowd
        xPrev = d.m_iPosPixel;
        if (d.m_DivideText1.m_StrText.GetLength() == 4)
            aYears.push_back(std::wstring(d.m_DivideText1.m_StrText.GetString()));
        else
            EXPECT_EQ(d.m_DivideText1.m_StrText.GetLength(), 2);  // a month "01".."12"
    }
    EXPECT_EQ(aYears, std::vector<std::wstring>({L"2011", L"2012", L"2013", L"2014", L"2015"}));
    int x;
    ASSERT_TRUE(chart.m_pMain->NodeToClientX(365, x));
    bool bFound = false;
    for (const CAxisDivide& d : chart.m_pMain->GetXDivides())
        bFound |= d.m_DivideText1.m_StrText == L"2011" && d.m_iPosPixel == x;
    EXPECT_TRUE(bFound);
}

TEST(PlotDraw, TheTimeAxisFollowsNewTimesOfAsManyBars)
{
    // The same number of bars, 40 days later each (a window moved on): the marks are those
    // of a chart drawn afresh on the later bars.
    T_BenchBars bars = MakeBenchBars(600);
    CBenchChart chart(1000, 600, bars, false);
    chart.FullRepaint();
    const int64_t iShift = 40 * 86400;
    for (CKLine& k : bars.aBars)
        k.m_TimeCurrent = CGmtTime(k.m_TimeCurrent.GetTime() + iShift);
    for (int i = 0; i < chart.m_nodesK.GetSize(); ++i)
        chart.m_nodesK.GetNodes()[i].m_iID += iShift;
    chart.FullRepaint();
    CBenchChart fresh(1000, 600, bars, false);
    fresh.FullRepaint();
    auto marks = [](const CBenchChart& c) {
        std::vector<std::pair<int, std::wstring>> a;
        for (const CAxisDivide& d : c.m_pMain->GetXDivides())
            a.emplace_back(d.m_iPosPixel, std::wstring(d.m_DivideText1.m_StrText.GetString()));
        return a;
    };
    ASSERT_FALSE(marks(fresh).empty());
    EXPECT_EQ(marks(chart), marks(fresh));
    EXPECT_EQ(chart.m_pMain->GetAxisNodes()[0].m_iTimeId, fresh.m_pMain->GetAxisNodes()[0].m_iTimeId);
}

// A view asked for a region's axes finds the region without slots and marks of its own
// (its answer replaces them), on every pass, also when the region keeps its own between
// passes; declining, the region's own are as before.
TEST(PlotDraw, AViewAskedForTheAxesFindsTheRegionWithoutThem)
{
    struct CAskingChart : CBenchChart {
        using CBenchChart::CBenchChart;
        bool OnCalcXAxis(CChartRegion* pRegion, CDC*, CArray<CAxisNode, CAxisNode&>&,
                         CArray<CAxisDivide, CAxisDivide&>&) override
        {
            iWith += pRegion->GetAxisNodeCount() > 0 || !pRegion->GetXDivides().empty();
            ++iAsked;
            return false;
        }
        bool OnCalcYAxis(CChartRegion* pRegion, CDC*, CArray<CAxisDivide, CAxisDivide&>&) override
        {
            iWith += !pRegion->GetYDivides().empty();
            ++iAsked;
            return false;
        }
        int iAsked = 0, iWith = 0;
    };
    CAskingChart chart(800, 500, MakeBenchBars(300), false);
    chart.FullRepaint();
    const size_t nMarks = chart.m_pMain->GetXDivides().size(), nValues = chart.m_pMain->GetYDivides().size();
    chart.FullRepaint();
    chart.LastBarRepaint();
    EXPECT_GT(chart.iAsked, 6);
    EXPECT_EQ(chart.iWith, 0);
    EXPECT_GT(nMarks, 0u);
    EXPECT_EQ(chart.m_pMain->GetXDivides().size(), nMarks);
    EXPECT_EQ(chart.m_pMain->GetYDivides().size(), nValues);
    EXPECT_EQ(chart.m_pMain->GetAxisNodeCount(), 300);
}

TEST(PlotDraw, CandlesArePixelExact)
{
    // Few bars, wide candles: every pixel of the main curve area is the background, the grid
    // or one of the candle colours, never a blend.
    T_BenchBars bars = MakeBenchBars(40);
    CBenchChart chart(800, 500, bars, false);
    chart.FullRepaint();
    std::vector<uint32_t> px = Pixels(chart.DC());
    const int cx = chart.DC().GetSize().cx;
    CRect rc = chart.m_pMain->GetRectCurves();
    std::set<uint32_t> allowed;
    for (E_SysColor e : {ESCBackground, ESCChartAxisLine, ESCKLineRise, ESCKLineFall, ESCKLineKeep, ESCGuideLine2,
                         ESCGuideLine3, ESCGuideLine4})
        allowed.insert(chart.m_face.GetIoViewColor(e));
    auto bgr = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); };
    std::set<uint32_t> allowedRgb;
    for (COLORREF c : allowed)
        allowedRgb.insert(bgr(c));
    int iBad = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            iBad += allowedRgb.count(PixelAt(px, cx, x, y)) == 0;
    EXPECT_EQ(iBad, 0);

    // A falling bar's body is filled, a rising bar's body is a one-pixel frame (the
    // averages hidden, so no line crosses them).
    for (int i = 1; i < chart.m_pMain->GetCurveNum(); ++i)
        chart.m_pMain->GetCurve(i)->AddFlag(ECFHidden);
    chart.FullRepaint();
    px = Pixels(chart.DC());
    CChartCurve* pK = chart.m_pMain->GetDependentCurve();
    const uint32_t rise = bgr(chart.m_face.GetIoViewColor(ESCKLineRise));
    const uint32_t fall = bgr(chart.m_face.GetIoViewColor(ESCKLineFall));
    const uint32_t back = bgr(chart.m_face.GetIoViewColor(ESCBackground));
    int iChecked = 0;
    for (int i = 0; i < 40; ++i) {
        const CKLine& k = bars.aBars[size_t(i)];
        int yO, yC, x;
        ASSERT_TRUE(pK->PriceYToRegionY(k.m_fPriceOpen, yO));
        ASSERT_TRUE(pK->PriceYToRegionY(k.m_fPriceClose, yC));
        ASSERT_TRUE(chart.m_pMain->NodeToClientX(i, x));
        yO = chart.m_pMain->RegionYToClient(yO), yC = chart.m_pMain->RegionYToClient(yC);
        if (std::abs(yO - yC) < 4)
            continue;
        const int yMid = (yO + yC) / 2;
        if (k.m_fPriceClose > k.m_fPriceOpen) {
            EXPECT_EQ(PixelAt(px, cx, x - 2, yMid), back) << i;  // hollow
            EXPECT_EQ(PixelAt(px, cx, x, std::min(yO, yC)), rise) << i;
        } else {
            EXPECT_EQ(PixelAt(px, cx, x - 2, yMid), fall) << i;
            EXPECT_EQ(PixelAt(px, cx, x + 2, yMid), fall) << i;
        }
        ++iChecked;
    }
    EXPECT_GT(iChecked, 10);
}

TEST(PlotDraw, BenchmarkChartInBothSkins)
{
    const char* dir = std::getenv("VEXA_TEST_OUTPUT");
    std::string base = dir ? dir : "/tmp";
    const T_BenchBars bars = MakeBenchBars(2000);
    for (bool bWhite : {false, true}) {
        CBenchChart chart(1600, 900, bars, bWhite);
        chart.FullRepaint();
        for (CChartRegion* p : {chart.m_pMain.get(), chart.m_pVol.get(), chart.m_pMacd.get()})
            p->ActiveCross(true);
        chart.m_pMain->SetCrossPoint(CPoint(1100, 300));
        chart.m_pMain->ReDrawAll(&chart.DC());
        std::string path = base + (bWhite ? "/plotcore_chart_white.png" : "/plotcore_chart_black.png");
        std::wstring wpath(path.begin(), path.end());
        EXPECT_TRUE(chart.SavePng(wpath));
        // The background of each skin fills the region corners.
        std::vector<uint32_t> px = Pixels(chart.DC());
        CRect rc = chart.m_pMain->GetRectCurves();
        COLORREF back = chart.m_face.GetIoViewColor(ESCBackground);
        EXPECT_EQ(PixelAt(px, 1600, rc.left + 1, rc.top + 1),
                  uint32_t(GetRValue(back)) << 16 | uint32_t(GetGValue(back)) << 8 | GetBValue(back));
    }
}

} // namespace

// A view that draws its own grid and axis texts: axis regions call its notifications like
// the others, and the regions leave their own grid and labels out.
TEST(PlotDraw, AViewThatDrawsItsAxesGetsTheirNotificationsAndNoLabels)
{
    CBenchChart chart(800, 500, MakeBenchBars(200), false);
    CCountNotify notify;
    chart.m_pRightY->AddDrawNotify(&notify, 1);
    chart.m_pXAxis->AddDrawNotify(&notify, 2);
    chart.FullRepaint();
    EXPECT_EQ(notify.m_aCount[1], 1);
    EXPECT_EQ(notify.m_aCount[2], 1);
    ASSERT_FALSE(chart.m_pMain->GetYDivides().empty());

    // Only the background is left where the labels and the grid were.
    auto plain = [&](CChartRegion* p, const CRect& rc) {
        const std::vector<uint32_t> px = Pixels(chart.DC());
        const uint32_t back = p->GetBackColor() & 0xFFFFFF;
        const uint32_t clrBack = (back & 0xFF) << 16 | (back & 0xFF00) | (back >> 16);
        int iOther = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                iOther += PixelAt(px, 800, x, y) != clrBack;
        return iOther;
    };
    CRect rcAxis = chart.m_pRightY->GetRectView();
    rcAxis.left += 1;  // the axis rule stays
    EXPECT_GT(plain(chart.m_pRightY.get(), rcAxis), 0);
    for (CChartRegion* p : {chart.m_pRightY.get(), chart.m_pMain.get()})
        p->SetViewDrawsAxes(true);
    chart.m_pMain->RemoveYDependentRegion(chart.m_pLeftY.get());
    for (int i = chart.m_pMain->GetCurveNum() - 1; i >= 0; --i)
        chart.m_pMain->GetCurve(i)->AddFlag(ECFHidden);
    chart.FullRepaint();
    EXPECT_EQ(plain(chart.m_pRightY.get(), rcAxis), 0);
    CRect rcCurves = chart.m_pMain->GetRectCurves();
    rcCurves.DeflateRect(1, 1);  // inside the frame
    EXPECT_EQ(plain(chart.m_pMain.get(), rcCurves), 0);
}

// Price bars without a title of their own are titled by their nodes' name and rights word.
TEST(PlotDraw, PriceBarsTakeTheirTitleFromTheirNodes)
{
    CBenchChart chart(800, 500, MakeBenchBars(100), false);
    chart.m_pMain->SetTitle(L"");
    for (int i = 1; i < chart.m_pMain->GetCurveNum(); ++i)
        chart.m_pMain->GetCurve(i)->AddFlag(ECFHidden), chart.m_pMain->GetCurve(i)->SetTitle(L"");
    CRect rcBand = chart.m_pMain->GetRectView();
    rcBand.bottom = chart.m_pMain->GetRectCurves().top;
    rcBand.DeflateRect(2, 1);
    auto inked = [&] {
        chart.FullRepaint();
        const std::vector<uint32_t> px = Pixels(chart.DC());
        int n = 0;
        for (int y = rcBand.top; y < rcBand.bottom; ++y)
            for (int x = rcBand.left; x < rcBand.right; ++x)
                n += PixelAt(px, 800, x, y) != PixelAt(px, 800, rcBand.left, rcBand.top);
        return n;
    };
    const int iNone = inked();
    chart.m_nodesK.SetName(L"示例股份  600000 日线 ");
    const int iName = inked();
    chart.m_nodesK.SetWeightName(L" (前复权) ");
    const int iBoth = inked();
    EXPECT_EQ(iNone, 0);
    EXPECT_GT(iName, 0);
    EXPECT_GT(iBoth, iName);
}

namespace {

// A chart whose view may answer the value behind a curve title.
class CPostfixChart : public CBenchChart {
public:
    using CBenchChart::CBenchChart;
    bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bUseLast, CString& StrPostfix) override
    {
        if (!m_bAnswer)
            return false;
        m_bLastAsked = bUseLast;
        StrPostfix = m_StrAnswer;
        return true;
    }
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override
    {
        m_aValues.push_back(fValue);
        return CBenchChart::OnFloat2String(fValue, bZeroAsHyphen, bAddPercent);
    }
    bool m_bAnswer = false, m_bLastAsked = false;
    CString m_StrAnswer;
    std::vector<float> m_aValues;  // the numbers the title band asked for
};

}  // namespace

// The value behind a title: the view's answer first; else, on the newest node, the text the
// indicator made of it (its units); else the view's number text of the node.
TEST(PlotDraw, TheValueBehindACurveTitle)
{
    CPostfixChart chart(800, 500, MakeBenchBars(100), false);
    CRect rcBand = chart.m_pVol->GetRectView();
    rcBand.bottom = chart.m_pVol->GetRectCurves().top;
    rcBand.DeflateRect(2, 1);
    auto inked = [&] {
        chart.FullRepaint();
        const std::vector<uint32_t> px = Pixels(chart.DC());
        int iRight = 0;
        for (int y = rcBand.top; y < rcBand.bottom; ++y)
            for (int x = rcBand.left; x < rcBand.right; ++x)
                if (PixelAt(px, 800, x, y) != PixelAt(px, 800, rcBand.left, rcBand.top))
                    iRight = std::max(iRight, x);
        return iRight;  // where the title band's text ends
    };
    const int iNumber = inked();
    chart.m_nodesVol.SetNamePostfix(L":1234.56万万万万万万万万万万");
    const int iOwn = inked();
    chart.m_bAnswer = true;
    chart.m_StrAnswer = L"";
    const int iView = inked();
    EXPECT_GT(iNumber, 0);
    EXPECT_GT(iOwn, iNumber) << "the newest node shows the indicator's own text";
    EXPECT_LT(iView, iNumber) << "the view's answer wins";
    EXPECT_TRUE(chart.m_bLastAsked) << "no cross: the newest value is asked for";
}

// An average-price line (the intraday chart's 均线) is valued by the average it draws.
TEST(PlotDraw, AnAverageLineTitleShowsTheAverage)
{
    CPostfixChart chart(800, 500, MakeBenchBars(100), false);
    const int iLast = chart.m_nodesK.GetSize() - 1;
    CNodeData node;
    ASSERT_TRUE(chart.m_nodesK.GetAt(iLast, node));
    node.m_fAvg = node.m_fClose + 1.25f;
    ASSERT_TRUE(chart.m_nodesK.SetAt(iLast, node));
    CChartCurve* pAvg = chart.m_pMain->CreateCurve(0);
    pAvg->SetTitle(L"均线");
    pAvg->AttatchDrawer(new CChartDrawer(&chart.m_face, ECDSAvgLine));
    pAvg->AttatchNodes(&chart.m_nodesK);
    chart.FullRepaint();
    const auto& v = chart.m_aValues;
    EXPECT_NE(std::find(v.begin(), v.end(), node.m_fAvg), v.end()) << "the average is the title's value";
    EXPECT_EQ(std::find(v.begin(), v.end(), node.m_fClose), v.end()) << "no curve of this chart is valued by the close";
}

namespace {

// The cross drawn straight onto a device context over the picture: its vertical line through
// this region alone, or through every region of the time axis; its horizontal line only where
// the y lies in this region's curves. Without a view window there is no overlay to draw on.
TEST(PlotDraw, TheOverlayCrossCrossesTheRegionsOfItsTimeAxis)
{
    CBenchChart chart(800, 500, MakeBenchBars(300), false);
    chart.FullRepaint();
    EXPECT_EQ(chart.m_pMain->BeginOverlay(0), nullptr) << "no view window";
    chart.m_pMain->EndOverlay();
    chart.m_pMain->SetCrossColor(RGB(250, 250, 0));
    const CRect rcMain = chart.m_pMain->GetRectCurves(), rcVol = chart.m_pVol->GetRectCurves();
    const int x = (rcMain.left + rcMain.right) / 2, yIn = rcMain.top + 20;
    struct {
        int iFlags;
        int y;
        bool bVolLine, bHorizontal;
    } aCases[] = {
        {CChartRegion::kCrossAllRegions, 0, true, false},
        {0, 0, false, false},
        {0, yIn, false, true},
    };
    for (const auto& c : aCases) {
        CMemDCEx dc;
        ASSERT_TRUE(dc.Create(800, 500));
        dc.FillSolidRect(0, 0, 800, 500, RGB(0, 0, 0));
        chart.m_pMain->DrawCross(&dc, x, c.y, c.iFlags);
        const COLORREF clrCross = RGB(250, 250, 0);
        EXPECT_EQ(dc.GetPixel(x, rcMain.top + 1), clrCross) << c.iFlags;
        EXPECT_EQ(dc.GetPixel(x, rcMain.bottom - 1), clrCross) << c.iFlags;
        EXPECT_EQ(dc.GetPixel(x, (rcVol.top + rcVol.bottom) / 2) == clrCross, c.bVolLine) << c.iFlags;
        EXPECT_EQ(dc.GetPixel(rcMain.left + 3, yIn) == clrCross, c.bHorizontal) << c.y;
        EXPECT_EQ(dc.GetPixel(x, rcMain.top - 2), RGB(0, 0, 0)) << "nothing above the curves";
    }
}

}  // namespace
