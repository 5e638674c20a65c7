/*
 * Runs one rectangle of a chart: it owns curves and user-drawn lines, lays out time slots and the
 * value range, paints in layers, and turns mouse and key input into changes or calls to the view.
 * PrepareDraw must run first, since painting, hit tests and conversions read the slots and ranges
 * it leaves. Regions of a tree work together: axis regions paint the marks of the region they
 * serve, sub regions follow a common time source, and the cross is spread to the regions sharing
 * it. The chosen drawing kind, its lock and a fallback data object are shared by all regions.
 */
#include "plotcore/ChartRegion.h"

#include "plotcore/ChartConsts.h"
#include "plotcore/SelfDraw.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/IoViewBase.h"
#include "ctrlpack/XTipWnd.h"
#include "quotemodel/Civil.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

// While this is ESDTNone a press among the curves picks or drags; with another kind the same press
// starts a new line.
int s_iSelfDrawType = ESDTNone;
IChartRegionData* s_pSelfDrawRegionData = nullptr;
bool s_bSelfDrawLock = false;  // the kind stays chosen after a line is drawn

CFont* DefaultFont()
{
    // Made on first use and kept until the process ends, so a device context can never be left
    // with a deleted default font.
    static CFont* s_pFont = [] {
        auto* p = new CFont;
        p->CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
        return p;
    }();
    return s_pFont;
}

// Market date (UTC+8) of a node id in seconds: year since 1900 and month 0..11 as std::tm
// has them.
std::tm MarketTm(int64_t iTime)
{
    using namespace quotemodel;
    // The zone offset is added before the division into days, so that days change at market
    // midnight. Second 57600 is 16:00 UTC on 1 January 1970; with 28800 added it is 86400, which
    // is day 1, 2 January.
    const CivilDate date = CivilFromDays(DaysOfTime(iTime + kMarketZoneSeconds));
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    return tm;
}

// The times (seconds) of the market month of a MarketTm: [from, to).
void MarketMonthSpan(const std::tm& tm, int64_t& iFrom, int64_t& iTo)
{
    using namespace quotemodel;
    const int64_t y = tm.tm_year + 1900;
    const unsigned m = unsigned(tm.tm_mon + 1);
    // Takes the zone off again, the reverse of MarketTm, so the limits compare directly with node
    // ids. For January 1970 the start is -28800, the UTC second at which that market month began.
    iFrom = DaysFromCivil(y, m, 1) * kSecondsPerDay - kMarketZoneSeconds;
    // December has no month 13 to ask for, so its end is the first of January in the next year.
    iTo = (m == 12 ? DaysFromCivil(y + 1, 1, 1) : DaysFromCivil(y, m + 1, 1)) * kSecondsPerDay - kMarketZoneSeconds;
}

// A round step near fRange / iCount: 1, 2 or 5 times a power of ten.
double NiceStep(double fRange, int iCount)
{
    // A zero, negative or NaN range would give log10 nothing usable, so it gets a step of 1.
    if (!(fRange > 0) || iCount < 1)
        return 1;
    double raw = fRange / iCount;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    double m = raw / p;
    // Rounds up to the next of 1, 2, 5 or 10, so the step is never finer than asked for. A range
    // of 0.9 in 6 parts gives raw 0.15, p 0.1 and m 1.5, hence a step of 0.2.
    return (m <= 1 ? 1 : m <= 2 ? 2 : m <= 5 ? 5 : 10) * p;
}

// Selects a font for the length of a scope and puts the former one back at its end. A null font
// means the default one. The device context must outlive the object, because the destructor still
// uses it.
class CFontSel {
public:
    CFontSel(CDC* pDC, CFont* pFont) : m_pDC(pDC), m_pOld(pDC->SelectObject(pFont ? pFont : DefaultFont())) {}
    ~CFontSel() { m_pDC->SelectObject(m_pOld); }

private:
    CDC* m_pDC;
    CFont* m_pOld;
};

} // namespace

CString CChartRegionViewParam::OnTime2String(int64_t iTime)
{
    std::tm tm = MarketTm(iTime);
    CString Str;
    Str.Format(L"%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return Str;
}

// Turns a value into short text. An invalid value becomes a hyphen, and zero does too on request.
// bAddPercent appends the sign without multiplying, so the value must already be in percent.
CString CChartRegionViewParam::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    CString Str;
    if (!IsValidNodeValue(fValue))
        return L"-";
    if (bZeroAsHyphen && fValue == 0)
        return L"-";
    double d = fValue, a = std::fabs(d);
    // The absolute value chooses the unit, so negative numbers shorten the same way. 250000000
    // becomes 2.50亿 and 123456 becomes 12.35万, while 99999 stays 99999.00: the second unit starts
    // at ten of it, not at one.
    if (a >= 1e8)
        Str.Format(L"%.2f亿", d / 1e8);
    else if (a >= 1e5)
        Str.Format(L"%.2f万", d / 1e4);
    else
        Str.Format(L"%.2f", d);
    if (bAddPercent)
        Str += L"%";
    return Str;
}

CChartRegion::CChartRegion(CChartRegionViewParam* pViewParam, void* pOwner, const CString& StrName, uint32_t uiFlags,
                           CNodeSequence* pNodes, bool bUserOperate)
    : CRegion(pViewParam, StrName, uiFlags), m_pOwner(pOwner), m_bUserOperate(bUserOperate)
{
    // A region created with nodes gets one curve at once, which serves both as the reference of
    // its value axis and as the source of its time axis. A region created without nodes starts
    // empty and takes its time from elsewhere.
    if (pNodes) {
        CChartCurve* p = CreateCurve(ECFDependent | ECFTimeNodes);
        p->AttatchNodes(pNodes);
    }
}

CChartRegion::~CChartRegion()
{
    // Regions of the tree that take their nodes' places from this one forget it.
    std::vector<CRegion*> aAll;
    GetRoot()->GetAllRegions(aAll);
    for (CRegion* r : aAll)
        if (auto* p = dynamic_cast<CChartRegion*>(r); p && p->m_pDataSource == this)
            p->m_pDataSource = nullptr;
    // The curves and lines go while the links to other regions still stand, since the data object
    // is told of each one and may look at the region meanwhile.
    Destruct();
    // Both ends of the link are cut: the owner drops this region from its list, and the regions
    // that showed this one's marks forget their owner. Otherwise an axis region would later read
    // marks through a dangling pointer.
    if (m_pYOwner)
        m_pYOwner->RemoveYDependentRegion(this);
    for (CChartRegion* p : m_aYDependents)
        p->m_pYOwner = nullptr;
}

void CChartRegion::Destruct()
{
    m_pDragCurve = nullptr;
    // Taken out of the lists first: a view told of a curve's end may look at the region.
    std::vector<CChartCurve*> aCurves;
    aCurves.swap(m_aCurves);
    std::vector<CSelfDrawCurve*> aSelfDraws;
    aSelfDraws.swap(m_aSelfDrawCurves);
    for (CChartCurve* p : aCurves) {
        // The data object is told before the delete, while the pointer still names a living curve,
        // so that it can let go of any reference it holds.
        DrawingGone(p);
        delete p;
    }
    for (CSelfDrawCurve* p : aSelfDraws) {
        DrawingGone(p);
        delete p;
    }
    m_pDragSelfDraw = nullptr;
    // With the curves gone, callbacks and a cross position from the old content have nothing left
    // to refer to, so the region starts afresh. The destructor is not the only possible caller in
    // mind here: the region stays usable with empty lists.
    m_aNotifies.clear();
    m_iNodeCross = -1;
    SetDrawFlag(ERDFAll);
}

void CChartRegion::DrawingGone(CDrawingCurve* pCurve)
{
    if (m_pRegionData)
        m_pRegionData->OnDrawingCurveGone(pCurve);
}

// ---- curves -------------------------------------------------------------------------------

CChartCurve* CChartRegion::CreateCurve(uint32_t uiFlag)
{
    auto* p = new CChartCurve(this, uiFlag);
    // Pick colours identify curves of a region: unique, never the background.
    p->SetPickColor(RGB(1, 1, (m_aCurves.size() + 1) & 0xFF) | (COLORREF(m_aCurves.size() >> 8) << 8));
    m_aCurves.push_back(p);
    SetDrawFlag(ERDFAll);
    // Told only after the curve is in the list, so the count passed on includes it. The curve
    // still has neither nodes nor drawer at this point; the caller attaches them afterwards.
    if (auto* pParam = GetChartViewParam())
        pParam->OnRegionCurvesNumChanged(this, GetCurveNum());
    return p;
}

CChartCurve* CChartRegion::GetCurve(int i) const
{
    return i >= 0 && i < int(m_aCurves.size()) ? m_aCurves[size_t(i)] : nullptr;
}

int CChartRegion::CurveIndex(const CChartCurve* pCurve) const
{
    auto it = std::find(m_aCurves.begin(), m_aCurves.end(), pCurve);
    return it == m_aCurves.end() ? -1 : int(it - m_aCurves.begin());
}

bool CChartRegion::RemoveCurve(CChartCurve* pCurve)
{
    // The search compares pointers only. A curve of another region, or one already removed, is not
    // found and is therefore never deleted here.
    int i = CurveIndex(pCurve);
    if (i < 0)
        return false;
    // The order matters: out of the list, then out of the drag state, then the data object is
    // told, and only then is the curve freed. Nothing the callback can reach through this region
    // still leads to the curve.
    m_aCurves.erase(m_aCurves.begin() + i);
    if (m_pDragCurve == pCurve)
        m_pDragCurve = nullptr;
    DrawingGone(pCurve);
    delete pCurve;
    SetDrawFlag(ERDFAll);
    if (auto* pParam = GetChartViewParam())
        pParam->OnRegionCurvesNumChanged(this, GetCurveNum());
    return true;
}

CChartCurve* CChartRegion::GetDependentCurve() const
{
    for (CChartCurve* p : m_aCurves)
        if (p->IsDependent())
            return p;
    return nullptr;
}

void CChartRegion::AddYDependentRegion(CChartRegion* pRegion)
{
    // Null, the region itself and a region already listed are ignored. A double entry would not be
    // harmful to read, but the list is meant to hold each dependent once.
    if (!pRegion || pRegion == this || std::find(m_aYDependents.begin(), m_aYDependents.end(), pRegion) != m_aYDependents.end())
        return;
    // A region shows the marks of one owner at a time, so it leaves its former owner before it
    // joins this one.
    if (pRegion->m_pYOwner)
        pRegion->m_pYOwner->RemoveYDependentRegion(pRegion);
    m_aYDependents.push_back(pRegion);
    pRegion->m_pYOwner = this;
}

void CChartRegion::RemoveYDependentRegion(CChartRegion* pRegion)
{
    m_aYDependents.erase(std::remove(m_aYDependents.begin(), m_aYDependents.end(), pRegion), m_aYDependents.end());
    // The back pointer is cleared only if it still names this region, so a call for a region that
    // has since joined another owner leaves that link alone.
    if (pRegion && pRegion->m_pYOwner == this)
        pRegion->m_pYOwner = nullptr;
}

// ---- axes -----------------------------------------------------------------------------------

CChartRegion* CChartRegion::TimeSource()
{
    // Walks from region to region up to the one whose nodes make the time axis. The limit of 16
    // steps ends the walk even if the links form a ring; a region naming itself is its own source.
    CChartRegion* p = this;
    for (int i = 0; i < 16 && p->m_pDataSource && p->m_pDataSource != p; ++i)
        p = p->m_pDataSource;
    return p;
}

