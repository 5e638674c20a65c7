// Indicator output as formula_index gives it: its lines become nodes and drawers, invalid
// points are never drawn, bands take both colours, texts per bar, every icon, formula
// K-lines and coloured price bars, and a picture of every style in both skins.
#include "plotcore/PlotCore.h"
#include "bench_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace indicalc;

namespace {

const COLORREF kBack = RGB(0, 0, 0);

// The returned pointer owns the result array; a null one means the formula gave no output, which
// is why each caller asserts it before touching index. An output line's pPoint is a bare pointer,
// so the result is kept alive for as long as its lines are read.
std::unique_ptr<T_IndexOutArray> RunFormula(const wchar_t* text, const std::vector<CKLine>& bars)
{
    CFormularContent f;
    f.InitNew();
    f.formular = text;
    return std::unique_ptr<T_IndexOutArray>(formula_index(&f, bars.data(), int(bars.size())));
}

// A region 300 x 160 at (0, 0) of a 300 x 160 picture; curves added from output lines.
struct Panel {
    // Declared ahead of region because region is given its address: members are built in this
    // order and destroyed in reverse, so param outlives the region that points to it.
    CChartRegionViewParam param;
    // Each sequence lives on the heap, so the address handed to AttatchNodes stays the same when
    // this vector grows. Standing before region, the sequences are also destroyed after it and its
    // curves.
    std::vector<std::unique_ptr<CNodeSequence>> aNodes;
    CChartRegion region;
    CMemDCEx dc;
    // With bOwnDC false no picture is created and the caller draws the region into its own DC;
    // Draw and CountNear work on dc and are then of no use. The picture runs from (0, 0) to rc's
    // right and bottom, so client coordinates are also pixel coordinates in it.
    explicit Panel(const CRect& rc = CRect(0, 0, 300, 160), bool bOwnDC = true) : region(&param, nullptr, L"p", 0)
    {
        if (bOwnDC)
            dc.Create(rc.right, rc.bottom);
        region.SetRectView(rc);
        region.SetBackColor(kBack);
        // Border and grid get a colour that is neither the background nor a colour under test, so
        // pixel checks can tell the frame from drawn content.
        region.SetBorderColor(RGB(9, 9, 9));
        region.SetGridColor(RGB(9, 9, 9));
    }
    // Call this before AddLine. The price curve always carries ECFDependent, and AddLine sets that
    // flag only while the region has no curve, so this order leaves exactly one dependent curve.
    CChartCurve* AddPrice(const std::vector<CKLine>& bars, IIoViewBase* pFace = nullptr)
    {
        auto* s = new CNodeSequence;
        aNodes.emplace_back(s);
        for (const CKLine& k : bars) {
            CNodeData d;
            KLine2NodeData(k, d);
            s->Add(d);
        }
        CChartCurve* c = region.CreateCurve(ECFDependent | ECFKLine);
        c->AttatchNodes(s);
        c->AttatchDrawer(new CChartDrawer(pFace, ECDSHollowCandle));
        return c;
    }
    // Nodes and drawer are both built for the range 0 to iPointNum, so entry k of one and entry k
    // of the other belong to the same bar. Changing one range without the other would shift
    // per-bar data such as texts.
    CChartCurve* AddLine(const T_IndexOut& line, IIoViewBase* pFace = nullptr, uint32_t uiFlag = 0)
    {
        auto* s = new CNodeSequence;
        aNodes.emplace_back(s);
        IndexOutToNodes(line, 0, line.iPointNum, nullptr, *s);
        // The count is read before the new curve exists, so the first line added to an empty panel
        // becomes the dependent curve and later ones do not. In the band test below, the band gets
        // the flag and the line over it goes without.
        CChartCurve* c = region.CreateCurve(uiFlag | (region.GetCurveNum() == 0 ? uint32_t(ECFDependent) : 0u));
        c->AttatchNodes(s);
        c->AttatchDrawer(NewIndexDrawer(pFace, line, 0, line.iPointNum));
        c->SetTitle(CString(line.StrName));
        return c;
    }
    // Called before X, Y and CountNear are asked for anything, and called again after nothing
    // else: a curve added later is missing from the picture until the next Draw.
    void Draw()
    {
        region.SetDrawFlag(ERDFAll);
        region.ReDrawAll(&dc);
    }
    int X(int i)
    {
        int x = 0;
        region.NodeToClientX(i, x);
        return x;
    }
    // Goes through the scale of the curve passed in, then from region to client coordinates. With
    // several curves in the panel, pass the one whose values f belongs to.
    int Y(CChartCurve* c, float f)
    {
        int y = 0;
        c->PriceYToRegionY(f, y);
        return region.RegionYToClient(y);
    }
    // Pixels of a colour in the column band [x - r, x + r] of the curve area.
    int CountNear(int x, int r, COLORREF clr)
    {
        // Rows come from the curve area, with bottom excluded as in any CRect. A radius of 0 reads
        // the single column x, and 2 reads five columns.
        CRect rc = region.GetRectCurves();
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int xx = x - r; xx <= x + r; ++xx)
                n += dc.GetPixel(xx, y) == clr;
        return n;
    }
};

