/*
 * Shows one window of a long, server-sorted merchandise list in a virtual grid and keeps the rows
 * in it live. Scrolling, paging and sorting change the window in m_Page or the order in m_Req and
 * then send m_Req; the reply handler accepts a page only if it matches m_Req, rebuilds the rows
 * and subscribes the listed merchandise. Cell contents are computed when the grid asks for them
 * and kept in m_Cache, against which live updates are compared so that unchanged cells are not
 * repainted. The window must therefore be set before a request goes out, and the cache cleared
 * whenever rows, columns or colours change as a whole.
 */
#include "ioview/hk/IoViewMainWarrantsReport.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "export/ExportHelpers.h"
#include "export/GridWorkbook.h"
#include "ioview/export/IoViewSyncExcel.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/panels/IoViewWarrantsReport.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/NewMenu.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CIoViewMainWarrantsReport, CIoViewBase)

namespace {

// OnNotify recognises the list by kIdMwGrid, while OnVScroll tells the page bar by its window
// handle.
constexpr UINT kIdMwGrid = 10205, kIdMwBarVert = 10203, kIdMwBarHorz = 10204, kIdMwBarPage = 12345;
// A message private to this window class, in the range from WM_USER (0x400) upwards.
constexpr UINT kMsgMwFirstLoad = 0x50B;
constexpr int kMwBar = 12;
constexpr int kMwViewTypeWarrants = 33383;
// The most entries a jump asks for in one request; see RequestReportFrom.
constexpr int kMwJumpCount = 30;
constexpr int kMwHeaderHeight = 40;
constexpr int kMwRowHeight = 28;

}  // namespace

// The list's cell: a cell with a picture of the grid's image list draws it with the text
// beside it, the two centred together; other cells draw as the plain list cell does.
class CMainWarrantsGridCell : public CGridCellNormalSys {
    DECLARE_DYNCREATE(CMainWarrantsGridCell)
protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override
    {
        CGridCtrl* pGrid = GetGrid();
        CImageList* pList = pGrid ? pGrid->GetImageList() : nullptr;
        const int iImage = GetImage();
        // SignalImageIndex gives -1 for an unknown picture, which ends up here, so such a cell
        // still shows its label as plain text.
        if (!pList || iImage < 0 || iImage >= pList->GetImageCount()) {
            CGridCellNormalSys::DrawContent(pDC, nRow, nCol, rect, clrText);
            return;
        }
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(pList->GetSafeHandle(), &cx, &cy);
        const int m = int(GetMargin()), gap = 2;
        // GetTextExtent measures with whatever font the device context holds, so the cell's own
        // font has to be selected first or the centring would be off.
        if (CFont* pFont = GetEffectiveFontObject())
            pDC->SelectObject(pFont);
        LPCTSTR szText = GetShowText();
        const int len = szText ? int(_tcslen(szText)) : 0;
        const int textW = len ? int(pDC->GetTextExtent(szText, len).cx) : 0;
        // For a 16 pixel picture, 24 pixels of text and a gap of 2 the total is 42. In a cell 80
        // wide with margin 3 the picture starts at 3 + (80 - 6 - 42) / 2 = 19 from the left edge.
        const int total = cx + (textW ? gap + textW : 0);
        // When picture and text are wider than the cell, the max keeps the picture at the left
        // margin and the text loses its right end.
        const int x = rect.left + m + std::max(0, (rect.Width() - 2 * m - total) / 2);
        pList->Draw(pDC, iImage, CPoint(x, rect.top + (rect.Height() - cy) / 2), ILD_TRANSPARENT);
        if (textW) {
            // The text's own rectangle, margins included, so it sits right of the picture.
            const int left = x + cx + gap - m;
            // Cut at the cell's edge so the text does not run into the next column, and never less
            // than left, so the rectangle cannot turn inside out. In the example above it runs
            // from 34 to 64.
            const int right = std::max(left, std::min(int(rect.right), left + textW + 2 * m));
            CGridCellNormalSys::DrawContent(pDC, nRow, nCol, CRect(left, rect.top, right, rect.bottom), clrText);
        }
    }
};

IMPLEMENT_DYNCREATE(CMainWarrantsGridCell, CGridCellNormalSys)

BEGIN_MESSAGE_MAP(CIoViewMainWarrantsReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(kMsgMwFirstLoad, &CIoViewMainWarrantsReport::OnFirstLoad)
END_MESSAGE_MAP()

CIoViewMainWarrantsReport::CIoViewMainWarrantsReport()
{
    // Key and direction start in the state that ResetSort restores. Paging and sorting later
    // change start, count, key and direction, but not the market.
    m_Req.m_iMarketId = 2002;
    m_Req.m_iSortKey = CMmiReqLinkMainMerch::kLinkMainDefaultSort;
    m_Req.m_iSortDirection = 0;
}

CIoViewMainWarrantsReport::~CIoViewMainWarrantsReport()
{
    // Both managers hold a plain pointer to this view from OnCreate on; without these calls they
    // would notify a destroyed object.
    CReportScheme::Instance()->DelNotify(this);
    CMarkManager::Instance().RemoveMerchMarkChangeListener(this);
}

// ---- creation and layout --------------------------------------------------------------------------

int CIoViewMainWarrantsReport::OnCreate(LPCREATESTRUCT lpcs)
{
    // A view created without a centre manager takes the main frame's, before the base class's
    // creation code runs.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    CReportScheme::Instance()->AddNotify(this);
    CMarkManager::Instance().AddMerchMarkChangeListener(this);
    // Created without WS_VISIBLE, as UpdatePageBar shows it only when the list needs it.
    m_XSBPage.Create(SBS_VERT | WS_CHILD, this, CRect(0, 0, 0, 0), kIdMwBarPage);
    // The position is a percentage of the whole list. UpdatePageBar and the thumb handling in
    // OnVScroll both reckon with 0 to 100, so the range cannot change alone.
    m_XSBPage.SetScrollRange(0, 100);
    m_XSBPage.SetOwnerWnd(this);
    m_XSBVert.Create(SBS_VERT | WS_CHILD, this, CRect(0, 0, 0, 0), kIdMwBarVert);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(SBS_HORZ | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), kIdMwBarHorz);
    m_XSBHorz.SetScrollRange(0, 10);

    m_Grid.Create(CRect(0, 0, 0, 0), this, kIdMwGrid, 0x50010000);
    m_Grid.SetIoViewBase(this);
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CMainWarrantsGridCell));  // draws the signal pictures
    // The grid stores no cell contents itself; it asks for them through GVN_GETDISPINFO, which
    // OnNotify passes to GetDispInfo.
    m_Grid.SetVirtualMode(TRUE);
    m_Grid.EnableTitleMark(TRUE);  // the name cell draws the merchandise's mark after it
    m_Grid.SetDoubleBuffering(TRUE);
    m_Grid.EnableBlink(FALSE);
    m_Grid.SetTextBkColor(CLR_DEFAULT);
    m_Grid.SetBkColor(CLR_DEFAULT);
    m_Grid.SetFixedBkColor(CLR_DEFAULT);
    // Goes through the four default cells: normal, fixed row, fixed column and the corner where
    // both are fixed, which alone takes font 2. SkinNotifyUpdate repeats the same choice of fonts.
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_Grid.GetDefaultCell(bRow, bCol)) {
                p->SetFormat(0x826);
                p->SetTextClr(RGB(160, 160, 160));
                p->SetFont(GetIoViewFont(E_SysFont(bRow && bCol ? 2 : 0)));
            }
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    // The grid holds one window of the list, so sorting locally would order just those rows.
    // Header clicks go to OnFixedRowClickCB, which has the server sort.
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetUserCB(this);
    m_Grid.ShowGridLine(m_bShowGridLine ? TRUE : FALSE);
    m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetSingleRowSelection(FALSE);
    m_Grid.SetColumnResize(TRUE);
    m_Grid.SetRowResize(FALSE);
    m_Grid.SetDefCellHeight(kMwRowHeight);
    LoadSignalImages();
    BuildColumns();
    // Every 5 s the listed rows are subscribed again, so a subscription that did not get through
    // is repeated without user action.
    SetTimer(kTimerRealtime, 5000, nullptr);
    // Posted rather than called, so the first request goes out after OnCreate has returned.
    PostMessage(kMsgMwFirstLoad, 0, 0);
    return 0;
}

