// Device contexts: creation, state, selection, save/restore, coordinates,
// clipping, and the painter kept open on the target image between calls.
#include <map>
#include <mutex>
#include "gdi/gdi_private.h"
#include "tchar_compat.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cwchar>

namespace platform::gdi {

namespace {
// Guards g_painting. The code that looks up a DC here drops the lock before calling end() on it,
// because end() takes this same non-recursive mutex; holding it across that call would deadlock.
std::mutex g_paintMutex;
// An image appears here from the moment beginSlow() registers it until end() erases it. The key is
// the image's address, so a DC's target pointer must not change while its painter is open.
QHash<const QImage*, DCObj*> g_painting; // image -> DC whose painter is active on it
std::atomic<int> g_screenW{1920}, g_screenH{1080};

// Created once on first use by StockBitmap() and kept for the life of the process.
BitmapObj* g_stockBitmap = nullptr;
std::once_flag g_stockBitmapOnce;
} // namespace

// Gives the 1x1 bitmap that a memory DC holds before a real one is selected. Because it is marked
// stock, the one-DC-at-a-time rule in SelectObject() does not apply to it and many DCs can hold it
// together. It counts as 1 bpp for colour conversion although its pixels are stored as 32 bits, a
// format that beginSlow() accepts.
BitmapObj* StockBitmap()
{
    std::call_once(g_stockBitmapOnce, [] {
        auto* b = new BitmapObj;
        b->stock = true;
        b->bpp = 1;
        b->img = QImage(1, 1, QImage::Format_RGB32);
        b->img.fill(0xFF000000);
        RegisterObject(b);
        g_stockBitmap = b;
    });
    return g_stockBitmap;
}

// A zero or negative width or height leaves both stored values as they were, so ScreenSize() keeps
// returning the last usable size.
void SetScreenSize(int width, int height)
{
    if (width > 0 && height > 0) {
        g_screenW = width;
        g_screenH = height;
    }
}

QSize ScreenSize()
{
    return QSize(g_screenW.load(), g_screenH.load());
}

// ---- painter lifetime -------------------------------------------------------------------------
QPainter* DCObj::beginSlow()
{
    // The painter is already open, so there is nothing to begin; at most the clip and transform
    // have to be brought up to date. Pen, brush and font caches are left alone here because this
    // branch does not change them.
    if (painting) {
        if (geomDirty) {
            // The transform is cleared first because setClipRegion() reads its region through the
            // current transform, and the region built here is already in image pixels. The
            // device-to-image transform goes on afterwards, so drawing code can work in device
            // units.
            painter.resetTransform();
            QRegion clip = devToImage(effectiveClip());
            painter.setClipRegion(clip);
            // The clip is kept in image pixels as well, for fillOpaque(), which writes pixels
            // without the painter. An empty region counts as simple too: its bounding box is
            // empty, so the fill loop finds nothing to write.
            imageClip = clip;
            imageClipBounds = clip.boundingRect();
            imageClipSimple = clip.rectCount() <= 1;
            painter.setTransform(deviceToImage());
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.setOpacity(1.0);
            geomDirty = false;
        }
        return &painter;
    }
    // A missing or null image, or one in an indexed or 1-bit format, gets no painter. Callers must
    // be ready for a null result, as ActivePainter() is.
    if (!target || target->isNull() || target->format() == QImage::Format_Indexed8 ||
        target->format() == QImage::Format_Mono || target->format() == QImage::Format_MonoLSB)
        return nullptr;
    // Qt allows one active painter per image. If another DC is painting on this one, its painter
    // is closed first, which also delivers that DC's pending dirty rectangle.
    DCObj* other = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_paintMutex);
        other = g_painting.value(target, nullptr);
    }
    if (other && other != this)
        other->end();
    {
        std::lock_guard<std::mutex> lock(g_paintMutex);
        g_painting.insert(target, this);
    }
    // The image was registered before the painter was opened, so a failed begin must take the
    // entry out again; otherwise FlushImage() would find a DC that is not painting.
    if (!painter.begin(target)) {
        std::lock_guard<std::mutex> lock(g_paintMutex);
        g_painting.remove(target);
        return nullptr;
    }
    painting = true;
    // Both formats hold an opaque pixel as the same 32-bit value, 0xFF in the top byte and the
    // colour below, which is what lets fillOpaque() store pixels directly.
    direct32 = target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32_Premultiplied;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A newly begun painter has Qt's default pen, brush and modes, so whatever the caches remember
    // from an earlier session is void. This also sets geomDirty, and together with painting that
    // is the state in which the branch at the top installs the clip and transform.
    invalidatePainterState();
    return begin();
}

void DCObj::end()
{
    // Closes the painter and removes the registration, provided the entry still belongs to this
    // DC. The lock ends with this block, so the onDirty callback below runs without it and may
    // itself flush or paint.
    if (painting) {
        painter.end();
        painting = false;
        std::lock_guard<std::mutex> lock(g_paintMutex);
        auto it = g_painting.find(target);
        if (it != g_painting.end() && it.value() == this)
            g_painting.erase(it);
    }
    if (onDirty && !dirty.isEmpty()) {
        // The rectangle is copied and cleared before the callback runs, so a callback that draws
        // on this DC starts a fresh dirty area and the same one is not reported twice.
        QRect d = dirty;
        dirty = QRect();
        onDirty(d);
    }
}

void DCObj::invalidatePainterState()
{
    // Sets each cached value to something the real state cannot equal, so the next setup call
    // applies it again. The keys use -1 and not null because a null key already means that NoPen
    // or NoBrush is installed. The colours use 0xFFFFFFFF because the colour setters mask their
    // values to 24 bits.
    geomDirty = true;
    curPenKey = reinterpret_cast<const void*>(-1);
    curBrushKey = reinterpret_cast<const void*>(-1);
    curPenColor = curBrushColor = curBgColor = 0xFFFFFFFF;
    curComp = -1;
    curBgMode = -1;
    curFont = 0;
    curBrushOrigin = QPoint(INT32_MIN, INT32_MIN);
}

DCObj::~DCObj()
{
    // Closes a painter that is still open while the target pointer and the painter member exist,
    // and takes the DC out of g_painting so that no dangling pointer stays there.
    end();
}

// Closes whichever DC is painting on the image, so its pixels can be used without an active
// painter on them. An image nobody paints on, or a null pointer, is ignored.
void FlushImage(const QImage* image)
{
    if (!image)
        return;
    DCObj* dc;
    {
        std::lock_guard<std::mutex> lock(g_paintMutex);
        dc = g_painting.value(image, nullptr);
    }
    if (dc)
        dc->end();
}

void FlushAll()
{
    // The DCs are copied to a list first, because end() erases from g_painting and would disturb
    // an iteration over it, besides needing the mutex held here.
    std::vector<DCObj*> all;
    {
        std::lock_guard<std::mutex> lock(g_paintMutex);
        for (auto it = g_painting.begin(); it != g_painting.end(); ++it)
            all.push_back(it.value());
    }
    for (DCObj* dc : all)
        dc->end();
}

// ---- geometry ------------------------------------------------------------------------------------
QSize DCObj::deviceSize() const
{
    // An information DC has no image and reports the screen size instead. A DC of another kind
    // without a target is 0x0, which makes its clip empty.
    if (kind == DCKind::Info)
        return ScreenSize();
    return target ? target->size() : QSize(0, 0);
}

QRect DCObj::deviceBounds() const
{
    // Device (0,0) of an image DC lies at origin inside the image, so the image's own corner is at
    // minus origin. With origin (10,20) and a 100x50 image the bounds are (-10,-20) 100x50, and
    // adding origin gives back the full image from (0,0).
    if (kind == DCKind::Image)
        return target ? QRect(-origin, target->size()) : QRect();
    return QRect(QPoint(0, 0), deviceSize());
}

