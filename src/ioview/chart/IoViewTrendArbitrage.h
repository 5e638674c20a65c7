// The "套利分时图" view: one arbitrage model as an intraday chart of its spread, one point
// per minute of the trading day all legs' markets share. Record 0 is the spread; records 1
// and up are the legs and the merchandise their formulas name, each with its own trading
// day, its day's minute bars and those bars laid on its open minutes.
//
// IoViewTrendArbitrage.cpp: the model, the legs, requests and the spread rebuild;
// IoViewTrendArbitrageAxis.cpp: regions, axes, value ranges and the grid drawing;
// IoViewTrendArbitrageMenu.cpp: menus, commands, indicators, tips and the pan keys.
#pragma once

#include "dialog/alarm/ArbitrageManage.h"
#include "ioview/chart/IoViewChart.h"

class CFormularContent;
class CNewMenu;

class CIoViewTrendArbitrage : public CIoViewChart,
                              public CChartRegionViewParam,
                              public CRegionDrawNotify,
                              public CArbitrageNotify {
    DECLARE_DYNCREATE(CIoViewTrendArbitrage)
public:
    enum : UINT {
        kChartKind = 5,
        kAttendKind = 10,
    };

    CIoViewTrendArbitrage();
    ~CIoViewTrendArbitrage() override;

    // The model: copied out with 1 when all its legs are set, else 0 (Arb unchanged).
    int GetArbitrage(CArbitrage& Arb) const;
    // The view's own record when all its legs are set, else null.
    CArbitrage* GetCompleteArbitrage();
    // Installs a model: its legs' records and trading days, their bars and requests.
    int SetArbitrage(const CArbitrage& Arb);
    static bool IsComplete(const CArbitrage& Arb);

    // ---- records ------------------------------------------------------------------------------
    T_MerchNodeUserData* GetMainMerchNodeData(bool bCreate);
    T_MerchNodeUserData* GetSubMerchNodeData(CMerch* pMerch, bool bCreate);
    void UpdateSubMerchTradingDay(T_MerchNodeUserData* pData);
    void UpdateSubMerchsTradingDay();
    void CalcCommonTradingDay();
    // A leg takes its merchandise's bars of the day; 1 when handled.
    int UpdateSubMerchKLine(T_MerchNodeUserData* pData, bool bForce);
    // The spread from the legs' laid minutes; 1 on success.
    int UpdateArbitrageTrend();
    // The spread at the legs' reference prices (0 when it has none).
    float GetSpreadReferPrice() const;
    float GetLegReferPrice(const T_MerchNodeUserData* pData) const;
    // Whether the combine timer is waiting (read by the tests).
    bool IsCombinePending() const { return m_bCombinePending; }

    // ---- view base and chart base --------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override { (void)pMerch; return TRUE; }
    void RequestViewData() override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    bool FromXml(TiXmlElement* pElement) override;
    int FromXmlInChild(TiXmlElement* pElement) override;
    CString ToXmlInChild() override { return CString(); }
    CString ToXmlEleInChild() override;
    void DoFromXml() override;
    void SetXmlSource() override;
    void SetChildFrameTitle() override;
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    int AddCmpMerch(CMerch* pMerch, unsigned long a, unsigned long b) override
    {
        (void)pMerch, (void)a, (void)b;
        return 0;
    }
    void RemoveCmpMerch(CMerch* pMerch) override { (void)pMerch; }
    void RemoveAllCmpMerch() override {}
    void ClearLocalData(unsigned long ulAll) override;
    CMerch* GetMerchXml() override;
    int GetChartType() override { return kChartKind; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnSpecialEsc() override;
    void CreateRegion() override;
    void UpdateAxisSize(unsigned long ulRelayout) override;
    void Draw() override;
    void SplitRegion() override;
    int AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate,
                     int iHeight) override;
    void OnCalcYRange(bool bMainOnly) override { CalcRegionYRange(bMainOnly); }
    void CalcRegionYRange(bool bMainOnly);
    void GetCrossKLine(CKLine& KLine) override { KLine = m_KLineCross; }
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyHome() override;
    void OnKeyEnd() override;
    // The whole day is shown: nothing to zoom.
    void OnKeyUp() override {}
    void OnKeyDown() override {}
    void OnKeyLeftAndCtrl(long lCount) override { PanLeft(int(lCount)); }
    void OnKeyLeftAndCtrl() override { PanLeft(1); }
    void OnKeyRightAndCtrl(long lCount) override { PanRight(int(lCount)); }
    void OnKeyRightAndCtrl() override { PanRight(1); }
    // The shown minutes moved by n (less than 1 counts as 1); 1 when they moved.
    int PanLeft(int n);
    int PanRight(int n);
    void InitCtrlFloat(CGridCtrl* pGrid) override;
    void SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrevReferPrice, float fCursorValue, CString StrDate,
                      CString StrTime, long lDecimals) override;
    void SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals) override;
    void ClipGridCtrlFloat(CRect& rc) override;

    // ---- menus, commands and indicators (IoViewTrendArbitrageMenu.cpp) -------------------------
    enum : UINT {
        kMenuTrendArbitrage = 151,
        kMenuKLineForCommon = 149,  // its "常用指标" pop-up serves the title bar
        kMsgTitleBar = 0x644,
        kMenuTrackFlags = 0x40,
        kCmdAddSubChart = 32782,
        kCmdDelSubChart = 32783,
        kCmdDelCurrentIndex = 32784,
        kCmdEditIndex = 32786,
        kCmdIndexHelp = 32813,
        kCmdIndexParams = 32814,
        kCmdClearIndex = 32815,
        kCmdSelfDrawFirst = 33497,
        kCmdSelfDrawLast = 33529,
        kCmdSelfDrawDeleteAll = 33530,
        kSelfDrawMenuImage = 442,
    };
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
    void OnRegionCurvesNumChanged(CChartRegion* pRegion, int iNum) override { (void)pRegion, (void)iNum; }
    bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHover, CString& StrPostfix) override
    {
        (void)pCurve, (void)pt, (void)bHover, (void)StrPostfix;
        return false;
    }
    void OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int iFlag) override;
    void OnCrossNoData(const CString& StrText, bool bShow) override;
    // The node tip's text: empty for a curve that is neither the spread nor a line of it.
    CString GetNodeTipText(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node) const;
    // The common indicators the menu region may show appended to the menu; the names looked
    // at, -1 without a menu or spread record.
    int FillCommonIndexMenu(CNewMenu* pMenu);
    void AddSubChart();
    void DeleteSubChart();
    int AddShowIndex(const CString& StrName, unsigned long ulClear, unsigned long b, unsigned long c) override;
    void ChangeIndexToMainRegion(const CString& StrName) override;
    void SwitchSubChartIndex(bool bBackward);
    void OnMenuCommand(UINT nId);
    void OnIndexCommand(UINT nId);
    LRESULT OnTitleBarMessage(WPARAM wParam, LPARAM lParam);
    const CNodeData& GetMenuNode() const { return m_MenuNode; }
    const CStringArray& GetAllIndexNames() const { return m_aAllIndexNames; }

    // ---- CArbitrageNotify ----------------------------------------------------------------------
    void OnArbitrageAdd(const CArbitrage& Arb) override { (void)Arb; }
    void OnArbitrageDel(const CArbitrage& Arb) override { (void)Arb; }
    void OnArbitrageModify(const CArbitrage& ArbOld, const CArbitrage& ArbNew) override;

    // ---- CChartRegionViewParam ---------------------------------------------------------------
    bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    CString OnTime2String(int64_t iTime) override;
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override;
    void OnNodesRelease(CNodeSequence* pNodes) override { (void)pNodes; }
    void OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow) override;
    void ReleaseMemDC() override {}

    // ---- CRegionDrawNotify -------------------------------------------------------------------
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override;

    // ---- state (read by the tests) ---------------------------------------------------------------
    T_MerchNodeUserData* GetMainData() const { return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr; }
    const CArray<CAxisDivide, CAxisDivide&>& GetMainAxisCache() const { return m_aMainAxisDivide; }
    const CArbitrage& GetModel() const { return m_Arbitrage; }

