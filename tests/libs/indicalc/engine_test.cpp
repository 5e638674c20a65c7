// The formula language: parse errors, the functions category by category over a small
// hand-checked fixture, attributes and drawing outputs, parameters.
#include "indicalc/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

using namespace indicalc;

namespace {

// Stands for "no value" in the expected rows. ExpectSeries recognises it with isnan, so kInvalid
// has to be a NaN.
constexpr double N_ = kInvalid;

// Six daily bars from 2024-01-02 (a Tuesday).
struct Fixture {
    // Each open equals the close of the bar before, and bar 0 closes where it opened.
    std::vector<double> o{10, 10, 11, 12, 11, 9};
    std::vector<double> h{11, 12, 12, 13, 11, 10};
    std::vector<double> l{9, 10, 10, 11, 9, 8};
    std::vector<double> c{10, 11, 12, 11, 9, 10};
    std::vector<double> v{100, 200, 300, 200, 400, 100};
    // Close times volume on every bar, for instance 12 * 300 = 3600, so AMOUNT/VOL gives the close
    // back.
    std::vector<double> a{1000, 2200, 3600, 2200, 3600, 1000};
    std::vector<int64_t> t;
    // Holds plain pointers into the vectors above. Changing an element shows through; resizing a
    // vector or copying the fixture would leave the pointers on the old data.
    BarSeries bars;
    Fixture()
    {
        // The 6th and 7th are a weekend, so the calendar has a gap that the bar index does not.
        const int days[] = {2, 3, 4, 5, 8, 9};
        for (int d : days) {
            std::tm tm = {};
            // tm_year counts from 1900, so 124 is 2024. timegm reads the fields as UTC, which puts
            // every bar at midnight and TIME at 0.
            tm.tm_year = 124, tm.tm_mon = 0, tm.tm_mday = d;
            t.push_back(timegm(&tm));
        }
        bars.count = c.size();
        bars.open = o.data(), bars.high = h.data(), bars.low = l.data(), bars.close = c.data();
        bars.volume = v.data(), bars.amount = a.data(), bars.time = t.data();
    }
};

// Compiles and runs a formula in one go. Null values select the parameter defaults. A compile
// error is reported with its position and gives an empty result, so a caller should check the size
// before indexing if it may fail.
std::vector<OutputLine> Eval(const std::wstring& text, const BarSeries& bars, std::vector<ParamDef> params = {},
                            const double* values = nullptr)
{
    CompileError err;
    auto p = Program::Compile(text, params, &err);
    EXPECT_TRUE(p) << "line " << err.line << " col " << err.column;
    std::vector<OutputLine> out;
    if (p) p->Evaluate(bars, values, out);
    return out;
}

void ExpectSeries(const std::wstring& formula, const std::vector<double>& want, const std::vector<double>& got)
{
    // The ASSERT ends only this function; it keeps the loop below from reading past the shorter
    // series.
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i])) {
            EXPECT_TRUE(std::isnan(got[i])) << "bar " << i << " of " << std::string(formula.begin(), formula.end())
                                            << ": want invalid, got " << got[i];
        } else {
            // The tolerance absorbs rounding in fractions such as 34/3.
            EXPECT_NEAR(want[i], got[i], 1e-9) << "bar " << i << " of "
                                               << std::string(formula.begin(), formula.end());
        }
    }
}

struct Case {
    const wchar_t* expr;
    std::vector<double> want;
};

// Wraps each expression as "X:expression;", so exactly one output line is expected. One fixture
// serves all rows because evaluation takes the bars by const reference.
void RunTable(const std::vector<Case>& cases)
{
    Fixture f;
    for (const auto& c : cases) {
        auto out = Eval(std::wstring(L"X:") + c.expr + L";", f.bars);
        ASSERT_EQ(out.size(), 1u) << std::string(c.expr, c.expr + wcslen(c.expr));
        ExpectSeries(c.expr, c.want, out[0].values);
    }
}

}  // namespace

TEST(IndicalcEngine, QuoteAndTimeFunctions)
{
    // DATE is (year - 1900) * 10000 + month * 100 + day: 2024-01-02 gives 124 * 10000 + 102 =
    // 1240102. WEEK numbers Monday 1 to Friday 5 on these bars.
    RunTable({
        {L"CLOSE", {10, 11, 12, 11, 9, 10}},
        {L"O+H+L", {30, 32, 33, 36, 31, 27}},
        {L"VOL/100", {1, 2, 3, 2, 4, 1}},
        {L"AMOUNT/VOL", {10, 11, 12, 11, 9, 10}},
        {L"POSITION", {N_, N_, N_, N_, N_, N_}},  // no open interest on these bars
        {L"DATE", {1240102, 1240103, 1240104, 1240105, 1240108, 1240109}},
        {L"YEAR*100+MONTH", {202401, 202401, 202401, 202401, 202401, 202401}},
        {L"DAY", {2, 3, 4, 5, 8, 9}},
        {L"WEEK", {2, 3, 4, 5, 1, 2}},
        {L"TIME", {0, 0, 0, 0, 0, 0}},
        {L"PERIOD", {5, 5, 5, 5, 5, 5}},
    });
}

