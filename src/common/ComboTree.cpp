/*
 * Keeps a closed field and a popup tree in step: paths become tree items, and the chosen item's
 * text is copied to the field. Keys reach ComboTree::HandleKey from two sides, the control's own
 * children and the open list, and end in ShowDropList, AcceptSelection or CancelDropList; both
 * closing calls finish in HideDropList. The dropped flag, set on opening and cleared on closing,
 * decides how keys, parent messages and a loss of activation are treated. The parent window is
 * subclassed only while the list is open, and it hears each step through a synchronous WM_COMMAND.
 * The combo tree must set its back pointer in the drop list before the list's window is created.
 */
#include "common/ComboTree.h"

#include "common/PopupText.h"

#include <algorithm>

namespace {

// Answered to WM_GETDLGCODE so that the dialog leaves arrows, Tab, Enter and Escape to the control
// instead of acting on them itself.
constexpr UINT kWantKeys = DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;   // 0x85
// Upper end of the range HandleKey accepts, which therefore takes in key-down, key-up, character
// and system key messages.
constexpr UINT kUniChar = 0x0109;   // WM_UNICHAR: the last keyboard message

// True for the window itself and for descendants at any depth. The drop list is a popup, not a
// child, so its messages fail this test and it calls HandleKey on its own.
bool IsOwnOrChild(HWND hOwn, HWND h)
{
    return h && (h == hOwn || ::IsChild(hOwn, h));
}

} // namespace

// ---- ComboTreeHook --------------------------------------------------------------------------------------------------

BOOL ComboTreeHook::HookParent()
{
    // A second call while hooked changes nothing, so opening can ask for the hook without checking
    // first.
    if (IsHooked() || !m_hParent || !::IsWindow(m_hParent))
        return FALSE;
    return SetHookedWindow(m_hParent);
}

// The parent handles the message first and its result is returned unchanged; the list is closed
// only afterwards.
LRESULT ComboTreeHook::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CSubclassWnd::OnHookedMessage(message, wParam, lParam);
    bool bCancel = false;
    switch (message) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        bCancel = true;
        break;
    case WM_COMMAND: {
        // The combo tree's own notifications pass; any other command closes the list.
        const bool bOwn = lParam != 0 && m_pComboTree && LOWORD(wParam) == UINT(m_pComboTree->GetDlgCtrlID());
        // Menu and accelerator commands carry a zero lParam, so they count as foreign and close
        // the list.
        bCancel = !bOwn;
        break;
    }
    default:
        break;
    }
    // Both notifications below travel through this same hook while the list still counts as
    // dropped. They carry the combo tree's own id, so the WM_COMMAND case lets them pass and the
    // cancelling does not call itself again.
    if (bCancel && m_pComboTree && m_pComboTree->IsDropped()) {
        m_pComboTree->SendParentComboMessage(CBN_KILLFOCUS);
        m_pComboTree->CancelDropList();
    }
    return lResult;
}

// ---- ComboTreeTip ---------------------------------------------------------------------------------------------------

LRESULT ComboTreeTip::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tip is updated before the tree sees the move, and a click takes it down before the tree
    // reacts; both messages still go on to the tree.
    if (message == WM_MOUSEMOVE) {
        OnTreeMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    } else if (message == WM_LBUTTONDOWN) {
        CPopupText& Popup = GetSharedPopupText();
        if (::IsWindow(Popup.GetSafeHwnd()))
            Popup.Cancel();
    }
    return CSubclassWnd::OnHookedMessage(message, wParam, lParam);
}

