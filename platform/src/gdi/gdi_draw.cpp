// Lines, shapes, fills, pixels and paths.
#include "gdi/gdi_private.h"

#include <algorithm>
#include <cmath>

using namespace platform::gdi;

namespace {

void drawNoBrush(DCObj* dc, QPainter* p)
{
    if (dc->curBrushKey != nullptr) {
        p->setBrush(Qt::NoBrush);
        dc->curBrushKey = nullptr;
    }
}

void drawNoPen(DCObj* dc, QPainter* p)
{
    if (dc->curPenKey != nullptr) {
        p->setPen(Qt::NoPen);
        dc->curPenKey = nullptr;
    }
}

int penExtent(DCObj* dc)
{
    PenObj* pen = Lookup<PenObj>(dc->st.pen);
    return pen ? pen->width / 2 + 2 : 2;
}

// Painter ready for a pen/brush operation with the ROP2 applied; null when nothing is drawn.
QPainter* beginRop(DCObj* dc)
{
    QPainter* p = dc->begin();
    if (!p)
        return nullptr;
    bool skip;
    int comp = dc->ropComposition(&skip);
    if (skip)
        return nullptr;
    dc->setComp(p, comp);
    return p;
}

QRect boundsOf(const QPolygon& poly)
{
    return poly.boundingRect();
}

QPolygon toPolygon(const POINT* pts, int count)
{
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly.setPoint(i, pts[i].x, pts[i].y);
    return poly;
}

QRect shapeRect(int l, int t, int r, int b)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

// The rectangle Qt strokes for a GDI shape bounded by `r` (right/bottom exclusive).
QRectF strokeRect(DCObj* dc, const QRect& r)
{
    PenObj* pen = Lookup<PenObj>(dc->st.pen);
    QRectF f(r.x(), r.y(), r.width() - 1, r.height() - 1);
    if (pen && pen->width > 1) {
        // Wide pens straddle the outline; PS_INSIDEFRAME keeps them inside the box.
        qreal w = pen->width;
        f = QRectF(r.x() + (w - 1) / 2.0, r.y() + (w - 1) / 2.0, r.width() - w, r.height() - w);
        if (pen->dash() != PS_INSIDEFRAME)
            f = QRectF(r.x() + 0.5 * ((int(w) + 1) % 2), r.y() + 0.5 * ((int(w) + 1) % 2), r.width() - 1,
                       r.height() - 1);
    }
    return f;
}

// GDI arc angles: radial lines from the centre through the given points.
void arcAngles(DCObj* dc, const QRectF& r, int xs, int ys, int xe, int ye, qreal* start, qreal* span)
{
    QPointF c = r.center();
    qreal rx = std::max<qreal>(r.width() / 2, 0.5), ry = std::max<qreal>(r.height() / 2, 0.5);
    auto ang = [&](qreal x, qreal y) {
        qreal dx = (x - c.x()) / rx, dy = -(y - c.y()) / ry;
        return std::atan2(dy, dx) * 180.0 / M_PI;
    };
    qreal a0 = ang(xs, ys), a1 = ang(xe, ye);
    qreal s = a1 - a0;
    if (dc->st.arcDir == AD_COUNTERCLOCKWISE) {
        while (s <= 0)
            s += 360;
    } else {
        while (s >= 0)
            s -= 360;
    }
    *start = a0;
    *span = s;
}

bool pathAppend(DCObj* dc)
{
    return dc->pathOpen;
}

HBRUSH resolveBrush(HBRUSH brush)
{
    // FillRect and friends accept (HBRUSH)(COLOR_xxx + 1).
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    if (v > 0 && v <= 31)
        return GetSysColorBrush(int(v - 1));
    return brush;
}

void fillWithBrush(DCObj* dc, QPainter* p, const QRect& r, HBRUSH brush)
{
    BrushObj* b = Lookup<BrushObj>(brush);
    if (!b || b->isNull() || r.isEmpty())
        return;
    if (b->style == BS_SOLID && !b->dcBrush) {
        p->fillRect(r, dc->targetMono ? dc->deviceColor(b->color) : b->qbrush.color());
        return;
    }
    bool isNull;
    QBrush qb = dc->brushFor(brush, &isNull);
    if (isNull)
        return;
    if (qb.style() != Qt::SolidPattern) {
        dc->applyBrushOrigin(p);
        if (dc->curBgMode != dc->st.bkMode || dc->curBgColor != dc->st.bkColor) {
            p->setBackgroundMode(dc->st.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
            p->setBackground(QBrush(dc->deviceColor(dc->st.bkColor)));
            dc->curBgMode = dc->st.bkMode;
            dc->curBgColor = dc->st.bkColor;
        }
    }
    p->fillRect(r, qb);
}

} // namespace

// ---- lines ----------------------------------------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->st.curPos;
    dc->st.curPos = POINT{x, y};
    if (dc->pathOpen)
        dc->path.moveTo(x, y);
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    POINT from = dc->st.curPos;
    dc->st.curPos = POINT{x, y};
    if (pathAppend(dc)) {
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(from.x, from.y);
        dc->path.lineTo(x, y);
        return TRUE;
    }
    QPainter* p = beginRop(dc);
    if (!p || !dc->setupPen(p))
        return TRUE;
    p->drawLine(from.x, from.y, x, y);
    int e = penExtent(dc);
    dc->touch(QRect(QPoint(std::min(from.x, x), std::min(from.y, y)), QPoint(std::max(from.x, x), std::max(from.y, y)))
                  .adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || count < 2)
        return FALSE;
    QPolygon poly = toPolygon(pts, count);
    if (pathAppend(dc)) {
        dc->path.moveTo(poly[0]);
        for (int i = 1; i < count; ++i)
            dc->path.lineTo(poly[i]);
        return TRUE;
    }
    QPainter* p = beginRop(dc);
    if (!p || !dc->setupPen(p))
        return TRUE;
    p->drawPolyline(poly);
    int e = penExtent(dc);
    dc->touch(boundsOf(poly).adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || count < 1)
        return FALSE;
    std::vector<POINT> all;
    all.reserve(count + 1);
    all.push_back(dc->st.curPos);
    all.insert(all.end(), pts, pts + count);
    dc->st.curPos = pts[count - 1];
    if (pathAppend(dc)) {
        for (DWORD i = 0; i < count; ++i)
            dc->path.lineTo(pts[i].x, pts[i].y);
        return TRUE;
    }
    POINT keep = dc->st.curPos;
    BOOL ok = Polyline(hdc, all.data(), int(all.size()));
    dc->st.curPos = keep;
    return ok;
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys)
{
    if (!pts || !counts)
        return FALSE;
    for (DWORD i = 0; i < polys; ++i) {
        Polyline(hdc, pts, int(counts[i]));
        pts += counts[i];
    }
    return TRUE;
}

