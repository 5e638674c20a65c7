// The frame's custom stock screeners (menu commands 2309 and 46010).
#include "app/MainFrm.h"
#include "dialog/screening/DlgCustomSockPt.h"

INT_PTR CMainFrame::RunCustomStockPtDlg()
{
    CDlgCustomSockPt Dlg(nullptr);
    return Dlg.DoModal();
}
