// Drawing helpers of the controls: colours with alpha, gradients, frames,
// images (source strips, nine-grid corners, masks, fading, tiling), plain text
// through the layer's GDI (so it measures as GetTextExtentPoint32 does), and
// simple-HTML text.
#include "dui_internal.h"

#include "gdi/gdi_internal.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace DuiLib {

using namespace detail;

// ---- CRenderClip -----------------------------------------------------------------------------------
CRenderClip::~CRenderClip()
{
    // A clip that was never generated has no device context and nothing to restore.
    if (!hDC)
        return;
    ::SelectClipRgn(hDC, hOldRgn);
    // SelectClipRgn works on a copy of the region, so both handles still belong to this object and
    // are deleted here. A null hOldRgn means there was no clip before, and selecting null has just
    // removed ours.
    if (hOldRgn)
        ::DeleteObject(hOldRgn);
    if (hRgn)
        ::DeleteObject(hRgn);
}

namespace {
// Returns a copy of the present clip region that the caller must delete, or null if none is set.
// GetClipRgn needs an existing region to fill, hence the empty one, and reports 1 only when it did
// so.
HRGN CurrentClip(HDC hDC)
{
    HRGN old = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetClipRgn(hDC, old) != 1) {
        ::DeleteObject(old);
        return nullptr;
    }
    return old;
}
} // namespace

// Narrows the clip to rc for as long as the clip object lives. It must be a fresh object, since
// its handles are overwritten without being deleted.
void CRenderClip::GenerateClip(HDC hDC, RECT rc, CRenderClip& clip)
{
    clip.hDC = hDC;
    clip.rcItem = rc;
    clip.hOldRgn = CurrentClip(hDC);
    clip.hRgn = ::CreateRectRgnIndirect(&rc);
    // Intersecting with the former clip makes nested clips only ever shrink, so a child cannot
    // paint outside its parent's area.
    if (clip.hOldRgn)
        ::CombineRgn(clip.hRgn, clip.hRgn, clip.hOldRgn, RGN_AND);
    ::SelectClipRgn(hDC, clip.hRgn);
}

// The visible area is the overlap of three shapes: rc, the rounded rcItem, and the clip that was
// set before. The same rules apply as for GenerateClip.
void CRenderClip::GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height, CRenderClip& clip)
{
    clip.hDC = hDC;
    clip.rcItem = rc;
    clip.hOldRgn = CurrentClip(hDC);
    clip.hRgn = ::CreateRectRgnIndirect(&rc);
    // The right and bottom edges are passed one further out: an item from 0 to 100 gives a region
    // made from 0 to 101. The overlap with rc still bounds the result.
    HRGN round = ::CreateRoundRectRgn(rcItem.left, rcItem.top, rcItem.right + 1, rcItem.bottom + 1, width, height);
    ::CombineRgn(clip.hRgn, clip.hRgn, round, RGN_AND);
    ::DeleteObject(round);
    if (clip.hOldRgn)
        ::CombineRgn(clip.hRgn, clip.hRgn, clip.hOldRgn, RGN_AND);
    ::SelectClipRgn(hDC, clip.hRgn);
}

// Lifts the clip for a while without giving it up. UseOldClipEnd must follow to put it back; a
// null hOldRgn means drawing without a clip in between.
void CRenderClip::UseOldClipBegin(HDC hDC, CRenderClip& clip)
{
    ::SelectClipRgn(hDC, clip.hOldRgn);
}

void CRenderClip::UseOldClipEnd(HDC hDC, CRenderClip& clip)
{
    ::SelectClipRgn(hDC, clip.hRgn);
}

// ---- colours ---------------------------------------------------------------------------------------
COLORREF CRenderEngine::ToColorRef(DWORD dwColor)
{
    // The input has red in the higher byte and COLORREF has it in the lowest, so the ends swap:
    // 0xFF112233 becomes 0x00332211. The alpha byte is lost.
    return RGB((dwColor >> 16) & 0xFF, (dwColor >> 8) & 0xFF, dwColor & 0xFF);
}

