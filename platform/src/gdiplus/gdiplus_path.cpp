// GraphicsPath (GDI+'s point/type representation), curve and arc conversion,
// and Region.
#include "gdiplus/gdiplus_internal.h"

#include "gdi/gdi_internal.h"

#include <QPainterPathStroker>
#include <QRegion>
#include <cmath>

namespace Gdiplus {

// ---- GpPath ---------------------------------------------------------------------------------
void GpPath::appendRun(const PointF* pts, size_t n, BYTE firstType, BYTE restType)
{
    // An empty run returns before newFigure is read, so a pending figure start survives it and
    // still applies to the next real point.
    if (!pts || n == 0)
        return;
    size_t i = 0;
    // A new figure's first point is typed Start whatever firstType says, since firstType only
    // serves the joining point in the last branch. Clearing newFigure here is what makes later
    // runs connect to this one.
    if (newFigure || points.empty()) {
        points.push_back(pts[0]);
        types.push_back(PathPointTypeStart);
        newFigure = false;
        i = 1;
    } else if (points.back().Equals(pts[0])) {
        // Skipping the repeated point lets separate calls share a vertex. With (10,0) stored last,
        // a run of (10,0), (10,5) adds only (10,5), so no zero-length line appears between the two
        // runs. Only the first point is compared; duplicates further inside the run are kept.
        i = 1; // continues from the last point
    } else {
        points.push_back(pts[0]);
        types.push_back(firstType);
        i = 1;
    }
    for (; i < n; ++i) {
        points.push_back(pts[i]);
        types.push_back(restType);
    }
}

// The close flag goes on the last stored point, and newFigure then makes the next run start
// afresh. If a figure start is already pending, no flag is set, so calling this twice, or straight
// after startFigure, leaves the earlier figure as it was.
void GpPath::closeFigure()
{
    if (!types.empty() && !newFigure)
        types.back() |= PathPointTypeCloseSubpath;
    newFigure = true;
}

void GpPath::addClosedFigure(const PointF* pts, size_t n, BYTE restType)
{
    if (!pts || n == 0)
        return;
    // Forces a Start point so the shape is not tied by a line to a figure still open. That earlier
    // figure stays open: it ends where the new Start appears and gets no close flag.
    newFigure = true;
    appendRun(pts, n, PathPointTypeLine, restType);
    closeFigure();
}

std::vector<PointF> CardinalToBezier(const PointF* pts, INT count, REAL tension, bool closed)
{
    std::vector<PointF> out;
    // A single point has no segment, so the result is empty; otherwise it holds 3 * segments + 1
    // points.
    if (!pts || count < 2)
        return out;
    const REAL k = tension / 3.0f;
    // Neighbour lookup beyond the ends. The double modulo is needed because % keeps the sign in
    // C++: with 4 points, index -1 gives -1, then 3, the last point. Open curves clamp instead, so
    // index -1 reads point 0.
    auto at = [&](INT i) -> const PointF& {
        if (closed)
            return pts[((i % count) + count) % count];
        return pts[i < 0 ? 0 : (i >= count ? count - 1 : i)];
    };
    // Tangent at each point.
    std::vector<PointF> tangent(static_cast<size_t>(count));
    for (INT i = 0; i < count; ++i) {
        const PointF& prev = at(i - 1);
        const PointF& next = at(i + 1);
        // One scaled tangent per point serves both sides of it, added for the outgoing handle and
        // subtracted for the incoming one, which keeps the joint smooth. For an open curve (0,0),
        // (30,0), (60,30) at tension 0.5, k is 1/6 and the middle tangent is (10,5), giving
        // handles (20,-5) and (40,5).
        tangent[size_t(i)] = PointF(k * (next.X - prev.X), k * (next.Y - prev.Y));
    }
    // A closed curve has one more segment, running from the last point back to the first. It is
    // the only one for which the modulo on j below wraps.
    INT segments = closed ? count : count - 1;
    out.reserve(size_t(segments) * 3 + 1);
    out.push_back(pts[0]);
    for (INT i = 0; i < segments; ++i) {
        INT j = (i + 1) % count;
        const PointF& a = pts[i];
        const PointF& b = pts[j];
        out.push_back(PointF(a.X + tangent[size_t(i)].X, a.Y + tangent[size_t(i)].Y));
        out.push_back(PointF(b.X - tangent[size_t(j)].X, b.Y - tangent[size_t(j)].Y));
        out.push_back(b);
    }
    return out;
}

namespace {
// Angle on the ellipse (geometric, degrees) -> parameter angle (degrees), kept
// in the same quadrant so sweeps keep their direction and turns.
double EllipseParam(double angleDeg, double a, double b)
{
    double r = angleDeg * M_PI / 180.0;
    // Scaling sine and cosine by the opposite radii turns the visible angle into the parameter
    // used by cx + a*cos(t), cy + b*sin(t). With a = 100 and b = 50, 45 degrees becomes atan2(2,
    // 1), about 63.4 degrees. The two agree on the axes and on circles.
    double t = std::atan2(a * std::sin(r), b * std::cos(r)) * 180.0 / M_PI;
    // atan2 only answers within -180 to 180, so whole turns are put back by picking the multiple
    // of 360 nearest to the input. For a = 100, b = 50 an input of 405 first gives 63.4, then
    // 423.4. Without this, an arc crossing 180 degrees could run the wrong way round.
    t += 360.0 * std::round((angleDeg - t) / 360.0);
    return t;
}
} // namespace

std::vector<PointF> ArcToBezier(REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle)
{
    std::vector<PointF> out;
    double sweep = sweepAngle;
    // Sweeps beyond a full turn are cut to one turn with their sign kept, so at most four segments
    // result.
    if (sweep > 360)
        sweep = 360;
    if (sweep < -360)
        sweep = -360;
    const double a = w / 2.0, b = h / 2.0;
    const double cx = x + a, cy = y + b;
    double t0, t1;
    // The angle conversion assumes positive radii. A flat or negative box uses the angles as they
    // are, which still gives a valid run of points; AddEllipse can get here because it does not
    // check its size.
    if (a > 0 && b > 0) {
        t0 = EllipseParam(startAngle, a, b);
        // A full turn is added directly instead of converting the end angle, so start and end stay
        // one turn apart without depending on atan2 rounding.
        t1 = (std::fabs(sweep) >= 360) ? t0 + sweep : EllipseParam(double(startAngle) + sweep, a, b);
    } else {
        t0 = startAngle;
        t1 = startAngle + sweep;
    }
    double total = t1 - t0;
    // The small subtraction stops rounding noise from adding a segment: a quarter turn that comes
    // out a hair above 90 still gives n = 1. A 100 degree sweep gives ceil(1.11) = 2 segments of
    // 50 degrees each.
    int n = int(std::ceil(std::fabs(total) / 90.0 - 1e-9));
    // A zero sweep still yields one degenerate curve, so callers get at least four points and
    // never an empty run.
    if (n < 1)
        n = 1;
    double step = total / n * M_PI / 180.0;
    double alpha = t0 * M_PI / 180.0;
    // Sine is added to y, so with y pointing down a positive angle moves clockwise on screen.
    auto pt = [&](double t) { return PointF(REAL(cx + a * std::cos(t)), REAL(cy + b * std::sin(t))); };
    out.push_back(pt(alpha));
    for (int i = 0; i < n; ++i) {
        double beta = alpha + step;
        // Standard handle length for a circular arc, scaled by each radius below; for a 90 degree
        // step it is about 0.552. A negative step makes k negative, which flips the handles, so
        // anticlockwise sweeps need no separate code.
        double k = 4.0 / 3.0 * std::tan((beta - alpha) / 4.0);
        PointF p0 = pt(alpha), p3 = pt(beta);
        out.push_back(PointF(REAL(p0.X - k * a * std::sin(alpha)), REAL(p0.Y + k * b * std::cos(alpha))));
        out.push_back(PointF(REAL(p3.X + k * a * std::sin(beta)), REAL(p3.Y - k * b * std::cos(beta))));
        out.push_back(p3);
        alpha = beta;
    }
    return out;
}

QPainterPath ToQPainterPath(const PointF* pts, const BYTE* types, size_t n, FillMode mode)
{
    QPainterPath qp;
    qp.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    for (size_t i = 0; i < n; ++i) {
        BYTE t = types[i] & PathPointTypePathTypeMask;
        // The first point becomes a moveTo whatever its type says, so an array that does not begin
        // with Start still gets a defined origin and not Qt's default (0,0).
        if (t == PathPointTypeStart || qp.elementCount() == 0) {
            // Three points are consumed at once, so all three must exist. A Bézier point with
            // fewer than two followers falls through to a straight line and the array is not read
            // past its end.
            qp.moveTo(ToQ(pts[i]));
        } else if (t == PathPointTypeBezier && i + 2 < n) {
            qp.cubicTo(ToQ(pts[i]), ToQ(pts[i + 1]), ToQ(pts[i + 2]));
            // Moves to the curve's end point before the flag test below. That matters because the
            // close flag of a figure ending in a curve sits on the third Bézier point, not on the
            // first.
            i += 2;
        } else {
            qp.lineTo(ToQ(pts[i]));
        }
        if (types[i] & PathPointTypeCloseSubpath)
            qp.closeSubpath();
    }
    return qp;
}

QPainterPath ToQPainterPath(const GpPath& path)
{
    return ToQPainterPath(path.points.data(), path.types.data(), path.points.size(), path.fillMode);
}

// Rebuilds point and type pairs from Qt's element list. A figure counts as closed when its last
// point equals its start, tested at the next moveTo and again after the loop for the last figure.
// Move (0,0), line (10,0), line (10,10), line (0,0) becomes four points, with the close flag on
// the fourth.
void AppendQPainterPath(GpPath& dst, const QPainterPath& src)
{
    int n = src.elementCount();
    QPointF figureStart;
    for (int i = 0; i < n; ++i) {
        QPainterPath::Element e = src.elementAt(i);
        if (e.isMoveTo()) {
            // Qt closes subpaths by returning to the start point.
            if (!dst.newFigure && !dst.points.empty() && dst.points.back().Equals(PointF(REAL(figureStart.x()), REAL(figureStart.y()))))
                dst.closeFigure();
            dst.newFigure = true;
            PointF p(REAL(e.x), REAL(e.y));
            dst.appendRun(&p, 1, PathPointTypeLine, PathPointTypeLine);
            figureStart = QPointF(e.x, e.y);
        } else if (e.isLineTo()) {
            // Points are pushed directly and not through appendRun, which would drop a line ending
            // on the point it starts from.
            dst.points.push_back(PointF(REAL(e.x), REAL(e.y)));
            dst.types.push_back(PathPointTypeLine);
        } else if (e.isCurveTo() && i + 2 < n) {
            // Qt stores a cubic as one CurveTo element followed by two data elements, so the three
            // are read together and the index then skips the last two.
            for (int k = 0; k < 3; ++k) {
                QPainterPath::Element c = src.elementAt(i + k);
                dst.points.push_back(PointF(REAL(c.x), REAL(c.y)));
                dst.types.push_back(PathPointTypeBezier);
            }
            i += 2;
        }
    }
    if (!dst.newFigure && !dst.points.empty() && dst.points.back().Equals(PointF(REAL(figureStart.x()), REAL(figureStart.y()))))
        dst.closeFigure();
}

// ---- GraphicsPath -----------------------------------------------------------------------------
GraphicsPath::GraphicsPath(FillMode fillMode) : nativePath(new GpPath), lastResult(Ok)
{
    nativePath->fillMode = fillMode;
}

GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode)
    : nativePath(new GpPath), lastResult(Ok)
{
    nativePath->fillMode = fillMode;
    // Bad arguments leave a valid but empty path and record the error, so the object can still be
    // used and destroyed; the caller learns of it through GetLastStatus.
    if (!points || !types || count < 0) {
        lastResult = InvalidParameter;
        return;
    }
    nativePath->points.assign(points, points + count);
    nativePath->types.assign(types, types + count);
    // Works out whether the supplied data ends in an open figure. If the last point lacks the
    // close flag, the next AddLine or AddArc joins it with a line; if it has the flag, or there
    // are no points, a new figure begins.
    nativePath->newFigure = count == 0 || (types[count - 1] & PathPointTypeCloseSubpath);
}