// MA, SUM and COUNT wait for a full window, while HHV and LLV work with the bars there are:
// HHV(H,2) already gives 11 on bar 0. A period of 0 means all bars since the first for SUM and
// HHV, but is invalid for MA.
TEST(IndicalcEngine, ReferenceFunctions)
{
    // EMA weighs the new value with 2 / (N + 1): for N = 3, bar 1 is 0.5 * 11 + 0.5 * 10 = 10.5.
    // SMA(C,3,1) gives (1 * 11 + 2 * 10) / 3 = 31/3. After an invalid bar EMA goes on from its
    // last state, 0.5 * 11 + 0.5 * 10.5 = 10.75. SUMBARS(V,500) needs two bars at bar 2, 300 +
    // 200. On equal highs HHVBARS takes the latest bar, hence 0 at bar 2.
    RunTable({
        {L"MA(C,3)", {N_, N_, 11, 34.0 / 3, 32.0 / 3, 10}},
        {L"MA(C,0)", {N_, N_, N_, N_, N_, N_}},
        {L"REF(C,1)", {N_, 10, 11, 12, 11, 9}},
        {L"REF(C,0)", {10, 11, 12, 11, 9, 10}},
        {L"REF(C,9)", {N_, N_, N_, N_, N_, N_}},
        {L"REF(C,BARSCOUNT(C)-1)", {10, 10, 10, 10, 10, 10}},  // a period per bar
        {L"SUM(C,2)", {N_, 21, 23, 23, 20, 19}},
        {L"SUM(C,0)", {10, 21, 33, 44, 53, 63}},
        {L"EMA(C,3)", {10, 10.5, 11.25, 11.125, 10.0625, 10.03125}},
        {L"SMA(C,3,1)", {10, 31.0 / 3, 98.0 / 9, 295.0 / 27, 833.0 / 81, 2476.0 / 243}},
        {L"DMA(C,0.5)", {10, 10.5, 11.25, 11.125, 10.0625, 10.03125}},
        {L"EMA(REF(C,2),3)", {N_, N_, 10, 10.5, 11.25, 11.125}},  // seeded by the first valid value
        {L"HHV(H,2)", {11, 12, 12, 13, 13, 11}},
        {L"LLV(L,3)", {9, 9, 9, 10, 9, 8}},
        {L"HHV(IF(C=12,DRAWNULL,C),2)", {10, 11, 11, 11, 11, 10}},  // an invalid bar is skipped
        // An invalid bar inside: invalid in the windows that hold it; the average keeps its state.
        {L"MA(IF(C=12,DRAWNULL,C),2)", {N_, 10.5, N_, N_, 10, 9.5}},
        {L"SUM(IF(C=12,DRAWNULL,C),2)", {N_, 21, N_, N_, 20, 19}},
        {L"EMA(IF(C=12,DRAWNULL,C),3)", {10, 10.5, N_, 10.75, 9.875, 9.9375}},
        {L"LLV(REF(C,2),2)", {N_, N_, 10, 10, 11, 11}},
        {L"HHV(C,0)", {10, 11, 12, 12, 12, 12}},
        {L"HHVBARS(H,3)", {0, 0, 0, 0, 1, 2}},
        {L"LLVBARS(L,2)", {0, 1, 0, 1, 0, 0}},
        {L"COUNT(C>10,3)", {N_, N_, 2, 3, 2, 1}},
        {L"BARSCOUNT(C)", {1, 2, 3, 4, 5, 6}},
        {L"BARSLAST(C>11)", {N_, N_, 0, 1, 2, 3}},
        {L"BARSSINCE(C>10)", {N_, 0, 1, 2, 3, 4}},
        {L"SUMBARS(V,500)", {N_, N_, 2, 2, 2, 2}},
        {L"BACKSET(C>11,2)", {0, 1, 1, 0, 0, 0}},
        {L"HHAV(C)", {12, 12, 12, 12, 12, 12}},
        {L"LLAV(C)", {9, 9, 9, 9, 9, 9}},
        {L"REFBEGIN(C,1)", {11, 11, 11, 11, 11, 11}},
        {L"REFLAST(C,1)", {9, 9, 9, 9, 9, 9}},
        {L"CURRBARSCOUNT", {6, 5, 4, 3, 2, 1}},
        {L"ISLASTBAR", {0, 0, 0, 0, 0, 1}},
        {L"DRAWNULL", {N_, N_, N_, N_, N_, N_}},
    });
}

// Invalid operands carry through arithmetic and comparisons instead of counting as 0 or false.
// CROSS needs the first series above the second now and not above it one bar earlier, so 11
// followed by 12 crosses 11 on bar 2.
TEST(IndicalcEngine, ArithmeticAndOperators)
{
    // BETWEEN includes its bounds and takes them in either order; RANGE excludes both, so 10 and
    // 12 give 0. FILTER works forwards: the hit on bar 0 silences bars 1 and 2, and bar 3 hits
    // again. FILTERX works backwards from the end: bar 5 silences 4 and 3, then bar 2 silences 1
    // and 0.
    RunTable({
        {L"1+2*3-(4-1)/3", {6, 6, 6, 6, 6, 6}},
        {L"2*-3", {-6, -6, -6, -6, -6, -6}},
        {L"C/(C-10)", {N_, 11, 6, 11, -9, N_}},  // division by zero is invalid
        {L"C>10 AND C<12", {0, 1, 0, 1, 0, 0}},
        {L"C>11 OR C<10", {0, 0, 1, 0, 1, 0}},
        {L"C>=11 && C<>12", {0, 1, 0, 1, 0, 0}},
        {L"C=11", {0, 1, 0, 1, 0, 0}},
        {L"REF(C,1)>0", {N_, 1, 1, 1, 1, 1}},  // a comparison with an invalid value is invalid
        {L"ABS(C-11)", {1, 0, 1, 0, 2, 1}},
        {L"MAX(C,11)", {11, 11, 12, 11, 11, 11}},
        {L"MIN(C,11)", {10, 11, 11, 11, 9, 10}},
        {L"MOD(C,3)", {1, 2, 0, 2, 0, 1}},
        {L"MOD(C,0)", {N_, N_, N_, N_, N_, N_}},
        {L"NOT(C>10)", {1, 0, 0, 0, 1, 1}},
        {L"BETWEEN(C,11,10)", {1, 1, 0, 1, 0, 1}},
        {L"RANGE(C,10,12)", {0, 1, 0, 1, 0, 0}},
        {L"REVERSE(C)", {-10, -11, -12, -11, -9, -10}},
        {L"SGN(C-11)", {-1, 0, 1, 0, -1, -1}},
        {L"CROSS(C,11)", {0, 0, 1, 0, 0, 0}},
        {L"CROSS(11,C)", {0, 0, 0, 0, 1, 0}},
        {L"LONGCROSS(C,10.5,1)", {0, 1, 0, 0, 0, 0}},
        {L"FILTER(C>9,2)", {1, 0, 0, 1, 0, 0}},
        {L"FILTERX(C>9,2)", {0, 0, 1, 0, 0, 1}},
    });
}

