// The CRT text functions of tchar_compat.h, with Windows' semantics: 32-bit
// long, MSVC's _s error handling (made safe: no handler, the destination is
// emptied), Unicode-wide classification that does not depend on the process
// locale (Qt sets the user's locale; Windows' CRT starts in "C").
#include "tchar_compat.h"
#include "textinternal.h"
#include "winerror.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <wctype.h>

namespace platform::text {
namespace {

// Full Unicode ctype tables whatever the process locale is; null if missing.
locale_t CtypeUtf8Locale()
{
    // The static is initialised once, on first use, and the handle is kept for the life of the
    // process. Two spellings of the locale name are tried because systems differ in which they
    // list. If both fail, null is cached and the callers must fall back by themselves.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C.utf8", (locale_t)0);
        return l;
    }();
    return loc;
}

// A fixed "C" locale, so that number parsing takes '.' as the decimal point even when the process
// locale uses a comma. CrtClassify also uses it for ASCII when the UTF-8 tables are missing.
locale_t NumericCLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

// Space plus the run from tab (0x09) to carriage return (0x0D). The argument is unsigned, so
// callers must widen a char through unsigned char first, or bytes from 0x80 up would turn into
// huge values.
bool AsciiSpace(unsigned c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

}  // namespace

// ASCII is mapped by arithmetic and needs no locale; other characters go through the UTF-8 tables
// and come back unchanged if those are missing. The cast to uint32_t matters where wchar_t is
// signed: a negative value would otherwise pass the "< 0x80" test.
wchar_t ToUpperChar(wchar_t c)
{
    if (static_cast<uint32_t>(c) < 0x80)
        return (c >= L'a' && c <= L'z') ? c - 32 : c;
    locale_t l = CtypeUtf8Locale();
    return l ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), l)) : c;
}

wchar_t ToLowerChar(wchar_t c)
{
    if (static_cast<uint32_t>(c) < 0x80)
        return (c >= L'A' && c <= L'Z') ? c + 32 : c;
    locale_t l = CtypeUtf8Locale();
    return l ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), l)) : c;
}

// The narrow version maps ASCII letters only. Bytes from 0x80 up may be parts of a multi-byte
// character, so they are returned untouched.
char ToUpperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

char ToLowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool IsSpaceChar(wchar_t c)
{
    if (static_cast<uint32_t>(c) < 0x80)
        return AsciiSpace(static_cast<unsigned>(c));
    locale_t l = CtypeUtf8Locale();
    // Without the tables, 0x3000 is the one value above ASCII that still counts as a space.
    return l ? iswspace_l(static_cast<wint_t>(c), l) != 0 : c == 0x3000;
}

bool IsSpaceChar(char c)
{
    return AsciiSpace(static_cast<unsigned char>(c));
}

}  // namespace platform::text

namespace {
using platform::text::ToLowerChar;
using platform::text::ToUpperChar;

// ---- printf family ------------------------------------------------------------------
template <class Ch>
int CrtCopyOut(Ch* dst, const std::basic_string<Ch>& s, size_t n)
{
    // Copies n characters, which may be fewer than s holds, and adds the terminator, so dst needs
    // room for n + 1. The result is the count without the terminator.
    std::char_traits<Ch>::copy(dst, s.data(), n);
    dst[n] = Ch(0);
    return static_cast<int>(n);
}

// Applies one function's buffer rules to formatted text.
template <class Ch>
int CrtEmitFormatted(int kind, Ch* buf, size_t size, size_t count, const std::basic_string<Ch>& s)
{
    using namespace platform::fmt;
    // The printf functions return int, so a longer text has no valid count and is refused before
    // the buffer is touched.
    const size_t len = s.size();
    if (len > static_cast<size_t>(INT_MAX))
        return -1;
    switch (kind) {
    case kCount:
        return static_cast<int>(len);
    // No capacity is known for this kind: the caller's buffer must hold the whole text and its
    // terminator.
    case kSprintf:
        if (!buf) {
            errno = EINVAL;
            return -1;
        }
        return CrtCopyOut(buf, s, len);
    case kWsprintf:
        if (!buf)
            return -1;
        // At most 1023 characters and a terminator are written, so a 1024-character buffer is
        // enough. The return value is the cut length, not the full one.
        return CrtCopyOut(buf, s, std::min<size_t>(len, 1023));
    case kSnprintf:
        if (!buf && count == 0)
            return static_cast<int>(len);  // size query, as the CRT allows
        if (!buf) {
            errno = EINVAL;
            return -1;
        }
        // The text must be shorter than count for the terminator to fit. With count 4, "abc" is
        // stored and returns 3, while "abcd" is cut to "abc" and returns -1.
        if (len < count)
            return CrtCopyOut(buf, s, len);
        if (count > 0)
            CrtCopyOut(buf, s, count - 1);
        return -1;
    case kC99:
        // A count of 0 asks for the length and leaves buf alone, whether or not it is null. With
        // any other count, text that does not fit is cut, terminated and reported as -1.
        if (count == 0)
            return static_cast<int>(len);
        if (!buf)
            return -1;
        if (len < count)
            return CrtCopyOut(buf, s, len);
        CrtCopyOut(buf, s, count - 1);
        return -1;
    case kSprintfS:
        if (!buf || size == 0) {
            errno = EINVAL;
            return -1;
        }
        if (len < size)
            return CrtCopyOut(buf, s, len);
        // Unlike the count-limited kinds, this one never leaves a cut text behind: the buffer is
        // emptied and errno tells the caller why.
        buf[0] = Ch(0);
        errno = ERANGE;
        return -1;
    case kSnprintfS: {
        if (!buf || size == 0) {
            errno = EINVAL;
            return -1;
        }
        // Here size is the buffer's capacity and count the most characters wanted; _TRUNCATE means
        // "as many as fit". Both limits must hold for a full copy.
        size_t limit = count == _TRUNCATE ? size - 1 : count;
        if (len <= limit && len < size)
            return CrtCopyOut(buf, s, len);
        // Cutting is allowed when the caller asked for it, by _TRUNCATE or by a count that fits
        // the buffer. For "abcdef", size 8 and count 3 store "abc" and return -1; size 4 and count
        // 10 is an error instead, which empties the buffer and sets ERANGE.
        if (count == _TRUNCATE || count < size) {
            CrtCopyOut(buf, s, std::min(limit, size - 1));
            return -1;
        }
        buf[0] = Ch(0);
        errno = ERANGE;
        return -1;
    }
    default:
        return -1;
    }
}

// Shared path of the whole printf family: the text is first formatted in full into a string, then
// CrtEmitFormatted stores it by the rules of kind. The length is therefore exact even when the
// buffer is too small or absent.
template <class Ch>
int CrtVPrint(int kind, Ch* buf, size_t size, size_t count, const Ch* fmt, va_list args)
{
    if (!fmt) {
        errno = EINVAL;
        // Only a known capacity permits this write. Wrappers that pass size 0 because they have
        // none leave the buffer as it was.
        if (buf && size > 0)
            buf[0] = Ch(0);
        return -1;
    }
    std::basic_string<Ch> s;
    platform::text::VFormatAppend(s, fmt, args);
    return CrtEmitFormatted(kind, buf, size, count, s);
}

}  // namespace

