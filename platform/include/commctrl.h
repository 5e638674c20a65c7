// The common controls: list view, tree view, header, tab, up-down, progress,
// trackbar, date-time picker, month calendar, IP address, tooltips and image
// lists, with Windows' class names, messages, styles, notification codes and
// structures. The controls are window classes of the layer (platform/src/ui/cc);
// they notify their parent with WM_NOTIFY (NMHDR first) and WM_HSCROLL/WM_VSCROLL
// as on Windows. NM_*, NMHDR, NMCUSTOMDRAW and the CDDS_/CDRF_/CDIS_ values are in
// winconst.h.
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "winuser.h"

#include <cstddef>

// ---- common --------------------------------------------------------------------------------------
typedef struct tagINITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
// The OR of the eight bits above, 0x01 to 0x80. Date controls and the later groups have bits
// outside it.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400
#define ICC_INTERNET_CLASSES 0x00000800
#define ICC_PAGESCROLLER_CLASS 0x00001000
#define ICC_NATIVEFNTCTL_CLASS 0x00002000
#define ICC_STANDARD_CLASSES 0x00004000
#define ICC_LINK_CLASS 0x00008000

// The classes register themselves on first use; these only answer TRUE.
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

// These strings are the names that window creation looks up, so they must keep Windows' spelling
// for existing dialog templates and code to find the classes.
#define WC_LISTVIEWW L"SysListView32"
#define WC_TREEVIEWW L"SysTreeView32"
#define WC_HEADERW L"SysHeader32"
#define WC_TABCONTROLW L"SysTabControl32"
#define UPDOWN_CLASSW L"msctls_updown32"
#define PROGRESS_CLASSW L"msctls_progress32"
#define TRACKBAR_CLASSW L"msctls_trackbar32"
#define DATETIMEPICK_CLASSW L"SysDateTimePick32"
#define MONTHCAL_CLASSW L"SysMonthCal32"
#define WC_IPADDRESSW L"SysIPAddress32"
#define TOOLTIPS_CLASSW L"tooltips_class32"
// The plain names map to the W names without a UNICODE switch; text in this header is wide
// throughout.
#define WC_LISTVIEW WC_LISTVIEWW
#define WC_TREEVIEW WC_TREEVIEWW
#define WC_HEADER WC_HEADERW
#define WC_TABCONTROL WC_TABCONTROLW
#define UPDOWN_CLASS UPDOWN_CLASSW
#define PROGRESS_CLASS PROGRESS_CLASSW
#define TRACKBAR_CLASS TRACKBAR_CLASSW
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSW
#define MONTHCAL_CLASS MONTHCAL_CLASSW
#define WC_IPADDRESS WC_IPADDRESSW
#define TOOLTIPS_CLASS TOOLTIPS_CLASSW

// Notification code ranges (unsigned, counting down from 0).
#define LVN_FIRST (0U - 100U)
// Because of the unsigned wrap, FIRST is the larger number: LVN_FIRST is 4294967196 and LVN_LAST
// 4294967097. A range test must read code <= LVN_FIRST && code >= LVN_LAST. Seen as a signed int,
// LVN_FIRST is -100.
#define LVN_LAST (0U - 199U)
#define HDN_FIRST (0U - 300U)
#define HDN_LAST (0U - 399U)
#define TVN_FIRST (0U - 400U)
#define TVN_LAST (0U - 499U)
#define TTN_FIRST (0U - 520U)
#define TTN_LAST (0U - 549U)
#define TCN_FIRST (0U - 550U)
#define TCN_LAST (0U - 580U)
#define UDN_FIRST (0U - 721U)
#define UDN_LAST (0U - 729U)
#define DTN_FIRST (0U - 740U)
#define DTN_LAST (0U - 745U)
#define MCN_FIRST (0U - 746U)
#define MCN_LAST (0U - 752U)
// The date picker has two ranges with the month calendar's between them. Its change, drop-down and
// close-up codes are counted from here, so a test against DTN_FIRST and DTN_LAST alone misses
// them.
#define DTN_FIRST2 (0U - 753U)
#define DTN_LAST2 (0U - 799U)
#define IPN_FIRST (0U - 860U)
#define IPN_LAST (0U - 879U)

// Messages every common control answers.
#define CCM_FIRST 0x2000
// The shared numbers start at 0x2000, above the 0x1000 to 0x13xx bases of the individual controls,
// so they don't clash. Names such as PBM_SETBKCOLOR and LVM_SETUNICODEFORMAT below are aliases of
// these.
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
#define CCM_SETCOLORSCHEME (CCM_FIRST + 2)
#define CCM_GETCOLORSCHEME (CCM_FIRST + 3)
#define CCM_GETDROPTARGET (CCM_FIRST + 4)
#define CCM_SETUNICODEFORMAT (CCM_FIRST + 5)
#define CCM_GETUNICODEFORMAT (CCM_FIRST + 6)
#define CCM_SETVERSION (CCM_FIRST + 7)
#define CCM_GETVERSION (CCM_FIRST + 8)
#define CCM_SETNOTIFYWINDOW (CCM_FIRST + 9)
#define CCM_SETWINDOWTHEME (CCM_FIRST + 0xb)
#define CCM_DPISCALE (CCM_FIRST + 0xc)

// A marker, not an address: it tells a control to ask its parent for the text through a
// GETDISPINFO notification. Code that receives a pszText must compare with it before reading
// through the pointer.
#define LPSTR_TEXTCALLBACKW ((LPWSTR)-1L)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
// -1 means "ask the parent", not "no image"; that is -2. Code that uses -1 for a missing image
// causes a callback instead.
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
// For a tree item's cChildren: -1 asks the parent whether to show an expand button, -2 leaves the
// decision to the control. Ordinary values are 0 and 1.
#define I_CHILDRENCALLBACK (-1)
#define I_CHILDRENAUTO (-2)
#define I_INDENTCALLBACK (-1)

// Owner-draw type codes, by which a parent that draws for several controls can tell which kind
// sent WM_DRAWITEM.
#define ODT_HEADER 100
#define ODT_TAB 101
#define ODT_LISTVIEW 102

// Moves a one-based overlay index into bits 8-11, the field that the ILD_, LVIS_ and
// TVIS_OVERLAYMASK values select: 3 becomes 0x300. Nothing is masked, so an index above 15 would
// spill into the state image bits.
#define INDEXTOOVERLAYMASK(i) ((i) << 8)
// Moves a one-based state image index into bits 12-15: 2 becomes 0x2000. Zero means no state
// image, which leaves 1 to 15 as usable indexes.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)

// ---- image lists -----------------------------------------------------------------------------------
struct _IMAGELIST;
// A pointer to a struct that this header leaves incomplete. Callers can only pass it around, and
// the compiler rejects mixing it with another handle type such as HTREEITEM.
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
// The depth values are the bits per pixel: 0x18 is 24. They form one number and not separate
// flags, since ILC_COLOR24 contains the bits of both ILC_COLOR16 and ILC_COLOR8. Mask with 0xFE
// and compare the whole result.
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILC_PALETTE 0x00000800
#define ILC_MIRROR 0x00002000
#define ILC_PERITEMMIRROR 0x00008000
#define ILC_ORIGINALSIZE 0x00010000
#define ILC_HIGHQUALITYSCALE 0x00020000

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_ROP 0x00000040
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
// Not a flag but a four-bit field for an overlay index; fill it with INDEXTOOVERLAYMASK.
#define ILD_OVERLAYMASK 0x00000F00
#define ILD_PRESERVEALPHA 0x00001000
#define ILD_SCALE 0x00002000
#define ILD_DPISCALE 0x00004000
#define ILD_ASYNC 0x00008000
// Selected and focused are just names for the 50 and 25 percent blends, so a test for one also
// matches the other name.
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND ILD_BLEND50
// The same value as CLR_DEFAULT. When it is passed as the blend colour, the default is the system
// highlight colour.
#define CLR_HILIGHT CLR_DEFAULT

#define ILS_NORMAL 0x00000000
#define ILS_GLOW 0x00000001
#define ILS_SHADOW 0x00000002
#define ILS_SATURATE 0x00000004
#define ILS_ALPHA 0x00000008

#define ILCF_MOVE 0x00000000
#define ILCF_SWAP 0x00000001

typedef struct _IMAGEINFO {
    // As on Windows, these bitmaps belong to the image list and hold many images; rcImage gives
    // the place of the requested one. The caller must not delete them.
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
} IMAGEINFO, *LPIMAGEINFO;

typedef struct _IMAGELISTDRAWPARAMS {
    // Set to sizeof(IMAGELISTDRAWPARAMS) before the call; by Windows' convention this is how the
    // callee knows which fields exist.
    DWORD cbSize;
    HIMAGELIST himl;
    int i;
    HDC hdcDst;
    int x;
    int y;
    int cx;
    int cy;
    // Where drawing starts inside the source image, so part of an image can be drawn. Zero it
    // together with the fields that aren't used, since the call takes the struct as a whole.
    int xBitmap;
    int yBitmap;
    COLORREF rgbBk;
    COLORREF rgbFg;
    UINT fStyle;
    DWORD dwRop;
    DWORD fState;
    DWORD Frame;
    COLORREF crEffect;
} IMAGELISTDRAWPARAMS, *LPIMAGELISTDRAWPARAMS;

// On Windows the last two arguments are capacity: room for cInitial images, extended by cGrow at a
// time. The new list still holds no images, and its count is 0 until something is added.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
// Ends the life of the handle. A list still attached to a control must be detached first, unless
// the control is the one meant to destroy it; see LVS_SHAREIMAGELISTS.
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
// Adds the images of a bitmap as wide as n images; returns the index of the first.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// Builds the mask from one colour: pixels equal to crMask become transparent, so the caller needs
// no second bitmap as ImageList_Add does.
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// Index -1 appends instead of replacing; ImageList_AddIcon below relies on that. The return value
// is the index used, or -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
// i == -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST himl, int i);
// Returns the previous colour so that the caller can put it back. CLR_NONE stands for no
// background, which makes masked images draw transparently.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
// Ties an image of the list to a one-based overlay number. Drawing then refers to that number
// through INDEXTOOVERLAYMASK and not to iImage.
BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay);
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// Following Windows, a width and height of 0 both mean the full image size, so zeros don't
// suppress drawing.
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle);
BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp);
// Under Windows' rules the icon returned is a new one that the caller must free with DestroyIcon.
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
BOOL ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags);
// Gives a second list with a handle of its own, which needs its own ImageList_Destroy.
HIMAGELIST ImageList_Duplicate(HIMAGELIST himl);
HIMAGELIST ImageList_Merge(HIMAGELIST himl1, int i1, HIMAGELIST himl2, int i2, int dx, int dy);
// A bitmap (resource or LR_LOADFROMFILE path) cut into images `cx` wide.
HIMAGELIST ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                UINT uFlags);
#define ImageList_LoadImage ImageList_LoadImageW
// The -1 here means "append", while the -1 in the next macro means "remove every image". The same
// number passed to the wrong function wipes the list.
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
// The first argument is dropped by the expansion and not even evaluated; the flags are fixed at 0.
#define ImageList_ExtractIcon(hi, himl, i) ImageList_GetIcon(himl, i, 0)
// Fixes the type as IMAGE_BITMAP and the flags as 0, so lpbmp names a resource. To load from a
// file path, call ImageList_LoadImage with LR_LOADFROMFILE.
#define ImageList_LoadBitmap(hi, lpbmp, cx, cGrow, crMask) \
    ImageList_LoadImage(hi, lpbmp, cx, cGrow, crMask, IMAGE_BITMAP, 0)
// Drag images: kept for signatures; nothing is shown.
BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot);
void ImageList_EndDrag();
BOOL ImageList_DragEnter(HWND hwndLock, int x, int y);
BOOL ImageList_DragLeave(HWND hwndLock);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL fShow);
BOOL ImageList_SetDragCursorImage(HIMAGELIST himlDrag, int iDrag, int dxHotspot, int dyHotspot);

// ---- header control ----------------------------------------------------------------------------------
#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002
#define HDS_HOTTRACK 0x0004
#define HDS_HIDDEN 0x0008
#define HDS_DRAGDROP 0x0040
#define HDS_FULLDRAG 0x0080
#define HDS_FILTERBAR 0x0100
#define HDS_FLAT 0x0200
#define HDS_CHECKBOXES 0x0400
#define HDS_NOSIZING 0x0800
#define HDS_OVERFLOW 0x1000

