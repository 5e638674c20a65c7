// MFC wrappers: CTabCtrl, CToolTipCtrl, CSpinButtonCtrl, CProgressCtrl, CSliderCtrl,
// CDateTimeCtrl, CMonthCalCtrl, CIPAddressCtrl, CRichEditCtrl.
#include "afxcmn.h"
#include "atltime.h"

#include "ui/cc/cc_internal.h"
#include "ui/cc/cc_mfc_internal.h"

namespace {


// Passes a control message straight to the wrapped window. SendMessageW returns only after the
// control has handled it, so callers below can pass addresses of locals. A wrapper with no window
// sends to a null handle and gets 0 back, which a getter cannot tell from a real 0.
inline LRESULT Send(const CWnd* w, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return ::SendMessageW(w->GetSafeHwnd(), msg, wParam, lParam);
}

// Turns a pointer or handle into an LPARAM and drops any const on the way, so the compiler no
// longer notices if a message writes through it. Plain integers need LPARAM(x) instead, because
// the cast would change meaning for them.
template <class P>
LPARAM LP(P p)
{
    return reinterpret_cast<LPARAM>(p);
}

// Routes a reflected WM_DRAWITEM to a member function. The void* plus plain function pointer lets
// a lambda without captures restore the real type, so no template or common base is needed. FALSE
// means the message was not consumed and the caller must pass it on.
BOOL OwnerDrawChild(UINT message, LPARAM lParam, LRESULT* pResult, void (*draw)(void*, LPDRAWITEMSTRUCT), void* self)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    draw(self, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // TRUE is the reply Windows expects from whoever processed WM_DRAWITEM. pResult may be null
    // when the caller has no interest in the reply.
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

} // namespace

// ---- CTabCtrl ----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

CTabCtrl::CTabCtrl() = default;
// The window is destroyed here rather than left to the base destructor because virtual calls still
// resolve to CTabCtrl at this point. Once control reaches ~CWnd, messages sent during teardown
// would no longer reach this class's overrides.
CTabCtrl::~CTabCtrl()
{
    DestroyWindow();
}
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_TABCONTROLW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CTabCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_TABCONTROLW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
// The image list is borrowed: a tab control does not destroy the list assigned to it, so whoever
// created it must keep it alive while the tabs use it and free it afterwards.
CImageList* CTabCtrl::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(this, TCM_GETIMAGELIST)));
}
// Passing null detaches the current list. The result wraps the previously assigned list, which the
// caller may now need to release.
CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        Send(this, TCM_SETIMAGELIST, 0, LP(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}
int CTabCtrl::GetItemCount() const
{
    return int(Send(this, TCM_GETITEMCOUNT));
}
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const
{
    return BOOL(Send(this, TCM_GETITEMW, WPARAM(nItem), LP(pTabCtrlItem)));
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem)
{
    return BOOL(Send(this, TCM_SETITEMW, WPARAM(nItem), LP(pTabCtrlItem)));
}
// Sets how many application bytes each tab stores in place of the usual lParam. The control
// accepts this only while it has no tabs, so it must come before the first InsertItem.
BOOL CTabCtrl::SetItemExtra(int nBytes)
{
    return BOOL(Send(this, TCM_SETITEMEXTRA, WPARAM(nBytes)));
}
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    return BOOL(Send(this, TCM_GETITEMRECT, WPARAM(nItem), LP(lpRect)));
}
int CTabCtrl::GetCurSel() const
{
    return int(Send(this, TCM_GETCURSEL));
}
// Selects a tab and returns the previous index, or -1 if there was none. The control sends no
// TCN_SELCHANGING or TCN_SELCHANGE for this message, so the caller has to switch the visible page
// itself.
int CTabCtrl::SetCurSel(int nItem)
{
    return int(Send(this, TCM_SETCURSEL, WPARAM(nItem)));
}
// Differs from SetCurSel: without the TCS_BUTTONS style, moving the focus also selects the tab and
// sends the selection notifications. With that style only the focus moves.
void CTabCtrl::SetCurFocus(int nItem)
{
    Send(this, TCM_SETCURFOCUS, WPARAM(nItem));
}
int CTabCtrl::GetCurFocus() const
{
    return int(Send(this, TCM_GETCURFOCUS));
}
// Width and height travel as two 16-bit words, and the old size comes back the same way. A
// previous size of 80 by 24 returns as 0x00180050, which unpacks to CSize(80, 24).
CSize CTabCtrl::SetItemSize(CSize size)
{
    DWORD r = DWORD(Send(this, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    return CSize(LOWORD(r), HIWORD(r));
}
void CTabCtrl::SetPadding(CSize size)
{
    Send(this, TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy));
}
int CTabCtrl::GetRowCount() const
{
    return int(Send(this, TCM_GETROWCOUNT));
}
// WrapperFor supplies a CToolTipCtrl for the raw handle, since the tooltip window may have been
// made by the control itself, as it is under the TCS_TOOLTIPS style.
CToolTipCtrl* CTabCtrl::GetToolTips() const
{
    return platform::ui::cc::WrapperFor<CToolTipCtrl>(reinterpret_cast<HWND>(Send(this, TCM_GETTOOLTIPS)));
}
void CTabCtrl::SetToolTips(CToolTipCtrl* pWndTip)
{
    Send(this, TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(pWndTip ? pWndTip->GetSafeHwnd() : nullptr));
}
// Returns the previous minimum. A width of -1 puts the control back to its default minimum.
int CTabCtrl::SetMinTabWidth(int cx)
{
    return int(Send(this, TCM_SETMINTABWIDTH, 0, LPARAM(cx)));
}
DWORD CTabCtrl::GetExtendedStyle() const
{
    return DWORD(Send(this, TCM_GETEXTENDEDSTYLE));
}
// The message wants the mask in wParam and the style in lParam, the reverse of the parameter order
// here. Only bits in dwExMask change, except that a mask of 0 makes the control apply dwNewStyle
// as a whole. The return value is the earlier style.
DWORD CTabCtrl::SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask)
{
    return DWORD(Send(this, TCM_SETEXTENDEDSTYLE, WPARAM(dwExMask), LPARAM(dwNewStyle)));
}
// The item starts zeroed, so a bad index, for which GetItem fails, yields 0, the same as a tab
// with none of the requested bits set. The final mask keeps bits the caller did not ask about out
// of the result.
DWORD CTabCtrl::GetItemState(int nItem, DWORD dwMask) const
{
    TCITEMW item{};
    item.mask = TCIF_STATE;
    item.dwStateMask = dwMask;
    GetItem(nItem, &item);
    return item.dwState & dwMask;
}
// Changes only the bits named in dwMask. With dwMask set to TCIS_HIGHLIGHTED and dwState 0, the
// highlight is cleared and a pressed state is left alone.
BOOL CTabCtrl::SetItemState(int nItem, DWORD dwMask, DWORD dwState)
{
    TCITEMW item{};
    item.mask = TCIF_STATE;
    item.dwState = dwState;
    item.dwStateMask = dwMask;
    return SetItem(nItem, &item);
}
// All the other InsertItem overloads end here. The result is the index of the new tab, or -1 on
// failure, and tabs at or after that position move up by one.
LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem)
{
    return LONG(Send(this, TCM_INSERTITEMW, WPARAM(nItem), LP(pTabCtrlItem)));
}
// The zeros for image and lParam are placeholders: the mask holds only TCIF_TEXT, so the control
// ignores both fields.
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0);
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
}
// nMask decides which arguments count. An image index given without TCIF_IMAGE, for example, is
// filled in but never used by the control.
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam)
{
    TCITEMW item{};
    item.mask = nMask;
    item.iImage = nImage;
    item.lParam = lParam;
    // The const_cast is needed because TCITEMW serves for both reading and writing text. On
    // insertion the control copies the string and does not modify it, so lpszItem need only live
    // for the call.
    item.pszText = const_cast<LPWSTR>(lpszItem);
    return InsertItem(nItem, &item);
}
// Adds initial state bits to the insertion. They take effect only if nMask includes TCIF_STATE,
// and then only for the bits set in dwStateMask.
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                          DWORD dwStateMask)
{
    TCITEMW item{};
    item.mask = nMask;
    item.iImage = nImage;
    item.lParam = lParam;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.dwState = dwState;
    item.dwStateMask = dwStateMask;
    return InsertItem(nItem, &item);
}
BOOL CTabCtrl::DeleteItem(int nItem)
{
    return BOOL(Send(this, TCM_DELETEITEM, WPARAM(nItem)));
}
BOOL CTabCtrl::DeleteAllItems()
{
    return BOOL(Send(this, TCM_DELETEALLITEMS));
}
// Converts the rectangle in place. TRUE treats it as the page area and grows it to the full
// control, while FALSE takes the control's rectangle and shrinks it to the area where a page
// belongs.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect)
{
    Send(this, TCM_ADJUSTRECT, WPARAM(bLarger), LP(lpRect));
}
// The control also adjusts the image indexes of its tabs after the removal, so tabs keep showing
// the same pictures. Removing the image directly from the list would leave those indexes out of
// step.
void CTabCtrl::RemoveImage(int nImage)
{
    Send(this, TCM_REMOVEIMAGE, WPARAM(nImage));
}
// Returns the tab under the point, or -1 if there is none. The caller fills in pt in client
// coordinates, and the control writes the flags member of the same structure.
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const
{
    return int(Send(this, TCM_HITTEST, 0, LP(pHitTestInfo)));
}
void CTabCtrl::DeselectAll(BOOL fExcludeFocus)
{
    Send(this, TCM_DESELECTALL, WPARAM(fExcludeFocus));
}
BOOL CTabCtrl::HighlightItem(int idItem, BOOL fHighlight)
{
    return BOOL(Send(this, TCM_HIGHLIGHTITEM, WPARAM(idItem), MAKELPARAM(fHighlight, 0)));
}
// Empty hook for owner-drawn tabs. A derived class that sets TCS_OWNERDRAWFIXED overrides it to
// paint; without an override such tabs get no content from here.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
}
// Handles drawing requests the parent window reflects back to this control. WM_DRAWITEM counts as
// consumed even if DrawItem is the empty base version, and everything else falls through to CWnd.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (OwnerDrawChild(message, lParam, pResult,
                       [](void* s, LPDRAWITEMSTRUCT d) { static_cast<CTabCtrl*>(s)->DrawItem(d); }, this))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CToolTipCtrl ---------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::CToolTipCtrl() = default;
