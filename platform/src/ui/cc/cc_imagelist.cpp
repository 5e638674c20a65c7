// Image lists: a row of equally sized images (with alpha) behind an HIMAGELIST
// table handle, so a destroyed list's handle is refused rather than dangling.
#include "ui/cc/cc_internal.h"

#include "gdi/gdi_internal.h"

#include <QPainter>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::ui::cc {

namespace {

struct ImageList {
    int cx = 16, cy = 16;
    UINT flags = 0;
    int grow = 4;
    COLORREF bk = CLR_NONE;
    std::vector<QImage> images;  // ARGB32_Premultiplied, cx x cy
    int overlays[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    HBITMAP stripImage = nullptr;  // made for GetImageInfo, dropped on change
    HBITMAP stripMask = nullptr;

    bool masked() const { return flags & ILC_MASK; }
    void changed()
    {
        if (stripImage)
            DeleteObject(stripImage);
        if (stripMask)
            DeleteObject(stripMask);
        stripImage = stripMask = nullptr;
    }
    ~ImageList() { changed(); }
};

std::recursive_mutex g_lock;
std::map<uintptr_t, std::unique_ptr<ImageList>> g_lists;
uintptr_t g_next = 0x7100;

ImageList* Find(HIMAGELIST himl)
{
    auto it = g_lists.find(reinterpret_cast<uintptr_t>(himl));
    return it == g_lists.end() ? nullptr : it->second.get();
}

QImage Blank(int cx, int cy)
{
    QImage img(cx, cy, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A bitmap's pixels as premultiplied ARGB; 32-bit bitmaps whose alpha is all zero count as opaque.
QImage BitmapPixels(HBITMAP hbm)
{
    QImage src = platform::gdi::ImageFromBitmap(hbm);
    if (src.isNull())
        return src;
    if (src.hasAlphaChannel()) {
        QImage a = src.convertToFormat(QImage::Format_ARGB32);
        bool anyAlpha = false;
        for (int y = 0; y < a.height() && !anyAlpha; ++y) {
            auto* line = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (qAlpha(line[x])) {
                    anyAlpha = true;
                    break;
                }
        }
        if (!anyAlpha) {
            QImage opaque = src.convertToFormat(QImage::Format_RGB32);
            return opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }
    return src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Makes pixels transparent where `isTransparent(x, y)`.
template <class F>
void ClearWhere(QImage& img, F isTransparent)
{
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (isTransparent(x, y))
                line[x] = 0;
    }
}

// Splits a strip into images of the list's size; appends or replaces from `at`.
int PutStrip(ImageList* il, const QImage& strip, int at)
{
    if (strip.isNull() || il->cx <= 0)
        return -1;
    int n = std::max(1, strip.width() / il->cx);
    int first = at < 0 ? int(il->images.size()) : at;
    for (int k = 0; k < n; ++k) {
        QImage img = Blank(il->cx, il->cy);
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), strip, QRect(k * il->cx, 0, il->cx, il->cy));
        p.end();
        size_t idx = size_t(first + k);
        if (at < 0 || idx >= il->images.size())
            il->images.push_back(img);
        else
            il->images[idx] = img;
        if (at >= 0)
            break;  // Replace puts one image
    }
    il->changed();
    return first;
}

QImage ImageAt(ImageList* il, int i)
{
    if (!il || i < 0 || size_t(i) >= il->images.size())
        return QImage();
    return il->images[size_t(i)];
}

QImage Blended(const QImage& img, QColor with, int percent)
{
    QImage out = img;
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor c = with;
    c.setAlpha(percent * 255 / 100);
    p.fillRect(out.rect(), c);
    return out;
}

bool DrawOn(HDC hdc, ImageList* il, int i, int x, int y, int dx, int dy, COLORREF rgbBk, COLORREF rgbFg, UINT style)
{
    QImage img = ImageAt(il, i);
    if (img.isNull())
        return FALSE;
    QPainter* p = platform::gdi::ActivePainter(hdc);
    if (!p)
        return FALSE;
    QRect src(0, 0, dx > 0 ? std::min(dx, il->cx) : il->cx, dy > 0 ? std::min(dy, il->cy) : il->cy);
    if ((style & ILD_MASK) && !(style & ILD_IMAGE)) {
        // The mask: black where the image is, white where it is transparent.
        QImage m(img.size(), QImage::Format_RGB32);
        for (int yy = 0; yy < img.height(); ++yy)
            for (int xx = 0; xx < img.width(); ++xx)
                m.setPixel(xx, yy, qAlpha(img.pixel(xx, yy)) >= 128 ? 0xff000000u : 0xffffffffu);
        p->drawImage(QPoint(x, y), m, src);
        return TRUE;
    }
    COLORREF bk = rgbBk == CLR_DEFAULT ? il->bk : rgbBk;
    if (!(style & ILD_TRANSPARENT) && bk != CLR_NONE && il->masked())
        p->fillRect(QRect(QPoint(x, y), src.size()), QColorOf(bk));
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        COLORREF fg = (rgbFg == CLR_DEFAULT || rgbFg == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : rgbFg;
        if (rgbFg != CLR_NONE)
            img = Blended(img, QColorOf(fg), (style & ILD_BLEND50) ? 50 : 25);
    }
    p->drawImage(QPoint(x, y), img, src);
    int ov = int((style & ILD_OVERLAYMASK) >> 8);
    if (ov >= 1 && ov <= 15) {
        QImage o = ImageAt(il, il->overlays[ov - 1]);
        if (!o.isNull())
            p->drawImage(QPoint(x, y), o, src);
    }
    platform::gdi::MarkDirty(hdc, QRect());
    return TRUE;
}

} // namespace

bool IsImageList(HIMAGELIST himl)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    return Find(himl) != nullptr;
}

QSize ImageListIconSize(HIMAGELIST himl)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    return il ? QSize(il->cx, il->cy) : QSize(0, 0);
}