// The variadic entry points only wrap their arguments in a va_list, which CrtVPrint consumes once;
// kind decides which of size and count has a meaning.
int platform::fmt::PrintfW(int kind, wchar_t* buf, size_t size, size_t count, const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int r = CrtVPrint(kind, buf, size, count, fmt, ap);
    va_end(ap);
    return r;
}

int platform::fmt::PrintfA(int kind, char* buf, size_t size, size_t count, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int r = CrtVPrint(kind, buf, size, count, fmt, ap);
    va_end(ap);
    return r;
}

int _vsnwprintf(wchar_t* buf, size_t count, const wchar_t* fmt, va_list args)
{ return CrtVPrint(platform::fmt::kSnprintf, buf, 0, count, fmt, args); }
int vswprintf_s(wchar_t* buf, size_t size, const wchar_t* fmt, va_list args)
{ return CrtVPrint(platform::fmt::kSprintfS, buf, size, 0, fmt, args); }
int _vsnwprintf_s(wchar_t* buf, size_t size, size_t count, const wchar_t* fmt, va_list args)
{ return CrtVPrint(platform::fmt::kSnprintfS, buf, size, count, fmt, args); }
int _vswprintf(wchar_t* buf, const wchar_t* fmt, va_list args)
{ return CrtVPrint(platform::fmt::kSprintf, buf, 0, 0, fmt, args); }
// The template argument is spelled out because Ch cannot be deduced from a nullptr buffer.
int _vscwprintf(const wchar_t* fmt, va_list args)
{ return CrtVPrint<wchar_t>(platform::fmt::kCount, nullptr, 0, 0, fmt, args); }
int wvsprintfW(LPWSTR buf, LPCWSTR fmt, va_list args)
{ return CrtVPrint<wchar_t>(platform::fmt::kWsprintf, buf, 0, 0, fmt, args); }
int _vsnprintf(char* buf, size_t count, const char* fmt, va_list args)
{ return CrtVPrint(platform::fmt::kSnprintf, buf, 0, count, fmt, args); }
int vsprintf_s(char* buf, size_t size, const char* fmt, va_list args)
{ return CrtVPrint(platform::fmt::kSprintfS, buf, size, 0, fmt, args); }
int _vsnprintf_s(char* buf, size_t size, size_t count, const char* fmt, va_list args)
{ return CrtVPrint(platform::fmt::kSnprintfS, buf, size, count, fmt, args); }
int _vscprintf(const char* fmt, va_list args)
{ return CrtVPrint<char>(platform::fmt::kCount, nullptr, 0, 0, fmt, args); }
int wvsprintfA(LPSTR buf, LPCSTR fmt, va_list args)
{ return CrtVPrint<char>(platform::fmt::kWsprintf, buf, 0, 0, fmt, args); }

