// What plotcore reports to the chart and asks of it: a curve carried to another region, the
// time axis dragged by bars, the cross's time on the time axis, the grid bits, the tip
// window over the view, and the region-data interface's defaults.
#include "plotcore/PlotCore.h"
#include "ctrlpack/XTipWnd.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pt = platform::test;

namespace {

class CRecordParam : public CChartRegionViewParam {
public:
    using CChartRegionViewParam::CChartRegionViewParam;
    void OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest) override
    {
        ++m_iDrops;
        m_pDropSrc = pSrc, m_pDropCurve = pCurve, m_pDropDest = pDest;
    }
    CString OnTime2String(int64_t iTime) override
    {
        m_iTimeAsked = iTime;
        return L"T" + CString(std::to_wstring(iTime).c_str());
    }
    bool GetTips(CPoint pt, CString& StrText, CString& StrTitle) override
    {
        StrText.Format(L"收: %d", pt.x);
        StrTitle = L"MA5";
        return pt.x < 100;
    }
    // With slots set: the 10 nodes take 30 pixels each from the left, a blank space after them.
    bool OnCalcXAxis(CChartRegion* pRegion, CDC*, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>&) override
    {
        if (!m_bBlankRight)
            return false;
        for (int i = 0; i < 10; ++i) {
            CAxisNode a;
            a.m_iStartPixel = pRegion->GetRectCurves().left + i * 30;
            a.m_iEndPixel = a.m_iStartPixel + 30;
            a.m_iCenterPixel = a.m_iStartPixel + 14;
            a.m_fPixelWidthPerUnit = 30;
            aNodes.Add(a);
        }
        return true;
    }
    bool m_bBlankRight = false;
    int m_iDrops = 0;
    CChartRegion *m_pDropSrc = nullptr, *m_pDropDest = nullptr;
    CChartCurve* m_pDropCurve = nullptr;
    int64_t m_iTimeAsked = -1;
};

class CRecordData : public IChartRegionData {
public:
    void DragMoveKLine(int iOffset) override
    {
        m_iDragged += iOffset, ++m_iDragCalls;
        m_aModes.push_back(IsDragAxisKlineSpace() ? 1 : IsDragAxisKiline() ? 2 : 0);
        if (iOffset < 0 && m_iDragged < m_iEdgeAt)  // newer than the newest bar: refused
            m_iDragged -= iOffset, m_bEdge = true;
    }
    void GetShowNodeRange(int* pBegin, int* pEnd) override { *pBegin = 100, *pEnd = 110; }
    void OnRectZoomOut(int iFirst, int iLast) override { m_aRects.push_back({0, iFirst, iLast}); }
    void OnRectIntervalStatistics(int iFirst, int iLast) override { m_aRects.push_back({1, iFirst, iLast}); }
    CString GetSubRegionTitle() override { return m_StrSubTitle; }
    struct Rect {
        int iKind, iFirst, iLast;  // 0 zoom, 1 statistics
        bool operator==(const Rect& o) const { return iKind == o.iKind && iFirst == o.iFirst && iLast == o.iLast; }
    };
    std::vector<Rect> m_aRects;
    std::vector<int> m_aModes;
    int m_iEdgeAt = -1000;
    CString m_StrSubTitle;
    bool GetCrossTimeText(CString& StrText, int64_t iTime, CPoint) override
    {
        m_iCrossTime = iTime;
        StrText = m_StrCross;
        return !m_StrCross.IsEmpty();
    }
    HCURSOR ExchangeCursor(HCURSOR h) override
    {
        m_aCursors.push_back(h);
        return IChartRegionData::ExchangeCursor(h);
    }
    int m_iDragged = 0, m_iDragCalls = 0;
    int64_t m_iCrossTime = -1;
    CString m_StrCross;
    std::vector<HCURSOR> m_aCursors;
};

