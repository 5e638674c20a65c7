/*
 * Holds one user-drawn chart figure, saves it to and loads it from XML, and turns it into lines,
 * texts and grab handles on screen. CSelfDrawNode stores up to three anchors as time and price, so
 * a figure stays tied to the data when the view scrolls or rescales. CSelfDrawCurve owns one node
 * and converts between anchors and client pixels through its region. BuildShape is the shared
 * step: Draw paints its result and HitTest measures against the same result, so what can be
 * clicked follows what is drawn. Move works backwards, from pixels to new anchors.
 */
#include "plotcore/SelfDraw.h"

#include "plotcore/ChartRegion.h"
#include "commonlib/XmlHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Defaults shared by all nodes. The constructor copies them, so changing one affects nodes
// constructed afterwards and leaves existing ones as they are.
COLORREF CSelfDrawNode::m_sClrDefault = RGB(255, 255, 0);
int CSelfDrawNode::m_siLineStyle = 0;
int CSelfDrawNode::m_siLineThick = 1;
float CSelfDrawNode::m_saHjfgPercent[10] = {0.0f, 0.236f, 0.382f, 0.5f, 0.618f, 0.809f, 1.0f, 1.618f, 0, 0};

CSelfDrawNode::CSelfDrawNode() : m_clr(m_sClrDefault), m_iLineStyle(m_siLineStyle), m_iLineThick(m_siLineThick) {}

const char* CSelfDrawNode::XmlElementName()
{
    return "SelfDrawNode";
}

const char* CSelfDrawNode::XmlRegionElementName()
{
    return "SelfDrawRegion";
}

namespace {

void SetFloatAttr(TiXmlElement* e, const char* name, float f)
{
    SetXmlAttrFloat(e, name, double(f));
}

// Leaves f untouched on failure, so a caller can preload a fallback. The end pointer check rejects
// text with no leading number, and the 3e38 bound sits just under the largest float, so the
// narrowing cast cannot overflow.
bool GetFloatAttr(const TiXmlElement* e, const char* name, float& f)
{
    const char* p = e->Attribute(name);
    if (!p)
        return false;
    char* end = nullptr;
    double d = std::strtod(p, &end);
    if (end == p || !std::isfinite(d) || std::fabs(d) > 3e38)
        return false;
    f = float(d);
    return true;
}

// Parses into 64 bits so that a value too large for int can be seen and refused instead of
// wrapping. For 3000000000 the range test fails and i keeps its old value. Input beyond 64 bits
// saturates in strtoll and is refused too.
bool GetIntAttr(const TiXmlElement* e, const char* name, int& i)
{
    const char* p = e->Attribute(name);
    if (!p)
        return false;
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p || v < INT32_MIN || v > INT32_MAX)
        return false;
    i = int(v);
    return true;
}

} // namespace

// The region id comes from the caller because the node does not keep it; _FromXml does not read it
// back either. e must not be null.
void CSelfDrawNode::_ToXml(TiXmlElement* e, int iRegionId) const
{
    e->SetAttribute("RegionId", iRegionId);
    e->SetAttribute("Type", m_eType);
    e->SetAttribute("MarketId", m_iMarketId);
    SetXmlAttrW(e, "MerchCode", m_StrMerchCode);
    char buf[16];
    // The colour is written as an unsigned decimal, which takes at most 10 digits plus the
    // terminator and so fits buf. _FromXml parses it as decimal again.
    std::snprintf(buf, sizeof buf, "%u", unsigned(m_clr));
    e->SetAttribute("Color", buf);
    e->SetAttribute("LineStyle", m_iLineStyle);
    e->SetAttribute("LineThick", m_iLineThick);
    e->SetAttribute("Extend", m_iExtend);
    e->SetAttribute("ShowData", m_bShowData ? 1 : 0);
    e->SetAttribute("First", m_iFirst);
    e->SetAttribute("Time1", m_iTime1);
    e->SetAttribute("Time2", m_iTime2);
    e->SetAttribute("Time3", m_iTime3);
    SetFloatAttr(e, "Price1", m_fPrice1);
    SetFloatAttr(e, "Price2", m_fPrice2);
    SetFloatAttr(e, "Price3", m_fPrice3);
    if (!m_StrText.IsEmpty())
        SetXmlAttrW(e, "Text", m_StrText);
}

