/*
 * Converts between prices, axis values and pixel rows, and ties a curve to its nodes, its drawer
 * and the axis it is measured on. A price becomes an axis value by the axis type, and a row
 * becomes an axis value by straight interpolation. A curve without ECFOwnPriceBase uses the
 * converter of its region's dependent curve. The region first asks CalcY for ranges and then sets
 * every converter, so row conversions hold only after that pass.
 */
#include "plotcore/ChartCurve.h"

#include "plotcore/ChartRegion.h"
#include "plotcore/Drawers.h"

#include <cmath>

// ---- CPriceToAxisYObject ------------------------------------------------------------------

bool CPriceToAxisYObject::ScaledPriceYToAxisY(float fPrice, float fBase, float& fAxis) const
{
    if (!IsValidNodeValue(fPrice))
        return false;
    switch (m_eType) {
    case EAYTNormal:
        fAxis = fPrice * m_fPlainScale;
        return true;
    case EAYTPercent:
        // Written as a negated comparison so that a NaN base is refused along with zero and
        // negative ones.
        if (!(fBase > 0) || !IsValidNodeValue(fBase))
            return false;
        // Counts in percent, not fractions: a price of 11 on a base of 10 gives 10.
        fAxis = (fPrice - fBase) / fBase * 100.0f;
        return true;
    case EAYTLog:
        if (!(fPrice > 0))
            return false;
        fAxis = std::log(fPrice);
        return true;
    }
    return false;
}

bool CPriceToAxisYObject::AxisYToPriceYByBase(float fAxis, float fBase, float& fPrice) const
{
    if (!std::isfinite(fAxis))
        return false;
    switch (m_eType) {
    case EAYTNormal:
        fPrice = fAxis / m_fPlainScale;
        return true;
    case EAYTPercent:
        if (!(fBase > 0) || !IsValidNodeValue(fBase))
            return false;
        fPrice = fBase * (1.0f + fAxis / 100.0f);
        return true;
    case EAYTLog:
        if (fAxis > 88.0f)  // beyond float
            return false;
        fPrice = std::exp(fAxis);
        return true;
    }
    return false;
}

bool CPriceToAxisYObject::AxisYToPriceY(float fAxis, float& fPrice) const
{
    return AxisYToPriceYByBase(fAxis, m_fBase, fPrice);
}

bool CPriceToAxisYObject::RectYToAxisY(int iY, float& fAxis) const
{
    if (!HasRange() || m_iBottom - 1 <= m_iTop)
        return false;
    // The top row stands for the maximum and row m_iBottom - 1 for the minimum. With rows 0 to 100
    // and a range of 0 to 10, row 50 gives 5.
    fAxis = float(m_fAxisMax - (double(iY) - m_iTop) / (m_iBottom - 1 - m_iTop) * (double(m_fAxisMax) - m_fAxisMin));
    return true;
}

bool CPriceToAxisYObject::RectYToPriceY(int iY, float& fPrice) const
{
    float f;
    return RectYToAxisY(iY, f) && AxisYToPriceY(f, fPrice);
}

// ---- CChartCurve ----------------------------------------------------------------------------

CChartCurve::CChartCurve(CChartRegion* pRegion, uint32_t uiFlag) : CDrawingCurve(pRegion)
{
    m_uiFlag = uiFlag;
}

CChartCurve::~CChartCurve()
{
    if (m_pNodes)
        m_pNodes->DetachCurve(this);
    delete m_pDrawer;
}

void CChartCurve::AttatchNodes(CNodeSequence* pNodes)
{
    if (m_pNodes == pNodes)
        return;
    if (m_pNodes)
        m_pNodes->DetachCurve(this);
    m_pNodes = pNodes;
    if (m_pNodes)
        m_pNodes->AttatchCurve(this);
}

void CChartCurve::AttatchDrawer(CNodeDrawer* pDrawer)
{
    // Attaching the same drawer again must stop here, or the delete below would free the one being
    // kept.
    if (pDrawer == m_pDrawer)
        return;
    delete m_pDrawer;
    m_pDrawer = pDrawer;
}

void CChartCurve::SetAxisYType(int iType)
{
    if (iType < EAYTNormal || iType > EAYTLog)
        iType = EAYTNormal;
    m_AxisY.SetAxisYType(E_AxisYType(iType));
    if (m_pRegion)
        m_pRegion->SetDrawFlag(ERDFAll);
}

CPriceToAxisYObject& CChartCurve::AxisOwner()
{
    if (!IsDependent() && m_pRegion && !(m_uiFlag & ECFOwnPriceBase))
        if (CChartCurve* p = m_pRegion->GetDependentCurve())
            return p->m_AxisY;
    return m_AxisY;
}

CPriceToAxisYObject& CChartCurve::GetAxisYCalcObject()
{
    return AxisOwner();
}

