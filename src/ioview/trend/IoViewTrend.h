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
#include "dialog/news/DlgEconomicTip.h"
#include "ioview/panels/TrendBtn.h"
#include "plugquote/PluginComm.h"

#include <memory>

// The title and plotcore draw style of a bottom curve kind 1 ... 8 of the special sub-charts;
// empty and 0 for any other kind.
CString GetTrendBottomCurveTitle(int iCurveKind);
int GetTrendBottomCurveStyle(int iCurveKind);

#include <functional>
#include <map>
#include <set>
#include <vector>

class CChartDrawer;
class CMemDCEx;
class CRegion;

// Information mines by their market time text ("yyyy-mm-dd hh:mm:ss"), newest first.
using TrendLandMineMap = std::map<CString, std::vector<T_LandMineTitle>, std::greater<CString>>;

class CIoViewTrend : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewTrend)
public:
    // "导出数据" writes the main series (32781).
    bool CanExportChartData() const override { return GetExportChartNodes() != nullptr; }
    enum : UINT {
        kChartKind = 10,
        kMaxNodeData = 4,  // the main merchandise and three overlays
        kTimerLamp1 = 1,  // the breath lamp's three steps
        kTimerLamp2 = 2,
        kTimerLamp3 = 3,
        kTimerMinute = 10007,
        kTimerApplySubChart = 10023,
        kTimerSubChartPush = 10024,
        kTimerLandMine = 10025,
        kTitleBtnAddSub = UINT(-5),
        kTitleBtnDelSub = UINT(-6),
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
    // The value axes' widths from the texts the view draws in them.
    void MeasureValueAxes();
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
    void ReleaseMemDC() override {}

    // ---- the trend view's own operations --------------------------------------------------------
    static int GetTitleButtonCount() { return 2; }
    static const T_TitleButton* GetTitleButton(int i);
    // Finds the trading day of the record's merchandise (the history day in history mode) and
    // sets it on the record; false (the record keeps its day) when the market has none.
    bool SetupTradingDay(T_MerchNodeUserData* pData, bool bRecalcHold);
    // The trading-session list holds the main record's day only.
    void ResetTradingSessions();
    bool IsHistoryTrend() const { return m_bHistoryTrend; }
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
    const std::map<int, int>& GetBtnIndexMap() const { return m_mapTrendBtnByType; }
    const std::map<int, CString>& GetIndexNameMap() const { return m_mapIndexNameByType; }
    const std::vector<double>& GetSubRegionRatios() const { return m_aSubRegionRatios; }
    const TrendLandMineMap& GetLandMineCopy() const { return m_mapLandMine; }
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
    bool IsOfflineLogin() const;


public:
    // ---- state ----------------------------------------------------------------------------------
    CChartDrawer* m_pDrawerPrice = nullptr;  // owned by the price curve
    CChartCurve* m_pCurvePrice = nullptr;
    CChartCurve* m_pCurveAvg = nullptr;
    int m_iTrendDayCount = 1;
    CArray<CKLine, const CKLine&> m_aIntervalKLines;
    float m_fIntervalPrePrice = 0;
    bool m_bHalfSession = false;
    bool m_bShowRiseFallMax = false;
    bool m_bRiseFallAxis = false;
    std::vector<double> m_aSubRegionRatios;
    bool m_bRebuildRegionsFromXml = true;
    bool m_bAdvertise = true;
    // The volume indicator waits here for the first merchandise (-1: nothing waits).
    CString m_StrPendingIndex;
    CChartRegion* m_pPendingRegion = nullptr;
    int m_iPendingFlag = -1;
    void OnDrawingCurveGone(CDrawingCurve* pCurve) override
    {
        if (pCurve && pCurve == static_cast<CDrawingCurve*>(m_pCurvePrice))
            m_pDrawerPrice = nullptr;  // it went with its curve
        CIoViewChart::OnDrawingCurveGone(pCurve);
        LetGoCurve(pCurve, m_pCurvePrice, m_pCurveAvg, m_pRatioCurve, m_pLeadCurve);
    }
    void OnChartRegionGone(CChartRegion* pRegion) override
    {
        CIoViewChart::OnChartRegionGone(pRegion);
        LetGoRegion(pRegion, m_pPendingRegion);
    }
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
    // one's from the day's initial time, or its open with bFromOpen) to the next open, the
    // last one to the day's end and past it. The session's index and its span, -1 when none.
    static int FindSessionSpan(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, CGmtTime& SpanBegin,
                               CGmtTime& SpanEnd, bool bFromOpen = false);

    // Rebuild a record's bars from its merchandise's minute bars after new ones arrived;
    // TRUE when the chart changed (a redraw is due).
    BOOL UpdateMainMerchKLine(T_MerchNodeUserData* pData);
    BOOL UpdateSubMerchKLine(T_MerchNodeUserData* pData);

    BOOL m_bTimePeriod = FALSE;  // the time-period display: the running session only
    CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&> m_aTrendMultiDayIOCTimes;  // the shown days, newest first

protected:
    // Empties a record's bars and the nodes of its price curve.
    static void ClearTrendBars(T_MerchNodeUserData* pData);
    // ---- end trend data ----

    // ---- trend regions ----
public:
    void CreateRegion() override;
    int AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate,
                     int iHeight) override;
    void SplitRegion() override;
    void SetXmlSource() override;
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    void SetMainCurveTitles();
    // One step (1, 2 or 3) of the halo pulsing around the latest price point.
    void DrawBreathLamp(int iStep);

    CPoint m_ptLatest{0, 0};       // client position of the price line's latest point; (0, 0): none
    COLORREF m_clrLatestPoint = 0;