// Only the address of v's data is stored, so the vector must outlive the returned line and must
// not be resized meanwhile; the non-const reference keeps temporaries out. A clr of -1 means the
// line has no colour of its own.
T_IndexOut Line(std::vector<float>& v, int iType, long clr = -1)
{
    T_IndexOut o;
    o.pPoint = v.data();
    o.iPointNum = int(v.size());
    o.iType = iType;
    o.clrLine = clr;
    return o;
}

// Follows one average from formula text to pixels: the value range is checked first, then the
// empty columns on the left, then one exact point on the line.
TEST(PlotIndexStyles, FormulaOutputFeedsTheChartAndInvalidPointsAreNotDrawn)
{
    const T_BenchBars bars = MakeBenchBars(30);
    auto out = RunFormula(L"M:MA(C,5),COLORRED;", bars.aBars);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->iIndexNum, 1);
    const T_IndexOut& line = out->index[0];
    // MA(C,5) needs five closes, so index 4 is its first value and index 3 the last invalid one.
    // The loops below start at 4 for the same reason.
    ASSERT_FALSE(IsIndexValueValid(line.pPoint[3]));  // the warm-up bars
    Panel p;
    CChartCurve* c = p.AddLine(line);
    p.Draw();
    // The range is the valid averages' only (an invalid mark taken as a value would blow it up).
    float lo = 1e9f, hi = -1e9f;
    for (int i = 4; i < 30; ++i)
        lo = std::min(lo, line.pPoint[i]), hi = std::max(hi, line.pPoint[i]);
    float fMin = 0, fMax = 0;
    ASSERT_TRUE(c->CalcY(fMin, fMax));
    EXPECT_FLOAT_EQ(fMin, lo);
    EXPECT_FLOAT_EQ(fMax, hi);
    EXPECT_EQ(CString(line.StrName), L"M");
    const COLORREF red = RGB(255, 0, 0);
    // With 30 bars over 300 pixels a bar is about 10 wide, so two pixels around the centres of
    // bars 0 to 2 stay clear of a line that starts at the centre of bar 4.
    for (int i = 0; i < 3; ++i)  // nothing left of the first valid point
        EXPECT_EQ(p.CountNear(p.X(i), 2, red), 0) << i;
    EXPECT_GT(p.CountNear(p.X(10), 0, red), 0);
    // Stricter than the count above: the red pixel has to sit at the height of bar 10's own
    // average, not just somewhere in its column.
    EXPECT_EQ(p.dc.GetPixel(p.X(10), p.Y(c, line.pPoint[10])), red);
}

