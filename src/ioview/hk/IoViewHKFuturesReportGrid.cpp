// The futures report's windows: creation, grids, layout, painting, cells and the highlight of
// changed cells, the spot strip, the title line and the totals.
#include "ioview/hk/IoViewHKFuturesReport.h"

#include "centerhub/BlockManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/SkinManager.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <memory>

// ---- change highlight ---------------------------------------------------------------------------

void CCellChangeFlash::SetColumnSteps(int iType, int iSteps)
{
    // A column is watched once it has a positive step count. The first registration touches no
    // items, because CheckCell creates none for an unregistered column.
    if (iSteps > 0) {
        auto it = m_mapSteps.find(iType);
        if (it == m_mapSteps.end()) {
            m_mapSteps[iType] = iSteps;
            return;
        }
        // A new count for a watched column sets both counters of its items to that count, so a
        // running highlight ends at once instead of going on against a different total. The last
        // texts stay, so a later change is still noticed. With 5 steps, an item at 2 of 5 becomes
        // 5 of 5.
        it->second = iSteps;
        for (auto& [merch, items] : m_mapItems)
            if (auto jt = items.find(iType); jt != items.end())
                jt->second.iTotalSteps = jt->second.iStep = iSteps;
        return;
    }
    // Zero or a negative count stops watching the column. Keys of dropped items may still be in
    // m_setPending; the next Step finds no item for them and removes them.
    if (m_mapSteps.erase(iType))
        for (auto& [merch, items] : m_mapItems)
            items.erase(iType);
}

// Compares the text with the one from the previous call for this cell and restarts the highlight
// on a difference. With 5 steps, a change sets iStep to 0 and the call returns true; Step then
// counts up to 5, and the redraw after the fifth tick gets false and so the normal colour. The key
// leaves the pending set one tick later.
bool CCellChangeFlash::CheckCell(const CMerch* pMerch, int iType, const CString& StrText, int iRow, T_CellFlashItem* pOut)
{
    auto st = m_mapSteps.find(iType);
    if (st == m_mapSteps.end())
        return false;
    auto& items = m_mapItems[pMerch];
    auto it = items.find(iType);
    bool bChanged;
    if (it == items.end()) {
        T_CellFlashItem item;
        // A new item starts with its counters equal, which means not running, so a grid filled for
        // the first time does not light up in full.
        item.iTotalSteps = item.iStep = st->second;
        it = items.emplace(iType, item).first;
        bChanged = m_bNewCellChanged != 0;
    } else {
        bChanged = it->second.StrLastText != StrText;
    }
    T_CellFlashItem& item = it->second;
    // Text and row are stored on each call, changed or not: the text so that one change restarts
    // the highlight once, the row because Step passes it to the redraw callback and the
    // merchandise may have moved.
    item.StrLastText = StrText;
    item.iRow = iRow;
    if (bChanged)
        item.iStep = 0;
    if (pOut)
        *pOut = item;
    const bool bRunning = item.iStep < item.iTotalSteps;
    // Adding a key that is already pending has no effect, so repeated paints of a running cell do
    // not make it advance faster.
    if (bRunning)
        m_setPending.insert({pMerch, iType});
    return bRunning;
}

// ---- creation and grids -------------------------------------------------------------------------

void CIoViewHKFuturesReport::RebuildEditFont()
{
    // The CFont has to be empty before CreateFontIndirect attaches a new handle to it, so the old
    // font is deleted first. The same member is also the base font of OnPaint.
    m_FontEdit.DeleteObject();
    if (const LOGFONT* pLf = GetIoViewFont(E_SysFont(0)))
        m_FontEdit.CreateFontIndirect(pLf);
    if (m_Edit.GetSafeHwnd() && m_FontEdit.GetSafeHandle())
        m_Edit.SetFont(&m_FontEdit);
}

