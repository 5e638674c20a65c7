// Lists (header, body, rows whose texts may come from a callback) and the combo
// box with its drop-down window.
#include "dui_internal.h"

#include <algorithm>

namespace DuiLib {

using namespace detail;

namespace {

// Item attributes shared by lists and combo boxes; true when the name was one.
bool ApplyItemAttribute(TListInfoUI& info, LPCTSTR name, LPCTSTR value)
{
    if (_wcsicmp(name, L"itemfont") == 0)
        info.nFont = _wtoi(value);
    else if (_wcsicmp(name, L"itemalign") == 0) {
        if (std::wcsstr(value, L"left")) {
            info.uTextStyle &= ~UINT(DT_CENTER | DT_RIGHT);
            info.uTextStyle |= DT_LEFT;
        }
        if (std::wcsstr(value, L"center")) {
            info.uTextStyle &= ~UINT(DT_LEFT | DT_RIGHT);
            info.uTextStyle |= DT_CENTER;
        }
        if (std::wcsstr(value, L"right")) {
            info.uTextStyle &= ~UINT(DT_LEFT | DT_CENTER);
            info.uTextStyle |= DT_RIGHT;
        }
    } else if (_wcsicmp(name, L"itemendellipsis") == 0) {
        if (ParseBool(value))
            info.uTextStyle |= DT_END_ELLIPSIS;
        else
            info.uTextStyle &= ~UINT(DT_END_ELLIPSIS);
    } else if (_wcsicmp(name, L"itemtextpadding") == 0)
        info.rcTextPadding = ParseRect(value);
    else if (_wcsicmp(name, L"itemtextcolor") == 0)
        info.dwTextColor = ParseColor(value);
    else if (_wcsicmp(name, L"itembkcolor") == 0)
        info.dwBkColor = ParseColor(value);
    else if (_wcsicmp(name, L"itembkimage") == 0)
        info.sBkImage = value;
    else if (_wcsicmp(name, L"itemaltbk") == 0)
        info.bAlternateBk = ParseBool(value);
    else if (_wcsicmp(name, L"itemselectedtextcolor") == 0)
        info.dwSelectedTextColor = ParseColor(value);
    else if (_wcsicmp(name, L"itemselectedbkcolor") == 0)
        info.dwSelectedBkColor = ParseColor(value);
    else if (_wcsicmp(name, L"itemselectedimage") == 0)
        info.sSelectedImage = value;
    else if (_wcsicmp(name, L"itemhottextcolor") == 0)
        info.dwHotTextColor = ParseColor(value);
    else if (_wcsicmp(name, L"itemhotbkcolor") == 0)
        info.dwHotBkColor = ParseColor(value);
    else if (_wcsicmp(name, L"itemhotimage") == 0)
        info.sHotImage = value;
    else if (_wcsicmp(name, L"itemdisabledtextcolor") == 0)
        info.dwDisabledTextColor = ParseColor(value);
    else if (_wcsicmp(name, L"itemdisabledbkcolor") == 0)
        info.dwDisabledBkColor = ParseColor(value);
    else if (_wcsicmp(name, L"itemdisabledimage") == 0)
        info.sDisabledImage = value;
    else if (_wcsicmp(name, L"itemlinecolor") == 0)
        info.dwLineColor = ParseColor(value);
    else if (_wcsicmp(name, L"itemshowhtml") == 0)
        info.bShowHtml = ParseBool(value);
    else
        return false;
    return true;
}

DWORD ItemTextColor(const TListInfoUI* info, UINT state, bool selected, bool enabled)
{
    DWORD c = info->dwTextColor;
    if (state & UISTATE_HOT)
        c = info->dwHotTextColor;
    if (selected)
        c = info->dwSelectedTextColor;
    if (!enabled)
        c = info->dwDisabledTextColor;
    return c;
}

void DrawItemBackground(CControlUI* self, HDC hDC, const RECT& rcItem, const TListInfoUI* info, int index,
                        UINT state, bool selected, bool enabled)
{
    DWORD back = 0;
    if (!info->bAlternateBk || index % 2 == 0)
        back = info->dwBkColor;
    if (state & UISTATE_HOT)
        back = info->dwHotBkColor;
    if (selected)
        back = info->dwSelectedBkColor;
    if (!enabled)
        back = info->dwDisabledBkColor;
    if (back)
        CRenderEngine::DrawColor(hDC, rcItem, self->GetAdjustColor(back));
    const CDuiString* img = nullptr;
    if (!enabled && !info->sDisabledImage.IsEmpty())
        img = &info->sDisabledImage;
    else if (selected && !info->sSelectedImage.IsEmpty())
        img = &info->sSelectedImage;
    else if ((state & UISTATE_HOT) && !info->sHotImage.IsEmpty())
        img = &info->sHotImage;
    else if (!info->sBkImage.IsEmpty() && (!info->bAlternateBk || index % 2 == 0))
        img = &info->sBkImage;
    if (img)
        self->DrawImage(hDC, *img);
    if (info->dwLineColor)
        CRenderEngine::DrawColor(hDC, RECT{rcItem.left, rcItem.bottom - 1, rcItem.right, rcItem.bottom},
                                 self->GetAdjustColor(info->dwLineColor));
}

void Reindex(CContainerUI* c, int from)
{
    for (int i = from; i < c->GetCount(); ++i)
        if (auto* item = static_cast<IListItemUI*>(c->GetItemAt(i)->GetInterface(DUI_CTR_ILISTITEM)))
            item->SetIndex(i);
}

} // namespace

// ---- CListUI --------------------------------------------------------------------------------------------
CListUI::CListUI()
{
    m_pList = new CListBodyUI(this);
    m_pHeader = new CListHeaderUI;
    CVerticalLayoutUI::Add(m_pHeader);
    CVerticalLayoutUI::Add(m_pList);
    m_ListInfo.uTextStyle = DT_VCENTER | DT_SINGLELINE;
}

LPCTSTR CListUI::GetClass() const
{
    return _T("ListUI");
}

UINT CListUI::GetControlFlags() const
{
    return UIFLAG_TABSTOP;
}

LPVOID CListUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_LIST) == 0)
        return static_cast<CListUI*>(this);
    if (_wcsicmp(pstrName, DUI_CTR_ILIST) == 0)
        return static_cast<IListUI*>(this);
    if (_wcsicmp(pstrName, DUI_CTR_ILISTOWNER) == 0)
        return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(pstrName);
}

bool CListUI::GetScrollSelect()
{
    return m_bScrollSelect;
}

void CListUI::SetScrollSelect(bool bScrollSelect)
{
    m_bScrollSelect = bScrollSelect;
}

int CListUI::GetCurSel() const
{
    return m_iCurSel;
}

bool CListUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent)
{
    if (iIndex == m_iCurSel)
        return true;
    int iOldSel = m_iCurSel;
    if (m_iCurSel >= 0) {
        if (CControlUI* p = GetItemAt(m_iCurSel))
            if (auto* item = static_cast<IListItemUI*>(p->GetInterface(DUI_CTR_ILISTITEM)))
                item->Select(false, bTriggerEvent);
        m_iCurSel = -1;
    }
    if (iIndex < 0)
        return false;
    CControlUI* p = GetItemAt(iIndex);
    if (!p || !p->IsVisible() || !p->IsEnabled())
        return false;
    auto* item = static_cast<IListItemUI*>(p->GetInterface(DUI_CTR_ILISTITEM));
    if (!item)
        return false;
    m_iCurSel = iIndex;
    if (!item->Select(true, bTriggerEvent)) {
        m_iCurSel = -1;
        return false;
    }
    EnsureVisible(m_iCurSel);
    if (bTakeFocus)
        p->SetFocus();
    if (m_pManager && bTriggerEvent)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, WPARAM(m_iCurSel), LPARAM(iOldSel));
    return true;
}

CListHeaderUI* CListUI::GetHeader() const
{
    return m_pHeader;
}

CContainerUI* CListUI::GetList() const
{
    return m_pList;
}

TListInfoUI* CListUI::GetListInfo()
{
    return &m_ListInfo;
}

CControlUI* CListUI::GetItemAt(int iIndex) const
{
    return m_pList->GetItemAt(iIndex);
}

int CListUI::GetItemIndex(CControlUI* pControl) const
{
    if (pControl->GetInterface(DUI_CTR_LISTHEADER))
        return CVerticalLayoutUI::GetItemIndex(pControl);
    if (pControl->GetInterface(DUI_CTR_LISTHEADERITEM))
        return m_pHeader->GetItemIndex(pControl);
    return m_pList->GetItemIndex(pControl);
}

bool CListUI::SetItemIndex(CControlUI* pControl, int iIndex)
{
    int old = m_pList->GetItemIndex(pControl);
    if (old < 0 || !m_pList->SetItemIndex(pControl, iIndex))
        return false;
    Reindex(m_pList, std::min(old, iIndex));
    return true;
}

