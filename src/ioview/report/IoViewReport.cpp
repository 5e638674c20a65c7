/*
 * Runs a quote list with tabs, where the grid holds one page of the current tab's merchandise
 * under a caption row. LayoutChildren divides the window and measures the page, SetupColumns
 * builds the headings for the report type, and the cells are written through UpdateGridCells. Page
 * keys, wheel, page bar and the automatic turning move the page through TurnPage or ScrollToRow,
 * while timers drive the data requests. OnCreate has to build the scroll bars before the grid that
 * uses them, and OnDestroy undoes the timers and the mark listener.
 */
#include "ioview/report/IoViewReport.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "commonlib/EtcConfig.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/XScrollBar.h"
#include "export/GridWorkbook.h"
#include "ioview/report/ReportBar.h"
#include "stores/TabNcButton.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

IMPLEMENT_DYNCREATE(CIoViewReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_COMMAND(32779, &CIoViewReport::OnForwardToHost)
    ON_COMMAND(33478, &CIoViewReport::OnExportData)
    ON_COMMAND_RANGE(32910, 32920, &CIoViewReport::OnTabEditCommand)
    ON_COMMAND_RANGE(33535, 33542, &CIoViewReport::OnGridCommand)
    ON_COMMAND_RANGE(62000, 63000, &CIoViewReport::OnAddToUserBlockCommand)
    ON_COMMAND_RANGE(35001, 35050, &CIoViewReport::OnMoreTabCommand)
    ON_COMMAND_RANGE(35051, 35100, &CIoViewReport::OnDeleteMoreTabCommand)
    ON_COMMAND_RANGE(35163, 35164, &CIoViewReport::OnAutoPageCommand)
    ON_COMMAND_RANGE(11000, 21000, &CIoViewReport::OnBlockMenuCommand)
    ON_COMMAND_RANGE(22000, 32000, &CIoViewReport::OnSwitchUserBlockCommand)
    ON_MESSAGE(CIoViewReport::kMsgRebuildColumns, &CIoViewReport::OnRebuildColumnsMsg)
    ON_MESSAGE(CIoViewReport::kMsgTabRequest, &CIoViewReport::OnTabRequestMsg)
    ON_MESSAGE(CIoViewReport::kMsgSortByKey, &CIoViewReport::OnSortByKeyMsg)
END_MESSAGE_MAP()

namespace {
const wchar_t kAutoPageSection[] = L"IoViewReport";
const wchar_t kAutoPageKey[] = L"autoPagePeriod";
// Shared by all lists of this class: each one picks up a changed period at its next automatic
// tick.
int g_iAutoPagePeriod = CIoViewReport::kAutoPageDefault;  // UI thread only

int ClampPeriod(int i)
{
    return std::clamp(i, int(CIoViewReport::kAutoPageMin), int(CIoViewReport::kAutoPageMax));
}
} // namespace

CIoViewReport::CIoViewReport()
{
    m_ReqReport.m_iMarketId = -1;
    m_ReqReport.m_eMerchReportField = E_MerchReportField(0);
    m_ReqReport.m_bDescSort = TRUE;
    m_ReqReport.m_iStart = 0;
    m_ReqReport.m_iCount = 3;
    m_ReqBlockReport.m_iBlockId = -1;
    m_ReqBlockReport.m_eMerchReportField = E_MerchReportField(0);
    m_ReqBlockReport.m_bDescSort = TRUE;
    m_ReqBlockReport.m_iStart = 0;
    m_ReqBlockReport.m_iCount = 0;
    m_ReqBlockReport.m_iFieldVersion = 36;
    m_ReqMerchSort.m_iMarketKey = -1;
    m_ReqMerchSort.m_bDescSort = TRUE;
    m_ReqMerchSort.m_iStart = 0;
    m_ReqMerchSort.m_iCount = -1;
    m_ReqMerchSort.m_iSortKey = EPSKNone;
}

// Defined here, after the includes, because std::unique_ptr needs the complete type of what it
// deletes.
CIoViewReport::~CIoViewReport() = default;

std::map<int, CIoViewReport::T_HeaderScheme>& CIoViewReport::GetHeaderSchemeMap()
{
    // Built on the first call and shared by every caller, starting with a default scheme under the
    // key -1. The reference is to the map itself, so changes made through it last.
    static std::map<int, T_HeaderScheme> s_mapSchemes{{-1, T_HeaderScheme()}};
    return s_mapSchemes;
}

bool CIoViewReport::SetHeaderSchemeId(int iId)
{
    // False means nothing changed, either because the id is out of range or because it is already
    // set, and no repaint is caused.
    if (iId < 0 || iId >= kHeaderSchemeCount || iId == m_iHeaderSchemeId)
        return false;
    m_iHeaderSchemeId = iId;
    if (m_hWnd)
        Invalidate();
    return true;
}

void CIoViewReport::RelayoutList()
{
    if (m_hWnd)
        LayoutChildren();
}

void CIoViewReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // The current merchandise is recorded and its row selected when the list holds it; the
    // list's tab and order stay as they are.
    (void)iMarketId, (void)StrMerchCode;
    m_pMerchXml = pMerch;
    LocateMerch(pMerch);
}