// A main region (10 daily bars over 400 pixels), a sub region below and a time axis below that.
struct Chart {
    CRecordParam param;
    CRecordData data;
    CChartRegion main{&param, nullptr, L"main", 0x71}, sub{&param, nullptr, L"sub", 0x71},
        xaxis{&param, nullptr, L"x", ECRFXAxis};
    CNodeSequence nodes, nodes2;
    CMemDCEx dc;
    explicit Chart(CWnd* pView = nullptr, bool bBlankRight = false) : param(pView)
    {
        param.m_bBlankRight = bBlankRight;
        main.SetRectView(CRect(0, 0, 400, 300));
        main.SplitRegion(&sub, ESDBottom, CSize(1, 100));
        sub.SplitRegion(&xaxis, ESDBottom, CSize(1, 20));
        sub.SetDataSourceRegion(&main);
        xaxis.SetDataSourceRegion(&main);
        for (CChartRegion* r : {&main, &sub, &xaxis})
            r->SetRegionData(&data);
        CChartCurve* c = main.CreateCurve(ECFDependent | ECFKLine);
        c->AttatchNodes(&nodes);
        c->AttatchDrawer(new CChartDrawer(nullptr, ECDSHollowCandle));
        CChartCurve* v = sub.CreateCurve(ECFDependent);
        v->AttatchNodes(&nodes2);
        v->AttatchDrawer(new CIndexDrawer(nullptr, indicalc::EIDSVolStick, 0, 1, -1, 0));
        for (int i = 0; i < 10; ++i) {
            CNodeData d;
            d.m_iID = 1262304000 + i * 86400;
            d.m_fOpen = d.m_fClose = 10.0f + i, d.m_fHigh = d.m_fClose + 1, d.m_fLow = d.m_fClose - 1;
            nodes.Add(d);
            d.m_fClose = 100.0f + i;
            nodes2.Add(d);
        }
        dc.Create(400, 300);
        main.ReDrawAll(&dc);
    }
    int PressPoint(int i)  // the x of node i
    {
        int x = 0;
        main.NodeToClientX(i, x);
        return x;
    }
};

TEST(PlotChartData, ACurveCarriedToAnotherRegionIsDropped)
{
    Chart c;
    const int x = c.PressPoint(3);
    int y = 0;
    c.main.GetDependentCurve()->PriceYToRegionY(13.0f, y);
    y = c.main.RegionYToClient(y);
    // Pressed on the candle, carried into the sub region and released there.
    ASSERT_EQ(c.main.TestLButtonDown(MK_LBUTTON, CPoint(x, y)), 1);
    EXPECT_EQ(c.main.TestMouseMove(MK_LBUTTON, CPoint(x, 250)), 1);
    EXPECT_EQ(c.main.TestLButtonUp(0, CPoint(x, 250)), 1);
    EXPECT_EQ(c.param.m_iDrops, 1);
    EXPECT_EQ(c.param.m_pDropSrc, &c.main);
    EXPECT_EQ(c.param.m_pDropCurve, c.main.GetDependentCurve());
    EXPECT_EQ(c.param.m_pDropDest, &c.sub);
    // The chart showed a carrying cursor and got its own back afterwards.
    ASSERT_EQ(c.data.m_aCursors.size(), 2u);
    EXPECT_NE(c.data.m_aCursors[0], nullptr);
    EXPECT_EQ(c.data.m_aCursors[1], nullptr);

    // A press and release without moving, a release in its own region or on the time axis: no drop.
    struct {
        CPoint ptMove, ptUp;
    } cases[] = {{CPoint(x, y), CPoint(x, y)}, {CPoint(x, 60), CPoint(x, 60)}, {CPoint(x, 290), CPoint(x, 290)}};
    for (const auto& k : cases) {
        c.main.TestLButtonDown(MK_LBUTTON, CPoint(x, y));
        c.main.TestMouseMove(MK_LBUTTON, k.ptMove);
        c.main.TestLButtonUp(0, k.ptUp);
    }
    EXPECT_EQ(c.param.m_iDrops, 1);
}

