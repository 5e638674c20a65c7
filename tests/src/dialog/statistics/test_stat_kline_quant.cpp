// The quant back-test: the runs cut from the signal sequence, the three phases with their 3 %
// threshold and the figures shown for them.
#include "dialog/settings/DlgKLineQuant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<T_QuantSignal> QuantSignals(std::initializer_list<std::pair<int, float>> a)
{
    std::vector<T_QuantSignal> v;
    int64_t t = 1764547200;
    for (const auto& [k, p] : a)
        v.push_back({k, t += 86400, p});
    return v;
}

std::vector<std::wstring> QuantRates(const std::vector<T_QuantTrade>& a)
{
    std::vector<std::wstring> v;
    for (const T_QuantTrade& t : a) {
        CString s;
        s.Format(L"%0.2f%%", double(t.m_fRate) * 100);
        v.push_back(s.GetString());
    }
    return v;
}

}  // namespace

TEST(StatKLineQuant, RunsFallIntoRisingFallingAndOscillatingPhases)
{
    using R = std::vector<std::wstring>;
    struct Case {
        const char* what;
        std::vector<T_QuantSignal> signals;
        R rising, oscillating, falling;
    } cases[] = {
        {"buy, buy, sell at 10, 11, 12: one rise, the last sell starts nothing",
         QuantSignals({{2, 10}, {2, 11}, {1, 12}}), {L"20.00%"}, {}, {}},
        {"a buy run losing 5 % counts as a 3 % loss", QuantSignals({{2, 100}, {1, 95}}), {}, {L"-3.00%"}, {}},
        {"exactly 3 % up oscillates", QuantSignals({{2, 100}, {1, 103}}), {}, {L"3.00%"}, {}},
        {"a sell run down 2 % is not a fall", QuantSignals({{1, 100}, {2, 98}}), {}, {}, {}},
        {"a sell run down 4 % is", QuantSignals({{1, 100}, {2, 96}}), {}, {}, {L"-4.00%"}},
        {"buys to the last signal close at it", QuantSignals({{1, 100}, {2, 50}, {2, 60}}), {L"20.00%"}, {}, {L"-50.00%"}},
        {"a single signal", QuantSignals({{2, 10}}), {}, {}, {}},
        {"alternating", QuantSignals({{2, 10}, {1, 11}, {2, 10}, {1, 10.1f}, {2, 10}}), {L"10.00%"}, {L"1.00%"},
         {L"-9.09%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<T_QuantTrade> rising, oscillating, falling;
        CDlgKLineQuant::AnalyseRisingRuns(c.signals, rising, oscillating);
        CDlgKLineQuant::AnalyseFallingRuns(c.signals, falling);
        EXPECT_EQ(QuantRates(rising), c.rising);
        EXPECT_EQ(QuantRates(oscillating), c.oscillating);
        EXPECT_EQ(QuantRates(falling), c.falling);
    }
    // A run spans from its first signal to the one that ends it.
    const auto s = QuantSignals({{2, 10}, {2, 11}, {1, 12}});
    std::vector<T_QuantTrade> rising, oscillating;
    CDlgKLineQuant::AnalyseRisingRuns(s, rising, oscillating);
    ASSERT_EQ(rising.size(), 1u);
    EXPECT_EQ(rising[0].m_iTimeStart, s[0].m_iTime);
    EXPECT_EQ(rising[0].m_iTimeEnd, s[2].m_iTime);
}

TEST(StatKLineQuant, FiguresAndSuccessRate)
{
    auto trades = [](std::initializer_list<float> rates) {
        std::vector<T_QuantTrade> v;
        for (float r : rates)
            v.push_back({0, 0, r});
        return v;
    };
    struct Case {
        const char* what;
        std::vector<T_QuantTrade> rising, falling, oscillating;
        std::wstring maxRise, sumRise, avgRise, success, maxAvoid, sumAvoid, sumOsc, avgOsc, relative;
        int riseCount, fallCount, oscCount;
    } cases[] = {
        {"no runs", {}, {}, {}, L"0.00%", L"0.00%", L"0.00%", L"0.00%", L"0.00%", L"0.00%", L"0.00%", L"0.00%", L"0.00%",
         0, 0, 0},
        {"rises only", trades({0.2f, 0.1f}), {}, {}, L"20.00%", L"30.00%", L"15.00%", L"100.00%", L"0.00%", L"0.00%",
         L"0.00%", L"0.00%", L"30.00%", 2, 0, 0},
        {"one rise of three buy runs", trades({0.1f}), trades({-0.04f, -0.06f}), trades({0.01f, -0.03f}), L"10.00%",
         L"10.00%", L"10.00%", L"33.33%", L"6.00%", L"10.00%", L"-2.00%", L"-1.00%", L"18.00%", 1, 2, 2},
        {"oscillating only", {}, {}, trades({0.02f}), L"0.00%", L"0.00%", L"0.00%", L"0.00%", L"0.00%", L"0.00%",
         L"2.00%", L"2.00%", L"2.00%", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const T_QuantSummary s = CDlgKLineQuant::Summarise(c.rising, c.falling, c.oscillating);
        EXPECT_EQ(std::wstring(s.m_StrMaxRise.GetString()), c.maxRise);
        EXPECT_EQ(std::wstring(s.m_StrSumRise.GetString()), c.sumRise);
        EXPECT_EQ(std::wstring(s.m_StrAvgRise.GetString()), c.avgRise);
        EXPECT_EQ(std::wstring(s.m_StrSuccess.GetString()), c.success);
        EXPECT_EQ(std::wstring(s.m_StrMaxAvoid.GetString()), c.maxAvoid);
        EXPECT_EQ(std::wstring(s.m_StrSumAvoid.GetString()), c.sumAvoid);
        EXPECT_EQ(std::wstring(s.m_StrSumOsc.GetString()), c.sumOsc);
        EXPECT_EQ(std::wstring(s.m_StrAvgOsc.GetString()), c.avgOsc);
        EXPECT_EQ(std::wstring(s.m_StrRelative.GetString()), c.relative);
        EXPECT_EQ(s.m_iRiseCount, c.riseCount);
        EXPECT_EQ(s.m_iFallCount, c.fallCount);
        EXPECT_EQ(s.m_iOscCount, c.oscCount);
    }
}
