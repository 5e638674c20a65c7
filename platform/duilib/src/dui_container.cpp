// Containers and layouts: item lists, inset, child padding, scrolling, the
// vertical/horizontal stacking rules, tab pages and child layouts.
#include "dui_internal.h"

#include <algorithm>
#include <vector>

namespace DuiLib {

using namespace detail;

namespace {
// Default thickness in pixels: the width of a vertical bar and the height of a horizontal one.
constexpr int kScrollBarSize = 10;

// `rc` less the room of the visible scroll bars (right and bottom).
RECT BesideScrollBars(RECT rc, CScrollBarUI* vertical, CScrollBarUI* horizontal)
{
    // A hidden bar takes no room. With a 10 pixel vertical bar showing, an area 100 wide becomes
    // 90. Layout, GetClientPos and through it painting and hit tests use this same cut, so they
    // agree on where children may appear.
    if (vertical && vertical->IsVisible())
        rc.right -= vertical->GetFixedWidth();
    if (horizontal && horizontal->IsVisible())
        rc.bottom -= horizontal->GetFixedHeight();
    return rc;
}
} // namespace

// ---- CContainerUI ------------------------------------------------------------------------------------
CContainerUI::CContainerUI() = default;

// The bars are not in m_items, so RemoveAll does not reach them and they are deleted here by hand.
// With auto-destroy off the children stay alive and belong to whoever added them.
CContainerUI::~CContainerUI()
{
    // Makes RemoveAll delete the children on the spot instead of queueing them with the manager
    // while their container is going away.
    m_bDelayedDestroy = false;
    RemoveAll();
    delete m_pVerticalScrollBar;
    delete m_pHorizontalScrollBar;
}

LPCTSTR CContainerUI::GetClass() const
{
    return _T("ContainerUI");
}

// Finds a type by name, ignoring case, and asks the base class when the name is not known here.
// The result is untyped and the class has more than one base, so the address may differ per
// interface: the caller must cast it back to exactly the type it asked for.
LPVOID CContainerUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_ICONTAINER) == 0)
        return static_cast<IContainerUI*>(this);
    if (_wcsicmp(pstrName, DUI_CTR_CONTAINER) == 0)
        return static_cast<CContainerUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const
{
    // The array holds LPVOIDs that went in as CControlUI*, so this cast back is exact. Storing a
    // pointer to a derived type directly would break it where base addresses differ.
    return static_cast<CControlUI*>(m_items.GetAt(iIndex));
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const
{
    return m_items.Find(pControl);
}

// Moves a child within the list, which also changes its paint and stacking order. The removal
// comes first, so iIndex counts in the list without the control: moving A to 2 in [A, B, C] gives
// [B, C] and then [B, C, A].
bool CContainerUI::SetItemIndex(CControlUI* pControl, int iIndex)
{
    int old = m_items.Find(pControl);
    if (old < 0)
        return false;
    NeedUpdate();
    m_items.Remove(old);
    return m_items.InsertAt(iIndex, pControl);
}

int CContainerUI::GetCount() const
{
    return m_items.GetSize();
}

// Ties the control to its manager and parent before it joins the list. Without a manager yet it
// gets a null one, and SetManager hands the real one down later. Once added, the child is
// destroyed by this container unless auto-destroy is off.
bool CContainerUI::Add(CControlUI* pControl)
{
    if (!pControl)
        return false;
    if (m_pManager)
        m_pManager->InitControls(pControl, this);
    else
        pControl->SetManager(nullptr, this, false);
    // A visible container needs a new layout for the child. A hidden one skips that and marks the
    // child as hidden from above instead, leaving the child's own visible setting alone.
    if (IsVisible())
        NeedUpdate();
    else
        pControl->SetInternVisible(false);
    return m_items.Add(pControl);
}

// Works as Add does but puts the control at iIndex, moving later children up by one. Position
// matters: stacking layouts place children in list order, and later children paint over earlier
// ones.
bool CContainerUI::AddAt(CControlUI* pControl, int iIndex)
{
    if (!pControl)
        return false;
    if (m_pManager)
        m_pManager->InitControls(pControl, this);
    else
        pControl->SetManager(nullptr, this, false);
    if (IsVisible())
        NeedUpdate();
    else
        pControl->SetInternVisible(false);
    return m_items.InsertAt(iIndex, pControl);
}

bool CContainerUI::Remove(CControlUI* pControl, bool bDoNotDestroy)
{
    int it = m_items.Find(pControl);
    if (it < 0)
        return false;
    // The qualified name bypasses any override of RemoveAt, so a derived class that adjusts its
    // own state in Remove does not do so twice.
    return CContainerUI::RemoveAt(it, bDoNotDestroy);
}

// Takes the child off the list before destroying it, so code that runs during the destruction no
// longer finds it here. With bDoNotDestroy, or with auto-destroy off, the caller is left holding
// the control and has to free it.
bool CContainerUI::RemoveAt(int iIndex, bool bDoNotDestroy)
{
    CControlUI* pControl = static_cast<CControlUI*>(m_items[iIndex]);
    if (!pControl)
        return false;
    m_items.Remove(iIndex);
    NeedUpdate();
    if (!bDoNotDestroy && m_bAutoDestroy) {
        // A queued child still exists when this call returns, which matters when the removal was
        // asked for in that child's own event handler. Without a manager there is no queue and it
        // is deleted at once.
        if (m_bDelayedDestroy && m_pManager)
            m_pManager->AddDelayedCleanup(pControl);
        else
            delete pControl;
    }
    return true;
}

void CContainerUI::RemoveAll()
{
    // Works on a copy of the pointers and empties the real list first, so a child's destructor
    // that reaches back into the container meets an empty list and not half-deleted entries.
    CStdPtrArray items(m_items);
    m_items.Empty();
    // With auto-destroy off the loop does not run at all: the children are forgotten, not freed.
    for (int it = 0; m_bAutoDestroy && it < items.GetSize(); it++) {
        auto* p = static_cast<CControlUI*>(items[it]);
        if (m_bDelayedDestroy && m_pManager)
            m_pManager->AddDelayedCleanup(p);
        else
            delete p;
    }
    NeedUpdate();
}

bool CContainerUI::IsAutoDestroy() const
{
    return m_bAutoDestroy;
}

void CContainerUI::SetAutoDestroy(bool bAuto)
{
    m_bAutoDestroy = bAuto;
}

bool CContainerUI::IsDelayedDestroy() const
{
    return m_bDelayedDestroy;
}

void CContainerUI::SetDelayedDestroy(bool bDelayed)
{
    m_bDelayedDestroy = bDelayed;
}

RECT CContainerUI::GetInset() const
{
    return m_rcInset;
}

void CContainerUI::SetInset(RECT rcInset)
{
    m_rcInset = rcInset;
    NeedUpdate();
}

int CContainerUI::GetChildPadding() const
{
    return m_iChildPadding;
}

void CContainerUI::SetChildPadding(int iPadding)
{
    m_iChildPadding = iPadding;
    NeedUpdate();
}

UINT CContainerUI::GetChildAlign() const
{
    return m_iChildAlign;
}

void CContainerUI::SetChildAlign(UINT iAlign)
{
    m_iChildAlign = iAlign;
    NeedUpdate();
}

UINT CContainerUI::GetChildVAlign() const
{
    return m_iChildVAlign;
}

void CContainerUI::SetChildVAlign(UINT iVAlign)
{
    m_iChildVAlign = iVAlign;
    NeedUpdate();
}

bool CContainerUI::IsMouseChildEnabled() const
{
    return m_bMouseChildEnabled;
}

void CContainerUI::SetMouseChildEnabled(bool bEnable)
{
    m_bMouseChildEnabled = bEnable;
}

void CContainerUI::SetVisible(bool bVisible)
{
    if (m_bVisible == bVisible)
        return;
    CControlUI::SetVisible(bVisible);
    // Passes on IsVisible() as it stands after the base call, not bVisible: a container switched
    // on inside a hidden parent is still not visible, and its children must be told so.
    // SetInternVisible is used rather than SetVisible so that each child keeps its own setting for
    // later.
    for (int it = 0; it < m_items.GetSize(); it++)
        static_cast<CControlUI*>(m_items[it])->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool bVisible)
{
    CControlUI::SetInternVisible(bVisible);
    for (int it = 0; it < m_items.GetSize(); it++)
        static_cast<CControlUI*>(m_items[it])->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
}

// Covers the container and its bars, which are not among the items and would otherwise be missed.
// The children's own mouse settings are left alone; SetMouseChildEnabled governs whether hits
// reach them.
void CContainerUI::SetMouseEnabled(bool bEnabled)
{
    if (m_pVerticalScrollBar)
        m_pVerticalScrollBar->SetMouseEnabled(bEnabled);
    if (m_pHorizontalScrollBar)
        m_pHorizontalScrollBar->SetMouseEnabled(bEnabled);
    CControlUI::SetMouseEnabled(bEnabled);
}

void CContainerUI::DoEvent(TEventUI& event)
{
    // An event the helper picks out is offered to the parent, which treats it as its own. Only a
    // container without a parent falls back to the base handling.
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CControlUI::DoEvent(event);
        return;
    }
    // Focus changes merely set the flag and stop here; they do not reach the base class and cause
    // no repaint from this method.
    if (event.Type == UIEVENT_SETFOCUS) {
        m_bFocused = true;
        return;
    }
    if (event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = false;
        return;
    }
    // A usable vertical bar gets the keys and the wheel first. The horizontal bar is considered
    // only if the vertical one is absent, hidden or disabled, so with both showing the wheel
    // scrolls vertically. Keys and wheel codes not listed leave the switch and end in the base
    // class.
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() && m_pVerticalScrollBar->IsEnabled()) {
        if (event.Type == UIEVENT_KEYDOWN) {
            switch (event.chKey) {
            case VK_DOWN:
                LineDown();
                return;
            case VK_UP:
                LineUp();
                return;
            case VK_NEXT:
                PageDown();
                return;
            case VK_PRIOR:
                PageUp();
                return;
            case VK_HOME:
                HomeUp();
                return;
            case VK_END:
                EndDown();
                return;
            default:
                break;
            }
        } else if (event.Type == UIEVENT_SCROLLWHEEL) {
            // The low word of wParam carries the wheel direction as a scroll bar code, not as a
            // distance, so one event moves one line.
            switch (LOWORD(event.wParam)) {
            case SB_LINEUP:
                LineUp();
                return;
            case SB_LINEDOWN:
                LineDown();
                return;
            default:
                break;
            }
        }
    } else if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible() && m_pHorizontalScrollBar->IsEnabled()) {
        // With just a horizontal bar the wheel is turned sideways: up goes left and down goes
        // right. Keys are not handled in this branch.
        if (event.Type == UIEVENT_SCROLLWHEEL) {
            switch (LOWORD(event.wParam)) {
            case SB_LINEUP:
                LineLeft();
                return;
            case SB_LINEDOWN:
                LineRight();
                return;
            default:
                break;
            }
        }
    }
    CControlUI::DoEvent(event);
}