// Intersects the device bounds, the system clip and the application's clip, and remembers the
// result along with the inputs it came from. Because the inputs are compared on each call, code
// that changes a clip or the target need not reset the memo. The reference returned points into
// the DC and is overwritten by the next recomputation.
const DCObj::ClipMemo& DCObj::memoClip() const
{
    const QRect bounds = deviceBounds();
    ClipMemo& m = clipMemo;
    // Regions copied from one another share their data: comparing them is cheap.
    if (m.valid && m.bounds == bounds && m.hasSys == hasSysClip && m.hasApp == st.hasClip &&
        (!hasSysClip || m.sys == sysClip) && (!st.hasClip || m.app == st.clip))
        return m;
    QRegion r(bounds);
    if (hasSysClip)
        r &= sysClip;
    if (st.hasClip)
        r &= st.clip;
    m.valid = true;
    m.bounds = bounds;
    m.hasSys = hasSysClip;
    m.hasApp = st.hasClip;
    m.sys = hasSysClip ? sysClip : QRegion();
    m.app = st.hasClip ? st.clip : QRegion();
    m.clip = r;
    m.box = r.boundingRect();
    return m;
}

QRegion DCObj::effectiveClip() const
{
    return memoClip().clip;
}

QRect DCObj::clipBox() const
{
    // Without either clip the bounds are the answer, so the region work is skipped.
    if (!st.hasClip && !hasSysClip)
        return deviceBounds();
    return memoClip().box;
}

QTransform DCObj::deviceToImage() const
{
    // Bottom-up bitmaps are drawn mirrored. The offset is the full height, not height minus one,
    // because a transform maps edges: with height 100 and no origin, device row 0 spans edges 0 to
    // 1 and lands on edges 100 to 99, which is image row 99.
    if (flip)
        return QTransform(1, 0, 0, -1, origin.x(), target->height() - origin.y());
    return QTransform::fromTranslate(origin.x(), origin.y());
}

QRect DCObj::devToImage(const QRect& r) const
{
    if (!flip)
        return r.translated(origin);
    int h = target ? target->height() : 0;
    // The rectangle's lower edge becomes its top after mirroring, so its height is subtracted as
    // well. With h = 100 and no origin, y = 10 and height 20 give a top of 70, so device rows 10
    // to 29 become image rows 70 to 89.
    return QRect(r.x() + origin.x(), h - (r.y() + origin.y()) - r.height(), r.width(), r.height());
}

QRegion DCObj::devToImage(const QRegion& r) const
{
    if (!flip)
        return r.translated(origin);
    // Mirroring is not a translation, so the region is rebuilt from its rectangles one by one.
    QRegion out;
    for (const QRect& q : r)
        out += devToImage(q);
    return out;
}

QPoint DCObj::devToImage(QPoint p) const
{
    if (!flip)
        return p + origin;
    int h = target ? target->height() : 0;
    // This maps a pixel, not an edge, hence the minus one: with h = 100 and no origin, row 0
    // becomes row 99. It agrees with the rectangle version for a height of 1.
    return QPoint(p.x() + origin.x(), h - 1 - (p.y() + origin.y()));
}

void DCObj::touchDirty(const QRect& device)
{
    // Takes a device rectangle, cuts it to the clip and adds it to dirty, which is kept in image
    // coordinates until end() reports it. Areas clipped away therefore cause no update.
    QRect dev = device.normalized() & clipBox();
    if (!dev.isEmpty())
        dirty |= devToImage(dev);
}

namespace {
// A row of 32-bit pixels set to one value (wmemset is the C library's vectorised fill of
// 32-bit units here).
inline void fillRow32(quint32* px, int n, quint32 v)
{
    static_assert(sizeof(wchar_t) == sizeof(quint32), "wchar_t is 32 bits");
    // Short runs are written by a plain loop, so that a few pixels do not cost a library call.
    if (n >= 8) {
        wmemset(reinterpret_cast<wchar_t*>(px), static_cast<wchar_t>(v), size_t(n));
        return;
    }
    for (int i = 0; i < n; ++i)
        px[i] = v;
}
} // namespace

// Fills a device rectangle by writing pixels directly, bypassing the painter. False means nothing
// was drawn and the caller must use the painter; true means the fill is complete, even if clipping
// left nothing of it. It does not record the area as dirty.
bool DCObj::fillOpaque(const QRect& device, QRgb rgb)
{
    // The saved image clip is current only while the painter is open and geomDirty is clear; with
    // a stale clip, pixels outside the real clip would be overwritten.
    if (!painting || geomDirty || !direct32)
        return false;
    if (device.isEmpty())
        return true;
    // devToImage() without the temporaries.
    int l = device.x() + origin.x(), t = device.y() + origin.y();
    const int w = device.width(), h = device.height();
    // Same mirroring as devToImage(): with an image 100 high, t = 5 and h = 3 give 92, so device
    // rows 5 to 7 become image rows 94 down to 92.
    if (flip)
        t = target->height() - t - h;
    // The top byte is forced to opaque, whatever the caller passed there. With full alpha the
    // premultiplied colour equals the plain one, so one value suits both accepted formats.
    const quint32 v = 0xFF000000u | rgb;
    uchar* bits = nullptr;
    qsizetype stride = 0;
    // The clip may reach past the image (a DC's bounds larger than its bitmap): the image's
    // edges bound the writes, as they bound the painter's.
    const int iw = target->width(), ih = target->height();
    auto fill = [&](const QRect& c) {
        // The right and bottom limits are exclusive, and the comparison below drops empty overlaps
        // before any address is computed.
        const int x0 = std::max({l, c.x(), 0}), x1 = std::min({l + w, c.x() + c.width(), iw});
        const int y0 = std::max({t, c.y(), 0}), y1 = std::min({t + h, c.y() + c.height(), ih});
        if (x0 >= x1 || y0 >= y1)
            return;
        if (!bits) {
            // The painter's own buffer, written as it writes it: an image being painted is
            // never shared (copies of it are deep), so nothing is detached here.
            bits = const_cast<uchar*>(target->constBits());
            stride = target->bytesPerLine();
        }
        uchar* row = bits + qsizetype(y0) * stride + qsizetype(x0) * 4;
        const int n = x1 - x0;
        int rows = y1 - y0;
        if (n == 1) {  // a column (sticks, wicks, frames): a store a row
            for (; rows >= 4; rows -= 4, row += 4 * stride) {
                *reinterpret_cast<quint32*>(row) = v;
                *reinterpret_cast<quint32*>(row + stride) = v;
                *reinterpret_cast<quint32*>(row + 2 * stride) = v;
                *reinterpret_cast<quint32*>(row + 3 * stride) = v;
            }
            for (; rows > 0; --rows, row += stride)
                *reinterpret_cast<quint32*>(row) = v;
            return;
        }
        for (; rows > 0; --rows, row += stride)
            fillRow32(reinterpret_cast<quint32*>(row), n, v);
    };
    if (imageClipSimple) {
        // With a single clip rectangle the bounding box is the clip itself, which saves walking
        // the region.
        fill(imageClipBounds);
    } else {
        for (const QRect& c : imageClip)
            fill(c);
    }
    return true;
}

// ---- logical and device coordinates ---------------------------------------------------------------------
QTransform DCObj::pageTransform() const
{
    // Maps logical to device as (x - winOrg) * vpExt / winExt + vpOrg, folded into one scale and
    // one offset. With winExt 100, vpExt 200, winOrg 10 and vpOrg 5, the scale is 2 and the offset
    // -15, so x = 30 becomes 45. A zero window extent is replaced by 1 to avoid dividing by it.
    double sx = double(st.vpExt.cx) / (st.winExt.cx ? st.winExt.cx : 1);
    double sy = double(st.vpExt.cy) / (st.winExt.cy ? st.winExt.cy : 1);
    QTransform page(sx, 0, 0, sy, st.vpOrg.x - sx * st.winOrg.x, st.vpOrg.y - sy * st.winOrg.y);
    if (st.graphicsMode != GM_ADVANCED)
        return page;
    const XFORM& w = st.xform;
    // Qt multiplies row vectors, so the left factor acts first: the world transform is applied to
    // the logical point and the page mapping to its result.
    return QTransform(w.eM11, w.eM12, w.eM21, w.eM22, w.eDx, w.eDy) * page;
}