#define HDI_WIDTH 0x0001
// The same bit as HDI_WIDTH, because the item has one size field, cxy: a width in a horizontal
// header, a height otherwise.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_DI_SETITEM 0x0040
#define HDI_ORDER 0x0080
#define HDI_FILTER 0x0100
#define HDI_STATE 0x0200

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
// Alignment is a two-bit number. Compare (fmt & HDF_JUSTIFYMASK) with a value; HDF_LEFT is 0 and
// can't be found with a bit test.
#define HDF_JUSTIFYMASK 0x0003
#define HDF_RTLREADING 0x0004
#define HDF_CHECKBOX 0x0040
#define HDF_CHECKED 0x0080
#define HDF_FIXEDWIDTH 0x0100
// These two only select the arrow drawn in the header. Sorting the rows remains the program's
// work, and the arrow on the previously sorted column must be cleared by hand.
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000
#define HDF_SPLITBUTTON 0x1000000

#define HDIS_FOCUSED 0x00000001

#define HDHT_NOWHERE 0x0001
#define HDHT_ONHEADER 0x0002
#define HDHT_ONDIVIDER 0x0004
#define HDHT_ONDIVOPEN 0x0008
#define HDHT_ONFILTER 0x0010
#define HDHT_ONFILTERBUTTON 0x0020
#define HDHT_ABOVE 0x0100
#define HDHT_BELOW 0x0200
#define HDHT_TORIGHT 0x0400
#define HDHT_TOLEFT 0x0800

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
// The W messages have numbers of their own, out of line with their neighbours; the plain names at
// the end of the block resolve to them.
#define HDM_INSERTITEMW (HDM_FIRST + 10)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMW (HDM_FIRST + 11)
#define HDM_SETITEMW (HDM_FIRST + 12)
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
#define HDM_ORDERTOINDEX (HDM_FIRST + 15)
#define HDM_CREATEDRAGIMAGE (HDM_FIRST + 16)
// An item's index stays the same when the user drags it; only its order changes. With the order
// array {2, 0, 1}, item 2 is leftmost, and HDM_ORDERTOINDEX for order 0 gives 2.
#define HDM_GETORDERARRAY (HDM_FIRST + 17)
#define HDM_SETORDERARRAY (HDM_FIRST + 18)
#define HDM_SETHOTDIVIDER (HDM_FIRST + 19)
#define HDM_SETBITMAPMARGIN (HDM_FIRST + 20)
#define HDM_GETBITMAPMARGIN (HDM_FIRST + 21)
#define HDM_INSERTITEM HDM_INSERTITEMW
#define HDM_GETITEM HDM_GETITEMW
#define HDM_SETITEM HDM_SETITEMW

// Sent before the change, when a handler can refuse it by returning TRUE; HDN_ITEMCHANGED comes
// after and is only information. The same pairing recurs in the list and tree codes below.
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21)
#define HDN_ITEMCLICKW (HDN_FIRST - 22)
#define HDN_ITEMDBLCLICKW (HDN_FIRST - 23)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25)
#define HDN_BEGINTRACKW (HDN_FIRST - 26)
#define HDN_ENDTRACKW (HDN_FIRST - 27)
#define HDN_TRACKW (HDN_FIRST - 28)
#define HDN_GETDISPINFOW (HDN_FIRST - 29)
#define HDN_BEGINDRAG (HDN_FIRST - 10)
#define HDN_ENDDRAG (HDN_FIRST - 11)
#define HDN_FILTERCHANGE (HDN_FIRST - 12)
#define HDN_FILTERBTNCLICK (HDN_FIRST - 13)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGW
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDW
#define HDN_ITEMCLICK HDN_ITEMCLICKW
#define HDN_ITEMDBLCLICK HDN_ITEMDBLCLICKW
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKW
#define HDN_BEGINTRACK HDN_BEGINTRACKW
#define HDN_ENDTRACK HDN_ENDTRACKW
#define HDN_TRACK HDN_TRACKW
#define HDN_GETDISPINFO HDN_GETDISPINFOW

typedef struct _HD_ITEMW {
    // HDI_ bits naming the fields in use. When setting, unnamed fields are ignored; when getting,
    // the bits are the request and the other fields aren't filled.
    UINT mask;
    int cxy;
    LPWSTR pszText;
    HBITMAP hbm;
    // Size of the pszText buffer in characters, not bytes. It matters when text is read; for
    // setting, the string ends at its null.
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    // Zero-based place from the left, as opposed to the index by which messages address the item.
    int iOrder;
    UINT type;
    void* pvFilter;
    UINT state;
} HDITEMW, *LPHDITEMW, HD_ITEMW;
typedef HDITEMW HDITEM;
typedef LPHDITEMW LPHDITEM;
typedef HDITEMW HD_ITEM;

typedef struct _HD_LAYOUT {
    // The parent's available area goes in here, and the header's proposed place comes back through
    // pwpos. The header window isn't moved by the message; the caller does that with the result.
    RECT* prc;
    WINDOWPOS* pwpos;
} HDLAYOUT, *LPHDLAYOUT, HD_LAYOUT;

typedef struct _HD_HITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
} HDHITTESTINFO, *LPHDHITTESTINFO, HD_HITTESTINFO;

typedef struct tagNMHEADERW {
    NMHDR hdr;
    int iItem;
    // 0 for the left mouse button, 1 for the right and 2 for the middle one.
    int iButton;
    // May be null for notifications that carry no item data, as on Windows, so test it first. When
    // present, its mask tells which fields count.
    HDITEMW* pitem;
} NMHEADERW, *LPNMHEADERW, HD_NOTIFYW;
typedef NMHEADERW NMHEADER;
typedef LPNMHEADERW LPNMHEADER;
typedef NMHEADERW HD_NOTIFY;

typedef struct tagNMHDDISPINFOW {
    NMHDR hdr;
    int iItem;
    // HDI_ bits for what the control asks of the parent. A handler fills just those fields of this
    // record before it returns.
    UINT mask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} NMHDDISPINFOW, *LPNMHDDISPINFOW;
typedef NMHDDISPINFOW NMHDDISPINFO;

#define Header_GetItemCount(hwndHD) (int)SendMessage((hwndHD), HDM_GETITEMCOUNT, 0, 0L)
#define Header_InsertItem(hwndHD, i, phdi) \
    (int)SendMessage((hwndHD), HDM_INSERTITEM, (WPARAM)(int)(i), (LPARAM)(const HD_ITEM*)(phdi))
#define Header_DeleteItem(hwndHD, i) (BOOL)SendMessage((hwndHD), HDM_DELETEITEM, (WPARAM)(int)(i), 0L)
#define Header_GetItem(hwndHD, i, phdi) \
    (BOOL)SendMessage((hwndHD), HDM_GETITEM, (WPARAM)(int)(i), (LPARAM)(HD_ITEM*)(phdi))
#define Header_SetItem(hwndHD, i, phdi) \
    (BOOL)SendMessage((hwndHD), HDM_SETITEM, (WPARAM)(int)(i), (LPARAM)(const HD_ITEM*)(phdi))
#define Header_Layout(hwndHD, playout) (BOOL)SendMessage((hwndHD), HDM_LAYOUT, 0, (LPARAM)(HD_LAYOUT*)(playout))
#define Header_GetItemRect(hwnd, iItem, lprc) \
    (BOOL)SendMessage((hwnd), HDM_GETITEMRECT, (WPARAM)(iItem), (LPARAM)(lprc))
#define Header_SetImageList(h, himl) (HIMAGELIST)SendMessage((h), HDM_SETIMAGELIST, 0, (LPARAM)(himl))
#define Header_GetImageList(h) (HIMAGELIST)SendMessage((h), HDM_GETIMAGELIST, 0, 0)
#define Header_OrderToIndex(hwnd, i) (int)SendMessage((hwnd), HDM_ORDERTOINDEX, (WPARAM)(i), 0)
// lpi must have room for iCount ints, and iCount should equal the number of items, as the whole
// order is transferred at once.
#define Header_GetOrderArray(hwnd, iCount, lpi) \
    (BOOL)SendMessage((hwnd), HDM_GETORDERARRAY, (WPARAM)(iCount), (LPARAM)(lpi))
#define Header_SetOrderArray(hwnd, iCount, lpi) \
    (BOOL)SendMessage((hwnd), HDM_SETORDERARRAY, (WPARAM)(iCount), (LPARAM)(lpi))

// ---- list view -------------------------------------------------------------------------------------
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The view is a two-bit number: LVS_LIST, 3, contains the bits of both LVS_REPORT and
// LVS_SMALLICON. Mask the style first, then compare; a plain & LVS_REPORT also matches a list view
// in LVS_LIST.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
// Without this style a list view destroys its image lists along with itself. Set it when lists are
// shared between controls or destroyed by the program, or they are freed twice.
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800
#define LVS_ALIGNMASK 0x0c00
// The list keeps a count and selection but no items. The program sets the count with
// LVM_SETITEMCOUNT and supplies contents in LVN_GETDISPINFO; LVN_ODCACHEHINT, LVN_ODFINDITEM and
// LVN_ODSTATECHANGED exist for this mode.
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
#define LVS_TYPESTYLEMASK 0xfc00

// These live in a word of their own, set with LVM_SETEXTENDEDLISTVIEWSTYLE. They aren't window
// extended styles: the same bits passed as dwExStyle at window creation mean something else.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
// The boxes are state images, 1 for clear and 2 for checked, so a check mark is read and written
// through the item's state bits; see ListView_SetCheckState.
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080
#define LVS_EX_FLATSB 0x00000100
#define LVS_EX_REGIONAL 0x00000200
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_UNDERLINEHOT 0x00000800
#define LVS_EX_UNDERLINECOLD 0x00001000
#define LVS_EX_MULTIWORKAREAS 0x00002000
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_BORDERSELECT 0x00008000
#define LVS_EX_DOUBLEBUFFER 0x00010000
#define LVS_EX_HIDELABELS 0x00020000
#define LVS_EX_SINGLEROW 0x00040000
#define LVS_EX_SNAPTOGRID 0x00080000
#define LVS_EX_SIMPLESELECT 0x00100000
#define LVS_EX_JUSTIFYCOLUMNS 0x00200000
#define LVS_EX_TRANSPARENTBKGND 0x00400000
#define LVS_EX_TRANSPARENTSHADOWTEXT 0x00800000
#define LVS_EX_AUTOAUTOARRANGE 0x01000000
#define LVS_EX_HEADERINALLVIEWS 0x02000000
#define LVS_EX_AUTOCHECKSELECT 0x08000000
#define LVS_EX_AUTOSIZECOLUMNS 0x10000000
#define LVS_EX_COLUMNSNAPPOINTS 0x40000000
#define LVS_EX_COLUMNOVERFLOW 0x80000000

#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// Names the state bits that the parent keeps instead of the control. For those the control asks
// through LVN_GETDISPINFO rather than using its stored state.
#define LVM_GETCALLBACKMASK (LVM_FIRST + 10)
#define LVM_SETCALLBACKMASK (LVM_FIRST + 11)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_SETITEMPOSITION (LVM_FIRST + 15)
#define LVM_GETITEMPOSITION (LVM_FIRST + 16)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_ARRANGE (LVM_FIRST + 22)
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_CREATEDRAGIMAGE (LVM_FIRST + 33)
#define LVM_GETVIEWRECT (LVM_FIRST + 34)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_GETORIGIN (LVM_FIRST + 41)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
// With this message the comparison function receives the lParam values of two items.
// LVM_SORTITEMSEX below passes item indexes instead, so a function written for one gives wrong
// results with the other.
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_SETITEMPOSITION32 (LVM_FIRST + 49)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_GETITEMSPACING (LVM_FIRST + 51)
#define LVM_SETICONSPACING (LVM_FIRST + 53)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_SETCOLUMNORDERARRAY (LVM_FIRST + 58)
#define LVM_GETCOLUMNORDERARRAY (LVM_FIRST + 59)
#define LVM_SETHOTITEM (LVM_FIRST + 60)
#define LVM_GETHOTITEM (LVM_FIRST + 61)
#define LVM_SETHOTCURSOR (LVM_FIRST + 62)
#define LVM_GETHOTCURSOR (LVM_FIRST + 63)
#define LVM_APPROXIMATEVIEWRECT (LVM_FIRST + 64)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_SETHOVERTIME (LVM_FIRST + 71)
#define LVM_GETHOVERTIME (LVM_FIRST + 72)
#define LVM_SETTOOLTIPS (LVM_FIRST + 74)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_GETTOOLTIPS (LVM_FIRST + 78)
#define LVM_SORTITEMSEX (LVM_FIRST + 81)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_GETSTRINGWIDTHW (LVM_FIRST + 87)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_GETISEARCHSTRINGW (LVM_FIRST + 117)
#define LVM_EDITLABELW (LVM_FIRST + 118)
#define LVM_SETSELECTEDCOLUMN (LVM_FIRST + 140)
#define LVM_SETVIEW (LVM_FIRST + 142)
#define LVM_GETVIEW (LVM_FIRST + 143)
#define LVM_GETSELECTEDCOLUMN (LVM_FIRST + 174)
#define LVM_ISITEMVISIBLE (LVM_FIRST + 182)
// Resolves to the shared CCM_ number, so it lies outside the LVM_ range; a switch over LVM_FIRST
// offsets won't meet it.
#define LVM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define LVM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_FINDITEM LVM_FINDITEMW
#define LVM_GETSTRINGWIDTH LVM_GETSTRINGWIDTHW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW
#define LVM_GETISEARCHSTRING LVM_GETISEARCHSTRINGW
#define LVM_EDITLABEL LVM_EDITLABELW

