// The A/H comparison's windows: the virtual grid and its bars, the columns, the layout, the
// display requests from the cell cache, scrolling, bound views, opening a share, the menu,
// activation and the face changes.
#include "ioview/hk/IoViewAHReport.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>

// Runs the window side of a virtual grid whose cells are filled on demand. OnCreate builds the
// bars and the grid and posts a message that asks for the pair list and loads the pairs; the grid
// then asks for cells through OnNotify, and OnGridGetDispInfo answers from the cell cache or
// computes and stores the value. Scrolling, a grown window and the refresh timer lead to
// RequestVisibleRealtime, while selection, double click and Enter map a grid row to a pair and
// hand its shares to other views or the chart. Grid rows, m_aAHLines and the cache share one
// index, shifted by the fixed header row, so ResetGridRows must run whenever the pairs or the look
// of the cells change.
BEGIN_MESSAGE_MAP(CIoViewAHReport, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_HSCROLL()
    ON_MESSAGE(CIoViewAHReport::kMsgRequestAHList, &CIoViewAHReport::OnMsgRequestAHList)
    ON_MESSAGE(CIoViewAHReport::kMsgContextMenu, &CIoViewAHReport::OnMsgContextMenu)
    ON_MESSAGE(XSB_MSG_SCROLLED, &CIoViewAHReport::OnScrollBarNotify)
END_MESSAGE_MAP()

// ---- creation --------------------------------------------------------------------------------------

int CIoViewAHReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A center manager set before creation is kept; the main frame's is only the fallback, and
    // without a frame it stays null, which the rate lookup below allows for.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    ModifyStyle(0, WS_CLIPCHILDREN);

    m_XSBVert.Create(SBS_VERT | WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kVertBarId);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kHorzBarId);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);

    m_GridCtrl.Create(CRect(0, 0, 0, 0), this, kGridId, 0x50010000);
    m_GridCtrl.SetIoViewBase(this);
    m_GridCtrl.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    m_GridCtrl.SetDefCellWidth(50);
    // In virtual mode the grid keeps no cell text of its own: it sends GVN_GETDISPINFO for what it
    // draws, and OnNotify passes that on to OnGridGetDispInfo.
    m_GridCtrl.SetVirtualMode(TRUE);
    m_GridCtrl.SetDoubleBuffering(TRUE);
    m_GridCtrl.EnableBlink(FALSE);
    m_GridCtrl.SetTextColor(GetIoViewColor(ESCText));
    m_GridCtrl.SetFixedTextColor(0xFF000000);
    m_GridCtrl.SetTextBkColor(0xFF000000);
    m_GridCtrl.SetBkColor(GetIoViewColor(ESCBackground));
    m_GridCtrl.SetFixedBkColor(0xFF000000);
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_GridCtrl.GetDefaultCell(bRow, bCol))
                p->SetFormat(bRow ? 2068 : 2084);

    // The bars scroll the grid, not the view. The view only listens to the vertical one, to learn
    // when other rows came into sight.
    m_XSBVert.SetOwnerWnd(&m_GridCtrl);
    m_XSBHorz.SetOwnerWnd(&m_GridCtrl);
    m_GridCtrl.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    m_XSBVert.AddMsgListener(this);

    // Rows always stay in the pair file's order.
    m_GridCtrl.SetHeaderSort(FALSE);
    m_GridCtrl.SetUserCB(this);
    m_GridCtrl.ShowGridLine(TRUE);
    m_GridCtrl.SetSingleRowSelection(TRUE);
    m_GridCtrl.SetListMode(TRUE);
    m_GridCtrl.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_GridCtrl.SetInitSortAscending(FALSE);
    m_GridCtrl.SetDonotScrollToNonExistCell(3);
    m_GridCtrl.SetAutoHideFragmentaryCell(FALSE);
    m_GridCtrl.SetFixedColumnCount(2);
    // This one header row is the offset between grid rows and pairs: grid row 1 shows pair 0.
    m_GridCtrl.SetFixedRowCount(1);
    SetDefaultCellFonts();

    TranslateColumnTitles();
    SetupColumns();

    if (!m_pMerchRate)
        if (CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr)
            pManager->FindMerch(CString(L"CNYHKD"), m_pMerchRate);
    // Posted, not called, so the request and the first load run from the message loop after
    // creation has finished.
    PostMessage(kMsgRequestAHList, 0, 0);
    SetTimer(kTimerRefresh, kTimerRefreshMs, nullptr);
    return 0;
}

