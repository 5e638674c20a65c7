// Number texts of the quote views: tables of values and options.
#include "commonlib/CodeConvert.h"
#include "commonlib/NumberFormat.h"
#include "commonlib_test_support.h"

#include <cfloat>
#include <cmath>

using namespace cltest;

namespace {

// One row of the table: the four inputs after the value stand in the order in which Float2String
// takes them, so a row reads like the call it makes.
struct F {
    double value;
    // Out-of-range counts are allowed: -1 shows no decimals and 12 is cut to ten.
    int decimals;
    // unit divides by 万 (10^4), 亿 (10^8) or 万亿 (10^12) and then shows two decimals even where
    // decimals is 0: 12345 becomes 1.2345 and prints as 1.23万, while 9999 is below the first unit
    // and stays whole. dash turns an exact zero into "-".
    bool unit, dash, percent;
    const wchar_t* text;
};

}  // namespace

TEST(CommonlibNumbers, Float2StringTable)
{
    // The last three rows leave dash off and still expect "-": NaN, infinity and FLT_MAX count as
    // no value, whatever the options say.
    const F cases[] = {
        {12.3456, 2, false, false, false, L"12.35"},
        {12.3456, 0, false, false, false, L"12"},
        {2.675, 2, false, false, false, L"2.68"},      // rounds as written, not as stored in binary
        {1.005, 2, false, false, false, L"1.01"},
        {0.5, 0, false, false, false, L"1"},           // half away from zero
        {-0.5, 0, false, false, false, L"-1"},
        {-1.5, 1, false, false, false, L"-1.5"},
        {-0.001, 2, false, false, false, L"0.00"},     // no negative zero
        {0, 2, false, false, false, L"0.00"},
        {0, 2, false, true, false, L"-"},              // zero as a dash
        {0.004, 2, false, true, false, L"0.00"},       // zero at the shown precision is a figure
        {0.005, 2, false, true, false, L"0.01"},
        {5.5, 2, false, false, true, L"5.50%"},
        {-3, 2, false, false, true, L"-3.00%"},
        {9999, 0, true, false, false, L"9999"},
        {12345, 0, true, false, false, L"1.23万"},
        {12345678, 0, true, false, false, L"1234.57万"},
        {-23456, 0, true, false, false, L"-2.35万"},
        {123456789, 0, true, false, false, L"1.23亿"},
        {1.5e12, 0, true, false, false, L"1.50万亿"},
        {0, 0, true, true, false, L"-"},
        {12345, 0, false, false, false, L"12345"},
        {1.0 / 3, 12, false, false, false, L"0.3333333333"},  // at most 10 decimals
        {7, -1, false, false, false, L"7"},
        {NAN, 2, false, false, false, L"-"},
        {INFINITY, 2, false, false, false, L"-"},
        {FLT_MAX, 2, false, false, false, L"-"},
    };
    // The message runs the decimals and the flags together so that a failing row can be found in
    // the table.
    for (const F& c : cases)
        EXPECT_EQ(std::wstring(Float2String(c.value, c.decimals, c.unit, c.dash, c.percent).GetString()),
                  std::wstring(c.text))
            << c.value << " " << c.decimals << c.unit << c.dash << c.percent;
}

// The language is a setting of the whole process, not an argument of the call, so this test has to
// put it back itself. The checks are EXPECT, which go on after a failure; an ASSERT here could
// return before the language is restored and spoil the 万 and 亿 texts of other tests.
TEST(CommonlibNumbers, UnitsFollowTheInterfaceLanguage)
{
    // false selects the traditional characters 萬 and 億; the digits and the rounding stay the same.
    SetLanguageType(false);
    EXPECT_EQ(std::wstring(Float2String(12345, 0, true).GetString()), L"1.23萬");
    EXPECT_EQ(std::wstring(Float2String(123456789, 0, true).GetString()), L"1.23億");
    SetLanguageType(true);
    EXPECT_EQ(std::wstring(Float2String(12345, 0, true).GetString()), L"1.23万");
}