static CNodeSequence* RegionNodes(const CChartRegion* p)
{
    // The dependent curve settles the matter, even when it has no nodes yet and the result is
    // null. Without one, a curve flagged for the time axis comes next, and then the first curve
    // that has nodes.
    if (CChartCurve* c = p->GetDependentCurve())
        return c->GetNodes();
    for (int i = 0; i < p->GetCurveNum(); ++i)
        if ((p->GetCurve(i)->GetFlag() & ECFTimeNodes) && p->GetCurve(i)->GetNodes())
            return p->GetCurve(i)->GetNodes();
    for (int i = 0; i < p->GetCurveNum(); ++i)
        if (p->GetCurve(i)->GetNodes())
            return p->GetCurve(i)->GetNodes();
    return nullptr;
}

void CChartRegion::CalcXAxis(CDC* pDC, bool bNewestOnly)
{
    CChartRegion* pSrc = TimeSource();
    CNodeSequence* pNodes = RegionNodes(pSrc);
    if (auto* pParam = GetChartViewParam()) {
        // The view lays out a region that has no slots yet; the last ones are put aside.
        std::vector<CAxisNode> aKeptNodes;
        std::vector<CAxisDivide> aKeptDivides;
        aKeptNodes.swap(m_aAxisNodes);
        aKeptDivides.swap(m_aXDivides);
        CArray<CAxisNode, CAxisNode&> aNodes;
        CArray<CAxisDivide, CAxisDivide&> aDivides;
        // When the view answers, its slots and marks replace the old ones. When it declines, the
        // old ones are swapped back, because the reuse test below compares against them.
        if (pParam->OnCalcXAxis(this, pDC, aNodes, aDivides)) {
            m_bOwnXAxis = false;
            for (INT_PTR i = 0; i < aNodes.GetSize(); ++i)
                m_aAxisNodes.push_back(aNodes[i]);
            for (INT_PTR i = 0; i < aDivides.GetSize(); ++i)
                m_aXDivides.push_back(aDivides[i]);
            return;
        }
        m_aAxisNodes.swap(aKeptNodes);
        m_aXDivides.swap(aKeptDivides);
    }
    const int n = pNodes ? pNodes->GetSize() : 0;
    CRect rc = GetRectCurves();
    const CNodeData* pData = n > 0 ? pNodes->GetNodes() : nullptr;
    // The slots and marks follow from the curve area and the nodes' times alone: while
    // neither changed (a price of the newest bar did), they stand. When only the newest
    // node changed, its time is the one to look at.
    if (m_bOwnXAxis && n > 0 && size_t(n) == m_aAxisNodes.size() && rc.left == m_iXAxisLeft &&
        rc.Width() == m_iXAxisWidth) {
        // In a newest-node pass only the last slot is compared, so the caller must be sure that
        // earlier times did not change. The test also needs slots made here, an equal node count
        // and the same left edge and width.
        int i = bNewestOnly ? n - 1 : 0;
        while (i < n && m_aAxisNodes[size_t(i)].m_iTimeId == pData[i].m_iID)
            ++i;
        if (i == n)
            return;
    }
    m_aAxisNodes.clear();
    m_aXDivides.clear();
    // Marks the slots as made here, which is what allows the next pass to keep them. Slots
    // supplied by the view are not compared and kept in this way.
    m_bOwnXAxis = n > 0;
    m_iXAxisLeft = rc.left, m_iXAxisWidth = rc.Width();
    if (n <= 0)
        return;
    const int iLeft = rc.left;
    // The width per node stays fractional and each edge is cut to a whole pixel by itself, so
    // rounding does not add up. For 10 pixels and 4 nodes the unit is 2.5 and the slots start at
    // 0, 2, 5 and 7, with widths 2, 3, 2 and 3.
    const double fUnit = double(std::max<int>(rc.Width(), 1)) / n;
    m_aAxisNodes.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        CAxisNode& a = m_aAxisNodes[size_t(i)];
        a.m_iStartPixel = iLeft + int(i * fUnit);
        // With more nodes than pixels a slot would have no width, so it is given at least one.
        // Neighbours then share pixels, but every node still has a centre to draw at.
        a.m_iEndPixel = std::max(a.m_iStartPixel + 1, iLeft + int((i + 1) * fUnit));
        a.m_iCenterPixel = (a.m_iStartPixel + a.m_iEndPixel - 1) / 2;
        a.m_fPixelWidthPerUnit = float(fUnit);
        a.m_iTimeId = pData[i].m_iID;
    }
    // Marks where the month changes, far enough apart for their labels.
    int iLastX = -1000, iLastYear = -1, iLastMonth = -1;
    std::tm tm{};
    // The span starts out empty, from 1 to 0. No time lies in it, so the first node is sure to be
    // dated below.
    int64_t iMonthFrom = 1, iMonthTo = 0;  // the times of tm's month: [from, to)
    for (int i = 0; i < n; ++i) {
        const int64_t t = pData[i].m_iID;
        // A date is worked out only when a node leaves the month last seen; the nodes within a
        // month cost two comparisons each.
        if (t < iMonthFrom || t >= iMonthTo) {
            tm = MarketTm(t);
            MarketMonthSpan(tm, iMonthFrom, iMonthTo);
        }
        bool bNew = tm.tm_mon != iLastMonth || tm.tm_year != iLastYear;
        // The first node gets no mark, since nothing shows that a month starts there. Its month
        // and year are only noted, as the values that the following nodes are compared with.
        if (i == 0 || !bNew) {
            iLastMonth = tm.tm_mon, iLastYear = (i == 0 ? tm.tm_year : iLastYear);
            continue;
        }
        int x = m_aAxisNodes[size_t(i)].m_iCenterPixel;
        // A new year always gets its mark, in place of a month's too close before it.
        if (tm.tm_year != iLastYear && x - iLastX < 64 && !m_aXDivides.empty())
            m_aXDivides.pop_back(), iLastX = -1000;
        // Marks keep at least 64 pixels between them. With a month's mark at 100 and January at
        // 130, the mark at 100 has been taken out and iLastX reset, so the year is placed at 130.
        // A plain month at 130 would be skipped.
        if (x - iLastX >= 64) {
            CAxisDivide d;
            d.m_iPosPixel = x;
            // Year marks get priority 0 and months 1. DrawXAxisText places lower numbers first, so
            // a year wins where two labels would collide.
            d.m_iPriority = tm.tm_year != iLastYear ? 0 : 1;
            d.m_iLevel = d.m_iPriority;
            d.m_DivideText1.m_uiTextAlign = DT_LEFT | DT_TOP | DT_SINGLELINE;
            if (tm.tm_year != iLastYear)
                d.m_DivideText1.m_StrText.Format(L"%04d", tm.tm_year + 1900);
            else
                d.m_DivideText1.m_StrText.Format(L"%02d", tm.tm_mon + 1);
            m_aXDivides.push_back(d);
            iLastX = x;
            iLastYear = tm.tm_year;
        }
        iLastMonth = tm.tm_mon;
    }
}

bool CChartRegion::CalcYAxis(CDC* pDC, bool bNewestOnly)
{
    CRect rc = GetRectCurves();
    // The rows handed to the converters count from the region's top, not from the client area's,
    // with two rows left free at either end. RegionYToClient and ClientYToRegion bridge the two
    // systems.
    const int iTop = rc.top - m_RectView.top + 2, iBottom = rc.bottom - m_RectView.top - 2;
    CChartCurve* pAxis = GetDependentCurve();
    if (!pAxis && !m_aCurves.empty())
        pAxis = m_aCurves.front();
    float fBase = 0;
    if (pAxis)
        pAxis->GetAxisBaseY(fBase);
    CPriceToAxisYObject conv;
    if (pAxis)
        conv.SetAxisYType(pAxis->m_AxisY.GetAxisYType());
    conv.SetBase(fBase);
    // Curves on their own price base (overlaid merchandise on a percentage axis) share the
    // axis range but measure from their own first close.
    auto baseOf = [&](CChartCurve* c) {
        float f = fBase;
        if (c != pAxis && (c->GetFlag() & ECFOwnPriceBase) && !c->GetAxisBaseY(f))
            f = 0;
        return f;
    };
    // The nodes before the newest one holding a node are ranged apart: when only the newest
    // changed, their range stands (curves with a node for each slot of the time axis).
    int iNewest = GetAxisNodeCount();
    while (iNewest > 0 && m_aAxisNodes[size_t(iNewest - 1)].m_iTimeId == 0)
        --iNewest;
    float fMin = 0, fMax = 0;
    bool bAny = false;
    for (CChartCurve* c : m_aCurves) {
        float a, b, fa, fb;
        // Only a curve with one node per slot can be split at the newest node. The others pass -1,
        // which makes CalcY range all their nodes.
        const bool bSlots = c->GetNodes() && c->GetNodes()->GetSize() == GetAxisNodeCount();
        if (!c->CalcY(a, b, bSlots ? iNewest - 1 : -1, bNewestOnly))
            continue;
        const float fCurveBase = baseOf(c);
        bool bA = conv.PriceYToAxisYByBase(a, fCurveBase, fa), bB = conv.PriceYToAxisYByBase(b, fCurveBase, fb);
        // A logarithmic axis cannot show a low of zero or less. The low is then taken as a
        // hundredth of the high, so a curve running from 0 to 500 starts at 5 instead of being
        // left out.
        if (!bA && bB && conv.GetAxisYType() == EAYTLog)
            bA = conv.PriceYToAxisY(std::max(b / 100.0f, 1e-6f), fa);
        // A curve that cannot be converted has no part in the range, but it still gets the common
        // range and rows further down.
        if (!bA || !bB)
            continue;
        if (!bAny)
            fMin = fa, fMax = fb, bAny = true;
        else
            fMin = std::min(fMin, fa), fMax = std::max(fMax, fb);
    }
    // A price range set from outside replaces the one found, but only on a plain axis, as the
    // stored limits are prices and not percentages or logarithms.
    if (!m_bRecalcRange && conv.GetAxisYType() == EAYTNormal && m_fMinPrice <= m_fMaxPrice &&
        IsValidNodeValue(m_fMinPrice) && IsValidNodeValue(m_fMaxPrice))
        fMin = m_fMinPrice, fMax = m_fMaxPrice, bAny = true;
    // A range without height would leave nothing to divide by. It is widened by one percent each
    // way: a constant 20 becomes 19.8 to 20.2, and a constant 0 becomes -1 to 1.
    if (bAny && fMax <= fMin) {
        float d = std::fabs(fMax) * 0.01f;
        if (d == 0)
            d = 1;
        fMin -= d, fMax += d;
    }
    if (!bAny)
        fMin = fMax = 0;
    // Every curve of the region is given the same axis type, range and rows, while base and plain
    // scale stay its own. From here on the row and price conversions of the curves agree with what
    // will be drawn.
    for (CChartCurve* c : m_aCurves) {
        if (c != pAxis)
            c->m_AxisY.SetAxisYType(conv.GetAxisYType());
        c->m_AxisY.SetBase(baseOf(c));
        c->m_AxisY.SetPlainScale(c == pAxis ? 1.0f : c->GetPlainAxisScale());
        c->m_AxisY.SetAxisYRange(fMin, fMax);
        c->m_AxisY.SetRectY(iTop, iBottom);
    }
    // Compared with the pass before: a changed range moves everything already painted, so
    // redrawing only the newest slot would no longer be enough.
    bool bChanged = fMin != m_fLastMin || fMax != m_fLastMax;
    m_fLastMin = fMin, m_fLastMax = fMax;

    if (auto* pParam = GetChartViewParam()) {
        // The view makes the marks of a region that has none yet; the last ones are put aside.
        std::vector<CAxisDivide> aKept;
        aKept.swap(m_aYDivides);
        CArray<CAxisDivide, CAxisDivide&> aDivides;
        if (pParam->OnCalcYAxis(this, pDC, aDivides)) {
            m_bOwnYDivides = false;
            for (INT_PTR i = 0; i < aDivides.GetSize(); ++i)
                m_aYDivides.push_back(aDivides[i]);
            return bChanged;
        }
        m_aYDivides.swap(aKept);
    }
    // Our own marks follow from the range and the rows alone: a newest-node redraw that
    // kept both keeps them (and their texts).
    const T_YMarksKey key{bAny, fMin, fMax, iTop, iBottom, m_RectView.top, int(conv.GetAxisYType()), fBase};
    // The key holds everything the marks and their texts come from, and the region's top as well,
    // because the marks are stored in client rows. A full pass makes them anew in any case.
    if (bNewestOnly && m_bOwnYDivides && key == m_YMarksKey)
        return bChanged;
    m_aYDivides.clear();
    m_bOwnYDivides = true;
    m_YMarksKey = key;
    if (!bAny || iBottom - iTop < 8)
        return bChanged;
    conv.SetAxisYRange(fMin, fMax);
    conv.SetRectY(iTop, iBottom);
    // Aims at about one mark in 36 rows. With 180 rows and a range of 0 to 9.5 there are 5 parts
    // of 1.9, rounded up to a step of 2, which gives marks at 0, 2, 4, 6 and 8.
    int iCount = std::max(1, (iBottom - iTop) / 36);
    double fStep = NiceStep(double(fMax) - fMin, iCount);
    auto* pParam = GetChartViewParam();
    // Starts at the first multiple of the step inside the range. The small allowance on the upper
    // limit keeps a last mark that repeated adding has pushed just past fMax.
    for (double v = std::ceil(fMin / fStep) * fStep; v <= fMax + fStep * 1e-6; v += fStep) {
        CAxisDivide d;
        if (!conv.AxisYToRectY(float(v), d.m_iPosPixel))
            continue;
        d.m_iPosPixel = RegionYToClient(d.m_iPosPixel);
        float fPrice = float(v);
        // On a percentage axis the label is the axis value itself. On the others it is turned back
        // into a price, so a logarithmic axis is marked evenly in logarithms but labelled in
        // prices.
        bool bPercent = conv.GetAxisYType() == EAYTPercent;
        if (!bPercent && !conv.AxisYToPriceY(float(v), fPrice))
            continue;
        // Adding steps across zero can leave a tiny remainder, which could print as a negative
        // zero; it is set to plain zero.
        if (std::fabs(fPrice) < fStep * 1e-6)
            fPrice = 0;
        d.m_DivideText1.m_StrText = pParam ? pParam->OnFloat2String(fPrice, false, bPercent) : CString();
        d.m_DivideText2.m_StrText = d.m_DivideText1.m_StrText;
        m_aYDivides.push_back(d);
    }
    return bChanged;
}

