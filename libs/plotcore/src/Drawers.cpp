/*
 * Turns nodes into pixels for price bars and for indicator output. For indicators, IndexOutToNodes
 * packs the output arrays into nodes and NewIndexDrawer builds the drawer that carries type,
 * thickness, colour and texts. What a node's fields hold depends on the indicator type, so the
 * conversion, CalcY and the drawing methods must agree on it. CalcY reports the value range of a
 * span of nodes, while DrawNodes picks a method by style or type and maps values to rows through
 * CDrawContextYMap. Both drawers share the local helpers for body width and candles.
 */
#include "plotcore/Drawers.h"

#include "plotcore/ChartRegion.h"
#include "ctrlpack/IoViewBase.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Fallbacks for a drawer without a face; with one, FaceColor takes the face's colour instead.
const COLORREF kDefaultRise = RGB(255, 61, 61);
const COLORREF kDefaultFall = RGB(0, 230, 230);
const COLORREF kDefaultKeep = RGB(220, 220, 220);

// The sign of iWhich chooses the place in the slot: negative its start, positive its end, zero its
// centre.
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
    // A slot of 10 gives 8, then 7 once made odd; with the centre at 50 the body covers columns 47
    // to 53. Slots of 3 pixels or fewer give a single column.
    int bw = w >= 4 ? w - std::max(1, w / 5) : (w >= 3 ? w - 1 : 1);
    if (bw > 1 && bw % 2 == 0)
        --bw;
    int xc = ClientX(ctx, i, 0);
    xl = xc - bw / 2;
    xr = xl + bw;  // exclusive
}

// The rows of many values are worked out in a pass of their own before anything is drawn:
// each is a division, and without a drawing call between them they overlap.
constexpr int kNoRow = INT_MIN;  // a value without a row (invalid, or off any scale)

// Folding failure into the row itself lets a plain array of int hold the results, with no flag
// beside each.
int RowOf(const CDrawContextYMap& ymap, float f)
{
    int y;
    return ymap(f, y) ? y : kNoRow;
}

// Expects yH at or above yL on screen, so callers pass the smaller row first; open and close may
// come in either order. xr is exclusive, as BodyExtent returns it.
void DrawCandle(CMemDCEx& dc, int xl, int xr, int xc, int yO, int yC, int yH, int yL, COLORREF clr, bool bHollow)
{
    int yTop = std::min(yO, yC), yBot = std::max(yO, yC);
    // A body under 3 columns has no inside to leave empty and a flat one has no height, so bHollow
    // is ignored here. The wick is drawn in full, and a flat bar gets a dash of one row across the
    // body's width.
    if (xr - xl < 3 || yTop == yBot) {
        dc.FillSolidRect(xc, yH, 1, yL - yH + 1, clr);
        if (yTop == yBot)
            dc.FillSolidRect(xl, yTop, xr - xl, 1, clr);
        else if (xr - xl > 1)
            dc.FillSolidRect(xl, yTop, xr - xl, yBot - yTop + 1, clr);
        return;
    }
    // The wick is drawn outside the body alone, so it does not cross a hollow one. With the body
    // on rows 20 to 30, high at 15 and low at 33, it covers rows 15 to 19 and 31 to 33.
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

// The axis object and the region's top are fetched once here, so one map can serve a whole loop.
// The context's curve and region must both be set.
CDrawContextYMap::CDrawContextYMap(const T_DrawContext& ctx)
    : m_Axis(ctx.pCurve->GetAxisYCalcObject()), m_iTop(ctx.pRegion->GetRectView().top)
{
}

COLORREF GuideLineDefaultColor(int k)
{
    static const COLORREF s_aDefaults[6] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(255, 0, 255),
                                            RGB(0, 255, 0),     RGB(0, 160, 255), RGB(255, 128, 0)};
    // The remainder of a negative number is negative in C++, so 6 is added and the remainder taken
    // again: -1 gives entry 5, and 7 gives entry 1.
    return s_aDefaults[(k % 6 + 6) % 6];
}

// ---- CNodeDrawer ----------------------------------------------------------------------------------

