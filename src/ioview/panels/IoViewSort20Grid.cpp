// The ranking board's client area and grid: layout, columns, the cells of every column type,
// marks and user-block colours, fonts, the redraw lock and the face changes.
#include "ioview/panels/IoViewSort20.h"

#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr UINT kFormatCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 2085
constexpr UINT kFormatRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;     // 2086
// Means "no colour of its own": the grid's default colours are set to it, and a user block holding
// it leaves the name in the plain text colour. RGB() leaves the top byte zero, so no real colour,
// black included, can equal it.
constexpr COLORREF kNoColour = 0xFF000000;

// Columns drawn by a symbol cell, and the symbol style each shows.
bool S20IsSymbolColumn(int t)
{
    // The first six types show prices and take the tick colouring against a reference; 3, 15, 14
    // and 60 are handled apart in FillCell. A type added here gets a CGridCellSymbol at its next
    // fill, one taken out gets a plain cell back.
    switch (t) {
    case 6: case 28: case 29: case 5: case 8: case 9: case 3: case 15: case 14: case 60: return true;
    default: return false;
    }
}

int S20SymbolStyle(int t)
{
    return t == 15 || t == 14 || t == 60 ? CGridCellSymbol::ESSArrowBefore : CGridCellSymbol::ESSNone;
}

}  // namespace

// ---- layout ----------------------------------------------------------------------------------------

void CIoViewSort20::RecalcLayout()
{
    // Laid out from the bottom up: tab strip, horizontal scroll bar, then the grid in what is
    // left. With a client height of 400 and the tabs shown, the grid takes 0 to 364, the bar 364
    // to 376 and the tabs 376 to 400; without tabs h is 0 and the grid reaches 388.
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int h = m_bShowTab ? int(kTabHeight) : 0;
    if (m_GridCtrl.GetSafeHwnd()) {
        // A window lower than the bar and the tabs together would give a negative height, so it
        // stops at 0.
        m_GridCtrl.MoveWindow(rc.left, rc.top, rc.Width(), std::max(0, rc.Height() - int(kScrollBarHeight) - h), TRUE);
        m_XSBHorz.SetSBRect(CRect(rc.left, rc.bottom - h - int(kScrollBarHeight), rc.right, rc.bottom - h), TRUE);
        m_XSBHorz.ShowWindow(SW_SHOW);
        SizeColumns();
    }
    if (m_GuiTabWnd.GetSafeHwnd()) {
        m_GuiTabWnd.MoveWindow(rc.left, rc.bottom - h, rc.Width(), h, TRUE);
        m_GuiTabWnd.ShowWindow(SW_SHOW);
    }
}

// Needs the cells filled, because both the widths and the character counts are read from the
// texts. Callers that change texts or fonts fill first and size afterwards.
void CIoViewSort20::SizeColumns(bool bIfChanged)
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    if (!bIfChanged || !ColumnSizesHold()) {
        m_GridCtrl.AutoSizeAllColumns(20, 5);
        ApplyUserColumnWidths();
    }
    // The counts are taken anew even when the widths were kept, since the texts may have changed
    // at equal width. The header row is counted too. WidenColumnsFor measures a column only when a
    // text exceeds this count.
    m_aColumnChars.assign(size_t(m_GridCtrl.GetColumnCount()), 0);
    for (int iRow = 0; iRow < m_GridCtrl.GetRowCount(); ++iRow)
        for (int iCol = 0; iCol < m_GridCtrl.GetColumnCount(); ++iCol)
            if (CGridCellBase* pCell = m_GridCtrl.GetCell(iRow, iCol))
                m_aColumnChars[size_t(iCol)] = std::max(m_aColumnChars[size_t(iCol)], int(wcslen(pCell->GetText())));
}

// A dry run of SizeColumns that lets it skip the resizing when nothing would move. The 20, the 5
// and the test for a user width must stay the same as in SizeColumns and ApplyUserColumnWidths, or
// the answer no longer matches what the sizing would do.
bool CIoViewSort20::ColumnSizesHold()
{
    // As AutoSizeAllColumns(20, 5) and ApplyUserColumnWidths size them.
    const int n = m_GridCtrl.GetColumnCount();
    for (int i = 0; i < n; ++i) {
        // A content 48 pixels wide gives 53; one of 12 gives 17 and is raised to 20.
        int iWidth = std::max(20, m_GridCtrl.GetColumnVirtualWidth(i) + 5);
        if (i < m_aColumnFlags.GetSize() && i < m_aColumnWidths.GetSize() && m_aColumnFlags[i] == 1 && m_aColumnWidths[i] > 0)
            iWidth = int(m_aColumnWidths[i]);
        if (iWidth != m_GridCtrl.GetColumnWidth(i))
            return false;
    }
    return true;
}

