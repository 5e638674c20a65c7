// The "闪电图" view: every deal of the last one to ten trading days as one node on the time
// axis, drawn as a price line with the day's running average and a volume region under it.
// Axis times without a deal get nodes of their own so the axis can be labelled; a trading
// period without deals gets one empty node per minute.
//
// The class is spread over files by concern: IoViewTick.cpp (construction, XML, merchandise,
// requests, listener callbacks, ticks to nodes), IoViewTickDraw.cpp (regions, axes, Y ranges,
// drawing) and IoViewTickInput.cpp (keys, zoom and pan, cross-hair, tips, floating window,
// menu, commands, title-bar buttons).
#pragma once

#include "ioview/chart/IoViewChart.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Market.h"
#include "quotemodel/MmiComm.h"

#include <cstdint>

class CIoViewTick : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewTick)
public:
    // "导出数据" writes the main series (32781).
    bool CanExportChartData() const override { return GetExportChartNodes() != nullptr; }
    enum : UINT {
        kMenuTick = 540,
        kCmdShowTrend = 46059,    // F8: the merchandise's intraday page
        kCmdRecentDaysFirst = 46060,  // 1 day ... 46069: 10 days
        kCmdRecentDaysLast = 46069,
        kCmdCancelZoom = 46070,   // Space
        kCmdVolBuySellColor = 46076,
        kMsgVolColorChanged = 0x64a,
        kMsgTitleBarCommand = 0x644,
        kChartKind = 2,
        kMaxRecentDays = 10,
        kMinZoomNodes = 20,
    };
    // Node flag words (one per node of the shown window).
    enum : uint32_t { kNodeDeal = 0, kNodeEmptyMinute = 1, kNodeTimeMark = 3, kNodeDayLast = 0x10 };

    CIoViewTick();
    ~CIoViewTick() override;

    // ---- view base and chart base ------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void RequestViewData() override;
    void CreateRegion() override;
    void SplitRegion() override;
    void DoFromXml() override;
    void InitialShowNodeNums() override {}
    void SetXmlSource() override;
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    void InitCtrlFloat(CGridCtrl* pGrid) override;
    void SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals) override;
    void SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fBase, float fCross, CString StrDate, CString StrTime,
                      long lDecimals) override;
    void ClipGridCtrlFloat(CRect& rc) override;
    void OnKeyHome() override { OnKeyUp(); }
    void OnKeyEnd() override { OnKeyDown(); }
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyLeftAndCtrl(long lStep) override;
    void OnKeyLeftAndCtrl() override { OnKeyLeftAndCtrl(1); }
    void OnKeyRightAndCtrl(long lStep) override;
    void OnKeyRightAndCtrl() override { OnKeyRightAndCtrl(1); }
    void ClearLocalData(unsigned long ulAll) override;
    int GetChartType() override { return kChartKind; }
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- listener ----------------------------------------------------------------------------
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue) override;
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwValue) override;
    void OnVDataForceUpdate() override;

    // ---- region data ---------------------------------------------------------------------------
    void OnRectZoomOut(int iBegin, int iEnd) override;
    bool ApplyAxisYType(bool bMainOnly) override;
    bool GetCrossTimeText(CString& StrText, int64_t iTime, CPoint pt) override;

    // ---- region callbacks ------------------------------------------------------------------------
    void OnNodesRelease(CNodeSequence* pNodes) override { (void)pNodes; }
    void OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int iFlag) override;
    void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                      int y) override;
    void OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) override;
    void OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override;
    void OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest) override;
    void OnRegionCurvesNumChanged(CChartRegion* pRegion, int iNum) override { (void)pRegion, (void)iNum; }
    void OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow) override;
    void OnCrossNoData(const CString& StrText, bool bShow) override;
    void OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand) override;
    void* GetRegionParentIoView() override;
    bool OnCanPanLeft(CChartRegion* pRegion) override;
    bool OnCanPanRight(CChartRegion* pRegion) override;
    CString OnTime2String(int64_t iTime) override;
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override;
    bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    CString OnGetChartGuid(CChartRegion* pRegion) override { return GetChartGuid(pRegion); }
    void OnSliderId(int iId, int iSteps) override;
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override { OnRegionDrawNotify(pDC, pRegion, iKind); }
    void UpdateGDIObject() override;
    bool GetViewRegionRect(LPRECT pRect) override;
    void ReleaseMemDC() override {}

    // ---- the tick view's own operations ----------------------------------------------------------
    void SetRecentDays(int iCount, bool bRequest);
    int GetRecentDays() const { return m_iRecentDays; }
    void UpdateMainTitle();
    bool GetShowRange(CGmtTime& Start, CGmtTime& End) const;
    bool GetTradingDaysSpan(CGmtTime& Start, CGmtTime& End) const;
    bool HasSelectedRange() const;
    void GetSelectedRange(CGmtTime& Start, CGmtTime& End) const { Start = m_TimeSelStart, End = m_TimeSelEnd; }
    void SetSelectedRange(const CGmtTime& Start, const CGmtTime& End) { m_TimeSelStart = Start, m_TimeSelEnd = End; }
    void ClearSelectedRange() { m_TimeSelStart = CGmtTime(0), m_TimeSelEnd = CGmtTime(0); }
    float GetBasePrice();
    void RequestTimeSales();
    void RequestPreviousTicks();
    bool UpdateMainTicks(T_MerchNodeUserData* pData);
    bool LoadMainTicks(T_MerchNodeUserData* pData);
    void RebuildMainNodes(T_MerchNodeUserData* pData);
    static void CalcDayAveragePrice(CArray<CKLine, const CKLine&>& aKLines);
    // Rewrites the nodes of the shown trading days (newest first in aDays) from the deals of
    // aIn: deals, empty minutes and time marks, with their flags and every node's time.
    static void FillMinuteSlots(const CArray<CKLine, const CKLine&>& aIn,
                                const CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&>& aDays, int64_t iSpanStart,
                                int64_t iSpanEnd, CArray<CKLine, const CKLine&>& aOut,
                                CArray<uint32_t, uint32_t>& aFlags, CArray<long, long>& aNodeTimes);
    // The time-axis nodes: the shown nodes plus one empty node per trading minute after them
    // up to the end of the shown range.
    void BuildAxisNodes(CArray<CNodeData, const CNodeData&>& aNodes);
    bool CalcMainXAxis(CArray<CAxisNode, CAxisNode&>& aAxisNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    bool GetPriceBaseValue(CChartCurve* pCurve, float& fBase);
    void OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind);
    bool ZoomIn();
    bool ZoomOut();
    void InitFloatGridCells(CGridCtrl* pGrid);
    // The text of the tip over a node (empty: no tip).
    CString GetNodeTipText(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node);
    // The context menu 540 prepared for the view, before it pops up; null without it.
    CNewMenu* BuildRegionMenu(CNewMenu& Menu);
    void DoTickCommand(UINT nId);
    LRESULT DoTitleBarCommand(int iCode);
    void AddSubRegionWithIndex();
    void DelCurrentSubRegion();
    void DelSelectedIndex();
    void ReplaceSubRegionIndex(int iPos);
    void SyncPriceCurveStyle();
    void BuildAllowedIndexNames(CStringArray& aNames);

    // ---- state (read by the tests) --------------------------------------------------------------
    T_MerchNodeUserData* GetMainData() const;
    const CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&>& GetTradingDays() const { return m_aTradingDays; }
    const CArray<long, long>& GetNodeTimes() const { return m_aNodeTimes; }
    const CArray<uint32_t, uint32_t>& GetNodeFlags() const { return m_aNodeFlags; }
    const CMmiReqMerchTimeSales& GetTimeSalesRequest() const { return m_ReqTimeSales; }
    const CTick& GetCrossTick() const { return m_TickCross; }
    CChartCurve* GetPriceCurve() const { return m_pCurvePrice; }

