// User-drawn lines: the node that describes one (kind, anchor times and prices, look) and
// the curve that draws and hit-tests it on a chart region.
#pragma once

#include "afx.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/MemDCEx.h"

#include <vector>

class CMerch;
class TiXmlElement;

// Kinds of user-drawn line (the drawing tool's number).
enum E_SelfDrawType {
    ESDTArrow = 0, ESDTSegment = 1, ESDTLine = 2, ESDTPriceChannel = 3, ESDTParallel = 4, ESDTArc = 5,
    ESDTGolden = 6, ESDTPercent = 10, ESDTWave = 11, ESDTRect = 12, ESDTRectRegress = 13,
    ESDTExtRegress = 14, ESDTRegress = 15, ESDTCycle = 16, ESDTFibonacci = 17, ESDTSpeedResist = 18,
    ESDTGann = 19, ESDTUp45 = 20, ESDTDown45 = 21, ESDTVertical = 22, ESDTHorizontal = 23,
    ESDTRiseMark = 24, ESDTFallMark = 25, ESDTText = 26, ESDTHighPrice = 27, ESDTLowPrice = 28,
    ESDTOpenPrice = 29, ESDTClosePrice = 30, ESDTColor = 31, ESDTHighLow = 32,
    ESDTAlarmLine = 33, ESDTAlarmChannel = 34,
    ESDTNone = 35,
};

class CSelfDrawNode {
public:
    CSelfDrawNode();
    int m_eType = ESDTSegment;
    CMerch* m_pMerch = nullptr;
    int m_iMarketId = -1;
    CString m_StrMerchCode;
    COLORREF m_clr;
    int m_iLineStyle;      // 0 solid, 1 dashed
    int m_iLineThick;      // 1 normal, 2 thicker, 3 thick
    int m_iExtend = 0;
    bool m_bShowData = false;
    bool m_bChanged = false;
    int32_t m_iFirst = 0;  // the node's first word: the K-line cycle it was drawn on
    int32_t m_iTime1 = 0, m_iTime2 = 0, m_iTime3 = 0;  // anchor times (node ids)
    float m_fPrice1 = 0, m_fPrice2 = 0, m_fPrice3 = 0;  // anchor prices
    CString m_StrText;     // the note of a text line
    // Alarm lines (33, 34): the alarm store's record id and line number (not saved with the
    // chart: the store keeps them).
    int32_t m_iAlarmId = 0;
    int32_t m_iAlarmNumber = 0;

    // Class-wide defaults of new lines, saved with the chart.
    static COLORREF m_sClrDefault;
    static int m_siLineStyle;
    static int m_siLineThick;
    // Golden-section percentages (0 ends the list).
    static float m_saHjfgPercent[10];

    // One element; false (the node unchanged) when the element is not a drawn line.
    bool _FromXml(const TiXmlElement* pElement);
    bool FromXml(const TiXmlElement* pElement) { return _FromXml(pElement); }
    void _ToXml(TiXmlElement* pElement, int iRegionId) const;
    static const char* XmlElementName();
    // The element holding one region's lines (CChartRegion::GetSelfDrawXmlString).
    static const char* XmlRegionElementName();
};

// Hit states (HitTest).
enum E_SelfDrawHit { ESDHNone = 0, ESDHPoint1 = 1, ESDHPoint2 = 2, ESDHBody = 3, ESDHPoint3 = 4 };

class CSelfDrawCurve : public CDrawingCurve {
public:
    explicit CSelfDrawCurve(CChartRegion* pRegion);
    ~CSelfDrawCurve() override;
    // The curve owns its node.
    void SetNode(CSelfDrawNode* pNode);
    CSelfDrawNode* GetNode() const { return m_pNode; }
    bool BeDrawAlarmCurve() const;
    int m_iHitState = ESDHNone;

    // Pixels of the line in client coordinates (segments as point pairs, and labels).
    struct T_Shape {
        std::vector<CPoint> aSegments;  // pairs
        std::vector<CPoint> aHandles;   // the anchors, in order
        std::vector<std::pair<CPoint, CString>> aTexts;
    };
    bool BuildShape(T_Shape& shape) const;
    void Draw(CMemDCEx& dc, const CRect& rcClip);
    // The hit state of a client point (E_SelfDrawHit).
    int HitTest(CPoint pt) const;
    // Moves what the hit state names by pixels, re-anchoring to nodes and prices.
    bool Move(int iHitState, int dx, int dy);
    // Anchors point k (1..3) at a client point.
    bool SetAnchor(int k, CPoint pt);

private:
    bool AnchorToClient(int32_t iTime, float fPrice, CPoint& pt) const;
    bool ClientToAnchor(CPoint pt, int32_t& iTime, float& fPrice) const;
    CSelfDrawNode* m_pNode = nullptr;
};
