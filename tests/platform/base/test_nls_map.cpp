// LCMapString's mappings and buffer rules, and user32's character functions.
#include "tchar_compat.h"
#include "winerror.h"
#include "winnls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Returns the mapped text without its NUL, ready to compare with a literal. The size query and the
// filling call must agree on n. A failed query yields "<error>", which matches no expected text
// and so fails the row that caused it.
std::wstring Map(DWORD flags, const wchar_t* s)
{
    int n = LCMapStringW(LOCALE_USER_DEFAULT, flags, s, -1, nullptr, 0);
    if (n <= 0)
        return L"<error>";
    std::wstring out(static_cast<size_t>(n), L'#');
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, flags, s, -1, out.data(), n), n);
    // A source length of -1 includes the NUL in the count, so the last unit must be one. The
    // buffer starts as '#', which means the call itself has to have written it.
    EXPECT_EQ(out.back(), L'\0');
    out.pop_back();
    return out;
}

// Expects the call to fail and returns its error code. Clearing the last error first makes sure
// that the code belongs to this call.
DWORD ErrorOf(DWORD flags, const wchar_t* src, int cchSrc, wchar_t* dst, int cchDest)
{
    SetLastError(0);
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, flags, src, cchSrc, dst, cchDest), 0);
    return GetLastError();
}

}  // namespace

TEST(LocaleMapping, Mappings)
{
    struct MapCase {
        DWORD flags;
        const wchar_t* src;
        const wchar_t* expected;
    };
    const MapCase cases[] = {
        {LCMAP_LOWERCASE, L"\u00C0BC \u00C4 \u0394 XyZ", L"\u00E0bc \u00E4 \u03B4 xyz"},
        {LCMAP_UPPERCASE, L"stra\u00DFe \u00F1 abc\u4E2D", L"STRA\u00DFE \u00D1 ABC\u4E2D"},
        {LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, L"ok", L"OK"},
        {LCMAP_FULLWIDTH, L"Ab 1!~", L"\uFF21\uFF42\u3000\uFF11\uFF01\uFF5E"},
        {LCMAP_HALFWIDTH, L"\uFF21\uFF42\u3000\uFF11\uFF01", L"Ab 1!"},
        {LCMAP_HALFWIDTH, L"\u30AC\u30D1\u30A2\u3002\u300C\u30FC", L"\uFF76\uFF9E\uFF8A\uFF9F\uFF71\uFF61\uFF62\uFF70"},
        {LCMAP_FULLWIDTH, L"\uFF76\uFF9E\uFF8A\uFF9F\uFF71\uFF61\uFF9E", L"\u30AC\u30D1\u30A2\u3002\u309B"},
        {LCMAP_FULLWIDTH, L"\uFF73\uFF9E", L"\u30F4"},  // vu
        {LCMAP_KATAKANA, L"\u3072\u3089\u304C\u306A", L"\u30D2\u30E9\u30AC\u30CA"},
        {LCMAP_HIRAGANA, L"\u30AB\u30BF\u30AB\u30CA abc", L"\u304B\u305F\u304B\u306A abc"},
        {LCMAP_KATAKANA | LCMAP_HALFWIDTH, L"\u304C", L"\uFF76\uFF9E"},
        {LCMAP_HIRAGANA | LCMAP_FULLWIDTH, L"\uFF76\uFF9E", L"\u304C"},
        {LCMAP_TRADITIONAL_CHINESE, L"\u7B80\u4F53\u4E2D\u6587", L"\u7C21\u9AD4\u4E2D\u6587"},   // 简体中文 -> 簡體中文
        {LCMAP_SIMPLIFIED_CHINESE, L"\u7E41\u9AD4\u4E2D\u6587", L"\u7E41\u4F53\u4E2D\u6587"},   // 繁體中文 -> 繁体中文
        {LCMAP_TRADITIONAL_CHINESE | LCMAP_UPPERCASE, L"abc \u6C49", L"ABC \u6F22"},            // 汉 -> 漢
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " \"" << c.src << "\"");
        EXPECT_EQ(Map(c.flags, c.src), c.expected);
    }
}