// Both outputs are cleared first, so a miss leaves an empty text and rectangle. A point on the
// indentation, the expand button or right of the label is a miss.
HTREEITEM ComboTreeTip::HitTestItem(int x, int y, CRect* pRcText, CString* pText)
{
    if (pText)
        pText->Empty();
    if (pRcText)
        pRcText->SetRectEmpty();
    CWnd* pTreeWnd = CWnd::FromHandle(GetHookedWindow());
    // FromHandle gives the list's own object because that object created the window; a temporary
    // wrapper would fail the cast and end in null.
    auto* pTree = dynamic_cast<CTreeCtrl*>(pTreeWnd);
    if (!pTree)
        return nullptr;
    UINT nFlags = 0;
    HTREEITEM hItem = pTree->HitTest(CPoint(x, y), &nFlags);
    if (!hItem || !(nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return nullptr;
    const CString StrText = pTree->GetItemText(hItem);
    CRect rc;
    pTree->GetItemRect(hItem, &rc, TRUE);
    // A fresh DC holds the default font, so the tree's font is selected before measuring and put
    // back before the DC goes.
    CClientDC dc(pTree);
    CFont* pFont = pTree->GetFont();
    CFont* pOldFont = pFont ? dc.SelectObject(pFont) : nullptr;
    CRect rcCalc = rc;
    dc.DrawText(StrText, &rcCalc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (pOldFont)
        dc.SelectObject(pOldFont);
    // Takes the larger of the tree's label rectangle and the measured text, so a label the tree
    // reports too small still counts with its full size.
    rc.right = std::max(rc.right, rcCalc.right);
    rc.bottom = std::max(rc.bottom, rcCalc.bottom);
    if (pRcText)
        *pRcText = rc;
    if (pText)
        *pText = StrText;
    return hItem;
}

// The comparison is strict: with a client width of 200, a text ending at 199 fits and one ending
// at 200 does not.
BOOL ComboTreeTip::TextFits(const CRect& rcText)
{
    CRect rcClient;
    ::GetClientRect(GetHookedWindow(), &rcClient);
    return rcText.right < rcClient.right;
}

// Works on changes only. While the mouse stays on one item and the popup is not cancelled, nothing
// happens, so the running delay is not started again by each move.
void ComboTreeTip::OnTreeMouseMove(int x, int y)
{
    CRect rcText;
    CString StrText;
    HTREEITEM hItem = HitTestItem(x, y, &rcText, &StrText);
    CPopupText& Popup = GetSharedPopupText();
    const bool bPopup = ::IsWindow(Popup.GetSafeHwnd());
    if (!hItem || hItem != m_hLastItem || (bPopup && Popup.IsCancelled())) {
        if (bPopup)
            Popup.Cancel();
        if (hItem && bPopup && !TextFits(rcText)) {
            HWND hTree = GetHookedWindow();
            // The popup hides itself once the mouse leaves it and its owner: every drop list
            // that shows the one shared popup becomes its owner.
            if (::GetWindow(Popup.GetSafeHwnd(), GW_OWNER) != hTree)
                ::SetWindowLongPtrW(Popup.GetSafeHwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hTree));
            ::ClientToScreen(hTree, reinterpret_cast<POINT*>(&rcText.left));
            ::ClientToScreen(hTree, reinterpret_cast<POINT*>(&rcText.right));
            Popup.SetWindowText(StrText);
            // Three pixels are added on each side: a text from 40 to 240 gives a window starting
            // at 37 and 206 wide.
            Popup.SetWindowPos(nullptr, rcText.left - 3, rcText.top, rcText.Width() + 6, rcText.Height(),
                               SWP_NOACTIVATE | SWP_NOZORDER);
            Popup.ShowDelayed(kShowDelay);
        }
    }
    // Null is remembered too, so leaving an item and coming back to it starts the tip again.
    m_hLastItem = hItem;
}

// ---- ComboTreeDropList ----------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(ComboTreeDropList, CTreeCtrl)

BEGIN_MESSAGE_MAP(ComboTreeDropList, CTreeCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_ACTIVATEAPP()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

ComboTreeDropList::~ComboTreeDropList()
{
    // A top-level window: it goes with its object, not with the combo tree's window.
    if (::IsWindow(GetSafeHwnd()))
        DestroyWindow();
}

// Cuts at the first delimiter: three levels A, B, C give head A and tail B, C. Without a delimiter
// the whole path is the head. A single trailing delimiter leaves an empty tail, so such a path
// means the same as one without it.
void ComboTreeDropList::SplitPath(const CString& StrPath, CString& StrHead, CString& StrTail) const
{
    const int iPos = StrPath.Find(m_cPathDelimiter);
    if (iPos < 0) {
        StrHead = StrPath;
        StrTail.Empty();
    } else {
        const CString StrWhole = StrPath;   // the outputs may be the input
        StrHead = StrWhole.Left(iPos);
        StrTail = StrWhole.Mid(iPos + 1);
    }
}

// Compares whole texts with case and returns the first match. A null start, such as the missing
// child of a leaf, gives null.
HTREEITEM ComboTreeDropList::FindSibling(HTREEITEM hStart, const CString& StrText) const
{
    for (HTREEITEM h = hStart; h; h = GetNextSiblingItem(h))
        if (GetItemText(h) == StrText)
            return h;
    return nullptr;
}

// Goes down one level per round. With A holding B in the tree, the path A, C, D stops with A as
// the deepest match, C as head and D as tail, which is just what AddPath still has to insert. When
// the first level is missing, the deepest match stays null.
HTREEITEM ComboTreeDropList::WalkPath(const CString& StrPath, HTREEITEM hStart, HTREEITEM& hDeepest,
                                      CString& StrHead, CString& StrTail) const
{
    hDeepest = nullptr;
    SplitPath(StrPath, StrHead, StrTail);
    if (StrHead.IsEmpty())
        return nullptr;
    HTREEITEM hMatch = FindSibling(hStart ? hStart : GetRootItem(), StrHead);
    while (hMatch && !StrTail.IsEmpty()) {
        hDeepest = hMatch;
        SplitPath(StrTail, StrHead, StrTail);
        hMatch = FindSibling(GetChildItem(hMatch), StrHead);
    }
    return hMatch;
}

// Checks the whole path before the first insertion, so a path refused for an empty level leaves no
// partial branch behind.
HTREEITEM ComboTreeDropList::AddPath(const wchar_t* pszPath, BOOL bCheckboxes)
{
    if (!pszPath || !*pszPath || !::IsWindow(GetSafeHwnd()))
        return nullptr;
    const CString StrPath = pszPath;
    // An empty level could never be found again: each call would add another copy.
    CString StrRest = StrPath, StrLevel;
    // A trial split of every level: A, empty, B is refused in the second round, while a trailing
    // delimiter after A passes.
    while (!StrRest.IsEmpty()) {
        SplitPath(StrRest, StrLevel, StrRest);
        if (StrLevel.IsEmpty())
            return nullptr;
    }
    HTREEITEM hDeepest = nullptr;
    CString StrHead, StrTail;
    if (WalkPath(StrPath, nullptr, hDeepest, StrHead, StrTail))
        return nullptr;   // the whole path exists
    // A null parent stands for the root. New items go last among their siblings, so the tree keeps
    // the order of the calls; state image 1 is the unchecked box.
    auto Insert = [&](const CString& StrText, HTREEITEM hParent) {
        HTREEITEM h = InsertItem(StrText, hParent ? hParent : TVI_ROOT, TVI_LAST);
        if (h && bCheckboxes)
            SetItemState(h, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
        return h;
    };
    // Inserts the missing inner levels, each under the one before. For A, C, D with A present, the
    // loop adds C under A and the last line adds D under C. If an insertion fails, the levels
    // already added stay.
    while (!StrTail.IsEmpty()) {
        hDeepest = Insert(StrHead, hDeepest);
        if (!hDeepest)
            return nullptr;
        SplitPath(StrTail, StrHead, StrTail);
    }
    return Insert(StrHead, hDeepest);
}

// An empty path gives null, which CancelDropList relies on when nothing was selected at the
// opening.
HTREEITEM ComboTreeDropList::FindItemByPath(const wchar_t* pszPath, HTREEITEM hStart) const
{
    if (!pszPath || !::IsWindow(GetSafeHwnd()))
        return nullptr;
    HTREEITEM hDeepest = nullptr;
    CString StrHead, StrTail;
    HTREEITEM hMatch = WalkPath(pszPath, hStart, hDeepest, StrHead, StrTail);
    return (hMatch && StrTail.IsEmpty()) ? hMatch : nullptr;
}

// Climbs from the item to its root and puts each parent's text in front, giving the form
// FindItemByPath takes.
CString ComboTreeDropList::GetItemPath(HTREEITEM hItem) const
{
    if (!hItem || !::IsWindow(GetSafeHwnd()))
        return CString();
    CString StrPath = GetItemText(hItem);
    for (HTREEITEM h = GetParentItem(hItem); h; h = GetParentItem(h))
        StrPath = GetItemText(h) + CString(m_cPathDelimiter) + StrPath;
    return StrPath;
}

int ComboTreeDropList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The creation fails without an owner, as nearly every handler here works through it.
    if (!m_pComboTree)
        return -1;
    m_Tip.SetHookedWindow(m_hWnd);
    m_Tip.SetTreeId(kControlId);
    // One popup serves all drop lists: the first list to find none creates it, and OnTreeMouseMove
    // later moves the ownership to the list in use.
    CPopupText& Popup = GetSharedPopupText();
    if (!::IsWindow(Popup.GetSafeHwnd()))
        Popup.CreatePopup(CPoint(0, 0), this, 0, 0);
    return 0;
}

void ComboTreeDropList::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT nHit = 0;
    HTREEITEM hItem = HitTest(point, &nHit);
    if (hItem && (nHit & TVHT_ONITEMSTATEICON)) {
        // The check boxes' own logic; without check boxes there are no state icons.
        if (m_pComboTree && m_pComboTree->GetHasCheckboxes())
            SetCheck(hItem, !GetCheck(hItem));
        // The tree must not see this click, or it would handle the check box a second time.
        return;
    }
    // The parent hears of the change before the tree handles the click (and selects the item).
    if (hItem && (nHit & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) && hItem != GetSelectedItem() && m_pComboTree)
        m_pComboTree->SendParentComboMessage(CBN_SELCHANGE);
    // The selection moves in here, so a parent asking for the selected item during the
    // notification above still gets the old one. OnKeyDown notifies after the move instead.
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

// False is passed because the message is dispatched to this window anyway; forwarding it too would
// make the tree act twice on one key.
BOOL ComboTreeDropList::PreTranslateMessage(MSG* pMsg)
{
    // The open list has the focus: its keys get the combo tree's handling.
    if (m_pComboTree && pMsg->hwnd == m_hWnd && m_pComboTree->IsDropped())
        m_pComboTree->HandleKey(pMsg, false);
    return CTreeCtrl::PreTranslateMessage(pMsg);
}

// The tree goes first, so the item under the mouse is selected when the selection is accepted. The
// parent gets CBN_DBLCLK before CBN_SELENDOK.
void ComboTreeDropList::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
    if (!m_pComboTree)
        return;
    m_pComboTree->SendParentComboMessage(CBN_DBLCLK);
    m_pComboTree->AcceptSelection();
}

// Space never reaches the tree: with check boxes it toggles the selected item here, without them
// it does nothing.
void ComboTreeDropList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE) {
        if (m_pComboTree && m_pComboTree->GetHasCheckboxes()) {
            if (HTREEITEM h = GetSelectedItem())
                SetCheck(h, !GetCheck(h));
        }
        return;
    }
    HTREEITEM hBefore = GetSelectedItem();
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    // Comparing before and after keeps keys that move nothing, such as Up on the first item, from
    // sending CBN_SELCHANGE.
    if (m_pComboTree && ::IsWindow(GetSafeHwnd()) && GetSelectedItem() != hBefore)
        m_pComboTree->SendParentComboMessage(CBN_SELCHANGE);
}

