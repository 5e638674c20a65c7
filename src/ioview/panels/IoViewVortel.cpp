/*
 * Shows the merchandise of a block as a sorted table, one page at a time. The pager holds the
 * member list, the current page and the sort; a column the server can sort by is requested page by
 * page, any other is sorted here. Both ways end in SetRows, which rebuilds the rows, fills them
 * and asks for current prices. A server answer is accepted just when its id is that of the last
 * request. Rows are tied to merchandise, and header cells to column codes, through the item data
 * of the grid, and clicks, pushes and sorting all rely on that.
 */
#include "ioview/panels/IoViewVortel.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/chart/IoViewChart.h"
#include "ioview/panels/MerchFieldLess.h"
#include "ioview/price/MerchFieldReader.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"
#include "stores/ReportHeaderChanged.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewVortel, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewVortel, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

constexpr UINT kVortelCellFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// The server's sort key of a column code; false when the server cannot sort by it.
bool VortelServerKey(int iCode, int& iKey)
{
    // Both conditions count: a key of 73 is refused even when GetServerSortKey reports success,
    // and the column is then sorted locally. iKey is written in either case, so use it only after
    // a true result.
    bool bOk = false;
    iKey = CIoViewReport::GetServerSortKey(iCode, bOk);
    return bOk && iKey <= 72;
}

}  // namespace

// ---- the pager --------------------------------------------------------------------------------

void CIoViewVortel::CBlockPager::SetBlock(int iBlockId)
{
    // Everything is reset before the lookup, so an unknown block leaves an empty pager with its
    // timer stopped. Clearing the request id also keeps a late answer for the previous block from
    // matching.
    m_iBlockId = m_iFirst = m_iRows = m_iLastRequestId = 0;
    m_aMerchs.RemoveAll();
    m_iMerchCount = 0;
    if (m_pOwner->GetSafeHwnd())
        m_pOwner->KillTimer(kTimerPage);
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(iBlockId) : nullptr;
    if (!pBlock)
        return;
    // A copy, because a local sort reorders this array and the block's own member order must not
    // change with it.
    m_aMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
    m_iMerchCount = int(m_aMerchs.GetSize());
    m_iBlockId = iBlockId;
    m_iFirst = 0;
    // A block smaller than a page gets a short page: 12 members with a page size of 20 give 12
    // rows.
    m_iRows = std::min(m_iMerchCount, m_iPageSize);
    // Comes after the page is set, since it requests or shows that page at once. The sort of the
    // previous block carries over; a direction of 0 becomes 1, ascending.
    SetSortField(m_iSortColumn, m_iDirection == 2);
    if (m_pOwner->GetSafeHwnd())
        m_pOwner->SetTimer(kTimerPage, kTimerPageMs, nullptr);
}

// The page must be non-empty and lie within the member list. With 45 members and a page size of
// 20, first 40 with 5 rows passes (40 + 5 <= 45), while 40 with 20 rows fails. An empty block has
// 0 rows and is never valid, so nothing is requested or shown for it.
bool CIoViewVortel::CBlockPager::IsPageValid() const
{
    return m_iRows > 0 && m_iRows <= m_iMerchCount && m_iRows <= m_iPageSize && m_iFirst + m_iRows <= m_iMerchCount;
}

bool CIoViewVortel::CBlockPager::IsServerSortable() const
{
    int iKey = 0;
    return IsActive() && IsPageValid() && VortelServerKey(m_iSortColumn, iKey) && m_iDirection >= 0 && m_iDirection <= 2;
}

// Called on a sort, on a scroll, on each tick of the page timer and from RequestViewData. For a
// column the server cannot sort by it does nothing, so the timer leaves locally sorted pages
// alone.
void CIoViewVortel::CBlockPager::RequestPage()
{
    if (!IsActive() || !IsServerSortable())
        return;
    int iKey = 0;
    VortelServerKey(m_iSortColumn, iKey);
    CMmiReqBlockReport Req;
    Req.m_iBlockId = m_iBlockId;
    Req.m_eMerchReportField = E_MerchReportField(iKey);
    Req.m_bDescSort = m_iDirection == 2;
    Req.m_iStart = m_iFirst;
    Req.m_iCount = m_iRows;
    int iId = 0;
    // The id is replaced only when the request went out. After a failed send the earlier request
    // stays the one whose answer is accepted.
    if (m_pOwner->SendPageRequest(Req, iId))
        m_iLastRequestId = iId;
}

