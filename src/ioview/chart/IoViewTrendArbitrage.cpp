#include "ioview/chart/IoViewTrendArbitrage.h"

IMPLEMENT_DYNCREATE(CIoViewTrendArbitrage, CIoViewChart)
