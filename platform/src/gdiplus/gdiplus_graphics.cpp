// Graphics: drawing on an Image (own QPainter) or on a DC (the GDI layer's
// painter, in the DC's logical coordinates and clip).
//
// Pixel centres: GDI+ puts them on integer coordinates (PixelOffsetModeDefault).
// Qt's aliased rasteriser samples at integer points too, while its antialiased
// coverage treats pixel i as [i, i+1]; shapes are therefore shifted by half a
// pixel only when antialiased (and the other way round for PixelOffsetModeHalf).
// Text and images are placed without a shift.
#include "gdiplus/gdiplus_internal.h"

#include "gdi/gdi_internal.h"

#include <QFontMetricsF>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace Gdiplus {

QVector<qreal> DashPatternOf(const GpPen& pen);
Qt::PenCapStyle CapToQt(LineCap cap);
Qt::PenJoinStyle JoinToQt(LineJoin join);
QPainterPath PathFromHRGNChecked(HRGN hRgn, bool* ok);

// ---- state -------------------------------------------------------------------------------------
QTransform GpGraphicsState::worldToPage() const
{
    qreal s = qreal(UnitToPixels(pageUnit)) * pageScale;
    // Qt multiplies row vectors, so the leftmost matrix acts first: world, then the enclosing
    // containers, then page unit and scale. With a world translation of 10 and s = 2, x = 0 goes
    // to 10 and then to 20. The result is in device coordinates, the space in which the clip is
    // stored.
    return world * container * QTransform::fromScale(s, s);
}

