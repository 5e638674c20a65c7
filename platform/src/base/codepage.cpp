// MultiByteToWideChar / WideCharToMultiByte and the text helpers built on them.
// UTF-8, UTF-16/32 bytes, ASCII and Latin-1 are converted here; the Chinese code
// pages go through glibc's iconv (GB18030 decodes 936 input, since GBK is its
// subset, and 936 output is encoded as GBK with the default character for what
// GBK lacks). Windows' CP936 single byte 0x80 is the euro sign; iconv does not
// know it, so that is handled here.
#include "wincodepage.h"
#include "textinternal.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace platform::text {

// ---- UTF-8 ---------------------------------------------------------------------
int DecodeUtf8(const unsigned char* s, size_t n, char32_t* cp, bool* ok)
{
    unsigned char b0 = s[0];
    if (b0 < 0x80) {
        *cp = b0;
        *ok = true;
        return 1;
    }
    int need;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t v;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        v = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        v = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;         // overlong
        if (b0 == 0xED) hi = 0x9F;         // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        v = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;         // overlong
        if (b0 == 0xF4) hi = 0x8F;         // past U+10FFFF
    } else {
        *cp = 0xFFFD;
        *ok = false;
        return 1;
    }
    // An ill-formed sequence is replaced as a whole up to the first bad byte
    // (the "maximal subpart" rule Windows and browsers follow).
    size_t i = 1;
    for (; i <= static_cast<size_t>(need); ++i) {
        if (i >= n) break;
        unsigned char b = s[i];
        unsigned char l = i == 1 ? lo : 0x80, h = i == 1 ? hi : 0xBF;
        if (b < l || b > h) break;
        v = (v << 6) | (b & 0x3F);
    }
    if (i <= static_cast<size_t>(need)) {
        *cp = 0xFFFD;
        *ok = false;
        return static_cast<int>(i);
    }
    *cp = v;
    *ok = true;
    return need + 1;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

bool ValidScalar(wchar_t c)
{
    auto u = static_cast<uint32_t>(c);
    return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
}

// Returns false at the first invalid sequence when strict.
bool DecodeUtf8Into(std::wstring& out, const char* s, size_t n, bool strict)
{
    out.reserve(out.size() + n);
    auto p = reinterpret_cast<const unsigned char*>(s);
    size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            out += static_cast<wchar_t>(p[i++]);
            continue;
        }
        char32_t cp;
        bool ok;
        i += DecodeUtf8(p + i, n - i, &cp, &ok);
        if (!ok && strict)
            return false;
        out += static_cast<wchar_t>(cp);
    }
    return true;
}

// Returns false at the first invalid character when strict; *replaced tells
// whether U+FFFD had to stand in for one.
bool EncodeUtf8Into(std::string& out, const wchar_t* s, size_t n, bool strict, bool* replaced)
{
    out.reserve(out.size() + n);
    for (size_t i = 0; i < n; ++i) {
        if (!ValidScalar(s[i])) {
            if (strict)
                return false;
            *replaced = true;
        }
        AppendUtf8(out, static_cast<char32_t>(static_cast<uint32_t>(s[i])));
    }
    return true;
}

// ---- UTF-16 / UTF-32 bytes -------------------------------------------------------------
template <class Get>
bool DecodeUtf16Units(std::wstring& out, size_t units, Get get, bool strict)
{
    for (size_t i = 0; i < units; ++i) {
        char16_t u = get(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            char16_t u2 = get(i + 1);
            if (u2 >= 0xDC00 && u2 <= 0xDFFF) {
                out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (strict)
                return false;
            out += L'\xFFFD';
            continue;
        }
        out += static_cast<wchar_t>(u);
    }
    return true;
}

void AppendUtf16(std::u16string& out, wchar_t c, bool* replaced)
{
    if (!ValidScalar(c)) {
        c = 0xFFFD;
        if (replaced)
            *replaced = true;
    }
    auto u = static_cast<uint32_t>(c);
    if (u >= 0x10000) {
        u -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (u >> 10));
        out += static_cast<char16_t>(0xDC00 + (u & 0x3FF));
    } else {
        out += static_cast<char16_t>(u);
    }
}

// ---- iconv ---------------------------------------------------------------------------
// iconv descriptors are not thread-safe; each thread keeps its own, opened on first use.
class IconvCache
{
public:
    ~IconvCache()
    {
        for (auto& e : m_entries)
            if (e.cd != reinterpret_cast<iconv_t>(-1) && e.to)
                iconv_close(e.cd);
    }
    iconv_t Get(const char* to, const char* from)
    {
        for (auto& e : m_entries)
            if (e.to && !strcmp(e.to, to) && !strcmp(e.from, from)) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);  // reset shift state
                return e.cd;
            }
        for (auto& e : m_entries)
            if (!e.to) {
                e.to = to;
                e.from = from;
                e.cd = iconv_open(to, from);
                return e.cd;
            }
        return reinterpret_cast<iconv_t>(-1);
    }

