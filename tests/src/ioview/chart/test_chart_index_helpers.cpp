// Indicator curves over a fixed bar series, the time texts and searches, and the guards.
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/KeyRepeatLimiter.h"

#include "app/AppServices.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/IoViewBase.h"
#include "plotcore/Drawers.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the view that owns the curves. Only the chart type matters here: with 2 the volume
// lines are coloured by deal side.
class CFace : public IIoViewBase {
public:
    int m_iChartType = 1;
    int GetChartType() override { return m_iChartType; }
};

// A chart that shows every set's curves and has one main region.
class CHost : public IChartIndexHost {
public:
    CFace m_Face;
    // Not owned; the fixture's SetUp points it at its main region.
    CChartRegion* m_pMain = nullptr;
    IIoViewBase* GetIndexCurveFace() override { return &m_Face; }
    CChartRegion* GetIndexMainRegion() override { return m_pMain; }
    // Appends to aCurves without emptying it, so callers pass a fresh array.
    void GetIndexParamCurves(T_IndexParam* pParam, CArray<CChartCurve*, CChartCurve*>& aCurves) override
    {
        for (INT_PTR i = 0; i < pParam->aIndexLines.GetSize(); ++i)
            aCurves.Add(pParam->aIndexLines[i]->m_pCurve);
    }
};

// One stock and one future, in markets of different report types, because the VOLFS test expects a
// different number of lines for each.
struct T_Market {
    CMerchManager Merchs;
    CMerch* pStock = nullptr;
    CMerch* pFuture = nullptr;
    T_Market()
    {
        CBreed* pBreed = Merchs.AddBreed(0, L"沪");
        CMarketInfo StockInfo;
        // The market's id and the merchandise's m_iMarketId have to agree, here 1 for the stock
        // and 3 for the future.
        StockInfo.m_iMarketId = 1;
        StockInfo.m_eMarketReportType = ERTStockCn;
        CMarket* pStocks = Merchs.AddMarket(*pBreed, StockInfo);
        CMerchInfo Stock;
        Stock.m_iMarketId = 1;
        Stock.m_StrMerchCode = L"600001";
        // Two decimals, matching the two with which the tests format the value expected behind a
        // line's title.
        Stock.m_iSaveDec = 2;
        pStock = Merchs.AddMerch(*pStocks, Stock);
        CMarketInfo FutureInfo;
        FutureInfo.m_iMarketId = 3;
        FutureInfo.m_eMarketReportType = ERTFuturesCn;
        CMarket* pFutures = Merchs.AddMarket(*pBreed, FutureInfo);
        CMerchInfo Future;
        Future.m_iMarketId = 3;
        Future.m_StrMerchCode = L"CU01";
        pFuture = Merchs.AddMerch(*pFutures, Future);
    }
};

constexpr int kBars = 80;

// Bars without any randomness, so a failure can be repeated. Bar 0 closes at 10 with open 9.9,
// high 10.3 and low 9.6.
void FillBars(T_MerchNodeUserData& Data)
{
    for (int i = 0; i < kBars; ++i) {
        CKLine Bar;
        // One bar for each calendar day, 86400 seconds apart, weekends included. Every time is
        // therefore distinct and can serve as a node's id.
        Bar.m_TimeCurrent = GmtTimeFromDate(20240102).GetTime() + int64_t(i) * 86400;
        // A wave on a slowly rising line, so that neighbouring averages differ and a value taken
        // from the wrong bar is noticed.
        const float fClose = 10.0f + 2.0f * std::sin(float(i) / 5.0f) + float(i) * 0.05f;
        Bar.m_fPriceOpen = fClose - 0.1f;
        Bar.m_fPriceClose = fClose;
        Bar.m_fPriceHigh = fClose + 0.3f;
        Bar.m_fPriceLow = fClose - 0.4f;
        Bar.m_fPriceAvg = fClose;
        // Repeats every seven bars: 1000 at bar 0, 1600 at bar 6, 1000 again at bar 7.
        Bar.m_fVolume = 1000.0f + float(i % 7) * 100.0f;
        Bar.m_fAmount = Bar.m_fVolume * fClose;
        Bar.m_fHold = 500.0f + float(i);
        Data.m_aKLinesFull.Add(Bar);
    }
}

// One chart: a main region and a sub region, node data over the fixed bars.
class ChartIndexCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Host.m_pMain = &m_Main;
        m_Data.m_pMerchNode = m_Market.pStock;
        FillBars(m_Data);
    }
    // Undoes NewParam and CalcIndexToCurves in order: the curves leave their regions, the lines
    // are cleared, the content goes back to the library and the set is deleted. For a set whose
    // lines a test has already cleared, the first loop has nothing to do.
    void TearDown() override
    {
        for (T_IndexParam* p : m_aParams) {
            CArray<CChartCurve*, CChartCurve*> aCurves;
            m_Host.GetIndexParamCurves(p, aCurves);
            // Each curve is asked for its own region, since the sets of one test can lie in the
            // main and in the sub region.
            for (INT_PTR i = 0; i < aCurves.GetSize(); ++i)
                aCurves[i]->GetChartRegion()->RemoveCurve(aCurves[i]);
            ClearIndexParamLines(p);
            CFormulaLib::instance()->RemoveAlloc(p->id, p->pContent);
            delete p;
        }
    }
    // Creates a set and keeps it in m_aParams, so tests never delete it. The content can be null
    // for a name the library does not know, which is why several tests assert it.
    T_IndexParam* NewParam(const wchar_t* pszName, CChartRegion* pRegion, int bMain)
    {
        auto* p = new T_IndexParam();
        wcsncpy(p->strIndexName, pszName, 255);
        // The count of sets so far makes the id unique within a test; TearDown hands the content
        // back under the same id.
        p->id = 7000 + int(m_aParams.size());
        p->pContent = CFormulaLib::instance()->AllocContent(p->id, pszName);
        p->pRegion = pRegion;
        p->bMainIndex = bMain;
        m_aParams.push_back(p);
        return p;
    }
    // Runs the engine with the content as it is at the time of the call, so it has to come after
    // CalcIndexToCurves, which may correct periods in that content.
    std::unique_ptr<T_IndexOutArray> Reference(const CFormularContent* pContent)
    {
        return std::unique_ptr<T_IndexOutArray>(
            formula_index(pContent, m_Data.m_aKLinesFull.GetData(), int(m_Data.m_aKLinesFull.GetSize())));
    }

    T_Market m_Market;
    // Both regions keep company with this object through its address, so it is declared before
    // them and destroyed after them.
    CChartRegionViewParam m_ViewParam;
    CChartRegion m_Main{&m_ViewParam, nullptr, L"Main", 0x8071};
    CChartRegion m_Sub{&m_ViewParam, nullptr, L"Sub0", 0x71};
    CHost m_Host;
    T_MerchNodeUserData m_Data;
    std::vector<T_IndexParam*> m_aParams;
};

