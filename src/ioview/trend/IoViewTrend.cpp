#include "ioview/trend/IoViewTrend.h"

IMPLEMENT_DYNCREATE(CIoViewTrend, CIoViewChart)
