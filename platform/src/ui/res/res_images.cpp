// Bitmaps, icons and cursors of the program: the loader behind LoadImageW and
// LoadBitmapW, LoadIconW, program cursors, and the system icons (IDI_*).
#include "afxres.h"
#include "wingdi.h"
#include "winuser.h"
#include "winerror.h"
#include "gdi/gdi_internal.h"
#include "res_internal.h"

#include <QPainter>
#include <QPainterPath>

#include <map>
#include <mutex>
#include <tuple>

namespace platform::res {

namespace {

// Shared (LR_SHARED) images: one handle per resource and size, as Windows keeps them.
using SharedKey = std::tuple<const ResourceEntry*, UINT, int, int, UINT>;
// Guards both maps below. SystemIcon and the shared path of LoadResourceImage each lock it, and it
// is not recursive, so neither may be entered by a thread that already holds it. The maps keep
// handles, not pictures, so a stored handle is checked for a live image before it is given out
// again.
std::mutex g_sharedMutex;
std::map<SharedKey, HANDLE> g_shared;
std::map<ULONG_PTR, HICON> g_systemIcons;

// A caller may have destroyed a shared handle since it was stored. Cursors are looked up like
// icons, since MakeCursor creates them through IconFromImage.
bool StillAlive(HANDLE h, UINT type)
{
    if (type == IMAGE_BITMAP)
        return platform::gdi::BitmapImage(static_cast<HBITMAP>(h)) != nullptr;
    return !platform::gdi::IconImage(static_cast<HICON>(h)).isNull();
}

// The hotspot of the .cur frame that has this size (the first frame otherwise).
QPoint CursorHotspot(const std::vector<unsigned char>& b, QSize size)
{
    // Reads a little-endian word and gives 0 past the end, so a short file cannot cause a read
    // outside the buffer.
    auto word = [&](size_t at) { return at + 1 < b.size() ? int(b[at] | (b[at + 1] << 8)) : 0; };
    if (b.size() < 6 || word(0) != 0 || word(2) != 2)
        return QPoint();
    int count = word(4);
    QPoint first;
    for (int i = 0; i < count; ++i) {
        // The directory has a 6-byte header and 16-byte entries, so the second entry starts at 22.
        // A cut-off directory ends the search and the first hotspot is used.
        size_t e = 6 + size_t(i) * 16;
        if (e + 16 > b.size())
            break;
        // Sizes are stored in one byte, where 0 stands for 256.
        int w = b[e] ? b[e] : 256, h = b[e + 1] ? b[e + 1] : 256;
        QPoint hot(word(e + 4), word(e + 6));
        if (i == 0)
            first = hot;
        if (QSize(w, h) == size)
            return hot;
    }
    return first;
}

HCURSOR MakeCursor(const ResourceEntry* e, int cx, int cy)
{
    const auto& bytes = e->Bytes();
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    QSize want(cx, cy);
    // If either dimension is 0 or less, no size is requested and the scaling below is skipped as
    // well.
    QImage img = platform::gdi::DecodeImage(data, want.isEmpty() ? QSize() : want);
    if (img.isNull())
        return nullptr;
    // Must come before the scaling, because the frame is matched by the size that was decoded.
    QPoint hot = CursorHotspot(bytes, img.size());
    if (!want.isEmpty() && img.size() != want) {
        // The hotspot moves with the picture: (10, 5) in a 32x32 frame becomes (20, 10) at 64x64.
        hot = QPoint(hot.x() * want.width() / img.width(), hot.y() * want.height() / img.height());
        img = img.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return platform::gdi::IconFromImage(img, false, hot);
}

HANDLE LoadEntryImage(const ResourceEntry* e, UINT type, int cx, int cy, UINT flags)
{
    if (type == IMAGE_CURSOR) {
        // Only the missing dimension is filled in: 0 by 48 becomes 32 by 48. Without
        // LR_DEFAULTSIZE the zeros reach MakeCursor, which then keeps the decoded size.
        if ((cx == 0 || cy == 0) && (flags & LR_DEFAULTSIZE)) {
            cx = cx ? cx : 32;
            cy = cy ? cy : 32;
        }
        return MakeCursor(e, cx, cy);
    }
    // Bitmaps and icons: the file loader does the sizing, LR_LOADTRANSPARENT and
    // LR_LOADMAP3DCOLORS; it opens compiled-in (":/") paths as well.
    std::wstring path = e->file.toStdWString();
    // LR_SHARED is removed because sharing is handled by LoadResourceImage, which may hold
    // g_sharedMutex during this call. The path is passed instead of Bytes(), whose bitmap form has
    // lost its file header.
    return ::LoadImageW(nullptr, path.c_str(), type, cx, cy, (flags & ~LR_SHARED) | LR_LOADFROMFILE);
}

// ---- system icons: drawn once, 32x32 ------------------------------------------------------------
QImage DrawSystemIcon(ULONG_PTR id)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    // Draws with the painter's current font. QPainter copies the font, so a change to f counts
    // only after another setFont, as the "i" and "!" cases do.
    auto glyph = [&](const QString& s, QColor c) {
        p.setPen(c);
        p.drawText(QRect(0, 1, 32, 32), Qt::AlignCenter, s);
    };
    switch (id) {
    case 32513:   // IDI_HAND / IDI_ERROR
        p.setPen(QPen(QColor(160, 20, 20), 1));
        p.setBrush(QColor(220, 40, 40));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
        p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
        break;
    case 32514:   // IDI_QUESTION
        p.setPen(QPen(QColor(20, 70, 160), 1));
        p.setBrush(QColor(40, 110, 210));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        glyph(QStringLiteral("?"), Qt::white);
        break;
    case 32515: {  // IDI_EXCLAMATION / IDI_WARNING
        QPainterPath tri;
        tri.moveTo(16, 2);
        tri.lineTo(30.5, 29.5);
        tri.lineTo(1.5, 29.5);
        tri.closeSubpath();
        p.setPen(QPen(QColor(170, 120, 0), 1));
        p.setBrush(QColor(250, 200, 30));
        p.drawPath(tri);
        f.setPixelSize(18);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 8, 32, 22), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case 32516:   // IDI_ASTERISK / IDI_INFORMATION
        p.setPen(QPen(QColor(20, 70, 160), 1));
        p.setBrush(QColor(40, 110, 210));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        f.setFamily(QStringLiteral("DejaVu Serif"));
        p.setFont(f);
        glyph(QStringLiteral("i"), Qt::white);
        break;
    case 32518:   // IDI_SHIELD
        p.setPen(QPen(QColor(30, 60, 140), 1));
        p.setBrush(QColor(60, 100, 200));
        {
            QPainterPath s;
            s.moveTo(16, 2);
            s.lineTo(28, 6);
            s.cubicTo(28, 20, 22, 26, 16, 30);
            s.cubicTo(10, 26, 4, 20, 4, 6);
            s.closeSubpath();
            p.drawPath(s);
        }
        break;
    default:      // IDI_APPLICATION, IDI_WINLOGO: a plain window
        // Without antialiasing the straight edges fall on whole pixels. The outline covers columns
        // 2 to 29, so the title bar fills the 26 columns from 3 to 28.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(80, 80, 80));
        p.setBrush(Qt::white);
        p.drawRect(2, 4, 27, 23);
        p.fillRect(3, 5, 26, 5, QColor(40, 90, 180));
        break;
    }
    return img;
}

bool IsSystemIconId(ULONG_PTR id)
{
    return id >= 32512 && id <= 32518;
}

} // namespace

HICON SystemIcon(ULONG_PTR id)
{
    if (!IsSystemIconId(id))
        return nullptr;
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    // A reference into the map: the first request inserts a null handle, and the assignment below
    // stores the new icon in place.
    HICON& h = g_systemIcons[id];
    if (!h || platform::gdi::IconImage(h).isNull())
        h = platform::gdi::IconFromImage(DrawSystemIcon(id), true);
    return h;
}

HANDLE LoadResourceImage(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (!name)
        return nullptr;
    LPCWSTR resType = type == IMAGE_BITMAP ? RT_BITMAP
                      : type == IMAGE_ICON ? RT_GROUP_ICON
                      : type == IMAGE_CURSOR ? RT_GROUP_CURSOR
                                             : nullptr;
    if (!resType)
        return nullptr;
    // The program's own resources are searched first here, even for a null instance. LoadIconW
    // uses the reverse order for numeric ids.
    const ResourceEntry* e = FindEntry(resType, name);
    if (!e) {
        // A null instance also names the system's images.
        if (!inst && IS_INTRESOURCE(name)) {
            ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
            if (type == IMAGE_ICON && IsSystemIconId(id))
                return SystemIcon(id);
            if (type == IMAGE_CURSOR && id >= 32512 && id <= 32672)
                return ::LoadCursorW(nullptr, name);
        }
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (!(flags & LR_SHARED))
        return LoadEntryImage(e, type, cx, cy, flags);
    // Held while the image loads, so two threads asking for the same picture end up with one
    // handle.
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    // Only flags that change the picture belong in the key. The entry's address is part of it, so
    // after Reload() the new entry gets its own image instead of the old one.
    SharedKey key{e, type, cx, cy, flags & (LR_DEFAULTSIZE | LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS | LR_MONOCHROME)};
    auto it = g_shared.find(key);
    if (it != g_shared.end() && StillAlive(it->second, type))
        return it->second;
    HANDLE h = LoadEntryImage(e, type, cx, cy, flags);
    // A failed load is not stored, so the next request tries again. A dead handle under the same
    // key is replaced.
    if (h)
        g_shared[key] = h;
    return h;
}

HCURSOR LoadCursorResource(UINT id)
{
    // LR_SHARED makes repeated calls for one id return the same handle while it is alive; the zero
    // sizes become 32 through LR_DEFAULTSIZE.
    return static_cast<HCURSOR>(
        LoadResourceImage(AfxFindResourceHandle(nullptr, nullptr), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0,
                          LR_DEFAULTSIZE | LR_SHARED));
}

} // namespace platform::res

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    if (!lpIconName)
        return nullptr;
    if (!hInstance && IS_INTRESOURCE(lpIconName)) {
        // An id outside the system range gives null here and falls through to the program's own
        // icons.
        if (HICON h = platform::res::SystemIcon(reinterpret_cast<ULONG_PTR>(lpIconName)))
            return h;
    }
    return static_cast<HICON>(
        platform::res::LoadResourceImage(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}