void CChartRegion::MeasureAxisText(CDC* pDC)
{
    if (!pDC)
        return;
    CFontSel sel(pDC, m_pFontAxis);
    m_iAxisTextHeight = pDC->GetTextExtent(L"0").cy;
    int w = 0;
    // The width comes from the marks of the region that this axis serves, so that region must have
    // had its value axis worked out before. Without an owner only the six pixels of margin remain.
    if (m_pYOwner)
        for (const CAxisDivide& d : m_pYOwner->m_aYDivides)
            w = std::max<int>(w, pDC->GetTextExtent(IsRightAxis() ? d.m_DivideText2.m_StrText : d.m_DivideText1.m_StrText).cx);
    m_iAxisTextMaxWidth = w + 6;
}

bool CChartRegion::PrepareDraw(bool bNewestOnly)
{
    if (IsAxisRegion())
        return false;
    // Time comes before values: CalcYAxis reads the slot count and looks for the newest filled
    // slot to decide where each curve's range may be split.
    CalcXAxis(nullptr, bNewestOnly);
    bool bChanged = CalcYAxis(nullptr, bNewestOnly);
    int n = GetAxisNodeCount();
    // A different number of slots changes the width of all of them, so it counts as a change even
    // when the value range stood still.
    if (n != m_iLastNodeCount)
        bChanged = true;
    m_iLastNodeCount = n;
    return bChanged;
}

int CChartRegion::NodeIndexFromClientX(int x) const
{
    if (m_aAxisNodes.empty())
        return -1;
    // Finds the first slot starting right of x and steps back one. With starts 0, 2, 5 and 7, x =
    // 6 finds the slot at 7 and returns index 2. Points left of all slots give 0 and points right
    // of them the last slot; only a region without slots gives -1.
    auto it = std::upper_bound(m_aAxisNodes.begin(), m_aAxisNodes.end(), x,
                               [](int v, const CAxisNode& a) { return v < a.m_iStartPixel; });
    if (it == m_aAxisNodes.begin())
        return 0;
    return int(it - m_aAxisNodes.begin()) - 1;
}

CNodeSequence* CChartRegion::GetTimeNodes()
{
    return RegionNodes(TimeSource());
}

CChartCurve* CChartRegion::GetAxisCurve() const
{
    CChartCurve* c = GetDependentCurve();
    return c ? c : (m_aCurves.empty() ? nullptr : m_aCurves.front());
}

bool CChartRegion::NodeToClientX(int iNode, int& x) const
{
    if (iNode < 0 || iNode >= int(m_aAxisNodes.size()))
        return false;
    x = m_aAxisNodes[size_t(iNode)].m_iCenterPixel;
    return true;
}

// ---- cross ------------------------------------------------------------------------------------

void CChartRegion::ActiveCross(bool bActive)
{
    m_bActiveCross = bActive;
    if (!bActive) {
        m_iNodeCross = -1;
        m_ptCross = CPoint(-1, -1);
    }
    // The redraw is asked of the root and not of this region alone, because the axis regions show
    // the cross's value and time too.
    GetRoot()->SetDrawFlag(ERDFDrawings);
}

int CChartRegion::CrossNodeLimit()
{
    // The number of slots the cross may stand on. Where the view wants it on nodes only, blank
    // slots beyond the time source's last node do not count.
    const int n = GetAxisNodeCount();
    CChartRegionViewParam* pParam = GetChartViewParam();
    if (!pParam || !pParam->IsCrossOnNodesOnly())
        return n;
    CNodeSequence* pNodes = RegionNodes(TimeSource());
    return pNodes ? std::min(n, pNodes->GetSize()) : n;
}

int CChartRegion::SetCrossPoint(CPoint pt)
{
    int idx = NodeIndexFromClientX(pt.x);
    // Slots past the last node (a chart's blank space) hold nothing to show: the cross stays on
    // the last node where the view asks for that.
    if (const int iLimit = CrossNodeLimit(); iLimit > 0 && idx >= iLimit)
        idx = iLimit - 1;
    std::vector<CRegion*> aAll;
    GetRoot()->GetAllRegions(aAll);
    CChartRegion* pSrc = TimeSource();
    // All regions with the same time source get the same node, so their vertical lines stand
    // together. Axis regions are passed over; they read the cross from the region they serve when
    // they draw.
    for (CRegion* r : aAll) {
        auto* p = dynamic_cast<CChartRegion*>(r);
        if (!p || p->IsAxisRegion() || p->TimeSource() != pSrc)
            continue;
        p->m_iNodeCross = idx;
        // Only the region under the mouse keeps a row. The others get -1, which falls outside
        // their curve area and so leaves out the horizontal line.
        p->m_ptCross = (p == this) ? pt : CPoint(pt.x, -1);
    }
    if (auto* pParam = GetChartViewParam()) {
        CNodeSequence* pNodes = RegionNodes(this);
        CNodeData node;
        // An index of -1 or one past the region's own nodes finds no node. The view is still
        // called, with bValid false, so it can empty whatever it showed for the cross before.
        bool bValid = pNodes && pNodes->GetAt(idx, node);
        float fPrice = 0;
        if (CChartCurve* c = GetDependentCurve())
            c->RegionYToPriceY(ClientYToRegion(pt.y), fPrice);
        pParam->OnCrossData(this, idx, node, fPrice, bValid, true);
    }
    GetRoot()->SetDrawFlag(ERDFDrawings);
    return idx;
}

bool CChartRegion::FlyCross(int iSteps)
{
    int n = CrossNodeLimit();
    if (n <= 0)
        return false;
    // Without a cross the first step lands on the last allowed node, whatever the direction.
    // Otherwise the move stops at the ends: from node 48 of 50, five steps to the right reach 49.
    int idx = m_iNodeCross < 0 ? n - 1 : std::clamp(m_iNodeCross + iSteps, 0, n - 1);
    // At an end nothing would change, so false is returned, and OnKeyDown reports the key as not
    // handled.
    if (idx == m_iNodeCross)
        return false;
    int x = 0;
    NodeToClientX(idx, x);
    // The row is kept while stepping, so only the vertical line moves. A cross that has no row yet
    // starts in the middle of the curve area.
    CPoint pt(x, m_ptCross.y >= 0 ? m_ptCross.y : GetRectCurves().CenterPoint().y);
    m_bActiveCross = true;
    SetCrossPoint(pt);
    return true;
}

CDC* CChartRegion::BeginOverlay(int iReserved)
{
    (void)iReserved;
    // An earlier overlay context is released first. The pointer returned belongs to the region and
    // is good only until EndOverlay or the next BeginOverlay; the caller must not delete it. Null
    // means there is no window to paint on.
    m_pOverlayDC.reset();
    CWnd* pView = m_pViewParam ? m_pViewParam->GetView() : nullptr;
    if (!pView || !::IsWindow(pView->GetSafeHwnd()))
        return nullptr;
    m_pOverlayDC = std::make_unique<CClientDC>(pView);
    return m_pOverlayDC.get();
}

void CChartRegion::DrawCross(CDC* pDC, int x, int y, int iFlags)
{
    if (!pDC)
        return;
    const COLORREF clr = m_clrCross == CLR_INVALID ? m_clrTitle : m_clrCross;
    auto vertical = [&](CChartRegion* p) {
        const CRect rc = p->GetRectCurves();
        if (x >= rc.left && x < rc.right && rc.Height() > 0)
            pDC->FillSolidRect(x, rc.top, 1, rc.Height(), clr);
    };
    // With this flag the vertical line goes through every region that shares the time source. The
    // horizontal line is drawn in this region only, since a row has a meaning only on its own
    // value axis.
    if (iFlags & kCrossAllRegions) {
        std::vector<CRegion*> aAll;
        GetRoot()->GetAllRegions(aAll);
        CChartRegion* pSrc = TimeSource();
        for (CRegion* r : aAll)
            if (auto* p = dynamic_cast<CChartRegion*>(r); p && !p->IsAxisRegion() && p->TimeSource() == pSrc)
                vertical(p);
    } else {
        vertical(this);
    }
    const CRect rc = GetRectCurves();
    if (y >= rc.top && y < rc.bottom && rc.Width() > 0)
        pDC->FillSolidRect(rc.left, y, rc.Width(), 1, clr);
}

void CChartRegion::EndOverlay()
{
    m_pOverlayDC.reset();
}

