// CGridCellComplex: a row of clickable items (codes), each a text with a data value, laid
// out in equal slots across the cell: the total column count gives the number of slots
// (the items' count when it is 0). A click is handed to the cell as a point relative to its
// top-left corner (OnDoClickItem); the item whose text lies under the point is the clicked
// one. Item texts are drawn in the cell's text colour, aligned in their slots by the cell's
// horizontal format.
#pragma once

#include "ctrlpack/GridCellSys.h"

#include <vector>

class CGridCellComplex : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellComplex)
public:
    CGridCellComplex();
    ~CGridCellComplex() override;

    void ClearComplexItemList();
    void AddComplexItem(LPCTSTR szText, LPARAM lData);
    int GetComplexItemCount() const { return static_cast<int>(m_aItems.size()); }
    CString GetComplexItemText(int i) const;
    LPARAM GetComplexItemData(int i) const;

    void SetTotalColumnCount(int nCount) { m_nTotalColumns = nCount > 0 ? nCount : 0; }
    int GetTotalColumnCount() const { return m_nTotalColumns; }

    // The item under the point (relative to the cell's top-left corner, as the cell was last
    // drawn): its data value, which the cell keeps as the clicked data; 0 between items.
    LPARAM OnDoClickItem(CPoint ptCellRelative);
    LPARAM GetClickedData() const { return m_lClicked; }
    // The item's text rectangle relative to the cell (as last drawn); empty when it is not shown.
    CRect GetComplexItemRect(int i) const;

    BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
    CSize GetCellExtent(CDC* pDC) override;
    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    struct T_Item {
        CString m_StrText;
        LPARAM m_lData = 0;
        CRect m_rcText;  // relative to the cell, set by drawing
    };
    std::vector<T_Item> m_aItems;
    int m_nTotalColumns;
    LPARAM m_lClicked;
    CPoint m_ptDrawnOrigin;  // the cell's top-left corner as last drawn
};
