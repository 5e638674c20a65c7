// CControlUI: position and size rules, state, events, attributes and painting
// shared by every control.
#include "dui_internal.h"

namespace DuiLib {

using namespace detail;

CControlUI::CControlUI() = default;

// The custom attribute strings are freed first, because the hash holds them as bare pointers.
// ReapObjects is skipped for a control that has no manager.
CControlUI::~CControlUI()
{
    RemoveAllCustomAttribute();
    if (m_pManager)
        m_pManager->ReapObjects(this);
}

CDuiString CControlUI::GetName() const
{
    return m_sName;
}

// Setting the same name again returns early. The old name is copied before the field changes,
// because RenameControl gets this control already carrying its new name and takes the old one
// beside it.
void CControlUI::SetName(LPCTSTR pstrName)
{
    if (m_sName == pstrName)
        return;
    CDuiString old = m_sName;
    m_sName = pstrName;
    if (m_pManager)
        m_pManager->RenameControl(this, old);
}

LPVOID CControlUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_CONTROL) == 0)
        return this;
    return nullptr;
}

LPCTSTR CControlUI::GetClass() const
{
    return _T("ControlUI");
}

UINT CControlUI::GetControlFlags() const
{
    return 0;
}

bool CControlUI::Activate()
{
    return IsVisible() && IsEnabled();
}

CPaintManagerUI* CControlUI::GetManager() const
{
    return m_pManager;
}

// Both pointers are stored before Init runs, since a DoInit override may use them:
// CRichEditUI::DoInit registers a message filter with m_pManager. With bInit false or a null
// manager the control is only rewired, without Init.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    m_pManager = pManager;
    m_pParent = pParent;
    if (bInit && m_pManager)
        Init();
}

CControlUI* CControlUI::GetParent() const
{
    return m_pParent;
}

CDuiString CControlUI::GetText() const
{
    return m_sText;
}