namespace {
// Tells whether a clip path can be handed to the painter as a plain rectangle. Comparisons are
// exact; a rectangle lost to rounding returns false and is then clipped as a path. out is written
// on success only, so callers must check the result before reading it.
bool IsAxisRect(const QPainterPath& p, QRectF* out)
{
    const QList<QPolygonF> polys = p.toFillPolygons();
    if (polys.size() != 1)
        return false;
    QPolygonF poly = polys.front();
    // A closed rectangle arrives as five points with the last repeating the first; dropping the
    // repeat leaves the four corners that the checks below expect.
    if (poly.size() == 5 && poly.first() == poly.last())
        poly.removeLast();
    if (poly.size() != 4)
        return false;
    QRectF b = poly.boundingRect();
    int corners = 0;
    for (const QPointF& q : poly) {
        // Each vertex must lie on a vertical and on a horizontal side of the bounding box, which
        // makes it a corner of that box. A rotated square fails here, because its vertices touch
        // one side each.
        bool onX = q.x() == b.left() || q.x() == b.right();
        bool onY = q.y() == b.top() || q.y() == b.bottom();
        if (!onX || !onY)
            return false;
        ++corners;
    }
    // Consecutive points must differ in exactly one coordinate.
    for (int i = 0; i < 4; ++i) {
        // Both coordinates equal means a repeated point, and both different means a diagonal. The
        // order (0,0), (10,10), (10,0), (0,10) has four proper corners but forms a bow-tie, and it
        // fails at its first pair.
        const QPointF& a = poly[i];
        const QPointF& c = poly[(i + 1) % 4];
        if ((a.x() == c.x()) == (a.y() == c.y()))
            return false;
    }
    *out = b;
    return corners == 4;
}

// Writes the clip into the state and keeps hasClip, clip and clipIsRect in step. Clip changes
// should go through here: a new path stored with an old clipIsRect would make Scope clip to the
// previous rectangle.
void StoreClip(GpGraphicsState& st, const GpRegion& r)
{
    if (r.infinite) {
        // An infinite region is stored as "no clip", so Scope leaves the painter's own clip as it
        // finds it. This differs from an empty path with hasClip set, which hides everything.
        st.hasClip = false;
        st.clip = QPainterPath();
        st.clipIsRect = false;
        return;
    }
    st.hasClip = true;
    st.clip = r.path;
    // clipRect is meaningful only while clipIsRect is true; after a failed test it keeps its
    // former value.
    st.clipIsRect = IsAxisRect(st.clip, &st.clipRect);
}

// The reverse of StoreClip. Without a clip the default-constructed GpRegion is returned as it is,
// standing for the infinite region, so combining modes have a proper left operand.
GpRegion CurrentClip(const GpGraphicsState& st)
{
    GpRegion r;
    if (st.hasClip) {
        r.infinite = false;
        r.path = st.clip;
    }
    return r;
}

// Combines a device-space region into the clip, keeping within the container's.
void CombineDeviceClip(GpGraphicsState& st, const GpRegion& region, CombineMode mode)
{
    GpRegion cur = CurrentClip(st);
    cur.combine(region, mode);
    // The intersection comes after the caller's mode has been applied, so even Replace or Union
    // inside a container cannot reach outside the clip that was in force when the container began.
    if (st.containerHasClip) {
        GpRegion c;
        c.infinite = false;
        c.path = st.containerClip;
        cur.combine(c, CombineModeIntersect);
    }
    StoreClip(st, cur);
}

// Maps a world-space outline to device space with the transform in force now. The clip is kept in
// that form, so a later change of the world transform does not move a clip that is already set.
GpRegion DeviceRegion(const GpGraphicsState& st, const QPainterPath& world)
{
    GpRegion r;
    r.infinite = false;
    r.path = st.worldToPage().map(world);
    return r;
}

enum class Space { Shape, Text, Image, Device };

// One drawing operation: the painter with this graphics' state applied,
// restored afterwards so the DC's own state is untouched.
class Scope {
public:
    // Everything the painter needs is set again for each operation from the graphics' state, so
    // nothing has to survive between calls and the painter may be closed and reopened at will. p
    // stays null when there is nothing to paint on; callers must test it and then return Ok
    // without drawing.
    Scope(GpGraphics* g, Space space) : g_(g)
    {
        p = g->painter();
        if (!p)
            return;
        p->save();
        // The transform the painter already carries, such as the DC's logical mapping. It is
        // appended last, so this graphics' own transforms act inside it.
        QTransform base = p->transform();
        const GpGraphicsState& st = g->st;
        if (st.hasClip) {
            // The stored clip is in device coordinates of this graphics, so it is set under the
            // base transform before the world is applied. QPainter keeps a clip in the coordinates
            // in force when it was set, so the later setTransform does not move it. IntersectClip
            // keeps the DC's own clip in effect.
            p->setTransform(base);
            if (st.clipIsRect)
                p->setClipRect(st.clipRect, Qt::IntersectClip);
            else
                p->setClipPath(st.clip, Qt::IntersectClip);
        }
        const bool aa = st.antialias();
        qreal off = 0;
        if (space == Space::Shape) {
            bool half = st.pixelOffset == PixelOffsetModeHalf || st.pixelOffset == PixelOffsetModeHighQuality;
            // Take an antialiased horizontal line of width 1 at y = 10. Unshifted it covers 9.5 to
            // 10.5, half of two rows; shifted by 0.5 it covers 10 to 11, exactly one row. The four
            // results are 0.5 and 0 with antialiasing, 0 and -0.5 without, the second of each pair
            // being for the half modes.
            off = aa ? (half ? 0 : 0.5) : (half ? -0.5 : 0);
        }
        world = (space == Space::Device) ? QTransform() : st.worldToPage();
        // The shift comes after the world and page mapping, so a scaled world does not enlarge it.
        // Device space skips the world mapping altogether, which Clear needs to reach the whole
        // surface.
        world = world * QTransform::fromTranslate(off, off) * base;
        p->setTransform(world);
        p->setRenderHint(QPainter::Antialiasing, aa);
        p->setRenderHint(QPainter::TextAntialiasing, st.textHint != TextRenderingHintSingleBitPerPixel &&
                                                         st.textHint != TextRenderingHintSingleBitPerPixelGridFit);
        p->setRenderHint(QPainter::SmoothPixmapTransform, st.interpolation != InterpolationModeNearestNeighbor);
        // SourceCopy overwrites the destination, alpha included, instead of blending onto it.
        p->setCompositionMode(st.compositingMode == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                             : QPainter::CompositionMode_SourceOver);
        // The lines from here on clear what earlier users of a shared DC painter may have left:
        // opacity, brush origin, opaque background, pen and brush. Each drawing routine then sets
        // just what it needs.
        p->setOpacity(1);
        p->setBrushOrigin(0, 0);
        p->setBackgroundMode(Qt::TransparentMode);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::NoBrush);
    }
    // The restore undoes the matching save. It is skipped without a painter, since nothing was
    // saved then.
    ~Scope()
    {
        if (p)
            p->restore();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    QPainter* p = nullptr;
    // Includes the half-pixel shift and the base transform. Pens and brushes receive this full
    // mapping, so their device-dependent parts agree with the geometry.
    QTransform world; // world -> image pixels

private:
    GpGraphics* g_;
};

// Square root of the area factor, a single average scale for transforms that stretch unevenly.
// Scaling by 2 across and 8 down gives 4; rotation and mirroring do not change it.
qreal DeviceScale(const QTransform& t) { return std::sqrt(std::fabs(t.determinant())); }

// Turns a GDI+ pen into a Qt pen and reports through thin whether it is drawn as a one-pixel line.
// StrokeGpPath needs that answer to size the separately built caps. Alignment is not handled here;
// RectPath and EllipsePath apply the inset to the geometry.
QPen MakeQPen(const GpPen& pen, const QTransform& world, bool aa, bool* thin)
{
    // A pen built on a brush takes its colour from that brush; the plain colour counts only
    // without one.
    QBrush br = pen.brush ? pen.brush->toQBrush(world) : QBrush(ToQ(pen.color));
    qreal scale = DeviceScale(world);
    QPen qp(br, pen.width);
    *thin = pen.width * scale <= 1.0 + 1e-4;
    // Width 1 at scale 1 and width 0.5 at scale 2 are both thin. The small tolerance keeps a scale
    // such as 1.00001, left by rounding, from turning a hairline into an ordinary pen.
    if (*thin)
        qp.setWidthF(0); // one device pixel, whatever the transform, as GDI+ draws thin pens
    QVector<qreal> dashes = DashPatternOf(pen);
    if (!dashes.isEmpty()) {
        // Qt measures dash lengths in pen widths, so the pattern scales with the pen. With dashes
        // the Qt cap style applies to every dash, hence dashCap and not the line's start and end
        // caps.
        qp.setDashPattern(dashes);
        qp.setDashOffset(pen.dashOffset);
        qp.setCapStyle(pen.dashCap == DashCapRound ? Qt::RoundCap : Qt::FlatCap);
    } else if (pen.startCap == pen.endCap && !pen.customStart && !pen.customEnd &&
               (pen.startCap == LineCapFlat || pen.startCap == LineCapSquare || pen.startCap == LineCapRound)) {
        qp.setCapStyle(CapToQt(pen.startCap));
        // Thin aliased lines include their end pixel.
        if (*thin && !aa && pen.startCap == LineCapFlat)
            qp.setCapStyle(Qt::SquareCap);
    } else {
        // Mixed, anchor and custom caps are drawn as separate shapes by BuildCaps. A flat end here
        // keeps Qt from adding a second cap beneath them.
        qp.setCapStyle(Qt::FlatCap);
    }
    qp.setJoinStyle(JoinToQt(pen.join));
    qp.setMiterLimit(pen.miterLimit);
    return qp;
}

// The zero vector gets an arbitrary unit direction instead of a division by zero.
QPointF Normalized(QPointF v)
{
    qreal len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF(1, 0);
}

// Shapes for the pen's start and end caps of every open figure; shortens the
// figure ends under arrow-like caps.
void BuildCaps(const GpPen& pen, GpPath& path, qreal w, QPainterPath* fill, QPainterPath* stroke)
{
    // The same test as in MakeQPen, and the two must stay alike. If they differed, some pens would
    // get caps from both places or from neither.
    const bool simple = pen.startCap == pen.endCap && !pen.customStart && !pen.customEnd &&
                        (pen.startCap == LineCapFlat || pen.startCap == LineCapSquare || pen.startCap == LineCapRound);
    // A dashed pen without anchors or custom caps leaves its line ends to the dash cap chosen in
    // MakeQPen.
    const bool dashedPlain = !DashPatternOf(pen).isEmpty() && !pen.customStart && !pen.customEnd &&
                             (pen.startCap & LineCapAnchorMask) == 0 && (pen.endCap & LineCapAnchorMask) == 0;
    if (simple || dashedPlain)
        return; // Qt's own caps do

    // With the winding rule, caps of the same orientation that overlap stay filled; the odd-even
    // default would leave a hole where they cross.
    fill->setFillRule(Qt::WindingFill);
    size_t n = path.points.size();
    size_t b = 0;
    while (b < n) {
        // Finds the figure as the half-open range [b, e): a new one begins at the next point of
        // type Start. The close flag sits on a figure's last point.
        size_t e = b + 1;
        while (e < n && (path.types[e] & PathPointTypePathTypeMask) != PathPointTypeStart)
            ++e;
        bool closed = (path.types[e - 1] & PathPointTypeCloseSubpath) != 0;
        // Closed figures have no ends, and a lone point has no direction, so neither gets caps.
        if (!closed && e - b >= 2) {
            for (int end = 0; end < 2; ++end) {
                size_t at = end ? e - 1 : b;
                QPointF pt = ToQ(path.points[at]);
                QPointF other = pt;
                if (end) {
                    // Searches inwards for the nearest point that differs from the end. A Bezier
                    // control point may coincide with its end point and would give no direction.
                    // k-- > b begins at e - 2 and stops after b without wrapping below zero.
                    for (size_t k = e - 1; k-- > b;)
                        if (ToQ(path.points[k]) != pt) {
                            other = ToQ(path.points[k]);
                            break;
                        }
                } else {
                    for (size_t k = b + 1; k < e; ++k)
                        if (ToQ(path.points[k]) != pt) {
                            other = ToQ(path.points[k]);
                            break;
                        }
                }
                // All points of the figure coincide, so a cap would have no direction to face.
                if (other == pt)
                    continue;
                // dir points out of the line, away from its body, at both ends. perp is dir turned
                // by a right angle, so the same shape formulas serve the start and the end.
                QPointF dir = Normalized(pt - other);
                QPointF perp(-dir.y(), dir.x());
                LineCap cap = end ? pen.endCap : pen.startCap;
                const GpCustomLineCap* custom = end ? pen.customEnd.get() : pen.customStart.get();
                qreal inset = 0;
                if (custom) {
                    qreal s = w * custom->widthScale;
                    // Maps the cap's own coordinates to the line end: its origin to the end point,
                    // its x axis across the line and its y axis outwards along it. With w = 4 and
                    // widthScale 1, the cap point (0, 1) lands 4 units beyond the end.
                    QTransform m(perp.x() * s, perp.y() * s, dir.x() * s, dir.y() * s, pt.x(), pt.y());
                    if (custom->hasFill)
                        fill->addPath(m.map(ToQPainterPath(custom->fillPath)));
                    if (custom->hasStroke)
                        stroke->addPath(m.map(ToQPainterPath(custom->strokePath)));
                    // baseInset is given in cap units, so it needs the same scale as the outline.
                    inset = custom->baseInset * s;
                } else {
                    // Base size of the anchor shapes. For w = 4, R is 8: the round anchor has
                    // radius 8 and the square one reaches 0.75 * 8 = 6 to each side.
                    const qreal R = 2 * w;
                    switch (cap) {
                    case LineCapSquare: {
                        // Extends the line by half its width, like Qt's own square cap, which
                        // cannot be used when the two ends differ.
                        QPolygonF q{pt + perp * w / 2, pt + perp * w / 2 + dir * w / 2, pt - perp * w / 2 + dir * w / 2,
                                    pt - perp * w / 2};
                        fill->addPolygon(q);
                        fill->closeSubpath();
                        break;
                    }
                    case LineCapRound:
                        fill->addEllipse(pt, w / 2, w / 2);
                        break;
                    case LineCapTriangle: {
                        QPolygonF q{pt + perp * w / 2, pt + dir * w / 2, pt - perp * w / 2};
                        fill->addPolygon(q);
                        fill->closeSubpath();
                        break;
                    }
                    case LineCapSquareAnchor: {
                        QPolygonF q{pt + (perp + dir) * R * 0.75, pt + (dir - perp) * R * 0.75,
                                    pt - (perp + dir) * R * 0.75, pt + (perp - dir) * R * 0.75};
                        fill->addPolygon(q);
                        fill->closeSubpath();
                        break;
                    }
                    case LineCapRoundAnchor:
                        fill->addEllipse(pt, R, R);
                        break;
                    case LineCapDiamondAnchor: {
                        QPolygonF q{pt + dir * R, pt + perp * R, pt - dir * R, pt - perp * R};
                        fill->addPolygon(q);
                        fill->closeSubpath();
                        break;
                    }
                    case LineCapArrowAnchor: {
                        // The tip sits on the end point and the base lies 2R behind it with
                        // half-width R. For w = 4 the arrow is 16 long and 16 wide.
                        QPolygonF q{pt, pt - dir * 2 * R + perp * R, pt - dir * 2 * R - perp * R};
                        fill->addPolygon(q);
                        fill->closeSubpath();
                        // The line must stop before the tip, or its square end would stick out on
                        // both sides of the point. At a distance R from the tip the arrow is R
                        // wide, twice the pen width, so it covers the end of the stroke.
                        inset = R;
                        break;
                    }
                    default:
                        break;
                    }
                }
                if (inset > 0) {
                    // Pull the end back (with its neighbouring control point) so the
                    // line stops inside the cap.
                    QPointF shift = dir * std::min(inset, std::hypot((pt - other).x(), (pt - other).y()));
                    // The shift is capped at the distance to the nearest distinct point, so a
                    // short segment shrinks to nothing instead of turning round. This edits the
                    // path itself, which is why StrokeGpPath works on its own copy.
                    path.points[at].X -= REAL(shift.x());
                    path.points[at].Y -= REAL(shift.y());
                    size_t nb = end ? at - 1 : at + 1;
                    // A segment's type is stored with its later points, because a figure's first
                    // point carries the Start type. So the type is read from the end point itself
                    // at the end, and from the neighbour at the start. Moving the control point
                    // along with the end keeps the curve's direction there.
                    if ((path.types[end ? at : nb] & PathPointTypePathTypeMask) == PathPointTypeBezier) {
                        path.points[nb].X -= REAL(shift.x());
                        path.points[nb].Y -= REAL(shift.y());
                    }
                }
            }
        }
        b = e;
    }
}

// Common route of the outline methods. path is taken by value because BuildCaps may pull its ends
// back, and the caller's path must not change. The pen is checked before a painter is opened, so a
// bad pen is reported even when there is nothing to draw on.
Status StrokeGpPath(GpGraphics* g, const Pen* pen, GpPath path)
{
    GpPen* gp = GpAccess::pen(pen);
    if (!gp)
        return InvalidParameter;
    Scope s(g, Space::Shape);
    if (!s.p)
        return Ok;
    bool thin = false;
    QPen qp = MakeQPen(*gp, s.world, g->st.antialias(), &thin);
    qreal scale = DeviceScale(s.world);
    // Caps are built in world units, so a thin pen needs the world length of one device pixel: at
    // scale 4 that is 0.25. A degenerate transform with scale 0 falls back to 1 rather than
    // dividing by zero.
    qreal w = thin ? (scale > 0 ? 1.0 / scale : 1.0) : gp->width;
    QPainterPath capFill, capStroke;
    // Must run before the stroke, since it shortens the ends under arrow-like caps.
    BuildCaps(*gp, path, w, &capFill, &capStroke);
    s.p->strokePath(ToQPainterPath(path), qp);
    if (!capFill.isEmpty())
        s.p->fillPath(capFill, qp.brush());
    if (!capStroke.isEmpty()) {
        // Outlined custom caps use the pen's brush, width and joins but drop its dashes, which
        // would break up a small shape.
        QPen solid = qp;
        solid.setStyle(Qt::SolidLine);
        solid.setCapStyle(Qt::FlatCap);
        s.p->strokePath(capStroke, solid);
    }
    return Ok;
}

// Common route of the shape fills. The path is in world coordinates and is mapped by the painter;
// the brush gets the same full mapping.
Status FillQPath(GpGraphics* g, const Brush* brush, const QPainterPath& path)
{
    GpBrush* gb = GpAccess::brush(brush);
    if (!gb)
        return InvalidParameter;
    Scope s(g, Space::Shape);
    if (!s.p)
        return Ok;
    s.p->fillPath(path, gb->toQBrush(s.world));
    return Ok;
}

// Builds a rectangle outline, pulled in for inset pens. A stroke is centred on its path, so moving
// each side in by half the width puts its outer edge on the rectangle: (0, 0, 100, 50) with width
// 4 becomes (2, 2, 96, 46). Pens up to 1 wide stay on the edge. A null pen means no inset; for
// outlines StrokeGpPath then reports it.
GpPath RectPath(const RectF& r, const GpPen* inset)
{
    RectF rr = r;
    if (inset && inset->alignment == PenAlignmentInset && inset->width > 1) {
        REAL h = inset->width / 2;
        rr = RectF(r.X + h, r.Y + h, r.Width - inset->width, r.Height - inset->width);
    }
    GpPath p;
    PointF pts[4] = {PointF(rr.X, rr.Y), PointF(rr.X + rr.Width, rr.Y), PointF(rr.X + rr.Width, rr.Y + rr.Height),
                     PointF(rr.X, rr.Y + rr.Height)};
    p.addClosedFigure(pts, 4, PathPointTypeLine);
    return p;
}

// Same inset rule as RectPath, applied to the bounding box. Fills pass no pen and so use the full
// box.
GpPath EllipsePath(RectF r, const GpPen* inset)
{
    if (inset && inset->alignment == PenAlignmentInset && inset->width > 1) {
        REAL h = inset->width / 2;
        r = RectF(r.X + h, r.Y + h, r.Width - inset->width, r.Height - inset->width);
    }
    GpPath p;
    auto b = ArcToBezier(r.X, r.Y, r.Width, r.Height, 0, 360);
    p.addClosedFigure(b.data(), b.size(), PathPointTypeBezier);
    return p;
}

// The centre goes in first, so closing the figure leads from the end of the arc back to it and
// gives the second straight side.
GpPath PiePath(const RectF& r, REAL start, REAL sweep)
{
    GpPath p;
    PointF c(r.X + r.Width / 2, r.Y + r.Height / 2);
    p.appendLines(&c, 1);
    auto b = ArcToBezier(r.X, r.Y, r.Width, r.Height, start, sweep);
    p.appendBeziers(b.data(), b.size());
    p.closeFigure();
    return p;
}

// Used for both drawing and measuring, so that the text hint has the same effect on the glyph
// widths in both. Without hinting, widths scale evenly; the grid-fit variant keeps the hinting.
QFont TextFont(const GpFont& f, const GpGraphicsState& st, const QPaintDevice* device)
{
    QFont q = f.qfont(device);
    switch (st.textHint) {
    case TextRenderingHintSingleBitPerPixel:
        q.setStyleStrategy(QFont::NoAntialias);
        q.setHintingPreference(QFont::PreferNoHinting);
        break;
    case TextRenderingHintSingleBitPerPixelGridFit:
        q.setStyleStrategy(QFont::NoAntialias);
        break;
    case TextRenderingHintAntiAlias:
        q.setHintingPreference(QFont::PreferNoHinting);
        break;
    default:
        break;
    }
    return q;
}

// Returns a copy, so callers can read it without null checks; a missing format yields the default
// one.
GpStringFormat FormatOf(const StringFormat* f)
{
    GpStringFormat* n = GpAccess::format(f);
    return n ? *n : GpStringFormat();
}
} // namespace

