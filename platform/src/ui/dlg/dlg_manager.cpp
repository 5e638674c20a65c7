// The dialog manager: the "#32770" class and DefDlgProcW, dialogs from templates
// (resource ids, Windows' binary templates, parsed template objects), modal loops,
// EndDialog, dialog units and the dialog item functions of user32.
#include "dlg_internal.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

using platform::res::DialogControl;
using platform::res::DialogTemplate;

// The resource loader is another area of the layer; without it there are no
// templates by number (weak, so that this area links and tests alone).
namespace platform::res {
// A weak symbol with no definition has a null address, so the function itself has to be compared
// with null before it is called, as FindDialogTemplate does.
__attribute__((weak)) const DialogTemplate* FindDialog(UINT id);
}

namespace platform::ui {

namespace {

const wchar_t kDialogClass[] = L"#32770";

// What Windows keeps in a dialog's private window bytes.
struct DlgInfo {
    // The record borrows this handle and nothing here deletes it: WM_SETFONT overwrites it and
    // WM_GETFONT returns it.
    HFONT font = nullptr;
    SIZE baseUnits{0, 0};
    // Zero stands for no default button, so a control whose id is 0 cannot become the default.
    // DM_GETDEFID then answers 0, without DC_HASDEFID.
    UINT defId = 0;
    // The control that gets the focus back when the dialog is activated again. It may have been
    // destroyed or disabled since, so RestoreFocus checks it before use.
    HWND focusSave = nullptr;
    // Set by EndDialog and read by the modal loop through DialogEnded. The window still exists at
    // that point, it is just hidden.
    bool ended = false;
    INT_PTR result = 0;
    HWND disabledOwner = nullptr;  // re-enabled by EndDialog (DialogBox disabled it)
};

std::unordered_map<HWND, DlgInfo>& Infos()
{
    // Never freed: windows may still be destroyed while statics go away at exit.
    static auto* infos = new std::unordered_map<HWND, DlgInfo>;
    return *infos;
}

// Finds the record of a window, adding an empty one when asked to and the window exists. Elements
// of an unordered_map keep their address when others are added, so the pointer stays good until
// WM_NCDESTROY erases the record. After sending a message that may destroy the dialog, check
// IsWindow and fetch the record again.
DlgInfo* Info(HWND hDlg, bool create)
{
    auto& m = Infos();
    auto it = m.find(hDlg);
    if (it != m.end())
        return &it->second;
    if (!create || !IsWindow(hDlg))
        return nullptr;
    return &m[hDlg];
}

bool SameText(LPCWSTR a, LPCWSTR b)
{
    for (; *a && *b; ++a, ++b)
        if (towlower(wint_t(*a)) != towlower(wint_t(*b)))
            return false;
    // The loop stops at the end of the shorter string, so this is true just when both ended
    // together: "ab" against "abc" compares the terminator with 'c' and fails.
    return *a == *b;
}

bool IsDialogWindow(HWND h)
{
    wchar_t cls[16];
    return GetClassNameW(h, cls, 16) > 0 && SameText(cls, kDialogClass);
}

// Changes the look of the button without touching defId. BM_SETSTYLE takes the low 16 style bits,
// so the button's other flags are kept and the type bits alone are replaced.
void SetButtonDefault(HWND hBtn, bool makeDefault)
{
    DWORD style = DWORD(StyleOf(hBtn)) & 0xFFFF & ~DWORD(BS_TYPEMASK);
    SendMessageW(hBtn, BM_SETSTYLE, style | (makeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
}

} // namespace

// Only one push button looks like the default: the focused push button, else
// the dialog's default (DM_SETDEFID) button.
void UpdateDefaultButton(HWND hDlg, HWND hNew)
{
    DlgInfo* info = Info(hDlg, true);
    if (!info)
        return;
    HWND hDefault = nullptr;
    if (hNew && IsPushButtonCode(DlgCodeOf(hNew)))
        hDefault = hNew;
    else if (info->defId)
        hDefault = GetDlgItem(hDlg, int(info->defId));
    // Buttons that already look right get no message, which avoids needless repaints. A default
    // button that is not the chosen one is reset, and an ordinary one that is chosen is raised.
    // Controls that report neither code are left alone.
    for (HWND h : DialogItems(hDlg)) {
        UINT code = DlgCodeOf(h);
        if ((code & DLGC_DEFPUSHBUTTON) && h != hDefault)
            SetButtonDefault(h, false);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && h == hDefault)
            SetButtonDefault(h, true);
    }
}

namespace {

void CheckDefPushButton(HWND hDlg, HWND hNew)
{
    // The focus may sit in an inner window of a control, so it is mapped to the dialog item first.
    // A null hNew leaves the choice to defId.
    UpdateDefaultButton(hDlg, hNew ? DialogItemOf(hDlg, hNew) : nullptr);
}

// Focus a control the way the dialog manager does: edits get their text selected.
void FocusItem(HWND hDlg, HWND hCtl, bool selectText)
{
    if (!hCtl)
        return;
    if (DlgInfo* info = Info(hDlg, true))
        info->focusSave = hCtl;
    // EM_SETSEL with 0 and -1 selects the whole text, so that typing after a Tab replaces it. The
    // DLGC_HASSETSEL test keeps the message from controls that do not handle it.
    if (selectText && (DlgCodeOf(hCtl) & DLGC_HASSETSEL))
        SendMessageW(hCtl, EM_SETSEL, 0, -1);
    SetFocus(hCtl);
    CheckDefPushButton(hDlg, hCtl);
}

// Puts the focus back on the saved control, or on the first usable tab stop when the saved one is
// gone, disabled or no longer inside this dialog. When there is no such control either, the focus
// is left as it is and the caller decides.
void RestoreFocus(HWND hDlg)
{
    DlgInfo* info = Info(hDlg, true);
    if (!info)
        return;
    HWND h = info->focusSave;
    if (!h || !IsWindow(h) || !IsChild(hDlg, h) || !IsWindowEnabled(h))
        h = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    // Nothing is sent when the control already has the focus, so its focus messages are not
    // repeated and the default button stays as it was.
    if (h && GetFocus() != h) {
        SetFocus(h);
        CheckDefPushButton(hDlg, h);
    }
    if (h)
        info->focusSave = h;
}

void SaveFocus(HWND hDlg)
{
    HWND f = GetFocus();
    // A focus outside the dialog is ignored, so the last control remembered inside it is kept.
    if (f && IsChild(hDlg, f))
        if (DlgInfo* info = Info(hDlg, true))
            info->focusSave = f;
}

// ---- fonts and base units ------------------------------------------------------------------------------------------
std::mutex g_fontMutex;

} // namespace

SIZE BaseUnitsOfFont(HFONT font)
{
    // The lock is released while the font is measured. Two threads may therefore measure the same
    // font at once, and the later one stores its result over the earlier.
    static std::map<HFONT, SIZE> cache;
    {
        std::lock_guard<std::mutex> lock(g_fontMutex);
        auto it = cache.find(font);
        if (it != cache.end())
            return it->second;
    }
    // These values stand when no device context can be had or the measuring fails, so that the
    // conversion of dialog units does not collapse to zero.
    SIZE units{8, 16};
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
        static const wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE sz{};
        TEXTMETRICW tm{};
        // The width is the average letter width rounded to the nearest pixel. If the 52 letters
        // take 360 pixels, 360 / 26 is 13, and (13 + 1) / 2 gives 7.
        if (GetTextExtentPoint32W(dc, alphabet, 52, &sz) && GetTextMetricsW(dc, &tm) && sz.cx > 0 && tm.tmHeight > 0) {
            // Windows' rounding of the average width of the 52 letters.
            units.cx = LONG((sz.cx / 26 + 1) / 2);
            units.cy = tm.tmHeight;
        }
        // The old font is selected back before the context is deleted, so that the measured font
        // is not left selected in it.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    std::lock_guard<std::mutex> lock(g_fontMutex);
    cache[font] = units;
    return units;
}

HFONT TemplateFont(const std::wstring& face, int pointSize, int weight, bool italic)
{
    // Fonts are shared by face, size, weight and slant, so a handle may be in use by several
    // dialogs at once and no caller may delete it.
    static std::map<std::tuple<std::wstring, int, int, bool>, HFONT> fonts;
    std::lock_guard<std::mutex> lock(g_fontMutex);
    auto key = std::make_tuple(face, pointSize, weight, italic);
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    LOGFONTW lf{};
    // Converts points to pixels at 96 per inch, with 9 points for a size that is missing: 9 * 96 /
    // 72 is 12. The negative sign asks for the character height instead of the cell height.
    lf.lfHeight = -MulDiv(pointSize > 0 ? pointSize : 9, 96, 72);
    lf.lfWeight = weight > 0 ? weight : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    // Copies at most LF_FACESIZE - 1 characters. The structure was zeroed, so a longer name is cut
    // but still terminated.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT f = CreateFontIndirectW(&lf);
    fonts[key] = f;
    return f;
}

HFONT MessageFont()
{
    return TemplateFont(L"微软雅黑", 9, FW_NORMAL);
}

// ---- order of children ---------------------------------------------------------------------------------------------
// The tab order is the z-order from the top, which for a dialog's controls is the
// order of the template (each control goes below the ones made before it).
HWND FirstChildInOrder(HWND parent)
{
    return GetWindow(parent, GW_CHILD);
}

HWND NextChildInOrder(HWND child)
{
    return GetWindow(child, GW_HWNDNEXT);
}

HWND PrevChildInOrder(HWND child)
{
    return GetWindow(child, GW_HWNDPREV);
}

namespace {

// Lists the items depth first in tab order. A WS_EX_CONTROLPARENT child is not an item itself: its
// children take its place, or nothing does while it is hidden or disabled. Ordinary controls are
// listed even when hidden or disabled, so callers that look for a focus target must still test
// IsUsableItem.
void CollectItems(HWND parent, std::vector<HWND>& out)
{
    for (HWND h = FirstChildInOrder(parent); h; h = NextChildInOrder(h)) {
        LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
        LONG st = StyleOf(h);
        if ((ex & WS_EX_CONTROLPARENT) && (st & WS_CHILD)) {
            if ((st & WS_VISIBLE) && !(st & WS_DISABLED))
                CollectItems(h, out);
            continue;
        }
        out.push_back(h);
    }
}

} // namespace

// Climbs from `h` until the parent is the dialog or a control parent inside it. The edit inside a
// combo box thus gives the combo box, while a button on a nested page gives the button itself. The
// result is null for the dialog itself and for windows outside it.
HWND DialogItemOf(HWND hDlg, HWND h)
{
    while (h && h != hDlg) {
        HWND parent = GetParent(h);
        if (!parent || !(StyleOf(h) & WS_CHILD))
            return nullptr;
        if (parent == hDlg)
            return h;
        if ((GetWindowLongW(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && IsChild(hDlg, parent))
            return h;
        h = parent;
    }
    return nullptr;
}

bool IsUsableItem(HWND h)
{
    LONG st = StyleOf(h);
    // The style bits tell about the control alone, while IsWindowVisible also takes its ancestors
    // into account. In a dialog that is still hidden no item is usable by this test.
    return (st & WS_VISIBLE) && !(st & WS_DISABLED) && IsWindowVisible(h) && IsWindowEnabled(h);
}

std::vector<HWND> DialogItems(HWND hDlg)
{
    std::vector<HWND> items;
    if (hDlg)
        CollectItems(hDlg, items);
    return items;
}

UINT DlgCodeOf(HWND hCtl, const MSG* msg)
{
    if (!hCtl)
        return 0;
    // A control may answer differently for a particular key, so the message is passed along when
    // there is one. Without it the control reports its general codes.
    return UINT(SendMessageW(hCtl, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// ---- templates -------------------------------------------------------------------------------------------------------
const DialogTemplate* FindDialogTemplate(UINT id)
{
    if (!platform::res::FindDialog || !id)
        return nullptr;
    return platform::res::FindDialog(id);
}

// Zero also means failure here, which fits because FindDialogTemplate refuses id 0. "#123" gives
// 123, while "#12a", "#" and "abc" give 0.
UINT TemplateIdFromName(LPCWSTR name)
{
    if (!name)
        return 0;
    // A name made from a number is not a pointer to text, so this test has to come before the
    // first character is read.
    if (IS_INTRESOURCE(name))
        return UINT(reinterpret_cast<ULONG_PTR>(name) & 0xFFFF);
    if (name[0] != L'#')
        return 0;
    UINT v = 0;
    for (const wchar_t* p = name + 1; *p; ++p) {
        if (*p < L'0' || *p > L'9')
            return 0;
        v = v * 10 + UINT(*p - L'0');
    }
    return v;
}

namespace {

// Reading Windows' binary templates: WORD-aligned UTF-16 strings or 0xFFFF + ordinal.
struct TemplateReader {
    // The start of the template, kept because alignment is counted from it and not from the memory
    // address.
    const BYTE* base;
    const BYTE* p;
    WORD word()
    {
        WORD w;
        // Copied with memcpy because a field may lie at an address that is not aligned for its
        // type.
        memcpy(&w, p, 2);
        p += 2;
        return w;
    }
    DWORD dword()
    {
        DWORD d;
        memcpy(&d, p, 4);
        p += 4;
        return d;
    }
    short sword() { return short(word()); }
    void alignTo(size_t n)
    {
        size_t off = size_t(p - base);
        // Moves to the next multiple of n: offset 30 with n = 4 skips 2 bytes to 32, and offset 32
        // skips none because of the outer remainder.
        p += (n - off % n) % n;
    }
    // Returns the string; *ordinal gets the ordinal form (0 when a string or empty).
    std::wstring sz(WORD* ordinal = nullptr)
    {
        if (ordinal)
            *ordinal = 0;
        // The first word decides the form: 0xFFFF announces an ordinal in the next word, 0 is an
        // empty string, and anything else is already the first character. The reader ends up just
        // behind the field in each form.
        WORD first = word();
        if (first == 0xFFFF) {
            WORD ord = word();
            if (ordinal)
                *ordinal = ord;
            return std::wstring();
        }
        std::u16string s;
        for (WORD c = first; c; c = word())
            s.push_back(char16_t(c));
        std::wstring out;
        for (size_t i = 0; i < s.size(); ++i) {
            char32_t c = s[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size()) {
                // Joins a surrogate pair into one wide character: D83D DE00 gives 0x10000 + 0xF400
                // + 0x200 = 0x1F600. The text is gathered as UTF-16 first, so that both halves are
                // at hand.
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
                ++i;
            }
            out.push_back(wchar_t(c));
        }
        return out;
    }
};

const wchar_t* PredefinedClass(WORD ordinal)
{
    switch (ordinal) {
    case 0x0080: return L"Button";
    case 0x0081: return L"Edit";
    case 0x0082: return L"Static";
    case 0x0083: return L"ListBox";
    case 0x0084: return L"ScrollBar";
    case 0x0085: return L"ComboBox";
    default: return nullptr;
    }
}

} // namespace

// Reads the template strictly front to back. The fields have no fixed offsets after the first
// string, so each one must be consumed even when its value is not used, or everything behind it is
// misread. `out` is reset first and keeps nothing from an earlier use.
bool ParseDialogTemplate(LPCDLGTEMPLATE tmpl, DialogTemplate& out)
{
    if (!tmpl)
        return false;
    TemplateReader r{reinterpret_cast<const BYTE*>(tmpl), reinterpret_cast<const BYTE*>(tmpl)};
    out = DialogTemplate();
    WORD ver = r.word();
    WORD sig = r.word();
    // The extended form starts with version 1 and the signature 0xFFFF. In the plain form the same
    // four bytes are the style, which is why the other branch goes back to the start before
    // reading.
    bool ex = ver == 1 && sig == 0xFFFF;
    int count = 0;
    if (ex) {
        r.dword();  // help id
        out.exStyle = r.dword();
        out.style = r.dword();
    } else {
        r.p = r.base;
        out.style = r.dword();
        out.exStyle = r.dword();
    }
    count = r.word();
    out.x = r.sword();
    out.y = r.sword();
    out.cx = r.sword();
    out.cy = r.sword();
    WORD menuOrd = 0;
    r.sz(&menuOrd);
    out.menuId = menuOrd;
    WORD clsOrd = 0;
    r.sz(&clsOrd);  // custom dialog classes are not supported: the dialog class is used
    out.caption = r.sz();
    // These fields exist just when the style announces a font. Reading them at the wrong time
    // would shift the class, text and position of the controls that follow.
    if (out.style & (DS_SETFONT | DS_FIXEDSYS)) {
        out.fontPointSize = r.word();
        if (ex) {
            out.fontWeight = r.word();
            r.word();  // italic + charset
        }
        out.fontFace = r.sz();
    }
    for (int i = 0; i < count; ++i) {
        // Each control record starts on a 4 byte boundary, while the strings before it end at any
        // even offset.
        r.alignTo(4);
        DialogControl c;
        if (ex) {
            r.dword();  // help id
            c.exStyle = r.dword();
            c.style = r.dword();
        } else {
            c.style = r.dword();
            c.exStyle = r.dword();
        }
        c.x = r.sword();
        c.y = r.sword();
        c.cx = r.sword();
        c.cy = r.sword();
        // The plain form stores 16 bits, which are sign extended so that 0xFFFF becomes -1, the
        // usual id of static texts. The extended form holds all 32 bits.
        c.id = ex ? int(r.dword()) : int(short(r.word()));
        WORD ord = 0;
        c.className = r.sz(&ord);
        if (ord) {
            const wchar_t* name = PredefinedClass(ord);
            c.className = name ? name : L"Static";
        }
        WORD textOrd = 0;
        c.text = r.sz(&textOrd);
        WORD extra = r.word();
        r.p += extra;
        out.controls.push_back(std::move(c));
    }
    return true;
}

// ---- the dialog class ------------------------------------------------------------------------------------------------
bool RegisterDlgClass(LPCWSTR name)
{
    // Numeric names are turned away before SameText, which would read them as a pointer to text.
    if (!name || IS_INTRESOURCE(name) || !SameText(name, kDialogClass))
        return false;
    WNDCLASSW existing{};
    // Makes repeated calls harmless, since registering the same class name twice would fail.
    if (GetClassInfoW(nullptr, kDialogClass, &existing))
        return true;
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogClass;
    return RegisterClassW(&wc) != 0;
}

namespace {

void EnsureDialogClass()
{
    RegisterDlgClass(kDialogClass);
}

QRect WorkAreaFor(HWND hWnd)
{
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (GetMonitorInfoW(MonitorFromWindow(hWnd, MONITOR_DEFAULTTOPRIMARY), &mi))
        return QRect(int(mi.rcWork.left), int(mi.rcWork.top), int(mi.rcWork.right - mi.rcWork.left),
                     int(mi.rcWork.bottom - mi.rcWork.top));
    // Used when the monitor cannot be queried, so that centring and clamping still have an area to
    // work with.
    return QRect(0, 0, 1920, 1080);
}

int XUnits(int du, SIZE base)
{
    // A horizontal dialog unit is a quarter of the base width, and MulDiv rounds to the nearest
    // pixel: 50 units at a base width of 7 are 87.5, which gives 88.
    return MulDiv(du, int(base.cx), 4);
}

int YUnits(int du, SIZE base)
{
    return MulDiv(du, int(base.cy), 8);
}

} // namespace

// Creates the hidden window, then its controls, then sends WM_INITDIALOG, and shows the dialog
// last. Window and dialog procedures run during these steps and may destroy the dialog, hence the
// repeated IsWindow checks and the fresh lookups of the record.
HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param)
{
    EnsureDialogClass();
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    bool child = (style & WS_CHILD) != 0;
    if (child && !parent)
        return nullptr;
    if (style & DS_CONTROL) {
        // A dialog inside a dialog: no caption, part of the parent's navigation.
        style &= ~DWORD(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // dialog with a plain border has one of them and still counts as having no caption.
    if (!child && !(style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION)
        style |= WS_POPUP;  // a top-level dialog without caption is a pop-up, not an overlapped window

    bool hasFont = !t.fontFace.empty();
    HFONT font = hasFont ? TemplateFont(t.fontFace, t.fontPointSize, t.fontWeight)
                         : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SIZE base = hasFont ? BaseUnitsOfFont(font) : SIZE{LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};

    // The template gives the size of the client area, so the frame is added around it. The left
    // and top of the adjusted rectangle are then normally negative, and adding them to the
    // position puts the client area, not the frame, at the template's coordinates.
    RECT rc{0, 0, XUnits(t.cx, base), YUnits(t.cy, base)};
    AdjustWindowRectEx(&rc, style, t.menuId != 0, exStyle);
    int w = int(rc.right - rc.left), h = int(rc.bottom - rc.top);
    int x = XUnits(t.x, base) + int(rc.left), y = YUnits(t.y, base) + int(rc.top);
    if (!child) {
        if (style & DS_CENTER) {
            QRect a = WorkAreaFor(parent);
            x = a.x() + (a.width() - w) / 2;
            y = a.y() + (a.height() - h) / 2;
        } else if (!(style & DS_ABSALIGN) && parent) {
            // Without DS_ABSALIGN the template's position is relative to the client area of the
            // parent, so it is moved to screen coordinates.
            POINT o{0, 0};
            ClientToScreen(parent, &o);
            x += int(o.x);
            y += int(o.y);
        }
        // Keep the dialog on the work area.
        QRect a = WorkAreaFor(parent);
        // The outer max wins, so a dialog larger than the work area keeps its top left corner in
        // view. On an area from 0 to 1920, a dialog 400 wide at 1700 moves to 1520.
        x = std::max(a.x(), std::min(x, a.x() + a.width() - w));
        y = std::max(a.y(), std::min(y, a.y() + a.height() - h));
    }

    // WS_VISIBLE is held back so that the controls and WM_INITDIALOG are done before anything
    // appears. The original style in `t` decides at the end whether to show it.
    HWND hDlg = CreateWindowExW(exStyle, kDialogClass, t.caption.c_str(), style & ~DWORD(WS_VISIBLE), x, y, w, h,
                                parent, nullptr, nullptr, nullptr);
    if (!hDlg)
        return nullptr;
    // Set once the window exists, so messages sent during its creation pass through DefDlgProcW
    // with no dialog procedure to call.
    SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    DlgInfo* info = Info(hDlg, true);
    info->font = font;
    info->baseUnits = base;
    if (hasFont)
        SendMessageW(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!IsWindow(hDlg))
        return nullptr;

    for (const DialogControl& c : t.controls) {
        // A control has to be a child window, because CreateWindowExW reads the menu argument as a
        // control id for child windows only.
        DWORD cs = (c.style | WS_CHILD) & ~DWORD(WS_POPUP);
        // The edges are converted and the size is taken from them, so neighbours in the template
        // still touch after rounding. At a base width of 7, a control at 1 with width 1 runs from
        // pixel 2 to 4, and one starting at 2 also begins at 4.
        RECT r{XUnits(c.x, base), YUnits(c.y, base), XUnits(c.x + c.cx, base), YUnits(c.y + c.cy, base)};
        HWND hCtl = CreateWindowExW(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className.c_str(), c.text.c_str(), cs,
                                    int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top), hDlg,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
        if (!IsWindow(hDlg))
            return nullptr;
        if (!hCtl) {
            std::fprintf(stderr, "vexa: dialog %u: control %d of class \"%ls\" could not be created\n", t.id, c.id,
                         c.className.c_str());
            if (!(style & DS_NOFAILCREATE)) {
                DestroyWindow(hDlg);
                return nullptr;
            }
            continue;
        }
        // Below the controls made before it: z-order from the top is the template's order.
        SetWindowPos(hCtl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        if (hasFont)
            SendMessageW(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first control that reports itself as the default push button provides the default
        // id, and later ones do not replace it.
        if (!info->defId && (DlgCodeOf(hCtl) & DLGC_DEFPUSHBUTTON))
            info->defId = UINT(c.id);
        info = Info(hDlg, true);
    }

    HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    // The procedure returns nonzero to let the dialog manager set the focus, or zero when it has
    // set the focus itself.
    LRESULT focusDefault = SendMessageW(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hDlg))
        return nullptr;
    info = Info(hDlg, true);
    if (focusDefault) {
        // Asked again because WM_INITDIALOG may have hidden, disabled or moved controls since
        // `first` was found.
        HWND h = GetNextDlgTabItem(hDlg, nullptr, FALSE);
        if (h) {
            info->focusSave = h;
            if (DlgCodeOf(h) & DLGC_HASSETSEL)
                SendMessageW(h, EM_SETSEL, 0, -1);
            // A hidden dialog takes the focus when it is activated (WM_ACTIVATE).
            if (IsWindowVisible(hDlg) || child)
                SetFocus(h);
        }
    }
    if (IsWindow(hDlg))
        CheckDefPushButton(hDlg, info->focusSave ? info->focusSave : GetFocus());
    if (IsWindow(hDlg) && (t.style & WS_VISIBLE) && !IsWindowVisible(hDlg))
        ShowWindow(hDlg, SW_SHOWNORMAL);
    return IsWindow(hDlg) ? hDlg : nullptr;
}

// ---- modal loops -----------------------------------------------------------------------------------------------------------
namespace {

std::mutex g_hookMutex;
ModalHook g_modalHook;

int AutoAnswerSetting()
{
    const char* s = std::getenv("VEXA_AUTO_ANSWER_MODALS");
    return (s && *s && *s != '0') ? 1 : 0;
}

} // namespace

// Returns the previous hook, so that a caller can install its own for a while and then put the old
// one back.
ModalHook SetModalHook(ModalHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    ModalHook old = std::move(g_modalHook);
    g_modalHook = std::move(hook);
    return old;
}

bool AutoAnswerModals()
{
    return AutoAnswerSetting() != 0;
}

// Reads the record without making one. The record goes away with the window, so a destroyed dialog
// gives false here, and a loop has to test IsWindow separately to notice that.
bool DialogEnded(HWND dlg, INT_PTR* result)
{
    DlgInfo* info = Info(dlg, false);
    if (!info || !info->ended)
        return false;
    if (result)
        *result = info->result;
    return true;
}

bool ModalIdle(HWND dlg, ModalIdleState& st)
{
    if (!IsWindow(dlg))
        return false;
    if (st.hookActive) {
        ModalHook hook;
        {
            // The hook is copied under the lock and called outside it, so it may call SetModalHook
            // or open another dialog without a deadlock.
            std::lock_guard<std::mutex> lock(g_hookMutex);
            hook = g_modalHook;
        }
        // Once the hook returns false, or none is set, it is not asked again for this state, that
        // is, for the rest of this modal loop.
        st.hookActive = hook ? hook(dlg) : false;
        if (st.hookActive)
            return true;
        if (!IsWindow(dlg) || DialogEnded(dlg, nullptr))
            return true;
    }
    if (!AutoAnswerModals())
        return false;
    // Each idle moment tries a stronger answer: first the default button, or IDOK without one,
    // then IDCANCEL, and then the dialog is ended directly. A dialog that ignores or refuses a
    // command, such as one that fails its validation, is therefore still closed by the third step.
    switch (st.autoStep++) {
    case 0: {
        LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
        int id = HIWORD(def) == DC_HASDEFID ? int(LOWORD(def)) : IDOK;
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
        return true;
    }
    case 1:
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
        return true;
    default:
        // A CDialog object is ended through its own EndDialog, and other dialogs through the
        // user32 function.
        if (CWnd* pWnd = CWnd::FromHandlePermanent(dlg)) {
            if (CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, pWnd)) {
                pDlg->EndDialog(IDCANCEL);
                return true;
            }
        }
        EndDialog(dlg, IDCANCEL);
        return true;
    }
}

namespace {

// Pumps messages until EndDialog marks the dialog as ended. The result is -1 when the window was
// destroyed without that, and 0 when WM_QUIT arrived.
INT_PTR RunDialogBox(HWND hDlg, HWND owner)
{
    platform::core::ModalScope modal(hDlg);
    ModalIdleState st;
    bool idleSent = false;
    bool noIdleMsg = (StyleOf(hDlg) & DS_NOIDLEMSG) != 0;
    INT_PTR result = 0;
    for (;;) {
        if (!IsWindow(hDlg))
            return -1;
        if (DialogEnded(hDlg, &result))
            break;
        MSG msg;
        // The message is just looked at here, and GetMessageW below removes it. An empty queue
        // leads to the idle steps, one per pass, and when none has anything to do GetMessageW
        // blocks.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // A modal dialog is shown at the first empty queue even when its template lacks
            // WS_VISIBLE, as the user could not answer it otherwise.
            if (!IsWindowVisible(hDlg)) {
                ShowWindow(hDlg, SW_SHOWNORMAL);
                UpdateWindow(hDlg);
                continue;
            }
            // The owner hears of an idle period once. Paint, timer and mouse move messages do not
            // start a new period, so they do not cause another WM_ENTERIDLE.
            if (owner && !idleSent && !noIdleMsg) {
                idleSent = true;
                SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hDlg));
                continue;
            }
            if (ModalIdle(hDlg, st))
                continue;
        }
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));  // for the program's own loop
            if (IsWindow(hDlg))
                EndDialog(hDlg, 0);
            result = 0;
            break;
        }
        if (msg.message != WM_PAINT && msg.message != WM_TIMER && msg.message != WM_MOUSEMOVE)
            idleSent = false;
        // True means that the message has already been dispatched or acted on, so dispatching it
        // here as well would handle it twice.
        if (!DialogMessage(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return result;
}

} // namespace

INT_PTR DialogBoxFromTemplate(const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param)
{
    HWND owner = parent;
    if (owner) {
        // A pop-up is owned by a top-level window.
        while (owner && (StyleOf(owner) & WS_CHILD))
            owner = GetParent(owner);
    }
    // Works on a copy, since the template may belong to the resource loader. A modal dialog is a
    // top-level window, so the child style is removed.
    DialogTemplate modal = t;
    modal.style &= ~DWORD(WS_CHILD);
    bool disabled = false;
    // An owner that was already disabled, for instance by an outer modal dialog, is not recorded
    // and so is not enabled too early when this one ends.
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        disabled = true;
    }
    HWND hDlg = CreateDialogFromTemplate(modal, owner, proc, param);
    if (!hDlg) {
        if (disabled && IsWindow(owner))
            EnableWindow(owner, TRUE);
        return -1;
    }
    if (DlgInfo* info = Info(hDlg, true))
        info->disabledOwner = disabled ? owner : nullptr;
    INT_PTR result = RunDialogBox(hDlg, owner);
    // EndDialog normally enables the owner and clears this field. When it was called during
    // WM_INITDIALOG the owner had not been recorded yet, so that is made up for here.
    if (DlgInfo* info = Info(hDlg, false); info && info->disabledOwner) {
        if (IsWindow(info->disabledOwner))
            EnableWindow(info->disabledOwner, TRUE);
        info->disabledOwner = nullptr;
    }
    // The activation moves to the owner just when this dialog has it or no window has, so another
    // window the user has switched to is not disturbed.
    if (owner && IsWindow(owner) && (GetActiveWindow() == hDlg || !GetActiveWindow()))
        SetActiveWindow(owner);
    // EndDialog does not destroy the window, so that is done here, after the result has been
    // taken.
    if (IsWindow(hDlg))
        DestroyWindow(hDlg);
    return result;
}

} // namespace platform::ui

using namespace platform::ui;

// ---- user32: dialogs ------------------------------------------------------------------------------------------------------
HWND CreateDialogParamW(HINSTANCE, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    const DialogTemplate* t = FindDialogTemplate(TemplateIdFromName(lpTemplateName));
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return CreateDialogFromTemplate(*t, hWndParent, lpDialogFunc, dwInitParam);
}

HWND CreateDialogIndirectParamW(HINSTANCE, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
                                LPARAM dwInitParam)
{
    DialogTemplate t;
    if (!ParseDialogTemplate(lpTemplate, t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateDialogFromTemplate(t, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    const DialogTemplate* t = FindDialogTemplate(TemplateIdFromName(lpTemplateName));
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    return DialogBoxFromTemplate(*t, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
                                LPARAM dwInitParam)
{
    DialogTemplate t;
    if (!ParseDialogTemplate(hDialogTemplate, t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return DialogBoxFromTemplate(t, hWndParent, lpDialogFunc, dwInitParam);
}

// Marks the dialog as ended, stores the result and hides the window without destroying it. The
// modal loop notices the mark and its caller destroys the window, so the function can be called
// from within the dialog's own message handling. A modeless dialog stays hidden until its creator
// destroys it.
BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    DlgInfo* info = Info(hDlg, true);
    if (!info)
        return FALSE;
    info->ended = true;
    info->result = nResult;
    // The owner comes back before the dialog disappears, so that it is activated.
    if (info->disabledOwner) {
        if (IsWindow(info->disabledOwner))
            EnableWindow(info->disabledOwner, TRUE);
        info->disabledOwner = nullptr;
    }
    // Read before the window is hidden, because hiding may change which window is active.
    bool wasActive = GetActiveWindow() == hDlg;
    SetWindowPos(hDlg, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (wasActive) {
        HWND owner = GetWindow(hDlg, GW_OWNER);
        if (owner && IsWindowEnabled(owner) && IsWindowVisible(owner))
            SetActiveWindow(owner);
    }
    PostMessageW(hDlg, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}

// Offers each message to the dialog procedure first and applies the default behaviour when that
// returns 0. For most messages a nonzero return just means handled, and the real result is what
// the procedure stored in DWLP_MSGRESULT.
LRESULT DefDlgProcW(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hDlg))
        return 0;
    // Cleared first, so that a procedure that handles a message without storing a result yields 0
    // and not the value of an earlier message.
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
    INT_PTR r = proc ? proc(hDlg, msg, wParam, lParam) : 0;
    // The procedure has seen its last message, so the record is dropped. Returning at once
    // matters: the lookup with creation further down could add the record again for a window that
    // is going away.
    if (msg == WM_NCDESTROY) {
        Infos().erase(hDlg);
        return DefWindowProcW(hDlg, msg, wParam, lParam);
    }
    if (!IsWindow(hDlg))
        return r;
    if (r) {
        switch (msg) {
        // For these messages the return value of the procedure is itself the result, such as a
        // brush or an item index, and DWLP_MSGRESULT is not consulted.
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return r;
        default:
            return GetWindowLongPtrW(hDlg, DWLP_MSGRESULT);
        }
    }

    DlgInfo* info = Info(hDlg, true);
    switch (msg) {
    case WM_ERASEBKGND: {
        auto hdc = reinterpret_cast<HDC>(wParam);
        // Sent to the dialog itself, so the procedure can choose the background by returning a
        // brush for WM_CTLCOLORDLG.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
        if (!brush)
            brush = GetSysColorBrush(COLOR_3DFACE);
        RECT rc;
        GetClientRect(hDlg, &rc);
        FillRect(hdc, &rc, brush);
        return 1;
    }
    case WM_SETFONT:
        if (info)
            info->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_SHOWWINDOW:
        // Hiding the window may move the focus away, so the focused control is noted first.
        if (!wParam)
            SaveFocus(hDlg);
        return DefWindowProcW(hDlg, msg, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            RestoreFocus(hDlg);
            HWND f = GetFocus();
            if (!f || (f != hDlg && !IsChild(hDlg, f)))
                SetFocus(hDlg);  // nothing to focus inside: the dialog itself
        } else
            SaveFocus(hDlg);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(hDlg);
        return 0;
    case WM_CLOSE: {
        // Closing acts like pressing Cancel, so a disabled Cancel button blocks it. A dialog
        // without such a button still gets the command, with a null control handle.
        HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
        if (!hCancel || IsWindowEnabled(hCancel))
            PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hCancel));
        return 0;
    }
    case DM_GETDEFID:
        // The flag in the high word tells a real id from none: id 1 comes back as 1 in the low
        // word and DC_HASDEFID in the high word.
        return (info && info->defId) ? MAKELONG(WORD(info->defId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (info) {
            info->defId = UINT(wParam);
            HWND f = GetFocus();
            // The look is brought up to date at once. A focused push button keeps the default
            // look, and the new id shows when the focus is elsewhere.
            CheckDefPushButton(hDlg, (f && IsChild(hDlg, f)) ? DialogItemOf(hDlg, f) : nullptr);
        }
        return TRUE;
    case DM_REPOSITION:
        if (!(StyleOf(hDlg) & WS_CHILD)) {
            RECT wr;
            GetWindowRect(hDlg, &wr);
            QRect a = WorkAreaFor(hDlg);
            int w = int(wr.right - wr.left), h = int(wr.bottom - wr.top);
            int x = std::max(a.x(), std::min(int(wr.left), a.x() + a.width() - w));
            int y = std::max(a.y(), std::min(int(wr.top), a.y() + a.height() - h));
            SetWindowPos(hDlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word means that wParam is the control to focus. Otherwise wParam is a
        // direction, nonzero for the previous tab stop and zero for the next.
        if (LOWORD(lParam)) {
            target = reinterpret_cast<HWND>(wParam);
        } else {
            HWND f = GetFocus();
            target = GetNextDlgTabItem(hDlg, (f && IsChild(hDlg, f)) ? f : nullptr, wParam != 0);
        }
        if (target && IsChild(hDlg, target))
            FocusItem(hDlg, target, true);
        return 0;
    }
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProcW(hDlg, msg, wParam, lParam);
    }
}

// ---- navigation ------------------------------------------------------------------------------------------------------------
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!IsWindow(hDlg))
        return nullptr;
    std::vector<HWND> items = DialogItems(hDlg);
    int n = int(items.size());
    if (n == 0)
        return nullptr;
    HWND from = hCtl ? DialogItemOf(hDlg, hCtl) : nullptr;
    // The search starts one step past this index, so n - 1 makes item 0 the first one tried going
    // forward, and 0 makes item n - 1 the first going back.
    int start = bPrevious ? 0 : n - 1;  // without a control: the first (or last) tab stop
    if (from) {
        for (int i = 0; i < n; ++i)
            if (items[size_t(i)] == from)
                start = i;
    }
    for (int k = 1; k <= n; ++k) {
        // Adding n * 2 keeps the left side of the remainder from going negative. With 5 items,
        // start 1 and k 2, going back gives (1 - 2 + 10) % 5 = 4.
        int j = bPrevious ? (start - k + n * 2) % n : (start + k) % n;
        HWND h = items[size_t(j)];
        if ((StyleOf(h) & WS_TABSTOP) && IsUsableItem(h))
            return h;
    }
    return hCtl;
}

// Moves within a group of siblings, as the arrow keys do among radio buttons, and wraps around at
// its ends. WS_TABSTOP plays no part here, and the starting control is returned when no other
// member is usable.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!IsWindow(hDlg))
        return nullptr;
    HWND item = hCtl ? DialogItemOf(hDlg, hCtl) : nullptr;
    if (!item) {
        item = FirstChildInOrder(hDlg);
        if (!item)
            return nullptr;
    }
    // The group: from the nearest WS_GROUP control at or before `item` to the next WS_GROUP.
    HWND start = item;
    // Without a WS_GROUP control before it, the group begins at the first sibling.
    while (!(StyleOf(start) & WS_GROUP)) {
        HWND p = PrevChildInOrder(start);
        if (!p)
            break;
        start = p;
    }
    std::vector<HWND> group;
    for (HWND h = start; h; h = NextChildInOrder(h)) {
        if (h != start && (StyleOf(h) & WS_GROUP))
            break;
        group.push_back(h);
    }
    int n = int(group.size());
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (group[size_t(i)] == item)
            at = i;
    for (int k = 1; k < n; ++k) {
        int j = bPrevious ? (at - k + n * 2) % n : (at + k) % n;
        if (IsUsableItem(group[size_t(j)]))
            return group[size_t(j)];
    }
    return hCtl ? hCtl : item;
}

// ---- dialog units ------------------------------------------------------------------------------------------------------------
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    DlgInfo* info = Info(hDlg, false);
    // The window needs both a record and the dialog class, because other windows that reach these
    // functions may have a record too, but without base units.
    if (!info || !IsDialogWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SIZE b = info->baseUnits;
    // With base units of 8 by 16, a width of 50 becomes 100 pixels and a height of 14 becomes 28.
    lpRect->left = MulDiv(int(lpRect->left), int(b.cx), 4);
    lpRect->right = MulDiv(int(lpRect->right), int(b.cx), 4);
    lpRect->top = MulDiv(int(lpRect->top), int(b.cy), 8);
    lpRect->bottom = MulDiv(int(lpRect->bottom), int(b.cy), 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    SIZE s = BaseUnitsOfFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return MAKELONG(WORD(s.cx), WORD(s.cy));
}

// ---- dialog items ------------------------------------------------------------------------------------------------------------
UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax)
{
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    if (!h) {
        // The buffer is emptied for a missing control, so that a caller who ignores the return
        // value does not read old contents.
        if (lpString && cchMax > 0)
            lpString[0] = 0;
        return 0;
    }
    return UINT(GetWindowTextW(h, lpString, cchMax));
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString)
{
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    return h ? SetWindowTextW(h, lpString) : FALSE;
}

// Accepts blanks, an optional sign if bSigned, digits and blanks again, and nothing else. Zero is
// also the result of a failure, so lpTranslated is what tells "0" from text that is no number.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    if (lpTranslated)
        *lpTranslated = FALSE;
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    if (!h)
        return 0;
    int len = GetWindowTextLengthW(h);
    std::wstring text(size_t(len) + 1, L'\0');
    GetWindowTextW(h, text.data(), len + 1);
    const wchar_t* p = text.c_str();
    while (*p == L' ' || *p == L'\t')
        ++p;
    bool negative = false;
    if (bSigned && (*p == L'-' || *p == L'+')) {
        negative = *p == L'-';
        ++p;
    }
    if (*p < L'0' || *p > L'9')
        return 0;
    unsigned long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        value = value * 10 + unsigned(*p - L'0');
        // Checked after each digit, so the 64 bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (*p)
        return 0;
    // The negative range reaches one further than the positive one: "-2147483648" is accepted and
    // "2147483648" is refused when bSigned is set.
    if (bSigned && ((!negative && value > 0x7FFFFFFFull) || (negative && value > 0x80000000ull)))
        return 0;
    if (lpTranslated)
        *lpTranslated = TRUE;
    // A negative number comes back as its 32 bit pattern, so "-12" gives 4294967284, which the
    // caller casts to int.
    return negative ? UINT(-(long long)value) : UINT(value);
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    // Room enough for the longest number, "-2147483648", which takes 11 characters and the
    // terminator.
    wchar_t buf[16];
    if (bSigned)
        swprintf(buf, 16, L"%d", int(uValue));
    else
        swprintf(buf, 16, L"%u", uValue);
    return SetDlgItemTextW(hDlg, nIDDlgItem, buf);
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND h = GetDlgItem(hDlg, nIDButton);
    if (!h)
        return FALSE;
    SendMessageW(h, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND h = GetDlgItem(hDlg, nIDButton);
    // A missing control gives 0, the same value as BST_UNCHECKED.
    return h ? UINT(SendMessageW(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // Both ends of the id range are included and ids without a control are skipped. If
    // nIDCheckButton lies outside the range, every button in it is cleared.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (HWND h = GetDlgItem(hDlg, id))
            SendMessageW(h, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    return h ? SendMessageW(h, msg, wParam, lParam) : 0;
}