protected:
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
    // The values of a sub-region: its shown curves' and, in the first sub-region of the
    // call-auction chart, the auction volumes; false when none has a value.
    bool CalcSubRegionRange(CChartRegion* pSub, float& fLo, float& fHi);
    // Whether the call-auction chart is on show with its one sub-region.
    bool IsAuctionSubRegion(const CChartRegion* pSub) const;
    // Seconds between labelled times for an axis of iNodes minutes.
    static int64_t TrendLabelStep(int iNodes);

    CArray<CAxisDivide, CAxisDivide&> m_aMainYAxisDivide;  // the main value axis as last computed
    CArray<CAxisDivide, CAxisDivide&> m_aSubYAxisDivide;   // the last sub-region's value axis

protected:
    // Height of one value-axis line: the sample text in the small font plus 12 pixels.
    int TrendAxisLineHeight(CDC* pDC);
    // ---- end trend axes ----
    // ---- region drawing ----
public:
    // One label of the time axis: its division's x, its text's width and alignment flags.
    struct T_TimeLabel {
        int m_iX = 0;
        int m_iWidth = 0;
        UINT m_uiAlign = 0;
    };
    // Lays the time labels out left to right without overlap inside the band: aRects gets
    // every label's rectangle, aDrawn whether it found room (earlier labels win).
    static void LayoutTimeLabels(const CRect& rcBand, const std::vector<T_TimeLabel>& aLabels,
                                 std::vector<CRect>& aRects, std::vector<bool>& aDrawn);
    // The bottom-left corner's date of a trading day ("yy/mm/dd" in market time).
    static CString FormatCornerDate(const CGmtTime& TimeOpen);
    // An information-mine key: the market time "%04d-%02d-%02d %02d:%02d:%02d".
    static CString LandMineTimeText(const CGmtTime& Time);
    // The mines that fall on each time-axis node. aKeys are the mine times newest first,
    // aNodeTimes the nodes' times; StrDayStart the text of the trading day's start, StrLast the
    // text of the last node's minute end, StrSkipFrom (when not empty) the day after the shown
    // bars. Answers per node index the keys drawn there.
    static std::map<int, std::vector<CString>> MatchLandMines(const std::vector<CString>& aKeys,
                                                              const std::vector<int64_t>& aNodeTimes,
                                                              const CString& StrDayStart, const CString& StrLast,
                                                              const CString& StrSkipFrom);
    // The dot of a node's mines: 3 x 3 for one, 4 x 4 for more, kept inside [iLeft, iRight].
    static CRect LandMineDot(const CRect& rcMark, int iCount, int iLeft, int iRight);

    // The chart, then the button row along the bottom edge.
    void Draw() override;
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override { OnRegionDrawNotify(pDC, pRegion, iKind); }
    void OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind);
    void DrawLandMines(CMemDCEx* pDC);
    void DrawAuctionChart(CMemDCEx* pDC, CChartRegion* pRegion);
    BOOL IsReserveOpenColumn();
    void DrawOpenColumnLine(CMemDCEx* pDC);
    void DeleteMenuSubRegion();
    void DeleteMenuCurve();

    // Information mines of the shown merchandise by their time text, newest first (the view's
    // copy of the merchandise's list).
    TrendLandMineMap m_mapLandMine;
    std::map<CString, CRect> m_mapLandMineRect;  // mark of each mine time at the last drawing
    static TrendLandMineMap ToTrendLandMines(const LandMineMap& Mines);

