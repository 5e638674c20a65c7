// Message-map entry macros (ON_COMMAND, ON_NOTIFY, ON_WM_PAINT, ...) and the
// handler signatures they encode. Included by afxwin.h.
//
// An entry stores the handler as AFX_PMSG: the macro converts the handler to
// the exact member type its signature code stands for (in CWnd, CCmdTarget or
// CWinThread), then to AFX_PMSG; the dispatcher converts it back to that same
// type before calling, so the conversion pair is exact.
#pragma once

#include "wintypes.h"
#include "winconst.h"

// Forward declarations are enough here because the signatures below use these classes as pointers,
// as member-pointer owners or as by-value parameters in function types. That lets afxwin.h include
// this header before it defines them.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CWinThread;
class CDC;
// CPoint is passed by value in several signatures. A function type may name an incomplete class
// that way, but CPoint must be complete wherever a handler is defined or called.
class CPoint;
class CMenu;
class CScrollBar;
class CListBox;

#ifndef AFX_MSG_CALL
#define AFX_MSG_CALL
#endif
// The common storage type of the handler slot in an entry. It says nothing about the real
// parameters, so the signature code stored beside it is what tells the dispatcher which type to
// convert back to before a call.
typedef void (AFX_MSG_CALL CCmdTarget::*AFX_PMSG)(void);
typedef void (AFX_MSG_CALL CWnd::*AFX_PMSGW)(void);
typedef void (AFX_MSG_CALL CWinThread::*AFX_PMSGT)(void);

// ---- signature codes ----------------------------------------------------------------------------
// _AfxPm_<code> is the member type for AfxSig_<code>.
enum AfxSig : UINT_PTR {
    // The enumerators after this one count up from 1 without explicit values, so inserting or
    // reordering one renumbers those that follow. Code holding message maps and the code
    // dispatching them must therefore be built from the same list. The underlying type is
    // UINT_PTR, the width that the registered-message macros need to put an address in the same
    // slot.
    AfxSig_end = 0,

    // commands and notifications (CCmdTarget members, dispatched by OnCmdMsg)
    AfxSigCmd_v,         // void ()
    // Used by ON_CONTROL_REFLECT_EX. As in MFC, the BOOL result says whether the handler took the
    // notification; FALSE lets it go on to the parent.
    AfxSigCmd_b,         // BOOL ()
    AfxSigCmd_RANGE,     // void (UINT nID)
    // One code serves both ON_COMMAND_EX and ON_COMMAND_EX_RANGE, since the handler receives the
    // command ID either way. As in MFC, returning FALSE lets the command continue along its route.
    AfxSigCmd_EX,        // BOOL (UINT nID)
    AfxSigNotify_v,      // void (NMHDR*, LRESULT*)
    AfxSigNotify_b,      // BOOL (NMHDR*, LRESULT*)
    AfxSigNotify_RANGE,  // void (UINT nID, NMHDR*, LRESULT*)
    AfxSigNotify_EX,     // BOOL (UINT nID, NMHDR*, LRESULT*)
    AfxSigCmdUI,         // void (CCmdUI*)
    // ON_UPDATE_COMMAND_UI_RANGE does not use this code: it stores AfxSigCmdUI, so its handlers
    // take the CCmdUI pointer alone and read the ID from that object.
    AfxSigCmdUI_RANGE,   // void (CCmdUI*, UINT nID)
    AfxSigCmd_v_pv,      // void (void* pExtra)
    AfxSigCmd_b_pv,      // BOOL (void* pExtra)

    // thread messages (CWinThread members)
    AfxSigThread_v_w_l,  // void (WPARAM, LPARAM)