// ---- comparisons and case -------------------------------------------------------------
namespace {

// Compares after folding both sides to lower case, for at most n characters or up to the
// terminator. Folding down rather than up affects the order: '_' (95) sorts before 'b' (98),
// though it would come after 'B' (66).
template <class Ch>
int CrtFoldedCompare(const Ch* a, const Ch* b, size_t n)
{
    if (!a || !b) {
        errno = EINVAL;
        return INT_MAX;  // the CRT's _NLSCMPERROR
    }
    for (size_t i = 0; i < n; ++i) {
        using U = std::make_unsigned_t<Ch>;
        // Compared as unsigned, so that narrow bytes from 0x80 up sort after ASCII also where char
        // is signed.
        auto ca = static_cast<U>(ToLowerChar(a[i]));
        auto cb = static_cast<U>(ToLowerChar(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

template <class Ch>
Ch* CrtMapCase(Ch* s, bool upper)
{
    if (s)
        for (Ch* p = s; *p; ++p)
            *p = upper ? ToUpperChar(*p) : ToLowerChar(*p);
    return s;
}

// Checks the buffer before changing it. A terminator must lie within size characters: "abc" with
// size 4 is converted, while with size 3 it counts as unterminated, is emptied and gives EINVAL.
template <class Ch>
errno_t CrtMapCaseS(Ch* s, size_t size, bool upper)
{
    if (!s || size == 0)
        return errno = EINVAL;
    size_t n = 0;
    while (n < size && s[n])
        ++n;
    if (n == size) {  // unterminated
        s[0] = Ch(0);
        return errno = EINVAL;
    }
    CrtMapCase(s, upper);
    return 0;
}

// Reverses in place and leaves the terminator where it is; null is handed back as null.
template <class Ch>
Ch* CrtReverse(Ch* s)
{
    if (s)
        std::reverse(s, s + std::char_traits<Ch>::length(s));
    return s;
}

// The copy comes from malloc, so the caller owns it and must release it with free. Null means
// either a null source or a failed allocation.
template <class Ch>
Ch* CrtDuplicate(const Ch* s)
{
    if (!s)
        return nullptr;
    size_t n = std::char_traits<Ch>::length(s) + 1;
    auto* d = static_cast<Ch*>(malloc(n * sizeof(Ch)));
    if (d)
        std::char_traits<Ch>::copy(d, s, n);
    return d;
}

}  // namespace

int _wcsicmp(const wchar_t* a, const wchar_t* b) { return CrtFoldedCompare(a, b, SIZE_MAX); }
// A zero n returns 0 before the pointers are looked at, so null arguments give INT_MAX only when
// there is something to compare.
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) { return n ? CrtFoldedCompare(a, b, n) : 0; }
int _stricmp(const char* a, const char* b) { return CrtFoldedCompare(a, b, SIZE_MAX); }
int _strnicmp(const char* a, const char* b, size_t n) { return n ? CrtFoldedCompare(a, b, n) : 0; }
wchar_t* _wcsdup(const wchar_t* s) { return CrtDuplicate(s); }
char* _strdup(const char* s) { return CrtDuplicate(s); }
wchar_t* _wcsupr(wchar_t* s) { return CrtMapCase(s, true); }
wchar_t* _wcslwr(wchar_t* s) { return CrtMapCase(s, false); }
char* _strupr(char* s) { return CrtMapCase(s, true); }
char* _strlwr(char* s) { return CrtMapCase(s, false); }
errno_t _wcsupr_s(wchar_t* s, size_t size) { return CrtMapCaseS(s, size, true); }
errno_t _wcslwr_s(wchar_t* s, size_t size) { return CrtMapCaseS(s, size, false); }
errno_t _strupr_s(char* s, size_t size) { return CrtMapCaseS(s, size, true); }
errno_t _strlwr_s(char* s, size_t size) { return CrtMapCaseS(s, size, false); }
wchar_t* _wcsrev(wchar_t* s) { return CrtReverse(s); }
char* _strrev(char* s) { return CrtReverse(s); }

// The position between calls is kept per thread, not per string: pass s once, then null to
// continue. Starting a second string on the same thread drops the place in the first; strtok_s
// avoids that with the caller's own context.
wchar_t* _wcstok(wchar_t* s, const wchar_t* delim)
{
    static thread_local wchar_t* t_next = nullptr;
    return ::wcstok(s, delim, &t_next);
}

char* strtok_s(char* s, const char* delim, char** context)
{
    return strtok_r(s, delim, context);
}

// ---- secure copies ------------------------------------------------------------------------
namespace {

// Stops at max without reading s[max], so it also works on a buffer with no terminator; a result
// equal to max means none was found.
template <class Ch>
size_t CrtBoundedLength(const Ch* s, size_t max)
{
    size_t n = 0;
    while (n < max && s[n])
        ++n;
    return n;
}

// Common body of the copy functions. limited says whether count applies; size counts characters,
// including room for the terminator. Apart from truncation, a failure empties dst if it can be
// written, and the error is both returned and put in errno.
template <class Ch>
errno_t CrtCopyS(Ch* dst, size_t size, const Ch* src, size_t count, bool limited)
{
    // A call with no destination, no size and nothing to copy is a valid no-op, so it must be let
    // through before the check below rejects the null dst.
    if (limited && !dst && size == 0 && count == 0)
        return 0;
    if (!dst || size == 0)
        return errno = EINVAL;
    if (!src) {
        dst[0] = Ch(0);
        if (limited && count == 0)
            return 0;
        return errno = EINVAL;
    }
    size_t n = CrtBoundedLength(src, limited ? count : SIZE_MAX);
    // Equality is already too long, because the terminator needs a place. With size 4 and source
    // "abcdef", a count of 3 copies "abc" and returns 0, _TRUNCATE stores "abc" and returns
    // STRUNCATE, and a count of 5 empties dst and gives ERANGE.
    if (n >= size) {
        if (limited && count == _TRUNCATE) {
            std::char_traits<Ch>::move(dst, src, size - 1);
            dst[size - 1] = Ch(0);
            return STRUNCATE;
        }
        dst[0] = Ch(0);
        return errno = ERANGE;
    }
    // move rather than copy, so source and destination may overlap.
    std::char_traits<Ch>::move(dst, src, n);
    dst[n] = Ch(0);
    return 0;
}

// Appends under the same rules as CrtCopyS, but the existing text takes up part of size. A null
// source with a count of 0 succeeds and, unlike in CrtCopyS, leaves dst as it was.
template <class Ch>
errno_t CrtCatS(Ch* dst, size_t size, const Ch* src, size_t count, bool limited)
{
    if (!dst || size == 0)
        return errno = EINVAL;
    if (!src) {
        if (limited && count == 0)
            return 0;
        dst[0] = Ch(0);
        return errno = EINVAL;
    }
    size_t d = CrtBoundedLength(dst, size);
    if (d == size) {  // unterminated destination
        dst[0] = Ch(0);
        return errno = EINVAL;
    }
    size_t n = CrtBoundedLength(src, limited ? count : SIZE_MAX);
    // With size 8, "abcde" and "xyz" need nine places, so the sum 5 + 3 = 8 fails. _TRUNCATE then
    // adds the 8 - 1 - 5 = 2 characters that fit, giving "abcdexy"; without it the old text is
    // lost too, as dst is emptied.
    if (d + n >= size) {
        if (limited && count == _TRUNCATE) {
            std::char_traits<Ch>::move(dst + d, src, size - 1 - d);
            dst[size - 1] = Ch(0);
            return STRUNCATE;
        }
        dst[0] = Ch(0);
        return errno = ERANGE;
    }
    std::char_traits<Ch>::move(dst + d, src, n);
    dst[d + n] = Ch(0);
    return 0;
}

}  // namespace

errno_t wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src) { return CrtCopyS(dst, size, src, 0, false); }
errno_t wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count) { return CrtCopyS(dst, size, src, count, true); }
errno_t wcscat_s(wchar_t* dst, size_t size, const wchar_t* src) { return CrtCatS(dst, size, src, 0, false); }
errno_t wcsncat_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count) { return CrtCatS(dst, size, src, count, true); }
errno_t strcpy_s(char* dst, size_t size, const char* src) { return CrtCopyS(dst, size, src, 0, false); }
errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count) { return CrtCopyS(dst, size, src, count, true); }
errno_t strcat_s(char* dst, size_t size, const char* src) { return CrtCatS(dst, size, src, 0, false); }
errno_t strncat_s(char* dst, size_t size, const char* src, size_t count) { return CrtCatS(dst, size, src, count, true); }

