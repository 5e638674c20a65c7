/*
 * Shows new shares in a grid whose columns depend on the mode, taking the records from the list
 * that CNewStockManager keeps. OnCreate builds the grid and starts a short timer that leads to
 * RequestData; a new calendar comes back through OnNewStockDataChanged, which refills the rows,
 * and a price change through OnVDataRealtimePriceUpdate, which rewrites the matching rows. A row's
 * item data holds raw pointers to its merchandise and to its record in the manager's list, so the
 * rows have to be filled again once that list is replaced. LayoutChildren shows scroll bars when
 * the content exceeds the view.
 */
#include "ioview/report/IoViewNewStockReport.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewManager.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include <tinyxml.h>

#include "atltime.h"

IMPLEMENT_DYNCREATE(CIoViewNewStockReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewNewStockReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT kNsrFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 0x25
constexpr COLORREF kNsrBack = RGB(35, 34, 40);
constexpr COLORREF kNsrRise = RGB(233, 70, 70);
constexpr COLORREF kNsrFall = RGB(51, 204, 102);
constexpr COLORREF kNsrFlat = RGB(230, 230, 230);
constexpr COLORREF kNsrPlain = RGB(200, 200, 200);
constexpr COLORREF kNsrName = RGB(245, 253, 170);
constexpr COLORREF kNsrCyan = RGB(0, 255, 255);

// The first number is the id FillRow switches on, not a position: in the unlisted table id 16
// stands at index 3. Entries can be reordered freely, but a new id needs its own case in FillRow
// or its cells show "-".
const T_NewStockColumn kNsrListed[] = {
    {0, L"序", 60},       {1, L"代码", 80},      {2, L"名称", 110},          {3, L"涨幅%", 60},       {4, L"现价", 110},
    {5, L"上市日", 110},  {6, L"总手", 80},      {7, L"换手%", 80},          {8, L"市盈率", 80},      {9, L"总市值", 110},
    {10, L"所属行业", 110}, {11, L"上市至今涨幅", 110}, {12, L"首日涨幅", 110}, {13, L"实际涨幅", 110},
};
const T_NewStockColumn kNsrUnlisted[] = {
    {0, L"序", 60},          {1, L"代码", 80},        {2, L"名称", 110},          {16, L"申购日", 100},
    {15, L"申购代码", 120},  {5, L"上市日", 100},     {19, L"发行量(万)", 100},   {22, L"申购限额(万股)", 150},
    {17, L"发行市盈率", 130}, {20, L"中签公布日", 130},
};

COLORREF NsrSignColor(double v)
{
    return v > 0 ? kNsrRise : v < 0 ? kNsrFall : kNsrFlat;
}

// A rise in per cent, two decimals, without the symbol mark the text starts with.
CString NsrPercent(double v)
{
    return StripSymbolStringMark(Float2SymbolString(v, 0, 2, false, false, false, false));
}

}  // namespace

CIoViewNewStockReport::CIoViewNewStockReport()
{
    // Registered from construction to destruction, so a notice can arrive while there is no
    // window; FillGrid and OnNewStockDataChanged therefore test for the grid and the window
    // themselves.
    CNewStockManager::Instance()->AddNotify(this);
}

CIoViewNewStockReport::~CIoViewNewStockReport()
{
    CNewStockManager::Instance()->RemoveNotify(this);
}

const T_NewStockColumn* CIoViewNewStockReport::GetColumns(int iMode, int& iCount)
{
    // Any mode but the listed one gets the unlisted table. The counts come from the array sizes,
    // so a column added to a table needs no second edit here.
    if (iMode == kModeListed) {
        iCount = int(sizeof(kNsrListed) / sizeof(kNsrListed[0]));
        return kNsrListed;
    }
    iCount = int(sizeof(kNsrUnlisted) / sizeof(kNsrUnlisted[0]));
    return kNsrUnlisted;
}