int CListUI::GetCount() const
{
    return m_pList->GetCount();
}

bool CListUI::Add(CControlUI* pControl)
{
    if (!pControl)
        return false;
    if (pControl->GetInterface(DUI_CTR_LISTHEADER)) {
        if (m_pHeader != pControl && m_pHeader->GetCount() == 0) {
            CVerticalLayoutUI::Remove(m_pHeader);
            m_pHeader = static_cast<CListHeaderUI*>(pControl);
        }
        m_ListInfo.nColumns = std::min(m_pHeader->GetCount(), UILIST_MAX_COLUMNS);
        return CVerticalLayoutUI::AddAt(pControl, 0);
    }
    if (pControl->GetInterface(DUI_CTR_LISTHEADERITEM)) {
        bool ret = m_pHeader->Add(pControl);
        m_ListInfo.nColumns = std::min(m_pHeader->GetCount(), UILIST_MAX_COLUMNS);
        return ret;
    }
    if (auto* item = static_cast<IListItemUI*>(pControl->GetInterface(DUI_CTR_ILISTITEM))) {
        item->SetOwner(this);
        item->SetIndex(GetCount());
    }
    return m_pList->Add(pControl);
}

bool CListUI::AddAt(CControlUI* pControl, int iIndex)
{
    if (!pControl)
        return false;
    if (pControl->GetInterface(DUI_CTR_LISTHEADER) || pControl->GetInterface(DUI_CTR_LISTHEADERITEM))
        return Add(pControl);
    if (!m_pList->AddAt(pControl, iIndex))
        return false;
    if (auto* item = static_cast<IListItemUI*>(pControl->GetInterface(DUI_CTR_ILISTITEM)))
        item->SetOwner(this);
    Reindex(m_pList, iIndex);
    if (m_iCurSel >= iIndex)
        m_iCurSel += 1;
    return true;
}

bool CListUI::Remove(CControlUI* pControl, bool bDoNotDestroy)
{
    if (pControl->GetInterface(DUI_CTR_LISTHEADER))
        return CVerticalLayoutUI::Remove(pControl, bDoNotDestroy);
    if (pControl->GetInterface(DUI_CTR_LISTHEADERITEM))
        return m_pHeader->Remove(pControl, bDoNotDestroy);
    int iIndex = m_pList->GetItemIndex(pControl);
    if (iIndex < 0)
        return false;
    return RemoveAt(iIndex, bDoNotDestroy);
}

bool CListUI::RemoveAt(int iIndex, bool bDoNotDestroy)
{
    if (!m_pList->RemoveAt(iIndex, bDoNotDestroy))
        return false;
    Reindex(m_pList, iIndex);
    if (iIndex == m_iCurSel && m_iCurSel >= 0) {
        int sel = m_iCurSel;
        m_iCurSel = -1;
        SelectItem(FindSelectable(sel, false));
    } else if (iIndex < m_iCurSel) {
        m_iCurSel -= 1;
    }
    return true;
}

void CListUI::RemoveAll()
{
    m_iCurSel = -1;
    m_iExpandedItem = -1;
    m_pList->RemoveAll();
}

void CListUI::EnsureVisible(int iIndex)
{
    if (m_iCurSel < 0 || !GetItemAt(iIndex))
        return;
    RECT rcItem = m_pList->GetItemAt(iIndex)->GetPos();
    RECT rcList = m_pList->GetClientPos();
    if (rcItem.top >= rcList.top && rcItem.bottom <= rcList.bottom)
        return;
    int dy = 0;
    if (rcItem.top < rcList.top)
        dy = rcItem.top - rcList.top;
    if (rcItem.bottom > rcList.bottom)
        dy = rcItem.bottom - rcList.bottom;
    Scroll(0, dy);
}

void CListUI::Scroll(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    SIZE sz = m_pList->GetScrollPos();
    m_pList->SetScrollPos(SIZE{sz.cx + dx, sz.cy + dy});
}

int CListUI::GetChildPadding() const
{
    return m_pList->GetChildPadding();
}

void CListUI::SetChildPadding(int iPadding)
{
    m_pList->SetChildPadding(iPadding);
}

void CListUI::SetItemFont(int index)
{
    m_ListInfo.nFont = index;
    NeedUpdate();
}

void CListUI::SetItemTextStyle(UINT uStyle)
{
    m_ListInfo.uTextStyle = uStyle;
    NeedUpdate();
}

void CListUI::SetItemTextPadding(RECT rc)
{
    m_ListInfo.rcTextPadding = rc;
    NeedUpdate();
}

void CListUI::SetItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwTextColor = dwTextColor;
    Invalidate();
}

void CListUI::SetItemBkColor(DWORD dwBkColor)
{
    m_ListInfo.dwBkColor = dwBkColor;
    Invalidate();
}

void CListUI::SetItemBkImage(LPCTSTR pStrImage)
{
    m_ListInfo.sBkImage = pStrImage;
    Invalidate();
}

void CListUI::SetAlternateBk(bool bAlternateBk)
{
    m_ListInfo.bAlternateBk = bAlternateBk;
    Invalidate();
}

void CListUI::SetSelectedItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwSelectedTextColor = dwTextColor;
    Invalidate();
}

void CListUI::SetSelectedItemBkColor(DWORD dwBkColor)
{
    m_ListInfo.dwSelectedBkColor = dwBkColor;
    Invalidate();
}

void CListUI::SetSelectedItemImage(LPCTSTR pStrImage)
{
    m_ListInfo.sSelectedImage = pStrImage;
    Invalidate();
}

void CListUI::SetHotItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwHotTextColor = dwTextColor;
    Invalidate();
}

void CListUI::SetHotItemBkColor(DWORD dwBkColor)
{
    m_ListInfo.dwHotBkColor = dwBkColor;
    Invalidate();
}

void CListUI::SetHotItemImage(LPCTSTR pStrImage)
{
    m_ListInfo.sHotImage = pStrImage;
    Invalidate();
}

void CListUI::SetDisabledItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwDisabledTextColor = dwTextColor;
    Invalidate();
}

void CListUI::SetDisabledItemBkColor(DWORD dwBkColor)
{
    m_ListInfo.dwDisabledBkColor = dwBkColor;
    Invalidate();
}

void CListUI::SetDisabledItemImage(LPCTSTR pStrImage)
{
    m_ListInfo.sDisabledImage = pStrImage;
    Invalidate();
}

void CListUI::SetItemLineColor(DWORD dwLineColor)
{
    m_ListInfo.dwLineColor = dwLineColor;
    Invalidate();
}

bool CListUI::IsItemShowHtml()
{
    return m_ListInfo.bShowHtml;
}

void CListUI::SetItemShowHtml(bool bShowHtml)
{
    m_ListInfo.bShowHtml = bShowHtml;
    NeedUpdate();
}

RECT CListUI::GetItemTextPadding() const
{
    return m_ListInfo.rcTextPadding;
}

DWORD CListUI::GetItemTextColor() const
{
    return m_ListInfo.dwTextColor;
}

DWORD CListUI::GetItemBkColor() const
{
    return m_ListInfo.dwBkColor;
}

DWORD CListUI::GetSelectedItemTextColor() const
{
    return m_ListInfo.dwSelectedTextColor;
}

DWORD CListUI::GetSelectedItemBkColor() const
{
    return m_ListInfo.dwSelectedBkColor;
}

void CListUI::SetMultiExpanding(bool bMultiExpandable)
{
    m_ListInfo.bMultiExpandable = bMultiExpandable;
}

int CListUI::GetExpandedItem() const
{
    return m_iExpandedItem;
}

bool CListUI::ExpandItem(int iIndex, bool bExpand)
{
    if (m_iExpandedItem >= 0 && !m_ListInfo.bMultiExpandable) {
        if (CControlUI* p = GetItemAt(m_iExpandedItem))
            if (auto* item = static_cast<IListItemUI*>(p->GetInterface(DUI_CTR_ILISTITEM)))
                item->Expand(false);
        m_iExpandedItem = -1;
    }
    if (bExpand) {
        CControlUI* p = GetItemAt(iIndex);
        if (!p || !p->IsVisible())
            return false;
        auto* item = static_cast<IListItemUI*>(p->GetInterface(DUI_CTR_ILISTITEM));
        if (!item)
            return false;
        m_iExpandedItem = iIndex;
        if (!item->Expand(true)) {
            m_iExpandedItem = -1;
            return false;
        }
    }
    NeedUpdate();
    return true;
}

void CListUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    CVerticalLayoutUI::SetPos(rc, bNeedInvalidate);
    if (!m_pHeader)
        return;
    m_ListInfo.nColumns = std::min(m_pHeader->GetCount(), UILIST_MAX_COLUMNS);
    if (m_pHeader->IsVisible()) {
        for (int i = 0; i < m_ListInfo.nColumns; i++)
            m_ListInfo.rcColumn[i] = m_pHeader->GetItemAt(i)->GetPos();
        return;
    }
    // A hidden header still gives the columns: fixed widths from the left, the
    // widthless ones sharing the rest.
    RECT body = m_pList->GetClientPos();
    int fixed = 0, flexible = 0;
    for (int i = 0; i < m_ListInfo.nColumns; i++) {
        int w = m_pHeader->GetItemAt(i)->GetFixedWidth();
        fixed += w;
        flexible += w == 0 ? 1 : 0;
    }
    int share = flexible ? std::max(0, int(body.right - body.left) - fixed) / flexible : 0;
    int x = body.left;
    for (int i = 0; i < m_ListInfo.nColumns; i++) {
        int w = m_pHeader->GetItemAt(i)->GetFixedWidth();
        if (w == 0)
            w = share;
        m_ListInfo.rcColumn[i] = RECT{x, body.top, x + w, body.bottom};
        x += w;
    }
}

void CListUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CVerticalLayoutUI::DoEvent(event);
        return;
    }
    if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        return;
    }
    if (event.Type == UIEVENT_KEYDOWN) {
        switch (event.chKey) {
        case VK_UP:
            SelectItem(FindSelectable(m_iCurSel - 1, false), true);
            return;
        case VK_DOWN:
            SelectItem(FindSelectable(m_iCurSel + 1, true), true);
            return;
        case VK_PRIOR:
            PageUp();
            return;
        case VK_NEXT:
            PageDown();
            return;
        case VK_HOME:
            SelectItem(FindSelectable(0, false), true);
            return;
        case VK_END:
            SelectItem(FindSelectable(GetCount() - 1, true), true);
            return;
        case VK_RETURN:
            if (m_iCurSel != -1)
                GetItemAt(m_iCurSel)->Activate();
            return;
        default:
            break;
        }
    }
    if (event.Type == UIEVENT_SCROLLWHEEL) {
        if (m_bScrollSelect) {
            bool down = LOWORD(event.wParam) == SB_LINEDOWN;
            SelectItem(FindSelectable(m_iCurSel + (down ? 1 : -1), down), true);
        } else if (LOWORD(event.wParam) == SB_LINEUP) {
            LineUp();
        } else {
            LineDown();
        }
        return;
    }
    CVerticalLayoutUI::DoEvent(event);
}

void CListUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"header") == 0)
        GetHeader()->SetVisible(_wcsicmp(pstrValue, L"hidden") != 0 && _wcsicmp(pstrValue, L"false") != 0);
    else if (_wcsicmp(pstrName, L"headerbkimage") == 0)
        GetHeader()->SetBkImage(pstrValue);
    else if (_wcsicmp(pstrName, L"scrollselect") == 0)
        SetScrollSelect(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"multiexpanding") == 0)
        SetMultiExpanding(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"vscrollbar") == 0 || _wcsicmp(pstrName, L"hscrollbar") == 0 ||
             _wcsicmp(pstrName, L"vscrollbarstyle") == 0 || _wcsicmp(pstrName, L"hscrollbarstyle") == 0)
        m_pList->SetAttribute(pstrName, pstrValue);
    else if (ApplyItemAttribute(m_ListInfo, pstrName, pstrValue))
        NeedUpdate();
    else
        CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
}

IListCallbackUI* CListUI::GetTextCallback() const
{
    return m_pCallback;
}

void CListUI::SetTextCallback(IListCallbackUI* pCallback)
{
    m_pCallback = pCallback;
    Invalidate();
}

SIZE CListUI::GetScrollPos() const
{
    return m_pList->GetScrollPos();
}

SIZE CListUI::GetScrollRange() const
{
    return m_pList->GetScrollRange();
}

void CListUI::SetScrollPos(SIZE szPos)
{
    m_pList->SetScrollPos(szPos);
}

void CListUI::LineUp()
{
    m_pList->LineUp();
}

void CListUI::LineDown()
{
    m_pList->LineDown();
}

void CListUI::PageUp()
{
    m_pList->PageUp();
}

void CListUI::PageDown()
{
    m_pList->PageDown();
}

void CListUI::HomeUp()
{
    m_pList->HomeUp();
}

void CListUI::EndDown()
{
    m_pList->EndDown();
}

void CListUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal)
{
    m_pList->EnableScrollBar(bEnableVertical, bEnableHorizontal);
}

CScrollBarUI* CListUI::GetVerticalScrollBar() const
{
    return m_pList->GetVerticalScrollBar();
}

CScrollBarUI* CListUI::GetHorizontalScrollBar() const
{
    return m_pList->GetHorizontalScrollBar();
}

// ---- CListBodyUI ------------------------------------------------------------------------------------------
CListBodyUI::CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner) {}

LPCTSTR CListBodyUI::GetClass() const
{
    return _T("ListBodyUI");
}

void CListBodyUI::SetScrollPos(SIZE szPos)
{
    CVerticalLayoutUI::SetScrollPos(szPos);
}

void CListBodyUI::DoEvent(TEventUI& event)
{
    if ((event.Type == UIEVENT_KEYDOWN || event.Type == UIEVENT_SCROLLWHEEL) && m_pOwner) {
        m_pOwner->DoEvent(event);
        return;
    }
    CVerticalLayoutUI::DoEvent(event);
}

// ---- CListHeaderUI / CListHeaderItemUI -----------------------------------------------------------------
CListHeaderUI::CListHeaderUI() = default;

LPCTSTR CListHeaderUI::GetClass() const
{
    return _T("ListHeaderUI");
}

LPVOID CListHeaderUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_LISTHEADER) == 0)
        return this;
    return CHorizontalLayoutUI::GetInterface(pstrName);
}

SIZE CListHeaderUI::EstimateSize(SIZE szAvailable)
{
    SIZE cXY{0, m_cxyFixed.cy};
    if (cXY.cy == 0 && m_pManager) {
        for (int it = 0; it < m_items.GetSize(); it++)
            cXY.cy = std::max<LONG>(cXY.cy, GetItemAt(it)->EstimateSize(szAvailable).cy);
        cXY.cy = std::max<LONG>(cXY.cy, FontHeight(m_pManager, -1) + 6);
    }
    for (int it = 0; it < m_items.GetSize(); it++)
        cXY.cx += GetItemAt(it)->EstimateSize(szAvailable).cx;
    cXY.cx = m_cxyFixed.cx;
    return cXY;
}

CListHeaderItemUI::CListHeaderItemUI()
{
    SetTextPadding(RECT{2, 0, 2, 0});
}

LPCTSTR CListHeaderItemUI::GetClass() const
{
    return _T("ListHeaderItemUI");
}

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_LISTHEADERITEM) == 0)
        return this;
    return CControlUI::GetInterface(pstrName);
}

UINT CListHeaderItemUI::GetControlFlags() const
{
    return IsEnabled() && m_iSepWidth != 0 ? UIFLAG_SETCURSOR : 0;
}

void CListHeaderItemUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    if (!IsEnabled())
        m_uButtonState = 0;
}

bool CListHeaderItemUI::IsDragable() const
{
    return m_bDragable;
}

void CListHeaderItemUI::SetDragable(bool bDragable)
{
    m_bDragable = bDragable;
    if (!m_bDragable)
        m_uButtonState &= ~UISTATE_CAPTURED;
}

DWORD CListHeaderItemUI::GetSepWidth() const
{
    return DWORD(m_iSepWidth);
}

void CListHeaderItemUI::SetSepWidth(int iWidth)
{
    m_iSepWidth = iWidth;
}

DWORD CListHeaderItemUI::GetTextStyle() const
{
    return m_uTextStyle;
}

void CListHeaderItemUI::SetTextStyle(UINT uStyle)
{
    m_uTextStyle = uStyle;
    Invalidate();
}

DWORD CListHeaderItemUI::GetTextColor() const
{
    return m_dwTextColor;
}

void CListHeaderItemUI::SetTextColor(DWORD dwTextColor)
{
    m_dwTextColor = dwTextColor;
}

void CListHeaderItemUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    Invalidate();
}

RECT CListHeaderItemUI::GetTextPadding() const
{
    return m_rcTextPadding;
}

void CListHeaderItemUI::SetFont(int index)
{
    m_iFont = index;
}

bool CListHeaderItemUI::IsShowHtml()
{
    return m_bShowHtml;
}

void CListHeaderItemUI::SetShowHtml(bool bShowHtml)
{
    m_bShowHtml = bShowHtml;
    Invalidate();
}

LPCTSTR CListHeaderItemUI::GetNormalImage() const
{
    return m_sNormalImage;
}

void CListHeaderItemUI::SetNormalImage(LPCTSTR pStrImage)
{
    m_sNormalImage = pStrImage;
    Invalidate();
}