// Switching to another application sends the parent none of the messages its hook acts on, so the
// topmost list has to cancel itself here.
void ComboTreeDropList::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CTreeCtrl::OnActivateApp(bActive, dwThreadID);
    if (!bActive && m_pComboTree && m_pComboTree->IsDropped()) {
        m_pComboTree->SendParentComboMessage(CBN_KILLFOCUS);
        m_pComboTree->CancelDropList();
    }
}

// Unlike the other parts, the list replaces the base answer instead of adding to it.
UINT ComboTreeDropList::OnGetDlgCode()
{
    return kWantKeys;
}

// ---- ComboTreeEdit --------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(ComboTreeEdit, CEdit)

BEGIN_MESSAGE_MAP(ComboTreeEdit, CEdit)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CHAR()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEACTIVATE()
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(WM_CUT, &ComboTreeEdit::OnNoEdit)
    ON_MESSAGE(WM_PASTE, &ComboTreeEdit::OnNoEdit)
    ON_MESSAGE(WM_CLEAR, &ComboTreeEdit::OnNoEdit)
    ON_MESSAGE(WM_SETFONT, &ComboTreeEdit::OnSetFontMsg)
    ON_MESSAGE(WM_GETFONT, &ComboTreeEdit::OnGetFontMsg)
END_MESSAGE_MAP()

