#include "ioview/chart/IoViewChart.h"

IMPLEMENT_DYNCREATE(CIoViewChart, CIoViewBase)
