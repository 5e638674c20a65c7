// MultiByteToWideChar / WideCharToMultiByte with Windows' conventions, the
// Chinese code pages, and the UTF-16 helpers for binary formats.
#include "wincodepage.h"
#include "winerror.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "中国平安 600000" in GBK: 中 D6D0, 国 B9FA, 平 C6BD, 安 B0B2.
const char kGbk[] = "\xD6\xD0\xB9\xFA\xC6\xBD\xB0\xB2 600000";
const wchar_t kWide[] = L"中国平安 600000";
const char kUtf8[] = "\xE4\xB8\xAD\xE5\x9B\xBD\xE5\xB9\xB3\xE5\xAE\x89 600000";

TEST(CodePage, GbkRoundTripOfChineseText)
{
    for (UINT cp : {936u, 54936u}) {
        SCOPED_TRACE(cp);
        int n = MultiByteToWideChar(cp, 0, kGbk, -1, nullptr, 0);
        ASSERT_EQ(n, 12);  // 11 characters + NUL
        wchar_t w[16];
        ASSERT_EQ(MultiByteToWideChar(cp, 0, kGbk, -1, w, 16), 12);
        EXPECT_STREQ(w, kWide);

        int m = WideCharToMultiByte(cp, 0, kWide, -1, nullptr, 0, nullptr, nullptr);
        ASSERT_EQ(m, 16);  // 4 x 2 bytes + 7 ASCII + NUL
        char g[20];
        ASSERT_EQ(WideCharToMultiByte(cp, 0, kWide, -1, g, 20, nullptr, nullptr), 16);
        EXPECT_STREQ(g, kGbk);
    }
    EXPECT_EQ(platform::text::WideToGbk(L"中国"), "\xD6\xD0\xB9\xFA");
    EXPECT_EQ(platform::text::GbkToWide(kGbk), kWide);
    EXPECT_EQ(std::wstring(CA2W(kGbk, 936)), kWide);
    EXPECT_STREQ(CW2A(kWide, CP_GBK), kGbk);
}

TEST(CodePage, Cp936EuroAndUnmappableCharacters)
{
    // Windows' CP936 has the euro sign at 0x80.
    wchar_t w[4];
    ASSERT_EQ(MultiByteToWideChar(936, 0, "\x80", 1, w, 4), 1);
    EXPECT_EQ(w[0], L'\x20AC');
    char g[8];
    ASSERT_EQ(WideCharToMultiByte(936, 0, L"\x20AC", 1, g, 8, nullptr, nullptr), 1);
    EXPECT_EQ(g[0], '\x80');

    // An emoji has no GBK form: default character, and the caller is told.
    BOOL used = FALSE;
    int n = WideCharToMultiByte(936, 0, L"a\U0001F600b", 3, g, 8, nullptr, &used);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(std::string(g, 3), "a?b");
    EXPECT_TRUE(used);
    n = WideCharToMultiByte(936, 0, L"\U0001F600", 1, g, 8, "*", &used);
    EXPECT_EQ(std::string(g, n), "*");
    n = WideCharToMultiByte(936, 0, L"ok", 2, g, 8, nullptr, &used);
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(used);
    // GB18030 does have it (four bytes) and decodes back.
    n = WideCharToMultiByte(54936, 0, L"\U0001F600", 1, g, 8, nullptr, &used);
    ASSERT_EQ(n, 4);
    EXPECT_FALSE(used);
    ASSERT_EQ(MultiByteToWideChar(936, 0, g, 4, w, 4), 1);  // 936 input decodes as GB18030
    EXPECT_EQ(w[0], L'\U0001F600');
}

TEST(CodePage, Big5AndAscii)
{
    char b[8];
    int n = WideCharToMultiByte(950, 0, L"中國", 2, b, 8, nullptr, nullptr);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(b, 4), "\xA4\xA4\xB0\xEA");
    wchar_t w[4];
    ASSERT_EQ(MultiByteToWideChar(950, 0, b, 4, w, 4), 2);
    EXPECT_EQ(std::wstring(w, 2), L"中國");

    n = WideCharToMultiByte(20127, 0, L"a中", 2, b, 8, nullptr, nullptr);
    EXPECT_EQ(std::string(b, n), "a?");
    EXPECT_TRUE(IsValidCodePage(950));
    EXPECT_FALSE(IsValidCodePage(12345));
}

TEST(CodePage, SizeQueriesAndLengthConventions)
{
    // -1: NUL-terminated, and the count includes the NUL.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, kUtf8, -1, nullptr, 0), 12);
    // An explicit length does not include (or need) one.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, kUtf8, 6, nullptr, 0), 2);
    wchar_t w[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, kUtf8, 6, w, 4), 2);
    EXPECT_EQ(w[2], L'#');  // not terminated
    // CP_ACP is UTF-8 here.
    EXPECT_EQ(GetACP(), 65001u);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kUtf8, -1, nullptr, 0), 12);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, kWide, -1, nullptr, 0, nullptr, nullptr),
              static_cast<int>(sizeof kUtf8));
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\U0001F600", 1, nullptr, 0, nullptr, nullptr), 4);
}

