// CompareString, lstrcmp and the sort keys behind them: Windows' word sort,
// the same on every machine (see winnls.h).
//
// Every character gets a primary weight (what it is), a diacritic weight and
// case bits (upper case, katakana, width form). A sort key lists the primary
// weights of the whole string, then the diacritic weights, then the case
// bytes, then the word-sort punctuation (hyphen, apostrophe) with its
// position; sections end in 0x01 and every weight byte is 2 or more, so keys
// compare with memcmp level by level. CompareString compares the two keys.
#include "collate_internal.h"
#include "textinternal.h"
#include "winnls.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <vector>

namespace platform::text::tables {
// A run of characters of one class. No end is stored: a range reaches up to the next entry's
// first, so kClassRanges must be sorted and start at 0 for ClassOfChar, which steps back one entry
// from upper_bound.
struct ClassRange {
    char32_t first;
    uint8_t cls;
};
// Rows are sorted by ch for DecomposeChar's binary search. diacritic is on MarkWeight's scale,
// because ComposeChar compares the two directly.
struct Decomposition {
    char16_t ch;
    char16_t base;
    uint8_t diacritic;
};
struct WidthVariant {
    char16_t variant;
    char16_t plain;
    uint8_t wide;  // 1: a full-width form, 0: a half-width one
};
}  // namespace platform::text::tables

#include "collation_tables.inc"