// Turns a bitmap resource id into its place in the image list. This works because the ids are
// consecutive and LoadSignalImages adds them in that order.
int CIoViewMainWarrantsReport::SignalImageIndex(int iImageId)
{
    const int i = iImageId - kSignalImageFirst;
    return i >= 0 && i < kSignalImageCount ? i : -1;
}

void CIoViewMainWarrantsReport::LoadSignalImages()
{
    // The pictures are loaded once; a later call finds the handle and merely attaches the list to
    // the grid again.
    if (!m_SignalImages.GetSafeHandle() &&
        m_SignalImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, kSignalImageCount, 0)) {
        for (int i = 0; i < kSignalImageCount; ++i) {
            CBitmap Bmp;
            // A missing picture would move the later ones to the wrong index: then none is drawn.
            if (!Bmp.LoadBitmap(UINT(kSignalImageFirst + i)) || m_SignalImages.Add(&Bmp, RGB(255, 255, 255)) != i) {
                m_SignalImages.DeleteImageList();
                break;
            }
        }
    }
    m_Grid.SetImageList(GetSignalImages());
}

// No entries have arrived yet, so RebuildRows leaves the header row alone, and the forced request
// asks for the starting window 0..49, that is 50 entries from 0.
LRESULT CIoViewMainWarrantsReport::OnFirstLoad(WPARAM, LPARAM)
{
    BuildColumns();
    RebuildRows();
    RequestPage(true);
    return 0;
}

void CIoViewMainWarrantsReport::LoadHeadInfo()
{
    // Two frozen columns unless the report scheme sets another number; the min below covers a
    // scheme with fewer columns than that.
    int iFixed = 2;
    m_aHeads.RemoveAll();
    CReportScheme::Instance()->GetReportHeadInfoList(kReportType, m_aHeads, iFixed);
    m_iFixedCols = std::min(iFixed, int(m_aHeads.GetSize()));
}

// Reloads the column scheme and applies it to the grid, keeping the present number of rows. It
// sends no request, so it also serves when just the headings or widths changed.
void CIoViewMainWarrantsReport::BuildColumns()
{
    LoadHeadInfo();
    // Cleared before the window check, because cached values belong to the old set of columns even
    // while no grid exists.
    m_Cache.Clear();
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.SetFixedRowCount(1);
    // Row 0 is the header, so at least one row has to remain even with an empty list.
    m_Grid.SetRowCount(std::max(1, m_Grid.GetRowCount()));
    m_Grid.SetColumnCount(int(m_aHeads.GetSize()));
    m_Grid.SetFixedColumnCount(std::max(0, m_iFixedCols));
    // A stored width under 40 pixels is raised to 40; even a saved 0 leaves a column that can be
    // seen and dragged.
    for (int c = 0; c < int(m_aHeads.GetSize()); ++c)
        m_Grid.SetColumnWidth(c, std::max(40, m_aHeads[c].m_iHeadWidth));
    m_Grid.SetRowHeight(0, kMwHeaderHeight);
    for (int r = 1; r < m_Grid.GetRowCount(); ++r)
        m_Grid.SetRowHeight(r, kMwRowHeight);
    m_Grid.Refresh();
}

// Gives -1 outside the loaded columns, a value that is neither an index column nor has a sort key,
// so callers need no range check of their own for those questions.
int CIoViewMainWarrantsReport::ColumnType(int iCol) const
{
    return iCol >= 0 && iCol < int(m_aHeads.GetSize()) ? m_aHeads[iCol].m_eReportHeader : -1;
}

void CIoViewMainWarrantsReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// Divides the client area into grid and bars and works out the rows per page. A client height of
// 600 leaves 600 - 12 = 588 for the grid, and (588 - 40) / 28 gives 19 full rows.
void CIoViewMainWarrantsReport::RecalcLayout()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    CRect C;
    GetClientRect(&C);
    m_rcGrid = CRect(C.left, C.top, C.right, C.bottom - kMwBar);
    m_XSBHorz.SetSBRect(CRect(C.left, C.bottom - kMwBar, C.right, C.bottom));
    const int iGridClient = std::max(0, m_rcGrid.Height() - kMwHeaderHeight);
    m_iRowsPerPage = m_Grid.GetDefCellHeight() > 0 ? iGridClient / m_Grid.GetDefCellHeight() : 0;
    UpdatePageBar();
    if (m_Page.iTotal > 0)
        CalcVisibleWindow();  // before the first reply the window stays 0..49
}

// The page bar shows while the list is longer than a page; otherwise the grid takes the width.
void CIoViewMainWarrantsReport::UpdatePageBar()
{
    CRect rcGrid = m_rcGrid;
    // With 19 rows per page the bar appears from 19 entries on (18 < 19) and stays hidden at 18.
    const bool bShow = m_bShowPageBar && m_iRowsPerPage - 1 < m_Page.iTotal;
    if (bShow) {
        rcGrid.right -= kMwBar;
        m_rcPageBar = CRect(rcGrid.right, rcGrid.top, rcGrid.right + kMwBar, rcGrid.bottom);
        m_XSBPage.SetSBRect(m_rcPageBar);
        // Entry 50 of 101 gives 100 * 50 / 100 = 50. Lists of fewer than two entries are taken out
        // first, since the divisor would be 0 for a single one, and a first entry of -1 counts as
        // 0.
        m_XSBPage.SetScrollPos(m_Page.iTotal < 2 ? 0 : 100 * std::max(0, m_Page.iFirst) / (m_Page.iTotal - 1));
        m_XSBPage.ShowWindow(SW_SHOW);
    } else {
        m_XSBPage.ShowWindow(SW_HIDE);
    }
    // Done in both cases, so the grid gets the bar's width back as soon as the bar is hidden.
    m_Grid.MoveWindow(&rcGrid);
}

// Paints just the background; the grid and the scroll bars are child windows that draw themselves.
void CIoViewMainWarrantsReport::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
}

// ---- the window -------------------------------------------------------------------------------------

void CIoViewMainWarrantsReport::SetVisibleWindow(int iFirst, int iLast)
{
    m_Page.iFirst = iFirst;
    m_Page.iLast = iLast;
}

// Keeps the first entry and derives the last from the grid's height. It reads the grid's present
// size, so the grid must have been moved to its place before.
void CIoViewMainWarrantsReport::CalcVisibleWindow()
{
    if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() <= 0)
        return;
    CRect rc;
    m_Grid.GetClientRect(&rc);
    const int iDef = std::max(1, m_Grid.GetDefCellHeight());
    int iRows = 0;
    // With just the header there is no list row to measure, so the default height serves.
    // Otherwise a height of 588 gives (588 - 40) / 28 + 2 = 21 rows, which covers the one cut off
    // at the bottom.
    if (m_Grid.GetRowCount() <= 1)
        iRows = rc.Height() / iDef + 1;
    else
        iRows = (rc.Height() - m_Grid.GetRowHeight(0)) / std::max(1, m_Grid.GetRowHeight(1)) + 2;
    int iFirst = m_Page.iFirst, iLast = m_Page.iLast;
    // An empty list has no window; -1 at both ends marks that.
    if (m_Page.iTotal <= 0) {
        iFirst = iLast = -1;
    } else if (rc.IsRectEmpty()) {
        // A grid without any size yet still gets a usable window, at most the entries 0 to 50,
        // until a later layout corrects it.
        iFirst = 0;
        iLast = std::min(m_Page.iTotal - 1, 50);
    } else {
        // With first 0, 21 rows and 100 entries the window becomes 0..20; near the end it stops at
        // the last entry, 99.
        iFirst = std::max(iFirst, 0);
        iLast = std::min(m_Page.iTotal - 1, iFirst + iRows - 1);
    }
    SetVisibleWindow(iFirst, iLast);
}

void CIoViewMainWarrantsReport::ResetWindowToTop()
{
    // The -1 makes CalcVisibleWindow start at 0. If that returns early, for instance without a
    // grid window, the check below sets 0 itself.
    m_Page.iFirst = -1;
    CalcVisibleWindow();
    if (m_Page.iTotal > 0 && m_Page.iFirst < 0)
        m_Page.iFirst = 0;
}

