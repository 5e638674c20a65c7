// The quote list: the merchandise of one list (a market, a block, a collection) shown a page
// at a time in a grid whose columns come from the report scheme. Tabs hold the lists the
// user switches between; each tab keeps its own page. The class is spread over files:
// IoViewReport.cpp (window, layout, keys, timers), IoViewReportXml.cpp (the layout element)
// and IoViewReportPage.cpp (tabs, pages, paging, locating).
#pragma once

#include "app/TabTables.h"
#include "dialog/blocks/MarkManager.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/MmiComm.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ioview/base/IoViewBase.h"
#include "stores/BlockDesc.h"

#include <climits>
#include <map>
#include <memory>
#include <vector>

class CCsvTextWriter;
class CGridCtrlSys;
class CGuiTabWnd;
class CNCButton;
class CNewMenu;
class CTabNcButton;
class CXScrollBar;
class TiXmlElement;
namespace reportBar {
class CReportBar;
}

// One tab of the list: what it shows and the page of it in view.
struct T_TabInfo {
    enum { kMenuTab = 0, kFixedTab = 1, kOpenedTab = 2 };
    int m_iTabType = kOpenedTab;
    T_BlockDesc m_Block;
    CString m_StrShowName;      // the tab's own caption (a menu tab's menu caption); empty: the block name
    CString m_StrShowTradName;
    int m_iDataIndexBegin = -1;  // first position of the page in the tab's list, -1 none
    int m_iDataIndexEnd = -1;    // last position, -1 none
    bool m_bEndReached = false;
    int m_iVScrollPos = 0;
};

// A named set of tab positions; the lists share them by id.
struct T_TabClass {
    int m_iId = 0;
    CString m_StrName;
    std::vector<T_SimpleTabInfo> m_aTabs;
};

// What one cell shows: its kind, text, format, colour and sort value.
struct T_ReportCell {
    enum E_Kind { EKPlain = 0, EKSymbol = 1, EKImage = 2 };
    int m_iKind = EKPlain;
    int m_iShowSymbol = 0;    // symbol cells: 0 colour only, 4 with an arrow
    UINT m_uFormat = 0x826;   // right-aligned, vertically centred, single line
    CString m_StrText;        // symbol cells: the mark character first
    int m_iColor = -1;        // view colour number fixed into the cell, -1 none
    int m_iColorSlot = -1;    // view colour number the cell follows, -1 none
    bool m_bHasSort = false;
    float m_fSort = 0;
    bool m_bFlash = false;    // a price: flashes when it changes
    int m_iImage = -1;        // image cells: the picture, -1 none (m_StrText is the label)
};