// Shifts hue, saturation and lightness. H is in degrees with 180 as no change, S and L are
// percentages with 100 as no change. The neutral setting returns early, which also avoids rounding
// by the conversion.
DWORD CRenderEngine::AdjustColor(DWORD dwColor, short H, short S, short L)
{
    if (H == 180 && S == 100 && L == 100)
        return dwColor;
    QColor c = ArgbColor(dwColor);
    float h, s, l, a;
    c.getHslF(&h, &s, &l, &a);
    // Qt gives a grey no hue and reports it as negative; such a colour is left unturned. Otherwise
    // H 270 adds 0.25 of a circle, and H 0 subtracts 0.5. Adding 1 before fmod keeps the result
    // from going negative: 0.2 - 0.5 + 1 gives 0.7.
    if (h >= 0)
        h = std::fmod(h + float(H - 180) / 360.0f + 1.0f, 1.0f);
    s = std::clamp(s * float(S) / 100.0f, 0.0f, 1.0f);
    // Values above 100 can overshoot, so they are capped: a lightness of 0.6 with L at 200 would
    // be 1.2 and becomes 1, which is white.
    l = std::clamp(l * float(L) / 100.0f, 0.0f, 1.0f);
    QColor out = QColor::fromHslF(h < 0 ? 0 : h, s, l, a);
    // The alpha bits are copied from the input, so they come through the conversion exactly.
    return (dwColor & 0xFF000000) | (DWORD(out.red()) << 16) | (DWORD(out.green()) << 8) | DWORD(out.blue());
}

namespace {

// Fetches the painter of the device context and puts it into a known state. The painter keeps its
// settings between calls, so a pen, opacity or smoothing left by the last drawing would otherwise
// affect the next. May return null, which each caller tests.
QPainter* Begin(HDC hDC)
{
    QPainter* p = PainterOf(hDC);
    if (p) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setOpacity(1.0);
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::NoBrush);
    }
    return p;
}