// Sends the window as a start and a count, so 20..40 becomes start 20, count 21. The values stay
// in m_Req, and the reply handler compares against them to drop outdated answers. Returns false,
// with nothing sent, when there is no valid window.
bool CIoViewMainWarrantsReport::RequestPage(bool bForce)
{
    if (!m_Page.IsValid())
        return false;
    m_Req.m_iStart = m_Page.iFirst;
    m_Req.m_iCount = m_Page.iLast - m_Page.iFirst + 1;
    DoRequestViewData(m_Req, bForce ? 1 : 0, 1);
    return true;
}

void CIoViewMainWarrantsReport::StartRequestTimer()
{
    if (!m_hWnd)
        return;
    // Starting the 50 ms anew at each step means a quick run of scroll steps ends in one request,
    // for the last window, instead of one for each step.
    KillTimer(kTimerRequest);
    SetTimer(kTimerRequest, 50, nullptr);
}

// Moves the window by one page: a negative step goes towards the end, a positive one towards the
// start, and its size does not matter. The old entries stay on show until the timer's request is
// answered.
void CIoViewMainWarrantsReport::PageUpDown(int iStep)
{
    // Only the low 16 bits count, read as a signed number.
    const short sStep = short(iStep & 0xFFFF);
    if (sStep == 0 || m_Page.iTotal <= 0)
        return;
    const int t = m_Page.iTotal, f = m_Page.iFirst;
    const int rows = std::max(1, m_iRowsPerPage);
    // The last entry shown in full, not the last one requested. With 19 rows and window 0..20 this
    // is 18, so the next page is 19..37 and the entries cut off at the bottom come again in full.
    const int v = std::min(m_Page.iLast, f + rows - 1);
    int iNewFirst = f, iNewLast = m_Page.iLast;
    if (sStep < 0) {
        // The end of the list is already on show. If the whole list is loaded from entry 0, the
        // grid is at least scrolled to its last row.
        if (v >= t - 1) {
            if (f <= 0 && m_Grid.GetRowCount() > 1)
                m_Grid.EnsureVisible(m_Grid.GetRowCount() - 1, m_Grid.GetFixedColumnCount());
            return;
        }
        iNewFirst = v + 1;
        iNewLast = std::min(v + rows, t - 1);
    } else {
        if (f <= 0)
            return;
        // The page ends right before the present first entry. From first 5 with 19 rows that would
        // be -14..4, so it is moved to 0..18 to fill the page.
        iNewLast = f - 1;
        iNewFirst = iNewLast - rows + 1;
        if (iNewFirst < 0) {
            iNewFirst = 0;
            iNewLast = std::min(rows - 1, t - 1);
        }
    }
    if (iNewFirst == f && iNewLast == m_Page.iLast)
        return;
    SetVisibleWindow(iNewFirst, iNewLast);
    // One header row plus the entries of the window: 19..37 makes 1 + 37 - 19 + 1 = 20 rows.
    m_Grid.SetRowCount(1 + iNewLast - iNewFirst + 1);
    if (m_Grid.GetRowCount() > 1)
        m_Grid.EnsureVisible(1, m_Grid.GetFixedColumnCount());
    UpdatePageBar();
    StartRequestTimer();
}

// The cursor was moved below the last row: the window slides down by one entry, and stops once the
// list's last entry is in it.
void CIoViewMainWarrantsReport::OnRowPastEnd()
{
    if (m_Page.iTotal == m_Page.iLast + 1)
        return;
    SetVisibleWindow(m_Page.iFirst + 1, m_Page.iLast + 1);
    StartRequestTimer();
}

void CIoViewMainWarrantsReport::OnRowPastStart()
{
    if (m_Page.iFirst <= 0)
        return;
    int iFirst = m_Page.iFirst - 1, iLast = m_Page.iLast - 1;
    // Free space under the last row takes one more row (a blank one until the reply).
    const int iRows = m_Grid.GetRowCount();
    CRect rcClient, rcLast;
    m_Grid.GetClientRect(&rcClient);
    // If at least one row's height is free, the grid grows by a row and the window keeps its old
    // last entry: 5..10 becomes 4..10 instead of 4..9.
    if (iRows > 1 && m_Grid.GetCellRect(iRows - 1, 0, &rcLast) && rcClient.bottom - rcLast.bottom >= m_Grid.GetDefCellHeight()) {
        m_Grid.SetRowCount(iRows + 1);
        // Rows count from 0, so the old row count is the index of the row just added.
        m_Grid.SetRowHeight(iRows, kMwRowHeight);
        ++iLast;
    }
    m_Grid.SetFocusCell(m_Grid.GetRowCount() - 1, 0);
    SetVisibleWindow(iFirst, iLast);
    StartRequestTimer();
}

// ---- replies ---------------------------------------------------------------------------------------

void CIoViewMainWarrantsReport::OnVDataLinkMainMerchPage(int iStart, int iSortKey, int iSortDirection, DWORD dwTotal,
                                                         const CMerchPtrArray& aMerchs)
{
    const int iTotal = int(dwTotal);
    // An empty or contradictory answer leaves the list as it was instead of clearing it.
    if (iTotal == 0 || aMerchs.GetSize() == 0 || iTotal < int(aMerchs.GetSize()))
        return;
    // Only the answer to the request last sent: one to an older window or sort is dropped.
    if (iStart != m_Req.m_iStart || iSortKey != m_Req.m_iSortKey ||
        (iSortKey != CMmiReqLinkMainMerch::kLinkMainDefaultSort && iSortDirection != m_Req.m_iSortDirection))
        return;
    m_Page.aEntries.Copy(aMerchs);
    // Has to be read before the total is overwritten: the first answer is what can make the page
    // bar necessary.
    const bool bWasEmpty = m_Page.iTotal <= 0;
    m_Page.iTotal = iTotal;
    // A jump leaves the window alone when it is requested; it moves here, to what was delivered. A
    // reply from 40 with 30 entries gives 40..69.
    if (m_bJumpPending && m_iJumpCount != -1)
        SetVisibleWindow(iStart, iStart + int(aMerchs.GetSize()) - 1);
    if (bWasEmpty)
        UpdatePageBar();
    // The window may reach past the end, as the starting window 0..49 does with a list of 12,
    // which becomes 0..11. RebuildRows counts from this range, so it has to follow.
    m_Page.iLast = std::min(m_Page.iLast, iTotal - 1);
    RebuildRows();
    m_Grid.SetRowHeight(0, kMwHeaderHeight);
    m_Grid.SetSortAscending(m_Req.m_iSortDirection == 0);
    m_Grid.SetSortColumn(m_Page.iSortColumn);
    // Row 1 is selected on the first page, unless a refresh of the same page finds the user's
    // own selection there.
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    // Compares with the start of the reply before this one, so m_iLastReplyStart may be updated
    // only after this line.
    const bool bKeepSelection = iStart == m_iLastReplyStart && sel.IsValid() && sel.GetMinRow() >= 1 &&
                                sel.GetMaxRow() < m_Grid.GetRowCount();
    m_iLastReplyStart = iStart;
    if (m_Page.iFirst == 0 && m_Grid.GetRowCount() > 1 && !m_bJumpPending && !bKeepSelection) {
        m_Grid.SetFocusCell(1, std::max(0, m_Grid.GetFixedColumnCount()));
        m_Grid.SetSelectedRange(1, 0, 1, m_Grid.GetColumnCount() - 1);
    }
    // Must come after RebuildRows, since it subscribes whatever the rows now hold.
    RequestVisibleRealtime();
    if (m_bJumpPending && m_iJumpCount != -1) {
        // The jump is finished with this reply; left set, these would pull the window to every
        // later answer and select row 1 again.
        m_bJumpPending = 0;
        m_iJumpCount = -1;
        if (m_Grid.GetRowCount() > 1) {
            m_Grid.SetFocusCell(1, 0);
            m_Grid.SetSelectedRange(1, 0, 1, m_Grid.GetColumnCount() - 1);
            FollowRow(1);
        }
    }
    m_Grid.Refresh();
    UpdatePageBar();
    // Every cell filled anew: the live workbook follows, when there is one (no timer without).
    if (m_hWnd && FindGridWorkbook(CLanguage::GetInistance().TranslateText(L"IoViewMainWarrantsReport_1_0", L"认股证主商品")))
        SetTimer(kTimerExcel, 500, nullptr);
}