class CIoViewReport : public CIoViewBase, public CGridCtrlCB, public CGuiTabWndCB, public CObserverUserBlock,
                      public CMerchMarkChangeListener {
    DECLARE_DYNCREATE(CIoViewReport)
public:
    // Column schemes 0 to 20 (one per command 46080-46100).
    enum { kHeaderSchemeCount = 21 };
    enum : UINT {
        kTimerAutoPage = 5000,
        kAutoPageTickMs = 1000,
        kTimerSortedRefresh = 100001,
        kTimerDelayData = 100002,
        kTimerDelaySorted = 100003,
        kTimerExcel = 100004,
        kTimerAttend = 100005,
    };
    enum { kAutoPageMin = 4, kAutoPageMax = 60, kAutoPageDefault = 8 };
    enum { kAutoPageOff = INT_MAX };
    enum : UINT {
        kIdGrid = 32053,
        kIdPageBar = 32052,
        kIdGridVert = 32064,
        kIdGridHorz = 32065,
        kIdTabStrip = 32062,
        kCmdToggleAutoPage = 35163,
        kCmdShowTrend = 33351,
    };
    enum { kRowHeight = 28, kHeaderHeight = 40, kScrollBarSize = 12, kTabStripHeight = 24, kUserBlockBarHeight = 24 };

    CIoViewReport();
    ~CIoViewReport() override;

    // ---- view operations ------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override {}
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    CMerch* GetDragMerch() override { return GetSelectedMerch(); }
    CMerch* GetMerchXml() override;
    // The merchandise of the selected rows.
    void GetMerchXmls(CArray<CMerch*, CMerch*>& aMerchs) override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    void OnEscBackFrameMerch(CMerch* pMerch) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter (main or numeric pad, not repeated) opens the selected row's intraday trend.
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The selected row's merchandise in the intraday trend page (double click, Enter); false
    // when no data row is selected.
    bool OpenRowMerch();
    // Active in its page: the keys go to the grid, and its corner cell shows it.
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    // The export commands are disabled: the list cannot export yet.
    void OnUpdateIoViewMenu(CCmdUI* pCmdUI) override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    // The text colour of the cells that set none, by the skin in force.
    void SetDefaultCellColors();

    // A derived list's own settings inside the element: read after the fonts and colours,
    // written right after the opening tag.
    virtual bool FromXmlInChild(TiXmlElement* pElement) { (void)pElement; return true; }
    virtual CString ToXmlInChild() { return CString(); }
    // The realtime attention list from the visible rows; the number of merchandise.
    virtual int UpdateVisibleAttendMerchs();

    // ---- column schemes ---------------------------------------------------------------------
    struct T_HeaderScheme {
        CString m_StrName;
        CArray<T_HeadInfo, const T_HeadInfo&> m_aHeadInfos;
    };
    // The schemes of all lists by id, made on first use with the default scheme (id -1,
    // no name, no columns of its own). UI thread only.
    static std::map<int, T_HeaderScheme>& GetHeaderSchemeMap();
    // Switches the list to another column scheme; nothing when the id is unchanged or
    // unknown. Returns whether it switched.
    bool SetHeaderSchemeId(int iId);
    int GetHeaderSchemeId() const { return m_iHeaderSchemeId; }
    // Scheme 9 lists the user's own block: switch to that display, then lay the list out again.
    void SwitchToUserBlockDisplay() { m_bUserBlockDisplay = true; }
    bool IsUserBlockDisplay() const { return m_bUserBlockDisplay; }
    void RelayoutList();

    // ---- tab classes and tabs ------------------------------------------------------------------
    // The classes of all lists by id, made on first use: the built-in class -1, then the classes
    // of the public "ReportSimpleTabInfo.xml" (read only; a missing or damaged file leaves the
    // built-in class). UI thread only.
    static std::map<int, T_TabClass>& GetTabClassMap();
    // Adds the classes of a tab file to the map (a class replaces one of its id); false when the
    // file does not load.
    static bool LoadSimpleTabInfo(const CString& StrPath, std::map<int, T_TabClass>& mapClasses);
    // One `tabinfo` element; false when an attribute is missing or the entry can show nothing.
    static bool SimpleTabFromXml(const TiXmlElement* pElement, T_SimpleTabInfo& Tab);
    // Switches the list to another class (nothing for the same id or an unknown one).
    void SetTabClassId(int iId);
    int GetTabClassId() const { return m_iTabClassId; }
    void LoadTabClass();
    const T_TabClass& GetViewTabClass() const { return m_TabClass; }
    void BuildTabs();
    // Opens a list: its tab when one shows it, else the user-block menu tab for a user block,
    // else it replaces the last tab; the server sort field is the one to show first.
    void OpenBlock(const T_BlockDesc& Block, int iSortField) { OpenBlockEx(Block, iSortField, 1); }
    void OpenBlockEx(const T_BlockDesc& Block, int iSortField, int bShow);
    bool ShowBlock(const T_BlockDesc& Block);
    // Validates and completes a description; false when it names nothing.
    bool CheckBlockDesc(T_BlockDesc& Desc);
    // Makes tab iTab current and shows it.
    bool SetTab(int iTab);
    void ShowCurTab();
    int GetCurTab() const { return m_iCurTab; }
    bool GetCurTab(int& iIndex, int& iKind) const;
    T_BlockDesc* GetCurTabBlockDesc();
    bool GetCurTabRange(int& iFirst, int& iLast) const;
    void SetTabRange(int iTab, int iFirst, int iLast);
    void SetTabScrollPos(int iTab, int iPos);
    void SetTabBlockDesc(int iTab, const T_BlockDesc& Desc);
    int GetTabCount() const { return int(m_aTabInfos.GetSize()); }
    const T_TabInfo* GetTabInfo(int iTab) const;
    bool SetTabByName(const CString& StrName, bool bNotify);
    // Whether a tab shows that name (its own caption or its list's name).
    bool HasTabNamed(const CString& StrName) const;
    bool SelectTabByClassEntry(int iEntryId);
    // A market (by id, through the center manager) or a configured block in the list, sorted
    // on the service by iSortField when it is not negative; false when it does not exist.
    bool ShowMarket(int iMarketId, int iSortField);
    bool ShowConfigBlock(int iBlockId, int iSortField);
    // The current tab sorted on the service by a sort field, descending, from the top; false
    // when no column shows that field.
    bool SortByServerKey(int iSortField);
    enum { kMaxStripTabs = 15 };
    enum : UINT {
        kCmdBlockMenuFirst = 11000,
        kCmdUserBlockMenuBase = 21000,
        kCmdSwitchBlockFirst = 22000,
        kCmdSwitchUserBlockBase = 32000,
        kCmdMoreTabFirst = 35001,
        kCmdDeleteMoreTabFirst = 35051,
        kCmdAddToUserBlockFirst = 62000,
    };
    // The strip again from the tabs: at most MAXTAB and 15 buttons; the current tab clamped.
    void RebuildTabStrip();
    void SelectTabButton(int iTab, bool bNotify);
    CGuiTabWnd* GetTabStrip() const { return m_pTabStrip.get(); }
    // The first tab of that block kind is made current; 1 when found.
    int SelectTabByKind(int iKind);
    // A tab's id is the kind of its block (1: the user blocks); 1 when such a tab was made current.
    int SetTabById(int iId) { return SelectTabByKind(iId); }
    // The first tab of a market of that report type is made current; false when none.
    bool SelectTabByReportKind(int iReportKind);
    // The report type and user-block flag of the current tab; false without one.
    bool UpdateReportHeadType();
    int GetReportType() const { return m_iReportType; }
    void SetReportHeadType(int iType) { m_iReportHeadType = iType; }
    int GetReportHeadType() const { return m_iReportHeadType; }
    // The block menu of a menu tab and the list behind the "更多" button (tests read them).
    bool BuildBlockMenu(CNewMenu& Menu, int iTab);
    static void AppendMenuTabHead(CNewMenu& Menu, const T_TabInfo& Tab);
    void BuildMoreTabMenu(CNewMenu& Menu);
    int GetMenuTab() const { return m_iMenuTab; }
    void SetMenuTab(int iTab) { m_iMenuTab = iTab; }
    void OnBlockMenuCommand(UINT nId);
    DWORD OnLButtonDown2(CPoint point, long iTab) override;
    DWORD BlindLButtonBeforeRButtonDown(long iTab) override;

    // ---- commands and context menu -----------------------------------------------------------
    // The grid's context menu for a data row (0 or less: none).
    void BuildContextMenu(CNewMenu& Menu, int iRow);
    void OnGridRButtonDown(int iRow);
    void OnTabEditCommand(UINT nId);
    void OnGridCommand(UINT nId);
    void OnAddToUserBlockCommand(UINT nId);
    void OnMoreTabCommand(UINT nId);
    void OnDeleteMoreTabCommand(UINT nId);
    void OnAutoPageCommand(UINT nId);
    void OnSwitchUserBlockCommand(UINT nId);
    // "导出数据" (33478): a user-block tab's block computed from live data (ExportToCsv), any
    // other tab its rows as the grids show them.
    void OnExportData();
    void ExportToCsv(const CString& StrBlockName);
    // The lines of a user block's export: its columns' captions, then one line per
    // merchandise, every cell computed from the merchandise's records, not read from the grid.
    void AddUserBlockExportLines(const T_Block& Block, CCsvTextWriter& Writer) const;
    // The captions and the cells of a user block's export, the kind of each column in aKinds.
    std::vector<std::vector<CString>> GetUserBlockExportTexts(const T_Block& Block, std::vector<int>& aKinds) const;
    // One cell of that export as computed, before its marks are cleaned (iRow: entry + 1).
    CString GetUserBlockExportCell(int eHeader, CMerch* pMerch, int iRow) const;
    // A computed cell as the file holds it: blanks trimmed, '+' and the missing-value marks
    // ("-", " -", "--") gone, the minus sign of a number kept.
    static void CleanUserBlockExportCell(CString& StrCell);
    // The user-block buttons 32056-32060; true when the current tab has a block.
    bool OnUserBlockButtonCommand(UINT nId);
    void AddTab();
    void EditCurTab();
    void DeleteCurTab();
    void DeleteSelectedFromUserBlock(const CString& StrBlockName);
    void ClearUserBlock(const CString& StrBlockName);
    void ToggleGridLine();
    // "同步到Excel": the current tab's block to the live spreadsheet.
    void SyncCurTabToExcel();
    void CreateUserBlockButtons();
    const std::vector<std::unique_ptr<CTabNcButton>>& GetUserBlockButtons() const { return m_aUserBlockButtons; }
    void SetShowUserBlock(bool bShow);
    // The main frame's user-block mode: the report tab bar instead of the tab strip.
    void EnterUserBlockMode();
    afx_msg LRESULT OnRebuildColumnsMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabRequestMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSortByKeyMsg(WPARAM wParam, LPARAM lParam);
    void OnRowChanged();
    enum : UINT { kMsgRebuildColumns = 0x50b, kMsgTabRequest = 0x644, kMsgSortByKey = 0xbc3 };

    // The user blocks changed: user-block tabs take their new members, the tab bar its blocks.
    void OnUserBlockUpdate(int iKind) override;
    // A merchandise's mark changed: its row is written again when the list shows it.
    void OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld) override;

    // ---- report tab bar ------------------------------------------------------------------------
    reportBar::CReportBar* GetReportBar() const { return m_pReportBar.get(); }
    int GetReportBarHeight() const;

    // ---- pages (rows of the current tab) ------------------------------------------------------
    void FillRowsFromTab();
    void RebuildRows();
    void ResetTabRange(int iTab);
    // Takes every tab's list again from its market or block (iTab -1: all tabs); a tab whose
    // market or block is gone is removed, and then the tabs come from the class again.
    void RefreshTabBlocks(int iTab);
    // A step with the sign bit set turns to the next page, another non-zero step to the
    // previous one.
    void TurnPage(short nStep);
    void LocateMerch(CMerch* pMerch);
    CMerch* GetSelectedMerch();
    bool GetPrevMerchInList(CMerch* pMerch, CMerch*& pPrev);
    bool GetNextMerchInList(CMerch* pMerch, CMerch*& pNext);
    bool ScrollToRow(int iRow);
    // Data rows that fit the grid (recomputed on every layout).
    int GetPageSize() const { return m_iPageSize; }
    // The view's font of a column type: the row number and the code small, the name and the
    // mark normal, every value big.
    static E_SysFont GetColumnFont(int eHeader);
    // Every data row's cells (or the visible rows and two more) in their columns' fonts.
    void ApplyColumnFonts();
    void ApplyVisibleColumnFonts();
    // The tab's list in the order the rows come from it.
    const CArray<CMerch*, CMerch*>* GetTabMerchList(int iTab, bool bForRows);
    bool IsServerSortMode() const { return m_bServerSort; }
    CGridCtrlSys* GetGrid() const { return m_pGrid.get(); }
    CMerch* GetRowMerch(int iRow) const;

    // ---- requests and replies ----------------------------------------------------------------
    // The quote service's sort field of a column type; bOk false (and 73) when it cannot sort it.
    static int GetServerSortKey(int eHeader, bool& bOk);
    static int GetColumnTypeBySortKey(int iField, bool& bOk);
    // Plug-in sort key of a column type (73 -> 132, 74 -> 133); 135 and false for the others.
    static int GetPluginSortKey(int eHeader, bool& bOk);
    void RequestViewData() override { RequestRealtimeData(); }
    void RequestRealtimeData();
    bool RequestSortedPage(bool bSend);
    bool RequestPluginSortedPage(bool bSend, int eHeader);
    void DelayRequestViewData();
    void DelayRequestSortedPage();
    void StartSortedRefresh();
    void OnHeaderClick(const CCellID& cell);
    int GetSortColumn() const { return m_iSortColumn; }
    const CMmiReqReport& GetReportRequest() const { return m_ReqReport; }
    const CMmiReqBlockReport& GetBlockReportRequest() const { return m_ReqBlockReport; }
    const CMmiReqMerchSort& GetMerchSortRequest() const { return m_ReqMerchSort; }
    // The line-5 program's sorting (IoViewReportLine5Sort.cpp): a user block sorted by the
    // plug-in service over its own merchandise, three-state local sorts of the other lists,
    // and the header sort applied again to fresh selection results.
    // The plug-in sort field of a column type; 22 for a column it cannot sort.
    static int GetPluginSortField(int eHeader);
    void ReapplyHeaderSort();
    const CMmiReqCustomMerchSort& GetCustomSortRequest() const { return m_ReqCustomSort; }
    // 0 unsorted, 1 descending, 2 ascending; one for the view, 1 when it is made.
    int GetSortCounter() const { return m_iSortCounter; }

    void OnVDataReportUpdate(int iMarketId, E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                             const CMerchPtrArray& aMerchs) override;
    void OnVDataReportInBlockUpdate(int iBlockId, E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                    const CMerchPtrArray& aMerchs) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataForceUpdate() override;
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }
    // Plug-in replies: index values and main-force figures into the merchandise's plug-in
    // record, and the plug-in sorted page.
    BOOL IsPluginDataView() override { return TRUE; }
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    // The cell of a column type for a merchandise (iRowNumber: the position shown in the
    // row-number column); the extra columns of the selection lists are FormatExtraCell's.
    static void FormatCell(int eHeader, const CMerch* pMerch, int iRowNumber, bool bShort, T_ReportCell& Cell);
    static bool FormatExtraCell(int eHeader, const CMerch* pMerch, T_ReportCell& Cell);
    // Fills every data row (bAll) or the row of pMerch; push flags limit the fill to the
    // columns whose fields changed.
    void UpdateGridCells(bool bAll, CMerch* pMerch, bool bFlash, const T_QuotePushFlag* pFlags);
    // Cell fills since creation (all cells or one row): what the live updates cost.
    int GetRowFillCount() const { return m_iRowFills; }

    // ---- the watch-list grid (SHOWCUSTOMGRID) --------------------------------------------------
    // Under the list a second grid can show the user's watch list (the default user block), a
    // page of it at a time, with the list's columns; its caption carries the "编辑" button.
    enum : UINT { kIdGrid2Vert = 32066, kIdGrid2Horz = 32067, kCmdEditWatchList = 32054 };
    enum { kWatchCaptionHeight = 20 };
    void SetShowCustomGrid(bool bShow);
    bool IsWatchGridShown() const;
    CGridCtrlSys* GetWatchGrid() const { return m_pGrid2.get(); }
    CMerch* GetWatchRowMerch(int iRow) const { return RowMerchOf(m_pGrid2.get(), iRow); }
    // The watch list in its order (empty without a default user block).
    const CArray<CMerch*, CMerch*>& GetWatchList();
    int GetWatchFirst() const { return m_iWatchFirst; }
    int GetWatchPageSize() const { return m_iWatchPageSize; }
    // Whether the last selection was made in the watch-list grid.
    bool IsSelectionInWatchGrid() const { return m_bSelInGrid2; }
    CNCButton* GetWatchEditButton() const { return m_pEditButton.get(); }
    const CRect& GetWatchCaptionRect() const { return m_rcWatchCaption; }
    // The watch list's rows again from its current page.
    void RebuildWatchRows();

    // ---- automatic page turning ---------------------------------------------------------------
    // The period in seconds, one for all lists: the etc configuration's
    // "IoViewReport"/"autoPagePeriod" (read on every call, clamped to 4..60, a text that is
    // not a number reads as 4) when present, else the value held in the process (8 at start).
    static int GetAutoPagePeriod();
    // Clamps to 4..60 and keeps it; writes it to the etc configuration only when it changed.
    static void SetAutoPagePeriod(int iSeconds);
    // With bAsk the user is asked first, and any answer but yes stops paging instead.
    // Otherwise the period is taken and the page timer runs with a 1 s tick.
    void StartAutoPage(int bAsk);
    void StopAutoPage();
    bool IsAutoPageOn() const { return m_iAutoPagePeriod != kAutoPageOff; }
    bool IsAutoPaging() const { return IsAutoPageOn(); }
    int GetAutoPageCountdown() const { return m_iAutoPageCountdown; }
    int GetAutoPageDirection() const { return m_iAutoPageDirection; }

    // ---- persisted switches (the layout element) ----------------------------------------------
    int m_bShowGridVertScroll = 1;  // SHOWGRIDVERTSCROOL
    int m_bShowTab = 0;             // SHOWTAB
    int m_iTabFixWidth = 0;         // TabFixWidth, kept
    CString m_StrHeadType;          // HEADTYPE, kept
    int m_iMaxTab = 1000;           // MAXTAB
    int m_iMarketIdXml = -1;        // MakretId, kept
    int m_iLock = 0;                // Lock, kept
    int m_bShowMoreCol = 1;         // showMoreCol, read only
    int m_bShowGridLineXml = 0;     // SHOWGRIDLINE
    int m_bShowCustomGrid = 0;      // SHOWCUSTOMGRID
    int m_bShowUserBlock = 0;       // SHOWUSERBLOCK
    int m_bAutoSizeCol = 1;         // autoSizeCol
    long m_lSortHeader = -1;        // SORTHEADER, kept
    long m_lSortHeaderDesc = 0;     // SORTHEADER_DESC, kept
    bool m_bShowTopTabbar = false;  // ShowTopTabbar
    int m_iTabClassId = 0;          // tabClassId
    int m_iIsReadCurTab = -1;       // ISREADCURTAB: 1 restores CURTAB

