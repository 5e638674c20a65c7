#include "plotcore/Drawers.h"

#include "plotcore/ChartRegion.h"
#include "ctrlpack/IoViewBase.h"

#include <algorithm>
#include <cmath>

namespace {

// Price -> client Y through the curve's value axis (the region's top added).
struct CYMap {
    CYMap(const T_DrawContext& ctx) : axis(ctx.pCurve->GetAxisYCalcObject()), iTop(ctx.pRegion->GetRectView().top) {}
    bool operator()(float f, int& y) const
    {
        if (!axis.PriceYToRectY(f, y))
            return false;
        y += iTop;
        return true;
    }
    const CPriceToAxisYObject& axis;
    int iTop;
};

const COLORREF kDefaultRise = RGB(255, 61, 61);
const COLORREF kDefaultFall = RGB(0, 230, 230);
const COLORREF kDefaultKeep = RGB(220, 220, 220);
const COLORREF kGuideDefaults[6] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(255, 0, 255),
                                    RGB(0, 255, 0),     RGB(0, 160, 255), RGB(255, 128, 0)};

int ClientX(const T_DrawContext& ctx, int i, int iWhich)
{
    const CAxisNode& a = ctx.pAxisNodes[i];
    return iWhich < 0 ? a.m_iStartPixel : iWhich > 0 ? a.m_iEndPixel : a.m_iCenterPixel;
}

// Odd body widths keep the wick in the middle.
void BodyExtent(const T_DrawContext& ctx, int i, int& xl, int& xr)
{
    const CAxisNode& a = ctx.pAxisNodes[i];
    int w = a.m_iEndPixel - a.m_iStartPixel;
    int bw = w >= 4 ? w - std::max(1, w / 5) : (w >= 3 ? w - 1 : 1);
    if (bw > 1 && bw % 2 == 0)
        --bw;
    int xc = ClientX(ctx, i, 0);
    xl = xc - bw / 2;
    xr = xl + bw;  // exclusive
}

void DrawCandle(CMemDCEx& dc, int xl, int xr, int xc, int yO, int yC, int yH, int yL, COLORREF clr, bool bHollow)
{
    int yTop = std::min(yO, yC), yBot = std::max(yO, yC);
    if (xr - xl < 3 || yTop == yBot) {
        dc.FillSolidRect(xc, yH, 1, yL - yH + 1, clr);
        if (yTop == yBot)
            dc.FillSolidRect(xl, yTop, xr - xl, 1, clr);
        else if (xr - xl > 1)
            dc.FillSolidRect(xl, yTop, xr - xl, yBot - yTop + 1, clr);
        return;
    }
    if (yH < yTop)
        dc.FillSolidRect(xc, yH, 1, yTop - yH, clr);
    if (yL > yBot)
        dc.FillSolidRect(xc, yBot + 1, 1, yL - yBot, clr);
    if (bHollow)
        dc._DrawRect(CRect(xl, yTop, xr, yBot + 1), clr);
    else
        dc.FillSolidRect(xl, yTop, xr - xl, yBot - yTop + 1, clr);
}

} // namespace

// ---- CNodeDrawer ----------------------------------------------------------------------------------

bool CNodeDrawer::CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const
{
    bool bAny = false;
    for (int i = iBegin; i < iEnd; ++i) {
        const CNodeData& n = pNodes[i];
        if (n.IsInvalid())
            continue;
        if (!bAny)
            fMin = fMax = n.m_fClose, bAny = true;
        else
            fMin = std::min(fMin, n.m_fClose), fMax = std::max(fMax, n.m_fClose);
    }
    return bAny;
}

COLORREF CNodeDrawer::FaceColor(int iSysColor, COLORREF clrDefault) const
{
    return m_pFace ? m_pFace->GetIoViewColor(E_SysColor(iSysColor)) : clrDefault;
}

// ---- CChartDrawer ---------------------------------------------------------------------------------

