// Curves: a node sequence drawn by a drawer in a chart region, with the value axis that
// turns prices into pixels (normal, percentage or logarithmic).
#pragma once

#include "afx.h"
#include "plotcore/NodeSequence.h"

#include <cmath>
#include <cstdint>

class CChartRegion;
class CNodeDrawer;

// Value axis types.
enum E_AxisYType {
    EAYTNormal = 0,
    EAYTPercent = 1,  // (price - base) / base, in percent
    EAYTLog = 2,      // natural logarithm of the price
};

// Price <-> axis value <-> pixel of one curve area.
class CPriceToAxisYObject {
public:
    void SetAxisYType(E_AxisYType e) { m_eType = e; }
    E_AxisYType GetAxisYType() const { return m_eType; }
    void SetBase(float f) { m_fBase = f; }
    float GetBase() const { return m_fBase; }
    // On the plain axis a curve of its own price base is drawn at price times this factor.
    void SetPlainScale(float f) { m_fPlainScale = (f > 0 && std::isfinite(f)) ? f : 1.0f; }
    float GetPlainScale() const { return m_fPlainScale; }
    // The axis range (axis values) and the pixel rows it spans (region Y, top < bottom).
    void SetAxisYRange(float fMin, float fMax) { m_fAxisMin = fMin, m_fAxisMax = fMax; }
    float GetAxisYMin() const { return m_fAxisMin; }
    float GetAxisYMax() const { return m_fAxisMax; }
    void SetRectY(int iTop, int iBottom) { m_iTop = iTop, m_iBottom = iBottom; }
    bool HasRange() const
    {
        return m_fAxisMax > m_fAxisMin && m_iBottom > m_iTop && std::isfinite(m_fAxisMin) && std::isfinite(m_fAxisMax);
    }

    // False where the value has no axis value: an invalid value, no base for the
    // percentage axis, a non-positive price on the logarithmic one.
    bool PriceYToAxisY(float fPrice, float& fAxis) const { return PriceYToAxisYByBase(fPrice, m_fBase, fAxis); }
    bool AxisYToPriceY(float fAxis, float& fPrice) const;
    bool PriceYToAxisYByBase(float fPrice, float fBase, float& fAxis) const
    {
        if (m_eType != EAYTNormal)
            return ScaledPriceYToAxisY(fPrice, fBase, fAxis);
        if (!IsValidNodeValue(fPrice))
            return false;
        fAxis = fPrice * m_fPlainScale;
        return true;
    }
    bool AxisYToPriceYByBase(float fAxis, float fBase, float& fPrice) const;
    // Axis value <-> region Y; false without a range. Every price of every bar goes
    // through these: they are inline.
    bool AxisYToRectY(float fAxis, int& iY) const
    {
        if (!HasRange() || !std::isfinite(fAxis))
            return false;
        double d = (double(m_fAxisMax) - fAxis) / (double(m_fAxisMax) - m_fAxisMin) * (m_iBottom - 1 - m_iTop);
        if (std::fabs(d) > 1e8)
            return false;
        iY = m_iTop + RoundHalfAway(d);
        return true;
    }
    bool RectYToAxisY(int iY, float& fAxis) const;
    bool PriceYToRectY(float fPrice, int& iY) const
    {
        float f;
        return PriceYToAxisY(fPrice, f) && AxisYToRectY(f, iY);
    }
    bool RectYToPriceY(int iY, float& fPrice) const;

private:
    // The percentage and logarithmic axes.
    bool ScaledPriceYToAxisY(float fPrice, float fBase, float& fAxis) const;
    // std::lround for |d| <= 1e8 (halves away from zero), without the library call and
    // without branches (which half a pixel is, is a coin toss the branch predictor loses).
    static int RoundHalfAway(double d)
    {
        const long long i = static_cast<long long>(d);  // truncated; d - i is exact at this size
        const double f = d - double(i);
        return int(i + int(f >= 0.5) - int(f <= -0.5));
    }

    E_AxisYType m_eType = EAYTNormal;
    float m_fBase = 0;
    float m_fPlainScale = 1.0f;
    float m_fAxisMin = 0, m_fAxisMax = 0;
    int m_iTop = 0, m_iBottom = 0;
};

