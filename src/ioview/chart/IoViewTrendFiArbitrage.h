// The "期指套利" view: two legs (an index future against a second one) minute by minute on
// one percentage axis, and below them the 3:1 spread of their changes. The legs come from
// the view's own settings only; the frame's merchandise linkage leaves it alone.
#pragma once

#include "ioview/chart/IoViewChart.h"
#include "ioview/chart/TrendFiArbitrageCalc.h"

#include <map>
#include <memory>
#include <vector>

//
// IoViewTrendFiArbitrage.cpp: settings, legs, requests, the legs' bars and the spread;
// IoViewTrendFiArbitrageDraw.cpp: regions, curves, axes and the drawing;
// IoViewTrendFiArbitrageInput.cpp: the indicator on the spread, menus, commands and keys.
class CIoViewTrendFiArbitrage : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewTrendFiArbitrage)
public:
    // Keys of the spread sub-region's curves.
    enum : int { kCurveSpread = 1, kCurveMax = 2, kCurveMin = 3, kCurveZero = 4 };
    enum : UINT { kCmdToggleSubIndex = 33484, kMaxNodeData = 4, kMaxKeyDays = 10 };

    CIoViewTrendFiArbitrage();
    ~CIoViewTrendFiArbitrage() override;

    // ---- settings ----
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    void SetXmlSource() override;

    // ---- the frame's linkage does not reach the legs ----
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override;
    void SetChildFrameTitle() override {}

    // ---- days shown (1 to 20) ----
    void SetTrendMultiDay(int iDays, unsigned long ulRebuild, unsigned long ulRequest) override;
    long GetTrendMultiDay() override { return m_iDayCount; }

    // ---- legs and their data ----
    // Leg 1 becomes the main node data, leg 2 the first overlay. 0 when a leg is missing.
    int BindLegMerchs();
    void RequestViewData() override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    // A server time outside the current day's 24 hours starts the new day afresh.
    void OnVDataForceUpdate() override;

    // A leg curve's title: name, price, change % and change.
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    // The spread curves' titles: 1 latest, 2 highest, 3 lowest.
    CString GetSpreadTitle(int iWhich) const;

    // The spread of the paired minutes and the newest day's statistics.
    const fiarb::T_SpreadResult& GetSpread() const { return m_Spread; }
    float GetPercentSpread() const { return m_fPercentSpread; }
    // The reference of a leg for the shown day holding Minute (0: none yet).
    float GetLegReferPrice(CMerch* pLeg, const CGmtTime& Minute) const;

    // ---- overlays (a third merchandise stops the spread until it goes) ----
    int AddCmpMerch(CMerch* pMerch, unsigned long ulShowMsg, unsigned long ulRequest) override;
    void RemoveCmpMerch(CMerch* pMerch) override;
    void RemoveAllCmpMerch() override;
    void RequestCmpMerchData(CMerch* pMerch);
    void ClearLocalData(unsigned long ulAll) override;
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override;
    void OnVDataClientTradeTimeUpdate() override;
    void OnIoViewActive() override;

    // ---- regions, curves and axes (IoViewTrendFiArbitrageDraw.cpp) ----
    void CreateRegion() override;
    void SplitRegion() override;
    int AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate,
                     int iHeight) override;
    void UpdateAxisSize(unsigned long ulRelayout) override;
    void DoFromXml() override;
    void Draw() override;
    void CreateSpreadNode();
    void CreateSpreadCurves();
    void DestroySpreadNode();
    // A spread curve by its key (1 to 4); null when there is not exactly one sub-region.
    CChartCurve* GetSpreadCurve(int iKey) const;
    T_MerchNodeUserData* GetSpreadData() const { return m_pSpreadData; }
    void OnCalcYRange(bool bMainOnly) override { CalcRegionYRange(bMainOnly); }
    void CalcRegionYRange(bool bMainOnly);
    // The reference of a curve on the percentage axis (false: none).
    bool GetCurvePriceBase(CChartCurve* pCurve, float& fBase);
    float GetMainReferPrice() const;
    // A single day of a stock leg 1 keeps a node's room for the call auction.
    bool IsShowAuctionLine() const;
    bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    CString OnTime2String(int64_t iTime) override;
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override;
    CString OnGetChartGuid(CChartRegion* pRegion) override { return GetChartGuid(pRegion); }
    void OnSliderId(int iId, int iSteps) override;
    void* GetRegionParentIoView() override;
    void OnNodesRelease(CNodeSequence* pNodes) override { (void)pNodes; }
    void ReleaseMemDC() override {}
    bool IsCrossOnNodesOnly() override { return true; }
    // The titles are whole as the view makes them.
    // The legs' and the spread's titles are whole as the view makes them; an indicator's
    // lines show their values.
    bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHover, CString& StrPostfix) override;
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override;
    const CArray<CAxisDivide, CAxisDivide&>& GetMainAxisCache() const { return m_aMainAxisDivide; }
    const CArray<CAxisDivide, CAxisDivide&>& GetSubAxisCache() const { return m_aSubAxisDivide; }
    // Set by the last tag drawing: the latest minute lies under the tags, which went onto the axis.
    bool IsTagOverlap() const { return m_iTagOverlap != 0; }
    // The tags of the last drawing (empty: not drawn) and their texts.
    const fiarb::T_SpreadTags& GetLastTags() const { return m_LastTags; }
    CString GetLatestSpreadText() const;
    CString GetPercentSpreadText();

    // ---- the indicator on the spread, menus and keys (IoViewTrendFiArbitrageInput.cpp) ----
    T_IndexParam* AddIndex(CChartRegion* pRegion, CString StrName, unsigned long ulFlags, bool bRedraw) override;
    int AddSpreadSubIndex(const CString& StrName);
    void DelSpreadIndexCurve(CChartCurve* pCurve);
    T_IndexParam* FindSpreadIndexByCurve(CChartCurve* pCurve);
    T_IndexParam* FindIndexParamByCurve(CChartCurve* pCurve) override;
    void GetSpreadShowRange(int& iFirst, int& iEnd) const;
    void OnToggleSubIndex();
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
    void OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand) override
    {
        (void)iButton;
        OnRegionButtonCommand(pRegion, nullptr, iCommand);
    }
    void OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest) override;
    void OnKeyHome() override;
    void OnKeyEnd() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnKeyLeftAndCtrl() override {}
    void OnKeyRightAndCtrl() override {}
    // The view's commands (32781 to 32880 and 33484); false for another id.
    bool OnFiArbitrageCommand(UINT nId);

    CMerch* GetLeg1() const { return m_pLeg1; }
    CMerch* GetLeg2() const { return m_pLeg2; }
    bool HasLegs() const { return m_pLeg1 && m_pLeg2; }
    const fiarb::DayArray& GetTradingDays() const { return m_aTradingDays; }
    double GetSubRegionHeightRatio() const { return m_dSubRegionHeightRatio; }
    const CString& GetSubIndexName() const { return m_StrSubIndexName; }
    int GetShowSubIndex() const { return m_iShowSubIndex; }