GraphicsPath::GraphicsPath(const Point* points, const BYTE* types, INT count, FillMode fillMode)
    : nativePath(new GpPath), lastResult(Ok)
{
    nativePath->fillMode = fillMode;
    if (!points || !types || count < 0) {
        lastResult = InvalidParameter;
        return;
    }
    nativePath->points = ToPointFs(points, count);
    nativePath->types.assign(types, types + count);
    nativePath->newFigure = count == 0 || (types[count - 1] & PathPointTypeCloseSubpath);
}

GraphicsPath::~GraphicsPath() { delete nativePath; }

// Records failures only: an Ok never wipes an earlier error, while a later error replaces it. The
// stored value lasts until GetLastStatus reads it. It is const, like the query methods that report
// through it.
Status GraphicsPath::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

// The copy owns its own points and types, so later edits to either path do not affect the other.
// The stored status is not copied, and the caller must delete the result.
GraphicsPath* GraphicsPath::Clone() const
{
    auto* p = new GraphicsPath(nativePath->fillMode);
    *p->nativePath = *nativePath;
    return p;
}

// Also returns the fill mode to alternate, so a caller that needs winding must set it again
// afterwards.
Status GraphicsPath::Reset()
{
    FillMode m = FillModeAlternate;
    *nativePath = GpPath();
    nativePath->fillMode = m;
    return Ok;
}

