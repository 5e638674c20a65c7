// The phase ranking ("阶段排行"): every merchandise of one block ranked by figures over a range
// of days that the user chooses (rise, turnover, five-day volume change, amplitude), computed
// here from the stored day bars completed by the latest quote. The view refreshes stale quotes
// in batches, hands the block to the phase-sort worker and shows its rows in a virtual grid
// under a title strip, over a strip of block tabs.
//
// The view owns its worker: a new start joins the previous one, a stop sets the flag and
// joins it while answering its sent question, and destroying the view stops it first.
//
// IoViewPhaseSort.cpp: parameters, quote refresh, the worker's messages and the ordering;
// IoViewPhaseSortGrid.cpp: the window (layout, title, tabs, columns, cells, menus, layout
// element). UI thread, but for the worker.
#pragma once

#include "centerhub/BlockConfig.h"
#include "commonlib/GmtTime.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/blocks/MarkManager.h"
#include "dialog/settings/DlgTimeWait.h"
#include "ioview/base/IoViewBase.h"
#include "stores/PhaseSortCalc.h"

#include <map>

class CNewMenu;
class IKLineDataSource;
struct T_Block;

// The parameters of one phase ranking: the block ranked, the days, rights adjustment and the
// figure ranked by (0 rise, 1 turnover, 2 volume change, 3 amplitude).
struct T_PhaseSortParam {
    // The default market-class block, the last 30 days up to now, rights adjusted, by rise.
    T_PhaseSortParam();

    int m_iBlockId = -1;
    CGmtTime m_TimeStart;
    CGmtTime m_TimeEnd;
    int m_bPreWeight = 1;
    int m_iSortType = 0;

    // Its block exists, the start is not after the end and the figure is one of the four.
    bool IsValid() const;
    // The same block, days and rights adjustment (the figure ranked by aside).
    bool IsSameRange(const T_PhaseSortParam& Other) const;
    // Any field differs.
    bool IsDifferent(const T_PhaseSortParam& Other) const;
};

// The merchandise whose quote a phase ranking asked for last, and when (server time).
std::map<CMerch*, CGmtTime>& PhaseSortQuoteTimeMap();

