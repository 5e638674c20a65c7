// The condition stock screener over the frame.
#include "app/MainFrm.h"
#include "dialog/screening/DlgChooseStock.h"

INT_PTR CMainFrame::RunChooseStockDlg()
{
    CDlgChooseStock Dlg(this);
    return Dlg.DoModal();
}