// Builds the child windows from the inside out: each scroll bar exists before the grid that is
// given its address, and captions are translated before the grids copy them. A failed base
// creation ends the window's creation with -1.
int CIoViewHKFuturesReport::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    // OnPaint fills the whole client area in one copy. Clipping the children keeps that copy from
    // painting over the grids and scroll bars.
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, CRect(), this, kEditId)) {
        m_Edit.SetImage(m_pImageEdit.get(), FALSE);
        m_Edit.SetButtonClickedMessageId(kMsgSearchButton);
        m_Edit.SetOwnerWnd(this);
        m_Edit.SetBkColor(CSkinManager::Ins()->GetOneColor(47));
        m_Edit.SetTipColor(0x948E89);
    }
    // The edit must exist by now, since the font is handed to it only when it has a window.
    RebuildEditFont();

    m_ScrollSpot.Create(WS_CHILD | WS_VISIBLE | 0x100, this, CRect(), kSpotScrollId);
    m_ScrollSpot.SetScrollRange(0, 10, TRUE);
    m_GridSpot.Create(CRect(), this, kSpotGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridSpot.SetIoViewBase(this);
    m_GridSpot.SetDefCellWidth(50);
    m_GridSpot.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    m_GridSpot.SetDoubleBuffering(TRUE);
    m_GridSpot.EnableBlink(FALSE);
    m_GridSpot.SetTextColor(GetIoViewColor(ESCText));
    m_GridSpot.SetBkColor(GetIoViewColor(ESCBackground));
    m_GridSpot.SetFixedTextColor(0xFF000000);
    m_GridSpot.SetTextBkColor(0xFF000000);
    m_GridSpot.SetFixedBkColor(0xFF000000);
    m_GridSpot.SetScrollBar(&m_ScrollSpot, nullptr);
    m_GridSpot.SetHeaderSort(FALSE);
    m_GridSpot.SetUserCB(this);
    m_GridSpot.ShowGridLine(TRUE);
    m_GridSpot.SetSingleRowSelection(FALSE);
    m_GridSpot.SetListMode(FALSE);
    m_GridSpot.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_GridSpot.SetInitSortAscending(FALSE);
    m_GridSpot.SetDonotScrollToNonExistCell(3);
    m_GridSpot.SetAutoHideFragmentaryCell(FALSE);
    m_GridSpot.SetShowSelectWhenLoseFocus(FALSE);
    // Row 0 holds the captions and column 0 the row label, which leaves row 1 for the quotes.
    // FillSpotRow refuses a row below the fixed row count.
    m_GridSpot.SetFixedColumnCount(1);
    m_GridSpot.SetFixedRowCount(1);

    m_ScrollV.Create(WS_CHILD | WS_VISIBLE | 0x100 | SBS_VERT, this, CRect(), kScrollVId);
    m_ScrollH.Create(WS_CHILD | WS_VISIBLE | 0x100, this, CRect(), kScrollHId);
    for (CXScrollBar* p : {&m_ScrollV, &m_ScrollH}) {
        p->SetScrollRange(0, 10);
        p->SetOwnerWnd(this);
    }
    m_Grid.Create(CRect(), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_Grid.SetIoViewBase(this);
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    m_Grid.SetDefCellWidth(50);
    // In virtual mode the grid stores no cell contents; it asks for each cell through
    // GVN_GETDISPINFO, which OnNotify passes on to OnGridGetDispInfo.
    m_Grid.SetVirtualMode(TRUE);
    m_Grid.SetDoubleBuffering(TRUE);
    m_Grid.EnableBlink(FALSE);
    m_Grid.SetTextColor(GetIoViewColor(ESCText));
    m_Grid.SetBkColor(GetIoViewColor(ESCBackground));
    m_Grid.SetFixedTextColor(0xFF000000);
    m_Grid.SetTextBkColor(0xFF000000);
    m_Grid.SetFixedBkColor(0xFF000000);
    m_Grid.SetScrollBar(&m_ScrollH, &m_ScrollV);
    m_ScrollH.AddMsgListener(this);
    m_ScrollV.AddMsgListener(this);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetUserCB(this);
    m_Grid.ShowGridLine(TRUE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_Grid.SetInitSortAscending(FALSE);
    m_Grid.SetDonotScrollToNonExistCell(3);
    m_Grid.SetAutoHideFragmentaryCell(FALSE);
    // Provisional value: InitialGrids replaces it with the count that the column scheme gives.
    m_Grid.SetFixedColumnCount(2);
    m_Grid.SetFixedRowCount(1);
    m_ScrollH.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    ApplyGridFonts();

    // SetupSpotGrid, called from InitialGrids, copies the captions into the header, so they have
    // to be in the current language beforehand.
    TranslateSpotCaptions();
    InitialGrids(true);
    // Posted rather than called, so the first search runs from the message loop after the window's
    // creation has returned.
    PostMessage(kMsgInitialSearch);
    // The refresh timer fires every 120000 ms, that is every two minutes.
    SetTimer(kTimerRefresh, 120000, nullptr);
    return 0;
}

void CIoViewHKFuturesReport::ApplyGridFonts()
{
    struct Fmt {
        BOOL bFixedRow, bFixedCol;
        UINT nFormat;
    };
    // One entry for each combination of fixed row and fixed column, so body, header, side and
    // corner cells all get a format. The two grids differ in their formats but share the font rule
    // below: font 0 for fixed cells, font 2 for the body.
    const Fmt kSpot[] = {{FALSE, FALSE, 0x826}, {TRUE, FALSE, 0x815}, {FALSE, TRUE, 0x825}, {TRUE, TRUE, 0x815}};
    const Fmt kContracts[] = {{FALSE, FALSE, 0x824}, {TRUE, FALSE, 0x814}, {FALSE, TRUE, 0x824}, {TRUE, TRUE, 0x814}};
    auto apply = [this](CGridCtrlNormalSys& grid, const Fmt (&fmts)[4]) {
        if (!grid.GetSafeHwnd())
            return;
        for (const Fmt& f : fmts)
            if (CGridCellBase* p = grid.GetDefaultCell(f.bFixedRow, f.bFixedCol)) {
                p->SetFormat(f.nFormat);
                p->SetFont(GetIoViewFont(E_SysFont(f.bFixedRow || f.bFixedCol ? 0 : 2)));
            }
    };
    apply(m_GridSpot, kSpot);
    apply(m_Grid, kContracts);
}

// With bColumns the column structure is rebuilt from the scheme, the contract rows are dropped and
// the highlight timer is started. Without it the spot strip's header is written again and both
// grids are refreshed, while columns and rows stay.
void CIoViewHKFuturesReport::InitialGrids(bool bColumns)
{
    // Both grids are needed, so a call before either window exists does nothing.
    if (!m_GridSpot.GetSafeHwnd() || !m_Grid.GetSafeHwnd())
        return;
    if (bColumns) {
        // The counts come before SetupSpotGrid, which returns early when the strip has too few
        // columns or rows.
        m_GridSpot.SetColumnCount(kHKFuturesColumnCount);
        m_GridSpot.SetRowCount(2);
    }
    SetupSpotGrid();
    if (bColumns) {
        m_aHeads.RemoveAll();
        int iFixed = 0;
        CReportScheme::Instance()->GetReportHeadInfoList(m_iReportType, m_aHeads, iFixed);
        // The fixed count is capped at the number of columns: a scheme reporting 2 fixed columns
        // but listing 1 head gives 1.
        m_Grid.SetFixedColumnCount(std::min(iFixed, int(m_aHeads.GetSize())));
        m_Grid.SetFixedRowCount(1);
        m_Grid.DeleteNonFixedRows();
        m_Grid.SetColumnCount(int(m_aHeads.GetSize()));
        // These are the columns for new price, change, change in percent, best buy price and best
        // sell price. Five steps of the one-second timer below keep a changed cell highlighted for
        // about five seconds.
        for (int t : {6, 14, 15, 28, 29})
            m_Flash.SetColumnSteps(t, 5);
        // Setting a timer again with the same window and id replaces it, so repeated calls do not
        // stack timers.
        SetTimer(kTimerFlash, 1000, nullptr);
        // Widths are set only when the grid took the full column count, because the loop uses the
        // head's index as the grid column.
        if (m_Grid.GetColumnCount() == int(m_aHeads.GetSize()))
            for (int c = 0; c < int(m_aHeads.GetSize()); ++c) {
                const int iType = m_aHeads[c].m_eReportHeader;
                // A scheme width of zero or less falls back to 40 for the row number, 120 for the
                // name and 80 for the others.
                const int iWidth = m_aHeads[c].m_iHeadWidth > 0 ? m_aHeads[c].m_iHeadWidth
                                                                : (iType == 0 ? 40 : iType == 2 ? 120 : 80);
                m_Grid.SetColumnWidth(c, int(iWidth * 1.0));
            }
        m_Grid.AutoSizeRows();
    }
    m_GridSpot.Refresh();
    m_Grid.Refresh();
}

// Reloads the heads from the scheme and fits the column counts to them. Unlike InitialGrids it
// leaves rows, widths and the highlight set-up alone. The heads are read even without a grid
// window, since ColumnType depends on them.
void CIoViewHKFuturesReport::LoadColumns()
{
    m_aHeads.RemoveAll();
    int iFixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(m_iReportType, m_aHeads, iFixed);
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.SetFixedColumnCount(std::min(iFixed, int(m_aHeads.GetSize())));
    m_Grid.SetColumnCount(int(m_aHeads.GetSize()));
    m_Grid.Refresh();
}

// Maps a grid column to its scheme type. A column outside the heads gives -1, which GetCellValue
// answers with empty text and CheckCell with false.
int CIoViewHKFuturesReport::ColumnType(int iCol) const
{
    return iCol >= 0 && iCol < int(m_aHeads.GetSize()) ? m_aHeads[iCol].m_eReportHeader : -1;
}

// ---- spot strip ---------------------------------------------------------------------------------

void CIoViewHKFuturesReport::TranslateSpotCaptions()
{
    // A newly made table supplies the captions, and only those are copied, so widths, ids and
    // formats of the view's own columns stay. Column 0 is left out. Caption 5 returns to the
    // table's form, so a choice made through SetSpotCaption5 has to be made again afterwards.
    const auto fresh = MakeHKFuturesColumns();
    for (int i = 1; i < kHKFuturesColumnCount; ++i)
        m_aSpotColumns[size_t(i)].caption = fresh[size_t(i)].caption;
}

void CIoViewHKFuturesReport::SetSpotCaption5(bool bHsi)
{
    CLanguage& Lang = CLanguage::GetInistance();
    // The caption is stored before the grid is checked, so a choice made before the window exists
    // still shows once SetupSpotGrid writes the header.
    m_aSpotColumns[5].caption = bHsi ? Lang.TranslateText(L"总成交量/额", L"总成交量/额")
                                     : Lang.TranslateText(L"IoViewHKFuturesReport_92_0", L"总成交量");
    if (!m_GridSpot.GetSafeHwnd() || m_GridSpot.GetColumnCount() <= 5)
        return;
    const T_HKFuturesColumn& col = m_aSpotColumns[5];
    m_GridSpot.SetColumnWidth(5, col.width);
    m_GridSpot.SetItemBkColour(0, 5, GetIoViewColor(ESCBackground));
    m_GridSpot.SetItemFgColour(0, 5, GetIoViewColor(ESCText));
    m_GridSpot.SetItemText(0, 5, col.caption);
    m_GridSpot.SetItemData(0, 5, col.columnId);
    m_GridSpot.SetItemFormat(0, 5, UINT(col.format));
    m_GridSpot.RedrawCell(0, 5);
}

// Writes the view's column table into header row 0 and the label into the first cell of row 1. The
// quotes in the rest of row 1 come from FillSpotRow.
void CIoViewHKFuturesReport::SetupSpotGrid()
{
    if (!m_GridSpot.GetSafeHwnd() || m_GridSpot.GetColumnCount() < kHKFuturesColumnCount || m_GridSpot.GetRowCount() < 2)
        return;
    for (int i = 0; i < kHKFuturesColumnCount; ++i) {
        const T_HKFuturesColumn& col = m_aSpotColumns[size_t(i)];
        m_GridSpot.SetColumnWidth(i, col.width);
        m_GridSpot.SetItemBkColour(0, i, GetIoViewColor(ESCBackground));
        m_GridSpot.SetItemFgColour(0, i, GetIoViewColor(ESCText));
        m_GridSpot.SetItemText(0, i, col.caption);
        // The column id travels in the header cell's item data. FillSpotRow reads it from there to
        // choose the price field, so a column without its id would get no value.
        m_GridSpot.SetItemData(0, i, col.columnId);
        m_GridSpot.SetItemFormat(0, i, UINT(col.format));
    }
    m_GridSpot.SetItemBkColour(1, 0, GetIoViewColor(ESCBackground));
    m_GridSpot.SetItemFgColour(1, 0, GetIoViewColor(ESCText));
    m_GridSpot.SetItemText(1, 0, CLanguage::GetInistance().TranslateText(L"IoViewHKFuturesReport_979_0", L"现货"));
    m_GridSpot.Refresh();
}

// Fills one row by the column ids stored in the header. Columns with id 0 are skipped, with or
// without a spot, so their text survives.
void CIoViewHKFuturesReport::FillSpotRow(CMerch* pSpot, int iRow)
{
    if (!m_GridSpot.GetSafeHwnd() || iRow < m_GridSpot.GetFixedRowCount() || iRow >= m_GridSpot.GetRowCount())
        return;
    const int iCols = m_GridSpot.GetColumnCount();
    // Without a spot the values of the previous product are blanked, so they do not stay under the
    // new title.
    if (!pSpot) {
        for (int c = 0; c < iCols; ++c)
            if (m_GridSpot.GetItemData(0, c) != 0)
                m_GridSpot.SetItemText(iRow, c, L"");
        return;
    }
    // A copy is used, and a default record stands in when the merchandise has no price yet, so the
    // cases below need no null checks.
    const CRealtimePrice R = pSpot->m_pRealtimePrice ? *pSpot->m_pRealtimePrice : CRealtimePrice();
    const int d = pSpot->m_MerchInfo.m_iSaveDec;
    const bool bShort = BeShortShow() != 0;
    for (int c = 0; c < iCols; ++c) {
        const int iId = int(m_GridSpot.GetItemData(0, c));
        CString Str;
        switch (iId) {
        case 0: continue;
        case 1: Str = Float2String(R.m_fPriceOpen, d, false, true, false); break;
        case 2: Str = Float2String(R.m_fPriceHigh, d, false, true, false); break;
        case 3: Str = Float2String(R.m_fPriceLow, d, false, true, false); break;
        case 4: Str = Float2String(R.m_fPriceNew, d, false, true, false); break;
        case 5: Str = Float2DelvoString2(bShort, R.m_fVolumeTotal, 0, true, false); break;
        case 6: Str = Float2String(R.m_fPricePrevClose, d, false, true, false); break;
        // The change is shown when both prices are farther than 0.00001 from zero; otherwise the
        // cell stays blank. A new price of 18050 against a previous close of 18000 gives 50,
        // behind a leading space.
        case 7: {
            auto outside = [](float f) { return f > 0.00001f || f < -0.00001f; };
            if (outside(R.m_fPricePrevClose) && outside(R.m_fPriceNew))
                Str = L" " + Float2SymbolString(R.m_fPriceNew - R.m_fPricePrevClose, 0, d, false, false, false, false);
            break;
        }
        default: break;
        }
        m_GridSpot.SetBkColor(GetIoViewColor(ESCBackground));
        m_GridSpot.SetItemText(iRow, c, Str);
        m_GridSpot.SetItemFgColour(iRow, c, GetIoViewColor(ESCText));
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridSpot.GetCell(iRow, c)))
            pCell->SetDefaultFont(E_SysFont(2));
        if (iId == 7)
            m_GridSpot.RedrawCell(iRow, c);
    }
}

