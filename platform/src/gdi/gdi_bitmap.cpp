// Bitmaps, DIBs and bit block transfers (BitBlt, StretchBlt, PatBlt, MaskBlt,
// AlphaBlend, TransparentBlt, GradientFill).
#include "gdi/gdi_private.h"

#include <QLinearGradient>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::gdi {

// Holds bitmaps as QImages, converts DIB data to and from them, and carries out pixel transfers
// between device contexts. Most work is done on top-down 32-bit copies, made by topDown32 for
// bitmaps, dibToImage for DIB data and ReadDeviceRect for DC surfaces. The four basic blits meet
// in transfer, which tries a plain fill, then a painter composition, and last a per-pixel raster
// operation. Drawing code calls begin() before it paints and touch() with the changed area
// afterwards. A DIB section's image may wrap `bits`, so the destructor drops the image before it
// frees that memory.
BitmapObj::~BitmapObj()
{
    img = QImage();
    if (bits)
        std::free(bits);
}

// The pointer leads into the bitmap object and is valid only as long as the bitmap exists. Rows
// are in stored order, so callers need BitmapIsBottomUp to interpret them. Null when the handle is
// not a bitmap.
QImage* BitmapImage(HBITMAP bitmap)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    return b ? &b->img : nullptr;
}

bool BitmapIsBottomUp(HBITMAP bitmap)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    return b && b->bottomUp;
}

static QImage topDown32(const BitmapObj* b)
{
    // The result has pixels of its own. copy() is needed because the image may wrap DIB section
    // memory: a plain QImage assignment would share it and change with later writes to it.
    QImage out;
    if (b->img.format() == QImage::Format_ARGB32_Premultiplied || b->img.format() == QImage::Format_RGB32)
        out = b->img.copy();
    else
        out = b->img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Bottom-up sections keep their last line in image row 0, so the rows are reversed here.
    if (b->bottomUp)
        out = out.mirrored(false, true);
    return out;
}

QImage ImageFromBitmap(HBITMAP bitmap)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    return b ? topDown32(b) : QImage();
}

// The caller owns the returned bitmap. An image with an alpha channel becomes premultiplied ARGB,
// another one RGB32; a null image gives a null handle.
HBITMAP BitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    BitmapObj* b = NewObject<BitmapObj>();
    if (!b)
        return nullptr;
    b->img = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
    b->bpp = 32;
    return static_cast<HBITMAP>(b->handle);
}

BOOL SaveBitmapFile(HBITMAP bitmap, LPCWSTR path)
{
    if (!path)
        return FALSE;
    QImage img = ImageFromBitmap(bitmap);
    // QImage::save picks the file format from the path's extension. An unknown bitmap handle gives
    // a null image and so FALSE.
    return !img.isNull() && img.save(QString::fromWCharArray(path));
}

// ---- DIB decoding -------------------------------------------------------------------------------------
static int colorTableSize(const BITMAPINFOHEADER* h)
{
    // Counts the 4-byte entries between header and pixels. Above 8 bits per pixel these are the
    // three channel masks of BI_BITFIELDS, or nothing. At 8 or below it is biClrUsed, where zero
    // means the full table: 4 bits give 1 << 4 = 16 entries.
    if (h->biBitCount > 8)
        return h->biCompression == BI_BITFIELDS ? 3 : 0;
    return h->biClrUsed ? int(h->biClrUsed) : (1 << h->biBitCount);
}

// Position of the lowest set bit: 0x7C00 gives 10 and 0x03E0 gives 5. A zero mask gives 0, and
// testing m first keeps the loop from running forever on it.
static int maskShift(DWORD m)
{
    int s = 0;
    while (m && !(m & 1)) {
        m >>= 1;
        ++s;
    }
    return s;
}

// Length of the run of ones that starts at the lowest set bit: 0x7C00 shifted down by 10 is 0x1F,
// which gives 5.
static int maskBits(DWORD m)
{
    m >>= maskShift(m);
    int n = 0;
    while (m & 1) {
        m >>= 1;
        ++n;
    }
    return n;
}

