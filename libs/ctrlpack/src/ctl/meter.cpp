/*
 * Paints a dial gauge with GDI+ shapes and GDI text: coloured bands, marks, a needle and the
 * printed value. The setters clamp or reject their input to keep m_dValue between m_dMin and
 * m_dMax, and invalidate the window if it exists. Paint reads that state afresh: AngleOfValue
 * turns a value into an angle for both marks and needle, and GetColor falls back to the current
 * skin where no colour was set. Skin colours are not cached, so a skin change needs just a
 * repaint.
 */
#include "ctrlpack/Meter.h"

#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

IMPLEMENT_DYNAMIC(CMeter, CPaintedStatic)

namespace {

constexpr double kMeterPi = 3.14159265358979323846;
constexpr double kMeterLowAngle = 225.0;  // the scale's low end, counter-clockwise from the right
constexpr double kMeterSweep = 270.0;

COLORREF MeterSkinColor(CMeter::E_MeterColor ePart)
{
    const bool bWhite = CSkinManager::GetSkinType() == ESTWhite;
    switch (ePart) {
    case CMeter::EMCBackground: return bWhite ? RGB(255, 255, 255) : RGB(22, 23, 28);
    case CMeter::EMCDial: return bWhite ? RGB(242, 244, 247) : RGB(36, 38, 46);
    case CMeter::EMCScale: return bWhite ? RGB(90, 94, 102) : RGB(180, 184, 192);
    case CMeter::EMCText: return bWhite ? RGB(50, 52, 58) : RGB(210, 212, 218);
    case CMeter::EMCNeedle: return bWhite ? RGB(214, 40, 40) : RGB(255, 82, 64);
    case CMeter::EMCValue: return bWhite ? RGB(196, 70, 0) : RGB(255, 204, 0);
    default: return RGB(128, 128, 128);
    }
}

Gdiplus::Color MeterGdiColor(COLORREF clr, BYTE alpha = 255)
{
    return Gdiplus::Color(alpha, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

}  // namespace

CMeter::CMeter()
{
    // CLR_INVALID marks a part with no colour of its own; GetColor then asks the skin. Passing it
    // to SetColor gives the part back to the skin.
    std::fill(std::begin(m_aColors), std::end(m_aColors), CLR_INVALID);
}

bool CMeter::SetRange(double dMin, double dMax)
{
    // Written as a negated test so that NaN, for which dMax > dMin is false, is refused too. A
    // refused range leaves the old one in place.
    if (!(dMax > dMin) || !std::isfinite(dMin) || !std::isfinite(dMax))
        return false;
    m_dMin = dMin;
    m_dMax = dMax;
    // A value outside the new range moves to its nearest end: 80 becomes 50 when the range shrinks
    // to 0..50.
    m_dValue = std::clamp(m_dValue, m_dMin, m_dMax);
    if (GetSafeHwnd())
        Invalidate();
    return true;
}

bool CMeter::UpdateNeedle(double dValue)
{
    // The indicator library marks a missing point with FLT_MAX; neither it nor a value that
    // is not a number moves the needle.
    if (!std::isfinite(dValue) || std::fabs(dValue) >= double(FLT_MAX))
        return false;
    const double dNew = std::clamp(dValue, m_dMin, m_dMax);
    // The comparison uses the clamped value, so 120 and then 130 on a range of 0..100 repaint at
    // most once. An unchanged value still returns true; false means the input was refused.
    if (dNew != m_dValue) {
        m_dValue = dNew;
        if (GetSafeHwnd())
            Invalidate();
    }
    return true;
}

void CMeter::SetValueDecimals(int iDecimals)
{
    m_iDecimals = std::clamp(iDecimals, 0, 6);
    if (GetSafeHwnd())
        Invalidate();
}

CString CMeter::GetValueText() const
{
    CString s;
    s.Format(L"%.*f", m_iDecimals, m_dValue);
    return s;
}

void CMeter::SetColor(E_MeterColor ePart, COLORREF clr)
{
    if (ePart < 0 || ePart >= EMCCount)
        return;
    m_aColors[ePart] = clr;
    if (GetSafeHwnd())
        Invalidate();
}

COLORREF CMeter::GetColor(E_MeterColor ePart) const
{
    if (ePart < 0 || ePart >= EMCCount)
        return CLR_INVALID;
    return m_aColors[ePart] != CLR_INVALID ? m_aColors[ePart] : MeterSkinColor(ePart);
}

void CMeter::ReconstructControl()
{
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

double CMeter::AngleOfValue(double dValue) const
{
    const double dSpan = m_dMax - m_dMin;
    const double dPart = dSpan > 0 ? (std::clamp(dValue, m_dMin, m_dMax) - m_dMin) / dSpan : 0;
    // On 0..100, 0 gives 225 degrees, 50 gives 225 - 135 = 90, straight up, and 100 gives -45, the
    // lower right.
    return kMeterLowAngle - kMeterSweep * dPart;
}

void CMeter::Paint(CDC& dc)
{
    CRect rc;
    GetClientRect(&rc);
    // Filled before the size test, so a control too small for a dial still shows its background.
    dc.FillSolidRect(&rc, GetColor(EMCBackground));
    if (rc.Width() < 20 || rc.Height() < 20)
        return;

    // The dial: a circle in the client area, its lower quarter open for the value text.
    const double dRadius = std::max(8.0, std::min(rc.Width() / 2.0, rc.Height() / 1.85) - 6.0);
    // At 200 by 200 the radius is min(100, 108.1) - 6 = 94, and the centre sits 7.5 pixels below
    // the middle.
    const double cx = rc.left + rc.Width() / 2.0;
    const double cy = rc.top + rc.Height() / 2.0 + dRadius * 0.08;

    Gdiplus::Graphics g(dc.GetSafeHdc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush DialBrush(MeterGdiColor(GetColor(EMCDial)));
    g.FillEllipse(&DialBrush, Gdiplus::REAL(cx - dRadius), Gdiplus::REAL(cy - dRadius), Gdiplus::REAL(2 * dRadius),
                  Gdiplus::REAL(2 * dRadius));
    Gdiplus::Pen RimPen(MeterGdiColor(GetColor(EMCScale), 110), 1.0f);
    g.DrawEllipse(&RimPen, Gdiplus::REAL(cx - dRadius), Gdiplus::REAL(cy - dRadius), Gdiplus::REAL(2 * dRadius),
                  Gdiplus::REAL(2 * dRadius));

    // Three bands along the scale: low, middle and high thirds.
    const double dBand = dRadius * 0.80;
    const Gdiplus::REAL fBandWidth = Gdiplus::REAL(std::max(2.0, dRadius * 0.07));
    const COLORREF aBands[3] = {RGB(46, 170, 90), RGB(230, 170, 30), RGB(220, 60, 50)};
    // Counter-clockwise 225 is -225 in GDI+, so the arcs start at -225, -135 and -45 and each runs
    // 90 degrees clockwise.
    for (int i = 0; i < 3; ++i) {
        Gdiplus::Pen BandPen(MeterGdiColor(aBands[i], 200), fBandWidth);
        // GDI+ angles run clockwise from the right.
        const Gdiplus::REAL fStart = Gdiplus::REAL(-kMeterLowAngle + kMeterSweep * i / 3.0);
        g.DrawArc(&BandPen, Gdiplus::REAL(cx - dBand), Gdiplus::REAL(cy - dBand), Gdiplus::REAL(2 * dBand),
                  Gdiplus::REAL(2 * dBand), fStart, Gdiplus::REAL(kMeterSweep / 3.0));
    }

    // Marks: one per unit where they fit, longer every five, a label every ten.
    const double dSpan = m_dMax - m_dMin;
    // A span below 0.5 rounds to 0 units; the tests of iUnits then skip the marks and the
    // divisions by it.
    const int iUnits = int(std::lround(dSpan));
    // The 270-degree arc is 1.5 pi radii long. Radius 94 and 100 units give 443 / 100 = 4.4 pixels
    // per unit, so each unit gets a mark; radius 60 gives 2.8, so marks go to every second unit.
    // Steps of 2 still reach the tens, so the labels remain.
    const int iStep = (iUnits > 0 && dRadius * kMeterPi * 1.5 / iUnits >= 4.0) ? 1 : 2;
    Gdiplus::Pen MinorPen(MeterGdiColor(GetColor(EMCScale)), 1.0f);
    Gdiplus::Pen MajorPen(MeterGdiColor(GetColor(EMCScale)), Gdiplus::REAL(std::max(1.5, dRadius * 0.02)));
    const double dOuter = dRadius * 0.93;
    CFont Font;
    const int iFontHeight = std::max(9, int(dRadius * 0.13));
    Font.CreateFont(-iFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    CFont* pOldFont = dc.SelectObject(&Font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetColor(EMCText));
    for (int u = 0; iUnits > 0 && u <= iUnits; u += iStep) {
        const double dValue = m_dMin + dSpan * u / iUnits;
        const double a = AngleOfValue(dValue) * kMeterPi / 180.0;
        // Units count from m_dMin, not from zero: a range of 5..25 is labelled 5, 15 and 25.
        const bool bMajor = u % 10 == 0, bMiddle = u % 5 == 0;
        const double dInner = dRadius * (bMajor ? 0.76 : bMiddle ? 0.82 : 0.86);
        // Screen y grows downward, hence the minus before the sine.
        const Gdiplus::REAL x1 = Gdiplus::REAL(cx + dInner * std::cos(a)), y1 = Gdiplus::REAL(cy - dInner * std::sin(a));
        const Gdiplus::REAL x2 = Gdiplus::REAL(cx + dOuter * std::cos(a)), y2 = Gdiplus::REAL(cy - dOuter * std::sin(a));
        g.DrawLine(bMajor ? &MajorPen : &MinorPen, x1, y1, x2, y2);
        if (bMajor) {
            const double dText = dRadius * 0.60;
            const int tx = int(std::lround(cx + dText * std::cos(a))), ty = int(std::lround(cy - dText * std::sin(a)));
            CString s;
            s.Format(L"%g", dValue);
            CRect rcText(tx - iFontHeight * 2, ty - iFontHeight, tx + iFontHeight * 2, ty + iFontHeight);
            dc.DrawText(s, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

    // The needle: a thin wedge from the hub to near the scale, over a round hub.
    const double a = AngleOfValue(m_dValue) * kMeterPi / 180.0;
    const double dTip = dRadius * 0.84, dTail = dRadius * 0.12, dHalf = std::max(2.0, dRadius * 0.035);
    const double ux = std::cos(a), uy = -std::sin(a);
    // The points run tip, side, tail, side so that the outline does not cross itself; (-uy, ux) is
    // the needle's direction turned by a right angle. At mid-scale the direction is (0, -1), so
    // the tip lies 0.84 radii above the centre.
    const Gdiplus::PointF aNeedle[4] = {
        {Gdiplus::REAL(cx + dTip * ux), Gdiplus::REAL(cy + dTip * uy)},
        {Gdiplus::REAL(cx - uy * dHalf), Gdiplus::REAL(cy + ux * dHalf)},
        {Gdiplus::REAL(cx - dTail * ux), Gdiplus::REAL(cy - dTail * uy)},
        {Gdiplus::REAL(cx + uy * dHalf), Gdiplus::REAL(cy - ux * dHalf)},
    };
    Gdiplus::SolidBrush NeedleBrush(MeterGdiColor(GetColor(EMCNeedle)));
    g.FillPolygon(&NeedleBrush, aNeedle, 4);
    const double dHub = std::max(3.0, dRadius * 0.07);
    g.FillEllipse(&NeedleBrush, Gdiplus::REAL(cx - dHub), Gdiplus::REAL(cy - dHub), Gdiplus::REAL(2 * dHub),
                  Gdiplus::REAL(2 * dHub));

    // The value, large, in the open quarter under the hub.
    CFont ValueFont;
    const int iValueHeight = std::max(11, int(dRadius * 0.24));
    ValueFont.CreateFont(-iValueHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    // pOldFont already holds the font to restore, so the one returned here is not kept.
    dc.SelectObject(&ValueFont);
    dc.SetTextColor(GetColor(EMCValue));
    const int vy = int(std::lround(cy + dRadius * 0.55));
    CRect rcValue(int(cx - dRadius), vy - iValueHeight, int(cx + dRadius), vy + iValueHeight);
    dc.DrawText(GetValueText(), &rcValue, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Both fonts are locals, so the original must be back in the DC before they are destroyed.
    dc.SelectObject(pOldFont);
}
