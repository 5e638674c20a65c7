// Tabs and pages: a tab puts only one page of its list into the grid, so only the rows in
// view are filled and asked for; pages are turned by keys, wheel, the page bar and the
// automatic page timer, and a merchandise outside the page is located by moving the page.
#include "ioview/report/IoViewReport.h"

#include "app/MainFrm.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/XScrollBar.h"
#include "line5/Line5Program.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cstdint>

namespace {

// Returns the first index, so a merchandise listed twice is found at its earlier place. The
// callers treat -1 as not in this list.
int FindInList(const CArray<CMerch*, CMerch*>& a, const CMerch* p)
{
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] == p)
            return int(i);
    return -1;
}

} // namespace

// Null stands for no such tab. m_iCurTab can be -1 when no tab is left, so callers test the
// pointer instead of the index. The pointer goes into m_aTabInfos and must not be kept across
// RefreshTabBlocks, which may remove or rebuild tabs.
const T_TabInfo* CIoViewReport::GetTabInfo(int iTab) const
{
    return iTab >= 0 && iTab < GetTabCount() ? &m_aTabInfos[iTab] : nullptr;
}

// A data row carries its merchandise as the item data of column 0. Row 0 is the header, whose item
// data holds a sort key instead, so it is refused here and never cast to a pointer.
CMerch* CIoViewReport::RowMerchOf(const CGridCtrlSys* pGrid, int iRow)
{
    if (!pGrid || iRow < 1 || iRow >= pGrid->GetRowCount())
        return nullptr;
    return reinterpret_cast<CMerch*>(pGrid->GetItemData(iRow, 0));
}

// Searches just the rows now in the grid, which is one page of the list. A result of -1 can
// therefore also mean that the merchandise is on another page; LocateMerch goes on to search the
// whole list.
int CIoViewReport::FindRowOfMerchIn(const CGridCtrlSys* pGrid, const CMerch* pMerch)
{
    if (!pGrid || !pMerch)
        return -1;
    for (int iRow = 1; iRow < pGrid->GetRowCount(); ++iRow)
        if (RowMerchOf(pGrid, iRow) == pMerch)
            return iRow;
    return -1;
}

CMerch* CIoViewReport::GetRowMerch(int iRow) const
{
    return RowMerchOf(m_pGrid.get(), iRow);
}

// Reads the grid's own sort mark, which FillRowsFromTab and ShowTurnedPage copy from
// m_iSortColumn.
bool CIoViewReport::IsGridSorted() const
{
    return m_pGrid && m_pGrid->GetSortColumn() >= 0;
}

const CArray<CMerch*, CMerch*>* CIoViewReport::GetTabMerchList(int iTab, bool bForRows)
{
    if (iTab < 0 || iTab >= GetTabCount())
        return nullptr;
    T_BlockDesc& Block = m_aTabInfos[iTab].m_Block;
    // Both 0 and -1 mean that no column sort is set for this test. The header row's item data
    // holds a column's server key, with -1 for a column that has none.
    const bool bSortCol = m_iSortColumn != 0 && m_iSortColumn != -1;
    // A column without a server key sorts locally, unless the plug-in sort serves it.
    const bool bLocalKey = bSortCol && !m_bServerSort && m_pGrid && m_iSortColumn < m_pGrid->GetColumnCount() &&
                           m_pGrid->GetItemData(0, m_iSortColumn) == -1;
    switch (Block.m_eType) {
    case T_BlockDesc::EBTMarket:
        if (bLocalKey)
            return &Block.m_aMerchsSorted;
        // The market's own list is used without a copy, so changes in the market show at once. The
        // block's list serves while no market is attached.
        return Block.m_pMarket ? &Block.m_pMarket->m_MerchsPtr : &Block.m_aMerchs;
    case T_BlockDesc::EBTLogicBlock: return bLocalKey ? &Block.m_aMerchsSorted : &Block.m_aMerchs;
    case T_BlockDesc::EBTUserBlock:
        // Without a valid sort column the block's own show order is used. Otherwise the sort is
        // set again from the column's header id on each call, with mode 1 when
        // m_iUserBlockSortDesc is 1 and mode 2 for any other value.
        if (m_iSortColumn < 0 || m_iSortColumn >= int(m_aHeads.GetSize()))
            return &Block.GetShowMerchs();
        Block.SetSort(m_aHeads[m_iSortColumn].m_eReportHeader, m_iUserBlockSortDesc == 1 ? 1 : 2, bForRows);
        return &Block.GetSortedMerchs();
    case T_BlockDesc::EBTSysBlock:
    case T_BlockDesc::EBTMerchList:
    case T_BlockDesc::EBTMerchList2:
        // Line 5 sorts these lists whole, each time from the list as it is now (fresh results
        // never show through an old order's copy).
        if (IsLine5Program() && Block.GetSortMode() != 0) {
            Block.SetSort(Block.GetSortField(), Block.GetSortMode(), true);
            return &Block.GetShowMerchs();
        }
        return &Block.m_aMerchs;
    default: return &Block.m_aMerchs;
    }
}

