// String order: CompareString's word sort, its flags and errors, the sort keys
// of LCMapString, and lstrcmp / CString::Collate on the same rules.
#include "afxstr.h"
#include "tchar_compat.h"
#include "winerror.h"
#include "winnls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each row is listed in one direction. The loop derives the swapped result and the lstrcmp result
// from the same expected value, so a new row adds three checks.
struct OrderCase {
    const wchar_t* a;
    const wchar_t* b;
    int expected;  // CSTR_LESS_THAN / CSTR_EQUAL / CSTR_GREATER_THAN
};

// The -1 lengths make both strings run to their NUL. A failed call returns 0, which equals no
// CSTR_ value, so an error shows up as a wrong order instead of passing unnoticed.
int Compare(DWORD flags, const wchar_t* a, const wchar_t* b)
{
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, flags, a, -1, b, -1);
}

// The CSTR_ results are 1, 2 and 3, so 4 - r swaps 1 with 3 and leaves CSTR_EQUAL (2) as it is.
int Reverse(int r) { return 4 - r; }

// Asks for the size first, then fills a buffer of exactly that size. With LCMAP_SORTKEY the output
// is bytes and n counts bytes, although the parameter is an LPWSTR; hence the cast. If the size
// query fails, n is 0, the second call is again a query returning 0, and the key comes back empty,
// so the caller has to check for that.
std::string SortKey(DWORD flags, const wchar_t* s)
{
    int n = LCMapStringW(LOCALE_SYSTEM_DEFAULT, LCMAP_SORTKEY | flags, s, -1, nullptr, 0);
    std::string key(static_cast<size_t>(n), '\0');
    EXPECT_EQ(LCMapStringW(LOCALE_SYSTEM_DEFAULT, LCMAP_SORTKEY | flags, s, -1,
                           reinterpret_cast<LPWSTR>(key.data()), n),
              n);
    return key;
}

}  // namespace

TEST(Collation, WordSortOrder)
{
    // The strongest difference decides first. "Aa" goes before "ab" because a < b outranks the
    // capital A. "co-op" falls between "coop" and "cop": without the hyphen it ties with "coop"
    // and the hyphen then puts it later, while against "cop" the third letter decides, o < p. The
    // last three rows run against code unit order (U+5317 is above U+4E0A, yet sorts first), so a
    // plain numeric comparison would fail them.
    const OrderCase cases[] = {
        {L"a", L"B", CSTR_LESS_THAN},          // letters first, case later
        {L"b", L"B", CSTR_LESS_THAN},          // lower case before upper case
        {L"abc", L"ABC", CSTR_LESS_THAN},
        {L"Aa", L"ab", CSTR_LESS_THAN},
        {L"abc", L"abc", CSTR_EQUAL},
        {L"", L"", CSTR_EQUAL},
        {L"", L"a", CSTR_LESS_THAN},
        {L"ab", L"abc", CSTR_LESS_THAN},
        {L"coop", L"co-op", CSTR_LESS_THAN},   // hyphen weighs only at the end
        {L"co-op", L"cop", CSTR_LESS_THAN},
        {L"its", L"it's", CSTR_LESS_THAN},
        {L"it's", L"itself", CSTR_LESS_THAN},
        {L"!", L"0", CSTR_LESS_THAN},          // punctuation, symbols, digits, letters
        {L" x", L"0", CSTR_LESS_THAN},
        {L"~", L"+", CSTR_LESS_THAN},
        {L"+", L"0", CSTR_LESS_THAN},
        {L"9", L"a", CSTR_LESS_THAN},
        {L"z1", L"za", CSTR_LESS_THAN},
        {L"10", L"9", CSTR_LESS_THAN},         // digit by digit without SORT_DIGITSASNUMBERS
        {L"resume", L"Resume", CSTR_LESS_THAN},
        {L"Resume", L"r\u00E9sum\u00E9", CSTR_LESS_THAN},  // accents count before case
        {L"r\u00F4le", L"roles", CSTR_LESS_THAN},
        {L"\u00E1", L"b", CSTR_LESS_THAN},
        {L"e\u0301", L"\u00E9", CSTR_EQUAL},   // decomposed and precomposed
        {L"\u00F8", L"p", CSTR_LESS_THAN},     // o with stroke sorts with o
        {L"A", L"\uFF21", CSTR_LESS_THAN},     // full-width form after the ordinary one
        {L"\u3042", L"\u30A2", CSTR_LESS_THAN},  // hiragana before katakana
        {L"z", L"\u03B1", CSTR_LESS_THAN},     // Latin, Greek, Cyrillic
        {L"\u03C9", L"\u0430", CSTR_LESS_THAN},
        {L"zebra", L"\u4E2D", CSTR_LESS_THAN},  // ideographs after every alphabet
        {L"9", L"\u4E00", CSTR_LESS_THAN},
        {L"\u5317\u4EAC", L"\u4E0A\u6D77", CSTR_LESS_THAN},  // bei jing < shang hai
        {L"\u94F6\u884C", L"\u4E2D\u56FD", CSTR_LESS_THAN},  // yin hang < zhong guo
        {L"\u963F", L"\u5DE6", CSTR_LESS_THAN},              // a < zuo
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.a << "\" vs \"" << c.b << "\"");
        EXPECT_EQ(Compare(0, c.a, c.b), c.expected);
        // Swapping the arguments must mirror the result; an order without this symmetry would
        // break any sort built on it.
        EXPECT_EQ(Compare(0, c.b, c.a), Reverse(c.expected));
        // lstrcmpW answers -1, 0 or 1, which is the CSTR_ value less 2: CSTR_LESS_THAN (1) becomes
        // -1.
        EXPECT_EQ(lstrcmpW(c.a, c.b), c.expected - 2);
    }
}