BOOL ComboTreeEdit::CreatePart(const RECT& rect, CWnd* pParent)
{
    // The layer's edit class shows a text-entry widget over its client area; the field
    // paints itself and takes no typing, so it has a plain class of its own.
    static const CString s_StrClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    // The qualified call bypasses the edit control's own creation and uses the class registered
    // above.
    return CWnd::CreateEx(0, s_StrClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParent, kControlId);
}

// Null when the parent is some other window; the callers check for it.
ComboTree* ComboTreeEdit::GetComboTree() const
{
    return dynamic_cast<ComboTree*>(GetParent());
}

void ComboTreeEdit::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    ComboTree* pCombo = GetComboTree();
    const HWND hFocus = ::GetFocus();
    // The field looks focused when the frame or the button has the focus as well, so the three
    // parts read as one control. While the open list has the focus, the field is drawn in normal
    // colors.
    const bool bFocus = hFocus && (hFocus == m_hWnd || (pCombo && (hFocus == pCombo->GetSafeHwnd() ||
                                                                   hFocus == pCombo->GetButton().GetSafeHwnd())));
    if (bFocus) {
        dc.FillSolidRect(&rc, ::GetSysColor(COLOR_HIGHLIGHT));
        dc.DrawFocusRect(&rc);
        dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        dc.FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
        dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    }
    dc.SetBkMode(TRANSPARENT);
    // Without a font the DC's default font is used.
    HGDIOBJ hOldFont = m_hFont ? ::SelectObject(dc.GetSafeHdc(), m_hFont) : nullptr;
    CString StrText;
    GetWindowText(StrText);
    CRect rcText = rc;
    rcText.left += ::GetSystemMetrics(SM_CXEDGE);
    dc.DrawText(StrText, &rcText, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (hOldFont)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

BOOL ComboTreeEdit::OnEraseBkgnd(CDC*)
{
    return TRUE;   // painted whole by OnPaint
}

// These empty handlers keep typing, the context menu and mouse moves from the base class; the
// shown text changes through SetEditText.
void ComboTreeEdit::OnChar(UINT, UINT, UINT) {}
void ComboTreeEdit::OnContextMenu(CWnd*, CPoint) {}
void ComboTreeEdit::OnMouseMove(UINT, CPoint) {}
void ComboTreeEdit::OnLButtonDblClk(UINT, CPoint) {}

// Clicking the field accepts the selection and closes an open list. With the list closed it still
// shows the selected item's text again and sends CBN_SELENDOK.
void ComboTreeEdit::OnLButtonDown(UINT, CPoint)
{
    if (::GetFocus() != m_hWnd)
        SetFocus();
    if (ComboTree* pCombo = GetComboTree())
        pCombo->AcceptSelection();
}

// Activates without asking the parent and without discarding the click, so one click both
// activates the window and reaches OnLButtonDown.
int ComboTreeEdit::OnMouseActivate(CWnd*, UINT, UINT)
{
    return MA_ACTIVATE;
}

void ComboTreeEdit::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CEdit::OnActivate(nState, pWndOther, bMinimized);
    Invalidate();
}

