// The shell's path helpers (shlwapi) and folder creation (shell32), with
// Windows' names and return conventions. The string helpers accept '\' and
// '/' alike; where they add a separator they use the one the path already
// has ('\' when it has none), so paths this layer returns keep their '/'.
// Buffers are MAX_PATH characters, as on Windows.
#pragma once

#include "wintypes.h"
#include "winerror.h"

BOOL PathFileExistsW(LPCWSTR pszPath);
// FILE_ATTRIBUTE_DIRECTORY (16) for a folder, FALSE otherwise.
BOOL PathIsDirectoryW(LPCWSTR pszPath);
BOOL PathIsDirectoryEmptyW(LPCWSTR pszPath);
// "dir\file" -> "dir", "\dir" -> "\", "file" -> ""; FALSE when nothing changed.
BOOL PathRemoveFileSpecW(LPWSTR pszPath);
// Joins with one separator and folds "." and ".."; FALSE past MAX_PATH.
BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore);
// A rooted pszFile (leading separator) stands alone; NULL past MAX_PATH.
LPWSTR PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile);
BOOL PathCanonicalizeW(LPWSTR pszBuf, LPCWSTR pszPath);
LPWSTR PathFindFileNameW(LPCWSTR pszPath);
// The last '.' of the file name, or the terminating NUL.
LPWSTR PathFindExtensionW(LPCWSTR pszPath);
LPWSTR PathFindNextComponentW(LPCWSTR pszPath);
BOOL PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt);
void PathRemoveExtensionW(LPWSTR pszPath);
// Adds pszExt (".exe" when NULL) only when the path has no extension.
BOOL PathAddExtensionW(LPWSTR pszPath, LPCWSTR pszExt);
// Returns the terminating NUL, or NULL when the result would not fit MAX_PATH.
LPWSTR PathAddBackslashW(LPWSTR pszPath);
LPWSTR PathRemoveBackslashW(LPWSTR pszPath);
void PathStripPathW(LPWSTR pszPath);
BOOL PathStripToRootW(LPWSTR pszPath);
BOOL PathIsRelativeW(LPCWSTR pszPath);
BOOL PathIsRootW(LPCWSTR pszPath);
BOOL PathIsFileSpecW(LPCWSTR pszPath);
// pszSpec may hold several patterns separated by ';'.
BOOL PathMatchSpecW(LPCWSTR pszFile, LPCWSTR pszSpec);
BOOL PathQuoteSpacesW(LPWSTR lpsz);
void PathUnquoteSpacesW(LPWSTR lpsz);
BOOL PathFileExistsA(LPCSTR pszPath);

#define PathFileExists PathFileExistsW
#define PathIsDirectory PathIsDirectoryW
#define PathIsDirectoryEmpty PathIsDirectoryEmptyW
#define PathRemoveFileSpec PathRemoveFileSpecW
#define PathAppend PathAppendW
#define PathCombine PathCombineW
#define PathCanonicalize PathCanonicalizeW
#define PathFindFileName PathFindFileNameW
#define PathFindExtension PathFindExtensionW
#define PathFindNextComponent PathFindNextComponentW
#define PathRenameExtension PathRenameExtensionW
#define PathRemoveExtension PathRemoveExtensionW
#define PathAddExtension PathAddExtensionW
#define PathAddBackslash PathAddBackslashW
#define PathRemoveBackslash PathRemoveBackslashW
#define PathStripPath PathStripPathW
#define PathStripToRoot PathStripToRootW
#define PathIsRelative PathIsRelativeW
#define PathIsRoot PathIsRootW
#define PathIsFileSpec PathIsFileSpecW
#define PathMatchSpec PathMatchSpecW
#define PathQuoteSpaces PathQuoteSpacesW
#define PathUnquoteSpaces PathUnquoteSpacesW

// Creates the folder and every missing parent. ERROR_SUCCESS, or
// ERROR_ALREADY_EXISTS for an existing folder (ERROR_FILE_EXISTS when a file
// has the name), ERROR_BAD_PATHNAME for a relative path, as on Windows.
int SHCreateDirectoryExW(HWND hwnd, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* psa);
int SHCreateDirectory(HWND hwnd, LPCWSTR pszPath);
#define SHCreateDirectoryEx SHCreateDirectoryExW
