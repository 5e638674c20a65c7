// Brushes, pens and line caps.
#include "gdiplus/gdiplus_internal.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <cmath>

namespace Gdiplus {

namespace {
// Both libraries treat points as row vectors and order the elements m11, m12, m21, m22, dx, dy, so
// the six values carry over without transposing. The matrix is dereferenced unchecked, which is
// why the public transform methods test for null before they call this.
QTransform MatrixToQ(const Matrix* m)
{
    REAL e[6];
    m->GetElements(e);
    return QTransform(e[0], e[1], e[2], e[3], e[4], e[5]);
}

// Writes only the six affine elements and narrows Qt's qreal to REAL. The brush and pen transforms
// built here come from matrices, translations, scales and rotations, so the projective column
// holds nothing to lose.
void QToMatrix(const QTransform& t, Matrix* m)
{
    m->SetElements(REAL(t.m11()), REAL(t.m12()), REAL(t.m21()), REAL(t.m22()), REAL(t.dx()), REAL(t.dy()));
}

// With row vectors the left factor acts first, so append makes op run after the existing transform
// and any other order value makes it run before. For example, with target scaling by 2 and op
// translating by 10, x = 1 becomes 1 * 2 + 10 = 12 when appended, but (1 + 10) * 2 = 22 when
// prepended.
void Combine(QTransform& target, const QTransform& op, MatrixOrder order)
{
    target = order == MatrixOrderAppend ? target * op : op * target;
}

// The angle is in degrees. Starting from a fresh identity keeps the result a pure rotation, so the
// question of order is left to Combine.
QTransform RotationQ(REAL angle)
{
    QTransform t;
    t.rotate(angle);
    return t;
}

// 8x8 hatch patterns, most significant bit leftmost.
const uint8_t kHatch[HatchStyleTotal][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                                    // Horizontal
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},               // Vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},               // ForwardDiagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},               // BackwardDiagonal
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},               // Cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},               // DiagonalCross
    {0x80, 0, 0, 0, 0x08, 0, 0, 0},                                 // 05Percent
    {0x80, 0, 0x08, 0, 0x80, 0, 0x08, 0},                           // 10Percent
    {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0},                           // 20Percent
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},               // 25Percent
    {0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11},               // 30Percent
    {0xAA, 0x55, 0xAA, 0x51, 0xAA, 0x55, 0xAA, 0x15},               // 40Percent
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},               // 50Percent
    {0x55, 0xAA, 0x55, 0xAE, 0x55, 0xAA, 0x55, 0xEA},               // 60Percent
    {0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE},               // 70Percent
    {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD},               // 75Percent
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},               // 80Percent
    {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF},               // 90Percent
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},               // LightDownwardDiagonal
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},               // LightUpwardDiagonal
    {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99},               // DarkDownwardDiagonal
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99},               // DarkUpwardDiagonal
    {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83},               // WideDownwardDiagonal
    {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1},               // WideUpwardDiagonal
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},               // LightVertical
    {0xFF, 0, 0, 0, 0xFF, 0, 0, 0},                                 // LightHorizontal
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},               // NarrowVertical
    {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0},                           // NarrowHorizontal
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},               // DarkVertical
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                           // DarkHorizontal
    {0, 0, 0x88, 0x44, 0x22, 0x11, 0, 0},                           // DashedDownwardDiagonal
    {0, 0, 0x11, 0x22, 0x44, 0x88, 0, 0},                           // DashedUpwardDiagonal
    {0xF0, 0, 0, 0, 0x0F, 0, 0, 0},                                 // DashedHorizontal
    {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08},               // DashedVertical
    {0x80, 0x10, 0x02, 0x40, 0x04, 0x20, 0x01, 0x08},               // SmallConfetti
    {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D},               // LargeConfetti
    {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},               // ZigZag
    {0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03},               // Wave
    {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},               // DiagonalBrick
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},               // HorizontalBrick
    {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51},               // Weave
    {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0},               // Plaid
    {0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01},               // Divot
    {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00},               // DottedGrid
    {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00},               // DottedDiamond
    {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01},               // Shingle
    {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99},               // Trellis
    {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8},               // Sphere
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},               // SmallGrid
    {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99},               // SmallCheckerBoard
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},               // LargeCheckerBoard
    {0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01},               // OutlinedDiamond
    {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00},               // SolidDiamond
};

// Blends the four channels separately, alpha included, on values that are not premultiplied. f = 0
// gives a and f = 1 gives b; halfway between 0 and 255 is 127.5, which lround takes to 128.
QColor Lerp(const Color& a, const Color& b, qreal f)
{
    auto mix = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    return QColor(mix(a.GetR(), b.GetR()), mix(a.GetG(), b.GetG()), mix(a.GetB(), b.GetB()),
                  mix(a.GetA(), b.GetA()));
}

// Geometry of a rectangle gradient at `angle` degrees: the colour line in brush
// space and the brush-to-world mapping.
void SetupRectGradient(GpBrush& b, const RectF& rect, REAL angle, bool scalable)
{
    // Kept for GetRectangle to report; painting works from p1, p2 and toWorld instead.
    b.rect = rect;
    // std::cos and std::sin need radians. As y grows downwards, 0 degrees points right and 90
    // degrees points down.
    double r = double(angle) * M_PI / 180.0;
    QPointF d(std::cos(r), std::sin(r));
    // A scalable angle is measured in a unit square that toWorld later stretches onto the
    // rectangle. At 45 degrees the line then runs from (0,0) to (1,1), which lands on two opposite
    // corners of the rectangle whatever its proportions.
    QRectF space = scalable ? QRectF(0, 0, 1, 1) : ToQ(rect);
    if (scalable) {
        // Maps the unit square onto the rectangle: for a 200 by 100 rectangle at (10,20), (0,0)
        // goes to (10,20) and (1,1) goes to (210,120).
        b.toWorld = QTransform(rect.Width, 0, 0, rect.Height, rect.X, rect.Y);
    } else {
        // Without scaling the line is already computed in world units, so the mapping has to be
        // the identity or the rectangle would be applied twice.
        b.toWorld = QTransform();
    }
    // The gradient spans the rectangle's projection on the direction.
    QPointF corners[4] = {space.topLeft(), space.topRight(), space.bottomLeft(), space.bottomRight()};
    // The start values lie beyond any realistic projection, so the first corner replaces both. All
    // four corners are tested because the extreme ones change with the direction: at 135 degrees
    // the lowest projection is at the top right.
    qreal lo = 1e300, hi = -1e300;
    for (const QPointF& c : corners) {
        qreal p = c.x() * d.x() + c.y() * d.y();
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    // The line is laid through the centre and reaches out to the two extreme projections. For an
    // unscaled 200 by 100 rectangle at the origin and 45 degrees, lo is 0, hi about 212.1 and pc
    // about 106.1, which gives p1 = (25,-25) and p2 = (175,125); both lie outside the rectangle so
    // that its corners get exactly the end colours.
    QPointF center = space.center();
    qreal pc = center.x() * d.x() + center.y() * d.y();
    b.p1 = center + d * (lo - pc);
    b.p2 = center + d * (hi - pc);
}
} // namespace

