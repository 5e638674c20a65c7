// The shared rules of the index-signal views: which merchandise are signal indexes and where a
// trend's K-lines come from, the trend state and the position level read off formula outputs
// (and off the shipped formulas), the money zero rule and merchandise match, the panels'
// picture rectangle and the layout element these views write.
#include "ioview/panels/IndexSignals.h"

#include "ioview/panels/IoViewTrendAnalysis.h"
#include "ioview/panels/signals_test_support.h"

#include <tinyxml.h>

#include <cfloat>

using namespace index_signals;
using namespace signaltest;

namespace {

// An output of n lines; line i holds aPoints[i].
std::unique_ptr<T_IndexOutArray> Output(const std::vector<std::vector<float>>& aLines,
                                        const std::vector<const char*>& aNames = {})
{
    auto p = std::make_unique<T_IndexOutArray>();
    p->iIndexNum = int(aLines.size());
    for (size_t i = 0; i < aLines.size(); ++i) {
        T_IndexOut& Line = p->index[i];
        Line.iPointNum = int(aLines[i].size());
        Line.pPoint = new float[aLines[i].size() + 1];
        std::copy(aLines[i].begin(), aLines[i].end(), Line.pPoint);
        // Lines past the end of aNames keep the name a new T_IndexOut starts with. A name too long
        // for StrName is cut and still ends in a zero.
        if (i < aNames.size())
            std::snprintf(Line.StrName, sizeof(Line.StrName), "%s", aNames[i]);
    }
    return p;
}

// 200 points, valid (1) up to and including index iLast, FLT_MAX after; -1: none valid.
std::vector<float> ValidTo(int iLast, int n = 200)
{
    // FLT_MAX marks a point without a value, so the points past iLast count as invalid. ValidTo(2,
    // 4) gives 1, 1, 1, FLT_MAX; an iLast of -1 skips the loop and leaves the whole line invalid,
    // and one at or past n fills it.
    std::vector<float> a(size_t(n), FLT_MAX);
    for (int i = 0; i <= iLast && i < n; ++i)
        a[size_t(i)] = 1.f;
    return a;
}

}  // namespace

