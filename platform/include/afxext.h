// MFC's control bars and splitter windows: CControlBar, CToolBar, CStatusBar,
// CReBar, CDockBar, CSplitterWnd, and the common controls they wrap
// ("ToolbarWindow32", "msctls_statusbar32", "ReBarWindow32": their messages and
// structures with Windows' values, and the thin CToolBarCtrl/CStatusBarCtrl/
// CReBarCtrl wrappers).
//
// Bars are laid out by CWnd::RepositionBars (WM_SIZEPARENT): each visible bar
// takes its side of the parent's client area in z-order; dock bars hold docked
// bars stacked along their side. Bars do not float.
#pragma once

#include "afxframe.h"
#include "commctrl.h"

class CToolBar;
class CStatusBar;
class CReBar;
class CImageList;

// ---- common control styles ------------------------------------------------------------------------
#ifndef CCS_TOP
#define CCS_TOP 0x00000001L
#define CCS_NOMOVEY 0x00000002L
#define CCS_BOTTOM 0x00000003L
#define CCS_NORESIZE 0x00000004L
#define CCS_NOPARENTALIGN 0x00000008L
#define CCS_ADJUSTABLE 0x00000020L
#define CCS_NODIVIDER 0x00000040L
#define CCS_VERT 0x00000080L
// The position is a small field, not independent bits: CCS_BOTTOM (3) contains both CCS_TOP (1)
// and CCS_NOMOVEY (2). CCS_LEFT is therefore 0x81, CCS_NOMOVEX 0x82 and CCS_RIGHT 0x83. Mask with
// CCS_RIGHT and compare for equality, because a plain "style & CCS_TOP" is also true for bottom
// and right.
#define CCS_LEFT (CCS_VERT | CCS_TOP)
#define CCS_RIGHT (CCS_VERT | CCS_BOTTOM)
#define CCS_NOMOVEX (CCS_VERT | CCS_NOMOVEY)
#endif

// ---- tool bar control ("ToolbarWindow32") ------------------------------------------------------------
#ifndef TB_ENABLEBUTTON
#define TOOLBARCLASSNAMEW L"ToolbarWindow32"
#define TOOLBARCLASSNAME TOOLBARCLASSNAMEW

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
// Enabled is a positive bit, so a button whose state byte is 0 is disabled. A checked button that
// can be clicked needs 0x01 | 0x04 = 0x05.
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20
#define TBSTATE_ELLIPSES 0x40
#define TBSTATE_MARKED 0x80

// Zero, so it cannot be tested with &; a plain button is one with none of the kind bits below.
// Values up to 0x0080 describe one button and fit the BYTE fsStyle of TBBUTTON, while those from
// 0x0100 up are window styles of the whole bar and would be cut off there.
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define TBSTYLE_NOPREFIX 0x0020
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_ALTDRAG 0x0400
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTYLE_CUSTOMERASE 0x2000
#define TBSTYLE_REGISTERDROP 0x4000
#define TBSTYLE_TRANSPARENT 0x8000
#define BTNS_BUTTON TBSTYLE_BUTTON
#define BTNS_SEP TBSTYLE_SEP
#define BTNS_CHECK TBSTYLE_CHECK
#define BTNS_GROUP TBSTYLE_GROUP
#define BTNS_CHECKGROUP TBSTYLE_CHECKGROUP
#define BTNS_DROPDOWN TBSTYLE_DROPDOWN
#define BTNS_AUTOSIZE TBSTYLE_AUTOSIZE
#define BTNS_NOPREFIX TBSTYLE_NOPREFIX
#define BTNS_SHOWTEXT 0x0040
#define BTNS_WHOLEDROPDOWN 0x0080
// Extended styles are a separate number space, set with TB_SETEXTENDEDSTYLE.
// TBSTYLE_EX_MIXEDBUTTONS has the same value as TBSTYLE_DROPDOWN (0x08), so mixing the two sets
// compiles and silently means something else.
#define TBSTYLE_EX_DRAWDDARROWS 0x00000001
#define TBSTYLE_EX_MIXEDBUTTONS 0x00000008
#define TBSTYLE_EX_HIDECLIPPEDBUTTONS 0x00000010
#define TBSTYLE_EX_DOUBLEBUFFER 0x00000080

typedef struct _TBBUTTON {
    // For a separator the control reads this as its width in pixels, not as an image index.
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    // Pads the fields before dwData to 4 + 4 + 1 + 1 + 6 = 16 bytes, so that dwData is aligned
    // when pointers take 8 bytes; the structure is then 32 bytes long.
    BYTE bReserved[6];
    DWORD_PTR dwData;
    // Either an index into the strings added to the control or a pointer to text, which is why it
    // is as wide as a pointer.
    INT_PTR iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;
typedef const TBBUTTON* LPCTBBUTTON;

typedef struct tagTBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID;  // a resource id, or an HBITMAP when hInst is NULL
} TBADDBITMAP, *LPTBADDBITMAP;

