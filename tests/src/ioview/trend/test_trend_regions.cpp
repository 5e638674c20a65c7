// The intraday chart's regions (names, styles, skips and draw notifications), the chart
// settings it never saves and the titles of its price curves.
#include "trend_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using trendtest::MakeMerch;
using trendtest::StockDay;

namespace {

constexpr int kMon = 20240603;

// The using-declarations under public let the tests read and set these base members directly; the
// class adds no state or behaviour of its own.
class CRegionTrendView : public trendtest::CTestTrendView {
public:
    using CIoViewChart::m_iEnableRightY;
    using CIoViewChart::m_iKLineDrawType;
    using CIoViewChart::m_iKLineInterval;
    using CIoViewChart::m_iNodeNumber;
    using CIoViewChart::m_pRegionLeftY;
    using CIoViewChart::m_pRegionMain;
    using CIoViewChart::m_pRegionRightY;
    using CIoViewChart::m_pRegionSubAnchor;
    using CIoViewChart::m_pRegionXAxis;
    using CIoViewChart::m_pRegionXAxisLeft;
    using CIoViewChart::m_pRegionXAxisRight;
};

// The regions are checked straight after CreateRegion, on a view without a window, so nothing here
// depends on layout or drawing.
TEST(TrendRegions, SevenRegionsWithTheirNamesStylesSkipsAndNotifications)
{
    CRegionTrendView view;
    view.CreateRegion();
    struct Case {
        CChartRegion* pRegion;
        const wchar_t* pszName;
        uint32_t uiStyle;
        int iTopSkip;
        int iNotifies;
        bool bFromMain;  // the main region is its data source
    } aCases[] = {
        {view.m_pRegionMain, L"Trend", 0x8041, 18, 3, false},
        {view.m_pRegionXAxis, L"x轴", 0x20002, -1, 1, true},
        {view.m_pRegionSubAnchor, L"split", 0x8, -1, 1, false},
        {view.m_pRegionLeftY, L"左y轴", 0x11204, 18, 1, true},
        {view.m_pRegionRightY, L"右y轴", 0x10204, 18, 1, true},
        {view.m_pRegionXAxisLeft, L"左下角", 0x30008, -1, 2, false},
        {view.m_pRegionXAxisRight, L"右下角", 0x30008, -1, 2, false},
    };
    for (const Case& c : aCases) {
        ASSERT_NE(c.pRegion, nullptr) << std::string(CW2A(c.pszName, CP_UTF8));
        EXPECT_EQ(c.pRegion->GetName(), c.pszName);
        // The mask keeps the low 20 bits, which hold every style in the table, the largest being
        // 0x30008. Flags from bit 20 upwards may differ without failing the test.
        EXPECT_EQ(c.pRegion->GetFlag() & 0xFFFFF, c.uiStyle) << std::string(CW2A(c.pszName, CP_UTF8));
        EXPECT_TRUE(c.pRegion->IsViewDrawsAxes()) << "the view draws grids and axis texts";
        // A skip of -1 in the table means that the region's top skip is not checked, not that it
        // should be -1.
        if (c.iTopSkip >= 0) {
            EXPECT_EQ(c.pRegion->GetTopSkip(), c.iTopSkip) << std::string(CW2A(c.pszName, CP_UTF8));
        }
        EXPECT_EQ(c.pRegion->GetDrawNotifyNum(), c.iNotifies) << std::string(CW2A(c.pszName, CP_UTF8));
        // The cast selects the view's CRegionViewParam base, so the pointers compare equal even if
        // that base does not lie at the start of the object.
        EXPECT_EQ(c.pRegion->GetViewParam(), static_cast<CRegionViewParam*>(&view));
    }
    EXPECT_EQ(view.m_pRegionMain->GetLevel(), 1);
    EXPECT_EQ(view.m_pRegionMain->GetBottomSkip(), 0);
}

// All three members first get values other than the expected ones, so the -1, -1 and 0 read
// afterwards can only come from SetXmlSource.
TEST(TrendRegions, SavedSettingsCancelTheKLineCycleDrawTypeAndNodeCount)
{
    CRegionTrendView view;
    view.m_iKLineInterval = 5;
    view.m_iKLineDrawType = 2;
    view.m_iNodeNumber = 120;
    view.SetXmlSource();
    EXPECT_EQ(view.m_iKLineInterval, -1);
    EXPECT_EQ(view.m_iKLineDrawType, -1);
    EXPECT_EQ(view.m_iNodeNumber, 0);
}

TEST(TrendRegions, AStandAloneViewKeepsItsRightAxis)
{
    CRegionTrendView view;
    view.CreateRegion();
    view.m_iEnableRightY = 1;
    view.SplitRegion();
    EXPECT_EQ(view.m_iEnableRightY, 1);
}

// Both views get the same flag and the same calls. Only the parent differs: a plain window for the
// outer view, another chart view for the inner one.
TEST(TrendRegions, AViewInsideAnotherViewHasNoRightAxis)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
    CRegionTrendView outer, inner;
    ASSERT_TRUE(outer.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &frame, 1));
    ASSERT_TRUE(inner.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &outer, 2));
    for (CRegionTrendView* p : {&outer, &inner}) {
        // The flag is set right before SplitRegion, so the inner view's 0 shows that SplitRegion
        // itself clears it. The region object still exists then; only its width drops from 28 to
        // 0.
        p->m_iEnableRightY = 1;
        p->SplitRegion();
        ASSERT_NE(p->m_pRegionRightY, nullptr);
    }
    EXPECT_EQ(outer.m_iEnableRightY, 1);
    EXPECT_EQ(outer.m_pRegionRightY->GetRectView().Width(), 28);
    EXPECT_EQ(inner.m_iEnableRightY, 0);
    EXPECT_EQ(inner.m_pRegionRightY->GetRectView().Width(), 0);
    // Destroying a parent window also destroys its children's windows, so the order runs from the
    // innermost view outwards.
    inner.DestroyWindow();
    outer.DestroyWindow();
    frame.DestroyWindow();
}