// ---- GpBrush ----------------------------------------------------------------------------------
QBrush GpBrush::toQBrush(const QTransform& worldToDevice) const
{
    // The Qt brush is rebuilt from the stored fields on every call, so a setter takes effect at
    // the next conversion with nothing to invalidate. Only the hatch branch reads worldToDevice;
    // gradients and textures stay in world space and follow the drawing transform.
    switch (type) {
    case BrushTypeSolidColor:
        return QBrush(ToQ(color));
    case BrushTypeHatchFill: {
        // The format stores premultiplied pixels, and setPixel writes the value as given, so both
        // colours go through qPremultiply first. Without that, translucent hatch colours would
        // come out too bright.
        QImage pat(8, 8, QImage::Format_ARGB32_Premultiplied);
        QRgb f = ToQ(fore).rgba(), bg = ToQ(back).rgba();
        // The mask 0x80 >> x walks from the leftmost bit to the right: a row of 0x88 gives the
        // foreground colour at x = 0 and x = 4 and the background elsewhere. The style indexes the
        // table unchecked, so hatch must be a valid HatchStyle, which the HatchBrush constructor
        // sees to.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pat.setPixel(x, y, qPremultiply((kHatch[hatch][y] & (0x80 >> x)) ? f : bg));
        // QPainter runs a brush through its own transform as well, so setting the inverse on the
        // brush cancels it. At a world scale of 2 the brush is scaled by 0.5 and a cell still
        // covers 8 device pixels. For a matrix that has no inverse, inverted() returns the
        // identity.
        QBrush br(pat);
        // Hatches are aligned to device pixels, whatever the world transform.
        br.setTransform(worldToDevice.inverted());
        return br;
    }
    case BrushTypeLinearGradient: {
        // p1 and p2 are in brush space, which is the unit square for scalable rectangle gradients
        // and world units otherwise; the transform set on the brush below takes them to world
        // space.
        QLinearGradient g(p1, p2);
        // Preset colours win over blend factors, and these win over the plain colour pair. The two
        // setters clear each other's lists so that the latest call decides.
        if (!presetColors.empty()) {
            // Positions are clamped because QGradient refuses a stop outside 0 to 1 and would drop
            // that colour.
            for (size_t i = 0; i < presetColors.size(); ++i)
                g.setColorAt(qBound<qreal>(0, presetPositions[i], 1), ToQ(presetColors[i]));
        } else if (!blendFactors.empty()) {
            // A factor says how far to go from color1 to color2, so the blend is turned into
            // ordinary colour stops and Qt interpolates linearly between them.
            for (size_t i = 0; i < blendFactors.size(); ++i)
                g.setColorAt(qBound<qreal>(0, blendPositions[i], 1), Lerp(color1, color2, blendFactors[i]));
        } else {
            g.setColorAt(0, ToQ(color1));
            g.setColorAt(1, ToQ(color2));
        }
        // Repeat starts again at the first colour beyond p2, Pad holds the end colour, and Reflect
        // runs the ramp backwards. A linear gradient varies along one axis only, so the flip modes
        // share Reflect.
        switch (wrap) {
        case WrapModeTile: g.setSpread(QGradient::RepeatSpread); break;
        case WrapModeClamp: g.setSpread(QGradient::PadSpread); break;
        default: g.setSpread(QGradient::ReflectSpread); break;
        }
        QBrush br(g);
        // The left factor acts first, so the rectangle mapping must come before the user's
        // transform. With a 200 wide scalable rectangle at the origin and a translation of 10,
        // brush x = 1 goes to 200 and then 210; in the reverse order the 10 would count in
        // unit-square units and give 2200.
        br.setTransform(toWorld * xform);
        return br;
    }
    case BrushTypeTextureFill: {
        // The texture stays null when MakeTexture fails, and such a brush paints nothing rather
        // than some fallback colour.
        if (texture.isNull())
            return QBrush(Qt::transparent);
        QImage tile = texture;
        // A Qt texture brush can only repeat its image unchanged, so mirroring is baked into a
        // larger cell. A 16 by 8 texture with FlipXY becomes a 32 by 16 cell whose plain
        // repetition shows the flipped pattern.
        bool fx = wrap == WrapModeTileFlipX || wrap == WrapModeTileFlipXY;
        bool fy = wrap == WrapModeTileFlipY || wrap == WrapModeTileFlipXY;
        if (fx || fy) {
            QImage big(texture.width() * (fx ? 2 : 1), texture.height() * (fy ? 2 : 1),
                       QImage::Format_ARGB32_Premultiplied);
            // A new QImage has uninitialised pixels, and drawImage blends over what is there, so
            // translucent textures would mix with garbage without this fill.
            big.fill(Qt::transparent);
            QPainter p(&big);
            p.drawImage(0, 0, texture);
            // The mirrored copy sits to the right of the original, so equal columns meet at the
            // seam and again where the cell repeats.
            if (fx)
                p.drawImage(texture.width(), 0, texture.mirrored(true, false));
            if (fy)
                p.drawImage(0, texture.height(), texture.mirrored(false, true));
            // The quadrant diagonal to the original exists only when both axes are doubled, and it
            // has to be flipped both ways to match its two neighbours.
            if (fx && fy)
                p.drawImage(texture.width(), texture.height(), texture.mirrored(true, true));
            // Ending the painter first completes the drawing and lets the assignment share the
            // pixels; QImage makes a deep copy while a painter is still active on it.
            p.end();
            tile = big;
        }
        QBrush br(tile);
        br.setTransform(xform);
        return br;
    }
    // Brush types without a branch above paint solid black.
    default:
        return QBrush(Qt::black);
    }
}

