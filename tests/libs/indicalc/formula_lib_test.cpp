// The formula library: system formulas, the classic indicators against plain reference
// loops, the XML stores (round trip, unquoted group names, damaged files), formula_index,
// the editor's compiler and the parameter records.
#include "indicalc/FormulaLib.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/HotKey.h"
#include "commonlib/XmlHelper.h"
#include "damagedfile.h"

#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// A deterministic wandering price series.
std::vector<CKLine> MakeBars(int n)
{
    // Seed and start price are fixed and n only sets the length, so MakeBars(40) equals the first
    // 40 bars of MakeBars(300).
    std::vector<CKLine> k(static_cast<size_t>(n));
    double p = 20;
    uint32_t s = 12345;
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
        // platform.
        s = s * 1103515245u + 12345u;
        double r = double((s >> 8) % 1000) / 1000.0 - 0.5;
        // Each bar opens at the previous close and moves by less than or equal to 0.5. The floor
        // of 1.0 keeps prices positive.
        double o = p, c = std::max(1.0, p + r);
        k[i].m_fPriceOpen = float(o);
        k[i].m_fPriceClose = float(c);
        // The 0.25 added here and taken off below puts at least 0.5 between high and low, so the
        // KDJ reference never divides by a zero range.
        k[i].m_fPriceHigh = float(std::max(o, c) + 0.25);
        k[i].m_fPriceLow = float(std::min(o, c) - 0.25);
        k[i].m_fVolume = float(1000 + (s >> 20) % 500);
        k[i].m_fAmount = k[i].m_fVolume * float(c);
        k[i].m_TimeCurrent = CGmtTime(int64_t(1704153600) + int64_t(i) * 86400);
        p = c;
    }
    return k;
}

// Runs a library formula by name and hands the result to the caller to own. An unknown name
// records a test failure and gives null.
std::unique_ptr<T_IndexOutArray> Compute(const CString& name, const std::vector<CKLine>& bars)
{
    CFormularContent* f = CFormulaLib::instance()->GetFomular(name);
    EXPECT_TRUE(f) << name.GetString();
    if (!f) return nullptr;
    // Work on a copy: the pointer from GetFomular belongs to the shared library, and later tests
    // read the same entry.
    CFormularContent copy = *f;
    copy.InitDefaultValArray();
    return std::unique_ptr<T_IndexOutArray>(formula_index(&copy, bars.data(), int(bars.size())));
}

// The pointer points into the array, so it is good only while that array lives. Null means that no
// line has this name.
const T_IndexOut* Line(const T_IndexOutArray& a, const char* name)
{
    for (int i = 0; i < a.iIndexNum; ++i)
        if (std::strcmp(a.index[i].StrName, name) == 0) return &a.index[i];
    return nullptr;
}

// Compares a float line with a reference in double, invalid where the reference is NaN.
void ExpectLine(const T_IndexOut* l, const std::vector<double>& ref, const char* what, double tol = 1e-4)
{
    // A fatal assertion leaves only this helper. The calling test goes on with its next line, so a
    // missing line does not hide the results of the others.
    ASSERT_TRUE(l) << what;
    ASSERT_EQ(size_t(l->iPointNum), ref.size());
    for (size_t i = 0; i < ref.size(); ++i) {
        if (std::isnan(ref[i])) {
            EXPECT_FALSE(IsIndexValueValid(l->pPoint[i])) << what << " bar " << i;
            continue;
        }
        // The tolerance is relative for references above 1 and absolute below: a reference of 20
        // allows 0.002, one of 0.1 allows 0.0001. Points are floats, so an exact match with the
        // double loop cannot be expected.
        EXPECT_NEAR(l->pPoint[i], ref[i], tol * std::max(1.0, std::fabs(ref[i]))) << what << " bar " << i;
    }
}

// Takes one field of each bar, chosen by a member pointer, and widens it to double, so the
// references start from the same float prices as the formulas.
std::vector<double> Col(const std::vector<CKLine>& k, float CKLine::*f)
{
    std::vector<double> v;
    for (auto& b : k) v.push_back(b.*f);
    return v;
}

// Plain average of the last n values. The first n-1 bars stay NaN, which ExpectLine reads as "must
// be invalid": for n=5 the first value is at index 4.
std::vector<double> RefMA(const std::vector<double>& x, int n)
{
    std::vector<double> o(x.size(), NAN);
    for (size_t i = n - 1; i < x.size(); ++i) {
        // The sum is built anew for each bar; a running sum would carry its rounding along the
        // series.
        double s = 0;
        for (int j = 0; j < n; ++j) s += x[i - j];
        o[i] = s / n;
    }
    return o;
}
// Exponential smoothing with weight w on the new value. EMA over N uses w=2/(N+1), SMA with weight
// 1 uses w=1/N, so one loop serves MACD, KDJ and RSI.
std::vector<double> RefSmooth(const std::vector<double>& x, double w)
{
    std::vector<double> o(x.size(), NAN);
    double y = NAN;
    for (size_t i = 0; i < x.size(); ++i) {
        // A NaN input leaves a NaN output and does not touch y, so leading gaps only delay the
        // start.
        if (std::isnan(x[i])) continue;
        // The first valid input is taken as it is, not averaged with zero. With w=1/3, inputs 10
        // and 13 give 10 and then 13/3+20/3=11.
        y = std::isnan(y) ? x[i] : w * x[i] + (1 - w) * y;
        o[i] = y;
    }
    return o;
}

}  // namespace