// All or nothing: values go into a copy that replaces this node only at the end, so a false return
// leaves the node unchanged. Type, both times and both prices of the first two anchors are
// required. Optional integers that are absent keep the node's current value, except ShowData,
// which becomes false.
bool CSelfDrawNode::_FromXml(const TiXmlElement* e)
{
    if (!e || !e->Value() || std::string(e->Value()) != XmlElementName())
        return false;
    CSelfDrawNode n(*this);
    int iType, t1, t2, t3;
    float p1, p2, p3;
    if (!GetIntAttr(e, "Type", iType) || iType < 0 || !GetIntAttr(e, "Time1", t1) || !GetIntAttr(e, "Time2", t2) ||
        !GetFloatAttr(e, "Price1", p1) || !GetFloatAttr(e, "Price2", p2))
        return false;
    // A missing third anchor collapses onto the second, so figures with two anchors still have a
    // valid point 3. Move needs that, since dragging the body shifts all three anchors.
    if (!GetIntAttr(e, "Time3", t3))
        t3 = t2;
    if (!GetFloatAttr(e, "Price3", p3))
        p3 = p2;
    n.m_eType = iType;
    n.m_iTime1 = t1, n.m_iTime2 = t2, n.m_iTime3 = t3;
    n.m_fPrice1 = p1, n.m_fPrice2 = p2, n.m_fPrice3 = p3;
    GetIntAttr(e, "MarketId", n.m_iMarketId);
    n.m_StrMerchCode = GetXmlAttrW(e, "MerchCode").c_str();
    // The mask keeps the three colour bytes and drops the high byte. Text that is not a number
    // yields 0, which is black.
    if (const char* p = e->Attribute("Color"))
        n.m_clr = COLORREF(std::strtoul(p, nullptr, 10) & 0xFFFFFF);
    GetIntAttr(e, "LineStyle", n.m_iLineStyle);
    // Draw knows two styles, 1 for dashed and anything else for solid, so other values are folded
    // to 0 here. Thickness is likewise forced into 1 to 3: a stored 9 loads as 3.
    n.m_iLineStyle = n.m_iLineStyle == 1 ? 1 : 0;
    GetIntAttr(e, "LineThick", n.m_iLineThick);
    n.m_iLineThick = std::clamp(n.m_iLineThick, 1, 3);
    GetIntAttr(e, "Extend", n.m_iExtend);
    int iShow = 0;
    GetIntAttr(e, "ShowData", iShow);
    n.m_bShowData = iShow != 0;
    GetIntAttr(e, "First", n.m_iFirst);
    n.m_StrText = GetXmlAttrW(e, "Text").c_str();
    n.m_pMerch = nullptr;  // resolved by the chart from market and code
    n.m_bChanged = false;
    *this = n;
    return true;
}

// ---- CSelfDrawCurve ----------------------------------------------------------------------------

CSelfDrawCurve::CSelfDrawCurve(CChartRegion* pRegion) : CDrawingCurve(pRegion) {}

CSelfDrawCurve::~CSelfDrawCurve()
{
    delete m_pNode;
}

// Takes ownership: pNode must come from new, and the caller must not delete it afterwards. The
// previous node is deleted, unless the same pointer is passed again, where deleting would leave
// m_pNode dangling. Passing null just clears the curve.
void CSelfDrawCurve::SetNode(CSelfDrawNode* pNode)
{
    if (pNode != m_pNode)
        delete m_pNode;
    m_pNode = pNode;
}

bool CSelfDrawCurve::BeDrawAlarmCurve() const
{
    return m_pNode && (m_pNode->m_eType == ESDTAlarmLine || m_pNode->m_eType == ESDTAlarmChannel);
}

// The time is looked up as a node index, which gives x; the price goes through the axis curve to a
// region y and then to client y. On failure pt may already hold a new x, so callers must not use
// it.
bool CSelfDrawCurve::AnchorToClient(int32_t iTime, float fPrice, CPoint& pt) const
{
    if (!m_pRegion)
        return false;
    CNodeSequence* pNodes = m_pRegion->GetTimeNodes();
    CChartCurve* pAxis = m_pRegion->GetAxisCurve();
    int iPos, y;
    if (!pNodes || !pAxis)
        return false;
    pNodes->LookupEx(iTime, iPos);
    if (iPos < 0 || !m_pRegion->NodeToClientX(iPos, pt.x) || !pAxis->PriceYToRegionY(fPrice, y))
        return false;
    pt.y = m_pRegion->RegionYToClient(y);
    return true;
}

