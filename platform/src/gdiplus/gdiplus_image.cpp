// Image, Bitmap, CachedBitmap and ImageAttributes over QImage.
#include "gdiplus/gdiplus_internal.h"

#include "gdi/gdi_internal.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <cstring>

namespace Gdiplus {

// ---- formats ---------------------------------------------------------------------------------
// Qt paints quickly only on RGB32 and premultiplied ARGB32, so narrower RGB
// formats are kept as RGB32 (LockBits converts), and 32bppARGB switches to
// premultiplied storage while a Graphics paints on it (see GpGraphics::painter).
QImage::Format StorageFormat(PixelFormat format)
{
    // A bitmap reports its PixelFormat while its pixels may sit in a wider layout chosen here, so
    // code working on stored pixels must ask the QImage for its format and depth. A 24bppRGB
    // bitmap, for instance, occupies 4 bytes per pixel. Format_Invalid marks an unsupported
    // format, and NewImage and ConvertForStorage turn it into a null image.
    switch (format) {
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB:
    case PixelFormat24bppRGB:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppRGB555: return QImage::Format_RGB32;
    case PixelFormat16bppARGB1555: return QImage::Format_ARGB32;
    case PixelFormat16bppGrayScale: return QImage::Format_Grayscale16;
    case PixelFormat8bppIndexed:
    // 4bpp pixels take a whole byte each in storage, with a 16-entry default palette.
    case PixelFormat4bppIndexed: return QImage::Format_Indexed8;
    case PixelFormat1bppIndexed: return QImage::Format_Mono;
    case PixelFormat48bppRGB: return QImage::Format_RGBX64;
    case PixelFormat64bppARGB: return QImage::Format_RGBA64;
    case PixelFormat64bppPARGB: return QImage::Format_RGBA64_Premultiplied;
    default: return QImage::Format_Invalid;
    }
}

namespace {
// The layout LockBits hands out for a format (Windows' byte order).
QImage::Format LockFormat(PixelFormat format)
{
    // Narrower than StorageFormat: 4bppIndexed, 16bppARGB1555, 16bppGrayScale and the 48 and 64
    // bit formats can be stored but give Format_Invalid here, so LockBits refuses them. Where the
    // two tables differ, as with 24bppRGB (BGR888 against RGB32), a lock on a bitmap that owns its
    // pixels goes through a converted copy.
    switch (format) {
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat24bppRGB: return QImage::Format_BGR888;
    case PixelFormat16bppRGB565: return QImage::Format_RGB16;
    case PixelFormat16bppRGB555: return QImage::Format_RGB555;
    case PixelFormat8bppIndexed: return QImage::Format_Indexed8;
    case PixelFormat1bppIndexed: return QImage::Format_Mono;
    default: return QImage::Format_Invalid;
    }
}

// Entry 0 is black in each of the three palettes, which NewImage relies on when it fills indexed
// images with 0.
QVector<QRgb> DefaultPalette(PixelFormat format)
{
    QVector<QRgb> pal;
    if (format == PixelFormat1bppIndexed) {
        pal = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (format == PixelFormat4bppIndexed) {
        static const QRgb vga[16] = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                     0xff008080, 0xff808080, 0xffc0c0c0, 0xffff0000, 0xff00ff00, 0xffffff00,
                                     0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
        pal = QVector<QRgb>(vga, vga + 16);
    } else {
        // Halftone: a 6x6x6 cube plus greys.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    pal.push_back(qRgb(r * 51, g * 51, b * 51));
        // The cube takes entries 0 to 215, and the 40 greys run evenly from black to white: entry
        // 216 gives 0 * 255 / 39 = 0, entry 229 gives 13 * 255 / 39 = 85 and entry 255 gives 39 *
        // 255 / 39 = 255.
        while (pal.size() < 256) {
            int v = int((pal.size() - 216) * 255 / 39);
            pal.push_back(qRgb(v, v, v));
        }
    }
    return pal;
}

// `src` converted for storage as `format`.
QImage ConvertForStorage(const QImage& src, PixelFormat format)
{
    QImage::Format qf = StorageFormat(format);
    // A null result stands for both an unsupported format and a null source, so callers have to
    // test for it.
    if (qf == QImage::Format_Invalid || src.isNull())
        return QImage();
    if (qf == QImage::Format_Indexed8 || qf == QImage::Format_Mono) {
        // With the layout already right, the copy keeps the source's own colour table. The default
        // palette is used only when colours have to be matched to indexes.
        if (src.format() == qf)
            return src.copy();
        return src.convertToFormat(qf, DefaultPalette(format));
    }
    QImage out = src.convertToFormat(qf);
    // convertToFormat hands back the same shared data when the format already matches. Equal data
    // pointers reveal that case.
    if (out.constBits() == src.constBits())
        out = src.copy(); // never share pixels with the source
    return out;
}

// Works in place and leaves images outside the three 32-bit layouts untouched, because the loop
// treats each pixel as one QRgb.
void ForceOpaque(QImage& img)
{
    if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32 &&
        img.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] |= 0xff000000u;
    }
}

// 32-bit pixels taken as they are with alpha ignored, as GDI+ reads DDBs and
// 32-bit DIBs.
QImage OpaqueCopy(const QImage& src)
{
    QImage s = src;
    if (s.format() != QImage::Format_RGB32 && s.format() != QImage::Format_ARGB32 &&
        s.format() != QImage::Format_ARGB32_Premultiplied)
        s = s.convertToFormat(QImage::Format_RGB32);
    QImage out(s.size(), QImage::Format_RGB32);
    // Rows are copied as raw bytes because a format conversion could rescale the colours by their
    // alpha. A pixel 0x00102030 becomes 0xff102030, with its colour bytes unchanged. Going row by
    // row also copes with source and target having different strides.
    for (int y = 0; y < s.height(); ++y)
        std::memcpy(out.scanLine(y), s.constScanLine(y), size_t(s.width()) * 4);
    ForceOpaque(out);
    return out;
}

// Returns the address of one of the global format GUIDs, not a copy, so LoadImageData can compare
// pointers. Data with no known signature yields ImageFormatUndefined and is still passed to the
// decoder.
const GUID* SniffFormat(const QByteArray& b)
{
    // Some signatures contain zero bytes, so the length is passed explicitly and the comparison
    // uses memcmp instead of a string function. Input shorter than the signature simply does not
    // match.
    auto starts = [&](const char* sig, int n) { return b.size() >= n && std::memcmp(b.constData(), sig, size_t(n)) == 0; };
    if (starts("\x89PNG", 4))
        return &ImageFormatPNG;
    // Four characters are enough to cover both GIF87a and GIF89a.
    if (starts("GIF8", 4))
        return &ImageFormatGIF;
    if (starts("\xFF\xD8", 2))
        return &ImageFormatJPEG;
    if (starts("BM", 2))
        return &ImageFormatBMP;
    if (starts("\0\0\1\0", 4) || starts("\0\0\2\0", 4))
        return &ImageFormatIcon;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return &ImageFormatTIFF;
    return &ImageFormatUndefined;
}
} // namespace