// Row 1 is the strip's single quote row. A null pSpot is fine here and clears it.
void CIoViewHKFuturesReport::RefreshSpotRow()
{
    FillSpotRow(m_Search.pSpot, 1);
    if (m_GridSpot.GetSafeHwnd())
        m_GridSpot.InvalideRow(1);
}

// ---- layout and painting ------------------------------------------------------------------------

void CIoViewHKFuturesReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// Places everything from the top left: label, edit and title in a left block, the spot strip
// beside it, the totals in what is left on the right, and the contract grid with its two scroll
// bars below. The rectangles kept in members are what OnPaint draws into.
void CIoViewHKFuturesReport::RecalcLayout()
{
    // Size messages can arrive while OnCreate is still running, before the grids have windows.
    if (!m_hWnd || !m_Grid.GetSafeHwnd() || !m_GridSpot.GetSafeHwnd())
        return;
    CRect C;
    GetClientRect(&C);
    m_rcEdit.SetRectEmpty();
    m_rcLabel.SetRectEmpty();
    m_rcTitle.SetRectEmpty();
    m_rcSpot.SetRectEmpty();
    // Fallback text height, used if measuring fails. It goes into the row capacity further down,
    // not into the position of any control.
    int h = 16;
    {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
        const CSize sz = dc.GetTextExtent(CString(L"行高度测试"));
        if (sz.cy > 0)
            h = sz.cy;
        if (pOld)
            dc.SelectObject(pOld);
    }
    m_rcLabel = CRect(C.left, 18, 48, 40);
    // With the label ending at 48, the edit spans 53 to 253 across and 15 to 41 down.
    const CRect E(m_rcLabel.right + 5, 15, m_rcLabel.right + 5 + 200, 15 + 26);
    if (m_Edit.GetSafeHwnd()) {
        // The icon's room on the left; the text area inside the border.
        m_Edit.SetEditArea(30, 0, 15, 0, E.Width() - 2, E.Height() - 2);
        m_Edit.MoveWindow(E);
    }
    m_rcEdit = E;
    // The title sits under the edit, from 42 to 68. Its left edge is put back to the client's left
    // here, undoing the shift that GetTitleText may have made.
    m_rcTitle = CRect(m_rcLabel.left, E.top + 27, E.right + 17, E.bottom + 27);
    // The strip starts at 277 and takes the remaining width up to 620 pixels, so it ends at 897 at
    // most.
    CRect S(E.right + 24, E.top, C.right, 75);
    if (S.Width() >= 620)
        S.right = S.left + 620;
    // The strip is moved twice. This first, provisional size lets the rows be auto-sized; the
    // height they then need sets the final bottom edge.
    m_GridSpot.MoveWindow(S);
    m_GridSpot.AutoSizeRows();
    const int v = int(m_GridSpot.GetVirtualHeight());
    S.bottom = v + 20;
    m_GridSpot.MoveWindow(S);
    // The totals start 20 pixels right of the strip. A client 1000 wide gives them 917 to 1000; at
    // 900 the width would be -17, so the rectangle is emptied and OnPaint leaves the totals out.
    m_rcSpot = CRect(S.right + 20, S.top, C.right, S.bottom);
    if (m_rcSpot.Width() <= 0)
        m_rcSpot.SetRectEmpty();
    CRect G = C;
    // The grid begins below whichever reaches lower, strip or title. With a strip height of 44
    // that is max(69, 74) = 74. In a very short window the bottom is pulled down to the top, so no
    // height turns negative.
    G.top = C.top + std::max(v + 25, m_rcTitle.bottom + 6);
    if (G.bottom < G.top)
        G.bottom = G.top;
    const int iOldCapacity = m_iRowCapacity;
    // Counts the text lines that fit, plus one for a partly visible row: a height of 500 with
    // 16-pixel text gives 31 + 1 = 32. The inner maximum keeps the divisor from being zero.
    m_iRowCapacity = std::max(0, G.Height() / std::max(1, h) + 1);
    // A band of 12 pixels at the right and bottom is kept for the scroll bars.
    const int k = 12;
    m_Grid.MoveWindow(CRect(G.left, G.top, std::max(G.left, G.right - k), std::max(G.top, G.bottom - k)));
    m_ScrollH.SetSBRect(CRect(G.left, G.bottom - k, G.right, G.bottom), TRUE);
    m_ScrollV.SetSBRect(CRect(G.right - k, G.top, G.right, G.bottom - k), TRUE);
    // More capacity means rows may show that were not covered before, so data is requested again.
    // The first layout starts from 0 and therefore requests too; shrinking does not.
    if (m_iRowCapacity > iOldCapacity)
        RequestRealtimeData();
}