// The window of bars is smaller than the series, which separates three things: all 80 values, the
// 50 shown ones, and the title value taken from the end of the window.
TEST_F(ChartIndexCurves, MaAndMacdNodesAreTheEngineOwnValues)
{
    T_IndexParam* pMa = NewParam(L"MA", &m_Main, 1);
    T_IndexParam* pMacd = NewParam(L"MACD", &m_Sub, 0);
    ASSERT_TRUE(pMa->pContent && pMacd->pContent);
    // Neither end touches the end of the data, so a calculation that ignored the window would fail
    // at both.
    const int iBegin = 20, iEnd = 70;
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pMa, iBegin, iEnd));
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, pMacd, iBegin, iEnd));

    struct T_Case {
        T_IndexParam* pParam;
        CChartRegion* pRegion;
        int iLines;
        std::vector<CString> aNames;
        CString StrGroup;
    } aCases[] = {
        // The system averages are named by their periods, their group by the formula alone.
        {pMa, &m_Main, 4, {L"MA5", L"MA10", L"MA20", L"MA60"}, L"MA"},
        {pMacd, &m_Sub, 3, {L"DIF", L"DEA", L"MACD"}, L"MACD" + pMacd->pContent->DefaultParamToString()},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::string(CW2A(c.pParam->strIndexName)));
        ASSERT_EQ(c.pParam->aIndexLines.GetSize(), c.iLines);
        EXPECT_EQ(c.pRegion->GetCurveNum(), c.iLines);
        auto pRef = Reference(c.pParam->pContent);
        ASSERT_TRUE(pRef);
        for (int l = 0; l < c.iLines; ++l) {
            CIndexNodeList* pLine = c.pParam->aIndexLines[l];
            ASSERT_EQ(pLine->m_aNodesFull.GetSize(), kBars);
            ASSERT_EQ(pLine->m_pNodesShow->GetSize(), iEnd - iBegin);
            EXPECT_EQ(pLine->m_pCurve->GetNodes(), pLine->m_pNodesShow);
            EXPECT_EQ(pLine->m_pNodesShow->GetName(), c.aNames[size_t(l)]);
            EXPECT_EQ(pLine->m_pCurve->GetTitle(), c.aNames[size_t(l)]);
            EXPECT_EQ(pLine->m_pCurve->GetGroupTitle(), c.StrGroup);
            for (int k = 0; k < kBars; ++k) {
                const float v = pRef->index[l].pPoint[k];
                const CNodeData& n = pLine->m_aNodesFull[k];
                // A node is tied to its bar by time, and that holds for invalid nodes too.
                EXPECT_EQ(n.m_iID, m_Data.m_aKLinesFull[k].m_TimeCurrent.GetTime());
                if (IsIndexValueValid(v)) {
                    EXPECT_FLOAT_EQ(n.m_fClose, v) << "line " << l << " bar " << k;
                    EXPECT_EQ(n.m_dwFlag & ENFInvalid, 0u);
                } else {
                    EXPECT_NE(n.m_dwFlag & ENFInvalid, 0u) << "line " << l << " bar " << k;
                }
            }
            // The shown nodes are bars [iBegin, iEnd); the title value is the last shown one.
            EXPECT_FLOAT_EQ(pLine->m_pNodesShow->GetNodes()[0].m_fClose, pLine->m_aNodesFull[iBegin].m_fClose);
            // The title shows bar 69, the last one in the window, and not bar 79, the newest in
            // the data.
            EXPECT_EQ(pLine->m_pNodesShow->GetNamePostfix(),
                      L":" + Float2String(pLine->m_aNodesFull[iEnd - 1].m_fClose, 2, true, true));
        }
    }
    // The warm-up bars of MA4 (60 bars) are invalid.
    EXPECT_NE(pMa->aIndexLines[3]->m_aNodesFull[10].m_dwFlag & ENFInvalid, 0u);
    // MA curves in the main region: the first is the region's dependent curve, all are
    // indicator lines; MACD's first shown line in a sub region owns the sub region's axis.
    EXPECT_EQ(pMa->aIndexLines[0]->m_pCurve->GetFlag(), 0x8090u | 0x800u | 0x1u);
    // Only the first line carries the extra bits; the others keep the plain indicator flags.
    EXPECT_EQ(pMa->aIndexLines[1]->m_pCurve->GetFlag(), 0x8090u);
    EXPECT_EQ(pMacd->aIndexLines[0]->m_pCurve->GetFlag(), 0x8090u | 0x1000u | 0x800u | 0x1u);
    // The bit 0x1000 is on the MACD lines checked here, but not on the MA lines in the main
    // region.
    EXPECT_EQ(pMacd->aIndexLines[2]->m_pCurve->GetFlag(), 0x8090u | 0x1000u);
}