// The mask bits say which fields of TBBUTTONINFO are valid; a field without its bit is ignored on
// set and left alone on get. TBIF_BYINDEX names no field: it makes the message take a button index
// where it would otherwise take a command id.
#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
#define TBIF_BYINDEX 0x80000000
typedef struct {
    // Must hold sizeof(TBBUTTONINFO) before the structure is sent, since the control recognises
    // the layout by it.
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    // The caller's buffer. When text is read, cchText gives its capacity in characters, not bytes.
    LPWSTR pszText;
    int cchText;
} TBBUTTONINFOW, *LPTBBUTTONINFOW, TBBUTTONINFO, *LPTBBUTTONINFO;

typedef struct tagNMTOOLBARW {
    // Must stay first: WM_NOTIFY delivers an NMHDR*, and handlers cast that pointer to the full
    // structure.
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPWSTR pszText;
    RECT rcButton;
} NMTOOLBARW, *LPNMTOOLBARW, NMTOOLBAR, *LPNMTOOLBAR;

// WM_USER messages are private to a window class and the numbers overlap: WM_USER + 10 is
// TB_ISBUTTONCHECKED here, SB_GETRECT for a status bar and RB_INSERTBANDW for a rebar. Sending one
// to the wrong kind of bar is not rejected but carried out as another message.
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_INDETERMINATE (WM_USER + 5)
#define TB_MARKBUTTON (WM_USER + 6)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_ISBUTTONINDETERMINATE (WM_USER + 13)
#define TB_ISBUTTONHIGHLIGHTED (WM_USER + 14)
// Replaces the entire state byte, so read the state first when a single bit is to change.
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
// Bridges the two ways of naming a button: state messages take a command id, while deleting,
// reading a button and TB_GETITEMRECT take a position. TB_GETRECT is the form of TB_GETITEMRECT
// that takes a command id.
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_GETITEMRECT (WM_USER + 29)
// Has to be sent before buttons are added, because the control uses the size to step through the
// TBBUTTON array.
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETTOOLTIPS (WM_USER + 35)
#define TB_SETTOOLTIPS (WM_USER + 36)
#define TB_SETPARENT (WM_USER + 37)
#define TB_SETROWS (WM_USER + 39)
#define TB_GETROWS (WM_USER + 40)
#define TB_SETCMDID (WM_USER + 42)
#define TB_CHANGEBITMAP (WM_USER + 43)
#define TB_GETBITMAP (WM_USER + 44)
#define TB_SETINDENT (WM_USER + 47)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_GETRECT (WM_USER + 51)
#define TB_SETHOTIMAGELIST (WM_USER + 52)
#define TB_GETHOTIMAGELIST (WM_USER + 53)
#define TB_SETDISABLEDIMAGELIST (WM_USER + 54)
#define TB_GETDISABLEDIMAGELIST (WM_USER + 55)
#define TB_SETSTYLE (WM_USER + 56)
#define TB_GETSTYLE (WM_USER + 57)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_SETBUTTONWIDTH (WM_USER + 59)
#define TB_SETMAXTEXTROWS (WM_USER + 60)
#define TB_GETTEXTROWS (WM_USER + 61)
#define TB_GETBUTTONINFOW (WM_USER + 63)
#define TB_SETBUTTONINFOW (WM_USER + 64)
#define TB_INSERTBUTTONW (WM_USER + 67)
#define TB_ADDBUTTONSW (WM_USER + 68)
#define TB_HITTEST (WM_USER + 69)
#define TB_GETHOTITEM (WM_USER + 71)
#define TB_SETHOTITEM (WM_USER + 72)
#define TB_GETBUTTONTEXTW (WM_USER + 75)
#define TB_ADDSTRINGW (WM_USER + 77)
#define TB_GETMAXSIZE (WM_USER + 83)
#define TB_SETEXTENDEDSTYLE (WM_USER + 84)
#define TB_GETEXTENDEDSTYLE (WM_USER + 85)
#define TB_GETPADDING (WM_USER + 86)
#define TB_SETPADDING (WM_USER + 87)
#define TB_GETBUTTONINFO TB_GETBUTTONINFOW
#define TB_SETBUTTONINFO TB_SETBUTTONINFOW
#define TB_INSERTBUTTON TB_INSERTBUTTONW
#define TB_ADDBUTTONS TB_ADDBUTTONSW
#define TB_GETBUTTONTEXT TB_GETBUTTONTEXTW
#define TB_ADDSTRING TB_ADDSTRINGW

// Notification codes count down from an unsigned wrap-around: 0U - 700U is 0xFFFFFD44, and
// TBN_DROPDOWN is -710 seen as a signed int. Compare them as UINT, the type of NMHDR::code.
#define TBN_FIRST (0U - 700U)
#define TBN_GETBUTTONINFOW (TBN_FIRST - 20)
#define TBN_BEGINDRAG (TBN_FIRST - 1)
#define TBN_ENDDRAG (TBN_FIRST - 2)
#define TBN_DROPDOWN (TBN_FIRST - 10)
#define TBN_HOTITEMCHANGE (TBN_FIRST - 13)
// Results of a TBN_DROPDOWN handler: DEFAULT means the drop-down was dealt with, NODEFAULT that it
// was not.
#define TBDDRET_DEFAULT 0
#define TBDDRET_NODEFAULT 1
#endif

