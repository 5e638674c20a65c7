#include "ioview/panels/IoViewMainTimeSale.h"

IMPLEMENT_DYNCREATE(CIoViewMainTimeSale, CIoViewBase)