// An axis whose bar is missing or hidden counts as 0, so the stacking layouts, which subtract this
// value, do not shift children along an axis that cannot scroll.
SIZE CContainerUI::GetScrollPos() const
{
    SIZE sz{0, 0};
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible())
        sz.cy = m_pVerticalScrollBar->GetScrollPos();
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
        sz.cx = m_pHorizontalScrollBar->GetScrollPos();
    return sz;
}

SIZE CContainerUI::GetScrollRange() const
{
    SIZE sz{0, 0};
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible())
        sz.cy = m_pVerticalScrollBar->GetScrollRange();
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
        sz.cx = m_pHorizontalScrollBar->GetScrollRange();
    return sz;
}

// Scrolls by moving the children that are already placed, without a new layout. The bar clamps the
// request, and the children move by what the bar really did: at 30 with a range of 50, a request
// for 80 stops at 50 and moves them up by 20.
void CContainerUI::SetScrollPos(SIZE szPos)
{
    int cx = 0, cy = 0;
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) {
        int last = m_pVerticalScrollBar->GetScrollPos();
        m_pVerticalScrollBar->SetScrollPos(szPos.cy);
        cy = m_pVerticalScrollBar->GetScrollPos() - last;
    }
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) {
        int last = m_pHorizontalScrollBar->GetScrollPos();
        m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
        cx = m_pHorizontalScrollBar->GetScrollPos() - last;
    }
    // Nothing moved, for instance at the end of the range: no repaint and no notification.
    if (cx == 0 && cy == 0)
        return;
    for (int it = 0; it < m_items.GetSize(); it++) {
        CControlUI* p = static_cast<CControlUI*>(m_items[it]);
        // Floating children are placed from the container's own rectangle in SetFloatPos, so they
        // stay put while the rest scrolls under them.
        if (!p->IsVisible() || p->IsFloat())
            continue;
        // The children move without repainting themselves; the one Invalidate after the loop
        // covers them together.
        p->Move(SIZE{-cx, -cy}, false);
    }
    Invalidate();
    // Sends the position as it was asked for, before clamping. A receiver that needs the real one
    // calls GetScrollPos.
    if (m_pManager)
        m_pManager->SendNotify(this, DUI_MSGTYPE_SCROLL, WPARAM(szPos.cx), LPARAM(szPos.cy));
}

void CContainerUI::LineUp()
{
    // The 8 is a stand-by step for a container without a vertical bar; SetScrollPos then has
    // nothing to scroll and returns.
    int cyLine = m_pVerticalScrollBar ? m_pVerticalScrollBar->GetLineSize() : 8;
    SIZE sz = GetScrollPos();
    sz.cy = std::max<LONG>(0, sz.cy - cyLine);
    SetScrollPos(sz);
}

void CContainerUI::LineDown()
{
    int cyLine = m_pVerticalScrollBar ? m_pVerticalScrollBar->GetLineSize() : 8;
    SIZE sz = GetScrollPos();
    // No upper limit is needed here, because the bar clamps the position to its range.
    sz.cy += cyLine;
    SetScrollPos(sz);
}

void CContainerUI::PageUp()
{
    SIZE sz = GetScrollPos();
    // A page is the height children can be seen in: the item less its insets and a visible
    // horizontal bar. A height of 200 with insets of 5 and 5 and a bar of 10 gives 180.
    int iOffset = m_rcItem.bottom - m_rcItem.top - m_rcInset.top - m_rcInset.bottom;
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
        iOffset -= m_pHorizontalScrollBar->GetFixedHeight();
    sz.cy = std::max<LONG>(0, sz.cy - iOffset);
    SetScrollPos(sz);
}

void CContainerUI::PageDown()
{
    SIZE sz = GetScrollPos();
    int iOffset = m_rcItem.bottom - m_rcItem.top - m_rcInset.top - m_rcInset.bottom;
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
        iOffset -= m_pHorizontalScrollBar->GetFixedHeight();
    sz.cy += iOffset;
    SetScrollPos(sz);
}

void CContainerUI::HomeUp()
{
    SIZE sz = GetScrollPos();
    sz.cy = 0;
    SetScrollPos(sz);
}

void CContainerUI::EndDown()
{
    SIZE sz = GetScrollPos();
    // The range is itself the last valid position, being the content length minus the visible
    // length, so it can be used as it is.
    sz.cy = GetScrollRange().cy;
    SetScrollPos(sz);
}

void CContainerUI::LineLeft()
{
    SIZE sz = GetScrollPos();
    // Sideways steps are a fixed 8 pixels; the line size of the horizontal bar plays no part.
    sz.cx = std::max<LONG>(0, sz.cx - 8);
    SetScrollPos(sz);
}

void CContainerUI::LineRight()
{
    SIZE sz = GetScrollPos();
    sz.cx += 8;
    SetScrollPos(sz);
}

void CContainerUI::PageLeft()
{
    SIZE sz = GetScrollPos();
    // A sideways page is the full item width, insets and vertical bar included, unlike the
    // vertical page.
    sz.cx = std::max<LONG>(0, sz.cx - (m_rcItem.right - m_rcItem.left));
    SetScrollPos(sz);
}

void CContainerUI::PageRight()
{
    SIZE sz = GetScrollPos();
    sz.cx += m_rcItem.right - m_rcItem.left;
    SetScrollPos(sz);
}

void CContainerUI::HomeLeft()
{
    SIZE sz = GetScrollPos();
    sz.cx = 0;
    SetScrollPos(sz);
}

void CContainerUI::EndRight()
{
    SIZE sz = GetScrollPos();
    sz.cx = GetScrollRange().cx;
    SetScrollPos(sz);
}