// Walks the built-in store and compiles each formula through the editor's compiler, so a mistyped
// built-in formula shows up here by name and position.
TEST(IndicalcLibrary, EverySystemFormulaCompilesWithItsLines)
{
    CFormulaLib* lib = CFormulaLib::instance();
    auto all = lib->m_pSysIndex->InOrder();
    ASSERT_GE(all.size(), 25u);
    for (CFormularContent* f : all) {
        EXPECT_TRUE(f->bSystem);
        CFormularCompute c(nullptr, f->formular);
        // Parameters have to be known before Devide runs, since a formula that uses an undeclared
        // name does not compile.
        for (int i = 0; i < f->numPara; ++i) EXPECT_EQ(c.AddPara(f->namePara[i], f->defaultVal[i]), 0);
        EXPECT_EQ(c.Devide(), 0) << f->name.GetString() << ": " << c.m_errmsg.GetString() << " at " << c.m_errpos;
        EXPECT_GT(c.m_RlineNum, 0) << f->name.GetString();
        // A trading formula must yield exactly four lines in a fixed order. The count is a fatal
        // check because the names are then read by index, up to 3.
        if (f->m_eFormularType == EFTTradeChose) {
            ASSERT_EQ(c.m_RlineNum, 4);
            EXPECT_EQ(c.m_RlineName[0], CString(L"ENTERLONG"));
            EXPECT_EQ(c.m_RlineName[3], CString(L"EXITSHORT"));
        }
        // A condition formula answers one question per bar, so it may have only one line.
        if (f->m_eFormularType == EFTCdtChose) {
            EXPECT_EQ(c.m_RlineNum, 1) << f->name.GetString();
        }
    }
    // The size check above would still pass if one formula were swapped for another, so the
    // expected names are looked up one by one.
    for (const wchar_t* name : {L"MA", L"VOL", L"MACD", L"KDJ", L"VOLFS", L"ZLMM", L"风警线", L"RSI", L"BOLL", L"WR",
                                L"DMI", L"CCI", L"BIAS", L"OBV", L"SAR", L"ROC", L"TRIX", L"DMA", L"BRAR", L"CR", L"PSY",
                                L"VR", L"EMV", L"ASI", L"MTM"})
        EXPECT_TRUE(lib->GetFomular(name)) << name;
    auto bars = MakeBars(40);
    auto z = Compute(L"ZLMM", bars);
    ASSERT_TRUE(z);
    EXPECT_TRUE(Line(*z, "MMS") && Line(*z, "MMM"));
    auto v = Compute(L"VOLFS", bars);
    EXPECT_TRUE(Line(*v, "HOLD"));
}

// The position statistics: 15 for each of the 5-, 10-, 20- and 60-bar averages the close is
// above, so 0 to 60; a bar before an average exists counts that average as not above.
TEST(IndicalcLibrary, PositionStatisticsCountsTheAveragesUnderTheClose)
{
    const auto bars = MakeBars(120);
    auto out = Compute(L"仓位统计", bars);
    ASSERT_TRUE(out);
    const T_IndexOut* pLine = Line(*out, "工作线");
    ASSERT_TRUE(pLine);
    ASSERT_EQ(pLine->iPointNum, 120);
    const std::vector<double> close = Col(bars, &CKLine::m_fPriceClose);
    int iSeenHigh = 0, iSeenLow = 0;
    // From bar 60 on even the longest average has its full window, so the loop needs no case for a
    // missing average.
    for (size_t i = 60; i < close.size(); ++i) {
        double expected = 0;
        for (int n : {5, 10, 20, 60}) {
            double s = 0;
            for (int j = 0; j < n; ++j) s += close[i - size_t(j)];
            // The small margin keeps a close equal to its average from counting as above through
            // rounding. A close above the 5- and 10-bar averages only gives 15+15=30.
            if (close[i] > s / n + 1e-9) expected += 15;
        }
        ASSERT_TRUE(IsIndexValueValid(pLine->pPoint[i])) << "bar " << i;
        EXPECT_NEAR(pLine->pPoint[i], expected, 1e-4) << "bar " << i;
        // 45 or more means above at least three of the four averages, 15 or less above at most
        // one. Without these counts, a series stuck in the middle would pass while proving little.
        iSeenHigh += expected >= 45;
        iSeenLow += expected <= 15;
    }
    // The series wanders enough to show both ends of the gauge.
    EXPECT_GT(iSeenHigh, 0);
    EXPECT_GT(iSeenLow, 0);
}

