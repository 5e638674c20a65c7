// The user32 painting helpers over GDI: system colours, DrawEdge,
// DrawFrameControl, icons, LoadImage/CopyImage and the image loader.
#include "gdi/gdi_private.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>

using namespace platform::gdi;

// ---- system colours ----------------------------------------------------------------------------------------------
namespace {
// Slots of g_sysColors that the drawing code here uses by name. kSysColors is the table's length
// and so the exclusive upper bound for an index: 30 is the last valid one.
enum {
    kColorWindowFrame = 6,
    kColorWindow = 5,
    kColorBtnFace = 15,
    kColorBtnShadow = 16,
    kColorGrayText = 17,
    kColorBtnText = 18,
    kColorBtnHighlight = 20,
    kColor3dDkShadow = 21,
    kColor3dLight = 22,
    kColorWindowText = 8,
    kSysColors = 31,
};

// Windows 7 defaults.
COLORREF g_sysColors[kSysColors] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(51, 153, 255),
    RGB(240, 240, 240)};
// Filled on demand by GetSysColorBrush. A slot stays null until its brush is first asked for, and
// then keeps the same handle.
HBRUSH g_sysBrushes[kSysColors];
// Held while a system brush is created and while colours are changed, so that two threads can't
// both build the brush for one slot, or recolour it halfway through its creation.
std::mutex g_sysMutex;
// Null until SetResourceImageLoader is called. Until then LoadImageW returns null for everything
// that isn't loaded from a file.
platform::gdi::ResourceImageLoader g_resourceLoader = nullptr;
} // namespace

namespace platform::gdi {
COLORREF SysColorRaw(int index)
{
    // An index out of range gives 0, which is also the value of black, so a caller can't tell the
    // two apart from the result.
    return (index >= 0 && index < kSysColors) ? g_sysColors[index] : 0;
}

void SetResourceImageLoader(ResourceImageLoader loader)
{
    g_resourceLoader = loader;
}
} // namespace platform::gdi

DWORD GetSysColor(int index)
{
    return SysColorRaw(index);
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kSysColors)
        return nullptr;
    // Taken before the slot is tested: the test and the creation must be one step, or two callers
    // could each make a brush and one handle would be lost.
    std::lock_guard<std::mutex> lock(g_sysMutex);
    if (!g_sysBrushes[index]) {
        BrushObj* b = NewObject<BrushObj>();
        b->stock = true; // never deleted
        b->style = BS_SOLID;
        b->color = g_sysColors[index];
        b->qbrush = QBrush(ToQColor(b->color));
        g_sysBrushes[index] = static_cast<HBRUSH>(b->handle);
    }
    return g_sysBrushes[index];
}

BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors)
{
    // Only the two pointers are checked up front. Indexes out of range are skipped one by one
    // further down while the valid ones still take effect, and the result is TRUE either way.
    if (!indexes || !colors)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_sysMutex);
    for (int i = 0; i < count; ++i) {
        int idx = indexes[i];
        if (idx < 0 || idx >= kSysColors)
            continue;
        // Keeps the three colour bytes of the COLORREF and drops the top byte, so the table holds
        // plain RGB values.
        g_sysColors[idx] = colors[i] & 0xFFFFFF;
        // A brush already handed out is recoloured in place, so its handle stays valid and paints
        // in the new colour from now on. A slot without a brush needs nothing here, since
        // GetSysColorBrush reads the table when it creates one.
        if (BrushObj* b = Lookup<BrushObj>(g_sysBrushes[idx])) {
            b->color = g_sysColors[idx];
            b->qbrush = QBrush(ToQColor(b->color));
        }
    }
    return TRUE;
}