class CIoViewPhaseSort : public CIoViewBase,
                         public CGridCtrlCB,
                         public CGuiTabWndCB,
                         public CBlockConfigListener,
                         public CMerchMarkChangeListener {
    DECLARE_DYNCREATE(CIoViewPhaseSort)
public:
    enum E_PhaseHeaderType {
        EPHTRow = 0,
        EPHTCode,
        EPHTName,
        EPHTRise,
        EPHTTurnover,
        EPHTVolumeChange,
        EPHTAmplitude,
        EPHTPreClose,
        EPHTHigh,
        EPHTLow,
        EPHTClose,
        EPHTVolume,
        EPHTAmount,
        EPHTMarketRate,
        EPHTNone,
    };
    struct T_ColumnHeader {
        CString m_StrName;
        int m_eType = EPHTNone;
        float m_fWidth = 0;
        float m_fHeaderHeight = 1;
        float m_fRowHeight = 1;
    };
    struct T_TitleString {
        CString m_StrText;
        COLORREF m_clr = 0;
    };
    enum : UINT {
        kMsgStartCalc = 0x508,
        kMsgCalcBase = 0x509,  // begun; + 1 progress; + 2 ended; + 3 missing inputs (sent)
        kMsgTabsReady = 0x506,
        kMsgStartRestored = 0x507,  // the page's saved ranking starts
        kIdGrid = 12366,
        kIdScrollV = 10203,
        kIdScrollH = 10204,
        kIdTabs = 39321,
        kTimerDay = 100006,
        kTimerDayMs = 60000,
    };
    enum { kStateRefresh = 0, kStateCalc = 1, kStateIdle = 2 };
    enum { kQuoteBatch = 20, kFreshMinutes = 15, kTitleHeight = 24, kTabWidth = 80, kTabHeight = 22, kBarWidth = 12 };

    CIoViewPhaseSort();
    ~CIoViewPhaseSort() override;

    // ---- the calculation ----------------------------------------------------------------------
    // A ranking of a system block. Without bForce nothing happens (true) for the same range;
    // invalid parameters are refused (false, nothing changes). Runs the wait dialog while
    // quotes are refreshed and while the worker computes.
    bool StartPhaseSort(const T_PhaseSortParam& Param, bool bForce);
    bool StartPhaseSortByUserBlock(const T_PhaseSortParam& Param, bool bForce, const T_Block& Block);
    const T_PhaseSortParam& GetPhaseSortParam() const { return m_Param; }
    // Takes valid parameters as the current ones without computing (false for invalid ones).
    bool ApplyPhaseSortParam(const T_PhaseSortParam& Param);
    // The restored parameters (the page's) start their ranking when they are valid.
    bool StartRestoredPhaseSort();
    const T_PhaseSortParam& GetRestoredParam() const { return m_ParamRestored; }
    // Only the ordering changes (0 to 3; other values are ignored).
    void SetSortType(int iType);
    // Stops a running worker and waits for it (answering its sent question meanwhile).
    void StopCalc();
    // Selects the tab of the current block without starting a ranking.
    void SelectBlockTab();

    // The grid's comparison: row a before row b by the sort column's figure.
    static bool ComparePhaseSortRows(int iRowA, int iRowB);
    // The circulating capital and index amount of a merchandise into its request entry;
    // true when both are known.
    bool PrepareRequestData(T_PhaseSortCalcRequestData& Entry);

    // The source of the stored bars (tests give their own; null: the document's).
    void SetDataSource(IKLineDataSource* pSource) { m_pDataSourceOverride = pSource; }
    IKLineDataSource* GetDataSource();

    int GetCalcState() const { return m_iCalcState; }
    const T_PhaseSortCalcParam& GetDisplayedCalc() const { return m_CalcShown; }
    const T_PhaseSortCalcParam& GetLiveCalc() const { return m_CalcLive; }
    T_PhaseSortCalcParam& GetLiveCalcForTest() { return m_CalcLive; }
    const CArray<CMerch*, CMerch*>& GetPendingMerchs() const { return m_aPending; }
    int GetUserBlockId() const { return m_iUserBlockId; }
    const CGmtTime& GetLastCalcTime() const { return m_TimeLastCalc; }
    CDlgTimeWait& GetWaitDialog() { return m_DlgWait; }
    std::map<CMerch*, float>& GetCircStockCache() { return m_mapCircStock; }

    // ---- the window (IoViewPhaseSortGrid.cpp) ------------------------------------------------------
    static void InitColumnHeaderTable();
    static const CArray<T_ColumnHeader, const T_ColumnHeader&>& GetColumnHeaderTable();
    static T_ColumnHeader GetColumnHeader(int iType);
    // The fourteen columns shown for a sort type (types of E_PhaseHeaderType).
    static void BuildColumnList(int iSortType, CArray<int, int>& aTypes);
    static CString GetSortTypeTitle(int iSortType);
    const CArray<T_ColumnHeader, const T_ColumnHeader&>& GetShownColumns() const { return m_aColumns; }
    const CArray<T_TitleString, const T_TitleString&>& GetTitleStrings() const { return m_aTitles; }
    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    CGuiTabWnd& GetTabs() { return m_Tabs; }
    const CRect& GetTitleRect() const { return m_RectTitle; }
    // The item a grid cell is drawn from; the name cell's merchandise mark goes to pMark.
    GV_ITEM GetCellItem(int iRow, int iCol, GV_DRAWMARK_ITEM* pMark = nullptr);
    // The context menu as shown (own items 1 to 7 among the shared ones).
    void BuildContextMenu(CNewMenu& Menu);
    // Runs what an own item of the context menu stands for; others go to the main window.
    void OnContextCommand(int iCmd);
    // A block-tab menu: the menu for a menu tab (false for a block tab or no tab); the chosen
    // item's id starts a ranking through OnTabMenuCommand.
    bool BuildTabMenu(int iTab, CNewMenu& Menu, CArray<int, int>& aBlockIds, CArray<int, int>& aUserBlocks);
    bool OnTabMenuCommand(int iTab, int iCmd, const CArray<int, int>& aBlockIds, const CArray<int, int>& aUserBlocks);
    // "前六个字..." for a collection block whose name is longer than seven characters.
    static CString ShortMenuName(const CString& StrName);
    void OnGridHeaderClick(CCellID& cell);
    void OnTabSelected();
    void RecalcLayout();

    // ---- CIoViewBase ----------------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    CMerch* GetMerchXml() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void OnFromXmlDone() override;
    void AddXmlExtraAttributes(TiXmlElement& Element) override;

    // ---- CIoViewListner -----------------------------------------------------------------------------
    using CIoViewBase::OnVDataReportUpdate;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    void OnVDataReportUpdate(int, E_MerchReportField, DWORD, long, long, const CMerchPtrArray&) override {}

    // ---- CGridCtrlCB ------------------------------------------------------------------------------
    void OnFixedRowClickCB(CCellID& cell) override { OnGridHeaderClick(cell); }
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

    // ---- CGuiTabWndCB -----------------------------------------------------------------------------
    DWORD OnLButtonDown2(CPoint point, long iTab) override;
    DWORD BlindLButtonBeforeRButtonDown(long) override { return 1; }

    // ---- CBlockConfigListener -------------------------------------------------------------------------
    void OnBlockConfigInitialize(int) override;
    void OnBlockConfigChange(long lBlockId, int iKind) override;
    void OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld) override;

