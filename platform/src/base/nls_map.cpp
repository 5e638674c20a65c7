// LCMapString (case, width, kana, simplified/traditional Chinese, sort keys)
// and user32's character functions.
#include "collate_internal.h"
#include "textinternal.h"
#include "chinesescript.h"
#include "winnls.h"

#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform::text::nls_detail {

// Windows maps one character to one: where OpenCC's phrase rules change the
// length, each character is converted on its own.
std::wstring ConvertChinese(const std::wstring& in, bool toTraditional)
{
    std::wstring out;
    size_t start = 0;
    while (start <= in.size()) {  // NULs (a counted string may hold them) pass through
        size_t stop = in.find(L'\0', start);
        if (stop == std::wstring::npos)
            stop = in.size();
        const std::wstring piece = in.substr(start, stop - start);
        std::wstring mapped = ConvertChineseScript(piece, toTraditional);
        if (mapped.size() != piece.size()) {
            mapped = piece;
            for (wchar_t& c : mapped) {
                const std::wstring one = ConvertChineseScript(std::wstring(1, c), toTraditional);
                if (one.size() == 1)
                    c = one[0];
            }
        }
        out += mapped;
        if (stop < in.size())
            out += L'\0';
        start = stop + 1;
    }
    return out;
}

// ---- width and kana ----------------------------------------------------------------------------
constexpr char32_t kVoicedMark = 0x3099, kSemiVoicedMark = 0x309A;
constexpr char32_t kHalfVoiced = 0xFF9E, kHalfSemiVoiced = 0xFF9F;

std::wstring ToFullWidth(const std::wstring& s)
{
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char32_t c = static_cast<char32_t>(s[i]);
        bool wide = false;
        char32_t plain = PlainOfWidthForm(c, &wide);
        if (plain && !wide) {
            // A half-width kana and its voiced mark become one character.
            if (i + 1 < s.size() && (s[i + 1] == wchar_t(kHalfVoiced) || s[i + 1] == wchar_t(kHalfSemiVoiced))) {
                const char32_t mark = s[i + 1] == wchar_t(kHalfVoiced) ? kVoicedMark : kSemiVoicedMark;
                if (char32_t composed = ComposeChar(plain, mark)) {
                    out += static_cast<wchar_t>(composed);
                    ++i;
                    continue;
                }
            }
            if (c == kHalfVoiced)
                plain = 0x309B;  // a mark on its own is the spacing one
            else if (c == kHalfSemiVoiced)
                plain = 0x309C;
            out += static_cast<wchar_t>(plain);
        } else if (char32_t w = WideFormOf(c)) {
            out += static_cast<wchar_t>(w);
        } else {
            out += s[i];
        }
    }
    return out;
}

std::wstring ToHalfWidth(const std::wstring& s)
{
    std::wstring out;
    out.reserve(s.size());
    for (wchar_t wc : s) {
        const char32_t c = static_cast<char32_t>(wc);
        bool wide = false;
        if (char32_t plain = PlainOfWidthForm(c, &wide); plain && wide) {
            out += static_cast<wchar_t>(plain);
            continue;
        }
        if (char32_t narrow = NarrowFormOf(c)) {
            out += static_cast<wchar_t>(narrow);
            continue;
        }
        if (c == 0x309B || c == 0x309C) {
            out += static_cast<wchar_t>(c == 0x309B ? kHalfVoiced : kHalfSemiVoiced);
            continue;
        }
        // A voiced katakana becomes the half-width kana and its mark.
        char32_t base = 0;
        int diacritic = 0;
        if (c >= 0x30A1 && c <= 0x30FA && DecomposeChar(c, &base, &diacritic)) {
            const char32_t narrowBase = NarrowFormOf(base);
            if (narrowBase && (diacritic == MarkWeight(kVoicedMark) || diacritic == MarkWeight(kSemiVoicedMark))) {
                out += static_cast<wchar_t>(narrowBase);
                out += static_cast<wchar_t>(diacritic == MarkWeight(kVoicedMark) ? kHalfVoiced : kHalfSemiVoiced);
                continue;
            }
        }
        out += wc;
    }
    return out;
}

