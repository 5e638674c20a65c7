// CPaintManagerUI: control tree, message routing, focus, timers, notifications,
// fonts and images of one window, and painting through a memory DC.
#include "dui_internal.h"

#include "commctrl.h"
#include "gdi/gdi_internal.h"

#include <QPainter>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace DuiLib {

namespace {

// The manager's lists of notifiers, filters and the like hold each entry once.
bool AddOnce(CStdPtrArray& list, LPVOID p)
{
    // Find gives a negative index for an absent pointer, so adding the same entry twice returns
    // false and leaves the list as it was.
    return list.Find(p) < 0 && list.Add(p);
}

// Returns false when p is not in the list, so callers may remove without asking first, as
// ReapObjects and SetPostPaintIndex do.
bool RemoveOnce(CStdPtrArray& list, LPVOID p)
{
    int i = list.Find(p);
    return i >= 0 && list.Remove(i);
}

// Ties a control's own timer number to the id the window timer runs under. Two controls may both
// use number 1; uWinTimer tells them apart when WM_TIMER arrives.
struct TimerInfo {
    CControlUI* pSender;
    UINT nLocalID;
    HWND hWnd;
    UINT_PTR uWinTimer;
    // Set when a timer is stopped by number. The record stays so that SetTimer can revive it under
    // the same window id, and DispatchTimer skips it, so a WM_TIMER still queued at that moment
    // goes nowhere.
    bool bKilled;
};

// Holds the managers that Init has given a window; construction alone does not enter one.
// TranslateMessage searches it to route messages, and the destructor takes the manager out.
std::vector<CPaintManagerUI*>& Managers()
{
    static std::vector<CPaintManagerUI*> list;
    return list;
}

// Folds a name for use as a key or in comparisons, so "Button" and "BUTTON" both become "button".
// Null gives an empty string.
std::wstring Lower(LPCTSTR s)
{
    std::wstring w = s ? s : L"";
    for (auto& c : w)
        c = wchar_t(towlower(wint_t(c)));
    return w;
}

// Fonts and default attribute lists common to all managers. Lookups consult them after a manager's
// own maps, and Term empties them.
struct SharedResources {
    std::map<int, TFontInfo*> fonts;
    std::map<std::wstring, CDuiString> defaults;
};

SharedResources& Shared()
{
    // Allocated once and not deleted, so it can still be reached while other static objects are
    // being destroyed at exit.
    static SharedResources* s = new SharedResources;
    return *s;
}

// Builds a GDI font together with its record. The caller owns the result and must end it with
// FreeFont; null means that GDI refused the font.
TFontInfo* MakeFont(HDC measure, LPCTSTR name, int size, bool bold, bool underline, bool italic, bool shared)
{
    LOGFONTW lf{};
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face
    // name stays terminated however long the input is.
    wcsncpy(lf.lfFaceName, name ? name : L"", LF_FACESIZE - 1);
    lf.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks GDI for the character height instead of the cell height, so size 12
    // becomes -12.
    lf.lfHeight = -size;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = underline ? TRUE : FALSE;
    lf.lfItalic = italic ? TRUE : FALSE;
    HFONT h = ::CreateFontIndirectW(&lf);
    if (!h)
        return nullptr;
    auto* info = new TFontInfo;
    info->hFont = h;
    // The record keeps the name as it was asked for, not the face GDI settled on, because
    // GetFontIndex compares against this text.
    info->sFontName = name;
    info->iSize = size;
    info->bBold = bold;
    info->bUnderline = underline;
    info->bItalic = italic;
    info->bShared = shared;
    // The metrics are read with the font selected, then the former object is put back. A font left
    // selected in the measuring DC could not be deleted properly by FreeFont.
    if (measure) {
        HGDIOBJ old = ::SelectObject(measure, h);
        ::GetTextMetricsW(measure, &info->tm);
        ::SelectObject(measure, old);
    }
    return info;
}

// Ends both the GDI font and its record, so any TFontInfo pointer or HFONT handed out earlier is
// dead afterwards. Null is accepted.
void FreeFont(TFontInfo* f)
{
    if (!f)
        return;
    if (f->hFont)
        ::DeleteObject(f->hFont);
    delete f;
}

} // namespace

// Private state of one manager. The maps hold raw pointers that the manager owns, so an entry must
// be freed before it is erased or overwritten.
struct CPaintManagerUI::Impl {
    std::map<int, TFontInfo*> fonts;
    // Made on first use by GetDefaultFontInfo or set by SetDefaultFont. It is not in the fonts
    // map, so RemoveAllFonts leaves it alone and the destructor frees it separately.
    TFontInfo* defaultFont = nullptr;
    // Keyed by the exact image string, with case significant, unlike the attribute lists below.
    std::map<std::wstring, TImageInfo*> images;
    // Keys are lower-cased control names, so entries must be reached through Lower.
    std::map<std::wstring, CDuiString> defaults;
    std::map<std::wstring, CDuiString> windowAttrs;
    // Lives as long as the manager and serves font metrics; m_hDcPaint refers to this same DC.
    HDC measureDC = nullptr;
    HBITMAP offscreen = nullptr;
    HDC offscreenDC = nullptr;
    // The bitmap the memory DC was created with. It has to be selected back before the DC and our
    // own bitmap are deleted.
    HGDIOBJ offscreenOld = nullptr;
    SIZE offscreenSize{0, 0};
    // Tells ReapObjects that the destructor is running and that only the plain pointers need
    // clearing.
    bool destroying = false;
    // Kept between messages because hiding the tip on mouse leave needs the same tool description
    // that showed it.
    TOOLINFOW toolTip{};
};

CPaintManagerUI::CPaintManagerUI() : m_pImpl(new Impl)
{
    // A null argument gives a memory DC compatible with the screen, so fonts can be measured
    // before there is a window.
    m_pImpl->measureDC = ::CreateCompatibleDC(nullptr);
    m_hDcPaint = m_pImpl->measureDC;
}

CPaintManagerUI::~CPaintManagerUI()
{
    // Set before any control is deleted: a ReapObjects call made during teardown then stays away
    // from the lists that are being emptied here.
    m_pImpl->destroying = true;
    auto& list = Managers();
    // The manager leaves the list first, so message routing no longer finds it and the loop below
    // does not meet it.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // A manager that borrows this one's fonts and images (a combo's drop-down may outlive its
    // owner's window) falls back on its own from now on.
    for (CPaintManagerUI* pm : list)
        if (pm->m_pParentResourcePM == this)
            pm->m_pParentResourcePM = nullptr;
    // Timer records hold raw control pointers, so they go before the controls.
    RemoveAllTimers();
    if (m_hwndTooltip && ::IsWindow(m_hwndTooltip))
        ::DestroyWindow(m_hwndTooltip);
    // These controls were detached from the tree by AddDelayedCleanup, so deleting the root would
    // not reach them.
    for (int i = 0; i < m_aDelayedCleanup.GetSize(); i++)
        delete static_cast<CControlUI*>(m_aDelayedCleanup[i]);
    m_aDelayedCleanup.Empty();
    for (int i = 0; i < m_aAsyncNotify.GetSize(); i++)
        delete static_cast<TNotifyUI*>(m_aAsyncNotify[i]);
    m_aAsyncNotify.Empty();
    m_mNameHash.Resize(0);
    // The member is cleared before the delete, so code run by the dying controls finds no root to
    // search or paint.
    CControlUI* root = m_pRoot;
    m_pRoot = nullptr;
    delete root;
    // Fonts and images go after the controls that may still refer to them.
    RemoveAllFonts();
    FreeFont(m_pImpl->defaultFont);
    RemoveAllImages();
    RemoveAllOptionGroups();
    // GDI does not delete a bitmap that is selected in a DC, so the original one goes back before
    // either is deleted.
    if (m_pImpl->offscreenDC) {
        ::SelectObject(m_pImpl->offscreenDC, m_pImpl->offscreenOld);
        ::DeleteDC(m_pImpl->offscreenDC);
    }
    if (m_pImpl->offscreen)
        ::DeleteObject(m_pImpl->offscreen);
    ::DeleteDC(m_pImpl->measureDC);
    delete m_pImpl;
}

// Binds the manager to a window and drops what an earlier layout loaded. The root is kept but its
// names leave the hash, so controls must be registered again through AttachDialog or InitControls
// before they can be found by name.
void CPaintManagerUI::Init(HWND hWnd, LPCTSTR pstrName)
{
    m_mNameHash.Resize(0);
    RemoveAllFonts();
    RemoveAllImages();
    RemoveAllDefaultAttributeList();
    RemoveAllWindowCustomAttribute();
    RemoveAllOptionGroups();
    // Each timer record remembers its own window, so the timers are stopped on the old window even
    // when hWnd is a new one.
    RemoveAllTimers();
    m_sName.Empty();
    if (pstrName)
        m_sName = pstrName;
    if (m_hWndPaint != hWnd) {
        m_hWndPaint = hWnd;
        auto& list = Managers();
        // Binding to a second window later must not enter the manager twice.
        if (std::find(list.begin(), list.end(), this) == list.end())
            list.push_back(this);
    }
}

void CPaintManagerUI::NeedUpdate()
{
    // Only the flag is set; the layout itself waits for the next LayoutIfNeeded. A caller that
    // wants it soon must also invalidate.
    m_bUpdateNeeded = true;
}

