// CDateTimeUI: the date as text; a click opens the layer's date picker over the
// control and the picked date comes back when the picker closes.
#include "dui_internal.h"

#include "commctrl.h"
#include "wintime.h"

#include <map>

namespace DuiLib {

using namespace detail;

namespace {

// Maps a picker window to the control that opened it. ClosePicker and the destructor erase the
// entry before the window is gone, and the window then ends its life without an owner.
std::map<HWND, CDateTimeUI*>& Pickers()
{
    static std::map<HWND, CDateTimeUI*> map;
    return map;
}

// The window procedures that PickerProc replaced. These entries outlive the ones in Pickers and go
// at WM_NCDESTROY, because a closing window still needs its old procedure for its last messages.
std::map<HWND, WNDPROC>& PickerProcs()
{
    static std::map<HWND, WNDPROC> map;
    return map;
}

LRESULT CALLBACK PickerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = PickerProcs()[hWnd];
    auto it = Pickers().find(hWnd);
    CDateTimeUI* owner = it == Pickers().end() ? nullptr : it->second;
    switch (uMsg) {
    case WM_KILLFOCUS:
        // The old procedure runs first, so the picker has dealt with the focus loss before
        // ClosePicker starts. Focus going nowhere or outside the picker closes it and takes the
        // date.
        if (owner) {
            LRESULT r = ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
            // A focus move inside the picker (its calendar) keeps it open.
            HWND to = reinterpret_cast<HWND>(wParam);
            if (!to || (to != hWnd && !::IsChild(hWnd, to) && ::GetWindow(to, GW_OWNER) != hWnd))
                owner->ClosePicker(true);
            return r;
        }
        break;
    // Enter takes the date and Escape drops it. Both keys are swallowed.
    case WM_KEYDOWN:
        if (owner && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            owner->ClosePicker(wParam == VK_RETURN);
            return 0;
        }
        break;
    // A notification reflected back to the picker; the calendar folding up counts as picking the
    // date.
    case OCM__BASE + WM_NOTIFY: {
        auto* hdr = reinterpret_cast<LPNMHDR>(lParam);
        if (owner && hdr && hdr->code == UINT(DTN_CLOSEUP))
            owner->ClosePicker(true);
        return 0;
    }
    // The old procedure was read at the top, so it can still be called after its entry is erased.
    // Erasing here keeps a reused window handle from finding a stale entry.
    case WM_NCDESTROY: {
        Pickers().erase(hWnd);
        PickerProcs().erase(hWnd);
        return ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
    }
    default:
        break;
    }
    return ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
}

} // namespace

CDateTimeUI::CDateTimeUI()
{
    ::GetLocalTime(&m_sysTime);
    // The time of day is cleared so that the value holds a bare date, as ClosePicker also does.
    m_sysTime.wHour = m_sysTime.wMinute = m_sysTime.wSecond = m_sysTime.wMilliseconds = 0;
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    m_rcTextPadding = RECT{4, 0, 4, 0};
    UpdateText();
}

CDateTimeUI::~CDateTimeUI()
{
    // The owner entry goes first: messages sent during DestroyWindow then find no owner and can't
    // call ClosePicker on a control being destroyed.
    if (m_hPicker && ::IsWindow(m_hPicker)) {
        Pickers().erase(m_hPicker);
        ::DestroyWindow(m_hPicker);
    }
}

LPCTSTR CDateTimeUI::GetClass() const
{
    return _T("DateTimeUI");
}

LPVOID CDateTimeUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_DATETIME) == 0)
        return static_cast<CDateTimeUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

UINT CDateTimeUI::GetControlFlags() const
{
    return IsEnabled() ? UIFLAG_SETCURSOR | UIFLAG_TABSTOP : 0;
}

SYSTEMTIME& CDateTimeUI::GetTime()
{
    return m_sysTime;
}

// Null is ignored. An open picker is moved to the new date too, and this method itself sends no
// change notification.
void CDateTimeUI::SetTime(SYSTEMTIME* pst)
{
    if (!pst)
        return;
    m_sysTime = *pst;
    if (m_hPicker && ::IsWindow(m_hPicker))
        ::SendMessageW(m_hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&m_sysTime));
    UpdateText();
}