// The arguments are the wanted state of both bars, so a caller who means to change one must pass
// the present state of the other, as SetAttribute does. Asking for a bar that exists keeps it with
// its settings. A new bar starts hidden and is shown by ProcessScrollBar once the content is too
// long.
void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal)
{
    if (bEnableVertical && !m_pVerticalScrollBar) {
        m_pVerticalScrollBar = new CScrollBarUI;
        m_pVerticalScrollBar->SetOwner(this);
        m_pVerticalScrollBar->SetManager(m_pManager, nullptr, false);
        if (m_pManager) {
            // The defaults come from the manager, so a bar made before the container has one
            // starts with its built-in look.
            if (LPCTSTR def = m_pManager->GetDefaultAttributeList(_T("VScrollBar")))
                m_pVerticalScrollBar->ApplyAttributeList(def);
        }
    } else if (!bEnableVertical && m_pVerticalScrollBar) {
        // Ends any pointer that GetVerticalScrollBar handed out earlier.
        delete m_pVerticalScrollBar;
        m_pVerticalScrollBar = nullptr;
    }
    if (bEnableHorizontal && !m_pHorizontalScrollBar) {
        m_pHorizontalScrollBar = new CScrollBarUI;
        // Turned before the default attributes are applied, so a height given there replaces the
        // one chosen by the turn.
        m_pHorizontalScrollBar->SetHorizontal(true);
        m_pHorizontalScrollBar->SetOwner(this);
        m_pHorizontalScrollBar->SetManager(m_pManager, nullptr, false);
        if (m_pManager) {
            if (LPCTSTR def = m_pManager->GetDefaultAttributeList(_T("HScrollBar")))
                m_pHorizontalScrollBar->ApplyAttributeList(def);
        }
    } else if (!bEnableHorizontal && m_pHorizontalScrollBar) {
        delete m_pHorizontalScrollBar;
        m_pHorizontalScrollBar = nullptr;
    }
    NeedUpdate();
}

CScrollBarUI* CContainerUI::GetVerticalScrollBar() const
{
    return m_pVerticalScrollBar;
}

CScrollBarUI* CContainerUI::GetHorizontalScrollBar() const
{
    return m_pHorizontalScrollBar;
}

// Looks for a visible, enabled list item from iIndex on, which is first clamped into the list.
// Forward it gives up at the end with -1. Backward it goes down to 0 and then starts again forward
// from 0: with five items of which only 3 can be selected, (2, false) returns 3 while (4, true)
// returns -1.
int CContainerUI::FindSelectable(int iIndex, bool bForward) const
{
    if (GetCount() == 0)
        return -1;
    iIndex = std::clamp(iIndex, 0, GetCount() - 1);
    if (bForward) {
        for (int i = iIndex; i < GetCount(); i++) {
            CControlUI* p = GetItemAt(i);
            if (p->GetInterface(DUI_CTR_ILISTITEM) && p->IsVisible() && p->IsEnabled())
                return i;
        }
        return -1;
    }
    for (int i = iIndex; i >= 0; --i) {
        CControlUI* p = GetItemAt(i);
        if (p->GetInterface(DUI_CTR_ILISTITEM) && p->IsVisible() && p->IsEnabled())
            return i;
    }
    // Recurses once at most, as the forward branch always returns.
    return FindSelectable(0, true);
}

RECT CContainerUI::GetClientPos() const
{
    // The inset comes off first and the bars then take from what is left, in the same order as
    // SetPos and LayoutItems, so this matches the area the children were laid out in.
    return BesideScrollBars(DeflateRect(m_rcItem, m_rcInset), m_pVerticalScrollBar, m_pHorizontalScrollBar);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    // The base class stores the rectangle, and the next line reads it back from m_rcItem rather
    // than using the argument, so the children follow whatever was really stored.
    CControlUI::SetPos(rc, bNeedInvalidate);
    rc = DeflateRect(m_rcItem, m_rcInset);
    // The stacking layouts replace just this step and share the rest of SetPos.
    LayoutItems(rc);
}

// The plain container gives each non-floating child the whole area less that child's padding, so
// several children lie on top of each other. It does not measure the content or call
// ProcessScrollBar; the stacking layouts do that in their own versions.
void CContainerUI::LayoutItems(RECT rc)
{
    rc = BesideScrollBars(rc, m_pVerticalScrollBar, m_pHorizontalScrollBar);
    for (int it = 0; it < m_items.GetSize(); it++) {
        CControlUI* p = static_cast<CControlUI*>(m_items[it]);
        if (!p->IsVisible())
            continue;
        if (p->IsFloat()) {
            SetFloatPos(it);
        } else {
            RECT rcPadding = p->GetPadding();
            RECT r{rc.left + rcPadding.left, rc.top + rcPadding.top, rc.right - rcPadding.right,
                   rc.bottom - rcPadding.bottom};
            p->SetPos(r, false);
        }
    }
}

// Shifts the whole subtree by an offset without laying it out again. Floating children move too,
// unlike in SetScrollPos, because here the container itself moves. The parts are passed false so
// that repainting is decided once, by the base call.
void CContainerUI::Move(SIZE szOffset, bool bNeedInvalidate)
{
    CControlUI::Move(szOffset, bNeedInvalidate);
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible())
        m_pVerticalScrollBar->Move(szOffset, false);
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
        m_pHorizontalScrollBar->Move(szOffset, false);
    for (int it = 0; it < m_items.GetSize(); it++) {
        CControlUI* p = static_cast<CControlUI*>(m_items[it]);
        if (p && p->IsVisible())
            p->Move(szOffset, false);
    }
}

// Paints in three layers: the container's own look, the children in list order clipped to the
// client area, and the scroll bars on top. The clip objects end with their scopes, so childClip is
// gone by the time the bars are drawn.
void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    RECT rcTemp{};
    if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcItem))
        return;
    CRenderClip clip;
    CRenderClip::GenerateClip(hDC, rcTemp, clip);
    CControlUI::DoPaint(hDC, rcPaint);
    if (m_items.GetSize() > 0) {
        RECT rc = GetClientPos();
        // The part to repaint misses the client area, for example just an inset strip. Ordinary
        // children cannot show there, but floating ones may, so only those are tried.
        if (!::IntersectRect(&rcTemp, &rcPaint, &rc)) {
            for (int it = 0; it < m_items.GetSize(); it++) {
                CControlUI* p = static_cast<CControlUI*>(m_items[it]);
                if (!p->IsVisible() || !p->IsFloat())
                    continue;
                if (!::IntersectRect(&rcTemp, &rcPaint, &p->GetPos()))
                    continue;
                if (!::IntersectRect(&rcTemp, &m_rcItem, &p->GetPos()))
                    continue;
                p->DoPaint(hDC, rcPaint);
            }
        } else {
            CRenderClip childClip;
            CRenderClip::GenerateClip(hDC, rcTemp, childClip);
            for (int it = 0; it < m_items.GetSize(); it++) {
                CControlUI* p = static_cast<CControlUI*>(m_items[it]);
                if (!p->IsVisible())
                    continue;
                // rcTemp is mere scratch from here on; the clip was already built from its earlier
                // value.
                if (!::IntersectRect(&rcTemp, &rcPaint, &p->GetPos()))
                    continue;
                if (p->IsFloat()) {
                    if (!::IntersectRect(&rcTemp, &m_rcItem, &p->GetPos()))
                        continue;
                    // A floating child may reach over the insets, so the narrower child clip is
                    // lifted while it paints and put back for the next child. The two calls must
                    // stay paired.
                    CRenderClip::UseOldClipBegin(hDC, childClip);
                    p->DoPaint(hDC, rcPaint);
                    CRenderClip::UseOldClipEnd(hDC, childClip);
                } else {
                    if (!::IntersectRect(&rcTemp, &rc, &p->GetPos()))
                        continue;
                    p->DoPaint(hDC, rcPaint);
                }
            }
        }
    }
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() &&
        ::IntersectRect(&rcTemp, &rcPaint, &m_pVerticalScrollBar->GetPos()))
        m_pVerticalScrollBar->DoPaint(hDC, rcPaint);
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible() &&
        ::IntersectRect(&rcTemp, &rcPaint, &m_pHorizontalScrollBar->GetPos()))
        m_pHorizontalScrollBar->DoPaint(hDC, rcPaint);
}