CChartDrawer::CChartDrawer(IIoViewBase* pFace, int eStyle) : CNodeDrawer(pFace), m_eStyle(eStyle) {}

bool CChartDrawer::CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const
{
    bool bAny = false;
    for (int i = iBegin; i < iEnd; ++i) {
        const CNodeData& n = pNodes[i];
        if (n.m_dwFlag & (ENFInvalid | ENFFake))
            continue;
        float lo = std::min({n.m_fLow, n.m_fClose, n.m_fOpen}), hi = std::max({n.m_fHigh, n.m_fClose, n.m_fOpen});
        if (!IsValidNodeValue(lo) || !IsValidNodeValue(hi) || (lo == 0 && hi == 0))
            continue;
        if (!bAny)
            fMin = lo, fMax = hi, bAny = true;
        else
            fMin = std::min(fMin, lo), fMax = std::max(fMax, hi);
    }
    return bAny;
}

COLORREF CChartDrawer::NodeColor(const CNodeData& node, int i, int& iRiseFall) const
{
    iRiseFall = node.m_fClose > node.m_fOpen ? 1 : node.m_fClose < node.m_fOpen ? -1 : 0;
    if (m_bColorFlag && i >= 0 && i < int(m_aColors.size()) && m_aColors[size_t(i)] != CLR_INVALID)
        return m_aColors[size_t(i)];
    if (m_clrSingle != CLR_INVALID)
        return m_clrSingle;
    if (node.m_dwFlag & ENFColorOwn)
        return node.m_clrNode;
    return iRiseFall > 0 ? FaceColor(ESCKLineRise, kDefaultRise)
                         : iRiseFall < 0 ? FaceColor(ESCKLineFall, kDefaultFall) : FaceColor(ESCKLineKeep, kDefaultKeep);
}

void CChartDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const bool bKLine = (ctx.pCurve->GetFlag() & ECFKLine) != 0;
    if (!bKLine) {
        DrawLine(dc, ctx, m_eStyle == ECDSAvgLine, m_eStyle == ECDSTowerLine);
        return;
    }
    switch (m_eStyle) {
    case ECDSAvgLine:
        DrawLine(dc, ctx, true, false);
        break;
    case ECDSSolidCandle:
        DrawCandles(dc, ctx, false);
        break;
    case ECDSAmerican:
        DrawAmerican(dc, ctx);
        break;
    case ECDSCloseLine:
        DrawLine(dc, ctx, false, false);
        break;
    case ECDSTowerLine:
        DrawTower(dc, ctx);
        break;
    default:
        DrawCandles(dc, ctx, true);
        break;
    }
}

void CChartDrawer::DrawTower(CMemDCEx& dc, const T_DrawContext& ctx)
{
    // Each bar is a block from the previous close (its own open for the first) to its close:
    // rising blocks hollow in the rise colour, falling ones filled in the fall colour.
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    const COLORREF clrRise = m_clrSingle != CLR_INVALID ? m_clrSingle : FaceColor(ESCKLineRise, kDefaultRise);
    const COLORREF clrFall = m_clrSingle != CLR_INVALID ? m_clrSingle : FaceColor(ESCKLineFall, kDefaultFall);
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        const CNodeData& n = p[i];
        if (n.m_dwFlag & (ENFInvalid | ENFFake))
            continue;
        float fPrev = n.m_fOpen;
        for (int k = i - 1; k >= 0; --k)
            if (!(p[k].m_dwFlag & (ENFInvalid | ENFFake))) {
                fPrev = p[k].m_fClose;
                break;
            }
        int y0, y1;
        if (!ymap(fPrev, y0) || !ymap(n.m_fClose, y1))
            continue;
        int xl, xr;
        BodyExtent(ctx, i, xl, xr);
        bool bRise = n.m_fClose >= fPrev;
        CRect rc(xl, std::min(y0, y1), xr, std::max(y0, y1) + 1);
        if (bRise && xr - xl >= 3)
            dc._DrawRect(rc, clrRise);
        else
            dc.FillSolidRect(&rc, bRise ? clrRise : clrFall);
    }
}