void CControlUI::SetText(LPCTSTR pstrText)
{
    if (m_sText == pstrText)
        return;
    m_sText = pstrText;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD dwBackColor)
{
    if (m_dwBackColor == dwBackColor)
        return;
    m_dwBackColor = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor2(DWORD dwBackColor)
{
    m_dwBackColor2 = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor3(DWORD dwBackColor)
{
    m_dwBackColor3 = dwBackColor;
    Invalidate();
}

LPCTSTR CControlUI::GetBkImage()
{
    return m_sBkImage;
}

void CControlUI::SetBkImage(LPCTSTR pStrImage)
{
    if (m_sBkImage == pStrImage)
        return;
    m_sBkImage = pStrImage;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD dwBorderColor)
{
    m_dwFocusBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetColorHSL(bool bColorHSL)
{
    m_bColorHSL = bColorHSL;
    Invalidate();
}

void CControlUI::SetBorderRound(SIZE cxyRound)
{
    m_cxyBorderRound = cxyRound;
    Invalidate();
}

// Passes m_rcPaint, the dirty part that DoPaint stored for the current pass, so it belongs inside
// the painting steps; at another time it would hand over the rectangle of an earlier pass.
bool CControlUI::DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify)
{
    return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, pStrImage, pStrModify);
}

void CControlUI::SetBorderColor(DWORD dwBorderColor)
{
    if (m_dwBorderColor == dwBorderColor)
        return;
    m_dwBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetBorderSize(int nSize)
{
    if (m_nBorderSize == nSize)
        return;
    m_nBorderSize = nSize;
    Invalidate();
}

void CControlUI::SetBorderSize(RECT rc)
{
    m_rcBorderSize = rc;
    Invalidate();
}

void CControlUI::SetLeftBorderSize(int nSize)
{
    m_rcBorderSize.left = nSize;
    Invalidate();
}

void CControlUI::SetTopBorderSize(int nSize)
{
    m_rcBorderSize.top = nSize;
    Invalidate();
}

void CControlUI::SetRightBorderSize(int nSize)
{
    m_rcBorderSize.right = nSize;
    Invalidate();
}

void CControlUI::SetBottomBorderSize(int nSize)
{
    m_rcBorderSize.bottom = nSize;
    Invalidate();
}

void CControlUI::SetBorderStyle(int nStyle)
{
    m_nBorderStyle = nStyle;
    Invalidate();
}

const RECT& CControlUI::GetPos() const
{
    return m_rcItem;
}

// Shifts the absolute rectangle by the parent's top-left corner; the size stays the same. With the
// parent at (100, 50), a control at (120, 80)-(220, 110) gives (20, 30)-(120, 60). Without a
// parent the absolute rectangle is returned.
RECT CControlUI::GetRelativePos() const
{
    RECT rc = m_rcItem;
    if (m_pParent) {
        const RECT& p = m_pParent->GetPos();
        ::OffsetRect(&rc, -p.left, -p.top);
    }
    return rc;
}

// Stores the new rectangle, clears the layout request and repaints both the place left and the
// place taken.
void CControlUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    // An inverted rectangle collapses to zero size at its left or top edge, so the stored width
    // and height aren't negative: left 50, right 30 becomes 50 to 50.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    CDuiRect invalidateRc = m_rcItem;
    // A control that had no area yet has nothing old to repaint. Starting from the new rectangle
    // keeps an empty one at the origin from stretching the joined area to (0, 0).
    if (::IsRectEmpty(&invalidateRc))
        invalidateRc = rc;
    m_rcItem = rc;
    if (!m_pManager)
        return;
    m_bUpdateNeeded = false;
    if (bNeedInvalidate && IsVisible()) {
        invalidateRc.Join(m_rcItem);
        // Cuts the dirty area down to each ancestor in turn. One hidden ancestor, or one that
        // doesn't overlap the area, ends the call without a repaint. A dirty strip from x 0 to 100
        // inside a parent from 0 to 60 shrinks to 0 to 60.
        for (CControlUI* p = GetParent(); p; p = p->GetParent()) {
            if (!p->IsVisible())
                return;
            RECT rcTemp = invalidateRc;
            RECT rcParent = p->GetPos();
            if (!::IntersectRect(&invalidateRc, &rcTemp, &rcParent))
                return;
        }
        m_pManager->Invalidate(invalidateRc);
    }
}

// Keeps the size and leaves m_bUpdateNeeded alone. Unlike SetPos, it doesn't cut the joined old
// and new area to the ancestors.
void CControlUI::Move(SIZE szOffset, bool bNeedInvalidate)
{
    CDuiRect invalidateRc = m_rcItem;
    ::OffsetRect(&m_rcItem, szOffset.cx, szOffset.cy);
    if (!m_pManager)
        return;
    if (bNeedInvalidate && IsVisible()) {
        invalidateRc.Join(m_rcItem);
        m_pManager->Invalidate(invalidateRc);
    }
}

int CControlUI::GetWidth() const
{
    return m_rcItem.right - m_rcItem.left;
}

int CControlUI::GetHeight() const
{
    return m_rcItem.bottom - m_rcItem.top;
}

int CControlUI::GetX() const
{
    return m_rcItem.left;
}

int CControlUI::GetY() const
{
    return m_rcItem.top;
}

RECT CControlUI::GetPadding() const
{
    return m_rcPadding;
}

void CControlUI::SetPadding(RECT rcPadding)
{
    m_rcPadding = rcPadding;
    NeedParentUpdate();
}

SIZE CControlUI::GetFixedXY() const
{
    return m_cXY;
}

// A floating control asks for its own update, while any other asks its parent. The size setters
// below make the same choice.
void CControlUI::SetFixedXY(SIZE szXY)
{
    m_cXY = szXY;
    if (!m_bFloat)
        NeedParentUpdate();
    else
        NeedUpdate();
}

int CControlUI::GetFixedWidth() const
{
    return m_cxyFixed.cx;
}

// A negative width is ignored and the old value stays; 0 is accepted. There is no test for an
// unchanged value, so setting the same width again still requests a layout.
void CControlUI::SetFixedWidth(int cx)
{
    if (cx < 0)
        return;
    m_cxyFixed.cx = cx;
    if (!m_bFloat)
        NeedParentUpdate();
    else
        NeedUpdate();
}

int CControlUI::GetFixedHeight() const
{
    return m_cxyFixed.cy;
}

void CControlUI::SetFixedHeight(int cy)
{
    if (cy < 0)
        return;
    m_cxyFixed.cy = cy;
    if (!m_bFloat)
        NeedParentUpdate();
    else
        NeedUpdate();
}

int CControlUI::GetMinWidth() const
{
    return m_cxyMin.cx;
}

void CControlUI::SetMinWidth(int cx)
{
    if (m_cxyMin.cx == cx || cx < 0)
        return;
    m_cxyMin.cx = cx;
    if (!m_bFloat)
        NeedParentUpdate();
    else
        NeedUpdate();
}

int CControlUI::GetMaxWidth() const
{
    return m_cxyMax.cx;
}

void CControlUI::SetMaxWidth(int cx)
{
    if (m_cxyMax.cx == cx || cx < 0)
        return;
    m_cxyMax.cx = cx;
    if (!m_bFloat)
        NeedParentUpdate();
    else
        NeedUpdate();
}

int CControlUI::GetMinHeight() const
{
    return m_cxyMin.cy;
}

void CControlUI::SetMinHeight(int cy)
{
    if (m_cxyMin.cy == cy || cy < 0)
        return;
    m_cxyMin.cy = cy;
    if (!m_bFloat)
        NeedParentUpdate();
    else
        NeedUpdate();
}

int CControlUI::GetMaxHeight() const
{
    return m_cxyMax.cy;
}

void CControlUI::SetMaxHeight(int cy)
{
    if (m_cxyMax.cy == cy || cy < 0)
        return;
    m_cxyMax.cy = cy;
    if (!m_bFloat)
        NeedParentUpdate();
    else
        NeedUpdate();
}

CDuiString CControlUI::GetToolTip() const
{
    return m_sToolTip;
}

void CControlUI::SetToolTip(LPCTSTR pstrText)
{
    CDuiString s(pstrText);
    s.Replace(_T("<n>"), _T("\r\n"));
    m_sToolTip = s;
}

void CControlUI::SetToolTipWidth(int nWidth)
{
    m_nTooltipWidth = nWidth;
}

int CControlUI::GetToolTipWidth() const
{
    return m_nTooltipWidth;
}

TCHAR CControlUI::GetShortcut() const
{
    return m_chShortcut;
}

void CControlUI::SetShortcut(TCHAR ch)
{
    m_chShortcut = ch;
}

bool CControlUI::IsContextMenuUsed() const
{
    return m_bMenuUsed;
}

void CControlUI::SetContextMenuUsed(bool bMenuUsed)
{
    m_bMenuUsed = bMenuUsed;
}

const CDuiString& CControlUI::GetUserData()
{
    return m_sUserData;
}

void CControlUI::SetUserData(LPCTSTR pstrText)
{
    m_sUserData = pstrText;
}

UINT_PTR CControlUI::GetTag() const
{
    return m_pTag;
}

void CControlUI::SetTag(UINT_PTR pTag)
{
    m_pTag = pTag;
}

// Both flags must be set: m_bVisible is changed by SetVisible and m_bInternVisible by
// SetInternVisible. Ancestors aren't consulted here, so a control inside a hidden parent can still
// answer true.
bool CControlUI::IsVisible() const
{
    return m_bVisible && m_bInternVisible;
}

void CControlUI::SetVisible(bool bVisible)
{
    if (m_bVisible == bVisible)
        return;
    // The effective state is noted before the change. If m_bInternVisible is false, IsVisible is
    // false both before and after, and the parent needs no new layout.
    bool v = IsVisible();
    m_bVisible = bVisible;
    if (m_bFocused)
        m_bFocused = false;
    // A hidden control must not keep the keyboard focus, so the manager's focus is cleared;
    // showing a control leaves it alone.
    if (!bVisible && m_pManager && m_pManager->GetFocus() == this)
        m_pManager->SetFocus(nullptr);
    if (IsVisible() != v)
        NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool bVisible)
{
    m_bInternVisible = bVisible;
    if (!bVisible && m_pManager && m_pManager->GetFocus() == this)
        m_pManager->SetFocus(nullptr);
}

bool CControlUI::IsEnabled() const
{
    return m_bEnabled;
}

void CControlUI::SetEnabled(bool bEnabled)
{
    if (m_bEnabled == bEnabled)
        return;
    m_bEnabled = bEnabled;
    Invalidate();
}

bool CControlUI::IsMouseEnabled() const
{
    return m_bMouseEnabled;
}

void CControlUI::SetMouseEnabled(bool bEnabled)
{
    m_bMouseEnabled = bEnabled;
}

bool CControlUI::IsKeyboardEnabled() const
{
    return m_bKeyboardEnabled;
}

void CControlUI::SetKeyboardEnabled(bool bEnabled)
{
    m_bKeyboardEnabled = bEnabled;
}

bool CControlUI::IsFocused() const
{
    return m_bFocused;
}

void CControlUI::SetFocus()
{
    if (m_pManager)
        m_pManager->SetFocus(this, false);
}

bool CControlUI::IsFloat() const
{
    return m_bFloat;
}

void CControlUI::SetFloat(bool bFloat)
{
    if (m_bFloat == bFloat)
        return;
    m_bFloat = bFloat;
    NeedParentUpdate();
}

// Stores a new heap string that this control owns. Set returns the value it replaced, or null for
// a new name, and that string is deleted here; without this each overwrite would leak one. An
// empty value is stored, but an empty or null name is ignored.
void CControlUI::AddCustomAttribute(LPCTSTR pstrName, LPCTSTR pstrAttr)
{
    if (!pstrName || !*pstrName || !pstrAttr)
        return;
    auto* pCostomAttr = new CDuiString(pstrAttr);
    auto* old = static_cast<CDuiString*>(m_mCustomAttrHash.Set(pstrName, pCostomAttr));
    delete old;
}

// The pointer refers to the stored string's own buffer, so it goes bad once the attribute is
// overwritten or removed. Null means that no such attribute exists, which differs from one stored
// with an empty value.
LPCTSTR CControlUI::GetCustomAttribute(LPCTSTR pstrName) const
{
    if (!pstrName || !*pstrName)
        return nullptr;
    auto* p = static_cast<CDuiString*>(m_mCustomAttrHash.Find(pstrName));
    return p ? p->GetData() : nullptr;
}

bool CControlUI::RemoveCustomAttribute(LPCTSTR pstrName)
{
    if (!pstrName || !*pstrName)
        return false;
    auto* p = static_cast<CDuiString*>(m_mCustomAttrHash.Find(pstrName));
    if (!p)
        return false;
    delete p;
    return m_mCustomAttrHash.Remove(pstrName);
}

void CControlUI::RemoveAllCustomAttribute()
{
    for (int i = 0; i < m_mCustomAttrHash.GetSize(); i++)
        delete static_cast<CDuiString*>(m_mCustomAttrHash.Find(m_mCustomAttrHash.GetAt(i)));
    m_mCustomAttrHash.RemoveAll();
}

// Each filter flag that is set must hold before Proc decides on the control. With UIFIND_HITTEST,
// pData has to point to a POINT in the coordinates of m_rcItem, and a control with the mouse
// turned off isn't hit.
CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags)
{
    if ((uFlags & UIFIND_VISIBLE) != 0 && !IsVisible())
        return nullptr;
    if ((uFlags & UIFIND_ENABLED) != 0 && !IsEnabled())
        return nullptr;
    if ((uFlags & UIFIND_HITTEST) != 0 &&
        (!m_bMouseEnabled || !CDuiRect(m_rcItem).Contains(*static_cast<LPPOINT>(pData))))
        return nullptr;
    if ((uFlags & UIFIND_UPDATETEST) != 0 && Proc(this, pData))
        return nullptr;
    return Proc(this, pData);
}

