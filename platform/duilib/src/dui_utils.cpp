// Value types and containers of the library.
#include "duilib/Utils.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <unordered_map>
#include <vector>

namespace DuiLib {

// ---- CDuiRect ------------------------------------------------------------------------------------
void CDuiRect::Join(const RECT& rc)
{
    if (rc.left < left)
        left = rc.left;
    if (rc.top < top)
        top = rc.top;
    if (rc.right > right)
        right = rc.right;
    if (rc.bottom > bottom)
        bottom = rc.bottom;
}

void CDuiRect::Normalize()
{
    if (left > right) {
        LONG t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        LONG t = top;
        top = bottom;
        bottom = t;
    }
}

void CDuiRect::Union(CDuiRect& rc)
{
    if (rc.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = rc;
        return;
    }
    Join(rc);
}

// ---- CStdPtrArray ----------------------------------------------------------------------------------
CStdPtrArray::CStdPtrArray(int iPreallocSize) : m_nAllocated(iPreallocSize > 0 ? iPreallocSize : 0)
{
    if (m_nAllocated > 0)
        m_ppVoid = static_cast<LPVOID*>(std::malloc(size_t(m_nAllocated) * sizeof(LPVOID)));
}

CStdPtrArray::CStdPtrArray(const CStdPtrArray& src)
{
    for (int i = 0; i < src.GetSize(); i++)
        Add(src.GetAt(i));
}

CStdPtrArray& CStdPtrArray::operator=(const CStdPtrArray& src)
{
    if (this != &src) {
        Empty();
        for (int i = 0; i < src.GetSize(); i++)
            Add(src.GetAt(i));
    }
    return *this;
}

CStdPtrArray::~CStdPtrArray()
{
    std::free(m_ppVoid);
}

void CStdPtrArray::Empty()
{
    std::free(m_ppVoid);
    m_ppVoid = nullptr;
    m_nCount = m_nAllocated = 0;
}

void CStdPtrArray::Resize(int iSize)
{
    Empty();
    if (iSize <= 0)
        return;
    m_ppVoid = static_cast<LPVOID*>(std::calloc(size_t(iSize), sizeof(LPVOID)));
    m_nAllocated = iSize;
    m_nCount = iSize;
}

int CStdPtrArray::Find(LPVOID pData) const
{
    for (int i = 0; i < m_nCount; i++)
        if (m_ppVoid[i] == pData)
            return i;
    return -1;
}

bool CStdPtrArray::Add(LPVOID pData)
{
    if (++m_nCount >= m_nAllocated) {
        int nAllocated = m_nAllocated * 2;
        if (nAllocated == 0)
            nAllocated = 11;
        LPVOID* ppVoid = static_cast<LPVOID*>(std::realloc(m_ppVoid, size_t(nAllocated) * sizeof(LPVOID)));
        if (!ppVoid) {
            --m_nCount;
            return false;
        }
        m_nAllocated = nAllocated;
        m_ppVoid = ppVoid;
    }
    m_ppVoid[m_nCount - 1] = pData;
    return true;
}

bool CStdPtrArray::InsertAt(int iIndex, LPVOID pData)
{
    if (iIndex == m_nCount)
        return Add(pData);
    if (iIndex < 0 || iIndex > m_nCount)
        return false;
    if (!Add(nullptr))
        return false;
    std::memmove(&m_ppVoid[iIndex + 1], &m_ppVoid[iIndex], size_t(m_nCount - iIndex - 1) * sizeof(LPVOID));
    m_ppVoid[iIndex] = pData;
    return true;
}

bool CStdPtrArray::SetAt(int iIndex, LPVOID pData)
{
    if (iIndex < 0 || iIndex >= m_nCount)
        return false;
    m_ppVoid[iIndex] = pData;
    return true;
}

bool CStdPtrArray::Remove(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_nCount)
        return false;
    if (iIndex < --m_nCount)
        std::memmove(m_ppVoid + iIndex, m_ppVoid + iIndex + 1, size_t(m_nCount - iIndex) * sizeof(LPVOID));
    return true;
}

LPVOID CStdPtrArray::GetAt(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_nCount)
        return nullptr;
    return m_ppVoid[iIndex];
}

// ---- CDuiString -----------------------------------------------------------------------------------
namespace {
int Len(LPCTSTR s)
{
    return s ? int(std::wcslen(s)) : 0;
}
} // namespace

CDuiString::CDuiString() : m_pstr(m_szBuffer)
{
    m_szBuffer[0] = 0;
}

CDuiString::CDuiString(TCHAR ch) : m_pstr(m_szBuffer)
{
    m_szBuffer[0] = ch;
    m_szBuffer[1] = 0;
    m_nLen = ch ? 1 : 0;
}

