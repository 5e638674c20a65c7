// The frame's side of the market radar: started once the markets are in after login,
// stopped whenever the logged-in state is torn down, its list shown by 46021 and 2303, and
// its alarm (46022) read from the radar's settings.
#include "app/MainFrm.h"

#include "alarm/MarketRadarAppHost.h"
#include "alarm/MarketRadarCalc.h"
#include "dialog/alarm/DlgMarketRadarList.h"

void CMainFrame::StartMarketRadar()
{
    InstallMarketRadarAppHost();
    CMarketRadarCalc::Instance()->LoadAndStart();
}

void CMainFrame::StopMarketRadar()
{
    CMarketRadarCalc::Instance()->Stop();
}

void CMainFrame::ShowMarketRadarList()
{
    InstallMarketRadarAppHost();
    CDlgMarketRadarList::ShowMarketRadarList();
}

bool CMainFrame::IsMarketRadarRunning() const
{
    return CMarketRadarCalc::Instance()->IsRunning() != FALSE;
}

bool CMainFrame::TakeMarketRadarAlarm(T_MarketRadarAlarm& Alarm)
{
    T_MarketRadarParam Param;
    CMarketRadarCalc::Instance()->GetParam(Param);
    Alarm.m_iSoundKind = Param.m_iVoiceType;
    Alarm.m_StrSoundFile = Param.m_StrVoiceFilePath;
    Alarm.m_bShowList = Param.m_iShowDlgListAlarm != 0;
    return true;
}