QRect ToQRect(const RECT& rc)
{
    // Built from width and height because QRect's right() and bottom() are inclusive: a RECT from
    // 10 to 20 is 10 wide and its right() is 19.
    return QRect(int(rc.left), int(rc.top), int(rc.right - rc.left), int(rc.bottom - rc.top));
}

} // namespace

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color)
{
    // A value up to 0x00FFFFFF has an alpha byte of zero and would not be seen, so nothing is
    // drawn. DrawLine, DrawRect and DrawRoundRect use the same test.
    if (color <= 0x00FFFFFF || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    if (QPainter* p = Begin(hDC))
        p->fillRect(ToQRect(rc), ArgbColor(color));
}

void CRenderEngine::DrawGradient(HDC hDC, const RECT& rc, DWORD dwFirst, DWORD dwSecond, bool bVertical, int)
{
    QPainter* p = Begin(hDC);
    if (!p || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    QRect r = ToQRect(rc);
    // The gradient ends on the last pixel row or column inside the rectangle, as QRect corners are
    // inclusive: at height 10 it runs over 9 steps, from the first row to the tenth.
    QLinearGradient g(r.topLeft(), bVertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, ArgbColor(dwFirst));
    g.setColorAt(1, ArgbColor(dwSecond));
    p->fillRect(r, QBrush(g));
}

namespace {
Qt::PenStyle PenStyleOf(int nStyle)
{
    // The mask removes the other pen bits, such as cap and join, before comparing. Styles not
    // listed, PS_SOLID among them, come out solid.
    switch (nStyle & PS_STYLE_MASK) {
    case PS_DASH:
        return Qt::DashLine;
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_NULL:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}
} // namespace

void CRenderEngine::DrawLine(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle)
{
    QPainter* p = Begin(hDC);
    if (!p || dwPenColor <= 0x00FFFFFF)
        return;
    QPen pen(ArgbColor(dwPenColor), nSize < 1 ? 1 : nSize, PenStyleOf(nStyle));
    pen.setCapStyle(Qt::FlatCap);
    p->setPen(pen);
    // A pen is centred on its path. With an odd width the path is moved to the middle of the
    // pixels: a line of width 1 at 10 runs at 10.5 and covers exactly 10 to 11. Even widths
    // already end on pixel borders.
    double off = (nSize % 2) ? 0.5 : 0.0;
    p->drawLine(QPointF(rc.left + off, rc.top + off), QPointF(rc.right + off, rc.bottom + off));
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle)
{
    if (dwPenColor <= 0x00FFFFFF || nSize <= 0)
        return;
    if ((nStyle & PS_STYLE_MASK) != PS_SOLID) {
        QPainter* p = Begin(hDC);
        if (!p)
            return;
        QPen pen(ArgbColor(dwPenColor), nSize, PenStyleOf(nStyle));
        pen.setJoinStyle(Qt::MiterJoin);
        p->setPen(pen);
        // The pen reaches half its width to each side, so the path is moved inwards by that much
        // and the frame stays within rc.
        double half = nSize / 2.0;
        p->drawRect(QRectF(rc.left + half, rc.top + half, rc.right - rc.left - nSize, rc.bottom - rc.top - nSize));
        return;
    }
    // A solid frame inside the rectangle, drawn as four bands (exact pixels, alpha kept).
    RECT top{rc.left, rc.top, rc.right, std::min<LONG>(rc.top + nSize, rc.bottom)};
    // For a rectangle of 100 by 50 and nSize 2 the bands are rows 0 to 2 and 48 to 50, with the
    // sides filling rows 2 to 48. The corners belong to top and bottom only, so a translucent
    // colour is not laid on twice. In a rectangle 3 high the bottom band starts at row 2 where the
    // top one ends, and the sides have no height and are skipped by DrawColor.
    RECT bottom{rc.left, std::max<LONG>(rc.bottom - nSize, top.bottom), rc.right, rc.bottom};
    RECT left{rc.left, top.bottom, std::min<LONG>(rc.left + nSize, rc.right), bottom.top};
    RECT right{std::max<LONG>(rc.right - nSize, left.right), top.bottom, rc.right, bottom.top};
    DrawColor(hDC, top, dwPenColor);
    DrawColor(hDC, bottom, dwPenColor);
    DrawColor(hDC, left, dwPenColor);
    DrawColor(hDC, right, dwPenColor);
}

void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int width, int height, int nSize, DWORD dwPenColor,
                                  int nStyle)
{
    QPainter* p = Begin(hDC);
    if (!p || dwPenColor <= 0x00FFFFFF || nSize <= 0)
        return;
    // Curves need smoothing; the next Begin turns it off again for straight shapes.
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(ArgbColor(dwPenColor), nSize, PenStyleOf(nStyle)));
    double half = nSize / 2.0;
    // width and height are the full axes of the corner ellipse, as in GDI, while Qt wants radii:
    // 10 becomes 5.
    p->drawRoundedRect(QRectF(rc.left + half, rc.top + half, rc.right - rc.left - nSize, rc.bottom - rc.top - nSize),
                       width / 2.0, height / 2.0);
}

// ---- images ------------------------------------------------------------------------------------------
TImageInfo* CRenderEngine::LoadImage(STRINGorID bitmap, LPCTSTR type, DWORD mask)
{
    if (IS_INTRESOURCE(bitmap.m_lpstr))
        return nullptr;  // images by resource number are not part of the skins
    QImage img = SkinImage(ToQ(bitmap.m_lpstr), mask);
    if (img.isNull())
        return nullptr;
    auto* info = new TImageInfo;
    info->hBitmap = platform::gdi::BitmapFromImage(img);
    info->nX = img.width();
    info->nY = img.height();
    info->bAlpha = img.hasAlphaChannel();
    info->sResType = type;
    info->dwMask = mask;
    return info;
}

void CRenderEngine::FreeImage(TImageInfo* bitmap, bool bDelete)
{
    if (!bitmap)
        return;
    if (bitmap->hBitmap)
        ::DeleteObject(bitmap->hBitmap);
    // With bDelete false the record lives on, and the cleared handle keeps a second call from
    // deleting the bitmap twice.
    bitmap->hBitmap = nullptr;
    if (bDelete)
        delete bitmap;
}

namespace {

// What an image string asks for, with defaults for whatever it leaves out. Rectangles are in the
// order left, top, right, bottom; in corner they are border widths and not positions.
struct ImageDesc {
    QString file;
    RECT dest{0, 0, 0, 0};
    // Needed because a rectangle of zeros may be written on purpose; without a dest the image
    // fills the whole item, and without a source the whole image is used.
    bool hasDest = false;
    RECT source{0, 0, 0, 0};
    bool hasSource = false;
    RECT corner{0, 0, 0, 0};
    DWORD mask = 0;
    // Opacity from 0 to 255; DrawImageString clamps values outside that range.
    int fade = 255;
    bool hole = false;
    bool xtiled = false;
    bool ytiled = false;
};

// "file='x' source='...'" or a bare file name.
void ParseImageDesc(const QString& s, ImageDesc& desc)
{
    // Without an equals sign the whole text is a file name, possibly with spaces inside. Blank
    // text changes nothing.
    if (!s.contains(QLatin1Char('='))) {
        if (!s.trimmed().isEmpty())
            desc.file = s.trimmed();
        return;
    }
    int i = 0;
    const int n = int(s.size());
    // Each round reads one key, an equals sign and a value, with blanks allowed around the sign.
    // Fields whose key does not occur keep their value, so a second call with another string works
    // as an override of the first.
    while (i < n) {
        while (i < n && s.at(i).isSpace())
            ++i;
        int keyStart = i;
        while (i < n && s.at(i) != QLatin1Char('=') && !s.at(i).isSpace())
            ++i;
        QString key = s.mid(keyStart, i - keyStart).toLower();
        while (i < n && s.at(i).isSpace())
            ++i;
        // A word with no equals sign after it ends the parse; what was read before it stays in
        // effect.
        if (i >= n || s.at(i) != QLatin1Char('='))
            break;
        ++i;
        while (i < n && s.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        QChar quote = s.at(i);
        QString value;
        if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
            ++i;
            int vs = i;
            // Spaces and the other kind of quote may stand inside a quoted value. If the closing
            // quote is absent, the value runs to the end of the text and the loop then stops.
            while (i < n && s.at(i) != quote)
                ++i;
            value = s.mid(vs, i - vs);
            ++i;
        } else {
            int vs = i;
            while (i < n && !s.at(i).isSpace())
                ++i;
            value = s.mid(vs, i - vs);
        }
        std::wstring w = value.toStdWString();
        // Keys were lower-cased above, so their case does not matter. A key that is not listed is
        // skipped together with its value.
        if (key == QLatin1String("file") || key == QLatin1String("res"))
            desc.file = value;
        else if (key == QLatin1String("dest")) {
            desc.dest = ParseRect(w.c_str());
            desc.hasDest = true;
        } else if (key == QLatin1String("source")) {
            desc.source = ParseRect(w.c_str());
            desc.hasSource = true;
        } else if (key == QLatin1String("corner"))
            desc.corner = ParseRect(w.c_str());
        else if (key == QLatin1String("mask"))
            desc.mask = ParseColor(w.c_str());
        else if (key == QLatin1String("fade"))
            desc.fade = value.toInt();
        else if (key == QLatin1String("hole"))
            desc.hole = ParseBool(w.c_str());
        else if (key == QLatin1String("xtiled"))
            desc.xtiled = ParseBool(w.c_str());
        else if (key == QLatin1String("ytiled"))
            desc.ytiled = ParseBool(w.c_str());
    }
}

// Draws one source rectangle into one target, stretched on an axis that is not tiled and repeated
// in its own size on one that is.
void DrawPart(QPainter* p, const QImage& img, const QRect& dst, const QRect& src, bool xtiled, bool ytiled)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    if (!xtiled && !ytiled) {
        p->drawImage(dst, img, src);
        return;
    }
    // On a stretched axis the step is the whole target, so that loop runs once. Both steps are
    // above zero because empty rectangles returned earlier, and the loops therefore end.
    int stepX = xtiled ? src.width() : dst.width();
    int stepY = ytiled ? src.height() : dst.height();
    p->save();
    // Cuts off the last tile: a target 25 wide with a source 10 wide gets tiles at 0, 10 and 20,
    // the third showing only 5. Intersecting keeps the clip already set, and save and restore
    // bring it back afterwards.
    p->setClipRect(dst, Qt::IntersectClip);
    for (int y = dst.top(); y < dst.top() + dst.height(); y += stepY)
        for (int x = dst.left(); x < dst.left() + dst.width(); x += stepX)
            p->drawImage(QRect(x, y, stepX, stepY), img, src);
    p->restore();
}

} // namespace

