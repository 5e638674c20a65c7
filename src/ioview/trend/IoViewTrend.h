// The intraday time-sharing chart. For now the frame only needs its kind (a chart view);
// the chart comes with the intraday trend views.
#pragma once

#include "ioview/chart/IoViewChart.h"
#include "quotemodel/KLine.h"

#include <map>

class CIoViewTrend : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrend)
public:
    CIoViewTrend() = default;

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
    // A mine marker's key: its time text "%d-%d-%d %d:%d:%d".
    struct T_MineNote {
        CString m_StrTitle;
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
    long GetTrendMultiDay() override { return m_iTrendDayCount; }

    BOOL m_bShowRiseFallMax = FALSE;
    BOOL m_bRiseFallAxis = FALSE;
    CArray<CKLine, const CKLine&> m_aIntervalKLines;
    float m_fIntervalPrePrice = 0.0f;
    BOOL m_bMouseTrack = FALSE;
    BOOL m_bMouseHover = FALSE;
    bool m_bEconomicRelayout = false;
    // Information mines: marker rectangles by key (filled by the drawing) and the mines by key.
    std::map<CString, CRect> m_mapMineRects;
    std::multimap<CString, T_MineNote> m_mapMines;
    CStringArray m_aStrIndexMenu;
    std::map<int, CString> m_mapSubIndexMenu;
    CString m_StrSubIndexName;
    CNodeData m_MenuNode;  // the node the context menu was opened on
    CGridCellBase* m_pCellFloatLastTitle = nullptr;
    bool m_bFloatCtrlInited = false;

    int m_iTrendDayCount = 1;      // shared state
    bool m_bTimePeriod = false;    // shared state
    bool m_bHistoryTrend = false;  // shared state
    int m_iTrendBtnKind = 0;       // shared state: the selected sub-chart kind

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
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
    T_MerchNodeUserData* TrendMainData() const;
    void PlaceTrendCross(int iIndex, bool bMoveFloat);
    // Copies the bars first..last of the main record's bars into the interval; false when
    // fewer than two remain.
    bool TakeIntervalKLines(int iFirst, int iLast);

    // wired at merge: the reference price, the time-period display, the sub-chart indicators,
    // the sub-chart and curve deletion, comparison data and auxiliary data.
    float TrendReferPrice();
    bool TrendPriceBaseValue(CChartCurve* pCurve, float& fBase);
    void TrendSetTimePeriod(bool bOn);
    void TrendToggleSubIndex(const CString& StrName);
    void TrendDeleteMenuSubRegion();
    void TrendDeleteMenuCurve();
    void TrendRequestCmpMerchData(CMerch* pMerch);
    void TrendRequestAuxData();
    void TrendDrawBreathLamp(UINT_PTR nId);
    void TrendApplyTrendBtnKind();
    void TrendCreateTrendBtns();
    void TrendLayoutTrendBtns();
    BOOL TrendRequestAuxPush();

    struct T_TrendBridge {
        CIoViewTrend* pView;
        IIoViewBase* pFace;
        IChartRegionData* pRegionData;
    } m_TrendBridge{};
    // ---- end input ----
};
