// CString / CStringA, the MSVC printf engine and the CRT text functions.
#include "afxstr.h"
#include "tchar_compat.h"
#include "winerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <ostream>
#include <vector>

// Readable failure messages for CString values.
template <class Ch>
void PrintTo(const CStringT<Ch>& s, std::ostream* os)
{
    *os << '"' << platform::text::WideToUtf8(CString(s).GetString()) << '"';
}

namespace {

// Formats through CString and hands the text back as a std::wstring, so these checks do not rest
// on CString's own comparison operators. The return value is built before s is destroyed, which
// matters because GetString points into s.
template <class... A>
std::wstring F(const wchar_t* fmt, const A&... a)
{
    CString s;
    s.Format(fmt, a...);
    return s.GetString();
}

template <class... A>
std::string FA(const char* fmt, const A&... a)
{
    CStringA s;
    s.Format(fmt, a...);
    return s.GetString();
}

// ---- Format ----------------------------------------------------------------------

TEST(CStringFormat, StringConversionsFollowMsvcWidthRules)
{
    // In a wide format %s takes wide text and %S narrow text, read as UTF-8; in a narrow format
    // the two trade places. %hs and %ls name the width outright and ignore the kind of format.
    EXPECT_EQ(F(L"[%s]", L"宽字符"), L"[宽字符]");
    EXPECT_EQ(F(L"[%ls|%ws]", L"a", L"b"), L"[a|b]");
    EXPECT_EQ(F(L"[%S]", "UTF-8 \xE4\xB8\xAD"), L"[UTF-8 中]");
    EXPECT_EQ(F(L"[%hs]", "n"), L"[n]");
    EXPECT_EQ(F(L"[%-8s|]", L"ab"), L"[ab      |]");
    EXPECT_EQ(F(L"[%8s]", L"ab"), L"[      ab]");
    EXPECT_EQ(F(L"[%.2s]", L"abcdef"), L"[ab]");
    EXPECT_EQ(F(L"[%s]", (const wchar_t*)nullptr), L"[(null)]");
    EXPECT_EQ(F(L"[%S]", (const char*)nullptr), L"[(null)]");
    // Narrow formats: %s narrow, %S / %ls wide (written as UTF-8).
    EXPECT_EQ(FA("[%s|%S|%ls]", "n", L"中", L"w"), "[n|\xE4\xB8\xAD|w]");
}

// A precision caps what may be read, so the formatter must not look for a terminator first: raw[3]
// does not exist. In narrow output it counts bytes, and with a limit of 4 the first character's
// three bytes fit while the second would need six, so only three are written.
TEST(CStringFormat, PrecisionNeverReadsPastItInUnterminatedText)
{
    const char raw[3] = {'x', 'y', 'z'};  // no terminator
    EXPECT_EQ(F(L"%.3S", raw), L"xyz");
    const wchar_t wraw[2] = {L'p', L'q'};
    EXPECT_EQ(F(L"%.*s", 2, wraw), L"pq");
    // Narrow output never splits a UTF-8 sequence.
    EXPECT_EQ(FA("%.4S", L"中国"), "\xE4\xB8\xAD");
}

TEST(CStringFormat, Integers)
{
    EXPECT_EQ(F(L"%d|%i|%u", -42, 7, 3000000000u), L"-42|7|3000000000");
    EXPECT_EQ(F(L"%08X|%x|%#x|%#X|%o|%#o", 0xBEEFu, 255u, 255u, 255u, 8u, 8u), L"0000BEEF|ff|0xff|0XFF|10|010");
    EXPECT_EQ(F(L"%I64d|%lld|%I64u", -9000000000LL, 9000000000LL, 18446744073709551615ULL),
              L"-9000000000|9000000000|18446744073709551615");
    EXPECT_EQ(F(L"%I32d|%Iu|%zu", -5, size_t(12), size_t(13)), L"-5|12|13");
    // %ld is a 32-bit Windows LONG.
    LONG neg = -123456;
    EXPECT_EQ(F(L"%ld|%lu", neg, DWORD(4000000000u)), L"-123456|4000000000");
    // The length prefix cuts the value down before printing: 70000 - 65536 = 4464 in 16 bits and
    // 300 - 256 = 44 in 8.
    EXPECT_EQ(F(L"%hd|%hu|%hhd", 70000, 70000, 300), L"4464|4464|44");
    EXPECT_EQ(F(L"%+d|% d|%+d", 5, 5, -5), L"+5| 5|-5");
    // The sign counts towards the zero-padded width, so -42 fills five places as -0042. With %5.3d
    // the precision first makes 007 and blanks fill the rest, and a precision of 0 prints nothing
    // at all for the value 0.
    EXPECT_EQ(F(L"%-5d|%05d|%5.3d|%.0d", 42, -42, 7, 0), L"42   |-0042|  007|");
    // Each '*' takes an int from the arguments ahead of the value it applies to, so the pairs here
    // are width 4 for 1, width 3 for 2 and precision 3 for 5.
    EXPECT_EQ(F(L"%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 5), L"   1|2  |005");
    EXPECT_EQ(F(L"%*d|", -4, 1), L"1   |");  // negative '*' width means left-justify
    EXPECT_EQ(F(L"%d", INT_MIN), L"-2147483648");
}

TEST(CStringFormat, FloatingPoint)
{
    // 2.25 is exact in binary and lies midway between 2.2 and 2.3, so the tie goes to the even
    // digit and prints 2.2.
    EXPECT_EQ(F(L"%.2f|%5.1f|%-7.2f|%+.1f|%07.2f", 3.14159, 2.25, 1.5, 2.0, -1.5),
              L"3.14|  2.2|1.50   |+2.0|-001.50");
    EXPECT_EQ(F(L"%e|%E|%g|%G|%#.0f", 12345.678, 0.00012, 0.0001, 1e20, 3.0),
              L"1.234568e+04|1.200000E-04|0.0001|1E+20|3.");
    EXPECT_EQ(F(L"%f", 1.0f), L"1.000000");  // float promoted through varargs
    EXPECT_EQ(F(L"%*.*f", 8, 3, 2.5), L"   2.500");
    EXPECT_EQ(F(L"%.1Lf", 2.25L), L"2.2");
}

TEST(CStringFormat, CharactersPercentPointerAndOddities)
{
    EXPECT_EQ(F(L"%c%c|%C|%hc", L'中', L'x', 'n', 'm'), L"中x|n|m");
    EXPECT_EQ(FA("%c|%C|%lc", 'a', L'中', L'b'), "a|\xE4\xB8\xAD|b");
    EXPECT_EQ(F(L"100%% %d%%", 5), L"100% 5%");
    // A pointer prints as 16 upper-case hex digits without a 0x prefix. A field width then adds
    // blanks around them: 20 - 16 = 4 in the next check.
    EXPECT_EQ(F(L"%p", (void*)0x1234ABCD), L"000000001234ABCD");
    EXPECT_EQ(F(L"[%20p]", (void*)0xFF), L"[    00000000000000FF]");
    EXPECT_EQ(F(L"[%-18p]", (void*)nullptr), L"[0000000000000000  ]");
    // %n is consumed and never written through.
    int sentinel = 77;
    // The pointer still has to be taken from the argument list, or %d would be handed &sentinel in
    // place of 3.
    EXPECT_EQ(F(L"a%nb%d", &sentinel, 3), L"ab3");
    EXPECT_EQ(sentinel, 77);
    // Unknown conversions are copied as written; a trailing '%' too.
    EXPECT_EQ(F(L"%y|%5k|end%"), L"%y|%5k|end%");
}

TEST(CStringFormat, CStringArgumentsAndSelfReference)
{
    CString name = L"平安";
    CStringA narrow = "abc";
    CString s;
    s.Format(L"%s-%S-%d", name, narrow, 1);
    EXPECT_EQ(s, L"平安-abc-1");
    // Formatting a string into itself reads the old text.
    s.Format(L"<%s>", s);
    EXPECT_EQ(s, L"<平安-abc-1>");
    // The argument points into the very buffer that the append may have to enlarge, so the new
    // text must be finished before the old buffer is changed or released.
    s.AppendFormat(L"[%s]", s);
    EXPECT_EQ(s, L"<平安-abc-1>[<平安-abc-1>]");
}

TEST(CStringFormat, FormatMessageInserts)
{
    CString s;
    // Inserts pick arguments by number, so they may come in any order or repeat. The part between
    // exclamation marks is a printf format; without one the argument is read as a string. %n
    // becomes CR LF, %% a percent sign, and %0 ends the message, which drops " ignored".
    s.FormatMessage(L"%2 before %1!d!%n%3!5.1f!%%%0 ignored", 42, L"two", 2.25);
    EXPECT_EQ(s, L"two before 42\r\n  2.2%");
    CString name = L"x";
    s.FormatMessage(L"%1 and %1", name);
    EXPECT_EQ(s, L"x and x");
}

// ---- construction, conversion, comparison -------------------------------------------

TEST(CStringBasics, ConstructionAndConversionBetweenWidths)
{
    EXPECT_EQ(CString("\xE4\xB8\xAD\xE6\x96\x87"), L"中文");  // LPCSTR is UTF-8
    EXPECT_EQ(CString('x', 3), L"xxx");
    EXPECT_EQ(CString(L"abcdef", 3), L"abc");
    EXPECT_EQ(CString(std::wstring(L"std")), L"std");
    EXPECT_TRUE(CString((LPCWSTR)nullptr).IsEmpty());
    CStringA a(L"中文");
    EXPECT_STREQ(a, "\xE4\xB8\xAD\xE6\x96\x87");
    CString back(a);
    EXPECT_EQ(back, L"中文");
    a = back;
    // Length counts storage units, not characters: these two characters take three UTF-8 bytes
    // each, but one wchar_t each in back.
    EXPECT_EQ(a.GetLength(), 6);
    CStringA fromWideChar(L'中');
    EXPECT_EQ(fromWideChar, "\xE4\xB8\xAD");
}

TEST(CStringBasics, OperatorsAndComparisons)
{
    CString a = L"abc";
    CString s = a + L"d" + L'e' + 'f';
    EXPECT_EQ(s, L"abcdef");
    EXPECT_EQ(L"<" + a, L"<abc");
    s += L"g";
    s += 'h';
    s += CStringA("i");
    EXPECT_EQ(s, L"abcdefghi");

    EXPECT_TRUE(a == L"abc");
    EXPECT_TRUE(L"abc" == a);
    EXPECT_TRUE(a != L"abd");
    EXPECT_TRUE(a < L"abd");
    EXPECT_TRUE(L"abb" < a);
    EXPECT_TRUE(a > CString(L"ab"));
    EXPECT_TRUE(a <= L"abc" && a >= L"abc");
    EXPECT_TRUE(CString(L"x") == L'x');
    EXPECT_LT(CString(L"a").Compare(L"b"), 0);
    EXPECT_GT(CString(L"b").Compare(L"a"), 0);
    EXPECT_EQ(a.Compare(nullptr), 1);
    // Implicit LPCTSTR as MFC.
    LPCTSTR p = a;
    EXPECT_EQ(wcscmp(p, L"abc"), 0);
    EXPECT_EQ(a[1], L'b');
    // Index 5 is beyond the end of "abc", and GetAt is expected to answer with NUL there.
    EXPECT_EQ(a.GetAt(5), L'\0');
}

TEST(CStringBasics, CompareNoCaseWithChineseText)
{
    CString s = L"中国平安ABC";
    EXPECT_EQ(s.CompareNoCase(L"中国平安abc"), 0);
    EXPECT_NE(s.CompareNoCase(L"中国平安abd"), 0);
    EXPECT_LT(CString(L"中国A").CompareNoCase(L"中国b"), 0);
    // Folds to lower case first, as the CRT does: '_' (0x5F) sorts before 'a'.
    EXPECT_LT(CString(L"_").CompareNoCase(L"A"), 0);
    // Folding to upper case would reverse this result, since 'A' is 0x41 and lies below 0x5F,
    // while 'a' is 0x61.
    EXPECT_LT(_wcsicmp(L"_", L"A"), 0);
    // Compare is ordinal by code point (U+4E2D before U+56FD), not by pinyin.
    EXPECT_LT(CString(L"中").Compare(L"国"), 0);
    EXPECT_EQ(CString(L"ÄÖ").CompareNoCase(L"äö"), 0);
}

TEST(CStringBasics, UsableAsHashAndOrderedKeys)
{
    std::unordered_map<CString, int> m;
    m[L"600000"] = 1;
    m[CString(L"000001")] = 2;
    // The lookup key is a new CString at another address, so both hash and equality have to work
    // on the text and not on the pointer.
    EXPECT_EQ(m.at(L"600000"), 1);
    EXPECT_EQ(m.count(L"000002"), 0u);
    std::unordered_map<CStringA, int> ma;
    ma["k"] = 3;
    EXPECT_EQ(ma.at("k"), 3);
    std::map<CString, int> ordered{{L"b", 2}, {L"a", 1}};
    EXPECT_EQ(ordered.begin()->first, L"a");
}

// Pairs, tuples and three-way comparisons order by the text, never by where it lies.
TEST(CStringBasics, ThreeWayComparisonsOrderByText)
{
    std::vector<CString> texts{L"c", L"a", L"b"};  // spread over the heap in another order
    CString a = texts[1], b = texts[2], c = texts[0];
    EXPECT_TRUE((a <=> b) < 0);
    EXPECT_TRUE((c <=> L"b") > 0);
    EXPECT_TRUE((b <=> CString(L"b")) == 0);
    // The text decides before the number is looked at, so 2 against 1 has no effect. If the pair
    // compared its strings through their conversion to a pointer, the order would follow heap
    // addresses.
    EXPECT_TRUE(std::make_pair(a, 2) < std::make_pair(b, 1));
    EXPECT_TRUE(std::make_pair(c, 1) > std::make_pair(b, 2));
    EXPECT_TRUE(std::make_tuple(1, b) < std::make_tuple(1, c));
    std::map<std::pair<CString, int>, int> keyed;
    // Keys go in from "49" down to "0". As text, "9" sorts after "49", so it ends up last, where a
    // numeric order would put 49.
    for (int i = 0; i < 50; ++i)
        keyed[{CString(std::to_wstring(49 - i).c_str()), 0}] = i;
    EXPECT_EQ(keyed.begin()->first.first, L"0");
    EXPECT_EQ(keyed.rbegin()->first.first, L"9");
}

// ---- extraction and searching ---------------------------------------------------------

TEST(CStringExtract, MidLeftRightClampLikeMfc)
{
    CString s = L"abcdef";
    struct Case { CString got; const wchar_t* want; };
    // A negative start becomes 0 without shortening the count, so Mid(-2, 3) is "abc" and not "a".
    // For Mid(3, INT_MAX) the sum of start and count would overflow an int, so the count has to be
    // checked against the remaining length. The span functions treat their argument as a set, in
    // which order does not matter.
    const Case cases[] = {
        {s.Left(2), L"ab"},   {s.Left(-1), L""},      {s.Left(100), L"abcdef"},
        {s.Right(2), L"ef"},  {s.Right(-3), L""},     {s.Right(100), L"abcdef"},
        {s.Mid(2), L"cdef"},  {s.Mid(-5), L"abcdef"}, {s.Mid(6), L""},
        {s.Mid(7), L""},      {s.Mid(1, 2), L"bc"},   {s.Mid(4, 100), L"ef"},
        {s.Mid(-2, 3), L"abc"}, {s.Mid(2, -1), L""},  {s.Mid(3, INT_MAX), L"def"},
        {s.SpanIncluding(L"cba"), L"abc"}, {s.SpanExcluding(L"dc"), L"ab"},
        {s.SpanExcluding(L"xyz"), L"abcdef"}, {s.SpanIncluding(L"x"), L""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(CStringExtract, FindReverseFindFindOneOf)
{
    CString s = L"a,b,c,中";
    EXPECT_EQ(s.Find(L','), 1);
    EXPECT_EQ(s.Find(L',', 2), 3);
    EXPECT_EQ(s.Find(L',', 6), -1);
    EXPECT_EQ(s.Find(L',', -3), 1);
    EXPECT_EQ(s.Find(L"c,"), 4);
    EXPECT_EQ(s.Find(L"中", 5), 6);
    EXPECT_EQ(s.Find(L"zz"), -1);
    // An empty pattern matches at the start index itself, while a start beyond the end finds
    // nothing. Negative starts count as 0.
    EXPECT_EQ(s.Find(L"", 2), 2);
    EXPECT_EQ(s.Find(L"a", 100), -1);
    EXPECT_EQ(s.ReverseFind(L','), 5);
    EXPECT_EQ(s.ReverseFind(L'x'), -1);
    EXPECT_EQ(s.FindOneOf(L"cb"), 2);
    EXPECT_EQ(s.FindOneOf(L"xy"), -1);
}

TEST(CStringExtract, TokenizeSkipsEmptyFieldsAndEndsWithMinusOne)
{
    CString s = L",a,,b,";
    std::vector<CString> tokens;
    int pos = 0;
    CString tok = s.Tokenize(L",", pos);
    // The loop has to test pos and not the token: Tokenize sets pos to -1 when no field is left,
    // and the empty string it returns then is not a field. The caller must pass pos back unchanged
    // between calls.
    while (pos != -1) {
        tokens.push_back(tok);
        tok = s.Tokenize(L",", pos);
    }
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], L"a");
    EXPECT_EQ(tokens[1], L"b");
    EXPECT_TRUE(tok.IsEmpty());

    // The last token without a trailing delimiter still comes out.
    pos = 0;
    CString t = L"x y";
    EXPECT_EQ(t.Tokenize(L" ", pos), L"x");
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(t.Tokenize(L" ", pos), L"y");
    // After the last token pos is 4, one past the length of 3. It does not turn into -1 until the
    // next call finds nothing, so "y" is not lost to a loop that stops at -1.
    EXPECT_EQ(pos, 4);
    EXPECT_TRUE(t.Tokenize(L" ", pos).IsEmpty());
    EXPECT_EQ(pos, -1);

    pos = 0;
    EXPECT_TRUE(CString(L",,,").Tokenize(L",", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
    pos = -1;
    EXPECT_TRUE(CString(L"a").Tokenize(L",", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
}

// ---- modification --------------------------------------------------------------------------

TEST(CStringExtract, AfxExtractSubStringPicksOnePiece)
{
    struct PieceCase {
        const wchar_t* full;
        int index;
        wchar_t sep;
        BOOL ok;
        const wchar_t* expected;
    };
    // Unlike Tokenize, neighbouring separators enclose an empty piece here, and a trailing
    // separator opens one more: "a,b," has a piece 2, "a,b" does not. Both leave an empty string,
    // so only the BOOL tells an empty piece from a missing one.
    const PieceCase cases[] = {
        {L"first\nsecond\nthird", 1, L'\n', TRUE, L"second"},
        {L"first\nsecond\nthird", 2, L'\n', TRUE, L"third"},
        {L"a,b,,d", 2, L',', TRUE, L""},
        {L"a,b,,d", 3, L',', TRUE, L"d"},
        {L"a,b,", 2, L',', TRUE, L""},
        {L"a,b", 2, L',', FALSE, L""},
        {L"abc", 0, L',', TRUE, L"abc"},
        {L"", 0, L',', TRUE, L""},
        {L"", 1, L',', FALSE, L""},
        {L"a,b", -1, L',', FALSE, L""},
        {nullptr, 0, L',', FALSE, L""},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.full ? c.full : L"(null)") << " #" << c.index);
        // Starts with text so that the FALSE rows prove the output is cleared and not merely left
        // alone.
        CString piece = L"previous";
        EXPECT_EQ(AfxExtractSubString(piece, c.full, c.index, c.sep), c.ok);
        EXPECT_EQ(piece, CString(c.expected));
    }
    CString piece;
    EXPECT_TRUE(AfxExtractSubString(piece, L"menu\nprompt", 1));  // '\n' by default
    EXPECT_EQ(piece, L"prompt");
}

TEST(CStringModify, ReplaceRemoveInsertDeleteReturnCounts)
{
    CString s = L"a-b-c";
    EXPECT_EQ(s.Replace(L'-', L'+'), 2);
    EXPECT_EQ(s, L"a+b+c");
    // Replacing a character by itself reports 0 although two are present. An empty pattern,
    // further down, also reports 0 and does not match between characters.
    EXPECT_EQ(s.Replace(L'+', L'+'), 0);
    EXPECT_EQ(s.Replace(L"+", L"--"), 2);
    EXPECT_EQ(s, L"a--b--c");
    EXPECT_EQ(s.Replace(L"--", L""), 2);
    EXPECT_EQ(s, L"abc");
    EXPECT_EQ(s.Replace(L"", L"x"), 0);
    CString aa = L"aaaa";
    EXPECT_EQ(aa.Replace(L"aa", L"a"), 2);  // non-overlapping, left to right
    EXPECT_EQ(aa, L"aa");
    CString self = L"xy";
    EXPECT_EQ(self.Replace(self, L"z"), 1);  // argument aliases the string
    EXPECT_EQ(self, L"z");

    CString r = L"中a中b中";
    EXPECT_EQ(r.Remove(L'中'), 3);
    EXPECT_EQ(r, L"ab");
    // Insert and Delete return the new length, unlike Replace and Remove, which return a count.
    // Positions are clamped: 100 appends and -4 inserts at the front, so "ab" grows to "a-b",
    // "a-b!!" and "<a-b!!". Delete(3, 100) stops at the end of the text, and Delete(10, 2) starts
    // past it and changes nothing.
    EXPECT_EQ(r.Insert(1, L'-'), 3);
    EXPECT_EQ(r.Insert(100, L"!!"), 5);
    EXPECT_EQ(r.Insert(-4, L"<"), 6);
    EXPECT_EQ(r, L"<a-b!!");
    EXPECT_EQ(r.Delete(2), 5);
    EXPECT_EQ(r.Delete(3, 100), 3);
    EXPECT_EQ(r.Delete(10, 2), 3);
    EXPECT_EQ(r, L"<ab");
}

TEST(CStringModify, TrimWhitespaceCharAndSets)
{
    // The ideographic space U+3000 counts as whitespace, and blanks inside the text stay. Trim
    // edits the string in place, so each check works on a copy of s.
    CString s = L" \t\r\n中 文\u3000 ";
    EXPECT_EQ(CString(s).Trim(), L"中 文");
    EXPECT_EQ(CString(s).TrimLeft(), L"中 文\u3000 ");
    EXPECT_EQ(CString(s).TrimRight(), L" \t\r\n中 文");
    EXPECT_EQ(CString(L"xxabxx").Trim(L'x'), L"ab");
    EXPECT_EQ(CString(L"xxabxx").TrimLeft(L'x'), L"abxx");
    EXPECT_EQ(CString(L"-=ab=-").Trim(L"=-"), L"ab");
    EXPECT_EQ(CString(L"-=ab=-").TrimRight(L"=-"), L"-=ab");
    EXPECT_EQ(CString(L"  ").Trim(), L"");
    EXPECT_EQ(CString(L"ab").Trim(L""), L"ab");
    EXPECT_EQ(CStringA("  a b \n").Trim(), "a b");
}

TEST(CStringModify, CaseAndReverse)
{
    CString s = L"Abc中ÄÖ";
    EXPECT_EQ(CString(s).MakeUpper(), L"ABC中ÄÖ");
    EXPECT_EQ(CString(s).MakeLower(), L"abc中äö");
    EXPECT_EQ(CString(L"ab中").MakeReverse(), L"中ba");
    // Narrow case mapping touches ASCII only, leaving UTF-8 bytes alone.
    EXPECT_EQ(CStringA("a\xC3\xA4").MakeUpper(), "A\xC3\xA4");
}

TEST(CStringModify, GetBufferReleaseBuffer)
{
    CString s = L"ab";
    // Room for 10 characters means 10 plus the terminator, so the copy below just fits. After
    // writing through the pointer, ReleaseBuffer must be called before the string is used again,
    // because it brings the stored length into line with the new text.
    wchar_t* p = s.GetBuffer(10);
    EXPECT_EQ(p[0], L'a');  // old text kept
    wcscpy(p, L"0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"0123456789");
    EXPECT_EQ(s.GetLength(), 10);

    p = s.GetBuffer(20);
    p[3] = 0;
    s.ReleaseBuffer();  // -1: up to the first NUL
    EXPECT_EQ(s, L"012");

    p = s.GetBuffer(5);
    wcscpy(p, L"abcde");
    // An explicit length wins over the NUL in the buffer: "abcde" is cut to its first two
    // characters.
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, L"ab");

    p = s.GetBufferSetLength(4);
    p[2] = L'x';
    p[3] = L'y';
    s.ReleaseBufferSetLength(4);
    EXPECT_EQ(s, L"abxy");

    CString empty;
    wchar_t* e = empty.GetBuffer(MAX_PATH);
    e[MAX_PATH] = 0;  // n + 1 characters are writable
    swprintf(e, MAX_PATH, L"%s", L"path");
    empty.ReleaseBuffer();
    EXPECT_EQ(empty, L"path");
}

TEST(CStringModify, LoadStringThroughHook)
{
    CString s = L"unchanged";
    // The hook is a global, so the old value is kept and put back at the end; otherwise later
    // tests in the same process would load their strings from the lambda below.
    auto saved = g_pfnLoadStringHook;
    g_pfnLoadStringHook = nullptr;
    EXPECT_FALSE(s.LoadString(101));
    EXPECT_EQ(s, L"unchanged");
    g_pfnLoadStringHook = [](UINT id) -> LPCWSTR { return id == 101 ? L"股票 %d" : nullptr; };
    EXPECT_TRUE(s.LoadString(101));
    EXPECT_EQ(s, L"股票 %d");
    EXPECT_FALSE(s.LoadString(102));
    // The pointer carries the number 101 and not an address, so the constructor has to recognise
    // it and load the string instead of reading through it. Format(101, 7) likewise loads its
    // format text by number.
    EXPECT_EQ(CString(MAKEINTRESOURCE(101)), L"股票 %d");
    CStringA a;
    EXPECT_TRUE(a.LoadString(101));
    EXPECT_EQ(a, "\xE8\x82\xA1\xE7\xA5\xA8 %d");
    s.Format(101, 7);
    EXPECT_EQ(s, L"股票 7");
    g_pfnLoadStringHook = saved;
}

TEST(CStringModify, AllocSysString)
{
    // The BSTR is an allocation separate from the temporary CString, which is gone after this
    // line, and the caller has to free it with SysFreeString.
    BSTR b = CString(L"中文x").AllocSysString();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_STREQ(b, L"中文x");
    SysFreeString(b);
}

// ---- conversion helpers --------------------------------------------------------------------

TEST(Conversion, ClassesHoldTheirText)
{
    CW2A a(L"中国");
    EXPECT_STREQ(a, "\xE4\xB8\xAD\xE5\x9B\xBD");
    // Code page 936 encodes each of these characters in two bytes; without that argument the
    // result is UTF-8 with three bytes each.
    CW2A g(L"中国", 936);
    EXPECT_STREQ(g, "\xD6\xD0\xB9\xFA");
    CA2W w("\xD6\xD0\xB9\xFA", 936);
    EXPECT_STREQ(w, L"中国");
    EXPECT_STREQ(CA2T("abc"), L"abc");
    EXPECT_STREQ(CT2A(L"abc"), "abc");
    EXPECT_EQ((LPSTR)CW2A(nullptr), nullptr);
    LPCWSTR src = L"same";
    // No conversion is needed when source and target are both wide and read-only, so CW2CT returns
    // src itself and is valid only as long as src is. CW2T gives a writable pointer and therefore
    // has to make a copy.
    EXPECT_EQ((LPCWSTR)CW2CT(src), src);
    CW2T copy(src);
    EXPECT_NE((LPWSTR)copy, src);
    EXPECT_STREQ(copy, L"same");
}

TEST(Conversion, MacrosStayValidForTheScope)
{
    USES_CONVERSION;
    LPSTR first = W2A(L"中");
    std::vector<LPCSTR> many;
    // If results shared a few slots used in turn, 200 further conversions would overwrite the one
    // that first points to.
    for (int i = 0; i < 200; ++i)
        many.push_back(T2CA(L"x"));
    EXPECT_STREQ(first, "\xE4\xB8\xAD");  // still valid after many more conversions
    EXPECT_STREQ(A2W("abc"), L"abc");
    EXPECT_STREQ(A2CT("\xE4\xB8\xAD"), L"中");
    EXPECT_EQ(W2A((LPCWSTR)nullptr), nullptr);
}

TEST(Conversion, MacrosWithoutUsesConversionUseTheRing)
{
    LPSTR p = W2A(L"ring");
    EXPECT_STREQ(p, "ring");
    EXPECT_STREQ(A2W("w"), L"w");
}

// ---- CRT functions ---------------------------------------------------------------------------

TEST(CrtPrintf, SnwprintfTruncationReturnsMinusOneAndTerminates)
{
    wchar_t buf[8];
    wmemset(buf, L'#', 8);
    EXPECT_EQ(_snwprintf(buf, 8, L"%s", L"abc"), 3);
    EXPECT_STREQ(buf, L"abc");
    // The count includes the terminator, so 4 leaves room for "123" and the NUL, and -1 reports
    // the cut.
    EXPECT_EQ(_snwprintf(buf, 4, L"%d", 123456), -1);
    EXPECT_STREQ(buf, L"123");
    EXPECT_EQ(buf[4], L'#');  // nothing written past count
    EXPECT_EQ(_snwprintf(buf, 3, L"abc"), -1);  // exactly count: still terminated
    EXPECT_STREQ(buf, L"ab");
    // With a null buffer and a count of 0 the call only measures: it returns the length the text
    // would have, without the terminator.
    EXPECT_EQ(_snwprintf(nullptr, 0, L"%d", 12345), 5);
    char nb[4];
    EXPECT_EQ(_snprintf(nb, sizeof nb, "%s", "abcdef"), -1);
    EXPECT_STREQ(nb, "abc");
}

TEST(CrtPrintf, SecureVariants)
{
    wchar_t buf[6];
    EXPECT_EQ(swprintf_s(buf, L"%d", 42), 2);
    EXPECT_STREQ(buf, L"42");
    // Text that does not fit leaves an empty string, not a shortened one. Only _TRUNCATE or an
    // explicit count keeps the part that fits, and even then the return value is -1.
    EXPECT_EQ(swprintf_s(buf, L"%s", L"too long"), -1);
    EXPECT_STREQ(buf, L"");
    EXPECT_EQ(_snwprintf_s(buf, _TRUNCATE, L"%s", L"truncate me"), -1);
    EXPECT_STREQ(buf, L"trunc");
    EXPECT_EQ(_snwprintf_s(buf, 6, 3, L"%s", L"abcdef"), -1);
    EXPECT_STREQ(buf, L"abc");
    EXPECT_EQ(_stprintf_s(buf, 6, L"%S", "ok"), 2);
    EXPECT_STREQ(buf, L"ok");
    char nb[4];
    EXPECT_EQ(sprintf_s(nb, "%d", 123), 3);
    EXPECT_EQ(sprintf_s(nb, "%d", 1234), -1);
    EXPECT_STREQ(nb, "");
    EXPECT_EQ(_scwprintf(L"%s=%d", L"ab", 100), 6);
}

TEST(CrtPrintf, SwprintfUsesWindowsStringRules)
{
    wchar_t buf[32];
    // glibc's swprintf would read %s as a narrow string.
    EXPECT_EQ(swprintf(buf, 32, L"%s|%S", L"宽", "n"), 3);
    EXPECT_STREQ(buf, L"宽|n");
    EXPECT_EQ(swprintf(buf, L"%d-%s", 5, CString(L"old")), 5);  // pre-2005 two-argument form
    EXPECT_STREQ(buf, L"5-old");
    EXPECT_EQ(_stprintf(buf, L"%ld", -1), 2);
    EXPECT_STREQ(buf, L"-1");
}

TEST(CrtStrings, SecureCopiesAndConcatenation)
{
    wchar_t d[5];
    EXPECT_EQ(wcscpy_s(d, L"abcd"), 0);
    EXPECT_STREQ(d, L"abcd");
    // The array holds four characters and a terminator. "abcde" needs six places, so the copy
    // fails and empties d, which is why d is filled again before the concatenation checks.
    EXPECT_EQ(wcscpy_s(d, L"abcde"), ERANGE);
    EXPECT_STREQ(d, L"");
    EXPECT_EQ(wcsncpy_s(d, L"abcdef", 2), 0);
    EXPECT_STREQ(d, L"ab");
    EXPECT_EQ(wcsncpy_s(d, L"abcdef", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(d, L"abcd");
    wcscpy_s(d, L"ab");
    EXPECT_EQ(wcscat_s(d, L"cd"), 0);
    EXPECT_STREQ(d, L"abcd");
    EXPECT_EQ(wcscat_s(d, L"e"), ERANGE);
    EXPECT_STREQ(d, L"");
    char n[4];
    EXPECT_EQ(strcpy_s(n, sizeof n, "abc"), 0);
    EXPECT_EQ(strncpy_s(n, "xyz123", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(n, "xyz");
    EXPECT_EQ(strcat_s(n, nullptr), EINVAL);
}

TEST(CrtStrings, LstrFunctionsAndCase)
{
    wchar_t d[4];
    EXPECT_EQ(lstrcpyn(d, L"abcdef", 4), d);
    EXPECT_STREQ(d, L"abc");
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen(L"中文"), 2);
    EXPECT_EQ(lstrcmp(L"a", L"b"), -1);
    EXPECT_EQ(lstrcmpi(L"ABC", L"abc"), 0);
    EXPECT_EQ(_wcsnicmp(L"ABCx", L"abcy", 3), 0);
    EXPECT_EQ(_stricmp("HeLLo", "hello"), 0);
    wchar_t u[] = L"mixed Case ä";
    EXPECT_STREQ(_wcsupr(u), L"MIXED CASE Ä");
    wchar_t* dup = _tcsdup(L"dup");
    EXPECT_STREQ(dup, L"dup");
    // _tcsdup returns memory from malloc, so the caller releases it with free.
    free(dup);
    // _tcstok writes terminators into its input, so this has to be an array and not a literal. A
    // null first argument carries on in the same text, and a run of separators counts as one.
    wchar_t tok[] = L"a,,b";
    EXPECT_STREQ(_tcstok(tok, L","), L"a");
    EXPECT_STREQ(_tcstok(nullptr, L","), L"b");
    EXPECT_EQ(_tcstok(nullptr, L","), nullptr);
}

TEST(CrtPaths, SplitPathIntoPieces)
{
    struct SplitCase {
        const wchar_t* path;
        const wchar_t* drive;
        const wchar_t* dir;
        const wchar_t* fname;
        const wchar_t* ext;
    };
    // Both kinds of slash separate directories, and dir keeps its trailing one. The extension
    // begins at the last dot after the last separator: "archive.tar.gz" splits into "archive.tar"
    // and ".gz", "dir.d/file" has none, and ".profile" is all extension.
    const SplitCase cases[] = {
        {L"C:\\dir\\sub\\file.txt", L"C:", L"\\dir\\sub\\", L"file", L".txt"},
        {L"/home/user/archive.tar.gz", L"", L"/home/user/", L"archive.tar", L".gz"},
        {L"name", L"", L"", L"name", L""},
        {L"dir.d/file", L"", L"dir.d/", L"file", L""},
        {L".profile", L"", L"", L"", L".profile"},
        {L"C:file.ext", L"C:", L"", L"file", L".ext"},
        {L"/folder/", L"", L"/folder/", L"", L""},
        {L"a\\b/c.", L"", L"a\\b/", L"c", L"."},
        {L"", L"", L"", L"", L""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path);
        wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        EXPECT_EQ(_wsplitpath_s(c.path, drive, dir, fname, ext), 0);
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(fname, c.fname);
        EXPECT_STREQ(ext, c.ext);
        // The "x" shows that an absent piece is written as an empty string and not skipped. Pieces
        // that are not wanted are passed as null.
        wchar_t d2[_MAX_DIR] = L"x", f2[_MAX_FNAME] = L"x";
        _wsplitpath(c.path, nullptr, d2, f2, nullptr);
        EXPECT_STREQ(d2, c.dir);
        EXPECT_STREQ(f2, c.fname);
    }
    char fname[16], ext[8];
    EXPECT_EQ(_splitpath_s("/tmp/report.csv", nullptr, 0, nullptr, 0, fname, sizeof fname, ext, sizeof ext), 0);
    EXPECT_STREQ(fname, "report");
    EXPECT_STREQ(ext, ".csv");
}

TEST(CrtPaths, SplitPathErrors)
{
    wchar_t drive[3] = L"x", dir[8] = L"x", fname[4] = L"x", ext[8] = L"x";
    EXPECT_EQ(_wsplitpath_s(nullptr, drive, 3, dir, 8, fname, 4, ext, 8), EINVAL);
    EXPECT_EQ(_wsplitpath_s(L"a.b", nullptr, 3, dir, 8, fname, 4, ext, 8), EINVAL);  // NULL with a size
    EXPECT_EQ(_wsplitpath_s(L"a.b", drive, 0, dir, 8, fname, 4, ext, 8), EINVAL);     // size 0
    // A piece that does not fit empties every buffer.
    wcscpy(dir, L"x");
    wcscpy(ext, L"x");
    // "longname" has eight characters and fname takes only three plus the terminator. One piece
    // that is too long fails the whole call, even though the other pieces would fit.
    EXPECT_EQ(_wsplitpath_s(L"/d/longname.txt", drive, 3, dir, 8, fname, 4, ext, 8), ERANGE);
    EXPECT_STREQ(drive, L"");
    EXPECT_STREQ(dir, L"");
    EXPECT_STREQ(fname, L"");
    EXPECT_STREQ(ext, L"");
    EXPECT_EQ(_wsplitpath_s(L"/d/abc.txt", drive, 3, dir, 8, fname, 4, ext, 8), 0);
    EXPECT_STREQ(fname, L"abc");
}

TEST(CrtPaths, MakePathJoinsPieces)
{
    struct MakeCase {
        const wchar_t* drive;
        const wchar_t* dir;
        const wchar_t* fname;
        const wchar_t* ext;
        const wchar_t* expected;
    };
    // The colon, the separator and the dot are added only where the pieces lack them, and null or
    // empty pieces add nothing. An added separator is a backslash even after a directory written
    // with '/', so "/x" and "y" give "/x\y".
    const MakeCase cases[] = {
        {L"C", L"\\dir", L"file", L"txt", L"C:\\dir\\file.txt"},
        {L"C:", L"\\dir\\", L"file", L".txt", L"C:\\dir\\file.txt"},
        {nullptr, L"/home/u/", L"a", nullptr, L"/home/u/a"},
        {nullptr, L"/x", L"y", L"", L"/x\\y"},
        {L"", L"", L"name", L"ext", L"name.ext"},
        {nullptr, nullptr, nullptr, L"ext", L".ext"},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected);
        wchar_t path[_MAX_PATH];
        EXPECT_EQ(_wmakepath_s(path, c.drive, c.dir, c.fname, c.ext), 0);
        EXPECT_STREQ(path, c.expected);
        wchar_t plain[_MAX_PATH];
        _wmakepath(plain, c.drive, c.dir, c.fname, c.ext);
        EXPECT_STREQ(plain, c.expected);
    }
    wchar_t small[8] = L"x";
    EXPECT_EQ(_wmakepath_s(small, 8, nullptr, L"/dir/", L"file", L"txt"), ERANGE);
    EXPECT_STREQ(small, L"");
    // "/d/f.tx" is seven characters, which with the terminator exactly fills the buffer of 8;
    // "/dir/file.txt" above needs 14.
    EXPECT_EQ(_wmakepath_s(small, 8, nullptr, L"/d/", L"f", L"tx"), 0);
    EXPECT_STREQ(small, L"/d/f.tx");
    EXPECT_EQ(_wmakepath_s(nullptr, 8, nullptr, nullptr, L"f", nullptr), EINVAL);
    EXPECT_EQ(_wmakepath_s(small, 0, nullptr, nullptr, L"f", nullptr), EINVAL);
    char narrow[_MAX_PATH];
    EXPECT_EQ(_makepath_s(narrow, sizeof narrow, "D", "data", "quotes", "csv"), 0);
    // Nothing is put between the drive and a directory without a leading separator, so the result
    // is relative to the current directory of drive D.
    EXPECT_STREQ(narrow, "D:data\\quotes.csv");
}

TEST(CrtNumbers, ParsingWithWindowsWidths)
{
    EXPECT_EQ(_ttoi(L"  -42xyz"), -42);
    EXPECT_EQ(_ttoi(L"99999999999"), INT_MAX);  // saturates, 32-bit
    EXPECT_EQ(_ttol(L"-99999999999"), INT32_MIN);
    EXPECT_EQ(_ttoi64(L"9000000000"), 9000000000LL);
    EXPECT_EQ(_atoi64("-9000000000"), -9000000000LL);
    wchar_t* end = nullptr;
    EXPECT_EQ(_tcstol(L"0x1F!", &end, 16), 31);
    EXPECT_EQ(*end, L'!');
    EXPECT_EQ(_tcstol(L"0x", &end, 0), 0);
    EXPECT_EQ(*end, L'x');  // only the "0" was a number
    // Successful calls do not reset errno, so it has to be cleared first for the check below to
    // mean anything.
    errno = 0;
    EXPECT_EQ(_tcstol(L"4000000000", nullptr, 10), INT32_MAX);
    EXPECT_EQ(errno, ERANGE);
    // This and the next check reach the same number by different routes: -1 wraps around modulo
    // 2^32, while 4294967296 is out of range and stops at the maximum.
    EXPECT_EQ(_tcstoul(L"-1", nullptr, 10), 4294967295u);
    EXPECT_EQ(_tcstoul(L"4294967296", nullptr, 10), 4294967295u);
    const wchar_t* none = L"abc";
    EXPECT_EQ(_tcstol(none, &end, 10), 0);
    // When no digits are found, end is set to the start of the input, which is how a caller tells
    // "abc" from a real 0.
    EXPECT_EQ(end, none);
    EXPECT_DOUBLE_EQ(_tstof(L" 3.25e1"), 32.5);
    EXPECT_DOUBLE_EQ(_tcstod(L"1.5x", &end), 1.5);
    EXPECT_EQ(*end, L'x');
}

TEST(CrtNumbers, IntegerToText)
{
    wchar_t b[72];
    EXPECT_STREQ(_itot(-255, b, 10), L"-255");
    EXPECT_STREQ(_itot(-1, b, 16), L"ffffffff");  // radix != 10: two's complement
    EXPECT_STREQ(_itow(255, b, 2), L"11111111");
    EXPECT_STREQ(_i64tow(-1, b, 16), L"ffffffffffffffff");
    EXPECT_STREQ(_ultow(4000000000u, b, 10), L"4000000000");
    // A radix other than 10 prints the 32-bit pattern without a sign: 2^32 - 7 is fffffff9.
    EXPECT_STREQ(_ltow(-7, b, 16), L"fffffff9");
    EXPECT_STREQ(_ui64tow(35, b, 36), L"z");
    char a[8];
    EXPECT_STREQ(_itoa(1234, a, 10), "1234");
    // Eight digits and a terminator need nine places and a has eight, so the call fails and leaves
    // an empty string.
    EXPECT_EQ(_itoa_s(12345678, a, 10), ERANGE);
    EXPECT_STREQ(a, "");
}

TEST(CrtCharacters, ClassifyUnicodeRegardlessOfLocale)
{
    // These results must not rest on an earlier setlocale call, since standard wide classification
    // depends on the locale in force.
    EXPECT_TRUE(_istalpha(L'中'));
    EXPECT_TRUE(_istalpha(L'a'));
    EXPECT_FALSE(_istalpha(L'1'));
    EXPECT_TRUE(_istdigit(L'7'));
    EXPECT_FALSE(_istdigit(L'a'));
    EXPECT_TRUE(_istspace(L'\u3000'));
    EXPECT_TRUE(_istspace(L'\t'));
    EXPECT_FALSE(_istspace(L'x'));
    EXPECT_TRUE(_istalnum(L'Z'));
    EXPECT_TRUE(_istupper(L'Ä'));
    EXPECT_TRUE(_istlower(L'ä'));
    EXPECT_EQ(_totupper(L'ä'), (wint_t)L'Ä');
    EXPECT_EQ(_totlower(L'A'), (wint_t)L'a');
    // A character without case comes back unchanged.
    EXPECT_EQ(_totupper(L'中'), (wint_t)L'中');
}

TEST(LastError, IsPerThread)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    std::thread([] {
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
        SetLastError(ERROR_ACCESS_DENIED);
    }).join();
    // join has already returned, so a single variable shared by both threads would hold
    // ERROR_ACCESS_DENIED by now.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

}  // namespace
