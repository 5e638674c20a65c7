// The K-line chart view: the bars of one main merchandise in one cycle (1 minute to a year,
// user minutes and user days), adjusted for ex-rights events, with overlaid merchandise,
// indicator sub regions, marks and signals.
//
// The class is spread over files by concern: IoViewKLine.cpp (construction, settings,
// activation), IoViewKLineData.cpp (requests and the answers of the center manager),
// IoViewKLineCycle.cpp (cycles, merging, rights adjustment, bar times and the special
// indicator's timer).
#pragma once

#include "centerhub/IoViewListner.h"
#include "indicalc/FormulaLib.h"
#include "indicalc/SpecialIndex.h"
#include "quotemodel/MerchData.h"
#include "ioview/chart/ChartUpdateMsg.h"
#include "ioview/chart/IndexSnapshoot.h"
#include "ioview/chart/IoViewChart.h"
#include "plotcore/ChartCurve.h"
#include "quotemodel/MerchKLineNode.h"
#include "ioview/kline/KLineStrategy.h"
#include "indicalc/SpecialIndex.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <map>
#include <memory>
#include <vector>

class CMPIChildFrame;
class CChartDrawer;
class CNewMenu;

class CFormularContent;
class CMmiCommBase;
struct T_IndexOutArray;
namespace Gdiplus { class Image; }

// The colour of the previous-close line, shared by every K-line view.
extern COLORREF g_clrKlinePrePrice;