static QPainterPath bezierPath(const POINT* pts, DWORD count, bool fromCurrent, POINT cur)
{
    QPainterPath path;
    DWORD i = 0;
    if (fromCurrent) {
        path.moveTo(cur.x, cur.y);
    } else {
        path.moveTo(pts[0].x, pts[0].y);
        i = 1;
    }
    for (; i + 2 < count; i += 3)
        path.cubicTo(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
    return path;
}

static BOOL strokePath(DCObj* dc, const QPainterPath& path)
{
    QPainter* p = beginRop(dc);
    if (!p || !dc->setupPen(p))
        return TRUE;
    drawNoBrush(dc, p);
    p->drawPath(path);
    int e = penExtent(dc);
    dc->touch(path.boundingRect().toAlignedRect().adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || count < 4 || (count - 1) % 3)
        return FALSE;
    QPainterPath path = bezierPath(pts, count, false, POINT{});
    if (pathAppend(dc)) {
        dc->path.addPath(path);
        return TRUE;
    }
    return strokePath(dc, path);
}

BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || count < 3 || count % 3)
        return FALSE;
    QPainterPath path = bezierPath(pts, count, true, dc->st.curPos);
    dc->st.curPos = pts[count - 1];
    if (pathAppend(dc)) {
        for (DWORD i = 0; i + 2 < count; i += 3)
            dc->path.cubicTo(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
        return TRUE;
    }
    return strokePath(dc, path);
}

