/*
 * Runs price bars through CMerchKLineNode::WeightKLine together with dividend, bonus and rights
 * events, and compares the adjusted copy with figures worked out by hand. Forward adjustment
 * leaves the newest bars as they traded and rescales the older ones; backward adjustment does the
 * reverse. Further cases cover bars within a day, a limited bar count and input that must be
 * refused. The last test sends events through their text form and back, then gives the reader
 * malformed and unsorted text.
 */
#include "quotemodel_test_util.h"

#include <gtest/gtest.h>

using namespace qmtest;

namespace {

// Ratios are per single share, so 2 bonus shares per 10 are passed as 0.2. The date is written as
// YYYYMMDD.
CWeightData Event(int ymd, float dividend, float bonus, float rights = 0, float rightsPrice = 0)
{
    CWeightData w;
    w.m_TimeCurrent = GmtTimeFromDate(ymd);
    w.m_fDividend = dividend;
    w.m_fBonusRatio = bonus;
    w.m_fRightsRatio = rights;
    w.m_fRightsPrice = rightsPrice;
    return w;
}

}  // namespace

// Two events: 06-19 cash 0.5 and 2 bonus shares per 10 (reference (P - 0.5) / 1.2);
// 06-21 cash 0.2 and 1 rights share per 10 at 5.00 (reference (P - 0.2 + 0.5) / 1.1).
//
//   date   close  volume  forward                         backward
//   06-17  10.00  1000    ((10.00-0.5)/1.2+0.3)/1.1 = 7.469697   10.00
//   06-18  10.20  1000    ((10.20-0.5)/1.2+0.3)/1.1 = 7.621212   10.20
//   06-19   8.10  1000    (8.10+0.3)/1.1            = 7.636364   8.10*1.2+0.5 = 10.22
//   06-20   8.30  1000    (8.30+0.3)/1.1            = 7.818182   8.30*1.2+0.5 = 10.46
//   06-21   7.80  1000    7.80                               (7.80*1.1+0.2-0.5)*1.2+0.5 = 10.436
TEST(RightsAdjustment, MatchesTheHandComputedTable)
{
    CKLineArray src, dst;
    const int dates[] = {20240617, 20240618, 20240619, 20240620, 20240621};
    const float closes[] = {10.00f, 10.20f, 8.10f, 8.30f, 7.80f};
    for (int i = 0; i < 5; ++i)
        src.Add(DayBar(dates[i], closes[i], 1000));
    CWeightDataArray w;
    w.Add(Event(20240621, 0.2f, 0, 0.1f, 5.0f));  // given newest first: order must not matter
    w.Add(Event(20240619, 0.5f, 0.2f));

    const float forward[] = {7.469697f, 7.621212f, 7.636364f, 7.818182f, 7.80f};
    const float backward[] = {10.00f, 10.20f, 10.22f, 10.46f, 10.436f};
    ASSERT_TRUE(CMerchKLineNode::WeightKLine(nullptr, src, w, EKTBDay, true, dst, FALSE, -1));
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(dst[i].m_fPriceClose, forward[i], 1e-4) << dates[i];
        EXPECT_NEAR(dst[i].m_fPriceOpen, forward[i], 1e-4) << dates[i];
        EXPECT_FLOAT_EQ(dst[i].m_fVolume, 1000) << dates[i];
        EXPECT_EQ(dst[i].m_TimeCurrent, src[i].m_TimeCurrent);
    }
    // Backward adjustment has to undo the newest event first. For 7.80 that gives 7.80*1.1 - 0.3 =
    // 8.28, then 8.28*1.2 + 0.5 = 10.436; the other order would end at 10.546.
    ASSERT_TRUE(CMerchKLineNode::WeightKLine(nullptr, src, w, EKTBDay, false, dst, FALSE, -1));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(dst[i].m_fPriceClose, backward[i], 1e-4) << dates[i];

    // With volumes: shares before an event multiply forward, after it divide backward.
    ASSERT_TRUE(CMerchKLineNode::WeightKLine(nullptr, src, w, EKTBDay, true, dst, TRUE, -1));
    // Bar 0 precedes both events, so 1000 becomes 1320. Bar 2 falls on the 06-19 event day, which
    // already counts as after it, so just the later factor applies and gives 1100.
    EXPECT_NEAR(dst[0].m_fVolume, 1000 * 1.2 * 1.1, 1e-2);
    EXPECT_NEAR(dst[2].m_fVolume, 1000 * 1.1, 1e-2);
    EXPECT_FLOAT_EQ(dst[4].m_fVolume, 1000);
    ASSERT_TRUE(CMerchKLineNode::WeightKLine(nullptr, src, w, EKTBDay, false, dst, TRUE, -1));
    EXPECT_FLOAT_EQ(dst[0].m_fVolume, 1000);
    EXPECT_NEAR(dst[4].m_fVolume, 1000 / (1.2 * 1.1), 1e-2);

    // Only the first bars when a count is given.
    ASSERT_TRUE(CMerchKLineNode::WeightKLine(nullptr, src, w, EKTBDay, true, dst, FALSE, 2));
    // With a count of 2, bar 2 is still present in dst but keeps its raw 8.10 instead of 7.636364.
    EXPECT_NEAR(dst[1].m_fPriceClose, forward[1], 1e-4);
    EXPECT_FLOAT_EQ(dst[2].m_fPriceClose, closes[2]);
}

