#include "ioview/panels/IoViewTimeSale.h"

IMPLEMENT_DYNCREATE(CIoViewTimeSale, CIoViewBase)
