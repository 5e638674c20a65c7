// The CRT text functions Windows code calls (<tchar.h>, the _s functions, the
// MSVC extras), with Windows semantics. TCHAR is wchar_t.
//
// Every printf-style function here goes through the layer's one formatter, which
// follows MSVC: in a wide format %s is a wide string and %S a narrow (UTF-8) one,
// %ld is 32 bits, %I64d and %p as on x64 Windows. glibc's wide printf reads %s as
// a narrow string, so swprintf calls with arguments are routed here too.
//
// The variadic functions are templates that pass CString arguments as their
// string pointer (as MFC's CString layout allows on Windows); other class types
// are rejected at compile time instead of being passed through "..." as garbage.
#pragma once

#include "wintypes.h"
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <type_traits>

#ifndef _ERRNO_T_DEFINED
#define _ERRNO_T_DEFINED
typedef int errno_t;
#endif
#ifndef _TRUNCATE
#define _TRUNCATE ((size_t)-1)
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif

namespace platform::fmt {
// How a printf argument travels through "...": string classes as their pointer.
template <class T>
inline auto Arg(const T& v)
{
    if constexpr (requires { v.GetString(); }) {
        return v.GetString();
    } else {
        static_assert(std::is_trivially_copyable_v<std::decay_t<T>>,
                      "class objects cannot be passed to a printf-style function");
        return v;
    }
}

// Which function a template below forwards for (one C-variadic trampoline each way).
enum Kind : int {
    kSnprintf,        // _snprintf / _snwprintf: -1 when truncated
    kSprintfS,        // sprintf_s / swprintf_s
    kSnprintfS,       // _snprintf_s / _snwprintf_s
    kSprintf,         // unbounded sprintf / _swprintf
    kCount,           // _scprintf / _scwprintf
    kWsprintf,        // wsprintf: at most 1024 characters
    kC99,             // swprintf(buf, n, ...): C99 return value, -1 when truncated
};
int PrintfW(int kind, wchar_t* buf, size_t size, size_t count, const wchar_t* fmt, ...);
int PrintfA(int kind, char* buf, size_t size, size_t count, const char* fmt, ...);
}  // namespace platform::fmt

// ---- printf family (wide) ------------------------------------------------------
// _snwprintf: -1 when the text does not fit in count characters; unlike Windows a
// terminator is always written when count > 0 (so the last character is dropped
// when the text is exactly count characters long).
int _vsnwprintf(wchar_t* buf, size_t count, const wchar_t* fmt, va_list args);
// _s forms: on overflow Windows calls the invalid-parameter handler; here the
// buffer becomes "" and the result is -1. count == _TRUNCATE truncates instead.
int vswprintf_s(wchar_t* buf, size_t size, const wchar_t* fmt, va_list args);
int _vsnwprintf_s(wchar_t* buf, size_t size, size_t count, const wchar_t* fmt, va_list args);
int _vswprintf(wchar_t* buf, const wchar_t* fmt, va_list args);  // unbounded, as Windows
int _vscwprintf(const wchar_t* fmt, va_list args);
int wvsprintfW(LPWSTR buf, LPCWSTR fmt, va_list args);

template <class... A>
inline int _snwprintf(wchar_t* buf, size_t count, const wchar_t* fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kSnprintf, buf, 0, count, fmt, platform::fmt::Arg(a)...); }
template <class... A>
inline int swprintf_s(wchar_t* buf, size_t size, const wchar_t* fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kSprintfS, buf, size, 0, fmt, platform::fmt::Arg(a)...); }
template <size_t N, class... A>
inline int swprintf_s(wchar_t (&buf)[N], const wchar_t* fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kSprintfS, buf, N, 0, fmt, platform::fmt::Arg(a)...); }
template <class... A>
inline int _snwprintf_s(wchar_t* buf, size_t size, size_t count, const wchar_t* fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kSnprintfS, buf, size, count, fmt, platform::fmt::Arg(a)...); }
template <size_t N, class... A>
inline int _snwprintf_s(wchar_t (&buf)[N], size_t count, const wchar_t* fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kSnprintfS, buf, N, count, fmt, platform::fmt::Arg(a)...); }
template <class... A>
inline int _swprintf(wchar_t* buf, const wchar_t* fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kSprintf, buf, 0, 0, fmt, platform::fmt::Arg(a)...); }
// The pre-2005 two-argument swprintf that old Windows code calls.
template <class... A>
inline int swprintf(wchar_t* buf, const wchar_t* fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kSprintf, buf, 0, 0, fmt, platform::fmt::Arg(a)...); }
// Standard swprintf with arguments: preferred over glibc's (whose %s reads narrow text).
template <class A0, class... A>
inline int swprintf(wchar_t* buf, size_t count, const wchar_t* fmt, const A0& a0, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kC99, buf, 0, count, fmt, platform::fmt::Arg(a0), platform::fmt::Arg(a)...); }
template <class... A>
inline int _scwprintf(const wchar_t* fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kCount, nullptr, 0, 0, fmt, platform::fmt::Arg(a)...); }
template <class... A>
inline int wsprintfW(LPWSTR buf, LPCWSTR fmt, const A&... a)
{ return platform::fmt::PrintfW(platform::fmt::kWsprintf, buf, 0, 0, fmt, platform::fmt::Arg(a)...); }

