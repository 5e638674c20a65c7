#include "ctl/ctl_internal.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"

#include <algorithm>
#include <cmath>

namespace ctrlpack::ctl {

COLORREF Blend(COLORREF a, COLORREF b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](int x, int y) { return BYTE(std::lround(x + (y - x) * t)); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

int Luma(COLORREF c)
{
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

COLORREF Lift(COLORREF c, double t)
{
    return Blend(c, IsDark(c) ? RGB(255, 255, 255) : RGB(0, 0, 0), t);
}

int SkinType()
{
    return CSkinManager::GetSkinType() == ESTWhite ? 1 : 0;
}

COLORREF SkinBackground()
{
    return CFaceScheme::Instance()->GetSysColor(ESCBackground);
}

COLORREF SkinText()
{
    return CFaceScheme::Instance()->GetSysColor(ESCText);
}

COLORREF SkinAccent()
{
    return SkinType() == 1 ? RGB(0, 112, 255) : RGB(230, 70, 70);
}

COLORREF SkinBorder()
{
    return CFaceScheme::Instance()->GetSysColor(ESCBorder);
}

void AddRoundRect(Gdiplus::GraphicsPath& path, Gdiplus::RectF rc, float radius)
{
    float d = std::min({radius * 2.0f, rc.Width, rc.Height});
    if (d <= 0.5f) {
        path.AddRectangle(rc);
        return;
    }
    path.AddArc(rc.X, rc.Y, d, d, 180.0f, 90.0f);
    path.AddArc(rc.X + rc.Width - d, rc.Y, d, d, 270.0f, 90.0f);
    path.AddArc(rc.X + rc.Width - d, rc.Y + rc.Height - d, d, d, 0.0f, 90.0f);
    path.AddArc(rc.X, rc.Y + rc.Height - d, d, d, 90.0f, 90.0f);
    path.CloseFigure();
}

LPCTSTR DefaultFaceName()
{
    return _T("微软雅黑");
}

} // namespace ctrlpack::ctl