protected:
    // Every request of the view goes here (not forced, an ignored one remembered).
    virtual DWORD SendTickRequest(CMmiCommBase& Req);
    // Repaints the view at once (the draw flags already set).
    virtual void RepaintNow();
    // The main frame opens the merchandise's intraday page.
    virtual void ShowTrendPage(CMerch* pMerch);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnCommandRange(UINT nId);
    afx_msg LRESULT OnTitleBarCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVolColorChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The node where the selected window of c slots (of L nodes) starts, or -1.
    int FindSelectionFirstNode(int c, int L) const;
    // The number of nodes shown; they are the first axis nodes.
    int ShownNodeCount() const;
    // The position of the newest deal in the node-time list (the minutes after it are still
    // to come); -1 without deals.
    int LastDealNodePos() const;
    CMerch* MainMerch() const;
    void SetMainDrawFlags(bool bSubRegions);
    // The trading day of the merchandise that holds Time; false when the market has none.
    bool LookupTradingDay(CMerch* pMerch, const CGmtTime& Time, CMarketIOCTimeInfo& Info) const;
    void ApplyRangeAndRedrawCross(int iCross, int64_t iCrossTime);
    // The cross-hair on a node of the main node sequence, in every region.
    void PlaceCross(int idx);
    int TextHeightOfTestValue(CDC* pDC);

    CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&> m_aTradingDays;  // newest first
    int m_iRecentDays = 1;
    CGmtTime m_TimeSelStart, m_TimeSelEnd;
    CArray<long, long> m_aNodeTimes;
    CArray<uint32_t, uint32_t> m_aNodeFlags;  // aligned with the shown window
    CTick m_TickCross;
    CMmiReqMerchTimeSales m_ReqTimeSales;
    CChartCurve* m_pCurvePrice = nullptr;
    CChartCurve* m_pCurveAvg = nullptr;
    CChartCurve* m_pCurveXAxis = nullptr;
    // The volume indicator waits here for the first merchandise (-1: nothing waits).
    CString m_StrPendingIndex;
    CChartRegion* m_pPendingRegion = nullptr;
    int m_iPendingFlag = -1;
    CGridCellBase* m_pCellAmountCaption = nullptr;
    bool m_bFloatInit = false;
    CChartRegion* m_pRegionSelected = nullptr;
    void OnDrawingCurveGone(CDrawingCurve* pCurve) override
    {
        CIoViewChart::OnDrawingCurveGone(pCurve);
        LetGoCurve(pCurve, m_pCurvePrice, m_pCurveAvg, m_pCurveXAxis);
    }
    void OnChartRegionGone(CChartRegion* pRegion) override
    {
        CIoViewChart::OnChartRegionGone(pRegion);
        LetGoRegion(pRegion, m_pPendingRegion, m_pRegionSelected);
    }
    CStringArray m_aAllowedIndexNames;
    struct T_ChartBridge {
        CIoViewTick* pView;
        IIoViewBase* pFace;
        IChartRegionData* pRegionData;
    } m_Bridge{};
};