LPCTSTR CListHeaderItemUI::GetHotImage() const
{
    return m_sHotImage;
}

void CListHeaderItemUI::SetHotImage(LPCTSTR pStrImage)
{
    m_sHotImage = pStrImage;
    Invalidate();
}

LPCTSTR CListHeaderItemUI::GetPushedImage() const
{
    return m_sPushedImage;
}

void CListHeaderItemUI::SetPushedImage(LPCTSTR pStrImage)
{
    m_sPushedImage = pStrImage;
    Invalidate();
}

LPCTSTR CListHeaderItemUI::GetSepImage() const
{
    return m_sSepImage;
}

void CListHeaderItemUI::SetSepImage(LPCTSTR pStrImage)
{
    m_sSepImage = pStrImage;
    Invalidate();
}

RECT CListHeaderItemUI::GetThumbRect() const
{
    if (m_iSepWidth >= 0)
        return RECT{m_rcItem.right - m_iSepWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
    return RECT{m_rcItem.left, m_rcItem.top, m_rcItem.left - m_iSepWidth, m_rcItem.bottom};
}

void CListHeaderItemUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CControlUI::DoEvent(event);
        return;
    }
    if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) {
        if (!IsEnabled())
            return;
        if (m_bDragable && m_iSepWidth != 0 && CDuiRect(GetThumbRect()).Contains(event.ptMouse)) {
            m_uButtonState |= UISTATE_CAPTURED;
            ptLastMouse = event.ptMouse;
        } else {
            m_uButtonState |= UISTATE_PUSHED;
            Invalidate();
        }
        return;
    }
    if (event.Type == UIEVENT_BUTTONUP) {
        if (m_uButtonState & UISTATE_CAPTURED) {
            m_uButtonState &= ~UISTATE_CAPTURED;
            if (GetParent())
                GetParent()->NeedParentUpdate();
        } else if (m_uButtonState & UISTATE_PUSHED) {
            m_uButtonState &= ~UISTATE_PUSHED;
            Invalidate();
            if (CDuiRect(m_rcItem).Contains(event.ptMouse) && m_pManager)
                m_pManager->SendNotify(this, DUI_MSGTYPE_HEADERCLICK);
        }
        return;
    }
    if (event.Type == UIEVENT_MOUSEMOVE) {
        if (m_uButtonState & UISTATE_CAPTURED) {
            int w = m_cxyFixed.cx + int(event.ptMouse.x - ptLastMouse.x) * (m_iSepWidth >= 0 ? 1 : -1);
            ptLastMouse = event.ptMouse;
            if (w > 16) {
                m_cxyFixed.cx = w;
                if (GetParent())
                    GetParent()->NeedParentUpdate();
            }
        }
        return;
    }
    if (event.Type == UIEVENT_SETCURSOR) {
        bool sep = m_bDragable && m_iSepWidth != 0 && CDuiRect(GetThumbRect()).Contains(event.ptMouse);
        ::SetCursor(::LoadCursorW(nullptr, sep ? IDC_SIZEWE : IDC_ARROW));
        return;
    }
    if (TrackHover(this, m_uButtonState, event))
        return;
    CControlUI::DoEvent(event);
}

SIZE CListHeaderItemUI::EstimateSize(SIZE szAvailable)
{
    if (m_cxyFixed.cy == 0)
        return SIZE{m_cxyFixed.cx, FontHeight(m_pManager, m_iFont) + 14};
    return CControlUI::EstimateSize(szAvailable);
}

void CListHeaderItemUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"dragable") == 0)
        SetDragable(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"sepwidth") == 0)
        SetSepWidth(_wtoi(pstrValue));
    else if (_wcsicmp(pstrName, L"align") == 0) {
        m_uTextStyle &= ~UINT(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (std::wcsstr(pstrValue, L"left"))
            m_uTextStyle |= DT_LEFT;
        else if (std::wcsstr(pstrValue, L"right"))
            m_uTextStyle |= DT_RIGHT;
        else
            m_uTextStyle |= DT_CENTER;
    } else if (_wcsicmp(pstrName, L"endellipsis") == 0) {
        if (ParseBool(pstrValue))
            m_uTextStyle |= DT_END_ELLIPSIS;
        else
            m_uTextStyle &= ~UINT(DT_END_ELLIPSIS);
    } else if (_wcsicmp(pstrName, L"font") == 0)
        SetFont(_wtoi(pstrValue));
    else if (_wcsicmp(pstrName, L"textcolor") == 0)
        SetTextColor(ParseColor(pstrValue));
    else if (_wcsicmp(pstrName, L"textpadding") == 0)
        SetTextPadding(ParseRect(pstrValue));
    else if (_wcsicmp(pstrName, L"showhtml") == 0)
        SetShowHtml(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"normalimage") == 0)
        SetNormalImage(pstrValue);
    else if (_wcsicmp(pstrName, L"hotimage") == 0)
        SetHotImage(pstrValue);
    else if (_wcsicmp(pstrName, L"pushedimage") == 0)
        SetPushedImage(pstrValue);
    else if (_wcsicmp(pstrName, L"sepimage") == 0)
        SetSepImage(pstrValue);
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

void CListHeaderItemUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    if (m_dwTextColor == 0)
        m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_sText.IsEmpty())
        return;
    RECT rc = DeflateRect(m_rcItem, m_rcTextPadding);
    DrawSkinText(hDC, m_pManager, rc, m_sText, m_dwTextColor, m_iFont, DT_SINGLELINE | m_uTextStyle, m_bShowHtml);
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC)
{
    SetStateBit(m_uButtonState, UISTATE_FOCUSED, IsFocused());
    bool drawn = false;
    if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty())
        drawn = DrawImage(hDC, m_sPushedImage);
    else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty())
        drawn = DrawImage(hDC, m_sHotImage);
    if (!drawn && !m_sNormalImage.IsEmpty())
        DrawImage(hDC, m_sNormalImage);
    if (!m_sSepImage.IsEmpty()) {
        RECT rcThumb = GetThumbRect();
        CDuiString modify;
        modify.Format(L"dest='%d,%d,%d,%d'", int(rcThumb.left - m_rcItem.left), int(rcThumb.top - m_rcItem.top),
                      int(rcThumb.right - m_rcItem.left), int(rcThumb.bottom - m_rcItem.top));
        DrawImage(hDC, m_sSepImage, modify);
    }
}

// ---- CListRowBaseUI -------------------------------------------------------------------------------------------
template <class Base>
UINT CListRowBaseUI<Base>::GetControlFlags() const
{
    return UIFLAG_WANTRETURN;
}

template <class Base>
IListOwnerUI* CListRowBaseUI<Base>::GetOwner()
{
    return m_pOwner;
}

template <class Base>
void CListRowBaseUI<Base>::SetOwner(CControlUI* pOwner)
{
    m_pOwner = pOwner ? static_cast<IListOwnerUI*>(pOwner->GetInterface(DUI_CTR_ILISTOWNER)) : nullptr;
}

template <class Base>
void CListRowBaseUI<Base>::SetVisible(bool bVisible)
{
    Base::SetVisible(bVisible);
    // A hidden row gives its selection up.
    if (!this->IsVisible() && m_bSelected) {
        m_bSelected = false;
        if (m_pOwner)
            m_pOwner->SelectItem(-1);
    }
}

template <class Base>
void CListRowBaseUI<Base>::SetEnabled(bool bEnable)
{
    Base::SetEnabled(bEnable);
    if (!this->IsEnabled())
        m_uButtonState = 0;
}

template <class Base>
int CListRowBaseUI<Base>::GetIndex() const
{
    return m_iIndex;
}

template <class Base>
void CListRowBaseUI<Base>::SetIndex(int iIndex)
{
    m_iIndex = iIndex;
}

template <class Base>
void CListRowBaseUI<Base>::Invalidate()
{
    if (!this->IsVisible())
        return;
    Base::Invalidate();
}

template <class Base>
bool CListRowBaseUI<Base>::Activate()
{
    if (!Base::Activate())
        return false;
    if (this->m_pManager)
        this->m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    return true;
}

template <class Base>
bool CListRowBaseUI<Base>::IsSelected() const
{
    return m_bSelected;
}

template <class Base>
bool CListRowBaseUI<Base>::Select(bool bSelect, bool bTriggerEvent)
{
    if (!this->IsEnabled())
        return false;
    if (bSelect == m_bSelected)
        return true;
    m_bSelected = bSelect;
    if (bSelect && m_pOwner)
        m_pOwner->SelectItem(m_iIndex, false, bTriggerEvent);
    Invalidate();
    return true;
}

template <class Base>
bool CListRowBaseUI<Base>::IsExpanded() const
{
    return false;
}

template <class Base>
bool CListRowBaseUI<Base>::Expand(bool)
{
    return false;
}

