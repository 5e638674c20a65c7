// Internal objects of the GDI layer, shared by its .cpp files only.
#pragma once

#include "gdi/gdi_internal.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::gdi {

// Internal object kinds beyond Windows' OBJ_* values.
enum { OBJ_ICON_INTERNAL = 100 };

struct GdiObject {
    explicit GdiObject(int t) : type(t) {}
    virtual ~GdiObject() = default;
    int type;
    bool stock = false;
    std::atomic<int> selected{0}; // number of DCs that currently have it selected
    HGDIOBJ handle = nullptr;
};

// ---- handle table -----------------------------------------------------------------
// Handles are table slots with a generation, so stale or foreign handles are
// recognised instead of dereferenced.
HGDIOBJ RegisterObject(GdiObject* obj);
void UnregisterObject(GdiObject* obj); // frees the slot, not the object

// The table itself (gdi_objects.cpp); looked up inline, every drawing call does it.
namespace handles {
constexpr uint32_t kChunkSize = 4096;
constexpr uint32_t kMaxChunks = 16384;
struct Slot {
    std::atomic<GdiObject*> obj{nullptr};
    std::atomic<uint32_t> gen{1};
};
extern std::atomic<Slot*> g_chunks[kMaxChunks];
inline Slot* slotAt(uint32_t idx)
{
    uint32_t c = idx / kChunkSize;
    if (c >= kMaxChunks)
        return nullptr;
    Slot* chunk = g_chunks[c].load(std::memory_order_acquire);
    return chunk ? &chunk[idx % kChunkSize] : nullptr;
}
} // namespace handles

inline GdiObject* LookupObject(HGDIOBJ h)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (!v || (v & 0xF))
        return nullptr;
    uint32_t idx1 = uint32_t((v >> 4) & 0x0FFFFFFF);
    if (!idx1)
        return nullptr;
    handles::Slot* s = handles::slotAt(idx1 - 1);
    if (!s || s->gen.load(std::memory_order_acquire) != uint32_t(v >> 32))
        return nullptr;
    return s->obj.load(std::memory_order_acquire);
}

template <class T>
T* Lookup(const void* h)
{
    GdiObject* o = LookupObject(const_cast<void*>(h));
    return (o && T::Accepts(o->type)) ? static_cast<T*>(o) : nullptr;
}

template <class T>
T* NewObject()
{
    T* o = new T;
    if (!RegisterObject(o)) {
        delete o;
        return nullptr;
    }
    return o;
}

struct PenObj : GdiObject {
    PenObj() : GdiObject(OBJ_PEN) {}
    static bool Accepts(int t) { return t == OBJ_PEN || t == OBJ_EXTPEN; }
    DWORD style = PS_SOLID; // full style word (type, cap, join, dash)
    int width = 0;
    COLORREF color = 0;
    bool dcPen = false;
    std::vector<DWORD> userStyle;
    QPen qpen; // built once for colour `color`
    int dash() const { return int(style & PS_STYLE_MASK); }
    bool isNull() const { return dash() == PS_NULL; }
};

// The Qt pen for a GDI pen drawn `width` device units wide (0 or 1: one pixel).
QPen MakeQPen(const PenObj& pen, int width);

struct BrushObj : GdiObject {
    BrushObj() : GdiObject(OBJ_BRUSH) {}
    static bool Accepts(int t) { return t == OBJ_BRUSH; }
    UINT style = BS_SOLID;
    COLORREF color = 0;
    ULONG_PTR hatch = 0;
    bool dcBrush = false;
    bool monoPattern = false; // pattern from a 1 bpp bitmap: colours come from the DC
    QImage pattern;           // BS_PATTERN / BS_DIBPATTERN
    HBITMAP patternBitmap = nullptr;
    QBrush qbrush;            // prebuilt for solid / hatch / colour pattern
    bool isNull() const { return style == BS_NULL; }
};

struct FontObj : GdiObject {
    FontObj() : GdiObject(OBJ_FONT), serial(nextSerial()) {}
    // Tells fonts apart for the painter's cache even when one takes a freed one's address.
    const quint64 serial;
    static quint64 nextSerial()
    {
        static std::atomic<quint64> counter{0};
        return ++counter;
    }
    static bool Accepts(int t) { return t == OBJ_FONT; }
    LOGFONTW lf{};
    QFont qfont;
    // Metrics, computed once.
    void ensureMetrics();
    std::once_flag metricsOnce;
    std::mutex advMutex;
    int ascent = 0, descent = 0, height = 0, internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0, underlinePos = 1, lineWidth = 1;
    bool fixedPitch = false;
    std::unique_ptr<QFontMetricsF> fm;
    int asciiAdv[128];
    std::vector<std::pair<uint32_t, int>> advCache; // sorted, for non-ASCII
    int advance(uint32_t ch);
    // The same font realised at another device height and width (mapping modes
    // that scale); owned by this font.
    FontObj* scaledTo(LONG height, LONG width);
    std::mutex scaledMutex;
    std::vector<std::unique_ptr<FontObj>> scaled;
};

