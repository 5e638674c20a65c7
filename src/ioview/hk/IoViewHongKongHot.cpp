#include "ioview/hk/IoViewHongKongHot.h"

IMPLEMENT_DYNCREATE(CIoViewHongKongHot, CIoViewBase)