protected:
    // The question before paging starts (IDYES to start).
    virtual int AskStartAutoPage();
    // Online (no offline login) with the quote servers connected: a turned server-sorted page
    // then waits for the service's rows instead of being filled from the old ones.
    virtual bool IsOnlineAndConnected() const;
    // Shows a menu and sends the chosen command (tests read the menu instead).
    virtual void TrackListMenu(CNewMenu& Menu, UINT nFlags, CPoint ptScreen, CWnd* pOwner);
    // Questions and dialogs of the commands (tests answer them).
    virtual int AskClearUserBlock(const CString& StrText);
    // The period dialog: false when cancelled.
    virtual bool InputAutoPagePeriod(CString& StrPeriod);
    // The block-selection sheet: false when there is none or it was cancelled.
    virtual bool SelectBlock(T_BlockDesc& Desc);
    // One tick of the page timer (also driven by tests).
    void OnAutoPageTick();

    // ---- grid callbacks ---------------------------------------------------------------------
    void OnFixedRowClickCB(CCellID& cell) override;
    void OnFixedColumnClickCB(CCellID& cell) override { (void)cell; }
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTabChanged();
    bool IsUserBlockArea() const { return m_bShowTopTabbar && m_bShowUserBlock; }
    bool IsBuySellSwapMarket() const;
    bool FillTabBlock(T_TabInfo& Tab, const T_SimpleTabInfo& Entry);
    const T_SimpleTabInfo* FindClassEntry(int iTab) const;
    int StripButtonOfTab(int iTab) const;
    void RestoreMenuTabTitles(int iExcept);
    void PutUserBlockIntoMenuTab(const CString& StrName);
    void ShowMenuTab(const CString& StrTitle);
    void SortGridRows(int iCol, bool bAscending);
    // A click on a column sorted locally: descending, ascending, then unsorted again (the tab
    // refilled in its own order). True while the column stays sorted.
    bool StepLocalSort(int iCol);
    // Line 5: the header click of the list kinds that sort differently there; false when
    // the kind sorts as in the first program.
    bool OnHeaderClickLine5(int iCol, int eHeader, int iServerKey);
    // One step of the three-state sort (bAdvance false: the current state again).
    void StepThreeStateSort(int iCol, int eHeader, bool bAdvance);
    // The current tab's range starts again at its first entry.
    void RestartTabRange();
    // The custom sort request from the tab's shown merchandise and visible range.
    void FillCustomSortRequest(const T_TabInfo& Tab);
    void OnCustomMerchSortResp(const CMmiRespCustomMerchSort& Resp);
    // Line 5: the sorted page of a user block or a selection list; false when another kind.
    bool RequestSortedPageLine5(bool bSend, const T_TabInfo& Tab);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void ApplyPageAfterScroll();
    // Where the page bar's thumb goes for Up, Down, Page Up or Page Down, from the page and the
    // focus row as they are when the key comes; -1 where the key leaves it.
    int PageBarPosForKey(UINT nKey);
    void SetPageBarPos(int iPos);
    // The rows, cells and requests of a page just moved to; the horizontal position is kept.
    void ShowTurnedPage(int iFirst, int iLast, int iHorzPos);
    afx_msg void OnForwardToHost();
    void SetTabStripColors();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnToggleAutoPage();
    DECLARE_MESSAGE_MAP()
    friend class reportBar::CReportBar;

    void ApplyColumnFontsToRows(CGridCtrlSys* pGrid, int iFirstRow, int iLastRow);
    // The merchandise in a row's first cell; null for the header or a row outside the grid.
    static CMerch* RowMerchOf(const CGridCtrlSys* pGrid, int iRow);
    static int FindRowOfMerchIn(const CGridCtrlSys* pGrid, const CMerch* pMerch);
    // The cells of rows iFirst to iEnd - 1 of a grid (iNumberBase + row: the row number
    // shown); true when a column had to grow. Changed cells are invalidated, painted at the next
    // WM_PAINT. iLastRow: the last row whose cells changed (left as it was when none did).
    bool FillGridRows(CGridCtrlSys* pGrid, int iFirst, int iEnd, int iNumberBase, bool bFlash,
                      const T_QuotePushFlag* pFlags, int& iLastRow);
    // The watch-list grid's windows, layout (taking its part of the grid area), caption,
    // notifications and one-row steps.
    void CreateWatchGrid();
    void LayoutWatchGrid(CRect& rcGridArea);
    void SetupWatchColumns();
    void DrawWatchCaption(CDC* pDC);
    bool OnWatchGridNotify(const NMHDR* pHdr);
    void StepWatchPage(int iStep);
    CMerch* GetWatchSelectedMerch();
    // One pass of RefreshTabBlocks; true when a tab was removed.
    bool RefreshTabBlocksOnce(int iTab);
    // The strip's buttons from the tabs as they are.
    void FillTabStrip();
    void LayoutChildren();
    void RecalcPageSize();
    // The grid's corner cell tells whether the list is the active view of its page.
    void MarkGridActive(bool bActive);
    // Columns of the current tab's report type into the header row.
    void SetupColumns();
    // Texts of the visible rows' cells (code, name and the price fields).
    void FillCells();
    // The row of a merchandise refilled; nothing when it is not on the page.
    void FillRowOfMerch(CMerch* pMerch);
    // The name cell's mark: the drawn mark, and for a text mark its text and tip.
    void SetNameCellMark(CGridCellBase* pCell, CMerch* pMerch);
    int GetAttendDataKind() const;
    void OnSortedRefreshTimer();
    void ShowSortedRows(const CArray<CMerch*, CMerch*>& aPage, bool bDesc);
    void SetRowsCount(int iDataRows);
    void UpdatePageBar();
    int FindRowOfMerch(CMerch* pMerch) const;
    bool IsGridSorted() const;

    std::unique_ptr<CGridCtrlSys> m_pGrid;
    std::unique_ptr<CGridCtrlSys> m_pGrid2;  // the watch-list grid
    std::unique_ptr<CXScrollBar> m_pGrid2Vert, m_pGrid2Horz;
    std::unique_ptr<CNCButton> m_pEditButton;
    CRect m_rcWatchCaption;
    int m_iWatchFirst = 0;     // position of the watch list in its first row
    int m_iWatchPageSize = 0;  // rows that fit the watch-list grid and five more
    bool m_bSelInGrid2 = false;
    CArray<CMerch*, CMerch*> m_aWatchList;
    std::unique_ptr<CXScrollBar> m_pGridVert, m_pGridHorz, m_pPageBar;
    std::unique_ptr<CGuiTabWnd> m_pTabStrip;

    CArray<T_TabInfo, const T_TabInfo&> m_aTabInfos;
    int m_iCurTab = -1;
    int m_iPreTab = -1;
    CArray<T_HeadInfo, const T_HeadInfo&> m_aHeads;
    int m_iReportType = 0;
    int m_iSortColumn = -1;
    int m_iRequestSortField = 0;
    bool m_bServerSort = false;
    int m_iUserBlockSortDesc = 1;
    int m_iPageSize = 0;
    CArray<CMerch*, CMerch*> m_aSortedReplyMerchs;
    // What the last sorted page showed: a reply for the same one is a refresh.
    struct T_SortedPageKey {
        int m_iTab = -1, m_iFirst = -1, m_iSortColumn = -1;
        bool m_bDesc = false;
        bool operator==(const T_SortedPageKey& o) const
        {
            return m_iTab == o.m_iTab && m_iFirst == o.m_iFirst && m_iSortColumn == o.m_iSortColumn && m_bDesc == o.m_bDesc;
        }
    };
    T_SortedPageKey m_LastSortedPage;
    CMerch* m_pSortedPageChoice = nullptr;  // the merchandise selected on that page
    CMmiReqReport m_ReqReport;
    CMmiReqBlockReport m_ReqBlockReport;
    CMmiReqMerchSort m_ReqMerchSort;
    CMmiReqCustomMerchSort m_ReqCustomSort;
    int m_iSortCounter = 1;
    CGmtTime m_ReportReplyTime;
    bool m_bHasReportReplyTime = false;
    int m_iSortTabKind = -1;       // block kind the sort column belongs to
    int m_iLocalSortCounter = 0;   // market tabs: 1 descending, 2 ascending, 0 unsorted
    int m_iRowFills = 0;
    T_TabClass m_TabClass;
    int m_iMenuTab = -1;
    int m_iReportHeadType = 0;
    bool m_bCurTabUserBlock = false;
    bool m_bHighlighting = false;
    std::vector<std::unique_ptr<CTabNcButton>> m_aUserBlockButtons;
    std::unique_ptr<reportBar::CReportBar> m_pReportBar;

private:
    int m_iHeaderSchemeId = 0;
    bool m_bUserBlockDisplay = false;
    int m_iAutoPagePeriod = kAutoPageOff;
    int m_iAutoPageCountdown = 0;
    int m_iAutoPageDirection = 1;
};