namespace platform::text {

// ---- character tables --------------------------------------------------------------
CharClass ClassOfChar(char32_t c)
{
    if (c > 0x10FFFF)
        return kClassOther;
    const auto* begin = std::begin(tables::kClassRanges);
    const auto* end = std::end(tables::kClassRanges);
    const auto* it = std::upper_bound(begin, end, c, [](char32_t v, const tables::ClassRange& r) { return v < r.first; });
    return static_cast<CharClass>((it - 1)->cls);
}

// Marks U+0300 to U+036F get 1 to 112, so the acute U+0301 weighs 2. Others are folded into 112 to
// 239 and can share a weight; the result fits a byte and stays above 0, the weight of no mark.
int MarkWeight(char32_t m)
{
    if (m >= 0x300 && m <= 0x36F)
        return static_cast<int>(m - 0x300) + 1;
    return 112 + static_cast<int>(m % 128);
}

// On false, *base and *diacritic are left untouched; AnalyzeSlow relies on this when it tests
// whether base is still 0.
bool DecomposeChar(char32_t c, char32_t* base, int* diacritic)
{
    if (c < 0x80 || c > 0xFFFF)
        return false;
    const auto* begin = std::begin(tables::kDecompositions);
    const auto* end = std::end(tables::kDecompositions);
    const auto* it = std::lower_bound(begin, end, c, [](const tables::Decomposition& d, char32_t v) { return d.ch < v; });
    if (it == end || it->ch != c)
        return false;
    *base = it->base;
    *diacritic = it->diacritic;
    return true;
}

char32_t ComposeChar(char32_t base, char32_t mark)
{
    const int weight = MarkWeight(mark);
    for (const tables::Decomposition& d : tables::kDecompositions)
        if (d.base == base && d.diacritic == weight)
            return d.ch;
    return 0;
}

char32_t PlainOfWidthForm(char32_t c, bool* wide)
{
    if (c < 0x80 || c > 0xFFFF)
        return 0;
    const auto* begin = std::begin(tables::kWidthVariants);
    const auto* end = std::end(tables::kWidthVariants);
    const auto* it = std::lower_bound(begin, end, c, [](const tables::WidthVariant& w, char32_t v) { return w.variant < v; });
    if (it == end || it->variant != c)
        return 0;
    if (wide)
        *wide = it->wide != 0;
    return it->plain;
}

namespace {

// plain -> variant of one kind, sorted by the plain character.
std::vector<std::pair<char32_t, char32_t>> WidthFormsByPlain(bool wide)
{
    std::vector<std::pair<char32_t, char32_t>> v;
    for (const tables::WidthVariant& w : tables::kWidthVariants)
        if ((w.wide != 0) == wide)
            v.emplace_back(w.plain, w.variant);
    // The table is in order of variant, and a stable sort keeps that order among equal plain
    // characters, so FindForm returns the lowest variant when several share one.
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return v;
}

char32_t FindForm(const std::vector<std::pair<char32_t, char32_t>>& v, char32_t plain)
{
    auto it = std::lower_bound(v.begin(), v.end(), plain, [](const auto& p, char32_t x) { return p.first < x; });
    return it != v.end() && it->first == plain ? it->second : 0;
}

}  // namespace

char32_t WideFormOf(char32_t plain)
{
    static const auto forms = WidthFormsByPlain(true);
    return FindForm(forms, plain);
}

char32_t NarrowFormOf(char32_t plain)
{
    static const auto forms = WidthFormsByPlain(false);
    return FindForm(forms, plain);
}

// ---- weights -------------------------------------------------------------------------
namespace collate_detail {

// Primary weight bands, in sort order.
constexpr uint32_t kPunctBase = 0x10;                      // spaces and punctuation
// Each band is as wide as the offsets added to it, 0x110000 where that is a code point. Bands
// therefore don't overlap, and one integer comparison orders by band first, then within it.
constexpr uint32_t kPunctOther = kPunctBase + 0x40;        // + code point
constexpr uint32_t kSymbolBase = kPunctOther + 0x110000;   // "+<=>", then + 0x10 + code point
constexpr uint32_t kDigitBase = kSymbolBase + 0x10 + 0x110000;
constexpr uint32_t kNumberBase = kDigitBase + 0x10;        // + length of a number (SORT_DIGITSASNUMBERS)
constexpr uint32_t kLatinBase = kNumberBase + 0x10000;     // a..z
constexpr uint32_t kLetterBase = kLatinBase + 0x20;        // + lower-case code point
constexpr uint32_t kHanBase = kLetterBase + 0x110000;      // + pinyin rank
constexpr uint32_t kHanUnranked = kHanBase + 0x8000;       // + offset in the supplementary ideograph planes
// The largest primary, kOtherBase + 0x10FFFF = 4685967, has to stay below 254 * 254 * 254 to fit
// the three bytes of PushPrimary.
constexpr uint32_t kOtherBase = kHanUnranked + 0x20000;    // + code point

// ASCII punctuation in Windows' order (code point order, with the math
// signs after it); ' and - are the word sort's special characters.
constexpr wchar_t kAsciiPunct[] = L"\t\n\v\f\r !\"#$%&'()*,-./:;?@[\\]^_`{|}~";
constexpr wchar_t kAsciiSymbols[] = L"+<=>";

enum Kind : uint8_t { kIgnore, kNormal, kSymbolic, kSpecial, kMarkKind, kDigit };

// The key stores 2 + bits. Upper case has the highest bit, so on one character it outweighs kana
// and width: 'A' gives 0x12, 'a' 0x02.
enum CaseBit : uint8_t {
    kWidthBit = 0x04,  // a full-width or half-width form
    kKanaBit = 0x08,   // katakana
    kUpperBit = 0x10,
};

struct CharInfo {
    uint32_t primary = 0;
    uint8_t kind = kIgnore;
    uint8_t diacritic = 0;
    uint8_t caseBits = 0;
    uint8_t value = 0;  // kDigit: the digit; kSpecial: its rank among the special characters
};

// The cap keeps 2 + weight within a byte however many marks pile up: 200 + 100 gives 251, not a
// wrapped 44.
uint8_t AddDiacritic(int a, int b)
{
    return static_cast<uint8_t>(std::min(a + b, 251));
}

CharInfo Analyze(char32_t c);

CharInfo AnalyzeSlow(char32_t c)
{
    CharInfo r;
    if (c < 0x80) {
        const wchar_t w = static_cast<wchar_t>(c);
        // wcschr also finds the terminating null, so w is tested too; otherwise U+0000 would count
        // as punctuation.
        if (const wchar_t* p = std::wcschr(kAsciiPunct, w); p && w) {
            r.kind = (w == L'\'' || w == L'-') ? kSpecial : kSymbolic;
            r.primary = kPunctBase + static_cast<uint32_t>(p - kAsciiPunct);
            r.value = w == L'\'' ? 0 : 1;
            return r;
        }
        if (const wchar_t* p = std::wcschr(kAsciiSymbols, w); p && w) {
            r.kind = kSymbolic;
            r.primary = kSymbolBase + static_cast<uint32_t>(p - kAsciiSymbols);
            return r;
        }
    }
    bool wide = false;
    // A width form takes its weights from the plain character and adds one bit, which
    // NORM_IGNOREWIDTH can mask out. Half-width katakana also passes through the katakana branch
    // and gets both bits.
    if (char32_t plain = PlainOfWidthForm(c, &wide)) {
        r = Analyze(plain);
        r.caseBits |= kWidthBit;
        return r;
    }
    // Katakana lies 0x60 above hiragana: U+30A2 becomes U+3042. A voiced one is decomposed in the
    // nested call, as hiragana, so both scripts end up with the same primary and diacritic.
    if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE) {
        r = Analyze(c - 0x60);  // the hiragana
        r.caseBits |= kKanaBit;
        return r;
    }
    char32_t base = 0;
    int diacritic = 0;
    if (!DecomposeChar(c, &base, &diacritic)) {
        // Letters with a stroke sort with their letter, as accented ones do.
        switch (c) {
        case 0xD8: base = L'O'; diacritic = MarkWeight(0x338); break;
        case 0xF8: base = L'o'; diacritic = MarkWeight(0x338); break;
        case 0x110: base = L'D'; diacritic = MarkWeight(0x335); break;
        case 0x111: base = L'd'; diacritic = MarkWeight(0x335); break;
        case 0x141: base = L'L'; diacritic = MarkWeight(0x337); break;
        case 0x142: base = L'l'; diacritic = MarkWeight(0x337); break;
        default: break;
        }
    }
    if (base) {
        // Primary and case come from the base, so U+00C9 gets the primary of 'e', the upper-case
        // bit and the acute's weight 2.
        r = Analyze(base);
        if (r.kind != kMarkKind && r.kind != kIgnore)
            r.diacritic = AddDiacritic(r.diacritic, diacritic);
        return r;
    }
    const CharClass cls = ClassOfChar(c);
    switch (cls) {
    case kClassIgnorable:
        return r;
    case kClassMark:
        r.kind = kMarkKind;
        r.diacritic = static_cast<uint8_t>(MarkWeight(c));
        return r;
    case kClassSpace:
        // Other spaces sort with the space, apart only in the diacritic.
        r = Analyze(L' ');
        // The low six bits tell spaces apart: U+2003 gets 4, U+00A0 gets 33. The added 1 keeps
        // them above the plain space's 0.
        r.diacritic = static_cast<uint8_t>(1 + (c & 0x3F));
        return r;
    case kClassPunct:
        r.kind = kSymbolic;
        r.primary = kPunctOther + c;
        if (c == 0x2010 || c == 0x2011) {  // hyphen, non-breaking hyphen
            r.kind = kSpecial;
            r.value = static_cast<uint8_t>(c - 0x2010 + 2);
        }
        return r;
    case kClassSymbol:
        r.kind = kSymbolic;
        r.primary = kSymbolBase + 0x10 + c;
        return r;
    case kClassLetter: {
        r.kind = kNormal;
        // Rank 0 means no pinyin rank. Such a character goes on to the letter path below, whose
        // band lies ahead of the ranked ones.
        if (c >= tables::kHanFirst && c <= tables::kHanLast && tables::kHanRank[c - tables::kHanFirst]) {
            r.primary = kHanBase + tables::kHanRank[c - tables::kHanFirst];
            return r;
        }
        if (c >= 0x20000 && c < 0x40000) {
            r.primary = kHanUnranked + (c - 0x20000);
            return r;
        }
        const char32_t lower = static_cast<char32_t>(ToLowerChar(static_cast<wchar_t>(c)));
        if (lower != c)
            r.caseBits |= kUpperBit;
        r.primary = lower >= U'a' && lower <= U'z' ? kLatinBase + (lower - U'a') : kLetterBase + lower;
        return r;
    }
    case kClassOther:
        r.kind = kNormal;
        r.primary = kOtherBase + c;
        return r;
    default:  // digits
        r.kind = kDigit;
        r.value = static_cast<uint8_t>(cls - kClassDigit0);
        r.primary = kDigitBase + r.value;
        // U+0661 has the primary of '1' and the diacritic 1 + 0x66 = 103.
        if (c >= 0x80)  // digits of other scripts: same value, apart in the diacritic
            r.diacritic = static_cast<uint8_t>(1 + ((c >> 4) & 0x7F));
        return r;
    }
}

CharInfo Analyze(char32_t c)
{
    // Filled once from AnalyzeSlow. ASCII must not take a branch there that calls Analyze, since
    // entering this initialiser again is undefined. The space gets its weight from kAsciiPunct and
    // so never reaches the kClassSpace case.
    static const auto ascii = [] {
        std::array<CharInfo, 128> t{};
        for (char32_t i = 0; i < 128; ++i)
            t[i] = AnalyzeSlow(i);
        return t;
    }();
    return c < 128 ? ascii[c] : AnalyzeSlow(c);
}

struct KeyBuilder {
    std::string diacritics, cases, specials;
};

// Three base-254 digits, high one first, each raised by 2 to stay clear of the 0 and 1 used as
// terminators. 'b' gives 37, 142, 255 and 'c' gives 37, 143, 2, so a carry keeps the order.
void PushPrimary(std::string& key, uint32_t p)
{
    key += static_cast<char>(2 + p / (254 * 254));
    key += static_cast<char>(2 + (p / 254) % 254);
    key += static_cast<char>(2 + p % 254);
}

// Positions past 64515 count as 64515, the most two base-254 digits can hold.
void PushPosition(std::string& key, size_t pos)
{
    pos = std::min<size_t>(pos, 254 * 254 - 1);
    key += static_cast<char>(2 + pos / 254);
    key += static_cast<char>(2 + pos % 254);
}

}  // namespace collate_detail

