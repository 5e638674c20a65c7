// The K-line view's value ranges (the step table, the user's top and bottom), the bar slots
// and the time-axis labels of each cycle, and the value-axis labels.
#include "kline_draw_view.h"

#include "commonlib/NumberFormat.h"
#include "indicalc/FormulaLib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using klinetest::Bar;
using klinetest::CDrawKLineView;

namespace {

// Each test gets its own window and center. Most feed bars through ShowBars and then read the
// result from the region, or from CalcMainXAxis through Labels().
class KLineAxis : public ::testing::Test {
protected:
    void SetUp() override
    {
        win.Make();
        pMerch = center.Add(0, 0, L"600001", L"测试股份");
    }
    // The aligned range of one bar's low and high in the main region.
    std::pair<float, float> RangeOf(float fLow, float fHigh)
    {
        // A single day bar whose open is the low and whose close is the high, so its two ends are
        // exactly the values given.
        view().ShowBars(pMerch, {Bar(GmtTimeFromDate(20240102).GetTime(), fLow, fHigh, fLow, fHigh)});
        view().CalcReginMinMax(view().m_pRegionMain, 1);
        return {view().m_pRegionMain->m_fMinPrice, view().m_pRegionMain->m_fMaxPrice};
    }
    std::vector<std::wstring> Labels()
    {
        CArray<CAxisNode, CAxisNode&> aNodes;
        CArray<CAxisDivide, CAxisDivide&> aDivides;
        // Returns the first text of each division only, in axis order. Bars without a label make
        // no entry, so tests compare the complete list.
        EXPECT_EQ(view().CalcMainXAxis(nullptr, aNodes, aDivides), 1);
        std::vector<std::wstring> a;
        for (INT_PTR i = 0; i < aDivides.GetSize(); ++i)
            a.push_back(std::wstring(aDivides[i].m_DivideText1.m_StrText.GetString()));
        return a;
    }
    CDrawKLineView& view() { return *win.view; }

    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    klinetest::T_KLineWindow win;
};

TEST_F(KLineAxis, RangesWidenToWholeSteps)
{
    // The low goes down and the high goes up to a multiple of the step. In the first row 9.87
    // becomes 9.85 and 10.37 becomes 10.40; in the fourth the step is 1500, so 100 becomes 0 and
    // 15100 becomes 11 * 1500 = 16500.
    struct Row {
        float fLow, fHigh, fMin, fMax;
    } rows[] = {
        {9.87f, 10.37f, 9.85f, 10.40f},     // size 0.5: step 0.05
        {10.0f, 10.0f, 10.0f, 10.0f},       // flat: step 0.0001, nothing added
        {12.3f, 14.15f, 12.3f, 14.2f},      // size 1.85: step 0.1
        {100.0f, 15100.0f, 0.0f, 16500.0f}, // size 15000: a tenth of it, not 1000
        {-3.0f, 5.0f, -3.0f, 5.0f},         // a non-positive end: left as it is
    };
    for (const Row& r : rows) {
        const auto [fMin, fMax] = RangeOf(r.fLow, r.fHigh);
        EXPECT_NEAR(fMin, r.fMin, 1e-3) << r.fLow << ".." << r.fHigh;
        EXPECT_NEAR(fMax, r.fMax, 1e-3) << r.fLow << ".." << r.fHigh;
        EXPECT_FALSE(view().m_pRegionMain->m_bRecalcRange);
    }
    // The last row ran from -3 to 5, so 5 is the top left behind in the view.
    EXPECT_NEAR(view().m_fMaxPrice, 5.0f, 1e-4) << "the main range is remembered";
}

TEST_F(KLineAxis, TheUsersTopAndBottomHoldOnlyWithoutOverlays)
{
    view().m_KLineBParam.m_bUseMaxTop = 1;
    view().m_KLineBParam.m_fUserMaxTop = 20.0f;
    view().m_KLineBParam.m_bUseMinLow = 1;
    view().m_KLineBParam.m_fUserMinLow = 5.0f;
    // The bar's own range would be 9.85 to 10.40; both user values replace it while the raw top
    // still holds the computed one.
    RangeOf(9.87f, 10.37f);
    EXPECT_FLOAT_EQ(view().m_pRegionMain->m_fMaxPrice, 20.0f);
    EXPECT_FLOAT_EQ(view().m_pRegionMain->m_fMinPrice, 5.0f);
    EXPECT_NEAR(view().m_pRegionMain->m_fMaxPriceRaw, 10.40f, 1e-4) << "the computed range is kept";

    CMerch* pOther = center.Add(0, 0, L"600002", L"叠加股份");
    // A second merchandise in the main region is enough to set the user's values aside, although
    // both flags are still on.
    ASSERT_NE(view().CreateMerchNodeUserData(pOther, false, nullptr), nullptr);
    view().CalcReginMinMax(view().m_pRegionMain, 1);
    EXPECT_NEAR(view().m_pRegionMain->m_fMaxPrice, 10.40f, 1e-4);
    EXPECT_NEAR(view().m_pRegionMain->m_fMinPrice, 9.85f, 1e-4);
}

TEST(KLineAxisSlots, SlotsFollowTheWidthPerBar)
{
    CArray<CAxisNode, CAxisNode&> a;
    CIoViewKLine::LayoutAxisSlots(100, 600, 150, a);
    ASSERT_EQ(a.GetSize(), 150);
    // Two of the 600 pixels are left out before dividing, which gives about 3.987 per bar. Slot 1
    // starts at 100 + 3.987, taken as 104, and slot 149 at 100 + 594.01, taken as 694.
    EXPECT_FLOAT_EQ(a[0].m_fPixelWidthPerUnit, 598.0f / 150.0f);
    struct Row {
        int k, iFirst, iLast, iCentre;
    } rows[] = {{0, 100, 103, 101}, {1, 104, 107, 105}, {149, 694, 697, 695}};
    for (const Row& r : rows) {
        EXPECT_EQ(a[r.k].m_iStartPixel, r.iFirst) << r.k;
        // iLast is the last pixel inside the slot, while m_iEndPixel is one past it and equals the
        // next slot's start.
        EXPECT_EQ(a[r.k].m_iEndPixel, r.iLast + 1) << r.k;
        EXPECT_EQ(a[r.k].m_iCenterPixel, r.iCentre) << r.k;
    }
    for (int k = 1; k < 150; ++k)
        EXPECT_EQ(a[k].m_iStartPixel, a[k - 1].m_iEndPixel) << "slots touch: " << k;
}

TEST_F(KLineAxis, TimeLabelsOfEachCycle)
{
    // A one-minute chart: hours and half hours at their slot starts, the date on a new day.
    std::vector<CKLine> aMinutes;
    // Five bars give three labels: 14:29 and 14:31 are on no half hour, and 9:31 is labelled only
    // because it opens a new day, with the date in place of the time.
    for (int64_t t : {GmtTimeFromMarketTime(2024, 3, 4, 14, 29).GetTime(), GmtTimeFromMarketTime(2024, 3, 4, 14, 30).GetTime(),
                      GmtTimeFromMarketTime(2024, 3, 4, 14, 31).GetTime(), GmtTimeFromMarketTime(2024, 3, 5, 9, 31).GetTime(),
                      GmtTimeFromMarketTime(2024, 3, 5, 10, 0).GetTime()})
        aMinutes.push_back(Bar(t, 10, 11, 9, 10));
    view().ShowBars(pMerch, aMinutes, ENTIMinute);
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"14:30", L"03/05", L"10:00"}));

    // Thirty minutes: every bar.
    view().ShowBars(pMerch, {aMinutes[0], aMinutes[2], aMinutes[4]}, ENTIMinute30);
    // The third bar is 10:00 of the next day, and again the date takes the place of the time.
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"14:29", L"14:31", L"03/05"}));

    // Days: the full date first and at a new year, the month at a new month.
    std::vector<CKLine> aDays;
    // December 29 and January 31 start neither a month nor a year and stay without a label.
    // January 2 shows the full date because the year changed, February 1 just the month.
    for (int d : {20231228, 20231229, 20240102, 20240131, 20240201})
        aDays.push_back(Bar(GmtTimeFromDate(d).GetTime(), 10, 11, 9, 10));
    view().ShowBars(pMerch, aDays, ENTIDay);
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"2023/12/28(四)", L"2024/01/02(二)", L"02"}));

    // Years: the first bar only.
    view().ShowBars(pMerch, aDays, ENTIYear);
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"2023/12/28(四)"}));

    // A cycle out of range gives no axis.
    view().m_MerchParamArray[0]->m_eTimeIntervalFull = E_NodeTimeInterval(14);
    // Called directly because Labels() expects the call to succeed.
    CArray<CAxisNode, CAxisNode&> aNodes;
    CArray<CAxisDivide, CAxisDivide&> aDivides;
    EXPECT_EQ(view().CalcMainXAxis(nullptr, aNodes, aDivides), 0);
}

