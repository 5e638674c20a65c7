// Futures deal statistics: the nature of each deal from its open-interest change and side,
// how undecided deals are resolved into the four totals, the last deal's nature, and a
// rebuild over a longer window giving the same totals as counting it afresh.
#include "ioview/price/FutureTickStats.h"

#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string U8(const CString& s)
{
    return std::string(CT2A(s, CP_UTF8));
}

constexpr int64_t kDay = 1717376400;  // 2024-06-03 09:00 in Shanghai

CTick Deal(int64_t seconds, float price, float volume, float hold, E_TradeKind side, int ms = 0)
{
    CTick t;
    t.m_TimeCurrent = CMsTime(CGmtTime(seconds), ms);
    t.m_fPrice = price;
    t.m_fVolume = volume;
    t.m_fHold = hold;
    t.m_eTradeKind = side;
    return t;
}

// A day of deals: a deterministic walk of open interest and sides, several deals sharing a
// second now and then.
std::vector<CTick> Day(int n)
{
    std::vector<CTick> ticks;
    uint32_t seed = 12345;
    const auto Next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    float hold = 1000;
    int64_t t = kDay;
    for (int i = 0; i < n; ++i) {
        const float volume = float(1 + Next() % 20);
        const int change = int(Next() % 41) - 20;  // may exceed the volume either way
        hold += float(change);
        const E_TradeKind side = E_TradeKind(Next() % 3);
        if (Next() % 4)
            ++t;
        ticks.push_back(Deal(t, 3500.f + float(Next() % 21) - 10.f, volume, hold, side, int(i % 1000)));
    }
    return ticks;
}

void ExpectSameTotals(const CFutureTickStats& a, const CFutureTickStats& b)
{
    EXPECT_EQ(a.m_fLongOpenVol, b.m_fLongOpenVol);
    EXPECT_EQ(a.m_fLongCloseVol, b.m_fLongCloseVol);
    EXPECT_EQ(a.m_fShortOpenVol, b.m_fShortOpenVol);
    EXPECT_EQ(a.m_fShortCloseVol, b.m_fShortCloseVol);
    EXPECT_EQ(U8(a.m_strLastTickNature), U8(b.m_strLastTickNature));
    EXPECT_EQ(a.m_iLastTickNatureColor, b.m_iLastTickNatureColor);
}

} // namespace

TEST(FutureTickStats, EachDealIsClassifiedAndCounted)
{
    const float kRef = 3500;
    const struct {
        float change, volume;
        E_TradeKind side;
        float price;
        int nature;  // plain classification
        float longOpen, longClose, shortOpen, shortClose;
    } cases[] = {
        {0, 10, ETKBuy, 3500, 2, 5, 5, 0, 0},          // 多换
        {0, 10, ETKSell, 3500, 5, 0, 0, 5, 5},         // 空换
        {0, 10, ETKUnknown, 3500, 8, 5, 5, 0, 0},      // undecided, at the reference: long exchange
        {0, 10, ETKUnknown, 3499, 8, 0, 0, 5, 5},      // below it: short exchange
        {10, 10, ETKUnknown, 3400, 6, 5, 0, 5, 0},     // 双开 whatever the side
        {-10, 10, ETKBuy, 3600, 7, 0, 5, 0, 5},        // 双平
        {4, 10, ETKBuy, 3500, 0, 7, 3, 0, 0},          // 多开
        {4, 10, ETKSell, 3500, 3, 0, 0, 7, 3},         // 空开
        {-4, 10, ETKBuy, 3500, 4, 0, 0, 3, 7},         // 空平
        {-4, 10, ETKSell, 3500, 1, 3, 7, 0, 0},        // 多平
        {4, 10, ETKUnknown, 3501, 8, 7, 3, 0, 0},      // undecided rise: long open at or above
        {-4, 10, ETKUnknown, 3499, 8, 3, 7, 0, 0},     // undecided fall below: long close
        {30, 10, ETKBuy, 3500, 8, 20, -10, 0, 0},      // rise above the volume: by the price
        {30, 10, ETKSell, 3400, 8, 0, 0, 20, -10},
        {0.5f, 10, ETKUnknown, 3500, 8, 5, 5, 0, 0},   // |change| <= 0.9 counts as an exchange
        {-0.5f, 10, ETKUnknown, 3400, 8, 0, 0, 5, 5},
    };
    for (const auto& c : cases) {
        const CTick tick = Deal(kDay, c.price, c.volume, 1000 + c.change, c.side);
        EXPECT_EQ(CFutureTickStats::ClassifyTick(tick, 1000), c.nature) << c.change << " " << c.side;
        CFutureTickStats stats;
        EXPECT_EQ(stats.AccumulateTick(tick, 1000, kRef), 1);
        EXPECT_FLOAT_EQ(stats.m_fLongOpenVol, c.longOpen) << c.change << " " << c.side;
        EXPECT_FLOAT_EQ(stats.m_fLongCloseVol, c.longClose) << c.change << " " << c.side;
        EXPECT_FLOAT_EQ(stats.m_fShortOpenVol, c.shortOpen) << c.change << " " << c.side;
        EXPECT_FLOAT_EQ(stats.m_fShortCloseVol, c.shortClose) << c.change << " " << c.side;
    }
}

