// The condition screener's scheme file: what a write reads back (hostile names, times past
// 2038, parameters), what a read refuses and counts, a damaged user file kept aside, and a
// failed write that leaves the old file whole.
#include "afx.h"
#include "app/session_support.h"
#include "dialog/screening/SelStockScheme.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "damagedfile.h"
#include "winfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string SchemeFileText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteSchemeFileText(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A copy of a library formula with its parameter values set.
std::unique_ptr<CFormularContent> SchemeFormula(const wchar_t* name, std::initializer_list<float> values)
{
    CFormularContent* known = CFormulaLib::instance()->GetFomular(name);
    if (!known)
        return nullptr;
    std::unique_ptr<CFormularContent> copy(known->Clone());
    int i = 0;
    for (float v : values)
        copy->defaultValTemp[i++] = v;
    return copy;
}

std::string SchemeHead() { return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.1.0\" app=\"plexar\" data=\"selstock\">\n"; }

struct SelStockSchemeFile : ::testing::Test {
    fs::path home;
    void SetUp() override
    {
        home = apptest::UseTestHome("selstock");
        ASSERT_NE(CFormulaLib::instance()->GetFomular(L"MACD金叉"), nullptr);
    }
    void TearDown() override { fs::remove_all(home); }
};

} // namespace

TEST_F(SelStockSchemeFile, UserSchemesReadBackWholeAndSystemSchemesAreNotWritten)
{
    CSelStockSchemeMap schemes;
    const CString hostile = L"<方案 \"A&B\" 'x'>";
    T_SelStockScheme& s = schemes[hostile];
    s.m_StrFormulaName = L"MACD金叉";
    s.m_iPeriodIndex = 6;
    s.m_iAdvanced = 1;
    s.m_iAllFormulas = 1;
    s.m_iUseDateRange = 1;
    s.m_iStartTime = 4102444800LL;  // 2100-01-01: past what 32 bits hold
    s.m_iEndTime = 4102531199LL;
    s.m_iRecentBars = 0;
    s.m_DestBlock.m_StrName = L"我的\"板块\"&<>";
    s.m_StrRangeName = L"沪深A股";
    ASSERT_TRUE(s.m_Formulas.Insert(SchemeFormula(L"MACD金叉", {10, 30, 0})));
    ASSERT_TRUE(s.m_Formulas.Insert(SchemeFormula(L"均线多头", {})));
    T_SelStockScheme& sys = schemes[L"系统方案"];
    sys.m_iSystem = 1;

    const fs::path file = home / "u.xml";
    ASSERT_TRUE(selstock::WriteFile(CString(file.c_str()), schemes, hostile));
    const std::string text = SchemeFileText(file);
    EXPECT_NE(text.find("data=\"selstock\""), std::string::npos);
    EXPECT_EQ(text.find("系统方案"), std::string::npos) << "system schemes stay in the public file";
    EXPECT_NE(text.find("prjsel=\"1\""), std::string::npos);

    CSelStockSchemeMap back;
    const T_SelStockReadResult r = selstock::ReadFile(CString(file.c_str()), 0, nullptr, back);
    EXPECT_TRUE(r.m_bRead);
    EXPECT_EQ(r.m_iRefused, 0);
    ASSERT_EQ(back.size(), 1u);
    const auto& [name, b] = *back.begin();
    EXPECT_EQ(name, hostile);
    EXPECT_EQ(b.m_StrFormulaName, s.m_StrFormulaName);
    EXPECT_EQ(b.m_iPeriodIndex, 6);
    EXPECT_EQ(b.m_iAdvanced, 1);
    EXPECT_EQ(b.m_iAllFormulas, 1);
    EXPECT_EQ(b.m_iUseDateRange, 1);
    EXPECT_EQ(b.m_iStartTime, 4102444800LL);
    EXPECT_EQ(b.m_iEndTime, 4102531199LL);
    EXPECT_EQ(b.m_iRecentBars, 0);
    EXPECT_EQ(b.m_DestBlock.m_StrName, s.m_DestBlock.m_StrName);
    EXPECT_EQ(b.m_StrRangeName, s.m_StrRangeName);
    EXPECT_EQ(b.m_iSystem, 0);
    ASSERT_EQ(b.m_Formulas.Count(), 2);
    const CFormularContent* macd = b.m_Formulas.Find(L"macd金叉");
    ASSERT_NE(macd, nullptr) << "found without regard to case";
    EXPECT_FLOAT_EQ(macd->defaultValTemp[0], 10);
    EXPECT_FLOAT_EQ(macd->defaultValTemp[1], 30);
    EXPECT_FLOAT_EQ(macd->defaultValTemp[2], 0) << "a value of 0 is kept as 0";
}