// ---- printf family (narrow; text is UTF-8, %S / %ls take wide strings) ----------
int _vsnprintf(char* buf, size_t count, const char* fmt, va_list args);
int vsprintf_s(char* buf, size_t size, const char* fmt, va_list args);
int _vsnprintf_s(char* buf, size_t size, size_t count, const char* fmt, va_list args);
int _vscprintf(const char* fmt, va_list args);
int wvsprintfA(LPSTR buf, LPCSTR fmt, va_list args);

template <class... A>
inline int _snprintf(char* buf, size_t count, const char* fmt, const A&... a)
{ return platform::fmt::PrintfA(platform::fmt::kSnprintf, buf, 0, count, fmt, platform::fmt::Arg(a)...); }
template <class... A>
inline int sprintf_s(char* buf, size_t size, const char* fmt, const A&... a)
{ return platform::fmt::PrintfA(platform::fmt::kSprintfS, buf, size, 0, fmt, platform::fmt::Arg(a)...); }
template <size_t N, class... A>
inline int sprintf_s(char (&buf)[N], const char* fmt, const A&... a)
{ return platform::fmt::PrintfA(platform::fmt::kSprintfS, buf, N, 0, fmt, platform::fmt::Arg(a)...); }
template <class... A>
inline int _snprintf_s(char* buf, size_t size, size_t count, const char* fmt, const A&... a)
{ return platform::fmt::PrintfA(platform::fmt::kSnprintfS, buf, size, count, fmt, platform::fmt::Arg(a)...); }
template <size_t N, class... A>
inline int _snprintf_s(char (&buf)[N], size_t count, const char* fmt, const A&... a)
{ return platform::fmt::PrintfA(platform::fmt::kSnprintfS, buf, N, count, fmt, platform::fmt::Arg(a)...); }
template <class... A>
inline int _scprintf(const char* fmt, const A&... a)
{ return platform::fmt::PrintfA(platform::fmt::kCount, nullptr, 0, 0, fmt, platform::fmt::Arg(a)...); }
template <class... A>
inline int wsprintfA(LPSTR buf, LPCSTR fmt, const A&... a)
{ return platform::fmt::PrintfA(platform::fmt::kWsprintf, buf, 0, 0, fmt, platform::fmt::Arg(a)...); }

#define _stprintf _swprintf
#define _stprintf_s swprintf_s
#define _sntprintf _snwprintf
#define _sntprintf_s _snwprintf_s
#define _sctprintf _scwprintf
#define _vstprintf _vswprintf
#define _vstprintf_s vswprintf_s
#define _vsntprintf _vsnwprintf
#define _vsntprintf_s _vsnwprintf_s
#define _vsctprintf _vscwprintf
#define _vsnwprintf_l(b, n, f, l, a) _vsnwprintf(b, n, f, a)
#define wsprintf wsprintfW
#define wvsprintf wvsprintfW

// ---- strings: the C library's functions already behave as Windows' -----------
#define _tcslen wcslen
#define _tcsnlen wcsnlen
#define _tcsclen wcslen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcsnccpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsnccmp wcsncmp
#define _tcscoll wcscmp   // collation is ordinal, as in the "C" locale
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcsspn wcsspn
#define _tcscspn wcscspn
#define _tcspbrk wcspbrk
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcsncicmp _wcsnicmp
#define _tcsicoll _wcsicmp
#define _tcsdup _wcsdup
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _tcsupr_s _wcsupr_s
#define _tcslwr_s _wcslwr_s
#define _tcsrev _wcsrev
#define _tcstok _wcstok
#define _tcstok_s wcstok_s
#define _tcscpy_s wcscpy_s
#define _tcsncpy_s wcsncpy_s
#define _tcscat_s wcscat_s
#define _tcsncat_s wcsncat_s
#define _tcsinc(p) ((p) + 1)
#define _tcsninc(p, n) ((p) + (n))
#define _tcsnextc(p) ((unsigned int)*(p))

