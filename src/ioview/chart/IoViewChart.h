// The base of every chart view: a tree of plotcore regions (the main region with its axes,
// a time axis and up to ten sub regions), one node-data record per merchandise shown (the
// main merchandise first), the indicators computed on them and the drawn lines.
//
// The class is spread over files by concern: IoViewChart.cpp (merchandise, activation,
// keys, notifications, drawn-line alarms), IoViewChartRegion.cpp (region layout, sub regions,
// drawing, indicator placement), IoViewChartWnd.cpp (window creation, size, paint, timers,
// destruction) and IoViewChartNode.cpp (node data, curves, chart utilities).
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/CloudIndexCurves.h"
#include "ioview/chart/KLineBParam.h"
#include "ioview/chart/KlineOutline.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/PolygonButton.h"
#include "dialog/alarm/DrawAlarmManager.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/SelfDraw.h"
#include "quotemodel/GmtTime.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CGridCtrlSys;
class CXTipWnd;
class CKeyRepeatFilter;
class CFormularContent;
class CNewMenu;
class CMemDCEx;
class CKLine;
class CIndexParamData;
class CFormulaLib;
class CDlgPullDown;

// One sub region with its two value axes.
struct T_SubRegionParam {
    CChartRegion* m_pSubRegionMain = nullptr;
    CChartRegion* m_pSubRegionYLeft = nullptr;
    CChartRegion* m_pSubRegionYRight = nullptr;
};

// An extra merchandise button of the chart's element.
struct T_SpecialMerchBtn {
    CString m_StrName;
    int m_iMarketId = -1;
    CString m_StrMerchCode;
};