class CIoViewKLine : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewKLine)
public:
    // "导出数据" writes the main series (32781).
    bool CanExportChartData() const override { return GetExportChartNodes() != nullptr; }
    enum : UINT {
        kTimerMerchChanged = 45536,  // 50 ms after a merchandise change: the board index
        kMsgChartUpdate = WM_CHART_UPDATE,
        kCmdCycleFirst = 32790,      // cycle commands: 32790 + cycle
        kCmdCycleLast = 32803,
        kCmdCycleMore = 32804,
    };
    enum { kShowNodeNumDefault = 150, kShowNodeNumMin = 5, kShowNodeNumMax = 10000 };
    // The superimposed lines' reference bar: this many bars before the end of the main bars.
    enum { kSuperimposedReferBack = 500 };
    // The mark images: 27 slots of the chart's marks and one more.
    enum { kMarkImageCount = 28 };

    CIoViewKLine();
    ~CIoViewKLine() override;

    // ---- class, state and persistence (IoViewKLine.cpp) -------------------------------------------
    int FromXmlInChild(TiXmlElement* pElement) override;
    int FromIoViewMemoryCache() override;
    CString ToXmlInChild() override;
    CString ToXmlEleInChild() override;
    void DoFromXml() override;
    void InitialShowNodeNums() override;
    void DoInitNoXml() override;
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void ClearLocalData(unsigned long ulAll) override;
    BOOL IsKindOfIoViewKLine() override { return TRUE; }
    int IsKLineChart() override { return 1; }
    // An indicator was added (kind 0) or removed (kind 1): the snapshot records the regions'
    // indicators. Always true.
    bool OnIndexParamChanged(int iKind, T_IndexParam* pParam);
    // The frame's tool bar shows which indicators the K-line page's view has.
    void TellFrameIndexesChanged();
    void OnIndexParamAdded(T_IndexParam* pParam) override { OnIndexParamChanged(0, pParam); }
    void OnIndexParamRemoved(T_IndexParam* pParam) override { OnIndexParamChanged(1, pParam); }
    // The bars shown: m_iShowNodeNum from the chart's node number and the blank space.
    static int CalcShowNodeNum(int iXmlNodeNumber, float fKLineSpace);
    CIndexSnapshoot& GetIndexSnapshoot() { return m_IndexSnapshoot; }
    Gdiplus::Image* GetMarkImage(int iSlot) const
    {
        return iSlot >= 0 && iSlot < kMarkImageCount ? m_aMarkImages[iSlot] : nullptr;
    }

    // The K-line drawing style every K-line view shares (0 to 5; others are kept in range).
    enum { kKLineStyleFirst = 0, kKLineStyleLast = 5 };
    static int GetKLineDrawStyle() { return s_iKLineDrawStyle; }
    static void SetKLineDrawStyle(int iStyle);

    // ---- data requests and updates (IoViewKLineData.cpp) -----------------------------------------
    void RequestViewData() override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override;
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataLandMineUpdate(CMerch* pMerch) override;
    void OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName) override;
    void OnVDataStrategyData(const char* pszData) override;
    void OnVDataForceUpdate() override;
    void OnWeightTypeChange() override;
    BOOL IsAttendCloudIndexData() override { return TRUE; }
    void OnKlineOutlineShowRange(const CArray<CKLine>* pShown, int iFirst, int iLast) override;
    void OnKlineOutlineRequestMore() override;
    void OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData) override;
    void RequestWeightData();
    void OnMerchChangedTimer(CMerch* pMerch);
    void SetRequestNodeFlag(unsigned long ulFlag) { m_ulRequestNodeFlag = ulFlag; }
    unsigned long GetRequestNodeFlag() const { return m_ulRequestNodeFlag; }
    const CString& GetLastCloudIndexName() const { return m_StrLastCloudIndex; }
    // The bars asked for a node: (bars to show - blank space) x base bars per bar, doubled,
    // then kept within 300..10000.
    static int CalcRequestKLineCount(int iShowNodeNum, int iKLineSpace, int iScale);

    // ---- cycles, merging and rights adjustment (IoViewKLineCycle.cpp) ------------------------------
    E_NodeTimeInterval GetTimeInterval() const;
    // The main merchandise's node data (the first), or null.
    T_MerchNodeUserData* GetMainData() const
    {
        return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    }
    void SetTimeInterval(T_MerchNodeUserData* pData, E_NodeTimeInterval eInterval);
    void SetNodeTimeInterval(T_MerchNodeUserData* pData, E_NodeTimeInterval eInterval, E_NodeTimeInterval eBase);
    void SetAllNodesInterval(E_NodeTimeInterval eInterval);
    void OnUserCircleChanged(E_NodeTimeInterval eInterval, int iCount);
    void SwitchNextTimeInterval();
    static E_NodeTimeInterval GetNextTimeInterval(E_NodeTimeInterval eInterval);
    // The minutes a cycle tells the main frame (the user minutes for 6, 7 and 10).
    static int GetCycleFrameMinutes(E_NodeTimeInterval eInterval, int iUserMinutes);
    void KLineCycleChange(UINT nCycle) override;
    void SetWeightType(E_WeightType eType) override;
    // The weight button's caption of a weight type: "前复权", "后复权", "不复权".
    static CString GetWeightTypeCaption(E_WeightType eType);
    void OnIntervalTimeChange(const CGmtTime& Begin, const CGmtTime& End) override;
    // Virtual: the indicator tests stand without a market, on bars they set themselves.
    virtual int UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool bForce);
    int UpdateSubMerchKLine(T_MerchNodeUserData* pData, bool bForce);
    int GetShowTimeRange(CGmtTime& TimeFirst, CGmtTime& TimeLast);
    // 0 equal, 1 only the last bar changed (or a full window of 10000 moved by one), 2 one bar
    // appended, 3 anything else.
    static int CompareKLines(const CArray<CKLine, const CKLine&>& aOld, const CArray<CKLine, const CKLine&>& aNew);
    // The bars of a cycle from its base bars (already adjusted); false for a cycle that makes
    // no bars.
    static bool MergeToCycle(const CMerch* pMerch, E_NodeTimeInterval eInterval, int iUserMinutes, int iUserDays,
                             const CArray<CKLine, const CKLine&>& aSrc, CArray<CKLine, const CKLine&>& aDst);
    // The blank bars at the right of the chart, and a value kept at the smallest blank space.
    static int GetKLineSpace();
    static float ClampKLineSpace(float fSpace);

    // ---- update timing and bar time arithmetic (IoViewKLineCycle.cpp) ------------------------------
    // Virtual: the tests stand without a market clock.
    virtual void ResetSaneIndexTimer();
    void ClearSaneIndexState(int iKeepMerchs);
    static int GetKLineUpdateTime(CMerch* pMerch, CAbsCenterManager* pCenter, const CGmtTime& TimeBar,
                                  E_NodeTimeInterval eInterval, int iUserMinutes, bool& bNeedTimer, CGmtTime& TimeNext,
                                  bool& bPassed, bool bExact);
    int GetSaneNodeTip(CString& StrTip, int iIndex);
    static int GetMinuteAlignBase(E_NodeTimeInterval eInterval, int iUserMinutes);
    int64_t GetCycleBarEndTime(int64_t iTime, int iMinutes);
    // Whether the trading day of the time is the last of its month, quarter or year.
    static bool IsFutureMerch(const CMerch* pMerch);
    static bool BeLastTradeDayInPeriod(const CMerch* pMerch, const CGmtTime& Time, int iMonths);

    // ---- state shared by the K-line parts --------------------------------------------------------
    int m_iShowNodeNum = kShowNodeNumDefault;  // bars across the main region, blank space included
    BOOL m_bForceUpdate = FALSE;
    BOOL m_bShowTrendIndex = FALSE;
    BOOL m_bShowSaneIndex = FALSE;
    BOOL m_bShowFalcorIndex = FALSE;
    BOOL m_bRecalcSaneHistory = FALSE;
    // The main region's price range as last computed; the first pair means none yet.
    float m_fMaxPrice = 3.4028235e38f;
    float m_fMinPrice = 1.1754944e-38f;
    int m_iPrePriceMode = 0;                          // "KlinePrePrice"
    CFormularContent* m_pClrKLineFormula = nullptr;  // not owned
    std::unique_ptr<T_IndexOutArray> m_pClrKLineOut;
    CFormularContent* m_pTradeFormula = nullptr;     // the trade-system formula, the library's
    std::unique_ptr<T_IndexOutArray> m_pTradeFormulaOut;
    std::unique_ptr<CExpertTrade> m_pExpertTrade;
    CIndexSnapshoot m_IndexSnapshoot;
    int m_iPickSubRegion = 0;                         // "PickSubRegion"
    CRect m_rcLastAxisLayout;
    CPriceToAxisYObject m_PriceToAxisY;
    int m_iKlineDrawStyle = 0;                        // "KlineDrawStyle"
    COLORREF m_clrKlineDrawLine = 0xff000000;         // "KlineDrawLineColor": kept, not drawn
    CStringArray m_aIndexNames;
    BOOL m_bSaneTimerOn = FALSE;
    CGmtTime m_SaneNextUpdateTime{-1};
    std::unique_ptr<T_IndexOutArray> m_pSaneEmaOut;
    CArray<T_SaneIndexNode, T_SaneIndexNode&> m_aSaneIndexNodes;
    // Merchandise whose newest special value was completed at a bar close.
    CArray<CMerch*, CMerch*> m_aSaneMerchs;
    float m_fSaneAccuracy = 0, m_fSaneProfit = 0;     // the special indicator's statistics
    CArray<CKLine, const CKLine&> m_aIntervalKLines;
    float m_fIntervalPreClose = 0;
    LandMineMap m_LandMines;
    std::map<T_MerchNodeUserData*, CGmtTime> m_LandMineReqTimes;
    StrategyRecordMap m_StrategyData;                // by trade time
    int m_bShowPriceVolumeProfile = 0;
    CString m_strPendingClrFormula;                   // "COLOR_FOMULAR" not yet applied
    bool m_bSaveUserNodeNum = true;
    bool m_bShowVGridLine = false;
    bool m_bShowHGridLine = true;
    CKLine m_KLineCross;
    unsigned long m_ulRequestNodeFlag = 0;
    bool m_bLoadedFromXml = false;         // the view was read from its element
    bool m_bDefaultIndexesPending = false;  // made without its element: the default indicators wait
    // The cycle length in minutes of the view last read, for the user-cycle dialog.
    static int GetFrameCycleMinutes() { return s_iFrameCycleMinutes; }
    static void SetFrameCycleMinutes(int iMinutes) { s_iFrameCycleMinutes = iMinutes; }

protected:
    // Every request passes here: through the view base, or straight to the center manager
    // (information mines). A seam for tests.
    virtual void SendViewRequest(CMmiCommBase& Req, bool bDirect);
    void LoadMarkImages();
    void FreeMarkImages();
    void CreateMainCurves(T_MerchNodeUserData* pData);
    void ApplyPendingColorFormula();
    // The special indicator brought up to date after new merged bars (true when a redraw is due).
    bool UpdateSaneIndex(const CArray<CKLine, const CKLine&>& aOldMerged, T_MerchNodeUserData* pData);
    void TellFrameCycleMinutes(T_MerchNodeUserData* pData);
    // The snapshot takes the indicators shown for the merchandise type and cycle.
    void RecordIndexSnapshoot();

    Gdiplus::Image* m_aMarkImages[kMarkImageCount] = {};

