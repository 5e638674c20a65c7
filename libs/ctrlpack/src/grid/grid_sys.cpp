// The skinned grids: colours left at CLR_DEFAULT come from the face provider or,
// without one, from the face scheme of the skin in force.
#include "grid/grid_internal.h"

#include "ctrlpack/FaceScheme.h"

using namespace ctrlpack::grid;

// The skinned grids differ from a plain CGridCtrl in two ways: they choose another cell class and
// they override the colour getters. The default text and background colours come straight from
// GetFaceColor. The effective background, line and selected background colours try the grid's own
// member first, so a colour set on the grid wins over the face.
IMPLEMENT_DYNCREATE(CGridCtrlSys, CGridCtrl)

CGridCtrlSys::CGridCtrlSys(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrl(0, 0, 0, 0)
{
    // The base was built with no rows or columns, so the cell class is in place before SetCounts
    // brings any.
    SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
    SetShowSelectWhenLoseFocus(TRUE);
    SetCounts(nRows, nCols, nFixedRows, nFixedCols);
}

CGridCtrlSys::~CGridCtrlSys() = default;

COLORREF CGridCtrlSys::GetDefaultTextColor(BOOL bFixed) const
{
    return GetFaceColor(bFixed ? ESCGridFixedText : ESCText);
}

COLORREF CGridCtrlSys::GetDefaultBkColor(BOOL bFixedRow, BOOL bFixedCol) const
{
    return GetFaceColor((bFixedRow || bFixedCol) ? ESCGridFixedBk : ESCBackground);
}

COLORREF CGridCtrlSys::GetEffectiveBkColor() const
{
    return m_crBkColor != CLR_DEFAULT ? m_crBkColor : GetFaceColor(ESCBackground);
}

COLORREF CGridCtrlSys::GetEffectiveGridLineColor() const
{
    return m_crGridLineColor != CLR_DEFAULT ? m_crGridLineColor : GetFaceColor(ESCBorder);
}

COLORREF CGridCtrlSys::GetEffectiveSelectedBkColor() const
{
    return m_crSelectedBkColor != CLR_DEFAULT ? m_crSelectedBkColor : GetFaceColor(ESCGridSelected);
}

COLORREF CGridCtrlSys::GetEffectiveSelectedTextColor() const
{
    return CLR_DEFAULT;  // selected rows keep their rise / fall colours
}

COLORREF CGridCtrlSys::GetTrendColor(int iMark) const
{
    return GetFaceColor(iMark > 0 ? ESCRise : (iMark < 0 ? ESCFall : ESCKeep));
}

IMPLEMENT_DYNCREATE(CGridCtrlNormalSys, CGridCtrlSys)

CGridCtrlNormalSys::CGridCtrlNormalSys(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrlSys(0, 0, 0, 0)
{
    // Replaces the cell class set by the base constructor, again while the grid is empty.
    SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    SetCounts(nRows, nCols, nFixedRows, nFixedCols);
}

CGridCtrlNormalSys::~CGridCtrlNormalSys() = default;

// Derives from CGridCtrl directly, so it has none of the colour overrides above.
IMPLEMENT_DYNCREATE(CGridCtrlNormal, CGridCtrl)