// ---- GpGraphics -------------------------------------------------------------------------------------
GpGraphics::~GpGraphics()
{
    // The DC paints into the image's pixels, so it goes first, while the image link is still
    // intact.
    if (imageDC) {
        platform::gdi::DestroyImageDC(imageDC);
        imageDC = nullptr;
    }
    endPainter();
    if (image) {
        // The image keeps plain pointers to the graphics drawing on it. Leaving this entry behind
        // would give it a dangling pointer.
        auto& u = image->users;
        u.erase(std::remove(u.begin(), u.end(), this), u.end());
    }
    // hwnd is set only by the window constructor, so a DC passed in by the caller is not released
    // here.
    if (hwnd && hdc && g_pfnGdiplusReleaseWindowDC)
        g_pfnGdiplusReleaseWindowDC(hwnd, hdc);
}

// Returns the painter to draw with, or null when there is none. An image has at most one open
// painter among the graphics that share it: painterOwner names the holder, and another graphics
// asking for it closes the holder's painter first. No settings are lost, because Scope applies the
// state afresh for each operation.
QPainter* GpGraphics::painter()
{
    if (kind == OnDC)
        return hdc ? platform::gdi::ActivePainter(hdc) : nullptr;
    // While a DC from GetHDC is out, the image belongs to GDI and must not have a second painter.
    if (kind != OnImage || !image || imageDC)
        return nullptr;
    if (own.isActive() && image->painterOwner == this)
        return &own;
    if (image->painterOwner && image->painterOwner != this)
        image->painterOwner->endPainter();
    if (own.isActive())
        own.end();
    // The conversion may replace the pixel buffer, so it has to happen before the painter opens.
    // External images keep their format.
    if (image->img.format() == QImage::Format_ARGB32 && !image->external)
        image->img.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (!own.begin(&image->img))
        return nullptr;
    // Recorded only after begin succeeded, so a failed attempt does not leave this graphics marked
    // as holder.
    image->painterOwner = this;
    return &own;
}

// May also be called by another graphics that wants the image. Ownership is cleared only if it is
// this graphics' own, so the entry of another holder is not wiped.
void GpGraphics::endPainter()
{
    if (own.isActive())
        own.end();
    if (image && image->painterOwner == this)
        image->painterOwner = nullptr;
}

// Cuts the link to the image and leaves the graphics Broken. Later drawing calls then get
// InvalidParameter from Ready, and the destructor finds no image to unregister from. The painter
// has to end first, while the image is still reachable.
void GpGraphics::detachImage()
{
    endPainter();
    if (image) {
        auto& u = image->users;
        u.erase(std::remove(u.begin(), u.end(), this), u.end());
    }
    image = nullptr;
    kind = Broken;
    initStatus = InvalidParameter;
}

// The drawable area in device coordinates, used by Clear and the visibility queries. A graphics
// without a target gives an empty rectangle, for which nothing is visible.
QRectF GpGraphics::deviceBounds() const
{
    if (kind == OnImage && image)
        return QRectF(image->img.rect());
    if (kind == OnDC && hdc) {
        // The tightest known bound wins: the DC's clip, then the size of its target image, and
        // without either the infinite rectangle.
        QRegion clip = platform::gdi::DCClipRegion(hdc);
        QRect r;
        if (!clip.isEmpty())
            r = clip.boundingRect();
        else if (QImage* target = platform::gdi::DCTargetImage(hdc))
            r = target->rect();
        else
            return InfiniteRect();
        // Clip and image rectangle are in image pixels; subtracting the offset gives the DC's
        // coordinates. With an offset of (5, 5), a clip starting at image pixel 5 starts at 0.
        return QRectF(r.translated(-platform::gdi::DCImageOffset(hdc)));
    }
    return QRectF();
}

// ---- Graphics: construction ---------------------------------------------------------------------------
namespace {
// Entry check of the drawing methods. A Broken graphics returns the reason stored in initStatus,
// or InvalidParameter if none was stored. ObjectBusy lasts from GetHDC on an image until
// ReleaseHDC.
Status Ready(const GpGraphics* g)
{
    if (!g || g->kind == GpGraphics::Broken)
        return g && g->initStatus != Ok ? g->initStatus : InvalidParameter;
    if (g->kind == GpGraphics::OnImage && g->imageDC)
        return ObjectBusy;
    return Ok;
}
} // namespace

// The failure is kept in two places: lastResult for the first GetLastStatus, and initStatus for
// later drawing calls.
Graphics::Graphics(HDC hdc) : nativeGraphics(new GpGraphics), lastResult(Ok)
{
    if (!hdc) {
        nativeGraphics->initStatus = lastResult = OutOfMemory; // what GDI+ reports for a NULL DC
        return;
    }
    nativeGraphics->kind = GpGraphics::OnDC;
    nativeGraphics->hdc = hdc;
}

Graphics::Graphics(HDC hdc, HANDLE hdevice) : Graphics(hdc) { (void)hdevice; }

// Obtains the DC through function pointers installed from outside; a missing pointer, a null
// window and a failed call all end in Win32Error. hwnd is stored on success only, as it tells the
// destructor to give the DC back.
Graphics::Graphics(HWND hwnd, BOOL icm) : nativeGraphics(new GpGraphics), lastResult(Ok)
{
    (void)icm;
    HDC dc = (hwnd && g_pfnGdiplusGetWindowDC) ? g_pfnGdiplusGetWindowDC(hwnd) : nullptr;
    if (!dc) {
        nativeGraphics->initStatus = lastResult = Win32Error;
        return;
    }
    nativeGraphics->kind = GpGraphics::OnDC;
    nativeGraphics->hdc = dc;
    nativeGraphics->hwnd = hwnd;
}

Graphics::Graphics(Image* image) : nativeGraphics(new GpGraphics), lastResult(Ok)
{
    GpImage* gi = GpAccess::image(image);
    if (!gi) {
        nativeGraphics->initStatus = lastResult = InvalidParameter;
        return;
    }
    QImage::Format f = gi->img.format();
    if (f == QImage::Format_Indexed8 || f == QImage::Format_Mono || f == QImage::Format_MonoLSB) {
        // GDI+ cannot draw on indexed images either.
        nativeGraphics->initStatus = lastResult = OutOfMemory;
        return;
    }
    nativeGraphics->kind = GpGraphics::OnImage;
    nativeGraphics->image = gi;
    // Registers with the image so that it can reach its graphics. No painter is opened yet; that
    // waits for the first drawing.
    gi->users.push_back(nativeGraphics);
}

Graphics::~Graphics() { delete nativeGraphics; }

Graphics* Graphics::FromHDC(HDC hdc) { return new Graphics(hdc); }
Graphics* Graphics::FromHDC(HDC hdc, HANDLE hdevice) { return new Graphics(hdc, hdevice); }
Graphics* Graphics::FromHWND(HWND hwnd, BOOL icm) { return new Graphics(hwnd, icm); }
Graphics* Graphics::FromImage(Image* image) { return new Graphics(image); }

// Stores failures only. An earlier error therefore survives later successful calls until
// GetLastStatus reads it. Passing the status through lets methods report and return in one
// statement.
Status Graphics::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

// Reading clears the status: a second call in a row returns Ok.
Status Graphics::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

VOID Graphics::Flush(FlushIntention intention) { (void)intention; }