protected:
    // Draws one division's grid line by its line kind. Horizontal: bSub picks the sub-region
    // form, bAuctionVol the volume auction strip's. Vertical: bSolidOne for two days or more.
    void DrawDivideH(CMemDCEx* pDC, const CAxisDivide& Div, int x1, int x2, bool bSub, bool bAuctionVol);
    void DrawDivideV(CMemDCEx* pDC, const CAxisDivide& Div, int y1, int y2, bool bSolidOne);
    void DrawPriceGrid(CMemDCEx* pDC);
    void DrawPriceAxisTexts(CMemDCEx* pDC, CChartRegion* pAxis, bool bLeft, int h, int h2);
    void DrawTimeTexts(CMemDCEx* pDC);
    void DrawCornerDate(CMemDCEx* pDC);
    void DrawSubRegionGrid(CMemDCEx* pDC, int iEntry, int h2);
    void DrawSubRegionTexts(CMemDCEx* pDC, int iEntry, bool bLeft, int h, int h2);

    // The auction's price and volume nodes inside the strip.
    void DrawAuctionNodes(CMemDCEx* pDC, CChartRegion* pRegion, const CRect& rcStrip);
    // ---- end region drawing ----

    // ---- multi-day display ----
public:
    void SetTrendMultiDay(int iDays, unsigned long bReset, unsigned long bRequest) override;
    long GetTrendMultiDay() override { return m_iTrendDayCount; }
    void SetTimePeriod(BOOL bOn);
    BOOL HasMainMerch();
    // The session of the time-period display (the server time's).
    virtual BOOL GetCurSessionTime(CGmtTime& Open, CGmtTime& Close);
    BOOL GetShowTimeRange(CGmtTime& Start, CGmtTime& End);
    void RequestTrendKLine(T_MerchNodeUserData* pData);
    void RequestMoreTrendDays();
    void RequestCmpMerchData(CMerch* pMerch);
    void UpdateTrendTitle();
    // The session of the time-period display at Now (its own open and close), and the range
    // it marks on the chart (from the day's open, to the next open or the day's close).
    static BOOL SessionAt(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, CGmtTime& Open, CGmtTime& Close);
    static BOOL ShowRangeAt(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, CGmtTime& Start, CGmtTime& End);

protected:
    // Adds the trading days of day bars [iFirst, iLast] (newest first) older than the list's
    // last day; answers the oldest day's initial time found (Start unchanged when none).
    void AddTradingDaysFromDayBars(CMerch* pMerch, int iFirst, int iLast, CGmtTime& Start);
    // The last day bar that is a previous day of the current trading day; -1 when none.
    int LastPreviousDayBar(T_MerchNodeUserData* pData);
    void SendMinuteKLineRequest(CMerch* pMerch, const CGmtTime& Start, const CGmtTime& End);
    // ---- end multi-day display ----

    // ---- history trend ----