private:
    CString m_StrLastCloudIndex;
    static int s_iKLineDrawStyle;
    static int s_iFrameCycleMinutes;

    // ---- indicators ----
public:
    enum : UINT {
        kCmdAddSubRegion = 32782,
        kCmdDelSubRegion = 32783,
        kCmdDelSelectedIndex = 32784,
        kCmdClearRegionIndex = 32815,
        kCmdOverlayIndex = 32819,
        kCmdIndexMenuFirst = 34201,  // the indicator-name menu: 34201 + list position
        kCmdIndexMenuLast = 34401,
        kCmdSpecialFirst = 34402,
        kCmdStelmar = 34404,
        kCmdFalcor = 34405,
        kCmdSpecialLast = 34425,
        kCmdKorvaneFirst = 57000,
        kCmdKorvaneLast = 57100,
        kCmdChooseColorKLine = 35103,
        kCmdChooseTradeFormula = 35104,
    };
    static constexpr const wchar_t* kStelmarName = L"Stelmar指标";
    static constexpr const wchar_t* kFalcorName = L"Falcor";
    static constexpr const wchar_t* kKorvaneGroup = L"Korvane特色指标";
    static constexpr const wchar_t* kSeparatorName = L"Seperator";

    // Placing, finding and removing indicators (IoViewKLineIndex.cpp).
    using CIoViewChart::CheckIndexExist;  // exact, the main record only
    void AddSubRegionByName(const CString& StrName, unsigned long a, unsigned long b, unsigned long c, int d) override;
    void DelSubRegionByName(const CString& StrName, bool bRedraw) override;
    void AddIndexToMainRegion(const CString& StrName) override;
    void DelMainRegionByName(const CString& StrName) override;
    void RemoveIndexByName(const CString& StrName);
    void ClearSelectedRegionIndex();
    void RemoveRegionIndexes(CChartRegion* pRegion, bool bClearExpert, bool bAll);
    void ChangeIndexToMainRegion(const CString& StrName) override;
    void ReplaceIndex(const CString& StrOld, const CString& StrNew, unsigned long a, unsigned long b, bool bStrict);
    void ShowIndexInSubRegion(const CString& StrName, bool bAllowDuplicate, int iPosition);
    void ReplaceRegionIndex(const CString& StrName, CChartRegion* pRegion);
    void AddIndexGroup(CString StrGroup) override;
    void GetCurrentIndexNameArray(CStringArray& aNames);
    void GetAllowIndexNames(CChartRegion* pRegion, CStringArray& aNames, bool bExclude);
    void StepSubRegionIndex(bool bBackward);
    void AddSubRegionWithIndex();
    void DelCurrentSubRegion();
    void DelSelectedIndex();
    void RemoveUnsuitableIndexes(bool bDeleteEmpty, bool bShowReasons, bool bNestSize, bool bRedrawAll);
    T_IndexSnapshootList TakeIndexSnapshot();
    void ApplyIndexSnapshot();
    void RefreshIndexesForMerch(CMerch* pPrevious);
    // A view made without its element shows MA over the bars and VOL and MACD below, once it
    // has its merchandise and as long as it shows no indicator of its own.
    void ApplyDefaultIndexes();
    // The tick and margins the view draws beside each value-axis label.
    int GetYAxisLabelInset() const override { return 10; }
    int AddShowIndex(const CString& StrName, unsigned long ulReplaceMain, unsigned long ulFollowMerch,
                     unsigned long ulIgnored) override;
    // The indicators, the colour K-line and the trade system of the main record after its bars
    // changed. iChange is what CompareKLines answered for the old and new bars: 1 (only the
    // newest bar changed) and 2 (one bar appended) compute the newest bars only wherever the
    // result is the same as a whole computation; anything else computes everything.
    void UpdateMainIndexes(T_MerchNodeUserData* pData, int iChange, int iFirst, int iCount);
    const CString& GetMainIndexName() const { return m_StrMainIndexName; }
    int GetPickSubRegion() const { return m_iPickSubRegion; }
    void SetPickSubRegion(int i) { m_iPickSubRegion = i; }

    // Indicator menus, dialogs, colour K-lines and trade systems (IoViewKLineIndexMenu.cpp).
    int BuildAllIndexMenu(CNewMenu* pMenu);
    void OnAllIndexMenu(UINT nId);
    void ChooseColorKLineByDialog();
    void ChooseTradeFormulaByDialog();
    void SetColorKLine(CFormularContent* pFormula, bool bRecompute);
    void ClearColorKLine(bool bRedraw);
    void SetTradeFormula(CFormularContent* pFormula, bool bRecompute);
    void ClearTradeFormula(bool bRedraw);
    void ApplyColorKLineColors(T_MerchNodeUserData* pData, int iFirst, int iCount);
    void OverlayIndexByDialog();
    void SyncOverlayCurveStyle();
    void EnableCommandUI(CCmdUI* pCmdUI);
    CFormularContent* GetClrFomular() override { return m_pClrKLineFormula; }
    CFormularContent* GetTradeFormula() const { return m_pTradeFormula; }
    const T_IndexOutArray* GetClrKLineOut() const { return m_pClrKLineOut.get(); }
    const T_IndexOutArray* GetTradeFormulaOut() const { return m_pTradeFormulaOut.get(); }
    const CStringArray& GetMenuIndexNames() const { return m_aMenuIndexNames; }
    bool GetShowClrKLineFlag() override { return GetClrFomular() != nullptr; }
    CString GetClrKLineName() override { return GetClrFomular() ? GetClrFomular()->name : CString(); }

    // Special and cloud indicators (IoViewKLineSpecial.cpp).
    void ShowStelmarIndex();
    void ShowFalcorIndex();
    void OnSpecialIndexMenu(UINT nId);
    void OnSaneIndexTimer(UINT nId) override;
    bool GetSaneIndexNode(int iIndex, T_SaneIndexNode& Node) override;
    bool GetShowSaneIndexFlag() override { return m_bShowSaneIndex != FALSE; }
    void SetShowSaneIndexFlag(bool b) override { m_bShowSaneIndex = b ? TRUE : FALSE; }
    bool GetShowFalcorIndexFlag() override { return m_bShowFalcorIndex != FALSE; }
    void SetShowFalcorIndexFlag(bool b) override { m_bShowFalcorIndex = b ? TRUE : FALSE; }
    CString GetStelmarShowName() const;
    int BuildStelmarIndexMenu(CNewMenu* pMenu);
    int BuildKorvaneIndexMenu(CNewMenu* pMenu);
    void GetKorvaneIndexNames(CStringArray& aNames);
    void OnKorvaneIndexMenu(UINT nId);
    // The strategy banner's server-defined formulas: shown, hidden, and its rotation index.
    void ShowVirtualCloudIndexes();
    void HideVirtualCloudIndexes();
    int AddVirtualCloudIndex(bool bShow);
    CArray<T_SaneIndexNode, T_SaneIndexNode&>& GetSaneIndexNodes() { return m_aSaneIndexNodes; }
    const CArray<CMerch*, CMerch*>& GetSaneCompletedMerchs() const { return m_aSaneMerchs; }
    // The timer of the newest bar was started for a bar closing at Time.
    void SetSaneBarCloseTime(const CGmtTime& Time)
    {
        m_SaneNextUpdateTime = Time;
        m_bSaneTimerOn = TRUE;
    }
    bool IsSaneTimerRunning() const { return m_bSaneTimerOn != FALSE; }
    // A cycle was set: every merchandise may be completed again.
    void ClearSaneCompletedMerchs() { m_aSaneMerchs.RemoveAll(); }

    // What the strategy banner tells the cloud indicators.
    struct T_VirtualCloudBanner {
        CFormularContent* pFormula = nullptr;  // the strategy formula (kind 4, a cloud one)
        CMerch* pMerch = nullptr;
        CString* pPendingIndex = nullptr;      // emptied once shown or hidden
        bool bRotationIndex = false;
        CString StrRotationIndex;              // the rotation index's name
        CString StrCloudId;                    // the strategy's cloud identifier
    };

