// The chart views' private event message: a chart posts it to itself with a heap record, and
// its handler passes the record on to the chip-distribution views of the same frame.
#pragma once

#include "afxwin.h"

#define WM_CHART_UPDATE 0x505
#define WM_TITLE_BAR_COMMAND 0x644

// Kinds: 0 activation, 1 main Y axis changed, 2 crosshair at a price and bar time, 3 main bars
// rebuilt, 4 no crosshair position.
struct T_ChartUpdateMsg {
    HWND m_hWnd = nullptr;
    int m_iKind = 0;
    float m_fValue = 0;
    long m_lValue = 0;
};

// Allocates the record and posts it (wParam) to the window, which owns it from then on; the
// record is freed at once when it cannot be posted. False in that case.
bool PostChartUpdateMessage(HWND hWnd, int iKind, float fValue, long lValue);

// Frees the records of every WM_CHART_UPDATE still queued for the window; the number freed.
int FreeQueuedChartUpdateMessages(HWND hWnd);