public:
    void SetHistoryTime(CGmtTime Time);
    CString GetHistroyTitle(CGmtTime Time);
    void SetHistoryFlag(unsigned long ulFlag);

    BOOL m_bHistoryTrend = FALSE;
    CGmtTime m_TimeHistory{1971, 1, 1, 1, 1, 1};
    // ---- end history trend ----

    // ---- economic calendar ----
public:
    void OnVDataEconoData(const char* pszData) override;
    void AddTimeAxisPos(int x, const CString& StrLabel);
    void ParseEconomicData(const char* pszData);
    static void ParseEconomicInfluence(const std::string& strInfluence, std::string& strBearish,
                                       std::string& strBullish, std::string& strOther, bool& bTwo);
    void PlaceEconomicMarks();
    void DrawEconomicMarks(CDC* pDC);
    // Whether the tip window exists to hold the groups (a window of its own in the program).
    virtual bool HasEconomicTipWindow();

    std::string m_strEconomicData;
    std::vector<T_TimeAxisPos> m_vecTimeAxisPos;
    int m_iEconomicMarkSize = 9;
    std::vector<T_EconomicMark> m_vecEconomicMarks;
    bool m_bEconomicRelayout = false;
    CDlgEconomicTip m_dlgEconomicTip;
    // ---- end economic calendar ----
    // ---- sub-charts ----
public:
    enum : int {
        kTrendKindVolume = 0, kTrendKindIndex = 2, kTrendKindVolRatio = 3, kTrendKindWindWarn = 4,
        kTrendKindBuySell = 5, kTrendKindAuction = 6, kTrendKindLongShort = 7, kTrendKindRiseFall = 8,
        kTrendKindNone = 22, kTrendBtnFirstId = 3000, kTrendBtnLastId = 3021, kMaxTrendSubRegions = 5,
    };
    // The button row for the current merchandise's group, the stored choice selected.
    void CreateTrendBtns();
    int GetCurTrendKind() const;
    int GetTrendBtnIndexById(UINT nId) const;
    int HitTestTrendBtn(CPoint pt) const;
    void UpdateTrendBtnCaptions();
    void SetTrendBtnColors();
    void UpdateTrendBtnCheck();
    bool IsAuctionChartSelected() const;
    // The title bar's auction button ("竞价") is shown only with an auction tab in the row.
    void UpdateAuctionTitleButton();
    // A button's command (3000 ... 3021); FALSE when it is not taken here.
    BOOL OnTrendBtnCommand(WPARAM wParam, LPARAM lParam);
    // Shows what the selected button stands for; bRequest asks for its data.
    void ApplyTrendBtnKind(BOOL bRequest);
    BOOL ToggleSubIndex(const CString& StrName);
    BOOL IsIndexShown(const CString& StrName);
    void AddIndexSubRegion(const CString& StrName);
    void DelIndexSubRegion(const CString& StrName, BOOL bRedraw);
    void ShowBottomCurves();
    void RemoveExtraSubRegions();
    CChartCurve* GetBottomCurve(int iCurveKind);
    void SetBottomCurveId(int iCurveKind, DWORD dwPickColor) { m_mapBottomCurveId[iCurveKind] = dwPickColor; }
    BOOL GetBottomCurveId(int iCurveKind, DWORD& dwPickColor) const;
    CString GetSubRegionTitle() override;
    // The row along the bottom edge: placed (bResize: the regions follow) and painted.
    void LayoutTrendBtns(BOOL bResize);
    void DrawTrendBtnBar();
    bool HasTrendBtnBar() const { return m_iChartType != 7 && !m_bHistoryTrend && m_bShowIndexToolBar; }
    int AddShowIndex(const CString& StrName, unsigned long a, unsigned long b, unsigned long c) override;
    void GotoCompletePrice() override;
    void AddIndexGroup(CString StrGroup) override { (void)StrGroup; }
    void ChangeIndexToMainRegion(const CString& StrName) override { (void)StrName; }

    std::vector<T_TrendBtn> m_aTrendBtn;
    int m_iCurTrendBtn = 1;
    int m_iHoverTrendBtn = -1;
    std::map<int, int> m_mapTrendBtnByType;          // report type -> selected button index
    std::map<int, CString> m_mapIndexNameByType;     // report type -> last toggled indicator
    CString m_StrSubIndexName;
    std::set<int> m_setActiveSubKind;                // at most one special kind
    std::map<int, DWORD> m_mapBottomCurveId;         // bottom curve kind -> pick colour
    CNCButton m_btnMore;                             // "更多▲" when the row is too narrow
    std::vector<int> m_aMoreBtns;                    // the buttons that did not fit
    enum : int { kTrendBarHeight = 23, kTrendBtnWidth = 90, kTrendMoreWidth = 60 };
    // The node sequences of the curves made here (curves do not own their nodes).
    std::map<int, std::unique_ptr<CNodeSequence>> m_mapBottomNodes;
    std::unique_ptr<CNodeSequence> m_pRatioNodes, m_pLeadNodes;

