// Drawing images and loading them from the program's resources. Decoding uses
// Qt's image readers (the layer's GDI+ reads files, not memory).
#include "commonlib/ImageUtil.h"

#include "cl_internal.h"
#include "afxres.h"

#include <QImage>

#include <cstring>

// The image may be a strip of equally wide frames side by side, of which one is drawn.
void DrawImage(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const CRect& rect, int frameCount, int frameIndex,
               BOOL stretch)
{
    if (!image || rect.IsRectEmpty())
        return;
    int width = int(image->GetWidth()), height = int(image->GetHeight());
    if (width <= 0 || height <= 0)
        return;
    if (frameCount < 1)
        frameCount = 1;
    // An index outside the strip falls back to the first frame.
    if (frameIndex < 0 || frameIndex >= frameCount)
        frameIndex = 0;
    // With a width of 96 and 3 frames each is 32 wide, and frame 2 starts at 64. A remainder is
    // left undrawn; more frames than pixels gives 0 and nothing is drawn.
    int frameWidth = width / frameCount;
    if (frameWidth <= 0)
        return;
    int srcX = frameIndex * frameWidth;
    if (stretch) {
        Gdiplus::Rect dest(rect.left, rect.top, rect.Width(), rect.Height());
        graphics.DrawImage(image, dest, srcX, 0, frameWidth, height, Gdiplus::UnitPixel);
        return;
    }
    // Own size, centred, clipped to the rectangle.
    int x = rect.left + (rect.Width() - frameWidth) / 2;
    // A frame larger than the rectangle gets a negative offset, so the clip cuts it equally on
    // both sides.
    int y = rect.top + (rect.Height() - height) / 2;
    Gdiplus::GraphicsState state = graphics.Save();
    // Intersecting keeps the caller's own clip in force, and Restore brings it back afterwards.
    graphics.SetClip(Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height()), Gdiplus::CombineModeIntersect);
    graphics.DrawImage(image, Gdiplus::Rect(x, y, frameWidth, height), srcX, 0, frameWidth, height,
                       Gdiplus::UnitPixel);
    graphics.Restore(state);
}

// The caller owns the returned image and must delete it. Null means no data, undecodable data or a
// bitmap that could not be made.
Gdiplus::Image* ImageFromBytes(const void* data, size_t size)
{
    if (!data || !size)
        return nullptr;
    QImage decoded;
    if (!decoded.loadFromData(static_cast<const uchar*>(data), int(size)))
        return nullptr;
    // Both formats use 32-bit ARGB pixels, which lets whole rows be copied without conversion.
    QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    auto* bitmap = new Gdiplus::Bitmap(argb.width(), argb.height(), PixelFormat32bppARGB);
    Gdiplus::Rect all(0, 0, argb.width(), argb.height());
    Gdiplus::BitmapData locked;
    if (bitmap->GetLastStatus() != Gdiplus::Ok ||
        bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &locked) != Gdiplus::Ok) {
        delete bitmap;
        return nullptr;
    }
    // Rows are copied one by one because the two images may pad their rows differently.
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(static_cast<BYTE*>(locked.Scan0) + size_t(y) * size_t(locked.Stride), argb.constScanLine(y),
                    size_t(argb.width()) * 4);
    bitmap->UnlockBits(&locked);
    return bitmap;
}

Gdiplus::Image* ImageFromFile(const wchar_t* path)
{
    if (!path || !*path)
        return nullptr;
    auto* image = new Gdiplus::Image(path, FALSE);
    // An image without width or height counts as a failed load.
    if (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0 || image->GetHeight() == 0) {
        delete image;
        return nullptr;
    }
    return image;
}

Gdiplus::Image* ImageFromIDResource(UINT id, const wchar_t* type)
{
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type ? type : L"PNG");
    if (!res)
        return nullptr;
    HGLOBAL handle = LoadResource(nullptr, res);
    const void* bytes = handle ? LockResource(handle) : nullptr;
    DWORD size = SizeofResource(nullptr, res);
    // Resource memory belongs to the module and is not freed here. The pixels are copied into a
    // new bitmap.
    return bytes && size ? ImageFromBytes(bytes, size) : nullptr;
}

bool ImageFromIDResource(UINT id, const wchar_t* type, Gdiplus::Image*& image)
{
    // The old pointer is overwritten without being deleted, so the caller releases a previous
    // image first.
    image = ImageFromIDResource(id, type);
    return image != nullptr;
}