bool CNodeDrawer::CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const
{
    bool bAny = false;
    for (int i = iBegin; i < iEnd; ++i) {
        const CNodeData& n = pNodes[i];
        if (n.IsInvalid())
            continue;
        // The first valid node sets both bounds. With no valid node fMin and fMax keep what the
        // caller put there, so the result has to be checked before they are used.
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
    float fLo = 0, fHi = 0;  // locals: the nodes' floats could alias fMin
    for (int i = iBegin; i < iEnd; ++i) {
        const CNodeData& n = pNodes[i];
        if (n.m_dwFlag & (ENFInvalid | ENFFake))
            continue;
        // Open and close take part as well, so a bar whose high or low does not enclose them still
        // fits the range.
        float lo = std::min({n.m_fLow, n.m_fClose, n.m_fOpen}), hi = std::max({n.m_fHigh, n.m_fClose, n.m_fOpen});
        // A bar of zeros is left out because it would stretch the range: bars between 95 and 105
        // would otherwise be scaled from 0 to 105.
        if (!IsValidNodeValue(lo) || !IsValidNodeValue(hi) || (lo == 0 && hi == 0))
            continue;
        if (!bAny)
            fLo = lo, fHi = hi, bAny = true;
        else
            fLo = std::min(fLo, lo), fHi = std::max(fHi, hi);
    }
    if (bAny)
        fMin = fLo, fMax = fHi;
    return bAny;
}

// The direction is set before any colour is chosen, because DrawCandles uses it to decide on a
// hollow body even when the colour is fixed.
COLORREF CChartDrawer::NodeColor(const CNodeData& node, int i, int& iRiseFall) const
{
    iRiseFall = node.m_fClose > node.m_fOpen ? 1 : node.m_fClose < node.m_fOpen ? -1 : 0;
    // i is the node's index in the sequence, so m_aColors has to line up with it. An entry of
    // CLR_INVALID, or an index past the end, falls through to the next source of colour.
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
    // A curve without ECFKLine is drawn as a line whatever its style; the style then just chooses
    // average values or steps.
    if (!bKLine) {
        DrawLine(dc, ctx, m_eStyle == ECDSAvgLine, m_eStyle == ECDSTowerLine);
        return;
    }
    // The default style keeps bars unless the curve asks for one of its lines (a spread
    // chart switches between them).
    const uint32_t uiFlags = ctx.pCurve->GetFlag();
    if (m_eStyle == ECDSDefault && (uiFlags & (ECFCloseLine | ECFAvgLine))) {
        // With both line flags set the average line wins, since its flag decides the argument.
        DrawLine(dc, ctx, (uiFlags & ECFAvgLine) != 0, false);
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
    // The default style without a line flag ends up here too, as candles with hollow rising
    // bodies.
    default:
        DrawCandles(dc, ctx, true);
        break;
    }
}

void CChartDrawer::DrawTower(CMemDCEx& dc, const T_DrawContext& ctx)
{
    // Each bar is a block from the previous close (its own open for the first) to its close:
    // rising blocks hollow in the rise colour, falling ones filled in the fall colour.
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    const COLORREF clrRise = m_clrSingle != CLR_INVALID ? m_clrSingle : FaceColor(ESCKLineRise, kDefaultRise);
    const COLORREF clrFall = m_clrSingle != CLR_INVALID ? m_clrSingle : FaceColor(ESCKLineFall, kDefaultFall);
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        const CNodeData& n = p[i];
        if (n.m_dwFlag & (ENFInvalid | ENFFake))
            continue;
        float fPrev = n.m_fOpen;
        // The search runs back past iBegin to node 0, so the first block shown has the same base
        // wherever the view starts. Invalid and fake bars are passed over.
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
        // An unchanged close counts as rising. After a close of 10, a close of 12 gives a rising
        // block from 10 to 12.
        bool bRise = n.m_fClose >= fPrev;
        CRect rc(xl, std::min(y0, y1), xr, std::max(y0, y1) + 1);
        // Under 3 columns an outline has no inside, so a rising block is filled in the rise colour
        // instead.
        if (bRise && xr - xl >= 3)
            dc._DrawRect(rc, clrRise);
        else
            dc.FillSolidRect(&rc, bRise ? clrRise : clrFall);
    }
}

void CChartDrawer::DrawCandles(CMemDCEx& dc, const T_DrawContext& ctx, bool bHollowRise)
{
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    struct Rows {
        int yO, yC, yH, yL;
    };
    // Entries are relative to iBegin. The max keeps a reversed range from turning into a huge
    // unsigned size.
    std::vector<Rows> aRows(size_t(std::max(0, ctx.iEnd - ctx.iBegin)));
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        const CNodeData& n = p[i];
        Rows& r = aRows[size_t(i - ctx.iBegin)];
        const bool bSkip = (n.m_dwFlag & (ENFInvalid | ENFFake)) != 0;
        // A skipped bar gets no row in all four fields, so the row test in the second loop covers
        // it and the flags need no second look.
        r = bSkip ? Rows{kNoRow, kNoRow, kNoRow, kNoRow}
                  : Rows{RowOf(ymap, n.m_fOpen), RowOf(ymap, n.m_fClose), RowOf(ymap, n.m_fHigh), RowOf(ymap, n.m_fLow)};
    }
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        const CNodeData& n = p[i];
        const Rows& r = aRows[size_t(i - ctx.iBegin)];
        if (r.yO == kNoRow || r.yC == kNoRow || r.yH == kNoRow || r.yL == kNoRow)
            continue;
        const int yO = r.yO, yC = r.yC, yH = r.yH, yL = r.yL;
        int iRF;
        COLORREF clr = NodeColor(n, i, iRF);
        int xl, xr;
        BodyExtent(ctx, i, xl, xr);
        // High and low rows are sorted because DrawCandle needs the upper one first. Hollow needs
        // a close strictly above the open.
        DrawCandle(dc, xl, xr, ClientX(ctx, i, 0), yO, yC, std::min(yH, yL), std::max(yH, yL), clr, bHollowRise && iRF > 0);
    }
}

void CChartDrawer::DrawAmerican(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const CDrawContextYMap ymap(ctx);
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
        // The open tick ends before the centre column and the close tick starts after it, since
        // the stem already fills the centre. With a body from 47 to 53 and the centre at 50, the
        // ticks cover 47 to 49 and 51 to 53. A body of one column shows the stem alone.
        if (xc > xl)
            dc.FillSolidRect(xl, yO, xc - xl, 1, clr);
        if (xr - 1 > xc)
            dc.FillSolidRect(xc + 1, yC, xr - 1 - xc, 1, clr);
    }
}