// Top-down ARGB32_Premultiplied (or RGB32) image of a DIB given header, colour table and bits.
static QImage dibToImage(const BITMAPINFO* bmi, const void* bitsPtr, UINT usage, bool withAlpha)
{
    const BITMAPINFOHEADER* h = &bmi->bmiHeader;
    int w = h->biWidth, hh = std::abs(h->biHeight);
    // A positive biHeight means the first row in memory is the bottom line; a negative one means
    // top-down.
    bool bottomUp = h->biHeight > 0;
    int bpp = h->biBitCount;
    if (w <= 0 || hh <= 0 || !bitsPtr || (h->biCompression != BI_RGB && h->biCompression != BI_BITFIELDS))
        return QImage();
    // The colour table is found through biSize instead of a fixed structure size, since headers
    // come in several lengths.
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(h) + h->biSize);
    const DWORD* masks = reinterpret_cast<const DWORD*>(table);
    int ncolors = colorTableSize(h);
    // DIB rows are padded to 4 bytes. Five pixels at 24 bits are 120 bits: (120 + 31) / 32 = 4
    // words, so 16 bytes.
    size_t stride = (size_t(w) * bpp + 31) / 32 * 4;
    QImage out(w, hh, withAlpha && bpp == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const BYTE* bits = static_cast<const BYTE*>(bitsPtr);
    auto pal = [&](int i) -> QRgb {
        // Indexes beyond the table read as black. With DIB_PAL_COLORS the table holds palette
        // indexes instead of colours, and those pixels become black as well.
        if (i >= ncolors || usage == DIB_PAL_COLORS)
            return qRgb(0, 0, 0);
        return qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
    };
    // Default channel masks: 5-5-5 for 16 bits and 8-8-8 for 32 bits. BI_BITFIELDS replaces them
    // with the masks stored after the header.
    DWORD rm = 0x7C00, gm = 0x03E0, bm = 0x001F;
    if (bpp == 32) {
        rm = 0x00FF0000;
        gm = 0x0000FF00;
        bm = 0x000000FF;
    }
    if (h->biCompression == BI_BITFIELDS) {
        rm = masks[0];
        gm = masks[1];
        bm = masks[2];
    }
    auto chan = [](DWORD v, DWORD m) -> int {
        // A zero mask has no bits, and the scaling below would divide by (1 << 0) - 1 = 0.
        if (!m)
            return 0;
        int s = maskShift(m), n = maskBits(m);
        DWORD c = (v & m) >> s;
        // Scales a channel to 0..255. A 5-bit value of 16 becomes 16 * 255 / 31 = 131 and 31
        // becomes 255; channels wider than 8 bits lose their low bits.
        return n >= 8 ? int(c >> (n - 8)) : int((c * 255) / ((1u << n) - 1));
    };
    for (int y = 0; y < hh; ++y) {
        // The output is filled top-down, so for a bottom-up DIB the rows are fetched from the end
        // of the data.
        const BYTE* row = bits + stride * size_t(bottomUp ? hh - 1 - y : y);
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            // The leftmost pixel sits in the highest bit of its byte. At 4 bits per pixel, even
            // columns likewise use the high half.
            case 1: dst[x] = pal((row[x >> 3] >> (7 - (x & 7))) & 1); break;
            case 4: dst[x] = pal((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
            case 8: dst[x] = pal(row[x]); break;
            case 16: {
                DWORD v = DWORD(row[2 * x]) | (DWORD(row[2 * x + 1]) << 8);
                dst[x] = qRgb(chan(v, rm), chan(v, gm), chan(v, bm));
                break;
            }
            case 24: dst[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            case 32: {
                DWORD v;
                memcpy(&v, row + 4 * x, 4);
                if (h->biCompression == BI_BITFIELDS)
                    dst[x] = qRgb(chan(v, rm), chan(v, gm), chan(v, bm));
                else if (withAlpha)
                    dst[x] = v; // stored premultiplied, as AlphaBlend expects
                else
                    dst[x] = v | 0xFF000000;
                break;
            }
            default: return QImage();
            }
        }
    }
    return out;
}

// Reads a DIB whose header, colour table and pixels follow one another in a single block. The
// result is null when the block is smaller than its header calls for.
QImage DecodePackedDib(const void* data, size_t size)
{
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return QImage();
    const auto* h = static_cast<const BITMAPINFOHEADER*>(data);
    if (h->biSize < sizeof(BITMAPINFOHEADER) || h->biSize > size)
        return QImage();
    size_t tableBytes = size_t(colorTableSize(h)) * sizeof(RGBQUAD);
    size_t stride = (size_t(std::max<LONG>(0, h->biWidth)) * h->biBitCount + 31) / 32 * 4;
    // A 10 by 10 DIB at 24 bits with a 40-byte header needs 40 + 0 + 32 * 10 = 360 bytes, as each
    // 30-byte row is padded to 32.
    size_t need = h->biSize + tableBytes + stride * size_t(std::abs(h->biHeight));
    if (need > size)
        return QImage();
    const BYTE* bits = static_cast<const BYTE*>(data) + h->biSize + tableBytes;
    bool alpha = false;
    // The fourth byte of a BI_RGB pixel is often left at zero, which taken as alpha would make the
    // whole picture transparent. Alpha is therefore used only when at least one of these bytes is
    // set; index 3 is that of the first pixel.
    if (h->biBitCount == 32 && h->biCompression == BI_RGB) {
        for (size_t i = 3; i < stride * size_t(std::abs(h->biHeight)); i += 4)
            if (bits[i]) {
                alpha = true;
                break;
            }
    }
    return dibToImage(reinterpret_cast<const BITMAPINFO*>(data), bits, DIB_RGB_COLORS, alpha);
}

// ---- source and destination pixels -----------------------------------------------------------------------
QImage ReadDeviceRect(DCObj* dc, const QRect& devRect)
{
    // The result has the size of the requested rectangle whatever the surface covers. Parts
    // outside the surface, or a DC without one, read as opaque black.
    QImage out(devRect.size(), QImage::Format_ARGB32_Premultiplied);
    if (devRect.isEmpty())
        return out;
    if (!dc->target || dc->target->isNull()) {
        out.fill(0xFF000000);
        return out;
    }
    QRect imgR = dc->devToImage(devRect) & dc->target->rect();
    if (imgR.isEmpty()) {
        out.fill(0xFF000000);
        return out;
    }
    QImage part = dc->target->copy(imgR);
    if (part.format() != QImage::Format_ARGB32_Premultiplied)
        part = part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // On a flipped surface the image rows run bottom to top, so the copied part is turned to match
    // device order.
    if (dc->flip)
        part = part.mirrored(false, true);
    QRect devPart;
    // Maps the clipped part back to device coordinates to see where it belongs in the result. On a
    // flipped surface 100 high with origin 0, image rows 10 to 29 become device rows from 100 - 10
    // - 20 = 70.
    if (!dc->flip)
        devPart = imgR.translated(-dc->origin);
    else
        devPart = QRect(imgR.x() - dc->origin.x(), dc->target->height() - imgR.y() - imgR.height() - dc->origin.y(),
                        imgR.width(), imgR.height());
    if (devPart == devRect)
        return part;
    out.fill(0xFF000000);
    QPoint off = devPart.topLeft() - devRect.topLeft();
    // The rest of the request lay outside the surface, so the part is copied in at its offset and
    // the black fill stays around it.
    for (int y = 0; y < part.height(); ++y)
        memcpy(out.scanLine(y + off.y()) + 4 * off.x(), part.constScanLine(y), size_t(part.width()) * 4);
    return out;
}

void WriteDevice(DCObj* dc, const QRect& deviceRect, const QImage& img)
{
    QPainter* p = dc->begin();
    if (!p)
        return;
    // Source composition replaces the destination pixels, alpha included, instead of blending with
    // them.
    dc->setComp(p, QPainter::CompositionMode_Source);
    p->drawImage(deviceRect.topLeft(), img);
    dc->touch(deviceRect);
}

} // namespace platform::gdi

using namespace platform::gdi;