TEST(PlotIndexStyles, BandTakesTheColourOfTheUpperValue)
{
    // The first value is on top at bars 0 and 1 (10 over 2) and the second at bars 2 and 3, so one
    // band shows both colours and a crossing.
    std::vector<float> v1 = {10, 10, 2, 2}, v2 = {2, 2, 10, 10};
    // Colours travel as floats. An RGB value needs at most 24 bits, which a float holds exactly,
    // so the comparison with the original colour below can be exact.
    std::vector<float> c1(4, float(RGB(250, 0, 0))), c2(4, float(RGB(0, 0, 250)));
    T_IndexOut band = Line(v1, EIDSDrawBand);
    // The order matters: the second value comes first, then the colour that applies where the
    // first value is higher, then the colour that applies where the second one is.
    band.pPointExt1 = v2.data(), band.pPointExt2 = c1.data(), band.pPointExt3 = c2.data();
    Panel p;
    CChartCurve* c = p.AddLine(band);
    T_IndexOut upper = Line(v1, EIDSLine, long(RGB(0, 250, 0)));  // a line after the band stays on top
    p.AddLine(upper);
    p.Draw();
    EXPECT_EQ(p.dc.GetPixel(p.X(0), p.Y(c, 10)), RGB(0, 250, 0));
    EXPECT_EQ(p.dc.GetPixel(p.X(3), p.Y(c, 2)), RGB(0, 250, 0));
    // 6 is half-way between 2 and 10, so this row runs through the middle of the band at every
    // bar.
    const int yMid = p.Y(c, 6);
    EXPECT_EQ(p.dc.GetPixel(p.X(0), yMid), RGB(250, 0, 0));
    // About 5 of 75 pixels past bar 1 the upper edge has only dropped from 10 to roughly 9.5, so a
    // point 10 pixels above the middle is still inside the band.
    EXPECT_EQ(p.dc.GetPixel(p.X(1) + 5, yMid - 10), RGB(250, 0, 0));  // between the bars too
    EXPECT_EQ(p.dc.GetPixel(p.X(3), yMid), RGB(0, 0, 250));
    EXPECT_EQ(p.dc.GetPixel(p.X(0), p.Y(c, 10) - 1), kBack);  // nothing outside the band
    // The lines cross half-way between bars 1 and 2: both colours meet there.
    const int xCross = (p.X(1) + p.X(2)) / 2;
    // Both edges reach 6 at the crossing and the band has no height there, so the colours are read
    // six pixels to either side, where it has opened again.
    EXPECT_EQ(p.dc.GetPixel(xCross - 6, yMid), RGB(250, 0, 0));
    EXPECT_EQ(p.dc.GetPixel(xCross + 6, yMid), RGB(0, 0, 250));
}

// The list has entries for bars 0 to 3 and none for bar 4, and the entry of bar 3 is empty; both
// gaps have to fall back to the common text.
TEST(PlotIndexStyles, TextsPerBar)
{
    std::vector<float> v = {5, 6, KInvalidNodeValue, 8, 7};
    T_IndexOut t = Line(v, EIDSDrawText, long(RGB(200, 200, 0)));
    t.StrExtraData = L"共";
    t.aStrExtraData.Add(L"甲");
    t.aStrExtraData.Add(L"乙");
    t.aStrExtraData.Add(L"丙");
    t.aStrExtraData.Add(L"");
    // The drawer starts at bar 1 while the list starts at bar 0, so node 0 must read entry 1. No
    // curve takes this drawer, hence the unique_ptr.
    std::unique_ptr<CIndexDrawer> d(NewIndexDrawer(nullptr, t, 1, 5));  // nodes of bars 1..4
    EXPECT_EQ(d->GetNodeText(0), L"乙");
    EXPECT_EQ(d->GetNodeText(1), L"丙");
    EXPECT_EQ(d->GetNodeText(2), L"共");  // an empty entry: the common text
    EXPECT_EQ(d->GetNodeText(3), L"共");  // past the list
    // Drawn above each valid point, nothing at the invalid one.
    Panel p;
    CChartCurve* c = p.AddLine(t);
    p.Draw();
    // Looks at the 14 rows above the point, 8 columns to each side, and counts whatever is neither
    // background nor frame. Glyph edges are smoothed, so the text colour itself is not a
    // dependable thing to count.
    auto drawnAbove = [&](int i, float f) {
        int n = 0, y = p.Y(c, f);
        for (int yy = y - 14; yy < y; ++yy)
            for (int x = p.X(i) - 8; x <= p.X(i) + 8; ++x)
                n += p.dc.GetPixel(x, yy) != kBack && p.dc.GetPixel(x, yy) != RGB(9, 9, 9);
        return n;
    };
    EXPECT_GT(drawnAbove(0, 5), 0);
    EXPECT_GT(drawnAbove(3, 8), 0);
    // Bar 2 has no value to look above, so 6.5 is used: it lies between its neighbours' 6 and 8
    // and therefore inside the drawn range.
    EXPECT_EQ(drawnAbove(2, 6.5f), 0);
}

