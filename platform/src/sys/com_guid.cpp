// GUIDs: random ones and their registry text form.
#include "objbase.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace platform::sys::guid_detail {

// Either source may deliver fewer bytes than asked, so done counts progress across both loops, and
// the device fills only what getrandom left open. Interrupted calls are repeated. Returns true
// only when all n bytes are written.
bool RandomBytes(unsigned char* out, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t got = getrandom(out + done, n - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    if (done == n)
        return true;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (done < n) {
        const ssize_t got = ::read(fd, out + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return done == n;
}

// Counts 32 digits, 4 hyphens and 2 braces, without the terminator; buffers need one more.
constexpr int kTextLength = 38;  // {8-4-4-4-12}

// Writes exactly the given number of digits, highest first, and advances the caller's pointer.
// 0x1F with 4 digits gives 001F.
void PutHex(wchar_t*& p, unsigned long long v, int digits)
{
    static const wchar_t hex[] = L"0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        *p++ = hex[(v >> shift) & 0xF];
}

// Writes kTextLength characters and a terminator without a size check, so the caller must provide
// the room.
void Format(const GUID& g, wchar_t* out)
{
    wchar_t* p = out;
    *p++ = L'{';
    PutHex(p, g.Data1, 8);
    *p++ = L'-';
    PutHex(p, g.Data2, 4);
    *p++ = L'-';
    PutHex(p, g.Data3, 4);
    *p++ = L'-';
    PutHex(p, g.Data4[0], 2);
    PutHex(p, g.Data4[1], 2);
    *p++ = L'-';
    for (int i = 2; i < 8; ++i)
        PutHex(p, g.Data4[i], 2);
    *p++ = L'}';
    *p = L'\0';
}

// Accepts both letter cases and stops at the first character that is no digit, a terminator
// included. p moves on to the character after the group.
bool ReadHex(const wchar_t*& p, int digits, unsigned long long* v)
{
    *v = 0;
    for (int i = 0; i < digits; ++i, ++p) {
        const wchar_t c = *p;
        int d = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10
                                       : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
        if (d < 0)
            return false;
        *v = *v * 16 + static_cast<unsigned>(d);
    }
    return true;
}

// Fills g only after the whole text has been accepted, so a failure here leaves it unchanged.
bool Parse(const wchar_t* s, GUID* g)
{
    if (std::wcslen(s) != kTextLength || s[0] != L'{' || s[kTextLength - 1] != L'}')
        return false;
    const wchar_t* p = s + 1;
    // The last group has 12 digits, or 48 bits, so the values need a 64-bit type.
    unsigned long long v[5];
    const int widths[5] = {8, 4, 4, 4, 12};
    for (int i = 0; i < 5; ++i) {
        if (!ReadHex(p, widths[i], &v[i]))
            return false;
        if (i < 4 && *p++ != L'-')
            return false;
    }
    g->Data1 = static_cast<uint32_t>(v[0]);
    g->Data2 = static_cast<uint16_t>(v[1]);
    g->Data3 = static_cast<uint16_t>(v[2]);
    // The last two groups are stored byte by byte, highest first: 8A3B becomes 8A, then 3B. The
    // six bytes below use shifts from 40 down to 0.
    g->Data4[0] = static_cast<uint8_t>(v[3] >> 8);
    g->Data4[1] = static_cast<uint8_t>(v[3]);
    for (int i = 0; i < 6; ++i)
        g->Data4[2 + i] = static_cast<uint8_t>(v[4] >> (8 * (5 - i)));
    return true;
}

// On success the caller owns the text; when allocation fails, out is set to null.
HRESULT AllocText(const GUID& g, LPOLESTR* out)
{
    if (!out)
        return E_INVALIDARG;
    // The same allocator as CoTaskMemAlloc, so CoTaskMemFree releases it.
    auto* text = static_cast<wchar_t*>(std::malloc((kTextLength + 1) * sizeof(wchar_t)));
    *out = text;
    if (!text)
        return E_OUTOFMEMORY;
    Format(g, text);
    return S_OK;
}

}  // namespace platform::sys::guid_detail

HRESULT CoCreateGuid(GUID* pguid)
{
    using namespace platform::sys::guid_detail;
    if (!pguid)
        return E_INVALIDARG;
    unsigned char b[16];
    // Fails before anything is written, so pguid keeps its old value when no random bytes are
    // available.
    if (!RandomBytes(b, sizeof b))
        return E_FAIL;
    std::memcpy(&pguid->Data1, b, 4);
    std::memcpy(&pguid->Data2, b + 4, 2);
    std::memcpy(&pguid->Data3, b + 6, 2);
    std::memcpy(pguid->Data4, b + 8, 8);
    // Fixed bits replace random ones: 0xABCD becomes 0x4BCD here, and a byte of 0xFF becomes 0xBF
    // below.
    pguid->Data3 = static_cast<uint16_t>((pguid->Data3 & 0x0FFF) | 0x4000);  // version 4: random
    pguid->Data4[0] = static_cast<uint8_t>((pguid->Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
    return S_OK;
}

// Returns the characters written including the terminator, 39, or 0 with the buffer untouched when
// it is missing or too small.
int StringFromGUID2(const GUID& rguid, LPOLESTR lpsz, int cchMax)
{
    using namespace platform::sys::guid_detail;
    if (!lpsz || cchMax < kTextLength + 1)
        return 0;
    Format(rguid, lpsz);
    return kTextLength + 1;
}

HRESULT StringFromCLSID(const GUID& rclsid, LPOLESTR* lplpsz)
{
    return platform::sys::guid_detail::AllocText(rclsid, lplpsz);
}

HRESULT StringFromIID(const GUID& rclsid, LPOLESTR* lplpsz)
{
    return platform::sys::guid_detail::AllocText(rclsid, lplpsz);
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!pclsid || !lpsz)
        return E_INVALIDARG;
    // Parse leaves the target alone on failure, so it is cleared here and the caller does not go
    // on with a stale value.
    if (!platform::sys::guid_detail::Parse(lpsz, pclsid)) {
        *pclsid = GUID{};
        return CO_E_CLASSSTRING;
    }
    return S_OK;
}

HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid)
{
    if (!lpiid || !lpsz)
        return E_INVALIDARG;
    // Same parsing and clearing as CLSIDFromString, but malformed text gives E_INVALIDARG, the
    // same code as a null argument.
    if (!platform::sys::guid_detail::Parse(lpsz, lpiid)) {
        *lpiid = GUID{};
        return E_INVALIDARG;
    }
    return S_OK;
}