void CChartDrawer::DrawLine(CMemDCEx& dc, const T_DrawContext& ctx, bool bAvg, bool bStep)
{
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    // The drawer's single colour comes before the curve's own, and the face's colour is the last
    // resort.
    COLORREF clr = m_clrSingle != CLR_INVALID ? m_clrSingle
                   : ctx.pCurve->GetColor() != CLR_INVALID ? ctx.pCurve->GetColor()
                                                           : FaceColor(bAvg ? ESCGuideLine2 : ESCText, RGB(255, 255, 255));
    std::vector<POINT> pts;
    pts.reserve(size_t(ctx.iEnd - ctx.iBegin + 2) * (bStep ? 2 : 1));
    // Draws and empties the current run, so points on either side of a gap are not joined. A lone
    // point becomes a pixel because a polyline needs two.
    auto flush = [&] {
        if (pts.size() >= 2)
            dc._DrawPolyline(pts.data(), int(pts.size()), clr);
        else if (pts.size() == 1)
            dc.SetPixel(pts[0].x, pts[0].y, clr);
        pts.clear();
    };
    // Starting one node early lets the line enter from the left instead of beginning at the first
    // shown bar.
    for (int i = std::max(0, ctx.iBegin - 1); i < ctx.iEnd; ++i) {
        const CNodeData& n = p[i];
        float f = bAvg ? n.m_fAvg : n.m_fClose;
        int y;
        if ((n.m_dwFlag & (ENFInvalid | ENFFake)) || !ymap(f, y)) {
            flush();
            continue;
        }
        // Two points on one row span the slot, and the polyline itself adds the riser to the next
        // slot's row.
        if (bStep) {
            pts.push_back({ClientX(ctx, i, -1), y});
            pts.push_back({ClientX(ctx, i, 1), y});
        } else {
            pts.push_back({ClientX(ctx, i, 0), y});
        }
    }
    // A run that reaches the end of the range is still waiting to be drawn.
    flush();
}

// ---- indicator lines ---------------------------------------------------------------------------------

using namespace indicalc;

// Node k of the result stands for output index iBegin + k, after a negative iBegin has been raised
// to 0, and m_iID keeps the full index. An end before the start gives an empty sequence.
void IndexOutToNodes(const T_IndexOut& line, int iBegin, int iEnd, const int* pRiseFall, CNodeSequence& nodes)
{
    iBegin = std::max(0, iBegin);
    iEnd = std::max(iBegin, iEnd);
    nodes.SetSize(iEnd - iBegin);
    auto at = [&](const float* p, int i) {
        // A missing array or an index past iPointNum gives an invalid value rather than a read out
        // of bounds, so line types that leave the extra arrays null need no special case.
        if (!p || i >= line.iPointNum)
            return KInvalidNodeValue;
        float f = p[i];
        return IsIndexValueValid(f) && IsValidNodeValue(f) ? f : KInvalidNodeValue;
    };
    CNodeData* pOut = nodes.GetNodes();
    for (int i = iBegin; i < iEnd; ++i) {
        CNodeData& n = pOut[i - iBegin];
        // Starting from a fresh node keeps flags and values already in the slot from carrying
        // over; the K-line branch below adds to the flags.
        n = CNodeData();
        n.m_iID = i;
        n.m_fClose = at(line.pPoint, i);
        n.m_fValue2 = at(line.pPointExt1, i);
        n.m_fValue3 = at(line.pPointExt2, i);
        n.m_fValue4 = at(line.pPointExt3, i);
        if (line.iType == EIDSDrawKLine) {  // high, open, low, close
            // The order of these copies matters: the high was read into m_fClose and must be moved
            // out before the last line puts the real close there.
            n.m_fHigh = n.m_fClose;
            n.m_fOpen = n.m_fValue2;
            n.m_fLow = n.m_fValue3;
            n.m_fClose = n.m_fValue4;
            // One missing price flags the whole bar, so no partial bar is drawn.
            if (!IsValidNodeValue(n.m_fHigh) || !IsValidNodeValue(n.m_fOpen) || !IsValidNodeValue(n.m_fLow))
                n.m_dwFlag |= ENFInvalid;
        }
        // pRiseFall is indexed by the full output index, so it must reach iEnd. Without it the
        // value is 0, which volume sticks show as rising.
        n.m_iRiseFall = pRiseFall ? pRiseFall[i] : 0;
    }
}

// The drawer is allocated with new and handed over, so the caller owns it. The range should be the
// one given to IndexOutToNodes, because texts are stored relative to iBegin and looked up by node
// index.
CIndexDrawer* NewIndexDrawer(IIoViewBase* pFace, const T_IndexOut& line, int iBegin, int iEnd)
{
    auto* p = new CIndexDrawer(pFace, line.iType, line.iTypeEx, line.iThick, line.clrLine, line.iKlineDrawType);
    p->SetText(line.StrExtraData);
    const int iTexts = int(line.aStrExtraData.GetSize());
    if (iTexts > 0) {
        iBegin = std::max(0, iBegin);
        std::vector<CString> a(size_t(std::max(0, iEnd - iBegin)));
        // With a range of 100 to 110 and 105 texts, entries 0 to 4 are filled and 5 to 9 stay
        // empty; GetNodeText then falls back to the common text for those.
        for (int i = iBegin; i < iEnd && i < iTexts; ++i)
            a[size_t(i - iBegin)] = line.aStrExtraData[i];
        p->SetTexts(std::move(a));
    }
    return p;
}

