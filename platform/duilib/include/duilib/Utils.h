// Small value types and containers of the skinned-window library: strings,
// rectangles, pointer arrays and the string-keyed pointer map.
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "tchar_compat.h"
#include "atltypes.h"

#include <cstdarg>

namespace DuiLib {

// Adds constructors but no data to POINT, so a CDuiPoint can be passed wherever a POINT is
// expected.
class CDuiPoint : public tagPOINT {
public:
    CDuiPoint() { x = y = 0; }
    CDuiPoint(const POINT& src) { x = src.x, y = src.y; }
    CDuiPoint(int x_, int y_) { x = x_, y = y_; }
    // GET_X_LPARAM and GET_Y_LPARAM sign-extend their halves, so the negative coordinates of a
    // monitor left of or above the primary one survive. Being explicit, it keeps a bare integer
    // from turning into a point unnoticed.
    explicit CDuiPoint(LPARAM lParam) { x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam); }
};

class CDuiSize : public tagSIZE {
public:
    CDuiSize() { cx = cy = 0; }
    CDuiSize(const SIZE& src) { cx = src.cx, cy = src.cy; }
    // The extent of a rectangle, its position dropped: {10, 10, 110, 40} gives 100 x 30.
    CDuiSize(const RECT rc) { cx = rc.right - rc.left, cy = rc.bottom - rc.top; }
    CDuiSize(int cx_, int cy_) { cx = cx_, cy = cy_; }
};

class CDuiRect : public tagRECT {
public:
    CDuiRect() { left = top = right = bottom = 0; }
    CDuiRect(const RECT& src) { left = src.left, top = src.top, right = src.right, bottom = src.bottom; }
    CDuiRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }

    int GetWidth() const { return right - left; }
    int GetHeight() const { return bottom - top; }
    void Empty() { left = top = right = bottom = 0; }
    // Stricter than IsEmpty: {5, 5, 5, 5} is empty but not null, since its position is set.
    bool IsNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    void Join(const RECT& rc);
    // Moves the rectangle to the origin with its size kept. The arguments are worked out before
    // Offset changes left and top, so both edges of an axis shift by the same amount.
    void ResetOffset() { Offset(-left, -top); }
    void Normalize();
    void Offset(int cx, int cy) { left += cx, right += cx, top += cy, bottom += cy; }
    void Inflate(int cx, int cy) { left -= cx, right += cx, top -= cy, bottom += cy; }
    // Takes cx off both sides, so a width of 10 deflated by 2 becomes 6. Nothing stops the edges
    // from crossing on a small rectangle, and IsEmpty is then true.
    void Deflate(int cx, int cy) { Inflate(-cx, -cy); }
    void Union(CDuiRect& rc);
    // The right and bottom edges are outside, so two rectangles that share an edge never both
    // contain the same point.
    bool Contains(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }
};

// A growable array of untyped pointers (the library's containers hold controls in it).
class CStdPtrArray {
public:
    explicit CStdPtrArray(int iPreallocSize = 0);
    CStdPtrArray(const CStdPtrArray& src);
    CStdPtrArray& operator=(const CStdPtrArray& src);
    ~CStdPtrArray();

    void Empty();
    void Resize(int iSize);
    bool IsEmpty() const { return m_nCount == 0; }
    int Find(LPVOID iIndex) const;
    bool Add(LPVOID pData);
    bool SetAt(int iIndex, LPVOID pData);
    bool InsertAt(int iIndex, LPVOID pData);
    bool Remove(int iIndex);
    int GetSize() const { return m_nCount; }
    LPVOID* GetData() { return m_ppVoid; }
    LPVOID GetAt(int iIndex) const;
    // Returns the pointer by value, so an element cannot be assigned through the brackets; SetAt
    // does that.
    LPVOID operator[](int nIndex) const { return GetAt(nIndex); }

protected:
    LPVOID* m_ppVoid = nullptr;
    int m_nCount = 0;
    int m_nAllocated = 0;
};
using CDuiPtrArray = CStdPtrArray;

// A string of TCHARs with the library's usual operations.
class CDuiString {
public:
    // The longest text that fits m_szBuffer, which has one TCHAR more for the terminator.
    enum { MAX_LOCAL_STRING_LEN = 63 };

    CDuiString();
    CDuiString(TCHAR ch);
    CDuiString(const CDuiString& src);
    CDuiString(LPCTSTR lpsz, int nLen = -1);
    ~CDuiString();