// One set is computed several times with different windows, as happens when a chart is scrolled.
// Its lines must be replaced and not pile up.
TEST_F(ChartIndexCurves, RecomputingReplacesTheCurves)
{
    T_IndexParam* pMacd = NewParam(L"MACD", &m_Sub, 1);
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, pMacd, 0, kBars));
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, pMacd, 10, 30));
    EXPECT_EQ(m_Sub.GetCurveNum(), 3);
    // Bars 10 to 29, as the end is exclusive.
    EXPECT_EQ(pMacd->aIndexLines[0]->m_pNodesShow->GetSize(), 20);
    // A main indicator of a sub region: its first shown line is dependent again.
    EXPECT_EQ(pMacd->aIndexLines[0]->m_pCurve->GetFlag() & 0x1u, 0x1u);

    // begin == end: every line, no shown nodes.
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, pMacd, 5, 5));
    EXPECT_EQ(pMacd->aIndexLines.GetSize(), 3);
    EXPECT_EQ(pMacd->aIndexLines[0]->m_pNodesShow->GetSize(), 0);
    // With no shown node there is no value to print, so a dash takes its place and the title keeps
    // its form.
    EXPECT_EQ(pMacd->aIndexLines[0]->m_pNodesShow->GetNamePostfix(), L":-");

    // end < begin: refused, the old curves stay.
    EXPECT_FALSE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, pMacd, 9, 3));
    // An inverted window is refused before the old curves are dropped. That differs from a cycle
    // that is not allowed, which leaves the set without curves in MarkerValuesAndRefusals.
    EXPECT_EQ(m_Sub.GetCurveNum(), 3);
    EXPECT_EQ(pMacd->aIndexLines.GetSize(), 3);
}

// Hiding a line does not remove it: the curve and its nodes are still made, so line numbers stay
// in step with the formula, and only the drawer is told not to draw.
TEST_F(ChartIndexCurves, HiddenLinesAndUserColours)
{
    T_IndexParam* pMa = NewParam(L"MA", &m_Main, 1);
    pMa->pContent->m_byteLineShow[0] = 0;
    pMa->pContent->m_dwLineColor[1] = RGB(1, 2, 3);
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pMa, 0, kBars));
    auto* pHidden = dynamic_cast<CIndexDrawer*>(pMa->aIndexLines[0]->m_pCurve->GetDrawer());
    auto* pShown = dynamic_cast<CIndexDrawer*>(pMa->aIndexLines[1]->m_pCurve->GetDrawer());
    ASSERT_TRUE(pHidden && pShown);
    EXPECT_TRUE(pHidden->IsNoDraw());
    EXPECT_FALSE(pShown->IsNoDraw());
    EXPECT_EQ(pShown->GetColor(0), RGB(1, 2, 3));
    // The first shown line (line 1 here) carries 0x800; the hidden first line does not, but as
    // the first curve of an empty region it owns the axis.
    EXPECT_EQ(pMa->aIndexLines[0]->m_pCurve->GetFlag(), 0x8090u | 0x1u);
    EXPECT_EQ(pMa->aIndexLines[1]->m_pCurve->GetFlag(), 0x8090u | 0x800u);
}

// A line without a colour of its own takes the default colour of its place in the indicator:
// price bars or overlays made before it in the region do not shift the indicator's colours.
TEST_F(ChartIndexCurves, LinesWithoutColourKeepTheirDefaultsWhateverCurvesComeFirst)
{
    // Asks each drawer with the curve's index in its region, which is 0 to 3 for the set that is
    // alone and 3 to 6 for the one behind three curves. Equal lists mean the drawer takes that
    // offset out.
    auto colours = [](T_IndexParam* p) {
        std::vector<COLORREF> a;
        for (INT_PTR i = 0; i < p->aIndexLines.GetSize(); ++i) {
            CChartCurve* c = p->aIndexLines[i]->m_pCurve;
            a.push_back(dynamic_cast<CIndexDrawer*>(c->GetDrawer())->GetColor(c->GetChartRegion()->CurveIndex(c)));
        }
        return a;
    };
    T_IndexParam* pAlone = NewParam(L"MA", &m_Main, 1);
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pAlone, 0, kBars));
    // The same indicator behind price bars and two overlays.
    for (int i = 0; i < 3; ++i)
        m_Sub.CreateCurve(ECFKLine);
    T_IndexParam* pBehind = NewParam(L"MA", &m_Sub, 1);
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, pBehind, 0, kBars));
    const std::vector<COLORREF> a = colours(pAlone);
    // Ensures that the elements compared below exist.
    ASSERT_GE(a.size(), 4u);
    EXPECT_EQ(colours(pBehind), a);
    // If all defaults were the same colour, the comparison above would prove nothing.
    EXPECT_NE(a[0], a[1]);
    EXPECT_NE(a[1], a[2]);
}