CString CIoViewNewStockReport::FormatDay(int64_t iSeconds)
{
    if (iSeconds == 0)
        return L"-";
    // CTime splits the seconds since 1970 in the local time zone, so the same value can print as
    // different days on differently set machines. With UTC as the zone, 86400 gives 19700102.
    const CTime t(iSeconds);
    if (t.GetYear() < 0)
        return L"-";
    CString Str;
    Str.Format(L"%04d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay());
    return Str;
}

const std::vector<T_NewStockInfo>& CIoViewNewStockReport::ModeList() const
{
    // A reference into the manager, not a copy: FillRow stores the addresses of these elements in
    // the grid.
    return CNewStockManager::Instance()->GetList(IsListedMode());
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewNewStockReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    m_pFont = gFontFactory.GetFont(gFontFactory.GetExistFontName(L"Arial"), -14, FW_NORMAL);
    // A mode given through SetMode wins. Otherwise a bar type of 1 means listed, and any other
    // type, or having no manager, means unlisted.
    if (!m_bModeSet) {
        const CIoViewManager* pManager = GetIoViewManager();
        m_iMode = pManager && pManager->GetTopBarInfo().m_iBarType == kModeListed ? kModeListed : kModeUnlisted;
    }
    CreateGrid();
    // The first request waits 50 ms, so it runs from the message loop after creation has finished.
    SetTimer(kTimerRequest, kRequestDelayMs, nullptr);
    return 0;
}

void CIoViewNewStockReport::CreateGrid()
{
    const CRect rcEmpty(0, 0, 0, 0);
    m_pGrid = std::make_unique<CGridCtrlNormal>();
    // On failure the grid object stays without a window and the scroll bars stay null.
    // LayoutChildren and FillGrid test the grid's handle first, so they leave before they reach
    // the bars.
    if (!m_pGrid->Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return;
    m_pGrid->SetIoViewBase(this);
    m_pGrid->ShowWindow(SW_SHOW);
    m_pGrid->SetDonotScrollToNonExistCell(3);
    m_pGrid->SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
    m_pGrid->SetListMode(TRUE);
    m_pGrid->SetSingleRowSelection(TRUE);
    m_pGrid->EnableTitleTips(FALSE);
    m_pGrid->SetShowSelectWhenLoseFocus(FALSE);
    m_pGrid->SetGridBkColor(kNsrBack);
    m_pGrid->SetFixColBkColor(kNsrBack);
    m_pGrid->SetBlankClickClearSelection(TRUE);
    m_pGrid->SetEditable(FALSE);
    // Covers the four default cells: plain, fixed row, fixed column and the corner where both
    // meet.
    for (BOOL bFixedRow : {FALSE, TRUE})
        for (BOOL bFixedCol : {FALSE, TRUE})
            if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(bFixedRow, bFixedCol)) {
                pCell->SetBackClr(kNsrBack);
                pCell->SetTextClr(RGB(160, 160, 160));
            }
    m_pGrid->ShowGridLine(FALSE);
    m_pGrid->SetDrawSelectedCellStyle(FALSE);
    m_pGrid->SetDrawFixedCellGridLineAsNormal(TRUE);
    m_pGrid->EnableSelection(TRUE);
    m_pGrid->SetHeaderSort(TRUE);
    m_pGrid->SetRowResize(FALSE);
    if (m_pFont)
        m_pGrid->SetFont(m_pFont);
    m_pGrid->SetDefCellMargin(2);

    m_pHorz = std::make_unique<CXScrollBar>();
    m_pVert = std::make_unique<CXScrollBar>();
    m_pHorz->Create(WS_CHILD, this, rcEmpty, kIdHorzBar);
    m_pVert->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdVertBar);
    for (CXScrollBar* pBar : {m_pHorz.get(), m_pVert.get()}) {
        pBar->SetScrollRange(0, 100);
        pBar->SetOwnerWnd(m_pGrid.get());
        pBar->SetFaceChemeColor(RGB(15, 14, 20));
    }
    m_pGrid->SetScrollBar(m_pHorz.get(), m_pVert.get());

    int iCount = 0;
    const T_NewStockColumn* pColumns = GetColumns(m_iMode, iCount);
    // Row 0 holds the captions, so record i of the list stands in row i + 1 when the grid is
    // filled.
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetColumnCount(iCount);
    m_pGrid->SetRowCount(1);
    // Ends as the sum of the column widths, 1320 for the listed table and 1080 for the unlisted
    // one. LayoutChildren compares it with the client width.
    m_iTotalWidth = 0;
    for (int i = 0; i < iCount; ++i) {
        if (CGridCellBase* pCell = m_pGrid->GetCell(0, i)) {
            pCell->SetText(pColumns[i].m_pszName);
            pCell->SetFormat(kNsrFormat);
            // The heading carries the column id, which, unlike the column's index, means the same
            // in both modes.
            pCell->SetData(LPARAM(pColumns[i].m_iColumnId));
        }
        m_pGrid->SetColumnWidth(i, pColumns[i].m_iWidth);
        m_iTotalWidth += pColumns[i].m_iWidth;
    }
    m_pGrid->AutoSizeRows();
    // Has to follow AutoSizeRows, which fits the rows to their content and would replace this
    // fixed height.
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->BringWindowToTop();
}

void CIoViewNewStockReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    LayoutChildren();
    // FillGrid recomputes the total height and lays the children out again at its end, so the
    // vertical bar is settled with the current number of rows.
    FillGrid();
}

void CIoViewNewStockReport::LayoutChildren()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    CRect rcGrid = rc;
    CRect rcHorz(0, 0, 0, 0), rcVert(0, 0, 0, 0);
    // Take the listed table in a client area of 1000 by 600: 1000 is less than 1320, so the
    // horizontal bar gets y 588 to 600 and the grid ends at 588.
    if (rc.Width() < m_iTotalWidth) {
        rcGrid.bottom -= kBarSize;
        rcHorz = CRect(rc.left, rcGrid.bottom, rc.right, rc.bottom);
    }
    // With 20 records and a row 0 of 35 pixels the total is 21 * 35 = 735, more than a height of
    // 600, so the vertical bar takes the right 12 pixels. The horizontal bar is then shortened so
    // the two do not overlap in the corner. Before the first fill the total is 0 and no vertical
    // bar appears.
    if (rc.Height() < m_iTotalHeight && m_iTotalHeight > 20) {
        rcGrid.right -= kBarSize;
        rcVert = CRect(rcGrid.right, rc.top, rc.right, rcGrid.bottom);
        if (!rcHorz.IsRectEmpty())
            rcHorz.right = rcGrid.right;
    }
    m_pGrid->MoveWindow(rcGrid);
    m_pHorz->SetSBRect(rcHorz);
    m_pHorz->ShowWindow(rcHorz.IsRectEmpty() ? SW_HIDE : SW_SHOW);
    m_pVert->SetSBRect(rcVert);
    m_pVert->ShowWindow(rcVert.IsRectEmpty() ? SW_HIDE : SW_SHOW);
}

void CIoViewNewStockReport::OnPaint()
{
    CPaintDC dc(this);  // the grid covers the view
}

void CIoViewNewStockReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRequest) {
        // A window timer repeats until killed; this one is meant to fire once.
        KillTimer(kTimerRequest);
        RequestData();
        return;
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- rows -----------------------------------------------------------------------------------------

void CIoViewNewStockReport::FillGrid()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // Scroll position and selection are noted before SetRowCount, since changing the number of
    // rows can disturb both.
    const CCellID TopLeft = m_pGrid->GetTopleftNonFixedCell();
    const CCellRange OldSel = m_pGrid->GetSelectedCellRange();
    const int iFixed = m_pGrid->GetFixedRowCount();
    const int iBefore = m_pGrid->GetRowCount() - iFixed;
    const std::vector<T_NewStockInfo>& aList = ModeList();
    const int n = int(aList.size());
    m_pGrid->SetRowCount(iFixed + n);
    for (int i = 0; i < n; ++i)
        FillRow(iFixed + i, aList[size_t(i)]);
    // A longer list starts again from the top, with the first record selected unless the grid was
    // empty before. Otherwise the old selection and position come back if they still fit: going
    // from 8 records to 5 leaves 6 rows, so a selection on row 7 is dropped while one on row 4 is
    // restored.
    if (n > iBefore) {
        m_pGrid->SetScrollPos32(SB_HORZ, 0);
        m_pGrid->SetScrollPos32(SB_VERT, 0);
        if (iBefore > 0)
            m_pGrid->SetSelectedSingleRow(iFixed);
    } else {
        if (OldSel.IsValid() && OldSel.GetMaxRow() < m_pGrid->GetRowCount())
            m_pGrid->SetSelectedRange(OldSel);
        if (TopLeft.IsValid() && TopLeft.row < m_pGrid->GetRowCount())
            m_pGrid->EnsureVisible(TopLeft.row, TopLeft.col);
    }
    int iCount = 0;
    const T_NewStockColumn* pColumns = GetColumns(m_iMode, iCount);
    // The name column, id 2, is drawn in the font for Chinese text and the others in the digit
    // font. This runs on each fill, so rows that were just added get their fonts too.
    LOGFONT* pChinese = GetChineseRowExLF(false);
    LOGFONT* pDigit = GetDigitRowExLF(false);
    for (int iRow = iFixed; iRow < m_pGrid->GetRowCount(); ++iRow)
        for (int iCol = 0; iCol < iCount && iCol < m_pGrid->GetColumnCount(); ++iCol)
            if (CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol))
                pCell->SetFont(pColumns[iCol].m_iColumnId == 2 ? pChinese : pDigit);
    m_pGrid->Refresh();
    // Every row is counted at the height of row 0. The layout follows because a changed number of
    // rows can make the vertical bar appear or go.
    m_iTotalHeight = m_pGrid->GetRowCount() * m_pGrid->GetRowHeight(0);
    LayoutChildren();
}

CMerch* CIoViewNewStockReport::FindRecordMerch(const T_NewStockInfo& Info) const
{
    // Null means there is nothing to quote: no center, no code in the record, no directory, or a
    // code it does not hold. Callers go on with the record alone.
    if (!m_pAbsCenterManager || Info.m_StrCode.IsEmpty())
        return nullptr;
    CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager();
    CMerch* pMerch = nullptr;
    if (!pMerchs || !pMerchs->FindMerch(Info.m_StrCode, pMerch, 1))
        return nullptr;
    return pMerch;
}

