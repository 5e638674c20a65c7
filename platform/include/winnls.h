// Locale-dependent text: string comparison and sort keys, case, width, kana
// and Chinese script mapping, date and time formatting, and user32's
// character functions, with Windows' names, flags and return values.
//
// Every locale answers as Chinese (PRC), the program's locale, and the answers
// never depend on the locales installed on the machine:
// - Comparison is Windows' word sort: case and diacritics count only after
//   the letters themselves ("a" < "B" < "b" < "c"), lower case before upper
//   case ("abc" < "ABC"), hyphen and apostrophe are left out until the very
//   end ("co-op" sorts next to "coop"), then spaces and punctuation, symbols,
//   digits, letters: Latin, then other scripts, then Chinese ideographs in
//   pinyin order (the PRC locale's default), taken at build time from ICU's
//   Chinese collation through Qt.
// - Full-width and half-width forms and hiragana/katakana compare as the
//   same character, different at the last level (NORM_IGNOREWIDTH and
//   NORM_IGNOREKANATYPE make them equal); precomposed and decomposed accented
//   letters compare equal.
// - Dates and times follow zh-CN: short date "yyyy/M/d", long date
//   "yyyy'年'M'月'd'日'", time "H:mm:ss", day names 星期日..星期六, AM/PM 上午/下午.
#pragma once

#include "wintypes.h"
#include "winerror.h"
#include "winsysinfo.h"

// ---- comparison --------------------------------------------------------------------
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define SORT_DIGITSASNUMBERS 0x00000008
#define LINGUISTIC_IGNORECASE 0x00000010
#define LINGUISTIC_IGNOREDIACRITIC 0x00000020
#define SORT_STRINGSORT 0x00001000
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define NORM_LINGUISTIC_CASING 0x08000000

#define LOCALE_NAME_USER_DEFAULT NULL
#define LOCALE_NAME_INVARIANT L""
#define LOCALE_NAME_SYSTEM_DEFAULT L"!x-sys-default-locale"
#define LOCALE_NAME_MAX_LENGTH 85
#ifndef LOCALE_INVARIANT
#define LOCALE_INVARIANT 0x007F
#endif

typedef struct _nlsversioninfo {
    DWORD dwNLSVersionInfoSize;
    DWORD dwNLSVersion;
    DWORD dwDefinedVersion;
    DWORD dwEffectiveId;
    GUID guidCustomVersion;
} NLSVERSIONINFO, *LPNLSVERSIONINFO;

// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN; 0 with ERROR_INVALID_PARAMETER
// for a NULL string (or a non-NULL reserved argument), ERROR_INVALID_FLAGS for
// unknown flags. A negative length means NUL-terminated. The A form takes UTF-8.
int CompareStringW(LCID Locale, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2,
                   int cchCount2);
int CompareStringA(LCID Locale, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1, LPCSTR lpString2,
                   int cchCount2);
int CompareStringEx(LPCWSTR lpLocaleName, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2,
                    int cchCount2, LPNLSVERSIONINFO lpVersionInformation, LPVOID lpReserved, LPARAM lParam);
#define CompareString CompareStringW

// ---- mapping ---------------------------------------------------------------------------
#define LCMAP_LOWERCASE 0x00000100
#define LCMAP_UPPERCASE 0x00000200
#define LCMAP_SORTKEY 0x00000400
#define LCMAP_HIRAGANA 0x00100000
#define LCMAP_KATAKANA 0x00200000
#define LCMAP_HALFWIDTH 0x00400000
#define LCMAP_FULLWIDTH 0x00800000
#define LCMAP_LINGUISTIC_CASING 0x01000000
#define LCMAP_SIMPLIFIED_CHINESE 0x02000000
#define LCMAP_TRADITIONAL_CHINESE 0x04000000

// The mapped text's length in characters (with the NUL when cchSrc is
// negative), or for LCMAP_SORTKEY the key's length in bytes with its final 0
// byte; cchDest 0 asks for that size. 0 with ERROR_INSUFFICIENT_BUFFER when
// cchDest is too small, ERROR_INVALID_PARAMETER for a NULL source, cchSrc 0
// or the same buffer for a mapping other than case, ERROR_INVALID_FLAGS for
// flags that do not go together. Sort keys take the comparison flags and
// compare with memcmp exactly as CompareString compares the strings.
// Half-width katakana with a voiced mark become one full-width character and
// back. Simplified/traditional Chinese go through OpenCC and keep the text's
// length as Windows' character table does (where OpenCC's phrase rules would
// change it, each character is mapped alone); without OpenCC's data the text
// stays as it is.
// The A form takes and returns UTF-8, lengths in bytes.
int LCMapStringW(LCID Locale, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest);
int LCMapStringA(LCID Locale, DWORD dwMapFlags, LPCSTR lpSrcStr, int cchSrc, LPSTR lpDestStr, int cchDest);
int LCMapStringEx(LPCWSTR lpLocaleName, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr,
                  int cchDest, LPNLSVERSIONINFO lpVersionInformation, LPVOID lpReserved, LPARAM sortHandle);
#define LCMapString LCMapStringW

// ---- dates and times ----------------------------------------------------------------------
#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_USE_CP_ACP 0x40000000
#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002
#define DATE_USE_ALT_CALENDAR 0x00000004
#define DATE_YEARMONTH 0x00000008
#define DATE_LTRREADING 0x00000010
#define DATE_RTLREADING 0x00000020
#define DATE_AUTOLAYOUT 0x00000040
#define DATE_MONTHDAY 0x00000080
#define TIME_NOMINUTESORSECONDS 0x00000001
#define TIME_NOSECONDS 0x00000002
#define TIME_NOTIMEMARKER 0x00000004
#define TIME_FORCE24HOURFORMAT 0x00000008

// Pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, g gg (date); h hh H HH
// m mm s ss t tt (time); 'quoted text' ('' is a quote). A NULL time is now,
// in the market's zone. Returns the characters written with the NUL (the
// size needed when the buffer size is 0); 0 with ERROR_INSUFFICIENT_BUFFER,
// ERROR_INVALID_PARAMETER (an impossible date or time) or ERROR_INVALID_FLAGS
// (format flags together with a picture, or two formats at once). The time
// flags also apply to a picture: a dropped element takes the text before it along.
int GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat, LPWSTR lpDateStr,
                   int cchDate);
int GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat, LPWSTR lpTimeStr,
                   int cchTime);
#define GetDateFormat GetDateFormatW
#define GetTimeFormat GetTimeFormatW

// ---- user32's character functions ------------------------------------------------------------
// A pointer whose high bits are zero carries one character: the mapped
// character comes back the same way. Otherwise the string is mapped in place.
LPWSTR CharUpperW(LPWSTR lpsz);
LPWSTR CharLowerW(LPWSTR lpsz);
// Maps cchLength characters in place; returns how many were processed.
DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength);
DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength);
// Letters of every script (ideographs too); the alphanumeric test adds digits.
BOOL IsCharAlphaW(WCHAR ch);
BOOL IsCharAlphaNumericW(WCHAR ch);
BOOL IsCharUpperW(WCHAR ch);
BOOL IsCharLowerW(WCHAR ch);
#define CharUpper CharUpperW
#define CharLower CharLowerW
#define CharUpperBuff CharUpperBuffW
#define CharLowerBuff CharLowerBuffW
#define IsCharAlpha IsCharAlphaW
#define IsCharAlphaNumeric IsCharAlphaNumericW
#define IsCharUpper IsCharUpperW
#define IsCharLower IsCharLowerW
