// A picture of a one-day intraday chart built from minute bars: its regions, time axis and
// value axes as plotcore draws them from the view's divisions.
#include "platform_test.h"
#include "plotcore/Drawers.h"
#include "quotemodel/MerchKLineNode.h"
#include "trend_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace pt = platform::test;
using trendtest::At;
using trendtest::MakeMerch;
using trendtest::StockDay;

namespace {

constexpr int kMon = 20240603;

class CPictureTrendView : public trendtest::CTestTrendView {
public:
    using CIoViewChart::m_pRegionMain;
    using CIoViewChart::m_pRegionXAxis;
};

TEST(TrendPicture, AOneDayChartWithItsTimeAndValueAxes)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
    CPictureTrendView view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &frame, 1));
    pt::Pump();
    ASSERT_NE(view.m_pRegionMain, nullptr);

    CMerch* pMerch = MakeMerch(ERTStockCn, L"样本股份");
    pMerch->m_pRealtimePrice->m_fPriceOpen = 10.f;
    pMerch->m_pRealtimePrice->m_fPricePrevClose = 10.f;
    std::vector<CKLine> a;
    for (int hhmm : {930, 1300})
        for (int i = 0; i < 120; ++i) {
            CKLine k;
            k.m_TimeCurrent = At(kMon, hhmm) + CGmtTimeSpan(i * 60);
            const float f = 10.f + 0.3f * std::sin(float(a.size()) / 30.f);
            k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = f;
            k.m_fPriceAvg = 10.f;
            k.m_fVolume = 1000;
            a.push_back(k);
        }
    pMerch->GetOrCreateMerchKLineNode(EKTBMinute)->MergeKLines(a.data(), int(a.size()));
    view.SetDays({StockDay(kMon)});
    T_MerchNodeUserData* pData = view.AddRecord(pMerch, StockDay(kMon));
    pData->m_TrendTradingDayInfo.m_fPricePrevClose = 10.f;
    CNodeSequence* pNodes = view.CreateNodes();  // the chart frees it with the record
    pData->m_pKLinesShow = pNodes;
    CChartCurve* pPrice = view.m_pRegionMain->CreateCurve(0x104203);
    pPrice->AttatchDrawer(new CChartDrawer(&view, 6));
    pPrice->AttatchNodes(pNodes);
    if (view.m_pRegionXAxis)
        view.m_pRegionXAxis->CreateCurve(0x4207)->AttatchNodes(pNodes);
    ASSERT_TRUE(view.UpdateMainMerchKLine(pData));
    ASSERT_EQ(pNodes->GetSize(), 241);
    view.SplitRegion();
    view.m_pRegionMain->SetDrawFlag(ERDFAll);
    view.Draw();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath("trend_1day.png")));
    const pt::Capture shot = pt::CaptureWindow(frame.m_hWnd);
    // The price line crosses the middle of the chart, and the value axes carry their texts.
    std::set<COLORREF> line, axis;
    for (int y = 30; y < 450; ++y) {
        line.insert(shot.at(450, y));
        for (int x = 2; x < 28; ++x)
            axis.insert(shot.at(x, y));
    }
    EXPECT_GE(line.size(), 2u);
    EXPECT_GT(axis.size(), 3u);
    view.DestroyWindow();
    frame.DestroyWindow();
    pt::Pump();
}

}  // namespace
