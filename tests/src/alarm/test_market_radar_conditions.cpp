// The radar's conditions: each at its threshold (and just short of it), the order in which
// they are tried, the result's tick and direction, and the names the list shows.
#include "alarm/MarketRadar.h"
#include "radar_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace radartest;

namespace {

// One row of the table: the setup changes a quiet record and the condition, the rest says what
// must come out. For a row without a hit, direction and round end are not compared, so their
// values there mean nothing.
struct T_ConditionCase {
    const char* m_pszName;
    uint32_t m_uiConditions;
    std::function<void(T_CalcMerchData&, T_MarketRadarCondition&)> m_fnSetup;
    int m_iCondition;  // 0: no hit
    int m_iDirection;
    bool m_bEndsRound;
};

// 0x17FF is 2047 + 4096: the eleven lowest flags and 4096, with the gap at 2048.
constexpr uint32_t kRadarAll = 0x17FF;  // every flag (2048 is unused)
constexpr int64_t kRadarT0 = 1800000000;

// Replaces the ticks of the quiet record. Rows that call Add directly keep those ticks and put one
// more behind them.
void RadarSetTicks(T_CalcMerchData& d, std::initializer_list<CTick> aTicks)
{
    d.m_aTicks.RemoveAll();
    for (const CTick& t : aTicks)
        d.m_aTicks.Add(t);
}

// n big ticks 10 s apart ending at kRadarT0 + 600, after one quiet tick at kRadarT0.
void RadarBigTicks(T_CalcMerchData& d, int n, int64_t iFirstAgeSeconds = 0)
{
    d.m_aTicks.RemoveAll();
    d.m_aTicks.Add(Tick(kRadarT0, 10.1f, 100, 1010));
    for (int i = 0; i < n; ++i) {
        // Counts back from the last tick: for n = 4 the ticks lie at 570, 580, 590 and 600
        // seconds. Price and amount stay quiet, so only the volume can hit.
        int64_t t = kRadarT0 + 600 - 10 * (n - 1 - i);
        // Moves the first big tick alone. An age of 300 puts it at 300 seconds, on the edge of the
        // five minutes before the last tick, and 301 puts it outside. An age of 0 keeps the even
        // spacing.
        if (i == 0 && iFirstAgeSeconds)
            t = kRadarT0 + 600 - iFirstAgeSeconds;
        d.m_aTicks.Add(Tick(t, 10.1f, kBigVolume, 1010));
    }
}

const T_ConditionCase kConditionCases[] = {
    {"quiet", kRadarAll, [](T_CalcMerchData&, T_MarketRadarCondition&) {}, 0, 0, false},
    {"continuous big: exactly the count is no hit", EMRCContinuousBig,
     [](T_CalcMerchData& d, T_MarketRadarCondition&) { RadarBigTicks(d, 3); }, 0, 0, false},
    {"continuous big: one more hits", kRadarAll | EMRCContinuousBig,
     [](T_CalcMerchData& d, T_MarketRadarCondition&) { RadarBigTicks(d, 4); }, EMRCContinuousBig, 0, true},
    {"continuous big: a tick older than the window does not count", EMRCContinuousBig,
     [](T_CalcMerchData& d, T_MarketRadarCondition&) { RadarBigTicks(d, 4, 5 * 60 + 1); }, 0, 0, false},
    {"continuous big: a tick exactly at the window's edge counts", EMRCContinuousBig,
     [](T_CalcMerchData& d, T_MarketRadarCondition&) { RadarBigTicks(d, 4, 5 * 60); }, EMRCContinuousBig, 0, true},
    {"rise at the threshold", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         // 12.5 is exactly a quarter above 10, and both 0.25 and 12.5 are exact as floats, so
         // equality can be tested. The high of 13 keeps the price from also being a new high.
         c.m_fRiseOverValue = 0.25f; d.m_Price.m_fPriceNew = 12.5f; d.m_Price.m_fPriceHigh = 13; },
     EMRCRiseOver, 1, true},
    {"rise just short", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         c.m_fRiseOverValue = 0.25f; d.m_Price.m_fPriceNew = 12.49f; d.m_Price.m_fPriceHigh = 13; },
     0, 0, false},
    {"fall at the threshold", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         c.m_fFallBelowValue = 0.25f; d.m_Price.m_fPriceNew = 7.5f; d.m_Price.m_fPriceLow = 7; },
     EMRCFallBelow, -1, true},
    {"huge amount at the threshold, bought", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         // The limit itself counts: 1500000 hits and 1499999 in the next row does not. The
         // direction comes from the kind of the tick, 1 for a buy and -1 for a sell.
         d.m_aTicks.Add(Tick(kRadarT0 + 150, 10.1f, 100, 1500000, ETKBuy)); },
     EMRCHugeAmount, 1, false},
    {"huge amount just short", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         d.m_aTicks.Add(Tick(kRadarT0 + 150, 10.1f, 100, 1499999, ETKBuy)); },
     0, 0, false},
    {"huge amount more than a minute before the last tick", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         // The trade is big enough but lies 61 seconds before the last tick, so it is too old to
         // be reported.
         RadarSetTicks(d, {Tick(kRadarT0, 10.1f, 100, 1500000, ETKSell), Tick(kRadarT0 + 61, 10.1f, 100, 1010)}); },
     0, 0, false},
    {"big volume, sold", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         d.m_aTicks.Add(Tick(kRadarT0 + 150, 10.1f, kBigVolume, 1010, ETKSell)); },
     EMRCBigVolume, -1, false},
    {"big volume just short", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         d.m_aTicks.Add(Tick(kRadarT0 + 150, 10.1f, kBigVolume - 1, 1010, ETKSell)); },
     0, 0, false},
    {"single trade up at the threshold", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         c.m_fSingleTradeRiseFallValue = 0.25f;
         // From 10 to 12.5 is exactly the quarter that was set. Just two ticks are enough for this
         // comparison.
         RadarSetTicks(d, {Tick(kRadarT0, 10, 100, 1000), Tick(kRadarT0 + 5, 12.5f, 100, 1250)}); },
     EMRCSingleTrade, 1, true},
    {"single trade down at the threshold", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         c.m_fSingleTradeRiseFallValue = 0.25f;
         RadarSetTicks(d, {Tick(kRadarT0, 10, 100, 1000), Tick(kRadarT0 + 5, 7.5f, 100, 750)}); },
     EMRCSingleTrade, -1, true},
    {"single trade compares with the last tick that traded", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         c.m_fSingleTradeRiseFallValue = 0.25f;
         // The middle tick has no volume and is passed over. Against its 12.4 the move would be
         // under one percent; against the 10 before it, it is 25 percent.
         RadarSetTicks(d, {Tick(kRadarT0, 10, 100, 1000), Tick(kRadarT0 + 3, 12.4f, 0, 0), Tick(kRadarT0 + 5, 12.5f, 100, 1250)}); },
     EMRCSingleTrade, 1, true},
    {"low open, long rise at 30 %", kRadarAll & ~uint32_t(EMRCRiseOver), [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         // The row leaves out EMRCRiseOver because a price of 13 would meet that condition as
         // well, and it is tried first.
         d.m_Price.m_fPriceNew = 13; d.m_Price.m_fPriceHigh = 14; },
     EMRCLowOpenRise, 1, true},
    {"high open, long fall at 30 %", kRadarAll & ~uint32_t(EMRCFallBelow), [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         d.m_Price.m_fPriceNew = 7; d.m_Price.m_fPriceLow = 6; },
     EMRCHighOpenFall, -1, true},
    {"big bid on the third level", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         d.m_Price.m_astBuyPrices[2].m_fVolume = kBigVolume; },
     EMRCBigBuyOrder, 0, false},
    {"big ask on the twelfth level", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         // Index 11 is the twelfth level, so the search has to go well beyond the first few levels
         // of the order book.
         d.m_Price.m_astSellPrices[11].m_fVolume = kBigVolume; },
     EMRCBigSellOrder, 0, false},
    {"new high", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) { d.m_Price.m_fPriceHigh = 10.1f; },
     EMRCNewHigh, 1, true},
    {"new high needs three traded ticks", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         // Drops one tick of the quiet record. The high is the same as in the row before, so the
         // number of traded ticks alone decides.
         d.m_Price.m_fPriceHigh = 10.1f; d.m_aTicks.RemoveAt(0); },
     0, 0, false},
    {"new low", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         d.m_Price.m_fPriceNew = 9.8f; },
     EMRCNewLow, -1, true},
    {"the default selection never reports a new high", kMarketRadarDefaultConditions,
     [](T_CalcMerchData& d, T_MarketRadarCondition&) { d.m_Price.m_fPriceHigh = 10.1f; }, 0, 0, false},
    {"a rise and a huge trade report the rise", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         // Both conditions are met here. One call gives one result, so this row fixes that the
         // rise is tried before the huge trade.
         c.m_fRiseOverValue = 0.25f; d.m_Price.m_fPriceNew = 12.5f; d.m_Price.m_fPriceHigh = 13;
         d.m_aTicks.Add(Tick(kRadarT0 + 150, 12.5f, 100, 1500000, ETKBuy)); },
     EMRCRiseOver, 1, true},
    {"continuous big before the rise", kRadarAll | EMRCContinuousBig, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         // Four big ticks and a rise together. The continuous check comes first, so its result is
         // reported with direction 0 and not the rise.
         RadarBigTicks(d, 4); c.m_fRiseOverValue = 0.25f; d.m_Price.m_fPriceNew = 12.5f; d.m_Price.m_fPriceHigh = 13; },
     EMRCContinuousBig, 0, true},
    {"a turnover of 0 makes nothing big", kRadarAll | EMRCContinuousBig, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         // Big is measured against the turnover. At 0 there is no measure, so even volumes of 1e9
         // in the order book give no hit.
         RadarBigTicks(d, 4); d.m_Price.m_fTradeRate = 0; d.m_Price.m_astBuyPrices[0].m_fVolume = 1e9f;
         d.m_Price.m_astSellPrices[0].m_fVolume = 1e9f; },
     0, 0, false},
    {"no traded tick: a rise still hits", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         c.m_fRiseOverValue = 0.25f; d.m_Price.m_fPriceNew = 12.5f; d.m_Price.m_fPriceHigh = 13;
         // A tick with volume 0 is not a trade whatever its amount says. The rise depends on the
         // price record and hits all the same; the next row takes the rise away and nothing is
         // left.
         RadarSetTicks(d, {Tick(kRadarT0, 12.5f, 0, 1500000)}); },
     EMRCRiseOver, 1, true},
    {"no traded tick: no huge trade", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         RadarSetTicks(d, {Tick(kRadarT0, 12.5f, 0, 1500000)}); },
     0, 0, false},
    {"no volume: skipped", kRadarAll, [](T_CalcMerchData& d, T_MarketRadarCondition& c) {
         // The price would be a rise, but a total volume of 0 rules the record out before the
         // conditions are looked at.
         c.m_fRiseOverValue = 0.25f; d.m_Price.m_fPriceNew = 12.5f; d.m_Price.m_fVolumeTotal = 0; },
     0, 0, false},
    {"only the unused flag 2048", 2048, [](T_CalcMerchData& d, T_MarketRadarCondition&) {
         // A new high and a big bid are both present, so a hit would mean that conditions are
         // tried without their flag being set.
         d.m_Price.m_fPriceHigh = 10.1f; d.m_Price.m_astBuyPrices[0].m_fVolume = kBigVolume; },
     0, 0, false},
};