// Fits the grid to the entries at hand. It takes the smallest of window size, entries left in the
// list and entries received: window 90..110 of 100 with 10 received gives min(21, 10, 10) = 10
// rows and the header.
void CIoViewMainWarrantsReport::RebuildRows()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    int n = 0;
    if (m_Page.IsValid()) {
        n = m_Page.iLast - m_Page.iFirst + 1;
        n = std::min({n, m_Page.iTotal - m_Page.iFirst, int(m_Page.aEntries.GetSize())});
        n = std::max(0, n);
    }
    // GetRowMerch trusts no row beyond this number, whatever row count the grid is given later.
    m_iRowsFilled = n;
    m_Cache.Clear();
    m_Grid.SetRowCount(1 + n);
    for (int r = 1; r <= n; ++r)
        m_Grid.SetRowHeight(r, kMwRowHeight);
}

// Row 1 is entry 0 of the loaded page. Null for the header and for rows without an entry, so
// callers have to check the result.
CMerch* CIoViewMainWarrantsReport::GetRowMerch(int iRow) const
{
    // Rows added since the last reply (a row towards the start) stay blank until the next.
    const int i = iRow - 1;
    return i >= 0 && i < m_iRowsFilled && i < int(m_Page.aEntries.GetSize()) ? m_Page.aEntries[i] : nullptr;
}

void CIoViewMainWarrantsReport::GetDispInfo(GV_ITEM& item)
{
    // The header's lParam carries the server's sort key for the column, or -1 where the server
    // cannot sort by it.
    if (item.row == 0) {
        if (item.col >= 0 && item.col < int(m_aHeads.GetSize())) {
            const T_HeadInfo& h = m_aHeads[item.col];
            item.strText = CLanguage::GetInistance().TranslateText(h.m_StrHeadNameCn, h.m_StrHeadNameCn);
            int iKey = -1;
            item.lParam = GetServerSortKey(h.m_eReportHeader, iKey) ? iKey : -1;
            item.nFormat = h.m_eReportHeader <= 2 ? 0x824 : 0x826;
            item.crFgClr = GetIoViewColor(E_SysColor(11));
        }
        return;
    }
    CMerch* pMerch = GetRowMerch(item.row);
    item.lParam = pMerch ? LPARAM(item.row) : LPARAM(-1);
    if (!pMerch) {
        item.strText = L" ";
        return;
    }
    const int iType = ColumnType(item.col);
    T_ReportCellValue fresh;
    // The cache is keyed by merchandise and column type, not by row, so type 0 goes round it and
    // is computed at each request.
    const T_ReportCellValue* pCell = iType == 0 ? nullptr : m_Cache.Find(pMerch, iType);
    if (!pCell) {
        ComputeCell(item.row, pMerch, iType, fresh);
        if (iType != 0)
            m_Cache.Update(pMerch, iType, fresh);
        pCell = &fresh;
    }
    item.strText = pCell->strText;
    // Only the mark bit is taken over; the grid's own state bits in the item stay as they are.
    item.nState |= pCell->nState & GVIS_MARKTEXT;
    item.strMarkText = pCell->strMarkText;
    item.strTipText = pCell->strTipText;
    item.iImage = pCell->iImage;
    item.nFormat = pCell->nFormat;
    item.crFgClr = pCell->crFgClr;
    item.crBkClr = pCell->crBkClr;
    // FLT_MAX marks a cell without a number, so it cannot be taken for a real value such as 0.
    item.fCompare = pCell->bNumeric ? pCell->fValue : FLT_MAX;
}

void CIoViewMainWarrantsReport::ComputeCell(int iRow, CMerch* pMerch, int iType, T_ReportCellValue& cell)
{
    T_DerivCellContext ctx;
    ctx.pView = this;
    // The first entry counts from 0 and grid rows from 1, so their sum is the one-based position:
    // row 1 of a window starting at 20 is number 21.
    ctx.iShowRowNo = m_Page.iFirst + iRow;  // the position in the whole list
    if (IsIndexColumnType(iType) || (iType >= 127 && iType <= 151) || (iType >= 155 && iType <= 169)) {
        // Until the merchandise's values arrive the cell keeps what it showed.
        if (!ComputeIndexCell(pMerch, iType, cell))
            if (const T_ReportCellValue* pOld = m_Cache.Find(pMerch, iType))
                cell = *pOld;
        return;
    }
    GetDerivativeCellValue(ctx, pMerch, iType, cell);
    // After the value is computed, because the mark's tip is built from the cell's text.
    if (iType == 2)
        ComputeNameMark(pMerch, cell);
}

// These types decide whether RequestVisiblePlugin sends anything; ComputeCell also sends the
// ranges 127 to 151 and 155 to 169 to ComputeIndexCell.
bool CIoViewMainWarrantsReport::IsIndexColumnType(int iType)
{
    return iType == 73 || iType == 74 || iType == 127 || iType == 175;
}

// Null until the first answer for this merchandise. The pointer leads into the map, where later
// answers overwrite the entry in place.
const T_MerchIndexItem* CIoViewMainWarrantsReport::FindIndexData(const CMerch* pMerch) const
{
    auto it = m_mapIndexData.find(pMerch);
    return it == m_mapIndexData.end() ? nullptr : &it->second;
}

const T_MainMasukura* CIoViewMainWarrantsReport::FindPushData(const CMerch* pMerch) const
{
    auto it = m_mapPushData.find(pMerch);
    return it == m_mapPushData.end() ? nullptr : &it->second;
}

// Fills the cell from the stored index or push data. False means there is nothing usable yet, and
// ComputeCell then falls back to the cached value.
bool CIoViewMainWarrantsReport::ComputeIndexCell(CMerch* pMerch, int iType, T_ReportCellValue& cell)
{
    if (iType >= 155 && iType <= 169) {
        const T_MainMasukura* pPush = FindPushData(pMerch);
        if (!pPush)
            return false;
        // Types 155 to 169 stand for consecutive values: 157 is the third, kMasukuraFirstValue +
        // 2.
        const int k = kMasukuraFirstValue + iType - 155;
        const double x = pPush->Value(k);
        cell.nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        // The deal counts are plain numbers, the amounts and shares carry their mark.
        if (T_MainMasukura::IsIntValue(k))
            cell.strText = Float2String(x, 0, !CReportScheme::IsFuture(GetMerchKind(pMerch)), true, false);
        else
            cell.strText = Float2SymbolString(x, 0, 2, true, true, false, false);
        cell.fValue = float(x);
        cell.bNumeric = 1;
        return true;
    }
    const T_MerchIndexItem* pIndex = FindIndexData(pMerch);
    if (!pIndex)
        return false;
    cell.nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    auto Symbol = [&cell](double x) {
        cell.strText = Float2SymbolString(x, 0, 2, true, true, false, false);
        cell.fValue = float(x);
        cell.bNumeric = 1;
    };
    if (iType == 73 || iType == 74) {
        const int n = int(pIndex->m_aValues[iType - 73]);
        // The signal value indexes both arrays, so picture and label have to stay in the same
        // order: 0 is picture 727 with its label, 2 is 726. The picture ids do not rise with the
        // value.
        static const int kImages[] = {727, 728, 726, 729};
        static const wchar_t* const kLabels[] = {L"买入", L"卖出", L"持有", L"观望"};
        // A value outside 0..3 has no label; the cell keeps what it showed.
        if (n < 0 || n > 3)
            return false;
        // The picture with its label beside it; the label also reads without the picture.
        cell.iImage = SignalImageIndex(kImages[n]);
        cell.strText = kLabels[n];
        cell.strTipText = kLabels[n];
        cell.nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        cell.fValue = float(n);
        cell.bNumeric = 1;
        return true;
    }
    if (iType >= 127 && iType <= 151) {
        // Type 127 reads value 2 and type 151 value 26.
        Symbol(pIndex->m_aValues[iType - 125]);
        return true;
    }
    if (iType == 175) {
        // Without finance data the divisor is 0 and the cell shows 0 instead of dividing. Values
        // of 30 and 20 over 1000 shares give (30 + 20) / 1000 * 100 = 5.
        const double fShares = pMerch->m_pFinanceData ? pMerch->m_pFinanceData->GetWord(11) : 0.0;
        Symbol(fShares != 0 ? (pIndex->m_aValues[5] + pIndex->m_aValues[11]) / fShares * 100 : 0.0);
        return true;
    }
    return false;
}