void CIoViewVortel::CBlockPager::ShowLocalPage()
{
    if (!IsPageValid())
        return;
    CArray<CMerch*, CMerch*> aPage;
    for (int i = m_iFirst; i < m_iFirst + m_iRows && i < int(m_aMerchs.GetSize()); ++i)
        aPage.Add(m_aMerchs[i]);
    // The -1 stands where a server answer would pass its request id; a local page has none.
    m_pOwner->SetRows(-1, m_iBlockId, aPage);
    m_pOwner->SetSortIndicator(m_iSortColumn, m_iDirection == 2);
}

// Keeps m_iFirst, so a new sort stays on the same page number of the new order. For a server
// column the old rows remain until the answer arrives.
void CIoViewVortel::CBlockPager::SetSortField(int iColumnCode, bool bDescending)
{
    m_iSortColumn = iColumnCode;
    m_iDirection = bDescending ? 2 : 1;
    int iKey = 0;
    if (VortelServerKey(iColumnCode, iKey)) {
        RequestPage();
        return;
    }
    CMerch** pBegin = m_aMerchs.GetData();
    // The whole member list is sorted, not just the page, so that paging walks through one
    // continuous order. The second argument of the comparison is 1 for ascending and 0 for
    // descending.
    std::sort(pBegin, pBegin + m_aMerchs.GetSize(), T_MerchFieldLess(iColumnCode, bDescending ? 0 : 1));
    ShowLocalPage();
}

// Moves by whole pages. With 45 members and a page size of 20, scrolling down goes from 0 to 20 to
// 40 and stops there, because 40 + 20 is not below 45; scrolling up stops at 0.
void CIoViewVortel::CBlockPager::Scroll(bool bUp)
{
    if (!IsActive())
        return;
    if (bUp)
        m_iFirst = std::max(0, m_iFirst - m_iPageSize);
    else if (m_iFirst + m_iPageSize < m_iMerchCount)
        m_iFirst += m_iPageSize;
    // Recomputed after each move, as the last page can be short: at first row 40 of 45 it gives
    // min(20, 5) = 5. A stale count would make IsPageValid fail.
    m_iRows = std::max(0, std::min(m_iPageSize, m_iMerchCount - m_iFirst));
    m_iFirst = std::max(0, m_iFirst);
    if (IsServerSortable())
        RequestPage();
    else
        ShowLocalPage();
}

// ---- the view ------------------------------------------------------------------------------------

CIoViewVortel::CIoViewVortel() : m_Pager(this) {}

CIoViewVortel::~CIoViewVortel() = default;

// Gives the communication id of the first node, by which the answer is recognised. On failure
// iRequestId is left as it was.
bool CIoViewVortel::SendPageRequest(const CMmiReqBlockReport& Req, int& iRequestId)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : nullptr;
    CRequestService* pService = pCenter ? pCenter->GetRequestService() : nullptr;
    CReqNodeArray aNodes;
    if (!pService || !pService->RequestData(Req, aNodes, 0, -1) || aNodes.IsEmpty())
        return false;
    iRequestId = aNodes[0].m_iCommunicationId;
    return true;
}

void CIoViewVortel::SendRealtimeRequest(CMmiReqRealtimePrice& Req)
{
    DoRequestViewData(Req, 0, 1);
}