// ---- DrawEdge -----------------------------------------------------------------------------------------------------
namespace {
void fillSolid(HDC hdc, int l, int t, int r, int b, COLORREF c)
{
    // Thin rectangles can collapse while edges are drawn and the rectangle shrinks, so empty or
    // inverted ones are dropped here and callers needn't test.
    if (r <= l || b <= t)
        return;
    COLORREF old = SetBkColor(hdc, c);
    RECT rc{l, t, r, b};
    // With ETO_OPAQUE and no text, ExtTextOutW just fills the rectangle with the background
    // colour. That needs no brush, but it does need the background colour set before and put back
    // after.
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    SetBkColor(hdc, old);
}

// One ring of an edge: top/left in `lt`, bottom/right in `rb`.
void edgeRing(HDC hdc, RECT& rc, UINT flags, COLORREF lt, COLORREF rb)
{
    // Bottom and right are painted after top and left, so they win the corners they share. For a
    // rectangle from 0 to 10, the top line covers x 0 to 9 at y 0, then the right line repaints
    // pixel (9, 0) in `rb`.
    if (flags & BF_TOP)
        fillSolid(hdc, rc.left, rc.top, rc.right, rc.top + 1, lt);
    if (flags & BF_LEFT)
        fillSolid(hdc, rc.left, rc.top, rc.left + 1, rc.bottom, lt);
    if (flags & BF_BOTTOM)
        fillSolid(hdc, rc.left, rc.bottom - 1, rc.right, rc.bottom, rb);
    if (flags & BF_RIGHT)
        fillSolid(hdc, rc.right - 1, rc.top, rc.right, rc.bottom, rb);
    // The rectangle shrinks only after all four lines are drawn, so that each line spans the full
    // side. Sides without a flag stay where they are, and the next ring or the middle fill then
    // reaches out to them.
    if (flags & BF_TOP)
        ++rc.top;
    if (flags & BF_LEFT)
        ++rc.left;
    if (flags & BF_BOTTOM)
        --rc.bottom;
    if (flags & BF_RIGHT)
        --rc.right;
}
} // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags)
{
    if (!DCFrom(hdc) || !rect)
        return FALSE;
    // Work on a copy. The caller's rectangle changes only at the end and only with BF_ADJUST; the
    // diagonal branch returns earlier and leaves it alone.
    RECT rc = *rect;
    if (flags & BF_DIAGONAL) {
        // Diagonal edges: a single line in the outer colour.
        COLORREF c = SysColorRaw((edge & BDR_SUNKENOUTER) ? kColorBtnShadow : kColorBtnHighlight);
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        HGDIOBJ old = SelectObject(hdc, pen);
        POINT prev;
        // The line rises from bottom left to top right when both flags of either pair are set;
        // otherwise it falls from top left to bottom right.
        bool up = (flags & BF_BOTTOMLEFT) == BF_BOTTOMLEFT || (flags & BF_TOPRIGHT) == BF_TOPRIGHT;
        MoveToEx(hdc, rc.left, up ? rc.bottom - 1 : rc.top, &prev);
        // LineTo leaves out its end point, so the target lies one pixel beyond the last one
        // wanted. In a 10 by 10 rectangle at the origin, the rising line goes from (0, 9) towards
        // (10, -1) and its last pixel is (9, 0).
        LineTo(hdc, rc.right, up ? rc.top - 1 : rc.bottom);
        // The pen must be out of the DC before it can be deleted.
        SelectObject(hdc, old);
        DeleteObject(pen);
        return TRUE;
    }
    bool mono = flags & BF_MONO, flat = flags & BF_FLAT;
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    // Picks the two colours of one ring and draws it through edgeRing, which also shrinks the
    // captured `rc`. A missing part returns at once without shrinking, so an edge with just an
    // inner part is drawn at the very border.
    auto ring = [&](UINT part, bool isOuter) {
        if (!part)
            return;
        COLORREF lt, rb;
        // Mono takes precedence over flat, and flat over the raised or sunken look. In the first
        // two cases both halves of the ring have the same colour.
        if (mono) {
            lt = rb = SysColorRaw(kColorWindowFrame);
        } else if (flat) {
            lt = rb = SysColorRaw(isOuter ? kColorBtnShadow : kColorBtnFace);
        } else if (isOuter) {
            bool raised = part & BDR_RAISEDOUTER;
            // BF_SOFT swaps the two light tones of a raised edge: normally 3dLight is outside and
            // the highlight inside, with the flag it is the other way round. Sunken rings ignore
            // it.
            lt = SysColorRaw(raised ? ((flags & BF_SOFT) ? kColorBtnHighlight : kColor3dLight) : kColorBtnShadow);
            rb = SysColorRaw(raised ? kColor3dDkShadow : kColorBtnHighlight);
        } else {
            bool raised = part & BDR_RAISEDINNER;
            lt = SysColorRaw(raised ? ((flags & BF_SOFT) ? kColor3dLight : kColorBtnHighlight) : kColor3dDkShadow);
            rb = SysColorRaw(raised ? kColorBtnShadow : kColor3dLight);
        }
        edgeRing(hdc, rc, flags, lt, rb);
    };
    // The outer ring has to come first, because it moves `rc` inwards to where the inner one
    // belongs. EDGE_ETCHED, for example, is a sunken outer and a raised inner part: shadow then
    // highlight at the top left, highlight then shadow at the bottom right.
    ring(outer, true);
    ring(inner, false);
    // By now `rc` is what the rings left over, so the fill can't cover them.
    if (flags & BF_MIDDLE)
        fillSolid(hdc, rc.left, rc.top, rc.right, rc.bottom, SysColorRaw(mono ? kColorWindow : kColorBtnFace));
    if (flags & BF_ADJUST)
        *rect = rc;
    return TRUE;
}