// Adds the user's mark to a name cell that is already filled. Without a mark the cell stays
// unchanged, and only a text mark replaces the tip, with name and code.
void CIoViewMainWarrantsReport::ComputeNameMark(CMerch* pMerch, T_ReportCellValue& cell)
{
    T_MarkData Mark;
    if (!CMarkManager::Instance().QueryMark(pMerch, Mark) || Mark.m_eType == EMT_Count)
        return;
    cell.nState |= GVIS_MARKTEXT;
    cell.strMarkText = Mark.m_StrTip;
    if (Mark.m_eType == EMT_Text)
        cell.strTipText.Format(CLanguage::GetInistance().TranslateText(L"IoViewReport_4756_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                               LPCWSTR(cell.strText), LPCWSTR(pMerch->GetCode()));
}

void CIoViewMainWarrantsReport::RequestVisiblePlugin()
{
    bool bIndexColumns = false;
    for (int c = 0; c < int(m_aHeads.GetSize()); ++c)
        bIndexColumns |= IsIndexColumnType(ColumnType(c));
    // Works on the list that RequestVisibleRealtime has just filled, so it has to be called after
    // it. Without an index column the two requests would fetch values that nothing shows.
    if (!bIndexColumns || m_aSmartAttendMerchs.IsEmpty())
        return;
    CMmiReqMerchIndex Index;
    CMmiReqPushPlugInMerchData Push(EPPTMainMasukura);
    Push.m_uKeyType = 1;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        const CMerch* p = m_aSmartAttendMerchs[i].m_pMerch;
        AddPluginRequestMerch(Index, p->GetMarketId(), p->GetCode());
        AddPushRequestMerch(Push, p->GetMarketId(), p->GetCode(), 1);
    }
    DoRequestViewData(Index, 0, 1);
    DoRequestViewData(Push, 0, 1);
}

void CIoViewMainWarrantsReport::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (const auto* pIndex = PluginCast<CMmiRespMerchIndex>(pResp)) {
        for (INT_PTR i = 0; i < pIndex->m_aItems.GetSize(); ++i) {
            const T_MerchIndexItem& Item = pIndex->m_aItems[i];
            CMerch* pMerch = ConvertMerchKeyToMerch(Item.m_iMarketId, Item.m_StrMerchCode);
            if (!pMerch)
                continue;
            // Kept even if the merchandise is no longer listed: RedrawMerchRow then does nothing,
            // and the value is at hand when the row comes back into the window.
            m_mapIndexData[pMerch] = Item;
            RedrawMerchRow(pMerch);
        }
        return;
    }
    if (const auto* pPush = PluginCast<CMmiRespMainMasukura>(pResp)) {
        for (INT_PTR i = 0; i < pPush->m_aItems.GetSize(); ++i) {
            const T_MainMasukura& Item = pPush->m_aItems[i];
            CMerch* pMerch = ConvertMerchKeyToMerch(Item.m_iMarketId, Item.m_StrMerchCode);
            if (!pMerch)
                continue;
            m_mapPushData[pMerch] = Item;
            RedrawMerchRow(pMerch);
        }
    }
}

void CIoViewMainWarrantsReport::OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld)
{
    CMerch* pMerch = ConvertMerchKeyToMerch(int(iMarketId), StrCode);
    if (!pMerch)
        return;
    // A numbered mark set again in its place changes nothing shown.
    T_MarkData Mark;
    // Text marks are left out of this shortcut, because the text can differ although the type is
    // the same.
    if (CMarkManager::Instance().QueryMark(pMerch, Mark) && Mark.m_eType == MarkOld.m_eType && Mark.m_eType != EMT_Text)
        return;
    RedrawMerchRow(pMerch);
}

// Rebuilds the list of followed merchandise from the rows now filled and requests their data. It
// runs after each accepted reply and every 5 s, so it must stand being repeated with the same
// rows.
void CIoViewMainWarrantsReport::RequestVisibleRealtime()
{
    m_aSmartAttendMerchs.RemoveAll();
    // Finance columns need the merchandise's finance file as well.
    bool bFinance = false;
    for (int c = 0; c < int(m_aHeads.GetSize()) && !CReportScheme::IsFuture(kReportType); ++c) {
        const int t = ColumnType(c);
        bFinance |= (t >= 76 && t <= 88) || t == 175;
    }
    CMmiReqRealtimePrice Req;
    bool bFirst = true;
    const int n = std::max(0, m_Grid.GetRowCount() - 1);
    for (int r = 1; r <= n; ++r) {
        CMerch* p = GetRowMerch(r);
        if (!p)
            continue;
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(p, bFinance ? 9 : 8));
        // All rows travel in one request: the first fills the request's own fields, the others are
        // appended to m_aMerchMore.
        if (bFirst) {
            Req.m_iMarketId = p->GetMarketId();
            Req.m_StrMerchCode = p->GetCode();
            bFirst = false;
        } else {
            Req.m_aMerchMore.Add(p->GetKey());
        }
    }
    // No row holds merchandise, so there is nothing to ask for.
    if (bFirst)
        return;
    DoRequestViewData(Req, 0, 1);
    RequestVisiblePlugin();
    CMmiReqPublicFile File;
    File.m_ePublicFileType = E_PublicFileType(1);
    // The finance file is requested for one merchandise at a time; the first request that fails
    // ends the loop, and the next 5 s round starts it over.
    for (INT_PTR i = 0; bFinance && i < m_aSmartAttendMerchs.GetSize(); ++i) {
        File.m_iMarketId = m_aSmartAttendMerchs[i].m_pMerch->GetMarketId();
        File.m_StrMerchCode = m_aSmartAttendMerchs[i].m_pMerch->GetCode();
        if (!DoRequestViewData(File, 0, 1))
            break;
    }
    // Called last, when m_aSmartAttendMerchs is complete.
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

// Every live update ends here. It looks for the merchandise among the filled rows, recomputes its
// cells and repaints those that differ from the cache; merchandise not listed costs just the
// search.
void CIoViewMainWarrantsReport::RedrawMerchRow(CMerch* pMerch)
{
    if (!pMerch || !m_Grid.GetSafeHwnd())
        return;
    const int n = std::min(m_iRowsFilled, int(m_Page.aEntries.GetSize()));
    for (int i = 0; i < n && i + 1 < m_Grid.GetRowCount(); ++i) {
        if (m_Page.aEntries[i] != pMerch)
            continue;
        // Only the cells shown whose text or colours changed are repainted.
        const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
        const int iFixedCols = m_Grid.GetFixedColumnCount();
        for (int c = 0; c < int(m_aHeads.GetSize()); ++c) {
            const int iType = ColumnType(c);
            // Frozen columns are outside the scrolling range but stay on show, so they are handled
            // in any case. For a column scrolled out of view the cached value is dropped, and
            // GetDispInfo computes it afresh when it comes into view.
            if (c >= iFixedCols && (c < vis.GetMinCol() || c > vis.GetMaxCol())) {
                m_Cache.Erase(pMerch, iType);
                continue;
            }
            T_ReportCellValue cell;
            ComputeCell(i + 1, pMerch, iType, cell);
            // Update stores the new value and tells whether it differs from the old one.
            if (m_Cache.Update(pMerch, iType, cell))
                m_Grid.DeferRedrawCell(i + 1, c);
        }
        return;
    }
}

void CIoViewMainWarrantsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch) { RedrawMerchRow(pMerch); }

void CIoViewMainWarrantsReport::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType) { RedrawMerchRow(pMerch); }

// Just remembers the merchandise for ToXml; the list shown does not depend on it.
void CIoViewMainWarrantsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    if (pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    m_iMarketIdXml = pMerch ? pMerch->GetMarketId() : iMarketId;
    m_StrCodeXml = pMerch ? pMerch->GetCode() : StrMerchCode;
}

void CIoViewMainWarrantsReport::OnVDataGridHeaderChanged(E_ReportType eType)
{
    if (int(eType) == kReportType)
        BuildColumns();
}

void CIoViewMainWarrantsReport::OnReportSchemeChanged(int iReportType, int)
{
    if (iReportType == kReportType)
        BuildColumns();
}

// ---- sorting ---------------------------------------------------------------------------------------