// Asks the server for the list and at once shows what the local file holds. When the new list is
// in, OnVDataAHsymUpdate loads the file again, so the order of answer and load does not matter.
LRESULT CIoViewAHReport::OnMsgRequestAHList(WPARAM, LPARAM)
{
    CMmiReqAHsym Req;
    SendViewRequest(Req, 1);
    // The file of an earlier run shows until the list arrives.
    LoadAHPairs();
    return 0;
}

// Only the scrolling cells, neither fixed row nor fixed column, get font 2; the header and the two
// fixed columns get font 0. Needed again after each font change, since the default cells hold the
// font they were given.
void CIoViewAHReport::SetDefaultCellFonts()
{
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_GridCtrl.GetDefaultCell(bRow, bCol))
                p->SetFont(GetIoViewFont(E_SysFont(!bRow && !bCol ? 2 : 0)));
}

void CIoViewAHReport::SetBarsFace()
{
    const COLORREF clr = GetIoViewColor(ESCBackground);
    m_XSBVert.SetFaceChemeColor(clr);
    m_XSBHorz.SetFaceChemeColor(clr);
}

// ---- columns and rows ------------------------------------------------------------------------------

void CIoViewAHReport::TranslateColumnTitles()
{
    TranslateAHReportHeaders(m_aTitles);
}

void CIoViewAHReport::CopyDefaultHeaders()
{
    // Emptied first, because a language change copies the titles again and would otherwise append
    // a second set of columns.
    m_aHeaders.RemoveAll();
    for (const T_AHReportHeader& h : m_aTitles)
        m_aHeaders.Add(h);
}

// Leaves the grid with its header only, as the data rows are deleted here. A caller with pairs
// loaded must follow with ResetGridRows, as UiNotifyUpdate does. The column count is set before
// the widths because ApplyColumnWidths returns when grid and headers disagree.
void CIoViewAHReport::SetupColumns()
{
    CopyDefaultHeaders();
    m_GridCtrl.SetColumnCount(int(m_aHeaders.GetSize()));
    m_GridCtrl.SetFixedColumnCount(2);
    m_GridCtrl.SetFixedRowCount(1);
    m_GridCtrl.DeleteNonFixedRows();
    ApplyColumnWidths();
    m_GridCtrl.AutoSizeRows();
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.Refresh();
}

void CIoViewAHReport::ApplyColumnWidths()
{
    if (m_GridCtrl.GetColumnCount() != int(m_aHeaders.GetSize()))
        return;
    // The time column's text is wider than its width in the larger digit fonts; it never
    // shows cut.
    int iTimeWidth = 0;
    if (m_hWnd) {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(2)));
        // Room for the widest form of the text, a margin on both sides and 4 pixels to spare: a
        // text of 80 pixels with a margin of 3 gives 80 + 6 + 4 = 90.
        iTimeWidth = dc.GetTextExtent(CString(L"00/00 00:00")).cx + 2 * m_GridCtrl.GetDefCellMargin() + 4;
        // The old font goes back before the device context is released, so the context does not
        // end with the view's font still selected.
        dc.SelectObject(pOld);
    }
    // Column type 18 is the time column. With 90 needed, a table width of 75 becomes 90 and one of
    // 100 stays. Without a window the need is 0 and the table width holds.
    for (int i = 0; i < int(m_aHeaders.GetSize()); ++i)
        m_GridCtrl.SetColumnWidth(i, m_aHeaders[i].columnId == 18 ? std::max(m_aHeaders[i].width, iTimeWidth)
                                                                  : m_aHeaders[i].width);
}

CSize CIoViewAHReport::MeasureColumnExtent()
{
    return m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetColumuExtent(GetIoViewFontObject(E_SysFont(0)), FALSE) : CSize(0, 0);
}

