// Lines, shapes, fills, pixels and paths.
#include "gdi/gdi_private.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

using namespace platform::gdi;

namespace {

// Draws lines, shapes, fills, pixels and paths for GDI calls on a device context, through a
// QPainter or straight into a 32-bit image. Most drawing calls find the DCObj, map logical points
// to device pixels, append to the path while one is open, and otherwise paint the interior, then
// the outline, and report the changed box with touch. Pens up to one pixel wide are rasterised
// here; wider ones are stroked by Qt. The DCObj caches which pen and brush the painter holds, so
// code that changes either must also update curPenKey or curBrushKey. Path calls go in order:
// BeginPath, drawing, EndPath, then one call that consumes the path.
void drawNoBrush(DCObj* dc, QPainter* p)
{
    // A null key means the painter already has no brush, so the call into Qt is skipped. The key
    // and the painter must change together, or later drawing would trust a stale cache.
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
    // Margin in pixels to add round a shape's box for touch. A pen of width 5 gives 5 / 2 + 2 = 4,
    // and a pen of width 1 gives 2.
    return dc->penWidth() / 2 + 2;
}

// Painter ready for a pen/brush operation with the ROP2 applied; null when nothing is drawn.
QPainter* beginRop(DCObj* dc)
{
    QPainter* p = dc->begin();
    if (!p)
        return nullptr;
    bool skip;
    int comp = dc->ropComposition(&skip);
    // Callers take the null result as nothing to paint and still return TRUE, so a skipped raster
    // operation is not reported as a failure.
    if (skip)
        return nullptr;
    dc->setComp(p, comp);
    return p;
}

QPolygon toDevicePolygon(DCObj* dc, const POINT* pts, int count)
{
    QPolygon poly(count);
    QPoint o;
    // When pageOffset succeeds the mapping is applied as a plain shift, so each point needs one
    // addition instead of a toDevice call. The points are written through data() because
    // operator[] on a non-const Qt container checks for sharing on each access.
    if (dc->pageOffset(&o)) {
        QPoint* d = poly.data();
        for (int i = 0; i < count; ++i)
            d[i] = QPoint(pts[i].x + o.x(), pts[i].y + o.y());
        return poly;
    }
    for (int i = 0; i < count; ++i)
        poly[i] = dc->toDevice(pts[i].x, pts[i].y);
    return poly;
}

// The device box of a GDI shape given by two logical corners (right and bottom exclusive).
QRect shapeRect(DCObj* dc, int l, int t, int r, int b)
{
    return dc->rectToDevice(l, t, r, b);
}

// The rectangle Qt strokes for a wide pen around a GDI shape bounded by `r`.
QRectF strokeRect(DCObj* dc, const QRect& r)
{
    // For a 10 x 10 box at (0, 0), a PS_INSIDEFRAME pen of width 3 gives (1, 1, 7, 7), leaving
    // room for the stroke inside the box. Other wide pens give (0, 0, 9, 9) for width 3 and (0.5,
    // 0.5, 9, 9) for width 4, since even widths are shifted by half a pixel.
    PenObj* pen = Lookup<PenObj>(dc->st.pen);
    int w = dc->penWidth();
    QRectF f(r.x(), r.y(), r.width() - 1, r.height() - 1);
    if (pen && w > 1) {
        // Wide pens straddle the outline; PS_INSIDEFRAME keeps them inside the box.
        f = QRectF(r.x() + (w - 1) / 2.0, r.y() + (w - 1) / 2.0, r.width() - w, r.height() - w);
        if (pen->dash() != PS_INSIDEFRAME)
            f = QRectF(r.x() + 0.5 * ((w + 1) % 2), r.y() + 0.5 * ((w + 1) % 2), r.width() - 1, r.height() - 1);
    }
    return f;
}

// Direction (degrees, counterclockwise on the device) from the centre of `box` to a device pixel.
double pixelAngle(const QRectF& box, double x, double y)
{
    QPointF c = box.center();
    // The 0.5 moves from the pixel's corner to its centre, and y is negated because device rows
    // grow downwards. The result is brought into 0 up to 360, which the comparisons in ArcSpan and
    // sortByAngle build on.
    double a = std::atan2(-(y + 0.5 - c.y()), x + 0.5 - c.x()) * 180.0 / M_PI;
    return a < 0 ? a + 360 : a;
}

double wrap360(double a)
{
    // fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn: -90
    // becomes 270 and 450 becomes 90.
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

// An arc's start and sweep on the device: from the radial through the start point to the
// radial through the end point, in the DC's arc direction (a full turn when they meet).
struct ArcSpan {
    double start = 0, sweep = 360; // sweep is signed: positive counterclockwise
    bool contains(double a) const
    {
        // Measures how far the angle lies from the start in the direction of the sweep, which
        // handles arcs crossing 0. With start 350 and sweep 20, angle 5 gives wrap360(-345) = 15
        // and is inside, while angle 20 gives 30 and is outside. The tiny tolerance keeps the end
        // angle itself in the arc.
        double d = sweep >= 0 ? wrap360(a - start) : wrap360(start - a);
        return d <= std::abs(sweep) + 1e-9;
    }
};

ArcSpan arcSpan(DCObj* dc, const QRect& box, QPoint s, QPoint e)
{
    // The radial points are positions, not pixels: the box's right edge at its middle
    // height is angle 0.
    QRectF b(box);
    ArcSpan span;
    // Subtracting 0.5 cancels the half pixel that pixelAngle adds, so the radial point is measured
    // as an exact position.
    span.start = pixelAngle(b, s.x() - 0.5, s.y() - 0.5);
    double end = pixelAngle(b, e.x() - 0.5, e.y() - 0.5);
    bool ccw = dc->st.arcDir == AD_COUNTERCLOCKWISE;
    // Compatible mode keeps the direction on the device; advanced mode keeps it in logical
    // space, so a mapping that mirrors one axis turns it round.
    QTransform t = dc->pageTransform();
    // A negative determinant means that the mapping mirrors exactly one axis. Mirroring both axes
    // is a rotation and leaves the direction alone.
    if (dc->st.graphicsMode == GM_ADVANCED && t.m11() * t.m22() - t.m12() * t.m21() < 0)
        ccw = !ccw;
    // With start 30 and end 10, a counterclockwise arc covers wrap360(-20) = 340 degrees and a
    // clockwise one covers 20, which is stored as -20.
    double sweep = ccw ? wrap360(end - span.start) : wrap360(span.start - end);
    if (sweep < 1e-9)
        sweep = 360;
    span.sweep = ccw ? sweep : -sweep;
    return span;
}

// Qt's angles (start and span, degrees) for an arc on the ellipse in `box`.
void qtArcAngles(const ArcSpan& span, const QRectF& box, qreal* start, qreal* sweep)
{
    // Radial angles are geometric; Qt's are parametric on the ellipse.
    auto param = [&](double deg) {
        // The radii are held at 0.5 or more so that a flat or empty box cannot cause a division by
        // zero.
        double rx = std::max<qreal>(box.width() / 2, 0.5), ry = std::max<qreal>(box.height() / 2, 0.5);
        double r = deg * M_PI / 180.0;
        // Scaling by the radii turns the geometric angle into the ellipse's parameter. For a box
        // of 20 x 10 the radii are 10 and 5, and 45 degrees becomes atan2(2, 1), about 63.4
        // degrees. On a circle the angle keeps its direction.
        return std::atan2(std::sin(r) / ry, std::cos(r) / rx) * 180.0 / M_PI;
    };
    double a0 = param(span.start), a1 = param(span.start + span.sweep);
    double s = span.sweep >= 0 ? wrap360(a1 - a0) : -wrap360(a0 - a1);
    // The difference of two wrapped angles cannot tell a full turn from no turn, so the full turn
    // is restored from the original sweep, with its sign.
    if (std::abs(span.sweep) >= 360 - 1e-9 || (s == 0 && span.sweep != 0))
        s = span.sweep >= 0 ? 360 : -360;
    *start = a0;
    *sweep = s;
}

bool pathAppend(DCObj* dc)
{
    return dc->pathOpen;
}

HBRUSH resolveBrush(HBRUSH brush)
{
    // FillRect and friends accept (HBRUSH)(COLOR_xxx + 1).
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    // A value from 1 to 31 is taken as a colour index plus one, so 6 asks for system colour 5.
    // Zero stays a null handle, and larger values are passed on as real handles. Callers resolve
    // first and look the brush up afterwards.
    if (v > 0 && v <= 31)
        return GetSysColorBrush(int(v - 1));
    return brush;
}

// Fills one device rectangle with a resolved brush, using whatever composition mode the caller has
// set. An invalid handle, a null brush or an empty rectangle paints nothing. It leaves the
// painter's current brush alone, so curBrushKey stays valid.
void fillWithBrush(DCObj* dc, QPainter* p, const QRect& r, HBRUSH brush)
{
    BrushObj* b = Lookup<BrushObj>(brush);
    if (!b || b->isNull() || r.isEmpty())
        return;
    // A plain solid brush needs no origin or background, so it takes the short way. A brush
    // flagged dcBrush is left out and goes through brushFor instead. On a monochrome target the
    // colour must first go through deviceColor.
    if (b->style == BS_SOLID && !b->dcBrush) {
        p->fillRect(r, dc->targetMono ? dc->deviceColor(b->color) : b->qbrush.color());
        return;
    }
    bool isNull;
    QBrush qb = dc->brushFor(brush, &isNull);
    if (isNull)
        return;
    // Patterned brushes depend on the brush origin and on the background, whose mode decides
    // whether the gaps are painted. The background is set only when it differs from the cached
    // mode and colour, and the cache is updated with it.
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

// ---- one-pixel pens -------------------------------------------------------------------------------------
// Thin pens are rasterised here rather than by Qt: lines with GDI's DDA (start drawn,
// end left out, in every direction) and conics that fill their box exactly.

// Pixels collected into rectangles (runs along a row or down a column), one list for
// the pen's dashes and one for the gaps a styled pen paints with the background colour.
class PixelRuns {
public:
    // Only the last rectangle of the chosen list is tried, so pixels should arrive in drawing
    // order to merge well. Pixels (3,5), (4,5), (5,5) become one rectangle covering x 3 to 5. A
    // single pixel may grow along its row or its column, but once it is longer it grows only that
    // way. Repeated pixels are not removed and would be painted twice.
    void add(int x, int y, bool on)
    {
        QVector<QRect>& v = on ? on_ : off_;
        if (!v.isEmpty()) {
            QRect& last = v.back();
            if (last.height() == 1 && last.top() == y) {
                if (x == last.right() + 1) {
                    last.setRight(x);
                    return;
                }
                if (x == last.left() - 1) {
                    last.setLeft(x);
                    return;
                }
            }
            if (last.width() == 1 && last.left() == x) {
                if (y == last.bottom() + 1) {
                    last.setBottom(y);
                    return;
                }
                if (y == last.top() - 1) {
                    last.setTop(y);
                    return;
                }
            }
        }
        v.append(QRect(x, y, 1, 1));
    }
    const QVector<QRect>& on() const { return on_; }
    const QVector<QRect>& off() const { return off_; }

private:
    QVector<QRect> on_, off_;
};

// The selected pen when it paints single pixels: colour and dash pattern (pixels).
struct ThinPen {
    // The gap colour is filled in only for styled pens, and it is painted only when gaps is set.
    QColor color, gap;
    bool gaps = false; // OPAQUE background: the gaps of a styled pen are painted
    // Lengths alternate dash, gap, dash, gap, starting with a dash. Each is at least 1 and period
    // is their sum, so the remainder taken in on() never divides by zero once a pattern exists.
    std::vector<int> pattern;
    int period = 0;
    bool styled() const { return !pattern.empty(); }
    bool on(int pos) const
    {
        if (pattern.empty())
            return true;
        // With pattern {3, 1} the period is 4. Position 6 leaves 2, which falls in the dash of 3,
        // so it is on; position 7 leaves 3, which passes the dash and lands in the gap, so it is
        // off.
        int k = pos % period;
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (k < pattern[i])
                return i % 2 == 0;
            k -= pattern[i];
        }
        return true;
    }
};

// Returns true when the selected pen is to be rasterised here and fills in its colour and dashes.
// False covers both a pen that paints nothing and one that is too wide, so callers follow it with
// setupPen or with a fill that has no outline.
bool thinPen(DCObj* dc, ThinPen* tp)
{
    PenObj* pen = Lookup<PenObj>(dc->st.pen);
    if (!pen || !dc->penColor(&tp->color) || dc->penWidth() > 1)
        return false;
    if (pen->dash() == PS_SOLID || pen->dash() == PS_INSIDEFRAME)
        return true;
    QPen q = MakeQPen(*pen, 0);
    if (q.style() != Qt::SolidLine) {
        // Dash lengths are rounded to whole pixels and kept at 1 or more; a length of zero would
        // make that dash vanish and could leave a period of zero.
        for (qreal v : q.dashPattern())
            tp->pattern.push_back(std::max(1, int(std::lround(v))));
        for (int v : tp->pattern)
            tp->period += v;
        tp->gaps = dc->st.bkMode == OPAQUE;
        tp->gap = dc->deviceColor(dc->st.bkColor);
    }
    return true;
}

// A binary raster operation on two RGB values.
inline QRgb rop2(int rop, QRgb pen, QRgb dst)
{
    QRgb r;
    switch (rop) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(pen | dst); break;
    case R2_MASKNOTPEN: r = ~pen & dst; break;
    case R2_NOTCOPYPEN: r = ~pen; break;
    case R2_MASKPENNOT: r = pen & ~dst; break;
    case R2_NOT: r = ~dst; break;
    case R2_XORPEN: r = pen ^ dst; break;
    case R2_NOTMASKPEN: r = ~(pen & dst); break;
    case R2_MASKPEN: r = pen & dst; break;
    case R2_NOTXORPEN: r = ~(pen ^ dst); break;
    case R2_NOP: r = dst; break;
    case R2_MERGENOTPEN: r = ~pen | dst; break;
    case R2_MERGEPENNOT: r = pen | ~dst; break;
    case R2_MERGEPEN: r = pen | dst; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = pen; break;
    }
    // The complementing operations also flip the top byte, so it is forced back to opaque. R2_NOT
    // on 0xFFFF0000 gives 0x0000FFFF, which is stored as 0xFF00FFFF.
    return 0xFF000000 | (r & 0xFFFFFF);
}

// Pen pixels of one call. On 32-bit surfaces they go straight into the image (ROP2 and
// clip applied here, which is much faster than a rectangle per run through the painter);
// elsewhere they are collected into runs and painted through the painter.
class PenPixels {
public:
    // Reads the clip, raster operation, origin and image pointer once, so the DC's state must not
    // change between construction and finish(). The pen is held by reference and must outlive this
    // object.
    PenPixels(DCObj* dc, QPainter* p, const ThinPen& tp) : dc_(dc), p_(p), tp_(tp)
    {
        QImage* img = dc->target;
        direct_ = img && (img->format() == QImage::Format_RGB32 ||
                          img->format() == QImage::Format_ARGB32_Premultiplied);
        if (!direct_)
            return;
        QRegion clip = dc->effectiveClip();
        // With at most one clip rectangle the bounding box is the exact clip, so add() can skip
        // the region lookup for each pixel.
        simpleClip_ = clip.rectCount() <= 1;
        QRect c = clip.boundingRect();
        clipL_ = c.left();
        clipT_ = c.top();
        // Right and bottom are kept exclusive, computed from the size because QRect::right() is
        // the last column inside the rectangle.
        clipR_ = c.left() + c.width();
        clipB_ = c.top() + c.height();
        if (!simpleClip_)
            clip_ = clip;
        rop_ = dc->st.rop2;
        copy_ = rop_ == R2_COPYPEN;
        on_ = tp.color.rgb() & 0xFFFFFF;
        off_ = tp.gap.rgb() & 0xFFFFFF;
        // bits() detaches a shared image, so the pointer must come from this call and not from an
        // earlier constant access.
        bits_ = img->bits();
        stride_ = img->bytesPerLine();
        // Device to image: a shift, and a flip for bottom-up DIB sections.
        ox_ = dc->origin.x();
        oy_ = dc->origin.y();
        flip_ = dc->flip;
        flipBase_ = img->height() - 1;
    }
    // The caller names the box its pixels lie in (for the dirty area).
    void cover(const QRect& box) { bounds_ |= box; }
    void add(int x, int y, bool on)
    {
        // In transparent background mode the gaps of a dashed pen leave the surface as it is.
        if (!on && !tp_.gaps)
            return;
        if (!direct_) {
            runs_.add(x, y, on);
            return;
        }
        if (x < clipL_ || x >= clipR_ || y < clipT_ || y >= clipB_)
            return;
        if (!simpleClip_ && !clip_.contains(QPoint(x, y)))
            return;
        // In a flipped image of height 100 with no origin shift, device row 0 lands in image row
        // 99. The row is widened to qsizetype before the multiplication, so large images do not
        // overflow an int.
        int ix = x + ox_, iy = flip_ ? flipBase_ - (y + oy_) : y + oy_;
        QRgb* px = reinterpret_cast<QRgb*>(bits_ + qsizetype(iy) * stride_) + ix;
        *px = copy_ ? (0xFF000000 | (on ? on_ : off_)) : rop2(rop_, on ? on_ : off_, *px);
    }
    // Must be called once after the last add(). Without it collected runs are never painted, and
    // pixels written directly are not reported as changed.
    void finish()
    {
        if (!direct_) {
            paint(runs_.on(), tp_.color);
            if (tp_.gaps)
                paint(runs_.off(), tp_.gap);
        }
        if (!bounds_.isEmpty())
            dc_->touch(bounds_);
    }

private:
    void paint(const QVector<QRect>& rects, const QColor& c)
    {
        if (rects.isEmpty())
            return;
        drawNoPen(dc_, p_);
        p_->setBrush(c);
        // The brush was set behind the cache's back, so the key is given a marker value. Keeping
        // the old key would claim that the previous brush is still in the painter, and a null key
        // would make drawNoBrush skip its work.
        dc_->curBrushKey = reinterpret_cast<const void*>(-1);
        p_->drawRects(rects);
    }

