// The ranking board: one server-sorted top list at a time (the biggest risers, volumes or
// amounts of Hong Kong stocks, warrants and bull/bear contracts, of Shanghai, of Shenzhen or
// of the A shares together), switched by a tab strip under the grid. The board asks the
// quote server through the request channel and keeps the communication id, lists the
// answer's merchandise with their realtime prices and public files, and asks again on a
// timer. It has no merchandise of its own: the selected row goes to the linked views.
//
// The class is spread over files: IoViewSort20.cpp (boards, requests, answers, the layout
// element, the timer), IoViewSort20Grid.cpp (layout, columns, cells, redraw) and
// IoViewSort20Tabs.cpp (tabs, menus, keys, links, export). UI thread only.
#pragma once

#include "centerhub/ViewDataListner.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/report/GridRedrawLock.h"
#include "quotemodel/MmiComm.h"

#include <map>
#include <string>
#include <vector>

class CNewMenu;

class CIoViewSort20 : public CIoViewBase,
                      public CViewDataListner,
                      public CGuiTabWndCB,
                      public CMerchMarkChangeListener,
                      public CGridCtrlCB {
    DECLARE_DYNCREATE(CIoViewSort20)
public:
    enum : UINT {
        kIdGrid = 1,
        kIdVert = 10203,
        kIdHorz = 10204,
        kIdTabs = 39321,
        kTimerRefresh = 1,
        kCmdExport = 33478,
        kCmdBoardFirst = 63047,  // the "排行表" items: first id + entry of the board table
        kCmdBoardLast = 63068,
    };
    enum : int {
        kHotPageBoard = -1,    // the tab "综合排名": opens the page, no board
        kLastBoard = 25,
        kNoBoard = 26,         // after construction, and the tab "更多"
        kSelectionBoard = 22,  // the selection: 100 rows, its own export title, no "排行表"
        kBoardCount = 50,
        kSelectionCount = 100,
        kRankedColumn = 4,     // where the ranked column stands
        kFixedColumns = 4,
        kTabHeight = 24,
        kScrollBarHeight = 12,
        kColumnWithoutCells = 200,  // the extra column of the unnamed boards 17 to 21
    };

    // One board: what it asks for and the columns it starts from.
    struct T_BoardDef {
        bool m_bMultiMarket = false;  // the A-share markets together (m_StrAMarkets)
        int m_iMarketId = 2002;
        int m_iField = 0;             // E_MerchReportField
        bool m_bDesc = true;
        int m_iCount = kBoardCount;
        bool m_bWarrantColumns = false;
        int m_aRanked[2] = {15, -1};  // the ranked column(s), in column order from position 4
        bool m_bInsertOnly = false;   // the ranked column is added, nothing taken out
    };
    // The board of a sort type 0 to 25; false for any other value.
    static bool GetBoardDef(int iSortType, T_BoardDef& Def);
    static int GetSortMarketId(int iSortType);
    // The board an entry of the "排行表" submenu opens (its row of the board table): -1 the
    // page "综合排名", else a sort type; kNoBoard for an index outside the table.
    static int GetMenuEntryBoard(int iEntry);
    // The face font of a column type's cells.
    static int GetColumnFont(int iReportHeader);

    CIoViewSort20();
    ~CIoViewSort20() override;

    // ---- boards and requests (IoViewSort20.cpp) ---------------------------------------------
    // Applies a board (0 to 25, not the one shown) and asks for it at once.
    void SetSortType(int iSortType);
    // Makes the board's tab current, applies the board and (re)starts the refresh timer;
    // kNoBoard only moves the tab.
    void SelectSortType(int iSortType);
    int GetSortType() const { return m_iSortType; }
    // The refresh period of timer 1 in milliseconds.
    UINT GetRefreshPeriodMs() const;
    void RequestViewData() override;
    // An answer of the board's request; others' ids are dropped.
    void OnSortReportUpdate(int iCommunicationId, DWORD bDescSort, const CMerchPtrArray& aMerchs);
    void RequestRealtimePrices();
    // "widths" and "flags": comma-separated numbers, an empty part counting as 100; an
    // empty text leaves the list as it is.
    void ParseColumnWidths(const CString& StrText);
    void ParseColumnFlags(const CString& StrText);

    const CMmiReqReport& GetReportRequest() const { return m_ReqReport; }
    const CMmiReqNoSingleMarketReport& GetMultiMarketRequest() const { return m_ReqMultiMarketReport; }
    int GetCommReqId() const { return m_iCommReqId; }
    // Sorted reports the channel accepted since creation.
    int GetReportRequestCount() const { return m_iReportRequests; }
    const CArray<int, int>& GetReportHeaders() const { return m_aReportHeaders; }
    const CArray<long, long>& GetColumnWidths() const { return m_aColumnWidths; }
    const CArray<long, long>& GetColumnFlags() const { return m_aColumnFlags; }
    const CString& GetAMarkets() const { return m_StrAMarkets; }
    float GetPeriodSort() const { return m_fPeriodSort; }
    bool IsShowTab() const { return m_bShowTab; }
    int GetListedCount() const { return int(m_mapMerchRow.size()); }
    // The merchandise of a grid row (item data of its column 0), null for none.
    CMerch* GetRowMerch(int iRow) const;

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void DoInitNoXml() override;
    void SetChildFrameTitle() override {}
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    BOOL OnVDataAddCompareMerch(CMerch*) override { return TRUE; }

    // ---- CIoViewListner -----------------------------------------------------------------------
    using CIoViewBase::OnVDataReportUpdate;
    using CIoViewBase::OnVDataReportNoSignleMarketUpdate;
    void OnVDataReportUpdate(int iCommunicationId, int iMarketId, E_MerchReportField eField, DWORD bDescSort, long lStart,
                             long lCount, const CMerchPtrArray& aMerchs) override;
    void OnVDataReportNoSignleMarketUpdate(int iCommunicationId, const std::map<long, long>& mapMarkets,
                                           E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                           const CMerchPtrArray& aMerchs) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { UpdateTableContent(pMerch); }
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType) override { UpdateTableContent(pMerch); }
    void OnVDataForceUpdate() override { RequestViewData(); }
    BOOL IsAttendCommReqId(int) override { return TRUE; }

    // ---- CViewDataListner, CMerchMarkChangeListener ------------------------------------------
    void OnRealtimePriceGroup(CMerch*, int, const CArray<CMerch*, CMerch*>&) override {}
    // Marks show when the rows are filled again.
    void OnMerchMarkChanged(long, const CString&, const T_MarkData&) override {}

    // ---- the grid (IoViewSort20Grid.cpp) ------------------------------------------------------
    void RecalcLayout();
    void UpdateTableHeader();
    // The row of one merchandise, or every row for null.
    void UpdateTableContent(CMerch* pMerch);
    void SetColumnFonts();
    void LockRedraw() override;
    void UnLockRedraw() override;
    void SetShortShow(BOOL bShort) override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { CIoViewBase::OnIoViewDeactive(); }
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    CGridCtrlSys& GetGrid() { return m_GridCtrl; }
    CXScrollBar& GetHorzScrollBar() { return m_XSBHorz; }
    // Row fills since creation (one per row written).
    int GetRowFillCount() const { return m_iRowFills; }

    // ---- tabs, menus, keys, links (IoViewSort20Tabs.cpp) --------------------------------------
    void InitialTabs();
    void SetTabColors();
    CGuiTabWnd& GetTabs() { return m_GuiTabWnd; }
    DWORD OnLButtonDown2(CPoint point, long iTab) override;
    DWORD BlindLButtonBeforeRButtonDown(long) override { return 0; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The context menu as it is shown (built into menu); false when it cannot be made.
    bool BuildContextMenu(CNewMenu& menu);
    void ShowContextMenu();
    // The grid's header click: the ranked column flips the order of both requests.
    void OnHeaderClick(int iRow, int iCol);
    void OnGridColumnWidthChanged(int iCol, int iWidth);
    void OnGridSelChanged(int iRow);
    void OnGridDblClick(int iRow);
    void LinkSelectedMerch();
    int OnContainer_ShowLayout(BOOL bShow) override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
    void OnUpdateIoViewMenu(CCmdUI* pCmdUI) override;
    // The export title: "热门排行", or the selection's own for board 22.
    CString GetExportTitle() const;

    // ---- CGridCtrlCB ----------------------------------------------------------------------------
    void OnFixedRowClickCB(CCellID& cell) override { OnHeaderClick(cell.row, cell.col); }
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnExportData();
    afx_msg void OnSortTypeMenu(UINT nID);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    void CreateTabStrip();
    void SetScrollBarFaces();
    void SetDefaultCellFonts();
    void SetHeaderCaptions();
    // One cell of a data row (bBlank: the row shows nothing but its number); true when what
    // it shows may have changed.
    // bMayKeep: a cell whose figures are those it was last filled from is left as it is.
    bool FillCell(int iRow, int iCol, CMerch* pMerch, bool bBlank, bool bMayKeep = false);
    void FillNameMarks(CGridCellBase* pCell, CMerch* pMerch);
    // The rows refilled (every one for null); bChangedOnly repaints only the cells that show
    // something else, and the rows in aRenewed (grid rows now showing another merchandise)
    // whole, in place of refreshing the grid.
    void FillRows(CMerch* pOnly, bool bChangedOnly, const std::vector<int>& aRenewed = {});
    // The widths SizeColumns would give, compared with those the grid has.
    bool ColumnSizesHold();
    // The columns sized to their contents (at least 20 pixels, 5 to spare), then the widths
    // the user set put back; bIfChanged leaves the grid (and its picture) alone when that
    // gives the widths it has.
    void SizeColumns(bool bIfChanged = false);
    void ApplyUserColumnWidths();
    // A column whose text grew longer than any it held when sized widens to it.
    void WidenColumnsFor(int iRow, const std::vector<int>& aCols);
    void MakeTabCurrent(int iSortType);

    CGridCtrlSys m_GridCtrl;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CGuiTabWnd m_GuiTabWnd;

    int m_iSortType = kNoBoard;
    std::map<CMerch*, int> m_mapMerchRow;
    CMmiReqReport m_ReqReport;
    CMmiReqNoSingleMarketReport m_ReqMultiMarketReport;
    CArray<long, long> m_aColumnWidths;
    CArray<long, long> m_aColumnFlags;
    CString m_StrAMarkets;
    float m_fPeriodSort = 0.5f;
    CArray<int, int> m_aReportHeaders;
    bool m_bShowTab = true;
    bool m_bLinkAfterUpdate = false;
    int m_iCommReqId = 1;
    int m_iReportRequests = 0;
    int m_iRowFills = 0;
    T_GridRedrawLock m_RedrawLock;
    std::vector<int> m_aColumnChars;  // the longest text of each column when it was sized
    // What a figure cell's text was last made from, by grid row and column (cleared when the
    // cells are made anew or filled whole).
    struct T_FillMemo {
        const CGridCellBase* pCell = nullptr;
        int t = -1;
        int iDec = 0;
        int iFlags = 0;
        double a = 0, b = 0, c = 0;
        std::wstring StrText;
    };
    std::vector<std::vector<T_FillMemo>> m_aFillMemos;
    CAbsCenterManager* m_pDataListnerCenter = nullptr;  // the manager the data listener joined
};