private:
    void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    int AxisRowHeight(CDC* pDC);
    void PaintVerticalLines(CMemDCEx* pDC, const CRect& rc, int iTop);
    // The value axes as wide as the labels they show need.
    void MeasureValueAxes();
    std::vector<CAxisDivide> MainAxisDivides() const;
    std::vector<CAxisDivide> SubAxisDivides() const;
    CString MainRightAxisText(const CAxisDivide& d);
    void PaintMainAxisLabels(CMemDCEx* pDC, CChartRegion* pAxis, bool bLeft, int h);
    void PaintSubAxisLabels(CMemDCEx* pDC, CChartRegion* pAxis, bool bLeft, int h);
    void PaintTimeLabels(CMemDCEx* pDC);
    void PaintSubGrid(CMemDCEx* pDC, CChartRegion* pSub, int h);
    void DrawAuctionLine(CMemDCEx* pDC);
    void DrawSpreadStatLines(CMemDCEx* pDC, CChartRegion* pSub);
    void DrawLatestSpreadTag(CMemDCEx* pDC, CChartRegion* pSub);
    void DrawLatestSpreadAxisTag(CMemDCEx* pDC, CChartRegion* pAxis);
    bool LatestSpreadPoint(CChartRegion* pSub, int& x, int& y);
    COLORREF SpreadTagColor();
    void PlaceCross(int iIndex, bool bMoveFloat);
    int ShownNodeCount() const;
    // Takes every indicator off the spread: its curves leave their regions, its sets are freed.
    void DropSpreadIndexes();

    enum : UINT { kTimerFiRefresh = 10008, kFiRefreshPeriod = 60000, kFiAttendFlags = 10 };
    BOOL UpdateLegKLine(T_MerchNodeUserData* pData, bool bMain);
    void RequestLeg(T_MerchNodeUserData* pData, const CGmtTime& DayAnchor);
    void CalcSpreadNodes();
    // The main node data's current day, when it is known.
    bool GetMainDay(CMarketIOCTimeInfo& Day) const;

    int m_iDayCount = 1;
    fiarb::DayArray m_aTradingDays;  // newest first
    double m_dSubRegionHeightRatio = 0.0;
    CMerch* m_pLeg1 = nullptr;
    CMerch* m_pLeg2 = nullptr;
    CString m_StrSubIndexName;
    int m_iShowSubIndex = 1;
    fiarb::T_SpreadResult m_Spread;
    float m_fPercentSpread = 0;
    CArray<CAxisDivide, CAxisDivide&> m_aMainAxisDivide;
    CArray<CAxisDivide, CAxisDivide&> m_aSubAxisDivide;
    int m_iTagOverlap = 0;
    fiarb::T_SpreadTags m_LastTags;
    std::map<int, COLORREF> m_mapCurveKeys;  // key -> pick colour
    T_MerchNodeUserData* m_pSpreadData = nullptr;  // owned
    std::vector<std::unique_ptr<CNodeSequence>> m_aOwnSpreadNodes;  // the zero line's
    struct T_Bridge {
        CIoViewTrendFiArbitrage* pView;
        IIoViewBase* pFace;
        IChartRegionData* pRegionData;
    } m_Bridge{};

protected:
    // "删除当前指标" of the chart's own menus: a spread indicator goes as the spread's.
    void DeleteCurrentIndex() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnFiCommand(UINT nId);
    DECLARE_MESSAGE_MAP()
};