    DCObj* dc_;
    QPainter* p_;
    const ThinPen& tp_;
    bool direct_ = false, simpleClip_ = true, flip_ = false, copy_ = true;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int clipL_ = 0, clipT_ = 0, clipR_ = 0, clipB_ = 0;
    int ox_ = 0, oy_ = 0, flipBase_ = 0;
    // Union of the boxes passed to cover(), in device pixels. It stays empty when nothing was
    // covered, and finish() then reports nothing.
    QRect bounds_;
    QRegion clip_;
    int rop_ = R2_COPYPEN;
    QRgb on_ = 0, off_ = 0;
    PixelRuns runs_;
};

// Segments of a one-pixel polyline through device points, each leaving out its end point.
void thinSegments(DCObj* dc, const ThinPen& tp, const QPolygon& pts, PenPixels& out)
{
    out.cover(pts.boundingRect());
    // The style position advances for each pixel, even one that the clip or a gap then drops, so
    // the dash pattern stays in step along the whole polyline and into the next LineTo.
    for (int i = 0; i + 1 < pts.size(); ++i)
        LinePixels(pts[i], pts[i + 1], [&](int x, int y) { out.add(x, y, tp.on(dc->stylePos++)); });
}

// A solid one-pixel polyline through device points in the pen's colour, copied straight
// into a 32-bit surface with a rectangular clip: the pixels thinSegments gives (each
// segment's end left out), without a call and a clip test per pixel where a segment lies
// inside the clip. False where only the general path can (styles, ROP2, other surfaces).
bool fastThinSegments(DCObj* dc, const QPolygon& pts, const ThinPen& tp)
{
    // The code below reads the DC's cached clip and surface flags, so it refuses while geomDirty
    // says they are out of date. Returning false changes nothing, and the caller can go on with
    // PenPixels.
    if (tp.styled() || !dc->painting || dc->geomDirty || !dc->direct32 || !dc->imageClipSimple ||
        dc->st.rop2 != R2_COPYPEN)
        return false;
    const quint32 v = 0xFF000000u | tp.color.rgb();
    uchar* const bits = dc->target->bits();
    const qsizetype stride = dc->target->bytesPerLine();
    const int ox = dc->origin.x(), oy = dc->origin.y(), h = dc->target->height();
    const bool flip = dc->flip;
    // The clip in device coordinates, right and bottom exclusive.
    const QRect& c = dc->imageClipBounds;
    // The cached clip is in image coordinates and is turned back into device ones. For a flipped
    // image of height 100 with no origin shift, a clip at row 10 with height 20 gives ct = 100 -
    // 30 = 70 and cb = 90; device rows 70 to 89 map to image rows 29 down to 10.
    const int cl = c.x() - ox, cr = c.x() + c.width() - ox;
    const int ct = flip ? h - (c.y() + c.height()) - oy : c.y() - oy;
    const int cb = ct + c.height();
    auto px = [&](int x, int y) {
        const int iy = flip ? h - 1 - (y + oy) : y + oy;
        return reinterpret_cast<quint32*>(bits + qsizetype(iy) * stride) + (x + ox);
    };
    const qsizetype down = flip ? -stride : stride;  // bytes from a device row to the next
    int iPixels = 0;
    const QPoint* p = pts.constData();
    const QRect box = pts.boundingRect();
    // The bounding box includes the last end point, which is not painted, so the test is slightly
    // strict. Once it passes, each pixel of each segment is inside the clip and the loop can write
    // unchecked.
    if (box.left() >= cl && box.right() < cr && box.top() >= ct && box.bottom() < cb) {
        // All inside the clip (a chart's curve): LinePixels' steps with a pointer that goes on
        // from one segment to the next (a segment's steps end on the next one's start), the
        // minor step taken without a branch (which way it goes is a coin toss on most slopes).
        uchar* q = reinterpret_cast<uchar*>(px(p[0].x(), p[0].y()));
        for (int i = 0; i + 1 < pts.size(); ++i) {
            const int dx = p[i + 1].x() - p[i].x(), dy = p[i + 1].y() - p[i].y();
            const int adx = std::abs(dx), ady = std::abs(dy);
            const qsizetype sx = dx < 0 ? -4 : 4, sy = dy < 0 ? -down : down;
            const bool xMajor = adx >= ady;
            const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
            const qsizetype stepMajor = xMajor ? sx : sy, stepMinor = xMajor ? sy : sx;
            iPixels += major;
            // For a segment from (0,0) to (4,2), major is 4 and minor is 2, so err starts at 0.
            // The loop writes (0,0), (1,0), (2,1), (3,1) and leaves the pointer on (4,2), the
            // start of the next segment. A segment of length zero writes nothing and does not move
            // the pointer.
            int err = 2 * minor - major;
            for (int k = 0; k < major; ++k) {
                *reinterpret_cast<quint32*>(q) = v;
                const qsizetype take = -qsizetype(err > 0);
                q += stepMinor & take;
                err -= (2 * major) & int(take);
                err += 2 * minor;
                q += stepMajor;
            }
        }
        // Advances the style position by one for each pixel of the longer axis, the same count
        // that thinSegments would give, so both ways leave the DC in the same state.
        dc->stylePos += iPixels;
        if (dc->onDirty)
            dc->touch(box);
        return true;
    }
    for (int i = 0; i + 1 < pts.size(); ++i) {
        const QPoint a = p[i], b = p[i + 1];
        if (a == b)
            continue;  // nothing: a segment leaves out its end (bars closer than a pixel meet here)
        iPixels += std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        // The clip is a rectangle, so a segment with both ends inside lies wholly inside and needs
        // no further tests. Other segments, even those fully outside, take the checked route
        // below.
        if (std::min(a.x(), b.x()) >= cl && std::max(a.x(), b.x()) < cr && std::min(a.y(), b.y()) >= ct &&
            std::max(a.y(), b.y()) < cb) {
            // LinePixels' steps with a moving pointer, the minor step taken without a branch
            // (which way it goes is a coin toss to the predictor on most slopes).
            const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
            const qsizetype sx = b.x() < a.x() ? -4 : 4, sy = b.y() < a.y() ? -down : down;
            uchar* q = reinterpret_cast<uchar*>(px(a.x(), a.y()));
            const bool xMajor = dx >= dy;
            const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
            const qsizetype stepMajor = xMajor ? sx : sy, stepMinor = xMajor ? sy : sx;
            int err = 2 * minor - major;
            for (int k = 0; k < major; ++k) {
                *reinterpret_cast<quint32*>(q) = v;
                const qsizetype take = -qsizetype(err > 0);  // all ones when the minor step is due
                q += stepMinor & take;
                err -= (2 * major) & int(take);
                err += 2 * minor;
                q += stepMajor;
            }
        } else
            LinePixels(a, b, [&](int x, int y) {
                // The clip must be tested before px() forms an address, since a point outside it
                // may also be outside the image.
                if (x >= cl && x < cr && y >= ct && y < cb)
                    *px(x, y) = v;
            });
    }
    dc->stylePos += iPixels;
    if (dc->onDirty)
        dc->touch(pts.boundingRect());
    return true;
}

// Rows of an ellipse filling the device box exactly: the first and last pixel of each row.
struct Spans {
    int top = 0;
    std::vector<int> x0, x1;
    int rows() const { return int(x0.size()); }
    // The row is checked before the arrays are indexed, so any point may be asked for, including
    // one above or below the shape.
    bool has(int x, int y) const
    {
        int i = y - top;
        return i >= 0 && i < rows() && x >= x0[size_t(i)] && x <= x1[size_t(i)];
    }
};

// Works out, for each row, which pixel centres lie within the ellipse. An empty box gives no rows;
// otherwise each row has x0 <= x1, both inclusive and inside the box.
Spans ellipseSpans(const QRect& box)
{
    Spans s;
    s.top = box.top();
    int W = box.width(), H = box.height();
    if (W <= 0 || H <= 0)
        return s;
    double a = W / 2.0, b = H / 2.0, cx = box.left() + a, cy = box.top() + b;
    s.x0.resize(size_t(H));
    s.x1.resize(size_t(H));
    for (int i = 0; i < H; ++i) {
        double dy = box.top() + i + 0.5 - cy;
        int lo, hi;
        // An even height has two rows with |dy| = 0.5 and an odd height has one with dy = 0, so
        // one or two rows are widened to the full box.
        if (std::abs(dy) < 1.0) {
            // The middle row(s) reach both sides of the box.
            lo = box.left();
            hi = box.left() + W - 1;
        } else {
            // In a 10 x 10 box at (0, 0) the top row has dy = -4.5, so t = -0.9 and hw is about
            // 2.18. Then lo = ceil(2.32) = 3 and hi = floor(6.68) = 6, giving pixels 3 to 6. The
            // 1e-9 keeps a centre that lies on the curve from being lost to rounding.
            double t = dy / b;
            double hw = a * std::sqrt(std::max(0.0, 1 - t * t));
            lo = int(std::ceil(cx - hw - 0.5 - 1e-9));
            hi = int(std::floor(cx + hw - 0.5 + 1e-9));
            // In a narrow box the curve may pass between pixel centres and leave a row empty. An
            // even width then keeps the two middle pixels and an odd width keeps one, so the shape
            // still touches its top and bottom.
            if (lo > hi) {
                // The top and bottom rows keep the middle pixel(s).
                lo = int(std::floor(cx - 0.5));
                hi = int(std::ceil(cx - 0.5));
            }
        }
        s.x0[size_t(i)] = lo;
        s.x1[size_t(i)] = hi;
    }
    return s;
}

// A rectangle with corners rounded by an ellipse of ew x eh pixels.
Spans roundRectSpans(const QRect& box, int ew, int eh)
{
    int W = box.width(), H = box.height();
    // Corners larger than the box are cut down to it, so a large enough corner ellipse turns the
    // whole rectangle into an ellipse.
    ew = std::min(ew, W);
    eh = std::min(eh, H);
    Spans s;
    s.top = box.top();
    s.x0.assign(size_t(std::max(0, H)), box.left());
    s.x1.assign(size_t(std::max(0, H)), box.left() + W - 1);
    // A corner ellipse thinner than two pixels cannot round anything, so the plain rectangle set
    // up above is returned.
    if (ew < 2 || eh < 2)
        return s;
    Spans e = ellipseSpans(QRect(0, 0, ew, eh));
    int half = eh / 2;
    for (int i = 0; i < H; ++i) {
        int k = -1;
        // The top rows use the ellipse's upper half and the bottom rows its lower half, with
        // straight sides between. For H = 20 and eh = 6, rows 0 to 2 use ellipse rows 0 to 2, and
        // rows 17 to 19 use 3 to 5. With an odd eh the middle ellipse row is not used, and its
        // inset would be 0 anyway.
        if (i < half)
            k = i;
        else if (i >= H - half)
            k = eh - (H - i);
        if (k < 0)
            continue;
        // The ellipse is built at x = 0, so its first pixel is the inset itself. It is symmetric,
        // so the same inset serves the right side.
        int inset = e.x0[size_t(k)];
        s.x0[size_t(i)] = box.left() + inset;
        s.x1[size_t(i)] = box.left() + W - 1 - inset;
    }
    return s;
}

// Splits a shape into its one-pixel outline and its interior.
void outlineAndInterior(const Spans& s, std::vector<QPoint>* outline, QVector<QRect>* interior)
{
    int n = s.rows();
    for (int i = 0; i < n; ++i) {
        int y = s.top + i, x0 = s.x0[size_t(i)], x1 = s.x1[size_t(i)];
        int lo = x0 + 1, hi = x1 - 1;
        // The first and last rows belong wholly to the outline. Setting lo above hi sends them
        // into the branch for rows without interior and avoids reading a neighbour row that does
        // not exist.
        if (i == 0 || i == n - 1) {
            lo = x1 + 1;
            hi = x0 - 1;
        } else {
            // A pixel is interior only if its left, right, upper and lower neighbours are all in
            // the shape. For a row 0 to 9 under a row 3 to 6 and over a row 0 to 9, lo is 3 and hi
            // is 6, so 0 to 2 and 7 to 9 are outline. This keeps the outline closed where the
            // curve is shallow.
            lo = std::max({lo, s.x0[size_t(i - 1)], s.x0[size_t(i + 1)]});
            hi = std::min({hi, s.x1[size_t(i - 1)], s.x1[size_t(i + 1)]});
        }
        if (lo > hi) {
            for (int x = x0; x <= x1; ++x)
                outline->push_back(QPoint(x, y));
            continue;
        }
        for (int x = x0; x < lo; ++x)
            outline->push_back(QPoint(x, y));
        for (int x = hi + 1; x <= x1; ++x)
            outline->push_back(QPoint(x, y));
        if (interior)
            interior->append(QRect(lo, y, hi - lo + 1, 1));
    }
}

// Rows whose end lies before their start are dropped. That happens when a shape one pixel wide
// loses a column because it has no pen.
QVector<QRect> spanRects(const Spans& s)
{
    QVector<QRect> out;
    for (int i = 0; i < s.rows(); ++i)
        if (s.x1[size_t(i)] >= s.x0[size_t(i)])
            out.append(QRect(s.x0[size_t(i)], s.top + i, s.x1[size_t(i)] - s.x0[size_t(i)] + 1, 1));
    return out;
}

// Outline pixels in order round the shape (by angle), so a styled pen's dashes follow it.
void sortByAngle(const QRect& box, std::vector<QPoint>& pts)
{
    QRectF b(box);
    std::vector<std::pair<double, QPoint>> keyed;
    keyed.reserve(pts.size());
    for (const QPoint& q : pts)
        keyed.push_back({pixelAngle(b, q.x(), q.y()), q});
    // A stable sort keeps pixels with equal angles in the order in which they were collected, so
    // the dash pattern comes out the same each time.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = keyed[i].second;
}

// Fill (brush) and outline (thin pen) of a shape given as spans; the pixels of the two
// never overlap, so every pixel sees ROP2 once.
void paintThinShape(DCObj* dc, QPainter* p, const ThinPen* tp, const QRect& box, const std::vector<QPoint>& outline,
                    const QVector<QRect>& interior)
{
    // The pen is switched off for the fill, since otherwise each row rectangle would be stroked as
    // well.
    if (!interior.isEmpty() && dc->setupBrush(p)) {
        drawNoPen(dc, p);
        p->drawRects(interior);
    }
    if (tp && !outline.empty()) {
        PenPixels out(dc, p, *tp);
        out.cover(box);
        // Dashes of a closed shape start at its first outline pixel. The DC's style position is
        // neither read nor moved, so a following LineTo is not affected.
        int pos = 0;
        for (const QPoint& q : outline)
            out.add(q.x(), q.y(), tp->on(pos++));
        out.finish();
    }
    dc->touch(box);
}

// Adds pixel (x, y) to rows of one-pixel-high runs, joining it to the run it continues.
void addToRuns(QVector<QRect>& runs, int x, int y)
{
    // Looks only at the last run, so callers have to deliver pixels row by row and from left to
    // right for them to join.
    if (!runs.isEmpty() && runs.back().top() == y && runs.back().right() + 1 == x)
        runs.back().setRight(x);
    else
        runs.append(QRect(x, y, 1, 1));
}

// Ellipse-based shapes with a one-pixel pen or none. `kind`: 0 ellipse, 1 arc, 2 pie, 3 chord.
void thinConic(DCObj* dc, QPainter* p, const QRect& box, int kind, const ArcSpan& span)
{
    // A chord whose ends meet is the whole ellipse.
    if (kind == 3 && std::abs(span.sweep) >= 360)
        kind = 0;
    ThinPen tp;
    bool hasPen = thinPen(dc, &tp);
    if (!hasPen && kind == 1)
        return;
    if (!hasPen) {
        // Without a pen the fill is one pixel smaller, as with Rectangle.
        QRect inner(box.x(), box.y(), box.width() - 1, box.height() - 1);
        Spans s = ellipseSpans(inner);
        QVector<QRect> rows;
        if (kind == 0) {
            rows = spanRects(s);
        } else {
            QRectF b(inner);
            for (int i = 0; i < s.rows(); ++i)
                for (int x = s.x0[size_t(i)]; x <= s.x1[size_t(i)]; ++x)
                    if (span.contains(pixelAngle(b, x, s.top + i)))
                        addToRuns(rows, x, s.top + i);
        }
        paintThinShape(dc, p, nullptr, box, {}, rows);
        return;
    }
    Spans s = ellipseSpans(box);
    std::vector<QPoint> outline;
    QVector<QRect> interior;
    outlineAndInterior(s, &outline, kind == 1 ? nullptr : &interior);
    if (kind == 0) {
        // Without dashes the order of the pixels makes no difference, so the sort is skipped.
        if (tp.styled())
            sortByAngle(box, outline);
        paintThinShape(dc, p, &tp, box, outline, interior);
        return;
    }
    QRectF b(box);
    // The arc: outline pixels within the sweep, by their angle from its start.
    std::vector<std::pair<double, QPoint>> arc;
    // Each outline pixel in the sweep is stored with its angular distance from the arc's start, in
    // the arc's own direction. That one number then orders the dashes and finds both ends and the
    // middle of the arc.
    for (const QPoint& q : outline) {
        double a = pixelAngle(b, q.x(), q.y());
        if (span.contains(a))
            arc.push_back({span.sweep >= 0 ? wrap360(a - span.start) : wrap360(span.start - a), q});
    }
    if (arc.empty())
        return;
    auto byAngle = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (tp.styled())
        std::stable_sort(arc.begin(), arc.end(), byAngle);
    std::vector<QPoint> pen;
    pen.reserve(arc.size());
    for (const auto& a : arc)
        pen.push_back(a.second);
    if (kind == 1) {
        paintThinShape(dc, p, &tp, box, pen, {});
        return;
    }
    // The first and last arc pixels that were really painted are used instead of the exact radial
    // points, so the straight lines join the arc without a gap.
    QPoint ps = std::min_element(arc.begin(), arc.end(), byAngle)->second;
    QPoint pe = std::max_element(arc.begin(), arc.end(), byAngle)->second;
    std::vector<QPoint> lines;
    auto line = [&](QPoint from, QPoint to) {
        // LinePixels leaves out the end point, so it is added by hand; the line must reach the
        // centre or the arc.
        LinePixels(from, to, [&](int x, int y) { lines.push_back(QPoint(x, y)); });
        lines.push_back(to);
    };
    QPoint centre(box.left() + (box.width() - 1) / 2, box.top() + (box.height() - 1) / 2);
    // The lines run on from the arc's end back to its start, so a dashed pen goes round the figure
    // in one direction.
    if (kind == 2) {
        line(pe, centre);
        line(centre, ps);
    } else {
        line(pe, ps);
    }
    // Pixels the lines share with the arc are painted once.
    auto key = [](const QPoint& q) { return (qint64(q.y()) << 32) ^ quint32(q.x()); };
    // The key holds y in the upper 32 bits and x in the lower 32. x is made unsigned first,
    // because sign extension of a negative x would disturb the bits of y. insert() reports whether
    // the pixel is new, which keeps the first appearance and therefore the dash order.
    std::unordered_set<qint64> penKeys;
    std::vector<QPoint> penOnce;
    for (const std::vector<QPoint>* part : {&pen, &lines})
        for (const QPoint& q : *part)
            if (penKeys.insert(key(q)).second)
                penOnce.push_back(q);
    // The inside: interior pixels in the sector (pie) or on the arc's side of the chord.
    double half = std::abs(span.sweep) / 2;
    // The arc pixel nearest half the sweep stands for the arc's side of the chord. This also holds
    // for arcs of more than half a turn, where the filled side contains the ellipse's centre.
    QPointF mid = std::min_element(arc.begin(), arc.end(), [&](const auto& x, const auto& y) {
                      return std::abs(x.first - half) < std::abs(y.first - half);
                  })->second;
    mid += QPointF(0.5, 0.5);
    QPointF a0 = QPointF(ps) + QPointF(0.5, 0.5), a1 = QPointF(pe) + QPointF(0.5, 0.5);
    // A cross product whose sign tells on which side of the chord a point lies. With a0 = (0,0),
    // a1 = (10,0) and mid = (5,5), midSide is 50; a pixel at (5,3) gives 30, so the product is
    // positive and it is filled, while (5,-3) gives -30 and is not.
    auto side = [&](QPointF q) { return (a1.x() - a0.x()) * (q.y() - a0.y()) - (a1.y() - a0.y()) * (q.x() - a0.x()); };
    double midSide = side(mid);
    QVector<QRect> inside;
    for (const QRect& r : interior) {
        for (int x = r.left(); x <= r.right(); ++x) {
            QPoint q(x, r.top());
            // Pixels already taken by the pen are left out of the fill; under an XOR raster
            // operation a second pass would undo or change the first.
            if (penKeys.count(key(q)))
                continue;
            bool in = kind == 2 ? span.contains(pixelAngle(b, x, q.y()))
                                : (side(QPointF(q) + QPointF(0.5, 0.5)) * midSide > 0);
            if (in)
                addToRuns(inside, x, q.y());
        }
    }
    paintThinShape(dc, p, &tp, box, penOnce, inside);
}

// Wide pens: Qt strokes the shape in `f`.
BOOL wideConic(DCObj* dc, QPainter* p, const QRect& box, int kind, const ArcSpan& span)
{
    QRectF f = strokeRect(dc, box);
    qreal a = 0, s = 360;
    if (kind != 0)
        qtArcAngles(span, QRectF(box), &a, &s);
    bool pen = dc->setupPen(p);
    bool brush = kind != 1 && dc->setupBrush(p);
    // The painter may still hold a brush from an earlier call, and Qt would fill the shape with
    // it.
    if (!brush)
        drawNoBrush(dc, p);
    if (!pen && !brush)
        return TRUE;
    switch (kind) {
    case 0: p->drawEllipse(f); break;
    // Qt counts these angles in sixteenths of a degree, so 90 degrees is passed as 1440.
    case 1: p->drawArc(f, int(std::lround(a * 16)), int(std::lround(s * 16))); break;
    case 2: p->drawPie(f, int(std::lround(a * 16)), int(std::lround(s * 16))); break;
    default: p->drawChord(f, int(std::lround(a * 16)), int(std::lround(s * 16))); break;
    }
    int e = penExtent(dc);
    dc->touch(box.adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL conic(HDC hdc, int left, int top, int right, int bottom, int kind, int xs = 0, int ys = 0, int xe = 0, int ye = 0)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect box = shapeRect(dc, left, top, right, bottom);
    // The default span is a full turn, which is what an ellipse needs. Its radial points are unset
    // and are not looked at.
    ArcSpan span;
    if (kind != 0)
        span = arcSpan(dc, box, dc->toDevice(xs, ys), dc->toDevice(xe, ye));
    // Path building comes before the test for an empty box and before beginRop, so it needs
    // neither a painter nor a visible pen.
    if (pathAppend(dc)) {
        QRectF b(box);
        if (kind == 0) {
            dc->path.addEllipse(b);
        } else {
            qreal a, s;
            qtArcAngles(span, b, &a, &s);
            // A pie begins at the centre, so arcTo adds the first straight edge and closeSubpath
            // the second. Arcs and chords begin on the curve itself, and only the chord is then
            // closed.
            if (kind == 2)
                dc->path.moveTo(b.center());
            else
                dc->path.arcMoveTo(b, a);
            dc->path.arcTo(b, a, s);
            if (kind != 1)
                dc->path.closeSubpath();
        }
        return TRUE;
    }
    if (box.width() < 1 || box.height() < 1)
        return TRUE;
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    if (dc->penWidth() > 1)
        return wideConic(dc, p, box, kind, span);
    thinConic(dc, p, box, kind, span);
    return TRUE;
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
    // A move restarts the dash pattern. LineTo does not reset it, so a chain of LineTo calls
    // carries its dashes round the corners.
    dc->stylePos = 0;
    if (dc->pathOpen)
        dc->path.moveTo(dc->toDevice(x, y));
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    // The start has to be mapped before curPos is overwritten on the next line. The position moves
    // on even when nothing is drawn afterwards.
    QPoint from = dc->toDevice(dc->st.curPos.x, dc->st.curPos.y), to = dc->toDevice(x, y);
    dc->st.curPos = POINT{x, y};
    if (pathAppend(dc)) {
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(from);
        dc->path.lineTo(to);
        return TRUE;
    }
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    ThinPen tp;
    if (thinPen(dc, &tp)) {
        const QPolygon line({from, to});
        // The direct route is tried first and needs no PenPixels set-up. It reports its own dirty
        // area, so nothing is left to do when it succeeds.
        if (fastThinSegments(dc, line, tp))
            return TRUE;
        PenPixels out(dc, p, tp);
        thinSegments(dc, tp, line, out);
        out.finish();
        return TRUE;
    }
    if (!dc->setupPen(p))
        return TRUE;
    p->drawLine(from, to);
    int e = penExtent(dc);
    dc->touch(QRect(from, to).normalized().adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || count < 2)
        return FALSE;
    QPolygon poly = toDevicePolygon(dc, pts, count);
    if (pathAppend(dc)) {
        dc->path.moveTo(poly[0]);
        for (int i = 1; i < count; ++i)
            dc->path.lineTo(poly[i]);
        return TRUE;
    }
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    ThinPen tp;
    if (thinPen(dc, &tp)) {
        // Each polyline starts its dashes afresh, unlike a chain of LineTo calls. The current
        // position is not read or changed.
        dc->stylePos = 0;
        if (fastThinSegments(dc, poly, tp))
            return TRUE;
        PenPixels out(dc, p, tp);
        thinSegments(dc, tp, poly, out);
        out.finish();
        return TRUE;
    }
    if (!dc->setupPen(p))
        return TRUE;
    p->drawPolyline(poly);
    int e = penExtent(dc);
    dc->touch(poly.boundingRect().adjusted(-e, -e, e, e));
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
    // The open path is extended with lineTo only. Going through Polyline would begin with a moveTo
    // and split the figure into a new subpath.
    if (pathAppend(dc)) {
        for (DWORD i = 0; i < count; ++i)
            dc->path.lineTo(dc->toDevice(pts[i].x, pts[i].y));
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
        // The result of each run is not looked at: a run with fewer than two points draws nothing,
        // and the loop still steps past its points.
        Polyline(hdc, pts, int(counts[i]));
        pts += counts[i];
    }
    return TRUE;
}

static QPainterPath bezierPath(DCObj* dc, const POINT* pts, DWORD count, bool fromCurrent)
{
    QPainterPath path;
    DWORD i = 0;
    if (fromCurrent) {
        path.moveTo(dc->toDevice(dc->st.curPos.x, dc->st.curPos.y));
    } else {
        path.moveTo(dc->toDevice(pts[0].x, pts[0].y));
        i = 1;
    }
    // Each curve takes three points, two controls and an end. With 7 points and a separate start,
    // i runs 1 and 4 and gives two curves; with fromCurrent, 3 points give one. The callers check
    // the count, so no points are left over.
    for (; i + 2 < count; i += 3)
        path.cubicTo(dc->toDevice(pts[i].x, pts[i].y), dc->toDevice(pts[i + 1].x, pts[i + 1].y),
                     dc->toDevice(pts[i + 2].x, pts[i + 2].y));
    return path;
}

static BOOL strokePath(DCObj* dc, const QPainterPath& path)
{
    QPainter* p = beginRop(dc);
    if (!p || !dc->setupPen(p))
        return TRUE;
    // Filling has to be off, because drawPath fills open figures too when a brush is set.
    drawNoBrush(dc, p);
    p->drawPath(path);
    int e = penExtent(dc);
    dc->touch(path.boundingRect().toAlignedRect().adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count)
{
    DCObj* dc = DCFrom(hdc);
    // One start point plus three for each curve, so valid counts are 4, 7, 10 and so on.
    if (!dc || !pts || count < 4 || (count - 1) % 3)
        return FALSE;
    QPainterPath path = bezierPath(dc, pts, count, false);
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
    // Built before curPos changes, because the first curve starts at the old position.
    QPainterPath path = bezierPath(dc, pts, count, true);
    dc->st.curPos = pts[count - 1];
    if (pathAppend(dc)) {
        // The curves are added one at a time so that they continue the figure in the open path;
        // adding the prepared path would bring its moveTo with it and start another figure.
        for (DWORD i = 0; i + 2 < count; i += 3)
            dc->path.cubicTo(dc->toDevice(pts[i].x, pts[i].y), dc->toDevice(pts[i + 1].x, pts[i + 1].y),
                             dc->toDevice(pts[i + 2].x, pts[i + 2].y));
        return TRUE;
    }
    return strokePath(dc, path);
}

// ---- filled shapes -----------------------------------------------------------------------------------------
BOOL Polygon(HDC hdc, const POINT* pts, int count)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || count < 2)
        return FALSE;
    QPolygon poly = toDevicePolygon(dc, pts, count);
    if (pathAppend(dc)) {
        dc->path.addPolygon(poly);
        dc->path.closeSubpath();
        return TRUE;
    }
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    Qt::FillRule rule = dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    if (dc->setupBrush(p)) {
        drawNoPen(dc, p);
        p->drawPolygon(poly, rule);
    }
    ThinPen tp;
    if (thinPen(dc, &tp)) {
        // The outline is the closed polyline, each edge without its end point.
        dc->stylePos = 0;
        PenPixels out(dc, p, tp);
        // The closing edge is made by repeating the first point on a copy. As each segment leaves
        // out its end, no corner is painted twice by neighbouring edges.
        QPolygon closed = poly;
        closed << poly[0];
        thinSegments(dc, tp, closed, out);
        out.finish();
    } else if (dc->setupPen(p)) {
        drawNoBrush(dc, p);
        p->drawPolygon(poly, rule);
    }
    int e = penExtent(dc);
    dc->touch(poly.boundingRect().adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !pts || !counts || polys <= 0)
        return FALSE;
    QPainterPath path;
    // All rings go into one path with one fill rule, so they act on each other: with the odd-even
    // rule a ring inside another becomes a hole.
    path.setFillRule(dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    std::vector<QPolygon> rings;
    const POINT* q = pts;
    for (int i = 0; i < polys; ++i) {
        // Rings with fewer than two points are dropped, but q still moves past them so that the
        // following rings read the right points.
        if (counts[i] >= 2) {
            rings.push_back(toDevicePolygon(dc, q, counts[i]));
            path.addPolygon(rings.back());
            path.closeSubpath();
        }
        q += counts[i];
    }
    if (pathAppend(dc)) {
        dc->path.addPath(path);
        return TRUE;
    }
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    if (dc->setupBrush(p)) {
        drawNoPen(dc, p);
        p->drawPath(path);
    }
    ThinPen tp;
    if (thinPen(dc, &tp)) {
        PenPixels out(dc, p, tp);
        // The ring is taken by value, so adding the closing point does not alter the stored rings.
        // Each ring starts its own dash pattern.
        for (QPolygon ring : rings) {
            dc->stylePos = 0;
            ring << ring[0];
            thinSegments(dc, tp, ring, out);
        }
        out.finish();
    } else if (dc->setupPen(p)) {
        drawNoBrush(dc, p);
        p->drawPath(path);
    }
    int e = penExtent(dc);
    dc->touch(path.boundingRect().toAlignedRect().adjusted(-e, -e, e, e));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect r = shapeRect(dc, left, top, right, bottom);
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
    int w = dc->penWidth();
    // Interior first, then the outline, so ROP2 touches every pixel once.
    if (dc->setupBrush(p)) {
        // For a box of 10 x 10 with a thin pen the interior is 8 x 8, inside the one-pixel frame.
        // Without a pen it is 9 x 9, as the last row and column are left out, and a wide pen uses
        // the same 9 x 9 before its stroke covers the edge.
        QRect inner = hasPen ? (w <= 1 ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1))
                             : r.adjusted(0, 0, -1, -1);
        if (!inner.isEmpty()) {
            drawNoPen(dc, p);
            p->drawRect(inner);
        }
    }
    if (hasPen && dc->setupPen(p)) {
        drawNoBrush(dc, p);
        if (w <= 1) {
            // A box one pixel thick would become a rectangle with a side of zero, so it is drawn
            // as a line between its corner pixels. Otherwise the size is reduced by one because a
            // thin stroke reaches one pixel beyond the given width and height.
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
    QRect r = shapeRect(dc, left, top, right, bottom);
    // The corner ellipse is given in logical units too.
    int ew = int(std::lround(std::abs(width) * dc->scaleX()));
    int eh = int(std::lround(std::abs(height) * dc->scaleY()));
    if (pathAppend(dc)) {
        // Qt takes corner radii, while the arguments give the full width and height of the corner
        // ellipse, hence the halves.
        dc->path.addRoundedRect(QRectF(r), ew / 2.0, eh / 2.0);
        return TRUE;
    }
    if (r.width() < 1 || r.height() < 1)
        return TRUE;
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    if (dc->penWidth() > 1) {
        QRectF f = strokeRect(dc, r);
        bool pen = dc->setupPen(p);
        bool brush = dc->setupBrush(p);
        if (!brush)
            drawNoBrush(dc, p);
        if (pen || brush)
            p->drawRoundedRect(f, ew / 2.0, eh / 2.0);
        int e = penExtent(dc);
        dc->touch(r.adjusted(-e, -e, e, e));
        return TRUE;
    }
    ThinPen tp;
    if (!thinPen(dc, &tp)) {
        QRect inner(r.x(), r.y(), r.width() - 1, r.height() - 1);
        // With no pen the shape loses its last row and column but the full box is still reported
        // as changed.
        paintThinShape(dc, p, nullptr, r, {}, spanRects(roundRectSpans(inner, ew, eh)));
        return TRUE;
    }
    Spans s = roundRectSpans(r, ew, eh);
    std::vector<QPoint> outline;
    QVector<QRect> interior;
    outlineAndInterior(s, &outline, &interior);
    if (tp.styled())  // only dashes need the pixels in order round the shape
        sortByAngle(r, outline);
    paintThinShape(dc, p, &tp, r, outline, interior);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return conic(hdc, left, top, right, bottom, 0);
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return conic(hdc, left, top, right, bottom, 1, xs, ys, xe, ye);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return conic(hdc, left, top, right, bottom, 2, xs, ys, xe, ye);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return conic(hdc, left, top, right, bottom, 3, xs, ys, xe, ye);
}

// Arcs that continue from the current position: a line to the arc's start, then the arc.
static BOOL arcFromCurrent(DCObj* dc, const QRectF& box, qreal start, qreal sweep)
{
    QPainterPath path;
    path.moveTo(dc->toDevice(dc->st.curPos.x, dc->st.curPos.y));
    // arcTo joins the current point to the arc's start with a straight line, so the path already
    // holds both parts.
    path.arcTo(box, start, sweep);
    QPointF end = path.currentPosition();
    // The new position is stored in logical units and has been rounded to a device pixel first, so
    // a scaled mapping may not give back the exact end of the arc.
    QPoint endLogical = dc->toLogical(int(std::lround(end.x())), int(std::lround(end.y())));
    dc->st.curPos = POINT{endLogical.x(), endLogical.y()};
    if (pathAppend(dc)) {
        dc->path.connectPath(path);
        return TRUE;
    }
    return strokePath(dc, path);
}

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    QRect box = shapeRect(dc, left, top, right, bottom);
    ArcSpan span = arcSpan(dc, box, dc->toDevice(xs, ys), dc->toDevice(xe, ye));
    // The stroked ellipse is one pixel smaller than the box, because the box's right and bottom
    // are exclusive. The angles are still taken from the full box.
    QRectF f(box.x(), box.y(), box.width() - 1, box.height() - 1);
    qreal a, s;
    qtArcAngles(span, QRectF(box), &a, &s);
    return arcFromCurrent(dc, f, a, s);
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    // Angles are counterclockwise from the x axis as seen on the device.
    QPointF c = dc->toDevice(x, y);
    qreal rx = radius * dc->scaleX(), ry = radius * dc->scaleY();
    // The angles need no conversion, as Qt also counts degrees counterclockwise from the x axis; a
    // negative sweep runs clockwise.
    return arcFromCurrent(dc, QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), startAngle, sweepAngle);
}

// ---- rectangles with explicit brushes (ROP2 does not apply) -------------------------------------------------
// The device rectangle of a logical RECT; false when it is empty or turned inside out
// on the device (so a y-up mapping takes rectangles whose top is above their bottom).
static bool deviceRect(DCObj* dc, const RECT& rc, QRect* out)
{
    // With rotation or shear, two mapped corners no longer describe the rectangle, so rectToDevice
    // supplies the device box.
    if (dc->pageTransform().type() > QTransform::TxScale) {
        *out = dc->rectToDevice(rc.left, rc.top, rc.right, rc.bottom);
        return !out->isEmpty();
    }
    QPoint a = dc->toDevice(rc.left, rc.top), b = dc->toDevice(rc.right, rc.bottom);
    if (b.x() <= a.x() || b.y() <= a.y())
        return false;
    *out = QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
    return true;
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !rc)
        return FALSE;
    brush = resolveBrush(brush);
    // An unusable brush is a failure, while a rectangle that is empty on the device counts as
    // success with nothing painted. This order means a bad brush is reported even for an empty
    // rectangle.
    if (!Lookup<BrushObj>(brush))
        return FALSE;
    QRect r;
    if (!deviceRect(dc, *rc, &r))
        return TRUE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    // An earlier call may have left a raster operation in the painter, so the mode is set
    // explicitly before filling.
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
    QRect r;
    if (!deviceRect(dc, *rc, &r))
        return TRUE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    dc->setComp(p, QPainter::CompositionMode_SourceOver);
    // The frame is one logical unit wide.
    int tx = std::max(1, int(std::lround(dc->scaleX()))), ty = std::max(1, int(std::lround(dc->scaleY())));
    // The frame is never thicker than the rectangle, so the strips below stay inside it.
    tx = std::min(tx, r.width());
    ty = std::min(ty, r.height());
    fillWithBrush(dc, p, QRect(r.left(), r.top(), r.width(), ty), brush);
    if (r.height() > ty)
        fillWithBrush(dc, p, QRect(r.left(), r.top() + r.height() - ty, r.width(), ty), brush);
    // The side strips fill only the rows between the top and bottom strips. In a 10 x 10 rectangle
    // with a one-pixel frame, rows 0 and 9 are full strips and the sides cover rows 1 to 8. At a
    // height of 2 * ty or less the two strips already cover everything.
    if (r.height() > 2 * ty) {
        fillWithBrush(dc, p, QRect(r.left(), r.top() + ty, tx, r.height() - 2 * ty), brush);
        if (r.width() > tx)
            fillWithBrush(dc, p, QRect(r.left() + r.width() - tx, r.top() + ty, tx, r.height() - 2 * ty), brush);
    }
    dc->touch(r);
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !rc)
        return FALSE;
    QRect r;
    if (!deviceRect(dc, *rc, &r))
        return TRUE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    // The result depends only on the destination, so the black passed below has no influence on
    // the colours. Inverting the same rectangle twice restores it.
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
    QRect r;
    if (!deviceRect(dc, *rc, &r))
        return TRUE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    // Every other device pixel of the frame inverted (XOR), so drawing it twice erases it.
    QPolygon dots;
    auto add = [&](int x, int y) {
        // The parity is taken from device coordinates, not from the rectangle's corner, so the
        // same rectangle gives the same dots each time and a second call removes them.
        if ((x + y) % 2 == 0)
            dots << QPoint(x, y);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        add(x, r.top());
        // In a rectangle one pixel high the top and bottom rows are the same, and adding a dot
        // twice would invert it back. The side loop guards the width in the same way and leaves
        // out the corner rows.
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
    // This pen was set without the cache, so the key is marked as matching no selected pen; a
    // later drawNoPen then really changes the painter.
    dc->curPenKey = reinterpret_cast<const void*>(-1);
    p->drawPoints(dots);
    dc->touch(r);
    return TRUE;
}