// On a DC graphics this hands back the DC it was built on. On an image it creates a DC over the
// pixels and blocks drawing through this graphics until ReleaseHDC; asking again before then
// yields null with ObjectBusy.
HDC Graphics::GetHDC()
{
    GpGraphics* g = nativeGraphics;
    if (Ready(g) != Ok) {
        SetStatus(Ready(g));
        return nullptr;
    }
    if (g->kind == GpGraphics::OnDC)
        return g->hdc;
    // A DC drawing into the image; GDI paints on 32-bit RGB or premultiplied pixels.
    g->endPainter();
    // Another graphics may hold the image's painter. It has to end too, since the pixel buffer may
    // be replaced just below.
    if (g->image->painterOwner)
        g->image->painterOwner->endPainter();
    QImage& img = g->image->img;
    // Remembers the format to return to. An RGB image with 24 bits, for example, becomes RGB32
    // while the DC is out and is converted back on release.
    g->imageDCFormat = img.format();
    if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32_Premultiplied)
        img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (g->imageDCFormat == QImage::Format_ARGB32 && !g->image->external)
        g->imageDCFormat = QImage::Format_ARGB32_Premultiplied; // as painting leaves it
    g->imageDC = platform::gdi::CreateImageDC(&img, QPoint(0, 0), QRegion(), nullptr);
    if (!g->imageDC) {
        SetStatus(Win32Error);
        return nullptr;
    }
    return g->imageDC;
}

// Ignores a handle that is not the DC handed out, including the DC of a DC graphics, for which
// GetHDC created nothing.
VOID Graphics::ReleaseHDC(HDC hdc)
{
    GpGraphics* g = nativeGraphics;
    if (!g->imageDC || hdc != g->imageDC)
        return;
    // The DC must go before the format is restored, because the conversion replaces the pixels it
    // draws into.
    platform::gdi::DestroyImageDC(g->imageDC);
    g->imageDC = nullptr;
    if (g->image && g->image->img.format() != g->imageDCFormat)
        g->image->img = g->image->img.convertToFormat(g->imageDCFormat);
}

// ---- Graphics: modes -------------------------------------------------------------------------------------------
Status Graphics::SetRenderingOrigin(INT x, INT y)
{
    nativeGraphics->st.originX = x;
    nativeGraphics->st.originY = y;
    return Ok;
}
Status Graphics::GetRenderingOrigin(INT* x, INT* y) const
{
    if (!x || !y)
        return SetStatus(InvalidParameter);
    *x = nativeGraphics->st.originX;
    *y = nativeGraphics->st.originY;
    return Ok;
}
Status Graphics::SetCompositingMode(CompositingMode compositingMode)
{
    // Like the other modes, this is just stored; the next Scope passes it to the painter. Being
    // part of the state, it is also covered by Save and Restore.
    nativeGraphics->st.compositingMode = compositingMode;
    return Ok;
}
CompositingMode Graphics::GetCompositingMode() const { return nativeGraphics->st.compositingMode; }
Status Graphics::SetCompositingQuality(CompositingQuality compositingQuality)
{
    if (compositingQuality == CompositingQualityInvalid)
        return SetStatus(InvalidParameter);
    nativeGraphics->st.compositingQuality = compositingQuality;
    return Ok;
}
CompositingQuality Graphics::GetCompositingQuality() const { return nativeGraphics->st.compositingQuality; }
Status Graphics::SetTextRenderingHint(TextRenderingHint newMode)
{
    nativeGraphics->st.textHint = newMode;
    return Ok;
}
TextRenderingHint Graphics::GetTextRenderingHint() const { return nativeGraphics->st.textHint; }
Status Graphics::SetTextContrast(UINT contrast)
{
    if (contrast > 12)
        return SetStatus(InvalidParameter);
    nativeGraphics->st.textContrast = contrast;
    return Ok;
}
UINT Graphics::GetTextContrast() const { return nativeGraphics->st.textContrast; }
// Aliases are resolved on entry, so the getter returns the resolved mode: after setting
// HighQuality it reports HighQualityBicubic. The shrinking test in DrawImageImpl relies on this
// and checks the resolved names only.
Status Graphics::SetInterpolationMode(InterpolationMode interpolationMode)
{
    if (interpolationMode == InterpolationModeInvalid)
        return SetStatus(InvalidParameter);
    // Default and LowQuality are bilinear, HighQuality is high-quality bicubic.
    if (interpolationMode == InterpolationModeDefault || interpolationMode == InterpolationModeLowQuality)
        interpolationMode = InterpolationModeBilinear;
    else if (interpolationMode == InterpolationModeHighQuality)
        interpolationMode = InterpolationModeHighQualityBicubic;
    nativeGraphics->st.interpolation = interpolationMode;
    return Ok;
}
InterpolationMode Graphics::GetInterpolationMode() const { return nativeGraphics->st.interpolation; }
Status Graphics::SetSmoothingMode(SmoothingMode smoothingMode)
{
    if (smoothingMode == SmoothingModeInvalid)
        return SetStatus(InvalidParameter);
    nativeGraphics->st.smoothing = smoothingMode;
    return Ok;
}
SmoothingMode Graphics::GetSmoothingMode() const { return nativeGraphics->st.smoothing; }
Status Graphics::SetPixelOffsetMode(PixelOffsetMode pixelOffsetMode)
{
    if (pixelOffsetMode == PixelOffsetModeInvalid)
        return SetStatus(InvalidParameter);
    nativeGraphics->st.pixelOffset = pixelOffsetMode;
    return Ok;
}
PixelOffsetMode Graphics::GetPixelOffsetMode() const { return nativeGraphics->st.pixelOffset; }

// ---- Graphics: transforms -----------------------------------------------------------------------------------------
namespace {
// Matrix lists its elements in the order of the six-argument QTransform constructor, translation
// last, so they carry over one to one.
QTransform ToQTransform(const Matrix* m)
{
    REAL e[6];
    m->GetElements(e);
    return QTransform(e[0], e[1], e[2], e[3], e[4], e[5]);
}
// Prepend makes the new operation act on points first, append last. With a world scale of 2 and a
// translation of 10, x = 1 gives (1 + 10) * 2 = 22 when prepended and 1 * 2 + 10 = 12 when
// appended.
void Apply(QTransform& world, const QTransform& op, MatrixOrder order)
{
    world = order == MatrixOrderAppend ? world * op : op * world;
}
} // namespace

Status Graphics::SetTransform(const Matrix* matrix)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    nativeGraphics->st.world = ToQTransform(matrix);
    return Ok;
}
Status Graphics::ResetTransform()
{
    nativeGraphics->st.world = QTransform();
    return Ok;
}
Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    Apply(nativeGraphics->st.world, ToQTransform(matrix), order);
    return Ok;
}
Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Apply(nativeGraphics->st.world, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}
Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    Apply(nativeGraphics->st.world, QTransform::fromScale(sx, sy), order);
    return Ok;
}
Status Graphics::RotateTransform(REAL angle, MatrixOrder order)
{
    Matrix m;
    m.Rotate(angle);
    Apply(nativeGraphics->st.world, ToQTransform(&m), order);
    return Ok;
}
// Reports the world transform alone. Container and page mapping are left out, so inside a new
// container this starts as identity.
Status Graphics::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    const QTransform& t = nativeGraphics->st.world;
    matrix->SetElements(REAL(t.m11()), REAL(t.m12()), REAL(t.m21()), REAL(t.m22()), REAL(t.dx()), REAL(t.dy()));
    return Ok;
}
Status Graphics::SetPageUnit(Unit unit)
{
    if (unit == UnitWorld)
        return SetStatus(InvalidParameter);
    nativeGraphics->st.pageUnit = unit;
    return Ok;
}
Status Graphics::SetPageScale(REAL scale)
{
    // A scale of zero would make worldToPage singular, and the clip queries need its inverse.
    if (scale <= 0)
        return SetStatus(InvalidParameter);
    nativeGraphics->st.pageScale = scale;
    return Ok;
}
Unit Graphics::GetPageUnit() const { return nativeGraphics->st.pageUnit; }
REAL Graphics::GetPageScale() const { return nativeGraphics->st.pageScale; }
// The fixed 96 matches the constants in SrcToPixels and PhysicalSize; image sizes on screen depend
// on all of them agreeing.
REAL Graphics::GetDpiX() const { return 96.0f; }
REAL Graphics::GetDpiY() const { return 96.0f; }

Status Graphics::TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, PointF* pts, INT count) const
{
    if (!pts || count <= 0)
        return SetStatus(InvalidParameter);
    const GpGraphicsState& st = nativeGraphics->st;
    qreal s = qreal(UnitToPixels(st.pageUnit)) * st.pageScale;
    // Each space's mapping to device space.
    auto toDevice = [&](CoordinateSpace sp) {
        switch (sp) {
        case CoordinateSpaceWorld: return st.world * st.container * QTransform::fromScale(s, s);
        case CoordinateSpacePage: return QTransform::fromScale(s, s);
        default: return QTransform();
        }
    };
    // Goes from the source space to device and back into the destination space. With a world
    // translation of 10 and s = 2, world x = 1 is 22 in device space and 22 / 2 = 11 in page
    // space. For a singular destination mapping, Qt's inverted() gives the identity.
    QTransform t = toDevice(srcSpace) * toDevice(destSpace).inverted();
    for (INT i = 0; i < count; ++i) {
        QPointF q = t.map(QPointF(pts[i].X, pts[i].Y));
        pts[i] = PointF(REAL(q.x()), REAL(q.y()));
    }
    return Ok;
}

Status Graphics::TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, Point* pts, INT count) const
{
    if (!pts || count <= 0)
        return SetStatus(InvalidParameter);
    std::vector<PointF> f = ToPointFs(pts, count);
    Status s = TransformPoints(destSpace, srcSpace, f.data(), count);
    // lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    for (INT i = 0; i < count; ++i)
        pts[i] = Point(INT(std::lround(f[size_t(i)].X)), INT(std::lround(f[size_t(i)].Y)));
    return s;
}

Status Graphics::GetNearestColor(Color* color) const
{
    if (!color)
        return SetStatus(InvalidParameter);
    return Ok; // 32-bit surfaces show every colour
}

// ---- Graphics: lines and outlines ------------------------------------------------------------------------------------------
#define VEXA_READY()                                   \
    do {                                               \
        Status r_ = Ready(nativeGraphics);             \
        if (r_ != Ok)                                  \
            return SetStatus(r_);                      \
    } while (0)

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    // The macro returns from the calling method when the graphics is broken or its image is lent
    // out as a DC, and records that status.
    VEXA_READY();
    GpPath p;
    PointF pts[2] = {PointF(x1, y1), PointF(x2, y2)};
    p.appendLines(pts, 2);
    return SetStatus(StrokeGpPath(nativeGraphics, pen, p));
}
Status Graphics::DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2)
{
    return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
}
Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
{
    return DrawLine(pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}
Status Graphics::DrawLine(const Pen* pen, const Point& pt1, const Point& pt2)
{
    return DrawLine(pen, REAL(pt1.X), REAL(pt1.Y), REAL(pt2.X), REAL(pt2.Y));
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    VEXA_READY();
    if (!points || count < 2)
        return SetStatus(InvalidParameter);
    GpPath p;
    p.appendLines(points, size_t(count));
    return SetStatus(StrokeGpPath(nativeGraphics, pen, p));
}
Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count)
{
    auto f = ToPointFs(points, count);
    return DrawLines(pen, f.data(), INT(f.size()));
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    VEXA_READY();
    if (width <= 0 || height <= 0)
        return SetStatus(InvalidParameter);
    GpPath p;
    auto b = ArcToBezier(x, y, width, height, startAngle, sweepAngle);
    p.appendBeziers(b.data(), b.size());
    return SetStatus(StrokeGpPath(nativeGraphics, pen, p));
}
Status Graphics::DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
Status Graphics::DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}
Status Graphics::DrawArc(const Pen* pen, const Rect& rect, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, ToRectF(rect), startAngle, sweepAngle);
}