FillMode GraphicsPath::GetFillMode() const { return nativePath->fillMode; }
Status GraphicsPath::SetFillMode(FillMode fillmode)
{
    nativePath->fillMode = fillmode;
    return Ok;
}
Status GraphicsPath::StartFigure()
{
    nativePath->startFigure();
    return Ok;
}
Status GraphicsPath::CloseFigure()
{
    nativePath->closeFigure();
    return Ok;
}
Status GraphicsPath::CloseAllFigures()
{
    auto& t = nativePath->types;
    for (size_t i = 0; i < t.size(); ++i) {
        // A figure ends where the next point is a Start or the array ends. The mask is needed
        // because a Start point may carry a marker or close flag as well.
        bool lastOfFigure = (i + 1 == t.size()) || ((t[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart);
        if (lastOfFigure)
            t[i] |= PathPointTypeCloseSubpath;
    }
    nativePath->newFigure = true;
    return Ok;
}
Status GraphicsPath::SetMarker()
{
    // The marker is a flag on the last point, so it has no effect on an empty path and does not
    // end the current figure.
    if (!nativePath->types.empty())
        nativePath->types.back() |= PathPointTypePathMarker;
    return Ok;
}
Status GraphicsPath::ClearMarkers()
{
    for (BYTE& t : nativePath->types)
        t &= BYTE(~PathPointTypePathMarker);
    return Ok;
}

Status GraphicsPath::Reverse()
{
    GpPath& p = *nativePath;
    size_t n = p.points.size();
    size_t start = 0;
    std::vector<PointF> pts(n);
    std::vector<BYTE> types(n);
    // Reverse each figure in place (figures keep their order reversed too).
    std::vector<std::pair<size_t, size_t>> figures;
    // Cuts the path into half-open ranges [start, i). The loop runs one step past the last index
    // so that the final figure is recorded as well; the i == n test comes first to keep types[n]
    // from being read.
    for (size_t i = 1; i <= n; ++i) {
        if (i == n || (p.types[i] & PathPointTypePathTypeMask) == PathPointTypeStart) {
            figures.push_back({start, i});
            start = i;
        }
    }
    size_t o = 0;
    for (auto it = figures.rbegin(); it != figures.rend(); ++it) {
        size_t b = it->first, e = it->second;
        // The flag is read from the old last point and put on the new last one below, because the
        // masked copy of the types drops it.
        bool closed = (p.types[e - 1] & PathPointTypeCloseSubpath) != 0;
        for (size_t k = 0; k < e - b; ++k) {
            size_t src = e - 1 - k;
            pts[o + k] = p.points[src];
            // The segment type belongs to the end point of each segment.
            types[o + k] = k == 0 ? BYTE(PathPointTypeStart) : BYTE(p.types[src + 1] & PathPointTypePathTypeMask);
        }
        if (closed)
            types[o + (e - b) - 1] |= PathPointTypeCloseSubpath;
        o += e - b;
    }
    p.points.swap(pts);
    p.types.swap(types);
    return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* lastPoint) const
{
    if (!lastPoint || nativePath->points.empty())
        return SetStatus(InvalidParameter);
    *lastPoint = nativePath->points.back();
    return Ok;
}

Status GraphicsPath::AddLine(const PointF& pt1, const PointF& pt2)
{
    PointF p[2] = {pt1, pt2};
    // Going through appendLines lets calls chain: A to B followed by B to C stores A, B, C as one
    // figure.
    nativePath->appendLines(p, 2);
    return Ok;
}
Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return AddLine(PointF(x1, y1), PointF(x2, y2)); }
Status GraphicsPath::AddLine(const Point& pt1, const Point& pt2) { return AddLine(ToPointF(pt1), ToPointF(pt2)); }
Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2)
{
    return AddLine(PointF(REAL(x1), REAL(y1)), PointF(REAL(x2), REAL(y2)));
}

Status GraphicsPath::AddLines(const PointF* points, INT count)
{
    if (!points || count <= 0)
        return SetStatus(InvalidParameter);
    nativePath->appendLines(points, size_t(count));
    return Ok;
}
Status GraphicsPath::AddLines(const Point* points, INT count)
{
    // Argument checks are left to the PointF overload, which sees the size of the converted array
    // instead of the caller's count.
    auto p = ToPointFs(points, count);
    return AddLines(p.data(), INT(p.size()));
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (width <= 0 || height <= 0)
        return SetStatus(InvalidParameter);
    // The arc's first point is joined to an open figure by a line, or dropped if the figure
    // already ends there. The arc itself leaves the figure open.
    auto b = ArcToBezier(x, y, width, height, startAngle, sweepAngle);
    nativePath->appendBeziers(b.data(), b.size());
    return Ok;
}
Status GraphicsPath::AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle)
{
    return AddArc(ToRectF(rect), startAngle, sweepAngle);
}
Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle)
{
    return AddArc(REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4)
{
    PointF p[4] = {pt1, pt2, pt3, pt4};
    nativePath->appendBeziers(p, 4);
    return Ok;
}
Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
}
Status GraphicsPath::AddBezier(const Point& pt1, const Point& pt2, const Point& pt3, const Point& pt4)
{
    return AddBezier(ToPointF(pt1), ToPointF(pt2), ToPointF(pt3), ToPointF(pt4));
}
Status GraphicsPath::AddBezier(INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4)
{
    return AddBezier(Point(x1, y1), Point(x2, y2), Point(x3, y3), Point(x4, y4));
}
Status GraphicsPath::AddBeziers(const PointF* points, INT count)
{
    // The first curve needs four points and each further one reuses the previous end, so valid
    // counts are 4, 7, 10 and so on.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return SetStatus(InvalidParameter);
    nativePath->appendBeziers(points, size_t(count));
    return Ok;
}
Status GraphicsPath::AddBeziers(const Point* points, INT count)
{
    auto p = ToPointFs(points, count);
    return AddBeziers(p.data(), INT(p.size()));
}