#define LV_VIEW_ICON 0x0000
#define LV_VIEW_DETAILS 0x0001
#define LV_VIEW_SMALLICON 0x0002
#define LV_VIEW_LIST 0x0003
// The first four values equal the LVS_ view styles, but 4 doesn't fit in LVS_TYPEMASK. The tile
// view can therefore be chosen only through LVM_SETVIEW.
#define LV_VIEW_TILE 0x0004

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#define LVSIL_GROUPHEADER 3

// As with HDI_, the bits name valid fields when setting and requested fields when getting. A field
// without its bit is ignored, so a forgotten LVIF_PARAM leaves lParam unset.
#define LVIF_TEXT 0x00000001
#define LVIF_IMAGE 0x00000002
#define LVIF_PARAM 0x00000004
#define LVIF_STATE 0x00000008
#define LVIF_INDENT 0x00000010
#define LVIF_NORECOMPUTE 0x00000800
#define LVIF_GROUPID 0x00000100
#define LVIF_COLUMNS 0x00000200
#define LVIF_COLFMT 0x00010000
// Added to the mask by an LVN_GETDISPINFO handler: the control then stores the answer and doesn't
// ask for that item again. Leave it out for values that change.
#define LVIF_DI_SETITEM 0x00001000

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_GLOW 0x0010
#define LVIS_ACTIVATING 0x0020
#define LVIS_OVERLAYMASK 0x0F00
// The four-bit state image index, also used for check boxes. Shift right by 12 to read it;
// INDEXTOSTATEIMAGEMASK is the reverse.
#define LVIS_STATEIMAGEMASK 0xF000

#define LVNI_ALL 0x0000
// The state bits match LVIS_FOCUSED to LVIS_DROPHILITED value for value. LVNI_ALL is 0, so a
// search with no state bit accepts any item.
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_STATEMASK (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED)
#define LVNI_VISIBLEORDER 0x0010
#define LVNI_PREVIOUS 0x0020
#define LVNI_VISIBLEONLY 0x0040
#define LVNI_SAMEGROUPONLY 0x0080
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800
#define LVNI_DIRECTIONMASK (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)

#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_SUBSTRING 0x0004
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040

// These codes travel in the left field of the RECT that is to be filled; ListView_GetItemRect puts
// them there.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVHT_NOWHERE 0x00000001
#define LVHT_ONITEMICON 0x00000002
#define LVHT_ONITEMLABEL 0x00000004
#define LVHT_ONITEMSTATEICON 0x00000008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Shares 0x08 with LVHT_ONITEMSTATEICON, so LVHT_ONITEM also matches a point above the list. Look
// at iItem as well, which is -1 when no item was hit.
#define LVHT_ABOVE 0x00000008
#define LVHT_BELOW 0x00000010
#define LVHT_TORIGHT 0x00000020
#define LVHT_TOLEFT 0x00000040

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCF_MINWIDTH 0x0040
#define LVCF_DEFAULTWIDTH 0x0080
#define LVCF_IDEALWIDTH 0x0100

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVCFMT_FIXED_WIDTH 0x00100
#define LVCFMT_IMAGE 0x0800
#define LVCFMT_BITMAP_ON_RIGHT 0x1000
#define LVCFMT_COL_HAS_IMAGES 0x8000
#define LVCFMT_NO_DPI_SCALE 0x40000
#define LVCFMT_FIXED_RATIO 0x80000
#define LVCFMT_SPLITBUTTON 0x1000000

// Special widths for LVM_SETCOLUMNWIDTH, fitted to the contents or, for -2, to the header text
// too. On Windows -2 on the last column makes it fill the remaining width.
#define LVSCW_AUTOSIZE -1
#define LVSCW_AUTOSIZE_USEHEADER -2

#define LVA_DEFAULT 0x0000
#define LVA_ALIGNLEFT 0x0001
#define LVA_ALIGNTOP 0x0002
#define LVA_SNAPTOGRID 0x0005

// Used when the count of an LVS_OWNERDATA list changes: they avoid repainting everything or
// jumping back to the focused item, which matters for a list that grows often.
#define LVSICF_NOINVALIDATEALL 0x00000001
#define LVSICF_NOSCROLL 0x00000002

#define LVKF_ALT 0x0001
#define LVKF_CONTROL 0x0002
#define LVKF_SHIFT 0x0004

typedef struct tagLVITEMW {
    UINT mask;
    int iItem;
    // 0 is the item itself, shown in the first column; 1 and up are the further columns. lParam
    // and most state belong to the item, so they are used with 0.
    int iSubItem;
    UINT state;
    // Selects the bits of state that count: new = (old & ~stateMask) | (state & stateMask). With
    // old 0x3, stateMask LVIS_SELECTED and state 0, the item is deselected and keeps the focus,
    // 0x1.
    UINT stateMask;
    LPWSTR pszText;
    // Buffer size in characters for reading text; ignored when text is set.
    int cchTextMax;
    int iImage;
    // The program's own value. It identifies the row after sorting has changed the indexes, and it
    // is what an LVM_SORTITEMS comparison receives.
    LPARAM lParam;
    // Counted in widths of the small image, not in pixels.
    int iIndent;
    int iGroupId;
    UINT cColumns;
    UINT* puColumns;
    int* piColFmt;
    int iGroup;
} LVITEMW, *LPLVITEMW;
typedef LVITEMW LVITEM;
typedef LPLVITEMW LPLVITEM;
typedef LVITEMW LV_ITEMW;
typedef LVITEMW LV_ITEM;

typedef struct tagLVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    // The item column shown here. It is stored data and need not equal the column's index, and
    // iOrder is a third number, the place on screen.
    int iSubItem;
    int iImage;
    int iOrder;
    int cxMin;
    int cxDefault;
    int cxIdeal;
} LVCOLUMNW, *LPLVCOLUMNW;
typedef LVCOLUMNW LVCOLUMN;
typedef LPLVCOLUMNW LPLVCOLUMN;
typedef LVCOLUMNW LV_COLUMNW;
typedef LVCOLUMNW LV_COLUMN;

typedef struct tagLVFINDINFOW {
    // LVFI_ bits choose which of the next fields take part. With LVFI_PARAM the search compares
    // lParam, and psz isn't used.
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    // A virtual key code such as VK_DOWN, used together with LVFI_NEARESTXY to give the direction
    // of the search.
    UINT vkDirection;
} LVFINDINFOW, *LPFINDINFOW;
typedef LVFINDINFOW LVFINDINFO;
typedef LVFINDINFOW LV_FINDINFO;

typedef struct tagLVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    // Filled by LVM_SUBITEMHITTEST; the plain LVM_HITTEST reports the item only.
    int iSubItem;
    int iGroup;
} LVHITTESTINFO, *LPLVHITTESTINFO;
typedef LVHITTESTINFO LV_HITTESTINFO;

