// CGridCtrl: sorting (stored rows and virtual mode's row order) and header clicks.
//
// Sorting is a stable merge sort that only asks "must b come before a?", so an
// owner's comparison that is not a strict ordering (answering true for equal rows,
// say) still gives a complete permutation and never reads outside the rows.
#include "grid/grid_internal.h"

#include <algorithm>
#include <cwchar>

using namespace ctrlpack::grid;

namespace {

// Stable bottom-up merge sort of `v`; before(b, a) true moves b ahead of a.
template <class Before>
void StableSortIndices(std::vector<int>& v, Before before)
{
    const size_t n = v.size();
    if (n < 2)
        return;
    std::vector<int> tmp(n);
    // Runs of `width` entries are sorted already; each pass merges neighbouring pairs of them from
    // v into tmp. With n = 5 the widths are 1, 2 and 4, and the last pass has lo = 0, mid = 4, hi
    // = 5: a run of four meets a run of one.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // On a tie the left entry goes first, which is what keeps equal rows in their
                // order.
                if (before(v[j], v[i]))
                    tmp[k++] = v[j++];
                else
                    tmp[k++] = v[i++];
            }
            while (i < mid)
                tmp[k++] = v[i++];
            while (j < hi)
                tmp[k++] = v[j++];
        }
        v.swap(tmp);
    }
}

// A cell text read as a number: a leading rise/fall/flat mark, blanks, a trailing
// '%' and the units 万 / 亿 / 万亿 are understood. False for anything else.
bool ParseNumber(LPCTSTR s, double& v)
{
    if (!s)
        return false;
    // The mark is dropped only when a number seems to follow it, so wcstod sees the sign after the
    // mark: "+-3.5%" becomes "-3.5%" and reads as -3.5.
    if ((*s == L'+' || *s == L'-' || *s == L' ') && s[1] && (s[1] == L'-' || s[1] == L'+' || iswdigit(s[1]) || s[1] == L'.'))
        ++s;
    while (*s == L' ')
        ++s;
    if (!*s)
        return false;
    wchar_t* end = nullptr;
    // v is written before the tail is checked, so it can hold a value even when the answer is
    // false: "12abc" leaves 12 behind. Callers must not use v after a failure.
    v = wcstod(s, &end);
    if (end == s)
        return false;
    while (*end == L' ')
        ++end;
    // A unit must be the whole rest of the text: "1.5万" gives 15000 and "3%" stays 3, while "3%x"
    // is refused by the last branch.
    if (wcscmp(end, L"万亿") == 0)
        v *= 1e12;
    else if (*end == L'万' && !end[1])
        v *= 1e4;
    else if (*end == L'亿' && !end[1])
        v *= 1e8;
    else if (*end == L'%' && !end[1])
        ;
    else if (*end)
        return false;
    return true;
}

// Compares instead of subtracting: 0.2 - 0.1 cut down to an int would be 0 and read as equal. A
// NaN on either side gives 0.
int CompareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// ---- comparisons ------------------------------------------------------------------------------------------

int CALLBACK CGridCtrl::pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    auto* p1 = reinterpret_cast<CGridCellBase*>(lParam1);
    auto* p2 = reinterpret_cast<CGridCellBase*>(lParam2);
    // A missing cell sorts ahead of a present one, and two missing cells are equal. The two
    // comparisons below keep the same rule.
    if (!p1 || !p2)
        return p1 ? 1 : (p2 ? -1 : 0);
    return wcscmp(p1->GetText(), p2->GetText());
}

int CALLBACK CGridCtrl::pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    auto* p1 = reinterpret_cast<CGridCellBase*>(lParam1);
    auto* p2 = reinterpret_cast<CGridCellBase*>(lParam2);
    if (!p1 || !p2)
        return p1 ? 1 : (p2 ? -1 : 0);
    double a = 0, b = 0;
    // Text that is no number counts as 0. The reset is needed because ParseNumber may have left a
    // value behind, so "12abc" ranks level with "0" and not with "12".
    if (!ParseNumber(p1->GetText(), a))
        a = 0;
    if (!ParseNumber(p2->GetText(), b))
        b = 0;
    return CompareNumbers(a, b);
}

int CALLBACK CGridCtrl::pfnCellDefaultCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* p1 = reinterpret_cast<CGridCellBase*>(lParam1);
    auto* p2 = reinterpret_cast<CGridCellBase*>(lParam2);
    if (!p1 || !p2)
        return p1 ? 1 : (p2 ? -1 : 0);
    // Sort values first; FLT_MAX means "none": such a cell sorts by its text.
    const float f1 = p1->GetCompareFloat(), f2 = p2->GetCompareFloat();
    // One cell without a float sends both to their texts, so the other cell's float is not used
    // for this pair.
    if (f1 != FLT_MAX && f2 != FLT_MAX)
        return CompareNumbers(f1, f2);
    double a = 0, b = 0;
    if (ParseNumber(p1->GetText(), a) && ParseNumber(p2->GetText(), b))
        return CompareNumbers(a, b);
    return pfnCellTextCompare(lParam1, lParam2, lParamSort);
}

