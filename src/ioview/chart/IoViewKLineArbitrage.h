// The "套利K线图" view: the spread of one arbitrage model as K-lines of a chosen cycle, built
// from the bars of every merchandise the model needs.
//
// IoViewKLineArbitrage.cpp: the model, the legs, requests, the spread rebuild and settings;
// IoViewKLineArbitrageDraw.cpp: regions, curves, titles, axes and ranges;
// IoViewKLineArbitrageCommands.cpp: menus, commands, keys, zoom and panning.
#pragma once

#include "dialog/alarm/ArbitrageManage.h"
#include "ioview/chart/IoViewChart.h"

#include <algorithm>
#include <vector>

class CIoViewKLineArbitrage : public CIoViewChart,
                              public CChartRegionViewParam,
                              public CRegionDrawNotify,
                              public CArbitrageNotify {
    DECLARE_DYNCREATE(CIoViewKLineArbitrage)
public:
    enum : int {
        kNodeCountDefault = 200,
        kNodeCountMin = 10,
        kNodeCountMax = 5000,
        kNodeCountAfterModel = 450,  // a newly installed model starts from at most this many
        kRequestMin = 300,
        kRequestMax = 10000,
        kCmdShowTypeFirst = 46789,   // 46789 + display type
        kShowTypeCount = 4,
        kMenuArbitrage = 150,        // the view's context menu
        kMenuKLine = 149,            // the K-line view's: its cycle and common-indicator pop-ups
        kMsgTitleBar = 0x644,        // the title bar's buttons: 0 cycles, 1 indicators, -5/-6 sub charts
        kCmdAddSubChart = 32782,
        kCmdCycleFirst = 32790,
        kCmdCycleLast = 32803,
        kCmdAxisFirst = 46055,
        kCmdSelfDrawFirst = 33497,
        kCmdSelfDrawDeleteAll = 33530,
        kCmdAllIndexFirst = 34020,
        kCmdCommonIndexFirst = 34201,
        kCmdClearIndexFirst = 34402,
        kMaxSubRegionsForAdd = 5,
    };
    // What the main curve shows.
    enum E_ArbShowType { EASTClose = 0, EASTAverage = 1, EASTKLine = 2, EASTTwoLegs = 3 };

    CIoViewKLineArbitrage();
    ~CIoViewKLineArbitrage() override;

    // The model shown, copied out: 1 when all its legs are set, else 0 and nothing copied.
    int GetArbitrage(CArbitrage& Arb) const;
    // The view's own record when all its legs are set, else null.
    CArbitrage* GetCompleteArbitrage() { return IsComplete(m_Arbitrage) ? &m_Arbitrage : nullptr; }
    // Installs a model; the node count starts again from at most 450 bars. Always 1.
    int SetArbitrage(const CArbitrage& Arb);
    // Every leg of the model (the third for a butterfly only) names a merchandise.
    static bool IsComplete(const CArbitrage& Arb);

    // Several merchandise at once, as a list view has.
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    CMerch* GetMerchXml() override;

    // ---- the model store's notifications ----------------------------------------------------
    void OnArbitrageAdd(const CArbitrage& Arb) override { (void)Arb; }
    void OnArbitrageDel(const CArbitrage& Arb) override { (void)Arb; }
    // A view that shows the old model installs the new one.
    void OnArbitrageModify(const CArbitrage& ArbOld, const CArbitrage& ArbNew) override;

    // ---- comparison merchandise: an arbitrage chart takes none -----------------------------
    int AddCmpMerch(CMerch* pMerch, unsigned long a, unsigned long b) override
    {
        (void)pMerch, (void)a, (void)b;
        return 0;
    }
    void RemoveCmpMerch(CMerch* pMerch) override { (void)pMerch; }
    void RemoveAllCmpMerch() override {}
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override
    {
        (void)pMerch;
        return TRUE;
    }

    // ---- settings -------------------------------------------------------------------------
    int FromXmlInChild(TiXmlElement* pElement) override;
    CString ToXmlInChild() override;
    CString ToXmlEleInChild() override;
    bool FromXml(TiXmlElement* pElement) override;
    // A first layout puts MACD below the spread (pending until the model is complete).
    void DoFromXml() override;
    void SetXmlSource() override;
    void InitialShowNodeNums() override;

    // ---- regions, curves, titles, axes --------------------------------------------------------
    void CreateRegion() override;
    void SplitRegion() override;
    int GetChartType() override { return 4; }
    // The second leg's curve of display type 3 (owned by the main region).
    CChartCurve* GetOverlayCurve() const { return m_pCurveOverlay; }
    // The main curve's flags and drawer, the overlay shown for type 3 only, then the titles.
    void ApplyArbShowType();
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    void SetChildFrameTitle() override;
    void OnBeforeReDraw(int iReserved) override;
    // The value labels of the main chart (a normal axis; the percentage and logarithmic
    // axes keep plotcore's) and of the sub charts.
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    CString OnTime2String(int64_t iTime) override;
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override;
    bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHover, CString& StrPostfix) override;
    void OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow) override;
    void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                      int y) override;
    void OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) override
    {
        DoRegionMenu2(pRegion, pCurve, x, y);
    }
    void OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override
    {
        DoRegionIndexMenu(pRegion, pCurve, x, y);
    }
    void OnRectZoomOut(int iBegin, int iEnd) override;
    void OnRectIntervalStatistics(int iFirst, int iLast) override { (void)iFirst, (void)iLast; }
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override;
    void ReleaseMemDC() override {}
    // Room for a sign and the tick beside the value labels.
    int GetYAxisLabelInset() const override { return 8; }
    void GetCrossKLine(CKLine& KLine) override { KLine = m_KLineCross; }
    void InitCtrlFloat(CGridCtrl* pGrid) override;
    void SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrevReferPrice, float fCursorValue, CString StrDate,
                      CString StrTime, long lDecimals) override;
    void SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals) override;
    void ClipGridCtrlFloat(CRect& rc) override { EnableClipDiff(true, &rc); }
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- frame links and keys ------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnSpecialEsc() override;
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyHome() override;
    void OnKeyEnd() override;
    void OnKeyLeftAndCtrl() override { PanLeft(10); }
    void OnKeyRightAndCtrl() override { PanRight(1); }
    // F8: the next cycle of the table.
    void SwitchNextCycle();
    // Up / Down: 1 when the shown bars changed.
    int ZoomInKLine();
    int ZoomOutKLine();
    // Left / Right by n bars (at least 1); 1 when the shown range moved.
    int PanLeft(int n);
    int PanRight(int n);

    // ---- commands and indicators -------------------------------------------------------------
    // The menu and title-bar commands of the view; false for an id it does not take.
    bool OnChartCommand(UINT nId);
    void KLineCycleChange(UINT nId);
    int FillCommonIndexMenu(CNewMenu* pMenu);
    void AddSubChart();
    void DeleteSubChart();
    int AddShowIndex(const CString& StrName, unsigned long a, unsigned long b, unsigned long c) override;
    void ChangeIndexToMainRegion(const CString& StrName) override;
    void SwitchSubChartIndex(bool bBackward);
    void ClearRegionIndex(CChartRegion* pRegion, unsigned long ul) override;
    // The sub-chart (or main-chart) indicators allowed for a region; bExcludeShown drops those
    // the region shows.
    void GetAllowIndexNames(CChartRegion* pRegion, CStringArray& aNames, bool bExcludeShown);
    // The region's index shown first by the spread's record, empty when none.
    CString GetRegionIndexName(CChartRegion* pRegion);
    // Every index of the spread's record over the shown range.
    void CalcShownIndexes();
    CChartRegion* GetSubRegion(int i) const
    {
        return i >= 0 && i < m_SubRegions.GetSize() ? m_SubRegions[i].m_pSubRegionMain : nullptr;
    }

    // ---- display type ---------------------------------------------------------------------
    int GetArbShowType() const { return m_iArbShowType; }
    // Types 0..3 are taken, others leave the type.
    void SetArbShowType(int iType);
    static CString GetArbShowTypeName(int iType);
    // The main curve's flag word for a display type (bits 16..20 cleared first) and its drawer
    // style.
    static uint32_t ArbShowTypeCurveFlags(uint32_t uiFlags, int iType);
    static int ArbShowTypeDrawStyle(int iType);

    // ---- node count, requests and leg bars ------------------------------------------------
    int GetNodeCount() const { return m_iNodeCount; }
    void SetNodeCount(int iCount) { m_iNodeCount = std::clamp(iCount, int(kNodeCountMin), int(kNodeCountMax)); }
    int GetPickedSubRegion() const { return m_iPickSubRegion; }
    void SetPickedSubRegion(int i) { m_iPickSubRegion = i; }
    // Bars to ask for one merchandise: (2N - s) base bars per shown bar, at least 300 of them,
    // N more for a merchandise only a formula names, within 300..10000; a merchandise that
    // already holds iHeld bars asks only for the older part (0: nothing to ask).
    static int CalcRequestCount(int iNodeCount, int iRightSpace, int iScale, bool bFormulaMerch, int iHeld);
    // 0 only when both lists are non-empty, of one length and equal bar for bar.
    static int CompareKLineList(const CKLineArray& a, const CKLineArray& b);
    // A leg's adjusted base bars merged to the chart's cycle (0..13), each bar's average set:
    // day bars keep theirs (0 gets the mean of open, close, high and low) and are dropped when
    // it lies outside 0.8 x low .. 1.2 x high; other cycles always get that mean.
    static bool MergeLegBars(const CMerch* pMerch, int iCycle, int iUserMinutes, int iUserDays,
                             const CKLineArray& aBase, CKLineArray& aCycle);
    // Each spread bar's high and low become the largest and smallest of open, close, average.
    static void SetSpreadHighLow(CKLineArray& aSpread);

    // ---- cycle keys and zoom --------------------------------------------------------------
    // F8: the cycle after iCycle (0..13); -1 for an unknown cycle.
    static int NextCycle(int iCycle);
    // The main frame's period in minutes after a cycle command 32790 + cycle; -1 leaves it.
    static int CycleCommandPeriodMinutes(UINT nId);
    // Up halves the bars shown (at least 10); Down doubles the node count, by at most 500 and
    // up to 5000. Unchanged counts mean no zoom.
    static int ZoomInNodeCount(int iShown);
    static int ZoomOutNodeCount(int iNodeCount);
    // A dragged rectangle zooms only to more than ten bars.
    static bool IsRectZoomSpan(int iFirst, int iLast) { return iLast - iFirst + 1 > 10; }

    // ---- shown range ------------------------------------------------------------------------
    // The first and last shown bar times; true when the newest bar is shown (or nothing is).
    bool GetShowTimeRange(CGmtTime& First, CGmtTime& Last);
    // Shows [iFirst, iFirst + iCount) of the spread; the rebuild runs again when the newest
    // bar went in or out of sight. 0 when the range is refused.
    int ApplyShowRange(T_MerchNodeUserData* pMain, int iFirst, int iCount, bool bWasLatest);
    // N = client width / 15 (10..5000).
    void ResetShowNodeNumByWidth();

    // ---- leg records and the spread ---------------------------------------------------------
    // Entry 0 carries the spread; it is made (on leg A) when missing and bCreate is set.
    T_MerchNodeUserData* GetMainMerchNodeData(bool bCreate);
    // The leg record of a merchandise (entries 1..), made when missing and bCreate is set.
    T_MerchNodeUserData* GetSubMerchNodeData(CMerch* pMerch, bool bCreate);
    // A leg's delivered bars, adjusted and merged to the chart's cycle; a change arms the
    // rebuild. 1 done, 0 refused.
    int UpdateSubMerchKLine(T_MerchNodeUserData* pLeg, bool bForce);
    // The spread bars from the legs' bars: 1 built (or emptied for want of leg bars), 0 failed.
    // When the legs changed only in their newest bars since the last rebuild, only the spread
    // bars from the first changed time on are combined and the indicators take their tails.
    virtual int UpdateArbitrageKLine();
    // What the last rebuild did to the spread: 0 nothing, 1 its newest bar changed, 2 one bar
    // appended (both combined and computed at the tail only), 3 rebuilt whole.
    int GetLastRebuildKind() const { return m_iLastRebuild; }
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void RequestViewData() override { RequestArbitrageData(true); }
    // Everything asked again; the main region redraws.
    void OnVDataForceUpdate() override;
    // The bars of every merchandise of the model and their prices; without bForce a
    // merchandise that holds bars asks only for the older part.
    void RequestArbitrageData(bool bForce);
    // The chart's cycle (0..13): the legs take it and start again empty until their bars
    // come; an unknown cycle leaves cycle 0.
    void SetMainCycle(T_MerchNodeUserData* pMain, int iCycle);
    void SetNodeDataCycle(T_MerchNodeUserData* pData, int iCycle, int iBaseInterval);
    // The period dialog's count: user minutes 1..720 (cycle 6), user days 1..365 (cycle 7).
    void SetUserCycleValue(int iCycle, unsigned uValue);
    void ChangeCycle(int iCycle);
    // ul: every record's bars, nodes and indicator nodes; 0: the spread's record only.
    void ClearLocalData(unsigned long ul) override;
    // Leg updates within 10 ms share one rebuild.
    void SetCombineTimer();
    void KillCombineTimer();
    // Blank bar slots at the chart's right end.
    static int GetArbitrageRightSpace();

