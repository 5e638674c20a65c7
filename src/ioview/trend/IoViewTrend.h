// The intraday time-sharing chart. For now the frame only needs its kind (a chart view);
// the chart comes with the intraday trend views.
#pragma once

#include "ioview/chart/IoViewChart.h"
#include "dialog/news/DlgEconomicTip.h"
#include "quotemodel/MerchData.h"

#include <functional>
#include <map>
#include <vector>

class CMemDCEx;
class CRegion;
class CChartRegion;
struct CAxisDivide;

class CIoViewTrend : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrend)
public:
    CIoViewTrend() = default;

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

    void OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind);
    void DrawLandMines(CMemDCEx* pDC);
    void DrawAuctionChart(CMemDCEx* pDC, CChartRegion* pRegion);
    BOOL IsReserveOpenColumn();
    void DrawOpenColumnLine(CMemDCEx* pDC);
    bool IsAuctionChartSelected();
    void DeleteMenuSubRegion();
    void DeleteMenuCurve();

    // Information mines of the shown merchandise, newest first (the view's copy).
    std::map<CString, std::vector<T_LandMineTitle>, std::greater<CString>> m_mapLandMine;  // shared state
    std::map<CString, CRect> m_mapLandMineRect;  // mark of each mine time at the last drawing
    // The value divisions last computed for the price region and the sub-regions.
    CArray<CAxisDivide, CAxisDivide&> m_aMainYAxisDivide;  // shared state
    CArray<CAxisDivide, CAxisDivide&> m_aSubYAxisDivide;   // shared state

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

    // wired at merge: GetCurTrendKind
    virtual int TrendKindForDraw() { return 22; }
    // wired at merge: DrawRealtimePriceLine
    virtual void DrawRealtimePriceLineForDraw() {}
    // wired at merge: DrawRealtimePriceTag
    virtual void DrawRealtimePriceTagForDraw(CChartRegion* pRegion, CMemDCEx* pDC) { (void)pRegion, (void)pDC; }
    // wired at merge: IsBenchmarkIndex
    virtual bool IsBenchmarkIndexForDraw(CMerch* pMerch) { (void)pMerch; return false; }
    // wired at merge: UpdateTrendBtnCheck
    virtual void UpdateTrendBtnCheckForDraw() {}
    // wired at merge: m_aTrendBtn / m_iCurTrendBtn -- the control ids of the button row
    virtual std::vector<int> TrendBtnIdsForDraw() { return {}; }
    virtual int CurTrendBtnForDraw() { return 1; }
    // wired at merge: m_pAuctionNodes, GetAuctionWindow, GetAuctionAxisObject -- the auction nodes
    virtual void DrawAuctionNodesForDraw(CMemDCEx* pDC, CChartRegion* pRegion, const CRect& rcStrip)
    {
        (void)pDC, (void)pRegion, (void)rcStrip;
    }
    // ---- end region drawing ----

    // ---- multi-day display ----
public:
    void SetTrendMultiDay(int iDays, unsigned long bReset, unsigned long bRequest) override;
    long GetTrendMultiDay() override { return m_iTrendDayCount; }
    void SetTimePeriod(BOOL bOn);
    BOOL HasMainMerch();
    BOOL GetCurSessionTime(CGmtTime& Open, CGmtTime& Close);
    BOOL GetShowTimeRange(CGmtTime& Start, CGmtTime& End);
    void RequestTrendKLine(T_MerchNodeUserData* pData);
    void RequestMoreTrendDays();
    void RequestCmpMerchData(CMerch* pMerch);
    void UpdateTrendTitle();
    // The session span that holds Now: open/close of that session; bFromOpen makes the first
    // span start at the day's open rather than its initial time; bSpanEnd answers the span's
    // end (next open or the close) instead of the session's close.
    static BOOL FindSessionSpan(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, bool bFromOpen, bool bSpanEnd,
                                CGmtTime& Open, CGmtTime& Close);

    int m_iTrendDayCount = 1;  // shared state
    CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&> m_aTrendMultiDayIOCTimes;
    BOOL m_bTimePeriod = FALSE;

protected:
    // Adds the trading days of day bars [iFirst, iLast] (newest first) older than the list's
    // last day; answers the oldest day's initial time found (Start unchanged when none).
    void AddTradingDaysFromDayBars(CMerch* pMerch, int iFirst, int iLast, CGmtTime& Start);
    // The last day bar that is a previous day of the current trading day; -1 when none.
    int LastPreviousDayBar(T_MerchNodeUserData* pData);
    void SendMinuteKLineRequest(CMerch* pMerch, const CGmtTime& Start, const CGmtTime& End);
    // wired at merge: GetCurTrendKind
    virtual int TrendKindForMultiDay() { return TrendKindForDraw(); }
    // wired at merge: ApplyTrendBtnKind (with m_iCurTrendBtn = 1)
    virtual void SelectSecondTrendBtnForMultiDay() {}
    // wired at merge: GetTrendDataTimeRange
    virtual BOOL GetTrendDataTimeRangeForMultiDay(T_MerchNodeUserData* pData, CGmtTime& Start, CGmtTime& End)
    {
        (void)pData, (void)Start, (void)End;
        return FALSE;
    }
    // ---- end multi-day display ----

    // ---- history trend ----
public:
    void SetHistoryTime(CGmtTime Time);
    CString GetHistroyTitle(CGmtTime Time);
    void SetHistoryFlag(unsigned long ulFlag);

    BOOL m_bHistoryTrend = FALSE;                     // shared state
    CGmtTime m_TimeHistory{1971, 1, 1, 1, 1, 1};      // shared state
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
};