// ---- Brush ----------------------------------------------------------------------------------------
Brush::~Brush() { delete nativeBrush; }

// The clone gets its own GpBrush and the caller must delete it. It is a plain Brush whatever the
// class of the source, as the kind is carried by the native type field. A pending error is passed
// on only when there is no native brush to copy; otherwise the clone starts at Ok.
Brush* Brush::Clone() const
{
    if (!nativeBrush)
        return new Brush(nullptr, lastResult);
    return new Brush(new GpBrush(*nativeBrush), Ok);
}

// -1 stands for a brush without native state and matches no real brush type.
BrushType Brush::GetType() const { return nativeBrush ? nativeBrush->type : BrushType(-1); }

// Records failures only, so a later success does not erase an error that nobody has read yet.
// Returning the argument lets callers report and record in a single return statement.
Status Brush::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

// Reading resets the status: after one failed call the first query returns the error and the next
// returns Ok. This also applies to an error left by a constructor, so it should be read once and
// kept.
Status Brush::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

SolidBrush::SolidBrush(const Color& color) : Brush(new GpBrush, Ok)
{
    nativeBrush->type = BrushTypeSolidColor;
    nativeBrush->color = color;
}

Status SolidBrush::GetColor(Color* color) const
{
    if (!color)
        return SetStatus(InvalidParameter);
    *color = nativeBrush->color;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color)
{
    nativeBrush->color = color;
    return Ok;
}

// ---- LinearGradientBrush -------------------------------------------------------------------------------
LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : Brush(new GpBrush, Ok)
{
    GpBrush& b = *nativeBrush;
    b.type = BrushTypeLinearGradient;
    b.color1 = color1;
    b.color2 = color2;
    // The end points are taken as world coordinates, and no rectangle mapping is set up as in the
    // rectangle constructors.
    b.p1 = ToQ(point1);
    b.p2 = ToQ(point2);
    // This is the bounding box of the two points, whichever way the line runs: (30,10) to (10,50)
    // gives X 10, Y 10, Width 20, Height 40. A horizontal or vertical line gives a zero height or
    // width here and is still accepted.
    b.rect = RectF(std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), std::fabs(point2.X - point1.X),
                   std::fabs(point2.Y - point1.Y));
    if (point1.Equals(point2))
        lastResult = OutOfMemory; // as GDI+ does for a degenerate line
}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                                         const Color& color2)
    : LinearGradientBrush(ToPointF(point1), ToPointF(point2), color1, color2)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : Brush(new GpBrush, Ok)
{
    GpBrush& b = *nativeBrush;
    b.type = BrushTypeLinearGradient;
    b.color1 = color1;
    b.color2 = color2;
    // Indexed by the mode value, so the order must follow the enum: horizontal, vertical, forward
    // diagonal, backward diagonal.
    static const REAL angles[] = {0, 90, 45, 135};
    // A mode outside the enum falls back to horizontal without an error, which also keeps the
    // table index in range.
    int m = (mode >= LinearGradientModeHorizontal && mode <= LinearGradientModeBackwardDiagonal) ? mode : 0;
    // Using a scalable angle makes the diagonals run from corner to corner in rectangles that are
    // not square: 45 from top left to bottom right, 135 from top right to bottom left.
    SetupRectGradient(b, rect, angles[m], true);
    // An empty rectangle is reported through the status only; the native brush exists and keeps
    // its fields, so the other methods can still be called.
    if (rect.Width == 0 || rect.Height == 0)
        lastResult = OutOfMemory;
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(ToRectF(rect), color1, color2, mode)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : Brush(new GpBrush, Ok)
{
    GpBrush& b = *nativeBrush;
    b.type = BrushTypeLinearGradient;
    b.color1 = color1;
    b.color2 = color2;
    // Comparing with FALSE turns any non-zero BOOL into true.
    SetupRectGradient(b, rect, angle, isAngleScalable != FALSE);
    if (rect.Width == 0 || rect.Height == 0)
        lastResult = OutOfMemory;
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : LinearGradientBrush(ToRectF(rect), color1, color2, angle, isAngleScalable)
{
}

// Changes only the plain pair. Blend factors go on working with the new colours, while preset
// colours, if set, still take precedence when painting.
Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2)
{
    nativeBrush->color1 = color1;
    nativeBrush->color2 = color2;
    return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const
{
    // The caller's array must have room for two colours, as no count is passed to check.
    if (!colors)
        return SetStatus(InvalidParameter);
    colors[0] = nativeBrush->color1;
    colors[1] = nativeBrush->color2;
    return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const
{
    if (!rect)
        return SetStatus(InvalidParameter);
    *rect = nativeBrush->rect;
    return Ok;
}

Status LinearGradientBrush::GetRectangle(Rect* rect) const
{
    if (!rect)
        return SetStatus(InvalidParameter);
    // The four fields are rounded separately, halves away from zero, so the far edge may shift: X
    // 0.4 and Width 10.4 become 0 and 10, although the edge was at 10.8.
    const RectF& r = nativeBrush->rect;
    *rect = Rect(INT(std::lround(r.X)), INT(std::lround(r.Y)), INT(std::lround(r.Width)), INT(std::lround(r.Height)));
    return Ok;
}

Status LinearGradientBrush::SetGammaCorrection(BOOL useGammaCorrection)
{
    nativeBrush->gamma = useGammaCorrection != FALSE;
    return Ok;
}
BOOL LinearGradientBrush::GetGammaCorrection() const { return nativeBrush->gamma; }

// Without a custom blend the count is 1, not 0, because GetBlend then hands back one default entry
// and callers size their arrays from this value.
INT LinearGradientBrush::GetBlendCount() const
{
    return nativeBrush->blendFactors.empty() ? 1 : INT(nativeBrush->blendFactors.size());
}

// The arguments are checked before anything is stored, so a rejected call leaves the earlier blend
// in place. The arrays are copied and need not outlive the call.
Status LinearGradientBrush::SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count)
{
    if (!blendFactors || !blendPositions || count < 1)
        return SetStatus(InvalidParameter);
    // Two or more entries must start at exactly 0 and end at exactly 1. A single entry may have
    // any position; it becomes the only gradient stop and colours the whole line evenly.
    if (count >= 2 && (blendPositions[0] != 0.0f || blendPositions[count - 1] != 1.0f))
        return SetStatus(InvalidParameter);
    nativeBrush->blendFactors.assign(blendFactors, blendFactors + count);
    nativeBrush->blendPositions.assign(blendPositions, blendPositions + count);
    // Preset colours would otherwise take precedence in toQBrush and the new blend would have no
    // visible effect.
    nativeBrush->presetColors.clear();
    nativeBrush->presetPositions.clear();
    return Ok;
}

Status LinearGradientBrush::GetBlend(REAL* blendFactors, REAL* blendPositions, INT count) const
{
    // The arrays may be longer than needed; just the leading entries are written.
    if (!blendFactors || !blendPositions || count < GetBlendCount())
        return SetStatus(InvalidParameter);
    // This default entry is the one that GetBlendCount reports as 1 when no blend is set.
    if (nativeBrush->blendFactors.empty()) {
        blendFactors[0] = 1;
        blendPositions[0] = 0;
        return Ok;
    }
    for (size_t i = 0; i < nativeBrush->blendFactors.size(); ++i) {
        blendFactors[i] = nativeBrush->blendFactors[i];
        blendPositions[i] = nativeBrush->blendPositions[i];
    }
    return Ok;
}

INT LinearGradientBrush::GetInterpolationColorCount() const { return INT(nativeBrush->presetColors.size()); }

Status LinearGradientBrush::SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count)
{
    // Unlike SetBlend, at least two entries are needed here, which also makes the first and last
    // positions distinct entries.
    if (!presetColors || !blendPositions || count < 2)
        return SetStatus(InvalidParameter);
    if (blendPositions[0] != 0.0f || blendPositions[count - 1] != 1.0f)
        return SetStatus(InvalidParameter);
    nativeBrush->presetColors.assign(presetColors, presetColors + count);
    nativeBrush->presetPositions.assign(blendPositions, blendPositions + count);
    // Drops the blend so that GetBlendCount and GetBlend return to their defaults instead of
    // describing factors that no longer paint.
    nativeBrush->blendFactors.clear();
    nativeBrush->blendPositions.clear();
    return Ok;
}

Status LinearGradientBrush::GetInterpolationColors(Color* presetColors, REAL* blendPositions, INT count) const
{
    INT n = GetInterpolationColorCount();
    // Having no preset colours is an error here, whereas GetBlend answers with a default. Callers
    // should ask GetInterpolationColorCount first.
    if (!presetColors || !blendPositions || count < n || n == 0)
        return SetStatus(InvalidParameter);
    for (INT i = 0; i < n; ++i) {
        presetColors[i] = nativeBrush->presetColors[size_t(i)];
        blendPositions[i] = nativeBrush->presetPositions[size_t(i)];
    }
    return Ok;
}

// Samples a cosine bell at 33 evenly spaced positions, because gradient stops are joined by
// straight ramps. The samples are stored as an ordinary blend, so focus and scale cannot be read
// back and any preset colours are cleared.
Status LinearGradientBrush::SetBlendBellShape(REAL focus, REAL scale)
{
    if (focus < 0 || focus > 1 || scale < 0 || scale > 1)
        return SetStatus(InvalidParameter);
    std::vector<REAL> f, p;
    const int n = 32;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        // u climbs from 0 to 1 up to focus and falls back to 0 at the end, and the cosine turns it
        // into a smooth factor. With focus 0.5 and scale 1, t = 0.25 gives u = 0.5 and factor 0.5,
        // and t = 0.5 gives factor 1. A focus between samples, such as 0.3, has its peak slightly
        // cut off.
        double u;
        if (t <= focus)
            u = focus > 0 ? t / focus : 1;
        else
            u = focus < 1 ? (1 - t) / (1 - focus) : 1;
        p.push_back(REAL(t));
        f.push_back(REAL(scale * (1 - std::cos(M_PI * u)) / 2));
    }
    // The first and last t are exactly 0 and 1, which SetBlend insists on.
    return SetBlend(f.data(), p.data(), INT(f.size()));
}