TEST(Collation, FlagsDecideWhatCounts)
{
    struct FlagCase {
        DWORD flags;
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    };
    const FlagCase cases[] = {
        {NORM_IGNORECASE, L"abc", L"ABC", CSTR_EQUAL},
        {NORM_IGNORECASE, L"a", L"B", CSTR_LESS_THAN},
        {LINGUISTIC_IGNORECASE, L"Case", L"case", CSTR_EQUAL},
        {NORM_IGNORENONSPACE, L"r\u00E9sum\u00E9", L"resume", CSTR_EQUAL},
        {NORM_IGNORENONSPACE, L"R\u00E9sum\u00E9", L"resume", CSTR_GREATER_THAN},  // case still counts
        {NORM_IGNORENONSPACE | NORM_IGNORECASE, L"R\u00C9SUM\u00C9", L"resume", CSTR_EQUAL},
        {NORM_IGNORESYMBOLS, L"co-op", L"coop", CSTR_EQUAL},
        {NORM_IGNORESYMBOLS, L"a b!", L"ab", CSTR_EQUAL},
        {NORM_IGNORESYMBOLS, L"$100", L"100", CSTR_EQUAL},
        {NORM_IGNORESYMBOLS, L"a.b", L"ac", CSTR_LESS_THAN},
        {NORM_IGNOREWIDTH, L"\uFF21\uFF42\uFF43", L"Abc", CSTR_EQUAL},
        {NORM_IGNOREWIDTH, L"\uFF71", L"\u30A2", CSTR_EQUAL},                // half-width katakana
        {NORM_IGNOREWIDTH, L"\uFF76\uFF9E", L"\u30AC", CSTR_EQUAL},          // with its voiced mark
        {NORM_IGNOREKANATYPE, L"\u3042", L"\u30A2", CSTR_EQUAL},
        {NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH, L"\uFF71", L"\u3042", CSTR_EQUAL},
        {NORM_IGNOREKANATYPE, L"\u304B", L"\u30AC", CSTR_LESS_THAN},         // the voiced mark is a diacritic
        {SORT_STRINGSORT, L"co-op", L"coop", CSTR_LESS_THAN},               // hyphen as a symbol
        {SORT_STRINGSORT, L"it's", L"its", CSTR_LESS_THAN},
        {SORT_DIGITSASNUMBERS, L"a2", L"a10", CSTR_LESS_THAN},
        {0, L"a2", L"a10", CSTR_GREATER_THAN},
        {SORT_DIGITSASNUMBERS, L"file7", L"file007", CSTR_LESS_THAN},      // equal numbers: zeros decide late
        {SORT_DIGITSASNUMBERS, L"file8", L"file007", CSTR_GREATER_THAN},
        {SORT_DIGITSASNUMBERS, L"x99y", L"x100", CSTR_LESS_THAN},
        {SORT_DIGITSASNUMBERS | NORM_IGNORECASE, L"File2", L"file10", CSTR_LESS_THAN},
        {SORT_DIGITSASNUMBERS, L"2", L"a", CSTR_LESS_THAN},
    };
    for (const FlagCase& c : cases) {
        // The flags print in hex so that a failing row can be matched to its flag bits.
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " \"" << c.a << "\" vs \"" << c.b << "\"");
        EXPECT_EQ(Compare(c.flags, c.a, c.b), c.expected);
        EXPECT_EQ(Compare(c.flags, c.b, c.a), Reverse(c.expected));
    }
}