// ---- status bar control ("msctls_statusbar32") -------------------------------------------------------
#ifndef SB_SETTEXTW
#define STATUSCLASSNAMEW L"msctls_statusbar32"
#define STATUSCLASSNAME STATUSCLASSNAMEW
#define SB_SETTEXTW (WM_USER + 11)
#define SB_GETTEXTW (WM_USER + 13)
#define SB_GETTEXTLENGTHW (WM_USER + 12)
// Takes right edges, not widths; an edge of -1 runs the pane to the end of the bar.
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETICON (WM_USER + 15)
#define SB_SETTIPTEXTW (WM_USER + 17)
#define SB_GETTIPTEXTW (WM_USER + 19)
#define SB_GETICON (WM_USER + 20)
// A message common to several controls, so its value does not lie in the WM_USER run above.
#define SB_SETBKCOLOR CCM_SETBKCOLOR
#define SB_SETTEXT SB_SETTEXTW
#define SB_GETTEXT SB_GETTEXTW
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHW
// Drawing types share one parameter with the pane index: the index takes the low byte and these
// flags the bits above it. Pane 2 with SBT_POPOUT is sent as 0x0202.
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
#define SBT_NOTABPARSING 0x0800
#define SBARS_SIZEGRIP 0x0100
#define SBARS_TOOLTIPS 0x0800
// The pane index that addresses the text of simple mode; being the largest value of the low byte,
// it cannot also serve as an ordinary pane.
#define SB_SIMPLEID 0x00ff
#endif

// ---- rebar control ("ReBarWindow32") ---------------------------------------------------------------------
#ifndef RB_INSERTBANDW
#define REBARCLASSNAMEW L"ReBarWindow32"
#define REBARCLASSNAME REBARCLASSNAMEW
#define RBS_TOOLTIPS 0x00000100
#define RBS_VARHEIGHT 0x00000200
#define RBS_BANDBORDERS 0x00000400
#define RBS_FIXEDORDER 0x00000800
#define RBS_REGISTERDROP 0x00001000
#define RBS_AUTOSIZE 0x00002000
#define RBS_VERTICALGRIPPER 0x00004000
#define RBS_DBLCLKTOGGLE 0x00008000
#define RBBS_BREAK 0x00000001
#define RBBS_FIXEDSIZE 0x00000002
#define RBBS_CHILDEDGE 0x00000004
#define RBBS_HIDDEN 0x00000008
#define RBBS_NOVERT 0x00000010
#define RBBS_FIXEDBMP 0x00000020
#define RBBS_VARIABLEHEIGHT 0x00000040
#define RBBS_GRIPPERALWAYS 0x00000080
#define RBBS_NOGRIPPER 0x00000100
#define RBBS_USECHEVRON 0x00000200
#define RBBS_HIDETITLE 0x00000400
#define RBBS_TOPALIGN 0x00000800
// Goes into REBARBANDINFO::fMask and selects the fields that are read or written. A band changed
// without RBBIM_STYLE, for example, keeps its style whatever fStyle holds.
#define RBBIM_STYLE 0x00000001
#define RBBIM_COLORS 0x00000002
#define RBBIM_TEXT 0x00000004
#define RBBIM_IMAGE 0x00000008
#define RBBIM_CHILD 0x00000010
#define RBBIM_CHILDSIZE 0x00000020
#define RBBIM_SIZE 0x00000040
#define RBBIM_BACKGROUND 0x00000080
#define RBBIM_ID 0x00000100
#define RBBIM_IDEALSIZE 0x00000200
#define RBBIM_LPARAM 0x00000400
#define RBBIM_HEADERSIZE 0x00000800
#define RBBIM_CHEVRONLOCATION 0x00001000
#define RBBIM_CHEVRONSTATE 0x00002000

typedef struct tagREBARBANDINFOW {
    // Set to the structure's size before use; the control tells the layouts of this structure
    // apart by it.
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    // When a band is read this must point to the caller's own buffer, with cch its length in
    // characters.
    LPWSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx;
    HBITMAP hbmBack;
    // Stays with the band when the user drags it elsewhere, whereas its index changes;
    // RB_IDTOINDEX turns it back into the current index.
    UINT wID;
    UINT cyChild;
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
    RECT rcChevronLocation;
    UINT uChevronState;
} REBARBANDINFOW, *LPREBARBANDINFOW, REBARBANDINFO, *LPREBARBANDINFO;
typedef const REBARBANDINFOW* LPCREBARBANDINFOW;

typedef struct tagREBARINFO {
    UINT cbSize;
    UINT fMask;
    HIMAGELIST himl;
} REBARINFO, *LPREBARINFO;