// Straight ramps need no sampling: focus 0.25 with scale 0.8 becomes factors 0, 0.8, 0 at
// positions 0, 0.25, 1. SetBlend stores them and clears any preset colours.
Status LinearGradientBrush::SetBlendTriangularShape(REAL focus, REAL scale)
{
    if (focus < 0 || focus > 1 || scale < 0 || scale > 1)
        return SetStatus(InvalidParameter);
    // At either end the peak coincides with an end position. Three entries would put two different
    // factors at the same place, so one ramp of two entries is used.
    if (focus == 0) {
        REAL f[2] = {scale, 0}, p[2] = {0, 1};
        return SetBlend(f, p, 2);
    }
    if (focus == 1) {
        REAL f[2] = {0, scale}, p[2] = {0, 1};
        return SetBlend(f, p, 2);
    }
    REAL f[3] = {0, scale, 0}, p[3] = {0, focus, 1};
    return SetBlend(f, p, 3);
}

Status LinearGradientBrush::SetTransform(const Matrix* matrix)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    // Replaces only the user's transform. The mapping from the unit square to the rectangle is
    // held apart in toWorld, so GetTransform never shows it.
    nativeBrush->xform = MatrixToQ(matrix);
    return Ok;
}
Status LinearGradientBrush::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    QToMatrix(nativeBrush->xform, matrix);
    return Ok;
}
Status LinearGradientBrush::ResetTransform()
{
    // Clears the user's transform but not toWorld, so the gradient returns to the rectangle or
    // points it was created with.
    nativeBrush->xform = QTransform();
    return Ok;
}
Status LinearGradientBrush::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    // The order argument decides whether the new matrix acts after or before the current one; the
    // translate, scale and rotate methods below pass through Combine in the same way.
    Combine(nativeBrush->xform, MatrixToQ(matrix), order);
    return Ok;
}
Status LinearGradientBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Combine(nativeBrush->xform, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}
Status LinearGradientBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    Combine(nativeBrush->xform, QTransform::fromScale(sx, sy), order);
    return Ok;
}
Status LinearGradientBrush::RotateTransform(REAL angle, MatrixOrder order)
{
    Combine(nativeBrush->xform, RotationQ(angle), order);
    return Ok;
}
Status LinearGradientBrush::SetWrapMode(WrapMode wrapMode)
{
    // Clamp is refused for linear gradients, as in GDI+, and the old mode stays;
    // TextureBrush::SetWrapMode takes any mode.
    if (wrapMode == WrapModeClamp)
        return SetStatus(InvalidParameter);
    nativeBrush->wrap = wrapMode;
    return Ok;
}
WrapMode LinearGradientBrush::GetWrapMode() const { return nativeBrush->wrap; }