template <class Base>
void CListRowBaseUI<Base>::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"selected") == 0) {
        if (ParseBool(pstrValue))
            Select();
    } else {
        Base::SetAttribute(pstrName, pstrValue);
    }
}

template <class Base>
void CListRowBaseUI<Base>::PassToOwner(TEventUI& event)
{
    if (m_pOwner)
        m_pOwner->DoEvent(event);
    else
        Base::DoEvent(event);
}

template <class Base>
bool CListRowBaseUI<Base>::RowEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        PassToOwner(event);
        return true;
    }
    if (event.Type == UIEVENT_DBLCLICK) {
        if (this->IsEnabled()) {
            Activate();
            Invalidate();
        }
        return true;
    }
    return false;
}

template <class Base>
bool CListRowBaseUI<Base>::PressSelects(const TEventUI& event)
{
    if (event.Type != UIEVENT_BUTTONDOWN && event.Type != UIEVENT_RBUTTONDOWN)
        return false;
    if (this->IsEnabled()) {
        if (this->m_pManager)
            this->m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK);
        Select();
        Invalidate();
    }
    return true;
}

template <class Base>
bool CListRowBaseUI<Base>::DrawRowBk(HDC hDC, const RECT& rcItem)
{
    if (!m_pOwner)
        return false;
    DrawItemBackground(this, hDC, rcItem, m_pOwner->GetListInfo(), m_iIndex, m_uButtonState, IsSelected(),
                       this->IsEnabled());
    return true;
}

template class CListRowBaseUI<CControlUI>;
template class CListRowBaseUI<CContainerUI>;

// ---- CListElementUI -------------------------------------------------------------------------------------------
CListElementUI::CListElementUI() = default;

LPCTSTR CListElementUI::GetClass() const
{
    return _T("ListElementUI");
}

LPVOID CListElementUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_ILISTITEM) == 0)
        return static_cast<IListItemUI*>(this);
    if (_wcsicmp(pstrName, DUI_CTR_LISTELEMENT) == 0)
        return static_cast<CListElementUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

void CListElementUI::DoEvent(TEventUI& event)
{
    if (RowEvent(event))
        return;
    if (event.Type == UIEVENT_KEYDOWN && IsEnabled() && event.chKey == VK_RETURN) {
        Activate();
        Invalidate();
        return;
    }
    // Keys and wheel go to the list the row belongs to, not to the body holding it.
    PassToOwner(event);
}

void CListElementUI::DrawItemBk(HDC hDC, const RECT& rcItem)
{
    if (DrawRowBk(hDC, rcItem) && !m_sBkImage.IsEmpty())
        DrawImage(hDC, m_sBkImage);
}

// ---- CListLabelElementUI -------------------------------------------------------------------------------------
CListLabelElementUI::CListLabelElementUI() = default;

LPCTSTR CListLabelElementUI::GetClass() const
{
    return _T("ListLabelElementUI");
}

LPVOID CListLabelElementUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_LISTLABELELEMENT) == 0)
        return static_cast<CListLabelElementUI*>(this);
    return CListElementUI::GetInterface(pstrName);
}

void CListLabelElementUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pOwner)
            m_pOwner->DoEvent(event);
        else
            CListElementUI::DoEvent(event);
        return;
    }
    if (PressSelects(event))
        return;
    if (event.Type == UIEVENT_MOUSEMOVE || event.Type == UIEVENT_BUTTONUP)
        return;
    if (event.Type == UIEVENT_MOUSEENTER) {
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
        }
        return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE) {
        if (m_uButtonState & UISTATE_HOT) {
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
        }
        return;
    }
    CListElementUI::DoEvent(event);
}

SIZE CListLabelElementUI::EstimateSize(SIZE)
{
    if (!m_pOwner)
        return SIZE{0, 0};
    TListInfoUI* pInfo = m_pOwner->GetListInfo();
    SIZE cXY = m_cxyFixed;
    if (cXY.cy == 0 && m_pManager)
        cXY.cy = FontHeight(m_pManager, pInfo->nFont) + 8 + pInfo->rcTextPadding.top + pInfo->rcTextPadding.bottom;
    return cXY;
}

void CListLabelElementUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    DrawItemBk(hDC, m_rcItem);
    DrawItemText(hDC, m_rcItem);
}

void CListLabelElementUI::DrawItemText(HDC hDC, const RECT& rcItem)
{
    if (m_sText.IsEmpty() || !m_pOwner || !m_pManager)
        return;
    TListInfoUI* pInfo = m_pOwner->GetListInfo();
    DWORD color = ItemTextColor(pInfo, m_uButtonState, IsSelected(), IsEnabled());
    RECT rc = DeflateRect(rcItem, pInfo->rcTextPadding);
    DrawSkinText(hDC, m_pManager, rc, m_sText, color, pInfo->nFont, DT_SINGLELINE | pInfo->uTextStyle,
                 pInfo->bShowHtml);
}

// ---- CListTextElementUI ----------------------------------------------------------------------------------------
CListTextElementUI::CListTextElementUI() = default;

CListTextElementUI::~CListTextElementUI()
{
    for (int it = 0; it < m_aTexts.GetSize(); it++)
        delete static_cast<CDuiString*>(m_aTexts[it]);
    m_aTexts.Empty();
}

LPCTSTR CListTextElementUI::GetClass() const
{
    return _T("ListTextElementUI");
}

LPVOID CListTextElementUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_LISTTEXTELEMENT) == 0)
        return static_cast<CListTextElementUI*>(this);
    return CListLabelElementUI::GetInterface(pstrName);
}

UINT CListTextElementUI::GetControlFlags() const
{
    return UIFLAG_WANTRETURN | ((IsEnabled() && m_nLinks > 0) ? UIFLAG_SETCURSOR : 0);
}

LPCTSTR CListTextElementUI::GetText(int iIndex) const
{
    auto* p = static_cast<CDuiString*>(m_aTexts.GetAt(iIndex));
    return p ? p->GetData() : nullptr;
}

void CListTextElementUI::SetText(int iIndex, LPCTSTR pstrText)
{
    if (!m_pOwner)
        return;
    TListInfoUI* pInfo = m_pOwner->GetListInfo();
    if (iIndex < 0 || iIndex >= pInfo->nColumns)
        return;
    while (m_aTexts.GetSize() < pInfo->nColumns)
        m_aTexts.Add(nullptr);
    auto* p = static_cast<CDuiString*>(m_aTexts[iIndex]);
    if ((!p && !pstrText) || (p && pstrText && *p == pstrText))
        return;
    delete p;
    m_aTexts.SetAt(iIndex, new CDuiString(pstrText));
    Invalidate();
}

void CListTextElementUI::SetOwner(CControlUI* pOwner)
{
    CListElementUI::SetOwner(pOwner);
    m_pOwner = pOwner ? static_cast<IListUI*>(pOwner->GetInterface(DUI_CTR_ILIST)) : nullptr;
}

CDuiString* CListTextElementUI::GetLinkContent(int iIndex)
{
    if (iIndex >= 0 && iIndex < m_nLinks)
        return &m_sLinks[iIndex];
    return nullptr;
}

void CListTextElementUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (CListElementUI::m_pOwner)
            CListElementUI::m_pOwner->DoEvent(event);
        else
            CListLabelElementUI::DoEvent(event);
        return;
    }
    auto linkAt = [&](POINT pt) { return LinkAt(m_rcLinks, m_nLinks, pt); };
    if (event.Type == UIEVENT_SETCURSOR) {
        ::SetCursor(::LoadCursorW(nullptr, linkAt(event.ptMouse) >= 0 ? IDC_HAND : IDC_ARROW));
        return;
    }
    if (event.Type == UIEVENT_BUTTONUP && IsEnabled()) {
        int i = linkAt(event.ptMouse);
        if (i >= 0 && m_pManager) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_LINK, WPARAM(i));
            return;
        }
    }
    if (m_nLinks > 0 && event.Type == UIEVENT_MOUSEMOVE) {
        int hover = linkAt(event.ptMouse);
        if (hover != m_nHoverLink) {
            m_nHoverLink = hover;
            Invalidate();
        }
    }
    CListLabelElementUI::DoEvent(event);
}

SIZE CListTextElementUI::EstimateSize(SIZE)
{
    TListInfoUI* pInfo = CListElementUI::m_pOwner ? CListElementUI::m_pOwner->GetListInfo() : nullptr;
    SIZE cXY = m_cxyFixed;
    if (cXY.cy == 0 && m_pManager) {
        cXY.cy = FontHeight(m_pManager, pInfo ? pInfo->nFont : -1) + 8;
        if (pInfo)
            cXY.cy += pInfo->rcTextPadding.top + pInfo->rcTextPadding.bottom;
    }
    return cXY;
}