// The time taken is the id of the node under the pixel, so an anchor snaps to an existing node
// horizontally while the price follows the pixel row. Fails where no node lies at that x.
bool CSelfDrawCurve::ClientToAnchor(CPoint pt, int32_t& iTime, float& fPrice) const
{
    if (!m_pRegion)
        return false;
    CNodeSequence* pNodes = m_pRegion->GetTimeNodes();
    CChartCurve* pAxis = m_pRegion->GetAxisCurve();
    int idx = m_pRegion->NodeIndexFromClientX(pt.x);
    CNodeData node;
    if (!pNodes || !pAxis || !pNodes->GetAt(idx, node))
        return false;
    if (!pAxis->RegionYToPriceY(m_pRegion->ClientYToRegion(pt.y), fPrice))
        return false;
    iTime = int32_t(node.m_iID);
    return true;
}

// k counts from 1 to 3. The node is written only after the pixel has been converted, so a failed
// call changes nothing.
bool CSelfDrawCurve::SetAnchor(int k, CPoint pt)
{
    if (!m_pNode)
        return false;
    int32_t t;
    float f;
    if (!ClientToAnchor(pt, t, f))
        return false;
    if (k == 1)
        m_pNode->m_iTime1 = t, m_pNode->m_fPrice1 = f;
    else if (k == 2)
        m_pNode->m_iTime2 = t, m_pNode->m_fPrice2 = f;
    else if (k == 3)
        m_pNode->m_iTime3 = t, m_pNode->m_fPrice3 = f;
    else
        return false;
    return true;
}

// Shifts by pixels, not by time or price, so each moved anchor takes a round trip through client
// coordinates. Dragging the body moves all three anchors, a handle just its own.
bool CSelfDrawCurve::Move(int iHitState, int dx, int dy)
{
    if (!m_pNode)
        return false;
    auto shift = [&](int k, int32_t t, float f) {
        CPoint pt;
        return AnchorToClient(t, f, pt) && SetAnchor(k, CPoint(pt.x + dx, pt.y + dy));
    };
    // The snapshot supplies the starting positions and also the rollback. If one anchor cannot be
    // converted, for example because it lands outside the nodes, all are restored, so the figure
    // is not distorted by a partial move.
    CSelfDrawNode old = *m_pNode;
    bool b = true;
    if (iHitState == ESDHBody || iHitState == ESDHPoint1)
        b = shift(1, old.m_iTime1, old.m_fPrice1) && b;
    if (iHitState == ESDHBody || iHitState == ESDHPoint2)
        b = shift(2, old.m_iTime2, old.m_fPrice2) && b;
    if (iHitState == ESDHBody || iHitState == ESDHPoint3)
        b = shift(3, old.m_iTime3, old.m_fPrice3) && b;
    if (!b)
        *m_pNode = old;
    return b;
}

