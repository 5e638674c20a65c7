// MFC's CStringT: CString (= CStringW, wide) and CStringA (narrow, UTF-8 text),
// plus the ATL/MFC conversion helpers (CW2A, CA2W, ..., W2A, A2W, ...).
//
// A CStringT wraps a std::basic_string; no copy-on-write. Out-of-range arguments
// are clamped the way MFC's release build treats them; nothing here throws
// except std::bad_alloc.
//
// Narrow text is UTF-8 (the process' ANSI code page); conversions between
// CStringA and CString go through UTF-8 unless a code page is given.
#pragma once

#include "wintypes.h"
#include "tchar_compat.h"
#include "wincodepage.h"
#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

// Set by the resource module: the text of string resource `id`, or null.
extern LPCWSTR (*g_pfnLoadStringHook)(UINT id);

// BSTR as OLE lays it out (byte length in the 4 bytes before the text);
// CString::AllocSysString returns one.
BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);

template <typename Ch>
class CStringT
{
    static_assert(std::is_same_v<Ch, char> || std::is_same_v<Ch, wchar_t>);

public:
    typedef Ch XCHAR;
    typedef Ch* PXSTR;
    typedef const Ch* PCXSTR;
    typedef std::conditional_t<std::is_same_v<Ch, wchar_t>, char, wchar_t> YCHAR;
    typedef YCHAR* PYSTR;
    typedef const YCHAR* PCYSTR;
    typedef std::basic_string<Ch> StdString;

    // ---- construction ------------------------------------------------------
    CStringT() noexcept = default;
    CStringT(const CStringT&) = default;
    CStringT(CStringT&&) noexcept = default;
    // NULL gives an empty string; MAKEINTRESOURCE(id) loads string resource id, as MFC.
    CStringT(PCXSTR psz);
    CStringT(PCYSTR psz);
    CStringT(const unsigned char* psz) : CStringT(reinterpret_cast<const char*>(psz)) {}
    CStringT(PCXSTR pch, int nLength);
    CStringT(PCYSTR pch, int nLength);
    CStringT(Ch ch, int nRepeat = 1);
    CStringT(YCHAR ch, int nRepeat = 1);
    CStringT(const StdString& s) : m_str(s) {}
    CStringT(StdString&& s) noexcept : m_str(std::move(s)) {}
    CStringT(const CStringT<YCHAR>& s);
    ~CStringT() = default;

    CStringT& operator=(const CStringT&) = default;
    CStringT& operator=(CStringT&&) noexcept = default;
    CStringT& operator=(PCXSTR psz);
    CStringT& operator=(PCYSTR psz) { return *this = CStringT(psz); }
    CStringT& operator=(const unsigned char* psz) { return *this = CStringT(psz); }
    CStringT& operator=(Ch ch) { m_str.assign(1, ch); return *this; }
    CStringT& operator=(YCHAR ch) { return *this = CStringT(ch); }
    CStringT& operator=(const StdString& s) { m_str = s; return *this; }
    CStringT& operator=(const CStringT<YCHAR>& s) { return *this = CStringT(s); }

    CStringT& operator+=(const CStringT& s) { m_str += s.m_str; return *this; }
    CStringT& operator+=(PCXSTR psz) { if (psz) m_str += psz; return *this; }
    CStringT& operator+=(PCYSTR psz) { m_str += CStringT(psz).m_str; return *this; }
    CStringT& operator+=(Ch ch) { m_str += ch; return *this; }
    CStringT& operator+=(YCHAR ch) { m_str += CStringT(ch).m_str; return *this; }
    CStringT& operator+=(const CStringT<YCHAR>& s) { m_str += CStringT(s).m_str; return *this; }

    // ---- access --------------------------------------------------------------
    operator PCXSTR() const noexcept { return m_str.c_str(); }
    PCXSTR GetString() const noexcept { return m_str.c_str(); }
    const StdString& StdStr() const noexcept { return m_str; }
    int GetLength() const noexcept { return static_cast<int>(m_str.size()); }
    int GetAllocLength() const noexcept { return static_cast<int>(m_str.capacity()); }
    bool IsEmpty() const noexcept { return m_str.empty(); }
    void Empty() noexcept { m_str.clear(); }
    // Out of range: NUL (reading) or ignored (writing), where MFC would assert.
    Ch GetAt(int i) const noexcept { return i >= 0 && i < GetLength() ? m_str[i] : Ch(0); }
    Ch operator[](int i) const noexcept { return GetAt(i); }
    void SetAt(int i, Ch ch) { if (i >= 0 && i < GetLength()) m_str[i] = ch; }
    void SetString(PCXSTR psz) { *this = psz; }
    void SetString(PCXSTR pch, int nLength) { *this = CStringT(pch, nLength); }