int ImageListCount(HIMAGELIST himl)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    return il ? int(il->images.size()) : 0;
}

void PaintImage(QPainter& p, HIMAGELIST himl, int i, QPoint at, UINT style, QColor blend)
{
    QImage img;
    int ov = -1;
    {
        std::lock_guard<std::recursive_mutex> g(g_lock);
        ImageList* il = Find(himl);
        img = ImageAt(il, i);
        int o = int((style & ILD_OVERLAYMASK) >> 8);
        if (il && o >= 1 && o <= 15)
            ov = il->overlays[o - 1];
        if (ov >= 0) {
            QImage oimg = ImageAt(il, ov);
            if (!oimg.isNull() && !img.isNull()) {
                QPainter op(&img);
                op.drawImage(0, 0, oimg);
            }
        }
    }
    if (img.isNull())
        return;
    if (style & (ILD_BLEND25 | ILD_BLEND50))
        img = Blended(img, blend.isValid() ? blend : SysQColor(COLOR_HIGHLIGHT), (style & ILD_BLEND50) ? 50 : 25);
    p.drawImage(at, img);
}

} // namespace platform::ui::cc

using namespace platform::ui::cc;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    std::lock_guard<std::recursive_mutex> g(g_lock);
    auto il = std::make_unique<ImageList>();
    il->cx = cx;
    il->cy = cy;
    il->flags = flags;
    il->grow = std::max(1, cGrow);
    il->images.reserve(size_t(std::max(0, cInitial)));
    uintptr_t h = g_next;
    g_next += 16;
    g_lists[h] = std::move(il);
    return reinterpret_cast<HIMAGELIST>(h);
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    return g_lists.erase(reinterpret_cast<uintptr_t>(himl)) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    return ImageListCount(himl);
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il)
        return FALSE;
    il->images.resize(uNewCount, Blank(il->cx, il->cy));
    il->changed();
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il || !hbmImage)
        return -1;
    QImage strip = BitmapPixels(hbmImage);
    if (strip.isNull())
        return -1;
    if (il->masked() && hbmMask) {
        QImage mask = platform::gdi::ImageFromBitmap(hbmMask).convertToFormat(QImage::Format_RGB32);
        ClearWhere(strip, [&](int x, int y) {
            return x < mask.width() && y < mask.height() && (mask.pixel(x, y) & 0xffffff) != 0;
        });
    }
    return PutStrip(il, strip, -1);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il || !hbmImage)
        return -1;
    QImage strip = BitmapPixels(hbmImage);
    if (strip.isNull())
        return -1;
    if (crMask != CLR_NONE) {
        QRgb key;
        if (crMask == CLR_DEFAULT)
            key = strip.pixel(0, 0) & 0xffffff;
        else
            key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask)) & 0xffffff;
        QImage plain = strip.convertToFormat(QImage::Format_RGB32);
        ClearWhere(strip, [&](int x, int y) { return (plain.pixel(x, y) & 0xffffff) == key; });
    }
    return PutStrip(il, strip, -1);
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il || !hicon)
        return -1;
    QImage icon = platform::gdi::IconImage(hicon);
    if (icon.isNull())
        return -1;
    if (icon.width() != il->cx || icon.height() != il->cy)
        icon = icon.scaled(il->cx, il->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    icon = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (i < 0) {
        il->images.push_back(icon);
        il->changed();
        return int(il->images.size()) - 1;
    }
    if (size_t(i) >= il->images.size())
        return -1;
    il->images[size_t(i)] = icon;
    il->changed();
    return i;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il || i < 0 || size_t(i) >= il->images.size() || !hbmImage)
        return FALSE;
    QImage strip = BitmapPixels(hbmImage);
    if (il->masked() && hbmMask) {
        QImage mask = platform::gdi::ImageFromBitmap(hbmMask).convertToFormat(QImage::Format_RGB32);
        ClearWhere(strip, [&](int x, int y) {
            return x < mask.width() && y < mask.height() && (mask.pixel(x, y) & 0xffffff) != 0;
        });
    }
    return PutStrip(il, strip, i) >= 0;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il)
        return FALSE;
    if (i == -1)
        il->images.clear();
    else if (i < 0 || size_t(i) >= il->images.size())
        return FALSE;
    else
        il->images.erase(il->images.begin() + i);
    il->changed();
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il)
        return CLR_NONE;
    COLORREF old = il->bk;
    il->bk = clrBk;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    return il ? il->bk : CLR_NONE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il || iOverlay < 1 || iOverlay > 15)
        return FALSE;
    il->overlays[iOverlay - 1] = iImage;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    return DrawOn(hdcDst, Find(himl), i, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    return DrawOn(hdcDst, Find(himl), i, x, y, dx, dy, rgbBk, rgbFg, fStyle);
}

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* d)
{
    if (!d)
        return FALSE;
    std::lock_guard<std::recursive_mutex> g(g_lock);
    return DrawOn(d->hdcDst, Find(d->himl), d->i, d->x, d->y, d->cx, d->cy, d->rgbBk, d->rgbFg, d->fStyle);
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    QImage img = ImageAt(Find(himl), i);
    return img.isNull() ? nullptr : platform::gdi::IconFromImage(img);
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il)
        return FALSE;
    if (cx)
        *cx = il->cx;
    if (cy)
        *cy = il->cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il || cx <= 0 || cy <= 0)
        return FALSE;
    il->cx = cx;
    il->cy = cy;
    il->images.clear();
    il->changed();
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* info)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il || !info || i < 0 || size_t(i) >= il->images.size())
        return FALSE;
    if (!il->stripImage) {
        QImage strip = Blank(std::max(1, il->cx * int(il->images.size())), il->cy);
        QImage mask(strip.size(), QImage::Format_RGB32);
        mask.fill(Qt::white);
        QPainter p(&strip);
        for (size_t k = 0; k < il->images.size(); ++k)
            p.drawImage(int(k) * il->cx, 0, il->images[k]);
        p.end();
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x)
                if (qAlpha(strip.pixel(x, y)) >= 128)
                    mask.setPixel(x, y, 0xff000000u);
        il->stripImage = platform::gdi::BitmapFromImage(strip);
        il->stripMask = platform::gdi::BitmapFromImage(mask);
    }
    info->hbmImage = il->stripImage;
    info->hbmMask = il->masked() ? il->stripMask : nullptr;
    info->Unused1 = info->Unused2 = 0;
    info->rcImage = RECT{LONG(i * il->cx), 0, LONG((i + 1) * il->cx), LONG(il->cy)};
    return TRUE;
}