bool DCObj::unitScale() const
{
    // True when the mapping at most shifts, so sizes in logical units equal sizes in pixels.
    // pageOffset() answers the common case without building a matrix.
    QPoint o;
    if (pageOffset(&o))
        return true;
    QTransform t = pageTransform();
    return t.type() <= QTransform::TxTranslate;
}

static int roundDevice(double v)
{
    // Halves go up on both sides of zero: 0.5 becomes 1 and -0.5 becomes 0. Rounding away from
    // zero would make a shape change size when it is moved across the origin.
    return int(std::floor(v + 0.5));
}

QPoint DCObj::toDevice(int x, int y) const
{
    QPoint o;
    if (pageOffset(&o))
        return QPoint(x + o.x(), y + o.y());
    QPointF d = pageTransform().map(QPointF(x, y));
    return QPoint(roundDevice(d.x()), roundDevice(d.y()));
}

QPoint DCObj::toLogical(int x, int y) const
{
    bool ok = false;
    QTransform inv = pageTransform().inverted(&ok);
    // A mapping that cannot be inverted returns the point unchanged rather than failing, so
    // callers have no error to check for here.
    if (!ok)
        return QPoint(x, y);
    QPointF l = inv.map(QPointF(x, y));
    return QPoint(roundDevice(l.x()), roundDevice(l.y()));
}

QRect DCObj::rectToDeviceScaled(int left, int top, int right, int bottom) const
{
    QTransform t = pageTransform();
    QPoint a, b;
    // Up to plain scaling, two opposite corners determine the result. They may arrive swapped, for
    // instance when y runs upwards, which the min and max below put right.
    if (t.type() <= QTransform::TxScale) {
        a = toDevice(left, top);
        b = toDevice(right, bottom);
    } else {
        // Rotated or sheared: the device box around the four corners.
        QPoint c[4] = {toDevice(left, top), toDevice(right, top), toDevice(left, bottom), toDevice(right, bottom)};
        a = b = c[0];
        for (const QPoint& p : c) {
            a = QPoint(std::min(a.x(), p.x()), std::min(a.y(), p.y()));
            b = QPoint(std::max(b.x(), p.x()), std::max(b.y(), p.y()));
        }
    }
    int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    int tp = std::min(a.y(), b.y()), bt = std::max(a.y(), b.y());
    // Right and bottom are exclusive edges, so the width is their plain difference. In MM_LOMETRIC
    // at 96 dpi with zero origins, (0,0)-(254,254) maps to the corners (0,0) and (96,-96) and
    // gives x 0, y -96, 96 wide and 96 high.
    return QRect(l, tp, r - l, bt - tp);
}