void ComboTreeEdit::OnSetFocus(CWnd* pOldWnd)
{
    // The field never shows a caret (its class has none): the focus shows as the highlight.
    CEdit::OnSetFocus(pOldWnd);
    Invalidate();
}

// The highlight depends on the focus at painting time, so each focus change needs a repaint.
void ComboTreeEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    Invalidate();
}

UINT ComboTreeEdit::OnGetDlgCode()
{
    return CEdit::OnGetDlgCode() | kWantKeys;
}

// Cut, paste and clear end here and leave the text alone.
LRESULT ComboTreeEdit::OnNoEdit(WPARAM, LPARAM)
{
    return 0;
}

// The field's plain window class does not keep a font, so the handle is stored here for OnPaint
// and WM_GETFONT. It is not owned: the font must live as long as the field uses it.
LRESULT ComboTreeEdit::OnSetFontMsg(WPARAM wParam, LPARAM lParam)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam))
        Invalidate();
    return 0;
}

LRESULT ComboTreeEdit::OnGetFontMsg(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

// ---- ComboTreeButton ------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(ComboTreeButton, CButton)

BEGIN_MESSAGE_MAP(ComboTreeButton, CButton)
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void ComboTreeButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Pressed and disabled are added independently, so both can show at once.
    UINT nState = DFCS_SCROLLCOMBOBOX;
    if (lpDrawItemStruct->itemState & ODS_SELECTED)
        nState |= DFCS_PUSHED;
    if (lpDrawItemStruct->itemState & ODS_DISABLED)
        nState |= DFCS_INACTIVE;
    RECT rc = lpDrawItemStruct->rcItem;
    ::DrawFrameControl(lpDrawItemStruct->hDC, &rc, DFC_SCROLL, nState);
}

UINT ComboTreeButton::OnGetDlgCode()
{
    return CButton::OnGetDlgCode() | kWantKeys;
}

// ---- ComboTree ------------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(ComboTree, CWnd)