void CListTextElementUI::DrawItemText(HDC hDC, const RECT& rcItem)
{
    if (!m_pOwner || !m_pManager)
        return;
    TListInfoUI* pInfo = m_pOwner->GetListInfo();
    DWORD color = ItemTextColor(pInfo, m_uButtonState, IsSelected(), IsEnabled());
    IListCallbackUI* pCallback = m_pOwner->GetTextCallback();
    m_nLinks = 0;
    int nLinks = MAX_LINK;
    for (int i = 0; i < pInfo->nColumns; i++) {
        RECT rc{pInfo->rcColumn[i].left, rcItem.top, pInfo->rcColumn[i].right, rcItem.bottom};
        rc = DeflateRect(rc, pInfo->rcTextPadding);
        CDuiString text;
        if (pCallback) {
            LPCTSTR s = pCallback->GetItemText(this, m_iIndex, i);
            text = s ? s : L"";
        } else {
            LPCTSTR s = GetText(i);
            text = s ? s : L"";
        }
        if (pInfo->bShowHtml) {
            CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, text, color, &m_rcLinks[m_nLinks], &m_sLinks[m_nLinks],
                                        nLinks, DT_SINGLELINE | pInfo->uTextStyle, pInfo->nFont);
        } else {
            nLinks = 0;
            CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, pInfo->nFont, DT_SINGLELINE | pInfo->uTextStyle);
        }
        m_nLinks += nLinks;
        nLinks = MAX_LINK - m_nLinks;
    }
}

// ---- CListContainerElementUI ------------------------------------------------------------------------------------
CListContainerElementUI::CListContainerElementUI() = default;

LPCTSTR CListContainerElementUI::GetClass() const
{
    return _T("ListContainerElementUI");
}

LPVOID CListContainerElementUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_ILISTITEM) == 0)
        return static_cast<IListItemUI*>(this);
    if (_wcsicmp(pstrName, DUI_CTR_LISTCONTAINERELEMENT) == 0)
        return static_cast<CListContainerElementUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

void CListContainerElementUI::DoEvent(TEventUI& event)
{
    if (RowEvent(event) || PressSelects(event))
        return;
    if (event.Type == UIEVENT_BUTTONUP || event.Type == UIEVENT_MOUSEMOVE)
        return;
    if (TrackHover(this, m_uButtonState, event))
        return;
    PassToOwner(event);
}

void CListContainerElementUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    DrawItemBk(hDC, m_rcItem);
    CContainerUI::DoPaint(hDC, rcPaint);
}

void CListContainerElementUI::DrawItemText(HDC, const RECT&) {}

void CListContainerElementUI::DrawItemBk(HDC hDC, const RECT& rcItem)
{
    DrawRowBk(hDC, rcItem);
}

void CListContainerElementUI::LayoutItems(RECT rc)
{
    CContainerUI::LayoutItems(rc);
}

// ---- the combo box and its drop-down -----------------------------------------------------------------------------
class CComboWnd : public CWindowWnd, public INotifyUI {
public:
    void Init(CComboUI* pOwner);
    LPCTSTR GetWindowClassName() const override { return _T("ComboWnd"); }
    void OnFinalMessage(HWND hWnd) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Notify(TNotifyUI& msg) override;
    void EnsureVisible(int iIndex);
    void Scroll(int dx, int dy);

    CPaintManagerUI m_pm;
    CComboUI* m_pOwner = nullptr;
    CVerticalLayoutUI* m_pLayout = nullptr;
    int m_iOldSel = -1;
    bool m_bClosing = false;
};

void CComboWnd::Init(CComboUI* pOwner)
{
    m_pOwner = pOwner;
    m_iOldSel = m_pOwner->GetCurSel();
    SIZE szDrop = m_pOwner->GetDropBoxSize();
    RECT rcOwner = pOwner->GetPos();
    RECT rc = rcOwner;
    rc.top = rc.bottom;
    rc.bottom = rc.top + szDrop.cy;
    if (szDrop.cx > 0)
        rc.right = rc.left + szDrop.cx;
    SIZE szAvailable{rc.right - rc.left, rc.bottom - rc.top};
    int cyFixed = 0;
    for (int it = 0; it < pOwner->GetCount(); it++) {
        CControlUI* p = pOwner->GetItemAt(it);
        if (!p->IsVisible())
            continue;
        cyFixed += p->EstimateSize(szAvailable).cy;
    }
    cyFixed += 4;
    rc.bottom = rc.top + std::min<LONG>(cyFixed, szDrop.cy);
    HWND owner = pOwner->GetManager()->GetPaintWindow();
    POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
    ::ClientToScreen(owner, &tl);
    ::ClientToScreen(owner, &br);
    rc = RECT{tl.x, tl.y, br.x, br.y};
    MONITORINFO oMonitor{};
    oMonitor.cbSize = sizeof(oMonitor);
    ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &oMonitor);
    if (rc.bottom > oMonitor.rcWork.bottom) {
        // Open upwards when there is no room below.
        int h = rc.bottom - rc.top;
        POINT top{rcOwner.left, rcOwner.top};
        ::ClientToScreen(owner, &top);
        rc.bottom = top.y;
        rc.top = rc.bottom - h;
    }
    Create(owner, nullptr, WS_POPUP, WS_EX_TOOLWINDOW, rc);
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetFocus(m_hWnd);
}

void CComboWnd::OnFinalMessage(HWND)
{
    // Destroyed without WM_CLOSE (by its owner, say): the items still draw with this window's
    // manager, which goes with it, so they go back to the combo's first.
    if (!m_bClosing)
        m_pOwner->SetManager(m_pOwner->GetManager(), m_pOwner->GetParent(), false);
    m_pOwner->m_pWindow = nullptr;
    m_pOwner->m_uButtonState &= ~UISTATE_PUSHED;
    m_pOwner->Invalidate();
    delete this;
}

void CComboWnd::EnsureVisible(int iIndex)
{
    if (m_pOwner->GetCurSel() < 0 || !m_pLayout)
        return;
    m_pLayout->FindSelectable(m_pOwner->GetCurSel(), false);
    CControlUI* p = m_pOwner->GetItemAt(iIndex);
    if (!p)
        return;
    RECT rcItem = p->GetPos();
    RECT rcList = m_pLayout->GetClientPos();
    if (rcItem.top >= rcList.top && rcItem.bottom <= rcList.bottom)
        return;
    int dy = 0;
    if (rcItem.top < rcList.top)
        dy = rcItem.top - rcList.top;
    if (rcItem.bottom > rcList.bottom)
        dy = rcItem.bottom - rcList.bottom;
    Scroll(0, dy);
}

void CComboWnd::Scroll(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    SIZE sz = m_pLayout->GetScrollPos();
    m_pLayout->SetScrollPos(SIZE{sz.cx + dx, sz.cy + dy});
}

void CComboWnd::Notify(TNotifyUI& msg)
{
    if (msg.sType == DUI_MSGTYPE_WINDOWINIT) {
        EnsureVisible(m_iOldSel);
        return;
    }
    // The items' own notifications ("itemclick"...) reach the combo's window.
    if (msg.sType == DUI_MSGTYPE_ITEMCLICK && m_pOwner->GetManager())
        m_pOwner->GetManager()->SendNotify(msg.pSender, msg.sType, msg.wParam, msg.lParam);
}

LRESULT CComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_CREATE) {
        m_pm.Init(m_hWnd);
        m_pm.UseParentResource(m_pOwner->GetManager());
        m_pLayout = new CVerticalLayoutUI;
        m_pLayout->SetManager(&m_pm, nullptr, true);
        if (LPCTSTR def = m_pOwner->GetManager()->GetDefaultAttributeList(_T("VerticalLayout")))
            m_pLayout->ApplyAttributeList(def);
        m_pLayout->SetInset(RECT{1, 1, 1, 1});
        m_pLayout->SetBkColor(0xFFFFFFFF);
        m_pLayout->SetBorderColor(0xFFC6C7D2);
        m_pLayout->SetBorderSize(1);
        m_pLayout->SetAutoDestroy(false);
        m_pLayout->EnableScrollBar();
        m_pLayout->ApplyAttributeList(m_pOwner->GetDropBoxAttributeList());
        for (int i = 0; i < m_pOwner->GetCount(); i++)
            m_pLayout->Add(m_pOwner->GetItemAt(i));
        m_pm.AttachDialog(m_pLayout);
        m_pm.AddNotifier(this);
        return 0;
    }
    if (uMsg == WM_CLOSE) {
        // Closing hides the window, which moves the focus and may bring another
        // WM_CLOSE (posted on WM_KILLFOCUS) while this one is still at work.
        if (m_bClosing)
            return 0;
        m_bClosing = true;
        // The items go back to the combo's window before this one is gone.
        m_pOwner->SetManager(m_pOwner->GetManager(), m_pOwner->GetParent(), false);
        m_pOwner->SetPos(m_pOwner->GetPos(), false);
        m_pOwner->SetFocus();
    } else if (uMsg == WM_LBUTTONUP) {
        POINT pt{};
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_pm.GetPaintWindow(), &pt);
        CControlUI* p = m_pm.FindControl(pt);
        if (p && _wcsicmp(p->GetClass(), _T("ScrollBarUI")) != 0)
            PostMessage(WM_KILLFOCUS);
    } else if (uMsg == WM_KEYDOWN) {
        switch (wParam) {
        case VK_ESCAPE:
            m_pOwner->SelectItem(m_iOldSel, true);
            EnsureVisible(m_iOldSel);
            PostMessage(WM_KILLFOCUS);
            break;
        case VK_RETURN:
            PostMessage(WM_KILLFOCUS);
            break;
        default: {
            TEventUI event;
            event.Type = UIEVENT_KEYDOWN;
            event.chKey = TCHAR(wParam);
            m_pOwner->DoEvent(event);
            EnsureVisible(m_pOwner->GetCurSel());
            return 0;
        }
        }
    } else if (uMsg == WM_MOUSEWHEEL) {
        int zDelta = short(HIWORD(wParam));
        TEventUI event;
        event.Type = UIEVENT_SCROLLWHEEL;
        event.wParam = MAKELPARAM(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        m_pLayout->DoEvent(event);
        return 0;
    } else if (uMsg == WM_KILLFOCUS) {
        if (!m_bClosing && m_hWnd != reinterpret_cast<HWND>(wParam))
            PostMessage(WM_CLOSE);
    }
    LRESULT lRes = 0;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes))
        return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