CMerch* CIoViewReport::GetMerchXml()
{
    // The selected row goes before the recorded merchandise, which is the answer of the base class
    // when no row is selected.
    if (CMerch* p = GetSelectedMerch())
        return p;
    return CIoViewBase::GetMerchXml();
}

void CIoViewReport::OnEscBackFrameMerch(CMerch* pMerch)
{
    // A list that is not active keeps its own selection.
    if (m_bActive)
        LocateMerch(pMerch);
}

// ---- window ------------------------------------------------------------------------------------

int CIoViewReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    const CRect rcEmpty(0, 0, 0, 0);
    m_pTabStrip = std::make_unique<CGuiTabWnd>();
    m_pTabStrip->Create(WS_CHILD | WS_VISIBLE, rcEmpty, this, kIdTabStrip);
    m_pTabStrip->SetFontByName(L"Arial", 134);
    // A negative height asks for the size of the characters themselves: 9 points at 96 dots per
    // inch is 9 * 96 / 72 = 12 pixels.
    m_pTabStrip->SetFontHeight(-MulDiv(9, 96, 72));
    m_pTabStrip->SetTabSpace(1);
    m_pTabStrip->SetUserCB(this);
    m_pTabStrip->SetLayoutStyle(2);
    SetTabStripColors();
    // The page bar moves through the tab's whole list and is served by OnVScroll. The other two
    // are handed to the grid, which is why all three are made before it.
    m_pPageBar = std::make_unique<CXScrollBar>();
    m_pGridVert = std::make_unique<CXScrollBar>();
    m_pGridHorz = std::make_unique<CXScrollBar>();
    m_pPageBar->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdPageBar);
    m_pPageBar->SetScrollRange(0, 100);
    m_pGridVert->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdGridVert);
    m_pGridVert->SetScrollRange(0, 10);
    m_pGridHorz->Create(WS_CHILD, this, rcEmpty, kIdGridHorz);
    m_pGridHorz->SetScrollRange(0, 10);

    m_pGrid = std::make_unique<CGridCtrlSys>(0, 0, 0, 0);
    m_pGrid->Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_pGrid->SetIoViewBase(this);
    m_pGrid->SetScrollBar(m_pGridHorz.get(), m_pGridVert.get());
    m_pGridHorz->AddMsgListener(this);
    m_pPageBar->AddMsgListener(this);
    // The grid holds one page of the list, so ordering the rows inside it would not order the
    // list. The sort keys that SetupColumns puts on the headings are server keys.
    m_pGrid->SetHeaderSort(FALSE);
    m_pGrid->SetUserCB(this);
    m_pGrid->ShowGridLine(m_bShowGridLineXml ? TRUE : FALSE);
    m_pGrid->SetDrawFixedCellGridLineAsNormal(TRUE);
    m_pGrid->SetRowHeightFixed(TRUE);
    m_pGrid->SetSingleRowSelection(FALSE);
    m_pGrid->SetDrawSelectedCellStyle(FALSE);
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetAutoHideFragmentaryCell(FALSE);
    if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE))
        pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    m_pGrid->SetDefCellHeight(kRowHeight);
    m_pGrid->SetRowCount(1);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    // Before the colours are set, because SetDefaultCellColors treats both grids.
    CreateWatchGrid();
    SetDefaultCellColors();
    // Undone in OnDestroy; the manager must not go on calling a view whose window is gone.
    CMarkManager::Instance().AddMerchMarkChangeListener(this);
    SetTimer(kTimerAttend, 5000, nullptr);
    if (m_bShowTopTabbar && !m_pReportBar) {
        m_pReportBar = std::make_unique<reportBar::CReportBar>(this);
        m_pReportBar->RebuildItems();
    }
    // Tabs that were loaded before the window existed could not be shown then, so they are shown
    // now.
    if (GetTabCount() > 0) {
        RebuildTabStrip();
        ShowCurTab();
    }
    return 0;
}

void CIoViewReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutChildren();
}