// Used when a single merchandise changes, where sizing every column for each price would cost too
// much. The character count is a cheap first test; only a text longer than any counted so far is
// measured in pixels. Columns only grow here, and shrink again at the next SizeColumns.
void CIoViewSort20::WidenColumnsFor(int iRow, const std::vector<int>& aCols)
{
    bool bWidened = false;
    for (int iCol : aCols) {
        // The counts date from the last SizeColumns and are empty before the first one, so a
        // column may have none yet.
        if (iCol < 0 || size_t(iCol) >= m_aColumnChars.size())
            continue;
        CGridCellBase* pCell = m_GridCtrl.GetCell(iRow, iCol);
        const int iChars = pCell ? int(wcslen(pCell->GetText())) : 0;
        if (iChars <= m_aColumnChars[size_t(iCol)])
            continue;
        // Raised before the test for a user width, so that a column with a fixed width is not
        // looked at again for every text of this length.
        m_aColumnChars[size_t(iCol)] = iChars;
        if (iCol < m_aColumnFlags.GetSize() && m_aColumnFlags[iCol] == 1)
            continue;  // the user's width stays
        const int iWidth = std::max(20, m_GridCtrl.GetColumnVirtualWidth(iCol) + 5);
        if (iWidth > m_GridCtrl.GetColumnWidth(iCol)) {
            m_GridCtrl.SetColumnWidth(iCol, iWidth);
            bWidened = true;
        }
    }
    // The columns right of a wider one move.
    if (bWidened)
        m_GridCtrl.Refresh();
}

void CIoViewSort20::ApplyUserColumnWidths()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    // The two lists come from the layout or from an earlier board and may be longer or shorter
    // than the present columns; only indexes present in all three are used.
    const int n = std::min({int(m_aColumnFlags.GetSize()), int(m_aColumnWidths.GetSize()), m_GridCtrl.GetColumnCount()});
    for (int i = 0; i < n; ++i)
        if (m_aColumnFlags[i] == 1 && m_aColumnWidths[i] > 0)
            m_GridCtrl.SetColumnWidth(i, int(m_aColumnWidths[i]));
}

void CIoViewSort20::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewSort20::OnPaint()
{
    // Constructed even when nothing is drawn: it validates the update region, and without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // Painting is also where the lock follows the drag state: the first paint after a splitter or
    // view drag has ended releases it, even if no price arrives meanwhile.
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel)
        LockRedraw();
    else
        UnLockRedraw();
}

BOOL CIoViewSort20::OnEraseBkgnd(CDC*)
{
    // The grid, the scroll bar and the tab strip cover the client area.
    return TRUE;
}

// ---- the grid --------------------------------------------------------------------------------------

void CIoViewSort20::SetScrollBarFaces()
{
    const COLORREF clr = GetIoViewColor(ESCBackground);
    m_XSBVert.SetFaceChemeColor(clr);
    m_XSBHorz.SetFaceChemeColor(clr);
}

void CIoViewSort20::SetDefaultCellFonts()
{
    // Visits the four default cells (each mix of fixed row and fixed column). Only the one for
    // ordinary data cells gets the big font; the three fixed ones keep the normal font.
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetDefaultCell(bRow, bCol))) {
                pCell->SetFormat(kFormatRight);
                pCell->SetDefaultFont(!bRow && !bCol ? ESFBig : ESFNormal);
            }
}

void CIoViewSort20::SetHeaderCaptions()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    CLanguage& Lang = CLanguage::GetInistance();
    // Bounded by both the grid and the type list, since this also runs on a language change, apart
    // from UpdateTableHeader which makes the two equal.
    for (int i = 0; i < m_GridCtrl.GetColumnCount() && i < int(m_aReportHeaders.GetSize()); ++i) {
        const CString StrName = CReportScheme::GetReportHeaderCnName(m_aReportHeaders[i]);
        m_GridCtrl.SetItemText(0, i, Lang.TranslateText(StrName, StrName));
        m_GridCtrl.SetItemFormat(0, i, i < kFixedColumns ? kFormatCentred : kFormatRight);
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(0, i)))
            pCell->SetDefaultTextColor(ESCText);
    }
}