// ---- HatchBrush ------------------------------------------------------------------------------------------
HatchBrush::HatchBrush(HatchStyle hatchStyle, const Color& foreColor, const Color& backColor)
    : Brush(new GpBrush, Ok)
{
    GpBrush& b = *nativeBrush;
    b.type = BrushTypeHatchFill;
    // The style later indexes the pattern table, so an out-of-range value is replaced by a valid
    // one as well as reported. The brush then paints horizontal lines while its status says
    // InvalidParameter.
    if (hatchStyle < HatchStyleMin || hatchStyle > HatchStyleMax) {
        lastResult = InvalidParameter;
        hatchStyle = HatchStyleHorizontal;
    }
    b.hatch = hatchStyle;
    b.fore = foreColor;
    b.back = backColor;
}

HatchStyle HatchBrush::GetHatchStyle() const { return nativeBrush->hatch; }

Status HatchBrush::GetForegroundColor(Color* color) const
{
    if (!color)
        return SetStatus(InvalidParameter);
    *color = nativeBrush->fore;
    return Ok;
}

Status HatchBrush::GetBackgroundColor(Color* color) const
{
    if (!color)
        return SetStatus(InvalidParameter);
    *color = nativeBrush->back;
    return Ok;
}

// ---- TextureBrush ----------------------------------------------------------------------------------------------
namespace {
Status MakeTexture(GpBrush& b, Image* image, WrapMode wrap, const QRectF* src, const ImageAttributes* attrs);
}


namespace {
// Builds the tile in a fixed order: convert, crop, then apply attributes. The texture is stored
// only at the end, so on failure the brush has its type and wrap mode but a null texture and
// paints transparent.
Status MakeTexture(GpBrush& b, Image* image, WrapMode wrap, const QRectF* src, const ImageAttributes* attrs)
{
    b.type = BrushTypeTextureFill;
    b.wrap = wrap;
    QImage img = ImageForDrawing(image);
    if (img.isNull())
        return InvalidParameter;
    // convertToFormat may return the same shared pixels when the format already matches; copy()
    // gives the brush its own, so later changes to the image do not reach it.
    QImage tex = img.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy();
    if (src) {
        // The rectangle grows outwards to whole pixels, so (0.5, 0.5, 2, 2) covers 3 by 3, and is
        // then clipped to the image. In a 100 by 100 image, a 20 by 20 rectangle at (90,90) leaves
        // a 10 by 10 tile. Nothing left counts as an error.
        QRect r = src->toAlignedRect().intersected(tex.rect());
        if (r.isEmpty())
            return OutOfMemory;
        tex = tex.copy(r);
    }
    // Attributes are optional. They are applied after the crop, so only the pixels that stay in
    // the tile are processed.
    if (const GpImageAttributes* a = GpAccess::attributes(attrs))
        tex = a->apply(tex);
    b.texture = tex;
    return Ok;
}
} // namespace

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode) : Brush(new GpBrush, Ok)
{
    lastResult = MakeTexture(*nativeBrush, image, wrapMode, nullptr, nullptr);
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode, const RectF& dstRect) : Brush(new GpBrush, Ok)
{
    // Despite its name, dstRect selects the part of the image to use, in image pixels. It does not
    // place the tile in the drawing; that takes a transform.
    QRectF r = ToQ(dstRect);
    lastResult = MakeTexture(*nativeBrush, image, wrapMode, &r, nullptr);
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode, const Rect& dstRect)
    : TextureBrush(image, wrapMode, ToRectF(dstRect))
{
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode, REAL dstX, REAL dstY, REAL dstWidth, REAL dstHeight)
    : TextureBrush(image, wrapMode, RectF(dstX, dstY, dstWidth, dstHeight))
{
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode, INT dstX, INT dstY, INT dstWidth, INT dstHeight)
    : TextureBrush(image, wrapMode, Rect(dstX, dstY, dstWidth, dstHeight))
{
}

TextureBrush::TextureBrush(Image* image, const RectF& dstRect, const ImageAttributes* imageAttributes)
    : Brush(new GpBrush, Ok)
{
    QRectF r = ToQ(dstRect);
    // This form has no wrap argument and starts with plain tiling; SetWrapMode can change it
    // later.
    lastResult = MakeTexture(*nativeBrush, image, WrapModeTile, &r, imageAttributes);
}

TextureBrush::TextureBrush(Image* image, const Rect& dstRect, const ImageAttributes* imageAttributes)
    : TextureBrush(image, ToRectF(dstRect), imageAttributes)
{
}


// Returns a new bitmap of the stored tile, so it shows the cropped and adjusted pixels and not the
// image first passed in. The brush keeps no pointer to it, which leaves deletion to the caller.
Image* TextureBrush::GetImage() const
{
    return NewBitmapFromQImage(nativeBrush->texture, PixelFormat32bppPARGB);
}

Status TextureBrush::SetTransform(const Matrix* matrix)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    // This is the tile's entire placement: with the identity, the tile's top left corner lies at
    // the world origin.
    nativeBrush->xform = MatrixToQ(matrix);
    return Ok;
}
Status TextureBrush::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    QToMatrix(nativeBrush->xform, matrix);
    return Ok;
}
Status TextureBrush::ResetTransform()
{
    nativeBrush->xform = QTransform();
    return Ok;
}
Status TextureBrush::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    Combine(nativeBrush->xform, MatrixToQ(matrix), order);
    return Ok;
}
Status TextureBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Combine(nativeBrush->xform, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}
Status TextureBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    Combine(nativeBrush->xform, QTransform::fromScale(sx, sy), order);
    return Ok;
}
Status TextureBrush::RotateTransform(REAL angle, MatrixOrder order)
{
    Combine(nativeBrush->xform, RotationQ(angle), order);
    return Ok;
}
Status TextureBrush::SetWrapMode(WrapMode wrapMode)
{
    nativeBrush->wrap = wrapMode;
    return Ok;
}
WrapMode TextureBrush::GetWrapMode() const { return nativeBrush->wrap; }