bool CChartCurve::GetAxisBaseY(float& fBase)
{
    if (IsValidNodeValue(m_fPriceBaseSet) && m_fPriceBaseSet > 0) {
        fBase = m_fPriceBaseSet;
        return true;
    }
    // An index curve takes its base from the dependent curve. The recursion ends there, because a
    // dependent curve fails this test.
    if ((m_uiFlag & ECFIndexBase) && !IsDependent() && m_pRegion)
        if (CChartCurve* p = m_pRegion->GetDependentCurve(); p && p != this)
            return p->GetAxisBaseY(fBase);
    if (!m_pNodes)
        return false;
    for (const CNodeData& n : m_pNodes->GetArray())
        if (!n.IsInvalid() && n.m_fClose > 0) {
            fBase = n.m_fClose;
            return true;
        }
    return false;
}

bool CChartCurve::CalcY(float& fMin, float& fMax) const
{
    if (!m_pNodes || !m_pDrawer || IsHidden())
        return false;
    if (!m_pDrawer->CalcY(m_pNodes->GetNodes(), 0, m_pNodes->GetSize(), fMin, fMax))
        return false;
    const float fScale = GetPlainAxisScale();
    fMin *= fScale;
    fMax *= fScale;
    return true;
}

bool CChartCurve::CalcY(float& fMin, float& fMax, int iSplit, bool bHeadKept) const
{
    if (!m_pNodes || !m_pDrawer || IsHidden())
        return false;
    const CNodeData* p = m_pNodes->GetNodes();
    const int n = m_pNodes->GetSize();
    if (iSplit <= 0 || iSplit >= n)
        return CalcY(fMin, fMax);
    T_HeadRange& h = m_HeadRange;
    // The range before iSplit is kept between calls and is only good while the array, drawer, size
    // and split are the same. bHeadKept is the caller's word that no node before the split
    // changed; without it the head is ranged again.
    if (!bHeadKept || h.pNodes != p || h.pDrawer != m_pDrawer || h.iSize != n || h.iSplit != iSplit) {
        h.bAny = m_pDrawer->CalcY(p, 0, iSplit, h.fMin, h.fMax);
        h.pNodes = p, h.pDrawer = m_pDrawer, h.iSize = n, h.iSplit = iSplit;
    }
    float lo = 0, hi = 0;
    const bool bTail = m_pDrawer->CalcY(p, iSplit, n, lo, hi);
    if (!h.bAny && !bTail)
        return false;
    if (h.bAny && bTail)
        lo = std::min(h.fMin, lo), hi = std::max(h.fMax, hi);
    else if (h.bAny)
        lo = h.fMin, hi = h.fMax;
    const float fScale = GetPlainAxisScale();
    fMin = lo * fScale;
    fMax = hi * fScale;
    return true;
}

float CChartCurve::GetPlainAxisScale() const
{
    if (!m_bScaleToAxisBase || !(m_uiFlag & ECFOwnPriceBase) || IsDependent() || !m_pRegion)
        return 1.0f;
    CChartCurve* pAxis = m_pRegion->GetDependentCurve();
    if (!pAxis || pAxis == this || pAxis->m_AxisY.GetAxisYType() != EAYTNormal)
        return 1.0f;
    float fAxisBase = 0, fOwnBase = 0;
    if (!pAxis->GetAxisBaseY(fAxisBase) || !const_cast<CChartCurve*>(this)->GetAxisBaseY(fOwnBase) ||
        !(fAxisBase > 0) || !(fOwnBase > 0))
        return 1.0f;
    // Puts a curve with its own base on a plain price axis in proportion. With an axis base of 10
    // and an own base of 50 the scale is 0.2, so a price of 55 lies at 11, ten percent above both
    // bases.
    return fAxisBase / fOwnBase;
}

bool CChartCurve::PriceYToRegionY(float fPrice, int& iY)
{
    return AxisOwner().PriceYToRectY(fPrice, iY);
}

bool CChartCurve::RegionYToPriceY(int iY, float& fPrice)
{
    return AxisOwner().RectYToPriceY(iY, fPrice);
}

bool CChartCurve::AxisYToRegionY(float fAxis, int& iY)
{
    return AxisOwner().AxisYToRectY(fAxis, iY);
}

bool CChartCurve::RegionYToAxisY(int iY, float& fAxis)
{
    return AxisOwner().RectYToAxisY(iY, fAxis);
}

bool CChartCurve::AxisYToPriceY(float fAxis, float& fPrice)
{
    return AxisOwner().AxisYToPriceY(fAxis, fPrice);
}

bool CChartCurve::PriceYToAxisY(float fPrice, float& fAxis)
{
    return AxisOwner().PriceYToAxisY(fPrice, fAxis);
}