// Takes the number of data rows and adds the fixed ones itself, so 20 data rows under one header
// row give 21. A negative count leaves only the fixed rows.
void CIoViewReport::SetRowsCount(int iDataRows)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    m_pGrid->SetRowCount(m_pGrid->GetFixedRowCount() + std::max(0, iDataRows));
}

// Makes the current page's rows from nothing, with blank cells and the merchandise pointer in each
// row. FillRowsFromTab is the lighter way: it keeps the rows and changes only their merchandise.
void CIoViewReport::RebuildRows()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // Nothing between here and the matching SetRedraw(TRUE) may return early, or the grid would
    // stay without redraw.
    m_pGrid->SetRedraw(FALSE);
    // Rows made again (a new layout, new columns) keep the selected merchandise selected.
    const CCellRange Selected = m_pGrid->GetSelectedCellRange();
    // The merchandise is taken before the rows are deleted, because the pointer is read from the
    // row itself.
    CMerch* pSelected = Selected.IsValid() ? GetRowMerch(Selected.GetMinRow()) : nullptr;
    m_pGrid->DeleteNonFixedRows();
    if (m_iCurTab >= 0 && m_iCurTab < GetTabCount()) {
        // Must come before the tab and list pointers are taken, since it may remove or rebuild the
        // tabs and change m_iCurTab. It also brings page ends that lie past the list back to its
        // last index.
        RefreshTabBlocks(-1);
        const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
        const CArray<CMerch*, CMerch*>* pList = pTab ? GetTabMerchList(m_iCurTab, true) : nullptr;
        if (pTab && pList && pTab->m_iDataIndexBegin >= 0 && pTab->m_iDataIndexEnd >= 0) {
            const int n = pTab->m_iDataIndexEnd - pTab->m_iDataIndexBegin + 1;
            // A page longer than its list shows nothing until the page is computed again.
            if (pList->GetSize() >= n) {
                // Row and list index advance separately: a null entry uses an index but no row. A
                // page of 20 with two nulls fills rows 1 to 18, and the second SetRowsCount cuts
                // off the two left over.
                int iRow = 1;
                SetRowsCount(n);
                for (int i = pTab->m_iDataIndexBegin; i <= pTab->m_iDataIndexEnd; ++i) {
                    CMerch* p = (*pList)[i];
                    if (!p)
                        continue;
                    m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(p));
                    for (int iCol = 0; iCol < m_pGrid->GetColumnCount(); ++iCol)
                        m_pGrid->SetItemText(iRow, iCol, L" ");
                    ++iRow;
                }
                SetRowsCount(iRow - 1);
                m_pGrid->AutoSizeRows();
                ApplyColumnFonts();
            }
        }
    }
    if (Selected.IsValid() && m_pGrid->GetRowCount() > 1) {
        // A merchandise that is no longer on the page hands the selection to the first data row.
        // Nothing is selected if nothing was before.
        const int iRow = pSelected ? FindRowOfMerch(pSelected) : -1;
        m_pGrid->SetSelectedSingleRow(iRow > 0 ? iRow : 1);
    }
    m_pGrid->SetRedraw(TRUE);
    m_pGrid->Invalidate();
}

// Puts the page's merchandise into the existing rows without touching their texts, so the callers
// here run FillCells afterwards. Row 1 takes index m_iDataIndexBegin, row 2 the one after it, and
// so on.
void CIoViewReport::FillRowsFromTab()
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab || pTab->m_iDataIndexBegin < 0 || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const CArray<CMerch*, CMerch*>* pList = GetTabMerchList(m_iCurTab, false);
    if (!pList || pList->IsEmpty())
        return;
    const int iLen = pTab->m_iDataIndexEnd - pTab->m_iDataIndexBegin + 1;
    // The range can be longer than the list, so the smaller count wins: a range of 20 over a list
    // of 12 gives 12 rows.
    SetRowsCount(std::min(iLen, int(pList->GetSize())));
    m_pGrid->SetSortColumn(m_iSortColumn);
    for (int i = pTab->m_iDataIndexBegin, iRow = 1;
         i <= pTab->m_iDataIndexEnd && i < pList->GetSize() && iRow < m_pGrid->GetRowCount(); ++i, ++iRow)
        if (CMerch* p = (*pList)[i])
            m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(p));
    ApplyVisibleColumnFonts();
}