TEST_F(KLineAxis, LabelModesByCycle)
{
    // The limit lies between 60 and 90 minutes: 60 and a user cycle of 45 share mode 0, while 90
    // and 240 fall into mode 1.
    struct Row {
        int iCycle, iUserMinutes, iMode;
    } rows[] = {{ENTIMinute, 0, 0},      {ENTIMinute60, 0, 0}, {ENTIMinuteUser, 45, 0}, {ENTIMinuteUser, 90, 1},
                {ENTIMinute240, 0, 1},   {ENTIDay, 0, 2},      {ENTIWeek, 0, 2},        {ENTIMonth, 0, 3},
                {ENTIQuarter, 0, 3},     {ENTIYear, 0, 4}};
    for (const Row& r : rows)
        EXPECT_EQ(CIoViewKLine::GetXAxisLabelMode(r.iCycle, r.iUserMinutes), r.iMode) << r.iCycle << "/" << r.iUserMinutes;
}

TEST_F(KLineAxis, PriceLabelsKeepTheirDistanceAndEndAtTheTop)
{
    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, 60));
    // The divisions are read only after a refresh and a pumped message queue, so that the window
    // has redrawn with the new bars.
    view().RefreshRegion();
    platform::test::Pump();
    const std::vector<CAxisDivide>& a = view().m_pRegionMain->GetYDivides();
    ASSERT_GE(a.size(), 2u);
    // The absolute distance is used, so the check holds whichever way the pixels run along the
    // axis.
    for (size_t i = 1; i < a.size(); ++i)
        EXPECT_GE(std::abs(a[i].m_iPosPixel - a[i - 1].m_iPosPixel), CIoViewKLine::kMinYLabelGap) << i;
    for (const CAxisDivide& d : a) {
        EXPECT_EQ(d.m_eLineStyle, CAxisDivide::ELSDot);
        EXPECT_EQ(d.m_DivideText1.m_uiTextAlign, 0x26u);
        EXPECT_EQ(d.m_DivideText2.m_uiTextAlign, 0x24u);
        EXPECT_EQ(d.m_DivideText1.m_StrText, d.m_DivideText2.m_StrText);
    }
    // The last division stands at the axis top.
    int yTop;
    // The axis maximum is turned into a region row and then a client row, because the divisions
    // are kept in client coordinates.
    CChartCurve* pCurve = view().m_pRegionMain->GetDependentCurve();
    ASSERT_TRUE(pCurve->AxisYToRegionY(pCurve->GetAxisYCalcObject().GetAxisYMax(), yTop));
    EXPECT_EQ(a.back().m_iPosPixel, view().m_pRegionMain->RegionYToClient(yTop));
}

