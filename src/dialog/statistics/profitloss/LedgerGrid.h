// What the ledger's three grids share: their look, their header row, their row refresh and
// their cells. Row i (from 1) always shows record i - 1 of the grid's table.
#pragma once

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrl.h"
#include "dialog/statistics/profitloss/TableBase.h"

#include <functional>

namespace plgrid {

constexpr UINT kRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

void InitGrid(CGridCtrl& Grid, CFontNode& Font, BOOL bBlink, BOOL bSelection);
// The header row from the table's heads, leaving out the last iHidden heads.
bool InitColumns(CGridCtrl& Grid, const CTableBase* pTable, int iHidden = 0);
// Rows first..last (1-based; -1 for the first or last row) from the records; the grid
// is given exactly one row per record first.
bool RefreshRows(CGridCtrl& Grid, const CTableBase* pTable, int first, int last,
                 const std::function<void(int iRecord, int iRow)>& fnFill);
// One cell in black on white; false when the grid has no such cell.
bool SetCell(CGridCtrl& Grid, int iRow, int iCol, const CString& StrText, UINT nFormat);
// "%.Nf" with the price decimals of the product's merchandise, 2 when it is unknown.
CString PriceFormat(const CString& StrProduct);
CString Fmt(const CString& StrFormat, double v);

}  // namespace plgrid