// Fits the grid to the pairs: 30 pairs and 1 header row make 31 rows. The cache goes first because
// it is keyed by pair index, and after a reload the same index may mean another pair.
void CIoViewAHReport::ResetGridRows()
{
    m_CellCache.Clear();
    m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() + int(m_aAHLines.GetSize()));
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.Refresh();
    // Remembered as the base for the next font change, which scales the columns by new extent over
    // this one.
    m_sizeColumnExtent = MeasureColumnExtent();
}

void CIoViewAHReport::RedrawAll()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    m_GridCtrl.Refresh();
    if (m_XSBVert.GetSafeHwnd())
        m_XSBVert.Invalidate();
    if (m_XSBHorz.GetSafeHwnd())
        m_XSBHorz.Invalidate();
    Invalidate();
}

// With 1 header row and 30 pairs, grid rows 1 to 30 give 0 to 29; the header, negative rows and
// row 31 give -1. The answer is checked against the grid's row count only, so callers also compare
// it with the size of m_aAHLines before indexing.
int CIoViewAHReport::GetDataRowOfGridRow(int iRow)
{
    if (iRow < m_GridCtrl.GetFixedRowCount() || iRow >= m_GridCtrl.GetRowCount())
        return -1;
    return iRow - m_GridCtrl.GetFixedRowCount();
}

// ---- layout ----------------------------------------------------------------------------------------

int CIoViewAHReport::MeasureRowTextHeight()
{
    // A height of 0 tells RecalcLayout that nothing could be measured; it then counts no visible
    // rows instead of dividing by it.
    if (!m_hWnd)
        return 0;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    const CString StrTest = CLanguage::GetInistance().TranslateText(L"IoViewTimeSaleStatistic_979_0", L"行高度测试");
    const int h = dc.GetTextExtent(StrTest).cy;
    dc.SelectObject(pOld);
    return h;
}

// Places the grid and the bars and counts the rows that may be on screen. It runs on each resize
// and again after a font change, since the text height sets the count.
void CIoViewAHReport::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int iOld = m_iVisibleRows;
    const int h = MeasureRowTextHeight();
    // The extra row stands for one cut off at the bottom: a height of 400 with text 18 high gives
    // 22 + 1 = 23. The full client height is used, header and horizontal bar included.
    m_iVisibleRows = h > 0 ? std::max(rc.Height() / h + 1, 0) : 0;

    // The horizontal bar takes the whole width and the vertical one stops above it. In a client
    // area of 300 by 200 the grid gets 288 by 188, so the three windows cover everything.
    const CRect rcHorz(rc.left, rc.bottom - kBarWidth, rc.right, rc.bottom);
    const CRect rcVert(rc.right - kBarWidth, rc.top, rc.right, rc.bottom - kBarWidth);
    const CRect rcGrid(rc.left, rc.top, rc.right - kBarWidth, rc.bottom - kBarWidth);
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.MoveWindow(rcGrid, TRUE);
    m_XSBHorz.SetSBRect(rcHorz, TRUE);
    m_XSBVert.SetSBRect(rcVert, TRUE);
    // Only growth uncovers rows whose prices may not have been asked for; a smaller view needs no
    // new request.
    if (m_iVisibleRows > iOld)
        OnVisibleRowsGrown(m_iVisibleRows - iOld);
}

void CIoViewAHReport::OnVisibleRowsGrown(int iMore)
{
    if (iMore > 0)
        RequestVisibleRealtime();
}

void CIoViewAHReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// ---- display requests ------------------------------------------------------------------------------