// An argument outside a function's domain gives an invalid bar, not an error: ACOS(C-11) at close
// 9 would need the arc cosine of -2, and POW(C-11,0.5) at close 10 the root of -1.
TEST(IndicalcEngine, MathsFunctions)
{
    // The negative rows separate the roundings: at close 10, -C/4 is -2.5, which FLOOR takes down
    // to -3 and INTPART cuts to -2.
    RunTable({
        {L"LN(C-10)", {N_, 0, std::log(2.0), 0, N_, N_}},  // logarithm of a non-positive number
        {L"LOG(C*10)", {2, std::log10(110.0), std::log10(120.0), std::log10(110.0), std::log10(90.0), 2}},
        {L"SQRT(C-10)", {0, 1, std::sqrt(2.0), 1, N_, 0}},
        {L"POW(C-10,2)", {0, 1, 4, 1, 1, 0}},
        {L"POW(C-11,0.5)", {N_, 0, 1, 0, N_, N_}},
        {L"EXP(C-10)", {1, std::exp(1.0), std::exp(2.0), std::exp(1.0), std::exp(-1.0), 1}},
        {L"ACOS(C-11)", {std::acos(-1.0), std::acos(0.0), 0, std::acos(0.0), N_, std::acos(-1.0)}},
        {L"ASIN(C/20)", {std::asin(0.5), std::asin(0.55), std::asin(0.6), std::asin(0.55), std::asin(0.45), std::asin(0.5)}},
        {L"ATAN(C-11)+SIN(0)+COS(0)+TAN(0)", {1 - std::atan(1.0), 1, 1 + std::atan(1.0), 1, 1 - std::atan(2.0), 1 - std::atan(1.0)}},
        {L"CEILING(C/4)", {3, 3, 3, 3, 3, 3}},
        {L"FLOOR(-C/4)", {-3, -3, -3, -3, -3, -3}},
        {L"INTPART(-C/4)", {-2, -2, -3, -2, -2, -2}},
    });
}

TEST(IndicalcEngine, LogicFunctions)
{
    // An invalid condition makes IF invalid rather than choosing the second branch. VALUEWHEN
    // keeps the value from the last bar where its condition held, so bars 4 and 5 still show the
    // 11 of bar 3, and it is invalid before the first hit.
    RunTable({
        {L"IF(C>10,1,2)", {2, 1, 1, 1, 2, 2}},
        {L"IF(REF(C,1)>10,1,2)", {N_, 2, 1, 1, 1, 2}},
        {L"VALUEWHEN(C>10,C)", {N_, 11, 12, 11, 11, 11}},
        {L"ISUP", {0, 1, 1, 0, 0, 1}},
        {L"ISDOWN", {0, 0, 0, 1, 1, 0}},
        {L"ISEQUAL", {1, 0, 0, 0, 0, 0}},
    });
}

// All rows follow from the squared deviations in the window. For 10, 11, 12 they add up to 2:
// DEVSQ is 2, VAR divides by n - 1 and gives 1, VARP divides by n and gives 2/3. STD and STDP are
// the roots.
TEST(IndicalcEngine, StatisticsFunctions)
{
    // For the window 12, 11, 9 the fitted slope is (9 - 12) / 2 = -1.5. FORCAST is that line's
    // value at the window's last bar, one step past its middle: the mean 32/3 minus 1.5.
    RunTable({
        {L"STD(C,3)", {N_, N_, 1, std::sqrt(1.0 / 3), std::sqrt(7.0 / 3), 1}},
        {L"STDP(C,3)", {N_, N_, std::sqrt(2.0 / 3), std::sqrt(2.0 / 9), std::sqrt(42.0 / 27), std::sqrt(2.0 / 3)}},
        {L"VAR(C,3)", {N_, N_, 1, 1.0 / 3, 7.0 / 3, 1}},
        {L"VARP(C,3)", {N_, N_, 2.0 / 3, 2.0 / 9, 42.0 / 27, 2.0 / 3}},
        {L"AVEDEV(C,3)", {N_, N_, 2.0 / 3, 4.0 / 9, 10.0 / 9, 2.0 / 3}},
        {L"DEVSQ(C,3)", {N_, N_, 2, 2.0 / 3, 42.0 / 9, 2}},
        {L"SLOPE(C,3)", {N_, N_, 1, 0, -1.5, -0.5}},
        {L"FORCAST(C,3)", {N_, N_, 12, 34.0 / 3, 32.0 / 3 - 1.5, 9.5}},
        {L"STD(REF(C,1),3)", {N_, N_, N_, 1, std::sqrt(1.0 / 3), std::sqrt(7.0 / 3)}},
    });
}