CToolTipCtrl::~CToolTipCtrl()
{
    DestroyWindow();
}
BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateEx(pParentWnd, dwStyle, 0);
}
// A tooltip is a popup, not a child, so it goes directly to CWnd::CreateEx with WS_POPUP and no
// control ID. pParentWnd therefore becomes the owner. The zero size does no harm because the
// control sizes itself for the text it shows.
BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx)
{
    return CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                          pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr, nullptr);
}
// Builds the key that identifies a tool, which is the pair of hwnd and uId. The methods that add,
// query, change or remove a tool by window and ID all go through here, so pass the same pWnd and
// nIDTool each time or the control will not find the tool. Clearing the structure first also wipes
// any rect, text pointer or flags it held.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    std::memset(&ti, 0, sizeof(ti));
    ti.cbSize = sizeof(TOOLINFO);
    HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // An ID of 0 means the whole window is the tool: its handle becomes the uId, TTF_IDISHWND says
    // so, and the parent is named as the window to notify.
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(hwnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
    } else {
        ti.hwnd = hwnd;
        // Here the tool is a region inside pWnd, known by a number. TTF_SUBCLASS is set in neither
        // branch, so the tooltip does not watch mouse messages itself and depends on RelayEvent
        // being called.
        ti.uFlags = 0;
        ti.uId = nIDTool;
    }
}
void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // The zeroed buffer guarantees an empty string when no such tool exists. The text is limited
    // to 1024 characters including the terminator, matching the size passed in wParam.
    WCHAR buf[1024] = {};
    ti.lpszText = buf;
    Send(this, TTM_GETTEXTW, 1024, LP(&ti));
    str = buf;
}
BOOL CToolTipCtrl::GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    FillInToolInfo(ToolInfo, pWnd, nIDTool);
    // Must follow FillInToolInfo, which has just cleared the text pointer. It now points into the
    // caller's own object, so a copied CToolInfo would still refer to the buffer of the one it was
    // copied from.
    ToolInfo.lpszText = ToolInfo.szText;
    ToolInfo.szText[0] = 0;
    return BOOL(Send(this, TTM_GETTOOLINFOW, 0, LP(static_cast<TOOLINFO*>(&ToolInfo))));
}
BOOL CToolTipCtrl::GetToolInfo(LPTOOLINFO lpToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    if (!lpToolInfo)
        return FALSE;
    // Saved and restored around FillInToolInfo, which zeroes the structure. The caller's lpszText
    // is the buffer the control writes into, so it must be large enough for the tool's text, or
    // null if the text is not wanted.
    LPWSTR text = lpToolInfo->lpszText;
    FillInToolInfo(*lpToolInfo, pWnd, nIDTool);
    lpToolInfo->lpszText = text;
    return BOOL(Send(this, TTM_GETTOOLINFOW, 0, LP(lpToolInfo)));
}
// The caller supplies a complete structure, including cbSize, hwnd and uId, since nothing is
// filled in here. The usual way is to fetch it with GetToolInfo, change some fields and send it
// back.
void CToolTipCtrl::SetToolInfo(LPTOOLINFO lpToolInfo)
{
    Send(this, TTM_SETTOOLINFOW, 0, LP(lpToolInfo));
}
// Moves the active area of a region tool, in client coordinates of pWnd. A null lpRect leaves the
// cleared rectangle in place and so sends an empty one.
void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRect)
        ti.rect = *lpRect;
    Send(this, TTM_NEWTOOLRECTW, 0, LP(&ti));
}
int CToolTipCtrl::GetToolCount() const
{
    return int(Send(this, TTM_GETTOOLCOUNT));
}
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    return int(Send(this, TTM_GETDELAYTIME, WPARAM(dwDuration)));
}
// TTDT_AUTOMATIC derives all three delays from one number of milliseconds. With nDelay 500 the tip
// appears after 500, stays for ten times that (5000), and reappears on a neighbouring tool after a
// fifth (100).
void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    Send(this, TTM_SETDELAYTIME, TTDT_AUTOMATIC, LPARAM(nDelay));
}
// Sets a single delay, chosen by dwDuration. The time travels in the low 16 bits only, so 70000
// would arrive as 4464.
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    Send(this, TTM_SETDELAYTIME, WPARAM(dwDuration), MAKELPARAM(iTime, 0));
}
void CToolTipCtrl::GetMargin(LPRECT lprc) const
{
    Send(this, TTM_GETMARGIN, 0, LP(lprc));
}
void CToolTipCtrl::SetMargin(LPRECT lprc)
{
    Send(this, TTM_SETMARGIN, 0, LP(lprc));
}
int CToolTipCtrl::GetMaxTipWidth() const
{
    return int(Send(this, TTM_GETMAXTIPWIDTH));
}
// Giving a width also switches the tip to multi-line display, which is needed for line breaks in
// the text to take effect. A width of -1 removes the limit. The previous value is returned.
int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    return int(Send(this, TTM_SETMAXTIPWIDTH, 0, LPARAM(iWidth)));
}
COLORREF CToolTipCtrl::GetTipBkColor() const
{
    return COLORREF(Send(this, TTM_GETTIPBKCOLOR));
}
void CToolTipCtrl::SetTipBkColor(COLORREF clr)
{
    Send(this, TTM_SETTIPBKCOLOR, WPARAM(clr));
}
COLORREF CToolTipCtrl::GetTipTextColor() const
{
    return COLORREF(Send(this, TTM_GETTIPTEXTCOLOR));
}
void CToolTipCtrl::SetTipTextColor(COLORREF clr)
{
    Send(this, TTM_SETTIPTEXTCOLOR, WPARAM(clr));
}
// Set cbSize in the structure before calling. Passing null only asks whether a tool is current,
// without fetching its details.
BOOL CToolTipCtrl::GetCurrentTool(LPTOOLINFO lpToolInfo) const
{
    return BOOL(Send(this, TTM_GETCURRENTTOOLW, 0, LP(lpToolInfo)));
}
BOOL CToolTipCtrl::SetTitle(UINT uIcon, LPCTSTR lpstrTitle)
{
    return BOOL(Send(this, TTM_SETTITLEW, WPARAM(uIcon), LP(lpstrTitle)));
}
void CToolTipCtrl::Activate(BOOL bActivate)
{
    Send(this, TTM_ACTIVATE, WPARAM(bActivate));
}
// Registers a tool whose text is a string resource. The ID is packed into the text pointer and
// hinst names the module to load it from, so both fields are needed together.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Matters only for a region tool. If nIDTool is 0 the control uses the whole window and
    // ignores the rectangle.
    if (lpRectTool)
        ti.rect = *lpRectTool;
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = MAKEINTRESOURCEW(nIDText);
    return BOOL(Send(this, TTM_ADDTOOLW, 0, LP(&ti)));
}
// Registers a tool with literal text. Passing LPSTR_TEXTCALLBACK also works, as the pointer value
// goes through unchanged, and the window in ti.hwnd is then asked for the text with TTN_NEEDTEXT
// each time.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool)
        ti.rect = *lpRectTool;
    ti.lpszText = const_cast<LPWSTR>(lpszText);
    return BOOL(Send(this, TTM_ADDTOOLW, 0, LP(&ti)));
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    Send(this, TTM_DELTOOLW, 0, LP(&ti));
}
BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const
{
    TTHITTESTINFOW hti{};
    hti.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    hti.pt = pt;
    // The nested structure needs its own size set, because the control checks it before filling in
    // the tool it found.
    hti.ti.cbSize = sizeof(TOOLINFO);
    BOOL ok = BOOL(Send(this, TTM_HITTESTW, 0, LP(&hti)));
    // The caller's structure is replaced as a whole, but only on a hit; after a miss it keeps its
    // earlier contents.
    if (ok && lpToolInfo)
        *lpToolInfo = hti.ti;
    return ok;
}
// Feeds mouse messages to the tooltip so it can time and position itself. Usually called from the
// owner's PreTranslateMessage. Without it the tools added here stay silent, as they are registered
// without TTF_SUBCLASS.
void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    Send(this, TTM_RELAYEVENT, 0, LP(lpMsg));
}
// Changes the text of an existing tool. The tool is found by the same window and ID it was added
// with.
void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPWSTR>(lpszText);
    Send(this, TTM_UPDATETIPTEXTW, 0, LP(&ti));
}
void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = MAKEINTRESOURCEW(nIDText);
    Send(this, TTM_UPDATETIPTEXTW, 0, LP(&ti));
}
void CToolTipCtrl::Update()
{
    Send(this, TTM_UPDATE);
}
void CToolTipCtrl::Pop()
{
    Send(this, TTM_POP);
}
// Shows the tip at the position of the last mouse message, without waiting for the initial delay.
// Pop is the counterpart that hides it.
void CToolTipCtrl::Popup()
{
    Send(this, TTM_POPUP);
}

