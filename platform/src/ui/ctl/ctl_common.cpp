// Registration of the classic control classes and what the controls share:
// parent notifications, WM_CTLCOLOR* answers, fonts, the classic look of
// hosted Qt widgets.
#include "ui/ctl/ctl_internal.h"

#include "winerror.h"

#include "core/core_internal.h"

#include "gdi/gdi_internal.h"

#include <QCollator>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <cwctype>

namespace platform::ui {

namespace ctl {

namespace common_impl {

// Registers the window classes of the controls by name and gives their window procedures a set of
// shared helpers. A control asks its parent for colours through AskCtlColor, QueryCtlColors turns
// the answer into plain colour values, and ApplyFieldColors lays those over the palette that
// ApplyClassicLook has set, so it has to run after it. Other helpers carry text between
// wide-character buffers and Qt strings, order item texts and paint what lies behind a transparent
// control. No per-window state is kept here; what persists is a class table, one collator and one
// style object, held as function-local statics.
struct ClassDef {
    const wchar_t* name;
    WNDPROC proc;
    LPCWSTR cursor;
    UINT style;
};

bool SameName(LPCWSTR a, LPCWSTR b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    // Equal only if both strings ended together: "Edit" against "EditBox" stops with 0 against 'B'
    // and fails.
    return *a == *b;
}

} // namespace common_impl

// The message is sent, not posted, so the parent's handler has finished on return and may even
// have destroyed the control. Callers that go on using the window check IsWindow first.
void Notify(HWND hwnd, UINT code)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// The parent answers in two ways: the returned brush, and the text and background colours it sets
// in hdc, which the caller reads back afterwards.
HBRUSH AskCtlColor(HWND hwnd, UINT msg, HDC hdc)
{
    HWND parent = GetParent(hwnd);
    LRESULT r = 0;
    if (parent)
        r = SendMessageW(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd));
    // Zero means that the parent gave no brush, or that there is no parent; the default procedure
    // then supplies the system's answer.
    if (!r)
        r = DefWindowProcW(parent ? parent : hwnd, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd));
    return reinterpret_cast<HBRUSH>(r);
}

CtlColors QueryCtlColors(HWND hwnd, UINT msg)
{
    CtlColors c;
    // A memory DC serves as scratch space: nothing is drawn, it only catches the colours the
    // parent sets.
    HDC dc = CreateCompatibleDC(nullptr);
    bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    // Set before asking, so that a parent which returns a brush without touching the DC's colours
    // still leaves sensible ones.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
    HBRUSH brush = AskCtlColor(hwnd, msg, dc);
    c.text = GetTextColor(dc);
    c.back = GetBkColor(dc);
    LOGBRUSH lb{};
    // The brush is what would fill the field, so a solid one overrides the DC's background colour.
    // With a pattern brush the DC's colour stays. The brush is not deleted, as it belongs to
    // whoever answered.
    if (brush && GetObjectW(brush, sizeof(lb), &lb) == int(sizeof(lb))) {
        if (lb.lbStyle == BS_SOLID)
            c.back = lb.lbColor;
        else if (lb.lbStyle == BS_NULL)
            c.transparent = true;
    }
    DeleteDC(dc);
    return c;
}

void PaintParentBackground(HWND hwnd, HDC hdc)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // The parent's pixels under the control are the control's own on the screen: the parent
    // paints that part into the control's DC. A parent busy painting: what shows there now.
    if (platform::core::PaintParentBehind(hwnd, hdc))
        return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT p{0, 0};
    // Gives the client origin in the parent's client coordinates: for a control whose client area
    // starts at (10, 20) in the parent, p becomes (10, 20), the source corner of the copy.
    MapWindowPoints(hwnd, parent, &p, 1);
    if (HDC pdc = GetDC(parent)) {
        BitBlt(hdc, 0, 0, rc.right, rc.bottom, pdc, p.x, p.y, SRCCOPY);
        ReleaseDC(parent, pdc);
    }
}