// Builds the title by preference: the search message, else the spot's name, each followed by a
// second text from the spot or from the first contract. If neither can supply one, the first
// contract's name takes over. It also changes m_rcTitle, so it is more than a getter.
CString CIoViewHKFuturesReport::GetTitleText()
{
    auto second = [](const CMerch* p) { return p ? p->m_MerchInfo.m_StrMerchEnName : CString(); };
    auto name = [](const CMerch* p) { return CUtilTool::GetMerchNameUseLanguage(p, 0); };
    bool bShifted = false;
    CString t = m_Search.StrMessage;
    CMerch* pSpot = m_Search.pSpot;
    if (t.IsEmpty() && pSpot)
        t = name(pSpot);
    // The merchandise's second text is its English name here; a code repeated adds nothing.
    auto secondText = [&](const CMerch* p) {
        const CString s = second(p);
        return s == (p ? p->GetCode() : CString()) ? CString() : s;
    };
    if (!t.IsEmpty() && pSpot && !secondText(pSpot).IsEmpty()) {
        t += L" " + secondText(pSpot);
        bShifted = true;
    } else if (!m_Search.aContracts.IsEmpty() && m_Search.aContracts[0]) {
        CMerch* F = m_Search.aContracts[0];
        if (!t.IsEmpty() && !secondText(F).IsEmpty()) {
            t += L" " + secondText(F);
            bShifted = true;
        } else {
            // Reached when there is no title yet or the first contract has no second text. The
            // contract's own name then replaces whatever stood in t.
            t = name(F);
            if (!t.IsEmpty() && !secondText(F).IsEmpty()) {
                t += L" " + secondText(F);
                bShifted = true;
            } else if (!t.IsEmpty() && m_Search.aContracts.GetSize() >= 2 && m_Search.aContracts[1] &&
                       !secondText(m_Search.aContracts[1]).IsEmpty()) {
                // As a last resort, the first two characters of the second contract's text are
                // added to the first contract's name.
                t += L" " + secondText(m_Search.aContracts[1]).Left(2);
                bShifted = true;
            }
        }
    }
    // A title with a second part starts at x = 4. The value stays in the member until RecalcLayout
    // sets the rectangle again.
    if (bShifted)
        m_rcTitle.left = 4;
    return t;
}