// ---- filled shapes -----------------------------------------------------------------------------------------
// Fill with the selected brush, then outline with the selected pen, under ROP2.
static BOOL drawShape(DCObj* dc, const QRect& bounds, const std::function<void(QPainter*)>& draw)
{
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    bool pen = dc->setupPen(p);
    bool brush = dc->setupBrush(p);
    if (!pen && !brush)
        return TRUE;
    draw(p);
    int e = penExtent(dc);
    dc->touch(bounds.adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || count < 2)
        return FALSE;
    QPolygon poly = toPolygon(pts, count);
    if (pathAppend(dc)) {
        dc->path.addPolygon(poly);
        dc->path.closeSubpath();
        return TRUE;
    }
    Qt::FillRule rule = dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    return drawShape(dc, boundsOf(poly), [&](QPainter* p) { p->drawPolygon(poly, rule); });
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || !counts || polys <= 0)
        return FALSE;
    QPainterPath path;
    path.setFillRule(dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const POINT* q = pts;
    for (int i = 0; i < polys; ++i) {
        if (counts[i] >= 2) {
            path.addPolygon(toPolygon(q, counts[i]));
            path.closeSubpath();
        }
        q += counts[i];
    }
    if (pathAppend(dc)) {
        dc->path.addPath(path);
        return TRUE;
    }
    return drawShape(dc, path.boundingRect().toAlignedRect(), [&](QPainter* p) { p->drawPath(path); });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect r = shapeRect(left, top, right, bottom);
    if (pathAppend(dc)) {
        dc->path.addRect(QRectF(r));
        return TRUE;
    }
    if (r.width() < 1 || r.height() < 1)
        return TRUE;
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    PenObj* pen = Lookup<PenObj>(dc->st.pen);
    bool hasPen = pen && !pen->isNull();
    // Interior first, then the outline, so ROP2 touches every pixel once.
    if (dc->setupBrush(p)) {
        QRect inner = hasPen ? (pen->width <= 1 ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1))
                             : r.adjusted(0, 0, -1, -1);
        if (!inner.isEmpty()) {
            drawNoPen(dc, p);
            p->drawRect(inner);
        }
    }
    if (hasPen && dc->setupPen(p)) {
        drawNoBrush(dc, p);
        if (pen->width <= 1) {
            if (r.width() == 1 || r.height() == 1)
                p->drawLine(r.topLeft(), r.bottomRight());
            else
                p->drawRect(QRect(r.x(), r.y(), r.width() - 1, r.height() - 1));
        } else {
            p->drawRect(strokeRect(dc, r));
        }
    }
    int e = penExtent(dc);
    dc->touch(r.adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect r = shapeRect(left, top, right, bottom);
    if (pathAppend(dc)) {
        dc->path.addRoundedRect(QRectF(r), width / 2.0, height / 2.0);
        return TRUE;
    }
    QRectF f = strokeRect(dc, r);
    return drawShape(dc, r, [&](QPainter* p) { p->drawRoundedRect(f, width / 2.0, height / 2.0); });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect r = shapeRect(left, top, right, bottom);
    if (pathAppend(dc)) {
        dc->path.addEllipse(QRectF(r));
        return TRUE;
    }
    QRectF f = strokeRect(dc, r);
    return drawShape(dc, r, [&](QPainter* p) { p->drawEllipse(f); });
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect r = shapeRect(left, top, right, bottom);
    QRectF f = strokeRect(dc, r);
    qreal a, s;
    arcAngles(dc, f, xs, ys, xe, ye, &a, &s);
    if (pathAppend(dc)) {
        dc->path.arcMoveTo(f, a);
        dc->path.arcTo(f, a, s);
        return TRUE;
    }
    QPainter* p = beginRop(dc);
    if (!p || !dc->setupPen(p))
        return TRUE;
    p->drawArc(f, int(std::lround(a * 16)), int(std::lround(s * 16)));
    int e = penExtent(dc);
    dc->touch(r.adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect r = shapeRect(left, top, right, bottom);
    QRectF f = strokeRect(dc, r);
    qreal a, s;
    arcAngles(dc, f, xs, ys, xe, ye, &a, &s);
    QPainterPath path;
    path.moveTo(dc->st.curPos.x, dc->st.curPos.y);
    path.arcTo(f, a, s);
    QPointF end = path.currentPosition();
    dc->st.curPos = POINT{LONG(std::lround(end.x())), LONG(std::lround(end.y()))};
    if (pathAppend(dc)) {
        dc->path.connectPath(path);
        return TRUE;
    }
    return strokePath(dc, path);
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRectF f(x - qreal(radius), y - qreal(radius), 2.0 * radius, 2.0 * radius);
    QPainterPath path;
    path.moveTo(dc->st.curPos.x, dc->st.curPos.y);
    path.arcTo(f, startAngle, sweepAngle);
    QPointF end = path.currentPosition();
    dc->st.curPos = POINT{LONG(std::lround(end.x())), LONG(std::lround(end.y()))};
    if (pathAppend(dc)) {
        dc->path.connectPath(path);
        return TRUE;
    }
    return strokePath(dc, path);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect r = shapeRect(left, top, right, bottom);
    QRectF f = strokeRect(dc, r);
    qreal a, s;
    arcAngles(dc, f, xs, ys, xe, ye, &a, &s);
    return drawShape(dc, r, [&](QPainter* p) {
        p->drawPie(f, int(std::lround(a * 16)), int(std::lround(s * 16)));
    });
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect r = shapeRect(left, top, right, bottom);
    QRectF f = strokeRect(dc, r);
    qreal a, s;
    arcAngles(dc, f, xs, ys, xe, ye, &a, &s);
    return drawShape(dc, r, [&](QPainter* p) {
        p->drawChord(f, int(std::lround(a * 16)), int(std::lround(s * 16)));
    });
}

// ---- rectangles with explicit brushes (ROP2 does not apply) -------------------------------------------------
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !rc)
        return FALSE;
    brush = resolveBrush(brush);
    if (!Lookup<BrushObj>(brush))
        return FALSE;
    QRect r(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    if (r.width() <= 0 || r.height() <= 0)
        return TRUE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    dc->setComp(p, QPainter::CompositionMode_SourceOver);
    fillWithBrush(dc, p, r, brush);
    dc->touch(r);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !rc)
        return FALSE;
    brush = resolveBrush(brush);
    if (!Lookup<BrushObj>(brush))
        return FALSE;
    QRect r(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    if (r.width() <= 0 || r.height() <= 0)
        return TRUE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    dc->setComp(p, QPainter::CompositionMode_SourceOver);
    fillWithBrush(dc, p, QRect(r.left(), r.top(), r.width(), 1), brush);
    if (r.height() > 1)
        fillWithBrush(dc, p, QRect(r.left(), r.bottom(), r.width(), 1), brush);
    if (r.height() > 2) {
        fillWithBrush(dc, p, QRect(r.left(), r.top() + 1, 1, r.height() - 2), brush);
        if (r.width() > 1)
            fillWithBrush(dc, p, QRect(r.right(), r.top() + 1, 1, r.height() - 2), brush);
    }
    dc->touch(r);
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !rc)
        return FALSE;
    QRect r(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    if (r.width() <= 0 || r.height() <= 0)
        return TRUE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    dc->setComp(p, QPainter::RasterOp_NotDestination);
    p->fillRect(r, Qt::black);
    dc->touch(r);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !rc)
        return FALSE;
    QRect r(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    if (r.width() <= 0 || r.height() <= 0)
        return TRUE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    // Every other pixel of the frame inverted (XOR), so drawing it twice erases it.
    QPolygon dots;
    QPoint o = dc->lpOffset();
    auto add = [&](int x, int y) {
        if (((x + o.x()) + (y + o.y())) % 2 == 0)
            dots << QPoint(x, y);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        add(x, r.top());
        if (r.height() > 1)
            add(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        add(r.left(), y);
        if (r.width() > 1)
            add(r.right(), y);
    }
    dc->setComp(p, QPainter::RasterOp_NotDestination);
    QPen pen(Qt::black);
    pen.setWidth(0);
    p->setPen(pen);
    dc->curPenKey = reinterpret_cast<const void*>(-1);
    p->drawPoints(dots);
    dc->touch(r);
    return TRUE;
}

// ---- regions ------------------------------------------------------------------------------------------------------
static BOOL fillRegion(DCObj* dc, const QRegion& rgn, HBRUSH brush, int comp)
{
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    dc->setComp(p, comp);
    for (const QRect& r : rgn) {
        if (comp == QPainter::RasterOp_NotDestination)
            p->fillRect(r, Qt::black);
        else
            fillWithBrush(dc, p, r, brush);
    }
    dc->touch(rgn.boundingRect());
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush)
{
    DCObj* dc = DCFrom(hdc);
    RegionObj* r = Lookup<RegionObj>(rgn);
    brush = resolveBrush(brush);
    if (!dc || !r || !Lookup<BrushObj>(brush))
        return FALSE;
    return fillRegion(dc, r->rgn, brush, QPainter::CompositionMode_SourceOver);
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height)
{
    DCObj* dc = DCFrom(hdc);
    RegionObj* r = Lookup<RegionObj>(rgn);
    brush = resolveBrush(brush);
    if (!dc || !r || !Lookup<BrushObj>(brush))
        return FALSE;
    QRegion inner = r->rgn;
    inner &= r->rgn.translated(width, 0);
    inner &= r->rgn.translated(-width, 0);
    inner &= r->rgn.translated(0, height);
    inner &= r->rgn.translated(0, -height);
    return fillRegion(dc, r->rgn - inner, brush, QPainter::CompositionMode_SourceOver);
}

BOOL PaintRgn(HDC hdc, HRGN rgn)
{
    DCObj* dc = DCFrom(hdc);
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!dc || !r)
        return FALSE;
    QPainter* p = beginRop(dc);
    if (!p || !dc->setupBrush(p))
        return TRUE;
    drawNoPen(dc, p);
    for (const QRect& q : r->rgn)
        p->drawRect(q);
    dc->touch(r->rgn.boundingRect());
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn)
{
    DCObj* dc = DCFrom(hdc);
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!dc || !r)
        return FALSE;
    return fillRegion(dc, r->rgn, nullptr, QPainter::RasterOp_NotDestination);
}