// A main record gets the bare name. An overlay gets brackets, the price with the merchandise's
// decimals and an arrow for the side of the reference: 3.1416 with 3 decimals against 10 gives
// 3.142▼, and a price equal to the reference gets no arrow. With a zero reference or no price
// object, 叠加 stands in place of the price.
TEST(TrendCurveTitles, MainAndOverlayTitles)
{
    struct Case {
        bool bMain;
        float fRefer;
        bool bPrice;
        float fNew;
        int iDec;
        const wchar_t* pszWant;
    } aCases[] = {
        {true, 10.f, true, 10.57f, 2, L"浦发样本"},
        {false, 10.f, true, 10.57f, 2, L"[浦发样本 10.57▲]"},
        {false, 10.f, true, 9.5f, 2, L"[浦发样本 9.50▼]"},
        {false, 10.f, true, 10.f, 2, L"[浦发样本 10.00]"},
        {false, 10.f, true, 3.1416f, 3, L"[浦发样本 3.142▼]"},
        {false, 0.f, true, 10.57f, 2, L"[浦发样本 叠加] "},
        {false, 10.f, false, 0.f, 2, L"[浦发样本 叠加] "},
    };
    for (const Case& c : aCases) {
        CMerch* pMerch = MakeMerch(ERTStockCn, L"浦发样本", c.iDec);
        if (c.bPrice) {
            pMerch->m_pRealtimePrice->m_fPriceNew = c.fNew;
        } else {
            // The pointer is cleared after the delete, because SetCurveTitle has to find null here
            // and not a dangling address.
            delete pMerch->m_pRealtimePrice;
            pMerch->m_pRealtimePrice = nullptr;
        }
        T_MerchNodeUserData data(pMerch, c.bMain);
        CNodeSequence nodes;
        // SetCurveTitle writes the title as the name of the sequence that m_pKLinesShow points to,
        // so the result is read from nodes and not from the view.
        data.m_pKLinesShow = &nodes;
        data.m_TrendTradingDayInfo.m_fPricePrevClose = c.fRefer;
        CRegionTrendView view;
        view.SetCurveTitle(&data);
        EXPECT_EQ(std::string(CW2A(nodes.GetName(), CP_UTF8)), std::string(CW2A(c.pszWant, CP_UTF8)));
    }
}

TEST(TrendCurveTitles, ARecordWithoutNodesOrMerchandiseKeepsItsTitle)
{
    CRegionTrendView view;
    CNodeSequence nodes;
    nodes.SetName(L"原名");
    T_MerchNodeUserData noMerch(nullptr, false);
    noMerch.m_pKLinesShow = &nodes;
    view.SetCurveTitle(&noMerch);
    EXPECT_EQ(nodes.GetName(), L"原名");
    // This record has merchandise but no sequence to name, and the next call passes no record at
    // all. Both have to return without touching anything, so the earlier name is still there at
    // the end.
    T_MerchNodeUserData noNodes(MakeMerch(ERTStockCn), false);
    view.SetCurveTitle(&noNodes);
    view.SetCurveTitle(nullptr);
    EXPECT_EQ(nodes.GetName(), L"原名");
}

}  // namespace
