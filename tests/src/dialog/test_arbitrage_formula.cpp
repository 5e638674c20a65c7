/*
 * Checks the arithmetic formula evaluator, the indexed series behind its variables, and the
 * combining of two price legs into one spread. The formula tests set a text, test it, then
 * evaluate it through a lookup callback that may refuse a name. The combine tests share a fixture
 * that builds three merchandises in one market and makes bars from a day number and a closing
 * price. Each bar set is passed in a map keyed by merchandise, and the two legs and the spread
 * come back through output arrays with a 1 or 0 result.
 */
#include "dialog/alarm/ArbitrageFormula.h"
#include "dialog/alarm/ArbitrageManage.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Evaluates with a lookup that returns false for a name not in the map, which is how a missing
// value reaches the formula. The returned number only means something when pOk is true; the start
// value -12345 makes an unwritten result easy to spot.
float Eval(CArbitrageFormula& f, const std::map<CString, float>& vars, bool* pOk = nullptr)
{
    float out = -12345;
    const bool ok = f.Evaluate(
        [&vars](const CString& name, float& v) {
            auto it = vars.find(name);
            if (it == vars.end())
                return false;
            v = it->second;
            return true;
        },
        out);
    if (pOk)
        *pOk = ok;
    return out;
}

TEST(ArbitrageFormula, ExpressionsEvaluate)
{
    struct Case {
        const wchar_t* text;
        float value;
    };
    // With A = 3 and B = 5. Equal operators group from the left: 8-3-2 is 3, where grouping from
    // the right would give 7. A sign may follow an operator (2*-3) or another sign (--A), and a
    // number may start with its point.
    const Case cases[] = {
        {L"1+2*3", 7},          {L"(1+2)*3", 9},       {L"10/4", 2.5f},      {L"8-3-2", 3},
        {L"16/4/2", 2},         {L"-2*3", -6},         {L"2*-3", -6},        {L" 2 *\t( 0.5 + .5 ) ", 2},
        {L"A*10+B", 35},        {L"(A)+(A)", 6},       {L"--A", 3},          {L"A/B", 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        CArbitrageFormula f;
        f.SetFormula(c.text);
        ASSERT_EQ(f.TestFormula(), 1) << CStringA(f.GetLastErrorText()).GetString();
        EXPECT_EQ(f.GetErrorPos(), 0);
        bool ok = false;
        EXPECT_FLOAT_EQ(Eval(f, {{L"A", 3}, {L"B", 5}}, &ok), c.value);
        EXPECT_TRUE(ok);
    }
}

TEST(ArbitrageFormula, SyntaxErrorsGiveTextAndPosition)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* error;
        int pos;  // 1-based character
    };
    // An operand missing at the end is reported one past the last character: "2*" gives 3. "1.2.3"
    // reads as 1.2 followed by .3, so the missing operator is at 4. Full-width brackets are not
    // accepted as brackets.
    const Case cases[] = {
        {L"", L"公式为空", 1},          {L"   ", L"公式为空", 1},       {L"2*", L"缺少运算数", 3},
        {L"(1+2", L"缺少右括号", 5},    {L"1+2)", L"多余的右括号", 4}, {L"1 2", L"缺少运算符", 3},
        {L"3#", L"无法识别的字符", 2},  {L"1.2.3", L"缺少运算符", 4},  {L"()", L"缺少运算数", 2},
        {L"2A", L"数字格式错误", 2},    {L"*2", L"缺少运算数", 1}, {L"（1）", L"无法识别的字符", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        CArbitrageFormula f;
        f.SetFormula(c.text);
        EXPECT_EQ(f.TestFormula(), 0);
        EXPECT_EQ(f.GetLastErrorText(), CString(c.error));
        EXPECT_EQ(f.GetErrorPos(), c.pos);
        // Starts as true so that only a refusing Evaluate can turn it false.
        bool ok = true;
        Eval(f, {}, &ok);
        EXPECT_FALSE(ok) << "an invalid text gives no value";
    }
}

