// CPieChartCtrl: a pie chart with a title and a legend. Each piece has its colour, a second
// colour (its outline), a value and a label; the pieces share the circle in proportion to
// their values (pieces of value 0 or less get no slice). The title runs along the top, the
// circle sits at the left and the legend, one line per piece with its colour box, at the
// right. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/PaintedStatic.h"

#include <vector>

class CPieChartCtrl : public CPaintedStatic {
    DECLARE_DYNAMIC(CPieChartCtrl)
public:
    struct T_Piece {
        COLORREF m_clrPiece = RGB(0, 0, 0);
        COLORREF m_clrSecond = RGB(255, 255, 255);
        double m_dValue = 0;
        CString m_StrLabel;
    };

    CPieChartCtrl() = default;

    // Removes every piece (the title stays) and repaints.
    void Reset();
    // Adds a piece after the others and repaints; a value that is not a finite number is
    // refused (false).
    bool AddPiece(COLORREF clrPiece, COLORREF clrSecond, double dValue, const CString& StrLabel);
    void SetTitle(const CString& StrTitle);
    const CString& GetTitle() const { return m_StrTitle; }
    int GetPieceCount() const { return int(m_aPieces.size()); }
    const T_Piece& GetPiece(int i) const { return m_aPieces[size_t(i)]; }
    // The sweep of piece i in degrees (0 for a piece without a slice).
    double GetPieceSweep(int i) const;

protected:
    void Paint(CDC& dc) override;

private:
    std::vector<T_Piece> m_aPieces;
    CString m_StrTitle;
};