#define RB_DELETEBAND (WM_USER + 2)
#define RB_GETBARINFO (WM_USER + 3)
#define RB_SETBARINFO (WM_USER + 4)
#define RB_SETPARENT (WM_USER + 7)
#define RB_HITTEST (WM_USER + 8)
#define RB_GETRECT (WM_USER + 9)
#define RB_INSERTBANDW (WM_USER + 10)
#define RB_SETBANDINFOW (WM_USER + 11)
#define RB_GETBANDCOUNT (WM_USER + 12)
#define RB_GETROWCOUNT (WM_USER + 13)
#define RB_GETROWHEIGHT (WM_USER + 14)
#define RB_IDTOINDEX (WM_USER + 16)
#define RB_GETTOOLTIPS (WM_USER + 17)
#define RB_SETTOOLTIPS (WM_USER + 18)
#define RB_SETBKCOLOR (WM_USER + 19)
#define RB_GETBKCOLOR (WM_USER + 20)
#define RB_SETTEXTCOLOR (WM_USER + 21)
#define RB_GETTEXTCOLOR (WM_USER + 22)
#define RB_SIZETORECT (WM_USER + 23)
#define RB_GETBARHEIGHT (WM_USER + 27)
#define RB_GETBANDINFOW (WM_USER + 28)
#define RB_MINIMIZEBAND (WM_USER + 30)
#define RB_MAXIMIZEBAND (WM_USER + 31)
#define RB_GETBANDBORDERS (WM_USER + 34)
#define RB_SHOWBAND (WM_USER + 35)
#define RB_MOVEBAND (WM_USER + 39)
#define RB_INSERTBAND RB_INSERTBANDW
#define RB_SETBANDINFO RB_SETBANDINFOW
#define RB_GETBANDINFO RB_GETBANDINFOW
#define RBN_FIRST (0U - 831U)
// The first code of the range, equal to RBN_FIRST itself. It tells the parent that the bar's
// height has changed, so the space around it must be laid out again.
#define RBN_HEIGHTCHANGE (RBN_FIRST - 0)
#define RBN_AUTOSIZE (RBN_FIRST - 3)
#endif

// ---- MFC bar constants ----------------------------------------------------------------------------------
// CToolBar button styles: TBSTYLE_* in the low word, TBSTATE_* in the high word.
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
// One UINT carries both halves of a button: TBBS_CHECKBOX is 0x00000002 and TBBS_CHECKED
// 0x00010000, so a checked check box is 0x00010002. LOWORD gives the style and HIWORD the state.
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP MAKELONG(TBSTYLE_CHECKGROUP, 0)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
// The bit is set here when the control's TBSTATE_ENABLED is clear, so a style of 0 describes an
// enabled plain button. Code that moves a state between the two forms has to flip this bit: a
// disabled, checked button is 0x0005 in the high word but 0x01 in the control.
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)  // inverted
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)
#define TBBS_ELLIPSES MAKELONG(0, TBSTATE_ELLIPSES)
#define TBBS_MARKED MAKELONG(0, TBSTATE_MARKED)

// CStatusBar pane styles
#define SBPS_NORMAL 0x0000
// The values taken from SBT_* can go to the control as they are. SBPS_DISABLED and SBPS_STRETCH
// lie in the high word, outside the control's types, and are for CStatusBar to interpret.
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000  // the pane takes the width left over

// CalcDynamicLayout modes
#define LM_STRETCH 0x01
// The modes are bits to be combined. There is no bit for vertical: a request without LM_HORZ means
// a vertical bar.
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

// WM_SIZEPARENT's lParam. hDWP non-null: move the windows; null: only measure.
struct AFX_SIZEPARENTPARAMS {
    // DeferWindowPos may return a different handle from the one it was given, so the new value has
    // to be stored back here for the next bar; the structure is passed by pointer throughout for
    // this reason.
    HANDLE hDWP;
    // Shrinks as bars answer, so their order matters: with 640 x 480 free, a 28-pixel top bar
    // moves top to 28, and a left bar asked afterwards starts below it and is 452 high.
    RECT rect;       // the parent's client area still free
    SIZE sizeTotal;  // what the bars took
    BOOL bStretch;
};

// Moves hWnd (to a rectangle in its parent's client coordinates) when it changed.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