// The rectangle is intersected with each ancestor's, and an empty result stops the call before the
// manager is reached. Without a manager it does nothing, so setters may call it before the control
// joins a window.
void CControlUI::Invalidate()
{
    if (!IsVisible() || !m_pManager)
        return;
    RECT invalidateRc = m_rcItem;
    for (CControlUI* p = GetParent(); p; p = p->GetParent()) {
        RECT rcTemp = invalidateRc;
        RECT rcParent = p->GetPos();
        if (!::IntersectRect(&invalidateRc, &rcTemp, &rcParent))
            return;
    }
    m_pManager->Invalidate(invalidateRc);
}

bool CControlUI::IsUpdateNeeded() const
{
    return m_bUpdateNeeded;
}

// Marks the control for a new layout; SetPos clears the mark. A hidden control ignores the
// request, which is why visibility changes go through NeedParentUpdate.
void CControlUI::NeedUpdate()
{
    if (!IsVisible())
        return;
    m_bUpdateNeeded = true;
    Invalidate();
    if (m_pManager)
        m_pManager->NeedUpdate();
}

// A control without a parent asks for itself. The manager is told at the end in both cases,
// because NeedUpdate returns early for a hidden control, for instance when a top control has just
// been hidden.
void CControlUI::NeedParentUpdate()
{
    if (GetParent()) {
        GetParent()->NeedUpdate();
        GetParent()->Invalidate();
    } else {
        NeedUpdate();
    }
    if (m_pManager)
        m_pManager->NeedUpdate();
}