void CIoViewHKFuturesReport::OnPaint()
{
    // Constructed before any early return: CPaintDC validates the update region, and without that
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // While a view is being dragged or a splitter tracked, painting is locked and skipped; the
    // next normal paint unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    // The edit's area is cut out of the target, so the final copy leaves it alone.
    if (m_Edit.GetSafeHwnd())
        dc.ExcludeClipRect(&m_rcEdit);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    CMemDCEx mem;
    if (!mem.Create(rc.Width(), rc.Height(), &dc))
        return;
    // OnEraseBkgnd reports the background as done without drawing, so this fill is what clears the
    // old content.
    mem.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    CFont* pOldFont = m_FontEdit.GetSafeHandle() ? mem.SelectObject(&m_FontEdit) : nullptr;
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(GetIoViewColor(ESCText));
    CLanguage& Lang = CLanguage::GetInistance();
    if (!m_rcLabel.IsRectEmpty()) {
        CRect r = m_rcLabel;
        mem.DrawText(Lang.TranslateText(L"IoViewHKFuturesReport_311_0", L"期货"), &r, 0x826);
    }
    if (!m_rcTitle.IsRectEmpty()) {
        CFont* pPrev = mem.SelectObject(GetIoViewFontObject(E_SysFont(1)));
        // The text is fetched before the rectangle is copied, because GetTitleText may move the
        // rectangle's left edge.
        const CString t = GetTitleText();
        CRect r = m_rcTitle;
        mem.DrawText(t, &r, 0x825);
        if (pPrev)
            mem.SelectObject(pPrev);
    }
    if (!m_rcSpot.IsRectEmpty() && m_rcSpot.Width() > 0 && m_rcSpot.Height() > 0) {
        const bool bShort = BeShortShow() != 0;
        CString a, b;
        a.Format(L"%s: %s", Lang.TranslateText(L"IoViewHKFuturesReport_331_0", L"总成交量").GetString(),
                 Float2DelvoString2(bShort, GetTotalVolume(), 0, false, false).GetString());
        b.Format(L"%s: %s", Lang.TranslateText(L"IoViewHKFuturesReport_332_0", L"总未平仓").GetString(),
                 Float2DelvoString2(bShort, GetTotalOpenInterest(), 0, false, false).GetString());
        CRect up = m_rcSpot, down = m_rcSpot;
        // The two totals share the area as an upper and a lower half: from 15 to 64 the split
        // falls at 15 + 49 / 2 = 39.
        up.bottom = down.top = m_rcSpot.top + m_rcSpot.Height() / 2;
        mem.DrawText(a, &up, 0x824);
        mem.DrawText(b, &down, 0x824);
    }
    // The original font goes back into the memory DC before that DC is destroyed, as GDI expects
    // of selected objects.
    if (pOldFont)
        mem.SelectObject(pOldFont);
    mem.CopyTo(&dc, rc);
}