QRegion DCObj::regionToDevice(const QRegion& logical) const
{
    // A pure shift moves the whole region at once. Otherwise the rectangles are mapped separately
    // and united, using left plus width as the exclusive edge because QRect::right() is one less
    // than that.
    if (unitScale()) {
        QPoint o = toDevice(0, 0);
        return logical.translated(o);
    }
    QRegion out;
    for (const QRect& r : logical)
        out += rectToDevice(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return out;
}

double DCObj::scaleX() const
{
    QPoint o;
    if (pageOffset(&o))
        return 1;
    QTransform t = pageTransform();
    // This is the length that a horizontal logical unit has on the device. Taking both components
    // keeps it right under rotation: turned by 90 degrees m11 is 0 and m12 is 1, and the result is
    // still 1.
    return std::hypot(t.m11(), t.m12());
}

double DCObj::scaleY() const
{
    QPoint o;
    if (pageOffset(&o))
        return 1;
    QTransform t = pageTransform();
    return std::hypot(t.m21(), t.m22());
}

int DCObj::penWidth() const
{
    // Width 0 is one pixel whatever the mapping; cosmetic pens too. Others scale.
    PenObj* pen = Lookup<PenObj>(st.pen);
    if (!pen || pen->width <= 0)
        return 0;
    if (pen->type == OBJ_EXTPEN && (pen->style & PS_TYPE_MASK) == PS_COSMETIC)
        return 1;
    if (unitScale())
        return pen->width;
    // A scaled pen does not vanish: width 10 in MM_HIMETRIC at 96 dpi would be 0.38 pixels, which
    // rounds to 0 and is raised to 1.
    return std::max(1, roundDevice(pen->width * scaleX()));
}

// ---- painter state for one operation ------------------------------------------------------------------
QColor DCObj::deviceColor(COLORREF c) const
{
    if (targetMono) {
        // Monochrome surfaces: the background colour and light colours become white.
        if ((c & 0xFFFFFF) == (st.bkColor & 0xFFFFFF))
            return QColor(255, 255, 255);
        // Weighted brightness out of 255, with 128 as the threshold. Pure red gives 76 and becomes
        // black, pure green gives 150 and becomes white. The background colour was tested first,
        // so it is white however dark it is.
        int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
        return lum >= 128 ? QColor(255, 255, 255) : QColor(0, 0, 0);
    }
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

int DCObj::ropComposition(bool* skip)
{
    *skip = false;
    // Translates the raster operation to a Qt composition mode. R2_BLACK and R2_WHITE use ordinary
    // source-over because ropColor() has already replaced the colour. R2_NOP sets skip, which
    // tells the caller to draw nothing.
    switch (st.rop2) {
    case R2_BLACK: return QPainter::CompositionMode_SourceOver;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOP: *skip = true; return QPainter::CompositionMode_SourceOver;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE:
    case R2_COPYPEN:
    default: return QPainter::CompositionMode_SourceOver;
    }
}

void DCObj::setComp(QPainter* p, int comp)
{
    // Changes the mode if it differs from the last one set through here. Code that sets a mode on
    // the painter directly must call invalidatePainterState(), or this comparison would trust an
    // outdated value.
    if (curComp != comp) {
        p->setCompositionMode(QPainter::CompositionMode(comp));
        curComp = comp;
    }
}

static COLORREF ropColor(int rop2, COLORREF c)
{
    // R2_BLACK and R2_WHITE ignore the pen or brush colour altogether. The other operations keep
    // it, with the byte above the RGB value masked off.
    if (rop2 == R2_BLACK)
        return 0;
    if (rop2 == R2_WHITE)
        return 0xFFFFFF;
    return c & 0xFFFFFF;
}

bool DCObj::penColor(QColor* color) const
{
    // Finds the colour setupPen() would draw with, without touching the painter, for drawing that
    // goes around it. False means there is no visible pen.
    PenObj* pen = Lookup<PenObj>(st.pen);
    if (!pen || pen->isNull())
        return false;
    *color = deviceColor(ropColor(st.rop2, pen->dcPen ? st.dcPenColor : pen->color));
    return true;
}

bool DCObj::setupPen(QPainter* p)
{
    PenObj* pen = Lookup<PenObj>(st.pen);
    // A null pen, or a handle that no longer resolves, installs NoPen and returns false, so the
    // caller knows there is no outline to draw. The null key stops NoPen from being set again on
    // the next call.
    if (!pen || pen->isNull()) {
        if (curPenKey != nullptr) {
            p->setPen(Qt::NoPen);
            curPenKey = nullptr;
        }
        return false;
    }
    COLORREF c = ropColor(st.rop2, pen->dcPen ? st.dcPenColor : pen->color);
    int width = penWidth();
    // The width test keeps hairlines out: a pen of width 0 or 1 that is still at most one pixel
    // wide can use its prebuilt QPen. Width 3 at scale 2 becomes 6 and needs a pen of its own.
    bool scaled = width != pen->width && (width > 1 || pen->width > 1);
    if (scaled) {
        // A mapping mode that scales widens (or narrows) the pen.
        QPen q = MakeQPen(*pen, width);
        q.setColor(deviceColor(c));
        p->setPen(q);
        // The cache key holds the pen handle and not the mapped width, so a scaled pen is not
        // cached. It is built again on the next call, when the scale may be different.
        curPenKey = reinterpret_cast<const void*>(-1);
    } else if (curPenKey != st.pen || curPenColor != c) {
        // The prebuilt QPen serves as long as the colour is the pen's own. A DC pen colour, a
        // forced black or white, or a monochrome target needs a recoloured copy.
        if (c == pen->color && !targetMono) {
            p->setPen(pen->qpen);
        } else {
            QPen q = pen->qpen;
            q.setColor(deviceColor(c));
            p->setPen(q);
        }
        curPenKey = st.pen;
        curPenColor = c;
    }
    // Gaps of styled pens and hatch backgrounds use the background colour when OPAQUE.
    if (curBgMode != st.bkMode || curBgColor != st.bkColor) {
        p->setBackgroundMode(st.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        p->setBackground(QBrush(deviceColor(st.bkColor)));
        curBgMode = st.bkMode;
        curBgColor = st.bkColor;
    }
    return true;
}

// Builds a Qt brush from the handle and the DC's present colours without changing the painter or
// its caches. The raster operation is not considered here; setupBrush() handles black and white
// itself.
QBrush DCObj::brushFor(HBRUSH h, bool* isNull)
{
    BrushObj* b = Lookup<BrushObj>(h);
    *isNull = !b || b->isNull();
    if (*isNull)
        return QBrush(Qt::NoBrush);
    if (b->dcBrush)
        return QBrush(deviceColor(st.dcBrushColor));
    if (b->style == BS_SOLID)
        return targetMono ? QBrush(deviceColor(b->color)) : b->qbrush;
    if (b->style == BS_HATCHED)
        return QBrush(deviceColor(b->color), b->qbrush.style());
    // The image is shared with the brush object until scanLine() detaches it, so recolouring
    // changes the local copy and the stored pattern keeps its black and white. A pixel with any
    // non-zero channel counts as white.
    if (b->monoPattern) {
        // 1 bpp patterns: black bits take the text colour, white bits the background colour.
        QImage img = b->pattern;
        QRgb fg = deviceColor(st.textColor).rgb(), bg = deviceColor(st.bkColor).rgb();
        for (int y = 0; y < img.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = (qRed(line[x]) | qGreen(line[x]) | qBlue(line[x])) ? bg : fg;
        }
        return QBrush(img);
    }
    return b->qbrush;
}

void DCObj::applyBrushOrigin(QPainter* p)
{
    // The brush origin is in device units, like the painter.
    QPoint o(st.brushOrg.x, st.brushOrg.y);
    if (o != curBrushOrigin) {
        p->setBrushOrigin(o);
        curBrushOrigin = o;
    }
}

bool DCObj::setupBrush(QPainter* p)
{
    BrushObj* b = Lookup<BrushObj>(st.brush);
    if (!b || b->isNull()) {
        if (curBrushKey != nullptr) {
            p->setBrush(Qt::NoBrush);
            curBrushKey = nullptr;
        }
        return false;
    }
    COLORREF c = ropColor(st.rop2, b->dcBrush ? st.dcBrushColor : b->color);
    bool simple = b->style == BS_SOLID || b->style == BS_HATCHED;
    // With a forced colour the brush's hatch or pattern no longer matters, so any visible brush is
    // replaced by a solid one.
    if (st.rop2 == R2_BLACK || st.rop2 == R2_WHITE) {
        if (curBrushKey != st.brush || curBrushColor != c) {
            p->setBrush(QBrush(deviceColor(c)));
            curBrushKey = st.brush;
            curBrushColor = c;
        }
        return true;
    }
    if (!simple || b->monoPattern || curBrushKey != st.brush || curBrushColor != c) {
        bool dummy;
        p->setBrush(brushFor(st.brush, &dummy));
        // Pattern brushes get a key that does not match, so they are rebuilt for each operation; a
        // monochrome pattern depends on the text and background colours, which the key does not
        // include. Solid and hatched brushes are recognised by handle and colour.
        curBrushKey = (simple && !b->monoPattern) ? st.brush : reinterpret_cast<HBRUSH>(-1);
        curBrushColor = c;
    }
    // A solid fill looks the same from any origin, so the origin is set for hatches and patterns
    // only.
    if (b->style != BS_SOLID)
        applyBrushOrigin(p);
    if (curBgMode != st.bkMode || curBgColor != st.bkColor) {
        p->setBackgroundMode(st.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        p->setBackground(QBrush(deviceColor(st.bkColor)));
        curBgMode = st.bkMode;
        curBgColor = st.bkColor;
    }
    return true;
}

// ---- bitmap selection --------------------------------------------------------------------------------
void SelectBitmapTarget(DCObj* dc, BitmapObj* bmp)
{
    // The old painter has to be closed before the target changes: it is still drawing on the old
    // image, and end() uses the old pointer to find its entry in g_painting. The new target points
    // into the bitmap object, which must therefore outlive its selection here.
    dc->end();
    dc->target = bmp ? &bmp->img : nullptr;
    dc->targetMono = bmp && bmp->bpp == 1;
    dc->flip = bmp && bmp->bottomUp;
    // The new image can differ in size and orientation, so the clip and transform must be computed
    // again even if no clip was changed.
    dc->geomDirty = true;
}

// ---- image DCs for the core module ---------------------------------------------------------------------
namespace {
// Creates a registered DC with the stock pen, brush, font and palette. A memory DC also starts
// with the stock bitmap, so it has a target from the outset; an image DC gets its target from
// CreateImageDC(), and an information DC has none.
DCObj* newDC(DCKind kind)
{
    DCObj* dc = NewObject<DCObj>();
    if (!dc)
        return nullptr;
    dc->kind = kind;
    dc->type = kind == DCKind::Memory ? OBJ_MEMDC : OBJ_DC;
    dc->st.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
    dc->st.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    dc->st.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
    dc->st.palette = static_cast<HPALETTE>(StockObject(DEFAULT_PALETTE));
    if (kind == DCKind::Memory) {
        BitmapObj* b = StockBitmap();
        dc->st.bitmap = static_cast<HBITMAP>(b->handle);
        SelectBitmapTarget(dc, b);
    }
    return dc;
}

void releaseAll(DCObj* dc)
{
    // Gives up the DC's selections before it is destroyed or its state replaced. A bitmap's owner
    // is cleared if it is this DC, which lets another DC select it afterwards.
    ReleaseSelection(dc->st.pen);
    ReleaseSelection(dc->st.brush);
    ReleaseSelection(dc->st.font);
    if (dc->st.bitmap) {
        if (BitmapObj* b = Lookup<BitmapObj>(dc->st.bitmap))
            if (b->ownerDC == dc)
                b->ownerDC = nullptr;
        ReleaseSelection(dc->st.bitmap);
    }
}
} // namespace

// Makes a DC that draws on an image the caller owns. The pointer is kept, so the image must stay
// in place until DestroyImageDC(). onDirty receives the changed area, in image coordinates, when a
// painting session ends.
HDC CreateImageDC(QImage* target, QPoint deviceOrigin, const QRegion& clip, std::function<void(const QRect&)> onDirty)
{
    DCObj* dc = newDC(DCKind::Image);
    if (!dc)
        return nullptr;
    dc->target = target;
    dc->origin = deviceOrigin;
    dc->onDirty = std::move(onDirty);
    // This must follow the assignment of origin, which the function uses to convert the clip.
    SetImageDCClip(static_cast<HDC>(dc->handle), clip);
    return static_cast<HDC>(dc->handle);
}

void SetImageDCClip(HDC hdc, const QRegion& clip)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || dc->kind != DCKind::Image)
        return;
    // The clip arrives in image coordinates and is stored in device units. An empty region means
    // no system clip, not that everything is hidden.
    dc->hasSysClip = !clip.isEmpty();
    dc->sysClip = clip.translated(-dc->origin);
    dc->geomDirty = true;
}

void DestroyImageDC(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return;
    // Closing first delivers the last dirty rectangle while the target and callback are still
    // there. The destructor's own call to end() then finds no open painter.
    dc->end();
    releaseAll(dc);
    UnregisterObject(dc);
    delete dc;
}

QPainter* ActivePainter(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return nullptr;
    QPainter* p = dc->begin();
    if (!p)
        return nullptr;
    // The painter may still carry what an earlier user of this function set on it. Dropping the
    // cached state and calling begin() again restores the clip, transform, hints and opacity
    // before it is handed out.
    dc->invalidatePainterState();
    p = dc->begin();
    // Callers (GDI+, image lists) get the translation of logical (0,0) only: GDI+ keeps
    // its own units whatever the DC's mapping mode.
    QPoint o = dc->toDevice(0, 0);
    // The shift comes first and the device-to-image transform second, so on bottom-up bitmaps the
    // shift is made in device units before the mirroring.
    p->setTransform(QTransform::fromTranslate(o.x(), o.y()) * dc->deviceToImage());
    if (dc->onDirty) {
        // What the caller will draw is not known here, so the whole clip box is reported as
        // changed.
        QRect box = dc->devToImage(dc->clipBox());
        dc->dirty |= box;
    }
    // The caller may change anything but the painter's target; re-apply everything next time.
    dc->invalidatePainterState();
    return p;
}

QPoint DCImageOffset(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    return dc ? dc->toDevice(0, 0) + dc->origin : QPoint();
}

QRegion DCClipRegion(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    // The effective clip in image coordinates, including the system clip and the device bounds. An
    // invalid handle gives an empty region, which looks the same as a clip that hides everything.
    return dc ? dc->devToImage(dc->effectiveClip()) : QRegion();
}

QImage* DCTargetImage(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    return dc ? dc->target : nullptr;
}

void MarkDirty(HDC hdc, const QRect& imageRect)
{
    DCObj* dc = DCFrom(hdc);
    if (dc && dc->onDirty)
        dc->dirty |= imageRect;
}

} // namespace platform::gdi

using namespace platform::gdi;

// ---- creation -------------------------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC)
{
    DCObj* dc = newDC(DCKind::Memory);
    return dc ? static_cast<HDC>(dc->handle) : nullptr;
}

namespace platform::ui::frame {
// A weak symbol, so this module links without the UI library; its address is then null, which
// CreateDCW() tests before calling it.
__attribute__((weak)) HDC CreatePrinterDC(const DEVMODEW* devMode);
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const void* devMode)
{
    // Anything but the display is a printer: the print part of the UI library makes those (PDF).
    bool display = (!driver && !device) || (driver && _wcsicmp(driver, L"DISPLAY") == 0) ||
                   (!driver && device && _wcsicmp(device, L"DISPLAY") == 0);
    if (!display && &platform::ui::frame::CreatePrinterDC)
        return platform::ui::frame::CreatePrinterDC(static_cast<const DEVMODEW*>(devMode));
    // The display, or a printer when no printer support is linked in, yields an information DC: it
    // answers size and capability questions but has no image, so beginSlow() gives it no painter.
    DCObj* dc = newDC(DCKind::Info);
    return dc ? static_cast<HDC>(dc->handle) : nullptr;
}

HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* init)
{
    return CreateDCW(driver, device, output, init);
}