typedef struct tagNMLISTVIEW {
    NMHDR hdr;
    // -1 means that the change applies to all items, so don't use it as an index without a test.
    int iItem;
    int iSubItem;
    // Compare with uOldState to find what changed. A newly selected item has LVIS_SELECTED here
    // and not there; without that check a handler also reacts to deselection and focus moves.
    UINT uNewState;
    UINT uOldState;
    // LVIF_ bits for the kind of change. The two state fields are meaningful when LVIF_STATE is
    // among them.
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;
typedef LPNMLISTVIEW LPNM_LISTVIEW;

// Repeats NMLISTVIEW field for field as far as lParam and then adds uKeyFlags. A handler may thus
// read this record through an NMLISTVIEW pointer; keep both in step.
typedef struct tagNMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    // LVKF_ bits for Alt, Control and Shift at the time of the click.
    UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

typedef struct tagLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN;
typedef NMLVKEYDOWN LV_KEYDOWN;

typedef struct tagLVDISPINFOW {
    NMHDR hdr;
    // In LVN_GETDISPINFO, item.mask tells what to supply. Text may be copied into pszText, at most
    // cchTextMax characters, or pszText may be pointed at a string that outlives the handler. In
    // LVN_ENDLABELEDIT a null pszText means that editing was cancelled.
    LVITEMW item;
} NMLVDISPINFOW, *LPNMLVDISPINFOW;
typedef NMLVDISPINFOW NMLVDISPINFO;
typedef NMLVDISPINFOW LV_DISPINFO;

typedef struct tagNMLVCUSTOMDRAW {
    // Must stay first, since the notification arrives as an NMCUSTOMDRAW pointer and is cast to
    // this type. Its dwDrawStage tells which of the fields below apply.
    NMCUSTOMDRAW nmcd;
    // In and out: a handler writes new colours here at the item or subitem pre-paint stage, and
    // the control draws with them after it returns.
    COLORREF clrText;
    COLORREF clrTextBk;
    // Valid at the subitem stage, which comes only if the handler answered the item stage with
    // CDRF_NOTIFYSUBITEMDRAW.
    int iSubItem;
    DWORD dwItemType;
    COLORREF clrFace;
    int iIconEffect;
    int iIconPhase;
    int iPartId;
    int iStateId;
    RECT rcText;
    UINT uAlign;
} NMLVCUSTOMDRAW, *LPNMLVCUSTOMDRAW;

typedef struct tagNMLVCACHEHINT {
    NMHDR hdr;
    // First and last index, both included, that are about to be needed. The hint lets an
    // LVS_OWNERDATA program load a block at once; requests outside it can still come.
    int iFrom;
    int iTo;
} NMLVCACHEHINT, *LPNMLVCACHEHINT;
typedef NMLVCACHEHINT NM_CACHEHINT;

typedef struct tagNMLVFINDITEMW {
    NMHDR hdr;
    int iStart;
    // What to look for; iStart says where to begin. The handler's return value is the index found,
    // or -1.
    LVFINDINFOW lvfi;
} NMLVFINDITEMW, *LPNMLVFINDITEMW;
typedef NMLVFINDITEMW NMLVFINDITEM;

typedef struct tagNMLVODSTATECHANGE {
    NMHDR hdr;
    // The change covers the inclusive range iFrom to iTo, sent as one notification instead of one
    // for each item.
    int iFrom;
    int iTo;
    UINT uNewState;
    UINT uOldState;
} NMLVODSTATECHANGE, *LPNMLVODSTATECHANGE;

typedef struct tagNMLVGETINFOTIPW {
    NMHDR hdr;
    DWORD dwFlags;
    // The buffer to fill, cchTextMax characters long including the null.
    LPWSTR pszText;
    int cchTextMax;
    int iItem;
    int iSubItem;
    LPARAM lParam;
} NMLVGETINFOTIPW, *LPNMLVGETINFOTIPW;
typedef NMLVGETINFOTIPW NMLVGETINFOTIP;

typedef struct tagNMLVSCROLL {
    NMHDR hdr;
    int dx;
    int dy;
} NMLVSCROLL, *LPNMLVSCROLL;

#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
// On Windows, returning TRUE here suppresses the LVN_DELETEITEM notifications for the single
// items. Return FALSE when that handler frees memory held in lParam.
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_BEGINLABELEDITA (LVN_FIRST - 5)
// The A and W codes differ, and the plain names below mean the W ones. A message map that names
// the A code doesn't match a W notification.
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#define LVN_ENDLABELEDITA (LVN_FIRST - 6)
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_BEGINRDRAG (LVN_FIRST - 11)
#define LVN_ODCACHEHINT (LVN_FIRST - 13)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_ODSTATECHANGED (LVN_FIRST - 15)
#define LVN_HOTTRACK (LVN_FIRST - 21)
#define LVN_GETDISPINFOA (LVN_FIRST - 50)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)
#define LVN_SETDISPINFOA (LVN_FIRST - 51)
#define LVN_SETDISPINFOW (LVN_FIRST - 78)
#define LVN_ODFINDITEMA (LVN_FIRST - 52)
#define LVN_ODFINDITEMW (LVN_FIRST - 79)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_MARQUEEBEGIN (LVN_FIRST - 56)
#define LVN_GETINFOTIPA (LVN_FIRST - 57)
#define LVN_GETINFOTIPW (LVN_FIRST - 58)
#define LVN_BEGINSCROLL (LVN_FIRST - 80)
#define LVN_ENDSCROLL (LVN_FIRST - 81)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITW
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITW
#define LVN_GETDISPINFO LVN_GETDISPINFOW
#define LVN_SETDISPINFO LVN_SETDISPINFOW
#define LVN_ODFINDITEM LVN_ODFINDITEMW
#define LVN_GETINFOTIP LVN_GETINFOTIPW

#define LVCDI_ITEM 0x00000000
#define LVCDI_GROUP 0x00000001
#define LVCDI_ITEMSLIST 0x00000002

// Returns negative, zero or positive for before, equal or after. The third argument is the value
// given with the sort message. The answers must be consistent, or the order is undefined.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

#define ListView_GetBkColor(hwnd) (COLORREF)SendMessage((hwnd), LVM_GETBKCOLOR, 0, 0L)
#define ListView_SetBkColor(hwnd, clrBk) (BOOL)SendMessage((hwnd), LVM_SETBKCOLOR, 0, (LPARAM)(COLORREF)(clrBk))
#define ListView_GetImageList(hwnd, iImageList) \
    (HIMAGELIST)SendMessage((hwnd), LVM_GETIMAGELIST, (WPARAM)(INT)(iImageList), 0L)
#define ListView_SetImageList(hwnd, himl, iImageList) \
    (HIMAGELIST)SendMessage((hwnd), LVM_SETIMAGELIST, (WPARAM)(iImageList), (LPARAM)(HIMAGELIST)(himl))
#define ListView_GetItemCount(hwnd) (int)SendMessage((hwnd), LVM_GETITEMCOUNT, 0, 0L)
#define ListView_GetItem(hwnd, pitem) (BOOL)SendMessage((hwnd), LVM_GETITEM, 0, (LPARAM)(LV_ITEM*)(pitem))
#define ListView_SetItem(hwnd, pitem) (BOOL)SendMessage((hwnd), LVM_SETITEM, 0, (LPARAM)(const LV_ITEM*)(pitem))
#define ListView_InsertItem(hwnd, pitem) (int)SendMessage((hwnd), LVM_INSERTITEM, 0, (LPARAM)(const LV_ITEM*)(pitem))
#define ListView_DeleteItem(hwnd, i) (BOOL)SendMessage((hwnd), LVM_DELETEITEM, (WPARAM)(int)(i), 0L)
#define ListView_DeleteAllItems(hwnd) (BOOL)SendMessage((hwnd), LVM_DELETEALLITEMS, 0, 0L)
#define ListView_GetCallbackMask(hwnd) (BOOL)SendMessage((hwnd), LVM_GETCALLBACKMASK, 0, 0)
#define ListView_SetCallbackMask(hwnd, mask) (BOOL)SendMessage((hwnd), LVM_SETCALLBACKMASK, (WPARAM)(UINT)(mask), 0)
// The search begins after the given index, so -1 starts at the top and the last result continues
// it; -1 also ends the loop. MAKELPARAM keeps 16 bits, enough for the LVNI_ flags.
#define ListView_GetNextItem(hwnd, i, flags) \
    (int)SendMessage((hwnd), LVM_GETNEXTITEM, (WPARAM)(int)(i), MAKELPARAM((flags), 0))
#define ListView_FindItem(hwnd, iStart, plvfi) \
    (int)SendMessage((hwnd), LVM_FINDITEM, (WPARAM)(int)(iStart), (LPARAM)(const LV_FINDINFO*)(plvfi))
// The RECT is input and output: the comma expression stores the LVIR_ code in left before the
// message overwrites the struct. The prc argument is expanded several times, so pass no expression
// with side effects.
#define ListView_GetItemRect(hwnd, i, prc, code) \
    (BOOL)SendMessage((hwnd), LVM_GETITEMRECT, (WPARAM)(int)(i), \
                      ((prc) ? (((RECT*)(prc))->left = (code), (LPARAM)(RECT*)(prc)) : (LPARAM)(RECT*)NULL))
// Both coordinates are packed into 16-bit halves: 70000 arrives as 4464. LVM_SETITEMPOSITION32
// takes a POINT for larger views.
#define ListView_SetItemPosition(hwndLV, i, x, y) \
    (BOOL)SendMessage((hwndLV), LVM_SETITEMPOSITION, (WPARAM)(int)(i), MAKELPARAM((x), (y)))
#define ListView_GetItemPosition(hwndLV, i, ppt) \
    (BOOL)SendMessage((hwndLV), LVM_GETITEMPOSITION, (WPARAM)(int)(i), (LPARAM)(POINT*)(ppt))
#define ListView_GetStringWidth(hwndLV, psz) (int)SendMessage((hwndLV), LVM_GETSTRINGWIDTH, 0, (LPARAM)(LPCTSTR)(psz))
#define ListView_HitTest(hwndLV, pinfo) (int)SendMessage((hwndLV), LVM_HITTEST, 0, (LPARAM)(LV_HITTESTINFO*)(pinfo))
#define ListView_EnsureVisible(hwndLV, i, fPartialOK) \
    (BOOL)SendMessage((hwndLV), LVM_ENSUREVISIBLE, (WPARAM)(int)(i), MAKELPARAM((fPartialOK), 0))
#define ListView_Scroll(hwndLV, dx, dy) (BOOL)SendMessage((hwndLV), LVM_SCROLL, (WPARAM)(int)(dx), (LPARAM)(int)(dy))
// Both ends are included. On Windows the items are only marked for repainting; call UpdateWindow
// to paint at once.
#define ListView_RedrawItems(hwndLV, iFirst, iLast) \
    (BOOL)SendMessage((hwndLV), LVM_REDRAWITEMS, (WPARAM)(int)(iFirst), (LPARAM)(int)(iLast))
#define ListView_Arrange(hwndLV, code) (BOOL)SendMessage((hwndLV), LVM_ARRANGE, (WPARAM)(UINT)(code), 0L)
#define ListView_GetEditControl(hwndLV) (HWND)SendMessage((hwndLV), LVM_GETEDITCONTROL, 0, 0L)
#define ListView_GetColumn(hwnd, iCol, pcol) \
    (BOOL)SendMessage((hwnd), LVM_GETCOLUMN, (WPARAM)(int)(iCol), (LPARAM)(LV_COLUMN*)(pcol))
#define ListView_SetColumn(hwnd, iCol, pcol) \
    (BOOL)SendMessage((hwnd), LVM_SETCOLUMN, (WPARAM)(int)(iCol), (LPARAM)(const LV_COLUMN*)(pcol))
#define ListView_InsertColumn(hwnd, iCol, pcol) \
    (int)SendMessage((hwnd), LVM_INSERTCOLUMN, (WPARAM)(int)(iCol), (LPARAM)(const LV_COLUMN*)(pcol))
#define ListView_DeleteColumn(hwnd, iCol) (BOOL)SendMessage((hwnd), LVM_DELETECOLUMN, (WPARAM)(int)(iCol), 0)
#define ListView_GetColumnWidth(hwnd, iCol) (int)SendMessage((hwnd), LVM_GETCOLUMNWIDTH, (WPARAM)(int)(iCol), 0)
// The width goes into the low 16 bits, so LVSCW_AUTOSIZE, -1, arrives as 0xFFFF and has to be read
// as a signed short.
#define ListView_SetColumnWidth(hwnd, iCol, cx) \
    (BOOL)SendMessage((hwnd), LVM_SETCOLUMNWIDTH, (WPARAM)(int)(iCol), MAKELPARAM((cx), 0))
#define ListView_GetHeader(hwnd) (HWND)SendMessage((hwnd), LVM_GETHEADER, 0, 0L)
#define ListView_GetViewRect(hwnd, prc) (BOOL)SendMessage((hwnd), LVM_GETVIEWRECT, 0, (LPARAM)(RECT*)(prc))
#define ListView_GetTextColor(hwnd) (COLORREF)SendMessage((hwnd), LVM_GETTEXTCOLOR, 0, 0L)
#define ListView_SetTextColor(hwnd, clrText) \
    (BOOL)SendMessage((hwnd), LVM_SETTEXTCOLOR, 0, (LPARAM)(COLORREF)(clrText))
#define ListView_GetTextBkColor(hwnd) (COLORREF)SendMessage((hwnd), LVM_GETTEXTBKCOLOR, 0, 0L)
#define ListView_SetTextBkColor(hwnd, clrTextBk) \
    (BOOL)SendMessage((hwnd), LVM_SETTEXTBKCOLOR, 0, (LPARAM)(COLORREF)(clrTextBk))
#define ListView_GetTopIndex(hwndLV) (int)SendMessage((hwndLV), LVM_GETTOPINDEX, 0, 0)
#define ListView_GetCountPerPage(hwndLV) (int)SendMessage((hwndLV), LVM_GETCOUNTPERPAGE, 0, 0)
#define ListView_GetOrigin(hwndLV, ppt) (BOOL)SendMessage((hwndLV), LVM_GETORIGIN, (WPARAM)0, (LPARAM)(POINT*)(ppt))
#define ListView_Update(hwndLV, i) (BOOL)SendMessage((hwndLV), LVM_UPDATE, (WPARAM)(i), 0L)
// Expands to a block, not an expression: it gives no result, and before an else it needs braces of
// its own. Only state and stateMask are set, the two fields that this message reads. Index -1
// addresses every item on Windows.
#define ListView_SetItemState(hwndLV, i, data, mask) \
    { \
        LV_ITEM _macro_lvi; \
        _macro_lvi.stateMask = (mask); \
        _macro_lvi.state = (data); \
        SendMessage((hwndLV), LVM_SETITEMSTATE, (WPARAM)(i), (LPARAM)(LV_ITEM*)&_macro_lvi); \
    }
// Checked is state image 2, 0x2000, and clear is 1, 0x1000. The mask limits the write to those
// four bits, so selection and focus stay.
#define ListView_SetCheckState(hwndLV, i, fCheck) \
    ListView_SetItemState(hwndLV, i, INDEXTOSTATEIMAGEMASK((fCheck) ? 2 : 1), LVIS_STATEIMAGEMASK)
#define ListView_GetItemState(hwndLV, i, mask) \
    (UINT)SendMessage((hwndLV), LVM_GETITEMSTATE, (WPARAM)(i), (LPARAM)(mask))
// Undoes the one-based index: 0x2000 >> 12 is 2, minus 1 gives 1 for checked, and 0x1000 gives 0.
// An item without a state image gives 0 - 1, the largest UINT, which also counts as true; compare
// with 1 where that can happen.
#define ListView_GetCheckState(hwndLV, i) \
    ((((UINT)(SendMessage((hwndLV), LVM_GETITEMSTATE, (WPARAM)(i), LVIS_STATEIMAGEMASK))) >> 12) - 1)
// The trailing underscores are needed: a parameter called iSubItem would also replace the member
// name after the dot. The text lands in the caller's buffer, and the length that the message
// returns is dropped; send LVM_GETITEMTEXT directly to get it.
#define ListView_GetItemText(hwndLV, i, iSubItem_, pszText_, cchTextMax_) \
    { \
        LV_ITEM _macro_lvi; \
        _macro_lvi.iSubItem = (iSubItem_); \
        _macro_lvi.cchTextMax = (cchTextMax_); \
        _macro_lvi.pszText = (pszText_); \
        SendMessage((hwndLV), LVM_GETITEMTEXT, (WPARAM)(i), (LPARAM)(LV_ITEM*)&_macro_lvi); \
    }
// Sets text alone and yields no result. LPSTR_TEXTCALLBACK is allowed as the text and turns the
// cell into one that asks the parent.
#define ListView_SetItemText(hwndLV, i, iSubItem_, pszText_) \
    { \
        LV_ITEM _macro_lvi; \
        _macro_lvi.iSubItem = (iSubItem_); \
        _macro_lvi.pszText = (pszText_); \
        SendMessage((hwndLV), LVM_SETITEMTEXT, (WPARAM)(i), (LPARAM)(LV_ITEM*)&_macro_lvi); \
    }
#define ListView_SetItemCount(hwndLV, cItems) SendMessage((hwndLV), LVM_SETITEMCOUNT, (WPARAM)(cItems), 0)
// The LVSICF_ flags travel in lParam; the plain form above sends 0, which repaints.
#define ListView_SetItemCountEx(hwndLV, cItems, dwFlags) \
    SendMessage((hwndLV), LVM_SETITEMCOUNT, (WPARAM)(cItems), (LPARAM)(dwFlags))
// The program's value goes in wParam and the function in lParam. Since the function sees only the
// items' lParam values, those must have been set and must lead to the data compared.
#define ListView_SortItems(hwndLV, _pfnCompare, _lPrm) \
    (BOOL)SendMessage((hwndLV), LVM_SORTITEMS, (WPARAM)(LPARAM)(_lPrm), (LPARAM)(PFNLVCOMPARE)(_pfnCompare))
// The function gets two indexes and has to fetch the data itself, so it works without lParam
// values. It should only read from the list while the sort runs.
#define ListView_SortItemsEx(hwndLV, _pfnCompare, _lPrm) \
    (BOOL)SendMessage((hwndLV), LVM_SORTITEMSEX, (WPARAM)(LPARAM)(_lPrm), (LPARAM)(PFNLVCOMPARE)(_pfnCompare))
#define ListView_GetSelectedCount(hwndLV) (UINT)SendMessage((hwndLV), LVM_GETSELECTEDCOUNT, 0, 0L)
// Mask 0 means that dw replaces the whole set: passing only LVS_EX_GRIDLINES turns
// LVS_EX_FULLROWSELECT off. Combine with the current value or use the Ex form to add a style.
#define ListView_SetExtendedListViewStyle(hwndLV, dw) \
    (DWORD)SendMessage((hwndLV), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(dw))
// Changes only the bits in dwMask. Mask and value both LVS_EX_GRIDLINES add it; the same mask with
// value 0 removes it.
#define ListView_SetExtendedListViewStyleEx(hwndLV, dwMask, dw) \
    (DWORD)SendMessage((hwndLV), LVM_SETEXTENDEDLISTVIEWSTYLE, (WPARAM)(dwMask), (LPARAM)(dw))
#define ListView_GetExtendedListViewStyle(hwndLV) (DWORD)SendMessage((hwndLV), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)
// Passes two inputs inside the output RECT: the column in top and the LVIR_ code in left, both
// stored before the message is sent. As prc is expanded repeatedly, give it a plain pointer.
#define ListView_GetSubItemRect(hwnd, iItem, iSubItem, code, prc) \
    (BOOL)SendMessage((hwnd), LVM_GETSUBITEMRECT, (WPARAM)(int)(iItem), \
                      ((prc) ? ((((LPRECT)(prc))->top = (iSubItem)), (((LPRECT)(prc))->left = (code)), (LPARAM)(prc)) \
                             : (LPARAM)(LPRECT)NULL))
#define ListView_SubItemHitTest(hwnd, plvhti) \
    (int)SendMessage((hwnd), LVM_SUBITEMHITTEST, 0, (LPARAM)(LPLVHITTESTINFO)(plvhti))
#define ListView_SetColumnOrderArray(hwnd, iCount, pi) \
    (BOOL)SendMessage((hwnd), LVM_SETCOLUMNORDERARRAY, (WPARAM)(iCount), (LPARAM)(LPINT)(pi))
#define ListView_GetColumnOrderArray(hwnd, iCount, pi) \
    (BOOL)SendMessage((hwnd), LVM_GETCOLUMNORDERARRAY, (WPARAM)(iCount), (LPARAM)(LPINT)(pi))
#define ListView_SetHotItem(hwnd, i) (int)SendMessage((hwnd), LVM_SETHOTITEM, (WPARAM)(i), 0)
#define ListView_GetHotItem(hwnd) (int)SendMessage((hwnd), LVM_GETHOTITEM, 0, 0)
#define ListView_GetSelectionMark(hwnd) (int)SendMessage((hwnd), LVM_GETSELECTIONMARK, 0, 0)
#define ListView_SetSelectionMark(hwnd, i) (int)SendMessage((hwnd), LVM_SETSELECTIONMARK, 0, (LPARAM)(i))
#define ListView_GetToolTips(hwndLV) (HWND)SendMessage((hwndLV), LVM_GETTOOLTIPS, 0, 0)
// The window handle is sent in wParam, not in lParam as with most setters here.
#define ListView_SetToolTips(hwndLV, hwndNewHwnd) \
    (HWND)SendMessage((hwndLV), LVM_SETTOOLTIPS, (WPARAM)(hwndNewHwnd), 0)
#define ListView_SetView(hwnd, iView) (DWORD)SendMessage((hwnd), LVM_SETVIEW, (WPARAM)(DWORD)(iView), 0)
#define ListView_GetView(hwnd) (DWORD)SendMessage((hwnd), LVM_GETVIEW, 0, 0)
#define ListView_IsItemVisible(hwnd, index) (UINT)SendMessage((hwnd), LVM_ISITEMVISIBLE, (WPARAM)(index), (LPARAM)0)

// ---- tree view -------------------------------------------------------------------------------------
struct _TREEITEM;
// Tree items are addressed by handle, not by index. A handle is dead once its item is deleted, so
// a stored one must be dropped at that point.
typedef struct _TREEITEM* HTREEITEM;

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_RTLREADING 0x0040
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_INFOTIP 0x0800
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000
#define TVS_NOHSCROLL 0x8000

#define TVS_EX_MULTISELECT 0x0002
#define TVS_EX_DOUBLEBUFFER 0x0004
#define TVS_EX_NOINDENTSTATE 0x0008
#define TVS_EX_RICHTOOLTIP 0x0010
#define TVS_EX_AUTOHSCROLL 0x0020
#define TVS_EX_FADEINOUTEXPANDOS 0x0040
#define TVS_EX_PARTIALCHECKBOXES 0x0080
#define TVS_EX_EXCLUSIONCHECKBOXES 0x0100
#define TVS_EX_DIMMEDCHECKBOXES 0x0200
#define TVS_EX_DRAWIMAGEASYNC 0x0400

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIF_INTEGRAL 0x0080
#define TVIF_STATEEX 0x0100
#define TVIF_EXPANDEDIMAGE 0x0200
#define TVIF_DI_SETITEM 0x1000

#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
// The same four bits as TVIS_STATEIMAGEMASK. A program that keeps bits of its own here can't use
// state images or check boxes as well.
#define TVIS_USERMASK 0xF000

// Four markers just below the top of the address range, ending in 0000 to 0003; they must be
// compared and not followed. TVI_ROOT serves as a parent, while the other three are values for
// hInsertAfter.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
// The code for the selected item. TVGN_CARET, TVGN_DROPHILITE and TVGN_FIRSTVISIBLE work both for
// asking with TVM_GETNEXTITEM and for setting with TVM_SELECTITEM.
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A
#define TVGN_NEXTSELECTED 0x000B
#define TVSI_NOSINGLEEXPAND 0x8000

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Equals TVE_COLLAPSE | TVE_EXPAND, so these are numbers to compare and not bits to test. The two
// larger values below are modifiers to be ORed on.
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
// Combined with TVE_COLLAPSE it also deletes the child items and clears TVIS_EXPANDEDONCE, so the
// next expansion notifies the parent again. That suits trees that load children on demand.
#define TVE_COLLAPSERESET 0x8000

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// 0x46: icon, label and state icon. Clicks on the button, on the indent or to the right of the
// text aren't included, though the hit test may still report their item.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

#define TVSIL_NORMAL 0
// 2, the same number as LVSIL_STATE; 1 has no meaning for a tree.
#define TVSIL_STATE 2

#define TV_FIRST 0x1100
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22)
#define TVM_SETTOOLTIPS (TV_FIRST + 24)
#define TVM_GETTOOLTIPS (TV_FIRST + 25)
#define TVM_SETINSERTMARK (TV_FIRST + 26)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_SETSCROLLTIME (TV_FIRST + 33)
#define TVM_GETSCROLLTIME (TV_FIRST + 34)
#define TVM_SETINSERTMARKCOLOR (TV_FIRST + 37)
#define TVM_GETINSERTMARKCOLOR (TV_FIRST + 38)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_SETLINECOLOR (TV_FIRST + 40)
#define TVM_GETLINECOLOR (TV_FIRST + 41)
#define TVM_SETEXTENDEDSTYLE (TV_FIRST + 44)
#define TVM_GETEXTENDEDSTYLE (TV_FIRST + 45)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_SETHOT (TV_FIRST + 58)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_GETISEARCHSTRINGW (TV_FIRST + 64)
#define TVM_EDITLABELW (TV_FIRST + 65)
#define TVM_GETSELECTEDCOUNT (TV_FIRST + 70)
#define TVM_SHOWINFOTIP (TV_FIRST + 71)
#define TVM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define TVM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT
#define TVM_INSERTITEM TVM_INSERTITEMW
#define TVM_GETITEM TVM_GETITEMW
#define TVM_SETITEM TVM_SETITEMW
#define TVM_GETISEARCHSTRING TVM_GETISEARCHSTRINGW
#define TVM_EDITLABEL TVM_EDITLABELW

