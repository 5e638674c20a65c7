#include "ioview/chart/IoViewTrendFiArbitrage.h"

IMPLEMENT_DYNCREATE(CIoViewTrendFiArbitrage, CIoViewChart)
