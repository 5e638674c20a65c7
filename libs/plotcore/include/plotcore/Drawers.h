// Drawers: how a curve's nodes become pixels. CChartDrawer draws price bars and price
// lines, CIndexDrawer the output lines of indicator formulas.
#pragma once

#include "afx.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/MemDCEx.h"
#include "indicalc/FormulaLib.h"

#include <algorithm>
#include <vector>

class IIoViewBase;

// What a drawer draws with: the nodes [iBegin, iEnd) of the curve, placed by the region's
// time-axis nodes (region X, one per node), clipped to rcClip (client coordinates).
struct T_DrawContext {
    CChartRegion* pRegion = nullptr;
    CChartCurve* pCurve = nullptr;
    const CAxisNode* pAxisNodes = nullptr;
    int iAxisNodeCount = 0;
    int iBegin = 0, iEnd = 0;
    CRect rcCurves;  // the region's curve area, client coordinates
    CRect rcClip;
    int iCurveIndex = 0;  // the curve's place in its region (default colours)
};

// Price -> client Y through the curve's value axis (the region's top added); false when the
// axis cannot place the value.
class CDrawContextYMap {
public:
    explicit CDrawContextYMap(const T_DrawContext& ctx);
    bool operator()(float f, int& y) const
    {
        if (!m_Axis.PriceYToRectY(f, y))
            return false;
        y += m_iTop;
        return true;
    }

private:
    const CPriceToAxisYObject& m_Axis;
    int m_iTop;
};

// The default colour of the k-th guide line when the face has none (six colours in turn).
COLORREF GuideLineDefaultColor(int k);

// Widens [fMin, fMax] by a valid value; bAny tells whether a value was taken before.
inline void WidenValueRange(float f, bool& bAny, float& fMin, float& fMax)
{
    if (!IsValidNodeValue(f))
        return;
    if (!bAny)
        fMin = fMax = f, bAny = true;
    else
        fMin = std::min(fMin, f), fMax = std::max(fMax, f);
}

class CNodeDrawer {
public:
    explicit CNodeDrawer(IIoViewBase* pFace) : m_pFace(pFace) {}
    virtual ~CNodeDrawer() = default;
    virtual void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) = 0;
    // The value range of nodes [iBegin, iEnd); false when none has a value.
    virtual bool CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const;
    void SetSingleColor(COLORREF clr) { m_clrSingle = clr; }
    COLORREF GetSingleColor() const { return m_clrSingle; }
    IIoViewBase* GetFace() const { return m_pFace; }

protected:
    COLORREF FaceColor(int iSysColor, COLORREF clrDefault) const;
    IIoViewBase* m_pFace;
    COLORREF m_clrSingle = CLR_INVALID;
};

// Price bar styles (the drawer kinds the chart views pass). A curve without the K-line flag
// draws a line: the average for style 1, a step line for 7, else the close (an intraday
// chart's price line is style 0).
enum E_ChartDrawStyle {
    ECDSDefault = 0,       // candles as 2 on K-line curves, the close line otherwise
    ECDSAvgLine = 1,       // the average line
    ECDSHollowCandle = 2,  // rising candles hollow, falling solid
    ECDSSolidCandle = 3,   // every candle solid
    ECDSCloseLine = 4,     // a line through the closes
    ECDSAmerican = 5,      // high-low bar with open tick left and close tick right
    ECDSTowerLine = 7,     // tower: a block from the previous close to the close per bar
    ECDSCandleSpread = 8,  // hollow candles, used by spread charts
};

class CChartDrawer : public CNodeDrawer {
public:
    CChartDrawer(IIoViewBase* pFace, int eStyle);
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    bool CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const override;
    void SetDrawStyle(int e) { m_eStyle = e; }
    int GetDrawStyle() const { return m_eStyle; }
    // Per-node colours of a coloured K-line formula, used while the flag is on.
    void SetColorFlag(bool b) { m_bColorFlag = b; }
    bool GetColorFlag() const { return m_bColorFlag; }
    void SetColors(const COLORREF* pColors, int iCount) { m_aColors.assign(pColors, pColors + (iCount > 0 ? iCount : 0)); }
    const std::vector<COLORREF>& GetColors() const { return m_aColors; }

private:
    void DrawCandles(CMemDCEx& dc, const T_DrawContext& ctx, bool bHollowRise);
    void DrawAmerican(CMemDCEx& dc, const T_DrawContext& ctx);
    void DrawLine(CMemDCEx& dc, const T_DrawContext& ctx, bool bAvg, bool bStep);
    void DrawTower(CMemDCEx& dc, const T_DrawContext& ctx);
    COLORREF NodeColor(const CNodeData& node, int i, int& iRiseFall) const;
    int m_eStyle;
    bool m_bColorFlag = false;
    std::vector<COLORREF> m_aColors;
};