void CIoViewVortel::OpenKLine(CMerch* pMerch, const CArray<CMerch*, CMerch*>& aMerchs)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain || !pMerch)
        return;
    // The chart has to be shown first: the loop below takes the active MDI frame as the one
    // holding it and hands the list to the charts in that frame.
    pMain->ShowMerchChart(33352, pMerch->m_MerchInfo.m_StrMerchCode, pMerch->m_MerchInfo.m_iMarketId, 0);
    CMDIChildWnd* pFrame = pMain->MDIGetActive();
    for (int i = 0; i < int(pMain->m_aIoViews.GetSize()); ++i) {
        auto* pChart = dynamic_cast<CIoViewChart*>(pMain->m_aIoViews[i]);
        if (pChart && pChart->GetSafeHwnd() && pChart->GetParentFrame() == pFrame) {
            CArray<CMerch*, CMerch*> aCopy;
            aCopy.Copy(aMerchs);
            pChart->SetNextMerchs(aCopy);
        }
    }
}

int CIoViewVortel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A view created without a center manager takes the one of the main frame, before the base
    // class and the setup below run.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    m_XSBVert.Create(SBS_VERT | WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kVertBarId);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kHorzBarId);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);
    m_GridCtrl.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridCtrl.SetIoViewBase(this);
    m_GridCtrl.SetTextColor(RGB(160, 160, 160));
    m_GridCtrl.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_GridCtrl.GetDefaultCell(bRow, bCol))
                p->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    m_GridCtrl.EnablePolygonCorner(FALSE);
    m_GridCtrl.SetHeaderSort(TRUE);
    // Registers this view for the grid's callbacks, through which a header click reaches
    // OnFixedRowClickCB.
    m_GridCtrl.SetUserCB(this);
    m_GridCtrl.ShowGridLine(FALSE);
    m_GridCtrl.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_GridCtrl.SetRowHeightFixed(TRUE);
    m_GridCtrl.SetSingleRowSelection(FALSE);
    m_GridCtrl.SetFixedRowCount(1);
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_GridCtrl.GetDefaultCell(bRow, bCol))
                p->SetFont(GetIoViewFont(E_SysFont(!bRow && !bCol ? 2 : 0)));
    m_GridCtrl.SetAutoHideFragmentaryCell(FALSE);
    // As owner of both bars the grid receives their scrolling, and SetScrollBar tells the grid
    // which bars to drive; both directions are needed.
    m_XSBVert.SetOwnerWnd(&m_GridCtrl);
    m_XSBHorz.SetOwnerWnd(&m_GridCtrl);
    m_GridCtrl.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    BuildHeader();
    return 0;
}

void CIoViewVortel::OnDestroy()
{
    CIoViewBase::OnDestroy();
    KillTimer(kTimerPage);
}

// Column c belongs to kColumnCodes[c], and the code is also stored as item data of the header
// cell. ColumnOfCode, the header click and the server answer read it back from there, so it must
// be set for every column.
void CIoViewVortel::BuildHeader()
{
    m_GridCtrl.SetColumnCount(int(std::size(kColumnCodes)));
    // The grid needs at least one row before that row can be made the fixed header.
    if (m_GridCtrl.GetRowCount() < 1)
        m_GridCtrl.SetRowCount(1);
    m_GridCtrl.SetFixedRowCount(1);
    for (int c = 0; c < int(std::size(kColumnCodes)); ++c) {
        const CString StrName = CReportScheme::GetReportHeaderCnName(kColumnCodes[c]);
        m_GridCtrl.SetItemText(0, c, CLanguage::GetInistance().TranslateText(StrName, StrName));
        m_GridCtrl.SetItemData(0, c, kColumnCodes[c]);
        m_GridCtrl.SetItemFormat(0, c, kVortelCellFormat);
        // The report scheme's width of the column (no auto-sizing: rows come and go a page at a time).
        const int iWidth = CReportScheme::GetReportColDefaultWidth(kColumnCodes[c]);
        // Narrow columns are widened to 60: a scheme width of 45 becomes 60, one of 90 stays.
        m_GridCtrl.SetColumnWidth(c, std::max(iWidth, 60));
    }
}

// Returns -1 for a code that has no column. SetSortIndicator passes that on as the sort column,
// and OnMouseWheel then does not page.
int CIoViewVortel::ColumnOfCode(int iCode) const
{
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
        if (int(m_GridCtrl.GetItemData(0, c)) == iCode)
            return c;
    return -1;
}