TEST(CodePage, TooSmallBufferFailsWithInsufficientBuffer)
{
    wchar_t w[3];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, kUtf8, -1, w, 3), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    char n[5];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"中国", -1, n, 5, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    // Exactly enough room works.
    char m[7];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"中国", -1, m, 7, nullptr, nullptr), 7);
}

TEST(CodePage, InvalidArguments)
{
    wchar_t w[4];
    struct Case { UINT cp; const char* src; int cb; wchar_t* dst; int cch; };
    const Case cases[] = {
        {CP_UTF8, nullptr, -1, w, 4},  // no source
        {CP_UTF8, "a", 0, w, 4},       // empty source is an error on Windows
        {CP_UTF8, "a", -2, w, 4},
        {CP_UTF8, "a", 1, nullptr, 4}, // room claimed but no buffer
        {CP_UTF8, "a", 1, w, -1},
        {12345, "a", 1, w, 4},         // unknown code page
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(c.cp, 0, c.src, c.cb, c.dst, c.cch), 0);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    }
    // UTF-8 takes no default character, as on Windows.
    BOOL used;
    char n[8];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", 1, n, 8, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

TEST(CodePage, InvalidUtf8WithAndWithoutErrInvalidChars)
{
    // Truncated 3-byte sequence, lone continuation byte, overlong '/', encoded surrogate.
    const char bad[] = "a\xE4\xB8" "b\x80" "c\xC0\xAF" "d\xED\xA0\x80";
    wchar_t w[32];
    int n = MultiByteToWideChar(CP_UTF8, 0, bad, -1, w, 32);
    EXPECT_STREQ(w, L"a\xFFFD" L"b\xFFFD" L"c\xFFFD\xFFFD" L"d\xFFFD\xFFFD\xFFFD");
    EXPECT_EQ(n, static_cast<int>(wcslen(w)) + 1);

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad, -1, w, 32), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad, -1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
    // Valid input passes the strict check.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, kUtf8, -1, nullptr, 0), 12);

    // Wide side: a lone surrogate is U+FFFD unless WC_ERR_INVALID_CHARS.
    char m[8];
    n = WideCharToMultiByte(CP_UTF8, 0, L"\xD800", 1, m, 8, nullptr, nullptr);
    EXPECT_EQ(std::string(m, n), "\xEF\xBF\xBD");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, L"\xD800", 1, m, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);

    // GBK: a lead byte without a trail byte.
    EXPECT_EQ(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, "\xD6", 1, w, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6", 1, w, 4), 1);
    EXPECT_EQ(w[0], L'\xFFFD');
}

TEST(CodePage, Utf16SurrogatePairsRoundTrip)
{
    const wchar_t smile[] = L"x\U0001F600y";
    std::u16string u = ToUtf16(smile);
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[1], 0xD83D);
    EXPECT_EQ(u[2], 0xDE00);
    CString back = FromUtf16(u.c_str());
    EXPECT_EQ(back.GetLength(), 3);  // the pair is one wchar_t
    EXPECT_EQ(back, smile);
    EXPECT_EQ(FromUtf16(u.data(), 2).GetLength(), 2);  // explicit length cuts the pair: U+FFFD

    // Unpaired surrogates become U+FFFD.
    const char16_t lone[] = {u'a', 0xDC00, 0xD800, u'b', 0};
    EXPECT_EQ(FromUtf16(lone), L"a\xFFFD\xFFFD" L"b");

    // The same through code pages 1200 / 1201.
    char bytes[16];
    int n = WideCharToMultiByte(1200, 0, L"\U0001F600", 1, bytes, 16, nullptr, nullptr);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(bytes, 4), std::string("\x3D\xD8\x00\xDE", 4));
    wchar_t w[4];
    ASSERT_EQ(MultiByteToWideChar(1200, 0, bytes, 4, w, 4), 1);
    EXPECT_EQ(w[0], L'\U0001F600');
    n = WideCharToMultiByte(1201, 0, L"A", -1, bytes, 16, nullptr, nullptr);
    EXPECT_EQ(std::string(bytes, n), std::string("\x00\x41\x00\x00", 4));
    ASSERT_EQ(MultiByteToWideChar(1201, 0, bytes, -1, w, 4), 2);
    EXPECT_STREQ(w, L"A");
}

TEST(CodePage, LeadBytesAndCodePageInfo)
{
    EXPECT_TRUE(IsDBCSLeadByte(0xD6));
    EXPECT_FALSE(IsDBCSLeadByte('A'));
    EXPECT_FALSE(IsDBCSLeadByte(0x80));
    EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xD6));
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(936, &info));
    EXPECT_EQ(info.MaxCharSize, 2u);
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    EXPECT_EQ(info.MaxCharSize, 4u);
}

TEST(CodePage, TextHelpers)
{
    using namespace platform::text;
    EXPECT_EQ(Utf8ToWide(kUtf8), kWide);
    EXPECT_EQ(WideToUtf8(kWide), kUtf8);
    EXPECT_EQ(Utf8ToWide(std::string_view("a\0b", 3)), std::wstring(L"a\0b", 3));
    EXPECT_EQ(WideToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

}  // namespace
