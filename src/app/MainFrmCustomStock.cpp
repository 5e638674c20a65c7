// The frame's custom stock screeners (menu commands 2309 and 46010).
#include "app/MainFrm.h"
#include "dialog/screening/DlgCustomSockPt.h"
#include "dialog/screening/DlgCustomStock.h"

INT_PTR CMainFrame::RunCustomStockPtDlg()
{
    CDlgCustomSockPt Dlg(nullptr);
    return Dlg.DoModal();
}

INT_PTR CMainFrame::RunCustomStockDlg()
{
    CDlgCustomStock Dlg(nullptr);
    return Dlg.DoModal();
}