Status Graphics::DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    PointF p[4] = {PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4)};
    return DrawBeziers(pen, p, 4);
}
Status Graphics::DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3,
                            const PointF& pt4)
{
    PointF p[4] = {pt1, pt2, pt3, pt4};
    return DrawBeziers(pen, p, 4);
}
Status Graphics::DrawBezier(const Pen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4)
{
    Point p[4] = {Point(x1, y1), Point(x2, y2), Point(x3, y3), Point(x4, y4)};
    return DrawBeziers(pen, p, 4);
}
Status Graphics::DrawBezier(const Pen* pen, const Point& pt1, const Point& pt2, const Point& pt3, const Point& pt4)
{
    Point p[4] = {pt1, pt2, pt3, pt4};
    return DrawBeziers(pen, p, 4);
}
Status Graphics::DrawBeziers(const Pen* pen, const PointF* points, INT count)
{
    VEXA_READY();
    // A chain of n curves has 3n + 1 points, as neighbours share an end point: 4, 7 and 10 are
    // valid, 5 and 6 are not.
    if (!points || count < 4 || (count - 1) % 3)
        return SetStatus(InvalidParameter);
    GpPath p;
    p.appendBeziers(points, size_t(count));
    return SetStatus(StrokeGpPath(nativeGraphics, pen, p));
}
Status Graphics::DrawBeziers(const Pen* pen, const Point* points, INT count)
{
    auto f = ToPointFs(points, count);
    return DrawBeziers(pen, f.data(), INT(f.size()));
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect)
{
    VEXA_READY();
    return SetStatus(StrokeGpPath(nativeGraphics, pen, RectPath(rect, GpAccess::pen(pen))));
}
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return DrawRectangle(pen, RectF(x, y, width, height));
}
Status Graphics::DrawRectangle(const Pen* pen, const Rect& rect) { return DrawRectangle(pen, ToRectF(rect)); }
Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height)
{
    return DrawRectangle(pen, RectF(REAL(x), REAL(y), REAL(width), REAL(height)));
}
Status Graphics::DrawRectangles(const Pen* pen, const RectF* rects, INT count)
{
    VEXA_READY();
    if (!rects || count <= 0)
        return SetStatus(InvalidParameter);
    GpPath all;
    for (INT i = 0; i < count; ++i) {
        // Each rectangle brings its own Start point and close flag, so joining the arrays keeps
        // the figures separate while they are stroked in one operation.
        GpPath one = RectPath(rects[i], GpAccess::pen(pen));
        all.points.insert(all.points.end(), one.points.begin(), one.points.end());
        all.types.insert(all.types.end(), one.types.begin(), one.types.end());
    }
    return SetStatus(StrokeGpPath(nativeGraphics, pen, all));
}
Status Graphics::DrawRectangles(const Pen* pen, const Rect* rects, INT count)
{
    if (!rects || count <= 0)
        return SetStatus(InvalidParameter);
    std::vector<RectF> f;
    for (INT i = 0; i < count; ++i)
        f.push_back(ToRectF(rects[i]));
    return DrawRectangles(pen, f.data(), count);
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect)
{
    VEXA_READY();
    return SetStatus(StrokeGpPath(nativeGraphics, pen, EllipsePath(rect, GpAccess::pen(pen))));
}
Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return DrawEllipse(pen, RectF(x, y, width, height));
}
Status Graphics::DrawEllipse(const Pen* pen, const Rect& rect) { return DrawEllipse(pen, ToRectF(rect)); }
Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height)
{
    return DrawEllipse(pen, RectF(REAL(x), REAL(y), REAL(width), REAL(height)));
}

Status Graphics::DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    VEXA_READY();
    return SetStatus(StrokeGpPath(nativeGraphics, pen, PiePath(rect, startAngle, sweepAngle)));
}
Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    return DrawPie(pen, RectF(x, y, width, height), startAngle, sweepAngle);
}
Status Graphics::DrawPie(const Pen* pen, const Rect& rect, REAL startAngle, REAL sweepAngle)
{
    return DrawPie(pen, ToRectF(rect), startAngle, sweepAngle);
}
Status Graphics::DrawPie(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle)
{
    return DrawPie(pen, RectF(REAL(x), REAL(y), REAL(width), REAL(height)), startAngle, sweepAngle);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    VEXA_READY();
    if (!points || count < 2)
        return SetStatus(InvalidParameter);
    GpPath p;
    p.addClosedFigure(points, size_t(count), PathPointTypeLine);
    return SetStatus(StrokeGpPath(nativeGraphics, pen, p));
}
Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count)
{
    auto f = ToPointFs(points, count);
    return DrawPolygon(pen, f.data(), INT(f.size()));
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    VEXA_READY();
    GpPath* gp = GpAccess::path(path);
    if (!gp)
        return SetStatus(InvalidParameter);
    return SetStatus(StrokeGpPath(nativeGraphics, pen, *gp));
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count) { return DrawCurve(pen, points, count, 0.5f); }
Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension)
{
    if (!points || count < 2)
        return SetStatus(InvalidParameter);
    return DrawCurve(pen, points, count, 0, count - 1, tension);
}
Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, INT offset, INT numberOfSegments,
                           REAL tension)
{
    VEXA_READY();
    // count points have count - 1 segments between them. With 5 points, offset 1 allows up to 3
    // segments.
    if (!points || count < 2 || offset < 0 || numberOfSegments < 1 || offset + numberOfSegments > count - 1)
        return SetStatus(InvalidParameter);
    // The spline is computed through all the points and then cut, so a partial curve follows
    // exactly the shape of the full one. Segment i starts at Bezier point 3i: for offset 1 and 2
    // segments, the 7 points from index 3 are taken.
    auto b = CardinalToBezier(points, count, tension, false);
    GpPath p;
    p.appendBeziers(b.data() + size_t(offset) * 3, size_t(numberOfSegments) * 3 + 1);
    return SetStatus(StrokeGpPath(nativeGraphics, pen, p));
}
Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count) { return DrawCurve(pen, points, count, 0.5f); }
Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension)
{
    auto f = ToPointFs(points, count);
    return DrawCurve(pen, f.data(), INT(f.size()), tension);
}
Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, INT offset, INT numberOfSegments,
                           REAL tension)
{
    auto f = ToPointFs(points, count);
    return DrawCurve(pen, f.data(), INT(f.size()), offset, numberOfSegments, tension);
}

Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, INT count)
{
    return DrawClosedCurve(pen, points, count, 0.5f);
}
Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension)
{
    VEXA_READY();
    if (!points || count < 3)
        return SetStatus(InvalidParameter);
    auto b = CardinalToBezier(points, count, tension, true);
    GpPath p;
    p.addClosedFigure(b.data(), b.size(), PathPointTypeBezier);
    return SetStatus(StrokeGpPath(nativeGraphics, pen, p));
}
Status Graphics::DrawClosedCurve(const Pen* pen, const Point* points, INT count)
{
    return DrawClosedCurve(pen, points, count, 0.5f);
}
Status Graphics::DrawClosedCurve(const Pen* pen, const Point* points, INT count, REAL tension)
{
    auto f = ToPointFs(points, count);
    return DrawClosedCurve(pen, f.data(), INT(f.size()), tension);
}

// ---- Graphics: fills --------------------------------------------------------------------------------------------
Status Graphics::Clear(const Color& color)
{
    VEXA_READY();
    // Device space, since the bounds are in device coordinates and the world transform must not
    // affect what is cleared. The clip set by Scope still limits the area.
    Scope s(nativeGraphics, Space::Device);
    if (!s.p)
        return Ok;
    // Overrides the state's compositing mode: the colour has to replace the pixels. Blended
    // normally, a transparent colour would change nothing.
    s.p->setCompositionMode(QPainter::CompositionMode_Source);
    s.p->fillRect(nativeGraphics->deviceBounds(), ToQ(color));
    return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    VEXA_READY();
    QPainterPath p;
    p.addRect(ToQ(rect));
    return SetStatus(FillQPath(nativeGraphics, brush, p));
}
Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return FillRectangle(brush, RectF(x, y, width, height));
}
Status Graphics::FillRectangle(const Brush* brush, const Rect& rect) { return FillRectangle(brush, ToRectF(rect)); }
Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillRectangle(brush, RectF(REAL(x), REAL(y), REAL(width), REAL(height)));
}
Status Graphics::FillRectangles(const Brush* brush, const RectF* rects, INT count)
{
    VEXA_READY();
    if (!rects || count <= 0)
        return SetStatus(InvalidParameter);
    QPainterPath p;
    // With the odd-even rule, the overlap of two rectangles would stay unfilled; the winding rule
    // fills their union.
    p.setFillRule(Qt::WindingFill);
    for (INT i = 0; i < count; ++i)
        p.addRect(ToQ(rects[i]));
    return SetStatus(FillQPath(nativeGraphics, brush, p));
}
Status Graphics::FillRectangles(const Brush* brush, const Rect* rects, INT count)
{
    if (!rects || count <= 0)
        return SetStatus(InvalidParameter);
    std::vector<RectF> f;
    for (INT i = 0; i < count; ++i)
        f.push_back(ToRectF(rects[i]));
    return FillRectangles(brush, f.data(), count);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count)
{
    return FillPolygon(brush, points, count, FillModeAlternate);
}
Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode)
{
    VEXA_READY();
    // Fewer than three points enclose no area, so they count as drawn, with Ok; a null pointer or
    // a negative count is an error.
    if (!points || count < 3)
        return SetStatus(count >= 0 && points ? Ok : InvalidParameter);
    GpPath p;
    p.fillMode = fillMode;
    p.addClosedFigure(points, size_t(count), PathPointTypeLine);
    return SetStatus(FillQPath(nativeGraphics, brush, ToQPainterPath(p)));
}
Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count)
{
    return FillPolygon(brush, points, count, FillModeAlternate);
}
Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode)
{
    auto f = ToPointFs(points, count);
    return FillPolygon(brush, f.data(), INT(f.size()), fillMode);
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect)
{
    VEXA_READY();
    return SetStatus(FillQPath(nativeGraphics, brush, ToQPainterPath(EllipsePath(rect, nullptr))));
}
Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return FillEllipse(brush, RectF(x, y, width, height));
}
Status Graphics::FillEllipse(const Brush* brush, const Rect& rect) { return FillEllipse(brush, ToRectF(rect)); }
Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillEllipse(brush, RectF(REAL(x), REAL(y), REAL(width), REAL(height)));
}