// The closes turn at 12 (bar 2) and 9 (bar 4), both by more than 10 %, and the series' ends count
// as turning points too. ZIG joins them with straight lines, so bar 3 lies halfway at 10.5.
TEST(IndicalcEngine, IndicatorFunctions)
{
    // The last argument of PEAK and TROUGH counts turning points backwards. At bar 4 the second
    // latest trough is bar 0, so TROUGHBARS(C,10,2) is 4. UPWARD(C,2) wants two rises in a row,
    // which bar 2 completes.
    RunTable({
        {L"ZIG(C,10)", {10, 11, 12, 10.5, 9, 10}},
        {L"PEAK(C,10,1)", {N_, N_, 12, 12, 12, 10}},
        {L"PEAKBARS(C,10,1)", {N_, N_, 0, 1, 2, 0}},
        {L"TROUGH(C,10,1)", {10, 10, 10, 10, 9, 9}},
        {L"TROUGHBARS(C,10,2)", {N_, N_, N_, N_, 4, 5}},
        {L"UPWARD(C,2)", {0, 0, 1, 0, 0, 0}},
        {L"DOWNWARD(C,2)", {0, 0, 0, 0, 1, 0}},
        {L"SLOWUPCROSS(1,C,10.5)", {0, 1, 0, 0, 0, 0}},
        {L"SLOWDOWNCROSS(2,C,10)", {0, 0, 0, 0, 1, 0}},
    });
}

// TOPRANGE counts the bars directly before that are strictly lower: at bar 5 the 9 counts and the
// 11 stops the search, so 1. LOWRANGE is the mirror image: the 9 of bar 4 lies below all four
// earlier closes.
TEST(IndicalcEngine, ConstantFunctions)
{
    // The arguments of FINDHIGH are the bars to skip, the window length and the rank.
    // FINDHIGH(C,1,3,2) at bar 3 looks at bars 0 to 2, values 10, 11, 12, and takes the second
    // highest, 11. The BARS forms count the distance from the current bar, skipped bars included.
    RunTable({
        {L"TOPRANGE(C)", {0, 1, 2, 0, 0, 1}},
        {L"LOWRANGE(C)", {0, 0, 0, 1, 4, 0}},
        {L"FINDHIGH(C,0,3,1)", {N_, N_, 12, 12, 12, 11}},
        {L"FINDHIGH(C,1,3,2)", {N_, N_, N_, 11, 11, 11}},
        {L"FINDHIGHBARS(C,1,3,1)", {N_, N_, N_, 1, 2, 3}},
        {L"FINDLOW(C,0,2,1)", {N_, 10, 11, 11, 9, 9}},
        {L"FINDLOWBARS(C,0,2,1)", {N_, 1, 1, 0, 0, 1}},
        {L"CAPITAL", {N_, N_, N_, N_, N_, N_}},  // no share capital given
    });
}

TEST(IndicalcEngine, ChipDistribution)
{
    // Two bars: the first seeds the holdings evenly over 10-12; the second trades half of
    // them (turnover 50 of 100) over 20-22.
    std::vector<double> h{12, 22}, l{10, 20}, c{11, 21}, v{100, 50};
    BarSeries b;
    b.count = 2;
    b.high = h.data(), b.low = l.data(), b.close = c.data(), b.open = c.data(), b.volume = v.data();
    auto none = Eval(L"A:WINNER(C); B:COST(50);", b);
    ExpectSeries(L"no capital", {N_, N_}, none[0].values);  // unknown without the share capital
    // Turnover is volume over share capital, so bar 1 replaces 50 / 100 = half of the holdings.
    b.capital = 100;
    auto out = Eval(L"A:WINNER(15); B:COST(60); D:COST(25); E:WINNER(C);", b);
    ExpectSeries(L"WINNER(15)", {1, 0.5}, out[0].values);
    // Half over 10-12, half over 20-22: 60 % lies a fifth into the upper half.
    EXPECT_NEAR(out[1].values[1], 20.4, 0.05);
    // On bar 0 everything lies evenly over 10-12, so 60 % is reached at 10 + 0.6 * 2 = 11.2.
    EXPECT_NEAR(out[1].values[0], 11.2, 0.05);
    EXPECT_NEAR(out[2].values[1], 11, 0.05);  // a quarter: the middle of the lower half
    // The close of 21 is the middle of the upper range: the whole lower half plus half of the
    // upper one, 0.5 + 0.25.
    EXPECT_NEAR(out[3].values[1], 0.75, 0.01);
}

// Covers lookups by date, volume-weighted prices, tower blocks and the spread of volume over each
// bar's range.
TEST(IndicalcEngine, ValueAtADateTowerAndVolumeAverage)
{
    // VALUEAVERAGE(C,V,50) at bar 3 has 800 in total and needs 400, so it takes bars 3 and 2: (11
    // * 200 + 12 * 300) / 500. DEPLOYSUM(V,2) at the same bar has a close of 11: half of bar 2's
    // 300 lies below it and nothing of bar 3, whose low is 11, so 150. DEPLOYWIN divides that by
    // the window's volume, 150 / 500 = 0.3.
    RunTable({
        {L"VALUEDAY(1240105,0,C)", {11, 11, 11, 11, 11, 11}},
        {L"VALUEDAY(1240106,1500,C)", {11, 11, 11, 11, 11, 11}},  // no bar that day: the one before
        {L"VALUEDAY(1240101,0,C)", {N_, N_, N_, N_, N_, N_}},     // before the first bar
        {L"VALUEDAY(DATE,TIME,REF(C,1))", {N_, 10, 11, 12, 11, 9}},
        // The volume-weighted price since the first bar, and of the latest bars holding half of it.
        {L"VALUEAVERAGE(C,V,100)", {10, 3200.0 / 300, 6800.0 / 600, 9000.0 / 800, 12600.0 / 1200, 13600.0 / 1300}},
        {L"VALUEAVERAGE(C,V,50)", {10, 11, 12, 5800.0 / 500, 5800.0 / 600, 6800.0 / 700}},
        {L"VALUEAVERAGE(C,V,0)", {N_, N_, N_, N_, N_, N_}},
        {L"VALUEAVERAGE(C,IF(C=12,DRAWNULL,V),100)", {10, 3200.0 / 300, 3200.0 / 300, 5400.0 / 500, 9000.0 / 900, 10000.0 / 1000}},
        // Closes 10 11 12 11 9 10: red while the close stays above the last block's bottom,
        // a red and green block where it falls below, then green.
        {L"TOWERVALUE(1)", {N_, 11, 12, 12, 11, 10}},
        {L"TOWERVALUE(2)", {N_, 10, 11, 11, 9, 9}},
        {L"TOWERVALUE(3)", {N_, 1, 1, 1, 3, 2}},
        {L"TOWERVALUE(4)", {N_, N_, N_, N_, N_, N_}},
        // Each bar's volume spread evenly from its low to its high: the part below the close.
        {L"DEPLOYSUM(V,2)", {N_, 200, 500, 150, 0, 300}},
        {L"DEPLOYSUM(V,0)", {50, 200, 600, 350, 0, 350}},
        {L"DEPLOYWIN(V,2,C)", {N_, 200.0 / 300, 1, 0.3, 0, 0.6}},
        {L"DEPLOYWIN(V,1,DRAWNULL)", {N_, N_, N_, N_, N_, N_}},
        {L"DEPLOYWIN(0*V,1,C)", {N_, N_, N_, N_, N_, N_}},  // no volume: no share
    });
}