TEST(PlotChartData, DraggingTheTimeAxisMovesByWholeBars)
{
    Chart c;
    const int w = c.PressPoint(1) - c.PressPoint(0);  // 40 pixels a bar
    ASSERT_EQ(c.main.TestLButtonDown(MK_LBUTTON, CPoint(100, 290)), 1);
    c.main.TestMouseMove(MK_LBUTTON, CPoint(100 + w / 2, 290));  // less than a bar: nothing
    EXPECT_EQ(c.data.m_iDragCalls, 0);
    c.main.TestMouseMove(MK_LBUTTON, CPoint(100 + 2 * w + 5, 290));  // right: two older bars
    EXPECT_EQ(c.data.m_iDragged, 2);
    c.main.TestMouseMove(MK_LBUTTON, CPoint(100 - w - 5, 290));  // back past the start
    EXPECT_EQ(c.data.m_iDragged, -1);
    c.main.TestLButtonUp(0, CPoint(100 - w - 5, 290));
    c.main.TestMouseMove(0, CPoint(300, 290));  // released: no more moves
    EXPECT_EQ(c.data.m_iDragged, -1);
}

// Pressed over the bars the drag moves them, pressed in the blank space right of the newest bar
// it works that space; a drag refused at the edge counts again from where it was refused.
TEST(PlotChartData, TheTimeAxisDragTellsItsModeAndStartsAgainAtTheEdge)
{
    Chart c(nullptr, true);
    ASSERT_EQ(c.main.GetAxisNodeCount(), 10);
    struct {
        int x, iMode;
    } kCases[] = {{100, 2}, {310, 1}};
    for (const auto& k : kCases) {
        c.data.m_aModes.clear();
        ASSERT_EQ(c.main.TestLButtonDown(MK_LBUTTON, CPoint(k.x, 290)), 1);
        c.main.TestMouseMove(MK_LBUTTON, CPoint(k.x + 35, 290));
        ASSERT_EQ(c.data.m_aModes.size(), 1u) << k.x;
        EXPECT_EQ(c.data.m_aModes[0], k.iMode) << k.x;
        c.main.TestLButtonUp(0, CPoint(k.x + 35, 290));
        EXPECT_FALSE(c.data.IsDragAxisKlineSpace());  // only while dragging
        EXPECT_FALSE(c.data.IsDragAxisKiline());
    }
    // The view refuses moves to newer bars beyond the newest (offset total below 0).
    Chart e;
    e.data.m_iEdgeAt = 0;
    ASSERT_EQ(e.main.TestLButtonDown(MK_LBUTTON, CPoint(200, 290)), 1);
    e.main.TestMouseMove(MK_LBUTTON, CPoint(200 - 85, 290));  // two bars newer: refused
    EXPECT_EQ(e.data.m_iDragged, 0);
    EXPECT_TRUE(e.data.m_bEdge);
    e.main.TestMouseMove(MK_LBUTTON, CPoint(200 - 85 + 45, 290));  // turning back moves at once
    EXPECT_EQ(e.data.m_iDragged, 1);
    e.main.TestLButtonUp(0, CPoint(160, 290));
}