CComboUI::CComboUI()
{
    m_ListInfo.uTextStyle = DT_VCENTER | DT_SINGLELINE;
    m_ListInfo.rcTextPadding = RECT{4, 0, 4, 0};
    m_rcTextPadding = RECT{4, 0, 4, 0};
}

CComboUI::~CComboUI()
{
    if (m_pWindow && ::IsWindow(m_pWindow->GetHWND())) {
        CComboWnd* w = m_pWindow;
        m_pWindow = nullptr;
        w->m_pOwner->SetManager(m_pManager, m_pParent, false);
        ::DestroyWindow(w->GetHWND());
    }
}

LPCTSTR CComboUI::GetClass() const
{
    return _T("ComboUI");
}

LPVOID CComboUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_COMBO) == 0)
        return static_cast<CComboUI*>(this);
    if (_wcsicmp(pstrName, DUI_CTR_ILISTOWNER) == 0)
        return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

void CComboUI::DoInit() {}

UINT CComboUI::GetControlFlags() const
{
    return UIFLAG_TABSTOP;
}

CDuiString CComboUI::GetText() const
{
    if (m_iCurSel < 0 || m_iCurSel >= m_items.GetSize())
        return CDuiString();
    return GetItemAt(m_iCurSel)->GetText();
}

void CComboUI::SetEnabled(bool bEnable)
{
    CContainerUI::SetEnabled(bEnable);
    if (!IsEnabled())
        m_uButtonState = 0;
}

CDuiString CComboUI::GetDropBoxAttributeList()
{
    return m_sDropBoxAttributes;
}

void CComboUI::SetDropBoxAttributeList(LPCTSTR pstrList)
{
    m_sDropBoxAttributes = pstrList;
}

SIZE CComboUI::GetDropBoxSize() const
{
    return m_szDropBox;
}

void CComboUI::SetDropBoxSize(SIZE szDropBox)
{
    m_szDropBox = szDropBox;
}

int CComboUI::GetCurSel() const
{
    return m_iCurSel;
}

bool CComboUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent)
{
    if (m_pWindow)
        m_pWindow->Close();
    if (iIndex == m_iCurSel)
        return true;
    int iOldSel = m_iCurSel;
    if (m_iCurSel >= 0) {
        if (CControlUI* p = GetItemAt(m_iCurSel))
            if (auto* item = static_cast<IListItemUI*>(p->GetInterface(DUI_CTR_ILISTITEM)))
                item->Select(false, bTriggerEvent);
        m_iCurSel = -1;
    }
    if (iIndex < 0 || m_items.GetSize() == 0)
        return false;
    if (iIndex >= m_items.GetSize())
        iIndex = m_items.GetSize() - 1;
    CControlUI* p = GetItemAt(iIndex);
    if (!p || !p->IsVisible() || !p->IsEnabled())
        return false;
    auto* item = static_cast<IListItemUI*>(p->GetInterface(DUI_CTR_ILISTITEM));
    if (!item)
        return false;
    m_iCurSel = iIndex;
    if (m_pWindow || bTakeFocus)
        p->SetFocus();
    item->Select(true, false);
    if (m_pManager && bTriggerEvent)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, WPARAM(m_iCurSel), LPARAM(iOldSel));
    Invalidate();
    return true;
}

bool CComboUI::SetItemIndex(CControlUI* pControl, int iIndex)
{
    int old = GetItemIndex(pControl);
    if (old < 0 || !CContainerUI::SetItemIndex(pControl, iIndex))
        return false;
    Reindex(this, 0);
    return true;
}

bool CComboUI::Add(CControlUI* pControl)
{
    if (auto* item = static_cast<IListItemUI*>(pControl->GetInterface(DUI_CTR_ILISTITEM))) {
        item->SetOwner(this);
        item->SetIndex(m_items.GetSize());
    }
    return CContainerUI::Add(pControl);
}

bool CComboUI::AddAt(CControlUI* pControl, int iIndex)
{
    if (!CContainerUI::AddAt(pControl, iIndex))
        return false;
    if (auto* item = static_cast<IListItemUI*>(pControl->GetInterface(DUI_CTR_ILISTITEM)))
        item->SetOwner(this);
    Reindex(this, iIndex);
    if (m_iCurSel >= iIndex)
        m_iCurSel += 1;
    return true;
}

bool CComboUI::Remove(CControlUI* pControl, bool bDoNotDestroy)
{
    int iIndex = GetItemIndex(pControl);
    if (iIndex < 0)
        return false;
    return RemoveAt(iIndex, bDoNotDestroy);
}

bool CComboUI::RemoveAt(int iIndex, bool bDoNotDestroy)
{
    if (!CContainerUI::RemoveAt(iIndex, bDoNotDestroy))
        return false;
    Reindex(this, iIndex);
    if (iIndex == m_iCurSel && m_iCurSel >= 0) {
        int sel = m_iCurSel;
        m_iCurSel = -1;
        SelectItem(FindSelectable(sel, false));
    } else if (iIndex < m_iCurSel) {
        m_iCurSel -= 1;
    }
    return true;
}

void CComboUI::RemoveAll()
{
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

bool CComboUI::Activate()
{
    if (!CControlUI::Activate())
        return false;
    if (m_pWindow)
        return true;
    m_pWindow = new CComboWnd;
    m_pWindow->Init(this);
    if (m_pManager)
        m_pManager->SendNotify(this, DUI_MSGTYPE_DROPDOWN);
    Invalidate();
    return true;
}

HWND CComboUI::GetDropWindow() const
{
    return m_pWindow ? m_pWindow->GetHWND() : nullptr;
}

RECT CComboUI::GetTextPadding() const
{
    return m_rcTextPadding;
}

void CComboUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    Invalidate();
}

LPCTSTR CComboUI::GetNormalImage() const
{
    return m_sNormalImage;
}

void CComboUI::SetNormalImage(LPCTSTR pStrImage)
{
    m_sNormalImage = pStrImage;
    Invalidate();
}

LPCTSTR CComboUI::GetHotImage() const
{
    return m_sHotImage;
}

void CComboUI::SetHotImage(LPCTSTR pStrImage)
{
    m_sHotImage = pStrImage;
    Invalidate();
}

LPCTSTR CComboUI::GetPushedImage() const
{
    return m_sPushedImage;
}

void CComboUI::SetPushedImage(LPCTSTR pStrImage)
{
    m_sPushedImage = pStrImage;
    Invalidate();
}

LPCTSTR CComboUI::GetFocusedImage() const
{
    return m_sFocusedImage;
}

void CComboUI::SetFocusedImage(LPCTSTR pStrImage)
{
    m_sFocusedImage = pStrImage;
    Invalidate();
}

LPCTSTR CComboUI::GetDisabledImage() const
{
    return m_sDisabledImage;
}

void CComboUI::SetDisabledImage(LPCTSTR pStrImage)
{
    m_sDisabledImage = pStrImage;
    Invalidate();
}

TListInfoUI* CComboUI::GetListInfo()
{
    return &m_ListInfo;
}

void CComboUI::SetItemFont(int index)
{
    m_ListInfo.nFont = index;
    Invalidate();
}

void CComboUI::SetItemTextStyle(UINT uStyle)
{
    m_ListInfo.uTextStyle = uStyle;
    Invalidate();
}

RECT CComboUI::GetItemTextPadding() const
{
    return m_ListInfo.rcTextPadding;
}

