// The intraday time-sharing chart. For now the frame only needs its kind (a chart view);
// the chart comes with the intraday trend views.
#pragma once

#include "ioview/chart/IoViewChart.h"
#include "ioview/panels/TrendBtn.h"
#include "plugquote/PluginComm.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

// The title and plotcore draw style of a bottom curve kind 1 ... 8 of the special sub-charts;
// empty and 0 for any other kind.
CString GetTrendBottomCurveTitle(int iCurveKind);
int GetTrendBottomCurveStyle(int iCurveKind);

class CIoViewTrend : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrend)
public:
    CIoViewTrend() = default;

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
    // wired at merge: SetTrendMultiDay, OnVDataMerchKLineUpdate (the auction chart is one day)
    void SwitchToOneDayForAuction();
    // wired at merge: NeedFillBeforeFirstTrade / MarkBeforeFirstTradeIndexNodes
    void MarkBeforeFirstTradeForIndex() {}

public:
    // The latest price across the price region with its price and change boxes at the right
    // edge, or (when they would cover the newest minute) in the right value axis.
    void DrawLatestPriceLine(CMemDCEx* pDC);
    void DrawLatestPriceAxisLabel(CMemDCEx* pDC, CChartRegion* pAxisRegion);
    CPoint m_ptLatest{0, 0};         // shared state
    COLORREF m_clrLatestPoint = 0;   // shared state
    bool m_bLatestLabelOverlap = false;

protected:
    // The price and change texts and their boxes' width; false without a latest price.
    bool GetLatestPriceTexts(float& fPrice, float& fRefer, CString& StrPrice, CString& StrChange, CDC* pDC,
                             int& iWidth);
    void DrawLatestPriceBoxes(CMemDCEx* pDC, const CRect& rcArea, int y, int iWidth, const CString& StrPrice,
                              const CString& StrChange, COLORREF clr, COLORREF clrBack);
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
    bool m_bHistoryTrend = false;  // shared state
    enum : UINT { kTimerAuxPush = 10024, kAuxPushPeriod = 120000 };

protected:
    T_MerchNodeUserData* GetMainNodeData() const
    {
        return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    }
    // The plug-in records the center manager keeps for the merchandise (null: none).
    const std::vector<T_GeneralNormal>* GetGeneralRecords() const;
    const std::vector<T_MerchTrendIndex>* GetTrendIndexRecords() const;
    const std::vector<T_MerchAuction>* GetAuctionRecords() const;
    // Shares per lot of the merchandise's market, at least 1.
    float GetLotSize() const;
    // The price region's average line (its first curve carrying 0x40000), or null.
    CChartCurve* FindAverageCurve() const;
    // wired at merge: GetTrendReferPrice
    float GetAuxReferPrice() const;
    // wired at merge: GetShowTimeRange
    bool GetAuxShowTimeRange(CGmtTime& Start, CGmtTime& End) const;
    // ---- end auxiliary curves ----
};
