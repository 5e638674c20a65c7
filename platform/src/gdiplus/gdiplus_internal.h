// Native parts of the GDI+ objects, shared by the gdiplus .cpp files.
#pragma once

#include "gdiplus.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTextLayout>
#include <QTransform>
#include <memory>
#include <vector>

namespace Gdiplus {

// ---- small conversions ---------------------------------------------------------------
inline QColor ToQ(const Color& c) { return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()); }
inline QPointF ToQ(const PointF& p) { return QPointF(p.X, p.Y); }
inline QRectF ToQ(const RectF& r) { return QRectF(r.X, r.Y, r.Width, r.Height); }
inline RectF FromQ(const QRectF& r) { return RectF(REAL(r.x()), REAL(r.y()), REAL(r.width()), REAL(r.height())); }
inline PointF ToPointF(const Point& p) { return PointF(REAL(p.X), REAL(p.Y)); }
inline RectF ToRectF(const Rect& r) { return RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height)); }
std::vector<PointF> ToPointFs(const Point* pts, INT count);
QString FromWide(const WCHAR* s, INT length = -1);
// Windows-style relative paths with backslashes work as they are written.
QString FilePathFromWide(const WCHAR* path);
// Pixels per unit at 96 dpi (the layer's fixed logical resolution).
REAL UnitToPixels(Unit unit);

// GDI+'s "infinite" extent, used for infinite regions and clip bounds.
constexpr REAL kInfiniteOrigin = -4194304.0f;
constexpr REAL kInfiniteSize = 8388608.0f;
inline QRectF InfiniteRect() { return QRectF(kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize); }

// ---- paths ----------------------------------------------------------------------------------
// GDI+'s own representation: points with PathPointType flags.
struct GpPath {
    std::vector<PointF> points;
    std::vector<BYTE> types;
    FillMode fillMode = FillModeAlternate;
    bool newFigure = true; // the next point starts a figure

    // Appends a connected run: the first point joins the open figure with a
    // line (unless it repeats the last point), the rest get `type`.
    void appendRun(const PointF* pts, size_t n, BYTE firstType, BYTE restType);
    void appendLines(const PointF* pts, size_t n) { appendRun(pts, n, PathPointTypeLine, PathPointTypeLine); }
    // Béziers: 1 + 3k points.
    void appendBeziers(const PointF* pts, size_t n) { appendRun(pts, n, PathPointTypeLine, PathPointTypeBezier); }
    void closeFigure();
    void startFigure() { newFigure = true; }
    void addClosedFigure(const PointF* pts, size_t n, BYTE restType);
};

// Cardinal spline through `count` points as cubic Bézier points (3*segments + 1):
// control points P_i ± tension/3 · (P_{i+1} − P_{i−1}); open curves use the end
// points themselves as the missing neighbours, closed ones wrap around.
std::vector<PointF> CardinalToBezier(const PointF* pts, INT count, REAL tension, bool closed);
// Elliptical arc (GDI+ angles: degrees, clockwise, measured on the ellipse) as
// Bézier points, first point included; segments of at most 90 degrees.
std::vector<PointF> ArcToBezier(REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle);

QPainterPath ToQPainterPath(const GpPath& path);
QPainterPath ToQPainterPath(const PointF* pts, const BYTE* types, size_t n, FillMode mode);
void AppendQPainterPath(GpPath& dst, const QPainterPath& src);

// ---- regions ----------------------------------------------------------------------------------
struct GpRegion {
    bool infinite = true;
    QPainterPath path; // when not infinite, with its own fill rule

    QPainterPath area() const; // infinite -> GDI+'s huge rectangle
    bool isEmpty() const;
    void combine(const GpRegion& other, CombineMode mode);
    void combine(const QPainterPath& other, CombineMode mode);
    void transform(const QTransform& t);
};

// ---- pens and brushes ----------------------------------------------------------------------------
struct GpBrush {
    BrushType type = BrushTypeSolidColor;
    Color color;
    // linear gradient: the colour line runs from p1 (color1) to p2 (color2) in
    // brush space; `toWorld` maps brush space into world coordinates.
    Color color1, color2;
    QPointF p1, p2;
    QTransform toWorld;
    RectF rect;
    std::vector<REAL> blendFactors, blendPositions;
    std::vector<Color> presetColors;
    std::vector<REAL> presetPositions;
    bool gamma = false;
    WrapMode wrap = WrapModeTile;
    QTransform xform; // user transform (linear gradient, texture)
    // hatch
    HatchStyle hatch = HatchStyleHorizontal;
    Color fore, back;
    // texture (already cut to the source rectangle, attributes applied)
    QImage texture;

    // `worldToDevice` places device-aligned patterns (hatches).
    QBrush toQBrush(const QTransform& worldToDevice) const;
};