TEST(Collation, LengthsAndBadArguments)
{
    // A count limits what is read, so "abcdef" with 3 is "abc". Counted and terminated arguments
    // can be mixed in one call.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, L"abcdef", 3, L"abc", -1), CSTR_EQUAL);
    // Two characters of "abc" make "ab", a prefix of the other side, and a prefix sorts first.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, L"abc", 2, L"abc", 3), CSTR_LESS_THAN);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, L"a\0b", 3, L"ab", 2), CSTR_EQUAL);  // NUL has no weight

    // The last error is cleared before each failing call, so the code read afterwards can't be
    // left over from an earlier one.
    SetLastError(0);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    // The strings are identical, so the 0 can come only from the flag check; an unsupported bit is
    // refused, not ignored.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x40000000, L"a", -1, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    SetLastError(0);
    // Even a zeroed version structure is refused: the pointer has to be null, as in the zh-CN call
    // below.
    NLSVERSIONINFO version{};
    EXPECT_EQ(CompareStringEx(LOCALE_NAME_USER_DEFAULT, 0, L"a", -1, L"b", -1, &version, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    EXPECT_EQ(CompareStringEx(L"zh-CN", NORM_IGNORECASE, L"ABC", -1, L"abc", -1, nullptr, nullptr, 0), CSTR_EQUAL);
    // The narrow form takes UTF-8 with byte lengths.
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "\xE5\x8C\x97\xE4\xBA\xAC", -1, "\xE4\xB8\x8A\xE6\xB5\xB7", -1),
              CSTR_LESS_THAN);
    // Three bytes of "abcdef" leave "abc", which differs from "ABC" in case alone, and lower case
    // goes first.
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "abcdef", 3, "ABC", -1), CSTR_LESS_THAN);
}

TEST(Collation, LstrcmpAndCollateSortAList)
{
    std::vector<CString> list = {L"\u4E2D\u56FD\u94F6\u884C", L"ABC", L"abc", L"\u5317\u4EAC", L"a-b", L"ab",
                                 L"10", L"9", L"\uFF22"};
    const std::vector<CString> expected = {L"10", L"9", L"ab", L"a-b", L"abc", L"ABC", L"\uFF22",
                                           L"\u5317\u4EAC", L"\u4E2D\u56FD\u94F6\u884C"};
    // No two entries compare equal, so there is just one sorted order and the instability of
    // std::sort can't affect the result.
    std::sort(list.begin(), list.end(), [](const CString& x, const CString& y) { return lstrcmp(x, y) < 0; });
    EXPECT_EQ(list, expected);
    // Sorting downwards and then reversing exercises the positive results of Collate, where the
    // lstrcmp sort relied on the negative ones.
    std::sort(list.begin(), list.end(), [](const CString& x, const CString& y) { return x.Collate(y) > 0; });
    std::reverse(list.begin(), list.end());
    EXPECT_EQ(list, expected);

    EXPECT_EQ(lstrcmpi(L"ABC", L"abc"), 0);
    EXPECT_EQ(lstrcmpi(L"a", L"B"), -1);
    // Null is a value of its own here: equal to null and before the empty string, in both
    // directions.
    EXPECT_EQ(lstrcmp(nullptr, nullptr), 0);
    EXPECT_EQ(lstrcmp(nullptr, L""), -1);
    EXPECT_EQ(lstrcmp(L"", nullptr), 1);
    EXPECT_EQ(lstrcmpA("a", "B"), -1);
    EXPECT_EQ(lstrcmpiA("ABC", "abc"), 0);

    EXPECT_EQ(CString(L"abc").CollateNoCase(L"ABC"), 0);
    EXPECT_EQ(CString(L"abc").Collate(L"ABC"), -1);
    EXPECT_EQ(CString(L"b").Collate(nullptr), 1);
    EXPECT_EQ(CStringA("a").Collate("B"), -1);
    EXPECT_EQ(CStringA("B").CollateNoCase("b"), 0);
}