void CIoViewNewStockReport::FillRow(int iRow, const T_NewStockInfo& Info)
{
    // Row 0 is the caption row and must not be overwritten with a record.
    if (!m_pGrid || iRow < 1 || iRow >= m_pGrid->GetRowCount())
        return;
    CMerch* pMerch = FindRecordMerch(Info);
    const CRealtimePrice* pPrice = pMerch ? pMerch->m_pRealtimePrice : nullptr;
    const CFinanceDataNew* pFinance = pMerch ? pMerch->m_pFinanceData : nullptr;
    double fRef = 0, fNew = 0, fOpen = 0;
    if (pPrice) {
        // The base for the change in per cent: the previous settlement for the ERTFuturesCn kind,
        // the previous close for the rest.
        fRef = GetMerchKind(pMerch) == ERTFuturesCn ? pPrice->GetPreSettle() : pPrice->m_fPricePrevClose;
        fNew = pPrice->m_fPriceNew;
        fOpen = pPrice->m_fPriceOpen;
    }
    // Latest, or the previous close before the first trade.
    const double fNow = fNew != 0 ? fNew : (pPrice ? pPrice->m_fPricePrevClose : 0.0);

    int iCount = 0;
    const T_NewStockColumn* pColumns = GetColumns(m_iMode, iCount);
    for (int iCol = 0; iCol < iCount && iCol < m_pGrid->GetColumnCount(); ++iCol) {
        CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol);
        if (!pCell)
            continue;
        pCell->SetFormat(kNsrFormat);
        pCell->SetTextClr(kNsrFlat);
        // Cases without the data they need leave this dash, and the flat colour set above, in
        // place.
        CString Str = L"-";
        switch (pColumns[iCol].m_iColumnId) {
        case 0:
            Str.Format(L"%d", iRow);
            pCell->SetTextClr(kNsrPlain);
            break;
        case 1:
            Str = Info.m_StrCode;
            pCell->SetTextClr(kNsrPlain);
            break;
        case 2:
            Str = Info.m_StrName;
            pCell->SetTextClr(kNsrName);
            break;
        case 3:
            if (pPrice) {
                double v = 0;
                // A latest price of 11 against a reference of 10 gives 10 per cent. Before the
                // first trade the best bid stands in, so a bid of 10.5 gives 5. Without either, or
                // without a reference, the change stays 0 and is drawn flat.
                if (fNew != 0 && fRef != 0)
                    v = (fNew - fRef) / fRef * 100.0;
                else if (pPrice->GetBuyPrice(0) != 0 && fRef != 0)
                    v = (pPrice->GetBuyPrice(0) - fRef) / fRef * 100.0;
                Str = NsrPercent(v);
                pCell->SetTextClr(NsrSignColor(v));
                pCell->SetCompareFloat(float(v));
            }
            break;
        case 4:
            if (pPrice) {
                CString StrFormat;
                // Builds the format from the merchandise's own number of decimals: 3 gives "%.3f",
                // so 12.5 is shown as 12.500.
                StrFormat.Format(L"%%.%df", pMerch->m_MerchInfo.m_iSaveDec);
                Str.Format(StrFormat, fNew);
                // Coloured against the day's open, not the previous close as the change column is,
                // so the two cells of one row can differ in colour. A price of 0 stays flat.
                pCell->SetTextClr(fNew == fOpen || fNew == 0 ? kNsrFlat : fNew > fOpen ? kNsrRise : kNsrFall);
                pCell->SetCompareFloat(float(fNew));
            }
            break;
        case 5:
            Str = FormatDay(Info.m_iListedDate);
            break;
        case 6:
            if (pPrice)
                Str = Float2String(pPrice->m_fVolumeTotal, 0, true, true, false);
            pCell->SetTextClr(kNsrCyan);
            break;
        case 7:
            if (pPrice)
                Str = Float2String(pPrice->m_fTradeRate, 2, true, true, false);
            pCell->SetTextClr(kNsrPlain);
            break;
        case 8:
            if (pPrice)
                Str = Float2String(pPrice->m_fPeRate, 2, true, true, false);
            pCell->SetTextClr(kNsrPlain);
            break;
        case 9:
            if (pPrice && pFinance) {
                // Before the first trade the reference price values the shares. For example, 50000
                // shares at 12 give 600000, and the division makes that 60.
                const double fPrice = fNew != 0 ? fNew : fRef;
                Str = Float2String(pFinance->GetWord(CFinanceDataNew::EFWTotalShares) * fPrice / 10000.0, 2, false, true,
                                   false);
            }
            pCell->SetTextClr(kNsrCyan);
            break;
        case 10:
            // The line5 program has its own source for the industry name. Otherwise the
            // merchandise's blocks are searched, and the first one whose collection is named
            // "行业板块" gives the text; without a match the dash stays.
            if (pMerch && IsLine5Program())
                Str = line5::MerchIndustryName(pMerch);
            else if (pMerch)
                if (const CBlockConfig* pBlocks = CBlockConfig::PureInstance()) {
                    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
                    pBlocks->GetBlocksByMerch(pMerch->GetMarketId(), pMerch->GetCode(), aBlocks);
                    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
                        const CBlockCollection* pColl =
                            aBlocks[i] ? pBlocks->GetBlockCollectionById(aBlocks[i]->m_blockInfo.m_iCollectionId) : nullptr;
                        if (pColl && pColl->m_StrName == L"行业板块") {
                            Str = aBlocks[i]->m_blockInfo.m_StrBlockName;
                            break;
                        }
                    }
                }
            break;
        case 11:
            // Gain since the issue price: issued at 20 and now at 25 gives 25 per cent. The test
            // for 0 also guards the division.
            if (Info.m_fPubPrice != 0 && fNow != 0) {
                const double v = (fNow - Info.m_fPubPrice) / Info.m_fPubPrice * 100.0;
                Str = Float2String(v, 2, false, true, false);
                pCell->SetTextClr(NsrSignColor(v));
            }
            break;
        case 12:
            // Both figures come from the record, so this cell is filled even when the merchandise
            // is not in the directory.
            if (Info.m_fPubPrice != 0 && Info.m_fFirstDayClose != 0) {
                const double v = (Info.m_fFirstDayClose - Info.m_fPubPrice) / Info.m_fPubPrice * 100.0;
                Str = Float2String(v, 2, false, true, false);
                pCell->SetTextClr(NsrSignColor(v));
            }
            break;
        case 13:
            // Gain since the close of the first day, not since the issue: a first close of 30 and
            // a price of 27 give -10, drawn in the falling colour.
            if (Info.m_fFirstDayClose != 0 && fNow != 0) {
                const double v = (fNow - Info.m_fFirstDayClose) / Info.m_fFirstDayClose * 100.0;
                Str = Float2String(v, 2, false, true, false);
                pCell->SetTextClr(NsrSignColor(v));
            }
            break;
        case 15:
            Str = Info.m_StrPurchaseCode;
            pCell->SetTextClr(kNsrName);
            break;
        case 16:
            Str = FormatDay(Info.m_iPurchaseDate);
            break;
        case 17:
            // A figure of 0 prints as 0.00, because the dash replaces an empty text and not a
            // zero.
            Str.Format(L"%0.2f", Info.m_fPubWinRate);
            break;
        case 19:
            Str.Format(L"%d", Info.m_iPubTotal);
            pCell->SetTextClr(kNsrCyan);
            break;
        case 20:
            Str = FormatDay(Info.m_iSignDate);
            break;
        case 22:
            Str.Format(L"%0.2f", Info.m_fPurchaseLimit);
            pCell->SetTextClr(kNsrCyan);
            break;
        default:
            break;
        }
        // A record can carry an empty name or purchase code, and the cell then shows the dash.
        if (Str.IsEmpty())
            Str = L"-";
        pCell->SetText(Str);
    }
    // GetRowMerch reads the pointer in column 0, null included; the price update reads the record
    // in column 1. Info must therefore be an element of the manager's list and never a temporary
    // copy, whose address would dangle.
    m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pMerch));
    m_pGrid->SetItemData(iRow, 1, reinterpret_cast<LPARAM>(&Info));
}