typedef struct tagTVITEMW {
    UINT mask;
    HTREEITEM hItem;
    // Counts only under stateMask, and TVIF_STATE must be in mask too, as for list items.
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    // Separate from iImage, with a mask bit of its own. Set both, or the icon changes when the
    // item is selected.
    int iSelectedImage;
    // Decides whether an expand button is shown, independently of real children: 1 on an empty
    // item lets the program fill it when TVN_ITEMEXPANDING arrives.
    int cChildren;
    LPARAM lParam;
} TVITEMW, *LPTVITEMW;
typedef TVITEMW TVITEM;
typedef LPTVITEMW LPTVITEM;
typedef TVITEMW TV_ITEMW;
typedef TVITEMW TV_ITEM;

// Starts with the fields of TVITEMW in the same order, which lets the union in TVINSERTSTRUCTW
// serve both types. New fields belong at the end.
typedef struct tagTVITEMEXW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
    // Item height as a multiple of the standard height, read when TVIF_INTEGRAL is set.
    int iIntegral;
    UINT uStateEx;
    HWND hwnd;
    int iExpandedImage;
    int iReserved;
} TVITEMEXW, *LPTVITEMEXW;
typedef TVITEMEXW TVITEMEX;
typedef LPTVITEMEXW LPTVITEMEX;

typedef struct tagTVINSERTSTRUCTW {
    HTREEITEM hParent;
    // TVI_FIRST, TVI_LAST, TVI_SORT or an existing child of hParent. TVI_SORT compares at each
    // insertion, so a long list is cheaper to add with TVI_LAST and sort once.
    HTREEITEM hInsertAfter;
    // One item under two views. Code that fills item must not set the mask bits of the extended
    // fields, since those lie beyond it and would be uninitialised.
    union {
        TVITEMEXW itemex;
        TV_ITEMW item;
    };
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW;
typedef TVINSERTSTRUCTW TVINSERTSTRUCT;
typedef LPTVINSERTSTRUCTW LPTVINSERTSTRUCT;
typedef TVINSERTSTRUCTW TV_INSERTSTRUCT;

typedef struct tagTVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;
typedef TVHITTESTINFO TV_HITTESTINFO;

typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

typedef struct tagTVSORTCB {
    // The item whose direct children are sorted. The function in lpfnCompare receives the
    // children's lParam values, followed by the lParam of this struct.
    HTREEITEM hParent;
    PFNTVCOMPARE lpfnCompare;
    LPARAM lParam;
} TVSORTCB, *LPTVSORTCB;
typedef TVSORTCB TV_SORTCB;

typedef struct tagNMTREEVIEWW {
    NMHDR hdr;
    // Its meaning depends on the notification: a TVC_ cause for selection changes, a TVE_ code for
    // expanding.
    UINT action;
    // For a selection change, the item losing the selection; hItem is null when there was none.
    // Expand and drag notifications fill itemNew.
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
} NMTREEVIEWW, *LPNMTREEVIEWW;
typedef NMTREEVIEWW NMTREEVIEW;
typedef LPNMTREEVIEWW LPNMTREEVIEW;
typedef NMTREEVIEWW NM_TREEVIEW;
typedef LPNMTREEVIEWW LPNM_TREEVIEW;

typedef struct tagTVDISPINFOW {
    NMHDR hdr;
    TVITEMW item;
} NMTVDISPINFOW, *LPNMTVDISPINFOW;
typedef NMTVDISPINFOW NMTVDISPINFO;
typedef LPNMTVDISPINFOW LPNMTVDISPINFO;
typedef NMTVDISPINFOW TV_DISPINFO;

typedef struct tagTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
typedef NMTVKEYDOWN TV_KEYDOWN;

typedef struct tagNMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    // Depth of the item being drawn, zero for the root level.
    int iLevel;
} NMTVCUSTOMDRAW, *LPNMTVCUSTOMDRAW;

typedef struct tagNMTVGETINFOTIPW {
    NMHDR hdr;
    LPWSTR pszText;
    int cchTextMax;
    HTREEITEM hItem;
    LPARAM lParam;
} NMTVGETINFOTIPW, *LPNMTVGETINFOTIPW;
typedef NMTVGETINFOTIPW NMTVGETINFOTIP;