// The grid and its scroll bars are made by the first call that finds both a window and a column
// list; later calls only reset the columns. Until then the grid has no window, which is why the
// other methods test GetSafeHwnd() before they touch it.
void CIoViewSort20::UpdateTableHeader()
{
    if (m_aReportHeaders.IsEmpty() || !m_hWnd)
        return;
    if (!m_GridCtrl.GetSafeHwnd()) {
        // Created without an area; RecalcLayout gives the grid and the horizontal bar their
        // places.
        const CRect rcEmpty(0, 0, 0, 0);
        m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | XSBS_SKINNED, this, rcEmpty, kIdVert);
        m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, rcEmpty, kIdHorz);
        m_XSBVert.SetScrollRange(0, 10, TRUE);
        m_XSBHorz.SetScrollRange(0, 10, TRUE);
        m_GridCtrl.Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_GridCtrl.SetIoViewBase(this);
        m_GridCtrl.SetTextColor(kNoColour);
        m_GridCtrl.SetFixedTextColor(kNoColour);
        m_GridCtrl.SetTextBkColor(kNoColour);
        m_GridCtrl.SetBkColor(kNoColour);
        m_GridCtrl.SetFixedBkColor(kNoColour);
        m_GridCtrl.SetUserCB(this);
        m_GridCtrl.EnableBlink(TRUE);
        SetDefaultCellFonts();
        m_GridCtrl.EnableSelection(TRUE);
        m_GridCtrl.ShowGridLine(m_bShowGridLine);
        m_GridCtrl.SetDrawFixedCellGridLineAsNormal(TRUE);
        m_GridCtrl.SetSingleRowSelection(FALSE);
        // A click selects the whole row: the row is what the board hands on.
        m_GridCtrl.SetListMode(TRUE);
        m_GridCtrl.SetDrawSelectedCellStyle(FALSE);
        m_GridCtrl.AutoSizeAllColumns(20, 5);
        // The link goes both ways: the bars report to the grid as their owner, and the grid moves
        // the bars.
        m_XSBVert.SetOwnerWnd(&m_GridCtrl);
        m_XSBHorz.SetOwnerWnd(&m_GridCtrl);
        m_GridCtrl.SetScrollBar(&m_XSBHorz, &m_XSBVert);
        SetScrollBarFaces();
    }
    // The memos are indexed by column and hold cell addresses, and neither need fit the new set of
    // columns.
    m_aFillMemos.clear();
    // The rows stand in the order of the server's answer, and m_mapMerchRow records where. Sorting
    // by the grid itself would break that, so a header click goes to OnHeaderClick, which changes
    // the request instead.
    m_GridCtrl.SetHeaderSort(FALSE);
    m_GridCtrl.SetSortColumn(-1);
    m_GridCtrl.SetColumnCount(int(m_aReportHeaders.GetSize()));
    m_GridCtrl.SetFixedRowCount(1);
    m_GridCtrl.SetFixedColumnCount(kFixedColumns);
    SetHeaderCaptions();
    m_GridCtrl.Refresh();
}

void CIoViewSort20::UpdateTableContent(CMerch* pOnly)
{
    FillRows(pOnly, false);
}