void CIoViewAHReport::OnGridGetDispInfo(GV_ITEM& Item)
{
    if (m_aHeaders.IsEmpty())
        return;
    Item.lParam = 0;
    // The grid draws its virtual cells through this one default cell, so what is set on it for one
    // cell would carry over to the next. Hence the symbol and active flag are reset on each
    // request, before any column is looked at.
    auto* pCell = dynamic_cast<CGridCellNormalSys*>(m_GridCtrl.GetDefaultVirtualCell());
    if (!pCell)
        return;
    pCell->SetShowSymbol(0);
    pCell->SetParentActiveFlag(FALSE);
    if (Item.col < 0 || Item.col >= int(m_aHeaders.GetSize()))
        return;
    const T_AHReportHeader& Header = m_aHeaders[Item.col];
    if (Item.row == 0) {
        Item.nFormat = DWORD(Header.format);
        Item.crFgClr = GetIoViewColor(ESCText);
        Item.crBkClr = GetIoViewColor(E_SysColor(14));
        // In the header lParam carries the column type; in data rows it carries the pair index,
        // and -1 where there is no pair.
        Item.lParam = Header.columnId;
        Item.strText = CLanguage::GetInistance().TranslateText(Header.caption, Header.caption);
        return;
    }
    const int d = Item.row - m_GridCtrl.GetFixedRowCount();
    const int t = Header.columnId;
    if (!m_aAHLines.IsEmpty() && d >= 0 && d < int(m_aAHLines.GetSize())) {
        Item.lParam = d;
        // Built apart from Item because the cache supplies only text, format and colours.
        // Position, font and margin come from the current request, so a cached cell still takes a
        // changed font.
        GV_ITEM Work;
        Work.row = Item.row;
        Work.col = Item.col;
        Work.lfFont = Item.lfFont;
        Work.nMargin = Item.nMargin;
        Work.lParam = d;
        // The key is the pair index and the column type, not the column's position in the grid.
        if (const GV_ITEM* pCached = m_CellCache.Find(d, t)) {
            Work.strText = pCached->strText;
            Work.nFormat = pCached->nFormat;
            Work.crBkClr = pCached->crBkClr;
            Work.crFgClr = pCached->crFgClr;
        } else {
            Work.crBkClr = Work.crFgClr = 0xFF000000;
            GetCellValue(m_aAHLines[d], t, Work);
            // Stored so that repainting the same cell costs a lookup, until the entry is replaced
            // or the cache cleared.
            m_CellCache.Update(d, t, Work);
        }
        Item = Work;
    } else {
        Item.lParam = -1;
    }
    // Reached by rows without a pair too; the symbol setting depends on the column type alone.
    if (t == 3 || t == 4 || t == 8 || t == 9 || t == 11 || t == 12)
        pCell->SetShowSymbol(4);
}

BOOL CIoViewAHReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications from other controls go to the base class; the codes below are meaningful only
    // for the grid.
    if (!pHdr || pHdr->idFrom != kGridId)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    switch (pHdr->code) {
    case UINT(GVN_GETDISPINFO):
        OnGridGetDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam)->item);
        *pResult = 0;
        return TRUE;
    case UINT(NM_RCLICK): {
        CPoint pt;
        ::GetCursorPos(&pt);
        // Posted so that the menu, which runs its own message loop, opens after the grid has
        // finished handling the click. The handler ignores the packed point and reads the cursor
        // again.
        PostMessage(kMsgContextMenu, MAKEWPARAM(pt.x, pt.y), 0);
        *pResult = 0;
        return TRUE;
    }
    case UINT(NM_DBLCLK):
        OnGridDblClick(pGrid->iRow, pGrid->iColumn);
        *pResult = 0;
        return TRUE;
    case UINT(GVN_SELCHANGED):
        OnGridSelChanged(pGrid->iRow);
        *pResult = 1;
        return TRUE;
    // Answered here with 0 and kept from the base class; the view does nothing on them.
    case UINT(GVN_COLUMNWIDTHCHANGED):
    case UINT(GVN_ROWPASTEND):
    case UINT(GVN_ROWPASTSTART):
        *pResult = 0;
        return TRUE;
    default:
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    }
}

// ---- scrolling and timers --------------------------------------------------------------------------

LRESULT CIoViewAHReport::OnScrollBarNotify(WPARAM wParam, LPARAM)
{
    // A burst of scrolling ends in one request 50 ms after the last movement.
    if (HWND(wParam) == m_XSBVert.GetSafeHwnd() && m_hWnd) {
        // Each movement restarts the wait: movements at 0, 30 and 60 ms lead to one request at
        // about 110 ms. The horizontal bar is ignored, as it changes no rows.
        KillTimer(kTimerScroll);
        SetTimer(kTimerScroll, kTimerScrollMs, nullptr);
    }
    return 1;
}