// ---- CSpinButtonCtrl ----------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

CSpinButtonCtrl::CSpinButtonCtrl() = default;
CSpinButtonCtrl::~CSpinButtonCtrl()
{
    DestroyWindow();
}
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, UPDOWN_CLASSW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CSpinButtonCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, UPDOWN_CLASSW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel)
{
    return BOOL(Send(this, UDM_SETACCEL, WPARAM(nAccel), LP(pAccel)));
}
UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const
{
    return UINT(Send(this, UDM_GETACCEL, WPARAM(nAccel), LP(pAccel)));
}
// Base 10 or 16 is accepted. The previous base comes back, or 0 if the new one was refused.
int CSpinButtonCtrl::SetBase(int nBase)
{
    return int(Send(this, UDM_SETBASE, WPARAM(nBase)));
}
UINT CSpinButtonCtrl::GetBase() const
{
    return UINT(Send(this, UDM_GETBASE));
}
// Returns the previous buddy. By MFC convention a pointer from FromHandle may be a temporary
// wrapper, so use it at once and neither store nor delete it.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    return CWnd::FromHandle(
        reinterpret_cast<HWND>(Send(this, UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->GetSafeHwnd() : nullptr))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(Send(this, UDM_GETBUDDY)));
}
// Only the low word of the reply holds the previous position, so it is cut out and sign-extended.
// An old position of -5 comes back as 0xFFFB and becomes -5 rather than 65531. Positions outside
// 16 bits need SetPos32.
int CSpinButtonCtrl::SetPos(int nPos)
{
    return int(short(LOWORD(Send(this, UDM_SETPOS, 0, MAKELPARAM(nPos, 0)))));
}
// Hands on the raw reply: the position is in the low word and a nonzero high word signals an
// error, for example when the buddy's text is not a valid number. GetPos32 reports the two
// separately.
int CSpinButtonCtrl::GetPos() const
{
    return int(Send(this, UDM_GETPOS));
}
// UDM_SETRANGE wants the upper limit in the low word and the lower limit in the high word, the
// opposite of the progress bar's message. An upper limit below the lower one is allowed and
// reverses the direction of the arrows.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper)
{
    Send(this, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    Send(this, UDM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper));
}
DWORD CSpinButtonCtrl::GetRange() const
{
    return DWORD(Send(this, UDM_GETRANGE));
}
// Unpacks the DWORD from the other overload, using short so that negative limits survive. For a
// range of -10 to 100 the reply is 0xFFF60064, giving lower -10 and upper 100.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    DWORD r = GetRange();
    lower = short(HIWORD(r));
    upper = short(LOWORD(r));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    Send(this, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), LP(&upper));
}
int CSpinButtonCtrl::SetPos32(int nPos)
{
    return int(Send(this, UDM_SETPOS32, 0, LPARAM(nPos)));
}
// lpbError may be null. Otherwise it receives TRUE when the position could not be read, in which
// case the returned number should not be trusted.
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const
{
    return int(Send(this, UDM_GETPOS32, 0, LP(lpbError)));
}

// ---- CProgressCtrl ------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

CProgressCtrl::CProgressCtrl() = default;
CProgressCtrl::~CProgressCtrl()
{
    DestroyWindow();
}
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, PROGRESS_CLASSW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CProgressCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, PROGRESS_CLASSW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
// Lower limit in the low word, upper in the high word. Use SetRange32 for limits that do not fit
// in 16 bits.
void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    Send(this, PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper));
}
void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    Send(this, PBM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper));
}
// The control fills the structure with both limits. The FALSE only chooses which one is also the
// message's return value, and that is ignored here.
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    PBRANGE range{};
    Send(this, PBM_GETRANGE, FALSE, LP(&range));
    nLower = range.iLow;
    nUpper = range.iHigh;
}
int CProgressCtrl::GetPos() const
{
    return int(Send(this, PBM_GETPOS));
}
// Adds nPos to the current position, and the control keeps the sum within the range. The result is
// the position before the move, as with SetPos and StepIt.
int CProgressCtrl::OffsetPos(int nPos)
{
    return int(Send(this, PBM_DELTAPOS, WPARAM(nPos)));
}
int CProgressCtrl::SetStep(int nStep)
{
    return int(Send(this, PBM_SETSTEP, WPARAM(nStep)));
}
int CProgressCtrl::GetStep() const
{
    return int(Send(this, PBM_GETSTEP));
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew)
{
    return COLORREF(Send(this, PBM_SETBKCOLOR, 0, LPARAM(clrNew)));
}
COLORREF CProgressCtrl::GetBkColor() const
{
    return COLORREF(Send(this, PBM_GETBKCOLOR));
}
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar)
{
    return COLORREF(Send(this, PBM_SETBARCOLOR, 0, LPARAM(clrBar)));
}
COLORREF CProgressCtrl::GetBarColor() const
{
    return COLORREF(Send(this, PBM_GETBARCOLOR));
}
// Runs only on a bar created with, or later given, the PBS_MARQUEE style. nInterval is the time
// between animation steps in milliseconds, with 0 selecting the control's default.
BOOL CProgressCtrl::SetMarquee(BOOL fMarqueeMode, int nInterval)
{
    return BOOL(Send(this, PBM_SETMARQUEE, WPARAM(fMarqueeMode), LPARAM(nInterval)));
}
int CProgressCtrl::SetState(int iState)
{
    return int(Send(this, PBM_SETSTATE, WPARAM(iState)));
}
int CProgressCtrl::GetState() const
{
    return int(Send(this, PBM_GETSTATE));
}
int CProgressCtrl::SetPos(int nPos)
{
    return int(Send(this, PBM_SETPOS, WPARAM(nPos)));
}
// Advances by the amount from SetStep. On passing the maximum the bar starts again from the
// minimum instead of stopping at the end.
int CProgressCtrl::StepIt()
{
    return int(Send(this, PBM_STEPIT));
}