void CIoViewVortel::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the window is being created, before the grid exists.
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // Leaves a border of 4 pixels around the grid, in which the frame drawn by OnPaint stays
    // visible.
    rc.DeflateRect(4, 4);
    m_GridCtrl.MoveWindow(rc);
    m_GridCtrl.ShowWindow(SW_SHOW);
    m_GridCtrl.Refresh();
}

BOOL CIoViewVortel::OnEraseBkgnd(CDC* pDC)
{
    if (pDC)
        pDC->SetBkColor(GetIoViewColor(ESCBackground));
    // Reports the background as erased without painting it; OnPaint covers the whole client area,
    // and erasing first would flicker.
    return TRUE;
}

void CIoViewVortel::OnPaint()
{
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    CDC dc;
    // Background and frame are drawn into a bitmap and copied in one step, so no half-drawn state
    // reaches the screen.
    dc.CreateCompatibleDC(&dcPaint);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcPaint, rc.Width(), rc.Height());
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    CBrush Frame(GetIoViewColor(E_SysColor(15)));
    dc.FrameRect(rc, &Frame);
    dcPaint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
    // bmp is destroyed before dc, as it was declared later, and a bitmap must not be deleted while
    // selected into a device context.
    dc.SelectObject(pOld);
}

void CIoViewVortel::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerPage)
        m_Pager.RequestPage();
    CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewVortel::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Without a sort column there is no order to page through, and the wheel does nothing.
    // Otherwise one wheel message moves one page, up for a delta of 0 or more.
    const int iCol = m_GridCtrl.GetSortColumn();
    if (iCol >= 0 && m_GridCtrl.GetCell(0, iCol))
        m_Pager.Scroll(zDelta >= 0);
    return TRUE;
}

BOOL CIoViewVortel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Everything but a double click in this grid goes to the base class. The cast below is valid
    // because the notice of the grid begins with the NMHDR tested here.
    if (!pHdr || pHdr->idFrom != kGridId || pHdr->code != UINT(NM_DBLCLK))
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    // A double click on the header is left out; its item data is a column code, not a merchandise
    // pointer.
    if (pGrid->iRow >= m_GridCtrl.GetFixedRowCount() && pGrid->iRow < m_GridCtrl.GetRowCount())
        if (auto* pMerch = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(pGrid->iRow, 0))) {
            CArray<CMerch*, CMerch*> aMerchs;
            GetListedMerchs(aMerchs);
            OpenKLine(pMerch, aMerchs);
        }
    *pResult = 0;
    return TRUE;
}

void CIoViewVortel::OnFixedRowClickCB(CCellID& cell)
{
    if (!m_GridCtrl.IsValid(cell))
        return;
    // The ascending flag is passed as bDescending, which turns the order round: a list now
    // ascending is asked for descending.
    m_Pager.SetSortField(int(m_GridCtrl.GetItemData(0, cell.col)), m_GridCtrl.GetSortAscending() != FALSE);
}

// ---- data --------------------------------------------------------------------------------------

void CIoViewVortel::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    (void)iMarketId, (void)StrMerchCode;
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    // The old rows go at once, so that merchandise of the previous block is not shown while the
    // new page is awaited.
    if (m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() > 1)
        m_GridCtrl.DeleteNonFixedRows();
    m_Pager.SetBlock(pMerch->m_MerchInfo.m_iBlockId);
}

void CIoViewVortel::RequestViewData()
{
    if (m_Pager.IsActive())
        m_Pager.RequestPage();
}

void CIoViewVortel::OnVDataReportInBlockUpdate(int iCommunicationId, int iBlockId, E_MerchReportField eField,
                                               DWORD bDescSort, long, long, const CMerchPtrArray& aMerchs)
{
    // Scrolling fast can leave several requests open. If 7 and then 8 were sent, the answer to 7
    // is dropped and cannot overwrite the newer page.
    if (!m_Pager.IsActive() || iCommunicationId != m_Pager.m_iLastRequestId)
        return;
    CArray<CMerch*, CMerch*> aRows;
    for (int i = 0; i < int(aMerchs.GetSize()); ++i)
        aRows.Add(aMerchs[i]);
    SetRows(iCommunicationId, iBlockId, aRows);
    m_GridCtrl.SetSortAscending(bDescSort ? FALSE : TRUE);
    // The answer names the server's sort key, not a column, so each header code is translated to
    // its key until one matches.
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
        int iKey = 0;
        if (VortelServerKey(int(m_GridCtrl.GetItemData(0, c)), iKey) && iKey == int(eField)) {
            m_GridCtrl.SetSortColumn(c);
            break;
        }
    }
}