// Returns a null image for an unsupported format, a non-positive size or a failed allocation. The
// Bitmap constructor tells these apart by checking the arguments again.
QImage NewImage(int width, int height, PixelFormat format)
{
    QImage::Format qf = StorageFormat(format);
    if (qf == QImage::Format_Invalid || width <= 0 || height <= 0)
        return QImage();
    QImage img(width, height, qf);
    if (img.isNull())
        return img;
    if (qf == QImage::Format_Indexed8 || qf == QImage::Format_Mono) {
        // QImage leaves new pixels uninitialised and indexed images without a palette, so both are
        // set here. New bitmaps start fully transparent if their format has alpha and black
        // otherwise.
        img.setColorTable(DefaultPalette(format));
        img.fill(0);
    } else if (IsAlphaPixelFormat(format)) {
        img.fill(Qt::transparent);
    } else {
        img.fill(Qt::black);
    }
    return img;
}

// Derives the reported pixel format from what the decoder produced and sets it together with img,
// so the two stay consistent. Indexed images are handled before the alpha test, so one with
// transparent palette entries stays 8bppIndexed instead of growing to 32 bits.
void AdoptDecoded(GpImage& gi, QImage decoded)
{
    switch (decoded.format()) {
    case QImage::Format_Indexed8:
        gi.format = PixelFormat8bppIndexed;
        gi.img = decoded;
        return;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        gi.format = PixelFormat1bppIndexed;
        // MonoLSB stores the bits of a byte in reverse order. Converting to Mono gives the single
        // 1bpp layout that StorageFormat and LockFormat use.
        gi.img = decoded.convertToFormat(QImage::Format_Mono);
        return;
    default:
        break;
    }
    if (decoded.hasAlphaChannel()) {
        gi.format = PixelFormat32bppARGB;
        gi.img = decoded.convertToFormat(QImage::Format_ARGB32);
    } else {
        gi.format = PixelFormat24bppRGB;
        gi.img = decoded.convertToFormat(QImage::Format_RGB32);
    }
}

// Fills gi from encoded bytes and returns false if nothing could be decoded. rawFormat is set
// before decoding, so it may be filled in even on failure; LoadImageFile's callers then delete the
// whole GpImage.
bool LoadImageData(GpImage& gi, const QByteArray& bytes)
{
    const GUID* raw = SniffFormat(bytes);
    gi.rawFormat = *raw;
    // GIFs get their own path because they may hold several frames. Other formats are decoded to a
    // single image.
    if (raw == &ImageFormatGIF) {
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, "gif");
        std::vector<QImage> frames;
        std::vector<int> delays;
        for (;;) {
            QImage f = reader.read();
            // A null frame ends the loop, whether the data is finished or a frame cannot be read.
            // Frames decoded up to that point are kept.
            if (f.isNull())
                break;
            frames.push_back(f);
            // Qt gives the delay in milliseconds, while the frame delay property counts hundredths
            // of a second: 100 ms is stored as 10. Negative values become 0.
            delays.push_back(std::max(0, reader.nextImageDelay() / 10));
        }
        if (frames.empty())
            return false;
        // Qt reports endless looping as -1, which is stored as 0.
        gi.loopCount = std::max(0, reader.loopCount());
        AdoptDecoded(gi, frames.front());
        // frames and delays stay empty for a single-frame GIF. The rest of the class reads an
        // empty frames as "one frame, no animation properties". The move has to come after
        // AdoptDecoded has used the first frame.
        if (frames.size() > 1) {
            gi.frames = std::move(frames);
            gi.delays = std::move(delays);
        }
        return true;
    }
    QImage img = platform::gdi::DecodeImage(bytes);
    if (img.isNull())
        return false;
    AdoptDecoded(gi, img);
    return true;
}

// Existence is checked before opening so that a missing file and an unreadable one give different
// statuses. The content is read into memory in one go, so the file does not stay open once loading
// is done.
Status LoadImageFile(GpImage& gi, const WCHAR* filename)
{
    if (!filename)
        return InvalidParameter;
    QString path = FilePathFromWide(filename);
    QFile file(path);
    if (!file.exists())
        return FileNotFound;
    if (!file.open(QIODevice::ReadOnly))
        return AccessDenied;
    QByteArray bytes = file.readAll();
    if (!LoadImageData(gi, bytes))
        return OutOfMemory; // what GDI+ answers for data it cannot decode
    // Makes GetFlags report the image as read-only and as having a real pixel size.
    gi.fromFile = true;
    return Ok;
}

// ---- GpImage -------------------------------------------------------------------------------------------
GpImage::~GpImage()
{
    // The loop runs over a copy of the list, so a change to users during detachImage cannot
    // invalidate the iteration. Detaching is needed because these Graphics objects would otherwise
    // go on referring to a destroyed image.
    std::vector<GpGraphics*> us = users;
    for (GpGraphics* g : us)
        g->detachImage();
}

// Has to run before pixels are accessed directly or img is replaced, as LockBits, SetPixel,
// RotateFlip and SelectActiveFrame do. Without an owner it does nothing.
void GpImage::endPainter()
{
    if (painterOwner)
        painterOwner->endPainter();
}

// Does not signal failure with a null pointer: if the conversion yields no image, the caller gets
// a Bitmap without a native image and with status InvalidParameter. The pixels are a private copy
// of img.
Bitmap* NewBitmapFromQImage(const QImage& img, PixelFormat format)
{
    auto* gi = new GpImage;
    gi->format = format;
    gi->rawFormat = ImageFormatMemoryBMP;
    gi->img = ConvertForStorage(img, format);
    if (gi->img.isNull()) {
        delete gi;
        return GpAccess::newBitmap(nullptr, InvalidParameter);
    }
    return GpAccess::newBitmap(gi, Ok);
}

// Returns img itself unless it is stored as plain ARGB32; in that case a premultiplied copy is
// returned. The result is meant for reading, since changes to the cached copy do not reach the
// image.
QImage ImageForDrawing(Image* image)
{
    GpImage* gi = GpAccess::image(image);
    if (!gi)
        return QImage();
    if (gi->img.format() != QImage::Format_ARGB32)
        return gi->img;
    // Qt blends premultiplied pixels much faster; keep such a copy around.
    if (gi->drawCache.isNull() || gi->drawCacheKey != gi->img.cacheKey()) {
        // QImage changes its cacheKey when it is modified through its own methods, so a differing
        // key means the copy is stale. Writes through a raw pointer leave the key alone, which is
        // why UnlockBits drops the cache itself.
        gi->drawCache = gi->img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        gi->drawCacheKey = gi->img.cacheKey();
    }
    return gi->drawCache;
}