void CPaintManagerUI::Invalidate()
{
    // FALSE asks for no background erase, in line with WM_ERASEBKGND being answered without
    // drawing.
    if (m_hWndPaint)
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CPaintManagerUI::Invalidate(RECT& rcItem)
{
    // Requests made during painting are dropped. A control that invalidates itself while it draws
    // would otherwise bring on one WM_PAINT after another.
    if (m_hWndPaint && !m_bInPaint)
        ::InvalidateRect(m_hWndPaint, &rcItem, FALSE);
}

SIZE CPaintManagerUI::GetClientSize() const
{
    RECT rc{};
    ::GetClientRect(m_hWndPaint, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

SIZE CPaintManagerUI::GetInitSize()
{
    return m_szInitWindowSize;
}

void CPaintManagerUI::SetInitSize(int cx, int cy)
{
    m_szInitWindowSize = SIZE{cx, cy};
    // The window takes the size only until a root is attached, as when the layout's window
    // attributes are read first. Later calls just record the value. Position and stacking order
    // are kept.
    if (!m_pRoot && m_hWndPaint)
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CPaintManagerUI::SetRoundCorner(int cx, int cy)
{
    m_szRoundCorner = SIZE{cx, cy};
}

void CPaintManagerUI::SetMinInfo(int cx, int cy)
{
    m_szMinWindow = SIZE{cx, cy};
}

void CPaintManagerUI::SetMaxInfo(int cx, int cy)
{
    m_szMaxWindow = SIZE{cx, cy};
}

void CPaintManagerUI::SetOpacity(BYTE nOpacity)
{
    // Stored even without a window, because PaintLayered applies it to the whole surface when it
    // updates the layer.
    m_nOpacity = nOpacity;
    if (!m_hWndPaint)
        return;
    LONG ex = ::GetWindowLongW(m_hWndPaint, GWL_EXSTYLE);
    // Anything below 255 needs the layered style. Going back to 255 restores full alpha but leaves
    // the style in place.
    if (nOpacity < 255) {
        ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, ex | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWndPaint, 0, nOpacity, LWA_ALPHA);
    } else if (ex & WS_EX_LAYERED) {
        ::SetLayeredWindowAttributes(m_hWndPaint, 0, 255, LWA_ALPHA);
    }
}

// ---- controls ------------------------------------------------------------------------------------------
bool CPaintManagerUI::AttachDialog(CControlUI* pControl)
{
    // The old focus control is told first, while its tree is still whole. Passing false keeps the
    // window focus where it is.
    SetFocus(nullptr, false);
    // Hover, click and key targets belong to the outgoing tree and must not receive further
    // events.
    m_pEventKey = nullptr;
    m_pEventHover = nullptr;
    m_pEventClick = nullptr;
    if (m_pRoot) {
        m_aPostPaintControls.Empty();
        // The old root is not deleted on the spot, since this call may come from an event handler
        // of one of its controls. ProcessAsyncNotify deletes it later.
        AddDelayedCleanup(m_pRoot);
    }
    m_pRoot = pControl;
    m_bUpdateNeeded = true;
    // Makes LayoutIfNeeded send the window-init notification once the new tree has its positions.
    m_bFirstLayout = true;
    // Asks LayoutIfNeeded to give the focus to a tab stop after the layout, because before it the
    // tree has no valid positions.
    m_bFocusNeeded = true;
    if (m_hWndPaint && m_shadow.IsShowShadow())
        m_shadow.Create(this);
    Invalidate();
    // Registers the names of the new tree. For a null control this returns false, though the old
    // root has already been let go.
    return InitControls(pControl);
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent)
{
    if (!pControl)
        return false;
    // Without an explicit parent the control keeps the one it has, so a subtree can be registered
    // again in place.
    pControl->SetManager(this, pParent ? pParent : pControl->GetParent(), true);
    // The callback returns null throughout, so the search visits the whole subtree and enters its
    // names in the hash as it goes.
    pControl->FindControl(__FindControlFromNameHash, this, UIFIND_ALL);
    return true;
}

// Drops the raw pointers the manager holds to a control that is going away. It must run while
// pControl is still alive, since its name is read below.
void CPaintManagerUI::ReapObjects(CControlUI* pControl)
{
    if (!pControl)
        return;
    if (pControl == m_pEventKey)
        m_pEventKey = nullptr;
    if (pControl == m_pEventHover)
        m_pEventHover = nullptr;
    if (pControl == m_pEventClick)
        m_pEventClick = nullptr;
    if (pControl == m_pFocus)
        m_pFocus = nullptr;
    if (pControl == m_pLastToolTip)
        m_pLastToolTip = nullptr;
    if (m_pImpl->destroying)
        return;
    // This overload also deletes the timer records, so DispatchTimer cannot reach the control any
    // more.
    KillTimer(pControl);
    CDuiString sName = pControl->GetName();
    // The entry goes only if it still points to this control; another control may have taken over
    // the same name since.
    if (!sName.IsEmpty() && pControl == m_mNameHash.Find(sName))
        m_mNameHash.Remove(sName);
    for (int i = 0; i < m_aAsyncNotify.GetSize(); i++) {
        auto* pMsg = static_cast<TNotifyUI*>(m_aAsyncNotify[i]);
        // The queued message stays but loses its sender, and ProcessAsyncNotify discards messages
        // that have none.
        if (pMsg->pSender == pControl)
            pMsg->pSender = nullptr;
    }
    RemovePostPaint(pControl);
    // The control's group name is not known here, so each group is searched. A group emptied this
    // way stays in the map until RemoveOptionGroup or RemoveAllOptionGroups deletes it.
    for (int i = 0; i < m_mOptionGroup.GetSize(); i++) {
        auto* group = static_cast<CStdPtrArray*>(m_mOptionGroup.Find(m_mOptionGroup[i]));
        if (group) {
            int idx = group->Find(pControl);
            if (idx >= 0)
                group->Remove(idx);
        }
    }
}

void CPaintManagerUI::RenameControl(CControlUI* pControl, LPCTSTR pstrOldName)
{
    // To be called after the control has taken its new name: the old one comes as an argument, the
    // new one from GetName. The old entry is left alone if it belongs to another control.
    if (pstrOldName && *pstrOldName && m_mNameHash.Find(pstrOldName) == pControl)
        m_mNameHash.Remove(pstrOldName);
    CDuiString name = pControl->GetName();
    if (!name.IsEmpty())
        m_mNameHash.Set(name, pControl);
}

bool CPaintManagerUI::AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl)
{
    // The map stores untyped pointers to arrays that the manager owns. The first control of a name
    // creates the array; adding a control to its group again returns false.
    LPVOID lp = m_mOptionGroup.Find(pStrGroupName);
    if (lp) {
        auto* aOptionGroup = static_cast<CStdPtrArray*>(lp);
        if (aOptionGroup->Find(pControl) >= 0)
            return false;
        aOptionGroup->Add(pControl);
    } else {
        auto* aOptionGroup = new CStdPtrArray(6);
        aOptionGroup->Add(pControl);
        m_mOptionGroup.Insert(pStrGroupName, aOptionGroup);
    }
    return true;
}

CStdPtrArray* CPaintManagerUI::GetOptionGroup(LPCTSTR pStrGroupName)
{
    // The array stays the manager's property and is null for an unknown group. It is deleted once
    // RemoveOptionGroup takes out its last member, so the pointer should not be kept.
    return static_cast<CStdPtrArray*>(m_mOptionGroup.Find(pStrGroupName));
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl)
{
    auto* aOptionGroup = static_cast<CStdPtrArray*>(m_mOptionGroup.Find(pStrGroupName));
    if (!aOptionGroup)
        return;
    int idx = aOptionGroup->Find(pControl);
    if (idx >= 0)
        aOptionGroup->Remove(idx);
    // The last member takes the group with it. The array is deleted by hand because the map knows
    // only its address.
    if (aOptionGroup->IsEmpty()) {
        delete aOptionGroup;
        m_mOptionGroup.Remove(pStrGroupName);
    }
}

void CPaintManagerUI::RemoveAllOptionGroups()
{
    // The index gives a key, and the key gives the array. The arrays are freed first, since
    // RemoveAll only forgets their addresses.
    for (int i = 0; i < m_mOptionGroup.GetSize(); i++)
        delete static_cast<CStdPtrArray*>(m_mOptionGroup.Find(m_mOptionGroup[i]));
    m_mOptionGroup.RemoveAll();
}

void CPaintManagerUI::SetFocus(CControlUI* pControl, bool bFocusWnd)
{
    HWND hFocusWnd = ::GetFocus();
    // The window takes the keyboard focus only when asked to, when another window has it and when
    // the focused control is about to change.
    if (bFocusWnd && m_hWndPaint && hFocusWnd != m_hWndPaint && pControl != m_pFocus)
        ::SetFocus(m_hWndPaint);
    if (pControl == m_pFocus)
        return;
    if (m_pFocus) {
        TEventUI event;
        event.Type = UIEVENT_KILLFOCUS;
        // The control losing the focus is told which one is to get it; null means that none is.
        event.pSender = pControl;
        event.dwTimestamp = ::GetTickCount();
        CControlUI* old = m_pFocus;
        // Cleared before the event goes out, so a handler that calls SetFocus itself does not send
        // a second kill-focus to the same control.
        m_pFocus = nullptr;
        old->Event(event);
        SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
    }
    if (!pControl)
        return;
    // A control of another manager, a hidden one or a disabled one is refused. The old control has
    // lost the focus by then, so nothing has it.
    if (pControl->GetManager() == this && pControl->IsVisible() && pControl->IsEnabled()) {
        m_pFocus = pControl;
        TEventUI event;
        event.Type = UIEVENT_SETFOCUS;
        event.pSender = pControl;
        event.dwTimestamp = ::GetTickCount();
        m_pFocus->Event(event);
        SendNotify(m_pFocus, DUI_MSGTYPE_SETFOCUS);
    }
}

// Records the focus control ahead of a layout, without the visible and enabled tests of SetFocus
// and without a set-focus event. LayoutIfNeeded looks for a tab stop of its own only when m_pFocus
// is null, so the choice made here stands.
void CPaintManagerUI::SetFocusNeeded(CControlUI* pControl)
{
    ::SetFocus(m_hWndPaint);
    if (!pControl)
        return;
    if (m_pFocus) {
        TEventUI event;
        event.Type = UIEVENT_KILLFOCUS;
        event.pSender = pControl;
        event.dwTimestamp = ::GetTickCount();
        m_pFocus->Event(event);
        SendNotify(m_pFocus, DUI_MSGTYPE_KILLFOCUS);
        m_pFocus = nullptr;
    }
    m_pFocus = pControl;
    m_bFocusNeeded = true;
}

namespace {
// The tab stops of one search, in the order the tree walk meets them; that order is the tab order.
struct TabInfo {
    std::vector<CControlUI*> stops;
};
} // namespace

bool CPaintManagerUI::SetNextTabControl(bool bForward)
{
    if (!m_pRoot)
        return false;
    // With a layout pending, no step is taken now. The flag asks LayoutIfNeeded to find a stop
    // after the layout if nothing has the focus by then.
    if (m_bUpdateNeeded) {
        m_bFocusNeeded = true;
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
        return true;
    }
    TabInfo info;
    m_pRoot->FindControl(__FindControlFromTab, &info, UIFIND_VISIBLE | UIFIND_ENABLED | UIFIND_ME_FIRST);
    if (info.stops.empty()) {
        SetFocus(nullptr);
        return true;
    }
    auto it = std::find(info.stops.begin(), info.stops.end(), m_pFocus);
    CControlUI* next = nullptr;
    // Nothing has the focus, or the control that has it is not a tab stop, so the step starts from
    // one end of the list.
    if (it == info.stops.end()) {
        next = bForward ? info.stops.front() : info.stops.back();
    } else if (bForward) {
        ++it;
        next = it == info.stops.end() ? info.stops.front() : *it;
    } else {
        // Both directions wrap. With stops A, B, C and the focus on C, forward gives A and
        // backward gives B; from A, backward gives C.
        next = it == info.stops.begin() ? info.stops.back() : *(it - 1);
    }
    SetFocus(next);
    return true;
}

// ---- timers --------------------------------------------------------------------------------------------
bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse)
{
    if (!pControl || !m_hWndPaint)
        return false;
    // Looks for an earlier timer with the same control, window and number. Setting a window timer
    // under an id in use replaces its interval, so restarting needs no new record.
    for (int i = 0; i < m_aTimers.GetSize(); i++) {
        auto* t = static_cast<TimerInfo*>(m_aTimers[i]);
        if (t->pSender == pControl && t->hWnd == m_hWndPaint && t->nLocalID == nTimerID) {
            if (t->bKilled) {
                if (!::SetTimer(m_hWndPaint, t->uWinTimer, uElapse, nullptr))
                    return false;
                // Marked live only after the window timer has really started; on failure the
                // record stays killed and can be tried again.
                t->bKilled = false;
                return true;
            }
            return ::SetTimer(m_hWndPaint, t->uWinTimer, uElapse, nullptr) != 0;
        }
    }
    // Puts the ids in a high range, away from small ids that other code may use on the same
    // window. From a counter of 0 the first two are 0x7F000001 and 0x7F000002.
    m_uTimerID = (m_uTimerID + 1) | 0x7F000000;
    if (!::SetTimer(m_hWndPaint, m_uTimerID, uElapse, nullptr))
        return false;
    // The record is added only once the window timer exists, so a failed start leaves no trace.
    m_aTimers.Add(new TimerInfo{pControl, nTimerID, m_hWndPaint, m_uTimerID, false});
    return true;
}

// Stops one timer but keeps its record for reuse by SetTimer. Returns false if the timer is
// unknown or already stopped.
bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID)
{
    for (int i = 0; i < m_aTimers.GetSize(); i++) {
        auto* t = static_cast<TimerInfo*>(m_aTimers[i]);
        if (t->pSender == pControl && t->hWnd == m_hWndPaint && t->nLocalID == nTimerID) {
            if (!t->bKilled) {
                // The window may be gone already, and its timers with it; the record is marked in
                // either case.
                if (::IsWindow(m_hWndPaint))
                    ::KillTimer(t->hWnd, t->uWinTimer);
                t->bKilled = true;
                return true;
            }
        }
    }
    return false;
}