Status GraphicsPath::AddCurve(const PointF* points, INT count) { return AddCurve(points, count, 0.5f); }
Status GraphicsPath::AddCurve(const PointF* points, INT count, REAL tension)
{
    if (!points || count < 2)
        return SetStatus(InvalidParameter);
    return AddCurve(points, count, 0, count - 1, tension);
}
Status GraphicsPath::AddCurve(const PointF* points, INT count, INT offset, INT numberOfSegments, REAL tension)
{
    // n points form n - 1 segments, and offset counts segments from zero. With five points, offset
    // 2 and two segments is the furthest allowed range (2 + 2 = 4).
    if (!points || count < 2 || offset < 0 || numberOfSegments < 1 || offset + numberOfSegments > count - 1)
        return SetStatus(InvalidParameter);
    // The whole curve is converted even when only part is wanted, so tangents at the cut ends
    // still take account of points outside the range and the part lies exactly on the full curve.
    auto b = CardinalToBezier(points, count, tension, false);
    // Segment s begins at index 3 * s because neighbouring segments share an end point. Offset 1
    // with one segment takes points 3 to 6.
    nativePath->appendBeziers(b.data() + size_t(offset) * 3, size_t(numberOfSegments) * 3 + 1);
    return Ok;
}
Status GraphicsPath::AddCurve(const Point* points, INT count) { return AddCurve(points, count, 0.5f); }
Status GraphicsPath::AddCurve(const Point* points, INT count, REAL tension)
{
    auto p = ToPointFs(points, count);
    return AddCurve(p.data(), INT(p.size()), tension);
}
Status GraphicsPath::AddCurve(const Point* points, INT count, INT offset, INT numberOfSegments, REAL tension)
{
    auto p = ToPointFs(points, count);
    return AddCurve(p.data(), INT(p.size()), offset, numberOfSegments, tension);
}

Status GraphicsPath::AddClosedCurve(const PointF* points, INT count) { return AddClosedCurve(points, count, 0.5f); }
Status GraphicsPath::AddClosedCurve(const PointF* points, INT count, REAL tension)
{
    if (!points || count < 3)
        return SetStatus(InvalidParameter);
    // The result ends on a copy of the first point, so the closed figure holds 3 * count + 1
    // points.
    auto b = CardinalToBezier(points, count, tension, true);
    nativePath->addClosedFigure(b.data(), b.size(), PathPointTypeBezier);
    return Ok;
}
Status GraphicsPath::AddClosedCurve(const Point* points, INT count) { return AddClosedCurve(points, count, 0.5f); }
Status GraphicsPath::AddClosedCurve(const Point* points, INT count, REAL tension)
{
    auto p = ToPointFs(points, count);
    return AddClosedCurve(p.data(), INT(p.size()), tension);
}

Status GraphicsPath::AddRectangle(const RectF& rect)
{
    // A rectangle with a zero side adds nothing and is not an error, which is why AddRectangles
    // can ignore the result for each item.
    if (rect.Width == 0 || rect.Height == 0)
        return Ok;
    // Four corners are enough: the fourth edge is not stored as a point but follows from the close
    // flag.
    PointF p[4] = {PointF(rect.X, rect.Y), PointF(rect.X + rect.Width, rect.Y),
                   PointF(rect.X + rect.Width, rect.Y + rect.Height), PointF(rect.X, rect.Y + rect.Height)};
    nativePath->addClosedFigure(p, 4, PathPointTypeLine);
    return Ok;
}
Status GraphicsPath::AddRectangle(const Rect& rect) { return AddRectangle(ToRectF(rect)); }
Status GraphicsPath::AddRectangles(const RectF* rects, INT count)
{
    if (!rects || count <= 0)
        return SetStatus(InvalidParameter);
    for (INT i = 0; i < count; ++i)
        AddRectangle(rects[i]);
    return Ok;
}
Status GraphicsPath::AddRectangles(const Rect* rects, INT count)
{
    if (!rects || count <= 0)
        return SetStatus(InvalidParameter);
    for (INT i = 0; i < count; ++i)
        AddRectangle(rects[i]);
    return Ok;
}

