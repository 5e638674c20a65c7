// Basic Windows types, handles, structures and macros, with Windows' sizes
// (DWORD and LONG are 32 bits as on Windows, not `long`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <type_traits>

// ---- integral types -------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef double DOUBLE;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORD64;
typedef uint64_t DWORDLONG;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef int64_t INT64;
typedef uint64_t UINT64;
// One byte wide, whereas BOOL is an int, so a BOOLEAN* and a BOOL* cannot stand in for each other.
typedef BYTE BOOLEAN;
// The _PTR types are as wide as a pointer. On a 64-bit build a pointer survives a cast through
// them, but loses its upper half in a LONG or DWORD.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef intptr_t SSIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef WORD ATOM;
// Signed on purpose: failure codes have the top bit set, and FAILED and SUCCEEDED test nothing but
// the sign.
typedef LONG HRESULT;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef INT* LPINT;
typedef UINT* LPUINT;
typedef COLORREF* LPCOLORREF;
typedef DWORD_PTR* PDWORD_PTR;
typedef ULONG_PTR* PULONG_PTR;
typedef LONG_PTR* PLONG_PTR;
typedef UINT_PTR* PUINT_PTR;
typedef INT_PTR* PINT_PTR;

// MSVC's __int64 keyword; `unsigned __int64` must work too.
#ifndef __int64
#define __int64 long long
#endif

// ---- characters -------------------------------------------------------------
typedef wchar_t WCHAR;
// Wide regardless of UNICODE. wchar_t is 4 bytes on Linux and macOS but 2 on Windows, so byte
// counts must come from sizeof(TCHAR), not from a fixed 2.
typedef wchar_t TCHAR;
typedef wchar_t _TCHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef wchar_t* LPWSTR;
typedef const wchar_t* LPCWSTR;
typedef wchar_t* PWSTR;
typedef const wchar_t* PCWSTR;
typedef wchar_t* LPTSTR;
typedef const wchar_t* LPCTSTR;
typedef wchar_t* PTSTR;
typedef const wchar_t* PCTSTR;
typedef wchar_t* LPOLESTR;
typedef const wchar_t* LPCOLESTR;
typedef wchar_t OLECHAR;
// The same type as LPWSTR, so the compiler cannot tell a BSTR from an ordinary wide string passed
// in its place.
typedef wchar_t* BSTR;

#ifndef UNICODE
#define UNICODE 1
#endif
#ifndef _UNICODE
#define _UNICODE 1
#endif
// Pastes L straight onto the argument without expanding it first: _T("a") gives L"a", but a macro
// NAME would turn into the identifier LNAME. Pass string or character literals.
#define _T(x) L##x
#define _TEXT(x) L##x
#define TEXT(x) L##x
#define __T(x) L##x

// ---- handles ----------------------------------------------------------------
// Typed opaque handles as with STRICT: different kinds do not convert silently.
#define DECLARE_HANDLE(name) struct name##__ { int unused; }; typedef struct name##__* name
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// An untyped pointer, so an HPEN, HBRUSH or HFONT passes as an HGDIOBJ without a cast; going back
// to the typed handle needs one in C++.
typedef void* HGDIOBJ;
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HHOOK);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HDROP);
DECLARE_HANDLE(HIMAGELIST_OPAQUE);
// An alias rather than a new kind, so overloads cannot distinguish HCURSOR from HICON.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef int HFILE;

// All bits set, hence not null: a test against NULL does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#ifndef NULL
#define NULL 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Calling conventions and annotations have no meaning here.
#define WINAPI
#define APIENTRY
#define CALLBACK
#define PASCAL
#define STDMETHODCALLTYPE
#define __stdcall
#define __cdecl
#define AFXAPI
#define AFX_CDECL
#define AFX_EXT_CLASS
#define AFX_CLASS_EXPORT
#define AFX_INLINE inline
#define afx_msg
#define CONST const
#define FAR
#define NEAR
#define _In_
#define _In_opt_
#define _Out_
#define _Out_opt_
#define _Inout_
#define _Inout_opt_
#define UNREFERENCED_PARAMETER(p) ((void)(p))
#define DECLSPEC_NOVTABLE
// Discards the whole attribute, so __declspec(thread), for instance, leaves an ordinary shared
// variable.
#define __declspec(x)
#define __forceinline inline

