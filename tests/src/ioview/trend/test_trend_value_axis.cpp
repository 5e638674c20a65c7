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

namespace {

// The whole view over the embedded market before the open, its data asked for and answered.
class TrendBeforeTheOpen : public trendsub::TrendSubTest {
protected:
    void Load(int hhmm, int iKind)
    {
        CAbsCenterManager* pOld = center;
        center = CreateCenterManager(
            ticktest::TickCenterConfig("trend-preopen", trendtest::At(ticktest::kToday, hhmm).GetTime()));
        ASSERT_NE(center, nullptr);
        view.SetCenterManager(center);
        pOld->Release();
        CMerch* pMerch = Find(ticktest::kMarket);
        ASSERT_NE(pMerch, nullptr);
        view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        view.RequestViewData();
        Settle([] { return false; });
        if (iKind >= 0) {
            view.OnTrendBtnCommand(CIoViewTrend::kTrendBtnFirstId + iKind, 0);
            Settle([] { return false; });
        }
        view.RefreshRegion();
        platform::test::Pump();
        view.Draw();
        platform::test::Pump();
        ASSERT_EQ(view.m_SubRegions.GetSize(), 1);
        pSub = view.m_SubRegions[0].m_pSubRegionMain;
    }
    CChartRegion* pSub = nullptr;
};

// At 09:29 the opening minute's bar stands without volume: the volume axis keeps the empty
// grid of the time before the open (its values are all alike, so they have no range) and
// shows no negative value.
TEST_F(TrendBeforeTheOpen, TheVolumeAxisOfABarWithoutVolumeIsTheEmptyGrid)
{
    Load(929, -1);
    const T_MerchNodeUserData* pMain = view.Main();
    ASSERT_GT(pMain->m_aKLinesFull.GetSize(), 0) << "the opening minute's bar";
    for (INT_PTR i = 0; i < pMain->m_aKLinesFull.GetSize(); ++i)
        ASSERT_EQ(pMain->m_aKLinesFull[i].m_fVolume, 0.f);
    const auto& a = pSub->GetYDivides();
    ASSERT_GE(a.size(), 2u) << "the grid";
    for (const CAxisDivide& d : a) {
        EXPECT_TRUE(d.m_DivideText1.m_StrText.IsEmpty()) << std::string(CW2A(d.m_DivideText1.m_StrText));
        EXPECT_TRUE(d.m_DivideText2.m_StrText.IsEmpty());
    }
    EXPECT_EQ(view.m_aSubYAxisDivide.GetSize(), 0);
}

// The call-auction chart's axis scales the auction volumes: during the auction, when the
// sub-region holds no curve yet, and before the open beside the volume bar without volume.
void CheckAuctionAxis(trendtest::CTestTrendView& view, CChartRegion* pSub)
{
    ASSERT_EQ(view.GetCurTrendKind(), CIoViewTrend::kTrendKindAuction);
    ASSERT_TRUE(view.m_pAuctionNodes && view.m_pAuctionNodes->GetSize() > 0);
    float fLargest = 0;
    for (const CNodeData& n : view.m_pAuctionNodes->GetArray())
        fLargest = std::max(fLargest, n.m_fVolume);
    ASSERT_GT(fLargest, 0.f);

    CPriceToAxisYObject Axis;
    ASSERT_TRUE(view.GetAuctionAxisObject(FALSE, Axis));
    EXPECT_EQ(Axis.GetAxisYMin(), 0.f);
    EXPECT_EQ(Axis.GetAxisYMax(), fLargest);
    int iTop = 0, iZero = 0;
    ASSERT_TRUE(Axis.PriceYToRectY(fLargest, iTop)) << "the sticks have rows";
    ASSERT_TRUE(Axis.PriceYToRectY(0, iZero));
    EXPECT_LT(iTop, iZero);

    const auto& a = pSub->GetYDivides();
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a.front().m_DivideText1.m_StrText, L"-") << "zero";
    for (size_t i = 1; i < a.size(); ++i) {
        EXPECT_FALSE(a[i].m_DivideText1.m_StrText.IsEmpty()) << i;
        EXPECT_NE(a[i].m_DivideText1.m_StrText.Left(1), L"-") << i;
        EXPECT_LT(a[i].m_iPosPixel, a[i - 1].m_iPosPixel);
    }
    EXPECT_EQ(a.back().m_iPosPixel, pSub->RegionYToClient(iTop)) << "the top division at the largest volume";
}

TEST_F(TrendBeforeTheOpen, TheCallAuctionChartsAxisDuringTheAuction)
{
    Load(920, CIoViewTrend::kTrendKindAuction);
    ASSERT_EQ(pSub->GetCurveNum(), 0) << "no minute yet";
    CheckAuctionAxis(view, pSub);
}

TEST_F(TrendBeforeTheOpen, TheCallAuctionChartsAxisBesideTheBarWithoutVolume)
{
    Load(929, CIoViewTrend::kTrendKindAuction);
    ASSERT_GT(pSub->GetCurveNum(), 0) << "the volume bars";
    CheckAuctionAxis(view, pSub);
}

}  // namespace