// Works in two ways. A null pOnly without bChangedOnly makes every cell anew and refreshes the
// grid. Otherwise cells with unchanged figures are skipped and only changed ones in view are made
// invalid. The rows must already carry their merchandise as item data of column 0; this method
// does not assign merchandise to rows.
void CIoViewSort20::FillRows(CMerch* pOnly, bool bChangedOnly, const std::vector<int>& aRenewed)
{
    // Prices also arrive for merchandise that is not on the board; they end here after one lookup,
    // before the redraw lock is touched.
    if (pOnly && !m_mapMerchRow.count(pOnly))
        return;
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    // Nothing is written during a drag. The update is not lost: UnLockRedraw hands over a refill
    // of all rows, which reads the figures of that moment.
    if (m_bBiSplitTrackDel || GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    // The refill given to the unlocking leads back into this method with null, so the rows may
    // already be filled when the loop below begins.
    UnLockRedraw();

    const int iFixed = m_GridCtrl.GetFixedRowCount();
    const int iListed = int(m_aSmartAttendMerchs.GetSize());
    const int iColumns = std::min(m_GridCtrl.GetColumnCount(), int(m_aReportHeaders.GetSize()));
    CCellRange Visible(-1, -1, -1, -1);
    for (int i = 0; iFixed + i < m_GridCtrl.GetRowCount() && i < iListed; ++i) {
        const int iRow = iFixed + i;
        // The row itself says what it shows, not the index in the list. A row without merchandise
        // is skipped and keeps its cells.
        auto* pMerch = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(iRow, 0));
        if (!pMerch || (pOnly && pMerch != pOnly))
            continue;
        // Row numbers include the header: with one fixed row and 50 listed, the last one stands in
        // row 50 and still counts as listed, hence > and not >=.
        const bool bBlank = iRow > iListed;
        ++m_iRowFills;
        // The full fill drops the row's memos and leaves bMayKeep false, so changes outside the
        // figures (colours, language, marks) reach every cell.
        if (!pOnly && !bChangedOnly) {
            if (size_t(iRow) < m_aFillMemos.size())
                m_aFillMemos[size_t(iRow)].clear();
            for (int iCol = 0; iCol < iColumns; ++iCol)
                FillCell(iRow, iCol, pMerch, bBlank);
            continue;
        }
        // Only the cells a row shows differently are painted again, and only when the row is
        // in view; a row showing another merchandise is painted whole.
        if (!Visible.IsValid())
            Visible = m_GridCtrl.GetVisibleNonFixedCellRange();
        // The visible range is fetched once per call, at the first row that needs it. Rows out of
        // view still get their new texts, only without being made invalid.
        const bool bVisible = Visible.IsValid() && iRow >= Visible.GetMinRow() && iRow <= Visible.GetMaxRow();
        const bool bRenewed = std::find(aRenewed.begin(), aRenewed.end(), iRow) != aRenewed.end();
        if (bRenewed && bVisible)
            m_GridCtrl.InvalidateCellRect(CCellRange(iRow, 0, iRow, m_GridCtrl.GetColumnCount() - 1));
        std::vector<int> aLonger;
        // Neighbouring changed cells are made invalid together (the same area, fewer rectangles
        // for the window's invalid region to take in).
        int iFrom = -1, iTo = -1;
        // Closes the current run of changed cells. If columns 4, 5, 6 and 9 change, column 7
        // closes the run 4 to 6 as one rectangle, and 9 is sent alone by column 10 or by the call
        // after the loop.
        auto Invalidate = [&] {
            if (iFrom < 0)
                return;
            if (iFrom == iTo)
                m_GridCtrl.InvalidateCellRect(iRow, iFrom);
            else
                m_GridCtrl.InvalidateCellRect(CCellRange(iRow, iFrom, iRow, iTo));
            iFrom = iTo = -1;
        };
        for (int iCol = 0; iCol < iColumns; ++iCol) {
            // A renewed row may not keep cells: its old contents belong to another merchandise.
            if (!FillCell(iRow, iCol, pMerch, bBlank, !bRenewed)) {
                Invalidate();
                continue;
            }
            if (bVisible && !bRenewed) {
                if (iFrom < 0)
                    iFrom = iCol;
                iTo = iCol;
            }
            if (!pOnly)
                continue;  // the columns are sized after the whole answer
            // Only noted here and widened after the loop, so that the grid is refreshed at most
            // once for the row.
            if (size_t(iCol) < m_aColumnChars.size() && int(wcslen(m_GridCtrl.GetCell(iRow, iCol)->GetText())) > m_aColumnChars[size_t(iCol)])
                aLonger.push_back(iCol);
        }
        Invalidate();
        if (!aLonger.empty())
            WidenColumnsFor(iRow, aLonger);
        // A merchandise has one row (m_mapMerchRow holds one per pointer), so the search can end.
        if (pOnly)
            break;
    }

    if (!pOnly) {
        if (!bChangedOnly)
            m_GridCtrl.Refresh();
        // Without widths from the layout the present ones become the starting list. They do not
        // pin the columns: a width counts as the user's only where its flag is 1.
        if (m_aColumnWidths.IsEmpty())
            for (int i = 0; i < m_GridCtrl.GetColumnCount(); ++i)
                m_aColumnWidths.Add(m_GridCtrl.GetColumnWidth(i));
    }
}