class MarketRadarConditionTest : public testing::TestWithParam<T_ConditionCase> {};

TEST_P(MarketRadarConditionTest, HitsAsTheTableSays)
{
    const T_ConditionCase& c = GetParam();
    // Built anew for each row, so no setup can leak into the next one.
    T_CalcMerchData Data = QuietRecord(Merch(L"600000"));
    T_MarketRadarCondition Cond;
    Cond.m_uiConditions = c.m_uiConditions;
    Cond.m_fWhatIsBigVol = kBigShare;
    // Runs after the defaults above it, so a row may overrule whatever was set there.
    c.m_fnSetup(Data, Cond);
    T_MarketRadarResult Result;
    bool bEnds = false;
    // Judged at 700 seconds, 100 after the last big tick. The row at the window's edge still hits
    // with a tick that is 400 seconds old by then, so the window runs back from the last tick and
    // not from this time.
    const bool bHit = EvaluateMarketRadar(Data, Cond, CGmtTime(kRadarT0 + 700), Result, bEnds);
    // Stops the row when hit and expectation differ, since Result says nothing useful without a
    // hit.
    ASSERT_EQ(bHit, c.m_iCondition != 0);
    if (!bHit)
        return;
    EXPECT_EQ(Result.m_iCondition, c.m_iCondition);
    EXPECT_EQ(Result.m_iDirection, c.m_iDirection);
    EXPECT_EQ(bEnds, c.m_bEndsRound);
    EXPECT_EQ(Result.m_pMerch, Data.m_pMerch);
    EXPECT_EQ(Result.m_Time.GetTime(), kRadarT0 + 700);
}

