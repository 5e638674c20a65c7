// The watch-list grid of the quote list (SHOWCUSTOMGRID): under the list, a second grid shows
// the user's watch list with the list's columns, a page of it at a time, under a caption with
// its "编辑" button. Its rows are live like the list's, and the merchandise chosen in it goes
// to the linked views and to the commands as the list's own selection does.
#include "ioview/report/IoViewReport.h"

#include "app/MainFrm.h"
#include "centerhub/UserBlockManager.h"
#include "common/MemDC.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/XScrollBar.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>

// Builds the second grid, its two scroll bars and the edit button once, with empty rectangles;
// LayoutWatchGrid gives the grid and the button their real places later. The bars come first
// because the grid is handed plain pointers to them, while the view keeps ownership of all of them
// through its unique_ptr members.
void CIoViewReport::CreateWatchGrid()
{
    const CRect rcEmpty(0, 0, 0, 0);
    m_pGrid2Vert = std::make_unique<CXScrollBar>();
    m_pGrid2Horz = std::make_unique<CXScrollBar>();
    m_pGrid2Vert->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdGrid2Vert);
    m_pGrid2Vert->SetScrollRange(0, 10);
    m_pGrid2Horz->Create(WS_CHILD, this, rcEmpty, kIdGrid2Horz);
    m_pGrid2Horz->SetScrollRange(0, 10);

    m_pGrid2 = std::make_unique<CGridCtrlSys>(0, 0, 0, 0);
    // Notices from this grid are recognised by its window handle in OnWatchGridNotify, not by this
    // control id.
    m_pGrid2->Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_TABSTOP);
    m_pGrid2->SetIoViewBase(this);
    m_pGrid2->SetScrollBar(m_pGrid2Horz.get(), m_pGrid2Vert.get());
    m_pGrid2Horz->AddMsgListener(this);
    m_pGrid2->SetHeaderSort(FALSE);
    m_pGrid2->SetUserCB(this);
    m_pGrid2->ShowGridLine(m_bShowGridLineXml ? TRUE : FALSE);
    m_pGrid2->SetDrawFixedCellGridLineAsNormal(TRUE);
    m_pGrid2->SetRowHeightFixed(TRUE);
    m_pGrid2->SetSingleRowSelection(FALSE);
    m_pGrid2->SetDrawSelectedCellStyle(FALSE);
    // Row 0 is the header, so merchandise rows start at 1. The "1 + i" and "GetRowCount() - 1"
    // sums in this file depend on it.
    m_pGrid2->SetFixedRowCount(1);
    m_pGrid2->SetAutoHideFragmentaryCell(FALSE);
    if (CGridCellBase* pCell = m_pGrid2->GetDefaultCell(FALSE, FALSE))
        pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    m_pGrid2->SetDefCellHeight(kRowHeight);
    m_pGrid2->SetRowCount(1);
    m_pGrid2->SetRowHeight(0, kHeaderHeight);

    // The button edits the watch list in the user-block manager, which this program does not
    // have yet: it shows disabled until then.
    m_pEditButton = std::make_unique<CNCButton>();
    m_pEditButton->CreateButton(L"编辑", rcEmpty, this, nullptr, 3, kCmdEditWatchList);
    m_pEditButton->SetCaption(L"編輯", FALSE, 0);
    m_pEditButton->SetClientDC(TRUE);
    const Gdiplus::Color Dark(255, 25, 25, 25), Blue(255, 0, 96, 146), White(255, 255, 255, 255), Grey(255, 100, 100, 100);
    m_pEditButton->SetTextBkgColor(Dark, Blue, Dark);
    m_pEditButton->SetTextFrameColor(Grey, White, White);
    m_pEditButton->SetTextColor(White, White, White);
    m_pEditButton->EnableButton(FALSE, FALSE);
}

// Tells whether the switch is on and the grid window exists, so callers may ask before
// CreateWatchGrid has run. It does not test whether the window is visible.
bool CIoViewReport::IsWatchGridShown() const
{
    return m_bShowCustomGrid && m_pGrid2 && m_pGrid2->GetSafeHwnd();
}