namespace {
// Produces an independent image with its own pixels. Lock state, drawing cache, attached Graphics
// and the external flag are left out on purpose: they belong to the source object and its memory.
GpImage* CloneNative(const GpImage& src)
{
    auto* gi = new GpImage;
    // External pixels are in the caller's LockFormat layout, so they are converted to the storage
    // layout. A clone therefore no longer depends on the caller's buffer. Owned pixels are already
    // in a usable layout and are copied as they are.
    gi->img = src.external ? ConvertForStorage(src.img, src.format) : src.img.copy();
    if (gi->img.isNull())
        gi->img = src.img.copy();
    gi->format = src.format;
    gi->rawFormat = src.rawFormat;
    gi->dpiX = src.dpiX;
    gi->dpiY = src.dpiY;
    gi->fromFile = src.fromFile;
    gi->frames = src.frames;
    gi->frame = src.frame;
    gi->delays = src.delays;
    gi->loopCount = src.loopCount;
    return gi;
}
} // namespace

// ---- Image ------------------------------------------------------------------------------------------------
Image::Image(GpImage* image, Status status) : nativeImage(image), lastResult(status), loadStatus(status) {}

// Construction does not throw on a load failure. The object then has a null nativeImage, which the
// other methods check for, and the reason is kept in lastResult and loadStatus.
Image::Image(const WCHAR* filename, BOOL useEmbeddedColorManagement)
    : nativeImage(new GpImage), lastResult(Ok), loadStatus(Ok)
{
    (void)useEmbeddedColorManagement;
    Status s = LoadImageFile(*nativeImage, filename);
    if (s != Ok) {
        delete nativeImage;
        nativeImage = nullptr;
    }
    lastResult = loadStatus = s;
}

Image::~Image() { delete nativeImage; }

// Returns an object even if loading failed, so callers must check its status instead of testing
// for null. The caller owns the result.
Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement)
{
    return new Image(filename, useEmbeddedColorManagement);
}

// Records failures only. A later successful call does not wipe out an earlier error, which stays
// until GetLastStatus fetches it. It returns its argument so that methods can record and return in
// one statement.
Status Image::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

Image* Image::Clone()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    // The copy is created as a Bitmap even when called through a plain Image, and it includes the
    // frames, delays and resolution.
    return GpAccess::newBitmap(CloneNative(*nativeImage), Ok);
}

// Writes the current img only, so an animated image is saved as its active frame.
Status Image::Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams)
{
    if (!nativeImage || !filename || !clsidEncoder)
        return SetStatus(InvalidParameter);
    const char* fmt = EncoderFormatName(clsidEncoder);
    if (!fmt)
        return SetStatus(FileNotFound); // no such encoder
    QImageWriter writer(FilePathFromWide(filename), fmt);
    if (encoderParams) {
        for (UINT i = 0; i < encoderParams->Count; ++i) {
            const EncoderParameter& p = encoderParams->Parameter[i];
            // Quality is the one encoder parameter used here; others are skipped without an error.
            // GUIDs are compared by content because the caller passes its own copy.
            if (std::memcmp(&p.Guid, &EncoderQuality, sizeof(GUID)) == 0 && p.NumberOfValues >= 1 && p.Value)
                writer.setQuality(int(*static_cast<const ULONG*>(p.Value)));
        }
    }
    if (!writer.canWrite() && writer.error() == QImageWriter::UnsupportedFormatError)
        return SetStatus(NotImplemented);
    QImage out = nativeImage->img;
    // JPEG and BMP are written without alpha. An indexed image with transparent palette entries
    // counts as having alpha as well and is widened to RGB32.
    if (qstrcmp(fmt, "jpeg") == 0 || qstrcmp(fmt, "bmp") == 0) {
        if (out.hasAlphaChannel())
            out = out.convertToFormat(QImage::Format_RGB32);
    }
    // A device error, such as a file that cannot be opened for writing, is reported as
    // AccessDenied; other write errors become Win32Error.
    if (!writer.write(out))
        return SetStatus(writer.error() == QImageWriter::DeviceError ? AccessDenied : Win32Error);
    return Ok;
}

UINT Image::GetWidth()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return UINT(nativeImage->img.width());
}

UINT Image::GetHeight()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return UINT(nativeImage->img.height());
}

Status Image::GetPhysicalDimension(SizeF* size)
{
    if (!size || !nativeImage)
        return SetStatus(InvalidParameter);
    *size = SizeF(REAL(nativeImage->img.width()), REAL(nativeImage->img.height()));
    return Ok;
}

Status Image::GetBounds(RectF* srcRect, Unit* srcUnit)
{
    if (!srcRect || !srcUnit || !nativeImage)
        return SetStatus(InvalidParameter);
    *srcRect = RectF(0, 0, REAL(nativeImage->img.width()), REAL(nativeImage->img.height()));
    *srcUnit = UnitPixel;
    return Ok;
}

REAL Image::GetHorizontalResolution()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return nativeImage->dpiX;
}

REAL Image::GetVerticalResolution()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return nativeImage->dpiY;
}

// Alpha is taken from both the declared format and the stored image, so an 8bpp image with
// transparent palette entries is reported as having alpha although its PixelFormat has none.
UINT Image::GetFlags()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    UINT f = ImageFlagsColorSpaceRGB;
    if (IsAlphaPixelFormat(nativeImage->format) || nativeImage->img.hasAlphaChannel())
        f |= ImageFlagsHasAlpha;
    if (nativeImage->fromFile)
        f |= ImageFlagsHasRealPixelSize | ImageFlagsReadOnly;
    return f;
}

Status Image::GetRawFormat(GUID* format)
{
    if (!format || !nativeImage)
        return SetStatus(InvalidParameter);
    *format = nativeImage->rawFormat;
    return Ok;
}

PixelFormat Image::GetPixelFormat()
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return PixelFormatUndefined;
    }
    return nativeImage->format;
}

ImageType Image::GetType() const { return nativeImage ? ImageTypeBitmap : ImageTypeUnknown; }