BOOL DeleteDC(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    // Overrides are stored by handle value. Left behind, they would apply to a later DC that
    // happened to receive the same handle.
    platform::gdi::ForgetDeviceCapsOverride(hdc);
    dc->end();
    releaseAll(dc);
    UnregisterObject(dc);
    delete dc;
    return TRUE;
}

BOOL GdiFlush()
{
    // Open painters stay open; FlushImage() and FlushAll() are what close them.
    return TRUE;
}

// ---- selection --------------------------------------------------------------------------------------------
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    DCObj* dc = DCFrom(hdc);
    GdiObject* o = LookupObject(obj);
    if (!dc || !o)
        return nullptr;
    // Replaces one selection and returns the previous object for the caller to restore later.
    // Selecting the object already in the slot leaves the counts alone, and the new object is
    // added before the old one is released.
    auto swap = [&](auto& slot) -> HGDIOBJ {
        HGDIOBJ old = slot;
        if (old == obj)
            return old;
        AddSelection(obj);
        ReleaseSelection(old);
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(obj);
        return old;
    };
    switch (o->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return swap(dc->st.pen);
    case OBJ_BRUSH: return swap(dc->st.brush);
    case OBJ_FONT: return swap(dc->st.font);
    case OBJ_BITMAP: {
        if (dc->kind != DCKind::Memory)
            return nullptr;
        auto* bmp = static_cast<BitmapObj*>(o);
        if (!bmp->stock && bmp->ownerDC && bmp->ownerDC != dc)
            return nullptr; // a bitmap lives in one DC at a time
        HGDIOBJ old = dc->st.bitmap;
        if (old == obj)
            return old;
        // The outgoing bitmap loses its owner here, so it can be selected into another DC at once.
        // Stock bitmaps are given no owner at all.
        if (BitmapObj* ob = Lookup<BitmapObj>(old))
            if (ob->ownerDC == dc)
                ob->ownerDC = nullptr;
        AddSelection(obj);
        ReleaseSelection(old);
        dc->st.bitmap = static_cast<HBITMAP>(obj);
        if (!bmp->stock)
            bmp->ownerDC = dc;
        SelectBitmapTarget(dc, bmp);
        return old;
    }
    // Selecting a region sets the clip and returns its complexity code cast to a handle, not a
    // previous object; it must not be passed back to SelectObject().
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, static_cast<HRGN>(obj))));
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->st.bitmap;
    case OBJ_PAL: return dc->st.palette;
    default: return nullptr;
    }
}

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !Lookup<PaletteObj>(pal))
        return nullptr;
    // The palette is only remembered. Unlike pens and brushes it is not counted as a selection,
    // which is why releaseAll() does not release it.
    HPALETTE old = dc->st.palette;
    dc->st.palette = pal;
    return old;
}

UINT RealizePalette(HDC hdc)
{
    return DCFrom(hdc) ? 0 : GDI_ERROR;
}