// ---- control wrappers ------------------------------------------------------------------------------------
class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    CToolBarCtrl();
    ~CToolBarCtrl() override;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                          UINT nID = AFX_IDW_TOOLBAR);

    // Methods taking nID expect a command id; those taking nIndex expect a zero-based position
    // that counts separators too. Both are plain ints, so the compiler does not catch a mix-up.
    BOOL EnableButton(int nID, BOOL bEnable = TRUE);
    BOOL CheckButton(int nID, BOOL bCheck = TRUE);
    BOOL PressButton(int nID, BOOL bPress = TRUE);
    BOOL HideButton(int nID, BOOL bHide = TRUE);
    BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE);
    BOOL IsButtonEnabled(int nID) const;
    BOOL IsButtonChecked(int nID) const;
    BOOL IsButtonPressed(int nID) const;
    BOOL IsButtonHidden(int nID) const;
    // Overwrites the full state: passing TBSTATE_CHECKED alone also disables the button.
    BOOL SetState(int nID, UINT nState);
    // The control answers -1 for an unknown command. That value has every bit set, so check for it
    // before testing a TBSTATE_* bit.
    int GetState(int nID) const;
    BOOL AddButtons(int nNumButtons, LPCTBBUTTON lpButtons);
    BOOL InsertButton(int nIndex, LPCTBBUTTON lpButton);
    // Later buttons move down by one, so delete several from the highest index to the lowest.
    BOOL DeleteButton(int nIndex);
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const;
    int GetButtonCount() const;
    // The result is unsigned, so the control's -1 for "not found" arrives as 0xFFFFFFFF and a test
    // for < 0 never succeeds. CToolBar::CommandToIndex returns a signed int.
    UINT CommandToIndex(UINT nID) const;
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL GetRect(int nID, LPRECT lpRect) const;
    void SetButtonStructSize(int nSize);
    BOOL SetButtonSize(CSize size);
    BOOL SetBitmapSize(CSize size);
    CSize GetButtonSize() const;
    void AutoSize();
    // The two overloads match the two forms of TBADDBITMAP: a resource id with its module, or a
    // bitmap handle with a null hInst.
    int AddBitmap(int nNumButtons, UINT nBitmapID);
    int AddBitmap(int nNumButtons, CBitmap* pBitmap);
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    // The caller fills in cbSize and dwMask first, here and for GetButtonInfo.
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi);
    int GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const;
    DWORD SetExtendedStyle(DWORD dwExStyle);
    DWORD GetExtendedStyle() const;
    // Shares its name with CWnd::GetStyle and hides it, so which one runs depends on the static
    // type of the pointer used in the call.
    DWORD GetStyle() const;
    void SetStyle(DWORD dwStyle);
    // A result of 0 or more is the index of a button under the point; a negative one means a
    // separator or no button at all.
    int HitTest(LPPOINT ppt) const;
    BOOL SetCmdID(int nIndex, UINT nID);
    // Names the window that gets the control's notifications; the window's place in the hierarchy
    // does not change.
    void SetOwner(CWnd* pWnd);
    int GetHotItem() const;
    int SetHotItem(int nHot);
    CSize GetMaxSize() const;
};

class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    CStatusBarCtrl();
    ~CStatusBarCtrl() override;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetText(LPCTSTR lpszText, int nPane, int nType);
    CString GetText(int nPane, int* pType = NULL) const;
    int GetTextLength(int nPane, int* pType = NULL) const;
    // pWidths is passed as the right edges SB_SETPARTS expects, not as widths: panes 100 and 60
    // wide followed by one that fills the rest are { 100, 160, -1 }, ignoring gaps.
    BOOL SetParts(int nParts, int* pWidths);
    int GetParts(int nParts, int* pParts) const;
    // The array must have room for three ints: horizontal border, vertical border and the gap
    // between panes, the order spelled out by the overload below.
    BOOL GetBorders(int* pBorders) const;
    BOOL GetBorders(int& nHorz, int& nVert, int& nSpacing) const;
    // The control applies the new minimum when it next handles WM_SIZE, so a size message has to
    // follow before the height changes.
    void SetMinHeight(int nMin);
    // Simple mode shows a single text in place of the panes; that text is the one addressed by
    // SB_SIMPLEID.
    BOOL SetSimple(BOOL bSimple = TRUE);
    BOOL IsSimple() const;
    BOOL GetRect(int nPane, LPRECT lpRect) const;
    COLORREF SetBkColor(COLORREF cr);
    BOOL SetIcon(int nPane, HICON hIcon);
    void SetTipText(int nPane, LPCTSTR pszTipText);
};

class CReBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CReBarCtrl)
public:
    CReBarCtrl();
    ~CReBarCtrl() override;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    UINT GetBandCount() const;
    BOOL GetBandInfo(UINT uBand, REBARBANDINFO* prbbi) const;
    BOOL SetBandInfo(UINT uBand, REBARBANDINFO* prbbi);
    // An index of (UINT)-1 appends the band at the end.
    BOOL InsertBand(UINT uIndex, REBARBANDINFO* prbbi);
    BOOL DeleteBand(UINT uBand);
    BOOL ShowBand(UINT uBand, BOOL fShow = TRUE);
    UINT GetBarHeight() const;
    UINT GetRowCount() const;
    UINT GetRowHeight(UINT uRow) const;
    BOOL GetRect(UINT uBand, LPRECT prc) const;
    // Gives -1 when no band has the id. Look the index up again just before using it, since
    // dragging or MoveBand reorders the bands.
    int IDToIndex(UINT uBandID) const;
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF clr);
    COLORREF GetTextColor() const;
    void MinimizeBand(UINT uBand);
    void MaximizeBand(UINT uBand);
    BOOL MoveBand(UINT uFrom, UINT uTo);
    BOOL SizeToRect(CRect& rect);
    BOOL GetBarInfo(REBARINFO* prbi) const;
    BOOL SetBarInfo(REBARINFO* prbi);
};

// ---- CControlBar ---------------------------------------------------------------------------------------------
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
protected:
    // Protected, and OnUpdateCmdUI below is pure, so this class serves only as a base for concrete
    // bars.
    CControlBar();