// Each indicator is worked out a second time with simple loops over the same bars, and the
// library's lines must agree point by point, including where they are invalid.
TEST(IndicalcLibrary, ClassicFormulasAgreeWithPlainLoops)
{
    auto bars = MakeBars(120);
    auto c = Col(bars, &CKLine::m_fPriceClose), h = Col(bars, &CKLine::m_fPriceHigh), l = Col(bars, &CKLine::m_fPriceLow);
    const size_t n = c.size();

    auto ma = Compute(L"MA", bars);
    // No parameter is passed, so this also pins the default periods: 5 for the first line and 60
    // for the fourth.
    ExpectLine(Line(*ma, "MA1"), RefMA(c, 5), "MA5");
    ExpectLine(Line(*ma, "MA4"), RefMA(c, 60), "MA60");

    auto macd = Compute(L"MACD", bars);
    // The weights are 2/(12+1) and 2/(26+1). Both averages start from the first close, so dif is 0
    // at bar 0 and all three lines are valid from the first bar.
    auto e12 = RefSmooth(c, 2.0 / 13), e26 = RefSmooth(c, 2.0 / 27);
    std::vector<double> dif(n), macdBar(n);
    for (size_t i = 0; i < n; ++i) dif[i] = e12[i] - e26[i];
    // 0.2 is 2/(9+1), the 9-bar smoothing of the difference.
    auto dea = RefSmooth(dif, 0.2);
    // The bar is twice the gap between the two lines: DIF 0.5 and DEA 0.3 give 0.4.
    for (size_t i = 0; i < n; ++i) macdBar[i] = (dif[i] - dea[i]) * 2;
    ExpectLine(Line(*macd, "DIF"), dif, "DIF");
    ExpectLine(Line(*macd, "DEA"), dea, "DEA");
    ExpectLine(Line(*macd, "MACD"), macdBar, "MACD");
    EXPECT_EQ(Line(*macd, "MACD")->iType, indicalc::EIDSColorStick);

    auto kdj = Compute(L"KDJ", bars);
    std::vector<double> rsv(n), j(n);
    for (size_t i = 0; i < n; ++i) {
        double hh = h[i], ll = l[i];
        // The nine-bar window is cut short at the start of the series, so bar 3 looks at bars 0 to
        // 3 and has a value. The test on i also stops i - 8 from wrapping, as size_t is unsigned.
        for (size_t k = (i >= 8 ? i - 8 : 0); k <= i; ++k) hh = std::max(hh, h[k]), ll = std::min(ll, l[k]);
        rsv[i] = (c[i] - ll) / (hh - ll) * 100;
    }
    // D smooths K, not the raw value, so k has to be complete first.
    auto k = RefSmooth(rsv, 1.0 / 3), d = RefSmooth(k, 1.0 / 3);
    // J overshoots K on the side away from D: K 60 and D 50 give 180-100=80, so it may leave the
    // range 0 to 100.
    for (size_t i = 0; i < n; ++i) j[i] = 3 * k[i] - 2 * d[i];
    ExpectLine(Line(*kdj, "K"), k, "K");
    ExpectLine(Line(*kdj, "D"), d, "D");
    ExpectLine(Line(*kdj, "J"), j, "J");

    auto rsi = Compute(L"RSI", bars);
    std::vector<double> up(n, NAN), all(n, NAN), r6(n, NAN);
    // Bar 0 has no previous close and stays NaN. RefSmooth skips it and starts from the change at
    // bar 1.
    for (size_t i = 1; i < n; ++i) up[i] = std::max(c[i] - c[i - 1], 0.0), all[i] = std::fabs(c[i] - c[i - 1]);
    auto su = RefSmooth(up, 1.0 / 6), sa = RefSmooth(all, 1.0 / 6);
    // With no movement at all the ratio has no value, and the formula's point is expected to be
    // invalid there, not 0.
    for (size_t i = 1; i < n; ++i) r6[i] = sa[i] == 0 ? NAN : su[i] / sa[i] * 100;
    ExpectLine(Line(*rsi, "RSI1"), r6, "RSI6");

    auto boll = Compute(L"BOLL", bars);
    auto mid = RefMA(c, 20);
    std::vector<double> ub(n, NAN);
    for (size_t i = 19; i < n; ++i) {
        double s = 0;
        for (int q = 0; q < 20; ++q) s += (c[i - q] - mid[i]) * (c[i - q] - mid[i]);
        // The deviation divides by 19, not 20: it is the sample form. Dividing by 20 would put the
        // band too low by more than the tolerance allows.
        ub[i] = mid[i] + 2 * std::sqrt(s / 19);
    }
    ExpectLine(Line(*boll, "BOLL"), mid, "BOLL");
    ExpectLine(Line(*boll, "UB"), ub, "UB");

    // Hand-checked: PSY over a rising and falling run.
    auto psy = Compute(L"PSY", bars);
    std::vector<double> p(n, NAN);
    for (size_t i = 11; i < n; ++i) {
        int cnt = 0;
        // The test q > 0 comes first, so c[q - 1] is never read at bar 0. Seven rises among twelve
        // bars give 7/12*100, about 58.33.
        for (size_t q = i - 11; q <= i; ++q) cnt += q > 0 && c[q] > c[q - 1];
        p[i] = cnt / 12.0 * 100;
    }
    // COUNT counts the bars where the condition holds: the invalid comparison of bar 0 does not.
    ExpectLine(Line(*psy, "PSY"), p, "PSY");
}

TEST(IndicalcLibrary, FormulaIndexUsesTheValuesInUseAndMarksInvalidPoints)
{
    auto bars = MakeBars(10);
    CFormularContent f;
    f.InitNew();
    f.name = L"T";
    // One formula with three kinds of output: a styled line, a line without a valid point, and a
    // text drawn on the last bar only.
    f.formular = L"A:MA(CLOSE,N),COLORRED,LINETHICK3; B:CLOSE/(CLOSE-CLOSE); DRAWTEXT(ISLASTBAR,CLOSE,'末');";
    f.numPara = 1;
    // The name is given in lower case while the text says N; the two must still meet.
    f.namePara[0] = L"n";
    f.defaultVal[0] = 3, f.min[0] = 1, f.max[0] = 100;
    f.InitDefaultValArray();
    f.defaultValTemp[0] = 2;  // the chart's own value
    std::unique_ptr<T_IndexOutArray> out(formula_index(&f, bars.data(), int(bars.size())));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->iIndexNum, 3);
    const T_IndexOut& a = out->index[0];
    EXPECT_STREQ(a.StrName, "A");
    // The colour word has red in the lowest byte, the COLORREF order, so pure red is 0x0000FF.
    EXPECT_EQ(a.clrLine, 0x0000FF);
    EXPECT_EQ(a.iThick, 3);
    EXPECT_EQ(a.iPointNum, 10);
    EXPECT_FALSE(IsIndexValueValid(a.pPoint[0]));
    // The mean of two bars shows that the value in use, 2, was taken. With the default of 3 this
    // point would still be invalid.
    EXPECT_FLOAT_EQ(a.pPoint[1], (bars[0].m_fPriceClose + bars[1].m_fPriceClose) / 2);
    // The divisor is zero on each bar. The line must still be there with its full length, and its
    // points are marked invalid.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(IsIndexValueValid(out->index[1].pPoint[i]));  // 0/0
    // A drawing call takes its place among the lines in statement order. Its points are valid just
    // where the condition holds, so bar 9 is valid and bar 8 is not.
    EXPECT_EQ(out->index[2].iType, indicalc::EIDSDrawText);
    EXPECT_EQ(out->index[2].StrExtraData, CString(L"末"));
    EXPECT_TRUE(IsIndexValueValid(out->index[2].pPoint[9]));
    EXPECT_FALSE(IsIndexValueValid(out->index[2].pPoint[8]));

    // A formula that does not compile, and no bars, give no result.
    f.formular = L"A:MA(CLOSE;";
    // Failure is told by a null pointer, so callers have to test the result before reading index.
    EXPECT_EQ(formula_index(&f, bars.data(), int(bars.size())), nullptr);
    f.formular = L"A:CLOSE;";
    EXPECT_EQ(formula_index(&f, bars.data(), 0), nullptr);
    // The array type passes its elements as CKLine&, which is why the loop binds a non-const
    // reference.
    CArray<CKLine, CKLine&> arr;
    for (auto& b : bars) arr.Add(b);
    std::unique_ptr<T_IndexOutArray> viaArray(formula_index(nullptr, &f, arr));
    ASSERT_TRUE(viaArray);
    EXPECT_FLOAT_EQ(viaArray->index[0].pPoint[4], bars[4].m_fPriceClose);
}

