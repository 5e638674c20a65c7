// CGridCellCheck3: a cell with a tick box before its text. A click anywhere in the cell turns
// the box over and leaves a click mark that the owner reads (GetCheckClickStatus) and clears
// once it has acted on it, so a click that did not reach the box is told apart. Header and
// fixed-column cells take clicks too.
#pragma once

#include "ctrlpack/GridCellSys.h"

class CGridCellCheck3 : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellCheck3)
public:
    enum { kBoxSize = 12, kBoxGap = 4 };

    CGridCellCheck3();
    ~CGridCellCheck3() override;

    void SetCheck(int iCheck) { m_bCheck = iCheck != 0; }
    int GetCheck() const { return m_bCheck ? 1 : 0; }
    // bCenter: the box and text stand together in the middle of the cell, iOffset pixels to
    // the right of it (negative: to the left); otherwise the box stands at the left margin.
    void SetCheckPlaceCenter(int iOffset, bool bCenter)
    {
        m_iCenterOffset = iOffset;
        m_bCenter = bCenter;
    }
    // The text drawn after the box when the cell has no text of its own.
    void SetPreText(LPCTSTR pszText) { m_StrPreText = pszText ? pszText : _T(""); }
    const CString& GetPreText() const { return m_StrPreText; }

    void SetCheckClickStatus() { m_bClicked = true; }
    bool GetCheckClickStatus() const { return m_bClicked; }
    void ClearCheckClickStatus() { m_bClicked = false; }

    void OnClick(CPoint ptCellRelative) override;
    CSize GetCellExtent(CDC* pDC) override;
    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

    // Where the box stands in a cell of this rectangle (for drawing and tests).
    CRect GetBoxRect(CDC* pDC, const CRect& rcCell);

protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;
    CString ShownText() const;

    bool m_bCheck = false;
    bool m_bClicked = false;
    bool m_bCenter = false;
    int m_iCenterOffset = 0;
    CString m_StrPreText;
};