void CIoViewAHReport::OnScrollTimer()
{
    // A Windows timer repeats until it is killed, so this makes it fire once per burst.
    KillTimer(kTimerScroll);
    RequestVisibleRealtime();
}

void CIoViewAHReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRefresh) {
        CArray<CMerch*, CMerch*> aMerchs;
        GetVisibleMerchs(aMerchs);
        // Outside trading times of the visible shares the periodic request is skipped; the timer
        // itself keeps running and tests again at the next tick.
        if (IsNowInTradeTimes(aMerchs, 1))
            RequestVisibleRealtime();
    } else if (nIDEvent == kTimerScroll) {
        OnScrollTimer();
    } else if (nIDEvent == kTimerUnlock) {
        // While a drag or split track goes on, nothing happens and the timer looks again 100 ms
        // later. It ends itself with the unlock.
        if (!GetParentPlexarViewDragFlag() && !GetBiSplitTrackDelFlag()) {
            KillTimer(kTimerUnlock);
            UnLockRedraw();
        }
        return;
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- bound views and opening a share ---------------------------------------------------------------

bool CIoViewAHReport::HasMainFrame() const
{
    return CMainFrame::GetGlobal() != nullptr;
}

void CIoViewAHReport::ShowChart(CMerch* pMerch)
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

void CIoViewAHReport::ChangeLinkedViews(CMerch* pMerch)
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->OnViewMerchChanged(this, pMerch, this);
}

void CIoViewAHReport::GetFrameViews(CArray<CIoViewBase*, CIoViewBase*>& aViews)
{
    // Without a main frame the caller gets an empty list, never its old contents.
    aViews.RemoveAll();
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        aViews.Copy(pMain->m_aIoViews);
}

void CIoViewAHReport::OnGridSelChanged(int iRow)
{
    // Selecting the header gives -1 and leaves the other views as they are.
    const int d = GetDataRowOfGridRow(iRow);
    if (d >= 0 && d < int(m_aAHLines.GetSize()))
        NotifyBoundViews(m_aAHLines[d].m_pMerchA, m_aAHLines[d].m_pMerchH);
}

// Brings the linked views in step with this one: they get the selected pair, or the first pair
// when nothing usable is selected. Falling back to index 0 is valid because an empty list has
// already returned.
int CIoViewAHReport::OnContainer_ShowLayout(BOOL)
{
    if (m_aAHLines.IsEmpty())
        return 0;
    const CCellRange Sel = m_GridCtrl.GetSelectedCellRange();
    const int iRow = Sel.IsValid() ? Sel.GetMaxRow() : m_GridCtrl.GetFixedRowCount();
    int d = GetDataRowOfGridRow(iRow);
    if (d < 0 || d >= int(m_aAHLines.GetSize()))
        d = 0;
    NotifyBoundViews(m_aAHLines[d].m_pMerchA, m_aAHLines[d].m_pMerchH);
    return 0;
}

// Sends a pair to the views that follow this one. With no bound ids the H share alone goes through
// the frame; otherwise the first bound view found gets the H share and the second the A share.
void CIoViewAHReport::NotifyBoundViews(CMerch* pMerchA, CMerch* pMerchH)
{
    if (!HasMainFrame())
        return;
    if (m_aBindRelativeViewIds.IsEmpty()) {
        if (pMerchH)
            ChangeLinkedViews(pMerchH);
        return;
    }
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetFrameViews(aViews);
    int iFound = 0;
    // Ids that match no view are skipped and use up no turn: with ids 7, 9 and 12 and no view 7,
    // view 9 gets the H share and view 12 the A share.
    for (INT_PTR i = 0; i < m_aBindRelativeViewIds.GetSize() && iFound < 2; ++i) {
        CIoViewBase* pView = nullptr;
        for (INT_PTR j = 0; j < aViews.GetSize() && !pView; ++j)
            if (aViews[j] && aViews[j]->GetRelativeID() == m_aBindRelativeViewIds[i])
                pView = aViews[j];
        if (!pView)
            continue;
        CMerch* pMerch = iFound == 0 ? pMerchH : pMerchA;
        // Counted before the null check, so a pair without an H share leaves the first view alone
        // and still sends the A share to the second, not to the first.
        ++iFound;
        if (!pMerch)
            continue;
        pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        // The update follows the change of share, so the view refreshes with the new one.
        pView->OnVDataForceUpdate();
    }
}