// Forgets all timers of a control, records included, on whatever window they were started.
void CPaintManagerUI::KillTimer(CControlUI* pControl)
{
    for (int i = 0; i < m_aTimers.GetSize();) {
        auto* t = static_cast<TimerInfo*>(m_aTimers[i]);
        if (t->pSender == pControl) {
            if (!t->bKilled && ::IsWindow(t->hWnd))
                ::KillTimer(t->hWnd, t->uWinTimer);
            delete t;
            // The next record moves into slot i, so i advances only when nothing was removed.
            m_aTimers.Remove(i);
        } else {
            i++;
        }
    }
}

void CPaintManagerUI::RemoveAllTimers()
{
    for (int i = 0; i < m_aTimers.GetSize(); i++) {
        auto* t = static_cast<TimerInfo*>(m_aTimers[i]);
        if (!t->bKilled && ::IsWindow(t->hWnd))
            ::KillTimer(t->hWnd, t->uWinTimer);
        delete t;
    }
    m_aTimers.Empty();
}

bool CPaintManagerUI::DispatchTimer(UINT_PTR idEvent)
{
    // Returns false for an id that belongs to no live record, which lets WM_TIMER continue to
    // whoever set that timer.
    for (int i = 0; i < m_aTimers.GetSize(); i++) {
        auto* t = static_cast<TimerInfo*>(m_aTimers[i]);
        if (t->hWnd == m_hWndPaint && t->uWinTimer == idEvent && !t->bKilled) {
            TEventUI event;
            event.Type = UIEVENT_TIMER;
            event.pSender = t->pSender;
            event.dwTimestamp = ::GetTickCount();
            event.ptMouse = m_ptLastMousePos;
            event.wKeyState = detail::KeyStateNow();
            // The control gets the number it chose itself, not the id of the window timer.
            event.wParam = t->nLocalID;
            event.lParam = 0;
            t->pSender->Event(event);
            // Returns right after the event: the handler may have killed timers or deleted its
            // control, so neither t nor the index can be trusted any more.
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::SetCapture()
{
    ::SetCapture(m_hWndPaint);
    // Mirrors the capture state for WM_SETCURSOR; WM_CAPTURECHANGED brings it back in step when
    // the capture moves elsewhere.
    m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture()
{
    ::ReleaseCapture();
    m_bMouseCapture = false;
}

// ---- notifications and filters --------------------------------------------------------------------------
bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier)
{
    return AddOnce(m_aNotifiers, pNotifier);
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier)
{
    return RemoveOnce(m_aNotifiers, pNotifier);
}

// Stamps the message and either delivers it at once or queues a copy. Synchronous handlers run
// before this returns and share the caller's Msg, so what one changes the next one sees.
void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool bAsync)
{
    Msg.ptMouse = m_ptLastMousePos;
    Msg.dwTimestamp = ::GetTickCount();
    if (m_bUsedVirtualWnd && Msg.pSender)
        Msg.sVirtualWnd = Msg.pSender->GetVirtualWnd();
    if (!bAsync) {
        CStdPtrArray notifiers(m_aNotifiers);  // a notifier may remove itself
        for (int i = 0; i < notifiers.GetSize(); i++) {
            auto* n = static_cast<INotifyUI*>(notifiers[i]);
            // The round runs over a copy but checks the live list. A notifier removed by an
            // earlier one is skipped, and one added meanwhile first hears the next message.
            if (m_aNotifiers.Find(n) >= 0)
                n->Notify(Msg);
        }
    } else {
        // The queue needs its own copy because the caller's message is often a local, as in the
        // overload below. ProcessAsyncNotify or the destructor deletes it.
        m_aAsyncNotify.Add(new TNotifyUI(Msg));
        // The posted message makes MessageHandler call ProcessAsyncNotify. Without a window the
        // entry simply waits in the queue.
        if (m_hWndPaint)
            ::PostMessageW(m_hWndPaint, WM_APP + 1, 0, 0L);
    }
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam,
                                 bool bAsync)
{
    TNotifyUI Msg;
    Msg.pSender = pControl;
    Msg.sType = pstrMessage;
    Msg.wParam = wParam;
    Msg.lParam = lParam;
    SendNotify(Msg, bAsync);
}

// Runs the work put off by AddDelayedCleanup and by asynchronous SendNotify, in that order. Both
// post the same message, so one call may find the work of several, and later calls may find
// nothing.
void CPaintManagerUI::ProcessAsyncNotify()
{
    for (int i = 0; i < m_aDelayedCleanup.GetSize(); i++)
        delete static_cast<CControlUI*>(m_aDelayedCleanup[i]);
    m_aDelayedCleanup.Empty();
    while (m_aAsyncNotify.GetSize() > 0) {
        auto* pMsg = static_cast<TNotifyUI*>(m_aAsyncNotify[0]);
        // Taken off the queue before delivery: a handler that runs its own message loop can get
        // here again and must not deliver the same message twice. Messages queued by handlers are
        // picked up by this same loop.
        m_aAsyncNotify.Remove(0);
        // Messages without a sender are dropped. Either ReapObjects cleared it because the control
        // is gone, or the message was queued without one.
        if (pMsg->pSender) {
            CStdPtrArray notifiers(m_aNotifiers);
            for (int j = 0; j < notifiers.GetSize(); j++)
                if (m_aNotifiers.Find(notifiers[j]) >= 0)
                    static_cast<INotifyUI*>(notifiers[j])->Notify(*pMsg);
        }
        delete pMsg;
    }
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter)
{
    return AddOnce(m_aPreMessageFilters, pFilter);
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter)
{
    return RemoveOnce(m_aPreMessageFilters, pFilter);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter)
{
    return AddOnce(m_aMessageFilters, pFilter);
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter)
{
    return RemoveOnce(m_aMessageFilters, pFilter);
}

bool CPaintManagerUI::AddPostPaint(CControlUI* pControl)
{
    return AddOnce(m_aPostPaintControls, pControl);
}

bool CPaintManagerUI::RemovePostPaint(CControlUI* pControl)
{
    return RemoveOnce(m_aPostPaintControls, pControl);
}

bool CPaintManagerUI::SetPostPaintIndex(CControlUI* pControl, int iIndex)
{
    // Removed first so that the control is not painted twice. The index therefore counts positions
    // in the list without it, and a refused insertion leaves the control off the list.
    RemovePostPaint(pControl);
    return m_aPostPaintControls.InsertAt(iIndex, pControl);
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* pControl)
{
    // Detaches the control from its parent while keeping this manager. From here on the cleanup
    // list owns it, so the caller must neither delete it nor put it back in a tree.
    pControl->SetManager(this, nullptr, false);
    m_aDelayedCleanup.Add(pControl);
    if (m_hWndPaint)
        ::PostMessageW(m_hWndPaint, WM_APP + 1, 0, 0L);
}

bool CPaintManagerUI::AddTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator)
{
    return AddOnce(m_aTranslateAccelerator, pTranslateAccelerator);
}

bool CPaintManagerUI::RemoveTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator)
{
    return RemoveOnce(m_aTranslateAccelerator, pTranslateAccelerator);
}