protected:
    // The toast of the sub-chart limit; a seam for tests.
    virtual void ShowTrendToast(const CString& StrText);
    // The chart's list of indicators for kinds 10 ... 21 (entry kind - 9).
    CString GetTrendIndexName(int iKind) const;
    // The auction chart shows one day.
    void SwitchToOneDayForAuction();

public:
    // The latest price across the price region with its price and change boxes at the right
    // edge, or (when they would cover the newest minute) in the right value axis.
    void DrawRealtimePriceLine(CMemDCEx* pDC);
    // The lines the menu's options ask for: the limit prices (显示涨跌停价) and the average and
    // latest prices (显示均价当前价), each dotted across the chart with its name and price; a
    // price beyond the scale is named at the chart's edge instead.
    void DrawOptionPriceLines(CMemDCEx* pDC);
    void DrawRealtimePriceTag(CMemDCEx* pDC, CChartRegion* pAxisRegion);
    bool m_bLatestLabelOverlap = false;
    // The two boxes of a latest value at the right edge of rcArea, iWidth wide and h high: the
    // value's just above y and the change's under it (turned over at the area's edges).
    static void DrawLatestPriceBoxes(CMemDCEx* pDC, const CRect& rcArea, int y, int iWidth, int h,
                                     const CString& StrPrice, const CString& StrChange, COLORREF clr, COLORREF clrBack);

protected:
    // The price and change texts and their boxes' width; false without a latest price.
    bool GetLatestPriceTexts(float& fPrice, float& fRefer, CString& StrPrice, CString& StrChange, CDC* pDC,
                             int& iWidth);
    // ---- end sub-charts ----

    // ---- auxiliary curves ----