INSTANTIATE_TEST_SUITE_P(Table, MarketRadarConditionTest, testing::ValuesIn(kConditionCases),
                         [](const testing::TestParamInfo<T_ConditionCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants them unique. "rise just short" becomes
                             // rise_just_short, so two rows must still differ once their other
                             // characters are replaced.
                             std::string s = info.param.m_pszName;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

TEST(MarketRadarConditions, TheResultCarriesTheTickThatMetTheCondition)
{
    T_CalcMerchData Data = QuietRecord(Merch(L"600000"));
    // The huge trade is neither the first nor the last tick, so a result that simply took the last
    // traded one would show 10.3 and fail.
    Data.m_aTicks.Add(Tick(kRadarT0 + 150, 10.2f, 100, 1600000, ETKBuy));  // the huge trade
    Data.m_aTicks.Add(Tick(kRadarT0 + 160, 10.3f, 200, 2060));              // the last one
    Data.m_aTicks.Add(Tick(kRadarT0 + 170, 10.3f, 0, 0));                   // not traded: ignored
    T_MarketRadarCondition Cond;
    T_MarketRadarResult Result;
    bool bEnds = false;
    ASSERT_TRUE(EvaluateMarketRadar(Data, Cond, CGmtTime(kRadarT0), Result, bEnds));
    EXPECT_EQ(Result.m_iCondition, int(EMRCHugeAmount));
    EXPECT_FLOAT_EQ(Result.m_Tick.m_fPrice, 10.2f);

    // Nothing huge: the rise hits and carries the last tick that traded.
    Data = QuietRecord(Merch(L"600000"));
    Data.m_aTicks.Add(Tick(kRadarT0 + 150, 10.2f, 100, 1020));
    // The untraded tick at 10.3 is last, yet the result has to carry the trade at 10.2 before it.
    Data.m_aTicks.Add(Tick(kRadarT0 + 160, 10.3f, 0, 0));
    // The rise is read from the price record, 11, while the tick in the result still shows its own
    // price of 10.2.
    Data.m_Price.m_fPriceNew = 11;
    Data.m_Price.m_fPriceHigh = 12;
    ASSERT_TRUE(EvaluateMarketRadar(Data, Cond, CGmtTime(kRadarT0), Result, bEnds));
    EXPECT_EQ(Result.m_iCondition, int(EMRCRiseOver));
    EXPECT_FLOAT_EQ(Result.m_Tick.m_fPrice, 10.2f);
}

TEST(MarketRadarConditions, NamesFollowTheFlags)
{
    // The direction matters for 256, which has a name for up and one for down. A value that is no
    // single known flag has an empty name: 0, the unused 2048, and 3, which is 1 and 2 together.
    const struct { int cond, dir; const wchar_t* name; } kNames[] = {
        {1, 1, L"今日新高"}, {2, -1, L"今日新低"}, {4, 0, L"大买挂单"}, {8, 0, L"大卖挂单"},
        {16, 1, L"低开长阳"}, {32, -1, L"高开长阴"}, {64, 1, L"价幅突破"}, {128, -1, L"价幅跌破"},
        {256, 1, L"单笔异涨"}, {256, -1, L"单笔异跌"}, {512, -1, L"巨额成交"}, {1024, 1, L"大量成交"},
        {4096, 0, L"连续大量"}, {2048, 0, L""}, {0, 0, L""}, {3, 0, L""},
    };
    for (const auto& n : kNames) {
        T_MarketRadarResult r;
        r.m_iCondition = n.cond;
        r.m_iDirection = n.dir;
        EXPECT_EQ(GetMarketRadarConditionName(r), CString(n.name)) << n.cond << " " << n.dir;
    }
}

}  // namespace
