// Text conversion round trips and the small text tests.
#include "commonlib/CodeConvert.h"
#include "commonlib_test_support.h"

using namespace cltest;

TEST(CommonlibText, GbkAndUtf8RoundTripsOfChineseText)
{
    // The samples mix Chinese with digits, a blank, full-width brackets and a hyphen, and the
    // empty text has to survive every conversion too.
    const std::wstring texts[] = {L"浦发银行", L"上证指数 000001", L"中国平安（A股）", L"长江电力-W", L""};
    for (const std::wstring& t : texts) {
        std::string gbk = UnicodeToGbk32(t);
        EXPECT_EQ(Gbk32ToUnicode(gbk), t);
        std::string utf8 = UnicodeToUtf8(t);
        EXPECT_EQ(Utf8ToUnicode(utf8), t);
        // The direct conversions between the two byte forms must agree with the way through wide
        // text.
        EXPECT_EQ(Gbk32ToUtf8(gbk), utf8);
        EXPECT_EQ(Utf8ToGbk32(utf8), gbk);
        EXPECT_EQ(MultiChar2Unicode(CP_GBK, gbk), t);
        EXPECT_EQ(Unicode2MultiChar(CP_UTF8, t.c_str()), utf8);
        EXPECT_EQ(_A2W(utf8), t);  // the process code page is UTF-8
        EXPECT_EQ(_W2A(t), utf8);
    }
    // Known bytes: 银 is D2 F8 in GBK, E9 93 B6 in UTF-8.
    EXPECT_EQ(UnicodeToGbk32(L"银"), std::string("\xD2\xF8"));
    EXPECT_EQ(UnicodeToUtf8(L"银"), std::string("\xE9\x93\xB6"));
    // The first two of three bytes give one replacement character, not an empty text or an error.
    EXPECT_EQ(Utf8ToUnicode(std::string("\xE9\x93")), std::wstring(L"\xFFFD"));  // cut character
}

TEST(CommonlibText, BufferFormsNeverCutACharacterInTwo)
{
    char buf[8];
    // "银行银行" is 12 bytes in UTF-8: 7 bytes of room hold two characters.
    int n = Unicode2MultiChar(CP_UTF8, L"银行银行", buf, sizeof buf);
    // The returned length leaves out the terminator. Of 8 bytes one is kept for it, and two
    // characters of 3 bytes fit into the other 7.
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(buf), UnicodeToUtf8(L"银行"));
    n = Unicode2MultiChar(CP_GBK, L"银行银行", buf, 6);  // 5 bytes of room: two characters
    EXPECT_EQ(n, 4);
    wchar_t wbuf[3];
    // The size of the wide buffer is counted in characters, terminator included, so 3 leaves room
    // for two.
    EXPECT_EQ(MultiChar2Unicode(CP_UTF8, UnicodeToUtf8(L"浦发银行").c_str(), wbuf, 3), 2);
    EXPECT_EQ(std::wstring(wbuf), L"浦发");
}

TEST(CommonlibText, AllNumbersTests)
{
    // Only ASCII digits count, and a sign, a blank or an empty text fails. The test with the dot
    // accepts any number of dots, even "." alone, so passing it does not make a text a number.
    struct Case {
        const wchar_t* text;
        bool digits, digitsAndDot;
    } cases[] = {
        {L"600000", true, true}, {L"", false, false},     {L"12.5", false, true}, {L"1.2.3", false, true},
        {L".", false, true},     {L"-1", false, false},   {L"1e5", false, false}, {L" 12", false, false},
        {L"１２", false, false}, {L"0", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAllNumbers(c.text), c.digits) << U(c.text);
        EXPECT_EQ(IsAllNumbersAndDot(c.text), c.digitsAndDot) << U(c.text);
        EXPECT_EQ(IsCombineByNum(U(c.text).c_str()), c.digits) << U(c.text);
    }
}

TEST(CommonlibText, SplitStringKeepsEmptyFields)
{
    CStringArray parts;
    // The comma at the end opens a fourth, empty field.
    EXPECT_EQ(SplitString(L"100,,80,", L",", parts), 4);
    EXPECT_EQ(parts[0], CString(L"100"));
    EXPECT_TRUE(parts[1].IsEmpty());
    EXPECT_TRUE(parts[3].IsEmpty());
    // An empty text has no fields, not one empty field.
    EXPECT_EQ(SplitString(L"", L",", parts), 0);
    EXPECT_EQ(SplitString(std::wstring(L"a\tb"), std::wstring(L"\t")).size(), 2u);
    // The separator is matched as a whole; taken as a set of characters, "<>" would leave empty
    // fields between the letters.
    EXPECT_EQ(SplitString(std::string("a<>b<>c"), std::string("<>")), (std::vector<std::string>{"a", "b", "c"}));
}