// Thickness is raised to at least 1 here, and DrawSticks relies on that when it uses it as a
// width.
CIndexDrawer::CIndexDrawer(IIoViewBase* pFace, int iType, int iTypeEx, long lThick, long lColor, int iKlineType)
    : CNodeDrawer(pFace), m_iType(iType), m_iTypeEx(iTypeEx), m_lThick(lThick < 1 ? 1 : lThick), m_lColor(lColor),
      m_iKlineType(iKlineType)
{
}

// An index out of range and an empty entry both lead to the common text, which may itself be
// empty. The result refers to a member, so it does not outlast the drawer or a change of its
// texts.
const CString& CIndexDrawer::GetNodeText(int iNode) const
{
    if (iNode >= 0 && iNode < int(m_aTexts.size()) && !m_aTexts[size_t(iNode)].IsEmpty())
        return m_aTexts[size_t(iNode)];
    return m_StrText;
}

COLORREF CIndexDrawer::GetColor(int iCurveIndex) const
{
    // A colour with bits in the top byte (-1, 0xFF000000) means "none of its own".
    if ((uint32_t(m_lColor) & 0xFF000000u) == 0)
        return COLORREF(m_lColor);
    if (m_clrSingle != CLR_INVALID)
        return m_clrSingle;
    // A set default index replaces the curve's place in the region, so the colour then no longer
    // depends on that place.
    const int iPlace = m_iDefaultColorIndex >= 0 ? m_iDefaultColorIndex : iCurveIndex;
    int k = (iPlace < 0 ? 0 : iPlace) % 16;
    // The 16 face colours must follow ESCGuideLine1 without a gap. Place 17 gives k 1; without a
    // face the fallback table then wraps k again at 6 entries.
    return FaceColor(ESCGuideLine1 + k, GuideLineDefaultColor(k));
}