    // ---- buffer access ---------------------------------------------------------
    // The buffer holds at least max(n, GetLength()) + 1 characters, the old text
    // first and NULs after it. ReleaseBuffer(-1) takes the length up to the first NUL.
    PXSTR GetBuffer();
    PXSTR GetBuffer(int nMinBufferLength);
    PXSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    PXSTR LockBuffer() { return GetBuffer(); }
    void UnlockBuffer() noexcept {}
    void Preallocate(int nLength);
    void FreeExtra() { m_str.shrink_to_fit(); }
    void Truncate(int nNewLength);

    // ---- comparison ------------------------------------------------------------
    int Compare(PCXSTR psz) const;        // ordinal, by code unit: <0, 0, >0
    int CompareNoCase(PCXSTR psz) const;  // folded to lower case, then ordinal
    // In the locale's order (CompareString's word sort, see winnls.h): -1, 0, 1.
    int Collate(PCXSTR psz) const;
    int CollateNoCase(PCXSTR psz) const;

    // ---- searching ---------------------------------------------------------------
    int Find(Ch ch, int iStart = 0) const noexcept;
    int Find(PCXSTR pszSub, int iStart = 0) const noexcept;
    int ReverseFind(Ch ch) const noexcept;
    int FindOneOf(PCXSTR pszCharSet) const noexcept;

    // ---- extraction ----------------------------------------------------------------
    CStringT Left(int nCount) const;
    CStringT Right(int nCount) const;
    CStringT Mid(int iFirst) const;
    CStringT Mid(int iFirst, int nCount) const;
    CStringT SpanIncluding(PCXSTR pszCharSet) const;
    CStringT SpanExcluding(PCXSTR pszCharSet) const;
    // Skips leading delimiters and returns the next token, moving iStart past its
    // delimiter; at the end returns "" with iStart = -1. An empty token set
    // returns the rest of the string and leaves iStart alone.
    CStringT Tokenize(PCXSTR pszTokens, int& iStart) const;

    // ---- modification ------------------------------------------------------------
    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse();
    CStringT& Trim();
    CStringT& Trim(Ch chTarget);
    CStringT& Trim(PCXSTR pszTargets);
    CStringT& TrimLeft();
    CStringT& TrimLeft(Ch chTarget);
    CStringT& TrimLeft(PCXSTR pszTargets);
    CStringT& TrimRight();
    CStringT& TrimRight(Ch chTarget);
    CStringT& TrimRight(PCXSTR pszTargets);
    int Replace(Ch chOld, Ch chNew);
    int Replace(PCXSTR pszOld, PCXSTR pszNew);  // returns the number replaced
    int Remove(Ch ch);                          // returns the number removed
    int Insert(int iIndex, Ch ch);              // these three return the new length
    int Insert(int iIndex, PCXSTR psz);
    int Delete(int iIndex, int nCount = 1);
    void Append(PCXSTR psz) { if (psz) m_str += psz; }
    void Append(PCXSTR pch, int nLength);
    void Append(const CStringT& s) { m_str += s.m_str; }
    void AppendChar(Ch ch) { m_str += ch; }
    void AnsiToOem() noexcept {}
    void OemToAnsi() noexcept {}

    // ---- formatting (MSVC printf semantics, see tchar_compat.h) ------------------
    template <class... A>
    void Format(PCXSTR pszFormat, const A&... a) { FormatImpl(pszFormat, platform::fmt::Arg(a)...); }
    template <class... A>
    void Format(UINT nFormatID, const A&... a)
    {
        CStringT f;
        if (f.LoadFromResource(nFormatID))
            FormatImpl(f.GetString(), platform::fmt::Arg(a)...);
    }
    template <class... A>
    void AppendFormat(PCXSTR pszFormat, const A&... a) { AppendFormatImpl(pszFormat, platform::fmt::Arg(a)...); }
    void FormatV(PCXSTR pszFormat, va_list args);
    void AppendFormatV(PCXSTR pszFormat, va_list args);
    // %1..%99 insert arguments (strings unless given as %1!d!); %% %n %t %0 %! %. as Windows.
    // Arguments are read in index order, so every index up to the highest must be used.
    template <class... A>
    void FormatMessage(PCXSTR pszFormat, const A&... a) { FormatMessageImpl(pszFormat, platform::fmt::Arg(a)...); }
    void FormatMessageV(PCXSTR pszFormat, va_list* pArgs);
#ifndef FormatMessage
    template <class... A>
    void FormatMessageW(PCXSTR pszFormat, const A&... a) { FormatMessageImpl(pszFormat, platform::fmt::Arg(a)...); }
#endif