// A rectangle dragged over the curves asks for a zoom, with Ctrl for interval statistics, over
// the bars under its two sides (indexes of the full list: the shown range starts at 100).
TEST(PlotChartData, ADraggedRectangleZoomsOrAsksForStatistics)
{
    using R = CRecordData::Rect;
    struct {
        int iFrom, iTo;  // x in bars (node centres), -1: right of the chart area's last pixel
        UINT nFlags;
        std::vector<R> aExpect;
    } kCases[] = {
        {2, 6, 0, {{0, 102, 106}}},
        {6, 2, 0, {{0, 102, 106}}},               // dragged leftwards: the same bars
        {3, 7, MK_CONTROL, {{1, 103, 107}}},      // Ctrl: statistics
        {3, -1, 0, {{0, 103, 109}}},              // past the last bar: the last bar
        {4, 4, 0, {}},                            // a click is no rectangle
    };
    for (const auto& k : kCases) {
        Chart c;
        c.main.SetTitleColor(RGB(250, 250, 0));
        int y = 0;
        c.main.GetDependentCurve()->PriceYToRegionY(19.5f, y);  // above the bars dragged over: nothing picked
        y = c.main.RegionYToClient(y);
        const int x0 = c.PressPoint(k.iFrom), x1 = k.iTo < 0 ? 399 : c.PressPoint(k.iTo) + (k.iTo == k.iFrom ? 2 : 0);
        c.main.TestLButtonDown(MK_LBUTTON | k.nFlags, CPoint(x0, y));
        c.main.TestMouseMove(MK_LBUTTON | k.nFlags, CPoint(x1, 250));  // into the sub region: still this one's
        if (!k.aExpect.empty()) {
            // Shown while dragged: a dotted frame in the title colour, clipped to the curves.
            CRect rc = c.main.GetDragRect();
            ASSERT_FALSE(rc.IsRectEmpty());
            EXPECT_EQ(rc.left, std::min(x0, x1));
            EXPECT_EQ(rc.bottom, c.main.GetRectCurves().bottom);
            c.main.ReDrawAll(&c.dc);
            int n = 0;
            for (int x = rc.left; x < rc.right; ++x)
                n += c.dc.GetPixel(x, rc.top) == RGB(250, 250, 0);
            EXPECT_GT(n, rc.Width() / 4);
            EXPECT_LT(n, rc.Width());  // dotted
            if (k.nFlags) {  // a picture to look at
                const char* dir = std::getenv("VEXA_TEST_OUTPUT");
                std::string path = std::string(dir ? dir : "/tmp") + "/plotcore_drag_rect.png";
                EXPECT_TRUE(platform::gdi::SaveBitmapFile(c.dc.GetBitmap(), std::wstring(path.begin(), path.end()).c_str()));
            }
        }
        c.main.TestLButtonUp(0, CPoint(x1, 250));
        EXPECT_EQ(c.data.m_aRects, k.aExpect) << k.iFrom << "->" << k.iTo;
        EXPECT_TRUE(c.main.GetDragRect().IsRectEmpty());
        EXPECT_EQ(c.data.m_iDragCalls, 0);
    }
    // A button released outside the chart: the next move without it drops the rectangle.
    Chart c;
    int y = 0;
    c.main.GetDependentCurve()->PriceYToRegionY(19.5f, y);
    y = c.main.RegionYToClient(y);
    c.main.TestLButtonDown(MK_LBUTTON, CPoint(c.PressPoint(1), y));
    c.main.TestMouseMove(MK_LBUTTON, CPoint(c.PressPoint(5), y + 30));
    ASSERT_FALSE(c.main.GetDragRect().IsRectEmpty());
    c.main.TestMouseMove(0, CPoint(c.PressPoint(6), y));
    EXPECT_TRUE(c.main.GetDragRect().IsRectEmpty());
    c.main.TestLButtonUp(0, CPoint(c.PressPoint(6), y));
    EXPECT_TRUE(c.data.m_aRects.empty());
}