private:
    struct Entry {
        const char* to = nullptr;
        const char* from = nullptr;
        iconv_t cd = reinterpret_cast<iconv_t>(-1);
    };
    Entry m_entries[16];
};

thread_local IconvCache t_iconv;

// Decodes with iconv; an invalid byte becomes U+FFFD (or fails when strict).
bool IconvDecode(const char* charset, UINT cp, std::wstring& out, const char* s, size_t n, bool strict)
{
    iconv_t cd = t_iconv.Get("WCHAR_T", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char* in = const_cast<char*>(s);
    size_t inLeft = n;
    wchar_t buf[256];
    while (inLeft > 0) {
        char* outp = reinterpret_cast<char*>(buf);
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        int err = errno;
        out.append(buf, (sizeof buf - outLeft) / sizeof(wchar_t));
        if (r != static_cast<size_t>(-1))
            break;
        if (err == E2BIG)
            continue;
        // EILSEQ or EINVAL (truncated at the end): replace one byte and go on.
        unsigned char bad = static_cast<unsigned char>(*in);
        if (cp == 936 && bad == 0x80) {
            out += L'\x20AC';
        } else {
            if (strict)
                return false;
            out += L'\xFFFD';
        }
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

// Encodes with iconv; a character the charset lacks becomes defaultChar.
void IconvEncode(const char* charset, UINT cp, std::string& out, const wchar_t* s, size_t n,
                 const std::string& defaultChar, bool* usedDefault)
{
    iconv_t cd = t_iconv.Get(charset, "WCHAR_T");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.append(n * defaultChar.size(), '?');
        *usedDefault = n > 0;
        return;
    }
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(s));
    size_t inLeft = n * sizeof(wchar_t);
    char buf[512];
    while (inLeft > 0) {
        char* outp = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        int err = errno;
        out.append(buf, sizeof buf - outLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (err == E2BIG)
            continue;
        wchar_t bad = *reinterpret_cast<const wchar_t*>(in);
        if (cp == 936 && bad == L'\x20AC') {
            out += '\x80';
        } else {
            out += defaultChar;
            *usedDefault = true;
        }
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state (none of our charsets has one, but be correct).
    char* outp = buf;
    size_t outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    out.append(buf, sizeof buf - outLeft);
}

// ---- code page table --------------------------------------------------------------
enum class CpKind { Utf8, Utf16LE, Utf16BE, Utf32LE, Ascii, Latin1, Iconv, Unknown };

struct CodePageInfo {
    CpKind kind;
    const char* charset;  // iconv name: decoding
    const char* encoder;  // iconv name: encoding
    UINT maxCharSize;
    bool dbcs;
};

UINT ResolveCodePage(UINT cp)
{
    switch (cp) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_MACCP:
    case CP_THREAD_ACP:
        return CP_UTF8;
    default:
        return cp;
    }
}

CodePageInfo LookupCodePage(UINT cp)
{
    switch (ResolveCodePage(cp)) {
    case CP_UTF8: return {CpKind::Utf8, nullptr, nullptr, 4, false};
    case 1200: return {CpKind::Utf16LE, nullptr, nullptr, 4, false};
    case 1201: return {CpKind::Utf16BE, nullptr, nullptr, 4, false};
    case 12000: return {CpKind::Utf32LE, nullptr, nullptr, 4, false};
    case 20127: return {CpKind::Ascii, nullptr, nullptr, 1, false};
    case 28591: return {CpKind::Latin1, nullptr, nullptr, 1, false};
    case 936: return {CpKind::Iconv, "GB18030", "GBK", 2, true};
    case 54936: return {CpKind::Iconv, "GB18030", "GB18030", 4, true};
    case 950: return {CpKind::Iconv, "CP950", "CP950", 2, true};
    case 20936: return {CpKind::Iconv, "GB2312", "GB2312", 2, true};
    case 1252: return {CpKind::Iconv, "CP1252", "CP1252", 1, false};
    default: return {CpKind::Unknown, nullptr, nullptr, 0, false};
    }
}

// Decodes n bytes; false when strict and the input is invalid.
bool Decode(const CodePageInfo& info, UINT cp, std::wstring& out, const char* s, size_t n, bool strict)
{
    auto b = reinterpret_cast<const unsigned char*>(s);
    switch (info.kind) {
    case CpKind::Utf8:
        return DecodeUtf8Into(out, s, n, strict);
    case CpKind::Utf16LE:
    case CpKind::Utf16BE: {
        bool le = info.kind == CpKind::Utf16LE;
        bool ok = DecodeUtf16Units(out, n / 2, [&](size_t i) {
            return static_cast<char16_t>(le ? b[2 * i] | (b[2 * i + 1] << 8) : (b[2 * i] << 8) | b[2 * i + 1]);
        }, strict);
        if (!ok)
            return false;
        if (n % 2) {
            if (strict)
                return false;
            out += L'\xFFFD';
        }
        return true;
    }
    case CpKind::Utf32LE:
        for (size_t i = 0; i + 3 < n; i += 4) {
            auto v = static_cast<wchar_t>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<uint32_t>(b[i + 3]) << 24));
            if (!ValidScalar(v)) {
                if (strict)
                    return false;
                v = 0xFFFD;
            }
            out += v;
        }
        if (n % 4) {
            if (strict)
                return false;
            out += L'\xFFFD';
        }
        return true;
    case CpKind::Ascii:
        // Windows' 20127 table folds the upper half onto ASCII.
        for (size_t i = 0; i < n; ++i)
            out += static_cast<wchar_t>(b[i] & 0x7F);
        return true;
    case CpKind::Latin1:
        for (size_t i = 0; i < n; ++i)
            out += static_cast<wchar_t>(b[i]);
        return true;
    case CpKind::Iconv:
        return IconvDecode(info.charset, ResolveCodePage(cp), out, s, n, strict);
    case CpKind::Unknown:
        break;
    }
    return false;
}

