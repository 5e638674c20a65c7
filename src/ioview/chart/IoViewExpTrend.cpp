#include "ioview/chart/IoViewExpTrend.h"

IMPLEMENT_DYNCREATE(CIoViewExpTrend, CIoViewChart)
