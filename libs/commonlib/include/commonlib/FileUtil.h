// File and folder helpers. Paths may use '\' or '/' and doubled separators.
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <string>

// Creates the missing folders of a path: every folder before its last
// separator (so "a/b/c.txt" and "a/b/" both create a/b). TRUE when they exist.
BOOL tcheck_if_mkdir(const char* path);
BOOL _tcheck_if_mkdir(const wchar_t* path);
inline BOOL tcheck_if_mkdir(const wchar_t* path) { return _tcheck_if_mkdir(path); }
// Deletes a folder and everything in it (symbolic links are removed, not
// followed). TRUE when it is gone (or was not there).
BOOL DeleteDirectory(const wchar_t* path);

// Replaces (or, with append, extends) a file with `length` bytes; the
// replacement is atomic and seals secret files (CCodeFile). Folders are created.
bool SaveToFile(const wchar_t* path, const char* data, size_t length, bool append = false);
bool SaveToFile(const char* path, const char* data, size_t length, bool append = false);
// The whole file (secret files unsealed); false when it cannot be read.
bool ReadFileToString(const wchar_t* path, std::string& bytes);

// The last part of a path or address: after the last '/' or '\', before any '?' or '#'.
CString GetPathOrURLShortName(const CString& pathOrUrl);
// Removes the characters \ / : * ? " < > | (not allowed in Windows file names).
void RemoveFileNameSpecSym(CString& fileName);
// Whether a merchandise code may become part of a file name as it is: letters, digits, '.', '_'
// and '-' only, not empty and not starting with '.' (so it can name no other folder).
bool IsPlainFileCode(const CString& StrCode);
