// The private messages that views, pages and workers send the main frame, and the
// records some of them carry. A pointer payload belongs to the frame once the message
// arrives (the frame deletes it, or hands centerhub's records back with CenterhubFree)
// unless its entry says otherwise. The message layer delivers only messages of this
// process, so every pointer is the process's own.
#pragma once

#include "centerhub/CenterhubRecords.h"  // T_CenterhubStateRecord, T_StockPickResult
#include "centerhub/IndexChsStkReply.h"      // T_IndexPickMerchRecord
#include "afxstr.h"
#include "wintypes.h"

#include <cstdint>

namespace frame_msgs {
// An http or https address with a host and no control characters: the only kind the
// frame hands to the desktop or fetches.
bool IsWebAddress(const CString& StrUrl);
// What a page may have the program show in a page or dialog: a web address or one of the
// program's own pages by its alias ("alias://name"); never a file or a script.
bool IsShowableAddress(const CString& StrUrl);
// A page's call reaches the desktop after the user's click or key in it within this long.
constexpr double kPageInputSeconds = 3.0;
// At most this many page addresses go to the desktop a minute.
constexpr int kShellOpensPerMinute = 3;
} // namespace frame_msgs

enum E_MainFrameMessage : UINT {
    UM_HotKeyChosen = 0x600,          // wParam: CHotKey* (new)
    UM_ExitForRestart = 0x603,        // wParam: CString* text shown before the restart
    UM_GridHeaderChanged = 0x605,     // wParam: report type
    UM_ApplyFaceToView = 0x606,       // wParam: CIoViewBase*
    UM_ResetFaceOfView = 0x607,       // wParam: CIoViewBase*
    UM_ReapplySkin = 0x608,           // wParam: CIoViewBase*, lParam: 1 for every view
    UM_SelfDrawBarUpdate = 0x902,
    UM_StockPickResult = 0xBC0,       // wParam: T_StockPickResult* (CenterhubFree)
    UM_CowBearState = 0xBC1,          // wParam: T_CenterhubStateRecord* (CenterhubFree)
    UM_ChooseStockState = 0xBC2,      // wParam: T_CenterhubStateRecord* (CenterhubFree)
    UM_IndexPickMerch = 0xBC6,        // wParam: T_IndexPickMerchRecord* (sender keeps it), lParam: request id
    UM_FrameCommand = 0xBC8,          // wParam: command id (32905 new page, 46912 trade program)
    UM_BrowserPopup = 0xBC9,          // wParam: CString* frame name, lParam: CString* address (both freed)
    UM_BrowserTitle = 0xBCA,          // wParam: CString* title, lParam: CString* address (both freed)
    UM_SmartStockModels = 0xBCB,      // wParam: std::string* JSON
    UM_TodayStockPool = 0xBCC,        // wParam, lParam: std::string* each
    UM_SmartStockModelTypes = 0xBCD,  // wParam: std::string* JSON
    UM_SmartStockModelData = 0xBCE,   // wParam, lParam: std::string* each
    UM_StrategyData = 0xBCF,          // wParam: std::string*
    UM_NewStockData = 0xBD2,          // wParam: std::string*, lParam: flag
    UM_JsCall = 0xBD3,                // lParam: T_CefFunctionCall*
    UM_NativeOpenCfm = 0xBD4,         // wParam: CString* page name
    UM_NativeSelectStock = 0xBD5,     // wParam: CString* strategy name
    UM_OptAlarmNotify = 0xFAC,        // wParam, lParam: for the option alarm centre
    UM_OpenOnlineIme = 0xFAB,         // wParam: the calling browser (0: a sub-frame), lParam: const wchar_t* address (sent; the sender keeps it)
    UM_FutureAlarmMerchs = 0x1388,
    UM_FutureAlarmRecords = 0x1389,
    UM_FutureAlarmWarnings = 0x138A,
    UM_CloudIndexData = 0x138D,       // lParam: T_CloudIndexRecord* (new)
    UM_CloseActivePage = 0x138E,
    UM_ToastText = 0x138F,            // wParam: CString*
    UM_UserBlockAddAnswer = 0x1390,   // wParam: success of the server synchronisation
    UM_UserBlockDelAnswer = 0x1391,
    UM_AuthError = 0x1396,
    UM_RefreshProgress = 0x1397,      // wParam: seconds before the re-login
    UM_Relogin = 0x1398,
};

// T_IndexPickMerchRecord (0xBC6): centerhub/IndexChsStkReply.h

// Data of a cloud index for a merchandise, from the index cloud client.
struct T_CloudIndexRecord {
    CString m_StrMerchCode;
    CString m_StrIndexName;
    CString m_StrData;
};