// The correction is written back into the set's content, so later readers of the periods see the
// values that were really used.
TEST_F(ChartIndexCurves, MaPeriodsOutOfRangeAreCorrectedInTheSet)
{
    T_IndexParam* pMa = NewParam(L"MA", &m_Main, 1);
    const float aIn[] = {0, 5, 1500, 1};
    for (int i = 0; i < 4; ++i)
        pMa->pContent->defaultValTemp[i] = aIn[i];
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pMa, 0, kBars));
    // A period that is out of range becomes 2 on either side: 0 and 1 are too small, and 1500 is
    // not cut to an upper limit but also ends as 2. The 5 stays.
    const float aOut[] = {2, 5, 2, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pMa->pContent->defaultValTemp[i], aOut[i]) << i;
    // The curves were computed with the corrected periods: MA(CLOSE,2) is valid from bar 1.
    const CNodeData& n = pMa->aIndexLines[0]->m_aNodesFull[1];
    EXPECT_EQ(n.m_dwFlag & ENFInvalid, 0u);
    // Bar 1 is the first with two closes behind it, so its value is the mean of bars 0 and 1.
    EXPECT_FLOAT_EQ(n.m_fClose, (m_Data.m_aKLinesFull[0].m_fPriceClose + m_Data.m_aKLinesFull[1].m_fPriceClose) / 2);
}

// The average lines take the periods in use; a user's formula called MA keeps its line names.
TEST_F(ChartIndexCurves, MaLinesAreNamedByTheirPeriods)
{
    // The names follow the corrected periods, so in the second row 0 and 1500 both give MA2 and
    // two lines share a name. In the third row the periods equal the first row's and only bSystem
    // differs.
    struct {
        std::vector<float> aPeriods;
        bool bSystem;
        std::vector<CString> aNames;
    } aCases[] = {
        {{7, 14, 30, 120}, true, {L"MA7", L"MA14", L"MA30", L"MA120"}},
        {{0, 5, 1500, 3}, true, {L"MA2", L"MA5", L"MA2", L"MA3"}},
        {{7, 14, 30, 120}, false, {L"MA1", L"MA2", L"MA3", L"MA4"}},
    };
    for (const auto& c : aCases) {
        T_IndexParam* pMa = NewParam(L"MA", &m_Main, 1);
        ASSERT_TRUE(pMa->pContent);
        pMa->pContent->bSystem = c.bSystem;
        // Set before the calculation, because the names are made there together with the lines.
        for (size_t i = 0; i < c.aPeriods.size(); ++i)
            pMa->pContent->defaultValTemp[i] = c.aPeriods[i];
        ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pMa, 0, kBars));
        ASSERT_EQ(pMa->aIndexLines.GetSize(), INT_PTR(c.aNames.size()));
        for (size_t l = 0; l < c.aNames.size(); ++l) {
            CIndexNodeList* pLine = pMa->aIndexLines[INT_PTR(l)];
            EXPECT_EQ(pLine->m_pNodesShow->GetName(), c.aNames[l]) << c.bSystem << " line " << l;
            EXPECT_EQ(pLine->m_pCurve->GetTitle(), c.aNames[l]) << c.bSystem << " line " << l;
            // The value behind the name is still the line's newest.
            EXPECT_EQ(pLine->m_pNodesShow->GetNamePostfix(),
                      L":" + Float2String(pLine->m_aNodesFull[kBars - 1].m_fClose, 2, true, true));
        }
        // Each pass makes a new set in the same region, so its curves are taken out before the
        // next one. TearDown then finds the set without lines and only frees it.
        CArray<CChartCurve*, CChartCurve*> a;
        m_Host.GetIndexParamCurves(pMa, a);
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            m_Main.RemoveCurve(a[i]);
        ClearIndexParamLines(pMa);
    }
}

// The same formula gives VOLUME alone for the stock, and VOLUME and HOLD for the future.
TEST_F(ChartIndexCurves, VolfsLeavesOutHoldLinesOfStocksOnly)
{
    struct {
        CMerch* pMerch;
        int iLines;
    } aCases[] = {{m_Market.pStock, 1}, {m_Market.pFuture, 2}};
    for (const auto& c : aCases) {
        // The merchandise belongs to the node data and not to the set, so changing it here is
        // enough to switch the case.
        m_Data.m_pMerchNode = c.pMerch;
        T_IndexParam* p = NewParam(L"VOLFS", &m_Sub, 1);
        ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, p, 0, kBars));
        ASSERT_EQ(p->aIndexLines.GetSize(), c.iLines);
        EXPECT_EQ(p->aIndexLines[0]->m_pNodesShow->GetName(), L"VOLUME");
        if (c.iLines == 2) {
            EXPECT_EQ(p->aIndexLines[1]->m_pNodesShow->GetName(), L"HOLD");
        }
        CArray<CChartCurve*, CChartCurve*> a;
        m_Host.GetIndexParamCurves(p, a);
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            m_Sub.RemoveCurve(a[i]);
        ClearIndexParamLines(p);
    }
}

// On a chart of type 2 the nodes of VOLFS carry a colour of their own, chosen by the deal side
// stored in the bar.
TEST_F(ChartIndexCurves, TickChartColoursVolfsByTheDealSide)
{
    m_Host.m_Face.m_iChartType = 2;
    // The side travels in m_usFallMerchCount, where Tick2KLine puts 1 for a buy and 2 for a sell.
    // The 0 stands for neither.
    const uint16_t aSides[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i)
        m_Data.m_aKLinesFull[i].m_usFallMerchCount = aSides[i];
    T_IndexParam* p = NewParam(L"VOLFS", &m_Sub, 1);
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, p, 0, kBars));
    const COLORREF aColours[] = {0xff000003, 0xff000001, 0xff000002};
    for (int i = 0; i < 3; ++i) {
        const CNodeData& n = p->aIndexLines[0]->m_aNodesFull[i];
        // The flag has to accompany the colour, as it marks the node as having one of its own.
        EXPECT_NE(n.m_dwFlag & ENFColorOwn, 0u);
        EXPECT_EQ(n.m_clrNode, aColours[i]) << i;
    }
}