TEST(RightsAdjustment, MinuteBarsUseTheirMarketDate)
{
    CKLineArray src, dst;
    src.Add(Bar(GmtTimeFromMarketTime(2024, 6, 18, 14, 59), 10.2f, 10.2f, 10.2f, 10.2f, 10));
    src.Add(Bar(GmtTimeFromMarketTime(2024, 6, 19, 9, 30), 8.1f, 8.1f, 8.1f, 8.1f, 10));
    CWeightDataArray w;
    w.Add(Event(20240619, 0.5f, 0.2f));
    ASSERT_TRUE(CMerchKLineNode::WeightKLine(nullptr, src, w, EKTBMinute, true, dst, FALSE, -1));
    // The bar of the day before becomes 9.7 / 1.2 = 8.0833, while the 9:30 bar on the event day
    // itself stays at 8.1.
    EXPECT_NEAR(dst[0].m_fPriceClose, (10.2 - 0.5) / 1.2, 1e-4);
    EXPECT_FLOAT_EQ(dst[1].m_fPriceClose, 8.1f);
}

TEST(RightsAdjustment, FailsSafelyAndLeavesACopy)
{
    CKLineArray src, dst;
    src.Add(DayBar(20240618, 0.4f));
    src.Add(DayBar(20240619, 0.3f));
    CWeightDataArray none, big;
    // Without events the call reports FALSE, yet dst still receives the unadjusted bars.
    EXPECT_FALSE(CMerchKLineNode::WeightKLine(nullptr, src, none, EKTBDay, true, dst, TRUE, -1));
    ASSERT_EQ(dst.GetSize(), 2);
    EXPECT_TRUE(dst[0] == src[0]);
    // 0.4 - 0.5 would give a negative price, so the whole adjustment is refused and dst holds the
    // raw bars.
    big.Add(Event(20240619, 0.5f, 0));  // a dividend above the old price
    EXPECT_FALSE(CMerchKLineNode::WeightKLine(nullptr, src, big, EKTBDay, true, dst, TRUE, -1));
    EXPECT_TRUE(dst[0] == src[0]);
    CKLineArray empty;
    EXPECT_FALSE(CMerchKLineNode::WeightKLine(nullptr, empty, big, EKTBDay, true, dst, TRUE, -1));
}

TEST(RightsAdjustment, WeightFileRoundTripAndMalformedFiles)
{
    CWeightDataArray w, back;
    w.Add(Event(20240619, 0.5f, 0.2f));
    w.Add(Event(20240621, 0.2f, 0, 0.1f, 5.0f));
    const CStringA text = CMerch::WriteWeightDatasToBuffer(w);
    ASSERT_TRUE(CMerch::ReadWeightDatasFromBuffer(text.GetString(), text.GetLength(), back));
    ASSERT_EQ(back.GetSize(), 2);
    // The comparison uses operator==, so the text must carry enough digits to restore each field.
    EXPECT_TRUE(back[0] == w[0]);
    EXPECT_TRUE(back[1] == w[1]);

    // In order: four fields instead of five, a seven-digit date, 30 February, a field that is no
    // number, and a negative dividend.
    const char* bad[] = {"20240619,0.5,0.2,0\n", "2024061,0.5,0.2,0,0\n", "20240230,0.5,0.2,0,0\n", "20240619,x,0.2,0,0\n",
                         "20240619,-1,0,0,0\n"};
    for (const char* b : bad) {
        EXPECT_FALSE(CMerch::ReadWeightDatasFromBuffer(b, int(strlen(b)), back)) << b;
        // The round trip left two events in back, so a size of 0 shows that a failed read also
        // empties the array.
        EXPECT_EQ(back.GetSize(), 0) << b;
    }
    // Accepted input may have a UTF-8 byte order mark, comment lines, blank lines and CRLF ends.
    // The length passed leaves out the closing NUL.
    const char ok[] = "\xEF\xBB\xBF# comment\r\n\r\n20240621,0.2,0,0.1,5\r\n20240619,0.5,0.2,0,0\r\n";
    ASSERT_TRUE(CMerch::ReadWeightDatasFromBuffer(ok, int(sizeof ok - 1), back));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(GetGmtDate(back[0].m_TimeCurrent), 20240619);  // sorted
}