void CIoViewReport::LayoutChildren()
{
    // A size message can arrive before OnCreate has made the grid. Since the grid is made last,
    // its handle also tells that the tab strip and the scroll bars exist.
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    if (m_pReportBar && m_bShowTopTabbar) {
        m_pReportBar->SetRect(CRect(rc.left, rc.top, rc.right, rc.top + m_pReportBar->GetHeight()));
        rc.top += m_pReportBar->GetHeight();
    }
    if (m_bShowUserBlock && m_bCurTabUserBlock && !m_aUserBlockButtons.empty()) {
        // The user-block buttons share a strip along the bottom.
        const int iWidth = 48;
        // Button i covers 48 pixels starting at i * 48, so the third one spans 96 to 144 from the
        // left edge.
        for (size_t i = 0; i < m_aUserBlockButtons.size(); ++i)
            m_aUserBlockButtons[i]->SetRect(CRect(rc.left + int(i) * iWidth, rc.bottom - kUserBlockBarHeight,
                                                  rc.left + int(i + 1) * iWidth, rc.bottom));
        rc.bottom -= kUserBlockBarHeight;
    }
    // Worked out even when the tabs are hidden, because the strip is moved either way; its height
    // is taken off the list only when it is shown.
    CRect rcStrip(rc.left, rc.bottom - kTabStripHeight, rc.right, rc.bottom);
    if (m_bShowTab)
        rc.bottom = rcStrip.top;
    CRect rcGrid = rc;
    m_pTabStrip->MoveWindow(rcStrip.left, rcStrip.top + 1, rcStrip.Width(), rcStrip.Height() - 1);
    m_pTabStrip->ShowWindow(m_bShowTab ? SW_SHOW : SW_HIDE);
    CRect rcHorz(rc.left, rc.bottom - kScrollBarSize, rc.right, rc.bottom);
    // The horizontal bar's strip is cut off before the grids are divided, as that one bar scrolls
    // the columns of both.
    rcGrid.bottom = rcHorz.top;
    LayoutWatchGrid(rcGrid);  // the watch list takes the lower part when shown
    const bool bPageBar = m_bShowGridVertScroll != 0;
    CRect rcPageBar;
    if (bPageBar) {
        rcPageBar = CRect(rcGrid.right - kScrollBarSize, rcGrid.top, rcGrid.right, rcGrid.bottom);
        rcGrid.right = rcPageBar.left;
    }
    m_pGrid->MoveWindow(&rcGrid);
    m_pGridHorz->SetSBRect(rcHorz);
    m_pGridHorz->ShowWindow(SW_SHOW);
    if (bPageBar)
        m_pPageBar->SetSBRect(rcPageBar);
    // Reads the grid's client area, so it has to come after MoveWindow.
    RecalcPageSize();
    if (m_iCurTab >= 0 && m_iCurTab < GetTabCount() && m_pGrid->GetColumnCount() > 0) {
        m_pGrid->ExpandColumnsToFit(FALSE);
        // A resized grid shows another number of rows: the page follows.
        const int iFirst = m_aTabInfos[m_iCurTab].m_iDataIndexBegin;
        // Fits the tab's range to the new page size. Comparing the first index before and after
        // tells whether the page has moved.
        ResetTabRange(m_iCurTab);
        // The rows are rebuilt when the first index moved or the number of data rows differs from
        // the page: 21 rows including the caption are 20 data rows, so a page that grew to 25
        // rebuilds them. A resize that changes neither keeps the cells.
        if (m_aTabInfos[m_iCurTab].m_iDataIndexBegin != iFirst || m_pGrid->GetRowCount() - 1 != m_iPageSize) {
            // Noted before RebuildRows changes the count; it tells a first filling from a mere
            // resize, in which no row is newly selected.
            const bool bHadRows = m_pGrid->GetRowCount() > 1;
            RebuildRows();
            FillCells();
            // A list shown before it had a size gets its first rows now, the first one
            // selected as when a tab is shown.
            if (!bHadRows && m_pGrid->GetRowCount() > 1 && !m_pGrid->GetSelectedCellRange().IsValid())
                m_pGrid->SetSelectedSingleRow(1);
        }
    }
    UpdatePageBar();
}

void CIoViewReport::RecalcPageSize()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc;
    m_pGrid->GetClientRect(&rc);
    // At least 1, as it is the divisor below. With a client height of 500, a caption row of 30 and
    // rows of 22 the page is 470 / 22 = 21 rows; the part of a row left over is not counted.
    const int iDef = std::max(1, m_pGrid->GetDefCellHeight());
    // The header row takes its own height; the rest is data rows.
    m_iPageSize = std::max(0, (rc.Height() - kHeaderHeight) / iDef);
}