void CContainerUI::SetFloatPos(int iIndex)
{
    CControlUI* p = static_cast<CControlUI*>(m_items[iIndex]);
    // The stacking layouts call this for each index, so anything not visible and floating is
    // simply ignored.
    if (!p || !p->IsVisible() || !p->IsFloat())
        return;
    SIZE szXY = p->GetFixedXY();
    SIZE sz{p->GetFixedWidth(), p->GetFixedHeight()};
    RECT rcCtrl{};
    // A sign picks the edge: zero or more counts from the left, a negative value from the right.
    // In a container from 0 to 200 a child 50 wide goes to 10..60 for x = 10 and to 140..190 for x
    // = -10. The vertical axis works alike. Insets and scrolling are not taken into account.
    if (szXY.cx >= 0) {
        rcCtrl.left = m_rcItem.left + szXY.cx;
        rcCtrl.right = m_rcItem.left + szXY.cx + sz.cx;
    } else {
        rcCtrl.left = m_rcItem.right + szXY.cx - sz.cx;
        rcCtrl.right = m_rcItem.right + szXY.cx;
    }
    if (szXY.cy >= 0) {
        rcCtrl.top = m_rcItem.top + szXY.cy;
        rcCtrl.bottom = m_rcItem.top + szXY.cy + sz.cy;
    } else {
        rcCtrl.top = m_rcItem.bottom + szXY.cy - sz.cy;
        rcCtrl.bottom = m_rcItem.bottom + szXY.cy;
    }
    p->SetPos(rcCtrl, false);
}

// Shows, sizes or hides the bars after a layout pass. rc is the area already cut by visible bars,
// and the required lengths are what the children took; a layout passes 0 for the axis it does not
// stack along, which never calls for a bar. Showing or hiding a bar changes the room, so the
// container is laid out again through SetPos, which leads back here once with m_bScrollProcess
// set.
void CContainerUI::ProcessScrollBar(RECT rc, int cxRequired, int cyRequired)
{
    if (m_pHorizontalScrollBar) {
        int cxScroll = cxRequired - (rc.right - rc.left);
        if (cxScroll > 0) {
            if (!m_pHorizontalScrollBar->IsVisible()) {
                m_pHorizontalScrollBar->SetVisible(true);
                m_pHorizontalScrollBar->SetScrollRange(cxScroll);
                m_pHorizontalScrollBar->SetScrollPos(0);
                // The flag keeps the nested pass from starting another one. It also stops that
                // pass from hiding a bar just shown, which could otherwise go back and forth
                // forever when the content fits only without it.
                if (!m_bScrollProcess) {
                    m_bScrollProcess = true;
                    SetPos(m_rcItem, false);
                    m_bScrollProcess = false;
                }
                // The nested pass has already placed the bar and dealt with the vertical axis, so
                // the sizes known here are out of date.
                return;
            }
            m_pHorizontalScrollBar->SetScrollRange(cxScroll);
            // rc had the bar's height cut off, so the bar lies directly below it.
            RECT rcBar{rc.left, rc.bottom, rc.right, rc.bottom + m_pHorizontalScrollBar->GetFixedHeight()};
            m_pHorizontalScrollBar->SetPos(rcBar, false);
        } else if (m_pHorizontalScrollBar->IsVisible() && !m_bScrollProcess) {
            m_pHorizontalScrollBar->SetVisible(false);
            m_pHorizontalScrollBar->SetScrollPos(0);
            m_pHorizontalScrollBar->SetScrollRange(0);
            m_bScrollProcess = true;
            SetPos(m_rcItem, false);
            m_bScrollProcess = false;
            return;
        }
    }
    if (!m_pVerticalScrollBar)
        return;
    int cyScroll = cyRequired - (rc.bottom - rc.top);
    // With 300 needed and 200 available the range becomes 100, the distance the content can
    // travel.
    if (cyScroll > 0) {
        if (!m_pVerticalScrollBar->IsVisible()) {
            m_pVerticalScrollBar->SetVisible(true);
            m_pVerticalScrollBar->SetScrollRange(cyScroll);
            m_pVerticalScrollBar->SetScrollPos(0);
            if (!m_bScrollProcess) {
                m_bScrollProcess = true;
                SetPos(m_rcItem, false);
                m_bScrollProcess = false;
            }
            return;
        }
        RECT rcBar{rc.right, rc.top, rc.right + m_pVerticalScrollBar->GetFixedWidth(), rc.bottom};
        // Read before the range is set, because a smaller range also pulls the position down.
        int pos = m_pVerticalScrollBar->GetScrollPos();
        m_pVerticalScrollBar->SetScrollRange(cyScroll);
        m_pVerticalScrollBar->SetPos(rcBar, false);
        // The children were just placed with the old offset. If the position was cut, say from 80
        // to 50 because content was removed, they stand 30 too high, and another pass puts them
        // right.
        if (pos > m_pVerticalScrollBar->GetScrollPos() && !m_bScrollProcess) {
            m_bScrollProcess = true;
            SetPos(m_rcItem, false);
            m_bScrollProcess = false;
        }
    } else if (m_pVerticalScrollBar->IsVisible() && !m_bScrollProcess) {
        // The content fits again: the bar goes back to 0 and gives its room to the children in a
        // fresh layout.
        m_pVerticalScrollBar->SetVisible(false);
        m_pVerticalScrollBar->SetScrollPos(0);
        m_pVerticalScrollBar->SetScrollRange(0);
        m_bScrollProcess = true;
        SetPos(m_rcItem, false);
        m_bScrollProcess = false;
    }
}

// Names are compared without regard to case, and those not known here go to the base class.
void CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"inset") == 0) {
        SetInset(ParseRect(pstrValue));
    } else if (_wcsicmp(pstrName, L"mousechild") == 0) {
        SetMouseChildEnabled(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"vscrollbar") == 0) {
        // The state of the horizontal bar is passed back in unchanged, so that this attribute
        // touches the vertical one alone.
        EnableScrollBar(ParseBool(pstrValue), GetHorizontalScrollBar() != nullptr);
    } else if (_wcsicmp(pstrName, L"vscrollbarstyle") == 0) {
        // Giving a style also creates the bar, so it does not matter whether "vscrollbar" was set
        // first.
        EnableScrollBar(true, GetHorizontalScrollBar() != nullptr);
        if (GetVerticalScrollBar())
            GetVerticalScrollBar()->ApplyAttributeList(pstrValue);
    } else if (_wcsicmp(pstrName, L"hscrollbar") == 0) {
        EnableScrollBar(GetVerticalScrollBar() != nullptr, ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"hscrollbarstyle") == 0) {
        EnableScrollBar(GetVerticalScrollBar() != nullptr, true);
        if (GetHorizontalScrollBar())
            GetHorizontalScrollBar()->ApplyAttributeList(pstrValue);
    } else if (_wcsicmp(pstrName, L"childpadding") == 0) {
        SetChildPadding(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"childalign") == 0) {
        // A value that is not recognised means left here, and top for the vertical alignment
        // below.
        if (_wcsicmp(pstrValue, L"center") == 0)
            SetChildAlign(DT_CENTER);
        else if (_wcsicmp(pstrValue, L"right") == 0)
            SetChildAlign(DT_RIGHT);
        else
            SetChildAlign(DT_LEFT);
    } else if (_wcsicmp(pstrName, L"childvalign") == 0) {
        if (_wcsicmp(pstrValue, L"center") == 0 || _wcsicmp(pstrValue, L"vcenter") == 0)
            SetChildVAlign(DT_VCENTER);
        else if (_wcsicmp(pstrValue, L"bottom") == 0)
            SetChildVAlign(DT_BOTTOM);
        else
            SetChildVAlign(DT_TOP);
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

// Hands the manager down the whole subtree, which is how controls added before there was a manager
// get theirs. The bars are not in m_items and need calls of their own.
void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    for (int it = 0; it < m_items.GetSize(); it++)
        static_cast<CControlUI*>(m_items[it])->SetManager(pManager, this, bInit);
    if (m_pVerticalScrollBar)
        m_pVerticalScrollBar->SetManager(pManager, this, bInit);
    if (m_pHorizontalScrollBar)
        m_pHorizontalScrollBar->SetManager(pManager, this, bInit);
    CControlUI::SetManager(pManager, pParent, bInit);
}

