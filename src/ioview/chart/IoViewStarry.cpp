#include "ioview/chart/IoViewStarry.h"

IMPLEMENT_DYNCREATE(CIoViewStarry, CIoViewBase)

void CIoViewStarry::OnUpdateStarryCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(0);
}