void CChartRegion::DrawIndexValueByMouseMove(int iNodeIndex)
{
    m_iNodeCross = iNodeIndex;
    SetDrawFlag(ERDFDrawings);
}

int CChartRegion::GetTitleNodeIndex() const
{
    // The titles follow the cross while it stands on an existing slot, and the newest slot
    // otherwise. Without any slots the result is -1.
    int n = GetAxisNodeCount();
    if (m_iNodeCross >= 0 && m_iNodeCross < n)
        return m_iNodeCross;
    return n - 1;
}

// ---- buttons, signet, skin -------------------------------------------------------------------

void CChartRegion::InitIndexBtn(const CStringArray& aNames)
{
    // Both kinds of button share one list, so only the plain ones are removed and the overlay
    // buttons stay. A new button has an empty rectangle, which no press can hit, until DrawTitles
    // gives it a place.
    m_aIndexBtns.erase(std::remove_if(m_aIndexBtns.begin(), m_aIndexBtns.end(), [](const T_Btn& b) { return !b.bOverlay; }),
                       m_aIndexBtns.end());
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
        m_aIndexBtns.push_back({aNames[i], false, false, CRect()});
    SetDrawFlag(ERDFDrawings);
}

void CChartRegion::InitOverlayMerchBtn(const CStringArray& aNames)
{
    // The mirror of InitIndexBtn: only overlay buttons are replaced. The position in the shared
    // list is the number that CheckParticularBtnState takes and OnRegionIndexBtn reports, so it
    // can shift when either set is replaced.
    m_aIndexBtns.erase(std::remove_if(m_aIndexBtns.begin(), m_aIndexBtns.end(), [](const T_Btn& b) { return b.bOverlay; }),
                       m_aIndexBtns.end());
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
        m_aIndexBtns.push_back({aNames[i], true, false, CRect()});
    SetDrawFlag(ERDFDrawings);
}

void CChartRegion::CheckParticularBtnState(int iIndex, bool bChecked)
{
    // At most one button stays checked. An index outside the list, such as -1, therefore clears
    // them all.
    for (int i = 0; i < int(m_aIndexBtns.size()); ++i)
        m_aIndexBtns[size_t(i)].bChecked = (i == iIndex) ? bChecked : false;
    SetDrawFlag(ERDFDrawings);
}

void CChartRegion::ShowWaterSignet(bool bShow, const CString& StrText)
{
    m_bWaterSignet = bShow;
    // An empty text keeps the former one, so the mark can be hidden and shown again without
    // repeating its words.
    if (!StrText.IsEmpty())
        m_StrWaterSignet = StrText;
    SetDrawFlag(ERDFCurves | ERDFDrawings);
}

void CChartRegion::ShowTip(CPoint pt, const CString& StrText, const CString& StrTitle)
{
    // The text is noted before any window exists, as OnMouseMove compares the next tip with it to
    // see whether the window needs showing again.
    m_StrTip = StrText;
    CWnd* pView = m_pViewParam ? m_pViewParam->GetView() : nullptr;
    if (!pView || !pView->GetSafeHwnd())
        return;
    if (!m_pTipWnd) {
        auto p = std::make_unique<CXTipWnd>();
        // The window is kept only after it was created. A failed attempt leaves m_pTipWnd null,
        // and the next tip tries again.
        if (!p->Create(pView))
            return;
        m_pTipWnd = std::move(p);
    }
    m_pTipWnd->Show(pt, StrText, StrTitle.IsEmpty() ? nullptr : LPCTSTR(StrTitle));
}

void CChartRegion::HideTip()
{
    m_StrTip.Empty();
    if (m_pTipWnd && m_pTipWnd->GetSafeHwnd())
        m_pTipWnd->Hide();
}

void CChartRegion::SkinNotifyUpdate()
{
    // Fonts and brushes of the view are renewed before the redraw is asked for, so that painting
    // finds the new ones.
    if (m_pViewParam)
        m_pViewParam->UpdateGDIObject();
    GetRoot()->SetDrawFlag(ERDFAll);
}

// ---- drawing ------------------------------------------------------------------------------------

COLORREF CChartRegion::CurveColor(CChartCurve* pCurve, int iIndex) const
{
    // The first colour found wins: the curve's own, then the index drawer's for this position,
    // then a drawer's single colour, and last the title colour. Titles and curves can thus be
    // matched by eye.
    if (pCurve->GetColor() != CLR_INVALID)
        return pCurve->GetColor();
    if (auto* p = dynamic_cast<CIndexDrawer*>(pCurve->GetDrawer()))
        return p->GetColor(iIndex);
    if (pCurve->GetDrawer() && pCurve->GetDrawer()->GetSingleColor() != CLR_INVALID)
        return pCurve->GetDrawer()->GetSingleColor();
    return m_clrTitle;
}

void CChartRegion::DrawLayout(CMemDCEx* pDC)
{
    const CRect& rc = m_RectView;
    // An axis region has a single rule on the side facing the curves; other regions have a full
    // frame if they hold curves or ask for one. DrawCurves leaves exactly these pixels out of its
    // fill, so the two places must be changed together.
    if (m_uiFlags & ECRFXAxis) {
        pDC->_DrawLine(rc.left, rc.top, rc.right - 1, rc.top, m_clrAxisRule);
    } else if (m_uiFlags & ECRFYAxis) {
        int x = IsRightAxis() ? rc.left : rc.right - 1;
        pDC->_DrawLine(x, rc.top, x, rc.bottom - 1, m_clrAxisRule);
    } else if (!m_aCurves.empty() || (m_uiFlags & ECRFShowBorder)) {
        pDC->_DrawRect(rc, m_clrBorder);
    }
}

void CChartRegion::DrawGrid(CMemDCEx* pDC, const CRect& rcClip)
{
    // Dots keep their places whatever part is redrawn: they start on the step from the
    // curve area's edge. A dotted line is copied from a strip drawn once (the grid lies on
    // the freshly filled background, so the strip's gaps are that background).
    const int kStep = 2;
    CRect rc = GetRectCurves();
    CRect r;
    if (!r.IntersectRect(&rc, &rcClip))
        return;
    const int w = rc.Width(), h = rc.Height();
    // The strips are kept as long as they are long enough and the colours stand; a shorter need is
    // served by a part of them. Growing the region or changing the colours makes both anew.
    if (m_GridStripH.GetSize().cx < w || m_GridStripV.GetSize().cy < h || m_clrGridStrip != m_clrGrid ||
        m_clrGridStripBack != m_clrBack) {
        for (CMemDCEx* p : {&m_GridStripH, &m_GridStripV}) {
            const bool bH = p == &m_GridStripH;
            p->Create(bH ? std::max(w, 1) : 1, bH ? 1 : std::max(h, 1), pDC);
            p->FillSolidRect(0, 0, p->GetSize().cx, p->GetSize().cy, m_clrBack);
            for (int i = 0; i < (bH ? w : h); i += kStep)
                p->SetPixel(bH ? i : 0, bH ? 0 : i, m_clrGrid);
        }
        m_clrGridStrip = m_clrGrid;
        m_clrGridStripBack = m_clrBack;
    }
    // Moves a start up to the next dot counted from the area's edge: with origin 10 and step 2, 13
    // becomes 14. A copy from the strip's beginning, where a dot lies, then falls in with the dots
    // outside the redrawn part.
    auto aligned = [&](int iFrom, int iOrigin) { return iOrigin + (iFrom - iOrigin + kStep - 1) / kStep * kStep; };
    auto solid = [&](int x1, int y1, int x2, int y2) {
        CRect l(x1, y1, x2, y2);
        // Cut to the part being redrawn, since FillSolidRect would otherwise be handed rows or
        // columns outside it.
        if (l.IntersectRect(&l, &r))
            pDC->FillSolidRect(&l, m_clrGrid);
    };
    for (const CAxisDivide& d : m_aYDivides) {
        if (!(m_uiFlags & ECRFGridH))
            break;
        const int y = d.m_iPosPixel;
        switch (d.m_eLineStyle) {
        case CAxisDivide::ELSNone:
            break;
        case CAxisDivide::ELSDot:
            if (y >= r.top && y < r.bottom) {
                int x0 = aligned(r.left, rc.left);
                if (x0 < r.right)
                    pDC->BitBlt(x0, y, r.right - x0, 1, &m_GridStripH, 0, 0, SRCCOPY);
            }
            break;
        default:  // one, two or three solid lines
            solid(rc.left, y, rc.right, y + 1);
            // Relies on the order of the line styles: triple comes after double, so it gets this
            // second line as well and then a third on the other side.
            if (d.m_eLineStyle >= CAxisDivide::ELSDouble)
                solid(rc.left, y + 1, rc.right, y + 2);
            if (d.m_eLineStyle == CAxisDivide::ELSTriple)
                solid(rc.left, y - 1, rc.right, y);
            break;
        }
    }
    // Vertical lines come from the time source, so they run on through the regions stacked on the
    // same axis.
    for (const CAxisDivide& d : TimeSource()->m_aXDivides) {
        if (!(m_uiFlags & ECRFGridV))
            break;
        const int x = d.m_iPosPixel;
        switch (d.m_eLineStyle) {
        case CAxisDivide::ELSNone:
            break;
        case CAxisDivide::ELSDot:
            if (x >= r.left && x < r.right) {
                int y0 = aligned(r.top, rc.top);
                if (y0 < r.bottom)
                    pDC->BitBlt(x, y0, 1, r.bottom - y0, &m_GridStripV, 0, 0, SRCCOPY);
            }
            break;
        default:
            solid(x, rc.top, x + 1, rc.bottom);
            if (d.m_eLineStyle >= CAxisDivide::ELSDouble)
                solid(x + 1, rc.top, x + 2, rc.bottom);
            if (d.m_eLineStyle == CAxisDivide::ELSTriple)
                solid(x - 1, rc.top, x, rc.bottom);
            break;
        }
    }
}

void CChartRegion::DrawCurveSet(CMemDCEx* pDC, const CRect& rcClip, int iBegin, int iEnd)
{
    // Sorts a copy, because the position in m_aCurves gives a curve its default colour and its
    // title's place. Curves on the same level keep the order in which they were created.
    std::vector<CChartCurve*> aSorted(m_aCurves);
    std::stable_sort(aSorted.begin(), aSorted.end(),
                     [](CChartCurve* a, CChartCurve* b) { return a->GetDrawLevel() < b->GetDrawLevel(); });
    T_DrawContext ctx;
    ctx.pRegion = this;
    ctx.pAxisNodes = GetAxisNodes();
    ctx.iAxisNodeCount = GetAxisNodeCount();
    ctx.rcCurves = GetRectCurves();
    ctx.rcClip = rcClip;
    for (CChartCurve* c : aSorted) {
        if (c->IsHidden() || !c->GetDrawer() || !c->GetNodes())
            continue;
        ctx.pCurve = c;
        ctx.iCurveIndex = CurveIndex(c);
        // A curve may hold more or fewer nodes than there are slots. The smaller number is used,
        // so a drawer never reads past either array.
        int n = std::min(c->GetNodes()->GetSize(), ctx.iAxisNodeCount);
        ctx.iBegin = std::clamp(iBegin, 0, n);
        ctx.iEnd = std::clamp(iEnd, ctx.iBegin, n);
        if (ctx.iEnd > ctx.iBegin)
            c->GetDrawer()->DrawNodes(*pDC, ctx);
    }
}