Status Graphics::FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    VEXA_READY();
    return SetStatus(FillQPath(nativeGraphics, brush, ToQPainterPath(PiePath(rect, startAngle, sweepAngle))));
}
Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                         REAL sweepAngle)
{
    return FillPie(brush, RectF(x, y, width, height), startAngle, sweepAngle);
}
Status Graphics::FillPie(const Brush* brush, const Rect& rect, REAL startAngle, REAL sweepAngle)
{
    return FillPie(brush, ToRectF(rect), startAngle, sweepAngle);
}
Status Graphics::FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle)
{
    return FillPie(brush, RectF(REAL(x), REAL(y), REAL(width), REAL(height)), startAngle, sweepAngle);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    VEXA_READY();
    GpPath* gp = GpAccess::path(path);
    if (!gp)
        return SetStatus(InvalidParameter);
    return SetStatus(FillQPath(nativeGraphics, brush, ToQPainterPath(*gp)));
}

Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, INT count)
{
    return FillClosedCurve(brush, points, count, FillModeAlternate, 0.5f);
}
Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode, REAL tension)
{
    VEXA_READY();
    if (!points || count < 3)
        return SetStatus(InvalidParameter);
    auto b = CardinalToBezier(points, count, tension, true);
    GpPath p;
    p.fillMode = fillMode;
    p.addClosedFigure(b.data(), b.size(), PathPointTypeBezier);
    return SetStatus(FillQPath(nativeGraphics, brush, ToQPainterPath(p)));
}
Status Graphics::FillClosedCurve(const Brush* brush, const Point* points, INT count)
{
    return FillClosedCurve(brush, points, count, FillModeAlternate, 0.5f);
}
Status Graphics::FillClosedCurve(const Brush* brush, const Point* points, INT count, FillMode fillMode, REAL tension)
{
    auto f = ToPointFs(points, count);
    return FillClosedCurve(brush, f.data(), INT(f.size()), fillMode, tension);
}

Status Graphics::FillRegion(const Brush* brush, const Region* region)
{
    VEXA_READY();
    GpRegion* r = GpAccess::region(region);
    if (!r)
        return SetStatus(InvalidParameter);
    // The region's area is in world coordinates here, so it moves with the transform like the
    // other fills, unlike the clip, which is fixed in device space.
    return SetStatus(FillQPath(nativeGraphics, brush, r->area()));
}

// ---- Graphics: text -------------------------------------------------------------------------------------------------
Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* stringFormat, const Brush* brush)
{
    VEXA_READY();
    GpFont* f = GpAccess::font(font);
    GpBrush* b = GpAccess::brush(brush);
    if (!string || !f || !b)
        return SetStatus(InvalidParameter);
    Scope s(nativeGraphics, Space::Text);
    if (!s.p)
        return Ok;
    // Layout uses the metrics of the device that is painted on, so line breaks and positions suit
    // the actual target.
    const QPaintDevice* dev = s.p->device();
    GpStringFormat fmt = FormatOf(stringFormat);
    QFont qf = TextFont(*f, nativeGraphics->st, dev);
    TextLayoutResult r = LayoutText(string, length, qf, ToQ(layoutRect), fmt, dev, f->emPixels);
    // An empty layout rectangle means text placed at a point, as the overloads taking an origin
    // pass it, and must not be clipped away. The rectangle is in world coordinates, which are in
    // force on the painter at this point.
    if (!(fmt.flags & StringFormatFlagsNoClip) && layoutRect.Width > 0 && layoutRect.Height > 0)
        s.p->setClipRect(ToQ(layoutRect), Qt::IntersectClip);
    // Qt paints text with the pen, so the brush is wrapped in one; gradients and textures then
    // work for text too. Scope left no pen set.
    s.p->setPen(QPen(b->toQBrush(s.world), 0));
    for (const TextLine& line : r.lines)
        line.layout->draw(s.p, line.drawPos);
    return Ok;
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const Brush* brush)
{
    // A rectangle of zero size carries just the position: there is no width to wrap at and no
    // clipping.
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const StringFormat* stringFormat, const Brush* brush)
{
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, brush);
}

// Lays the text out as DrawString does but on a measuring device, so it needs no painter and works
// while the image is lent out as a DC. The result is in the coordinates of layoutRect, without the
// world transform. The two counts are optional.
Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const
{
    GpFont* f = GpAccess::font(font);
    if (!string || !f || !boundingBox)
        return SetStatus(InvalidParameter);
    const QPaintDevice* dev = MeasureDevice();
    GpStringFormat fmt = FormatOf(stringFormat);
    QFont qf = TextFont(*f, nativeGraphics->st, dev);
    TextLayoutResult r = LayoutText(string, length, qf, ToQ(layoutRect), fmt, dev, f->emPixels);
    *boundingBox = FromQ(r.bounds);
    if (codepointsFitted)
        *codepointsFitted = r.codepointsFitted;
    if (linesFilled)
        *linesFilled = INT(r.lines.size());
    return Ok;
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const SizeF& layoutRectSize,
                               const StringFormat* stringFormat, SizeF* size, INT* codepointsFitted,
                               INT* linesFilled) const
{
    if (!size)
        return SetStatus(InvalidParameter);
    RectF box;
    Status s = MeasureString(string, length, font, RectF(0, 0, layoutRectSize.Width, layoutRectSize.Height),
                             stringFormat, &box, codepointsFitted, linesFilled);
    // On failure the caller's size is left untouched.
    if (s == Ok)
        *size = SizeF(box.Width, box.Height);
    return s;
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               const StringFormat* stringFormat, RectF* boundingBox) const
{
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), stringFormat, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const
{
    return MeasureString(string, length, font, layoutRect, nullptr, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                               RectF* boundingBox) const
{
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

// Gives for each character range of the format the area its characters occupy, one region per
// range. A range that wraps over two lines yields two rectangles in one region; a range without
// visible characters yields an empty region, not an infinite one.
Status Graphics::MeasureCharacterRanges(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                                        const StringFormat* stringFormat, INT regionCount, Region* regions) const
{
    GpFont* f = GpAccess::font(font);
    GpStringFormat fmt = FormatOf(stringFormat);
    // There must be room for as many regions as the format has ranges; regions beyond that number
    // are left alone.
    if (!string || !f || !regions || regionCount < INT(fmt.ranges.size()))
        return SetStatus(InvalidParameter);
    const QPaintDevice* dev = MeasureDevice();
    QFont qf = TextFont(*f, nativeGraphics->st, dev);
    TextLayoutResult r = LayoutText(string, length, qf, ToQ(layoutRect), fmt, dev, f->emPixels);
    for (size_t k = 0; k < fmt.ranges.size(); ++k) {
        const CharacterRange& cr = fmt.ranges[k];
        int first = cr.First, last = cr.First + cr.Length; // [first, last) in the caller's string
        QPainterPath area;
        area.setFillRule(Qt::WindingFill);
        for (const TextLine& line : r.lines) {
            if (!line.layout->lineCount())
                continue;
            QTextLine tl = line.layout->lineAt(0);
            int a = -1, b = -1;
            for (int i = 0; i < int(line.text.size()); ++i) {
                // Positions in the laid-out line need not match positions in the caller's string,
                // so the test goes through sourceIndex. With First = 2 and Length = 3, source
                // characters 2, 3 and 4 count. a and b then delimit the matching part of the line.
                int si = line.sourceIndex[size_t(i)];
                if (si >= first && si < last) {
                    if (a < 0)
                        a = i;
                    b = i + 1;
                }
            }
            if (a < 0)
                continue;
            // In right-to-left text the later cursor position lies further left, so the rectangle
            // takes the smaller x and the absolute width.
            qreal x0 = tl.cursorToX(a), x1 = tl.cursorToX(b);
            area.addRect(QRectF(line.topLeft.x() + std::min(x0, x1), line.topLeft.y(), std::fabs(x1 - x0),
                                r.lineSpacing));
        }
        GpRegion* dst = GpAccess::region(&regions[k]);
        dst->infinite = false;
        // Merges touching and overlapping rectangles into one outline.
        dst->path = area.simplified();
    }
    return Ok;
}

// ---- Graphics: images --------------------------------------------------------------------------------------------------
namespace {
// Destination as a parallelogram: upper-left, upper-right, lower-left.
Status DrawImageImpl(GpGraphics* g, Image* image, const QRectF& srcIn, const QPointF dst[3],
                     const ImageAttributes* attrs, DrawImageAbort callback, VOID* callbackData)
{
    QImage img = ImageForDrawing(image);
    if (img.isNull())
        return InvalidParameter;
    // Asked once, before anything is drawn, so an abort leaves the target unchanged.
    if (callback && callback(callbackData))
        return Aborted;
    // Parts of the source rectangle outside the image have no pixels. The mapping below is still
    // built from the full srcIn: for an image 100 wide, a source width of 200 and a target width
    // of 50, the image fills the first 25 units and is not stretched over 50.
    QRectF src = srcIn.intersected(QRectF(img.rect()));
    if (src.isEmpty() || srcIn.width() <= 0 || srcIn.height() <= 0)
        return Ok;
    // Keep the destination proportional to the part of the source that exists.
    QTransform unitToDst(dst[1].x() - dst[0].x(), dst[1].y() - dst[0].y(), dst[2].x() - dst[0].x(),
                         dst[2].y() - dst[0].y(), dst[0].x(), dst[0].y());
    // Maps srcIn to the unit square, which unitToDst then carries onto the parallelogram: (0,0),
    // (1,0) and (0,1) go to the three destination points. The division is covered by the size
    // check above.
    QTransform srcToUnit = QTransform::fromTranslate(-srcIn.x(), -srcIn.y()) *
                           QTransform::fromScale(1.0 / srcIn.width(), 1.0 / srcIn.height());
    Scope s(g, Space::Image);
    if (!s.p)
        return Ok;
    QImage pixels = img;
    const GpImageAttributes* a = GpAccess::attributes(attrs);
    if (a && !a->isIdentity()) {
        qreal opacity = 1;
        // An attribute set that merely scales alpha is left to the painter's opacity, which avoids
        // copying and recolouring the pixels.
        if (a->onlyAlphaScale(&opacity)) {
            s.p->setOpacity(opacity);
        } else {
            QRect whole = src.toAlignedRect();
            // Recolours a copy of the needed part, so the source image stays as it is. The copy
            // starts at its own (0, 0): if the part began at (10, 20), src moves back by that much
            // and the mapping adds it again first.
            pixels = a->apply(img.copy(whole));
            srcToUnit = QTransform::fromTranslate(whole.x(), whole.y()) * srcToUnit;
            src.translate(-whole.x(), -whole.y());
        }
    }
    QTransform full = srcToUnit * unitToDst * s.world;
    // High-quality shrinking: resample first, as GDI+'s prefiltered modes do.
    const InterpolationMode im = g->st.interpolation;
    // Resampling to a target size makes sense only while the axes stay aligned. Under rotation the
    // mapped rectangle is a bounding box and not the size of the image.
    if ((im == InterpolationModeHighQualityBicubic || im == InterpolationModeHighQualityBilinear) &&
        full.type() <= QTransform::TxScale) {
        QRectF devRect = full.mapRect(src);
        // Smooth drawing blends just the nearest source pixels, so below half size some would be
        // skipped and fine detail would flicker or vanish. One axis below half is enough to
        // trigger the resampling.
        if (devRect.width() < src.width() * 0.5 || devRect.height() < src.height() * 0.5) {
            // At least one pixel, because scaling to a zero size would give a null image.
            int w = std::max(1, int(std::lround(devRect.width())));
            int h = std::max(1, int(std::lround(devRect.height())));
            QImage part = pixels.copy(src.toAlignedRect()).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Undoes the resampling inside the mapping. Shrinking 400 pixels to 100 prepends a
            // scale of 4, so the 100 new pixels cover the same area and land on the device one to
            // one. A mirroring in the transform is preserved.
            full = QTransform::fromScale(src.width() / w, src.height() / h) *
                   QTransform::fromTranslate(src.x(), src.y()) * full;
            pixels = part;
            src = QRectF(part.rect());
        }
    }
    s.p->setTransform(full);
    // Source and target rectangle are the same because the transform does all of the placing.
    s.p->drawImage(src, pixels, src);
    return Ok;
}

// Converts a source length to image pixels. Physical units follow the image's resolution: a length
// of 96 pixels at 96 dpi is 300 pixels in an image of 300 dpi. Pixel-like units pass unchanged.
REAL SrcToPixels(Unit unit, REAL v, REAL dpi)
{
    if (unit == UnitPixel || unit == UnitWorld || unit == UnitDisplay)
        return v;
    return v * UnitToPixels(unit) * dpi / 96.0f;
}

void RectToPoints(const RectF& r, QPointF out[3])
{
    out[0] = QPointF(r.X, r.Y);
    out[1] = QPointF(r.X + r.Width, r.Y);
    out[2] = QPointF(r.X, r.Y + r.Height);
}

// GDI+ draws an image at its physical size (96 dpi here unless SetResolution).
SizeF PhysicalSize(Image* image)
{
    GpImage* gi = GpAccess::image(image);
    if (!gi)
        return SizeF();
    // An image 600 pixels wide at 300 dpi is 2 inches wide and is drawn 192 units wide. An unknown
    // image gives an empty size above; the rectangle overload then reports the error.
    return SizeF(REAL(gi->img.width()) * 96.0f / gi->dpiX, REAL(gi->img.height()) * 96.0f / gi->dpiY);
}
} // namespace

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    SizeF sz = PhysicalSize(image);
    return DrawImage(image, RectF(x, y, sz.Width, sz.Height));
}
Status Graphics::DrawImage(Image* image, const PointF& point) { return DrawImage(image, point.X, point.Y); }
Status Graphics::DrawImage(Image* image, INT x, INT y) { return DrawImage(image, REAL(x), REAL(y)); }
Status Graphics::DrawImage(Image* image, const Point& point) { return DrawImage(image, REAL(point.X), REAL(point.Y)); }

Status Graphics::DrawImage(Image* image, const RectF& rect)
{
    VEXA_READY();
    GpImage* gi = GpAccess::image(image);
    if (!gi)
        return SetStatus(InvalidParameter);
    QPointF d[3];
    RectToPoints(rect, d);
    return SetStatus(DrawImageImpl(nativeGraphics, image, QRectF(gi->img.rect()), d, nullptr, nullptr, nullptr));
}
Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    return DrawImage(image, RectF(x, y, width, height));
}
Status Graphics::DrawImage(Image* image, const Rect& rect) { return DrawImage(image, ToRectF(rect)); }
Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    return DrawImage(image, RectF(REAL(x), REAL(y), REAL(width), REAL(height)));
}