bool CIoViewMainWarrantsReport::GetServerSortKey(int iColumnType, int& iKey)
{
    static const struct {
        int iType, iKey;
    } kKeys[] = {{1, 72},  {3, 11},  {4, 24},  {5, 10},  {6, 3},   {7, 4},   {8, 12},  {9, 13},  {10, 6},
                 {11, 9},  {12, 14}, {13, 25}, {14, 1},  {15, 0},  {16, 15}, {17, 16}, {24, 17}, {25, 2},
                 {28, 7},  {29, 8},  {69, 27}, {18, 31}, {26, 30}, {27, 29}, {75, 28}, {89, 21}};
    for (const auto& k : kKeys)
        if (k.iType == iColumnType) {
            iKey = k.iKey;
            return true;
        }
    // A regular stretch: type 76 is key 32, type 80 key 36, type 88 key 44.
    if (iColumnType >= 76 && iColumnType <= 88) {
        iKey = iColumnType - 44;
        return true;
    }
    iKey = -1;
    return false;
}

void CIoViewMainWarrantsReport::OnFixedRowClickCB(CCellID& cell)
{
    // Sorting needs the server, so an offline login ignores the click, as does a list without
    // rows.
    if ((m_pAbsCenterManager && m_pAbsCenterManager->IsOfflineLogin()) || !m_Grid.IsValid(cell) ||
        m_Grid.GetRowCount() < 2)
        return;
    m_Grid.SetHeaderSort(FALSE);
    LoadHeadInfo();
    m_Page.iSortColumn = cell.col;
    const int iType = ColumnType(cell.col);
    // A click on these two columns is the direct way back to the server's own order.
    if (iType == 1 || iType == 2) {
        ResetSort();
        return;
    }
    int iKey = -1;
    if (!GetServerSortKey(iType, iKey))
        return;
    m_Req.m_iSortKey = iKey;
    // A new order puts other entries at the same positions, so the view goes back to the start of
    // the list.
    ResetWindowToTop();
    // One cycle for the whole list: descending, ascending, the server's order.
    if (m_Page.iSortState == 0) {
        // The state belongs to the list, not to the column: after a descending sort on one column,
        // a first click on another one sorts that ascending.
        m_Page.iSortState = 2;
        m_Req.m_iSortDirection = 1;
    } else if (m_Page.iSortState == 2) {
        m_Page.iSortState = 1;
        m_Req.m_iSortDirection = 0;
    } else {
        // ResetSort replaces the key stored above and sends the request itself, hence the return.
        ResetSort();
        return;
    }
    RequestPage(false);
}

// Goes back to the server's order. The window stays where the caller left it: the third click of
// the cycle has moved it to the top before, a click on column type 1 or 2 has not.
void CIoViewMainWarrantsReport::ResetSort()
{
    m_Page.iSortState = 0;
    m_Page.iSortColumn = -1;
    m_Req.m_iSortKey = CMmiReqLinkMainMerch::kLinkMainDefaultSort;
    m_Req.m_iSortDirection = 0;
    BuildColumns();
    RequestPage(false);
}

// ---- jumps and following ---------------------------------------------------------------------------

void CIoViewMainWarrantsReport::RequestReportFrom(CMerch* pMerch)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    // The view's own centre manager serves only when there is no main frame.
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : m_pAbsCenterManager;
    if (!pCenter || !pMerch)
        return;
    CMerchPtrArray aMain;
    pCenter->GetMainMerchList(aMain);
    int iIndex = -1;
    for (int i = 0; i < int(aMain.GetSize()); ++i)
        if (aMain[i] == pMerch) {
            iIndex = i;
            break;
        }
    if (iIndex < 0)
        return;
    // Near the end fewer entries are left: index 100 of 110 asks for 10, index 40 for 30.
    const int iCount = std::min(kMwJumpCount, int(aMain.GetSize()) - iIndex);
    // The jump shows the default order from that entry on; the sort goes back to it too.
    m_Req.m_iSortKey = CMmiReqLinkMainMerch::kLinkMainDefaultSort;
    m_Req.m_iSortDirection = 0;
    m_Page.iSortState = 0;
    m_Page.iSortColumn = -1;
    m_Req.m_iStart = iIndex;
    m_Req.m_iCount = iCount;
    // A negative result means the request was not sent, and no jump may stay pending then, or the
    // next ordinary reply would be taken for its answer.
    if (pCenter->RequestData(m_Req) >= 0) {
        m_bJumpPending = 1;
        m_iJumpCount = iCount;
    }
}

void CIoViewMainWarrantsReport::FollowRow(int iRow)
{
    CMerch* pMerch = GetRowMerch(iRow);
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMerch || !pMain)
        return;
    // The warrants view is looked for within the same view group; the second, different search
    // runs only when the first finds nothing.
    CIoViewBase* pView = pMain->FindIoViewInFrame(kMwViewTypeWarrants, nullptr, true, true, GetIoViewGroupId());
    if (!pView)
        pView = pMain->FindIoViewInFrame(kMwViewTypeWarrants, nullptr, false, true, GetIoViewGroupId());
    // DYNAMIC_DOWNCAST gives null both for a missing view and for one of another class, so either
    // case just skips the link.
    if (auto* pWarrants = DYNAMIC_DOWNCAST(CIoViewWarrantsReport, pView)) {
        pWarrants->SetLinkMerch(pMerch);
        // The keyboard stays with this list, so the user can go on through the rows while the
        // other view follows.
        m_Grid.SetFocus();
    }
    if (pMain->FindFirstIoViewInFrame(nullptr, this))
        pMain->OnViewMerchChanged(this, pMerch, this);
}

// Not a pure query: with nothing selected it selects the first visible row. Of several selected
// rows it returns the last.
CMerch* CIoViewMainWarrantsReport::GetSelectedMerch()
{
    if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() <= 1)
        return nullptr;
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    int iRow = sel.IsValid() ? sel.GetMaxRow() : -1;
    if (iRow < 1) {
        const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
        if (!vis.IsValid())
            return nullptr;
        iRow = vis.GetMinRow();
        if (iRow < 1)
            return nullptr;
        m_Grid.SetSelectedRange(iRow, 0, iRow, m_Grid.GetColumnCount() - 1);
    }
    return GetRowMerch(iRow);
}

void CIoViewMainWarrantsReport::OpenSelectedTrend()
{
    CMerch* pMerch = GetSelectedMerch();
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMerch)
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

// Looks within the loaded page, backwards if dwPrev is set. At either end the default order wraps
// round inside that page, so before entry 0 of 5 comes (0 + 5 - 1) % 5 = 4, while a sorted list
// leaves the answer to the base class.
CMerch* CIoViewMainWarrantsReport::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const int n = int(m_Page.aEntries.GetSize());
    for (int k = n - 1; k >= 0; --k) {
        if (m_Page.aEntries[k] != pMerch)
            continue;
        if (dwPrev && k > 0)
            return m_Page.aEntries[k - 1];
        if (!dwPrev && k < n - 1)
            return m_Page.aEntries[k + 1];
        break;
    }
    // The default order wraps around; a sorted list does not.
    if (m_Page.iSortState == 0 && m_Page.iSortColumn < 0)
        for (int k = 0; k < n; ++k)
            if (m_Page.aEntries[k] == pMerch)
                return m_Page.aEntries[dwPrev ? (k + n - 1) % n : (k + 1) % n];
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

// Selects the row of the merchandise the user comes back from, if the loaded page holds it, and
// keeps the focus column. Otherwise the selection stays as it is.
void CIoViewMainWarrantsReport::OnEscBackFrameMerch(CMerch* pMerch)
{
    for (int i = 0; i < int(m_Page.aEntries.GetSize()) && i + 1 < m_Grid.GetRowCount(); ++i) {
        if (m_Page.aEntries[i] != pMerch)
            continue;
        m_Grid.EnsureVisible(i + 1, m_Grid.GetFixedColumnCount());
        m_Grid.SetFocusCell(i + 1, std::max(0, m_Grid.GetFocusCell().col));
        m_Grid.SetSelectedRange(i + 1, 0, i + 1, m_Grid.GetColumnCount() - 1);
        return;
    }
}

// ---- user blocks and grid lines ------------------------------------------------------------------------

bool CIoViewMainWarrantsReport::IsInDefaultUserBlock(const CMerch* pMerch)
{
    CUserBlockManager* pUbm = CUserBlockManager::Instance();
    if (!pMerch || !pUbm)
        return false;
    const CString StrDefault = pUbm->GetUserOptionsBlockName();
    if (StrDefault.IsEmpty())
        return false;
    CArray<T_Block*, T_Block*> aBlocks;
    pUbm->GetBlockByMerch(pMerch, aBlocks);
    for (int i = 0; i < int(aBlocks.GetSize()); ++i)
        if (aBlocks[i] && aBlocks[i]->m_StrName == StrDefault)
            return true;
    return false;
}

