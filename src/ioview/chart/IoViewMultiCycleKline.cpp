#include "ioview/chart/IoViewMultiCycleKline.h"

IMPLEMENT_DYNCREATE(CIoViewMultiCycleKline, CIoViewChart)