// First gathers the figures the text depends on and returns early if they match the memo; then
// makes sure of the cell's class, builds the text by column type and stores the memo. The result
// tells FillRows whether to repaint the cell. A missing price or merchandise leaves the text
// empty.
bool CIoViewSort20::FillCell(int iRow, int iCol, CMerch* pMerch, bool bBlank, bool bMayKeep)
{
    const int t = m_aReportHeaders[iCol];
    CGridCellBase* pOld = m_GridCtrl.GetCell(iRow, iCol);
    const bool bEmpty = bBlank || !pMerch;
    const CRealtimePrice* P = bEmpty ? nullptr : pMerch->m_pRealtimePrice;
    const int iDec = pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 2;
    const int eKind = int(GetMerchKind(pMerch));
    // The base of the changes and of the price colouring: the previous settlement for
    // ERTFuturesCn, the previous close for the others, and 0 without a price record.
    const float fRef = P ? (eKind == ERTFuturesCn ? P->GetPreSettle() : P->m_fPricePrevClose) : 0.f;
    const bool bHk = CReportScheme::IsHKMerch(eKind);
    const bool bNotFutures = !CReportScheme::IsFuture(eKind);
    const bool bShort = BeShortShow() != FALSE;

    // The figures a price cell's text is made of: the same figures make the same text.
    T_FillMemo Key;
    // Every input of a keyed column's text must be in the key or its flags. An input left out
    // would let a cell keep an outdated text, because the comparison below could not see it
    // change.
    Key.t = t;
    Key.iDec = iDec;
    Key.iFlags = (P ? 1 : 0) | (bHk ? 2 : 0) | (bNotFutures ? 4 : 0) | (bShort ? 8 : 0);
    bool bKeyed = true;
    switch (t) {
    case 6: case 28: case 29: case 5: case 8: case 9:
        if (P) {
            Key.a = t == 6 ? P->m_fPriceNew : t == 28 ? P->GetBuyPrice(0) : t == 29 ? P->GetSellPrice(0)
                  : t == 5 ? P->m_fPriceOpen : t == 8 ? P->m_fPriceHigh : P->m_fPriceLow;
            Key.b = fRef;
        }
        break;
    case 3:
        Key.a = P ? P->m_fPricePrevClose : 0.f;
        break;
    // The bid belongs to the key because both columns fall back on it while there is no last
    // price.
    case 14: case 15:
        if (P) {
            Key.a = P->m_fPriceNew;
            Key.b = P->GetBuyPrice(0);
            Key.c = fRef;
        }
        break;
    case 10: case 11: case 12:
        if (P)
            Key.a = t == 10 ? P->m_fVolumeCur : t == 11 ? P->m_fVolumeTotal : P->m_fAmountTotal;
        break;
    case 33:
        Key.a = P ? double(P->m_TimeCurrent.GetTime().GetTime()) : 0.0;
        break;
    // The row number, code, name and finance columns are built every time; the return value at the
    // end still spares an unchanged cell its repaint.
    default:
        bKeyed = false;
        break;
    }
    T_FillMemo* pMemo = nullptr;
    // Both vectors are grown before the address is taken, since a resize can move the entries.
    // pMemo must not be held past another resize.
    if (bKeyed && iRow >= 0 && iCol >= 0) {
        if (m_aFillMemos.size() <= size_t(iRow))
            m_aFillMemos.resize(size_t(iRow) + 1);
        std::vector<T_FillMemo>& aRow = m_aFillMemos[size_t(iRow)];
        if (aRow.size() <= size_t(iCol))
            aRow.resize(size_t(iCol) + 1);
        pMemo = &aRow[size_t(iCol)];
        // Equal figures are not enough: the cell must be the same object and still hold the text
        // written then, so a replaced cell or a text set elsewhere forces a fill. Figures that are
        // NaN never compare equal and are refilled too.
        if (bMayKeep && pOld && pMemo->pCell == pOld && pMemo->t == t && pMemo->iDec == iDec &&
            pMemo->iFlags == Key.iFlags && pMemo->a == Key.a && pMemo->b == Key.b && pMemo->c == Key.c &&
            pMemo->StrText == pOld->GetText())
            return false;
    }
    // The swap lends the memo's string buffer to Key, and the move brings it back, so the assign
    // below can reuse its capacity instead of allocating for each price. Key is used up
    // afterwards, so this may run only once per fill.
    auto Keep = [pMemo, &Key](const CGridCellBase* pCell) {
        if (!pMemo)
            return;
        Key.StrText.swap(pMemo->StrText);
        *pMemo = std::move(Key);
        pMemo->pCell = pCell;
        pMemo->StrText.assign(pCell->GetText());
    };
    // A reused column can change between price and plain types from board to board. Setting the
    // type may replace the cell, so from here on pOld serves only as an address to compare; the
    // cell is fetched again.
    if (S20IsSymbolColumn(t))
        m_GridCtrl.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
    else if (pOld && pOld->IsKindOf(RUNTIME_CLASS(CGridCellSymbol)))
        m_GridCtrl.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSys));
    auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(iRow, iCol));
    if (!pCell)
        return false;
    // The colours of the cells follow their texts (a symbol cell's mark) or stay with their
    // column; the name's marks and block colour may change alone.
    const bool bNewCell = pCell != pOld;
    // Copied before anything is written; both the flash of the last price and the return value
    // compare with it.
    const CString StrOld = pCell->GetText();
    // What the name shows besides its text.
    struct T_NameLook {
        // The defaults stand for a name without a mark. Anything else that can change the look of
        // a name without its text has to be added here, or a changed-only fill would not repaint
        // it.
        DWORD dwMarkText = 0;
        int iColourSlot = -1;
        COLORREF clrText = 0;
        int iMarkFlag = -1;
        COLORREF clrMark = 0;
        CString StrMark, StrMarkText;
        bool operator==(const T_NameLook&) const = default;
    };
    auto NameLook = [pCell] {
        T_NameLook Look;
        Look.dwMarkText = pCell->GetState() & GVIS_MARKTEXT;
        Look.iColourSlot = pCell->GetDefaultTextColorIndex();
        Look.clrText = pCell->GetTextClr();
        if (const GV_DRAWMARK_ITEM* pItem = pCell->GetDrawMarkItem()) {
            Look.iMarkFlag = pItem->eDrawMarkFlag;
            Look.clrMark = pItem->clrDrawMark;
            Look.StrMark = pItem->strDrawMark;
        }
        if (Look.dwMarkText)
            Look.StrMarkText = pCell->GetMarkText();
        return Look;
    };
    const T_NameLook OldLook = t == 2 ? NameLook() : T_NameLook();
    pCell->SetDefaultFont(GetColumnFont(t));
    auto* pSymbol = dynamic_cast<CGridCellSymbol*>(pCell);
    if (pSymbol)
        pSymbol->SetShowSymbol(S20SymbolStyle(t));
    pCell->SetFormat(t == 0 || t == 33 || t == 1 || t == 2 ? kFormatCentred : kFormatRight);

    // An empty finance record counts as none, so the warrant columns stay blank rather than
    // showing zeros.
    const CFinanceDataNew* pFinance =
        bEmpty || !pMerch->m_pFinanceData || pMerch->m_pFinanceData->IsEmpty() ? nullptr : pMerch->m_pFinanceData;

    CString Str;
    switch (t) {
    case 0:
        Str.Format(L"%d", iRow);
        pCell->SetDefaultTextColor(ESCText);
        pCell->SetCompareFloat(float(iRow));
        // The grid keeps the bare pointer and does not own the merchandise. FillRows reads it back
        // to find what a row shows.
        m_GridCtrl.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pMerch));
        break;
    case 33:
        pCell->SetDefaultTextColor(ESCReportTime);
        if (P) {
            const CGmtTime Time = P->m_TimeCurrent.GetTime();
            // A time of zero means no trade time and is shown as a dash, not as a date of 1970.
            Str = Time.GetTime() == 0 ? CString(L"-") : FormatMarketTime(Time, L"%m/%d %H:%M");
        }
        break;
    case 1:
        pCell->SetDefaultTextColor(ESCReportCode);
        if (!bEmpty)
            Str = pMerch->GetCode();
        break;
    case 2:
        pCell->SetDefaultTextColor(ESCReportName);
        if (!bEmpty) {
            Str = CUtilTool::GetMerchNameUseLanguage(pMerch->m_MerchInfo, 0);
            FillNameMarks(pCell, pMerch);
            // Comes after the default name colour, so a block's own colour wins over it.
            if (T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(pMerch)) {
                if (pBlock->m_clrBlock == kNoColour)
                    pCell->SetDefaultTextColor(ESCText);
                else
                    pCell->SetTextClr(pBlock->m_clrBlock);
            }
        }
        break;
    case 10:
    case 11:
    case 12: {
        // The amount takes the quote list's amount colour: colour 64 is the chart regions'
        // background and would hide the figures.
        pCell->SetDefaultTextColor(t == 12 ? ESCAmount : ESCReportVolumeTotal);
        if (!P)
            break;
        const float v = t == 10 ? P->m_fVolumeCur : t == 11 ? P->m_fVolumeTotal : P->m_fAmountTotal;
        // Volumes count shares or contracts: no price decimals below the 万 form.
        const int iFigureDec = t == 12 ? iDec : 0;
        // Hong Kong figures use another number format, the only one here that follows the short
        // display; that is why bShort is one of the key's flags.
        if (bHk)
            Str = Float2DelvoString2(bShort, v, iFigureDec, true, false);
        else
            Str = Float2String(v, iFigureDec, t == 12 ? true : bNotFutures, true, false);
        pCell->SetCompareFloat(v);
        break;
    }
    case 6: case 28: case 29: case 5: case 8: case 9: {
        if (!P)
            break;
        float v = 0;
        switch (t) {
        case 6: v = P->m_fPriceNew; break;
        case 28: v = P->GetBuyPrice(0); break;
        case 29: v = P->GetSellPrice(0); break;
        case 5: v = P->m_fPriceOpen; break;
        case 8: v = P->m_fPriceHigh; break;
        default: v = P->m_fPriceLow; break;
        }
        Str = Float2SymbolString(v, fRef, iDec, false, true, false, false);
        pCell->SetCompareFloat(v);
        // Leaves early because the common end of the method writes the text with FALSE, without
        // the flash. The memo therefore has to be stored here as well.
        if (t == 6) {
            // A change flashes; the first price of a row does not.
            pCell->SetText(Str, StrOld.IsEmpty() ? FALSE : TRUE);
            Keep(pCell);
            return bNewCell || Str != StrOld;
        }
        break;
    }
    case 3:
        if (!P)
            break;
        // The previous close is its own reference, so it shows neither a rise nor a fall.
        Str = Float2SymbolString(P->m_fPricePrevClose, P->m_fPricePrevClose, iDec, false, true, false, false);
        pCell->SetCompareFloat(P->m_fPricePrevClose);
        break;
    // Change in percent against fRef, from the last price or, while that is 0, from the best bid.
    // With fRef 10, a last price of 10.5 gives 5.00; no last price and a bid of 10.2 gives 2.00. A
    // zero fRef would divide by zero, so the cell then shows " -" and compares as 0.
    case 15: {
        pCell->SetDefaultTextColor(ESCReportColor58);
        if (!P)
            break;
        Str = L" -";
        float fValue = 0;
        if (P->m_fPriceNew != 0 && fRef != 0) {
            fValue = (P->m_fPriceNew - fRef) / fRef * 100.f;
            Str = Float2SymbolString(fValue, 0, 2, false, false, false, false);
        } else if (P->GetBuyPrice(0) != 0 && fRef != 0) {
            fValue = (P->GetBuyPrice(0) - fRef) / fRef * 100.f;
            Str = Float2SymbolString(fValue, 0, 2, false, false, false, false);
        }
        pCell->SetCompareFloat(fValue);
        break;
    }
    // The same change as an amount. It is a price difference, so it takes the merchandise's
    // decimals, not the fixed two of the percentage.
    case 14:
        pCell->SetDefaultTextColor(ESCReportColor57);
        if (!P)
            break;
        Str = L" -";
        if (P->m_fPriceNew != 0)
            Str = Float2SymbolString(P->m_fPriceNew - fRef, 0, iDec, false, false, false, false);
        else if (P->GetBuyPrice(0) != 0 && fRef != 0)
            Str = Float2SymbolString(P->GetBuyPrice(0) - fRef, 0, iDec, false, false, false, false);
        pCell->SetCompareFloat(P->m_fPriceNew - fRef);
        break;
    case 49:
        pCell->SetDefaultTextColor(ESCKeep);
        if (!pFinance)
            break;
        {
            const float v = pFinance->GetWord(CFinanceDataNew::EFWPremium);
            Str = Float2SymbolString(v, v, iDec, false, true, false, true);
            pCell->SetCompareFloat(v);
        }
        break;
    case 60:
        if (!pFinance)
            break;
        {
            const float v = pFinance->GetWord(CFinanceDataNew::EFWGearing);
            Str = Float2SymbolString(v, v, iDec, false, true, false, false);
            pCell->SetCompareFloat(v);
        }
        break;
    default:  // a column without a rule (200) stays empty
        break;
    }
    pCell->SetText(Str, FALSE);
    Keep(pCell);
    // A new cell counts as changed even with an equal text, since nothing of it has been painted
    // yet. The look of the name is taken a second time to catch a mark or block colour that
    // changed alone.
    return bNewCell || Str != StrOld || (t == 2 && !(NameLook() == OldLook));
}