void FillCtlBackground(HWND hwnd, HDC hdc, HBRUSH brush, const RECT& rc)
{
    LOGBRUSH lb{};
    // No brush and a hollow brush both mean that the parent shows through; rc plays no part then.
    if (!brush || (GetObjectW(brush, sizeof(lb), &lb) == int(sizeof(lb)) && lb.lbStyle == BS_NULL)) {
        PaintParentBackground(hwnd, hdc);
        return;
    }
    FillRect(hdc, &rc, brush);
}

HFONT DefaultFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

QFont QtFontOf(HFONT font)
{
    return platform::gdi::FontOf(font ? font : DefaultFont());
}

// A negative len means that s is zero-terminated and gets measured here; a null s gives a null
// string whatever len says.
QString ToQ(const wchar_t* s, int len)
{
    if (!s)
        return QString();
    if (len < 0)
        len = int(wcslen(s));
    return QString::fromWCharArray(s, len);
}

std::wstring ToW(const QString& s)
{
    return s.toStdWString();
}

LRESULT CopyText(const std::wstring& text, LPWSTR buf, size_t cch)
{
    if (!buf || cch == 0)
        return 0;
    // One place is kept for the terminator, which the result does not count: "Hello" into a buffer
    // of 4 stores "Hel" plus the zero and returns 3. The check for cch 0 above keeps cch - 1 from
    // wrapping round.
    size_t n = std::min(text.size(), cch - 1);
    wmemcpy(buf, text.data(), n);
    buf[n] = 0;
    return LRESULT(n);
}

int CompareItemText(const QString& a, const QString& b)
{
    // Built on the first call and kept for the life of the process, since sorting a list calls
    // this very often.
    static QCollator* collator = [] {
        auto* c = new QCollator(QLocale(QLocale::Chinese, QLocale::China));
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setNumericMode(false);
        return c;
    }();
    // As on a Chinese Windows, symbols, digits and Latin letters come before Chinese
    // characters (the collation alone would put Han first).
    for (qsizetype i = 0, n = std::min(a.size(), b.size()); i < n; ++i) {
        QChar x = a[i], y = b[i];
        // Skips the common prefix, taking ASCII letters as equal in either case, to find the first
        // position that really differs.
        if (x == y || (x.unicode() < 0x80 && y.unicode() < 0x80 && x.toLower() == y.toLower()))
            continue;
        bool ax = x.unicode() < 0x80, ay = y.unicode() < 0x80;
        // One side ASCII and the other not settles the order at once: "z" against "中" gives -1.
        // Two characters of the same kind are left to the collator, which compares the whole
        // strings.
        if (ax != ay)
            return ax ? -1 : 1;
        break;
    }
    int r = collator->compare(a, b);
    // Texts the collator finds equal get a second, plain comparison that still ignores case, so
    // "abc" and "ABC" end up as 0.
    if (r == 0)
        r = a.compare(b, Qt::CaseInsensitive);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Reads the system colours anew on each call, so calling it again after a colour change is enough
// to pick up the new scheme.
QPalette ClassicPalette()
{
    auto c = [](int index) { return platform::gdi::ToQColor(GetSysColor(index)); };
    QPalette p;
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, c(COLOR_3DFACE));
        p.setColor(g, QPalette::WindowText, c(COLOR_WINDOWTEXT));
        p.setColor(g, QPalette::Base, c(COLOR_WINDOW));
        p.setColor(g, QPalette::AlternateBase, c(COLOR_WINDOW));
        p.setColor(g, QPalette::Text, c(COLOR_WINDOWTEXT));
        p.setColor(g, QPalette::Button, c(COLOR_3DFACE));
        p.setColor(g, QPalette::ButtonText, c(COLOR_BTNTEXT));
        p.setColor(g, QPalette::Light, c(COLOR_3DHILIGHT));
        p.setColor(g, QPalette::Midlight, c(COLOR_3DLIGHT));
        p.setColor(g, QPalette::Mid, c(COLOR_3DSHADOW));
        p.setColor(g, QPalette::Dark, c(COLOR_3DSHADOW));
        p.setColor(g, QPalette::Shadow, c(COLOR_3DDKSHADOW));
        p.setColor(g, QPalette::Highlight, c(COLOR_HIGHLIGHT));
        p.setColor(g, QPalette::HighlightedText, c(COLOR_HIGHLIGHTTEXT));
        p.setColor(g, QPalette::ToolTipBase, c(COLOR_INFOBK));
        p.setColor(g, QPalette::ToolTipText, c(COLOR_INFOTEXT));
        p.setColor(g, QPalette::PlaceholderText, c(COLOR_GRAYTEXT));
    }
    // Has to follow the loop, which gives the disabled group the normal text colours first.
    for (auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, c(COLOR_GRAYTEXT));
    p.setColor(QPalette::Disabled, QPalette::Base, c(COLOR_3DFACE));
    return p;
}