TEST(Collation, SortKeysOrderAsTheComparison)
{
    // The list holds near neighbours and two spellings of the same accented word, so the keys must
    // reproduce ties as well as differences. The empty string checks that a key exists even
    // without any text.
    const wchar_t* words[] = {L"", L"a", L"A", L"ab", L"a-b", L"a b", L"abc", L"ABC", L"\u00E1bc", L"a\u0301bc",
                              L"co-op", L"coop", L"cop", L"\uFF21", L"10", L"9", L"a10", L"a2", L"a02",
                              L"\u3042", L"\u30A2", L"\uFF71", L"\u5317\u4EAC", L"\u4E0A\u6D77", L"$", L"!"};
    // A key is tied to the flags it was built with; the loop passes the same set to SortKey and to
    // Compare.
    const DWORD flagSets[] = {0,
                              NORM_IGNORECASE,
                              NORM_IGNORENONSPACE,
                              NORM_IGNORESYMBOLS,
                              SORT_STRINGSORT,
                              SORT_DIGITSASNUMBERS,
                              NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE,
                              NORM_IGNORECASE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS};
    for (DWORD flags : flagSets) {
        for (const wchar_t* a : words) {
            const std::string ka = SortKey(flags, a);
            // This has to stop the test: an empty key means the mapping failed, and back() on an
            // empty string is undefined.
            ASSERT_FALSE(ka.empty());
            EXPECT_EQ(ka.back(), '\0');
            for (const wchar_t* b : words) {
                SCOPED_TRACE(testing::Message() << std::hex << flags << " \"" << a << "\" vs \"" << b << "\"");
                const std::string kb = SortKey(flags, b);
                // memcmp compares unsigned bytes over the shorter length. If those bytes tie, the
                // shorter key goes first, as a prefix does.
                const int m = std::memcmp(ka.data(), kb.data(), std::min(ka.size(), kb.size()));
                const int byKey = m != 0 ? m : (ka.size() < kb.size() ? -1 : ka.size() > kb.size() ? 1 : 0);
                // memcmp promises a sign but no particular size, so the result is reduced to -1, 0
                // or 1 before it is set against the CSTR_ value less 2.
                EXPECT_EQ((byKey > 0) - (byKey < 0), Compare(flags, a, b) - 2);
            }
        }
    }
}

TEST(Collation, SortKeyBufferRules)
{
    const int n = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, L"abc", -1, nullptr, 0);
    ASSERT_GT(n, 3);
    // Four spare bytes filled with 0xEE follow the key, so a write past n shows up in key[n].
    std::vector<BYTE> key(static_cast<size_t>(n) + 4, 0xEE);
    SetLastError(0);
    // One byte short must fail outright with 0 instead of returning a truncated key, which would
    // sort wrongly without notice.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, L"abc", -1, reinterpret_cast<LPWSTR>(key.data()), n - 1),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, L"abc", -1, reinterpret_cast<LPWSTR>(key.data()), n), n);
    EXPECT_EQ(key[static_cast<size_t>(n) - 1], 0);
    EXPECT_EQ(key[static_cast<size_t>(n)], 0xEE);
    // A counted source makes the same key as the terminated one.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, L"abcdef", 3, nullptr, 0), n);
    // The narrow form makes the same key from UTF-8.
    std::vector<BYTE> narrow(static_cast<size_t>(n));
    EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, "abc", -1, reinterpret_cast<LPSTR>(narrow.data()), n),
              n);
    // The range is taken from narrow, which has n bytes, so the spare bytes at the end of key stay
    // out of the comparison.
    EXPECT_TRUE(std::equal(narrow.begin(), narrow.end(), key.begin()));
}
