// CGridCellTick: a deal of a tick list in one cell, its left text (time and mark) at the
// cell's left edge and its right text (price and volume) at the right edge.
#pragma once

#include "ctrlpack/GridCellSys.h"

class CGridCellTick : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellTick)
public:
    CGridCellTick();
    ~CGridCellTick() override;

    void SetLeftText(LPCTSTR szText) { m_StrLeft = szText ? szText : _T(""); }
    void SetRightText(LPCTSTR szText) { m_StrRight = szText ? szText : _T(""); }
    const CString& GetLeftText() const { return m_StrLeft; }
    const CString& GetRightText() const { return m_StrRight; }

    // Both texts with the gap between them (margins on both sides).
    CSize GetCellExtent(CDC* pDC) override;
    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

    // Pixels kept between the two texts when the cell is as narrow as they are.
    enum { kTextGap = 6 };

protected:
    // The right text whole at the right; the left text in what is left of the cell. The
    // vertical placement is the cell format's, the horizontal one is the texts' own.
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    CString m_StrLeft;
    CString m_StrRight;
};