// ---- DrawFrameControl ----------------------------------------------------------------------------------------------------
namespace {
void polygonFill(HDC hdc, const POINT* pts, int n, COLORREF c)
{
    HBRUSH br = CreateSolidBrush(c);
    // Polygon outlines with the pen and fills with the brush. A pen of the same colour makes the
    // border pixels part of the shape.
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ ob = SelectObject(hdc, br), op = SelectObject(hdc, pen);
    Polygon(hdc, pts, n);
    // Both objects are taken out of the DC before they are deleted, as GDI requires.
    SelectObject(hdc, ob);
    SelectObject(hdc, op);
    DeleteObject(br);
    DeleteObject(pen);
}

void glyphLine(HDC hdc, int x0, int y0, int x1, int y1, COLORREF c, int width)
{
    HPEN pen = CreatePen(PS_SOLID, width, c);
    HGDIOBJ op = SelectObject(hdc, pen);
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
    SelectObject(hdc, op);
    DeleteObject(pen);
}

void arrow(HDC hdc, const RECT& rc, int dir, COLORREF c)
{
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // The half-width of the arrow is a quarter of the shorter side, but at least 2 so that tiny
    // buttons still show one. In a 16 by 16 rectangle at the origin, s is 4 and the centre is (8,
    // 8); direction 1 gives the points (4, 6), (12, 6) and (8, 11).
    int s = std::max(2, std::min(w, h) / 4);
    int cx = rc.left + w / 2, cy = rc.top + h / 2;
    POINT p[3];
    // Directions are 0 up, 1 down, 2 left, and right for anything else. DrawFrameControl relies on
    // this order when it passes the low bits of a scroll button's state.
    switch (dir) {
    case 0: p[0] = {cx - s, cy + s / 2}; p[1] = {cx + s, cy + s / 2}; p[2] = {cx, cy - s / 2 - 1}; break;
    case 1: p[0] = {cx - s, cy - s / 2}; p[1] = {cx + s, cy - s / 2}; p[2] = {cx, cy + s / 2 + 1}; break;
    case 2: p[0] = {cx + s / 2, cy - s}; p[1] = {cx + s / 2, cy + s}; p[2] = {cx - s / 2 - 1, cy}; break;
    default: p[0] = {cx - s / 2, cy - s}; p[1] = {cx - s / 2, cy + s}; p[2] = {cx + s / 2 + 1, cy}; break;
    }
    polygonFill(hdc, p, 3, c);
}
} // namespace

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state)
{
    if (!DCFrom(hdc) || !rect)
        return FALSE;
    RECT rc = *rect;
    // A checked push, scroll or caption button looks the same as a pressed one. Radio buttons and
    // check boxes test DFCS_CHECKED themselves.
    bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
    COLORREF text = SysColorRaw((state & DFCS_INACTIVE) ? kColorGrayText : kColorBtnText);
    // Paints the button's face and edge and, through BF_ADJUST, shrinks `rc` to the inside. Glyph
    // code that runs afterwards therefore measures the interior: two pixels less on each side for
    // a normal button, one for a flat one.
    auto button = [&](bool sunken) {
        if (state & DFCS_FLAT)
            DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_FLAT);
        else
            DrawEdge(hdc, &rc, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_SOFT);
    };
    switch (type) {
    case DFC_BUTTON: {
        // The low five bits select the kind of button. DFCS_BUTTONCHECK is 0 and can't be tested
        // as a bit, which is why the check box is the final else.
        UINT kind = state & 0x1F;
        if (kind & DFCS_BUTTONPUSH) {
            button(pushed);
        } else if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
            // The circle takes the shorter side as its diameter and sits at the top left of the
            // rectangle, not in its centre.
            int d = std::min(rc.right - rc.left, rc.bottom - rc.top);
            RECT c{rc.left, rc.top, rc.left + d, rc.top + d};
            HBRUSH br = CreateSolidBrush(SysColorRaw((state & DFCS_INACTIVE) ? kColorBtnFace : kColorWindow));
            HPEN pen = CreatePen(PS_SOLID, 1, SysColorRaw(kColorBtnShadow));
            HGDIOBJ ob = SelectObject(hdc, br), op = SelectObject(hdc, pen);
            Ellipse(hdc, c.left, c.top, c.right, c.bottom);
            SelectObject(hdc, ob);
            SelectObject(hdc, op);
            DeleteObject(br);
            DeleteObject(pen);
            if (state & DFCS_CHECKED) {
                // The dot is inset by a third of the diameter. With d = 13, m is 4 and the dot's
                // box runs from 4 to 10. The extra 1 makes up for the outline that the null pen
                // doesn't draw.
                int m = d / 3;
                HBRUSH dot = CreateSolidBrush(text);
                HGDIOBJ ob2 = SelectObject(hdc, dot), op2 = SelectObject(hdc, GetStockObject(NULL_PEN));
                Ellipse(hdc, c.left + m, c.top + m, c.right - m + 1, c.bottom - m + 1);
                SelectObject(hdc, ob2);
                SelectObject(hdc, op2);
                DeleteObject(dot);
            }
        } else {
            // Check box (also 3-state).
            int d = std::min(rc.right - rc.left, rc.bottom - rc.top);
            RECT c{rc.left, rc.top, rc.left + d, rc.top + d};
            // BF_ADJUST shrinks the local square `c` to the inside of its edge, so the fill and
            // the tick below stay clear of it while `rc` is left as it was.
            DrawEdge(hdc, &c, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
            // The box gets the button face instead of the window colour when it is inactive, and
            // also when a 3-state box is checked, which sets that state apart from a plain check.
            fillSolid(hdc, c.left, c.top, c.right, c.bottom,
                      SysColorRaw(((state & DFCS_INACTIVE) || ((kind & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED)))
                                      ? kColorBtnFace
                                      : kColorWindow));
            if (state & DFCS_CHECKED) {
                int w = c.right - c.left;
                // The tick is two strokes scaled to the inner width. For a 13 pixel box at the
                // origin the edge leaves 2 to 11, so w is 9: the short stroke runs from (3, 5) to
                // (5, 7), the long one from there to (10, 3).
                int x0 = c.left + w / 5, ym = c.top + w / 2;
                glyphLine(hdc, x0, ym - 1, x0 + w / 4, ym + w / 4 - 1, text, 2);
                glyphLine(hdc, x0 + w / 4, ym + w / 4 - 1, c.right - w / 5, c.top + w / 4 - 1, text, 2);
            }
        }
        break;
    }
    case DFC_SCROLL: {
        UINT kind = state & 0x1F;
        if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
            fillSolid(hdc, rc.left, rc.top, rc.right, rc.bottom, SysColorRaw(kColorBtnFace));
            // Three parallel diagonals across the bottom right corner, 4, 8 and 12 pixels away
            // from it, each running from the bottom side up to the right side.
            for (int i = 1; i <= 3; ++i) {
                int o = i * 4;
                glyphLine(hdc, rc.right - o, rc.bottom - 1, rc.right - 1, rc.bottom - o, SysColorRaw(kColorBtnShadow), 1);
            }
            break;
        }
        button(pushed);
        // The scroll kinds up, down, left and right are 0 to 3, the same order that arrow() uses.
        // A combo box button shows the down arrow.
        int dir = kind == DFCS_SCROLLCOMBOBOX ? 1 : int(kind & 3);
        // A pressed button moves its arrow one pixel right and down. This must follow button(), or
        // the edge would move as well.
        if (pushed) {
            rc.left += 1;
            rc.right += 1;
            rc.top += 1;
            rc.bottom += 1;
        }
        arrow(hdc, rc, dir, text);
        break;
    }
    case DFC_CAPTION: {
        button(pushed);
        int w = rc.right - rc.left, h = rc.bottom - rc.top, m = std::max(2, std::min(w, h) / 4);
        // DFCS_CAPTIONCLOSE is 0, so a state without any kind bits draws the cross.
        UINT kind = state & 0xF;
        if (kind == DFCS_CAPTIONCLOSE) {
            glyphLine(hdc, rc.left + m, rc.top + m, rc.right - m, rc.bottom - m, text, 2);
            glyphLine(hdc, rc.right - m - 1, rc.top + m, rc.left + m - 1, rc.bottom - m, text, 2);
        } else if (kind == DFCS_CAPTIONMIN) {
            fillSolid(hdc, rc.left + m, rc.bottom - m - 2, rc.right - m, rc.bottom - m, text);
        } else if (kind == DFCS_CAPTIONMAX || kind == DFCS_CAPTIONRESTORE) {
            RECT b{rc.left + m, rc.top + m, rc.right - m, rc.bottom - m};
            HBRUSH br = CreateSolidBrush(text);
            // A thin frame with a two pixel band on top, standing for a window and its title bar.
            // Maximize and restore share this glyph.
            FrameRect(hdc, &b, br);
            fillSolid(hdc, b.left, b.top, b.right, b.top + 2, text);
            DeleteObject(br);
        } else {
            SetBkMode(hdc, TRANSPARENT);
            COLORREF old = SetTextColor(hdc, text);
            DrawTextW(hdc, L"?", 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SetTextColor(hdc, old);
        }
        break;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
        // Menu glyphs are drawn straight over what is already in the DC: no button, edge or
        // background is painted first.
        UINT kind = state & 0xF;
        if (kind == DFCS_MENUCHECK) {
            int w = rc.right - rc.left;
            int x0 = rc.left + w / 4, ym = rc.top + (rc.bottom - rc.top) / 2;
            glyphLine(hdc, x0, ym - 1, x0 + w / 5, ym + w / 5 - 1, text, 2);
            glyphLine(hdc, x0 + w / 5, ym + w / 5 - 1, rc.right - w / 4, ym - w / 4, text, 2);
        } else if (kind == DFCS_MENUBULLET) {
            // The bullet's diameter is a third of the shorter side, at least 2, and it is centred.
            // In a 15 by 15 rectangle d is 5 and the box starts 5 pixels in on both axes.
            int w = rc.right - rc.left, h = rc.bottom - rc.top, d = std::max(2, std::min(w, h) / 3);
            HBRUSH br = CreateSolidBrush(text);
            HGDIOBJ ob = SelectObject(hdc, br), op = SelectObject(hdc, GetStockObject(NULL_PEN));
            Ellipse(hdc, rc.left + (w - d) / 2, rc.top + (h - d) / 2, rc.left + (w + d) / 2 + 1, rc.top + (h + d) / 2 + 1);
            SelectObject(hdc, ob);
            SelectObject(hdc, op);
            DeleteObject(br);
        } else {
            arrow(hdc, rc, 3, text);
        }
        break;
    }
    default: return FALSE;
    }
    // `rc` differs from the input only where button() ran. For radio buttons, check boxes, size
    // grips and menu glyphs the caller gets the same rectangle back.
    if (state & DFCS_ADJUSTRECT)
        *rect = rc;
    return TRUE;
}