void CIoViewReport::SetShowCustomGrid(bool bShow)
{
    // Once the grid is off, a selection made in it must no longer count as the current one, so the
    // flag falls back to the list.
    m_bShowCustomGrid = bShow ? 1 : 0;
    if (!bShow)
        m_bSelInGrid2 = false;
    RelayoutList();
}

// Refills m_aWatchList from the user's block on each call and returns a reference to that member,
// so a reference kept across a second call sees the new contents. Null entries are dropped, which
// means an index here can differ from the index in the block. Without a block the result is empty.
const CArray<CMerch*, CMerch*>& CIoViewReport::GetWatchList()
{
    m_aWatchList.RemoveAll();
    if (const T_Block* pBlock = CUserBlockManager::Instance()->GetUserOptionsBlock())
        for (INT_PTR i = 0; i < pBlock->m_aMerchs.GetSize(); ++i)
            if (pBlock->m_aMerchs[i])
                m_aWatchList.Add(pBlock->m_aMerchs[i]);
    return m_aWatchList;
}

// Takes the watch grid's share out of rcGridArea: on return its bottom is where the list must end.
// With the grid switched off, or not yet created, the rectangle comes back unchanged.
void CIoViewReport::LayoutWatchGrid(CRect& rcGridArea)
{
    if (!m_pGrid2 || !m_pGrid2->GetSafeHwnd())
        return;
    if (!m_bShowCustomGrid) {
        m_pGrid2->ShowWindow(SW_HIDE);
        // The empty rectangle is also what makes DrawWatchCaption paint nothing, and the button is
        // shrunk to nothing along with it.
        m_rcWatchCaption.SetRectEmpty();
        if (m_pEditButton)
            m_pEditButton->SetRect(CRect(0, 0, 0, 0));
        return;
    }
    // The list keeps the upper part (to 5/9 of the area's bottom, less 10), the caption and the
    // watch list the rest.
    const int iMainBottom = std::max(rcGridArea.top, rcGridArea.bottom * 5 / 9 - 10);
    // With an area from 30 to 600 the list ends at 600 * 5 / 9 - 10 = 323 and the caption starts
    // there. In a very low area the split is held at the top edge and the caption is cut at the
    // bottom edge, so neither leaves the area.
    m_rcWatchCaption = CRect(rcGridArea.left, iMainBottom, rcGridArea.right,
                             std::min(rcGridArea.bottom, iMainBottom + kWatchCaptionHeight));
    CRect rcWatch(rcGridArea.left, m_rcWatchCaption.bottom, rcGridArea.right, rcGridArea.bottom);
    m_pGrid2->MoveWindow(&rcWatch);
    m_pGrid2->ShowWindow(SW_SHOW);
    if (m_pEditButton)
        m_pEditButton->SetRect(CRect(m_rcWatchCaption.left + 84, m_rcWatchCaption.top + 2, m_rcWatchCaption.left + 134,
                                     m_rcWatchCaption.top + 18));
    rcGridArea.bottom = iMainBottom;

    CRect rcClient;
    m_pGrid2->GetClientRect(&rcClient);
    // At least 1, because the next line divides by it.
    const int iDef = std::max(1, m_pGrid2->GetDefCellHeight());
    // A page is the rows that fit plus five more: 200 pixels below the header with rows of 20 give
    // 10 + 5 = 15. A window lower than its header counts as no fitting rows, leaving 5.
    m_iWatchPageSize = std::max(0, (rcClient.Height() - kHeaderHeight) / iDef) + 5;
    // Columns first: the rows are filled into the columns that exist at that moment.
    SetupWatchColumns();
    RebuildWatchRows();
}