TEST(IndicalcEngine, VolumeProfilePeakAndProfitShares)
{
    // A wide bar over 0-100 and a narrow one over 50-60 with the same volume: the profile
    // of both peaks in the busiest step (50-51), of the narrow one alone anywhere in it (its
    // first step).
    std::vector<double> h{100, 60}, l{0, 50}, c{50, 55}, v{100, 100};
    BarSeries b;
    b.count = 2;
    b.high = h.data(), b.low = l.data(), b.close = c.data(), b.open = c.data(), b.volume = v.data();
    // The price range is cut into 100 steps and the middle of the busiest is returned. Over 0-100
    // a step is 1 wide, so both bars together give 50.5. The narrow bar alone has steps of 0.1 and
    // gives 50.05. Period 0 takes all bars so far, which is why bar 0 has a value there.
    auto out = Eval(L"A:DEPLOYREF(V,L,H,2); B:DEPLOYREF(V,L,H,1); D:DEPLOYREF(V,L,H,0); E:DEPLOYREF(V,C,C,1);", b);
    ExpectSeries(L"DEPLOYREF(V,L,H,2)", {N_, 50.5}, out[0].values);
    ExpectSeries(L"DEPLOYREF(V,L,H,1)", {0.5, 50.05}, out[1].values);
    ExpectSeries(L"DEPLOYREF(V,L,H,0)", {0.5, 50.5}, out[2].values);
    ExpectSeries(L"DEPLOYREF(V,C,C,1)", {50, 55}, out[3].values);  // all at one price

    // The chip distribution of the two bars in the test above: half over 10-12, half over
    // 20-22 at the second bar, whose close is 21.
    std::vector<double> h2{12, 22}, l2{10, 20}, c2{11, 21}, v2{100, 50};
    b.high = h2.data(), b.low = l2.data(), b.close = c2.data(), b.open = c2.data(), b.volume = v2.data();
    auto none = Eval(L"A:WINNERTYPE(0);", b);
    ExpectSeries(L"no capital", {N_, N_}, none[0].values);
    b.capital = 100;
    // WINNERTYPE(p) is the share held at a cost of at most close / (1 + p / 100): 21 / 1.5 = 14
    // for 50 and 21 / 2 = 10.5 for 100. At -100 the divisor is 0, so the result is invalid.
    auto w = Eval(L"A:WINNERTYPE(0); B:WINNERTYPE(50); D:WINNERTYPE(100); E:WINNERTYPE(-100); F:WINNER(C);", b);
    EXPECT_NEAR(w[0].values[1], w[4].values[1], 1e-12);  // a profit of 0 % or more: WINNER(CLOSE)
    EXPECT_NEAR(w[0].values[1], 0.75, 0.01);
    EXPECT_NEAR(w[1].values[1], 0.5, 1e-12);    // bought at 14 or below: the lower half
    EXPECT_NEAR(w[2].values[1], 0.125, 0.01);   // at 10.5 or below: a quarter of the lower half
    EXPECT_TRUE(std::isnan(w[3].values[1]));
}

TEST(IndicalcEngine, MarketFunctionsReadTheIndexSeries)
{
    Fixture f, idx;
    // Scales the index closes in place. idx.bars points at this vector, so the engine sees the new
    // numbers; the volumes stay as they were.
    for (auto& x : idx.c) x *= 100;
    f.bars.index = &idx.bars;
    auto out = Eval(L"A:INDEXC; B:INDEXV;", f.bars);
    ExpectSeries(L"INDEXC", {1000, 1100, 1200, 1100, 900, 1000}, out[0].values);
    ExpectSeries(L"INDEXV", {100, 200, 300, 200, 400, 100}, out[1].values);
    // Without an index series the functions are still accepted by the compiler and give invalid
    // bars.
    f.bars.index = nullptr;
    out = Eval(L"A:INDEXC;", f.bars);
    ExpectSeries(L"INDEXC", {N_, N_, N_, N_, N_, N_}, out[0].values);
}

