// Code page conversion with Win32's argument conventions, plus the text helpers
// the rest of the layer uses. "Wide" is wchar_t, i.e. UTF-32 here; binary formats
// that hold UTF-16 go through ToUtf16/FromUtf16.
//
// CP_ACP (and CP_OEMCP, CP_THREAD_ACP, CP_MACCP) mean UTF-8 inside this process.
// Supported: 65001 UTF-8, 936 GBK, 54936 GB18030, 950 Big5, 20936 GB2312, 1252,
// 28591 Latin-1, 20127 ASCII, 1200/1201 UTF-16 LE/BE bytes (MultiByteToWideChar
// and WideCharToMultiByte), 12000 UTF-32 LE bytes.
#pragma once

#include "wintypes.h"
#include "winerror.h"
#include <string>
#include <string_view>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF16LE 1200
#define CP_UTF16BE 1201
#define CP_UTF32LE 12000
#define CP_UTF7 65000
#define CP_UTF8 65001
#define CP_GBK 936
#define CP_GB18030 54936
#define CP_BIG5 950
#define CP_GB2312 20936
#define CP_ASCII 20127

// MultiByteToWideChar flags
#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

// WideCharToMultiByte flags
#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_DEFAULTCHAR 2
#define MAX_LEADBYTES 12

typedef struct _cpinfo {
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

UINT GetACP();    // 65001
UINT GetOEMCP();  // 65001
BOOL IsValidCodePage(UINT CodePage);
BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
// Lead byte of a GBK double-byte character (the data files this program reads
// are GBK, so that is what callers test against; the process code page itself is UTF-8).
BOOL IsDBCSLeadByte(BYTE TestChar);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

template <typename Ch> class CStringT;
typedef CStringT<wchar_t> CStringW;
typedef CStringW CString;

// UTF-16 for binary formats. n = -1: up to the NUL. Code points above U+FFFF
// become surrogate pairs; surrogate pairs read back combine into one wchar_t and
// unpaired surrogates (either direction) become U+FFFD.
std::u16string ToUtf16(const wchar_t* s, int n = -1);
CString FromUtf16(const char16_t* s, int n = -1);

namespace platform::text {
// Invalid input becomes U+FFFD (decoding) or '?' (encoding to GBK); these never fail.
std::wstring Utf8ToWide(std::string_view s);
std::string WideToUtf8(std::wstring_view s);
std::wstring GbkToWide(std::string_view s);  // decoded as GB18030, a superset of GBK
std::string WideToGbk(std::wstring_view s);  // unmappable characters become '?'
// Any supported code page (see above); CP_ACP and friends are UTF-8.
std::wstring DecodeCodePage(UINT codePage, std::string_view s);
std::string EncodeCodePage(UINT codePage, std::wstring_view s);
}  // namespace platform::text

// CString is needed by FromUtf16's callers; afxstr.h includes this header first.
#include "afxstr.h"