// Searches the container, its bars and its children with a callback. Under UIFIND_HITTEST pData
// must point to a POINT. The first filters end the search for the entire subtree, so a child of a
// hidden container, or one sticking out beyond the container's rectangle, is not found by searches
// with those flags.
CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags)
{
    if ((uFlags & UIFIND_VISIBLE) != 0 && !IsVisible())
        return nullptr;
    if ((uFlags & UIFIND_ENABLED) != 0 && !IsEnabled())
        return nullptr;
    if ((uFlags & UIFIND_HITTEST) != 0 && !CDuiRect(m_rcItem).Contains(*static_cast<LPPOINT>(pData)))
        return nullptr;
    // In this mode an answer from the callback for the container itself means that its children
    // need no visit, and the search goes on elsewhere.
    if ((uFlags & UIFIND_UPDATETEST) != 0 && Proc(this, pData))
        return nullptr;

    CControlUI* pResult = nullptr;
    if ((uFlags & UIFIND_ME_FIRST) != 0) {
        if ((uFlags & UIFIND_HITTEST) == 0 || IsMouseEnabled())
            pResult = Proc(this, pData);
    }
    // The bars are asked before the children because they are painted above them.
    if (!pResult && m_pVerticalScrollBar) {
        if ((uFlags & UIFIND_HITTEST) == 0 || IsMouseEnabled())
            pResult = m_pVerticalScrollBar->FindControl(Proc, pData, uFlags);
    }
    if (!pResult && m_pHorizontalScrollBar) {
        if ((uFlags & UIFIND_HITTEST) == 0 || IsMouseEnabled())
            pResult = m_pHorizontalScrollBar->FindControl(Proc, pData, uFlags);
    }
    if (pResult)
        return pResult;

    // With mouse access to children switched off, the container takes the hit in their place, or
    // nobody does if its own mouse input is off.
    if ((uFlags & UIFIND_HITTEST) != 0 && !m_bMouseChildEnabled) {
        if (IsMouseEnabled())
            pResult = Proc(this, pData);
        return pResult;
    }

    RECT rc = GetClientPos();
    if ((uFlags & UIFIND_TOP_FIRST) != 0) {
        // Goes backwards because later children paint over earlier ones, so the topmost is met
        // first.
        for (int it = m_items.GetSize() - 1; it >= 0; it--) {
            CControlUI* pControl = static_cast<CControlUI*>(m_items[it])->FindControl(Proc, pData, uFlags);
            if (pControl) {
                // A scrolled child may extend under the inset or a bar, where it is clipped and
                // cannot be seen, so a hit there does not count. The test looks at the control
                // found, which may be deeper down than the direct child; a floating one is exempt.
                if ((uFlags & UIFIND_HITTEST) != 0 && !pControl->IsFloat() &&
                    !CDuiRect(rc).Contains(*static_cast<LPPOINT>(pData)))
                    continue;
                return pControl;
            }
        }
    } else {
        for (int it = 0; it < m_items.GetSize(); it++) {
            CControlUI* pControl = static_cast<CControlUI*>(m_items[it])->FindControl(Proc, pData, uFlags);
            if (pControl) {
                if ((uFlags & UIFIND_HITTEST) != 0 && !pControl->IsFloat() &&
                    !CDuiRect(rc).Contains(*static_cast<LPPOINT>(pData)))
                    continue;
                return pControl;
            }
        }
    }
    // Without UIFIND_ME_FIRST the container answers last, once neither a bar nor a child has
    // claimed the search.
    if ((uFlags & UIFIND_ME_FIRST) == 0) {
        if ((uFlags & UIFIND_HITTEST) == 0 || IsMouseEnabled())
            pResult = Proc(this, pData);
    }
    return pResult;
}

// Like the setters after it, returns false and changes nothing if no control has that name.
bool CContainerUI::SetSubControlText(LPCTSTR pstrSubControlName, LPCTSTR pstrText)
{
    CControlUI* p = FindSubControl(pstrSubControlName);
    if (!p)
        return false;
    p->SetText(pstrText);
    return true;
}

bool CContainerUI::SetSubControlFixedHeight(LPCTSTR pstrSubControlName, int cy)
{
    CControlUI* p = FindSubControl(pstrSubControlName);
    if (!p)
        return false;
    p->SetFixedHeight(cy);
    return true;
}

bool CContainerUI::SetSubControlFixedWdith(LPCTSTR pstrSubControlName, int cx)
{
    CControlUI* p = FindSubControl(pstrSubControlName);
    if (!p)
        return false;
    p->SetFixedWidth(cx);
    return true;
}

bool CContainerUI::SetSubControlUserData(LPCTSTR pstrSubControlName, LPCTSTR pstrText)
{
    CControlUI* p = FindSubControl(pstrSubControlName);
    if (!p)
        return false;
    p->SetUserData(pstrText);
    return true;
}

CDuiString CContainerUI::GetSubControlText(LPCTSTR pstrSubControlName)
{
    CControlUI* p = FindSubControl(pstrSubControlName);
    // The getters cannot report a missing control directly: the texts come back empty and the
    // fixed sizes as -1.
    return p ? p->GetText() : CDuiString();
}

int CContainerUI::GetSubControlFixedHeight(LPCTSTR pstrSubControlName)
{
    CControlUI* p = FindSubControl(pstrSubControlName);
    return p ? p->GetFixedHeight() : -1;
}

int CContainerUI::GetSubControlFixedWdith(LPCTSTR pstrSubControlName)
{
    CControlUI* p = FindSubControl(pstrSubControlName);
    return p ? p->GetFixedWidth() : -1;
}

const CDuiString CContainerUI::GetSubControlUserData(LPCTSTR pstrSubControlName)
{
    CControlUI* p = FindSubControl(pstrSubControlName);
    return p ? p->GetUserData() : CDuiString();
}

// Finds a control by name, ignoring case, in the whole subtree, and the container itself can be
// the match. Unnamed controls are passed over.
CControlUI* CContainerUI::FindSubControl(LPCTSTR pstrSubControlName)
{
    // The callback has to be a plain function pointer, so the name travels through the data
    // argument instead of a capture.
    struct ByName {
        static CControlUI* CALLBACK Proc(CControlUI* p, LPVOID data)
        {
            auto* name = static_cast<LPCTSTR>(data);
            CDuiString n = p->GetName();
            return (!n.IsEmpty() && _wcsicmp(n, name) == 0) ? p : nullptr;
        }
    };
    if (!pstrSubControlName)
        return nullptr;
    // The const is cast away only to fit LPVOID; the callback reads the text as const again.
    return FindControl(ByName::Proc, const_cast<LPTSTR>(pstrSubControlName), UIFIND_ALL);
}