TEST(LocaleMapping, LengthsAndBuffers)
{
    wchar_t buf[8];
    // A terminated source counts and writes its NUL.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, L"abc", -1, nullptr, 0), 4);
    // Exactly enough: three letters and the NUL. The same call with room for 3 fails below.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, L"abc", -1, buf, 4), 4);
    EXPECT_STREQ(buf, L"ABC");
    EXPECT_EQ(ErrorOf(LCMAP_UPPERCASE, L"abc", -1, buf, 3), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A counted source writes no NUL.
    std::fill(std::begin(buf), std::end(buf), L'#');
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, L"abcdef", 3, buf, 8), 3);
    // Reading a fourth unit shows that the '#' after the text is untouched. The caller has to
    // terminate the result of a counted source itself.
    EXPECT_EQ(std::wstring(buf, 4), L"ABC#");
    // The size follows the mapped text, which may be shorter or longer.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_FULLWIDTH, L"\uFF76\uFF9E", -1, nullptr, 0), 2);
    // One unit becomes two, a base and its mark, with no NUL because the source is counted. A
    // buffer sized from the source would be too small, so query the size first.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_HALFWIDTH, L"\u30AC", 1, nullptr, 0), 2);
    // Case mapping may work in place.
    wchar_t inPlace[] = L"mixed";
    // The 6 is five letters and the NUL.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, inPlace, -1, inPlace, 6), 6);
    EXPECT_STREQ(inPlace, L"MIXED");
    // UTF-8 in and out, lengths in bytes.
    char narrow[16];
    // Two ASCII bytes, three for the ideograph and one for the NUL make 6.
    EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, "ab\xE4\xB8\xAD", -1, narrow, 16), 6);
    EXPECT_STREQ(narrow, "AB\xE4\xB8\xAD");
    // The full-width A takes three bytes in UTF-8, and the counted source adds no NUL.
    EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_FULLWIDTH, "A", 1, nullptr, 0), 3);
    EXPECT_EQ(LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_LOWERCASE, L"Q", -1, buf, 8, nullptr, nullptr, 0), 2);
    EXPECT_STREQ(buf, L"q");
}

TEST(LocaleMapping, RefusesBadArgumentsAndFlagMixes)
{
    wchar_t buf[8];
    const DWORD param = ERROR_INVALID_PARAMETER, flags = ERROR_INVALID_FLAGS;
    EXPECT_EQ(ErrorOf(LCMAP_UPPERCASE, nullptr, -1, buf, 8), param);
    // A length of 0 is an error, not an empty string; an empty terminated string would be passed
    // with -1.
    EXPECT_EQ(ErrorOf(LCMAP_UPPERCASE, L"a", 0, buf, 8), param);
    // A null destination is accepted for a size query, where the size is 0; with a size of 8 it is
    // refused.
    EXPECT_EQ(ErrorOf(LCMAP_UPPERCASE, L"a", -1, nullptr, 8), param);
    EXPECT_EQ(ErrorOf(LCMAP_UPPERCASE, L"a", -1, buf, -1), param);
    wchar_t same[] = L"abc";
    EXPECT_EQ(ErrorOf(LCMAP_FULLWIDTH, same, -1, same, 4), param);  // only case maps in place
    // From here on the arguments are valid and the flags are at fault, which gives a different
    // error code.
    EXPECT_EQ(ErrorOf(0, L"a", -1, buf, 8), flags);
    EXPECT_EQ(ErrorOf(LCMAP_LOWERCASE | LCMAP_UPPERCASE, L"a", -1, buf, 8), flags);
    EXPECT_EQ(ErrorOf(LCMAP_HALFWIDTH | LCMAP_FULLWIDTH, L"a", -1, buf, 8), flags);
    EXPECT_EQ(ErrorOf(LCMAP_HIRAGANA | LCMAP_KATAKANA, L"a", -1, buf, 8), flags);
    EXPECT_EQ(ErrorOf(LCMAP_SIMPLIFIED_CHINESE | LCMAP_TRADITIONAL_CHINESE, L"a", -1, buf, 8), flags);
    EXPECT_EQ(ErrorOf(LCMAP_SORTKEY | LCMAP_LOWERCASE, L"a", -1, buf, 8), flags);
    // Chinese conversion can't be joined with a width mapping, although it does combine with upper
    // case in the Mappings table.
    EXPECT_EQ(ErrorOf(LCMAP_SIMPLIFIED_CHINESE | LCMAP_FULLWIDTH, L"a", -1, buf, 8), flags);
    // A comparison flag selects no mapping by itself; it has meaning next to LCMAP_SORTKEY. In the
    // same way LCMAP_LINGUISTIC_CASING below needs a case mapping to modify.
    EXPECT_EQ(ErrorOf(NORM_IGNORECASE, L"a", -1, buf, 8), flags);
    EXPECT_EQ(ErrorOf(LCMAP_LINGUISTIC_CASING, L"a", -1, buf, 8), flags);
    SetLastError(0);
    // The final argument must be 0. The same call with 0 succeeds in LengthsAndBuffers.
    EXPECT_EQ(LCMapStringEx(L"zh-CN", LCMAP_LOWERCASE, L"Q", -1, buf, 8, nullptr, nullptr, 1), 0);
    EXPECT_EQ(GetLastError(), param);
}