public:
    ~CControlBar() override;

    int GetCount() const { return m_nCount; }
    DWORD GetBarStyle() { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle);
    // The four values are thicknesses inside the bar's edges; calling it with no arguments clears
    // them all.
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    // The RECT is four thicknesses, not an area: left may exceed right, so it must not be
    // normalised. GetBorders returns its CRect in the same sense.
    void SetBorders(LPCRECT lpRect);
    CRect GetBorders() const;
    CFrameWnd* GetDockingFrame() const;
    BOOL IsFloating() const { return FALSE; }
    void EnableDocking(DWORD dwDockStyle);

    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // nMode is a set of LM_* bits. CToolBar and CReBar override both layout functions; CStatusBar
    // and CDockBar override just the fixed one, so dynamic requests to them run this base version.
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    // Run from idle processing to bring buttons or panes up to date. With bDisableIfNoHndler TRUE,
    // items whose command has no handler are greyed out.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // Records the wish in m_nStateFlags instead of showing the window at once, so several bars can
    // change together in one layout pass; RecalcDelayShow then turns it into window-position
    // flags.
    virtual void DelayShow(BOOL bShow);
    // A pending DelayShow counts as already done, so the answer can differ from the window's
    // WS_VISIBLE bit until the next layout.
    virtual BOOL IsVisible() const;
    virtual DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);
    virtual BOOL IsDockBar() const { return FALSE; }
    virtual void DoPaint(CDC* pDC);
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);
    // Shrinks rect in place from the outer area to the part left for the contents, so the caller
    // passes a copy if it still needs the original.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    // Leave FALSE for a bar that is a member of another object or on the stack: when it is TRUE,
    // PostNcDestroy ends in delete, and no member may be touched afterwards.
    BOOL m_bAutoDelete;  // delete the object after its window is destroyed
    int m_cxLeftBorder, m_cxRightBorder;
    int m_cyTopBorder, m_cyBottomBorder;
    int m_cxDefaultGap;
    UINT m_nMRUWidth;
    DWORD m_dwStyle;      // CBRS_* of the bar (the window style keeps the rest)
    DWORD m_dwDockStyle;  // sides it may dock at
    // This pointer and m_pDockBar refer to windows the bar does not own.
    CFrameWnd* m_pDockSite;
    CDockBar* m_pDockBar;
    int m_nCount;
    void* m_pData;        // the bar's elements (buttons, panes)
    // These are bits to be combined in m_nStateFlags, so test with & and not with ==.
    enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };
    UINT m_nStateFlags;

protected:
    void PostNcDestroy() override;
    // Works in bytes and knows no element type. Elements with constructors, such as AFX_STATUSPANE
    // with its CString, must be constructed and destroyed by the derived class, or their strings
    // leak or start out invalid.
    BOOL AllocElements(int nElements, int cbElement);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpWndPos);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMsg);
    // lParam is an AFX_SIZEPARENTPARAMS*. The bar works out its size, cuts that strip off rect and
    // goes through AfxRepositionWindow, so a measuring pass and a moving pass share the same
    // arithmetic.
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    friend class CFrameWnd;
    friend class CDockBar;
    DECLARE_MESSAGE_MAP()
};

// ---- CToolBar ---------------------------------------------------------------------------------------------------
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                        UINT nID = AFX_IDW_TOOLBAR);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                          UINT nID = AFX_IDW_TOOLBAR);

    // The button has to be larger than the image to leave room for its frame; a 16 x 15 image
    // conventionally goes in a 23 x 22 button.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void SetHeight(int cyHeight);
    // The tool bar resource (cell size and button ids) and its bitmap (same id).
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    // MAKEINTRESOURCE hides the number in the pointer itself, so the string overload may receive
    // something that is not text; test it before reading characters through it.
    BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
    BOOL SetBitmap(HBITMAP hbmImageWell);
    // An id of 0 makes a separator and uses up no image: { 101, 0, 102 } gives three items, where
    // 101 shows image 0 and 102 shows image 1. The order of the array must therefore match the
    // order of images in the bitmap.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    // Takes the combined TBBS_* value, style and state together. To change one bit, start from
    // GetButtonStyle, or the others are lost.
    void SetButtonStyle(int nIndex, UINT nStyle);
    // For a separator iImage is its width in pixels, here and in SetButtonInfo.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    void GetButtonText(int nIndex, CString& rString) const;
    // The bar's window seen through the control's wrapper (a view of the same handle,
    // never attached, so it neither owns nor routes the window).
    CToolBarCtrl& GetToolBarCtrl() const
    {
        // Copied afresh on each call, so the wrapper follows the bar if its window is destroyed or
        // created again; before Create it is null. The method is const, which is why m_ctrlView is
        // mutable.
        m_ctrlView.m_hWnd = m_hWnd;
        return m_ctrlView;
    }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void SetOwner(CWnd* pOwnerWnd);

    HBITMAP m_hbmImageWell;
    // A locator for a resource in the module, not an object, so it needs no release, unlike the
    // bitmap handle above.
    HRSRC m_hRsrcImageWell;
    CSize m_sizeButton;
    CSize m_sizeImage;

protected:
    // dwMode is made of LM_* bits; the default nLength of -1 means no particular length is asked
    // for.
    CSize CalcLayout(DWORD dwMode, int nLength = -1);
    DECLARE_MESSAGE_MAP()

private:
    mutable CToolBarCtrl m_ctrlView;
};

