#include "ioview/panels/IoViewTimeSaleStatistic.h"

IMPLEMENT_DYNCREATE(CIoViewTimeSaleStatistic, CIoViewBase)
