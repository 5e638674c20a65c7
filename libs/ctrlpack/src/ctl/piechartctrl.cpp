/*
 * Keeps a list of coloured, labelled values and draws them as a pie with an optional title and
 * legend. Changing the pieces or the title alters the stored data and invalidates the window if
 * there is one, so a chart can be filled before its window exists. Painting takes its angles from
 * GetPieceSweep(), which scales a value against the sum of the positive ones.
 */
#include "ctrlpack/PieChartCtrl.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CPieChartCtrl, CPaintedStatic)

namespace {

constexpr double kPiePi = 3.14159265358979323846;

// Negative and zero values are left out, matching GetPieceSweep(), which gives them no angle.
double PieTotal(const std::vector<CPieChartCtrl::T_Piece>& a)
{
    double d = 0;
    for (const auto& p : a)
        if (p.m_dValue > 0)
            d += p.m_dValue;
    return d;
}

}  // namespace

void CPieChartCtrl::Reset()
{
    m_aPieces.clear();
    if (GetSafeHwnd())
        Invalidate();
}

bool CPieChartCtrl::AddPiece(COLORREF clrPiece, COLORREF clrSecond, double dValue, const CString& StrLabel)
{
    // Refuses NaN and infinity: an infinite value would make the total infinite and shrink the
    // other slices to nothing. Zero and negative values are stored; they get no slice but can
    // still appear in the legend.
    if (!std::isfinite(dValue))
        return false;
    T_Piece p;
    p.m_clrPiece = clrPiece;
    p.m_clrSecond = clrSecond;
    p.m_dValue = dValue;
    p.m_StrLabel = StrLabel;
    m_aPieces.push_back(p);
    if (GetSafeHwnd())
        Invalidate();
    return true;
}

void CPieChartCtrl::SetTitle(const CString& StrTitle)
{
    m_StrTitle = StrTitle;
    if (GetSafeHwnd())
        Invalidate();
}

double CPieChartCtrl::GetPieceSweep(int i) const
{
    if (i < 0 || i >= GetPieceCount())
        return 0;
    const double dTotal = PieTotal(m_aPieces);
    const double d = m_aPieces[size_t(i)].m_dValue;
    // Values 1 and 3 give 360 * 1 / 4 = 90 and 270 degrees.
    return dTotal > 0 && d > 0 ? 360.0 * d / dTotal : 0;
}

void CPieChartCtrl::Paint(CDC& dc)
{
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, RGB(255, 255, 255));
    // RestoreDC() at the end also puts back the old font, so it isn't kept separately.
    const int iSaved = dc.SaveDC();
    if (CWnd* pParent = GetParent())
        if (CFont* pFont = pParent->GetFont())
            dc.SelectObject(pFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const int h = std::max(12, int(dc.GetTextExtent(L"测").cy));
    CRect rcTitle(rc.left, rc.top, rc.right, rc.top + h + 6);
    if (!m_StrTitle.IsEmpty())
        dc.DrawText(m_StrTitle, rcTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The circle: as large as the space under the title allows, in the left half beside the
    // legend, or centred when no piece has a label to list.
    const bool bLegend = std::any_of(m_aPieces.begin(), m_aPieces.end(),
                                     [](const T_Piece& p) { return !p.m_StrLabel.IsEmpty(); });
    const int iTop = m_StrTitle.IsEmpty() && !bLegend ? rc.top + 4 : rcTitle.bottom + 4;
    // A 200 x 100 client area with a legend and 12-pixel text has iTop = 22 and d = min(100 - 16,
    // 100 - 22 - 8) = 70.
    const int d = std::max(0, std::min(bLegend ? rc.Width() / 2 - 16 : rc.Width() - 8, rc.bottom - iTop - 8));
    const int iLeft = bLegend ? rc.left + 12 : rc.left + (rc.Width() - d) / 2;
    const CRect rcPie(iLeft, iTop, iLeft + d, iTop + d);
    const double dTotal = PieTotal(m_aPieces);
    if (d > 4 && dTotal > 0) {
        const CPoint c = rcPie.CenterPoint();
        const double r = d / 2.0;
        double dStart = 90.0;  // from the top, clockwise
        for (int i = 0; i < GetPieceCount(); ++i) {
            const double dSweep = GetPieceSweep(i);
            if (dSweep <= 0)
                continue;
            const T_Piece& p = m_aPieces[size_t(i)];
            CBrush brush(p.m_clrPiece);
            CPen pen(PS_SOLID, 1, p.m_clrSecond);
            CBrush* pOldBrush = dc.SelectObject(&brush);
            CPen* pOldPen = dc.SelectObject(&pen);
            // A single slice has coinciding radials, so it is drawn as an ellipse; the margin
            // below 360 allows for rounding.
            if (dSweep >= 359.999) {
                dc.Ellipse(rcPie);
            } else {
                // Pie() runs counter-clockwise from the start radial to the end radial.
                const double a0 = (dStart - dSweep) * kPiePi / 180.0, a1 = dStart * kPiePi / 180.0;
                // Screen y grows downwards, hence the minus. A first slice of 90 degrees has a0 =
                // 0 and a1 = 90 degrees and covers the upper right quarter.
                const CPoint p0(c.x + int(std::lround(r * std::cos(a0))), c.y - int(std::lround(r * std::sin(a0))));
                const CPoint p1(c.x + int(std::lround(r * std::cos(a1))), c.y - int(std::lround(r * std::sin(a1))));
                dc.Pie(rcPie, p0, p1);
            }
            // The brush and pen are destroyed at the end of this pass and must not still be
            // selected then.
            dc.SelectObject(pOldBrush);
            dc.SelectObject(pOldPen);
            dStart -= dSweep;
        }
    }
    // The legend: a colour box and the label per piece.
    int y = iTop;
    const int x = rcPie.right + 16;
    for (const T_Piece& p : m_aPieces) {
        if (p.m_StrLabel.IsEmpty())
            continue;
        // A row that doesn't fit whole ends the legend.
        if (y + h > rc.bottom)
            break;
        dc.FillSolidRect(CRect(x, y + 2, x + h - 4, y + h - 2), p.m_clrPiece);
        CRect rcText(x + h + 2, y, rc.right - 4, y + h);
        dc.DrawText(p.m_StrLabel, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        y += h + 2;
    }
    dc.RestoreDC(iSaved);
}