// ---- structures ---------------------------------------------------------------
typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagPOINTS {
    SHORT x;
    SHORT y;
} POINTS, *PPOINTS, *LPPOINTS;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;
typedef SIZE SIZEL;

// By Windows' convention right and bottom lie just outside: left 10 and right 30 mean a width of
// 20, covering x from 10 to 29.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;
typedef RECT RECTL;

// MSG as Windows has it, plus `lPrivate` (as the Mac SDK had): the layer uses it
// to find the text of a key event when TranslateMessage makes WM_CHAR.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    DWORD lPrivate;
} MSG, *PMSG, *LPMSG;

// One 64-bit count in two halves: ((ULONGLONG)high << 32) | low. The struct needs only DWORD
// alignment, so join the halves or go through ULARGE_INTEGER rather than casting its address to a
// 64-bit pointer.
typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

// wDayOfWeek (0 is Sunday) sits between wMonth (from 1) and wDay, which matters for brace
// initialisers: {2024, 1, 1, 15} is Monday, 15 January 2024.
typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

// The halves are reachable only through u, and they line up with QuadPart's low and high 32 bits
// on little-endian machines. HighPart is signed because it carries QuadPart's sign.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef union _ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

typedef struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// ---- macros -------------------------------------------------------------------
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// The first argument is the low word: MAKELONG(0x5678, 0x1234) is 0x12345678. The high word
// becomes a DWORD before the shift so that a set top bit does not overflow an int.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// Takes bits 16 to 31, not the upper half of a 64-bit value.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The DWORD step prevents sign extension: MAKELONG(0, 0x8000) is negative, and widened directly it
// would fill the upper 32 bits with ones instead of giving 0x80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short keeps negative coordinates, as found on a monitor left of the primary one: a
// low word of 0xFFF6 gives -10, where LOWORD alone gives 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))
#define MAKEPOINTS(l) (*((POINTS*)&(l)))

// Red is the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211. Components are cut to 8 bits, so
// 256 becomes 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// RGB leaves the top byte zero, so these markers never equal a colour it builds. CLR_INVALID and
// CLR_NONE share one value; only the context tells them apart.
#define CLR_INVALID 0xFFFFFFFF
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

// Carries a 16-bit id in the pointer's value: 101 becomes address 101. Check with IS_INTRESOURCE
// before reading such a pointer as a string.
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

// Needs a true array. An array parameter has decayed to a pointer, and the division then yields a
// number unrelated to the element count.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#define ARRAYSIZE(a) (sizeof(a) / sizeof((a)[0]))
// Windows' min/max, as functions so std::max and numeric_limits<>::max() keep working.
template <class A, class B>
constexpr std::common_type_t<A, B> max(A a, B b) { return a > b ? a : b; }
// Returns by value in the common type, so mixed arguments compile, but signed with unsigned
// compares as unsigned: min(-1, 1u) is 1.
template <class A, class B>
constexpr std::common_type_t<A, B> min(A a, B b) { return a < b ? a : b; }

#define S_OK ((HRESULT)0L)
// Also a success: SUCCEEDED(S_FALSE) is true although S_FALSE differs from S_OK.
#define S_FALSE ((HRESULT)1L)
// Where long is 64 bits the literal is positive; the cast to the 32-bit HRESULT makes it negative,
// as FAILED requires.
#define E_FAIL ((HRESULT)0x80004005L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define MAX_PATH 260
// The C run-time's path piece limits (stdlib.h on Windows).
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
#define INFINITE 0xFFFFFFFF

// The argument is dropped unevaluated, so an expression with a side effect belongs in VERIFY,
// which still runs it but ignores the result.
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
// Arguments vanish along with the call, so nothing inside them runs.
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define _ASSERT(f) ((void)0)
#define _ASSERTE(f) ((void)0)
#define ATLASSERT(f) ((void)0)
#define DEBUG_NEW new
#define AFXASSUME(c) ((void)0)