// Case-insensitive comparisons fold to lower case first, as the CRT does (so
// '_' sorts before letters); wide ones fold all of Unicode, narrow ones ASCII.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t n);
#define _strcmpi _stricmp
#define _wcsicoll _wcsicmp
#define _stricoll _stricmp
wchar_t* _wcsdup(const wchar_t* s);  // malloc'd, free() it
char* _strdup(const char* s);
wchar_t* _wcsupr(wchar_t* s);
wchar_t* _wcslwr(wchar_t* s);
char* _strupr(char* s);
char* _strlwr(char* s);
errno_t _wcsupr_s(wchar_t* s, size_t size);
errno_t _wcslwr_s(wchar_t* s, size_t size);
errno_t _strupr_s(char* s, size_t size);
errno_t _strlwr_s(char* s, size_t size);
wchar_t* _wcsrev(wchar_t* s);
char* _strrev(char* s);

// Two-argument tokenizer (state per thread, as the CRT keeps it).
wchar_t* _wcstok(wchar_t* s, const wchar_t* delim);
inline wchar_t* wcstok(wchar_t* s, const wchar_t* delim) { return _wcstok(s, delim); }
inline wchar_t* wcstok_s(wchar_t* s, const wchar_t* delim, wchar_t** context) { return ::wcstok(s, delim, context); }
char* strtok_s(char* s, const char* delim, char** context);

// ---- secure copies -----------------------------------------------------------
// Windows calls the invalid-parameter handler on overflow; here the destination
// becomes "" and ERANGE (or EINVAL) is returned. count == _TRUNCATE truncates
// and returns STRUNCATE.
errno_t wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
errno_t wcscat_s(wchar_t* dst, size_t size, const wchar_t* src);
errno_t wcsncat_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
errno_t strcpy_s(char* dst, size_t size, const char* src);
errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count);
errno_t strcat_s(char* dst, size_t size, const char* src);
errno_t strncat_s(char* dst, size_t size, const char* src, size_t count);
errno_t memcpy_s(void* dst, size_t size, const void* src, size_t count);
errno_t memmove_s(void* dst, size_t size, const void* src, size_t count);
template <size_t N> inline errno_t wcscpy_s(wchar_t (&d)[N], const wchar_t* s) { return wcscpy_s(d, N, s); }
template <size_t N> inline errno_t wcsncpy_s(wchar_t (&d)[N], const wchar_t* s, size_t c) { return wcsncpy_s(d, N, s, c); }
template <size_t N> inline errno_t wcscat_s(wchar_t (&d)[N], const wchar_t* s) { return wcscat_s(d, N, s); }
template <size_t N> inline errno_t wcsncat_s(wchar_t (&d)[N], const wchar_t* s, size_t c) { return wcsncat_s(d, N, s, c); }
template <size_t N> inline errno_t strcpy_s(char (&d)[N], const char* s) { return strcpy_s(d, N, s); }
template <size_t N> inline errno_t strncpy_s(char (&d)[N], const char* s, size_t c) { return strncpy_s(d, N, s, c); }
template <size_t N> inline errno_t strcat_s(char (&d)[N], const char* s) { return strcat_s(d, N, s); }
template <size_t N> inline errno_t strncat_s(char (&d)[N], const char* s, size_t c) { return strncat_s(d, N, s, c); }
template <size_t N> inline errno_t _wcsupr_s(wchar_t (&s)[N]) { return _wcsupr_s(s, N); }
template <size_t N> inline errno_t _wcslwr_s(wchar_t (&s)[N]) { return _wcslwr_s(s, N); }

// ---- lstr* (kernel32): NULL-tolerant; lstrcpyn always terminates ---------------
int lstrlenW(LPCWSTR s);
int lstrlenA(LPCSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
LPSTR lstrcpyA(LPSTR dst, LPCSTR src);
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int maxChars);
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int maxChars);
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src);
LPSTR lstrcatA(LPSTR dst, LPCSTR src);
// -1, 0, 1 in CompareString's word sort (see winnls.h): "a" < "B", "abc" < "ABC";
// the i forms ignore case. NULL sorts first. The A forms take UTF-8.
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW

// ---- path pieces ---------------------------------------------------------------
// Drive ("C:", only when the second character is ':'), folder up to and with
// the last '/' or '\', file name, extension from the name's last '.'.
// The _s forms: EINVAL for a NULL path, a NULL buffer with a size or a
// buffer of size 0; ERANGE (every buffer emptied) when a piece does not fit.
// A NULL buffer with size 0 skips that piece. The others cut pieces at
// _MAX_DRIVE, _MAX_DIR, _MAX_FNAME and _MAX_EXT.
// _makepath_s adds the drive's ':', a '\' after a folder without a final
// separator and the extension's '.' where missing; ERANGE (path emptied)
// when the result does not fit, EINVAL for a NULL path or size 0.
errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveSize, wchar_t* dir, size_t dirSize,
                      wchar_t* fname, size_t fnameSize, wchar_t* ext, size_t extSize);