void ApplyClassicLook(QWidget* widget)
{
    // One style object is shared by all widgets and never deleted, because QWidget::setStyle does
    // not take ownership.
    static QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    if (!widget)
        return;
    QPalette pal = ClassicPalette();
    auto apply = [&](QWidget* w) {
        if (style)
            w->setStyle(style);
    };
    apply(widget);
    // A style set on a widget does not reach its children, so each gets it separately; the palette
    // below is inherited through Qt and is set once.
    for (QWidget* c : widget->findChildren<QWidget*>())
        apply(c);
    widget->setPalette(pal);
}

void ApplyFieldColors(QWidget* widget, const CtlColors& colors, bool grayText)
{
    if (!widget)
        return;
    QPalette p = widget->palette();
    QColor text = platform::gdi::ToQColor(grayText ? GetSysColor(COLOR_GRAYTEXT) : colors.text);
    QColor base = platform::gdi::ToQColor(colors.back);
    for (auto g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
    }
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Text, platform::gdi::ToQColor(GetSysColor(COLOR_GRAYTEXT)));
    // Setting a palette triggers change events and a repaint. The edit control comes here on every
    // WM_PAINT, so an unchanged palette must not be set again.
    if (p != widget->palette())
        widget->setPalette(p);
}

// Strips the native scroll bars so that the hosted widget can show its own. The caller must keep
// the result: the bits are gone from the style afterwards and a second call returns 0.
DWORD TakeScrollStyles(HWND hwnd)
{
    DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD bars = style & (WS_HSCROLL | WS_VSCROLL);
    if (bars) {
        SetWindowLongW(hwnd, GWL_STYLE, LONG(style & ~bars));
        // Windows caches the frame, so the client area only grows over the removed bars once
        // SWP_FRAMECHANGED has it recalculated.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return bars;
}

} // namespace ctl

bool RegisterCtlClass(LPCWSTR name)
{
    using ctl::common_impl::ClassDef;
    static const ClassDef kClasses[] = {
        {L"Static", ctl::StaticProc, IDC_ARROW, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
        {L"Button", ctl::ButtonProc, IDC_ARROW, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
        {L"Edit", ctl::EditProc, IDC_IBEAM, CS_DBLCLKS | CS_PARENTDC},
        {L"ComboBox", ctl::ComboBoxProc, IDC_ARROW, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
        {L"ListBox", ctl::ListBoxProc, IDC_ARROW, CS_DBLCLKS | CS_PARENTDC},
        {L"ScrollBar", ctl::ScrollBarProc, IDC_ARROW, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
    };
    // A class given by atom is a small integer in a pointer's clothes; comparing it as a string
    // would read from an invalid address.
    if (!name || IS_INTRESOURCE(name))
        return false;
    for (const ClassDef& c : kClasses) {
        if (!ctl::common_impl::SameName(name, c.name))
            continue;
        WNDCLASSW wc{};
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = int(sizeof(LONG_PTR));
        wc.hCursor = LoadCursorW(nullptr, c.cursor);
        wc.lpszClassName = c.name;
        // A class that is already registered counts as success, so the function can be called
        // repeatedly for the same name.
        return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return false;
}

} // namespace platform::ui
