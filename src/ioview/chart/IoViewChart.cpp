#include "ioview/chart/IoViewChart.h"

IMPLEMENT_DYNCREATE(CIoViewChart, CIoViewBase)

BOOL CIoViewChart::s_bShowVolBuySellColor = FALSE;
