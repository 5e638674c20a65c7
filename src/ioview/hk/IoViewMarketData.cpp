#include "ioview/hk/IoViewMarketData.h"

IMPLEMENT_DYNCREATE(CIoViewMarketData, CIoViewBase)