// ---- save / restore -------------------------------------------------------------------------------------------
int SaveDC(HDC hdc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return 0;
    // Pushes a copy of the whole state and returns the new depth, so the first save is level 1.
    // The copy adds no selections, so a saved object may be deleted meanwhile; RestoreDC() checks
    // for that.
    dc->saved.push_back(dc->st);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || savedDC == 0)
        return FALSE;
    int n = int(dc->saved.size());
    // Positive levels count from 1, negative ones back from the latest save. With three saves, -1
    // gives index 2 and 2 gives index 1, while -4 gives -1 and is refused.
    int idx = savedDC < 0 ? n + savedDC : savedDC - 1;
    if (idx < 0 || idx >= n)
        return FALSE;
    // The state is copied out before the list is cut, since the cut removes the restored entry
    // itself together with the saves made after it.
    DCState ns = dc->saved[size_t(idx)];
    dc->saved.resize(size_t(idx));
    // Objects deleted since the save fall back to the defaults.
    if (!Lookup<PenObj>(ns.pen))
        ns.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
    if (!Lookup<BrushObj>(ns.brush))
        ns.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    if (!Lookup<FontObj>(ns.font))
        ns.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
    if (dc->kind == DCKind::Memory) {
        BitmapObj* nb = Lookup<BitmapObj>(ns.bitmap);
        // The saved bitmap may have been deleted, or selected into another DC in the meantime. A
        // bitmap has one owner, so in both cases the stock bitmap takes its place.
        if (!nb || (!nb->stock && nb->ownerDC && nb->ownerDC != dc)) {
            nb = StockBitmap();
            ns.bitmap = static_cast<HBITMAP>(nb->handle);
        }
        // When the bitmap is unchanged the painter stays open and the target is left alone.
        if (ns.bitmap != dc->st.bitmap) {
            if (BitmapObj* ob = Lookup<BitmapObj>(dc->st.bitmap))
                if (ob->ownerDC == dc)
                    ob->ownerDC = nullptr;
            if (!nb->stock)
                nb->ownerDC = dc;
            SelectBitmapTarget(dc, nb);
        }
    } else {
        ns.bitmap = nullptr;
    }
    // The restored objects are added before the current ones are released, so an object present in
    // both states does not become unselected in between.
    AddSelection(ns.pen);
    AddSelection(ns.brush);
    AddSelection(ns.font);
    AddSelection(ns.bitmap);
    releaseAll(dc);
    // releaseAll() has just cleared the owner of the current bitmap, which is the same bitmap if
    // it did not change, so ownership is set again.
    if (BitmapObj* nb = Lookup<BitmapObj>(ns.bitmap))
        if (!nb->stock)
            nb->ownerDC = dc;
    dc->st = ns;
    // The clip may differ now. Pen, brush and colours need no such flag, because the setup
    // functions compare their cached values with the state.
    dc->geomDirty = true;
    return TRUE;
}

// ---- attributes ----------------------------------------------------------------------------------------------
#define DC_OR(ret)                                                                                                     \
    DCObj* dc = DCFrom(hdc);                                                                                           \
    if (!dc)                                                                                                           \
        return ret;

COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    // The macro declares dc and returns the given value for an invalid handle, so it comes first
    // in a function and needs the parameter to be called hdc. The setters store the value without
    // touching the painter; setupPen() and setupBrush() notice the difference at the next drawing
    // call.
    DC_OR(CLR_INVALID);
    COLORREF old = dc->st.textColor;
    dc->st.textColor = c & 0x00FFFFFF;
    return old;
}
COLORREF GetTextColor(HDC hdc)
{
    DC_OR(CLR_INVALID);
    return dc->st.textColor;
}
COLORREF SetBkColor(HDC hdc, COLORREF c)
{
    DC_OR(CLR_INVALID);
    COLORREF old = dc->st.bkColor;
    dc->st.bkColor = c & 0x00FFFFFF;
    return old;
}
COLORREF GetBkColor(HDC hdc)
{
    DC_OR(CLR_INVALID);
    return dc->st.bkColor;
}
int SetBkMode(HDC hdc, int mode)
{
    DC_OR(0);
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    int old = dc->st.bkMode;
    dc->st.bkMode = mode;
    return old;
}
int GetBkMode(HDC hdc)
{
    DC_OR(0);
    return dc->st.bkMode;
}
int SetROP2(HDC hdc, int rop2)
{
    DC_OR(0);
    // The raster operation codes are consecutive from R2_BLACK to R2_WHITE, so a range check is
    // enough. A rejected value leaves the old one in force.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    int old = dc->st.rop2;
    dc->st.rop2 = rop2;
    return old;
}
int GetROP2(HDC hdc)
{
    DC_OR(0);
    return dc->st.rop2;
}
UINT SetTextAlign(HDC hdc, UINT align)
{
    DC_OR(GDI_ERROR);
    UINT old = dc->st.textAlign;
    dc->st.textAlign = align;
    return old;
}
UINT GetTextAlign(HDC hdc)
{
    DC_OR(GDI_ERROR);
    return dc->st.textAlign;
}
int SetTextCharacterExtra(HDC hdc, int extra)
{
    // Zero is a valid spacing, so an invalid handle is reported with a value no sensible spacing
    // would have.
    DC_OR(int(0x80000000));
    int old = dc->st.charExtra;
    dc->st.charExtra = extra;
    return old;
}
int GetTextCharacterExtra(HDC hdc)
{
    DC_OR(int(0x80000000));
    return dc->st.charExtra;
}
BOOL SetTextJustification(HDC hdc, int breakExtra, int breakCount)
{
    DC_OR(FALSE);
    dc->st.breakExtra = breakExtra;
    dc->st.breakCount = breakCount;
    return TRUE;
}
int SetPolyFillMode(HDC hdc, int mode)
{
    DC_OR(0);
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    int old = dc->st.polyFill;
    dc->st.polyFill = mode;
    return old;
}
int GetPolyFillMode(HDC hdc)
{
    DC_OR(0);
    return dc->st.polyFill;
}
int SetStretchBltMode(HDC hdc, int mode)
{
    DC_OR(0);
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    int old = dc->st.stretchMode;
    dc->st.stretchMode = mode;
    return old;
}
int GetStretchBltMode(HDC hdc)
{
    DC_OR(0);
    return dc->st.stretchMode;
}
int SetArcDirection(HDC hdc, int dir)
{
    DC_OR(0);
    if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE)
        return 0;
    int old = dc->st.arcDir;
    dc->st.arcDir = dir;
    return old;
}
int GetArcDirection(HDC hdc)
{
    DC_OR(0);
    return dc->st.arcDir;
}
DWORD SetLayout(HDC hdc, DWORD layout)
{
    DC_OR(GDI_ERROR);
    DWORD old = dc->st.layout;
    dc->st.layout = layout;
    return old;
}
DWORD GetLayout(HDC hdc)
{
    DC_OR(GDI_ERROR);
    return dc->st.layout;
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF c)
{
    DC_OR(CLR_INVALID);
    COLORREF old = dc->st.dcBrushColor;
    dc->st.dcBrushColor = c & 0xFFFFFF;
    return old;
}
COLORREF GetDCBrushColor(HDC hdc)
{
    DC_OR(CLR_INVALID);
    return dc->st.dcBrushColor;
}
COLORREF SetDCPenColor(HDC hdc, COLORREF c)
{
    DC_OR(CLR_INVALID);
    COLORREF old = dc->st.dcPenColor;
    dc->st.dcPenColor = c & 0xFFFFFF;
    return old;
}
COLORREF GetDCPenColor(HDC hdc)
{
    DC_OR(CLR_INVALID);
    return dc->st.dcPenColor;
}

// ---- coordinates -------------------------------------------------------------------------------------------------
namespace {
// Logical units per inch of the metric and English modes (0 for the others).
int unitsPerInch(int mode)
{
    switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
    }
}

bool extentsFree(int mode)
{
    return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC;
}

// MM_ISOTROPIC: a logical unit is equally long on both axes (on the device, so the
// resolutions count). The viewport extent of the axis with the larger scale
// shrinks; signs stay.
void fixIsotropic(HDC hdc, DCObj* dc)
{
    if (dc->st.mapMode != MM_ISOTROPIC)
        return;
    SIZE& v = dc->st.vpExt;
    const SIZE& w = dc->st.winExt;
    // A zero extent has no ratio to preserve, so nothing is adjusted.
    if (!v.cx || !v.cy || !w.cx || !w.cy)
        return;
    // Floating point is used because a product of two 32-bit extents and a resolution can exceed
    // 64 bits.
    long double dpiX = std::max(1, GetDeviceCaps(hdc, LOGPIXELSX));
    long double dpiY = std::max(1, GetDeviceCaps(hdc, LOGPIXELSY));
    long double vx = std::labs(v.cx), vy = std::labs(v.cy), wx = std::labs(w.cx), wy = std::labs(w.cy);
    // Inches per logical unit along each axis, cross-multiplied.
    long double ux = vx * wy * dpiY, uy = vy * wx * dpiX;
    if (ux > uy) {
        // With a window of 100x100, a viewport of 400x200 and equal resolutions, the x scale is
        // twice the y scale, so the viewport becomes 200x200. The result is at least 1, so
        // rounding cannot produce a zero extent.
        LONG n = std::max<LONG>(1, LONG(std::llround(vy * wx * dpiX / (wy * dpiY))));
        v.cx = v.cx < 0 ? -n : n;
    } else if (uy > ux) {
        LONG n = std::max<LONG>(1, LONG(std::llround(vx * wy * dpiY / (wx * dpiX))));
        v.cy = v.cy < 0 ? -n : n;
    }
}
} // namespace