Image* Image::GetThumbnailImage(UINT thumbWidth, UINT thumbHeight, GetThumbnailImageAbort callback,
                                VOID* callbackData)
{
    (void)callback;
    (void)callbackData;
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    // Two zeros select the default of 120 x 120. If just one side is 0, it is raised to 1, so 0 x
    // 50 gives a thumbnail of 1 x 50.
    if (thumbWidth == 0 && thumbHeight == 0)
        thumbWidth = thumbHeight = 120;
    // Smooth scaling mixes neighbouring pixels, and with premultiplied values fully transparent
    // ones add no colour to the edges.
    QImage src = nativeImage->img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage t = src.scaled(int(thumbWidth ? thumbWidth : 1), int(thumbHeight ? thumbHeight : 1), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
    return NewBitmapFromQImage(t, PixelFormat32bppPARGB);
}

// The value is read as bits: the low two count clockwise quarter turns, and bit 2 adds a
// horizontal mirror after the turn. Value 5 turns by 90 degrees and then mirrors; value 6 turns by
// 180 degrees and mirrors, which equals a vertical flip.
Status Image::RotateFlip(RotateFlipType rotateFlipType)
{
    if (!nativeImage)
        return SetStatus(InvalidParameter);
    int t = int(rotateFlipType);
    if (t < 0 || t > 7)
        return SetStatus(InvalidParameter);
    GpImage& gi = *nativeImage;
    gi.endPainter();
    QImage::Format fmt = gi.img.format();
    QImage img = gi.img;
    int quarter = t & 3;
    if (quarter) {
        QTransform r;
        r.rotate(90.0 * quarter);
        img = img.transformed(r);
    }
    if (t & 4)
        img = img.mirrored(true, false);
    // transformed may return another format, for example for indexed images. Converting back keeps
    // the storage in line with gi.format. The original colour table is still available because
    // gi.img is replaced only afterwards.
    if (img.format() != fmt)
        img = (fmt == QImage::Format_Indexed8 || fmt == QImage::Format_Mono)
                  ? img.convertToFormat(fmt, gi.img.colorTable())
                  : img.convertToFormat(fmt);
    gi.img = img;
    return Ok;
}

UINT Image::GetFrameDimensionsCount() { return nativeImage ? 1 : 0; }

Status Image::GetFrameDimensionsList(GUID* dimensionIDs, UINT count)
{
    if (!nativeImage || !dimensionIDs || count < 1)
        return SetStatus(InvalidParameter);
    // rawFormat holds a copy of the GUID, so its bytes are compared, not its address. GIFs report
    // the time dimension and everything else the page dimension.
    dimensionIDs[0] = std::memcmp(&nativeImage->rawFormat, &ImageFormatGIF, sizeof(GUID)) == 0 ? FrameDimensionTime
                                                                                              : FrameDimensionPage;
    return Ok;
}

UINT Image::GetFrameCount(const GUID* dimensionID)
{
    (void)dimensionID;
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return nativeImage->frames.empty() ? 1 : UINT(nativeImage->frames.size());
}

// Replaces the working image with a decoded frame. Changes made to img are not written back to
// frames, so leaving a frame and selecting it again brings back its decoded content. Selecting the
// current frame returns early and keeps such changes.
Status Image::SelectActiveFrame(const GUID* dimensionID, UINT frameIndex)
{
    (void)dimensionID;
    if (!nativeImage)
        return SetStatus(InvalidParameter);
    GpImage& gi = *nativeImage;
    UINT n = gi.frames.empty() ? 1 : UINT(gi.frames.size());
    if (frameIndex >= n)
        return SetStatus(InvalidParameter);
    if (gi.frames.empty() || int(frameIndex) == gi.frame)
        return Ok;
    gi.endPainter();
    // Frames of one file can decode to different formats. If the image was 24bppRGB and the new
    // frame has alpha, AdoptDecoded would switch it to 32bppARGB; the frame is converted back so
    // that the reported format stays the same while frames change.
    PixelFormat keep = gi.format;
    AdoptDecoded(gi, gi.frames[frameIndex]);
    if (gi.format != keep && StorageFormat(keep) != QImage::Format_Invalid) {
        gi.img = ConvertForStorage(gi.img, keep);
        gi.format = keep;
    }
    gi.frame = int(frameIndex);
    return Ok;
}

namespace {
// The properties offered are the two that describe an animation, so single-frame images have none.
// This list has to agree with PropertyValueSize, which decides whether GetPropertyItem finds an
// id.
std::vector<PROPID> PropertyIds(const GpImage& gi)
{
    std::vector<PROPID> ids;
    if (!gi.frames.empty()) {
        ids.push_back(PropertyTagFrameDelay);
        ids.push_back(PropertyTagLoopCount);
    }
    return ids;
}

// Size of the value alone, without the PropertyItem header; 0 means the image does not have the
// property. Delays take 4 bytes per frame, so 3 frames need 12 bytes, and the loop count is one
// 16-bit value.
UINT PropertyValueSize(const GpImage& gi, PROPID id)
{
    if (gi.frames.empty())
        return 0;
    if (id == PropertyTagFrameDelay)
        return UINT(gi.delays.size() * 4);
    if (id == PropertyTagLoopCount)
        return 2;
    return 0;
}
} // namespace

UINT Image::GetPropertyCount()
{
    if (!nativeImage)
        return 0;
    return UINT(PropertyIds(*nativeImage).size());
}

Status Image::GetPropertyIdList(UINT numOfProperty, PROPID* list)
{
    if (!nativeImage || !list)
        return SetStatus(InvalidParameter);
    auto ids = PropertyIds(*nativeImage);
    // The count has to match exactly, so callers ask GetPropertyCount first.
    if (numOfProperty != ids.size())
        return SetStatus(InvalidParameter);
    for (size_t i = 0; i < ids.size(); ++i)
        list[i] = ids[i];
    return Ok;
}

UINT Image::GetPropertyItemSize(PROPID propId)
{
    if (!nativeImage)
        return 0;
    UINT v = PropertyValueSize(*nativeImage, propId);
    if (v == 0) {
        SetStatus(PropertyNotFound);
        return 0;
    }
    // Header and value share one block, the layout GetPropertyItem fills. Callers allocate this
    // many bytes and pass the same size on.
    return UINT(sizeof(PropertyItem)) + v;
}

Status Image::GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer)
{
    if (!nativeImage || !buffer)
        return SetStatus(InvalidParameter);
    UINT v = PropertyValueSize(*nativeImage, propId);
    if (v == 0)
        return SetStatus(PropertyNotFound);
    if (propSize < sizeof(PropertyItem) + v)
        return SetStatus(InvalidParameter);
    buffer->id = propId;
    buffer->length = v;
    // The value lies directly behind the header in the caller's buffer, so it stays valid as long
    // as that buffer and must not be freed separately.
    buffer->value = reinterpret_cast<BYTE*>(buffer) + sizeof(PropertyItem);
    if (propId == PropertyTagFrameDelay) {
        buffer->type = PropertyTagTypeLong;
        auto* out = static_cast<uint32_t*>(buffer->value);
        for (size_t i = 0; i < nativeImage->delays.size(); ++i)
            out[i] = uint32_t(nativeImage->delays[i]);
    } else {
        buffer->type = PropertyTagTypeShort;
        uint16_t loops = uint16_t(nativeImage->loopCount);
        std::memcpy(buffer->value, &loops, 2);
    }
    return Ok;
}

// Reading the status also resets it to Ok, so a second call in a row returns Ok. loadStatus is not
// touched.
Status Image::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