// ---- pixels -----------------------------------------------------------------------------------------------------------
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return CLR_INVALID;
    QPainter* p = dc->begin();
    if (!p)
        return CLR_INVALID;
    QPoint d = dc->toDevice(x, y);
    if (!dc->clipBox().contains(d))
        return CLR_INVALID;
    QColor c = dc->deviceColor(color);
    dc->setComp(p, QPainter::CompositionMode_Source);
    p->fillRect(QRect(x, y, 1, 1), c);
    dc->touch(QRect(x, y, 1, 1));
    return FromQColor(c);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !dc->target || dc->target->isNull())
        return CLR_INVALID;
    QPoint d = dc->toDevice(x, y);
    if ((dc->st.hasClip || dc->hasSysClip) ? !dc->effectiveClip().contains(d) : !dc->deviceBounds().contains(d))
        return CLR_INVALID;
    QPoint i = dc->devToImage(d);
    if (!dc->target->rect().contains(i))
        return CLR_INVALID;
    const QImage* img = dc->target;
    QRgb px = img->pixel(i);
    if (img->format() == QImage::Format_ARGB32_Premultiplied || img->format() == QImage::Format_ARGB32)
        px = img->format() == QImage::Format_ARGB32_Premultiplied ? px : px;
    return RgbToColorRef(px);
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !dc->target)
        return FALSE;
    QRect box = dc->clipBox();
    QPoint start = dc->toDevice(x, y);
    if (!box.contains(start))
        return FALSE;
    QImage img = ReadDeviceRect(dc, box);
    QRgb key = ColorRefToRgb(color) & 0xFFFFFF;
    auto inside = [&](int px, int py) {
        QRgb c = img.pixel(px, py) & 0xFFFFFF;
        return type == FLOODFILLSURFACE ? c == key : c != key;
    };
    QPoint s = start - box.topLeft();
    if (!inside(s.x(), s.y()))
        return FALSE;
    std::vector<uint8_t> seen(size_t(img.width()) * img.height(), 0);
    QRegion fill;
    std::vector<QPoint> stack{s};
    while (!stack.empty()) {
        QPoint q = stack.back();
        stack.pop_back();
        int px = q.x(), py = q.y();
        if (seen[size_t(py) * img.width() + px] || !inside(px, py))
            continue;
        int l = px, r = px;
        while (l > 0 && !seen[size_t(py) * img.width() + l - 1] && inside(l - 1, py))
            --l;
        while (r + 1 < img.width() && !seen[size_t(py) * img.width() + r + 1] && inside(r + 1, py))
            ++r;
        for (int i = l; i <= r; ++i) {
            seen[size_t(py) * img.width() + i] = 1;
            if (py > 0)
                stack.push_back(QPoint(i, py - 1));
            if (py + 1 < img.height())
                stack.push_back(QPoint(i, py + 1));
        }
        fill += QRect(l, py, r - l + 1, 1);
    }
    fill.translate(box.topLeft() - dc->lpOffset());
    return fillRegion(dc, fill, dc->st.brush, QPainter::CompositionMode_SourceOver);
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF color)
{
    return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}