// Cells are reused when a row passes to another merchandise, so each path also resets what an
// earlier mark left: the text state, the tip and the drawn mark.
void CIoViewSort20::FillNameMarks(CGridCellBase* pCell, CMerch* pMerch)
{
    GV_DRAWMARK_ITEM Item;
    T_MarkData Mark;
    if (CMarkManager::Instance().QueryMark(pMerch, Mark) && InitDrawMarkItem(pMerch, Item)) {
        if (Mark.m_eType == EMT_Text) {
            pCell->SetState(pCell->GetState() | GVIS_MARKTEXT);
            pCell->SetMarkText(Mark.m_StrTip);
            CString StrTip;
            StrTip.Format(CLanguage::GetInistance().TranslateText(L"IoViewSort20_633_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                          CUtilTool::GetMerchNameUseLanguage(pMerch->m_MerchInfo, 0).GetString(),
                          pMerch->GetCode().GetString());
            pCell->SetTipText(StrTip);
        } else {
            // A mark other than text is drawn from Item alone; the text state of an earlier mark
            // has to go.
            pCell->SetState(pCell->GetState() & ~UINT(GVIS_MARKTEXT));
            pCell->SetTipText(L"");
        }
    } else {
        pCell->SetState(pCell->GetState() & ~UINT(GVIS_MARKTEXT));
        pCell->SetTipText(L"");
        // The item is still handed to the cell below, with the flag 0, so that it replaces a
        // former mark.
        Item.eDrawMarkFlag = 0;
    }
    pCell->SetDrawMarkItem(Item);
}

void CIoViewSort20::SetColumnFonts()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    // Starts below the fixed rows: the captions keep their own font.
    for (int iRow = m_GridCtrl.GetFixedRowCount(); iRow < m_GridCtrl.GetRowCount(); ++iRow)
        for (int iCol = 0; iCol < m_GridCtrl.GetColumnCount() && iCol < int(m_aReportHeaders.GetSize()); ++iCol)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(iRow, iCol)))
                pCell->SetDefaultFont(GetColumnFont(m_aReportHeaders[iCol]));
}