// ---- CSliderCtrl ---------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

CSliderCtrl::CSliderCtrl() = default;
CSliderCtrl::~CSliderCtrl()
{
    DestroyWindow();
}
BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, TRACKBAR_CLASSW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CSliderCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, TRACKBAR_CLASSW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
int CSliderCtrl::GetLineSize() const
{
    return int(Send(this, TBM_GETLINESIZE));
}
int CSliderCtrl::SetLineSize(int nSize)
{
    return int(Send(this, TBM_SETLINESIZE, 0, LPARAM(nSize)));
}
int CSliderCtrl::GetPageSize() const
{
    return int(Send(this, TBM_GETPAGESIZE));
}
int CSliderCtrl::SetPageSize(int nSize)
{
    return int(Send(this, TBM_SETPAGESIZE, 0, LPARAM(nSize)));
}
int CSliderCtrl::GetRangeMax() const
{
    return int(Send(this, TBM_GETRANGEMAX));
}
int CSliderCtrl::GetRangeMin() const
{
    return int(Send(this, TBM_GETRANGEMIN));
}
void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw)
{
    Send(this, TBM_SETRANGEMIN, WPARAM(bRedraw), LPARAM(nMin));
}
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw)
{
    Send(this, TBM_SETRANGEMAX, WPARAM(bRedraw), LPARAM(nMax));
}
// Sends the two limits separately and asks for a repaint only with the second, so the control is
// not drawn with the new minimum and the old maximum.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
}
void CSliderCtrl::GetSelection(int& nMin, int& nMax) const
{
    nMin = int(Send(this, TBM_GETSELSTART));
    nMax = int(Send(this, TBM_GETSELEND));
}
// Redraw is off for the start and on for the end, so both changes appear in one repaint. The
// selection is visible only on a slider with TBS_ENABLESELRANGE.
void CSliderCtrl::SetSelection(int nMin, int nMax)
{
    Send(this, TBM_SETSELSTART, FALSE, LPARAM(nMin));
    Send(this, TBM_SETSELEND, TRUE, LPARAM(nMax));
}
void CSliderCtrl::GetChannelRect(LPRECT lprc) const
{
    Send(this, TBM_GETCHANNELRECT, 0, LP(lprc));
}
void CSliderCtrl::GetThumbRect(LPRECT lprc) const
{
    Send(this, TBM_GETTHUMBRECT, 0, LP(lprc));
}
int CSliderCtrl::GetPos() const
{
    return int(Send(this, TBM_GETPOS));
}
void CSliderCtrl::SetPos(int nPos)
{
    Send(this, TBM_SETPOS, TRUE, LPARAM(nPos));
}
// The count includes the ticks at both ends of the range, whereas the indexes taken by GetTic and
// GetTicPos start after the first one.
UINT CSliderCtrl::GetNumTics() const
{
    return UINT(Send(this, TBM_GETNUMTICS));
}
// The array belongs to the slider and may change or move when ticks do, so do not free it or keep
// the pointer. It leaves out the first and last tick, which makes it two entries shorter than
// GetNumTics reports.
DWORD* CSliderCtrl::GetTicArray() const
{
    return reinterpret_cast<DWORD*>(Send(this, TBM_GETPTICS));
}
// Returns the tick's logical position, or -1 if the index is out of range. GetTicPos takes the
// same index but answers in client pixels.
int CSliderCtrl::GetTic(int nTic) const
{
    return int(Send(this, TBM_GETTIC, WPARAM(nTic)));
}
int CSliderCtrl::GetTicPos(int nTic) const
{
    return int(Send(this, TBM_GETTICPOS, WPARAM(nTic)));
}
BOOL CSliderCtrl::SetTic(int nTic)
{
    return BOOL(Send(this, TBM_SETTIC, 0, LPARAM(nTic)));
}
// Has an effect only with the TBS_AUTOTICKS style. A frequency of 10 on a range of 0 to 100 places
// a tick at every tenth value.
void CSliderCtrl::SetTicFreq(int nFreq)
{
    Send(this, TBM_SETTICFREQ, WPARAM(nFreq));
}
CWnd* CSliderCtrl::GetBuddy(BOOL fLocation) const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(Send(this, TBM_GETBUDDY, WPARAM(fLocation))));
}
// fLocation picks the side: TRUE is left of a horizontal slider or above a vertical one, FALSE the
// right or below. The previous buddy on that side is returned.
CWnd* CSliderCtrl::SetBuddy(CWnd* pWndBuddy, BOOL fLocation)
{
    return CWnd::FromHandle(
        reinterpret_cast<HWND>(Send(this, TBM_SETBUDDY, WPARAM(fLocation), LP(pWndBuddy ? pWndBuddy->GetSafeHwnd() : nullptr))));
}
int CSliderCtrl::GetThumbLength() const
{
    return int(Send(this, TBM_GETTHUMBLENGTH));
}
// The control honours a new length only if it has the TBS_FIXEDLENGTH style.
void CSliderCtrl::SetThumbLength(int nLength)
{
    Send(this, TBM_SETTHUMBLENGTH, WPARAM(nLength));
}
void CSliderCtrl::ClearSel(BOOL bRedraw)
{
    Send(this, TBM_CLEARSEL, WPARAM(bRedraw));
}
void CSliderCtrl::ClearTics(BOOL bRedraw)
{
    Send(this, TBM_CLEARTICS, WPARAM(bRedraw));
}
// Writes the current position back, so the control limits it to the present range and redraws the
// thumb. Useful after the range has been changed.
void CSliderCtrl::VerifyPos()
{
    Send(this, TBM_SETPOS, TRUE, LPARAM(GetPos()));
}

// ---- CDateTimeCtrl ----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

