// Drawers of cloud indicators: each draws one graphic of the cloud indicator service (icons,
// tips, arrows, bars, rectangles, bands, texts, curves) over a curve whose nodes carry the
// graphic's value per bar. What is drawn at a bar beyond its value (icons, texts) is added
// to the drawer by bar time.
#pragma once

#include "plotcore/Drawers.h"

#include <cstdint>
#include <map>
#include <vector>

// Node flags of cloud curves (beside E_NodeFlag's).
enum E_CloudNodeFlag : uint32_t {
    ECNFEpsilon = 0x20,     // the value is the service's marker 2^-23 (no drawn value)
    ECNFLineStart = 0x40,   // the first point of a straight-line curve
    ECNFLineEnd = 0x80,     // its second point
    ECNFLineText = 0x100,   // the line carries a text at its end
};

// The marker value the service puts where a curve has no drawn value.
inline constexpr float kCloudEpsilon = 1.1920929e-7f;

struct T_CloudIndexArrow {
    struct T_Point {
        int64_t time = 0;
        float value = 0;
    };
    struct T_Arrow {
        T_Point start;
        std::vector<T_Point> ends;
    };
    std::vector<T_Arrow> arrows;  // in the service's order
};

struct T_CloudIndexBand {
    float numbers[2] = {};
    CString texts[3];
};

struct T_CloudIndexCure {
    bool bVirtual = false;
    bool bLine = false;
    std::vector<float> numbers;
    CString text;
};

// The base: a named drawer that joins the valid values of its nodes.
class CCloudDrawer : public CNodeDrawer {
public:
    explicit CCloudDrawer(IIoViewBase* pFace) : CNodeDrawer(pFace) {}
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    void SetName(const CString& Str) { m_StrName = Str; }
    const CString& GetName() const { return m_StrName; }
    // The colour of the drawing (the single colour, else the curve's place default).
    COLORREF DrawColor(const T_DrawContext& ctx) const;

protected:
    CString m_StrName;
};

class CCloudIconDrawer : public CCloudDrawer {
public:
    using CCloudDrawer::CCloudDrawer;
    struct T_Icon {
        int icon = 0;
        CString text;
        int posKind = 0;
    };
    void Add(int64_t time, int icon, const CString& text, int posKind);
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    const std::multimap<int64_t, T_Icon>& GetIcons() const { return m_mapIcons; }

protected:
    std::multimap<int64_t, T_Icon> m_mapIcons;
};

class CCloudIconMultiDrawer : public CCloudIconDrawer {
public:
    using CCloudIconDrawer::CCloudIconDrawer;
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
};

class CCloudTipDrawer : public CCloudDrawer {
public:
    using CCloudDrawer::CCloudDrawer;
    struct T_Tip {
        float value = 0;
        CString text;
        bool bFirst = true;
    };
    void Add(int64_t time, float value, const CString& text, bool bFirst);
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    // Tips keep the bar's values in their nodes: they take no part in the value range.
    bool CalcY(const CNodeData*, int, int, float&, float&) const override { return false; }
    const std::multimap<int64_t, T_Tip>& GetTips() const { return m_mapTips; }

private:
    std::multimap<int64_t, T_Tip> m_mapTips;
};

class CCloudArrowDrawer : public CCloudDrawer {
public:
    CCloudArrowDrawer(IIoViewBase* pFace, const T_CloudIndexArrow& arrow) : CCloudDrawer(pFace), m_Arrow(arrow) {}
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    const T_CloudIndexArrow& GetArrow() const { return m_Arrow; }

private:
    T_CloudIndexArrow m_Arrow;
};

// Bars from the node's close down to its second value, in the colour of its third value
// (0x00BBGGRR; not a colour: the drawer's).
class CCloudBarDrawer : public CCloudDrawer {
public:
    using CCloudDrawer::CCloudDrawer;
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    bool CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const override;
};

// Rectangles over the bar's slot from its high to its low, framed in the drawer's colour and
// filled with the colour of the node's second extra value when it is one.
class CCloudRectDrawer : public CCloudDrawer {
public:
    using CCloudDrawer::CCloudDrawer;
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    bool CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const override;
};

// A band between the node's high (first value) and low (second value).
class CCloudBandDrawer : public CCloudDrawer {
public:
    CCloudBandDrawer(IIoViewBase* pFace, const T_CloudIndexBand& band) : CCloudDrawer(pFace), m_Band(band) {}
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    bool CalcY(const CNodeData* pNodes, int iBegin, int iEnd, float& fMin, float& fMax) const override;
    const T_CloudIndexBand& GetBand() const { return m_Band; }

private:
    T_CloudIndexBand m_Band;
};

class CCloudTextDrawer : public CCloudDrawer {
public:
    using CCloudDrawer::CCloudDrawer;
    struct T_Texts {
        CString texts[4];
    };
    void SetTextColor(COLORREF clr1, COLORREF clr2) { m_clrText1 = clr1, m_clrText2 = clr2; }
    void SetTextIcon(int icon) { m_iIcon = icon; }
    COLORREF GetTextColor1() const { return m_clrText1; }
    COLORREF GetTextColor2() const { return m_clrText2; }
    int GetTextIcon() const { return m_iIcon; }
    void Add(int64_t time, const CString& t1, const CString& t2, const CString& t3, const CString& t4);
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    const std::map<int64_t, T_Texts>& GetTexts() const { return m_mapTexts; }

private:
    COLORREF m_clrText1 = CLR_INVALID, m_clrText2 = CLR_INVALID;
    int m_iIcon = 0;
    std::map<int64_t, T_Texts> m_mapTexts;
};

class CCloudCurveDrawer : public CCloudDrawer {
public:
    CCloudCurveDrawer(IIoViewBase* pFace, const T_CloudIndexCure& curve) : CCloudDrawer(pFace), m_Curve(curve) {}
    void DrawNodes(CMemDCEx& dc, const T_DrawContext& ctx) override;
    const T_CloudIndexCure& GetCurve() const { return m_Curve; }

protected:
    T_CloudIndexCure m_Curve;
};

// A curve that only carries its title: nothing is drawn and it takes no part in the range.
class CCloudVirtualCurveDrawer : public CCloudCurveDrawer {
public:
    using CCloudCurveDrawer::CCloudCurveDrawer;
    void DrawNodes(CMemDCEx&, const T_DrawContext&) override {}
    bool CalcY(const CNodeData*, int, int, float&, float&) const override { return false; }
};