TEST_F(SelStockSchemeFile, ElementsWithAMissingOrInvalidAttributeAreRefusedAndCounted)
{
    const std::string good = "<project prjname=\"好\"><flags selCyc=\"2\" signalnums=\"3\"/></project>\n";
    const struct {
        const char* what;
        std::string body;
        int schemes;
        int refused;
    } cases[] = {
        {"a scheme without a name", "<project><flags selCyc=\"2\"/></project>\n", 0, 1},
        {"an empty name", "<project prjname=\"\"/>\n", 0, 1},
        {"a period not written whole", "<project prjname=\"a\"><flags selCyc=\"1.5\"/></project>\n", 0, 1},
        {"a period outside the table", "<project prjname=\"a\"><flags selCyc=\"10\"/></project>\n", 0, 1},
        {"a time with trailing letters", "<project prjname=\"a\"><flags begintime=\"12a\"/></project>\n", 0, 1},
        {"bars past int", "<project prjname=\"a\"><flags signalnums=\"99999999999\"/></project>\n", 0, 1},
        {"a formula without a name",
         "<project prjname=\"a\"><selstockcondition><formulars/></selstockcondition></project>\n", 1, 1},
        {"a formula the library does not know",
         "<project prjname=\"a\"><selstockcondition><formulars name=\"无此公式\"/></selstockcondition></project>\n", 1, 1},
        {"a parameter without a value and one of \"1.5.2\"",
         "<project prjname=\"a\"><selstockcondition><formulars name=\"MACD金叉\"><Params name=\"short\"/>"
         "<Params name=\"long\" value=\"1.5.2\"/><Params name=\"mid\" value=\"7\"/></formulars></selstockcondition></project>\n",
         1, 2},
        {"any child that names itself is a scheme", "<older prjname=\"x\"/>\n", 1, 0},
        {"a child naming nothing is none", "<merchinfo/>\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSelStockSchemeMap schemes;
        const T_SelStockReadResult r = selstock::ReadText(SchemeHead() + good + c.body + "</XMLDATA>", 1, nullptr, schemes);
        EXPECT_TRUE(r.m_bRead);
        EXPECT_EQ(r.m_iSchemes, 1 + c.schemes);
        EXPECT_EQ(r.m_iRefused, c.refused);
        ASSERT_EQ(schemes.count(L"好"), 1u) << "a sound scheme beside a refused one is kept";
        EXPECT_EQ(schemes[L"好"].m_iPeriodIndex, 2);
        EXPECT_EQ(schemes[L"好"].m_iRecentBars, 3);
        EXPECT_EQ(schemes[L"好"].m_iStartTime, -1) << "a missing attribute keeps its default";
        EXPECT_EQ(schemes[L"好"].m_iSystem, 1);
    }
}

TEST_F(SelStockSchemeFile, ParametersAreMatchedByNameAndOnesNotListedGetZero)
{
    CSelStockSchemeMap schemes;
    selstock::ReadText(SchemeHead() +
                           "<project prjname=\"p\"><selstockcondition><formulars name=\"MACD金叉\">"
                           "<Params name=\"mid\" value=\"5.500000\"/><Params name=\"short\" value=\"8\"/>"
                           "</formulars></selstockcondition></project></XMLDATA>",
                       0, nullptr, schemes);
    ASSERT_EQ(schemes.count(L"p"), 1u);
    const CFormularContent* f = schemes[L"p"].m_Formulas.Find(L"MACD金叉");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->numPara, 3);
    EXPECT_FLOAT_EQ(f->defaultValTemp[0], 8);    // short
    EXPECT_FLOAT_EQ(f->defaultValTemp[1], 0);    // long: not listed
    EXPECT_FLOAT_EQ(f->defaultValTemp[2], 5.5f); // mid
    EXPECT_FLOAT_EQ(CFormulaLib::instance()->GetFomular(L"MACD金叉")->defaultValTemp[0], 12) << "the library's formula is untouched";
}