// Encodes n characters; false when strict and a character is invalid (UTF forms only).
bool Encode(const CodePageInfo& info, UINT cp, std::string& out, const wchar_t* s, size_t n, bool strict,
            const std::string& defaultChar, bool* usedDefault)
{
    switch (info.kind) {
    case CpKind::Utf8:
        return EncodeUtf8Into(out, s, n, strict, usedDefault);
    case CpKind::Utf16LE:
    case CpKind::Utf16BE: {
        std::u16string u;
        for (size_t i = 0; i < n; ++i) {
            if (strict && !ValidScalar(s[i]))
                return false;
            AppendUtf16(u, s[i], usedDefault);
        }
        for (char16_t c : u) {
            char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            out += info.kind == CpKind::Utf16LE ? lo : hi;
            out += info.kind == CpKind::Utf16LE ? hi : lo;
        }
        return true;
    }
    case CpKind::Utf32LE:
        for (size_t i = 0; i < n; ++i) {
            wchar_t c = s[i];
            if (!ValidScalar(c)) {
                if (strict)
                    return false;
                c = 0xFFFD;
                *usedDefault = true;
            }
            auto v = static_cast<uint32_t>(c);
            for (int k = 0; k < 4; ++k)
                out += static_cast<char>((v >> (8 * k)) & 0xFF);
        }
        return true;
    case CpKind::Ascii:
    case CpKind::Latin1: {
        uint32_t limit = info.kind == CpKind::Ascii ? 0x80 : 0x100;
        for (size_t i = 0; i < n; ++i) {
            auto v = static_cast<uint32_t>(s[i]);
            if (v < limit) {
                out += static_cast<char>(v);
            } else {
                out += defaultChar;
                *usedDefault = true;
            }
        }
        return true;
    }
    case CpKind::Iconv:
        IconvEncode(info.encoder, ResolveCodePage(cp), out, s, n, defaultChar, usedDefault);
        return true;
    case CpKind::Unknown:
        break;
    }
    return false;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view s)
{
    std::wstring out;
    DecodeUtf8Into(out, s.data(), s.size(), false);
    return out;
}

std::string WideToUtf8(std::wstring_view s)
{
    std::string out;
    bool replaced = false;
    EncodeUtf8Into(out, s.data(), s.size(), false, &replaced);
    return out;
}

std::wstring GbkToWide(std::string_view s)
{
    return DecodeCodePage(936, s);
}

std::string WideToGbk(std::wstring_view s)
{
    return EncodeCodePage(936, s);
}

std::wstring DecodeCodePage(UINT codePage, std::string_view s)
{
    std::wstring out;
    Decode(LookupCodePage(codePage), codePage, out, s.data(), s.size(), false);
    return out;
}