protected:
    int RemoveIndexByFormula(CChartRegion* pRegion, int iFlag, int iAll) override;
    // Seams of the view's surroundings, each answering what the program would.
    // The banner of the rotation strategy (m_StrategyBar), when it is bound.
    virtual bool GetVirtualCloudBanner(T_VirtualCloudBanner& Banner);
    // The formulas the library holds for a strategy (for one merchandise code, or all).
    virtual void GetVirtualCloudFormulas(const CString& StrCloudId, const CString& StrCode,
                                         std::vector<CFormularContent*>& aOut);
    // ClearStrategyCurves, SetExpertTrade, the ZLMM alarm refresh and the strategy banner
    // command 2 (seams of the indicator tests).
    virtual void ClearStrategyCurvesHook();
    virtual void SetExpertTradeHook(int iType);
    virtual void RefreshZlmmAlarmHook();
    virtual void StrategyBannerCommandHook(int iCommand, int iValue, const CString& StrText);
    // The formula choosers (the colour K-line or trade-system chooser, the formula manager);
    // the formula chosen or null.
    virtual CFormularContent* ChooseFormulaByDialog(int iMode);
    virtual CFormularContent* ChooseFormulaByManager();
    // A Yes/No question: IDYES or IDNO.
    virtual int AskQuestion(const CString& StrText);
    // The server's time and whether the merchandise's market has closed for the day.
    virtual CGmtTime GetSaneServerTime();
    virtual bool IsSaneMarketClosed(CMerch* pMerch);
    virtual void StopSaneIndexTimer();

private:
    T_MerchNodeUserData* IdxFirstRecord() const;
    bool IdxIsIndexMerch() const;
    CFormularContent* IdxFindFormula(const CString& StrName) const;
    bool IdxIsShownIn(const CString& StrName, CChartRegion* pRegion) const;
    void IdxRedrawMain(bool bInvalidate);
    void IdxRedrawWhole();
    void IdxReselectSubRegion();
    void IdxComputeOut(CFormularContent* pFormula, std::unique_ptr<T_IndexOutArray>& pOut,
                           T_MerchNodeUserData* pData, int iChange);
    CChartDrawer* IdxPriceDrawer() const;
    bool IdxSaneCalcLatest(T_MerchNodeUserData* pData, bool bFutures, bool& bDone);

    CString m_StrMainIndexName;
    CStringArray m_aKorvaneIndexNames;
    // ---- end indicators ----

    // ---- keys, zoom, commands and data window ----
