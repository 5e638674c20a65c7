// The umbrella header of our Win32/MFC-shaped layer: the whole layer in one include.
#pragma once

// Types, text, collections, runtime classes.
#include "wintypes.h"
#include "winconst.h"
#include "winerror.h"
#include "wincodepage.h"
#include "tchar_compat.h"
#include "afxstr.h"
#include "atltypes.h"
#include "afxobject.h"
#include "afxcoll.h"
#include "winnls.h"

// System services: files, settings, threads, processes, time, network, sound.
#include "winfile.h"
#include "winreg.h"
#include "shlwapi.h"
#include "afxfile.h"
#include "winthread.h"
#include "afxmt.h"
#include "wintime.h"
#include "atltime.h"
#include "shellapi.h"
#include "winmem.h"
#include "winsysinfo.h"
#include "mmsystem.h"
#include "urlmon.h"
#include "wininet.h"
#include "iphlpapi.h"
#include "shlobj.h"
#include "objbase.h"
#include "debugapi.h"

// Windows, painting, MFC.
#include "wingdi.h"
#include "winuser.h"
#include "afxres.h"
#include "winclip.h"
#include "afxgdi.h"
#include "afxwin.h"
#include "gdiplus.h"

// Controls, menus, dialogs, frames, documents and views.
#include "afxctrl.h"
#include "afxcmn.h"
#include "winmenu.h"
#include "afxmenu.h"
#include "afxdialog.h"
#include "afxdlgs.h"
#include "afxframe.h"
#include "afxext.h"