// Indicator output lines are indicalc's `T_IndexOut` (formula_index), drawn by their
// indicalc::E_IndexDrawStyle, E_IndexDrawStyleEx bits and E_IndexKlineDrawStyle. Node i of
// the sequence gets bar (iBegin + i): m_fClose the values, m_fValue2..4 the three extra
// arrays (STICKLINE: second price, width, hollow; DRAWICON: icon; DRAWBAND: second value,
// both colours; DRAWTEXT_FIX: x, y, alignment); DRAWKLINE fills high, open, low, close.
// Invalid points (FLT_MAX, IsIndexValueValid) and bars past the line are never drawn.
// pRiseFall (may be null) gives each bar's direction for volume sticks.
void IndexOutToNodes(const T_IndexOut& line, int iBegin, int iEnd, const int* pRiseFall, CNodeSequence& nodes);
// A drawer of the line's style, width, colour and texts (per-bar texts of [iBegin, iEnd)).
class CIndexDrawer;
CIndexDrawer* NewIndexDrawer(IIoViewBase* pFace, const T_IndexOut& line, int iBegin, int iEnd);

// DRAWICON's icons (N of DRAWICON; BUYCASE draws 1, SELLCASE 2); other numbers a square
// in the line's colour.
enum E_IndexIcon {
    EIIUpArrow = 1,      // buy: an arrow up, rise colour
    EIIDownArrow = 2,    // sell: an arrow down, fall colour
    EIIUpTriangle = 3,   // rise colour
    EIIDownTriangle = 4, // fall colour
    EIIRiseDot = 5,      // a filled circle, rise colour
    EIIFallDot = 6,      // a filled circle, fall colour
    EIIDiamond = 7,      // yellow
    EIIBuyLabel = 8,     // "B" on a rise-coloured box
    EIISellLabel = 9,    // "S" on a fall-coloured box
    EIIFlag = 10,        // a flag on a pole, yellow
    EIICount
};

class CIndexDrawer : public CNodeDrawer {
public:
    // iType indicalc::E_IndexDrawStyle, iTypeEx E_IndexDrawStyleEx bits, lThick the pen width,
    // lColor 0x00BBGGRR (-1 or a top byte set: the default of the curve's place),
    // iKlineType E_IndexKlineDrawStyle of DRAWKLINE.
    CIndexDrawer(IIoViewBase* pFace, int iType, int iTypeEx, long lThick, long lColor, int iKlineType);
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    bool CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const override;
    int GetType() const { return m_iType; }
    int GetTypeEx() const { return m_iTypeEx; }
    long GetThick() const { return m_lThick; }
    bool IsNoDraw() const { return (m_iTypeEx & indicalc::EIDSENoDraw) == indicalc::EIDSENoDraw; }
    // NODRAW (all bits) still shows its value in the title.
    bool IsNoTitle() const { return (m_iTypeEx & indicalc::EIDSENoTitle) != 0 && !IsNoDraw(); }
    // The line's colour (its own, else the default of its place: the line's place in its
    // indicator when given, else the curve's place in its region).
    COLORREF GetColor(int iCurveIndex) const;
    // An indicator's n-th line takes the n-th default colour wherever its curve stands among
    // the region's curves (price bars and overlays come and go before it).
    void SetDefaultColorIndex(int iIndex) { m_iDefaultColorIndex = iIndex; }
    // DRAWTEXT: one text for every bar, or one per node (an empty entry: the common text).
    void SetText(const CString& Str) { m_StrText = Str; }
    void SetTexts(std::vector<CString> aTexts) { m_aTexts = std::move(aTexts); }
    const CString& GetNodeText(int iNode) const;
    // Draws icon iIcon (E_IndexIcon) centred at (x, y); false for an unknown number.
    static bool DrawIcon(CMemDCEx& dc, int iIcon, int x, int y, COLORREF clrRise, COLORREF clrFall);

private:
    void DrawValueLine(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr, bool bDotted, bool bOverGaps);
    void DrawSegments(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawSticks(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawMarks(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawStickLines(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawBand(CMemDCEx& dc, const T_DrawContext& ctx);
    void DrawKLines(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawTextFix(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    int m_iType, m_iTypeEx;
    long m_lThick, m_lColor;
    int m_iKlineType;
    int m_iDefaultColorIndex = -1;
    CString m_StrText;
    std::vector<CString> m_aTexts;
};