// ---- image loading ---------------------------------------------------------------------------------------------------------
namespace platform::gdi {

static QImage pickFrame(QImageReader& reader, QSize size)
{
    QImage best;
    int bestScore = INT32_MAX;
    // The reader reports 0 when it can't tell the number of images, so at least one read is always
    // tried.
    int frames = std::max(1, reader.imageCount());
    for (int i = 0; i < frames; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        QImage img = reader.read();
        if (img.isNull())
            continue;
        // The lowest score wins. With a wanted size, each pixel of difference costs 64, and depth
        // decides between equal sizes: for 32 by 32, a frame of that size scores -32 at 32 bits
        // and -8 at 8 bits, while 48 by 48 at 32 bits scores 2016.
        int score;
        if (size.isEmpty())
            score = -img.width() * img.height() - img.depth(); // largest, deepest
        else
            score = std::abs(img.width() - size.width()) * 64 + std::abs(img.height() - size.height()) * 64 -
                    img.depth();
        // The strict comparison keeps the earlier frame on a tie.
        if (score < bestScore) {
            bestScore = score;
            best = img;
        }
        if (reader.imageCount() <= 1)
            break;
    }
    return best;
}

QImage DecodeImage(const QByteArray& bytes, QSize size)
{
    // Declared before the reader, which keeps a pointer to it, so that it is destroyed after the
    // reader.
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    // Pixels are taken as stored; an orientation tag in the file is not applied.
    reader.setAutoTransform(false);
    // The size only guides the choice of frame. Nothing is scaled here, so callers that need exact
    // dimensions must do that themselves, as LoadImageW does.
    QImage img = pickFrame(reader, size);
    // Data that the Qt reader can't decode may still be a bare DIB without a file header. It has
    // to be longer than a BITMAPINFOHEADER to be tried as one.
    if (img.isNull() && bytes.size() > int(sizeof(BITMAPINFOHEADER)))
        img = DecodePackedDib(bytes.constData(), size_t(bytes.size()));
    return img;
}

QImage LoadImageFile(const QString& path, QSize size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return DecodeImage(file.readAll(), size);
}

HICON IconFromImage(const QImage& image, bool isIcon, QPoint hotspot)
{
    if (image.isNull())
        return nullptr;
    IconObj* o = NewObject<IconObj>();
    if (!o)
        return nullptr;
    // Every icon made here is stored as premultiplied ARGB, whatever format came in. DrawIconEx
    // and GetIconInfo take transparency from this alpha channel, as no separate mask is kept.
    o->img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    o->isIcon = isIcon;
    // `hotspot` counts for cursors only. An icon gets its centre instead, (16, 16) for a 32 by 32
    // image.
    o->hotspot = isIcon ? QPoint(image.width() / 2, image.height() / 2) : hotspot;
    return static_cast<HICON>(o->handle);
}

QImage IconImage(HICON icon)
{
    IconObj* o = Lookup<IconObj>(icon);
    return o ? o->img : QImage();
}

QPoint IconHotspot(HICON icon)
{
    IconObj* o = Lookup<IconObj>(icon);
    // An unknown handle gives (0, 0), which is also a possible real hotspot.
    return o ? o->hotspot : QPoint();
}

} // namespace platform::gdi