struct GpCustomLineCap {
    bool arrow = false;
    REAL arrowHeight = 0, arrowWidth = 0, middleInset = 0;
    bool filled = true;
    GpPath fillPath, strokePath;
    bool hasFill = false, hasStroke = false;
    LineCap baseCap = LineCapFlat, strokeStart = LineCapFlat, strokeEnd = LineCapFlat;
    REAL baseInset = 0, widthScale = 1;
    void buildArrow();
};

struct GpPen {
    REAL width = 1;
    Color color;
    std::unique_ptr<GpBrush> brush; // null: solid `color`
    DashStyle dashStyle = DashStyleSolid;
    std::vector<REAL> dashPattern;
    REAL dashOffset = 0;
    DashCap dashCap = DashCapFlat;
    LineCap startCap = LineCapFlat, endCap = LineCapFlat;
    LineJoin join = LineJoinMiter;
    REAL miterLimit = 10;
    PenAlignment alignment = PenAlignmentCenter;
    QTransform xform;
    std::vector<REAL> compound;
    std::unique_ptr<GpCustomLineCap> customStart, customEnd;

    GpPen() = default;
    GpPen(const GpPen& o);
};

// ---- fonts and text -------------------------------------------------------------------------------
struct GpFontFamily {
    QString name;   // as the program named it (a Windows face name)
    QString family; // installed family it maps to
    bool valid = false;
};

struct GpFont {
    GpFontFamily family;
    REAL size = 0;  // in `unit`
    Unit unit = UnitPoint;
    INT style = FontStyleRegular;
    REAL emPixels = 0; // em height in pixels
    LOGFONTW logfont{}; // when made from a GDI font, to keep its other fields
    bool fromLogFont = false;

    // The QFont for painting on (or measuring for) `device`, exactly emPixels tall.
    QFont qfont(const QPaintDevice* device, REAL scale = 1) const;
};

struct GpStringFormat {
    INT flags = 0;
    StringAlignment align = StringAlignmentNear;
    StringAlignment lineAlign = StringAlignmentNear;
    StringTrimming trimming = StringTrimmingCharacter;
    HotkeyPrefix hotkey = HotkeyPrefixNone;
    REAL firstTabOffset = 0;
    std::vector<REAL> tabStops;
    LANGID digitLanguage = 0;
    StringDigitSubstitute digitSubstitute = StringDigitSubstituteUser;
    std::vector<CharacterRange> ranges;
    bool typographic = false; // GenericTypographic and its copies: no side padding
};

// Where each line of a string goes, as DrawString / MeasureString lay it out.
struct TextLine {
    QString text;                        // what is drawn (trimmed / elided)
    std::vector<int> sourceIndex;        // per char of `text` (+1 end): index into the caller's string
    std::shared_ptr<QTextLayout> layout; // one laid-out line of `text`
    QPointF topLeft;                     // of the line box
    QPointF drawPos;                     // for layout->draw(): baseline at topLeft.y + ascent
    qreal width = 0;
};
struct TextLayoutResult {
    std::vector<TextLine> lines;
    QRectF bounds; // MeasureString's bounding box
    int codepointsFitted = 0;
    qreal lineSpacing = 0, ascent = 0;
    QFont font;
};
const QPaintDevice* MeasureDevice();
TextLayoutResult LayoutText(const WCHAR* string, INT length, const QFont& font, const QRectF& layoutRect,
                            const GpStringFormat& fmt, const QPaintDevice* device, REAL emPixels);

// ---- images ------------------------------------------------------------------------------------------
struct GpImage {
    QImage img;
    PixelFormat format = PixelFormat32bppARGB;
    GUID rawFormat{};
    REAL dpiX = 96, dpiY = 96;
    bool fromFile = false;
    bool external = false; // img wraps the caller's memory (Bitmap from scan0)
    // Premultiplied copy of a non-premultiplied img for drawing, valid while
    // img's cacheKey is unchanged.
    QImage drawCache;
    qint64 drawCacheKey = 0;
    // Animated GIFs: every frame, decoded at load; `img` is the selected one.
    std::vector<QImage> frames;
    int frame = 0;
    std::vector<int> delays; // 1/100 s per frame
    int loopCount = 0;
    // LockBits
    bool locked = false;
    QRect lockRect;
    UINT lockFlags = 0;
    PixelFormat lockFormat = 0;
    bool lockDirect = false;
    std::vector<uchar> lockBuffer;
    // Graphics objects drawing on this image; `painterOwner` has a painter active on img.
    std::vector<GpGraphics*> users;
    GpGraphics* painterOwner = nullptr;

    GpImage() = default;
    GpImage(const GpImage&) = delete;
    ~GpImage();
    void endPainter(); // before img is replaced or read as a whole elsewhere
};