TEST(PlotIndexStyles, EveryIconHasItsOwnShape)
{
    const COLORREF rise = RGB(255, 0, 0), fall = RGB(0, 255, 0);
    std::set<std::vector<COLORREF>> shapes;
    // The loop takes in 0 and EIICount on purpose, the numbers just outside the valid ones, for
    // which DrawIcon must return false.
    for (int iIcon = 0; iIcon <= EIICount; ++iIcon) {
        CMemDCEx dc;
        dc.Create(40, 40);
        dc.FillSolidRect(0, 0, 40, 40, kBack);
        bool bKnown = CIndexDrawer::DrawIcon(dc, iIcon, 20, 20, rise, fall);
        EXPECT_EQ(bKnown, iIcon >= 1 && iIcon < EIICount) << iIcon;
        if (!bKnown)
            continue;
        // The complete 40 x 40 picture serves as the key in the set, so two icons differing in a
        // single pixel count as different, and a repeated picture makes insert report false.
        std::vector<COLORREF> px;
        int iRise = 0, iFall = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                COLORREF c = dc.GetPixel(x, y);
                px.push_back(c);
                iRise += c == rise, iFall += c == fall;
            }
        EXPECT_TRUE(shapes.insert(px).second) << iIcon;  // no two alike
        // Only these four may use the rise colour and only the next four the fall colour. As the
        // counts are compared with both flags, a buy icon with a fall pixel fails, and so does a
        // neutral icon showing either colour.
        const bool bBuy = iIcon == EIIUpArrow || iIcon == EIIUpTriangle || iIcon == EIIRiseDot || iIcon == EIIBuyLabel;
        const bool bSell = iIcon == EIIDownArrow || iIcon == EIIDownTriangle || iIcon == EIIFallDot || iIcon == EIISellLabel;
        EXPECT_EQ(iRise > 0, bBuy) << iIcon;
        EXPECT_EQ(iFall > 0, bSell) << iIcon;
    }
}

// Compares each bar's pixel with the condition worked out again from the bar itself, so a missing
// arrow and a surplus one both fail.
TEST(PlotIndexStyles, BuyAndSellCaseDrawTheirArrowsWhereTheConditionHolds)
{
    const T_BenchBars bars = MakeBenchBars(12);
    auto out = RunFormula(L"B:C>O,BUYCASE; S:C<O,SELLCASE;", bars.aBars);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->iIndexNum, 2);
    for (int k = 0; k < 2; ++k) {
        // A panel for each output gives each its own scale, and neither one's arrows can be
        // mistaken for the other's.
        Panel p;
        CChartCurve* c = p.AddLine(out->index[k]);
        p.Draw();
        const COLORREF clr = k == 0 ? RGB(255, 61, 61) : RGB(0, 230, 230);  // the default rise / fall colours
        // A condition that holds yields 1, so every expected arrow is attached at the height of
        // value 1, whatever the bar's price.
        const int y = p.Y(c, 1);
        for (int i = 0; i < 12; ++i) {
            const CKLine& b = bars.aBars[size_t(i)];
            // Both comparisons are strict, as in the formulas: a bar that closes at its open gets
            // neither arrow.
            const bool bHolds = k == 0 ? b.m_fPriceClose > b.m_fPriceOpen : b.m_fPriceClose < b.m_fPriceOpen;
            // The arrow's shaft below (buy) or above (sell) the point.
            EXPECT_EQ(p.dc.GetPixel(p.X(i), k == 0 ? y + 7 : y - 7) == clr, bHolds) << k << ' ' << i;
        }
    }
}