// ---- bitmap creation -------------------------------------------------------------------------------------------
namespace {
// Pixels are kept as RGB32 even for a monochrome bitmap; bpp records the depth that callers see
// and that the row formats follow.
HBITMAP newBitmap(int w, int h, int bpp)
{
    BitmapObj* b = NewObject<BitmapObj>();
    if (!b)
        return nullptr;
    b->img = QImage(w, h, QImage::Format_RGB32);
    if (b->img.isNull()) {
        // NewObject has already registered the object, so it must leave the handle table before it
        // is deleted.
        UnregisterObject(b);
        delete b;
        return nullptr;
    }
    // A new QImage has undefined contents, so the bitmap is given a defined black start.
    b->img.fill(0xFF000000);
    b->bpp = bpp;
    return static_cast<HBITMAP>(b->handle);
}

// Reads rows in the device-dependent layout: one bit per pixel padded to 2 bytes, or 4 bytes per
// pixel. Rows that `count` does not cover completely are left unchanged.
void setBitsInto(BitmapObj* b, const void* bitsPtr, size_t count)
{
    const BYTE* bits = static_cast<const BYTE*>(bitsPtr);
    int w = b->img.width(), h = b->img.height();
    if (b->bpp == 1) {
        size_t stride = (size_t(w) + 15) / 16 * 2;
        // A monochrome row of 20 pixels takes (20 + 15) / 16 * 2 = 4 bytes, so a count of 10 fills
        // two rows and ignores the last 2 bytes.
        for (int y = 0; y < h && stride * (y + 1) <= count; ++y) {
            QRgb* dst = reinterpret_cast<QRgb*>(b->img.scanLine(y));
            const BYTE* row = bits + stride * size_t(y);
            for (int x = 0; x < w; ++x)
                dst[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFF : 0xFF000000;
        }
    } else {
        size_t stride = size_t(w) * 4;
        for (int y = 0; y < h && stride * (y + 1) <= count; ++y) {
            QRgb* dst = reinterpret_cast<QRgb*>(b->img.scanLine(y));
            const BYTE* row = bits + stride * size_t(y);
            for (int x = 0; x < w; ++x) {
                DWORD v;
                memcpy(&v, row + 4 * x, 4);
                // Qt expects the top byte of an RGB32 pixel to be 0xFF, whatever the caller's data
                // holds there.
                dst[x] = b->img.format() == QImage::Format_RGB32 ? (v | 0xFF000000) : v;
            }
        }
    }
}
} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (width < 0 || height < 0)
        return nullptr;
    // A zero side yields a 1 by 1 monochrome bitmap, as GDI does, instead of a failure.
    if (width == 0 || height == 0)
        return newBitmap(1, 1, 1);
    // Depths above 1 are all stored as 32 bits; the caller's bitCount matters below only for
    // reading its data.
    HBITMAP h = newBitmap(width, height, bitCount <= 1 ? 1 : 32);
    BitmapObj* b = Lookup<BitmapObj>(h);
    if (b && bits) {
        if (bitCount == 1 || bitCount == 32) {
            size_t stride = bitCount == 1 ? (size_t(width) + 15) / 16 * 2 : size_t(width) * 4;
            setBitsInto(b, bits, stride * size_t(height));
        } else if (bitCount == 24 || bitCount == 16 || bitCount == 8) {
            // Device-dependent rows are WORD aligned.
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = width;
            // The negative height marks the rows as top-down, the order of device-dependent bits.
            bi.bmiHeader.biHeight = -height;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = WORD(bitCount);
            // dibToImage expects rows padded to 4 bytes, so the 2-byte padded rows are copied
            // apart. Three pixels at 24 bits take 72 bits: 10 bytes per row in the input, 12 in
            // the copy.
            size_t wstride = (size_t(width) * bitCount + 15) / 16 * 2;
            size_t dstride = (size_t(width) * bitCount + 31) / 32 * 4;
            std::vector<BYTE> tmp(dstride * size_t(height));
            for (int y = 0; y < height; ++y)
                memcpy(tmp.data() + dstride * size_t(y), static_cast<const BYTE*>(bits) + wstride * size_t(y), wstride);
            QImage img = dibToImage(&bi, tmp.data(), DIB_RGB_COLORS, false);
            if (!img.isNull())
                b->img = img.convertToFormat(QImage::Format_RGB32);
        }
    }
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm)
{
    if (!bm)
        return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return newBitmap(1, 1, 1);
    // Like Windows: a memory DC holding a monochrome bitmap yields monochrome bitmaps.
    return newBitmap(width, height, dc->kind == DCKind::Memory && dc->targetMono ? 1 : 32);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height)
{
    return CreateCompatibleBitmap(hdc, width, height);
}

// Except at 4 bits per pixel, the returned bits and the bitmap's image are the same memory, so
// pixels the caller writes are the pixels blits read. The memory belongs to the bitmap; the caller
// must not free it or use it after the bitmap is deleted.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bitsOut, HANDLE, DWORD)
{
    if (bitsOut)
        *bitsOut = nullptr;
    if (!bmi)
        return nullptr;
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    int w = h.biWidth, hh = std::abs(h.biHeight), bpp = h.biBitCount;
    if (w <= 0 || hh <= 0 || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;
    size_t stride = (size_t(w) * bpp + 31) / 32 * 4;
    size_t total = stride * size_t(hh);
    // Zeroed memory gives the section a defined start, with index 0 or zero colour in all its
    // pixels.
    void* mem = std::calloc(1, total + 16);
    if (!mem)
        return nullptr;
    BitmapObj* b = NewObject<BitmapObj>();
    if (!b) {
        std::free(mem);
        return nullptr;
    }
    b->isDib = true;
    b->bits = mem;
    b->bitsSize = total;
    b->bih = h;
    b->bih.biSizeImage = DWORD(total);
    // The image keeps the rows in memory order. This flag tells the rest of the code that row 0 is
    // the bottom line.
    b->bottomUp = h.biHeight > 0;
    b->bpp = bpp;
    uchar* data = static_cast<uchar*>(mem);
    switch (bpp) {
    // This QImage constructor wraps the buffer without copying or owning it, so the memory must
    // outlive the image.
    case 32: b->img = QImage(data, w, hh, qsizetype(stride), QImage::Format_ARGB32_Premultiplied); break;
    case 24: b->img = QImage(data, w, hh, qsizetype(stride), QImage::Format_BGR888); break;
    case 16: b->img = QImage(data, w, hh, qsizetype(stride), QImage::Format_RGB555); break;
    case 8:
    case 1: {
        b->img = QImage(data, w, hh, qsizetype(stride), bpp == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono);
        QVector<QRgb> table;
        int n = std::min(colorTableSize(&h), bpp == 8 ? 256 : 2);
        for (int i = 0; i < n; ++i)
            table << qRgb(bmi->bmiColors[i].rgbRed, bmi->bmiColors[i].rgbGreen, bmi->bmiColors[i].rgbBlue);
        // The table is filled up to 2 or 256 entries so that each possible index has a colour. An
        // 8-bit section with 16 colours gets 240 black ones.
        while (table.size() < (1 << bpp))
            table << qRgb(0, 0, 0);
        b->img.setColorTable(table);
        break;
    }
    default:
        // 4 bpp: kept as bits only; GetDIBits and blits decode it.
        b->img = QImage(w, hh, QImage::Format_RGB32);
        b->img.fill(0xFF000000);
        break;
    }
    if (bitsOut)
        *bitsOut = mem;
    return static_cast<HBITMAP>(b->handle);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bmih, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage)
{
    if (!bmih)
        return nullptr;
    // Sides are raised to at least 1. The bitmap starts out black, and the caller's bits are read
    // only when CBM_INIT is set.
    HBITMAP h = newBitmap(std::max<LONG>(1, bmih->biWidth), std::max<LONG>(1, std::abs(bmih->biHeight)),
                          bmih->biBitCount == 1 ? 1 : 32);
    if (h && (init & CBM_INIT) && bits && bmi)
        SetDIBits(hdc, h, 0, UINT(std::abs(bmih->biHeight)), bits, bmi, usage);
    return h;
}

// Works in two steps as in GDI: a call without a buffer returns the line count and can describe
// the bitmap, and a call with a buffer copies scan lines. Returns 0 when the bitmap or header is
// not usable.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    if (!b || !bmi)
        return 0;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    int w = b->img.width(), hh = b->img.height();
    if (!bits) {
        // Only a header with biBitCount 0 asks to be filled in; otherwise it is left alone and
        // just the height is returned.
        if (h.biBitCount == 0) {
            h.biWidth = w;
            h.biHeight = hh;
            h.biPlanes = 1;
            h.biBitCount = WORD(b->bpp == 1 ? 1 : 32);
            h.biCompression = BI_RGB;
            h.biSizeImage = DWORD((size_t(w) * h.biBitCount + 31) / 32 * 4 * size_t(hh));
            h.biClrUsed = 0;
            h.biClrImportant = 0;
        }
        return hh;
    }
    int bpp = h.biBitCount;
    if (bpp != 32 && bpp != 24 && bpp != 1)
        return 0;
    // The rows written have the bitmap's own width, so the header is made to agree with the stride
    // used below.
    if (h.biWidth != w)
        h.biWidth = w;
    bool bottomUp = h.biHeight > 0;
    QImage src = topDown32(b);
    size_t stride = (size_t(w) * bpp + 31) / 32 * 4;
    BYTE* out = static_cast<BYTE*>(bits);
    if (bpp == 1) {
        // A monochrome result writes two table entries, so the caller's BITMAPINFO must have room
        // for both.
        bmi->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        bmi->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
    }
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        int scan = int(start + i);
        if (scan >= hh)
            break;
        // Scan 0 is the bottom line when the caller asks for bottom-up data: with 100 lines, scan
        // 0 reads image row 99.
        int y = bottomUp ? hh - 1 - scan : scan;
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        BYTE* dst = out + stride * i;
        if (bpp == 32) {
            memcpy(dst, row, size_t(w) * 4);
        } else if (bpp == 24) {
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = BYTE(qBlue(row[x]));
                dst[3 * x + 1] = BYTE(qGreen(row[x]));
                dst[3 * x + 2] = BYTE(qRed(row[x]));
            }
        } else {
            memset(dst, 0, stride);
            for (int x = 0; x < w; ++x)
                if ((qRed(row[x]) + qGreen(row[x]) + qBlue(row[x])) >= 384)
                    dst[x >> 3] |= BYTE(0x80 >> (x & 7));
        }
        ++copied;
    }
    return copied;
}

