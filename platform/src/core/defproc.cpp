// DefWindowProc: the default behaviour of every window, including the
// emulated non-client area (frame, caption and caption buttons drawn on the
// frameless Qt window; hit-testing; moving and sizing with the mouse).
#include "core_state.h"
#include "animate.h"
#include "gdi/gdi_internal.h"
#include "widget.h"
#include "wingdi.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QWindow>

#include <algorithm>

namespace platform::core {

namespace {

// Where each non-client part of a window lies, in window coordinates. A part the window lacks
// stays an empty QRect, which contains no point and paints nothing. DefaultHitTest and
// DefaultNcPaint both take their rectangles from here, so what is drawn and what answers the mouse
// agree.
struct NcLayout {
    int frame = 0;  // outer frame thickness (no client edge)
    QRect caption;
    QRect close, max, min, icon;
    QRect vscroll, hscroll, sizeBox;
};

// The styles are tried from the thickest frame down and the first match wins, so a sizable window
// with a caption gets the sizing frame, not the fixed one.
int FrameThickness(Window* w)
{
    if (w->style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXSIZEFRAME);
    // WS_CAPTION includes the WS_DLGFRAME bit, so a captioned window that cannot be sized ends
    // here.
    if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXFIXEDFRAME);
    if (w->style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

// Works the layout out afresh from the current styles, `rect` and `client`; nothing is cached. The
// scroll bar rectangles hang on `client`, so that must be up to date before the call.
NcLayout ComputeNc(Window* w)
{
    NcLayout l;
    l.frame = FrameThickness(w);
    int width = w->rect.width();
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Testing for any of them would give a
    // caption to a window that has only a border.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        bool tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
        int h = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
        l.caption = QRect(l.frame, l.frame, std::max(0, width - 2 * l.frame), h);
        // With h = 23 a normal button is 29 wide and 19 high; a tool window's button is a square
        // of h - 4.
        int bh = h - 4, bw = tool ? bh : h + 6;
        // x is the last pixel column of the next button, placed from right to left. For width 200,
        // frame 4 and buttons 29 wide, the caption ends at column 195, close takes 166 to 194,
        // maximize 136 to 164 and minimize 107 to 135.
        int x = l.caption.right() - 1;
        if (w->style & WS_SYSMENU) {
            l.close = QRect(x - bw + 1, l.caption.top() + 2, bw, bh);
            x = l.close.left() - 2;
            // Either box style brings both buttons into the layout.
            if (!tool && (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
                l.max = QRect(x - bw + 1, l.caption.top() + 2, bw, bh);
                l.min = QRect(l.max.left() - bw, l.caption.top() + 2, bw, bh);
            }
            if (!tool && !(w->exStyle & WS_EX_DLGMODALFRAME))
                l.icon = QRect(l.caption.left() + 3, l.caption.top() + (h - 16) / 2, 16, 16);
        }
    }
    // Scroll bars are outside the client area, directly to its right and below it. The sums use
    // left + width because QRect::right() is one pixel less.
    const QRect& c = w->client;
    int sb = GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_VSCROLL)
        l.vscroll = QRect(c.left() + c.width(), c.top(), sb, c.height());
    if (w->style & WS_HSCROLL)
        l.hscroll = QRect(c.left(), c.top() + c.height(), c.width(), GetSystemMetrics(SM_CYHSCROLL));
    // The corner between the two bars exists only when both are there.
    if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL))
        l.sizeBox = QRect(c.left() + c.width(), c.top() + c.height(), sb, GetSystemMetrics(SM_CYHSCROLL));
    return l;
}

// QRect::right() and bottom() name the last pixel inside, while a RECT ends one past it, hence
// left + width. QRect(10, 20, 30, 40) becomes {10, 20, 40, 60}.
RECT R(const QRect& r)
{
    return RECT{LONG(r.left()), LONG(r.top()), LONG(r.left() + r.width()), LONG(r.top() + r.height())};
}

void Fill(HDC hdc, const QRect& r, COLORREF c)
{
    // Parts missing from the layout arrive as empty rectangles and are skipped before a brush is
    // made.
    if (r.isEmpty())
        return;
    HBRUSH b = CreateSolidBrush(c);
    RECT rc = R(r);
    FillRect(hdc, &rc, b);
    DeleteObject(b);
}

// LineTo leaves out its end point, so callers pass one pixel beyond the last they want: from x = 3
// to x = 8 draws 3 to 7.
void Line(HDC hdc, int x1, int y1, int x2, int y2)
{
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

// Made at the first call and shared by every caption from then on, so callers select it and put
// the old font back but must not delete it. The negative height asks for a character height of 12
// rather than a cell height.
HFONT CaptionFont()
{
    static HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"微软雅黑");
    return font;
}