errno_t memcpy_s(void* dst, size_t size, const void* src, size_t count)
{
    // Nothing to copy is success, even with null pointers or a zero size, so this comes before all
    // other checks.
    if (count == 0)
        return 0;
    if (!dst)
        return errno = EINVAL;
    if (!src || size < count) {
        // The whole destination is zeroed on failure, so no stale bytes can be taken for a result.
        // memmove_s differs here: it leaves the destination unchanged.
        memset(dst, 0, size);
        return errno = src ? ERANGE : EINVAL;
    }
    memcpy(dst, src, count);
    return 0;
}

errno_t memmove_s(void* dst, size_t size, const void* src, size_t count)
{
    if (count == 0)
        return 0;
    if (!dst || !src)
        return errno = EINVAL;
    if (size < count)
        return errno = ERANGE;
    memmove(dst, src, count);
    return 0;
}

// ---- lstr* ----------------------------------------------------------------------------------
int lstrlenW(LPCWSTR s) { return s ? static_cast<int>(wcslen(s)) : 0; }
int lstrlenA(LPCSTR s) { return s ? static_cast<int>(strlen(s)) : 0; }
// The lstr copy and append functions answer null arguments with null instead of crashing, but they
// know no capacity: dst must have room for the full result.
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) { return dst && src ? wcscpy(dst, src) : nullptr; }
LPSTR lstrcpyA(LPSTR dst, LPCSTR src) { return dst && src ? strcpy(dst, src) : nullptr; }
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) { return dst && src ? wcscat(dst, src) : nullptr; }
LPSTR lstrcatA(LPSTR dst, LPCSTR src) { return dst && src ? strcat(dst, src) : nullptr; }

namespace {
// maxChars includes the terminator: 4 turns "abcdef" into "abc", and 1 stores an empty string. At
// zero or below there is no room even for the terminator, so dst is returned unwritten.
template <class Ch>
Ch* CrtCopyN(Ch* dst, const Ch* src, int maxChars)
{
    if (!dst || !src)
        return nullptr;
    if (maxChars <= 0)
        return dst;
    size_t n = CrtBoundedLength(src, static_cast<size_t>(maxChars - 1));
    std::char_traits<Ch>::move(dst, src, n);
    dst[n] = Ch(0);
    return dst;
}
}  // namespace

LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int maxChars) { return CrtCopyN(dst, src, maxChars); }
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int maxChars) { return CrtCopyN(dst, src, maxChars); }

// ---- path pieces -------------------------------------------------------------------------------
namespace {

template <class Ch>
struct CrtPathPieces {
    // The pointers refer into the caller's path and are not terminated, so each is valid only with
    // its length in n and only while the path lives.
    const Ch* p[4];   // drive, folder, name, extension
    size_t n[4];
};

// Splits without copying; the four pieces joined in order give the path again. The folder keeps
// its last separator and the extension its dot. "C:\a.b\x.tar.gz" gives "C:", "\a.b\", "x.tar" and
// ".gz", and ".profile" is all extension with an empty name. The path must not be null.
template <class Ch>
CrtPathPieces<Ch> CrtSplitPath(const Ch* path)
{
    CrtPathPieces<Ch> r{};
    const Ch* s = path;
    r.p[0] = s;
    if (s[0] && s[1] == Ch(':')) {
        r.n[0] = 2;
        s += 2;
    }
    const Ch* lastSep = nullptr;
    const Ch* lastDot = nullptr;
    const Ch* end = s;
    for (; *end; ++end) {
        if (*end == Ch('/') || *end == Ch('\\'))
            lastSep = end;
        else if (*end == Ch('.'))
            lastDot = end;
    }
    const Ch* name = lastSep ? lastSep + 1 : s;
    r.p[1] = s;
    r.n[1] = static_cast<size_t>(name - s);
    // A dot before the last separator belongs to a folder, as in "a.b/file", and must not start an
    // extension.
    if (lastDot && lastDot < name)
        lastDot = nullptr;
    r.p[2] = name;
    r.n[2] = static_cast<size_t>((lastDot ? lastDot : end) - name);
    r.p[3] = lastDot ? lastDot : end;
    r.n[3] = static_cast<size_t>(end - r.p[3]);
    return r;
}

// Works in three passes: check the arguments, check that every wanted piece fits, then write.
// Because nothing is stored before all sizes are known to suffice, an error leaves the usable
// outputs empty rather than partly filled.
template <class Ch>
errno_t CrtSplitPathS(const Ch* path, Ch* const out[4], const size_t sizes[4])
{
    for (int i = 0; i < 4; ++i) {
        // A piece is either wanted, with buffer and size, or skipped, with null and 0; a mix is an
        // error. The clean-up must test sizes[k] as well, since a buffer given with size 0 has no
        // place for a terminator.
        if ((!out[i] && sizes[i] != 0) || (out[i] && sizes[i] == 0)) {
            for (int k = 0; k < 4; ++k)
                if (out[k] && sizes[k])
                    out[k][0] = Ch(0);
            return errno = EINVAL;
        }
    }
    if (!path) {
        for (int k = 0; k < 4; ++k)
            if (out[k])
                out[k][0] = Ch(0);
        return errno = EINVAL;
    }
    const CrtPathPieces<Ch> r = CrtSplitPath(path);
    for (int i = 0; i < 4; ++i) {
        if (out[i] && r.n[i] >= sizes[i]) {
            for (int k = 0; k < 4; ++k)
                if (out[k])
                    out[k][0] = Ch(0);
            return errno = ERANGE;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (out[i]) {
            std::char_traits<Ch>::copy(out[i], r.p[i], r.n[i]);
            out[i][r.n[i]] = Ch(0);
        }
    }
    return 0;
}

// The callers pass no sizes, so each buffer given must hold its _MAX_ constant in characters;
// longer pieces are cut to one less, plus the terminator. A null path leaves every length at 0,
// which empties the outputs, and the test of n keeps the null piece pointers out of copy.
template <class Ch>
void CrtSplitPathCut(const Ch* path, Ch* const out[4])
{
    static constexpr size_t kLimits[4] = {_MAX_DRIVE, _MAX_DIR, _MAX_FNAME, _MAX_EXT};
    CrtPathPieces<Ch> r{};
    if (path)
        r = CrtSplitPath(path);
    for (int i = 0; i < 4; ++i) {
        if (out[i]) {
            const size_t n = std::min(r.n[i], kLimits[i] - 1);
            if (n)
                std::char_traits<Ch>::copy(out[i], r.p[i], n);
            out[i][n] = Ch(0);
        }
    }
}

// Builds the path from optional parts, each of which may be null or empty. Only the first
// character of drive counts, so "C" and "C:" are the same. Missing punctuation is added: "C",
// "dir", "a" and "txt" give "C:dir\a.txt", with no separator put between drive and folder.
template <class Ch>
std::basic_string<Ch> CrtJoinPath(const Ch* drive, const Ch* dir, const Ch* fname, const Ch* ext)
{
    std::basic_string<Ch> s;
    if (drive && drive[0]) {
        s += drive[0];
        s += Ch(':');
    }
    if (dir && dir[0]) {
        s += dir;
        if (s.back() != Ch('/') && s.back() != Ch('\\'))
            s += Ch('\\');
    }
    if (fname)
        s += fname;
    if (ext && ext[0]) {
        if (ext[0] != Ch('.'))
            s += Ch('.');
        s += ext;
    }
    return s;
}

template <class Ch>
errno_t CrtMakePathS(Ch* path, size_t size, const Ch* drive, const Ch* dir, const Ch* fname, const Ch* ext)
{
    if (!path || size == 0)
        return errno = EINVAL;
    // The result is built in a separate string first, so path may be the same buffer as one of the
    // parts.
    const std::basic_string<Ch> s = CrtJoinPath(drive, dir, fname, ext);
    if (s.size() >= size) {
        path[0] = Ch(0);
        return errno = ERANGE;
    }
    std::char_traits<Ch>::copy(path, s.c_str(), s.size() + 1);
    return 0;
}

}  // namespace

errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveSize, wchar_t* dir, size_t dirSize,
                      wchar_t* fname, size_t fnameSize, wchar_t* ext, size_t extSize)
{
    wchar_t* const out[4] = {drive, dir, fname, ext};
    const size_t sizes[4] = {driveSize, dirSize, fnameSize, extSize};
    return CrtSplitPathS(path, out, sizes);
}