class CIoViewChart : public CIoViewBase,
                     public CGridCtrlCB,
                     public CUpdateShowDataChangeListener,
                     public IChartRegionData,
                     public CDrawAlarmNotify,
                     public T_IndexParamNodify,
                     public IChartIndexHost,
                     public klineOutline::CKlineOutlineObs {
    DECLARE_DYNCREATE(CIoViewChart)
public:
    enum : UINT {
        kTimerPaint = 101,
        kTimerRedrawAsync = 102,
        kTimerPaintOnce = 103,
        kTimerFloatLeave = 505,
        kTimerSaneIndex = 489667,
        kTimerPendingMerchs = 45535,
        kTimerAutoAddExp = 45536,
        kFloatGridId = 20219,
        kMaxSubRegions = 10,
        kCmdExportChartData = 32781,
        kAnyKLineType = UINT(-1),  // a bar update of no particular kind
    };
    // Chart state flags.
    enum : uint32_t { kStateCreated = 1, kStateSplit = 2, kStateSplitDone = 8 };

    CIoViewChart();
    ~CIoViewChart() override;

    // ---- the chart's own virtual operations ------------------------------------------------
    virtual int FromXmlInChild(TiXmlElement* pElement) { (void)pElement; return 1; }
    virtual int FromIoViewMemoryCache() { return 1; }
    virtual CString ToXmlInChild() { return CString(); }
    virtual CString GetDefaultXMLInChild() { return CString(); }
    virtual CString ToXmlEleInChild() { return CString(); }
    virtual void SetFloatToLatestData() {}
    virtual void CalcReginMinMax(CChartRegion* pRegion) { (void)pRegion; }
    // Within a paint only its update rectangle reaches the window.
    virtual void Draw();
    virtual void CreateRegion() { m_uiChartState |= kStateCreated; }
    virtual void SplitRegion();
    virtual T_IndexParam* AddIndex(CChartRegion* pRegion, CString StrName, unsigned long ulMainIndex, bool bRedraw);
    virtual void UpdateAxisSize(unsigned long ulRelayout);
    virtual void DoFromXml();
    virtual void InitialShowNodeNums() {}
    virtual void SetXmlSource() {}
    virtual void SetCurveTitle(T_MerchNodeUserData* pData) { (void)pData; }
    virtual void ChangeIndexToMainRegion(const CString& StrName) { (void)StrName; }
    virtual void InitCtrlFloat(CGridCtrl* pGrid) { (void)pGrid; }
    virtual void SetFloatData(CGridCtrl* pGrid, float fValue, long lFlag) { (void)pGrid, (void)fValue, (void)lFlag; }
    virtual void SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrev, float fCur, CString StrTime,
                              CString StrTitle, long lFlag)
    {
        (void)pGrid, (void)KLine, (void)fPrev, (void)fCur, (void)StrTime, (void)StrTitle, (void)lFlag;
    }
    virtual void ClipGridCtrlFloat(CRect& rc) { (void)rc; }
    // Shows the floating data window at its place the first time and repaints it at once.
    void ShowFloatGrid(CGridCtrl* pGrid);
    virtual void RequestNodeInit(T_MerchNodeUserData* pData) { (void)pData; }
    virtual void DrawContentExtraYLine(CMemDCEx* pDC, CChartRegion* pRegion, CFormularContent* pFormula);
    virtual void DrawTitle1(CMemDCEx* pDC) { (void)pDC; }
    virtual void OnKeyHome() {}
    virtual void OnKeyEnd() {}
    virtual void OnKeyUp() {}
    virtual void OnKeyDown() {}
    virtual void OnKeyLeft() {}
    virtual void OnKeyRight() {}
    virtual void OnKeyLeftAndCtrl(long lRepeat) { (void)lRepeat; OnKeyLeftAndCtrl(); }
    virtual void OnKeyLeftAndCtrl() {}
    virtual void OnKeyRightAndCtrl(long lRepeat) { (void)lRepeat; OnKeyRightAndCtrl(); }
    virtual void OnKeyRightAndCtrl() {}
    virtual void OnKeySpace();
    virtual void GetCrossKLine(CKLine& KLine) { (void)KLine; }
    virtual void SetCrossKLine(CKLine KLine) { (void)KLine; }
    virtual void AddIndexGroup(CString StrGroup) { (void)StrGroup; }
    virtual void SetSelectIndexGroupName(CString StrName) { m_StrSelectIndexGroupName = StrName; }
    virtual int AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate, int iHeight);
    virtual int DelSubRegion(CChartRegion* pRegion, unsigned long ulSecond, bool bNestSize);
    virtual int GetRegionTitleBtnCount() { return 0; }
    virtual const void* GetRegionTitleBtn(int i) { (void)i; return nullptr; }
    virtual int GetYLeftShowCharWidth(long n) { return n >= 7 ? 0 : int(7 - n); }
    // Pixels a view that draws its own value axes puts beside each label (its tick), over
    // the axis regions' own margins; the axes are made that much wider.
    virtual int GetYAxisLabelInset() const { return 0; }
    virtual int AddCmpMerch(CMerch* pMerch, unsigned long a, unsigned long b) { (void)pMerch, (void)a, (void)b; return 0; }
    virtual void RemoveCmpMerch(CMerch* pMerch) { (void)pMerch; }
    virtual void RemoveAllCmpMerch() {}
    virtual int GetAdvertiseRect(int iWidth, int iHeight, CRect* pRect) { (void)iWidth, (void)iHeight, (void)pRect; return 0; }
    virtual int CanShowAdvertise() { return 0; }
    virtual void GotoCompletePrice() {}
    virtual void SetTrendMultiDay(int iDays, unsigned long a, unsigned long b) { (void)iDays, (void)a, (void)b; }
    virtual long GetTrendMultiDay() { return 1; }
    virtual void ClearRegionIndex(CChartRegion* pRegion, unsigned long ul) { (void)pRegion, (void)ul; }
    virtual int AddShowIndex(const CString& StrName, unsigned long a, unsigned long b, unsigned long c)
    {
        (void)StrName, (void)a, (void)b, (void)c;
        return 1;
    }
    virtual void SetAvgPriceEvent() {}
    virtual void HandleChartRegionIndexBnt(int i) { (void)i; }
    virtual void HandleChartRegionOverlayMerchBnt(int i) { (void)i; }
    virtual int IsKLineChart() { return 0; }
    virtual void ClearLocalData(unsigned long ul) { (void)ul; }
    virtual void OnIntervalTimeChange(const CGmtTime& Begin, const CGmtTime& End) { (void)Begin, (void)End; }
    virtual CFormularContent* GetClrFomular() { return nullptr; }
    // The special indicator's timer (kTimerSaneIndex) of the K-line views.
    virtual void OnSaneIndexTimer(UINT nId) { (void)nId; }

    // ---- the base view's operations -------------------------------------------------------
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Esc: whether the cross cursor is shown or a drawing tool is chosen, and taking them back
    // (the cross cursor of every region of the chart, the tool for every chart).
    bool HasEscapeState() const;
    bool TakeBackEscapeState();
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override;
    void OnVDataRemoveCompareMerch(CMerch* pMerch) override;
    void OnVDataClearCompareMerchs() override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    BOOL GetStdMenuEnable(MSG* pMsg) override;
    void RefreshRegion() override;
    void SetShortShow(BOOL bShort) override;
    int GetChartType() override { return m_iChartType; }
    BOOL IsKindOfIoViewChart() override { return TRUE; }
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- CGridCtrlCB (the floating data grid) -------------------------------------------------
    void OnFixedRowClickCB(CCellID& cell) override { (void)cell; }
    void OnFixedColumnClickCB(CCellID& cell) override { (void)cell; }
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint ptTopLeft) override;
    BOOL OnCanCtrlMove() override { return TRUE; }

    // ---- CDrawAlarmNotify -------------------------------------------------------------------
    void OnDrawAlarmConditionNotify(int iEvent, const T_DrawAlarmCondition& Condition) override;
    void OnDrawAlarmCurveNotify(int iEvent, const _DrawAlarmCurve* pCurve) override;

    // ---- IChartRegionData -----------------------------------------------------------------
    void GetShowNodeRange(int* pBegin, int* pEnd) override;
    void SetSelectedCurve(CDrawingCurve* pCurve) override { m_pSelectedCurve = pCurve; }
    CDrawingCurve* GetSelectedCurve() override;
    // A region deletes one of its curves or drawn lines: every pointer to it lets go (views
    // that keep curves of their own clear them too).
    void OnDrawingCurveGone(CDrawingCurve* pCurve) override;
    T_IndexParam* FindIndexParamByCurve(CChartCurve* pCurve) override;
    void GetIndexParamCurves(T_IndexParam* pParam, CArray<CChartCurve*, CChartCurve*>& aCurves) override;
    void SwapRegionIndexes(CChartRegion* pA, CChartRegion* pB) override;
    bool GetMerchNodeName(void* pNodeData, CString& StrName) override;
    bool IsLatestPriceRise() override { return m_bLatestPriceRise; }
    bool IsShowTopToolBar() override { return m_bShowTopToolBar; }
    void SetBeShowTopToolBar(bool b) override { m_bShowTopToolBar = b; }
    bool IsShowNumChanged() override { return m_bShowNumChanged; }
    void SetShowNumChanged(bool b) { m_bShowNumChanged = b; }

    // ---- IChartIndexHost ---------------------------------------------------------------------
    IIoViewBase* GetIndexCurveFace() override { return this; }
    CChartRegion* GetIndexMainRegion() override { return m_pRegionMain; }
    bool CalcCloudIndexToCurves(CFormularContent* pFormula, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                                T_MerchNodeUserData* pData, T_IndexParam* pParam, int iBegin, int iEnd,
                                E_NodeTimeInterval eInterval) override;
    // Makes a cloud graphic's line one of the set's lines, with its titles and texts.
    static void AddCloudIndexLine(T_IndexParam* pParam, T_CloudIndexLine& Line);

    // ---- the overview strip's observer (the K-line view moves its range and asks for more) ----
    void OnKlineOutlineShowRange(const CArray<CKLine>* shown, int start, int end) override
    {
        (void)shown, (void)start, (void)end;
    }
    void OnKlineOutlineRequestMore() override {}

    // The parameter dialog of the current curve's indicator; the dialog's result (0: nothing).
    int AdjustIndexParams();

    // ---- CUpdateShowDataChangeListener ---------------------------------------------------------
    void OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData) override { (void)pData; }

    // ---- chart core ----------------------------------------------------------------------
    void DelAllSelfDrawCurves();
    // The cross cursor stays where the user put it while the node under it takes new data
    // (the forming bar or minute changes with every deal): its data window and titles read the
    // node again.
    void RefreshCrossData();
    void OnCurvesChanged();
    void UpdateTitleButtonCheck(int iKind, unsigned uValue);
    const CString& GetSelectIndexGroupName() const { return m_StrSelectIndexGroupName; }
    // Compatibility with the view base's page keys: the entry before or after the current
    // merchandise in the chart's list of merchandise, wrapping at both ends.
    CMerch* GetPrevNextMerch(bool bPrev);
    // The other K-line charts of the chart's page that follow its cross (cross link on).
    static void CollectLinkedCharts(CIoViewChart* pChart, std::vector<CIoViewChart*>& aOut);
    std::vector<CIoViewChart*> LinkedCharts()
    {
        std::vector<CIoViewChart*> a;
        CollectLinkedCharts(this, a);
        return a;
    }
    // Up / Down and the zoom buttons: this chart and its linked K-line charts zoom round one bar.
    void ZoomWithLinkedCharts(bool bIn);

    // ---- regions (IoViewChartRegion.cpp) -------------------------------------------------------
    int IsIndexSupported(CFormularContent* pFormula, bool bMainRegion, bool bShowTip);
    int IsIndexSupportedByName(CString StrName, bool bMainRegion, bool bShowTip);
    int IsIndexSupportedByFormula(CFormularContent* pFormula, bool bMainRegion, bool bShowTip);
    int BuildRegionIndexMenu(CNewMenu* pMenu);
    int RemoveOverlayCurve(CChartCurve* pCurve);
    void RedistributeSubRegionHeight(bool bUserOperated, int iHeight);
    const CString& GetLastIndexSupportMsg() const { return m_StrIndexSupportMsg; }
    int GetSubRegionCount() const { return int(m_SubRegions.GetSize()); }

    // ---- window (IoViewChartWnd.cpp) ---------------------------------------------------------
    void ReDrawAysnc();
    // A push changed the newest bar alone: each region redraws the strip of its newest node and
    // its titles (a region whose scale moved draws whole), the overview strip its picture; a
    // whole redraw asked meanwhile wins.
    void ReDrawNewestAsync();
    // What the redraw timer does when it fires, at once: with bNewestOnly the regions redraw the
    // newest node's strips as above, else everything.
    void RedrawNow(bool bNewestOnly);
    // True when the view does not show: it flags a whole redraw for the paint that comes when
    // it shows again instead of redrawing now.
    bool RestWhileHidden();
    void AdjustFloatCtrlPos(int x);
    void UpdateCrossColor();
    static COLORREF CrossColorFromBackground(COLORREF clrBack);
    void ShowWaterSignet(bool bOn);
    void LayoutKlineOutline();
    void LoadDrawAlarmCurves();
    CSelfDrawCurve* FindDrawAlarmCurve(const _DrawAlarmCurve& Record, int* pIndex);
    CFormularContent* GetEditedContent(CChartRegion* pRegion);
    void RemoveEditedContent(CChartRegion* pRegion);
    CGridCtrlSys* GetFloatGrid() const { return m_pGridFloat.get(); }

    // ---- node data and curves (IoViewChartNode.cpp) ----------------------------------------------
    T_MerchNodeUserData* CreateMerchNodeUserData(CMerch* pMerch, bool bMain, int* pReused);
    int RemoveMerchNodeUserData(int iIndex);
    void ClearIndexNodes(T_MerchNodeUserData* pData);
    int IndexOfAttendMerch(const CMerch* pMerch) const;
    int RemoveIndexParam(T_IndexParam* pParam);
    T_IndexParam* FindIndexParamByName(CString StrName);
    // The main record's set of the name, in the region (null: in any region).
    T_IndexParam* FindMainIndexParam(const CChartRegion* pRegion, const CString& StrName);
    // The main record's last main-chart indicator in the main region (or, bByMainFlag, the
    // last one flagged as a main indicator); null when none is shown.
    T_IndexParam* FindShownMainChartIndex(bool bByMainFlag = false);
    // The indicator sets that pass Match, each with the record holding it: over every record
    // (or the main record only), each record's sets first to last (or last to first).
    struct T_FoundIndexParam {
        T_MerchNodeUserData* pData;
        T_IndexParam* pParam;
    };
    std::vector<T_FoundIndexParam> FindIndexParams(const std::function<bool(const T_IndexParam&)>& Match,
                                                   bool bMainRecordOnly = false, bool bLastFirst = false) const;
    // Drops a set: its curves leave their regions, its record lets it go, it is freed.
    bool DropIndexParam(T_IndexParam* pParam);
    void GetRegionIndexNames(const CChartRegion* pRegion, CStringArray& aNames);
    void RecalcIndexByName(CString StrName);
    void ReloadIndexFormula(CString StrName);
    void DeleteIndexByName(CString StrName);
    void MoveVolIndexNamesToEnd(CStringArray& aNames, int* pFirstMoved);
    static int IsStringInArray(const CString& Str, const CStringArray& aStrs);
    static void SortStringsNoCase(CStringArray& aStrs);
    static void RemoveStringsIn(CStringArray& aNames, const CStringArray& aRemove);
    int DelCurve(CChartCurve* pCurve);
    void DelRegionAllCurves(CChartRegion* pRegion);
    void DoDropCurve(CChartCurve* pDragged, CChartRegion* pTarget);
    void DrawRegionExtraYLines(CMemDCEx* pDC, CChartRegion* pRegion);
    void OnRegionCurvesChanged(CChartRegion* pRegion) { (void)pRegion; }
    void ScheduleNodeDataRequest();
    void QueueOverlayMerchsNow();
    void ProcessPendingMerchs();
    int RemoveMerchFromPendingList(const CMerch* pMerch);
    int SetAutoAddCmpExp(int iOn, int iAsk);
    int IsAutoAddCmpExp() const { return m_iAutoAddCmpExp; }
    CString GetChartGuid(CChartRegion* pRegion);
    int OffsetNodeTime(long* pTime, int iOffset);
    void UpdateMerchExtraInfo(CMerch* pMerch);
    void HideAllTips();
    void HideTipsAwayFrom(CPoint point);
    void SetEnableRightY(int iEnable);
    int IsRegionSplitDone() const { return (m_uiChartState & kStateSplitDone) ? 1 : 0; }
    // Whether the chart still waits for its first size, when it lays out its regions from its
    // element (before that no region can be added: there is no height to share).
    bool IsWaitingForOpenEvent() const { return !(m_uiChartState & kStateSplit); }
    // With bPending the chart shows the frame's last searched indicator once it has laid out
    // its regions (an indicator asked for while its page was still opening).
    void PutInOpenEvent(bool bPending) { m_bOpenEventPending = bPending; }
    // Draws the regions and puts the picture on the window at once (keys show their result
    // with their own handling, not at the next paint).
    int ReDrawAllRegions();
    void SetAxisYType(int iType);
    int GetAxisYType() const { return m_iAxisYType; }
    void SwitchMerchByWheel(UINT nFlags, short zDelta, CPoint pt);
    CString DoFloat2String(float fValue, DWORD a, int iLimit);
    void DrawIntervalTimeLines(CMemDCEx* pDC, CChartRegion* pRegion);
    // The horizontal lines of the region's value divides (aFallback when it has none) across its
    // curves: double and triple ones as two lines, dotted ones dotted; without any, a top line.
    void PaintValueDivideLines(CMemDCEx* pDC, CChartRegion* pRegion, const CArray<CAxisDivide, CAxisDivide&>& aFallback);
    void DrawChartFrame(CDC* pDC);
    void DrawExtraHook(CDC* pDC) { (void)pDC; }
    void LayoutFloatCtrl();
    void FitFloatCtrlSize();
    // Widens the data window's columns to their texts, so that no caption or value is cut.
    void FitFloatColumnsToTexts();
    int AddMerchToUserBlock(const CString& StrBlock);
    void SetNextMerchs(CArray<CMerch*, CMerch*>& aMerchs);
    bool HasNextMerchs() const { return m_aChartMerchs.GetSize() > 0; }
    int IndexInNextMerchs(const CMerch* pMerch) const;
    int CanChangeToMerch(const CMerch* pMerch) const;
    CMerch* GetNextMerchInList(int iPrevious);
    void AddIntervalTimePoint(const CGmtTime& Time);
    void SetIntervalTime(const CGmtTime& Begin, const CGmtTime& End);
    void SetIntervalBeginTime(const CGmtTime& Time);
    void SetIntervalEndTime(const CGmtTime& Time);
    void ClearIntervalTime();
    static CString PadTitleValueText(const CString& StrTitle, const CString& StrValue, int iPad);
    static int CountDigits(int a);
    static int RoundToHalfStep(int a);
    static int CeilByDigitsOf(int iLength, int iReference);
    static float CalcAxisYStep(float fRange);
    static int CalcAxisYRange(float fLow, float fHigh, float* pLo, float* pHi);
    static int CalcAxisYDivides(float fLow, float fHigh, CArray<float, float>& aDivides, CString& StrText);
    // The divisions of the user's own Y axis (m_KLineBParam); 0 without a user step.
    int CalcUserAxisYDivides(float fLow, float fHigh, CArray<float, float>& aDivides);
    // The price axis's values of a K-line view's main region: the user's own divisions over
    // the region's unadjusted range when they are on, else the automatic ones over the axis
    // range; 0 when neither gives a value (the axis then splits evenly).
    int CalcPriceAxisYValues(float fAxisLow, float fAxisHigh, float fRawLow, float fRawHigh,
                             CArray<float, float>& aValues);

    // The program-wide option that draws volume in buy and sell colours.
    static BOOL IsShowVolBuySellColor() { return s_bShowVolBuySellColor; }
    static void SetShowVolBuySellColor(BOOL bShow) { s_bShowVolBuySellColor = bShow ? TRUE : FALSE; }

    // ---- members ----------------------------------------------------------------------------
    CChartRegion* m_pRegionMain = nullptr;
    CChartRegion* m_pRegionSubAnchor = nullptr;
    CChartRegion* m_pRegionXAxis = nullptr;
    CChartRegion* m_pRegionLeftY = nullptr;
    CChartRegion* m_pRegionRightY = nullptr;
    CChartRegion* m_pRegionXAxisLeft = nullptr;
    CChartRegion* m_pRegionXAxisRight = nullptr;
    CArray<T_SubRegionParam, const T_SubRegionParam&> m_SubRegions;
    CChartRegion* m_pRegionCurrent = nullptr;
    std::map<CChartRegion*, int> m_mapSubRegionHeight;  // K-line charts: the heights the user gave

    CArray<T_MerchNodeUserData*, T_MerchNodeUserData*> m_MerchParamArray;
    CArray<CMerch*, CMerch*> m_aChartMerchs;    // the next-merchandise list
    CArray<CMerch*, CMerch*> m_aPendingMerchs;  // overlays whose bars wait to be merged
    std::vector<T_SpecialMerchBtn> m_aSpecialMerchBtns;
    CStringArray m_aIndexToolBarNames;
    CStringArray m_aMenuIndexNames;
    std::map<CChartRegion*, CFormularContent*> m_mapEditedContent;
    CKLineBParam m_KLineBParam;  // the current merchandise's K-line display parameters
    CDrawingCurve* m_pSelectedCurve = nullptr;
    CChartCurve* m_pCurveCurrent = nullptr;
    // A region of the chart is about to be deleted (its curves are gone already): pointers to
    // it let go.
    virtual void OnChartRegionGone(CChartRegion* pRegion);
    // Those of the pointers given that point to the drawing / region that goes become null.
    template <class... C>
    static void LetGoCurve(const CDrawingCurve* pGone, C*&... aCurves)
    {
        ((aCurves = static_cast<const CDrawingCurve*>(aCurves) == pGone ? nullptr : aCurves), ...);
    }
    template <class... R>
    static void LetGoRegion(const CChartRegion* pGone, R*&... aRegions)
    {
        ((aRegions = aRegions == pGone ? nullptr : aRegions), ...);
    }
    std::unique_ptr<klineOutline::CKlineOutline> m_pKlineOutline;  // the overview strip
    // What the redraw timer was asked for since it last ran, and whether the paint it causes
    // follows a newest-bar push.
    bool m_bRedrawWholePending = false, m_bRedrawNewestPending = false, m_bNewestOnlyPaint = false;
    CRect m_rcNewestPaint;  // what the timer invalidated for that paint
    const CRect* m_pPaintUpdate = nullptr;  // the update rectangle of the paint under way
    void DrawPart(const CRect* pUpdate);
    CChartRegionViewParam* m_pRegionViewParam = nullptr;     // the derived view's parts
    CRegionDrawNotify* m_pRegionDrawNotify = nullptr;
    // Read from the element, applied by DoFromXml once the regions exist.
    std::vector<IChartRegionData::_Region_XML> m_aRegionXml;
    std::map<CString, CIndexParamData*> m_mapIndexParamXml;     // owned
    std::map<int, std::vector<CSelfDrawNode*>> m_mapSelfDrawXml;  // owned; region id 0 only
    int m_iSubRegionCountXml = 0;

    int m_iChartType = 0;
    uint32_t m_uiChartState = 0;
    bool m_bOpenEventPending = false;  // PutInOpenEvent
    bool m_bEmbedded = false;
    bool m_bShown = false;
    int m_iMarketIdXml = -1;
    CString m_StrMerchCodeXml;

    // Settings of the chart's element.
    bool m_bShowTopToolBar = true;
    bool m_bShowIndexToolBar = true;
    bool m_bShowHelpBtn = false;
    bool m_bShowExpBtn = false;
    int m_iTopMerchBarHeight = 0;
    bool m_bShowKlineOutline = false;
    int m_iKlineOutlineHeight = 60;
    int m_iKLineInterval = -1;
    int m_iKLineDrawType = -1;
    int m_iNodeNumber = 0;
    bool m_bDrawTrendIndex = false, m_bDrawSaneIndex = false, m_bDrawFalcorIndex = false;
    int m_iUserMinutes = 3;
    int m_iUserDays = 10;
    int m_iAxisYType = 0;
    int m_iEnableRightY = 1;
    int m_iAutoAddCmpExp = 0;
    int m_iRegionBtnStyle = 0;
    int m_iCrossLink = 0;
    bool m_bShowGradient = true;
    bool m_bShowBreathLamp = true;
    bool m_bShowDrawAlarm = true;
    bool m_bShowWaterSignet = false;
    bool m_bSplitRightSpace = false;
    float m_fSplitRightSpaceRatio = 0;
    bool m_bShowAvgNewPrice = false;
    // Right-side information: industry, concept and area blocks, all, last bar's rise, top.
    int m_aShowRightInfo[6] = {0, 0, 0, 0, 0, 0};

    // Other state.
    bool m_bLatestPriceRise = false;
    float m_fPricePrevClose = 0;
    bool m_bShowNumChanged = false;
    bool m_bMerchKindStockLike = false;
    CString m_StrSelectIndexGroupName;
    CString m_StrIndexSupportMsg;
    CGmtTime m_TimeIntervalBegin, m_TimeIntervalEnd;  // -1: not set
    CPoint m_ptFloatOffset{1, 1};
    CPoint m_ptLastMouseMove{-1, -1}, m_ptLastMouse2{-1, -1};
    std::unique_ptr<CGridCtrlSys> m_pGridFloat;
    std::unique_ptr<CXTipWnd> m_pTipWnd;
    std::unique_ptr<CKeyRepeatFilter> m_pKeyRepeatFilter;
    int m_iFollowList = 1;

    // Tool buttons (IoViewChartButtons.cpp): the bars the chart draws inside its own window.
    enum : int {
        kTopToolBarHeight = 24,
        kTopMerchBarShownHeight = 33,
        kIndexToolBarHeight = 23,
        kIndexLabelWidth = 60,
        kBtnTrendZoom = 1,
        kBtnTrendAuction = 2,
        kBtnHideMainIndex = 10,
        kBtnRegionZoom = 11,
        kBtnSelfDraw = 12,
        kBtnWeight = 17,
        kBtnExtraShow = 18,
        kBtnMerchPrev = 19,
        kBtnMerchName = 20,
        kBtnMerchNext = 21,
        kBtnExpMerchFirst = 22,
        kBtnIndexTabFirst = 30,
        kBtnIndexLabel = 0,
        kBtnIndexMore = 101,
        kBtnIndexStelmar = 34404,
        kBtnCycleTrend = 0,
        kBtnCycleMore = 32804,
        kBtnZoomIn = 32820,
        kBtnZoomOut = 32821,
    };
    struct T_CycleDropItem {
        int m_iId = 0;
        CString m_StrSimplified, m_StrTraditional;
        Gdiplus::Image* m_pImage = nullptr;  // not owned: the chart's drop-item image
    };
    void CreateToolButtons();
    void LayoutToolButtons();
    void DrawToolBars();
    void CreateCycleButtons();
    void CreateRegionButtons();
    void CreateTrendButtons();
    void CreateTopMerchBarButtons();
    void CreateExpMerchButtons();
    void CreateIndexToolBarButtons();
    void BuildMoreCycleItems();
    void AddCycleButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId, const CString& StrSimplified,
                        const CString& StrTraditional);
    void AddRegionButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId, const CString& StrSimplified,
                         const CString& StrTraditional);
    void AddTrendButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId, const CString& StrSimplified,
                        const CString& StrTraditional);
    void AddTopMerchBarButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId,
                              const CString& StrSimplified, const CString& StrTraditional);
    void AddExpMerchButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId, const CString& StrSimplified,
                           const CString& StrTraditional);
    void AddIndexToolBarButton(const CRect& rc, int iId, const CString& StrCaption, const CString& StrValue);
    void AddIndexToolBarName(const CString& StrName);
    void LayoutRegionButtons();
    void LayoutTrendButtons();
    void LayoutTopMerchBar();
    void LayoutExpMerchButtons();
    void LayoutIndexToolBar();
    void DrawTopToolBar();
    void DrawIndexToolBar();
    void UpdateTopToolBarStates(CFrameWnd* pFrame);
    void UpdateIndexToolBarChecks();
    void ApplyToolBarColors();
    void LoadToolBarImages();
    void OnToolBarSkinChanged();
    int HitCycleButton(CPoint pt);
    int HitRegionButton(CPoint pt);
    int HitTrendButton(CPoint pt);
    int HitTopMerchBarButton(CPoint pt);
    int HitExpMerchButton(CPoint pt);
    int HitIndexTab(CPoint pt);
    void SetTitleButtonCaption(CString StrCaption);
    bool IsIndexToolBarShown() const { return m_bShowIndexToolBar && m_iChartType != 0; }
    static bool IsKLineKind(int iKind) { return iKind == 1 || iKind == 4 || iKind == 8; }
    std::map<int, CNCButton> m_mapCycleBtns;
    std::map<int, CNCButton> m_mapTopMerchBtns;
    std::map<int, CNCButton> m_mapRegionBtns;
    std::map<int, CNCButton> m_mapTrendBtns;
    std::map<int, CNCButton> m_mapExpMerchBtns;
    std::map<int, CPolygonButton> m_mapIndexTabs;
    std::unique_ptr<CNCButton> m_pIndexLabelBtn;
    std::unique_ptr<CNCButton> m_pIndexMoreBtn;
    std::vector<CPolygonButton*> m_aHiddenIndexTabs;  // the tabs that did not fit at the last painting
    int m_iFirstHiddenIndexId = -1;
    std::vector<T_CycleDropItem> m_aCycleDropItems;
    std::vector<CNCButton> m_aPopupBtns;       // copies of the buttons of the last drop-down or menu
    std::unique_ptr<Gdiplus::Image> m_pImageMerchPrev, m_pImageMerchNext, m_pImageDropItem;
    int m_iLeftBtnsRight = 0;    // right end of the cycle (and extra merchandise) buttons
    int m_iRightBtnsWidth = 0;   // total width of the right-hand group
    // The style record of an index tab read from the chart's element (-1 / empty: unset).
    struct T_IndexBtnStyle {
        CString m_StrName;
        int m_iOpenCfm = -1;
        int m_iWidth = -1;
        CString m_StrCharacter;
        int m_iBold = -1;
        float m_fTextSize = -1.0f;
        CString m_StrNormalBk, m_StrHotBk, m_StrPressBk, m_StrNormalText, m_StrHotText, m_StrPressText;
    };
    // The control id the tab of a name gets when it is the i-th tab.
    static int IndexToolBarIdAt(const CString& StrName, int i);
    // The page mode of a tab: 0 indicator, 1 opens a page, 2 opens an index group.
    int GetIndexTabOpenCfm(int iId) const;
    void ShowMoreCycleDropDown();
    void ShowHiddenIndexMenu();
    std::map<int, T_IndexBtnStyle> m_mapIndexTabStyle;  // control id -> style record
    std::map<int, CString> m_mapIndexTabValue;          // control id -> value text of the element
    std::unique_ptr<CDlgPullDown> m_pCycleDropDown;

    // Mouse state and commands (IoViewChartMouse.cpp).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoFullScreenCommand();
    void DoHideMainIndexCommand();
    int OnCycleCommand(int iId);
    // "分时": the trend view of the chart's manager (or the trend chart of its merchandise).
    int DoTrendCycleCommand();
    // Id 27: the fundamental analysis view of the chart's manager.
    int DoFundamentalCommand();
    // The merchandise an indicator that lists them may run on, as a menu under its tab.
    bool ShowIndexMerchMenu(const CString& StrName);
    void OnIndexMerchCommand(int iId);
    // An indicator tab's command (page mode 0): its indicator shown or taken away.
    BOOL DoIndexTabCommand(int iId);
    // The index tabs' right-button menu (resource 714).
    void ShowIndexTabMenu(int iTab, CPoint ptScreen);
    // The ex-rights (17) and extra-display (18) menus under their region buttons, for the frame.
    // A drawn-line alarm may start at the point (1) or is refused with a toast and the
    // drawing tool put away (0); 1 as well while no alarm tool is active.
    int CheckDrawAlarmStart(int x, int y);
    void ShowWeightMenu();
    void ShowExtraDisplayMenu();
    enum : int { kMenuWeight = 149, kMenuExtraDisplay = 798 };
    // A cross-linked chart follows a move: its own drag of the time axis, or the move itself.
    void FollowLinkedMouseMove(CIoViewChart* pLinked, UINT nFlags, CPoint point, CPoint ptPrev);
    // The cursor the chart library hands over (a curve or the time axis being dragged).
    HCURSOR ExchangeCursor(HCURSOR hCursor) override
    {
        const HCURSOR hOld = m_hChartCursor;
        m_hChartCursor = hCursor;
        return hOld;
    }
    HCURSOR m_hChartCursor = nullptr;
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    std::map<int, CString> m_mapIndexMerchCodes;  // related-merchandise menu id -> code
    static CString s_StrIndexMerchName;            // the indicator of the last such menu
    enum : int { kCmdFundamental = 27, kCmdIndexMerchFirst = 5000, kCmdIndexMerchLast = 5050,
                 kMenuIndexTab = 714, kCmdRestoreIndexTab = 46869, kCursorDrawing = 447 };
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnSelfDrawColorMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDrawAlarmTipMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToolBarMsg907(WPARAM wParam, LPARAM lParam);
    int m_iHoverCycle = -1, m_iHoverTopMerch = -1, m_iHoverRegion = -1, m_iHoverTrend = -1, m_iHoverExpMerch = -1,
        m_iHoverIndexTab = -1;
    CPoint m_ptLastMouse{-1, -1};
    bool m_bTrackingLeave = false;
    CString m_StrHiddenMainIndex;