// ---- icons ----------------------------------------------------------------------------------------------------------------------
HICON CreateIconIndirect(PICONINFO info)
{
    // The mask is required even if the colour bitmap brings its own alpha; the colour bitmap is
    // optional.
    if (!info || !info->hbmMask)
        return nullptr;
    QImage mask = ImageFromBitmap(info->hbmMask);
    QImage out;
    if (info->hbmColor) {
        QImage color = ImageFromBitmap(info->hbmColor);
        // Set when at least one pixel is partly transparent. Alpha values of just 0 and 255 don't
        // count, since a bitmap whose alpha byte was never filled in looks like that; such images
        // take their transparency from the mask.
        bool hasAlpha = false;
        if (color.format() == QImage::Format_ARGB32_Premultiplied)
            for (int y = 0; y < color.height() && !hasAlpha; ++y) {
                const QRgb* l = reinterpret_cast<const QRgb*>(color.constScanLine(y));
                for (int x = 0; x < color.width(); ++x)
                    if (qAlpha(l[x]) != 0 && qAlpha(l[x]) != 255) {
                        hasAlpha = true;
                        break;
                    }
            }
        out = QImage(color.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < color.height(); ++y) {
            const QRgb* c = reinterpret_cast<const QRgb*>(color.constScanLine(y));
            QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < color.width(); ++x) {
                // A white mask pixel means transparent. Pixels beyond the edge of a smaller mask
                // count as opaque.
                bool transparent = mask.valid(x, y) && (mask.pixel(x, y) & 0xFFFFFF);
                // With real alpha the pixel is copied as it is and the mask is ignored. Otherwise
                // the mask decides between fully clear and fully opaque.
                if (hasAlpha)
                    o[x] = c[x];
                else
                    o[x] = transparent ? 0 : (c[x] | 0xFF000000);
            }
        }
    } else {
        // Monochrome: AND mask on top, XOR mask below.
        int h = mask.height() / 2;
        out = QImage(mask.width(), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < mask.width(); ++x) {
                bool andBit = mask.pixel(x, y) & 0xFFFFFF;
                bool xorBit = mask.pixel(x, y + h) & 0xFFFFFF;
                // AND 0 gives an opaque pixel, black or white by the XOR bit. AND 1 with XOR 0 is
                // transparent. AND 1 with XOR 1 would invert the screen, which an ARGB pixel can't
                // express, so it becomes black.
                out.setPixel(x, y, andBit ? (xorBit ? 0xFF000000 : 0) : (xorBit ? 0xFFFFFFFF : 0xFF000000));
            }
    }
    return IconFromImage(out, info->fIcon != 0, QPoint(int(info->xHotspot), int(info->yHotspot)));
}

BOOL GetIconInfo(HICON icon, PICONINFO info)
{
    IconObj* o = Lookup<IconObj>(icon);
    if (!o || !info)
        return FALSE;
    info->fIcon = o->isIcon;
    info->xHotspot = DWORD(o->hotspot.x());
    info->yHotspot = DWORD(o->hotspot.y());
    // Both bitmaps are made for this call and belong to the caller, who has to delete them.
    info->hbmColor = BitmapFromImage(o->img);
    QImage m(o->img.size(), QImage::Format_RGB32);
    // Rebuilds the mask from alpha: black where anything is visible, white where alpha is 0.
    // CreateIconIndirect reads masks the same way, white being transparent.
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            m.setPixel(x, y, qAlpha(o->img.pixel(x, y)) ? 0xFF000000 : 0xFFFFFFFF);
    info->hbmMask = BitmapFromImage(m);
    // The pixels are held in a 32-bit image, so the bitmap is marked as one bit deep to be
    // reported as a monochrome mask.
    if (BitmapObj* b = Lookup<BitmapObj>(info->hbmMask))
        b->bpp = 1;
    return TRUE;
}

HICON CopyIcon(HICON icon)
{
    IconObj* o = Lookup<IconObj>(icon);
    if (!o)
        return nullptr;
    HICON h = IconFromImage(o->img, o->isIcon, o->hotspot);
    // IconFromImage puts an icon's hotspot at the centre whatever it is given, so the original's
    // value is written back afterwards.
    if (IconObj* n = Lookup<IconObj>(h))
        n->hotspot = o->hotspot;
    return h;
}

