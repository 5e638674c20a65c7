#include "ioview/trend/IoViewTick.h"

IMPLEMENT_DYNCREATE(CIoViewTick, CIoViewChart)