// ---- cells --------------------------------------------------------------------------------------

void CIoViewHKFuturesReport::GetCellValue(CMerch* pMerch, int iType, T_CellValue& cell)
{
    // A null merchandise leaves the cell as the caller prepared it.
    if (!pMerch)
        return;
    // Both records are copied, with defaults for missing ones, so the cases below read fields
    // without null checks. P, the previous close, is the reference for the price and change
    // columns and is 0 when there is no price record.
    const CRealtimePrice R = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
    const CFinanceDataNew F = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : CFinanceDataNew();
    const float P = pMerch->m_pRealtimePrice ? R.m_fPricePrevClose : 0.f;
    const int iKind = GetMerchKind(pMerch);
    const bool hk = CReportScheme::IsHKMerch(iKind);
    const bool future = CReportScheme::IsFuture(iKind);
    const bool noFuture = !future;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const bool unit = BeShortShow() != 0;
    // Volumes and amounts of Hong Kong merchandise follow the short-display setting through unit;
    // for the rest they are printed as plain numbers without decimals.
    auto V = [&](double v, bool a) { return hk ? Float2DelvoString2(unit, v, 0, a, false) : Float2String(v, 0, noFuture, true, false); };
    auto LV = [&](double v) { return hk ? Float2DelvoString(unit, v, 0, false) : Float2String(v, 0, noFuture, true, false); };
    auto PX = [&](double v) { return Float2SymbolString(v, P, d, false, true, false, false); };
    auto color = [&](int c) { cell.crFgClr = GetIoViewColor(E_SysColor(c)); };
    // The common format for values; the name column replaces it with its own.
    cell.nFormat = 0x826;
    CString& s = cell.strText;
    switch (iType) {
    case 0: {
        // The row number is taken from cell.row, so the caller has to set that field before the
        // call.
        int iShow = 0;
        if (m_Grid.GetSafeHwnd() && m_Grid.GetShowRowNO(cell.row, iShow))
            s.Format(L"%d", iShow);
        color(1);
        break;
    }
    case 1: s = pMerch->GetCode(); color(46); break;
    case 2: {
        s = L"  " + CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
        cell.nFormat = 0x824;
        color(45);
        CUserBlockManager* pUbm = CUserBlockManager::Instance();
        const T_Block* pBlock = pUbm ? pUbm->GetBlock(pMerch) : nullptr;
        // A user block overrides the name's colour. A block colour of 0xFF000000 is treated as
        // none set and gives the normal text colour.
        if (pBlock)
            cell.crFgClr = pBlock->m_clrBlock == 0xFF000000 ? GetIoViewColor(ESCText) : pBlock->m_clrBlock;
        break;
    }
    case 3: s = Float2SymbolString(R.m_fPricePrevClose, R.m_fPricePrevClose, d, false, true, false, false); color(51); break;
    case 4: s = Float2SymbolString(R.GetPreSettle(), R.GetPreSettle(), d, false, true, false, false); color(62); break;
    case 5: s = PX(R.m_fPriceOpen); color(48); break;
    case 6: s = PX(R.m_fPriceNew); color(47); break;
    case 7: s = PX(R.m_fPriceAvg); color(63); break;
    case 8: s = PX(R.m_fPriceHigh); color(49); break;
    case 9: s = PX(R.m_fPriceLow); color(50); break;
    case 10: s = V(R.m_fVolumeCur, false); color(52); break;
    case 11: s = V(R.m_fVolumeTotal, true); color(53); break;
    case 12: s = V(R.m_fAmountTotal, true); color(64); break;
    case 14:
        // The dash stays when there is neither a new price nor a usable best buy price. Before the
        // first trade the best buy price stands in for the new price.
        s = L" -";
        if (R.m_fPriceNew != 0) {
            const float v = R.m_fPriceNew - P;
            s = Float2SymbolString(v, 0, d, false, false, false, false);
            if (v > 0)
                s = L"+" + s;
        } else if (R.GetBuyPrice(0) != 0 && P != 0) {
            s = Float2SymbolString(R.GetBuyPrice(0) - P, 0, d, false, false, false, false);
        }
        break;
    case 15:
        s = L" -";
        // P must not be zero, as it is the divisor. With P = 20 and a new price of 20.5 the result
        // is 0.5 / 20 * 100 = 2.5, with a plus sign in front.
        if (R.m_fPriceNew != 0 && P != 0) {
            const float v = (R.m_fPriceNew - P) / P * 100;
            s = Float2SymbolString(v, 0, 2, false, false, false, false);
            if (v > 0)
                s = L"+" + s;
        } else if (R.GetBuyPrice(0) != 0 && P != 0) {
            s = Float2SymbolString((R.GetBuyPrice(0) - P) / P * 100, 0, 2, false, false, false, false);
        }
        break;
    case 16:
        // The day's range in percent of the previous close: high 21, low 20 and P 20 give 5. All
        // three must be non-zero, or a dash is shown.
        if (R.m_fPriceHigh != 0 && R.m_fPriceLow != 0 && P != 0) {
            const float v = (R.m_fPriceHigh - R.m_fPriceLow) * 100 / P;
            s = Float2SymbolString(v, v, 2, false, false, false, false);
        } else {
            s = L" -";
        }
        color(61);
        break;
    case 17: s = Float2SymbolString(R.m_fVolumeRate, 1, 2, true, true, false, false); break;
    case 24: {
        // Weighs the buy volume of five price levels against the sell volume. 300 bought and 100
        // sold give 200 * 100 / 400 = 50; with no volume on either side the result is 0 and the
        // division is avoided.
        int B = 0, S = 0;
        for (int i = 0; i < 5; ++i) {
            B = int(float(B) + R.GetBuyVolume(i));
            S = int(float(S) + R.GetSellVolume(i));
        }
        const float v = B + S != 0 ? float(B - S) * 100.f / float(B + S) : 0.f;
        s = Float2SymbolString(v, 0, 2, false, true, false, false);
        break;
    }
    case 25: s = Float2SymbolString(R.m_fRiseRate, 0, 2, true, true, false, false); break;
    case 26: s = Float2String(R.m_fTradeRate, 2, true, true, false); break;
    case 27: s = Float2String(R.m_fPeRate, 2, true, true, false); break;
    case 28: s = PX(R.GetBuyPrice(0)); color(1); break;
    case 29: s = PX(R.GetSellPrice(0)); color(1); break;
    case 30: s = hk ? Float2DelvoString(unit, R.GetBuyVolume(0), 0, false) : Float2String(R.GetBuyVolume(0), 0, true, true, false); color(55); break;
    case 31: s = hk ? Float2DelvoString(unit, R.GetSellVolume(0), 0, false) : Float2String(R.GetSellVolume(0), 0, true, true, false); color(56); break;
    case 33: {
        const CGmtTime t = R.m_TimeCurrent.GetTime();
        // A time of zero means no quote has come yet and shows a dash. Otherwise the time is
        // converted for the market, and tm_mon, which counts from 0, needs the + 1.
        if (t.GetTime() == 0) {
            s = L"-";
        } else {
            tm Tm{};
            GetMarketTm(t, &Tm);
            s.Format(L"%02d/%02d %02d:%02d", Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min);
        }
        color(44);
        break;
    }
    // Types 36 to 40 map to entries 0 to 4 of m_fPriceLast.
    case 36: case 37: case 38: case 39: case 40: s = PX(R.m_fPriceLast[iType - 36]); color(47); break;
    case 49: s = Float2String(F.GetWord(CFinanceDataNew::EFWPremium), 2, true, true, false); break;
    case 60: s = Float2String(F.GetWord(CFinanceDataNew::EFWGearing), 2, true, true, false); break;
    case 64: s = Float2String(F.GetWord(CFinanceDataNew::EFWOutstandingRatio), 2, true, true, false); break;
    case 70: s = V(R.m_fVolumeTotal - R.m_fSellVolume, true); color(60); break;
    case 71: s = V(R.m_fSellVolume, true); color(59); break;
    case 75: s = Float2SymbolString(R.m_fCapticalFlow, 0, 2, true, true, false, false); break;
    case 89: s = Float2String(R.m_fSellVolume != 0 ? R.m_fBuyVolume / R.m_fSellVolume : 0.f, 2, true, true, false); break;
    // The sell and buy levels in this block run backwards: type 90 is level 4 and type 94 level 0,
    // and the three ranges that follow count down in the same way.
    case 90: case 91: case 92: case 93: case 94: s = PX(R.GetSellPrice(94 - iType)); color(50); break;
    case 95: case 96: case 97: case 98: case 99: s = LV(R.GetSellVolume(99 - iType)); color(16); break;
    case 100: case 101: case 102: case 103: case 104: s = PX(R.GetBuyPrice(104 - iType)); color(50); break;
    case 105: case 106: case 107: case 108: case 109: s = LV(R.GetBuyVolume(109 - iType)); color(16); break;
    case 117: {
        const double v = F.GetWord(CFinanceDataNew::EFWOutstanding) / 1000000.0;
        s = hk ? Float2DelvoString2(unit, v, 2, true, false) : Float2String(v, 2, noFuture, true, false);
        break;
    }
    case 118: {
        // A ratio of 10 reads "1 / 10.00"; zero shows a dash.
        const float f = F.GetWord(CFinanceDataNew::EFWConversionRatio);
        if (f == 0)
            s = L"-";
        else
            s.Format(L"1 / %.2f", f);
        break;
    }
    // The scheme's own open-interest columns (持仓, 日增仓) show as the gross and net figures.
    case 13: case 119: s = V(R.m_fHoldTotal, true); color(1); break;
    // Open interest against the previous figure: 5200 after 5000 gives 200, and a fall gives a
    // negative number.
    case 32: case 120: s = V(R.m_fHoldTotal - R.m_fHoldPrev, true); color(1); break;
    case 122: {
        // The contract's price less that of its related merchandise: 18100 against 18050 gives 50.
        // If either price is missing the difference stays 0, so half a pair does not show as a
        // huge gap.
        CMerch* pRel = GetRelatedMerch(pMerch);
        float v = 0;
        if (pRel && pRel->m_pRealtimePrice && R.m_fPriceNew != 0 && pRel->m_pRealtimePrice->m_fPriceNew != 0)
            v = R.m_fPriceNew - pRel->m_pRealtimePrice->m_fPriceNew;
        s = Float2SymbolString(v, 0, d, false, true, false, true);
        break;
    }
    default: break;
    }
    // Brings plain dashes, from the cases above or from a formatting helper, to the same spaced
    // form that the change columns use.
    if (s == L"-")
        s = L" -";
}