int SetMapMode(HDC hdc, int mode)
{
    DC_OR(0);
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int old = dc->st.mapMode;
    dc->st.mapMode = mode;
    if (mode == MM_TEXT) {
        dc->st.winExt = SIZE{1, 1};
        dc->st.vpExt = SIZE{1, 1};
    } else if (int perInch = unitsPerInch(mode)) {
        // Fixed units from the device's resolution, y upwards.
        dc->st.winExt = SIZE{perInch, perInch};
        // The negative y extent turns the axis upwards. In MM_TWIPS at 96 dpi with zero origins,
        // the logical point (720,1440) maps to device (48,-96). The origins are not changed by a
        // mode switch.
        dc->st.vpExt = SIZE{GetDeviceCaps(hdc, LOGPIXELSX), -GetDeviceCaps(hdc, LOGPIXELSY)};
    } else {
        // The user-defined modes start from the extents the previous mode had.
        fixIsotropic(hdc, dc);
    }
    return old;
}
int GetMapMode(HDC hdc)
{
    DC_OR(0);
    return dc->st.mapMode;
}

static BOOL setPoint(POINT& slot, int x, int y, LPPOINT old)
{
    // The old value is reported before it is overwritten; the pointer may be null.
    if (old)
        *old = slot;
    slot = POINT{x, y};
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    DC_OR(FALSE);
    // No geomDirty here: the painter works in device units, and logical points pass through
    // toDevice() before they reach it, so mapping changes do not affect its transform or clip.
    return setPoint(dc->st.vpOrg, x, y, old);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt)
{
    DC_OR(FALSE);
    if (pt)
        *pt = dc->st.vpOrg;
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    DC_OR(FALSE);
    return setPoint(dc->st.vpOrg, dc->st.vpOrg.x + dx, dc->st.vpOrg.y + dy, old);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    DC_OR(FALSE);
    return setPoint(dc->st.winOrg, x, y, old);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt)
{
    DC_OR(FALSE);
    if (pt)
        *pt = dc->st.winOrg;
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    DC_OR(FALSE);
    return setPoint(dc->st.winOrg, dc->st.winOrg.x + dx, dc->st.winOrg.y + dy, old);
}

// Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC; elsewhere the call is
// ignored but succeeds.
static BOOL setExtent(HDC hdc, DCObj* dc, SIZE& slot, long long x, long long y, LPSIZE old)
{
    // The previous extent is reported even when the call then changes nothing or fails.
    if (old)
        *old = slot;
    if (!extentsFree(dc->st.mapMode))
        return TRUE;
    // The values come in as 64-bit because the scaling functions can exceed the 32-bit range;
    // those, and zero, are refused without a change.
    if (x == 0 || y == 0 || std::llabs(x) > INT32_MAX || std::llabs(y) > INT32_MAX)
        return FALSE;
    slot = SIZE{LONG(x), LONG(y)};
    // In MM_ISOTROPIC a new window extent can also alter the viewport extent, so what was set may
    // not be what GetViewportExtEx() returns.
    fixIsotropic(hdc, dc);
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old)
{
    DC_OR(FALSE);
    return setExtent(hdc, dc, dc->st.vpExt, x, y, old);
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE size)
{
    DC_OR(FALSE);
    if (size)
        *size = dc->st.vpExt;
    return TRUE;
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old)
{
    DC_OR(FALSE);
    return setExtent(hdc, dc, dc->st.winExt, x, y, old);
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE size)
{
    DC_OR(FALSE);
    if (size)
        *size = dc->st.winExt;
    return TRUE;
}
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old)
{
    DC_OR(FALSE);
    if (!xd || !yd) {
        if (old)
            *old = dc->st.vpExt;
        return FALSE;
    }
    const SIZE e = dc->st.vpExt;
    // Multiplying before dividing keeps precision: an extent of 5 scaled by 1/2 gives 2, whereas
    // dividing first would give 0. An extent of 1 scaled by 1/2 truncates to 0, which setExtent()
    // refuses in the modes with free extents.
    return setExtent(hdc, dc, dc->st.vpExt, (long long)e.cx * xn / xd, (long long)e.cy * yn / yd, old);
}
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old)
{
    DC_OR(FALSE);
    if (!xd || !yd) {
        if (old)
            *old = dc->st.winExt;
        return FALSE;
    }
    const SIZE e = dc->st.winExt;
    return setExtent(hdc, dc, dc->st.winExt, (long long)e.cx * xn / xd, (long long)e.cy * yn / yd, old);
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    DC_OR(FALSE);
    if (old)
        *old = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT pt)
{
    DC_OR(FALSE);
    if (pt)
        *pt = dc->st.brushOrg;
    return TRUE;
}
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count)
{
    DC_OR(FALSE);
    // Converts the points in place. A null array or a count of zero or less does nothing and still
    // succeeds.
    for (int i = 0; pts && i < count; ++i) {
        QPoint d = dc->toDevice(pts[i].x, pts[i].y);
        pts[i] = POINT{d.x(), d.y()};
    }
    return TRUE;
}
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count)
{
    DC_OR(FALSE);
    for (int i = 0; pts && i < count; ++i) {
        QPoint l = dc->toLogical(pts[i].x, pts[i].y);
        pts[i] = POINT{l.x(), l.y()};
    }
    return TRUE;
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt)
{
    DC_OR(FALSE);
    if (pt)
        *pt = dc->st.curPos;
    return TRUE;
}

// World transforms apply in GM_ADVANCED only, before the window-to-viewport mapping.
static bool isIdentity(const XFORM& x)
{
    return x.eM11 == 1 && x.eM12 == 0 && x.eM21 == 0 && x.eM22 == 1 && x.eDx == 0 && x.eDy == 0;
}
static QTransform toQ(const XFORM& x)
{
    return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}
static XFORM fromQ(const QTransform& t)
{
    return XFORM{FLOAT(t.m11()), FLOAT(t.m12()), FLOAT(t.m21()), FLOAT(t.m22()), FLOAT(t.dx()), FLOAT(t.dy())};
}

int SetGraphicsMode(HDC hdc, int mode)
{
    DC_OR(0);
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    // Back to compatible mode only once the world transform is the identity again.
    if (mode == GM_COMPATIBLE && !isIdentity(dc->st.xform))
        return 0;
    int old = dc->st.graphicsMode;
    dc->st.graphicsMode = mode;
    return old;
}
int GetGraphicsMode(HDC hdc)
{
    DC_OR(0);
    return dc->st.graphicsMode;
}
BOOL SetWorldTransform(HDC hdc, const XFORM* xf)
{
    DC_OR(FALSE);
    if (!xf || dc->st.graphicsMode != GM_ADVANCED)
        return FALSE;
    // A zero determinant would collapse the plane and leave toLogical() without an inverse, so
    // such a matrix is rejected. The products are taken in double to lose less than float would.
    if (double(xf->eM11) * xf->eM22 - double(xf->eM12) * xf->eM21 == 0)
        return FALSE;
    dc->st.xform = *xf;
    return TRUE;
}
BOOL GetWorldTransform(HDC hdc, LPXFORM xf)
{
    DC_OR(FALSE);
    if (xf)
        *xf = dc->st.xform;
    return TRUE;
}
BOOL ModifyWorldTransform(HDC hdc, const XFORM* xf, DWORD mode)
{
    DC_OR(FALSE);
    if (dc->st.graphicsMode != GM_ADVANCED)
        return FALSE;
    switch (mode) {
    case MWT_IDENTITY: dc->st.xform = XFORM{1, 0, 0, 1, 0, 0}; return TRUE;
    case MWT_LEFTMULTIPLY:
        if (!xf)
            return FALSE;
        // The new matrix acts before the existing one. With an existing scale of 2 and a new shift
        // of 10, x = 1 becomes 22; the right multiplication below would give 12.
        dc->st.xform = fromQ(toQ(*xf) * toQ(dc->st.xform));
        return TRUE;
    case MWT_RIGHTMULTIPLY:
        if (!xf)
            return FALSE;
        dc->st.xform = fromQ(toQ(dc->st.xform) * toQ(*xf));
        return TRUE;
    default: return FALSE;
    }
}

