#include "ioview/panels/IoViewTimeSaleRank.h"

IMPLEMENT_DYNCREATE(CIoViewTimeSaleRank, CIoViewBase)