// ---- Bitmap ------------------------------------------------------------------------------------------------
Bitmap::Bitmap(const WCHAR* filename, BOOL useIcm) : Image(new GpImage, Ok)
{
    (void)useIcm;
    Status s = LoadImageFile(*nativeImage, filename);
    if (s != Ok) {
        delete nativeImage;
        nativeImage = nullptr;
    }
    lastResult = loadStatus = s;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format) : Image(nullptr, Ok)
{
    QImage img = NewImage(width, height, format);
    if (img.isNull()) {
        // With valid arguments, a null image means the pixels could not be allocated, hence
        // OutOfMemory. Bad sizes or formats give InvalidParameter.
        lastResult = loadStatus = (width > 0 && height > 0 && StorageFormat(format) != QImage::Format_Invalid)
                                      ? OutOfMemory
                                      : InvalidParameter;
        return;
    }
    nativeImage = new GpImage;
    nativeImage->img = img;
    nativeImage->format = format;
    nativeImage->rawFormat = ImageFormatMemoryBMP;
}

// Three outcomes: without scan0 the bitmap owns fresh pixels; with a layout QImage can address it
// wraps the caller's memory; otherwise it copies the rows once, and later drawing does not reach
// the caller's buffer.
Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) : Image(nullptr, Ok)
{
    QImage::Format qf = StorageFormat(format);
    if (width <= 0 || height <= 0 || qf == QImage::Format_Invalid) {
        lastResult = loadStatus = InvalidParameter;
        return;
    }
    if (!scan0) {
        QImage img = NewImage(width, height, format);
        nativeImage = new GpImage;
        nativeImage->img = img;
        nativeImage->format = format;
        nativeImage->rawFormat = ImageFormatMemoryBMP;
        return;
    }
    QImage::Format lf = LockFormat(format);
    int bpp = int(GetPixelFormatSize(format));
    // Bytes needed for one row, rounded up to whole bytes. For 5 pixels at 24bpp this is (120 + 7)
    // / 8 = 15. A stride of 15 still fails the multiple-of-4 test below, while 16 passes.
    qsizetype minStride = (qsizetype(width) * bpp + 7) / 8;
    nativeImage = new GpImage;
    nativeImage->format = format;
    nativeImage->rawFormat = ImageFormatMemoryBMP;
    if (lf != QImage::Format_Invalid && stride >= minStride && stride % 4 == 0) {
        // Painting goes straight into the caller's memory, as on Windows.
        nativeImage->img = QImage(scan0, width, height, stride, lf);
        // QImage does not take ownership of the buffer, so the caller must keep it alive as long
        // as the bitmap. The flag stops LockBits and SetPixel from converting the image in place,
        // which would move it to new memory and cut the link to the buffer.
        nativeImage->external = true;
        if (lf == QImage::Format_Indexed8 || lf == QImage::Format_Mono)
            nativeImage->img.setColorTable(DefaultPalette(format));
        return;
    }
    // Bottom-up (negative stride) or unusual layouts: a copy of the pixels.
    QImage img = NewImage(width, height, format);
    if (lf != QImage::Format_Invalid) {
        for (int y = 0; y < height; ++y) {
            // With a negative stride, scan0 points to the top row and later rows lie at lower
            // addresses. The signed product handles this: with a stride of -16, row 2 starts at
            // scan0 - 32. QImage wraps one row at a time, so it needs just the absolute stride.
            const BYTE* row = scan0 + qsizetype(y) * stride;
            QImage line(row, width, 1, std::abs(stride), lf);
            QImage conv = ConvertForStorage(line, format);
            // Each row is converted to the storage layout before copying. The smaller of the two
            // strides bounds the copy, since the one-row image may have a different stride.
            std::memcpy(img.scanLine(y), conv.constScanLine(0), size_t(std::min(img.bytesPerLine(), conv.bytesPerLine())));
        }
    }
    nativeImage->img = img;
}

Bitmap::Bitmap(INT width, INT height, Graphics* target) : Bitmap(width, height, PixelFormat32bppPARGB)
{
    (void)target;
}

Bitmap::Bitmap(HBITMAP hbm, HPALETTE hpal) : Image(nullptr, Ok)
{
    (void)hpal;
    QImage src = hbm ? platform::gdi::ImageFromBitmap(hbm) : QImage();
    if (src.isNull()) {
        lastResult = loadStatus = InvalidParameter;
        return;
    }
    nativeImage = new GpImage;
    nativeImage->img = OpaqueCopy(src); // GDI+ ignores the alpha of GDI bitmaps
    nativeImage->format = PixelFormat32bppRGB;
    nativeImage->rawFormat = ImageFormatMemoryBMP;
}

Bitmap::Bitmap(HICON hicon) : Image(nullptr, Ok)
{
    QImage src = hicon ? platform::gdi::IconImage(hicon) : QImage();
    if (src.isNull()) {
        lastResult = loadStatus = InvalidParameter;
        return;
    }
    nativeImage = new GpImage;
    // Icons keep their alpha, unlike the HBITMAP constructor, which makes the pixels opaque.
    nativeImage->img = src.convertToFormat(QImage::Format_ARGB32);
    nativeImage->format = PixelFormat32bppARGB;
    nativeImage->rawFormat = ImageFormatMemoryBMP;
}

Bitmap::Bitmap(const BITMAPINFO* gdiBitmapInfo, VOID* gdiBitmapData) : Image(nullptr, Ok)
{
    if (!gdiBitmapInfo || !gdiBitmapData) {
        lastResult = loadStatus = InvalidParameter;
        return;
    }
    const BITMAPINFOHEADER& h = gdiBitmapInfo->bmiHeader;
    // A zero biClrUsed means a full palette for up to 8 bits per pixel, so 8bpp has 256 entries.
    // With a 40-byte header and no masks, the pixels then follow after 40 + 256 * 4 = 1064 bytes.
    size_t colors = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? (size_t(1) << h.biBitCount) : 0);
    // BI_BITFIELDS places three 4-byte colour masks after the header.
    size_t extra = h.biCompression == BI_BITFIELDS ? 12 : 0;
    size_t headerSize = h.biSize + extra + colors * 4;
    // DIB rows are padded to 4 bytes: 5 pixels at 24bpp are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes. The height may be negative for top-down images, hence the absolute value when
    // the total is computed.
    size_t stride = ((size_t(std::abs(h.biWidth)) * h.biBitCount + 31) / 32) * 4;
    size_t bits = h.biSizeImage && h.biCompression != BI_RGB ? h.biSizeImage : stride * size_t(std::abs(h.biHeight));
    // The decoder expects header, palette and pixels in one block, while the caller passes the
    // pixels separately, so the two parts are joined here.
    QByteArray packed;
    packed.append(reinterpret_cast<const char*>(gdiBitmapInfo), qsizetype(headerSize));
    packed.append(static_cast<const char*>(gdiBitmapData), qsizetype(bits));
    QImage img = platform::gdi::DecodePackedDib(packed.constData(), size_t(packed.size()));
    if (img.isNull()) {
        lastResult = loadStatus = InvalidParameter;
        return;
    }
    nativeImage = new GpImage;
    nativeImage->rawFormat = ImageFormatMemoryBMP;
    switch (h.biBitCount) {
    case 32:
        // The fourth byte of a 32-bit DIB is ignored, so the bitmap is made opaque and reported as
        // 32bppRGB.
        nativeImage->img = OpaqueCopy(img);
        nativeImage->format = PixelFormat32bppRGB;
        break;
    case 24:
        nativeImage->img = img.convertToFormat(QImage::Format_RGB32);
        nativeImage->format = PixelFormat24bppRGB;
        break;
    case 16:
        nativeImage->img = img.convertToFormat(QImage::Format_RGB555);
        nativeImage->format = PixelFormat16bppRGB555;
        break;
    default:
        // Lower bit depths take their format from the decoded image, which can keep them indexed.
        AdoptDecoded(*nativeImage, img);
        break;
    }
}

Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useIcm) { return new Bitmap(filename, useIcm); }
Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new Bitmap(hbm, hpal); }
Bitmap* Bitmap::FromHICON(HICON hicon) { return new Bitmap(hicon); }
Bitmap* Bitmap::FromBITMAPINFO(const BITMAPINFO* gdiBitmapInfo, VOID* gdiBitmapData)
{
    return new Bitmap(gdiBitmapInfo, gdiBitmapData);
}