// `ht` picks the glyph and, compared with ncPressedHit, decides whether the button is drawn
// pressed. `back` is the face of an unpressed button and `fore` its glyph colour.
void DrawCaptionButton(HDC hdc, Window* w, const QRect& r, int ht, COLORREF back, COLORREF fore)
{
    if (r.isEmpty())
        return;
    bool pressed = w->ncPressedHit == ht;
    COLORREF face = pressed ? (ht == HTCLOSE ? RGB(200, 40, 40) : RGB(120, 120, 120)) : back;
    Fill(hdc, r, face);
    HPEN pen = CreatePen(PS_SOLID, 1, pressed ? RGB(255, 255, 255) : fore);
    HGDIOBJ old = SelectObject(hdc, pen);
    // Rectangle fills its inside with the selected brush; the null brush leaves only the outline
    // over the face.
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
    // Half the glyph's size, at least 3. A 29 by 19 button gives 19 / 4 = 4, so the glyph reaches
    // 4 pixels to each side of the centre.
    int s = std::max(3, std::min(r.width(), r.height()) / 4);
    switch (ht) {
    case HTCLOSE:
        for (int d = 0; d < 2; ++d) {  // two pixels wide
            Line(hdc, cx - s + d, cy - s, cx + s + 1 + d, cy + s + 1);
            Line(hdc, cx - s + d, cy + s, cx + s + 1 + d, cy - s - 1);
        }
        break;
    case HTMAXBUTTON:
        if (w->maximized) {
            // The restore glyph is two overlapping windows. The rear one is drawn first, then a
            // patch of face colour hides the part under the front one, which is drawn last.
            Rectangle(hdc, cx - s + 2, cy - s, cx + s + 1, cy + s - 1);
            Fill(hdc, QRect(cx - s, cy - s + 2, 2 * s - 1, 2 * s - 1), face);
            Rectangle(hdc, cx - s, cy - s + 2, cx + s - 1, cy + s + 1);
        } else {
            Rectangle(hdc, cx - s, cy - s, cx + s + 1, cy + s + 1);
            Line(hdc, cx - s, cy - s + 1, cx + s + 1, cy - s + 1);
        }
        break;
    case HTMINBUTTON:
        Line(hdc, cx - s, cy + s - 1, cx + s + 1, cy + s - 1);
        Line(hdc, cx - s, cy + s, cx + s + 1, cy + s);
        break;
    }
    // The old brush and pen go back before the pen is deleted, because a GDI object must not be
    // deleted while a DC has it selected.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// Which sizing code a window point has, or HTNOWHERE when it is not on the frame, which lets
// DefaultHitTest go on to the other parts.
int SizeEdgeAt(Window* w, QPoint p)
{
    int W = w->rect.width(), H = w->rect.height();
    int frame = FrameThickness(w);
    // Corners reach further along an edge than the frame is thick, which makes them easier to
    // grab. With frame 4 and corner 17, (10, 2) is HTTOPLEFT, (30, 2) is HTTOP and (2, 10) is
    // HTTOPLEFT again.
    int corner = GetSystemMetrics(SM_CYCAPTION) - 6;
    bool left = p.x() < frame, right = p.x() >= W - frame;
    bool top = p.y() < frame, bottom = p.y() >= H - frame;
    if (!(left || right || top || bottom))
        return HTNOWHERE;
    if (top)
        return p.x() < corner ? HTTOPLEFT : p.x() >= W - corner ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return p.x() < corner ? HTBOTTOMLEFT : p.x() >= W - corner ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return p.y() < corner ? HTTOPLEFT : p.y() >= H - corner ? HTBOTTOMLEFT : HTLEFT;
    return p.y() < corner ? HTTOPRIGHT : p.y() >= H - corner ? HTBOTTOMRIGHT : HTRIGHT;
}

// Begins a move (HTCAPTION) or a resize (an edge or corner code). The window system is asked
// first; if it declines, the start is recorded and FollowDrag does the work as the mouse moves.
bool StartDrag(Window* w, int ht)
{
    if (!w->widget)
        return false;
    QWindow* qw = w->widget->window()->windowHandle();
    // For a child, the QWindow found here is its top-level's, and a system move would drag the
    // whole top-level window, so children go straight to the manual way.
    if (w->isTopLevel() && qw) {
        bool ok = false;
        if (ht == HTCAPTION)
            ok = qw->startSystemMove();
        else {
            // A corner code is in two of these tests and so sets two edges: HTTOPLEFT gives left
            // and top.
            Qt::Edges e;
            if (ht == HTLEFT || ht == HTTOPLEFT || ht == HTBOTTOMLEFT)
                e |= Qt::LeftEdge;
            if (ht == HTRIGHT || ht == HTTOPRIGHT || ht == HTBOTTOMRIGHT)
                e |= Qt::RightEdge;
            if (ht == HTTOP || ht == HTTOPLEFT || ht == HTTOPRIGHT)
                e |= Qt::TopEdge;
            if (ht == HTBOTTOM || ht == HTBOTTOMLEFT || ht == HTBOTTOMRIGHT)
                e |= Qt::BottomEdge;
            ok = qw->startSystemResize(e);
        }
        if (ok)
            return true;
    }
    // No window manager help (offscreen, bare X server): follow the mouse ourselves.
    POINT pt;
    GetCursorPos(&pt);
    // A nonzero ncMoveEdges is what marks a manual drag as running. The starting point and
    // rectangle are kept so FollowDrag can measure from them each time.
    w->ncMoveEdges = ht;
    w->ncDragStart = QPoint(int(pt.x), int(pt.y));
    w->ncDragRect = w->rect;
    return true;
}

// A class background may be a system colour index plus one instead of a brush handle. COLOR_WINDOW
// + 1 is 6 and yields the brush of colour 5; null and real handles come back unchanged.
HBRUSH BackgroundBrush(HBRUSH b)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(b);
    if (v > 0 && v <= uintptr_t(COLOR_MENUBAR) + 1)
        return GetSysColorBrush(int(v - 1));
    return b;
}

