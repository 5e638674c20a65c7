// The scatter chart (星空图): every stock and index of a block as a star on two chosen
// quantities. IoViewStarry.cpp holds the model (axis values, ranges, mapping, blocks and
// settings), IoViewStarryRefresh.cpp the batched quote refresh, IoViewStarryDraw.cpp the
// layout and drawing, IoViewStarryInput.cpp the mouse, keys, tabs, menus and commands.
// UI thread only.
#pragma once

#include "ioview/base/IoViewBase.h"

#include "centerhub/BlockConfig.h"
#include "centerhub/BlockManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/XScrollBar.h"
#include "quotemodel/RealtimePrice.h"

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

class CCmdUI;
class CMerch;
class CGmtTime;

class CIoViewStarry : public CIoViewBase, public CGuiTabWndCB, public CBlockConfigListener {
    DECLARE_DYNCREATE(CIoViewStarry)
public:
    struct T_XYAxisType {
        int m_iXType = 77;
        int m_iYType = 6;
        CString m_StrName = L"价盘";
        T_XYAxisType() = default;
        T_XYAxisType(int x, int y, const CString& StrName) : m_iXType(x), m_iYType(y), m_StrName(StrName) {}
        bool operator==(const T_XYAxisType& o) const { return m_iXType == o.m_iXType && m_iYType == o.m_iYType; }
        bool operator!=(const T_XYAxisType& o) const { return !(*this == o); }
    };
    struct T_Range {
        double m_fMin = 0;
        double m_fMax = 0;
    };

    enum : UINT {
        kIdBlockTabs = 39320,
        kIdAxisTabs = 39321,
        kIdInfoGrid = 131589,
        kIdSelGrid = 131590,
        kIdListGrid = 131591,
        kIdListScroll = 131592,
        kMsgStart = 0x50c,
        kMsgRecalc = 0x50d,
        kMsgHotKey = 0x600,
        kTimerFiveMinutes = 100005,
        kTimerRescale = 100006,
        kTimerReplace = 100007,
        kTimerBlink = 100008,
        kTimerNextBatch = 100009,
        kTimerExpiry = 100010,
        kTimerPass = 100011,
        kTimerOwnMerch = 100012,
        kCmdCancelZoom = 33601,
        kCmdBlink = 33602,
        kCmdExport = 33603,
        kCmdLinear = 33604,
        kCmdLog = 33605,
        kCmdBigger = 33606,
        kCmdSmaller = 33607,
        kPanelWidth = 160,
        kMaxAttended = 20,
        kDefaultBlockId = 1999,
    };
    // Data-kind bits of the attended entries.
    enum : DWORD { kAttendFinance = 1, kAttendPrice = 8 };

    // The 23 kinds of the custom-axis menus, in menu order.
    static const int kMenuAxisKinds[23];
    // Kinds whose value comes from the finance record alone.
    static bool IsFinanceKind(int iKind) { return iKind >= 76 && iKind <= 86; }
    // The value of an axis kind from a price and a finance record (null: all zero).
    static double CalcKindValue(int iKind, const CRealtimePrice& Price, const CFinanceDataNew* pFinance);
    // "" for 1, "[X 万]", "[X 亿]", "[X 万亿]", else "[X%.0f]".
    static CString GetUnitText(double fUnit);
    // The divisor that brings the maximum below 10 000 (powers of 10 000; 1 for negatives).
    static double UnitOf(double fMax);
    // log10(1 + v) for v >= 0, -log10(1 - v) below, and its inverse (single precision).
    static float LogOf(double v);
    static double ExpOf(double t);
    // Puts a menu-bar break before every 15th item so that each column holds 15.
    static void SplitMenuColumns(CMenu* pMenu);
    // The tab of a collection name: a final "板块" of a name of three or more characters goes.
    static CString CollectionTabName(const CString& StrName);

    CIoViewStarry();
    ~CIoViewStarry() override;

