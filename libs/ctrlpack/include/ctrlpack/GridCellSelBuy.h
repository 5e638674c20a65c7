// CGridCellSelBuy: a named price cell (the best bid or ask of an order book): the name on
// the upper half, the price on the lower half, both placed by the cell's horizontal format.
#pragma once

#include "ctrlpack/GridCellSys.h"

class CGridCellSelBuy : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellSelBuy)
public:
    CGridCellSelBuy();
    ~CGridCellSelBuy() override;

    // The name is drawn in the cell's text colour.
    void SetName(LPCTSTR szName) { m_StrName = szName ? szName : _T(""); }
    const CString& GetName() const { return m_StrName; }
    // The price shown under the name, in its own colour (CLR_DEFAULT: the text colour).
    void SetPrice(LPCTSTR szPrice) { m_StrPrice = szPrice ? szPrice : _T(""); }
    const CString& GetPrice() const { return m_StrPrice; }
    void SetPriceColor(COLORREF clr) { m_clrPrice = clr; }
    COLORREF GetPriceColor() const { return m_clrPrice; }

    CSize GetCellExtent(CDC* pDC) override;
    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    CString m_StrName;
    CString m_StrPrice;
    COLORREF m_clrPrice;
};