errno_t _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize, char* fname,
                     size_t fnameSize, char* ext, size_t extSize)
{
    char* const out[4] = {drive, dir, fname, ext};
    const size_t sizes[4] = {driveSize, dirSize, fnameSize, extSize};
    return CrtSplitPathS(path, out, sizes);
}

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext)
{
    wchar_t* const out[4] = {drive, dir, fname, ext};
    CrtSplitPathCut(path, out);
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    char* const out[4] = {drive, dir, fname, ext};
    CrtSplitPathCut(path, out);
}

errno_t _wmakepath_s(wchar_t* path, size_t size, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                     const wchar_t* ext)
{
    return CrtMakePathS(path, size, drive, dir, fname, ext);
}

errno_t _makepath_s(char* path, size_t size, const char* drive, const char* dir, const char* fname,
                    const char* ext)
{
    return CrtMakePathS(path, size, drive, dir, fname, ext);
}

// The caller's buffer must hold _MAX_PATH characters. The joined string is a temporary that lives
// until the CrtCopyN call is finished, so its c_str() stays valid for the copy.
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext)
{
    if (path)  // cut at _MAX_PATH instead of overrunning
        CrtCopyN(path, CrtJoinPath(drive, dir, fname, ext).c_str(), _MAX_PATH);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext)
{
    if (path)  // cut at _MAX_PATH instead of overrunning
        CrtCopyN(path, CrtJoinPath(drive, dir, fname, ext).c_str(), _MAX_PATH);
}

// ---- numbers -----------------------------------------------------------------------------------
namespace {

// The sign is kept apart from the magnitude, so one parser can serve every result width and the
// range check is left to CrtToSigned and CrtToUnsigned. Once overflow is set, magnitude has no
// meaning.
struct CrtParsedInt {
    unsigned long long magnitude = 0;
    bool negative = false;
    bool overflow = false;
};

int CrtDigitValue(unsigned c)
{
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A' + 10);
    // Larger than any permitted radix, so the parser's "d >= radix" test ends the number at any
    // character that is not a digit or letter.
    return 99;
}

// strtol's grammar: spaces, sign, 0x / 0 prefixes by radix, digits.
template <class Ch>
CrtParsedInt CrtParseInt(const Ch* s, Ch** end, int radix)
{
    CrtParsedInt r;
    // Set before anything can fail, so that a bad radix or a text without digits reports the start
    // of the input, with no spaces or sign consumed.
    if (end)
        *end = const_cast<Ch*>(s);
    if (!s || radix < 0 || radix == 1 || radix > 36) {
        errno = EINVAL;
        return r;
    }
    const Ch* p = s;
    while (platform::text::IsSpaceChar(*p))
        ++p;
    if (*p == Ch('-') || *p == Ch('+'))
        r.negative = *p++ == Ch('-');
    auto u = [](Ch c) { return static_cast<unsigned>(static_cast<std::make_unsigned_t<Ch>>(c)); };
    // The prefix is skipped only if a hex digit follows. Otherwise "0xg" is read as the number 0,
    // and *end points at the 'x'. Reading p[2] is within the string because p[1] was found to be
    // an 'x'.
    if ((radix == 0 || radix == 16) && p[0] == Ch('0') && (p[1] == Ch('x') || p[1] == Ch('X')) &&
        CrtDigitValue(u(p[2])) < 16) {
        p += 2;
        radix = 16;
    } else if (radix == 0) {
        // The leading 0 is not skipped, since it is a digit itself: a plain "0" must still count
        // as a number.
        radix = p[0] == Ch('0') ? 8 : 10;
    }
    const Ch* digits = p;
    for (;; ++p) {
        int d = CrtDigitValue(u(*p));
        if (d >= radix)
            break;
        // Tests beforehand whether magnitude * radix + d would exceed ULLONG_MAX, as the wrapped
        // product could not be recognised afterwards. The loop goes on after an overflow so that
        // *end lands behind the whole number.
        if (r.magnitude > (ULLONG_MAX - d) / radix)
            r.overflow = true;
        else
            r.magnitude = r.magnitude * radix + d;
    }
    if (p == digits) {  // no number at all
        r.negative = false;
        return r;
    }
    if (end)
        *end = const_cast<Ch*>(p);
    return r;
}

// Clamps to lo or hi with ERANGE. The negative limit is one larger than the positive: for 32 bits,
// "-2147483648" is accepted, while "2147483648" becomes 2147483647.
long long CrtToSigned(const CrtParsedInt& r, long long lo, long long hi)
{
    // lo is negated in unsigned arithmetic, because negating LLONG_MIN as a signed value would
    // overflow.
    unsigned long long limit = r.negative ? 0ULL - static_cast<unsigned long long>(lo) : static_cast<unsigned long long>(hi);
    if (r.overflow || r.magnitude > limit) {
        errno = ERANGE;
        return r.negative ? lo : hi;
    }
    return r.negative ? static_cast<long long>(0ULL - r.magnitude) : static_cast<long long>(r.magnitude);
}

// A minus sign is accepted and wraps, as in strtoul: "-1" with the 32-bit limit gives 4294967295
// and no error. Only the magnitude is tested against hi, and the mask, which needs hi to be all
// one bits, then cuts the negated value to the result's width.
unsigned long long CrtToUnsigned(const CrtParsedInt& r, unsigned long long hi)
{
    if (r.overflow || r.magnitude > hi) {
        errno = ERANGE;
        return hi;
    }
    return (r.negative ? 0ULL - r.magnitude : r.magnitude) & hi;
}

}  // namespace