// Covers a special value that must not be mistaken for a missing one, and then the inputs for
// which no curves are built.
TEST_F(ChartIndexCurves, MarkerValuesAndRefusals)
{
    // A value of exactly 2^-23 is flagged as the marker, not as invalid.
    CFormularContent* pLibMa = CFormulaLib::instance()->GetFomular(L"MA");
    ASSERT_TRUE(pLibMa);
    // The mean of equal values is that value, so every average that has left its warm-up is
    // exactly the marker. Bar 10 is past the warm-up of the first line.
    for (int i = 0; i < kBars; ++i)
        m_Data.m_aKLinesFull[i].m_fPriceClose = 1.1920929e-7f;
    T_IndexParam* pMa = NewParam(L"MA", &m_Main, 1);
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pMa, 0, kBars));
    EXPECT_NE(pMa->aIndexLines[0]->m_aNodesFull[10].m_dwFlag & ENFEpsilonValue, 0u);
    EXPECT_EQ(pMa->aIndexLines[0]->m_aNodesFull[10].m_dwFlag & ENFInvalid, 0u);

    // A cycle the library formula does not allow: no curves, the old ones are gone.
    const DWORD dwFlag = pLibMa->flag;
    // The library's own formula is changed, not the set's content: the permitted cycles are looked
    // up in the library. The flag is put back right after the call because other tests share this
    // instance.
    pLibMa->flag &= ~DWORD(TimeIntervalToPeriodFlag(ENTIDay));
    EXPECT_FALSE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pMa, 0, kBars));
    pLibMa->flag = dwFlag;
    // Here the refusal comes after the old lines were dropped, so neither the region nor the set
    // keeps anything of the earlier result.
    EXPECT_EQ(m_Main.GetCurveNum(), 0);
    EXPECT_EQ(pMa->aIndexLines.GetSize(), 0);

    // Without bars or merchandise nothing is built.
    T_MerchNodeUserData Empty(m_Market.pStock);
    EXPECT_FALSE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &Empty, pMa, 0, 0));
    // Now the bars are there and the merchandise is missing, the reverse of the case before.
    m_Data.m_pMerchNode = nullptr;
    EXPECT_FALSE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pMa, 0, kBars));
}

// A user formula with stick lines: nodes carry both prices, and the chart draws them.
TEST_F(ChartIndexCurves, StickLinesAndAPicture)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    CFormularContent Sticks;
    Sticks.InitNew();
    Sticks.name = L"TSTICKS";
    // FillBars puts each close 0.1 above its open, so the first stick condition holds on every bar
    // and the second on none. M is an ordinary line beside them.
    Sticks.formular = L"STICKLINE(C>=O,O,C,6,1),COLORRED; STICKLINE(C<O,O,C,6,0),COLORGREEN; M:MA(C,5);";
    pLib->m_pUserIndex->NewGroupNormal();
    ASSERT_TRUE(pLib->m_pUserIndex->Add(CString(), CString(), Sticks));

    T_IndexParam* pSticks = NewParam(L"TSTICKS", &m_Sub, 1);
    T_IndexParam* pMa = NewParam(L"MA", &m_Main, 1);
    ASSERT_TRUE(pSticks->pContent);
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Sub, &m_Data, pSticks, 20, kBars));
    ASSERT_TRUE(CalcIndexToCurves(&m_Host, &m_ViewParam, &m_Main, &m_Data, pMa, 20, kBars));
    ASSERT_EQ(pSticks->aIndexLines.GetSize(), 3);
    const CKLine& Bar = m_Data.m_aKLinesFull[30];  // closes above its open: the first stick line
    const CNodeData& n = pSticks->aIndexLines[0]->m_aNodesFull[30];
    EXPECT_EQ(n.m_fOpen, Bar.m_fPriceOpen);
    EXPECT_EQ(n.m_fClose, Bar.m_fPriceClose);
    // A stick's high and low are the greater and the smaller of its two prices. For this bar those
    // are the close and the open.
    EXPECT_EQ(n.m_fHigh, Bar.m_fPriceClose);
    EXPECT_EQ(n.m_fLow, Bar.m_fPriceOpen);
    // Within the mask 0xC000 a stick line has 0x4000, where the ordinary indicator lines, 0x8090,
    // have 0x8000.
    EXPECT_EQ(pSticks->aIndexLines[0]->m_pCurve->GetFlag() & 0xC000u, 0x4000u);
    // The condition C<O is false at this bar, so the node exists but is marked invalid.
    EXPECT_NE(pSticks->aIndexLines[1]->m_aNodesFull[30].m_dwFlag & ENFInvalid, 0u);

    // Candles under the MA lines, the stick lines below: one picture to look at.
    CNodeSequence Candles;
    // Starts at bar 20 like the window given to the indicators, so candle and average of one bar
    // fall on the same place across the picture.
    for (INT_PTR i = 20; i < kBars; ++i) {
        CNodeData d;
        KLine2NodeData(m_Data.m_aKLinesFull[i], d);
        Candles.Add(d);
    }
    CChartCurve* pPrice = m_Main.CreateCurve(ECFKLine | ECFPriceData);
    pPrice->AttatchNodes(&Candles);
    pPrice->AttatchDrawer(new CChartDrawer(&m_Host.m_Face, ECDSHollowCandle));
    const int iW = 600;
    CMemDCEx Dc;
    Dc.Create(iW, 400);
    Dc.FillSolidRect(0, 0, iW, 400, RGB(0, 0, 0));
    int iRegion = 0;
    for (CChartRegion* pRegion : {&m_Main, &m_Sub}) {
        // The main region takes the upper 260 pixels and the sub region the remaining 140, without
        // a gap.
        pRegion->SetRectView(iRegion == 0 ? CRect(0, 0, iW, 260) : CRect(0, 260, iW, 400));
        pRegion->SetTopSkip(18);
        pRegion->SetBackColor(RGB(0, 0, 0));
        pRegion->SetBorderColor(RGB(128, 0, 0));
        pRegion->SetGridColor(RGB(128, 0, 0));
        pRegion->SetTitleColor(RGB(200, 200, 200));
        pRegion->SetFace(&m_Host.m_Face);
        pRegion->SetDrawFlag(ERDFAll);
        pRegion->ReDrawAll(&Dc);
        // Shows that the region really went through its curves, which a saved picture alone would
        // not prove.
        EXPECT_GT(pRegion->m_iCurvePasses, 0);
        ++iRegion;
    }
    const char* pszDir = std::getenv("VEXA_TEST_OUTPUT");
    const std::string strPath = std::string(pszDir ? pszDir : "/tmp") + "/chart_index_curves.png";
    EXPECT_TRUE(platform::gdi::SaveBitmapFile(Dc.GetBitmap(), std::wstring(strPath.begin(), strPath.end()).c_str()));
    // The curve refers to Candles, a local, so it leaves the region while that still exists.
    // TearDown would not remove it, as it belongs to no set.
    m_Main.RemoveCurve(pPrice);
    // The user formula was added to the shared library, so it is deleted again to keep it from
    // other tests.
    pLib->m_pUserIndex->Del(L"TSTICKS");
}

