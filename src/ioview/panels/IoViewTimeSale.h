// The "分笔成交" view: the deals of one merchandise's trading day tick by tick, with the time,
// the price against the deal before, the volume and, for futures, the change of open
// interest and the deal's nature.
//
// Two presentations: the normal list (the day's last 50 deals, oldest on top, scrolled to the
// newest) and, when the view is wide, the paged table (column groups side by side, each a
// column of deals) that pages through the whole day. The view keeps its own copy of the day's
// deals from the merchandise's series; realtime deals are drawn at most every 300 ms, the
// first one after five quiet minutes at once.
//
// IoViewTimeSale.cpp: data, requests, paging, input and the layout element;
// IoViewTimeSaleTable.cpp: the grids, their layout and the cells of a deal.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/TimeSaleTick.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/KLine.h"

#include <climits>
#include <vector>

class CNewMenu;

class CIoViewTimeSale : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTimeSale)
public:
    enum : UINT {
        kVertScrollBarId = 10203,
        kHorzScrollBarId = 10204,
        kNormalGridId = 20205,
        kPagedGridId = 20206,
        kTimerRefresh = 6005,
        kTimerRefreshMs = 300,
        kQuietMs = 300 * 1000,   // after this long without deals the next one is drawn at once
        kNormalTicks = 50,       // deals the normal list shows
        kTicksGrowBy = 10000,
        kMenuId = 679,           // the tick views' context menu "分笔视图"
        kCmdExportData = 46858,  // its "导出数据"
    };
    // TurnPage's special values; any other value is a page offset.
    static constexpr int kInitialLoad = INT_MAX - 1;
    static constexpr int kFirstPage = INT_MIN;
    static constexpr int kLastPage = INT_MAX;

    CIoViewTimeSale();
    ~CIoViewTimeSale() override;

    // ---- CIoViewBase -------------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void LockRedraw() override;
    void UnLockRedraw() override;
    void RequestViewData() override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) override;
    void OnVDataRealtimeTickUpdate(CMerch* pMerch) override { OnVDataMerchTimeSalesUpdate(pMerch, 1); }
    void OnVDataForceUpdate() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void DoShowStdPopupMenu() override;
    void OnUpdateIoViewMenu(CCmdUI* pCmdUI) override;

    // ---- own operations ----------------------------------------------------------------------
    // The detail-information dialog's entry: shows the merchandise (also the one shown) and
    // asks for its data.
    void SetMerch(CMerch* pMerch);
    // Set by the detail-information dialog for its page: no context menu, no double click.
    void SetInDetailDialog(int iFlag) { m_iInDialog = iFlag; }
    int GetInDetailDialog() const { return m_iInDialog; }
    // Pages the paged table: kInitialLoad, kFirstPage (Home), kLastPage (End) or a page offset.
    void TurnPage(int iPage);
    // The current trading day: the recent trading day of the server time.
    void UpdateTradingDay();

    // ---- presentation (IoViewTimeSaleTable.cpp) ----------------------------------------------
    void RecalcLayout();
    void SetPagedMode(BOOL bPaged);
    void SetShowStyle(int iStyle);
    void RefreshTable();
    void SetRowData(const T_TimeSaleTick& Tick, int iRow, int iGroup, COLORREF clrRise, COLORREF clrFall,
                    COLORREF clrKeep, COLORREF clrHold);
    void ClearTable();
    void SetRowHeights();
    void UpdateActiveMark();
    int EstimatePageSize();
    bool IsPageRangeValid() const;
    // Columns of one deal: 5 for futures; 3 for stocks, 2 in the paged table while volumes are
    // hidden.
    int ColumnsPerTick(int iStyle, bool bPaged) const;
    bool IsVolumeColumnHidden() const;
    // The context menu 679 made ready for this view (null when it cannot be loaded).
    CNewMenu* BuildContextMenu(CNewMenu& Menu);

    // ---- read access -------------------------------------------------------------------------
    const CArray<CTick, const CTick&>& GetTicks() const { return m_aTicks; }
    CGridCtrlNormalSys& GetNormalGrid() { return m_GridNormal; }
    CGridCtrlNormalSys& GetPagedGrid() { return m_GridPaged; }
    const CTrendTradingDayInfo& GetTradingDayInfo() const { return m_TrendTradingDayInfo; }
    BOOL IsPaged() const { return m_bPaged; }
    BOOL IsFollowing() const { return m_bFollow; }
    int GetShowStyle() const { return m_iShowStyle; }
    int GetFirst() const { return m_iFirst; }
    int GetLast() const { return m_iLast; }
    int GetGroups() const { return m_iGroups; }
    int GetRows() const { return m_iRows; }
    int GetTicksPerPage() const { return m_iTicksPerPage; }
    bool IsRefreshPending() const { return m_bRefreshPending != 0; }
    // Table rebuilds since creation, and those of them that moved the paged table's pixels
    // instead of painting it afresh (tests and tuning).
    unsigned long GetRefreshCount() const { return m_ulRefreshes; }
    unsigned long GetScrolledRefreshCount() const { return m_ulScrolledRefreshes; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // "导出数据": the day's deals of the merchandise in the tick export dialog.
    afx_msg void OnExportData();
    DECLARE_MESSAGE_MAP()

    // Sends one request (tests watch what goes out).
    virtual DWORD SendViewRequest(CMmiCommBase& Req) { return DoRequestViewData(Req, FALSE, TRUE); }
    // The trading day that holds the center manager's server time; false when unknown.
    virtual bool LookupTradingDay(CMarketIOCTimeInfo& Info);
    // The detail-information dialog on its time-and-sales page.
    virtual void ShowDetailDialog(CMerch* pMerch);
    // F1: the frame zooms the view's pane or gives the page back.
    virtual void ToggleZoom();
    // The main window's client width, against which the paged table is turned down (0: no
    // main window, nothing is turned down).
    virtual int GetMainClientWidth() const;

    // A message of input acts once per view: false when this message was handled already
    // (it may reach the view by two roads, such as the key hook and PreTranslateMessage).
    bool FirstTimeFor(const MSG* pMsg, MSG& Last);
    static const MSG* CurrentKeyMessage(UINT nChar);
    BOOL OnZoomKey(const MSG* pMsg);
    bool OnWheel(const MSG* pMsg, short zDelta);
    void SetMerchState(CMerch* pMerch);
    void SetTradingDay(const CMarketIOCTimeInfo& Info);
    CMsTime DayStart() const;
    CMsTime DayEnd() const;
    void SendTimeSales(E_ReqTimeType eType, const CGmtTime& Time, int iCount, const CGmtTime& TimeEnd = CGmtTime());
    CGridCtrlNormalSys& GridInUse() { return m_bPaged ? m_GridPaged : m_GridNormal; }
    // The text every column is measured by; its width and height (0, 0 without a window).
    CSize MeasureText();
    bool IsRedrawHeld();
    // The paged table newly filled: its changes painted, by moving the groups' pixels when the
    // page only moved on by a few deals, else by painting it afresh.
    void PaintPagedChanges(COLORREF clrRise, COLORREF clrFall, COLORREF clrKeep, COLORREF clrHold);
    void ForgetPagedPicture() { m_PageShown.bValid = false; }
    // The texts of one deal's cells and the colour of its side.
    struct T_DealTexts {
        CString aText[5];
        COLORREF clrKind = 0;
    };
    void FormatDeal(const T_TimeSaleTick& Tick, COLORREF clrRise, COLORREF clrFall, COLORREF clrKeep,
                    T_DealTexts& Out) const;
    void WriteDeal(const T_DealTexts& Texts, int iRow, int iGroup, COLORREF clrHold);

    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CGridCtrlNormalSys m_GridNormal;
    CGridCtrlNormalSys m_GridPaged;
    int m_iDecimals = 2;
    CTrendTradingDayInfo m_TrendTradingDayInfo;
    CArray<CTick, const CTick&> m_aTicks;
    int m_iInDialog = 0;
    int m_iShowStyle = 2;
    BOOL m_bPaged = FALSE;
    BOOL m_bFollow = TRUE;
    int m_iGroupWidth = 0;
    int m_iRows = 0;
    int m_iColumns = 0;
    int m_iGroups = 0;
    int m_iTicksPerPage = 0;
    int m_iFirst = -1;
    int m_iLast = -1;
    int m_bRefreshPending = 0;
    int m_bRefreshNow = 0;
    DWORD m_dwLastUpdate = 0;  // the clock (ms) at the last realtime update
    MSG m_LastKey{};           // the last F1 acted on
    MSG m_LastWheel{};         // the last wheel message acted on
    unsigned long m_ulRefreshes = 0;
    unsigned long m_ulScrolledRefreshes = 0;
    // What the paged table's picture shows: a full page of deals with the deal before it.
    struct T_PageShown {
        bool bValid = false;
        int iFirst = -1, iLast = -1, iRows = 0, iColumns = 0, iStyle = -1, iDecimals = 0;
        long lWidth = 0;
        COLORREF aColors[4] = {};
        CArray<CTick, const CTick&> aTicks;  // the deal before the first (a blank for the day's first) and the page
    } m_PageShown;
    // The paged table's deals as last made into texts, by held index.
    struct T_CachedDeal {
        int iIndex = -1;
        CTick Tick, Prev;
        T_DealTexts Texts;
    };
    std::vector<T_CachedDeal> m_aDealCache;
    int m_iCacheStyle = -1;
    int m_iCacheDecimals = -1;
    COLORREF m_aCacheColors[3] = {};
};