// Chosen by the report header id and not by the column's position, so a column keeps its font
// wherever it stands in m_aHeads.
E_SysFont CIoViewReport::GetColumnFont(int eHeader)
{
    if (eHeader == 0 || eHeader == 1)
        return ESFSmall;
    if (eHeader == 2 || eHeader == 125)
        return ESFNormal;
    return ESFBig;
}

// Both row limits are clamped here, so callers may name rows past the end. Columns stop at the
// shorter of the grid and m_aHeads, as the font comes from the head.
void CIoViewReport::ApplyColumnFontsToRows(CGridCtrlSys* pGrid, int iFirstRow, int iLastRow)
{
    if (!pGrid || !pGrid->GetSafeHwnd())
        return;
    const int iCols = std::min(pGrid->GetColumnCount(), int(m_aHeads.GetSize()));
    iFirstRow = std::max(iFirstRow, pGrid->GetFixedRowCount());
    iLastRow = std::min(iLastRow, pGrid->GetRowCount() - 1);
    for (int iCol = 0; iCol < iCols; ++iCol) {
        const LOGFONT* pFont = GetIoViewFont(GetColumnFont(m_aHeads[iCol].m_eReportHeader));
        for (int iRow = iFirstRow; iRow <= iLastRow; ++iRow)
            pGrid->SetItemFont(iRow, iCol, pFont);
    }
}

// Covers all data rows of both grids. Page turning uses ApplyVisibleColumnFonts instead, which
// sets far fewer cells when the page is long.
void CIoViewReport::ApplyColumnFonts()
{
    if (m_pGrid)
        ApplyColumnFontsToRows(m_pGrid.get(), 1, m_pGrid->GetRowCount() - 1);
    if (IsWatchGridShown())
        ApplyColumnFontsToRows(m_pGrid2.get(), 1, m_pGrid2->GetRowCount() - 1);
}

void CIoViewReport::ApplyVisibleColumnFonts()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const CCellRange Visible = m_pGrid->GetVisibleNonFixedCellRange();
    const int iFirst = Visible.IsValid() ? Visible.GetMinRow() : 1;
    // Two rows beyond the visible ones are included. If the grid reports no visible range yet, the
    // page size stands in for it; the surplus is clamped in ApplyColumnFontsToRows.
    const int iLast = Visible.IsValid() ? Visible.GetMaxRow() + 2 : m_iPageSize + 2;
    ApplyColumnFontsToRows(m_pGrid.get(), iFirst, iLast);
}

// Computes a tab's page again from its first index and the page size. An empty list gets -1 for
// both ends, which RebuildRows and FillRowsFromTab take as nothing to show.
void CIoViewReport::ResetTabRange(int iTab)
{
    if (!m_pGrid || m_pGrid->GetRowCount() < 1 || iTab < 0 || iTab >= GetTabCount())
        return;
    T_TabInfo& Tab = m_aTabInfos[iTab];
    if (Tab.m_Block.m_eType < 0 || Tab.m_Block.m_eType > T_BlockDesc::EBTRecentList)
        return;
    const CArray<CMerch*, CMerch*>* pList = GetTabMerchList(iTab, false);
    const int iCount = pList ? int(pList->GetSize()) : 0;
    if (iCount <= 0) {
        Tab.m_iDataIndexBegin = Tab.m_iDataIndexEnd = -1;
        return;
    }
    CRect rc;
    m_pGrid->GetClientRect(&rc);
    if (rc.Height() > 0 && m_iPageSize > 0) {
        // The first index is kept where possible and only the end is derived. With 50 entries, a
        // page size of 20 and a first index of 45, the page is 45 to 49, five rows.
        Tab.m_iDataIndexBegin = std::clamp(Tab.m_iDataIndexBegin, 0, iCount - 1);
        Tab.m_iDataIndexEnd = std::min(iCount - 1, Tab.m_iDataIndexBegin + m_iPageSize - 1);
    } else {
        // Without a height or a page size no page can be cut, so the range covers the whole list.
        Tab.m_iDataIndexBegin = 0;
        Tab.m_iDataIndexEnd = iCount - 1;
    }
}