Status GraphicsPath::AddEllipse(const RectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height)
{
    // A full turn gives four curves, 13 points, beginning and ending at the right-hand end of the
    // horizontal axis.
    auto b = ArcToBezier(x, y, width, height, 0, 360);
    nativePath->addClosedFigure(b.data(), b.size(), PathPointTypeBezier);
    return Ok;
}
Status GraphicsPath::AddEllipse(const Rect& rect) { return AddEllipse(ToRectF(rect)); }
Status GraphicsPath::AddEllipse(INT x, INT y, INT width, INT height)
{
    return AddEllipse(REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GraphicsPath::AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
Status GraphicsPath::AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (width <= 0 || height <= 0)
        return SetStatus(InvalidParameter);
    GpPath& p = *nativePath;
    // The order builds the outline: the centre starts a new figure, the arc's first point is
    // joined to it by a line, and closing draws the second straight edge. A 90 degree pie
    // therefore stores Start, Line and three Bézier points, the last one carrying the close flag.
    p.startFigure();
    PointF c(x + width / 2, y + height / 2);
    p.appendLines(&c, 1);
    auto b = ArcToBezier(x, y, width, height, startAngle, sweepAngle);
    p.appendBeziers(b.data(), b.size());
    p.closeFigure();
    return Ok;
}
Status GraphicsPath::AddPie(const Rect& rect, REAL startAngle, REAL sweepAngle)
{
    return AddPie(ToRectF(rect), startAngle, sweepAngle);
}
Status GraphicsPath::AddPie(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle)
{
    return AddPie(REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count)
{
    if (!points || count < 3)
        return SetStatus(InvalidParameter);
    nativePath->addClosedFigure(points, size_t(count), PathPointTypeLine);
    return Ok;
}
Status GraphicsPath::AddPolygon(const Point* points, INT count)
{
    auto p = ToPointFs(points, count);
    return AddPolygon(p.data(), INT(p.size()));
}

Status GraphicsPath::AddPath(const GraphicsPath* addingPath, BOOL connect)
{
    if (!addingPath)
        return SetStatus(InvalidParameter);
    // A full copy is taken because pushing into dst could otherwise reallocate the very vectors
    // being read when a path is added to itself.
    const GpPath src = *addingPath->nativePath; // may be this path
    GpPath& dst = *nativePath;
    if (src.points.empty())
        return Ok;
    size_t first = dst.points.size();
    // Joining needs an open figure at the end of this path. After a close or StartFigure, connect
    // has no effect and the added path keeps its own Start.
    bool joined = connect && !dst.newFigure && !dst.points.empty();
    for (size_t i = 0; i < src.points.size(); ++i) {
        dst.points.push_back(src.points[i]);
        dst.types.push_back(src.types[i]);
    }
    // Turning the first added Start into a Line is what connects the two figures. Only the type
    // bits change, so flags on that point survive: 0x80 would become 0x81.
    if (joined && (dst.types[first] & PathPointTypePathTypeMask) == PathPointTypeStart)
        dst.types[first] = BYTE((dst.types[first] & ~PathPointTypePathTypeMask) | PathPointTypeLine);
    // The open or closed state now follows the added path, since its last figure is the one that
    // later calls extend.
    dst.newFigure = (src.types.back() & PathPointTypeCloseSubpath) != 0 || src.newFigure;
    return Ok;
}

Status GraphicsPath::AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                               const RectF& layoutRect, const StringFormat* format)
{
    // Text needs a family with native data behind it; without one the path is left untouched.
    if (!string || !family || !family->nativeFamily)
        return SetStatus(InvalidParameter);
    GpFont f;
    f.family = *family->nativeFamily;
    f.size = emSize;
    f.unit = UnitWorld;
    f.style = style;
    // The em size is taken as already being in path units, so it is used unconverted both for the
    // font and for the layout.
    f.emPixels = emSize;
    const QPaintDevice* dev = MeasureDevice();
    QFont qf = f.qfont(dev);
    // Hinting would fit the glyph shapes to the pixel grid of the measuring device, while these
    // outlines may be transformed later. It is set before layout so that measuring and outlines
    // share one font.
    qf.setHintingPreference(QFont::PreferNoHinting);
    GpStringFormat fmt = format ? *format->nativeFormat : GpStringFormat();
    TextLayoutResult r = LayoutText(string, length, qf, ToQ(layoutRect), fmt, dev, emSize);
    QPainterPath qp;
    for (const TextLine& line : r.lines)
        qp.addText(line.topLeft + QPointF(0, r.ascent), r.font, line.text);
    GpPath& dst = *nativePath;
    // Ends any open figure before the glyphs go in. AppendQPainterPath compares the last point
    // with a figure start that is (0,0) until its first moveTo, so an open figure ending at the
    // origin would otherwise be closed by mistake.
    dst.newFigure = true;
    AppendQPainterPath(dst, qp);
    // Keeps the next shape from being joined to the last glyph contour.
    dst.newFigure = true;
    return Ok;
}
Status GraphicsPath::AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                               const PointF& origin, const StringFormat* format)
{
    // The origin becomes the corner of a rectangle with zero width and height, and nothing else
    // tells the layout that only a point was given.
    return AddString(string, length, family, style, emSize, RectF(origin.X, origin.Y, 0, 0), format);
}
Status GraphicsPath::AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                               const Point& origin, const StringFormat* format)
{
    return AddString(string, length, family, style, emSize, RectF(REAL(origin.X), REAL(origin.Y), 0, 0), format);
}
Status GraphicsPath::AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                               const Rect& layoutRect, const StringFormat* format)
{
    return AddString(string, length, family, style, emSize, ToRectF(layoutRect), format);
}

Status GraphicsPath::Transform(const Matrix* matrix)
{
    // No matrix means no change and is not an error. Flatten, Widen and Outline rely on this to
    // pass on their optional matrix unchecked.
    if (!matrix)
        return Ok;
    if (!nativePath->points.empty())
        matrix->TransformPoints(nativePath->points.data(), INT(nativePath->points.size()));
    return Ok;
}