TEST(FutureTickStats, NatureTexts)
{
    const char* texts[] = {"多开", "多平", "多换", "空开", "空平", "空换", "双开", "双平"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(U8(CFutureTickStats::GetTickNatureText(i)), texts[i]);
    EXPECT_TRUE(CFutureTickStats::GetTickNatureText(8).IsEmpty());
    EXPECT_TRUE(CFutureTickStats::GetTickNatureText(-1).IsEmpty());
}

TEST(FutureTickStats, TheLastDealShowsItsPlainNatureAndSide)
{
    const struct {
        std::vector<CTick> window;
        const char* nature;
        int colour;
        float longOpen;
    } cases[] = {
        // One deal: against the day's previous open interest (1000).
        {{Deal(kDay, 3500, 10, 1004, ETKBuy)}, "多开", 6, 7},
        // Two deals: the last against the one before it.
        {{Deal(kDay, 3500, 10, 1004, ETKBuy), Deal(kDay + 1, 3500, 6, 1004, ETKSell)}, "空换", 8, 7},
        // Undecided: no text, flat colour, yet counted (long open at or above the reference).
        {{Deal(kDay, 3500, 10, 1004, ETKUnknown)}, "", 7, 7},
    };
    for (const auto& c : cases) {
        CFutureTickStats stats;
        EXPECT_EQ(stats.BuildTickStats(c.window.data(), int(c.window.size()), 1000, 3500), 1);
        EXPECT_EQ(U8(stats.m_strLastTickNature), c.nature);
        EXPECT_EQ(stats.m_iLastTickNatureColor, c.colour);
        EXPECT_FLOAT_EQ(stats.m_fLongOpenVol, c.longOpen);
        EXPECT_EQ(stats.GetTicks().GetSize(), INT_PTR(c.window.size()));
    }
    CFutureTickStats stats;
    const CTick one = Deal(kDay, 3500, 10, 1004, ETKBuy);
    stats.BuildTickStats(&one, 1, 1000, 3500);
    stats.ResetTickStats();
    EXPECT_EQ(stats.m_fLongOpenVol, 0.f);
    EXPECT_EQ(stats.m_fLongCloseVol, 0.f);
    EXPECT_TRUE(stats.m_strLastTickNature.IsEmpty());
    EXPECT_EQ(stats.m_iLastTickNatureColor, 7);
    EXPECT_EQ(stats.GetTicks().GetSize(), 0);
}

TEST(FutureTickStats, ARebuildOverMoreDealsEqualsAFullRecount)
{
    const std::vector<CTick> day = Day(400);
    for (int first : {5, 21, 22, 60, 150, 399}) {
        CFutureTickStats running;
        running.BuildTickStats(day.data(), first, 1000, 3500);
        for (int n = first; n <= 400; n += 37) {
            running.BuildTickStats(day.data(), n, 1000, 3500);
            CFutureTickStats fresh;
            fresh.BuildTickStats(day.data(), n, 1000, 3500);
            SCOPED_TRACE(testing::Message() << first << " then " << n);
            ExpectSameTotals(running, fresh);
        }
    }
}

TEST(FutureTickStats, TheCountContinuesWhenTheRecordDropsItsOldestDeals)
{
    const std::vector<CTick> day = Day(200);
    CFutureTickStats running;
    running.BuildTickStats(day.data(), 100, 1000, 3500);
    // The record now starts 30 deals later and holds 40 new ones: only the new ones are added.
    running.BuildTickStats(day.data() + 30, 110, 1000, 3500);
    CFutureTickStats all;
    all.BuildTickStats(day.data(), 140, 1000, 3500);
    ExpectSameTotals(running, all);
    EXPECT_EQ(running.GetTicks().GetSize(), 110);
}

TEST(FutureTickStats, AWindowThatDoesNotRepeatTheCountedDealsIsCountedAfresh)
{
    std::vector<CTick> day = Day(200);
    CFutureTickStats running;
    running.BuildTickStats(day.data(), 100, 1000, 3500);
    day[50].m_fVolume += 1;  // a corrected deal inside the counted part
    running.BuildTickStats(day.data(), 150, 1000, 3500);
    CFutureTickStats fresh;
    fresh.BuildTickStats(day.data(), 150, 1000, 3500);
    ExpectSameTotals(running, fresh);
    // A new trading day (another previous open interest, other deals) starts from zero too.
    const std::vector<CTick> next = Day(120);
    running.BuildTickStats(next.data() + 60, 60, 900, 3400);
    CFutureTickStats other;
    other.BuildTickStats(next.data() + 60, 60, 900, 3400);
    ExpectSameTotals(running, other);
}

TEST(FutureTickStats, OnlyTheTradingDaysDealsAreCounted)
{
    CMerchTimeSales sales;
    sales.m_Ticks.Add(Deal(kDay - 3600, 3500, 50, 1050, ETKBuy));  // the day before
    sales.m_Ticks.Add(Deal(kDay + 1, 3500, 10, 1004, ETKBuy));
    sales.m_Ticks.Add(Deal(kDay + 2, 3500, 10, 1000, ETKSell));
    sales.m_Ticks.Add(Deal(kDay + 9000, 3500, 50, 950, ETKSell));  // after the close
    const CMsTime open{CGmtTime(kDay)}, close{CGmtTime(kDay + 3600)};
    CFutureTickStats stats;
    EXPECT_EQ(stats.BuildTickStats(&sales, open, close, 1000, 3500), 1);
    EXPECT_EQ(stats.GetTicks().GetSize(), 2);
    EXPECT_FLOAT_EQ(stats.m_fLongOpenVol, 7 + 3);  // 多开 then 多平 (-4 against 1004)
    EXPECT_FLOAT_EQ(stats.m_fLongCloseVol, 3 + 7);
    EXPECT_EQ(U8(stats.m_strLastTickNature), "多平");
    // No deal inside the day, no record, an empty one: reset, and reported as done.
    const CMsTime later{CGmtTime(kDay + 4000)}, later2{CGmtTime(kDay + 5000)};
    EXPECT_EQ(stats.BuildTickStats(&sales, later, later2, 1000, 3500), 1);
    EXPECT_EQ(stats.GetTicks().GetSize(), 0);
    EXPECT_EQ(stats.m_fLongOpenVol, 0.f);
    stats.BuildTickStats(&sales, open, close, 1000, 3500);
    EXPECT_EQ(stats.BuildTickStats(static_cast<const CMerchTimeSales*>(nullptr), open, close, 1000, 3500), 1);
    EXPECT_EQ(stats.GetTicks().GetSize(), 0);
}

TEST(FutureTickStats, WithoutMerchandiseOrTradingDayNothingIsComputed)
{
    CMerchManager manager;
    CBreed* breed = manager.AddBreed(0, L"中金所");
    CMarketInfo info;
    info.m_iMarketId = 4100;
    info.m_eMarketReportType = ERTFuturesCn;
    CMarket* market = manager.AddMarket(*breed, info);
    CMerchInfo mi;
    mi.m_iMarketId = 4100;
    mi.m_StrMerchCode = L"IF2406";
    CMerch* merch = manager.AddMerch(*market, mi);

    CFutureTickStats stats;
    const CTick one = Deal(kDay, 3500, 10, 1004, ETKBuy);
    stats.BuildTickStats(&one, 1, 1000, 3500);
    EXPECT_EQ(stats.BuildTickStats(static_cast<const CMerch*>(nullptr), nullptr, 1000, 3500), 0);
    EXPECT_EQ(stats.GetTicks().GetSize(), 1);  // untouched
    // No deals yet: reset and done.
    EXPECT_EQ(stats.BuildTickStats(merch, nullptr, 1000, 3500), 1);
    EXPECT_EQ(stats.GetTicks().GetSize(), 0);
    // Deals but no center manager to tell the trading day: reset, nothing computed.
    merch->GetOrCreateTimeSales()->m_Ticks.Add(one);
    stats.BuildTickStats(&one, 1, 1000, 3500);
    EXPECT_EQ(stats.BuildTickStats(merch, nullptr, 1000, 3500), 0);
    EXPECT_EQ(stats.GetTicks().GetSize(), 0);
    EXPECT_EQ(stats.m_fLongOpenVol, 0.f);
    CMsTime open, close;
    EXPECT_EQ(CFutureTickStats::GetTickWindow(merch, nullptr, open, close), 0);
}