void CIoViewReport::SetupColumns()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // Comes first, because m_iReportType chooses the set of columns read below.
    UpdateReportHeadType();
    int iFixed = 0;
    m_aHeads.RemoveAll();
    CReportScheme::Instance()->GetReportHeadInfoList(m_iReportType, m_aHeads, iFixed);
    const bool bSwapBuySell = IsBuySellSwapMarket();
    T_BlockDesc* pBlock = GetCurTabBlockDesc();
    // Here -1 means that no particular sort was asked for, which is also the case without a block.
    const int iWantedKey = pBlock ? pBlock->m_iServerSortKey : -1;
    bool bWantedShown = false;
    for (INT_PTR i = 0; i < m_aHeads.GetSize(); ++i) {
        bool bOk = false;
        // bOk is read after the call that sets it, since && evaluates from left to right. A column
        // without a server key therefore never counts as a match, whatever number the call
        // returned.
        bWantedShown |= iWantedKey != -1 && GetServerSortKey(m_aHeads[i].m_eReportHeader, bOk) == iWantedKey && bOk;
    }
    if (iWantedKey != -1 && !bWantedShown) {
        // The opener asked for a sort no column carries: its column is added at the end.
        bool bOk = false;
        const int eHeader = GetColumnTypeBySortKey(iWantedKey, bOk);
        if (bOk) {
            // pBlock cannot be null here: a wanted key other than -1 was read from it.
            pBlock->m_iServerSortColumn = eHeader;
            T_HeadInfo Head;
            Head.m_eReportHeader = eHeader;
            Head.m_StrHeadNameCn = CReportScheme::GetReportHeaderCnName(eHeader);
            Head.m_iHeadWidth = CReportScheme::GetReportColDefaultWidth(eHeader);
            m_aHeads.Add(Head);
        }
    }
    m_pGrid->SetColumnCount(int(m_aHeads.GetSize()));
    for (int i = 0; i < int(m_aHeads.GetSize()); ++i) {
        const T_HeadInfo& Head = m_aHeads[i];
        CString StrCaption = Head.m_StrHeadNameCn;
        // Markets that quote the other way round show the buy and sell captions swapped.
        if (bSwapBuySell && (Head.m_eReportHeader == 28 || Head.m_eReportHeader == 29))
            StrCaption = CReportScheme::GetReportHeaderCnName(Head.m_eReportHeader == 28 ? 29 : 28);
        m_pGrid->SetItemText(0, i, CLanguage::GetInistance().TranslateText(StrCaption, StrCaption));
        bool bOk = false;
        const int iKey = GetServerSortKey(Head.m_eReportHeader, bOk);
        // The heading keeps its server sort key, and -1 marks a column the server cannot sort by.
        m_pGrid->SetItemData(0, i, bOk ? iKey : -1);
        // A stored width of 0 or less counts as not set and gives way to the column type's
        // default.
        m_pGrid->SetColumnWidth(i, Head.m_iHeadWidth > 0 ? Head.m_iHeadWidth : CReportScheme::GetReportColDefaultWidth(Head.m_eReportHeader));
        // The header types 0 to 2 are aligned left and all others right, which lines figures up at
        // their last digit.
        const UINT uAlign = Head.m_eReportHeader >= 0 && Head.m_eReportHeader <= 2 ? DT_LEFT : DT_RIGHT;
        m_pGrid->SetItemFormat(0, i, uAlign | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    // The watch list has to get the same columns, as it scrolls sideways together with this grid.
    if (IsWatchGridShown()) {
        SetupWatchColumns();
        RebuildWatchRows();
    }
}

void CIoViewReport::FillCells()
{
    // The whole page. FillRowOfMerch takes the same way for a single merchandise, which is cheaper
    // when one row has changed.
    UpdateGridCells(true, nullptr, false, nullptr);
}

void CIoViewReport::FillRowOfMerch(CMerch* pMerch)
{
    UpdateGridCells(false, pMerch, true, nullptr);
}

void CIoViewReport::SetTabStripColors()
{
    if (!m_pTabStrip || !m_pTabStrip->GetSafeHwnd())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor Text = pSkin->GetThreeColor(ESTCTabText);
    const T_SkinThreeColor Bk = pSkin->GetThreeColor(ESTCTabBk);
    m_pTabStrip->SetTabTextColor(Text.m_clrNormal, Text.m_clrSelect);
    m_pTabStrip->SetTabBkColor(Bk.m_clrNormal, Bk.m_clrSelect);
    m_pTabStrip->SetBkGround(FALSE, pSkin->GetOneColor(0), 0, 0, TRUE, 0);
    m_pTabStrip->SetTabFrameColor(Bk.m_clrSelect);
}

BOOL CIoViewReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // nFlags is the high word of a key message's lParam: the low 8 bits are the scan code and the
    // next one marks an extended key.
    const UINT uScan = nFlags & 0x1FF;  // scan code with the extended-key bit
    // 28 is the main Enter key and 284, which is 256 + 28, the one on the number pad. A message
    // that stands for several presses is passed over, and so are keys while the view is hidden.
    if (nChar == VK_RETURN && nRepCnt == 1 && (uScan == 28 || uScan == 284) && m_hWnd && IsWindowVisible())
        OpenRowMerch();
    // Also 0 when a chart was opened, so the result does not tell the caller whether the key was
    // used.
    return 0;
}