// Appends to key without clearing it. One pass writes the primaries straight to key and collects
// the later levels in b, which are joined on at the end.
void AppendSortKey(const wchar_t* s, size_t n, DWORD flags, std::string& key)
{
    using namespace collate_detail;
    const bool ignoreNonspace = flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC);
    const bool ignoreSymbols = flags & NORM_IGNORESYMBOLS;
    const bool stringSort = flags & SORT_STRINGSORT;
    const bool numbers = flags & SORT_DIGITSASNUMBERS;
    // An ignored property is masked out of the case byte, not left out of the key, so the case
    // section keeps one byte per primary whatever the flags.
    uint8_t caseMask = kUpperBit | kKanaBit | kWidthBit;
    if (flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE))
        caseMask &= ~kUpperBit;
    if (flags & NORM_IGNOREKANATYPE)
        caseMask &= ~kKanaBit;
    if (flags & NORM_IGNOREWIDTH)
        caseMask &= ~kWidthBit;

    thread_local KeyBuilder b;
    b.diacritics.clear();
    b.cases.clear();
    b.specials.clear();
    size_t count = 0;        // primary weights so far
    // Guards b.diacritics.back(), which must not be called on an empty string. It is also cleared
    // by a hyphen or an ignored symbol, so that a mark after one doesn't land on the letter before
    // it.
    bool canTakeMark = false;
    auto emit = [&](uint32_t primary, int diacritic, uint8_t caseBits) {
        PushPrimary(key, primary);
        b.diacritics += static_cast<char>(2 + diacritic);
        b.cases += static_cast<char>(2 + (caseBits & caseMask));
        ++count;
        canTakeMark = true;
    };

    for (size_t i = 0; i < n;) {
        const CharInfo ci = Analyze(static_cast<char32_t>(s[i]));
        Kind kind = static_cast<Kind>(ci.kind);
        if (kind == kSpecial && stringSort)
            kind = kSymbolic;
        switch (kind) {
        case kIgnore:
            ++i;
            continue;
        case kMarkKind:
            if (canTakeMark) {
                // Changes the byte already stored, taking off the offset of 2 first. 'e' followed
                // by U+0301 goes from 2 to 4, the byte the precomposed letter gets, so both
                // spellings have equal keys.
                auto& last = reinterpret_cast<unsigned char&>(b.diacritics.back());
                last = static_cast<unsigned char>(2 + AddDiacritic(last - 2, ci.diacritic));
            }
            ++i;
            continue;
        case kSpecial:
            if (!ignoreSymbols) {
                // Records how many weights came before, not the string index. "co-op" stores
                // position 2 and otherwise equals "coop", so the two sort side by side, with
                // "coop" first because its key ends there.
                PushPosition(b.specials, count);
                b.specials += static_cast<char>(2 + ci.value * 2 + ((ci.caseBits & caseMask & kWidthBit) ? 1 : 0));
            }
            canTakeMark = false;
            ++i;
            continue;
        case kSymbolic:
            if (ignoreSymbols) {
                canTakeMark = false;
                ++i;
                continue;
            }
            break;
        case kDigit:
            if (numbers) {
                // A run of digits weighs as its length without leading zeros,
                // then its digits; the zeros count in the diacritic.
                size_t j = i, zeros = 0;
                std::vector<CharInfo> digits;
                for (; j < n; ++j) {
                    const CharInfo d = Analyze(static_cast<char32_t>(s[j]));
                    if (d.kind == kMarkKind || d.kind == kIgnore)
                        continue;
                    if (d.kind != kDigit)
                        break;
                    if (digits.empty() && d.value == 0)
                        ++zeros;
                    else
                        digits.push_back(d);
                }
                // Length goes first, so "10" (length 2) sorts after "9" (length 1). "007" gives
                // length 1 with diacritic 2 and equals "7" until the diacritic level; "0" has
                // length 0 and one zero. The cap on the length keeps it below kLatinBase.
                emit(kNumberBase + static_cast<uint32_t>(std::min<size_t>(digits.size(), 0xFFFF)),
                     AddDiacritic(static_cast<int>(std::min<size_t>(zeros, 251)), 0), 0);
                for (const CharInfo& d : digits)
                    emit(d.primary, d.diacritic, d.caseBits);
                i = j;
                continue;
            }
            break;
        case kNormal:
            break;
        }
        emit(ci.primary, ci.diacritic, ci.caseBits);
        ++i;
    }
    // The separator is smaller than any weight byte, so a prefix sorts before the longer string.
    // It is written even around an empty section, or different levels would be compared with each
    // other.
    key += '\x01';
    if (!ignoreNonspace)
        key += b.diacritics;
    key += '\x01';
    key += b.cases;
    key += '\x01';
    key += b.specials;
    key += '\0';
}