TEST(IndexSignalRules, SignalIndexesMatchMarketAndCodeWithoutCase)
{
    // Market and code must both match: 000001 is an index on market 0 and none on market 1000,
    // while 399001 is the reverse. The four rows expected true are as many as the shipped table
    // holds.
    const struct {
        int market;
        const wchar_t* code;
        bool index;
    } cases[] = {
        {1000, L"000001", false},  // the code of Shanghai's composite on the wrong market
        {1000, L"399300", true},   {0, L"000001", true}, {1000, L"399001", true}, {1000, L"399006", true},
        {0, L"399001", false},     {1, L"600000", false}, {1000, L"399005", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSignalIndex(c.market, c.code), c.index) << c.market << "/" << CW2A(c.code);
    // Codes compare without regard to case; the display names take no part.
    std::vector<T_IndexCodeName> aTable = {{7, L"", L"ab01"}};
    // This overload is given its table, so the case rule can be tried on a code with letters,
    // which the codes above do not have.
    EXPECT_TRUE(IsSignalIndex(aTable, 7, L"AB01"));
    EXPECT_FALSE(IsSignalIndex(aTable, 8, L"ab01"));
    ASSERT_EQ(SignalIndexTable().size(), 4u);
    EXPECT_EQ(SignalIndexTable()[3].m_StrName, CString(L"沪深300"));
}

TEST(IndexSignalRules, TrendStateIsTheLineWithTheLatestValidPoint)
{
    const struct {
        const char* name;
        std::vector<int> last;  // each line's last valid index (-1: none)
        bool value;
        int state;
    } cases[] = {
        {"120, 180, 180, 40: the first of the two latest", {120, 180, 180, 40}, true, 1},
        {"the last line latest", {10, 20, 30, 199}, true, 3},
        {"no line valid after index 0: bull", {-1, -1, -1, -1}, true, 0},
        {"only index 0 valid anywhere: bull", {0, 0, -1, 0}, true, 0},
        {"three lines: nothing", {1, 2, 3}, false, 0},
        {"a fifth line takes no part", {5, 6, 7, 8, 199}, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<float>> aLines;
        for (int i : c.last)
            aLines.push_back(ValidTo(i));
        const T_SignalResult r = TrendStateOf(Output(aLines).get());
        // Too few lines still count as output: the three-line case has this flag set and
        // m_bHasValue clear, while a null output clears this flag.
        EXPECT_TRUE(r.m_bHasOutput);
        EXPECT_EQ(r.m_bHasValue, c.value);
        if (c.value) {
            EXPECT_EQ(r.m_iValue, c.state);
        }
    }
    EXPECT_FALSE(TrendStateOf(nullptr).m_bHasOutput);
    // Values at or below 0.0000001 are not valid points.
    std::vector<float> aTiny(200, 0.00000005f);
    EXPECT_EQ(LastValidIndex(aTiny.data(), 200), 0);
    EXPECT_EQ(TrendStateOf(Output({ValidTo(5), aTiny, ValidTo(3), ValidTo(4)}).get()).m_iValue, 0);
}

TEST(IndexSignalRules, PositionLevelsByValue)
{
    // The bounds belong to the lower level: 30 is still level 1 and 50 still level 2. Very small
    // values do not go to level 1: 0.05 and 0.1 give level 3, and 0.11 is the first here to give
    // 1.
    const struct {
        float value;
        int level;
    } cases[] = {{30.f, 1}, {25.f, 1}, {0.11f, 1}, {30.5f, 2}, {50.f, 2}, {42.5f, 2},
                 {50.01f, 3}, {120.f, 3}, {80.f, 3}, {0.05f, 3}, {0.1f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(PositionLevelOfValue(c.value), c.level) << c.value;
}

TEST(IndexSignalRules, PositionLevelFromTheLastLineNamedPosition)
{
    const float X = FLT_MAX;
    // The last valid point of a line counts, not its last point: 10, 42.5, X gives 42.5, which
    // lies between 30 and 50 and so is level 2. Where value is false the level is a filler and is
    // not compared.
    const struct {
        const char* name;
        std::vector<std::vector<float>> lines;
        std::vector<const char*> names;
        bool value;
        int level;
    } cases[] = {
        {"latest valid value 42.5", {{10, 42.5f, X}}, {"仓位"}, true, 2},
        {"all invalid: no level (the picture stays)", {{X, X, X}}, {"仓位"}, false, 0},
        {"no line named 仓位", {{25, 25}}, {"OTHER"}, false, 0},
        {"the last named line decides", {{25}, {80}}, {"仓位", "仓位"}, true, 3},
        {"a named line without a valid value does not override", {{25}, {X}}, {"仓位", "仓位"}, true, 1},
        {"other lines beside it", {{99}, {0.05f}}, {"X", "仓位"}, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const T_SignalResult r = PositionLevelOf(Output(c.lines, c.names).get(), 256);
        EXPECT_TRUE(r.m_bHasOutput);
        EXPECT_EQ(r.m_bHasValue, c.value);
        if (c.value) {
            EXPECT_EQ(r.m_iValue, c.level);
        }
    }
    // Only the first lines asked for are looked at.
    EXPECT_FALSE(PositionLevelOf(Output({{1}, {25}}, {"A", "仓位"}).get(), 1).m_bHasValue);
}

using IndexSignalData = SignalsTest;

TEST_F(IndexSignalData, MoneyZeroRuleAndMerchandiseMatch)
{
    CMerch* pMerch = Find(1, L"600000");
    // Must be fatal, because the reference below is bound through this pointer.
    ASSERT_NE(pMerch, nullptr);
    CMerch& Merch = *pMerch;
    // The amounts come first, then their percentages. Amounts are compared with a small tolerance
    // on both sides of zero, so 0.00000001 and its negative count as 0. One amount of 0 alone
    // changes nothing: 1200, 0, 100, 0 comes back as it went in.
    const struct {
        float in[4];
        float out[4];
    } cases[] = {
        {{0, 0, 40, 60}, {0, 0, 0, 0}},  // both amounts 0: the percentages go too
        {{0.00000001f, -0.00000001f, 40, 60}, {0, 0, 0, 0}},
        {{1200, 800, 60, 40}, {1200, 800, 60, 40}},
        {{1200, 0, 100, 0}, {1200, 0, 100, 0}},
    };
    for (const auto& c : cases) {
        float out[4];
        DKMoneyFigures(MoneyReply(&Merch, c.in[0], c.in[1], c.in[2], c.in[3]), out);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(out[i], c.out[i]) << i;
    }
    CMmiRespDKMoney r = MoneyReply(&Merch, 1, 1, 50, 50);
    EXPECT_TRUE(IsDKMoneyOf(r, &Merch));
    r.m_iMarketId = 0;
    EXPECT_FALSE(IsDKMoneyOf(r, &Merch));
    // The market is put back first, so the next mismatch comes from the code alone.
    r.m_iMarketId = 1;
    r.m_StrMerchCode = L"600004";
    EXPECT_FALSE(IsDKMoneyOf(r, &Merch));
    EXPECT_FALSE(IsDKMoneyOf(r, nullptr));
}

TEST(IndexSignalRules, PanelPictureRectangle)
{
    CRect rc;
    // 300 by 200: the square (52, 5, 248, 200); a 120 by 90 picture centred 10 pixels high.
    ASSERT_TRUE(CalcPanelImageRect(CRect(0, 0, 300, 200), 120, 90, rc));
    // The square is 196 wide, so (196 - 120) / 2 = 38 is free at either side and the picture runs
    // from 90 to 210. Its vertical middle is 97, a little above the square's own at about 102.
    EXPECT_EQ(rc, CRect(90, 52, 210, 142));
    // Tall: the square moves down; a picture larger than it is cut to it.
    ASSERT_TRUE(CalcPanelImageRect(CRect(0, 0, 100, 305), 150, 150, rc));
    EXPECT_EQ(rc, CRect(0, 100, 100, 200));
    // Without a sizing picture the rectangle stays.
    rc.SetRect(1, 2, 3, 4);
    // A false return must leave rc alone, so a caller can keep the rectangle it had.
    EXPECT_FALSE(CalcPanelImageRect(CRect(0, 0, 300, 200), 0, 0, rc));
    EXPECT_EQ(rc, CRect(1, 2, 3, 4));
}

TEST(IndexSignalRules, TheSixPicturesLoad)
{
    for (E_TrendState e : {ETSBull, ETSBear, ETSConsolidation, ETSConsolidation2}) {
        std::unique_ptr<Gdiplus::Image> p(LoadTrendImage(e));
        ASSERT_NE(p, nullptr) << int(e);
        EXPECT_EQ(p->GetWidth(), 120u);
        EXPECT_EQ(p->GetHeight(), 90u);
    }
    for (E_PositionLevel e : {EPLThree, EPLFive, EPLEight}) {
        std::unique_ptr<Gdiplus::Image> p(LoadPositionImage(e));
        ASSERT_NE(p, nullptr) << int(e);
        EXPECT_EQ(p->GetWidth(), 90u);
    }
}

// ---- the shipped formulas -----------------------------------------------------------------------

TEST(IndexSignalRules, ShippedFormulasGiveTheLinesTheViewsRead)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    const struct {
        const char* name;
        float step;
        int state;
    } trends[] = {{"rising", 0.05f, ETSBull}, {"falling", -0.05f, ETSBear}};
    for (const auto& t : trends) {
        SCOPED_TRACE(t.name);
        const CKLineArray aBars = MakeBars(300, 30.f, t.step);
        // The caller owns the returned output, hence the unique_ptr. The bars go in as a bare
        // pointer with their number, so the 300 here must match the one given to MakeBars.
        std::unique_ptr<T_IndexOutArray> pOut(formula_index(pLib->GetFomular(kTrendCaption), aBars.GetData(), 300));
        ASSERT_NE(pOut, nullptr);
        ASSERT_EQ(pOut->iIndexNum, 4);
        // Each bar is in one state once the averages exist.
        for (int i = 80; i < 300; ++i) {
            // Counts the lines with a value at bar i. Just one may have it, which keeps
            // TrendStateOf free of ties: at bar 299 one line is valid and its index is the state.
            int n = 0;
            for (int k = 0; k < 4; ++k)
                n += IsIndexValueValid(pOut->index[k].pPoint[i]) ? 1 : 0;
            EXPECT_EQ(n, 1) << i;
        }
        EXPECT_EQ(TrendStateOf(pOut.get()).m_iValue, t.state);
    }
    {
        // A market going nowhere is consolidating.
        const CKLineArray aBars = MakeBars(300, 30.f, 0);
        std::unique_ptr<T_IndexOutArray> pOut(formula_index(pLib->GetFomular(kTrendCaption), aBars.GetData(), 300));
        ASSERT_NE(pOut, nullptr);
        // A lower bound, because either consolidation state will do.
        EXPECT_GE(TrendStateOf(pOut.get()).m_iValue, int(ETSConsolidation));
    }
    {
        const CKLineArray aBars = MakeBars(300, 30.f, 0.05f);
        std::unique_ptr<T_IndexOutArray> pOut(formula_index(pLib->GetFomular(kPositionFormula), aBars.GetData(), 300));
        ASSERT_NE(pOut, nullptr);
        ASSERT_EQ(pOut->iIndexNum, 1);
        EXPECT_STREQ(pOut->index[0].StrName, "仓位");
        const float f = pOut->index[0].pPoint[299];
        EXPECT_GE(f, 10.f);
        EXPECT_LE(f, 90.f);
        // Together with the range above, this level needs a value over 50 and up to 90; the very
        // small values that also give it are ruled out by the lower bound of 10.
        EXPECT_EQ(PositionLevelOf(pOut.get(), 256).m_iValue, int(EPLEight)) << "a steady rise: eight tenths";
    }
    {
        // The main-force cost view reads four lines by these names.
        const CKLineArray aBars = MakeBars(300, 30.f, 0.01f);
        std::unique_ptr<T_IndexOutArray> pOut(formula_index(pLib->GetFomular(L"个股机构成本"), aBars.GetData(), 300));
        ASSERT_NE(pOut, nullptr);
        ASSERT_EQ(pOut->iIndexNum, 4);
        const char* names[] = {"超短期", "短期", "中期", "长期"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_STREQ(pOut->index[k].StrName, names[k]);
            const float f = pOut->index[k].pPoint[299];
            // A line above the low of bar 200 lags the last price by less than the rise of the
            // final 99 bars; the 0.2 is slack above the last high.
            EXPECT_TRUE(f > aBars[200].m_fPriceLow && f < aBars[299].m_fPriceHigh + 0.2f) << names[k] << " " << f;
        }
        // Longer periods lag further behind a rising price.
        EXPECT_GT(pOut->index[0].pPoint[299], pOut->index[3].pPoint[299]);
    }
}

// ---- the views' computations through their formula owner -----------------------------------------

namespace {

using TrendOwner = FormulaView<CIoViewTrendAnalysis>;

}  // namespace

TEST(IndexSignalRules, MissingFormulaOrTooFewBarsGiveNoResult)
{
    TrendOwner owner;
    const CKLineArray aBars = MakeBars(200, 10.f, 0.1f);
    // With the formula in place the same bars give a value, so the lack of output after the
    // removal comes from the removal.
    EXPECT_TRUE(CalcTrendState(nullptr, aBars, &owner).m_bHasValue);
    owner.formulas.Remove(kTrendCaption);
    EXPECT_FALSE(CalcTrendState(nullptr, aBars, &owner).m_bHasOutput);
    EXPECT_FALSE(CalcTrendState(nullptr, aBars, nullptr).m_bHasOutput);
    owner.formulas.Remove(kPositionFormula);
    EXPECT_FALSE(CalcPositionLevel(nullptr, aBars, &owner).m_bHasOutput);
    EXPECT_FALSE(CalcTrendState(nullptr, CKLineArray(), &owner).m_bHasOutput);
    // A formula of the tests': lines valid up to 120, 180, 180 and 40.
    TrendOwner own;
    own.formulas.Set(kTrendCaption, L"A:IF(BARSCOUNT(C)<=121,1,DRAWNULL);B:IF(BARSCOUNT(C)<=181,1,DRAWNULL);"
                                    L"C1:IF(BARSCOUNT(C)<=181,1,DRAWNULL);D:IF(BARSCOUNT(C)<=41,1,DRAWNULL);");
    const T_SignalResult r = CalcTrendState(nullptr, aBars, &own);
    ASSERT_TRUE(r.m_bHasValue);
    EXPECT_EQ(r.m_iValue, 1);
    // This formula runs but yields no value, which gives output without a level; a removed formula
    // gives no output at all.
    own.formulas.Set(kPositionFormula, L"仓位:DRAWNULL;");
    const T_SignalResult p = CalcPositionLevel(nullptr, aBars, &own);
    EXPECT_TRUE(p.m_bHasOutput);
    EXPECT_FALSE(p.m_bHasValue);
}

// ---- the layout element ------------------------------------------------------------------------------

TEST(IndexSignalRules, LayoutElementOfTheSignalViews)
{
    CIoViewTrendAnalysis view;
    // Written raw, these characters would break the XML. The parse below succeeds and TABNAME is
    // absent, so the name is not written in any form.
    view.m_StrTabName = L"a\"&<b";
    const CString StrDefault = SignalViewDefaultXml(L"IoViewTrendAnalysis");
    TiXmlDocument Doc;
    Doc.Parse(CW2A(StrDefault, CP_UTF8), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << CW2A(StrDefault, CP_UTF8);
    const TiXmlElement* pRoot = Doc.RootElement();
    EXPECT_STREQ(pRoot->Value(), "IoView");
    EXPECT_STREQ(pRoot->Attribute("IoViewType"), "IoViewTrendAnalysis");
    EXPECT_STREQ(pRoot->Attribute("MerchCode"), "");
    EXPECT_STREQ(pRoot->Attribute("MakretId"), "-1");
    // The element names no tab: the view manager gives the tab its table name.
    const CString StrXml = view.ToXml();
    TiXmlDocument Doc2;
    Doc2.Parse(CW2A(StrXml, CP_UTF8), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc2.Error()) << CW2A(StrXml, CP_UTF8);
    EXPECT_EQ(Doc2.RootElement()->Attribute("TABNAME"), nullptr);
    EXPECT_STREQ(Doc2.RootElement()->Attribute("IoViewType"), "IoViewTrendAnalysis");
}