// ---- linear layouts ------------------------------------------------------------------------------------
namespace {

// Stacks the visible, non-floating children along one axis: fixed sizes first,
// the rest share what remains (the last takes the remainder); min/max limits
// hold; children are aligned across the axis. Returns the length needed.
struct LinearItem {
    // Borrowed from the container's list for the length of one layout pass.
    CControlUI* ctl;
    int size;        // along the axis
    // Set when the estimated size along the axis is 0, meaning the child takes a share of the free
    // space.
    bool flexible;
    int minSize, maxSize;
    // Belongs to the child and is added to the container's child padding, not merged with it.
    int padBefore, padAfter;
};

// Serves both directions: `vertical` chooses which coordinates are the main axis and which lie
// across it. Sizes are settled first and positions given in a second walk, since a share is known
// only after the fixed children are counted. The result can exceed the room, which is what
// ProcessScrollBar looks for.
int AxisLayout(bool vertical, const CStdPtrArray& items, RECT rc, int childPadding, UINT crossAlign,
               UINT mainAlign, SIZE scroll)
{
    const int avail = vertical ? int(rc.bottom - rc.top) : int(rc.right - rc.left);
    const int crossAvail = vertical ? int(rc.right - rc.left) : int(rc.bottom - rc.top);
    std::vector<LinearItem> list;
    SIZE szAvailable{rc.right - rc.left, rc.bottom - rc.top};
    for (int i = 0; i < items.GetSize(); i++) {
        auto* p = static_cast<CControlUI*>(items[i]);
        if (!p->IsVisible() || p->IsFloat())
            continue;
        RECT pad = p->GetPadding();
        // Each child is shown the full area, not what its predecessors left over.
        SIZE sz = p->EstimateSize(szAvailable);
        LinearItem it{};
        it.ctl = p;
        it.size = int(vertical ? sz.cy : sz.cx);
        it.flexible = it.size == 0;
        it.minSize = vertical ? p->GetMinHeight() : p->GetMinWidth();
        it.maxSize = vertical ? p->GetMaxHeight() : p->GetMaxWidth();
        it.padBefore = int(vertical ? pad.top : pad.left);
        it.padAfter = int(vertical ? pad.bottom : pad.right);
        // The upper bound is raised to the minimum when a maximum lies below it, because
        // std::clamp requires ordered bounds. The minimum therefore wins.
        if (!it.flexible)
            it.size = std::clamp(it.size, it.minSize, std::max(it.minSize, it.maxSize));
        list.push_back(it);
    }
    int used = 0;
    int nFlex = 0;
    for (const auto& it : list) {
        used += it.padBefore + it.padAfter + (it.flexible ? 0 : it.size);
        nFlex += it.flexible ? 1 : 0;
    }
    // Padding lies between children, so n of them have n - 1 gaps. An empty list is kept out
    // because the count would become -1.
    if (!list.empty())
        used += childPadding * int(list.size() - 1);
    // Share the rest among the flexible ones; those held by a limit leave the share.
    int remaining = std::max(0, avail - used);
    std::vector<bool> settled(list.size(), false);
    // Each repeated round settles one child for good, so size + 1 rounds are enough. The test of
    // nFlex also protects the division below.
    for (int round = 0; round < int(list.size()) + 1 && nFlex > 0; ++round) {
        // Example: 100 available, a fixed child of 20 and two flexible ones, child padding 10.
        // Used is 20 + 20 = 40, so 60 remain and each flexible child gets 30. With 61 remaining
        // they get 30 and 31.
        int share = remaining / nFlex;
        int extra = remaining - share * nFlex;
        bool changed = false;
        int k = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            auto& it = list[i];
            if (!it.flexible || settled[i])
                continue;
            ++k;
            // k counts the unsettled flexible children of this round, so the last of them takes
            // the pixels lost in the division.
            int s = share + (k == nFlex ? extra : 0);
            int limited = std::clamp(s, it.minSize, std::max(it.minSize, it.maxSize));
            // A child held by a limit keeps that size and leaves the sharing, and the round starts
            // over because the share of the others has changed. If one of two children sharing 60
            // may be at most 20, the other gets 40 in the next round.
            if (limited != s) {
                it.size = limited;
                settled[i] = true;
                remaining = std::max(0, remaining - limited);
                --nFlex;
                changed = true;
                break;
            }
            it.size = s;
        }
        if (!changed)
            break;
    }
    // Added up afresh with the final sizes, since minimum sizes can push the total past the
    // available length.
    int needed = 0;
    for (const auto& it : list)
        needed += it.padBefore + it.size + it.padAfter;
    if (!list.empty())
        needed += childPadding * int(list.size() - 1);
    int pos = vertical ? int(rc.top) : int(rc.left);
    bool anyFlexible = false;
    for (const auto& it : list)
        anyFlexible = anyFlexible || it.flexible;
    // Alignment along the axis applies only when no child is flexible and there is room to spare.
    // With 200 available and 120 needed, centring starts 40 further on and end alignment 80.
    if (!anyFlexible && needed < avail) {
        if (mainAlign == (vertical ? UINT(DT_VCENTER) : UINT(DT_CENTER)))
            pos += (avail - needed) / 2;
        else if (mainAlign == (vertical ? UINT(DT_BOTTOM) : UINT(DT_RIGHT)))
            pos += avail - needed;
    }
    // Scrolling is nothing more than an earlier start: at position 30 the first child begins 30
    // pixels before the area.
    pos -= vertical ? scroll.cy : scroll.cx;
    const int crossStart = vertical ? int(rc.left) - int(scroll.cx) : int(rc.top) - int(scroll.cy);
    for (const auto& it : list) {
        CControlUI* p = it.ctl;
        RECT pad = p->GetPadding();
        int crossBefore = int(vertical ? pad.left : pad.top);
        int crossAfter = int(vertical ? pad.right : pad.bottom);
        int cross = vertical ? p->GetFixedWidth() : p->GetFixedHeight();
        int crossMin = vertical ? p->GetMinWidth() : p->GetMinHeight();
        int crossMax = vertical ? p->GetMaxWidth() : p->GetMaxHeight();
        int room = std::max(0, crossAvail - crossBefore - crossAfter);
        // No fixed size across the axis means filling the room between the paddings. The limits
        // apply afterwards, so the result may be narrower or wider than that room.
        if (cross == 0)
            cross = room;
        cross = std::clamp(cross, crossMin, std::max(crossMin, crossMax));
        int c0 = crossStart + crossBefore;
        // Centres within the room left by the paddings: a child 40 wide in a room of 100 starts 30
        // after its left padding.
        if (crossAlign == (vertical ? UINT(DT_CENTER) : UINT(DT_VCENTER)))
            c0 = crossStart + crossBefore + (room - cross) / 2;
        else if (crossAlign == (vertical ? UINT(DT_RIGHT) : UINT(DT_BOTTOM)))
            c0 = crossStart + crossAvail - crossAfter - cross;
        pos += it.padBefore;
        RECT r = vertical ? RECT{c0, pos, c0 + cross, pos + it.size} : RECT{pos, c0, pos + it.size, c0 + cross};
        // A child that is a container lays out its own children in this call, so sizes spread down
        // the tree from here.
        p->SetPos(r, false);
        pos += it.size + it.padAfter + childPadding;
    }
    return needed;
}

} // namespace

CVerticalLayoutUI::CVerticalLayoutUI() = default;

LPCTSTR CVerticalLayoutUI::GetClass() const
{
    return _T("VerticalLayoutUI");
}

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_VERTICALLAYOUT) == 0)
        return static_cast<CVerticalLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CVerticalLayoutUI::GetControlFlags() const
{
    return 0;
}

void CVerticalLayoutUI::SetSepHeight(int iHeight)
{
    m_iSepHeight = iHeight;
}

int CVerticalLayoutUI::GetSepHeight() const
{
    return m_iSepHeight;
}

void CVerticalLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"sepheight") == 0)
        SetSepHeight(_wtoi(pstrValue));
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

// Floating children are placed on their own and skipped by AxisLayout, so they take no space in
// the stack. The scroll position is read before ProcessScrollBar can change it, which is why that
// method may run this layout once more.
void CVerticalLayoutUI::LayoutItems(RECT rc)
{
    rc = BesideScrollBars(rc, m_pVerticalScrollBar, m_pHorizontalScrollBar);
    for (int it = 0; it < m_items.GetSize(); it++)
        SetFloatPos(it);
    int needed = AxisLayout(true, m_items, rc, m_iChildPadding, m_iChildAlign, m_iChildVAlign, GetScrollPos());
    ProcessScrollBar(rc, 0, needed);
}

CHorizontalLayoutUI::CHorizontalLayoutUI() = default;

LPCTSTR CHorizontalLayoutUI::GetClass() const
{
    return _T("HorizontalLayoutUI");
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_HORIZONTALLAYOUT) == 0)
        return static_cast<CHorizontalLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CHorizontalLayoutUI::GetControlFlags() const
{
    return 0;
}

void CHorizontalLayoutUI::SetSepWidth(int iWidth)
{
    m_iSepWidth = iWidth;
}

int CHorizontalLayoutUI::GetSepWidth() const
{
    return m_iSepWidth;
}

void CHorizontalLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"sepwidth") == 0)
        SetSepWidth(_wtoi(pstrValue));
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CHorizontalLayoutUI::LayoutItems(RECT rc)
{
    rc = BesideScrollBars(rc, m_pVerticalScrollBar, m_pHorizontalScrollBar);
    for (int it = 0; it < m_items.GetSize(); it++)
        SetFloatPos(it);
    // The alignments trade places compared with the vertical layout: across a row it is the
    // vertical one that counts, and along it the horizontal one.
    int needed = AxisLayout(false, m_items, rc, m_iChildPadding, m_iChildVAlign, m_iChildAlign, GetScrollPos());
    ProcessScrollBar(rc, needed, 0);
}

// ---- CTabLayoutUI ------------------------------------------------------------------------------------------
CTabLayoutUI::CTabLayoutUI() = default;

LPCTSTR CTabLayoutUI::GetClass() const
{
    return _T("TabLayoutUI");
}

LPVOID CTabLayoutUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_TABLAYOUT) == 0)
        return static_cast<CTabLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

// The first child that is visible when added becomes the current page, and those added after it
// are hidden, so at most one page shows.
bool CTabLayoutUI::Add(CControlUI* pControl)
{
    bool ret = CContainerUI::Add(pControl);
    if (!ret)
        return ret;
    if (m_iCurSel == -1 && pControl->IsVisible()) {
        m_iCurSel = GetItemIndex(pControl);
    } else {
        pControl->SetVisible(false);
    }
    return ret;
}

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex)
{
    bool ret = CContainerUI::AddAt(pControl, iIndex);
    if (!ret)
        return ret;
    if (m_iCurSel == -1 && pControl->IsVisible()) {
        m_iCurSel = GetItemIndex(pControl);
    } else if (m_iCurSel != -1 && iIndex <= m_iCurSel) {
        // The new page goes in at or before the current one, so the index moves along with the
        // same page: with 1 selected, an insertion at 0 makes it 2.
        m_iCurSel += 1;
        pControl->SetVisible(false);
    } else {
        pControl->SetVisible(false);
    }
    return ret;
}