// ---- line caps ------------------------------------------------------------------------------------------------------
void GpCustomLineCap::buildArrow()
{
    // Cap space: y runs outwards along the line, in pen widths; the tip sits
    // on the line's end point.
    fillPath = GpPath();
    // Both paths start empty because the arrow setters call this again after each change;
    // otherwise a new outline would be added to the old one.
    strokePath = GpPath();
    REAL h = arrowHeight, hw = arrowWidth / 2;
    if (filled) {
        // The tip is at the origin and the base at y = -h. The third point pulls the middle of the
        // base towards the tip: height 4, width 2 and inset 1 give (0,0), (-1,-4), (0,-3), (1,-4),
        // while an inset of 0 leaves a plain triangle.
        PointF p[4] = {PointF(0, 0), PointF(-hw, -h), PointF(0, -h + middleInset), PointF(hw, -h)};
        fillPath.addClosedFigure(p, 4, PathPointTypeLine);
        hasFill = true;
        hasStroke = false;
    } else {
        // An open arrow is two lines meeting at the tip. It has no base, so middleInset plays no
        // part.
        PointF p[3] = {PointF(-hw, -h), PointF(0, 0), PointF(hw, -h)};
        strokePath.newFigure = true;
        strokePath.appendLines(p, 3);
        hasFill = false;
        hasStroke = true;
    }
    // The filled arrow takes up its full height on the line, so the inset equals that height; the
    // open one lets the line run up to the tip. This overwrites a value given through SetBaseInset
    // whenever an arrow setter rebuilds the shape.
    baseInset = filled ? h : 0;
}

CustomLineCap::CustomLineCap() : nativeCap(new GpCustomLineCap), lastResult(Ok) {}

CustomLineCap::CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath, LineCap baseCap,
                             REAL baseInset)
    : nativeCap(new GpCustomLineCap), lastResult(Ok)
{
    // The paths are copied, so the caller may change or delete its own afterwards. The flags
    // record which path was given.
    if (fillPath) {
        nativeCap->fillPath = *fillPath->nativePath;
        nativeCap->hasFill = true;
    }
    if (strokePath) {
        nativeCap->strokePath = *strokePath->nativePath;
        nativeCap->hasStroke = true;
    }
    // At least one path is required. The cap is still fully set up, and the error shows only in
    // lastResult.
    if (!fillPath && !strokePath)
        lastResult = InvalidParameter;
    nativeCap->baseCap = baseCap;
    nativeCap->baseInset = baseInset;
}

CustomLineCap::~CustomLineCap() { delete nativeCap; }

// Copies the native contents into the GpCustomLineCap that the new object already owns; copying
// the pointer would make both destructors delete the same object. An arrow cap comes back as a
// plain CustomLineCap, with its arrow values and finished paths inside the native data.
CustomLineCap* CustomLineCap::Clone() const
{
    auto* c = new CustomLineCap();
    *c->nativeCap = *nativeCap;
    return c;
}

Status CustomLineCap::SetStrokeCaps(LineCap startCap, LineCap endCap)
{
    nativeCap->strokeStart = startCap;
    nativeCap->strokeEnd = endCap;
    return Ok;
}
Status CustomLineCap::SetBaseCap(LineCap baseCap)
{
    nativeCap->baseCap = baseCap;
    return Ok;
}
LineCap CustomLineCap::GetBaseCap() const { return nativeCap->baseCap; }
Status CustomLineCap::SetBaseInset(REAL inset)
{
    nativeCap->baseInset = inset;
    return Ok;
}
REAL CustomLineCap::GetBaseInset() const { return nativeCap->baseInset; }
Status CustomLineCap::SetWidthScale(REAL widthScale)
{
    nativeCap->widthScale = widthScale;
    return Ok;
}
REAL CustomLineCap::GetWidthScale() const { return nativeCap->widthScale; }

AdjustableArrowCap::AdjustableArrowCap(REAL height, REAL width, BOOL isFilled)
{
    // The base constructor has already allocated nativeCap. The sizes and the fill flag must be
    // set before buildArrow, which reads them.
    nativeCap->arrow = true;
    nativeCap->arrowHeight = height;
    nativeCap->arrowWidth = width;
    nativeCap->filled = isFilled != FALSE;
    nativeCap->buildArrow();
}
Status AdjustableArrowCap::SetHeight(REAL height)
{
    // The paths are derived from the sizes, so the setters have to rebuild them or the old shape
    // would still be drawn. Pens hold their own copy of a cap and do not see the change until the
    // cap is set on them again.
    nativeCap->arrowHeight = height;
    nativeCap->buildArrow();
    return Ok;
}
REAL AdjustableArrowCap::GetHeight() const { return nativeCap->arrowHeight; }
Status AdjustableArrowCap::SetWidth(REAL width)
{
    nativeCap->arrowWidth = width;
    nativeCap->buildArrow();
    return Ok;
}
REAL AdjustableArrowCap::GetWidth() const { return nativeCap->arrowWidth; }
Status AdjustableArrowCap::SetMiddleInset(REAL middleInset)
{
    nativeCap->middleInset = middleInset;
    nativeCap->buildArrow();
    return Ok;
}
REAL AdjustableArrowCap::GetMiddleInset() const { return nativeCap->middleInset; }
Status AdjustableArrowCap::SetFillState(BOOL isFilled)
{
    nativeCap->filled = isFilled != FALSE;
    nativeCap->buildArrow();
    return Ok;
}
BOOL AdjustableArrowCap::IsFilled() const { return nativeCap->filled; }

// ---- Pen -------------------------------------------------------------------------------------------------------------
GpPen::GpPen(const GpPen& o)
    : width(o.width), color(o.color), brush(o.brush ? new GpBrush(*o.brush) : nullptr), dashStyle(o.dashStyle),
      dashPattern(o.dashPattern), dashOffset(o.dashOffset), dashCap(o.dashCap), startCap(o.startCap),
      endCap(o.endCap), join(o.join), miterLimit(o.miterLimit), alignment(o.alignment), xform(o.xform),
      compound(o.compound), customStart(o.customStart ? new GpCustomLineCap(*o.customStart) : nullptr),
      customEnd(o.customEnd ? new GpCustomLineCap(*o.customEnd) : nullptr)
{
}