TEST(ChartIndexHelpers, PeriodFlags)
{
    // One bit per interval from 0 to 13. The row is not a plain doubling: 2048 is left out, so
    // interval 11 gives 4096 and not 1 << 11.
    const unsigned aBits[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 4096, 8192, 16384};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(TimeIntervalToPeriodFlag(E_NodeTimeInterval(i)), aBits[i]) << i;
    EXPECT_EQ(TimeIntervalToPeriodFlag(E_NodeTimeInterval(14)), 1u);
    // Outside 0 to 13, on either side, the answer is the bit of interval 0.
    EXPECT_EQ(TimeIntervalToPeriodFlag(E_NodeTimeInterval(-1)), 1u);
}

TEST(ChartIndexHelpers, TimeTexts)
{
    // Friday 2024-03-08 09:35:07 in the market's time.
    CGmtTime t = GmtTimeFromMarketTime(2024, 3, 8, 9, 35, 7);
    // The same moment in three forms for each interval. For the day interval the last part is the
    // weekday with Monday as 1, so Friday gives 5; the week, month and longer intervals have none.
    struct {
        int iInterval;
        const wchar_t* pszLong;
        const wchar_t* pszShort;
        const wchar_t* pszFull;
    } aCases[] = {
        {0, L"3/8 9:35", L"9:35", L"2024/3/8 9:35"},
        {1, L"2024/3/8/5", L"3/8", L"2024/3/8/5"},
        {6, L"3/8 9:35", L"9:35", L"2024/3/8 9:35"},
        {7, L"2024/3/8", L"3/8", L"2024/3/8"},
        {8, L"2024/3/8", L"3/8", L"2024/3/8"},
        {9, L"2024/3/8", L"2024/3", L"2024/3/8"},
        {10, L"2024/3/8", L"2024/3", L"2024/3/8"},
        {11, L"2024/3/8", L"2024", L"2024/3/8"},
        {12, L"", L"", L""},
        {13, L"", L"", L""},
    };
    for (const auto& c : aCases) {
        const auto e = E_NodeTimeInterval(c.iInterval);
        EXPECT_EQ(Time2String(t, e, 1, 0), c.pszLong) << c.iInterval;
        EXPECT_EQ(Time2String(t, e, 0, 0), c.pszShort) << c.iInterval;
        EXPECT_EQ(Time2FullString(t, e, 0), c.pszFull) << c.iInterval;
    }
    // Sunday first: Friday is day 6.
    EXPECT_EQ(Time2String(t, ENTIDay, 1, 1), L"2024/3/8/6");
    CGmtTime Sunday = GmtTimeFromMarketTime(2024, 3, 10, 0, 0, 0);
    EXPECT_EQ(Time2String(Sunday, ENTIDay, 1, 0), L"2024/3/10/7");
    // The last argument moves the start of the week: the same Sunday is 7 when Monday comes first
    // and 1 when Sunday does.
    EXPECT_EQ(Time2String(Sunday, ENTIDay, 1, 1), L"2024/3/10/1");

    // Two-line form. Intervals of a day or more give year and date and ignore bSeconds, as the row
    // for 9 shows; shorter ones give date and time. An unknown interval such as 14 gives dashes.
    struct {
        int iInterval;
        bool bSeconds;
        const wchar_t* pszFirst;
        const wchar_t* pszSecond;
    } aLines[] = {
        {1, false, L"2024/", L"03/08/五"},
        {9, true, L"2024/", L"03/08/五"},
        {0, true, L"03/08/五", L"09:35:07"},
        {5, false, L"03/08/五", L"09:35"},
        {12, false, L"03/08/五", L"09:35"},
        {13, true, L"03/08/五", L"09:35:07"},
        {14, true, L"-", L"-"},
    };
    for (const auto& c : aLines) {
        CString a, b;
        Time2DateTimeStrings(t, E_NodeTimeInterval(c.iInterval), a, b, c.bSeconds);
        EXPECT_EQ(a, c.pszFirst) << c.iInterval;
        EXPECT_EQ(b, c.pszSecond) << c.iInterval;
    }
    // Filled beforehand, so the dashes prove that both texts are overwritten for a zero time.
    CString a = L"x", b = L"y";
    Time2DateTimeStrings(CGmtTime(), ENTIDay, a, b, true);
    EXPECT_EQ(a, L"-");
    EXPECT_EQ(b, L"-");
    EXPECT_EQ(GetWeekString(CTime(__time64_t(Sunday.GetTime()))), L"日");
    EXPECT_EQ(GetWeekString(CTime(__time64_t(0))), L"");
}