void CComboUI::SetItemTextPadding(RECT rc)
{
    m_ListInfo.rcTextPadding = rc;
    Invalidate();
}

DWORD CComboUI::GetItemTextColor() const
{
    return m_ListInfo.dwTextColor;
}

void CComboUI::SetItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwTextColor = dwTextColor;
    Invalidate();
}

DWORD CComboUI::GetItemBkColor() const
{
    return m_ListInfo.dwBkColor;
}

void CComboUI::SetItemBkColor(DWORD dwBkColor)
{
    m_ListInfo.dwBkColor = dwBkColor;
}

void CComboUI::SetSelectedItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwSelectedTextColor = dwTextColor;
}

void CComboUI::SetSelectedItemBkColor(DWORD dwBkColor)
{
    m_ListInfo.dwSelectedBkColor = dwBkColor;
}

void CComboUI::SetHotItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwHotTextColor = dwTextColor;
}

void CComboUI::SetHotItemBkColor(DWORD dwBkColor)
{
    m_ListInfo.dwHotBkColor = dwBkColor;
}

void CComboUI::SetDisabledItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwDisabledTextColor = dwTextColor;
}

void CComboUI::SetDisabledItemBkColor(DWORD dwBkColor)
{
    m_ListInfo.dwDisabledBkColor = dwBkColor;
}

void CComboUI::SetItemLineColor(DWORD dwLineColor)
{
    m_ListInfo.dwLineColor = dwLineColor;
}

bool CComboUI::IsItemShowHtml()
{
    return m_ListInfo.bShowHtml;
}

void CComboUI::SetItemShowHtml(bool bShowHtml)
{
    m_ListInfo.bShowHtml = bShowHtml;
    Invalidate();
}

void CComboUI::SetFont(int index)
{
    m_iFont = index;
    Invalidate();
}

int CComboUI::GetFont() const
{
    return m_iFont;
}

void CComboUI::SetTextColor(DWORD dwColor)
{
    m_dwTextColor = dwColor;
    Invalidate();
}

DWORD CComboUI::GetTextColor() const
{
    return m_dwTextColor;
}

SIZE CComboUI::EstimateSize(SIZE szAvailable)
{
    if (m_cxyFixed.cy == 0)
        return SIZE{m_cxyFixed.cx, FontHeight(m_pManager, m_iFont) + 12};
    return CControlUI::EstimateSize(szAvailable);
}

void CComboUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    // The items live in the drop-down while it is open; otherwise out of sight.
    if (!m_pWindow) {
        RECT rcNull{0, 0, 0, 0};
        for (int i = 0; i < m_items.GetSize(); i++)
            GetItemAt(i)->SetPos(rcNull, false);
    }
    CControlUI::SetPos(rc, bNeedInvalidate);
}

void CComboUI::Move(SIZE szOffset, bool bNeedInvalidate)
{
    CControlUI::Move(szOffset, bNeedInvalidate);
}

void CComboUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CContainerUI::DoEvent(event);
        return;
    }
    if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        Invalidate();
        return;
    }
    if (event.Type == UIEVENT_BUTTONDOWN) {
        if (IsEnabled()) {
            Activate();
            m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        }
        return;
    }
    if (event.Type == UIEVENT_BUTTONUP) {
        if (m_uButtonState & UISTATE_CAPTURED) {
            m_uButtonState &= ~UISTATE_CAPTURED;
            Invalidate();
        }
        return;
    }
    if (event.Type == UIEVENT_MOUSEMOVE)
        return;
    if (event.Type == UIEVENT_KEYDOWN) {
        switch (event.chKey) {
        case VK_F4:
            Activate();
            return;
        case VK_UP:
            SelectItem(FindSelectable(m_iCurSel - 1, false));
            return;
        case VK_DOWN:
            SelectItem(FindSelectable(m_iCurSel + 1, true));
            return;
        case VK_PRIOR:
            SelectItem(FindSelectable(m_iCurSel - 1, false));
            return;
        case VK_NEXT:
            SelectItem(FindSelectable(m_iCurSel + 1, true));
            return;
        case VK_HOME:
            SelectItem(FindSelectable(0, false));
            return;
        case VK_END:
            SelectItem(FindSelectable(GetCount() - 1, true));
            return;
        default:
            return;
        }
    }
    if (event.Type == UIEVENT_SCROLLWHEEL) {
        bool down = LOWORD(event.wParam) == SB_LINEDOWN;
        SelectItem(FindSelectable(m_iCurSel + (down ? 1 : -1), down));
        return;
    }
    if (event.Type == UIEVENT_CONTEXTMENU)
        return;
    if (TrackHover(this, m_uButtonState, event))
        return;
    CControlUI::DoEvent(event);
}

void CComboUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"textpadding") == 0)
        SetTextPadding(ParseRect(pstrValue));
    else if (_wcsicmp(pstrName, L"normalimage") == 0)
        SetNormalImage(pstrValue);
    else if (_wcsicmp(pstrName, L"hotimage") == 0)
        SetHotImage(pstrValue);
    else if (_wcsicmp(pstrName, L"pushedimage") == 0)
        SetPushedImage(pstrValue);
    else if (_wcsicmp(pstrName, L"focusedimage") == 0)
        SetFocusedImage(pstrValue);
    else if (_wcsicmp(pstrName, L"disabledimage") == 0)
        SetDisabledImage(pstrValue);
    else if (_wcsicmp(pstrName, L"dropbox") == 0)
        SetDropBoxAttributeList(pstrValue);
    else if (_wcsicmp(pstrName, L"dropboxsize") == 0)
        SetDropBoxSize(ParseSize(pstrValue));
    else if (_wcsicmp(pstrName, L"font") == 0) {
        SetFont(_wtoi(pstrValue));
        if (m_ListInfo.nFont < 0)
            m_ListInfo.nFont = m_iFont;
    } else if (_wcsicmp(pstrName, L"textcolor") == 0)
        SetTextColor(ParseColor(pstrValue));
    else if (!ApplyItemAttribute(m_ListInfo, pstrName, pstrValue))
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CComboUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    CControlUI::DoPaint(hDC, rcPaint);
}

void CComboUI::PaintStatusImage(HDC hDC)
{
    SetStateBit(m_uButtonState, UISTATE_FOCUSED, IsFocused());
    SetStateBit(m_uButtonState, UISTATE_DISABLED, !IsEnabled());
    bool drawn = false;
    if ((m_uButtonState & UISTATE_DISABLED) && !m_sDisabledImage.IsEmpty())
        drawn = DrawImage(hDC, m_sDisabledImage);
    else if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty())
        drawn = DrawImage(hDC, m_sPushedImage);
    else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty())
        drawn = DrawImage(hDC, m_sHotImage);
    else if ((m_uButtonState & UISTATE_FOCUSED) && !m_sFocusedImage.IsEmpty())
        drawn = DrawImage(hDC, m_sFocusedImage);
    if (!drawn && !m_sNormalImage.IsEmpty())
        drawn = DrawImage(hDC, m_sNormalImage);
    if (drawn)
        return;
    // No images: a plain frame with a drop arrow on the right.
    if (m_dwBorderColor == 0)
        CRenderEngine::DrawRect(hDC, m_rcItem, 1, (m_uButtonState & UISTATE_HOT) ? 0xFF7EB4EA : 0xFFABADB3);
    int cx = m_rcItem.right - 10, cy = (m_rcItem.top + m_rcItem.bottom) / 2;
    DWORD arrow = IsEnabled() ? 0xFF606060 : 0xFFB0B0B0;
    for (int i = 0; i < 4; ++i)
        CRenderEngine::DrawColor(hDC, RECT{cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i}, arrow);
}

void CComboUI::PaintText(HDC hDC)
{
    RECT rcText = DeflateRect(m_rcItem, m_rcTextPadding);
    if (m_iCurSel < 0 || m_iCurSel >= m_items.GetSize())
        return;
    CControlUI* p = GetItemAt(m_iCurSel);
    if (m_dwTextColor && m_pManager) {
        CRenderEngine::DrawText(hDC, m_pManager, rcText, p->GetText(), IsEnabled() ? m_dwTextColor : 0xFFA7A6AA,
                                m_iFont, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        return;
    }
    if (auto* item = static_cast<IListItemUI*>(p->GetInterface(DUI_CTR_ILISTITEM))) {
        // The chosen item's text in the item colours, not its selected look.
        TListInfoUI saved = m_ListInfo;
        m_ListInfo.dwSelectedTextColor = m_ListInfo.dwTextColor;
        m_ListInfo.dwHotTextColor = m_ListInfo.dwTextColor;
        item->DrawItemText(hDC, rcText);
        m_ListInfo = saved;
    } else {
        RECT old = p->GetPos();
        p->SetPos(rcText, false);
        p->DoPaint(hDC, rcText);
        p->SetPos(old, false);
    }
}

} // namespace DuiLib
