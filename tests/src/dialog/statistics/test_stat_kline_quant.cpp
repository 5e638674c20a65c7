// The quant back-test: the runs cut from the signal sequence, the three phases with their 3 %
// threshold and the figures shown for them.
#include "dialog/settings/DlgKLineQuant.h"

#include "indicalc/FormulaLib.h"
#include "plotcore/IndexNodeList.h"
#include "plotcore/MerchNodeUserData.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each pair is a kind and a price; kind 2 is a buy and kind 1 a sell. The times are one day apart
// and rising, so each signal can be recognised by its time.
std::vector<T_QuantSignal> QuantSignals(std::initializer_list<std::pair<int, float>> a)
{
    std::vector<T_QuantSignal> v;
    int64_t t = 1764547200;
    for (const auto& [k, p] : a)
        v.push_back({k, t += 86400, p});
    return v;
}

// Rates are compared as percent texts with two decimals, which hides the rounding of float
// division: 11 to 10 gives -9.09%.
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
    // A run goes from the first signal of a kind to the next signal of the other kind, or to the
    // last signal if none follows. In the alternating case, 10 to 11 is a rise of 10 %, 11 to 10 a
    // fall of 9.09 %, and 10 to 10.1 oscillates with 1 %. The drop from 10.1 to 10 is under the
    // threshold and is listed nowhere.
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
        // Buy runs fill two lists, since one that does not rise by more than 3 % still counts as
        // oscillating. Sell runs have only the falling list, and the smaller ones are dropped.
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
    // The end is the time of the closing sell, not of the second buy.
    EXPECT_EQ(rising[0].m_iTimeEnd, s[2].m_iTime);
}

TEST(StatKLineQuant, FiguresAndSuccessRate)
{
    // The summary depends on the rates here, so the start and end times are left at 0.
    auto trades = [](std::initializer_list<float> rates) {
        std::vector<T_QuantTrade> v;
        for (float r : rates)
            v.push_back({0, 0, r});
        return v;
    };
    // In the mixed case, success is 1 rise out of 1 + 2 buy runs = 33.33 %; the falls do not
    // count. Falls are shown as losses avoided, with the sign turned: 4 + 6 = 10 %. The relative
    // figure adds all three: 10 + 10 - 2 = 18 %. Empty lists must give 0.00% and not a division by
    // zero.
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
        // The order is rising, falling, oscillating, while AnalyseRisingRuns takes rising and
        // oscillating side by side. All are of one type, so a swap would compile unnoticed.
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

// The signal points come from the trading indicators' icon line over the bars analysed: an up
// arrow (1) is a buy, a down arrow (2) a sell, priced at its bar's close; plain lines and other
// indicators give none, and the second indicator's points follow the first's.
TEST(StatKLineQuant, SignalsAreTheIconPointsOfTheTradingIndicators)
{
    const int n = 12;
    std::vector<CKLine> bars(n);
    for (int i = 0; i < n; ++i) {
        bars[size_t(i)].m_TimeCurrent = CGmtTime(int64_t(1764547200) + i * 86400);
        // The closes rise by 1 from 10, so a price names its bar: 14 can only be bar 4.
        bars[size_t(i)].m_fPriceClose = 10.f + float(i);
    }
    // Each indicator: a plain line, then its icon line with points at the given bars.
    auto indicator = [&](const wchar_t* pName, std::vector<std::pair<int, float>> points) {
        // The caller owns the returned parameter, and the two lines in it are plain pointers that
        // the end of the test deletes.
        auto* p = new T_IndexParam();
        wcsncpy(p->strIndexName, pName, 255);
        auto* pPlain = new CIndexNodeList();
        auto* pIcons = new CIndexNodeList();
        pPlain->m_aNodesFull.SetSize(n);
        pIcons->m_aNodesFull.SetSize(n);
        for (int i = 0; i < n; ++i) {
            pPlain->m_aNodesFull[i].m_fClose = 5;  // a value on every bar, no icon
            // Marks a bar without a point; only the bars named by the caller are filled in below.
            pIcons->m_aNodesFull[i].m_fClose = KInvalidNodeValue;
        }
        for (const auto& [k, icon] : points) {
            // One below the bar's close on purpose of the check: a signal priced from the node
            // would give 13 for bar 4 where 14 is wanted.
            pIcons->m_aNodesFull[k].m_fClose = bars[size_t(k)].m_fPriceClose - 1;
            pIcons->m_aNodesFull[k].m_fValue2 = icon;
        }
        p->aIndexLines.Add(pPlain);
        p->aIndexLines.Add(pIcons);
        return p;
    };
    // Declared before the parameters and so destroyed after them, which is why they are taken out
    // of it by hand at the end.
    T_MerchNodeUserData Data;
    // Its up arrow at bar 3 lies within the analysed bars, so only the indicator's name can keep
    // it out.
    std::unique_ptr<T_IndexParam> pMacd(indicator(L"MACD", {{3, 1.f}}));
    std::unique_ptr<T_IndexParam> pShort(indicator(L"短线操盘", {{1, 1.f}, {4, 2.f}, {6, 1.f}, {11, 2.f}}));
    // The point at bar 7 is in range too, but its icon 5 is neither arrow and gives no signal.
    std::unique_ptr<T_IndexParam> pMid(indicator(L"中线操盘", {{5, 2.f}, {7, 5.f}}));
    for (T_IndexParam* p : {pMacd.get(), pShort.get(), pMid.get()})
        Data.AddIndexParam(nullptr, p);
    // Bars 2 to 9 are analysed: the points at 1 and 11 lie outside.
    std::vector<T_QuantSignal> signals;
    // The index 2 and the pointer to bar 2 must agree: the first places the bars among the nodes,
    // the second supplies their times and closes.
    CDlgKLineQuant::ExtractSignals(&Data, 2, bars.data() + 2, 8, signals);
    std::vector<std::pair<int, float>> got;
    for (const T_QuantSignal& s : signals)
        got.emplace_back(s.m_iKind, s.m_fPrice);
    // Icon and kind numbers run opposite ways: the down arrow 2 becomes the sell kind 1, and the
    // up arrow 1 the buy kind 2. The price 15 of bar 5 stands after the 16 of bar 6, so the list
    // is not sorted by time across indicators.
    const std::vector<std::pair<int, float>> want = {{1, 14.f}, {2, 16.f}, {1, 15.f}};
    EXPECT_EQ(got, want);
    ASSERT_EQ(signals.size(), 3u);
    EXPECT_EQ(signals[0].m_iTime, bars[4].m_TimeCurrent.GetTime());
    for (T_IndexParam* p : {pMacd.get(), pShort.get(), pMid.get()}) {
        // Each parameter leaves the user data before its lines are deleted, so the data never
        // lists a parameter whose lines are gone.
        Data.RemoveIndexParam(nullptr, p);
        for (INT_PTR i = 0; i < p->aIndexLines.GetSize(); ++i)
            delete p->aIndexLines[i];
    }
}