void CChartDrawer::DrawCandles(CMemDCEx& dc, const T_DrawContext& ctx, bool bHollowRise)
{
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        const CNodeData& n = p[i];
        if (n.m_dwFlag & (ENFInvalid | ENFFake))
            continue;
        int yO, yC, yH, yL;
        if (!ymap(n.m_fOpen, yO) || !ymap(n.m_fClose, yC) || !ymap(n.m_fHigh, yH) || !ymap(n.m_fLow, yL))
            continue;
        int iRF;
        COLORREF clr = NodeColor(n, i, iRF);
        int xl, xr;
        BodyExtent(ctx, i, xl, xr);
        DrawCandle(dc, xl, xr, ClientX(ctx, i, 0), yO, yC, std::min(yH, yL), std::max(yH, yL), clr, bHollowRise && iRF > 0);
    }
}

void CChartDrawer::DrawAmerican(CMemDCEx& dc, const T_DrawContext& ctx)
{
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        const CNodeData& n = p[i];
        if (n.m_dwFlag & (ENFInvalid | ENFFake))
            continue;
        int yO, yC, yH, yL;
        if (!ymap(n.m_fOpen, yO) || !ymap(n.m_fClose, yC) || !ymap(n.m_fHigh, yH) || !ymap(n.m_fLow, yL))
            continue;
        int iRF;
        COLORREF clr = NodeColor(n, i, iRF);
        int xl, xr, xc = ClientX(ctx, i, 0);
        BodyExtent(ctx, i, xl, xr);
        dc.FillSolidRect(xc, std::min(yH, yL), 1, std::abs(yL - yH) + 1, clr);
        if (xc > xl)
            dc.FillSolidRect(xl, yO, xc - xl, 1, clr);
        if (xr - 1 > xc)
            dc.FillSolidRect(xc + 1, yC, xr - 1 - xc, 1, clr);
    }
}

void CChartDrawer::DrawLine(CMemDCEx& dc, const T_DrawContext& ctx, bool bAvg, bool bStep)
{
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    COLORREF clr = m_clrSingle != CLR_INVALID ? m_clrSingle
                   : ctx.pCurve->GetColor() != CLR_INVALID ? ctx.pCurve->GetColor()
                                                           : FaceColor(bAvg ? ESCGuideLine2 : ESCText, RGB(255, 255, 255));
    std::vector<POINT> pts;
    pts.reserve(size_t(ctx.iEnd - ctx.iBegin + 2) * (bStep ? 2 : 1));
    auto flush = [&] {
        if (pts.size() >= 2)
            dc._DrawPolyline(pts.data(), int(pts.size()), clr);
        else if (pts.size() == 1)
            dc.SetPixel(pts[0].x, pts[0].y, clr);
        pts.clear();
    };
    for (int i = std::max(0, ctx.iBegin - 1); i < ctx.iEnd; ++i) {
        const CNodeData& n = p[i];
        float f = bAvg ? n.m_fAvg : n.m_fClose;
        int y;
        if ((n.m_dwFlag & (ENFInvalid | ENFFake)) || !ymap(f, y)) {
            flush();
            continue;
        }
        if (bStep) {
            pts.push_back({ClientX(ctx, i, -1), y});
            pts.push_back({ClientX(ctx, i, 1), y});
        } else {
            pts.push_back({ClientX(ctx, i, 0), y});
        }
    }
    flush();
}

// ---- indicator lines ---------------------------------------------------------------------------------