// Calls one after another on a thread: the figures one call was given (the shares, the period)
// and its longer series are not what the next call, without them, computes on.
TEST(IndicalcLibrary, FormulaIndexCallsCarryNothingOver)
{
    auto bars = MakeBars(40);
    CFormularContent f;
    f.InitNew();
    f.name = L"T";
    f.formular = L"S1:CAPITAL; S2:PERIOD; S3:CLOSE;";
    MerchExtraInfo extra;
    extra.fCapital = 5e8;
    // 1 differs from the default of 5 checked below, so a period left over from this call would be
    // seen.
    extra.iPeriod = 1;
    std::unique_ptr<T_IndexOutArray> with(formula_index(&f, bars.data(), int(bars.size()), &extra));
    ASSERT_TRUE(with);
    EXPECT_FLOAT_EQ(with->index[0].pPoint[39], 5e8f);
    EXPECT_FLOAT_EQ(with->index[1].pPoint[39], 1);
    // Twelve bars after forty: a buffer kept at its old length would show in iPointNum.
    std::unique_ptr<T_IndexOutArray> without(formula_index(&f, bars.data(), 12));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->index[0].iPointNum, 12);
    EXPECT_FALSE(IsIndexValueValid(without->index[0].pPoint[11]));  // no shares given
    EXPECT_FLOAT_EQ(without->index[1].pPoint[11], 5);               // the day period by default
    EXPECT_FLOAT_EQ(without->index[2].pPoint[11], bars[11].m_fPriceClose);
}

// One runner over series of changing lengths gives, point for point, what formula_index
// gives for each series alone: its kept columns and arrays carry nothing over.
TEST(IndicalcLibrary, SeriesRunnerGivesFormulaIndexPointsSeriesAfterSeries)
{
    const auto longBars = MakeBars(300);
    std::vector<CKLine> shifted = MakeBars(120);
    // Only the close is changed, so it may lie outside the bar's high and low. The runner is
    // compared with formula_index on the same bars, so that does no harm here.
    for (auto& b : shifted) b.m_fPriceClose *= 3;  // other values, same dates
    struct Case {
        const wchar_t* text;
        int params;  // the first parameter n (default 5, in use 7)
    };
    // The texts look back one bar, over a window, and over the whole series (SUM with 0,
    // BARSCOUNT), so that values left from another series would change a result.
    const Case cases[] = {
        {L"X:CROSS(MA(C,5),MA(C,10));", 0},
        {L"X:MA(CLOSE,N)>REF(MA(CLOSE,N),1) AND VOL>MA(VOL,N);", 1},
        {L"A:CLOSE/(CLOSE-CLOSE); B:HHV(HIGH,N)-LLV(LOW,N);", 1},  // invalid everywhere, two lines
        {L"X:BARSCOUNT(C)>N AND SUM(C,0)>0;", 1},
    };
    // The long series comes back after the other one, so the same runner must repeat its first
    // results after working on different data.
    const std::vector<const std::vector<CKLine>*> series = {&longBars, &shifted, &longBars};
    for (const Case& c : cases) {
        CFormularContent f;
        f.InitNew();
        f.name = L"T";
        f.formular = c.text;
        f.m_eFormularType = EFTCdtChose;
        if (c.params) {
            f.numPara = 1;
            f.namePara[0] = L"n";
            f.defaultVal[0] = 5, f.min[0] = 1, f.max[0] = 100;
        }
        f.InitDefaultValArray();
        // Set before the runner is built from f, so the runner and formula_index both see 7, not
        // the default of 5.
        if (c.params) f.defaultValTemp[0] = 7;
        CFormulaSeriesRunner runner(&f);
        ASSERT_TRUE(runner.IsCompiled()) << CStringA(c.text).GetString();
        for (const std::vector<CKLine>* pBars : series) {
            // The length shrinks from the full series to 40 and to 1, then grows again with the
            // next series: kept arrays have to follow both ways.
            for (int count : {int(pBars->size()), 40, 1}) {
                std::unique_ptr<T_IndexOutArray> out(formula_index(&f, pBars->data(), count));
                ASSERT_TRUE(out);
                ASSERT_TRUE(runner.Run(pBars->data(), count));
                ASSERT_EQ(runner.GetLineCount(), out->iIndexNum);
                EXPECT_EQ(runner.GetPointCount(), count);
                for (int line = 0; line < out->iIndexNum; ++line) {
                    std::vector<float> pts(size_t(count), 0.0f);
                    ASSERT_TRUE(runner.GetPoints(line, 0, count, pts.data()));
                    // The bytes are compared, not the values. Invalid points must carry the very
                    // same mark, and the check holds even for a value that does not equal itself.
                    for (int i = 0; i < count; ++i)
                        ASSERT_EQ(std::memcmp(&pts[size_t(i)], &out->index[line].pPoint[i], sizeof(float)), 0)
                            << CStringA(c.text).GetString() << " line " << line << " bar " << i << " of " << count;
                }
                // A window at the end, as a screening asks for it.
                float tail[3] = {};
                // With a single bar the window would start at -2. For 300 bars it starts at 297
                // and must match the last three points of the full result.
                if (count >= 3) {
                    ASSERT_TRUE(runner.GetPoints(0, count - 3, 3, tail));
                    for (int i = 0; i < 3; ++i)
                        EXPECT_EQ(std::memcmp(&tail[i], &out->index[0].pPoint[count - 3 + i], sizeof(float)), 0);
                }
            }
        }
    }
}

TEST(IndicalcLibrary, SeriesRunnerRefusesWhatFormulaIndexRefuses)
{
    const auto bars = MakeBars(20);
    CFormularContent f;
    f.InitNew();
    f.formular = L"A:MA(CLOSE;";
    // Construction does not fail on a bad text. The runner reports it through IsCompiled, refuses
    // to run and has no lines.
    CFormulaSeriesRunner broken(&f);
    EXPECT_FALSE(broken.IsCompiled());
    EXPECT_FALSE(broken.Run(bars.data(), int(bars.size())));
    EXPECT_EQ(broken.GetLineCount(), 0);
    // A null formula is allowed too and gives a runner that refuses to run.
    CFormulaSeriesRunner none(nullptr);
    EXPECT_FALSE(none.Run(bars.data(), int(bars.size())));

    f.formular = L"A:CLOSE;";
    CFormulaSeriesRunner runner(&f);
    ASSERT_TRUE(runner.Run(bars.data(), int(bars.size())));
    EXPECT_EQ(runner.GetLineCount(), 1);
    float v[4] = {};
    // One request to GetPoints and whether it should be granted.
    struct Range {
        int line, first, count;
        bool ok;
    };
    for (const Range& r : {Range{0, 16, 4, true}, Range{0, 17, 4, false}, Range{1, 0, 1, false},
                           Range{-1, 0, 1, false}, Range{0, -1, 2, false}, Range{0, 0, 0, true}})
        EXPECT_EQ(runner.GetPoints(r.line, r.first, r.count, v), r.ok) << r.line << " " << r.first << " " << r.count;
    // Only the first request wrote points (bars 16 to 19). The later ones were refused or empty,
    // so this also shows that they left the caller's buffer alone.
    EXPECT_FLOAT_EQ(v[3], bars[19].m_fPriceClose);
    // No bars: the last series is gone, nothing is left to read.
    EXPECT_FALSE(runner.Run(bars.data(), 0));
    EXPECT_EQ(runner.GetLineCount(), 0);
    EXPECT_FALSE(runner.GetPoints(0, 0, 1, v));
}

