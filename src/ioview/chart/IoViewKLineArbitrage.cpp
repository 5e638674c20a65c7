#include "ioview/chart/IoViewKLineArbitrage.h"

IMPLEMENT_DYNCREATE(CIoViewKLineArbitrage, CIoViewChart)
