// The index trend's day of minute bars, its value ranges, its axes and its data window, on
// trading days and bars built by hand.
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/chart/IoViewExpTrend.h"
#include "platform_test.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "../trend/tick_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace pt = platform::test;
using ticktest::At;
using ticktest::MakeDay;

namespace {

constexpr int kAxisDay = 20240603;

// A day with two sessions and a previous close, which is the reference price for changes, for the
// value range and for minutes before the first bar.
CTrendTradingDayInfo StockDayInfo(float fRefer)
{
    CTrendTradingDayInfo Info;
    Info.m_bInit = true;
    Info.m_MarketIOCTime = MakeDay(kAxisDay, {{930, 1130}, {1300, 1500}});
    Info.m_fPricePrevClose = fRefer;
    return Info;
}

// A flat bar: all prices and the average equal the close, and the amount is volume times close. A
// range taken from such a bar is exactly its close.
CKLine Bar(int hhmm, float fClose, float fVolume = 100)
{
    CKLine k;
    k.m_TimeCurrent = At(kAxisDay, hhmm);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = k.m_fPriceAvg = fClose;
    k.m_fVolume = fVolume;
    k.m_fAmount = fVolume * fClose;
    return k;
}

// Every minute of both sessions, both ends included.
std::vector<CKLine> FullDay()
{
    std::vector<CKLine> a;
    for (auto [iFrom, iTo] : {std::pair{930, 1130}, std::pair{1300, 1500}})
        for (CGmtTime t = At(kAxisDay, iFrom); t <= At(kAxisDay, iTo); t += CGmtTimeSpan(60)) {
            // The closes run through 10.00 to 10.06 and start again. The time given to Bar is a
            // placeholder that the next line replaces.
            CKLine k = Bar(iFrom, 10.f + float(a.size() % 7) / 100.f);
            k.m_TimeCurrent = t;
            a.push_back(k);
        }
    return a;
}

TEST(ExpTrendBars, TheShownDayHasOneBarPerSessionMinuteUpToNow)
{
    const CTrendTradingDayInfo Info = StockDayInfo(10.f);
    CArray<CKLine, const CKLine&> aShow;

    // The first minute without a bar: the reference bar, flat at the reference price.
    const std::vector<CKLine> aLate = {Bar(932, 10.2f), Bar(933, 10.3f)};
    // At 09:33 the day has four minutes, 09:30 to 09:33. Bars exist for the last two, so indices 0
    // and 1 are reference bars and index 2 is the bar of 09:32.
    ASSERT_TRUE(CIoViewExpTrend::FillShowBars(aShow, Info, At(kAxisDay, 933), aLate.data(), int(aLate.size())));
    ASSERT_EQ(aShow.GetSize(), 4);
    EXPECT_EQ(aShow[0].m_TimeCurrent, At(kAxisDay, 930));
    EXPECT_FLOAT_EQ(aShow[0].m_fPriceClose, 10.f);
    EXPECT_FLOAT_EQ(aShow[0].m_fPriceHigh, 10.f);
    EXPECT_FLOAT_EQ(aShow[0].m_fVolume, 0.f);
    EXPECT_EQ(aShow[1].m_TimeCurrent, At(kAxisDay, 931)) << "the reference bar repeats";
    EXPECT_FLOAT_EQ(aShow[1].m_fPriceClose, 10.f);
    EXPECT_FLOAT_EQ(aShow[2].m_fPriceClose, 10.2f);

    // A minute without trading repeats the previous one with no volume or amount.
    const std::vector<CKLine> aGap = {Bar(930, 10.1f, 500), Bar(933, 10.4f, 300)};
    // The minutes 09:31 and 09:32 are missing between two bars. They carry on the close of 10.1
    // but not the volume of 500, which would otherwise be counted again.
    ASSERT_TRUE(CIoViewExpTrend::FillShowBars(aShow, Info, At(kAxisDay, 1500), aGap.data(), int(aGap.size())));
    ASSERT_GE(aShow.GetSize(), 4);
    for (int i : {1, 2}) {
        EXPECT_EQ(aShow[i].m_TimeCurrent, At(kAxisDay, 930) + CGmtTimeSpan(60 * i));
        EXPECT_FLOAT_EQ(aShow[i].m_fPriceClose, 10.1f);
        EXPECT_FLOAT_EQ(aShow[i].m_fVolume, 0.f);
        EXPECT_FLOAT_EQ(aShow[i].m_fAmount, 0.f);
    }
    EXPECT_FLOAT_EQ(aShow[3].m_fVolume, 300.f);

    // A whole day: 121 minutes a session.
    const std::vector<CKLine> aDay = FullDay();
    ASSERT_EQ(aDay.size(), 242u);
    // The server time of 16:00 lies after the close, and the day still ends at 15:00.
    ASSERT_TRUE(CIoViewExpTrend::FillShowBars(aShow, Info, At(kAxisDay, 1600), aDay.data(), int(aDay.size())));
    EXPECT_EQ(aShow.GetSize(), 242);

    // Nothing later than the server time, whatever the bars hold.
    ASSERT_TRUE(CIoViewExpTrend::FillShowBars(aShow, Info, At(kAxisDay, 1030, 30), aDay.data(), int(aDay.size())));
    ASSERT_EQ(aShow.GetSize(), 61);
    EXPECT_EQ(aShow[60].m_TimeCurrent, At(kAxisDay, 1030));
    // The midday break adds no bars, so 13:00 follows 11:30 directly at index 121.
    ASSERT_TRUE(CIoViewExpTrend::FillShowBars(aShow, Info, At(kAxisDay, 1301), aDay.data(), int(aDay.size())));
    EXPECT_EQ(aShow.GetSize(), 121 + 2) << "the morning and 13:00, 13:01";

    // No day: nothing to lay the bars on.
    CTrendTradingDayInfo NoDay;
    EXPECT_FALSE(CIoViewExpTrend::FillShowBars(aShow, NoDay, At(kAxisDay, 1400), aDay.data(), int(aDay.size())));
    // The array still held 123 bars from the call before. A refused day must empty it, or the old
    // day would stay on show.
    EXPECT_EQ(aShow.GetSize(), 0);
}

TEST(ExpTrendBars, ADayOfMoreSessionMinutesThanUnitsGrowsTheArray)
{
    // 30 one-minute sessions: 60 minutes counted at both ends against 30 units and 20 of room.
    CTrendTradingDayInfo Info = StockDayInfo(10.f);
    // A reference into Info, so the sessions set here are the ones FillShowBars gets.
    CMarketIOCTimeInfo& Day = Info.m_MarketIOCTime;
    Day.m_aOCTimes.RemoveAll();
    std::vector<CKLine> a;
    for (int i = 0; i < 30; ++i) {
        // Each session starts two minutes after the one before and lasts one minute, so no two
        // sessions share a minute.
        const CGmtTime Open = At(kAxisDay, 930) + CGmtTimeSpan(120 * i);
        Day.m_aOCTimes.Add(Open);
        Day.m_aOCTimes.Add(Open + CGmtTimeSpan(60));
        for (int k = 0; k < 2; ++k) {
            a.push_back(Bar(930, 10.f + float(i) / 100.f));
            a.back().m_TimeCurrent = Open + CGmtTimeSpan(60 * k);
        }
    }
    // Open and close are separate fields and must be kept in step with the list by hand. Index 59
    // is the close of the 30th session.
    Day.m_TimeOpen = Day.m_aOCTimes[0];
    Day.m_TimeClose = Day.m_aOCTimes[59];
    // Units count the minutes between open and close, one a session, while bars count both ends,
    // two a session. An array sized by units alone is too small for this day.
    ASSERT_EQ(Day.GetMaxTrendUnitCount(), 30);
    CArray<CKLine, const CKLine&> aShow;
    ASSERT_TRUE(CIoViewExpTrend::FillShowBars(aShow, Info, At(kAxisDay, 1500), a.data(), int(a.size())));
    ASSERT_EQ(aShow.GetSize(), 60);
    EXPECT_EQ(aShow[59].m_TimeCurrent, Day.m_aOCTimes[59]);
    CArray<CAxisNode, CAxisNode&> aNodes;
    CArray<CAxisDivide, CAxisDivide&> aDivides;
    ASSERT_TRUE(CIoViewExpTrend::CalcTimeAxis(Day, CRect(0, 0, 600, 20), 0, aNodes, aDivides));
    ASSERT_EQ(aNodes.GetSize(), 60) << "a node for each";
    EXPECT_EQ(aNodes[59].m_iEndPixel, 600) << "the last at the right edge";
}

// One price line and one day range, with the axis range expected for a reference of 10. A zero in
// the day fields means that the realtime price has no such value.
struct T_RangeCase {
    const char* pszWhat;
    float fLow, fHigh;            // of the price line
    float fDayLow, fDayHigh;      // of the realtime price (0: none)
    float fExpectMin, fExpectMax;
};

TEST(ExpTrendRanges, TheMainRangeIsWidenedByTheDayAndSymmetricAboutTheReference)
{
    // The larger distance from the reference is used on both sides. With 9.5 and 10.2 it is 0.5,
    // giving 9.5 to 10.5. A day high of 10.8 makes it 0.8, giving 9.2 to 10.8. In the last case
    // the low of 9.0 is ignored because the high is missing; used, it would give 9.0 to 11.0.
    const T_RangeCase aCases[] = {
        {"curves only, more below", 9.5f, 10.2f, 0, 0, 9.5f, 10.5f},
        {"with the day's high and low", 9.5f, 10.2f, 9.6f, 10.8f, 9.2f, 10.8f},
        {"more above", 9.9f, 10.4f, 0, 0, 9.6f, 10.4f},
        {"a day low alone does not widen", 9.9f, 10.4f, 9.0f, 0, 9.6f, 10.4f},
    };
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    for (const T_RangeCase& c : aCases) {
        // Each case gets a new view, so no range or curve is carried over from the case before.
        CIoViewExpTrend view;
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 1));
        pt::Pump();
        ASSERT_NE(view.m_pRegionMain, nullptr);
        static CBreed s_Breed(0, L"测试");
        CMarketInfo MInfo;
        MInfo.m_iMarketId = 0;
        MInfo.m_eMarketReportType = ERTExp;
        CMarket Market(s_Breed, MInfo);
        CMerchInfo Info;
        Info.m_StrMerchCode = L"000001";
        Info.m_StrMerchCnName = L"测试指数";
        CMerch Index(Market, Info);
        CRealtimePrice* pPrice = Index.GetOrCreateRealtimePrice();
        pPrice->m_fPriceLow = c.fDayLow;
        pPrice->m_fPriceHigh = c.fDayHigh;
        int iReused = 0;
        T_MerchNodeUserData* pData = view.CreateMerchNodeUserData(&Index, true, &iReused);
        ASSERT_NE(pData, nullptr);
        pData->m_pMerchNode = &Index;
        pData->m_TrendTradingDayInfo = StockDayInfo(10.f);
        pData->m_aKLinesFull.Add(Bar(930, c.fLow));
        pData->m_aKLinesFull.Add(Bar(931, c.fHigh));
        // Puts both bars into the shown sequence. This has to come before the curve is attached to
        // that sequence and the range is calculated.
        ASSERT_TRUE(pData->UpdateShowData(0, 2));
        CChartCurve* pCurve = view.m_pRegionMain->CreateCurve(0x8103);
        pCurve->AttatchDrawer(new CChartDrawer(&view, 0));
        pCurve->AttatchNodes(pData->m_pKLinesShow);
        view.OnCalcRegionRange(true);
        EXPECT_NEAR(pCurve->GetAxisYCalcObject().GetAxisYMin(), c.fExpectMin, 1e-4) << c.pszWhat;
        EXPECT_NEAR(pCurve->GetAxisYCalcObject().GetAxisYMax(), c.fExpectMax, 1e-4) << c.pszWhat;
        // The window is destroyed while Index still exists. Index is declared after the view and
        // so dies before it, and the view's node data point to it.
        view.DestroyWindow();
        pt::Pump();
    }
    frame.DestroyWindow();
}

