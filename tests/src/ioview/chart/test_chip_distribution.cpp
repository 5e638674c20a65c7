// The chip distribution over hand-checked bar series: both spreads, decay, snapshots.
#include "ioview/chart/ChipDistribution.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Prices 100 to 200 over 400 buckets: a bucket is 0.25 wide, exactly.
CKLine Bar(float fLow, float fHigh, float fVolume)
{
    CKLine k;
    k.m_fPriceLow = fLow;
    k.m_fPriceHigh = fHigh;
    k.m_fPriceOpen = k.m_fPriceClose = (fLow + fHigh) / 2;
    k.m_fVolume = fVolume;
    return k;
}

T_ChipCalcParam Param(int iAlgorithm, float fRatio = 1.0f, float fDefaultRate = 0, unsigned uiDivide = 400)
{
    T_ChipCalcParam p;
    p.iAlgorithm = iAlgorithm;
    p.fTradeRateRatio = fRatio;
    p.fDefaultTradeRate = fDefaultRate;
    p.uiDivide = uiDivide;
    return p;
}

double Total(const std::vector<T_ChipBucket>& a)
{
    double d = 0;
    for (const T_ChipBucket& b : a)
        d += b.fChips;
    return d;
}

TEST(ChipDistribution, OneBarSpreadEvenlyOrAsATriangle)
{
    const CKLine k[] = {Bar(100, 200, 800)};
    ChipDistributionMap out;
    T_ChipCalcParam Even = Param(0);
    ASSERT_TRUE(CalcChouMaDistribution(k, 1, 8000, {}, &Even, out));
    ASSERT_EQ(out.size(), 1u);
    const auto& a = out[0];
    ASSERT_EQ(a.size(), 400u);
    EXPECT_EQ(a[0].fPrice, 100.0f);
    EXPECT_EQ(a[399].fPrice, 199.75f);
    EXPECT_EQ(a[399].iIndex, 399);
    // The top of the range falls into the last bucket: 400 buckets share the volume.
    for (const T_ChipBucket& b : a)
        EXPECT_FLOAT_EQ(b.fChips, 2.0f);

    T_ChipCalcParam Tri = Param(1);
    ASSERT_TRUE(CalcChouMaDistribution(k, 1, 8000, {}, &Tri, out));
    const auto& t = out[0];
    // lo 0, hi 400, mid 200: two ramps of 201 buckets; bucket 400 does not exist.
    const double dUnit = 800.0 / (202.0 * 201.0);
    EXPECT_NEAR(t[0].fChips, dUnit, 1e-6);
    EXPECT_NEAR(t[100].fChips, 101 * dUnit, 1e-4);
    EXPECT_NEAR(t[200].fChips, 2 * 201 * dUnit, 1e-4);
    EXPECT_NEAR(t[399].fChips, 2 * dUnit, 1e-5);
    EXPECT_NEAR(Total(t), 800 - dUnit, 1e-2);
}