    // String resource through g_pfnLoadStringHook; FALSE (and unchanged) when missing.
    BOOL LoadString(UINT nID) { return LoadFromResource(nID); }
    BOOL LoadString(HINSTANCE, UINT nID) { return LoadFromResource(nID); }
#ifndef LoadString
    BOOL LoadStringW(UINT nID) { return LoadFromResource(nID); }
    BOOL LoadStringW(HINSTANCE, UINT nID) { return LoadFromResource(nID); }
#endif
    BOOL LoadFromResource(UINT nID);

    BSTR AllocSysString() const;  // free with SysFreeString

    // ---- operators -----------------------------------------------------------------
    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT r(a); r.m_str += b.m_str; return r; }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT r(a); r.m_str += b.m_str; return r; }
    friend CStringT operator+(const CStringT& a, Ch b) { CStringT r(a); r.m_str += b; return r; }
    friend CStringT operator+(Ch a, const CStringT& b) { CStringT r(a); r.m_str += b.m_str; return r; }
    friend CStringT operator+(const CStringT& a, YCHAR b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(YCHAR a, const CStringT& b) { CStringT r(a); r.m_str += b.m_str; return r; }

    friend bool operator==(const CStringT& a, const CStringT& b) noexcept { return a.m_str == b.m_str; }
    friend bool operator==(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) == 0; }
    friend bool operator==(const CStringT& a, Ch b) noexcept { return a.m_str.size() == 1 && a.m_str[0] == b; }
    friend bool operator==(Ch a, const CStringT& b) noexcept { return b == a; }
    friend bool operator!=(const CStringT& a, const CStringT& b) noexcept { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) noexcept { return !(a == b); }
    friend bool operator!=(PCXSTR a, const CStringT& b) noexcept { return !(b == a); }
    friend bool operator!=(const CStringT& a, Ch b) noexcept { return !(a == b); }
    friend bool operator!=(Ch a, const CStringT& b) noexcept { return !(b == a); }
    friend bool operator<(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b.GetString()) < 0; }
    friend bool operator<(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) < 0; }
    friend bool operator<(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) > 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b.GetString()) > 0; }
    friend bool operator>(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) > 0; }
    friend bool operator>(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) < 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b.GetString()) <= 0; }
    friend bool operator<=(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) <= 0; }
    friend bool operator<=(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) >= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) noexcept { return a.Compare(b.GetString()) >= 0; }
    friend bool operator>=(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) >= 0; }
    friend bool operator>=(PCXSTR a, const CStringT& b) noexcept { return b.Compare(a) <= 0; }
    // Without these, a three-way comparison (std::pair, std::tuple, defaulted <=>) would take the
    // conversion to a pointer and compare addresses.
    friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b) noexcept
    {
        return a.Compare(b.GetString()) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) <=> 0; }

private:
    void FormatImpl(PCXSTR pszFormat, ...);
    void AppendFormatImpl(PCXSTR pszFormat, ...);
    void FormatMessageImpl(PCXSTR pszFormat, ...);

    StdString m_str;
};

typedef CStringT<wchar_t> CStringW;
typedef CStringT<char> CStringA;
typedef CStringW CString;

extern template class CStringT<wchar_t>;
extern template class CStringT<char>;

// Piece iSubString (from 0) of the text cut at chSep: FALSE, and rString
// empty, when there are fewer pieces (or the text is NULL).
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep = L'\n');

template <typename Ch>
struct std::hash<CStringT<Ch>> {
    size_t operator()(const CStringT<Ch>& s) const noexcept
    {
        return std::hash<std::basic_string_view<Ch>>()(std::basic_string_view<Ch>(s.GetString(), s.GetLength()));
    }
};

// ---- ATL/MFC conversion classes -----------------------------------------------------
// Each holds the converted text for its own lifetime; a null source gives null.
// The code page defaults to CP_ACP (UTF-8); pass 936 for GBK.
class CW2A
{
public:
    explicit CW2A(LPCWSTR psz, UINT nCodePage = CP_ACP);
    CW2A(const CW2A&) = delete;
    CW2A& operator=(const CW2A&) = delete;
    operator LPSTR() const noexcept { return m_null ? nullptr : const_cast<LPSTR>(m_s.c_str()); }
private:
    std::string m_s;
    bool m_null;
};

class CA2W
{
public:
    explicit CA2W(LPCSTR psz, UINT nCodePage = CP_ACP);
    CA2W(const CA2W&) = delete;
    CA2W& operator=(const CA2W&) = delete;
    operator LPWSTR() const noexcept { return m_null ? nullptr : const_cast<LPWSTR>(m_s.c_str()); }
private:
    std::wstring m_s;
    bool m_null;
};