struct T_DivideCase {
    int iHhmm;
    int iLevel;
    UINT uiFormat;
    CAxisDivide::E_LineStyle eStyle;
};

TEST(ExpTrendAxes, TheTimeAxisMarksOpensHoursHalfHoursAndTheClose)
{
    const CMarketIOCTimeInfo Day = MakeDay(kAxisDay, {{930, 1130}, {1300, 1500}});
    // The centres of the 242 nodes run from the left edge to the right one, which makes 241 steps.
    // A width of 482 gives each step 2 pixels.
    const CRect rc(10, 0, 10 + 482, 20);
    CArray<CAxisNode, CAxisNode&> aNodes;
    CArray<CAxisDivide, CAxisDivide&> aDivides;
    ASSERT_TRUE(CIoViewExpTrend::CalcTimeAxis(Day, rc, RGB(1, 2, 3), aNodes, aDivides));
    ASSERT_EQ(aNodes.GetSize(), 242);
    EXPECT_EQ(aNodes[0].m_iStartPixel, rc.left);
    EXPECT_EQ(aNodes[0].m_iCenterPixel, rc.left);
    EXPECT_EQ(aNodes[241].m_iEndPixel, rc.right);
    EXPECT_EQ(aNodes[241].m_iCenterPixel, rc.right);
    // The nodes cover the axis without gap or overlap. Both ends belong to a node, so the next one
    // starts a pixel further on.
    for (int i = 1; i < 242; ++i)
        EXPECT_EQ(aNodes[i].m_iStartPixel, aNodes[i - 1].m_iEndPixel + 1) << i;
    // The opening and the close of the day have level 1, the afternoon opening 3, full hours 7 and
    // half hours 15 with dotted lines. The morning close at 11:30 is marked as a plain half hour.
    // The first and the last text have alignments of their own, 36 and 38.
    const T_DivideCase aExpected[] = {
        {930, 1, 36, CAxisDivide::ELSOne},  {1000, 7, 37, CAxisDivide::ELSOne}, {1030, 15, 37, CAxisDivide::ELSDot},
        {1100, 7, 37, CAxisDivide::ELSOne}, {1130, 15, 37, CAxisDivide::ELSDot}, {1300, 3, 37, CAxisDivide::ELSOne},
        {1330, 15, 37, CAxisDivide::ELSDot}, {1400, 7, 37, CAxisDivide::ELSOne}, {1430, 15, 37, CAxisDivide::ELSDot},
        {1500, 1, 38, CAxisDivide::ELSOne},
    };
    ASSERT_EQ(aDivides.GetSize(), INT_PTR(std::size(aExpected)));
    for (size_t i = 0; i < std::size(aExpected); ++i) {
        const T_DivideCase& e = aExpected[i];
        const CAxisDivide& d = aDivides[INT_PTR(i)];
        CString StrTime;
        StrTime.Format(L"%02d:%02d", e.iHhmm / 100, e.iHhmm % 100);
        EXPECT_EQ(d.m_DivideText1.m_StrText, StrTime) << i;
        EXPECT_EQ(d.m_DivideText2.m_StrText, StrTime) << i;
        EXPECT_EQ(d.m_iLevel, e.iLevel) << StrTime.GetString();
        EXPECT_EQ(d.m_DivideText1.m_uiTextAlign, e.uiFormat) << StrTime.GetString();
        EXPECT_EQ(d.m_eLineStyle, e.eStyle) << StrTime.GetString();
        EXPECT_EQ(d.m_DivideText1.m_lTextColor, RGB(1, 2, 3));
    }
    // A session opening off the half hour gets no opening mark.
    const CMarketIOCTimeInfo Early = MakeDay(kAxisDay, {{915, 1130}, {1300, 1500}});
    // The opening at 09:15 would be the first mark if openings were marked regardless of their
    // minute.
    ASSERT_TRUE(CIoViewExpTrend::CalcTimeAxis(Early, rc, 0, aNodes, aDivides));
    ASSERT_GT(aDivides.GetSize(), 0);
    EXPECT_EQ(aDivides[0].m_DivideText1.m_StrText, L"09:30") << "the first mark is the half hour after it";
    EXPECT_EQ(aDivides[0].m_iLevel, 15);
    // No sessions: nothing.
    EXPECT_FALSE(CIoViewExpTrend::CalcTimeAxis(CMarketIOCTimeInfo(), rc, 0, aNodes, aDivides));
    // Both arrays were filled by the call before, so a day without sessions must clear them too.
    EXPECT_EQ(aNodes.GetSize(), 0);
    EXPECT_EQ(aDivides.GetSize(), 0);
}