    // window messages (CWnd members, dispatched by OnWndMsg)
    AfxSig_v_v,          // void ()
    AfxSig_b_v,          // BOOL ()
    AfxSig_l_v,          // LRESULT ()
    AfxSig_u_v,          // UINT ()
    AfxSig_hc_v,         // HCURSOR ()
    AfxSig_l_w_l,        // LRESULT (WPARAM, LPARAM)
    // The void counterpart of AfxSig_l_w_l. ON_MESSAGE picks between the two from the handler's
    // return type, so the dispatcher knows whether there is a result to read.
    AfxSig_v_w_l,        // void (WPARAM, LPARAM)
    AfxSig_i_CREATE,     // int (LPCREATESTRUCT)
    AfxSig_b_CREATE,     // BOOL (LPCREATESTRUCT)
    // The sign matters for WM_MOVE: a window 10 pixels left of the primary monitor has the low
    // word 0xFFF6, which has to reach the handler as -10 and not as 65526.
    AfxSig_v_i_i,        // void (int, int)               from lParam (signed)
    // For WM_SIZE with lParam 0x02580320, the low word 0x0320 gives a width of 800 and the high
    // word 0x0258 a height of 600. WM_DISPLAYCHANGE shares the code because it packs the screen
    // size the same way.
    AfxSig_v_u_i_i,      // void (UINT, int, int)         wParam, LOWORD, HIWORD
    AfxSig_v_u_pr,       // void (UINT, LPRECT)
    AfxSig_v_u_W_b,      // void (UINT, CWnd*, BOOL)      WM_ACTIVATE
    AfxSig_v_b_dw,       // void (BOOL, DWORD)
    AfxSig_i_W_u_u,      // int (CWnd*, UINT, UINT)
    AfxSig_v_W,          // void (CWnd*)                  window from wParam
    // AfxSig_v_W and this code have the same C++ handler type and differ just in which message
    // parameter holds the window handle. The compiler can't catch one used in place of the other,
    // so the choice in the ON_WM_ macro has to match the message: WM_SETFOCUS uses wParam,
    // WM_CAPTURECHANGED lParam.
    AfxSig_v_W_l,        // void (CWnd*)                  window from lParam
    AfxSig_v_b,          // void (BOOL)
    AfxSig_b_b,          // BOOL (BOOL)
    AfxSig_b_D,          // BOOL (CDC*)
    AfxSig_v_b_u,        // void (BOOL, UINT)
    // The timer ID stays UINT_PTR because programs may use a pointer as the ID, which a 32-bit
    // UINT would cut short on a 64-bit platform.
    AfxSig_v_up,         // void (UINT_PTR)
    AfxSig_b_W_u_u,      // BOOL (CWnd*, UINT, UINT)
    AfxSig_v_MINMAXINFO, // void (MINMAXINFO*)
    AfxSig_v_WINDOWPOS,  // void (WINDOWPOS*)
    AfxSig_v_b_NCCALCSIZE, // void (BOOL, NCCALCSIZE_PARAMS*)
    AfxSig_l_p,          // LRESULT (CPoint)
    AfxSig_v_u_p,        // void (UINT, CPoint)
    // For a key message with lParam 0x001E0001, the handler gets the key from wParam, a repeat
    // count of 1 and flags of 0x001E. WM_HOTKEY fits the same split: hot key ID, modifier flags,
    // then virtual key.
    AfxSig_v_u_u_u,      // void (UINT, UINT, UINT)       wParam, LOWORD, HIWORD
    AfxSig_v_u_l,        // void (UINT, LPARAM)
    // The short is the wheel distance from the high word of wParam and must stay signed: one notch
    // towards the user is 0xFF88, which reads as -120. The low word holds the key flags.
    AfxSig_b_u_s_p,      // BOOL (UINT, short, CPoint)
    AfxSig_v_u_s_p,      // void (UINT, short, CPoint)
    AfxSig_v_W_p,        // void (CWnd*, CPoint)
    AfxSig_v_u_u_SB,     // void (UINT, UINT, CScrollBar*)
    AfxSig_hb_D_W_u,     // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_v_i_DRAWITEM,     // void (int, LPDRAWITEMSTRUCT)
    AfxSig_v_i_MEASUREITEM,  // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_v_i_DELETEITEM,   // void (int, LPDELETEITEMSTRUCT)
    AfxSig_i_i_COMPAREITEM,  // int (int, LPCOMPAREITEMSTRUCT)
    // Shared by WM_CHARTOITEM and WM_VKEYTOITEM: the key is the low word of wParam, the list box
    // comes from lParam and the caret position is the high word of wParam.
    AfxSig_i_u_LB_u,     // int (UINT, CListBox*, UINT)
    AfxSig_v_M,          // void (CMenu*)
    AfxSig_v_M_u_b,      // void (CMenu*, UINT, BOOL)
    AfxSig_v_u_u_hm,     // void (UINT, UINT, HMENU)
    AfxSig_l_u_u_M,      // LRESULT (UINT, UINT, CMenu*)
    AfxSig_v_u_W,        // void (UINT, CWnd*)
    AfxSig_v_u_sz,       // void (UINT, LPCTSTR)
    AfxSig_b_W_COPYDATA, // BOOL (CWnd*, COPYDATASTRUCT*)
    AfxSig_v_HDROP,      // void (HDROP)
    AfxSig_b_HELPINFO,   // BOOL (HELPINFO*)
    AfxSig_v_i_STYLE,    // void (int, LPSTYLESTRUCT)
    AfxSig_b_u_dwp,      // BOOL (UINT, DWORD_PTR)
    AfxSig_v_hw_hw,      // void (HWND, HWND)
    // Both UINTs come from wParam: the low word holds the key flags and the high word tells which
    // X button it was. The point comes from lParam.
    AfxSig_v_u_u_p,      // void (UINT, UINT, CPoint)     WM_XBUTTON*

    // reflected messages (handled by the child control)
    AfxSig_hb_D_u,       // HBRUSH (CDC*, UINT)           lParam is AFX_CTLCOLOR*
    // The reflected item codes drop the leading control ID of AfxSig_v_i_DRAWITEM and its
    // relatives, because the control receiving the message is the one the item belongs to.
    AfxSig_v_DRAWITEM,   // void (LPDRAWITEMSTRUCT)
    AfxSig_v_MEASUREITEM,// void (LPMEASUREITEMSTRUCT)
    AfxSig_v_DELETEITEM, // void (LPDELETEITEMSTRUCT)
    AfxSig_i_COMPAREITEM,// int (LPCOMPAREITEMSTRUCT)
    // The reflected form of a scroll message carries the scroll code and position without the
    // CScrollBar pointer, since the scroll bar itself is the receiver.
    AfxSig_v_u_u,        // void (UINT, UINT)
    AfxSig_i_u_u,        // int (UINT, UINT)

    // MFC's older names
    AfxSig_lwl = AfxSig_l_w_l,
    // These aliases have the same values as the codes they name, so a switch over signatures can
    // list just one name of each pair; listing both is a duplicate case and does not compile.
    AfxSig_vv = AfxSig_v_v,
    AfxSig_vw = AfxSig_v_b,
};