// Reloads the blocks of one tab, or of all tabs for -1, and drops tabs whose source no longer
// exists. Returns true if a tab was removed; m_iCurTab is then still the old index, and
// RefreshTabBlocks puts it right.
bool CIoViewReport::RefreshTabBlocksOnce(int iTab)
{
    bool bRemoved = false;
    // Runs from the last tab down, so that RemoveAt shifts only tabs already visited.
    for (int i = GetTabCount() - 1; i >= 0; --i) {
        if (iTab != -1 && i != iTab)
            continue;
        T_TabInfo& Tab = m_aTabInfos[i];
        T_BlockDesc& Block = Tab.m_Block;
        if (Block.m_eType > T_BlockDesc::EBTRecentList || Block.m_eType < 0)
            continue;
        bool bGone = false;
        switch (Block.m_eType) {
        case T_BlockDesc::EBTMarket:
            if (m_pAbsCenterManager) {
                // The market is found again by id: the manager may have rebuilt its markets.
                CMarket* pMarket = nullptr;
                if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
                    pMerchs->FindMarket(Block.m_iId, pMarket);
                bGone = !pMarket;
                Block.m_pMarket = pMarket;
            }
            break;
        case T_BlockDesc::EBTUserBlock:
        case T_BlockDesc::EBTSysBlock: {
            // A block deleted from its manager takes its tab with it.
            CBlockManager* pManager = Block.m_eType == T_BlockDesc::EBTUserBlock
                                          ? static_cast<CBlockManager*>(CUserBlockManager::Instance())
                                          : CSysBlockManager::Instance();
            CArray<CMerch*, CMerch*> aMerchs;
            bGone = !pManager->GetMerchsInBlock(Block.m_StrBlockName, aMerchs);
            if (!bGone) {
                // The copy brings the list back to the manager's order, so a sort that was set has
                // to be applied again.
                Block.m_aMerchs.Copy(aMerchs);
                if (Block.GetSortMode() != 0)
                    Block.SetSort(Block.GetSortField(), Block.GetSortMode(), true);
            }
            break;
        }
        case T_BlockDesc::EBTLogicBlock: bGone = !CBlockConfig::Instance()->FindBlock(Block.m_iId); break;
        default: break;
        }
        if (bGone) {
            m_aTabInfos.RemoveAt(i);
            bRemoved = true;
            // Tab and Block refer to the removed element's place, so they must not be used after
            // RemoveAt.
            continue;
        }
        const CArray<CMerch*, CMerch*>* pList = GetTabMerchList(i, false);
        const int iCount = pList ? int(pList->GetSize()) : 0;
        if (iCount == 0) {
            // With an end of -1, RebuildRows makes no rows in either case. The 0 matters to
            // GetMerchArray, which gives up on a negative begin but accepts an empty market.
            Tab.m_iDataIndexBegin = Block.m_eType == T_BlockDesc::EBTMarket ? 0 : -1;
            Tab.m_iDataIndexEnd = -1;
            continue;
        }
        // The two ends are checked separately and the page size plays no part. If a list shrinks
        // to 30 entries, a page of 40 to 59 becomes 0 to 29; ResetTabRange is what cuts a range to
        // page length.
        if (Tab.m_iDataIndexBegin < 0 || Tab.m_iDataIndexBegin >= iCount)
            Tab.m_iDataIndexBegin = 0;
        if (Tab.m_iDataIndexEnd < 0 || Tab.m_iDataIndexEnd >= iCount)
            Tab.m_iDataIndexEnd = iCount - 1;
    }
    return bRemoved;
}

void CIoViewReport::RefreshTabBlocks(int iTab)
{
    const T_TabInfo* pCur = GetTabInfo(m_iCurTab);
    // A copy and not a reference, because the refresh may remove or rebuild the element pCur
    // points to. After the refresh pCur serves only as a null test.
    const T_BlockDesc Current = pCur ? pCur->m_Block : T_BlockDesc();
    if (!RefreshTabBlocksOnce(iTab))
        return;
    // A tab lost its list: the tabs come from the class again (a menu tab takes its default
    // list), and the current list stays current when it is still there.
    if (!m_TabClass.m_aTabs.empty()) {
        BuildTabs();
        RefreshTabBlocksOnce(-1);
    }
    int iCur = -1;
    for (int i = 0; i < GetTabCount() && iCur < 0 && pCur; ++i) {
        const T_BlockDesc& Block = m_aTabInfos[i].m_Block;
        if (Block.m_eType == Current.m_eType && Block.m_iId == Current.m_iId && Block.m_StrBlockName == Current.m_StrBlockName)
            iCur = i;
    }
    // If the list is gone, the old index is kept within the remaining tabs: with the last of three
    // tabs removed, index 2 becomes 1. With no tabs at all the result is -1.
    m_iCurTab = iCur >= 0 ? iCur : std::min(std::max(m_iCurTab, 0), GetTabCount() - 1);
    FillTabStrip();
}