// Copies header texts, formats and widths from the list, column by column, so both grids line up.
// The copy is not kept in step by itself; it has to run again after the list's columns change.
void CIoViewReport::SetupWatchColumns()
{
    if (!IsWatchGridShown() || !m_pGrid)
        return;
    const int iCols = m_pGrid->GetColumnCount();
    m_pGrid2->SetColumnCount(iCols);
    for (int i = 0; i < iCols; ++i) {
        m_pGrid2->SetItemText(0, i, m_pGrid->GetItemText(0, i));
        m_pGrid2->SetItemData(0, i, -1);  // the watch list is not sorted on the service
        m_pGrid2->SetItemFormat(0, i, m_pGrid->GetItemFormat(0, i));
        m_pGrid2->SetColumnWidth(i, m_pGrid->GetColumnWidth(i));
    }
    m_pGrid2->SetRowHeight(0, kHeaderHeight);
    // Narrower than the view, the watch list's columns widen to fill it.
    CRect rc;
    GetClientRect(&rc);
    int iTotal = 0;
    for (int i = 0; i < iCols; ++i)
        iTotal += m_pGrid2->GetColumnWidth(i);
    // Only a total narrower than the view is stretched; wider columns keep the list's widths. A
    // total of zero leaves nothing to spread.
    if (iTotal > 0 && iTotal < rc.Width())
        m_pGrid2->ExpandColumnsToFit(FALSE);
}

// Fills the page that starts at m_iWatchFirst. The selection is carried over by merchandise rather
// than by row number, since the same row may hold another merchandise afterwards.
void CIoViewReport::RebuildWatchRows()
{
    if (!IsWatchGridShown())
        return;
    const CCellRange Selected = m_pGrid2->GetSelectedCellRange();
    // Must be read before the row count and the item data below are overwritten. Of a range of
    // several rows, only the topmost is remembered.
    CMerch* pSelected = Selected.IsValid() ? GetWatchRowMerch(Selected.GetMinRow()) : nullptr;
    const CArray<CMerch*, CMerch*>& aList = GetWatchList();
    const int iCount = int(aList.GetSize());
    // The list may have become shorter since the last call: a first index of 40 with 30 entries
    // becomes 29, and an empty list gives 0.
    m_iWatchFirst = std::clamp(m_iWatchFirst, 0, std::max(0, iCount - 1));
    // With 30 entries, first index 20 and a page of 15, min(10, 15) gives 10 rows.
    const int iRows = std::max(0, std::min(iCount - m_iWatchFirst, m_iWatchPageSize));
    m_pGrid2->SetRowCount(1 + iRows);
    for (int i = 0; i < iRows; ++i)
        m_pGrid2->SetItemData(1 + i, 0, reinterpret_cast<LPARAM>(aList[m_iWatchFirst + i]));
    ApplyColumnFontsToRows(m_pGrid2.get(), 1, iRows);
    if (pSelected) {
        // Row 0 is the header, so only a positive row is a match. A merchandise that has left the
        // page loses its selection instead of passing it to whatever took its row.
        const int iRow = FindRowOfMerchIn(m_pGrid2.get(), pSelected);
        if (iRow > 0)
            m_pGrid2->SetSelectedSingleRow(iRow);
        else
            m_pGrid2->ResetSelectedRange();
    }
    int iLastRow = -1;
    if (!m_aHeads.IsEmpty())
        FillGridRows(m_pGrid2.get(), 1, m_pGrid2->GetRowCount(), m_iWatchFirst, false, nullptr, iLastRow);
    m_pGrid2->Refresh();
}

// Moves the page by iStep rows, not by whole pages; OnWatchGridNotify passes 1 or -1 when the
// selection runs past an end.
void CIoViewReport::StepWatchPage(int iStep)
{
    const int iCount = int(GetWatchList().GetSize());
    const int iFirst = m_iWatchFirst + iStep;
    // Down only while the page does not end at the watch list's last merchandise; up to the top.
    if (iStep > 0 && m_iWatchFirst + m_pGrid2->GetRowCount() - 1 >= iCount)
        return;
    if (iFirst < 0)
        return;
    m_iWatchFirst = iFirst;
    RebuildWatchRows();
    // Comes after the rebuild, which would otherwise restore the old selection. The selection
    // stays at the edge it was pushed against: the last row going down, the first going up.
    if (m_pGrid2->GetRowCount() > 1)
        m_pGrid2->SetSelectedSingleRow(iStep > 0 ? m_pGrid2->GetRowCount() - 1 : 1);
    DelayRequestViewData();
}