protected:
    // Seams: the modal wait box, the parameter dialog, the toast and the pop-up menus.
    virtual int RunWaitDialog(const CString& StrCaption, const CString& StrPrompt);
    virtual bool EditPhaseParam(T_PhaseSortParam& Out);
    virtual void ShowPhaseToast(const CString& StrText);
    // Why every row stands at zero: no day bar of the range was downloaded.
    void ShowNoBarsNote();
    virtual int TrackPhaseMenu(CNewMenu& Menu, CPoint pt, UINT uFlags);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnMsgTabsReady(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgStartRestored(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgStartCalc(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgCalcBegin(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgCalcProgress(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgCalcEnd(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgCalcAsk(WPARAM, LPARAM);
    afx_msg void OnExport();
    afx_msg void OnUpdateExport(CCmdUI* pCmdUI);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    // The shared part of the two starts, once the parameters and the list are set.
    bool RunPhaseSort(const CArray<CMerch*, CMerch*>& aMerchs);
    void RequestIndexKLines();
    void RequestWeightFiles();
    int CollectStaleMerchs();
    void RequestNextRealtimeBatch();
    void OnCalcFinished();
    void ShowContextMenu(CPoint pt);

    void BuildTitleStrings();
    void ResetColumns();
    void ResetGridColumns();
    void UpdateColumnWidths();
    void UpdateRowHeights();
    void ResetGridRows();
    void RebuildTabs();
    void ApplyTabColors();
    void SetGridFonts();
    void ReleaseHotKey();

    T_PhaseSortParam m_Param;
    T_PhaseSortParam m_ParamRestored;
    int m_iUserBlockId = -1;
    T_PhaseSortCalcParam m_CalcLive;
    T_PhaseSortCalcParam m_CalcShown;
    int m_iCalcState = kStateIdle;
    bool m_bNoBarsNotePending = false;  // the worker ended under the wait box: tell once it is gone
    CGmtTime m_TimeLastCalc;
    CArray<CMerch*, CMerch*> m_aPending;
    std::map<CMerch*, float> m_mapCircStock;
    std::map<CMerch*, float> m_mapIndexAmount;
    CDlgTimeWait m_DlgWait;
    IKLineDataSource* m_pDataSourceOverride = nullptr;

    CGridCtrlNormalSys m_Grid;
    CXScrollBar m_ScrollV;
    CXScrollBar m_ScrollH;
    CGuiTabWnd m_Tabs;
    CRect m_RectTitle;
    CArray<T_TitleString, const T_TitleString&> m_aTitles;
    CArray<T_ColumnHeader, const T_ColumnHeader&> m_aColumns;
    int m_bTabChange = 0;
    int m_iServerDay = -1;  // month * 100 + day of the server date last seen
    int m_iBaseRowHeight = 0;  // the grid's own default row height
    bool m_bActive = false;
    bool m_bListening = false;
    bool m_bRestoredPosted = false;
};