Image* Bitmap::Clone() { return Image::Clone(); }

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format)
{
    if (!nativeImage) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    QRect r(rect.X, rect.Y, rect.Width, rect.Height);
    // The rectangle must lie fully inside the image; it is not clipped. An empty or overlapping
    // one is reported as OutOfMemory, not InvalidParameter.
    if (r.isEmpty() || !nativeImage->img.rect().contains(r)) {
        SetStatus(OutOfMemory);
        return nullptr;
    }
    if (format == PixelFormatDontCare)
        format = nativeImage->format;
    QImage img = ConvertForStorage(nativeImage->img.copy(r), format);
    if (img.isNull()) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    auto* gi = new GpImage;
    gi->img = img;
    gi->format = format;
    // A partial clone counts as a memory bitmap even if its source came from a file. Only the
    // resolution is carried over, not frames or the file flag.
    gi->rawFormat = ImageFormatMemoryBMP;
    gi->dpiX = nativeImage->dpiX;
    gi->dpiY = nativeImage->dpiY;
    return new Bitmap(gi, Ok);
}

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format)
{
    return Clone(Rect(x, y, width, height), format);
}

Bitmap* Bitmap::Clone(const RectF& rect, PixelFormat format)
{
    // Position and size are rounded separately, halves away from zero: X = 1.5 and Width = 2.5
    // become 2 and 3. The integer overload then checks the result against the image bounds.
    return Clone(Rect(INT(std::lround(rect.X)), INT(std::lround(rect.Y)), INT(std::lround(rect.Width)),
                      INT(std::lround(rect.Height))),
                 format);
}

Bitmap* Bitmap::Clone(REAL x, REAL y, REAL width, REAL height, PixelFormat format)
{
    return Clone(RectF(x, y, width, height), format);
}