bool IsKatakana(wchar_t c) { return (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE; }
bool IsHiragana(wchar_t c) { return (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E; }

// ---- LCMapString --------------------------------------------------------------------------------
constexpr DWORD kCaseFlags = LCMAP_LOWERCASE | LCMAP_UPPERCASE;
constexpr DWORD kKanaFlags = LCMAP_HIRAGANA | LCMAP_KATAKANA;
constexpr DWORD kWidthFlags = LCMAP_HALFWIDTH | LCMAP_FULLWIDTH;
constexpr DWORD kChineseFlags = LCMAP_SIMPLIFIED_CHINESE | LCMAP_TRADITIONAL_CHINESE;
constexpr DWORD kSortFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS |
                             LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC | SORT_STRINGSORT |
                             NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH | NORM_LINGUISTIC_CASING;

bool ValidMapFlags(DWORD f)
{
    const DWORD known = kCaseFlags | LCMAP_SORTKEY | kKanaFlags | kWidthFlags | LCMAP_LINGUISTIC_CASING |
                        kChineseFlags | kSortFlags;
    if (f & ~known)
        return false;
    if (f & LCMAP_SORTKEY)
        return (f & ~(LCMAP_SORTKEY | kSortFlags)) == 0;
    if (f & kSortFlags)
        return false;
    if ((f & kCaseFlags) == kCaseFlags || (f & kKanaFlags) == kKanaFlags || (f & kWidthFlags) == kWidthFlags ||
        (f & kChineseFlags) == kChineseFlags)
        return false;
    if ((f & LCMAP_LINGUISTIC_CASING) && !(f & kCaseFlags))
        return false;
    if ((f & kChineseFlags) && (f & ~(kChineseFlags | kCaseFlags | LCMAP_LINGUISTIC_CASING)))
        return false;
    return (f & ~LCMAP_LINGUISTIC_CASING) != 0;
}

std::wstring MapText(std::wstring s, DWORD f)
{
    if (f & LCMAP_FULLWIDTH)
        s = ToFullWidth(s);
    for (wchar_t& c : s) {
        if ((f & LCMAP_HIRAGANA) && IsKatakana(c))
            c -= 0x60;
        else if ((f & LCMAP_KATAKANA) && IsHiragana(c))
            c += 0x60;
    }
    if (f & LCMAP_HALFWIDTH)
        s = ToHalfWidth(s);
    if (f & kChineseFlags)
        s = ConvertChinese(s, (f & LCMAP_TRADITIONAL_CHINESE) != 0);
    if (f & LCMAP_LOWERCASE)
        for (wchar_t& c : s)
            c = ToLowerChar(c);
    if (f & LCMAP_UPPERCASE)
        for (wchar_t& c : s)
            c = ToUpperChar(c);
    return s;
}

int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// Copies a result of `size` units (characters or key bytes) with Windows' rules.
template <class T>
int Deliver(const T* data, size_t size, T* dest, int cchDest)
{
    if (cchDest == 0)
        return static_cast<int>(size);
    if (size > static_cast<size_t>(cchDest))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memmove(dest, data, size * sizeof(T));
    return static_cast<int>(size);
}

// `text` holds the source with its NUL when the caller gave no length.
template <class Ch>
int MapChecked(DWORD f, const std::wstring& text, bool terminated, Ch* dest, int cchDest)
{
    if (f & LCMAP_SORTKEY) {
        std::string key;
        AppendSortKey(text.data(), text.size() - (terminated ? 1 : 0), f & kSortFlags, key);
        return Deliver(reinterpret_cast<const BYTE*>(key.data()), key.size(), reinterpret_cast<BYTE*>(dest),
                       cchDest);
    }
    const std::wstring mapped = MapText(text, f);
    if constexpr (sizeof(Ch) == sizeof(wchar_t)) {
        return Deliver(mapped.data(), mapped.size(), dest, cchDest);
    } else {
        const std::string bytes = WideToUtf8(mapped);
        return Deliver(bytes.data(), bytes.size(), dest, cchDest);
    }
}

}  // namespace platform::text::nls_detail

int LCMapStringW(LCID, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest)
{
    using namespace platform::text::nls_detail;
    if (!lpSrcStr || cchSrc == 0 || cchDest < 0 || (cchDest > 0 && !lpDestStr))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!ValidMapFlags(dwMapFlags))
        return Fail(ERROR_INVALID_FLAGS);
    // Only the case mappings may work in place.
    if (lpSrcStr == lpDestStr && (dwMapFlags & ~(kCaseFlags | LCMAP_LINGUISTIC_CASING)))
        return Fail(ERROR_INVALID_PARAMETER);
    const size_t n = cchSrc < 0 ? std::wcslen(lpSrcStr) + 1 : static_cast<size_t>(cchSrc);
    return MapChecked(dwMapFlags, std::wstring(lpSrcStr, n), cchSrc < 0, lpDestStr, cchDest);
}

