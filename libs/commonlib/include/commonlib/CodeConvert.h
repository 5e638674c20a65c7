// Text conversion and small text tests, on the layer's code pages
// (platform::text). Narrow text inside the process is UTF-8: code page 0
// (CP_ACP) is UTF-8, so _A2W/_W2A and the "ANSI" forms convert UTF-8. GBK
// (code page 936, read as GB18030) only for data that comes in that encoding.
// Invalid input never fails: undecodable bytes become U+FFFD, unmappable
// characters '?'.
#pragma once

#include "afxstr.h"
#include "afxcoll.h"

#include <string>
#include <vector>

// ---- code pages --------------------------------------------------------------------------
std::wstring MultiChar2Unicode(UINT codePage, const char* text, int length = -1);
std::wstring MultiChar2Unicode(UINT codePage, const std::string& text);
std::string Unicode2MultiChar(UINT codePage, const wchar_t* text, int length = -1);
std::string Unicode2MultiChar(UINT codePage, const std::wstring& text);
// Into a caller's buffer (terminated, cut to fit): the length written without
// the terminator; 0 for an empty text or no room.
int MultiChar2Unicode(UINT codePage, const char* text, wchar_t* buffer, int bufferSize);
int Unicode2MultiChar(UINT codePage, const wchar_t* text, char* buffer, int bufferSize);
// The same conversions under the other names the program uses.
std::string Unicode2MultiCharCoding(UINT codePage, const wchar_t* text);
std::string _Unicode2MultiChar(UINT codePage, const wchar_t* text);
std::wstring _MultiChar2Unicode(UINT codePage, const char* text);

// "ANSI" (the process code page: UTF-8) and wide.
std::wstring _A2W(const char* text);
std::wstring _A2W(const std::string& text);
std::string _W2A(const wchar_t* text);
std::string _W2A(const std::wstring& text);

std::wstring Utf8ToUnicode(const char* text);
std::wstring Utf8ToUnicode(const std::string& text);
std::string UnicodeToUtf8(const wchar_t* text);
std::string UnicodeToUtf8(const std::wstring& text);
std::wstring Gbk32ToUnicode(const char* text);
std::wstring Gbk32ToUnicode(const std::string& text);
std::string UnicodeToGbk32(const wchar_t* text);
std::string UnicodeToGbk32(const std::wstring& text);
std::string Utf8ToGbk32(const std::string& text);
std::string Gbk32ToUtf8(const std::string& text);

// ---- small tests --------------------------------------------------------------------------
// True when the text is not empty and every character is '0'..'9'.
bool IsAllNumbers(const wchar_t* text);
bool IsAllNumbers(const char* text);
inline bool IsAllNumbers(const CString& text) { return IsAllNumbers(text.GetString()); }
inline bool IsAllNumbers(const std::string& text) { return IsAllNumbers(text.c_str()); }
inline bool IsCombineByNum(const wchar_t* text) { return IsAllNumbers(text); }
inline bool IsCombineByNum(const char* text) { return IsAllNumbers(text); }
inline bool IsCombineByNum(const CString& text) { return IsAllNumbers(text.GetString()); }
inline bool IsCombineByNum(const std::string& text) { return IsAllNumbers(text.c_str()); }
// True when the text is not empty and every character is '0'..'9' or '.'.
bool IsAllNumbersAndDot(const wchar_t* text);
inline bool IsAllNumbersAndDot(const CString& text) { return IsAllNumbersAndDot(text.GetString()); }

// ---- splitting ---------------------------------------------------------------------------
// Splits at every occurrence of `separator` (a text, not a set of characters).
// Empty fields are kept ("a,,b" gives 3 parts); an empty text gives none.
// Returns the number of parts.
int SplitString(const CString& text, const CString& separator, CStringArray& parts);
std::vector<std::wstring> SplitString(const std::wstring& text, const std::wstring& separator);
std::vector<std::string> SplitString(const std::string& text, const std::string& separator);

// ---- interface language ------------------------------------------------------------------
// Whether the interface shows simplified Chinese (true, the default) or
// traditional; the number formatters then write 万/亿 or 萬/億.
void SetLanguageType(bool simplifiedChinese);
bool GetLanguageType();