bool CIndexDrawer::CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const
{
    // Colours of the price bars and texts at fixed places have no value on the axis.
    if (IsNoDraw() || m_iType == EIDSKLineColor || m_iType == EIDSDrawTextFix)
        return false;
    bool bAny = false;
    // Sticks stand on the zero line, so their range has to include 0.
    const bool bSticks =
        m_iType == EIDSStick || m_iType == EIDSColorStick || m_iType == EIDSVolStick || m_iType == EIDSLineStick;
    if (bSticks || (m_iType != EIDSStickLine && m_iType != EIDSDrawBand && m_iType != EIDSDrawKLine)) {
        // The common kinds, in one pass without a switch per node: the value of each valid
        // node (its close is valid), and the zero line after it for sticks, in that order.
        int i = iBegin;
        // The end is tested by equality, here and in the loop below, so iBegin must not exceed
        // iEnd.
        while (i < iEnd && pNodes[i].IsInvalid())
            ++i;
        if (i == iEnd)
            return false;
        float lo = pNodes[i].m_fClose, hi = lo;  // locals: the nodes' floats could alias fMin
        for (;;) {
            // Values 3 and 5 give a range of 0 to 5 for sticks, but 3 to 5 for a plain line.
            if (bSticks)
                lo = std::min(lo, 0.0f), hi = std::max(hi, 0.0f);
            for (++i; i < iEnd && pNodes[i].IsInvalid(); ++i) {
            }
            if (i == iEnd)
                break;
            const float f = pNodes[i].m_fClose;
            lo = std::min(lo, f), hi = std::max(hi, f);
        }
        fMin = lo, fMax = hi;
        return true;
    }
    auto add = [&](float f) { WidenValueRange(f, bAny, fMin, fMax); };
    for (int i = iBegin; i < iEnd; ++i) {
        const CNodeData& n = pNodes[i];
        if (n.IsInvalid())
            continue;
        switch (m_iType) {
        case EIDSStick:
        case EIDSColorStick:
        case EIDSVolStick:
        case EIDSLineStick:
            add(n.m_fClose);
            add(0);
            break;
        case EIDSStickLine:
        case EIDSDrawBand:
            // These types draw between two values, so a node with just one of them has nothing to
            // show and must not widen the range.
            if (IsValidNodeValue(n.m_fValue2)) {
                add(n.m_fClose);
                add(n.m_fValue2);
            }
            break;
        case EIDSDrawKLine:
            // The high and low bound a K-line bar; the open and close are not added.
            add(n.m_fHigh);
            add(n.m_fLow);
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
    if (IsNoDraw())
        return;
    COLORREF clr = GetColor(ctx.iCurveIndex);
    switch (m_iType) {
    case EIDSStick:
    case EIDSColorStick:
    case EIDSVolStick:
        DrawSticks(dc, ctx, clr);
        break;
    // The line is drawn after the sticks so that it lies on top of them.
    case EIDSLineStick:
        DrawSticks(dc, ctx, clr);
        DrawValueLine(dc, ctx, clr, false, false);
        break;
    case EIDSCrossDot:
    case EIDSCircleDot:
    case EIDSPointDot:
    case EIDSDrawText:
    case EIDSDrawIcon:
        DrawMarks(dc, ctx, clr);
        break;
    case EIDSDotLine:
        DrawValueLine(dc, ctx, clr, true, false);
        break;
    case EIDSStickLine:
        DrawStickLines(dc, ctx, clr);
        break;
    case EIDSDrawBand:
        // No colour is passed, as a band takes its two colours from the nodes or from the rise and
        // fall colours.
        DrawBand(dc, ctx);
        break;
    case EIDSPolyline:
        DrawValueLine(dc, ctx, clr, false, true);
        break;
    case EIDSDrawKLine:
    case EIDSKLineColor:
        DrawKLines(dc, ctx, clr);
        break;
    case EIDSDrawTextFix:
        DrawTextFix(dc, ctx, clr);
        break;
    case EIDSDrawLine:
        DrawSegments(dc, ctx, clr);
        break;
    // Types without a case of their own are drawn as a line through the values, dotted when
    // m_iTypeEx carries the dash flag.
    default:
        DrawValueLine(dc, ctx, clr, (m_iTypeEx & EIDSEDashLine) != 0, false);
        break;
    }
}

void CIndexDrawer::DrawValueLine(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr, bool bDotted, bool bOverGaps)
{
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    std::vector<POINT> pts;
    pts.reserve(size_t(ctx.iEnd - ctx.iBegin + 1));
    const int iStep = m_iType == EIDSDotLine ? 2 : 4;  // DOTLINE dots, DASHLINE longer gaps
    auto flush = [&] {
        // Dotted runs are drawn pair by pair, without the thickness, and a run of one point shows
        // nothing. Solid runs are capped at 3 pixels wide.
        if (bDotted) {
            for (size_t k = 1; k < pts.size(); ++k)
                dc._DrawDotLine(pts[k - 1].x, pts[k - 1].y, pts[k].x, pts[k].y, iStep, clr);
        } else if (pts.size() >= 2) {
            dc._DrawPolyline(pts.data(), int(pts.size()), clr, int(m_lThick > 3 ? 3 : m_lThick));
        } else if (pts.size() == 1) {
            dc.SetPixel(pts[0].x, pts[0].y, clr);
        }
        pts.clear();
    };
    int iFrom = ctx.iBegin;
    // With values at nodes 10 and 14 and a view starting at 12, the search goes back to 10, so the
    // joining line is still drawn through the view. It stops at node 0 if no valid value comes
    // before.
    if (bOverGaps)  // a polyline joins the last valid value before the range
        while (iFrom > 0 && p[iFrom].IsInvalid())
            --iFrom;
    const int iStart = std::max(0, iFrom - 1);
    // Holds a row for each node from iStart, not from iBegin, so both loops subtract iStart.
    std::vector<int> aY(size_t(std::max(0, ctx.iEnd - iStart)));
    for (int i = iStart; i < ctx.iEnd; ++i)
        aY[size_t(i - iStart)] = p[i].IsInvalid() ? kNoRow : RowOf(ymap, p[i].m_fClose);
    for (int i = iStart; i < ctx.iEnd; ++i) {
        const int y = aY[size_t(i - iStart)];
        if (y == kNoRow) {
            // Leaving the points in place across a gap is what joins a polyline over it; the other
            // line kinds end their run here.
            if (!bOverGaps)
                flush();
            continue;
        }
        pts.push_back({ClientX(ctx, i, 0), y});
    }
    flush();
}

void CIndexDrawer::DrawSegments(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    // DRAWLINE: each run of values is one straight segment; its EXPAND (m_fValue2 of the run's
    // first node) carries it on to the curve area's right edge (1), left edge (10) or both (11).
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    const int iWidth = int(m_lThick > 3 ? 3 : m_lThick);
    std::vector<POINT> pts;
    int iExpand = 0;
    // Carries the slope between the two points on to xEdge, starting at toward. From (10, 100)
    // toward (20, 110) with the edge at 50, the line ends at row 140.
    auto extend = [&](const POINT& from, const POINT& toward, int xEdge) {
        const int dx = toward.x - from.x;
        // A vertical segment has no slope to follow and would divide by zero.
        if (dx == 0)
            return;
        const double fy = toward.y + double(xEdge - toward.x) * double(toward.y - from.y) / double(dx);
        const double fLimit = 1e6;  // a steep segment still gives a point the DC can take
        dc._DrawLine(toward.x, toward.y, xEdge, int(std::lround(std::clamp(fy, -fLimit, fLimit))), clr, iWidth);
    };
    auto flush = [&] {
        if (pts.size() >= 2) {
            dc._DrawPolyline(pts.data(), int(pts.size()), clr, iWidth);
            // Each extension takes the two points nearest its own end, outermost last, so it
            // continues the line as drawn there. Both need a run of at least two points.
            if (iExpand == 1 || iExpand == 11)
                extend(pts[pts.size() - 2], pts.back(), ctx.rcCurves.right);
            if (iExpand == 10 || iExpand == 11)
                extend(pts[1], pts[0], ctx.rcCurves.left - 1);
        } else if (pts.size() == 1) {
            dc.SetPixel(pts[0].x, pts[0].y, clr);
        }
        pts.clear();
    };
    for (int i = std::max(0, ctx.iBegin - 1); i < ctx.iEnd; ++i) {
        int y;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y)) {
            flush();
            continue;
        }
        // An empty list marks the start of a run, which works because flush clears it. The expand
        // value is read at that node alone and holds for the run; a missing one means no
        // extension.
        if (pts.empty())
            iExpand = IsValidNodeValue(p[i].m_fValue2) ? int(p[i].m_fValue2) : 0;
        pts.push_back({ClientX(ctx, i, 0), y});
    }
    flush();
}