// Gives the caller a pointer either straight into the image or to a converted copy that UnlockBits
// writes back. One lock can be held at a time. The caller has to pass the same BitmapData to
// UnlockBits, because its Scan0 and Stride are read again there.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    if (!nativeImage || !data)
        return SetStatus(InvalidParameter);
    GpImage& gi = *nativeImage;
    if (gi.locked)
        return SetStatus(WrongState);
    QRect r = rect ? QRect(rect->X, rect->Y, rect->Width, rect->Height) : gi.img.rect();
    if (r.isEmpty() || !gi.img.rect().contains(r))
        return SetStatus(InvalidParameter);
    QImage::Format lf = LockFormat(format);
    if (lf == QImage::Format_Invalid)
        return SetStatus(InvalidParameter);
    QImage::Format sf = gi.img.format();
    // Indexed locks need an image stored in the same indexed layout; colours are not matched to a
    // palette here.
    if ((lf == QImage::Format_Indexed8 || lf == QImage::Format_Mono) && lf != sf)
        return SetStatus(InvalidParameter);
    const bool userBuf = (flags & ImageLockModeUserInputBuf) != 0;
    if (userBuf && (!data->Scan0 || data->Stride == 0))
        return SetStatus(InvalidParameter);
    // Painting must be finished before the storage is converted or a pointer into it is handed
    // out.
    gi.endPainter();
    // External images are left alone because a conversion would move them out of the caller's
    // memory.
    if (lf == QImage::Format_ARGB32 && sf == QImage::Format_ARGB32_Premultiplied && !gi.external)
        gi.img.convertTo(QImage::Format_ARGB32); // exact values while the caller works on them

    const int bpp = int(GetPixelFormatSize(format));
    // The storage may just have changed, so the format is read again before it decides on direct
    // access.
    sf = gi.img.format();
    // Direct access needs identical layouts and a start on a byte boundary. At 1bpp a rectangle at
    // x = 16 starts at byte 2, but x = 3 lies inside a byte and needs the copy.
    bool direct = !userBuf && lf == sf && (bpp >= 8 || r.x() % 8 == 0);
    // UnlockBits relies on these saved values for the rectangle, format and mode, not on the
    // matching fields of BitmapData.
    gi.lockRect = r;
    gi.lockFlags = flags;
    gi.lockFormat = format;
    gi.lockDirect = direct;
    data->Width = UINT(r.width());
    data->Height = UINT(r.height());
    data->PixelFormat = format;
    data->Reserved = 0;
    if (direct) {
        data->Stride = INT(gi.img.bytesPerLine());
        data->Scan0 = gi.img.scanLine(r.y()) + (qsizetype(r.x()) * bpp) / 8;
    } else {
        // Rows in the internal buffer are padded to 4 bytes: 5 pixels at 24bpp give a stride of 16
        // although rowBytes below is 15. A caller's buffer keeps its own stride.
        INT stride = userBuf ? data->Stride : INT(((qsizetype(r.width()) * bpp + 31) / 32) * 4);
        BYTE* base;
        if (userBuf) {
            base = static_cast<BYTE*>(data->Scan0);
        } else {
            // The buffer belongs to the image and stays in place until UnlockBits, so Scan0 is
            // valid for the duration of the lock.
            gi.lockBuffer.assign(size_t(stride) * size_t(r.height()), 0);
            base = gi.lockBuffer.data();
        }
        QImage part = gi.img.copy(r).convertToFormat(lf);
        size_t rowBytes = size_t((qsizetype(r.width()) * bpp + 7) / 8);
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(base + qsizetype(y) * stride, part.constScanLine(y), rowBytes);
        data->Stride = stride;
        data->Scan0 = base;
    }
    gi.locked = true;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data)
{
    if (!nativeImage || !data)
        return SetStatus(InvalidParameter);
    GpImage& gi = *nativeImage;
    if (!gi.locked)
        return SetStatus(WrongState);
    gi.locked = false;
    gi.drawCache = QImage(); // written through a raw pointer
    // In direct mode the caller has already written into the image, and a lock without the write
    // flag has nothing to bring back.
    if (gi.lockDirect || !(gi.lockFlags & ImageLockModeWrite)) {
        gi.lockBuffer.clear();
        return Ok;
    }
    const QRect r = gi.lockRect;
    QImage::Format lf = LockFormat(gi.lockFormat);
    // This view only wraps the caller's memory. The copy made from it can be changed by
    // ForceOpaque without altering the caller's buffer.
    QImage view(static_cast<const uchar*>(data->Scan0), r.width(), r.height(), data->Stride, lf);
    QImage part = view.copy();
    if (lf == QImage::Format_RGB32)
        ForceOpaque(part); // the unused byte may hold anything
    // Indexed images are converted against their own colour table, so the indexes written back fit
    // the palette in use.
    QImage conv = (gi.img.format() == QImage::Format_Indexed8 || gi.img.format() == QImage::Format_Mono)
                      ? part.convertToFormat(gi.img.format(), gi.img.colorTable())
                      : part.convertToFormat(gi.img.format());
    // Offsets in the image use the stored depth, not that of the lock format. For a 24bpp lock on
    // RGB32 storage at x = 2 with width 5, each row starts at byte 8 and takes 20 bytes.
    const int depth = gi.img.depth();
    size_t rowBytes = size_t((qsizetype(r.width()) * depth + 7) / 8);
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(gi.img.scanLine(r.y() + y) + (qsizetype(r.x()) * depth) / 8, conv.constScanLine(y), rowBytes);
    gi.lockBuffer.clear();
    return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color)
{
    if (!nativeImage || !color)
        return SetStatus(InvalidParameter);
    const QImage& img = nativeImage->img;
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return SetStatus(InvalidParameter);
    // For premultiplied ARGB32, pixel returns the stored value, so it is converted back to a plain
    // colour. Rounding in premultiplied storage means the result can differ slightly from the
    // colour that was set.
    QRgb v = img.pixel(x, y);
    if (img.format() == QImage::Format_ARGB32_Premultiplied)
        v = qUnpremultiply(v);
    else if (!img.hasAlphaChannel())
        v |= 0xff000000u;
    color->SetValue(ARGB(v));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!nativeImage)
        return SetStatus(InvalidParameter);
    QImage& img = nativeImage->img;
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return SetStatus(InvalidParameter);
    // Indexed images take palette indexes instead of colours, so they are refused.
    if (img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono)
        return SetStatus(InvalidParameter);
    nativeImage->endPainter();
    // Painting may have left a 32bppARGB bitmap in premultiplied storage. Converting it back first
    // lets the exact colour be stored. External memory has to keep its layout, so the colour is
    // premultiplied instead.
    if (img.format() == QImage::Format_ARGB32_Premultiplied && nativeImage->format == PixelFormat32bppARGB &&
        !nativeImage->external)
        img.convertTo(QImage::Format_ARGB32);
    QRgb v = QRgb(color.GetValue());
    // setPixel stores the value as given, so it must already be premultiplied: 0x80ff0000 becomes
    // 0x80800000.
    if (img.format() == QImage::Format_ARGB32_Premultiplied)
        v = qPremultiply(v);
    img.setPixel(x, y, v);
    return Ok;
}

Status Bitmap::SetResolution(REAL xdpi, REAL ydpi)
{
    if (!nativeImage || xdpi <= 0 || ydpi <= 0)
        return SetStatus(InvalidParameter);
    nativeImage->dpiX = xdpi;
    nativeImage->dpiY = ydpi;
    return Ok;
}

Status Bitmap::GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn)
{
    if (!nativeImage || !hbmReturn)
        return SetStatus(InvalidParameter);
    QImage out(nativeImage->img.size(), QImage::Format_ARGB32_Premultiplied);
    // fill takes a raw pixel value, which has to be premultiplied for this format. The background
    // shows wherever the image is transparent or translucent.
    out.fill(qPremultiply(QRgb(colorBackground.GetValue())));
    {
        // The inner block ends the painter before the finished image is passed on.
        QPainter p(&out);
        p.drawImage(0, 0, nativeImage->img);
    }
    *hbmReturn = platform::gdi::BitmapFromImage(out);
    return *hbmReturn ? Ok : SetStatus(Win32Error);
}

Status Bitmap::GetHICON(HICON* hicon)
{
    if (!nativeImage || !hicon)
        return SetStatus(InvalidParameter);
    *hicon = platform::gdi::IconFromImage(nativeImage->img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return *hicon ? Ok : SetStatus(Win32Error);
}

// ---- CachedBitmap --------------------------------------------------------------------------------------------
CachedBitmap::CachedBitmap(Bitmap* bitmap, Graphics* graphics) : nativeCachedBitmap(nullptr), lastResult(Ok)
{
    GpImage* gi = GpAccess::image(bitmap);
    if (!gi || !graphics) {
        lastResult = InvalidParameter;
        return;
    }
    nativeCachedBitmap = new GpCachedBitmap;
    // A snapshot: later changes to the bitmap do not show up in it. The extra copy matters when
    // the bitmap is already premultiplied, since convertToFormat would then return shared data.
    nativeCachedBitmap->img = gi->img.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy();
}

CachedBitmap::~CachedBitmap() { delete nativeCachedBitmap; }

// ---- ImageAttributes ------------------------------------------------------------------------------------------
bool GpImageAttributes::onlyAlphaScale(qreal* opacity) const
{
    // Tells whether these attributes amount to a plain opacity, which needs no per-pixel pass
    // through apply. opacity is written only when the result is true.
    if (!hasMatrix || hasKey || hasGamma || !remap.empty() || matrixFlags != ColorMatrixFlagsDefault)
        return false;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            if (i == 3 && j == 3)
                continue;
            REAL want = (i == j) ? 1.0f : 0.0f;
            // Everything except the alpha factor must match the identity matrix within a small
            // tolerance. An identity matrix with m[3][3] = 0.5 gives an opacity of 0.5, while any
            // colour shift in row 4 returns false.
            if (std::fabs(matrix.m[i][j] - want) > 1e-6f)
                return false;
        }
    *opacity = qBound<qreal>(0, matrix.m[3][3], 1);
    return true;
}