bool CIoViewReport::OpenRowMerch()
{
    // The choice comes from the main grid, so OnIoViewActive will give the keys to that grid and
    // not to the watch list.
    m_bSelInGrid2 = false;
    const CCellRange Range = m_pGrid ? m_pGrid->GetSelectedCellRange() : CCellRange();
    // With several rows selected the topmost one is opened. Without a tab or a selection there is
    // no merchandise, and the method returns false.
    CMerch* pMerch = GetTabInfo(m_iCurTab) && Range.IsValid() ? GetRowMerch(Range.GetMinRow()) : nullptr;
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMerch || !pMain)
        return false;
    pMain->ShowMerchChart(kCmdShowTrend, pMerch->GetCode(), pMerch->GetMarketId(), 0);
    return true;
}

void CIoViewReport::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    // The keys go to a grid of the list: the one that has them keeps them, else the watch list
    // when the last choice was made there, else the list.
    const HWND hFocus = ::GetFocus();
    const bool bInGrid = (m_pGrid && hFocus == m_pGrid->GetSafeHwnd()) ||
                         (IsWatchGridShown() && hFocus == m_pGrid2->GetSafeHwnd());
    CGridCtrlSys* pKeys = m_bSelInGrid2 && IsWatchGridShown() ? m_pGrid2.get() : m_pGrid.get();
    if (m_bActive && !bInGrid && pKeys && pKeys->GetSafeHwnd())
        pKeys->SetFocus();
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    MarkGridActive(true);
}

void CIoViewReport::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    m_bActive = FALSE;
    MarkGridActive(false);
}

void CIoViewReport::MarkGridActive(bool bActive)
{
    if (!GetTabInfo(m_iCurTab) || !m_pGrid || !m_pGrid->GetSafeHwnd() || m_pGrid->GetRowCount() < 1 ||
        m_pGrid->GetColumnCount() < 1)
        return;
    // The active state is shown by the corner cell alone. The cast gives null for a cell of
    // another type, and then nothing is marked or redrawn.
    if (auto* pCorner = dynamic_cast<CGridCellSys*>(m_pGrid->GetCell(0, 0))) {
        pCorner->SetParentActiveFlag(bActive ? TRUE : FALSE);
        m_pGrid->Invalidate(FALSE);
    }
}

