// The one-pass forms of MACD's, BOLL's, KDJ's and RSI's chains give the values of the
// operations run one at a time (a line reading an intermediate value keeps the chain apart),
// on clean series, with invalid leading bars, with invalid or infinite values inside, with a
// flat stretch (a zero range or no change) and with a period given as a series.
#include "indicalc/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace indicalc;

namespace {

std::vector<OutputLine> Eval(const std::wstring& text, const BarSeries& bars, const std::vector<ParamDef>& params)
{
    CompileError err;
    auto p = Program::Compile(text, params, &err);
    EXPECT_TRUE(p) << "line " << err.line << " col " << err.column;
    std::vector<OutputLine> out;
    if (p) p->Evaluate(bars, nullptr, out);
    return out;
}

std::vector<double> Walk(size_t n)
{
    std::vector<double> c(n);
    double p = 20;
    uint32_t s = 7;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        p = std::max(1.0, p + double((s >> 8) % 1000) / 1000.0 - 0.5);
        c[i] = p;
    }
    return c;
}

struct Case {
    const char* what;
    std::vector<double> close;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    cases.push_back({"clean", Walk(203)});
    auto lead = Walk(203);
    for (size_t i = 0; i < 7; ++i) lead[i] = kInvalid;
    cases.push_back({"invalid leading bars", lead});
    auto hole = Walk(203);
    hole[100] = kInvalid;
    cases.push_back({"an invalid bar inside", hole});
    auto inf = Walk(203);
    inf[150] = HUGE_VAL;
    cases.push_back({"an infinite value", inf});
    auto flat = Walk(203);
    for (size_t i = 60; i < 90; ++i) flat[i] = flat[59];
    cases.push_back({"a flat stretch", flat});
    cases.push_back({"several blocks of bars, an odd count", Walk(1501)});
    cases.push_back({"fewer bars than the window", Walk(11)});
    cases.push_back({"one bar", Walk(1)});
    cases.push_back({"no bars", {}});
    return cases;
}

// Fused and apart, line by line: the same values, bit for bit, invalid in the same places.
void ExpectSame(const std::vector<OutputLine>& fused, const std::vector<OutputLine>& apart, const std::string& what)
{
    ASSERT_LE(fused.size(), apart.size()) << what;
    for (size_t k = 0; k < fused.size(); ++k) {
        ASSERT_EQ(fused[k].name, apart[k].name) << what;
        ASSERT_EQ(fused[k].values.size(), apart[k].values.size()) << what;
        for (size_t i = 0; i < fused[k].values.size(); ++i) {
            const double a = fused[k].values[i], b = apart[k].values[i];
            if (std::isnan(b)) EXPECT_TRUE(std::isnan(a)) << what << " line " << k << " bar " << i;
            else EXPECT_EQ(a, b) << what << " line " << k << " bar " << i;
        }
    }
}

struct Formula {
    const wchar_t* fused;
    const wchar_t* apart;  // the same lines first, then a line that keeps the chain apart
    std::vector<ParamDef> params;
};

}  // namespace