void CIoViewVortel::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    // Without flags it is unknown what changed, so the rows of this merchandise are refilled
    // completely.
    if (!pFlags) {
        UpdateCells(pMerch, true);
        return;
    }
    if (!pMerch || !IsWindowVisible())
        return;
    const bool bFuture = false;
    for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r) {
        if (reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(r, 0)) != pMerch)
            continue;
        // A row is refilled when the push touches at least one of the shown columns. The whole row
        // is written, since price, change and percentage are read together.
        for (int c = 0; c < int(std::size(kColumnCodes)); ++c)
            if (IsReportHeaderChanged(CReportScheme::E_ReportHeader(kColumnCodes[c]), bFuture, pFlags))
                FillRow(r, pMerch);
        const CCellRange Range = m_GridCtrl.GetVisibleNonFixedCellRange();
        if (Range.IsValid() && r >= Range.GetMinRow() && r < Range.GetMaxRow())
            m_GridCtrl.RedrawRow(r);
    }
}

// The common end of server and local pages. The order matters: RebuildRows reads
// m_aSmartAttendMerchs, and UpdateCells needs the pointers that RebuildRows stores in the rows.
void CIoViewVortel::SetRows(int, int, const CArray<CMerch*, CMerch*>& aMerchs)
{
    m_aSmartAttendMerchs.RemoveAll();
    for (int i = 0; i < int(aMerchs.GetSize()); ++i)
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(aMerchs[i], 8));
    RebuildRows();
    UpdateCells(nullptr, false);
    CMmiReqRealtimePrice Req;
    for (int i = 0; i < int(aMerchs.GetSize()); ++i) {
        if (!aMerchs[i])
            continue;
        // One request covers the page: the first merchandise goes into the main fields and the
        // rest into m_aMerchMore, so three rows give one plus two. An empty code marks that the
        // first is still to come.
        if (Req.m_StrMerchCode.IsEmpty()) {
            Req.m_iMarketId = aMerchs[i]->m_MerchInfo.m_iMarketId;
            Req.m_StrMerchCode = aMerchs[i]->m_MerchInfo.m_StrMerchCode;
        } else {
            Req.m_aMerchMore.Add(CMerchKey(aMerchs[i]->m_MerchInfo.m_iMarketId, aMerchs[i]->m_MerchInfo.m_StrMerchCode));
        }
    }
    // A page without merchandise leaves the code empty, and no request is sent.
    if (!Req.m_StrMerchCode.IsEmpty())
        SendRealtimeRequest(Req);
}

// Null entries get no row, so a row number cannot be used to index m_aSmartAttendMerchs. The
// pointer stored in column 0 is the link from row to merchandise.
void CIoViewVortel::RebuildRows()
{
    m_GridCtrl.DeleteNonFixedRows();
    m_GridCtrl.InsertRowBatchBegin();
    for (int i = 0; i < int(m_aSmartAttendMerchs.GetSize()); ++i) {
        if (!m_aSmartAttendMerchs[i].m_pMerch)
            continue;
        const int r = m_GridCtrl.InsertRowBatchForOne(L"");
        m_GridCtrl.SetItemData(r, 0, reinterpret_cast<LPARAM>(m_aSmartAttendMerchs[i].m_pMerch));
    }
    m_GridCtrl.InsertRowBatchEnd();
}

void CIoViewVortel::GetListedMerchs(CArray<CMerch*, CMerch*>& aMerchs) const
{
    aMerchs.RemoveAll();
    for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r)
        if (auto* p = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(r, 0)))
            aMerchs.Add(p);
}