void CIndexDrawer::DrawSticks(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    const CDrawContextYMap ymap(ctx);
    int y0;
    // Without a row for zero the sticks have no base to stand on, so nothing is drawn.
    if (!ymap(0.0f, y0))
        return;
    // When zero is off the visible scale the sticks start at the nearer edge of the curve area.
    // The clamp needs that area to be at least one pixel high.
    y0 = std::clamp<int>(y0, ctx.rcCurves.top, ctx.rcCurves.bottom - 1);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    COLORREF clrRise = FaceColor(ESCKLineRise, kDefaultRise), clrFall = FaceColor(ESCKLineFall, kDefaultFall);
    std::vector<int> aY(size_t(std::max(0, ctx.iEnd - ctx.iBegin)));
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i)
        aY[size_t(i - ctx.iBegin)] = p[i].IsInvalid() ? kNoRow : RowOf(ymap, p[i].m_fClose);
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        const int y = aY[size_t(i - ctx.iBegin)];
        if (y == kNoRow)
            continue;
        if (m_iType == EIDSVolStick) {
            // Volume takes its colour from the bar's direction, not from the value's sign, and an
            // unchanged bar counts as rising. Rising sticks are outlined if there is room for an
            // inside.
            COLORREF c = p[i].m_iRiseFall >= 0 ? clrRise : clrFall;
            int xl, xr;
            BodyExtent(ctx, i, xl, xr);
            if (xr - xl >= 3 && p[i].m_iRiseFall >= 0)
                dc._DrawRect(CRect(xl, std::min(y, y0), xr, std::max(y, y0) + 1), c);
            else
                dc.FillSolidRect(xl, std::min(y, y0), xr - xl, std::abs(y - y0) + 1, c);
            continue;
        }
        // Colour sticks go by the sign of the value, with zero in the rise colour; the remaining
        // kinds use the line's colour.
        COLORREF c = m_iType == EIDSColorStick ? (p[i].m_fClose >= 0 ? clrRise : clrFall) : clr;
        int w = std::min<int>(m_lThick, 3);
        // A width of 3 is centred, while a width of 2 covers the centre column and the one to its
        // right.
        dc.FillSolidRect(ClientX(ctx, i, 0) - (w - 1) / 2, std::min(y, y0), w, std::abs(y - y0) + 1, c);
    }
}

// Draws around or from the point (x, y), depending on the icon, out of filled rows. An unknown
// number paints nothing and returns false, which lets the caller put something else there.
bool CIndexDrawer::DrawIcon(CMemDCEx& dc, int iIcon, int x, int y, COLORREF clrRise, COLORREF clrFall)
{
    const COLORREF clrYellow = RGB(255, 215, 0);
    switch (iIcon) {
    case EIIUpArrow:  // head at the point, shaft below
        // The rows are 1, 3, 5, 7 and 9 pixels wide going down, so the tip is exactly at y.
        for (int k = 0; k < 5; ++k)
            dc.FillSolidRect(x - k, y + k, 2 * k + 1, 1, clrRise);
        dc.FillSolidRect(x - 1, y + 5, 3, 6, clrRise);
        return true;
    case EIIDownArrow:
        // Mirrors the up arrow: the head covers rows y - 4 to y and the shaft y - 10 to y - 5, so
        // again the tip touches the point.
        for (int k = 0; k < 5; ++k)
            dc.FillSolidRect(x - k, y - k, 2 * k + 1, 1, clrFall);
        dc.FillSolidRect(x - 1, y - 10, 3, 6, clrFall);
        return true;
    case EIIUpTriangle:
        // Rows run from y - 3 to y + 2, so unlike the arrow the triangle lies across the point
        // instead of hanging from it.
        for (int k = 0; k < 6; ++k)
            dc.FillSolidRect(x - k, y - 3 + k, 2 * k + 1, 1, clrRise);
        return true;
    case EIIDownTriangle:
        for (int k = 0; k < 6; ++k)
            dc.FillSolidRect(x - k, y + 3 - k, 2 * k + 1, 1, clrFall);
        return true;
    case EIIRiseDot:
    case EIIFallDot: {
        // Half widths for each row, so the disc is 5 pixels wide at the top and bottom and 9 in
        // the middle.
        static const int kHalf[] = {2, 3, 4, 4, 4, 3, 2};  // a 7-row disc
        for (int k = 0; k < 7; ++k)
            dc.FillSolidRect(x - kHalf[k], y - 3 + k, 2 * kHalf[k] + 1, 1, iIcon == EIIRiseDot ? clrRise : clrFall);
        return true;
    }
    case EIIDiamond:
        for (int k = -4; k <= 4; ++k) {
            // The half width shrinks by one for each row away from the centre: 9 pixels across at
            // k 0 and 1 at either end.
            int h = 4 - std::abs(k);
            dc.FillSolidRect(x - h, y + k, 2 * h + 1, 1, clrYellow);
        }
        return true;
    case EIIBuyLabel:
    case EIISellLabel: {
        CRect rc(x - 6, y - 7, x + 7, y + 7);
        dc.FillSolidRect(&rc, iIcon == EIIBuyLabel ? clrRise : clrFall);
        dc._DrawText(iIcon == EIIBuyLabel ? L"B" : L"S", rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255));
        return true;
    }
    case EIIFlag:
        // The pole covers rows y - 10 to y, so its foot stands on the point, and the cloth hangs
        // to the right of its top.
        dc.FillSolidRect(x, y - 10, 1, 11, clrYellow);
        dc.FillSolidRect(x + 1, y - 10, 7, 5, clrYellow);
        return true;
    }
    return false;
}

