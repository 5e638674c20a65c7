#include "toolbar/BarImages.h"

#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "gdiplus.h"

Gdiplus::Image* LoadBarImage(LPCTSTR lpszRelativePath)
{
    CString StrRelative(lpszRelativePath);
    StrRelative.Replace(L'\\', L'/');
    while (StrRelative.Replace(L"//", L"/") > 0) {
    }
    if (StrRelative.Left(2) == L"./")
        StrRelative = StrRelative.Mid(2);
    CString aPaths[2] = {CPathFactory::GetAppPath() + StrRelative, CString()};
    const CString StrShipped = CPathFactory::GetResourcePath();
    if (!StrShipped.IsEmpty())
        aPaths[1] = StrShipped + StrRelative;
    for (const CString& StrPath : aPaths) {
        if (Gdiplus::Image* pImage = ImageFromFile(StrPath))
            return pImage;
    }
    return nullptr;
}
