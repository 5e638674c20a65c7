// The frame's mark operations: the mark manager over every view.
#include "app/MainFrm.h"
#include "dialog/blocks/DlgMark.h"

void CMainFrame::RunMarkManager()
{
    CDlgMarkManager Dlg(this);
    Dlg.DoModal();
}