BEGIN_MESSAGE_MAP(ComboTree, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_BN_CLICKED(ComboTreeButton::kControlId, &ComboTree::OnDropDownButton)
END_MESSAGE_MAP()

ComboTree::ComboTree()
    : m_nDropWidth(kDefaultDropSize), m_nDropHeight(kDefaultDropSize), m_bDropped(FALSE), m_bHasCheckboxes(FALSE),
      m_dwLastDropTime(DWORD(-1))
{
    // Must precede the creation of the drop list, whose OnCreate refuses to run without it.
    m_Tree.SetComboTree(this);
}

// The members go in reverse order: the hook, the text, the button, the edit, the drop list.
ComboTree::~ComboTree() = default;

// Compared as truth values, so 2 and TRUE count as equal. A change is refused once the tree exists
// because the check-box style is only applied when OnCreate builds it.
BOOL ComboTree::SetHasCheckboxes(BOOL bHasCheckboxes)
{
    if (bool(bHasCheckboxes) == bool(m_bHasCheckboxes))
        return TRUE;
    if (::IsWindow(m_Tree.GetSafeHwnd()))
        return FALSE;
    m_bHasCheckboxes = bHasCheckboxes;
    return TRUE;
}

// The old box is asked for its sizes while it still exists, and it is destroyed only after the new
// control stands behind it in the z-order, which keeps the tab position. If the creation fails,
// the box stays in place.
BOOL ComboTree::ReplaceComboControl(UINT nID, CWnd* pDialog)
{
    if (!pDialog || !::IsWindow(pDialog->GetSafeHwnd()))
        return FALSE;
    HWND hCombo = ::GetDlgItem(pDialog->GetSafeHwnd(), int(nID));
    if (!hCombo)
        return FALSE;
    CRect rcDropped;
    ::SendMessageW(hCombo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rcDropped));
    CRect rc;
    ::GetWindowRect(hCombo, &rc);
    pDialog->ScreenToClient(&rc);
    // A control that reports no dropped rectangle keeps the default list size.
    const int nWidth = rcDropped.Width() > 0 ? rcDropped.Width() : m_nDropWidth;
    const int nHeight = rcDropped.Height() > 0 ? rcDropped.Height() : m_nDropHeight;
    // From here until the old box goes, two children share the id, so the remaining steps use
    // window handles.
    if (!CreateTree(rc, nWidth, nHeight, pDialog, nID))
        return FALSE;
    ::SetWindowPos(m_hWnd, hCombo, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::DestroyWindow(hCombo);
    return TRUE;
}

BOOL ComboTree::CreateTree(const CRect& rect, int nDropWidth, int nDropHeight, CWnd* pParent, UINT nID)
{
    if (!pParent || !::IsWindow(pParent->GetSafeHwnd()))
        return FALSE;
    // Stored before the window is created, because OnCreate runs inside CreateEx and sizes the
    // drop list from them.
    m_nDropWidth = nDropWidth;
    m_nDropHeight = nDropHeight;
    static const CString s_StrClass =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                            static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (!CreateEx(WS_EX_CLIENTEDGE, s_StrClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParent, nID))
        return FALSE;
    UpdateWindow();
    return TRUE;
}

// Any part that cannot be created makes the whole creation fail with -1.
int ComboTree::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A child of the desktop on Windows, which is a top-level window: a tool window, so it
    // can reach beyond the dialog. It is owned by the combo tree's top-level window, which
    // gets the activation back when the open list hides.
    DWORD dwTreeStyle = WS_POPUP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_NOTOOLTIPS |
                        TVS_SINGLEEXPAND | TVS_SHOWSELALWAYS;
    if (m_bHasCheckboxes)
        dwTreeStyle |= TVS_CHECKBOXES;
    if (!m_Tree.CreateEx(WS_EX_TOOLWINDOW, dwTreeStyle, CRect(0, 0, m_nDropWidth, m_nDropHeight), GetTopLevelParent(), 0))
        return -1;
    // Only remembers the parent; the subclassing waits for ShowDropList.
    m_ComboTreeHook.SetUp(this, lpCreateStruct->hwndParent);

    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcButton = rcClient;
    // The button is as wide as a vertical scroll bar but never wider than the control. With a bar
    // of 17, a client width of 150 puts its left edge at 133 and leaves 0 to 133 to the field; a
    // width of 10 gives the button everything.
    rcButton.left = std::max(rcClient.left, rcClient.right - ::GetSystemMetrics(SM_CXVSCROLL));
    if (!m_DropDownButton.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rcButton, this,
                                 ComboTreeButton::kControlId))
        return -1;
    CRect rcEdit = rcClient;
    rcEdit.right = rcButton.left;
    if (!m_Edit.CreatePart(rcEdit, this))
        return -1;
    if (CWnd* pParent = GetParent())
        m_Edit.SetFont(pParent->GetFont(), FALSE);
    return 0;
}

void ComboTree::OnDestroy()
{
    // Leave nothing behind: the parent's procedure and a list shown over the screen.
    m_ComboTreeHook.UnhookParent();
    // Cleared so that later messages to the list no longer find it dropped. The list's window is
    // only hidden here and goes with its object.
    m_bDropped = FALSE;
    if (::IsWindow(m_Tree.GetSafeHwnd()))
        m_Tree.ShowWindow(SW_HIDE);
    CWnd::OnDestroy();
}

void ComboTree::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // Coming from the button, the field is already highlighted and needs no repaint.
    if (pOldWnd != &m_DropDownButton && ::IsWindow(m_Edit.GetSafeHwnd()))
        m_Edit.Invalidate();
}

void ComboTree::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    if (::IsWindow(m_Edit.GetSafeHwnd()))
        m_Edit.Invalidate();
}

UINT ComboTree::OnGetDlgCode()
{
    return CWnd::OnGetDlgCode() | kWantKeys;
}

// A second press accepts the selection rather than cancelling it.
void ComboTree::OnDropDownButton()
{
    if (m_bDropped)
        AcceptSelection();
    else
        ShowDropList();
}

BOOL ComboTree::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The field's highlight also depends on the button's focus, so it is repainted when the button
    // reports losing it.
    if (HIWORD(wParam) == BN_KILLFOCUS && ::IsWindow(m_Edit.GetSafeHwnd()))
        m_Edit.Invalidate();
    return CWnd::OnCommand(wParam, lParam);
}

