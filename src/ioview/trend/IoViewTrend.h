// The intraday time-sharing chart. For now the frame only needs its kind (a chart view);
// the chart comes with the intraday trend views.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewTrend : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrend)
public:
    CIoViewTrend() = default;

    // ---- trend data ----
public:
    enum : uint32_t { kTrendBarFiller = 0x1, kTrendBarDayEnd = 0x10 };

    // Lays Count minute bars on the minute grid of the shown day(s) into the record's trend
    // bars (m_aKLinesFull) and their flags; the grid stops at Now plus one minute.
    BOOL FillTrendKLines(T_MerchNodeUserData* pData, const CGmtTime& Now, const CKLine* pSource, int iCount);
    // The time range of the minute bars to show; FALSE without a valid trading day.
    BOOL GetTrendDataTimeRange(CGmtTime& Start, CGmtTime& End);
    // Whether the server time lies in a session of the merchandise's market.
    BOOL IsInTradeSession(CMerch* pMerch);
    static BOOL IsInTradeSessionAt(const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& aSessions,
                                   const CGmtTime& Now);
    // The session whose span holds Now: a span runs from the session's open (the first
    // one's from the day's initial time) to the next open, the last one to the day's end and
    // past it. The session's index and its span, -1 when none.
    static int FindSessionSpan(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, CGmtTime& SpanBegin,
                               CGmtTime& SpanEnd);

    // Rebuild a record's bars from its merchandise's minute bars after new ones arrived;
    // TRUE when the chart changed (a redraw is due).
    BOOL UpdateMainMerchKLine(T_MerchNodeUserData* pData);
    BOOL UpdateSubMerchKLine(T_MerchNodeUserData* pData);

protected:
    // wired at merge: GetCurSessionTime
    virtual BOOL TrendCurSessionTime(CGmtTime& Open, CGmtTime& Close);
    // wired at merge: RequestMoreTrendDays
    void TrendRequestMoreDays();
    // wired at merge: ClearLocalData
    void TrendClearLocalData(DWORD dwAll);
    // wired at merge: NeedFillBeforeFirstTrade, UpdateBeforeFirstTrade, FillBeforeFirstTrade,
    // MarkBeforeFirstTradeIndexNodes
    BOOL TrendNeedFillBeforeFirstTrade() { return FALSE; }
    void TrendUpdateBeforeFirstTrade() {}
    void TrendFillBeforeFirstTrade(T_MerchNodeUserData* pData) { (void)pData; }
    void TrendMarkBeforeFirstTradeIndexNodes(T_MerchNodeUserData* pData) { (void)pData; }
    // Empties a record's bars and the nodes of its price curve.
    static void ClearTrendBars(T_MerchNodeUserData* pData);

    int m_iTrendDayCount = 1;     // shared state
    bool m_bTimePeriod = false;   // shared state
    CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&> m_aTrendMultiDayIOCTimes;  // shared state: newest first
    // ---- end trend data ----

    // ---- trend regions ----
public:
    void CreateRegion() override;
    void SplitRegion() override;
    void SetXmlSource() override;
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    void SetMainCurveTitles();
    // One step (1, 2 or 3) of the halo pulsing around the latest price point.
    void DrawBreathLamp(int iStep);

    CPoint m_ptLatest{0, 0};       // client position of the price line's latest point; (0, 0): none
    COLORREF m_clrLatestPoint = 0;

protected:
    // wired at merge: UpdateTrendTitle
    void TrendTitleChanged();
    // ---- end trend regions ----

    // ---- trend axes ----
public:
    // The region parameters' axis callbacks (the time axis always follows the main region).
    bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides);
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    BOOL CalcTrendXAxis(CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    // The time axis over an area (the main region's curves less a pixel on every side).
    BOOL CalcTrendXAxisIn(const CRect& rcArea, CArray<CAxisNode, CAxisNode&>& aNodes,
                          CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    // Seconds between labelled times for an axis of iNodes minutes.
    static int64_t TrendLabelStep(int iNodes);

    CArray<CAxisDivide, CAxisDivide&> m_aMainYAxisDivide;  // the main value axis as last computed
    CArray<CAxisDivide, CAxisDivide&> m_aSubYAxisDivide;   // the last sub-region's value axis

protected:
    // wired at merge: the opening column of the region drawing
    virtual BOOL TrendReservesOpeningColumn() { return FALSE; }
    // Height of one value-axis line: the sample text in the small font plus 12 pixels.
    int TrendAxisLineHeight(CDC* pDC);
    // ---- end trend axes ----
};