// ---- paths ---------------------------------------------------------------------------------------------------------------
BOOL BeginPath(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    dc->path = QPainterPath();
    dc->path.moveTo(dc->st.curPos.x, dc->st.curPos.y);
    dc->pathOpen = true;
    dc->pathDone = false;
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !dc->pathOpen)
        return FALSE;
    dc->pathOpen = false;
    dc->pathDone = true;
    return TRUE;
}

BOOL AbortPath(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    dc->pathOpen = dc->pathDone = false;
    dc->path = QPainterPath();
    return TRUE;
}

BOOL CloseFigure(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !dc->pathOpen)
        return FALSE;
    dc->path.closeSubpath();
    return TRUE;
}

static BOOL usePath(HDC hdc, bool fill, bool stroke)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !dc->pathDone)
        return FALSE;
    QPainterPath path = dc->path;
    path.setFillRule(dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    dc->path = QPainterPath();
    dc->pathDone = false;
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    bool pen = stroke && dc->setupPen(p);
    if (!pen)
        drawNoPen(dc, p);
    bool brush = fill && dc->setupBrush(p);
    if (!brush)
        drawNoBrush(dc, p);
    if (pen || brush)
        p->drawPath(path);
    int e = penExtent(dc);
    dc->touch(path.boundingRect().toAlignedRect().adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL FillPath(HDC hdc)
{
    return usePath(hdc, true, false);
}
BOOL StrokePath(HDC hdc)
{
    return usePath(hdc, false, true);
}
BOOL StrokeAndFillPath(HDC hdc)
{
    return usePath(hdc, true, true);
}

HRGN PathToRegion(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !dc->pathDone)
        return nullptr;
    QPainterPath path = dc->path;
    path.setFillRule(dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    dc->path = QPainterPath();
    dc->pathDone = false;
    QRegion r(path.toFillPolygon().toPolygon(), path.fillRule());
    r.translate(dc->lpOffset());
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    if (RegionObj* o = Lookup<RegionObj>(h))
        o->rgn = r;
    return h;
}

BOOL SelectClipPath(HDC hdc, int mode)
{
    HRGN r = PathToRegion(hdc);
    if (!r)
        return FALSE;
    int res = ExtSelectClipRgn(hdc, r, mode);
    DeleteObject(r);
    return res != ERROR;
}