// Each typedef name is pasted together by _AFX_PM from the part after _AfxPm_, so it must match
// the token used in the macros. A new signature needs an enumerator, a typedef here and a case in
// the dispatcher. BOOL is a plain int in the Windows headers, so the compiler does not tell a BOOL
// handler from an int one.
typedef void (CCmdTarget::*_AfxPm_Cmd_v)();
typedef BOOL (CCmdTarget::*_AfxPm_Cmd_b)();
typedef void (CCmdTarget::*_AfxPm_Cmd_RANGE)(UINT);
typedef BOOL (CCmdTarget::*_AfxPm_Cmd_EX)(UINT);
typedef void (CCmdTarget::*_AfxPm_Notify_v)(NMHDR*, LRESULT*);
typedef BOOL (CCmdTarget::*_AfxPm_Notify_b)(NMHDR*, LRESULT*);
typedef void (CCmdTarget::*_AfxPm_Notify_RANGE)(UINT, NMHDR*, LRESULT*);
typedef BOOL (CCmdTarget::*_AfxPm_Notify_EX)(UINT, NMHDR*, LRESULT*);
typedef void (CCmdTarget::*_AfxPm_CmdUI)(CCmdUI*);
typedef void (CCmdTarget::*_AfxPm_CmdUI_RANGE)(CCmdUI*, UINT);
typedef void (CCmdTarget::*_AfxPm_Cmd_v_pv)(void*);
typedef BOOL (CCmdTarget::*_AfxPm_Cmd_b_pv)(void*);
// Thread handlers are typed as CWinThread members, so a handler class has to derive from
// CWinThread for the static_cast in _AFX_PM to compile.
typedef void (CWinThread::*_AfxPm_Thread_v_w_l)(WPARAM, LPARAM);

// Handlers usually belong to a class derived from CWnd. static_cast may turn a derived member
// pointer into one of the base, and calling it is valid as long as the object really is of the
// derived class; finding the entry through the object's own message map ensures that.
typedef void (CWnd::*_AfxPm_v_v)();
typedef BOOL (CWnd::*_AfxPm_b_v)();
typedef LRESULT (CWnd::*_AfxPm_l_v)();
typedef UINT (CWnd::*_AfxPm_u_v)();
typedef HCURSOR (CWnd::*_AfxPm_hc_v)();
typedef LRESULT (CWnd::*_AfxPm_l_w_l)(WPARAM, LPARAM);
typedef void (CWnd::*_AfxPm_v_w_l)(WPARAM, LPARAM);
typedef int (CWnd::*_AfxPm_i_CREATE)(LPCREATESTRUCT);
typedef BOOL (CWnd::*_AfxPm_b_CREATE)(LPCREATESTRUCT);
typedef void (CWnd::*_AfxPm_v_i_i)(int, int);
typedef void (CWnd::*_AfxPm_v_u_i_i)(UINT, int, int);
typedef void (CWnd::*_AfxPm_v_u_pr)(UINT, LPRECT);
typedef void (CWnd::*_AfxPm_v_u_W_b)(UINT, CWnd*, BOOL);
typedef void (CWnd::*_AfxPm_v_b_dw)(BOOL, DWORD);
typedef int (CWnd::*_AfxPm_i_W_u_u)(CWnd*, UINT, UINT);
typedef void (CWnd::*_AfxPm_v_W)(CWnd*);
typedef void (CWnd::*_AfxPm_v_W_l)(CWnd*);
typedef void (CWnd::*_AfxPm_v_b)(BOOL);
typedef BOOL (CWnd::*_AfxPm_b_b)(BOOL);
typedef BOOL (CWnd::*_AfxPm_b_D)(CDC*);
typedef void (CWnd::*_AfxPm_v_b_u)(BOOL, UINT);
typedef void (CWnd::*_AfxPm_v_up)(UINT_PTR);
typedef BOOL (CWnd::*_AfxPm_b_W_u_u)(CWnd*, UINT, UINT);
typedef void (CWnd::*_AfxPm_v_MINMAXINFO)(MINMAXINFO*);
typedef void (CWnd::*_AfxPm_v_WINDOWPOS)(WINDOWPOS*);
typedef void (CWnd::*_AfxPm_v_b_NCCALCSIZE)(BOOL, NCCALCSIZE_PARAMS*);
typedef LRESULT (CWnd::*_AfxPm_l_p)(CPoint);
typedef void (CWnd::*_AfxPm_v_u_p)(UINT, CPoint);
typedef void (CWnd::*_AfxPm_v_u_u_u)(UINT, UINT, UINT);
typedef void (CWnd::*_AfxPm_v_u_l)(UINT, LPARAM);
typedef BOOL (CWnd::*_AfxPm_b_u_s_p)(UINT, short, CPoint);
typedef void (CWnd::*_AfxPm_v_u_s_p)(UINT, short, CPoint);
typedef void (CWnd::*_AfxPm_v_W_p)(CWnd*, CPoint);
typedef void (CWnd::*_AfxPm_v_u_u_SB)(UINT, UINT, CScrollBar*);
typedef HBRUSH (CWnd::*_AfxPm_hb_D_W_u)(CDC*, CWnd*, UINT);
typedef void (CWnd::*_AfxPm_v_i_DRAWITEM)(int, LPDRAWITEMSTRUCT);
typedef void (CWnd::*_AfxPm_v_i_MEASUREITEM)(int, LPMEASUREITEMSTRUCT);
typedef void (CWnd::*_AfxPm_v_i_DELETEITEM)(int, LPDELETEITEMSTRUCT);
typedef int (CWnd::*_AfxPm_i_i_COMPAREITEM)(int, LPCOMPAREITEMSTRUCT);
typedef int (CWnd::*_AfxPm_i_u_LB_u)(UINT, CListBox*, UINT);
typedef void (CWnd::*_AfxPm_v_M)(CMenu*);
typedef void (CWnd::*_AfxPm_v_M_u_b)(CMenu*, UINT, BOOL);
typedef void (CWnd::*_AfxPm_v_u_u_hm)(UINT, UINT, HMENU);
typedef LRESULT (CWnd::*_AfxPm_l_u_u_M)(UINT, UINT, CMenu*);
typedef void (CWnd::*_AfxPm_v_u_W)(UINT, CWnd*);
typedef void (CWnd::*_AfxPm_v_u_sz)(UINT, LPCTSTR);
typedef BOOL (CWnd::*_AfxPm_b_W_COPYDATA)(CWnd*, COPYDATASTRUCT*);
typedef void (CWnd::*_AfxPm_v_HDROP)(HDROP);
typedef BOOL (CWnd::*_AfxPm_b_HELPINFO)(HELPINFO*);
typedef void (CWnd::*_AfxPm_v_i_STYLE)(int, LPSTYLESTRUCT);
typedef BOOL (CWnd::*_AfxPm_b_u_dwp)(UINT, DWORD_PTR);
typedef void (CWnd::*_AfxPm_v_hw_hw)(HWND, HWND);
typedef void (CWnd::*_AfxPm_v_u_u_p)(UINT, UINT, CPoint);
typedef HBRUSH (CWnd::*_AfxPm_hb_D_u)(CDC*, UINT);
typedef void (CWnd::*_AfxPm_v_DRAWITEM)(LPDRAWITEMSTRUCT);
typedef void (CWnd::*_AfxPm_v_MEASUREITEM)(LPMEASUREITEMSTRUCT);
typedef void (CWnd::*_AfxPm_v_DELETEITEM)(LPDELETEITEMSTRUCT);
typedef int (CWnd::*_AfxPm_i_COMPAREITEM)(LPCOMPAREITEMSTRUCT);
typedef void (CWnd::*_AfxPm_v_u_u)(UINT, UINT);
typedef int (CWnd::*_AfxPm_i_u_u)(UINT, UINT);