TEST(IndicalcFused, ChainsGiveTheValuesOfTheirOperations)
{
    const std::vector<ParamDef> macdParams = {{L"SHORT", 12, 2, 200}, {L"LONG", 26, 2, 200}, {L"MID", 9, 2, 200}};
    const std::vector<ParamDef> bollParams = {{L"M", 20, 2, 120}};
    const std::vector<ParamDef> kdjParams = {{L"N", 9, 1, 100}, {L"M1", 3, 2, 40}, {L"M2", 3, 2, 40}};
    const std::vector<ParamDef> rsiParams = {{L"N1", 6, 2, 100}, {L"N2", 12, 2, 100}};
    const std::vector<Formula> formulas = {
        {L"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;",
         L"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;X:EMA(CLOSE,SHORT);",
         macdParams},
        {L"DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);M:2*(DIF-DEA);",
         L"DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);M:2*(DIF-DEA);X:EMA(C,26);", {}},
        {L"D:EMA(C,5)-EMA(C,3);E:EMA(D,4);G:D-E;", L"D:EMA(C,5)-EMA(C,3);E:EMA(D,4);G:D-E;X:EMA(C,5);", {}},
        // A period given as a series: the operations run one at a time.
        {L"D:EMA(C,BARSCOUNT(C)+1)-EMA(C,26);E:EMA(D,9);G:(D-E)*2;",
         L"D:EMA(C,BARSCOUNT(C)+1)-EMA(C,26);E:EMA(D,9);G:(D-E)*2;X:EMA(C,26);", {}},
        {L"BOLL:MA(CLOSE,M);UB:BOLL+2*STD(CLOSE,M);LB:BOLL-2*STD(CLOSE,M);",
         L"BOLL:MA(CLOSE,M);UB:BOLL+2*STD(CLOSE,M);LB:BOLL-2*STD(CLOSE,M);X:STD(CLOSE,M);", bollParams},
        {L"LB:MA(C,5)-STD(C,5)*1.5;MID:MA(C,5);UB:STD(C,5)*1.5+MID;",
         L"LB:MA(C,5)-STD(C,5)*1.5;MID:MA(C,5);UB:STD(C,5)*1.5+MID;X:STD(C,5);", {}},
        {L"BB:MA(C,1);UP:BB+2*STD(C,1);LO:BB-2*STD(C,1);", L"BB:MA(C,1);UP:BB+2*STD(C,1);LO:BB-2*STD(C,1);X:STD(C,1);", {}},
        {L"RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
         L"RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;X:RSV;",
         kdjParams},
        {L"R:=100*((C-LLV(L,5))/(HHV(H,5)-LLV(L,5)));K:SMA(R,4,2);D:SMA(K,5,1);J:K*2-D*1.5;",
         L"R:=100*((C-LLV(L,5))/(HHV(H,5)-LLV(L,5)));K:SMA(R,4,2);D:SMA(K,5,1);J:K*2-D*1.5;X:LLV(L,5);", {}},
        // A window of more bars than the series, and one of a single bar (another search).
        {L"R:=(C-LLV(L,300))/(HHV(H,300)-LLV(L,300))*100;K:SMA(R,3,1);D:SMA(K,3,1);J:3*K-2*D;",
         L"R:=(C-LLV(L,300))/(HHV(H,300)-LLV(L,300))*100;K:SMA(R,3,1);D:SMA(K,3,1);J:3*K-2*D;X:R;", {}},
        {L"R:=(C-LLV(L,1))/(HHV(H,1)-LLV(L,1))*100;K:SMA(R,3,1);D:SMA(K,3,1);J:3*K-2*D;",
         L"R:=(C-LLV(L,1))/(HHV(H,1)-LLV(L,1))*100;K:SMA(R,3,1);D:SMA(K,3,1);J:3*K-2*D;X:R;", {}},
        {L"LC:=REF(CLOSE,1);RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;"
         L"RSI2:SMA(MAX(CLOSE-LC,0),N2,1)/SMA(ABS(CLOSE-LC),N2,1)*100;",
         L"LC:=REF(CLOSE,1);RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;"
         L"RSI2:SMA(MAX(CLOSE-LC,0),N2,1)/SMA(ABS(CLOSE-LC),N2,1)*100;X:ABS(CLOSE-LC);",
         rsiParams},
        {L"U:SMA(MAX(0,C-REF(C,3)),7,2)/SMA(ABS(C-REF(C,3)),5,1)*100;",
         L"U:SMA(MAX(0,C-REF(C,3)),7,2)/SMA(ABS(C-REF(C,3)),5,1)*100;X:MAX(0,C-REF(C,3));", {}},
        // A weight over 1: invalid throughout.
        {L"U:SMA(MAX(C-REF(C,1),0),2,3)/SMA(ABS(C-REF(C,1)),2,1)*100;",
         L"U:SMA(MAX(C-REF(C,1),0),2,3)/SMA(ABS(C-REF(C,1)),2,1)*100;X:REF(C,1);", {}},
    };
    for (const Case& c : Cases()) {
        // Highs and lows around the closes (a zero range where the closes stay flat).
        std::vector<double> high(c.close.size()), low(c.close.size());
        for (size_t i = 0; i < c.close.size(); ++i) {
            const double prev = i ? c.close[i - 1] : c.close[i];
            high[i] = std::max(prev, c.close[i]) + (i % 3 == 0 && c.close[i] != prev ? 0.25 : 0);
            low[i] = std::min(prev, c.close[i]);
        }
        if (!c.close.empty() && c.close[0] == c.close[0]) high[0] += 0.5;
        BarSeries bars;
        bars.count = c.close.size();
        bars.close = c.close.data();
        bars.high = high.data();
        bars.low = low.data();
        for (const Formula& f : formulas) {
            const std::string what = std::string(c.what) + ": " + std::string(f.fused, f.fused + wcslen(f.fused));
            auto fused = Eval(f.fused, bars, f.params);
            auto apart = Eval(f.apart, bars, f.params);
            ExpectSame(fused, apart, what);
            // Twice on the same lines (their arrays reused).
            auto again = fused;
            CompileError err;
            auto p = Program::Compile(f.fused, f.params, &err);
            ASSERT_TRUE(p);
            p->Evaluate(bars, nullptr, again);
            ExpectSame(again, apart, what + " (again)");
        }
    }
}

// A value the chain computes but another statement reads in between keeps its meaning.
TEST(IndicalcFused, IntermediateValuesReadElsewhereStayRight)
{
    auto close = Walk(80);
    BarSeries bars;
    bars.count = close.size();
    bars.close = close.data();
    auto out = Eval(L"D:=EMA(C,12)-EMA(C,26);E:=EMA(D,9);Y:D*10;G:(D-E)*2;Z:E+1;", bars, {});
    ASSERT_EQ(out.size(), 3u);
    auto ref = Eval(L"D:EMA(C,12)-EMA(C,26);E:EMA(D,9);G:(D-E)*2;", bars, {});
    ASSERT_EQ(ref.size(), 3u);
    for (size_t i = 0; i < close.size(); ++i) {
        EXPECT_EQ(out[0].values[i], ref[0].values[i] * 10) << i;
        EXPECT_EQ(out[1].values[i], ref[2].values[i]) << i;
        EXPECT_EQ(out[2].values[i], ref[1].values[i] + 1) << i;
    }
}