// The further formulas: copies kept in order, one per name, found after the stores.
TEST(IndicalcLibrary, FurtherFormulasAreFoundByNameAfterTheStores)
{
    // The library is a shared instance, so it is dropped here and again at the end: no formula
    // from another test may be in the list, and none may stay for the next.
    CFormulaLib::DelInstance();
    CFormulaLib* lib = CFormulaLib::instance();
    CFormularContent f;
    f.InitNew();
    f.formular = L"X:CLOSE;";
    EXPECT_FALSE(lib->AddFurtherFormula(f));  // no name
    f.name = L"远一";
    // The library keeps its own copy. f is changed and added again below, and the entry made here
    // must not change with it.
    ASSERT_TRUE(lib->AddFurtherFormula(f));
    f.name = L"MA";  // a system formula's name: the store's is found first
    ASSERT_TRUE(lib->AddFurtherFormula(f));
    f.name = L"远一";
    f.formular = L"X:OPEN;";
    ASSERT_TRUE(lib->AddFurtherFormula(f));  // replaces the first in its place
    // Three adds succeeded but only two names were used: the second 远一 took the place of the
    // first, so it is still at index 0.
    ASSERT_EQ(lib->GetFurtherFormulas().size(), 2u);
    EXPECT_EQ(lib->GetFurtherFormulas()[0]->formular, CString(L"X:OPEN;"));
    EXPECT_EQ(lib->GetFomular(L"远一"), lib->GetFurtherFormulas()[0].get());
    ASSERT_TRUE(lib->GetFomular(L"MA"));
    // Both entries bear the name MA; the system flag tells which one the lookup returned.
    EXPECT_TRUE(lib->GetFomular(L"MA")->bSystem);
    // The copy is made under a key, here 7, and is given back with the same key.
    CFormularContent* copy = lib->AllocContent(7, L"远一");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->formular, CString(L"X:OPEN;"));
    lib->RemoveAlloc(7, copy);
    lib->ClearFurtherFormulas();
    // This was the only place the name existed, so the lookup must now fail and return null.
    EXPECT_EQ(lib->GetFomular(L"远一"), nullptr);
    CFormulaLib::DelInstance();
}

TEST(IndicalcLibrary, EditorCompilerReportsParametersAndErrors)
{
    // The names are in lower case on purpose: functions, fields and parameters must be recognised
    // without regard to case.
    CFormularCompute c(nullptr, L"dif:ema(close,short)-ema(close,long);\ndea:ema(dif,mid)");
    EXPECT_EQ(c.AddPara(L"short", 12), 0);
    EXPECT_EQ(c.AddPara(L"long", 26), 0);
    // AddPara gives 0 when the name was taken, 2 when the name cannot be used, and 1 when there is
    // no room left, as the end of this test shows.
    EXPECT_EQ(c.AddPara(L"SHORT", 5), 2);  // repeats a name
    EXPECT_EQ(c.AddPara(L"close", 5), 2);  // a reserved name
    // Offsets count from 0 over the whole text. The first line with its newline has 38 characters,
    // and "dea:ema(dif," is 12 more, so the token starts at 50.
    EXPECT_EQ(c.Devide(), 38 + 12);  // "mid" is unknown: the offset of its token
    EXPECT_EQ(c.m_errline, 2);
    EXPECT_EQ(c.m_errmsg, CString(L"未定义的变量或函数"));
    EXPECT_EQ(c.AddPara(L"mid", 9), 0);
    // The same object compiles again once the missing name is added, and the error position goes
    // back to -1.
    EXPECT_EQ(c.Devide(), 0);
    EXPECT_EQ(c.m_errpos, -1);
    ASSERT_EQ(c.m_RlineNum, 2);
    // Line names come out in upper case although the text wrote dea.
    EXPECT_EQ(c.m_RlineName[1], CString(L"DEA"));
    EXPECT_FALSE(c.m_tokens.empty());

    // Fills the list up to its limit; the next add must be refused although its name is new.
    CFormularCompute many(nullptr, L"A:1;");
    for (int i = 0; i < kFormulaMaxParams; ++i) EXPECT_EQ(many.AddPara(CString(L"p") + CString(std::to_wstring(i).c_str()), 1), 0);
    EXPECT_EQ(many.AddPara(L"extra", 1), 1);
}

namespace {

// Builds a formula that sets many of the stored fields to telling values, for the store and
// parameter tests. The kind decides which group can hold it.
CFormularContent Sample(const wchar_t* name, int kind)
{
    CFormularContent f;
    f.InitNew();
    f.name = name;
    f.m_eFormularType = kind;
    // The text holds && and >, and the description below adds < and quotes: characters that XML
    // has to escape and give back unchanged.
    f.formular = L"X:MA(CLOSE,N)&&C>O;";
    f.descripion = L"样例 <&> \"引号\"";
    f.help = L"第一行\r\n第二行";
    f.flag = EFFDay | EFFWeek | EFFMainChart;
    f.bOften = TRUE;
    f.numPara = 2;
    f.namePara[0] = L"n", f.defaultVal[0] = 5, f.min[0] = 1, f.max[0] = 250, f.descPara[0] = L"周期";
    // 0.5 is exact as a float, so a change after the round trip cannot be blamed on the sample
    // value.
    f.namePara[1] = L"m", f.defaultVal[1] = 0.5f, f.min[1] = 0, f.max[1] = 1;
    // The second line is hidden and the first one coloured, so the tests can see both settings
    // come back.
    f.m_byteLineShow[1] = 0;
    f.m_dwLineColor[0] = 0x00FF00;
    f.numLine = 2, f.line[0] = 20, f.line[1] = 80;
    f.numExtraY = 1, f.extraY[0] = 50;
    f.InitDefaultValArray();
    return f;
}

}  // namespace