// The sign alone gives the direction: negative goes on to the next page, positive goes back, and
// the size of the step is ignored. It stops at both ends of the list and does not wrap.
void CIoViewReport::TurnPage(short nStep)
{
    if (nStep == 0 || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    const CArray<CMerch*, CMerch*>* pList = pTab ? GetTabMerchList(m_iCurTab, false) : nullptr;
    if (!pTab || !pList || pList->IsEmpty())
        return;
    const int iCount = int(pList->GetSize());
    const int iPage = std::max(1, m_iPageSize);
    const int iFirst = pTab->m_iDataIndexBegin, iLast = pTab->m_iDataIndexEnd;
    int iNewFirst = iFirst, iNewLast = iLast;
    if (nStep < 0) {
        // Counted from the first index and the page size, not from the stored end, which may cover
        // more than a page. With 45 entries and 20 per page the pages run 0 to 19, 20 to 39 and 40
        // to 44, and a further step stops here.
        const int iVisibleLast = iFirst + iPage - 1;
        if (iVisibleLast >= iCount - 1) {
            // The whole list fits: the last row is brought into view instead.
            if (iFirst == 0 && m_pGrid->GetRowCount() > 1)
                m_pGrid->EnsureVisible(m_pGrid->GetRowCount() - 1, 0);
            UpdatePageBar();
            return;
        }
        iNewFirst = iVisibleLast + 1;
        iNewLast = std::min(iVisibleLast + iPage, iCount - 1);
    } else {
        if (iFirst <= 0)
            return;
        iNewLast = iFirst - 1;
        iNewFirst = iNewLast - iPage + 1;
        // Too few entries before this page: the first full page is shown, overlapping the old one.
        // From first index 10 with 20 per page, -10 to 9 becomes 0 to 19.
        if (iNewFirst < 0) {
            iNewFirst = 0;
            iNewLast = std::min(iPage - 1, iCount - 1);
        }
    }
    if (iNewFirst == iFirst && iNewLast == iLast)
        return;
    const int iHorzPos = m_pGrid->GetScrollPos32(SB_HORZ);
    // Focus and horizontal position are read before the rows change. Afterwards the same row
    // number is selected on the new page, or row 1 if the new page is too short for it.
    const CCellID Focus = m_pGrid->GetFocusCell();
    ShowTurnedPage(iNewFirst, iNewLast, iHorzPos);
    if (m_pGrid->GetRowCount() > 1) {
        const int iRow = Focus.IsValid() && Focus.row >= 1 && Focus.row < m_pGrid->GetRowCount() ? Focus.row : 1;
        m_pGrid->SetSelectedSingleRow(iRow);
    }
    UpdatePageBar();
}

// Shared by TurnPage and ScrollToRow, which check the tab, the grid and the range beforehand;
// nothing is checked again here. The range is stored first because FillRowsFromTab reads it from
// the tab.
void CIoViewReport::ShowTurnedPage(int iFirst, int iLast, int iHorzPos)
{
    T_TabInfo& Tab = m_aTabInfos[m_iCurTab];
    Tab.m_iDataIndexBegin = iFirst;
    Tab.m_iDataIndexEnd = iLast;
    Tab.m_iVScrollPos = iHorzPos;
    SetRowsCount(iLast - iFirst + 1);
    m_pGrid->EnsureVisible(1, 0);
    if (m_bServerSort) {
        // The sorted page comes from the service; only without it are the old rows shown
        // and their figures asked for at once.
        DelayRequestSortedPage();
        ApplyVisibleColumnFonts();
        if (!IsOnlineAndConnected()) {
            FillCells();
            DelayRequestViewData();
        }
    } else {
        FillRowsFromTab();
        FillCells();
        DelayRequestViewData();
    }
    // Turning a page keeps the columns the user scrolled to.
    m_pGrid->SetScrollPos32(SB_HORZ, iHorzPos);
    if (m_pGridHorz && m_pGridHorz->GetSafeHwnd())
        m_pGridHorz->SetScrollPos(iHorzPos);
    // The header keeps the list's sort mark.
    m_pGrid->SetSortColumn(m_iSortColumn);
}

// An offline login counts as not connected whatever the flags say. Otherwise one set bit of
// kConnectQuoteServers is enough, and without a CMainFrame as main window the answer is false.
bool CIoViewReport::IsOnlineAndConnected() const
{
    if (m_pAbsCenterManager && m_pAbsCenterManager->IsOfflineLogin())
        return false;
    const CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    return pMain && (pMain->GetConnectFlags() & CMainFrame::kConnectQuoteServers) != 0;
}

int CIoViewReport::FindRowOfMerch(CMerch* pMerch) const
{
    return FindRowOfMerchIn(m_pGrid.get(), pMerch);
}

// Selects a merchandise, moving the page if it is not among the current rows. One that is not in
// the tab's list leaves everything as it is.
void CIoViewReport::LocateMerch(CMerch* pMerch)
{
    if (!pMerch || !GetTabInfo(m_iCurTab) || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const int iRow = FindRowOfMerch(pMerch);
    if (iRow > 0) {
        m_pGrid->SetSelectedSingleRow(iRow);
        m_pGrid->EnsureVisible(iRow, 0);
        return;
    }
    // Under a server sort the page's order comes from the service, so an index in the local list
    // would not tell which page to show.
    if (m_bServerSort)
        return;
    const CArray<CMerch*, CMerch*>* pList = GetTabMerchList(m_iCurTab, false);
    const int p = pList ? FindInList(*pList, pMerch) : -1;
    if (p < 0)
        return;
    const int iCount = int(pList->GetSize());
    const int iLen = std::max(1, m_iPageSize);
    int iFirst = p, iLast = p + iLen - 1;
    if (iLast > iCount - 1) {
        // Near the end the page ends at the list's last merchandise.
        iLast = iCount - 1;
        // With 45 entries and 20 per page, index 40 first gives 40 to 59 and is pulled back to 25
        // to 44. The merchandise then stands in row 40 - 25 + 1 = 16. Index 10 gives 10 to 29 and
        // row 1.
        iFirst = std::max(0, iLast - iLen + 1);
    }
    T_TabInfo& Tab = m_aTabInfos[m_iCurTab];
    Tab.m_iDataIndexBegin = iFirst;
    Tab.m_iDataIndexEnd = iLast;
    RefreshTabBlocks(m_iCurTab);
    FillRowsFromTab();
    FillCells();
    DelayRequestViewData();
    DelayRequestSortedPage();
    m_pGrid->SetSelectedSingleRow(p - iFirst + 1);
    m_pGrid->EnsureVisible(p - iFirst + 1, 0);
    UpdatePageBar();
}

// Not a pure query: with no usable selection it selects the top visible data row and returns that
// row's merchandise. While the selection is in the shown watch grid, that grid answers instead.
CMerch* CIoViewReport::GetSelectedMerch()
{
    if (m_bSelInGrid2 && IsWatchGridShown())
        return GetWatchSelectedMerch();
    if (!m_pGrid || !m_pGrid->GetSafeHwnd() || m_pGrid->GetRowCount() <= 1)
        return nullptr;
    const CCellRange Range = m_pGrid->GetSelectedCellRange();
    int iRow = Range.IsValid() ? Range.GetMaxRow() : -1;
    if (iRow < 1 || iRow >= m_pGrid->GetRowCount()) {
        const CCellID Top = m_pGrid->GetTopleftNonFixedCell();
        if (!Top.IsValid() || Top.row < 1)
            return nullptr;
        iRow = Top.row;
        m_pGrid->SetSelectedSingleRow(iRow);
    }
    return GetRowMerch(iRow);
}

// Returns false when this list cannot give a neighbour, and GetNextMerch then tries wider lists.
bool CIoViewReport::GetPrevMerchInList(CMerch* pMerch, CMerch*& pPrev)
{
    if (m_bSelInGrid2 && IsWatchGridShown()) {
        // The watch list's neighbour, the last one before the first.
        const CArray<CMerch*, CMerch*>& aList = GetWatchList();
        const int i = FindInList(aList, pMerch);
        if (i < 0)
            return false;
        // The list's size is added before the modulo so that the index never goes below zero: in a
        // list of five, index 0 leads to (0 + 5 - 1) % 5 = 4.
        pPrev = aList[(i + aList.GetSize() - 1) % aList.GetSize()];
        return pPrev != nullptr;
    }
    if (!GetTabInfo(m_iCurTab) || !m_pGrid)
        return false;
    const int iRow = FindRowOfMerch(pMerch);
    if (iRow < 1)
        return false;
    if (iRow == 1) {
        // A sorted page wraps round to its own last row. An unsorted one reports failure, so that
        // GetNextMerch can step over the page border in the block's full list.
        if (!IsGridSorted() && !m_bServerSort)
            return false;
        pPrev = GetRowMerch(m_pGrid->GetRowCount() - 1);
        return pPrev != nullptr;
    }
    pPrev = GetRowMerch(iRow - 1);
    return pPrev != nullptr;
}

bool CIoViewReport::GetNextMerchInList(CMerch* pMerch, CMerch*& pNext)
{
    if (m_bSelInGrid2 && IsWatchGridShown()) {
        const CArray<CMerch*, CMerch*>& aList = GetWatchList();
        const int i = FindInList(aList, pMerch);
        if (i < 0)
            return false;
        pNext = aList[(i + 1) % aList.GetSize()];
        return pNext != nullptr;
    }
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab || !m_pGrid)
        return false;
    // A user block steps through its whole sorted list, not just the rows in the grid, so the step
    // crosses page borders and wraps at the list's end.
    if (pTab->m_Block.m_eType == T_BlockDesc::EBTUserBlock) {
        const CArray<CMerch*, CMerch*>& aSorted = pTab->m_Block.GetSortedMerchs();
        const int i = FindInList(aSorted, pMerch);
        if (i < 0)
            return false;
        pNext = aSorted[(i + 1) % aSorted.GetSize()];
        return pNext != nullptr;
    }
    const int iRow = FindRowOfMerch(pMerch);
    if (iRow < 1)
        return false;
    if (iRow == m_pGrid->GetRowCount() - 1) {
        if (!IsGridSorted() && !m_bServerSort)
            return false;
        pNext = GetRowMerch(1);
        return pNext != nullptr;
    }
    pNext = GetRowMerch(iRow + 1);
    return pNext != nullptr;
}

// A nonzero dwPrev asks for the previous merchandise. The visible order is tried first, then the
// block's unsorted list, then the base class. Market tabs and server-sorted lists skip the second
// stage.
CMerch* CIoViewReport::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    CMerch* pFound = nullptr;
    if (dwPrev ? GetPrevMerchInList(pMerch, pFound) : GetNextMerchInList(pMerch, pFound))
        return pFound;
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (pTab && pTab->m_Block.m_eType != T_BlockDesc::EBTMarket && !m_bServerSort) {
        const CArray<CMerch*, CMerch*>& aAll = pTab->m_Block.m_aMerchs;
        const int i = FindInList(aAll, pMerch);
        if (i >= 0 && aAll.GetSize() > 0) {
            const INT_PTR n = aAll.GetSize();
            // Stepping back is written as stepping n - 1 forward, which keeps the index positive:
            // with n = 4, index 0 goes back to 3.
            return aAll[(i + (dwPrev ? n - 1 : 1)) % n];
        }
    }
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

// True means that the tab has a page, not that the array has entries; it may come back empty. A
// column sort with a server key returns the sorted reply's merchandise, except for user blocks,
// which use their own sorted list.
bool CIoViewReport::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab || pTab->m_iDataIndexBegin < 0)
        return false;
    const bool bSortCol = m_iSortColumn != 0 && m_iSortColumn != -1;
    const bool bServerKey = bSortCol && (!m_pGrid || m_iSortColumn >= m_pGrid->GetColumnCount() ||
                                         m_pGrid->GetItemData(0, m_iSortColumn) != -1);
    if (pTab->m_Block.m_eType != T_BlockDesc::EBTUserBlock && bSortCol && bServerKey) {
        aMerchs.Copy(m_aSortedReplyMerchs);
        return true;
    }
    if (const CArray<CMerch*, CMerch*>* pList = GetTabMerchList(m_iCurTab, false))
        aMerchs.Copy(*pList);
    return true;
}