BOOL ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* d = Find(himlDst);
    ImageList* s = Find(himlSrc);
    if (!d || !s || iDst < 0 || iSrc < 0 || size_t(iDst) >= d->images.size() || size_t(iSrc) >= s->images.size())
        return FALSE;
    if (uFlags & ILCF_SWAP)
        std::swap(d->images[size_t(iDst)], s->images[size_t(iSrc)]);
    else
        d->images[size_t(iDst)] = s->images[size_t(iSrc)];
    d->changed();
    s->changed();
    return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST himl)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* il = Find(himl);
    if (!il)
        return nullptr;
    HIMAGELIST copy = ImageList_Create(il->cx, il->cy, il->flags, int(il->images.size()), il->grow);
    ImageList* c = Find(copy);
    c->images = il->images;
    c->bk = il->bk;
    std::copy(std::begin(il->overlays), std::end(il->overlays), std::begin(c->overlays));
    return copy;
}

HIMAGELIST ImageList_Merge(HIMAGELIST himl1, int i1, HIMAGELIST himl2, int i2, int dx, int dy)
{
    std::lock_guard<std::recursive_mutex> g(g_lock);
    ImageList* a = Find(himl1);
    ImageList* b = Find(himl2);
    QImage ia = ImageAt(a, i1), ib = ImageAt(b, i2);
    if (ia.isNull() || ib.isNull())
        return nullptr;
    QRect ra(0, 0, a->cx, a->cy), rb(dx, dy, b->cx, b->cy);
    QRect all = ra.united(rb);
    HIMAGELIST m = ImageList_Create(all.width(), all.height(), ILC_MASK | ILC_COLOR32, 1, 1);
    QImage out = Blank(all.width(), all.height());
    QPainter p(&out);
    p.drawImage(ra.topLeft() - all.topLeft(), ia);
    p.drawImage(rb.topLeft() - all.topLeft(), ib);
    p.end();
    Find(m)->images.push_back(out);
    return m;
}