protected:
    // Toasts of the chart (over the view, or over the main window); a seam for tests.
    virtual void ShowChartToast(const CString& StrText, bool bOverView);
    // Shows another merchandise in the chart and its view group (the wheel's steps).
    virtual void ChangeChartMerch(CMerch* pMerch);
    // The confirmation of turning the automatic index overlay off; IDYES to go on.
    virtual int AskCancelAutoAddCmpExp();
    // The K-line views' own region clearing (its body comes with them).
    virtual int RemoveIndexByFormula(CChartRegion* pRegion, int iFlag, int iAll)
    {
        (void)pRegion, (void)iFlag, (void)iAll;
        return 0;
    }
    virtual int CheckIndexExist(const CString& StrName);
    virtual void DelMainRegionByName(const CString& StrName);
    // The K-line views put the named indicator on the main region.
    virtual void AddIndexToMainRegion(const CString& StrName) { (void)StrName; }
    // A new sub region showing the indicator / the sub region showing it removed (the flags
    // are the derived views').
    virtual void AddSubRegionByName(const CString& StrName, unsigned long a, unsigned long b, unsigned long c, int d);
    virtual void DelSubRegionByName(const CString& StrName, bool bRedraw);
    // Computes an indicator set into curves (the shared indicator helper does the work).
    virtual void CalcIndexCurves(CChartRegion* pRegion, T_MerchNodeUserData* pData, T_IndexParam* pParam, int iBegin,
                                 int iEnd);
    // Every indicator set of pData after its bars changed by iChange (NewestBarsChange): for the
    // newest bar changed or one appended a set takes only its tail where that gives the whole
    // result, else it is computed whole; [iBegin, iEnd) are the shown bars.
    void CalcIndexCurvesAfterPush(T_MerchNodeUserData* pData, int iChange, int iBegin, int iEnd);
    // Frees a set that no record holds any more: its lines, its formula copy, the set.
    void FreeIndexParam(T_IndexParam* pParam);
    bool DrawPlainFace(CDC& dc, const CRect& rc) override;
    void ApplyRegionFaces();
    void ClearParsedXml();
    // Frees the region tree and every region the chart made (split off or not).
    void FreeRegions();
    void StackSubRegions();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CMemDCEx> m_pMemDC;  // the picture the regions draw into

