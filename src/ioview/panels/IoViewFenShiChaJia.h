// The "分时查价" view: the deals of one merchandise for one trading day (the current one, or a
// chosen past day in history mode) in a table of column groups, each deal with its deal type
// ("A", "B", ...). On request it loads the whole day back to its first deal; a volume threshold
// filters the list; deals that break a running low or high by two price steps are marked; for
// Hong Kong main-board stocks (market 2002) the volume-weighted prices of the "A" and "B" deals
// show in a strip below the table. Inside the detail-information dialog a filter panel (the
// threshold edit, "确认" and "数据导出") sits above the table.
//
// The view keeps its own copy of the day's ticks: answers and realtime ticks append to it while
// its start is unchanged, otherwise replace it. UI thread only.
#pragma once

#include "ctrlpack/BeautifulStatic.h"
#include "ctrlpack/CustomEdit.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/KLine.h"

#include <climits>
#include <map>

class CDlgHistoryTrend;
class CNewMenu;

class CIoViewFenShiChaJia : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewFenShiChaJia)
public:
    enum : UINT {
        kScrollBarVertId = 10203,
        kScrollBarHorzId = 10204,
        kGridId = 20206,
        kLabelThresholdId = 1000,
        kLabelUnitId = 1001,
        kEditThresholdId = 1100,
        kButtonConfirmId = 1200,
        kButtonExportId = 1300,
        kMenuTickView = 679,
        kCmdExportData = 46858,
        kCmdDayTicksFirst = 34505,
        kCmdExportDayTicks = 34506,
        kCmdDayTicksLast = 34507,
    };
    enum : int {
        kTicksPerLoad = 5000,
        kMaxLoadRequests = 10,  // the first loading request and its follow-ups
        kTicksFirstRequest = 100,
        kTitleHeight = 25,
        kPanelHeight = 30,
    };
    // TurnPage's special values.
    static constexpr int kPageInitialLoad = INT_MAX - 1;
    static constexpr int kPageFirst = INT_MIN;
    static constexpr int kPageLast = INT_MAX;
    // One column of rows back or forward (Left / Right); values of their own, so that a wheel
    // turned by three notches still pages three pages.
    static constexpr int kPageColumnBack = INT_MIN + 1;
    static constexpr int kPageColumnForward = INT_MAX - 2;

    // Marks of the deals: a rise mark ("A" deals breaking up from their running low) and a fall
    // mark ("B" deals breaking down from their running high).
    enum E_TickMark { ETMNone = 0, ETMRise = 1, ETMFall = 2 };

    CIoViewFenShiChaJia();
    ~CIoViewFenShiChaJia() override;

    // ---- CIoViewBase -------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    BOOL GetStdMenuEnable(MSG* pMsg) override { (void)pMsg; return FALSE; }
    void LockRedraw() override;
    void UnLockRedraw() override;
    void RequestViewData() override;
    void SetShortShow(BOOL bShort) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override { (void)pMerch; return FALSE; }

    // ---- CIoViewListner ----------------------------------------------------------------------
    // dwFlag 0: an answer; otherwise realtime deals (which a past day does not take).
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) override;
    void OnVDataRealtimeTickUpdate(CMerch* pMerch) override { OnVDataMerchTimeSalesUpdate(pMerch, 1); }
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    void OnVDataSpreatTableUpdate(long lMarketId) override;

    // ---- IUiNotifyMsg ------------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- what the dialogs and the frame call ------------------------------------------------
    // Shows the merchandise (also the one shown already) and asks for its data.
    void SetMerch(CMerch* pMerch);
    // History mode for a past day; the caller then asks for the data (RequestViewData).
    void SetTradingDay(const CGmtTime& Day);
    // The volume filter chosen in the filter dialog (the frame's filter command).
    virtual void ShowFilterDialog();
    // No context menu on the grid.
    void SetNoContextMenu(int iFlag) { m_bNoMenu = iFlag ? 1 : 0; }
    // The filter panel (threshold edit, "确认", "数据导出") above the table.
    void SetFilterBar(int iFlag);
    // Hosted by the history trend dialog (mode 1): history mode, and Page Up / Page Down step
    // the dialog's day.
    void SetHostDialog(int iMode, CDlgHistoryTrend* pDlg);

    // ---- own operations ----------------------------------------------------------------------
    void TurnPage(int iOffset);
    // Starts loading the day back to its first deal; false when loading runs already or the
    // held deals reach the day's start.
    bool LoadWholeDay();
    void ApplyFilter();
    // The panel's "确认" (or Enter in the panel): takes the edit's threshold.
    void OnConfirmFilter();
    // The tick export of "数据导出" and "导出数据".
    void OnExportData();
    // Whether the tick export can be offered (the panel's button and the menu item).
    static bool IsExportDataAvailable() { return true; }
    // History mode: the day's deals (without those under a positive threshold) to a workbook;
    // the user is told when none are left to write.
    void ExportDayTicks();
    // The deals ExportDayTicks writes and the caption it writes them under ("%04d年%02d月%02d日"
    // of the day shown); false outside history mode or without deals.
    bool CollectDayTicksForExport(CArray<CTick, const CTick&>& aTicks, CString& StrCaption) const;
    void ClearTable();
    void RefreshTable();

    // Tick marks and the A/B sums; bFull starts them afresh, otherwise they go on from the
    // first deal they have not seen.
    void CalcTickMarks(bool bFull);
    void CalcABVwap(bool bFull);
    void ResetTickMarks(bool bClearSteps);
    void ResetABSums();
    void UpdatePriceSteps();

    // The key of a deal in the mark table: time (seconds and milliseconds), price and volume.
    static CString GetTickKey(const CTick& Tick);
    // The order of deals: by time; equal times by their bytes.
    static int CompareTickByTime(const CTick& a, const CTick& b);
    // A merchandise of the Hong Kong main board (market 2002): the A/B averages apply.
    static bool IsAMerch2002(const CMerch* pMerch);

    // ---- layout (IoViewFenShiChaJiaLayout.cpp) ------------------------------------------------
    void RecalcLayout();
    void SetShowStyle(int iStyle);
    int EstimatePageSize();
    bool IsPageRangeValid() const;

    // ---- read access -------------------------------------------------------------------------
    const CArray<CTick, const CTick&>& GetTicks() const { return m_aTicks; }
    const CArray<CTick, const CTick&>& GetFilteredTicks() const { return m_aTicksFiltered; }
    // The list shown: the filtered ticks while a threshold is set, else the held ticks.
    const CArray<CTick, const CTick&>& GetShownTicks() const;
    int GetTickMark(const CTick& Tick) const;
    float GetThreshold() const { return m_fThreshold; }
    void SetThreshold(float fThreshold) { m_fThreshold = fThreshold > 0 ? fThreshold : 0; }
    bool IsLoading() const { return m_bLoading != 0; }
    int GetLoadRequests() const { return m_iLoadRetries; }
    // The last whole-day loading ended at its cap before reaching the day's start.
    bool IsLoadIncomplete() const { return m_bLoadIncomplete != 0; }
    bool IsHistory() const { return m_bHistory != 0; }
    bool IsMarksPending() const { return m_bMarksPending != 0; }
    bool IsFollowing() const { return m_bFollow != 0; }
    bool IsPaged() const { return m_bPaged != 0; }
    bool HasFilterBar() const { return m_bPanel != 0; }
    bool HasNoContextMenu() const { return m_bNoMenu != 0; }
    int GetFirst() const { return m_iFirst; }
    int GetLast() const { return m_iLast; }
    int GetShowStyle() const { return m_iShowStyle; }
    int GetGroups() const { return m_iGroups; }
    int GetRows() const { return m_iRows; }
    int GetTicksPerPage() const { return m_iTicksPerPage; }
    float GetBidStep() const { return m_fBidStep; }
    float GetAskStep() const { return m_fAskStep; }
    float GetAVWAP() const { return m_fAVWAP; }
    float GetBVWAP() const { return m_fBVWAP; }
    double GetAVolume() const { return m_dAVolume; }
    double GetBVolume() const { return m_dBVolume; }
    int GetACount() const { return m_iACount; }
    int GetBCount() const { return m_iBCount; }
    const CTrendTradingDayInfo& GetTradingDayInfo() const { return m_TrendTradingDayInfo; }
    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    CCustomEdit& GetThresholdEdit() { return m_EditThreshold; }
    const CRect& GetTitleRect() const { return m_RectTitle; }
    const CRect& GetPanelRect() const { return m_RectPanel; }
    const CRect& GetAvwapRect() const { return m_RectAvwap; }
    CNCButton& GetConfirmButton() { return m_BtnConfirm; }
    CNCButton& GetExportButton() { return m_BtnExport; }
    // The context menu as it would open (menu 679's first pop-up made ready); null when the
    // view opens none.
    CNewMenu* BuildContextMenu(CNewMenu& Menu);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnGridRClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnGridClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnDayTicksCommand(UINT nID);
    afx_msg void OnExportDataCommand();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    // Sends one request (tests watch what goes out).
    virtual DWORD SendViewRequest(CMmiCommBase& Req) { return DoRequestViewData(Req, FALSE, TRUE); }
    // The trading day of the center manager's server time; false when unknown.
    virtual bool LookupTradingDay(CMarketIOCTimeInfo& Info);
    // The detail-information dialog on its minute tick query page.
    virtual void ShowDetailDialog(CMerch* pMerch);
    // The filter dialog run modally with the threshold; false when cancelled.
    virtual bool RunFilterDialog(float& fThreshold);
    // The xlsx export of a day's deals.
    virtual void ExportTicksToExcel(CMerch* pMerch, const CArray<CTick, const CTick&>& aTicks, const CString& StrCaption,
                                    bool bShort);
    // Says that the export found no deals to write.
    virtual void TellNoTicksToExport();
    // Shows the context menu at the cursor.
    virtual void TrackContextMenu(CNewMenu* pPopup);
    // Says that a loading stopped at its cap ("数据未加载完整").
    virtual void ShowIncompleteMessage();

    // ---- helpers -----------------------------------------------------------------------------
    void SetTradingDayInfo(const CMarketIOCTimeInfo& Info);
    CMsTime DayStart() const;
    CMsTime DayEnd() const;
    CGmtTime WindowEnd() const;
    void SendTimeSalesRequest(int iKind, const CGmtTime& Time, int iCount);
    void TakeMerch(CMerch* pMerch);
    int DerivedStyle() const;
    int ShownCount() const { return int(GetShownTicks().GetSize()); }
    void EndLoading(bool bComplete);
    // The first page of the deals held, without loading.
    void ShowFirstPage();
    // Acts once per wheel message: true when the message was (or had been) handled.
    bool HandleWheel(const MSG& Msg);
    bool IsStepKey(const MSG& Msg) const;
    void StepHistoryDay(const MSG& Msg);
    void ApplyPanelColors();
    void SetPanelTexts();

    // ---- layout (IoViewFenShiChaJiaLayout.cpp) ------------------------------------------------
    void MeasureCellText();
    void RecalcColumns(const CRect& rc);
    void RecalcRows(const CRect& rc);
    void LayoutPanel();
    void ExpandColumns();
    void SetRowData(const CTick& Tick, const CTick* pPrev, int iRow, int iGroup, COLORREF clrRise, COLORREF clrFall,
                    COLORREF clrText, COLORREF clr16);
    bool RedrawLockedNow();
    void DrawAvwapStrip(CDC& dc);
    void DrawPanelButtons(CDC& dc);

    // ---- child windows ----------------------------------------------------------------------
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CGridCtrlNormalSys m_Grid;
    CBeautifulStatic m_StaticThreshold;
    CBeautifulStatic m_StaticUnit;
    CCustomEdit m_EditThreshold;
    CNCButton m_BtnConfirm;
    CNCButton m_BtnExport;

    // ---- state --------------------------------------------------------------------------------
    int m_iSaveDec = 2;
    CTrendTradingDayInfo m_TrendTradingDayInfo;
    BYTE m_bHistory = 0;
    CGmtTime m_TimeHistory;
    BYTE m_bNoMenu = 0;
    CArray<CTick, const CTick&> m_aTicks;
    CArray<CTick, const CTick&> m_aTicksFiltered;
    int m_iShowStyle = 2;
    BYTE m_bPaged = 1;
    BYTE m_bFollow = 1;
    int m_iFirst = -1;
    int m_iLast = -1;
    float m_fThreshold = 0;
    BYTE m_bLoading = 0;
    CGmtTime m_TimeLoadTarget{int64_t(-1)};
    int m_iLoadRetries = 0;
    BYTE m_bLoadIncomplete = 0;
    CMsTime m_TimeLoadFirst;  // the series' first deal when the last loading request went out
    CDlgHistoryTrend* m_pHistoryDlg = nullptr;
    float m_fBidStep = 0;
    float m_fAskStep = 0;
    BYTE m_bMarksPending = 0;
    float m_fRunLowA = 0;
    float m_fRunHighB = 0;
    float m_fLastAPrice = 0;
    float m_fLastBPrice = 0;
    int m_iMarkedCount = 0;  // held deals the mark rule has seen
    std::map<CString, int> m_mapTickMarks;
    double m_dASum = 0, m_dAVolume = 0;
    double m_dBSum = 0, m_dBVolume = 0;
    int m_iACount = 0, m_iBCount = 0;
    float m_fAVWAP = 0;
    float m_fBVWAP = 0;
    int m_iSummedCount = 0;  // held deals the sums have seen
    BYTE m_bShowTitle = 0;
    BYTE m_bPanel = 0;

    // The last wheel message acted on (a message reaching the view twice acts once).
    HWND m_hLastWheel = nullptr;
    DWORD m_dwLastWheelTime = 0;
    POINT m_ptLastWheel{-1, -1};
    WPARAM m_wLastWheel = 0;
    bool m_bHasLastWheel = false;
    bool m_bStepped = false;  // a Page Up / Page Down step waits for its key release

    // ---- geometry ------------------------------------------------------------------------------
    CRect m_RectTitle;
    CRect m_RectPanel;
    CRect m_RectAvwap;
    CSize m_SizeCell{0, 0};
    int m_iRowHeight = 0;
    int m_iGroupWidth = 0;
    int m_iGroups = 0;
    int m_iColumns = 0;
    int m_iRows = 0;
    int m_iFixedRows = 0;
    int m_iTicksPerPage = 0;
};