// The limits are the 32-bit ones whatever the platform's own long is, so larger numbers are
// clamped at the Windows range.
LONG _tcstol(const wchar_t* s, wchar_t** end, int radix)
{ return static_cast<LONG>(CrtToSigned(CrtParseInt(s, end, radix), INT32_MIN, INT32_MAX)); }
ULONG _tcstoul(const wchar_t* s, wchar_t** end, int radix)
{ return static_cast<ULONG>(CrtToUnsigned(CrtParseInt(s, end, radix), UINT32_MAX)); }
long long _wcstoi64(const wchar_t* s, wchar_t** end, int radix)
{ return CrtToSigned(CrtParseInt(s, end, radix), LLONG_MIN, LLONG_MAX); }
unsigned long long _wcstoui64(const wchar_t* s, wchar_t** end, int radix)
{ return CrtToUnsigned(CrtParseInt(s, end, radix), ULLONG_MAX); }
long long _strtoi64(const char* s, char** end, int radix)
{ return CrtToSigned(CrtParseInt(s, end, radix), LLONG_MIN, LLONG_MAX); }
unsigned long long _strtoui64(const char* s, char** end, int radix)
{ return CrtToUnsigned(CrtParseInt(s, end, radix), ULLONG_MAX); }
// The ato-style functions have no end pointer: text without a number gives 0, and a null string
// gives 0 with errno set to EINVAL.
int _wtoi(const wchar_t* s)
{ return static_cast<int>(CrtToSigned(CrtParseInt<wchar_t>(s, nullptr, 10), INT32_MIN, INT32_MAX)); }
LONG _wtol(const wchar_t* s)
{ return static_cast<LONG>(CrtToSigned(CrtParseInt<wchar_t>(s, nullptr, 10), INT32_MIN, INT32_MAX)); }
long long _wtoi64(const wchar_t* s)
{ return CrtToSigned(CrtParseInt<wchar_t>(s, nullptr, 10), LLONG_MIN, LLONG_MAX); }
long long _atoi64(const char* s)
{ return CrtToSigned(CrtParseInt<char>(s, nullptr, 10), LLONG_MIN, LLONG_MAX); }

double _tcstod(const wchar_t* s, wchar_t** end)
{
    if (!s) {
        if (end)
            *end = nullptr;
        errno = EINVAL;
        return 0;
    }
    return wcstod_l(s, end, platform::text::NumericCLocale());
}

double _wtof(const wchar_t* s)
{
    return s ? wcstod_l(s, nullptr, platform::text::NumericCLocale()) : 0.0;
}

namespace {
// Writes mag in the given radix, with lower-case letters for digits from 10 up. buf's capacity is
// unknown here: 64 bits in radix 2 need 64 digits and a terminator. A bad radix empties buf and
// sets EINVAL.
template <class Ch>
Ch* CrtIntToText(unsigned long long mag, bool negative, Ch* buf, int radix)
{
    if (!buf)
        return nullptr;
    if (radix < 2 || radix > 36) {
        errno = EINVAL;
        buf[0] = Ch(0);
        return buf;
    }
    Ch tmp[72];
    int n = 0;
    // Digits come out lowest first, so they are collected in tmp and copied backwards below. The
    // body runs at least once, which makes 0 print as "0".
    do {
        int d = static_cast<int>(mag % radix);
        tmp[n++] = static_cast<Ch>(d < 10 ? '0' + d : 'a' + d - 10);
        mag /= radix;
    } while (mag);
    Ch* p = buf;
    if (negative)
        *p++ = Ch('-');
    while (n)
        *p++ = tmp[--n];
    *p = Ch(0);
    return buf;
}

// Only radix 10 is signed; other radixes print the bits of the argument's own width.
template <class Ch, class T>
Ch* CrtSignedToText(T value, Ch* buf, int radix)
{
    using U = std::make_unsigned_t<T>;
    bool neg = radix == 10 && value < 0;
    // Going through U keeps the argument's own width: an int of -1 in radix 16 gives "ffffffff",
    // not sixteen digits. Subtracting as unsigned also makes the smallest value work: INT_MIN
    // becomes 2147483648.
    U mag = neg ? static_cast<U>(0 - static_cast<U>(value)) : static_cast<U>(value);
    return CrtIntToText(static_cast<unsigned long long>(mag), neg, buf, radix);
}

// Converts into a local buffer large enough for any value and copies only if the text and its
// terminator fit. The radix is checked first, so buf is emptied on that error too.
template <class Ch, class T>
errno_t CrtSignedToTextS(T value, Ch* buf, size_t size, int radix)
{
    if (!buf || size == 0)
        return errno = EINVAL;
    if (radix < 2 || radix > 36) {
        buf[0] = Ch(0);
        return errno = EINVAL;
    }
    Ch tmp[72];
    CrtSignedToText(value, tmp, radix);
    size_t n = std::char_traits<Ch>::length(tmp);
    if (n + 1 > size) {
        buf[0] = Ch(0);
        return errno = ERANGE;
    }
    std::char_traits<Ch>::copy(buf, tmp, n + 1);
    return 0;
}
}  // namespace