bool CTabLayoutUI::Remove(CControlUI* pControl, bool bDoNotDestroy)
{
    if (!pControl)
        return false;
    // Looked up before the removal, as the control cannot be found afterwards.
    int index = GetItemIndex(pControl);
    bool ret = CContainerUI::Remove(pControl, bDoNotDestroy);
    if (!ret)
        return false;
    if (m_iCurSel == index) {
        // The current page is gone, so the first remaining one takes over. No tab notification is
        // sent for this change.
        if (GetCount() > 0) {
            m_iCurSel = 0;
            static_cast<CControlUI*>(m_items[m_iCurSel])->SetVisible(true);
        } else {
            m_iCurSel = -1;
        }
        NeedParentUpdate();
    } else if (m_iCurSel > index) {
        // Keeps the same page selected: removing page 1 while 3 is current makes it 2.
        m_iCurSel -= 1;
    }
    return ret;
}

void CTabLayoutUI::RemoveAll()
{
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
    NeedParentUpdate();
}

int CTabLayoutUI::GetCurSel() const
{
    return m_iCurSel;
}

// Shows one page and hides the others. An index out of range is refused, while choosing the
// current page again succeeds without layout or notification.
bool CTabLayoutUI::SelectItem(int iIndex, bool bTriggerEvent)
{
    if (iIndex < 0 || iIndex >= m_items.GetSize())
        return false;
    if (iIndex == m_iCurSel)
        return true;
    int iOldSel = m_iCurSel;
    // Set before the loop, since SetPos places just the page at m_iCurSel.
    m_iCurSel = iIndex;
    for (int it = 0; it < m_items.GetSize(); it++) {
        if (it == iIndex) {
            // Made visible before SetPos, which passes over hidden children and would leave the
            // page without a position.
            static_cast<CControlUI*>(m_items[it])->SetVisible(true);
            SetPos(m_rcItem, false);
        } else {
            static_cast<CControlUI*>(m_items[it])->SetVisible(false);
        }
    }
    NeedParentUpdate();
    // Carries the new index and the previous one, which is -1 if nothing was selected before.
    if (m_pManager && bTriggerEvent)
        m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, WPARAM(m_iCurSel), LPARAM(iOldSel));
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* pControl, bool bTriggerEvent)
{
    int it = GetItemIndex(pControl);
    if (it < 0)
        return false;
    return SelectItem(it, bTriggerEvent);
}

void CTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    // Selects without a notification. The page must already exist, because an index beyond the
    // present pages has no effect.
    if (_wcsicmp(pstrName, L"selectedid") == 0)
        SelectItem(_wtoi(pstrValue), false);
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CTabLayoutUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    // Calls the control's version directly to skip the container's layout, which would place the
    // visible children by its own rule. Only the current page and visible floating children are
    // placed here.
    CControlUI::SetPos(rc, bNeedInvalidate);
    rc = DeflateRect(m_rcItem, m_rcInset);
    for (int it = 0; it < m_items.GetSize(); it++) {
        CControlUI* p = static_cast<CControlUI*>(m_items[it]);
        if (!p->IsVisible())
            continue;
        if (p->IsFloat()) {
            SetFloatPos(it);
            continue;
        }
        if (it != m_iCurSel)
            continue;
        RECT pad = p->GetPadding();
        RECT r{rc.left + pad.left, rc.top + pad.top, rc.right - pad.right, rc.bottom - pad.bottom};
        SIZE sz = p->EstimateSize(SIZE{r.right - r.left, r.bottom - r.top});
        // A page that states a size smaller than the area keeps it at the top left; 0 or a larger
        // size means filling. In an area of 300 x 200 an estimate of 100 x 0 gives 100 x 200.
        if (sz.cx > 0 && sz.cx < r.right - r.left)
            r.right = r.left + sz.cx;
        if (sz.cy > 0 && sz.cy < r.bottom - r.top)
            r.bottom = r.top + sz.cy;
        p->SetPos(r, false);
    }
}

// ---- CChildLayoutUI ----------------------------------------------------------------------------------------
CChildLayoutUI::CChildLayoutUI() = default;

// Builds the children from the layout file, but only while there are none, so a repeated call does
// not add them twice. If the file yields nothing the container stays empty. The file's root must
// be a container, as the cast does not check it.
void CChildLayoutUI::Init()
{
    if (!m_pstrXMLFile.IsEmpty() && GetCount() == 0) {
        CDialogBuilder builder;
        CContainerUI* pChildWindow =
            static_cast<CContainerUI*>(builder.Create(m_pstrXMLFile.GetData(), (UINT)0, nullptr, m_pManager));
        if (pChildWindow) {
            Add(pChildWindow);
        }
    }
    // Comes last, after the loaded children have joined.
    CContainerUI::Init();
}

void CChildLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"xmlfile") == 0)
        SetChildLayoutXML(pstrValue);
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CChildLayoutUI::SetChildLayoutXML(CDuiString pXML)
{
    // Stores the name only; loading waits for Init.
    m_pstrXMLFile = pXML;
}

CDuiString CChildLayoutUI::GetChildLayoutXML()
{
    return m_pstrXMLFile;
}

LPVOID CChildLayoutUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_CHILDLAYOUT) == 0)
        return static_cast<CChildLayoutUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

LPCTSTR CChildLayoutUI::GetClass() const
{
    return _T("ChildLayoutUI");
}

// ---- CScrollBarUI ------------------------------------------------------------------------------------------
CScrollBarUI::CScrollBarUI()
{
    // A bar starts out vertical, with a fixed width and its height left at 0, and hidden until its
    // container finds the content too long.
    m_cxyFixed.cx = kScrollBarSize;
    m_bVisible = false;
}

LPCTSTR CScrollBarUI::GetClass() const
{
    return _T("ScrollBarUI");
}

LPVOID CScrollBarUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_SCROLLBAR) == 0)
        return static_cast<CScrollBarUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

CContainerUI* CScrollBarUI::GetOwner() const
{
    return m_pOwner;
}

void CScrollBarUI::SetOwner(CContainerUI* pOwner)
{
    m_pOwner = pOwner;
}

// Asks for a repaint but not for a layout: ProcessScrollBar toggles this in the middle of a layout
// and starts the needed extra pass itself.
void CScrollBarUI::SetVisible(bool bVisible)
{
    if (m_bVisible == bVisible)
        return;
    m_bVisible = bVisible;
    Invalidate();
}

void CScrollBarUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
}

// Passes the focus to the container, where the scrolling keys are handled.
void CScrollBarUI::SetFocus()
{
    if (m_pOwner)
        m_pOwner->SetFocus();
    else
        CControlUI::SetFocus();
}

bool CScrollBarUI::IsHorizontal()
{
    return m_bHorizontal;
}

void CScrollBarUI::SetHorizontal(bool bHorizontal)
{
    if (m_bHorizontal == bHorizontal)
        return;
    m_bHorizontal = bHorizontal;
    if (m_bHorizontal) {
        // Turning the bar moves its default thickness to the other axis. A thickness already set
        // for the new direction is kept.
        if (m_cxyFixed.cy == 0) {
            m_cxyFixed.cx = 0;
            m_cxyFixed.cy = kScrollBarSize;
        }
    } else if (m_cxyFixed.cx == 0) {
        m_cxyFixed.cx = kScrollBarSize;
        m_cxyFixed.cy = 0;
    }
    // A container's bar is not one of its items, so the owner is told directly to lay itself out.
    if (m_pOwner)
        m_pOwner->NeedUpdate();
    else
        NeedParentUpdate();
}

int CScrollBarUI::GetScrollRange() const
{
    return m_nRange;
}

// Keeps 0 <= position <= range, with a negative range taken as 0 and the position pulled down if
// need be. The closing SetPos recomputes the thumb for the unchanged rectangle. The owner's
// children are not moved from here.
void CScrollBarUI::SetScrollRange(int nRange)
{
    if (m_nRange == nRange)
        return;
    m_nRange = nRange < 0 ? 0 : nRange;
    if (m_nScrollPos > m_nRange)
        m_nScrollPos = m_nRange;
    SetPos(m_rcItem, true);
}

int CScrollBarUI::GetScrollPos() const
{
    return m_nScrollPos;
}

// Moves the thumb only. To scroll the content as well, go through the owner's SetScrollPos, which
// calls this and then shifts the children.
void CScrollBarUI::SetScrollPos(int nPos)
{
    nPos = std::clamp(nPos, 0, m_nRange);
    if (m_nScrollPos == nPos)
        return;
    m_nScrollPos = nPos;
    SetPos(m_rcItem, true);
}