BOOL CIoViewReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Both grids have the same id: the watch list's notices are told by their window.
    if (OnWatchGridNotify(pHdr)) {
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (pHdr && pHdr->idFrom == kIdGrid && pHdr->code == UINT(NM_DBLCLK)) {
        // The view is made active before the row is opened, so the focus and the title are settled
        // while this list is still in front.
        OnIoViewActive();
        OpenRowMerch();
        return TRUE;
    }
    if (pHdr && pHdr->idFrom == kIdGrid && pHdr->code == UINT(NM_RCLICK)) {
        OnGridRButtonDown(reinterpret_cast<const NM_GRIDVIEW*>(pHdr)->iRow);
        return TRUE;
    }
    if (pHdr && pHdr->idFrom == kIdGrid && pHdr->code == UINT(GVN_COLUMNWIDTHCHANGED)) {
        const auto* pGv = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
        if (pGv->iColumn >= 0) {
            CReportScheme::Instance()->SaveColumnWidth(m_iReportType, pGv->iColumn, pGv->iValue);
            int iFixed = 0;
            // The columns are read back after saving, so that m_aHeads agrees with the stored
            // width.
            CReportScheme::Instance()->GetReportHeadInfoList(m_iReportType, m_aHeads, iFixed);
        }
        return TRUE;
    }
    if (pHdr && pHdr->idFrom == kIdGrid && (pHdr->code == UINT(GVN_ROWPASTEND) || pHdr->code == UINT(GVN_ROWPASTSTART))) {
        // One row further than the page shows: the page moves by one row.
        if (const T_TabInfo* pTab = GetTabInfo(m_iCurTab)) {
            const bool bDown = pHdr->code == UINT(GVN_ROWPASTEND);
            const CArray<CMerch*, CMerch*>* pList = GetTabMerchList(m_iCurTab, false);
            const int iCount = pList ? int(pList->GetSize()) : 0;
            // Moves only while the list goes on in that direction. With 100 entries and rows 0 to
            // 19 shown, down moves the page to start at 1, while up is refused because the page
            // already starts at 0. A missing list counts as empty.
            if (bDown ? pTab->m_iDataIndexEnd < iCount - 1 : pTab->m_iDataIndexBegin > 0) {
                ScrollToRow(pTab->m_iDataIndexBegin + (bDown ? 1 : -1));
                // The selection stays on the edge the user is pushing against: the last row on the
                // way down, the first data row on the way up.
                if (m_pGrid->GetRowCount() > 1)
                    m_pGrid->SetSelectedSingleRow(bDown ? m_pGrid->GetRowCount() - 1 : 1);
                UpdatePageBar();
            }
        }
        return TRUE;
    }
    if (pHdr && pHdr->idFrom == kIdGrid && pHdr->code == UINT(GVN_SELCHANGED)) {
        OnRowChanged();
        return TRUE;
    }
    if (pHdr && pHdr->idFrom == kIdTabStrip && pHdr->code == UINT(TCN_SELCHANGE) && m_pTabStrip) {
        OnTabChanged();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

void CIoViewReport::SetDefaultCellColors()
{
    // Figures without a colour of their own (换手%, 市盈率, shares...): the dark skin's soft
    // grey; on a light sheet that grey reads faint, so they take the skin's text colour.
    const COLORREF clr = CSkinManager::GetSkinType() == 0 ? RGB(160, 160, 160) : GetIoViewColor(ESCText);
    for (CGridCtrlSys* pGrid : {m_pGrid.get(), m_pGrid2.get()})
        if (CGridCellBase* pCell = pGrid && pGrid->GetSafeHwnd() ? pGrid->GetDefaultCell(FALSE, FALSE) : nullptr)
            pCell->SetTextClr(clr);
}

void CIoViewReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // A change of colours leaves sizes and fonts alone, so writing the cells again is enough.
    if (eUpdate == ESFUColor) {
        FillCells();
        return;
    }
    SetDefaultCellColors();
    if (eUpdate == ESFUSkin) {
        SetTabStripColors();
        // No test for null is needed: OnCreate makes the three bars before the grid, whose handle
        // was checked above.
        for (CXScrollBar* p : {m_pGridVert.get(), m_pGridHorz.get(), m_pPageBar.get()}) {
            p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
            p->InitResurceId(TRUE);
        }
    }
    m_pGrid->SetDefCellHeight(kRowHeight);
    RecalcPageSize();
    // The page size was measured again just before; the tab's range has to follow it before the
    // cells are filled.
    if (eUpdate == ESFUFont)
        ResetTabRange(m_iCurTab);
    ApplyColumnFonts();
    // Set again after the fonts, so the caption row keeps its fixed height, on which
    // RecalcPageSize counts.
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    FillCells();
    Invalidate();
}

void CIoViewReport::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Messages of other scroll bars are left alone, because the positions below are positions in
    // the whole list.
    if (!m_pPageBar || !pScrollBar || pScrollBar->GetSafeHwnd() != m_pPageBar->GetSafeHwnd())
        return;
    switch (nSBCode) {
    // TurnPage takes 1 for the page before and -1 for the page after, here as for the keys and the
    // wheel.
    case SB_LINEUP: TurnPage(1); break;
    case SB_LINEDOWN: TurnPage(-1); break;
    case SB_THUMBTRACK: {
        const CArray<CMerch*, CMerch*>* pList = GetTabInfo(m_iCurTab) ? GetTabMerchList(m_iCurTab, false) : nullptr;
        const int iCount = pList ? int(pList->GetSize()) : 0;
        int iMin = 0, iMax = 0;
        m_pPageBar->GetScrollRange(&iMin, &iMax);
        const int iRange = std::abs(iMax - iMin);
        // An empty list has no row to go to, and a range of 0 would divide by zero.
        if (iCount <= 0 || iRange == 0)
            break;
        // Maps the thumb to a row of the list: with 500 entries and a range of 100, position 50
        // gives row 250, and position 100 gives 500, which is held to the last index, 499. The
        // product is taken in 64 bits, so a long list cannot overflow it.
        const int iFirst = std::min(int(std::int64_t(iCount) * int(nPos) / iRange), iCount - 1);
        if (ScrollToRow(iFirst))
            ApplyPageAfterScroll();
        break;
    }
    default: break;
    }
}

void CIoViewReport::ApplyPageAfterScroll()
{
    // An existing selection is left as it is; the first data row is chosen only when there is
    // none.
    if (m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->GetRowCount() > 1 && !m_pGrid->GetSelectedCellRange().IsValid())
        m_pGrid->SetSelectedSingleRow(1);
}

void CIoViewReport::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (!GetTabInfo(m_iCurTab) || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // The tab's m_iVScrollPos takes the horizontal position of the grid, so each tab has its own.
    m_aTabInfos[m_iCurTab].m_iVScrollPos = m_pGrid->GetScrollPos32(SB_HORZ);
    // The watch list's columns scroll with the list's.
    if (IsWatchGridShown() && pScrollBar == m_pGridHorz.get()) {
        m_pGrid2->SetScrollPos32(SB_HORZ, m_pGrid->GetScrollPos32(SB_HORZ));
        m_pGrid2->Invalidate();
    }
    (void)nSBCode, (void)nPos;
}