// Reads the description, finds the image and paints it into rcItem. False means there is no usable
// image or no painter; true is also returned when the image exists but nothing of it needs
// painting. A caller can thus tell an absent image from a hidden one.
bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI*, const RECT& rcItem, const RECT& rcPaint,
                                    LPCTSTR pStrImage, LPCTSTR pStrModify)
{
    if (!pStrImage || !*pStrImage)
        return false;
    ImageDesc desc;
    ParseImageDesc(ToQ(pStrImage), desc);
    // The second string is parsed into the same record, so it replaces only the keys it names, for
    // example just the source strip for another state.
    if (pStrModify && *pStrModify)
        ParseImageDesc(ToQ(pStrModify), desc);
    if (desc.file.isEmpty())
        return false;
    QImage img = SkinImage(desc.file, desc.mask);
    if (img.isNull())
        return false;
    QRect item = ToQRect(rcItem);
    QRect dst = item;
    if (desc.hasDest) {
        // dest is relative to the item. The 1 is taken off since QRect corners are inclusive: an
        // item at 100 with dest 10 to 30 gives 110 to 129, which is 20 pixels.
        dst = QRect(QPoint(int(rcItem.left + desc.dest.left), int(rcItem.top + desc.dest.top)),
                    QPoint(int(rcItem.left + desc.dest.right) - 1, int(rcItem.top + desc.dest.bottom) - 1));
        // A dest reaching past the item is shortened to the item's edge. The source is not
        // shortened with it, so the picture is squeezed and not cropped.
        if (dst.right() >= item.left() + item.width())
            dst.setRight(item.right());
        if (dst.bottom() >= item.top() + item.height())
            dst.setBottom(item.bottom());
    }
    QRect src = img.rect();
    if (desc.hasSource) {
        src = QRect(QPoint(int(desc.source.left), int(desc.source.top)),
                    QPoint(int(desc.source.right) - 1, int(desc.source.bottom) - 1))
                  .intersected(img.rect());
    }
    if (dst.isEmpty() || src.isEmpty())
        return true;
    RECT visible;
    // Only asks whether the item touches the area being painted. The overlap is not used as a
    // clip.
    if (!::IntersectRect(&visible, &rcItem, &rcPaint))
        return true;
    QPainter* p = Begin(hDC);
    if (!p)
        return false;
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->setOpacity(std::clamp(desc.fade, 0, 255) / 255.0);
    const RECT& c = desc.corner;
    // With no corner sizes the picture is one part, which may be tiled on both axes.
    if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
        DrawPart(p, img, dst, src, desc.xtiled, desc.ytiled);
    } else {
        // Nine parts: corners kept, edges stretched (or tiled), centre stretched unless a hole.
        int sx[4] = {src.left(), src.left() + int(c.left), src.left() + src.width() - int(c.right),
                     src.left() + src.width()};
        int sy[4] = {src.top(), src.top() + int(c.top), src.top() + src.height() - int(c.bottom),
                     src.top() + src.height()};
        // The corner sizes are the same in source and target, so corners are not scaled. With a
        // source 30 wide, a target 100 wide and corners 4 and 6, the source cuts are 0, 4, 24, 30
        // and the target cuts 0, 4, 94, 100: the middle 20 pixels fill 90.
        int dx[4] = {dst.left(), dst.left() + int(c.left), dst.left() + dst.width() - int(c.right),
                     dst.left() + dst.width()};
        int dy[4] = {dst.top(), dst.top() + int(c.top), dst.top() + dst.height() - int(c.bottom),
                     dst.top() + dst.height()};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && desc.hole)
                    continue;
                QRect d(QPoint(dx[col], dy[row]), QPoint(dx[col + 1] - 1, dy[row + 1] - 1));
                QRect s(QPoint(sx[col], sy[row]), QPoint(sx[col + 1] - 1, sy[row + 1] - 1));
                // Tiling applies along an edge only: xtiled to the middle column and ytiled to the
                // middle row. A middle part left without size by large corners is empty and
                // skipped in DrawPart.
                DrawPart(p, img, d, s, col == 1 && desc.xtiled, row == 1 && desc.ytiled);
            }
    }
    p->setOpacity(1.0);
    return true;
}