TEST(IndicalcEngine, SarFollowsTheTrendAndTurns)
{
    // Rising for five bars, then a fall through the stop.
    std::vector<double> h{10, 11, 12, 13, 14, 15, 12, 11}, l{9, 10, 11, 12, 13, 14, 9, 8}, c{9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 10, 9};
    BarSeries b;
    b.count = c.size();
    b.high = h.data(), b.low = l.data(), b.close = c.data(), b.open = c.data();
    // The arguments are the number of starting bars, the step and the limit of the factor in
    // percent.
    auto out = Eval(L"S:SAR(2,2,20); T:SARTURN(2,2,20);", b);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(std::isnan(out[0].values[0]));
    EXPECT_DOUBLE_EQ(out[0].values[1], 9);  // the lowest low of the first two bars
    // Bar 2: 9 + 0.02 * (11 - 9) = 9.04, limited to the lows of the two bars before (9).
    EXPECT_DOUBLE_EQ(out[0].values[2], 9);
    // Bar 3: the new high 12 raised the factor to 0.04: 9 + 0.04 * (12 - 9).
    EXPECT_NEAR(out[0].values[3], 9.12, 1e-12);
    for (size_t i = 2; i < 6; ++i) EXPECT_LT(out[0].values[i], l[i]) << i;
    // Carried on the same way, the stop is 9.3528 at bar 4, about 9.72 at bar 5 and about 10.25 at
    // bar 6, where the low of 9 falls below it.
    EXPECT_EQ(out[1].values[6], -1);  // the low of bar 6 broke the stop
    EXPECT_DOUBLE_EQ(out[0].values[6], 15);  // the stop moves to the highest high
    EXPECT_EQ(out[1].values[5], 0);
}

TEST(IndicalcEngine, AttributesAndDrawings)
{
    Fixture f;
    auto out = Eval(L"A:C,COLORRED,LINETHICK2; B:C,COLORSTICK,NODRAW; C1:C,COLOR00FF80,NOTITLE,DOTLINE;"
                   L"STICKLINE(C>O,O,C,0.8,0); DRAWTEXT(C>11,H,'高'); X:=C; DRAWKLINE(H,O,L,C);",
                   f.bars);
    // Seven statements, six lines: the one assigned with := yields no output.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].name, L"A");
    // Colours have red in the lowest byte, as in COLORREF. The hexadecimal form COLOR00FF80 is
    // taken as the number itself.
    EXPECT_EQ(out[0].colour, 0x0000FF);
    EXPECT_EQ(out[0].width, 2);
    // The drawing style and the extra flags are separate fields, so a line can be a colour stick
    // and hidden at once.
    EXPECT_EQ(out[1].drawStyle, EIDSColorStick);
    EXPECT_EQ(out[1].drawStyleEx, EIDSENoDraw);
    EXPECT_EQ(out[2].colour, 0x00FF80);
    EXPECT_EQ(out[2].drawStyle, EIDSDotLine);
    EXPECT_EQ(out[2].drawStyleEx, EIDSENoTitle);
    EXPECT_EQ(out[3].name, L"");
    EXPECT_EQ(out[3].drawStyle, EIDSStickLine);
    // The condition is folded into the first series: bars without a rise are invalid there. The
    // other series hold a value on every bar, so validity has to be read from values.
    ExpectSeries(L"STICKLINE", {N_, 10, 11, N_, N_, 9}, out[3].values);
    ExpectSeries(L"STICKLINE", {10, 11, 12, 11, 9, 10}, out[3].values2);
    ExpectSeries(L"STICKLINE", {0.8, 0.8, 0.8, 0.8, 0.8, 0.8}, out[3].values3);
    EXPECT_EQ(out[4].drawStyle, EIDSDrawText);
    EXPECT_EQ(out[4].text, L"高");
    ExpectSeries(L"DRAWTEXT", {N_, N_, 12, N_, N_, N_}, out[4].values);
    // The hidden variable X is not an output line.
    const auto& k = out[5];
    EXPECT_EQ(k.drawStyle, EIDSDrawKLine);
    // The series come in the order of the call, high, open, low, close, which is not the usual
    // open, high, low, close.
    ExpectSeries(L"DRAWKLINE", f.h, k.values);
    ExpectSeries(L"DRAWKLINE", f.o, k.values2);
    ExpectSeries(L"DRAWKLINE", f.l, k.values3);
    ExpectSeries(L"DRAWKLINE", f.c, k.values4);
    // Colour names are also values (for DRAWKLINECOLOR and the like).
    auto col = Eval(L"A:COLORRED; B:RGB(255,0,0);", f.bars);
    EXPECT_EQ(col[0].values[0], 0x0000FF);
    EXPECT_EQ(col[1].values[0], 0x0000FF);
}

TEST(IndicalcEngine, BuyAndSellCaseAreIconsWhereTheValueHolds)
{
    Fixture f;
    auto out = Eval(L"B:C>O,BUYCASE; S:C<O,SELLCASE,COLORGREEN; D:DRAWICON(C>11,L,7);", f.bars);
    ASSERT_EQ(out.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(out[k].drawStyle, EIDSDrawIcon);
        ASSERT_EQ(out[k].values2.size(), f.c.size());
        // The icon number is stored as a series like the other arguments, so every bar has one.
        EXPECT_EQ(out[k].values2[0], k + 1);  // BUYCASE icon 1, SELLCASE icon 2
        // Bar 0 is flat, so neither icon is valid on it.
        for (size_t i = 0; i < f.c.size(); ++i)  // drawn only where the condition holds
            EXPECT_EQ(IsValid(out[k].values[i]), k == 0 ? f.c[i] > f.o[i] : f.c[i] < f.o[i]) << k << ' ' << i;
    }
    EXPECT_EQ(out[1].colour, 0x00FF00);
    EXPECT_EQ(out[2].values2[0], 7);
}