// Decodes the given lines into a temporary image, merges them into a top-down copy of the bitmap
// and writes that copy back in the bitmap's own format and row order.
int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    if (!b || !bmi || !bits)
        return 0;
    BITMAPINFO hdr = *bmi;
    int hh = std::abs(bmi->bmiHeader.biHeight);
    // Decode only the given scan lines, then place them.
    std::vector<BYTE> full;
    size_t tableBytes = size_t(colorTableSize(&bmi->bmiHeader)) * sizeof(RGBQUAD);
    full.resize(bmi->bmiHeader.biSize + tableBytes);
    memcpy(full.data(), bmi, full.size());
    auto* fh = reinterpret_cast<BITMAPINFOHEADER*>(full.data());
    bool bottomUp = bmi->bmiHeader.biHeight > 0;
    // The buffer holds `lines` rows, not the whole picture, so the copied header is given that
    // height. Its sign is kept because it sets the row order.
    fh->biHeight = bottomUp ? LONG(lines) : -LONG(lines);
    QImage img = dibToImage(reinterpret_cast<const BITMAPINFO*>(full.data()), bits, usage,
                            b->img.format() == QImage::Format_ARGB32_Premultiplied);
    (void)hdr;
    if (img.isNull())
        return 0;
    FlushImage(&b->img);
    QImage target = topDown32(b);
    int w = std::min(target.width(), img.width());
    for (UINT i = 0; i < lines; ++i) {
        int scan = int(start + i);
        if (scan >= hh)
            break;
        // The target row is counted in the full picture and the source row in the decoded piece.
        // Bottom-up with height 100, start 10 and 5 lines: i = 0 copies decoded row 4 to row 89.
        int ty = bottomUp ? hh - 1 - scan : scan;
        int sy = bottomUp ? int(lines) - 1 - int(i) : int(i);
        if (ty < 0 || ty >= target.height())
            continue;
        memcpy(target.scanLine(ty), img.constScanLine(sy), size_t(w) * 4);
    }
    if (b->bottomUp)
        target = target.mirrored(false, true);
    // The pixels are copied into the existing rows instead of assigning a new image, since a DIB
    // section's image must go on using the memory its caller sees.
    if (b->img.format() == target.format() && b->img.bytesPerLine() == target.bytesPerLine()) {
        for (int y = 0; y < target.height(); ++y)
            memcpy(b->img.scanLine(y), target.constScanLine(y), size_t(target.bytesPerLine()));
    } else {
        QImage conv = target.convertToFormat(b->img.format());
        for (int y = 0; y < conv.height(); ++y)
            memcpy(b->img.scanLine(y), conv.constScanLine(y), std::min<size_t>(conv.bytesPerLine(), b->img.bytesPerLine()));
    }
    return int(lines);
}

// Without a buffer it returns the size needed. Otherwise it copies up to `count` bytes of top-down
// rows in the layout that setBitsInto reads.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, LPVOID bits)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    if (!b)
        return 0;
    int w = b->img.width(), h = b->img.height();
    size_t stride = b->bpp == 1 ? (size_t(w) + 15) / 16 * 2 : size_t(w) * 4;
    size_t total = stride * size_t(h);
    if (!bits)
        return LONG(total);
    QImage src = topDown32(b);
    BYTE* out = static_cast<BYTE*>(bits);
    size_t n = std::min<size_t>(size_t(std::max<LONG>(0, count)), total);
    for (int y = 0; y < h && stride * size_t(y) < n; ++y) {
        // The last row may be cut. With 4-byte rows and a count of 10, the rows contribute 4, 4
        // and 2 bytes.
        size_t rowBytes = std::min(stride, n - stride * size_t(y));
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        if (b->bpp == 1) {
            // The row is packed in full on the side, so a cut row does not write past the caller's
            // buffer.
            std::vector<BYTE> tmp(stride, 0);
            for (int x = 0; x < w; ++x)
                if (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x]) >= 384)
                    tmp[size_t(x >> 3)] |= BYTE(0x80 >> (x & 7));
            memcpy(out + stride * size_t(y), tmp.data(), rowBytes);
        } else {
            memcpy(out + stride * size_t(y), row, rowBytes);
        }
    }
    return LONG(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    if (!b || !bits)
        return 0;
    // A top-down 32-bit section already has the caller's layout, so its memory is filled directly,
    // up to its size.
    if (b->isDib && b->bpp == 32 && !b->bottomUp) {
        memcpy(b->bits, bits, std::min<size_t>(count, b->bitsSize));
        return LONG(count);
    }
    if (b->img.format() != QImage::Format_RGB32 && b->img.format() != QImage::Format_ARGB32_Premultiplied)
        return 0;
    setBitsInto(b, bits, count);
    return LONG(count);
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    if (!b || !size)
        return FALSE;
    *size = b->dimension;
    return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP bitmap, int x, int y, LPSIZE old)
{
    BitmapObj* b = Lookup<BitmapObj>(bitmap);
    if (!b)
        return FALSE;
    if (old)
        *old = b->dimension;
    // The dimension is a note kept for the caller; no pixel code here reads it, and the bitmap's
    // real size does not change.
    b->dimension = SIZE{x, y};
    return TRUE;
}