// Storage format for a GDI+ pixel format (Invalid when it has no Qt twin).
QImage::Format StorageFormat(PixelFormat format);
// New blank image as GDI+ makes it (zeroed; opaque black for formats without alpha).
QImage NewImage(int width, int height, PixelFormat format);
// Decoded file image -> stored image + reported pixel format.
void AdoptDecoded(GpImage& gi, QImage decoded);
bool LoadImageData(GpImage& gi, const QByteArray& bytes);
// Qt's writer format for an encoder CLSID, or null.
const char* EncoderFormatName(const CLSID* clsid);
Status LoadImageFile(GpImage& gi, const WCHAR* filename);

struct GpImageAttributes {
    bool hasMatrix = false;
    ColorMatrix matrix{};
    ColorMatrixFlags matrixFlags = ColorMatrixFlagsDefault;
    bool hasKey = false;
    Color keyLow, keyHigh;
    bool hasGamma = false;
    REAL gamma = 1;
    std::vector<ColorMap> remap;
    WrapMode wrap = WrapModeClamp;
    Color wrapColor;

    bool isIdentity() const { return !hasMatrix && !hasKey && !hasGamma && remap.empty(); }
    // Only the matrix's alpha scale differs from identity: painter opacity does it.
    bool onlyAlphaScale(qreal* opacity) const;
    QImage apply(const QImage& src) const;
};

struct GpCachedBitmap {
    QImage img;
};

// ---- graphics ----------------------------------------------------------------------------------------------
struct GpGraphicsState {
    QTransform world;
    QTransform container; // BeginContainer's transform (applied after world)
    Unit pageUnit = UnitDisplay;
    REAL pageScale = 1;
    // Clip in the graphics' device space (after world and page transforms),
    // already intersected with the container's clip.
    bool hasClip = false;
    QPainterPath clip;
    bool clipIsRect = false; // clip is exactly clipRect (painted with setClipRect)
    QRectF clipRect;
    bool containerHasClip = false;
    QPainterPath containerClip;
    SmoothingMode smoothing = SmoothingModeNone;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    CompositingMode compositingMode = CompositingModeSourceOver;
    CompositingQuality compositingQuality = CompositingQualityDefault;
    UINT textContrast = 4;
    INT originX = 0, originY = 0;

    QTransform worldToPage() const; // world, container and page unit
    bool antialias() const
    {
        return smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeAntiAlias8x8 ||
               smoothing == SmoothingModeHighQuality;
    }
};

struct GpGraphics {
    enum Kind { Broken, OnImage, OnDC } kind = Broken;
    Status initStatus = Ok;
    GpImage* image = nullptr; // OnImage
    QPainter own;             // OnImage
    HDC hdc = nullptr;        // OnDC
    HWND hwnd = nullptr;      // from Graphics(HWND): released on destruction
    GpGraphicsState st;
    struct Saved {
        UINT id;
        bool container;
        GpGraphicsState st;
    };
    std::vector<Saved> saved;
    UINT nextId = 1;
    // GetHDC on an image
    HDC imageDC = nullptr;
    QImage::Format imageDCFormat = QImage::Format_Invalid;

    ~GpGraphics();
    QPainter* painter();
    void endPainter();
    void detachImage();
    // Device bounds in the graphics' device space (DC logical coordinates).
    QRectF deviceBounds() const;
};

// ---- access to the native parts of the public classes -----------------------------------------
struct GpAccess {
    static GpImage* image(const Image* i) { return i ? i->nativeImage : nullptr; }
    static GpImageAttributes* attributes(const ImageAttributes* a) { return a ? a->nativeImageAttr : nullptr; }
    static GpBrush* brush(const Brush* b) { return b ? b->nativeBrush : nullptr; }
    static GpPen* pen(const Pen* p) { return p ? p->nativePen : nullptr; }
    static GpPath* path(const GraphicsPath* p) { return p ? p->nativePath : nullptr; }
    static GpRegion* region(const Region* r) { return r ? r->nativeRegion : nullptr; }
    static GpFont* font(const Font* f) { return f ? f->nativeFont : nullptr; }
    static GpStringFormat* format(const StringFormat* f) { return f ? f->nativeFormat : nullptr; }
    static GpGraphics* graphics(const Graphics* g) { return g ? g->nativeGraphics : nullptr; }
    static GpCachedBitmap* cached(const CachedBitmap* c) { return c ? c->nativeCachedBitmap : nullptr; }
    static Bitmap* newBitmap(GpImage* image, Status status) { return new Bitmap(image, status); }
};

// A new Bitmap holding a copy of `img`, reporting `format`.
Bitmap* NewBitmapFromQImage(const QImage& img, PixelFormat format);
// The pixels to draw for an image (a shallow copy; null when it has none).
QImage ImageForDrawing(Image* image);

} // namespace Gdiplus