// iRow is a zero-based index in the tab's list, not a grid row, and is clamped to the list. The
// page starts exactly there, even if it is short: with 45 entries, index 44 gives a page of one
// row. Returns false if the page already starts there. Unlike TurnPage, it does not update the
// page bar.
bool CIoViewReport::ScrollToRow(int iRow)
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    const CArray<CMerch*, CMerch*>* pList = pTab ? GetTabMerchList(m_iCurTab, false) : nullptr;
    if (!pList || pList->IsEmpty() || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return false;
    const int iCount = int(pList->GetSize());
    const int iFirst = std::clamp(iRow, 0, iCount - 1);
    const int iLast = std::min(iFirst + std::max(1, m_iPageSize) - 1, iCount - 1);
    if (iFirst == pTab->m_iDataIndexBegin)
        return false;
    const CCellID Focus = m_pGrid->GetFocusCell();
    ShowTurnedPage(iFirst, iLast, m_pGrid->GetScrollPos32(SB_HORZ));
    m_pGrid->SetSelectedSingleRow(Focus.IsValid() && Focus.row >= 1 && Focus.row < m_pGrid->GetRowCount() ? Focus.row : 1);
    return true;
}

void CIoViewReport::UpdatePageBar()
{
    if (!m_pPageBar || !m_pPageBar->GetSafeHwnd())
        return;
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    const CArray<CMerch*, CMerch*>* pList = pTab ? GetTabMerchList(m_iCurTab, false) : nullptr;
    const int iCount = pList ? int(pList->GetSize()) : 0;
    // The bar is of use only when the list is longer than a page, so it is hidden when all entries
    // fit.
    if (!m_bShowGridVertScroll || !pTab || m_iPageSize == 0 || m_iPageSize >= iCount) {
        m_pPageBar->ShowWindow(SW_HIDE);
        return;
    }
    int iMin = 0, iMax = 0;
    m_pPageBar->GetScrollRange(&iMin, &iMax);
    const int iRange = std::abs(iMax - iMin);
    m_pPageBar->SetScrollPos(0);
    // Maps the first index from 0 to iCount - 1 onto the bar's range: with range 100, 51 entries
    // and first index 25 the position is 50. The test for more than one entry keeps the divisor
    // from being zero.
    m_pPageBar->SetScrollPos(iCount > 1 ? iRange * std::max(0, pTab->m_iDataIndexBegin) / (iCount - 1) : 0);
    m_pPageBar->ShowWindow(SW_SHOW);
}