// An empty block name stands for the user's default block. Several rows need a confirmation, a
// single one is removed at once.
void CIoViewMainWarrantsReport::DeleteSelectedFromUserBlock(const CString& StrBlock)
{
    CArray<CMerch*, CMerch*> aMerchs;
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    if (sel.IsValid())
        for (int r = std::max(1, sel.GetMinRow()); r <= sel.GetMaxRow(); ++r)
            if (CMerch* p = GetRowMerch(r))
                aMerchs.Add(p);
    if (aMerchs.GetSize() == 0)
        return;
    if (aMerchs.GetSize() > 1) {
        const CString StrText = CLanguage::GetInistance().TranslateText(L"IoViewReport_7523_0", L"您确定要从当前板块中删除这些商品吗？");
        const CString StrCaption = CLanguage::GetInistance().TranslateText(L"IoViewReport_7523_1", L"请确认");
        if (TipsMessageBox(StrText, StrCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    CUserBlockManager* pUbm = CUserBlockManager::Instance();
    const CString StrName = StrBlock.IsEmpty() && pUbm ? pUbm->GetUserOptionsBlockName() : StrBlock;
    if (StrName.IsEmpty() || !pUbm)
        return;
    pUbm->DelMerchFromUserBlock(aMerchs, StrName);
    m_Grid.Refresh();
}

void CIoViewMainWarrantsReport::ToggleGridLine()
{
    m_bShowGridLine = m_bShowGridLine ? 0 : 1;
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.ShowGridLine(m_bShowGridLine ? TRUE : FALSE);
        m_Grid.Refresh();
    }
}

// ---- input ------------------------------------------------------------------------------------------

void CIoViewMainWarrantsReport::OnTimer(UINT_PTR nIDEvent)
{
    // While the flag is off the timers keep running without effect. A request timer is not stopped
    // here, so its page is requested at the first tick after the flag is set.
    if (!m_bShowFlag)
        return;
    if (nIDEvent == kTimerRequest) {
        // Windows timers repeat until they are stopped; this one is meant to fire once for each
        // change of the window.
        KillTimer(kTimerRequest);
        RequestPage(false);
    } else if (nIDEvent == kTimerRealtime) {
        RequestVisibleRealtime();
    } else if (nIDEvent == kTimerExcel) {
        KillTimer(kTimerExcel);
        // A live workbook kept under the view's title follows the grid (nothing when none is open).
        AsyncGridToExcel(&m_Grid, CLanguage::GetInistance().TranslateText(L"IoViewMainWarrantsReport_1_0", L"认股证主商品"),
                         CString(), -1, GetIoViewColor(ESCRise), GetIoViewColor(ESCFall), GetIoViewColor(ESCKeep));
    }
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewMainWarrantsReport::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Other scroll bars are ignored here; the page bar is the one that moves the window.
    if (!pScrollBar || pScrollBar->GetSafeHwnd() != m_XSBPage.GetSafeHwnd())
        return;
    if (nSBCode == SB_LINEUP) {
        PageUpDown(1);
    } else if (nSBCode == SB_LINEDOWN) {
        PageUpDown(-1);
    } else if (nSBCode == SB_THUMBTRACK && m_Page.iTotal > 0) {
        // The thumb gives a percentage: 50 of 200 entries is entry 100, and 100 would be entry
        // 200, which is cut to the last one, 199.
        const int iFirst = std::min(m_Page.iTotal - 1, int(m_Page.iTotal * int(nPos) / 100));
        const int iLast = std::min(m_Page.iTotal - 1, iFirst + std::max(1, m_iRowsPerPage) - 1);
        // Several thumb positions can mean the same entry, as in a short list; no new request is
        // started for them.
        if (iFirst != m_Page.iFirst) {
            SetVisibleWindow(iFirst, iLast);
            m_Grid.SetRowCount(1 + iLast - iFirst + 1);
            StartRequestTimer();
        }
    }
}

BOOL CIoViewMainWarrantsReport::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // One wheel notch is 120. A message moves one page however many notches it reports, so 240
    // still moves one, and a movement under 120 is dropped.
    const int iSteps = zDelta / 120;
    if (iSteps != 0)
        PageUpDown(iSteps > 0 ? 1 : -1);
    return TRUE;
}

// Catches paging keys and the wheel before the focused child gets them, as the grid would
// otherwise scroll only the loaded rows.
BOOL CIoViewMainWarrantsReport::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_NEXT:
            PageUpDown(-1);
            return TRUE;
        case VK_PRIOR:
            PageUpDown(1);
            return TRUE;
        case VK_RETURN:
            // Return opens the chart only when the grid has the focus, so other child windows keep
            // the key.
            if (pMsg->hwnd == m_Grid.GetSafeHwnd()) {
                OpenSelectedTrend();
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    if (pMsg->message == WM_MOUSEWHEEL) {
        // The wheel movement is the signed high word; without the cast to short a turn of -120
        // would arrive as 65416.
        OnMouseWheel(0, short(HIWORD(pMsg->wParam)), CPoint());
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// Handles the grid's notifications by code. Display requests and the context menu are finished
// here, the other codes go on to the base class as well.
BOOL CIoViewMainWarrantsReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr || pHdr->idFrom != kIdMwGrid)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    switch (int(pHdr->code)) {
    case int(GVN_GETDISPINFO):
        GetDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam)->item);
        *pResult = 0;
        return TRUE;
    case int(NM_CLICK):
        if (pGrid->iRow >= 1 && GetRowMerch(pGrid->iRow)) {
            // A click on the frozen code or name columns selects the row too.
            m_Grid.SetFocusCell(pGrid->iRow, std::max(0, pGrid->iColumn));
            m_Grid.SetSelectedRange(pGrid->iRow, 0, pGrid->iRow, m_Grid.GetColumnCount() - 1, TRUE);
            FollowRow(pGrid->iRow);
        }
        break;
    case int(NM_DBLCLK):
        if (pGrid->iRow >= 1 && m_pAbsCenterManager)
            if (CMerch* p = GetRowMerch(pGrid->iRow))
                if (CMainFrame* pMain = CMainFrame::GetGlobal())
                    pMain->ShowMerchChart(33351, p->GetCode(), p->GetMarketId(), 1);
        break;
    case int(NM_RCLICK): {
        CPoint pt;
        ::GetCursorPos(&pt);
        ShowContextMenu(pt);
        *pResult = 0;
        return TRUE;
    }
    case int(GVN_COLUMNWIDTHCHANGED):
        // The new width is saved first and the columns loaded again, so that m_aHeads has it when
        // BuildColumns next sets the widths.
        if (pGrid->iColumn >= 0 && pGrid->iColumn < m_Grid.GetColumnCount()) {
            CReportScheme::Instance()->SaveColumnWidth(kReportType, pGrid->iColumn, m_Grid.GetColumnWidth(pGrid->iColumn));
            LoadHeadInfo();
        }
        break;
    case int(GVN_ROWPASTEND):
        OnRowPastEnd();
        break;
    case int(GVN_ROWPASTSTART):
        OnRowPastStart();
        break;
    default:
        break;
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

void CIoViewMainWarrantsReport::ShowContextMenu(CPoint ptScreen)
{
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    auto T = [](const wchar_t* key, const wchar_t* text) { return CLanguage::GetInistance().TranslateText(key, text); };
    AppendCommonHeadMenu(&Menu, true);
    // GetSelectedMerch selects a row if none is, so the commands chosen from the menu have one to
    // work on.
    if (IsInDefaultUserBlock(GetSelectedMerch()))
        Menu.AppendMenu(MF_STRING, kCmdDeleteUserStock, T(L"IoViewBase_2006_0", L"删除自选股"));
    else
        Menu.AppendMenu(MF_STRING, 35146, T(L"IoViewBase_2005_0", L"加入到自选 ALT+Z"));
    Menu.AppendMenu(MF_STRING, 35149, T(L"IoViewBase_1885_0", L"加入自选板块 CTRL+Z"));
    Menu.AppendMenu(MF_STRING, 35148, T(L"IoViewBase_1886_0", L"从板块删除 ALT +D"));
    Menu.AppendMenu(MF_SEPARATOR);
    Menu.AppendMenu(MF_STRING, 34016, T(L"IoViewBase_2001_0", L"打开"));
    Menu.AppendMenu(MF_STRING, 46075, T(L"IoViewBase_2002_0", L"设置条件预警"));
    Menu.AppendMenu(MF_STRING, kCmdExport, T(L"IoViewReport_1538_0", L"导出数据"));
    Menu.AppendMenu(MF_STRING, kCmdSyncExcel, T(L"IoViewReport_1539_0", L"同步到Excel"));
    Menu.AppendMenu(MF_SEPARATOR);
    CNewMenu Mark;
    Mark.CreatePopupMenu();
    Mark.AppendMenu(MF_STRING, 46012, T(L"IoViewBase_1893_0", L"取消标记"));
    Mark.AppendMenu(MF_SEPARATOR);
    Mark.AppendMenu(MF_STRING, 46013, T(L"IoViewBase_1895_0", L"标记文字\tCtrl+Q"));
    static const wchar_t* kMarks[] = {L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
    // Text key and command id rise together: i = 0 gives IoViewBase_1896_0 and 46014, i = 5 gives
    // IoViewBase_1901_0 and 46019, right before the 46020 used below.
    for (int i = 0; i < 6; ++i) {
        CString StrKey;
        StrKey.Format(L"IoViewBase_%d_0", 1896 + i);
        Mark.AppendMenu(MF_STRING, 46014 + i, T(StrKey, kMarks[i]));
    }
    Mark.AppendMenu(MF_SEPARATOR);
    Mark.AppendMenu(MF_STRING, 46020, T(L"IoViewBase_1903_0", L"标记管理"));
    // The popup belongs to the parent menu from here on. Detach keeps the local object's
    // destructor from destroying it while the parent still uses it.
    Menu.AppendMenu(MF_POPUP, UINT_PTR(Mark.Detach()), T(L"IoViewBase_1891_0", L"标记当前商品"));
    Menu.AppendMenu(MF_SEPARATOR);
    Menu.AppendMenu(MF_STRING, kCmdToggleGridLine,
                    m_bShowGridLine ? T(L"IoViewReport_1909_0", L"隐藏网格线") : T(L"IoViewReport_1913_0", L"显示网格线"));
    Menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&Menu);
    CWnd* pMain = AfxGetMainWnd();
    // The chosen command goes to the application's main window; this view receives it directly
    // only when there is none.
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, pMain ? pMain : this);
}

