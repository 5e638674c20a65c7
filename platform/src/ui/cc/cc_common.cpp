// Registration of the common-control classes and what the controls share.
#include "ui/cc/cc_internal.h"

#include "core/core_internal.h"
#include "gdi/gdi_internal.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cwctype>
#include <unordered_set>

namespace platform::ui::cc {

namespace {

// The constructor of Control adds to this set and the destructor removes, so AnyControlOf can
// check a pointer without following it.
std::unordered_set<Control*>& LiveControls()
{
    static std::unordered_set<Control*> set;
    return set;
}

// Compares without regard to case. a may be null or a class atom, which is a number in a pointer
// and must not be read as text; neither matches.
bool SameName(LPCWSTR a, LPCWSTR b)
{
    if (!a || !b || IS_INTRESOURCE(a))
        return false;
    for (; *a && *b; ++a, ++b)
        if (std::towlower(wint_t(*a)) != std::towlower(wint_t(*b)))
            return false;
    // The loop also ends when one string runs out, so a mere prefix fails here: "Rich" against
    // "RichEdit" compares 0 with 'E'.
    return *a == *b;
}

struct ClassSpec {
    LPCWSTR name;
    WNDPROC proc;
    UINT style;
};

// RegisterCcClass registers from these rows and AnyControlOf recognises our windows by their
// names, so a new control needs a row for both. The RichEdit names share one procedure.
const ClassSpec kClasses[] = {
    {WC_LISTVIEWW, ListViewProc, CS_DBLCLKS},
    {WC_TREEVIEWW, TreeViewProc, CS_DBLCLKS},
    {WC_HEADERW, HeaderProc, CS_DBLCLKS},
    {WC_TABCONTROLW, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
    {UPDOWN_CLASSW, UpDownProc, CS_HREDRAW | CS_VREDRAW},
    {PROGRESS_CLASSW, ProgressProc, CS_HREDRAW | CS_VREDRAW},
    {TRACKBAR_CLASSW, TrackbarProc, CS_HREDRAW | CS_VREDRAW},
    {DATETIMEPICK_CLASSW, DateTimeProc, CS_DBLCLKS},
    {MONTHCAL_CLASSW, MonthCalProc, CS_DBLCLKS},
    {WC_IPADDRESSW, IpAddressProc, CS_DBLCLKS},
    {TOOLTIPS_CLASSW, ToolTipProc, CS_DBLCLKS},
    {L"RichEdit20W", RichEditProc, CS_DBLCLKS},
    {L"RichEdit20A", RichEditProc, CS_DBLCLKS},
    {L"RICHEDIT50W", RichEditProc, CS_DBLCLKS},
    {L"RICHEDIT", RichEditProc, CS_DBLCLKS},
};

} // namespace

Control::Control(HWND h, const CREATESTRUCTW* cs) : hwnd(h), notifyWnd(cs ? cs->hwndParent : nullptr)
{
    LiveControls().insert(this);
}

Control::~Control()
{
    LiveControls().erase(this);
}

Control* AnyControlOf(HWND h)
{
    if (!h || !IsWindow(h))
        return nullptr;
    WCHAR cls[64] = {};
    GetClassNameW(h, cls, 64);
    bool ours = false;
    for (const ClassSpec& c : kClasses)
        ours = ours || SameName(cls, c.name);
    if (!ours)
        return nullptr;
    // The extra window bytes are read only after the class name matched, since another class may
    // keep something else there. The pointer must be in the live set before c->hwnd is read, so a
    // stale one gives null.
    auto* c = reinterpret_cast<Control*>(GetWindowLongPtrW(h, 0));
    return c && LiveControls().count(c) && c->hwnd == h ? c : nullptr;
}

// Fills in the header and returns the receiver's answer, or 0 without a receiver. hdr must be the
// first member of any larger structure, because the receiver casts lParam back to it.
LRESULT Control::Notify(UINT code, NMHDR* hdr) const
{
    hdr->hwndFrom = hwnd;
    hdr->idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    hdr->code = code;
    // If the chosen window has been destroyed, the current parent is told instead.
    HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
    if (!to)
        return 0;
    return SendMessageW(to, WM_NOTIFY, WPARAM(hdr->idFrom), reinterpret_cast<LPARAM>(hdr));
}

LRESULT Control::NotifyCode(UINT code) const
{
    NMHDR hdr{};
    return Notify(code, &hdr);
}

// The control id goes in the low word and the code in the high word: id 10 with code 2 gives
// 0x0002000A.
void Control::Command(WORD code) const
{
    HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
    if (to)
        SendMessageW(to, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// Without a font the control draws in the default GUI font, while WM_GETFONT still answers null.
HFONT Control::FontHandle() const
{
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

QFont Control::QtFont() const
{
    return platform::gdi::FontOf(FontHandle());
}

// Clears the scroll bar styles and returns the bits it removed. A second call returns 0, so the
// caller must keep the first answer.
DWORD Control::TakeScrollStyles()
{
    DWORD style = Style();
    DWORD bars = style & (WS_HSCROLL | WS_VSCROLL);
    if (bars) {
        SetWindowLongW(hwnd, GWL_STYLE, LONG(style & ~bars));
        // Windows recalculates the frame after a style change only when SWP_FRAMECHANGED asks for
        // it.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return bars;
}

// True means the message is finished and *result holds the answer; on false *result is untouched
// and the control goes on with it.
bool Control::CommonMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (msg) {
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        *result = 0;
        return true;
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(font);
        return true;
    case CCM_SETNOTIFYWINDOW: {
        HWND old = notifyWnd;
        notifyWnd = reinterpret_cast<HWND>(wParam);
        *result = reinterpret_cast<LRESULT>(old);
        return true;
    }
    case CCM_GETUNICODEFORMAT:
    case CCM_SETUNICODEFORMAT:
        *result = TRUE;
        return true;
    case CCM_SETVERSION:
    case CCM_GETVERSION:
        *result = 6;
        return true;
    default:
        return false;
    }
}

// cch counts the terminator. Five characters into cch = 4 copies min(5, 3) = 3 of them, adds the
// terminator and returns 3.
int CopyOut(const std::wstring& src, LPWSTR dst, int cch)
{
    if (!dst || cch <= 0)
        return 0;
    int n = std::min<int>(int(src.size()), cch - 1);
    std::wmemcpy(dst, src.data(), size_t(n));
    dst[n] = 0;
    return n;
}

QColor QColorOf(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QColor SysQColor(int index)
{
    return QColorOf(GetSysColor(index));
}

void PaintCheckBox(QPainter& p, const QRect& r, bool checked, bool enabled)
{
    // Centres a 13 pixel box: in a rectangle 20 wide it starts (20 - 13) / 2 = 3 pixels in.
    QRect b(r.left() + (r.width() - 13) / 2, r.top() + (r.height() - 13) / 2, 13, 13);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(b, enabled ? SysQColor(COLOR_WINDOW) : SysQColor(COLOR_BTNFACE));
    // Classic sunken edge: shadow/dark outside top-left, highlight/light bottom-right.
    p.setPen(SysQColor(COLOR_BTNSHADOW));
    p.drawLine(b.left(), b.top(), b.right() - 1, b.top());
    p.drawLine(b.left(), b.top(), b.left(), b.bottom() - 1);
    p.setPen(SysQColor(COLOR_3DDKSHADOW));
    p.drawLine(b.left() + 1, b.top() + 1, b.right() - 2, b.top() + 1);
    p.drawLine(b.left() + 1, b.top() + 1, b.left() + 1, b.bottom() - 2);
    p.setPen(SysQColor(COLOR_BTNHIGHLIGHT));
    p.drawLine(b.left(), b.bottom(), b.right(), b.bottom());
    p.drawLine(b.right(), b.top(), b.right(), b.bottom());
    p.setPen(SysQColor(COLOR_3DLIGHT));
    p.drawLine(b.left() + 1, b.bottom() - 1, b.right() - 1, b.bottom() - 1);
    p.drawLine(b.right() - 1, b.top() + 1, b.right() - 1, b.bottom() - 1);
    if (checked) {
        p.setPen(enabled ? SysQColor(COLOR_WINDOWTEXT) : SysQColor(COLOR_GRAYTEXT));
        int x = b.left() + 3, y = b.top() + 5;
        for (int i = 0; i < 7; ++i) {
            // dy runs 0, 1, 2, 1, 0, -1, -2, a short stroke down and a longer one up, each column
            // three pixels tall.
            int dy = i < 3 ? i : 4 - i;
            p.drawLine(x + i, y + dy, x + i, y + dy + 2);
        }
    }
    p.restore();
}

// Qt's focus moves to the target before the input is forwarded, and is left alone when target is
// null or already has it. Callers take a true result as handled.
bool ForwardKeyTo(HWND hwnd, QWidget* target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (target && QApplication::focusWidget() != target)
        target->setFocus();
    return platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
}

} // namespace platform::ui::cc

namespace platform::ui {

bool RegisterCcClass(LPCWSTR name)
{
    using namespace platform::ui::cc;
    static bool registered[std::size(kClasses)] = {};
    for (size_t i = 0; i < std::size(kClasses); ++i) {
        const ClassSpec& c = kClasses[i];
        if (!SameName(name, c.name))
            continue;
        // Asked again only when the class was unregistered since (GetClassInfo asks the loader too).
        WNDCLASSW wc{};
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        // Room for the Control pointer that AnyControlOf reads back at offset 0.
        wc.cbWndExtra = sizeof(void*);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = c.name;
        registered[i] = RegisterClassW(&wc) != 0;
        return registered[i];
    }
    return false;
}

} // namespace platform::ui

// Nothing needs preparing here, because RegisterCcClass registers a class when it is asked for by
// name.
void InitCommonControls()
{
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*)
{
    return TRUE;
}