TEST_F(SelStockSchemeFile, AUserSchemeReplacesASystemOneOfTheSameName)
{
    const fs::path pub = home / "pub.xml", user = home / "user.xml";
    WriteSchemeFileText(pub, SchemeHead() + "<project prjname=\"同名\"><flags selCyc=\"3\"/></project><project prjname=\"只在系统\"/><project prjname=\"均線選股\"/></XMLDATA>");
    WriteSchemeFileText(user, SchemeHead() + "<project prjname=\"同名\"><flags selCyc=\"4\"/></project>"
                                             "<project prjname=\"均线选股\"><flags selCyc=\"5\"/></project></XMLDATA>");
    CSelStockSchemeMap schemes;
    selstock::ReadFile(CString(pub.c_str()), 1, nullptr, schemes);
    selstock::ReadFile(CString(user.c_str()), 0, nullptr, schemes);
    ASSERT_EQ(schemes.size(), 3u) << "a name in traditional characters is the same scheme";
    // Names are kept in traditional characters.
    EXPECT_EQ(selstock::SchemeName(L"均线选股"), CString(L"均線選股"));
    EXPECT_EQ(schemes[L"均線選股"].m_iPeriodIndex, 5);
    EXPECT_EQ(schemes[L"均線選股"].m_iSystem, 0);
    EXPECT_EQ(schemes[L"同名"].m_iPeriodIndex, 4);
    EXPECT_EQ(schemes[L"同名"].m_iSystem, 0);
    // Names are kept in one script, so both spellings of a name are one scheme.
    const CString only = L"只在系統";
    ASSERT_EQ(schemes.count(only), 1u);
    EXPECT_EQ(schemes[only].m_iSystem, 1);
}

TEST_F(SelStockSchemeFile, ADamagedUserFileIsSetAsideBeforeANewOneIsWritten)
{
    const fs::path user = home / "users" / "u" / "selectstock" / "selstock.xml";
    const std::string damaged = SchemeHead() + "<project prjname=\"半截\"><flags";
    WriteSchemeFileText(user, damaged);
    (void)platform::sys::TakeDamagedFileNotices();
    CSelStockSchemeMap schemes;
    const T_SelStockReadResult r = selstock::ReadFile(CString(user.c_str()), 0, nullptr, schemes);
    EXPECT_TRUE(r.m_bDamaged);
    EXPECT_TRUE(schemes.empty());
    const auto notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u) << "the user is told once";
    ASSERT_FALSE(notices[0].copy.empty());
    EXPECT_EQ(SchemeFileText(fs::path(notices[0].copy)), damaged);

    schemes[L"新"].m_iRecentBars = 7;
    ASSERT_TRUE(selstock::WriteFile(CString(user.c_str()), schemes, CString()));
    EXPECT_EQ(SchemeFileText(fs::path(notices[0].copy)), damaged) << "the copy is never overwritten";
    CSelStockSchemeMap back;
    EXPECT_FALSE(selstock::ReadFile(CString(user.c_str()), 0, nullptr, back).m_bDamaged);
    EXPECT_EQ(back[L"新"].m_iRecentBars, 7);
}

TEST_F(SelStockSchemeFile, AFailedWriteLeavesTheOldFileWhole)
{
    const fs::path user = home / "keep.xml";
    CSelStockSchemeMap schemes;
    schemes[L"旧"].m_iRecentBars = 2;
    ASSERT_TRUE(selstock::WriteFile(CString(user.c_str()), schemes, CString()));
    const std::string before = SchemeFileText(user);
    schemes[L"新"].m_iRecentBars = 9;
    platform::sys::SetAtomicWriteFault(10);
    const bool written = selstock::WriteFile(CString(user.c_str()), schemes, CString());
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_FALSE(written);
    EXPECT_EQ(SchemeFileText(user), before);
}

TEST(SelStockNumbers, OnlyWholeDecimalNumbersParse)
{
    const struct {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {"12", true, 12}, {"-1", true, -1}, {"4102444800", true, 4102444800LL}, {"", false, 0},
        {"1.5", false, 0}, {"12a", false, 0}, {"0x10", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(selstock::ParseWholeNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}