// Returns the merchandise of the selected range's bottom row. This is not a pure query: without a
// usable selection it selects the topmost visible row and answers with that one.
CMerch* CIoViewReport::GetWatchSelectedMerch()
{
    // One row means the header alone.
    if (!IsWatchGridShown() || m_pGrid2->GetRowCount() <= 1)
        return nullptr;
    const CCellRange Range = m_pGrid2->GetSelectedCellRange();
    int iRow = Range.IsValid() ? Range.GetMaxRow() : -1;
    if (iRow < 1 || iRow >= m_pGrid2->GetRowCount()) {
        const CCellID Top = m_pGrid2->GetTopleftNonFixedCell();
        if (!Top.IsValid() || Top.row < 1)
            return nullptr;
        iRow = Top.row;
        m_pGrid2->SetSelectedSingleRow(iRow);
    }
    return GetWatchRowMerch(iRow);
}

// True means the notice came from this grid, even when its code is not acted on here; false leaves
// it to others.
bool CIoViewReport::OnWatchGridNotify(const NMHDR* pHdr)
{
    if (!pHdr || !m_pGrid2 || pHdr->hwndFrom != m_pGrid2->GetSafeHwnd())
        return false;
    CMainFrame* pMain = CMainFrame::GetGlobal();
    const UINT uCode = pHdr->code;
    if (uCode == UINT(GVN_SELCHANGED)) {
        // Set before the merchandise is passed on, so the flag already names this grid while the
        // main frame handles the change.
        m_bSelInGrid2 = true;
        if (CMerch* pMerch = GetWatchSelectedMerch(); pMerch && pMain)
            pMain->OnViewMerchChanged(this, pMerch);
    } else if (uCode == UINT(NM_DBLCLK)) {
        m_bSelInGrid2 = true;
        OnIoViewActive();
        if (CMerch* pMerch = GetWatchSelectedMerch(); pMerch && pMain)
            pMain->ShowMerchChart(kCmdShowTrend, pMerch->GetCode(), pMerch->GetMarketId(), 0);
    } else if (uCode == UINT(GVN_ROWPASTEND)) {
        StepWatchPage(1);
    } else if (uCode == UINT(GVN_ROWPASTSTART)) {
        StepWatchPage(-1);
    }
    return true;
}

void CIoViewReport::DrawWatchCaption(CDC* pDC)
{
    // The rectangle is empty while the grid is switched off and before the first layout.
    if (!IsWatchGridShown() || m_rcWatchCaption.IsRectEmpty())
        return;
    CFont Font;
    Font.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    CFont* pOld = pDC->SelectObject(&Font);
    pDC->SetBkMode(TRANSPARENT);
    // White on the dark skin; on the light one white would not show: the view's text colour.
    pDC->SetTextColor(CSkinManager::GetSkinType() == 0 ? RGB(255, 255, 255) : GetIoViewColor(ESCText));
    CRect rcText = m_rcWatchCaption;
    rcText.left += 8;
    pDC->DrawText(CLanguage::GetInistance().TranslateText(L"IoViewReport_2000_0", L"自选股"), &rcText,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back before Font is destroyed at the end of the function, as a GDI font
    // must not be deleted while selected in a device context.
    pDC->SelectObject(pOld);
    if (m_pEditButton) {
        Gdiplus::Graphics Graphics(pDC->GetSafeHdc());
        // Drawn after the text, so the button lies on top where the two meet.
        m_pEditButton->DrawButton(&Graphics);
    }
}