typedef struct tagTVITEMCHANGE {
    NMHDR hdr;
    UINT uChanged;
    HTREEITEM hItem;
    UINT uStateNew;
    UINT uStateOld;
    LPARAM lParam;
} NMTVITEMCHANGE;

#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_SETDISPINFOW (TVN_FIRST - 53)
// Sent before a branch opens or closes; this is the time to add children, and TRUE refuses the
// change. TVN_ITEMEXPANDED follows when it is done.
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_BEGINDRAGW (TVN_FIRST - 56)
#define TVN_BEGINRDRAGW (TVN_FIRST - 57)
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_BEGINLABELEDITW (TVN_FIRST - 59)
#define TVN_ENDLABELEDITW (TVN_FIRST - 60)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_GETINFOTIPW (TVN_FIRST - 14)
#define TVN_SINGLEEXPAND (TVN_FIRST - 15)
#define TVN_ITEMCHANGINGW (TVN_FIRST - 17)
#define TVN_ITEMCHANGEDW (TVN_FIRST - 19)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_GETDISPINFO TVN_GETDISPINFOW
#define TVN_SETDISPINFO TVN_SETDISPINFOW
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGW
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDW
#define TVN_BEGINDRAG TVN_BEGINDRAGW
#define TVN_BEGINRDRAG TVN_BEGINRDRAGW
#define TVN_DELETEITEM TVN_DELETEITEMW
#define TVN_BEGINLABELEDIT TVN_BEGINLABELEDITW
#define TVN_ENDLABELEDIT TVN_ENDLABELEDITW
#define TVN_GETINFOTIP TVN_GETINFOTIPW
#define TVN_ITEMCHANGING TVN_ITEMCHANGINGW
#define TVN_ITEMCHANGED TVN_ITEMCHANGEDW

// Answers to TVN_SINGLEEXPAND. The other two are bits and can be combined, to leave the old item
// open and the new one closed.
#define TVNRET_DEFAULT 0
#define TVNRET_SKIPOLD 1
#define TVNRET_SKIPNEW 2

// LPTV_INSERTSTRUCT is declared further down. That works because a macro is resolved where it is
// used, not where it is defined.
#define TreeView_InsertItem(hwnd, lpis) \
    (HTREEITEM)SendMessage((hwnd), TVM_INSERTITEM, 0, (LPARAM)(LPTV_INSERTSTRUCT)(lpis))
#define TreeView_DeleteItem(hwnd, hitem) (BOOL)SendMessage((hwnd), TVM_DELETEITEM, 0, (LPARAM)(HTREEITEM)(hitem))
// TVI_ROOT in the item's place means the whole tree, so passing it to TreeView_DeleteItem by
// mistake empties the control.
#define TreeView_DeleteAllItems(hwnd) (BOOL)SendMessage((hwnd), TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT)
#define TreeView_Expand(hwnd, hitem, code) \
    (BOOL)SendMessage((hwnd), TVM_EXPAND, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem))
// The item handle is written over the start of the RECT before the message is sent, because wParam
// is taken by the code: TRUE for the text only, FALSE for the full line. prc is expanded twice,
// and the rectangle is valid only if the result is TRUE.
#define TreeView_GetItemRect(hwnd, hitem, prc, code) \
    (*(HTREEITEM*)(prc) = (hitem), (BOOL)SendMessage((hwnd), TVM_GETITEMRECT, (WPARAM)(code), (LPARAM)(RECT*)(prc)))
#define TreeView_GetCount(hwnd) (UINT)SendMessage((hwnd), TVM_GETCOUNT, 0, 0)
#define TreeView_GetIndent(hwnd) (UINT)SendMessage((hwnd), TVM_GETINDENT, 0, 0)
#define TreeView_SetIndent(hwnd, indent) (BOOL)SendMessage((hwnd), TVM_SETINDENT, (WPARAM)(indent), 0)
#define TreeView_GetImageList(hwnd, iImage) (HIMAGELIST)SendMessage((hwnd), TVM_GETIMAGELIST, (WPARAM)(iImage), 0)
#define TreeView_SetImageList(hwnd, himl, iImage) \
    (HIMAGELIST)SendMessage((hwnd), TVM_SETIMAGELIST, (WPARAM)(iImage), (LPARAM)(HIMAGELIST)(himl))
// The relation goes in wParam and the item in lParam. The named macros below fix the code; those
// that need no starting item pass NULL.
#define TreeView_GetNextItem(hwnd, hitem, code) \
    (HTREEITEM)SendMessage((hwnd), TVM_GETNEXTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem))
#define TreeView_GetChild(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_CHILD)
#define TreeView_GetNextSibling(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_NEXT)
#define TreeView_GetPrevSibling(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PREVIOUS)
#define TreeView_GetParent(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PARENT)
#define TreeView_GetFirstVisible(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_FIRSTVISIBLE)
#define TreeView_GetNextVisible(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_NEXTVISIBLE)
#define TreeView_GetPrevVisible(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PREVIOUSVISIBLE)
#define TreeView_GetSelection(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_CARET)
#define TreeView_GetDropHilight(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_DROPHILITE)
#define TreeView_GetRoot(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_ROOT)
#define TreeView_GetLastVisible(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_LASTVISIBLE)
#define TreeView_Select(hwnd, hitem, code) \
    (BOOL)SendMessage((hwnd), TVM_SELECTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem))
// Selects through the caret code, so the parent gets the same TVN_SELCHANGING and TVN_SELCHANGED
// as for a click. A null item clears the selection.
#define TreeView_SelectItem(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_CARET)
#define TreeView_SelectDropTarget(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_DROPHILITE)
#define TreeView_SelectSetFirstVisible(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_FIRSTVISIBLE)
#define TreeView_GetItem(hwnd, pitem) (BOOL)SendMessage((hwnd), TVM_GETITEM, 0, (LPARAM)(TV_ITEM*)(pitem))
#define TreeView_SetItem(hwnd, pitem) (BOOL)SendMessage((hwnd), TVM_SETITEM, 0, (LPARAM)(const TV_ITEM*)(pitem))
#define TreeView_GetVisibleCount(hwnd) (UINT)SendMessage((hwnd), TVM_GETVISIBLECOUNT, 0, 0)
#define TreeView_HitTest(hwnd, lpht) (HTREEITEM)SendMessage((hwnd), TVM_HITTEST, 0, (LPARAM)(LPTV_HITTESTINFO)(lpht))
#define TreeView_SortChildren(hwnd, hitem, recurse) \
    (BOOL)SendMessage((hwnd), TVM_SORTCHILDREN, (WPARAM)(recurse), (LPARAM)(HTREEITEM)(hitem))
#define TreeView_EnsureVisible(hwnd, hitem) (BOOL)SendMessage((hwnd), TVM_ENSUREVISIBLE, 0, (LPARAM)(HTREEITEM)(hitem))
#define TreeView_SortChildrenCB(hwnd, psort, recurse) \
    (BOOL)SendMessage((hwnd), TVM_SORTCHILDRENCB, (WPARAM)(recurse), (LPARAM)(LPTV_SORTCB)(psort))
#define TreeView_SetItemHeight(hwnd, iHeight) (int)SendMessage((hwnd), TVM_SETITEMHEIGHT, (WPARAM)(int)(iHeight), 0)
#define TreeView_GetItemHeight(hwnd) (int)SendMessage((hwnd), TVM_GETITEMHEIGHT, 0, 0)
#define TreeView_SetBkColor(hwnd, clr) (COLORREF)SendMessage((hwnd), TVM_SETBKCOLOR, 0, (LPARAM)(clr))
#define TreeView_SetTextColor(hwnd, clr) (COLORREF)SendMessage((hwnd), TVM_SETTEXTCOLOR, 0, (LPARAM)(clr))
#define TreeView_GetBkColor(hwnd) (COLORREF)SendMessage((hwnd), TVM_GETBKCOLOR, 0, 0)
#define TreeView_GetTextColor(hwnd) (COLORREF)SendMessage((hwnd), TVM_GETTEXTCOLOR, 0, 0)
// The item handle is in wParam here, whereas most of the other item messages carry it in lParam.
#define TreeView_GetItemState(hwndTV, hti, mask) \
    (UINT)SendMessage((hwndTV), TVM_GETITEMSTATE, (WPARAM)(hti), (LPARAM)(mask))
// The same sum as for list views: state image 2 gives 1, 1 gives 0, and an item without one gives
// the largest UINT.
#define TreeView_GetCheckState(hwndTV, hti) \
    ((((UINT)(SendMessage((hwndTV), TVM_GETITEMSTATE, (WPARAM)(hti), TVIS_STATEIMAGEMASK))) >> 12) - 1)
#define TreeView_SetLineColor(hwnd, clr) (COLORREF)SendMessage((hwnd), TVM_SETLINECOLOR, 0, (LPARAM)(clr))
#define TreeView_GetLineColor(hwnd) (COLORREF)SendMessage((hwnd), TVM_GETLINECOLOR, 0, 0)
// The value comes before the mask, the reverse of ListView_SetExtendedListViewStyleEx. Swapped
// arguments still compile, as both are plain numbers.
#define TreeView_SetExtendedStyle(hwnd, dw, mask) \
    (DWORD)SendMessage((hwnd), TVM_SETEXTENDEDSTYLE, (WPARAM)(mask), (LPARAM)(dw))
#define TreeView_GetExtendedStyle(hwnd) (DWORD)SendMessage((hwnd), TVM_GETEXTENDEDSTYLE, 0, 0)
// These three names are used by the macros above and must be visible at the point of use, which
// including the whole header ensures.
typedef TVINSERTSTRUCTW* LPTV_INSERTSTRUCT;
typedef TVHITTESTINFO* LPTV_HITTESTINFO;
typedef TVSORTCB* LPTV_SORTCB;

// ---- tab control -----------------------------------------------------------------------------------
#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
// The same bit as TCS_BOTTOM; TCS_VERTICAL decides which is meant. The zero-valued names in this
// block, such as TCS_TABS, can't be tested with &.
#define TCS_RIGHT 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_RIGHTJUSTIFY 0x0000
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000

#define TCS_EX_FLATSEPARATORS 0x00000001
#define TCS_EX_REGISTERDROP 0x00000002

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_REMOVEIMAGE (TCM_FIRST + 42)
#define TCM_SETPADDING (TCM_FIRST + 43)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETTOOLTIPS (TCM_FIRST + 45)
#define TCM_SETTOOLTIPS (TCM_FIRST + 46)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_SETMINTABWIDTH (TCM_FIRST + 49)
#define TCM_DESELECTALL (TCM_FIRST + 50)
#define TCM_HIGHLIGHTITEM (TCM_FIRST + 51)
#define TCM_SETEXTENDEDSTYLE (TCM_FIRST + 52)
#define TCM_GETEXTENDEDSTYLE (TCM_FIRST + 53)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
// 0x0008, unlike LVIF_PARAM and TVIF_PARAM, which are 0x0004. The prefixes aren't interchangeable,
// even though TEXT and IMAGE agree.
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010

#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

// Has the layout of TCITEMW up to iImage, with the two reserved fields where the state fields
// stand. On Windows it heads a record with more program data than one lParam, after
// TCM_SETITEMEXTRA.
typedef struct tagTCITEMHEADERW {
    UINT mask;
    UINT lpReserved1;
    UINT lpReserved2;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
} TCITEMHEADERW, *LPTCITEMHEADERW;
typedef TCITEMHEADERW TCITEMHEADER;

typedef struct tagTCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMW, *LPTCITEMW;
typedef TCITEMW TCITEM;
typedef LPTCITEMW LPTCITEM;
typedef TCITEMW TC_ITEM;