void CIndexDrawer::DrawMarks(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    const COLORREF clrRise = FaceColor(ESCKLineRise, kDefaultRise), clrFall = FaceColor(ESCKLineFall, kDefaultFall);
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        int y;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y))
            continue;
        int x = ClientX(ctx, i, 0);
        switch (m_iType) {
        case EIDSCrossDot:
            dc._DrawLine(x - 2, y - 2, x + 2, y + 2, clr);
            dc._DrawLine(x - 2, y + 2, x + 2, y - 2, clr);
            break;
        case EIDSCircleDot:
            // A 3 by 5 outline over a 5 by 3 one leaves the corners open, which reads as a small
            // ring.
            dc._DrawRect(CRect(x - 1, y - 2, x + 2, y + 3), clr);
            dc._DrawRect(CRect(x - 2, y - 1, x + 3, y + 2), clr);
            break;
        case EIDSDrawText: {
            const CString& Str = GetNodeText(i);
            if (!Str.IsEmpty())
                dc._DrawText(Str, CRect(x - 60, y - 14, x + 60, y), DT_CENTER | DT_BOTTOM | DT_SINGLELINE, clr);
            break;
        }
        case EIDSDrawIcon: {
            // The icon number comes in m_fValue2. If DrawIcon does not know it, a 5 by 5 square in
            // the line's colour keeps the mark visible.
            int iIcon = IsValidNodeValue(p[i].m_fValue2) ? int(p[i].m_fValue2) : 0;
            if (!DrawIcon(dc, iIcon, x, y, clrRise, clrFall))
                dc.FillSolidRect(x - 2, y - 2, 5, 5, clr);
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
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        int y1, y2;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y1) || !ymap(p[i].m_fValue2, y2))
            continue;
        // WIDTH below 1 is a share of the bar's slot, from 1 on tenths of it (at most the
        // slot); without a width the line's thickness counts as tenths.
        const CAxisNode& a = ctx.pAxisNodes[i];
        const int iSlot = a.m_iEndPixel - a.m_iStartPixel;
        float fWidth = IsValidNodeValue(p[i].m_fValue3) ? p[i].m_fValue3 : float(m_lThick);
        // In a slot of 10 pixels, a width of 0.5 gives 5 columns and a width of 10 gives 10,
        // trimmed to 9 below. A width of exactly 1 is a tenth of the slot, not all of it.
        float fShare = fWidth < 1 ? std::max(0.0f, fWidth) : std::min(fWidth, 10.0f) / 10;
        int w = std::max(1, int(iSlot * fShare));
        // An odd width keeps the stick centred on the bar.
        if (w > 1 && w % 2 == 0)
            --w;
        int xl = ClientX(ctx, i, 0) - w / 2;
        CRect rc(xl, std::min(y1, y2), xl + w, std::max(y1, y2) + 1);
        bool bHollow = IsValidNodeValue(p[i].m_fValue4) && p[i].m_fValue4 != 0;
        // Hollow needs at least 3 columns; narrower sticks are filled even if the node asks for an
        // outline.
        if (bHollow && w >= 3)
            dc._DrawRect(rc, clr);
        else
            dc.FillSolidRect(&rc, clr);
    }
}

void CIndexDrawer::DrawBand(CMemDCEx& dc, const T_DrawContext& ctx)
{
    // The area between the two values, in the first colour where the first value is above
    // the second and in the second colour elsewhere; filled column by column between the
    // bars' centres so a crossing changes colour where the lines meet.
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    auto colourOf = [&](float f, COLORREF clrDefault) {
        // A value that is no colour, including a missing one, selects the default. Zero is a valid
        // colour, black.
        return IsValidNodeValue(f) && f >= 0 && f <= float(0xFFFFFF) ? COLORREF(uint32_t(f)) : clrDefault;
    };
    const COLORREF clrRise = FaceColor(ESCKLineRise, kDefaultRise), clrFall = FaceColor(ESCKLineFall, kDefaultFall);
    auto column = [&](int x, int y1, int y2, COLORREF c1, COLORREF c2) {
        // Region Y grows downwards: the first value is above when its y is smaller.
        dc.FillSolidRect(x, std::min(y1, y2), 1, std::abs(y1 - y2) + 1, y1 < y2 ? c1 : c2);
    };
    // The previous node's index and rows; -1 means there is nothing to join to, so a gap in the
    // values leaves a gap in the band.
    int iPrev = -1, yP1 = 0, yP2 = 0;
    for (int i = std::max(0, ctx.iBegin - 1); i < ctx.iEnd; ++i) {
        int y1, y2;
        if (p[i].IsInvalid() || !ymap(p[i].m_fClose, y1) || !ymap(p[i].m_fValue2, y2)) {
            iPrev = -1;
            continue;
        }
        COLORREF c1 = colourOf(p[i].m_fValue3, clrRise), c2 = colourOf(p[i].m_fValue4, clrFall);
        int x = ClientX(ctx, i, 0);
        if (iPrev >= 0) {
            int x0 = ClientX(ctx, iPrev, 0);
            // The two end columns are left out: each shown node paints its own column further
            // down, so no column is filled twice. The columns between take the right node's
            // colours.
            for (int xx = x0 + 1; xx < x; ++xx) {
                double t = double(xx - x0) / double(x - x0);
                // With the first value going from row 10 to 20 and the second from 20 to 10 over
                // 10 columns, column 4 has rows 14 and 16 and gets c1, column 6 has 16 and 14 and
                // gets c2. At column 5 both are 15, and equal rows take c2.
                column(xx, int(std::lround(yP1 + (y1 - yP1) * t)), int(std::lround(yP2 + (y2 - yP2) * t)), c1, c2);
            }
        }
        // The node before the range serves as a starting point for the interpolation; its own
        // column is not painted.
        if (i >= ctx.iBegin)
            column(x, y1, y2, c1, c2);
        iPrev = i, yP1 = y1, yP2 = y2;
    }
}