// ---- raster operations -----------------------------------------------------------------------------------------------
namespace {
// Each set bit of the code adds one combination of inputs, with the bit number read as P = 4, S =
// 2, D = 1. For SRCCOPY, 0xCC has bits 2, 3, 6 and 7, exactly those with S set, so the result is
// S. All 32 bits of a pixel are computed at once.
inline uint32_t ternaryRop(uint8_t code, uint32_t P, uint32_t S, uint32_t D)
{
    uint32_t r = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (code & (1 << bit))
            r |= ((bit & 4) ? P : ~P) & ((bit & 2) ? S : ~S) & ((bit & 1) ? D : ~D);
    }
    return r;
}

// Compares the code's results with the source bit off and on, which lie two bits apart; a
// difference means the source matters. 0xCC (SRCCOPY) differs, 0xF0 (PATCOPY) does not.
bool ropUsesSource(DWORD rop)
{
    return (((rop >> 2) ^ rop) & 0x330000) != 0;
}
// The same test for the pattern, whose off and on results lie four bits apart.
bool ropUsesPattern(DWORD rop)
{
    return (((rop >> 4) ^ rop) & 0x0F0000) != 0;
}

// QPainter composition for ROPs that combine only source and destination.
int sourceComposition(DWORD rop)
{
    // For a code with no painter equivalent the result is -1, which sends transfer to its
    // per-pixel path.
    switch (rop & 0xFFFFFF) {
    case SRCCOPY: return QPainter::CompositionMode_Source;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    default: return -1;
    }
}

// The brush as an image covering the device rectangle `dev`, aligned to the brush origin.
QImage patternImage(DCObj* dc, const QRect& dev)
{
    QImage img(dev.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(0xFF000000);
    bool isNull;
    QBrush br = dc->brushFor(dc->st.brush, &isNull);
    if (isNull)
        return img;
    QPainter p(&img);
    // The gaps of a hatched or patterned brush show the background colour in OPAQUE mode.
    // Otherwise they keep the black fill from above.
    if (br.style() != Qt::SolidPattern && dc->st.bkMode == OPAQUE) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QBrush(dc->deviceColor(dc->st.bkColor)));
    }
    // The image starts at dev's corner, so the origin is shifted by it and neighbouring fills line
    // up. With origin (0, 0) and a rectangle at (5, 3) it becomes (-5, -3).
    p.setBrushOrigin(QPoint(dc->st.brushOrg.x, dc->st.brushOrg.y) - dev.topLeft());
    p.fillRect(img.rect(), br);
    return img;
}