// ---- redraw lock and face changes ----------------------------------------------------------------

void CIoViewSort20::LockRedraw()
{
    // Locking twice does nothing, so OnPaint and FillRows can both call this throughout a drag.
    // One unlock ends the lock however often it was asked for.
    if (m_RedrawLock.m_bLocked || !m_hWnd)
        return;
    LockGridRedraw(*this, m_GridCtrl.GetSafeHwnd() ? &m_GridCtrl : nullptr, m_RedrawLock);
    m_bLockRedraw = TRUE;
}

void CIoViewSort20::UnLockRedraw()
{
    if (!m_RedrawLock.m_bLocked || !m_hWnd)
        return;
    // Cleared before the unlocking, because that is given a refill of the rows, which should run
    // with the view no longer marked as locked.
    m_bLockRedraw = FALSE;
    UnLockGridRedraw(*this, m_GridCtrl.GetSafeHwnd() ? &m_GridCtrl : nullptr, m_RedrawLock,
                     [this] { UpdateTableContent(nullptr); });
}

void CIoViewSort20::SetShortShow(BOOL bShort)
{
    // The order matters: the base stores the mode that FillCell reads through BeShortShow(), the
    // fill makes the texts, and only then can the columns be sized to them.
    CIoViewBase::SetShortShow(bShort);
    UpdateTableContent(nullptr);
    SizeColumns();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CIoViewSort20::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    SetScrollBarFaces();
}