void CDateTimeUI::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    Invalidate();
}

bool CDateTimeUI::IsReadOnly() const
{
    return m_bReadOnly;
}

void CDateTimeUI::UpdateText()
{
    CDuiString text;
    // Month and day are padded to two digits: month 3 and day 7 show as 03 and 07.
    text.SmallFormat(_T("%4d-%02d-%02d"), int(m_sysTime.wYear), int(m_sysTime.wMonth), int(m_sysTime.wDay));
    SetText(text);
}

void CDateTimeUI::OpenPicker()
{
    // A control has one picker at a time, so a second request while it is open does nothing.
    if (m_hPicker || !m_pManager || !m_pManager->GetPaintWindow())
        return;
    RECT rc = m_rcItem;
    m_hPicker = ::CreateWindowExW(0, DATETIMEPICK_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT,
                                  rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                  m_pManager->GetPaintWindow(), nullptr, CPaintManagerUI::GetInstance(), nullptr);
    if (!m_hPicker)
        return;
    Pickers()[m_hPicker] = this;
    PickerProcs()[m_hPicker] = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_hPicker, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PickerProc)));
    ::SendMessageW(m_hPicker, WM_SETFONT, reinterpret_cast<WPARAM>(m_pManager->GetFont(m_iFont)), TRUE);
    ::SendMessageW(m_hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&m_sysTime));
    ::SetFocus(m_hPicker);
}

void CDateTimeUI::ClosePicker(bool bTakeDate)
{
    HWND picker = m_hPicker;
    if (!picker)
        return;
    // The handle and the owner entry are cleared before anything else. A focus loss or
    // notification arriving meanwhile then returns at once, and the date isn't taken twice.
    m_hPicker = nullptr;
    Pickers().erase(picker);
    if (bTakeDate && ::IsWindow(picker)) {
        SYSTEMTIME st{};
        if (::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID) {
            st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
            // Compared before the old date is overwritten, so choosing the same day sends no
            // notification. The new date is stored before the notification, and a listener can
            // read it through GetTime.
            bool changed = st.wYear != m_sysTime.wYear || st.wMonth != m_sysTime.wMonth || st.wDay != m_sysTime.wDay;
            m_sysTime = st;
            UpdateText();
            if (changed && m_pManager)
                m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
        }
    }
    // Destroyed from the loop: this may run inside the picker's own messages.
    if (::IsWindow(picker))
        ::PostMessageW(picker, WM_CLOSE, 0, 0);
    Invalidate();
}

void CDateTimeUI::DoEvent(TEventUI& event)
{
    if (MouseEventOfMouseOff(this, event)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    if (event.Type == UIEVENT_SETCURSOR && IsEnabled()) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return;
    }
    // A read-only or disabled control takes the click without opening anything.
    if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) {
        if (IsEnabled() && !m_bReadOnly) {
            m_pManager->SetFocus(this);
            OpenPicker();
        }
        return;
    }
    if (event.Type == UIEVENT_KEYDOWN && IsEnabled() && !m_bReadOnly &&
        (event.chKey == VK_SPACE || event.chKey == VK_F4 || event.chKey == VK_RETURN)) {
        OpenPicker();
        return;
    }
    if (event.Type == UIEVENT_MOUSEMOVE || event.Type == UIEVENT_BUTTONUP || event.Type == UIEVENT_MOUSEENTER ||
        event.Type == UIEVENT_MOUSELEAVE)
        return;
    CLabelUI::DoEvent(event);
}

void CDateTimeUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"readonly") == 0)
        SetReadOnly(ParseBool(pstrValue));
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CDateTimeUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    CLabelUI::SetPos(rc, bNeedInvalidate);
    // An open picker is a window of its own, so it has to be moved along with the control.
    if (m_hPicker && ::IsWindow(m_hPicker))
        ::SetWindowPos(m_hPicker, nullptr, m_rcItem.left, m_rcItem.top, m_rcItem.right - m_rcItem.left,
                       m_rcItem.bottom - m_rcItem.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace DuiLib