DWORD CControlUI::GetAdjustColor(DWORD dwColor)
{
    if (!m_bColorHSL)
        return dwColor;
    short H, S, L;
    CPaintManagerUI::GetHSL(&H, &S, &L);
    return CRenderEngine::AdjustColor(dwColor, H, S, L);
}

void CControlUI::Init()
{
    DoInit();
}

void CControlUI::DoInit() {}

void CControlUI::Event(TEventUI& event)
{
    DoEvent(event);
}

// Derived classes treat their own events first and pass the rest down to this handler. What isn't
// handled here climbs to the parent's DoEvent, and at the root it is dropped.
void CControlUI::DoEvent(TEventUI& event)
{
    if (event.Type == UIEVENT_SETCURSOR) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return;
    }
    if (event.Type == UIEVENT_SETFOCUS) {
        m_bFocused = true;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = false;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_TIMER) {
        if (m_pManager)
            m_pManager->SendNotify(this, DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
        return;
    }
    if (event.Type == UIEVENT_CONTEXTMENU) {
        if (IsContextMenuUsed() && m_pManager) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
            return;
        }
    }
    if (m_pParent)
        m_pParent->DoEvent(event);
}

void CControlUI::SetVirtualWnd(LPCTSTR pstrValue)
{
    m_sVirtualWnd = pstrValue;
    if (m_pManager)
        m_pManager->UsedVirtualWnd(true);
}

