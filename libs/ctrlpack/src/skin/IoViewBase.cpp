// Defaults of the face interface: the skin manager's and face scheme's answers.
#include "ctrlpack/IoViewBase.h"

#include "ctrlpack/FontFactory.h"

COLORREF IIoViewBase::GetIoViewColor(E_SysColor eSysColor)
{
    return CFaceScheme::Instance()->GetSysColorEx(eSysColor);
}

bool IIoViewBase::GetIoViewImageID(const E_SkinImgID& eImgID, int& iImageID)
{
    return CSkinManager::Ins()->GetImageID(eImgID, iImageID);
}

bool IIoViewBase::GetOneColor(const E_SkinOneColor& eColor, DWORD& dwColor)
{
    return CSkinManager::Ins()->GetOneColor(eColor, dwColor);
}

LOGFONT* IIoViewBase::GetIoViewFont(E_SysFont eSysFont)
{
    int i = static_cast<int>(eSysFont);
    if (i < 0 || i >= ESFCount)
        i = ESFNormal;
    // The scheme's own record: callers read it (the interface hands out a pointer).
    return const_cast<LOGFONT*>(CFaceScheme::Instance()->GetNowUseFonts()[i].GetFont());
}

CFont* IIoViewBase::GetIoViewFontObject(E_SysFont eSysFont)
{
    LOGFONT* lf = GetIoViewFont(eSysFont);
    return lf ? gFontFactory.GetFont(*lf) : nullptr;
}

void IIoViewBase::SendInfomation(DWORD, long, long)
{
}