Pen::Pen(const Color& color, REAL width) : nativePen(new GpPen), lastResult(Ok)
{
    nativePen->color = color;
    nativePen->width = width;
}

Pen::Pen(const Brush* brush, REAL width) : nativePen(new GpPen), lastResult(Ok)
{
    nativePen->width = width;
    // On failure the pen keeps its default colour and the given width, so its methods still work.
    if (!brush || !brush->nativeBrush) {
        lastResult = InvalidParameter;
        return;
    }
    // A solid brush is reduced to its colour, which keeps the rule that a non-null brush means a
    // brush that is not solid; GetPenType, GetColor and GetBrush rely on it. Other brushes are
    // copied, so the caller's brush may be deleted afterwards.
    if (brush->nativeBrush->type == BrushTypeSolidColor)
        nativePen->color = brush->nativeBrush->color;
    else
        nativePen->brush.reset(new GpBrush(*brush->nativeBrush));
}

Pen::~Pen() { delete nativePen; }

Pen* Pen::Clone() const
{
    auto* p = new Pen(Color(), 1);
    // The constructor has already allocated a default GpPen, which would leak if it were simply
    // replaced. The GpPen copy constructor duplicates the brush and the custom caps, so the two
    // pens own separate objects.
    delete p->nativePen;
    p->nativePen = new GpPen(*nativePen);
    return p;
}

// Works as in Brush: successes are not recorded, and the error waits until GetLastStatus reads it.
Status Pen::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

Status Pen::SetWidth(REAL width)
{
    // Any width is accepted; SetupStroker is where zero and negative widths turn into 1.
    nativePen->width = width;
    return Ok;
}
REAL Pen::GetWidth() const { return nativePen->width; }
Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap)
{
    nativePen->startCap = startCap;
    nativePen->endCap = endCap;
    nativePen->dashCap = dashCap;
    // A custom cap takes precedence over the plain value in GetStartCap and GetEndCap, so choosing
    // plain caps must drop it.
    nativePen->customStart.reset();
    nativePen->customEnd.reset();
    return Ok;
}
Status Pen::SetStartCap(LineCap startCap)
{
    nativePen->startCap = startCap;
    nativePen->customStart.reset();
    return Ok;
}
Status Pen::SetEndCap(LineCap endCap)
{
    nativePen->endCap = endCap;
    nativePen->customEnd.reset();
    return Ok;
}
Status Pen::SetDashCap(DashCap dashCap)
{
    nativePen->dashCap = dashCap;
    return Ok;
}
// The custom cap's presence is the state itself: startCap keeps its earlier value underneath but
// is not reported while a custom cap is set.
LineCap Pen::GetStartCap() const { return nativePen->customStart ? LineCapCustom : nativePen->startCap; }
LineCap Pen::GetEndCap() const { return nativePen->customEnd ? LineCapCustom : nativePen->endCap; }
DashCap Pen::GetDashCap() const { return nativePen->dashCap; }
Status Pen::SetCustomStartCap(const CustomLineCap* customCap)
{
    if (!customCap)
        return SetStatus(InvalidParameter);
    // Stores a copy, so the pen does not depend on the lifetime of the caller's cap and does not
    // follow later changes to it.
    nativePen->customStart.reset(new GpCustomLineCap(*customCap->nativeCap));
    return Ok;
}
Status Pen::SetCustomEndCap(const CustomLineCap* customCap)
{
    if (!customCap)
        return SetStatus(InvalidParameter);
    nativePen->customEnd.reset(new GpCustomLineCap(*customCap->nativeCap));
    return Ok;
}
Status Pen::SetLineJoin(LineJoin lineJoin)
{
    nativePen->join = lineJoin;
    return Ok;
}
LineJoin Pen::GetLineJoin() const { return nativePen->join; }
Status Pen::SetMiterLimit(REAL miterLimit)
{
    // A limit under 1 is raised to 1 without an error, so 0.5 reads back as 1.
    nativePen->miterLimit = miterLimit < 1 ? 1 : miterLimit;
    return Ok;
}
REAL Pen::GetMiterLimit() const { return nativePen->miterLimit; }
Status Pen::SetAlignment(PenAlignment penAlignment)
{
    nativePen->alignment = penAlignment;
    return Ok;
}
PenAlignment Pen::GetAlignment() const { return nativePen->alignment; }
Status Pen::SetTransform(const Matrix* matrix)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    nativePen->xform = MatrixToQ(matrix);
    return Ok;
}
Status Pen::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    QToMatrix(nativePen->xform, matrix);
    return Ok;
}
Status Pen::ResetTransform()
{
    nativePen->xform = QTransform();
    return Ok;
}
Status Pen::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    Combine(nativePen->xform, MatrixToQ(matrix), order);
    return Ok;
}
Status Pen::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Combine(nativePen->xform, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}
Status Pen::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    Combine(nativePen->xform, QTransform::fromScale(sx, sy), order);
    return Ok;
}
Status Pen::RotateTransform(REAL angle, MatrixOrder order)
{
    Combine(nativePen->xform, RotationQ(angle), order);
    return Ok;
}
PenType Pen::GetPenType() const
{
    if (!nativePen->brush)
        return PenTypeSolidColor;
    // The cast relies on PenType using the same numbers as BrushType for the same kinds.
    return PenType(nativePen->brush->type);
}
Status Pen::SetColor(const Color& color)
{
    nativePen->color = color;
    // The brush must go, or the pen would go on reporting and using it instead of the new colour.
    nativePen->brush.reset();
    return Ok;
}
Status Pen::GetColor(Color* color) const
{
    if (!color)
        return SetStatus(InvalidParameter);
    // A pen with a brush has no single colour; the stored one may be left over from before the
    // brush was set, so it is not returned.
    if (nativePen->brush)
        return SetStatus(WrongState);
    *color = nativePen->color;
    return Ok;
}
Status Pen::SetBrush(const Brush* brush)
{
    if (!brush || !brush->nativeBrush)
        return SetStatus(InvalidParameter);
    if (brush->nativeBrush->type == BrushTypeSolidColor) {
        nativePen->color = brush->nativeBrush->color;
        nativePen->brush.reset();
    } else {
        // The colour field keeps its old value here, which does no harm as GetColor refuses to
        // return it while a brush is present.
        nativePen->brush.reset(new GpBrush(*brush->nativeBrush));
    }
    return Ok;
}
// Both branches return a new object that the caller must delete. Changing it does not affect the
// pen until it is passed to SetBrush.
Brush* Pen::GetBrush() const
{
    if (!nativePen->brush)
        return new SolidBrush(nativePen->color);
    return new Brush(new GpBrush(*nativePen->brush), Ok);
}
DashStyle Pen::GetDashStyle() const { return nativePen->dashStyle; }
Status Pen::SetDashStyle(DashStyle dashStyle)
{
    if (dashStyle < DashStyleSolid || dashStyle > DashStyleCustom)
        return SetStatus(InvalidParameter);
    nativePen->dashStyle = dashStyle;
    return Ok;
}
REAL Pen::GetDashOffset() const { return nativePen->dashOffset; }
Status Pen::SetDashOffset(REAL dashOffset)
{
    nativePen->dashOffset = dashOffset;
    return Ok;
}
Status Pen::SetDashPattern(const REAL* dashArray, INT count)
{
    if (!dashArray || count <= 0)
        return SetStatus(InvalidParameter);
    // Lengths must be above zero. They are all checked before the pattern is replaced, so a bad
    // entry leaves the old pattern and style intact.
    for (INT i = 0; i < count; ++i)
        if (dashArray[i] <= 0)
            return SetStatus(InvalidParameter);
    nativePen->dashPattern.assign(dashArray, dashArray + count);
    // Giving a pattern selects the custom style. The pattern is kept if a predefined style is
    // chosen later, and comes back when the style is set to custom again.
    nativePen->dashStyle = DashStyleCustom;
    return Ok;
}
// These counts must match the arrays in GetDashPattern, which uses them as its copy length.
INT Pen::GetDashPatternCount() const
{
    switch (nativePen->dashStyle) {
    case DashStyleSolid: return 0;
    case DashStyleDash:
    case DashStyleDot: return 2;
    case DashStyleDashDot: return 4;
    case DashStyleDashDotDot: return 6;
    default: return INT(nativePen->dashPattern.size());
    }
}
Status Pen::GetDashPattern(REAL* dashArray, INT count) const
{
    // Lengths alternate dash and gap, in multiples of the pen width. DashPatternOf repeats the
    // same numbers for drawing, so a change belongs in both places.
    static const REAL dash[] = {3, 1}, dot[] = {1, 1}, dd[] = {3, 1, 1, 1}, ddd[] = {3, 1, 1, 1, 1, 1};
    INT n = GetDashPatternCount();
    if (!dashArray || count < n)
        return SetStatus(InvalidParameter);
    // For a solid pen src stays null, but n is 0 and the copy loop does not run.
    const REAL* src = nullptr;
    switch (nativePen->dashStyle) {
    case DashStyleDash: src = dash; break;
    case DashStyleDot: src = dot; break;
    case DashStyleDashDot: src = dd; break;
    case DashStyleDashDotDot: src = ddd; break;
    case DashStyleCustom: src = nativePen->dashPattern.data(); break;
    default: break;
    }
    for (INT i = 0; i < n; ++i)
        dashArray[i] = src[i];
    return Ok;
}
Status Pen::SetCompoundArray(const REAL* compoundArray, INT count)
{
    // The values come in pairs, a start and an end for each parallel stripe, hence the even count.
    if (!compoundArray || count < 2 || count % 2)
        return SetStatus(InvalidParameter);
    nativePen->compound.assign(compoundArray, compoundArray + count);
    return Ok;
}
INT Pen::GetCompoundArrayCount() const { return INT(nativePen->compound.size()); }
Status Pen::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