public:
    static BOOL IsBenchmarkIndex(const CMerch* pMerch);
    BOOL CreateRatioCurve();
    void UpdateRatioCurve();
    void UpdateLeadCurve();
    void ShowLeadCurve();
    void ShowIndexAuxCurves();
    void UpdateAuxCurves();
    void UpdateLongShortCurve();
    void UpdateRiseFallCurves();
    void UpdateVolumeRatioCurve();
    void UpdateBuySellForceCurves();
    BOOL CreateAuctionNodes();
    void UpdateAuctionNodes();
    BOOL GetAuctionWindow(CGmtTime& Start, CGmtTime& End);
    BOOL IsInAuctionWindow(const CGmtTime& Time);
    BOOL GetAuctionRange(CChartCurve* pCurve, float& fMin, float& fMax);
    BOOL GetAuctionVolumeRange(BOOL bUse, float& fMin, float& fMax);
    BOOL GetAuctionAxisObject(BOOL bPriceRegion, CPriceToAxisYObject& Object);
    BOOL RequestAuxData();
    BOOL RequestAuxPush();
    void TrimToShowRange(CNodeSequence* pNodes);
    BOOL ValidateSubIndexName();
    void SetActiveSubKind(int iKind)
    {
        m_setActiveSubKind.clear();
        m_setActiveSubKind.insert(iKind);
    }
    bool IsActiveSubKind(int iKind) const { return m_setActiveSubKind.count(iKind) != 0; }

    CChartCurve* m_pRatioCurve = nullptr;
    CChartCurve* m_pLeadCurve = nullptr;
    std::unique_ptr<CNodeSequence> m_pAuctionNodes;
    enum : UINT { kAuxPushPeriod = 120000 };

protected:
    // The plug-in records the center manager keeps for the merchandise (null: none).
    const std::vector<T_GeneralNormal>* GetGeneralRecords() const;
    const std::vector<T_MerchTrendIndex>* GetTrendIndexRecords() const;
    const std::vector<T_MerchAuction>* GetAuctionRecords() const;
    // Shares per lot of the merchandise's market, at least 1.
    float GetLotSize() const;
    // The price region's average line (its first curve carrying 0x40000), or null.
    CChartCurve* FindAverageCurve() const;
    // ---- end auxiliary curves ----
    // ---- input ----