bool CIoViewSort20::UiNotifyUpdate()
{
    // Captions, names and tips are made through the language object, so both the header and all
    // rows are written again. The full fill is needed, as the memos do not record the language.
    SetHeaderCaptions();
    UpdateTableContent(nullptr);
    return true;
}

void CIoViewSort20::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // Kind 0 renews fonts and layout, kind 1 the colours, kind 2 both along with the tab colours
    // and the scroll bars' resources. Other values, or a board without a grid yet, get only the
    // base's handling.
    const int iKind = int(eUpdate);
    if (iKind < 0 || iKind > 2 || !m_GridCtrl.GetSafeHwnd())
        return;
    if (iKind == 0 || iKind == 2) {
        SetDefaultCellFonts();
        // The columns are measured again within the layout, since other fonts give the same texts
        // other widths.
        RecalcLayout();
    }
    if (iKind == 1 || iKind == 2) {
        UpdateTableContent(nullptr);
        SetScrollBarFaces();
    }
    if (iKind == 2) {
        SetTabColors();
        m_XSBVert.InitResurceId(FALSE);
        m_XSBHorz.InitResurceId(FALSE);
    }
    // After a change of colours alone the whole window with its children is repainted at once; the
    // other kinds refresh the grid.
    if (iKind == 1)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    else
        m_GridCtrl.Refresh();
}