// An intraday chart's sub region takes the view's title when it gives one; the main region never.
TEST(PlotChartData, ASubRegionTakesTheViewsTitle)
{
    for (const wchar_t* pTitle : {L"竞价图", L""}) {
        Chart c;
        c.data.m_StrSubTitle = pTitle;
        c.sub.SetTitle(L"VOL");
        c.main.SetTitle(L"MAIN");
        c.sub.SetTopSkip(18);
        c.main.SetTopSkip(18);
        for (CChartRegion* r : {&c.main, &c.sub})
            r->SetTitleColor(RGB(250, 250, 0));
        for (CChartRegion* r : {&c.main, &c.sub, &c.xaxis})
            r->SetDrawFlag(ERDFAll);
        c.main.ReDrawAll(&c.dc);
        // Compare the title band's pixels with a chart whose sub region has the expected title.
        auto band = [](CMemDCEx& dc, CChartRegion& r) {
            std::vector<COLORREF> a;
            CRect rc = r.GetRectView();
            for (int y = rc.top + 1; y < rc.top + 18; ++y)
                for (int x = rc.left; x < rc.left + 120; ++x)
                    a.push_back(dc.GetPixel(x, y));
            return a;
        };
        Chart ref;
        ref.sub.SetTitle(*pTitle ? CString(pTitle) : CString(L"VOL"));
        ref.main.SetTitle(L"MAIN");
        ref.sub.SetTopSkip(18);
        ref.main.SetTopSkip(18);
        for (CChartRegion* r : {&ref.main, &ref.sub})
            r->SetTitleColor(RGB(250, 250, 0));
        for (CChartRegion* r : {&ref.main, &ref.sub, &ref.xaxis})
            r->SetDrawFlag(ERDFAll);
        ref.main.ReDrawAll(&ref.dc);
        const std::vector<COLORREF> aSub = band(c.dc, c.sub);
        EXPECT_NE(std::count(aSub.begin(), aSub.end(), aSub[0]), std::ptrdiff_t(aSub.size()));  // a text
        EXPECT_TRUE(aSub == band(ref.dc, ref.sub)) << (*pTitle ? "titled" : "untitled");
        EXPECT_TRUE(band(c.dc, c.main) == band(ref.dc, ref.main));
    }
}

TEST(PlotChartData, TheCrossTimeOnTheTimeAxis)
{
    for (bool bViewText : {true, false}) {
        Chart c;
        c.data.m_StrCross = bViewText ? L"01/05 周二" : L"";
        c.main.SetTitleColor(RGB(250, 250, 0));
        c.xaxis.SetTitleColor(RGB(250, 250, 0));
        c.main.ActiveCross(true);
        const int x = c.PressPoint(4);
        c.main.SetCrossPoint(CPoint(x, 100));
        c.main.ReDrawAll(&c.dc);
        EXPECT_EQ(c.data.m_iCrossTime, 1262304000 + 4 * 86400);
        // Without the view's text plotcore's own time text is shown.
        EXPECT_EQ(c.param.m_iTimeAsked == 1262304000 + 4 * 86400, !bViewText);
        EXPECT_EQ(c.dc.GetPixel(x, c.xaxis.GetRectView().top + 2), RGB(250, 250, 0)) << bViewText;
        c.main.ActiveCross(false);
        c.main.ReDrawAll(&c.dc);
        EXPECT_NE(c.dc.GetPixel(x, c.xaxis.GetRectView().top + 2), RGB(250, 250, 0)) << bViewText;
    }
}

TEST(PlotChartData, GridLinesFollowTheRegionsGridBits)
{
    struct Case {
        uint32_t uiFlags;
        bool bRows, bColumns;
    } cases[] = {{0x71, true, true}, {0x51, true, false}, {0x61, false, true}, {0x41, false, false}};
    for (const Case& k : cases) {
        Chart c;
        c.main.SetFlag(k.uiFlags);
        c.main.SetGridColor(RGB(1, 2, 3));
        c.main.SetDrawFlag(ERDFAll);
        c.main.ReDrawAll(&c.dc);
        CRect rc = c.main.GetRectCurves();
        bool bRow = false, bColumn = false;
        for (const CAxisDivide& d : c.main.GetYDivides())
            for (int x = rc.left; x < rc.right && !bRow; ++x)
                bRow = c.dc.GetPixel(x, d.m_iPosPixel) == RGB(1, 2, 3);
        for (const CAxisDivide& d : c.main.GetXDivides())
            for (int y = rc.top; y < rc.bottom && !bColumn; ++y)
                bColumn = c.dc.GetPixel(d.m_iPosPixel, y) == RGB(1, 2, 3);
        ASSERT_FALSE(c.main.GetYDivides().empty());
        EXPECT_EQ(bRow, k.bRows) << k.uiFlags;
        if (!c.main.GetXDivides().empty()) {
            EXPECT_EQ(bColumn, k.bColumns) << k.uiFlags;
        }
    }
}