BOOL DestroyIcon(HICON icon)
{
    IconObj* o = Lookup<IconObj>(icon);
    if (!o)
        return FALSE;
    // The handle is unregistered first, so that no lookup can reach the object once it is deleted.
    UnregisterObject(o);
    delete o;
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags)
{
    DCObj* dc = DCFrom(hdc);
    IconObj* o = Lookup<IconObj>(icon);
    if (!dc || !o)
        return FALSE;
    // A zero width or height is replaced separately on each axis: 32 with DI_DEFAULTSIZE,
    // otherwise the image's own size.
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? 32 : o->img.width();
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? 32 : o->img.height();
    // The brush fills the target before the icon is drawn, so translucent pixels blend with the
    // brush and not with the previous contents.
    if (flickerFree) {
        RECT rc{x, y, x + cx, y + cy};
        FillRect(hdc, &rc, flickerFree);
    }
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    // QImage shares its data until it is written to, so this is cheap, and the changes below don't
    // touch the stored icon.
    QImage img = o->img;
    if ((flags & DI_NORMAL) == DI_MASK) {
        // The mask alone: black where the icon is opaque, white elsewhere.
        QImage m(img.size(), QImage::Format_RGB32);
        for (int yy = 0; yy < m.height(); ++yy)
            for (int xx = 0; xx < m.width(); ++xx)
                m.setPixel(xx, yy, qAlpha(img.pixel(xx, yy)) ? 0xFF000000 : 0xFFFFFFFF);
        img = m;
    } else if ((flags & DI_NORMAL) == DI_IMAGE) {
        // Dropping the alpha channel makes the whole rectangle opaque. With both DI_NORMAL bits
        // set, or neither, the image keeps its alpha and blends.
        img = img.convertToFormat(QImage::Format_RGB32);
    }
    dc->setComp(p, QPainter::CompositionMode_SourceOver);
    // Scaling is done in device pixels. If the DC's mapping doubles sizes, a 16 by 16 icon is
    // stretched once to 32 by 32 and drawn at that size.
    QRect target = dc->rectToDevice(x, y, x + cx, y + cy);
    if (target.isEmpty())
        return TRUE;
    if (img.size() != target.size())
        img = img.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p->drawImage(target.topLeft(), img);
    dc->touch(target);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    // Zero sizes together with DI_DEFAULTSIZE always draw at 32 by 32, whatever size the icon is
    // stored in.
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// ---- LoadImage / CopyImage ------------------------------------------------------------------------------------------------------
namespace {
void map3dColors(QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        // Rows are read as 32-bit pixels, so the image must already be in such a format;
        // LoadImageW converts it to ARGB32 first.
        QRgb* l = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            QRgb c = l[x] & 0xFFFFFF;
            int idx = -1;
            if (c == 0x808080)
                idx = kColorBtnShadow;
            else if (c == 0xC0C0C0)
                idx = kColorBtnFace;
            else if (c == 0xDFDFDF)
                idx = kColor3dLight;
            if (idx >= 0)
                l[x] = (l[x] & 0xFF000000) | ColorRefToRgb(SysColorRaw(idx)) | 0xFF000000;
        }
    }
}
} // namespace

HANDLE LoadImageW(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (!name)
        return nullptr;
    // Names that aren't files go to the registered loader with all arguments unchanged. The flags
    // handled further down apply to files only.
    if (!(flags & LR_LOADFROMFILE)) {
        return g_resourceLoader ? g_resourceLoader(inst, name, type, cx, cy, flags) : nullptr;
    }
    // Such a name is a number in the guise of a pointer and must not be read as a string.
    if (IS_INTRESOURCE(name))
        return nullptr;
    // The size is empty as soon as one side is 0 or less. Then the largest frame of the file is
    // chosen, unless LR_DEFAULTSIZE asks for 32 by 32 for an icon or cursor.
    QSize want(cx, cy);
    if (type != IMAGE_BITMAP && want.isEmpty() && (flags & LR_DEFAULTSIZE))
        want = QSize(type == IMAGE_CURSOR ? 32 : 32, 32);
    QImage img = LoadImageFile(QString::fromWCharArray(name), want.isEmpty() ? QSize() : want);
    if (img.isNull())
        return nullptr;
    if (flags & LR_LOADTRANSPARENT) {
        QImage c = img.convertToFormat(QImage::Format_ARGB32);
        // The top left pixel sets the colour to replace. It has to be read before the loop,
        // because the loop overwrites that pixel first.
        QRgb key = c.pixel(0, 0);
        QRgb win = ColorRefToRgb(SysColorRaw(kColorWindow));
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.pixel(x, y) == key)
                    c.setPixel(x, y, win);
        img = c;
    }
    if (flags & LR_LOADMAP3DCOLORS) {
        img = img.convertToFormat(QImage::Format_ARGB32);
        map3dColors(img);
    }
    if (type == IMAGE_BITMAP) {
        // Bitmaps are scaled only if both sides are given; with one of them 0 the file's own size
        // is kept.
        if (cx > 0 && cy > 0 && img.size() != QSize(cx, cy))
            img = img.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return BitmapFromImage(img);
    }
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        // The chosen frame is merely the closest one, so it may still need scaling to the exact
        // size.
        if (!want.isEmpty() && img.size() != want)
            img = img.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return IconFromImage(img, type == IMAGE_ICON, QPoint());
    }
    return nullptr;
}

