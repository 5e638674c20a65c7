// "Static": text, images, frames and rectangles, painted with GDI into the
// window's back buffer; the parent chooses the colours (WM_CTLCOLORSTATIC).
#include "ui/ctl/ctl_internal.h"

#include "atltypes.h"

#include "gdi/gdi_internal.h"

#include <cwchar>

namespace platform::ui::ctl {

namespace static_impl {

// Runs the "Static" control: StaticProc hangs a StaticState on the window at WM_NCCREATE, and
// later messages fetch it through StateOf and delete it at WM_NCDESTROY. WM_PAINT and
// WM_PRINTCLIENT both go to Paint, which picks what to draw from the type bits of the window
// style. An image arrives either by resource name, through LoadImageNamed, or as a handle, through
// SetImage; both store it and let FitToImage resize the window. The state borrows its font and
// image handles: nothing here deletes them.
struct StaticState {
    HFONT font = nullptr;
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
};

DWORD StyleOf(HWND h)
{
    return DWORD(GetWindowLongW(h, GWL_STYLE));
}

// Gives 0 x 0 for a null image, a failed query or a type it does not measure, such as a metafile.
// Callers take a size that is not positive as "nothing to show".
SIZE ImageSize(HANDLE image, UINT type)
{
    SIZE sz{0, 0};
    if (!image)
        return sz;
    if (type == IMAGE_BITMAP) {
        BITMAP bm{};
        if (GetObjectW(image, sizeof(bm), &bm)) {
            sz.cx = bm.bmWidth;
            // A bitmap may report a negative height; -32 counts as 32 rows here.
            sz.cy = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
        }
    } else if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        QImage img = platform::gdi::IconImage(static_cast<HICON>(image));
        sz.cx = img.width();
        sz.cy = img.height();
    }
    return sz;
}

// Bitmap and icon statics take the size of their image unless told otherwise.
void FitToImage(HWND h, StaticState* s)
{
    DWORD style = StyleOf(h);
    // With either style the window keeps its size and DrawImage adapts the image to it instead.
    if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))
        return;
    SIZE sz = ImageSize(s->image, s->imageType);
    if (sz.cx <= 0 || sz.cy <= 0)
        return;
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    // The client rectangle starts at 0,0, so the differences are the thickness of the borders. A
    // 104 x 54 window with a 100 x 50 client area has 4 to add each way, so a 32 x 32 image makes
    // it 36 x 36.
    int ncx = (wr.right - wr.left) - cr.right, ncy = (wr.bottom - wr.top) - cr.bottom;
    SetWindowPos(h, nullptr, 0, 0, sz.cx + ncx, sz.cy + ncy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT ImageTypeFor(DWORD style)
{
    switch (style & SS_TYPEMASK) {
    case SS_BITMAP: return IMAGE_BITMAP;
    case SS_ICON: return IMAGE_ICON;
    case SS_ENHMETAFILE: return IMAGE_ENHMETAFILE;
    // Matches none of the IMAGE_ constants, so a text or frame static refuses images.
    default: return UINT(-1);
    }
}

// Swaps the image and hands the previous handle back to the sender, who becomes responsible for
// it. Null means either that there was no earlier image or that the kind was refused. A null image
// clears the control and leaves its size alone, because ImageSize then gives 0 x 0.
HANDLE SetImage(HWND h, StaticState* s, UINT type, HANDLE image)
{
    UINT want = ImageTypeFor(StyleOf(h));
    // ImageTypeFor does not return IMAGE_CURSOR, so without this step a cursor would be refused by
    // an icon static.
    if (type == IMAGE_CURSOR)
        type = IMAGE_ICON;
    if (want != type)
        return nullptr;  // the control shows another kind of thing
    HANDLE old = s->image;
    s->image = image;
    s->imageType = type;
    FitToImage(h, s);
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

// The window text of an image static names a resource ("#123", a name, or an ordinal).
void LoadImageNamed(HWND h, StaticState* s, LPCWSTR name)
{
    UINT type = ImageTypeFor(StyleOf(h));
    if ((type != IMAGE_BITMAP && type != IMAGE_ICON) || !name)
        return;
    // An ordinal is a number in a pointer's clothing and must not be dereferenced, so this test
    // comes before the characters are read.
    if (!IS_INTRESOURCE(name)) {
        if (!*name)
            return;
        if (name[0] == L'#')
            name = MAKEINTRESOURCEW(int(std::wcstol(name + 1, nullptr, 10)));
    }
    auto inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(h, GWLP_HINSTANCE));
    // Zero sizes with LR_DEFAULTSIZE load an icon at the system icon size; a bitmap keeps its own
    // size.
    HANDLE img = LoadImageW(inst, name, type, 0, 0, type == IMAGE_ICON ? LR_DEFAULTSIZE : 0);
    // When loading fails, the previous image, its type and the window size all stay as they were.
    if (img) {
        s->image = img;
        s->imageType = type;
        FitToImage(h, s);
    }
}

void FillSys(HDC dc, const RECT& rc, int color)
{
    FillRect(dc, &rc, GetSysColorBrush(color));
}

void FrameSys(HDC dc, const RECT& rc, int color)
{
    FrameRect(dc, &rc, GetSysColorBrush(color));
}

UINT TextFormat(DWORD style)
{
    UINT type = style & SS_TYPEMASK;
    UINT fmt = DT_EXPANDTABS | DT_WORDBREAK;
    switch (type) {
    case SS_CENTER: fmt |= DT_CENTER; break;
    case SS_RIGHT: fmt |= DT_RIGHT; break;
    case SS_LEFTNOWORDWRAP: fmt &= ~UINT(DT_WORDBREAK); break;
    // Assigned, not added: a simple static loses both tab expansion and word wrapping. The style
    // bits tested below still apply to it.
    case SS_SIMPLE: fmt = DT_SINGLELINE | DT_NOCLIP; break;
    default: break;
    }
    if (style & SS_NOPREFIX)
        fmt |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so wrapping has to go.
    if (style & SS_CENTERIMAGE)
        fmt = (fmt & ~UINT(DT_WORDBREAK)) | DT_VCENTER | DT_SINGLELINE;
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: fmt = (fmt & ~UINT(DT_WORDBREAK)) | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: fmt = (fmt & ~UINT(DT_WORDBREAK)) | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: fmt = (fmt & ~UINT(DT_WORDBREAK)) | DT_WORD_ELLIPSIS; break;
    default: break;
    }
    return fmt;
}