// ---- permutations -----------------------------------------------------------------------------------------

void CGridCtrl::ApplyRowPermutation(const std::vector<int>& order)
{
    // order[newRow] = the row that moves there (fixed rows map to themselves).
    const int n = static_cast<int>(order.size());
    // inverse[oldRow] = the new row: order {0, 3, 1, 2} gives {0, 2, 3, 1}. A row that order does
    // not name keeps -1.
    std::vector<int> inverse(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i)
        if (order[static_cast<size_t>(i)] >= 0 && order[static_cast<size_t>(i)] < n)
            inverse[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;

    // Where an old display row ends up.
    std::vector<int> moveTo(static_cast<size_t>(n), -1);
    if (m_bVirtualMode) {
        // In virtual mode order holds data rows, so a display row is first turned into its data
        // row by the order still in force, then looked up in inverse. This must run before
        // m_arVirtualOrder is replaced. Example: the old order {0, 2, 1} shows data row 2 at
        // display row 1; with the new order {0, 1, 2}, moveTo[1] is inverse[2] = 2.
        for (int d = 0; d < n; ++d) {
            int data = m_arVirtualOrder.empty() ? d
                                                : (d < static_cast<int>(m_arVirtualOrder.size()) ? m_arVirtualOrder[static_cast<size_t>(d)] : d);
            if (data >= 0 && data < n)
                moveTo[static_cast<size_t>(d)] = inverse[static_cast<size_t>(data)];
        }
        m_arVirtualOrder = order;
        m_arVirtualInverse = inverse;
        bool identity = true;
        for (int i = 0; i < n && identity; ++i)
            identity = order[static_cast<size_t>(i)] == i;
        // An empty list stands for "display row = data row", which the lookups further down test
        // for, so the identity is not kept as a list.
        if (identity) {
            m_arVirtualOrder.clear();
            m_arVirtualInverse.clear();
        }
    } else {
        moveTo = inverse;
        std::vector<std::vector<CGridCellBase*>> rows(static_cast<size_t>(n));
        std::vector<int> heights(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The swap hands over the row's cell pointers without copying or destroying a cell. It
            // also empties the source row, so order must name each row exactly once here.
            rows[static_cast<size_t>(i)].swap(m_RowData[static_cast<size_t>(order[static_cast<size_t>(i)])]);
            heights[static_cast<size_t>(i)] = m_arRowHeights[static_cast<size_t>(order[static_cast<size_t>(i)])];
        }
        m_RowData.swap(rows);
        m_arRowHeights.swap(heights);
        InvalidateLayout();
    }

    // Selection, focus and anchor follow their rows.
    // A row that has no place in the new order drops out of the selection and leaves focus and anchor be.
    auto follow = [&](CCellID& id) {
        if (id.row >= 0 && id.row < n && moveTo[static_cast<size_t>(id.row)] >= 0) {
            id.row = moveTo[static_cast<size_t>(id.row)];
            return true;
        }
        return false;
    };
    if (!m_SelectedCellMap.IsEmpty())
        RemapSelection(m_SelectedCellMap, follow);
    follow(m_idCurrentCell);
    follow(m_idSelectAnchor);
    if (m_hWnd)
        Invalidate(FALSE);
}

// cmp gets two row numbers, data rows in virtual mode and stored rows otherwise, and answers below
// 0 when the first belongs ahead. Fixed rows stay on top, and fewer than two other rows count as
// sorted.
BOOL CGridCtrl::SortRowsWith(int (*cmp)(int a, int b, void* ctx), void* ctx)
{
    if (m_nRows - m_nFixedRows < 2)
        return TRUE;
    std::vector<int> order(static_cast<size_t>(m_nRows));
    // A virtual sort starts from the order on show, so rows that compare equal keep the places the
    // previous sort gave them.
    for (int i = 0; i < m_nRows; ++i)
        order[static_cast<size_t>(i)] = (m_bVirtualMode && !m_arVirtualOrder.empty()) ? m_arVirtualOrder[static_cast<size_t>(i)] : i;
    std::vector<int> data(order.begin() + m_nFixedRows, order.end());
    StableSortIndices(data, [&](int b, int a) { return cmp(b, a, ctx) < 0; });
    std::copy(data.begin(), data.end(), order.begin() + m_nFixedRows);
    // The grid's rows are touched only now; the comparisons read m_RowData while the merge runs,
    // so it must not change earlier.
    ApplyRowPermutation(order);
    return TRUE;
}

// ---- sorting ------------------------------------------------------------------------------------------------

void CGridCtrl::SetSortColumn(int nCol)
{
    if (m_nSortColumn == nCol)
        return;
    int old = m_nSortColumn;
    m_nSortColumn = nCol;
    // Only the lowest fixed row is repainted, at the old and the new column; the rows themselves
    // are not sorted here.
    if (m_hWnd && m_nFixedRows > 0) {
        InvalidateCellRect(m_nFixedRows - 1, old);
        InvalidateCellRect(m_nFixedRows - 1, nCol);
    }
}

void CGridCtrl::SetSortAscending(BOOL bAscending)
{
    m_bAscending = bAscending;
    if (m_hWnd && m_nFixedRows > 0 && m_nSortColumn >= 0)
        InvalidateCellRect(m_nFixedRows - 1, m_nSortColumn);
}

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data)
{
    if (m_bVirtualMode) {
        if (nCol < 0 || nCol >= m_nCols || !m_pfnVirtualCompare)
            return FALSE;
        // The owner's comparison reads the sort column and direction from the grid.
        m_nSortColumn = nCol;
        m_bAscending = bAscending;
        struct Ctx {
            PVIRTUALCOMPARE pfn;
            BOOL asc;
        } ctx{m_pfnVirtualCompare, bAscending};
        return SortRowsWith(
            [](int a, int b, void* p) {
                auto* c = static_cast<Ctx*>(p);
                // "a before b": a < 0 answer; the merge only asks about (b, a).
                return (c->asc ? c->pfn(a, b) : c->pfn(b, a)) ? -1 : 1;
            },
            &ctx);
    }
    return SortItems(m_pfnCompare ? m_pfnCompare : pfnCellDefaultCompare, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data)
{
    if (nCol < 0 || nCol >= m_nCols || !pfnCompare)
        return FALSE;
    // The given comparison works on stored cells, which virtual mode does not have, so the owner's
    // comparison is used instead. The other overload comes back here only for stored rows, so the
    // two cannot call each other in circles.
    if (m_bVirtualMode)
        return SortItems(nCol, bAscending, data);
    m_nSortColumn = nCol;
    m_bAscending = bAscending;
    m_pfnLastSort = pfnCompare;
    m_lSortData = data;
    struct Ctx {
        CGridCtrl* grid;
        PFNLVCOMPARE pfn;
        int col;
        BOOL asc;
        LPARAM data;
    } ctx{this, pfnCompare, nCol, bAscending, data};
    return SortRowsWith(
        [](int a, int b, void* p) {
            auto* c = static_cast<Ctx*>(p);
            const auto& rows = c->grid->m_RowData;
            LPARAM pa = reinterpret_cast<LPARAM>(rows[static_cast<size_t>(a)][static_cast<size_t>(c->col)]);
            LPARAM pb = reinterpret_cast<LPARAM>(rows[static_cast<size_t>(b)][static_cast<size_t>(c->col)]);
            int r = c->pfn(pa, pb, c->data);
            // Descending turns each answer round, not the finished list, so equal rows keep their
            // order in both directions.
            return c->asc ? r : -r;
        },
        &ctx);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, LPARAM data)
{
    return SortItems(pfnCellTextCompare, nCol, bAscending, data);
}

// Sorts by several columns, the first in aCols counting most: pfnCompare is asked column by column
// until an answer is not 0. Columns out of range are passed over. iDirection 1 keeps the answer
// and any other value turns it round. The sort column and comparison are not recorded, so ReSort
// does not repeat this sort.
BOOL CGridCtrl::SortItemsDirect(PFNGRIDDIRECTCOMPARE pfnCompare, const CArray<int, int>& aCols, int iDirection,
                                LPARAM lParam)
{
    if (!pfnCompare || m_bVirtualMode)
        return FALSE;
    std::vector<int> cols;
    for (INT_PTR i = 0; i < aCols.GetSize(); ++i)
        if (aCols[i] >= 0 && aCols[i] < m_nCols)
            cols.push_back(aCols[i]);
    if (cols.empty())
        return FALSE;
    struct Ctx {
        CGridCtrl* grid;
        PFNGRIDDIRECTCOMPARE pfn;
        std::vector<int>* cols;
        int dir;
        LPARAM lParam;
    } ctx{this, pfnCompare, &cols, iDirection, lParam};
    return SortRowsWith(
        [](int a, int b, void* p) {
            auto* c = static_cast<Ctx*>(p);
            const auto& rows = c->grid->m_RowData;
            for (int col : *c->cols) {
                int r = c->pfn(rows[static_cast<size_t>(a)][static_cast<size_t>(col)],
                               rows[static_cast<size_t>(b)][static_cast<size_t>(col)], c->lParam);
                if (r != 0)
                    return c->dir == 1 ? r : -r;
            }
            return 0;
        },
        &ctx);
}

BOOL CGridCtrl::ReSort()
{
    // Repeats the sort on record. Stored rows use the comparison of the last sort, else the grid's
    // own, else the default one.
    if (m_nSortColumn < 0 || m_nSortColumn >= m_nCols)
        return FALSE;
    if (m_bVirtualMode)
        return SortItems(m_nSortColumn, m_bAscending);
    return SortItems(m_pfnLastSort ? m_pfnLastSort : (m_pfnCompare ? m_pfnCompare : pfnCellDefaultCompare),
                     m_nSortColumn, m_bAscending, m_lSortData);
}

// ---- virtual order -------------------------------------------------------------------------------------------

void CGridCtrl::SetVirtualMode(BOOL bVirtual)
{
    if (m_bVirtualMode == bVirtual)
        return;
    // Rows keep their count; stored cells are dropped in virtual mode and made again without it.
    const int nRows = m_nRows;
    // The vectors hold bare pointers, so the cells have to be destroyed before clear() forgets
    // them.
    for (auto& row : m_RowData)
        for (CGridCellBase* p : row)
            DestroyCell(p);
    m_RowData.clear();
    m_bVirtualMode = bVirtual;
    if (!bVirtual) {
        m_RowData.resize(static_cast<size_t>(nRows));
        for (int r = 0; r < nRows; ++r) {
            m_RowData[static_cast<size_t>(r)].resize(static_cast<size_t>(m_nCols));
            for (int c = 0; c < m_nCols; ++c)
                m_RowData[static_cast<size_t>(r)][static_cast<size_t>(c)] = CreateCell(r, c);
        }
    }
    m_arVirtualOrder.clear();
    m_arVirtualInverse.clear();
    ResetSelectedRange();
    if (m_hWnd)
        Invalidate(FALSE);
}

// Goes back to data order through ApplyRowPermutation, so that selection, focus and anchor move
// along; that method sees the identity and empties both lists.
void CGridCtrl::ResetVirtualOrder()
{
    if (m_arVirtualOrder.empty())
        return;
    std::vector<int> identity(static_cast<size_t>(m_nRows));
    for (int i = 0; i < m_nRows; ++i)
        identity[static_cast<size_t>(i)] = i;
    ApplyRowPermutation(identity);
}

int CGridCtrl::GetDataRowNO(int nShowRow) const
{
    if (m_arVirtualOrder.empty() || nShowRow < 0 || nShowRow >= static_cast<int>(m_arVirtualOrder.size()))
        return nShowRow;
    return m_arVirtualOrder[static_cast<size_t>(nShowRow)];
}

BOOL CGridCtrl::GetShowRowNO(int nDataRow, int& nShowNO) const
{
    if (nDataRow < m_nFixedRows || nDataRow >= m_nRows)
        return FALSE;
    int show = nDataRow;
    if (!m_arVirtualInverse.empty() && nDataRow < static_cast<int>(m_arVirtualInverse.size()))
        show = m_arVirtualInverse[static_cast<size_t>(nDataRow)];
    // Counts from 1 below the fixed rows: with two fixed rows, display row 2 gives 2 - 2 + 1 = 1.
    // The result is therefore no argument for GetDataRowNO, which takes a display row that
    // includes the fixed ones.
    nShowNO = show - m_nFixedRows + 1;
    return TRUE;
}

// ---- header clicks ----------------------------------------------------------------------------------------------

void CGridCtrl::OnFixedRowClick(CCellID& cell, CPoint)
{
    if (!IsValid(cell) || !m_bSortOnClick)
        return;
    // The owner's callback may ask for the sort of the click that already sorted.
    if (m_bInHeaderClick && m_bHeaderSortedThisClick)
        return;
    // Another click on the sort column turns the direction; a different column starts with
    // m_bInitSortAscending.
    BOOL bAscending = (cell.col == m_nSortColumn) ? !m_bAscending : m_bInitSortAscending;
    // Without an owner's comparison a virtual grid has nothing to sort by, so column and direction
    // are only recorded.
    if (m_bVirtualMode && !m_pfnVirtualCompare) {
        m_nSortColumn = cell.col;
        m_bAscending = bAscending;
    } else {
        SortItems(cell.col, bAscending);
    }
    m_bHeaderSortedThisClick = TRUE;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGridCtrl::OnFixedColumnClick(CCellID&, CPoint)
{
}