HTREEITEM ComboTree::AddPath(const wchar_t* pszPath)
{
    return m_Tree.AddPath(pszPath, m_bHasCheckboxes);
}

int ComboTree::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    if (!hItem || !::IsWindow(m_Tree.GetSafeHwnd()))
        return -1;
    return m_Tree.SetItemData(hItem, dwData) ? 0 : -1;
}

// The field shows only the last level's text, not the path. A path that is not found empties the
// field but leaves the tree's selection as it was. The message goes last, so the parent can
// already read the new state.
HTREEITEM ComboTree::FindAndSelectItem(const wchar_t* pszPath, HTREEITEM hStart)
{
    HTREEITEM hItem = m_Tree.FindItemByPath(pszPath, hStart);
    if (hItem)
        m_Tree.SelectItem(hItem);
    SetEditText(hItem ? m_Tree.GetItemText(hItem) : CString());
    SendParentComboMessage(CBN_SELCHANGE);
    return hItem;
}

HTREEITEM ComboTree::GetSelectedItem() const
{
    if (!::IsWindow(m_Tree.GetSafeHwnd()))
        return nullptr;
    return m_Tree.GetSelectedItem();
}

// Follows the tree, not the field: while the list is open it gives the item just moved to, even
// before it is accepted.
CString ComboTree::GetSelectedPath() const
{
    return m_Tree.GetItemPath(GetSelectedItem());
}

CString ComboTree::GetEditText() const
{
    CString StrText;
    if (::IsWindow(m_Edit.GetSafeHwnd()))
        m_Edit.GetWindowText(StrText);
    return StrText;
}

void ComboTree::SetEditText(const CString& StrText)
{
    if (::IsWindow(m_Edit.GetSafeHwnd())) {
        m_Edit.SetWindowText(StrText);
        m_Edit.Invalidate();
    }
    if (::IsWindow(m_hWnd))
        Invalidate();
}