void DrawImage(HWND h, HDC dc, StaticState* s, DWORD style, const RECT& rc)
{
    SIZE sz = ImageSize(s->image, s->imageType);
    if (sz.cx <= 0 || sz.cy <= 0)
        return;
    int x = 0, y = 0, w = sz.cx, hgt = sz.cy;
    // Stretching wins over centring when both styles are set, and it starts at the top left
    // corner.
    if (style & SS_REALSIZECONTROL) {
        w = rc.right;
        hgt = rc.bottom;
    } else if (style & SS_CENTERIMAGE) {
        // A 32 pixel image in a 100 pixel client area starts at 34. In a 20 pixel area it starts
        // at -6, so both sides are cropped alike.
        x = (rc.right - w) / 2;
        y = (rc.bottom - hgt) / 2;
    }
    if (s->imageType == IMAGE_BITMAP) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, s->image);
        if (w == sz.cx && hgt == sz.cy)
            BitBlt(dc, x, y, w, hgt, mem, 0, 0, SRCCOPY);
        else
            StretchBlt(dc, x, y, w, hgt, mem, 0, 0, sz.cx, sz.cy, SRCCOPY);
        // The bitmap must be out of the memory DC before that DC is deleted, and free for the next
        // paint to select.
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        DrawIconEx(dc, x, y, static_cast<HICON>(s->image), w, hgt, 0, nullptr, DI_NORMAL);
    }
}

