// The options T-quote view: placement of the controls, the header grids and skin changes.
#include "ioview/options/IoViewOptionsReport.h"

void CIoViewOptionsReport::InitGridHeaders(bool bReset)
{
    if (bReset)
        BuildHeadInfoList();
}

void CIoViewOptionsReport::UpdateGridColumns()
{
    BuildHeadInfoList();
}

void CIoViewOptionsReport::ResetGridRows()
{
    ClearCells();
}

void CIoViewOptionsReport::AdjustColumnWidths() {}

void CIoViewOptionsReport::RecalcLayout() {}

void CIoViewOptionsReport::CalcFontScale(float& fWidthScale, float& fHeightScale)
{
    fWidthScale = 1.0f;
    fHeightScale = 1.0f;
}

void CIoViewOptionsReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
}
