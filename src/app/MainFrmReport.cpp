// The main frame's way into the quote list: markets and configured blocks shown in the
// active page's list.
#include "app/MainFrm.h"

#include "centerhub/BlockConfig.h"
#include "ioview/report/IoViewReport.h"

static CIoViewReport* FindReportToShowIn(CMainFrame& Frame)
{
    auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, Frame.ShowReportInActivePage());
    if (pReport && !pReport->GetCenterManager() && Frame.GetCenterManager())
        pReport->SetCenterManager(Frame.GetCenterManager());
    return pReport;
}

void CMainFrame::ShowBlockById(int iId)
{
    if (CBlockConfig::Instance()->FindBlock(iId))
        ShowConfigBlockReport(iId, -1, 1);
    else
        ShowMarketReport(iId, -1, 1);
}

bool CMainFrame::ShowMarketReport(int iMarketId, int iSortArg, int iFlag)
{
    (void)iFlag;
    CIoViewReport* pReport = FindReportToShowIn(*this);
    return pReport && pReport->ShowMarket(iMarketId, iSortArg);
}

bool CMainFrame::ShowConfigBlockReport(int iBlockId, int iSortArg, int iFlag)
{
    (void)iFlag;
    CIoViewReport* pReport = FindReportToShowIn(*this);
    return pReport && pReport->ShowConfigBlock(iBlockId, iSortArg);
}
