// The umbrella header of our Win32/MFC-shaped layer: the whole layer in one include.
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "winerror.h"
#include "wincodepage.h"
#include "tchar_compat.h"
#include "afxstr.h"
#include "atltypes.h"
#include "afxobject.h"
#include "afxcoll.h"
#include "wingdi.h"
#include "winuser.h"
#if __has_include("afxgdi.h")
#include "afxgdi.h"
#endif
#ifndef NO_AFXWIN
#include "afxwin.h"
#endif
#ifndef NO_AFXWIN
#include "gdiplus.h"
#endif