    // ---- CIoViewBase --------------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataGridHeaderChanged(E_ReportType) override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void LockRedraw() override;
    void UnLockRedraw() override;
    void RequestViewData() override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    DWORD GetNeedPushDataType() override { return 0; }
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- tab strips and block configuration ---------------------------------------------------
    DWORD OnLButtonDown2(CPoint point, long iTab) override;
    DWORD BlindLButtonBeforeRButtonDown(long) override { return 0; }
    void OnBlockConfigChange(long lBlockId, int iKind) override;
    void OnBlockConfigInitialize(int iFlag) override;

    // The state of a command of 33600-33650 while the view is active (the frame asks).
    virtual void OnUpdateStarryCommand(CCmdUI* pCmdUI);
    // Runs a command of 33600-33650 (the frame posts them).
    void OnStarryCommand(UINT nID);

    // ---- model --------------------------------------------------------------------------------
    double CalcAxisValue(CMerch* pMerch, int iKind) const;
    bool GetAxisValues(CMerch* pMerch, double& x, double& y) const;
    void CalcRanges(bool bRedraw);
    void SetRanges(double fXMin, double fXMax, double fYMin, double fYMax, bool bRedraw);
    bool CheckRangeChange(CMerch* pMerch, bool bRescale, bool* pOutside);
    bool ValueToPoint(double x, double y, CPoint& pt) const;
    bool PointToValue(int px, int py, double* pX, double* pY) const;
    bool PointToDisplayValue(int px, int py, double* pX, double* pY) const;
    bool PlaceStar(CMerch* pMerch);
    int PlaceStars(const std::vector<CMerch*>& aMerchs);
    void LoadBlock(const T_Block& Block, bool bRefresh);
    void SetAxisPair(int iXType, int iYType);
    void SetCoordinate(int iMode, bool bRedraw);
    void ChangeStarSize(bool bBigger);
    CMerch* StarAtPoint(CPoint pt) const;
    // Fills a block record from a configured block.
    static void FillBlock(const CBlockLikeMarket& Src, T_Block& Block);

    // ---- refresh ------------------------------------------------------------------------------
    void RefreshAll();
    void QueueRefresh();
    void RequestNextBatch();
    bool NeedRefresh(CMerch* pMerch) const;
    void AttendMerchs(const std::vector<CMerch*>& aMerchs, bool bRequest);
    void AttendMerch(CMerch* pMerch, bool bRequest);
    void RequestMerchs(const std::vector<CSmartAttendMerch>& aEntries);
    void MarkReceived(CMerch* pMerch, DWORD dwBits);
    void OnFiveMinuteCheck();
    // The server time the refresh runs on (the center manager's; tests may set their own).
    CGmtTime GetRefreshNow() const;
    // Sends one request of the refresh; tests count them.
    virtual void SendStarryRequest(CMmiCommBase& Req) { DoRequestViewData(Req, 0, 1); }

    // ---- interaction --------------------------------------------------------------------------
    void EndSelection(int x, int y);
    void ZoomToSelection();
    void CancelZoom();
    void ResetSelection(int x, int y, bool bRedraw);
    void FillSelectionList();
    void UpdateListRow(CMerch* pMerch);
    int SelectMerchInList(CMerch* pMerch);
    void SetPickedStar(CMerch* pMerch, bool bRedraw);
    void OpenMerch(CMerch* pMerch);
    void ToggleBlink();
    void CollectUserBlockStars();
    void DrawBlinkStars();
    // The chosen axis kind (1: x, 2: y) or 0; tests answer the menu.
    int ShowAxisMenu(int x, int y, T_XYAxisType& Pair);
    bool ShowBlockMenu(T_Block& Block, int& iBlockId, int iTab, int x, int y);
    void RebuildBlockTabs();
    void ExportStars();
    bool IsInPlot(CPoint pt) const;
    CPoint ClampToPlot(CPoint pt) const;
    // The normalized rectangle of the drag points, when both lie in the plot.
    bool GetSelectionRect(CRect& rc) const;
    int HandleHotKeyMerch(CMerch* pMerch);