CMerch* CIoViewNewStockReport::GetRowMerch(int iRow) const
{
    // The caption row and rows outside the grid have no merchandise.
    if (!m_pGrid || iRow < m_pGrid->GetFixedRowCount() || iRow >= m_pGrid->GetRowCount())
        return nullptr;
    return reinterpret_cast<CMerch*>(m_pGrid->GetItemData(iRow, 0));
}

void CIoViewNewStockReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // The unlisted table has no column that depends on a price, so there is nothing to rewrite in
    // that mode.
    if (!IsListedMode() || !pMerch || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    const std::vector<T_NewStockInfo>& aList = ModeList();
    bool bChanged = false;
    for (int iRow = 1; iRow < m_pGrid->GetRowCount() && iRow <= int(aList.size()); ++iRow) {
        if (GetRowMerch(iRow) != pMerch)
            continue;
        // The row's record by position: the grid's rows follow the list (sorting keeps
        // each row's record with it).
        const auto* pInfo = reinterpret_cast<const T_NewStockInfo*>(m_pGrid->GetItemData(iRow, 1));
        // The stored address is compared with the bounds of the current list before it is used: a
        // record of a list that has since moved in memory is skipped, not read.
        if (!pInfo || pInfo < aList.data() || pInfo >= aList.data() + aList.size())
            continue;
        FillRow(iRow, *pInfo);
        bChanged = true;
    }
    if (bChanged)
        m_pGrid->Refresh();
}

