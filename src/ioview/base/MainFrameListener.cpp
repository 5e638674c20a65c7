#include "ioview/base/MainFrameListener.h"

CMainFrameListener::CMainFrameListener() = default;
CMainFrameListener::~CMainFrameListener() = default;

bool CMainFrameListener::IsValidViewGroup(int iGroupId)
{
    return (iGroupId >= 1 && iGroupId <= 100) || (iGroupId >= 128 && iGroupId <= 256);
}

int CMainFrameListener::ViewCommandOf(int iViewType)
{
    switch (iViewType) {
    case 4001: return 33353;  // ticks
    case 4002: return 33351;  // intraday
    case 4003: return 33352;  // K-line
    case 4027: return 33377;  // arbitrage K-line
    case 4045: return 33399;  // arbitrage list
    case 4046: return 33400;  // arbitrage intraday
    default: return iViewType;
    }
}

CMainFrameManager* CMainFrameManager::Instance()
{
    static CMainFrameManager s_Manager;
    return &s_Manager;
}

void CMainFrameManager::SetMainHwnd(HWND hWnd, CMainFrameListener* pListener)
{
    m_hMainWnd = hWnd;
    m_pListener = pListener;
}

CMainFrameListener* CMainFrameManager::GetMainFrame() const
{
    // A destroyed frame's handle fails IsWindow, so a gone frame is never answered.
    return m_hMainWnd && ::IsWindow(m_hMainWnd) ? m_pListener : nullptr;
}
