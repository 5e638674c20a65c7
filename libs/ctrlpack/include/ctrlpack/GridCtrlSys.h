// The skinned grids. CGridCtrlSys takes every colour left at CLR_DEFAULT from its
// face provider (SetIoViewBase) or, without one, from the face scheme of the skin
// in force: background (E_SysColor 0), text (1), header text (11) and background
// (14), grid lines (12), selected rows (13), rise / flat / fall (6 / 7 / 8); its
// cells are CGridCellSys. CGridCtrlNormalSys is the virtual-mode list grid: its
// cells and its default virtual cell are CGridCellNormalSys, and it shows the row
// numbers of its display order (GetShowRowNO). CGridCtrlNormal is the plain grid
// under the name some views use (colours set by the view or the system's).
#pragma once

#include "ctrlpack/GridCtrl.h"

class CGridCtrlSys : public CGridCtrl {
    DECLARE_DYNCREATE(CGridCtrlSys)
public:
    CGridCtrlSys(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrlSys() override;

    COLORREF GetDefaultTextColor(BOOL bFixed) const override;
    COLORREF GetDefaultBkColor(BOOL bFixedRow, BOOL bFixedCol) const override;
    COLORREF GetEffectiveBkColor() const override;
    COLORREF GetEffectiveGridLineColor() const override;
    COLORREF GetEffectiveSelectedBkColor() const override;
    COLORREF GetEffectiveSelectedTextColor() const override;
    COLORREF GetTrendColor(int iMark) const override;
};

class CGridCtrlNormalSys : public CGridCtrlSys {
    DECLARE_DYNCREATE(CGridCtrlNormalSys)
public:
    CGridCtrlNormalSys(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrlNormalSys() override;
};

class CGridCtrlNormal : public CGridCtrl {
    DECLARE_DYNCREATE(CGridCtrlNormal)
public:
    CGridCtrlNormal(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0)
        : CGridCtrl(nRows, nCols, nFixedRows, nFixedCols)
    {
    }
    ~CGridCtrlNormal() override = default;
};
