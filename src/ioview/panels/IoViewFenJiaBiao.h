// The "量价图" view: the day's deals of one merchandise summed per price, highest price
// first, each level with its volume (amount for an index), its share of the day and its
// share of active buying. The levels flow newspaper style through as many four-column
// groups as the width holds; a title bar names the merchandise and the buy/sell legend.
//
// The view keeps its own copy of the trading day's ticks and aggregates it; realtime ticks
// are added one by one, and the copy is aggregated afresh only when its start moved (an
// earlier page arrived, another day began) or an answer rewrote ticks it already held.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/KLine.h"

class CIoViewFenJiaBiao : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewFenJiaBiao)
public:
    enum : UINT {
        kScrollBarId = 10203,
        kGridId = 8224,
        kStatGrowBy = 200,
        kTicksPerRequest = 5000,
        kMaxFollowUps = 50,
    };

    // The totals of one price level.
    struct T_TickStatistic {
        float m_fPrice = 0;
        float m_fVolume = 0;
        float m_fAmount = 0;
        float m_fBuyVolume = 0;    // deals at the ask (active buying)
        float m_fSellVolume = 0;   // deals at the bid (active selling)
        float m_fBuyAmount = 0;
        float m_fSellAmount = 0;
        int m_iColorIndex = ESCKeep;  // ESCRise / ESCKeep / ESCFall against the previous reference price
    };

    CIoViewFenJiaBiao();
    ~CIoViewFenJiaBiao() override;

    // ---- CIoViewBase -------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    // dwFlag 0: an answer, the table is built from the ticks; otherwise realtime ticks.
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) override;
    void OnVDataRealtimeTickUpdate(CMerch* pMerch) override { OnVDataMerchTimeSalesUpdate(pMerch, 1); }
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void UnLockRedraw() override;
    void SetShortShow(BOOL bShort) override;
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- own operations ----------------------------------------------------------------------
    // The detail-information dialog's page: shows the merchandise and asks for its data.
    void SetMerch(CMerch* pMerch);
    void SetInDetailDialog(BOOL bIn) { m_bInDetailDialog = bIn ? 1 : 0; }
    bool IsInDetailDialog() const { return m_bInDetailDialog != 0; }
    void SetNoRButtonDown(int iFlag) { m_iNoRButtonDown = iFlag; }
    // Deletes the grid's data rows; bClearData also empties the statistics and the ticks.
    void ClearTable(BOOL bClearData);
    void ResetStatistics();
    // Aggregates the whole tick copy afresh.
    void RebuildStatistics();
    // Takes the realtime deals: every deal the series holds after the kept ones is added;
    // kept deals no longer at the start of the series are aggregated afresh.
    void AddLatestTick();
    int OpenDetailDialog();

    // ---- layout (IoViewFenJiaBiaoLayout.cpp) -------------------------------------------------
    void RecalcLayout();
    int UpdateGridLayout() { return LayoutGrid(); }
    // Groups, rows and column widths; the number of groups, 0 for an empty client area.
    int LayoutGrid();
    // The narrowest width of one group (cached until a font or skin change).
    bool GetMinGroupWidth(int& iWidth);
    // The four base column widths of one group and their sum; false when it cannot be measured.
    bool GetGroupColumnWidths(int& iTotal, int aWidths[4]);
    // The data rows the grid gets for iLevels price levels in iGroups groups when
    // iVisibleRows data rows fit (0 or less: no row height could be measured): one page
    // while the levels fit on it, else enough rows for every level, at least 50 without
    // a row height.
    static int CalcDataRows(int iLevels, int iGroups, int iVisibleRows);

    // ---- read access -------------------------------------------------------------------------
    const CArray<T_TickStatistic, const T_TickStatistic&>& GetStatistics() const { return m_aStatistics; }
    const CArray<CTick, const CTick&>& GetTickCopy() const { return m_aTicks; }
    float GetTotalVolume() const { return m_fTotalVolume; }
    float GetTotalAmount() const { return m_fTotalAmount; }
    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    const CRect& GetTitleRect() const { return m_RectTitle; }
    const CTrendTradingDayInfo& GetTradingDayInfo() const { return m_TrendTradingDayInfo; }
    int GetFollowUpCount() const { return m_iFollowUpCount; }
    bool IsFollowingUp() const { return m_bFollowUp != 0; }
    // Ticks aggregated since creation (a full aggregation counts all of its ticks).
    unsigned long GetAggregatedTickCount() const { return m_ulAggregated; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnGridGetDispInfo(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // Sends one request (tests watch what goes out).
    virtual DWORD SendViewRequest(CMmiCommBase& Req) { return DoRequestViewData(Req, FALSE, TRUE); }
    // The trading day that holds the center manager's server time; false when unknown.
    virtual bool LookupTradingDay(CMarketIOCTimeInfo& Info);
    // The detail-information dialog on its price-volume page.
    virtual void ShowDetailDialog(CMerch* pMerch);

    bool IsIndexMerch() const;
    void SetTradingDay(const CMarketIOCTimeInfo& Info);
    // The start and end of the ticks the view keeps: the day's data start (the opening
    // auction's deal included) to its end.
    CMsTime DayStart() const;
    CMsTime DayEnd() const;
    void AddTick(const CTick& Tick);
    void AfterStatisticsChanged();
    void SendTimeSalesRequest(const CGmtTime& Time);

    CXScrollBar m_XSBVert;
    CGridCtrlNormalSys m_Grid;
    CRect m_RectTitle;
    CTrendTradingDayInfo m_TrendTradingDayInfo;
    CArray<CTick, const CTick&> m_aTicks;
    CArray<T_TickStatistic, const T_TickStatistic&> m_aStatistics;
    float m_fTotalVolume = 0;
    float m_fTotalAmount = 0;
    int m_iMinGroupWidth = 0;
    int m_iDecimals = 0;
    BYTE m_bInDetailDialog = 0;
    BYTE m_bFollowUp = 0;
    int m_iFollowUpCount = 0;
    // The last page allowed was asked for: its answer tells whether the day came whole.
    BYTE m_bCapAnswerDue = 0;
    CMsTime m_TimeCapFirst;
    int m_iNoRButtonDown = 0;

    // Measured once per font: the group's base column widths and the row height.
    int m_aGroupColWidths[4] = {};
    int m_iGroupWidth = 0;
    int m_iRowHeight = 0;
    unsigned long m_ulAggregated = 0;
};