// Works on plain, not premultiplied, colours in a fixed order: remap, colour key, matrix, gamma.
// Each step sees the result of the one before, so a remapped colour can be made transparent by the
// key. The source is left unchanged and the result is premultiplied.
QImage GpImageAttributes::apply(const QImage& src) const
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    if (img.constBits() == src.constBits())
        img = img.copy();
    const bool skipGrays = matrixFlags == ColorMatrixFlagsSkipGrays;
    uint8_t gammaLut[256];
    // The 256 possible results are computed once instead of calling pow for each channel of each
    // pixel. With gamma 2, 128 becomes 255 * (128 / 255)^2, rounded to 64. Alpha does not go
    // through this table.
    if (hasGamma)
        for (int i = 0; i < 256; ++i)
            gammaLut[i] = uint8_t(std::lround(255.0 * std::pow(i / 255.0, double(gamma))));
    const REAL(*m)[5] = matrix.m;
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            QRgb p = row[x];
            for (const ColorMap& cm : remap) {
                // The comparison includes alpha, so a map entry for an opaque colour does not
                // affect a translucent pixel. The first matching entry wins.
                if (p == QRgb(cm.oldColor.GetValue())) {
                    p = QRgb(cm.newColor.GetValue());
                    break;
                }
            }
            int r = qRed(p), g = qGreen(p), b = qBlue(p), a = qAlpha(p);
            // The range includes both ends and must hold for red, green and blue together; alpha
            // is not tested. Matching pixels become fully transparent and skip the later steps.
            if (hasKey && r >= keyLow.GetR() && r <= keyHigh.GetR() && g >= keyLow.GetG() && g <= keyHigh.GetG() &&
                b >= keyLow.GetB() && b <= keyHigh.GetB()) {
                row[x] = 0;
                continue;
            }
            // With the skip-grays flag, pixels whose three channels are equal bypass the matrix
            // but still get the gamma.
            if (hasMatrix && !(skipGrays && r == g && g == b)) {
                // The colour is a row vector, so m[i][j] is the share of input i in output j, and
                // row 4 adds a constant through the trailing 1. Red 51 is 0.2; with m[0][0] = 1,
                // m[4][0] = 0.2 and the rest of column 0 zero, the sum is 0.4, or 102.
                REAL v[5] = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f, 1.0f};
                int out[4];
                for (int j = 0; j < 4; ++j) {
                    REAL s = 0;
                    for (int i = 0; i < 5; ++i)
                        s += v[i] * m[i][j];
                    // Sums outside 0 to 1 are clamped, which also keeps the values valid as
                    // indexes into gammaLut.
                    out[j] = qBound(0, int(std::lround(s * 255.0f)), 255);
                }
                r = out[0];
                g = out[1];
                b = out[2];
                a = out[3];
            }
            if (hasGamma) {
                r = gammaLut[r];
                g = gammaLut[g];
                b = gammaLut[b];
            }
            row[x] = qRgba(r, g, b, a);
        }
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

ImageAttributes::ImageAttributes() : nativeImageAttr(new GpImageAttributes), lastResult(Ok) {}
ImageAttributes::~ImageAttributes() { delete nativeImageAttr; }

ImageAttributes* ImageAttributes::Clone() const
{
    auto* a = new ImageAttributes();
    *a->nativeImageAttr = *nativeImageAttr;
    return a;
}

Status ImageAttributes::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

namespace {
// Only the bitmap category matters: these attributes are used for images.
bool AppliesToImages(ColorAdjustType type)
{
    // Setters given another category still return Ok but leave the settings as they are.
    return type == ColorAdjustTypeDefault || type == ColorAdjustTypeBitmap || type == ColorAdjustTypeAny;
}
} // namespace

Status ImageAttributes::SetToIdentity(ColorAdjustType type)
{
    // Turns off matrix and gamma only; colour key, remap table and wrap mode stay. Reset puts all
    // of them back to their defaults.
    if (AppliesToImages(type)) {
        nativeImageAttr->hasMatrix = false;
        nativeImageAttr->hasGamma = false;
    }
    return Ok;
}

Status ImageAttributes::Reset(ColorAdjustType type)
{
    if (AppliesToImages(type))
        *nativeImageAttr = GpImageAttributes();
    return Ok;
}

Status ImageAttributes::SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode, ColorAdjustType type)
{
    if (!colorMatrix)
        return SetStatus(InvalidParameter);
    if (AppliesToImages(type)) {
        nativeImageAttr->hasMatrix = true;
        // The matrix is copied, so the caller's one need not outlive the call.
        nativeImageAttr->matrix = *colorMatrix;
        nativeImageAttr->matrixFlags = mode;
    }
    return Ok;
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType type)
{
    if (AppliesToImages(type))
        nativeImageAttr->hasMatrix = false;
    return Ok;
}

Status ImageAttributes::SetColorKey(const Color& colorLow, const Color& colorHigh, ColorAdjustType type)
{
    if (AppliesToImages(type)) {
        nativeImageAttr->hasKey = true;
        nativeImageAttr->keyLow = colorLow;
        nativeImageAttr->keyHigh = colorHigh;
    }
    return Ok;
}

Status ImageAttributes::ClearColorKey(ColorAdjustType type)
{
    if (AppliesToImages(type))
        nativeImageAttr->hasKey = false;
    return Ok;
}

Status ImageAttributes::SetGamma(REAL gamma, ColorAdjustType type)
{
    if (gamma <= 0)
        return SetStatus(InvalidParameter);
    if (AppliesToImages(type)) {
        // A gamma of 1 maps each value to itself, so it is treated as switched off. That saves the
        // table in apply and keeps onlyAlphaScale possible.
        nativeImageAttr->hasGamma = gamma != 1.0f;
        nativeImageAttr->gamma = gamma;
    }
    return Ok;
}

Status ImageAttributes::ClearGamma(ColorAdjustType type)
{
    if (AppliesToImages(type))
        nativeImageAttr->hasGamma = false;
    return Ok;
}

Status ImageAttributes::SetRemapTable(UINT mapSize, const ColorMap* map, ColorAdjustType type)
{
    if (!map || mapSize == 0)
        return SetStatus(InvalidParameter);
    // The new table replaces the old one instead of adding to it. The entries are copied, and
    // their order matters because apply takes the first match.
    if (AppliesToImages(type))
        nativeImageAttr->remap.assign(map, map + mapSize);
    return Ok;
}

Status ImageAttributes::ClearRemapTable(ColorAdjustType type)
{
    if (AppliesToImages(type))
        nativeImageAttr->remap.clear();
    return Ok;
}

Status ImageAttributes::SetWrapMode(WrapMode wrap, const Color& color, BOOL clamp)
{
    (void)clamp;
    // Wrap mode and colour are just stored here; neither apply nor onlyAlphaScale looks at them.
    nativeImageAttr->wrap = wrap;
    nativeImageAttr->wrapColor = color;
    return Ok;
}

Status ImageAttributes::GetLastStatus() const
{
    // Reading clears the stored error, in the same way as Image::GetLastStatus.
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

} // namespace Gdiplus
