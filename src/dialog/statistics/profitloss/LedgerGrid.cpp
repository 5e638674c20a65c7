/*
 * Gives the ledger grids one look and one way to map table records to rows. InitGrid comes first,
 * since it leaves a single column that InitColumns then widens to the table's heads. RefreshRows
 * matches the row count to the table before it calls back for each row, and the callbacks write
 * their cells through SetCell with text from Fmt and PriceFormat.
 */
#include "dialog/statistics/profitloss/LedgerGrid.h"

#include "ctrlpack/GridCellBase.h"
#include "quotemodel/Merch.h"

namespace plgrid {

void InitGrid(CGridCtrl& Grid, CFontNode& Font, BOOL bBlink, BOOL bSelection)
{
    Grid.SetTextColor(RGB(0, 0, 0));
    Grid.SetFixedTextColor(RGB(0, 0, 0));
    Grid.SetTextBkColor(RGB(255, 255, 255));
    Grid.SetBkColor(RGB(255, 255, 255));
    Grid.SetFixedBkColor(RGB(255, 255, 255));
    Grid.EnableBlink(bBlink);
    // The four default cells cover the combinations of fixed and ordinary row and column.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (CGridCellBase* pCell = Grid.GetDefaultCell(r, c))
                pCell->SetFormat(kRight);
    Grid.SetHeaderSort(FALSE);
    Grid.EnableSelection(bSelection);
    Grid.ShowGridLine(FALSE);
    Grid.SetGridLines(GVL_BOTH);
    Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    Grid.SetRowHeightFixed(TRUE);
    Grid.SetSingleRowSelection(TRUE);
    Grid.SetFixedColumnCount(1);
    Grid.SetFixedRowCount(1);
    Grid.SetColumnCount(1);
    LOGFONT* pLf = Font.GetFont();
    // The default face is filled in while the font has no name, so a font already chosen is kept.
    // A negative height asks for a character height rather than a cell height.
    if (!pLf->lfFaceName[0]) {
        pLf->lfHeight = -12;
        pLf->lfWeight = FW_NORMAL;
        pLf->lfCharSet = GB2312_CHARSET;
        wcscpy(pLf->lfFaceName, L"宋体");
    }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (CGridCellBase* pCell = Grid.GetDefaultCell(r, c))
                pCell->SetFont(Font.GetFont());
    Grid.SetDefCellMargin(2);
    Grid.SetDefCellHeight(22);
    Grid.AutoSizeRows();
}

bool InitColumns(CGridCtrl& Grid, const CTableBase* pTable, int iHidden)
{
    if (!pTable)
        return false;
    // Hidden heads are cut from the end: ten heads with iHidden 1 give columns 0 to 8. A head to
    // be hidden must therefore be added last.
    const int n = pTable->GetTableHeadCount() - iHidden;
    Grid.SetFixedRowCount(1);
    Grid.SetColumnCount(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i) {
        const T_TableHeadInfo Head = pTable->GetTableHead(i);
        Grid.SetItemBkColour(0, i, ::GetSysColor(COLOR_BTNFACE));
        Grid.SetItemText(0, i, Head.m_StrText);
        Grid.SetItemFormat(0, i, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        Grid.SetColumnWidth(i, Head.m_iWidth);
    }
    return true;
}

bool RefreshRows(CGridCtrl& Grid, const CTableBase* pTable, int first, int last,
                 const std::function<void(int iRecord, int iRow)>& fnFill)
{
    if (!pTable)
        return false;
    const int n = pTable->GetRowCount();
    // An empty table leaves the header alone and returns false, the same result as for a missing
    // table.
    if (n <= 0) {
        if (Grid.GetRowCount() > 1)
            Grid.DeleteNonFixedRows();
        Grid.Refresh();
        Grid.Invalidate();
        return false;
    }
    // With 3 records, -1 and -1 become rows 1 to 3, while 2 and 2 redraw row 2 from record 1.
    if (first < 0)
        first = 1;
    if (last < 0)
        last = n;
    // Surplus rows go, so the grid never shows a row its table has not.
    while (Grid.GetRowCount() > n + 1)
        Grid.DeleteRow(Grid.GetRowCount() - 1);
    // One row more than there are records, for the header. Rows must exist before the fill,
    // because SetCell refuses a missing cell.
    while (Grid.GetRowCount() < n + 1)
        Grid.InsertRow(L"", -1);
    // A reversed range runs to the last record instead of drawing nothing: with 5 records, 4 and 2
    // draw rows 4 and 5.
    if (last < first)
        last = n;
    // Both limits are checked again, so a row past the table or the header row 0 is skipped.
    for (int i = first; i <= last && i <= n; ++i)
        if (i >= 1)
            fnFill(i - 1, i);
    Grid.Refresh();
    Grid.Invalidate();
    return true;
}

bool SetCell(CGridCtrl& Grid, int iRow, int iCol, const CString& StrText, UINT nFormat)
{
    if (!Grid.GetCell(iRow, iCol))
        return false;
    Grid.SetItemBkColour(iRow, iCol, RGB(255, 255, 255));
    Grid.SetItemFgColour(iRow, iCol, RGB(0, 0, 0));
    Grid.SetItemText(iRow, iCol, StrText);
    Grid.SetItemFormat(iRow, iCol, nFormat);
    return true;
}

CString PriceFormat(const CString& StrProduct)
{
    const CMerch* pMerch = plrecord::FindMerchByCode(plrecord::CodeOfProduct(StrProduct));
    CString Str;
    // The doubled percent sign yields a literal one, so 3 decimals give "%.3f", ready for Fmt.
    Str.Format(L"%%.%df", pMerch ? int(pMerch->m_MerchInfo.m_iSaveDec) : 2);
    return Str;
}

CString Fmt(const CString& StrFormat, double v)
{
    CString Str;
    Str.Format(StrFormat, v);
    return Str;
}

}  // namespace plgrid