public:
    enum : UINT {
        kCmdWeightFirst = 34807,  // 前复权, 后复权, 不复权
        kCmdWeightLast = 34809,
        kCmdIntervalStatistics = 9999,
        kCmdStrategyBarSwitch = 34509,
        kMsgTitleBarCommand = 0x644,
        kMenuKLineRegion = 149,
        kMenuLineStyle = 63079,
        kKLineWidth = 8,  // the bar width of the K-line parameter record
    };
    // Float-window rows (column 0 captions, column 1 values).
    enum {
        kFloatRowTime = 0, kFloatRowValue, kFloatRowOpen, kFloatRowHigh, kFloatRowLow, kFloatRowClose,
        kFloatRowVolume, kFloatRowAmount, kFloatRowRise, kFloatRowAmplitude, kFloatRowTurnover, kFloatRowCount
    };

    bool m_bFloatInitialized = false;

    // Zoom steps and the linked views.
    int ZoomOutKLines();
    int ZoomInKLines();
    void ApplyCycleToLinkedViews(UINT nCmd, int iFlag);
    void ShowViewToolBar(bool bShow);

    // The one road that changes the shown range; false when the range cannot be shown.
    bool ApplyShowRange(T_MerchNodeUserData* pData, int iFirst, int iCount, bool bNewestShownBefore, bool bRedraw);
    // Whether the last shown bar is the newest bar (also when nothing is shown).
    static bool IsNewestBarShown(const T_MerchNodeUserData* pData);

    // Keys.
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyHome() override;
    void OnKeyEnd() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyLeftAndCtrl(long lStep) override;
    void OnKeyLeftAndCtrl() override { OnKeyLeftAndCtrl(1); }
    void OnKeyRightAndCtrl(long lStep) override;
    void OnKeyRightAndCtrl() override { OnKeyRightAndCtrl(1); }
    void OnKeySpace() override;
    void GetCrossKLine(CKLine& KLine) override;
    void SetCrossKLine(CKLine KLine) override;
    void OnRectIntervalStatistics(int iFirst, int iLast) override;
    void OnRectZoomOut(int iFirst, int iLast) override;
    void DragMoveKLine(int iOffset) override;
    void SetWeightTypeByCommand(UINT nId);
    void PostCrossPosition();
    afx_msg void SyncCrossOnMouseMove(UINT nFlags, CPoint point);
    // A click goes to the strategy banner and marks first, then to the chart.
    afx_msg void OnStrategyLButtonDown(UINT nFlags, CPoint point) { ShowStrategyInfoAtPoint(nFlags, point.x, point.y); }

    // Commands and messages.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMenu(UINT nId);
    afx_msg void OnKLineShowMenu(UINT nId);
    afx_msg void OnAxisMenu(UINT nId);
    afx_msg void OnIntervalStatistics();
    afx_msg void OnStrategyBarSwitch();
    afx_msg LRESULT OnTitleBarCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChartUpdateMessage(WPARAM wParam, LPARAM lParam);
    int SetRightSpace(float fBars);
    int ShiftShowCountByPixels(int iPixels, bool bFewer);

    // The floating data window.
    void InitCtrlFloat(CGridCtrl* pGrid) override;
    void InitFloatGridCells(CGridCtrl* pGrid);
    void SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals) override;
    void SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrev, float fCur, CString StrDate, CString StrTime,
                      long lDecimals) override;
    void SetFloatToLatestData() override;
    void ClipGridCtrlFloat(CRect& rc) override;
    // The circulating shares of a stock on the bar's day; 0 (shares 0) when unknown.
    static int GetCirculatingSharesAt(CMerch* pMerch, const CKLine& KLine, float& fShares);
    bool GetBarAndPrevClose(int iFull, CKLine& KLine, float& fPrevClose) const;

protected:
    // The value dialog of the axis menu: IDOK with the value and the check box, else IDCANCEL.
    struct T_AxisValueAsk {
        CString StrCaption, StrPrompt, StrRange;
        float fBound = 0;
        bool bBoundIsMinimum = true;
        float fValue = 0;
        bool bChecked = false;
        bool bShowCheck = true;
    };
    virtual int AskAxisValue(T_AxisValueAsk& Ask);
    // The modal interval statistics dialog over m_aIntervalKLines.
    virtual void RunIntervalDialog();
    // The user-cycle count dialog (kind 6 minutes, 7 days): IDOK with the count. Without the
    // dialog the count is 1.
    virtual int AskUserCycle(int iKind, int& iCount);
    // Pop-ups of the title bar and the line-style menu; the chosen command (0: none).
    virtual UINT TrackKLinePopup(CMenu* pPopup, CPoint ptScreen, UINT nFlags);
    // The stock chooser for an overlay (false: nothing chosen), the chart data export, the
    // quant statistics dialog over m_aIntervalKLines from bar iBegin, the intraday recall of a
    // day bar. The investment diary opens the diary popup for the chart's merchandise.
    virtual bool ChooseOverlayMerchs(CArray<CMerch*, CMerch*>& aMerchs);
    virtual void ExportChartDataHook();
    virtual void RunQuantDialogHook(T_MerchNodeUserData* pData, int iBegin);
    virtual void ShowHistoryTrendHook(const CKLine& KLine);
    virtual void OpenInvestDiaryHook();

private:
    int CrossNodeCount() const;
    void RepaintZoomed();
    CGmtTime CrossBarTime();
    void KeepCrossOnBar(const CGmtTime& CrossTime);
    bool FlyCrossTo(int iIndex);
    void DrawCrossAndRedraw();
    void MarkAllRegionsDirty();
    void CopyIntervalKLines(int iBegin, int iEnd);
    void GetIntervalNodeRange(int& iBegin, int& iEnd);
    void SaveKLineParamAndRedraw();
    void RepaintMain();
    bool PlaceZoomWindow(T_MerchNodeUserData* pData, int iCount, bool bCrossCentred, int& iFirst, int& iShown);
    void DoCycleCommand(UINT nId);
    void DoLineStylePopup();
    // The title bar's indicator pop-up (the special indicators first, else all); the items offered.
    int TrackTitleIndexMenu(bool bSpecialFirst, CPoint ptScreen);
    void AddOverlayByChooser();
    void RunQuantStatistics();
    void ShowHistoryRecall();
    void WiredUpdateFloatGridCaptions(bool bFuture, bool bStockLike);
    DECLARE_MESSAGE_MAP()
    // ---- end keys, zoom, commands and data window ----

    // ---- region callbacks, tips, region menu and overlays ----
