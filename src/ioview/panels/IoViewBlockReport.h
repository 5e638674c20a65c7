// The sector list ("板块列表"): one row per block of a block collection, the collection chosen on
// a tab strip, the block's figures in the columns. The figures come from the block
// configuration, refreshed by the block-figures request; the order may be asked of the server
// (block sort) or made locally by a header click. A click on a row hands the block's index to
// the linked charts and its members to the quote list of the page.
//
// IoViewBlockReport.cpp: tabs, requests and replies, sorting, links and the layout element;
// IoViewBlockReportGrid.cpp: the windows, cells, layout, painting, menu and export.
#pragma once

#include "centerhub/BlockConfig.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "plugquote/PluginComm.h"

#include <ctime>
#include <vector>

class CRealtimePrice;

class CNewMenu;
struct T_BlockDesc;

class CIoViewBlockReport : public CIoViewBase, public CGridCtrlCB, public CGuiTabWndCB, public CBlockConfigListener {
    DECLARE_DYNCREATE(CIoViewBlockReport)
public:
    enum : UINT {
        kGridId = 10205,
        kVertBarId = 10203,
        kHorzBarId = 10204,
        kTabId = 39321,
        kMsgLoadTabAndSort = 0x506,
        kMsgAsk = 0x700,
        kTimerServerSort = 100004,
        kTimerBlockData = 100005,
        kTimerTradingDay = 100006,
        kTimerMs = 60000,
        kTabHeight = 24,
        kBarWidth = 12,
        kCmdExport = 33478,
        kMenuOpenBlock = 1,
        kMenuGridLines = 2,
    };
    static constexpr long kNoCollection = -2;
    static constexpr long kCollectionNever = 88;  // never a tab

    // One tab: a block collection.
    struct T_BlockReportTab {
        long m_iCollectionId = kNoCollection;
        int m_iTopRow = 0;
        int m_iLeftCol = 0;
        CArray<long, long> m_aBlockIds;
        CString m_StrName;

        T_BlockReportTab() = default;
        T_BlockReportTab(const T_BlockReportTab& o) { *this = o; }
        T_BlockReportTab& operator=(const T_BlockReportTab& o)
        {
            if (this != &o) {
                m_iCollectionId = o.m_iCollectionId;
                m_iTopRow = o.m_iTopRow;
                m_iLeftCol = o.m_iLeftCol;
                m_aBlockIds.Copy(o.m_aBlockIds);
                m_StrName = o.m_StrName;
            }
            return *this;
        }
    };

    CIoViewBlockReport();
    ~CIoViewBlockReport() override;

    // ---- tabs, data and sorting (IoViewBlockReport.cpp) --------------------------------------
    // The collections that become tabs, in strip order (the rules of the strip; no windows).
    static void BuildTabList(const CBlockConfig& Config, CArray<T_BlockReportTab, const T_BlockReportTab&>& aTabs);
    // The row order of a sort reply: its ids that the tab holds, then the tab's others.
    static void MergeSortReply(const CArray<int32_t, int32_t>& aReply, const CArray<long, long>& aTab,
                               CArray<long, long>& aOut);
    void RebuildTabs();
    // The class ids of the tabs, in strip order.
    void GetTabClassIds(CArray<int, int>& aIds) const;
    void LoadCurTab();
    void RequestBlockData();
    void RequestServerSort();
    // A header click on grid column iCol (also what SortByColumn does).
    void OnHeaderClick(int iCol);
    void RestoreNaturalOrder(bool bResetTopLeft);
    void RestoreSavedSort();
    void LinkSelectedBlock(int iBlockId, bool bReLink);
    void ShowBlockInReport(int iBlockId);
    void OpenBlockChart();
    void RefreshTradingDay(bool bRedraw);
    // The block of a grid row (null for the header, a row past the list or a block gone).
    CBlockLikeMarket* GetRowBlock(int iRow) const;
    int GetRowBlockId(int iRow) const;
    int GetSelectedBlockId() const;

    // The frame's sort: acts as a click on the column's header (the direction is not used).
    void SortByColumn(int iColumn, int iOrder);
    int GetSortColumn() const { return m_iSortColumn; }
    // 1 descending, 0 ascending (the server's or the grid's order), -1 unsorted.
    int GetSortOrder() const;

    // The columns shown: in line 5 those of the current block class, else the default set.
    void GetColumnHeaders(CArray<int, int>& aHeaders) const;
    void GetColumnNames(CStringArray& aNames) const;
    // The column kind of a grid column; -1 past the columns.
    int HeaderOfColumn(int iCol) const;

    // ---- face (IoViewBlockReportGrid.cpp) ---------------------------------------------------
    void SetupColumns();
    void RecalcLayout();
    // The cell of a display request (the grid's virtual cells).
    void FillCell(GV_ITEM& Item);
    void ShowContextMenu(CPoint ptScreen);
    void SetTabColors();
    void SetDefaultCellFonts(int iNormalFont);
    // The title line's two texts.
    CString GetTitleText() const;
    CString GetDateText() const;

    // ---- read access ----------------------------------------------------------------------------
    CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
    CGuiTabWnd& GetTabWnd() { return m_GuiTabWnd; }
    const CArray<long, long>& GetRows() const { return m_aShowBlockIds; }
    const CArray<T_BlockReportTab, const T_BlockReportTab&>& GetTabs() const { return m_aTabs; }
    long GetCurCollectionId() const { return m_iCurCollectionId; }
    bool IsServerSort() const { return m_bServerSort != 0; }
    const CMmiReqBlockSort& GetSortRequest() const { return m_ReqBlockSort; }
    const CRect& GetTitleRect() const { return m_rcTitle; }
    int GetVisibleRowCount() const { return m_iVisibleRows; }
    const std::tm& GetTradingDay() const { return m_tmTradingDay; }
    int GetCurTab() const;