TEST(ExpTrendAxes, TheValueAxesHaveAnEvenNumberOfStepsAndTheSubChartTwoOrThree)
{
    // The main axis takes the whole rows plus one and drops an odd remainder: 140 / 20 = 7 gives
    // 8, 120 / 20 = 6 gives 7 and then 6, and no row at all gives 0. An even number puts a line in
    // the middle. The sub chart keeps two steps even without height.
    struct {
        int iHeight, iRow, iMain, iSub;
    } aCases[] = {
        {140, 20, 8, 3},  // 7 rows: 7 + 1 steps
        {120, 20, 6, 3},  // 6 rows: 7, made even
        {30, 20, 2, 2},
        {10, 20, 0, 2},
        {0, 20, 0, 2},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(CIoViewExpTrend::MainAxisSteps(c.iHeight, c.iRow), c.iMain) << c.iHeight;
        EXPECT_EQ(CIoViewExpTrend::SubAxisSteps(c.iHeight, c.iRow), c.iSub) << c.iHeight;
    }
}

TEST(ExpTrendAxes, TheEmptyGridRunsFromTheBottomToTheTopWithTheMiddleEmphasised)
{
    CArray<CAxisDivide, CAxisDivide&> a;
    // The five lines lie at 110, 85, 60, 35 and 10, counted from the bottom up. The middle one,
    // index 2 at 60, is drawn double when the last flag asks for it.
    CIoViewExpTrend::CalcEmptyGrid(CRect(0, 10, 100, 110), 30, true, a);
    // 100 / 30 = 3 rows, made even: 4 gaps of 25.
    ASSERT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[0].m_iPosPixel, 110);
    EXPECT_EQ(a[4].m_iPosPixel, 10);
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        EXPECT_EQ(a[i].m_eLineStyle, i == 2 ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne) << i;
        EXPECT_TRUE(a[i].m_DivideText1.m_StrText.IsEmpty());
    }
    // Emptied between the calls, so each check sees the lines of one grid.
    a.RemoveAll();
    CIoViewExpTrend::CalcEmptyGrid(CRect(0, 10, 100, 110), 30, false, a);
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        EXPECT_EQ(a[i].m_eLineStyle, CAxisDivide::ELSOne);
    a.RemoveAll();
    CIoViewExpTrend::CalcEmptyGrid(CRect(0, 10, 100, 20), 30, true, a);
    EXPECT_EQ(a.GetSize(), 0) << "no room for a row";
    EXPECT_EQ(CIoViewExpTrend::CornerDateText(At(20230508, 930)), L"23/05/08");
}