protected:
    void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    int AxisRowHeight(CDC* pDC);
    // The formula of the region's first indicator when it fixes its own levels, else null.
    void SetCombineTimer();
    void KillCombineTimer();
    void PaintMainGrid(CMemDCEx* pDC);
    void PaintSubGrid(CMemDCEx* pDC, int iSub);
    void PaintVerticalLines(CMemDCEx* pDC, const CRect& rc, int iTop);
    void PaintValueLabels(CMemDCEx* pDC, CChartRegion* pAxis, const CArray<CAxisDivide, CAxisDivide&>& aDivides,
                          bool bFirst, bool bSkipFirst, int iBottom, int h);
    void PaintTimeLabels(CMemDCEx* pDC);
    // Moves the cross to a node and draws it at once on the main region's overlay.
    void PlaceCross(int iIndex);
    int ShownNodeCount() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    T_MerchNodeUserData* CreateMainMerchNodeData();
    int ApplyPannedRange(T_MerchNodeUserData* pMain, int iFirst);

    CArbitrage m_Arbitrage;
    CKLine m_KLineCross;
    CNodeData m_MenuNode;            // the node the context menu was opened on
    CStringArray m_aAllIndexNames;   // the menu of every indicator, by command
    CArray<CAxisDivide, CAxisDivide&> m_aMainAxisDivide;  // the main value axis as last computed
    CChartRegion* m_pPendingRegion = nullptr;              // the indicator waiting for a complete model
    void OnChartRegionGone(CChartRegion* pRegion) override
    {
        CIoViewChart::OnChartRegionGone(pRegion);
        LetGoRegion(pRegion, m_pPendingRegion);
    }
    CString m_StrPendingIndex;
    bool m_bIndexPending = false;
    bool m_bCombinePending = false;
    bool m_bNotifyAdded = false;
    bool m_bFloatInited = false;
};