// Member pointers of one size converted bit for bit; only ever converted back
// to the type they were made from.
template <class To, class From>
inline To _AfxPmCast(From pfn) noexcept
{
    // Stops the build on a platform where member pointers to the classes involved differ in size,
    // because part of the pointer would otherwise be lost.
    static_assert(sizeof(To) == sizeof(From), "member pointer sizes differ");
    // Copies the full representation, including any adjustment of this that the ABI keeps beside
    // the function address. The result has meaning only after conversion back to From.
    return __builtin_bit_cast(To, pfn);
}

// Converts a handler to AFX_PMSG through the exact type of signature `sig`
// (a compile error when the handler's signature differs).
#define _AFX_PM(sig, memberFxn) _AfxPmCast<AFX_PMSG>(static_cast<_AfxPm_##sig>(memberFxn))
// Builds a full entry: message, notification code, first ID, last ID, signature code, handler. The
// sig token is pasted twice, so code and member type can't drift apart: ON_WM_SIZE() yields
// AfxSig_v_u_i_i together with _AfxPm_v_u_i_i. The code and IDs are 0 as window messages don't use
// them, and the trailing comma lets entries follow one another in the map's initializer.
#define _AFX_WM(msg, sig, memberFxn) {msg, 0, 0, 0, AfxSig_##sig, _AFX_PM(sig, memberFxn)},

// ON_MESSAGE takes LRESULT (WPARAM, LPARAM) handlers, and the void ones older code has.
template <class T>
constexpr UINT_PTR _AfxSigOfMessage(LRESULT (T::*)(WPARAM, LPARAM)) { return AfxSig_l_w_l; }
// Chosen for void handlers by overload resolution. A handler with other parameters matches neither
// overload, so ON_MESSAGE fails to compile instead of storing a wrong code.
template <class T>
constexpr UINT_PTR _AfxSigOfMessage(void (T::*)(WPARAM, LPARAM)) { return AfxSig_v_w_l; }
// The odd declarator is a function that returns a parameterless CCmdTarget member pointer, the
// shape of AFX_PMSG. Its overloads mirror those of _AfxSigOfMessage and get the same argument, so
// the code and the pointer in an entry describe the same signature.
template <class T>
inline void (CCmdTarget::*_AfxPmOfMessage(LRESULT (T::*pfn)(WPARAM, LPARAM)))()
{
    // The cast goes through a CWnd member type, so T must be CWnd or a class derived from it.
    return _AFX_PM(l_w_l, pfn);
}
template <class T>
inline void (CCmdTarget::*_AfxPmOfMessage(void (T::*pfn)(WPARAM, LPARAM)))()
{
    return _AFX_PM(v_w_l, pfn);
}

// ---- commands ---------------------------------------------------------------------------------------
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_v, _AFX_PM(Cmd_v, memberFxn)},
// The IDs are cut to 16 bits, the width of a command ID in WM_COMMAND. An ID such as 0x18001 would
// be stored as 0x8001 and match that command instead.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_EX, _AFX_PM(Cmd_EX, memberFxn)},
// Both ends belong to the range: 100 and 109 cover ten commands. The handler gets the ID, as it
// has no other way to tell which one was chosen.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, _AFX_PM(Cmd_RANGE, memberFxn)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_EX, _AFX_PM(Cmd_EX, memberFxn)},
// Update requests share WM_COMMAND with real commands and are told apart by the notification code,
// so one ID can have both an ON_COMMAND and an ON_UPDATE_COMMAND_UI entry.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSigCmdUI, _AFX_PM(CmdUI, memberFxn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSigCmdUI, _AFX_PM(CmdUI, memberFxn)},
// Common-control codes are negative numbers: NM_CLICK is -2 and is stored as 0xFFFE. The code from
// an arriving NMHDR has to be cut to 16 bits in the same way before it is compared with the entry.
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_v, _AFX_PM(Notify_v, memberFxn)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_RANGE, \
     _AFX_PM(Notify_RANGE, memberFxn)},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_EX, _AFX_PM(Notify_EX, memberFxn)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_EX, _AFX_PM(Notify_EX, memberFxn)},