CMerch* CIoViewAHReport::GetCellMerch(int iRow, int iCol)
{
    // The data row the display request gives column 0 of that row.
    const int d = GetDataRowOfGridRow(iRow);
    if (d < 0 || d >= int(m_aAHLines.GetSize()))
        return nullptr;
    // Decided by grid position, not column type: positions 0 to 5 open the H share, 6 and above
    // the A share, including the discount and time columns. A change in column order must be
    // matched here. The result is null when the pair lacks that side, which OpenMerchTrend
    // accepts.
    return iCol > 5 ? m_aAHLines[d].m_pMerchA : m_aAHLines[d].m_pMerchH;
}

void CIoViewAHReport::OpenMerchTrend(CMerch* pMerch)
{
    if (!pMerch || !HasMainFrame())
        return;
    ShowChart(pMerch);
}

void CIoViewAHReport::OnGridDblClick(int iRow, int iCol)
{
    if (iRow >= m_GridCtrl.GetFixedRowCount())
        OpenMerchTrend(GetCellMerch(iRow, iCol));
}

BOOL CIoViewAHReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const UINT uScan = nFlags & 0x1FF;  // the scan code with the extended-key bit
    // Scan code 28 is the main Enter key; 284 is 28 + 256, the keypad's Enter with the
    // extended-key bit.
    if (!m_hWnd || !IsWindowVisible() || nChar != VK_RETURN || nRepCnt != 1 || (uScan != 28 && uScan != 284))
        return FALSE;
    const CCellRange Sel = m_GridCtrl.GetSelectedCellRange();
    if (!Sel.IsValid() || Sel.GetMinRow() < m_GridCtrl.GetFixedRowCount())
        return FALSE;
    OpenMerchTrend(GetCellMerch(Sel.GetMinRow(), Sel.GetMinCol()));
    // The key counts as used even if the cell's side of the pair is missing and no chart opened.
    return TRUE;
}

BOOL CIoViewAHReport::PreTranslateMessage(MSG* pMsg)
{
    // Enter reaches the focused grid, not the view: the view's key hook is offered it here.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_GridCtrl.GetSafeHwnd() &&
        TestKeyDown(UINT(pMsg->wParam), LOWORD(pMsg->lParam), HIWORD(pMsg->lParam)))
        return TRUE;
    // An Enter that the hook declined, for example with no data row selected, takes the normal way
    // like any other message.
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// Gives the share under the top left cell of the selection, and the base class's answer when
// nothing is selected or that side of the pair is missing.
CMerch* CIoViewAHReport::GetMerchXml()
{
    const CCellRange Sel = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetSelectedCellRange() : CCellRange();
    if (Sel.IsValid())
        if (CMerch* pMerch = GetCellMerch(Sel.GetMinRow(), Sel.GetMinCol()))
            return pMerch;
    return CIoViewBase::GetMerchXml();
}

// ---- menu ------------------------------------------------------------------------------------------

LRESULT CIoViewAHReport::OnMsgContextMenu(WPARAM, LPARAM)
{
    ShowContextMenu();
    return 1;
}

void CIoViewAHReport::TrackContextMenu(CNewMenu& Popup, CPoint pt)
{
    CWnd* pMain = AfxGetMainWnd();
    // The owner receives the chosen command, so it goes to the main window; the view stands in
    // only when there is none.
    Popup.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, pMain ? pMain : this);
}

void CIoViewAHReport::ShowContextMenu()
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(kMenuResource))
        return;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // The submenu is looked up by its caption, so the translated text is tried first and then the
    // resource's own text, in case the menu was not translated.
    CNewMenu* pInsert = pPopup->GetSubMenu(CLanguage::GetInistance().TranslateText(L"IoViewTimeSale_710_0", L"插入内容"));
    if (!pInsert)
        pInsert = pPopup->GetSubMenu(L"插入内容");
    AppendIoViewsMenu(pInsert, IsLockedSplit());
    // Only a view inside such a child frame has items taken away. Copy and paste stay there only
    // when the active configuration is the user's own.
    if (m_hWnd && DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame())) {
        RemoveLockedMenuItems(pPopup);
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    }
    CPoint pt;
    ::GetCursorPos(&pt);
    TrackContextMenu(*pPopup, pt);
    // The popup belongs to Menu, so it may be destroyed only after tracking has returned.
    Menu.DestroyMenu();
}