// ---- conversion to Qt -----------------------------------------------------------------------------------------------------
QVector<qreal> DashPatternOf(const GpPen& pen)
{
    // An empty result means a solid line. That also covers a custom style for which no pattern has
    // been set.
    switch (pen.dashStyle) {
    case DashStyleDash: return {3, 1};
    case DashStyleDot: return {1, 1};
    case DashStyleDashDot: return {3, 1, 1, 1};
    case DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom: {
        QVector<qreal> v;
        for (REAL r : pen.dashPattern)
            v.push_back(r);
        // Qt expects complete dash and gap pairs, so an odd pattern has its last length repeated:
        // {4, 1, 2} becomes {4, 1, 2, 2}.
        if (v.size() % 2)
            v.push_back(v.back());
        return v;
    }
    default: return {};
    }
}

Qt::PenCapStyle CapToQt(LineCap cap)
{
    // Caps without a Qt counterpart, such as triangles, anchors and custom caps, become flat here.
    switch (cap) {
    case LineCapSquare: return Qt::SquareCap;
    case LineCapRound: return Qt::RoundCap;
    default: return Qt::FlatCap;
    }
}

Qt::PenJoinStyle JoinToQt(LineJoin join)
{
    // The two miter joins differ once a corner passes the miter limit: SvgMiterJoin falls back to
    // a bevel, while MiterJoin cuts the point off. The default branch also takes unknown values.
    switch (join) {
    case LineJoinBevel: return Qt::BevelJoin;
    case LineJoinRound: return Qt::RoundJoin;
    case LineJoinMiterClipped: return Qt::MiterJoin;
    default: return Qt::SvgMiterJoin;
    }
}

void SetupStroker(QPainterPathStroker& s, const GpPen& pen)
{
    // A width of zero or less is stroked as 1. Brush, end cap, custom caps, compound stripes,
    // alignment and pen transform are not read here and are left to the caller.
    s.setWidth(pen.width > 0 ? pen.width : 1);
    // The stroker has one cap style for both ends, and the start cap supplies it.
    s.setCapStyle(CapToQt(pen.startCap));
    s.setJoinStyle(JoinToQt(pen.join));
    s.setMiterLimit(pen.miterLimit);
    QVector<qreal> dashes = DashPatternOf(pen);
    // Setting no pattern leaves the line solid. Qt measures dashes and offset in pen widths, so
    // the values need no scaling.
    if (!dashes.isEmpty()) {
        s.setDashPattern(dashes);
        s.setDashOffset(pen.dashOffset);
        // Qt puts the stroker's cap on every dash, so for dashed lines the dash cap must replace
        // the line cap chosen above, and this has to come after it. Dash caps other than round
        // become flat.
        s.setCapStyle(pen.dashCap == DashCapRound ? Qt::RoundCap : Qt::FlatCap);
    }
}

} // namespace Gdiplus