private:
    static BOOL s_bShowVolBuySellColor;

    // User-drawn lines and indicator menus (IoViewChartSelfDraw.cpp, IoViewChartIndexMenu.cpp)
public:
    enum : UINT {
        kMenuChartCurve = 285,
        kMsgDrawingColor = 0x900,  // WPARAM: the colour chosen for the selected drawing
        kMsgDrawAlarmTip = 0x901,  // an alarm line was drawn: the tips, once the drawing is done
        kCmdSdColor = 33478, kCmdSdCoord = 33479, kCmdSdDelete = 33480, kCmdSdExtend = 33481,
        kCmdSdCopy = 33482, kCmdSdShowData = 33483, kCmdSdParams = 8801,
        kCmdSdSolid = 63080, kCmdSdDash = 63081, kCmdSdThin = 63082, kCmdSdThicker = 63083, kCmdSdThick = 63084,
        kCmdIndexDelete = 32784, kCmdIndexEdit = 32786, kCmdIndexHelp = 32813, kCmdIndexParams = 32814,
        kCmdDelSubRegion = 32783,
        kAlarmAdd = 9000, kAlarmModify = 9001, kAlarmDelete = 9002,
    };
    // The name a drawn line of the kind goes by in menus.
    static CString GetSelfDrawName(int iKind);
    void DoRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y);
    void DelRegionSelfDrawCurves(CChartRegion* pRegion);
    void RestoreSelfDrawCurves();
    // Drawn lines belong to the merchandise and cycle they were drawn on (the node's
    // merchandise and first word); the chart shows those of its own only.
    void StampSelfDrawNode(CSelfDrawNode& node) override;
    bool IsSelfDrawNodeShown(const CSelfDrawNode& node) override;
    // The first word a line drawn now takes: the cycle, with its count of minutes or days
    // for a user cycle.
    int GetSelfDrawCycleKey() const;
    void OnDrawAlarmCurve(int iEnabled, CSelfDrawCurve* pCurve, int iCommand) override;
    // After an alarm line is drawn: the expiry tip while the store asks for it, then, with the
    // alarms off, the offer to switch them on. Posted by OnDrawAlarmCurve so that the drawing
    // finishes before a modal box runs.
    void ShowDrawAlarmTips();
    // A drawn-line menu command on the selected drawing; false when the id is not one.
    bool OnSelfDrawCommand(UINT nId);
    // Message 0x900: the selected drawing takes the colour.
    void ApplyDrawingColor(COLORREF clr);
    // The selected drawing while it is still on a region (else the selection is cleared).
    CSelfDrawCurve* GetSelectedSelfDraw(CChartRegion** ppRegion = nullptr);
    // The curve menu's pop-up, emptied for the caller to fill; null when the menu is missing.
    static CNewMenu* LoadCurveMenuPopup(CNewMenu& menu);
    void DoRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y);
    void OnRegionButtonCommand(CChartRegion* pRegion, CChartCurve* pCurve, int iId);
    // An indicator menu command; false when the id is not one.
    bool OnIndexMenuCommand(UINT nId);
    int EditIndexFormula();
    void ShowIndexHelp();
    // "导出数据" (command 32781): the main region's series written to a file the user picks.
    // Charts whose command handler does it say so; in the others the item shows disabled.
    virtual bool CanExportChartData() const { return false; }
    void ExportChartData();
    // The main region's dependent series with its merchandise record, or null.
    CNodeSequence* GetExportChartNodes() const;
    // Greys the chart menu items whose action this chart does not have.
    void DisableUnavailableChartItems(CMenu* pMenu) const;
    // The indicator set EditIndexFormula acts on.
    T_IndexParam* FindIndexParamToEdit();

    CPoint m_ptSelfDrawMenu{-1, -1};  // client point of the last drawn-line menu ("复制线段")
    int m_iDrawAlarmJustDrawn = 0;

