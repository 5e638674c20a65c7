// The frame's statistics windows: the composite ranking.
#include "app/MainFrm.h"

#include "dialog/statistics/DlgReportRank.h"

void CMainFrame::ShowReportRank(int iBlockId)
{
    CDlgReportRank::ShowForBlock(iBlockId);
}
