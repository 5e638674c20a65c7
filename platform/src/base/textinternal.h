// Internal to the text functions of platform_base: the printf engine and the
// locale-independent character helpers shared by CString, the CRT functions and
// the code page converters.
#pragma once

#include "wintypes.h"
#include <cstdarg>
#include <string>

namespace platform::text {

// The one printf engine, with MSVC semantics (see format.cpp). Appends to out.
void VFormatAppend(std::wstring& out, const wchar_t* fmt, va_list args);
void VFormatAppend(std::string& out, const char* fmt, va_list args);
void FormatAppend(std::wstring& out, const wchar_t* fmt, ...);
void FormatAppend(std::string& out, const char* fmt, ...);

// Unicode case mapping and classification, the same in every process locale.
// The narrow forms touch ASCII only, so UTF-8 and GBK bytes pass unchanged.
wchar_t ToUpperChar(wchar_t c);
wchar_t ToLowerChar(wchar_t c);
char ToUpperChar(char c);
char ToLowerChar(char c);
bool IsSpaceChar(wchar_t c);
bool IsSpaceChar(char c);

// Decode one UTF-8 sequence at s (n bytes available). Returns the bytes used
// (at least 1 when n > 0) and sets *cp, or U+FFFD with *ok = false when invalid.
int DecodeUtf8(const unsigned char* s, size_t n, char32_t* cp, bool* ok);
// Appends the UTF-8 form of c; surrogates and values past U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace platform::text