public:
    // The regions' questions and reports (the view's region parameters).
    bool GetViewRegionRect(LPRECT pRect) override;
    void OnPickChart(CChartRegion* pRegion, int x, int y, int iFlag) override;
    void OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int iFlag) override;
    void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                      int y) override;
    void OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) override;
    void OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override;
    void OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest) override;
    void OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow) override;
    void OnCrossNoData(const CString& StrText, bool bShow) override;
    bool IsCrossOnNodesOnly() override { return true; }
    void OnChartDBClick(CPoint pt, int iNodeIndex) override;
    void OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand) override;
    void OnRegionUrl(CChartRegion* pRegion, const CString& StrUrl) override;
    void* GetRegionParentIoView() override { return &m_RegionParent; }
    bool OnCanPanLeft(CChartRegion* pRegion) override;
    bool OnCanPanRight(CChartRegion* pRegion) override;
    CString OnTime2String(int64_t iTime) override;
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override;
    CString OnGetChartGuid(CChartRegion* pRegion) override { return GetChartGuid(pRegion); }
    bool GetTips(CPoint pt, CString& StrText, CString& StrTitle) override;
    // A press in the main region sets the share of blank space right of the point.
    void OnRegionSpliteRightSpace(CChartRegion* pRegion, int x, int y);

    // What the regions ask of the chart's data.
    bool GetCrossTimeText(CString& StrText, int64_t iTime, CPoint pt) override;
    float GetLastDayKlineRise() override;
    bool BeSysClrKLine() override;
    void GetLogicBlock(CString& StrText) override;
    void GetIndustryBlock(CString& StrText) override;
    void GetAreaBlock(CString& StrText) override;
    bool ApplyAxisYType(bool bMainOnly) override;
    // The price base of a curve for the current Y-axis type; 0 when there is none.
    int GetPriceBaseValue(CChartCurve* pCurve, float& fBase);
    // The reference price of the main merchandise's previous day (0 without node data).
    float GetPrevReferPrice();
    int GetAdvertiseRect(int iWidth, int iHeight, CRect* pRect) override;
    int CanShowAdvertise() override;

    // The three parts of the view the regions' owner pointer leads to.
    struct T_RegionParentIoView {
        CIoViewKLine* pView = nullptr;
        IIoViewBase* pFace = nullptr;
        IChartRegionData* pRegionData = nullptr;
    };

    // The marks' hit rectangles (client coordinates), rebuilt by every drawing of the marks.
    // shared state
    struct T_SaneNodeRect { CRect rc; int iNode = -1; };
    struct T_NoteRect { CRect rc; uint32_t uNoteId = 0; };
    struct T_KeyRect { CRect rc; CString StrKey; };
    std::vector<T_SaneNodeRect> m_aSaneNodeRects;
    std::vector<CRect> m_aWeightRects;          // one per ex-rights record, in their order
    std::vector<T_NoteRect> m_aUserNoteRects;
    std::vector<T_KeyRect> m_aLandMineRects;    // keyed "y-m-d h:m:s"

    // Texts of the tips (the language object's keys; exposed for the tests).
    // The ex-rights tip of a record; false when it has no value to show.
    static bool FormatWeightTip(const CWeightData& Weight, int iCurrency, CString& StrText, CString& StrTitle);
    // 0 yuan, 1 Hong Kong dollar (Hong Kong markets).
    static int GetWeightCurrency(const CMerch* pMerch);
    static CString FormatStrategySignalTip(const CString& StrName, const CGmtTime& Time, bool bBuy, float fPrice);
    // The tip of a picked node: a bar's prices, or a line's value; empty for another curve.
    CString FormatNodeTip(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node);

    // Overlays: at most three further merchandise drawn in the main region.
    enum { kMaxOverlays = 3, kOverlayCurveFlags = 0x4432, kOverlayMinBars = 300 };
    static const COLORREF s_aOverlayColors[kMaxOverlays];
    int AddCmpMerch(CMerch* pMerch, unsigned long bInteractive, unsigned long bRequest) override;
    void RemoveCmpMerch(CMerch* pMerch) override;
    void RemoveAllCmpMerch() override;
    void RequestOverlayKLine(CMerch* pMerch);
    void HandleChartRegionOverlayMerchBnt(int iId) override;
    // The number of bars asked of an overlay with M server bars per shown bar.
    int GetOverlayRequestCount(int iScale) const;
    // The colour the next overlay takes (-1 when the three are in use).
    COLORREF ChooseOverlayColor() const;
    // The overlay buttons of the main region: button index -> merchandise (market id, code).
    struct T_OverlayMerch { int iMarketId = -1; CString StrMerchCode; };
    std::map<int, T_OverlayMerch> m_mapOverlayBtns;
    void SetOverlayButtons(const std::vector<T_OverlayMerch>& aMerchs);

    // The region menu's state, kept for the command that follows.
    enum {
        kMenuAxis = 770,
        kCmdAxisTypeFirst = 100,
        kCmdAxisNormal = 46055, kCmdStyleFirst = 32807,
        kCmdExpertFirst = 34426, kCmdExport = 32781, kCmdHistoryRecall = 46053,
        kCmdAddUserStock = 35146, kCmdDelUserStock = 35147, kCmdCopy = 63077, kCmdPaste = 63078,
        kCmdAxisDefault = 63085, kCmdIndexSnapshot = 63092,
    };
    CChartRegion* m_pMenuRegion = nullptr;
    CChartCurve* m_pMenuCurve = nullptr;
    void OnDrawingCurveGone(CDrawingCurve* pCurve) override
    {
        CIoViewChart::OnDrawingCurveGone(pCurve);
        LetGoCurve(pCurve, m_pMenuCurve);
    }
    void OnChartRegionGone(CChartRegion* pRegion) override
    {
        CIoViewChart::OnChartRegionGone(pRegion);
        LetGoRegion(pRegion, m_pMenuRegion);
    }
    CNodeSequence* m_pMenuValue = nullptr;
    CNodeData m_MenuNode;
    CNodeSequence* m_pExportNodes = nullptr;
    CMerch* m_pExportMerch = nullptr;
    CStringArray m_aMenuRemoveNames;
    // The region's first indicator curve, or null.
    static CChartCurve* FindFirstIndexCurve(CChartRegion* pRegion);

protected:
    // Seams of the tests: menus shown modally, the note pad, the axis question of an overlay,
    // the web comment window, and the indicator and menu builders of the other K-line parts.
    virtual UINT TrackRegionMenu(CNewMenu* pPopup, CPoint ptScreen, UINT nFlags);
    virtual void OpenNotePad(int iMode, const CGmtTime& Time);
    virtual int AskOverlayLogAxis();
    virtual void OpenCommentWeb(const CString& StrText, const CString& StrUrl);
    virtual void ShowPickNodeTip(CChartRegion* pRegion, const CString& StrText, const CString& StrTitle);
    virtual bool IsMerchInUserOptions(CMerch* pMerch);
    virtual bool IsFrameSplitLocked();
    virtual bool IsActivePageUserOnly();
    int BuildSpecialSignalMenuHook(CNewMenu* pPopup);  // BuildSpecialSignalMenu
    int BuildAllIndexMenuHook(CNewMenu* pPopup);  // BuildAllIndexMenu
    int BuildKorvaneIndexMenuHook(CNewMenu* pPopup);  // BuildKorvaneIndexMenu
    int GetExpertTradeTypeHook();  // m_pExpertTrade's trade type
    bool GetSaneNodeTipHook(int iNode, CString& StrText);  // the special-indicator node tip
    bool GetStrategySignalTipHook(const CString& StrKey, CString& StrText);  // the record of m_StrategyData
    void RequestWeightDataHook();  // RequestWeightData
    void UpdateMainMerchKLineHook();  // the K-line update of the merchandise
    void RemoveClrKLineHook();  // the colour K-line taken off
    int GetKLineDrawerKindHook();                       // the main K-line draw style's drawer