// ---- clipping -------------------------------------------------------------------------------------------------------
static int clipResult(DCObj* dc)
{
    // Classifies the effective clip, so the system clip and device bounds count too: a region
    // lying wholly outside the bitmap is reported as NULLREGION.
    QRegion r = dc->effectiveClip();
    int n = r.rectCount();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Regions given to the DC are in device units.
int SelectClipRgn(HDC hdc, HRGN rgn)
{
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode)
{
    DC_OR(ERROR);
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!r) {
        // A missing region is accepted with RGN_COPY alone, where it removes the application's
        // clip. The system clip of an image DC stays in force.
        if (mode != RGN_COPY)
            return ERROR;
        dc->st.hasClip = false;
        dc->st.clip = QRegion();
        dc->geomDirty = true;
        return clipResult(dc);
    }
    // With no clip set, combining starts from the whole device area, so RGN_DIFF on a fresh DC
    // leaves everything except the given region.
    QRegion base = dc->st.hasClip ? dc->st.clip : QRegion(dc->deviceBounds());
    switch (mode) {
    case RGN_COPY: base = r->rgn; break;
    case RGN_AND: base &= r->rgn; break;
    case RGN_OR: base |= r->rgn; break;
    case RGN_XOR: base ^= r->rgn; break;
    case RGN_DIFF: base -= r->rgn; break;
    // An unknown mode returns before anything is stored, so the existing clip stays as it was.
    default: return ERROR;
    }
    dc->st.clip = base;
    dc->st.hasClip = true;
    dc->geomDirty = true;
    return clipResult(dc);
}

// Rectangles given to these are logical.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DC_OR(ERROR);
    QRect r = dc->rectToDevice(left, top, right, bottom);
    // Without a clip the rectangle is stored alone; memoClip() cuts it to the device bounds later.
    dc->st.clip = dc->st.hasClip ? (dc->st.clip & r) : QRegion(r);
    dc->st.hasClip = true;
    dc->geomDirty = true;
    return clipResult(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DC_OR(ERROR);
    QRect r = dc->rectToDevice(left, top, right, bottom);
    // Subtraction needs something to subtract from, so an unclipped DC starts with its full
    // bounds.
    QRegion base = dc->st.hasClip ? dc->st.clip : QRegion(dc->deviceBounds());
    if (!r.isEmpty())
        base -= r;
    dc->st.clip = base;
    dc->st.hasClip = true;
    dc->geomDirty = true;
    return clipResult(dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DC_OR(ERROR);
    if (dc->st.hasClip) {
        // The offset is a distance, not a position, so the mapping of (0,0) is taken away to
        // cancel the origins. With scale 2 and viewport origin 5, dx = 3 maps to 11 and 0 to 5, a
        // move of 6 pixels.
        dc->st.clip.translate(dc->toDevice(dx, dy) - dc->toDevice(0, 0));
        dc->geomDirty = true;
    }
    return clipResult(dc);
}

int GetClipBox(HDC hdc, LPRECT rc)
{
    DC_OR(ERROR);
    QRegion eff = dc->effectiveClip();
    if (rc) {
        if (eff.isEmpty()) {
            *rc = RECT{0, 0, 0, 0};
        } else {
            QRect b = eff.boundingRect();
            QPoint lt = dc->toLogical(b.left(), b.top());
            // Left plus width is the exclusive right edge that RECT expects; QRect::right() would
            // be one pixel short.
            QPoint rb = dc->toLogical(b.left() + b.width(), b.top() + b.height());
            *rc = RECT{lt.x(), lt.y(), rb.x(), rb.y()};
        }
    }
    int n = eff.rectCount();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipRgn(HDC hdc, HRGN rgn)
{
    DC_OR(-1);
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!r)
        return -1;
    // Returns 0 for no application clip, leaving the caller's region untouched, and 1 after
    // copying it. A system clip is not mentioned in either case.
    if (!dc->st.hasClip)
        return 0;
    r->rgn = dc->st.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DC_OR(-1);
    QPoint p = dc->toDevice(x, y);
    // Without clips a test against the bounds is enough and no region is built.
    if (!dc->st.hasClip && !dc->hasSysClip)
        return dc->deviceBounds().contains(p);
    return dc->effectiveClip().contains(p);
}

BOOL RectVisible(HDC hdc, const RECT* rc)
{
    DC_OR(FALSE);
    if (!rc)
        return FALSE;
    QRect r = dc->rectToDevice(rc->left, rc->top, rc->right, rc->bottom);
    if (r.isEmpty())
        return FALSE;
    if (!dc->st.hasClip && !dc->hasSysClip)
        return dc->deviceBounds().intersects(r);
    return dc->effectiveClip().intersects(r);
}

// ---- device capabilities -----------------------------------------------------------------------------------------------
// Printer DCs (made by the print part of the UI library) report the printer's
// values; they are set per DC.
namespace {
std::mutex g_capsMutex;
// Holds capability values by DC handle and index. An index that is missing here falls through to
// the display values in GetDeviceCaps().
std::map<HDC, std::map<int, int>> g_capsOverride;
} // namespace

void platform::gdi::SetDeviceCapsOverride(HDC hdc, int index, int value)
{
    std::lock_guard<std::mutex> lock(g_capsMutex);
    g_capsOverride[hdc][index] = value;
}

void platform::gdi::ForgetDeviceCapsOverride(HDC hdc)
{
    std::lock_guard<std::mutex> lock(g_capsMutex);
    g_capsOverride.erase(hdc);
}

bool platform::gdi::IsPrinterDC(HDC hdc)
{
    std::lock_guard<std::mutex> lock(g_capsMutex);
    auto it = g_capsOverride.find(hdc);
    // A DC counts as a printer only through a TECHNOLOGY override; overriding other values alone
    // does not make it one.
    return it != g_capsOverride.end() && it->second.count(TECHNOLOGY) && it->second.at(TECHNOLOGY) == DT_RASPRINTER;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DC_OR(0);
    {
        // Overrides are looked up first, so SetMapMode() and fixIsotropic(), which ask for the
        // resolution through this function, follow a printer's values. The lock covers the lookup
        // alone.
        std::lock_guard<std::mutex> lock(g_capsMutex);
        auto it = g_capsOverride.find(hdc);
        if (it != g_capsOverride.end()) {
            auto v = it->second.find(index);
            if (v != it->second.end())
                return v->second;
        }
    }
    QSize screen = ScreenSize();
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at the same 96 dpi that LOGPIXELSX reports: a width of 1920 gives 508, and a
    // height of 1080 gives 285.75, rounded to 286.
    case HORZSIZE: return int(std::lround(screen.width() * 25.4 / 96));
    case VERTSIZE: return int(std::lround(screen.height() * 25.4 / 96));
    case HORZRES:
    case DESKTOPHORZRES: return screen.width();
    case VERTRES:
    case DESKTOPVERTRES: return screen.height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMMARKERS:
    case NUMFONTS: return 0;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 511;
    case LINECAPS: return 254;
    case POLYGONALCAPS: return 255;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_STRETCHDIB | RC_FLOODFILL;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    case COLORMGMTCAPS: return 0;
    default: return 0;
    }
}