CDateTimeCtrl::CDateTimeCtrl() = default;
CDateTimeCtrl::~CDateTimeCtrl()
{
    DestroyWindow();
}
BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, DATETIMEPICK_CLASSW, 0, dwStyle, rect, pParentWnd, nID);
}
COLORREF CDateTimeCtrl::GetMonthCalColor(int iColor) const
{
    return COLORREF(Send(this, DTM_GETMCCOLOR, WPARAM(iColor)));
}
COLORREF CDateTimeCtrl::SetMonthCalColor(int iColor, COLORREF ref)
{
    return COLORREF(Send(this, DTM_SETMCCOLOR, WPARAM(iColor), LPARAM(ref)));
}
// A null format returns the control to the display its window style implies.
BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat)
{
    return BOOL(Send(this, DTM_SETFORMATW, 0, LP(pstrFormat)));
}
// The calendar exists only while the drop-down is open, so the handle is null outside the time
// between DTN_DROPDOWN and DTN_CLOSEUP. Do not keep the wrapper once it closes.
CMonthCalCtrl* CDateTimeCtrl::GetMonthCalCtrl() const
{
    return platform::ui::cc::WrapperFor<CMonthCalCtrl>(reinterpret_cast<HWND>(Send(this, DTM_GETMONTHCAL)));
}
CFont* CDateTimeCtrl::GetMonthCalFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(Send(this, DTM_GETMCFONT)));
}
void CDateTimeCtrl::SetMonthCalFont(HFONT hFont, BOOL bRedraw)
{
    Send(this, DTM_SETMCFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(bRedraw, 0));
}
// Each limit counts only if the pointer is given, its status is valid and the conversion succeeds;
// otherwise its flag stays off and the control does not read that array entry. With only a
// maximum, flags is GDTR_MAX and st[0] stays zeroed.
BOOL CDateTimeCtrl::SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange)
{
    SYSTEMTIME st[2] = {};
    WPARAM flags = 0;
    if (pMinRange && pMinRange->GetStatus() == COleDateTime::valid && pMinRange->GetAsSystemTime(st[0]))
        flags |= GDTR_MIN;
    if (pMaxRange && pMaxRange->GetStatus() == COleDateTime::valid && pMaxRange->GetAsSystemTime(st[1]))
        flags |= GDTR_MAX;
    return BOOL(Send(this, DTM_SETRANGE, flags, LP(st)));
}
// A limit the control does not have is reported as status null, so callers should check the status
// before using the date. The returned flags say the same thing. Either pointer may be null.
DWORD CDateTimeCtrl::GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const
{
    SYSTEMTIME st[2] = {};
    DWORD r = DWORD(Send(this, DTM_GETRANGE, 0, LP(st)));
    if (pMinRange) {
        if (r & GDTR_MIN)
            *pMinRange = COleDateTime(st[0]);
        else
            pMinRange->SetStatus(COleDateTime::null);
    }
    if (pMaxRange) {
        if (r & GDTR_MAX)
            *pMaxRange = COleDateTime(st[1]);
        else
            pMaxRange->SetStatus(COleDateTime::null);
    }
    return r;
}
BOOL CDateTimeCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange)
{
    SYSTEMTIME st[2] = {};
    WPARAM flags = 0;
    if (pMinRange && pMinRange->GetAsSystemTime(st[0]))
        flags |= GDTR_MIN;
    if (pMaxRange && pMaxRange->GetAsSystemTime(st[1]))
        flags |= GDTR_MAX;
    return BOOL(Send(this, DTM_SETRANGE, flags, LP(st)));
}
// CTime has no status to mark a missing limit, so CTime(0) stands in for it. Check GDTR_MIN and
// GDTR_MAX in the result to tell that apart from a real limit at that time.
DWORD CDateTimeCtrl::GetRange(CTime* pMinRange, CTime* pMaxRange) const
{
    SYSTEMTIME st[2] = {};
    DWORD r = DWORD(Send(this, DTM_GETRANGE, 0, LP(st)));
    if (pMinRange)
        *pMinRange = (r & GDTR_MIN) ? CTime(st[0]) : CTime(0);
    if (pMaxRange)
        *pMaxRange = (r & GDTR_MAX) ? CTime(st[1]) : CTime(0);
    return r;
}
// A valid date is set, a null one clears the control through GDT_NONE, and an invalid one returns
// FALSE without sending anything. Clearing works only with the DTS_SHOWNONE style.
BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew)
{
    SYSTEMTIME st{};
    if (timeNew.GetStatus() == COleDateTime::valid && timeNew.GetAsSystemTime(st))
        return BOOL(Send(this, DTM_SETSYSTEMTIME, GDT_VALID, LP(&st)));
    if (timeNew.GetStatus() == COleDateTime::null)
        return BOOL(Send(this, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    return FALSE;
}
// Null clears the control, while a time that cannot be converted fails and leaves the current
// value in place.
BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew)
{
    SYSTEMTIME st{};
    if (!pTimeNew)
        return BOOL(Send(this, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    if (!pTimeNew->GetAsSystemTime(st))
        return FALSE;
    return BOOL(Send(this, DTM_SETSYSTEMTIME, GDT_VALID, LP(&st)));
}
BOOL CDateTimeCtrl::SetTime(LPSYSTEMTIME pTimeNew)
{
    return BOOL(Send(this, DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE, LP(pTimeNew)));
}
// Returns TRUE for a cleared control as well as for a date, so check timeDest's status: null means
// nothing is chosen, invalid goes with the FALSE result.
BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const
{
    SYSTEMTIME st{};
    DWORD r = DWORD(Send(this, DTM_GETSYSTEMTIME, 0, LP(&st)));
    if (r == GDT_VALID) {
        timeDest = COleDateTime(st);
        return TRUE;
    }
    timeDest.SetStatus(r == GDT_NONE ? COleDateTime::null : COleDateTime::invalid);
    return r == GDT_NONE;
}
// Returns the control's code, not a BOOL: GDT_VALID is 0, so testing the result as true or false
// reads backwards. timeDest is written only for GDT_VALID.
DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const
{
    SYSTEMTIME st{};
    DWORD r = DWORD(Send(this, DTM_GETSYSTEMTIME, 0, LP(&st)));
    if (r == GDT_VALID)
        timeDest = CTime(st);
    return r;
}
DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const
{
    return DWORD(Send(this, DTM_GETSYSTEMTIME, 0, LP(pTimeDest)));
}

// ---- CMonthCalCtrl -------------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)

CMonthCalCtrl::CMonthCalCtrl() = default;
CMonthCalCtrl::~CMonthCalCtrl()
{
    DestroyWindow();
}
BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, MONTHCAL_CLASSW, 0, dwStyle, rect, pParentWnd, nID);
}
// Creates the calendar at a point and lets it choose its size. The window must exist before it can
// be measured, as the size depends on its font, so it starts as a 10 by 10 placeholder and is then
// resized. A measured rectangle of 0,0 to 220,160 gives a window of 220 by 160 with its corner
// still at pt.
BOOL CMonthCalCtrl::Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID)
{
    if (!Create(dwStyle, RECT{pt.x, pt.y, pt.x + 10, pt.y + 10}, pParentWnd, nID))
        return FALSE;
    RECT rc{};
    GetMinReqRect(&rc);
    SetWindowPos(nullptr, pt.x, pt.y, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}
BOOL CMonthCalCtrl::GetMinReqRect(RECT* pRect) const
{
    return BOOL(Send(this, MCM_GETMINREQRECT, 0, LP(pRect)));
}
// Sets how many months a click on an arrow scrolls. 0 restores the default, which is the number of
// months on display.
int CMonthCalCtrl::SetMonthDelta(int iDelta)
{
    return int(Send(this, MCM_SETMONTHDELTA, WPARAM(iDelta)));
}
int CMonthCalCtrl::GetMonthDelta() const
{
    return int(Send(this, MCM_GETMONTHDELTA));
}
// Days run from 0 for Monday to 6 for Sunday. The result is not success or failure: TRUE means the
// previous first day had been set to something other than the locale's. lpnOld, if given, receives
// that previous day.
BOOL CMonthCalCtrl::SetFirstDayOfWeek(int iDay, int* lpnOld)
{
    DWORD r = DWORD(Send(this, MCM_SETFIRSTDAYOFWEEK, 0, LPARAM(iDay)));
    if (lpnOld)
        *lpnOld = int(LOWORD(r));
    return HIWORD(r) != 0;
}
// *pbLocal becomes TRUE when the first day differs from the locale setting, despite what the name
// suggests. A reply of 0x00010006 means Sunday, overriding the locale.
int CMonthCalCtrl::GetFirstDayOfWeek(BOOL* pbLocal) const
{
    DWORD r = DWORD(Send(this, MCM_GETFIRSTDAYOFWEEK));
    if (pbLocal)
        *pbLocal = HIWORD(r) != 0;
    return int(LOWORD(r));
}
COLORREF CMonthCalCtrl::GetColor(int nRegion) const
{
    return COLORREF(Send(this, MCM_GETCOLOR, WPARAM(nRegion)));
}
COLORREF CMonthCalCtrl::SetColor(int nRegion, COLORREF ref)
{
    return COLORREF(Send(this, MCM_SETCOLOR, WPARAM(nRegion), LPARAM(ref)));
}
// FALSE means the date could not be converted and nothing was sent. TRUE means only that the
// message went out, as MCM_SETTODAY gives no result.
BOOL CMonthCalCtrl::SetToday(const COleDateTime& refDateTime)
{
    SYSTEMTIME st{};
    if (!refDateTime.GetAsSystemTime(st))
        return FALSE;
    Send(this, MCM_SETTODAY, 0, LP(&st));
    return TRUE;
}
BOOL CMonthCalCtrl::SetToday(const CTime* pDateTime)
{
    SYSTEMTIME st{};
    if (!pDateTime || !pDateTime->GetAsSystemTime(st))
        return FALSE;
    Send(this, MCM_SETTODAY, 0, LP(&st));
    return TRUE;
}
// Null is meaningful here, unlike in the CTime overload: the control goes back to following the
// system date.
BOOL CMonthCalCtrl::SetToday(const LPSYSTEMTIME pDateTime)
{
    Send(this, MCM_SETTODAY, 0, LP(pDateTime));
    return TRUE;
}
BOOL CMonthCalCtrl::GetToday(CTime& refTime) const
{
    SYSTEMTIME st{};
    if (!Send(this, MCM_GETTODAY, 0, LP(&st)))
        return FALSE;
    refTime = CTime(st);
    return TRUE;
}
BOOL CMonthCalCtrl::GetToday(COleDateTime& refDateTime) const
{
    SYSTEMTIME st{};
    if (!Send(this, MCM_GETTODAY, 0, LP(&st)))
        return FALSE;
    refDateTime = COleDateTime(st);
    return TRUE;
}
BOOL CMonthCalCtrl::GetToday(LPSYSTEMTIME pDateTime) const
{
    return BOOL(Send(this, MCM_GETTODAY, 0, LP(pDateTime)));
}
// Fails on a calendar with MCS_MULTISELECT, where there is a range instead of a single date. The
// two overloads below build on this one.
BOOL CMonthCalCtrl::GetCurSel(LPSYSTEMTIME pDateTime) const
{
    return BOOL(Send(this, MCM_GETCURSEL, 0, LP(pDateTime)));
}
BOOL CMonthCalCtrl::GetCurSel(CTime& refDateTime) const
{
    SYSTEMTIME st{};
    if (!GetCurSel(&st))
        return FALSE;
    // Only the date part of the selection matters. Setting the time to midnight makes two readings
    // of the same day compare equal.
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
    refDateTime = CTime(st);
    return TRUE;
}
BOOL CMonthCalCtrl::GetCurSel(COleDateTime& refDateTime) const
{
    SYSTEMTIME st{};
    if (!GetCurSel(&st))
        return FALSE;
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
    refDateTime = COleDateTime(st);
    return TRUE;
}
BOOL CMonthCalCtrl::SetCurSel(const LPSYSTEMTIME pDateTime)
{
    return BOOL(Send(this, MCM_SETCURSEL, 0, LP(pDateTime)));
}
// Stops at a failed conversion without sending, so FALSE can mean either an unusable time or a
// refusal by the control.
BOOL CMonthCalCtrl::SetCurSel(const CTime& refDateTime)
{
    SYSTEMTIME st{};
    return refDateTime.GetAsSystemTime(st) && SetCurSel(&st);
}
BOOL CMonthCalCtrl::SetCurSel(const COleDateTime& refDateTime)
{
    SYSTEMTIME st{};
    return refDateTime.GetAsSystemTime(st) && SetCurSel(&st);
}
int CMonthCalCtrl::GetMaxSelCount() const
{
    return int(Send(this, MCM_GETMAXSELCOUNT));
}
// Applies only to a calendar with MCS_MULTISELECT and fails on others.
BOOL CMonthCalCtrl::SetMaxSelCount(int nMax)
{
    return BOOL(Send(this, MCM_SETMAXSELCOUNT, WPARAM(nMax)));
}
BOOL CMonthCalCtrl::SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange)
{
    SYSTEMTIME st[2] = {};
    WPARAM flags = 0;
    if (pMinRange && pMinRange->GetStatus() == COleDateTime::valid && pMinRange->GetAsSystemTime(st[0]))
        flags |= GDTR_MIN;
    if (pMaxRange && pMaxRange->GetStatus() == COleDateTime::valid && pMaxRange->GetAsSystemTime(st[1]))
        flags |= GDTR_MAX;
    return BOOL(Send(this, MCM_SETRANGE, flags, LP(st)));
}
DWORD CMonthCalCtrl::GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const
{
    SYSTEMTIME st[2] = {};
    DWORD r = DWORD(Send(this, MCM_GETRANGE, 0, LP(st)));
    if (pMinRange) {
        if (r & GDTR_MIN)
            *pMinRange = COleDateTime(st[0]);
        else
            pMinRange->SetStatus(COleDateTime::null);
    }
    if (pMaxRange) {
        if (r & GDTR_MAX)
            *pMaxRange = COleDateTime(st[1]);
        else
            pMaxRange->SetStatus(COleDateTime::null);
    }
    return r;
}
BOOL CMonthCalCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange)
{
    SYSTEMTIME st[2] = {};
    WPARAM flags = 0;
    if (pMinRange && pMinRange->GetAsSystemTime(st[0]))
        flags |= GDTR_MIN;
    if (pMaxRange && pMaxRange->GetAsSystemTime(st[1]))
        flags |= GDTR_MAX;
    return BOOL(Send(this, MCM_SETRANGE, flags, LP(st)));
}
DWORD CMonthCalCtrl::GetRange(CTime* pMinRange, CTime* pMaxRange) const
{
    SYSTEMTIME st[2] = {};
    DWORD r = DWORD(Send(this, MCM_GETRANGE, 0, LP(st)));
    if (pMinRange)
        *pMinRange = (r & GDTR_MIN) ? CTime(st[0]) : CTime(0);
    if (pMaxRange)
        *pMaxRange = (r & GDTR_MAX) ? CTime(st[1]) : CTime(0);
    return r;
}
// Copies the limits into adjacent entries because the message expects an array of two, while the
// caller's structures may lie anywhere. Null leaves that side without a flag.
BOOL CMonthCalCtrl::SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange)
{
    SYSTEMTIME st[2] = {};
    WPARAM flags = 0;
    if (pMinRange) {
        st[0] = *pMinRange;
        flags |= GDTR_MIN;
    }
    if (pMaxRange) {
        st[1] = *pMaxRange;
        flags |= GDTR_MAX;
    }
    return BOOL(Send(this, MCM_SETRANGE, flags, LP(st)));
}
// Both entries are copied whether or not the matching limit exists, so the returned flags are the
// only sign of which ones hold a real date.
DWORD CMonthCalCtrl::GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const
{
    SYSTEMTIME st[2] = {};
    DWORD r = DWORD(Send(this, MCM_GETRANGE, 0, LP(st)));
    if (pMinRange)
        *pMinRange = st[0];
    if (pMaxRange)
        *pMaxRange = st[1];
    return r;
}

