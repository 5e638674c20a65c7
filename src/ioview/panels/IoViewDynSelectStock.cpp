#include "ioview/panels/IoViewDynSelectStock.h"

IMPLEMENT_DYNCREATE(CIoViewDynSelectStock, CIoViewBase)