// A zero time gives an empty text and also a toast. The sink collects the toasts instead of
// showing them, one for each of the two calls.
TEST(ChartIndexHelpers, ZeroTimeSaysBug)
{
    std::vector<std::wstring> aToasts;
    app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring> aTexts, int, bool, int iMs, bool) {
        aToasts.insert(aToasts.end(), aTexts.begin(), aTexts.end());
        EXPECT_EQ(iMs, 2000);
    });
    CGmtTime Zero;
    EXPECT_EQ(Time2String(Zero, ENTIDay, 1, 0), L"");
    EXPECT_EQ(Time2FullString(Zero, ENTIMinute, 0), L"");
    // Taken away before the check, because the lambda refers to the local aToasts.
    app_services::SetToastSink(nullptr);
    EXPECT_EQ(aToasts, (std::vector<std::wstring>{L"BUG!", L"BUG!"}));
}

// Only an exact time counts as found: 161 lies between two bars and gives -1 and not its
// neighbour, just like 99 before the first and 400 after the last.
TEST(ChartIndexHelpers, SearchesByTime)
{
    CArray<CKLine, CKLine&> aBars;
    CArray<CTick, CTick&> aTicks;
    const long aTimes[] = {100, 160, 220, 280, 340};
    for (long l : aTimes) {
        CKLine k;
        k.m_TimeCurrent = l;
        aBars.Add(k);
        CTick t;
        // The ticks lie 250 ms after the full second and must still be found by that second, so
        // the fraction is left out of the comparison.
        t.m_TimeCurrent = CMsTime(CGmtTime(l), 250);
        aTicks.Add(t);
    }
    struct {
        long lTime;
        int iIndex;
    } aCases[] = {{100, 0}, {160, 1}, {220, 2}, {340, 4}, {99, -1}, {161, -1}, {400, -1}};
    for (const auto& c : aCases) {
        EXPECT_EQ(FindKLineIndexByTime(aBars, c.lTime), c.iIndex) << c.lTime;
        EXPECT_EQ(FindTickIndexByTime(aTicks, c.lTime), c.iIndex) << c.lTime;
    }
    CArray<CKLine, CKLine&> aNone;
    EXPECT_EQ(FindKLineIndexByTime(aNone, 100), -1);
}

// Each source field has a value of its own, so a conversion that mixes up two fields fails.
TEST(ChartIndexHelpers, Conversions)
{
    CTick Tick;
    Tick.m_TimeCurrent = CMsTime(CGmtTime(5000), 0);
    Tick.m_fPrice = 12.5f;
    Tick.m_fVolume = 300;
    Tick.m_fHold = 77;
    Tick.m_dwFlag = 'D';
    Tick.m_eTradeKind = ETKBuy;
    CKLine Bar;
    Tick2KLine(Tick, Bar);
    EXPECT_EQ(Bar.m_TimeCurrent.GetTime(), 5000);
    EXPECT_EQ(Bar.m_fPriceOpen, 12.5f);
    EXPECT_EQ(Bar.m_fPriceHigh, 12.5f);
    EXPECT_EQ(Bar.m_fPriceLow, 12.5f);
    EXPECT_EQ(Bar.m_fPriceClose, 12.5f);
    EXPECT_EQ(Bar.m_fPriceAvg, 12.5f);
    // The amount is not part of the tick but price times volume: 12.5 * 300.
    EXPECT_EQ(Bar.m_fAmount, 3750.0f);
    EXPECT_EQ(Bar.m_fHold, 77.0f);
    // In a bar made from a tick these two counters serve another purpose: one carries the tick's
    // flag, the other its deal side.
    EXPECT_EQ(Bar.m_usRiseMerchCount, 'D');
    EXPECT_EQ(Bar.m_usFallMerchCount, 1);  // active buy
    Tick.m_eTradeKind = ETKSell;
    Tick2KLine(Tick, Bar);
    EXPECT_EQ(Bar.m_usFallMerchCount, 2);

    CNodeData Node;
    Node.m_iID = 9000;
    Node.m_fOpen = 1, Node.m_fClose = 2, Node.m_fHigh = 3, Node.m_fLow = 0.5f, Node.m_fAvg = 1.5f;
    Node.m_fVolume = 10, Node.m_fAmount = 20, Node.m_fHold = 30;
    CKLine k;
    NodeData2KLine(Node, k);
    EXPECT_EQ(k.m_TimeCurrent.GetTime(), 9000);
    EXPECT_EQ(k.m_fPriceOpen, 1.0f);
    EXPECT_EQ(k.m_fPriceClose, 2.0f);
    EXPECT_EQ(k.m_fPriceHigh, 3.0f);
    EXPECT_EQ(k.m_fPriceLow, 0.5f);
    EXPECT_EQ(k.m_fPriceAvg, 1.5f);
    EXPECT_EQ(k.m_fVolume, 10.0f);
    EXPECT_EQ(k.m_fAmount, 20.0f);
    EXPECT_EQ(k.m_fHold, 30.0f);
    CTick t;
    // Set to something other than zero first, to show that the conversion clears it. The price
    // below comes from the node's close.
    t.m_dwFlag = 5;
    NodeData2Tick(Node, t);
    EXPECT_EQ(t.m_TimeCurrent.GetTime().GetTime(), 9000);
    EXPECT_EQ(t.m_dwFlag, 0u);
    EXPECT_EQ(t.m_fPrice, 2.0f);
    EXPECT_EQ(t.m_fVolume, 10.0f);
    EXPECT_EQ(t.m_fHold, 30.0f);
}

