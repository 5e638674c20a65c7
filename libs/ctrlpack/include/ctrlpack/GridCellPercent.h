// CGridCellPercent: a bar of three parts comparing two values with their whole (the buy
// and sell volume of a day against its total volume): the first value's share from the left
// in the first colour, the second value's share from the right in the second colour and what
// neither takes in the whole's colour.
#pragma once

#include "ctrlpack/GridCellSys.h"

class CGridCellPercent : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellPercent)
public:
    CGridCellPercent();
    ~CGridCellPercent() override;

    // Colours of the parts (CLR_DEFAULT: the grid's rise, fall and keep colours).
    void SetColors(COLORREF clrFirst, COLORREF clrSecond, COLORREF clrWhole)
    {
        m_clrFirst = clrFirst;
        m_clrSecond = clrSecond;
        m_clrWhole = clrWhole;
    }
    COLORREF GetFirstColor() const { return m_clrFirst; }
    COLORREF GetSecondColor() const { return m_clrSecond; }
    COLORREF GetWholeColor() const { return m_clrWhole; }
    // The values; negative ones count as 0.
    void SetValues(double fFirst, double fSecond, double fWhole)
    {
        m_fFirst = fFirst;
        m_fSecond = fSecond;
        m_fWhole = fWhole;
    }
    double GetFirstValue() const { return m_fFirst; }
    double GetSecondValue() const { return m_fSecond; }
    double GetWholeValue() const { return m_fWhole; }

    // The shares (0 to 1) of the first and second value in the whole: the whole is the larger
    // of the given whole and the sum of the two values. False (both 0) when there is nothing.
    bool GetShares(double& fFirst, double& fSecond) const;

    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    double m_fFirst;
    double m_fSecond;
    double m_fWhole;
    COLORREF m_clrFirst;
    COLORREF m_clrSecond;
    COLORREF m_clrWhole;
};