// Works out where the page bar goes for a key without moving it. A result of -1 means leave the
// bar alone, which SetPageBarPos honours by ignoring negative positions; 0 is the top.
int CIoViewReport::PageBarPosForKey(UINT nKey)
{
    if (!m_pPageBar || !m_pPageBar->GetSafeHwnd() || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return -1;
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    const CArray<CMerch*, CMerch*>* pList = pTab ? GetTabMerchList(m_iCurTab, false) : nullptr;
    const int C = pList ? int(pList->GetSize()) : 0;
    const int n = m_iPageSize;
    if (!pTab || C <= 0 || n <= 0 || C <= n)
        return 0;
    int iMin = 0, iMax = 0;
    m_pPageBar->GetScrollRange(&iMin, &iMax);
    // Held in 64 bits because the range is multiplied by a list index before the division.
    const std::int64_t R = std::abs(iMax - iMin);
    const int F = std::max(0, pTab->m_iDataIndexBegin);
    const CCellRange Visible = m_pGrid->GetVisibleNonFixedCellRange();
    // Grid row 1 shows index F, hence the minus one. The visible range may reach past the page, so
    // the result is limited to the page's last index.
    int L = Visible.IsValid() ? F + Visible.GetMaxRow() - 1 : pTab->m_iDataIndexEnd;
    L = std::min(L, pTab->m_iDataIndexEnd);
    const CCellID Focus = m_pGrid->GetFocusCell();
    const int r = Focus.IsValid() ? std::max(0, Focus.row) : 0;
    switch (nKey) {
    case VK_UP: return int(R * (F + r - 1) / C);
    case VK_DOWN: return int(R * (F + r + 1) / C);
    // With R = 1000, C = 100, n = 20, L = 39 and focus row 5, another page follows (59 < 100) and
    // the position is 1000 * 45 / 100 = 450. When L + n reaches C, the bar goes to its end.
    case VK_NEXT: return L + n < C ? int(R * (L + 1 + r) / C) : int(R);
    case VK_PRIOR:
        if (F <= 0)
            return -1;
        // Going back less than or exactly to the start gives 0: F = 20 with n = 20 ends at the
        // top, while F = 40 with focus row 5 gives 25 / 100 of the range.
        return F - n > 0 ? int(R * (F - n + r) / C) : 0;
    default: return -1;
    }
}

// Moves only the bar; the page itself is left as it is. The range's ends are put in order first
// because std::clamp needs its lower limit not to exceed the upper one.
void CIoViewReport::SetPageBarPos(int iPos)
{
    if (iPos < 0 || !m_pPageBar || !m_pPageBar->GetSafeHwnd())
        return;
    int iMin = 0, iMax = 0;
    m_pPageBar->GetScrollRange(&iMin, &iMax);
    m_pPageBar->SetScrollPos(std::clamp(iPos, std::min(iMin, iMax), std::max(iMin, iMax)));
}