struct BitmapObj : GdiObject {
    BitmapObj() : GdiObject(OBJ_BITMAP) {}
    static bool Accepts(int t) { return t == OBJ_BITMAP; }
    QImage img;              // RGB32 (DDB, mono) or the DIB section's format over `bits`
    int bpp = 32;            // declared depth (1 for monochrome)
    bool isDib = false;
    bool bottomUp = false;   // DIB section stored bottom-up (img rows are memory rows)
    void* bits = nullptr;    // DIB section memory (owned)
    size_t bitsSize = 0;
    BITMAPINFOHEADER bih{};
    SIZE dimension{0, 0};
    struct DCObj* ownerDC = nullptr;
    ~BitmapObj() override;
};

struct RegionObj : GdiObject {
    RegionObj() : GdiObject(OBJ_REGION) {}
    static bool Accepts(int t) { return t == OBJ_REGION; }
    QRegion rgn;
};

struct PaletteObj : GdiObject {
    PaletteObj() : GdiObject(OBJ_PAL) {}
    static bool Accepts(int t) { return t == OBJ_PAL; }
    std::vector<PALETTEENTRY> entries;
};

struct IconObj : GdiObject {
    IconObj() : GdiObject(OBJ_ICON_INTERNAL) {}
    static bool Accepts(int t) { return t == OBJ_ICON_INTERNAL; }
    QImage img; // ARGB32_Premultiplied
    bool isIcon = true;
    QPoint hotspot;
};

// ---- device contexts -------------------------------------------------------------------
struct DCState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFill = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    int breakExtra = 0, breakCount = 0;
    int mapMode = MM_TEXT;
    int arcDir = AD_COUNTERCLOCKWISE;
    int graphicsMode = GM_COMPATIBLE;
    DWORD layout = 0;
    POINT vpOrg{0, 0}, winOrg{0, 0};
    SIZE vpExt{1, 1}, winExt{1, 1};
    POINT brushOrg{0, 0};
    POINT curPos{0, 0};
    bool hasClip = false;
    QRegion clip; // device coordinates
    XFORM xform{1, 0, 0, 1, 0, 0};
};

enum class DCKind { Memory, Image, Info };

struct DCObj : GdiObject {
    DCObj() : GdiObject(OBJ_MEMDC) {}
    ~DCObj() override;
    static bool Accepts(int t) { return t == OBJ_DC || t == OBJ_MEMDC; }
    DCKind kind = DCKind::Memory;
    DCState st;
    std::vector<DCState> saved;

    // Surface.
    QImage* target = nullptr;  // image painted on
    bool targetMono = false;   // selected bitmap is 1 bpp: colours map to black/white
    bool flip = false;         // target is a bottom-up DIB section
    QPoint origin;             // device (0,0) in image coordinates (image DCs)
    QRegion sysClip;           // image DC clip, device coordinates; empty = none
    bool hasSysClip = false;
    std::function<void(const QRect&)> onDirty;
    QRect dirty;               // image coordinates

    // Painter, kept open between calls.
    QPainter painter;
    bool painting = false;
    // What the painter currently has, to skip redundant state changes.
    bool geomDirty = true;     // transform / clip need re-applying
    QRegion imageClip;         // the painter's clip (image coordinates), set with it
    QRect imageClipBounds;     // its bounds
    bool imageClipSimple = true; // it is one rectangle (or none)
    bool direct32 = false;     // the target takes direct 32-bit writes (RGB32, premultiplied ARGB32)
    const void* curPenKey = nullptr;
    COLORREF curPenColor = 0xFFFFFFFF;
    const void* curBrushKey = nullptr;
    COLORREF curBrushColor = 0xFFFFFFFF;
    int curComp = -1;
    int curBgMode = -1;
    COLORREF curBgColor = 0xFFFFFFFF;
    quint64 curFont = 0;       // serial of the FontObj set on the painter
    QPoint curBrushOrigin{INT32_MIN, INT32_MIN};

    int stylePos = 0;          // position in a styled pen's dash pattern (pixels); MoveToEx resets it

    // Path recording (BeginPath .. EndPath), in device coordinates as GDI keeps it.
    bool pathOpen = false;
    bool pathDone = false;
    QPainterPath path;

    // Helpers (gdi_dc.cpp).
    // Ensures the painter is active (device coordinates), state applied; the common case
    // (painting, nothing changed) inline.
    QPainter* begin() { return painting && !geomDirty ? &painter : beginSlow(); }
    QPainter* beginSlow();
    void end();                        // end the painter, report dirty
    QSize deviceSize() const;          // surface size in device units
    QRect deviceBounds() const;        // device-coordinate rectangle of the surface
    QRegion effectiveClip() const;     // device coordinates (app clip & sys clip & bounds)
    // The last effectiveClip() and what it came from (a paint DC's system clip may hold
    // many rectangles; every drawing asks for the clip box).
    struct ClipMemo {
        bool valid = false, hasSys = false, hasApp = false;
        QRect bounds;
        QRegion sys, app, clip;
        QRect box;
    };
    mutable ClipMemo clipMemo;
    const ClipMemo& memoClip() const;
    QRect clipBox() const;             // device coordinates
    QRect devToImage(const QRect& r) const;
    QRegion devToImage(const QRegion& r) const;
    QPoint devToImage(QPoint p) const;
    QTransform deviceToImage() const;  // the painter's transform
    void touch(const QRect& deviceRect) // mark dirty (device rect, conservative)
    {
        if (onDirty)
            touchDirty(deviceRect);
    }
    void touchDirty(const QRect& deviceRect);
    void invalidatePainterState();