TEST(PlotIndexStyles, FormulaKLinesAndColouredPriceBars)
{
    const T_BenchBars bars = MakeBenchBars(8);
    // DRAWKLINE2 style 3: American bars, no body.
    auto out = RunFormula(L"DRAWKLINE2(H,O,L,C,3),COLORWHITE; DRAWKLINE2(H,O,L,C,2),COLORWHITE;", bars.aBars);
    ASSERT_TRUE(out);
    for (int k = 0; k < 2; ++k) {
        Panel p;
        CChartCurve* c = p.AddLine(out->index[k]);
        p.Draw();
        // The tallest body leaves the most room between open and close, so the middle of it is
        // clear of an American bar's ticks at the two ends. On a tie the earlier bar stays.
        int j = 0;  // the bar with the tallest body
        for (int i = 1; i < 8; ++i)
            if (std::fabs(bars.aBars[size_t(i)].m_fPriceClose - bars.aBars[size_t(i)].m_fPriceOpen) >
                std::fabs(bars.aBars[size_t(j)].m_fPriceClose - bars.aBars[size_t(j)].m_fPriceOpen))
                j = i;
        const CKLine& b = bars.aBars[size_t(j)];
        const int yMid = p.Y(c, (b.m_fPriceOpen + b.m_fPriceClose) / 2);
        const int xBody = p.X(j) + 4;  // right of the stem, inside a candle's body
        // The high lies on the stem in both styles, which proves the bar was drawn before the next
        // check looks for a body that may rightly be absent.
        EXPECT_EQ(p.dc.GetPixel(p.X(j), p.Y(c, b.m_fPriceHigh)), RGB(255, 255, 255)) << k;
        EXPECT_EQ(p.dc.GetPixel(xBody, yMid) == RGB(255, 255, 255), k == 1) << k;  // solid body only
    }
    // DRAWKLINECOLOR paints the region's price bars in its value where the condition holds.
    auto col = RunFormula(L"DRAWKLINECOLOR(C>O,RGB(255,0,255));", bars.aBars);
    ASSERT_TRUE(col);
    Panel p;
    // The price bars go in first and become the dependent curve; the colour line then joins as a
    // plain curve and only changes how they are painted.
    CChartCurve* price = p.AddPrice(bars.aBars);
    p.AddLine(col->index[0]);
    p.Draw();
    for (int i = 0; i < 8; ++i) {
        const CKLine& b = bars.aBars[size_t(i)];
        const bool bRise = b.m_fPriceClose > b.m_fPriceOpen;
        // Read at the high, on the wick, so the result does not depend on whether the body is
        // filled. Bars with close equal to open do not meet C>O and must keep their usual colour.
        EXPECT_EQ(p.dc.GetPixel(p.X(i), p.Y(price, b.m_fPriceHigh)) == RGB(255, 0, 255), bRise) << i;
    }
}

