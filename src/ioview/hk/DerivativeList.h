// What the bull/bear contract report and the warrants report share: the row list with its
// local sort state, the cached cell record, the cell table of a derivative's columns (with
// the two reports' variants), the gearing, the bull/bear classification by name, the
// expiry filter and the sort comparison.
#pragma once

#include "afx.h"

#include "ctrlpack/GridCellBase.h"

#include <functional>
#include <initializer_list>
#include <map>

class CGridCtrl;

class CIoViewBase;
class CMerch;
class CRealtimePrice;
class CFinanceDataNew;

// The rows of a derivative list: aAll as built or received, aShown what the grid's data
// rows show (data row r >= 1 shows aShown[r - 1]).
struct T_WarrantList {
    int iRequestStart = 0;  // first list position of the realtime window
    int iSortColumn = -1;   // grid column of the local sort, -1 none
    CArray<CMerch*, CMerch*> aAll;
    CArray<CMerch*, CMerch*> aShown;
    int iSortState = 0;  // 0 unsorted; 2 after the first click on a column, then 1 and 2 in turn

    void Reset()
    {
        iRequestStart = 0;
        ResetSort();
    }
    void Clear()
    {
        aAll.RemoveAll();
        Reset();
    }
    void ResetSort()
    {
        iSortState = 0;
        iSortColumn = -1;
        aShown.Copy(aAll);
    }
    void ToggleSort(int iColumn)
    {
        if (iColumn != iSortColumn) {
            iSortState = 0;
            iSortColumn = iColumn;
        }
        iSortState = iSortState == 2 ? 1 : 2;
    }
    bool IsSorted() const { return iSortState != 0; }
    // Ascending while the state is 1 (the second click), descending on the first.
    bool IsAscending() const { return iSortState == 1; }
};

// The lists hold the same merchandise in the same order.
bool IsSameMerchList(const CArray<CMerch*, CMerch*>& a, const CArray<CMerch*, CMerch*>& b);

// One cached cell: the grid item record, the number it sorts by and whether it is numeric.
struct T_ReportCellValue : public GV_ITEM {
    float fValue = 0;
    BYTE bNumeric = 0;

    // Shown differently: text, colours, format, mark, tip or image (value and flag are not
    // compared).
    bool DiffersFrom(const T_ReportCellValue& o) const
    {
        return strText != o.strText || crFgClr != o.crFgClr || crBkClr != o.crBkClr || nFormat != o.nFormat ||
               nState != o.nState || strMarkText != o.strMarkText || strTipText != o.strTipText || iImage != o.iImage;
    }
};

// The last computed value of each shown cell, by merchandise and column type.
class CReportCellCache {
public:
    const T_ReportCellValue* Find(const CMerch* pMerch, int iType) const;
    // Stores the cell; true when it differs from what was stored (or nothing was).
    bool Update(const CMerch* pMerch, int iType, const T_ReportCellValue& cell);
    void Erase(const CMerch* pMerch, int iType);
    void Erase(const CMerch* pMerch);
    void Clear() { m_map.clear(); }
    bool IsEmpty() const { return m_map.empty(); }

private:
    std::map<const CMerch*, std::map<int, T_ReportCellValue>> m_map;
};

// How the two reports differ in three columns: the kind text of column 53 and whether a
// zero delta (58) or a zero effective gearing (61) is written "-".
struct T_DerivCellVariant {
    int (*pfnKind)(const CMerch*) = nullptr;  // 1 or 2 pick the texts below, else empty
    const wchar_t* pszKind1 = L"";
    const wchar_t* pszKind2 = L"";
    bool bDeltaZeroAsDash = true;
    bool bEffGearingZeroAsDash = true;

    static T_DerivCellVariant BullBear();
};

// Inputs of one cell: the merchandise, the view (colours, report type, volume-unit mode),
// the underlying and, for column 0, the grid row shown (0 = no number).
struct T_DerivCellContext {
    CIoViewBase* pView = nullptr;
    CMerch* pUnderlying = nullptr;
    int iShowRowNo = 0;
    T_DerivCellVariant variant = T_DerivCellVariant::BullBear();
};

// Fills text, format, colour, value and numeric flag of one contract or warrant cell.
void GetDerivativeCellValue(const T_DerivCellContext& ctx, CMerch* pMerch, int iType, T_ReportCellValue& cell);

// Underlying price / (derivative price x conversion ratio); 0 without an underlying price
// record or with a zero divisor.
float GetCBBCGearing(const CMerch* pUnderlying, const CRealtimePrice& realtime, const CFinanceDataNew& finance);

// 1 bull, 2 bear, 0 neither: the mark is the last or second-to-last character of the name.
int GetCBBCType(const CMerch* pMerch);

// The date a year after yyyymmdd, 29 February becoming 28 February.
int SameDayNextYear(int iDate);
// Expiry range test: a bound of 0 is open; bounds are inclusive.
bool IsExpiryInRange(int iExpiry, int iBegin, int iEnd);

// The sort rule of both reports on two computed cells: numeric cells by value, others by
// text; equal cells follow bAscending (so ties keep an order). " -" (no value) sorts last
// in both directions. True when a sorts before b.
bool DerivCellSortsBefore(const T_ReportCellValue& a, const T_ReportCellValue& b, bool bAscending);

// A figure cut at its left reads as another figure, and the data font may need more than the
// scheme's widths: widens each column of the grid whose cached cell of the merchandise would
// be cut, measured in the grid's default font for the column (columns only grow). Columns of
// the arrow types get room for the arrow drawn before the figure. True when one grew.
bool GrowColumnsToCells(CGridCtrl& grid, const CReportCellCache& cache, const CMerch* pMerch, int iColumns,
                        const std::function<int(int)>& columnType, std::initializer_list<int> arrowTypes = {});
// The same for the merchandise of every visible row (rowMerch: a grid row's merchandise, null
// for none); true when a column grew, so the caller refreshes the grid once.
bool GrowColumnsToVisibleRows(CGridCtrl& grid, const CReportCellCache& cache, int iColumns,
                              const std::function<int(int)>& columnType, const std::function<CMerch*(int)>& rowMerch,
                              std::initializer_list<int> arrowTypes = {});