// Both stay null until SetScrollBarHooks is called. Until then the bars are painted as plain fills
// and a press on them does nothing.
ScrollBarPaint g_scrollPaint = nullptr;
ScrollBarTrack g_scrollTrack = nullptr;

} // namespace

void SetScrollBarHooks(ScrollBarPaint paint, ScrollBarTrack track)
{
    g_scrollPaint = paint;
    g_scrollTrack = track;
}

namespace {

// The menu bar band of a top-level window with a menu (window coordinates).
QRect MenuBarRect(Window* w)
{
    const MenuBarHooks* hooks = GetMenuBarHooks();
    // Children are left out because their `id` is a control id, not a menu. The empty result makes
    // both the hit test and the painting skip the bar.
    if (!hooks || !hooks->height || (w->style & WS_CHILD))
        return QRect();
    int edge = ((w->exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0) +
               ((w->exStyle & WS_EX_STATICEDGE) ? GetSystemMetrics(SM_CXBORDER) : 0);
    // The band is measured back from the client area, past its edge. With client left 6 and top
    // 49, an edge of 2, window width 300 and bar height 20, the frame is 4 and the bar is (4, 27),
    // 292 by 20.
    int frame = w->client.left() - edge;
    int width = w->rect.width() - 2 * frame;
    int h = hooks->height(w->hwnd, width);
    return h > 0 ? QRect(frame, w->client.top() - edge - h, width, h) : QRect();
}

// Follows `parent`, which is set for child windows only, so the climb stops at the top-level
// window and does not go on to its owner.
Window* TopLevelOf(Window* w)
{
    while (w->parent)
        w = w->parent;
    return w;
}

// One flag for all windows: WM_SYSKEYDOWN sets it, and WM_SYSKEYUP reads and clears it.
bool g_altAlone = false;  // Alt went down with no other key since

} // namespace

// Any other key going down ends Alt's press alone, also one a window eats before the default
// handling sees it (Alt+Z taken by a view must not open the menu bar when Alt comes up).
void NoteKeyDownForAltMenu(int vk)
{
    // The Alt keys themselves are passed over, as clearing the flag for them would undo what
    // WM_SYSKEYDOWN records.
    if (vk != VK_MENU && vk != VK_LMENU && vk != VK_RMENU)
        g_altAlone = false;
}

// Tries the parts in a fixed order and answers with the first that holds the point. The client
// area comes first, and what no part claims is HTBORDER.
int DefaultHitTest(Window* w, QPoint screenPt)
{
    QPoint p = screenPt - WindowOriginOnScreen(w);
    if (!QRect(0, 0, w->rect.width(), w->rect.height()).contains(p))
        return HTNOWHERE;
    if (w->client.contains(p))
        return HTCLIENT;
    // A maximized or minimized window keeps its style bits but must not offer sizing edges, so its
    // frame falls through to HTBORDER.
    if ((w->style & WS_THICKFRAME) && !w->maximized && !w->minimized) {
        int e = SizeEdgeAt(w, p);
        if (e != HTNOWHERE)
            return e;
    }
    NcLayout l = ComputeNc(w);
    if (l.caption.contains(p)) {
        // The buttons and the icon lie inside the caption rectangle, so they have to be tried
        // before HTCAPTION is answered.
        if (l.close.contains(p))
            return HTCLOSE;
        if (l.max.contains(p))
            return HTMAXBUTTON;
        if (l.min.contains(p))
            return HTMINBUTTON;
        if (l.icon.contains(p))
            return HTSYSMENU;
        return HTCAPTION;
    }
    if (MenuBarRect(w).contains(p))
        return HTMENU;
    if (l.vscroll.contains(p))
        return HTVSCROLL;
    if (l.hscroll.contains(p))
        return HTHSCROLL;
    // On a sizable window the corner between the scroll bars works as a grip for the bottom right
    // corner.
    if (l.sizeBox.contains(p))
        return (w->style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTNOWHERE;
    return HTBORDER;
}

// Paints from the back forward: the face colour over everything outside the client area, then
// frame, client edge, caption, scroll bars and menu bar on top of it.
void DefaultNcPaint(Window* w)
{
    // When the client area fills the window there is nothing to paint, and no DC is fetched.
    if (w->client == QRect(0, 0, w->rect.width(), w->rect.height()))
        return;
    HDC hdc = GetWindowDC(w->hwnd);
    if (!hdc)
        return;
    NcLayout l = ComputeNc(w);
    QRect all(0, 0, w->rect.width(), w->rect.height());
    bool active = GetActiveWindow() == w->hwnd;

    // Frame: everything outside the client area, scroll bars and caption.
    HRGN frame = CreateRectRgn(0, 0, all.width(), all.height());
    HRGN client = CreateRectRgn(w->client.left(), w->client.top(), w->client.left() + w->client.width(),
                                w->client.top() + w->client.height());
    // A window DC also covers the client area, so that part is cut out of the region; otherwise
    // the fill would wipe what WM_PAINT drew.
    CombineRgn(frame, frame, client, RGN_DIFF);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRgn(hdc, frame, face);
    // The regions were made here and are deleted here. `face` comes from GetSysColorBrush, belongs
    // to the system and is left alone.
    DeleteObject(frame);
    DeleteObject(client);
    if (l.frame > 0) {
        HBRUSH edge = CreateSolidBrush(GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
        RECT rc = R(all);
        if (l.frame == 1) {
            HBRUSH dark = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
            FrameRect(hdc, &rc, dark);
            DeleteObject(dark);
        } else {
            // The raised edge takes the outer two pixels and one-pixel rings fill the rest. A
            // frame of 4 runs the loop for i = 2 and 3, which adds up to 4.
            DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT);
            InflateRect(&rc, -2, -2);
            for (int i = 2; i < l.frame; ++i) {
                FrameRect(hdc, &rc, edge);
                InflateRect(&rc, -1, -1);
            }
        }
        DeleteObject(edge);
    }
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        // The sunken edge lies just outside the client area, two pixels for WS_EX_CLIENTEDGE and
        // one for WS_EX_STATICEDGE. If both styles are set, only the first is drawn.
        RECT rc = R(w->client.adjusted(-2, -2, 2, 2));
        DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT);
    } else if (w->exStyle & WS_EX_STATICEDGE) {
        RECT rc = R(w->client.adjusted(-1, -1, 1, 1));
        DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT);
    }

    if (!l.caption.isEmpty()) {
        COLORREF c1 = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        COLORREF c2 = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
        TRIVERTEX v[2] = {};
        v[0].x = l.caption.left();
        v[0].y = l.caption.top();
        // TRIVERTEX colours are 16 bits wide, so each 8-bit value moves to the high byte: 0xC8
        // becomes 0xC800.
        v[0].Red = COLOR16(GetRValue(c1) << 8);
        v[0].Green = COLOR16(GetGValue(c1) << 8);
        v[0].Blue = COLOR16(GetBValue(c1) << 8);
        v[1].x = l.caption.left() + l.caption.width();
        v[1].y = l.caption.top() + l.caption.height();
        v[1].Red = COLOR16(GetRValue(c2) << 8);
        v[1].Green = COLOR16(GetGValue(c2) << 8);
        v[1].Blue = COLOR16(GetBValue(c2) << 8);
        // The rectangle is given by the indexes of its two corners in `v`; the colour runs from c1
        // at the left to c2 at the right.
        GRADIENT_RECT gr{0, 1};
        GradientFill(hdc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
        int textLeft = l.caption.left() + 6;
        if (!l.icon.isEmpty()) {
            // The icon set through WM_SETICON comes first, then the class's small icon, then its
            // large one. With none, the text keeps its place near the caption's left end.
            HICON icon = reinterpret_cast<HICON>(GetPropW(w->hwnd, L"__small_icon"));
            if (!icon)
                icon = w->cls->hIconSm ? w->cls->hIconSm : w->cls->hIcon;
            if (icon) {
                DrawIconEx(hdc, l.icon.left(), l.icon.top(), icon, 16, 16, 0, nullptr, DI_NORMAL);
                textLeft = l.icon.right() + 5;
            }
        }
        // The text stops 4 pixels before the leftmost button, which is minimize when present,
        // otherwise close, otherwise the caption's end.
        int textRight = (!l.min.isEmpty() ? l.min.left() : !l.close.isEmpty() ? l.close.left() : l.caption.right()) - 4;
        RECT tr{LONG(textLeft), LONG(l.caption.top()), LONG(textRight), LONG(l.caption.top() + l.caption.height())};
        HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
        SetBkMode(hdc, TRANSPARENT);
        COLORREF fore = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        SetTextColor(hdc, fore);
        // DT_NOPREFIX shows an ampersand in the title as it is instead of underlining the next
        // letter.
        DrawTextW(hdc, w->text.c_str(), int(w->text.size()), &tr,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(hdc, oldFont);
        // Buttons take c2, the gradient's colour at the right end, so an unpressed one blends into
        // the caption there.
        DrawCaptionButton(hdc, w, l.min, HTMINBUTTON, c2, fore);
        DrawCaptionButton(hdc, w, l.max, HTMAXBUTTON, c2, fore);
        DrawCaptionButton(hdc, w, l.close, HTCLOSE, c2, fore);
    }
    // One call of the hook serves both bars. The size box is not filled in that case, but the face
    // colour from the frame fill already lies there.
    if (g_scrollPaint && (!l.vscroll.isEmpty() || !l.hscroll.isEmpty())) {
        g_scrollPaint(w->hwnd, hdc);
    } else {
        if (!l.vscroll.isEmpty())
            Fill(hdc, l.vscroll, GetSysColor(COLOR_SCROLLBAR));
        if (!l.hscroll.isEmpty())
            Fill(hdc, l.hscroll, GetSysColor(COLOR_SCROLLBAR));
        if (!l.sizeBox.isEmpty())
            Fill(hdc, l.sizeBox, GetSysColor(COLOR_BTNFACE));
    }
    QRect bar = MenuBarRect(w);
    // A bar that is not empty proves that the hook table exists. Its `paint` is called untested,
    // so whoever supplies `height` must supply `paint` too.
    if (!bar.isEmpty())
        GetMenuBarHooks()->paint(w->hwnd, hdc, R(bar));
    ReleaseDC(w->hwnd, hdc);
}

// Manual move/resize when the window system cannot do it (see StartDrag).
bool FollowDrag(Window* w, QPoint screen, bool release)
{
    if (!w->ncMoveEdges)
        return false;
    int ht = w->ncMoveEdges;
    // The distance is from where the drag began, not from the last position. An edge held at its
    // limit therefore meets the mouse again at the right place when it comes back.
    QPoint d = screen - w->ncDragStart;
    QRect r = w->ncDragRect;
    if (ht == HTCAPTION) {
        r.translate(d);
        // The window may change where it is going, as in Windows' move loop.
        RECT proposed = R(r);
        HWND self = w->hwnd;
        Send(w, WM_MOVING, 0, reinterpret_cast<LPARAM>(&proposed));
        // A WM_MOVING handler may destroy the window, and `w` must not be touched after that, so
        // the handle is asked first.
        if (!HandleAlive(self))
            return true;
        // A QRect made from two points includes both, so the RECT's right and bottom lose one.
        // This undoes what R did.
        r = QRect(QPoint(int(proposed.left), int(proposed.top)),
                  QPoint(int(proposed.right) - 1, int(proposed.bottom) - 1));
    } else {
        // Each edge stops where the window would become too small. With left 100, right 299, a
        // minimum of 120 and the mouse 150 to the right, left becomes min(250, 179) = 179.
        if (ht == HTLEFT || ht == HTTOPLEFT || ht == HTBOTTOMLEFT)
            r.setLeft(std::min(r.left() + d.x(), r.right() - GetSystemMetrics(SM_CXMINTRACK)));
        if (ht == HTRIGHT || ht == HTTOPRIGHT || ht == HTBOTTOMRIGHT)
            r.setRight(std::max(r.right() + d.x(), r.left() + GetSystemMetrics(SM_CXMINTRACK)));
        if (ht == HTTOP || ht == HTTOPLEFT || ht == HTTOPRIGHT)
            r.setTop(std::min(r.top() + d.y(), r.bottom() - GetSystemMetrics(SM_CYMINTRACK)));
        if (ht == HTBOTTOM || ht == HTBOTTOMLEFT || ht == HTBOTTOMRIGHT)
            r.setBottom(std::max(r.bottom() + d.y(), r.top() + GetSystemMetrics(SM_CYMINTRACK)));
    }
    HWND h = w->hwnd;
    if (release) {
        // The drag is ended before any message goes out, so handlers run by SetWindowPos or
        // WM_EXITSIZEMOVE no longer find it active.
        w->ncMoveEdges = 0;
    }
    if (r != w->rect)
        SetWindowPos(h, nullptr, r.x(), r.y(), r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos runs window procedures that may destroy the window, so the saved handle is
    // checked before `w` is used again.
    if (release && HandleAlive(h))
        Send(w, WM_EXITSIZEMOVE);
    return true;
}

} // namespace platform::core

using namespace platform::core;

// Many cases act by sending a further message to the window rather than doing the work directly,
// so its own procedure can step in at each stage: a press on the caption becomes WM_SYSCOMMAND,
// and SC_CLOSE becomes WM_CLOSE. An invalid handle answers 0 with the last error set by
// FromHandle.
LRESULT DefWindowProcW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // The name can be an integer resource id instead of a pointer, which must not be read as
        // text. The text is stored by a direct call, so the window's own procedure sees no
        // WM_SETTEXT for it.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            DefWindowProcW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(cs->lpszName));
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle plays the
        // same part as the plain RECT otherwise. It holds the window rectangle on entry and the
        // client rectangle on return.
        RECT* rc = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        if (!rc)
            return 0;
        QRect wr(int(rc->left), int(rc->top), int(rc->right - rc->left), int(rc->bottom - rc->top));
        QRect c = DefaultClientRect(w, wr);
        *rc = R(c);
        return 0;
    }
    case WM_NCHITTEST:
        return DefaultHitTest(w, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_NCPAINT:
        DefaultNcPaint(w);
        return 0;
    case WM_NCACTIVATE:
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            // The caption colours depend on activation. The repaint is only marked and scheduled
            // here, and TRUE lets the activation change go on.
            w->ncPaintNeeded = true;
            NotePaintPending();
            ScheduleScreenUpdate(w, QRect(0, 0, w->rect.width(), w->rect.height()));
        }
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region even though nothing is drawn; without it the
        // window would be asked to paint again and again.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_PRINT:
        DefaultPrint(w, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_ERASEBKGND: {
        // Returning 0 for a class without a background tells BeginPaint's caller, through fErase,
        // that the erasing is still to be done.
        HBRUSH b = BackgroundBrush(w->cls->hbrBackground);
        if (!b)
            return 0;
        RECT rc{0, 0, LONG(w->client.width()), LONG(w->client.height())};
        FillRect(reinterpret_cast<HDC>(wParam), &rc, b);
        return 1;
    }
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // A null pointer is taken as empty text.
        w->text = text ? text : L"";
        if (w->isTopLevel() && w->widget)
            w->widget->setWindowTitle(QString::fromWCharArray(w->text.c_str(), qsizetype(w->text.size())));
        if ((w->style & WS_CAPTION) == WS_CAPTION && (w->style & WS_VISIBLE)) {
            w->ncPaintNeeded = true;
            NotePaintPending();
            ScheduleScreenUpdate(w, QRect(0, 0, w->rect.width(), w->rect.height()));
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<LPWSTR>(lParam);
        if (!buf || wParam == 0)
            return 0;
        // wParam counts the buffer with its terminating zero. For a text of 10 characters and
        // wParam 5, 4 are copied and 4 is returned.
        size_t n = std::min(w->text.size(), size_t(wParam) - 1);
        wmemcpy(buf, w->text.c_str(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits carry extra data, such as a hit code or a sizing edge, and are masked
        // off: 0xF008 is SC_SIZE with edge 8.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageW(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hWnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hWnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            return 0;
        case SC_MOVE:
            if (!w->maximized) {
                Send(w, WM_ENTERSIZEMOVE);
                StartDrag(w, HTCAPTION);
            }
            return 0;
        case SC_MOUSEMENU:
        case SC_KEYMENU:
            if (const MenuBarHooks* hooks = GetMenuBarHooks(); hooks && hooks->command)
                hooks->command(TopLevelOf(w)->hwnd, wParam, lParam);
            return 0;
        case SC_SIZE: {
            // WMSZ_LEFT to WMSZ_BOTTOMRIGHT (1 to 8) and HTLEFT to HTBOTTOMRIGHT (10 to 17) list
            // the edges in the same order, so an offset converts them: 8 becomes 17. SC_SIZE
            // without an edge does nothing.
            int wmsz = int(wParam & 0xF);
            if (wmsz >= WMSZ_LEFT && wmsz <= WMSZ_BOTTOMRIGHT && !w->maximized) {
                Send(w, WM_ENTERSIZEMOVE);
                StartDrag(w, HTLEFT + wmsz - WMSZ_LEFT);
            }
            return 0;
        }
        default:
            return 0;
        }
    case WM_NCLBUTTONDOWN: {
        int ht = int(wParam);
        if ((ht == HTVSCROLL || ht == HTHSCROLL) && g_scrollTrack) {
            g_scrollTrack(hWnd, ht, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        } else if (ht == HTCAPTION) {
            SendMessageW(hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        } else if (ht >= HTLEFT && ht <= HTBOTTOMRIGHT) {
            SendMessageW(hWnd, WM_SYSCOMMAND, SC_SIZE | WPARAM(ht - HTLEFT + WMSZ_LEFT), lParam);
        } else if ((ht == HTMENU || ht == HTSYSMENU) && !(w->style & WS_CHILD)) {
            SendMessageW(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | WPARAM(ht), lParam);
        } else if (ht == HTCLOSE || ht == HTMAXBUTTON || ht == HTMINBUTTON) {
            // A caption button only shows as pressed for now; its command waits for
            // WM_NCLBUTTONUP.
            w->ncPressedHit = ht;
            w->ncPaintNeeded = true;
            NotePaintPending();
            ScheduleScreenUpdate(w, QRect(0, 0, w->rect.width(), w->rect.height()));
        }
        return 0;
    }
    case WM_NCLBUTTONUP: {
        int pressed = w->ncPressedHit;
        // Cleared before the command is sent, since SC_CLOSE can destroy the window and leave `w`
        // unusable.
        w->ncPressedHit = 0;
        if (pressed) {
            w->ncPaintNeeded = true;
            NotePaintPending();
            ScheduleScreenUpdate(w, QRect(0, 0, w->rect.width(), w->rect.height()));
        }
        // The release must be on the button that was pressed. Pressing close and letting go over
        // the caption sends nothing, which lets the user change their mind.
        if (pressed && pressed == int(wParam)) {
            WPARAM cmd = pressed == HTCLOSE ? SC_CLOSE
                         : pressed == HTMINBUTTON ? SC_MINIMIZE
                         : (w->maximized ? SC_RESTORE : SC_MAXIMIZE);
            SendMessageW(hWnd, WM_SYSCOMMAND, cmd, lParam);
        }
        return 0;
    }
    case WM_NCLBUTTONDBLCLK:
        if ((wParam == HTVSCROLL || wParam == HTHSCROLL) && g_scrollTrack)
            g_scrollTrack(hWnd, int(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessageW(hWnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == HTSYSMENU && (w->style & WS_SYSMENU))
            SendMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_CONTEXTMENU carries screen coordinates, while WM_RBUTTONUP gives client ones.
        ClientToScreen(hWnd, &pt);
        SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION || wParam == HTSYSMENU)
            SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), lParam);
        return 0;
    case WM_CONTEXTMENU:
        // Climbs from child to parent until a procedure handles it. wParam stays the window that
        // was clicked, so a parent can tell which child it was.
        if (w->parent && (w->style & WS_CHILD))
            return SendMessageW(w->parent->hwnd, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_KEYUP:
        // A position of -1 tells the receiver that the menu was asked for by key and has no mouse
        // point.
        if (wParam == VK_APPS)
            SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), LPARAM(-1));
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and released alone, or F10: the menu bar takes the keyboard.
        if ((wParam == VK_MENU && g_altAlone) || (wParam == VK_F10 && !(GetKeyState(VK_SHIFT) & 0x8000)))
            SendMessageW(TopLevelOf(w)->hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        g_altAlone = false;
        return 0;
    case WM_SYSCHAR:
        // Bit 29 says that Alt was held. The character travels in lParam as the menu's access key,
        // where Alt alone passes 0.
        if (lParam & (LPARAM(1) << 29))
            SendMessageW(TopLevelOf(w)->hwnd, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 30 says that the key was already down, so only the first press of Alt sets the flag;
        // a repeat or another system key clears it.
        g_altAlone = wParam == VK_MENU && !(lParam & (LPARAM(1) << 30));
        // F10 also arrives as a system key without Alt, so Alt is checked through bit 29. Alt+F4
        // in a child closes the top-level window.
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29))) {
            Window* root = w;
            while (root->parent)
                root = root->parent;
            SendMessageW(root->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
            SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), LPARAM(-1));
        }
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_APPCOMMAND:
        // A child that does not use the wheel passes the message to its parent, whose own default
        // handling passes it further up.
        if (w->parent && (w->style & WS_CHILD))
            return SendMessageW(w->parent->hwnd, msg, wParam, lParam);
        return 0;
    case WM_SETCURSOR: {
        if (w->parent && (w->style & WS_CHILD)) {
            // The parent is asked first, and TRUE from it means that the cursor is settled and the
            // child must not change it.
            if (SendMessageW(w->parent->hwnd, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        }
        // Hit codes can be negative. HTERROR is -2, which LOWORD alone would turn into 65534 and
        // no case would match.
        int ht = short(LOWORD(lParam));
        switch (ht) {
        case HTCLIENT:
            if (w->cls->hCursor) {
                SetCursor(w->cls->hCursor);
                return TRUE;
            }
            return FALSE;
        case HTLEFT:
        case HTRIGHT:
            SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        case HTTOP:
        case HTBOTTOM:
            SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
            return TRUE;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            SetCursor(LoadCursorW(nullptr, IDC_SIZENWSE));
            return TRUE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            SetCursor(LoadCursorW(nullptr, IDC_SIZENESW));
            return TRUE;
        case HTERROR:
            // The high word is the mouse message, so the beep comes for a left press and not for
            // every move over the window.
            if (HIWORD(lParam) == WM_LBUTTONDOWN)
                MessageBeep(MB_OK);
            return FALSE;
        default:
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            return FALSE;
        }
    }
    case WM_MOUSEACTIVATE:
        if (w->parent && (w->style & WS_CHILD)) {
            LRESULT r = SendMessageW(w->parent->hwnd, WM_MOUSEACTIVATE, wParam, lParam);
            // Any nonzero answer from the parent decides; only 0 leaves the choice to the default.
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // A nonzero high word means that the window is minimized, and it then gets no focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hWnd);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp && !(wp->flags & SWP_NOSIZE) && w->isTopLevel() && (w->style & (WS_THICKFRAME | WS_CAPTION)) &&
            !w->maximized && !w->minimized) {
            MINMAXINFO mmi{};
            QRect a(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            mmi.ptMaxSize = {LONG(a.width()), LONG(a.height())};
            mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
            mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
            // A window with only a border has no minimum, so small popups can keep their size.
            if ((w->style & WS_CAPTION) != WS_CAPTION && !(w->style & WS_THICKFRAME))
                mmi.ptMinTrackSize = {0, 0};
            // The defaults are filled in first, so a handler needs to change only the limits it
            // cares about.
            SendMessageW(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
            // std::clamp needs a lower bound no greater than the upper one, so the upper is raised
            // if a handler crossed them: minimum 300 and maximum 200 give exactly 300.
            wp->cx = std::clamp<int>(wp->cx, int(mmi.ptMinTrackSize.x), std::max<int>(int(mmi.ptMinTrackSize.x), int(mmi.ptMaxTrackSize.x)));
            wp->cy = std::clamp<int>(wp->cy, int(mmi.ptMinTrackSize.y), std::max<int>(int(mmi.ptMinTrackSize.y), int(mmi.ptMaxTrackSize.y)));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        // WM_MOVE and WM_SIZE are sent from here, so a procedure that keeps WM_WINDOWPOSCHANGED to
        // itself does not get them from this handling.
        if (!(wp->flags & SWP_NOCLIENTMOVE))
            SendMessageW(hWnd, WM_MOVE, 0,
                         MAKELPARAM(w->rect.x() + w->client.x(), w->rect.y() + w->client.y()));
        // The WM_MOVE handler may have destroyed the window, so the handle is checked before `w`
        // is read again.
        if (!(wp->flags & SWP_NOCLIENTSIZE) && HandleAlive(hWnd)) {
            WPARAM state = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessageW(hWnd, WM_SIZE, state,
                         w->minimized ? 0 : MAKELPARAM(w->client.width(), w->client.height()));
        }
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
        // The brush is the system's, so the control that receives it must not delete it.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_3DFACE));
    }
    case WM_SETREDRAW:
        if (!wParam) {
            // Only a visible window is marked. A hidden one leaves redrawOff false, so a later
            // TRUE does not make it visible.
            if (!w->redrawOff && (w->style & WS_VISIBLE)) {
                // As on Windows: the visible bit goes while redrawing is off.
                w->redrawOff = true;
                w->style &= ~WS_VISIBLE;
            }
        } else if (w->redrawOff) {
            w->redrawOff = false;
            NotePaintPending();  // what was invalidated meanwhile paints now
            w->style |= WS_VISIBLE;
        }
        return 0;
    case WM_SETICON: {
        // The icons are kept as window properties, where DefaultNcPaint finds the small one and
        // WM_GETICON both. The previous handle is returned to the caller.
        LPCWSTR key = wParam == ICON_SMALL ? L"__small_icon" : L"__big_icon";
        HANDLE old = GetPropW(hWnd, key);
        SetPropW(hWnd, key, reinterpret_cast<HANDLE>(lParam));
        if (w->isTopLevel() && w->widget && lParam) {
            QImage img = platform::gdi::IconImage(reinterpret_cast<HICON>(lParam));
            if (!img.isNull())
                w->widget->setWindowIcon(QIcon(QPixmap::fromImage(img)));
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(GetPropW(hWnd, wParam == ICON_BIG ? L"__big_icon" : L"__small_icon"));
    case WM_CANCELMODE:
        if (GetCapture() == hWnd)
            ReleaseCapture();
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_NOTIFYFORMAT:
        return NFR_UNICODE;
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    // Marks a window procedure as running for as long as `proc` runs; the guard's destructor ends
    // the mark at return.
    DispatchGuard guard;
    return proc(hWnd, msg, wParam, lParam);
}