    // ---- layout and drawing -------------------------------------------------------------------
    void RecalcLayout();
    void RefreshPanels();
    void UpdateInfoPanel();
    void UpdateStarCount();
    void UpdateHoverStar(int x, int y);
    void UpdateSelectionInfo(int x, int y);
    void DrawOverlay(int x, int y);
    // Grid step of the plot: rows and columns of at least 80 pixels that fill it exactly.
    static bool CalcGridStep(const CRect& rcPlot, int& nRows, double& fRowStep, int& nCols, double& fColStep);
    // Divisions of the y axis: 10 of height / 10 unless below 20 pixels, then height / 20.
    static void CalcYDivisions(int iHeight, int& nDivs, double& fDiv);
    // Divisions of the x axis: 5, or fewer when grid columns are wider.
    static void CalcXDivisions(int iWidth, double fColStep, int& nDivs, int& iDiv);
    // Paints the chart into a DC of the client's size (what OnPaint blits).
    void DrawChart(CDC& dc);

    // ---- state the tests read -----------------------------------------------------------------
    int GetBlockId() const { return m_iBlockId; }
    const T_Block& GetBlock() const { return m_Block; }
    const std::vector<CMerch*>& GetMembers() const { return m_aMembers; }
    const T_XYAxisType& GetCurrentPair() const { return m_CurPair; }
    const T_XYAxisType& GetCustomPair() const { return m_CustomPair; }
    const T_Range& GetXRange() const { return m_XRange; }
    const T_Range& GetYRange() const { return m_YRange; }
    double GetXUnit() const { return m_fXUnit; }
    double GetYUnit() const { return m_fYUnit; }
    int GetCoordinate() const { return m_iCoordinate; }
    int GetStarRadius() const { return m_iStarRadius; }
    const std::map<CMerch*, CRect>& GetStars() const { return m_mapStars; }
    bool IsZoomed() const { return m_bZoomed; }
    bool IsReady() const { return m_bReady; }
    bool IsBlinking() const { return m_bBlinking; }
    const CRect& GetPlotRect() const { return m_rcPlot; }
    const CRect& GetXAxisRect() const { return m_rcXAxis; }
    const CRect& GetYAxisRect() const { return m_rcYAxis; }
    const CRect& GetPanelRect() const { return m_rcPanel; }
    const std::vector<CMerch*>& GetSelectionMembers() const { return m_aSelection; }
    const std::vector<CMerch*>& GetUserBlockMembers() const { return m_aUserBlockStars; }
    CMerch* GetPickedStar() const { return m_pPicked; }
    CMerch* GetHoverStar() const { return m_pHover; }
    CPoint GetDragStart() const { return m_ptDragStart; }
    CPoint GetDragEnd() const { return m_ptDragEnd; }
    size_t GetQueueSize() const { return m_aQueue.size() - m_iQueueFront; }
    const CSmartAttendMerchArray& GetAttended() const { return m_aSmartAttendMerchs; }
    CGuiTabWnd& GetBlockTabs() { return m_BlockTabs; }
    CGuiTabWnd& GetAxisTabs() { return m_AxisTabs; }
    CGridCtrlSys& GetInfoGrid() { return m_InfoGrid; }
    CGridCtrlSys& GetSelGrid() { return m_SelGrid; }
    CGridCtrlSys& GetListGrid() { return m_ListGrid; }
    const std::vector<int>& GetCollectionIds() const { return m_aCollectionIds; }
    void SetLayoutFlag(bool bLayout) { m_bLayout = bLayout; }
    void SetRefreshClock(const CGmtTime* pNow);
    // Puts a price into the cache as an arrival would (without a record change).
    void SetCachedPrice(CMerch* pMerch, const CRealtimePrice& Price) { m_mapPrices[pMerch] = Price; }
    void SetReadyForTest(bool bReady) { m_bReady = bReady; }
    void SetArrivalTime(CMerch* pMerch, const CGmtTime& Time);

protected:
    // Hooks of the dialogs and menus (tests answer them).
    // The user block's name the stars go to; false when cancelled.
    virtual bool ChooseExportBlock(CString& StrName);
    // The question before a user block with merchandise is cleared; true to go on.
    virtual bool ConfirmClearBlock(const CString& StrName);
    virtual void TellNothingToExport();
    // Tracks a pop-up menu and gives the chosen command (0: none).
    virtual UINT TrackStarryMenu(CMenu& Menu, int x, int y);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnTabSelChange(UINT nID, NMHDR* pNotify, LRESULT* pResult);
    afx_msg LRESULT OnMsgStart(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgRecalc(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgHotKey(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCommandRange(UINT nID);
    afx_msg void OnListSelChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnListDblClk(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void InitGrids();
    void ApplyTabColors();
    void FillListRow(int iRow, CMerch* pMerch, float fPrevClose);
    void DrawXAxis(CDC& dc);
    void DrawYAxis(CDC& dc);
    void DrawPlot(CDC& dc);
    void DrawMarkedStar(CMerch* pMerch, CDC& dc, int iRadius, int iPhase, COLORREF clr);
    COLORREF StarColor(CMerch* pMerch);
    CDC* EnsureImage(CDC& dcMem, CBitmap& bmp);
    // The client area, or only the rectangles given, leaving out the tab strips and the panel.
    void BlitExceptChildren(CDC& dcDst, CDC& dcSrc, const std::vector<CRect>* pRects = nullptr);
    void ShowOverlay();
    void DeleteImages();
    void SelectAxisTabFor(const T_XYAxisType& Pair);
    void SelectBlockTabFor(int iBlockId);
    const CRealtimePrice* CachedPrice(CMerch* pMerch) const;
    int FindAttended(CMerch* pMerch) const;
    void ReleaseHotKey();
    CString AxisCaption(int iKind, double fUnit) const;
    void ReplacePendingStars();
    void ScheduleReplace(CMerch* pMerch);

    // Block and members.
    int m_iBlockId = kDefaultBlockId;
    bool m_bLayout = true;
    T_Block m_Block;
    std::vector<CMerch*> m_aMembers;
    std::set<CMerch*> m_setMembers;
    std::vector<int> m_aCollectionIds;
    std::unordered_map<CMerch*, CRealtimePrice> m_mapPrices;
    std::vector<T_XYAxisType> m_aPresets;
    T_XYAxisType m_CurPair;
    T_XYAxisType m_CustomPair;
    T_Range m_XRange, m_YRange;
    double m_fXUnit = 1.0, m_fYUnit = 1.0;
    int m_iCoordinate = 0;
    int m_iStarRadius = 5;
    std::map<CMerch*, CRect> m_mapStars;
    bool m_bZoomed = false;
    bool m_bReady = false;
    CRect m_rcPlot, m_rcXAxis, m_rcYAxis, m_rcPanel;
    std::vector<CMerch*> m_aReplace;
    bool m_bRescalePending = false;  // timers started and not yet run
    bool m_bReplacePending = false;
    bool m_bNextBatchPending = false;  // kTimerNextBatch set by an arrival and not yet run

    // Refresh.
    std::vector<CMerch*> m_aQueue;  // front first
    size_t m_iQueueFront = 0;
    std::unordered_map<CMerch*, CGmtTime> m_mapRequestTimes;
    std::unordered_map<CMerch*, CGmtTime> m_mapArrivalTimes;
    bool m_bTimerDriven = false;
    bool m_bHasTestClock = false;
    int64_t m_iTestClock = 0;

    // Interaction.
    CPoint m_ptDragStart{-1, -1}, m_ptDragEnd{-1, -1};
    CPoint m_ptLastMouse{-1, -1};
    CMerch* m_pHover = nullptr;
    CMerch* m_pPicked = nullptr;
    CRect m_rcRememberedSel;
    std::vector<CMerch*> m_aSelection;
    std::vector<CMerch*> m_aUserBlockStars;
    bool m_bBlinking = false;
    int m_iBlinkPhase = 0;
    bool m_bListening = false;
    bool m_bRedrawLocked = false;
    bool m_bSelectingTab = false;  // a tab selected by the view itself: no action

    // Windows and images.
    CGuiTabWnd m_BlockTabs, m_AxisTabs;
    CGridCtrlSys m_InfoGrid, m_SelGrid, m_ListGrid;
    CXScrollBar m_ListScroll;
    CDC m_dcChart, m_dcOverlay;
    CBitmap m_bmpChart, m_bmpOverlay;
    std::vector<CRect> m_aOverlayDirty;  // where the overlay differs from the chart image
    bool m_bOverlayStale = true;         // the chart image changed since the overlay's copy
};