bool CPaintManagerUI::TranslateAccelerator(LPMSG pMsg)
{
    for (int i = 0; i < m_aTranslateAccelerator.GetSize(); i++) {
        LRESULT lResult = static_cast<ITranslateAccelerator*>(m_aTranslateAccelerator[i])->TranslateAccelerator(pMsg);
        // The first accelerator to return S_OK has used the message, and the rest are not asked.
        if (lResult == S_OK)
            return true;
    }
    return false;
}

void CPaintManagerUI::MessageLoop()
{
    MSG msg{};
    // Ends when GetMessageW returns 0, which is how WM_QUIT arrives. The null window takes in
    // messages for all windows of the thread.
    while (::GetMessageW(&msg, nullptr, 0, 0)) {
        // A message that a manager has used is neither translated nor dispatched, so a handled key
        // down gives rise to no WM_CHAR.
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// Offers a message to its manager before dispatch: accelerators first, then PreMessageHandler.
// True means that it is used up; any lRes from the handler is dropped, since a queued message has
// nobody waiting for an answer.
bool CPaintManagerUI::TranslateMessage(const LPMSG pMsg)
{
    if (!pMsg || !pMsg->hwnd)
        return false;
    LRESULT lRes = 0;
    // A copy, because the handlers called below may create or destroy managers.
    std::vector<CPaintManagerUI*> list = Managers();
    if (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & WS_CHILD) {
        for (CPaintManagerUI* pT : list) {
            // A manager in the copy may be gone from the live list, and its pointer must not be
            // used then.
            if (std::find(Managers().begin(), Managers().end(), pT) == Managers().end())
                continue;
            // Climbs from the child window to a manager's window, so keys typed into a native edit
            // inside the window still reach that manager's shortcuts and tab handling.
            for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
                if (h == pT->GetPaintWindow()) {
                    if (pT->TranslateAccelerator(pMsg))
                        return true;
                    return pT->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, lRes);
                }
            }
        }
    } else {
        // A top-level window must match exactly. No check against the live list is needed, because
        // no handler runs before the one match returns.
        for (CPaintManagerUI* pT : list) {
            if (pMsg->hwnd == pT->GetPaintWindow()) {
                if (pT->TranslateAccelerator(pMsg))
                    return true;
                return pT->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, lRes);
            }
        }
    }
    return false;
}

// Frees what all managers share. Afterwards shared fonts are gone, so no window that draws with
// them may still be painting. The maps are cleared, so a second call finds nothing to free.
void CPaintManagerUI::Term()
{
    detail::ClearImageCache();
    for (auto& [id, f] : Shared().fonts)
        FreeFont(f);
    Shared().fonts.clear();
    Shared().defaults.clear();
}

