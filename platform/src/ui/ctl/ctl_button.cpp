// "Button": push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, painted with GDI in the classic look into the window's back buffer.
#include "ui/ctl/ctl_internal.h"

#include "atltypes.h"
#include "gdi/gdi_internal.h"

namespace platform::ui::ctl {

namespace button_impl {

// One per button window, created in WM_NCCREATE and deleted in WM_NCDESTROY. The font and image
// handles are only borrowed and are not deleted here. The style is not cached: it is read from the
// window whenever needed, so a change takes effect at once.
struct ButtonState {
    HFONT font = nullptr;
    UINT state = 0;              // check state (0..2) | BST_PUSHED | BST_FOCUS
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
    bool mouseDown = false;      // pressed with the mouse (we hold the capture)
    bool spaceDown = false;      // pressed with the space bar
};

// Covers the check values 0 to 2. BST_PUSHED and BST_FOCUS are higher bits, so the check state can
// be replaced without disturbing them.
constexpr UINT kCheckMask = 3;
constexpr int kBoxSize = 13;

DWORD StyleOf(HWND h)
{
    return DWORD(GetWindowLongW(h, GWL_STYLE));
}

// The button type is a number in the low style bits, not a set of flags, so it has to be masked
// out and compared as a whole.
UINT TypeOf(DWORD style)
{
    return style & BS_TYPEMASK;
}

// Decides the dialog code and whether Enter clicks. BS_OWNERDRAW is not in the list, so callers
// that want it name it themselves.
bool IsPushType(UINT t)
{
    switch (t) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_USERBUTTON:
    case BS_PUSHBOX:
    case BS_SPLITBUTTON:
    case BS_DEFSPLITBUTTON:
    case BS_COMMANDLINK:
    case BS_DEFCOMMANDLINK:
        return true;
    default:
        return false;
    }
}

bool IsCheckType(UINT t)
{
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

bool IsRadioType(UINT t)
{
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

bool IsDefaultType(UINT t)
{
    return t == BS_DEFPUSHBUTTON || t == BS_DEFSPLITBUTTON || t == BS_DEFCOMMANDLINK;
}

std::wstring TextOf(HWND h)
{
    // GetWindowTextLengthW may report more than the text really has. The buffer is sized by it,
    // with room for the terminator, and then cut to the count actually copied.
    int len = GetWindowTextLengthW(h);
    std::wstring s(size_t(std::max(0, len)) + 1, L'\0');
    len = GetWindowTextW(h, s.data(), len + 1);
    s.resize(size_t(std::max(0, len)));
    return s;
}

// How a label sits in its rectangle: DrawText flags plus the vertical placement
// (DrawText places multi-line text at the top only).
struct LabelFormat {
    UINT dt;
    UINT valign;  // DT_TOP, DT_VCENTER or DT_BOTTOM
};

LabelFormat TextFormat(DWORD style, UINT hDefault, UINT vDefault)
{
    LabelFormat f{0, vDefault};
    // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, and BS_VCENTER likewise joins top and
    // bottom. Comparing the masked value tells them apart; testing single bits would not. With
    // neither bit set, the caller's default applies.
    switch (style & BS_CENTER) {
    case BS_LEFT: f.dt |= DT_LEFT; break;
    case BS_RIGHT: f.dt |= DT_RIGHT; break;
    case BS_CENTER: f.dt |= DT_CENTER; break;
    default: f.dt |= hDefault; break;
    }
    switch (style & BS_VCENTER) {
    case BS_TOP: f.valign = DT_TOP; break;
    case BS_BOTTOM: f.valign = DT_BOTTOM; break;
    case BS_VCENTER: f.valign = DT_VCENTER; break;
    default: break;
    }
    // DrawText obeys vertical flags only for single lines. Wrapped text therefore leaves valign
    // out of dt, and DrawLabel places it through LabelExtent.
    if (style & BS_MULTILINE)
        f.dt |= DT_WORDBREAK;
    else
        f.dt |= DT_SINGLELINE | f.valign;
    return f;
}

// The rectangle the label takes inside `r`.
RECT LabelExtent(HDC dc, const std::wstring& text, const RECT& r, LabelFormat f)
{
    RECT calc = r;
    // Measuring starts from r, so wrapped text is broken at the available width and calc returns
    // the height needed. The vertical flags are removed so that the height is measured from the
    // top.
    DrawTextW(dc, text.c_str(), int(text.size()), &calc, (f.dt & ~UINT(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    // The width is limited to the rectangle but the height is not, so tall text can give a top
    // above r.
    int w = std::min<int>(calc.right - calc.left, r.right - r.left), h = calc.bottom - calc.top;
    RECT out{};
    if (f.dt & DT_CENTER)
        out.left = r.left + (r.right - r.left - w) / 2;
    else if (f.dt & DT_RIGHT)
        out.left = r.right - w;
    else
        out.left = r.left;
    if (f.valign == DT_VCENTER)
        out.top = r.top + (r.bottom - r.top - h) / 2;
    else if (f.valign == DT_BOTTOM)
        out.top = r.bottom - h;
    else
        out.top = r.top;
    out.right = out.left + w;
    out.bottom = out.top + h;
    return out;
}

void DrawLabel(HDC dc, const std::wstring& text, RECT r, LabelFormat f, bool enabled)
{
    if (f.dt & DT_WORDBREAK) {
        RECT e = LabelExtent(dc, text, r, f);
        // Text that is too tall starts at the top edge instead of above it: 30 pixels of text
        // centred in 20 would begin at -5, and the maximum makes that 0.
        r.top = std::max(r.top, e.top);
    }
    // The disabled look is a highlight copy one pixel down and right with grey text over it. The
    // grey must come second, or the highlight would cover it.
    if (!enabled) {
        COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        RECT sh = r;
        OffsetRect(&sh, 1, 1);
        DrawTextW(dc, text.c_str(), int(text.size()), &sh, f.dt);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, text.c_str(), int(text.size()), &r, f.dt);
        SetTextColor(dc, old);
    } else {
        DrawTextW(dc, text.c_str(), int(text.size()), &r, f.dt);
    }
}

// Returns 0 by 0 for a missing or unreadable image, which DrawButtonImage takes as nothing to
// draw.
SIZE ImageSize(HANDLE image, UINT type)
{
    SIZE sz{0, 0};
    if (!image)
        return sz;
    if (type == IMAGE_BITMAP) {
        BITMAP bm{};
        if (GetObjectW(image, sizeof(bm), &bm)) {
            sz.cx = bm.bmWidth;
            sz.cy = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
        }
    } else {
        QImage img = platform::gdi::IconImage(static_cast<HICON>(image));
        sz.cx = img.width();
        sz.cy = img.height();
    }
    return sz;
}

void DrawButtonImage(HDC dc, ButtonState* s, const RECT& r, DWORD style)
{
    SIZE sz = ImageSize(s->image, s->imageType);
    if (sz.cx <= 0 || sz.cy <= 0)
        return;
    // Centred unless the style names a side. The image keeps its own size, so one larger than r
    // sticks out equally on both sides.
    int x = r.left + (r.right - r.left - sz.cx) / 2, y = r.top + (r.bottom - r.top - sz.cy) / 2;
    if ((style & BS_CENTER) == BS_LEFT)
        x = r.left;
    else if ((style & BS_CENTER) == BS_RIGHT)
        x = r.right - sz.cx;
    if ((style & BS_VCENTER) == BS_TOP)
        y = r.top;
    else if ((style & BS_VCENTER) == BS_BOTTOM)
        y = r.bottom - sz.cy;
    if (s->imageType == IMAGE_BITMAP) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, s->image);
        BitBlt(dc, x, y, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
        // The bitmap has to leave the memory DC before that is deleted, since it can be selected
        // into only one DC at a time.
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        DrawIconEx(dc, x, y, static_cast<HICON>(s->image), sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
    }
}

// An image alone is not enough: without BS_BITMAP or BS_ICON in the style the button still shows
// its text.
bool HasImage(ButtonState* s, DWORD style)
{
    return s->image && (style & (BS_BITMAP | BS_ICON));
}

void PaintPush(HWND h, HDC dc, ButtonState* s, DWORD style, const RECT& rc)
{
    UINT t = TypeOf(style);
    HBRUSH brush = AskCtlColor(h, WM_CTLCOLORBTN, dc);
    FillCtlBackground(h, dc, brush, rc);
    // A push-like check box or radio button looks held down for any nonzero check value, the
    // indeterminate one included.
    bool checked = (style & BS_PUSHLIKE) && (s->state & kCheckMask);
    bool pressed = (s->state & BST_PUSHED) != 0;
    bool enabled = IsWindowEnabled(h);
    RECT r = rc;
    // The default button's dark frame uses up one pixel all round; everything after it is drawn
    // inside the reduced r.
    if (IsDefaultType(t)) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    // Pressed is tested before checked, so a checked push-like button still changes its look while
    // it is being pressed.
    if (pressed) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
        RECT in = r;
        InflateRect(&in, -1, -1);
        FillRect(dc, &in, GetSysColorBrush(COLOR_3DFACE));
    } else if (checked) {
        RECT e = r;
        DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_SOFT);
    } else {
        RECT e = r;
        DrawFrameControl(dc, &e, DFC_BUTTON, DFCS_BUTTONPUSH | ((style & BS_FLAT) ? DFCS_FLAT : 0));
    }
    RECT content = r;
    InflateRect(&content, -3, -3);
    // Moving the content one pixel down and right makes it follow the sunken face.
    if (pressed || checked)
        OffsetRect(&content, 1, 1);
    if (HasImage(s, style)) {
        DrawButtonImage(dc, s, content, style);
    } else {
        std::wstring text = TextOf(h);
        HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultFont());
        int oldMode = SetBkMode(dc, TRANSPARENT);
        // Set after AskCtlColor has had the DC, so enabled text is in COLOR_BTNTEXT whatever
        // colour that call left. DrawLabel picks its own colours for disabled text.
        COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawLabel(dc, text, content, TextFormat(style, DT_CENTER, DT_VCENTER), enabled);
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);
    }
    if (s->state & BST_FOCUS) {
        RECT f = r;
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
}

void PaintCheck(HWND h, HDC dc, ButtonState* s, DWORD style, const RECT& rc)
{
    UINT t = TypeOf(style);
    HBRUSH brush = AskCtlColor(h, WM_CTLCOLORSTATIC, dc);
    FillCtlBackground(h, dc, brush, rc);
    bool enabled = IsWindowEnabled(h);
    bool rightBox = (style & BS_LEFTTEXT) != 0;
    // Client rectangles start at 0, so rc.bottom is the height. In a height of 20 the box starts
    // at (20 - 13) / 2 = 3.
    int y = (rc.bottom - kBoxSize) / 2;
    if ((style & BS_VCENTER) == BS_TOP)
        y = 0;
    else if ((style & BS_VCENTER) == BS_BOTTOM)
        y = rc.bottom - kBoxSize;
    RECT box = rightBox ? RECT{rc.right - kBoxSize, y, rc.right, y + kBoxSize} : RECT{0, y, kBoxSize, y + kBoxSize};
    UINT check = s->state & kCheckMask;
    UINT dfcs = IsRadioType(t) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (check == BST_CHECKED)
        dfcs |= DFCS_CHECKED;
    else if (check == BST_INDETERMINATE)
        dfcs |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (s->state & BST_PUSHED)
        dfcs |= DFCS_PUSHED;
    if (!enabled)
        dfcs |= DFCS_INACTIVE;
    if (style & BS_FLAT)
        dfcs |= DFCS_FLAT;
    DrawFrameControl(dc, &box, DFC_BUTTON, dfcs);

    // Leaves 4 pixels between box and label. At a width of 100 the label runs from 17 to 100, or
    // from 0 to 83 when BS_LEFTTEXT puts the box on the right.
    RECT label = rightBox ? RECT{0, 0, rc.right - kBoxSize - 4, rc.bottom} : RECT{kBoxSize + 4, 0, rc.right, rc.bottom};
    if (HasImage(s, style)) {
        DrawButtonImage(dc, s, label, style);
        // The focus rectangle below is measured from the text, so a button showing an image ends
        // here without one.
        return;
    }
    std::wstring text = TextOf(h);
    HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultFont());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    LabelFormat fmt = TextFormat(style, DT_LEFT, DT_VCENTER);
    DrawLabel(dc, text, label, fmt, enabled);
    if ((s->state & BST_FOCUS) && !text.empty()) {
        // The focus rectangle surrounds the text rather than the whole control. It grows by one
        // pixel and is then cut to the client area, so that no side falls outside when the text
        // fills the label.
        RECT f = LabelExtent(dc, text, label, fmt);
        InflateRect(&f, 1, 1);
        IntersectRect(&f, &f, &rc);
        DrawFocusRect(dc, &f);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

int FontHeight(HDC dc)
{
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return tm.tmHeight;
}

// The caption rectangle of a group box (client coordinates).
RECT GroupCaption(HDC dc, const std::wstring& text, DWORD style, const RECT& rc)
{
    // The caller must have selected the button's font into dc, because the size is measured with
    // it. Empty text gives an empty rectangle, which UpdateGroupRegion recognises by its width.
    RECT calc{0, 0, rc.right, rc.bottom};
    if (text.empty())
        return RECT{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
    // The caption gets 2 pixels either side of the text and leaves at least 8 pixels of frame at
    // each end. In a box 100 wide, 40 pixels of text make a caption from 8 to 52, from 28 to 72
    // when centred, or from 48 to 92 with BS_RIGHT.
    int w = std::min<int>(calc.right - calc.left + 4, std::max<int>(0, rc.right - 16));
    int x = 8;
    if ((style & BS_CENTER) == BS_CENTER)
        x = (rc.right - w) / 2;
    else if ((style & BS_CENTER) == BS_RIGHT)
        x = rc.right - 8 - w;
    return RECT{x, 0, x + w, calc.bottom - calc.top};
}

void PaintGroup(HWND h, HDC dc, ButtonState* s, DWORD style, const RECT& rc)
{
    HBRUSH brush = AskCtlColor(h, WM_CTLCOLORSTATIC, dc);
    FillCtlBackground(h, dc, brush, rc);
    HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultFont());
    std::wstring text = TextOf(h);
    int th = FontHeight(dc);
    // The top line runs at half the font height, through the middle of the caption: at 8 for a
    // font 16 pixels high.
    RECT frame{0, th / 2, rc.right, rc.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
        RECT cap = GroupCaption(dc, text, style, rc);
        // Wipes the frame line behind the caption, so it must come after DrawEdge and before the
        // text.
        FillCtlBackground(h, dc, brush, cap);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        RECT tr = cap;
        tr.left += 2;
        DrawLabel(dc, text, tr, LabelFormat{DT_LEFT | DT_SINGLELINE | DT_TOP, DT_TOP}, IsWindowEnabled(h));
        SetBkMode(dc, oldMode);
    }
    SelectObject(dc, oldFont);
}

// A group box covers only its frame and caption, so the controls inside it show
// whatever the stacking of the sibling windows.
void UpdateGroupRegion(HWND h, ButtonState* s)
{
    // The region depends on the size, text, font and alignment, so WM_SIZE, WM_SETTEXT, WM_SETFONT
    // and SetStyle all come through here. A stale region would clip the new caption or frame.
    RECT rc;
    GetClientRect(h, &rc);
    // This DC is only for measuring text; nothing is drawn on it.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultFont());
    int th = FontHeight(dc);
    std::wstring text = TextOf(h);
    RECT cap = GroupCaption(dc, text, StyleOf(h), rc);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    int top = th / 2;
    HRGN rgn = CreateRectRgn(0, top, rc.right, rc.bottom);
    // Cuts out all but a 2-pixel border, the thickness of the etched edge. The maxima keep the
    // rectangle from turning inside out: in a box 3 wide the right side becomes 2 instead of 1, so
    // nothing is cut.
    HRGN inner = CreateRectRgn(2, top + 2, std::max<int>(2, rc.right - 2), std::max<int>(top + 2, rc.bottom - 2));
    CombineRgn(rgn, rgn, inner, RGN_DIFF);
    DeleteObject(inner);
    if (cap.right > cap.left) {
        HRGN c = CreateRectRgn(cap.left, cap.top, cap.right, cap.bottom);
        // The caption rises above the frame's top line and would be clipped if it were not added
        // back.
        CombineRgn(rgn, rgn, c, RGN_OR);
        DeleteObject(c);
    }
    // The system owns the region from here on, so unlike the two helper regions it is not deleted.
    SetWindowRgn(h, rgn, TRUE);
}

// Lets the parent draw the button through WM_DRAWITEM. The action says why: the whole button, a
// selection change or a focus change.
void SendDrawItem(HWND h, HDC dc, ButtonState* s, UINT action)
{
    RECT rc;
    GetClientRect(h, &rc);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(GetDlgCtrlID(h));
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = ((s->state & BST_PUSHED) ? ODS_SELECTED : 0) | ((s->state & BST_FOCUS) ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = rc;
    // Selected beforehand so that the parent draws with the button's own font unless it picks
    // another.
    HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultFont());
    if (HWND parent = GetParent(h))
        SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    // The parent's handler may destroy the button, so the DC is restored only if the window is
    // still there.
    if (IsWindow(h))
        SelectObject(dc, oldFont);
}

// Shared by WM_PAINT and WM_PRINTCLIENT, so it must draw on the DC it is given and do no
// BeginPaint of its own.
void Paint(HWND h, HDC dc, ButtonState* s)
{
    DWORD style = StyleOf(h);
    UINT t = TypeOf(style);
    RECT rc;
    GetClientRect(h, &rc);
    if (t == BS_OWNERDRAW) {
        HBRUSH brush = AskCtlColor(h, WM_CTLCOLORBTN, dc);
        FillCtlBackground(h, dc, brush, rc);
        SendDrawItem(h, dc, s, ODA_DRAWENTIRE);
    } else if (t == BS_GROUPBOX) {
        PaintGroup(h, dc, s, style, rc);
    } else if (IsCheckType(t) || IsRadioType(t)) {
        // BS_PUSHLIKE changes the looks only; clicks and check states still follow the button
        // type.
        if (style & BS_PUSHLIKE)
            PaintPush(h, dc, s, style, rc);
        else
            PaintCheck(h, dc, s, style, rc);
    } else {
        PaintPush(h, dc, s, style, rc);
    }
}

// A state change shows at once; owner-drawn buttons get the matching action.
void Redraw(HWND h, ButtonState* s, UINT ownerAction)
{
    // A hidden button keeps its new state and shows it the next time it is painted.
    if (!IsWindowVisible(h))
        return;
    if (TypeOf(StyleOf(h)) == BS_OWNERDRAW) {
        // Drawn directly because the action would get lost in a WM_PAINT, where Paint always
        // passes ODA_DRAWENTIRE.
        if (HDC dc = GetDC(h)) {
            SendDrawItem(h, dc, s, ownerAction);
            ReleaseDC(h, dc);
        }
        return;
    }
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
}

void SetPushed(HWND h, ButtonState* s, bool pushed)
{
    // Dragging calls this on every mouse move; without the test each one would repaint the button.
    if (bool(s->state & BST_PUSHED) == pushed)
        return;
    if (pushed)
        s->state |= BST_PUSHED;
    else
        s->state &= ~UINT(BST_PUSHED);
    Redraw(h, s, ODA_SELECT);
}

// Radio buttons of the same group: from the nearest WS_GROUP window at or before
// this one to the next WS_GROUP window (z-order, as the dialog manager counts).
void UncheckGroupSiblings(HWND h)
{
    HWND start = h;
    // If no window before this one has WS_GROUP, the walk ends at the first sibling and the group
    // starts there.
    while (!(GetWindowLongW(start, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev)
            break;
        start = prev;
    }
    for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The start window is exempt because it normally has WS_GROUP itself and would end the
        // loop at once. With A and D marked among A, B, C and D, a click on C clears A and B and
        // stops at D.
        if (c != start && (GetWindowLongW(c, GWL_STYLE) & WS_GROUP))
            break;
        // Members are found by their dialog code, not by class, so whatever answers as a radio
        // button takes part. In this class, BM_SETCHECK also takes the tab stop away from the
        // unchecked button.
        if (c != h && (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The check state changes before BN_CLICKED goes out, so the parent's handler already reads the
// new value. Types without AUTO keep their state and leave the change to the parent. The sent
// messages may destroy the window, hence the IsWindow tests.
void Click(HWND h, ButtonState* s)
{
    UINT t = TypeOf(StyleOf(h));
    UINT check = s->state & kCheckMask;
    switch (t) {
    case BS_AUTOCHECKBOX:
        SendMessageW(h, BM_SETCHECK, check ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles from unchecked to checked to indeterminate and back to unchecked.
        SendMessageW(h, BM_SETCHECK, check == BST_UNCHECKED ? BST_CHECKED : check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
        if (IsWindow(h))
            UncheckGroupSiblings(h);
        break;
    default:
        break;
    }
    if (IsWindow(h))
        Notify(h, BN_CLICKED);
}

// These buttons report the second click of a pair as BN_DOUBLECLICKED. For the others it counts as
// an ordinary press, so two quick clicks on an auto check box toggle it twice.
bool NotifiesDoubleClick(DWORD style)
{
    UINT t = TypeOf(style);
    return (style & BS_NOTIFY) || t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON || t == BS_OWNERDRAW ||
           t == BS_USERBUTTON;
}

LRESULT SetCheck(HWND h, ButtonState* s, WPARAM value)
{
    DWORD style = StyleOf(h);
    UINT t = TypeOf(style);
    if (!IsCheckType(t) && !IsRadioType(t))
        return 0;
    UINT v = UINT(value) & kCheckMask;
    // Types with two states have no indeterminate value and show checked instead.
    if (v == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE)
        v = BST_CHECKED;
    if (IsRadioType(t)) {
        // A checked radio button is the one Tab stops at.
        DWORD ns = v ? (style | WS_TABSTOP) : (style & ~DWORD(WS_TABSTOP));
        // Done outside the change test below, so setting a radio button to the state it already
        // has still corrects its tab stop.
        if (ns != style)
            SetWindowLongW(h, GWL_STYLE, LONG(ns));
    }
    if ((s->state & kCheckMask) != v) {
        // Only the check bits are replaced; a button that is pressed or focused stays so.
        s->state = (s->state & ~kCheckMask) | v;
        Redraw(h, s, ODA_DRAWENTIRE);
    }
    return 0;
}

LRESULT SetStyle(HWND h, ButtonState* s, WPARAM wParam, LPARAM lParam)
{
    DWORD style = StyleOf(h);
    DWORD ns;
    // A plain type number changes the type alone, so BS_DEFPUSHBUTTON sent to a button with
    // BS_MULTILINE keeps it multi-line. If further low-word bits are set, the whole low word is
    // replaced. The window styles in the high word survive either way.
    if ((wParam & 0xFFFF) & ~DWORD(BS_TYPEMASK))
        ns = (style & 0xFFFF0000u) | DWORD(wParam & 0xFFFF);
    else
        ns = (style & ~DWORD(BS_TYPEMASK)) | DWORD(wParam & BS_TYPEMASK);
    if (ns != style)
        SetWindowLongW(h, GWL_STYLE, LONG(ns));
    if (TypeOf(ns) == BS_GROUPBOX)
        UpdateGroupRegion(h, s);
    else if (TypeOf(style) == BS_GROUPBOX)
        SetWindowRgn(h, nullptr, FALSE);
    if (lParam)
        InvalidateRect(h, nullptr, TRUE);
    return 0;
}

} // namespace button_impl

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace button_impl;
    auto* s = StateOf<ButtonState>(h);
    // Some messages arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state to
    // work with.
    if (!s && msg != WM_NCCREATE)
        return DefWindowProcW(h, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE:
        SetStateOf(h, new ButtonState);
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CREATE:
        if (TypeOf(StyleOf(h)) == BS_GROUPBOX)
            UpdateGroupRegion(h, s);
        return 0;
    case WM_NCDESTROY:
        // The window's pointer is cleared before the delete, so a later message finds null rather
        // than freed memory.
        SetStateOf(h, nullptr);
        delete s;
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCHITTEST:
        if (TypeOf(StyleOf(h)) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(h, dc, s);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(h, reinterpret_cast<HDC>(wParam), s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        if (TypeOf(StyleOf(h)) == BS_GROUPBOX)
            UpdateGroupRegion(h, s);
        return 0;
    case WM_SETTEXT: {
        // The text must be stored first, because UpdateGroupRegion reads it back from the window
        // to measure the caption.
        LRESULT r = DefWindowProcW(h, msg, wParam, lParam);
        if (TypeOf(StyleOf(h)) == BS_GROUPBOX)
            UpdateGroupRegion(h, s);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (TypeOf(StyleOf(h)) == BS_GROUPBOX)
            UpdateGroupRegion(h, s);
        if (LOWORD(lParam))
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    // The default and undefault codes let the dialog manager move the default button about. The
    // radio code is also what UncheckGroupSiblings looks for.
    case WM_GETDLGCODE: {
        UINT t = TypeOf(StyleOf(h));
        if (t == BS_DEFPUSHBUTTON || t == BS_DEFSPLITBUTTON || t == BS_DEFCOMMANDLINK)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (IsPushType(t))
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadioType(t))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (t == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case WM_SETFOCUS:
        s->state |= BST_FOCUS;
        Redraw(h, s, ODA_FOCUS);
        if (IsWindow(h) && (StyleOf(h) & BS_NOTIFY))
            Notify(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->state &= ~UINT(BST_FOCUS);
        // Losing the focus drops a press made with the space bar without a click, since the key's
        // release will go to another window. The bit is cleared directly because the Redraw below
        // already repaints.
        if (s->spaceDown) {
            s->spaceDown = false;
            s->state &= ~UINT(BST_PUSHED);
        }
        // Giving up the capture sends WM_CAPTURECHANGED, which ends the mouse press.
        if (s->mouseDown && GetCapture() == h)
            ReleaseCapture();
        Redraw(h, s, ODA_FOCUS);
        if (IsWindow(h) && (StyleOf(h) & BS_NOTIFY))
            Notify(h, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (NotifiesDoubleClick(StyleOf(h))) {
            Notify(h, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (TypeOf(StyleOf(h)) == BS_GROUPBOX)
            return 0;
        // Changing the focus runs other windows' handlers, which may destroy this button, so the
        // press is recorded only after the test that follows.
        if (GetFocus() != h)
            SetFocus(h);
        if (!IsWindow(h))
            return 0;
        s->mouseDown = true;
        SetCapture(h);
        SetPushed(h, s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s->mouseDown && GetCapture() == h) {
            RECT rc;
            GetClientRect(h, &rc);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Dragging off the button lets it pop up and dragging back pushes it in again; the
            // press itself lasts until release.
            SetPushed(h, s, PtInRect(&rc, p));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!s->mouseDown)
            return 0;
        // Cleared before the capture is released, so the WM_CAPTURECHANGED that follows has
        // nothing to undo. The pushed bit is saved because SetPushed clears it.
        s->mouseDown = false;
        bool wasPushed = (s->state & BST_PUSHED) != 0;
        SetPushed(h, s, false);
        if (GetCapture() == h)
            ReleaseCapture();
        RECT rc;
        GetClientRect(h, &rc);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Clicks only if the button was still down and the pointer is inside. The capture is
        // already gone by now, so a handler that opens a dialog does not start with the mouse
        // captured.
        if (wasPushed && PtInRect(&rc, p) && IsWindow(h))
            Click(h, s);
        return 0;
    }
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // For WM_CAPTURECHANGED lParam is the window gaining the capture, and getting it again
        // oneself is no loss. WM_CANCELMODE carries 0 there and so passes the test.
        if (s->mouseDown && reinterpret_cast<HWND>(lParam) != h) {
            s->mouseDown = false;
            SetPushed(h, s, false);
        }
        if (msg == WM_CANCELMODE && GetCapture() == h)
            ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && TypeOf(StyleOf(h)) != BS_GROUPBOX) {
            // A held key repeats WM_KEYDOWN; only the first one starts a press, and none does
            // while the mouse holds the button.
            if (!s->spaceDown && !s->mouseDown) {
                s->spaceDown = true;
                SetPushed(h, s, true);
            }
            return 0;
        }
        if (wParam == VK_RETURN) {
            UINT t = TypeOf(StyleOf(h));
            // Enter clicks on key down without showing a press. Check boxes and radio buttons do
            // not react to it here.
            if (IsPushType(t) || t == BS_OWNERDRAW) {
                Click(h, s);
                return 0;
            }
        }
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            bool wasPushed = (s->state & BST_PUSHED) != 0;
            SetPushed(h, s, false);
            if (wasPushed)
                Click(h, s);
            return 0;
        }
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CHAR:
        return 0;
    case BM_GETCHECK: {
        UINT t = TypeOf(StyleOf(h));
        return (IsCheckType(t) || IsRadioType(t)) ? LRESULT(s->state & kCheckMask) : 0;
    }
    case BM_SETCHECK:
        return SetCheck(h, s, wParam);
    case BM_GETSTATE:
        return LRESULT(s->state & (kCheckMask | BST_PUSHED | BST_FOCUS));
    case BM_SETSTATE:
        // Changes the pressed look alone; no click or notification follows.
        SetPushed(h, s, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        return SetStyle(h, s, wParam, lParam);
    case BM_CLICK:
        if (IsWindowEnabled(h)) {
            // Plays a full press and release at the client point (0, 0), so focus, auto checking
            // and BN_CLICKED work as for a real click. The press may destroy the window, so that
            // is tested before the release.
            SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            if (IsWindow(h))
                SendMessageW(h, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    case BM_GETIMAGE:
        // The type asked for must match the stored one. Cursors are stored as IMAGE_ICON, so a
        // query for IMAGE_CURSOR returns 0.
        return UINT(wParam) == s->imageType ? reinterpret_cast<LRESULT>(s->image) : 0;
    case BM_SETIMAGE: {
        if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON && wParam != IMAGE_CURSOR)
            return 0;
        HANDLE old = s->image;
        s->image = reinterpret_cast<HANDLE>(lParam);
        s->imageType = wParam == IMAGE_BITMAP ? IMAGE_BITMAP : IMAGE_ICON;
        InvalidateRect(h, nullptr, TRUE);
        // The former handle goes back to the caller, who decides whether to free it.
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_SETDONTCLICK:
        return 0;
    default:
        return DefWindowProcW(h, msg, wParam, lParam);
    }
}

} // namespace platform::ui::ctl
