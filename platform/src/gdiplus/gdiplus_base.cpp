// Start-up, well-known GUIDs, codec lists, Matrix and StringFormat.
#include "gdiplus/gdiplus_internal.h"

#include <atomic>
#include <cmath>
#include <cstring>

// Backs a GDI+ style API with start-up tokens, a static codec table, a 2x3 affine matrix and a
// text-format object, and uses Qt strings for text conversion. The codec queries work as a pair:
// the size call gives a count and byte size, and the fill call checks them against the same table.
// Matrix operations build a small six-element matrix and merge it into the current one through a
// single multiply routine, so the order argument means the same in each of them. Matrix and
// StringFormat remember their last failure until it is read, and a later success does not erase
// it.
HDC (*g_pfnGdiplusGetWindowDC)(HWND hwnd) = nullptr;
// Starts as null, like the pointer above, so it has to be assigned before a call goes through it.
int (*g_pfnGdiplusReleaseWindowDC)(HWND hwnd, HDC hdc) = nullptr;

namespace Gdiplus {

// ---- helpers ----------------------------------------------------------------------------
std::vector<PointF> ToPointFs(const Point* pts, INT count)
{
    std::vector<PointF> out;
    // A null array or a count of zero or less gives an empty vector. The check also has to come
    // before the cast to size_t, which would turn a negative count into a huge reservation.
    if (pts && count > 0) {
        out.reserve(size_t(count));
        for (INT i = 0; i < count; ++i)
            out.push_back(ToPointF(pts[i]));
    }
    return out;
}

QString FromWide(const WCHAR* s, INT length)
{
    if (!s)
        return QString();
    // A negative length means the text is null-terminated and gets measured here. With an explicit
    // length the terminator is not looked for, so the caller vouches for that many readable
    // characters.
    if (length < 0)
        length = INT(wcslen(s));
    return QString::fromWCharArray(s, length);
}

// Qt uses forward slashes on every platform, so a path such as C:\a\b.png becomes C:/a/b.png. A
// null path comes out as a null QString.
QString FilePathFromWide(const WCHAR* path)
{
    QString p = FromWide(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// Returns pixels per unit at a fixed 96 dpi: 72 points, 1 inch, 300 document units or 25.4 mm each
// come to 96 pixels. Units without a case, pixels included, get a factor of 1.
REAL UnitToPixels(Unit unit)
{
    switch (unit) {
    case UnitPoint: return 96.0f / 72.0f;
    case UnitInch: return 96.0f;
    case UnitDocument: return 96.0f / 300.0f;
    case UnitMillimeter: return 96.0f / 25.4f;
    default: return 1.0f;
    }
}

// ---- start-up --------------------------------------------------------------------------------
namespace {
// Last token handed out. The increment is atomic, so concurrent start-ups get distinct values, and
// the first one is 1, which leaves 0 free to mean "not started".
std::atomic<ULONG_PTR> g_startupTokens{0};
Status WINAPI HookProc(ULONG_PTR* token)
{
    if (!token)
        return InvalidParameter;
    *token = 1;
    return Ok;
}
VOID WINAPI UnhookProc(ULONG_PTR) {}
} // namespace

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    // Versions 1 to 3 are accepted. This runs after the null checks, so a null token or input is
    // reported as InvalidParameter whatever the version.
    if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3)
        return UnsupportedGdiplusVersion;
    // A caller that suppresses the background thread receives the hook functions through output,
    // so output becomes mandatory in that case.
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    // The hooks are filled in whenever output is given, even if the background thread was not
    // suppressed.
    if (output) {
        output->NotificationHook = HookProc;
        output->NotificationUnhook = UnhookProc;
    }
    *token = ++g_startupTokens;
    return Ok;
}

// Start-up allocates nothing per token, so there is nothing to release and the token is ignored.
VOID WINAPI GdiplusShutdown(ULONG_PTR) {}

// ---- GUIDs --------------------------------------------------------------------------------------
#define VEXA_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    const GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
// These values identify formats across the API boundary and are compared bytewise, so they must
// stay exactly as they are. The codec table below stores the addresses of several of them.
VEXA_GUID(ImageFormatUndefined, 0xb96b3ca9, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatMemoryBMP, 0xb96b3caa, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatBMP, 0xb96b3cab, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatEMF, 0xb96b3cac, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatWMF, 0xb96b3cad, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatJPEG, 0xb96b3cae, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatPNG, 0xb96b3caf, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatGIF, 0xb96b3cb0, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatTIFF, 0xb96b3cb1, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatEXIF, 0xb96b3cb2, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(ImageFormatIcon, 0xb96b3cb5, 0x0728, 0x11d3, 0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e);
VEXA_GUID(FrameDimensionTime, 0x6aedbd6d, 0x3fb5, 0x418a, 0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72);
VEXA_GUID(FrameDimensionResolution, 0x84236f7b, 0x3bd3, 0x428f, 0x8d, 0xab, 0x4e, 0xa1, 0x43, 0x9c, 0xa3, 0x15);
VEXA_GUID(FrameDimensionPage, 0x7462dc86, 0x6180, 0x4c7e, 0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83);
VEXA_GUID(EncoderQuality, 0x1d5be4b5, 0xfa4a, 0x452d, 0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb);
#undef VEXA_GUID

// ---- codecs ----------------------------------------------------------------------------------------
namespace {
// One row of the codec table. The strings are literals with static lifetime, which lets
// ImageCodecInfo records point straight at them. A row with encoder set to false shows up in the
// decoder list only.
struct CodecEntry {
    uint32_t clsidLow;
    const GUID* format;
    const WCHAR* name;
    const WCHAR* description;
    const WCHAR* extensions;
    const WCHAR* mime;
    bool encoder;
};
// Row order is the order callers see when they enumerate codecs. Six rows give six decoders, and
// five encoders because ICO is decode-only.
const CodecEntry kCodecs[] = {
    {0x557cf400, &ImageFormatBMP, L"Built-in BMP Codec", L"BMP", L"*.BMP;*.DIB;*.RLE", L"image/bmp", true},
    {0x557cf401, &ImageFormatJPEG, L"Built-in JPEG Codec", L"JPEG", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg", true},
    {0x557cf402, &ImageFormatGIF, L"Built-in GIF Codec", L"GIF", L"*.GIF", L"image/gif", true},
    {0x557cf405, &ImageFormatTIFF, L"Built-in TIFF Codec", L"TIFF", L"*.TIF;*.TIFF", L"image/tiff", true},
    {0x557cf406, &ImageFormatPNG, L"Built-in PNG Codec", L"PNG", L"*.PNG", L"image/png", true},
    {0x557cf407, &ImageFormatIcon, L"Built-in ICO Codec", L"ICO", L"*.ICO", L"image/x-icon", false},
};

// Codec class ids differ only in their first 32 bits, so the table stores that part and the common
// remainder is added here.
GUID CodecClsid(uint32_t low)
{
    return GUID{low, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

// With encoders set, only rows that can encode are counted; otherwise every row counts, since each
// one can decode.
UINT CodecCount(bool encoders)
{
    UINT n = 0;
    for (const CodecEntry& c : kCodecs)
        n += (!encoders || c.encoder) ? 1 : 0;
    return n;
}

Status FillCodecs(bool encoders, UINT num, UINT size, ImageCodecInfo* out)
{
    UINT n = CodecCount(encoders);
    // The count must match exactly, while the byte size may be larger than needed. A caller should
    // therefore pass on the numbers from the matching size query: the decoder count of 6 is
    // rejected by the encoder call, which expects 5.
    if (!out || num != n || size < n * sizeof(ImageCodecInfo))
        return InvalidParameter;
    UINT i = 0;
    for (const CodecEntry& c : kCodecs) {
        if (encoders && !c.encoder)
            continue;
        ImageCodecInfo& info = out[i++];
        // Clears the record first so that fields not assigned below read as zero instead of
        // whatever was in the caller's buffer.
        std::memset(&info, 0, sizeof info);
        info.Clsid = CodecClsid(c.clsidLow);
        info.FormatID = *c.format;
        info.CodecName = c.name;
        info.FormatDescription = c.description;
        info.FilenameExtension = c.extensions;
        info.MimeType = c.mime;
        // The encoder flag follows the table row and not the list being filled, so BMP carries
        // both flags in the decoder list too, while ICO has only the decoder one.
        info.Flags = ImageCodecFlagsDecoder | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin |
                     (c.encoder ? ImageCodecFlagsEncoder : 0);
        info.Version = 1;
    }
    return Ok;
}
} // namespace

// Qt's writer name for an encoder CLSID, or null.
const char* EncoderFormatName(const CLSID* clsid)
{
    if (!clsid)
        return nullptr;
    // Must be kept in step with the encoder rows of kCodecs: an encoder listed there but not here
    // would be offered to callers and yet resolve to null. ICO is left out because it cannot
    // encode.
    static const struct { uint32_t low; const char* name; } names[] = {
        {0x557cf400, "bmp"}, {0x557cf401, "jpeg"}, {0x557cf402, "gif"}, {0x557cf405, "tiff"}, {0x557cf406, "png"}};
    for (const auto& n : names) {
        GUID g = CodecClsid(n.low);
        if (std::memcmp(&g, clsid, sizeof g) == 0)
            return n.name;
    }
    return nullptr;
}

Status GetImageEncodersSize(UINT* numEncoders, UINT* size)
{
    if (!numEncoders || !size)
        return InvalidParameter;
    *numEncoders = CodecCount(true);
    *size = *numEncoders * UINT(sizeof(ImageCodecInfo));
    return Ok;
}

Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders)
{
    return FillCodecs(true, numEncoders, size, encoders);
}

Status GetImageDecodersSize(UINT* numDecoders, UINT* size)
{
    if (!numDecoders || !size)
        return InvalidParameter;
    *numDecoders = CodecCount(false);
    *size = *numDecoders * UINT(sizeof(ImageCodecInfo));
    return Ok;
}

Status GetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders)
{
    return FillCodecs(false, numDecoders, size, decoders);
}

// ---- Matrix --------------------------------------------------------------------------------------------
namespace {
// Computes r = a * b for row vectors, so a is applied to a point first and b second. Elements are
// m11, m12, m21, m22, dx, dy, with an implied third column of 0, 0, 1.
void MatMul(const REAL* a, const REAL* b, REAL* r)
{
    // Results collect in a temporary because callers pass the same array as input and output;
    // writing into r directly would corrupt elements still to be read. Double also limits rounding
    // loss.
    double t[6];
    t[0] = double(a[0]) * b[0] + double(a[1]) * b[2];
    t[1] = double(a[0]) * b[1] + double(a[1]) * b[3];
    t[2] = double(a[2]) * b[0] + double(a[3]) * b[2];
    t[3] = double(a[2]) * b[1] + double(a[3]) * b[3];
    t[4] = double(a[4]) * b[0] + double(a[5]) * b[2] + b[4];
    t[5] = double(a[4]) * b[1] + double(a[5]) * b[3] + b[5];
    for (int i = 0; i < 6; ++i)
        r[i] = REAL(t[i]);
}
} // namespace

Matrix::Matrix() : m_{1, 0, 0, 1, 0, 0}, lastResult(Ok) {}

Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
    : m_{m11, m12, m21, m22, dx, dy}, lastResult(Ok)
{
}

Matrix::Matrix(const RectF& rect, const PointF* dstplg) : m_{1, 0, 0, 1, 0, 0}, lastResult(Ok)
{
    // The width and height are divisors below. On failure the matrix stays identity and the error
    // is kept for GetLastStatus.
    if (!dstplg || rect.Width == 0 || rect.Height == 0) {
        lastResult = InvalidParameter;
        return;
    }
    // The three points are where the rectangle's top-left, top-right and bottom-left corners land,
    // so each axis is a destination edge divided by the source length. For a rect at (10, 0) sized
    // 100x50 and points (0,0), (200,0), (0,50), m11 is 2 and m22 is 1.
    REAL m11 = (dstplg[1].X - dstplg[0].X) / rect.Width;
    REAL m12 = (dstplg[1].Y - dstplg[0].Y) / rect.Width;
    REAL m21 = (dstplg[2].X - dstplg[0].X) / rect.Height;
    REAL m22 = (dstplg[2].Y - dstplg[0].Y) / rect.Height;
    m_[0] = m11;
    m_[1] = m12;
    m_[2] = m21;
    m_[3] = m22;
    // Chosen so that the rectangle's own origin maps to the first point. In the same example dx =
    // 0 - 10 * 2 = -20, so x = 10 lands on 0 and x = 110 on 200.
    m_[4] = dstplg[0].X - rect.X * m11 - rect.Y * m21;
    m_[5] = dstplg[0].Y - rect.X * m12 - rect.Y * m22;
}

Matrix::Matrix(const Rect& rect, const Point* dstplg) : m_{1, 0, 0, 1, 0, 0}, lastResult(Ok)
{
    if (!dstplg) {
        lastResult = InvalidParameter;
        return;
    }
    PointF p[3] = {ToPointF(dstplg[0]), ToPointF(dstplg[1]), ToPointF(dstplg[2])};
    Matrix m(ToRectF(rect), p);
    std::memcpy(m_, m.m_, sizeof m_);
    // Carries over a failure such as a zero-width rectangle, which is detected in the
    // floating-point constructor.
    lastResult = m.lastResult;
}

// Records failures only, so an error survives later successful calls until GetLastStatus collects
// it. It is const so that read-only operations can report errors as well.
Status Matrix::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

// The caller owns the returned object. Only the elements are copied; a pending error stays with
// the original.
Matrix* Matrix::Clone() const { return new Matrix(m_[0], m_[1], m_[2], m_[3], m_[4], m_[5]); }

Status Matrix::GetElements(REAL* m) const
{
    if (!m)
        return SetStatus(InvalidParameter);
    std::memcpy(m, m_, sizeof m_);
    return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    m_[0] = m11;
    m_[1] = m12;
    m_[2] = m21;
    m_[3] = m22;
    m_[4] = dx;
    m_[5] = dy;
    return Ok;
}

Status Matrix::Reset() { return SetElements(1, 0, 0, 1, 0, 0); }

// Append applies the new transform after the existing one, prepend before it. On a matrix that
// scales by 2, translating by 10 gives dx = 10 when appended, but 20 when prepended because the
// offset is scaled too.
void Matrix::Combine(const REAL* other, MatrixOrder order)
{
    if (order == MatrixOrderAppend)
        MatMul(m_, other, m_);
    else
        MatMul(other, m_, m_);
}

Status Matrix::Multiply(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix)
        return SetStatus(InvalidParameter);
    Combine(matrix->m_, order);
    return Ok;
}

Status Matrix::Translate(REAL offsetX, REAL offsetY, MatrixOrder order)
{
    REAL t[6] = {1, 0, 0, 1, offsetX, offsetY};
    Combine(t, order);
    return Ok;
}

Status Matrix::Scale(REAL scaleX, REAL scaleY, MatrixOrder order)
{
    REAL t[6] = {scaleX, 0, 0, scaleY, 0, 0};
    Combine(t, order);
    return Ok;
}

Status Matrix::Rotate(REAL angle, MatrixOrder order)
{
    double r = double(angle) * M_PI / 180.0;
    REAL c = REAL(std::cos(r)), s = REAL(std::sin(r));
    // Exact values at right angles keep axis-aligned work axis-aligned.
    if (std::fmod(double(angle), 90.0) == 0.0) {
        // cos of 90 degrees computes to roughly 6e-17, not 0, and rounding removes that residue.
        c = REAL(std::lround(std::cos(r)));
        s = REAL(std::lround(std::sin(r)));
    }
    // At 90 degrees this is {0, 1, -1, 0}, which sends (1, 0) to (0, 1): clockwise where y points
    // down.
    REAL t[6] = {c, s, -s, c, 0, 0};
    Combine(t, order);
    return Ok;
}

// Both branches move the center to the origin, rotate and move back. Prepending lists the steps in
// reverse, since each prepended step acts before those already added. With center (10, 0) and 90
// degrees, (20, 0) goes to (10, 0), then (0, 10), then (10, 10).
Status Matrix::RotateAt(REAL angle, const PointF& center, MatrixOrder order)
{
    if (order == MatrixOrderAppend) {
        Translate(-center.X, -center.Y, MatrixOrderAppend);
        Rotate(angle, MatrixOrderAppend);
        Translate(center.X, center.Y, MatrixOrderAppend);
    } else {
        Translate(center.X, center.Y, MatrixOrderPrepend);
        Rotate(angle, MatrixOrderPrepend);
        Translate(-center.X, -center.Y, MatrixOrderPrepend);
    }
    return Ok;
}

Status Matrix::Shear(REAL shearX, REAL shearY, MatrixOrder order)
{
    // shearX moves x in proportion to y, and shearY the reverse: with shearX = 0.5 and shearY = 0,
    // (0, 10) becomes (5, 10).
    REAL t[6] = {1, shearY, shearX, 1, 0, 0};
    Combine(t, order);
    return Ok;
}

Status Matrix::Invert()
{
    double det = double(m_[0]) * m_[3] - double(m_[1]) * m_[2];
    // A determinant this close to zero counts as singular. The matrix is left unchanged, and
    // IsInvertible uses the same limit, so the two must be changed together.
    if (std::fabs(det) < 1e-12)
        return SetStatus(InvalidParameter);
    double a = m_[3] / det, b = -m_[1] / det, c = -m_[2] / det, d = m_[0] / det;
    // The inverse offset is the negated original offset passed through the inverted 2x2 part. For
    // scale 2 and dx 10, a is 0.5 and dx becomes -5, so 3 maps to 16 and back to 8 - 5 = 3.
    double dx = -(m_[4] * a + m_[5] * c);
    double dy = -(m_[4] * b + m_[5] * d);
    return SetElements(REAL(a), REAL(b), REAL(c), REAL(d), REAL(dx), REAL(dy));
}

Status Matrix::TransformPoints(PointF* pts, INT count) const
{
    // An empty array counts as an error here, not as a no-op.
    if (!pts || count <= 0)
        return SetStatus(InvalidParameter);
    for (INT i = 0; i < count; ++i) {
        // Both coordinates are saved first because X is overwritten before Y is computed from it.
        REAL x = pts[i].X, y = pts[i].Y;
        pts[i].X = x * m_[0] + y * m_[2] + m_[4];
        pts[i].Y = x * m_[1] + y * m_[3] + m_[5];
    }
    return Ok;
}

Status Matrix::TransformPoints(Point* pts, INT count) const
{
    if (!pts || count <= 0)
        return SetStatus(InvalidParameter);
    for (INT i = 0; i < count; ++i) {
        REAL x = REAL(pts[i].X), y = REAL(pts[i].Y);
        // Rounds to nearest, with halves going away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        pts[i].X = INT(std::lround(x * m_[0] + y * m_[2] + m_[4]));
        pts[i].Y = INT(std::lround(x * m_[1] + y * m_[3] + m_[5]));
    }
    return Ok;
}

// Leaves out dx and dy, since a vector is a difference between points and translation must not
// alter it.
Status Matrix::TransformVectors(PointF* pts, INT count) const
{
    if (!pts || count <= 0)
        return SetStatus(InvalidParameter);
    for (INT i = 0; i < count; ++i) {
        REAL x = pts[i].X, y = pts[i].Y;
        pts[i].X = x * m_[0] + y * m_[2];
        pts[i].Y = x * m_[1] + y * m_[3];
    }
    return Ok;
}

Status Matrix::TransformVectors(Point* pts, INT count) const
{
    if (!pts || count <= 0)
        return SetStatus(InvalidParameter);
    for (INT i = 0; i < count; ++i) {
        REAL x = REAL(pts[i].X), y = REAL(pts[i].Y);
        pts[i].X = INT(std::lround(x * m_[0] + y * m_[2]));
        pts[i].Y = INT(std::lround(x * m_[1] + y * m_[3]));
    }
    return Ok;
}

BOOL Matrix::IsInvertible() const { return std::fabs(double(m_[0]) * m_[3] - double(m_[1]) * m_[2]) >= 1e-12; }

BOOL Matrix::IsIdentity() const
{
    // Compares each element with an absolute tolerance of 1e-6, which absorbs small float errors
    // left by a chain of operations.
    const REAL id[6] = {1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        if (std::fabs(m_[i] - id[i]) > 1e-6f)
            return FALSE;
    return TRUE;
}

BOOL Matrix::Equals(const Matrix* matrix) const
{
    if (!matrix)
        return FALSE;
    for (int i = 0; i < 6; ++i)
        if (std::fabs(m_[i] - matrix->m_[i]) > 1e-6f)
            return FALSE;
    return TRUE;
}

// Reading the status also resets it to Ok, so a second call in a row returns Ok.
Status Matrix::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

// ---- StringFormat ----------------------------------------------------------------------------------------
StringFormat::StringFormat(INT formatFlags, LANGID language) : nativeFormat(new GpStringFormat), lastError(Ok)
{
    nativeFormat->flags = formatFlags;
    (void)language;
}

// Copies the settings into a separately owned GpStringFormat, so the two objects can be changed
// independently. A null source leaves default settings and records InvalidParameter.
StringFormat::StringFormat(const StringFormat* format) : nativeFormat(new GpStringFormat), lastError(Ok)
{
    if (format)
        *nativeFormat = *format->nativeFormat;
    else
        lastError = InvalidParameter;
}

StringFormat::~StringFormat() { delete nativeFormat; }

const StringFormat* StringFormat::GenericDefault()
{
    // Created on first use and never deleted, so the pointer stays valid even during static
    // destruction. All callers share this object and must not delete it; Clone gives a private
    // copy to modify.
    static StringFormat* f = new StringFormat();
    return f;
}

const StringFormat* StringFormat::GenericTypographic()
{
    static StringFormat* f = [] {
        auto* sf = new StringFormat(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit |
                                    StringFormatFlagsNoClip);
        sf->nativeFormat->trimming = StringTrimmingNone;
        sf->nativeFormat->typographic = true;
        return sf;
    }();
    return f;
}

// The caller owns the copy, which starts with an Ok status whatever the source has recorded.
StringFormat* StringFormat::Clone() const { return new StringFormat(this); }

Status StringFormat::SetStatus(Status s) const
{
    if (s != Ok)
        lastError = s;
    return s;
}

// Replaces the whole mask; to add one flag, combine it with the result of GetFormatFlags.
Status StringFormat::SetFormatFlags(INT flags)
{
    nativeFormat->flags = flags;
    return Ok;
}
INT StringFormat::GetFormatFlags() const { return nativeFormat->flags; }

Status StringFormat::SetAlignment(StringAlignment align)
{
    // Rejects values cast from outside the enum; the previous alignment then stays in force.
    if (align < StringAlignmentNear || align > StringAlignmentFar)
        return SetStatus(InvalidParameter);
    nativeFormat->align = align;
    return Ok;
}
StringAlignment StringFormat::GetAlignment() const { return nativeFormat->align; }

Status StringFormat::SetLineAlignment(StringAlignment align)
{
    if (align < StringAlignmentNear || align > StringAlignmentFar)
        return SetStatus(InvalidParameter);
    nativeFormat->lineAlign = align;
    return Ok;
}
StringAlignment StringFormat::GetLineAlignment() const { return nativeFormat->lineAlign; }

Status StringFormat::SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix)
{
    nativeFormat->hotkey = hotkeyPrefix;
    return Ok;
}
HotkeyPrefix StringFormat::GetHotkeyPrefix() const { return nativeFormat->hotkey; }

Status StringFormat::SetTabStops(REAL firstTabOffset, INT count, const REAL* tabStops)
{
    // A null array is fine when count is 0, which clears the list.
    if (count < 0 || (count > 0 && !tabStops))
        return SetStatus(InvalidParameter);
    nativeFormat->firstTabOffset = firstTabOffset;
    nativeFormat->tabStops.assign(tabStops, tabStops + count);
    return Ok;
}
INT StringFormat::GetTabStopCount() const { return INT(nativeFormat->tabStops.size()); }
Status StringFormat::GetTabStops(INT count, REAL* firstTabOffset, REAL* tabStops) const
{
    if (!firstTabOffset || (count > 0 && !tabStops))
        return SetStatus(InvalidParameter);
    *firstTabOffset = nativeFormat->firstTabOffset;
    // Copies at most the number of stops stored: asking for 4 when 2 are set writes two and leaves
    // the other entries untouched.
    for (INT i = 0; i < count && i < INT(nativeFormat->tabStops.size()); ++i)
        tabStops[i] = nativeFormat->tabStops[size_t(i)];
    return Ok;
}

Status StringFormat::SetDigitSubstitution(LANGID language, StringDigitSubstitute substitute)
{
    nativeFormat->digitLanguage = language;
    nativeFormat->digitSubstitute = substitute;
    return Ok;
}
LANGID StringFormat::GetDigitSubstitutionLanguage() const { return nativeFormat->digitLanguage; }
StringDigitSubstitute StringFormat::GetDigitSubstitutionMethod() const { return nativeFormat->digitSubstitute; }

Status StringFormat::SetTrimming(StringTrimming trimming)
{
    if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath)
        return SetStatus(InvalidParameter);
    nativeFormat->trimming = trimming;
    return Ok;
}
StringTrimming StringFormat::GetTrimming() const { return nativeFormat->trimming; }

// Replaces the earlier ranges, and zero clears them. A count of 33 gives ValueOverflow even with a
// null array, while a negative count or a missing array gives InvalidParameter; on failure the old
// ranges remain.
Status StringFormat::SetMeasurableCharacterRanges(INT rangeCount, const CharacterRange* ranges)
{
    // GDI+ allows at most 32 ranges.
    if (rangeCount < 0 || rangeCount > 32 || (rangeCount > 0 && !ranges))
        return SetStatus(rangeCount > 32 ? ValueOverflow : InvalidParameter);
    nativeFormat->ranges.assign(ranges, ranges + rangeCount);
    return Ok;
}
INT StringFormat::GetMeasurableCharacterRangeCount() const { return INT(nativeFormat->ranges.size()); }

// Clears the stored error as it returns it, in the same way as the Matrix method.
Status StringFormat::GetLastStatus() const
{
    Status s = lastError;
    lastError = Ok;
    return s;
}

} // namespace Gdiplus