void IndexLineToNodes(const T_IndexDrawLine& line, int iBegin, int iEnd, const int* pRiseFall, CNodeSequence& nodes)
{
    iBegin = std::max(0, iBegin);
    iEnd = std::max(iBegin, iEnd);
    nodes.SetSize(iEnd - iBegin);
    auto at = [&](const float* p, int i) { return (p && i < line.iCount) ? p[i] : KInvalidNodeValue; };
    CNodeData* pOut = nodes.GetNodes();
    for (int i = iBegin; i < iEnd; ++i) {
        CNodeData& n = pOut[i - iBegin];
        n = CNodeData();
        n.m_iID = i;
        n.m_fClose = at(line.pValues, i);
        n.m_fValue2 = at(line.pValues2, i);
        if (line.iKind == EILKKLine) {
            n.m_fOpen = n.m_fValue2;
            n.m_fHigh = at(line.pValues3, i);
            n.m_fLow = at(line.pValues4, i);
        }
        n.m_iRiseFall = pRiseFall ? pRiseFall[i] : 0;
    }
}

CIndexDrawer::CIndexDrawer(IIoViewBase* pFace, int iKind, int iKindEx, long lWidth, long lColor, int iKLineStyle)
    : CNodeDrawer(pFace), m_iKind(iKind), m_iKindEx(iKindEx), m_lWidth(lWidth < 1 ? 1 : lWidth), m_lColor(lColor),
      m_iKLineStyle(iKLineStyle)
{
}

COLORREF CIndexDrawer::GetColor(int iCurveIndex) const
{
    // A colour with bits in the top byte (-1, 0xFF000000) means "none of its own".
    if ((uint32_t(m_lColor) & 0xFF000000u) == 0)
        return COLORREF(m_lColor);
    if (m_clrSingle != CLR_INVALID)
        return m_clrSingle;
    int k = (iCurveIndex < 0 ? 0 : iCurveIndex) % 16;
    return FaceColor(ESCGuideLine1 + k, kGuideDefaults[k % 6]);
}

bool CIndexDrawer::CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const
{
    if (m_iKindEx == EILKXNoDraw || m_iKind == EILKColorKLine)
        return false;
    bool bAny = false;
    auto add = [&](float f) {
        if (!IsValidNodeValue(f))
            return;
        if (!bAny)
            fMin = fMax = f, bAny = true;
        else
            fMin = std::min(fMin, f), fMax = std::max(fMax, f);
    };
    for (int i = iBegin; i < iEnd; ++i) {
        const CNodeData& n = pNodes[i];
        if (n.m_dwFlag & ENFInvalid)
            continue;
        switch (m_iKind) {
        case EILKStick:
        case EILKColorStick:
        case EILKVolStick:
        case EILKLineStick:
            if (IsValidNodeValue(n.m_fClose)) {
                add(n.m_fClose);
                add(0);
            }
            break;
        case EILKStickLine:
        case EILKBand:
            if (IsValidNodeValue(n.m_fClose) && IsValidNodeValue(n.m_fValue2)) {
                add(n.m_fClose);
                add(n.m_fValue2);
            }
            break;
        case EILKKLine:
            if (IsValidNodeValue(n.m_fClose)) {
                add(n.m_fHigh);
                add(n.m_fLow);
            }
            break;
        case EILKIcon:
        case EILKText:
            if (IsValidNodeValue(n.m_fClose) && n.m_fClose != 0)
                add(n.m_fClose);
            break;
        default:
            add(n.m_fClose);
            break;
        }
    }
    return bAny;
}

void CIndexDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    if (m_iKindEx == EILKXNoDraw)
        return;
    COLORREF clr = GetColor(ctx.iCurveIndex);
    switch (m_iKind) {
    case EILKStick:
    case EILKColorStick:
    case EILKVolStick:
        DrawSticks(dc, ctx, clr);
        break;
    case EILKLineStick:
        DrawSticks(dc, ctx, clr);
        DrawValueLine(dc, ctx, clr, false, false);
        break;
    case EILKCrossDot:
    case EILKCircleDot:
    case EILKPointDot:
    case EILKText:
    case EILKIcon:
        DrawMarks(dc, ctx, clr);
        break;
    case EILKDotLine:
        DrawValueLine(dc, ctx, clr, true, false);
        break;
    case EILKStickLine:
        DrawStickLines(dc, ctx, clr);
        break;
    case EILKBand:
        DrawBand(dc, ctx, clr);
        break;
    case EILKPolyline:
        DrawValueLine(dc, ctx, clr, false, true);
        break;
    case EILKKLine:
    case EILKColorKLine:
        DrawKLines(dc, ctx, clr);
        break;
    default:
        DrawValueLine(dc, ctx, clr, false, false);
        break;
    }
}

