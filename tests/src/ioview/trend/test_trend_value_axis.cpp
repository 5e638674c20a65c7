// The intraday value axes: the price axis's even steps around an exact middle with unsigned
// percentages coloured by side, and a sub-region's two or three steps whose large values
// lose their decimals.
#include "trend_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using trendtest::MakeMerch;
using trendtest::StockDay;

namespace {

class CAxisTrendView : public trendtest::CTestTrendView {
public:
    using CIoViewChart::m_pRegionMain;
    using CIoViewTrend::GetIoViewColor;
};

// A region of the view with a dependent curve over an axis range.
CChartCurve* Axis(CChartRegion* pRegion, const CRect& rcView, float fMin, float fMax)
{
    pRegion->SetRectView(rcView);
    CChartCurve* pCurve = pRegion->CreateCurve(ECFDependent);
    const CRect rc = pRegion->GetRectCurves();
    pCurve->GetAxisYCalcObject().SetAxisYRange(fMin, fMax);
    pCurve->GetAxisYCalcObject().SetRectY(rc.top - rcView.top, rc.bottom - rcView.top);
    return pCurve;
}

TEST(TrendValueAxis, ThePriceAxisHasEvenStepsAroundAnExactMiddleWithUnsignedPercentages)
{
    CAxisTrendView view;
    view.AddRecord(MakeMerch(ERTStockCn, L"样本", 2), StockDay(20240603));
    view.CreateRegion();
    CChartCurve* pCurve = Axis(view.m_pRegionMain, CRect(0, 0, 600, 418), 9.f, 11.f);
    pCurve->SetPriceBase(10.f);
    CArray<CAxisDivide, CAxisDivide&> a;
    view.CalcMainYAxis(nullptr, a);
    ASSERT_GE(a.GetSize(), 3);
    const INT_PTR n = a.GetSize() - 1;
    ASSERT_EQ(n % 2, 0);
    const INT_PTR mid = n / 2;
    EXPECT_EQ(a[mid].m_DivideText2.m_StrText, L"10.00");
    EXPECT_EQ(a[mid].m_eLineStyle, CAxisDivide::ELSDouble);
    EXPECT_EQ(a[0].m_DivideText2.m_StrText, L"9.00");
    EXPECT_EQ(a[0].m_DivideText1.m_StrText, L"10.00");  // -10 %, shown unsigned
    EXPECT_EQ(a[n].m_DivideText2.m_StrText, L"11.00");
    EXPECT_EQ(a[n].m_DivideText1.m_StrText, L"10.00");
    for (INT_PTR i = 0; i <= n; ++i) {
        const int iColor = i < mid ? 8 : (i > mid ? 6 : 7);
        EXPECT_EQ(a[i].m_DivideText1.m_lTextColor, view.GetIoViewColor(E_SysColor(iColor))) << i;
        EXPECT_EQ(a[i].m_DivideText1.m_uiTextAlign, 0x26u);
        EXPECT_EQ(a[i].m_DivideText2.m_uiTextAlign, 0x24u);
        EXPECT_EQ(a[i].m_DivideText1.m_StrText.Find(L'-'), -1) << i;
        if (i > 0) {
            EXPECT_LT(a[i].m_iPosPixel, a[i - 1].m_iPosPixel) << i;  // upward
        }
    }
    EXPECT_EQ(view.m_aMainYAxisDivide.GetSize(), a.GetSize());
}

TEST(TrendValueAxis, ASubRegionHasTwoOrThreeStepsAndLargeValuesLoseTheirDecimals)
{
    CAxisTrendView view;
    view.AddRecord(MakeMerch(ERTStockCn, L"样本", 2), StockDay(20240603));
    struct Case {
        int iHeight;
        float fMin, fMax;
        int iSteps;
        const wchar_t* pszTop;
        const wchar_t* pszFirst;
    } aCases[] = {
        {30, 0.f, 3.f, 2, L"3.00", L"-"},  // zero shows as a dash
        {400, 0.f, 3.f, 3, L"3.00", L"-"},
        {400, 0.f, 3000.f, 3, L"3000", L"-"},
    };
    for (const Case& c : aCases) {
        auto pRegion = std::make_unique<CChartRegion>(&view, &view, L"sub", 0);
        Axis(pRegion.get(), CRect(0, 0, 600, c.iHeight), c.fMin, c.fMax);
        CArray<CAxisDivide, CAxisDivide&> a;
        view.CalcSubYAxis(pRegion.get(), nullptr, a);
        ASSERT_EQ(a.GetSize(), c.iSteps + 1) << c.iHeight;
        EXPECT_EQ(a[0].m_DivideText1.m_StrText, c.pszFirst);
        EXPECT_EQ(a[c.iSteps].m_DivideText2.m_StrText, c.pszTop);
        EXPECT_EQ(a[0].m_eLineStyle, CAxisDivide::ELSDot);
        EXPECT_EQ(a[0].m_DivideText1.m_lTextColor, view.GetIoViewColor(E_SysColor(16)));
        // No room above the curves: the top value hangs below its line.
        EXPECT_EQ(a[c.iSteps].m_DivideText1.m_uiTextAlign, 0x22u);
        EXPECT_EQ(a[c.iSteps].m_DivideText2.m_uiTextAlign, 0x20u);
        pRegion->Destruct();
    }
}

// Without data, both value axes show an empty grid between the day's initial time and its
// open, and nothing after the open.
TEST(TrendValueAxis, AnEmptyGridBeforeTheOpenOnlyWithoutData)
{
    struct Case {
        int hhmm;
        bool bGrid;
    } aCases[] = {{759, false}, {900, true}, {930, true}, {931, false}};
    for (const Case& c : aCases) {
        CAbsCenterManager* center = CreateCenterManager(
            ticktest::TickCenterConfig("trend-axis", trendtest::At(20240603, c.hhmm).GetTime()));
        ASSERT_NE(center, nullptr);
        {
            CAxisTrendView view;
            view.SetCenterManager(center);
            view.AddRecord(MakeMerch(ERTStockCn, L"样本", 2), StockDay(20240603));  // starts 08:00
            view.CreateRegion();
            view.m_pRegionMain->SetRectView(CRect(0, 0, 600, 418));
            CAxisDivide old;
            view.m_aMainYAxisDivide.Add(old);
            CArray<CAxisDivide, CAxisDivide&> a;
            view.CalcMainYAxis(nullptr, a);
            EXPECT_EQ(view.m_aMainYAxisDivide.GetSize(), 0) << c.hhmm;
            if (!c.bGrid) {
                EXPECT_EQ(a.GetSize(), 0) << c.hhmm;
            } else {
                // 400 pixels of lines 24 high: 16 steps from the bottom up to the top.
                ASSERT_EQ(a.GetSize(), 17) << c.hhmm;
                EXPECT_EQ(a[0].m_iPosPixel, 418);
                EXPECT_EQ(a[16].m_iPosPixel, 18);
                for (INT_PTR i = 0; i < a.GetSize(); ++i) {
                    EXPECT_TRUE(a[i].m_DivideText1.m_StrText.IsEmpty());
                    EXPECT_EQ(a[i].m_eLineStyle, i == 8 ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne) << i;
                    if (i > 0) {
                        EXPECT_LT(a[i].m_iPosPixel, a[i - 1].m_iPosPixel) << i;
                    }
                }
            }
            view.SetCenterManager(nullptr);
        }
        center->Release();
    }
}

}  // namespace
