// Text conversion on the layer's code pages, and small text tests.
#include "commonlib/CodeConvert.h"

#include "cl_internal.h"

#include <atomic>
#include <cstring>
#include <cwchar>

using platform::text::DecodeCodePage;
using platform::text::EncodeCodePage;

namespace {

std::string_view Bytes(const char* text, int length)
{
    if (!text)
        return {};
    return length < 0 ? std::string_view(text) : std::string_view(text, size_t(length));
}

std::wstring_view Chars(const wchar_t* text, int length)
{
    if (!text)
        return {};
    return length < 0 ? std::wstring_view(text) : std::wstring_view(text, size_t(length));
}

std::atomic<bool> g_simplified{true};

}  // namespace

std::wstring MultiChar2Unicode(UINT codePage, const char* text, int length)
{
    return DecodeCodePage(codePage, Bytes(text, length));
}

std::wstring MultiChar2Unicode(UINT codePage, const std::string& text) { return DecodeCodePage(codePage, text); }

std::string Unicode2MultiChar(UINT codePage, const wchar_t* text, int length)
{
    return EncodeCodePage(codePage, Chars(text, length));
}

std::string Unicode2MultiChar(UINT codePage, const std::wstring& text) { return EncodeCodePage(codePage, text); }

int MultiChar2Unicode(UINT codePage, const char* text, wchar_t* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    std::wstring w = MultiChar2Unicode(codePage, text);
    size_t n = std::min(w.size(), size_t(bufferSize - 1));
    std::wmemcpy(buffer, w.data(), n);
    buffer[n] = 0;
    return int(n);
}

int Unicode2MultiChar(UINT codePage, const wchar_t* text, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    std::string s = Unicode2MultiChar(codePage, text);
    if (s.size() >= size_t(bufferSize)) {
        // Too long: keep whole characters only, never half of a multi-byte one.
        s.clear();
        for (const wchar_t* p = text; p && *p; ++p) {
            std::string one = EncodeCodePage(codePage, std::wstring_view(p, 1));
            if (s.size() + one.size() >= size_t(bufferSize))
                break;
            s += one;
        }
    }
    std::memcpy(buffer, s.data(), s.size());
    buffer[s.size()] = 0;
    return int(s.size());
}

std::string Unicode2MultiCharCoding(UINT codePage, const wchar_t* text) { return Unicode2MultiChar(codePage, text); }
std::string _Unicode2MultiChar(UINT codePage, const wchar_t* text) { return Unicode2MultiChar(codePage, text); }
std::wstring _MultiChar2Unicode(UINT codePage, const char* text) { return MultiChar2Unicode(codePage, text); }

std::wstring _A2W(const char* text) { return MultiChar2Unicode(CP_ACP, text); }
std::wstring _A2W(const std::string& text) { return MultiChar2Unicode(CP_ACP, text); }
std::string _W2A(const wchar_t* text) { return Unicode2MultiChar(CP_ACP, text); }
std::string _W2A(const std::wstring& text) { return Unicode2MultiChar(CP_ACP, text); }

std::wstring Utf8ToUnicode(const char* text) { return platform::text::Utf8ToWide(Bytes(text, -1)); }
std::wstring Utf8ToUnicode(const std::string& text) { return platform::text::Utf8ToWide(text); }
std::string UnicodeToUtf8(const wchar_t* text) { return platform::text::WideToUtf8(Chars(text, -1)); }
std::string UnicodeToUtf8(const std::wstring& text) { return platform::text::WideToUtf8(text); }
std::wstring Gbk32ToUnicode(const char* text) { return platform::text::GbkToWide(Bytes(text, -1)); }
std::wstring Gbk32ToUnicode(const std::string& text) { return platform::text::GbkToWide(text); }
std::string UnicodeToGbk32(const wchar_t* text) { return platform::text::WideToGbk(Chars(text, -1)); }
std::string UnicodeToGbk32(const std::wstring& text) { return platform::text::WideToGbk(text); }
std::string Utf8ToGbk32(const std::string& text)
{
    return platform::text::WideToGbk(platform::text::Utf8ToWide(text));
}
std::string Gbk32ToUtf8(const std::string& text)
{
    return platform::text::WideToUtf8(platform::text::GbkToWide(text));
}

bool IsAllNumbers(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    for (; *text; ++text)
        if (*text < L'0' || *text > L'9')
            return false;
    return true;
}

bool IsAllNumbers(const char* text)
{
    if (!text || !*text)
        return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

bool IsAllNumbersAndDot(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    for (; *text; ++text)
        if ((*text < L'0' || *text > L'9') && *text != L'.')
            return false;
    return true;
}

template <typename S>
static std::vector<S> SplitImpl(const S& text, const S& sep)
{
    std::vector<S> parts;
    if (text.empty())
        return parts;
    if (sep.empty()) {
        parts.push_back(text);
        return parts;
    }
    size_t at = 0;
    for (;;) {
        size_t next = text.find(sep, at);
        if (next == S::npos) {
            parts.push_back(text.substr(at));
            break;
        }
        parts.push_back(text.substr(at, next - at));
        at = next + sep.size();
    }
    return parts;
}

std::vector<std::wstring> SplitString(const std::wstring& text, const std::wstring& separator)
{
    return SplitImpl(text, separator);
}

std::vector<std::string> SplitString(const std::string& text, const std::string& separator)
{
    return SplitImpl(text, separator);
}

int SplitString(const CString& text, const CString& separator, CStringArray& parts)
{
    parts.RemoveAll();
    for (const std::wstring& p : SplitImpl(std::wstring(text.GetString()), std::wstring(separator.GetString())))
        parts.Add(CString(p.c_str()));
    return int(parts.GetSize());
}

void SetLanguageType(bool simplifiedChinese) { g_simplified = simplifiedChinese; }
bool GetLanguageType() { return g_simplified; }