Status GraphicsPath::Flatten(const Matrix* matrix, REAL flatness)
{
    (void)flatness;
    // The points are changed in place before the curves are split, so the subdivision is done on
    // the transformed shape.
    Transform(matrix);
    GpPath& p = *nativePath;
    QPainterPath qp = ToQPainterPath(p);
    GpPath flat;
    flat.fillMode = p.fillMode;
    for (const QPolygonF& poly : qp.toSubpathPolygons()) {
        std::vector<PointF> pts;
        for (const QPointF& q : poly)
            pts.push_back(PointF(REAL(q.x()), REAL(q.y())));
        flat.newFigure = true;
        flat.appendLines(pts.data(), pts.size());
    }
    // Keep the figures' closed flags.
    size_t fig = 0;
    std::vector<bool> closedFlags;
    for (size_t i = 0; i < p.types.size(); ++i) {
        bool last = i + 1 == p.types.size() || (p.types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
        if (last)
            closedFlags.push_back((p.types[i] & PathPointTypeCloseSubpath) != 0);
    }
    for (size_t i = 0; i < flat.types.size(); ++i) {
        // Comparing without the mask works here because the fresh types carry no flags, and close
        // flags are only added at indexes already passed.
        bool last = i + 1 == flat.types.size() || flat.types[i + 1] == PathPointTypeStart;
        if (last) {
            if (fig < closedFlags.size() && closedFlags[fig])
                flat.types[i] |= PathPointTypeCloseSubpath;
            ++fig;
        }
    }
    // Restores the pending state, so a figure that was open before flattening can still be
    // continued afterwards.
    flat.newFigure = p.newFigure;
    p = flat;
    return Ok;
}

// Widen and IsOutlineVisible both configure their stroker through this, so the widened shape and
// the hit test follow the same pen settings.
void SetupStroker(QPainterPathStroker& s, const GpPen& pen);

Status GraphicsPath::Widen(const Pen* pen, const Matrix* matrix, REAL flatness)
{
    if (!pen)
        return SetStatus(InvalidParameter);
    // The matrix is applied before stroking, so it moves and scales the centre line but not the
    // pen width.
    Transform(matrix);
    QPainterPathStroker stroker;
    SetupStroker(stroker, *pen->nativePen);
    QPainterPath outline = stroker.createStroke(ToQPainterPath(*nativePath));
    GpPath widened;
    widened.fillMode = FillModeWinding;
    AppendQPainterPath(widened, outline.simplified());
    *nativePath = widened;
    (void)flatness;
    return Ok;
}

Status GraphicsPath::Outline(const Matrix* matrix, REAL flatness)
{
    (void)flatness;
    Transform(matrix);
    QPainterPath qp = ToQPainterPath(*nativePath).simplified();
    GpPath out;
    out.fillMode = FillModeWinding;
    AppendQPainterPath(out, qp);
    *nativePath = out;
    return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const
{
    if (!bounds)
        return SetStatus(InvalidParameter);
    // Works on a copy, because the matrix here only affects the measurement and the path itself
    // must stay unchanged.
    GpPath p = *nativePath;
    if (matrix && !p.points.empty())
        matrix->TransformPoints(p.points.data(), INT(p.points.size()));
    if (p.points.empty()) {
        *bounds = RectF();
        return Ok;
    }
    // Qt measures the curves themselves and not their control points, so handles lying outside the
    // shape do not enlarge the box.
    QRectF r = ToQPainterPath(p).boundingRect();
    if (pen) {
        // A stroke lies half on each side of the line, so each edge moves out by half the width: a
        // pen of width 4 adds 2 per side, 4 to the total width.
        qreal half = pen->nativePen->width / 2;
        r.adjust(-half, -half, half, half);
    }
    *bounds = FromQ(r);
    return Ok;
}

Status GraphicsPath::GetBounds(Rect* bounds, const Matrix* matrix, const Pen* pen) const
{
    if (!bounds)
        return SetStatus(InvalidParameter);
    RectF r;
    Status s = GetBounds(&r, matrix, pen);
    if (s != Ok)
        return s;
    // Rounds outward so that the integer box covers the real one. Left 1.2 and right 4.3 give 1
    // and 5, a width of 4; rounding the width of 3.1 by itself could cut off the edge.
    INT l = INT(std::floor(r.X)), t = INT(std::floor(r.Y));
    INT rr = INT(std::ceil(r.GetRight())), b = INT(std::ceil(r.GetBottom()));
    *bounds = Rect(l, t, rr - l, b - t);
    return Ok;
}

INT GraphicsPath::GetPointCount() const { return INT(nativePath->points.size()); }

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const
{
    // A buffer that is too small is reported as InsufficientBuffer even if the pointer is null; a
    // null pointer with a large enough count is InvalidParameter. A larger count is fine, and only
    // the existing entries are written.
    if (!types || count < INT(nativePath->types.size()))
        return SetStatus(count < INT(nativePath->types.size()) ? InsufficientBuffer : InvalidParameter);
    std::copy(nativePath->types.begin(), nativePath->types.end(), types);
    return Ok;
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const
{
    if (!points || count < INT(nativePath->points.size()))
        return SetStatus(count < INT(nativePath->points.size()) ? InsufficientBuffer : InvalidParameter);
    std::copy(nativePath->points.begin(), nativePath->points.end(), points);
    return Ok;
}

Status GraphicsPath::GetPathPoints(Point* points, INT count) const
{
    if (!points || count < INT(nativePath->points.size()))
        return SetStatus(count < INT(nativePath->points.size()) ? InsufficientBuffer : InvalidParameter);
    for (size_t i = 0; i < nativePath->points.size(); ++i)
        points[i] = Point(INT(std::lround(nativePath->points[i].X)), INT(std::lround(nativePath->points[i].Y)));
    return Ok;
}

BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics* g) const
{
    (void)g;
    // The test follows the path's fill mode, so a hole under alternate filling is not a hit. Qt
    // treats open figures as closed for this.
    return ToQPainterPath(*nativePath).contains(QPointF(x, y));
}
BOOL GraphicsPath::IsVisible(const PointF& point, const Graphics* g) const { return IsVisible(point.X, point.Y, g); }
BOOL GraphicsPath::IsVisible(INT x, INT y, const Graphics* g) const { return IsVisible(REAL(x), REAL(y), g); }
BOOL GraphicsPath::IsVisible(const Point& point, const Graphics* g) const
{
    return IsVisible(REAL(point.X), REAL(point.Y), g);
}

BOOL GraphicsPath::IsOutlineVisible(REAL x, REAL y, const Pen* pen, const Graphics* g) const
{
    (void)g;
    if (!pen)
        return FALSE;
    // A private copy, so that raising the width below does not alter the caller's pen.
    GpPen wide(*pen->nativePen);
    // Thin pens are widened to one unit so that a line can still be hit: with width 0 the point
    // may lie up to half a unit away.
    if (wide.width < 1)
        wide.width = 1;
    QPainterPathStroker stroker;
    SetupStroker(stroker, wide);
    QPainterPath outline = stroker.createStroke(ToQPainterPath(*nativePath));
    // A stroke outline can overlap itself at joins and crossings. Winding fill counts those
    // overlaps as inside, where odd-even would turn them into holes.
    outline.setFillRule(Qt::WindingFill);
    return outline.contains(QPointF(x, y));
}
BOOL GraphicsPath::IsOutlineVisible(const PointF& point, const Pen* pen, const Graphics* g) const
{
    return IsOutlineVisible(point.X, point.Y, pen, g);
}
BOOL GraphicsPath::IsOutlineVisible(INT x, INT y, const Pen* pen, const Graphics* g) const
{
    return IsOutlineVisible(REAL(x), REAL(y), pen, g);
}
BOOL GraphicsPath::IsOutlineVisible(const Point& point, const Pen* pen, const Graphics* g) const
{
    return IsOutlineVisible(REAL(point.X), REAL(point.Y), pen, g);
}

// Reading the status clears it, so a second call returns Ok unless something has failed in
// between. The reset happens in a const method because lastResult is only bookkeeping.
Status GraphicsPath::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

// ---- GpRegion ------------------------------------------------------------------------------------
QPainterPath GpRegion::area() const
{
    if (infinite) {
        QPainterPath p;
        p.addRect(InfiniteRect());
        return p;
    }
    return path;
}

// The tests run from cheap to costly: no elements, then a box without width or height, and only
// then the full simplification, which catches shapes whose parts leave no area.
bool GpRegion::isEmpty() const
{
    if (infinite)
        return false;
    if (path.isEmpty())
        return true;
    QRectF b = path.boundingRect();
    if (b.width() <= 0 || b.height() <= 0)
        return true;
    return path.simplified().isEmpty();
}

// Sets this region to the combination of itself and a finite path. Modes that need an outline for
// an infinite region use area(), the huge rectangle, and the result then counts as finite. Union
// is the exception: an infinite region already covers everything and stays infinite.
void GpRegion::combine(const QPainterPath& otherIn, CombineMode mode)
{
    QPainterPath other = otherIn;
    other.setFillRule(otherIn.fillRule());
    switch (mode) {
    case CombineModeReplace:
        infinite = false;
        path = other;
        break;
    case CombineModeIntersect:
        // Everything intersected with a shape is that shape, so it is taken over as it is, without
        // a boolean operation and without being cut to the huge rectangle.
        if (infinite) {
            infinite = false;
            path = other;
        } else {
            path = path.intersected(other);
        }
        break;
    case CombineModeUnion:
        if (!infinite)
            path = path.united(other);
        break;
    case CombineModeXor: {
        QPainterPath mine = area();
        // Exclusive or is built as union minus intersection. The old area is held in mine because
        // path is overwritten by the result.
        path = mine.united(other).subtracted(mine.intersected(other));
        infinite = false;
        break;
    }
    case CombineModeExclude:
        path = area().subtracted(other);
        infinite = false;
        break;
    case CombineModeComplement:
        // The mirror image of Exclude: it keeps the part of the other shape that lies outside this
        // region.
        path = other.subtracted(area());
        infinite = false;
        break;
    }
    // Qt's boolean operations answer with paths meant for their own fill rule.
}

void GpRegion::combine(const GpRegion& other, CombineMode mode)
{
    // Replace and Union with an infinite region give an infinite one, and Intersect changes
    // nothing, so these are settled exactly. The remaining modes go on with the huge rectangle;
    // Complement, for instance, leaves that rectangle with this region cut out.
    if (other.infinite) {
        switch (mode) {
        case CombineModeReplace:
        case CombineModeUnion:
            infinite = true;
            path = QPainterPath();
            return;
        case CombineModeIntersect:
            return;
        default:
            break;
        }
    }
    combine(other.area(), mode);
}

void GpRegion::transform(const QTransform& t)
{
    // An infinite region has no outline to move and stays infinite under every transform.
    if (!infinite)
        path = t.map(path);
}

// ---- Region ----------------------------------------------------------------------------------------------
Region::Region() : nativeRegion(new GpRegion), lastResult(Ok) {}

Region::Region(const RectF& rect) : nativeRegion(new GpRegion), lastResult(Ok)
{
    QPainterPath p;
    p.addRect(ToQ(rect));
    // A new GpRegion starts out infinite, so Replace is needed to make it finite; intersecting
    // would lead to the same shape.
    nativeRegion->combine(p, CombineModeReplace);
}

Region::Region(const Rect& rect) : Region(ToRectF(rect)) {}

Region::Region(const GraphicsPath* path) : nativeRegion(new GpRegion), lastResult(Ok)
{
    if (!path) {
        lastResult = InvalidParameter;
        return;
    }
    nativeRegion->combine(ToQPainterPath(*path->nativePath), CombineModeReplace);
}

namespace {
QPainterPath PathFromHRGN(HRGN hRgn, bool* ok)
{
    QPainterPath p;
    *ok = false;
    if (!hRgn)
        return p;
    // The first call only asks for the size and the second fills the buffer. Zero from either one
    // counts as failure and leaves ok false.
    DWORD size = GetRegionData(hRgn, 0, nullptr);
    if (size == 0)
        return p;
    std::vector<char> buf(size);
    auto* data = reinterpret_cast<RGNDATA*>(buf.data());
    if (GetRegionData(hRgn, size, data) == 0)
        return p;
    *ok = true;
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    QRegion qr;
    // RECT edges on the right and bottom are exclusive, so plain differences give width and
    // height: left 10 and right 15 is a width of 5.
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        qr += QRect(rects[i].left, rects[i].top, rects[i].right - rects[i].left, rects[i].bottom - rects[i].top);
    p.addRegion(qr);
    return p;
}
} // namespace

// Gives code outside this anonymous namespace a name it can link to for the same conversion.
QPainterPath PathFromHRGNChecked(HRGN hRgn, bool* ok) { return PathFromHRGN(hRgn, ok); }

Region::Region(HRGN hRgn) : nativeRegion(new GpRegion), lastResult(Ok)
{
    bool ok = false;
    QPainterPath p = PathFromHRGN(hRgn, &ok);
    if (!ok) {
        lastResult = InvalidParameter;
        return;
    }
    nativeRegion->combine(p, CombineModeReplace);
}

Region::~Region() { delete nativeRegion; }

// Unlike the constructor, which records the error in the object, this returns null on failure and
// frees the half-made region. On success the caller owns the result.
Region* Region::FromHRGN(HRGN hRgn)
{
    auto* r = new Region(hRgn);
    if (r->lastResult != Ok) {
        delete r;
        return nullptr;
    }
    return r;
}

Status Region::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

// Copies the area but not the stored status; the caller must delete the copy.
Region* Region::Clone() const
{
    auto* r = new Region();
    *r->nativeRegion = *nativeRegion;
    return r;
}

// A default GpRegion is infinite and has an empty path, so assigning one also drops the old
// outline.
Status Region::MakeInfinite()
{
    *nativeRegion = GpRegion();
    return Ok;
}

Status Region::MakeEmpty()
{
    nativeRegion->infinite = false;
    nativeRegion->path = QPainterPath();
    return Ok;
}

namespace {
QPainterPath RectPath(const RectF& r)
{
    QPainterPath p;
    p.addRect(ToQ(r));
    return p;
}
} // namespace

// Generates the four overloads of one set operation, so that the shapes differ only in how they
// are turned into a path. Null paths and regions are refused and leave the region unchanged. The
// region overload copies its argument first because a region may be combined with itself.
#define VEXA_REGION_OPS(Name, Mode)                                                           \
    Status Region::Name(const Rect& rect)                                                     \
    {                                                                                         \
        nativeRegion->combine(RectPath(ToRectF(rect)), Mode);                                 \
        return Ok;                                                                            \
    }                                                                                         \
    Status Region::Name(const RectF& rect)                                                    \
    {                                                                                         \
        nativeRegion->combine(RectPath(rect), Mode);                                          \
        return Ok;                                                                            \
    }                                                                                         \
    Status Region::Name(const GraphicsPath* path)                                             \
    {                                                                                         \
        if (!path)                                                                            \
            return SetStatus(InvalidParameter);                                               \
        nativeRegion->combine(ToQPainterPath(*path->nativePath), Mode);                       \
        return Ok;                                                                            \
    }                                                                                         \
    Status Region::Name(const Region* region)                                                 \
    {                                                                                         \
        if (!region)                                                                          \
            return SetStatus(InvalidParameter);                                               \
        GpRegion other = *region->nativeRegion;                                               \
        nativeRegion->combine(other, Mode);                                                   \
        return Ok;                                                                            \
    }
VEXA_REGION_OPS(Intersect, CombineModeIntersect)
VEXA_REGION_OPS(Union, CombineModeUnion)
VEXA_REGION_OPS(Xor, CombineModeXor)
VEXA_REGION_OPS(Exclude, CombineModeExclude)
VEXA_REGION_OPS(Complement, CombineModeComplement)
#undef VEXA_REGION_OPS

Status Region::Translate(REAL dx, REAL dy)
{
    nativeRegion->transform(QTransform::fromTranslate(dx, dy));
    return Ok;
}
Status Region::Translate(INT dx, INT dy) { return Translate(REAL(dx), REAL(dy)); }

Status Region::Transform(const Matrix* matrix)
{
    // A missing matrix is an error here, unlike in GraphicsPath::Transform, where it means no
    // change.
    if (!matrix)
        return SetStatus(InvalidParameter);
    REAL m[6];
    matrix->GetElements(m);
    // GetElements delivers m11, m12, m21, m22, dx, dy, the same order QTransform takes for an
    // affine matrix.
    nativeRegion->transform(QTransform(m[0], m[1], m[2], m[3], m[4], m[5]));
    return Ok;
}

Status Region::GetBounds(RectF* rect, const Graphics* g) const
{
    (void)g;
    if (!rect)
        return SetStatus(InvalidParameter);
    // Infinite regions report the huge rectangle, and empty ones report all zeros instead of the
    // position of a leftover outline without area.
    if (nativeRegion->infinite)
        *rect = FromQ(InfiniteRect());
    else if (nativeRegion->isEmpty())
        *rect = RectF();
    else
        *rect = FromQ(nativeRegion->path.boundingRect());
    return Ok;
}

Status Region::GetBounds(Rect* rect, const Graphics* g) const
{
    if (!rect)
        return SetStatus(InvalidParameter);
    RectF r;
    GetBounds(&r, g);
    // Rounds outward like the path version. The infinite extent is made of powers of two that a
    // float holds exactly, so it comes through as -4194304 with a size of 8388608.
    INT l = INT(std::floor(r.X)), t = INT(std::floor(r.Y));
    *rect = Rect(l, t, INT(std::ceil(r.GetRight())) - l, INT(std::ceil(r.GetBottom())) - t);
    return Ok;
}

QRegion ToQRegion(const QPainterPath& path)
{
    // Pixels whose centres are inside, as GDI fills regions.
    QPainterPath shifted = path.translated(-0.5, -0.5);
    QRegion r;
    for (const QPolygonF& poly : shifted.toFillPolygons())
        r = r.xored(QRegion(poly.toPolygon(), path.fillRule()));
    return r;
}

HRGN Region::GetHRGN(const Graphics* g) const
{
    (void)g;
    if (nativeRegion->infinite)
        return nullptr; // GDI+ returns NULL for an infinite region
    QRegion qr = ToQRegion(nativeRegion->path);
    int n = 0;
    for (auto it = qr.begin(); it != qr.end(); ++it)
        ++n;
    // Room for at least one RECT is reserved even when there are none, while nCount and nRgnSize
    // below still report zero for an empty region.
    std::vector<char> buf(sizeof(RGNDATAHEADER) + sizeof(RECT) * size_t(n > 0 ? n : 1));
    auto* data = reinterpret_cast<RGNDATA*>(buf.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = DWORD(n);
    data->rdh.nRgnSize = DWORD(sizeof(RECT) * size_t(n));
    QRect b = qr.boundingRect();
    // Right and bottom are computed from the width and height because QRect::right() is the last
    // pixel inside: a rectangle at 10 with width 5 answers 14, while RECT needs 15. The loop below
    // does the same for each rectangle.
    data->rdh.rcBound = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    RECT* rects = reinterpret_cast<RECT*>(data->Buffer);
    int i = 0;
    for (const QRect& r : qr)
        rects[i++] = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    // The caller owns the new region handle. The buffer is only needed during the call and is
    // freed on return.
    return ExtCreateRegion(nullptr, DWORD(buf.size()), data);
}

BOOL Region::IsEmpty(const Graphics* g) const
{
    (void)g;
    return nativeRegion->isEmpty();
}

BOOL Region::IsInfinite(const Graphics* g) const
{
    (void)g;
    return nativeRegion->infinite;
}

BOOL Region::IsVisible(REAL x, REAL y, const Graphics* g) const
{
    (void)g;
    if (nativeRegion->infinite)
        return TRUE;
    return nativeRegion->path.contains(QPointF(x, y));
}
BOOL Region::IsVisible(const PointF& point, const Graphics* g) const { return IsVisible(point.X, point.Y, g); }
BOOL Region::IsVisible(INT x, INT y, const Graphics* g) const { return IsVisible(REAL(x), REAL(y), g); }
BOOL Region::IsVisible(const Point& point, const Graphics* g) const { return IsVisible(point.X, point.Y, g); }
BOOL Region::IsVisible(REAL x, REAL y, REAL width, REAL height, const Graphics* g) const
{
    (void)g;
    if (nativeRegion->infinite)
        return TRUE;
    // True for any overlap, including a rectangle that lies wholly inside the region or wholly
    // encloses it.
    return nativeRegion->path.intersects(QRectF(x, y, width, height));
}
BOOL Region::IsVisible(const RectF& rect, const Graphics* g) const
{
    return IsVisible(rect.X, rect.Y, rect.Width, rect.Height, g);
}
BOOL Region::IsVisible(INT x, INT y, INT width, INT height, const Graphics* g) const
{
    return IsVisible(REAL(x), REAL(y), REAL(width), REAL(height), g);
}
BOOL Region::IsVisible(const Rect& rect, const Graphics* g) const { return IsVisible(ToRectF(rect), g); }

BOOL Region::Equals(const Region* region, const Graphics* g) const
{
    (void)g;
    if (!region)
        return FALSE;
    // Infinite regions are compared by their flag alone, so a finite region is never equal to an
    // infinite one, not even if it spans the same huge rectangle.
    if (nativeRegion->infinite || region->nativeRegion->infinite)
        return nativeRegion->infinite == region->nativeRegion->infinite;
    // Two areas are equal when their exclusive or is empty, so outlines with different points or
    // figure order can still match. A copy is used because combine changes its object.
    GpRegion x = *nativeRegion;
    x.combine(region->nativeRegion->path, CombineModeXor);
    return x.isEmpty();
}

Status Region::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

} // namespace Gdiplus