typedef struct tagTCHITTESTINFO {
    POINT pt;
    UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;
typedef TCHITTESTINFO TC_HITTESTINFO;

typedef struct tagTCKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTCKEYDOWN;
typedef NMTCKEYDOWN TC_KEYDOWN;

#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
// Sent while the old tab is still current, so its page can be checked and saved; TRUE keeps the
// selection. At TCN_SELCHANGE, TabCtrl_GetCurSel already gives the new tab.
#define TCN_SELCHANGING (TCN_FIRST - 2)
#define TCN_GETOBJECT (TCN_FIRST - 3)
#define TCN_FOCUSCHANGE (TCN_FIRST - 4)

#define TabCtrl_GetImageList(hwnd) (HIMAGELIST)SendMessage((hwnd), TCM_GETIMAGELIST, 0, 0L)
#define TabCtrl_SetImageList(hwnd, himl) (HIMAGELIST)SendMessage((hwnd), TCM_SETIMAGELIST, 0, (LPARAM)(HIMAGELIST)(himl))
#define TabCtrl_GetItemCount(hwnd) (int)SendMessage((hwnd), TCM_GETITEMCOUNT, 0, 0L)
#define TabCtrl_GetItem(hwnd, iItem, pitem) \
    (BOOL)SendMessage((hwnd), TCM_GETITEM, (WPARAM)(int)(iItem), (LPARAM)(TC_ITEM*)(pitem))
#define TabCtrl_SetItem(hwnd, iItem, pitem) \
    (BOOL)SendMessage((hwnd), TCM_SETITEM, (WPARAM)(int)(iItem), (LPARAM)(TC_ITEM*)(pitem))
#define TabCtrl_InsertItem(hwnd, iItem, pitem) \
    (int)SendMessage((hwnd), TCM_INSERTITEM, (WPARAM)(int)(iItem), (LPARAM)(const TC_ITEM*)(pitem))
#define TabCtrl_DeleteItem(hwnd, i) (BOOL)SendMessage((hwnd), TCM_DELETEITEM, (WPARAM)(int)(i), 0L)
#define TabCtrl_DeleteAllItems(hwnd) (BOOL)SendMessage((hwnd), TCM_DELETEALLITEMS, 0, 0L)
#define TabCtrl_GetItemRect(hwnd, i, prc) \
    (BOOL)SendMessage((hwnd), TCM_GETITEMRECT, (WPARAM)(int)(i), (LPARAM)(RECT*)(prc))
#define TabCtrl_GetCurSel(hwnd) (int)SendMessage((hwnd), TCM_GETCURSEL, 0, 0)
// Returns the former index, or -1. On Windows no TCN_SELCHANGING or TCN_SELCHANGE results from
// this message, so the program must switch the page itself.
#define TabCtrl_SetCurSel(hwnd, i) (int)SendMessage((hwnd), TCM_SETCURSEL, (WPARAM)(i), 0)
#define TabCtrl_HitTest(hwndTC, pinfo) (int)SendMessage((hwndTC), TCM_HITTEST, 0, (LPARAM)(TC_HITTESTINFO*)(pinfo))
// With bLarger TRUE the rectangle is a page area and grows to the window that would hold it; with
// FALSE a window rectangle shrinks to its page area. The RECT is changed in place.
#define TabCtrl_AdjustRect(hwnd, bLarger, prc) \
    (int)SendMessage(hwnd, TCM_ADJUSTRECT, (WPARAM)(BOOL)(bLarger), (LPARAM)(RECT*)(prc))
// Width and height share one 32-bit value, 16 bits for each; the previous size comes back packed
// the same way.
#define TabCtrl_SetItemSize(hwnd, x, y) (DWORD)SendMessage((hwnd), TCM_SETITEMSIZE, 0, MAKELPARAM(x, y))
#define TabCtrl_SetPadding(hwnd, cx, cy) (void)SendMessage((hwnd), TCM_SETPADDING, 0, MAKELPARAM(cx, cy))
#define TabCtrl_GetRowCount(hwnd) (int)SendMessage((hwnd), TCM_GETROWCOUNT, 0, 0L)
#define TabCtrl_GetCurFocus(hwnd) (int)SendMessage((hwnd), TCM_GETCURFOCUS, 0, 0)
#define TabCtrl_SetCurFocus(hwnd, i) SendMessage((hwnd), TCM_SETCURFOCUS, i, 0)
#define TabCtrl_SetMinTabWidth(hwnd, x) (int)SendMessage((hwnd), TCM_SETMINTABWIDTH, 0, x)

// ---- up-down ---------------------------------------------------------------------------------------
#define UD_MAXVAL 0x7fff
// The limits are those of a signed 16-bit value, since UDM_SETRANGE and UDM_SETPOS pack their
// numbers into words. Use the 32-bit messages for anything wider.
#define UD_MINVAL (-UD_MAXVAL)

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
// The buddy becomes the preceding window in Z order, so in a dialog the edit field must be created
// directly before the up-down control.
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDS_HOTTRACK 0x0100

// The upper limit goes in the low word and the lower limit in the high word. UDM_SETRANGE32 takes
// the lower one first, in wParam, so the arguments can't be carried over in the same order.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define UDM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT

typedef struct _UDACCEL {
    // How many seconds an arrow must be held before steps of nInc apply. A table of these entries
    // should be in rising order of nSec.
    UINT nSec;
    UINT nInc;
} UDACCEL, *LPUDACCEL;

typedef struct _NM_UPDOWN {
    NMHDR hdr;
    int iPos;
    // The proposed change, signed. The notification precedes it, so the new position would be iPos
    // + iDelta; the handler may alter iDelta or return nonzero to refuse.
    int iDelta;
} NMUPDOWN, *LPNMUPDOWN;
typedef NMUPDOWN NM_UPDOWN;
typedef LPNMUPDOWN LPNM_UPDOWN;

#define UDN_DELTAPOS (UDN_FIRST - 1)

// nUpper stands before nLower. With the two exchanged, the up arrow lowers the number instead of
// raising it.
HWND CreateUpDownControl(DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent, int nID, HINSTANCE hInst,
                         HWND hBuddy, int nUpper, int nLower, int nPos);

// ---- progress bar ----------------------------------------------------------------------------------
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
// Shows activity without a position; PBM_SETMARQUEE starts and stops the movement. Position
// messages are of no use until the style is removed.
#define PBS_MARQUEE 0x08
#define PBS_SMOOTHREVERSE 0x10

// Minimum in the low word, maximum in the high word, so the range ends at 65535. For larger counts
// use PBM_SETRANGE32, with the limits in wParam and lParam.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR CCM_SETBKCOLOR
#define PBM_SETMARQUEE (WM_USER + 10)
#define PBM_GETSTEP (WM_USER + 13)
#define PBM_GETBKCOLOR (WM_USER + 14)
#define PBM_GETBARCOLOR (WM_USER + 15)
#define PBM_SETSTATE (WM_USER + 16)
#define PBM_GETSTATE (WM_USER + 17)

#define PBST_NORMAL 0x0001
#define PBST_ERROR 0x0002
#define PBST_PAUSED 0x0003

typedef struct {
    // Filled by PBM_GETRANGE, which takes a pointer to this struct in lParam; its return value
    // carries just one of the limits.
    int iLow;
    int iHigh;
} PBRANGE, *PPBRANGE;

// ---- trackbar --------------------------------------------------------------------------------------
#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
// TBS_LEFT and TBS_TOP are one bit, and TBS_VERT decides how it is read. The zero names TBS_HORZ,
// TBS_BOTTOM and TBS_RIGHT state the default.
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_ENABLESELRANGE 0x0020
#define TBS_FIXEDLENGTH 0x0040
#define TBS_NOTHUMB 0x0080
#define TBS_TOOLTIPS 0x0100
#define TBS_REVERSED 0x0200
#define TBS_DOWNISLEFT 0x0400
#define TBS_NOTIFYBEFOREMOVE 0x0800
#define TBS_TRANSPARENTBKGND 0x1000

#define TBM_GETPOS (WM_USER)
// WM_USER + 1 is also PBM_SETRANGE and TTM_ACTIVATE. Numbers based on WM_USER have a meaning only
// together with the window class, so a wrong handle fails without an error.
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
// Minimum and maximum are packed into lParam as 16-bit words, and wParam says whether to redraw.
// TBM_SETRANGEMIN and TBM_SETRANGEMAX take one full-width limit each.
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_SETSEL (WM_USER + 10)
#define TBM_SETSELSTART (WM_USER + 11)
#define TBM_SETSELEND (WM_USER + 12)
#define TBM_GETPTICS (WM_USER + 14)
#define TBM_GETTICPOS (WM_USER + 15)
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_GETSELSTART (WM_USER + 17)
#define TBM_GETSELEND (WM_USER + 18)
#define TBM_CLEARSEL (WM_USER + 19)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
#define TBM_SETTHUMBLENGTH (WM_USER + 27)
#define TBM_GETTHUMBLENGTH (WM_USER + 28)
#define TBM_SETTOOLTIPS (WM_USER + 29)
#define TBM_GETTOOLTIPS (WM_USER + 30)
#define TBM_SETTIPSIDE (WM_USER + 31)
#define TBM_SETBUDDY (WM_USER + 32)
#define TBM_GETBUDDY (WM_USER + 33)
#define TBM_SETPOSNOTIFY (WM_USER + 34)

// Trackbar scroll codes (LOWORD of WM_HSCROLL/WM_VSCROLL's wParam).
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
// For this code and TB_THUMBTRACK the high word of wParam holds the position, cut to 16 bits. For
// the others it is 0, so ask with TBM_GETPOS.
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
// Ends a series of scroll messages, when the key or button is released. Expensive work can wait
// for it instead of running at every TB_THUMBTRACK.
#define TB_ENDTRACK 8

// Numbers for the parts of the trackbar, found in dwItemSpec during custom drawing. They aren't
// flags: the channel's 3 isn't ticks plus thumb.
#define TBCD_TICS 0x0001
#define TBCD_THUMB 0x0002
#define TBCD_CHANNEL 0x0003

// ---- date-time picker and month calendar --------------------------------------------------------------
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
// Contains the bit of DTS_LONGDATEFORMAT, as DTS_TIMEFORMAT, 0x0009, contains DTS_UPDOWN. Compare
// all the format bits rather than testing one.
#define DTS_SHORTDATECENTURYFORMAT 0x000C
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020

// The same base as LVM_FIRST and MCM_FIRST: 0x1001 is DTM_GETSYSTEMTIME, LVM_SETBKCOLOR or
// MCM_GETCURSEL depending on the window that receives it.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETFORMATW (DTM_FIRST + 50)
#define DTM_SETFORMAT DTM_SETFORMATW
#define DTM_SETMCCOLOR (DTM_FIRST + 6)
#define DTM_GETMCCOLOR (DTM_FIRST + 7)
#define DTM_GETMONTHCAL (DTM_FIRST + 8)
#define DTM_SETMCFONT (DTM_FIRST + 9)
#define DTM_GETMCFONT (DTM_FIRST + 10)
#define DTM_SETMCSTYLE (DTM_FIRST + 11)
#define DTM_GETMCSTYLE (DTM_FIRST + 12)
#define DTM_CLOSEMONTHCAL (DTM_FIRST + 13)
#define DTM_GETIDEALSIZE (DTM_FIRST + 15)

#define GDT_ERROR -1
#define GDT_VALID 0
// "No date", possible with DTS_SHOWNONE when the box is clear. The SYSTEMTIME then holds nothing
// useful, so test for GDT_VALID before reading it.
#define GDT_NONE 1
// Bits that tell which element of a two-element SYSTEMTIME array counts: the first is the minimum,
// the second the maximum. Leaving a bit out means no limit on that side.
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002

typedef struct tagNMDATETIMECHANGE {
    NMHDR nmhdr;
    // GDT_VALID or GDT_NONE; look here before using the time that follows.
    DWORD dwFlags;
    SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

// Unlike NMDATETIMECHANGE, this record has dwFlags after the time, so the two can't be cast to
// each other. With DTS_APPCANPARSE the handler reads pszUserString and stores the parsed time and
// the flag.
typedef struct tagNMDATETIMESTRINGW {
    NMHDR nmhdr;
    LPCWSTR pszUserString;
    SYSTEMTIME st;
    DWORD dwFlags;
} NMDATETIMESTRINGW, *LPNMDATETIMESTRINGW;
typedef NMDATETIMESTRINGW NMDATETIMESTRING;

// Counted from the second range: 753 + 6 gives -759 as a signed number. On Windows it may come
// twice for one choice, so the handler should bear repetition.
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)
#define DTN_DROPDOWN (DTN_FIRST2 - 1)
#define DTN_CLOSEUP (DTN_FIRST2)
#define DTN_USERSTRINGW (DTN_FIRST - 5)
#define DTN_WMKEYDOWNW (DTN_FIRST - 4)
#define DTN_FORMATW (DTN_FIRST - 3)
#define DTN_FORMATQUERYW (DTN_FIRST - 2)
#define DTN_USERSTRING DTN_USERSTRINGW
#define DTN_WMKEYDOWN DTN_WMKEYDOWNW
#define DTN_FORMAT DTN_FORMATW
#define DTN_FORMATQUERY DTN_FORMATQUERYW

#define DateTime_GetSystemtime(hdp, pst) (DWORD)SendMessage(hdp, DTM_GETSYSTEMTIME, 0, (LPARAM)(pst))
// The GDT_ value goes in wParam; GDT_NONE clears the box of a DTS_SHOWNONE picker, and the time
// isn't used then.
#define DateTime_SetSystemtime(hdp, gd, pst) (BOOL)SendMessage(hdp, DTM_SETSYSTEMTIME, (WPARAM)(gd), (LPARAM)(pst))
#define DateTime_GetRange(hdp, rgst) (DWORD)SendMessage(hdp, DTM_GETRANGE, 0, (LPARAM)(rgst))
#define DateTime_SetRange(hdp, gd, rgst) (BOOL)SendMessage(hdp, DTM_SETRANGE, (WPARAM)(gd), (LPARAM)(rgst))
#define DateTime_SetFormat(hdp, sz) (BOOL)SendMessage(hdp, DTM_SETFORMAT, 0, (LPARAM)(sz))
#define DateTime_GetMonthCal(hdp) (HWND)SendMessage(hdp, DTM_GETMONTHCAL, 0, 0)

#define MCS_DAYSTATE 0x0001
#define MCS_MULTISELECT 0x0002
#define MCS_WEEKNUMBERS 0x0004
#define MCS_NOTODAYCIRCLE 0x0008
#define MCS_NOTODAY 0x0010
#define MCS_NOTRAILINGDATES 0x0040
#define MCS_SHORTDAYSOFWEEK 0x0080
#define MCS_NOSELCHANGEONNAV 0x0100

#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)
#define MCM_SETCURSEL (MCM_FIRST + 2)
#define MCM_GETMAXSELCOUNT (MCM_FIRST + 3)
#define MCM_SETMAXSELCOUNT (MCM_FIRST + 4)
#define MCM_GETSELRANGE (MCM_FIRST + 5)
// Takes an array of two SYSTEMTIMEs, first and last day, and needs MCS_MULTISELECT.
// Single-selection calendars use MCM_SETCURSEL.
#define MCM_SETSELRANGE (MCM_FIRST + 6)
#define MCM_GETMONTHRANGE (MCM_FIRST + 7)
#define MCM_SETDAYSTATE (MCM_FIRST + 8)
#define MCM_GETMINREQRECT (MCM_FIRST + 9)
#define MCM_SETCOLOR (MCM_FIRST + 10)
#define MCM_GETCOLOR (MCM_FIRST + 11)
#define MCM_SETTODAY (MCM_FIRST + 12)
#define MCM_GETTODAY (MCM_FIRST + 13)
#define MCM_HITTEST (MCM_FIRST + 14)
#define MCM_SETFIRSTDAYOFWEEK (MCM_FIRST + 15)
#define MCM_GETFIRSTDAYOFWEEK (MCM_FIRST + 16)
#define MCM_GETRANGE (MCM_FIRST + 17)
#define MCM_SETRANGE (MCM_FIRST + 18)
#define MCM_GETMONTHDELTA (MCM_FIRST + 19)
#define MCM_SETMONTHDELTA (MCM_FIRST + 20)
#define MCM_GETMAXTODAYWIDTH (MCM_FIRST + 21)

typedef struct tagNMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    // Last selected day, included in the range. Without MCS_MULTISELECT rely on stSelStart alone.
    SYSTEMTIME stSelEnd;
} NMSELCHANGE, *LPNMSELCHANGE;
typedef NMSELCHANGE NMSELECT;
typedef LPNMSELCHANGE LPNMSELECT;

