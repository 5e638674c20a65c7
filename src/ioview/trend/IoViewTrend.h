// The intraday time-sharing chart: the price line with its average for the trading day (or
// several days), overlaid merchandise and the sub-charts of the button row.
//
// The class is spread over files by concern: IoViewTrend.cpp (construction, XML, trading
// days, axis sizes, advertisement), IoViewTrendData.cpp (merchandise, requests, listener
// callbacks, reference price and the minutes before the first trade) and
// IoViewTrendOverlay.cpp (overlaid merchandise).
#pragma once

#include "ioview/chart/IoViewChart.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MmiComm.h"

#include <map>
#include <set>
#include <vector>

class CChartDrawer;

class CIoViewTrend : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewTrend)
public:
    enum : UINT {
        kChartKind = 10,
        kMaxNodeData = 4,  // the main merchandise and three overlays
        kTimerMinute = 10007,
        kTimerApplySubChart = 10023,
        kTimerSubChartPush = 10024,
        kTimerLandMine = 10025,
        kTitleBtnAddSub = UINT(-5),
        kTitleBtnDelSub = UINT(-6),
        kSubChartAuction = 6,
        kSubChartLongShort = 7,
        kSubChartRiseFall = 8,
        kSubChartVolumeRatio = 3,
        kSubChartBuySellPower = 5,
    };
    // Node flag of a minute filled in before the first trade.
    enum : uint32_t { kNodeBeforeFirstTrade = 1 };
    // A button of the view title bar shared by every trend view.
    struct T_TitleButton {
        const wchar_t* pszCaption;
        const wchar_t* pszTipKey;
        const wchar_t* pszTip;
        int iId;
    };

    CIoViewTrend();
    ~CIoViewTrend() override;

    // ---- view base and chart base ------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override;
    CString GetDefaultXML() override { return CIoViewChart::GetDefaultXML(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { CIoViewChart::OnIoViewDeactive(); }
    void RequestViewData() override;
    int FromXmlInChild(TiXmlElement* pElement) override;
    CString ToXmlInChild() override { return CString(); }
    CString ToXmlEleInChild() override;
    void UpdateAxisSize(unsigned long ulRelayout) override;
    void DoFromXml() override;
    int AddCmpMerch(CMerch* pMerch, unsigned long ulShowMsg, unsigned long ulRequestNow) override;
    void RemoveCmpMerch(CMerch* pMerch) override;
    void RemoveAllCmpMerch() override;
    int GetAdvertiseRect(int iWidth, int iHeight, CRect* pRect) override;
    int CanShowAdvertise() override;
    void ClearLocalData(unsigned long ulAll) override;
    int GetChartType() override { return kChartKind; }
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    // Hooks for the nodes before and after the shown ones (the trend shows whole days).
    virtual void OnRequestPreNodeData(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, int iPos1,
                                      int iPos2, int iFlag)
    {
        (void)pRegion, (void)pCurve, (void)pNodes, (void)iPos1, (void)iPos2, (void)iFlag;
    }
    virtual void OnRequestNextNodeData(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, int iPos1,
                                       int iPos2, int iFlag)
    {
        (void)pRegion, (void)pCurve, (void)pNodes, (void)iPos1, (void)iPos2, (void)iFlag;
    }

    // ---- listener ----------------------------------------------------------------------------
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue) override;
    void OnVDataLandMineUpdate(CMerch* pMerch) override;
    void OnVDataClientTradeTimeUpdate() override;
    void OnVDataGeneralNormalUpdate(CMerch* pMerch) override;
    void OnVDataGeneralFinanaceUpdate(CMerch* pMerch) override { (void)pMerch; }
    void OnVDataMerchTrendIndexUpdate(CMerch* pMerch) override;
    void OnVDataMerchAuctionUpdate(CMerch* pMerch) override;
    void OnVDataMerchMinuteBSUpdate(CMerch* pMerch) override { (void)pMerch; }
    void OnVDataForceUpdate() override;
    void OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData) override;

    // ---- region callbacks the core needs --------------------------------------------------------
    void OnNodesRelease(CNodeSequence* pNodes) override { (void)pNodes; }
    void* GetRegionParentIoView() override { return static_cast<CIoViewBase*>(this); }
    void ReleaseMemDC() override {}

    // ---- the trend view's own operations --------------------------------------------------------
    static int GetTitleButtonCount() { return 2; }
    static const T_TitleButton* GetTitleButton(int i);
    // Finds the trading day of the record's merchandise (the history day in history mode) and
    // sets it on the record; false (the record keeps its day) when the market has none.
    bool SetupTradingDay(T_MerchNodeUserData* pData, bool bRecalcHold);
    // The trading-session list holds the main record's day only.
    void ResetTradingSessions();
    void SetHistoryFlag(bool b) { m_bHistoryTrend = b; }
    void SetHistoryTime(const CGmtTime& Day) { m_TimeHistory = Day; }
    bool IsHistoryTrend() const { return m_bHistoryTrend; }
    void RequestOverlayData(CMerch* pMerch);
    static COLORREF GetOverlayColor(int iPosition);
    // The effect of the core's timers (minute refresh, information mines, deferred sub-chart);
    // false for another timer.
    bool OnTrendCoreTimer(UINT_PTR nIdEvent);

    // Reference price and the minutes before the first trade.
    float GetTrendReferPrice();
    BOOL GetCurvePercentBase(CChartCurve* pCurve, float& fBase);
    BOOL NeedFillBeforeFirstTrade();
    void FillBeforeFirstTrade();
    void UpdateBeforeFirstTrade();
    void MarkBeforeFirstTradeIndexNodes();
    DWORD GetCurrentIOCTime(CMarketIOCTimeInfo& Info);

    // ---- state (read by the tests) ----------------------------------------------------------------
    T_MerchNodeUserData* GetMainData() const { return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr; }
    const CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&>& GetTradingSessions() const { return m_aTrendMultiDayIOCTimes; }
    const std::map<int, int>& GetBtnIndexMap() const { return m_mapBtnIndex; }
    const std::map<int, CString>& GetIndexNameMap() const { return m_mapIndexName; }
    const std::vector<double>& GetSubRegionRatios() const { return m_aSubRegionRatios; }
    const LandMineMap& GetLandMineCopy() const { return m_mapLandMine; }
    CChartCurve* GetPriceCurve() const { return m_pCurvePrice; }
    CChartCurve* GetAvgCurve() const { return m_pCurveAvg; }
    int GetTrendDayCount() const { return m_iTrendDayCount; }