void CChartRegion::DrawXAxisText(CMemDCEx* pDC)
{
    // Labels by priority into the free parts of the axis: a label that would overlap one
    // already placed is left out.
    CChartRegion* pSrc = TimeSource();
    CFontSel sel(pDC, m_pFontAxis);
    const CRect rc = m_RectView;
    std::vector<const CAxisDivide*> aOrder;
    for (const CAxisDivide& d : pSrc->m_aXDivides)
        if (!d.m_DivideText1.m_StrText.IsEmpty())
            aOrder.push_back(&d);
    std::stable_sort(aOrder.begin(), aOrder.end(),
                     [](const CAxisDivide* a, const CAxisDivide* b) { return a->m_iPriority < b->m_iPriority; });
    // The free space reaches 5 pixels beyond both edges, the margin that each label carries on its
    // sides. A label flush with the edge can therefore still be placed.
    std::vector<std::pair<int, int>> aFree = {{rc.left - 5, rc.right + 5}};
    for (const CAxisDivide* d : aOrder) {
        const CAxisDivideText& t = d->m_DivideText1;
        const int w = pDC->GetTextExtent(t.m_StrText).cx, x = d->m_iPosPixel;
        int l, r;
        if (t.m_uiTextAlign & DT_CENTER)
            l = x - w / 2 - 5, r = x + w / 2 + 5;
        else if (t.m_uiTextAlign & DT_RIGHT)
            l = x - w - 5, r = x + 5;
        else
            l = x - 5, r = x + w + 5;
        auto it = std::find_if(aFree.begin(), aFree.end(), [&](const auto& f) { return l >= f.first && r <= f.second; });
        if (it == aFree.end())
            continue;
        // Copied before the erase, which would leave the iterator pointing at something else.
        std::pair<int, int> f = *it;
        it = aFree.erase(it);
        // What is left on either side goes back as free space, in order from left to right. With
        // -5 to 205 free and a label taking 95 to 135, the parts -5 to 95 and 135 to 205 remain. A
        // rest of 10 pixels or less is dropped: the margins alone would fill it.
        if (f.second - r > 10)
            it = aFree.insert(it, {r, f.second});
        if (l - f.first > 10)
            aFree.insert(it, {f.first, l});
        pDC->_DrawLine(x, rc.top + 1, x, rc.top + 3, m_clrAxisRule);
        CRect rcText(l + 5, rc.top + 1, r - 5, rc.bottom);
        pDC->_DrawText(t.m_StrText, rcText, DT_LEFT | DT_TOP | DT_SINGLELINE,
                       t.m_lTextColor == CLR_INVALID ? m_clrAxisText : t.m_lTextColor);
    }
}

void CChartRegion::DrawYAxisText(CMemDCEx* pDC)
{
    if (!m_pYOwner)
        return;
    CFontSel sel(pDC, m_pFontAxis);
    const bool bRight = IsRightAxis();
    CRect rc = m_RectView;
    int iHalf = m_iAxisTextHeight / 2;
    for (const CAxisDivide& d : m_pYOwner->m_aYDivides) {
        const int y = d.m_iPosPixel;
        const CAxisDivideText& t = bRight ? d.m_DivideText2 : d.m_DivideText1;
        // The marks are already in client rows, as the owner stored them, so they compare directly
        // with this region's rectangle.
        if (y < rc.top || y >= rc.bottom)
            continue;
        int xRule = bRight ? rc.left : rc.right - 1;
        // Right of its region a label starts by the mark, where a minus sign sits on the mark's
        // row: a shorter mark and a wider gap keep the sign apart from it.
        pDC->_DrawLine(bRight ? xRule : xRule - 3, y, bRight ? xRule + 2 : xRule, y, m_clrAxisRule);
        // The label is centred on its mark but held inside the region at both ends. The inner max
        // keeps the upper limit from falling below the lower one in a region lower than a line of
        // text, which std::clamp does not allow.
        int top = std::clamp<int>(y - iHalf, rc.top, std::max<int>(rc.top, rc.bottom - m_iAxisTextHeight));
        CRect rcText(rc.left + (bRight ? 6 : 1), top, rc.right - (bRight ? 1 : 5), top + m_iAxisTextHeight + 2);
        pDC->_DrawText(t.m_StrText, rcText, (bRight ? DT_LEFT : DT_RIGHT) | DT_TOP | DT_SINGLELINE,
                       t.m_lTextColor == CLR_INVALID ? m_clrAxisText : t.m_lTextColor);
    }
}

