// Pinyin initials of stock names and the keyboard spirit's matching.
#include "commonlib/HotKey.h"
#include "commonlib/Pelling.h"
#include "commonlib_test_support.h"

using namespace cltest;

TEST(CommonlibPinyin, InitialsOfStockNames)
{
    // Many rows hold a character whose initial depends on the word: 重 is Z in 三一重工 but C in 重庆,
    // and 行 is H in 银行. Marks such as "*" are dropped, a suffix after a hyphen ("-W", "-SW") is
    // left out, and full-width letters come back as plain ones.
    struct Case {
        const wchar_t* name;
        const char* initials;
    } cases[] = {
        {L"浦发银行", "PFYH"},   {L"招商银行", "ZSYH"},   {L"长江电力", "CJDL"},   {L"长城汽车", "CCQC"},
        {L"重庆啤酒", "CQPJ"},   {L"厦门国贸", "XMGM"},   {L"朝阳科技", "CYKJ"},   {L"乐视网", "LSW"},
        {L"三一重工", "SYZG"},   {L"上证指数", "SZZS"},   {L"上证180", "SZ180"},   {L"A股指数", "AGZS"},
        {L"中国平安", "ZGPA"},   {L"贵州茅台", "GZMT"},   {L"五粮液", "WLY"},     {L"格力电器", "GLDQ"},
        {L"西藏药业", "XZYY"},   {L"*ST康美", "STKM"},    {L"小米集团-W", "XMJT"}, {L"京东集团-SW", "JDJT"},
        {L"ＴＣＬ科技", "TCLKJ"}, {L"中证1000", "ZZ1000"}, {L"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U(CPelling::ins()->ConvertHZToPY(c.name)), c.initials) << U(c.name);
    EXPECT_EQ(U(CPelling::ins()->ConvertHZToPYExtra(L"工商银行")), "GSYH");
    EXPECT_EQ(U(ConvertHZToPY(L"建设银行")), "JSYH");
}

TEST(CommonlibPinyin, EveryNameOfTheSimulatedMarket)
{
    std::string csv = ReadAll(COMMONLIB_TEST_UNIVERSE);
    // Stops at an unreadable or empty list, which would otherwise give a loop without a single
    // check.
    ASSERT_FALSE(csv.empty());
    int checked = 0;
    size_t at = 0;
    while (at < csv.size()) {
        size_t end = csv.find('\n', at);
        // The last line may lack its line feed: find then gives npos, the rest is taken, and the
        // position moves to the end so that the loop stops.
        std::string line = csv.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? csv.size() : end + 1;
        // Blank lines, remarks and the heading line hold no name to check.
        if (line.empty() || line[0] == '#' || line.rfind("market,", 0) == 0)
            continue;
        std::vector<std::string> f;
        size_t s = 0;
        // Cuts off at most four fields, since later columns are not needed. The start s has to
        // move past the comma before the loop's own step searches from it again.
        for (size_t c = line.find(','); f.size() < 4; c = line.find(',', s)) {
            f.push_back(line.substr(s, c == std::string::npos ? std::string::npos : c - s));
            if (c == std::string::npos)
                break;
            s = c + 1;
        }
        // Fields 2 and 3 are indexed next, so a short line must end the test here.
        ASSERT_GE(f.size(), 4u) << line;
        EXPECT_EQ(U(CPelling::ins()->ConvertHZToPY(CString(W(f[2]).c_str()))), f[3]) << f[2];
        ++checked;
    }
    // Fails when the file was read but nearly every line was skipped.
    EXPECT_GT(checked, 100);
}

TEST(CommonlibPinyin, EveryReadingOfPolyphonicNames)
{
    std::vector<CString> list = CPelling::ins()->ConvertHZToPYList(L"重工");
    // The first reading is the usual one and the others follow; the size is checked before the
    // list is indexed.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(U(list[0]), "ZG");
    EXPECT_EQ(U(list[1]), "CG");
    list = CPelling::ins()->ConvertHZToPYList(L"银行");  // a known word: one reading
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(U(list[0]), "YH");
    // One character gives all its possible initials in one string, a letter for each, while
    // punctuation gives none.
    EXPECT_EQ(CPelling::ins()->InitialsOf(L'行'), L"XH");
    EXPECT_EQ(CPelling::ins()->InitialsOf(L'a'), L"A");
    EXPECT_TRUE(CPelling::ins()->InitialsOf(L'，').empty());
    // Many polyphonic characters: the list stays bounded.
    EXPECT_LE(CPelling::ins()->ConvertHZToPYList(L"行行行行行行行行").size(), 16u);
}

TEST(CommonlibHotKey, MatchesCodesInitialsAndNames)
{
    // This key gets its spellings as a list, set on the next line; the function key further down
    // is given none.
    CHotKey merch(EHKTMerch, L"600000", L"浦发银行", L"600000", 1);
    merch.m_aSpells = CPelling::ins()->ConvertHZToPYList(merch.m_StrName);
    // Filled by each match: whether the whole text was hit (1) or just a part (0), where the hit
    // starts, and which text it was found in.
    unsigned int exact = 0;
    int pos = -1;
    E_MatchSuccType type = EMSTNone;

    ASSERT_TRUE(merch.IsMatchEx(L"600", exact, pos, type));
    EXPECT_EQ(type, EMSTCode);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(exact, 0u);
    ASSERT_TRUE(merch.IsMatchEx(L" 600000 ", exact, pos, type));
    EXPECT_EQ(exact, 1u);
    ASSERT_TRUE(merch.IsMatchEx(L"pfyh", exact, pos, type));  // case does not matter
    EXPECT_EQ(type, EMSTSpell);
    EXPECT_EQ(exact, 1u);
    // "YH" starts at index 2 of "PFYH", so it is a hit inside the spelling and is told apart from
    // one at its start.
    ASSERT_TRUE(merch.IsMatchEx(L"YH", exact, pos, type));
    EXPECT_EQ(type, EMSTSpellIn);
    EXPECT_EQ(pos, 2);
    ASSERT_TRUE(merch.IsMatchEx(L"银行", exact, pos, type));
    EXPECT_EQ(type, EMSTNameIn);
    ASSERT_TRUE(merch.IsMatchEx(L"０００", exact, pos, type));  // full-width digits typed through an IME
    EXPECT_FALSE(merch.IsMatchEx(L"PFX", exact, pos, type));
    // Empty input matches nothing, not everything.
    EXPECT_FALSE(merch.IsMatchEx(L"", exact, pos, type));

    // What matches a longer input matches its one- and two-character prefixes.
    for (const wchar_t* input : {L"6000", L"PFY", L"浦发银"}) {
        CString in(input);
        ASSERT_TRUE(merch.IsMatch(in));
        EXPECT_TRUE(merch.IsMatch(in.Left(1)));
        EXPECT_TRUE(merch.IsMatch(in.Left(2)));
    }

    // A function key without given initials: they come from its name.
    CHotKey fn(EHKTShortCut, L"01", L"分笔成交明细");
    // With no parameter given, the key text serves as the parameter.
    EXPECT_EQ(U(fn.m_StrParam), "01");
    ASSERT_TRUE(fn.IsMatchEx(L"FBCJ", exact, pos, type));
    EXPECT_EQ(type, EMSTSpell);
}

TEST(CommonlibHotKey, ShowOrder)
{
    CHotKey a(EHKTMerch, L"600000", L"浦发银行"), b(EHKTMerch, L"000001", L"平安银行");
    a.m_iShowId = 1;
    b.m_iShowId = 2;
    EXPECT_TRUE(CompShowId(a, b));
    EXPECT_FALSE(CompShowId(b, a));
    b.m_iShowId = 1;
    // With equal ids "000001" sorts before "600000".
    EXPECT_TRUE(CompShowId(b, a));  // then by key text
    // A key is never before itself, which sorting with this comparison requires.
    EXPECT_FALSE(CompShowId(a, a));
}