TEST(IndicalcLibrary, StoreRoundTripKeepsGroupsAndFields)
{
    CIndexContentXml store;
    // Empty group names leave the choice to the store, which goes by the formula's kind. With no
    // group of that kind, Add returns false.
    EXPECT_FALSE(store.Add(L"", L"", Sample(L"A", EFTNormal)));  // no group yet
    store.NewGroupNormal(L"技术指标", L"我的指标");
    store.NewGroupClrKLine(L"五彩K线");
    store.NewGroupCdtChose(L"条件选股", L"我的条件");
    store.NewGroupTradeChose(L"交易系统");
    CFormularContent a = Sample(L"A", EFTNormal);
    a.bProtected = TRUE;
    a.SetPassword(L"secret");
    ASSERT_TRUE(store.Add(L"技术指标", L"我的指标", a));
    ASSERT_TRUE(store.Add(L"", L"", Sample(L"K线", EFTClrKLine)));
    ASSERT_TRUE(store.Add(L"", L"", Sample(L"选股", EFTCdtChose)));
    ASSERT_TRUE(store.Add(L"", L"", Sample(L"交易", EFTTradeChose)));
    std::string text = store.ToText();
    // The stored text must not give the password away, yet the formula read back must still tell
    // the right one from the wrong one.
    EXPECT_EQ(text.find("secret"), std::string::npos);  // the password is not stored in clear

    CIndexContentXml back;
    ASSERT_TRUE(back.LoadFromText(text));
    ASSERT_EQ(back.Count(), 4);
    // r and w point into the two stores, so both stores have to outlive the comparisons. Neither
    // may be used after its formula is deleted.
    const CFormularContent* r = back.Get(L"A")->pContent;
    const CFormularContent& w = *store.Get(L"A")->pContent;
    EXPECT_TRUE(r->EqualFormulaData(w));
    EXPECT_TRUE(r->EqualParam(w));
    EXPECT_EQ(r->descripion, w.descripion);
    EXPECT_EQ(r->help, w.help);
    EXPECT_EQ(r->descPara[0], CString(L"周期"));
    EXPECT_EQ(r->m_byteLineShow[1], 0);
    EXPECT_EQ(r->m_dwLineColor[0], 0x00FF00u);
    EXPECT_EQ(r->numExtraY, 1);
    EXPECT_TRUE(r->bOften);
    EXPECT_TRUE(r->CheckPassword(L"secret"));
    // The check minds the case of the letters, unlike formula names.
    EXPECT_FALSE(r->CheckPassword(L"Secret"));
    EXPECT_EQ(back.SubgroupOf(L"A"), CString(L"我的指标"));
    ASSERT_TRUE(back.GetGroup(EFTTradeChose));
    // The formula was added without naming a group, so this shows that it landed in the one for
    // its kind, and only there.
    EXPECT_EQ(back.GetGroup(EFTTradeChose)->names, std::vector<CString>{CString(L"交易")});
    EXPECT_EQ(back.Get(L"选股")->pContent->m_eFormularType, EFTCdtChose);
    ASSERT_TRUE(back.Get(L"A")->pElement);
    EXPECT_STREQ(back.Get(L"A")->pElement->Value(), "index");

    EXPECT_TRUE(back.Del(L"A"));
    EXPECT_FALSE(back.Get(L"A"));
    // Deleting also has to take the name out of its subgroup; otherwise the group would list a
    // formula that Get no longer finds.
    EXPECT_TRUE(back.GetGroup(EFTNormal)->subs[0].names.empty());
}

TEST(IndicalcLibrary, ExportFileWithUnquotedGroupNamesLoads)
{
    CIndexContentXml src;
    src.NewGroupNormal(L"技术指标", L"用户指标");
    src.NewGroupTradeChose(L"My Trades");
    ASSERT_TRUE(src.Add(L"", L"", Sample(L"甲", EFTNormal)));
    ASSERT_TRUE(src.Add(L"", L"", Sample(L"乙", EFTTradeChose)));
    TiXmlPrinter p1, p2;
    // Prints the formula's own XML element, which can then be set inside a hand-made wrapper.
    src.Get(L"甲")->pElement->Accept(&p1);
    src.Get(L"乙")->pElement->Accept(&p2);
    // The export layout: the group1 name without quotes, one formula per file.
    const struct {
        std::string wrapper;
        const wchar_t* name;
        int kind;
        const wchar_t* group;
    } cases[] = {
        {"<group1 name= 技术指标 type=\"0\"> \n<group2 name=\"用户指标\"> \n " + std::string(p1.CStr()) + " </group2> \n</group1>\n",
         L"甲", EFTNormal, L"技术指标"},
        {"<group1 name= My Trades type=\"3\"> \n " + std::string(p2.CStr()) + " </group1>\n", L"乙", EFTTradeChose,
         L"My Trades"},
    };
    for (const auto& c : cases) {
        std::string file = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                           "data=\"index\" codetype=\"0\">\n" + c.wrapper + "</XMLDATA>";
        CIndexContentXml in;
        ASSERT_TRUE(in.LoadFromText(file)) << c.wrapper;
        ASSERT_EQ(in.Count(), 1);
        ASSERT_TRUE(in.Get(c.name));
        EXPECT_EQ(in.Get(c.name)->pContent->m_eFormularType, c.kind);
        ASSERT_TRUE(in.GetGroup(c.kind));
        EXPECT_EQ(in.GetGroup(c.kind)->name, CString(c.group));
        EXPECT_TRUE(in.Get(c.name)->pContent->EqualFormulaData(*src.Get(c.name)->pContent));
    }
    // Header and footer only: loads, holds nothing.
    CIndexContentXml empty;
    // An empty store and a broken one must be told apart: the first loads with a count of 0, while
    // the cut-off tag below is refused.
    EXPECT_TRUE(empty.LoadFromText("<?xml version=\"1.0\" ?>\n<XMLDATA version=\"1.0\" data=\"index\">\n</XMLDATA>"));
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_FALSE(empty.LoadFromText("<XMLDATA><group1"));
}