Status Graphics::DrawImage(Image* image, const PointF* destPoints, INT count)
{
    GpImage* gi = GpAccess::image(image);
    if (!gi)
        return SetStatus(InvalidParameter);
    return DrawImage(image, destPoints, count, 0, 0, REAL(gi->img.width()), REAL(gi->img.height()), UnitPixel);
}
Status Graphics::DrawImage(Image* image, const Point* destPoints, INT count)
{
    auto f = ToPointFs(destPoints, count);
    return DrawImage(image, f.data(), INT(f.size()));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                           Unit srcUnit)
{
    GpImage* gi = GpAccess::image(image);
    if (!gi)
        return SetStatus(InvalidParameter);
    // The size of the source part at 96 dpi, as in PhysicalSize: 300 pixels of an image of 300 dpi
    // are drawn 96 units wide. The source values themselves are passed on unconverted, since the
    // next overload converts them.
    REAL w = SrcToPixels(srcUnit, srcwidth, gi->dpiX) * 96.0f / gi->dpiX;
    REAL h = SrcToPixels(srcUnit, srcheight, gi->dpiY) * 96.0f / gi->dpiY;
    return DrawImage(image, RectF(x, y, w, h), srcx, srcy, srcwidth, srcheight, srcUnit);
}
Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit)
{
    return DrawImage(image, REAL(x), REAL(y), REAL(srcx), REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit);
}

Status Graphics::DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                           Unit srcUnit, const ImageAttributes* imageAttributes, DrawImageAbort callback,
                           VOID* callbackData)
{
    VEXA_READY();
    GpImage* gi = GpAccess::image(image);
    if (!gi)
        return SetStatus(InvalidParameter);
    QPointF d[3];
    RectToPoints(destRect, d);
    QRectF src(SrcToPixels(srcUnit, srcx, gi->dpiX), SrcToPixels(srcUnit, srcy, gi->dpiY),
               SrcToPixels(srcUnit, srcwidth, gi->dpiX), SrcToPixels(srcUnit, srcheight, gi->dpiY));
    return SetStatus(DrawImageImpl(nativeGraphics, image, src, d, imageAttributes, callback, callbackData));
}
Status Graphics::DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                           Unit srcUnit, const ImageAttributes* imageAttributes, DrawImageAbort callback,
                           VOID* callbackData)
{
    return DrawImage(image, ToRectF(destRect), REAL(srcx), REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit,
                     imageAttributes, callback, callbackData);
}

Status Graphics::DrawImage(Image* image, const PointF* destPoints, INT count, REAL srcx, REAL srcy, REAL srcwidth,
                           REAL srcheight, Unit srcUnit, const ImageAttributes* imageAttributes,
                           DrawImageAbort callback, VOID* callbackData)
{
    VEXA_READY();
    GpImage* gi = GpAccess::image(image);
    if (!gi || !destPoints)
        return SetStatus(InvalidParameter);
    if (count == 4)
        return SetStatus(NotImplemented); // as GDI+: only parallelograms
    if (count != 3)
        return SetStatus(InvalidParameter);
    // Three corners suffice, since the fourth of a parallelogram follows from them; the order is
    // upper-left, upper-right, lower-left.
    QPointF d[3] = {ToQ(destPoints[0]), ToQ(destPoints[1]), ToQ(destPoints[2])};
    QRectF src(SrcToPixels(srcUnit, srcx, gi->dpiX), SrcToPixels(srcUnit, srcy, gi->dpiY),
               SrcToPixels(srcUnit, srcwidth, gi->dpiX), SrcToPixels(srcUnit, srcheight, gi->dpiY));
    return SetStatus(DrawImageImpl(nativeGraphics, image, src, d, imageAttributes, callback, callbackData));
}
Status Graphics::DrawImage(Image* image, const Point* destPoints, INT count, INT srcx, INT srcy, INT srcwidth,
                           INT srcheight, Unit srcUnit, const ImageAttributes* imageAttributes,
                           DrawImageAbort callback, VOID* callbackData)
{
    auto f = ToPointFs(destPoints, count);
    return DrawImage(image, f.data(), INT(f.size()), REAL(srcx), REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit,
                     imageAttributes, callback, callbackData);
}

Status Graphics::DrawImage(Image* image, const RectF& destRect, const RectF& sourceRect, Unit srcUnit,
                           const ImageAttributes* imageAttributes)
{
    return DrawImage(image, destRect, sourceRect.X, sourceRect.Y, sourceRect.Width, sourceRect.Height, srcUnit,
                     imageAttributes);
}

Status Graphics::DrawCachedBitmap(CachedBitmap* cb, INT x, INT y)
{
    VEXA_READY();
    GpCachedBitmap* c = GpAccess::cached(cb);
    if (!c)
        return SetStatus(InvalidParameter);
    // Any scale, rotation or shear is refused, including a scale that comes from the page unit or
    // a container.
    if (nativeGraphics->st.worldToPage().type() > QTransform::TxTranslate)
        return SetStatus(WrongState); // cached bitmaps only move
    Scope s(nativeGraphics, Space::Image);
    if (!s.p)
        return Ok;
    s.p->drawImage(QPointF(x, y), c->img);
    return Ok;
}

// ---- Graphics: clipping ----------------------------------------------------------------------------------------------
Status Graphics::SetClip(const Graphics* g, CombineMode combineMode)
{
    GpGraphics* other = GpAccess::graphics(g);
    if (!other)
        return SetStatus(InvalidParameter);
    // The other graphics' clip is taken over in device coordinates, without applying either world
    // transform.
    CombineDeviceClip(nativeGraphics->st, CurrentClip(other->st), combineMode);
    return Ok;
}

Status Graphics::SetClip(const RectF& rect, CombineMode combineMode)
{
    QPainterPath p;
    p.addRect(ToQ(rect));
    CombineDeviceClip(nativeGraphics->st, DeviceRegion(nativeGraphics->st, p), combineMode);
    return Ok;
}
Status Graphics::SetClip(const Rect& rect, CombineMode combineMode) { return SetClip(ToRectF(rect), combineMode); }