    // Opaque fill of a device rectangle written straight into a 32-bit target, as the
    // painter would (its clip applied) but without its per-row cost; false on other
    // surfaces, where the caller paints. Call after begin().
    bool fillOpaque(const QRect& deviceRect, QRgb rgb);

    // Logical to device: world transform (GM_ADVANCED), window origin and extent,
    // viewport extent and origin. Points round to the nearest device unit.
    QTransform pageTransform() const;  // logical -> device, unrounded
    // The common case, a transform that only translates (equal extents, no world
    // transform): device = logical + offset, exactly as pageTransform() maps it.
    bool pageOffset(QPoint* offset) const
    {
        if (st.vpExt.cx != st.winExt.cx || st.vpExt.cy != st.winExt.cy || st.winExt.cx == 0 || st.winExt.cy == 0)
            return false;
        if (st.graphicsMode == GM_ADVANCED) {
            const XFORM& w = st.xform;
            if (w.eM11 != 1 || w.eM12 != 0 || w.eM21 != 0 || w.eM22 != 1 || w.eDx != 0 || w.eDy != 0)
                return false;
        }
        *offset = QPoint(st.vpOrg.x - st.winOrg.x, st.vpOrg.y - st.winOrg.y);
        return true;
    }
    bool unitScale() const;            // the transform only translates
    QPointF toDeviceF(double x, double y) const { return pageTransform().map(QPointF(x, y)); }
    QPoint toDevice(int x, int y) const;
    QPoint toLogical(int x, int y) const;
    // The device rectangle of a logical one (corners mapped, then ordered; right and bottom exclusive).
    QRect rectToDevice(int left, int top, int right, int bottom) const
    {
        QPoint o;
        if (pageOffset(&o))
            return QRect(std::min(left, right) + o.x(), std::min(top, bottom) + o.y(), std::abs(right - left),
                         std::abs(bottom - top));
        return rectToDeviceScaled(left, top, right, bottom);
    }
    QRect rectToDeviceScaled(int left, int top, int right, int bottom) const;
    QRegion regionToDevice(const QRegion& logical) const;
    double scaleX() const;             // device units per logical unit along x (absolute)
    double scaleY() const;
    int penWidth() const;              // the selected pen's width in device units (0 or 1: one pixel)

    // Painter setup for one operation.
    bool setupPen(QPainter* p);    // returns false if the pen draws nothing
    bool penColor(QColor* color) const; // the colour the pen paints under ROP2; false for null pens
    bool setupBrush(QPainter* p);  // returns false if the brush fills nothing
    void setComp(QPainter* p, int comp);
    int ropComposition(bool* skip);    // QPainter::CompositionMode for st.rop2
    QColor deviceColor(COLORREF c) const;
    QRgb deviceRgb(COLORREF c) const
    {
        return targetMono ? deviceColor(c).rgb() : qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    QBrush brushFor(HBRUSH h, bool* isNull);
    void applyBrushOrigin(QPainter* p);
};

inline DCObj* DCFrom(HDC hdc)
{
    return Lookup<DCObj>(hdc);
}
void SelectBitmapTarget(DCObj* dc, BitmapObj* bmp);

// Text helpers shared between the text and MFC code.
QString ToQString(const wchar_t* s, int count);
bool IsCjk(uint32_t ch);

// Pixel helpers.
inline QRgb ColorRefToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF RgbToColorRef(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }
COLORREF SysColorRaw(int index);
BitmapObj* StockBitmap();
void ReleaseSelection(HGDIOBJ h);
void AddSelection(HGDIOBJ h);

// Stock object access (gdi_objects.cpp).
HGDIOBJ StockObject(int index);

// Reads a rectangle of a DC's surface (device coordinates) as a top-down
// 32-bit image; pixels outside the surface are black.
QImage ReadDeviceRect(DCObj* dc, const QRect& devRect);
// Fills a device region with a brush (FillRgn without the mapping).
void FillDeviceRegion(DCObj* dc, const QRegion& rgn, HBRUSH brush);

// Writes `img` at a device position through the painter, honouring clip.
void WriteDevice(DCObj* dc, const QRect& deviceRect, const QImage& img);

// Pixels of a one-pixel line from `from` towards `to`, the end left out (the
// line DDA LineTo, Polyline and LineDDA share).
template <class F>
void LinePixels(QPoint from, QPoint to, F&& plot)
{
    int dx = std::abs(to.x() - from.x()), dy = std::abs(to.y() - from.y());
    int sx = to.x() < from.x() ? -1 : 1, sy = to.y() < from.y() ? -1 : 1;
    int x = from.x(), y = from.y();
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

} // namespace platform::gdi