// ---- text ---------------------------------------------------------------------------------------------
void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                             int iFont, UINT uStyle)
{
    if (!pstrText || !pManager)
        return;
    // Empty text draws nothing, but a DT_CALCRECT caller still needs rc to be worked out.
    if (!*pstrText && !(uStyle & DT_CALCRECT))
        return;
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ToColorRef(dwTextColor));
    // The former font is put back after drawing, because the device context is shared with other
    // drawing code.
    HGDIOBJ hOldFont = ::SelectObject(hDC, pManager->GetFont(iFont));
    ::DrawTextW(hDC, pstrText, -1, &rc, uStyle | DT_NOPREFIX);
    ::SelectObject(hDC, hOldFont);
}

SIZE CRenderEngine::GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont, UINT)
{
    SIZE size{0, 0};
    if (!pstrText || !pManager)
        return size;
    // Measuring may happen outside painting, with no context at hand; the manager's own is used
    // then.
    HDC dc = hDC ? hDC : pManager->GetPaintDC();
    HGDIOBJ hOldFont = ::SelectObject(dc, pManager->GetFont(iFont));
    ::GetTextExtentPoint32W(dc, pstrText, int(std::wcslen(pstrText)), &size);
    ::SelectObject(dc, hOldFont);
    return size;
}