TEST(IndicalcLibrary, UserStoresPersistAndADamagedOneIsSetAside)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("indicalc_store_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, as old stores would be
    // loaded as the user's own.
    fs::remove_all(dir);
    fs::create_directories(dir);
    CFormulaLib::DelInstance();
    // The folder is set while no instance exists, so the library created next starts with it.
    CFormulaLib::SetStoreFolder(CString(dir.wstring().c_str()));
    CFormulaLib* lib = CFormulaLib::instance();
    lib->m_pUserIndex->NewGroupNormal();
    ASSERT_TRUE(lib->m_pUserIndex->Add(L"", L"", Sample(L"我的", EFTNormal)));
    // Changing a system formula keeps a modified copy, found first.
    CFormularContent ma = *lib->GetFomular(L"MA");
    ma.defaultVal[0] = 7;
    ASSERT_TRUE(lib->StoreFormula(ma));
    EXPECT_TRUE(lib->m_pSysIndex->Get(L"MA")->pContent->bModify);
    EXPECT_EQ(lib->GetFomular(L"MA")->defaultVal[0], 7);
    // The system entry is only marked as modified and keeps its 5. The 7 lives in the separate
    // store that GetFomular searches first.
    EXPECT_EQ(lib->m_pSysIndex->Get(L"MA")->pContent->defaultVal[0], 5);

    // Dropping the instance and asking for a new one makes the library read its formulas back from
    // the folder.
    CFormulaLib::DelInstance();
    lib = CFormulaLib::instance();
    ASSERT_TRUE(lib->GetFomular(L"我的"));
    EXPECT_EQ(lib->GetFomular(L"MA")->defaultVal[0], 7);
    EXPECT_EQ(lib->m_pModifyIndex->SubgroupOf(L"MA"), lib->m_pSysIndex->SubgroupOf(L"MA"));

    // A user store in the export layout (unquoted group names) is repaired on reading, never
    // taken for damaged.
    CFormulaLib::DelInstance();
    {
        // The inner block closes the input file before the same path is opened for writing.
        std::string text;
        {
            std::ifstream f(dir / "user_formulas.xml");
            text.assign(std::istreambuf_iterator<char>(f), {});
        }
        size_t at = text.find("<group1 name=\"");
        ASSERT_NE(at, std::string::npos);
        // The opening quote is the 14th character of the search text, so it sits at at + 13. The
        // replacement covers both quotes, leaving the name bare with a blank on each side.
        size_t open = at + 13, close = text.find('"', open + 1);
        text.replace(open, close - open + 1, " My Group ");  // a name with a blank, unquoted
        std::ofstream(dir / "user_formulas.xml", std::ios::trunc) << text;
    }
    // Taking the notices also empties the list, so the check after loading sees only what this
    // load reported.
    platform::sys::TakeDamagedFileNotices();
    lib = CFormulaLib::instance();
    EXPECT_TRUE(lib->GetFomular(L"我的"));
    EXPECT_TRUE(platform::sys::TakeDamagedFileNotices().empty());

    // A damaged user store: set aside, the library starts without the user's formulas.
    CFormulaLib::DelInstance();
    {
        std::ofstream f(dir / "user_formulas.xml", std::ios::trunc);
        // The text stops in the middle of a tag, which no repair of group names can turn into a
        // complete document.
        f << "<XMLDATA><group1 name=\"x\" type=\"0\"><gro";
    }
    platform::sys::TakeDamagedFileNotices();
    lib = CFormulaLib::instance();
    EXPECT_FALSE(lib->GetFomular(L"我的"));
    auto notices = platform::sys::TakeDamagedFileNotices();
    // Exactly one notice: only the user store was damaged, and the other stores must load without
    // one. The copy it names has to exist on disk, so the user's file is not lost.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].copy.empty());
    EXPECT_TRUE(fs::exists(fs::path(notices[0].copy)));

    // The instance is dropped and the folder setting changed before the folder is deleted, so that
    // later tests do not work in it.
    CFormulaLib::DelInstance();
    CFormulaLib::SetStoreFolder(CString());
    fs::remove_all(dir);
}

TEST(IndicalcLibrary, LibraryQueries)
{
    CFormulaLib::DelInstance();
    CFormulaLib* lib = CFormulaLib::instance();
    CStringArray names;
    // The flags are given together, a period and a place on the chart. MA must be offered for the
    // pair, while MACD is not.
    lib->GetAllowNames(EFFDay | EFFMainChart, names);
    std::vector<CString> main(names.GetData(), names.GetData() + names.GetSize());
    EXPECT_NE(std::find(main.begin(), main.end(), CString(L"MA")), main.end());
    EXPECT_EQ(std::find(main.begin(), main.end(), CString(L"MACD")), main.end());  // a sub-chart indicator
    // The same array is passed again, still holding the names from the first call. The exact
    // comparison below shows that the list is replaced, not added to.
    lib->GetAllowNames(EFFTrend | EFFSubChart, names);
    std::vector<CString> trend(names.GetData(), names.GetData() + names.GetSize());
    EXPECT_EQ(trend, (std::vector<CString>{L"VOL", L"VOLFS"}));

    std::map<CString, std::vector<CFormularContent*>> groups;
    lib->GetFomulars(EFTCdtChose, 1, groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.begin()->second.size(), 2u);

    CStringArray sub;
    EXPECT_TRUE(lib->GetGroup2FormularsByName(L"成交量", sub));
    EXPECT_EQ(std::vector<CString>(sub.GetData(), sub.GetData() + sub.GetSize()), (std::vector<CString>{L"VOL", L"VOLFS"}));
    EXPECT_FALSE(lib->GetGroup2FormularsByName(L"没有的分组", sub));
    // sub held two names from the call before; a failed lookup has to empty it.
    EXPECT_EQ(sub.GetSize(), 0);

    // Two requests with the same key and name must give two separate objects, neither of them the
    // library's own, so one can be changed or removed alone.
    CFormularContent* a = lib->AllocContent(7, L"KDJ");
    CFormularContent* b = lib->AllocContent(7, L"KDJ");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, lib->GetFomular(L"KDJ"));
    EXPECT_EQ(a->DefaultParamToString(), CString(L"(9,3,3)"));
    lib->RemoveAlloc(7, a);
    EXPECT_EQ(b->name, CString(L"KDJ"));  // the other copy stays
    EXPECT_FALSE(lib->AllocContent(8, L"NOSUCH"));

    std::vector<CHotKey> keys;
    lib->BuildHotKeyList(keys);
    EXPECT_EQ(keys.size(), lib->m_pSysIndex->InOrder().size());
    // Each entry carries its formula's kind and flag word.
    std::set<int> kinds;
    // m_StrParam carries the formula's name, so each key leads back to the formula whose kind and
    // flags it should repeat.
    for (const CHotKey& k : keys) {
        const CFormularContent* f = lib->GetFomular(k.m_StrParam);
        ASSERT_NE(f, nullptr) << k.m_StrParam.GetString();
        EXPECT_EQ(k.m_iFormulaKind, int(f->m_eFormularType)) << k.m_StrParam.GetString();
        EXPECT_EQ(k.m_iFlag, int(f->flag)) << k.m_StrParam.GetString();
        kinds.insert(k.m_iFormulaKind);
    }
    // If all formulas were of one kind, a fixed value in the key list would pass the loop above.
    EXPECT_GT(kinds.size(), 1u) << "the system formulas are of more than one kind";
}