Status Graphics::SetClip(const GraphicsPath* path, CombineMode combineMode)
{
    GpPath* gp = GpAccess::path(path);
    if (!gp)
        return SetStatus(InvalidParameter);
    CombineDeviceClip(nativeGraphics->st, DeviceRegion(nativeGraphics->st, ToQPainterPath(*gp)), combineMode);
    return Ok;
}

Status Graphics::SetClip(const Region* region, CombineMode combineMode)
{
    GpRegion* r = GpAccess::region(region);
    if (!r)
        return SetStatus(InvalidParameter);
    // A copy is transformed, so the caller's region keeps its world coordinates and can be used
    // again.
    GpRegion dev = *r;
    dev.transform(nativeGraphics->st.worldToPage());
    CombineDeviceClip(nativeGraphics->st, dev, combineMode);
    return Ok;
}

Status Graphics::SetClip(HRGN hRgn, CombineMode combineMode)
{
    bool ok = false;
    QPainterPath p = PathFromHRGNChecked(hRgn, &ok);
    if (!ok)
        return SetStatus(InvalidParameter);
    // A GDI region is already in device coordinates, so the world transform is not applied to it.
    GpRegion dev;
    dev.infinite = false;
    dev.path = p;
    CombineDeviceClip(nativeGraphics->st, dev, combineMode);
    return Ok;
}

Status Graphics::IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
Status Graphics::IntersectClip(const Rect& rect) { return SetClip(rect, CombineModeIntersect); }
Status Graphics::IntersectClip(const Region* region) { return SetClip(region, CombineModeIntersect); }
Status Graphics::ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
Status Graphics::ExcludeClip(const Rect& rect) { return SetClip(rect, CombineModeExclude); }
Status Graphics::ExcludeClip(const Region* region) { return SetClip(region, CombineModeExclude); }

Status Graphics::ResetClip()
{
    GpGraphicsState& st = nativeGraphics->st;
    GpRegion r;
    // Inside a container, a reset goes back to the clip the container began with and not to an
    // unlimited one.
    if (st.containerHasClip) {
        r.infinite = false;
        r.path = st.containerClip;
    }
    StoreClip(st, r);
    return Ok;
}

Status Graphics::TranslateClip(REAL dx, REAL dy)
{
    GpGraphicsState& st = nativeGraphics->st;
    if (!st.hasClip)
        return Ok;
    QTransform m = st.worldToPage();
    // The offset is a direction, not a point. Subtracting the mapped origin removes the
    // translation of the transform and keeps its scale and rotation: with a scale of 2 and a
    // translation of 100, dx = 5 moves the clip by 10.
    QPointF d = m.map(QPointF(dx, dy)) - m.map(QPointF(0, 0));
    GpRegion r = CurrentClip(st);
    r.transform(QTransform::fromTranslate(d.x(), d.y()));
    StoreClip(st, r);
    return Ok;
}
Status Graphics::TranslateClip(INT dx, INT dy) { return TranslateClip(REAL(dx), REAL(dy)); }

Status Graphics::GetClip(Region* region) const
{
    GpRegion* r = GpAccess::region(region);
    if (!r)
        return SetStatus(InvalidParameter);
    *r = CurrentClip(nativeGraphics->st);
    // Goes back from device to world coordinates, the reverse of SetClip, so the result depends on
    // the current transform and not on the one in force when the clip was set.
    r->transform(nativeGraphics->st.worldToPage().inverted());
    return Ok;
}

Status Graphics::GetClipBounds(RectF* rect) const
{
    if (!rect)
        return SetStatus(InvalidParameter);
    const GpGraphicsState& st = nativeGraphics->st;
    if (!st.hasClip) {
        *rect = FromQ(InfiniteRect());
        return Ok;
    }
    *rect = FromQ(st.worldToPage().inverted().mapRect(st.clip.boundingRect()));
    return Ok;
}

Status Graphics::GetClipBounds(Rect* rect) const
{
    if (!rect)
        return SetStatus(InvalidParameter);
    RectF r;
    GetClipBounds(&r);
    // Rounds outwards so the integer rectangle covers the whole clip: 0.4 to 9.6 becomes 0 to 10.
    QRect a = ToQ(r).toAlignedRect();
    *rect = Rect(a.x(), a.y(), a.width(), a.height());
    return Ok;
}

// Without a clip the answer is FALSE, as an infinite region is not empty. The size of the target
// does not count here; IsVisibleClipEmpty takes it into account.
BOOL Graphics::IsClipEmpty() const
{
    const GpGraphicsState& st = nativeGraphics->st;
    return st.hasClip && CurrentClip(st).isEmpty();
}

Status Graphics::GetVisibleClipBounds(RectF* rect) const
{
    if (!rect)
        return SetStatus(InvalidParameter);
    const GpGraphicsState& st = nativeGraphics->st;
    // The visible part is the drawable area cut by the clip's bounds. Both are in device
    // coordinates, so they are intersected first and mapped back to world afterwards.
    QRectF dev = nativeGraphics->deviceBounds();
    if (st.hasClip)
        dev = dev.intersected(st.clip.boundingRect());
    *rect = dev.isEmpty() ? RectF() : FromQ(st.worldToPage().inverted().mapRect(dev));
    return Ok;
}

Status Graphics::GetVisibleClipBounds(Rect* rect) const
{
    if (!rect)
        return SetStatus(InvalidParameter);
    RectF r;
    GetVisibleClipBounds(&r);
    QRect a = ToQ(r).toAlignedRect();
    *rect = Rect(a.x(), a.y(), a.width(), a.height());
    return Ok;
}

BOOL Graphics::IsVisibleClipEmpty() const
{
    RectF r;
    GetVisibleClipBounds(&r);
    return r.IsEmptyArea();
}

BOOL Graphics::IsVisible(REAL x, REAL y) const
{
    const GpGraphicsState& st = nativeGraphics->st;
    // Tested in device space, where both the bounds and the clip are stored; no inverse transform
    // is needed.
    QPointF d = st.worldToPage().map(QPointF(x, y));
    if (!nativeGraphics->deviceBounds().contains(d))
        return FALSE;
    return !st.hasClip || st.clip.contains(d);
}
BOOL Graphics::IsVisible(const PointF& point) const { return IsVisible(point.X, point.Y); }
BOOL Graphics::IsVisible(INT x, INT y) const { return IsVisible(REAL(x), REAL(y)); }
BOOL Graphics::IsVisible(const Point& point) const { return IsVisible(REAL(point.X), REAL(point.Y)); }
BOOL Graphics::IsVisible(REAL x, REAL y, REAL width, REAL height) const
{
    const GpGraphicsState& st = nativeGraphics->st;
    QPainterPath p;
    p.addRect(QRectF(x, y, width, height));
    // The rectangle is mapped as a path, so a rotated one is tested by its true outline against
    // the clip. The cheaper test of bounding boxes comes first and uses the surrounding box.
    QPainterPath d = st.worldToPage().map(p);
    if (!nativeGraphics->deviceBounds().intersects(d.boundingRect()))
        return FALSE;
    return !st.hasClip || st.clip.intersects(d);
}
BOOL Graphics::IsVisible(const RectF& rect) const { return IsVisible(rect.X, rect.Y, rect.Width, rect.Height); }
BOOL Graphics::IsVisible(INT x, INT y, INT width, INT height) const
{
    return IsVisible(REAL(x), REAL(y), REAL(width), REAL(height));
}
BOOL Graphics::IsVisible(const Rect& rect) const { return IsVisible(ToRectF(rect)); }

// ---- Graphics: state ----------------------------------------------------------------------------------------------------
GraphicsState Graphics::Save() const
{
    GpGraphics* g = nativeGraphics;
    UINT id = g->nextId++;
    g->saved.push_back({id, false, g->st});
    return id;
}

Status Graphics::Restore(GraphicsState gstate)
{
    GpGraphics* g = nativeGraphics;
    // Searches from the newest entry down. Going back to an entry also drops those made after it:
    // with ids 1, 2 and 3 saved, restoring 2 leaves just 1, and a later restore of 3 does nothing.
    for (size_t i = g->saved.size(); i-- > 0;) {
        if (g->saved[i].id == gstate) {
            // The copy has to come before the resize, which destroys the entry.
            g->st = g->saved[i].st;
            g->saved.resize(i);
            return Ok;
        }
    }
    return Ok; // unknown states are ignored, as GDI+ does
}

GraphicsContainer Graphics::BeginContainer()
{
    GpGraphics* g = nativeGraphics;
    UINT id = g->nextId++;
    // Saved before the changes below, so that EndContainer brings back the outer transform, clip
    // and modes.
    g->saved.push_back({id, true, g->st});
    GpGraphicsState& st = g->st;
    // Inside, transforms start from identity relative to the container and
    // the clip may only shrink.
    st.container = st.world * st.container;
    st.world = QTransform();
    // The clip is already in device coordinates, so it can be kept as the container's limit
    // without mapping. CombineDeviceClip and ResetClip hold later changes within it.
    st.containerHasClip = st.hasClip;
    st.containerClip = st.clip;
    return id;
}

GraphicsContainer Graphics::BeginContainer(const RectF& dstrect, const RectF& srcrect, Unit unit)
{
    GraphicsContainer id = BeginContainer();
    GpGraphicsState& st = nativeGraphics->st;
    qreal k = UnitToPixels(unit);
    // A source rectangle without area has no scale; the result is then a plain container.
    if (srcrect.Width != 0 && srcrect.Height != 0) {
        QTransform m = QTransform::fromTranslate(-srcrect.X * k, -srcrect.Y * k) *
                       QTransform::fromScale(dstrect.Width / (srcrect.Width * k), dstrect.Height / (srcrect.Height * k)) *
                       QTransform::fromTranslate(dstrect.X, dstrect.Y);
        // Prepended, so it acts inside the transforms that were in force outside. In pixels, with
        // source (0, 0, 10, 10) and destination (100, 100, 50, 50), x = 10 becomes 10 * 5 + 100 =
        // 150, the right edge of the destination. For other units k first turns the inner
        // coordinates into pixels.
        st.container = QTransform::fromScale(k, k) * m * st.container;
    }
    return id;
}

GraphicsContainer Graphics::BeginContainer(const Rect& dstrect, const Rect& srcrect, Unit unit)
{
    return BeginContainer(ToRectF(dstrect), ToRectF(srcrect), unit);
}

// Containers lie in the same list as saved states, so ending one also discards whatever was saved
// or begun inside it.
Status Graphics::EndContainer(GraphicsContainer state) { return Restore(state); }

} // namespace Gdiplus