// ---- activation, painting, faces -------------------------------------------------------------------

void CIoViewAHReport::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    m_bActive = IsActiveInFrame();
    NotifyActiveState(&m_bActive);
    SetBarsFace();
    // With the focus on the grid, Enter arrives there and PreTranslateMessage can offer it to
    // TestKeyDown.
    if (m_bActive && m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.SetFocus();
}

void CIoViewAHReport::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    m_bActive = FALSE;
    if (m_hWnd)
        Invalidate();
}

// Rebuilding the rows also drops the cached cells, so each one is computed again after the switch.
void CIoViewAHReport::SetShortShow(BOOL bShort)
{
    CIoViewBase::SetShortShow(bShort);
    ResetGridRows();
    RedrawAll();
}

BOOL CIoViewAHReport::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without drawing, since the grid and the bars cover the
    // client area; erasing would only add flicker.
    return TRUE;
}

void CIoViewAHReport::OnPaint()
{
    // Constructed even when nothing gets drawn: it validates the update region, without which
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        // Locked, the view is hidden to painting: no paint would come to unlock it.
        SetTimer(kTimerUnlock, 100, nullptr);
    } else {
        UnLockRedraw();
    }
}

// The order matters: SetupColumns copies the titles translated just before and deletes the data
// rows, and ResetGridRows then restores them and clears the cache.
bool CIoViewAHReport::UiNotifyUpdate()
{
    TranslateColumnTitles();
    SetupColumns();
    ResetGridRows();
    RedrawAll();
    return true;
}

void CIoViewAHReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    switch (int(eUpdate)) {
    case 0: {
        SetDefaultCellFonts();
        // A new font changes the row height, so more rows may now be visible and need a request.
        RecalcLayout();
        // Column widths follow the font's width instead of being rebuilt.
        const CSize sizeNew = MeasureColumnExtent();
        // An extent going from 8 to 10 gives 1.25. Without an earlier measurement the ratio is 1,
        // which avoids a division by zero.
        const float fRatio = m_sizeColumnExtent.cx > 0 ? float(sizeNew.cx) / float(m_sizeColumnExtent.cx) : 1.f;
        if (sizeNew.cx != m_sizeColumnExtent.cx) {
            m_GridCtrl.AutoSizeColumnslv(fRatio, 0);
            m_sizeColumnExtent = sizeNew;
        }
        m_GridCtrl.AutoSizeRows();
        if (m_GridCtrl.GetSafeHwnd())
            m_GridCtrl.Refresh();
        if (m_hWnd)
            Invalidate();
        break;
    }
    case 1:
        m_GridCtrl.SetBkColor(GetIoViewColor(ESCBackground));
        m_GridCtrl.SetTextColor(GetIoViewColor(ESCText));
        // Cached cells keep their colours, so they must be dropped or the grid would go on showing
        // the old ones.
        ResetGridRows();
        RedrawAll();
        break;
    // Fonts and colours together: the default cells, the cached cells, the bars and the layout are
    // all renewed.
    case 2:
        SetDefaultCellFonts();
        m_GridCtrl.SetBkColor(GetIoViewColor(ESCBackground));
        m_GridCtrl.SetTextColor(GetIoViewColor(ESCText));
        ResetGridRows();
        m_XSBVert.InitResurceId(FALSE);
        m_XSBHorz.InitResurceId(FALSE);
        if (m_XSBVert.GetSafeHwnd() && m_XSBHorz.GetSafeHwnd()) {
            m_XSBVert.Invalidate();
            m_XSBHorz.Invalidate();
        }
        RecalcLayout();
        if (m_hWnd)
            Invalidate();
        break;
    default:
        break;
    }
}
