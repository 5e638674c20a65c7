// Workspace files: "<name>.wsp", XMLDATA documents of kind "WorkSpace" holding one
// "ChildFrame" element per open page with its z-order, in the user's workspace folder
// (the public workspace folder holds the shipped ones). The catalogue of a user's
// workspace files and the reading of their root attributes.
#pragma once

#include "afx.h"

#include <vector>

// One workspace file of the catalogue.
struct T_WspFileInfo {
    CString m_StrPath;      // full path
    CString m_StrTitle;     // file name without extension
    CString m_StrVersion;   // the root's version attribute
    CString m_StrShowName;  // FileShowName, trimmed; the title when empty
    int m_bReadOnly = 0;    // a positive readonly attribute (0 for files of the public folder)

    // The version begins with "100.".
    bool IsVersion100() const;
    // "100.x" shows as "1.x"; other versions unchanged.
    CString GetDisplayVersion() const;
};

// Root attributes of a workspace file (narrow paths are UTF-8); empty or false when the
// file or the attribute is missing.
CString ReadWorkspaceShowName(const char* pszPath);
CString ReadWorkspaceVersion(const char* pszPath);
bool IsWorkspaceReadOnly(const char* pszPath);
// Marks the file read-only ("1") or not ("0") and saves it; false when it does not load
// or cannot be saved.
bool SetWorkspaceReadOnly(const char* pszPath, bool bReadOnly);
// The logged-in user's private workspace folder; empty without a center manager or a user.
CString GetUserWorkspacePath();

// The document kind and the extension of workspace files.
const char* GetWorkspaceDocKind();  // "WorkSpace"
const wchar_t* GetWorkspaceExtension();  // ".wsp"

// Refills aFiles with the user's workspace files; when the user has none, with the
// public ones under the paths they will have once copied (*pFromPublic then 1). An
// empty user name leaves the list as it is.
void ScanWorkspaceFiles(const CString& StrUser, std::vector<T_WspFileInfo>& aFiles, int* pFromPublic);
// Copies the public workspace files (never the page files ".cfm") into the user's folder
// (an empty name: the user logged in now); files already there are kept.
void CopyPublicWorkspaceFiles(const CString& StrUser);

// Writes the text as UTF-8 without byte-order mark in place of the file (narrow paths are
// UTF-8), atomically, making its folder. False for an empty path or text, or when writing
// failed: the old file then stays as it was.
bool SaveStringToUtf8File(const char* pszPath, const CString& StrText);
bool SaveStringToUtf8File(const CString& StrText, const CString& StrPath);
