// IsDialogMessage: the keyboard interface of dialogs (Tab, arrows in groups,
// Enter, Esc, mnemonics) decided by the controls' WM_GETDLGCODE answers.
#include "dlg_internal.h"

#include <cwctype>
#include <string>

// The window core's IsDialogMessageW forwards to a hook; this area sets it at start-up
// (weak: a core without the setter keeps its own answer).
namespace platform::core {
__attribute__((weak)) void SetDialogMessageHook(BOOL (*hook)(HWND hDlg, LPMSG msg));
}

namespace platform::ui {

namespace {

const bool g_dialogMessageHookSet = [] {
    if (platform::core::SetDialogMessageHook)
        platform::core::SetDialogMessageHook(&DialogMessage);
    return true;
}();

bool IsStaticClass(HWND h)
{
    wchar_t cls[16];
    int n = GetClassNameW(h, cls, 16);
    static const wchar_t name[] = L"static";
    if (n != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (towlower(wint_t(cls[i])) != wint_t(name[i]))
            return false;
    return true;
}

// The character after the first single '&' of the control's text, or 0.
wchar_t MnemonicOf(HWND h)
{
    int len = GetWindowTextLengthW(h);
    if (len <= 0)
        return 0;
    std::wstring text(size_t(len) + 1, L'\0');
    len = GetWindowTextW(h, text.data(), len + 1);
    for (int i = 0; i + 1 < len; ++i) {
        if (text[size_t(i)] != L'&')
            continue;
        if (text[size_t(i) + 1] == L'&') {
            ++i;
            continue;
        }
        return text[size_t(i) + 1];
    }
    return 0;
}

// Acts on the control whose mnemonic is `ch`, searching from the one after the focus.
bool HandleMnemonic(HWND hDlg, HWND hFrom, wchar_t ch)
{
    if (!ch)
        return false;
    std::vector<HWND> items = DialogItems(hDlg);
    int n = int(items.size());
    HWND from = hFrom ? DialogItemOf(hDlg, hFrom) : nullptr;
    int start = n - 1;
    for (int i = 0; i < n; ++i)
        if (items[size_t(i)] == from)
            start = i;
    wint_t want = towupper(wint_t(ch));
    for (int k = 1; k <= n; ++k) {
        int idx = (start + k) % n;
        HWND h = items[size_t(idx)];
        if (!(StyleOf(h) & WS_VISIBLE) || !IsWindowVisible(h))
            continue;
        UINT code = DlgCodeOf(h);
        if (!(code & (DLGC_STATIC | DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)))
            continue;
        if ((code & DLGC_STATIC) && IsStaticClass(h) && (StyleOf(h) & SS_NOPREFIX))
            continue;
        wchar_t m = MnemonicOf(h);
        if (!m || towupper(wint_t(m)) != want)
            continue;
        if (code & DLGC_STATIC) {
            // A label (or group box): the control it names, the next one that takes the focus.
            for (int j = 1; j < n; ++j) {
                HWND next = items[size_t((idx + j) % n)];
                if (IsUsableItem(next) && !(DlgCodeOf(next) & DLGC_STATIC)) {
                    SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
                    return true;
                }
            }
            return true;
        }
        if (!IsWindowEnabled(h))
            continue;
        if (IsPushButtonCode(code)) {
            SendMessageW(h, BM_CLICK, 0, 0);
            return true;
        }
        SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), TRUE);
        if (IsWindow(h))
            SendMessageW(h, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

bool HandleKeyDown(HWND hDlg, MSG* msg)
{
    UINT code = DlgCodeOf(msg->hwnd, msg);
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        SendMessageW(hDlg, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        HWND cur = DialogItemOf(hDlg, msg->hwnd);
        if (!cur)
            return false;
        bool prev = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND next = GetNextDlgGroupItem(hDlg, cur, prev);
        if (next && next != cur) {
            SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
            // Moving onto an automatic radio button checks it.
            if (IsWindow(next) && (DlgCodeOf(next) & DLGC_RADIOBUTTON) &&
                (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessageW(next, BM_CLICK, 0, 0);
        }
        return true;
    }
    case VK_RETURN:
    case VK_EXECUTE: {
        int id;
        HWND hBtn;
        HWND item = DialogItemOf(hDlg, msg->hwnd);
        if (item && IsPushButtonCode(code)) {
            hBtn = item;
            id = GetDlgCtrlID(item);
        } else {
            LRESULT def = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
            id = HIWORD(def) == DC_HASDEFID ? int(LOWORD(def)) : IDOK;
            hBtn = GetDlgItem(hDlg, id);
        }
        if (hBtn && !IsWindowEnabled(hBtn))
            return true;  // a disabled default button does nothing
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hBtn));
        return true;
    }
    case VK_ESCAPE:
    case VK_CANCEL: {
        HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
        if (!hCancel || IsWindowEnabled(hCancel))
            SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hCancel));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

BOOL DialogMessage(HWND hDlg, LPMSG msg)
{
    if (!msg || !hDlg || !IsWindow(hDlg))
        return FALSE;
    if (msg->hwnd != hDlg && !IsChild(hDlg, msg->hwnd))
        return FALSE;
    HWND focusBefore = GetFocus();
    bool handled = false;
    switch (msg->message) {
    case WM_KEYDOWN:
        handled = HandleKeyDown(hDlg, msg);
        break;
    case WM_SYSKEYDOWN: {
        // Alt+letter: the mnemonic (also when no WM_SYSCHAR follows).
        WPARAM vk = msg->wParam;
        bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
        if (letter && (msg->lParam & (LPARAM(1) << 29)) && !(DlgCodeOf(msg->hwnd, msg) & DLGC_WANTMESSAGE))
            handled = HandleMnemonic(hDlg, msg->hwnd, wchar_t(vk));
        break;
    }
    case WM_CHAR: {
        UINT code = DlgCodeOf(msg->hwnd, msg);
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) && msg->wParam > L' ')
            handled = HandleMnemonic(hDlg, msg->hwnd, wchar_t(msg->wParam));
        break;
    }
    case WM_SYSCHAR:
        handled = HandleMnemonic(hDlg, msg->hwnd, wchar_t(msg->wParam));
        break;
    default:
        break;
    }
    if (!handled) {
        TranslateMessage(msg);
        DispatchMessageW(msg);
    }
    // A click or a control may have moved the focus: the default-button look follows.
    if (IsWindow(hDlg)) {
        HWND f = GetFocus();
        if (f != focusBefore && f && IsChild(hDlg, f))
            UpdateDefaultButton(hDlg, DialogItemOf(hDlg, f));
    }
    return TRUE;
}

} // namespace platform::ui