void CChartRegion::DrawCurves(CMemDCEx* pDC, const CRect& rcClip, bool bLastNodeOnly)
{
    // Leaves out the rule or frame that DrawLayout paints, so that filling the background does not
    // wipe it.
    CRect rcArea = m_RectView;
    if (m_uiFlags & ECRFXAxis)
        rcArea.top += 1;
    else if (m_uiFlags & ECRFYAxis)
        IsRightAxis() ? rcArea.left += 1 : rcArea.right -= 1;
    else if (!m_aCurves.empty() || (m_uiFlags & ECRFShowBorder))
        rcArea.DeflateRect(1, 1);
    CRect rc;
    if (!rc.IntersectRect(&rcArea, &rcClip))
        return;
    int iSaved = pDC->SaveDC();
    // Drawers and callbacks may paint wider than the part asked for. The clip holds them to it,
    // and RestoreDC at the end lifts it again.
    pDC->IntersectClipRect(&rc);
    pDC->FillSolidRect(&rc, m_clrBack);
    if (IsAxisRegion()) {
        MeasureAxisText(pDC);
        if (!m_bViewDrawsAxes)
            (m_uiFlags & ECRFXAxis) ? DrawXAxisText(pDC) : DrawYAxisText(pDC);
        // An axis region has no curves, but listeners still get both calls, so they can paint on
        // the axis at either stage.
        CallDrawNotifies(pDC, EDNBeforeCurves);
        CallDrawNotifies(pDC, EDNAfterCurves);
    } else {
        if (m_bWaterSignet && !m_StrWaterSignet.IsEmpty() && !bLastNodeOnly) {
            CFontSel sel(pDC, m_pFontTitle);
            COLORREF c = m_clrGrid;
            pDC->_DrawText(m_StrWaterSignet, GetRectCurves(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, c);
        }
        if (!m_bViewDrawsAxes)
            DrawGrid(pDC, rc);
        // Called on top of background and grid but underneath the curves; its counterpart follows
        // once they are drawn. Both run with the wider clip, which takes in the title band.
        CallDrawNotifies(pDC, EDNBeforeCurves);
        CRect rcCurves = GetRectCurves();
        CRect rcC;
        if (rcC.IntersectRect(&rcCurves, &rc)) {
            // A second, narrower clip keeps the curves out of the title band; it is taken off
            // before the listeners are called again.
            int iSaved2 = pDC->SaveDC();
            pDC->IntersectClipRect(&rcC);
            int iBegin = 0, iEnd = GetAxisNodeCount();
            if (bLastNodeOnly)
                iBegin = std::max(0, NodeIndexFromClientX(rc.left) - 1);
            DrawCurveSet(pDC, rcC, iBegin, iEnd);
            pDC->RestoreDC(iSaved2);
        }
        CallDrawNotifies(pDC, EDNAfterCurves);
    }
    pDC->RestoreDC(iSaved);
    if (bLastNodeOnly && !IsAxisRegion()) {
        // The titles show the newest values: their band is drawn again with the drawings,
        // over the band as the last full pass left it here (titles go over the copy only),
        // as far as the titles drawn last and the new ones reach (with room for a glyph's
        // overhang); with buttons on its right, all of it.
        CRect rcTitle(rcArea.left, rcArea.top, rcArea.right, GetRectCurves().top);
        if (m_aIndexBtns.empty() && !rcTitle.IsRectEmpty()) {
            TitleRuns(m_aTitleRuns);
            // Stamps the runs with the pass they were made in, which lets DrawTitles use the same
            // texts instead of working them out twice.
            m_uiTitleRunsPass = DrawPassSerial();
            CFontSel sel(pDC, m_pFontTitle);
            int x = m_RectView.left + 4;  // as DrawTitles places them
            for (const T_TitleRun& r : m_aTitleRuns)
                x += pDC->GetTextExtent(r.Str).cx + 8;
            // The old end counts as well as the new one. If the titles reached 300 before and
            // reach 260 now, the band is redrawn past 300, or the tail of the longer text would
            // stay on the picture.
            const int iReach = std::max(x, m_iTitlesRight) + pDC->GetTextExtent(L"0").cy;
            rcTitle.right = std::min<int>(rcTitle.right, std::max<int>(rcTitle.left, iReach));
        }
        if (!rcTitle.IsRectEmpty())
            m_aDirtyRects.push_back(rcTitle);
    }
}

CRect CChartRegion::GetLastNodeStrip()
{
    if (IsAxisRegion())
        return CRect();
    size_t iNewest = m_aAxisNodes.size();
    // Slots with time id 0 are blank space after the newest node, so they are stepped over from
    // the right.
    while (iNewest > 0 && m_aAxisNodes[iNewest - 1].m_iTimeId == 0)
        --iNewest;
    // With fewer than two filled slots there is no earlier node to start from. The empty rectangle
    // tells the caller that no such strip exists.
    if (iNewest < 2)
        return CRect();
    const CAxisNode& a = m_aAxisNodes[iNewest - 2];
    CRect rc = m_RectView;
    rc.DeflateRect(1, 1);
    // The strip begins at the slot before the newest, since a line to the newest node crosses that
    // slot too, and it runs on to the right edge over any blank slots.
    rc.left = std::max<int>(rc.left, a.m_iStartPixel);
    CRect rcCurves = GetRectCurves();
    rc.top = rcCurves.top;
    rc.bottom = std::min<int>(rc.bottom, rcCurves.bottom);
    return rc;
}

// Gathers the title texts with their colours and paints nothing, so that DrawCurves can measure
// exactly what DrawTitles will write. Empty texts are left out and take no gap.
void CChartRegion::TitleRuns(std::vector<T_TitleRun>& aRuns)
{
    aRuns.clear();
    const CRect rcCurves = GetRectCurves();
    const int iNode = GetTitleNodeIndex();
    // The view may give the value behind a title: at the cross, or of the newest node.
    const bool bCross = m_iNodeCross >= 0 && m_iNodeCross < GetAxisNodeCount();
    // Stays at (-1, -1) when no cross stands on a slot; together with the !bCross passed below, it
    // tells the view that the newest value is meant.
    CPoint ptTitle(-1, -1);
    if (int x = 0; bCross && NodeToClientX(iNode, x))
        ptTitle = CPoint(x, rcCurves.top);
    auto put = [&](const CString& Str, COLORREF clr) {
        if (!Str.IsEmpty())
            aRuns.push_back({Str, clr});
    };
    // A sub region (its time axis comes from another region) may take its title from the view.
    CString StrTitle = m_StrTitle;
    if (m_pRegionData && m_pDataSource && m_pDataSource != this) {
        CString StrView = m_pRegionData->GetSubRegionTitle();
        if (!StrView.IsEmpty())
            StrTitle = StrView;
    }
    put(StrTitle, m_clrTitle);
    auto* pParam = GetChartViewParam();
    for (int i = 0; i < int(m_aCurves.size()); ++i) {
        CChartCurve* c = m_aCurves[size_t(i)];
        // Price bars without a title of their own show their nodes' name and rights word.
        if (c->GetTitle().IsEmpty() && (c->GetFlag() & ECFKLine) && c->GetNodes()) {
            put(c->GetNodes()->GetName() + c->GetNodes()->GetWeightName(), CurveColor(c, i));
            continue;
        }
        if (c->GetTitle().IsEmpty())
            continue;
        if (auto* d = dynamic_cast<CIndexDrawer*>(c->GetDrawer()); d && d->IsNoTitle())
            continue;  // NOTITLE: drawn, but neither named nor valued in the title band
        CString Str = c->GetTitle();
        CString StrPostfix;
        // The curve's node at the cross; without a cross, or where the curve has none there,
        // its newest node (the axis may hold blank slots past the last node).
        CNodeSequence* pNodes = c->GetNodes();
        CNodeData node;
        int iAt = -1;
        if (pNodes && bCross && pNodes->GetAt(iNode, node))
            iAt = iNode;
        else if (pNodes && pNodes->GetAt(pNodes->GetSize() - 1, node))
            iAt = pNodes->GetSize() - 1;
        // The view's own text comes first. Only if it has none does the nodes' text or the
        // formatted value follow, and a price-bar curve gets no value at all here.
        if (pParam && pParam->OnGetCurveTitlePostfixString(c, ptTitle, !bCross, StrPostfix)) {
            Str += StrPostfix;
        } else if (iAt >= 0 && !(c->GetFlag() & ECFKLine)) {
            // The newest node shows the text its indicator made of it (its units and decimals).
            const CString& StrOwn = pNodes->GetNamePostfix();
            if (!StrOwn.IsEmpty() && iAt == pNodes->GetSize() - 1)
                Str += StrOwn;
            else if (pNodes->HasNamePostfixFormat())
                Str += pNodes->FormatNamePostfix(node.m_fClose);  // the other nodes in the same form
            else {
                // An average-price line is valued by the average it draws, not the close.
                auto* pChart = dynamic_cast<CChartDrawer*>(c->GetDrawer());
                const float fValue = pChart && pChart->GetDrawStyle() == ECDSAvgLine ? node.m_fAvg : node.m_fClose;
                Str += L":" + (pParam ? pParam->OnFloat2String(fValue, false, false) : CString());
            }
        }
        put(Str, CurveColor(c, i));
    }
}

void CChartRegion::DrawTitles(CMemDCEx* pDC, const CRect& rcClip)
{
    CRect rcCurves = GetRectCurves();
    CRect rcBand(m_RectView.left + 2, m_RectView.top + 1, m_RectView.right - 2, rcCurves.top);
    CRect rcTest;
    if (rcBand.Height() <= 2 || !rcTest.IntersectRect(&rcBand, &rcClip))
        return;
    CFontSel sel(pDC, m_pFontTitle);
    int x = rcBand.left + 2;
    // The runs this pass worked out for the band (a newest-node pass), else the current ones.
    std::vector<T_TitleRun> aRuns;
    // Runs prepared in this very pass are taken over. Any older ones are ignored, since the cross
    // or the values may have changed since.
    if (m_uiTitleRunsPass == DrawPassSerial())
        aRuns.swap(m_aTitleRuns);
    else
        TitleRuns(aRuns);
    // Clears the stamp, so the runs just swapped out cannot be taken for current ones a second
    // time.
    m_uiTitleRunsPass = 0;
    for (const T_TitleRun& r : aRuns) {
        if (x >= rcBand.right)
            break;
        CRect rcText(x, rcBand.top, rcBand.right, rcBand.bottom);
        CSize sz = pDC->_DrawText(r.Str, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE, r.clr);
        // The same start and 8-pixel gap as in the measuring loop of DrawCurves. If they differed,
        // the band marked for redrawing would be too short or too long.
        x += sz.cx + 8;
    }
    // Where titles end now on the picture: these, and those drawn before outside the clip.
    m_iTitlesRight = rcClip.left <= rcBand.left && rcClip.right >= rcBand.right ? x : std::max(m_iTitlesRight, x);
    // Index and overlay buttons on the right.
    int xr = rcBand.right;
    // Buttons are laid out from the right edge, the last one first, so they read in list order
    // from left to right. The row stops where the next button would touch the titles.
    for (auto it = m_aIndexBtns.rbegin(); it != m_aIndexBtns.rend(); ++it) {
        CSize sz = pDC->GetTextExtent(it->StrName);
        CRect rcBtn(xr - sz.cx - 8, rcBand.top + 1, xr, rcBand.bottom - 1);
        if (rcBtn.left <= x)
            break;
        // The place is remembered for OnLButtonDown, which tests a press against it.
        it->rc = rcBtn;
        pDC->_DrawRect(rcBtn, it->bChecked ? m_clrTitle : m_clrBorder);
        pDC->_DrawText(it->StrName, rcBtn, DT_CENTER | DT_VCENTER | DT_SINGLELINE, m_clrTitle);
        xr = rcBtn.left - 2;
    }
}

void CChartRegion::DrawDrawings(CMemDCEx* pDC, const CRect& rcClip)
{
    if (m_uiFlags & ECRFYAxis) {
        // The cross's value on the axis.
        CChartRegion* pOwner = m_pYOwner;
        // The value axis draws for its owner, and only while the cross's row lies in the owner's
        // curve area. A cross spread from another region has row -1 and so gets no value box.
        if (pOwner && pOwner->m_bActiveCross && pOwner->m_ptCross.y >= pOwner->GetRectCurves().top &&
            pOwner->m_ptCross.y < pOwner->GetRectCurves().bottom) {
            CChartCurve* c = pOwner->GetDependentCurve();
            if (!c && pOwner->GetCurveNum() > 0)
                c = pOwner->GetCurve(0);
            float fPrice;
            if (c && c->RegionYToPriceY(pOwner->ClientYToRegion(pOwner->m_ptCross.y), fPrice)) {
                CFontSel sel(pDC, m_pFontAxis);
                CString Str = GetChartViewParam() ? GetChartViewParam()->OnFloat2String(fPrice, false, false) : CString();
                int h = m_iAxisTextHeight + 2;
                CRect rcBox(m_RectView.left + 1, pOwner->m_ptCross.y - h / 2, m_RectView.right - 1, pOwner->m_ptCross.y - h / 2 + h);
                pDC->FillSolidRect(&rcBox, m_clrTitle);
                pDC->_DrawText(Str, rcBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE, m_clrBack);
            }
        }
        return;
    }
    if (m_uiFlags & ECRFXAxis) {
        // The cross's time on the axis: the view's text, else the node's time.
        std::vector<CRegion*> aAll;
        GetRoot()->GetAllRegions(aAll);
        for (CRegion* r : aAll) {
            auto* pSrc = dynamic_cast<CChartRegion*>(r);
            // Looks for a region with an active cross on the same time source. SetCrossPoint
            // spreads the node to other regions but does not make their cross active, so this
            // finds the one that has it switched on.
            if (!pSrc || pSrc->IsAxisRegion() || !pSrc->m_bActiveCross || pSrc->m_iNodeCross < 0 ||
                pSrc->TimeSource() != TimeSource())
                continue;
            CNodeData node;
            CNodeSequence* pNodes = pSrc->GetTimeNodes();
            int x;
            if (!pNodes || !pNodes->GetAt(pSrc->m_iNodeCross, node) || !pSrc->NodeToClientX(pSrc->m_iNodeCross, x))
                break;
            CString Str;
            IChartRegionData* pData = pSrc->m_pRegionData;
            if (!pData || !pData->GetCrossTimeText(Str, node.m_iID, CPoint(x, pSrc->m_ptCross.y)) || Str.IsEmpty())
                Str = GetChartViewParam() ? GetChartViewParam()->OnTime2String(node.m_iID) : CString();
            if (Str.IsEmpty())
                break;
            CFontSel sel(pDC, m_pFontAxis);
            const int w = pDC->GetTextExtent(Str).cx + 8;
            CRect rcBox(x - w / 2, m_RectView.top + 1, x - w / 2 + w, m_RectView.top + 1 + m_iAxisTextHeight + 2);
            // The box is centred on the node and then pushed back inside the axis, so the text
            // stays readable at the first and last nodes.
            if (rcBox.left < m_RectView.left)
                rcBox.OffsetRect(m_RectView.left - rcBox.left, 0);
            if (rcBox.right > m_RectView.right)
                rcBox.OffsetRect(m_RectView.right - rcBox.right, 0);
            pDC->FillSolidRect(&rcBox, m_clrTitle);
            pDC->_DrawText(Str, rcBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE, m_clrBack);
            break;
        }
        return;
    }
    if (IsAxisRegion())
        return;
    // The titles lie above the curve area, so they have to be drawn before the clip below shuts
    // that band out.
    DrawTitles(pDC, rcClip);
    CRect rcCurves = GetRectCurves();
    int iSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rcCurves);
    // Later lines are painted over earlier ones. HitTestSelfDraw searches the other way round, so
    // a click finds the line seen on top.
    for (CSelfDrawCurve* p : m_aSelfDrawCurves)
        if (IsSelfDrawShown(p))
            p->Draw(*pDC, rcCurves);
    if (CRect rc = GetDragRect(); !rc.IsRectEmpty()) {
        pDC->_DrawDotLine(rc.left, rc.top, rc.right - 1, rc.top, 2, m_clrTitle);
        pDC->_DrawDotLine(rc.left, rc.bottom - 1, rc.right - 1, rc.bottom - 1, 2, m_clrTitle);
        pDC->_DrawDotLine(rc.left, rc.top, rc.left, rc.bottom - 1, 2, m_clrTitle);
        pDC->_DrawDotLine(rc.right - 1, rc.top, rc.right - 1, rc.bottom - 1, 2, m_clrTitle);
    }
    if (m_bActiveCross && m_iNodeCross >= 0) {
        const COLORREF clrCross = m_clrCross == CLR_INVALID ? m_clrTitle : m_clrCross;
        int x;
        if (NodeToClientX(m_iNodeCross, x))
            pDC->_DrawLine(x, rcCurves.top, x, rcCurves.bottom - 1, clrCross);
        if (m_ptCross.y >= rcCurves.top && m_ptCross.y < rcCurves.bottom)
            pDC->_DrawLine(rcCurves.left, m_ptCross.y, rcCurves.right - 1, m_ptCross.y, clrCross);
    }
    pDC->RestoreDC(iSaved);
}

bool CChartRegion::IsMainRegionOperator()
{
    // Tells whether the user has hold of something in this tree: a drag, a line, a picked curve or
    // an open rectangle.
    if (IsDragging())
        return true;
    std::vector<CRegion*> aAll;
    GetRoot()->GetAllRegions(aAll);
    for (CRegion* r : aAll) {
        auto* p = dynamic_cast<CChartRegion*>(r);
        if (p && (p->m_pDragSelfDraw || p->m_pDragCurve || p->m_bRectShown))
            return true;
    }
    return false;
}

// ---- input ----------------------------------------------------------------------------------------

int CChartRegion::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys matter only while the cross is active here. The result is 1 when the key was used and 0
    // when it may be passed on.
    if (IsAxisRegion() || m_aCurves.empty() || !m_bActiveCross)
        return 0;
    if (nChar == VK_LEFT)
        return FlyCross(-1) ? 1 : 0;
    if (nChar == VK_RIGHT)
        return FlyCross(1) ? 1 : 0;
    if (nChar == VK_ESCAPE) {
        std::vector<CRegion*> aAll;
        GetRoot()->GetAllRegions(aAll);
        // The cross is switched off in every region where it is active, not just in this one, or
        // another region would go on drawing its own.
        for (CRegion* r : aAll)
            if (auto* p = dynamic_cast<CChartRegion*>(r))
                if (p->m_bActiveCross)
                    p->ActiveCross(false);
        // The view's data window goes with the cross.
        if (CChartRegionViewParam* pParam = GetChartViewParam()) {
            CNodeData node;
            pParam->OnCrossData(this, -1, node, 0, false, false);
        }
        return 1;
    }
    return 0;
}