// ---- CIPAddressCtrl -----------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

CIPAddressCtrl::CIPAddressCtrl() = default;
CIPAddressCtrl::~CIPAddressCtrl()
{
    DestroyWindow();
}
BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_IPADDRESSW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CIPAddressCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, WC_IPADDRESSW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
BOOL CIPAddressCtrl::IsBlank() const
{
    return BOOL(Send(this, IPM_ISBLANK));
}
void CIPAddressCtrl::ClearAddress()
{
    Send(this, IPM_CLEARADDRESS);
}
// Returns the number of fields that are not blank, so 4 means a complete entry. The first field is
// the highest byte: 0x01020304 splits into 1, 2, 3 and 4. Blank fields come out as 0, which only
// the count gives away.
int CIPAddressCtrl::GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3)
{
    DWORD addr = 0;
    int n = int(Send(this, IPM_GETADDRESS, 0, LP(&addr)));
    nField0 = BYTE(FIRST_IPADDRESS(addr));
    nField1 = BYTE(SECOND_IPADDRESS(addr));
    nField2 = BYTE(THIRD_IPADDRESS(addr));
    nField3 = BYTE(FOURTH_IPADDRESS(addr));
    return n;
}
int CIPAddressCtrl::GetAddress(DWORD& dwAddress)
{
    return int(Send(this, IPM_GETADDRESS, 0, LP(&dwAddress)));
}
void CIPAddressCtrl::SetAddress(DWORD dwAddress)
{
    Send(this, IPM_SETADDRESS, 0, LPARAM(dwAddress));
}
void CIPAddressCtrl::SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3)
{
    Send(this, IPM_SETADDRESS, 0, MAKEIPADDRESS(nField0, nField1, nField2, nField3));
}
// Fields are numbered 0 to 3. A higher number moves the focus to the first blank field, or to the
// first field if all are filled.
void CIPAddressCtrl::SetFieldFocus(WORD nField)
{
    Send(this, IPM_SETFOCUS, WPARAM(nField));
}
// The limits share one word, upper in the high byte: 10 to 20 is sent as 0x140A.
void CIPAddressCtrl::SetFieldRange(int nField, BYTE nLower, BYTE nUpper)
{
    Send(this, IPM_SETRANGE, WPARAM(nField), MAKEIPRANGE(nLower, nUpper));
}