TEST(PlotChartData, TheTipWindowShowsTheViewsTip)
{
    CWnd host;
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    ASSERT_TRUE(host.CreateEx(0, cls, _T("chart"), WS_POPUP | WS_VISIBLE, 60, 60, 400, 300, nullptr, nullptr));
    {
        Chart c(&host);
        EXPECT_EQ(c.main.GetTipWnd(), nullptr);  // made on the first tip
        c.main.TestMouseMove(0, CPoint(50, 100));
        pt::Pump();
        ASSERT_NE(c.main.GetTipWnd(), nullptr);
        EXPECT_TRUE(c.main.GetTipWnd()->IsShowing());
        EXPECT_EQ(c.main.GetTipWnd()->GetShowText(), L"收: 50");
        EXPECT_EQ(c.main.GetTipWnd()->GetShowTitle(), L"MA5");
        EXPECT_EQ(c.main.m_StrTip, L"收: 50");
        CRect rcTip, rcHost;
        c.main.GetTipWnd()->GetWindowRect(&rcTip);
        host.GetWindowRect(&rcHost);
        EXPECT_GT(rcTip.left, rcHost.left + 50);  // beside the point, over the view
        EXPECT_GT(rcTip.top, rcHost.top + 100);
        c.main.TestMouseMove(0, CPoint(60, 100));
        pt::Pump();
        EXPECT_EQ(c.main.GetTipWnd()->GetShowText(), L"收: 60");
        c.main.TestMouseMove(0, CPoint(200, 100));  // no tip there
        pt::Pump();
        EXPECT_FALSE(c.main.GetTipWnd()->IsShowing());
        EXPECT_TRUE(c.main.m_StrTip.IsEmpty());
        c.main.TestMouseMove(0, CPoint(50, 100));
        c.main.HideTip();  // the chart hides every region's tip
        pt::Pump();
        EXPECT_FALSE(c.main.GetTipWnd()->IsShowing());
    }
    host.DestroyWindow();
}

TEST(PlotChartData, RegionDataDefaults)
{
    IChartRegionData d;
    int b = 5, e = 7;
    d.GetShowNodeRange(&b, &e);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(e, 0);
    HCURSOR h = ::LoadCursorW(nullptr, IDC_SIZEALL);
    EXPECT_EQ(d.ExchangeCursor(h), nullptr);
    EXPECT_EQ(d.ExchangeCursor(nullptr), h);  // the previous one comes back
    EXPECT_TRUE(d.IsShowTopToolBar());
    d.SetBeShowTopToolBar(false);
    EXPECT_FALSE(d.IsShowTopToolBar());
    d.SetChartInt(42);
    EXPECT_EQ(d.GetChartInt(), 42);
    float hi = 1, lo = 2;
    EXPECT_FALSE(d.CalcRiseFallMaxPrice(hi, lo));
    EXPECT_TRUE(d.GetClrKLineName().IsEmpty());
    EXPECT_EQ(d.GetSelectedCurve(), nullptr);
}

} // namespace