// An unset name is taken from the nearest ancestor that has one, so a container can name it for
// the controls inside.
CDuiString CControlUI::GetVirtualWnd() const
{
    if (!m_sVirtualWnd.IsEmpty())
        return m_sVirtualWnd;
    return m_pParent ? m_pParent->GetVirtualWnd() : CDuiString();
}

// Covers four built-in names and the custom ones. Attributes such as width, which SetAttribute
// turns into fields, give an empty string, just like an unknown name. Text is read through GetText
// because the edits override it.
CDuiString CControlUI::GetAttribute(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, L"name") == 0)
        return m_sName;
    if (_wcsicmp(pstrName, L"text") == 0)
        return GetText();
    if (_wcsicmp(pstrName, L"tooltip") == 0)
        return m_sToolTip;
    if (_wcsicmp(pstrName, L"userdata") == 0)
        return m_sUserData;
    LPCTSTR custom = GetCustomAttribute(pstrName);
    return custom ? CDuiString(custom) : CDuiString();
}

// Names are compared without regard to case. Derived classes check their own names first and hand
// the others down, so a name that none of them knows ends as a custom attribute here.
void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"pos") == 0) {
        RECT rcPos = ParseRect(pstrValue);
        // A negative left or top selects the opposite edge as the position. "10,20,110,50" gives
        // position (10, 20) and size 100 by 30; "-110,20,-10,50" gives position (-10, 20) with the
        // same size.
        SIZE szXY{rcPos.left >= 0 ? rcPos.left : rcPos.right, rcPos.top >= 0 ? rcPos.top : rcPos.bottom};
        SetFixedXY(szXY);
        SetFixedWidth(rcPos.right - rcPos.left);
        SetFixedHeight(rcPos.bottom - rcPos.top);
    } else if (_wcsicmp(pstrName, L"padding") == 0) {
        SetPadding(ParseRect(pstrValue));
    } else if (_wcsicmp(pstrName, L"bkcolor") == 0 || _wcsicmp(pstrName, L"bkcolor1") == 0) {
        SetBkColor(ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"bkcolor2") == 0) {
        SetBkColor2(ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"bkcolor3") == 0) {
        SetBkColor3(ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"bordercolor") == 0) {
        SetBorderColor(ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"focusbordercolor") == 0) {
        SetFocusBorderColor(ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"colorhsl") == 0) {
        SetColorHSL(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"bordersize") == 0) {
        if (std::wcschr(pstrValue, L','))
            SetBorderSize(ParseRect(pstrValue));
        else
            SetBorderSize(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"leftbordersize") == 0) {
        SetLeftBorderSize(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"topbordersize") == 0) {
        SetTopBorderSize(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"rightbordersize") == 0) {
        SetRightBorderSize(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"bottombordersize") == 0) {
        SetBottomBorderSize(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"borderstyle") == 0) {
        if (_wcsicmp(pstrValue, L"dash") == 0)
            SetBorderStyle(PS_DASH);
        else if (_wcsicmp(pstrValue, L"dot") == 0)
            SetBorderStyle(PS_DOT);
        else
            SetBorderStyle(PS_SOLID);
    } else if (_wcsicmp(pstrName, L"borderround") == 0) {
        SetBorderRound(ParseSize(pstrValue));
    } else if (_wcsicmp(pstrName, L"bkimage") == 0) {
        SetBkImage(pstrValue);
    } else if (_wcsicmp(pstrName, L"width") == 0) {
        SetFixedWidth(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"height") == 0) {
        SetFixedHeight(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"minwidth") == 0) {
        SetMinWidth(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"minheight") == 0) {
        SetMinHeight(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"maxwidth") == 0) {
        SetMaxWidth(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"maxheight") == 0) {
        SetMaxHeight(_wtoi(pstrValue));
    } else if (_wcsicmp(pstrName, L"name") == 0) {
        SetName(pstrValue);
    } else if (_wcsicmp(pstrName, L"text") == 0) {
        SetText(pstrValue);
    } else if (_wcsicmp(pstrName, L"tooltip") == 0) {
        SetToolTip(pstrValue);
    } else if (_wcsicmp(pstrName, L"userdata") == 0) {
        SetUserData(pstrValue);
    } else if (_wcsicmp(pstrName, L"tag") == 0) {
        SetTag(UINT_PTR(_wtoi(pstrValue)));
    } else if (_wcsicmp(pstrName, L"enabled") == 0) {
        SetEnabled(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"mouse") == 0) {
        SetMouseEnabled(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"keyboard") == 0) {
        SetKeyboardEnabled(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"visible") == 0) {
        SetVisible(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"float") == 0) {
        SetFloat(ParseBool(pstrValue) || (pstrValue && std::wcschr(pstrValue, L',')));
    } else if (_wcsicmp(pstrName, L"shortcut") == 0) {
        SetShortcut(pstrValue ? pstrValue[0] : 0);
    } else if (_wcsicmp(pstrName, L"menu") == 0) {
        SetContextMenuUsed(ParseBool(pstrValue));
    } else if (_wcsicmp(pstrName, L"virtualwnd") == 0) {
        SetVirtualWnd(pstrValue);
    } else if (_wcsicmp(pstrName, L"tooltipwidth") == 0) {
        SetToolTipWidth(_wtoi(pstrValue));
    } else {
        AddCustomAttribute(pstrName, pstrValue);
    }
}