// ---- regions ------------------------------------------------------------------------------------------------------
// Regions handed to these are logical; `rgn` here is already in device units.
static BOOL fillRegion(DCObj* dc, const QRegion& rgn, HBRUSH brush, int comp)
{
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    dc->setComp(p, comp);
    // A QRegion is made of rectangles that do not overlap, so inverting them one by one touches
    // each pixel once. When inverting, the brush is not used and may be null.
    for (const QRect& r : rgn) {
        if (comp == QPainter::RasterOp_NotDestination)
            p->fillRect(r, Qt::black);
        else
            fillWithBrush(dc, p, r, brush);
    }
    dc->touch(rgn.boundingRect());
    return TRUE;
}

// Takes a region that is already in device units, so it must not be mapped again. A brush that
// cannot be found makes this a silent no-op.
void platform::gdi::FillDeviceRegion(DCObj* dc, const QRegion& rgn, HBRUSH brush)
{
    brush = resolveBrush(brush);
    if (Lookup<BrushObj>(brush))
        fillRegion(dc, rgn, brush, QPainter::CompositionMode_SourceOver);
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush)
{
    DCObj* dc = DCFrom(hdc);
    RegionObj* r = Lookup<RegionObj>(rgn);
    brush = resolveBrush(brush);
    if (!dc || !r || !Lookup<BrushObj>(brush))
        return FALSE;
    return fillRegion(dc, dc->regionToDevice(r->rgn), brush, QPainter::CompositionMode_SourceOver);
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height)
{
    DCObj* dc = DCFrom(hdc);
    RegionObj* r = Lookup<RegionObj>(rgn);
    brush = resolveBrush(brush);
    if (!dc || !r || !Lookup<BrushObj>(brush))
        return FALSE;
    // Intersecting the region with itself shifted each way leaves the points that stay inside on
    // all four sides; removing these leaves the border. A 10 x 10 region with width and height 1
    // has an 8 x 8 inner part and so a one-unit frame. Width and height are logical, since the
    // mapping to device units comes last.
    QRegion inner = r->rgn;
    inner &= r->rgn.translated(width, 0);
    inner &= r->rgn.translated(-width, 0);
    inner &= r->rgn.translated(0, height);
    inner &= r->rgn.translated(0, -height);
    return fillRegion(dc, dc->regionToDevice(r->rgn - inner), brush, QPainter::CompositionMode_SourceOver);
}