// ---- CStatusBar --------------------------------------------------------------------------------------------------
struct AFX_STATUSPANE {
    UINT nID;
    int cxText;    // width of the text area (SBPS_STRETCH panes grow)
    UINT nStyle;   // SBPS_*
    // Internal bookkeeping kept apart from nStyle; GetPaneInfo does not report it.
    UINT nFlags;
    CString strText;
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                          UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; a pane's text starts as the string resource of its id.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    // With bUpdate FALSE the text is stored but not sent to the control at once, which saves
    // redrawing when several panes change; UpdateAllPanes sends it later.
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    CStatusBarCtrl& GetStatusBarCtrl() const
    {
        m_ctrlView.m_hWnd = m_hWnd;
        return m_ctrlView;
    }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Reached for panes with SBPS_OWNERDRAW, through OnChildNotify; a derived bar overrides it to
    // paint them.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    // Kept here because the control has a message to set the minimum height but none among those
    // above to read it back, and CalcFixedLayout needs the value.
    int m_nMinHeight;

protected:
    // Points into m_pData, so the result must not be kept across SetIndicators, which may replace
    // the array. nIndex has to be from 0 to m_nCount - 1.
    AFX_STATUSPANE* _GetPanePtr(int nIndex) const;
    // New rectangles are needed whenever the bar's width or a pane changes, since a stretch pane
    // depends on both. Ignoring borders, a bar 600 wide with a stretch pane and panes of 80 and 60
    // gives the stretch pane 460, hence the right edges 460, 540 and 600.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    // This and the two handlers after it make ordinary window-text calls on the bar work on its
    // message pane, so a frame can set the text without knowing the pane layout.
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    mutable CStatusBarCtrl m_ctrlView;
};

// ---- CReBar -------------------------------------------------------------------------------------------------------
class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar();
    ~CReBar() override;

    // The control style comes before the window style here, whereas the second argument of
    // CToolBar::Create is the window style. Both are DWORDs, so swapped arguments compile.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                        UINT nID = AFX_IDW_REBAR);
    CReBarCtrl& GetReBarCtrl() const
    {
        m_ctrlView.m_hWnd = m_hWnd;
        return m_ctrlView;
    }
    BOOL AddBar(CWnd* pBar, LPCTSTR pszText = NULL, CBitmap* pbmp = NULL,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    // Calling AddBar(&bar, 0, 0) is ambiguous, since 0 converts equally well to a pointer and to a
    // COLORREF; RGB(0, 0, 0) selects this overload.
    BOOL AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText = NULL,
                DWORD dwStyle = RBBS_GRIPPERALWAYS);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // Both AddBar overloads fill in the fields they differ in and leave the common part, the child
    // window and its sizes, to this function.
    BOOL _AddBar(CWnd* pBar, REBARBANDINFO* pRBBI);
    // Answers RBN_HEIGHTCHANGE: when bands wrap to another row the frame must lay out again, or
    // the bar and the view would overlap.
    afx_msg void OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnShowBand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    mutable CReBarCtrl m_ctrlView;
};

// ---- docking -------------------------------------------------------------------------------------------------------
// Created by CFrameWnd::EnableDocking at the sides asked for (ids AFX_IDW_DOCKBAR_TOP...);
// docked bars become its children, stacked along its side.
class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = NULL);
    // nPosExclude is an index to skip, and -1 skips none. It matters while a bar is moved within
    // one dock bar: the bar is then listed twice, and the old entry has to be found without
    // hitting the new one.
    BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0);
    // Differs from the array's size because the null row separators are not bars: { A, null, B }
    // has size 3 but two docked bars.
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    int FindBar(CControlBar* pBar, int nPosExclude = -1);

    BOOL IsDockBar() const override { return TRUE; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    BOOL m_bFloating;
    // Holds untyped pointers that it does not own, so check an entry for null before casting it to
    // CControlBar*.
    CPtrArray m_arrBars;  // docked bars (null entries separate rows)

    void LayoutBars();  // places the docked bars in the dock bar

protected:
    CSize BarSize(CControlBar* pBar, BOOL bHorz);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSizeParentDock(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Floating frames exist as names only: bars never float here.
class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd();
    ~CMiniFrameWnd() override;
};

class CMiniDockFrameWnd : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;
    // Embedded, so it is destroyed together with the frame object and must never delete itself;
    // m_bAutoDelete has to stay FALSE for it.
    CDockBar m_wndDockBar;
};