CDuiString::CDuiString(LPCTSTR lpsz, int nLen) : m_pstr(m_szBuffer)
{
    m_szBuffer[0] = 0;
    Assign(lpsz, nLen);
}

CDuiString::CDuiString(const CDuiString& src) : m_pstr(m_szBuffer)
{
    m_szBuffer[0] = 0;
    Assign(src.m_pstr, src.m_nLen);
}

CDuiString::~CDuiString()
{
    if (m_pstr != m_szBuffer)
        std::free(m_pstr);
}

void CDuiString::Empty()
{
    if (m_pstr != m_szBuffer)
        std::free(m_pstr);
    m_pstr = m_szBuffer;
    m_szBuffer[0] = 0;
    m_nLen = 0;
}

void CDuiString::Assign(LPCTSTR pstr, int cchMax)
{
    if (!pstr)
        pstr = L"";
    int n = Len(pstr);
    cchMax = (cchMax < 0 ? n : (cchMax < n ? cchMax : n));
    if (pstr >= m_pstr && pstr <= m_pstr + m_nLen) {  // assigning a part of ourselves
        std::wstring copy(pstr, size_t(cchMax));
        Assign(copy.c_str(), cchMax);
        return;
    }
    if (cchMax <= MAX_LOCAL_STRING_LEN) {
        if (m_pstr != m_szBuffer) {
            std::free(m_pstr);
            m_pstr = m_szBuffer;
        }
    } else if (cchMax > m_nLen || m_pstr == m_szBuffer) {
        if (m_pstr == m_szBuffer)
            m_pstr = nullptr;
        m_pstr = static_cast<LPTSTR>(std::realloc(m_pstr, size_t(cchMax + 1) * sizeof(TCHAR)));
    }
    std::wmemcpy(m_pstr, pstr, size_t(cchMax));
    m_pstr[cchMax] = 0;
    m_nLen = cchMax;
}

void CDuiString::Append(LPCTSTR pstr)
{
    if (!pstr || !*pstr)
        return;
    std::wstring joined(m_pstr, size_t(m_nLen));
    joined += pstr;
    Assign(joined.c_str(), int(joined.size()));
}

void CDuiString::SetAt(int nIndex, TCHAR ch)
{
    if (nIndex >= 0 && nIndex < m_nLen) {
        m_pstr[nIndex] = ch;
        if (ch == 0)
            m_nLen = nIndex;
    }
}

const CDuiString& CDuiString::operator=(const CDuiString& src)
{
    if (this != &src)
        Assign(src.m_pstr, src.m_nLen);
    return *this;
}

const CDuiString& CDuiString::operator=(LPCTSTR lpStr)
{
    Assign(lpStr);
    return *this;
}

const CDuiString& CDuiString::operator=(TCHAR ch)
{
    TCHAR s[2] = {ch, 0};
    Assign(s);
    return *this;
}

CDuiString CDuiString::operator+(const CDuiString& src) const
{
    CDuiString s(*this);
    s.Append(src);
    return s;
}

CDuiString CDuiString::operator+(LPCTSTR lpStr) const
{
    CDuiString s(*this);
    s.Append(lpStr);
    return s;
}

const CDuiString& CDuiString::operator+=(const CDuiString& src)
{
    Append(src);
    return *this;
}

const CDuiString& CDuiString::operator+=(LPCTSTR lpStr)
{
    Append(lpStr);
    return *this;
}

const CDuiString& CDuiString::operator+=(TCHAR ch)
{
    TCHAR s[2] = {ch, 0};
    Append(s);
    return *this;
}

int CDuiString::Compare(LPCTSTR lpsz) const
{
    return std::wcscmp(m_pstr, lpsz ? lpsz : L"");
}

int CDuiString::CompareNoCase(LPCTSTR lpsz) const
{
    return ::_wcsicmp(m_pstr, lpsz ? lpsz : L"");
}

void CDuiString::MakeUpper()
{
    for (int i = 0; i < m_nLen; i++)
        m_pstr[i] = wchar_t(std::towupper(wint_t(m_pstr[i])));
}

void CDuiString::MakeLower()
{
    for (int i = 0; i < m_nLen; i++)
        m_pstr[i] = wchar_t(std::towlower(wint_t(m_pstr[i])));
}

CDuiString CDuiString::Left(int iLength) const
{
    if (iLength < 0)
        iLength = 0;
    if (iLength > m_nLen)
        iLength = m_nLen;
    return CDuiString(m_pstr, iLength);
}

CDuiString CDuiString::Mid(int iPos, int iLength) const
{
    if (iLength < 0)
        iLength = m_nLen - iPos;
    if (iPos + iLength > m_nLen)
        iLength = m_nLen - iPos;
    if (iLength <= 0 || iPos < 0)
        return CDuiString();
    return CDuiString(m_pstr + iPos, iLength);
}