namespace detail {

void DrawSkinText(HDC hDC, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, int font, UINT style, bool html)
{
    if (html) {
        // Zero links as capacity makes DrawHtmlText draw the links without reporting where they
        // are.
        int nLinks = 0;
        CRenderEngine::DrawHtmlText(hDC, pm, rc, text, color, nullptr, nullptr, nLinks, style, font);
    } else {
        CRenderEngine::DrawText(hDC, pm, rc, text, color, font, style);
    }
}

// Measures the first len characters of text, so a caller can ask for the width of a prefix; len
// must not exceed the text.
SIZE MeasureText(CPaintManagerUI* pm, int font, const wchar_t* text, int len)
{
    SIZE size{0, 0};
    if (!pm || !text)
        return size;
    HDC dc = pm->GetPaintDC();
    HGDIOBJ old = ::SelectObject(dc, pm->GetFont(font));
    ::GetTextExtentPoint32W(dc, text, len, &size);
    // Empty text still has a line height, taken from the font, so an empty field or line does not
    // collapse to nothing.
    if (len == 0) {
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        size.cy = tm.tmHeight;
    }
    ::SelectObject(dc, old);
    return size;
}

// Splits simple markup into runs of equal style. Tags may be written in angle brackets or braces.
// For hi between an opening and a closing b tag, the opening pushes a bold style, the closing
// flushes hi as one bold run and then pops. Link targets go into links, and runs refer to them by
// index.
std::vector<HtmlRun> ParseHtml(const QString& text, std::vector<QString>* links)
{
    std::vector<HtmlRun> runs;
    struct Style {
        bool bold = false, italic = false, underline = false;
        int font = -1;
        DWORD color = 0;
        int link = -1;
    };
    // The bottom entry is the plain style and is never popped, so back() always has something to
    // return.
    std::vector<Style> stack{Style{}};
    QString current;
    // Ends the current run with the style on top of the stack. It must be called before the stack
    // changes, or text already collected would get the style of the tag that follows it.
    auto flush = [&]() {
        if (current.isEmpty())
            return;
        HtmlRun r;
        const Style& st = stack.back();
        r.text = current;
        r.bold = st.bold;
        r.italic = st.italic;
        r.underline = st.underline;
        r.font = st.font;
        r.color = st.color;
        r.link = st.link;
        runs.push_back(r);
        current.clear();
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        QChar ch = text.at(i);
        if (ch == QLatin1Char('<') || ch == QLatin1Char('{')) {
            QChar close = ch == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char('}');
            int end = text.indexOf(close, i + 1);
            // A bracket that is never closed is ordinary text.
            if (end < 0) {
                current += ch;
                continue;
            }
            QString tag = text.mid(i + 1, end - i - 1).trimmed();
            QString name = tag.section(QLatin1Char(' '), 0, 0).toLower();
            QString arg = tag.section(QLatin1Char(' '), 1).trimmed();
            bool closing = name.startsWith(QLatin1Char('/'));
            if (closing)
                name = name.mid(1);
            static const QStringList known = {QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("u"),
                                              QStringLiteral("c"), QStringLiteral("f"), QStringLiteral("a"),
                                              QStringLiteral("n"), QStringLiteral("p"), QStringLiteral("s"),
                                              QStringLiteral("x"), QStringLiteral("y")};
            // Unknown tags are shown as written, so text that merely contains brackets is not
            // lost.
            if (!known.contains(name)) {
                current += text.mid(i, end - i + 1);
                i = end;
                continue;
            }
            flush();
            i = end;
            if (name == QLatin1String("n") || name == QLatin1String("p")) {
                HtmlRun r;
                r.newline = true;
                runs.push_back(r);
                continue;
            }
            // These tags vanish while the text between them stays. They are handled ahead of the
            // closing test because they push no style, so their closing form must not pop one.
            if (name == QLatin1String("x") || name == QLatin1String("y") || name == QLatin1String("s"))
                continue;
            if (closing) {
                // A closing tag ends the innermost style whatever its name, so tags have to be
                // nested properly. One too many is ignored.
                if (stack.size() > 1)
                    stack.pop_back();
                continue;
            }
            // The new style starts as a copy of the current one, so nested tags add up: i inside b
            // is bold and italic.
            Style st = stack.back();
            if (name == QLatin1String("b"))
                st.bold = true;
            else if (name == QLatin1String("i"))
                st.italic = true;
            else if (name == QLatin1String("u"))
                st.underline = true;
            else if (name == QLatin1String("f"))
                st.font = arg.toInt();
            else if (name == QLatin1String("c")) {
                std::wstring w = arg.toStdWString();
                DWORD c = ParseColor(w.c_str());
                // A colour without alpha is made opaque. DrawHtmlText reads 0 as no colour of its
                // own, so black has to be stored as 0xFF000000 to be told apart from that.
                st.color = (c & 0xFF000000) ? c : (c | 0xFF000000);
            } else if (name == QLatin1String("a")) {
                // Without a list there is no index to give, and the link is only underlined.
                if (links) {
                    st.link = int(links->size());
                    links->push_back(arg);
                }
                st.underline = true;
            }
            stack.push_back(st);
        } else if (ch == QLatin1Char('\n')) {
            flush();
            HtmlRun r;
            r.newline = true;
            runs.push_back(r);
        } else if (ch != QLatin1Char('\r')) {
            current += ch;
        }
    }
    flush();
    return runs;
}

} // namespace detail

