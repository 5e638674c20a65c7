// CGridCellIndexScale: a bar comparing a buy value with a sell value (the bid and ask volume
// of an order book), each part in its own colour.
#pragma once

#include "ctrlpack/GridCellSys.h"

class CGridCellIndexScale : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellIndexScale)
public:
    CGridCellIndexScale();
    ~CGridCellIndexScale() override;

    // The two values; a negative one counts as 0.
    void SetBuyData(double fValue) { m_fBuy = fValue; }
    void SetSellData(double fValue) { m_fSell = fValue; }
    double GetBuyData() const { return m_fBuy; }
    double GetSellData() const { return m_fSell; }
    // Colours of the two parts (CLR_DEFAULT: the grid's rise and fall colours).
    void SetBuyColor(COLORREF clr) { m_clrBuy = clr; }
    void SetSellColor(COLORREF clr) { m_clrSell = clr; }
    COLORREF GetBuyColor() const { return m_clrBuy; }
    COLORREF GetSellColor() const { return m_clrSell; }
    // With the text shown, each part's share in per cent stands at its end of the bar, in the
    // part's colour.
    void SetTextShow(BOOL bShow) { m_bTextShow = bShow != FALSE; }
    BOOL GetTextShow() const { return m_bTextShow; }

    // The buy value's share of both (0 to 1); -1 when both are 0.
    double GetBuyShare() const;
    // The share texts, "62%" and "38%" (rounded so that they add up to 100); empty when both
    // values are 0.
    void GetShareTexts(CString& StrBuy, CString& StrSell) const;

    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    // The bar across the cell (margins kept); nothing when both values are 0.
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    double m_fBuy;
    double m_fSell;
    COLORREF m_clrBuy;
    COLORREF m_clrSell;
    bool m_bTextShow;
};