HIMAGELIST ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                UINT uFlags)
{
    if (uType == IMAGE_ICON) {
        HICON icon = static_cast<HICON>(LoadImageW(hi, lpbmp, IMAGE_ICON, cx, cx, uFlags));
        if (!icon)
            return nullptr;
        QImage img = platform::gdi::IconImage(icon);
        HIMAGELIST h = ImageList_Create(cx > 0 ? cx : img.width(), img.height(), ILC_MASK | ILC_COLOR32, 1, cGrow);
        ImageList_ReplaceIcon(h, -1, icon);
        DestroyIcon(icon);
        return h;
    }
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageW(hi, lpbmp, IMAGE_BITMAP, 0, 0, uFlags | LR_CREATEDIBSECTION));
    if (!bmp)
        return nullptr;
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    if (cx <= 0)
        cx = bm.bmHeight;
    UINT flags = ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0);
    HIMAGELIST h = ImageList_Create(cx, bm.bmHeight, flags, std::max(1, int(bm.bmWidth) / std::max(1, cx)), cGrow);
    if (crMask != CLR_NONE)
        ImageList_AddMasked(h, bmp, crMask);
    else
        ImageList_Add(h, bmp, nullptr);
    DeleteObject(bmp);
    return h;
}

BOOL ImageList_BeginDrag(HIMAGELIST, int, int, int)
{
    return FALSE;
}
void ImageList_EndDrag()
{
}
BOOL ImageList_DragEnter(HWND, int, int)
{
    return FALSE;
}
BOOL ImageList_DragLeave(HWND)
{
    return FALSE;
}
BOOL ImageList_DragMove(int, int)
{
    return FALSE;
}
BOOL ImageList_DragShowNolock(BOOL)
{
    return FALSE;
}
BOOL ImageList_SetDragCursorImage(HIMAGELIST, int, int, int)
{
    return FALSE;
}
