// CStringT (CString / CStringA), the BSTR allocator and the conversion helpers.
#include "afxstr.h"
#include "textinternal.h"
#include "collate_internal.h"
#include "winnls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The resource module installs this; until then LoadString fails.
LPCWSTR (*g_pfnLoadStringHook)(UINT id) = nullptr;

// ---- BSTR ---------------------------------------------------------------------------
// Layout as OLE's: a 32-bit byte count, then the text and a NUL.
BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch)
{
    // Widened to size_t before multiplying. For 3 characters of 4 bytes the block is 4 + 12 + 4 =
    // 20 bytes, and the stored count is 12, without the NUL.
    size_t bytes = static_cast<size_t>(cch) * sizeof(OLECHAR);
    auto* block = static_cast<char*>(malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    uint32_t prefix = static_cast<uint32_t>(bytes);
    memcpy(block, &prefix, sizeof prefix);
    // The caller gets a pointer to the text, not to the block. SysFreeString steps back over the
    // count, so a BSTR must not go to free directly.
    auto* text = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
    // A null source gives a zero-filled string of cch characters for the caller to fill in.
    if (pch)
        wmemcpy(text, pch, cch);
    else
        wmemset(text, 0, cch);
    text[cch] = 0;
    return text;
}

BSTR SysAllocString(const OLECHAR* psz)
{
    // The length is found by the first NUL; use SysAllocStringLen for text that contains NULs.
    // Null stays null rather than becoming an empty BSTR.
    return psz ? SysAllocStringLen(psz, static_cast<UINT>(wcslen(psz))) : nullptr;
}

void SysFreeString(BSTR bstr)
{
    if (bstr)
        free(reinterpret_cast<char*>(bstr) - sizeof(uint32_t));
}

UINT SysStringLen(BSTR bstr)
{
    if (!bstr)
        return 0;
    uint32_t prefix;
    // The count sits just before the text. Reading it keeps embedded NULs in the length, where
    // wcslen would stop at the first.
    memcpy(&prefix, reinterpret_cast<char*>(bstr) - sizeof(uint32_t), sizeof prefix);
    return prefix / sizeof(OLECHAR);
}

// ---- CStringT ----------------------------------------------------------------------------
namespace {


template <class Ch>
size_t CsLen(const Ch* p)
{
    return std::char_traits<Ch>::length(p);
}

// Text of the other width: UTF-8 <-> wide.
std::wstring ConvertWidth(const char* p, size_t n) { return platform::text::Utf8ToWide(std::string_view(p, n)); }
std::string ConvertWidth(const wchar_t* p, size_t n) { return platform::text::WideToUtf8(std::wstring_view(p, n)); }

// Recognises ids packed into a pointer, as MAKEINTRESOURCE does: values below 65536 are ids and
// not addresses. Null is excluded so it can mean an empty string. Callers must test this before
// they read through the pointer.
bool CsIsResourceId(const void* p)
{
    return p && IS_INTRESOURCE(p);
}

}  // namespace

// A resource id loads that string; if loading fails, or psz is null, the string stays empty.
template <typename Ch>
CStringT<Ch>::CStringT(PCXSTR psz)
{
    if (CsIsResourceId(psz))
        LoadFromResource(LOWORD(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz)
        m_str = psz;
}

template <typename Ch>
CStringT<Ch>::CStringT(PCYSTR psz)
{
    // The id test comes first here too, since an id has no text to measure or convert.
    if (CsIsResourceId(psz))
        LoadFromResource(LOWORD(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz)
        m_str = ConvertWidth(psz, CsLen(psz));
}

template <typename Ch>
CStringT<Ch>::CStringT(PCXSTR pch, int nLength)
{
    // Copies exactly nLength characters, embedded NULs included, without looking for a terminator.
    // The pointer is not tested for a resource id here.
    if (pch && nLength > 0)
        m_str.assign(pch, static_cast<size_t>(nLength));
}

template <typename Ch>
CStringT<Ch>::CStringT(PCYSTR pch, int nLength)
{
    // nLength counts characters of the source width, so the resulting length can differ: the two
    // UTF-8 bytes of "é" become one wide character.
    if (pch && nLength > 0)
        m_str = ConvertWidth(pch, static_cast<size_t>(nLength));
}

template <typename Ch>
CStringT<Ch>::CStringT(Ch ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<size_t>(nRepeat), ch);
}

template <typename Ch>
CStringT<Ch>::CStringT(YCHAR ch, int nRepeat)
{
    // One character can become several in the other width, so the converted piece is what gets
    // repeated. L'é' three times gives 6 narrow characters.
    StdString one = ConvertWidth(&ch, 1);
    for (int i = 0; i < nRepeat; ++i)
        m_str += one;
}

// Converts by length and not up to a NUL, so embedded NULs do not cut the text short.
template <typename Ch>
CStringT<Ch>::CStringT(const CStringT<YCHAR>& s) : m_str(ConvertWidth(s.GetString(), static_cast<size_t>(s.GetLength())))
{
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::operator=(PCXSTR psz)
{
    if (CsIsResourceId(psz)) {
        // Loaded into a temporary so that a failed load leaves this string empty; calling
        // LoadFromResource directly would keep the old text.
        CStringT r(psz);
        m_str.swap(r.m_str);
    } else if (psz) {
        m_str.assign(psz);  // safe when psz points into this string
    } else {
        m_str.clear();
    }
    return *this;
}

// ---- buffers ----------------------------------------------------------------------------
template <typename Ch>
typename CStringT<Ch>::PXSTR CStringT<Ch>::GetBuffer()
{
    // Writable up to GetLength() characters. The pointer stays good only until the string next
    // changes its storage. After writing a shorter text, ReleaseBuffer sets the length.
    return m_str.data();
}

template <typename Ch>
typename CStringT<Ch>::PXSTR CStringT<Ch>::GetBuffer(int nMinBufferLength)
{
    // The string really grows, padded with NULs, so GetLength reports the larger size until
    // ReleaseBuffer trims it. A request no longer than the text changes nothing.
    if (nMinBufferLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufferLength));
    return m_str.data();
}

template <typename Ch>
typename CStringT<Ch>::PXSTR CStringT<Ch>::GetBufferSetLength(int nLength)
{
    // Unlike GetBuffer(int) this also shortens, and a negative length counts as 0.
    m_str.resize(static_cast<size_t>(std::max(nLength, 0)));
    return m_str.data();
}

template <typename Ch>
void CStringT<Ch>::ReleaseBuffer(int nNewLength)
{
    // The buffer always ends in a NUL at size(), so this never runs past it.
    size_t n = nNewLength < 0 ? CsLen(m_str.c_str()) : static_cast<size_t>(nNewLength);
    // This can shorten the string but not lengthen it. After GetBuffer(260) and writing "abc", a
    // negative argument finds the NUL at 3 and cuts there; an explicit 300 is limited to the 260
    // present.
    m_str.resize(std::min(n, m_str.size()));
}

template <typename Ch>
void CStringT<Ch>::Preallocate(int nLength)
{
    // Reserves room only; the text and GetLength stay the same.
    if (nLength > 0)
        m_str.reserve(static_cast<size_t>(nLength));
}

template <typename Ch>
void CStringT<Ch>::Truncate(int nNewLength)
{
    // Lengths beyond the present one, and negative ones, are ignored.
    if (nNewLength >= 0 && nNewLength < GetLength())
        m_str.resize(static_cast<size_t>(nNewLength));
}

// ---- comparison --------------------------------------------------------------------------
template <typename Ch>
int CStringT<Ch>::Compare(PCXSTR psz) const
{
    using U = std::make_unsigned_t<Ch>;
    // Null compares as an empty string, by pointing at this string's own terminator.
    if (!psz)
        psz = m_str.c_str() + m_str.size();  // ""
    const Ch* a = m_str.c_str();
    size_t i = 0;
    while (a[i] && a[i] == psz[i])
        ++i;
    // Compared as unsigned, so units above 0x7F sort after ASCII even where char is signed. For
    // "ab" against "abc" the loop stops at 2 and 0 < 'c' gives -1. Text after an embedded NUL
    // plays no part.
    U ca = static_cast<U>(a[i]), cb = static_cast<U>(psz[i]);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

template <typename Ch>
int CStringT<Ch>::CompareNoCase(PCXSTR psz) const
{
    using U = std::make_unsigned_t<Ch>;
    if (!psz)
        psz = m_str.c_str() + m_str.size();
    const Ch* a = m_str.c_str();
    // Folds both sides one character at a time and so needs no copies. The loop ends at the first
    // difference or where both strings end; a shorter string differs there because its NUL is the
    // smaller value.
    for (size_t i = 0;; ++i) {
        U ca = static_cast<U>(platform::text::ToLowerChar(a[i]));
        U cb = static_cast<U>(platform::text::ToLowerChar(psz[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

template <typename Ch>
int CStringT<Ch>::Collate(PCXSTR psz) const
{
    // Language order rather than code order. The wide form passes its text directly; the narrow
    // one is UTF-8 and has to be widened first. Null counts as empty.
    if constexpr (std::is_same_v<Ch, wchar_t>) {
        return platform::text::CollateStrings(m_str.data(), m_str.size(), psz ? psz : L"", psz ? wcslen(psz) : 0, 0);
    } else {
        std::wstring a = platform::text::Utf8ToWide(m_str), b = platform::text::Utf8ToWide(psz ? psz : "");
        return platform::text::CollateStrings(a.data(), a.size(), b.data(), b.size(), 0);
    }
}

template <typename Ch>
int CStringT<Ch>::CollateNoCase(PCXSTR psz) const
{
    // The same path as Collate, with NORM_IGNORECASE passed on.
    if constexpr (std::is_same_v<Ch, wchar_t>) {
        return platform::text::CollateStrings(m_str.data(), m_str.size(), psz ? psz : L"", psz ? wcslen(psz) : 0,
                                              NORM_IGNORECASE);
    } else {
        std::wstring a = platform::text::Utf8ToWide(m_str), b = platform::text::Utf8ToWide(psz ? psz : "");
        return platform::text::CollateStrings(a.data(), a.size(), b.data(), b.size(), NORM_IGNORECASE);
    }
}

// ---- searching ---------------------------------------------------------------------------
template <typename Ch>
int CStringT<Ch>::Find(Ch ch, int iStart) const noexcept
{
    if (iStart < 0)
        iStart = 0;
    // A start at or past the end finds nothing, while a negative one searches from the beginning.
    if (iStart >= GetLength())
        return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(iStart));
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <typename Ch>
int CStringT<Ch>::Find(PCXSTR pszSub, int iStart) const noexcept
{
    if (!pszSub)
        return -1;
    if (iStart < 0)
        iStart = 0;
    // A start equal to the length is allowed here, unlike in the character search, so an empty
    // substring can match at the end: "abc" with start 3 gives 3.
    if (iStart > GetLength())
        return -1;
    size_t pos = m_str.find(pszSub, static_cast<size_t>(iStart));
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <typename Ch>
int CStringT<Ch>::ReverseFind(Ch ch) const noexcept
{
    size_t pos = m_str.rfind(ch);
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <typename Ch>
int CStringT<Ch>::FindOneOf(PCXSTR pszCharSet) const noexcept
{
    // A null or empty set matches nothing.
    if (!pszCharSet || !*pszCharSet)
        return -1;
    size_t pos = m_str.find_first_of(pszCharSet);
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

// ---- extraction ----------------------------------------------------------------------------
template <typename Ch>
CStringT<Ch> CStringT<Ch>::Left(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    // Asking for the full length or more returns the whole string; negative counts give an empty
    // one.
    return nCount >= GetLength() ? *this : CStringT(m_str.substr(0, static_cast<size_t>(nCount)));
}

template <typename Ch>
CStringT<Ch> CStringT<Ch>::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    int len = GetLength();
    // "hello" with 2 takes the text from 5 - 2 = 3, "lo".
    return nCount >= len ? *this : CStringT(m_str.substr(static_cast<size_t>(len - nCount)));
}

template <typename Ch>
CStringT<Ch> CStringT<Ch>::Mid(int iFirst) const
{
    // The start is clipped before subtracting, so a negative one yields the whole string. A start
    // past the end makes the count negative, which the other overload turns into an empty result.
    return Mid(iFirst, GetLength() - std::max(iFirst, 0));
}

template <typename Ch>
CStringT<Ch> CStringT<Ch>::Mid(int iFirst, int nCount) const
{
    if (iFirst < 0)
        iFirst = 0;
    if (nCount < 0)
        nCount = 0;
    // Kept as long long because iFirst + nCount can exceed int, as with a start of 1 and a count
    // of INT_MAX for "the rest".
    long long len = GetLength();
    if (iFirst >= len)
        return CStringT();
    if (static_cast<long long>(iFirst) + nCount > len)
        nCount = static_cast<int>(len - iFirst);
    if (iFirst == 0 && nCount == len)
        return *this;
    return CStringT(m_str.substr(static_cast<size_t>(iFirst), static_cast<size_t>(nCount)));
}

template <typename Ch>
CStringT<Ch> CStringT<Ch>::SpanIncluding(PCXSTR pszCharSet) const
{
    // No set means no character qualifies, so the result is empty; SpanExcluding answers the same
    // input with the whole string.
    if (!pszCharSet || !*pszCharSet)
        return CStringT();
    size_t n = m_str.find_first_not_of(pszCharSet);
    // When no outside character is found, the whole string consists of set characters.
    return n == StdString::npos ? *this : Left(static_cast<int>(n));
}

template <typename Ch>
CStringT<Ch> CStringT<Ch>::SpanExcluding(PCXSTR pszCharSet) const
{
    if (!pszCharSet || !*pszCharSet)
        return *this;
    size_t n = m_str.find_first_of(pszCharSet);
    // The text before the first set character; the whole string if there is none.
    return n == StdString::npos ? *this : Left(static_cast<int>(n));
}

// iStart carries the position between calls: begin with 0 and stop when it comes back as -1. An
// empty result alone does not show the end as clearly. "a,,b" split at "," gives "a" with iStart
// 2, then "b" with iStart 5, then -1, so runs of delimiters produce no empty tokens.
template <typename Ch>
CStringT<Ch> CStringT<Ch>::Tokenize(PCXSTR pszTokens, int& iStart) const
{
    int len = GetLength();
    if (iStart < 0) {  // MFC throws E_INVALIDARG here
        iStart = -1;
        return CStringT();
    }
    if (!pszTokens || !*pszTokens) {
        // With no delimiters the rest of the text is the token, and iStart is left where it was.
        if (iStart < len)
            return Mid(iStart);
    } else if (iStart < len) {
        size_t from = m_str.find_first_not_of(pszTokens, static_cast<size_t>(iStart));
        if (from != StdString::npos) {
            size_t to = m_str.find_first_of(pszTokens, from);
            if (to == StdString::npos)
                to = m_str.size();
            // One past the delimiter that ended the token. At the end of the text this is length +
            // 1, which the next call answers with -1.
            iStart = static_cast<int>(to) + 1;
            return CStringT(m_str.substr(from, to - from));
        }
    }
    iStart = -1;
    return CStringT();
}

// ---- modification --------------------------------------------------------------------------
template <typename Ch>
CStringT<Ch>& CStringT<Ch>::MakeUpper()
{
    // Each character is mapped by itself, so the length does not change.
    for (Ch& c : m_str)
        c = platform::text::ToUpperChar(c);
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::MakeLower()
{
    for (Ch& c : m_str)
        c = platform::text::ToLowerChar(c);
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

namespace {
// Trims characters matching `pred` from the chosen ends.
template <class S, class Pred>
void CsTrimWhere(S& s, bool left, bool right, Pred pred)
{
    // The range to keep is found first and the string changed afterwards, so a predicate may read
    // characters of this same string. For "  ab " e stops at 4 and b at 2, leaving "ab".
    size_t b = 0, e = s.size();
    if (right)
        while (e > 0 && pred(s[e - 1]))
            --e;
    if (left)
        while (b < e && pred(s[b]))
            ++b;
    // The tail goes first; removing the head would shift the characters and make e wrong.
    if (e < s.size())
        s.erase(e);
    if (b > 0)
        s.erase(0, b);
}

template <class Ch>
bool CsInSet(const Ch* set, Ch c)
{
    // The scan ends at the set's NUL, so a NUL character in the text is not trimmed by a set.
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}
}  // namespace

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::Trim()
{
    CsTrimWhere(m_str, true, true, [](Ch c) { return platform::text::IsSpaceChar(c); });
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::Trim(Ch chTarget)
{
    CsTrimWhere(m_str, true, true, [chTarget](Ch c) { return c == chTarget; });
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::Trim(PCXSTR pszTargets)
{
    // A null or empty set leaves the text alone and does not fall back to trimming white space.
    if (pszTargets && *pszTargets)
        CsTrimWhere(m_str, true, true, [pszTargets](Ch c) { return CsInSet(pszTargets, c); });
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft()
{
    CsTrimWhere(m_str, true, false, [](Ch c) { return platform::text::IsSpaceChar(c); });
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft(Ch chTarget)
{
    CsTrimWhere(m_str, true, false, [chTarget](Ch c) { return c == chTarget; });
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft(PCXSTR pszTargets)
{
    if (pszTargets && *pszTargets)
        CsTrimWhere(m_str, true, false, [pszTargets](Ch c) { return CsInSet(pszTargets, c); });
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight()
{
    // Only the end is examined; leading white space stays.
    CsTrimWhere(m_str, false, true, [](Ch c) { return platform::text::IsSpaceChar(c); });
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight(Ch chTarget)
{
    CsTrimWhere(m_str, false, true, [chTarget](Ch c) { return c == chTarget; });
    return *this;
}

template <typename Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight(PCXSTR pszTargets)
{
    if (pszTargets && *pszTargets)
        CsTrimWhere(m_str, false, true, [pszTargets](Ch c) { return CsInSet(pszTargets, c); });
    return *this;
}

template <typename Ch>
int CStringT<Ch>::Replace(Ch chOld, Ch chNew)
{
    // Replacing a character by itself reports 0, even when it occurs.
    if (chOld == chNew)
        return 0;
    int n = 0;
    for (Ch& c : m_str)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

template <typename Ch>
int CStringT<Ch>::Replace(PCXSTR pszOld, PCXSTR pszNew)
{
    // An empty pattern would match at the same position for ever, so it is refused.
    if (!pszOld || !*pszOld)
        return 0;
    // Copies first: either argument may point into this string.
    StdString from(pszOld), to(pszNew ? pszNew : StdString());
    StdString out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        // The search goes through the old text and continues after each hit, so inserted text is
        // not searched again. Replacing "aa" by "a" in "aaa" hits once at 0, then the tail "a" is
        // added, giving "aa" and a count of 1.
        size_t hit = m_str.find(from, pos);
        if (hit == StdString::npos)
            break;
        out.append(m_str, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++n;
    }
    // Without a hit the string is left untouched, and `out` is still empty.
    if (n) {
        out.append(m_str, pos, StdString::npos);
        m_str.swap(out);
    }
    return n;
}

template <typename Ch>
int CStringT<Ch>::Remove(Ch ch)
{
    size_t before = m_str.size();
    // std::remove packs the kept characters to the front, and erase drops the leftovers. The size
    // difference is the number removed.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

template <typename Ch>
int CStringT<Ch>::Insert(int iIndex, Ch ch)
{
    // An index past the end appends and a negative one inserts at the front. The new length is
    // returned.
    iIndex = std::clamp(iIndex, 0, GetLength());
    m_str.insert(static_cast<size_t>(iIndex), 1, ch);
    return GetLength();
}

template <typename Ch>
int CStringT<Ch>::Insert(int iIndex, PCXSTR psz)
{
    // Null or empty text inserts nothing but still returns the present length.
    if (psz && *psz) {
        iIndex = std::clamp(iIndex, 0, GetLength());
        StdString copy(psz);  // psz may point into this string
        m_str.insert(static_cast<size_t>(iIndex), copy);
    }
    return GetLength();
}

template <typename Ch>
int CStringT<Ch>::Delete(int iIndex, int nCount)
{
    if (iIndex < 0)
        iIndex = 0;
    int len = GetLength();
    if (nCount > 0 && iIndex < len) {
        // The sum is formed in long long so that a huge count, used to mean "to the end", does not
        // overflow before it is cut down.
        if (static_cast<long long>(iIndex) + nCount > len)
            nCount = len - iIndex;
        m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    }
    return GetLength();
}

template <typename Ch>
void CStringT<Ch>::Append(PCXSTR pch, int nLength)
{
    // Appends by count, so embedded NULs are kept; a null pointer or a count of 0 or less does
    // nothing.
    if (pch && nLength > 0)
        m_str.append(pch, static_cast<size_t>(nLength));
}

// ---- formatting ---------------------------------------------------------------------------
// Arguments may point into this string, so the text is built aside first.
template <typename Ch>
void CStringT<Ch>::FormatV(PCXSTR pszFormat, va_list args)
{
    StdString out;
    platform::text::VFormatAppend(out, pszFormat, args);
    m_str.swap(out);
}

template <typename Ch>
void CStringT<Ch>::AppendFormatV(PCXSTR pszFormat, va_list args)
{
    StdString out;
    platform::text::VFormatAppend(out, pszFormat, args);
    m_str += out;
}

template <typename Ch>
void CStringT<Ch>::FormatImpl(PCXSTR pszFormat, ...)
{
    va_list ap;
    va_start(ap, pszFormat);
    // The variadic forms only collect their arguments; the work is in the va_list versions, which
    // callers holding a va_list can use directly.
    FormatV(pszFormat, ap);
    va_end(ap);
}

template <typename Ch>
void CStringT<Ch>::AppendFormatImpl(PCXSTR pszFormat, ...)
{
    va_list ap;
    va_start(ap, pszFormat);
    AppendFormatV(pszFormat, ap);
    va_end(ap);
}

template <typename Ch>
void CStringT<Ch>::FormatMessageImpl(PCXSTR pszFormat, ...)
{
    va_list ap;
    va_start(ap, pszFormat);
    // Passed by address because FormatMessageV takes a pointer, where null means that no arguments
    // were given.
    FormatMessageV(pszFormat, &ap);
    va_end(ap);
}

namespace {

// One FormatMessage insert: its printf conversion and the argument read for it.
template <class Ch>
struct MessageInsert {
    std::basic_string<Ch> conv;  // printf form, e.g. "%s", "%5d"
    // Decides how the argument is pulled from the va_list and which union member holds it. Pointer
    // is the default, and it stays so for indexes the text skips.
    enum { Pointer, Int, Int64, Double } type = Pointer;
    union {
        const void* p;
        int i;
        long long ll;
        double d;
    } value{};
    // Set at the first mention in the text; later mentions reuse that conversion.
    bool used = false;
};

// Chooses the argument type from the printf conversion. It has to agree with what the caller
// passed, since va_arg reading the wrong size would put the following arguments out of step.
template <class Ch>
void ClassifyInsert(MessageInsert<Ch>& ins)
{
    const auto& s = ins.conv;
    // The last character is the conversion letter; flags, width and size prefixes stand before it.
    Ch conv = s.empty() ? Ch('s') : s.back();
    // These prefixes mark 64-bit integers, as in "%I64d" or "%zu"; "ll" is looked for below
    // because it takes two characters.
    bool wide64 = s.find(Ch('I')) != std::basic_string<Ch>::npos || s.find(Ch('z')) != std::basic_string<Ch>::npos ||
                  s.find(Ch('j')) != std::basic_string<Ch>::npos;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == Ch('l') && s[i + 1] == Ch('l'))
            wide64 = true;
    // 'I' also begins "I32", which is a plain int. A 3 without a 6 tells "%I32d" from "%I64d".
    if (s.find(Ch('I')) != std::basic_string<Ch>::npos && s.find(Ch('3')) != std::basic_string<Ch>::npos &&
        s.find(Ch('6')) == std::basic_string<Ch>::npos)
        wide64 = false;  // I32
    switch (conv) {
    // Characters belong here too, because they are promoted to int when passed through "...".
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': case 'C':
        ins.type = wide64 ? MessageInsert<Ch>::Int64 : MessageInsert<Ch>::Int;
        break;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        ins.type = MessageInsert<Ch>::Double;
        break;
    // Strings and %p are passed as pointers.
    default:
        ins.type = MessageInsert<Ch>::Pointer;
        break;
    }
}

template <class Ch>
void FormatMessageText(std::basic_string<Ch>& out, const Ch* fmt, va_list* args)
{
    if (!fmt)
        return;
    // An index has one or two digits and starts at 1, so it runs from 1 to 99; slot 0 is unused.
    MessageInsert<Ch> ins[100];
    int maxIndex = 0;
    // First pass: which inserts exist and how each is typed (the first mention decides).
    for (const Ch* p = fmt; *p; ++p) {
        if (*p != Ch('%') || !p[1])
            continue;
        // Steps onto the character after the percent sign, so in "%%1" the second percent is used
        // up and the 1 stays plain text.
        ++p;
        if (*p < Ch('1') || *p > Ch('9'))
            continue;
        int idx = *p - Ch('0');
        // Two digits are taken whenever they are there: "%12" is insert 12, not insert 1 followed
        // by a 2.
        if (p[1] >= Ch('0') && p[1] <= Ch('9'))
            idx = idx * 10 + (*++p - Ch('0'));
        std::basic_string<Ch> conv;
        if (p[1] == Ch('!')) {
            const Ch* q = p + 2;
            while (*q && *q != Ch('!'))
                ++q;
            // A format counts only with its closing mark: "%1!5d!" gives "5d". Without one the
            // insert falls back to a string, and the text from the mark onwards is printed as it
            // stands.
            if (*q) {
                conv.assign(p + 2, q);
                p = q;
            }
        }
        if (!ins[idx].used) {
            ins[idx].used = true;
            ins[idx].conv = Ch('%') + (conv.empty() ? std::basic_string<Ch>(1, Ch('s')) : conv);
            ClassifyInsert(ins[idx]);
        }
        maxIndex = std::max(maxIndex, idx);
    }
    // Arguments come in index order; an index the text never names is taken as a pointer.
    for (int i = 1; i <= maxIndex && args; ++i) {
        switch (ins[i].type) {
        case MessageInsert<Ch>::Pointer: ins[i].value.p = va_arg(*args, const void*); break;
        case MessageInsert<Ch>::Int: ins[i].value.i = va_arg(*args, int); break;
        case MessageInsert<Ch>::Int64: ins[i].value.ll = va_arg(*args, long long); break;
        case MessageInsert<Ch>::Double: ins[i].value.d = va_arg(*args, double); break;
        }
    }
    // Second pass: the text.
    for (const Ch* p = fmt; *p; ++p) {
        if (*p != Ch('%')) {
            out += *p;
            continue;
        }
        Ch c = *++p;
        // A lone percent sign at the very end is dropped.
        if (!c)
            break;
        // The parsing must match the first pass, or this would pick a slot that was not filled.
        if (c >= Ch('1') && c <= Ch('9')) {
            int idx = c - Ch('0');
            if (p[1] >= Ch('0') && p[1] <= Ch('9'))
                idx = idx * 10 + (*++p - Ch('0'));
            if (p[1] == Ch('!')) {
                const Ch* q = p + 2;
                while (*q && *q != Ch('!'))
                    ++q;
                if (*q)
                    p = q;
            }
            const auto& in = ins[idx];
            // With no argument list the inserts produce nothing, but the rest of the message is
            // still written.
            if (!args)
                continue;
            switch (in.type) {
            case MessageInsert<Ch>::Pointer: platform::text::FormatAppend(out, in.conv.c_str(), in.value.p); break;
            case MessageInsert<Ch>::Int: platform::text::FormatAppend(out, in.conv.c_str(), in.value.i); break;
            case MessageInsert<Ch>::Int64: platform::text::FormatAppend(out, in.conv.c_str(), in.value.ll); break;
            case MessageInsert<Ch>::Double: platform::text::FormatAppend(out, in.conv.c_str(), in.value.d); break;
            }
            continue;
        }
        switch (c) {
        // Returns from the whole function, so text after %0 is not written.
        case '0': return;  // end of message, no newline
        case 'n': out += Ch('\r'); out += Ch('\n'); break;
        case 'r': out += Ch('\r'); break;
        case 't': out += Ch('\t'); break;
        default: out += c; break;  // %% %. %! %space and anything else: the character itself
        }
    }
}

}  // namespace

template <typename Ch>
void CStringT<Ch>::FormatMessageV(PCXSTR pszFormat, va_list* pArgs)
{
    // Built aside because the format or the arguments may point into this string.
    StdString out;
    FormatMessageText(out, pszFormat, pArgs);
    m_str.swap(out);
}

template <typename Ch>
BOOL CStringT<Ch>::LoadFromResource(UINT nID)
{
    // Without the hook, or for an id it does not know, the result is FALSE and the string keeps
    // its old text.
    LPCWSTR text = g_pfnLoadStringHook ? g_pfnLoadStringHook(nID) : nullptr;
    if (!text)
        return FALSE;
    if constexpr (std::is_same_v<Ch, wchar_t>)
        m_str = text;
    else
        m_str = platform::text::WideToUtf8(text);
    return TRUE;
}

template <typename Ch>
BSTR CStringT<Ch>::AllocSysString() const
{
    if constexpr (std::is_same_v<Ch, wchar_t>) {
        // The length is passed on, so embedded NULs survive. The caller owns the result and
        // releases it with SysFreeString.
        return SysAllocStringLen(m_str.data(), static_cast<UINT>(m_str.size()));
    } else {
        std::wstring w = platform::text::Utf8ToWide(m_str);
        return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    }
}

// The member bodies are in a source file, so these two instantiations are what other sources link
// against; a third character type would need its own line.
template class CStringT<wchar_t>;
template class CStringT<char>;

BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep)
{
    // Cleared first, so a FALSE result comes with an empty string.
    rString.Empty();
    if (!lpszFullString || iSubString < 0)
        return FALSE;
    const wchar_t* p = lpszFullString;
    // Skips one separator per round. For field 1 of "a,b,c", p moves to the "b". Running out of
    // separators means that there is no such field.
    for (; iSubString > 0; --iSubString) {
        p = wcschr(p, chSep);
        // wcschr finds the terminator when asked for NUL; without this test the step below would
        // go past the end.
        if (!p || chSep == L'\0')
            return FALSE;
        ++p;
    }
    const wchar_t* end = chSep ? wcschr(p, chSep) : nullptr;
    // An empty field is still a field: number 1 of "a,,c" returns TRUE with an empty string. The
    // last field runs to the end of the text.
    rString = end ? CString(p, static_cast<int>(end - p)) : CString(p);
    return TRUE;
}

// ---- conversion classes and macros ------------------------------------------------------
CW2A::CW2A(LPCWSTR psz, UINT nCodePage) : m_null(psz == nullptr)
{
    if (psz)
        m_s = platform::text::EncodeCodePage(nCodePage, psz);
}

CA2W::CA2W(LPCSTR psz, UINT nCodePage) : m_null(psz == nullptr)
{
    if (psz)
        m_s = platform::text::DecodeCodePage(nCodePage, psz);
}

namespace platform::text {

// Header of a heap block; the converted text follows directly behind it in the same allocation.
struct ConversionArena::Block {
    Block* next;
};

ConversionArena::~ConversionArena()
{
    while (m_head) {
        // The link is read before the block that holds it is freed.
        Block* next = m_head->next;
        free(m_head);
        m_head = next;
    }
}

// Copies the bytes into a new block and puts it at the head of the list. The returned pointer
// stays valid until the arena is destroyed, however many conversions follow. If memory runs out
// the result is null and the list is unchanged.
void* ConversionArena::Store(const void* data, size_t bytes)
{
    auto* b = static_cast<Block*>(malloc(sizeof(Block) + bytes));
    if (!b)
        return nullptr;
    b->next = m_head;
    m_head = b;
    // One whole Block past the start, so the text does not overlap the link.
    void* payload = b + 1;
    memcpy(payload, data, bytes);
    return payload;
}

LPSTR ConversionArena::ToA(LPCWSTR psz, UINT nCodePage)
{
    if (!psz)
        return nullptr;
    std::string s = EncodeCodePage(nCodePage, psz);
    // The count includes the NUL, because Store copies bytes and adds no terminator.
    return static_cast<LPSTR>(Store(s.c_str(), s.size() + 1));
}

LPWSTR ConversionArena::ToW(LPCSTR psz, UINT nCodePage)
{
    if (!psz)
        return nullptr;
    std::wstring s = DecodeCodePage(nCodePage, psz);
    // Store counts bytes, so the characters, terminator included, are multiplied by their size.
    return static_cast<LPWSTR>(Store(s.c_str(), (s.size() + 1) * sizeof(wchar_t)));
}

namespace {
// Sets how long a ring result lasts: it is overwritten by the 64th later conversion of the same
// width on the same thread.
constexpr int kRingSize = 64;
struct ConversionRingSlots {
    std::string narrow[kRingSize];
    std::wstring wide[kRingSize];
    unsigned nextNarrow = 0, nextWide = 0;
};
// One ring per thread, so threads need no lock and do not overwrite each other's results. The text
// goes away with the thread.
thread_local ConversionRingSlots t_ring;
}  // namespace

LPSTR ConversionRing::ToA(LPCWSTR psz, UINT nCodePage)
{
    if (!psz)
        return nullptr;
    // The counter is unsigned and 64 is a power of two, so the slots keep their order even when
    // the counter wraps. Null input returns earlier and uses no slot.
    std::string& slot = t_ring.narrow[t_ring.nextNarrow++ % kRingSize];
    slot = EncodeCodePage(nCodePage, psz);
    return slot.data();
}

LPWSTR ConversionRing::ToW(LPCSTR psz, UINT nCodePage)
{
    if (!psz)
        return nullptr;
    // Wide results have their own slots and counter, so they do not shorten the life of narrow
    // ones.
    std::wstring& slot = t_ring.wide[t_ring.nextWide++ % kRingSize];
    slot = DecodeCodePage(nCodePage, psz);
    return slot.data();
}

}  // namespace platform::text
