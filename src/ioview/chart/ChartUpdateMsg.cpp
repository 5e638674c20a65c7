/*
 * Carries chart events as heap records in the wParam of a posted message, and takes back the
 * records still queued when a window no longer handles them.
 */
#include "ioview/chart/ChartUpdateMsg.h"
#include "commonlib/Thread.h"

bool PostChartUpdateMessage(HWND hWnd, int iKind, float fValue, long lValue)
{
    if (!hWnd || !::IsWindow(hWnd))
        return false;
    auto* pMsg = new T_ChartUpdateMsg;
    pMsg->m_hWnd = hWnd;
    pMsg->m_iKind = iKind;
    pMsg->m_fValue = fValue;
    pMsg->m_lValue = lValue;
    if (!::PostMessage(hWnd, WM_CHART_UPDATE, reinterpret_cast<WPARAM>(pMsg), 0)) {
        delete pMsg;
        return false;
    }
    return true;
}

int FreeQueuedChartUpdateMessages(HWND hWnd)
{
    int iFreed = 0;
    MSG msg;
    while (hWnd && ::PeekMessage(&msg, hWnd, WM_CHART_UPDATE, WM_CHART_UPDATE, PM_REMOVE)) {
        // PeekMessage can return WM_QUIT whatever the filter, and its wParam is an exit code, not
        // a record to delete.
        if (KeepPendingQuit(msg))
            break;
        delete reinterpret_cast<T_ChartUpdateMsg*>(msg.wParam);
        ++iFreed;
    }
    return iFreed;
}