std::string EncodeCodePage(UINT codePage, std::wstring_view s)
{
    std::string out;
    bool used = false;
    Encode(LookupCodePage(codePage), codePage, out, s.data(), s.size(), false, "?", &used);
    return out;
}

}  // namespace platform::text

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar)
{
    using namespace platform::text;
    CodePageInfo info = LookupCodePage(CodePage);
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr) || info.kind == CpKind::Unknown) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n;
    if (cbMultiByte >= 0) {
        n = static_cast<size_t>(cbMultiByte);
    } else if (info.kind == CpKind::Utf16LE || info.kind == CpKind::Utf16BE) {
        n = 0;  // up to and including a 16-bit NUL
        while (lpMultiByteStr[n] || lpMultiByteStr[n + 1])
            n += 2;
        n += 2;
    } else if (info.kind == CpKind::Utf32LE) {
        n = 0;
        while (lpMultiByteStr[n] || lpMultiByteStr[n + 1] || lpMultiByteStr[n + 2] || lpMultiByteStr[n + 3])
            n += 4;
        n += 4;
    } else {
        n = strlen(lpMultiByteStr) + 1;
    }

    std::wstring out;
    if (!Decode(info, CodePage, out, lpMultiByteStr, n, (dwFlags & MB_ERR_INVALID_CHARS) != 0)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (out.size() > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int len = static_cast<int>(out.size());
    if (cchWideChar == 0)
        return len;
    if (len > cchWideChar) {
        wmemcpy(lpWideCharStr, out.data(), static_cast<size_t>(cchWideChar));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    wmemcpy(lpWideCharStr, out.data(), out.size());
    return len;
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar)
{
    using namespace platform::text;
    CodePageInfo info = LookupCodePage(CodePage);
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr) || info.kind == CpKind::Unknown) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Windows refuses a default character for an explicit UTF-8 request. CP_ACP
    // callers were written for a code page that has one, so they keep working.
    if ((CodePage == CP_UTF8 || CodePage == CP_UTF7) && (lpDefaultChar || lpUsedDefaultChar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = cchWideChar >= 0 ? static_cast<size_t>(cchWideChar) : wcslen(lpWideCharStr) + 1;

    std::string defaultChar = "?";
    if (lpDefaultChar && *lpDefaultChar && info.kind != CpKind::Utf8)
        defaultChar.assign(lpDefaultChar, strnlen(lpDefaultChar, info.dbcs ? 2 : 1));
    bool usedDefault = false;
    std::string out;
    bool strict = (dwFlags & WC_ERR_INVALID_CHARS) != 0;
    if (!Encode(info, CodePage, out, lpWideCharStr, n, strict, defaultChar, &usedDefault)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    if (out.size() > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int len = static_cast<int>(out.size());
    if (cbMultiByte == 0)
        return len;
    if (len > cbMultiByte) {
        memcpy(lpMultiByteStr, out.data(), static_cast<size_t>(cbMultiByte));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(lpMultiByteStr, out.data(), out.size());
    return len;
}

UINT GetACP()
{
    return CP_UTF8;
}

UINT GetOEMCP()
{
    return CP_UTF8;
}

BOOL IsValidCodePage(UINT CodePage)
{
    using namespace platform::text;
    CodePageInfo info = LookupCodePage(CodePage);
    if (info.kind == CpKind::Unknown)
        return FALSE;
    if (info.kind == CpKind::Iconv) {
        iconv_t cd = iconv_open("WCHAR_T", info.charset);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return FALSE;
        iconv_close(cd);
    }
    return TRUE;
}

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo)
{
    using namespace platform::text;
    CodePageInfo info = LookupCodePage(CodePage);
    if (!lpCPInfo || info.kind == CpKind::Unknown) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    memset(lpCPInfo, 0, sizeof *lpCPInfo);
    lpCPInfo->MaxCharSize = info.maxCharSize;
    lpCPInfo->DefaultChar[0] = '?';
    if (info.dbcs) {
        lpCPInfo->LeadByte[0] = 0x81;
        lpCPInfo->LeadByte[1] = 0xFE;
    }
    return TRUE;
}

BOOL IsDBCSLeadByte(BYTE TestChar)
{
    return IsDBCSLeadByteEx(936, TestChar);
}

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar)
{
    using namespace platform::text;
    CodePageInfo info = LookupCodePage(CodePage);
    return info.dbcs && TestChar >= 0x81 && TestChar <= 0xFE;
}

std::u16string ToUtf16(const wchar_t* s, int n)
{
    using namespace platform::text;
    std::u16string out;
    if (!s)
        return out;
    size_t len = n < 0 ? wcslen(s) : static_cast<size_t>(n);
    out.reserve(len);
    for (size_t i = 0; i < len; ++i)
        AppendUtf16(out, s[i], nullptr);
    return out;
}

CString FromUtf16(const char16_t* s, int n)
{
    using namespace platform::text;
    std::wstring out;
    if (!s)
        return CString();
    size_t len = 0;
    if (n < 0)
        while (s[len])
            ++len;
    else
        len = static_cast<size_t>(n);
    out.reserve(len);
    DecodeUtf16Units(out, len, [s](size_t i) { return s[i]; }, false);
    return CString(std::move(out));
}