TEST(ArbitrageFormula, MissingValuesAndDivisionByZeroGiveNoValue)
{
    CArbitrageFormula f;
    // B = 5 makes the divisor 0, the second call leaves B out, and B = 7 gives 1/2. The same
    // object recovers after both failures without a new SetFormula.
    f.SetFormula(L"A/(B-5)");
    bool ok = true;
    Eval(f, {{L"A", 1}, {L"B", 5}}, &ok);
    EXPECT_FALSE(ok);
    Eval(f, {{L"A", 1}}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FLOAT_EQ(Eval(f, {{L"A", 1}, {L"B", 7}}, &ok), 0.5f);
    EXPECT_TRUE(ok);
}

TEST(ArbitrageFormula, VariablesNeedASeriesToPass)
{
    CArbitrageFormula f;
    f.SetFormula(L"X1 * 2 + Y_2 - X1");
    CArbFormulaVarMap vars;
    f.GetUnInitializedVariables(vars);
    // X1 occurs twice in the text but is listed once, with a null series until the caller supplies
    // one.
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_TRUE(vars.count(L"X1") && vars.count(L"Y_2"));
    EXPECT_EQ(vars[L"X1"], nullptr);

    CArbitrageFormulaVariableVar x;
    vars[L"X1"] = &x;
    EXPECT_EQ(f.TestFormula(vars), 0) << "Y_2 has no series";
    EXPECT_EQ(f.GetLastErrorText(), CString(L"未知的商品变量: Y_2"));
    // Y_2 starts at the tenth character of the text, counting blanks.
    EXPECT_EQ(f.GetErrorPos(), 10);
    CArbitrageFormulaVariableVar y;
    vars[L"Y_2"] = &y;
    EXPECT_EQ(f.TestFormula(vars), 1);
    EXPECT_TRUE(f.GetLastErrorText().IsEmpty());
}

TEST(ArbitrageFormula, SeriesKeepsItsRange)
{
    CArbitrageFormulaVariableVar s;
    float v = 7;
    EXPECT_EQ(s.GetValue(0, v), 0) << "a new series takes no index";
    EXPECT_EQ(s.SetValue(0, 1.f), 0);
    EXPECT_EQ(s.GetStoredCount(), 0);

    // The maximum index must be set before anything can be stored. Setting index 2 with a maximum
    // of 4 makes entries 0 to 4 at once, hence a count of 5 with four of them empty.
    EXPECT_EQ(s.SetMaxIndex(4), 0);
    EXPECT_EQ(s.SetValue(2, 9.5f), 1);
    EXPECT_EQ(s.GetStoredCount(), 5);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(s.GetValue(i, v), 0) << i << " is empty";
    EXPECT_EQ(v, 7) << "a refused read leaves the value";
    EXPECT_EQ(s.GetValue(2, v), 1);
    EXPECT_EQ(v, 9.5f);
    EXPECT_EQ(s.SetValue(5, 1.f), 0) << "above the maximum";
    EXPECT_EQ(s.SetValue(-1, 1.f), 0);

    CArbitrageFormulaVariableVar t;
    t.SetMaxIndex(9);
    t.SetMinIndex(3);
    EXPECT_EQ(t.SetValue(2, 1.f), 0) << "below the minimum";
    EXPECT_EQ(t.SetValue(3, 1.f), 1);
    // Raising the maximum after a store widens the range but adds no entries, so index 15 is
    // allowed and still has nothing to read.
    t.SetMaxIndex(20);
    EXPECT_EQ(t.GetValue(15, v), 0) << "in range but beyond the stored entries";
    EXPECT_EQ(t.IsEnableSet(), 1);
}

class ArbitrageCombine : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(5, L"期货");
        CMarketInfo info;
        info.m_iMarketId = 3000;
        CMarket* market = merchs.AddMarket(*breed, info);
        for (const wchar_t* code : {L"RB01", L"RB05", L"HC.01"}) {
            CMerchInfo mi;
            mi.m_iMarketId = 3000;
            mi.m_StrMerchCode = code;
            m.push_back(merchs.AddMerch(*market, mi));
        }
    }
    static CKLineArray Bars(std::initializer_list<std::pair<int, float>> closes)
    {
        CKLineArray a;
        for (auto [day, close] : closes) {
            CKLine k;
            // Days are whole multiples of 86400 seconds from one fixed start, so equal day numbers
            // in different arrays give equal times, and that is what the legs are matched on.
            k.m_TimeCurrent = CGmtTime(int64_t(1767225600) + int64_t(day) * 86400);
            // The four prices differ on purpose: a close of 50 gives open 49, high 52 and low 47,
            // so a mixed-up field shows in the result.
            k.m_fPriceOpen = close - 1;
            k.m_fPriceClose = close;
            k.m_fPriceHigh = close + 2;
            k.m_fPriceLow = close - 3;
            k.m_fVolume = 100;
            a.Add(k);
        }
        return a;
    }
    CMerchManager merchs;
    std::vector<CMerch*> m;
};

TEST_F(ArbitrageCombine, VariableNamesAreOnePerMarketAndCode)
{
    EXPECT_EQ(m[0]->GetMerchVarName(), CString(L"M3000_RB01"));
    // The dot of the code becomes an underscore, which keeps the name usable as a variable in a
    // formula.
    EXPECT_EQ(m[2]->GetMerchVarName(), CString(L"M3000_HC_01"));
}