// Reads a list such as width="80" text='a' and passes each pair to SetAttribute in order, so a
// later pair overrides an earlier one. Parsing stops at the first malformed pair, and what was
// applied before stays in force. A null list changes nothing.
CControlUI* CControlUI::ApplyAttributeList(LPCTSTR pstrList)
{
    if (!pstrList)
        return this;
    const wchar_t* p = pstrList;
    while (*p) {
        while (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n')
            ++p;
        if (!*p)
            break;
        std::wstring name;
        while (*p && *p != L'=' && *p != L' ')
            name += *p++;
        while (*p == L' ')
            ++p;
        if (*p != L'=')
            break;
        ++p;
        while (*p == L' ')
            ++p;
        if (*p != L'"' && *p != L'\'')
            break;
        wchar_t quote = *p++;
        std::wstring value;
        // A backslash is special only before the active quote. Anywhere else it is copied as it
        // is, so the separators inside a path survive.
        while (*p && *p != quote) {
            if (*p == L'\\' && p[1] == quote) {  // an escaped quote inside the value
                value += quote;
                p += 2;
                continue;
            }
            value += *p++;
        }
        // The text ended before the closing quote, so the half-read value is thrown away and not
        // applied.
        if (!*p)
            break;
        ++p;
        SetAttribute(name.c_str(), value.c_str());
    }
    return this;
}

SIZE CControlUI::EstimateSize(SIZE)
{
    return m_cxyFixed;
}

// Keeps the dirty part of the control in m_rcPaint for the paint steps and stops when there is
// none. The order matters: each step draws over the former, so text covers images and the border
// comes last.
void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    // roundClip is a local of this block and lives until the five steps are done, so they all run
    // with the rounded clip. Either radius above 0 chooses this branch.
    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0) {
        CRenderClip roundClip;
        CRenderClip::GenerateRoundClip(hDC, m_rcPaint, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy, roundClip);
        PaintBkColor(hDC);
        PaintBkImage(hDC);
        PaintStatusImage(hDC);
        PaintText(hDC);
        PaintBorder(hDC);
    } else {
        PaintBkColor(hDC);
        PaintBkImage(hDC);
        PaintStatusImage(hDC);
        PaintText(hDC);
        PaintBorder(hDC);
    }
}