private:
    T_RegionParentIoView m_RegionParent{this, this, this};
    int RegionMenuKind(CChartRegion* pRegion);
    void ShowAxisTypeMenu(CPoint ptClient);
    void ShowAxisMenu();
    void ShowKLineMenu(CChartRegion* pRegion, int iKind, CPoint ptClient);
    T_MerchNodeUserData* MainNodeData() const;
    // ---- end region callbacks, tips, region menu and overlays ----

    // ---- strategy signals, expert trading and rotation banner ----
public:
    enum : int {
        kCmdSpecialSignalFirst = 34020,
        kCmdSpecialSignalLast = 34200,
        kCmdStelmarItem = 34404,
        kCmdExpertTradeFirst = 34426,
        kCmdExpertTradeLast = 34500,
        kBtnStrategyBottom = 8890,  // "大盘战略抄底"
        kBtnStrategyTop = 8891,     // "大盘战略逃顶"
    };
    void SetExpertTrade(int iType, bool bRedraw);
    void OnExpertTradeMenu(UINT nId);
    void ClearExpertTrade();
    CExpertTrade* GetExpertTrade() const { return m_pExpertTrade.get(); }
    // Gives the expert trade the main node's bars (the main update calls it).
    void FeedExpertTrade(T_MerchNodeUserData* pData);

    int BuildSpecialSignalMenu(CNewMenu* pMenu);
    void OnSpecialSignalMenu(UINT nId);
    const CStringArray& GetSpecialSignalNames() const { return m_aSpecialSignalNames; }
    void HandleChartRegionIndexBnt(int iBtn) override;

    // The records of a strategy reply older than five days by the server's clock; throws
    // CStrategyReplyError for a reply that is not of the agreed form.
    StrategyRecordMap GetFiveAgoStrategyRecords(const std::string& StrJson);

    void CheckZLMMAlarm(T_MerchNodeUserData* pData);
    bool HasZLMMIndex(T_MerchNodeUserData* pData);
    const CArray<int32_t, int32_t>& GetZLMMCrossList() const { return m_aZLMMCross; }

    void ShowStrategyInfoAtPoint(UINT nFlags, int x, int y);
    void ClearStrategyCurves();
    void AddTrackingIndex();

    void ShowRotationDecision(bool bShow);
    void RotateStragegy(int iPeriod, const CString& StrText);
    // Hands the rotation to the K-line chart of a page just opened once that chart has laid out
    // the page (it drops one before): now when it is ready, else every 100 ms for 5 s, then it
    // gives up. A page closed meanwhile takes nothing. UI thread only.
    static void RotateWhenPageReady(CMPIChildFrame* pFrame, int iPeriod, const CString& StrText);
    static CString GetStrategyMerchCode(CMerch* pMerch);
    CComposeStrategyBar& GetStrategyBar() { return m_StrategyBar; }
    bool IsCloudStrategyFormula(const CFormularContent* pFormula);
    void AddVirtualCloudIndexForBanner(bool bShow);
    // Set once DoFromXml has applied the XML settings; banner commands wait for it.
    bool IsXmlApplied() const { return m_bXmlApplied; }

    // shared state: the trade marks by their time, filled by the drawing, read by the tips and clicks
    std::map<int64_t, CRect> m_mapStrategyMarkRects;
    CComposeStrategyBar m_StrategyBar{this};          // shared state
    bool m_bXmlApplied = false;  // shared state: set by DoFromXml once it applied the XML

protected:
    // Seams: the balloon of the main-force alarm, the strategy information dialog, the
    // presence of the alarm's switch file.
    virtual void ShowZLMMBalloon(const CString& StrHeader, const CString& StrText, CPoint ptScreen);
    virtual void ShowStrategyInfoDialog(int64_t iTradeTime, const StrategyRecordMap& mapRecords);
    virtual bool ZLMMSwitchFileExists();
    // The other K-line parts' operations (seams of the strategy tests).
    virtual void RebuildMainKLineForStrategy(T_MerchNodeUserData* pData, int iForce);  // UpdateMainMerchKLine
    virtual void ClearColorKLineForStrategy();                                        // ClearColorKLine(1)
    virtual void ClearTradeFormulaForStrategy();                                      // ClearTradeFormula(1)
    virtual void RemoveIndexByNameForStrategy(const CString& StrName);                // RemoveIndexByName
    virtual void ShowVirtualCloudIndexesForStrategy(bool bShow);  // Show/HideVirtualCloudIndexes
    virtual void AddVirtualCloudIndexForStrategy(bool bShow);     // AddVirtualCloudIndex
    virtual void SetSpecialFlagsOffForStrategy();                 // third, Stelmar and Falcor flags off
    virtual bool IsCloudFormulaForStrategy(const CFormularContent* pFormula);  // the cloud flag
    virtual void ShowIndexMerchForStrategy(const CString& StrCode);  // "code.SS" in the K-line page
    // The feature list of the authentication client: groups by name with item names.
    virtual void GetAuthFeatureList(std::vector<std::pair<CString, std::vector<CString>>>& aGroups);

    CStringArray m_aSpecialSignalNames;
    CArray<int32_t, int32_t> m_aZLMMCross;
    // ---- end strategy signals, expert trading and rotation banner ----

    // ---- regions, axes, drawing pass, marks and draw style ----