wchar_t* _itow(int value, wchar_t* buf, int radix) { return CrtSignedToText(value, buf, radix); }
wchar_t* _ltow(LONG value, wchar_t* buf, int radix) { return CrtSignedToText(value, buf, radix); }
wchar_t* _ultow(ULONG value, wchar_t* buf, int radix) { return CrtIntToText<wchar_t>(value, false, buf, radix); }
wchar_t* _i64tow(long long value, wchar_t* buf, int radix) { return CrtSignedToText(value, buf, radix); }
wchar_t* _ui64tow(unsigned long long value, wchar_t* buf, int radix) { return CrtIntToText<wchar_t>(value, false, buf, radix); }
char* _itoa(int value, char* buf, int radix) { return CrtSignedToText(value, buf, radix); }
char* _ltoa(LONG value, char* buf, int radix) { return CrtSignedToText(value, buf, radix); }
char* _ultoa(ULONG value, char* buf, int radix) { return CrtIntToText<char>(value, false, buf, radix); }
char* _i64toa(long long value, char* buf, int radix) { return CrtSignedToText(value, buf, radix); }
char* _ui64toa(unsigned long long value, char* buf, int radix) { return CrtIntToText<char>(value, false, buf, radix); }
errno_t _itow_s(int value, wchar_t* buf, size_t size, int radix) { return CrtSignedToTextS(value, buf, size, radix); }
errno_t _i64tow_s(long long value, wchar_t* buf, size_t size, int radix) { return CrtSignedToTextS(value, buf, size, radix); }
errno_t _itoa_s(int value, char* buf, size_t size, int radix) { return CrtSignedToTextS(value, buf, size, radix); }
errno_t _i64toa_s(long long value, char* buf, size_t size, int radix) { return CrtSignedToTextS(value, buf, size, radix); }

// ---- characters ------------------------------------------------------------------------------
namespace {
// Asks f about c in the UTF-8 locale and reduces the answer to 0 or 1. Without that locale, ASCII
// is still classified by the "C" tables and everything above it answers 0.
template <class F>
int CrtClassify(wint_t c, F f)
{
    if (c == WEOF)
        return 0;
    locale_t l = platform::text::CtypeUtf8Locale();
    if (!l && c >= 0x80)
        return 0;
    return f(c, l ? l : platform::text::NumericCLocale()) ? 1 : 0;
}
}  // namespace

// Digits are tested by range and not by locale, so only ASCII ones count; digits of other scripts
// give 0.
int _istdigit(wint_t c) { return c >= L'0' && c <= L'9'; }
int _istxdigit(wint_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }
int _istalpha(wint_t c) { return CrtClassify(c, [](wint_t x, locale_t l) { return iswalpha_l(x, l); }); }
int _istalnum(wint_t c) { return CrtClassify(c, [](wint_t x, locale_t l) { return iswalnum_l(x, l); }); }
int _istspace(wint_t c) { return c != WEOF && platform::text::IsSpaceChar(static_cast<wchar_t>(c)); }
int _istupper(wint_t c) { return CrtClassify(c, [](wint_t x, locale_t l) { return iswupper_l(x, l); }); }
int _istlower(wint_t c) { return CrtClassify(c, [](wint_t x, locale_t l) { return iswlower_l(x, l); }); }
int _istpunct(wint_t c) { return CrtClassify(c, [](wint_t x, locale_t l) { return iswpunct_l(x, l); }); }
int _istprint(wint_t c) { return CrtClassify(c, [](wint_t x, locale_t l) { return iswprint_l(x, l); }); }
int _istgraph(wint_t c) { return CrtClassify(c, [](wint_t x, locale_t l) { return iswgraph_l(x, l); }); }
int _istcntrl(wint_t c) { return CrtClassify(c, [](wint_t x, locale_t l) { return iswcntrl_l(x, l); }); }
// WEOF is not a character and must come back unchanged, so it is caught before the cast to
// wchar_t.
wint_t _totupper(wint_t c) { return c == WEOF ? c : static_cast<wint_t>(ToUpperChar(static_cast<wchar_t>(c))); }
wint_t _totlower(wint_t c) { return c == WEOF ? c : static_cast<wint_t>(ToLowerChar(static_cast<wchar_t>(c))); }