int CScrollBarUI::GetLineSize() const
{
    return m_nLineSize;
}

void CScrollBarUI::SetLineSize(int nSize)
{
    m_nLineSize = nSize;
}

void CScrollBarUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    CControlUI::SetPos(rc, bNeedInvalidate);
    rc = m_rcItem;
    if (m_bHorizontal) {
        int cx = rc.right - rc.left;
        // The thumb stands for the visible part of the content: a bar of 100 with a range of 100
        // gives 100 * 100 / 200 = 50. It does not shrink below 16, or below the bar's own length
        // if that is shorter, so it never outgrows the bar. With no range it fills the bar.
        int thumb = m_nRange > 0 ? std::max(cx * cx / (m_nRange + cx), std::min(cx, 16)) : cx;
        // The thumb travels over the length it leaves free: with 50 free and position 50 of 100 it
        // starts at 25, and at the full range it touches the end.
        int x = rc.left + (m_nRange > 0 ? (cx - thumb) * m_nScrollPos / m_nRange : 0);
        m_rcThumb = RECT{x, rc.top, x + thumb, rc.bottom};
    } else {
        int cy = rc.bottom - rc.top;
        int thumb = m_nRange > 0 ? std::max(cy * cy / (m_nRange + cy), std::min(cy, 16)) : cy;
        int y = rc.top + (m_nRange > 0 ? (cy - thumb) * m_nScrollPos / m_nRange : 0);
        m_rcThumb = RECT{rc.left, y, rc.right, y + thumb};
    }
}

void CScrollBarUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pOwner)
            m_pOwner->DoEvent(event);
        else
            CControlUI::DoEvent(event);
        return;
    }
    // Scrolls through the owner where there is one, so that the content moves and the notification
    // goes out. The owner takes both axes at once, hence its present position is fetched and only
    // this bar's part replaced.
    auto scrollTo = [&](int pos) {
        pos = std::clamp(pos, 0, m_nRange);
        if (!m_pOwner) {
            SetScrollPos(pos);
            return;
        }
        SIZE sz = m_pOwner->GetScrollPos();
        if (m_bHorizontal)
            sz.cx = pos;
        else
            sz.cy = pos;
        m_pOwner->SetScrollPos(sz);
    };
    if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) {
        if (!IsEnabled())
            return;
        // Start point of a possible drag. Later moves are measured from here and not from the
        // previous move, so rounding does not add up.
        m_ptLastMouse = event.ptMouse;
        m_nLastScrollPos = m_nScrollPos;
        if (CDuiRect(m_rcThumb).Contains(event.ptMouse)) {
            m_uThumbState |= UISTATE_CAPTURED | UISTATE_PUSHED;
        } else {
            // A click on the track pages towards it.
            bool before = m_bHorizontal ? event.ptMouse.x < m_rcThumb.left : event.ptMouse.y < m_rcThumb.top;
            // A page is the length of the bar itself.
            int page = m_bHorizontal ? (m_rcItem.right - m_rcItem.left) : (m_rcItem.bottom - m_rcItem.top);
            scrollTo(m_nScrollPos + (before ? -page : page));
        }
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_BUTTONUP) {
        m_uThumbState &= ~(UISTATE_CAPTURED | UISTATE_PUSHED);
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_MOUSEMOVE) {
        if (m_uThumbState & UISTATE_CAPTURED) {
            // The free length the thumb can travel; 0 when the thumb fills the bar, and then
            // dragging does nothing.
            int track = m_bHorizontal ? (m_rcItem.right - m_rcItem.left) - (m_rcThumb.right - m_rcThumb.left)
                                      : (m_rcItem.bottom - m_rcItem.top) - (m_rcThumb.bottom - m_rcThumb.top);
            // Pixels of the mouse become scroll units in proportion: with a range of 100 and 50
            // pixels of travel, moving 10 pixels scrolls by 20.
            int moved = m_bHorizontal ? event.ptMouse.x - m_ptLastMouse.x : event.ptMouse.y - m_ptLastMouse.y;
            if (track > 0)
                scrollTo(m_nLastScrollPos + moved * m_nRange / track);
        }
        return;
    }
    if (event.Type == UIEVENT_MOUSEENTER) {
        m_uThumbState |= UISTATE_HOT;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE) {
        m_uThumbState &= ~UISTATE_HOT;
        Invalidate();
        return;
    }
    // The owner knows how to scroll by lines and pages, so the wheel and the keys work over the
    // bar as they do over the content.
    if (event.Type == UIEVENT_SCROLLWHEEL || event.Type == UIEVENT_KEYDOWN) {
        if (m_pOwner)
            m_pOwner->DoEvent(event);
        return;
    }
    CControlUI::DoEvent(event);
}

void CScrollBarUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    // Order matters for some names: "value" is clamped to the range in force at that moment, so
    // "range" has to come before it.
    if (_wcsicmp(pstrName, L"hor") == 0)
        SetHorizontal(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"linesize") == 0)
        SetLineSize(_wtoi(pstrValue));
    else if (_wcsicmp(pstrName, L"range") == 0)
        SetScrollRange(_wtoi(pstrValue));
    else if (_wcsicmp(pstrName, L"value") == 0)
        SetScrollPos(_wtoi(pstrValue));
    else if (_wcsicmp(pstrName, L"showbutton1") == 0)
        m_bShowButton1 = ParseBool(pstrValue);
    else if (_wcsicmp(pstrName, L"showbutton2") == 0)
        m_bShowButton2 = ParseBool(pstrValue);
    else if (_wcsicmp(pstrName, L"thumbnormalimage") == 0)
        m_sThumbNormalImage = pstrValue;
    else if (_wcsicmp(pstrName, L"thumbhotimage") == 0)
        m_sThumbHotImage = pstrValue;
    else if (_wcsicmp(pstrName, L"thumbpushedimage") == 0)
        m_sThumbPushedImage = pstrValue;
    else if (_wcsicmp(pstrName, L"bknormalimage") == 0)
        m_sBkNormalImage = pstrValue;
    else if (_wcsicmp(pstrName, L"thumbcolor") == 0)
        m_dwThumbColor = ParseColor(pstrValue);
    else if (_wcsicmp(pstrName, L"thumbhotcolor") == 0)
        m_dwThumbHotColor = ParseColor(pstrValue);
    else if (_wcsicmp(pstrName, L"trackcolor") == 0 || _wcsicmp(pstrName, L"bkcolor") == 0)
        m_dwTrackColor = ParseColor(pstrValue);
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

void CScrollBarUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    // The track colour is the fallback, used when no background image is set or it cannot be
    // drawn.
    if (!m_sBkNormalImage.IsEmpty() && DrawImage(hDC, m_sBkNormalImage)) {
    } else {
        CRenderEngine::DrawColor(hDC, m_rcItem, m_dwTrackColor);
    }
    // Pushed goes before hot, and a state without an image of its own falls back to a plainer one,
    // so a single normal image is enough for the thumb.
    const CDuiString& img = (m_uThumbState & UISTATE_PUSHED) && !m_sThumbPushedImage.IsEmpty() ? m_sThumbPushedImage
                            : (m_uThumbState & UISTATE_HOT) && !m_sThumbHotImage.IsEmpty()   ? m_sThumbHotImage
                                                                                              : m_sThumbNormalImage;
    CDuiString modify;
    // The place is given relative to the bar's own corner: a thumb from 25 to 75 in a bar 10 wide
    // becomes '0,25,10,75' wherever the bar stands. The casts make the arguments match %d.
    modify.Format(L"dest='%d,%d,%d,%d'", int(m_rcThumb.left - m_rcItem.left), int(m_rcThumb.top - m_rcItem.top),
                  int(m_rcThumb.right - m_rcItem.left), int(m_rcThumb.bottom - m_rcItem.top));
    if (img.IsEmpty() || !DrawImage(hDC, img, modify)) {
        // Drawn as a plain block when there is no usable image, 2 pixels in from each long side,
        // so a bar 10 wide shows a thumb of 6. Only this copy shrinks; hits are still tested
        // against the full m_rcThumb.
        RECT thumb = m_rcThumb;
        ::InflateRect(&thumb, m_bHorizontal ? 0 : -2, m_bHorizontal ? -2 : 0);
        CRenderEngine::DrawColor(hDC, thumb,
                                 (m_uThumbState & (UISTATE_HOT | UISTATE_PUSHED)) ? m_dwThumbHotColor : m_dwThumbColor);
    }
}

} // namespace DuiLib