// The data window of a bar: its rows down one column.
class ExpTrendDataWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                   nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 1));
        pt::Pump();
        // The grid belongs to the view and is fetched after its window exists. The pointer is of
        // no use once TearDown has destroyed the view's window.
        pGrid = view.GetFloatGrid();
        ASSERT_NE(pGrid, nullptr);
    }
    void TearDown() override
    {
        // The child window goes before its frame, and the pump then handles the messages left by
        // both.
        view.DestroyWindow();
        frame.DestroyWindow();
        pt::Pump();
    }
    CString Row(int r) const { return pGrid->GetItemText(r, 0); }
    CWnd frame;
    CIoViewExpTrend view;
    CGridCtrlSys* pGrid = nullptr;
};

TEST_F(ExpTrendDataWindow, ABarShowsItsPriceChangeAndPercentAgainstTheReference)
{
    CKLine k = Bar(1030, 2980.5f, 123456);
    k.m_fPriceAvg = 2970.25f;
    // The numbers after the bar are the reference price, a zero and, at the end, the decimals. The
    // rows are date, time and six pairs of title and value, which makes 2 + 12 = 14.
    view.SetFloatData(pGrid, k, 2950.f, 0, L"2024/06/03", L"10:30", 2);
    ASSERT_EQ(pGrid->GetRowCount(), 14);
    const std::map<int, CString> aTitles = {{2, L" 价格"}, {4, L" 均价"}, {6, L" 涨跌"}, {8, L" 涨幅"},
                                            {10, L"成交量"}, {12, L" 金额"}};
    for (const auto& [r, StrTitle] : aTitles)
        EXPECT_EQ(Row(r), StrTitle) << r;
    EXPECT_EQ(Row(0), L"2024/06/03");
    EXPECT_EQ(Row(1), L"10:30");
    EXPECT_NE(Row(3).Find(L"2980.50"), -1) << Row(3).GetString();
    EXPECT_NE(Row(5).Find(L"2970.25"), -1) << Row(5).GetString();
    // The change is 2980.5 - 2950 = 30.5, and 30.5 / 2950 is 1.03 percent. The search within the
    // cell text leaves room for padding.
    EXPECT_NE(Row(7).Find(L"30.50"), -1) << Row(7).GetString();
    EXPECT_NE(Row(9).Find(L"1.03"), -1) << Row(9).GetString();
    EXPECT_EQ(Row(9).Find(L"%"), -1) << "no percent sign";
    EXPECT_TRUE(pGrid->IsWindowVisible());

    // A bar without a close: no change and no percentage.
    CKLine Empty;
    view.SetFloatData(pGrid, Empty, 2950.f, 0, L"-", L"-", 2);
    EXPECT_EQ(Row(7), L" -");
    EXPECT_EQ(Row(9), L" -");
    // No reference: no percentage, the change against 0.
    view.SetFloatData(pGrid, k, 0.f, 0, L"2024/06/03", L"10:30", 2);
    EXPECT_EQ(Row(9), L" -");
}