namespace {

// The part of the line through a and b inside rc (from a on when bRay).
bool ClipLine(CPoint a, CPoint b, const CRect& rc, bool bRay, CPoint& p, CPoint& q)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0)
        return false;
    double t0 = bRay ? 0 : -1e9, t1 = 1e9;
    auto clip = [&](double pp, double qq) {
        // Parallel to this edge: the line is either wholly on the inner side or wholly out, and
        // dividing by pp must be avoided.
        if (pp == 0)
            return qq >= 0;
        double r = qq / pp;
        if (pp < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    // The right and bottom of a rectangle are exclusive, hence the - 1 to end on the last visible
    // pixel.
    if (!clip(-dx, a.x - rc.left) || !clip(dx, rc.right - 1 - a.x) || !clip(-dy, a.y - rc.top) ||
        !clip(dy, rc.bottom - 1 - a.y) || t0 > t1)
        return false;
    p = CPoint(int(std::lround(a.x + t0 * dx)), int(std::lround(a.y + t0 * dy)));
    q = CPoint(int(std::lround(a.x + t1 * dx)), int(std::lround(a.y + t1 * dy)));
    return true;
}

// Projects p onto the segment and clamps to its ends, so points past an end measure to that end.
// For p = (15,4) and a segment from (0,0) to (10,0), t is cut from 1.5 to 1 and the distance is
// about 6.4. A segment of zero length counts as a point.
double SegmentDistance(CPoint p, CPoint a, CPoint b)
{
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

// s is cleared first, so a false return leaves an empty shape. aSegments is a flat list in which
// each two consecutive points form one line; readers step by two, so points must be pushed in
// pairs.
bool CSelfDrawCurve::BuildShape(T_Shape& s) const
{
    s = T_Shape();
    if (!m_pNode || !m_pRegion)
        return false;
    const CSelfDrawNode& n = *m_pNode;
    CPoint p1, p2, p3;
    // The first anchor must be convertible, or there is no figure. A second or third that is not
    // falls back to the one before it, which also overwrites any half-filled point.
    if (!AnchorToClient(n.m_iTime1, n.m_fPrice1, p1))
        return false;
    bool b2 = AnchorToClient(n.m_iTime2, n.m_fPrice2, p2);
    bool b3 = AnchorToClient(n.m_iTime3, n.m_fPrice3, p3);
    if (!b2)
        p2 = p1;
    if (!b3)
        p3 = p2;
    const CRect rc = m_pRegion->GetRectCurves();
    auto seg = [&](CPoint a, CPoint b) {
        s.aSegments.push_back(a);
        s.aSegments.push_back(b);
    };
    auto line = [&](CPoint a, CPoint b, bool bRay) {
        CPoint p, q;
        if (ClipLine(a, b, rc, bRay, p, q))
            seg(p, q);
    };
    CChartCurve* pAxis = m_pRegion->GetAxisCurve();
    auto priceY = [&](float f, int& y) {
        if (!pAxis || !pAxis->PriceYToRegionY(f, y))
            return false;
        y = m_pRegion->RegionYToClient(y);
        return true;
    };
    // Draws a horizontal line at a price from xFrom to the right edge, with the label just above
    // it. A price the axis cannot map is skipped silently.
    auto level = [&](float f, const CString& Str, int xFrom) {
        int y;
        if (!priceY(f, y))
            return;
        seg(CPoint(xFrom, y), CPoint(rc.right - 1, y));
        if (!Str.IsEmpty())
            s.aTexts.push_back({CPoint(xFrom + 2, y - 14), Str});
    };
    auto priceText = [](float f) {
        CString Str;
        Str.Format(L"%.2f", double(f));
        return Str;
    };
    // Handle order matters: HitTest turns index 0, 1 and 2 into points 1, 2 and 3, so p2 has to go
    // in before p3. Types numbered from ESDTHighPrice upwards, and the single-point types listed
    // here, get one handle.
    s.aHandles.push_back(p1);
    if (n.m_eType != ESDTVertical && n.m_eType != ESDTHorizontal && n.m_eType != ESDTText && n.m_eType != ESDTRiseMark &&
        n.m_eType != ESDTFallMark && n.m_eType < ESDTHighPrice)
        s.aHandles.push_back(p2);
    switch (n.m_eType) {
    case ESDTArrow: {
        seg(p1, p2);
        double a = std::atan2(double(p2.y - p1.y), double(p2.x - p1.x));
        // The barbs are 10 pixels long and turned 2.6 radians, about 149 degrees, from the shaft
        // direction, so they point back from the tip.
        for (double d : {2.6, -2.6})
            seg(p2, CPoint(int(p2.x + 10 * std::cos(a + d)), int(p2.y + 10 * std::sin(a + d))));
        break;
    }
    case ESDTLine:
    case ESDTAlarmLine:
        line(p1, p2, false);
        break;
    case ESDTPriceChannel:
    case ESDTParallel:
    case ESDTAlarmChannel: {
        line(p1, p2, false);
        // The second line passes through p3 with the same direction as p1 to p2.
        line(p3, CPoint(p3.x + (p2.x - p1.x), p3.y + (p2.y - p1.y)), false);
        s.aHandles.push_back(p3);
        break;
    }
    // A half circle with p1 to p2 as its diameter, drawn as 24 chords. Since y grows downwards,
    // the side depends on anchor order: from (0,0) to (100,0) the middle chord point is (50,-50),
    // above the anchors; swapped, it bulges below.
    case ESDTArc: {
        CPoint c((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
        double r = std::hypot(double(p2.x - p1.x), double(p2.y - p1.y)) / 2, a0 = std::atan2(double(p1.y - c.y), double(p1.x - c.x));
        CPoint prev = p1;
        for (int k = 1; k <= 24; ++k) {
            double a = a0 + M_PI * k / 24;
            CPoint q(int(std::lround(c.x + r * std::cos(a))), int(std::lround(c.y + r * std::sin(a))));
            seg(prev, q);
            prev = q;
        }
        break;
    }
    case ESDTGolden:
    case ESDTPercent:
    case ESDTWave: {
        std::vector<float> a;
        if (n.m_eType == ESDTGolden) {
            for (float f : CSelfDrawNode::m_saHjfgPercent)
                if (f > 0 || a.empty())
                    a.push_back(f);
        } else if (n.m_eType == ESDTPercent) {
            a = {0, 0.25f, 0.5f, 0.75f, 1};
        } else {
            for (int k = 0; k <= 8; ++k)
                a.push_back(k / 8.0f);
        }
        for (float f : a) {
            CString Str;
            Str.Format(L"%.1f%%", double(f) * 100);
            // 0% lies at the second anchor's price and 100% at the first's. With prices 20 and 10,
            // the 0.382 level is 10 + 10 * 0.382 = 13.82, labelled 38.2%.
            level(n.m_fPrice2 + (n.m_fPrice1 - n.m_fPrice2) * f, Str, std::min(p1.x, p2.x));
        }
        break;
    }
    case ESDTRect:
        seg(p1, CPoint(p2.x, p1.y));
        seg(CPoint(p2.x, p1.y), p2);
        seg(p2, CPoint(p1.x, p2.y));
        seg(CPoint(p1.x, p2.y), p1);
        break;
    case ESDTRectRegress:
    case ESDTExtRegress:
    case ESDTRegress: {
        // A least-squares line through the closes between the two anchors, with parallels
        // through the farthest close above and below it.
        CNodeSequence* pNodes = m_pRegion->GetTimeNodes();
        CChartCurve* pDep = m_pRegion->GetDependentCurve();
        CNodeSequence* pVals = pDep && pDep->GetNodes() ? pDep->GetNodes() : pNodes;
        int i1, i2;
        if (!pNodes || !pVals)
            break;
        pNodes->LookupEx(n.m_iTime1, i1);
        pNodes->LookupEx(n.m_iTime2, i2);
        if (i1 > i2)
            std::swap(i1, i2);
        // Indexes found in the time nodes are used directly on the value nodes, so both sequences
        // must line up by index. The end is cut to the values available, and at least two bars are
        // needed for a slope.
        i2 = std::min(i2, pVals->GetSize() - 1);
        if (i1 < 0 || i2 <= i1)
            break;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int cnt = 0;
        for (int i = i1; i <= i2; ++i) {
            double v = pVals->GetNodes()[i].m_fClose;
            sx += i, sy += v, sxx += double(i) * i, sxy += i * v, ++cnt;
        }
        // Closes 10, 12, 11 at indexes 0 to 2 give den = 6, k = 0.5 and b0 = 10.5. The residuals
        // are -0.5, 1 and -0.5, so up = 1 and dn = -0.5 place the parallels.
        double den = cnt * sxx - sx * sx;
        double k = den != 0 ? (cnt * sxy - sx * sy) / den : 0, b0 = (sy - k * sx) / cnt;
        double up = 0, dn = 0;
        for (int i = i1; i <= i2; ++i) {
            double d = pVals->GetNodes()[i].m_fClose - (k * i + b0);
            up = std::max(up, d), dn = std::min(dn, d);
        }
        int iLast = (n.m_eType == ESDTExtRegress || (n.m_eType == ESDTRectRegress && n.m_iExtend))
                        ? m_pRegion->GetAxisNodeCount() - 1
                        : i2;
        for (double off : {0.0, up, dn}) {
            int x1, x2, y1, y2;
            if (m_pRegion->NodeToClientX(i1, x1) && m_pRegion->NodeToClientX(iLast, x2) &&
                priceY(float(k * i1 + b0 + off), y1) && priceY(float(k * iLast + b0 + off), y2))
                seg(CPoint(x1, y1), CPoint(x2, y2));
        }
        break;
    }
    case ESDTCycle:
    case ESDTFibonacci: {
        CNodeSequence* pNodes = m_pRegion->GetTimeNodes();
        int i1, i2;
        if (!pNodes)
            break;
        pNodes->LookupEx(n.m_iTime1, i1);
        pNodes->LookupEx(n.m_iTime2, i2);
        int iCount = m_pRegion->GetAxisNodeCount();
        std::vector<int> aIdx;
        if (n.m_eType == ESDTCycle) {
            int step = std::abs(i2 - i1);
            // Repeats the anchor distance to the right from the earlier one: indexes 10 and 15
            // give 10, 15, 20 and so on. Equal anchors give step 0, where the test on step
            // prevents an endless loop of the same line.
            for (int i = std::min(i1, i2); step > 0 && i < iCount && aIdx.size() < 200; i += step)
                aIdx.push_back(i);
        } else {
            // Lines stand at the first anchor and then 1, 2, 3, 5, 8 bars after it, each offset
            // being the sum of the previous two. The second anchor has no influence here.
            int a = 1, b = 2;
            aIdx.push_back(i1);
            while (i1 + a < iCount && aIdx.size() < 40) {
                aIdx.push_back(i1 + a);
                int c = a + b;
                a = b, b = c;
            }
        }
        for (int i : aIdx) {
            int x;
            if (m_pRegion->NodeToClientX(i, x))
                seg(CPoint(x, rc.top), CPoint(x, rc.bottom - 1));
        }
        break;
    }
    case ESDTSpeedResist:
        // Three rays from p1 that cross the second anchor's x at one third, two thirds and all of
        // the height difference.
        for (double f : {1.0 / 3, 2.0 / 3, 1.0})
            line(p1, CPoint(p2.x, int(std::lround(p1.y + (p2.y - p1.y) * f))), true);
        break;
    case ESDTGann: {
        static const double kRatios[] = {1, 0.5, 2, 1.0 / 3, 3, 0.25, 4, 0.125, 8};
        static const wchar_t* kNames[] = {L"1x1", L"1x2", L"2x1", L"1x3", L"3x1", L"1x4", L"4x1", L"1x8", L"8x1"};
        int dx = p2.x - p1.x, dy = p2.y - p1.y;
        // A zero dx would make the rays vertical whatever their ratio, so one pixel is used.
        // kRatios and kNames are read by the same index and must stay in step.
        if (dx == 0)
            dx = 1;
        for (int k = 0; k < 9; ++k) {
            CPoint q(p1.x + dx, int(std::lround(p1.y + dy * kRatios[k])));
            line(p1, q, true);
            if (n.m_iExtend != 1)
                s.aTexts.push_back({CPoint(q.x + 2, q.y - 7), kNames[k]});
        }
        break;
    }
    case ESDTUp45:
        // The angle is 45 degrees in pixels, not in price per bar, so rescaling the chart keeps
        // the slope on screen.
        line(p1, CPoint(p1.x + 10, p1.y - 10), true);
        break;
    case ESDTDown45:
        line(p1, CPoint(p1.x + 10, p1.y + 10), true);
        break;
    case ESDTVertical:
        seg(CPoint(p1.x, rc.top), CPoint(p1.x, rc.bottom - 1));
        break;
    case ESDTHorizontal:
        level(n.m_fPrice1, priceText(n.m_fPrice1), rc.left);
        break;
    case ESDTRiseMark:
    case ESDTFallMark: {
        // The anchor is the arrow tip. For a rise mark the strokes run downwards from it, so the
        // arrow points up; d = -1 mirrors it.
        int d = n.m_eType == ESDTRiseMark ? 1 : -1;
        seg(p1, CPoint(p1.x - 5, p1.y + 6 * d));
        seg(p1, CPoint(p1.x + 5, p1.y + 6 * d));
        seg(p1, CPoint(p1.x, p1.y + 14 * d));
        break;
    }
    case ESDTText:
        s.aTexts.push_back({p1, n.m_StrText});
        break;
    case ESDTHighPrice:
    case ESDTLowPrice:
    case ESDTOpenPrice:
    case ESDTClosePrice: {
        CChartCurve* pDep = m_pRegion->GetDependentCurve();
        CNodeSequence* pNodes = pDep ? pDep->GetNodes() : nullptr;
        int i1;
        CNodeData node;
        if (!pNodes)
            break;
        // The price shown comes from the bar at the anchor's time, not from the anchor's own
        // price, so the line does not follow the stored m_fPrice1.
        pNodes->LookupEx(n.m_iTime1, i1);
        if (!pNodes->GetAt(i1, node))
            break;
        float f = n.m_eType == ESDTHighPrice ? node.m_fHigh
                  : n.m_eType == ESDTLowPrice ? node.m_fLow
                  : n.m_eType == ESDTOpenPrice ? node.m_fOpen
                                               : node.m_fClose;
        level(f, priceText(f), p1.x);
        break;
    }
    case ESDTHighLow: {
        CChartCurve* pDep = m_pRegion->GetDependentCurve();
        CNodeSequence* pNodes = pDep ? pDep->GetNodes() : nullptr;
        int i1, i2;
        if (!pNodes)
            break;
        pNodes->LookupEx(n.m_iTime1, i1);
        pNodes->LookupEx(n.m_iTime2, i2);
        if (i1 > i2)
            std::swap(i1, i2);
        if (i1 < 0)
            break;
        float hi = pNodes->GetNodes()[i1].m_fHigh, lo = pNodes->GetNodes()[i1].m_fLow;
        // Scans the bars between both anchors, in whichever order they were placed, and widens the
        // range to the highest high and lowest low.
        for (int i = i1; i <= i2 && i < pNodes->GetSize(); ++i)
            hi = std::max(hi, pNodes->GetNodes()[i].m_fHigh), lo = std::min(lo, pNodes->GetNodes()[i].m_fLow);
        int yh, yl;
        if (priceY(hi, yh) && priceY(lo, yl)) {
            seg(CPoint(std::min(p1.x, p2.x), yh), CPoint(std::max(p1.x, p2.x), yh));
            seg(CPoint(std::min(p1.x, p2.x), yl), CPoint(std::max(p1.x, p2.x), yl));
            s.aTexts.push_back({CPoint(std::max(p1.x, p2.x) + 2, yh - 7), priceText(hi)});
            s.aTexts.push_back({CPoint(std::max(p1.x, p2.x) + 2, yl - 7), priceText(lo)});
        }
        break;
    }
    default:  // segments, and kinds without a shape of their own
        if (n.m_iExtend)
            line(p1, p2, true);
        else
            seg(p1, p2);
        break;
    }
    // Labels show the stored anchor prices, not values read back from pixels. This relies on the
    // first two handles being anchors 1 and 2.
    if (n.m_bShowData)
        for (size_t k = 0; k < s.aHandles.size() && k < 2; ++k)
            s.aTexts.push_back({CPoint(s.aHandles[k].x + 3, s.aHandles[k].y + 2), priceText(k == 0 ? n.m_fPrice1 : n.m_fPrice2)});
    return true;
}

void CSelfDrawCurve::Draw(CMemDCEx& dc, const CRect& rcClip)
{
    T_Shape s;
    if (!BuildShape(s))
        return;
    const CSelfDrawNode& n = *m_pNode;
    int iStyle = n.m_iLineStyle == 1 ? PS_DASH : PS_SOLID;
    for (size_t k = 0; k + 1 < s.aSegments.size(); k += 2)
        dc._DrawLine(s.aSegments[k].x, s.aSegments[k].y, s.aSegments[k + 1].x, s.aSegments[k + 1].y, n.m_clr, n.m_iLineThick, iStyle);
    for (auto& t : s.aTexts)
        dc._DrawText(t.second, CRect(t.first.x, t.first.y, t.first.x + 200, t.first.y + 16), DT_LEFT | DT_TOP | DT_SINGLELINE, n.m_clr);
    if (m_bSelected)
        for (const CPoint& p : s.aHandles)
            dc.FillSolidRect(p.x - 2, p.y - 2, 5, 5, n.m_clr);
}

// Handles are tested before lines and texts because they lie on the figure; otherwise an end point
// could not be grabbed. Where handles coincide, the lowest-numbered one wins. The tolerance is 3
// pixels.
int CSelfDrawCurve::HitTest(CPoint pt) const
{
    T_Shape s;
    if (!BuildShape(s))
        return ESDHNone;
    static const int kHandleStates[] = {ESDHPoint1, ESDHPoint2, ESDHPoint3};
    for (size_t k = 0; k < s.aHandles.size() && k < 3; ++k)
        if (std::abs(pt.x - s.aHandles[k].x) <= 3 && std::abs(pt.y - s.aHandles[k].y) <= 3)
            return kHandleStates[k];
    for (size_t k = 0; k + 1 < s.aSegments.size(); k += 2)
        if (SegmentDistance(pt, s.aSegments[k], s.aSegments[k + 1]) <= 3.0)
            return ESDHBody;
    for (auto& t : s.aTexts)
        if (!t.second.IsEmpty() && CRect(t.first.x, t.first.y, t.first.x + 12 * t.second.GetLength(), t.first.y + 16).PtInRect(pt))
            return ESDHBody;
    return ESDHNone;
}