public:
    // The main K-line styles (stored as an integer; 5 only as read from storage).
    enum E_MainKlineDrawStyle {
        EMKDSHollowCandle = 0,
        EMKDSSolidCandle = 1,
        EMKDSAmerican = 2,
        EMKDSCloseLine = 3,
        EMKDSTowerLine = 4,
        EMKDSStoredHollow = 5,
    };
    enum : int { kPrePriceLineSpace = 2, kSubRegionMarkSize = 12, kLabelExtraHeight = 12, kMinYLabelGap = 40 };

    // Regions and titles (IoViewKLineRegions.cpp).
    void CreateRegion() override;
    void SplitRegion() override;
    void SetXmlSource() override;
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    void UpdateFloatGridCaptions();
    // The merchandise's name in the interface's script.
    static CString MerchNameInLanguage(const CMerch* pMerch);
    CGridCellBase* m_pCellAmountCaption = nullptr;  // shared state: the data window's amount/hold caption

    // Y range and axis divisions (IoViewKLineAxis.cpp).
    void CalcReginMinMax(CChartRegion* pRegion) override { CalcReginMinMax(pRegion, pRegion && pRegion == m_pRegionMain); }
    void CalcReginMinMax(CChartRegion* pRegion, int bMainRegion);
    void OnBeforeReDraw(int iReserved) override;
    bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    int CalcMainXAxis(CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    // The label height unit: the height of "测试值" in the view's font plus 12.
    int GetLabelHeightUnit(CDC* pDC);
    // The label mode of a cycle: 0 intraday, 1 day, 2 month, 3 year, 4 first bar only.
    static int GetXAxisLabelMode(int iCycle, int iUserMinutes);
    // The bar slots the time axis shows (bars plus the blank space at the right).
    int GetShowNodeNumForAxis() const;
    // Slots 0..N-1 over a rectangle (left, width) shrunk as the main region's: the slot
    // width is (width - 2) / N.
    static void LayoutAxisSlots(int iLeft, int iWidth, int N, CArray<CAxisNode, CAxisNode&>& aNodes);
    // The formula of the first indicator of the main merchandise drawn in a region.
    CFormularContent* FirstIndexFormulaOf(CChartRegion* pRegion) const;
    CRect m_rcLastMainCurves;
    CPriceToAxisYObject m_LastPriceToAxis;
    int m_iMainYAxisPosts = 0;       // chart-update posts of a changed main scale

    // The drawing pass (IoViewKLineDraw.cpp).
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override { OnRegionDrawNotify(pDC, pRegion, iKind); }
    void OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind);
    void ShowPrePrice();
    void DrawPriceVolumeProfile(CMemDCEx* pDC);
    void DrawPrePriceLines(CMemDCEx* pDC);
    void DrawTimeAxisLabels(CMemDCEx* pDC);
    bool m_bLatestPriceToLabel = false;    // the latest price line asks the right axis for its label
    // Whether the view sits in a child frame (the histogram is drawn only there); a seam for tests.
    virtual bool IsInChildFrame();
    // The per-user latest-price line switch the document holds; -1 without a document.
    virtual int GetRealtimePriceLineOn();
    // What the last main update did to the bars (0 nothing, 1 only the newest bar changed in
    // place, 3 more), and whether a repaint of the newest bar then shows all that changed.
    int m_iMainPushChange = 3;
    // The base node and its change stamp the main bars were last taken from: a later push that
    // the node notes as changing only the newest bar updates the bars in place.
    const CMerchKLineNode* m_pMainSeenNode = nullptr;
    uint64_t m_uMainSeenStamp = 0;
    // The newest-bar update in place; false when the whole series has to be taken again.
    bool UpdateMainNewestInPlace(T_MerchNodeUserData* pData, const CMerchKLineNode* pNode, int& iChange);
    void NoteMainSeen(const CMerchKLineNode* pNode);
    bool RepaintsNewestOnly();
    // Asks the service for iCount bars of the node's server kind up to Time; with bKeepUpdate
    // the service pushes the node's bars afterwards.
    void RequestKLinesBefore(T_MerchNodeUserData* pData, const CGmtTime& Time, int iCount, bool bKeepUpdate);

    // Marks over the bars (IoViewKLineMarks.cpp).
    void DrawTradeMarks(CMemDCEx* pDC);
    void DrawUserNoteMarks(CMemDCEx* pDC);
    void DrawWeightMarks(CMemDCEx* pDC);
    static bool IsWeightEventValid(const CWeightData& Weight);
    void DrawExpertTradePoints(CMemDCEx* pDC);
    void DrawSpecialIndexSignals(CMemDCEx* pDC);
    void DrawTradeSystemSignals(CMemDCEx* pDC);
    void DrawLandMineMarks(CMemDCEx* pDC);
    void DrawLatestPriceLine(CMemDCEx* pDC);
    void DrawLatestPriceAxisLabel(CMemDCEx* pDC, CChartRegion* pRegion);
    void DrawExtraMarksHook(CMemDCEx* pDC) { (void)pDC; }
    static bool IsSameDay(const CGmtTime& a, const CGmtTime& b);
    // The bar geometry the marks use: the centre x of visible bar i, its low and high pixel.
    bool GetBarMarkPlace(int i, int& x, int& yLow, int& yHigh);
    // The latest and the reference price of the marks, in the terms of the bars (scaled as the
    // newest bar is by the ex-rights adjustment): false without them.
    bool GetLatestAndReferPrice(float& fLatest, float& fRefer);
    struct T_TradeRecord {
        CGmtTime m_Time;
        bool m_bBuy = true;
    };
    // Where the last drawing put the expert-trading points and the trade-system arrows (bar:
    // visible position; kind: 0 the long-side arrow, 1 the short-side one).
    struct T_TradeSignalMark {
        CRect rc;
        int iBar = -1;
        int iKind = 0;
    };
    std::vector<CRect> m_aExpertTradeRects;
    std::vector<T_TradeSignalMark> m_aTradeSignalMarks;
    // The trade-system arrows (the chart base's shared icons); a seam for tests.
    virtual Gdiplus::Image* GetTradeSignalIcon(int iKind);
    CString m_strLatestPctText;  // the percent text last put on the right axis

    // Draw style (IoViewKLineStyle.cpp).
    void SetDrawStyle(int iStyle);
    void ApplyDrawStyleToAll(int iStyle);
    void ApplyDrawStyle(int iStyle);
    int GetKlineDrawStyle() const { return m_iKlineDrawStyle; }
    int GetKLineDrawerKind() const { return DrawStyleToDrawerKind(m_iKlineDrawStyle); }
    static int DrawStyleToDrawerKind(int iStyle);
    static E_MainKlineDrawStyle GetStaticMainKlineDrawStyle() { return E_MainKlineDrawStyle(s_iKLineDrawStyle); }
    // Reads the stored style at window creation (and gives the process-wide style its first value).
    void ReadDrawStyleAtCreate();
    // The view kind's section of the stored style.
    CString GetDrawStyleSection();
    // The views the style reaches (the main frame's K-line views); a seam for tests.
    virtual void CollectStyleViews(std::vector<CIoViewKLine*>& aViews);
    static bool s_bStaticStyleSet;
    // ---- end regions, axes, drawing pass, marks and draw style ----
};