void CIndexDrawer::DrawKLines(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    const CDrawContextYMap ymap(ctx);
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    const CNodeData* pBars = nullptr;
    int iBars = 0;
    if (m_iType == EIDSKLineColor) {  // colours the bars of the region's price curve
        CChartCurve* c = ctx.pRegion->GetDependentCurve();
        // Without a price curve there are no bars to colour, and a curve cannot colour itself.
        if (!c || !c->GetNodes() || c == ctx.pCurve)
            return;
        pBars = c->GetNodes()->GetNodes();
        // One index addresses both sequences, so they must line up bar for bar; the count guards
        // against a price curve with fewer nodes.
        iBars = c->GetNodes()->GetSize();
    }
    // The same test as in GetColor. It is repeated because clr may already be a guide line colour,
    // and bars without a colour of their own should take the rise or fall colour instead.
    const bool bOwn = (uint32_t(m_lColor) & 0xFF000000u) == 0;
    const COLORREF clrRise = FaceColor(ESCKLineRise, kDefaultRise), clrFall = FaceColor(ESCKLineFall, kDefaultFall);
    for (int i = ctx.iBegin; i < ctx.iEnd; ++i) {
        if (p[i].IsInvalid() || (pBars && i >= iBars))
            continue;
        const CNodeData& b = pBars ? pBars[i] : p[i];
        int yO, yC, yH, yL;
        // Rows come from this curve's axis even when the bars belong to the price curve, so the
        // two match on screen when both curves use the same scale.
        if (!ymap(b.m_fOpen, yO) || !ymap(b.m_fClose, yC) || !ymap(b.m_fHigh, yH) || !ymap(b.m_fLow, yL))
            continue;
        const bool bRise = b.m_fClose > b.m_fOpen;
        COLORREF c;
        if (pBars)  // DRAWKLINECOLOR's value is the bar's colour
            c = (p[i].m_fClose >= 0 && p[i].m_fClose <= float(0xFFFFFF)) ? COLORREF(uint32_t(p[i].m_fClose)) : clr;
        else
            c = bOwn ? clr : bRise ? clrRise : clrFall;
        int xl, xr, xc = ClientX(ctx, i, 0);
        BodyExtent(ctx, i, xl, xr);
        // Recoloured price bars ignore the K-line style and, by the hollow test below, are drawn
        // with a solid body.
        const int iStyle = pBars ? EIKDSNormal : m_iKlineType;
        if (iStyle == EIKDSAmerican) {
            dc.FillSolidRect(xc, std::min(yH, yL), 1, std::abs(yL - yH) + 1, c);
            if (xc > xl)
                dc.FillSolidRect(xl, yO, xc - xl, 1, c);
            if (xr - 1 > xc)
                dc.FillSolidRect(xc + 1, yC, xr - 1 - xc, 1, c);
            continue;
        }
        // The hollow style empties bodies in both directions and the normal style rising ones
        // alone; any other style that gets here is solid.
        bool bHollow = iStyle == EIKDSHollow || (iStyle == EIKDSNormal && bRise && !pBars);
        DrawCandle(dc, xl, xr, xc, yO, yC, std::min(yH, yL), std::max(yH, yL), c, bHollow);
    }
}

void CIndexDrawer::DrawTextFix(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr)
{
    // Drawn once, where the condition holds on the newest shown bar: x and y are shares of
    // the curve area from its top left; alignment 0 left, 1 right of the point.
    const CNodeData* p = ctx.pCurve->GetNodes()->GetNodes();
    // Just the last node is looked at, so the text disappears when that bar is scrolled out of the
    // range. An empty sequence gives -1, which the next test turns away before the node is read.
    const int i = ctx.pCurve->GetNodes()->GetSize() - 1;
    if (i < ctx.iBegin || i >= ctx.iEnd || p[i].IsInvalid() || p[i].m_fClose == 0)
        return;
    // Shares outside 0 to 1 are pulled back to the edge, and a missing one counts as 0, the left
    // or top.
    float fx = IsValidNodeValue(p[i].m_fValue2) ? std::clamp(p[i].m_fValue2, 0.0f, 1.0f) : 0;
    float fy = IsValidNodeValue(p[i].m_fValue3) ? std::clamp(p[i].m_fValue3, 0.0f, 1.0f) : 0;
    bool bRight = IsValidNodeValue(p[i].m_fValue4) && p[i].m_fValue4 == 1;
    const CRect& rc = ctx.rcCurves;
    // With the area starting at 10 and 400 wide, a share of 0.25 puts x at 110.
    int x = rc.left + int(std::lround(fx * rc.Width())), y = rc.top + int(std::lround(fy * rc.Height()));
    // The box runs from the point to the side the text grows toward: right-aligned text ends at x
    // and left-aligned text starts there. It is 16 pixels high in both cases.
    CRect rcText = bRight ? CRect(rc.left, y, x, y + 16) : CRect(x, y, rc.right, y + 16);
    dc._DrawText(GetNodeText(i), rcText, (bRight ? DT_RIGHT : DT_LEFT) | DT_TOP | DT_SINGLELINE, clr);
}
