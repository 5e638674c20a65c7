// The "指数走势" view: whatever merchandise it is bound to, it shows the day's intraday trend of
// the index that merchandise belongs to (Shanghai's composite, or the Shenzhen index of its
// board): one bar per session minute with its average, a price axis symmetric about the
// index's reference price with percentages, the volume indicator below, a data window and
// the cross keys. The view's current merchandise is the index, never the bound one.
//
// The class is spread over files by concern: IoViewExpTrend.cpp (binding, requests, bars,
// ranges, timer, keys, commands, persistence), IoViewExpTrendAxis.cpp (regions, axes and
// painting) and IoViewExpTrendDataWnd.cpp (data window, tips and region callbacks).
#pragma once

#include "ioview/chart/IoViewChart.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Market.h"

#include <vector>

class CChartDrawer;
class CGridCellBase;
class CRegion;

class CIoViewExpTrend : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewExpTrend)
public:
    // "导出数据" writes the main series (32781).
    bool CanExportChartData() const override { return GetExportChartNodes() != nullptr; }
    enum : UINT {
        kChartType = 3,         // what the face scheme is told of this chart
        kAttendFlags = 10,      // the data kinds attended for the index
        kTimerRefresh = 10011,  // the minute refresh of a session
        kRefreshPeriod = 60000,
        kMsgRegionTitle = 0x644,
        kFloatRows = 14,
    };
    // Region-title buttons (message 0x644).
    enum : int { kTitleAddSub = -5, kTitleDelSub = -6, kTitlePrevIndex = -7, kTitleNextIndex = -8 };

    CIoViewExpTrend();
    ~CIoViewExpTrend() override;

    // ---- the view's own virtual operations ---------------------------------------------------
    // Empties every node's bars, shown bars, nodes and indicator nodes; the node count.
    virtual int ClearMerchNodeData();
    virtual void OnRequestPreNodeData() {}
    virtual void OnRequestNextNodeData() {}

    // ---- view base and chart base ------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue) override;
    void OnVDataForceUpdate() override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override { (void)pMerch; return TRUE; }
    bool UiNotifyUpdate() override { return false; }
    // The lines take the new skin's colours.
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    bool FromXml(TiXmlElement* pElement) override;
    void DoFromXml() override;
    void SetXmlSource() override;
    void SetChildFrameTitle() override;
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    void OnKeyHome() override;
    void OnKeyEnd() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override {}
    void OnKeyDown() override {}
    void OnKeyLeftAndCtrl() override {}
    void OnKeyRightAndCtrl() override {}
    int GetChartType() override { return kChartType; }
    void CreateRegion() override;
    void SplitRegion() override;
    int AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate,
                     int iHeight) override;
    void Draw() override;
    // The left value axis is also as wide as the corner's date below it.
    void UpdateAxisSize(unsigned long ulRelayout) override;
    void InitCtrlFloat(CGridCtrl* pGrid) override;
    void SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrevReferPrice, float fCursorValue, CString StrDate,
                      CString StrTime, long lDecimals) override;
    void SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals) override;
    void ClipGridCtrlFloat(CRect& rc) override;
    void OnCalcYRange(bool bMainOnly) override { OnCalcRegionRange(bMainOnly); }

    // ---- CChartRegionViewParam ---------------------------------------------------------------
    bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    void OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow) override;
    void OnCrossNoData(const CString& StrText, bool bShow) override;
    void OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int iFlag) override;
    void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                      int y) override;
    void OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) override;
    void OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override;
    void OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand) override;
    void OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest) override;
    void* GetRegionParentIoView() override;
    CString OnTime2String(int64_t iTime) override;
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override;
    CString OnGetChartGuid(CChartRegion* pRegion) override { return GetChartGuid(pRegion); }
    void OnSliderId(int iId, int iSteps) override;
    void OnNodesRelease(CNodeSequence* pNodes) override { (void)pNodes; }
    void OnRegionCurvesNumChanged(CChartRegion* pRegion, int iNum) override { (void)pRegion, (void)iNum; }
    void ReleaseMemDC() override {}
    // The cross stays on the minutes shown so far.
    bool IsCrossOnNodesOnly() override { return true; }

    // ---- CRegionDrawNotify -------------------------------------------------------------------
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override { OnRegionDrawNotify(pDC, pRegion, iKind); }
    void OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind);

    // ---- the index and its bars ----------------------------------------------------------------
    // The index of a merchandise's board (null without a merchandise or a center manager).
    CMerch* GetAccordExpMerch(CMerch* pMerch);
    BOOL UpdateMainMerchKLine(T_MerchNodeUserData* pData);
    BOOL UpdateSubMerchKLine(T_MerchNodeUserData* pData) { (void)pData; return FALSE; }
    // The node's shown bars from the day's bars, one per session minute up to Now.
    BOOL FillTrendKLines(T_MerchNodeUserData* pData, const CGmtTime& Now, const CKLine* pBars, int iCount);
    // The same on its own: a reference bar first, minutes without a bar repeat the previous
    // one with no volume, nothing later than Now. False for a day that is not valid.
    static BOOL FillShowBars(CArray<CKLine, const CKLine&>& aShow, const CTrendTradingDayInfo& Info,
                             const CGmtTime& Now, const CKLine* pBars, int iCount);
    // Whether the server time lies in a session of the merchandise's market, both ends included.
    BOOL IsInTradeTime(CMerch* pMerch);
    // The value ranges of the regions (the main region's symmetric about the reference price).
    void OnCalcRegionRange(bool bMainOnly);
    // Widens [fMin, fMax] so that fRefer lies in its middle.
    static void CentreRangeOn(float fRefer, float& fMin, float& fMax);

    // ---- axes (IoViewExpTrendAxis.cpp) -------------------------------------------------------------
    // One axis node per session minute across rcArea and the divisions at half hours, hours,
    // session opens and the last close. False without a valid day.
    static bool CalcTimeAxis(const CMarketIOCTimeInfo& Day, const CRect& rcArea, COLORREF clrText,
                             CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    // The steps of the main price axis for a curve area of iHeight pixels and rows of iRow
    // pixels (always even), and of a sub-chart's axis (2 or 3).
    static int MainAxisSteps(int iHeight, int iRow);
    static int SubAxisSteps(int iHeight, int iRow);
    // The empty grid before the open: divisions from the bottom up, no labels.
    static void CalcEmptyGrid(const CRect& rc, int iRow, bool bEmphasiseMiddle,
                              CArray<CAxisDivide, CAxisDivide&>& aDivides);
    // The date label of the trading day's first open ("yy/mm/dd", market time).
    static CString CornerDateText(const CGmtTime& TimeOpen);
    void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    int AxisRowHeight(CDC* pDC);

    // ---- state (read by the tests) ---------------------------------------------------------------
    T_MerchNodeUserData* GetMainData() const { return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr; }
    CMerch* GetBoundMerch() const { return m_pMerchBound; }
    CChartCurve* GetPriceCurve() const { return m_pCurvePrice; }
    CChartCurve* GetAvgCurve() const { return m_pCurveAvg; }
    const CArray<CAxisDivide, CAxisDivide&>& GetMainAxisCache() const { return m_aMainAxisDivide; }
    const CArray<CAxisDivide, CAxisDivide&>& GetSubAxisCache() const { return m_aSubAxisDivide; }
    CGridCellBase* GetAmountTitleCell() const { return m_pCellAmountTitle; }

protected:
    // Every request of the view (not forced; an ignored one is remembered).
    virtual DWORD SendExpTrendRequest(CMmiCommBase& Req);
    // The index menu of a region: the chart base's view menu.
    virtual void ShowExpTrendMenu();
    bool IsFutureIndex() const;
    // Moves the cross to a node and draws it at once on the main region's overlay.
    void PlaceCross(int iIndex, bool bMoveFloat);
    // The region-title buttons (message 0x644).
    LRESULT DoRegionTitleButton(int iButton);
    void SwitchRegionIndex(bool bNext);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnExpTrendCommand(UINT nId);
    afx_msg LRESULT OnRegionTitleMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

public:
    CMerch* m_pMerchBound = nullptr;  // the merchandise last bound
    CChartDrawer* m_pDrawerPrice = nullptr;  // owned by the price curve
    CChartCurve* m_pCurvePrice = nullptr;
    CChartCurve* m_pCurveAvg = nullptr;
    CArray<CAxisDivide, CAxisDivide&> m_aMainAxisDivide;  // the main value axis as last computed
    CArray<CAxisDivide, CAxisDivide&> m_aSubAxisDivide;   // a sub-chart's value axis as last computed
    // The indicator waiting for the first index (set by DoFromXml before one is shown).
    CChartRegion* m_pPendingRegion = nullptr;
    CString m_StrPendingIndex;
    int m_iPendingMark = -1;
    void OnDrawingCurveGone(CDrawingCurve* pCurve) override
    {
        if (pCurve && pCurve == static_cast<CDrawingCurve*>(m_pCurvePrice))
            m_pDrawerPrice = nullptr;  // it went with its curve
        CIoViewChart::OnDrawingCurveGone(pCurve);
        LetGoCurve(pCurve, m_pCurvePrice, m_pCurveAvg);
    }
    void OnChartRegionGone(CChartRegion* pRegion) override
    {
        CIoViewChart::OnChartRegionGone(pRegion);
        LetGoRegion(pRegion, m_pPendingRegion);
    }
    bool m_bFloatInited = false;
    CGridCellBase* m_pCellAmountTitle = nullptr;  // row 12 of the data window

private:
    struct T_Bridge {
        CIoViewExpTrend* pView;
        IIoViewBase* pFace;
        IChartRegionData* pRegionData;
    } m_Bridge{};
    void PaintMainGrid(CMemDCEx* pDC);
    void PaintSubGrid(CMemDCEx* pDC, int iSub);
    void PaintVerticalLines(CMemDCEx* pDC, const CRect& rc);
    void PaintValueLabels(CMemDCEx* pDC, CChartRegion* pAxis, const CArray<CAxisDivide, CAxisDivide&>& aDivides,
                          bool bFirst, bool bBottomTest, int h);
    void PaintTimeLabels(CMemDCEx* pDC);
    void PaintCornerDate(CMemDCEx* pDC, CChartRegion* pCorner);
};