// ---- requests -------------------------------------------------------------------------------------

void CIoViewNewStockReport::OnNewStockDataChanged()
{
    // The rows come first, because RebuildAttendList gives up while the grid has no records.
    FillGrid();
    if (m_hWnd && IsListedMode())
        RequestData();
}

void CIoViewNewStockReport::RebuildAttendList()
{
    // Emptied before the checks, so every early return leaves an empty list, on which RequestData
    // stops.
    m_aSmartAttendMerchs.RemoveAll();
    if (!IsListedMode() || !m_hWnd || !IsWindowVisible() || !m_pAbsCenterManager || !m_pGrid ||
        m_pGrid->GetRowCount() <= m_pGrid->GetFixedRowCount())
        return;
    for (const T_NewStockInfo& Info : ModeList())
        if (CMerch* pMerch = FindRecordMerch(Info))
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendKind));
}

void CIoViewNewStockReport::RequestData()
{
    // The first view of a mode asks for the calendar; its reply reaches every view.
    if (m_pAbsCenterManager && !CNewStockManager::Instance()->HasList(IsListedMode()))
        m_pAbsCenterManager->RequestNewStockReply(IsListedMode());
    RebuildAttendList();
    // With nothing attended, neither prices nor finance files are requested and the center is not
    // told of a change.
    if (m_aSmartAttendMerchs.IsEmpty())
        return;
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        AddRequestMerch(Req, m_aSmartAttendMerchs[i].m_pMerch->GetKey());
    DoRequestViewData(Req, FALSE, TRUE);
    RequestAttendF10Files();
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

// ---- user actions -----------------------------------------------------------------------------------

void CIoViewNewStockReport::OnGridSelChanged(int iRow)
{
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    // Null for a caption row or a record the directory does not know; such a selection changes no
    // other view.
    CMerch* pMerch = GetRowMerch(iRow);
    if (!pMain || !pMerch || !m_pAbsCenterManager)
        return;
    CMDIChildWnd* pFrame = DYNAMIC_DOWNCAST(CMDIChildWnd, GetParentFrame());
    if (!pMain->FindFirstIoViewInFrame(pFrame, this) || pMain->IsViewFrameZoomed(this))
        return;
    pMain->ChangeViewMerch(pMerch, this);
    // The focus goes back to the grid, so the arrow keys go on moving the selection after the
    // other views have changed.
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->SetFocus();
}

BOOL CIoViewNewStockReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->idFrom == kIdGrid) {
        if (pHdr->code == UINT(GVN_SELCHANGED))
            OnGridSelChanged(reinterpret_cast<const NM_GRIDVIEW*>(lParam)->iRow);
        // Clicks and the other notices of the grid are taken and do nothing more.
        return CIoViewBase::OnNotify(wParam, lParam, pResult) || TRUE;
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

BOOL CIoViewNewStockReport::PreTranslateMessage(MSG* pMsg)
{
    // Left and right are used up here to scroll the columns, so the grid never sees them. The bar
    // is null when the grid could not be created, and the keys then take their usual way.
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_LEFT) && m_pHorz) {
        if (pMsg->wParam == VK_RIGHT)
            m_pHorz->ScrollRight();
        else
            m_pHorz->ScrollLeft();
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- view operations ------------------------------------------------------------------------------

void CIoViewNewStockReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // Null and a repeat are ignored, so the last real merchandise and its key stay recorded
    // together.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    m_MerchKey = pMerch->GetKey();
}

bool CIoViewNewStockReport::FromXml(TiXmlElement* pElement)
{
    // A missing element is no failure: the fonts stay as they are and the view is still accepted.
    if (pElement)
        SetFontsFromXml(pElement);
    return true;
}