errno_t _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize, char* fname,
                     size_t fnameSize, char* ext, size_t extSize);
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
errno_t _wmakepath_s(wchar_t* path, size_t size, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                     const wchar_t* ext);
errno_t _makepath_s(char* path, size_t size, const char* drive, const char* dir, const char* fname,
                    const char* ext);
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext);
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
template <size_t D, size_t P, size_t F, size_t E>
inline errno_t _wsplitpath_s(const wchar_t* path, wchar_t (&drive)[D], wchar_t (&dir)[P], wchar_t (&fname)[F],
                             wchar_t (&ext)[E])
{ return _wsplitpath_s(path, drive, D, dir, P, fname, F, ext, E); }
template <size_t N>
inline errno_t _wmakepath_s(wchar_t (&path)[N], const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                            const wchar_t* ext)
{ return _wmakepath_s(path, N, drive, dir, fname, ext); }
#define _tsplitpath _wsplitpath
#define _tsplitpath_s _wsplitpath_s
#define _tmakepath _wmakepath
#define _tmakepath_s _wmakepath_s

// ---- numbers ------------------------------------------------------------------
// long is 32 bits on Windows: the *tol functions saturate at LONG_MIN/LONG_MAX,
// *toul at ULONG_MAX; ato* saturate too. Parsing ignores the process locale
// (Windows' CRT starts in the "C" locale, Qt switches ours to the user's).
LONG _tcstol(const wchar_t* s, wchar_t** end, int radix);
ULONG _tcstoul(const wchar_t* s, wchar_t** end, int radix);
double _tcstod(const wchar_t* s, wchar_t** end);
long long _wcstoi64(const wchar_t* s, wchar_t** end, int radix);
unsigned long long _wcstoui64(const wchar_t* s, wchar_t** end, int radix);
long long _strtoi64(const char* s, char** end, int radix);
unsigned long long _strtoui64(const char* s, char** end, int radix);
int _wtoi(const wchar_t* s);
LONG _wtol(const wchar_t* s);
long long _wtoi64(const wchar_t* s);
double _wtof(const wchar_t* s);
long long _atoi64(const char* s);
#define _tcstoi64 _wcstoi64
#define _tcstoui64 _wcstoui64
#define _ttoi _wtoi
#define _tstoi _wtoi
#define _ttol _wtol
#define _tstol _wtol
#define _ttoi64 _wtoi64
#define _tstoi64 _wtoi64
#define _tstof _wtof
#define _ttof _wtof

// Integer to text; radix 2..36, lower-case digits. Only radix 10 prints a sign:
// other radixes show the two's complement of the argument's width.
wchar_t* _itow(int value, wchar_t* buf, int radix);
wchar_t* _ltow(LONG value, wchar_t* buf, int radix);
wchar_t* _ultow(ULONG value, wchar_t* buf, int radix);
wchar_t* _i64tow(long long value, wchar_t* buf, int radix);
wchar_t* _ui64tow(unsigned long long value, wchar_t* buf, int radix);
char* _itoa(int value, char* buf, int radix);
char* _ltoa(LONG value, char* buf, int radix);
char* _ultoa(ULONG value, char* buf, int radix);
char* _i64toa(long long value, char* buf, int radix);
char* _ui64toa(unsigned long long value, char* buf, int radix);
errno_t _itow_s(int value, wchar_t* buf, size_t size, int radix);
errno_t _i64tow_s(long long value, wchar_t* buf, size_t size, int radix);
errno_t _itoa_s(int value, char* buf, size_t size, int radix);
errno_t _i64toa_s(long long value, char* buf, size_t size, int radix);
template <size_t N> inline errno_t _itow_s(int v, wchar_t (&b)[N], int r) { return _itow_s(v, b, N, r); }
template <size_t N> inline errno_t _itoa_s(int v, char (&b)[N], int r) { return _itoa_s(v, b, N, r); }
#define _itot _itow
#define _ltot _ltow
#define _ultot _ultow
#define _i64tot _i64tow
#define _ui64tot _ui64tow
#define _itot_s _itow_s
#define _i64tot_s _i64tow_s

// ---- characters -----------------------------------------------------------------
// Wide classification covers Unicode (L'中' is alpha, U+3000 is space)
// regardless of the process locale.
int _istdigit(wint_t c);
int _istxdigit(wint_t c);
int _istalpha(wint_t c);
int _istalnum(wint_t c);
int _istspace(wint_t c);
int _istupper(wint_t c);
int _istlower(wint_t c);
int _istpunct(wint_t c);
int _istprint(wint_t c);
int _istgraph(wint_t c);
int _istcntrl(wint_t c);
wint_t _totupper(wint_t c);
wint_t _totlower(wint_t c);
#define _istlead(c) 0
#define _istleadbyte(c) 0
#define _istascii(c) ((unsigned)(c) < 0x80)
#define __iscsym(c) (_istalnum(c) || (c) == '_')