void CIoViewVortel::FillRow(int iRow, CMerch* pMerch)
{
    if (!pMerch)
        return;
    CLanguage& Lang = CLanguage::GetInistance();
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    float fPrice = 0, fChange = 0, fPercent = 0;
    GetMerchFieldFloat(pMerch, 6, &fPrice);
    GetMerchFieldFloat(pMerch, 14, &fChange);
    GetMerchFieldFloat(pMerch, 15, &fPercent);
    // The previous close is worked back from price and change: 10.50 with a change of 0.30 gives
    // 10.20, the reference handed over with the price below. Change and percentage use 0 as
    // theirs.
    const double fPrevClose = double(fPrice) - double(fChange);
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
        m_GridCtrl.SetItemFormat(iRow, c, kVortelCellFormat);
        // From the third column on the cells are symbol cells. The type is set before GetCell, so
        // that pCell points to the cell of the new class.
        if (c >= 2)
            m_GridCtrl.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbol));
        CGridCellBase* pCell = m_GridCtrl.GetCell(iRow, c);
        if (!pCell)
            continue;
        auto* pSymbol = dynamic_cast<CGridCellSymbol*>(pCell);
        auto* pSys = dynamic_cast<CGridCellSys*>(pCell);
        switch (kColumnCodes[c]) {
        case 1:
            pCell->SetText(pMerch->m_MerchInfo.m_StrMerchCode);
            if (pSys)
                pSys->SetDefaultTextColor(46);
            // Code and name have no figure, so FLT_MAX takes the place of the value that the
            // numeric columns set.
            pCell->SetCompareFloat(FLT_MAX);
            break;
        case 2: {
            pCell->SetText(CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
            if (pSys)
                pSys->SetDefaultTextColor(45);
            pCell->SetCompareFloat(FLT_MAX);
            GV_DRAWMARK_ITEM Mark;
            T_MarkData Data;
            if (CMarkManager::Instance().QueryMark(pMerch, Data) && InitDrawMarkItem(pMerch, Mark)) {
                if (Data.m_eType == EMT_Text) {
                    pCell->SetState(pCell->GetState() | GVIS_MARKTEXT);
                    pCell->SetMarkText(Data.m_StrTip);
                    CString StrTip;
                    StrTip.Format(Lang.TranslateText(L"IoViewReport_4756_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                                  CUtilTool::GetMerchNameUseLanguage(pMerch, 0).GetString(),
                                  pMerch->m_MerchInfo.m_StrMerchCode.GetString());
                    pCell->SetTipText(StrTip);
                } else {
                    // The cell may carry the flag from an earlier fill, so it is cleared whenever
                    // the mark is not a text mark, and again below when there is none.
                    pCell->SetState(pCell->GetState() & ~UINT(GVIS_MARKTEXT));
                }
            } else {
                Mark.eDrawMarkFlag = 0;
                pCell->SetState(pCell->GetState() & ~UINT(GVIS_MARKTEXT));
            }
            pCell->SetDrawMarkItem(Mark);
            break;
        }
        case 6:
            if (pSymbol)
                pSymbol->SetShowSymbol(0);
            pCell->SetText(Float2SymbolString(fPrice, fPrevClose, iDec, false, true, false, false));
            pCell->SetCompareFloat(fPrice);
            break;
        case 14:
            if (pSymbol)
                pSymbol->SetShowSymbol(4);
            pCell->SetText(Float2SymbolString(fChange, 0.0, iDec, false, false, false, false));
            pCell->SetCompareFloat(fChange);
            break;
        case 15:
            if (pSymbol)
                pSymbol->SetShowSymbol(4);
            // Percentages take 2 decimals whatever the merchandise uses; price and change follow
            // its own m_iSaveDec.
            pCell->SetText(Float2SymbolString(fPercent, 0.0, 2, false, true, false, false));
            pCell->SetCompareFloat(fPercent);
            break;
        default:
            break;
        }
    }
}