    void Empty();
    int GetLength() const { return m_nLen; }
    bool IsEmpty() const { return m_nLen == 0; }
    // The index goes straight into the buffer without a range check, so the caller keeps it within
    // the string.
    TCHAR GetAt(int nIndex) const { return m_pstr[nIndex]; }
    void Append(LPCTSTR pstr);
    void Assign(LPCTSTR pstr, int nLength = -1);
    LPCTSTR GetData() const { return m_pstr; }

    void SetAt(int nIndex, TCHAR ch);
    // Lends the inner pointer, so the string must outlive its use. No conversion takes place for
    // the variable arguments of Format or SmallFormat: pass GetData() or a cast to LPCTSTR there.
    operator LPCTSTR() const { return m_pstr; }

    TCHAR operator[](int nIndex) const { return m_pstr[nIndex]; }
    const CDuiString& operator=(const CDuiString& src);
    const CDuiString& operator=(TCHAR ch);
    const CDuiString& operator=(LPCTSTR pstr);
    CDuiString operator+(const CDuiString& src) const;
    CDuiString operator+(LPCTSTR pstr) const;
    const CDuiString& operator+=(const CDuiString& src);
    const CDuiString& operator+=(LPCTSTR pstr);
    const CDuiString& operator+=(TCHAR ch);

    bool operator==(LPCTSTR str) const { return Compare(str) == 0; }
    bool operator!=(LPCTSTR str) const { return Compare(str) != 0; }
    bool operator==(const CDuiString& str) const { return Compare(str.m_pstr) == 0; }
    bool operator!=(const CDuiString& str) const { return Compare(str.m_pstr) != 0; }
    bool operator<=(LPCTSTR str) const { return Compare(str) <= 0; }
    bool operator<(LPCTSTR str) const { return Compare(str) < 0; }
    bool operator>=(LPCTSTR str) const { return Compare(str) >= 0; }
    bool operator>(LPCTSTR str) const { return Compare(str) > 0; }

    int Compare(LPCTSTR pstr) const;
    int CompareNoCase(LPCTSTR pstr) const;

    void MakeUpper();
    void MakeLower();

    CDuiString Left(int nLength) const;
    CDuiString Mid(int iPos, int nLength = -1) const;
    CDuiString Right(int nLength) const;

    int Find(TCHAR ch, int iPos = 0) const;
    int Find(LPCTSTR pstr, int iPos = 0) const;
    int ReverseFind(TCHAR ch) const;
    int Replace(LPCTSTR pstrFrom, LPCTSTR pstrTo);

    int __cdecl Format(LPCTSTR pstrFormat, ...);
    int __cdecl SmallFormat(LPCTSTR pstrFormat, ...);
    int InnerFormat(LPCTSTR pstrFormat, va_list argList);

protected:
    LPTSTR m_pstr;
    int m_nLen = 0;
    TCHAR m_szBuffer[MAX_LOCAL_STRING_LEN + 1];
};

// Lets a plain string stand on the left of a +, where a member operator could not be found.
inline CDuiString operator+(LPCTSTR a, const CDuiString& b) { return CDuiString(a) + b; }

// A map from strings to untyped pointers, in insertion order.
class CStdStringPtrMap {
public:
    explicit CStdStringPtrMap(int nSize = 83);
    ~CStdStringPtrMap();
    CStdStringPtrMap(const CStdStringPtrMap&) = delete;
    CStdStringPtrMap& operator=(const CStdStringPtrMap&) = delete;

    void Resize(int nSize = 83);
    LPVOID Find(LPCTSTR key, bool optimize = true) const;
    bool Insert(LPCTSTR key, LPVOID pData);
    LPVOID Set(LPCTSTR key, LPVOID pData);
    bool Remove(LPCTSTR key);
    void RemoveAll();
    int GetSize() const;
    LPCTSTR GetAt(int iIndex) const;
    LPCTSTR operator[](int nIndex) const { return GetAt(nIndex); }

private:
    // Only declared here, which keeps the real container out of the header. The map owns it
    // through a raw pointer, which is why copying is deleted: two maps would share one Impl.
    struct Impl;
    Impl* m_impl;
};

// A resource named by string or by number (MAKEINTRESOURCE).
class STRINGorID {
public:
    // Keeps the pointer and not a copy, so the text must live as long as this object is used.
    STRINGorID(LPCTSTR lpString) : m_lpstr(lpString) {}
    // The number is packed into the pointer value itself, so m_lpstr is not readable text in this
    // case and has to be told apart with IS_INTRESOURCE before anyone reads through it.
    STRINGorID(UINT nID) : m_lpstr(MAKEINTRESOURCE(nID)) {}
    LPCTSTR m_lpstr;
};

} // namespace DuiLib