int LCMapStringA(LCID, DWORD dwMapFlags, LPCSTR lpSrcStr, int cchSrc, LPSTR lpDestStr, int cchDest)
{
    using namespace platform::text::nls_detail;
    if (!lpSrcStr || cchSrc == 0 || cchDest < 0 || (cchDest > 0 && !lpDestStr))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!ValidMapFlags(dwMapFlags))
        return Fail(ERROR_INVALID_FLAGS);
    if (lpSrcStr == lpDestStr && (dwMapFlags & ~(kCaseFlags | LCMAP_LINGUISTIC_CASING)))
        return Fail(ERROR_INVALID_PARAMETER);
    const size_t n = cchSrc < 0 ? std::strlen(lpSrcStr) + 1 : static_cast<size_t>(cchSrc);
    const std::wstring text = platform::text::Utf8ToWide(std::string_view(lpSrcStr, n));
    return MapChecked(dwMapFlags, text, cchSrc < 0, lpDestStr, cchDest);
}

int LCMapStringEx(LPCWSTR, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest,
                  LPNLSVERSIONINFO lpVersionInformation, LPVOID lpReserved, LPARAM sortHandle)
{
    if (lpVersionInformation || lpReserved || sortHandle)
        return platform::text::nls_detail::Fail(ERROR_INVALID_PARAMETER);
    return LCMapStringW(LOCALE_USER_DEFAULT, dwMapFlags, lpSrcStr, cchSrc, lpDestStr, cchDest);
}

// ---- user32's character functions -------------------------------------------------------------
namespace {

bool CarriesOneChar(LPWSTR p) { return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0; }

LPWSTR MapCharOrString(LPWSTR p, wchar_t (*map)(wchar_t))
{
    if (CarriesOneChar(p)) {
        const auto c = static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(p));
        return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<uint16_t>(map(c))));
    }
    for (wchar_t* q = p; *q; ++q)
        *q = map(*q);
    return p;
}

DWORD MapBuffer(LPWSTR p, DWORD n, wchar_t (*map)(wchar_t))
{
    if (!p)
        return 0;
    for (DWORD i = 0; i < n; ++i)
        p[i] = map(p[i]);
    return n;
}

wchar_t UpperOf(wchar_t c) { return platform::text::ToUpperChar(c); }
wchar_t LowerOf(wchar_t c) { return platform::text::ToLowerChar(c); }

}  // namespace

LPWSTR CharUpperW(LPWSTR lpsz) { return MapCharOrString(lpsz, UpperOf); }
LPWSTR CharLowerW(LPWSTR lpsz) { return MapCharOrString(lpsz, LowerOf); }
DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength) { return MapBuffer(lpsz, cchLength, UpperOf); }
DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength) { return MapBuffer(lpsz, cchLength, LowerOf); }

BOOL IsCharAlphaW(WCHAR ch)
{
    return platform::text::ClassOfChar(static_cast<char32_t>(ch)) == platform::text::kClassLetter;
}

BOOL IsCharAlphaNumericW(WCHAR ch)
{
    const auto cls = platform::text::ClassOfChar(static_cast<char32_t>(ch));
    return cls == platform::text::kClassLetter || cls >= platform::text::kClassDigit0;
}

BOOL IsCharUpperW(WCHAR ch) { return _istupper(static_cast<wint_t>(ch)) ? TRUE : FALSE; }
BOOL IsCharLowerW(WCHAR ch) { return _istlower(static_cast<wint_t>(ch)) ? TRUE : FALSE; }