void CControlUI::PaintBkColor(HDC hDC)
{
    if (m_dwBackColor == 0)
        return;
    // The colours are used in order: the third counts only when the second is set. All three give
    // two stacked gradients that meet at the second colour.
    if (m_dwBackColor2 != 0) {
        if (m_dwBackColor3 != 0) {
            RECT rc = m_rcItem;
            // The middle row, found by integer division, ends the upper half and starts the lower
            // one, so there is no gap. With top 10 and bottom 51 the halves are 10 to 30 and 30 to
            // 51.
            rc.bottom = (rc.bottom + rc.top) / 2;
            CRenderEngine::DrawGradient(hDC, rc, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2), true,
                                        8);
            rc.top = rc.bottom;
            rc.bottom = m_rcItem.bottom;
            CRenderEngine::DrawGradient(hDC, rc, GetAdjustColor(m_dwBackColor2), GetAdjustColor(m_dwBackColor3), true,
                                        8);
        } else {
            // Gradients get the whole m_rcItem, not m_rcPaint, so that the colour of a pixel
            // doesn't depend on which part is being repainted. The plain fill below has no such
            // need.
            CRenderEngine::DrawGradient(hDC, m_rcItem, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2),
                                        true, 16);
        }
    } else {
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwBackColor));
    }
}

void CControlUI::PaintBkImage(HDC hDC)
{
    if (!m_sBkImage.IsEmpty())
        DrawImage(hDC, m_sBkImage);
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC)
{
    if (m_dwBorderColor == 0 && m_dwFocusBorderColor == 0)
        return;
    // The focus colour wins only while the control is focused and the colour is set. If just the
    // focus colour is set, an unfocused control ends up with 0 and draws no border.
    DWORD color = (IsFocused() && m_dwFocusBorderColor != 0) ? m_dwFocusBorderColor : m_dwBorderColor;
    if (color == 0)
        return;
    color = GetAdjustColor(color);
    if (m_nBorderSize > 0 && (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)) {
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy, m_nBorderSize, color,
                                     m_nBorderStyle);
        return;
    }
    // One side above 0 is enough to choose this branch, and sides at 0 stay open. The single width
    // is then ignored, even for those sides.
    if (m_rcBorderSize.left > 0 || m_rcBorderSize.top > 0 || m_rcBorderSize.right > 0 || m_rcBorderSize.bottom > 0) {
        RECT rc;
        if (m_rcBorderSize.left > 0) {
            rc = {m_rcItem.left, m_rcItem.top, m_rcItem.left + m_rcBorderSize.left, m_rcItem.bottom};
            CRenderEngine::DrawColor(hDC, rc, color);
        }
        if (m_rcBorderSize.top > 0) {
            rc = {m_rcItem.left, m_rcItem.top, m_rcItem.right, m_rcItem.top + m_rcBorderSize.top};
            CRenderEngine::DrawColor(hDC, rc, color);
        }
        if (m_rcBorderSize.right > 0) {
            rc = {m_rcItem.right - m_rcBorderSize.right, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
            CRenderEngine::DrawColor(hDC, rc, color);
        }
        if (m_rcBorderSize.bottom > 0) {
            rc = {m_rcItem.left, m_rcItem.bottom - m_rcBorderSize.bottom, m_rcItem.right, m_rcItem.bottom};
            CRenderEngine::DrawColor(hDC, rc, color);
        }
    } else if (m_nBorderSize > 0) {
        CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, color, m_nBorderStyle);
    }
}

void CControlUI::DoPostPaint(HDC, const RECT&) {}

} // namespace DuiLib