TEST(CharFunctions, CaseOfStringsSingleCharactersAndBuffers)
{
    // The text is an array because the functions rewrite it in place and return the pointer they
    // were given.
    wchar_t text[] = L"Mixed \u00E4\u00DF";
    EXPECT_EQ(CharUpperW(text), text);
    EXPECT_STREQ(text, L"MIXED \u00C4\u00DF");
    EXPECT_EQ(CharLowerW(text), text);
    EXPECT_STREQ(text, L"mixed \u00E4\u00DF");
    // A character in the pointer's low word comes back the same way.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(L'a')))),
              static_cast<ULONG_PTR>(L'A'));
    // 0xC4 is a character here, not an address, so it must be recognised by its small value and
    // never dereferenced.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(0xC4)))),
              static_cast<ULONG_PTR>(0xE4));
    EXPECT_EQ(CharUpperW(nullptr), nullptr);

    wchar_t buf[] = L"abc\0def";
    // The count of 5 covers a, b, c, the NUL and d, so d changes while e and f stay as they are.
    EXPECT_EQ(CharUpperBuffW(buf, 5), 5u);  // NULs inside the count are passed over
    // Both strings are built with an explicit length of 7; without it they would end at the
    // embedded NUL and the test would miss the D.
    EXPECT_EQ(std::wstring(buf, 7), std::wstring(L"ABC\0Def", 7));
    EXPECT_EQ(CharLowerBuffW(buf, 2), 2u);
    EXPECT_EQ(std::wstring(buf, 7), std::wstring(L"abC\0Def", 7));
    EXPECT_EQ(CharLowerBuffW(nullptr, 3), 0u);
}

TEST(CharFunctions, Classification)
{
    struct ClassCase {
        wchar_t ch;
        BOOL alpha, alnum, upper, lower;
    };
    const ClassCase cases[] = {
        {L'a', TRUE, TRUE, FALSE, TRUE},      {L'Z', TRUE, TRUE, TRUE, FALSE},
        {L'5', FALSE, TRUE, FALSE, FALSE},    {L'-', FALSE, FALSE, FALSE, FALSE},
        {L' ', FALSE, FALSE, FALSE, FALSE},   {L'\u00E9', TRUE, TRUE, FALSE, TRUE},
        {L'\u00DF', TRUE, TRUE, FALSE, TRUE}, {L'\u0394', TRUE, TRUE, TRUE, FALSE},
        {L'\u4E2D', TRUE, TRUE, FALSE, FALSE}, {L'\uFF15', FALSE, TRUE, FALSE, FALSE},
        {L'\u3042', TRUE, TRUE, FALSE, FALSE}, {L'\u3002', FALSE, FALSE, FALSE, FALSE},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.ch));
        // The results are compared with TRUE itself, so a predicate that returns some other
        // nonzero value fails.
        EXPECT_EQ(IsCharAlphaW(c.ch), c.alpha);
        EXPECT_EQ(IsCharAlphaNumericW(c.ch), c.alnum);
        EXPECT_EQ(IsCharUpperW(c.ch), c.upper);
        EXPECT_EQ(IsCharLowerW(c.ch), c.lower);
    }
}
