// T_CfmFileInfo: one page file (.cfm) as the page and workspace dialogs, the tool bar and the
// page-file manager keep it in lists: five texts, then integer flags that need no cleanup.
#pragma once

#include "afxstr.h"

struct T_CfmFileInfo {
    CString m_StrPath;      // the page file's full path
    CString m_StrFileName;  // "<name>.cfm"
    CString m_StrName;      // the page name
    CString m_StrShowName;  // the display name
    CString m_StrVersion;
    int m_iSecret = 0;      // hidden
    int m_bReadOnly = 0;
    int m_bSystem = 0;      // a page of the public folder
    int m_iUpdateMode = 0;  // "updateMode", kept and written back
    int m_bUserFile = 1;    // the file lies in the user's folder
    int m_bHasSystemPage = 0;  // a system page of the same file name exists
    int m_bNeedReload = 0;  // reopening rebuilds an open frame from the file

    // Members go in reverse order: the version first, the full path last.
    ~T_CfmFileInfo() = default;
};