namespace {

// Curve flags as the chart views pass them: 128 measured from the dependent curve's base,
// 512 price data picked between high and low, 2 the nodes that place a region's nodes.
TEST(PlotChartData, CurveFlagsTheViewsPass)
{
    Chart c;
    CChartCurve* pMain = c.main.GetDependentCurve();
    CNodeSequence line;
    for (int i = 0; i < 10; ++i) {
        CNodeData d;
        d.m_iID = 1262304000 + i * 86400;
        d.m_fOpen = d.m_fClose = 20.0f, d.m_fHigh = 21.0f + i, d.m_fLow = 19.0f - i;
        line.Add(d);
    }
    // 128: on a percentage axis an indicator line's 10 sits where the main curve's 10 does.
    CChartCurve* pIndex = c.main.CreateCurve(ECFIndexBase);
    pIndex->AttatchNodes(&line);
    pIndex->AttatchDrawer(new CChartDrawer(nullptr, ECDSCloseLine));
    pMain->SetAxisYType(EAYTPercent);
    c.main.SetDrawFlag(ERDFAll);
    c.main.ReDrawAll(&c.dc);
    float fMainBase = 0, fIndexBase = 0;
    ASSERT_TRUE(pMain->GetAxisBaseY(fMainBase));
    ASSERT_TRUE(pIndex->GetAxisBaseY(fIndexBase));
    EXPECT_FLOAT_EQ(fIndexBase, fMainBase);
    EXPECT_FLOAT_EQ(fIndexBase, 10.0f);
    c.main.RemoveCurve(pIndex);
    pMain->SetAxisYType(EAYTNormal);

    // 512: a price line is picked anywhere between its high and low; a plain line only at its value.
    for (uint32_t uiFlag : {uint32_t(ECFPriceData), 0u}) {
        CChartCurve* p = c.main.CreateCurve(uiFlag);
        p->AttatchNodes(&line);
        p->AttatchDrawer(new CChartDrawer(nullptr, ECDSCloseLine));
        c.main.SetDrawFlag(ERDFAll);
        c.main.ReDrawAll(&c.dc);
        int y = 0;
        ASSERT_TRUE(p->PriceYToRegionY(20.0f + 4.0f, y));  // above the close, below node 6's high
        c.main.TestLButtonDown(MK_LBUTTON, CPoint(c.PressPoint(6), c.main.RegionYToClient(y)));
        c.main.TestLButtonUp(0, CPoint(c.PressPoint(6), c.main.RegionYToClient(y)));
        EXPECT_EQ(p->IsSelected(), uiFlag != 0) << uiFlag;
        c.main.RemoveCurve(p);
    }

    // 2: without a dependent curve the curve flagged 2 places the nodes, not the first one.
    CChartRegion r(&c.param, nullptr, L"r", 0x71);
    r.SetRectView(CRect(0, 0, 400, 100));
    CNodeSequence shorter;
    for (int i = 0; i < 4; ++i)
        shorter.Add(line.GetNodes()[i]);
    CChartCurve* p1 = r.CreateCurve(0);
    p1->AttatchNodes(&shorter);
    p1->AttatchDrawer(new CChartDrawer(nullptr, ECDSCloseLine));
    CChartCurve* p2 = r.CreateCurve(ECFTimeNodes);
    p2->AttatchNodes(&line);
    p2->AttatchDrawer(new CChartDrawer(nullptr, ECDSCloseLine));
    CMemDCEx dc;
    dc.Create(400, 100);
    r.ReDrawAll(&dc);
    EXPECT_EQ(r.GetAxisNodeCount(), 10);
}

} // namespace