TEST_F(KLineAxis, PercentageLabelsFromTheBaseWithOneAtTheTop)
{
    // Closes from 10 to 18.3: 0% to 83% above the first close.
    std::vector<CKLine> a;
    // The last close is 10 + 8.3 * 39 / 39 = 18.3, which is 83% over the first close of 10. As 83
    // is no round step, it can appear only if the top gets a label of its own.
    for (int i = 0; i < 40; ++i) {
        const float f = 10.0f + 8.3f * float(i) / 39.0f;
        a.push_back(Bar(GmtTimeFromDate(20240102).GetTime() + i * 86400, f, f, f, f));
    }
    a[0].m_fPriceOpen = a[0].m_fPriceHigh = a[0].m_fPriceLow = 10.0f;
    view().ShowBars(pMerch, a);
    view().SetAxisYType(EAYTPercent);  // the chart's axis type reaches its curves before they draw
    view().RefreshRegion();
    platform::test::Pump();
    std::vector<std::wstring> aTexts;
    for (const CAxisDivide& d : view().m_pRegionMain->GetYDivides())
        aTexts.push_back(std::wstring(d.m_DivideText1.m_StrText.GetString()));
    ASSERT_FALSE(aTexts.empty());
    EXPECT_EQ(aTexts.front(), L"0%");
    EXPECT_EQ(aTexts.back(), L"83%") << "the top's own percentage";
}

}  // namespace

namespace {

TEST_F(KLineAxis, ASubRegionShowsItsIndicatorsReferenceLinesOnly)
{
    ASSERT_EQ(view().AddSubRegion(0, 0, 0, 0), 1);
    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, 80));
    CChartRegion* pSub = view().m_SubRegions[0].m_pSubRegionMain;
    T_IndexParam* pRsi = view().AddIndex(pSub, L"RSI", 1, false);
    ASSERT_NE(pRsi, nullptr) << CStringA(view().GetLastIndexSupportMsg()).GetString();
    view().RefreshRegion();
    platform::test::Pump();
    EXPECT_GE(pSub->GetYDivides().size(), 2u) << "an even split without reference lines";

    // The reference lines are written straight into the formula the region already shows, and the
    // next refresh must pick them up without the indicator being added again.
    pRsi->pContent->numExtraY = 3;
    pRsi->pContent->extraY[0] = 20, pRsi->pContent->extraY[1] = 50, pRsi->pContent->extraY[2] = 80;
    pRsi->pContent->extraY[3] = 0;
    view().RefreshRegion();
    platform::test::Pump();
    // The axis follows the computed values, so a reference line may lie outside it and then gets
    // no label. With an axis from 30 to 70 only 50 would be expected.
    const float fMin = pSub->GetDependentCurve()->GetAxisYCalcObject().GetAxisYMin();
    const float fMax = pSub->GetDependentCurve()->GetAxisYCalcObject().GetAxisYMax();
    std::vector<std::wstring> aExpected;
    for (float f : {20.0f, 50.0f, 80.0f})
        if (f >= fMin && f <= fMax)
            aExpected.push_back(std::wstring(Float2String(f, pMerch->m_MerchInfo.m_iSaveDec, true, false, false).GetString()));
    // Without this an axis that holds none of the three lines would let the comparison pass on two
    // empty lists.
    ASSERT_FALSE(aExpected.empty());
    std::vector<std::wstring> aTexts;
    for (const CAxisDivide& d : pSub->GetYDivides())
        aTexts.push_back(std::wstring(d.m_DivideText1.m_StrText.GetString()));
    EXPECT_EQ(aTexts, aExpected);
}

}  // namespace