BOOL CIoViewMainWarrantsReport::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kCmdToggleGridLine:
        ToggleGridLine();
        return TRUE;
    case kCmdDeleteUserStock:
        // The empty name selects the default block.
        DeleteSelectedFromUserBlock(CString());
        return TRUE;
    case kCmdExport:
        ExportGridToCSV(&m_Grid, nullptr,
                        CLanguage::GetInistance().TranslateText(L"IoViewMainWarrantsReport_1_0", L"认股证主商品"), 1, 0);
        return TRUE;
    case kCmdSyncExcel: {
        T_Block Block;
        Block.m_StrName = L"认股证主商品";
        Block.m_iHeadType = kReportType;
        // Takes the rows followed since the last subscription, that is the merchandise of the
        // current window and not the whole list.
        for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
            if (CMerch* pMerch = m_aSmartAttendMerchs[i].m_pMerch)
                Block.m_aMerchs.Add(pMerch);
        if (!Block.m_aMerchs.IsEmpty())
            if (CIoViewSyncExcel* pSync = CIoViewSyncExcel::GetInstance())
                pSync->AddSyncBlock(Block);
        return TRUE;
    }
    // These two commands are taken as handled without any action, so the base class does not see
    // them.
    case 33480:
    case 33481:
        return TRUE;
    case 32779:
        // Passed on by posting to the active host view, so it runs after this handler has
        // returned.
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            if (CWnd* pHost = pMain->GetActiveHostView())
                pHost->PostMessage(WM_COMMAND, 32779, 0);
        return TRUE;
    default:
        break;
    }
    return CIoViewBase::OnCommand(wParam, lParam);
}

// ---- persistence, activation, skin -------------------------------------------------------------------

bool CIoViewMainWarrantsReport::FromXml(TiXmlElement* pElement)
{
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(pszType) != GetIoViewXmlName())
        return false;
    int iMarketId = -1;
    if (const char* psz = pElement->Attribute(GetXmlElementAttrMarketId()))
        iMarketId = std::atoi(psz);
    CString StrCode;
    if (const char* psz = pElement->Attribute(GetXmlElementAttrMerchCode()))
        StrCode = CString(CA2W(psz, CP_UTF8));
    if (const char* psz = pElement->Attribute("SHOWGRIDVERTSCROOL"))
        m_bShowPageBar = std::atoi(psz);
    if (const char* psz = pElement->Attribute("autoSizeCol"))
        m_bAutoSizeCol = std::atoi(psz);
    // The view may already have its grid when settings are loaded, so the lines are switched at
    // once; otherwise OnCreate applies the stored value.
    if (const char* psz = pElement->Attribute("SHOWGRIDLINE")) {
        m_bShowGridLine = std::atoi(psz) != 0 ? 1 : 0;
        if (m_Grid.GetSafeHwnd())
            m_Grid.ShowGridLine(m_bShowGridLine ? TRUE : FALSE);
    }
    if (const char* psz = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID()))
        SetBindRelativeViewId(CString(CA2W(psz, CP_UTF8)));
    // Stays null without a centre manager or a code, and the plain market id and code are passed
    // along with it.
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager && !StrCode.IsEmpty())
        m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}

CString CIoViewMainWarrantsReport::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    // Returns the UTF-8 text by value; the temporary string lives to the end of the statement,
    // long enough for SetAttribute to copy from c_str().
    auto U8 = [](const CString& s) { return std::string(CW2A(s, CP_UTF8)); };
    Element.SetAttribute(GetXmlElementAttrIoViewType(), U8(GetIoViewXmlName()).c_str());
    Element.SetAttribute(GetXmlElementAttrBindRelavtiveViewID(), U8(ToBindViewIdString()).c_str());
    // The attribute names written here and read in FromXml have to stay the same, or a saved
    // setting falls back to its default on loading.
    Element.SetAttribute("SHOWGRIDVERTSCROOL", m_bShowPageBar);
    Element.SetAttribute("autoSizeCol", m_bAutoSizeCol);
    Element.SetAttribute("SHOWGRIDLINE", m_bShowGridLine);
    Element.SetAttribute("TABNAME", U8(m_StrTabName).c_str());
    Element.SetAttribute("TABTRADNAME", U8(m_StrTabTradName).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(), U8(m_StrCodeXml).c_str());
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_iMarketIdXml);
    return FinishIoViewXml(Element);
}

void CIoViewMainWarrantsReport::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    RequestLastIgnoredReqData();
    // With the focus on the grid, Return and the paging keys work as soon as the view is active.
    if (m_Grid.GetSafeHwnd())
        m_Grid.SetFocus();
}

void CIoViewMainWarrantsReport::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    if (m_Grid.GetSafeHwnd())
        m_Grid.Invalidate(FALSE);
}

// The headings are translated when the grid asks for them, so rebuilding the columns is enough to
// show changed texts.
bool CIoViewMainWarrantsReport::UiNotifyUpdate()
{
    BuildColumns();
    return true;
}

void CIoViewMainWarrantsReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (!m_Grid.GetSafeHwnd())
        return;
    // Cached cells hold their colours, so without this the old skin's colours would stay until
    // each value changed.
    m_Cache.Clear();
    if (int(eUpdate) == 1) {
        m_Grid.Refresh();
        return;
    }
    if (int(eUpdate) != 0 && int(eUpdate) != 2)
        return;
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_Grid.GetDefaultCell(bRow, bCol))
                p->SetFont(GetIoViewFont(E_SysFont(bRow && bCol ? 2 : 0)));
    // Set before RecalcLayout, which divides the grid's height by it to get the rows per page.
    m_Grid.SetDefCellHeight(kMwRowHeight);
    RecalcLayout();
    if (m_bAutoSizeCol)
        BuildColumns();
    // The layout may have changed the window, so the page is requested again, forced, even if it
    // is the same as before.
    RequestPage(true);
    Invalidate();
}