void CChartRegion::StartMoveSelfDraw(CSelfDrawCurve* pCurve, CPoint ptFrom)
{
    // Only a line of this region may be carried. The pointer is looked up before it is used, so
    // one that has been removed is turned away.
    if (!pCurve || std::find(m_aSelfDrawCurves.begin(), m_aSelfDrawCurves.end(), pCurve) == m_aSelfDrawCurves.end())
        return;
    m_pDragSelfDraw = pCurve;
    m_iDragHitState = ESDHBody;
    pCurve->m_iHitState = ESDHBody;
    m_ptDragStart = ptFrom;
    m_bCreatingSelfDraw = false;
    // With this flag the line follows the mouse without a button held. OnLButtonUp ignores
    // releases while it is set, and the next press clears it and puts the line down.
    AddFlag(ECRFMovingSelfDraw);
    CaptureMouse();
}

int CChartRegion::OnMouseMove(UINT nFlags, CPoint pt)
{
    // The states are tested in a fixed order: a held line, a picked curve, the time axis, then the
    // rectangle. Each of them keeps the move to itself, so tips and the cross react only when
    // nothing is being dragged.
    if (m_pDragSelfDraw) {
        if (m_iDragHitState == ESDHBody)
            m_pDragSelfDraw->Move(ESDHBody, pt.x - m_ptDragStart.x, pt.y - m_ptDragStart.y);
        else
            m_pDragSelfDraw->SetAnchor(m_iDragHitState == ESDHPoint1 ? 1 : m_iDragHitState == ESDHPoint3 ? 3 : 2, pt);
        // Moved along each time, so the body is shifted by the way since the last event. An end
        // point does not need it, as it is set straight to the mouse position.
        m_ptDragStart = pt;
        SetDrawFlag(ERDFDrawings);
        return 1;
    }
    if (m_pDragCurve) {  // a picked curve follows the mouse once it moved a few pixels
        // Up to 4 pixels in either direction still count as a click, so a slightly unsteady hand
        // does not start moving a curve.
        if (!m_bDragCurveMoved && (std::abs(pt.x - m_ptDragStart.x) > 4 || std::abs(pt.y - m_ptDragStart.y) > 4)) {
            m_bDragCurveMoved = true;
            if (m_pRegionData)
                m_pRegionData->ExchangeCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
        }
        return 1;
    }
    if (m_bDragAxis) {
        // Whole bars under the distance dragged; dragging right shows older bars.
        CChartRegion* pSrc = TimeSource();
        const CAxisNode* a = pSrc->GetAxisNodes();
        float fw = (a && pSrc->GetAxisNodeCount() > 0) ? std::max(1, a[0].m_iEndPixel - a[0].m_iStartPixel) : 1;
        // Counts whole bars from the press. With slots 8 pixels wide, 20 pixels make 2 bars and 28
        // pixels 3, so the second event passes on just the one bar that is new.
        int iBars = int((pt.x - m_ptDragStart.x) / fw);
        if (iBars != m_iDragAxisNodes) {
            const int iOffset = iBars - m_iDragAxisNodes;
            m_iDragAxisNodes = iBars;
            if (IChartRegionData* pData = DragAxisData()) {
                // Cleared before the call, so that a value found afterwards can only come from
                // this move.
                pData->m_bEdge = false;
                pData->DragMoveKLine(iOffset);
                if (pData->m_bEdge) {
                    // Refused at the edge: count from here, so that turning back moves at once.
                    m_ptDragStart = pt;
                    m_iDragAxisNodes = 0;
                }
            }
        }
        return 1;
    }
    if (m_bRectArmed && !(nFlags & MK_LBUTTON)) {  // released where the chart did not see it
        if (m_bRectShown)
            SetDrawFlag(ERDFDrawings);
        m_bRectArmed = m_bRectShown = false;
        ReleaseMouse();
    }
    if (m_bRectArmed) {
        m_ptRectEnd = pt;
        // Only sideways travel opens the rectangle, because it stands for a range of bars. Until
        // then the move goes on to the tip and the cross as usual.
        if (!m_bRectShown && std::abs(pt.x - m_ptRectStart.x) > 4)
            m_bRectShown = true;
        if (m_bRectShown) {
            SetDrawFlag(ERDFDrawings);
            return 1;
        }
    }
    if (IsAxisRegion())
        return 0;
    // The view may have a tip for the point, shown in the tip window.
    CString StrTitle;
    if (auto* pParam = GetChartViewParam(); pParam && GetRectCurves().PtInRect(pt)) {
        CString StrTip;
        if (!pParam->GetTips(pt, StrTip, StrTitle))
            StrTip.Empty();
        if (StrTip.IsEmpty())
            HideTip();
        else if (StrTip != m_StrTip || !m_pTipWnd || !m_pTipWnd->IsShowing())
            ShowTip(pt, StrTip, StrTitle);
    }
    // The cross follows the mouse inside the curve area only; outside it stays where it was last.
    if (m_bActiveCross && GetRectCurves().PtInRect(pt)) {
        SetCrossPoint(pt);
        return 1;
    }
    return 0;
}

int CChartRegion::OnLButtonDown(UINT nFlags, CPoint pt)
{
    if ((m_uiFlags & ECRFXAxis) && TimeSource()->GetAxisNodeCount() > 0) {
        m_bDragAxis = true;
        m_iDragAxisNodes = 0;
        m_ptDragStart = pt;
        if (IChartRegionData* pData = DragAxisData()) {
            const CChartRegion* pSrc = TimeSource();
            const CAxisNode& last = pSrc->GetAxisNodes()[pSrc->GetAxisNodeCount() - 1];
            // A press right of the last slot is noted as dragging blank space, any other as
            // dragging bars. The release sets it back to none.
            pData->m_iDragAxisMode = pt.x > last.m_iEndPixel ? IChartRegionData::EDAMSpace : IChartRegionData::EDAMBars;
        }
        return 1;
    }
    if (IsAxisRegion())
        return 0;
    if ((m_uiFlags & ECRFMovingSelfDraw) && m_pDragSelfDraw) {
        // A line carried without a button (a copy) is put down by the press.
        RemoveFlag(ECRFMovingSelfDraw);
        return OnLButtonUp(nFlags, pt);
    }
    // Tested before the curve area, since the buttons lie in the title band above it and would
    // otherwise be shut out by the check below.
    for (int i = 0; i < int(m_aIndexBtns.size()); ++i)
        if (m_aIndexBtns[size_t(i)].rc.PtInRect(pt)) {
            if (auto* pParam = GetChartViewParam())
                pParam->OnRegionIndexBtn(this, i, m_aIndexBtns[size_t(i)].bOverlay ? 1 : 0);
            return 1;
        }
    if (!GetRectCurves().PtInRect(pt))
        return 0;
    if (s_iSelfDrawType >= 0 && s_iSelfDrawType < ESDTNone && !m_aCurves.empty()) {
        auto* pNode = new CSelfDrawNode();
        pNode->m_eType = s_iSelfDrawType;
        // The region's own data object comes first; the one handed over with the drawing kind
        // serves regions that have none. It fills in the node before the line is added and can be
        // drawn.
        if (IChartRegionData* pData = m_pRegionData ? m_pRegionData : s_pSelfDrawRegionData)
            pData->StampSelfDrawNode(*pNode);
        auto* pCurve = new CSelfDrawCurve(this);
        pCurve->SetNode(pNode);
        // All three anchors are set at once, so the line has defined ends even if the mouse never
        // moves. The first two coincide and the third lies 20 pixels lower, apart from them for
        // the kinds that use it.
        for (int k = 1; k <= 3; ++k)
            pCurve->SetAnchor(k, k == 3 ? CPoint(pt.x, pt.y + 20) : pt);
        AddSelfDrawCurve(pCurve);
        m_pDragSelfDraw = pCurve;
        // The drag that follows pulls the second point while the first stays at the press, so one
        // press, drag and release draws the line.
        m_iDragHitState = ESDHPoint2;
        m_ptDragStart = pt;
        m_bCreatingSelfDraw = true;
        return 1;
    }
    int iHit = 0;
    if (CSelfDrawCurve* p = HitTestSelfDraw(pt, iHit)) {
        m_pDragSelfDraw = p;
        m_iDragHitState = iHit;
        m_ptDragStart = pt;
        m_bCreatingSelfDraw = false;
        // One line at most is selected, so the others are cleared along with marking the one that
        // was hit.
        for (CSelfDrawCurve* q : m_aSelfDrawCurves)
            q->SetSelected(q == p);
        SetDrawFlag(ERDFDrawings);
        return 1;
    }
    const int iPicked = PickCurve(pt);
    // OnLButtonUp calls m_pRegionData on the strength of this test, so the rectangle must not be
    // armed without it. The bars are needed too, to turn its sides into node numbers.
    if (!iPicked && m_pRegionData && GetDependentCurve() && GetAxisNodeCount() > 0) {
        // Nothing picked: a drag from here spans a zoom or statistics rectangle.
        m_bRectArmed = true;
        m_bRectShown = false;
        m_bRectCtrl = (nFlags & MK_CONTROL) != 0;
        m_ptRectStart = m_ptRectEnd = pt;
        CaptureMouse();
    }
    return iPicked;
}

CRect CChartRegion::GetDragRect() const
{
    if (!m_bRectShown)
        return CRect();
    CRect rc(m_ptRectStart, m_ptRectEnd);
    // Brings the corners into order, so the rectangle may be pulled in any direction, and then
    // cuts it to the curve area. Only the drawing uses this shape; the release works from the
    // stored points.
    rc.NormalizeRect();
    const CRect rcCurves = GetRectCurves();
    CRect rcOut;
    rcOut.IntersectRect(&rc, &rcCurves);
    return rcOut;
}

IChartRegionData* CChartRegion::DragAxisData()
{
    // A time axis region often has no data object of its own, so the one of the region it takes
    // its time from is asked instead.
    return m_pRegionData ? m_pRegionData : TimeSource()->m_pRegionData;
}

int CChartRegion::PickCurve(CPoint pt)
{
    // The topmost shown curve whose value at the node under the point lies within 3 pixels
    // (a bar: anywhere between its high and low).
    auto* pParam = GetChartViewParam();
    const int idx = NodeIndexFromClientX(pt.x);
    CChartCurve* pPicked = nullptr;
    CNodeData* pNode = nullptr;
    for (auto it = m_aCurves.rbegin(); it != m_aCurves.rend() && !pPicked && idx >= 0; ++it) {
        CChartCurve* c = *it;
        // Hidden curves and curves without a node at this slot cannot be picked. Checking the
        // index against the curve's own count matters, as a curve may be shorter than the axis.
        if (c->IsHidden() || !c->GetNodes() || idx >= c->GetNodes()->GetSize())
            continue;
        CNodeData& n = c->GetNodes()->GetNodes()[idx];
        if (n.IsInvalid())
            continue;
        const bool bBar = (c->GetFlag() & (ECFKLine | ECFPriceData)) != 0;
        int y1, y2;
        if (!c->PriceYToRegionY(bBar ? n.m_fHigh : n.m_fClose, y1) || !c->PriceYToRegionY(bBar ? n.m_fLow : n.m_fClose, y2))
            continue;
        const int y = ClientYToRegion(pt.y);
        // Both rows are ordered by min and max, as the high lies at a smaller row number than the
        // low. A bar from row 40 to 60 is hit from 37 to 63, and a line at row 50 from 47 to 53.
        if (y >= std::min(y1, y2) - 3 && y <= std::max(y1, y2) + 3)
            pPicked = c, pNode = &n;
    }
    // Also run when nothing was hit, so a press on empty space clears the selection.
    for (CChartCurve* c : m_aCurves)
        c->SetSelected(c == pPicked);
    if (!pPicked) {
        if (pParam)
            pParam->OnPickChart(this, pt.x, pt.y, 0);
        return 0;
    }
    if (pParam)
        pParam->OnPickNode(this, pPicked, pPicked->GetNodes(), pNode, pt.x, pt.y, 0);
    // A picked curve is at once a candidate for dragging to another region. Whether it really is
    // dragged is decided by the distance in OnMouseMove, and the release ends it either way.
    m_pDragCurve = pPicked;
    m_bDragCurveMoved = false;
    m_ptDragStart = pt;
    return 1;
}

