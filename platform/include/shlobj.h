// The shell's special folders, mapped onto the user's XDG folders:
//   CSIDL_APPDATA, CSIDL_LOCAL_APPDATA  $XDG_DATA_HOME (~/.local/share), as Qt maps
//                                       Windows' roaming and local application data
//   CSIDL_PERSONAL                      the XDG documents folder (~/Documents)
//   CSIDL_DESKTOP(DIRECTORY)            the XDG desktop folder (~/Desktop)
//   CSIDL_COMMON_APPDATA                the first folder of $XDG_DATA_DIRS (/usr/local/share)
//   CSIDL_PROGRAM_FILES(X86)            /opt
// The documents and desktop folders come from $XDG_CONFIG_HOME/user-dirs.dirs
// when it names them. Paths have no trailing separator.
#pragma once

#include "wintypes.h"
#include "winerror.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROGRAM_FILESX86 0x002a
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// pszPath receives at most MAX_PATH characters. S_OK; E_INVALIDARG for an
// unknown folder or a NULL path; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
// when the folder does not exist (and neither CSIDL_FLAG_CREATE nor
// CSIDL_FLAG_DONT_VERIFY is given), or the error of creating it.
HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);
// The same folder; fCreate creates it. FALSE on failure.
BOOL SHGetSpecialFolderPathW(HWND hwndOwner, LPWSTR lpszPath, int csidl, BOOL fCreate);
#define SHGetFolderPath SHGetFolderPathW
#define SHGetSpecialFolderPath SHGetSpecialFolderPathW
