// The market-profile hourglass window of the tool bar's merchandise (command 2323).
#include "app/MainFrm.h"

#include "dialog/settings/DlgHourGlass.h"

void CMainFrame::ShowHourGlassDlg(CMerch* pMerch)
{
    CDlgHourGlass::ShowForMerch(pMerch);
}