BOOL PaintRgn(HDC hdc, HRGN rgn)
{
    DCObj* dc = DCFrom(hdc);
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!dc || !r)
        return FALSE;
    // Unlike FillRgn, this paints with the selected brush and obeys the ROP2 mode, which is why it
    // goes through beginRop.
    QPainter* p = beginRop(dc);
    if (!p || !dc->setupBrush(p))
        return TRUE;
    drawNoPen(dc, p);
    QRegion dev = dc->regionToDevice(r->rgn);
    for (const QRect& q : dev)
        p->drawRect(q);
    dc->touch(dev.boundingRect());
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn)
{
    DCObj* dc = DCFrom(hdc);
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!dc || !r)
        return FALSE;
    return fillRegion(dc, dc->regionToDevice(r->rgn), nullptr, QPainter::RasterOp_NotDestination);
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
    // A pixel outside the clip box returns CLR_INVALID, and SetPixelV turns that into FALSE.
    if (!dc->clipBox().contains(d))
        return CLR_INVALID;
    const QColor c = dc->deviceColor(color);
    const QRect px(d, QSize(1, 1));
    // Straight into a 32-bit surface when it can take it (a dotted grid sets thousands).
    if (!dc->fillOpaque(px, c.rgb() & 0xFFFFFFu)) {
        // Source mode replaces the pixel whatever was there, so no earlier raster operation or
        // blending takes part.
        dc->setComp(p, QPainter::CompositionMode_Source);
        p->fillRect(px, c);
    }
    dc->touch(px);
    // The caller gets the colour after deviceColor, which may differ from the one asked for.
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
    // With a clip the exact region decides, so a point in a hole of the clip is refused; otherwise
    // the bounds of the device are enough.
    if ((dc->st.hasClip || dc->hasSysClip) ? !dc->effectiveClip().contains(d) : !dc->deviceBounds().contains(d))
        return CLR_INVALID;
    QPoint i = dc->devToImage(d);
    // The origin shift or the flip may still put the point outside the image, so this is checked
    // before pixel() reads it.
    if (!dc->target->rect().contains(i))
        return CLR_INVALID;
    return RgbToColorRef(dc->target->pixel(i));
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
    // The search works on a copy of the clip box and paints at the end, so newly filled pixels
    // cannot change what counts as inside.
    QImage img = ReadDeviceRect(dc, box);
    QRgb key = ColorRefToRgb(color) & 0xFFFFFF;
    auto inside = [&](int px, int py) {
        QRgb c = img.pixel(px, py) & 0xFFFFFF;
        // FLOODFILLSURFACE spreads while the colour matches; the other mode spreads until it meets
        // the given colour as a border. If the start fails the test the call returns FALSE and
        // paints nothing.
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
        // A pixel can be pushed several times, from the rows above and below, before it is
        // handled, so it is checked again when it comes off the stack.
        if (seen[size_t(py) * img.width() + px] || !inside(px, py))
            continue;
        // The seed is widened to the whole free run in its row, which goes into the region as one
        // rectangle. The pixels above and below that run become new seeds. The explicit stack
        // keeps large areas from exhausting the call stack.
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
    // The search used coordinates relative to the clip box, so the region is moved back into
    // device coordinates.
    fill.translate(box.topLeft());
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
    // An unfinished or finished path from before is dropped. The new one starts at the current
    // position, so a LineTo directly after this call has a start point.
    dc->path = QPainterPath();
    dc->path.moveTo(dc->toDevice(dc->st.curPos.x, dc->st.curPos.y));
    dc->pathOpen = true;
    dc->pathDone = false;
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    // Fails unless BeginPath came first. The path itself is kept, and pathDone is what lets the
    // filling, stroking and region calls use it.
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
    // The path is consumed before painting starts, so it is gone even when the raster operation
    // paints nothing, and a second call returns FALSE.
    dc->path = QPainterPath();
    dc->pathDone = false;
    QPainter* p = beginRop(dc);
    if (!p)
        return TRUE;
    // setupPen runs only when a stroke is wanted. Otherwise the painter's old pen has to be
    // cleared, or FillPath would draw an outline as well; the brush below follows the same rule.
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

BOOL WidenPath(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !dc->pathDone)
        return FALSE;
    // Only a pen wider than one device pixel has an area to outline.
    PenObj* pen = Lookup<PenObj>(dc->st.pen);
    int width = dc->penWidth();
    // Failing here leaves the finished path as it was, so it can still be filled or stroked.
    if (!pen || pen->isNull() || width <= 1)
        return FALSE;
    QPen q = MakeQPen(*pen, width);
    QPainterPathStroker stroker(q);
    // Curves become lines, as GDI flattens a path it widens.
    QPainterPath outline;
    // simplified() merges the overlapping parts of the stroke. The result replaces the path while
    // pathDone stays set, so a following FillPath fills the widened line.
    for (const QPolygonF& poly : stroker.createStroke(dc->path).simplified().toSubpathPolygons())
        outline.addPolygon(poly);
    dc->path = outline;
    return TRUE;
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
    // The region is in device units, like the path.
    QRegion r(path.toFillPolygon().toPolygon(), path.fillRule());
    // The empty rectangle only provides a region handle whose contents are then replaced. The
    // handle belongs to the caller, who has to delete it, as SelectClipPath does. The path is used
    // up by this call.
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
    // The region was made only for this call, so it is deleted whether or not the clip could be
    // set.
    DeleteObject(r);
    return res != ERROR;
}

// ---- LineDDA -------------------------------------------------------------------------------------------------------------
BOOL LineDDA(int xStart, int yStart, int xEnd, int yEnd, LINEDDAPROC proc, LPARAM data)
{
    if (!proc)
        return FALSE;
    // Works on the given coordinates without a device context or mapping. The callback gets the
    // same pixels a thin line would use, without the end point, so equal start and end points lead
    // to no call.
    LinePixels(QPoint(xStart, yStart), QPoint(xEnd, yEnd), [&](int x, int y) { proc(x, y, data); });
    return TRUE;
}