TEST(IndicalcLibrary, ParamDataRoundTrips)
{
    CFormularContent f = Sample(L"P", EFTNormal);
    // The value in use is 9 while the default is 5, so the record must take the former.
    f.defaultValTemp[0] = 9;
    CIndexParamData d;
    IndexContentToParam(f, d);
    EXPECT_EQ(d.m_iParamNum, 2);
    EXPECT_EQ(d.m_fValue[0], 9);
    CString xml = d.ToXml();
    TiXmlDocument doc;
    // The record is a wide string and is turned into UTF-8 before it is parsed.
    ASSERT_TRUE(LoadTiXmlDocFromText(doc, UnicodeToUtf8(xml.GetString())));
    CIndexParamData back;
    ASSERT_TRUE(back.FromXml(*doc.RootElement()));
    EXPECT_EQ(back.m_StrName, CString(L"P"));
    EXPECT_EQ(back.m_fValue[0], 9);
    EXPECT_EQ(back.m_byteShow[1], 0);
    EXPECT_EQ(back.m_dwColor[0], 0x00FF00u);

    CFormularContent g = Sample(L"P", EFTNormal);
    back.m_fValue[0] = 500;  // past the maximum: limited
    IndexParamToContent(back, g);
    // The limit comes from the formula that receives the value, not from the record: g allows at
    // most 250, so 500 becomes 250.
    EXPECT_EQ(g.defaultValTemp[0], 250);
    EXPECT_EQ(g.m_byteLineShow[1], 0);
}

// The two trading indicators mark their crossings in one icon line: the up arrow (1) under a
// bar where the fast line crosses above the slow one, the down arrow (2) over a bar where it
// crosses below; the points alternate, and no bar without a crossing carries one.
TEST(IndicalcLibrary, TradingIndicatorsMarkBuyAndSellPointsInOneIconLine)
{
    // The series must be long enough for several crossings of the slower pair; the counts at the
    // end fail if it has none.
    const auto bars = MakeBars(300);
    struct Case {
        const wchar_t* name;
        const char* fast;
        const char* slow;
    } cases[] = {{L"短线操盘", "快线", "慢线"}, {L"中线操盘", "中线", "长线"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fast);
        auto out = Compute(c.name, bars);
        ASSERT_TRUE(out);
        const T_IndexOut* pFast = Line(*out, c.fast);
        const T_IndexOut* pSlow = Line(*out, c.slow);
        ASSERT_TRUE(pFast && pSlow);
        const T_IndexOut* pIcons = nullptr;
        for (int i = 0; i < out->iIndexNum; ++i)
            if (out->index[i].iType == indicalc::EIDSDrawIcon)
                pIcons = &out->index[i];
        // pPoint gives the price at which an icon stands and pPointExt1, at the same index, tells
        // which icon it is. Both are needed, so a missing one ends the test.
        ASSERT_TRUE(pIcons && pIcons->pPointExt1);
        int iBuys = 0, iSells = 0, iLastIcon = 0;
        // A crossing compares a bar with the one before it, so the loop starts at 1.
        for (int k = 1; k < pIcons->iPointNum; ++k) {
            const float f0 = pFast->pPoint[k - 1], s0 = pSlow->pPoint[k - 1], f1 = pFast->pPoint[k], s1 = pSlow->pPoint[k];
            const bool bValid = IsIndexValueValid(f0) && IsIndexValueValid(s0) && IsIndexValueValid(f1) && IsIndexValueValid(s1);
            // Lines that touched on the bar before may cross either way: 10 and 10 followed by 11
            // and 10.5 is a crossing upward. Ending equal is not yet a crossing.
            const bool bUp = bValid && f0 <= s0 && f1 > s1, bDown = bValid && f0 >= s0 && f1 < s1;
            if (!IsIndexValueValid(pIcons->pPoint[k])) {
                // The reverse check: a bar without an icon must not be one where the lines
                // crossed, so missing marks are found as well as wrong ones.
                EXPECT_FALSE(bUp || bDown) << "bar " << k;
                continue;
            }
            const int iIcon = int(pIcons->pPointExt1[k]);
            if (iIcon == 1) {
                ++iBuys;
                EXPECT_TRUE(bUp) << "bar " << k;
                EXPECT_FLOAT_EQ(pIcons->pPoint[k], bars[size_t(k)].m_fPriceLow);
            } else {
                ASSERT_EQ(iIcon, 2) << "bar " << k;
                ++iSells;
                EXPECT_TRUE(bDown) << "bar " << k;
                EXPECT_FLOAT_EQ(pIcons->pPoint[k], bars[size_t(k)].m_fPriceHigh);
            }
            // iLastIcon starts at 0, which is neither icon, so the first mark passes whichever it
            // is.
            EXPECT_NE(iIcon, iLastIcon) << "bar " << k;  // buys and sells alternate
            iLastIcon = iIcon;
        }
        // Without a mark of each sort the checks in the loop would hardly have been used.
        EXPECT_GT(iBuys, 0);
        EXPECT_GT(iSells, 0);
    }
}