// Every style of the formula language in one picture per skin (output/plotcore_index_*.png).
// DRAWLINE's EXPAND: 0 the segment alone, 1 carried on to the right, 10 to the left, 11 both.
TEST(PlotIndexStyles, DrawLineExpandCarriesTheSegmentOnToTheEdges)
{
    const float X = KInvalidNodeValue;
    struct Case {
        int iExpand;
        bool bLeft, bRight;
    } kCases[] = {{0, false, false}, {1, false, true}, {10, true, false}, {11, true, true}};
    for (const Case& k : kCases) {
        // A range line (single points at bars 0 and 9) so that the extension stays in view.
        std::vector<float> vRange = {0, X, X, X, X, X, X, X, X, 12};
        // The segment climbs 1 per bar from 4 at bar 3 to 7 at bar 6. Carried on, it passes 2 at
        // bar 1 and 9 at bar 8, the two points tested below, and 1 and 10 at bars 0 and 9, all
        // within the 0 to 12 of the range line.
        std::vector<float> v = {X, X, X, 4, 5, 6, 7, X, X, X};
        // The setting is passed as an array like any other argument of the formula, here with the
        // same value for every bar.
        std::vector<float> vExpand(v.size(), float(k.iExpand));
        Panel p;
        CChartCurve* c = p.AddLine(Line(vRange, EIDSLine, long(RGB(0, 250, 0))));
        T_IndexOut seg = Line(v, EIDSDrawLine, long(RGB(250, 0, 250)));
        seg.pPointExt1 = vExpand.data();
        p.AddLine(seg);
        p.Draw();
        const COLORREF mag = RGB(250, 0, 250);
        auto near = [&](int i, float f) {  // the line's pixel in the bar's column, +-1 for rounding
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                n += p.dc.GetPixel(p.X(i), p.Y(c, f) + dy) == mag;
            return n > 0;
        };
        EXPECT_TRUE(near(4, 5)) << k.iExpand;  // the segment itself
        EXPECT_EQ(near(1, 2), k.bLeft) << k.iExpand;
        EXPECT_EQ(near(8, 9), k.bRight) << k.iExpand;
        // These columns lie two pixels beyond the centres of the outermost bars, so an extension
        // that stopped at the first or last node would fail. Any height will do, as only the reach
        // is in question.
        EXPECT_EQ(p.CountNear(p.X(0) - 2, 0, mag) > 0, k.bLeft) << k.iExpand;  // up to the edge
        EXPECT_EQ(p.CountNear(p.X(9) + 2, 0, mag) > 0, k.bRight) << k.iExpand;
        if (k.iExpand == 11) {  // a picture to look at
            const char* dir = std::getenv("VEXA_TEST_OUTPUT");
            std::string path = std::string(dir ? dir : "/tmp") + "/plotcore_drawline_expand.png";
            EXPECT_TRUE(platform::gdi::SaveBitmapFile(p.dc.GetBitmap(), std::wstring(path.begin(), path.end()).c_str()));
        }
    }
}