#define MCN_SELECT (MCN_FIRST)
#define MCN_GETDAYSTATE (MCN_FIRST - 1)
// Also sent when the selection moves because another month is shown, while MCN_SELECT reports an
// explicit choice by the user. Both use the record above under two names.
#define MCN_SELCHANGE (MCN_FIRST - 3)
#define MCN_VIEWCHANGE (MCN_FIRST - 4)

#define MonthCal_GetCurSel(hmc, pst) (BOOL)SendMessage(hmc, MCM_GETCURSEL, 0, (LPARAM)(pst))
#define MonthCal_SetCurSel(hmc, pst) (BOOL)SendMessage(hmc, MCM_SETCURSEL, 0, (LPARAM)(pst))
// rgst must point to two SYSTEMTIMEs; the GDTR_ bits returned say which of them were filled.
#define MonthCal_GetRange(hmc, rgst) (DWORD)SendMessage(hmc, MCM_GETRANGE, 0, (LPARAM)(rgst))
#define MonthCal_SetRange(hmc, gd, rgst) (BOOL)SendMessage(hmc, MCM_SETRANGE, (WPARAM)(gd), (LPARAM)(rgst))
#define MonthCal_GetToday(hmc, pst) (BOOL)SendMessage(hmc, MCM_GETTODAY, 0, (LPARAM)(pst))
#define MonthCal_SetToday(hmc, pst) SendMessage(hmc, MCM_SETTODAY, 0, (LPARAM)(pst))

// ---- IP address -----------------------------------------------------------------------------------------
#define IPM_CLEARADDRESS (WM_USER + 100)
#define IPM_SETADDRESS (WM_USER + 101)
// Writes the packed address through lParam and returns how many fields aren't blank. A result
// below 4 means that the entry is incomplete.
#define IPM_GETADDRESS (WM_USER + 102)
#define IPM_SETRANGE (WM_USER + 103)
#define IPM_SETFOCUS (WM_USER + 104)
#define IPM_ISBLANK (WM_USER + 105)

#define IPN_FIELDCHANGED (IPN_FIRST - 0)

typedef struct tagNMIPADDRESS {
    NMHDR hdr;
    int iField;
    // The value typed, or -1 for an emptied field. The handler may replace it.
    int iValue;
} NMIPADDRESS, *LPNMIPADDRESS;

// Lower bound in the low byte, upper in the high byte: 10 and 200 give 0xC80A. The BYTE casts cut
// larger numbers, so 256 becomes 0.
#define MAKEIPRANGE(low, high) ((LPARAM)(WORD)(((BYTE)(high) << 8) + (BYTE)(low)))
// The first field lands in the top byte: 1, 2, 3, 4 gives 0x01020304. The fields aren't masked, so
// a value above 255 carries into the one before it. The DWORD sum keeps a first field of 128 or
// more positive where LPARAM is wider.
#define MAKEIPADDRESS(b1, b2, b3, b4) \
    ((LPARAM)(((DWORD)(b1) << 24) + ((DWORD)(b2) << 16) + ((DWORD)(b3) << 8) + ((DWORD)(b4))))
// Shifts first and masks after, so bits above the 32-bit address, or copies of a sign bit, drop
// out.
#define FIRST_IPADDRESS(x) (((x) >> 24) & 0xff)
#define SECOND_IPADDRESS(x) (((x) >> 16) & 0xff)
#define THIRD_IPADDRESS(x) (((x) >> 8) & 0xff)
#define FOURTH_IPADDRESS(x) ((x) & 0xff)

// ---- tooltips ---------------------------------------------------------------------------------------------
#define TTS_ALWAYSTIP 0x01
// Keeps & characters in the text; without it they are treated as shortcut prefixes and vanish from
// the tip.
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40
#define TTS_CLOSE 0x80
#define TTS_USEVISUALSTYLE 0x100

// uId is then a window handle and the tool is that whole window; rect is ignored. Without the flag
// uId is a number chosen by the program.
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
// The tooltip watches the tool window's mouse messages itself. Without this the program must pass
// them on with TTM_RELAYEVENT, or the tip doesn't appear.
#define TTF_SUBCLASS 0x0010
// The program shows and places the tip through TTM_TRACKACTIVATE and TTM_TRACKPOSITION; hovering
// no longer triggers it.
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
#define TTF_PARSELINKS 0x1000
#define TTF_DI_SETITEM 0x8000

// Selectors for TTM_SETDELAYTIME. The automatic one derives the three others from a single time;
// the rest set one delay, in milliseconds.
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTI_NONE 0
#define TTI_INFO 1
#define TTI_WARNING 2
#define TTI_ERROR 3
#define TTI_INFO_LARGE 4
#define TTI_WARNING_LARGE 5
#define TTI_ERROR_LARGE 6

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_WINDOWFROMPOINT (WM_USER + 16)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
// Setting a width also enables line breaks in the text. With the default of -1 the tip stays on
// one line.
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_SETMARGIN (WM_USER + 26)
#define TTM_GETMARGIN (WM_USER + 27)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTM_GETBUBBLESIZE (WM_USER + 30)
#define TTM_ADJUSTRECT (WM_USER + 31)
#define TTM_SETTITLEW (WM_USER + 33)
#define TTM_POPUP (WM_USER + 34)
#define TTM_GETTITLE (WM_USER + 35)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_NEWTOOLRECTW (WM_USER + 52)
#define TTM_GETTOOLINFOW (WM_USER + 53)
#define TTM_SETTOOLINFOW (WM_USER + 54)
#define TTM_HITTESTW (WM_USER + 55)
#define TTM_GETTEXTW (WM_USER + 56)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)
#define TTM_ENUMTOOLSW (WM_USER + 58)
#define TTM_GETCURRENTTOOLW (WM_USER + 59)
#define TTM_SETTITLE TTM_SETTITLEW
#define TTM_ADDTOOL TTM_ADDTOOLW
#define TTM_DELTOOL TTM_DELTOOLW
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTW
#define TTM_GETTOOLINFO TTM_GETTOOLINFOW
#define TTM_SETTOOLINFO TTM_SETTOOLINFOW
#define TTM_HITTEST TTM_HITTESTW
#define TTM_GETTEXT TTM_GETTEXTW
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTW
#define TTM_ENUMTOOLS TTM_ENUMTOOLSW
#define TTM_GETCURRENTTOOL TTM_GETCURRENTTOOLW

typedef struct tagTOOLINFOW {
    // Must hold one of the TTTOOLINFOW_V sizes below before the struct is passed. It says which
    // trailing fields the caller has.
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    // Together with hwnd this identifies the tool in later messages, so update and delete calls
    // need the same pair that was used to add it.
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    // A string, a string resource identifier read from hinst, or LPSTR_TEXTCALLBACK to be asked
    // with TTN_GETDISPINFO at display time. For reading, it must point to a buffer.
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
} TTTOOLINFOW, *PTOOLINFOW, *LPTTTOOLINFOW;
typedef TTTOOLINFOW TOOLINFOW;
typedef TTTOOLINFOW TTTOOLINFO;
typedef TTTOOLINFOW TOOLINFO;
typedef LPTTTOOLINFOW LPTOOLINFO;
typedef LPTTTOOLINFOW LPTTTOOLINFO;
typedef PTOOLINFOW PTOOLINFO;
// Sizes for the shorter forms of the struct: V1 ends before lParam, V2 before lpReserved, V3 is
// complete. offsetof follows the real layout, so the values stay right for 32-bit and 64-bit
// pointers.
#define TTTOOLINFOW_V1_SIZE offsetof(TTTOOLINFOW, lParam)
#define TTTOOLINFOW_V2_SIZE offsetof(TTTOOLINFOW, lpReserved)
#define TTTOOLINFOW_V3_SIZE sizeof(TTTOOLINFOW)

typedef struct _TTGETTITLE {
    DWORD dwSize;
    UINT uTitleBitmap;
    // Size of the pszTitle buffer in characters. The caller sets this, dwSize and the pointer
    // before TTM_GETTITLE.
    UINT cch;
    WCHAR* pszTitle;
} TTGETTITLE, *PTTGETTITLE;

typedef struct _TT_HITTESTINFOW {
    HWND hwnd;
    POINT pt;
    TTTOOLINFOW ti;
} TTHITTESTINFOW, *LPTTHITTESTINFOW;
typedef TTHITTESTINFOW TTHITTESTINFO;
typedef LPTTHITTESTINFOW LPTTHITTESTINFO;

typedef struct tagNMTTDISPINFOW {
    NMHDR hdr;
    // May stay on the built-in szText, or be pointed at other text that remains valid after the
    // handler returns, or hold a resource identifier with hinst set.
    LPWSTR lpszText;
    // Room for 79 characters and the null. Longer text has to go through lpszText.
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
} NMTTDISPINFOW, *LPNMTTDISPINFOW;
typedef NMTTDISPINFOW NMTTDISPINFO;
typedef LPNMTTDISPINFOW LPNMTTDISPINFO;
typedef NMTTDISPINFOW TOOLTIPTEXTW;
typedef NMTTDISPINFOW TOOLTIPTEXT;
typedef LPNMTTDISPINFOW LPTOOLTIPTEXT;

// The layer's text is wide only: the "A" notification carries the same wide record.
typedef NMTTDISPINFOW NMTTDISPINFOA;
typedef NMTTDISPINFOW TOOLTIPTEXTA;

#define TTN_GETDISPINFOA (TTN_FIRST - 0)
// A different code from the A form, 530 against 520 below zero, though both carry the same wide
// record here. One handler can serve the two codes without converting text.
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_LINKCLICK (TTN_FIRST - 3)
#define TTN_GETDISPINFO TTN_GETDISPINFOW
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
// The older NEEDTEXT names resolve to the GETDISPINFO codes, so a switch that lists both spellings
// has duplicate cases and doesn't compile.
#define TTN_NEEDTEXT TTN_NEEDTEXTW