TEST_F(ArbitrageCombine, LegsMeetOnTheTimesAllMerchandiseHave)
{
    CArbitrage arb;
    arb.m_MerchA.m_pMerch = m[0];
    arb.m_MerchB.m_pMerch = m[1];
    arb.m_eArbPrice = EAPDDifference;
    // Leg B converted through a third merchandise, with a negative factor.
    arb.m_MerchB.m_pFormula = new CArbitrageFormula;
    arb.m_MerchB.m_pFormula->SetFormula(L"M3000_RB05 * 2 - M3000_HC_01");
    arb.m_MerchB.m_aOtherMerch.Add(m[2]);

    // Leg A has days 1, 2, 3, 5, leg B has 2, 3, 4, 5 and the formula's extra merchandise 0, 2, 5,
    // 6; only 2 and 5 are in all three.
    const CKLineArray a = Bars({{1, 100}, {2, 101}, {3, 102}, {5, 104}});
    const CKLineArray b = Bars({{2, 50}, {3, 51}, {4, 52}, {5, 53}});
    const CKLineArray c = Bars({{0, 10}, {2, 10}, {5, 11}, {6, 12}});
    std::map<const CMerch*, const CKLineArray*> bars{{m[0], &a}, {m[1], &b}, {m[2], &c}};
    CKLineArray legA, legB, spread;
    ASSERT_EQ(CArbitrage::CombineArbitrageKLine(arb, bars, legA, legB, spread), 1);
    ASSERT_EQ(spread.GetSize(), 2) << "days 2 and 5 only";
    EXPECT_EQ(spread[0].m_TimeCurrent, a[1].m_TimeCurrent);
    EXPECT_EQ(spread[1].m_TimeCurrent, a[3].m_TimeCurrent);
    ASSERT_EQ(legB.GetSize(), 2);
    // Day 2, each field through the formula: open 2*49 - 9, close 2*50 - 10, high 2*52 - 12,
    // low 2*47 - 7; the leg's high and low are the extremes of the four.
    EXPECT_FLOAT_EQ(legB[0].m_fPriceOpen, 89);
    EXPECT_FLOAT_EQ(legB[0].m_fPriceClose, 90);
    EXPECT_FLOAT_EQ(legB[0].m_fPriceHigh, 92);
    EXPECT_FLOAT_EQ(legB[0].m_fPriceLow, 87);
    EXPECT_FLOAT_EQ(legB[0].m_fVolume, 100) << "the leg keeps its own volume";
    EXPECT_FLOAT_EQ(legA[0].m_fPriceClose, 101);
    // Spread A - B: close 101 - 90; its high takes A's high against B's low.
    EXPECT_FLOAT_EQ(spread[0].m_fPriceClose, 101 - 90);
    // With leg B's range 87 to 92 the spread's high is 103 - 87 = 16 and its low 98 - 92 = 6.
    EXPECT_FLOAT_EQ(spread[0].m_fPriceHigh, 103 - legB[0].m_fPriceLow);
    EXPECT_FLOAT_EQ(spread[0].m_fPriceLow, 98 - legB[0].m_fPriceHigh);
    EXPECT_GE(spread[0].m_fPriceHigh, std::max(spread[0].m_fPriceOpen, spread[0].m_fPriceClose));

    // The formula's merchandise without bars: nothing can be combined.
    bars.erase(m[2]);
    EXPECT_EQ(CArbitrage::CombineArbitrageKLine(arb, bars, legA, legB, spread), 0);
    // The arrays still held the two bars of the first call, so a failing call has to empty the
    // spread.
    EXPECT_EQ(spread.GetSize(), 0);
}

TEST_F(ArbitrageCombine, RatioSkipsBarsWhereTheShortLegIsNotPositive)
{
    CArbitrage arb;
    arb.m_MerchA.m_pMerch = m[0];
    arb.m_MerchB.m_pMerch = m[1];
    arb.m_eArbPrice = EAPDRatio;
    arb.m_MerchB.m_pFormula = new CArbitrageFormula;
    // Day 2 gives 80 - 60 = 20 for leg B and a ratio of 100 / 20 = 5; day 1 gives -10 and yields
    // no bar.
    arb.m_MerchB.m_pFormula->SetFormula(L"M3000_RB05 - 60");
    const CKLineArray a = Bars({{1, 100}, {2, 100}});
    const CKLineArray b = Bars({{1, 50}, {2, 80}});  // 50 - 60 < 0 on day 1
    std::map<const CMerch*, const CKLineArray*> bars{{m[0], &a}, {m[1], &b}};
    CKLineArray legA, legB, spread;
    ASSERT_EQ(CArbitrage::CombineArbitrageKLine(arb, bars, legA, legB, spread), 1);
    ASSERT_EQ(spread.GetSize(), 1);
    EXPECT_FLOAT_EQ(spread[0].m_fPriceClose, 100.f / 20.f);

    CArbitrage noLeg;
    noLeg.m_MerchA.m_pMerch = m[0];
    EXPECT_EQ(CArbitrage::CombineArbitrageKLine(noLeg, bars, legA, legB, spread), 0);
}

} // namespace
