#include "ioview/price/IoViewPrice.h"

IMPLEMENT_DYNCREATE(CIoViewPrice, CIoViewBase)