// With null it fills all rows and refreshes the grid; with merchandise it fills the matching rows
// and redraws at most one. The second argument is not used.
void CIoViewVortel::UpdateCells(CMerch* pMerch, bool)
{
    // A hidden view skips the work. A grid without a window passes this test, so its cells can
    // still be filled; the drawing further down is skipped for it.
    if (m_GridCtrl.GetSafeHwnd() && !IsWindowVisible())
        return;
    if (GetBiSplitTrackDelFlag() || (m_hWnd && GetParentPlexarViewDragFlag())) {
        LockRedraw();
        return;
    }
    if (m_hWnd)
        UnLockRedraw();
    if (m_GridCtrl.GetFixedRowCount() < 1)
        return;
    int iOneRow = -1;
    for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r) {
        auto* pRow = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(r, 0));
        if (pMerch && pRow != pMerch)
            continue;
        FillRow(r, pRow);
        iOneRow = r;
    }
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    if (!pMerch) {
        m_GridCtrl.Refresh();
    } else if (iOneRow > 0) {
        const CCellRange Range = m_GridCtrl.GetVisibleNonFixedCellRange();
        if (Range.IsValid() && iOneRow >= Range.GetMinRow() && iOneRow < Range.GetMaxRow())
            m_GridCtrl.RedrawRow(iOneRow);
    }
}

void CIoViewVortel::SetSortIndicator(int iColumnCode, bool bDescending)
{
    m_GridCtrl.SetSortAscending(bDescending ? FALSE : TRUE);
    m_GridCtrl.SetSortColumn(ColumnOfCode(iColumnCode));
}

CMerch* CIoViewVortel::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const int n = int(m_aSmartAttendMerchs.GetSize());
    for (int i = 0; i < n; ++i) {
        if (m_aSmartAttendMerchs[i].m_pMerch != pMerch)
            continue;
        // Stops at both ends instead of wrapping: in a list of 20, next from index 19 gives 19
        // again and previous from 0 gives 0. The walk covers just the page shown, and merchandise
        // not on it gives null.
        const int j = dwPrev ? std::max(0, i - 1) : std::min(n - 1, i + 1);
        return m_aSmartAttendMerchs[j].m_pMerch;
    }
    return nullptr;
}

// Header names and merchandise names depend on the language, so both are written again. The rows
// come from m_aSmartAttendMerchs, without a new page request.
bool CIoViewVortel::UiNotifyUpdate()
{
    BuildHeader();
    RebuildRows();
    UpdateCells(nullptr, false);
    return false;
}

void CIoViewVortel::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (m_hWnd)
        Invalidate();
    // The cells are made anew and filled again, so nothing set on them under the old skin remains.
    RebuildRows();
    UpdateCells(nullptr, false);
}

// ---- layout element ---------------------------------------------------------------------------------

bool CIoViewVortel::FromXml(TiXmlElement* pElement)
{
    if (!pElement || std::strcmp(GetXmlElementValue(), pElement->Value()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    // Fonts and colours are taken only after name and type have matched, so an element of another
    // view cannot change this one.
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const int iMarket = pszMarket ? atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(CA2W(pszCode, CP_UTF8)) : CString();
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    // The element can be read before OnCreate has set the center manager, so the main frame serves
    // as the second source.
    if (!pManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            if (CAbsCenterManager* pCenter = pMain->GetCenterManager())
                pManager = pCenter->GetMerchManager();
    CMerch* pMerch = nullptr;
    // Missing or unknown merchandise leaves the view without a block, but the element still counts
    // as read.
    if (pManager && !StrCode.IsEmpty() && pManager->FindMerch(StrCode, iMarket, pMerch) && pMerch)
        OnVDataMerchChanged(iMarket, StrCode, pMerch);
    return true;
}

CString CIoViewVortel::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), std::string(CW2A(GetIoViewXmlName(), CP_UTF8)).c_str());
    const CString StrCode = m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_StrMerchCode : CString();
    Element.SetAttribute(GetXmlElementAttrMerchCode(), std::string(CW2A(StrCode, CP_UTF8)).c_str());
    // Without merchandise both code and market are written empty. FromXml then finds an empty code
    // and skips the lookup, so the empty state survives saving and loading.
    Element.SetAttribute(GetXmlElementAttrMarketId(),
                         m_pMerchXml ? std::to_string(m_pMerchXml->m_MerchInfo.m_iMarketId).c_str() : "");
    return FinishIoViewXml(Element);
}