// ---- CSplitterWnd ----------------------------------------------------------------------------------------------------
#define SPLS_DYNAMIC_SPLIT 0x0001
#define SPLS_INVERT_TRACKER 0x0002

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // Dynamic splitters are created with one pane (the context's view) and do not split.
    BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | SPLS_DYNAMIC_SPLIT, UINT nID = AFX_IDW_PANE_FIRST);
    // The grid is limited to 16 rows and 16 columns by the pane ids and hit codes below. It
    // creates no panes: call CreateView, or create a child with the matching id, for each cell
    // before the layout needs it.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // pViewClass must support dynamic creation, since the pane object is made from its runtime
    // class. sizeInit supplies the starting size of the pane's row and column.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    // Stores the wish only; the panes move at the next RecalcLayout. The same goes for
    // SetColumnInfo.
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    DWORD GetScrollStyle() const;
    void SetScrollStyle(DWORD dwStyle);
    CWnd* GetPane(int row, int col) const;
    // The reverse of IdFromRowCol: the window's id less AFX_IDW_PANE_FIRST, divided by 16, gives
    // the row, and the remainder the column.
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    BOOL IsChildPane(CWnd* pWnd, int& nRow, int& nCol) { return IsChildPane(pWnd, &nRow, &nCol); }
    // Row 1, column 2 is AFX_IDW_PANE_FIRST + 18. The column must stay below 16: column 16 of row
    // 0 would get the same id as column 0 of row 1.
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    BOOL IsTracking() const { return m_bTracking; }

    virtual void RecalcLayout();
    // Can return NULL when the active window is not one of the panes; row and column are then not
    // meaningful.
    virtual CWnd* GetActivePane(int* pRow = NULL, int* pCol = NULL);
    // When pWnd is given it is the window activated, and row and col are not used to find one.
    virtual void SetActivePane(int row, int col, CWnd* pWnd = NULL);
    virtual void ActivateNext(BOOL bPrev = FALSE);
    virtual BOOL CanActivateNext(BOOL bPrev = FALSE);
    // Leaves the cell empty, so a static splitter needs another CreateView there before it is laid
    // out again.
    virtual void DeleteView(int row, int col);

    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    // MFC also calls this with a null pDC to have rect invalidated instead of drawn, so an
    // override has to allow for that.
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
    // Inverts the pixels, so a second call with the same rectangle erases the first. Calls must
    // come in pairs, or a trace of the tracker stays on the screen.
    virtual void OnInvertTracker(const CRect& rect);

    struct CRowColInfo {
        // nIdealSize is what was asked for or dragged to, and nCurSize what the last layout gave.
        // They differ when space runs short: a pane that would fall below nMinSize is collapsed,
        // and the last row or column takes what remains.
        int nMinSize;
        int nIdealSize;
        int nCurSize;
    };

protected:
    // Hit codes: none 0, column bar 201.., row bar 101.., intersection 301..
    enum HitTestValue {
        noHit = 0,
        vSplitterBox = 1,
        hSplitterBox = 2,
        bothSplitterBox = 3,
        // Sixteen rows have at most 15 bars between them, hence 101 to 115, and code 103 is the
        // bar below row 2. Here v stands for vertical movement, so these bars lie between rows and
        // the h codes between columns.
        vSplitterBar1 = 101,
        vSplitterBar15 = 115,
        hSplitterBar1 = 201,
        hSplitterBar15 = 215,
        // Intersections are numbered row by row in steps of 15: row 1, column 2 is 301 + 15 + 2 =
        // 318. The 15 x 15 combinations end at 525.
        splitterIntersection1 = 301,
        splitterIntersection225 = 525
    };
    virtual int HitTest(CPoint pt) const;
    virtual void GetInsideRect(CRect& rect) const;
    virtual void GetHitRect(int ht, CRect& rect);
    // Turns the tracker's position into an ideal size for the row; the panes themselves move when
    // the layout is recalculated afterwards.
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    virtual void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside);
    virtual void SetSplitCursor(int ht);
    // Begins a drag: captures the mouse, sets m_bTracking and remembers ht in m_htTrack. It must
    // be matched by StopTracking, which releases the capture.
    virtual void StartTracking(int ht);
    // With bAccept FALSE the tracker is erased and the sizes stay as they were; with TRUE the code
    // in m_htTrack decides whether a row, a column or both are resized.
    virtual void StopTracking(BOOL bAccept);
    virtual BOOL CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID);

    // Passes commands from the panes on to the parent frame, since the splitter is a mere
    // container between the two.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    // The system can end the mouse capture in mid-drag, for instance when a dialog opens; the drag
    // is then dropped without accepting it.
    afx_msg void OnCancelMode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    CRuntimeClass* m_pDynamicViewClass;
    int m_nMaxRows, m_nMaxCols;
    int m_cxSplitter, m_cySplitter;          // bar size
    int m_cxBorderShare, m_cyBorderShare;
    // There is one gap fewer than there are panes: three columns in 300 pixels with a gap of 7
    // leave 300 - 2 * 7 = 286 for the panes.
    int m_cxSplitterGap, m_cySplitterGap;    // distance between panes
    int m_cxBorder, m_cyBorder;              // border drawn around each pane
    int m_nRows, m_nCols;
    BOOL m_bHasHScroll, m_bHasVScroll;
    // Arrays indexed by column and by row and owned by the splitter. They exist only once creation
    // has succeeded, so the size functions must not be used before that.
    CRowColInfo* m_pColInfo;
    CRowColInfo* m_pRowInfo;
    // m_bTracking2 is set as well while an intersection is dragged; m_rectTracker2 then holds the
    // second bar, and both trackers have to be drawn and erased.
    BOOL m_bTracking, m_bTracking2;
    // Applied to the mouse position so that the bar does not jump to the pointer when the drag
    // starts; m_rectLimit then keeps the result inside the splitter.
    CPoint m_ptTrackOffset;
    CRect m_rectLimit;
    CRect m_rectTracker, m_rectTracker2;
    int m_htTrack;

    DECLARE_MESSAGE_MAP()
};