HBITMAP LoadBitmapW(HINSTANCE inst, LPCWSTR name)
{
    // Without LR_LOADFROMFILE this always goes to the resource loader; `name` is never taken as a
    // path.
    return static_cast<HBITMAP>(LoadImageW(inst, name, IMAGE_BITMAP, 0, 0, 0));
}

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags)
{
    HANDLE result = nullptr;
    if (type == IMAGE_BITMAP) {
        BitmapObj* b = Lookup<BitmapObj>(image);
        if (!b)
            return nullptr;
        QImage img = ImageFromBitmap(static_cast<HBITMAP>(image));
        // A side that is 0 keeps the source's length, without regard to proportions: a 32 by 16
        // bitmap copied with cx 64 and cy 0 becomes 64 by 16.
        if ((cx > 0 || cy > 0) && (cx != img.width() || cy != img.height()))
            img = img.scaled(cx > 0 ? cx : img.width(), cy > 0 ? cy : img.height(), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
        if (flags & LR_CREATEDIBSECTION) {
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = img.width();
            bi.bmiHeader.biHeight = img.height();
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
            BitmapObj* nb = Lookup<BitmapObj>(h);
            if (nb) {
                // A positive biHeight makes a bottom-up section, whose first row in memory is the
                // bottom one. The image is therefore flipped before its rows are copied in order.
                // The 4 bytes per pixel rest on the 32-bit depth requested above.
                QImage conv = img.convertToFormat(QImage::Format_ARGB32_Premultiplied).mirrored(false, true);
                for (int y = 0; y < conv.height(); ++y)
                    memcpy(nb->img.scanLine(y), conv.constScanLine(y), size_t(conv.width()) * 4);
            }
            result = h;
        } else {
            result = BitmapFromImage(img);
            // Carries the source's recorded depth over, so the copy of a monochrome bitmap still
            // counts as monochrome.
            if (BitmapObj* nb = Lookup<BitmapObj>(result))
                nb->bpp = b->bpp;
        }
        // The original goes only once the copy exists; after a failure the caller still has it.
        if (result && (flags & LR_COPYDELETEORG))
            DeleteObject(image);
        return result;
    }
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        IconObj* o = Lookup<IconObj>(image);
        if (!o)
            return nullptr;
        QImage img = o->img;
        if ((cx > 0 || cy > 0) && (cx != img.width() || cy != img.height()))
            img = img.scaled(cx > 0 ? cx : img.width(), cy > 0 ? cy : img.height(), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
        result = IconFromImage(img, o->isIcon, o->hotspot);
        if (result && (flags & LR_COPYDELETEORG))
            DestroyIcon(static_cast<HICON>(image));
        return result;
    }
    return nullptr;
}

// ---- DrawState ----------------------------------------------------------------------------------------------------------------
namespace {
// Draws a bitmap with its top-left at (x, y), through a memory DC (a copy when the
// bitmap is selected elsewhere).
void blitBitmap(HDC hdc, int x, int y, int cx, int cy, HBITMAP bitmap)
{
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP copy = nullptr;
    // A bitmap can be selected into one DC at a time, so a null result here leads to the copy.
    HGDIOBJ old = SelectObject(mem, bitmap);
    if (!old) {
        copy = BitmapFromImage(ImageFromBitmap(bitmap));
        if (BitmapObj* b = Lookup<BitmapObj>(copy))
            if (BitmapObj* o = Lookup<BitmapObj>(bitmap))
                b->bpp = o->bpp;
        old = SelectObject(mem, copy);
    }
    BitBlt(hdc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
    // Deselecting comes first: neither the caller's bitmap nor the copy may still be in the DC
    // when the DC and the copy are deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    if (copy)
        DeleteObject(copy);
}

// What DrawStateW was asked to draw, gathered so that the same render() can paint straight to the
// target or into a memory DC. The text pointer and the handle in `data` are borrowed from the
// caller and are not freed here.
struct StateImage {
    UINT type = DST_COMPLEX;
    UINT flags = 0;
    DRAWSTATEPROC proc = nullptr;
    LPARAM data = 0;
    WPARAM wData = 0;
    const wchar_t* text = nullptr;
    int length = 0;
    int cx = 0, cy = 0;

    // Draws the image with its top-left corner at (x, y) of `hdc`.
    BOOL render(HDC hdc, int x, int y) const
    {
        if (proc) {
            // The callback draws at (0, 0).
            POINT org;
            // Moving the window origin by (-x, -y) makes logical (0, 0) land where (x, y) was. The
            // old origin is kept in `org` and restored, so later drawing is not shifted.
            OffsetWindowOrgEx(hdc, -x, -y, &org);
            BOOL ok = proc(hdc, data, wData, cx, cy);
            SetWindowOrgEx(hdc, org.x, org.y, nullptr);
            return ok;
        }
        switch (type) {
        case DST_TEXT:
        case DST_PREFIXTEXT: {
            // DST_TEXT shows an ampersand as it is, while DST_PREFIXTEXT treats it as the mark for
            // an underlined letter.
            UINT fmt = DT_SINGLELINE | DT_NOCLIP;
            if (type == DST_TEXT)
                fmt |= DT_NOPREFIX;
            if (flags & DSS_RIGHT)
                fmt |= DT_RIGHT;
            if (flags & DSS_HIDEPREFIX)
                fmt |= DT_HIDEPREFIX;
            if (flags & DSS_PREFIXONLY)
                fmt |= DT_PREFIXONLY;
            RECT rc{x, y, x + cx, y + cy};
            DrawTextW(hdc, text, length, &rc, fmt);
            return TRUE;
        }
        case DST_ICON:
            return DrawIconEx(hdc, x, y, reinterpret_cast<HICON>(data), cx, cy, 0, nullptr, DI_NORMAL);
        case DST_BITMAP: blitBitmap(hdc, x, y, cx, cy, reinterpret_cast<HBITMAP>(data)); return TRUE;
        default: return FALSE;
        }
    }
};

// Paints `brush` on the device pixels of `ink`.
void paintInk(HDC hdc, const QRegion& ink, HBRUSH brush)
{
    if (DCObj* dc = DCFrom(hdc); dc && !ink.isEmpty() && brush)
        FillDeviceRegion(dc, ink, brush);
}
} // namespace

BOOL DrawStateW(HDC hdc, HBRUSH foreground, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x, int y, int cx,
                int cy, UINT flags)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    StateImage im;
    // The low four bits hold the image type, the higher ones the DSS_ state flags.
    im.type = flags & 0x000F;
    im.flags = flags;
    im.data = data;
    im.wData = wData;
    switch (im.type) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        // The text and its length (0: up to the terminator); the size defaults to the text's.
        im.text = reinterpret_cast<const wchar_t*>(data);
        if (!im.text)
            return FALSE;
        im.length = wData ? int(wData) : int(wcslen(im.text));
        // A callback given with text replaces DrawTextW in render(), but the text is still
        // measured below when a size is missing.
        im.proc = proc;
        if (cx == 0 || cy == 0) {
            RECT rc{0, 0, 0, 0};
            DrawTextW(hdc, im.text, im.length, &rc,
                      DT_CALCRECT | DT_SINGLELINE | (im.type == DST_TEXT ? DT_NOPREFIX : 0));
            if (!cx)
                cx = rc.right;
            if (!cy)
                cy = rc.bottom;
        }
        break;
    }
    case DST_ICON: {
        IconObj* o = Lookup<IconObj>(reinterpret_cast<HICON>(data));
        if (!o)
            return FALSE;
        if (!cx)
            cx = o->img.width();
        if (!cy)
            cy = o->img.height();
        break;
    }
    case DST_BITMAP: {
        BitmapObj* b = Lookup<BitmapObj>(reinterpret_cast<HBITMAP>(data));
        if (!b)
            return FALSE;
        if (!cx)
            cx = b->img.width();
        if (!cy)
            cy = b->img.height();
        break;
    }
    case DST_COMPLEX:
        if (!proc)
            return FALSE;
        im.proc = proc;
        break;
    default: return FALSE;
    }
    im.cx = cx;
    im.cy = cy;
    if (cx <= 0 || cy <= 0)
        return TRUE;
    // With none of these states the image goes directly to the target, in its own colours.
    if (!(flags & (DSS_DISABLED | DSS_MONO | DSS_UNION)))
        return im.render(hdc, x, y);

    // The other states work on the image's shape: render it on white, take what is not
    // white as ink, and paint the ink in the state's colours.
    QRect dev = dc->rectToDevice(x, y, x + cx, y + cy);
    if (dev.isEmpty())
        return TRUE;
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP bmp = CreateBitmap(dev.width(), dev.height(), 1, 32, nullptr);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    // White stands for "no ink". The fill comes before the mapping is changed, since its size is
    // in pixels of the bitmap.
    PatBlt(mem, 0, 0, dev.width(), dev.height(), WHITENESS);
    // The bitmap is as large as the image on the device. When that differs from cx by cy, the
    // mapping makes cx by cy units fill it: with cx 100 and a device width of 200, one unit covers
    // two pixels.
    if (dev.width() != cx || dev.height() != cy) {
        SetMapMode(mem, MM_ANISOTROPIC);
        SetWindowExtEx(mem, cx, cy, nullptr);
        SetViewportExtEx(mem, dev.width(), dev.height(), nullptr);
    }
    // A new memory DC has the default font, so the target's current font is borrowed to draw the
    // text as it would appear there.
    HGDIOBJ oldFont = SelectObject(mem, GetCurrentObject(hdc, OBJ_FONT));
    SetTextColor(mem, RGB(0, 0, 0));
    SetBkMode(mem, TRANSPARENT);
    BOOL ok = im.render(mem, 0, 0);
    SelectObject(mem, oldFont);
    QImage shape = ImageFromBitmap(bmp);
    SelectObject(mem, oldBmp);
    DeleteDC(mem);
    DeleteObject(bmp);

    // Text drawn by a callback is treated like a picture, where any pixel that isn't white is ink.
    bool text = (im.type == DST_TEXT || im.type == DST_PREFIXTEXT) && !im.proc;
    QRegion ink;
    for (int j = 0; j < shape.height(); ++j) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(j));
        int start = -1;
        // Collects runs of ink as one-row rectangles. The loop goes one step past the last column,
        // where `on` stays false, to close a run that touches the right edge: in a row 8 wide with
        // ink at 5 to 7, i = 8 adds a rectangle of width 3.
        for (int i = 0; i <= shape.width(); ++i) {
            bool on = false;
            if (i < shape.width()) {
                QRgb c = row[i] & 0xFFFFFF;
                // Smoothed glyph edges count as ink when they are dark.
                on = text ? qGray(c) < 128 : c != 0xFFFFFF;
                // Dithering keeps every other pixel of the device.
                if (on && (flags & DSS_UNION) && ((dev.x() + i + dev.y() + j) & 1))
                    on = false;
            }
            if (on && start < 0)
                start = i;
            if (!on && start >= 0) {
                ink += QRect(dev.x() + start, dev.y() + j, i - start, 1);
                start = -1;
            }
        }
    }
    if (flags & DSS_DISABLED) {
        // Embossed: the shape in the highlight colour one pixel down and right, then
        // in the shadow colour in place.
        HBRUSH light = CreateSolidBrush(SysColorRaw(kColorBtnHighlight));
        HBRUSH shadow = CreateSolidBrush(SysColorRaw(kColorBtnShadow));
        // The highlight goes first so that the shadow covers it wherever they overlap, leaving a
        // light rim at the lower right.
        paintInk(hdc, ink.translated(1, 1), light);
        paintInk(hdc, ink, shadow);
        DeleteObject(light);
        DeleteObject(shadow);
    } else {
        // Mono and dithered images take the foreground brush (the text colour without one).
        HBRUSH own = foreground ? nullptr : CreateSolidBrush(GetTextColor(hdc));
        paintInk(hdc, ink, foreground ? foreground : own);
        // Only the brush made here is deleted; `foreground` remains the caller's.
        if (own)
            DeleteObject(own);
    }
    return ok;
}
