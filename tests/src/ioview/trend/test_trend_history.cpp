// History display: the caption of a past day and what setting the day changes.
#include "ioview/trend/IoViewTrend.h"
#include "ioview/trend/tick_test_support.h"

#include <gtest/gtest.h>

namespace {

class CHistoryTrend : public CIoViewTrend {
public:
    using CIoViewTrend::m_bShowIndexToolBar;
    using CIoViewTrend::m_bShowTopToolBar;
    using CIoViewTrend::m_StrMerchCodeXml;
};

// Month and day are written without leading zeros. Saturday and Sunday are included as the two
// ends of the week, where a weekday table that is off by one would show: 1 March 2015 must come
// out as 星期日.
TEST(TrendHistory, CaptionNamesTheDayAndItsWeekday)
{
    CHistoryTrend v;
    v.m_StrMerchCodeXml = L"600000";
    struct Case {
        int day;
        const wchar_t* text;
    };
    const Case cases[] = {
        {20150302, L"历史分时: (600000) 2015年3月2日 星期一  PageUp/Down键查看前后一天分时"},
        {20150301, L"历史分时: (600000) 2015年3月1日 星期日  PageUp/Down键查看前后一天分时"},
        {20150307, L"历史分时: (600000) 2015年3月7日 星期六  PageUp/Down键查看前后一天分时"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.GetHistroyTitle(ticktest::At(c.day, 1000)), CString(c.text)) << c.day;
}

// Setting a day also switches history display on, even before any merchandise is set; until then a
// new view holds 1971-01-01 01:01:01. The second view starts with the flag off, so SetHistoryFlag
// is seen on its own: 0 leaves the top tool bar shown, 1 hides both bars.
TEST(TrendHistory, DayIsKeptWithoutMerchandiseAndFlagHidesToolBars)
{
    CHistoryTrend v;
    EXPECT_FALSE(v.m_bHistoryTrend);
    EXPECT_EQ(v.m_TimeHistory, CGmtTime(1971, 1, 1, 1, 1, 1));
    const CGmtTime day = ticktest::At(20240531, 1000);
    v.SetHistoryTime(day);
    EXPECT_TRUE(v.m_bHistoryTrend);
    EXPECT_EQ(v.m_TimeHistory, day);

    CHistoryTrend w;
    w.SetHistoryFlag(0);
    EXPECT_TRUE(w.m_bShowTopToolBar);
    w.SetHistoryFlag(1);
    EXPECT_TRUE(w.m_bHistoryTrend);
    EXPECT_FALSE(w.m_bShowTopToolBar);
    EXPECT_FALSE(w.m_bShowIndexToolBar);
}

class HistoryTrendView : public ticktest::TickViewTest {};

TEST_F(HistoryTrendView, PastDaySetsTheMainRecordsTradingDay)
{
    CIoViewTrend trend;
    trend.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    auto* pData = new T_MerchNodeUserData(merch, true);
    // The record must be in the array before the day is set, since SetHistoryTime writes the
    // trading day into it.
    trend.m_MerchParamArray.Add(pData);
    trend.SetHistoryTime(ticktest::At(ticktest::kPrevDay, 1000));
    EXPECT_TRUE(pData->m_TrendTradingDayInfo.m_bInit);
    EXPECT_EQ(pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeTradingDay, GmtTimeFromDate(ticktest::kPrevDay));
    // A Sunday: the market did not trade, the trading day stays.
    trend.SetHistoryTime(ticktest::At(20240602, 1000));
    EXPECT_EQ(pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeTradingDay, GmtTimeFromDate(ticktest::kPrevDay));
    // The requested day and the record's trading day part here: m_TimeHistory still moves to the
    // Sunday.
    EXPECT_EQ(trend.m_TimeHistory, ticktest::At(20240602, 1000));
    ticktest::DropTestRecord(trend, pData);
}

}  // namespace
