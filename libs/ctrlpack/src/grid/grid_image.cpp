// Images of image cells: looked up by id in the skin's image table, else among the
// program's resources of type "PNG", then RT_RCDATA (encoded image files), decoded once and
// kept for the process.
#include "grid/grid_internal.h"

#include "ctrlpack/SkinManager.h"

#include <QImage>
#include <QString>

#include <map>
#include <memory>

namespace ctrlpack::grid {

struct GridImage {
    QImage image;  // ARGB32, the layout GDI+'s 32bppARGB wraps
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
};

namespace {

std::map<UINT, std::unique_ptr<GridImage>>& Images()
{
    static std::map<UINT, std::unique_ptr<GridImage>> s_images;
    return s_images;
}

QImage LoadById(UINT id)
{
    QImage img;
    CString path = CSkinManager::Ins()->GetImagePathByID(static_cast<int>(id));
    if (!path.IsEmpty() && img.load(QString::fromWCharArray(path.GetString())))
        return img;
    const LPCWSTR types[] = {L"PNG", RT_RCDATA};
    for (LPCWSTR type : types) {
        HRSRC hRes = ::FindResource(nullptr, MAKEINTRESOURCE(id), type);
        if (!hRes)
            continue;
        HGLOBAL hData = ::LoadResource(nullptr, hRes);
        DWORD size = ::SizeofResource(nullptr, hRes);
        const void* p = hData ? ::LockResource(hData) : nullptr;
        if (p && size && img.loadFromData(static_cast<const uchar*>(p), static_cast<int>(size)))
            return img;
    }
    return QImage();
}

} // namespace

GridImage* FindGridImage(UINT nImageId)
{
    auto& images = Images();
    auto it = images.find(nImageId);
    if (it != images.end())
        return it->second.get();
    auto entry = std::make_unique<GridImage>();
    QImage img = LoadById(nImageId);
    if (!img.isNull()) {
        entry->image = img.convertToFormat(QImage::Format_ARGB32);
        entry->bitmap.reset(new Gdiplus::Bitmap(entry->image.width(), entry->image.height(),
                                                static_cast<INT>(entry->image.bytesPerLine()), PixelFormat32bppARGB,
                                                entry->image.bits()));
    }
    GridImage* result = entry->bitmap ? entry.get() : nullptr;
    images.emplace(nImageId, std::move(entry));
    return result;
}

CSize GridImageSize(const GridImage* pImage)
{
    if (!pImage)
        return CSize(0, 0);
    return CSize(pImage->image.width(), pImage->image.height());
}

void DrawGridImage(CDC* pDC, GridImage* pImage, int iFrame, int nFrames, int x, int y)
{
    if (!pImage || !pImage->bitmap || !pDC)
        return;
    nFrames = nFrames > 0 ? nFrames : 1;
    const int w = pImage->image.width() / nFrames, h = pImage->image.height();
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    g.DrawImage(pImage->bitmap.get(), Gdiplus::Rect(x, y, w, h), iFrame * w, 0, w, h, Gdiplus::UnitPixel);
}

} // namespace ctrlpack::grid