// ---- finding controls --------------------------------------------------------------------------------------
CControlUI* CPaintManagerUI::FindControl(POINT pt) const
{
    if (!m_pRoot)
        return nullptr;
    return m_pRoot->FindControl(__FindControlFromPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const
{
    if (!pstrName)
        return nullptr;
    // Looks in the name hash without walking the tree, so it finds just those controls that
    // InitControls or RenameControl has entered.
    return static_cast<CControlUI*>(m_mNameHash.Find(pstrName));
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* pParent, POINT pt) const
{
    if (!pParent)
        pParent = GetRoot();
    if (!pParent)
        return nullptr;
    return pParent->FindControl(__FindControlFromPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const
{
    if (!pParent)
        pParent = GetRoot();
    if (!pParent)
        return nullptr;
    // Walks the subtree and ignores case. The cast is there because the callback takes an untyped
    // pointer; the text is not written to.
    return pParent->FindControl(__FindControlFromName, const_cast<LPTSTR>(pstrName), UIFIND_ALL);
}

namespace {
// Search state passed through the untyped callback argument. The single search counts index down,
// and the collecting search fills found.
struct ClassQuery {
    LPCTSTR cls;
    int index;
    CStdPtrArray* found;
};
} // namespace

// iIndex counts matches from 0 in visiting order, so 2 asks for the third one; null comes back
// when there are fewer.
CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* pParent, LPCTSTR pstrClass, int iIndex)
{
    if (!pParent)
        pParent = GetRoot();
    if (!pParent)
        return nullptr;
    ClassQuery q{pstrClass, iIndex, nullptr};
    return pParent->FindControl(__FindControlFromClass, &q, UIFIND_ALL);
}

CStdPtrArray* CPaintManagerUI::FindSubControlsByClass(CControlUI* pParent, LPCTSTR pstrClass)
{
    if (!pParent)
        pParent = GetRoot();
    // One array serves all such searches, so its contents last only until the next call. It is
    // emptied even when there is nothing to search.
    m_aFoundControls.Empty();
    if (!pParent)
        return &m_aFoundControls;
    ClassQuery q{pstrClass, 0, &m_aFoundControls};
    pParent->FindControl(__FindControlsFromClass, &q, UIFIND_ALL);
    return &m_aFoundControls;
}

CStdPtrArray* CPaintManagerUI::GetSubControlsByClass()
{
    return &m_aFoundControls;
}

// Returns null in each case, because a non-null result would end the walk before the other names
// are entered.
CControlUI* CALLBACK CPaintManagerUI::__FindControlFromNameHash(CControlUI* pThis, LPVOID pData)
{
    auto* pManager = static_cast<CPaintManagerUI*>(pData);
    CDuiString sName = pThis->GetName();
    if (sName.IsEmpty())
        return nullptr;
    pManager->m_mNameHash.Set(sName, pThis);
    return nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::__FindControlFromCount(CControlUI*, LPVOID pData)
{
    int* pnCount = static_cast<int*>(pData);
    (*pnCount)++;
    return nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::__FindControlFromPoint(CControlUI* pThis, LPVOID pData)
{
    auto* pPoint = static_cast<LPPOINT>(pData);
    // Right and bottom edges do not count. A control from 0 to 100 contains x = 99 but not 100, so
    // a neighbour that starts at 100 gets that pixel and the two never both match.
    const RECT& rc = pThis->GetPos();
    return (pPoint->x >= rc.left && pPoint->x < rc.right && pPoint->y >= rc.top && pPoint->y < rc.bottom) ? pThis
                                                                                                          : nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::__FindControlFromTab(CControlUI* pThis, LPVOID pData)
{
    auto* info = static_cast<TabInfo*>(pData);
    // Only noted down, without stopping the walk, since SetNextTabControl needs the full list to
    // step backwards and to wrap.
    if (pThis->GetControlFlags() & UIFLAG_TABSTOP)
        info->stops.push_back(pThis);
    return nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::__FindControlFromShortcut(CControlUI* pThis, LPVOID pData)
{
    // Tested here because the WM_SYSCHAR search asks for enabled controls but does not pass the
    // visible flag.
    if (!pThis->IsVisible())
        return nullptr;
    TCHAR ch = *static_cast<TCHAR*>(pData);
    // Both sides are upper-cased, so Alt+s finds a shortcut given as S.
    return towupper(wint_t(ch)) == towupper(wint_t(pThis->GetShortcut())) ? pThis : nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::__FindControlFromUpdate(CControlUI* pThis, LPVOID)
{
    return pThis->IsUpdateNeeded() ? pThis : nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::__FindControlFromName(CControlUI* pThis, LPVOID pData)
{
    auto* pstrName = static_cast<LPCTSTR>(pData);
    const CDuiString sName = pThis->GetName();
    if (sName.IsEmpty() || !pstrName)
        return nullptr;
    return _wcsicmp(sName, pstrName) == 0 ? pThis : nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::__FindControlFromClass(CControlUI* pThis, LPVOID pData)
{
    auto* q = static_cast<ClassQuery*>(pData);
    LPCTSTR cls = pThis->GetClass();
    // A control matches by its own class name or by answering to the name as an interface, so
    // derived controls count too. The collecting search below compares class names alone.
    if (_wcsicmp(cls, q->cls) == 0 || (pThis->GetInterface(q->cls) != nullptr))
        if (q->index-- == 0)
            return pThis;
    return nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::__FindControlsFromClass(CControlUI* pThis, LPVOID pData)
{
    auto* q = static_cast<ClassQuery*>(pData);
    LPCTSTR cls = pThis->GetClass();
    // An asterisk stands for any class and collects the whole subtree.
    if (_wcsicmp(cls, q->cls) == 0 || (_wcsicmp(q->cls, L"*") == 0))
        q->found->Add(pThis);
    return nullptr;
}

// ---- fonts ---------------------------------------------------------------------------------------------------
TFontInfo* CPaintManagerUI::GetDefaultFontInfo()
{
    // A borrowed default comes before a built one: without a font of its own the manager asks its
    // parent, which may ask further up. The built-in font is created only when there is nobody to
    // borrow from.
    if (m_pParentResourcePM && !m_pImpl->defaultFont)
        return m_pParentResourcePM->GetDefaultFontInfo();
    if (!m_pImpl->defaultFont)
        m_pImpl->defaultFont = MakeFont(m_pImpl->measureDC, L"微软雅黑", 12, false, false, false, false);
    return m_pImpl->defaultFont;
}

void CPaintManagerUI::SetDefaultFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                                     bool bShared)
{
    (void)bShared;
    // The new font is made before the old one is freed, so a failure leaves the current default in
    // use.
    TFontInfo* f = MakeFont(m_pImpl->measureDC, pStrFontName, nSize, bBold, bUnderline, bItalic, false);
    if (!f)
        return;
    FreeFont(m_pImpl->defaultFont);
    m_pImpl->defaultFont = f;
}

DWORD CPaintManagerUI::GetCustomFontCount(bool bShared) const
{
    return DWORD(bShared ? Shared().fonts.size() : m_pImpl->fonts.size());
}

HFONT CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                               bool bShared)
{
    TFontInfo* f = MakeFont(m_pImpl->measureDC, pStrFontName, nSize, bBold, bUnderline, bItalic, bShared);
    if (!f)
        return nullptr;
    // Adding an existing id replaces its font and frees the old one, so handles and records
    // obtained for that id must be fetched again. The returned handle remains the manager's.
    auto& map = bShared ? Shared().fonts : m_pImpl->fonts;
    auto it = map.find(id);
    if (it != map.end())
        FreeFont(it->second);
    map[id] = f;
    return f->hFont;
}

// Searches this manager, then the shared fonts, then the parent. Negative ids stand for the
// default font.
TFontInfo* CPaintManagerUI::GetFontInfo(int id)
{
    if (id < 0)
        return GetDefaultFontInfo();
    auto it = m_pImpl->fonts.find(id);
    if (it != m_pImpl->fonts.end())
        return it->second;
    auto sit = Shared().fonts.find(id);
    if (sit != Shared().fonts.end())
        return sit->second;
    // The parent's own search ends with a default font, so with a parent set an unknown id gives
    // the parent's default and the line below is not reached.
    if (m_pParentResourcePM)
        return m_pParentResourcePM->GetFontInfo(id);
    return GetDefaultFontInfo();
}

HFONT CPaintManagerUI::GetFont(int id)
{
    TFontInfo* f = GetFontInfo(id);
    return f ? f->hFont : nullptr;
}

HFONT CPaintManagerUI::GetFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    int id = GetFontIndex(pStrFontName, nSize, bBold, bUnderline, bItalic);
    // GetFontIndex reports an unknown description as -2, which is sorted out here; -1 would pass
    // and mean the default font.
    return id >= -1 ? GetFont(id) : nullptr;
}

int CPaintManagerUI::GetFontIndex(HFONT hFont, bool bShared)
{
    const auto& map = bShared ? Shared().fonts : m_pImpl->fonts;
    for (const auto& [id, f] : map)
        if (f->hFont == hFont)
            return id;
    // For a handle, not found is -1, and GetFontInfo turns that into the default font. The search
    // by description answers -2 instead, so the two must not be mixed up.
    return -1;
}

int CPaintManagerUI::GetFontIndex(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                                  bool bShared)
{
    const auto& map = bShared ? Shared().fonts : m_pImpl->fonts;
    // The whole description has to agree, with the name compared as it was given to AddFont.
    for (const auto& [id, f] : map)
        if (f->sFontName == pStrFontName && f->iSize == nSize && f->bBold == bBold && f->bUnderline == bUnderline &&
            f->bItalic == bItalic)
            return id;
    return -2;
}

void CPaintManagerUI::RemoveFont(HFONT hFont, bool bShared)
{
    auto& map = bShared ? Shared().fonts : m_pImpl->fonts;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->second->hFont == hFont) {
            FreeFont(it->second);
            map.erase(it);
            // Leaves at once because the erased iterator can no longer be advanced.
            return;
        }
}

void CPaintManagerUI::RemoveFont(int id, bool bShared)
{
    auto& map = bShared ? Shared().fonts : m_pImpl->fonts;
    auto it = map.find(id);
    if (it != map.end()) {
        FreeFont(it->second);
        map.erase(it);
    }
}

// Empties one of the two maps; the default font is held elsewhere and survives.
void CPaintManagerUI::RemoveAllFonts(bool bShared)
{
    auto& map = bShared ? Shared().fonts : m_pImpl->fonts;
    for (auto& [id, f] : map)
        FreeFont(f);
    map.clear();
}

// Finds the record of a handle, metrics included: own fonts, shared fonts, the default, then the
// parent. Unlike the search by id it returns null for a stranger.
TFontInfo* CPaintManagerUI::GetFontInfo(HFONT hFont)
{
    for (const auto& [id, f] : m_pImpl->fonts)
        if (f->hFont == hFont)
            return f;
    for (const auto& [id, f] : Shared().fonts)
        if (f->hFont == hFont)
            return f;
    // This may create the default font as a side effect, or return one borrowed from the parent.
    TFontInfo* def = GetDefaultFontInfo();
    if (def && def->hFont == hFont)
        return def;
    return m_pParentResourcePM ? m_pParentResourcePM->GetFontInfo(hFont) : nullptr;
}

// ---- images ----------------------------------------------------------------------------------------------------
const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR bitmap)
{
    // Finds images that are already loaded, here or in the parent, and loads nothing. The name
    // must be spelled just as it was when the image was added.
    auto it = m_pImpl->images.find(bitmap ? bitmap : L"");
    if (it != m_pImpl->images.end())
        return it->second;
    return m_pParentResourcePM ? m_pParentResourcePM->GetImage(bitmap) : nullptr;
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR bitmap, LPCTSTR type, DWORD mask, bool bUseHSL)
{
    const TImageInfo* info = GetImage(bitmap);
    // An image missing both here and in the parent is loaded into this manager's map, so the
    // parent does not gain it.
    return info ? info : AddImage(bitmap, type, mask, bUseHSL);
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR bitmap, LPCTSTR type, DWORD mask, bool, bool bShared)
{
    if (!bitmap || !*bitmap)
        return nullptr;
    TImageInfo* info = CRenderEngine::LoadImage(bitmap, type, mask);
    if (!info)
        return nullptr;
    info->bShared = bShared;
    // Indexing creates a null slot for a new name; a non-null one holds the image being replaced.
    // It is freed only now, after the load has succeeded, so a failed load keeps the old image.
    auto& slot = m_pImpl->images[bitmap];
    if (slot)
        CRenderEngine::FreeImage(slot);
    slot = info;
    return info;
}

bool CPaintManagerUI::RemoveImage(LPCTSTR bitmap, bool)
{
    // Touches this manager's map alone. An image found through the parent stays there, and the
    // answer is false.
    auto it = m_pImpl->images.find(bitmap ? bitmap : L"");
    if (it == m_pImpl->images.end())
        return false;
    CRenderEngine::FreeImage(it->second);
    m_pImpl->images.erase(it);
    return true;
}

void CPaintManagerUI::RemoveAllImages(bool)
{
    for (auto& [name, info] : m_pImpl->images)
        CRenderEngine::FreeImage(info);
    m_pImpl->images.clear();
}

void CPaintManagerUI::ReloadImages()
{
    // Loads nothing itself. The cache and the map are emptied, so a later GetImageEx has to load
    // the image again, and pointers from GetImage are dead from here on.
    detail::ClearImageCache();
    RemoveAllImages();
    Invalidate();
}

// ---- default and window attributes -------------------------------------------------------------------------------
void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList, bool bShared)
{
    auto& map = bShared ? Shared().defaults : m_pImpl->defaults;
    // Adding a list for the same control name again replaces the earlier one, whatever the case of
    // the letters.
    map[Lower(pStrControlName)] = pStrControlAttrList;
}

// This manager's list hides a shared one, and that hides the parent's; they are not merged. The
// pointer belongs to the stored string and is good only until that entry is replaced or removed.
LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR pStrControlName) const
{
    std::wstring key = Lower(pStrControlName);
    auto it = m_pImpl->defaults.find(key);
    if (it != m_pImpl->defaults.end())
        return it->second;
    auto sit = Shared().defaults.find(key);
    if (sit != Shared().defaults.end())
        return sit->second;
    return m_pParentResourcePM ? m_pParentResourcePM->GetDefaultAttributeList(pStrControlName) : nullptr;
}

bool CPaintManagerUI::RemoveDefaultAttributeList(LPCTSTR pStrControlName, bool bShared)
{
    auto& map = bShared ? Shared().defaults : m_pImpl->defaults;
    return map.erase(Lower(pStrControlName)) > 0;
}

void CPaintManagerUI::RemoveAllDefaultAttributeList(bool bShared)
{
    (bShared ? Shared().defaults : m_pImpl->defaults).clear();
}

void CPaintManagerUI::AddWindowCustomAttribute(LPCTSTR pstrName, LPCTSTR pstrAttr)
{
    // Names keep their case here, unlike the default lists, so a reader must spell them as the
    // layout did.
    if (pstrName && *pstrName)
        m_pImpl->windowAttrs[pstrName] = pstrAttr;
}

LPCTSTR CPaintManagerUI::GetWindowCustomAttribute(LPCTSTR pstrName) const
{
    auto it = m_pImpl->windowAttrs.find(pstrName ? pstrName : L"");
    // The text remains the map's property and lasts until the attribute is changed or removed.
    return it == m_pImpl->windowAttrs.end() ? nullptr : it->second.GetData();
}

bool CPaintManagerUI::RemoveWindowCustomAttribute(LPCTSTR pstrName)
{
    return m_pImpl->windowAttrs.erase(pstrName ? pstrName : L"") > 0;
}

void CPaintManagerUI::RemoveAllWindowCustomAttribute()
{
    m_pImpl->windowAttrs.clear();
}

void CPaintManagerUI::SetWindowAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    using namespace detail;
    // Only the comparison uses the lower-case copy; the fallback at the end passes on the name as
    // written.
    std::wstring n = Lower(pstrName);
    if (n == L"size") {
        SIZE sz = ParseSize(pstrValue);
        SetInitSize(sz.cx, sz.cy);
    } else if (n == L"sizebox") {
        RECT rc = ParseRect(pstrValue);
        SetSizeBox(rc);
    } else if (n == L"caption") {
        RECT rc = ParseRect(pstrValue);
        SetCaptionRect(rc);
    } else if (n == L"roundcorner") {
        SIZE sz = ParseSize(pstrValue);
        SetRoundCorner(sz.cx, sz.cy);
    } else if (n == L"mininfo") {
        SIZE sz = ParseSize(pstrValue);
        SetMinInfo(sz.cx, sz.cy);
    } else if (n == L"maxinfo") {
        SIZE sz = ParseSize(pstrValue);
        SetMaxInfo(sz.cx, sz.cy);
    } else if (n == L"showdirty") {
        SetShowUpdateRect(ParseBool(pstrValue));
    } else if (n == L"alpha" || n == L"opacity") {
        // The value is cut to one byte, so it has to lie between 0 and 255; 300 would turn into
        // 44.
        SetOpacity(BYTE(_wtoi(pstrValue)));
    } else if (n == L"bktrans") {
        SetBackgroundTransparent(ParseBool(pstrValue));
    } else if (n == L"layered") {
        SetLayered(ParseBool(pstrValue));
        // Made layered before it shows, so its surface can take the layout's alpha.
        if (m_bLayered && m_hWndPaint && !(::GetWindowLongW(m_hWndPaint, GWL_STYLE) & WS_CHILD))
            ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, ::GetWindowLongW(m_hWndPaint, GWL_EXSTYLE) | WS_EX_LAYERED);
    } else if (n == L"disabledfontcolor") {
        SetDefaultDisabledColor(ParseColor(pstrValue));
    } else if (n == L"defaultfontcolor") {
        SetDefaultFontColor(ParseColor(pstrValue));
    } else if (n == L"linkfontcolor") {
        SetDefaultLinkFontColor(ParseColor(pstrValue));
    } else if (n == L"linkhoverfontcolor") {
        SetDefaultLinkHoverFontColor(ParseColor(pstrValue));
    } else if (n == L"selectedcolor") {
        SetDefaultSelectedBkColor(ParseColor(pstrValue));
    } else if (n == L"bkcolor") {
        SetWindowBkColor(ParseColor(pstrValue));
    } else if (n == L"showshadow") {
        m_shadow.ShowShadow(ParseBool(pstrValue));
    } else if (n == L"shadowsize") {
        m_shadow.SetSize(_wtoi(pstrValue));
    } else if (n == L"shadowsharpness") {
        m_shadow.SetSharpness(UINT(_wtoi(pstrValue)));
    } else if (n == L"shadowdarkness") {
        m_shadow.SetDarkness(UINT(_wtoi(pstrValue)));
    } else if (n == L"shadowposition") {
        SIZE sz = ParseSize(pstrValue);
        m_shadow.SetPosition(sz.cx, sz.cy);
    } else if (n == L"shadowcolor") {
        // Layout colours are converted here because the shadow takes its colour as a COLORREF.
        m_shadow.SetColor(CRenderEngine::ToColorRef(ParseColor(pstrValue)));
    } else if (n == L"shadowcorner") {
        m_shadow.SetShadowCorner(ParseRect(pstrValue));
    } else if (n == L"shadowimage") {
        m_shadow.SetImage(pstrValue);
    } else {
        // Unknown names are not refused but kept, so the application can read them through
        // GetWindowCustomAttribute.
        AddWindowCustomAttribute(pstrName, pstrValue);
    }
}

void CPaintManagerUI::UseParentResource(CPaintManagerUI* pm)
{
    // A manager as its own parent would make the font, image and attribute lookups call themselves
    // without end.
    if (pm == this)
        return;
    m_pParentResourcePM = pm;
    if (pm) {
        // Colours are copied once, so later changes in the parent do not carry over, whereas
        // fonts, images and attribute lists are looked up in the parent each time. Passing null
        // ends the borrowing but keeps the copied colours.
        m_dwDefaultDisabledColor = pm->m_dwDefaultDisabledColor;
        m_dwDefaultFontColor = pm->m_dwDefaultFontColor;
        m_dwDefaultLinkFontColor = pm->m_dwDefaultLinkFontColor;
        m_dwDefaultLinkHoverFontColor = pm->m_dwDefaultLinkHoverFontColor;
        m_dwDefaultSelectedBkColor = pm->m_dwDefaultSelectedBkColor;
    }
}

// ---- painting ----------------------------------------------------------------------------------------------------
void CPaintManagerUI::LayoutIfNeeded()
{
    // Laying out and the window-init handlers can both ask for another layout, hence the rounds. A
    // first show takes one round to lay out and notify and a second for what the handlers changed.
    // The limit of three stops controls that keep asking; PaintWindow then schedules another
    // paint.
    for (int round = 0; round < 3 && m_pRoot; ++round) {
        if (m_bUpdateNeeded) {
            // Cleared before the work so that a request made during the layout is noticed by the
            // tests below.
            m_bUpdateNeeded = false;
            RECT rcClient{};
            ::GetClientRect(m_hWndPaint, &rcClient);
            // With an empty client area there is nothing to lay out and the request is dropped;
            // WM_SIZE marks the root again when the window gets a size.
            if (!::IsRectEmpty(&rcClient)) {
                // A root that wants updating is given the whole client area and passes the layout
                // down from there.
                if (m_pRoot->IsUpdateNeeded()) {
                    m_pRoot->SetPos(rcClient, false);
                } else {
                    // Only the controls that asked for it are laid out again.
                    std::vector<CControlUI*> dirty;
                    // FindControl takes a plain function pointer, which a capturing lambda cannot
                    // become, so the list travels through the data argument.
                    struct Collect {
                        static CControlUI* CALLBACK Proc(CControlUI* p, LPVOID data)
                        {
                            if (p->IsUpdateNeeded())
                                static_cast<std::vector<CControlUI*>*>(data)->push_back(p);
                            return nullptr;
                        }
                    };
                    // The controls are gathered first and laid out afterwards, so the walk is
                    // finished before any SetPos can change the tree. Starting with the control
                    // itself puts parents ahead of their children.
                    m_pRoot->FindControl(Collect::Proc, &dirty, UIFIND_VISIBLE | UIFIND_ME_FIRST);
                    // Asks again before each one, because laying out a parent may already have
                    // dealt with its child.
                    for (CControlUI* p : dirty)
                        if (p->IsUpdateNeeded())
                            p->SetPos(p->GetPos(), false);
                }
                ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
            }
        }
        // The notification waits until no layout is pending, so its handlers find controls with
        // valid positions.
        if (m_bFirstLayout && !m_bUpdateNeeded) {
            // Cleared before sending, so a layout started by a handler does not send it again.
            m_bFirstLayout = false;
            SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWINIT, 0, 0, false);
            // A handler may have replaced or removed the root.
            if (!m_pRoot)
                return;
            continue;  // the handlers may have changed the tree
        }
        if (!m_bUpdateNeeded)
            break;
    }
    if (m_bFocusNeeded) {
        m_bFocusNeeded = false;
        // A control that was given the focus before the layout, for example by SetFocusNeeded,
        // keeps it.
        if (!m_pFocus)
            SetNextTabControl();
    }
}

void CPaintManagerUI::PaintTo(HDC hDC, const RECT& rcPaint)
{
    // Needed for WM_PRINTCLIENT, which comes here without PaintWindow. When nothing is pending
    // this costs next to nothing.
    LayoutIfNeeded();
    // A colour value of 0 means no fill, so the surface keeps what it held, such as the
    // transparent pixels of a layered window.
    if (m_dwWindowBkColor)
        CRenderEngine::DrawColor(hDC, rcPaint, m_dwWindowBkColor);
    if (!m_pRoot)
        return;
    m_pRoot->DoPaint(hDC, rcPaint);
    // These controls draw a second time after the whole tree, so they end up on top of it. Later
    // entries cover earlier ones, which is what SetPostPaintIndex arranges.
    for (int i = 0; i < m_aPostPaintControls.GetSize(); i++)
        static_cast<CControlUI*>(m_aPostPaintControls[i])->DoPostPaint(hDC, rcPaint);
}

bool CPaintManagerUI::PaintLayered(HDC hdc, const RECT& rcClient)
{
    // A layered layout on a top-level window: the whole client area with its alpha goes to
    // the window as one layer, so translucent images let what lies below show through where
    // a compositor blends (without one the layer shows its pixels opaque).
    const LONG style = ::GetWindowLongW(m_hWndPaint, GWL_STYLE);
    // False sends PaintWindow down the ordinary path. Child windows and a missing root end here.
    if (!m_bLayered || (style & WS_CHILD) || !m_pRoot)
        return false;
    // Kept at one pixel or more, since a bitmap cannot have an empty side.
    const int cx = std::max<int>(1, rcClient.right - rcClient.left), cy = std::max<int>(1, rcClient.bottom - rcClient.top);
    // Starts fully transparent, so places where no control draws stay see-through. Premultiplied
    // alpha is what UpdateLayeredWindow expects with AC_SRC_ALPHA.
    QImage clear(cx, cy, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    HBITMAP bmp = platform::gdi::BitmapFromImage(clear);
    if (!bmp)
        return false;
    HDC mem = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    m_bInPaint = true;
    // The surface is new for each paint, so the whole client area is drawn and not just the dirty
    // part.
    PaintTo(mem, rcClient);
    m_bInPaint = false;
    const LONG ex = ::GetWindowLongW(m_hWndPaint, GWL_EXSTYLE);
    // UpdateLayeredWindow fails on a window without this style.
    if (!(ex & WS_EX_LAYERED))
        ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    RECT rcWindow{};
    ::GetWindowRect(m_hWndPaint, &rcWindow);
    // The target is in screen coordinates; using the window's present corner updates the picture
    // without moving the window.
    POINT dst{rcWindow.left, rcWindow.top};
    SIZE sz{cx, cy};
    POINT src{0, 0};
    // The window opacity multiplies the alpha of each pixel: at 128 an opaque pixel shows at about
    // half strength.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, m_nOpacity, AC_SRC_ALPHA};
    const BOOL bDone = ::UpdateLayeredWindow(m_hWndPaint, hdc, &dst, &sz, mem, &src, 0, &blend, ULW_ALPHA);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return bDone != FALSE;
}

void CPaintManagerUI::PaintWindow()
{
    // Laid out before BeginPaint because the layout invalidates the whole window. BeginPaint then
    // takes that area in, and the change appears in this paint instead of the next.
    LayoutIfNeeded();
    PAINTSTRUCT ps{};
    HDC hdc = ::BeginPaint(m_hWndPaint, &ps);
    if (!hdc)
        return;
    RECT rcClient{};
    ::GetClientRect(m_hWndPaint, &rcClient);
    RECT rcPaint = ps.rcPaint;
    // If the layer could not be updated, the window is painted the ordinary way below. EndPaint is
    // still due on this path, to match BeginPaint.
    if (m_bLayered && PaintLayered(hdc, rcClient)) {
        ::EndPaint(m_hWndPaint, &ps);
        return;
    }
    if (m_pRoot && !::IsRectEmpty(&rcPaint)) {
        m_bInPaint = true;
        if (m_bOffscreenPaint) {
            // Paint into a memory DC of the client's size, then copy the dirty part.
            SIZE sz{rcClient.right, rcClient.bottom};
            Impl& d = *m_pImpl;
            // The memory DC is kept between paints and rebuilt only when the client size changes.
            if (!d.offscreenDC || d.offscreenSize.cx != sz.cx || d.offscreenSize.cy != sz.cy) {
                if (d.offscreenDC) {
                    ::SelectObject(d.offscreenDC, d.offscreenOld);
                    ::DeleteDC(d.offscreenDC);
                    ::DeleteObject(d.offscreen);
                }
                d.offscreenDC = ::CreateCompatibleDC(hdc);
                // Made to match the window's DC, because a fresh memory DC holds a monochrome
                // bitmap and would yield another. An empty side is raised to one pixel.
                d.offscreen = ::CreateCompatibleBitmap(hdc, sz.cx > 0 ? sz.cx : 1, sz.cy > 0 ? sz.cy : 1);
                d.offscreenOld = ::SelectObject(d.offscreenDC, d.offscreen);
                d.offscreenSize = sz;
            }
            // The DC outlives this paint, so the clip set next must be undone afterwards;
            // otherwise the clips of successive paints would intersect until little was drawn.
            int saved = ::SaveDC(d.offscreenDC);
            ::IntersectClipRect(d.offscreenDC, rcPaint.left, rcPaint.top, rcPaint.right, rcPaint.bottom);
            PaintTo(d.offscreenDC, rcPaint);
            ::RestoreDC(d.offscreenDC, saved);
            ::BitBlt(hdc, rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left, rcPaint.bottom - rcPaint.top,
                     d.offscreenDC, rcPaint.left, rcPaint.top, SRCCOPY);
        } else {
            PaintTo(hdc, rcPaint);
        }
        // Drawn on the window after the copy, so the mark does not get into the kept bitmap.
        if (m_bShowUpdateRect)
            CRenderEngine::DrawRect(hdc, rcPaint, 1, 0xFFFF0000);
        m_bInPaint = false;
    }
    ::EndPaint(m_hWndPaint, &ps);
    // Painting itself, or the last layout round, asked for another layout; a further WM_PAINT will
    // carry it out.
    if (m_bUpdateNeeded)
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CPaintManagerUI::UpdateToolTip()
{
    if (!m_pEventHover)
        return;
    CDuiString tip = m_pEventHover->GetToolTip();
    if (tip.IsEmpty())
        return;
    TOOLINFOW& ti = m_pImpl->toolTip;
    ti = TOOLINFOW{};
    ti.cbSize = sizeof(TOOLINFOW);
    // The tool is identified by the window handle, so a single tool stands for the whole window.
    // Moving to another control only changes its text.
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_hWndPaint;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
    ti.hinst = CPaintManagerUI::GetInstance();
    // Static because the tool description is used again after this returns, when the tip is
    // hidden, and its text pointer must still be good then. The local tip would be gone.
    static std::wstring text;
    text = tip.GetData();
    ti.lpszText = text.data();
    ti.rect = m_pEventHover->GetPos();
    // The tip window is created on first need, given its one tool and then reused; the destructor
    // destroys it.
    if (!m_hwndTooltip) {
        m_hwndTooltip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWndPaint,
                                          nullptr, CPaintManagerUI::GetInstance(), nullptr);
        if (m_hwndTooltip)
            ::SendMessageW(m_hwndTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    if (!m_hwndTooltip)
        return;
    ::SendMessageW(m_hwndTooltip, TTM_SETMAXTIPWIDTH, 0, m_pEventHover->GetToolTipWidth());
    ::SendMessageW(m_hwndTooltip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    m_pLastToolTip = m_pEventHover;
}

// ---- messages ------------------------------------------------------------------------------------------------------
bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    // A copy, so a filter may take itself off the list while the round runs. The first one to
    // report the message as handled ends it and supplies the result.
    CStdPtrArray filters(m_aPreMessageFilters);
    for (int i = 0; i < filters.GetSize(); i++) {
        bool bHandled = false;
        LRESULT lResult = static_cast<IMessageFilterUI*>(filters[i])->MessageHandler(uMsg, wParam, lParam, bHandled);
        if (bHandled) {
            lRes = lResult;
            return true;
        }
    }
    switch (uMsg) {
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            // A rich edit that wants tabs gets the key through normal dispatch, so the message is
            // let through here.
            if (m_pFocus && m_pFocus->IsVisible() && m_pFocus->IsEnabled() && m_pFocus->GetInterface(DUI_CTR_RICHEDIT)) {
                if (static_cast<CRichEditUI*>(m_pFocus->GetInterface(DUI_CTR_RICHEDIT))->IsWantTab())
                    return false;
            }
            // GetKeyState is negative while a key is held, so Shift makes the step go backwards.
            SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0);
            return true;
        }
        break;
    case WM_SYSCHAR: {
        // Alt with a letter looks for a control with that shortcut, focuses it and activates it.
        // Without a match the message goes on, so menu letters keep working.
        if (!m_pRoot)
            break;
        TCHAR ch = TCHAR(wParam);
        CControlUI* pControl = m_pRoot->FindControl(__FindControlFromShortcut, &ch,
                                                    UIFIND_ENABLED | UIFIND_ME_FIRST | UIFIND_TOP_FIRST);
        if (pControl) {
            pControl->SetFocus();
            pControl->Activate();
            return true;
        }
        break;
    }
    // The focus control only hears of the key. The message is not used up, so system keys such as
    // Alt+F4 still have their effect.
    case WM_SYSKEYDOWN:
        if (m_pFocus) {
            TEventUI event;
            event.Type = UIEVENT_SYSKEY;
            event.chKey = TCHAR(wParam);
            event.ptMouse = m_ptLastMousePos;
            event.wKeyState = detail::KeyStateNow();
            event.dwTimestamp = ::GetTickCount();
            m_pFocus->Event(event);
        }
        break;
    default:
        break;
    }
    return false;
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    // Until Init has bound a window there is nothing to handle. In general true means that the
    // message is finished with lRes as its answer, and false leaves it to the caller.
    if (!m_hWndPaint)
        return false;
    {
        CStdPtrArray filters(m_aMessageFilters);
        for (int i = 0; i < filters.GetSize(); i++) {
            // A filter removed by an earlier one during this message is skipped, since it may no
            // longer exist.
            if (m_aMessageFilters.Find(filters[i]) < 0)
                continue;
            bool bHandled = false;
            LRESULT lResult = static_cast<IMessageFilterUI*>(filters[i])->MessageHandler(uMsg, wParam, lParam, bHandled);
            if (bHandled) {
                lRes = lResult;
                return true;
            }
        }
    }
    // Fills in the common fields, with the raw message parameters as default. Cases that need
    // another meaning, such as the wheel, overwrite them afterwards.
    auto makeEvent = [&](int type, CControlUI* sender, POINT pt) {
        TEventUI event;
        event.Type = type;
        event.pSender = sender;
        event.ptMouse = pt;
        event.wParam = wParam;
        event.lParam = lParam;
        event.dwTimestamp = ::GetTickCount();
        event.wKeyState = detail::KeyStateNow();
        return event;
    };
    switch (uMsg) {
    case WM_APP + 1:
        ProcessAsyncNotify();
        break;
    case WM_CLOSE: {
        // Controls that are hovered or pressed are told that this has ended before the window
        // closes, so none is left in a half-finished state.
        TEventUI event = makeEvent(0, nullptr, m_ptLastMousePos);
        if (m_pEventHover) {
            event.Type = UIEVENT_MOUSELEAVE;
            event.pSender = m_pEventHover;
            m_pEventHover->Event(event);
        }
        if (m_pEventClick) {
            event.Type = UIEVENT_BUTTONUP;
            event.pSender = m_pEventClick;
            m_pEventClick->Event(event);
        }
        SetFocus(nullptr, false);
        // Gives the focus back to the owner window while this one still exists, unless the owner
        // is disabled.
        HWND hwndParent = ::GetWindow(m_hWndPaint, GW_OWNER);
        if (hwndParent && ::IsWindowEnabled(hwndParent))
            ::SetFocus(hwndParent);
        break;
    }
    case WM_ERASEBKGND:
        // Claims the erase without drawing, because WM_PAINT covers the area and a separate erase
        // would flicker.
        lRes = 1;
        return true;
    case WM_PAINT:
        PaintWindow();
        return true;
    case WM_PRINTCLIENT: {
        RECT rcClient{};
        ::GetClientRect(m_hWndPaint, &rcClient);
        // Draws the full client area straight into the DC that came with the message, without the
        // off-screen bitmap or BeginPaint.
        PaintTo(reinterpret_cast<HDC>(wParam), rcClient);
        return true;
    }
    case WM_SIZE:
        if (m_pFocus) {
            TEventUI event = makeEvent(UIEVENT_WINDOWSIZE, m_pFocus, m_ptLastMousePos);
            m_pFocus->Event(event);
        }
        if (m_pRoot)
            m_pRoot->NeedUpdate();
        return true;
    case WM_TIMER:
        if (DispatchTimer(wParam))
            return true;
        break;
    case WM_MOUSEHOVER: {
        // Hover tracking ends once it has reported. With the flag cleared, the next mouse move
        // asks for it again.
        m_bMouseTracking = false;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        CControlUI* pHover = FindControl(pt);
        if (!pHover || pHover->GetManager() != this)
            break;
        if (m_pEventHover) {
            TEventUI event = makeEvent(UIEVENT_MOUSEHOVER, m_pEventHover, pt);
            m_pEventHover->Event(event);
        }
        UpdateToolTip();
        return true;
    }
    case WM_MOUSELEAVE: {
        if (m_hwndTooltip)
            ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_pImpl->toolTip));
        m_bMouseTracking = false;
        // While a control is pressed it keeps the hover even when the pointer leaves the window,
        // since the drag is still going on.
        if (m_pEventHover && !m_pEventClick) {
            TEventUI event = makeEvent(UIEVENT_MOUSELEAVE, m_pEventHover, m_ptLastMousePos);
            CControlUI* old = m_pEventHover;
            m_pEventHover = nullptr;
            old->Event(event);
        }
        break;
    }
    case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_ptLastMousePos = pt;
        CControlUI* pNewHover = FindControl(pt);
        if (pNewHover && pNewHover->GetManager() != this)
            break;
        // Asked for again whenever the pointer reaches another control, so each one gets its own
        // full hover delay.
        if (!m_bMouseTracking || pNewHover != m_pEventHover) {
            TRACKMOUSEEVENT tme{};
            tme.cbSize = sizeof(TRACKMOUSEEVENT);
            tme.dwFlags = TME_HOVER | TME_LEAVE;
            tme.hwndTrack = m_hWndPaint;
            // Once a tip has been shown, later ones come after 200 milliseconds; before that the
            // system's delay applies.
            tme.dwHoverTime = m_hwndTooltip ? 200 : HOVER_DEFAULT;
            ::TrackMouseEvent(&tme);
            m_bMouseTracking = true;
        }
        // The old control hears of the leave before the new one hears of the enter. The member is
        // empty in between, so a handler does not find the control that was just left.
        if (pNewHover != m_pEventHover && m_pEventHover) {
            TEventUI event = makeEvent(UIEVENT_MOUSELEAVE, m_pEventHover, pt);
            CControlUI* old = m_pEventHover;
            m_pEventHover = nullptr;
            old->Event(event);
            if (m_hwndTooltip)
                ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_pImpl->toolTip));
        }
        if (pNewHover != m_pEventHover && pNewHover) {
            TEventUI event = makeEvent(UIEVENT_MOUSEENTER, pNewHover, pt);
            m_pEventHover = pNewHover;
            pNewHover->Event(event);
        }
        // A pressed control receives the moves wherever the pointer is, which makes dragging
        // beyond its edge work. Otherwise they go to the control under the pointer.
        if (m_pEventClick) {
            TEventUI event = makeEvent(UIEVENT_MOUSEMOVE, nullptr, pt);
            m_pEventClick->Event(event);
        } else if (pNewHover) {
            TEventUI event = makeEvent(UIEVENT_MOUSEMOVE, nullptr, pt);
            pNewHover->Event(event);
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        ::SetFocus(m_hWndPaint);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_ptLastMousePos = pt;
        CControlUI* pControl = FindControl(pt);
        if (!pControl || pControl->GetManager() != this)
            break;
        // Remembers who was pressed so that moves and the button-up go to the same control. The
        // capture makes them arrive even from outside the window.
        m_pEventClick = pControl;
        pControl->SetFocus();
        SetCapture();
        TEventUI event = makeEvent(uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pControl, pt);
        // Button messages carry the key state of the moment of the click, which replaces the
        // current one that makeEvent took.
        event.wKeyState = WORD(wParam);
        pControl->Event(event);
        break;
    }
    case WM_LBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_ptLastMousePos = pt;
        // A release without a recorded press, for example one that began in another window, is
        // ignored.
        if (!m_pEventClick)
            break;
        ReleaseCapture();
        TEventUI event = makeEvent(UIEVENT_BUTTONUP, m_pEventClick, pt);
        event.wKeyState = WORD(wParam);
        CControlUI* pClick = m_pEventClick;
        // Press and capture are both over before the event, so a click handler may open a dialog
        // or delete the control without leaving a stale target.
        m_pEventClick = nullptr;
        pClick->Event(event);
        break;
    }
    case WM_RBUTTONDOWN: {
        ::SetFocus(m_hWndPaint);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_ptLastMousePos = pt;
        CControlUI* pControl = FindControl(pt);
        if (!pControl || pControl->GetManager() != this)
            break;
        pControl->SetFocus();
        TEventUI event = makeEvent(UIEVENT_RBUTTONDOWN, pControl, pt);
        event.wKeyState = WORD(wParam);
        pControl->Event(event);
        // Recorded after the event and without capturing the mouse, unlike the left button.
        m_pEventClick = pControl;
        break;
    }
    case WM_RBUTTONUP:
        m_pEventClick = nullptr;
        break;
    case WM_CONTEXTMENU: {
        // This message carries screen coordinates, while the controls work in client coordinates.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ScreenToClient(m_hWndPaint, &pt);
        m_ptLastMousePos = pt;
        // A control still recorded as pressed gets the menu; otherwise the one under the pointer
        // does. Controls that do not use context menus are passed over.
        CControlUI* pControl = m_pEventClick ? m_pEventClick : FindControl(pt);
        m_pEventClick = nullptr;
        if (!pControl || !pControl->IsContextMenuUsed())
            break;
        TEventUI event = makeEvent(UIEVENT_CONTEXTMENU, pControl, pt);
        event.lParam = LPARAM(pControl);
        pControl->Event(event);
        break;
    }
    case WM_MOUSEWHEEL: {
        // Wheel positions are screen coordinates as well and must be converted before the lookup.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ScreenToClient(m_hWndPaint, &pt);
        m_ptLastMousePos = pt;
        CControlUI* pControl = FindControl(pt);
        if (!pControl || pControl->GetManager() != this)
            break;
        // The high word is signed: 0xFF88 is -120 and means down, which the cast to short
        // preserves. The amount is then dropped, so one message scrolls by one line event.
        int zDelta = short(HIWORD(wParam));
        TEventUI event = makeEvent(UIEVENT_SCROLLWHEEL, pControl, pt);
        event.wParam = MAKEWPARAM(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        pControl->Event(event);
        return true;
    }
    case WM_CHAR: {
        if (!m_pFocus)
            break;
        TEventUI event = makeEvent(UIEVENT_CHAR, m_pFocus, m_ptLastMousePos);
        event.chKey = TCHAR(wParam);
        m_pFocus->Event(event);
        break;
    }
    case WM_KEYDOWN: {
        if (wParam == VK_TAB) {
            // Tab moves the focus unless a rich edit wants it (when the library's
            // own loop ran, PreMessageHandler has done this already).
            auto* rich = m_pFocus ? static_cast<CRichEditUI*>(m_pFocus->GetInterface(DUI_CTR_RICHEDIT)) : nullptr;
            if (!rich || !rich->IsWantTab()) {
                SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0);
                MSG pending{};
                // A foreign message loop has already turned the key into a WM_CHAR. It is taken
                // out of the queue here, or the newly focused control would receive a tab
                // character.
                if (::PeekMessageW(&pending, m_hWndPaint, WM_CHAR, WM_CHAR, PM_NOREMOVE) && pending.wParam == L'\t')
                    ::PeekMessageW(&pending, m_hWndPaint, WM_CHAR, WM_CHAR, PM_REMOVE);
                return true;
            }
        }
        if (!m_pFocus)
            break;
        TEventUI event = makeEvent(UIEVENT_KEYDOWN, m_pFocus, m_ptLastMousePos);
        event.chKey = TCHAR(wParam);
        // The control that saw the key go down also gets the key up, even if the focus moves in
        // between.
        m_pEventKey = m_pFocus;
        m_pFocus->Event(event);
        break;
    }
    case WM_KEYUP: {
        if (!m_pEventKey)
            break;
        TEventUI event = makeEvent(UIEVENT_KEYUP, m_pEventKey, m_ptLastMousePos);
        event.chKey = TCHAR(wParam);
        CControlUI* key = m_pEventKey;
        m_pEventKey = nullptr;
        key->Event(event);
        break;
    }
    case WM_SETCURSOR: {
        // Borders and caption keep the system's cursors.
        if (LOWORD(lParam) != HTCLIENT)
            break;
        // During a drag the cursor stays as the pressed control set it, whatever lies under the
        // pointer.
        if (m_bMouseCapture)
            return true;
        POINT pt{};
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWndPaint, &pt);
        CControlUI* pControl = FindControl(pt);
        // Only controls that ask for this event get it; for the others the message is left to the
        // caller.
        if (!pControl || !(pControl->GetControlFlags() & UIFLAG_SETCURSOR))
            break;
        TEventUI event = makeEvent(UIEVENT_SETCURSOR, pControl, pt);
        pControl->Event(event);
        return true;
    }
    case WM_CAPTURECHANGED:
        // Asks the system who has the capture, so the flag also drops when another window has
        // taken it without ReleaseCapture being called here.
        m_bMouseCapture = ::GetCapture() == m_hWndPaint;
        break;
    case WM_NOTIFY: {
        auto* lpNMHDR = reinterpret_cast<LPNMHDR>(lParam);
        // Notifications of native child controls are sent back to the child under a shifted
        // number, so the code that wraps the child can handle them itself.
        if (lpNMHDR && lpNMHDR->hwndFrom && ::IsWindow(lpNMHDR->hwndFrom))
            lRes = ::SendMessageW(lpNMHDR->hwndFrom, OCM__BASE + uMsg, wParam, lParam);
        return true;
    }
    case WM_COMMAND: {
        // No window handle means that the command came from a menu or an accelerator, so there is
        // no child to send it back to.
        if (lParam == 0)
            break;
        HWND hWndChild = reinterpret_cast<HWND>(lParam);
        lRes = ::SendMessageW(hWndChild, OCM__BASE + uMsg, wParam, lParam);
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace DuiLib