CDuiString CDuiString::Right(int iLength) const
{
    int iPos = m_nLen - iLength;
    if (iPos < 0) {
        iPos = 0;
        iLength = m_nLen;
    }
    return CDuiString(m_pstr + iPos, iLength);
}

int CDuiString::Find(TCHAR ch, int iPos) const
{
    if (iPos != 0 && (iPos < 0 || iPos >= m_nLen))
        return -1;
    const wchar_t* p = std::wcschr(m_pstr + iPos, ch);
    return p ? int(p - m_pstr) : -1;
}

int CDuiString::Find(LPCTSTR pstrSub, int iPos) const
{
    if (iPos != 0 && (iPos < 0 || iPos > m_nLen))
        return -1;
    const wchar_t* p = std::wcsstr(m_pstr + iPos, pstrSub ? pstrSub : L"");
    return p ? int(p - m_pstr) : -1;
}

int CDuiString::ReverseFind(TCHAR ch) const
{
    const wchar_t* p = std::wcsrchr(m_pstr, ch);
    return p ? int(p - m_pstr) : -1;
}

int CDuiString::Replace(LPCTSTR pstrFrom, LPCTSTR pstrTo)
{
    if (!pstrFrom || !*pstrFrom)
        return 0;
    std::wstring s(m_pstr, size_t(m_nLen));
    std::wstring from(pstrFrom), to(pstrTo ? pstrTo : L"");
    int count = 0;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::wstring::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
        ++count;
    }
    if (count)
        Assign(s.c_str(), int(s.size()));
    return count;
}

int CDuiString::InnerFormat(LPCTSTR pstrFormat, va_list argList)
{
    va_list copy;
    va_copy(copy, argList);
    int n = _vscwprintf(pstrFormat, copy);
    va_end(copy);
    if (n < 0) {
        Empty();
        return 0;
    }
    std::vector<wchar_t> buf(size_t(n) + 1);
    _vsnwprintf(buf.data(), buf.size(), pstrFormat, argList);
    buf[size_t(n)] = 0;
    Assign(buf.data(), n);
    return n;
}

int CDuiString::Format(LPCTSTR pstrFormat, ...)
{
    va_list args;
    va_start(args, pstrFormat);
    int n = InnerFormat(pstrFormat, args);
    va_end(args);
    return n;
}

int CDuiString::SmallFormat(LPCTSTR pstrFormat, ...)
{
    va_list args;
    va_start(args, pstrFormat);
    int n = InnerFormat(pstrFormat, args);
    va_end(args);
    return n;
}

// ---- CStdStringPtrMap ----------------------------------------------------------------------------------
struct CStdStringPtrMap::Impl {
    std::unordered_map<std::wstring, LPVOID> map;
    std::vector<std::wstring> order;
};

CStdStringPtrMap::CStdStringPtrMap(int) : m_impl(new Impl) {}

CStdStringPtrMap::~CStdStringPtrMap()
{
    delete m_impl;
}

void CStdStringPtrMap::Resize(int)
{
    RemoveAll();
}

LPVOID CStdStringPtrMap::Find(LPCTSTR key, bool) const
{
    if (!key)
        return nullptr;
    auto it = m_impl->map.find(key);
    return it == m_impl->map.end() ? nullptr : it->second;
}

bool CStdStringPtrMap::Insert(LPCTSTR key, LPVOID pData)
{
    if (!key || Find(key))
        return false;
    m_impl->map.emplace(key, pData);
    m_impl->order.emplace_back(key);
    return true;
}

LPVOID CStdStringPtrMap::Set(LPCTSTR key, LPVOID pData)
{
    if (!key)
        return nullptr;
    auto it = m_impl->map.find(key);
    if (it == m_impl->map.end()) {
        Insert(key, pData);
        return nullptr;
    }
    LPVOID old = it->second;
    it->second = pData;
    return old;
}

bool CStdStringPtrMap::Remove(LPCTSTR key)
{
    if (!key || !m_impl->map.erase(key))
        return false;
    for (auto it = m_impl->order.begin(); it != m_impl->order.end(); ++it)
        if (*it == key) {
            m_impl->order.erase(it);
            break;
        }
    return true;
}

void CStdStringPtrMap::RemoveAll()
{
    m_impl->map.clear();
    m_impl->order.clear();
}

int CStdStringPtrMap::GetSize() const
{
    return int(m_impl->order.size());
}

LPCTSTR CStdStringPtrMap::GetAt(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSize())
        return nullptr;
    return m_impl->order[size_t(iIndex)].c_str();
}

} // namespace DuiLib