namespace {

// Bold/italic/underline variants of a font, made once.
HFONT StyledFont(HFONT base, bool bold, bool italic, bool underline)
{
    // Nothing to add, so the base font itself is returned, not a copy.
    if (!bold && !italic && !underline)
        return base;
    // The cache keeps the fonts it makes for the rest of the program, so callers must not delete
    // what they get. It spares making a font for every run on every paint.
    static std::map<std::tuple<HFONT, bool, bool, bool>, HFONT> cache;
    auto key = std::make_tuple(base, bold, italic, underline);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    LOGFONTW lf{};
    ::GetObjectW(base, sizeof lf, &lf);
    // Styles are only ever switched on: a base font that is already bold stays bold when the flag
    // is false.
    if (bold)
        lf.lfWeight = FW_BOLD;
    if (italic)
        lf.lfItalic = TRUE;
    if (underline)
        lf.lfUnderline = TRUE;
    HFONT f = ::CreateFontIndirectW(&lf);
    cache[key] = f;
    return f;
}

} // namespace

// Works in two passes: the runs are first broken into lines of measured pieces, then the lines are
// placed and drawn. Alignment needs the width of each line and the total height beforehand, which
// is why nothing is drawn in the first pass. nLinkRects goes in as the capacity of pLinks and
// sLinks and comes out as the number filled.
void CRenderEngine::DrawHtmlText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                                 RECT* pLinks, CDuiString* sLinks, int& nLinkRects, UINT uStyle, int iFont)
{
    int capacity = nLinkRects;
    nLinkRects = 0;
    if (!pstrText || !pManager)
        return;
    std::vector<QString> links;
    std::vector<HtmlRun> runs = ParseHtml(ToQ(pstrText), &links);
    const bool single = (uStyle & DT_SINGLELINE) != 0;
    const int width = int(rc.right - rc.left);

    // A stretch of text in one font on one line. x is its distance from the start of the line, so
    // the whole line can be moved for centring.
    struct Piece {
        std::wstring text;
        HFONT font;
        DWORD color;
        int link;
        int x;
        SIZE size;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int height = 0;
    };
    std::vector<Line> lines(1);
    auto fontOf = [&](const HtmlRun& r) {
        return StyledFont(pManager->GetFont(r.font >= 0 ? r.font : iFont), r.bold, r.italic, r.underline);
    };
    // Gives empty text the height of the font, which blank lines use.
    auto measure = [&](HFONT f, const std::wstring& s) {
        SIZE sz{0, 0};
        HGDIOBJ old = ::SelectObject(hDC, f);
        ::GetTextExtentPoint32W(hDC, s.c_str(), int(s.size()), &sz);
        if (s.empty()) {
            TEXTMETRICW tm{};
            ::GetTextMetricsW(hDC, &tm);
            sz.cy = tm.tmHeight;
        }
        ::SelectObject(hDC, old);
        return sz;
    };
    for (const HtmlRun& r : runs) {
        // In single-line mode breaks are skipped and the text goes on in the same line.
        if (r.newline) {
            if (single)
                continue;
            if (lines.back().height == 0)
                lines.back().height = int(measure(pManager->GetFont(iFont), L"").cy);
            lines.emplace_back();
            continue;
        }
        HFONT f = fontOf(r);
        std::wstring rest = r.text.toStdWString();
        while (!rest.empty()) {
            // Taken afresh in each round, since adding a line may move the others in memory.
            Line& line = lines.back();
            std::wstring take = rest;
            SIZE sz = measure(f, take);
            // Wrapping is for multi-line text with a real width; a rectangle of zero width leaves
            // the lines unbroken.
            if (!single && line.width + sz.cx > width && width > 0) {
                // Fit as many characters as possible (breaking after spaces when there are some).
                size_t fit = 0;
                for (size_t k = 1; k <= rest.size(); ++k) {
                    if (line.width + measure(f, rest.substr(0, k)).cx > width)
                        break;
                    fit = k;
                }
                // Looks back from the last fitting character for a space. In hello world with 8
                // characters fitting, the space is at 5, so fit becomes 6: hello and its space
                // stay and world moves down. Without a space the word itself is cut.
                size_t space = rest.rfind(L' ', fit ? fit - 1 : 0);
                if (fit < rest.size() && space != std::wstring::npos && space > 0 && space < fit)
                    fit = space + 1;
                // On an empty line at least one character is taken even if it is too wide.
                // Otherwise the loop would add empty lines for ever.
                if (fit == 0 && line.pieces.empty())
                    fit = 1;
                // Nothing fits behind the pieces already there, so the same text is tried again on
                // a new line.
                if (fit == 0) {
                    lines.emplace_back();
                    continue;
                }
                take = rest.substr(0, fit);
                sz = measure(f, take);
            }
            Piece pc{take, f, r.color ? r.color : dwTextColor, r.link, line.width, sz};
            line.width += int(sz.cx);
            line.height = std::max(line.height, int(sz.cy));
            line.pieces.push_back(pc);
            rest.erase(0, take.size());
            if (!rest.empty())
                lines.emplace_back();
        }
    }
    int total = 0;
    for (auto& l : lines) {
        // Covers a line that got no pieces, such as the one after a final break, so that it still
        // counts in the total height.
        if (l.height == 0)
            l.height = int(measure(pManager->GetFont(iFont), L"").cy);
        total += l.height;
    }
    // Only measures: rc is resized from its top left corner, nothing is drawn and the link count
    // stays 0.
    if (uStyle & DT_CALCRECT) {
        int w = 0;
        for (auto& l : lines)
            w = std::max(w, l.width);
        rc.right = rc.left + w;
        rc.bottom = rc.top + total;
        return;
    }
    int y = int(rc.top);
    // The whole block of lines is placed at once: with a height of 100 and lines totalling 40 it
    // starts 30 down. This works for several lines too, unlike DT_VCENTER in DrawTextW.
    if (uStyle & DT_VCENTER)
        y = int(rc.top) + (int(rc.bottom - rc.top) - total) / 2;
    else if (uStyle & DT_BOTTOM)
        y = int(rc.bottom) - total;
    ::SetBkMode(hDC, TRANSPARENT);
    for (auto& l : lines) {
        int x = int(rc.left);
        if (uStyle & DT_CENTER)
            x = int(rc.left) + (width - l.width) / 2;
        else if (uStyle & DT_RIGHT)
            x = int(rc.right) - l.width;
        for (auto& pc : l.pieces) {
            int px = x + pc.x;
            // Pieces of different font size share the bottom of the line: a piece 14 high in a
            // line of 20 is drawn 6 lower.
            int py = y + l.height - int(pc.size.cy);
            HGDIOBJ old = ::SelectObject(hDC, pc.font);
            ::SetTextColor(hDC, ToColorRef(pc.color));
            // Text running past the right edge of rc is cut there, which matters in single-line
            // mode where nothing wraps.
            RECT clip{px, py, std::min<LONG>(px + pc.size.cx, rc.right), py + pc.size.cy};
            ::ExtTextOutW(hDC, px, py, ETO_CLIPPED, &clip, pc.text.c_str(), UINT(pc.text.size()), nullptr);
            ::SelectObject(hDC, old);
            // One rectangle is stored for each drawn piece, so a link broken over two lines takes
            // two places, both with the same target. Links beyond the capacity are drawn but not
            // reported.
            if (pc.link >= 0 && nLinkRects < capacity && pLinks) {
                pLinks[nLinkRects] = RECT{px, py, px + pc.size.cx, py + pc.size.cy};
                if (sLinks)
                    sLinks[nLinkRects] = FromQ(links[size_t(pc.link)]);
                ++nLinkRects;
            }
        }
        y += l.height;
    }
}

} // namespace DuiLib