int CChartRegion::OnLButtonUp(UINT nFlags, CPoint pt)
{
    // The axis is let go first, and the mode is set back to none on the same data object that the
    // press set it on.
    if (m_bDragAxis) {
        m_bDragAxis = false;
        if (IChartRegionData* pData = DragAxisData())
            pData->m_iDragAxisMode = IChartRegionData::EDAMNone;
        return 1;
    }
    if (m_bRectArmed) {
        const bool bShown = m_bRectShown;
        // Both flags go before the view is called, so a redraw caused by the call no longer shows
        // the rectangle.
        m_bRectArmed = m_bRectShown = false;
        if (bShown) {
            SetDrawFlag(ERDFDrawings);
            // Ends outside the bars take the nearest bar; the view gets full-list indexes.
            int iFirst = NodeIndexFromClientX(std::min(m_ptRectStart.x, pt.x));
            int iLast = NodeIndexFromClientX(std::max(m_ptRectStart.x, pt.x));
            int iShowBegin = 0, iShowEnd = 0;
            m_pRegionData->GetShowNodeRange(&iShowBegin, &iShowEnd);
            // At least two different bars are needed. With iShowBegin 100 and slots 5 and 12, the
            // view is given 105 and 112. The control key counts whether it was held at the press
            // or at the release.
            if (iFirst >= 0 && iLast > iFirst) {
                if (m_bRectCtrl || (nFlags & MK_CONTROL))
                    m_pRegionData->OnRectIntervalStatistics(iShowBegin + iFirst, iShowBegin + iLast);
                else
                    m_pRegionData->OnRectZoomOut(iShowBegin + iFirst, iShowBegin + iLast);
            }
            return 1;
        }
    }
    if (m_pDragCurve) {
        // Released over another region holding curves: the view moves the curve there.
        CChartCurve* pCurve = m_pDragCurve;
        const bool bMoved = m_bDragCurveMoved;
        // The drag state is reset before the view hears of the drop, since the view may take the
        // curve out of this region in that call.
        m_pDragCurve = nullptr;
        m_bDragCurveMoved = false;
        if (bMoved && m_pRegionData)
            m_pRegionData->ExchangeCursor(nullptr);
        auto* pDest = dynamic_cast<CChartRegion*>(GetRoot()->RegionFromPoint(pt));
        // A drop counts only inside the curve area of another region that is no axis; anywhere
        // else the curve stays where it was.
        if (bMoved && pDest && pDest != this && !pDest->IsAxisRegion() && pDest->GetRectCurves().PtInRect(pt))
            if (auto* pParam = GetChartViewParam())
                pParam->OnDropCurve(this, pCurve, pDest);
        return 1;
    }
    if (!m_pDragSelfDraw)
        return 0;
    if (m_uiFlags & ECRFMovingSelfDraw) {
        CaptureMouse();  // still carried: the press puts it down
        return 1;
    }
    CSelfDrawCurve* p = m_pDragSelfDraw;
    // Let go before the data object is told, so that removing the line in that call meets no drag
    // still under way.
    m_pDragSelfDraw = nullptr;
    if (p->GetNode())
        p->GetNode()->m_bChanged = true;
    IChartRegionData* pData = m_pRegionData ? m_pRegionData : s_pSelfDrawRegionData;
    if (pData) {
        // Alarm lines are reported by a call of their own, the rest as an ordinary change. Neither
        // is saved here.
        if (p->BeDrawAlarmCurve())
            pData->OnDrawAlarmCurve(1, p, m_bCreatingSelfDraw ? 9000 : 9001);
        else
            pData->OnSelfDrawChanged(this, p);
    }
    // After one line the tool goes back to none, unless the lock keeps it for the next. This also
    // forgets the fallback data object, which is why pData was fetched earlier.
    if (m_bCreatingSelfDraw && !s_bSelfDrawLock)
        SetSelfDrawType(ESDTNone, nullptr);
    m_bCreatingSelfDraw = false;
    SetDrawFlag(ERDFDrawings);
    return 1;
}

int CChartRegion::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (IsAxisRegion() || m_aCurves.empty())
        return 0;
    if (auto* pParam = GetChartViewParam())
        pParam->OnChartDBClick(pt, NodeIndexFromClientX(pt.x));
    return 1;
}

int CChartRegion::OnRButtonDown(UINT nFlags, CPoint pt)
{
    if (IsAxisRegion())
        return 0;
    auto* pParam = GetChartViewParam();
    int iHit = 0;
    // A user-drawn line under the mouse takes precedence and gets its own menu; the region's menu
    // comes up only where no line is hit.
    if (CSelfDrawCurve* p = HitTestSelfDraw(pt, iHit)) {
        if (pParam)
            pParam->OnRegionMenu2(this, p, pt.x, pt.y);
        return 1;
    }
    if (m_aCurves.empty())
        return 0;
    if (pParam) {
        CChartCurve* c = GetDependentCurve();
        CNodeSequence* pNodes = c ? c->GetNodes() : nullptr;
        int idx = NodeIndexFromClientX(pt.x);
        // Null where the click falls on a blank slot or the region has no dependent curve, so the
        // view's menu must allow for a missing node.
        CNodeData* pNode = (pNodes && idx >= 0 && idx < pNodes->GetSize()) ? pNodes->GetNodes() + idx : nullptr;
        pParam->OnRegionMenu(this, c, pNodes, pNode, pt.x, pt.y);
    }
    return 1;
}

// ---- user-drawn lines ------------------------------------------------------------------------------

CSelfDrawCurve* CChartRegion::AddSelfDrawCurve(CSelfDrawCurve* pCurve)
{
    // From here on the region owns the line and deletes it. A line already in the list is not
    // added again, as it would then be freed twice.
    if (pCurve && std::find(m_aSelfDrawCurves.begin(), m_aSelfDrawCurves.end(), pCurve) == m_aSelfDrawCurves.end())
        m_aSelfDrawCurves.push_back(pCurve);
    SetDrawFlag(ERDFDrawings);
    return pCurve;
}

bool CChartRegion::RemoveSelfDrawCurve(CSelfDrawCurve* pCurve)
{
    // A line that is not in this region's list is left untouched, so it cannot be freed by the
    // wrong region.
    auto it = std::find(m_aSelfDrawCurves.begin(), m_aSelfDrawCurves.end(), pCurve);
    if (it == m_aSelfDrawCurves.end())
        return false;
    m_aSelfDrawCurves.erase(it);
    if (m_pDragSelfDraw == pCurve)
        m_pDragSelfDraw = nullptr;
    DrawingGone(pCurve);
    delete pCurve;
    SetDrawFlag(ERDFDrawings);
    return true;
}

CString CChartRegion::GetSelfDrawXmlString(int iRegionId) const
{
    // One element per region: its id and number of lines, a child per line.
    TiXmlElement region(CSelfDrawNode::XmlRegionElementName());
    int n = 0;
    for (CSelfDrawCurve* p : m_aSelfDrawCurves) {
        if (!p->GetNode() || p->BeDrawAlarmCurve())  // alarm lines live in the alarm store
            continue;
        TiXmlElement e(CSelfDrawNode::XmlElementName());
        p->GetNode()->_ToXml(&e, iRegionId);
        region.InsertEndChild(e);
        ++n;
    }
    // Nothing to keep gives an empty string rather than an empty element. Lines without a node and
    // alarm lines do not count, so a region holding only those returns nothing too.
    if (n == 0)
        return CString();
    region.SetAttribute(KIoViewChartSelfDrawRgnID, iRegionId);
    region.SetAttribute(KIoViewChartSelfDrawNum, n);
    TiXmlPrinter printer;
    region.Accept(&printer);
    // The printer delivers UTF-8 bytes, which are widened here; reading them in the system code
    // page would spoil any non-ASCII text.
    return CString(CA2W(printer.CStr(), CP_UTF8));
}

CSelfDrawCurve* CChartRegion::CopySelfDrawCurve(CSelfDrawCurve* pSrc, int dx, int dy)
{
    if (!pSrc || !pSrc->GetNode())
        return nullptr;
    // The copy gets a node of its own, because each curve owns and frees its node. It is marked as
    // changed from the start.
    auto* pNode = new CSelfDrawNode(*pSrc->GetNode());
    pNode->m_bChanged = true;
    auto* p = new CSelfDrawCurve(this);
    p->SetNode(pNode);
    // Moved only after the node is set, since there is nothing to shift before. A copy without an
    // offset lies exactly on its source.
    if (dx || dy)
        p->Move(ESDHBody, dx, dy);
    return AddSelfDrawCurve(p);
}

CSelfDrawCurve* CChartRegion::HitTestSelfDraw(CPoint pt, int& iHitState)
{
    iHitState = ESDHNone;
    // Searches from the last line added back to the first. Lines that are not shown are skipped,
    // so an invisible line cannot be caught.
    for (auto it = m_aSelfDrawCurves.rbegin(); it != m_aSelfDrawCurves.rend(); ++it)
        if (int h = IsSelfDrawShown(*it) ? (*it)->HitTest(pt) : 0) {
            iHitState = h;
            (*it)->m_iHitState = h;
            return *it;
        }
    return nullptr;
}

bool CChartRegion::IsSelfDrawShown(const CSelfDrawCurve* pCurve) const
{
    if (!pCurve || !pCurve->GetNode())
        return false;
    IChartRegionData* pData = m_pRegionData ? m_pRegionData : s_pSelfDrawRegionData;
    // Without any data object to ask, every line that has a node is shown.
    return !pData || pData->IsSelfDrawNodeShown(*pCurve->GetNode());
}

void CChartRegion::SetSelfDrawType(int iKind, IChartRegionData* pRegionData)
{
    // A kind outside the valid range switches the tool off instead of being stored.
    s_iSelfDrawType = (iKind >= 0 && iKind < ESDTNone) ? iKind : int(ESDTNone);
    // Kept as a bare pointer, not owned: the object has to live until this is called again with
    // another one or with null.
    s_pSelfDrawRegionData = pRegionData;
}

int CChartRegion::GetSelfDrawValue()
{
    return s_iSelfDrawType;
}

IChartRegionData* CChartRegion::GetSelfDrawRegionData()
{
    return s_pSelfDrawRegionData;
}

void CChartRegion::SetSelfDrawLock(bool bLock)
{
    s_bSelfDrawLock = bLock;
}

bool CChartRegion::IsSeffLock()
{
    return s_bSelfDrawLock;
}