// The same entry as ON_COMMAND but with the control's notification code. With the standard values
// BN_CLICKED and CN_COMMAND are both 0, so ON_BN_CLICKED and ON_COMMAND for one ID build equal
// entries, and the first in the map is the one found.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigCmd_v, _AFX_PM(Cmd_v, memberFxn)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, _AFX_PM(Cmd_RANGE, memberFxn)},

// Control notifications.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_DBLCLK(id, memberFxn) ON_CONTROL(BN_DBLCLK, id, memberFxn)
// Buttons send their focus notifications only when created with BS_NOTIFY; without that style the
// entry is valid but the handler is not called.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(EN_ERRSPACE, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
// An entry records the code and ID but not the kind of control. CBN_SELCHANGE and LBN_SELCHANGE
// are both 1, so using the list box macro for a combo box compiles and even works for this code,
// while other codes differ between the two.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// Static controls send these only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn) ON_CONTROL(STN_ENABLE, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn) ON_CONTROL(STN_DISABLE, id, memberFxn)

// ---- reflection (entries in the child control's map) --------------------------------------------
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_v, _AFX_PM(Cmd_v, memberFxn)},
// Adding WM_REFLECT_BASE keeps a control's handling of its own notifications apart from ordinary
// WM_COMMAND entries in the same map. The IDs are 0 because the message has already reached the
// control it concerns.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_b, _AFX_PM(Cmd_b, memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_v, _AFX_PM(Notify_v, memberFxn)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_b, _AFX_PM(Notify_b, memberFxn)},
// The code is cut to 16 bits here, unlike in ON_UPDATE_COMMAND_UI, so the lookup for reflected
// updates has to search for the WORD value.
#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (WORD)CN_UPDATE_COMMAND_UI, 0, 0, AfxSigCmdUI, _AFX_PM(CmdUI, memberFxn)},
// ThisClass is the class whose map holds the entry, and the handler name is fixed, so a class
// without its own CtlColor falls back on an inherited one if there is any.
#define ON_WM_CTLCOLOR_REFLECT() _AFX_WM(WM_CTLCOLOR + WM_REFLECT_BASE, hb_D_u, &ThisClass::CtlColor)
// If DrawItem is virtual, the member pointer still calls the most derived override, so one entry
// in a base control's map serves its subclasses.
#define ON_WM_DRAWITEM_REFLECT() _AFX_WM(WM_DRAWITEM + WM_REFLECT_BASE, v_DRAWITEM, &ThisClass::DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() _AFX_WM(WM_MEASUREITEM + WM_REFLECT_BASE, v_MEASUREITEM, &ThisClass::MeasureItem)
#define ON_WM_DELETEITEM_REFLECT() _AFX_WM(WM_DELETEITEM + WM_REFLECT_BASE, v_DELETEITEM, &ThisClass::DeleteItem)
#define ON_WM_COMPAREITEM_REFLECT() _AFX_WM(WM_COMPAREITEM + WM_REFLECT_BASE, i_COMPAREITEM, &ThisClass::CompareItem)
#define ON_WM_HSCROLL_REFLECT() _AFX_WM(WM_HSCROLL + WM_REFLECT_BASE, v_u_u, &ThisClass::HScroll)
#define ON_WM_VSCROLL_REFLECT() _AFX_WM(WM_VSCROLL + WM_REFLECT_BASE, v_u_u, &ThisClass::VScroll)
#define ON_WM_PARENTNOTIFY_REFLECT() _AFX_WM(WM_PARENTNOTIFY + WM_REFLECT_BASE, v_u_l, &ThisClass::ParentNotify)
#define ON_WM_CHARTOITEM_REFLECT() _AFX_WM(WM_CHARTOITEM + WM_REFLECT_BASE, i_u_u, &ThisClass::CharToItem)
#define ON_WM_VKEYTOITEM_REFLECT() _AFX_WM(WM_VKEYTOITEM + WM_REFLECT_BASE, i_u_u, &ThisClass::VKeyToItem)

// ---- user and registered messages ------------------------------------------------------------------
#define ON_MESSAGE(message, memberFxn) {message, 0, 0, 0, _AfxSigOfMessage(memberFxn), _AfxPmOfMessage(memberFxn)},
// The entry keeps the variable's address: the number is read when a message arrives.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&(nMessageVariable)), _AFX_PM(l_w_l, memberFxn)},
#define ON_THREAD_MESSAGE(message, memberFxn) \
    {message, 0, 0, 0, AfxSigThread_v_w_l, _AFX_PM(Thread_v_w_l, memberFxn)},
// The signature slot holds the variable's address, so no code is left to describe the handler; its
// form is fixed as void (WPARAM, LPARAM), where ON_REGISTERED_MESSAGE requires an LRESULT result.
// The variable must be a UINT that outlives the map, normally a global or static one.
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
    {0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&(nMessageVariable)), _AFX_PM(Thread_v_w_l, memberFxn)},