// One node's slot on the time axis, in client pixels: its left, centre and right edge
// (exclusive), its width and its time.
struct CAxisNode {
    int m_iStartPixel = 0;
    int m_iCenterPixel = 0;
    int m_iEndPixel = 0;
    float m_fPixelWidthPerUnit = 0;
    int64_t m_iTimeId = 0;
};

// A text of a scale mark: DrawText alignment flags and colour (CLR_INVALID: the axis colour).
struct CAxisDivideText {
    CString m_StrText;
    UINT m_uiTextAlign = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    COLORREF m_lTextColor = CLR_INVALID;
};

// One scale mark, in client pixels (x on the time axis, y on a value axis). The first text
// is drawn by the time axis or the left value axis, the second by the right value axis.
struct CAxisDivide {
    enum E_LineStyle { ELSNone = 0, ELSOne = 1, ELSDouble = 2, ELSTriple = 3, ELSDot = 4 };
    int m_iPosPixel = 0;
    int m_iPriority = 0;  // smaller is more important: placed first where labels crowd
    int m_iLevel = 0;
    E_LineStyle m_eLineStyle = ELSDot;  // the grid line in the curve areas
    CAxisDivideText m_DivideText1, m_DivideText2;
};

// Curve flags.
enum E_CurveFlag : uint32_t {
    ECFDependent = 0x1,      // owns the region's value axis
    ECFTimeNodes = 0x2,      // merchandise data: without a dependent curve its nodes place the region's
    ECFHidden = 0x4,         // not drawn, no part in the value range
    ECFKLine = 0x20,         // price bars (candles by default)
    ECFIndexBase = 0x80,     // an indicator line: measured from the dependent curve's price base
    ECFPriceData = 0x200,    // price data (a price line too is picked anywhere between high and low)
    ECFOwnPriceBase = 0x400, // scaled on its own base (overlaid merchandise in percentage mode)
    ECFCloseLine = 0x8000,   // a K-line curve of the default style drawn as its close line
    ECFAvgLine = 0x40000,    // the same with the average line (before the close line)
};

// A drawn thing of a region that the user can pick (curves and user-drawn lines).
class CDrawingCurve {
public:
    explicit CDrawingCurve(CChartRegion* pRegion) : m_pRegion(pRegion) {}
    virtual ~CDrawingCurve() = default;
    CChartRegion* GetChartRegion() const { return m_pRegion; }
    uint32_t GetFlag() const { return m_uiFlag; }
    void SetFlag(uint32_t ui) { m_uiFlag = ui; }
    void AddFlag(uint32_t ui) { m_uiFlag |= ui; }
    void RemoveFlag(uint32_t ui) { m_uiFlag &= ~ui; }
    bool CheckFlag(uint32_t ui) const { return (m_uiFlag & ui) == ui; }
    // A colour that identifies the drawing when picked (unique within the region).
    COLORREF GetPickColor() const { return m_clrPick; }
    void SetPickColor(COLORREF clr) { m_clrPick = clr; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool b) { m_bSelected = b; }

protected:
    CChartRegion* m_pRegion;
    uint32_t m_uiFlag = 0;
    COLORREF m_clrPick = 0;
    bool m_bSelected = false;
};

class CChartCurve : public CDrawingCurve {
public:
    CChartCurve(CChartRegion* pRegion, uint32_t uiFlag);
    ~CChartCurve() override;

    CNodeSequence* GetNodes() const { return m_pNodes; }
    void AttatchNodes(CNodeSequence* pNodes);
    // Takes ownership of the drawer (the previous one is deleted).
    void AttatchDrawer(CNodeDrawer* pDrawer);
    CNodeDrawer* GetDrawer() const { return m_pDrawer; }
    // Gives the drawer up (the caller owns it), so another curve can take it over.
    CNodeDrawer* DetachDrawer()
    {
        CNodeDrawer* p = m_pDrawer;
        m_pDrawer = nullptr;
        return p;
    }