BOOL CIoViewReport::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || (m_pGrid && pMsg->hwnd == m_pGrid->GetSafeHwnd()))) {
        switch (pMsg->wParam) {
        case VK_NEXT:
        case VK_PRIOR: {
            // Worked out before the page turns, as it depends on the selection and page at the
            // time of the key, and applied afterwards so that the turn does not overwrite it.
            const int iBarPos = PageBarPosForKey(UINT(pMsg->wParam));
            TurnPage(pMsg->wParam == VK_NEXT ? -1 : 1);
            SetPageBarPos(iBarPos);
            return TRUE;
        }
        case VK_UP:
        case VK_DOWN:
            // The thumb follows the selection; the grid then moves it.
            if (!(::GetKeyState(VK_SHIFT) & 0x8000) && !(::GetKeyState(VK_CONTROL) & 0x8000))
                SetPageBarPos(PageBarPosForKey(UINT(pMsg->wParam)));
            break;
        // Posted, not called, so the switch and its question box run after this key message has
        // been dealt with.
        case 189: PostMessage(WM_COMMAND, kCmdToggleAutoPage, 0); return TRUE;
        case VK_RETURN:
            // The key reaches the grid, not the view: the view's key hook is offered it here.
            if (GetTabInfo(m_iCurTab) && m_pGrid && m_pGrid->GetSelectedCellRange().IsValid()) {
                // The low word of lParam is the repeat count and the high word the flags, the form
                // in which TestKeyDown expects them.
                TestKeyDown(UINT(pMsg->wParam), LOWORD(pMsg->lParam), HIWORD(pMsg->lParam));
                return TRUE;
            }
            break;
        default: break;
        }
    } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && IsWatchGridShown() &&
               pMsg->hwnd == m_pGrid2->GetSafeHwnd() && m_pGrid2->GetSelectedCellRange().IsValid()) {
        // Enter in the watch list opens its selected merchandise as a double click does.
        const UINT uScan = HIWORD(pMsg->lParam) & 0x1FF;
        // The same test for a single press of either Enter key as in TestKeyDown.
        if (LOWORD(pMsg->lParam) == 1 && (uScan == 28 || uScan == 284)) {
            // A double click notice is made up and passed to the usual handler, so both ways of
            // opening a row share one path.
            NMHDR Hdr{m_pGrid2->GetSafeHwnd(), kIdGrid, UINT(NM_DBLCLK)};
            OnWatchGridNotify(&Hdr);
        }
        return TRUE;
    } else if (pMsg->message == WM_MOUSEWHEEL && (pMsg->hwnd == m_hWnd || (m_pGrid && pMsg->hwnd == m_pGrid->GetSafeHwnd()))) {
        // The cast restores the sign: a notch towards the user arrives as 0xFF88, which is 65416
        // unsigned but -120 as a short, and -120 / 120 gives -1.
        const short nDelta = short(HIWORD(pMsg->wParam));
        // Towards the user (negative delta) is the next page.
        TurnPage(short(nDelta / 120));
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- automatic page turning --------------------------------------------------------------------

int CIoViewReport::GetAutoPagePeriod()
{
    CString Str;
    // The configuration is read on each call, so a period stored by another list is seen at once.
    // If there is no entry the last known value stays; a text without a number reads as 0 and is
    // then clamped.
    if (CEtcXmlConfig::Instance()->ReadEtcConfig(kAutoPageSection, kAutoPageKey, nullptr, Str))
        g_iAutoPagePeriod = ClampPeriod(int(std::wcstol(Str.GetString(), nullptr, 10)));
    return g_iAutoPagePeriod;
}

void CIoViewReport::SetAutoPagePeriod(int iSeconds)
{
    const int iNew = ClampPeriod(iSeconds);
    // Compared after clamping, so a value beyond a limit writes nothing when the period already
    // stands at that limit.
    if (iNew == GetAutoPagePeriod())
        return;
    g_iAutoPagePeriod = iNew;
    CString Str;
    Str.Format(L"%d", iNew);
    CEtcXmlConfig::Instance()->WriteEtcConfig(kAutoPageSection, kAutoPageKey, Str);
}

int CIoViewReport::AskStartAutoPage()
{
    return TipsMessageBox(CLanguage::GetInistance().TranslateText(L"IoViewReport_8950_0", L"是否启用自动翻页？"),
                          CLanguage::GetInistance().TranslateText(L"IoViewReport_8950_1", L"提示"), MB_YESNO | MB_ICONQUESTION);
}

void CIoViewReport::StartAutoPage(int bAsk)
{
    // Any answer but Yes also stops a turning that is already running. With bAsk at 0 it starts
    // without a question, as OnAutoPageTick does to take over a new period.
    if (bAsk && AskStartAutoPage() != IDYES) {
        StopAutoPage();
        return;
    }
    m_iAutoPagePeriod = m_iAutoPageCountdown = GetAutoPagePeriod();
    // Setting a timer under an id already in use replaces it, so a restart does not leave two
    // running.
    if (m_hWnd)
        SetTimer(kTimerAutoPage, kAutoPageTickMs, nullptr);
}

void CIoViewReport::StopAutoPage()
{
    if (m_hWnd)
        KillTimer(kTimerAutoPage);
    m_iAutoPagePeriod = kAutoPageOff;
    m_iAutoPageCountdown = 0;
}

void CIoViewReport::OnToggleAutoPage()
{
    if (IsAutoPageOn())
        StopAutoPage();
    else
        StartAutoPage(1);
}

void CIoViewReport::OnAutoPageTick()
{
    if (!IsAutoPageOn())
        return;
    // A period of 10 counts down from 10 and turns the page on the tenth tick, when it reaches 0;
    // then the count starts anew.
    if (--m_iAutoPageCountdown < 1) {
        m_iAutoPageCountdown = m_iAutoPagePeriod;
        if (const T_TabInfo* pTab = GetTabInfo(m_iCurTab)) {
            if (m_iAutoPageDirection == 1) {
                const int iLast = pTab->m_iDataIndexEnd;
                TurnPage(-1);
                // Looked up again, because the turn may have changed the tab's data.
                pTab = GetTabInfo(m_iCurTab);
                // An end index that did not move means the last page was reached, so the direction
                // is reversed and the page turns back at once. A list that fits on one page starts
                // at 0 and keeps its direction.
                if (pTab && pTab->m_iDataIndexEnd == iLast && pTab->m_iDataIndexBegin > 0) {
                    m_iAutoPageDirection = 0;
                    TurnPage(1);
                }
            } else {
                const int iFirst = pTab->m_iDataIndexBegin;
                TurnPage(1);
                pTab = GetTabInfo(m_iCurTab);
                // At the first page only the direction changes here; the next turn, one period
                // later, goes forward.
                if (pTab && pTab->m_iDataIndexBegin == iFirst)
                    m_iAutoPageDirection = 1;
            }
        }
    }
    // Another list's dialog changed the shared period: take it over.
    if (GetAutoPagePeriod() != m_iAutoPagePeriod)
        StartAutoPage(0);
}

void CIoViewReport::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerAutoPage: OnAutoPageTick(); break;
    case kTimerAttend:
        // Before the request, so that the prices asked for are those of the rows visible now.
        UpdateVisibleAttendMerchs();
        RequestRealtimeData();
        break;
    case kTimerDelayData:
        // Killed before the request goes out, as this is a single delay; the attend timer above is
        // left to repeat.
        KillTimer(nIDEvent);
        RequestRealtimeData();
        break;
    case kTimerDelaySorted:
        KillTimer(nIDEvent);
        RequestSortedPage(true);
        break;
    case kTimerSortedRefresh: OnSortedRefreshTimer(); break;
    case kTimerExcel:
        KillTimer(nIDEvent);
        // A live workbook kept under the tab's block name follows the grid (nothing when none is open).
        if (T_BlockDesc* pDesc = GetCurTabBlockDesc(); pDesc && m_pGrid)
            AsyncGridToExcel(m_pGrid.get(), pDesc->m_StrBlockName, CString(), -1, GetIoViewColor(ESCRise),
                             GetIoViewColor(ESCFall), GetIoViewColor(ESCKeep));
        break;
    default: break;
    }
    // The base class gets every timer, including those handled above.
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewReport::OnDestroy()
{
    // Timers belong to the window, so they are stopped while its handle is still valid and before
    // the base class handles the message.
    StopAutoPage();
    for (UINT_PTR id : {kTimerAttend, kTimerSortedRefresh, kTimerDelayData, kTimerDelaySorted, kTimerExcel})
        KillTimer(id);
    CMarkManager::Instance().RemoveMerchMarkChangeListener(this);
    CIoViewBase::OnDestroy();
}

void CIoViewReport::OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld)
{
    // Only a row the list shows is written again.
    CMerch* pMerch = nullptr;
    // Starts below the caption row and ends at the first match; rows without merchandise are
    // passed over.
    for (int iRow = 1; m_pGrid && iRow < m_pGrid->GetRowCount() && !pMerch; ++iRow)
        if (CMerch* p = GetRowMerch(iRow); p && p->GetMarketId() == iMarketId && p->GetCode() == StrCode)
            pMerch = p;
    if (!pMerch)
        return;
    // A numbered mark set again in its place changes nothing shown.
    T_MarkData Mark;
    // A text mark is always written again, since its words can differ while its type stays the
    // same. A mark that can no longer be found goes on to the redraw too, which clears it from the
    // row.
    if (CMarkManager::Instance().QueryMark(pMerch, Mark) && Mark.m_eType != EMT_Text && Mark.m_eType == MarkOld.m_eType)
        return;
    FillRowOfMerch(pMerch);
}