protected:
    // Shows a pop-up at a screen point, owned by the chart; a seam for tests.
    virtual void TrackChartMenu(CNewMenu* pPopup, CPoint ptScreen);
    // The same with the track flags and owner (null: the chart); the chosen id with
    // TPM_RETURNCMD (else 0).
    virtual UINT TrackChartMenuEx(CNewMenu* pPopup, CPoint ptScreen, UINT nFlags, CWnd* pOwner = nullptr);
    // The colour dialog; true with the colour on OK.
    virtual bool ChooseDrawingColor(COLORREF& clr);
    // The drawn-line settings and the drawing-tool parameter dialogs; true on OK.
    virtual bool RunSelfDrawSettingDialog(CSelfDrawNode* pNode, CChartRegion* pRegion);
    virtual bool RunSelfDrawParamDialog(float aPercent[10]);
    // The anchor dialog over the line with the chart's bars and the value range to keep to.
    virtual bool RunAnchorDialog(CSelfDrawNode* pNode, T_MerchNodeUserData* pData, double fLow, double fHigh);
    // The formula editor on a formula: IDOK with the edited formula and what changed
    // (1 the text, 2 only the parameters, 0 nothing), else IDCANCEL.
    virtual int RunFormulaEditorOn(CFormularContent* pFormula, bool bEditable, CFormularContent& Result, int& iChanged);
    int RunFormulaEditor(CFormulaLib* pLib, CFormularContent* pLibFormula, T_IndexParam* pSet);
    // Tells every view that a formula changed (type 0 parameters, 1 defaults, 2 text).
    virtual void NotifyViewsFormulaChanged(int iType, const CString& StrName);
    virtual void DeleteCurrentIndex();
};