// Same-width conversions: the writable form copies, the const form only points.
template <typename Ch>
class CX2X
{
public:
    explicit CX2X(const Ch* psz, UINT = CP_ACP) : m_null(psz == nullptr), m_s(psz ? psz : std::basic_string<Ch>()) {}
    CX2X(const CX2X&) = delete;
    CX2X& operator=(const CX2X&) = delete;
    operator Ch*() const noexcept { return m_null ? nullptr : const_cast<Ch*>(m_s.c_str()); }
private:
    bool m_null;
    std::basic_string<Ch> m_s;
};

template <typename Ch>
class CX2CX
{
public:
    explicit CX2CX(const Ch* psz, UINT = CP_ACP) noexcept : m_p(psz) {}
    CX2CX(const CX2CX&) = delete;
    CX2CX& operator=(const CX2CX&) = delete;
    operator const Ch*() const noexcept { return m_p; }
private:
    const Ch* m_p;
};

typedef CW2A CT2A;
typedef CW2A CW2CA;
typedef CW2A CT2CA;
typedef CA2W CA2T;
typedef CA2W CA2CT;
typedef CA2W CA2CW;
typedef CX2X<wchar_t> CW2W;
typedef CX2X<wchar_t> CW2T;
typedef CX2X<wchar_t> CT2W;
typedef CX2X<wchar_t> CT2T;
typedef CX2X<char> CA2A;
typedef CX2CX<wchar_t> CW2CW;
typedef CX2CX<wchar_t> CW2CT;
typedef CX2CX<wchar_t> CT2CW;
typedef CX2CX<wchar_t> CT2CT;
typedef CX2CX<char> CA2CA;
typedef CW2A CW2AEX_DEFAULT;
typedef CW2A COLE2A;
typedef CW2A COLE2CA;
typedef CA2W CA2OLE;
typedef CA2W CA2COLE;
typedef CX2CX<wchar_t> COLE2CT;
typedef CX2CX<wchar_t> CT2COLE;
typedef CX2X<wchar_t> COLE2T;
typedef CX2X<wchar_t> CT2OLE;

// ---- conversion macros (W2A, A2W, ...) -------------------------------------------
// ATL's versions allocate on the stack, valid until the function returns.
// Here USES_CONVERSION declares a local arena: converted text lives until the end
// of the scope that holds USES_CONVERSION (normally the function). Without
// USES_CONVERSION in scope (which ATL would refuse to compile) the macros fall
// back to a per-thread ring of the last 64 conversions.
namespace platform::text {
class ConversionArena
{
public:
    ConversionArena() = default;
    ConversionArena(const ConversionArena&) = delete;
    ConversionArena& operator=(const ConversionArena&) = delete;
    ~ConversionArena();
    LPSTR ToA(LPCWSTR psz, UINT nCodePage = CP_ACP);
    LPWSTR ToW(LPCSTR psz, UINT nCodePage = CP_ACP);
    LPWSTR Keep(LPCWSTR psz) noexcept { return const_cast<LPWSTR>(psz); }

protected:
    void* Store(const void* data, size_t bytes);
    struct Block;
    Block* m_head = nullptr;
};

// The fallback: a fixed ring per thread, overwriting the oldest conversion.
class ConversionRing
{
public:
    LPSTR ToA(LPCWSTR psz, UINT nCodePage = CP_ACP);
    LPWSTR ToW(LPCSTR psz, UINT nCodePage = CP_ACP);
    LPWSTR Keep(LPCWSTR psz) noexcept { return const_cast<LPWSTR>(psz); }
};
}  // namespace platform::text

inline platform::text::ConversionRing platform_conversion_scope_;

#define USES_CONVERSION \
    ::platform::text::ConversionArena platform_conversion_scope_; (void)platform_conversion_scope_
#define USES_CONVERSION_EX USES_CONVERSION
#define W2A(w) (platform_conversion_scope_.ToA(w))
#define A2W(a) (platform_conversion_scope_.ToW(a))
#define W2CA(w) ((LPCSTR)W2A(w))
#define A2CW(a) ((LPCWSTR)A2W(a))
#define T2A(t) W2A(t)
#define A2T(a) A2W(a)
#define T2CA(t) W2CA(t)
#define A2CT(a) A2CW(a)
#define W2T(w) (platform_conversion_scope_.Keep(w))
#define T2W(t) (platform_conversion_scope_.Keep(t))
#define W2CT(w) ((LPCWSTR)(w))
#define T2CW(t) ((LPCWSTR)(t))
#define OLE2A(o) W2A(o)
#define A2OLE(a) A2W(a)
#define OLE2CA(o) W2CA(o)
#define A2COLE(a) A2CW(a)
#define OLE2T(o) W2T(o)
#define T2OLE(t) T2W(t)
#define OLE2CT(o) W2CT(o)
#define T2COLE(t) T2CW(t)
#define W2OLE(w) W2T(w)
#define OLE2W(o) W2T(o)