TEST(ChipDistribution, TurnoverDecaysOlderChips)
{
    struct {
        const char* pszWhat;
        int iAlgorithm;
        float fFloat, fRatio, fDefault, fVolume2;
        double dKeep;
    } aCases[] = {
        {"turnover 0.1", 0, 4000, 1, 0, 400, 0.9},
        {"triangular", 1, 4000, 1, 0, 400, 0.9},
        {"coefficient 2", 0, 4000, 2, 0, 400, 0.8},
        {"turnover 2.5 keeps 0.001", 0, 1000, 1, 0, 2500, 0.001},
        {"2.5 triangular", 1, 1000, 1, 0, 2500, 0.001},
        {"unknown shares, default rate", 0, 0, 1, 0.05f, 400, 0.95},
        {"zero volume: no decay", 0, 4000, 1, 0, 0, 1.0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const CKLine k[] = {Bar(100, 200, 800), Bar(150, 150, c.fVolume2)};
        ChipDistributionMap One, Two;
        T_ChipCalcParam p = Param(c.iAlgorithm, c.fRatio, c.fDefault);
        ASSERT_TRUE(CalcChouMaDistribution(k, 1, c.fFloat, {}, &p, One));
        ASSERT_TRUE(CalcChouMaDistribution(k, 2, c.fFloat, {}, &p, Two));
        for (int i : {0, 10, 199, 201, 399})
            EXPECT_NEAR(Two[0][size_t(i)].fChips, One[0][size_t(i)].fChips * c.dKeep, 1e-5) << i;
        // The narrow bar's volume lies in its one bucket (both ramps meet there).
        EXPECT_NEAR(Two[0][200].fChips, One[0][200].fChips * c.dKeep + c.fVolume2, 1e-2);
        for (const T_ChipBucket& b : Two[0])
            EXPECT_GE(b.fChips, 0.0f);
    }
}

TEST(ChipDistribution, SnapshotsTrackTheirChips)
{
    // 100 bars; bar 0 spans the whole range so that the first 80 bars alone give the same buckets.
    std::vector<CKLine> k;
    k.push_back(Bar(100, 200, 1000));
    for (int i = 1; i < 100; ++i)
        k.push_back(Bar(120.0f + float(i % 20), 130.0f + float(i % 20), float(i % 3 == 0 ? 0 : 50 * i)));
    const float fFloat = 200000;
    T_ChipCalcParam p = Param(0);
    ChipDistributionMap out, First80, First95;
    ASSERT_TRUE(CalcChouMaDistribution(k.data(), 100, fFloat, {5, 20}, &p, out));
    ASSERT_TRUE(CalcChouMaDistribution(k.data(), 80, fFloat, {}, &p, First80));
    ASSERT_TRUE(CalcChouMaDistribution(k.data(), 95, fFloat, {}, &p, First95));
    ASSERT_EQ(out.size(), 3u);
    // Snapshot n: the distribution after bar count-n-1, decayed by every later bar with volume.
    auto keepFrom = [&](int iFrom) {
        double d = 1;
        for (int i = iFrom; i < 100; ++i)
            if (k[size_t(i)].m_fVolume > 0)
                d *= 1 - k[size_t(i)].m_fVolume / fFloat;
        return d;
    };
    const double dKeep20 = keepFrom(80), dKeep5 = keepFrom(95);
    for (size_t i = 0; i < 400; i += 7) {
        EXPECT_NEAR(out[20][i].fChips, First80[0][i].fChips * dKeep20, 1e-2) << i;
        EXPECT_NEAR(out[5][i].fChips, First95[0][i].fChips * dKeep5, 1e-2) << i;
    }
    // Chips held 20 bars ago are part of those held 5 bars ago, which are part of all.
    EXPECT_LT(Total(out[20]), Total(out[5]));
    EXPECT_LT(Total(out[5]), Total(out[0]));

    ChipDistributionMap Recent;
    ASSERT_TRUE(CalcChouMaRecentDistribution(k.data(), 100, fFloat, {5, 20}, &p, Recent));
    for (size_t i = 0; i < 400; i += 7)
        EXPECT_NEAR(Recent[5][i].fChips, out[0][i].fChips - out[5][i].fChips, 1e-3) << i;
    EXPECT_EQ(Recent[0].size(), 400u);
}

TEST(ChipDistribution, KeysBeyondTheBarsAndRepeatedKeys)
{
    const CKLine k[] = {Bar(100, 200, 800), Bar(120, 140, 300), Bar(150, 160, 200)};
    T_ChipCalcParam p = Param(1);
    ChipDistributionMap out, Recent;
    ASSERT_TRUE(CalcChouMaDistribution(k, 3, 5000, {7, 3, 1, 1, 0}, &p, out));
    ASSERT_EQ(out.size(), 4u);  // 0, 1, 3, 7
    EXPECT_TRUE(out[7].empty());
    ASSERT_EQ(out[3].size(), 400u);
    EXPECT_EQ(Total(out[3]), 0.0);
    EXPECT_GT(Total(out[1]), 0.0);

    ASSERT_TRUE(CalcChouMaRecentDistribution(k, 3, 5000, {7, 3, 1, 1}, &p, Recent));
    EXPECT_TRUE(Recent[7].empty());
    for (size_t i = 0; i < 400; ++i)
        EXPECT_EQ(Recent[3][i].fChips, out[0][i].fChips) << i;
}

TEST(ChipDistribution, RefusedInput)
{
    const CKLine k[] = {Bar(100, 200, 800)};
    const CKLine kNoVolume[] = {Bar(100, 200, 0)};
    struct {
        const char* pszWhat;
        const CKLine* pBars;
        int iCount;
        float fFloat;
        T_ChipCalcParam Param;
    } aCases[] = {
        {"no bars", k, 0, 1000, Param(0)},
        {"algorithm 2", k, 1, 1000, Param(2)},
        {"coefficient below 0.1", k, 1, 1000, Param(0, 0.05f)},
        {"coefficient above 10", k, 1, 1000, Param(0, 10.5f)},
        {"399 buckets", k, 1, 1000, Param(0, 1, 0, 399)},
        {"801 buckets", k, 1, 1000, Param(0, 1, 0, 801)},
        {"no base: unknown shares, no volume, no default rate", kNoVolume, 1, 0, Param(0)},
        {"no base: default rate 1 is not usable", kNoVolume, 1, 0, Param(0, 1, 1.0f)},
    };
    for (const auto& c : aCases) {
        ChipDistributionMap out;
        out[3];
        EXPECT_FALSE(CalcChouMaDistribution(c.pBars, c.iCount, c.fFloat, {3}, &c.Param, out)) << c.pszWhat;
        EXPECT_TRUE(out.empty()) << c.pszWhat;
        EXPECT_FALSE(CalcChouMaRecentDistribution(c.pBars, c.iCount, c.fFloat, {3}, &c.Param, out)) << c.pszWhat;
    }
    // Without a parameter record the defaults hold (even spread, 600 buckets).
    ChipDistributionMap out;
    ASSERT_TRUE(CalcChouMaDistribution(k, 1, 8000, {}, nullptr, out));
    EXPECT_EQ(out[0].size(), 600u);
    // 800, 400 and 10 are inside the ranges.
    for (const T_ChipCalcParam& p : {Param(0, 10, 0, 800), Param(1, 0.1f, 0, 400)})
        EXPECT_TRUE(CalcChouMaDistribution(k, 1, 8000, {}, &p, out));
}

TEST(ChipDistribution, DegenerateRangesStayInsideTheBuckets)
{
    T_ChipCalcParam Even = Param(0), Tri = Param(1);
    // Every price the same: no bucket width; everything lies in bucket 0.
    const CKLine kFlat[] = {Bar(150, 150, 100), Bar(150, 150, 100)};
    ChipDistributionMap out;
    for (const T_ChipCalcParam* p : {&Even, &Tri}) {
        ASSERT_TRUE(CalcChouMaDistribution(kFlat, 2, 1000, {}, p, out));
        EXPECT_NEAR(out[0][0].fChips, 100 * 0.9 + 100, 1e-3);
        EXPECT_NEAR(Total(out[0]), 190, 1e-3);
    }
    // A bar lying at the very top: the even spread keeps its volume in the last bucket; the
    // triangle would put it one bucket beyond the last and drops it.
    const CKLine kTop[] = {Bar(100, 200, 800), Bar(200, 200, 100)};
    ASSERT_TRUE(CalcChouMaDistribution(kTop, 2, 1000, {}, &Even, out));
    EXPECT_NEAR(out[0][399].fChips, 2 * 0.9 + 100, 1e-3);
    ASSERT_TRUE(CalcChouMaDistribution(kTop, 2, 1000, {}, &Tri, out));
    const double dBefore = 800 - 800.0 / (202.0 * 201.0);
    EXPECT_NEAR(Total(out[0]), dBefore * 0.9, 1e-2);
}

}  // namespace
