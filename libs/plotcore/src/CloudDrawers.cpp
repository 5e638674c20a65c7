/*
 * Paints overlay curves on a chart as lines, icons, tips, arrows, bars, rectangles, bands and
 * texts. A node index becomes a pixel column through the axis slots, a value becomes a row through
 * the Y map, and whatever gets no row is left out. Icons, tips and texts are stored by bar time
 * through Add and found again while the nodes are walked, by looking up m_iID, so Add has to run
 * before the drawing that is to show them. Bars, rectangles and bands also report a value range
 * over the same fields they paint. Unless a node or the drawer names its own colour, DrawColor
 * decides.
 */
#include "plotcore/CloudDrawers.h"

#include "plotcore/ChartRegion.h"
#include "ctrlpack/FaceScheme.h"

#include <algorithm>

namespace {

// The validity test comes first, so the map is not asked about an invalid value. Use y after a
// true result and not otherwise.
bool ToY(const T_DrawContext& ctx, float f, int& y)
{
    return IsValidNodeValue(f) && CDrawContextYMap(ctx)(f, y);
}

// The loops below use this as an end condition rather than a skip: indices rise, so once one has
// passed iAxisNodeCount all later ones have too.
bool HasSlot(const T_DrawContext& ctx, int i)
{
    return i >= 0 && i < ctx.iAxisNodeCount;
}

int CentreX(const T_DrawContext& ctx, int i)
{
    return ctx.pAxisNodes[i].m_iCenterPixel;
}

// Null when the curve has no node sequence; callers that index the nodes must return on it.
const CNodeData* Nodes(const T_DrawContext& ctx)
{
    return ctx.pCurve->GetNodes() ? ctx.pCurve->GetNodes()->GetNodes() : nullptr;
}

// The node index of a bar time among the drawn nodes, or -1.
int IndexOfTime(const T_DrawContext& ctx, int64_t time)
{
    const CNodeSequence* pSeq = ctx.pCurve->GetNodes();
    if (!pSeq)
        return -1;
    const int i = pSeq->Lookup(time);
    // A bar that exists but lies outside the drawn range also gives -1, so callers need one test
    // for both cases.
    return i >= ctx.iBegin && i < ctx.iEnd && HasSlot(ctx, i) ? i : -1;
}

void TextAt(CMemDCEx& dc, const CString& text, int x, int y, bool bAbove, COLORREF clr)
{
    if (text.IsEmpty())
        return;
    const CSize sz = dc.GetTextExtent(text);
    // With text 30 wide and 12 high at (100, 50), the box starts at x 85 and covers rows 32 to 43
    // above the point, or starts at row 56 below it. The bottom is a placeholder until the next
    // line sets it from the top.
    CRect rc(x - sz.cx / 2, bAbove ? y - sz.cy - 6 : y + 6, x - sz.cx / 2 + sz.cx, 0);
    rc.bottom = rc.top + sz.cy;
    dc._DrawText(text, rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX, clr);
}

// The member pointers choose the two fields, so one loop serves close with m_fValue2 as well as
// high with low. If no node is valid the result is false and fMin and fMax stay as passed in.
bool RangeOf(const CNodeData* p, int iBegin, int iEnd, float CNodeData::*a, float CNodeData::*b, float& fMin,
             float& fMax)
{
    bool bAny = false;
    for (int i = iBegin; i < iEnd; ++i) {
        if (p[i].IsInvalid())
            continue;
        for (float CNodeData::*m : {a, b})
            WidenValueRange(p[i].*m, bAny, fMin, fMax);
    }
    return bAny;
}

// Colours travel in float fields. A float holds whole numbers up to 0xFFFFFF exactly, so the cast
// back loses nothing. Zero passes as black; it does not mean "no colour".
bool IsColour(float f)
{
    return IsValidNodeValue(f) && f >= 0 && f <= float(0xFFFFFF);
}

}  // namespace

COLORREF CCloudDrawer::DrawColor(const T_DrawContext& ctx) const
{
    if (m_clrSingle != CLR_INVALID)
        return m_clrSingle;
    return GuideLineDefaultColor(ctx.iCurveIndex);
}

void CCloudDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const CNodeData* p = Nodes(ctx);
    if (!p)
        return;
    const COLORREF clr = DrawColor(ctx);
    std::vector<POINT> pts;
    // Ends one unbroken run. A run of one node has no segment to draw, so it is shown as a pixel;
    // clearing the points keeps the next run from being joined across the gap.
    auto flush = [&] {
        if (pts.size() >= 2)
            dc._DrawPolyline(pts.data(), int(pts.size()), clr);
        else if (pts.size() == 1)
            dc.SetPixel(pts[0].x, pts[0].y, clr);
        pts.clear();
    };
    for (int i = ctx.iBegin; i < ctx.iEnd && HasSlot(ctx, i); ++i) {
        int y;
        // An ECNFEpsilon node breaks the line just as an invalid one does. With values at bars 3,
        // 4, 5 and 7, the result is a line of three points and a single pixel.
        if (p[i].IsInvalid() || (p[i].m_dwFlag & ECNFEpsilon) || !ToY(ctx, p[i].m_fClose, y)) {
            flush();
            continue;
        }
        pts.push_back({CentreX(ctx, i), y});
    }
    // The last run has no gap after it to trigger the flush.
    flush();
}

// ---- icons ----------------------------------------------------------------------------------

void CCloudIconDrawer::Add(int64_t time, int icon, const CString& text, int posKind)
{
    m_mapIcons.emplace(time, T_Icon{icon, text, posKind});
}

void CCloudIconDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const CNodeData* p = Nodes(ctx);
    if (!p)
        return;
    const COLORREF clrRise = FaceColor(ESCKLineRise, RGB(255, 61, 61));
    const COLORREF clrFall = FaceColor(ESCKLineFall, RGB(0, 230, 230));
    for (int i = ctx.iBegin; i < ctx.iEnd && HasSlot(ctx, i); ++i) {
        int y;
        if (p[i].IsInvalid() || !ToY(ctx, p[i].m_fClose, y))
            continue;
        const int x = CentreX(ctx, i);
        int k = 0;
        // Matching goes from node to icon, so an icon whose time equals no drawn node's m_iID is
        // not shown.
        auto range = m_mapIcons.equal_range(p[i].m_iID);
        for (auto it = range.first; it != range.second; ++it, ++k) {
            // Several icons of one bar stack away from the bar (above a high, else below).
            const bool bAbove = it->second.posKind == 7;
            // At y 100 the third icon (k is 2) lands on row 72 above or 128 below. k counts all
            // icons of the bar, whichever side they take.
            const int yk = bAbove ? y - k * 14 : y + k * 14;
            // The result is ignored: an unknown icon number paints nothing, but its text still
            // appears.
            CIndexDrawer::DrawIcon(dc, it->second.icon, x, yk, clrRise, clrFall);
            TextAt(dc, it->second.text, x, yk, bAbove, DrawColor(ctx));
        }
    }
}

void CCloudIconMultiDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    CCloudIconDrawer::DrawNodes(dc, ctx);
}

// ---- tips -----------------------------------------------------------------------------------

void CCloudTipDrawer::Add(int64_t time, float value, const CString& text, bool bFirst)
{
    m_mapTips.emplace(time, T_Tip{value, text, bFirst});
}

void CCloudTipDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const CNodeData* p = Nodes(ctx);
    if (!p)
        return;
    const COLORREF clr = DrawColor(ctx);
    for (int i = ctx.iBegin; i < ctx.iEnd && HasSlot(ctx, i); ++i) {
        auto range = m_mapTips.equal_range(p[i].m_iID);
        for (auto it = range.first; it != range.second; ++it) {
            int y;
            // The height comes from the tip's own value and the node supplies just the column, so
            // a tip can show on a bar whose node is invalid.
            if (!ToY(ctx, it->second.value, y))
                continue;
            const int x = CentreX(ctx, i);
            // Right and bottom lie one past the box, which makes it 5 by 5 pixels centred on the
            // point.
            dc._DrawRect(CRect(x - 2, y - 2, x + 3, y + 3), clr);
            TextAt(dc, it->second.text, x, y, it->second.bFirst, clr);
        }
    }
}

// ---- arrows ---------------------------------------------------------------------------------

void CCloudArrowDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const COLORREF clr = DrawColor(ctx);
    for (const T_CloudIndexArrow::T_Arrow& a : m_Arrow.arrows) {
        // IndexOfTime copes with a curve without nodes by returning -1, so no separate null test
        // is needed here.
        const int i0 = IndexOfTime(ctx, a.start.time);
        int y0;
        // A start out of view drops the arrow with all its ends; an end out of view, tested below,
        // drops that end alone.
        if (i0 < 0 || !ToY(ctx, a.start.value, y0))
            continue;
        const int x0 = CentreX(ctx, i0);
        for (const T_CloudIndexArrow::T_Point& e : a.ends) {
            const int i1 = IndexOfTime(ctx, e.time);
            int y1;
            if (i1 < 0 || !ToY(ctx, e.value, y1))
                continue;
            const int x1 = CentreX(ctx, i1);
            dc._DrawLine(x0, y0, x1, y1, clr);
            // A small head at the end, pointing along the shaft's vertical direction.
            const int dy = y1 > y0 ? -4 : 4;
            // For a shaft running down the screen dy is -4, so both strokes run back up from the
            // tip. A level shaft gets 4 and its head points up.
            dc._DrawLine(x1, y1, x1 - 3, y1 + dy, clr);
            dc._DrawLine(x1, y1, x1 + 3, y1 + dy, clr);
        }
    }
}

// ---- bars and rectangles --------------------------------------------------------------------

void CCloudBarDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const CNodeData* p = Nodes(ctx);
    if (!p)
        return;
    for (int i = ctx.iBegin; i < ctx.iEnd && HasSlot(ctx, i); ++i) {
        int yTop, yBottom;
        if (p[i].IsInvalid() || !ToY(ctx, p[i].m_fClose, yTop) || !ToY(ctx, p[i].m_fValue2, yBottom))
            continue;
        const CAxisNode& a = ctx.pAxisNodes[i];
        // A slot from 10 to 20 with its centre at 15 gives w 8 and columns 11 to 18. Slots of 3
        // pixels or fewer give a single column.
        const int w = std::max(1, a.m_iEndPixel - a.m_iStartPixel - 2);
        const int xl = a.m_iCenterPixel - w / 2;
        const COLORREF clr = IsColour(p[i].m_fValue3) ? COLORREF(p[i].m_fValue3) : DrawColor(ctx);
        // Either value may be the larger, hence min and max; the extra row keeps a bar with two
        // equal values visible.
        dc._FillRect(CRect(xl, std::min(yTop, yBottom), xl + w, std::max(yTop, yBottom) + 1), clr);
    }
}

bool CCloudBarDrawer::CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const
{
    // These must stay the two fields DrawNodes maps to rows, or the range would not describe the
    // bars painted.
    return RangeOf(pNodes, iBegin, iEnd, &CNodeData::m_fClose, &CNodeData::m_fValue2, fMin, fMax);
}

void CCloudRectDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const CNodeData* p = Nodes(ctx);
    if (!p)
        return;
    const COLORREF clr = DrawColor(ctx);
    for (int i = ctx.iBegin; i < ctx.iEnd && HasSlot(ctx, i); ++i) {
        int yHigh, yLow;
        if (p[i].IsInvalid() || !ToY(ctx, p[i].m_fHigh, yHigh) || !ToY(ctx, p[i].m_fLow, yLow))
            continue;
        const CAxisNode& a = ctx.pAxisNodes[i];
        CRect rc(a.m_iStartPixel, std::min(yHigh, yLow), std::max(a.m_iEndPixel, a.m_iStartPixel + 1),
                 std::max(yHigh, yLow) + 1);
        // The fill goes first so that the outline drawn after it stays visible.
        if (IsColour(p[i].m_fValue3))
            dc._FillRect(rc, COLORREF(p[i].m_fValue3));
        dc._DrawRect(rc, clr);
    }
}

bool CCloudRectDrawer::CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const
{
    return RangeOf(pNodes, iBegin, iEnd, &CNodeData::m_fHigh, &CNodeData::m_fLow, fMin, fMax);
}

// ---- bands ----------------------------------------------------------------------------------

void CCloudBandDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const CNodeData* p = Nodes(ctx);
    if (!p)
        return;
    const COLORREF clr = DrawColor(ctx);
    // Each pair of neighbouring bars with values is filled column by column between the two
    // edges, interpolated across the pair.
    for (int i = ctx.iBegin; i + 1 < ctx.iEnd && HasSlot(ctx, i + 1); ++i) {
        int h0, l0, h1, l1;
        if (p[i].IsInvalid() || p[i + 1].IsInvalid() || !ToY(ctx, p[i].m_fHigh, h0) || !ToY(ctx, p[i].m_fLow, l0) ||
            !ToY(ctx, p[i + 1].m_fHigh, h1) || !ToY(ctx, p[i + 1].m_fLow, l1))
            continue;
        const int x0 = CentreX(ctx, i), x1 = CentreX(ctx, i + 1);
        for (int x = x0; x <= x1; ++x) {
            // Two bars sharing one pixel column would divide by zero, so t is 0 there. With edges
            // at rows 10 and 20 and centres at 100 and 104, column 102 has t 0.5 and row 15.
            const float t = x1 == x0 ? 0.f : float(x - x0) / float(x1 - x0);
            const int yh = int(float(h0) + (float(h1) - float(h0)) * t + 0.5f);
            const int yl = int(float(l0) + (float(l1) - float(l0)) * t + 0.5f);
            dc._FillRect(CRect(x, std::min(yh, yl), x + 1, std::max(yh, yl) + 1), clr);
        }
    }
}

bool CCloudBandDrawer::CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const
{
    return RangeOf(pNodes, iBegin, iEnd, &CNodeData::m_fHigh, &CNodeData::m_fLow, fMin, fMax);
}

// ---- texts ----------------------------------------------------------------------------------

void CCloudTextDrawer::Add(int64_t time, const CString& t1, const CString& t2, const CString& t3, const CString& t4)
{
    // Adding texts for a time that already has some replaces them.
    m_mapTexts[time] = T_Texts{{t1, t2, t3, t4}};
}

void CCloudTextDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    const CNodeData* p = Nodes(ctx);
    if (!p)
        return;
    // Each colour falls back to the one before it, so setting just the first text colour colours
    // both texts.
    const COLORREF clr1 = m_clrText1 != CLR_INVALID ? m_clrText1 : DrawColor(ctx);
    const COLORREF clr2 = m_clrText2 != CLR_INVALID ? m_clrText2 : clr1;
    for (int i = ctx.iBegin; i < ctx.iEnd && HasSlot(ctx, i); ++i) {
        int y;
        if (p[i].IsInvalid() || !ToY(ctx, p[i].m_fHigh, y))
            continue;
        auto it = m_mapTexts.find(p[i].m_iID);
        if (it == m_mapTexts.end())
            continue;
        const int x = CentreX(ctx, i);
        if (m_iIcon > 0)
            CIndexDrawer::DrawIcon(dc, m_iIcon, x, y - 4, clr1, clr2);
        // The first text above the bar, the second above it.
        TextAt(dc, it->second.texts[0], x, y - 8, true, clr1);
        // TextAt leaves 6 more pixels, so the first text ends at y - 14 and the second at y - 30.
        // An empty first text leaves its row blank rather than letting the second move down.
        TextAt(dc, it->second.texts[1], x, y - 24, true, clr2);
    }
}

// ---- curves ---------------------------------------------------------------------------------

void CCloudCurveDrawer::DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx)
{
    if (!m_Curve.bLine) {
        CCloudDrawer::DrawNodes(dc, ctx);
        return;
    }
    // A straight line between the line's two points, wherever they lie among the drawn bars.
    const CNodeData* p = Nodes(ctx);
    if (!p)
        return;
    // The ends are found by flag within the drawn range, the last flagged node winning. If either
    // end is outside the range, -1 remains and no line is drawn.
    int iStart = -1, iEnd = -1;
    for (int i = ctx.iBegin; i < ctx.iEnd && HasSlot(ctx, i); ++i) {
        if (p[i].m_dwFlag & ECNFLineStart)
            iStart = i;
        if (p[i].m_dwFlag & ECNFLineEnd)
            iEnd = i;
    }
    int y0, y1;
    if (iStart < 0 || iEnd < 0 || !ToY(ctx, p[iStart].m_fClose, y0) || !ToY(ctx, p[iEnd].m_fClose, y1))
        return;
    const COLORREF clr = DrawColor(ctx);
    dc._DrawLine(CentreX(ctx, iStart), y0, CentreX(ctx, iEnd), y1, clr);
    if (p[iEnd].m_dwFlag & ECNFLineText)
        TextAt(dc, m_Curve.text, CentreX(ctx, iEnd), y1, true, clr);
}