// Source pixels for a transfer into `dst`: converted between monochrome and colour as GDI
// does, scaled to the destination size and mirrored when the extents have opposite signs.
QImage sourceImage(DCObj* dst, DCObj* src, const QRect& srcDev, QSize dstSize, bool mirrorX, bool mirrorY)
{
    QImage s = ReadDeviceRect(src, srcDev);
    // Monochrome to colour: black pixels take the destination's text colour and the others its
    // background colour.
    if (src->targetMono && !dst->targetMono) {
        QRgb fg = dst->deviceColor(dst->st.textColor).rgb(), bg = dst->deviceColor(dst->st.bkColor).rgb();
        for (int y = 0; y < s.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(s.scanLine(y));
            for (int x = 0; x < s.width(); ++x)
                line[x] = (line[x] & 0xFFFFFF) ? bg : fg;
        }
    } else if (!src->targetMono && dst->targetMono) {
        // Colour to monochrome: pixels equal to the source DC's background colour become white,
        // the rest black.
        QRgb key = ColorRefToRgb(src->st.bkColor) & 0xFFFFFF;
        for (int y = 0; y < s.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(s.scanLine(y));
            for (int x = 0; x < s.width(); ++x)
                line[x] = (line[x] & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    // Scaling comes after the colour conversion; only HALFTONE mode smooths, and other modes pick
    // the nearest pixel.
    if (s.size() != dstSize)
        s = s.scaled(dstSize, Qt::IgnoreAspectRatio,
                     dst->st.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (mirrorX || mirrorY)
        s = s.mirrored(mirrorX, mirrorY);
    return s;
}

bool sameSurface(DCObj* a, DCObj* b)
{
    return a && b && a->target && a->target == b->target;
}

// SRCCOPY between 32-bit surfaces of one format, top-down, the source rectangle inside its
// image: the rows copied as they are (what the painter's Source composition does there),
// inside the destination's clip, without the painter's per-call cost. False where the
// painter must (call after begin()).
bool copyRows(DCObj* dst, const QRect& dstDev, DCObj* src, const QRect& srcDev)
{
    // Each condition rules out a case where a plain row copy would differ from the painter: no
    // active painter, outdated clip or geometry, another pixel format, or reversed rows.
    if (!dst->painting || dst->geomDirty || !dst->direct32 || dst->flip || src->flip || !src->target ||
        src->target->format() != dst->target->format())
        return false;
    const QRect from = src->devToImage(srcDev), to = dst->devToImage(dstDev);
    if (!src->target->rect().contains(from))
        return false;
    const uchar* sbits = src->target->constBits();
    const qsizetype sstride = src->target->bytesPerLine();
    uchar* dbits = nullptr;
    const qsizetype dstride = dst->target->bytesPerLine();
    auto copy = [&](const QRect& c) {
        // `to` is cut by one clip rectangle and the source start moves by the same amount. If `to`
        // starts at x = 10, the clip at 14 and `from` at 100, copying starts at source column 104.
        const QRect r = to & c;
        if (r.isEmpty())
            return;
        // bits() is asked for late and once, because it can make Qt detach the image; a fully
        // clipped copy does not touch it.
        if (!dbits)
            dbits = dst->target->bits();
        const int sx = from.x() + (r.x() - to.x()), sy = from.y() + (r.y() - to.y());
        const uchar* s = sbits + qsizetype(sy) * sstride + qsizetype(sx) * 4;
        uchar* d = dbits + qsizetype(r.y()) * dstride + qsizetype(r.x()) * 4;
        const int w = r.width();
        if (w <= 8) {  // narrow columns (grid lines, a newest bar's strip): no call a row
            for (int y = 0; y < r.height(); ++y, s += sstride, d += dstride)
                for (int x = 0; x < w; ++x)
                    reinterpret_cast<quint32*>(d)[x] = reinterpret_cast<const quint32*>(s)[x];
            return;
        }
        for (int y = 0; y < r.height(); ++y, s += sstride, d += dstride)
            std::memcpy(d, s, size_t(w) * 4);
    };
    // A simple clip is a single rectangle; otherwise the copy runs once for each rectangle of the
    // region.
    if (dst->imageClipSimple) {
        copy(dst->imageClipBounds);
    } else {
        for (const QRect& c : dst->imageClip)
            copy(c);
    }
    return true;
}

// The core of BitBlt/StretchBlt/PatBlt/MaskBlt. Rectangles are logical; widths may be negative (mirroring).
BOOL transfer(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs, DWORD rop,
              HBITMAP mask = nullptr, int xm = 0, int ym = 0)
{
    DCObj* dst = DCFrom(hdcDest);
    if (!dst)
        return FALSE;
    DWORD fore = rop & 0xFFFFFF;
    // MaskBlt packs a second code into the top byte for pixels where the mask is black. From
    // 0xAACC0020 the foreground is 0xCC0020 and the background 0xAA0020.
    DWORD back = mask ? ((rop >> 8) & 0xFF0000) | (fore & 0xFFFF) : fore;
    bool needSrc = ropUsesSource(fore) || (mask && ropUsesSource(back));
    // The source DC is looked up only if a code reads it, so fills succeed with a null source.
    DCObj* src = needSrc ? DCFrom(hdcSrc) : nullptr;
    if (needSrc && !src)
        return FALSE;
    // Both rectangles are logical; on the device their extents may change sign (a
    // mapping that flips an axis) and size (one that scales), so mirroring and
    // stretching follow the device extents.
    QPoint d0 = dst->toDevice(xd, yd), d1 = dst->toDevice(xd + wd, yd + hd);
    int wdDev = d1.x() - d0.x(), hdDev = d1.y() - d0.y();
    // Negative extents are normalised to a positive rectangle; their signs are used again for
    // mirroring below.
    QRect dstDev(QPoint(std::min(d0.x(), d1.x()), std::min(d0.y(), d1.y())), QSize(std::abs(wdDev), std::abs(hdDev)));
    if (dstDev.isEmpty())
        return TRUE;
    QRect srcDev;
    bool mirrorX = false, mirrorY = false;
    if (needSrc) {
        QPoint s0 = src->toDevice(xs, ys), s1 = src->toDevice(xs + ws, ys + hs);
        int wsDev = s1.x() - s0.x(), hsDev = s1.y() - s0.y();
        srcDev = QRect(QPoint(std::min(s0.x(), s1.x()), std::min(s0.y(), s1.y())), QSize(std::abs(wsDev), std::abs(hsDev)));
        if (srcDev.isEmpty())
            return TRUE;
        // The image is mirrored only when the signs differ. Widths of -50 on both sides cancel
        // out.
        mirrorX = (wdDev < 0) != (wsDev < 0);
        mirrorY = (hdDev < 0) != (hsDev < 0);
    }
    QPainter* p = dst->begin();
    if (!p)
        return TRUE;

    // Whole-destination fills.
    if (!mask) {
        switch (fore) {
        case BLACKNESS:
        case WHITENESS:
            dst->setComp(p, QPainter::CompositionMode_SourceOver);
            p->fillRect(dstDev, fore == BLACKNESS ? Qt::black : Qt::white);
            dst->touch(dstDev);
            return TRUE;
        case DSTINVERT:
            // This composition ignores the fill colour and inverts what is there, so black is only
            // a placeholder.
            dst->setComp(p, QPainter::RasterOp_NotDestination);
            p->fillRect(dstDev, Qt::black);
            dst->touch(dstDev);
            return TRUE;
        case PATCOPY:
        case PATINVERT: {
            bool isNull;
            QBrush br = dst->brushFor(dst->st.brush, &isNull);
            // A null brush leaves the destination unchanged, and the call still succeeds.
            if (isNull)
                return TRUE;
            dst->setComp(p, fore == PATCOPY ? QPainter::CompositionMode_SourceOver
                                            : QPainter::RasterOp_SourceXorDestination);
            if (br.style() != Qt::SolidPattern)
                dst->applyBrushOrigin(p);
            p->fillRect(dstDev, br);
            dst->touch(dstDev);
            return TRUE;
        }
        default: break;
        }
    }

    // Source-only ROPs go straight through the painter.
    int comp = mask ? -1 : sourceComposition(fore);
    if (comp >= 0 && needSrc) {
        // Tells whether the painter can read the source image as it is. Mirroring, scaling,
        // flipped rows, a monochrome and colour mix, or a copy within one surface need the
        // separate image that sourceImage makes.
        bool direct = !mirrorX && !mirrorY && srcDev.size() == dstDev.size() && src->target && !src->flip &&
                      !sameSurface(src, dst) && src->targetMono == dst->targetMono &&
                      (src->target->format() == QImage::Format_RGB32 ||
                       src->target->format() == QImage::Format_ARGB32_Premultiplied);
        if (direct && comp == QPainter::CompositionMode_Source && copyRows(dst, dstDev, src, srcDev)) {
            dst->touch(dstDev);
            return TRUE;
        }
        dst->setComp(p, comp);
        if (direct) {
            p->drawImage(dstDev.topLeft(), *src->target, src->devToImage(srcDev));
        } else {
            QImage s = sourceImage(dst, src, srcDev, dstDev.size(), mirrorX, mirrorY);
            p->drawImage(dstDev.topLeft(), s);
        }
        dst->touch(dstDev);
        return TRUE;
    }

    // Everything else: compute each pixel from pattern, source and destination.
    QImage S = needSrc ? sourceImage(dst, src, srcDev, dstDev.size(), mirrorX, mirrorY) : QImage();
    bool needPat = ropUsesPattern(fore) || (mask && ropUsesPattern(back));
    QImage P = needPat ? patternImage(dst, dstDev) : QImage();
    // S, P and D all have the size of dstDev, so the loop below can use one x and y for the three.
    QImage D = ReadDeviceRect(dst, dstDev);
    QImage M;
    if (mask) {
        QImage mimg = ImageFromBitmap(mask);
        M = QImage(dstDev.size(), QImage::Format_RGB32);
        // Starting white makes pixels beyond the mask bitmap use the foreground code. The mask is
        // not scaled: one mask pixel stands for one device pixel.
        M.fill(0xFFFFFFFF);
        for (int y = 0; y < M.height(); ++y)
            for (int x = 0; x < M.width(); ++x)
                if (mimg.valid(xm + x, ym + y))
                    M.setPixel(x, y, mimg.pixel(xm + x, ym + y));
    }
    uint8_t cf = uint8_t(fore >> 16), cb = uint8_t(back >> 16);
    for (int y = 0; y < D.height(); ++y) {
        QRgb* d = reinterpret_cast<QRgb*>(D.scanLine(y));
        const QRgb* s = needSrc ? reinterpret_cast<const QRgb*>(S.constScanLine(y)) : nullptr;
        const QRgb* pp = needPat ? reinterpret_cast<const QRgb*>(P.constScanLine(y)) : nullptr;
        const QRgb* m = mask ? reinterpret_cast<const QRgb*>(M.constScanLine(y)) : nullptr;
        for (int x = 0; x < D.width(); ++x) {
            uint8_t code = (m && !(m[x] & 0xFFFFFF)) ? cb : cf;
            uint32_t r = ternaryRop(code, pp ? pp[x] : 0, s ? s[x] : 0, d[x]);
            // The operation also ran over the alpha byte, so the pixel is made opaque again.
            d[x] = 0xFF000000 | (r & 0xFFFFFF);
        }
    }
    WriteDevice(dst, dstDev, D);
    return TRUE;
}
} // namespace

BOOL BitBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    // One size is passed for both sides, yet the copy can still stretch when the two DCs map
    // logical units differently.
    return transfer(hdcDest, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop)
{
    return transfer(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    // There is no source DC here, so codes that read one are refused before transfer looks for it.
    if (ropUsesSource(rop & 0xFFFFFF))
        return FALSE;
    return transfer(hdc, x, y, w, h, nullptr, 0, 0, w, h, rop);
}

BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc, HBITMAP mask,
             int xMask, int yMask, DWORD rop)
{
    // Without a mask the background code has no use, and the call becomes an ordinary blit with
    // the low three bytes.
    if (!mask)
        return transfer(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, width, height, rop & 0xFFFFFF);
    if (!Lookup<BitmapObj>(mask))
        return FALSE;
    return transfer(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, width, height, rop, mask, xMask, yMask);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !bmi || !bits)
        return 0;
    QImage img = dibToImage(bmi, bits, usage, false);
    if (img.isNull())
        return 0;
    // ySrc counts from the bottom for bottom-up DIBs.
    int sy = bmi->bmiHeader.biHeight > 0 ? img.height() - ySrc - int(h) : ySrc;
    // The image is already top-down, so a bottom-up ySrc has been turned round: with height 100,
    // ySrc 0 and h 20, the copy starts at row 80.
    QImage part = img.copy(xSrc, sy, int(w), int(h));
    QPainter* p = dc->begin();
    if (!p)
        return int(lines);
    // The destination point is logical; the image keeps its size in device pixels.
    QPoint at = dc->toDevice(xDest, yDest);
    dc->setComp(p, QPainter::CompositionMode_Source);
    p->drawImage(at, part);
    dc->touch(QRect(at, part.size()));
    return int(lines);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !bmi || !bits)
        return 0;
    QImage img = dibToImage(bmi, bits, usage, false);
    if (img.isNull())
        return 0;
    int sy = bmi->bmiHeader.biHeight > 0 ? img.height() - ySrc - std::abs(srcHeight) : ySrc;
    // Go through a temporary memory DC so every ROP and mirroring case is shared with StretchBlt.
    HBITMAP tmp = BitmapFromImage(img);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, tmp);
    StretchBlt(hdc, xDest, yDest, destWidth, destHeight, mem, xSrc, sy, srcWidth, srcHeight, rop);
    // The old bitmap goes back into the memory DC first, because GDI does not allow a bitmap to be
    // deleted while it is selected.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(tmp);
    return std::abs(srcHeight);
}