void CIndexDrawer::DrawValueLine(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr, bool bDotted, bool bOverGaps)
{
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    std::vector<POINT> pts;
    pts.reserve(size_t(ctx.iEnd - ctx.iBegin + 1));
    auto flush = [&] {
        if (bDotted) {
            for (size_t k = 1; k < pts.size(); ++k)
                dc._DrawDotLine(pts[k - 1].x, pts[k - 1].y, pts[k].x, pts[k].y, 2, clr);
        } else if (pts.size() >= 2) {
            dc._DrawPolyline(pts.data(), int(pts.size()), clr, int(m_lWidth > 3 ? 3 : m_lWidth));
        } else if (pts.size() == 1) {
            dc.SetPixel(pts[0].x, pts[0].y, clr);
        }
        pts.clear();
    };
    int iFrom = ctx.iBegin;
    if (bOverGaps)  // a polyline joins the last valid value before the range
        while (iFrom > 0 && p[iFrom].IsInvalid())
            --iFrom;
    for (int i = std::max(0, iFrom - 1); i < ctx.iEnd; ++i) {
        int y;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y) || (bOverGaps && p[i].m_fClose == 0)) {
            if (!bOverGaps)
                flush();
            continue;
        }
        pts.push_back({ClientX(ctx, i, 0), y});
    }
    flush();
}

void CIndexDrawer::DrawSticks(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    CYMap ymap(ctx);
    int y0;
    if (!ymap(0.0f, y0))
        return;
    y0 = std::clamp<int>(y0, ctx.rcCurves.top, ctx.rcCurves.bottom - 1);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    COLORREF clrRise = FaceColor(ESCKLineRise, kDefaultRise), clrFall = FaceColor(ESCKLineFall, kDefaultFall);
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        int y;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y))
            continue;
        if (m_iKind == EILKVolStick) {
            COLORREF c = p[i].m_iRiseFall >= 0 ? clrRise : clrFall;
            int xl, xr;
            BodyExtent(ctx, i, xl, xr);
            if (xr - xl >= 3 && p[i].m_iRiseFall >= 0)
                dc._DrawRect(CRect(xl, std::min(y, y0), xr, std::max(y, y0) + 1), c);
            else
                dc.FillSolidRect(xl, std::min(y, y0), xr - xl, std::abs(y - y0) + 1, c);
            continue;
        }
        COLORREF c = m_iKind == EILKColorStick ? (p[i].m_fClose >= 0 ? clrRise : clrFall) : clr;
        dc.FillSolidRect(ClientX(ctx, i, 0), std::min(y, y0), 1, std::abs(y - y0) + 1, c);
    }
}

