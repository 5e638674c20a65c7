// The address of a page the option windows open: the alias resolved, with the skin and the
// language the page is to show in (the page reads "theme" black/white and "lang" cn/hk).
#pragma once

#include "afxstr.h"

CString OwnPageUrl(const wchar_t* pszAlias);