// Sent, not posted: the parent's handler has finished before the caller goes on.
void ComboTree::SendParentComboMessage(UINT nCode)
{
    if (!::IsWindow(m_hWnd))
        return;
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent && ::IsWindow(hParent))
        ::SendMessageW(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

// Meant for a closed list, as the callers here ensure; a call while open would replace the
// remembered selection with the current one.
void ComboTree::ShowDropList()
{
    if (!::IsWindow(m_hWnd) || !::IsWindow(m_Tree.GetSafeHwnd()))
        return;
    m_Edit.SetFocus();

    CRect rc;
    GetWindowRect(&rc);
    int nTop = rc.bottom;
    // With the control from 700 to 724, a list height of 200 and a screen height of 768, 924 is
    // too low, so the list opens at 500 and ends at the control's top.
    if (nTop + m_nDropHeight > ::GetSystemMetrics(SM_CYSCREEN))
        nTop = rc.top - m_nDropHeight;   // opens upwards
    int nLeft = rc.left;
    // Too far right, the list aligns with the control's right edge: from 900 to 1000 with a width
    // of 200 on a screen of 1024, it starts at 800.
    if (nLeft + m_nDropWidth > ::GetSystemMetrics(SM_CXSCREEN))
        nLeft = rc.right - m_nDropWidth;
    m_Tree.SetWindowPos(&CWnd::wndTopMost, nLeft, nTop, m_nDropWidth, m_nDropHeight, SWP_SHOWWINDOW);
    // Taken before the user can move the selection. A path is kept rather than an item handle, so
    // cancelling looks the item up again.
    m_StrBeginPath = GetSelectedPath();
    m_bDropped = TRUE;
    m_Tree.PostMessage(WM_SETFOCUS);
    m_Tree.SetActiveWindow();
    m_Tree.SetForegroundWindow();

    // Sent before the parent is hooked, so whatever the parent does in answer, such as moving
    // itself, does not cancel the list.
    SendParentComboMessage(CBN_DROPDOWN);
    m_ComboTreeHook.HookParent();

    m_Edit.Invalidate();
    m_DropDownButton.Invalidate();
    Invalidate();
    // Taken last, so the guard time in HideDropList counts from the end of the opening.
    m_dwLastDropTime = ::GetTickCount();
}

// The unsigned difference survives the wrap of the tick count: opened at 0xFFFFFF00 and closed at
// 0x100, it is 512, more than the guard of 500, so the list closes. A refused call leaves the
// list, the flag and the hook untouched.
void ComboTree::HideDropList()
{
    // The activation and window-position messages of the opening itself must not close it.
    if (::GetTickCount() - m_dwLastDropTime <= DWORD(kCloseGuardMs))
        return;
    // Cleared before the window is hidden: hiding can send activation and position messages, and
    // the still hooked parent and the list's own handlers would otherwise start a cancel.
    m_bDropped = FALSE;
    CPopupText& Popup = GetSharedPopupText();
    if (::IsWindow(Popup.GetSafeHwnd()))
        Popup.Cancel();
    const HWND hList = m_Tree.GetSafeHwnd();
    // Asked before hiding, which moves the activation. If the user has already gone to another
    // window, the focus is not pulled back to the field.
    const bool bListActive = hList && (::GetActiveWindow() == hList || ::GetFocus() == hList);
    if (::IsWindow(hList))
        m_Tree.ShowWindow(SW_HIDE);
    m_ComboTreeHook.UnhookParent();
    // The activation went back to the dialog; its focus goes back to the field, which had
    // it before the list opened.
    if (bListActive && ::IsWindow(m_Edit.GetSafeHwnd()))
        m_Edit.SetFocus();
    if (::IsWindow(m_hWnd)) {
        m_Edit.Invalidate();
        m_DropDownButton.Invalidate();
        Invalidate();
    }
}

// The text is set before CBN_SELENDOK, so the parent reads the new one. With nothing selected, the
// list closes without that message.
void ComboTree::AcceptSelection()
{
    if (::IsWindow(m_Tree.GetSafeHwnd())) {
        if (HTREEITEM hItem = m_Tree.GetSelectedItem()) {
            SetEditText(m_Tree.GetItemText(hItem));
            SendParentComboMessage(CBN_SELENDOK);
        }
    }
    HideDropList();
}

// An empty or no longer existing path finds no item, and selecting null clears the selection. The
// field needs no repair, since moving through the open list does not change its text.
void ComboTree::CancelDropList()
{
    if (::IsWindow(m_Tree.GetSafeHwnd()))
        m_Tree.SelectItem(m_Tree.FindItemByPath(m_StrBeginPath));
    SendParentComboMessage(CBN_SELENDCANCEL);
    HideDropList();
}

// Needed because the control claims Tab for itself. The search starts from the frame, not from the
// field inside it, so one Tab leaves the whole control; Shift reverses the direction.
void ComboTree::MoveFocusToNextTabStop()
{
    HWND hParent = ::GetParent(m_hWnd);
    if (!hParent)
        return;
    const BOOL bPrevious = ::GetKeyState(VK_SHIFT) < 0;
    if (HWND hNext = ::GetNextDlgTabItem(hParent, m_hWnd, bPrevious))
        ::SetFocus(hNext);
}

BOOL ComboTree::PreTranslateMessage(MSG* pMsg)
{
    if (::IsWindow(m_hWnd) && IsOwnOrChild(m_hWnd, pMsg->hwnd))
        HandleKey(pMsg, true);
    // Never swallows a key.
    return CWnd::PreTranslateMessage(pMsg);
}

// Open, the list takes Alt+Up, F4, Enter and Tab as accept and Escape as cancel; closed, only
// Alt+Down, F4 and Tab do something. Once Enter's key-down has closed the list, its character and
// key-up messages arrive in the closed branch and match nothing.
void ComboTree::HandleKey(const MSG* pMsg, bool bForwardToList)
{
    const UINT nMsg = pMsg->message;
    if (nMsg >= WM_KEYFIRST && nMsg <= kUniChar) {
        const WPARAM nKey = pMsg->wParam;
        if (m_bDropped) {
            if (nMsg == WM_SYSKEYDOWN) {
                if (nKey == VK_UP)
                    AcceptSelection();
                else if (bForwardToList)
                    m_Tree.SendMessage(nMsg, pMsg->wParam, pMsg->lParam);
            } else if (nMsg == WM_KEYDOWN && nKey == VK_F4) {
                // The test for WM_KEYDOWN matters: VK_F4 is 0x73, which is also the code of the
                // letter s in WM_CHAR, and typing it must not close the list.
                AcceptSelection();
            } else if (nKey == VK_RETURN) {
                AcceptSelection();
            } else if (nKey == VK_ESCAPE) {
                CancelDropList();
            } else if (nMsg == WM_KEYDOWN && nKey == VK_TAB) {
                // Accepting comes first because closing gives the focus to the field; in the other
                // order it would be pulled back from the next control.
                AcceptSelection();
                MoveFocusToNextTabStop();
            } else if (bForwardToList) {
                // Arrows, pages and letters move the tree's selection.
                m_Tree.SendMessage(nMsg, pMsg->wParam, pMsg->lParam);
            }
        } else {
            if ((nMsg == WM_SYSKEYDOWN && nKey == VK_DOWN) || (nMsg == WM_KEYDOWN && nKey == VK_F4))
                ShowDropList();
            else if (nMsg == WM_KEYDOWN && nKey == VK_TAB)
                MoveFocusToNextTabStop();
        }
    }
}