    void SetTitle(const CString& Str) { m_StrTitle = Str; }
    const CString& GetTitle() const { return m_StrTitle; }
    // The title of the group the curve belongs to (an indicator and its parameters, "MACD(12,26,9)").
    void SetGroupTitle(const CString& Str) { m_StrGroupTitle = Str; }
    const CString& GetGroupTitle() const { return m_StrGroupTitle; }
    void SetDrawLevel(int i) { m_iDrawLevel = i; }
    int GetDrawLevel() const { return m_iDrawLevel; }
    // A cloud indicator's graphic number text, and whether its title shows the value text.
    void SetCloudGraphNum(const CString& Str) { m_StrCloudGraphNum = Str; }
    const CString& GetCloudGraphNum() const { return m_StrCloudGraphNum; }
    void SetDrawTitleText(int iDraw) { m_iDrawTitleText = iDraw; }
    int GetDrawTitleText() const { return m_iDrawTitleText; }
    void SetColor(COLORREF clr) { m_clrTitle = clr; }
    COLORREF GetColor() const { return m_clrTitle; }
    bool IsDependent() const { return (m_uiFlag & ECFDependent) != 0; }
    bool IsHidden() const { return (m_uiFlag & ECFHidden) != 0; }

    // ---- value axis -----------------------------------------------------------------
    void SetAxisYType(int iType);
    int GetAxisYType() const { return m_AxisY.GetAxisYType(); }
    CPriceToAxisYObject& GetAxisYCalcObject();
    // The price base of the percentage axis (the first shown close unless set).
    void SetPriceBase(float f) { m_fPriceBaseSet = f; }
    // The price base that stands for none (SetPriceBase takes it as unset).
    static float GetInvalidPriceBaseYValue() { return 0.0f; }
    bool GetAxisBaseY(float& fBase);
    // Value range of the shown nodes (prices; scaled as GetPlainAxisScale says): false when
    // no node has a value.
    bool CalcY(float& fMin, float& fMax) const;
    // The same, the nodes before iSplit ranged apart from the rest and their range kept:
    // with bHeadKept (only nodes from iSplit on changed since) the kept range stands for
    // them. Ranges join by their least and greatest values.
    bool CalcY(float& fMin, float& fMax, int iSplit, bool bHeadKept) const;
    // A curve of its own price base (ECFOwnPriceBase) set to follow the axis base: on the
    // plain axis its prices are scaled by the axis curve's base over its own, so it starts
    // where the axis curve starts and keeps that curve's range (an overlaid merchandise of
    // another price level). Other axes measure every curve from its own base anyway.
    void SetScaleToAxisBase(bool b) { m_bScaleToAxisBase = b; }
    bool IsScaleToAxisBase() const { return m_bScaleToAxisBase; }
    // That factor: 1 for other curves, other axes or without both bases.
    float GetPlainAxisScale() const;

    // Conversions through the value axis of the curve that owns the region's axis (this
    // curve when it is the dependent one). False when they cannot convert.
    bool PriceYToRegionY(float fPrice, int& iY);
    bool RegionYToPriceY(int iY, float& fPrice);
    bool AxisYToRegionY(float fAxis, int& iY);
    bool RegionYToAxisY(int iY, float& fAxis);
    bool AxisYToPriceY(float fAxis, float& fPrice);
    bool PriceYToAxisY(float fPrice, float& fAxis);

private:
    friend class CChartRegion;
    CPriceToAxisYObject& AxisOwner();
    CNodeSequence* m_pNodes = nullptr;
    CNodeDrawer* m_pDrawer = nullptr;
    CString m_StrTitle;
    CString m_StrGroupTitle;
    int m_iDrawLevel = 0;
    CString m_StrCloudGraphNum;
    int m_iDrawTitleText = 1;
    COLORREF m_clrTitle = CLR_INVALID;
    CPriceToAxisYObject m_AxisY;
    float m_fPriceBaseSet = 0;
    bool m_bScaleToAxisBase = false;
    // The range of the nodes before a split (CalcY), for the nodes and drawer it was taken of.
    struct T_HeadRange {
        const CNodeData* pNodes = nullptr;
        const CNodeDrawer* pDrawer = nullptr;
        int iSize = -1, iSplit = -1;
        bool bAny = false;
        float fMin = 0, fMax = 0;
    };
    mutable T_HeadRange m_HeadRange;
};
