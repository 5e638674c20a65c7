// GUIDs: new random ones and their "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" text.
#pragma once

#include "wintypes.h"
#include "winerror.h"

#ifndef CO_E_CLASSSTRING
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#endif
typedef GUID* LPGUID;
typedef GUID* LPCLSID;
typedef GUID* LPIID;

inline bool IsEqualGUID(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           __builtin_memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

// A random (version 4, RFC 4122 variant) GUID from the system's random source.
HRESULT CoCreateGuid(GUID* pguid);
// Writes the braced upper-case text; returns 39 (the characters with the NUL),
// or 0 when cchMax is too small.
int StringFromGUID2(const GUID& rguid, LPOLESTR lpsz, int cchMax);
// The same text in memory to free with CoTaskMemFree (E_INVALIDARG for a NULL out pointer).
HRESULT StringFromCLSID(const GUID& rclsid, LPOLESTR* lplpsz);
HRESULT StringFromIID(const GUID& rclsid, LPOLESTR* lplpsz);
// Reads the braced text (hex digits of either case); CO_E_CLASSSTRING when it
// is anything else. Program ids are not looked up.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
