// Drawers: how a curve's nodes become pixels. CChartDrawer draws price bars and price
// lines, CIndexDrawer the output lines of indicator formulas.
#pragma once

#include "afx.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/MemDCEx.h"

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

// The drawing kinds of an indicator output line.
enum E_IndexLineKind {
    EILKLine = 0,        // a line through the values
    EILKStick = 1,       // sticks from 0
    EILKColorStick = 2,  // sticks from 0, rise colour above, fall colour below
    EILKVolStick = 3,    // volume sticks coloured as their bars
    EILKLineStick = 4,   // line and sticks
    EILKCrossDot = 5,    // a cross at each value
    EILKCircleDot = 6,   // a small circle at each value
    EILKPointDot = 7,    // a dot at each value
    EILKDotLine = 8,     // a dotted line
    EILKStickLine = 9,   // STICKLINE: bars between value and value2 where the condition held
    EILKText = 10,       // DRAWTEXT: the text at each valid value
    EILKIcon = 11,       // DRAWICON: icon number value2 at each valid value
    EILKBand = 12,       // DRAWBAND: the band between value and value2 filled
    EILKPolyline = 13,   // POLYLINE/DRAWLINE: segments joining the valid values over gaps
    EILKKLine = 14,      // DRAWKLINE: bars from close (value), open (value2), high/low (node's high/low)
    EILKColorKLine = 15, // DRAWKLINECOLOR: the node's bar drawn in the line colour where valid
};
// Extended kinds.
enum E_IndexLineKindEx {
    EILKXNone = 0,
    EILKXHollow = 1,  // stick lines and K-lines hollow
    EILKXNoDraw = 15, // the line is not drawn (its values still show in the title)
};

// One indicator output line as plotcore draws it: indicalc's output lines map onto this
// field by field; IndexLineToNodes turns its shown part into a node sequence.
struct T_IndexDrawLine {
    const float* pValues = nullptr;   // one per bar; invalid values are not drawn
    const float* pValues2 = nullptr;  // second price (stick lines, bands), icon numbers
    const float* pValues3 = nullptr;  // high of DRAWKLINE
    const float* pValues4 = nullptr;  // low of DRAWKLINE
    int iCount = 0;
    int iKind = EILKLine;     // E_IndexLineKind
    int iKindEx = EILKXNone;  // E_IndexLineKindEx
    long lWidth = 1;          // pen width; stick-line width in tenths of a bar
    long lColor = -1;         // -1: the curve's default colour
    CString StrText;          // DRAWTEXT text
};
// Node i of the sequence gets bar (iBegin + i); pRiseFall (may be null) gives each bar's
// direction for volume sticks.
void IndexLineToNodes(const T_IndexDrawLine& line, int iBegin, int iEnd, const int* pRiseFall, CNodeSequence& nodes);

class CIndexDrawer : public CNodeDrawer {
public:
    CIndexDrawer(IIoViewBase* pFace, int iKind, int iKindEx, long lWidth, long lColor, int iKLineStyle);
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    bool CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const override;
    int GetKind() const { return m_iKind; }
    int GetKindEx() const { return m_iKindEx; }
    long GetWidth() const { return m_lWidth; }
    // The line's colour (its own, else the default of the curve's place).
    COLORREF GetColor(int iCurveIndex) const;
    void SetText(const CString& Str) { m_StrText = Str; }

private:
    void DrawValueLine(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr, bool bDotted, bool bOverGaps);
    void DrawSticks(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawMarks(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawStickLines(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawBand(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    void DrawKLines(CMemDCEx& dc, const T_DrawContext& ctx, COLORREF clr);
    int m_iKind, m_iKindEx;
    long m_lWidth, m_lColor;
    int m_iKLineStyle;
    CString m_StrText;
};