void CIndexDrawer::DrawMarks(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        int y;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y))
            continue;
        int x = ClientX(ctx, i, 0);
        switch (m_iKind) {
        case EILKCrossDot:
            dc._DrawLine(x - 2, y - 2, x + 2, y + 2, clr);
            dc._DrawLine(x - 2, y + 2, x + 2, y - 2, clr);
            break;
        case EILKCircleDot:
            dc._DrawRect(CRect(x - 1, y - 2, x + 2, y + 3), clr);
            dc._DrawRect(CRect(x - 2, y - 1, x + 3, y + 2), clr);
            break;
        case EILKText:
            if (p[i].m_fClose != 0 || !m_StrText.IsEmpty())
                dc._DrawText(m_StrText, CRect(x - 60, y - 14, x + 60, y), DT_CENTER | DT_BOTTOM | DT_SINGLELINE, clr);
            break;
        case EILKIcon: {
            int iIcon = IsValidNodeValue(p[i].m_fValue2) ? int(p[i].m_fValue2) : 0;
            if (iIcon == 1) {  // rising arrow
                COLORREF c = FaceColor(ESCKLineRise, kDefaultRise);
                for (int k = 0; k < 4; ++k)
                    dc.FillSolidRect(x - k, y + k, 2 * k + 1, 1, c);
                dc.FillSolidRect(x, y + 4, 1, 5, c);
            } else if (iIcon == 2) {  // falling arrow
                COLORREF c = FaceColor(ESCKLineFall, kDefaultFall);
                for (int k = 0; k < 4; ++k)
                    dc.FillSolidRect(x - k, y - k, 2 * k + 1, 1, c);
                dc.FillSolidRect(x, y - 8, 1, 5, c);
            } else {
                dc.FillSolidRect(x - 2, y - 2, 5, 5, clr);
            }
            break;
        }
        default:
            dc.FillSolidRect(x, y, 2, 2, clr);
            break;
        }
    }
}

void CIndexDrawer::DrawStickLines(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        int y1, y2;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y1) || !ymap(p[i].m_fValue2, y2))
            continue;
        const CAxisNode& a = ctx.pAxisNodes[i];
        int w = std::max(1, int((a.m_iEndPixel - a.m_iStartPixel) * std::min<long>(m_lWidth, 10) / 10));
        if (w > 1 && w % 2 == 0)
            --w;
        int xl = ClientX(ctx, i, 0) - w / 2;
        CRect rc(xl, std::min(y1, y2), xl + w, std::max(y1, y2) + 1);
        if (m_iKindEx == EILKXHollow && w >= 3)
            dc._DrawRect(rc, clr);
        else
            dc.FillSolidRect(&rc, clr);
    }
}

void CIndexDrawer::DrawBand(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        int y1, y2;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y1) || !ymap(p[i].m_fValue2, y2))
            continue;
        const CAxisNode& a = ctx.pAxisNodes[i];
        int xl = a.m_iStartPixel;
        dc.FillSolidRect(xl, std::min(y1, y2), std::max(1, a.m_iEndPixel - a.m_iStartPixel), std::abs(y1 - y2) + 1, clr);
    }
}

void CIndexDrawer::DrawKLines(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    CYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    const CNodeData* pBars = nullptr;
    int iBars = 0;
    if (m_iKind == EILKColorKLine) {  // colours the bars of the region's price curve
        CChartCurve* c = ctx.pRegion->GetDependentCurve();
        if (!c || !c->GetNodes())
            return;
        pBars = c->GetNodes()->GetNodes();
        iBars = c->GetNodes()->GetSize();
    }
    bool bOwn = (uint32_t(m_lColor) & 0xFF000000u) == 0;
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        if (p[i].IsInvalid() || (m_iKind == EILKColorKLine && (p[i].m_fClose == 0 || i >= iBars)))
            continue;
        const CNodeData& b = pBars ? pBars[i] : p[i];
        int yO, yC, yH, yL;
        if (!ymap(b.m_fOpen, yO) || !ymap(b.m_fClose, yC) || !ymap(b.m_fHigh, yH) || !ymap(b.m_fLow, yL))
            continue;
        bool bRise = b.m_fClose > b.m_fOpen;
        COLORREF c = (pBars || bOwn) ? clr
                     : bRise ? FaceColor(ESCKLineRise, kDefaultRise) : FaceColor(ESCKLineFall, kDefaultFall);
        int xl, xr;
        BodyExtent(ctx, i, xl, xr);
        DrawCandle(dc, xl, xr, ClientX(ctx, i, 0), yO, yC, std::min(yH, yL), std::max(yH, yL), c,
                   bRise && (m_iKLineStyle == 0 || m_iKindEx == EILKXHollow));
    }
}