int CollateStrings(const wchar_t* a, size_t na, const wchar_t* b, size_t nb, DWORD flags)
{
    thread_local std::string ka, kb;
    ka.clear();
    kb.clear();
    AppendSortKey(a, na, flags, ka);
    AppendSortKey(b, nb, flags, kb);
    // std::string compares chars as unsigned bytes, as memcmp does, so weights of 128 and more
    // sort high. Two empty strings both give 1, 1, 1, 0 and compare equal.
    const int r = ka.compare(kb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace platform::text

// ---- the Win32 functions ----------------------------------------------------------------
namespace {

constexpr DWORD kCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS |
                                LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC | SORT_STRINGSORT |
                                NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH | NORM_LINGUISTIC_CASING;

// Returns 0 for failure, with the reason in SetLastError; the order -1, 0, 1 is therefore moved up
// by 2 to 1, 2, 3.
int CompareChecked(DWORD flags, LPCWSTR a, int na, LPCWSTR b, int nb)
{
    if (!a || !b) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~kCompareFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // Any negative count, not just -1, means null-terminated. Nulls inside an explicit count are
    // passed on as characters.
    const size_t la = na < 0 ? std::wcslen(a) : static_cast<size_t>(na);
    const size_t lb = nb < 0 ? std::wcslen(b) : static_cast<size_t>(nb);
    return platform::text::CollateStrings(a, la, b, lb, flags) + 2;
}

std::wstring WideOfUtf8(LPCSTR s, int n)
{
    return platform::text::Utf8ToWide(n < 0 ? std::string_view(s) : std::string_view(s, static_cast<size_t>(n)));
}

}  // namespace

int CompareStringW(LCID, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2)
{
    return CompareChecked(dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2);
}

// The null check has to come before the conversion, which reads through the pointers. The
// converted lengths are passed on, since the byte counts no longer fit the wide text.
int CompareStringA(LCID, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1, LPCSTR lpString2, int cchCount2)
{
    if (!lpString1 || !lpString2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::wstring a = WideOfUtf8(lpString1, cchCount1), b = WideOfUtf8(lpString2, cchCount2);
    return CompareChecked(dwCmpFlags, a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()));
}

int CompareStringEx(LPCWSTR, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2,
                    LPNLSVERSIONINFO lpVersionInformation, LPVOID lpReserved, LPARAM lParam)
{
    if (lpVersionInformation || lpReserved || lParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CompareChecked(dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2);
}

namespace {
// Unlike in CompareString, a null is no error here: it equals another null and sorts before any
// string, even an empty one.
int LstrCompare(LPCWSTR a, LPCWSTR b, DWORD flags)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return platform::text::CollateStrings(a, std::wcslen(a), b, std::wcslen(b), flags);
}

int LstrCompareA(LPCSTR a, LPCSTR b, DWORD flags)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    const std::wstring wa = platform::text::Utf8ToWide(a), wb = platform::text::Utf8ToWide(b);
    return platform::text::CollateStrings(wa.data(), wa.size(), wb.data(), wb.size(), flags);
}
}  // namespace

// With no flags, case decides only between otherwise equal strings: "a" sorts before "A", and both
// before "b".
int lstrcmpW(LPCWSTR a, LPCWSTR b) { return LstrCompare(a, b, 0); }
int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return LstrCompare(a, b, NORM_IGNORECASE); }
int lstrcmpA(LPCSTR a, LPCSTR b) { return LstrCompareA(a, b, 0); }
int lstrcmpiA(LPCSTR a, LPCSTR b) { return LstrCompareA(a, b, NORM_IGNORECASE); }
