// What the other modules (core: window back buffers; gdiplus; resources) use
// from the GDI layer. Qt is allowed here. Keep it stable: add, do not change.
#pragma once

#include "wingdi.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;

namespace platform::gdi {

// A DC painting on an existing image (a window's back buffer, RGB32 or
// ARGB32_Premultiplied). Logical (0,0) maps to deviceOrigin in the image;
// painting is clipped to `clip` (image coordinates; an empty region means the
// whole image). onDirty receives image-coordinate rectangles that were painted
// (a conservative union, delivered when the painter is flushed).
HDC CreateImageDC(QImage* target, QPoint deviceOrigin, const QRegion& clip,
                  std::function<void(const QRect&)> onDirty);
// Flushes painting (calls onDirty) and frees the DC.
void DestroyImageDC(HDC hdc);
// Replaces the system clip of an image DC (image coordinates; empty = whole image).
void SetImageDCClip(HDC hdc, const QRegion& clip);

// The DC's painter, set up with the DC's current translation (logical to
// image) and clip, for the GDI+ layer. The caller may change pen, brush,
// render hints, opacity and composition mode; the DC re-applies its own state
// on its next call. Don't call begin()/end() on it. Returns null for DCs
// without a surface. The whole clip box is reported dirty.
QPainter* ActivePainter(HDC hdc);
// Logical-to-image offset and clip (image coordinates) of a DC.
QPoint DCImageOffset(HDC hdc);
QRegion DCClipRegion(HDC hdc);
// The image a DC paints on (the selected bitmap for memory DCs), or null.
QImage* DCTargetImage(HDC hdc);
// Reports image-coordinate pixels painted behind the DC's back (for onDirty).
void MarkDirty(HDC hdc, const QRect& imageRect);

// The pixels of a bitmap (top-down storage; bottom-up DIB sections are stored
// in memory order, i.e. flipped - use ImageFromBitmap for a top-down copy).
// End painters on it (FlushImage) before painting on it with your own QPainter.
QImage* BitmapImage(HBITMAP bitmap);
bool BitmapIsBottomUp(HBITMAP bitmap);
// New 32-bit bitmap holding a copy of `image` (alpha kept, premultiplied).
HBITMAP BitmapFromImage(const QImage& image);
// Top-down copy of a bitmap's pixels (ARGB32_Premultiplied or RGB32).
QImage ImageFromBitmap(HBITMAP bitmap);

// Icons: a colour image with alpha and a hotspot.
HICON IconFromImage(const QImage& image, bool isIcon = true, QPoint hotspot = QPoint());
QImage IconImage(HICON icon);
QPoint IconHotspot(HICON icon);

// Image loading for every module: files (.bmp .png .gif .jpg .ico .cur) and
// bytes. `size` picks the closest frame of an .ico (0 = the first / largest).
QImage LoadImageFile(const QString& path, QSize size = QSize());
QImage DecodeImage(const QByteArray& bytes, QSize size = QSize());
// A packed DIB (BITMAPINFOHEADER, colour table, bits) as stored in RT_BITMAP
// resources and the clipboard's CF_DIB.
QImage DecodePackedDib(const void* data, size_t size);

// The region of an HRGN (empty for invalid handles).
QRegion RegionOf(HRGN rgn);

QFont FontOf(HFONT font);
// The LOGFONT a font was created with (default GUI font for invalid handles).
LOGFONTW LogFontOf(HFONT font);
QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);
// Windows face name -> installed family (one table for the whole layer).
// Families added by AddFontResource come first, by their own names.
QString MapFaceName(const QString& windowsFace);
// Families of added font files (counted: each add needs its remove).
void AddFontFamilies(const QStringList& families);
void RemoveFontFamilies(const QStringList& families);
// A QFont as the GDI layer builds it for a LOGFONT (pixel size, weight, hinting).
QFont QFontFromLogFont(const LOGFONTW& lf);

// Ends painters on `image` (before it is read or resized elsewhere), or all.
void FlushImage(const QImage* image);
void FlushAll();

// Printer DCs: GetDeviceCaps answers these values for the DC (TECHNOLOGY ==
// DT_RASPRINTER marks a printer); forget them when the DC goes.
void SetDeviceCapsOverride(HDC hdc, int index, int value);
void ForgetDeviceCapsOverride(HDC hdc);
bool IsPrinterDC(HDC hdc);

// Screen size used by GetDeviceCaps and compatible DCs.
QSize ScreenSize();

// Drawings of text runs the text layer made on this thread to keep runs it may copy
// later (beyond the drawing asked for), for tests of what keeping runs costs.
uint64_t TextRunsRenderedForCache();
// Runs this thread's text layer copied from what it kept in place of drawing them.
uint64_t TextRunsCopiedFromCache();
// Whether this thread's text layer may copy runs it kept (on by default); off, the painter
// draws every run, for tests that compare the two.
void SetTextRunCacheEnabled(bool enabled);

} // namespace platform::gdi