// A symbol string is the number's text with one more character in front: "+" when the value is
// above the reference, "-" when below, a blank when equal. The mark tells nothing of the number's
// own sign: 9.5 against 10 gives "-9.50" although the value is positive.
TEST(CommonlibNumbers, SymbolStringsCarryTheComparisonMark)
{
    struct S {
        double value, reference;
        int decimals;
        bool unit, dash, percent, plus;
        const wchar_t* text;
        // What GetSymbolStringMark must read back from the text alone: 1 for "+", -1 for "-", 0
        // for the blank.
        int mark;
    } cases[] = {
        {10.5, 10.0, 2, false, false, false, false, L"+10.50", 1},
        {9.5, 10.0, 2, false, false, false, false, L"-9.50", -1},
        {10.0, 10.0, 2, false, false, false, false, L" 10.00", 0},
        {-0.12, 0, 2, false, false, false, false, L"--0.12", -1},  // fall mark, then the number's own sign
        {0.001, 0, 2, false, false, false, false, L" 0.00", 0},    // equal at the shown precision
        {5, -100000, 0, false, false, false, false, L"+5", 1},    // rise for any non-negative value
        {12345, 1e8, 0, true, true, false, false, L"-1.23万", -1},
        {0, 0, 2, false, true, false, false, L" -", 0},
        {2.5, 0, 2, false, false, true, false, L"+2.50%", 1},
        {1.5, 0, 2, false, false, false, true, L"++1.50", 1},
        {NAN, 0, 2, false, false, false, false, L" -", 0},
    };
    // Both directions are checked on one string, so a change of the mark characters has to be made
    // in the writer and the reader together.
    for (const S& c : cases) {
        CString s = Float2SymbolString(c.value, c.reference, c.decimals, c.unit, c.dash, c.percent, c.plus);
        EXPECT_EQ(std::wstring(s.GetString()), std::wstring(c.text)) << c.value << " vs " << c.reference;
        EXPECT_EQ(GetSymbolStringMark(s), c.mark) << U(s);
    }
    // The form with an out parameter, with the options left at their defaults.
    CString out;
    Float2SymbolString(out, -0.12, 0, 2);
    // Only the first character goes: "--0.12" keeps the minus that belongs to the number.
    EXPECT_EQ(std::wstring(StripSymbolStringMark(out).GetString()), L"-0.12");
    // With every sign removed, no sign character is left (as the quote strip draws it).
    CString stripped = Float2SymbolString(-3.25, 0, 2);
    // The text is "--3.25" here, and Remove takes out every occurrence, so the mark and the
    // number's sign both go in one call.
    stripped.Remove(L'-');
    stripped.Remove(L'+');
    EXPECT_EQ(std::wstring(stripped.GetString()), L"3.25");
}

TEST(CommonlibNumbers, LengthLimitedTexts)
{
    // maxLength counts characters, with the point and the unit included: "12345.68" is 8 and
    // "123.5万" is 6.
    struct L {
        double value;
        int decimals, maxLength;
        bool unit;
        const wchar_t* text;
    } cases[] = {
        {12345.678, 2, 7, false, L"12345.7"},     // fewer decimals first
        {12345.678, 2, 8, false, L"12345.68"},
        {123456, 0, 6, false, L"123456"},
        {1234567, 0, 6, false, L"123.5万"},       // then the unit form
        {123456789, 0, 6, true, L"1.23亿"},
        {123456789012.0, 2, 4, false, L"1235亿"}, // the shortest form when nothing fits
        {5.0, 2, 0, false, L"5.00"},              // 0: no limit
    };
    // The steps for 1234567 with a limit of 6: the plain text has 7 characters and no decimals to
    // drop, the unit form 123.46万 has 7 too, and one decimal fewer gives 123.5万, which fits. The
    // limit is no guarantee: 1235亿 has 5 characters where 4 were asked for, so a caller with a
    // fixed width must allow for a longer text.
    for (const L& c : cases) {
        CString s;
        Float2StringLimitMaxLength(s, c.value, c.decimals, c.maxLength, c.unit);
        EXPECT_EQ(std::wstring(s.GetString()), std::wstring(c.text)) << c.value << " max " << c.maxLength;
    }
    CString s;
    // "+10.50" has 6 characters, one too many, so a decimal is dropped.
    Float2SymbolStringLimitMaxLength(s, 10.5, 10.0, 2, 5);
    EXPECT_EQ(std::wstring(s.GetString()), L"+10.5");  // the mark counts
    // The last argument takes the mark out of the count: "10.50" has exactly 5 characters and
    // keeps both decimals, and the whole text is then 6 long.
    Float2SymbolStringLimitMaxLength(s, 10.5, 10.0, 2, 5, false, false, false, false, true);
    EXPECT_EQ(std::wstring(s.GetString()), L"+10.50");  // the mark left outside the limit
}