TEST_F(ExpTrendDataWindow, WithoutDataTheValueRowsAreBlankAndTheTitlesStay)
{
    CKLine k = Bar(1030, 2980.5f, 123456);
    view.SetFloatData(pGrid, k, 2950.f, 0, L"2024/06/03", L"10:30", 2);
    // Filled first, so that the blank rows show that old values were removed. The flag says
    // whether the window stays on screen: true keeps it, false hides it.
    view.OnCrossNoData(L"无数据", true);
    EXPECT_EQ(Row(0), L"无数据 ");
    // Row 1 is the time and the other odd rows are the values. Blank here means one space, not an
    // empty text.
    for (int r : {1, 3, 5, 7, 9, 11, 13})
        EXPECT_EQ(Row(r), L" ") << r;
    for (int r : {2, 4, 6, 8, 10, 12})
        EXPECT_FALSE(Row(r).Trim().IsEmpty()) << r;
    EXPECT_TRUE(pGrid->IsWindowVisible());
    view.OnCrossNoData(L"", false);
    EXPECT_FALSE(pGrid->IsWindowVisible());
}


TEST_F(ExpTrendDataWindow, AFuturesIndexShowsItsHoldInPlaceOfTheAmount)
{
    static CBreed s_Breed(0, L"测试");
    CMarketInfo MInfo;
    MInfo.m_iMarketId = 4000;
    MInfo.m_eMarketReportType = ERTFuturesCn;
    CMarket Market(s_Breed, MInfo);
    CMerchInfo Info;
    Info.m_StrMerchCode = L"IF00";
    CMerch Future(Market, Info);
    // The view now refers to a local object, so the pointer is reset at the end of the test,
    // before TearDown destroys the view's window.
    view.m_pMerchXml = &Future;
    CKLine k = Bar(1030, 3980.f, 1234);
    // The amount is 1234 * 3980, about 4.9 million, far from the hold of 56789, so the two texts
    // cannot be mixed up.
    k.m_fHold = 56789;
    view.SetFloatData(pGrid, k, 3950.f, 0, L"2024/06/03", L"10:30", 1);
    EXPECT_EQ(Row(12), L" 持仓量");
    CString StrHold, StrAmount;
    // The expected text comes from the same formatter as the unwanted one, with the same limits.
    // The assertion below makes sure that the two differ, as otherwise row 13 would prove nothing.
    Float2StringLimitMaxLength(StrHold, 56789, 0, 6, true, true);
    Float2StringLimitMaxLength(StrAmount, k.m_fAmount, 0, 6, true, true);
    ASSERT_NE(StrHold, StrAmount);
    EXPECT_EQ(Row(13), StrHold) << "the hold, not the amount";
    auto* pCell = dynamic_cast<CGridCellSys*>(pGrid->GetCell(13, 0));
    ASSERT_NE(pCell, nullptr);
    EXPECT_EQ(pCell->GetDefaultTextColorIndex(), int(ESCVolume)) << "the hold in the volume colour";
    view.m_pMerchXml = nullptr;
}

}  // namespace
