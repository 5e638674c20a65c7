#include "ioview/hk/IoViewHKPrice.h"

IMPLEMENT_DYNCREATE(CIoViewHKPrice, CIoViewBase)
