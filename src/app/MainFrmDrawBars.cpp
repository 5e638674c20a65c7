// The frame's floating drawing bars: the line-drawing bar (command 2338, 33493 and the chart
// and tool-bar buttons) and the alarm-line bar (command 2306).
#include "app/MainFrm.h"

#include "dialog/settings/drawbar/DlgDrawAlarmBar.h"
#include "dialog/settings/drawbar/DlgSDBar.h"

void CMainFrame::ToggleSelfDrawBar()
{
    ::ShowSelfDrawBar();
}

void CMainFrame::UpdateSelfDrawBar()
{
    ::UpdateSelfDrawBar();
}

void CMainFrame::ShowDrawAlarmBar()
{
    ::ShowDrawAlarmBar();
}