// ---- alpha and colour-key transfers ---------------------------------------------------------------------------------------
BOOL AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, BLENDFUNCTION blend)
{
    DCObj* dst = DCFrom(hdcDest);
    DCObj* src = DCFrom(hdcSrc);
    // Negative sizes are refused, so mirroring does not arise here; zero sizes succeed without
    // drawing.
    if (!dst || !src || wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0 || blend.BlendOp != AC_SRC_OVER)
        return FALSE;
    if (!wDest || !hDest || !wSrc || !hSrc)
        return TRUE;
    QRect srcDev = src->rectToDevice(xSrc, ySrc, xSrc + wSrc, ySrc + hSrc);
    if (src->target && !src->deviceBounds().contains(srcDev))
        return FALSE; // Windows rejects source rectangles outside the surface
    QPainter* p = dst->begin();
    if (!p)
        return TRUE;
    QImage s = ReadDeviceRect(src, srcDev); // premultiplied, as AlphaBlend expects
    if (!(blend.AlphaFormat & AC_SRC_ALPHA) ||
        (src->target && src->target->format() != QImage::Format_ARGB32_Premultiplied)) {
        // Constant alpha only: the stored colour bytes are used as they are.
        QImage opaque(s.width(), s.height(), QImage::Format_RGB32);
        // Alpha is forced to opaque, so the constant alpha alone decides the blend.
        for (int y = 0; y < s.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(s.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < s.width(); ++x)
                out[x] = in[x] | 0xFF000000;
        }
        s = opaque;
    }
    dst->setComp(p, QPainter::CompositionMode_SourceOver);
    // A constant of 128 gives an opacity of about 0.5. It is set back to 1 below because the DC's
    // painter serves later calls too.
    p->setOpacity(blend.SourceConstantAlpha / 255.0);
    QRect dstDev = dst->rectToDevice(xDest, yDest, xDest + wDest, yDest + hDest);
    if (s.size() != dstDev.size())
        p->drawImage(dstDev, s.scaled(dstDev.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    else
        p->drawImage(dstDev.topLeft(), s);
    p->setOpacity(1.0);
    dst->touch(dstDev);
    return TRUE;
}

BOOL TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                    int hSrc, UINT transparent)
{
    DCObj* dst = DCFrom(hdcDest);
    DCObj* src = DCFrom(hdcSrc);
    if (!dst || !src || wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0)
        return FALSE;
    QPainter* p = dst->begin();
    if (!p)
        return TRUE;
    QRect srcDev = src->rectToDevice(xSrc, ySrc, xSrc + wSrc, ySrc + hSrc);
    QRect dstDev = dst->rectToDevice(xDest, yDest, xDest + wDest, yDest + hDest);
    if (srcDev.isEmpty() || dstDev.isEmpty())
        return TRUE;
    QImage s = ReadDeviceRect(src, srcDev);
    // The nearest-pixel scaling brings in no mixed colours, so the exact comparison with the key
    // still works afterwards.
    if (s.size() != dstDev.size())
        s = s.scaled(dstDev.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QRgb key = ColorRefToRgb(transparent) & 0xFFFFFF;
    for (int y = 0; y < s.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(s.scanLine(y));
        // Pixels of the key colour become 0, fully transparent, and SourceOver then leaves the
        // destination visible there.
        for (int x = 0; x < s.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == key ? 0 : (line[x] | 0xFF000000);
    }
    dst->setComp(p, QPainter::CompositionMode_SourceOver);
    p->drawImage(dstDev.topLeft(), s);
    dst->touch(dstDev);
    return TRUE;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX v, ULONG nVertices, PVOID mesh, ULONG nMesh, ULONG mode)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !v || !mesh)
        return FALSE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    dc->setComp(p, QPainter::CompositionMode_SourceOver);
    // Vertex colours are 16 bits per channel, and the high byte is the 8-bit value: 0xFF00 gives
    // 255.
    auto col = [](const TRIVERTEX& t) { return QColor(t.Red >> 8, t.Green >> 8, t.Blue >> 8); };
    if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
        auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
        for (ULONG i = 0; i < nMesh; ++i) {
            if (rects[i].UpperLeft >= nVertices || rects[i].LowerRight >= nVertices)
                return FALSE;
            const TRIVERTEX& a = v[rects[i].UpperLeft];
            const TRIVERTEX& b = v[rects[i].LowerRight];
            QPoint da = dc->toDevice(a.x, a.y), db = dc->toDevice(b.x, b.y);
            // The right and bottom edges are exclusive, while a QRect built from two points
            // includes its second one, hence the -1.
            QRect r(QPoint(std::min(da.x(), db.x()), std::min(da.y(), db.y())),
                    QPoint(std::max(da.x(), db.x()) - 1, std::max(da.y(), db.y()) - 1));
            if (r.isEmpty())
                continue;
            QImage img(r.size(), QImage::Format_RGB32);
            QColor ca = col(a), cb = col(b);
            bool horz = mode == GRADIENT_FILL_RECT_H;
            int n = horz ? r.width() : r.height();
            // The corners may be given in either order, or be swapped by the mapping; the colours
            // must then run the other way.
            bool reverse = horz ? da.x() > db.x() : da.y() > db.y();
            for (int k = 0; k < n; ++k) {
                // The first line has exactly a's colour and the last stops one step before b's:
                // with n = 100, t runs from 0 to 0.99. Reversed, k = 99 gives t = 0.
                double t = n > 1 ? double(k) / n : 0;
                if (reverse)
                    t = 1.0 - double(k + 1) / n;
                QRgb c = qRgb(int(ca.red() + (cb.red() - ca.red()) * t), int(ca.green() + (cb.green() - ca.green()) * t),
                              int(ca.blue() + (cb.blue() - ca.blue()) * t));
                if (horz)
                    for (int y = 0; y < r.height(); ++y)
                        reinterpret_cast<QRgb*>(img.scanLine(y))[k] = c;
                else
                    std::fill_n(reinterpret_cast<QRgb*>(img.scanLine(k)), r.width(), c);
            }
            p->drawImage(r.topLeft(), img);
            dc->touch(r);
        }
        return TRUE;
    }
    if (mode == GRADIENT_FILL_TRIANGLE) {
        auto* tris = static_cast<const GRADIENT_TRIANGLE*>(mesh);
        for (ULONG i = 0; i < nMesh; ++i) {
            if (tris[i].Vertex1 >= nVertices || tris[i].Vertex2 >= nVertices || tris[i].Vertex3 >= nVertices)
                return FALSE;
            // Vertices are logical; shade on the device.
            TRIVERTEX a = v[tris[i].Vertex1], b = v[tris[i].Vertex2], c = v[tris[i].Vertex3];
            for (TRIVERTEX* t : {&a, &b, &c}) {
                QPoint d = dc->toDevice(t->x, t->y);
                t->x = d.x();
                t->y = d.y();
            }
            QRect r(QPoint(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})),
                    QPoint(std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})));
            // Twice the signed area of the triangle. It is zero when the corners lie on one line,
            // and it is the divisor of the weights below.
            double den = double(b.y - c.y) * (a.x - c.x) + double(c.x - b.x) * (a.y - c.y);
            if (r.isEmpty() || den == 0)
                continue;
            QImage img(r.size(), QImage::Format_ARGB32_Premultiplied);
            // The image starts transparent so that pixels of the bounding box outside the triangle
            // leave the destination as it is.
            img.fill(0);
            for (int y = 0; y < r.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < r.width(); ++x) {
                    // Weights are taken at the pixel's centre. They add up to 1 and serve both to
                    // test and to shade: a negative one means the point lies outside.
                    double px = r.x() + x + 0.5, py = r.y() + y + 0.5;
                    double l1 = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / den;
                    double l2 = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / den;
                    double l3 = 1 - l1 - l2;
                    if (l1 < 0 || l2 < 0 || l3 < 0)
                        continue;
                    auto mix = [&](COLOR16 ca, COLOR16 cb, COLOR16 cc) {
                        // Dividing by 256 brings the 16-bit colour down to 8 bits, and the clamp
                        // absorbs rounding at the edges.
                        return std::clamp(int((l1 * ca + l2 * cb + l3 * cc) / 256), 0, 255);
                    };
                    line[x] = qRgb(mix(a.Red, b.Red, c.Red), mix(a.Green, b.Green, c.Green), mix(a.Blue, b.Blue, c.Blue));
                }
            }
            p->drawImage(r.topLeft(), img);
            dc->touch(r);
        }
        return TRUE;
    }
    return FALSE;
}