// Types 0 and 3 are marked at the ends of the market range, 2001 and 2020, both inclusive; 2000
// and 2021 fall outside. The other types are tried in market 2002, inside the range, so there the
// type alone decides.
TEST(ChartIndexHelpers, TMarkedTicks)
{
    struct {
        int iType, iMarket;
        bool bMarked;
    } aCases[] = {{0, 2001, true}, {3, 2020, true}, {5, 2002, false}, {6, 2002, false}, {8, 2002, false},
                  {21, 2002, false}, {40, 2002, false}, {200, 2002, false}, {3, 2000, false}, {3, 2021, false},
                  {3, 1, false}};
    for (const auto& c : aCases)
        EXPECT_EQ(BeTMarkedTick(c.iType, c.iMarket), c.bMarked) << c.iType << " " << c.iMarket;
}

TEST(ChartIndexHelpers, LookUpsWithoutSessionFindNothing)
{
    // A pointer that is not null and is never followed. It shows that a search that finds nothing
    // sets its result to null and does not leave the caller's old value.
    CMerch* p = reinterpret_cast<CMerch*>(1);
    EXPECT_EQ(FindTradeMerchByCodeAndName(L"600000", p), 0u);
    EXPECT_EQ(p, nullptr);
    p = reinterpret_cast<CMerch*>(1);
    EXPECT_EQ(FindTradeMerchByBreedNameAndCode(L"沪", L"600000", p), 0u);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(GetHSIMerch(nullptr), nullptr);
}

// Counts the calls, and can throw after counting, so a test can tell a swallowed exception from a
// call that never came.
class CRangeListener : public CUpdateShowDataChangeListener {
public:
    int m_iCalls = 0;
    bool m_bThrow = false;
    void OnShowDataTimeRangeChanged(T_MerchNodeUserData*) override
    {
        ++m_iCalls;
        if (m_bThrow)
            throw 1;
    }
};

// The guard notes the shown range when it is created and compares it when its block ends, so each
// change is made inside a block of its own and the count is read after it.
TEST(ChartIndexHelpers, ShownRangeGuard)
{
    T_MerchNodeUserData Data;
    CNodeSequence Nodes;
    Data.m_pKLinesShow = &Nodes;
    // Refills the same sequence in place, so the pointer in Data stays valid throughout the test.
    auto setNodes = [&](std::vector<std::pair<int64_t, uint32_t>> a) {
        Nodes.RemoveAll();
        for (auto [id, flag] : a) {
            CNodeData n;
            n.m_iID = id;
            n.m_dwFlag = flag;
            Nodes.Add(n);
        }
    };
    CRangeListener L;
    // Place holders at both ends count for nothing; changed values inside are no change.
    setNodes({{10, ENFFake}, {20, 0}, {30, 0}, {40, ENFFake}});
    {
        CUpdateShowDataChange Guard(&L, &Data);
        // The first and last real nodes are still 20 and 30: the leading place holder has moved,
        // the trailing one has gone and 25 is new in between.
        setNodes({{15, ENFFake}, {20, 0}, {25, 0}, {30, 0}});
    }
    EXPECT_EQ(L.m_iCalls, 0);
    {
        CUpdateShowDataChange Guard(&L, &Data);
        // The last real node moves from 30 to 40, which is a new range, so the listener is called
        // once.
        setNodes({{20, 0}, {30, 0}, {40, 0}});
    }
    EXPECT_EQ(L.m_iCalls, 1);
    L.m_bThrow = true;
    {
        CUpdateShowDataChange Guard(&L, &Data);
        // Going from some nodes to none counts as a change too. The listener throws from here on,
        // and an exception leaving the guard's destructor would end the program.
        Nodes.RemoveAll();
    }
    EXPECT_EQ(L.m_iCalls, 2);  // the listener's exception stays inside the guard
    {
        // A guard without a listener is allowed; the range changes here and the count stays.
        CUpdateShowDataChange Guard(nullptr, &Data);
        setNodes({{1, 0}});
    }
    EXPECT_EQ(L.m_iCalls, 2);
}

TEST(ChartIndexHelpers, KeyRepeatFilter)
{
    CKeyRepeatFilter Filter;
    // Real key codes are positive, and the negative entries stand for wheel steps, so both go
    // through one filter.
    const int aKeys[] = {34, 40, -1, -2};
    Filter.AddKeys(aKeys, 4);
    // The steps build on each other. Page Down passes at 1101 although 1100 was dropped just
    // before, so a dropped press does not restart the wait: 1101 - 1000 = 101. The times are kept
    // per key, which is why -2 at 1000 is not measured against Page Down.
    struct {
        int iKey;
        DWORD dwNow;
        int iTooSoon;
    } aSteps[] = {
        {34, 1000, 0}, {34, 1100, 1}, {34, 1101, 0},  // Page Down: 100 ms apart is dropped, 101 passes
        {-2, 1000, 0}, {-2, 1200, 1}, {-2, 1201, 0},  // wheel steps: 200 ms
        {33, 1000, 0}, {33, 1001, 0},                  // never registered
    };
    for (const auto& s : aSteps)
        EXPECT_EQ(Filter.IsTooSoon(s.iKey, s.dwNow), s.iTooSoon) << s.iKey << " at " << s.dwNow;
    EXPECT_FALSE(Filter.IsTooFrequent(33));
}

}  // namespace