TEST(IndicalcEngine, CaseCommentsAndVariables)
{
    Fixture f;
    // Mixes line endings, spaces around names, comments between statements and an empty statement
    // at the end. Names come back in upper case whatever the case in the text.
    auto out = Eval(L"{moving average}\r\nmid:=ma(close,3);\n  Up : mid + 1 ; {two lines}\nDN:MID-1;;", f.bars);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name, L"UP");
    EXPECT_EQ(out[1].name, L"DN");
    ExpectSeries(L"UP", {N_, N_, 12, 34.0 / 3 + 1, 32.0 / 3 + 1, 11}, out[0].values);
    ExpectSeries(L"DN", {N_, N_, 10, 34.0 / 3 - 1, 32.0 / 3 - 1, 9}, out[1].values);
    // Chinese names are identifiers.
    out = Eval(L"均线:MA(C,3); 差:C-均线;", f.bars);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].name, L"差");
    ExpectSeries(L"差", {N_, N_, 1, 11 - 34.0 / 3, 9 - 32.0 / 3, 0}, out[1].values);
}

TEST(IndicalcEngine, ParametersAreSetPerRunWithoutRecompiling)
{
    Fixture f;
    // Each entry is name, default, lowest and highest value. The cases differ from those in the
    // formula because parameter names match in either case.
    std::vector<ParamDef> params{{L"n", 3, 1, 100}, {L"M", 2, 1, 10}};
    CompileError err;
    auto p = Program::Compile(L"A:MA(C,N); B:REF(C,m);", params, &err);
    ASSERT_TRUE(p);
    std::vector<OutputLine> out;
    p->Evaluate(f.bars, nullptr, out);  // the defaults
    ExpectSeries(L"MA3", {N_, N_, 11, 34.0 / 3, 32.0 / 3, 10}, out[0].values);
    ExpectSeries(L"REF2", {N_, N_, 10, 11, 12, 11}, out[1].values);
    // Values are given in the order of the params list, so here N = 2 and M = 1.
    double v[] = {2, 1};
    // The same program and output vector are used again; nothing of the first run may remain in
    // the results.
    p->Evaluate(f.bars, v, out);
    ExpectSeries(L"MA2", {N_, 10.5, 11.5, 11.5, 10, 9.5}, out[0].values);
    ExpectSeries(L"REF1", {N_, 10, 11, 12, 11, 9}, out[1].values);
}

TEST(IndicalcEngine, EmptyAndShortSeries)
{
    Fixture f;
    for (size_t n : {0u, 1u}) {
        // Shortens the count while the arrays keep six entries, since the engine goes by the
        // count. Periods longer than the series and look-back functions must then still yield one
        // value per bar.
        f.bars.count = n;
        auto out = Eval(L"A:MA(C,3); B:ZIG(C,5); C1:SAR(4,2,20); D:CROSS(C,O); E:HHV(H,0); F:SLOPE(C,2); G:FILTERX(C,1);", f.bars);
        ASSERT_EQ(out.size(), 7u);
        for (auto& l : out) EXPECT_EQ(l.values.size(), n);
    }
}

TEST(IndicalcEngine, ParseErrorsGiveLineColumnTokenAndMessage)
{
    struct E {
        std::wstring text;
        int line, column;
        std::wstring token, message;
    };
    // Lines and columns start at 1 and give the start of the offending token. An error at the end
    // of the text has an empty token and the column after the last character: "A:(C+1" has six
    // characters, so 7. A wrong number of arguments points at the function name, not at the
    // bracket.
    const std::vector<E> cases = {
        {L"A:MA(C,3;", 1, 9, L";", L"缺少右括号 )"},
        {L"A:C+;", 1, 5, L";", L"缺少表达式"},
        {L"A:FOO(1);", 1, 3, L"FOO", L"未定义的函数"},
        {L"A:C;\nB:C @ 2;", 2, 5, L"@", L"非法字符"},
        {L"A:C {note", 1, 5, L"{", L"注释没有结束，缺少 }"},
        {L"A:MA(C);", 1, 3, L"MA", L"函数参数个数不正确"},
        {L"A:CLOSE(1);", 1, 3, L"CLOSE", L"函数参数个数不正确"},
        {L"A:C;\r\n  A:O;", 2, 3, L"A", L"变量重复定义"},
        {L"A:C B:O;", 1, 5, L"B", L"缺少分号 ;"},
        {L"CLOSE:C;", 1, 1, L"CLOSE", L"变量名不能使用系统关键字"},
        {L"A:C;COLORRED:1;", 1, 5, L"COLORRED", L"变量名不能使用系统关键字"},
        {L"A:C,COLORFOO;", 1, 5, L"COLORFOO", L"未知的线型或颜色"},
        {L"A:C,3;", 1, 5, L"3", L"逗号后应是线型或颜色"},
        {L"A:X+1;", 1, 3, L"X", L"未定义的变量或函数"},
        {L"A:MA;", 1, 3, L"MA", L"函数缺少参数"},
        {L"A:1.2.3;", 1, 3, L"1.2.3", L"数值格式错误"},
        {L"A:DRAWTEXT(C>O,H,'abc);", 1, 18, L"'", L"字符串没有结束，缺少引号"},
        {L"A:TOWERVALUE(1,2);", 1, 3, L"TOWERVALUE", L"函数参数个数不正确"},
        {L"A:MA(,3);", 1, 6, L",", L"缺少函数参数"},
        {L"A:(C+1", 1, 7, L"", L"缺少右括号 )"},
        {L"A:", 1, 3, L"", L"缺少表达式"},
        {L"  ", 1, 3, L"", L"公式内容不能为空"},
        {L"N:C;", 1, 1, L"N", L"变量名与参数重名"},
    };
    for (const auto& c : cases) {
        CompileError err;
        // N is declared as a parameter for every case; the last one needs it for the name clash.
        auto p = Program::Compile(c.text, {{L"N", 1, 1, 10}}, &err);
        std::string what(c.text.begin(), c.text.end());
        EXPECT_FALSE(p) << what;
        EXPECT_EQ(err.line, c.line) << what;
        EXPECT_EQ(err.column, c.column) << what;
        EXPECT_EQ(err.token, c.token) << what;
        EXPECT_EQ(err.message, c.message) << what;
    }
}