// ---- window messages ---------------------------------------------------------------------------------
#define ON_WM_CREATE() _AFX_WM(WM_CREATE, i_CREATE, &ThisClass::OnCreate)
#define ON_WM_DESTROY() _AFX_WM(WM_DESTROY, v_v, &ThisClass::OnDestroy)
#define ON_WM_NCCREATE() _AFX_WM(WM_NCCREATE, b_CREATE, &ThisClass::OnNcCreate)
#define ON_WM_NCDESTROY() _AFX_WM(WM_NCDESTROY, v_v, &ThisClass::OnNcDestroy)
#define ON_WM_NCCALCSIZE() _AFX_WM(WM_NCCALCSIZE, v_b_NCCALCSIZE, &ThisClass::OnNcCalcSize)
#define ON_WM_NCHITTEST() _AFX_WM(WM_NCHITTEST, l_p, &ThisClass::OnNcHitTest)
#define ON_WM_NCACTIVATE() _AFX_WM(WM_NCACTIVATE, b_b, &ThisClass::OnNcActivate)
// The update region that WM_NCPAINT carries in wParam is not passed on with this signature.
#define ON_WM_NCPAINT() _AFX_WM(WM_NCPAINT, v_v, &ThisClass::OnNcPaint)
#define ON_WM_MOVE() _AFX_WM(WM_MOVE, v_i_i, &ThisClass::OnMove)
#define ON_WM_SIZE() _AFX_WM(WM_SIZE, v_u_i_i, &ThisClass::OnSize)
// The handler gets the dragged edge and a pointer to the proposed window rectangle in screen
// coordinates. It changes the size by writing through the pointer.
#define ON_WM_SIZING() _AFX_WM(WM_SIZING, v_u_pr, &ThisClass::OnSizing)
#define ON_WM_MOVING() _AFX_WM(WM_MOVING, v_u_pr, &ThisClass::OnMoving)
#define ON_WM_GETMINMAXINFO() _AFX_WM(WM_GETMINMAXINFO, v_MINMAXINFO, &ThisClass::OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() _AFX_WM(WM_WINDOWPOSCHANGING, v_WINDOWPOS, &ThisClass::OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() _AFX_WM(WM_WINDOWPOSCHANGED, v_WINDOWPOS, &ThisClass::OnWindowPosChanged)
#define ON_WM_ENTERSIZEMOVE() _AFX_WM(WM_ENTERSIZEMOVE, v_v, &ThisClass::OnEnterSizeMove)
#define ON_WM_EXITSIZEMOVE() _AFX_WM(WM_EXITSIZEMOVE, v_v, &ThisClass::OnExitSizeMove)
#define ON_WM_ACTIVATE() _AFX_WM(WM_ACTIVATE, v_u_W_b, &ThisClass::OnActivate)
#define ON_WM_ACTIVATEAPP() _AFX_WM(WM_ACTIVATEAPP, v_b_dw, &ThisClass::OnActivateApp)
#define ON_WM_MOUSEACTIVATE() _AFX_WM(WM_MOUSEACTIVATE, i_W_u_u, &ThisClass::OnMouseActivate)
#define ON_WM_CHILDACTIVATE() _AFX_WM(WM_CHILDACTIVATE, v_v, &ThisClass::OnChildActivate)
// The pointer names the other window: the one losing the focus here, the one gaining it in
// ON_WM_KILLFOCUS. It can be null when no such window exists.
#define ON_WM_SETFOCUS() _AFX_WM(WM_SETFOCUS, v_W, &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() _AFX_WM(WM_KILLFOCUS, v_W, &ThisClass::OnKillFocus)
#define ON_WM_ENABLE() _AFX_WM(WM_ENABLE, v_b, &ThisClass::OnEnable)
#define ON_WM_PAINT() _AFX_WM(WM_PAINT, v_v, &ThisClass::OnPaint)
#define ON_WM_ERASEBKGND() _AFX_WM(WM_ERASEBKGND, b_D, &ThisClass::OnEraseBkgnd)
#define ON_WM_CLOSE() _AFX_WM(WM_CLOSE, v_v, &ThisClass::OnClose)
#define ON_WM_SHOWWINDOW() _AFX_WM(WM_SHOWWINDOW, v_b_u, &ThisClass::OnShowWindow)
#define ON_WM_TIMER() _AFX_WM(WM_TIMER, v_up, &ThisClass::OnTimer)
#define ON_WM_SETCURSOR() _AFX_WM(WM_SETCURSOR, b_W_u_u, &ThisClass::OnSetCursor)
#define ON_WM_NCMOUSEMOVE() _AFX_WM(WM_NCMOUSEMOVE, v_u_p, &ThisClass::OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() _AFX_WM(WM_NCLBUTTONDOWN, v_u_p, &ThisClass::OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() _AFX_WM(WM_NCLBUTTONUP, v_u_p, &ThisClass::OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() _AFX_WM(WM_NCLBUTTONDBLCLK, v_u_p, &ThisClass::OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() _AFX_WM(WM_NCRBUTTONDOWN, v_u_p, &ThisClass::OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() _AFX_WM(WM_NCRBUTTONUP, v_u_p, &ThisClass::OnNcRButtonUp)
#define ON_WM_NCRBUTTONDBLCLK() _AFX_WM(WM_NCRBUTTONDBLCLK, v_u_p, &ThisClass::OnNcRButtonDblClk)
#define ON_WM_NCMBUTTONDOWN() _AFX_WM(WM_NCMBUTTONDOWN, v_u_p, &ThisClass::OnNcMButtonDown)
#define ON_WM_NCMBUTTONUP() _AFX_WM(WM_NCMBUTTONUP, v_u_p, &ThisClass::OnNcMButtonUp)
#define ON_WM_NCMBUTTONDBLCLK() _AFX_WM(WM_NCMBUTTONDBLCLK, v_u_p, &ThisClass::OnNcMButtonDblClk)
#define ON_WM_NCMOUSELEAVE() _AFX_WM(WM_NCMOUSELEAVE, v_v, &ThisClass::OnNcMouseLeave)
#define ON_WM_NCMOUSEHOVER() _AFX_WM(WM_NCMOUSEHOVER, v_u_p, &ThisClass::OnNcMouseHover)
#define ON_WM_KEYDOWN() _AFX_WM(WM_KEYDOWN, v_u_u_u, &ThisClass::OnKeyDown)
#define ON_WM_KEYUP() _AFX_WM(WM_KEYUP, v_u_u_u, &ThisClass::OnKeyUp)
#define ON_WM_CHAR() _AFX_WM(WM_CHAR, v_u_u_u, &ThisClass::OnChar)
#define ON_WM_DEADCHAR() _AFX_WM(WM_DEADCHAR, v_u_u_u, &ThisClass::OnDeadChar)
#define ON_WM_SYSKEYDOWN() _AFX_WM(WM_SYSKEYDOWN, v_u_u_u, &ThisClass::OnSysKeyDown)
#define ON_WM_SYSKEYUP() _AFX_WM(WM_SYSKEYUP, v_u_u_u, &ThisClass::OnSysKeyUp)
#define ON_WM_SYSCHAR() _AFX_WM(WM_SYSCHAR, v_u_u_u, &ThisClass::OnSysChar)
#define ON_WM_SYSDEADCHAR() _AFX_WM(WM_SYSDEADCHAR, v_u_u_u, &ThisClass::OnSysDeadChar)
// The system uses the low four bits of the command internally, so handlers mask it before
// comparing: 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND() _AFX_WM(WM_SYSCOMMAND, v_u_l, &ThisClass::OnSysCommand)
#define ON_WM_MOUSEMOVE() _AFX_WM(WM_MOUSEMOVE, v_u_p, &ThisClass::OnMouseMove)
#define ON_WM_LBUTTONDOWN() _AFX_WM(WM_LBUTTONDOWN, v_u_p, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() _AFX_WM(WM_LBUTTONUP, v_u_p, &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() _AFX_WM(WM_LBUTTONDBLCLK, v_u_p, &ThisClass::OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() _AFX_WM(WM_RBUTTONDOWN, v_u_p, &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP() _AFX_WM(WM_RBUTTONUP, v_u_p, &ThisClass::OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() _AFX_WM(WM_RBUTTONDBLCLK, v_u_p, &ThisClass::OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() _AFX_WM(WM_MBUTTONDOWN, v_u_p, &ThisClass::OnMButtonDown)
#define ON_WM_MBUTTONUP() _AFX_WM(WM_MBUTTONUP, v_u_p, &ThisClass::OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() _AFX_WM(WM_MBUTTONDBLCLK, v_u_p, &ThisClass::OnMButtonDblClk)
#define ON_WM_XBUTTONDOWN() _AFX_WM(WM_XBUTTONDOWN, v_u_u_p, &ThisClass::OnXButtonDown)
#define ON_WM_XBUTTONUP() _AFX_WM(WM_XBUTTONUP, v_u_u_p, &ThisClass::OnXButtonUp)
#define ON_WM_XBUTTONDBLCLK() _AFX_WM(WM_XBUTTONDBLCLK, v_u_u_p, &ThisClass::OnXButtonDblClk)
#define ON_WM_MOUSEWHEEL() _AFX_WM(WM_MOUSEWHEEL, b_u_s_p, &ThisClass::OnMouseWheel)
// Uses a void signature, so unlike OnMouseWheel the handler can't report by its result whether it
// took the message.
#define ON_WM_MOUSEHWHEEL() _AFX_WM(WM_MOUSEHWHEEL, v_u_s_p, &ThisClass::OnMouseHWheel)
#define ON_WM_MOUSELEAVE() _AFX_WM(WM_MOUSELEAVE, v_v, &ThisClass::OnMouseLeave)
#define ON_WM_MOUSEHOVER() _AFX_WM(WM_MOUSEHOVER, v_u_p, &ThisClass::OnMouseHover)
#define ON_WM_CAPTURECHANGED() _AFX_WM(WM_CAPTURECHANGED, v_W_l, &ThisClass::OnCaptureChanged)
// The point is in screen coordinates and is (-1, -1) when the menu was asked for from the
// keyboard, so the handler must pick a position itself then.
#define ON_WM_CONTEXTMENU() _AFX_WM(WM_CONTEXTMENU, v_W_p, &ThisClass::OnContextMenu)
#define ON_WM_HSCROLL() _AFX_WM(WM_HSCROLL, v_u_u_SB, &ThisClass::OnHScroll)
#define ON_WM_VSCROLL() _AFX_WM(WM_VSCROLL, v_u_u_SB, &ThisClass::OnVScroll)
// One entry for every WM_CTLCOLOR* message; nCtlColor is the CTLCOLOR_* index.
#define ON_WM_CTLCOLOR() _AFX_WM(WM_CTLCOLOR, hb_D_W_u, &ThisClass::OnCtlColor)
#define ON_WM_DRAWITEM() _AFX_WM(WM_DRAWITEM, v_i_DRAWITEM, &ThisClass::OnDrawItem)
// CWnd's own OnMeasureItem and OnDrawItem route menu items to their CMenu. An override that wants
// to keep owner-drawn menus working has to pass ODT_MENU items on to the base class.
#define ON_WM_MEASUREITEM() _AFX_WM(WM_MEASUREITEM, v_i_MEASUREITEM, &ThisClass::OnMeasureItem)
#define ON_WM_DELETEITEM() _AFX_WM(WM_DELETEITEM, v_i_DELETEITEM, &ThisClass::OnDeleteItem)
#define ON_WM_COMPAREITEM() _AFX_WM(WM_COMPAREITEM, i_i_COMPAREITEM, &ThisClass::OnCompareItem)
#define ON_WM_CHARTOITEM() _AFX_WM(WM_CHARTOITEM, i_u_LB_u, &ThisClass::OnCharToItem)
#define ON_WM_VKEYTOITEM() _AFX_WM(WM_VKEYTOITEM, i_u_LB_u, &ThisClass::OnVKeyToItem)
#define ON_WM_INITMENU() _AFX_WM(WM_INITMENU, v_M, &ThisClass::OnInitMenu)
#define ON_WM_INITMENUPOPUP() _AFX_WM(WM_INITMENUPOPUP, v_M_u_b, &ThisClass::OnInitMenuPopup)
// The menu arrives as a raw HMENU, unlike in OnInitMenuPopup, so a handler that needs a CMenu
// looks it up with FromHandle.
#define ON_WM_MENUSELECT() _AFX_WM(WM_MENUSELECT, v_u_u_hm, &ThisClass::OnMenuSelect)
#define ON_WM_MENUCHAR() _AFX_WM(WM_MENUCHAR, l_u_u_M, &ThisClass::OnMenuChar)
#define ON_WM_ENTERMENULOOP() _AFX_WM(WM_ENTERMENULOOP, v_b, &ThisClass::OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() _AFX_WM(WM_EXITMENULOOP, v_b, &ThisClass::OnExitMenuLoop)
#define ON_WM_ENTERIDLE() _AFX_WM(WM_ENTERIDLE, v_u_W, &ThisClass::OnEnterIdle)
#define ON_WM_GETDLGCODE() _AFX_WM(WM_GETDLGCODE, u_v, &ThisClass::OnGetDlgCode)
#define ON_WM_SETTINGCHANGE() _AFX_WM(WM_SETTINGCHANGE, v_u_sz, &ThisClass::OnSettingChange)
// Both message names stand for one number, so this expands to the same entry and the handler must
// be called OnSettingChange.
#define ON_WM_WININICHANGE() ON_WM_SETTINGCHANGE()
#define ON_WM_SYSCOLORCHANGE() _AFX_WM(WM_SYSCOLORCHANGE, v_v, &ThisClass::OnSysColorChange)
#define ON_WM_DISPLAYCHANGE() _AFX_WM(WM_DISPLAYCHANGE, v_u_i_i, &ThisClass::OnDisplayChange)
#define ON_WM_FONTCHANGE() _AFX_WM(WM_FONTCHANGE, v_v, &ThisClass::OnFontChange)
#define ON_WM_TIMECHANGE() _AFX_WM(WM_TIMECHANGE, v_v, &ThisClass::OnTimeChange)
#define ON_WM_COPYDATA() _AFX_WM(WM_COPYDATA, b_W_COPYDATA, &ThisClass::OnCopyData)
#define ON_WM_DROPFILES() _AFX_WM(WM_DROPFILES, v_HDROP, &ThisClass::OnDropFiles)
// The message is WM_HELP; the macro is named after the HELPINFO structure that lParam points to.
#define ON_WM_HELPINFO() _AFX_WM(WM_HELP, b_HELPINFO, &ThisClass::OnHelpInfo)
#define ON_WM_PARENTNOTIFY() _AFX_WM(WM_PARENTNOTIFY, v_u_l, &ThisClass::OnParentNotify)
#define ON_WM_CANCELMODE() _AFX_WM(WM_CANCELMODE, v_v, &ThisClass::OnCancelMode)
// Shares its signature with ON_WM_STYLECHANGING, which arrives before the change, when the handler
// can still alter the new style in the STYLESTRUCT. Here the change has already been made.
#define ON_WM_STYLECHANGED() _AFX_WM(WM_STYLECHANGED, v_i_STYLE, &ThisClass::OnStyleChanged)
#define ON_WM_STYLECHANGING() _AFX_WM(WM_STYLECHANGING, v_i_STYLE, &ThisClass::OnStyleChanging)
#define ON_WM_QUERYENDSESSION() _AFX_WM(WM_QUERYENDSESSION, b_v, &ThisClass::OnQueryEndSession)
#define ON_WM_ENDSESSION() _AFX_WM(WM_ENDSESSION, v_b, &ThisClass::OnEndSession)
#define ON_WM_DEVICECHANGE() _AFX_WM(WM_DEVICECHANGE, b_u_dwp, &ThisClass::OnDeviceChange)
#define ON_WM_CHANGECBCHAIN() _AFX_WM(WM_CHANGECBCHAIN, v_hw_hw, &ThisClass::OnChangeCbChain)
#define ON_WM_DRAWCLIPBOARD() _AFX_WM(WM_DRAWCLIPBOARD, v_v, &ThisClass::OnDrawClipboard)
#define ON_WM_CLIPBOARDUPDATE() _AFX_WM(WM_CLIPBOARDUPDATE, v_v, &ThisClass::OnClipboardUpdate)
#define ON_WM_HOTKEY() _AFX_WM(WM_HOTKEY, v_u_u_u, &ThisClass::OnHotKey)
#define ON_WM_THEMECHANGED() _AFX_WM(WM_THEMECHANGED, l_v, &ThisClass::OnThemeChanged)
#define ON_WM_QUERYDRAGICON() _AFX_WM(WM_QUERYDRAGICON, hc_v, &ThisClass::OnQueryDragIcon)
#define ON_WM_QUERYNEWPALETTE() _AFX_WM(WM_QUERYNEWPALETTE, b_v, &ThisClass::OnQueryNewPalette)
// The window passed is the one that changed the palette, which may be this one. A handler should
// compare before realizing its own palette, or it can set off an endless round of messages.
#define ON_WM_PALETTECHANGED() _AFX_WM(WM_PALETTECHANGED, v_W, &ThisClass::OnPaletteChanged)