// ---- scrolling ---------------------------------------------------------------------------------------------------------------
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    // Distances and rectangles are logical; the work and the results are on the device.
    QPoint d = dc->toDevice(dx, dy) - dc->toDevice(0, 0);
    QRect bounds = dc->deviceBounds();
    // A missing scroll or clip rectangle stands for the whole device surface.
    QRegion S(scroll ? dc->rectToDevice(scroll->left, scroll->top, scroll->right, scroll->bottom) : bounds);
    QRegion C(clip ? dc->rectToDevice(clip->left, clip->top, clip->right, clip->bottom) : bounds);
    QRegion visible = dc->effectiveClip();
    // Visible pixels of the scroll rectangle land where they move to, inside the clip
    // rectangle; whatever of both rectangles got no pixels is uncovered.
    QRegion moved = ((S & visible).translated(d)) & C & visible;
    if (!moved.isEmpty() && dc->target) {
        QRect from = moved.boundingRect().translated(-d);
        // Source and target usually overlap, so the pixels are read into a separate image before
        // anything is drawn.
        QImage pixels = ReadDeviceRect(dc, from);
        if (QPainter* p = dc->begin()) {
            dc->setComp(p, QPainter::CompositionMode_Source);
            // The image covers a bounding rectangle, but only `moved` may change, so the painter
            // is clipped to it for this call.
            p->setClipRegion(moved, Qt::IntersectClip);
            p->drawImage(from.topLeft() + d, pixels);
            dc->geomDirty = true; // the painter's clip goes back to the DC's on the next call
            dc->touch(moved.boundingRect());
        }
    }
    // Scrolling a fully visible surface 100 high by dy = -10 fills rows 0 to 89 and leaves rows 90
    // to 99 uncovered.
    QRegion uncovered = ((S | S.translated(d)) & C & visible) - moved;
    // An update handle that is not a region is skipped, and the scroll still counts as done.
    if (RegionObj* r = Lookup<RegionObj>(update))
        r->rgn = uncovered;
    if (updateRect) {
        // QRect's right() and bottom() name the last pixel inside, so 1 is added for the exclusive
        // edges of a RECT.
        QRect b = uncovered.boundingRect();
        *updateRect = uncovered.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    }
    return TRUE;
}