TEST(IndicalcEngine, SizeLimitsAreErrorsNotCrashes)
{
    CompileError err;
    // Deep nesting.
    std::wstring deep = L"A:" + std::wstring(5000, L'(') + L"1" + std::wstring(5000, L')') + L";";
    // The text has 10004 characters, well below the length limit, so it is the nesting that must
    // be refused.
    EXPECT_FALSE(Program::Compile(deep, {}, &err));
    EXPECT_EQ(err.message, L"表达式嵌套太深");
    // A text past the limit.
    std::wstring longText = L"A:1";
    while (longText.size() <= kMaxFormulaChars) longText += L"+1";
    // The loop stops at the first length above the limit: 3 characters plus steps of 2 end at
    // 32769, one too many.
    EXPECT_FALSE(Program::Compile(longText, {}, &err));
    EXPECT_EQ(err.message, L"公式太长，超过32768个字符");
    // Too many output lines.
    std::wstring many;
    // The <= makes one line more than allowed, L0 to L64, and the error names that 65th line.
    for (int i = 0; i <= kMaxOutputLines; ++i) many += L"L" + std::to_wstring(i) + L":C;";
    EXPECT_FALSE(Program::Compile(many, {}, &err));
    EXPECT_EQ(err.message, L"输出线太多，最多64条");
    EXPECT_EQ(err.token, L"L64");
    // Many operations under the text limit.
    std::wstring ops = L"A:C";
    while (ops.size() + 4 < kMaxFormulaChars) ops += L"+C*C";
    // Ends at 32767 characters, just inside the length limit, with 8191 additions and as many
    // multiplications. The message therefore has no character count, unlike the one for a long
    // text.
    EXPECT_FALSE(Program::Compile(ops, {}, &err));
    EXPECT_EQ(err.message, L"公式太长");
}

TEST(IndicalcEngine, TokensForColouring)
{
    CompileError err;
    std::vector<Token> toks;
    // The token list is an optional output. It includes the comment, and quote names such as C are
    // reported as functions.
    auto p = Program::Compile(L"{c}A:MA(C,N)+1,COLORRED;", {{L"N", 5, 1, 9}}, &err, &toks);
    ASSERT_TRUE(p);
    std::vector<std::pair<int, int>> got;
    // Start is an offset into the text from 0: the comment fills 0 to 2, so the name A is at 3.
    for (auto t : toks) got.push_back({t.kind, t.start});
    std::vector<std::pair<int, int>> want = {
        {ETKComment, 0},  {ETKVariable, 3}, {ETKPunct, 4},    {ETKFunction, 5}, {ETKPunct, 7},    {ETKFunction, 8},
        {ETKPunct, 9},    {ETKParameter, 10}, {ETKPunct, 11}, {ETKOperator, 12}, {ETKNumber, 13}, {ETKPunct, 14},
        {ETKAttribute, 15}, {ETKPunct, 23},
    };
    EXPECT_EQ(got, want);
}

TEST(IndicalcEngine, RollingDeviationsStayAccurateOnLongSeries)
{
    // Small swings on a high level over many bars, with invalid bars in between: running sums
    // of raw squares would lose the deviation to cancellation.
    const size_t n = 7000;
    std::vector<double> c(n);
    // The level squared is 4,000,000 while the deviations are around 0.001, so their squares are
    // about twelve orders of magnitude smaller.
    for (size_t i = 0; i < n; ++i) c[i] = 2000 + 0.001 * std::sin(double(i) / 3) + double(i % 7) * 1e-4;
    // Two neighbouring holes and a single one: with a window of 20, the hole at 2048 makes every
    // bar up to 2067 invalid, and bar 2068 must be exact again.
    for (size_t i : {2047u, 2048u, 4100u}) c[i] = kInvalid;
    BarSeries b;
    b.count = n;
    b.close = c.data();
    // Describes how to work out the reference: window length, division by n - 1 or by n, and
    // whether to take the root.
    struct K {
        const wchar_t* text;
        size_t n;
        bool sample, root;
    };
    for (const K& k : {K{L"A:STD(C,20);", 20, true, true}, K{L"A:STDP(C,3);", 3, false, true}, K{L"A:VAR(C,7);", 7, true, false}}) {
        auto out = Eval(k.text, b);
        ASSERT_EQ(out.size(), 1u);
        // Starts at the first bar with a full window. Each reference value is computed afresh from
        // its own window, mean first and deviations second, so no error builds up along the
        // series.
        for (size_t i = k.n - 1; i < n; ++i) {
            bool bad = false;
            double m = 0, s = 0;
            for (size_t j = i + 1 - k.n; j <= i; ++j) bad |= std::isnan(c[j]), m += c[j];
            if (bad) {
                EXPECT_TRUE(std::isnan(out[0].values[i])) << i;
                continue;
            }
            m /= double(k.n);
            for (size_t j = i + 1 - k.n; j <= i; ++j) s += (c[j] - m) * (c[j] - m);
            double want = s / double(k.sample ? k.n - 1 : k.n);
            if (k.root) want = std::sqrt(want);
            // The tolerance is relative, with a tiny fixed part for values near 0. An ASSERT stops
            // at the first wrong bar instead of reporting thousands.
            ASSERT_NEAR(out[0].values[i], want, 1e-6 * want + 1e-12) << std::string(k.text, k.text + wcslen(k.text)) << " bar " << i;
        }
    }
}