// Rectangles, frames, etched lines and owner-drawn statics return early; only the remaining types
// ask the parent for colours.
void Paint(HWND h, HDC dc)
{
    auto* s = StateOf<StaticState>(h);
    if (!s)
        return;
    DWORD style = StyleOf(h);
    RECT rc;
    GetClientRect(h, &rc);
    UINT type = style & SS_TYPEMASK;
    switch (type) {
    case SS_BLACKRECT: FillSys(dc, rc, COLOR_WINDOWFRAME); return;
    case SS_GRAYRECT: FillSys(dc, rc, COLOR_BACKGROUND); return;
    case SS_WHITERECT: FillSys(dc, rc, COLOR_WINDOW); return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        // A frame covers just its outline, so the parent's background has to be laid down first to
        // fill the inside.
        PaintParentBackground(h, dc);
        FrameSys(dc, rc, type == SS_BLACKFRAME ? COLOR_WINDOWFRAME : type == SS_GRAYFRAME ? COLOR_BACKGROUND : COLOR_WINDOW);
        return;
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
        PaintParentBackground(h, dc);
        RECT r = rc;
        DrawEdge(dc, &r, EDGE_ETCHED, type == SS_ETCHEDHORZ ? BF_TOP : type == SS_ETCHEDVERT ? BF_LEFT : BF_RECT);
        return;
    }
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = UINT(GetDlgCtrlID(h));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(h) ? 0 : ODS_DISABLED;
        dis.hwndItem = h;
        dis.hDC = dc;
        dis.rcItem = rc;
        // The owner draws with the control's font already selected; the DC gets its old font back
        // after the message.
        HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultFont());
        if (HWND parent = GetParent(h))
            SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        SelectObject(dc, oldFont);
        return;
    }
    default: break;
    }

    // Asked before any text is drawn, since the parent may set the text colour on this DC while
    // answering.
    HBRUSH brush = AskCtlColor(h, WM_CTLCOLORSTATIC, dc);
    FillCtlBackground(h, dc, brush, rc);
    if (type == SS_BITMAP || type == SS_ICON) {
        DrawImage(h, dc, s, style, rc);
        return;
    }
    if (type == SS_ENHMETAFILE || type == SS_USERITEM)
        return;
    int len = GetWindowTextLengthW(h);
    if (len <= 0)
        return;
    // One character more than the text, for the terminator. The length is then taken again from
    // what was really copied.
    std::wstring text(size_t(len) + 1, L'\0');
    len = GetWindowTextW(h, text.data(), len + 1);
    HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultFont());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT r = rc;
    UINT fmt = TextFormat(style);
    if (!IsWindowEnabled(h)) {
        // Disabled text looks engraved: a highlight copy one pixel right and down, then the grey
        // text over it. In the other order the highlight would cover the grey.
        COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        DrawTextW(dc, text.c_str(), len, &shadow, fmt);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, text.c_str(), len, &r, fmt);
        SetTextColor(dc, old);
    } else {
        DrawTextW(dc, text.c_str(), len, &r, fmt);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace static_impl

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace static_impl;
    auto* s = StateOf<StaticState>(h);
    switch (msg) {
    case WM_NCCREATE: {
        SetStateOf(h, new StaticState);
        DWORD style = StyleOf(h);
        if (style & SS_SUNKEN)
            SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | WS_EX_STATICEDGE);
        UINT type = style & SS_TYPEMASK;
        if (type == SS_BITMAP || type == SS_ICON) {
            // The text names the image, not a caption.
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            // The local s was read before the state existed and is still null here, so the state
            // is fetched again.
            if (cs)
                LoadImageNamed(h, StateOf<StaticState>(h), cs->lpszName);
            return TRUE;
        }
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
        // The slot is cleared before the delete, so a message that arrives afterwards finds null
        // and not freed memory.
        SetStateOf(h, nullptr);
        delete s;
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCHITTEST:
        // Without SS_NOTIFY the mouse passes through to the window beneath.
        if (!(StyleOf(h) & SS_NOTIFY))
            return HTTRANSPARENT;
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(h, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole background itself; erasing here as well would only flicker.
        return 1;
    case WM_SETTEXT: {
        UINT type = StyleOf(h) & SS_TYPEMASK;
        if ((type == SS_BITMAP || type == SS_ICON) && s) {
            LoadImageNamed(h, s, reinterpret_cast<LPCWSTR>(lParam));
            InvalidateRect(h, nullptr, TRUE);
            return TRUE;
        }
        LRESULT r = DefWindowProcW(h, msg, wParam, lParam);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        if (s)
            s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_ENABLE:
        if (StyleOf(h) & SS_NOTIFY)
            Notify(h, wParam ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        if (StyleOf(h) & SS_NOTIFY)
            Notify(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        if (StyleOf(h) & SS_NOTIFY)
            Notify(h, STN_DBLCLK);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETIMAGE:
        return s ? reinterpret_cast<LRESULT>(SetImage(h, s, UINT(wParam), reinterpret_cast<HANDLE>(lParam))) : 0;
    case STM_GETIMAGE:
        if (!s)
            return 0;
        // SetImage stores cursors as icons, so a question about a cursor is answered with the
        // icon.
        if (UINT(wParam) == s->imageType || (UINT(wParam) == IMAGE_CURSOR && s->imageType == IMAGE_ICON))
            return reinterpret_cast<LRESULT>(s->image);
        return 0;
    case STM_SETICON:
        return s ? reinterpret_cast<LRESULT>(SetImage(h, s, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam))) : 0;
    case STM_GETICON:
        return s && s->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    default:
        return DefWindowProcW(h, msg, wParam, lParam);
    }
}

} // namespace platform::ui::ctl