protected:
    // Every request of the view through the framework (not forced, an ignored one remembered).
    virtual DWORD SendTrendRequest(CMmiCommBase& Req);
    // The information-mine request goes straight to the center manager.
    virtual void SendLandMineRequest(CMmiNewsReqLandMine& Req);
    // The current time of the view: the server time, or the history day in history mode.
    CGmtTime GetTrendNow();
    void SendLandMine(T_MerchNodeUserData* pData);
    // The rest of the class, called here.
    virtual void SubChartHook(const char* pszOperation, int iArg);
    bool IsOfflineLogin() const;


    // ---- state ----------------------------------------------------------------------------------
    CChartDrawer* m_pDrawerPrice = nullptr;  // owned by the price curve
    CChartCurve* m_pCurvePrice = nullptr;
    CChartCurve* m_pCurveAvg = nullptr;
    bool m_bHistoryTrend = false;
    CGmtTime m_TimeHistory;
    int m_iTrendDayCount = 1;
    CArray<CKLine, const CKLine&> m_aIntervalKLines;
    float m_fIntervalPrevClose = 0;
    int m_iSelectedSubChartBtn = 1;
    int m_iSelectedSubChartKind = 0;
    std::map<int, int> m_mapBtnIndex;        // merchandise kind -> button index
    std::map<int, CString> m_mapIndexName;   // merchandise kind -> indicator name
    CString m_StrIndexBtnName;
    std::set<int> m_setSpecialSubCharts;
    bool m_bHalfSession = false;
    bool m_bShowRiseFallMax = false;
    bool m_bRiseFallAxis = false;
    CChartCurve* m_pCurveGeneral = nullptr;
    CNodeSequence* m_pAuctionNodes = nullptr;  // owned
    CChartCurve* m_pCurveSpecial2 = nullptr;
    LandMineMap m_mapLandMine;
    std::vector<double> m_aSubRegionRatios;
    bool m_bPriceLabelOverlap = false;
    bool m_bRebuildRegionsFromXml = true;
    bool m_bAdvertise = true;
    // The volume indicator waits here for the first merchandise (-1: nothing waits).
    CString m_StrPendingIndex;
    CChartRegion* m_pPendingRegion = nullptr;
    int m_iPendingFlag = -1;
    // ---- trend data ----
public:
    enum : uint32_t { kTrendBarFiller = 0x1, kTrendBarDayEnd = 0x10 };

    // Lays Count minute bars on the minute grid of the shown day(s) into the record's trend
    // bars (m_aKLinesFull) and their flags; the grid stops at Now plus one minute.
    BOOL FillTrendKLines(T_MerchNodeUserData* pData, const CGmtTime& Now, const CKLine* pSource, int iCount);
    // The time range of the minute bars to show; FALSE without a valid trading day.
    BOOL GetTrendDataTimeRange(CGmtTime& Start, CGmtTime& End);
    // Whether the server time lies in a session of the merchandise's market, both ends included.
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
    // Empties a record's bars and the nodes of its price curve.
    static void ClearTrendBars(T_MerchNodeUserData* pData);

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
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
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