public:
    enum : UINT {
        kMenuTrend = 416,
        kCmdShowIntervalStatistics = 9999,
        kCmdRiseFallAxis = 46007,
        kCmdFlashChart = 46058,
        kMsgTrendVolColorChanged = 0x64a,
        kMaxTrendDays = 10,
    };

    // Keys (the chart base's key handling calls these).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnKeyHome() override;
    void OnKeyEnd() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnKeySpace() override;
    // Ctrl+Left and Ctrl+Right page a K-line chart; the intraday chart has nothing to page.
    void OnKeyLeftAndCtrl(long lRepeat) override { (void)lRepeat; }
    void OnKeyLeftAndCtrl() override {}
    void OnKeyRightAndCtrl(long lRepeat) override { (void)lRepeat; }
    void OnKeyRightAndCtrl() override {}

    // Region callbacks (the view's CChartRegionViewParam face).
    virtual bool GetViewRegionRect(LPRECT pRect);
    virtual void OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                            int y, int iFlag);
    virtual void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                              int x, int y);
    virtual void OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y);
    virtual void OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y);
    virtual void OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest);
    virtual void OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow);
    virtual void OnCrossNoData(const CString& StrText, bool bShow);
    virtual void OnChartDBClick(CPoint pt, int iNodeIndex);
    virtual void OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand);
    virtual void* GetRegionParentIoView();
    virtual CString OnTime2String(int64_t iTime);
    virtual CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent);
    virtual CString OnGetChartGuid(CChartRegion* pRegion) { return GetChartGuid(pRegion); }
    virtual void OnSliderId(int iId, int iSteps);
    virtual bool GetTips(CPoint pt, CString& StrText, CString& StrTitle);
    virtual bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bUseLast, CString& StrPostfix);
    void OnRectIntervalStatistics(int iFirst, int iLast) override;
    bool ApplyAxisYType(bool bMainOnly) override;
    // The least half-span of the main value axis around the reference price: half the rows of
    // text the curves' height holds, in steps of the last decimal (whole units for prices
    // without decimals or from 1000 on).
    static float CalcMinHalfSpan(int iCurvesHeight, int iTextHeight, int iDecimals, float fRefer);
    // The percentage axis of a main region, every curve measured from its own base (CurveBase;
    // a curve without ECFOwnPriceBase from the dependent curve's): the curves' ranges, the
    // price range pAlways (low, high; may be null), pWithData once a curve has a range, and
    // fHalfSpan about the base, made symmetric about the base. Every curve gets the range
    // (cleared when there is none); false without one. pDrawnToRange (the index's ratio
    // sticks, scaled to a share of the range) gets the range but has no part in it.
    static bool SetPercentMainRange(CChartRegion* pMain, const std::function<bool(CChartCurve*, float&)>& CurveBase,
                                    const float* pAlways, const float* pWithData, float fHalfSpan,
                                    const CChartCurve* pDrawnToRange = nullptr);

    // The tip text of a node under the mouse and its title (empty text: no tip).
    CString GetNodeTipText(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node, CString& StrTitle);
    // The context menu 416 prepared for the main node data, before it pops up; null without it.
    CNewMenu* BuildTrendMenu(CNewMenu& Menu);

    // The floating data window.
    void InitCtrlFloat(CGridCtrl* pGrid) override;
    void InitFloatGridTitles(CGridCtrl* pGrid);
    void SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals) override;
    void SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPricePrevClose, float fCursorValue, CString StrDate,
                      CString StrTime, long lDecimals) override;
    void UpdateFloatPriceTitles();
    void ClipGridCtrlFloat(CRect& rc) override;

    // Commands and options.
    void OnMenuCommand(UINT nId);
    void OnSubIndexMenu(UINT nId);
    void OnUpdateSubIndexMenu(CCmdUI* pCmdUI) { (void)pCmdUI; }
    void OnShowIntervalStatistics();
    bool CalcRiseFallMaxPrice(float& fHigh, float& fLow) override;
    bool IsShowRiseFallMax() override { return m_bShowRiseFallMax != FALSE; }
    bool IsShowAvgPrice() override { return m_bShowAvgNewPrice; }
    BOOL IsKindOfIoViewTrend() override { return TRUE; }

    BOOL m_bMouseTrack = FALSE;
    BOOL m_bMouseHover = FALSE;
    CStringArray m_aStrIndexMenu;
    std::map<int, CString> m_mapSubIndexMenu;
    CNodeData m_MenuNode;  // the node the context menu was opened on
    CGridCellBase* m_pCellFloatLastTitle = nullptr;
    bool m_bFloatCtrlInited = false;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    // The buttons that did not fit the row, as a menu above the "更多" button.
    void ShowMoreBtnsMenu(T_MerchNodeUserData* pMain);
    // The economic-calendar tip of the mark under the point (hidden off the marks).
    void ShowEconomicTipAt(CPoint point);
    // The button row's commands (3000 ... 3021) go to the row; the others to the chart.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override { return OnTrendBtnCommand(wParam, lParam); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVolColorChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The interval statistics dialog over m_aIntervalKLines.
    virtual void RunIntervalDialog();
    // Adding a comparison merchandise: the merchandise the user chose, null when none.
    virtual CMerch* ChooseCmpMerch();
    // The flash chart page of the merchandise.
    virtual void OpenFlashChart(CMerch* pMerch);
    // The note pad at an information mine's time.
    virtual void ShowMineNotePad(const CGmtTime& Time);
    // The frame's default handling of a double click.
    virtual void ForwardChartDoubleClick(CPoint pt, int iNodeIndex);
    // Writes an option of the view to the etc settings.
    void WriteTrendOption(const wchar_t* pszKey, BOOL bValue);
    // The redraw of the main region after an option changed.
    void RedrawTrendMain();
    CMerch* TrendMainMerch() const;
    void PlaceTrendCross(int iIndex, bool bMoveFloat);
    // Copies the bars first..last of the main record's bars into the interval; false when
    // fewer than two remain.
    bool TakeIntervalKLines(int iFirst, int iLast);

    struct T_TrendBridge {
        CIoViewTrend* pView;
        IIoViewBase* pFace;
        IChartRegionData* pRegionData;
    } m_TrendBridge{};
    // ---- end input ----
};
