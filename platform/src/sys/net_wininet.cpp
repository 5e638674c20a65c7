// WinINet's connection and cache calls. This layer keeps no URL cache, so the
// cache calls find nothing and the option calls change nothing.
#include "wininet.h"
#include "winerror.h"

BOOL InternetGetConnectedState(LPDWORD lpdwFlags, DWORD)
{
    if (lpdwFlags)
        *lpdwFlags = INTERNET_CONNECTION_LAN;
    return TRUE;
}

BOOL InternetSetOptionW(HINTERNET, DWORD, LPVOID, DWORD)
{
    return TRUE;
}

BOOL InternetQueryOptionW(HINTERNET, DWORD, LPVOID, LPDWORD lpdwBufferLength)
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

HANDLE FindFirstUrlCacheEntryW(LPCWSTR, LPINTERNET_CACHE_ENTRY_INFOW, LPDWORD)
{
    SetLastError(ERROR_NO_MORE_ITEMS);
    return nullptr;
}

BOOL FindNextUrlCacheEntryW(HANDLE, LPINTERNET_CACHE_ENTRY_INFOW, LPDWORD)
{
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
}

BOOL FindCloseUrlCache(HANDLE hEnumHandle)
{
    if (!hEnumHandle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteUrlCacheEntryW(LPCWSTR lpszUrlName)
{
    SetLastError(lpszUrlName ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return FALSE;
}