// Mostly makes pictures for the eye. What it checks by itself is that every formula gives output,
// that each panel ran a curve pass and that both files were saved.
TEST(PlotIndexStyles, EveryStyleInBothSkins)
{
    const char* dir = std::getenv("VEXA_TEST_OUTPUT");
    const std::string base = dir ? dir : "/tmp";
    // The longest average used below spans 30 bars, so with 60 bars it still has 31 points to
    // show.
    const T_BenchBars bars = MakeBenchBars(60, 11);
    // The position in this list is also the place in the picture, and the drawing loop refers to
    // the last entry by its index 11. Inserting a panel before it means changing that index too.
    const wchar_t* kPanels[] = {
        L"DRAWKLINE(H,O,L,C); M5:MA(C,5),COLORYELLOW; M20:MA(C,20),COLORMAGENTA,LINETHICK2;",
        L"DIF:EMA(C,12)-EMA(C,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA),COLORSTICK;",
        L"VL:VOL,VOLSTICK; MV:MA(VOL,5);",
        L"A:C-MA(C,10),STICK; B:(C-MA(C,10))/2,LINESTICK,COLORYELLOW;",
        L"A:MA(C,3),CROSSDOT; B:MA(C,8),CIRCLEDOT; D:MA(C,12),POINTDOT; E:MA(C,20),DOTLINE; F:MA(C,30),DASHLINE;",
        L"STICKLINE(C>=O,O,C,8,1),COLORRED; STICKLINE(C<O,O,C,8,0),COLORGREEN; STICKLINE(1,H,L,0,0),COLORGRAY;",
        L"M:MA(C,5),NOTITLE; DRAWTEXT(CROSS(MA(C,3),MA(C,10)),L*0.99,'金叉'); DRAWTEXT(CROSS(MA(C,10),MA(C,3)),H*1.01,'死叉');",
        L"M:MA(C,5); DRAWICON(1,M,MOD(BARSCOUNT(C)-1,10)+1);",
        L"DRAWBAND(MA(C,5),COLORRED,MA(C,20),COLORGREEN); A:MA(C,5); B:MA(C,20);",
        L"C1:C; POLYLINE(HHV(H,10)=H,H),COLORYELLOW; DRAWLINE(LLV(L,10)=L,L,HHV(H,10)=H,H,0),COLORMAGENTA;",
        L"DRAWKLINE2(H,O,L,C,3); DRAWTEXT_FIX(1,0.02,0.05,0,'美国线');",
        L"DRAWKLINECOLOR(C>MA(C,10),RGB(255,0,255)); M:MA(C,10),NODRAW;",
    };
    const int iCols = 3, iW = 400, iH = 200;
    // Rounds up: 12 panels give (12 + 2) / 3 = 4 rows, and a thirteenth would give 5.
    const int iRows = int(std::size(kPanels) + iCols - 1) / iCols;
    for (bool bWhite : {false, true}) {
        CBenchFace face(bWhite);
        CMemDCEx dc;
        dc.Create(iCols * iW, iRows * iH);
        dc.FillSolidRect(0, 0, iCols * iW, iRows * iH, face.GetIoViewColor(ESCBackground));
        // Declared outside the panel loop, so each formula's arrays outlive the panel that draws
        // from them.
        std::vector<std::unique_ptr<T_IndexOutArray>> outs;
        for (size_t k = 0; k < std::size(kPanels); ++k) {
            // Panels fill the picture row by row. For k = 4 the column is 1 and the row 1, which
            // gives the rectangle from (400, 200) to (800, 400).
            const CRect rc(int(k % iCols) * iW, int(k / iCols) * iH, int(k % iCols + 1) * iW, int(k / iCols + 1) * iH);
            Panel p(rc, false);
            // Face and colours come after the constructor, replacing the fixed test colours it has
            // set.
            p.region.SetFace(&face);
            p.region.SetBackColor(face.GetIoViewColor(ESCBackground));
            p.region.SetBorderColor(face.GetIoViewColor(ESCChartAxisLine));
            p.region.SetGridColor(face.GetIoViewColor(ESCChartAxisLine));
            p.region.SetTitleColor(face.GetIoViewColor(ESCText));
            p.region.SetTopSkip(18);
            p.region.AddFlag(ECRFShowBorder);
            if (k == 11)  // coloured K-lines need price bars under them
                p.AddPrice(bars.aBars, &face)->SetTitle(L"K");
            outs.push_back(RunFormula(kPanels[k], bars.aBars));
            ASSERT_TRUE(outs.back()) << k;
            for (int l = 0; l < outs.back()->iIndexNum; ++l)
                p.AddLine(outs.back()->index[l], &face);
            // Draw is not used here because it would paint into the panel's own dc, which was
            // never created; all panels share the large one.
            p.region.SetDrawFlag(ERDFAll);
            p.region.ReDrawAll(&dc);
            EXPECT_GT(p.region.m_iCurvePasses, 0);
        }
        std::string path = base + (bWhite ? "/plotcore_index_white.png" : "/plotcore_index_black.png");
        std::wstring wpath(path.begin(), path.end());
        EXPECT_TRUE(platform::gdi::SaveBitmapFile(dc.GetBitmap(), wpath.c_str()));
    }
}

} // namespace