protected:
    // The spread's record holds no merchandise: its indicators are computed as on leg A's.
    void CalcIndexCurves(CChartRegion* pRegion, T_MerchNodeUserData* pData, T_IndexParam* pParam, int iBegin,
                         int iEnd) override;
    // The user-cycle dialog on the count (minutes for kind 6, days for 7); false on Cancel.
    virtual bool RunUserCycleDialog(int iKind, int& iValue);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnTitleBarCommand(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CArbitrage m_Arbitrage;
    CArbitrage m_ArbitrageXml;     // read by FromXmlInChild, installed once the element is read
    bool m_bArbitrageXml = false;
    bool m_bArbInstalled = false;  // the first install always runs in full
    int m_iNodeCount = kNodeCountDefault;
    int m_iArbShowType = EASTClose;
    int m_iPickSubRegion = 0;
    CChartCurve* m_pCurveOverlay = nullptr;    // owned by the main region
    CNodeSequence* m_pOverlayNodes = nullptr;  // owned
    CKLine m_KLineCross;
    CStringArray m_aCommonIndexNames;
    CChartRegion* m_pPendingRegion = nullptr;  // the sub chart waiting for a complete model
    void OnDrawingCurveGone(CDrawingCurve* pCurve) override
    {
        CIoViewChart::OnDrawingCurveGone(pCurve);
        LetGoCurve(pCurve, m_pCurveOverlay);
    }
    void OnChartRegionGone(CChartRegion* pRegion) override
    {
        CIoViewChart::OnChartRegionGone(pRegion);
        LetGoRegion(pRegion, m_pPendingRegion);
    }
    CString m_StrPendingIndex;
    bool m_bIndexPending = false;
    bool m_bFloatInited = false;
    CKLineArray m_aScratchWork, m_aScratchOut, m_aScratchMerged;
    // What the legs' updates did since the last rebuild: 0 nothing, 1 only bars from
    // m_TimeLegsFrom on (each leg's newest bar changed or one appended), 3 more.
    int m_iLegsChange = 0;
    CGmtTime m_TimeLegsFrom;
    bool m_bSpreadBuilt = false;  // the spread's bars are a rebuild's, of display type m_iSpreadShowType
    int m_iSpreadShowType = -1;
    int m_iLastRebuild = 3;
    bool m_bNewestPush = false;  // the last rebuild changed the newest shown bar alone
    void NoteLegChange(const CKLineArray& aOld, const CKLineArray& aNew);
    // The spread bars from TimeFrom on combined again from the legs' bars of those times; the
    // bars before stay. NewestBarsChange's answer for the spread, -1 when refused.
    int CombineSpreadTail(const CArray<CMerch*, CMerch*>& aMerchs, const std::vector<T_MerchNodeUserData*>& aLegs,
                          const CGmtTime& TimeFrom, CKLineArray& aSpread);
    void CreateMainCurves(T_MerchNodeUserData* pMain);
    void FillOverlayNodes(T_MerchNodeUserData* pMain, const CKLineArray& aLegB);
    void RedrawAllRegions(uint32_t uiFlag);
    int CalcMainXAxis(CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    int ZoomTo(int iNewCount, bool bZoomOut);
    int ApplySetIndex(CChartRegion* pRegion, const CString& StrName);
};