// ---- CRichEditCtrl ----------------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

CRichEditCtrl::CRichEditCtrl() = default;
CRichEditCtrl::~CRichEditCtrl()
{
    DestroyWindow();
}
// RICHEDIT_CLASSW is registered by the rich edit library when it loads, not by the common
// controls, so that library has to be loaded by the time the window is created.
BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, RICHEDIT_CLASSW, 0, dwStyle, rect, pParentWnd, nID);
}
BOOL CRichEditCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return platform::ui::cc::CreateCcControl(this, RICHEDIT_CLASSW, dwExStyle, dwStyle, rect, pParentWnd, nID);
}
BOOL CRichEditCtrl::CanUndo() const
{
    return BOOL(Send(this, EM_CANUNDO));
}
BOOL CRichEditCtrl::CanRedo() const
{
    return BOOL(Send(this, EM_CANREDO));
}
int CRichEditCtrl::GetLineCount() const
{
    return int(Send(this, EM_GETLINECOUNT));
}
BOOL CRichEditCtrl::GetModify() const
{
    return BOOL(Send(this, EM_GETMODIFY));
}
void CRichEditCtrl::SetModify(BOOL bModified)
{
    Send(this, EM_SETMODIFY, WPARAM(bModified));
}
void CRichEditCtrl::GetRect(LPRECT lpRect) const
{
    Send(this, EM_GETRECT, 0, LP(lpRect));
}
// A null rectangle resets the formatting area to the control's default.
void CRichEditCtrl::SetRect(LPCRECT lpRect)
{
    Send(this, EM_SETRECT, 0, LP(lpRect));
}
// Rich edit returns the position through a point passed in wParam, with the character index in
// lParam. A plain edit control uses this message differently, so the call cannot be reused for
// one.
CPoint CRichEditCtrl::GetCharPos(long lChar) const
{
    POINT pt{};
    Send(this, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), LPARAM(lChar));
    return CPoint(pt);
}
UINT CRichEditCtrl::SetOptions(WORD wOp, DWORD dwFlags)
{
    return UINT(Send(this, EM_SETOPTIONS, WPARAM(wOp), LPARAM(dwFlags)));
}
UINT CRichEditCtrl::GetOptions() const
{
    return UINT(Send(this, EM_GETOPTIONS));
}
// The caller must store the buffer's size in its first word before the call, which the overload
// with nMaxLength does itself. The copied line has no terminating null, so rely on the returned
// count.
int CRichEditCtrl::GetLine(int nIndex, LPTSTR lpszBuffer) const
{
    return int(Send(this, EM_GETLINE, WPARAM(nIndex), LP(lpszBuffer)));
}
int CRichEditCtrl::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // Rejects a buffer that could not even hold the size marker written next.
    if (!lpszBuffer || nMaxLength <= 0)
        return 0;
    lpszBuffer[0] = WCHAR(nMaxLength);  // EM_GETLINE reads the size from the first character
    return int(Send(this, EM_GETLINE, WPARAM(nIndex), LP(lpszBuffer)));
}
BOOL CRichEditCtrl::CanPaste(UINT nFormat) const
{
    return BOOL(Send(this, EM_CANPASTE, WPARAM(nFormat)));
}
void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    CHARRANGE cr{};
    Send(this, EM_EXGETSEL, 0, LP(&cr));
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}
void CRichEditCtrl::GetSel(CHARRANGE& cr) const
{
    Send(this, EM_EXGETSEL, 0, LP(&cr));
}
// Caps what the user can type or paste. A value of 0 selects the control's default of 64K
// characters.
void CRichEditCtrl::LimitText(long nChars)
{
    Send(this, EM_EXLIMITTEXT, 0, LPARAM(nChars));
}
long CRichEditCtrl::LineFromChar(long nIndex) const
{
    return long(Send(this, EM_EXLINEFROMCHAR, 0, LPARAM(nIndex)));
}
// A start of 0 with an end of -1 selects the whole text.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    CHARRANGE cr{LONG(nStartChar), LONG(nEndChar)};
    Send(this, EM_EXSETSEL, 0, LP(&cr));
}
void CRichEditCtrl::SetSel(CHARRANGE& cr)
{
    Send(this, EM_EXSETSEL, 0, LP(&cr));
}
// cbSize tells the control which version of the structure it received, and it refuses unknown
// sizes. The CHARFORMAT2 overload sets the larger size to get the additional fields too. The same
// pattern holds for the other format methods below.
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof(CHARFORMAT);
    return DWORD(Send(this, EM_GETCHARFORMAT, SCF_DEFAULT, LP(&cf)));
}
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT2& cf) const
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return DWORD(Send(this, EM_GETCHARFORMAT, SCF_DEFAULT, LP(&cf)));
}
// In the returned mask, a bit is set only for attributes that are uniform across the selection. If
// half the selected text is bold, CFM_BOLD is absent.
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof(CHARFORMAT);
    return DWORD(Send(this, EM_GETCHARFORMAT, SCF_SELECTION, LP(&cf)));
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& cf) const
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return DWORD(Send(this, EM_GETCHARFORMAT, SCF_SELECTION, LP(&cf)));
}
long CRichEditCtrl::GetEventMask() const
{
    return long(Send(this, EM_GETEVENTMASK));
}
long CRichEditCtrl::GetLimitText() const
{
    return long(Send(this, EM_GETLIMITTEXT));
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
    pf.cbSize = sizeof(PARAFORMAT);
    return DWORD(Send(this, EM_GETPARAFORMAT, 0, LP(&pf)));
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2& pf) const
{
    pf.cbSize = sizeof(PARAFORMAT2);
    return DWORD(Send(this, EM_GETPARAFORMAT, 0, LP(&pf)));
}
// The buffer is sized from the selection because EM_GETSELTEXT takes no length. A selection from 5
// to 9 gives n = 4 and room for 5 characters, the extra one for the terminator.
CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr{};
    Send(this, EM_EXGETSEL, 0, LP(&cr));
    CString s;
    int n = std::max<int>(0, cr.cpMax - cr.cpMin);
    LPWSTR buf = s.GetBufferSetLength(n + 1);
    int got = int(Send(this, EM_GETSELTEXT, 0, LP(buf)));
    // Limits the reported count to 0 through n, so the string's length never covers the terminator
    // slot or a negative reply.
    s.ReleaseBuffer(std::max(0, std::min(got, n)));
    return s;
}
// Copies the characters from nFirst up to but not including nLast, where -1 means the end of the
// text. For 3 to 10, n is 7 and the buffer holds 8. The return value is the control's own count,
// before the limiting applied to the string.
int CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const
{
    if (nLast == -1)
        nLast = int(Send(this, WM_GETTEXTLENGTH));
    int n = std::max(0, nLast - nFirst);
    TEXTRANGEW tr{};
    tr.chrg.cpMin = nFirst;
    tr.chrg.cpMax = nLast;
    tr.lpstrText = refString.GetBufferSetLength(n + 1);
    int got = int(Send(this, EM_GETTEXTRANGE, 0, LP(&tr)));
    refString.ReleaseBuffer(std::max(0, std::min(got, n)));
    return got;
}
WORD CRichEditCtrl::GetSelectionType() const
{
    return WORD(Send(this, EM_SELECTIONTYPE));
}
// A nonzero bSysColor selects the system window colour and ignores cr. The previous colour is
// returned.
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
    return COLORREF(Send(this, EM_SETBKGNDCOLOR, WPARAM(bSysColor), LPARAM(cr)));
}
// The caller must set dwMask: only the attributes it names are applied, and the others keep their
// current values.
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    return BOOL(Send(this, EM_SETCHARFORMAT, SCF_DEFAULT, LP(&cf)));
}
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT2& cf)
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return BOOL(Send(this, EM_SETCHARFORMAT, SCF_DEFAULT, LP(&cf)));
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    return BOOL(Send(this, EM_SETCHARFORMAT, SCF_SELECTION, LP(&cf)));
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2& cf)
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return BOOL(Send(this, EM_SETCHARFORMAT, SCF_SELECTION, LP(&cf)));
}
// SCF_WORD has to be combined with SCF_SELECTION. With nothing selected and the caret inside a
// word, the format goes to that whole word.
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    return BOOL(Send(this, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, LP(&cf)));
}
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT2& cf)
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return BOOL(Send(this, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, LP(&cf)));
}
// A new control sends its parent almost no notifications until they are enabled here, for example
// ENM_CHANGE for EN_CHANGE. The mask is replaced, not extended, so combine new bits with
// GetEventMask to keep the old ones.
DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask)
{
    return DWORD(Send(this, EM_SETEVENTMASK, 0, LPARAM(dwEventMask)));
}
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf)
{
    pf.cbSize = sizeof(PARAFORMAT);
    return BOOL(Send(this, EM_SETPARAFORMAT, 0, LP(&pf)));
}
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT2& pf)
{
    pf.cbSize = sizeof(PARAFORMAT2);
    return BOOL(Send(this, EM_SETPARAFORMAT, 0, LP(&pf)));
}
BOOL CRichEditCtrl::SetTargetDevice(HDC hDC, long lLineWidth)
{
    return BOOL(Send(this, EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), LPARAM(lLineWidth)));
}
BOOL CRichEditCtrl::SetTargetDevice(CDC& dc, long lLineWidth)
{
    return SetTargetDevice(dc.GetSafeHdc(), lLineWidth);
}
long CRichEditCtrl::GetTextLength() const
{
    return long(Send(this, WM_GETTEXTLENGTH));
}
long CRichEditCtrl::GetTextLengthEx(DWORD dwFlags, UINT uCodePage) const
{
    // UINT(-1) acts as "not specified" and becomes 1200, the code page for UTF-16, which suits the
    // wide-character messages used throughout.
    GETTEXTLENGTHEX g{dwFlags, uCodePage == UINT(-1) ? 1200u : uCodePage};
    return long(Send(this, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&g)));
}
BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly)
{
    return BOOL(Send(this, EM_SETREADONLY, WPARAM(bReadOnly)));
}
int CRichEditCtrl::GetFirstVisibleLine() const
{
    return int(Send(this, EM_GETFIRSTVISIBLELINE));
}
UINT CRichEditCtrl::GetTextMode() const
{
    return UINT(Send(this, EM_GETTEXTMODE));
}
// The control replies 0 on success, so the result is inverted to make TRUE mean success. The mode
// can be changed only while the control holds no text.
BOOL CRichEditCtrl::SetTextMode(UINT fMode)
{
    return !Send(this, EM_SETTEXTMODE, WPARAM(fMode));
}
// Returns the limit actually in force, which may be lower than requested. 0 turns undo off.
UINT CRichEditCtrl::SetUndoLimit(UINT nLimit)
{
    return UINT(Send(this, EM_SETUNDOLIMIT, WPARAM(nLimit)));
}
// Inverted for the same reason as SetTextMode: EM_AUTOURLDETECT answers 0 on success. To hear
// about clicks on links the parent also needs ENM_LINK in the event mask.
BOOL CRichEditCtrl::SetAutoURLDetect(BOOL bEnable)
{
    return !Send(this, EM_AUTOURLDETECT, WPARAM(bEnable));
}
void CRichEditCtrl::EmptyUndoBuffer()
{
    Send(this, EM_EMPTYUNDOBUFFER);
}
// Closes the current undo group, so that typing after this call is undone separately from typing
// before it.
void CRichEditCtrl::StopGroupTyping()
{
    Send(this, EM_STOPGROUPTYPING);
}
// Returns the start of the match, or -1. The range to search goes in chrg, and the match's range
// comes back in chrgText.
long CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const
{
    return long(Send(this, EM_FINDTEXTEX, WPARAM(dwFlags), LP(pFindText)));
}
void CRichEditCtrl::HideSelection(BOOL bHide, BOOL bPerm)
{
    Send(this, EM_HIDESELECTION, WPARAM(bHide), LPARAM(bPerm));
}
// Makes the control send EN_REQUESTRESIZE to its parent, which arrives only if ENM_REQUESTRESIZE
// is in the event mask.
void CRichEditCtrl::RequestResize()
{
    Send(this, EM_REQUESTRESIZE);
}
// Runs the callback in es repeatedly until it supplies no more data, all before returning. The
// result is a character count, so check es.dwError afterwards to detect a failure. StreamOut works
// the same way in the other direction.
long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es)
{
    return long(Send(this, EM_STREAMIN, WPARAM(nFormat), LP(&es)));
}
long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es)
{
    return long(Send(this, EM_STREAMOUT, WPARAM(nFormat), LP(&es)));
}
// Gives the character index at which a line begins, with -1 standing for the line that holds the
// caret. Returns -1 if the line does not exist.
int CRichEditCtrl::LineIndex(int nLine) const
{
    return int(Send(this, EM_LINEINDEX, WPARAM(nLine)));
}
int CRichEditCtrl::LineLength(int nLine) const
{
    return int(Send(this, EM_LINELENGTH, WPARAM(nLine)));
}
// The message takes the horizontal amount first, so the two arguments swap places on the way to
// wParam and lParam.
void CRichEditCtrl::LineScroll(int nLines, int nChars)
{
    Send(this, EM_LINESCROLL, WPARAM(nChars), LPARAM(nLines));
}
// With nothing selected the text is inserted at the caret. If bCanUndo is FALSE the replacement
// cannot be undone.
void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    Send(this, EM_REPLACESEL, WPARAM(bCanUndo), LP(lpszNewText));
}
BOOL CRichEditCtrl::Undo()
{
    return BOOL(Send(this, EM_UNDO));
}
BOOL CRichEditCtrl::Redo()
{
    return BOOL(Send(this, EM_REDO));
}
void CRichEditCtrl::Clear()
{
    Send(this, WM_CLEAR);
}
void CRichEditCtrl::Copy()
{
    Send(this, WM_COPY);
}
void CRichEditCtrl::Cut()
{
    Send(this, WM_CUT);
}
void CRichEditCtrl::Paste()
{
    Send(this, WM_PASTE);
}