namespace {

// A time axis of 14 slots of 25 pixels: the first 10 hold the nodes, the rest stay blank
// (a K-line chart's right space, the rest of an intraday chart's day).
class CBlankSlotsParam : public CChartRegionViewParam {
public:
    bool OnCalcXAxis(CChartRegion* pRegion, CDC*, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>&) override
    {
        for (int i = 0; i < 14; ++i) {
            CAxisNode a;
            a.m_iStartPixel = pRegion->GetRectCurves().left + i * 25;
            a.m_iEndPixel = a.m_iStartPixel + 25;
            a.m_iCenterPixel = a.m_iStartPixel + 12;
            a.m_fPixelWidthPerUnit = 25;
            a.m_iTimeId = i < 10 ? 1262304000 + i * 86400 : 0;
            aNodes.Add(a);
        }
        return true;
    }
    CString OnFloat2String(float fValue, bool, bool) override
    {
        CString Str;
        Str.Format(L"%.2f", double(fValue));
        return Str;
    }
};

// Bars and two indicator lines over them; with `bValued` false the lines have no nodes and
// carry the whole texts in their titles.
struct TitledChart {
    CBlankSlotsParam param;
    CChartRegion main{&param, nullptr, L"main", 0x71};
    CNodeSequence bars, lineA, lineB;
    CMemDCEx dc;
    TitledChart(const CString& StrA, const CString& StrB, bool bValued)
    {
        main.SetRectView(CRect(0, 0, 400, 200));
        main.SetTopSkip(18);
        main.SetTitleColor(RGB(250, 250, 0));
        CChartCurve* k = main.CreateCurve(ECFDependent | ECFKLine);
        k->AttatchNodes(&bars);
        k->AttatchDrawer(new CChartDrawer(nullptr, ECDSHollowCandle));
        for (int i = 0; i < 10; ++i) {
            CNodeData d;
            d.m_iID = 1262304000 + i * 86400;
            d.m_fOpen = d.m_fClose = 10.0f + i, d.m_fHigh = d.m_fClose + 1, d.m_fLow = d.m_fClose - 1;
            bars.Add(d);
            if (!bValued)
                continue;
            d.m_fOpen = d.m_fClose = d.m_fHigh = d.m_fLow = d.m_fAvg = 20.0f + i;
            lineA.Add(d);
            d.m_fOpen = d.m_fClose = d.m_fHigh = d.m_fLow = d.m_fAvg = 40.0f + i;
            lineB.Add(d);
        }
        for (auto [pNodes, pStr] : {std::pair{&lineA, &StrA}, std::pair{&lineB, &StrB}}) {
            CChartCurve* c = main.CreateCurve(0);
            c->SetTitle(*pStr);
            c->AttatchNodes(pNodes);
            c->AttatchDrawer(new CIndexDrawer(nullptr, indicalc::EIDSLine, 0, 1, -1, 0));
        }
        dc.Create(400, 200);
    }
    std::vector<COLORREF> TitleBand(int iCrossNode)
    {
        main.DrawIndexValueByMouseMove(iCrossNode);
        main.SetDrawFlag(ERDFAll);
        main.ReDrawAll(&dc);
        std::vector<COLORREF> a;
        for (int y = 1; y < 18; ++y)
            for (int x = 0; x < 400; ++x)
                a.push_back(dc.GetPixel(x, y));
        return a;
    }
};

}  // namespace

// A curve title shows the value of the node under the cross; without a cross, or with the cross
// on a slot past the nodes, the newest node's, where the indicator's own text of it comes first.
TEST(PlotChartData, CurveTitlesShowTheNewestValueWithoutACross)
{
    struct Case {
        int iCross;  // -1: no cross
        const wchar_t *pszA, *pszB;
    } aCases[] = {
        {-1, L"A:29.00", L"B:+49万"},
        {3, L"A:23.00", L"B:43.00"},
        {12, L"A:29.00", L"B:+49万"},
        {9, L"A:29.00", L"B:+49万"},
    };
    for (const Case& c : aCases) {
        TitledChart chart(L"A", L"B", true);
        chart.lineB.SetNamePostfix(L":+49万");
        TitledChart ref(c.pszA, c.pszB, false);
        const std::vector<COLORREF> aBand = chart.TitleBand(c.iCross);
        EXPECT_NE(std::count(aBand.begin(), aBand.end(), aBand[0]), std::ptrdiff_t(aBand.size()));
        EXPECT_TRUE(aBand == ref.TitleBand(-1)) << "cross at " << c.iCross;
    }
}

TEST(PlotChartData, CycleNames)
{
    struct Row {
        E_NodeTimeInterval e;
        int iMinutes, iDays;
        const wchar_t* pszName;
    } rows[] = {
        {ENTIMinute, 0, 0, L"1分钟"},      {ENTIDay, 7, 9, L"日线"},       {ENTIMinute5, 0, 0, L"5分钟"},
        {ENTIMinute60, 0, 0, L"60分钟"},   {ENTIMinuteUser, 45, 0, L"45分钟"}, {ENTIMinuteUser, 0, 3, L"多分钟"},
        {ENTIDayUser, 3, 15, L"15日线"},   {ENTIDayUser, 0, 0, L"多日线"}, {ENTIWeek, 0, 0, L"周线"},
        {ENTIQuarter, 0, 0, L"季线"},      {ENTIYear, 0, 0, L"年线"},      {ENTIMinute240, 0, 0, L"240分钟"},
        {E_NodeTimeInterval(14), 0, 0, L""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(std::wstring(TimeInterval2String(r.e, r.iMinutes, r.iDays).GetString()), r.pszName) << int(r.e);
}