    // ---- the line-5 program (IoViewBlockReportLine5.cpp) ----------------------------------------
    enum : UINT { kMsgReloadLine5 = 0x505 };
    // A figures answer for a block: its rise and price from its index's realtime price when
    // that has a previous close above 0 (rise 0 and price 0 for a latest price of 0).
    static void ApplyIndexQuote(CBlockLikeMarket& Block, const CRealtimePrice* pPrice);
    // The rise % of a block's index for the sort of column kind 17 (0 when it cannot be had).
    static float IndexRisePercent(const CRealtimePrice* pPrice);
    // Realtime prices of the indexes of the blocks, the first as the main merchandise; the
    // indexes asked for (blocks without an index are left out).
    std::vector<CMerch*> RequestIndexPrices(const CArray<long, long>& aBlockIds);
    // The blocks of every tab (the second level of the block configuration).
    void RequestAllIndexPrices();
    // The figures of the current tab's blocks in row order (none for a user block), then the
    // prices of their indexes, which the view attends.
    void RequestBlockDataLine5();

    // The local sort's comparison of two grid rows (through the sorting view).
    static bool CompareRows(int iRow1, int iRow2);
    static CIoViewBlockReport* s_pSortingView;

    // ---- CIoViewBase ------------------------------------------------------------------------
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    CMerch* GetMerchXml() override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    void RequestViewData() override { RequestBlockData(); }
    void OnIoViewActive() override;
    // The page is complete: the quote list made after this view shows the selected block.
    void OnFromXmlDone() override;
    void OnIoViewDeactive() override { m_bActive = FALSE; }
    int OnContainer_ShowLayout(BOOL bShow) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- CIoViewListner -----------------------------------------------------------------------
    void OnVDataForceUpdate() override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    void OnVDataRealtimePriceUpdate(CMerch*) override {}
    void GetAttendMarketDataArray(CAttendMarketDataArray& aAttends) override;

    // ---- IUiNotifyMsg -----------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CGridCtrlCB ------------------------------------------------------------------------
    void OnFixedRowClickCB(CCellID& cell) override { OnHeaderClick(cell.col); }
    // A click on a row's number or name selects the row as a click on its figures does.
    void OnFixedColumnClickCB(CCellID& cell) override;
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

    // ---- CBlockConfigListener -----------------------------------------------------------------
    // A reloaded configuration (new blocks): the tabs are built again.
    void OnBlockConfigInitialize(int iFlag) override;
    void OnBlockConfigChange(long, int) override {}

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
    afx_msg void OnHScroll(UINT, UINT, CScrollBar*) {}
    afx_msg void OnVScroll(UINT, UINT, CScrollBar*) {}
    afx_msg LRESULT OnMsgLoadTabAndSort(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgReloadLine5(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgAsk(WPARAM, LPARAM) { return 1; }
    afx_msg void OnExport(UINT nID);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    // The frame's side (tests stand in for a frame); without a main frame they do nothing.
    virtual DWORD SendViewRequest(CMmiQuotePluginBase& Req);
    virtual DWORD SendPriceRequest(CMmiCommBase& Req) { return DoRequestViewData(Req, 0, 1); }
    virtual bool HasMainFrame() const;
    // Recently viewed, then the linked views (pExcept left out of the refresh).
    virtual void LinkMerch(CMerch* pMerch, CIoViewBase* pExcept);
    virtual void OpenBlockInReport(const T_BlockDesc& Desc);
    virtual void ShowChart(CMerch* pMerch);
    virtual UINT TrackContextMenu(CNewMenu& Menu, CPoint pt);
    virtual void ExportGrid();
    virtual time_t GetServerTime();
    // The text height the visible rows are counted with ("行高度测试" in font 0).
    virtual int MeasureTextHeight(const CString& StrText);

    // The grid's visible data rows and the two ways a figures reply repaints them.
    virtual CCellRange GetVisibleRows();
    virtual void RefreshGrid();
    virtual void RedrawGridRow(int iRow);

    CMerch* GetBlockIndexMerch(int iBlockId) const;
    bool IsCurTabValid() const;

    int m_iSortColumn = -1;
    int m_bServerSort = 0;
    int m_iSavedSortColumn = -1;
    int m_iSavedSortDirection = 0;
    int m_bShowTitle = 0;
    int m_bShowTab = 0;
    int m_bUpdateKLine = 1;
    int m_bUpdateTrend = 1;
    int m_bUpdateReport = 1;
    int m_bGridDblClick = 1;
    int m_bGridClick = 1;
    CMmiReqBlockSort m_ReqBlockSort;
    CGridCtrlNormalSys m_GridCtrl;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    int m_bShowVertScroll = 1;
    CRect m_rcTitle;
    int m_bTabUnderline = 1;
    int m_iTabHeight = kTabHeight;
    CGuiTabWnd m_GuiTabWnd;
    long m_iCurCollectionId = 3;
    int m_iVisibleRows = 0;
    std::tm m_tmTradingDay{};
    CArray<long, long> m_aShowBlockIds;
    CArray<T_BlockReportTab, const T_BlockReportTab&> m_aTabs;
    bool m_bListening = false;
    int m_iTabLoads = 0;  // tabs loaded so far (a strip without a window reports no change)
};