TEST(CommonlibNumbers, HongKongStyleTexts)
{
    // Commas are set in the integer part only, after rounding to the decimals asked for.
    EXPECT_EQ(std::wstring(Float2DelvoString(false, 1234567.891, 2).GetString()), L"1,234,567.89");
    // The minus is not counted as a digit of a group.
    EXPECT_EQ(std::wstring(Float2DelvoString(false, -1234, 0).GetString()), L"-1,234");
    EXPECT_EQ(std::wstring(Float2DelvoString(false, 123, 0).GetString()), L"123");
    // The first argument chooses the unit form, which shows two decimals although 0 are asked for:
    // 1234567 / 10000 = 123.4567.
    EXPECT_EQ(std::wstring(Float2DelvoString(true, 1234567, 0).GetString()), L"123.46万");
    EXPECT_EQ(std::wstring(Float2DelvoString(false, 0, 0, true).GetString()), L"-");
    EXPECT_EQ(std::wstring(Float2DelvoString2(false, 1234.5, 1, false, true).GetString()), L"1,234.5%");
}

// GetAmountString works on a finished text and not on a number, so it keeps the decimals as they
// were written and never rounds.
TEST(CommonlibNumbers, AmountTextsGroupThousands)
{
    // A sign may lead the digits, and digits after the point are not grouped (0.12345). Texts that
    // are not plain numbers, such as "-", "12a34" or one with a unit, come back as they were
    // given.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"3456789", L"3,456,789"}, {L"-1234567.5", L"-1,234,567.5"}, {L"999", L"999"},     {L"1000", L"1,000"},
        {L"+12345", L"+12,345"},    {L"-", L"-"},                       {L"", L""},          {L"1.23亿", L"1.23亿"},
        {L"12a34", L"12a34"},       {L".5", L".5"},                     {L"0.12345", L"0.12345"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(std::wstring(GetAmountString(CString(in)).GetString()), out) << in;
    // The decimals are filled up with zeros to the count asked for; the fourth argument is the
    // dash for zero.
    EXPECT_EQ(std::wstring(Float2String_Cn(372.2, 3, false, true).GetString()), L"372.200");
    EXPECT_EQ(std::wstring(Float2String_Cn(0, 3, false, true).GetString()), L"-");
}

TEST(CommonlibNumbers, ColoursAsTextAndBack)
{
    EXPECT_EQ(std::wstring(ColorRefToStr(RGB(255, 0, 0)).GetString()), L"255,0,0");
    EXPECT_EQ(std::wstring(ColorRefToStr(RGB(1, 2, 3)).GetString()), L"1,2,3");
    // A colour that no valid row expects, so a fallback cannot be mistaken for a parsed result.
    const COLORREF def = RGB(9, 9, 9);
    // The notations differ in byte order. A COLORREF holds red in its lowest byte, so the bare
    // numbers 255 and 0xFF0000 mean pure red and pure blue, while "#00FF80" names red first, as on
    // web pages. A part above 255, a missing part or a wrong count of hex digits gives the
    // default; nothing is wrapped or filled in.
    struct C {
        const wchar_t* text;
        COLORREF color;
    } cases[] = {
        {L"255,0,0", RGB(255, 0, 0)}, {L" 1, 2 ,3 ", RGB(1, 2, 3)}, {L"#00FF80", RGB(0, 255, 128)},
        {L"RGB(4,5,6)", RGB(4, 5, 6)}, {L"255", RGB(255, 0, 0)},    {L"0xFF0000", RGB(0, 0, 255)},
        {L"256,0,0", def},             {L"1,2", def},                {L"bad", def},
        {L"", def},                    {L"#12345", def},
    };
    for (const C& c : cases)
        EXPECT_EQ(StrToColorRef(c.text, def), c.color) << U(c.text);
    // Whatever ColorRefToStr writes must be read back as the same colour; black and white cover
    // both ends of the range.
    for (COLORREF c : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(12, 200, 7)})
        EXPECT_EQ(StrToColorRef(ColorRefToStr(c)), c);
    // A narrow text is accepted as well.
    EXPECT_EQ(StrToColorRef("10,20,30"), RGB(10, 20, 30));
}

TEST(CommonlibNumbers, FloatComparisons)
{
    // These two lines enclose the tolerance: it lies between 1e-7 and 1e-5.
    EXPECT_TRUE(FloatEqual0(1e-7));
    EXPECT_FALSE(FloatEqual0(1e-5));
    // The left side is smaller by 1e-9, which is within the tolerance, so "greater or equal"
    // holds.
    EXPECT_TRUE(FloatBigEqual(1.0, 1.0 + 1e-9));
    EXPECT_TRUE(FloatSmallEqual(1.0, 2.0));
    EXPECT_EQ(CompareFloat(1.0, 2.0), -1);
    EXPECT_EQ(CompareFloat(2.0, 2.0 + 1e-8), 0);
    // The negative limit counts as no value too, while 1e30, large but below FLT_MAX, is an
    // ordinary number.
    EXPECT_FALSE(BeValidFloat(-FLT_MAX));
    EXPECT_TRUE(BeValidFloat(1e30));
}