void CIoViewHKFuturesReport::OnGridGetDispInfo(GV_ITEM& item)
{
    if (m_aHeads.IsEmpty())
        return;
    item.lParam = 0;
    // One default cell object serves all the virtual cells, so settings made for one cell would
    // carry over to the next. The symbol is therefore reset here and set again further down for
    // the columns that need it.
    auto* pDefault = dynamic_cast<CGridCellNormalSys*>(m_Grid.GetDefaultVirtualCell());
    if (!pDefault)
        return;
    pDefault->SetShowSymbol(CGridCellSymbol::ESSNone);
    pDefault->SetParentActiveFlag(FALSE);
    const int t = ColumnType(item.col);
    if (item.row == 0) {
        item.nFormat = 0x825;
        item.crFgClr = GetIoViewColor(ESCText);
        item.crBkClr = GetIoViewColor(ESCGridFixedBk);
        item.lParam = t;
        const CString& StrName = m_aHeads[item.col].m_StrHeadNameCn;
        item.strText = CLanguage::GetInistance().TranslateText(StrName, StrName);
        return;
    }
    // Display rows are offset by the fixed header: row 1 is contract 0. Rows past the last
    // contract get a single space and keep lParam at 0.
    const int iIndex = item.row - m_Grid.GetFixedRowCount();
    CMerch* pMerch = iIndex >= 0 && iIndex < int(m_Search.aContracts.GetSize()) ? m_Search.aContracts[iIndex] : nullptr;
    if (!pMerch) {
        item.strText = L" ";
        return;
    }
    // The row's merchandise pointer travels in lParam, whereas the header row carries the column
    // type there.
    item.lParam = reinterpret_cast<LPARAM>(pMerch);
    const T_CellValue* pCached = m_Cache.Find(pMerch, t);
    // Declared outside the if because pCached may point at it until the fields have been copied.
    T_CellValue cell;
    // A miss computes the value once and stores it. Later paints reuse the stored text and
    // colours, so new quotes show only after the cached entry has been renewed.
    if (!pCached) {
        cell.row = item.row;
        cell.col = item.col;
        cell.nFormat = 0;
        cell.crFgClr = 0xFF000000;
        cell.crBkClr = 0xFF000000;
        GetCellValue(pMerch, t, cell);
        m_Cache.Update(pMerch, t, cell);
        pCached = &cell;
    }
    item.strText = pCached->strText;
    item.nFormat = pCached->nFormat;
    item.crBkClr = pCached->crBkClr;
    item.crFgClr = pCached->crFgClr;
    if (t == 14 || t == 15 || t == 16 || t == 75)
        pDefault->SetShowSymbol(CGridCellSymbol::ESSArrowBefore);
    // Called last, as it needs the final text and must override the normal colour. The highlight
    // colour goes into the item, not the cache, so the cell returns to its own colour when the
    // steps run out.
    if (m_Flash.CheckCell(pMerch, t, item.strText, item.row))
        item.crFgClr = GetIoViewColor(E_SysColor(33));
}

BOOL CIoViewHKFuturesReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Only the contract grid is handled here; notifications of the spot strip and other controls
    // go to the base class.
    if (!pHdr || pHdr->idFrom != kGridId)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const int iCode = int(pHdr->code);
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (iCode == int(GVN_GETDISPINFO)) {
        OnGridGetDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam)->item);
    } else if (iCode == int(NM_DBLCLK)) {
        // A double click on the header opens nothing.
        if (pGrid->iRow >= m_Grid.GetFixedRowCount())
            OpenMerch(RowMerch(pGrid->iRow));
    } else if (iCode == int(NM_RCLICK)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        // Posted with the screen position packed into wParam, so the grid's own click handling
        // finishes before the message is processed.
        PostMessage(kMsgGridRClick, MAKEWPARAM(pt.x, pt.y), 0);
    } else if (iCode != -612 && iCode != -613 && iCode != -614) {
        // The codes -612, -613 and -614 do not come here: they count as handled without any
        // action. Other unknown codes go to the base class.
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    }
    // Any non-zero result already set is reduced to 1; a zero result stays zero.
    if (pResult && *pResult != 0)
        *pResult = 1;
    return TRUE;
}
